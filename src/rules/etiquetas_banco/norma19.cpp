#include "rules/etiquetas_banco/norma19.h"

#include "base/variables.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"
#include "rules/numeros/redondeo.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <bitset>


namespace tpv {

namespace {

const QString Recibos = QStringLiteral("Recibos de Clientes");
const QString Clientes = QStringLiteral("Clientes");
const QString Empresa = QStringLiteral("Datos Empresa");

// Every record is this long; its fields are laid end to end.
constexpr int Largo = 162;
// Amounts, sums and counts have ten digits.
constexpr qint64 TopeDiezCifras = 9'999'999'999LL;

QString q(const QString& nombre)
{
    return nombre_sql(nombre);
}

// A text cut to its field and filled with blanks on the right.
QString ajusta(const QString& texto, int ancho)
{
    return texto.left(ancho).leftJustified(ancho, QLatin1Char(' '));
}

QString cifras(qint64 n, int ancho)
{
    return QString::number(n).rightJustified(ancho, QLatin1Char('0'));
}

QString blancos(int n)
{
    return QString(n, QLatin1Char(' '));
}

bool es_control(char16_t u)
{
    return u < 0x20 || (u >= 0x7f && u < 0xa0);
}

// The characters Windows-1252 holds, worked out once from the code page itself: a character is
// kept when it comes back from the code page as it went in (the encoder puts "?" for what it
// lacks without always saying so). Controls are never kept: they would break the line.
const std::bitset<0x10000>& caracteres_1252()
{
    static const std::bitset<0x10000> admitidos = [] {
        std::bitset<0x10000> r;
        QStringEncoder ida("windows-1252");
        QStringDecoder vuelta("windows-1252");
        for (int b = 0; b < 0x100; ++b) {
            const QByteArray byte(1, static_cast<char>(b));
            const QString c = vuelta.decode(byte);
            if (vuelta.hasError() || c.size() != 1 || c.at(0).isSurrogate() || es_control(c.at(0).unicode()))
                continue;
            const QByteArray otra = ida.encode(c);
            if (!ida.hasError() && otra == byte)
                r.set(c.at(0).unicode());
        }
        return r;
    }();
    return admitidos;
}

// The first character of `texto` the file cannot hold: outside Windows-1252, or a control
// character that would break the line. Null when there is none.
QChar caracter_ajeno(const QString& texto)
{
    const std::bitset<0x10000>& admitidos = caracteres_1252();
    for (const QChar c : texto)
        if (!admitidos.test(c.unicode()))
            return c;
    return {};
}

QString nombre_caracter(QChar c)
{
    const char16_t u = c.unicode();
    return es_control(u) || c.isSurrogate()
               ? QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper()
               : QStringLiteral("\"%1\"").arg(c);
}

struct Registros {
    QString codigo;          // currency digit; each record adds its three characters
    QString identificacion;  // presenter and ordering party
    QString fecha;           // ddmmyy
    QString nombre;          // the company's name, fitted
    CuentaNorma19 cuenta;
    QString texto;           // the records so far, each with its CR LF

    void registro(const QString& linea)
    {
        Q_ASSERT(linea.size() == Largo);
        texto += linea;
        texto += QStringLiteral("\r\n");
    }
    void cabeceras()
    {
        registro(codigo + QStringLiteral("180") + identificacion + fecha + blancos(6) + nombre + blancos(20) +
                 ajusta(cuenta.entidad, 4) + ajusta(cuenta.sucursal, 4) + blancos(66));
        registro(codigo + QStringLiteral("380") + identificacion + fecha + fecha + nombre + ajusta(cuenta.entidad, 4) +
                 ajusta(cuenta.sucursal, 4) + ajusta(cuenta.dc, 2) + ajusta(cuenta.cuenta, 10) + blancos(8) +
                 QStringLiteral("02") + blancos(64));
    }
    void totales(qint64 suma, int recibos)
    {
        registro(codigo + QStringLiteral("880") + identificacion + blancos(72) + cifras(suma, 10) + blancos(6) +
                 cifras(recibos, 10) + cifras(recibos + 2, 10) + blancos(38));
        registro(codigo + QStringLiteral("980") + identificacion + blancos(52) + QStringLiteral("0001") + blancos(16) +
                 cifras(suma, 10) + blancos(6) + cifras(recibos, 10) + cifras(recibos + 4, 10) + blancos(38));
    }
};

FicheroNorma19 rechazo(const QString& motivo)
{
    FicheroNorma19 f;
    f.error = motivo;
    return f;
}

}  // namespace

bool norma19_en_pesetas()
{
    return vp().MonedaPrincipal == Pesetas;
}

qint64 importe_norma19(double importe, int moneda, bool pesetas)
{
    const int destino = pesetas ? Pesetas : Euros;
    // A receipt kept in a currency the program does not know is taken as the file's.
    double x = importe;
    if (moneda == Pesetas || moneda == Euros)
        x = convierte(convierte(importe, moneda, moneda), moneda, destino);
    if (pesetas)
        return qint64(redondea(x, 0));
    return qint64(redondea(redondea(x, vp().DecimalesEuros) * 100.0, 0));
}

FicheroNorma19 compone_norma19(QSqlDatabase db, const OrdenNorma19& orden)
{
    Registros r;
    r.codigo = orden.pesetas ? QStringLiteral("0") : QStringLiteral("5");
    r.fecha = orden.fecha.toString(QStringLiteral("ddMMyy"));
    r.cuenta = orden.cuenta;
    {
        Sentencia s(db, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY rowid LIMIT 1")
                            .arg(q(QStringLiteral("Nombre")), q(QStringLiteral("NIF")), q(Empresa)));
        QString nombre, nif;
        if (s.siguiente()) {
            nombre = s.valor(0).toString();
            nif = s.valor(1).toString();
        }
        r.nombre = ajusta(nombre, 40);
        r.identificacion = ajusta(nif.left(9) + QStringLiteral("000"), 12);
        for (const auto& [texto, campo] : {std::pair{r.nombre, "el nombre"}, std::pair{r.identificacion, "el NIF"}})
            if (const QChar c = caracter_ajeno(texto); !c.isNull())
                return rechazo(QStringLiteral("El fichero para el banco no admite el carácter %1 que lleva %2 de la "
                                              "empresa.")
                                   .arg(nombre_caracter(c), QString::fromLatin1(campo)));
    }
    for (const QString* t : {&r.cuenta.entidad, &r.cuenta.sucursal, &r.cuenta.dc, &r.cuenta.cuenta})
        if (const QChar c = caracter_ajeno(*t); !c.isNull())
            return rechazo(QStringLiteral("La cuenta de la empresa lleva el carácter %1.").arg(nombre_caracter(c)));
    r.cabeceras();

    // The receipts of the range in number order, each with its customer, in one pass.
    const QString numero = QStringLiteral("Numero Recibo");
    QString sql = QStringLiteral("SELECT r.%1, r.%2, r.%3, r.%4, r.%5, r.%6, r.%7, r.%8, r.%9, c.%10, c.%11 "
                                 "FROM %12 AS r LEFT JOIN %13 AS c ON c.%11 = r.%2 "
                                 "WHERE r.%1 BETWEEN ? AND ?")
                      .arg(q(numero), q(QStringLiteral("Cliente")), q(QStringLiteral("Entidad")),
                           q(QStringLiteral("Sucursal")), q(QStringLiteral("DC")), q(QStringLiteral("Cuenta")),
                           q(QStringLiteral("Importe")), q(QStringLiteral("Moneda")), q(QStringLiteral("Factura")),
                           q(QStringLiteral("Razon Social")), q(QStringLiteral("Codigo")), q(Recibos), q(Clientes));
    QVariantList valores{orden.desde, orden.hasta};
    const bool todos = orden.estado.isEmpty() || orden.estado == QLatin1String("Todos");
    if (!todos) {
        // Exactly the state's text: the column's collation would take "pagado" for "Pagado".
        sql += QStringLiteral(" AND r.%1 = ? COLLATE BINARY").arg(q(QStringLiteral("Estado")));
        valores << orden.estado;
    }
    sql += QStringLiteral(" ORDER BY r.%1").arg(q(numero));

    Sentencia s(db, sql);
    s.enlaza(valores);
    qint64 suma = 0;
    int recibos = 0;
    while (s.siguiente()) {
        const qint64 n = s.entero(0);
        const auto rechaza = [n](const QString& motivo) {
            return rechazo(QStringLiteral("El recibo %1 %2; no se ha escrito el fichero.").arg(n).arg(motivo));
        };
        const qint64 cliente = s.entero(1);
        if (cliente < 0 || cliente > 999'999)
            return rechaza(QStringLiteral("es del cliente %1, que no cabe en las seis cifras del fichero").arg(cliente));
        const QString titular = s.es_nulo(10) ? QString() : s.valor(9).toString();
        const QString cuenta = ajusta(s.valor(2).toString(), 4) + ajusta(s.valor(3).toString(), 4) +
                               ajusta(s.valor(4).toString(), 2) + ajusta(s.valor(5).toString(), 10);
        const qint64 importe = importe_norma19(s.real(6), int(s.entero(7)), orden.pesetas);
        if (importe < 0)
            return rechaza(QStringLiteral("tiene un importe negativo"));
        if (importe > TopeDiezCifras)
            return rechaza(QStringLiteral("tiene un importe de más de diez cifras"));
        const QString concepto =
            QStringLiteral("FACTURA N. ") + (s.entero(8) != 0 ? QString::number(s.entero(8)) : QString());
        const QString nombre = ajusta(titular, 40);
        for (const QString& t : {nombre, cuenta, concepto})
            if (const QChar c = caracter_ajeno(t); !c.isNull())
                return rechaza(QStringLiteral("lleva el carácter %1, que el fichero no admite").arg(nombre_caracter(c)));
        suma += importe;
        if (suma > TopeDiezCifras)
            return rechaza(QStringLiteral("lleva la suma de los importes a más de diez cifras"));
        ++recibos;
        r.registro(r.codigo + QStringLiteral("680") + r.identificacion + QStringLiteral("000000") + cifras(cliente, 6) +
                   nombre + cuenta + cifras(importe, 10) + blancos(16) + ajusta(concepto, 48));
    }
    r.totales(suma, recibos);

    FicheroNorma19 f;
    QStringEncoder cp1252("windows-1252");
    f.bytes = cp1252.encode(r.texto);
    f.recibos = recibos;
    f.suma = suma;
    return f;
}

}  // namespace tpv

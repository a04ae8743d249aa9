#include "companyfile/registro_empresa.h"

#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "data/escritor.h"
#include "base/ajustes.h"
#include "platform/errores.h"
#include "rules/maestros/verificador.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/totales.h"
#include "base/variables.h"

namespace tpv {

namespace {

const QString ClaveDecimalesTotal = QStringLiteral("DecimalesTotalDocumento");
const QString CampoCodigo = QStringLiteral("Codigo");

const Tabla& tabla_empresa()
{
    const Tabla* t = catalogo().tabla(TablaDatosEmpresa);
    if (!t)
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("El catálogo no declara \"Datos Empresa\""));
    return *t;
}

// The company's decimals that the kept document totals ("Total Documento") are rounded with:
// amounts in pesetas and in euros, quantities and discounts.
const QStringList CamposDecimales{QStringLiteral("Decimales Pesetas"), QStringLiteral("Decimales Euros"),
                                  QStringLiteral("Decimales Cantidades"), QStringLiteral("Decimales Descuento")};

// The program's decimals set to the record's as they are about to be stored while the object
// lives (the totals engine reads them there), and given back afterwards, whatever happens:
// whoever saved reads the company's options again once the save has gone through.
class DecimalesNuevos {
public:
    explicit DecimalesNuevos(const QVariantMap& decimales_registro)
    {
        for (qsizetype i = 0; i < CamposDecimales.size(); ++i) {
            antes_[i] = *decimales(i);
            if (decimales_registro.contains(CamposDecimales[i]))
                *decimales(i) = static_cast<std::uint8_t>(decimales_registro.value(CamposDecimales[i]).toInt());
        }
    }
    ~DecimalesNuevos()
    {
        for (qsizetype i = 0; i < CamposDecimales.size(); ++i)
            *decimales(i) = antes_[i];
    }
    DecimalesNuevos(const DecimalesNuevos&) = delete;
    DecimalesNuevos& operator=(const DecimalesNuevos&) = delete;

private:
    // The program's value of the field `CamposDecimales[i]`.
    static std::uint8_t* decimales(qsizetype i)
    {
        VariablesPublicas& v = vp();
        std::uint8_t* r[] = {&v.DecimalesPesetas, &v.DecimalesEuros, &v.DecimalesCantidades, &v.DecimalesDescuento};
        return r[i];
    }
    std::uint8_t antes_[4] = {};
};

bool es_contrasena(const QString& campo)
{
    return campo.compare(CampoContrasenaEmpresa, Qt::CaseInsensitive) == 0;
}

// The empty text, never null (a null text would be stored as NULL).
QString no_nulo(const QString& texto)
{
    return texto.isNull() ? QStringLiteral("") : texto;
}

// A value of the window for a field of the record, as it is stored.
QVariant valor_de_ventana(const Campo& campo, const QVariant& v)
{
    const bool esTexto = v.typeId() == QMetaType::QString;
    switch (campo.tipo) {
    case TipoCampo::Byte:
        return esTexto ? QVariant(int(a_byte(v.toString()))) : v;
    case TipoCampo::Entero:
        return esTexto ? QVariant(int(a_entero(v.toString()))) : v;
    case TipoCampo::Largo:
        return esTexto ? QVariant(int(a_largo(v.toString()))) : v;
    case TipoCampo::Booleano:
        return v.toBool();
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return no_nulo(v.toString());
    default:
        return v;
    }
}

}  // namespace

QString contrasena_a_guardar(const ClaveEmpresa& clave, const QString& guardada)
{
    if (!clave.marcada)
        return no_nulo(QString());
    if (clave.tecleada.isEmpty())
        return no_nulo(guardada);
    return crea_verificador(clave.tecleada);
}

QVariantMap fila_datos_empresa(const QVariantMap& campos)
{
    const Tabla& t = tabla_empresa();
    QVariantMap fila;
    for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
        const Campo* c = t.campo(it.key());
        if (!c)
            throw ErrorTPV(nerror::ArgumentoNoValido,
                           QStringLiteral("\"%1\" no es un campo de \"Datos Empresa\"").arg(it.key()));
        if (es_contrasena(c->nombre))
            continue;
        fila.insert(c->nombre, valor_de_ventana(*c, it.value()));
    }
    return fila;
}

std::optional<DatosEmpresa> lee_datos_empresa(QSqlDatabase db)
{
    const Tabla& t = tabla_empresa();
    Cursor c(db, t);
    if (!c.hay_registro())
        return std::nullopt;
    DatosEmpresa d;
    for (const Campo& f : t.campos) {
        if (!c.tiene_campo(f.nombre))
            continue;
        if (es_contrasena(f.nombre))
            d.clave.marcada = !c.valor(f.nombre).toString().isEmpty();
        else
            d.campos.insert(f.nombre, c.valor(f.nombre));
    }
    d.totales = lee_decimales_total();
    return d;
}

std::optional<DatosEmpresa> lee_datos_empresa(const QString& ruta)
{
    ConexionPrivada con(ruta);
    return lee_datos_empresa(con.db());
}

void escribe_datos_empresa(QSqlDatabase db, const DatosEmpresa& datos)
{
    QVariantMap fila = fila_datos_empresa(datos.campos);
    fila.remove(CampoCodigo);
    qint64 marcador = 0;
    bool otrosDecimales = false;
    QVariantMap decimales;  // the record's decimals once stored
    {
        Cursor c(db, tabla_empresa());
        if (!c.hay_registro())
            throw ErrorTPV(nerror::SinRegistroActual,
                           QStringLiteral("La tabla \"Datos Empresa\" no tiene ningún registro"));
        marcador = c.marcador();
        if (c.tiene_campo(CampoContrasenaEmpresa))
            fila.insert(CampoContrasenaEmpresa,
                        contrasena_a_guardar(datos.clave, c.valor(CampoContrasenaEmpresa).toString()));
        for (const QString& campo : CamposDecimales) {
            if (!c.tiene_campo(campo))
                continue;
            const int guardados = c.valor(campo).toInt();
            decimales.insert(campo, fila.value(campo, guardados));
            otrosDecimales = otrosDecimales || decimales.value(campo).toInt() != guardados;
        }
    }
    // New decimals change what every kept document total rounds to: they are computed again
    // with them, in the record's own transaction, so the file never holds totals of the other
    // decimals.
    Transaccion tr(db);
    if (!fila.isEmpty())
        Escritor(db, TablaDatosEmpresa).actualiza_fila(marcador, fila);
    if (otrosDecimales) {
        const DecimalesNuevos nuevos(decimales);
        guarda_totales_todos(db);
    }
    tr.confirma();
    escribe_decimales_total(datos.totales);
}

void escribe_datos_empresa(const QString& ruta, const DatosEmpresa& datos)
{
    ConexionPrivada con(ruta);
    escribe_datos_empresa(con.db(), datos);
}

QString lee_decimales_total()
{
    const QString v = lee_ajuste(SeccionOpciones, ClaveDecimalesTotal);
    return v.isEmpty() ? QStringLiteral("2") : v;
}

void escribe_decimales_total(const QString& totales)
{
    escribe_ajuste(SeccionOpciones, ClaveDecimalesTotal, totales.isEmpty() ? QStringLiteral("2") : totales);
}

}  // namespace tpv

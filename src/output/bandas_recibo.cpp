/*
 * Reads catalogue rows as typed records and lays the elements of a receipt band out as lines of
 * characters. A lookup by key runs from busca through campo_clave and lee_filas to registro_de,
 * where the raw SQL values take the catalogue's types. For a band, compone takes an element list
 * such as lee_banda returns and appends each text through coloca_en_linea, so the order of the
 * list decides which texts still fit. ImpresoraRecibo changes the current printer, which is shared
 * state, and puts it back when destroyed.
 */
#include "output/bandas_recibo.h"

#include "data/conexion.h"
#include "data/consulta.h"

#include <QSqlRecord>

namespace tpv::recibo {

QString coloca_en_linea(const QString& linea, const QString& texto, double columna, const QString& alineacion)
{
    const double l = linea.size();
    if (columna < 1 || l >= columna)
        return linea;
    // With "abc" and column 10, a left-aligned text gets 10-1-3 = 6 spaces and starts at column
    // 10; a right-aligned "12,50" gets 10-3-5 = 2 and ends there.
    const int espacios = int(std::nearbyint(alineacion == Derecha ? columna - l - texto.size() : columna - 1 - l));
    if (espacios < 0)
        return linea;
    return linea + QString(espacios, QLatin1Char(' ')) + texto;
}

// The rows of a catalogue table whose `campo` equals `valor` (every row when `campo` is empty),
// converted by the catalogue's field types.
QList<Registro> lee_filas(QSqlDatabase db, const QString& tabla, const QString& campo, const QVariant& valor,
                          const QString& orden)
{
    const Tabla* t = catalogo().tabla(tabla);
    if (!t)
        return {};
    QString sql = QStringLiteral("SELECT * FROM ") + nombre_sql(t->nombre);
    QVariantList valores;
    if (!campo.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + nombre_sql(campo) + QStringLiteral("=?");
        valores << valor;
    }
    if (!orden.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + nombre_sql(orden);
    QSqlQuery q = ejecuta(db, sql, valores);
    QList<Registro> r;
    while (q.next())
        r << registro_de(t->nombre, q.record());
    return r;
}

Registro registro_de(const QString& tabla, const QSqlRecord& rec)
{
    const Tabla* t = catalogo().tabla(tabla);
    Registro f;
    // True as soon as the row has columns, even if every value in it is NULL.
    f.existe = !rec.isEmpty();
    for (int i = 0; i < rec.count(); ++i) {
        const QString nombre = rec.fieldName(i);
        const Campo* c = t ? t->campo(nombre) : nullptr;
        // A column the catalogue does not declare keeps the value the driver gave and gets no
        // entry in tipos.
        f.valores.insert(nombre, c ? de_valor_sql(rec.value(i), c->tipo) : rec.value(i));
        if (c)
            f.tipos.insert(nombre, c->tipo);
    }
    return f;
}

QString campo_clave(const QString& tabla)
{
    const Tabla* t = catalogo().tabla(tabla);
    return t && t->clave() && !t->clave()->campos.isEmpty() ? t->clave()->campos.first() : QString();
}

// The record of `tabla` whose key is `clave`.
Registro busca(QSqlDatabase db, const QString& tabla, const QVariant& clave)
{
    const QString k = campo_clave(tabla);
    // Without a key field lee_filas would drop its WHERE and return the whole table, and the first
    // row would pass for the match.
    if (k.isEmpty() || clave.isNull())
        return {};
    const QList<Registro> r = lee_filas(db, tabla, k, clave);
    return r.isEmpty() ? Registro{} : r.first();
}

QString codigo_postal(const QVariant& v) { return formatea(QVariant(a_largo(formatea(v))), CodigoPostal); }

QList<Elemento> lee_banda(QSqlDatabase db, std::int32_t codigo, Banda banda)
{
    QList<Elemento> r;
    QSqlQuery q = ejecuta(db,
                          QStringLiteral("SELECT * FROM ") + nombre_sql(TablaElementos) +
                              QStringLiteral(" WHERE \"Codigo\"=? AND \"Ubicacion\"=? ORDER BY \"Linea\""),
                          {codigo, nombre_banda(banda)});
    while (q.next()) {
        const QSqlRecord rec = q.record();
        auto v = [&](const char* n) { return rec.value(QString::fromUtf8(n)); };
        Elemento e;
        e.campo = v("Campo").toString();
        e.texto = v("Texto").toString();
        e.alineacion = v("Alineacion").toString();
        e.fuente = v("Fuente").toString();
        // Kept apart because a NULL colour and an empty one both read as "", yet en_color() counts
        // only the empty one as a colour.
        e.color_nulo = v("Color").isNull();
        e.color = v("Color").toString();
        e.h = v("Horizontal").toDouble();
        e.v = v("Vertical").toDouble();
        e.fh = v("FinHorizontal").toDouble();
        e.fv = v("FinVertical").toDouble();
        e.tamano = v("Tamaño").toInt();
        e.negrita = v("Negrita").toLongLong() != 0;
        e.cursiva = v("Cursiva").toLongLong() != 0;
        e.subrayado = v("Subrayado").toLongLong() != 0;
        r << e;
    }
    return r;
}

QString impresora_de_recibo(const QString& modelo)
{
    const QString nombrada = impresora_windows(modelo, impresoras_disponibles());
    return nombrada.isEmpty() ? impresora_actual() : nombrada;
}

ImpresoraRecibo::ImpresoraRecibo(const QString& modelo) : antes_(impresora_actual())
{
    selecciona_impresora(impresora_de_recibo(modelo));
}

ImpresoraRecibo::~ImpresoraRecibo()
{
    // When no printer was current before, the one chosen for the receipt stays selected.
    if (!antes_.isEmpty())
        selecciona_impresora(antes_);
}

QList<LineaTicket> compone(const QList<Elemento>& elementos, const std::function<QString(const Elemento&)>& texto)
{
    int n = 0;
    for (const Elemento& e : elementos)
        n = std::max(n, linea_de(e.v));
    QList<LineaTicket> lineas(n);
    for (const Elemento& e : elementos) {
        // Called for every element, including those the next check leaves out.
        const QString t = texto(e);
        const int l = linea_de(e.v);
        if (l < 1 || l > n)
            continue;
        LineaTicket& lt = lineas[l - 1];
        // After an element at column 20, one at column 5 of the same line no longer fits and its
        // text is dropped, but its font, size and decorations below still apply.
        lt.texto = coloca_en_linea(lt.texto, t, e.h, e.alineacion);
        if (!e.fuente.isEmpty())
            lt.fuente = e.fuente;
        if (e.tamano > 0)
            lt.tamano = e.tamano;
        lt.negrita |= e.negrita;
        lt.cursiva |= e.cursiva;
        lt.subrayado |= e.subrayado;
        lt.color |= e.en_color();
    }
    return lineas;
}

}  // namespace tpv::recibo

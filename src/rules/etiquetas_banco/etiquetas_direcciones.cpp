/*
 * Reads from the database the texts that address labels and receipt descriptions print. For
 * addresses, a table name and a code range become one SELECT whose column list is built from the
 * catalogue, and each row becomes one entry with its values already turned into text. For a
 * receipt, one joined query gives the due date, amount and customer, put together in a single
 * line. The two reads share no state except the null-to-text helper, and both work on the
 * connection the caller passes.
 */
#include "rules/etiquetas_banco/etiquetas_direcciones.h"

#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/nombres.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/textos_salida.h"

#include <QStringList>

namespace tpv {

namespace {

// The field as the file spells it, quoted; NULL when the table has no such field, so that a
// label of a table without an address still prints its lines empty.
QString columna(QSqlDatabase db, const Tabla& t, const QString& campo)
{
    // The NULL also holds the column's place: the reader takes values by position, so dropping a
    // column would shift the ones after it.
    if (!t.campo(campo))
        return QStringLiteral("NULL");
    return nombre_sql(campo_fichero(db, t.nombre, campo));
}

QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : formatea(v);
}

}  // namespace

QString campo_nombre_etiqueta(const QString& tabla)
{
    if (tabla == QLatin1String("Clientes") || tabla == QLatin1String("Proveedores"))
        return QStringLiteral("Razon Social");
    return QStringLiteral("Nombre");
}

std::vector<DireccionEtiqueta> lee_direcciones(QSqlDatabase db, const QString& tabla, std::int64_t desde,
                                               std::int64_t hasta)
{
    const Tabla& t = tabla_catalogo(tabla);
    // The table's first catalogue field serves as its code: it is selected, filtered and sorted
    // on.
    const QString clave = nombre_sql(campo_fichero(db, t.nombre, t.campos.value(0).nombre));
    const QStringList campos = {clave,
                                columna(db, t, campo_nombre_etiqueta(tabla)),
                                columna(db, t, QStringLiteral("Domicilio")),
                                columna(db, t, QStringLiteral("Codigo Postal")),
                                columna(db, t, QStringLiteral("Poblacion")),
                                columna(db, t, QStringLiteral("Provincia"))};
    // Both ends are included: 5 to 5 gives the row of code 5, while 9 to 5 gives none.
    QSqlQuery q = ejecuta(db,
                          QStringLiteral("SELECT %1 FROM %2 WHERE %3 BETWEEN ? AND ? ORDER BY %3")
                              .arg(campos.join(QStringLiteral(", ")), nombre_sql(t.nombre), clave),
                          {qlonglong(desde), qlonglong(hasta)});
    std::vector<DireccionEtiqueta> r;
    while (q.next()) {
        DireccionEtiqueta d;
        d.codigo = texto(q.value(0));
        d.nombre = texto(q.value(1));
        d.domicilio = texto(q.value(2));
        // An empty or unreadable postal code prints as 00000, as a number read back would.
        d.postal = formatea(qlonglong(a_largo(texto(q.value(3)))), int(TipoFormato::CodigoPostal));
        d.poblacion = texto(q.value(4));
        d.provincia = texto(q.value(5));
        r.push_back(std::move(d));
    }
    return r;
}

QString descripcion_recibo(QSqlDatabase db, std::int64_t numero, int tipo_moneda)
{
    // These defaults stand when no receipt has the number: the line is still built, with no date,
    // amount 0 and customer 0.
    QDate vencimiento;
    double importe = 0;
    qlonglong cliente = 0;
    QVariant nombre;
    bool hay_cliente = false;
    QSqlQuery q = ejecuta(db,
                          QStringLiteral("SELECT r.\"Vencimiento\", r.\"Importe\", r.\"Cliente\", c.\"Razon Social\", "
                                         "c.\"Codigo\" IS NOT NULL FROM \"Recibos de Clientes\" r "
                                         "LEFT JOIN \"Clientes\" c ON c.\"Codigo\" = r.\"Cliente\" "
                                         "WHERE r.\"Numero Recibo\" = ?"),
                          {qlonglong(numero)});
    if (q.next()) {
        vencimiento = de_valor_sql(q.value(0), TipoCampo::Fecha).toDate();
        importe = q.value(1).toDouble();
        cliente = q.value(2).toLongLong();
        nombre = q.value(3);
        // Tells a customer that is not stored from one stored with a null name: the first prints
        // TextoNoExiste, the second nothing after the dash.
        hay_cliente = q.value(4).toBool();
    }
    return QStringLiteral("Vcto: ") + formatea(es_fecha_vacia(vencimiento) ? QVariant() : QVariant(vencimiento)) +
           QStringLiteral(" Importe: ") + formatea(importe, tipo_moneda) + QStringLiteral(" Cliente: ") +
           QString::number(cliente) + QStringLiteral(" - ") + (hay_cliente ? texto(nombre) : TextoNoExiste);
}

}  // namespace tpv

/*
 * Builds and shows two notices for a given day: agenda entries, and receipts and payments falling
 * due. Each runs as a chain, where rows become lines, lines gain headings, and the result goes to
 * an information box. An empty string is the signal between these steps for nothing to show,
 * whether there were no rows or the reading failed. Each source is read on a private connection
 * that closes when its block ends.
 */
#include "companyfile/avisos_dia.h"

#include "companyfile/empresas.h"
#include "companyfile/plantilla.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "platform/dialogos.h"
#include "base/variables.h"
#include "rules/numeros/conversiones.h"
#include "rules/tesoreria/tesoreria.h"

#include <QFileInfo>

namespace tpv {

namespace {

// The due movements of one treasury table, as notice lines; "" when the table cannot be read.
QString vencimientos(QSqlDatabase db, const QString& tabla, const QString& palabra, const QDate& dia)
{
    QString lineas;
    // Caught here and not only in the caller, so that failing on receipts does not stop the
    // payments from being read.
    try {
        for (const MovimientoTesoreria& m : movimientos(db, tabla, {.fecha = dia}))
            lineas += QLatin1Char('\n') + palabra + formatea(QVariant(m.numero)) + QStringLiteral("  ") +
                      QStringLiteral("Importe: ") + formatea(QVariant(m.importe), m.moneda);
    } catch (const std::exception&) {
        // A company file without the table lists nothing from it.
    }
    return lineas;
}

}  // namespace

QString lineas_agenda_dia(const QDate& dia)
{
    QString lineas;
    try {
        const QString ruta = ruta_datos(FicheroAgenda);
        if (!QFileInfo(ruta).isFile())
            return {};
        ConexionPrivada con(ruta);
        // Declared after the connection, so the query is destroyed before the connection it runs
        // on.
        QSqlQuery q = ejecuta(con.db(),
                              QStringLiteral("SELECT \"Hora\", \"Texto\" FROM \"Agenda\" WHERE \"Fecha\" = ? ORDER BY \"Linea\""),
                              {texto_fecha_sql(dia)});
        while (q.next())
            lineas += QLatin1Char('\n') + formatea(q.value(0)) + QStringLiteral("  ") + formatea(q.value(1));
    } catch (const std::exception&) {
        // Entries gathered before the failure are kept, so the list may be partial.
        return lineas;
    }
    return lineas;
}

QString texto_agenda_dia(const QDate& dia)
{
    const QString lineas = lineas_agenda_dia(dia);
    if (lineas.isEmpty())
        return {};
    // Each line already starts with a line feed, so this extra one leaves a blank line under the
    // heading.
    return QStringLiteral("AGENDA DEL DIA:") + QLatin1Char('\n') + lineas;
}

QString texto_recibospagos_dia(const QDate& dia)
{
    QString recibos, pagos;
    const QString fichero = vp().FicheroEmpresa;
    if (!es_fichero_empresa(fichero))
        return {};
    try {
        const QString ruta = ruta_datos(fichero);
        if (!QFileInfo(ruta).isFile())
            return {};
        ConexionPrivada con(ruta);
        recibos = vencimientos(con.db(), QStringLiteral("Recibos de Clientes"), QStringLiteral("Recibo Nº "), dia);
        pagos = vencimientos(con.db(), QStringLiteral("Pagos a Proveedores"), QStringLiteral("Pago Nº "), dia);
    } catch (const std::exception&) {
        // Whatever was read before the failure is still shown.
    }
    // Tested before the headings are added, since they would make the text non-empty and a box
    // would appear every day.
    if (recibos.isEmpty() && pagos.isEmpty())
        return {};
    return QStringLiteral("RECIBOS DE CLIENTE CON VENCIMIENTO HOY:") + QLatin1Char('\n') + recibos +
           QStringLiteral("\n\n\n") + QStringLiteral("PAGOS A PROVEEDOR CON VENCIMIENTO HOY:") + QLatin1Char('\n') + pagos;
}

void chequea_agenda_dia(const QDate& dia)
{
    const QString texto = texto_agenda_dia(dia);
    if (!texto.isEmpty())
        informa(texto);
}

void chequea_recibospagos_dia(const QDate& dia)
{
    const QString texto = texto_recibospagos_dia(dia);
    if (!texto.isEmpty())
        informa(texto);
}

}  // namespace tpv

/*
 * Runs a caller's step over the open company or over every company file, and collects which were
 * read and which were skipped. A full walk first gathers the file names, then takes them one at a
 * time: the open company goes straight to the step, while another file is attached, its stored
 * password checked, and only then handed over under its alias.
 */
#include "companyfile/recorrido_empresas.h"

#include "base/variables.h"
#include "companyfile/apertura.h"
#include "companyfile/empresas.h"
#include "data/adjunto.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/valores.h"

#include <QList>

namespace tpv {

namespace {

// The password of the attached company as stored ("" for none, and for a file older than the
// password).
QString contrasena_adjunta(QSqlDatabase db, const QString& esquema)
{
    const QString tabla = QStringLiteral("Datos Empresa");
    // An empty name means the table lacks the field, so the query below never names a missing
    // column.
    const QString campo = columna_real(db, tabla, QStringLiteral("Contraseña"), esquema);
    if (campo.isEmpty())
        return {};
    return valor_unico(db, QStringLiteral("SELECT ") + nombre_sql(campo) + QStringLiteral(" FROM ") +
                               nombre_sql(esquema, tabla) + QStringLiteral(" LIMIT 1"))
        .toString();
}

}  // namespace

ResultadoRecorrido recorre_empresas(QSqlDatabase db, bool otras,
                                    const std::function<void(const EmpresaRecorrida&)>& paso,
                                    const std::function<bool()>& cancelado)
{
    ResultadoRecorrido r;
    const QString propia = vp().FicheroEmpresa;
    if (!otras) {
        if (cancelado && cancelado()) {
            r.cancelado = true;
            return r;
        }
        paso(EmpresaRecorrida{propia, QString(), 0, 1});
        r.leidas << propia;
        return r;
    }
    QStringList ficheros;
    // The enumeration keeps its position in this shared variable, so it is reset to start from the
    // first file. Listing everything before the first step also gives the total.
    vp().IndiceEmpresas = 0;
    for (QString f = siguiente_empresa(); !f.isEmpty(); f = siguiente_empresa())
        ficheros << f;
    const int total = static_cast<int>(ficheros.size());
    for (int i = 0; i < total; ++i) {
        if (cancelado && cancelado()) {
            r.cancelado = true;
            return r;
        }
        const QString& f = ficheros.at(i);
        // The open file is already the connection's own, so it gets an empty alias and no password
        // check.
        if (f.compare(propia, Qt::CaseInsensitive) == 0) {
            paso(EmpresaRecorrida{f, QString(), i, total});
            r.leidas << f;
            continue;
        }
        // Lives for one iteration, so a step must not keep the alias or an open query past its
        // return.
        FicheroAdjunto adjunto(db, ruta_datos(f), true);
        const QString guardada = contrasena_adjunta(db, adjunto.alias());
        if (!guardada.isEmpty() && !contrasena_empresa_dada(f, guardada)) {
            // A skipped file still uses up its index: with three files and the second skipped,
            // steps see 0 and 2 of 3.
            r.omitidas << datos_empresa(db, adjunto.alias(), f, 0);
            continue;
        }
        paso(EmpresaRecorrida{f, adjunto.alias(), i, total});
        r.leidas << f;
    }
    return r;
}

QString texto_empresas_omitidas(const QStringList& omitidas)
{
    if (omitidas.isEmpty())
        return {};
    return QStringLiteral("No se han incluido las empresas con contraseña: ") + omitidas.join(QStringLiteral(", "));
}

}  // namespace tpv

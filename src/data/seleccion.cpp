#include "data/seleccion.h"

#include "base/error.h"
#include "data/columnas.h"

namespace tpv {

TextoSeleccion::TextoSeleccion(QString tabla, QStringList campos, QString resto, QString alias)
    : tabla_(std::move(tabla)), campos_(std::move(campos)), resto_(std::move(resto)), alias_(std::move(alias))
{
}

const QString& TextoSeleccion::texto(const QSqlDatabase& db) const
{
    // Read before the file's columns: a list forgotten meanwhile is read again at the next call.
    const quint64 generacion = generacion_columnas();
    const QString conexion = db.connectionName();
    if (generacion == generacion_ && conexion == conexion_ && !texto_.isEmpty())
        return texto_;
    const QString alias = nombre_sql(alias_);
    QString sql = QStringLiteral("SELECT ");
    for (qsizetype i = 0; i < campos_.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        const QString real = campos_[i].isEmpty() ? QString() : columna_real(db, tabla_, campos_[i]);
        sql += real.isEmpty() ? QStringLiteral("NULL") : alias + QLatin1Char('.') + nombre_sql(real);
    }
    sql += QStringLiteral(" FROM ") + nombre_sql(tabla_) + QStringLiteral(" AS ") + alias + QLatin1Char(' ') + resto_;
    texto_ = std::move(sql);
    conexion_ = conexion;
    generacion_ = generacion;
    return texto_;
}

QStringList LecturaCampos::declarados(const QString& tabla, QStringList campos)
{
    const Tabla* t = catalogo().tabla(tabla);
    if (!t)
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("No se encuentra la tabla \"%1\"").arg(tabla));
    for (QString& c : campos)
        if (!t->campo(c))
            c.clear();
    return campos;
}

LecturaCampos::LecturaCampos(const QString& tabla, const QStringList& campos, const QString& resto)
    : seleccion_(tabla, declarados(tabla, campos), resto)
{
    const Tabla& t = *catalogo().tabla(tabla);
    for (const QString& c : campos) {
        const Campo* k = t.campo(c);
        tipos_.push_back(k ? k->tipo : TipoCampo::Texto);
    }
}

}  // namespace tpv

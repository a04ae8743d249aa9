#include "data/seleccion.h"

#include "base/error.h"
#include "data/columnas.h"

#include <cmath>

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

qint64 FilaLeida::entero(int i) const
{
    switch (tipo(i)) {
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo:
    case TipoCampo::Contador: {
        qint64 v = 0;
        if (s_.lee_entero(i, v))
            return v;
        if (s_.es_nulo(i))
            return 0;
        break;
    }
    default: break;
    }
    return (*this)(i).toLongLong();
}

double FilaLeida::real(int i) const
{
    switch (tipo(i)) {
    case TipoCampo::Simple:
    case TipoCampo::Doble:
    case TipoCampo::Moneda: {
        double x = 0;
        if (s_.real_o_nulo(i, x))
            return std::isnan(x) ? 0.0 : x;
        qint64 v = 0;
        if (s_.lee_entero(i, v))
            return static_cast<double>(v);
        break;
    }
    default: break;
    }
    return (*this)(i).toDouble();
}

QString FilaLeida::texto(int i) const
{
    if (tipo(i) == TipoCampo::Texto || tipo(i) == TipoCampo::Memo) {
        if (s_.es_texto(i))
            return de_utf8(s_.texto_utf8(i));
        if (s_.es_nulo(i))
            return {};
    }
    return (*this)(i).toString();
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

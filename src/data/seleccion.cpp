/*
 * Builds and caches the text of a SELECT read by place, and reads its rows with the catalogue's
 * types. LecturaCampos blanks the fields the catalogue lacks, TextoSeleccion writes NULL for those
 * and for the ones the file lacks, and FilaLeida converts each value by the type kept at the same
 * index. All of it rests on one order, the main table's fields and then each joined table's, so a
 * field is blanked in its list, never dropped.
 */
#include "data/seleccion.h"

#include "base/error.h"
#include "data/columnas.h"

#include <cmath>

namespace tpv {

TextoSeleccion::TextoSeleccion(QString tabla, QStringList campos, QString resto, QString alias,
                               std::vector<TablaUnida> unidas)
    : tabla_(std::move(tabla)), campos_(std::move(campos)), resto_(std::move(resto)), alias_(std::move(alias)),
      unidas_(std::move(unidas))
{
}

const QString& TextoSeleccion::texto(const QSqlDatabase& db) const
{
    // Read before the file's columns: a list forgotten meanwhile is read again at the next call.
    const quint64 generacion = generacion_columnas();
    const QString conexion = db.connectionName();
    // The empty test covers the first call, when the generation may still equal the initial 0. A
    // rebuild overwrites the same member, so a reference from an earlier call then shows the new
    // text.
    if (generacion == generacion_ && conexion == conexion_ && !texto_.isEmpty())
        return texto_;
    QStringList columnas;
    const auto anade = [&](const QString& tabla, const QString& alias, const QStringList& campos) {
        for (const QString& c : campos) {
            const QString real = c.isEmpty() ? QString() : columna_real(db, tabla, c);
            columnas << (real.isEmpty() ? QStringLiteral("NULL") : nombre_sql(alias) + QLatin1Char('.') + nombre_sql(real));
        }
    };
    anade(tabla_, alias_, campos_);
    for (const TablaUnida& u : unidas_)
        anade(u.tabla, u.alias, u.campos);
    QString sql = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  nombre_sql(tabla_) + QStringLiteral(" AS ") + nombre_sql(alias_);
    for (const TablaUnida& u : unidas_) {
        const QString campo = columna_real(db, tabla_, u.campo), clave = columna_real(db, u.tabla, u.clave);
        const QString a = nombre_sql(u.alias) + QLatin1Char('.'), t = nombre_sql(alias_) + QLatin1Char('.');
        // ON 0 matches no row, so the main row stays and the joined fields read NULL; the "<> 0"
        // test does the same for a code of 0.
        sql += QStringLiteral(" LEFT JOIN ") + nombre_sql(u.tabla) + QStringLiteral(" AS ") + nombre_sql(u.alias) +
               QStringLiteral(" ON ") +
               (campo.isEmpty() || clave.isEmpty()
                    ? QStringLiteral("0")
                    : a + nombre_sql(clave) + QStringLiteral(" = ") + t + nombre_sql(campo) + QStringLiteral(" AND ") + t +
                          nombre_sql(campo) + QStringLiteral(" <> 0"));
    }
    sql += QLatin1Char(' ') + resto_;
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
        // When the direct read fails, a null gives 0 and anything else goes to the general
        // conversion at the end.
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
        // A field of these types may hold a whole number stored as an integer: 12 is read here as
        // 12.0.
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
    // Cleared rather than removed: A, X, B with X unknown becomes A, "", B, and B keeps index 2.
    for (QString& c : campos)
        if (!t->campo(c))
            c.clear();
    return campos;
}

std::vector<TablaUnida> LecturaCampos::declaradas(std::vector<TablaUnida> unidas)
{
    for (TablaUnida& u : unidas)
        u.campos = declarados(u.tabla, u.campos);
    return unidas;
}

LecturaCampos::LecturaCampos(const QString& tabla, const QStringList& campos, const QString& resto,
                             std::vector<TablaUnida> unidas)
    : seleccion_(tabla, declarados(tabla, campos), resto, QStringLiteral("t"), declaradas(unidas))
{
    // Same order as the columns of the text: with three main fields and two joined ones, the
    // joined ones are 3 and 4. The table looked up here is never null, since declarados has
    // already thrown for an unknown one.
    const auto tipos = [this](const QString& tabla, const QStringList& campos) {
        const Tabla& t = *catalogo().tabla(tabla);
        for (const QString& c : campos) {
            const Campo* k = t.campo(c);
            tipos_.push_back(k ? k->tipo : TipoCampo::Texto);
        }
    };
    tipos(tabla, campos);
    for (const TablaUnida& u : unidas)
        tipos(u.tabla, u.campos);
}

}  // namespace tpv

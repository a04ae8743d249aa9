/*
 * Loads a range of articles into code order in memory, matches line codes to their places, and
 * turns the reading of several tables into one percentage. The constructor of ArticulosRango sorts
 * by collation weights and records each stored code's place, which busca then answers from.
 * AvanceLineas measures its tables first, then tipo_leido moves it from one to the next in the
 * order given.
 */
#include "rules/lectura_lineas.h"

#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/valores.h"
#include "rules/conversiones.h"

#include <algorithm>
#include <utility>

namespace tpv {

namespace {

// The text's sort weights: two codes compare equal when their weights are the same.
std::u32string plegado(std::string_view t)
{
    std::u32string r;
    auto p = reinterpret_cast<const unsigned char*>(t.data());
    const auto fin = p + t.size();
    while (p < fin)
        r.push_back(char32_t(peso_caracter(detalle::lee_utf8(p, fin))));
    return r;
}

}  // namespace

ArticulosRango::ArticulosRango(const QSqlDatabase& db, const QString& donde, const QVariantList& valores)
{
    // Read as the file keeps them and put in code order here: an ordered read would seek every
    // article's row from the code index.
    Sentencia s(db, QStringLiteral("SELECT a.%1, a.%2 FROM %3 AS a")
                        .arg(nombre_sql(QStringLiteral("Referencia")), nombre_sql(QStringLiteral("Descripcion")),
                             nombre_sql(QStringLiteral("Articulos"))) +
                        donde);
    s.enlaza(valores);
    struct Leido {
        std::u32string pesos;  // the code's sort weights, compared as the collation compares it
        std::string referencia;
        QString descripcion;
    };
    std::vector<Leido> leidos;
    while (s.siguiente()) {
        std::string referencia(s.texto_utf8(0));
        // Braces evaluate left to right, so the weights are taken before the code is moved away.
        leidos.push_back({plegado(referencia), std::move(referencia), formatea(s.valor(1))});
    }
    std::sort(leidos.begin(), leidos.end(), [](const Leido& x, const Leido& y) { return x.pesos < y.pesos; });
    referencias_.reserve(leidos.size());
    textos_.reserve(leidos.size());
    for (Leido& l : leidos) {
        const std::int32_t i = std::int32_t(textos_.size());
        referencias_.push_back(std::move(l.referencia));
        // A code already recorded keeps its earlier place.
        lugares_.busca(referencias_.back(), [i] { return i; });
        textos_.push_back(QString::fromStdString(referencias_.back()) + QStringLiteral(" - ") + l.descripcion);
    }
}

int ArticulosRango::busca(std::string_view codigo)
{
    // The lambda runs only for a spelling not met before, and its answer is remembered, -1
    // included. The map of weights is built on the first such miss; emplace keeps the first of
    // several codes that compare equal.
    return lugares_.busca(codigo, [&] {
        if (plegados_.empty())
            for (const std::string& referencia : referencias_)
                plegados_.emplace(plegado(referencia), lugares_.busca(referencia, [] { return -1; }));
        const auto p = plegados_.find(plegado(codigo));
        return p == plegados_.end() ? -1 : p->second;
    });
}

AvanceLineas::AvanceLineas(const QSqlDatabase& db, const std::vector<QString>& tablas, std::function<void(int)> progreso)
    : progreso_(std::move(progreso))
{
    for (const QString& t : tablas) {
        // An empty table gives NULL, read as 0 and raised to 1, so each table weighs something.
        tamanos_.push_back(std::max<std::int64_t>(1, valor_unico(db, QStringLiteral("SELECT MAX(rowid) FROM %1").arg(nombre_sql(t))).toLongLong()));
        total_ += tamanos_.back();
    }
    tamanos_.push_back(1);  // past the last kind
    avanza(0);
}

void AvanceLineas::tipo_leido()
{
    // The extra last entry stops tipo_ there, so further calls add nothing. With sizes 300 and
    // 100, the first call reports 300 * 100 / 400 = 75.
    if (tipo_ + 1 < tamanos_.size())
        hecho_ += tamanos_[tipo_++];
    avanza(hecho_);
}

void AvanceLineas::avanza(std::int64_t hecho)
{
    // Capped at the total; with no tables it is 100 at once.
    const int ahora = total_ > 0 ? int(std::min(hecho, total_) * 100 / total_) : 100;
    if (progreso_ && ahora > ultimo_)
        progreso_(ultimo_ = ahora);
}

}  // namespace tpv

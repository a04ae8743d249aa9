#pragma once
// What the line reports (sizes and colours, sales and purchases) share as they read each kind's
// lines as the file keeps them and put them in article order in memory: ordering a million lines
// by their code under the program's collation costs far more than reading the articles once,
// sorting them here and sorting the lines by an integer.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tpv {

// A map keyed by stored UTF-8 text, looked up with the bytes a statement hands over.
struct HashTexto {
    using is_transparent = void;
    size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
};

template <typename V>
using PorTexto = std::unordered_map<std::string, V, HashTexto, std::equal_to<>>;

// A range of at most this many articles has its lines sought through the lines' article index;
// a wider one reads the lines in the order they are kept, which costs no seek per line.
inline constexpr int ArticulosPorIndice = 1000;

// The articles of a range in code order (`compara_texto`), and the place of each among them by
// the code the lines keep: the code as stored, or any code that compares equal to it ("a1" for
// "A1"), as a join under the collation would match it.
class ArticulosRango {
public:
    // `donde`: empty, or " WHERE ..." over "Articulos" as the alias `a`, with the values it binds.
    ArticulosRango(const QSqlDatabase& db, const QString& donde, const QVariantList& valores);

    int cuantos() const { return int(textos_.size()); }
    // "<code> - <description>" of the article at place `i`.
    const QString& texto(int i) const { return textos_[size_t(i)]; }

    // The place of the article whose code the line keeps; -1 for none of the range.
    int busca(std::string_view codigo);

private:
    std::vector<QString> textos_;
    PorTexto<int> exactos_, otros_;
    std::unordered_map<std::u32string, int> plegados_;
};

// Progress over each kind's lines read in the order they are kept, each kind weighed by its size
// (its highest rowid): it never goes back, and ends at 100.
class AvanceLineas {
public:
    AvanceLineas(const QSqlDatabase& db, const std::vector<QString>& tablas, std::function<void(int)> progreso);

    // A line of the kind being read, by its rowid; told every so many lines.
    void linea(std::int64_t fila)
    {
        if (++lineas_ % 4096 == 0)
            avanza(hecho_ + std::min(fila, tamanos_[tipo_]));
    }
    // The kind being read is read whole; the next one follows.
    void tipo_leido();
    void fin() { avanza(total_); }

private:
    void avanza(std::int64_t hecho);

    std::function<void(int)> progreso_;
    std::vector<std::int64_t> tamanos_;
    std::int64_t total_ = 0, hecho_ = 0;
    size_t tipo_ = 0;
    int lineas_ = 0, ultimo_ = -1;
};

}  // namespace tpv

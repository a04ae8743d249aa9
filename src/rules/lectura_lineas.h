#pragma once
// What the line reports (sizes and colours, sales and purchases) share as they read each kind's
// lines as the file keeps them and put them in article order in memory: ordering a million lines
// by their code under the program's collation costs far more than reading the articles once in
// the order of their code index and sorting the lines by an integer.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tpv {

class Sentencia;
struct TipoDocumento;

namespace detalle {
void* reserva_filas(size_t bytes);
void libera_filas(void* p, size_t bytes);
}  // namespace detalle

// The allocator of the arrays of a million rows a report fills: each asked of the system in
// whole huge pages where it lends them, as fresh memory touched for the first time page by page
// costs more than filling it. A smaller array is allocated as any other.
template <typename T>
struct AsignadorFilas {
    using value_type = T;
    static constexpr size_t Pagina = size_t(2) << 20;

    AsignadorFilas() = default;
    template <typename U>
    AsignadorFilas(const AsignadorFilas<U>&)
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(detalle::reserva_filas(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { detalle::libera_filas(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const AsignadorFilas<U>&) const
    {
        return true;
    }
};

template <typename T>
using VectorFilas = std::vector<T, AsignadorFilas<T>>;

// How a key stands in its slot of a `TablaPlana`: a number as it is.
template <typename Clave>
struct EnHueco {
    Clave clave{};

    static size_t hash(Clave c) { return std::hash<Clave>{}(c); }
    bool es(Clave c, const std::vector<std::string>&) const { return clave == c; }
    void pon(Clave c, std::vector<std::string>&) { clave = c; }
};

// A text: a short one in the slot itself (codes, dates, sizes), a longer one beside the table.
template <>
struct EnHueco<std::string> {
    static constexpr size_t Corto = 20;
    std::uint32_t largo = 0;
    char corto[Corto] = {};  // the text, or for a longer one its place among the long texts

    static size_t hash(std::string_view t) { return std::hash<std::string_view>{}(t); }
    bool es(std::string_view t, const std::vector<std::string>& largos) const
    {
        if (largo != t.size())
            return false;
        if (largo <= Corto)
            return std::memcmp(corto, t.data(), largo) == 0;
        std::uint32_t i;
        std::memcpy(&i, corto, sizeof i);
        return largos[i] == t;
    }
    void pon(std::string_view t, std::vector<std::string>& largos)
    {
        largo = std::uint32_t(t.size());
        if (largo <= Corto) {
            std::memcpy(corto, t.data(), largo);
            return;
        }
        const auto i = std::uint32_t(largos.size());
        largos.emplace_back(t);
        std::memcpy(corto, &i, sizeof i);
    }
};

// A table from keys to places in one array of slots probed in turn, each key in its slot: over a
// million look-ups it touches one slot where a table of one node per key touches several.
template <typename Clave>
class TablaPlana {
public:
    // Room for `n` keys without growing.
    void reserva(size_t n)
    {
        while ((n + 1) * 4 > huecos_.size() * 3)
            crece();
    }

    // The place of `clave`; one not seen yet gets `hacer()`.
    template <typename Buscada, typename Hacer>
    std::int32_t busca(const Buscada& clave, Hacer hacer)
    {
        return busca(clave, EnHueco<Clave>::hash(clave), hacer);
    }

    // The hash of `clave` for a `busca` some steps later, its slot asked for from memory now: over
    // a large table each look-up would otherwise wait for its slot.
    template <typename Buscada>
    size_t anticipa(const Buscada& clave) const
    {
        const size_t h = EnHueco<Clave>::hash(clave);
        if (!huecos_.empty())
            __builtin_prefetch(&huecos_[h & mascara_]);
        return h;
    }
    // The same as `busca`, with the hash `anticipa` gave.
    template <typename Buscada, typename Hacer>
    std::int32_t busca(const Buscada& clave, size_t h, Hacer hacer)
    {
        if ((usados_ + 1) * 4 > huecos_.size() * 3)
            crece();
        const std::uint32_t marca = std::uint32_t(h >> 32) | 1u;  // 0: a free slot
        for (size_t i = h & mascara_;; i = (i + 1) & mascara_) {
            Hueco& x = huecos_[i];
            if (x.marca == 0) {
                const std::int32_t valor = hacer();
                Hueco& libre = huecos_[i];
                libre.marca = marca;
                libre.valor = valor;
                libre.k.pon(clave, largos_);
                ++usados_;
                return valor;
            }
            if (x.marca == marca && x.k.es(clave, largos_))
                return x.valor;
        }
    }

    // Every key met with its place, in no order (a text as a view of the table's own).
    template <typename F>
    void recorre(F f) const
    {
        for (const Hueco& x : huecos_)
            if (x.marca != 0)
                f(clave_de(x), x.valor);
    }

private:
    struct Hueco {
        std::uint32_t marca = 0;
        std::int32_t valor = 0;
        EnHueco<Clave> k;
    };

    auto clave_de(const Hueco& x) const
    {
        if constexpr (std::is_same_v<Clave, std::string>) {
            if (x.k.largo <= EnHueco<Clave>::Corto)
                return std::string_view(x.k.corto, x.k.largo);
            std::uint32_t i;
            std::memcpy(&i, x.k.corto, sizeof i);
            return std::string_view(largos_[i]);
        } else {
            return x.k.clave;
        }
    }

    void crece()
    {
        VectorFilas<Hueco> viejos(std::max<size_t>(64, huecos_.size() * 2));
        viejos.swap(huecos_);
        mascara_ = huecos_.size() - 1;
        for (const Hueco& x : viejos)
            if (x.marca != 0) {
                size_t i = rehash(x) & mascara_;
                while (huecos_[i].marca != 0)
                    i = (i + 1) & mascara_;
                huecos_[i] = x;
            }
    }
    size_t rehash(const Hueco& x) const { return EnHueco<Clave>::hash(clave_de(x)); }

    VectorFilas<Hueco> huecos_;
    std::vector<std::string> largos_;
    size_t usados_ = 0;
    size_t mascara_ = 0;
};

// A range of at most this many articles has its lines sought through the lines' article index;
// a wider one reads the lines in the order they are kept, which costs no seek per line.
inline constexpr int ArticulosPorIndice = 1000;

// Each article's "<code> - <description>", made when it is asked for from the code and the
// description as the file keeps them: a report over every article would otherwise make a hundred
// thousand texts where a screen shows a few dozen.
class TextosArticulos {
public:
    QString operator[](size_t i) const;
    size_t size() const { return descripciones_.size(); }

private:
    friend class ArticulosRango;
    struct Trozo {
        std::uint32_t inicio = 0, largo = 0;
    };
    std::string_view codigo(size_t i) const { return {codigos_.data() + inicio_[i], inicio_[i + 1] - inicio_[i]}; }

    std::string codigos_, textos_;           // every code in order; the descriptions as read
    std::vector<std::uint32_t> inicio_{0};  // where each code begins in `codigos_`, and the end
    std::vector<Trozo> descripciones_;      // each article's description in `textos_`
};

// The articles of a range in code order (`compara_texto`), and the place of each among them by
// the code the lines keep: the code as stored, or any code that compares equal to it ("a1" for
// "A1"), as a join under the collation would match it.
class ArticulosRango {
public:
    // `donde`: empty, or " WHERE ..." over "Articulos" as the alias `a`, with the values it binds.
    ArticulosRango(const QSqlDatabase& db, const QString& donde, const QVariantList& valores);

    int cuantos() const { return int(textos_.size()); }

    // Each article's "code - description", in code order, once the reading is over.
    TextosArticulos suelta() { return std::move(textos_); }

    // The place of the article whose code the line keeps; -1 for none of the range.
    int busca(std::string_view codigo)
    {
        return lugares_.busca(codigo, [&] { return igual_a(codigo); });
    }
    // The same in two steps, the first some lines ahead of the second (see `TablaPlana::anticipa`).
    size_t anticipa(std::string_view codigo) const { return lugares_.anticipa(codigo); }
    int busca(std::string_view codigo, size_t clave)
    {
        return lugares_.busca(codigo, clave, [&] { return igual_a(codigo); });
    }

private:
    // The place of the first article whose code compares equal to `codigo`; -1 for none.
    int igual_a(std::string_view codigo) const;

    TextosArticulos textos_;
    // Every code met, the range's own first (their place is the article's), then those of the
    // lines that matched one of them or none (-1).
    TablaPlana<std::string> lugares_;
};

// A line's price and amount in SQL, on the alias `l`: the amount is quantity x price x (1 - line
// discount / 100); for tickets, whose prices include tax, it and the price are divided by
// 1 + "IVA" / 100.
struct SqlImportes {
    QString precio, importe;
};
SqlImportes sql_importes(const TipoDocumento& t);

// Where a line's query holds the fields of its price and amount, and its rowid.
struct ColumnasImporte {
    int cantidad, precio, descuento, iva, fila;
};

// The price and the amount of each line (`sql_importes`), worked out here from its stored fields
// as the engine works out the same expression: each step in double precision, in the same order,
// a division by zero or a result that is no number making the whole NULL, and a NULL read as 0.
// Left to the engine, the arithmetic of a million lines costs more than reading their fields. A
// field holding anything but a real number or NULL (a text, in a file written by another program)
// has the engine work out that line, as it converts such values its own way.
class Importes {
public:
    Importes(const QSqlDatabase& db, const TipoDocumento& t, ColumnasImporte columnas);
    ~Importes();

    // The price and the amount of the line `l` stands on.
    void de(const Sentencia& l, double& precio, double& importe);

private:
    void del_motor(qint64 fila, double& precio, double& importe);

    QSqlDatabase db_;
    const TipoDocumento& t_;
    ColumnasImporte c_;
    std::unique_ptr<Sentencia> motor_;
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
    // The same, the rowid asked for of `fila()` only when it is told.
    template <std::invocable Fila>
    void linea(Fila fila)
    {
        if (++lineas_ % 4096 == 0)
            avanza(hecho_ + std::min<std::int64_t>(fila(), tamanos_[tipo_]));
    }
    // The kind being read is read whole; the next one follows.
    void tipo_leido();
    void fin() { avanza(total_); }
    // The lines of every kind, as far as their rowids tell.
    std::int64_t total() const { return total_; }

private:
    void avanza(std::int64_t hecho);

    std::function<void(int)> progreso_;
    std::vector<std::int64_t> tamanos_;
    std::int64_t total_ = 0, hecho_ = 0;
    size_t tipo_ = 0;
    int lineas_ = 0, ultimo_ = -1;
};

}  // namespace tpv

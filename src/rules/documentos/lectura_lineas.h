#pragma once
// What the line reports (sizes and colours, sales and purchases) share as they read each kind's
// lines as the file keeps them and put them in article order in memory: ordering a million lines
// by their code under the program's collation costs far more than reading the articles once in
// the order of their code index and sorting the lines by an integer.

#include "data/consulta.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <algorithm>
#include <array>
#include <cstddef>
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
        if (largo <= Corto)  // an empty text may have no data at all
            return largo == 0 || std::memcmp(corto, t.data(), largo) == 0;
        std::uint32_t i;
        std::memcpy(&i, corto, sizeof i);
        return largos[i] == t;
    }
    void pon(std::string_view t, std::vector<std::string>& largos)
    {
        largo = std::uint32_t(t.size());
        if (largo <= Corto) {
            if (largo != 0)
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

// The place of each of a run of numbers (headers' numbers, rowids) among them: one array when the
// numbers are about as many as their span, as the program and the file give them, else a table.
// A number met twice has the place of its first.
class LugaresNumero {
public:
    // `numeros`: the numbers, in the order that gives their places.
    void pon(const std::vector<qint64>& numeros);
    // The place of the first of them that is `numero`; -1 for none.
    std::int32_t de(qint64 numero);

private:
    bool denso_ = false;
    qint64 base_ = 0;                       // with `denso_`: the least number,
    std::vector<std::int32_t> por_numero_;  // and by number from it, the place
    TablaPlana<qint64> indice_;             // else number -> place
};

// The statements of one kind's headers: `todas` reads those the lines may meet, `una` seeks one
// by the number bound after its own values. Both give the header's number first.
struct ConsultaCabeceras {
    QString todas;
    QVariantList valores_todas;
    QString una;
    QVariantList valores_una;
};

// One kind's headers, read once as the file keeps them and found in memory by the number a line
// keeps, as a join on that number would find them: a seek in the header's index for each of a
// million lines costs more than the whole reading. The header's number is unique (its index
// says so). A line whose number is no whole number, and every line when `buscadas` (the few lines
// of a narrow range of articles), have their header sought instead. `C` is what a report keeps of
// a header, made by `de_fila` from the row a header's statement stands on; `sin` stands for a
// header that is not there.
template <typename C>
class Cabeceras {
public:
    Cabeceras(const QSqlDatabase& db, const ConsultaCabeceras& consulta, C sin, bool buscadas,
              std::function<C(const Sentencia&)> de_fila)
        : buscadas_(buscadas), sin_(std::move(sin)), de_fila_(std::move(de_fila)),
          busca_(std::make_unique<Sentencia>(db, consulta.una)), clave_(int(consulta.valores_una.size()))
    {
        busca_->enlaza(consulta.valores_una);
        if (buscadas_)
            return;
        Sentencia s(db, consulta.todas);
        s.enlaza(consulta.valores_todas);
        std::vector<qint64> numeros;
        while (s.siguiente()) {
            if (!s.es_entero(0))
                continue;  // met only by a line keeping the same, sought
            numeros.push_back(s.entero(0));
            leidas_.push_back(de_fila_(s));
        }
        lugares_.pon(numeros);
    }

    // The headers read (those sought are not counted).
    size_t cuantas() const { return leidas_.size(); }

    // The header of the line `l` stands on, its number in its column `columna`; `numero` the
    // number as `Sentencia::entero` reads it.
    const C& de(const Sentencia& l, int columna, qint64& numero)
    {
        if (!l.lee_entero(columna, numero)) {
            numero = l.entero(columna);
            ultimo_ = nullptr;
            return busca(l.valor(columna));
        }
        const qint64 n = numero;
        if (ultimo_ && n == ultimo_numero_)
            return *ultimo_;  // the lines of one document come together
        ultimo_numero_ = n;
        if (buscadas_) {
            ultimo_ = &busca(n);
        } else {
            const std::int32_t i = lugares_.de(n);
            ultimo_ = i < 0 ? &sin_ : &leidas_[size_t(i)];
        }
        return *ultimo_;
    }

private:
    const C& busca(const QVariant& numero)
    {
        busca_->enlaza(clave_, numero);
        buscada_ = busca_->siguiente() ? de_fila_(*busca_) : sin_;
        busca_->reinicia();
        return buscada_;
    }

    bool buscadas_;
    C sin_, buscada_;
    std::function<C(const Sentencia&)> de_fila_;
    std::unique_ptr<Sentencia> busca_;
    int clave_;  // the place of the number among the seek's values
    std::vector<C> leidas_;
    LugaresNumero lugares_;
    const C* ultimo_ = nullptr;
    qint64 ultimo_numero_ = 0;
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
    // The price alone, for a report that shows no amount.
    double precio(const Sentencia& l);

private:
    void del_motor(qint64 fila, double& precio, double& importe);

    QSqlDatabase db_;
    const TipoDocumento& t_;
    ColumnasImporte c_;
    std::unique_ptr<Sentencia> motor_;
};

// Nothing done with a line read.
struct SinMirar {
    template <typename L>
    void operator()(L&) const
    {
    }
};

// Lines read, each taken `N` lines after it is read, in the order read: its article is sought
// once the slot its code leads to (`ArticulosRango::anticipa`) has come from memory while the
// next lines were read, as a million look-ups in a table of every article would each wait for it.
// A line may be looked at half way (`mira`), for what it needs next to be asked for from memory
// in its turn.
template <typename L, size_t N = 8>
class Adelanto {
public:
    // The room of the next line read, once the line read `N` lines before it is taken and the one
    // read N / 2 lines before it looked at.
    template <typename Toma, typename Mira = SinMirar>
    L& siguiente(Toma toma, Mira mira = {})
    {
        if (n_ >= N / 2)
            mira(pendientes_[(n_ - N / 2) % N]);
        L& x = pendientes_[n_ % N];
        if (n_ >= N)
            toma(x);
        ++n_;
        return x;
    }
    // The lines not taken yet, looked at if they were not and taken; then it starts again.
    template <typename Toma, typename Mira = SinMirar>
    void acaba(Toma toma, Mira mira = {})
    {
        for (size_t i = n_ > N ? n_ - N : 0; i < n_; ++i) {
            if (i + N / 2 >= n_)
                mira(pendientes_[i % N]);
            toma(pendientes_[i % N]);
        }
        n_ = 0;
    }

private:
    std::array<L, N> pendientes_;
    size_t n_ = 0;
};

// The documents met while reading, in the order their lines take within an article: the kinds in
// the order read, each newest number first; documents of one number in the order read. A kind
// whose numbers grow as they are read (the usual file) is that order backwards. Each document
// has its kind (`tipo`) and `numero`; those of one kind come together.
template <typename Documentos>
std::vector<std::int32_t> documentos_en_orden(const Documentos& documentos)
{
    std::vector<std::int32_t> en_orden(documentos.size());
    for (size_t i = 0; i < en_orden.size(); ++i)
        en_orden[i] = std::int32_t(i);
    for (size_t desde = 0; desde < en_orden.size();) {
        size_t hasta = desde + 1;
        bool crecen = true;
        for (; hasta < en_orden.size() && documentos[hasta].tipo == documentos[desde].tipo; ++hasta)
            crecen = crecen && documentos[hasta].numero > documentos[hasta - 1].numero;
        const auto primero = en_orden.begin() + std::ptrdiff_t(desde), ultimo = en_orden.begin() + std::ptrdiff_t(hasta);
        if (crecen)
            std::reverse(primero, ultimo);
        else
            std::stable_sort(primero, ultimo, [&](std::int32_t i, std::int32_t j) {
                return documentos[size_t(i)].numero > documentos[size_t(j)].numero;
            });
        desde = hasta;
    }
    return en_orden;
}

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

// Where a kind's query of lines holds the article's code, the document's number and the rowid.
struct ColumnasLinea {
    int articulo, numero, fila;
};

// Each line the statement `s` reads whose header lists it (`lista` of the header `cabeceras` finds
// by the line's number), in the order read: `lee` fills the rest of its room from the row once
// its code, the code's hash (`clave`), its header (`cabecera`) and its number (`numero`, as
// `Sentencia::entero` reads it) are there, and `toma` takes it some lines later, `mira` having
// looked at it half way (see `Adelanto`). Progress goes to `avance`.
template <typename L, typename C, typename Lee, typename Toma, typename Mira = SinMirar>
void lee_lineas(Sentencia& s, ColumnasLinea columnas, Cabeceras<C>& cabeceras, ArticulosRango& articulos, AvanceLineas& avance,
                Lee lee, Toma toma, Mira mira = {})
{
    Adelanto<L> pendientes;
    while (s.siguiente()) {
        avance.linea([&] { return s.entero(columnas.fila); });
        qint64 numero;
        const C& c = cabeceras.de(s, columnas.numero, numero);
        if (!c.lista)
            continue;
        L& x = pendientes.siguiente(toma, mira);
        x.codigo.assign(s.texto_utf8(columnas.articulo));
        x.clave = articulos.anticipa(x.codigo);
        x.cabecera = c;
        x.numero = numero;
        lee(x);
    }
    pendientes.acaba(toma, mira);
}

}  // namespace tpv

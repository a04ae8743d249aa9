#include "rules/documentos/lectura_lineas.h"

#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/tipos_documento.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace tpv {

namespace {

// <0, 0, >0 as the code `a` sorts before, equal to or after `b` under the program's collation.
int compara_codigos(std::string_view a, std::string_view b)
{
    auto pa = reinterpret_cast<const unsigned char*>(a.data());
    auto pb = reinterpret_cast<const unsigned char*>(b.data());
    const auto fa = pa + a.size(), fb = pb + b.size();
    while (pa < fa && pb < fb) {
        const std::uint32_t x = peso_caracter(detalle::lee_utf8(pa, fa));
        const std::uint32_t y = peso_caracter(detalle::lee_utf8(pb, fb));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return pa < fa ? 1 : (pb < fb ? -1 : 0);
}

double divide(double a, double b)
{
    return b == 0 ? std::numeric_limits<double>::quiet_NaN() : a / b;
}
double cero_si_nulo(double x)
{
    return std::isnan(x) ? 0.0 : x;
}

// Arrays from this size on are asked for in huge pages.
constexpr size_t UmbralPaginas = size_t(4) << 20;

}  // namespace

namespace detalle {

void* reserva_filas(size_t bytes)
{
    constexpr size_t pagina = AsignadorFilas<char>::Pagina;
    if (bytes < UmbralPaginas)
        return ::operator new(bytes);
    const size_t entero = (bytes + pagina - 1) / pagina * pagina;
    void* p = std::aligned_alloc(pagina, entero);
    if (!p)
        throw std::bad_alloc();
    madvise(p, entero, MADV_HUGEPAGE);  // only advice: without it, ordinary pages
    return p;
}

void libera_filas(void* p, size_t bytes)
{
    if (bytes < UmbralPaginas)
        ::operator delete(p);
    else
        std::free(p);
}

}  // namespace detalle

QString TextosArticulos::operator[](size_t i) const
{
    const Trozo& d = descripciones_[i];
    return de_utf8(codigo(i)) + QStringLiteral(" - ") + de_utf8(std::string_view(textos_).substr(d.inicio, d.largo));
}

ArticulosRango::ArticulosRango(const QSqlDatabase& db, const QString& donde, const QVariantList& valores)
{
    // The codes in the order of the code index, and the descriptions in that of the name index:
    // each read whole from its index alone, where a read of the articles themselves would go
    // through every row of the table, and then sort the codes under the collation here.
    const QString articulos = QStringLiteral(" FROM %1 AS a").arg(nombre_sql(QStringLiteral("Articulos"))) + donde;
    const QString referencia = QStringLiteral("a.") + nombre_sql(QStringLiteral("Referencia"));
    const QString descripcion = QStringLiteral("a.") + nombre_sql(QStringLiteral("Descripcion"));
    std::vector<qint64> filas;  // each article's rowid, in code order
    {
        Sentencia s(db, QStringLiteral("SELECT a.rowid, ") + referencia + articulos + QStringLiteral(" ORDER BY ") + referencia);
        s.enlaza(valores);
        while (s.siguiente()) {
            const std::string_view codigo = s.texto_utf8(1);
            filas.push_back(s.entero(0));
            textos_.codigos_.append(codigo);
            textos_.inicio_.push_back(std::uint32_t(textos_.codigos_.size()));
        }
    }
    const size_t n = filas.size();
    textos_.descripciones_.resize(n);
    lugares_.reserva(n);
    for (size_t i = 0; i < n; ++i) {
        const auto lugar = std::int32_t(i);
        lugares_.busca(textos_.codigo(i), [lugar] { return lugar; });
    }
    if (n == 0)
        return;

    // The place of each article by its rowid.
    LugaresNumero por_fila;
    por_fila.pon(filas);
    Sentencia s(db, QStringLiteral("SELECT a.rowid, ") + descripcion + articulos + QStringLiteral(" ORDER BY ") + descripcion);
    s.enlaza(valores);
    while (s.siguiente()) {
        const std::int32_t lugar = por_fila.de(s.entero(0));
        if (lugar < 0)
            continue;  // an article written since the codes were read
        const std::string_view texto = s.texto_utf8(1);
        textos_.descripciones_[size_t(lugar)] = {std::uint32_t(textos_.textos_.size()), std::uint32_t(texto.size())};
        textos_.textos_.append(texto);
    }
}

int ArticulosRango::igual_a(std::string_view codigo) const
{
    // The places are in code order: the first whose code does not sort before this one.
    size_t desde = 0, hasta = textos_.size();
    while (desde < hasta) {
        const size_t medio = desde + (hasta - desde) / 2;
        if (compara_codigos(textos_.codigo(medio), codigo) < 0)
            desde = medio + 1;
        else
            hasta = medio;
    }
    return desde < textos_.size() && compara_codigos(textos_.codigo(desde), codigo) == 0 ? int(desde) : -1;
}

void LugaresNumero::pon(const std::vector<qint64>& numeros)
{
    if (numeros.empty())
        return;
    const auto [menor, mayor] = std::minmax_element(numeros.begin(), numeros.end());
    base_ = *menor;
    denso_ = quint64(*mayor) - quint64(base_) < quint64(numeros.size()) * 4 + 1024;
    if (denso_)
        por_numero_.assign(size_t(*mayor - base_ + 1), -1);
    for (size_t i = 0; i < numeros.size(); ++i) {
        if (denso_) {
            std::int32_t& lugar = por_numero_[size_t(numeros[i] - base_)];
            if (lugar < 0)
                lugar = std::int32_t(i);
        } else {
            indice_.busca(numeros[i], [i] { return std::int32_t(i); });
        }
    }
}

std::int32_t LugaresNumero::de(qint64 numero)
{
    if (!denso_)
        return indice_.busca(numero, [] { return -1; });
    if (numero >= base_ && quint64(numero) - quint64(base_) < por_numero_.size())
        return por_numero_[size_t(numero - base_)];
    return -1;
}

SqlImportes sql_importes(const TipoDocumento& t)
{
    SqlImportes r{QStringLiteral("l.\"Precio\""), QStringLiteral("(l.\"Cantidad\" * l.\"Precio\" * (1 - l.\"Descuento\" / 100.0))")};
    if (t.precios_con_impuestos) {
        r.precio = QStringLiteral("(l.\"Precio\" / (1 + l.\"IVA\" / 100.0))");
        r.importe += QStringLiteral(" / (1 + l.\"IVA\" / 100.0)");
    }
    return r;
}

Importes::Importes(const QSqlDatabase& db, const TipoDocumento& t, ColumnasImporte columnas) : db_(db), t_(t), c_(columnas) {}

Importes::~Importes() = default;

void Importes::de(const Sentencia& l, double& precio, double& importe)
{
    // NULL stands as a NaN, which every step carries on, as every step of the engine's carries a
    // NULL (and the engine makes a NaN NULL).
    double c, pv, dv, iv = 0;
    if (!l.real_o_nulo(c_.cantidad, c) || !l.real_o_nulo(c_.precio, pv) || !l.real_o_nulo(c_.descuento, dv) ||
        (t_.precios_con_impuestos && !l.real_o_nulo(c_.iva, iv))) {
        del_motor(l.entero(c_.fila), precio, importe);
        return;
    }
    double i = c * pv * (1 - divide(dv, 100.0));
    if (t_.precios_con_impuestos) {
        const double base = 1 + divide(iv, 100.0);
        precio = cero_si_nulo(divide(pv, base));
        i = divide(i, base);
    } else {
        precio = cero_si_nulo(pv);  // the field itself, 0 for NULL
    }
    importe = cero_si_nulo(i);
}

double Importes::precio(const Sentencia& l)
{
    if (!t_.precios_con_impuestos)
        return l.real(c_.precio);  // the field itself, whatever it holds
    double pv, iv;
    if (!l.real_o_nulo(c_.precio, pv) || !l.real_o_nulo(c_.iva, iv)) {
        double precio, importe;
        del_motor(l.entero(c_.fila), precio, importe);
        return precio;
    }
    return cero_si_nulo(divide(pv, 1 + divide(iv, 100.0)));
}

void Importes::del_motor(qint64 fila, double& precio, double& importe)
{
    if (!motor_) {
        const SqlImportes e = sql_importes(t_);
        motor_ = std::make_unique<Sentencia>(
            db_, QStringLiteral("SELECT %1, %2 FROM %3 AS l WHERE l.rowid = ?").arg(e.precio, e.importe, nombre_sql(t_.lineas)));
    }
    motor_->enlaza(0, fila);
    const bool hay = motor_->siguiente();
    precio = hay ? motor_->real(0) : 0.0;
    importe = hay ? motor_->real(1) : 0.0;
    motor_->reinicia();
}

AvanceLineas::AvanceLineas(const QSqlDatabase& db, const std::vector<QString>& tablas, std::function<void(int)> progreso)
    : progreso_(std::move(progreso))
{
    for (const QString& t : tablas) {
        tamanos_.push_back(std::max<std::int64_t>(1, valor_unico(db, QStringLiteral("SELECT MAX(rowid) FROM %1").arg(nombre_sql(t))).toLongLong()));
        total_ += tamanos_.back();
    }
    tamanos_.push_back(1);  // past the last kind
    avanza(0);
}

void AvanceLineas::tipo_leido()
{
    if (tipo_ + 1 < tamanos_.size())
        hecho_ += tamanos_[tipo_++];
    avanza(hecho_);
}

void AvanceLineas::avanza(std::int64_t hecho)
{
    const int ahora = total_ > 0 ? int(std::min(hecho, total_) * 100 / total_) : 100;
    if (progreso_ && ahora > ultimo_)
        progreso_(ultimo_ = ahora);
}

}  // namespace tpv

/*
 * Turns a code typed or scanned into a document line into an article, and the article into the
 * values of its line. Control runs from resuelve_codigo, which gives the stored reference, to
 * lee_articulo_linea, which reads the article, and then to carga_linea, with reprecia_linea for
 * later changes of quantity. The policy given to the reading must be the one given to the loading,
 * because it chooses the field that fills the cost. Rounding follows the public variables, and the
 * article statement is cached per thread. The functions at the end judge key timing, typed
 * numbers, sizes and colours.
 */
#include "rules/maestros/linea_articulo.h"

#include "base/error.h"
#include "base/formato_numerico.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/maestros/codigos_barras.h"
#include "rules/maestros/descuentos.h"
#include "rules/maestros/ofertas.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/redondeo.h"

#include <QHash>


namespace tpv {

namespace {

const QString Articulos = QStringLiteral("Articulos");
const QString Referencia = QStringLiteral("Referencia");

// Takes `campos` already quoted by nombre_sql and puts it in as it is. The three-argument arg
// replaces all places in one pass, so a percent sign inside a name is not taken for another place.
QString sql_articulo(const QString& campos)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(campos, nombre_sql(Articulos), nombre_sql(Referencia));
}

// The stored "Referencia" of the article with that code (the key compares without case), or
// nothing.
std::optional<QString> referencia_de(QSqlDatabase db, const QString& codigo)
{
    Sentencia s(db, sql_articulo(nombre_sql(Referencia)));
    s.enlaza({codigo});
    if (!s.siguiente())
        return std::nullopt;
    return s.valor(0).toString();
}

bool es_articulo_bascula(QSqlDatabase db, const QString& codigo)
{
    Sentencia s(db, sql_articulo(nombre_sql(QStringLiteral("Articulo Bascula"))));
    s.enlaza({codigo});
    return s.siguiente() && de_valor_sql(s.valor(0), TipoCampo::Booleano).toBool();
}

int decimales_principal()
{
    const VariablesPublicas& v = vp();
    return v.MonedaPrincipal == 1 ? v.DecimalesPesetas : v.DecimalesEuros;
}

// The tax of the regime, or nullopt when the tax type does not exist.
std::optional<ImpuestoArticulo> busca_impuesto(QSqlDatabase db, std::int32_t tipo_impuesto, const QString& regimen)
{
    static const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                   .arg(nombre_sql(QStringLiteral("IVA")), nombre_sql(QStringLiteral("Recargo")),
                                        nombre_sql(QStringLiteral("Tipos de Impuestos")),
                                        nombre_sql(QStringLiteral("Codigo")));
    Sentencia s(db, sql);
    s.enlaza({tipo_impuesto});
    if (!s.siguiente())
        return std::nullopt;
    ImpuestoArticulo i;
    // Tested only after the row was found, so an exempt party still gets nullopt for a tax type
    // that does not exist, and zero rates for one that does.
    if (regimen == QLatin1String("E"))
        return i;
    i.iva = de_valor_sql(s.valor(0), TipoCampo::Simple).toDouble();
    if (regimen == QLatin1String("R"))
        i.recargo = de_valor_sql(s.valor(1), TipoCampo::Simple).toDouble();
    return i;
}

ImpuestoArticulo impuesto_de(QSqlDatabase db, const ArticuloLinea& a, const ParteLinea& parte,
                             const PoliticaArticulo& politica)
{
    return impuesto_articulo(db, a.tipo_impuesto, a.referencia, parte.impuestos);
}

// Tariffs 2 to 9 pick their own price and any other value falls to the first, so 0 and 12 both
// read pvp[0] and the index stays within 0 to 8.
double precio_tarifa(const ArticuloLinea& a, const ParteLinea& parte)
{
    const int n = parte.tarifa >= 2 && parte.tarifa <= 9 ? parte.tarifa : 1;
    return a.pvp[size_t(n - 1)];
}

// Starts from the article's tariff and not from the price the line shows, so applying it again
// after a change of quantity cannot stack an offer on its own result.
PrecioOferta precio_regla(const std::optional<Oferta>& oferta, const ArticuloLinea& a, const ParteLinea& parte,
                          const PoliticaArticulo& politica, double cantidad, const QDate& fecha, double iva)
{
    LineaOferta l;
    l.precio_tarifa = precio_tarifa(a, parte);
    l.cantidad = cantidad;
    l.fecha = fecha;
    l.con_impuesto = politica.con_impuesto;
    l.iva = iva;
    l.decimales = decimales_principal();
    return aplica_oferta(oferta, l);
}

// A quantity as the line shows it.
double cantidad_mostrada(double cantidad) { return redondea(cantidad, vp().DecimalesCantidades); }

}  // namespace

PoliticaArticulo politica_articulo_factura()
{
    PoliticaArticulo p;
    p.campo_coste = QStringLiteral("Ultimo Precio Compra");
    p.con_impuesto = false;
    p.acumula = false;
    p.descripcion_corta = false;
    p.etiquetas_balanza = false;
    p.banderas_articulo = false;
    return p;
}

// Built on the invoice policy, so prices without tax, the last purchase price as cost and separate
// lines for repeated articles come from there. A change to the invoice policy reaches purchases
// too.
PoliticaArticulo politica_articulo_compra()
{
    PoliticaArticulo p = politica_articulo_factura();
    p.precio_de_coste = true;
    p.minimo_comprar = true;
    p.aviso_stock = false;
    p.referencia_proveedor = true;
    return p;
}

QString articulo_de_referencia_proveedor(QSqlDatabase db, const QString& codigo)
{
    if (codigo.isEmpty())
        return {};
    // Several articles may share a supplier's code; the order by reference makes the choice the
    // same on each call.
    static const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1 LIMIT 1")
                                   .arg(nombre_sql(Referencia), nombre_sql(Articulos),
                                        nombre_sql(QStringLiteral("Referencia Proveedor")));
    Sentencia s(db, sql);
    s.enlaza({codigo});
    return s.siguiente() ? s.valor(0).toString() : QString();
}

ImpuestoArticulo impuesto_articulo(QSqlDatabase db, std::int32_t tipo_impuesto, const QString& referencia,
                                   const QString& regimen)
{
    const std::optional<ImpuestoArticulo> i = busca_impuesto(db, tipo_impuesto, regimen);
    if (!i)
        throw ErrorTPV(3021,
                       QStringLiteral("El tipo de impuesto %1 del artículo %2 no existe.").arg(tipo_impuesto).arg(referencia));
    return *i;
}

std::optional<ImpuestoArticulo> impuesto_articulo(QSqlDatabase db, const QString& referencia, const QString& regimen)
{
    const std::optional<ArticuloLinea> a = lee_articulo_linea(db, referencia);
    if (!a)
        return std::nullopt;
    return impuesto_articulo(db, a->tipo_impuesto, a->referencia, regimen);
}

CodigoResuelto resuelve_codigo(QSqlDatabase db, const QString& codigo, const FormatoBalanza& balanza,
                               bool referencia_proveedor)
{
    CodigoResuelto r;
    r.articulo = codigo;
    if (codigo.isEmpty())
        return r;
    // The label is tried before the plain lookups, and the callback lets the parser ask whether a
    // candidate is marked as a scale article. Once it is read as a label the function returns from
    // this branch, without trying barcodes or supplier references.
    if (const auto e = etiqueta_balanza(codigo, balanza, [&](const QString& c) { return es_articulo_bascula(db, c); })) {
        r.articulo = e->articulo;
        r.precio_balanza = e->precio;
        if (const auto ref = referencia_de(db, e->articulo)) {
            // The stored spelling replaces the one on the label, since the key compares without
            // case and the line should carry the article's own reference.
            r.articulo = *ref;
            r.existe = true;
        } else {
            r.precio_balanza.reset();  // an identifier that is no article: the label's price is lost
        }
        return r;
    }
    QString articulo = articulo_de_codigo(db, codigo);
    if (articulo.isEmpty() && referencia_proveedor)
        articulo = articulo_de_referencia_proveedor(db, codigo);
    if (!articulo.isEmpty()) {
        r.articulo = articulo;
        r.existe = true;
    }
    return r;
}

std::optional<ArticuloLinea> lee_articulo_linea(QSqlDatabase db, const QString& referencia,
                                                const PoliticaArticulo& politica)
{
    // The fields line entry reads, each only when the file has it (an older file lacks some).
    static const QStringList Campos = [] {
        QStringList c{Referencia,
                      QStringLiteral("Descripcion"),
                      QStringLiteral("Descripcion Corta"),
                      QStringLiteral("Tipo Impuesto"),
                      QStringLiteral("Oferta"),
                      CampoGrupoDescuento,
                      QStringLiteral("Minimo Vender"),
                      QStringLiteral("Minimo Comprar"),
                      QStringLiteral("No Avisar Stock"),
                      QStringLiteral("Preguntar Precio"),
                      QStringLiteral("Modificar Descripcion"),
                      QStringLiteral("Articulo Bascula"),
                      QStringLiteral("Stock"),
                      QStringLiteral("Stock Minimo")};
        for (int n = 1; n <= 9; ++n)
            c << QStringLiteral("PVP %1").arg(n);
        return c;
    }();
    // The statement is made once per connection and cost field, and again when the file's
    // columns change (a structure upgrade).
    struct Lectura {
        QStringList columnas;
        QString sql;
        std::vector<const Campo*> campos;  // null for a field the file lacks
    };
    thread_local QHash<QString, Lectura> lecturas;
    const QStringList cols = columnas(db, Articulos);
    // The cost field is part of the key because it changes the selected columns: sales and
    // purchase policies on one connection need separate statements. The map is per thread, so it
    // needs no lock.
    Lectura& l = lecturas[db.connectionName() + QLatin1Char('\n') + politica.campo_coste];
    if (l.sql.isEmpty() || l.columnas != cols) {
        const Tabla* t = catalogo().tabla(Articulos);
        l = {cols, {}, {}};
        QStringList nombres;
        for (const QString& n : Campos + QStringList{politica.campo_coste}) {
            const Campo* c = t ? t->campo(n) : nullptr;
            // A field must be both in the catalogue, which gives its type, and in the actual file.
            // Selecting a column the file lacks would make the whole statement fail.
            const bool hay = c && cols.contains(n, Qt::CaseInsensitive);
            if (hay)
                nombres << nombre_sql(c->nombre);
            // A missing field still takes its place as null, which keeps this list parallel to the
            // list of names.
            l.campos.push_back(hay ? c : nullptr);
        }
        l.sql = sql_articulo(nombres.join(QStringLiteral(", ")));
    }
    const std::vector<const Campo*>& campos = l.campos;
    Sentencia s(db, l.sql);
    s.enlaza({referencia});
    if (!s.siguiente())
        return std::nullopt;
    std::vector<QVariant> v(campos.size());
    // Two counters run here: i walks the wanted fields and col the selected columns, and col moves
    // only for fields that were selected. If the file lacks the third field, the fourth is read
    // from column 2 and v[2] stays an invalid QVariant, which converts to empty text, 0 or false.
    for (size_t i = 0, col = 0; i < campos.size(); ++i)
        if (campos[i])
            v[i] = de_valor_sql(s.valor(int(col++)), campos[i]->tipo);
    size_t i = 0;
    // Values are taken by position, so the assignments below must follow the order of Campos
    // exactly, with the nine prices next and the cost field last. A field added to one list and
    // not to the other shifts everything after it.
    const auto siguiente = [&]() -> const QVariant& { return v[i++]; };
    ArticuloLinea a;
    a.referencia = siguiente().toString();
    a.descripcion = siguiente().toString();
    a.descripcion_corta = siguiente().toString();
    a.tipo_impuesto = siguiente().toInt();
    a.oferta = siguiente().toInt();
    a.tabla_descuento = siguiente().toInt();
    a.minimo_vender = siguiente().toDouble();
    a.minimo_comprar = siguiente().toDouble();
    // The stored flag is negative, so a file without the column reads false and the article does
    // warn.
    a.avisar_stock = !siguiente().toBool();
    a.preguntar_precio = siguiente().toBool();
    a.modificar_descripcion = siguiente().toBool();
    a.bascula = siguiente().toBool();
    a.stock = siguiente().toDouble();
    a.stock_minimo = siguiente().toDouble();
    for (int n = 0; n < 9; ++n)
        a.pvp[size_t(n)] = siguiente().toDouble();
    a.coste = siguiente().toDouble();
    return a;
}

LineaCargada carga_linea(QSqlDatabase db, const ArticuloLinea& a, const ParteLinea& parte,
                         const PoliticaArticulo& politica, std::optional<double> cantidad, const QDate& fecha,
                         std::optional<double> precio_balanza)
{
    // The steps depend on each other: the quantity comes first because the stock warning and the
    // offer use it, and the tax before the price because the offer rule takes the rate.
    LineaCargada l;
    // A quantity typed beforehand stays as typed in a sale; a purchase still takes its minimum.
    if (!cantidad)
        l.cantidad = a.paso(politica);
    else
        l.cantidad = politica.minimo_comprar ? cantidad_minima(a, *cantidad, politica) : *cantidad;
    l.aviso_stock = avisa_stock(a, l.cantidad, politica);
    const ImpuestoArticulo imp = impuesto_de(db, a, parte, politica);
    l.iva = imp.iva;
    l.recargo = imp.recargo;
    if (politica.precio_de_coste) {
        // The cost is whatever field the article was read with. This branch looks up no offer and
        // does not use a label price.
        l.precio = redondea(a.coste, decimales_principal());
    } else {
        const PrecioOferta p = precio_regla(lee_oferta(db, a.oferta), a, parte, politica, l.cantidad, fecha, l.iva);
        l.oferta_en_vigor = p.en_vigor;
        l.mensaje = p.mensaje;
        l.precio = precio_balanza ? redondea(*precio_balanza, decimales_principal()) : p.precio;
    }
    l.descuento = celda_descuento(db, parte.grupo_descuento, a.tabla_descuento);
    return l;
}

std::optional<double> reprecia_linea(QSqlDatabase db, const ArticuloLinea& a, const ParteLinea& parte,
                                     const PoliticaArticulo& politica, double cantidad, const QDate& fecha)
{
    // A price the operator types, or a scale label's, stays as the line has it.
    if ((politica.banderas_articulo && a.preguntar_precio) || (politica.etiquetas_balanza && a.bascula) ||
        politica.precio_de_coste)
        return std::nullopt;
    // The offer is read again on each call and its dates are checked before the tax, so a line
    // with no offer in force costs no tax lookup and keeps a price typed by hand.
    const std::optional<Oferta> oferta = lee_oferta(db, a.oferta);
    if (!oferta || !oferta_en_vigor(*oferta, fecha))
        return std::nullopt;
    return precio_regla(oferta, a, parte, politica, cantidad, fecha, impuesto_de(db, a, parte, politica).iva).precio;
}

bool avisa_stock(const ArticuloLinea& a, double cantidad)
{
    if (!a.avisar_stock)
        return false;
    // Compared as the decimal values they stand for, so that 2,3 left of a minimum of 2,3 is no
    // warning whatever the binary arithmetic leaves.
    constexpr int Cifras = 9;
    // With a stock of 10 and a minimum of 8, selling 2 leaves 8 and gives no warning, while
    // selling 3 leaves 7 and does.
    return redondea(a.stock - cantidad_mostrada(cantidad), Cifras) < redondea(a.stock_minimo, Cifras);
}

bool avisa_stock(const ArticuloLinea& a, double cantidad, const PoliticaArticulo& politica)
{
    return politica.aviso_stock && avisa_stock(a, cantidad);
}

double cantidad_minima(const ArticuloLinea& a, double cantidad)
{
    // With a minimum of 6, quantities 0 and 2 become 6 while -2 stays a refund. A minimum of 0
    // means none.
    return a.minimo_vender != 0 && cantidad >= 0 && cantidad < a.minimo_vender ? a.minimo_vender : cantidad;
}

double cantidad_minima(const ArticuloLinea& a, double cantidad, const PoliticaArticulo& politica)
{
    if (!politica.minimo_comprar)
        return cantidad_minima(a, cantidad);
    // There is no test for a negative quantity here, unlike in the sale rule, so -3 is raised to
    // the minimum as well.
    return a.minimo_comprar != 0 && cantidad < a.minimo_comprar ? a.minimo_comprar : cantidad;
}

namespace {

// A stored NULL size or colour counts as the empty one.
const QString SqlHayTallas =
    QStringLiteral("SELECT 1 FROM \"Articulos por Tallas\" WHERE \"Articulo\" = ? LIMIT 1");
// The numbered places let one bound value serve twice: ?2 is compared with the column and also
// tested for being empty, so a NULL size matches only when an empty size is asked for. Values must
// be bound in the order article, size, colour.
const QString SqlHayTalla = QStringLiteral(
    "SELECT 1 FROM \"Articulos por Tallas\" WHERE \"Articulo\" = ?1 "
    "AND (\"Talla\" = ?2 OR (\"Talla\" IS NULL AND ?2 = '')) LIMIT 1");
const QString SqlHayTallaColor = QStringLiteral(
    "SELECT 1 FROM \"Articulos por Tallas\" WHERE \"Articulo\" = ?1 "
    "AND (\"Talla\" = ?2 OR (\"Talla\" IS NULL AND ?2 = '')) "
    "AND (\"Color\" = ?3 OR (\"Color\" IS NULL AND ?3 = '')) LIMIT 1");

bool hay_fila(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    Sentencia s(db, sql);
    s.enlaza(valores);
    return s.siguiente();
}

QString sin_tallas(const QString& articulo)
{
    return QStringLiteral("El artículo %1 no tiene tallas ni colores.").arg(articulo);
}

}  // namespace

bool es_numero_tecleado(const QString& texto)
{
    const QString t = texto.trimmed();
    // An empty cell and a lone minus sign are accepted before es_numerico is asked, so leaving a
    // cell half typed is not taken for scanning a code.
    return t.isEmpty() || t == QLatin1String("-") || es_numerico(t);
}

bool es_codigo_en_numero(const QString& texto)
{
    if (!es_numero_tecleado(texto))
        return true;
    // The whole digits as typed, leading zeros too (a barcode may start with them).
    const QChar decimal = formato_numerico().decimal;
    int cifras = 0;
    // Counting stops at the decimal sign, and signs or separators are passed over. So "1234567,89"
    // has seven whole digits and is a number, while "00000012" has eight and is a code although
    // its value is small.
    for (QChar c : texto) {
        if (c == decimal)
            break;
        if (c.isDigit())
            ++cifras;
    }
    return cifras > CifrasEnterasNumero;
}

bool pausa_entre_teclas(quint64 antes, quint64 despues)
{
    // The cast keeps the difference modulo 2^32: from 4294967290 to 10 it is 16 ms, still a burst.
    // A clock that went back 5 ms gives a huge difference, which counts as a pause.
    return quint32(despues - antes) > PausaEscaner;
}

bool al_ritmo_de_escaner(const std::vector<quint64>& instantes)
{
    if (instantes.size() < 2)
        return false;
    // One long gap is enough to refuse the burst: stamps 0, 5, 10 pass, while 0, 5, 200 do not. A
    // gap of exactly PausaEscaner still passes.
    for (size_t i = 1; i < instantes.size(); ++i)
        if (pausa_entre_teclas(instantes[i - 1], instantes[i]))
            return false;
    return true;
}

bool tiene_tallas(QSqlDatabase db, const QString& articulo)
{
    return hay_fila(db, SqlHayTallas, {articulo});
}

QString motivo_talla(QSqlDatabase db, const QString& articulo, const QString& talla)
{
    // The row is looked for first, so a valid size costs one query; the second runs only to choose
    // between the two messages.
    if (talla.isEmpty() || hay_fila(db, SqlHayTalla, {articulo, talla}))
        return {};
    if (!tiene_tallas(db, articulo))
        return sin_tallas(articulo);
    return QStringLiteral("El artículo %1 no tiene la talla %2.").arg(articulo, talla);
}

QString motivo_talla_color(QSqlDatabase db, const QString& articulo, const QString& talla, const QString& color)
{
    // One query settles the valid case. The tests after it only look for the most precise reason,
    // from the broadest to the narrowest, and each relies on those before it having been ruled
    // out. For an article kept only as 38 in Rojo, size 40 is reported as a missing size, while 38
    // in Azul reaches the last message, where the size exists and only the pair is missing.
    if ((talla.isEmpty() && color.isEmpty()) || hay_fila(db, SqlHayTallaColor, {articulo, talla, color}))
        return {};
    if (!tiene_tallas(db, articulo))
        return sin_tallas(articulo);
    // Must come before the lookup of the size alone, whose message would otherwise name an empty
    // size.
    if (talla.isEmpty())
        return QStringLiteral("El artículo %1 no tiene el color %2 sin talla.").arg(articulo, color);
    if (!hay_fila(db, SqlHayTalla, {articulo, talla}))
        return QStringLiteral("El artículo %1 no tiene la talla %2.").arg(articulo, talla);
    if (color.isEmpty())
        return QStringLiteral("El artículo %1 no tiene la talla %2 sin color.").arg(articulo, talla);
    return QStringLiteral("El artículo %1 no tiene la talla %2 en el color %3.").arg(articulo, talla, color);
}

}  // namespace tpv

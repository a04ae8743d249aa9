/*
 * Sets up the invoice's line grid, moves stored rows in and out of it, and turns the grid's cell
 * events into article loading, checks and requests for totals. The column policy gives each column
 * a field name, and the row functions copy values by that name. When a cell is left, the connected
 * handler calls the rules interface, which the line-entry class implements by forwarding to its
 * article loader. Requests for totals, from the handler or from the loader, come out as one
 * signal. The amounts computed from it come back into the grid as text.
 */
#include "documents/lineas_factura.h"

#include "documents/rejilla_lineas.h"

#include "base/ajustes.h"
#include "base/variables.h"

namespace tpv {

namespace {

// Two fifteenths of a pixel: the column stays in the grid, and in its keyboard moves, unseen.
constexpr int Oculta = 2;

const QString PistaFin = QStringLiteral("  F12 Terminar Introducción de Artículos ");

QString nombre_impuesto(const ClaveAjuste& clave, const char* si_vacio)
{
    const QString t = lee_ajuste(clave);
    return t.isEmpty() ? QString::fromLatin1(si_vacio) : t;
}

}  // namespace

PoliticaLineas politica_lineas_factura()
{
    using C = ColumnaLinea;
    using F = C::Forma;
    namespace col = columna_factura;
    const bool tallas = vp().PreguntarTalla;
    const auto siempre = C::siempre();
    const Qt::Alignment izq = Qt::AlignLeft;
    const Qt::Alignment der = Qt::AlignRight;

    PoliticaLineas p;
    p.columna_codigo = col::Articulo;
    p.columna_descripcion = col::Descripcion;
    p.columna_cantidad = col::Cantidad;
    p.lineas_sin_codigo = true;
    auto& cs = p.columnas;
    cs.resize(col::Total);

    C& art = cs[col::Articulo];
    art = {QStringLiteral("Artículo"), 1200, izq, QStringLiteral("Articulo"), siempre, 13};
    art.pista = QStringLiteral("  F4 Buscar Artículo ");
    art.f4 = true;
    art.cifras = 13;

    C& des = cs[col::Descripcion];
    des = {QStringLiteral("Descripción"), 2500, izq, QStringLiteral("Descripcion"), siempre, 40};
    // The jump passes over the hidden cost, and over size and colour as well when the company does
    // not use them.
    des.siguiente = tallas ? col::Talla : col::Cantidad;
    des.f12 = true;

    C& coste = cs[col::Coste];
    // The list stops before the editable rule, so the cost keeps ColumnaLinea's default for it, as
    // the amount column does below.
    coste = {QStringLiteral(" "), Oculta, der, QStringLiteral("Coste")};
    coste.forma = F::Importe;
    coste.intro = C::Intro::Derecha;

    C& talla = cs[col::Talla];
    talla = {tallas ? QStringLiteral("Talla") : QStringLiteral(" "), tallas ? 600 : Oculta, izq,
             QStringLiteral("Talla"), siempre, 15};
    talla.pista = QStringLiteral("  F4 Buscar Talla y Color ");
    talla.f4 = talla.f12 = true;
    C& color = cs[col::Color];
    // Colour starts as a copy of size, so size must be complete by here: a setting added to it
    // further down would not reach colour.
    color = talla;
    color.titulo = tallas ? QStringLiteral("Color") : QStringLiteral(" ");
    color.campo = QStringLiteral("Color");

    C& cant = cs[col::Cantidad];
    cant = {QStringLiteral("Cantidad"), tallas ? 800 : 950, der, QStringLiteral("Cantidad"), siempre, 14, true,
            F::Cantidad};
    cant.f12 = true;
    cant.toma_codigo = true;

    C& precio = cs[col::Precio];
    precio = {QStringLiteral("Precio"), tallas ? 800 : 950, der, QStringLiteral("Precio"), siempre, 14, true, F::Importe};
    precio.pista = QStringLiteral("  F4 Buscar Tarifa ");
    precio.f4 = true;
    precio.toma_codigo = true;

    C& dto = cs[col::Dto];
    dto = {QStringLiteral("Dto."), tallas ? 400 : 500, der, QStringLiteral("Descuento"), siempre, 14, true,
           F::Descuento};
    dto.pista = QStringLiteral("  F4 Buscar Descuentos ");
    dto.f4 = true;
    dto.toma_codigo = true;

    // Computed by the totals, never stored.
    C& imp = cs[col::Importe];
    // No field name is given, and that is what makes pon_filas_factura pass over this column; its
    // text comes from muestra_importes_factura.
    imp = {QStringLiteral("Importe"), tallas ? 900 : 1100, der};
    imp.forma = F::Importe;
    imp.intro = C::Intro::Derecha;
    imp.f12 = true;

    C& iva = cs[col::Iva];
    iva = {nombre_impuesto(ajuste::TextoImpuesto1, "IVA"), 400, der, QStringLiteral("IVA"), siempre, 14, true, F::Numero};
    iva.f12 = true;
    iva.toma_codigo = true;

    // The recargo is changed on purpose only: a double click opens it, Enter goes on to the
    // add-line button.
    C& re = cs[col::Re];
    re = {nombre_impuesto(ajuste::TextoImpuesto2, "RE"), 400, der, QStringLiteral("RE"), siempre, 14, true, F::Numero};
    re.por_teclado = false;
    re.intro = C::Intro::Salida;
    re.toma_codigo = true;
    re.f12 = true;

    // Runs last so that a column with its own hint keeps it. Description, cost, quantity, amount
    // and the two rates set none and take the F12 text.
    for (C& c : cs)
        if (c.pista.isEmpty())
            c.pista = PistaFin;
    return p;
}

ColumnasCargador columnas_cargador_factura()
{
    namespace col = columna_factura;
    ColumnasCargador c;
    c.codigo = col::Articulo;
    c.descripcion = col::Descripcion;
    c.coste = col::Coste;
    c.talla = col::Talla;
    c.color = col::Color;
    c.cantidad = col::Cantidad;
    c.precio = col::Precio;
    c.descuento = col::Dto;
    c.importe = col::Importe;
    c.iva = col::Iva;
    c.recargo = col::Re;
    return c;
}

namespace {

// Whether a row of that kind shows the field at all: a delivery note's heading shows only its
// description, its prompt-payment discount row its description, quantity and price; their other
// cells stay empty rather than showing a 0 that no line holds.
bool muestra_campo(TipoFilaFactura tipo, const QString& campo)
{
    switch (tipo) {
    case TipoFilaFactura::CabeceraAlbaran:
        return campo == QLatin1String("Descripcion");
    case TipoFilaFactura::DtoPPAlbaran:
        return campo == QLatin1String("Descripcion") || campo == QLatin1String("Cantidad") ||
               campo == QLatin1String("Precio");
    default:
        return true;
    }
}

}  // namespace

void pon_filas_factura(ModeloLineas& m, const std::vector<FilaFactura>& filas, int moneda)
{
    m.vacia_todo();
    m.pon_moneda(moneda);
    // The emptied grid already has one line, so insertion starts at 1: three rows insert at 1 and
    // 2, while one row or none inserts nothing. All the lines exist before any value is written.
    for (int f = 1; f < int(filas.size()); ++f)
        m.inserta_linea(f);
    for (int f = 0; f < int(filas.size()); ++f) {
        const FilaFactura& fila = filas[size_t(f)];
        // Cells are matched by field name and not by position, so a policy with an extra named
        // column goes through the same loop. A field the row's kind does not show is left as the
        // emptying left it.
        for (int c = 0; c < m.columnCount(); ++c)
            if (const QString& nombre = m.columna(c).campo; !nombre.isEmpty() && muestra_campo(fila.tipo, nombre))
                m.pon_valor(f, c, campo(fila.linea, nombre));
        // The kind is kept in the model as an int and the delivery note as the row's datum;
        // filas_factura reads both back, so the two functions must change together.
        m.pon_tipo_fila(f, int(fila.tipo), fila.negrita(), fila.albaran);
    }
}

std::vector<FilaFactura> filas_factura(const ModeloLineas& m)
{
    std::vector<FilaFactura> r;
    r.reserve(size_t(m.rowCount()));
    for (int f = 0; f < m.rowCount(); ++f) {
        FilaFactura fila;
        fila.tipo = TipoFilaFactura(m.tipo_fila(f));
        fila.albaran = m.dato_fila(f).toInt();
        fila.linea = linea_de_fila(m, f);
        r.push_back(std::move(fila));
    }
    return r;
}

void muestra_importes_factura(ModeloLineas& m, const std::vector<QString>& importes)
{
    // Stops at the shorter of the two: with three rows and two amounts, rows 0 and 1 are written
    // and row 2 keeps its text.
    for (int f = 0; f < m.rowCount() && f < int(importes.size()); ++f)
        m.pon_texto(f, columna_factura::Importe, importes[size_t(f)]);
}

void conecta_reglas_factura(RejillaLineas* rejilla, ReglasLineas* reglas)
{
    using Motivo = RejillaLineas::Motivo;
    namespace col = columna_factura;
    // Shared by the code column and by codes typed into a number. Totals are asked for only when
    // the load succeeds; an empty code does nothing. The rules are captured as a bare pointer,
    // which is why they must outlive the grid.
    const auto confirma = [reglas](int fila, const QString& codigo) {
        if (!codigo.isEmpty() && reglas->carga_articulo(fila, codigo))
            reglas->calcula_totales();
    };
    QObject::connect(rejilla, &RejillaLineas::celda_dejada, rejilla,
                     [rejilla, reglas, confirma](int fila, int columna, const QString& texto, Motivo motivo) {
        // Escape is dropped before any rule runs, so an abandoned edit is neither checked nor
        // refused.
        if (motivo == Motivo::Escape)
            return;
        switch (columna) {
        case col::Articulo: {
            // The translation runs however the cell is left, Escape apart, and the cell is
            // rewritten only when the code really changed. Loading is stricter and needs Enter.
            const QString codigo = codigo_tecleado(reglas, texto);
            if (codigo != texto)
                rejilla->modelo()->pon_texto(fila, columna, codigo);
            // Only a code confirmed with Enter is loaded; an empty one moves on to the description.
            if (motivo == Motivo::Intro)
                confirma(fila, codigo);
            return;
        }
        case col::Talla:
        case col::Color:
            if (!reglas->comprueba_talla_color(fila, columna, texto))
                rejilla->rechaza_celda();
            return;
        case col::Cantidad:
            // The range check comes first, so a refused quantity reaches neither the stock check
            // nor the totals.
            if (!reglas->linea_en_rango(fila)) {
                rejilla->rechaza_celda();
                return;
            }
            // Stock goes before totals because this step may raise the quantity to the minimum or
            // apply an offer, and the totals have to read the line as it ends up.
            reglas->busca_stock(fila, texto);
            reglas->calcula_totales();
            return;
        case col::Precio:
        case col::Dto:
        case col::Iva:
        case col::Re:
            if (!reglas->linea_en_rango(fila)) {
                rejilla->rechaza_celda();
                return;
            }
            reglas->calcula_totales();
            return;
        default:
            return;
        }
    });
    conecta_codigos_en_numero(rejilla, reglas, confirma);
    QObject::connect(rejilla, &RejillaLineas::lineas_cambiadas, rejilla, [reglas] { reglas->calcula_totales(); });
}

EntradaFactura::EntradaFactura(RejillaLineas* rejilla, QObject* padre)
    : EntradaFactura(rejilla, politica_articulo_factura(), padre)
{
}

// The loader takes the invoice's column indices whatever the policy, so a derived entry must use a
// grid with those same eleven columns in the same places. The loader is created before the rules
// are connected because the grid's events are forwarded to it.
EntradaFactura::EntradaFactura(RejillaLineas* rejilla, PoliticaArticulo politica, QObject* padre) : QObject(padre)
{
    cargador_ = new CargadorLineas(rejilla, columnas_cargador_factura(), std::move(politica), nullptr, this);
    // The loader's request is passed on as this object's own signal, the same one calcula_totales
    // emits, so the window has a single place to listen.
    connect(cargador_, &CargadorLineas::totales_pedidos, this, &EntradaFactura::totales_pedidos);
    conecta_reglas_factura(rejilla, this);
}

bool EntradaFactura::carga_articulo(int fila, const QString& codigo)
{
    return cargador_->carga_articulo(fila, codigo);
}

bool EntradaFactura::es_articulo(const QString& codigo)
{
    return cargador_->es_articulo(codigo);
}

void EntradaFactura::busca_stock(int fila, const QString& cantidad)
{
    cargador_->busca_stock(fila, cantidad);
}

bool EntradaFactura::comprueba_talla_color(int fila, int columna, const QString& texto)
{
    return cargador_->comprueba_talla_color(fila, columna, texto);
}

bool EntradaFactura::linea_en_rango(int fila)
{
    return cargador_->comprueba_rango(fila);
}

bool EntradaFactura::articulo_acumulado() const
{
    return cargador_->acumulado();
}

}  // namespace tpv

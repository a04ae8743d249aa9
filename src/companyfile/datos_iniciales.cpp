/*
 * Holds the rows a company file starts with (tax rates, payment forms, counter customers, a till,
 * a shop assistant and the print formats), writes those that are absent and tells whether the
 * tables still hold just these. Each print layout is built as a list of elements; formatos() joins
 * the layouts with their page data, and two functions turn them into table rows. datos_iniciales()
 * gathers the rows of every table in one list, built once, which both the writing and the check go
 * through, so the two cannot drift apart. Rows are found by the key the catalogue declares for
 * their table, never by position.
 */
#include "companyfile/datos_iniciales.h"

#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "platform/errores.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/documentos/tipos_documento.h"

#include <QHash>
#include <QStringList>

namespace tpv {

namespace {

// ---------------------------------------------------------------- masters

// The IVA rates in force with the recargo de equivalencia of each; "Exento" for what pays none.
const QList<QVariantMap> TiposImpuestos = {
    {{"Codigo", 1}, {"Nombre", "IVA General"}, {"IVA", 21.0}, {"Recargo", 5.2}},
    {{"Codigo", 2}, {"Nombre", "IVA Reducido"}, {"IVA", 10.0}, {"Recargo", 1.4}},
    {{"Codigo", 3}, {"Nombre", "IVA Superreducido"}, {"IVA", 4.0}, {"Recargo", 0.5}},
    {{"Codigo", 4}, {"Nombre", "Exento"}, {"IVA", 0.0}, {"Recargo", 0.0}},
};

// One payment, `dias` days after the document: at once (0), or a bank direct debit whose
// receipt waits to be sent to the bank.
QVariantMap forma_pago(int codigo, const char* nombre, int dias = 0)
{
    // The single payment carries the whole amount, so its percentage is 100: "Domiciliación 30
    // Días" gives one payment of 100 % at 30 days, "Efectivo" one of 100 % at 0 days.
    return {{"Codigo", codigo}, {"Nombre", nombre}, {"Numero Pagos", 1}, {"Dias Pago 1", dias}, {"Porcentaje Pago 1", 100.0}};
}

// The customers of the counter: cash and card sales to nobody in particular. They pay IVA at
// the first tariff, one copy of each receipt.
QVariantMap cliente_mostrador(int codigo, const char* nombre, int forma)
{
    // `forma` is the "Codigo" of a row of "Formas de Pago", so it must be one of the codes
    // datos_iniciales() gives that table.
    return {{"Codigo", codigo},   {"Razon Social", nombre}, {"Tarifa", 1},   {"Tabla Descuento", 0},
            {"Impuestos", "I"},   {"Copias", 1},            {"Forma de Pago", forma}, {"Portes", "D"}};
}

// Customer 1 pays with form 1 (Efectivo) and customer 2 with form 2 (Tarjeta). empresa_inicial()
// names both customers by these codes, so a change of code here must be made there too.
const QList<QVariantMap> Clientes = {
    cliente_mostrador(1, "CLIENTES VARIOS", 1),
    cliente_mostrador(2, "CLIENTES TARJETA", 2),
};

// ---------------------------------------------------------------- print formats

const QString Fijo = QStringLiteral("Texto Fijo");
// Fijo and Raya are stored in "Campo", the same column that holds the names of data items, so no
// data item may bear either name.
const QString Raya = QStringLiteral("Línea");

// One element of a format: band ('C' header, 'D' detail, 'P' footer), what it prints (a data
// item, Fijo with its text, or Raya to its end point), where, right-aligned or not, its size
// and weight.
struct Elemento {
    // Turned into a Banda by filas_elementos(), where any letter other than 'C' and 'D' counts as
    // the footer.
    char banda;
    // The builders below fill this struct by position, so a field added or moved here must be
    // added or moved in fijo(), dato() and raya() as well.
    QString campo;
    // Filled for Fijo only; dato() and raya() leave it empty.
    QString texto;
    // The unit depends on the format: character columns and lines counted from 1 on a receipt,
    // centimetres on an A4 page. In the detail band `v` is 0 throughout, as the position of the
    // line itself is not known here.
    double h = 0;
    double v = 0;
    // When true, `h` is where the text ends instead of where it starts: on a receipt of 40
    // columns, an amount at 40 grows to the left from the last column.
    bool derecha = false;
    int tamano = 10;
    bool negrita = false;
    // The end point of a Raya, in the same unit as `h` and `v`; it stays 0 for the other kinds.
    double fh = 0;
    double fv = 0;
};

Elemento fijo(char banda, const QString& texto, double h, double v, bool derecha = false, int tamano = 10,
              bool negrita = false)
{
    // The end point is left out of the list and so takes its default of 0.
    return {banda, Fijo, texto, h, v, derecha, tamano, negrita};
}

Elemento dato(char banda, const QString& campo, double h, double v, bool derecha = false, int tamano = 10,
              bool negrita = false)
{
    return {banda, campo, QString(), h, v, derecha, tamano, negrita};
}

Elemento raya(char banda, double h, double v, double fh, double fv)
{
    // Alignment, size and weight mean nothing to a line; they are spelled out with their defaults
    // only because the end point comes after them in the struct.
    return {banda, Raya, QString(), h, v, false, 10, false, fh, fv};
}

// One print format: its page data go to one row of TablaFormatos and each of its elements to a row
// of TablaElementos, joined by `codigo`.
struct Formato {
    int codigo;
    QString descripcion;
    QString fichero;
    // Chooses the paper size stored by filas_formatos(): none (0 by 0) for a receipt, A4 for the
    // rest.
    bool ticket;
    double alto_cabecera;
    double alto_pie;
    // For receipts it comes from ColumnasRecibo, so the description stops short of the price
    // column; the A4 formats give it as a plain number.
    int longitud_descripcion;
    // One font for the whole format, repeated in the row of each element. The receipts need a
    // fixed-width one, since their positions count characters.
    QString fuente;
    QList<Elemento> elementos;
};

// Where the columns of a receipt line of `c` columns end (right-aligned) or start.
struct ColumnasRecibo {
    // Members are initialised in the order they are declared, and `descripcion` is computed from
    // `cantidad`, so `cantidad` must stay first. With 40 columns they are 6, 8 and 31, and the
    // description has 31 - 6 - 8 = 17 characters (8 to 24), a blank at 25 and the price in 26 to
    // 31. With 32 columns they are 5, 7 and 24, which leaves 11 characters.
    int cantidad, descripcion, precio;
    explicit ColumnasRecibo(int c)
        : cantidad(c >= 40 ? 6 : 5), descripcion(cantidad + 2), precio(c >= 40 ? c - 9 : c - 8)
    {
    }
    // The characters of the description: up to a blank before a price of six ("999,99").
    int largo_descripcion() const { return precio - 6 - descripcion; }
};

// A receipt of `c` columns, laid out for the receipt printer's character grid: the shop on top,
// the ticket's number, date, time and shop assistant, one line per article (quantity,
// description, price and amount, tax included), the total in large print (twice as wide on the
// printer, so it keeps within half the width), what was handed over and the change, the payment,
// the tax of each rate and a farewell.
QList<Elemento> recibo(int c)
{
    const ColumnasRecibo columnas(c);
    const int cantidad = columnas.cantidad;
    const int descripcion = columnas.descripcion;
    const int precio = columnas.precio;
    // Where the taxable base ends, which leaves the last 12 columns to the tax amount: with 40
    // columns the base ends at 28 and the tax has 29 to 40.
    const int base = c - 12;
    // A rule as wide as the paper: one dash more would not fit in the line.
    const QString guiones(c, QLatin1Char('-'));
    // Header and footer lines count from 1 within their own band. The three tax rates have fixed
    // lines, 8 to 10 of the footer, so a further one would push down the two texts below. The
    // farewell has 21 characters and is centred by hand: with 40 columns it starts at (40 - 21) /
    // 2 + 1 = 10, with 32 at 6; a text of another length needs another number there.
    return {
        dato('C', "Nombre Empresa", 1, 1, false, 10, true),
        dato('C', "Domicilio Empresa", 1, 2),
        dato('C', "Codigo Postal Empresa", 1, 3),
        dato('C', "Poblacion Empresa", 7, 3),
        fijo('C', "N.I.F.:", 1, 4),
        dato('C', "NIF Empresa", 9, 4),
        fijo('C', "Tel.:", 1, 5),
        dato('C', "Telefono 1 Empresa", 7, 5),
        fijo('C', "Ticket:", 1, 7),
        dato('C', "Numero", 9, 7),
        dato('C', "Fecha", c - 10, 7, true),
        dato('C', "Hora", c, 7, true),
        fijo('C', "Le atendió:", 1, 8),
        dato('C', "Nombre Dependiente", 13, 8),
        fijo('C', guiones, 1, 9),
        fijo('C', "Cant", cantidad, 10, true),
        fijo('C', "Descripción", descripcion, 10),
        fijo('C', "Precio", precio, 10, true),
        fijo('C', "Importe", c, 10, true),
        fijo('C', guiones, 1, 11),

        dato('D', "Cantidad", cantidad, 0, true),
        dato('D', "Descripcion", descripcion, 0),
        dato('D', "Precio", precio, 0, true),
        dato('D', "Importe", c, 0, true),

        fijo('P', guiones, 1, 1),
        fijo('P', "TOTAL", 1, 2, false, 12, true),
        dato('P', "Total", c / 2, 2, true, 12, true),
        fijo('P', "Entregado:", 1, 3),
        dato('P', "Entrega", c, 3, true),
        fijo('P', "Cambio:", 1, 4),
        dato('P', "Cambio", c, 4, true),
        fijo('P', "Forma de pago:", 1, 5),
        dato('P', "Forma de Pago", 16, 5),
        fijo('P', "%IVA", 5, 7, true),
        fijo('P', "Base", base, 7, true),
        fijo('P', "Cuota", c, 7, true),
        dato('P', "IVA 1", 5, 8, true),
        dato('P', "Base Imponible 1", base, 8, true),
        dato('P', "Importe IVA 1", c, 8, true),
        dato('P', "IVA 2", 5, 9, true),
        dato('P', "Base Imponible 2", base, 9, true),
        dato('P', "Importe IVA 2", c, 9, true),
        dato('P', "IVA 3", 5, 10, true),
        dato('P', "Base Imponible 3", base, 10, true),
        dato('P', "Importe IVA 3", c, 10, true),
        fijo('P', "IVA incluido", 1, 11),
        fijo('P', "Gracias por su visita", (c - 21) / 2 + 1, 13),
    };
}

// The shop's block, top left of every A4 page, and the title top right.
QList<Elemento> cabecera_a4(const QString& titulo)
{
    // Measured on a page 21 cm wide: the block starts 1 cm from the left edge, and the title is
    // right-aligned at 19.0, where the frames and tables of the A4 formats also end. The lowest
    // text stands at 4.4, so what a caller adds across the page has to start below it.
    return {
        dato('C', "Nombre Empresa", 1.0, 0.8, false, 16, true),
        dato('C', "Razon Social Empresa", 1.0, 1.6, false, 9),
        dato('C', "Domicilio Empresa", 1.0, 2.05, false, 9),
        dato('C', "Codigo Postal Empresa", 1.0, 2.5, false, 9),
        dato('C', "Poblacion Empresa", 2.3, 2.5, false, 9),
        dato('C', "Provincia Empresa", 1.0, 2.95, false, 9),
        fijo('C', "N.I.F.:", 1.0, 3.4, false, 9),
        dato('C', "NIF Empresa", 2.3, 3.4, false, 9),
        fijo('C', "Tel.:", 1.0, 3.85, false, 9),
        dato('C', "Telefono 1 Empresa", 2.3, 3.85, false, 9),
        dato('C', "E-Mail Empresa", 5.5, 3.85, false, 9),
        dato('C', "Registro Mercantil Empresa", 1.0, 4.4, false, 7),
        fijo('C', titulo, 19.0, 0.8, true, 20, true),
    };
}

// A sales document on A4: the shop and the title, the document's number, date, payment and page,
// the customer's block in a frame, the line table (code, description, quantity, price without
// tax, discount, amount), and at the foot the tax of each rate with its recargo and the totals.
QList<Elemento> documento_a4(const QString& titulo)
{
    // The list starts with the shop's block and grows band by band. The lowest line of the header
    // is at 8.7, within the header height of 8.9 that formatos() gives these documents; moving the
    // table heading down means raising that height too.
    QList<Elemento> e = cabecera_a4(titulo);
    e << fijo('C', "Número:", 12.5, 2.0, false, 10, true) << dato('C', "Numero", 15.9, 2.0)
      << fijo('C', "Fecha:", 12.5, 2.5, false, 10, true) << dato('C', "Fecha", 15.9, 2.5)
      << fijo('C', "Forma de pago:", 12.5, 3.0, false, 10, true) << dato('C', "Nombre Forma de Pago", 15.9, 3.0, false, 9)
      << fijo('C', "Página:", 12.5, 3.5, false, 10, true) << dato('C', "Numero Pagina", 15.9, 3.5)
      // The customer, as the document keeps it, in its frame.
      << raya('C', 10.5, 4.6, 19.0, 4.6) << raya('C', 10.5, 7.6, 19.0, 7.6) << raya('C', 10.5, 4.6, 10.5, 7.6)
      << raya('C', 19.0, 4.6, 19.0, 7.6)
      << fijo('C', "Cliente:", 10.8, 4.75, false, 8) << dato('C', "Cliente", 12.1, 4.75, false, 8)
      << dato('C', "Razon Social", 10.8, 5.25, false, 10, true) << dato('C', "Domicilio", 10.8, 5.75)
      << dato('C', "Codigo Postal", 10.8, 6.2) << dato('C', "Poblacion", 12.2, 6.2)
      << dato('C', "Provincia", 10.8, 6.65) << fijo('C', "N.I.F.:", 10.8, 7.1, false, 9)
      << dato('C', "NIF Cliente", 12.1, 7.1, false, 9)
      // The line table's heading.
      << raya('C', 1.0, 8.1, 19.0, 8.1) << raya('C', 1.0, 8.7, 19.0, 8.7)
      << fijo('C', "Código", 1.0, 8.25, false, 9, true) << fijo('C', "Descripción", 3.6, 8.25, false, 9, true)
      << fijo('C', "Cantidad", 12.5, 8.25, true, 9, true) << fijo('C', "Precio", 14.8, 8.25, true, 9, true)
      << fijo('C', "Dto. %", 16.5, 8.25, true, 9, true) << fijo('C', "Importe", 19.0, 8.25, true, 9, true);

    // Each column repeats the position and alignment of its heading above (1.0, 3.6, 12.5, 14.8,
    // 16.5 and 19.0); move both together or the figures no longer stand under their titles.
    e << dato('D', "Articulo", 1.0, 0, false, 9) << dato('D', "Descripcion", 3.6, 0, false, 9)
      << dato('D', "Cantidad", 12.5, 0, true, 9) << dato('D', "Precio", 14.8, 0, true, 9)
      << dato('D', "Descuento", 16.5, 0, true, 9) << dato('D', "Importe", 19.0, 0, true, 9);

    // Positions in the footer start again from the top of the band, so 0.1 is just under the
    // detail area and not at the top of the page.
    e << raya('P', 1.0, 0.1, 19.0, 0.1)
      << fijo('P', "Base Imponible", 4.5, 0.3, true, 8, true) << fijo('P', "% IVA", 6.0, 0.3, true, 8, true)
      << fijo('P', "Cuota IVA", 8.5, 0.3, true, 8, true) << fijo('P', "% R.E.", 10.0, 0.3, true, 8, true)
      << fijo('P', "Cuota R.E.", 12.5, 0.3, true, 8, true);
    // Data items are numbered from 1, one row for each rate: "Base Imponible 1" at 0.75, "Base
    // Imponible 2" at 1.15 and "Base Imponible 3" at 1.55, below the headings at 0.3.
    for (int k = 1; k <= 3; ++k) {
        const double v = 0.35 + 0.4 * k;
        const QString n = QString::number(k);
        e << dato('P', "Base Imponible " + n, 4.5, v, true, 9) << dato('P', "IVA " + n, 6.0, v, true, 9)
          << dato('P', "Importe IVA " + n, 8.5, v, true, 9) << dato('P', "RE " + n, 10.0, v, true, 9)
          << dato('P', "Importe RE " + n, 12.5, v, true, 9);
    }
    // The totals stand beside the table of rates, not under it: that table ends at 12.5 and these
    // labels start at 13.8.
    e << fijo('P', "Base imponible:", 13.8, 0.3, false, 9) << dato('P', "Total Base Imponible", 19.0, 0.3, true, 9)
      << fijo('P', "I.V.A.:", 13.8, 0.7, false, 9) << dato('P', "Total IVA", 19.0, 0.7, true, 9)
      << fijo('P', "R.E.:", 13.8, 1.1, false, 9) << dato('P', "Total RE", 19.0, 1.1, true, 9)
      << raya('P', 13.8, 1.55, 19.0, 1.55)
      << fijo('P', "TOTAL:", 13.8, 1.7, false, 12, true) << dato('P', "Total", 19.0, 1.7, true, 12, true);
    return e;
}

// A customer's receipt (a bill of exchange) on the top of an A4 page: only the header band
// prints for it.
QList<Elemento> recibo_a4()
{
    QList<Elemento> e = cabecera_a4(QStringLiteral("RECIBO"));
    // Four separate lines make the frame, from 1.0 to 19.0 across and from 5.0 to 11.0 down. The
    // texts keep inside it, which is why the amount ends at 18.7 and not at 19.0.
    e << raya('C', 1.0, 5.0, 19.0, 5.0) << raya('C', 1.0, 11.0, 19.0, 11.0) << raya('C', 1.0, 5.0, 1.0, 11.0)
      << raya('C', 19.0, 5.0, 19.0, 11.0)
      << fijo('C', "Nº Recibo:", 1.3, 5.3, false, 10, true) << dato('C', "Numero Recibo", 3.6, 5.3)
      << fijo('C', "Factura:", 7.0, 5.3, false, 10, true) << dato('C', "Factura", 8.8, 5.3)
      << fijo('C', "Importe:", 12.5, 5.3, false, 10, true) << dato('C', "Importe", 18.7, 5.3, true, 12, true)
      << fijo('C', "Fecha de libramiento:", 1.3, 6.0) << dato('C', "Fecha Libramiento", 5.6, 6.0)
      << fijo('C', "Vencimiento:", 12.5, 6.0) << dato('C', "Vencimiento", 15.4, 6.0)
      << fijo('C', "Lugar de libramiento:", 1.3, 6.6) << dato('C', "Lugar Libramiento", 5.6, 6.6)
      << fijo('C', "La cantidad de:", 1.3, 7.3) << dato('C', "Importe en Letra", 5.6, 7.3)
      << fijo('C', "Concepto:", 1.3, 7.9) << dato('C', "Descripcion", 5.6, 7.9)
      << fijo('C', "Librado:", 1.3, 8.7, false, 10, true) << dato('C', "Razon Social Cliente", 3.6, 8.7, false, 10, true)
      << dato('C', "Domicilio Cliente", 3.6, 9.2) << dato('C', "Codigo Postal Cliente", 3.6, 9.7)
      << dato('C', "Poblacion Cliente", 5.0, 9.7) << fijo('C', "N.I.F.:", 3.6, 10.2)
      << dato('C', "NIF Cliente", 5.0, 10.2)
      << fijo('C', "Banco:", 11.0, 8.7, false, 10, true) << dato('C', "Banco", 12.6, 8.7)
      << dato('C', "Domicilio Banco", 12.6, 9.2) << dato('C', "Poblacion Banco", 12.6, 9.7)
      << fijo('C', "Cuenta:", 11.0, 10.2) << dato('C', "Entidad", 12.6, 10.2) << dato('C', "Sucursal", 13.6, 10.2)
      << dato('C', "DC", 14.6, 10.2) << dato('C', "Cuenta", 15.3, 10.2);
    return e;
}

// Built at the first call and kept until the program ends, so the reference stays valid. It uses
// the constants of this unit, Fijo and Raya among them, and so must not be called before they are
// initialised, as from a global of another unit.
const QList<Formato>& formatos()
{
    // Each code ties a format to its elements and must be unique: the literals 4 to 7 have to
    // differ from the named codes above them. Each receipt passes the same width to ColumnasRecibo
    // and to recibo() (40 or 32), so that the length of the description agrees with the columns it
    // is printed in.
    static const QList<Formato> f = {
        {FormatoTicket40, "Ticket 40 columnas", QString::fromLatin1(TipoTickets), true, 0, 0,
         ColumnasRecibo(40).largo_descripcion(), "DejaVu Sans Mono", recibo(40)},
        {FormatoTicket58, "Ticket 58 mm", QString::fromLatin1(TipoTickets), true, 0, 0,
         ColumnasRecibo(32).largo_descripcion(), "DejaVu Sans Mono", recibo(32)},
        {FormatoFacturaA4, "Factura A4", TipoFacturasVenta, false, 8.9, 5.5, 16, "DejaVu Sans", documento_a4("FACTURA")},
        {4, "Albarán A4", TipoAlbaranesVenta, false, 8.9, 5.5, 16, "DejaVu Sans", documento_a4("ALBARÁN")},
        {5, "Presupuesto A4", TipoPresupuestosVenta, false, 8.9, 5.5, 16, "DejaVu Sans", documento_a4("PRESUPUESTO")},
        {6, "Pedido A4", TipoPedidosClientes, false, 8.9, 5.5, 16, "DejaVu Sans", documento_a4("PEDIDO")},
        {7, "Recibo A4", "Recibos de Clientes", false, 0, 0, 16, "DejaVu Sans", recibo_a4()},
    };
    return f;
}

// One row for each format, with the fields all formats share (no image, no default page) set here
// instead of in Formato.
QList<QVariantMap> filas_formatos()
{
    QList<QVariantMap> r;
    for (const Formato& f : formatos())
        r << QVariantMap{{"Codigo", f.codigo},
                         {"Descripcion", f.descripcion},
                         {"Fichero", f.fichero},
                         {"Ancho", f.ticket ? 0.0 : 21.0},
                         {"Alto", f.ticket ? 0.0 : 29.7},
                         {"Alto Cabecera", f.alto_cabecera},
                         {"Alto Pie", f.alto_pie},
                         {"Archivo Imagen", QString()},
                         {"Horizontal Imagen", 0.0},
                         {"Vertical Imagen", 0.0},
                         {"Ticket", f.ticket},
                         {"Detalle", false},
                         {"Longitud Descripcion", f.longitud_descripcion},
                         {"Pagina Predeterminada", false}};
    return r;
}

QList<QVariantMap> filas_elementos()
{
    QList<QVariantMap> r;
    for (const Formato& f : formatos()) {
        QHash<char, int> linea;
        for (const Elemento& e : f.elementos) {
            const Banda banda = e.banda == 'C' ? Banda::Cabecera : e.banda == 'D' ? Banda::Detalle : Banda::Pie;
            r << QVariantMap{{"Codigo", f.codigo},
                             {"Ubicacion", nombre_banda(banda)},
                             {"Linea", ++linea[e.banda]},
                             {"Campo", e.campo},
                             {"Texto", e.texto},
                             {"Horizontal", e.h},
                             {"Vertical", e.v},
                             {"Alineacion", e.derecha ? QStringLiteral("Derecha") : QStringLiteral("Izquierda")},
                             {"Fuente", f.fuente},
                             {"Tamaño", e.tamano},
                             {"Negrita", e.negrita},
                             {"Cursiva", false},
                             {"Subrayado", false},
                             {"FinHorizontal", e.fh},
                             {"FinVertical", e.fv},
                             {"Color", QStringLiteral("Negro")}};
        }
    }
    return r;
}

// ---------------------------------------------------------------- reading and writing

const Tabla& tabla_de(const QString& nombre)
{
    const Tabla* t = catalogo().tabla(nombre);
    // A table without a key is refused like an unknown one: rows are looked up by their key, and
    // campos_clave() uses it without checking that it exists.
    if (!t || !t->clave())
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("El catálogo no declara la tabla \"%1\"").arg(nombre));
    return *t;
}

// The names of the key's fields, without the leading '-' the catalogue may put before one, since
// with it the name would match no field of the table. The table must have a key, as tabla_de()
// makes sure.
QStringList campos_clave(const Tabla& t)
{
    QStringList r;
    for (const QString& c : t.clave()->campos)
        r << (c.startsWith(QLatin1Char('-')) ? c.mid(1) : c);
    return r;
}

// The stored values of `campos` of the row of `t` whose key is that of `fila`; empty when
// there is none.
QVariantMap lee_fila(QSqlDatabase db, const Tabla& t, const QVariantMap& fila, const QStringList& campos)
{
    // An empty result means that no row was found, so `campos` must name at least one field: with
    // none, a row that exists would look absent. Key and fields must be declared in the table,
    // because their descriptions are used without a check.
    QStringList condicion, nombres;
    QVariantList valores;
    for (const QString& k : campos_clave(t)) {
        condicion << nombre_sql(k) + QStringLiteral(" = ?");
        // The value is converted as the field requires before it is compared in SQL, and is bound
        // to its "?" instead of being written into the statement.
        valores << valor_para_campo(*t.campo(k), fila.value(k));
    }
    for (const QString& c : campos)
        nombres << nombre_sql(c);
    QSqlQuery q = ejecuta(db,
                          QStringLiteral("SELECT ") + nombres.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                              nombre_sql(t.nombre) + QStringLiteral(" WHERE ") + condicion.join(QStringLiteral(" AND ")),
                          valores);
    QVariantMap r;
    // One row is enough, as the condition covers the whole key.
    if (q.next())
        for (int i = 0; i < campos.size(); ++i)
            r.insert(campos[i], de_valor_sql(q.value(i), t.campo(campos[i])->tipo));
    return r;
}

// An empty text is stored as no value.
bool mismo_valor(const QVariant& a, const QVariant& b)
{
    // Null and "" are equal to each other but to nothing else: the "Texto" of a data item, written
    // as "" and read back as null, is no difference, whereas a 0 against a null is one.
    auto vacio = [](const QVariant& v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()); };
    return vacio(a) ? vacio(b) : a == b;
}

// Compares only the fields that `fila` names; a change in another column of the stored row goes
// unnoticed. A row that is not there is not equal.
bool fila_igual(QSqlDatabase db, const Tabla& t, const QVariantMap& fila)
{
    const QStringList campos = fila.keys();
    const QVariantMap guardada = lee_fila(db, t, fila, campos);
    if (guardada.isEmpty())
        return false;
    for (const QString& c : campos) {
        const Campo& campo = *t.campo(c);
        // The expected value makes the same trip as the stored one, to the form of the field and
        // back, so that both sides have the same type and a mere conversion does not count as a
        // change.
        if (!mismo_valor(guardada.value(c), de_valor_sql(valor_para_campo(campo, fila.value(c)), campo.tipo)))
            return false;
    }
    return true;
}

}  // namespace

// Tables whose codes others use come first: the payment forms before the customers that name them,
// the formats before their elements. Rows are written in this order. Within a table no two rows
// may share a key, since the second would never be inserted and the count in
// datos_iniciales_al_dia() would not match.
const QList<FilasIniciales>& datos_iniciales()
{
    static const QList<FilasIniciales> d = {
        {QStringLiteral("Tipos de Impuestos"), TiposImpuestos},
        {QStringLiteral("Formas de Pago"),
         {forma_pago(1, "Efectivo"), forma_pago(2, "Tarjeta"), forma_pago(FormaDomiciliacion, "Domiciliación 30 Días", 30)}},
        {QStringLiteral("Clientes"), Clientes},
        {QStringLiteral("Cajas"), {{{"Codigo", 1}, {"Nombre", "Caja 1"}, {"Saldo Inicial", 0.0}}}},
        {QStringLiteral("Dependientes"), {{{"Codigo", 1}, {"Nombre", "Dependiente 1"}}}},
        {TablaFormatos, filas_formatos()},
        {TablaElementos, filas_elementos()},
    };
    return d;
}

// Adds only the rows whose key is not in the table, so a second run adds nothing and a row that
// was edited keeps its changes. For that reason datos_iniciales_al_dia() may still be false after
// a run that went well.
void escribe_datos_iniciales(QSqlDatabase db)
{
    for (const FilasIniciales& f : datos_iniciales()) {
        const Tabla& t = tabla_de(f.tabla);
        // The key fields serve both as the condition and as the fields to read: only the existence
        // of the row matters here, and a table from tabla_de() has a key to read.
        const QStringList clave = campos_clave(t);
        Escritor escritor(db, t);
        for (const QVariantMap& fila : f.filas)
            if (lee_fila(db, t, fila, clave).isEmpty())
                escritor.inserta(fila);
    }
}

// True only when each table holds exactly the starting rows, unchanged in the fields they give.
// One more customer, a deleted payment form or a renamed till makes it false.
bool datos_iniciales_al_dia(QSqlDatabase db)
{
    for (const FilasIniciales& f : datos_iniciales()) {
        const Tabla& t = tabla_de(f.tabla);
        // The count finds rows added to the table, which the comparison below would miss because
        // it looks only for the starting ones. Equal counts and every starting row found, with
        // distinct keys, leave no room for another.
        if (valor_unico(db, QStringLiteral("SELECT count(*) FROM ") + nombre_sql(t.nombre)).toLongLong() != f.filas.size())
            return false;
        for (const QVariantMap& fila : f.filas)
            if (!fila_igual(db, t, fila))
                return false;
    }
    return true;
}

// The company's own settings that point at starting rows: customer 1 for tickets, customer 2 for
// card sales and till 1 for receipts and payments. They are not part of datos_iniciales(), so
// escribe_datos_iniciales() does not store them; the codes must be kept in step with the rows
// there.
const QVariantMap& empresa_inicial()
{
    static const QVariantMap e = {{"Cliente Tickets", 1}, {"Cliente Tarjeta", 2}, {"Caja Recibos", 1}, {"Caja Pagos", 1}};
    return e;
}

}  // namespace tpv

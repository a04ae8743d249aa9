/*
 * Describes each window's statistics table as data and computes its figures. A descriptor lists
 * sources (what to read, filtered how, which figure) and rows, and rows point to sources or to
 * other rows by list position, so an entry inserted or removed after a position is taken breaks
 * the links. The descriptors are built together on first use. CalculoEstadisticas then works from
 * one of them: suma_fichero runs once for each data file and adds to the per-source sums and the
 * per-row extremes, and valor_fila turns that shared state into a value. Balances are not read
 * from the files; they are combined from other rows when asked for.
 */
#include "rules/informes/estadisticas.h"

#include "base/variables.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/textos_salida.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"

#include <map>
#include <set>

namespace tpv {

namespace {

// Builds a descriptor row by row: each source is named once and its rows refer to it.
class Constructor {
public:
    // Only a reference is kept, so the descriptor must outlive the builder; the functions below
    // declare `d` first and the builder after it.
    explicit Constructor(DescripcionEstadisticas& d) : d_(d) {}

    // Sources are never merged: two calls with equal arguments give two sources, and so two reads
    // of each file. To show one source in several rows, keep the returned position and pass it on,
    // as empresa() does with `fv`.
    int fuente(const FuenteEstadistica& f)
    {
        d_.fuentes.append(f);
        return static_cast<int>(d_.fuentes.size()) - 1;
    }
    // `campo` is the document field that must match for the Tercero selection; the other
    // selections used here leave it blank. `medida` picks which figure of the document is added
    // up, so the same table needs a second source for a second figure.
    int documentos(const QString& tipo, SeleccionFuente sel = SeleccionFuente::Todas, const QString& campo = {},
                   MedidaFuente medida = MedidaFuente::TotalDocumento)
    {
        return fuente({OrigenFuente::Cabeceras, tipo, QStringLiteral("Fecha"), false, sel, campo, medida});
    }
    // Receipts and payments count when paid, by due date; income and expenses always, by date.
    int tesoreria(const QString& tabla, SeleccionFuente sel = SeleccionFuente::Todas, const QString& campo = {})
    {
        // Any name other than these two is taken as an instalment table, dated by Vencimiento and
        // filtered to what is paid. A new treasury table that is dated by Fecha has to be added to
        // this test.
        const bool plazos = tabla != QLatin1String("Ingresos") && tabla != QLatin1String("Gastos");
        return fuente({OrigenFuente::Tesoreria, tabla, plazos ? QStringLiteral("Vencimiento") : QStringLiteral("Fecha"),
                       plazos, sel, campo, MedidaFuente::Importe});
    }
    int lineas(const QString& tipo, SeleccionFuente sel)
    {
        return fuente({OrigenFuente::Lineas, tipo, QStringLiteral("Fecha"), false, sel, QString(), MedidaFuente::Lineas});
    }

    // Rows are shown in the order of these calls. The returned position counts all rows, the serie
    // B ones included, and it is what terminos and sigue_extremo expect.
    int fila(const QString& titulo, ClaseFila clase, QList<int> fuentes, bool serieB = false)
    {
        FilaEstadistica f;
        f.titulo = titulo;
        f.clase = clase;
        f.fuentes = std::move(fuentes);
        f.solo_serie_b = serieB;
        d_.filas.append(f);
        return static_cast<int>(d_.filas.size()) - 1;
    }
    // A count row and its amount row over one source; the amount row's place.
    int cuenta_importe(const QString& cuenta, const QString& importe, int fuente, bool serieB = false)
    {
        // Both rows share the source, so one read per file serves the two. The amount row's
        // position is returned because that is the one balances combine; the count row is never a
        // term.
        fila(cuenta, ClaseFila::Cuenta, {fuente}, serieB);
        return fila(importe, ClaseFila::Importe, {fuente}, serieB);
    }
    // A date row and the amount row of its document; the date row's place.
    int extremo(const QString& fecha, const QString& valor, QList<int> fuentes, bool ultimo)
    {
        // `ultimo` chooses the latest document when true and the earliest when false. The value
        // row gets no sources of its own: it reaches its figure through the position of the date
        // row.
        const int f = fila(fecha, ClaseFila::Fecha, std::move(fuentes));
        d_.filas[f].ultimo = ultimo;
        sigue_extremo(valor, ClaseFila::ValorExtremo, f);
        return f;
    }
    // A further row of the document that date row `fecha` shows.
    void sigue_extremo(const QString& titulo, ClaseFila clase, int fecha)
    {
        const int v = fila(titulo, clase, {});
        d_.filas[v].fila_fecha = fecha;
    }
    // A balance row, its terms given later (the rows it combines usually come after it).
    int saldo(const QString& titulo) { return fila(titulo, ClaseFila::Saldo, {}); }
    // Replaces the whole term list, so all the terms of a balance go in a single call. Each term
    // is a row position and a factor, 1 to add and -1 to subtract.
    void terminos(int saldo, const QList<TerminoSaldo>& t) { d_.filas[saldo].terminos = t; }

private:
    DescripcionEstadisticas& d_;
};

// A window's descriptor with its print words ("del ", "cliente "); with serie B on its concept
// column takes 2300 (the serie B captions are longer) unless `ancho_b` says otherwise.
DescripcionEstadisticas nombrada(const QString& ventana, const QString& articulo, const QString& nombre,
                                 int ancho_b = 2300)
{
    // Fields not set here keep the defaults of the struct, among them the column titles and the
    // width used without serie B. empresa() does not use this helper because it sets those itself.
    DescripcionEstadisticas d;
    d.ventana = ventana;
    d.ancho_concepto_b = ancho_b;
    d.articulo = articulo;
    d.nombre = nombre;
    return d;
}

// The company's own totals: its sources carry no selection, so they take in the documents of every
// customer and supplier.
DescripcionEstadisticas empresa()
{
    DescripcionEstadisticas d;
    d.ventana = QStringLiteral("frmEmpresas");
    d.titulo_concepto = QStringLiteral("Concepto");
    d.titulo_valor = QStringLiteral("Importe");
    d.ancho_concepto = d.ancho_concepto_b = 3000;
    d.ancho_valor = 2300;
    d.articulo = QStringLiteral("de la ");
    d.nombre = QStringLiteral("empresa ");
    // Leaves the code out of the window title, which then ends in the name alone.
    d.solo_nombre = true;
    Constructor c(d);
    // The two balances take rows 0 and 1, ahead of the rows they combine.
    const int saldo = c.saldo(QStringLiteral("Saldo Actual"));
    const int tesoreria = c.saldo(QStringLiteral("Saldo Tesoreria"));
    // One source feeds both the last invoice rows and the invoice totals. The date row comes
    // before the totals here, so when suma_fichero reaches it the source has not been summed yet
    // and the latest invoice is looked up on its own.
    const int fv = c.documentos(TipoFacturasVenta);
    c.extremo(QStringLiteral("Fecha Ultima Factura"), QStringLiteral("Importe Ultima Factura"), {fv}, true);
    c.cuenta_importe(QStringLiteral("Nº Total Presupuestos"), QStringLiteral("Importe Total Presupuestos"),
                     c.documentos(TipoPresupuestosVenta));
    const int rFv = c.cuenta_importe(QStringLiteral("Nº Total Facturas Venta"), QStringLiteral("Importe Total Facturas Venta"), fv);
    const int rFc = c.cuenta_importe(QStringLiteral("Nº Total Facturas Compra"), QStringLiteral("Importe Total Facturas Compra"),
                                     c.documentos(TipoFacturasCompra));
    const int rRec = c.cuenta_importe(QStringLiteral("Nº Total Recibos"), QStringLiteral("Importe Total Recibos"),
                                      c.tesoreria(QStringLiteral("Recibos de Clientes")));
    const int rIng = c.cuenta_importe(QStringLiteral("Nº Total Ingresos"), QStringLiteral("Importe Total Ingresos"),
                                      c.tesoreria(QStringLiteral("Ingresos")));
    const int rPp = c.cuenta_importe(QStringLiteral("Nº Total Pagos a Proveedores"), QStringLiteral("Importe Total Pagos a Proveedores"),
                                     c.tesoreria(QStringLiteral("Pagos a Proveedores")));
    const int rPr = c.cuenta_importe(QStringLiteral("Nº Total Pagos a Representantes"),
                                     QStringLiteral("Importe Total Pagos a Representantes"),
                                     c.tesoreria(QStringLiteral("Pagos a Representantes")));
    const int rPd = c.cuenta_importe(QStringLiteral("Nº Total Pagos a Dependientes"), QStringLiteral("Importe Total Pagos a Dependientes"),
                                     c.tesoreria(QStringLiteral("Pagos a Dependientes")));
    const int rGas = c.cuenta_importe(QStringLiteral("Nº Total Gastos"), QStringLiteral("Importe Total Gastos"),
                                      c.tesoreria(QStringLiteral("Gastos")));
    const int rNv = c.cuenta_importe(QStringLiteral("Nº Total Notas Venta"), QStringLiteral("Importe Total Notas Venta"),
                                     c.documentos(TipoNotasVenta), true);
    const int rNc = c.cuenta_importe(QStringLiteral("Nº Total Notas Compra"), QStringLiteral("Importe Total Notas Compra"),
                                     c.documentos(TipoNotasCompra), true);
    const int rCn = c.cuenta_importe(QStringLiteral("Nº Total Cobros Notas Venta"), QStringLiteral("Importe Total Cobros Notas Venta"),
                                     c.tesoreria(QStringLiteral("Cobros de Notas de Venta")), true);
    const int rPn = c.cuenta_importe(QStringLiteral("Nº Total Pagos Notas Compra"), QStringLiteral("Importe Total Pagos Notas Compra"),
                                     c.tesoreria(QStringLiteral("Pagos de Notas de Compra")), true);
    // Sales less purchases, notes included; quotations are shown but do not count. With sales
    // invoices of 1000, sales notes of 200, purchase invoices of 600 and purchase notes of 100 it
    // gives 500; without serie B the notes drop out and it gives 400.
    c.terminos(saldo, {{rFv, 1}, {rNv, 1}, {rFc, -1}, {rNc, -1}});
    // Money in less money out, from treasury rows only, so an unpaid invoice moves the balance
    // above but not this one.
    c.terminos(tesoreria, {{rIng, 1}, {rRec, 1}, {rCn, 1}, {rPp, -1}, {rPr, -1}, {rPd, -1}, {rGas, -1}, {rPn, -1}});
    return d;
}

// The line rows of an article or of a group of articles: the balance, the quantity and amount
// of sales and purchases, and those of the serie B notes; the sales and purchase sources, for the
// date rows the caller adds after them.
struct FuentesLineas {
    // Positions in the descriptor's source list, not the sources themselves; they are good only
    // for the descriptor they were taken from.
    QList<int> ventas;
    QList<int> compras;
};
FuentesLineas filas_lineas(Constructor& c, SeleccionFuente sel, const QString& saldo, const QString& vendido,
                           const QString& comprado)
{
    FuentesLineas f;
    // Sales join three kinds of document and purchases two. The quantity row and the amount row
    // use the same list, so each source is still read once per file.
    f.ventas = {c.lineas(TipoFacturasVenta, sel), c.lineas(TipoAlbaranesVenta, sel),
                c.lineas(QString::fromLatin1(TipoTickets), sel)};
    f.compras = {c.lineas(TipoFacturasCompra, sel), c.lineas(TipoAlbaranesCompra, sel)};
    // The notes are kept apart from the lists returned to the caller, so the date rows built on
    // those lists do not look at notes, even with serie B on.
    const QList<int> notasVenta{c.lineas(TipoNotasVenta, sel)};
    const QList<int> notasCompra{c.lineas(TipoNotasCompra, sel)};
    const int s = c.saldo(saldo);
    c.fila(QStringLiteral("Stock Vendido"), ClaseFila::Cantidad, f.ventas);
    const int rV = c.fila(vendido, ClaseFila::Importe, f.ventas);
    c.fila(QStringLiteral("Stock Comprado"), ClaseFila::Cantidad, f.compras);
    const int rC = c.fila(comprado, ClaseFila::Importe, f.compras);
    c.fila(QStringLiteral("Stock Notas Venta"), ClaseFila::Cantidad, notasVenta, true);
    const int rNv = c.fila(QStringLiteral("Importe Notas Venta"), ClaseFila::Importe, notasVenta, true);
    c.fila(QStringLiteral("Stock Notas Compra"), ClaseFila::Cantidad, notasCompra, true);
    const int rNc = c.fila(QStringLiteral("Importe Notas Compra"), ClaseFila::Importe, notasCompra, true);
    // Sales of 500 and purchases of 320 give 180; with serie B on, sales notes of 40 and purchase
    // notes of 10 make it 210.
    c.terminos(s, {{rV, 1}, {rNv, 1}, {rC, -1}, {rNc, -1}});
    return f;
}

DescripcionEstadisticas articulos()
{
    DescripcionEstadisticas d = nombrada(QStringLiteral("frmArticulos"), QStringLiteral("del "),
                                         QStringLiteral("articulo "));
    Constructor c(d);
    const FuentesLineas f = filas_lineas(c, SeleccionFuente::Articulo, QStringLiteral("Beneficio Actual"),
                                         QStringLiteral("Importe Total Ventas"), QStringLiteral("Importe Total Compras"));
    // The date is the latest over all the sources of the list, and the price row shows the figure
    // of the document that won, whichever kind it is. These rows follow the sums, so the extreme
    // lines asked for while summing are at hand.
    c.extremo(QStringLiteral("Fecha Ultima Venta"), QStringLiteral("Ultimo Precio Venta"), f.ventas, true);
    c.extremo(QStringLiteral("Fecha Ultima Compra"), QStringLiteral("Ultimo Precio Compra"), f.compras, true);
    return d;
}

DescripcionEstadisticas proveedores()
{
    DescripcionEstadisticas d = nombrada(QStringLiteral("frmProveedores"), QStringLiteral("del "),
                                         QStringLiteral("proveedor "));
    Constructor c(d);
    const auto sel = SeleccionFuente::Tercero;
    const QString campo = QStringLiteral("Proveedor");
    // A positive balance is what has been bought from the supplier and is not yet covered by
    // payments: the purchases are added and the payments subtracted.
    const int saldo = c.saldo(QStringLiteral("Saldo Actual"));
    const int fc = c.documentos(TipoFacturasCompra, sel, campo);
    const int rF = c.cuenta_importe(QStringLiteral("Nº Total Facturas"), QStringLiteral("Importe Total Facturas"), fc);
    const int rP = c.cuenta_importe(QStringLiteral("Nº Total Pagos"), QStringLiteral("Importe Total Pagos"),
                                    c.tesoreria(QStringLiteral("Pagos a Proveedores"), sel, campo));
    const int rN = c.cuenta_importe(QStringLiteral("Nº Total Notas"), QStringLiteral("Importe Total Notas"),
                                    c.documentos(TipoNotasCompra, sel, campo), true);
    const int rPn = c.cuenta_importe(QStringLiteral("Nº Total Pagos de Notas"), QStringLiteral("Importe Total Pagos de Notas"),
                                     c.tesoreria(QStringLiteral("Pagos de Notas de Compra"), sel, campo), true);
    // This row and the next date row ask the same source for its latest and its earliest invoice.
    // Both requests are noted before the source is summed, so a single pass can answer the two.
    c.extremo(QStringLiteral("Fecha Ultima Factura"), QStringLiteral("Importe Ultima Factura"), {fc}, true);
    c.extremo(QStringLiteral("Fecha Primera Factura"), QStringLiteral("Importe Primera Factura"), {fc}, false);
    c.terminos(saldo, {{rF, 1}, {rN, 1}, {rP, -1}, {rPn, -1}});
    return d;
}

DescripcionEstadisticas clientes()
{
    DescripcionEstadisticas d = nombrada(QStringLiteral("frmClientes"), QStringLiteral("del "),
                                         QStringLiteral("cliente "));
    Constructor c(d);
    const auto sel = SeleccionFuente::Tercero;
    const QString campo = QStringLiteral("Cliente");
    const QString tickets = QString::fromLatin1(TipoTickets);
    const int saldo = c.saldo(QStringLiteral("Saldo Actual"));
    const int rT = c.cuenta_importe(QStringLiteral("Nº Total Tickets"), QStringLiteral("Importe Total Tickets"),
                                    c.documentos(tickets, sel, campo));
    // Needs its own source although the table is the same, because it adds up what was collected
    // and not the ticket total. The balance adds the one and subtracts the other: a ticket of 50
    // with 30 collected leaves 20 pending.
    const int rCob = c.fila(QStringLiteral("Importe Cobrado en Tickets"), ClaseFila::Importe,
                            {c.documentos(tickets, sel, campo, MedidaFuente::TotalCobrado)});
    const int fv = c.documentos(TipoFacturasVenta, sel, campo);
    const int rF = c.cuenta_importe(QStringLiteral("Nº Total Facturas"), QStringLiteral("Importe Total Facturas"), fv);
    const int rR = c.cuenta_importe(QStringLiteral("Nº Total Recibos"), QStringLiteral("Importe Total Recibos"),
                                    c.tesoreria(QStringLiteral("Recibos de Clientes"), sel, campo));
    const int rN = c.cuenta_importe(QStringLiteral("Nº Total Notas"), QStringLiteral("Importe Total Notas"),
                                    c.documentos(TipoNotasVenta, sel, campo), true);
    const int rCn = c.cuenta_importe(QStringLiteral("Nº Total Cobros de Notas"), QStringLiteral("Importe Total Cobros de Notas"),
                                     c.tesoreria(QStringLiteral("Cobros de Notas de Venta"), sel, campo), true);
    c.extremo(QStringLiteral("Fecha Ultima Factura"), QStringLiteral("Importe Ultima Factura"), {fv}, true);
    c.extremo(QStringLiteral("Fecha Primera Factura"), QStringLiteral("Importe Primera Factura"), {fv}, false);
    // What the customer was charged less what was collected. Invoices of 300, receipts of 200,
    // tickets of 50 and 30 collected on them give 120, before any notes.
    c.terminos(saldo, {{rN, 1}, {rF, 1}, {rT, 1}, {rR, -1}, {rCn, -1}, {rCob, -1}});
    return d;
}

// The lines of the articles of a family or of a tax type.
DescripcionEstadisticas grupo_articulos(const QString& ventana, SeleccionFuente sel, const QString& articulo,
                                        const QString& nombre)
{
    DescripcionEstadisticas d = nombrada(ventana, articulo, nombre);
    Constructor c(d);
    const FuentesLineas f = filas_lineas(c, sel, QStringLiteral("Saldo Actual"), QStringLiteral("Importe Vendido"),
                                         QStringLiteral("Importe Comprado"));
    // Added with fila and not with extremo, so no value row follows the date, and `ultimo` keeps
    // the default of its struct.
    c.fila(QStringLiteral("Fecha Ultima Venta"), ClaseFila::Fecha, f.ventas);
    c.fila(QStringLiteral("Fecha Ultima Compra"), ClaseFila::Fecha, f.compras);
    return d;
}

DescripcionEstadisticas dependientes()
{
    // Has no balance row; the tickets and the payments stand as separate totals. The concept
    // column with serie B on is 2000 instead of the usual 2300.
    DescripcionEstadisticas d = nombrada(QStringLiteral("frmDependientes"), QStringLiteral("del "),
                                         QStringLiteral("dependiente "), 2000);
    Constructor c(d);
    const auto sel = SeleccionFuente::Tercero;
    const QString campo = QStringLiteral("Dependiente");
    c.cuenta_importe(QStringLiteral("Nº Total Tickets"), QStringLiteral("Importe Total Tickets"),
                     c.documentos(QString::fromLatin1(TipoTickets), sel, campo));
    c.cuenta_importe(QStringLiteral("Nº Total Pagos"), QStringLiteral("Importe Total Pagos"),
                     c.tesoreria(QStringLiteral("Pagos a Dependientes"), sel, campo));
    return d;
}

// The movements booked on a till: its tickets by what they collected, and its treasury rows.
DescripcionEstadisticas cajas()
{
    // The till is matched like a customer or a supplier would be, through the Tercero selection on
    // the field Caja.
    DescripcionEstadisticas d = nombrada(QStringLiteral("frmCajas"), QStringLiteral("de la "), QStringLiteral("caja "));
    Constructor c(d);
    const auto sel = SeleccionFuente::Tercero;
    const QString campo = QStringLiteral("Caja");
    const int saldo = c.saldo(QStringLiteral("Saldo Actual"));
    c.cuenta_importe(QStringLiteral("Nº Total Tickets"), QStringLiteral("Importe Total Tickets"),
                     c.documentos(QString::fromLatin1(TipoTickets), sel, campo, MedidaFuente::TotalCobrado));
    QList<TerminoSaldo> t;
    // One entry per treasury table. The order here is the order of the rows on screen, `signo` is
    // 1 for money in and -1 for money out, and the captions are UTF-8 because of the "º", hence
    // fromUtf8 below.
    const struct {
        const char* tabla;
        const char* cuenta;
        const char* importe;
        double signo;
        bool serieB;
    } tipos[] = {
        {"Recibos de Clientes", "Nº Total Recibos", "Importe Total Recibos", 1, false},
        {"Ingresos", "Nº Total Ingresos", "Importe Total Ingresos", 1, false},
        {"Pagos a Proveedores", "Nº Total Pagos a Proveedores", "Importe Total Pagos a Proveedores", -1, false},
        {"Pagos a Representantes", "Nº Total Pagos a Representantes", "Importe Total Pagos a Representantes", -1, false},
        {"Pagos a Dependientes", "Nº Total Pagos a Dependientes", "Importe Total Pagos a Dependientes", -1, false},
        {"Gastos", "Nº Total Gastos", "Importe Total Gastos", -1, false},
        {"Cobros de Notas de Venta", "Nº Total Cobros Notas Venta", "Importe Total Cobros Notas Venta", 1, true},
        {"Pagos de Notas de Compra", "Nº Total Pagos Notas Compra", "Importe Total Pagos Notas Compra", -1, true},
    };
    // Each turn adds one source and two rows and keeps the amount row as a term. The balance is
    // row 0 and the tickets are rows 1 and 2, so the terms point to rows 4, 6, 8 and so on up to
    // 18.
    for (const auto& k : tipos)
        t << TerminoSaldo{c.cuenta_importe(QString::fromUtf8(k.cuenta), QString::fromUtf8(k.importe),
                                           c.tesoreria(QString::fromUtf8(k.tabla), sel, campo), k.serieB),
                          k.signo};
    c.terminos(saldo, t);
    return d;
}

// The agent's sales: invoices and (serie B) notes with the commission each earns, the paid
// payments, and what the commissions leave owed to the agent.
DescripcionEstadisticas representantes()
{
    DescripcionEstadisticas d = nombrada(QStringLiteral("frmRepresentantes"), QStringLiteral("del "),
                                         QStringLiteral("representante "));
    Constructor c(d);
    const auto sel = SeleccionFuente::Tercero;
    const QString campo = QStringLiteral("Representante");
    // Each call makes a new source over a table that is also read for its totals, since the
    // commission is a different figure of the same documents.
    const auto comisiones = [&](const QString& titulo, const QString& tipo, bool serieB) {
        return c.fila(titulo, ClaseFila::Importe, {c.documentos(tipo, sel, campo, MedidaFuente::Comision)}, serieB);
    };
    const int saldo = c.saldo(QStringLiteral("Saldo Actual"));
    const int fv = c.documentos(TipoFacturasVenta, sel, campo);
    c.cuenta_importe(QStringLiteral("Nº Total Facturas"), QStringLiteral("Importe Total Facturas"), fv);
    const int rCf = comisiones(QStringLiteral("Importe Comisiones Facturas"), TipoFacturasVenta, false);
    const int rP = c.cuenta_importe(QStringLiteral("Nº Total Pagos"), QStringLiteral("Importe Total Pagos"),
                                    c.tesoreria(QStringLiteral("Pagos a Representantes"), sel, campo));
    c.cuenta_importe(QStringLiteral("Nº Total Notas"), QStringLiteral("Importe Total Notas"),
                     c.documentos(TipoNotasVenta, sel, campo), true);
    const int rCn = comisiones(QStringLiteral("Importe Comisiones Notas"), TipoNotasVenta, true);
    const int ultima = c.extremo(QStringLiteral("Fecha Ultima Factura"), QStringLiteral("Importe Ultima Factura"), {fv}, true);
    // Hangs a third row on the same date row, so date, amount and commission belong to one
    // invoice. A visible row of this class costs one more query per file, which con_comision
    // detects.
    c.sigue_extremo(QStringLiteral("Comision Ultima Factura"), ClaseFila::ComisionExtremo, ultima);
    // Only commissions count as owed, not the invoice totals. Commissions of 60 on invoices and 15
    // on notes with payments of 50 leave 25; without serie B, 10.
    c.terminos(saldo, {{rCn, 1}, {rCf, 1}, {rP, -1}});
    return d;
}

// The customers of a zone.
DescripcionEstadisticas zonas()
{
    DescripcionEstadisticas d = nombrada(QStringLiteral("frmZonas"), QStringLiteral("de la "), QStringLiteral("zona "));
    Constructor c(d);
    // Documents are chosen through the customer's zone, so no field name is passed to the sources
    // below.
    const auto sel = SeleccionFuente::ZonaCliente;
    const int saldo = c.saldo(QStringLiteral("Saldo Actual"));
    const int fv = c.documentos(TipoFacturasVenta, sel);
    const int rF = c.cuenta_importe(QStringLiteral("Nº Total Facturas"), QStringLiteral("Importe Total Facturas"), fv);
    const int rR = c.cuenta_importe(QStringLiteral("Nº Total Recibos"), QStringLiteral("Importe Total Recibos"),
                                    c.tesoreria(QStringLiteral("Recibos de Clientes"), sel));
    const int rN = c.cuenta_importe(QStringLiteral("Nº Total Notas"), QStringLiteral("Importe Total Notas"),
                                    c.documentos(TipoNotasVenta, sel), true);
    const int rCn = c.cuenta_importe(QStringLiteral("Nº Total Cobros de Notas"), QStringLiteral("Importe Total Cobros de Notas"),
                                     c.tesoreria(QStringLiteral("Cobros de Notas de Venta"), sel), true);
    c.extremo(QStringLiteral("Fecha Ultima Factura"), QStringLiteral("Importe Ultima Factura"), {fv}, true);
    c.extremo(QStringLiteral("Fecha Primera Factura"), QStringLiteral("Importe Primera Factura"), {fv}, false);
    c.terminos(saldo, {{rN, 1}, {rF, 1}, {rR, -1}, {rCn, -1}});
    return d;
}

// The list is built on the first call and lives until the program ends, so pointers to its
// elements stay valid. Being const, it must not gain or lose entries at run time.
const QList<DescripcionEstadisticas>& descripciones()
{
    static const QList<DescripcionEstadisticas> d{
        empresa(),
        articulos(),
        proveedores(),
        clientes(),
        grupo_articulos(QStringLiteral("frmFamilias"), SeleccionFuente::FamiliaArticulos, QStringLiteral("de la "),
                        QStringLiteral("familia ")),
        grupo_articulos(QStringLiteral("frmTiposImpuestos"), SeleccionFuente::TipoImpuestoArticulos, QStringLiteral("del "),
                        QStringLiteral("tipo de impuesto ")),
        dependientes(),
        cajas(),
        zonas(),
        representantes(),
    };
    return d;
}

}  // namespace

// Finds the descriptor by window name, ignoring case. The pointer refers to the shared list: the
// caller must not delete it, and must check for null, which is the answer for a window without
// statistics.
const DescripcionEstadisticas* descripcion_estadisticas(const QString& ventana)
{
    for (const DescripcionEstadisticas& d : descripciones())
        if (d.ventana.compare(ventana, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// The names come as the descriptors spell them and in the order of the list.
QStringList ventanas_con_estadisticas()
{
    QStringList r;
    for (const DescripcionEstadisticas& d : descripciones())
        r << d.ventana;
    return r;
}

// Gives positions in `d.filas`, not copies of the rows, so they still match the positions in terms
// and date links. For frmProveedores without serie B, rows 5 to 8 are left out and the result is 0
// to 4 and 9 to 12.
QList<int> filas_visibles(const DescripcionEstadisticas& d, bool serie_b)
{
    QList<int> r;
    for (int i = 0; i < d.filas.size(); ++i)
        if (serie_b || !d.filas.at(i).solo_serie_b)
            r << i;
    return r;
}

// A value without data gives an empty text, which keeps "nothing read" apart from a true zero.
// Each class uses just its own member of the value, so the others may hold anything.
QString texto_valor(const ValorEstadistica& v)
{
    if (v.vacio)
        return {};
    switch (v.clase) {
    case ClaseFila::Cuenta: return formatea(QVariant(v.cuenta));
    case ClaseFila::Cantidad: return formatea(QVariant(v.numero), Cantidades);
    case ClaseFila::Fecha: return formatea(QVariant(v.fecha));
    case ClaseFila::Importe:
    case ClaseFila::ValorExtremo:
    case ClaseFila::ComisionExtremo:
    case ClaseFila::Saldo: return importe_dual(QVariant(v.numero));
    }
    // Reached only by a class the switch does not list; a new ClaseFila needs its own case above
    // or its cells stay blank.
    return {};
}

// The visible rows are worked out once, here. `fuentes_` has a slot per source and `extremos_` one
// per row, so a row position indexes it directly; only the slots of date rows are ever filled.
CalculoEstadisticas::CalculoEstadisticas(const DescripcionEstadisticas& d, bool serie_b)
    : d_(d), serieB_(serie_b), visibles_(filas_visibles(d, serie_b)), fuentes_(d.fuentes.size()), extremos_(d.filas.size())
{
}

bool CalculoEstadisticas::con_comision(int fila) const
{
    // Searches the visible rows only, so a commission row that is not shown causes no query.
    for (int i : visibles_) {
        const FilaEstadistica& f = d_.filas.at(i);
        if (f.clase == ClaseFila::ComisionExtremo && f.fila_fecha == fila)
            return true;
    }
    return false;
}

// Must equal the number of times suma_fichero calls `avance` for a file that is not cancelled;
// change both together or a progress count based on it will not match. For frmRepresentantes
// without serie B it is 5: three summed sources, one date source and one commission.
int CalculoEstadisticas::consultas_por_fichero() const
{
    std::set<int> fuentes;
    int n = 0;
    for (int i : visibles_) {
        const FilaEstadistica& f = d_.filas.at(i);
        // A date row counts its sources even if they are also summed, because suma_fichero takes a
        // separate step for each of them. The summed sources go into a set, so sharing one between
        // rows counts it once.
        if (f.clase == ClaseFila::Fecha)
            n += static_cast<int>(f.fuentes.size()) + (con_comision(i) ? 1 : 0);
        else if (f.clase != ClaseFila::ValorExtremo && f.clase != ClaseFila::ComisionExtremo && f.clase != ClaseFila::Saldo)
            fuentes.insert(f.fuentes.begin(), f.fuentes.end());
    }
    return n + static_cast<int>(fuentes.size());
}

bool CalculoEstadisticas::suma_fichero(QSqlDatabase db, const FiltroEstadistica& filtro, const QString& esquema,
                                       const std::function<void()>& avance, const std::function<bool()>& cancelado)
{
    // Both callbacks may be empty: without `avance` no progress is told, and without `cancelado`
    // the work runs to its end.
    const auto hecha = [&avance] {
        if (avance)
            avance();
    };
    // Starts empty for each file, so a source is read again in the next one and its sums add up
    // over the files. Returning false leaves in place what was already added from this file, so a
    // cancelled calculation holds partial sums, and running the same file again would count them
    // twice.
    std::set<int> hechas;
    // The extreme lines the date rows ask of each source, found while the source's lines are
    // summed when its sums come first, and then read alone.
    std::map<int, ExtremosPedidos> pedidos;
    std::map<int, AgregadoFuente> extremas;
    // This pass has to finish before any source is summed: each is summed only once per file, so a
    // request noted later would come too late for that pass.
    for (int i : visibles_) {
        const FilaEstadistica& f = d_.filas.at(i);
        if (f.clase == ClaseFila::Fecha)
            for (int k : f.fuentes)
                (f.ultimo ? pedidos[k].ultima : pedidos[k].primera) = true;
    }
    // In the order of the rows; each source once per file, however many rows show it.
    for (int i : visibles_) {
        const FilaEstadistica& f = d_.filas.at(i);
        // These rows ask nothing of the file: valor_fila derives them from date rows or from other
        // rows.
        if (f.clase == ClaseFila::ValorExtremo || f.clase == ClaseFila::ComisionExtremo || f.clase == ClaseFila::Saldo)
            continue;
        if (f.clase == ClaseFila::Fecha) {
            // This file's latest (earliest) row over the row's sources, taken only when strictly
            // later (earlier) than what the files before gave, and only once whole: a row and
            // the figures of its document always come from one document.
            EstadoExtremo& x = extremos_[static_cast<std::size_t>(i)];
            // Works on a copy, so a cancellation between two sources returns with the row exactly
            // as the earlier files left it.
            EstadoExtremo nuevo = x;
            // The source that gave the best document of this file; -1 means none beat what was
            // already held, and then the commission held stays right too.
            int de = -1;
            for (int k : f.fuentes) {
                if (cancelado && cancelado())
                    return false;
                const auto sumada = extremas.find(k);
                // Null when the source has not been summed yet in this file, as happens where the
                // date row comes first. The pointer into the map holds through the call, since
                // nothing is inserted meanwhile.
                const LineaExtrema* conocida = sumada == extremas.end() ? nullptr
                                               : f.ultimo                ? &sumada->second.ultima
                                                                         : &sumada->second.primera;
                const ExtremoFuente e = extremo_fuente(db, d_.fuentes.at(k), filtro, f.ultimo, esquema, conocida);
                nuevo.leida = true;
                // The first document found is always taken. On equal dates the one already held
                // stays: if an article was last sold on the same day by invoice and by ticket, the
                // invoice's price is shown, because invoices come first in the list.
                if (e.hay && (!nuevo.extremo.hay || (f.ultimo ? e.fecha > nuevo.extremo.fecha : e.fecha < nuevo.extremo.fecha))) {
                    nuevo.extremo = e;
                    de = k;
                }
                hecha();
            }
            if (con_comision(i)) {
                if (cancelado && cancelado())
                    return false;
                // Read only for the winner, after all the sources were compared, and while the
                // file that holds the document is at hand. The step below is counted even when
                // there is nothing to read, to keep in line with consultas_por_fichero.
                if (de >= 0)
                    nuevo.comision = comision_documento(db, d_.fuentes.at(de).tabla, nuevo.extremo.numero, esquema);
                hecha();
            }
            x = nuevo;
            continue;
        }
        for (int k : f.fuentes) {
            // A count row and its amount row name the same source; the second finds it done and
            // skips it, without a progress step.
            if (hechas.count(k))
                continue;
            if (cancelado && cancelado())
                return false;
            const auto pedido = pedidos.find(k);
            // Besides the sums, this asks for the extreme lines that visible date rows want from
            // the source; with no such row the request is the default one.
            const AgregadoFuente a = agrega_fuente(db, d_.fuentes.at(k), filtro, esquema,
                                                   pedido == pedidos.end() ? ExtremosPedidos{} : pedido->second);
            // Kept for the date rows further down, which take their latest or earliest line from
            // here.
            if (pedido != pedidos.end())
                extremas[k] = a;
            EstadoFuente& s = fuentes_[static_cast<std::size_t>(k)];
            s.leida = true;
            s.suma.cuenta += a.cuenta;
            s.suma.importe += a.importe;
            // The quantity is rounded per source and file before it is added, unlike the amount.
            // If the format had two decimals, 1.004 from each of three files would give 3.00 and
            // not 3.01.
            s.suma.cantidad += redondea_como(a.cantidad, Cantidades);
            hechas.insert(k);
            hecha();
        }
    }
    return true;
}

// Works on whatever has been read so far, so it can be called between files. A balance calls it
// again for each of its terms; a term must therefore never lead back to the same balance, or the
// calls would not end.
ValorEstadistica CalculoEstadisticas::valor_fila(int fila) const
{
    const FilaEstadistica& f = d_.filas.at(fila);
    ValorEstadistica v;
    v.clase = f.clase;
    switch (f.clase) {
    case ClaseFila::Cuenta:
    case ClaseFila::Importe:
    case ClaseFila::Cantidad:
        for (int k : f.fuentes) {
            const EstadoFuente& s = fuentes_[static_cast<std::size_t>(k)];
            // A source not read yet is skipped, and one that was read is enough to give the row a
            // value. A row over several sources can thus show a partial sum while a file is being
            // worked on; a source read with no matches gives zero, not a blank.
            if (!s.leida)
                continue;
            v.vacio = false;
            v.cuenta += s.suma.cuenta;
            v.numero += f.clase == ClaseFila::Cantidad ? s.suma.cantidad : s.suma.importe;
        }
        break;
    case ClaseFila::Fecha:
    case ClaseFila::ValorExtremo:
    case ClaseFila::ComisionExtremo: {
        // A date row owns its slot in `extremos_`; the value and commission rows have none in use
        // and borrow that of the date row they are linked to. All of them are blank until some
        // document is found.
        const int fecha = f.clase == ClaseFila::Fecha ? fila : f.fila_fecha;
        const EstadoExtremo& x = extremos_[static_cast<std::size_t>(fecha)];
        v.vacio = !x.extremo.hay;
        v.fecha = x.extremo.fecha;
        v.numero = f.clase == ClaseFila::ComisionExtremo ? x.comision : x.extremo.valor;
        break;
    }
    case ClaseFila::Saldo: {
        // The combination of the rows shown: rows of serie B that do not exist add nothing; a
        // shown row not read yet leaves the balance without a value.
        bool alguno = false;
        // Rounding each term first matters when cents hide in the sums: with a two-decimal
        // currency, two rows of 10.004 are each shown as 10.00, and the balance gives 20.00 rather
        // than 20.01.
        for (const TerminoSaldo& t : f.terminos) {
            if (!visibles_.contains(t.fila))
                continue;
            const ValorEstadistica x = valor_fila(t.fila);
            // `v` is still marked empty here although its number may already hold some terms, so
            // callers have to look at `vacio` before using the number.
            if (x.vacio)
                return v;
            alguno = true;
            // As each row shows it, so that the balance is what the rows shown add up to.
            v.numero += t.signo * redondea_como(x.numero, vp().MonedaPrincipal);
        }
        // With no visible term at all the balance is blank instead of zero.
        v.vacio = !alguno;
        break;
    }
    }
    return v;
}

// The values come in the order of filas_visibles, so the n-th value belongs to the n-th position
// of that list, not to row n of the descriptor.
QList<ValorEstadistica> CalculoEstadisticas::valores() const
{
    QList<ValorEstadistica> r;
    for (int i : visibles_)
        r << valor_fila(i);
    return r;
}

QString titulo_estadisticas(const DescripcionEstadisticas& d, const QString& codigo, const QString& nombre)
{
    // The article and the noun bring their own trailing spaces, so frmClientes with code 12 gives
    // "Estadísticas del cliente : 12 - " followed by the name.
    const QString cabeza = QStringLiteral("Estadísticas ") + d.articulo + d.nombre + QStringLiteral(": ");
    return d.solo_nombre ? cabeza + nombre : cabeza + codigo + QStringLiteral(" - ") + nombre;
}

QString subtitulo_fechas(bool con_fechas, const QString& desde, const QString& hasta)
{
    // The dates are inserted as the texts received, with no check or reformatting; without a date
    // filter the subtitle is empty.
    return con_fechas ? QStringLiteral("Desde ") + desde + QStringLiteral(" Hasta ") + hasta : QString();
}

}  // namespace tpv

/*
 * Builds the month-by-month tables of the record windows, from a fixed list of descriptors to the
 * text of a cell. A CalculoAcumulados takes one descriptor, picks the series that the serie B
 * switch allows, and collects first dates and monthly figures with one suma_fichero call per
 * company file. Its tabla() then lays out the columns, works out the first month and fills in
 * rows, totals and means. Figures and columns are matched by position alone, so the constructor
 * and disposicion_acumulados must skip the same series in the same order.
 */
#include "rules/informes/acumulados.h"

#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/textos_salida.h"
#include "rules/documentos/tipos_documento.h"

#include <QLocale>
#include <QVariant>

#include <algorithm>

namespace tpv {

// Index 24050 is 2004 x 12 + 2: the division gives 2004 and the remainder 2 gives month 3, so the
// result is 1 March 2004.
QDate primer_dia_mes(int indice)
{
    return QDate(anyo_de_indice(indice), mes_de_indice(indice), 1);
}

QDate ultimo_dia_mes(int indice)
{
    const QDate d = primer_dia_mes(indice);
    return QDate(d.year(), d.month(), d.daysInMonth());
}

QString texto_mes(int indice)
{
    // The Spanish name whatever the system's language: the program speaks Spanish.
    static const QLocale espanol(QLocale::Spanish, QLocale::Spain);
    // Lower-casing fixes the form of the name whatever capitals the locale data uses.
    return espanol.standaloneMonthName(mes_de_indice(indice), QLocale::LongFormat).toLower() + QLatin1Char(' ') +
           QString::number(anyo_de_indice(indice));
}

double CifrasMes::medida(MedidaAcumulados m) const
{
    switch (m) {
    case MedidaAcumulados::Cuenta:
        return cuenta;
    case MedidaAcumulados::Cantidad:
        return cantidad;
    case MedidaAcumulados::Comision:
        return comision;
    case MedidaAcumulados::Importe:
        break;
    }
    // Importe leaves the switch to end here, which also gives the function a result for a value
    // outside the enum.
    return importe;
}

CifrasMes& CifrasMes::operator+=(const CifrasMes& o)
{
    cuenta += o.cuenta;
    cantidad += o.cantidad;
    importe += o.importe;
    comision += o.comision;
    return *this;
}

// serie[mes] creates a month at zero when the series lacks it, so sources may cover different
// months. Rounding works on a copy and comes before the sum: with two decimals, 1.004 + 1.004 adds
// up as 1.00 + 1.00 = 2.00, while rounding the sum would give 2.01.
void anade_cifras(CifrasSerie& serie, const CifrasSerie& fuente)
{
    for (const auto& [mes, c] : fuente) {
        CifrasMes r = c;
        r.cantidad = redondea_como(c.cantidad, Cantidades);
        serie[mes] += r;
    }
}

int primer_mes(const QDate& hoy, const QList<QDate>& fechas)
{
    // Starting from today means that a later date can't move the start: with today in March 2004
    // and a single date in May 2004, the result is March 2004. The first month therefore never
    // lies after the current one.
    QDate primera = hoy;
    for (const QDate& f : fechas)
        if (!es_fecha_vacia(f) && f < primera)
            primera = f;
    return indice_mes(primera);
}

// Skipped serie B series leave no gap: the ones after them move up, and the indexes stored here
// count just the series shown.
TablaAcumulados disposicion_acumulados(const QList<SerieAcumulados>& series, bool serie_b)
{
    TablaAcumulados t;
    for (const SerieAcumulados& s : series) {
        if (s.solo_serie_b && !serie_b)
            continue;
        // Stays -1 for a series without an amount column; valores_serie then returns an empty
        // list.
        int grafico = -1;
        for (const ColumnaAcumulados& c : s.columnas) {
            if (grafico < 0 && c.medida == MedidaAcumulados::Importe)
                grafico = int(t.columnas.size());
            t.columnas.append(c);
            // The series is appended after its columns, so the present size of t.series is the
            // index it is about to get.
            t.serie_de_columna.append(int(t.series.size()));
        }
        t.series.append(s.nombre);
        t.columna_grafico.append(grafico);
    }
    return t;
}

void rellena_acumulados(TablaAcumulados& t, const QList<CifrasSerie>& cifras, int primer, int ultimo)
{
    t.primer = primer;
    // Keeps at least one month row even if ultimo is before primer, so the division by n below is
    // never by zero.
    t.ultimo = std::max(primer, ultimo);
    const int n = t.ultimo - t.primer + 1;
    const int columnas = int(t.columnas.size());
    t.meses = QList<QList<double>>(n, QList<double>(columnas, 0.0));
    t.suma = QList<double>(columnas, 0.0);
    for (int c = 0; c < columnas; ++c) {
        const int s = t.serie_de_columna.value(c, -1);
        // A column without figures keeps its zeros in the months, the total and the mean.
        if (s < 0 || s >= cifras.size())
            continue;
        const MedidaAcumulados m = t.columnas[c].medida;
        const CifrasSerie& serie = cifras[s];
        // lower_bound jumps to the first month within the range, and the map's order lets the loop
        // stop at the first month past it. The row is the distance from primer: with primer 24050,
        // month 24052 goes to row 2.
        for (auto it = serie.lower_bound(t.primer); it != serie.end() && it->first <= t.ultimo; ++it) {
            const double v = it->second.medida(m);
            t.meses[it->first - t.primer][c] += v;
            t.suma[c] += v;
        }
    }
    t.media = QList<double>(columnas, 0.0);
    // n counts the empty months too: 60, 0 and 30 give a total of 90 and a mean of 30.
    for (int c = 0; c < columnas; ++c)
        t.media[c] = t.suma[c] / n;
}

QString texto_acumulado(MedidaAcumulados medida, double valor)
{
    switch (medida) {
    case MedidaAcumulados::Cuenta:
        return formatea(QVariant(valor));
    case MedidaAcumulados::Cantidad:
        return formatea(QVariant(valor), Cantidades);
    case MedidaAcumulados::Importe:
    case MedidaAcumulados::Comision:
        break;
    }
    return importe_dual(QVariant(valor));
}

QList<double> TablaAcumulados::valores_serie(int serie) const
{
    QList<double> r;
    // The -1 covers two cases, an index outside the list and a series with no amount column.
    const int c = columna_grafico.value(serie, -1);
    if (c < 0)
        return r;
    r.reserve(meses.size());
    for (const QList<double>& fila : meses)
        r.append(fila.value(c));
    return r;
}

QString TablaAcumulados::texto_fila(int fila) const
{
    // With three months, rows 0 to 2 are months, row 3 is the total and a later row is read as the
    // mean; celda() uses the same split.
    if (fila < filas_mes())
        return texto_mes(primer + fila);
    return fila == filas_mes() ? TextoSuma : TextoMediaMensual;
}

QString TablaAcumulados::celda(int fila, int columna) const
{
    // fila must not be negative, since month rows are indexed directly. A column out of range is
    // read through value() instead and comes out as a zero amount, the default measure of a
    // column.
    const QList<double>& valores = fila < filas_mes() ? meses[fila] : (fila == filas_mes() ? suma : media);
    return texto_acumulado(columnas.value(columna).medida, valores.value(columna));
}


// ============================================================================ window descriptors

namespace {

using M = MedidaAcumulados;

// Source over document headers. Windows of one record or group pass the selection and the field to
// match, such as "Cliente"; the company leaves both at their defaults to take in all documents of
// the type.
FuenteEstadistica cabeceras(const QString& tipo, SeleccionFuente sel = SeleccionFuente::Todas, const QString& campo = {},
                            MedidaFuente medida = MedidaFuente::TotalDocumento)
{
    FuenteEstadistica f;
    f.origen = OrigenFuente::Cabeceras;
    f.tabla = tipo;
    f.seleccion = sel;
    f.campo = campo;
    f.medida = medida;
    return f;
}

// A treasury table: receipts and payments by their due date and only when paid, income and
// expenses by their date.
FuenteEstadistica tesoreria(const QString& tabla, bool por_vencimiento, SeleccionFuente sel = SeleccionFuente::Todas,
                            const QString& campo = {})
{
    FuenteEstadistica f;
    f.origen = OrigenFuente::Tesoreria;
    f.tabla = tabla;
    // One flag chooses both the date field and the paid filter. A caller that wants due dates
    // without the filter has to reset solo_pagados afterwards, as caja() does.
    f.campo_fecha = por_vencimiento ? QStringLiteral("Vencimiento") : QStringLiteral("Fecha");
    f.solo_pagados = por_vencimiento;
    f.seleccion = sel;
    f.campo = campo;
    f.medida = MedidaFuente::Importe;
    return f;
}

// Source over document lines. The selection alone tells which articles are meant, so no field name
// is set, and one source feeds both the quantity and the amount column.
FuenteEstadistica lineas(const QString& tipo, SeleccionFuente sel)
{
    FuenteEstadistica f;
    f.origen = OrigenFuente::Lineas;
    f.tabla = tipo;
    f.seleccion = sel;
    f.medida = MedidaFuente::Lineas;
    return f;
}

// The titles include "Nº", which isn't ASCII, hence fromUtf8 in these four helpers. A width of
// 2300 is about 1.6 inches, and the 1100 of a count about 0.76.
ColumnaAcumulados importe(const char* titulo) { return {QString::fromUtf8(titulo), 2300, M::Importe}; }
ColumnaAcumulados comision(const char* titulo) { return {QString::fromUtf8(titulo), 2300, M::Comision}; }
ColumnaAcumulados cuenta(const char* titulo) { return {QString::fromUtf8(titulo), 1100, M::Cuenta}; }
ColumnaAcumulados cantidad(const char* titulo, int ancho) { return {QString::fromUtf8(titulo), ancho, M::Cantidad}; }

// Some of these names are objects set up while the program starts, and descripciones() reads them,
// so its first call must not come from another unit's static initialiser.
const QString& FV = TipoFacturasVenta;
const QString& FC = TipoFacturasCompra;
const QString& AV = TipoAlbaranesVenta;
const QString& AC = TipoAlbaranesCompra;
const QString TV = QString::fromLatin1(TipoTickets);
const QString& NV = TipoNotasVenta;
const QString& NC = TipoNotasCompra;
const QString RC = QStringLiteral("Recibos de Clientes");
const QString CNV = QStringLiteral("Cobros de Notas de Venta");
const QString PNC = QStringLiteral("Pagos de Notas de Compra");

// The window and its two words of the print title.
DescripcionAcumulados nombrada(DescripcionAcumulados d, const char* ventana, const char* articulo, const char* nombre)
{
    // Both title words must end in a blank, because titulo_acumulados joins them without adding
    // one: "del " + "articulo " + ": ".
    d.ventana = QString::fromLatin1(ventana);
    d.articulo = QString::fromLatin1(articulo);
    d.nombre = QString::fromLatin1(nombre);
    return d;
}

// A series of a count column and an amount column over one source.
SerieAcumulados contada(const QString& entrada, const char* cuenta_, const char* importe_, const FuenteEstadistica& f,
                        bool serie_b = false)
{
    // The count comes first, so the series' chart column is the second of the pair. The single
    // source supplies both.
    return {entrada, {cuenta(cuenta_), importe(importe_)}, serie_b, {f}};
}

DescripcionAcumulados empresa()
{
    DescripcionAcumulados d;
    d.titulo_solo_nombre = true;
    // One amount column per series, titled as its combo entry.
    const auto serie = [&d](const char* titulo, const FuenteEstadistica& f, bool b = false) {
        // With one column and one source per series, the series and its column share an index
        // while serie B is off or on.
        d.series.append({QString::fromUtf8(titulo), {importe(titulo)}, b, {f}});
    };
    serie("Facturas de Venta", cabeceras(FV));
    serie("Facturas de Compra", cabeceras(FC));
    serie("Recibos", tesoreria(RC, true));
    serie("Ingresos", tesoreria(QStringLiteral("Ingresos"), false));
    serie("Pagos a Proveedores", tesoreria(QStringLiteral("Pagos a Proveedores"), true));
    serie("Pagos a Representantes", tesoreria(QStringLiteral("Pagos a Representantes"), true));
    serie("Pagos a Dependientes", tesoreria(QStringLiteral("Pagos a Dependientes"), true));
    serie("Gastos", tesoreria(QStringLiteral("Gastos"), false));
    serie("Notas de Venta", cabeceras(NV), true);
    serie("Notas de Compra", cabeceras(NC), true);
    serie("Cobros de Notas Venta", tesoreria(CNV, true), true);
    serie("Pagos de Notas Compra", tesoreria(PNC, true), true);
    // Just sales invoices, and sales notes with serie B, open the months. An expense or a purchase
    // dated in a month before the first of them is cut from rows and totals.
    d.primer_mes = {{cabeceras(FV), false}, {cabeceras(NV), true}};
    return nombrada(d, "frmEmpresas", "de la ", "empresa ");
}

// The article's lines, or those of the articles of a family or a tax type: units and net amount
// sold and bought, with serie B sales and purchase notes apart. The first month comes from the
// sales of `primeras` (the article's invoices and tickets; a group's invoices only) and of the
// serie B sales notes.
DescripcionAcumulados lineas_articulos(SeleccionFuente sel, const QList<QString>& primeras)
{
    DescripcionAcumulados d;
    const auto l = [sel](const QString& tipo) { return lineas(tipo, sel); };
    // Each series pairs units with an amount, and the chart takes the amount. The sales series
    // adds up invoices, delivery notes and tickets, the purchases series invoices and delivery
    // notes.
    d.series = {
        {QStringLiteral("Importe Ventas"),
         {cantidad("Stock Ventas", 1200), importe("Importe Ventas")},
         false,
         {l(FV), l(AV), l(TV)}},
        {QStringLiteral("Importe Compras"), {cantidad("Stock Compras", 1300), importe("Importe Compras")}, false, {l(FC), l(AC)}},
        {QStringLiteral("Importe Notas Venta"), {cantidad("Stock N. Venta", 1300), importe("Importe Notas Venta")}, true, {l(NV)}},
        {QStringLiteral("Importe Notas Compra"), {cantidad("Stock N. Compra", 1400), importe("Importe Notas Compra")}, true, {l(NC)}},
    };
    // Delivery notes aren't among the callers' types, so one from a month before the first listed
    // document has no row.
    for (const QString& t : primeras)
        d.primer_mes.append({l(t), false});
    d.primer_mes.append({l(NV), true});
    return d;
}

DescripcionAcumulados proveedor()
{
    const SeleccionFuente t = SeleccionFuente::Tercero;
    const QString p = QStringLiteral("Proveedor");
    DescripcionAcumulados d;
    d.series = {
        contada(FC, "Nº Facturas", "Importe Facturas", cabeceras(FC, t, p)),
        contada(QStringLiteral("Pagos a Proveedores"), "Nº Pagos", "Importe Pagos",
                tesoreria(QStringLiteral("Pagos a Proveedores"), true, t, p)),
        contada(NC, "Nº Notas Compra", "Importe Notas de Compra", cabeceras(NC, t, p), true),
        contada(QStringLiteral("Pagos de Notas"), "Nº Pagos de Notas", "Importe Pagos de Notas", tesoreria(PNC, true, t, p), true),
    };
    // Payments don't open months here: one due in a month before the first invoice, or note with
    // serie B, is left out.
    d.primer_mes = {{cabeceras(FC, t, p), false}, {cabeceras(NC, t, p), true}};
    return nombrada(d, "frmProveedores", "del ", "proveedor ");
}

// The customer's documents, or those of the customers of a zone.
DescripcionAcumulados ventas_clientes(SeleccionFuente sel, bool con_tickets)
{
    const QString c = QStringLiteral("Cliente");
    DescripcionAcumulados d;
    // con_tickets is tested again below for the first month. Both tests must agree, or tickets
    // would open months without having columns, or have columns but lose their earliest months.
    if (con_tickets)
        d.series.append(contada(TV, "Nº Tickets", "Importe Tickets", cabeceras(TV, sel, c)));
    d.series.append(contada(FV, "Nº Facturas", "Importe Facturas", cabeceras(FV, sel, c)));
    d.series.append(contada(QStringLiteral("Recibos de Cliente"), "Nº Recibos", "Importe Recibos ", tesoreria(RC, true, sel, c)));
    d.series.append(contada(NV, "Nº Notas Venta", "Importe Notas de Venta", cabeceras(NV, sel, c), true));
    d.series.append(contada(QStringLiteral("Cobros de Notas"), "Nº Cobros de Notas", "Importe Cobros de Notas",
                            tesoreria(CNV, true, sel, c), true));
    d.primer_mes.append({cabeceras(FV, sel, c), false});
    if (con_tickets)
        d.primer_mes.append({cabeceras(TV, sel, c), false});
    d.primer_mes.append({cabeceras(NV, sel, c), true});
    return d;
}

DescripcionAcumulados dependiente()
{
    const SeleccionFuente t = SeleccionFuente::Tercero;
    const QString c = QStringLiteral("Dependiente");
    DescripcionAcumulados d;
    // Neither series belongs to serie B, so this window's table is the same with the switch on or
    // off.
    d.series = {
        contada(QStringLiteral("Tickets"), "Nº Tickets", "Importe Tickets", cabeceras(TV, t, c)),
        contada(QStringLiteral("Pagos a Dependientes"), "Nº Pagos", "Importe Pagos",
                tesoreria(QStringLiteral("Pagos a Dependientes"), true, t, c)),
    };
    d.primer_mes = {{cabeceras(TV, t, c), false}};
    return nombrada(d, "frmDependientes", "del ", "dependiente ");
}

// The agent's invoices and (serie B) notes, each with the commission it earns, and the paid
// payments to the agent; the months start at the first invoice or note.
DescripcionAcumulados representante()
{
    const SeleccionFuente t = SeleccionFuente::Tercero;
    const QString c = QStringLiteral("Representante");
    const auto ventas = [&](const QString& tipo, const char* cuenta_, const char* importe_, const char* comision_,
                            bool serie_b) {
        // Two sources read the same documents: the first gives count and amount, the second just
        // the commission. suma_fichero keeps them apart by the measure, so the documents aren't
        // counted twice.
        return SerieAcumulados{tipo,
                               {cuenta(cuenta_), importe(importe_), comision(comision_)},
                               serie_b,
                               {cabeceras(tipo, t, c), cabeceras(tipo, t, c, MedidaFuente::Comision)}};
    };
    DescripcionAcumulados d;
    d.series = {
        ventas(FV, "Nº Facturas", "Importe Facturas", "Comision Facturas", false),
        contada(QStringLiteral("Pagos a Representantes"), "Nº Pagos", "Importe Pagos",
                tesoreria(QStringLiteral("Pagos a Representantes"), true, t, c)),
        ventas(NV, "Nº Notas Venta", "Importe Notas de Venta", "Comision Notas de Venta", true),
    };
    d.primer_mes = {{cabeceras(FV, t, c), false}, {cabeceras(NV, t, c), true}};
    return nombrada(d, "frmRepresentantes", "del ", "representante ");
}

DescripcionAcumulados caja()
{
    const SeleccionFuente t = SeleccionFuente::Tercero;
    const QString c = QStringLiteral("Caja");
    // For tables dated by due date and limited to paid rows; income and expenses call tesoreria
    // directly with false.
    const auto pagos = [&](const char* tabla) { return tesoreria(QString::fromLatin1(tabla), true, t, c); };
    DescripcionAcumulados d;
    d.series = {
        // A ticket brings to the till what it collected, never more than its total.
        contada(QStringLiteral("Tickets"), "Nº Tickets", "Importe Tickets", cabeceras(TV, t, c, MedidaFuente::TotalCobrado)),
        contada(QStringLiteral("Recibos"), "Nº Recibos", "Importe Recibos", tesoreria(RC, true, t, c)),
        contada(QStringLiteral("Ingresos"), "Nº Ingresos", "Importe Ingresos", tesoreria(QStringLiteral("Ingresos"), false, t, c)),
        contada(QStringLiteral("Pagos a Proveedores"), "Nº Pagos Proveedores", "Importe Pagos Proveedores",
                pagos("Pagos a Proveedores")),
        contada(QStringLiteral("Pagos a Representantes"), "Nº Pagos Representantes", "Importe Pagos Representantes",
                pagos("Pagos a Representantes")),
        contada(QStringLiteral("Pagos a Dependientes"), "Nº Pagos Dependientes", "Importe Pagos Dependientes",
                pagos("Pagos a Dependientes")),
        contada(QStringLiteral("Gastos"), "Nº Gastos", "Importe Gastos", tesoreria(QStringLiteral("Gastos"), false, t, c)),
        contada(QStringLiteral("Cobros Notas de Venta"), "Nº Cobros Notas Venta", "Importe Cobros Notas Venta",
                pagos("Cobros de Notas de Venta"), true),
        contada(QStringLiteral("Pagos Notas de Compra"), "Nº Pagos Notas Compra", "Importe Pagos Notas Compra",
                pagos("Pagos de Notas de Compra"), true),
    };
    // The first month: the first ticket, or the first receipt whatever its state.
    FuenteEstadistica recibos = tesoreria(RC, true, t, c);
    // Changes this copy alone; the "Recibos" series above still counts paid receipts.
    recibos.solo_pagados = false;
    // Neither source is marked as serie B, so switching it on adds columns to this window but no
    // earlier months.
    d.primer_mes = {{cabeceras(TV, t, c), false}, {recibos, false}};
    return nombrada(d, "frmCajas", "de la ", "caja ");
}

const QList<DescripcionAcumulados>& descripciones()
{
    // Built once, on the first call, and not changed afterwards. Pointers to its elements
    // therefore stay valid until the program ends, which descripcion_acumulados and
    // CalculoAcumulados rely on. The order here is the order of ventanas_con_acumulados.
    static const QList<DescripcionAcumulados> todas = {
        empresa(),
        nombrada(lineas_articulos(SeleccionFuente::Articulo, {FV, TV}), "frmArticulos", "del ", "articulo "),
        proveedor(),
        nombrada(ventas_clientes(SeleccionFuente::Tercero, true), "frmClientes", "del ", "cliente "),
        nombrada(lineas_articulos(SeleccionFuente::FamiliaArticulos, {FV}), "frmFamilias", "de la ", "familia "),
        nombrada(lineas_articulos(SeleccionFuente::TipoImpuestoArticulos, {FV}), "frmTiposImpuestos", "del ",
                 "tipo de impuesto "),
        dependiente(),
        caja(),
        nombrada(ventas_clientes(SeleccionFuente::ZonaCliente, false), "frmZonas", "de la ", "zona "),
        representante(),
    };
    return todas;
}

}  // namespace

const DescripcionAcumulados* descripcion_acumulados(const QString& ventana)
{
    // The loop variable has to be a reference: with a copy, the returned pointer would refer to an
    // object that is gone. Names are compared exactly, capitals included.
    for (const DescripcionAcumulados& d : descripciones())
        if (d.ventana == ventana)
            return &d;
    return nullptr;
}

QStringList ventanas_con_acumulados()
{
    QStringList r;
    for (const DescripcionAcumulados& d : descripciones())
        r << d.ventana;
    return r;
}

QString titulo_acumulados(const DescripcionAcumulados& d, const QString& codigo, const QString& nombre)
{
    const QString cabeza = QStringLiteral("Acumulados ") + d.articulo + d.nombre + QStringLiteral(": ");
    // The code is ignored here, so the caller may pass whatever it has.
    if (d.titulo_solo_nombre)
        return cabeza + nombre;
    return cabeza + codigo + QStringLiteral(" - ") + nombre;
}

// ============================================================================ the fill

QVariant codigo_acumulados(const DescripcionAcumulados& d, const QString& codigo)
{
    if (d.series.isEmpty() || d.series.constFirst().fuentes.isEmpty())
        return {};
    // The first source speaks for the whole window. This holds while the sources of a descriptor
    // share one selection, as they do in the list above; a descriptor that mixed them would need a
    // code for each.
    return codigo_fuente(d.series.constFirst().fuentes.constFirst().seleccion, codigo);
}

// Keeps a reference to the descriptor and pointers into its lists, so the descriptor must outlive
// this object and stay unchanged. The elements handed out by descripcion_acumulados meet that.
CalculoAcumulados::CalculoAcumulados(const DescripcionAcumulados& d, const QVariant& codigo, const QDate& hoy,
                                     bool serie_b)
    : d_(d), hoy_(hoy), serieB_(serie_b)
{
    for (const FuentePrimerMes& f : d.primer_mes)
        if (!f.solo_serie_b || serie_b)
            primeras_.append(&f.fuente);
    for (const SerieAcumulados& s : d.series)
        if (!s.solo_serie_b || serie_b)
            series_.append(&s);
    // One empty map per series kept, in the same order as series_; suma_fichero and tabla() match
    // them by index.
    cifras_ = QList<CifrasSerie>(series_.size());
    filtro_.codigo = codigo;
    // Every row up to the current month's last day: what lies before the first month is only
    // known once every file has given its first date, and is cut off then.
    filtro_.con_fechas = true;
    filtro_.desde = QDate(1900, 1, 1);
    // On 10 March 2004 this is 31 March, so rows dated later in the current month still count.
    filtro_.hasta = ultimo_dia_mes(indice_mes(hoy));
}

// Must match the number of avance calls in a complete suma_fichero. For an article without serie B
// that is 2 first-month sources + 3 sales + 2 purchase sources = 7; with serie B it is 10.
int CalculoAcumulados::consultas_por_fichero() const
{
    int n = int(primeras_.size());
    for (const SerieAcumulados* s : series_)
        n += int(s->fuentes.size());
    return n;
}

// Results go straight into the members and aren't undone. After false or an exception the object
// holds part of a file, and reading that file again would add the finished sources twice; a fresh
// start needs a new object.
bool CalculoAcumulados::suma_fichero(QSqlDatabase db, const QString& esquema, const std::function<void()>& avance,
                                     const std::function<bool()>& cancelado)
{
    // Calling an empty std::function throws, so both optional callbacks are tested before use.
    const auto sigue = [&]() { return !cancelado || !cancelado(); };
    FiltroEstadistica sin_fechas = filtro_;
    // The earliest date is looked for without date limits but with the same record code. The copy
    // leaves filtro_ as it is for the monthly queries below.
    sin_fechas.con_fechas = false;
    for (const FuenteEstadistica* f : primeras_) {
        if (!sigue())
            return false;
        fechas_.append(primera_fecha_fuente(db, *f, sin_fechas, esquema));
        if (avance)
            avance();
    }
    for (int s = 0; s < series_.size(); ++s)
        for (const FuenteEstadistica& f : series_[s]->fuentes) {
            if (!sigue())
                return false;
            // A separate map per source lets anade_cifras round its quantities before they join
            // those of other sources and files.
            CifrasSerie fuente;
            const bool comision = f.medida == MedidaFuente::Comision;
            for (const AgregadoMes& m : agrega_fuente_por_mes(db, f, filtro_, esquema)) {
                CifrasMes& x = fuente[indice_mes(m.anyo, m.mes)];
                // A commission source delivers its figure in valor.importe. For invoices worth
                // 1000 with a commission of 50, the first source gives count 4, amount 1000 and
                // commission 0, and this one just commission 50; added up they make 4, 1000 and
                // 50.
                if (comision)
                    x.comision = m.valor.importe;
                else
                    x = {double(m.valor.cuenta), m.valor.cantidad, m.valor.importe, 0};
            }
            // Reached after the whole source has been read, so a query that throws leaves none of
            // its own figures behind.
            anade_cifras(cifras_[s], fuente);
            if (avance)
                avance();
        }
    return true;
}

// Changes nothing, so it may be called between files. The start is worked out anew from the dates
// known so far, and a further file can move it back. Before a file is read, the table has a single
// month row of zeros, the current month.
TablaAcumulados CalculoAcumulados::tabla() const
{
    TablaAcumulados t = disposicion_acumulados(d_.series, serieB_);
    rellena_acumulados(t, cifras_, primer(), indice_mes(hoy_));
    return t;
}

}  // namespace tpv

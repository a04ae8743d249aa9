/*
 * Describes, window by window, which kinds of documents a record lists, then fills and serves
 * those rows. The static descriptors give columns, row sources and signs. A CalculoDocumentos
 * picks the kinds for the combo's choice, and suma_fichero, called once per company file, appends
 * compact numeric rows to a shared TablaDocumentos and keeps its running total. The table then
 * makes texts, sort values and figures on request from those rows. Rows refer to their kind,
 * company and party by index, so the descriptor must outlive the table and those lists may only
 * grow.
 */
#include "rules/informes/documentos_ficha.h"

#include "base/variables.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"
#include "rules/impresos/textos_salida.h"
#include "rules/documentos/tipos_documento.h"

#include <QDate>

#include <cmath>

namespace tpv {

namespace {

// The descriptors read this string when they are first built, so that first call has to come after
// this file's static initialisation.
const QString Tickets = QString::fromLatin1(TipoTickets);

// ---------------------------------------------------------------- building the descriptors

FuenteEstadistica documentos(const QString& tipo, const QString& campo, MedidaFuente medida = MedidaFuente::TotalDocumento)
{
    return {OrigenFuente::Cabeceras, tipo, QStringLiteral("Fecha"), false, SeleccionFuente::Tercero, campo, medida};
}

// Receipts and payments are dated by their due date; income and expenses by their date.
FuenteEstadistica tesoreria(const QString& tabla, const QString& campo)
{
    // Any table other than these two is taken to be dated by "Vencimiento", and clase() derives
    // the paid-only rule from that. A new treasury table dated by "Fecha" must be named here, or
    // it would be filtered on the wrong field and its unpaid rows would count nothing.
    const bool plazos = tabla != QLatin1String("Ingresos") && tabla != QLatin1String("Gastos");
    return {OrigenFuente::Tesoreria, tabla, plazos ? QStringLiteral("Vencimiento") : QStringLiteral("Fecha"), false,
            SeleccionFuente::Tercero, campo, MedidaFuente::Importe};
}

FuenteEstadistica lineas(const QString& tipo)
{
    return {OrigenFuente::Lineas, tipo, QStringLiteral("Fecha"), false, SeleccionFuente::Articulo, QString(),
            MedidaFuente::Lineas};
}

// A kind; a receipt or payment (a treasury row dated by its due date) counts only when paid.
ClaseDocumentos clase(const FuenteEstadistica& f, int signo, bool serie_b = false)
{
    ClaseDocumentos c;
    c.nombre = f.tabla;
    c.fuente = f;
    c.signo = signo;
    c.serie_b = serie_b;
    // Deduced from the date field rather than passed in: "Recibos de Clientes" is dated by
    // "Vencimiento" and gets true, while "Gastos" is dated by "Fecha" and counts whether paid or
    // not.
    c.solo_pagados = f.origen == OrigenFuente::Tesoreria && f.campo_fecha == QLatin1String("Vencimiento");
    return c;
}

ColumnaDocumentos columna(const char* titulo, int ancho, bool derecha, DatoDocumento dato, int ancho_dual = 0)
{
    // The initialiser follows the member order of ColumnaDocumentos, where the two widths stand
    // side by side; swapping them would still compile.
    return {QString::fromUtf8(titulo), ancho, ancho_dual, derecha, dato};
}

// The first three columns; an amount column, 2100 wide with two currencies and 1100 with one.
QList<ColumnaDocumentos> cabeza(const char* fecha = "Fecha", int ancho_fecha = 1050, int ancho_numero = 850)
{
    return {columna("Documento", 1800, false, DatoDocumento::Documento),
            columna("Numero", ancho_numero, true, DatoDocumento::Numero),
            columna(fecha, ancho_fecha, false, DatoDocumento::Fecha)};
}
ColumnaDocumentos importe(const char* titulo, DatoDocumento dato = DatoDocumento::Importe)
{
    return columna(titulo, 1100, true, dato, 2100);
}

DescripcionDocumentos descripcion(const char* ventana, const char* titulo, QList<ColumnaDocumentos> columnas,
                                  QList<ClaseDocumentos> clases, bool cantidades = false)
{
    // Titles carry accents ("Artículo") and are decoded as UTF-8; the window names are plain
    // ASCII, for which Latin-1 is enough.
    return {QString::fromLatin1(ventana), QString::fromUtf8(titulo), cantidades, std::move(columnas), std::move(clases)};
}

DescripcionDocumentos articulos()
{
    // Every line of a sales document adds its quantity and every line of a purchase document
    // subtracts it, quotes, pro formas and orders included: the figure is what the listed lines
    // carry, not the stock they moved.
    return descripcion("frmArticulos", "Documentos del Artículo: ",
                       cabeza("Fecha", 1050, 800)
                           << columna("Cliente/Proveedor", 2100, false, DatoDocumento::Tercero)
                           << columna("Cantidad", 850, true, DatoDocumento::Cantidad)
                           << columna("Precio", 1000, true, DatoDocumento::Precio, 1750),
                       {clase(lineas(Tickets), 1), clase(lineas(TipoPresupuestosVenta), 1),
                        clase(lineas(TipoFacturasProForma), 1), clase(lineas(TipoPedidosClientes), 1),
                        clase(lineas(TipoAlbaranesVenta), 1), clase(lineas(TipoFacturasVenta), 1),
                        clase(lineas(TipoPedidosProveedores), -1), clase(lineas(TipoAlbaranesCompra), -1),
                        clase(lineas(TipoFacturasCompra), -1), clase(lineas(TipoNotasVenta), 1, true),
                        clase(lineas(TipoNotasCompra), -1, true)},
                       true);
}

DescripcionDocumentos clientes()
{
    const QString c = QStringLiteral("Cliente");
    // A ticket counts its total less what it collected.
    ClaseDocumentos tickets = clase(documentos(Tickets, c), 1);
    // This flag also decides which rows fill the "Entrega" column; the other kinds leave that cell
    // blank.
    tickets.resta_cobrado = true;
    return descripcion("frmClientes", "Documentos del Cliente: ",
                       cabeza() << importe("Importe") << importe("Entrega", DatoDocumento::Entrega),
                       {tickets, clase(documentos(TipoPresupuestosVenta, c), 0),
                        clase(documentos(TipoFacturasProForma, c), 0), clase(documentos(TipoPedidosClientes, c), 0),
                        clase(documentos(TipoAlbaranesVenta, c), 0), clase(documentos(TipoFacturasVenta, c), 1),
                        clase(tesoreria(QStringLiteral("Recibos de Clientes"), c), -1),
                        clase(documentos(TipoNotasVenta, c), 1, true),
                        clase(tesoreria(QStringLiteral("Cobros de Notas de Venta"), c), -1, true)});
}

// The customers' scheme on the purchase side: invoices and serie B notes add, their paid payments
// subtract, orders and delivery notes count nothing.
DescripcionDocumentos proveedores()
{
    const QString p = QStringLiteral("Proveedor");
    return descripcion("frmProveedores", "Documentos del Proveedor: ", cabeza() << importe("Importe"),
                       {clase(documentos(TipoPedidosProveedores, p), 0), clase(documentos(TipoAlbaranesCompra, p), 0),
                        clase(documentos(TipoFacturasCompra, p), 1),
                        clase(tesoreria(QStringLiteral("Pagos a Proveedores"), p), -1),
                        clase(documentos(TipoNotasCompra, p), 1, true),
                        clase(tesoreria(QStringLiteral("Pagos de Notas de Compra"), p), -1, true)});
}

// The Comision measure makes the amount of an invoice or note its commission, and makes
// suma_fichero keep the document total in `segundo` for "Imp. Total". Commissions of 30 against a
// paid payment of 20 leave a balance of 10.
DescripcionDocumentos representantes()
{
    const QString r = QStringLiteral("Representante");
    return descripcion("frmRepresentantes", "Documentos del representante : ",
                       cabeza() << columna("% Comisión", 1000, true, DatoDocumento::Porcentaje) << importe("Importe")
                                << importe("Imp. Total", DatoDocumento::Total),
                       {clase(documentos(TipoFacturasVenta, r, MedidaFuente::Comision), 1),
                        clase(tesoreria(QStringLiteral("Pagos a Representantes"), r), -1),
                        clase(documentos(TipoNotasVenta, r, MedidaFuente::Comision), 1, true)});
}

// Tickets here do not set resta_cobrado, so they add their whole amount, unlike in the customers'
// window.
DescripcionDocumentos dependientes()
{
    const QString c = QStringLiteral("Dependiente");
    return descripcion("frmDependientes", "Documentos del dependiente : ", cabeza() << importe("Importe"),
                       {clase(documentos(Tickets, c), 1), clase(tesoreria(QStringLiteral("Pagos a Dependientes"), c), -1)});
}

// What was booked on a till: its tickets by what they collected, and its treasury rows. The
// balance is the till statistics' "Saldo Actual", the treasury movements alone: the tickets are
// listed and summed under their own kind, and count nothing under "[Todos]".
DescripcionDocumentos cajas()
{
    const QString c = QStringLiteral("Caja");
    const auto t = [&c](const char* tabla) { return tesoreria(QString::fromUtf8(tabla), c); };
    // The date column has a double title and extra width because tickets, "Ingresos" and "Gastos"
    // show their own date while the other tables show a due date. Those others also count in the
    // balance only once paid.
    return descripcion("frmCajas", "Documentos de la caja : ", cabeza("Fecha/Vencimiento", 1600) << importe("Importe"),
                       {clase(documentos(Tickets, c, MedidaFuente::TotalCobrado), 0), clase(t("Recibos de Clientes"), 1),
                        clase(t("Ingresos"), 1), clase(t("Pagos a Proveedores"), -1),
                        clase(t("Pagos a Representantes"), -1), clase(t("Pagos a Dependientes"), -1),
                        clase(t("Gastos"), -1), clase(t("Cobros de Notas de Venta"), 1, true),
                        clase(t("Pagos de Notas de Compra"), -1, true)});
}

// Built once, on the first call, and never changed afterwards. Tables and fills hold pointers and
// references to its elements, so it must stay constant for the whole run.
const QList<DescripcionDocumentos>& descripciones()
{
    static const QList<DescripcionDocumentos> d{articulos(),      clientes(),     proveedores(),
                                                representantes(), dependientes(), cajas()};
    return d;
}

}  // namespace

const DescripcionDocumentos* descripcion_documentos(const QString& ventana)
{
    // The loop variable has to be a reference: the address returned is that of the element in the
    // static list, and a copy would be gone on return.
    for (const DescripcionDocumentos& d : descripciones())
        if (d.ventana.compare(ventana, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

QStringList ventanas_con_documentos()
{
    QStringList r;
    for (const DescripcionDocumentos& d : descripciones())
        r << d.ventana;
    return r;
}

// The texts returned here are compared exactly with `nombre` when a fill is built, so what the
// combo passes back must be unaltered.
QStringList entradas_documentos(const DescripcionDocumentos& d, bool serie_b)
{
    QStringList r{EntradaTodos};
    for (const ClaseDocumentos& c : d.clases)
        if (serie_b || !c.serie_b)
            r << c.nombre;
    return r;
}

QString titulo_documentos(const DescripcionDocumentos& d, const QString& codigo, const QString& nombre)
{
    return d.titulo + codigo + QStringLiteral(" - ") + nombre;
}

QString rotulo_total(const DescripcionDocumentos& d, bool todos)
{
    if (!todos)
        return QStringLiteral("Suma:");
    return d.cantidades ? QStringLiteral("Cantidad:") : QStringLiteral("Saldo:");
}

QString rotulo_seleccion(const DescripcionDocumentos& d, bool todos)
{
    if (!todos)
        return QStringLiteral("Suma Seleccionados:");
    return d.cantidades ? QStringLiteral("Cantidad Seleccionada:") : QStringLiteral("Saldo Seleccionados:");
}

QVariant codigo_documentos(const DescripcionDocumentos& d, const QString& codigo)
{
    // The first kind can stand for the rest because the kinds of one descriptor share the same
    // `seleccion`: Articulo in the article window, Tercero in the others. A descriptor mixing the
    // two would need a code per kind.
    return d.clases.isEmpty() ? QVariant() : codigo_fuente(d.clases.constFirst().fuente.seleccion, codigo);
}

// ---------------------------------------------------------------- the rows

TablaDocumentos::TablaDocumentos(const DescripcionDocumentos& d, bool todos, bool con_empresa)
    : d_(&d), todos_(todos), conEmpresa_(con_empresa)
{
}

// Same order and length as columnas(), with "Empresa" last, so position i means the same column in
// both and in celda().
QList<DatoDocumento> TablaDocumentos::datos() const
{
    QList<DatoDocumento> r;
    for (const ColumnaDocumentos& c : d_->columnas)
        r << c.dato;
    if (conEmpresa_)
        r << DatoDocumento::Empresa;
    return r;
}

QList<ColumnaListado> TablaDocumentos::columnas(bool dual) const
{
    QList<ColumnaListado> r;
    // A column without a dual width keeps its normal one: "Importe" goes from 1100 to 2100 in two
    // currencies, while "Numero" stays at 850. The sum tag and header arrow keep their defaults.
    for (const ColumnaDocumentos& c : d_->columnas)
        r << ColumnaListado{c.titulo, dual && c.ancho_dual > 0 ? c.ancho_dual : c.ancho, c.derecha};
    if (conEmpresa_)
        r << ColumnaListado{QStringLiteral("Empresa"), 3000, false};
    return r;
}

int TablaDocumentos::filas() const
{
    // The extra row exists only when pon_ninguno(true) was called and the table is empty. The fill
    // in this file does not set that flag, so its caller has to; with rows present the flag has no
    // effect.
    return ninguno_ && filas_.empty() ? 1 : static_cast<int>(filas_.size());
}

QString TablaDocumentos::texto_celda(const FilaDocumento& f, DatoDocumento dato) const
{
    const ClaseDocumentos& k = clase(f);
    // True for document headers, false for treasury rows and article lines. It separates an
    // agent's invoices from the payments listed among them.
    const bool documento = k.fuente.origen == OrigenFuente::Cabeceras;
    switch (dato) {
    case DatoDocumento::Documento: return k.nombre;
    case DatoDocumento::Numero: return QString::number(f.numero);
    case DatoDocumento::Fecha:
        // Day 0 means the row had no valid date, and gives an empty cell instead of a date
        // thousands of years back.
        return f.dia ? QDate::fromJulianDay(f.dia).toString(QStringLiteral("dd-MM-yyyy")) : QString();
    case DatoDocumento::Tercero: return f.tercero >= 0 ? terceros_.at(f.tercero) : QString();
    case DatoDocumento::Cantidad: return formatea(f.importe, Cantidades);
    case DatoDocumento::Precio: return importe_dual(f.segundo);
    case DatoDocumento::Porcentaje: return documento ? formatea_simple(f.porcentaje) : QString();
    case DatoDocumento::Importe: return importe_dual(f.importe);
    case DatoDocumento::Entrega: return k.resta_cobrado ? importe_dual(f.segundo) : QString();
    // A payment's `segundo` holds its "Entrega" value, not a total, so the payment shows its own
    // amount in this column.
    case DatoDocumento::Total: return importe_dual(documento ? f.segundo : f.importe);
    case DatoDocumento::Empresa: return empresa(f).texto;
    }
    // The switch has no default, so compilers that check enum switches can report a new
    // DatoDocumento value left without a case.
    return {};
}

QString TablaDocumentos::celda(int fila, int columna) const
{
    // When the table has rows, row 0 never enters this branch, so "[Ninguno]" cannot appear beside
    // real rows.
    if (fila < 0 || static_cast<std::size_t>(fila) >= filas_.size())
        return fila == 0 && ninguno_ && columna == 0 ? FilaNinguna : QString();
    const FilaDocumento& f = filas_[static_cast<std::size_t>(fila)];
    const int n = static_cast<int>(d_->columnas.size());
    if (columna >= 0 && columna < n)
        return texto_celda(f, d_->columnas.at(columna).dato);
    // "Empresa" is not in the descriptor; it sits just past its last column. The customers' list
    // has five columns, 0 to 4, so "Empresa" is column 5.
    if (columna == n && conEmpresa_)
        return texto_celda(f, DatoDocumento::Empresa);
    return {};
}

QVariant TablaDocumentos::clave(int fila) const
{
    if (fila < 0 || static_cast<std::size_t>(fila) >= filas_.size())
        return {};
    // The key is the row's index in `filas_`, not its place on screen, so suma() finds the right
    // rows even after a view has sorted them.
    return fila;
}

QVariant TablaDocumentos::valor_orden(int fila, int columna) const
{
    // The bound on columns leaves out "Empresa", which therefore sorts by its text.
    if (fila < 0 || static_cast<std::size_t>(fila) >= filas_.size() || columna < 0 ||
        columna >= static_cast<int>(d_->columnas.size()))
        return {};
    const FilaDocumento& f = filas_[static_cast<std::size_t>(fila)];
    const bool documento = clase(f).fuente.origen == OrigenFuente::Cabeceras;
    // Each case must agree with texto_celda(): where that leaves a cell blank, as the percentage
    // of a payment, the value here is invalid, so the blank sorts before real values instead of
    // among the zeros. The C++ type matters too, since celda_mayor() looks only at doubles.
    switch (d_->columnas.at(columna).dato) {
    case DatoDocumento::Numero: return f.numero;
    case DatoDocumento::Fecha: return f.dia ? QVariant(f.dia) : QVariant();
    case DatoDocumento::Cantidad:
    case DatoDocumento::Importe: return f.importe;
    case DatoDocumento::Precio: return f.segundo;
    case DatoDocumento::Porcentaje: return documento ? QVariant(f.porcentaje) : QVariant();
    case DatoDocumento::Entrega: return clase(f).resta_cobrado ? QVariant(f.segundo) : QVariant();
    case DatoDocumento::Total: return documento ? f.segundo : f.importe;
    default: return {};  // texts sort as texts
    }
}

QString TablaDocumentos::celda_mayor(int columna) const
{
    int mayor = -1;
    // Starting below zero lets a column holding only zeros still return a text, since 0 is greater
    // than -1.
    double valor = -1;
    for (std::size_t i = 0; i < filas_.size(); ++i) {
        const QVariant v = valor_orden(static_cast<int>(i), columna);
        // Numbers and dates come as integers and are passed over, so those columns return an empty
        // text. The sign is dropped for the comparison: -1500 wins over 900, and the text returned
        // is that of -1500, sign included.
        if (v.typeId() == QMetaType::Double && std::abs(v.toDouble()) > valor) {
            valor = std::abs(v.toDouble());
            mayor = static_cast<int>(i);
        }
    }
    return mayor >= 0 ? celda(mayor, columna) : QString();
}

double TablaDocumentos::cifra_propia(std::size_t i) const
{
    const FilaDocumento& f = filas_.at(i);
    // A customer's ticket of 50 with 30 collected has a figure of 20; a row of another kind gives
    // its amount unchanged.
    return clase(f).resta_cobrado ? f.importe - f.cobrado : f.importe;
}

double TablaDocumentos::cifra(std::size_t i) const
{
    const FilaDocumento& f = filas_.at(i);
    const ClaseDocumentos& k = clase(f);
    const double x = cifra_propia(i);
    if (!todos_)
        return x;
    if (k.solo_pagados && !f.pagado)
        return 0;
    return k.signo * x;
}

double TablaDocumentos::suma(const QList<QVariant>& claves) const
{
    double s = 0;
    for (const QVariant& c : claves) {
        bool ok = false;
        const int i = c.toInt(&ok);
        // Keys that are invalid, not numeric or out of range are skipped, which covers a selected
        // "[Ninguno]" row. A key given twice is counted twice.
        if (c.isValid() && ok && i >= 0 && static_cast<std::size_t>(i) < filas_.size())
            s += cifra(static_cast<std::size_t>(i));
    }
    return s;
}

QString TablaDocumentos::texto_cifra(double x) const
{
    return formatea(x, d_->cantidades ? static_cast<int>(Cantidades) : vp().MonedaPrincipal);
}

QString TablaDocumentos::texto_otra_moneda(double x) const
{
    const int principal = vp().MonedaPrincipal;
    // A second figure exists only between pesetas and euros; with any other principal currency the
    // text is empty, as it is for quantities.
    if (d_->cantidades || (principal != Pesetas && principal != Euros))
        return {};
    const int otra = principal == Pesetas ? Euros : Pesetas;
    return formatea(convierte(x, principal, otra), otra);
}

// ---------------------------------------------------------------- the fill

CalculoDocumentos::CalculoDocumentos(const DescripcionDocumentos& d, const QString& entrada, bool serie_b,
                                     bool con_empresa)
    : d_(d), tabla_(std::make_shared<TablaDocumentos>(d, entrada == EntradaTodos, con_empresa))
{
    for (int i = 0; i < d.clases.size(); ++i) {
        const ClaseDocumentos& c = d.clases.at(i);
        if (entrada == EntradaTodos ? (serie_b || !c.serie_b) : c.nombre == entrada)
            clases_ << i;
    }
}

void CalculoDocumentos::suma_fichero(QSqlDatabase db, const FiltroEstadistica& filtro, const QString& esquema,
                                     const EmpresaDocumentos& empresa, const std::function<void()>& avance,
                                     const std::function<bool()>& cancelado)
{
    TablaDocumentos& t = *tabla_;
    // Taken before the append, so it is the index this file's entry is about to get. Calling again
    // for the same file would add its rows and its company a second time.
    const auto e = static_cast<std::uint16_t>(t.empresas_.size());
    t.empresas_.append(empresa);
    // Each party's text once per file and side: its name there, or that the file does not hold
    // it. A customer and a supplier of the same code are two parties.
    QHash<std::int64_t, std::int32_t> terceros;
    for (int k : clases_) {
        // Cancelling takes effect between kinds, not within a query. Rows of the kinds already
        // read stay in the table and in its total.
        if (cancelado && cancelado())
            return;
        const ClaseDocumentos& c = d_.clases.at(k);
        const bool deLineas = c.fuente.origen == OrigenFuente::Lineas;
        const TipoDocumento* tipo = deLineas ? busca_tipo_documento(c.fuente.tabla) : nullptr;
        // Bit 32 marks the purchase side and lies above the 32 bits of the code. Customer 7 has
        // key 7 and supplier 7 has key 4294967303, so their names are not mixed up.
        const std::int64_t lado = tipo && tipo->lado == LadoDocumento::Compra ? std::int64_t(1) << 32 : 0;
        const bool comision = c.fuente.medida == MedidaFuente::Comision;
        recorre_filas_fuente(
            db, c.fuente, filtro,
            [&](const FilaFuente& r) {
                FilaDocumento f;
                f.numero = r.numero;
                f.dia = r.fecha.isValid() ? static_cast<std::int32_t>(r.fecha.toJulianDay()) : 0;
                f.empresa = e;
                // Kind positions are stored in one byte, so a descriptor can hold at most 256
                // kinds.
                f.clase = static_cast<std::uint8_t>(k);
                f.pagado = r.pagado;
                if (deLineas) {
                    // The quantity as shown is what the figures add.
                    f.importe = redondea_como(r.cantidad, Cantidades);
                    f.segundo = r.precio;
                    // A line without a party keeps -1, which texto_celda() shows as an empty cell.
                    if (r.hay_tercero) {
                        // The unsigned cast keeps a negative code within the low 32 bits; sign
                        // extension would set the side bit and merge the two sides.
                        const std::int64_t clave = lado | static_cast<std::uint32_t>(r.tercero);
                        auto i = terceros.constFind(clave);
                        if (i == terceros.constEnd()) {
                            // The name is copied into a QString with its explicit length, so it
                            // needs no terminating zero.
                            const QString nombre = r.existe_tercero
                                                       ? QString::fromUtf8(r.nombre_tercero.data(),
                                                                           static_cast<qsizetype>(r.nombre_tercero.size()))
                                                       : TextoNoExiste;
                            t.terceros_ << QString::number(r.tercero) + QStringLiteral(" - ") + nombre;
                            // insert() may rearrange the hash, so the iterator is taken anew from
                            // its result. The stored value is the index of the text just appended,
                            // hence the size less one.
                            i = terceros.insert(clave, static_cast<std::int32_t>(t.terceros_.size()) - 1);
                        }
                        f.tercero = *i;
                    }
                } else {
                    f.importe = r.importe;
                    // `segundo` has one meaning per kind: the document total when commissions are
                    // measured, what was handed over otherwise. texto_celda() and valor_orden()
                    // rely on this choice.
                    f.segundo = comision ? r.total : r.entrega;
                    f.cobrado = r.cobrado;
                    f.porcentaje = r.porcentaje;
                }
                t.filas_.push_back(f);
                // The row must be in the table first, since cifra() reads it by index. Adding to
                // the total row by row keeps it in step with the rows if the query throws halfway.
                t.total_ += t.cifra(t.filas_.size() - 1);
            },
            esquema);
        // Not reached for a kind that was cancelled or whose query threw, so the calls count
        // finished kinds and can be measured against consultas_por_fichero().
        if (avance)
            avance();
    }
}

}  // namespace tpv

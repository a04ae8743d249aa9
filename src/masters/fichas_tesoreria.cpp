/*
 * Turns one row of a table of treasury kinds, plus the treasury descriptor of the same table, into
 * the description from which a record window builds its boxes. `descripcion_tesoreria` finds the
 * kind and passes it to one of two builders, for receipts and payments or for income and expenses;
 * both start from `comun` and then append their own fields. The handlers stored in the description
 * run later and share the currency number kept in `VentanaTesoreria`: it must be set before an
 * amount is formatted. The window itself starts empty and is built once, when its document name is
 * written or at the latest when it is shown.
 */
#include "masters/fichas_tesoreria.h"

#include "masters/controles_ficha.h"
#include "masters/moneda_secundaria.h"

#include "base/variables.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "platform/dialogos.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/tesoreria/tesoreria.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <memory>

namespace tpv {

using namespace controles;

// The list is built on the first call and lives until the program ends, so the reference stays
// valid for callers. A new kind needs a row here and also a descriptor that `tabla_tesoreria`
// finds under the same name; with just one of the two, `descripcion_tesoreria` gives its fallback.
const QList<ClaseTesoreria>& clases_tesoreria()
{
    static const QList<ClaseTesoreria> c{
        {QStringLiteral("Recibos de Clientes"), VentanaRecibosPagos, QStringLiteral("recibo "), QStringLiteral("Factura:"), 6002},
        {QStringLiteral("Ingresos"), VentanaIngresosGastos, QStringLiteral("ingreso "), QString(), 6003},
        {QStringLiteral("Cobros de Notas de Venta"), VentanaRecibosPagos, QStringLiteral("cobro "), QStringLiteral("Factura:"), 0},
        {QStringLiteral("Pagos a Proveedores"), VentanaRecibosPagos, QStringLiteral("pago "), QStringLiteral("Factura:"), 6005},
        {QStringLiteral("Pagos a Representantes"), VentanaRecibosPagos, QStringLiteral("pago "), QStringLiteral("Factura:"), 6006},
        {QStringLiteral("Pagos a Dependientes"), VentanaRecibosPagos, QStringLiteral("pago "), QStringLiteral("P.Trabajo:"), 6007},
        {QStringLiteral("Gastos"), VentanaIngresosGastos, QStringLiteral("gasto "), QString(), 6008},
        {QStringLiteral("Pagos de Notas de Compra"), VentanaRecibosPagos, QStringLiteral("pago "), QStringLiteral("Factura:"), 0},
    };
    return c;
}

// The window name must match exactly, the table name in any case. The pair "frmIngresosGastos" and
// "gastos" gives the row spelled "Gastos", while "frmRecibosPagos" and "Gastos" gives nullopt,
// because that kind belongs to the other window.
std::optional<ClaseTesoreria> clase_tesoreria(const QString& ventana, const QString& tabla)
{
    for (const ClaseTesoreria& c : clases_tesoreria())
        if (c.ventana == ventana && c.tabla.compare(tabla, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

namespace {

// Both windows keep the amount in box 1, which lets the currency helpers below serve either of
// them.
constexpr int CampoImporte = 1;

// The currency of a stored row: 1 pesetas, 2 euros; any other value stands for the principal one.
int moneda_de(const QVariant& v)
{
    // A null or non-numeric value reads as 0 here, and so falls to the principal currency too.
    const int m = v.toInt();
    return m == 1 || m == 2 ? m : vp().MonedaPrincipal;
}

// The cast is unchecked: handlers that use it may be attached to a `VentanaTesoreria` and to no
// other record window.
VentanaTesoreria& tesoreria(FicheroMaestro& v)
{
    return static_cast<VentanaTesoreria&>(v);
}

// The name of the row's currency beside its amount, and the sign of the other currency beside
// the converted amount.
void pon_moneda(FicheroMaestro& v, int moneda)
{
    // The window keeps the number because `pon_importe`, the leave rule of the amount and
    // `moneda_importes` read it back from there.
    tesoreria(v).pon_moneda_registro(moneda);
    if (auto* nombre = v.findChild<QLabel*>(QStringLiteral("etiSufijo%1").arg(CampoImporte)))
        nombre->setText(nombre_moneda(moneda));
    // A row in the secondary currency is converted into the principal one, and the other way.
    const bool dual = vp().MonedaDual;
    const bool principalPesetas = vp().MonedaPrincipal == 1;
    const bool enPrincipal = moneda == vp().MonedaPrincipal;
    const QString signo = enPrincipal ? simbolo_moneda_secundaria(principalPesetas)
                                      : simbolo_moneda(principalPesetas ? 2 : 1);  // "Pts" or "€"
    // The two labels exclude each other: a row in pesetas shows the first, any other row the
    // second. Without dual currency both are hidden, though their text is still set.
    if (QLabel* e = v.picEuro(CampoImporte)) {
        e->setText(signo);
        e->setVisible(dual && moneda == 1);
    }
    if (QLabel* p = v.picPts(CampoImporte)) {
        p->setText(signo);
        p->setVisible(dual && moneda != 1);
    }
}

// The amount with the decimals of the row's currency ("1.000" pesetas, "6,01" euros); the amount
// in the other currency follows it.
void pon_importe(FicheroMaestro& v, const QVariant& importe)
{
    // A null amount leaves the box blank, whereas a stored zero is formatted like any other
    // figure. The currency number itself is passed as the format, so the decimals follow the row.
    const QString t = importe.isNull() ? QString() : formatea(QVariant(importe.toDouble()), tesoreria(v).moneda_registro());
    v.pon_texto(CampoImporte, t);
    v.actualiza_conversion(CampoImporte);
}

ControlFicha importe(Posicion pos)
{
    ControlFicha c = campo(CampoImporte, "Importe", "Importe:", ClaseCampo::Importe, 14, pos);
    c.derecha = true;
    c.conversion = true;
    c.sufijo = QStringLiteral(" ");  // the currency's name, set when a row is shown
    // Leaving it puts it in the row's currency's form.
    c.al_salir = AlSalir::Nada;
    // The text is read as a number and written back with the decimals of the row's currency. A
    // blank box stays blank instead of turning into a zero, and the result is true whatever was
    // typed.
    c.regla_salida = [](FicheroMaestro& v, int indice) {
        const QString t = v.texto(indice);
        if (!t.isEmpty())
            v.pon_texto(indice, formatea(QVariant(lee_numero(t)), tesoreria(v).moneda_registro()));
        return true;
    };
    return c;
}

// The column is assigned after the call because it arrives as a QString, while `campo` is given
// plain character strings. Each date made here has `NuevoHoy` as its value for a new row.
ControlFicha fecha(int indice, const QString& campoTabla, const char* etiqueta, Posicion pos)
{
    ControlFicha c = campo(indice, "", etiqueta, ClaseCampo::Fecha, 10, pos);
    c.campo = campoTabla;
    c.nuevo = NuevoHoy;
    return c;
}

// A look-up of a code in `tabla` (shown by `campoNombre`), with quick creation of a missing one.
ControlFicha codigo_de(int indice, const QString& campoTabla, const QString& etiqueta, const QString& tabla,
                       const QString& campoNombre, const QString& que, Posicion pos)
{
    // The look-up is made with empty texts and filled in below, since its names are composed at
    // run time. With `que` as "Caja" the hint reads "  F4 Buscar Caja ".
    ControlFicha c = busqueda(indice, "", "", 6, "", "", pos);
    c.campo = campoTabla;
    c.etiqueta = etiqueta;
    c.tabla = tabla;
    c.campo_nombre = campoNombre;
    c.pista = QStringLiteral("  F4 Buscar ") + que + QLatin1Char(' ');
    return c;
}

// The print formats filed under the kind, and the print dialog on the row shown.
void imprime(FicheroMaestro& v, const QString& tabla, const QString& entrada)
{
    // The pointer owns the window, so it is destroyed on each way out, also when what was made is
    // not a dialog.
    std::unique_ptr<QWidget> w(crea_ventana(QStringLiteral("frmImprimirDocumentos")));
    auto* dialogo = qobject_cast<QDialog*>(w.get());
    if (!dialogo)
        return;  // no print dialog in this program
    // The three members tell the dialog what to print and must be written before it runs. The
    // record is taken from box 0, that is, the number on screen, and the format's code is
    // extracted from the chosen entry.
    pon_miembro(dialogo, QStringLiteral("tabla"), tabla);
    pon_miembro(dialogo, QStringLiteral("CodigoFormato"), codigo_de_lista(entrada));
    pon_miembro(dialogo, QStringLiteral("CodigoRegistro"), v.texto(0));
    if (auto* formato = dialogo->findChild<QLabel*>(QStringLiteral("etiFormato2")))
        formato->setText(entrada);
    dialogos().ejecuta(*dialogo);
}

// The labels window on the kind's table (for customer receipts, the bank direct-debit file).
void disco_banco(const QString& tabla)
{
    // Both conditions are checked before the window is made, so none is created without a main
    // window to show it. The table name is written before showing, as with the other windows
    // opened by name.
    const QString nombre = QStringLiteral("frmEtiquetas");
    if (!existe_ventana(nombre))
        return;
    frmTPV* principal = ventana_principal();
    if (!principal)
        return;
    QWidget* w = crea_ventana(nombre);
    pon_miembro(w, QStringLiteral("tabla"), tabla);
    principal->muestra_hija(w);
}

// What both windows share: words, questions, the number field first, the date field that leads
// the second order and that a save asks for (box `fecha`, the order's tooltip `orden`), the
// toolbar with or without the bank-disk button, the print formats and the row's currency.
DescripcionFicha comun(const QString& ventana, const QString& tabla, const ClaseTesoreria& k, const TablaTesoreria& t,
                       int fecha, const QString& orden, bool banco)
{
    DescripcionFicha d;
    d.nombre = ventana;
    d.titulo = tabla;
    // The words are told apart by position, so their order matters. The blanks at the end let them
    // be joined directly, as the next message does: "El " and "recibo " give "El recibo actual ha
    // sufrido...".
    d.palabras = {tabla,
                  k.sustantivo,
                  QStringLiteral("del "),
                  QStringLiteral("un "),
                  QStringLiteral("el "),
                  QStringLiteral("mostrado "),
                  QStringLiteral("primer "),
                  QStringLiteral("ultimo "),
                  QStringLiteral("nuevo "),
                  t.numero};
    d.mensaje_modificado =
        QStringLiteral("El ") + k.sustantivo + QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    d.ayuda = k.ayuda;
    d.paginas_registro = 0;
    d.indice_nombre = CampoImporte;  // the deletion question names the row by its amount
    d.consejos = {{QStringLiteral("orden codigo"), QStringLiteral("Orden por número (Ctrl+O)")},
                  {QStringLiteral("orden nombre"), orden}};
    // One box serves both as the required field and as the second order: 6, the due date, in
    // receipts and payments, and 4, the date, in income and expenses.
    d.indice_obligatorio = fecha;
    d.indice_orden = fecha;
    // After "imprimir": the bank disk (customer receipts only), help and exit.
    QStringList barra = barra_completa().mid(0, 20);
    if (banco)
        barra << QStringLiteral("banco");
    barra << QString() << QStringLiteral("ayuda") << QStringLiteral("salir") << QString();
    d.barra = barra;
    // The number has to stay in box 0, because `imprime` takes the record to print from there. Its
    // column and caption come from the descriptor: a column "Numero" would give the caption
    // "Numero:".
    ControlFicha numero = campo(0, "", "", ClaseCampo::Largo, 6, en(-1, 0, 0, 0));
    numero.campo = t.numero;
    numero.etiqueta = t.numero + QLatin1Char(':');
    numero.al_salir = AlSalir::Codigo;
    d.controles << numero;
    d.pistas = {{QStringLiteral("imprimir"),
                 QStringLiteral("Imprime el ") + k.sustantivo + QStringLiteral("según el formato de impresión elegido.")}};
    // This handler and the next copy the table name, since they run long after this function and
    // its arguments are gone.
    d.formatos = [tabla] { return entradas_formatos(base_datos(), tabla); };
    d.imprime = [tabla](FicheroMaestro& v, const QString& entrada) { imprime(v, tabla, entrada); };
    // The currency is asked of the window at each call, so it follows the row on screen.
    d.moneda_importes = [](const FicheroMaestro& v) { return static_cast<const VentanaTesoreria&>(v).moneda_registro(); };
    d.al_iniciar = [](FicheroMaestro& v) {
        // The record is all there is: no pages below it.
        v.tabFichero()->hide();
        pon_moneda(v, vp().MonedaPrincipal);
        // In receipts and payments boxes 3 and 4 are look-ups, the party and the till. In income
        // and expenses box 3 is the till and box 4 a date, which is why each label and button is
        // tested before use.
        for (int i : {3, 4})
            if (QLabel* nombre = v.etiNombre(i))
                nombre->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The tooltip is chosen by the look-up's table and not by the box number, since box 3
        // holds a till in one window and a party in the other.
        for (int i : {3, 4})
            if (QAbstractButton* b = v.btnBuscar(i))
                b->setToolTip(v.descripcion().control(i)->tabla == QLatin1String("Cajas") ? QStringLiteral("Busca una caja")
                                                                                         : QStringLiteral("Busca un cliente"));
    };
    // The currency goes first because the amount is formatted with it. In the reverse order,
    // moving from a row in pesetas to one of 6,01 euros would format the new amount by the rules
    // of the old row.
    d.al_mostrar = [](FicheroMaestro& v) {
        pon_moneda(v, moneda_de(v.Fichero()->valor(QStringLiteral("Moneda"))));
        pon_importe(v, v.Fichero()->valor(QStringLiteral("Importe")));
    };
    return d;
}

// Box numbers are identities, not positions: 2 is unused, and the shared handlers count on 1 for
// the amount and on 3 and 4 for the look-ups. The place on screen comes from `en` and
// `fila_entera`, whose second argument picks the frame, 0 for the general data and 1 for the bank.
DescripcionFicha recibos_pagos(const QString& tabla, const ClaseTesoreria& k, const TablaTesoreria& t)
{
    // The exact comparison is enough for the bank button, because `tabla` arrives with the
    // spelling of the table of kinds whatever case the caller used.
    DescripcionFicha d = comun(VentanaRecibosPagos, tabla, k, t, 6, QStringLiteral("Orden por vencimiento (Ctrl+R)"),
                               tabla == QLatin1String("Recibos de Clientes"));
    // The bank's frame under the general fields, not beside them: side by side they take more
    // than a screen 1024 pixels wide.
    d.marcos = {{-1, QString(), 0}, {-1, QStringLiteral("Banco"), 0}};
    d.tamano = QSize(560, 560);
    // Ctrl+9 opens the labels window on the kind's table in every kind, with or without the button.
    d.comandos = {{QStringLiteral("banco"), QStringLiteral("Emisión para Banco (Ctrl+9)"),
                   QStringLiteral("Emisión de disco para Bancos según norma 19."),
                   {TeclaComando::con(Qt::Key_9, Qt::ControlModifier)}, true,
                   [tabla](FicheroMaestro&) { disco_banco(tabla); }}};

    // The party's column name also makes the caption and the search hint, so a single descriptor
    // entry feeds all three.
    const QString tercero = t.tercero;
    // The text shown and the value stored are the same constant, which also lets a new row find
    // its state by text.
    ControlFicha estado = lista("comEstado", "Estado", "Estado:",
                                {{QString::fromLatin1(EstadoPagado), QString::fromLatin1(EstadoPagado)},
                                 {QString::fromLatin1(EstadoPendiente), QString::fromLatin1(EstadoPendiente)}},
                                0, -1, en(-1, 0, 4, 0));
    estado.conserva_estado = true;
    // The column of the source document comes from the descriptor but its caption from the kind:
    // "P.Trabajo:" for payments to employees, "Factura:" for the other five.
    ControlFicha referencia = campo(8, "", "", ClaseCampo::Largo, 6, en(-1, 0, 5, 0));
    referencia.campo = t.referencia;
    referencia.etiqueta = k.referencia;
    referencia.derecha = true;
    ControlFicha orden = campo(9, "Orden", "Orden:", ClaseCampo::Entero, 2, en(-1, 0, 5, 1));
    orden.derecha = true;
    ControlFicha postal_banco = postal(14, "Codigo Postal Banco", 16, en(-1, 1, 2, 0));
    d.controles << importe(en(-1, 0, 0, 1))
                << codigo_de(3, tercero, tercero + QLatin1Char(':'), t.tabla_tercero, t.nombre_tercero, tercero,
                             fila_entera(-1, 0, 1))
                << codigo_de(4, QStringLiteral("Caja"), QStringLiteral("Caja:"), QStringLiteral("Cajas"),
                             QStringLiteral("Nombre"), QStringLiteral("Caja"), fila_entera(-1, 0, 2))
                << fecha(5, QStringLiteral("Fecha Libramiento"), "Fec. Libramiento:", en(-1, 0, 3, 0))
                << fecha(6, QStringLiteral("Vencimiento"), "Vencimiento:", en(-1, 0, 3, 1)) << estado
                << texto(7, "Lugar Libramiento", "Lugar Libramiento:", 40, en(-1, 0, 4, 1)) << referencia << orden
                << texto(10, "Descripcion", "Descripción:", 40, fila_entera(-1, 0, 6))
                << texto(11, "Clausulas", "Claúsulas:", 40, fila_entera(-1, 0, 7))
                << texto(12, "Banco", "Banco:", 40, fila_entera(-1, 1, 0))
                << texto(13, "Domicilio Banco", "Domicilio:", 40, fila_entera(-1, 1, 1)) << postal_banco
                << texto(15, "Poblacion Banco", "Población:", 40, en(-1, 1, 2, 1))
                << texto(16, "Provincia Banco", "Provincia:", 25, en(-1, 1, 3, 0))
                << texto(17, "Pais Banco", "País:", 25, en(-1, 1, 3, 1))
                << texto(18, "Entidad", "Entidad:", 4, en(-1, 1, 4, 0))
                << texto(19, "Sucursal", "Sucursal:", 4, en(-1, 1, 4, 1))
                << texto(20, "DC", "D.C:", 2, en(-1, 1, 5, 0)) << texto(21, "Cuenta", "Cuenta:", 10, en(-1, 1, 5, 1))
                << campo(22, "Observaciones", "Observaciones:", ClaseCampo::Memo, 0, fila_entera(-1, 1, 6));

    // A new row must drop the currency of the row shown before it. Otherwise the amount would be
    // typed in that currency while `valores_registro` stores the row in the principal one.
    d.al_nuevo = [](FicheroMaestro& v) {
        pon_moneda(v, vp().MonedaPrincipal);
        v.actualiza_conversion(CampoImporte);
        // The company's default state, when it is one of the two.
        if (QComboBox* e = v.lista(QStringLiteral("comEstado"))) {
            // `findText` gives -1 for a text that is not in the list, and the selection is then
            // left as it was.
            const int i = e->findText(vp().EstadoRecibos);
            if (i >= 0)
                e->setCurrentIndex(i);
        }
    };
    const QString sustantivo = k.sustantivo.trimmed();
    // The answer is empty when no document owns the movement, and otherwise one sentence naming
    // it, such as "Este pago pertenece a ... nº 12.". The noun was trimmed beforehand because the
    // text after it brings its own blank.
    d.referencias = [tabla, sustantivo](const FicheroMaestro&, const QVariant& codigo) -> QString {
        const std::optional<DocumentoMovimiento> doc =
            documento_de_movimiento(base_datos(), tabla, static_cast<std::int32_t>(codigo.toLongLong()));
        if (!doc)
            return {};
        return QStringLiteral("Este ") + sustantivo + QStringLiteral(" pertenece a ") + doc->nombre +
               QStringLiteral(" nº ") + QString::number(doc->numero) + QLatin1Char('.');
    };
    return d;
}

// The date stands beside the number in the first row and leads the second order, so its box
// number, 4, is also what `comun` receives. No bank button is asked for here.
DescripcionFicha ingresos_gastos(const QString& tabla, const ClaseTesoreria& k, const TablaTesoreria& t)
{
    DescripcionFicha d = comun(VentanaIngresosGastos, tabla, k, t, 4, QStringLiteral("Orden por fecha (Ctrl+R)"), false);
    d.marcos = {{-1, QString(), 0}};
    d.tamano = QSize(560, 300);
    d.controles << importe(en(-1, 0, 1, 0))
                << codigo_de(3, QStringLiteral("Caja"), QStringLiteral("Caja:"), QStringLiteral("Cajas"),
                             QStringLiteral("Nombre"), QStringLiteral("Caja"), fila_entera(-1, 0, 2))
                << fecha(4, QStringLiteral("Fecha"), "Fecha:", en(-1, 0, 0, 1))
                << texto(5, "Causante", "Causante:", 40, fila_entera(-1, 0, 3))
                << texto(6, "Descripcion", "Descripción:", 40, fila_entera(-1, 0, 4))
                << campo(7, "Observaciones", "Observaciones:", ClaseCampo::Memo, 0, fila_entera(-1, 0, 5));
    // As in receipts and payments, the currency returns to the principal one before the conversion
    // is refreshed; there is no state list to preset.
    d.al_nuevo = [](FicheroMaestro& v) {
        pon_moneda(v, vp().MonedaPrincipal);
        v.actualiza_conversion(CampoImporte);
    };
    return d;
}

}  // namespace

DescripcionFicha descripcion_tesoreria(const QString& ventana, const QString& tabla)
{
    const std::optional<ClaseTesoreria> k = clase_tesoreria(ventana, tabla);
    // The descriptor is looked up only when the kind exists, so an empty optional is not
    // dereferenced.
    const TablaTesoreria* t = k ? tabla_tesoreria(k->tabla) : nullptr;
    if (!k || !t) {
        // No kind of this window: nothing to open.
        DescripcionFicha d;
        // The fallback holds the least a window can be built from: one frame, the number box and,
        // as its single word, the unknown name in brackets, for example "[Otros]".
        d.nombre = ventana;
        d.titulo = tabla;
        d.palabras = {QStringLiteral("[%1]").arg(tabla)};
        d.paginas_registro = 0;
        d.controles << campo(0, "Numero", "Número:", ClaseCampo::Largo, 6, en(-1, 0, 0, 0));
        d.marcos = {{-1, QString(), 0}};
        return d;
    }
    // The name passed on is the one in the kind's row, not the caller's. The kind is a local of
    // this function, which is fine because the builders copy the strings their handlers keep.
    return k->ventana == VentanaRecibosPagos ? recibos_pagos(k->tabla, *k, *t) : ingresos_gastos(k->tabla, *k, *t);
}

// ============================================================================ the window

VentanaTesoreria::VentanaTesoreria(const QString& ventana, QWidget* padre)
    : FicheroMaestro(Diferida{}, padre), ventana_(ventana), moneda_(vp().MonedaPrincipal)
{
    // The base was started with `Diferida`, so no box exists yet; `construye` makes them later,
    // once the kind is known.
    setObjectName(ventana);
}

// The first name written decides the kind. A later one is ignored, and `NombreDocumento` goes on
// returning the first.
void VentanaTesoreria::setNombreDocumento(const QString& nombre)
{
    if (construida())
        return;
    nombreDocumento_ = nombre;
    construye(descripcion_tesoreria(ventana_, nombre));
}

// A window shown before a name was written is built here from the unset name, which matches no
// kind and so leads to the fallback description. The build precedes the base's handling, and the
// check keeps a second showing from building again.
void VentanaTesoreria::showEvent(QShowEvent* evento)
{
    if (!construida())
        construye(descripcion_tesoreria(ventana_, nombreDocumento_));
    FicheroMaestro::showEvent(evento);
}

// The currency is added to the values just while a row is being added. For an edited row nothing
// is added here, so the stored currency is not replaced by the principal one.
QVariantMap VentanaTesoreria::valores_registro() const
{
    QVariantMap m = FicheroMaestro::valores_registro();
    if (Anadiendo())
        m.insert(QStringLiteral("Moneda"), vp().MonedaPrincipal);
    return m;
}

}  // namespace tpv

// The cash close window: opened from its menu entry after the till-opening dialog, the till and
// the day, the earlier-close warning once; F5 building the list and the labels; the "Destacado"
// mark with serie B; the closing only after its question, its messages after it, the window
// closing, and nothing at all before the list was shown; sorting by value; the list printed
// whole or by selection; the receipt-printer buttons; the keys.
#include "support/ficha_prueba.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "platform/impresoras.h"
#include "output/claves_dispositivos.h"
#include "output/impresion_documento.h"
#include "output/puertos_prueba.h"
#include "pos/cierre_caja.h"
#include "pos/inicio_ticket.h"
#include "pos/registro_tpv.h"
#include "rules/numeros/conversiones.h"
#include "shell/comandos.h"
#include "support/documento_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTreeView>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Fixture with a till, three customers and the company row, but no sales: a test that needs
// movements calls dia() before it opens the window and presses F5. Printing goes to a recorder
// instead of a printer, so the tests read back the texts that were drawn.
class CierreCajaVentana : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        euros_y_pesetas();
        // Gives the list its two extra columns for the mark, eight instead of six, and leaves
        // label 12 visible. A test that wants the plain list has to turn this off before it opens
        // the window.
        vp().ModoBActivo = true;
        // These two codes match the customers inserted below, "Contado" and "Tarjetas"; change
        // them together.
        vp().ClienteTickets = 1;
        vp().ClienteTarjeta = 2;
        registra_ventanas_tpv();
        registra_ventana_cierre(principal.get());
        principal->actualiza_disponibles();
        inserta(QStringLiteral("Datos Empresa"), {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Poblacion"), QStringLiteral("Soria")}});
        // The opening balance that the window shows in label 10 and that the final sum starts
        // from. Till 1 is the only one inserted, so any other code shows as not existing.
        inserta_parte(QStringLiteral("Cajas"), 1, QStringLiteral("CENTRO"), {{QStringLiteral("Saldo Inicial"), 100.0}});
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Contado"));
        inserta_parte(QStringLiteral("Clientes"), 2, QStringLiteral("Tarjetas"));
        inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Ferretería Sol"));
    }

    // Writes one ticket of today on till 1 straight into the tables, with one line for each price
    // that is not zero. The default `precio2` of 0 therefore means a ticket with a single line.
    static void ticket(std::int32_t numero, const QString& forma, double precio, double iva, double entrega,
                       double precio2 = 0)
    {
        // The ticket number doubles as the seconds, so ticket 1 is listed with "Hora: 09:00:01".
        // Numbers must stay below 60, or the time is not valid.
        const QDateTime hora(QDate::currentDate(), QTime(9, 0, numero));
        Escritor(base_datos(), QStringLiteral("Cabecera Tickets de Venta"))
            .inserta(QVariantMap{{QStringLiteral("Numero"), numero},      {QStringLiteral("Fecha"), hora.date()},
                                 {QStringLiteral("Hora"), hora},          {QStringLiteral("Moneda"), 2},
                                 {QStringLiteral("Cliente"), 1},          {QStringLiteral("Caja"), 1},
                                 {QStringLiteral("Forma de Pago"), forma}, {QStringLiteral("Entrega"), entrega}});
        int linea = 0;
        // The line number advances only when a line is written, so the lines run from 1 without
        // gaps. The prices already carry the tax: 9,00 and 2,42 make the 11,42 that the list
        // shows, whatever `iva` says.
        for (double p : {precio, precio2})
            if (p != 0)
                Escritor(base_datos(), QStringLiteral("Lineas Tickets de Venta"))
                    .inserta(QVariantMap{{QStringLiteral("Numero"), numero}, {QStringLiteral("Linea"), ++linea},
                                         {QStringLiteral("Articulo"), QStringLiteral("A")},
                                         {QStringLiteral("Cantidad"), 1}, {QStringLiteral("Precio"), p},
                                         {QStringLiteral("IVA"), iva}});
    }
    // The day most tests share, five movements in the order F5 lists them: cash ticket 1 for
    // 11,42, card ticket 2 for 100,00, cash ticket 3 for 20,00, a paid receipt of 40,00 and an
    // expense of 5,00. Row numbers, sums and sort orders in the tests all rest on these amounts.
    static void dia()
    {
        ticket(1, QStringLiteral("Efectivo"), 9.00, 21, 11.42, 2.42);  // 11,42; 2,42 after its first line
        ticket(2, QStringLiteral("Tarjeta"), 100.00, 21, 100.00);
        ticket(3, QStringLiteral("Efectivo"), 20.00, 10, 20.00);
        inserta(QStringLiteral("Recibos de Clientes"),
                {{QStringLiteral("Numero Recibo"), 1}, {QStringLiteral("Vencimiento"), QDate::currentDate()},
                 {QStringLiteral("Importe"), 40.0}, {QStringLiteral("Moneda"), 2}, {QStringLiteral("Caja"), 1},
                 {QStringLiteral("Cliente"), 7}, {QStringLiteral("Estado"), QStringLiteral("Pagado")}});
        inserta(QStringLiteral("Gastos"), {{QStringLiteral("Numero Gasto"), 1}, {QStringLiteral("Fecha"), QDate::currentDate()},
                                           {QStringLiteral("Importe"), 5.0}, {QStringLiteral("Moneda"), 2},
                                           {QStringLiteral("Caja"), 1}, {QStringLiteral("Causante"), QStringLiteral("Luz")}});
    }

    // Opens the window directly, without the till dialog that the menu entry puts in front. It
    // leaves the focus on the button that shows the list, so each test starts its keys from the
    // same place. The list itself stays unread until the test asks for it.
    frmCierreCaja* abre_cierre(std::int32_t caja = 1)
    {
        auto* v = qobject_cast<frmCierreCaja*>(principal->abre_ventana(QStringLiteral("frmCierreCaja"), {{QStringLiteral("CajaActual"), caja}}));
        EXPECT_NE(v, nullptr);
        procesa();
        v->btnCierre(MostrarCierre)->setFocus();
        procesa();
        return v;
    }
    static QStringList fila(const frmCierreCaja* v, int f)
    {
        QStringList r;
        for (int c = 0; c < v->columnas(); ++c)
            r << v->celda(f, c);
        return r;
    }
    static QStringList columna(const frmCierreCaja* v, int c)
    {
        QStringList r;
        for (int f = 0; f < v->filas(); ++f)
            r << v->celda(f, c);
        return r;
    }
    // Makes row `f` the current one and the whole selection. The explicit select replaces any
    // earlier selection and takes the full row, which matters to the keys that act on the selected
    // rows.
    static void selecciona(frmCierreCaja* v, int f)
    {
        QTreeView* l = v->lvListados();
        l->setFocus();
        l->setCurrentIndex(l->model()->index(f, 0));
        l->selectionModel()->select(l->model()->index(f, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        procesa();
    }
    // Counts the windows open in the main area; the tests use it to see that a window has really
    // gone, or has stayed.
    int hijas() const { return int(principal->area()->subWindowList().size()); }
    static QString hoy() { return QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")); }

    // Must be declared before `superficie_`: members are initialised in order of declaration, and
    // the factory below copies this pointer. Each surface the factory makes writes to this same
    // record, and the shared ownership keeps it alive for as long as one of them needs it.
    std::shared_ptr<RegistroImpresion> impreso = std::make_shared<RegistroImpresion>();

private:
    // As members, both replacements are made while the fixture is being built, so they are in
    // place before SetUp runs.
    Restaura impresoras_ = sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>(QStringList{"Laser"}));
    Restaura superficie_ =
        sustituye(instala_fabrica_superficie, [r = impreso] { return std::make_unique<ImpresionGrabada>(r); });
};

// Accepting or rejecting the till dialog leads to the same window. The scripted answer fills in
// nothing, so the stored last till is what the test provides to name till 1.
TEST_F(CierreCajaVentana, TheMenuEntryAsksTheTillThenOpensTheCloseOfThatTillAndDay)
{
    for (const int resultado : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        escribe_ajuste(ajuste::UltimaCaja, QStringLiteral("1"));
        QString modal;
        // Queued before the entry runs, because the dialog is shown and answered inside that call.
        // That is also why the lambda may hold the locals of this round by reference.
        g().en_modal([&](QDialog& d) {
            modal = d.windowTitle();
            return resultado;
        });
        ASSERT_TRUE(principal->ejecuta_entrada(ComandoCierreCaja));
        procesa();
        EXPECT_EQ(modal, TituloInicioTicket);
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        auto* v = s ? qobject_cast<frmCierreCaja*>(s->widget()) : nullptr;
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->windowTitle(), "Cierre de Caja");
        EXPECT_EQ(v->CajaActual, 1);
        EXPECT_EQ(v->etiNombre(0)->text(), "1 - CENTRO");
        EXPECT_EQ(v->etiNombre(1)->text(), hoy());
        EXPECT_EQ(v->chkDual()->text(), "Importes en Euros y Pts.");
        EXPECT_FALSE(v->etiNombre(12)->isHidden());
        EXPECT_EQ(v->filas(), 0);  // until F5
    }
    // Each use opens one more; no password is asked: the entry sets no access level.
    EXPECT_EQ(hijas(), 2);
    EXPECT_EQ(mostrados(), QStringList({"tpv::frmInicioTicket", "tpv::frmInicioTicket"}));
}

// The earlier close is an invoice of today with "Cierre Caja" set, and that row names no till.
// Opening till 9, which does not exist, still brings the warning, and the window opens all the
// same.
TEST_F(CierreCajaVentana, AnEarlierCloseOfTheDayIsToldOnceAndTheTillMayCloseAgain)
{
    inserta(QStringLiteral("Cabecera Facturas de Venta"),
            {{QStringLiteral("Numero"), 5}, {QStringLiteral("Fecha"), QDate::currentDate()}, {QStringLiteral("Cierre Caja"), true}});
    frmCierreCaja* v = abre_cierre(9);
    EXPECT_EQ(v->etiNombre(0)->text(), "9 -  ¡¡ NO EXISTE !! ");
    EXPECT_EQ(mostrados(), QStringList{"Ya existe un cierre de caja con fecha " + hoy() + "\nen la factura de venta nº 5"});
    // Coming back to the window must not repeat the warning, so the count stays at one.
    reactiva(v);
    EXPECT_EQ(mostrados().size(), 1);
}

TEST_F(CierreCajaVentana, F5ListsTheDayAndWritesTheLabels)
{
    dia();
    frmCierreCaja* v = abre_cierre();
    pulsa(Qt::Key_F5);
    EXPECT_TRUE(mostrados().isEmpty());
    ASSERT_EQ(v->filas(), 5);
    EXPECT_EQ(v->columnas(), 8);
    EXPECT_EQ(fila(v, 0), QStringList({"Ticket de Venta", "Efectivo", "1", hoy(), "11,42", "Hora: 09:00:01", "", ""}));
    EXPECT_EQ(fila(v, 3), QStringList({"Recibo de Cliente", "", "1", hoy(), "40,00", "Cliente: 7 - Ferretería Sol", "", ""}));
    EXPECT_EQ(fila(v, 4), QStringList({"Gasto", "", "1", hoy(), "5,00", "Causante: Luz", "", ""}));

    // Gathered into one list so that a failure shows all the labels side by side.
    const QStringList etiquetas{v->etiCampo(2)->text(), v->etiNombre(2)->text(), v->etiCampo(3)->text(),
                                v->etiNombre(3)->text(), v->etiCampo(4)->text(), v->etiNombre(4)->text(),
                                v->etiCampo(9)->text(),  v->etiNombre(9)->text(), v->etiNombre(10)->text(),
                                v->etiNombre(11)->text()};
    // Cash is 11,42 + 20,00 = 31,42. The last figure is 100,00 + 31,42 + 40,00 - 5,00 = 166,42:
    // the expense is subtracted, and only one 100,00 goes in although the opening balance and the
    // card ticket both come to that amount.
    EXPECT_EQ(etiquetas, QStringList({"2 Tickets Efectivo:", "31,42", "1 Tickets Tarjeta:", "100,00",
                                      "1 Recibos Clientes:", "40,00", "1 Gastos:", "5,00", "100,00", "166,42"}));

    // Ticked, the amounts written from then on carry the other currency; the balance does not.
    v->chkDual()->setChecked(true);
    // Ticking the box rewrites nothing by itself; the label changes with the next F5.
    EXPECT_EQ(v->etiNombre(11)->text(), "166,42");
    pulsa(Qt::Key_F5);
    // Without the part in parentheses the amount is the same as before, and the next check proves
    // that such a part was added.
    EXPECT_EQ(quita_parentesis(v->etiNombre(11)->text()), "166,42");
    EXPECT_NE(v->etiNombre(11)->text(), "166,42");
    EXPECT_EQ(quita_parentesis(v->celda(0, ColImporte)), "11,42");
    EXPECT_EQ(v->etiNombre(10)->text(), "100,00");
}

TEST_F(CierreCajaVentana, WithNothingPendingTheListSaysSoAndStillShowsTheMovements)
{
    dia();
    // With no condition, this marks all three tickets as invoiced. Only the receipt and the
    // expense are left to list, and the ticket labels count 0.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Tickets de Venta\" SET \"Facturado\" = 1"));
    frmCierreCaja* v = abre_cierre();
    pulsa(Qt::Key_F5);
    EXPECT_EQ(mostrados(), QStringList{"No existe ningún ticket pendiente de facturar.\n "});
    EXPECT_EQ(columna(v, ColDocumento), QStringList({"Recibo de Cliente", "Gasto"}));
    EXPECT_EQ(v->etiCampo(2)->text(), "0 Tickets Efectivo:");
}

TEST_F(CierreCajaVentana, F12MarksTheSelectedTicketDestacadoAndTakesTheMarkOff)
{
    dia();
    frmCierreCaja* v = abre_cierre();
    pulsa(Qt::Key_F5);
    selecciona(v, 0);
    pulsa(Qt::Key_F12);
    EXPECT_EQ(v->celda(0, ColDestacado), "Destacado");
    // The marked amount is the ticket less its first line: 11,42 - 9,00 = 2,42. A ticket with a
    // single line would not show this difference.
    EXPECT_EQ(v->celda(0, ColImporteDestacado), "2,42");
    // The mark is kept in the data of the close as well as in the cell. Ticket 0 is row 0 here
    // because the list has not been sorted.
    EXPECT_TRUE(v->cierre()->tickets[0].destacado);
    EXPECT_EQ(v->etiNombre(2)->text(), "31,42");  // no sum moves
    pulsa(Qt::Key_F12);
    EXPECT_EQ(v->celda(0, ColDestacado), "");
    EXPECT_EQ(v->celda(0, ColImporteDestacado), "");
    // A receipt is no sale: it takes no mark.
    selecciona(v, 3);
    pulsa(Qt::Key_F12);
    EXPECT_EQ(v->celda(3, ColDestacado), "");
    // Marked again, reading the list again drops it.
    selecciona(v, 0);
    pulsa(Qt::Key_F12);
    pulsa(Qt::Key_F5);
    EXPECT_EQ(v->celda(0, ColDestacado), "");
    EXPECT_TRUE(mostrados().isEmpty());
}

TEST_F(CierreCajaVentana, WithoutSerieBTheListHasSixColumnsAndF12DoesNothing)
{
    // Set before the window opens, since label 12 is checked before the list is read.
    vp().ModoBActivo = false;
    dia();
    frmCierreCaja* v = abre_cierre();
    EXPECT_TRUE(v->etiNombre(12)->isHidden());
    pulsa(Qt::Key_F5);
    EXPECT_EQ(v->columnas(), 6);
    selecciona(v, 0);
    pulsa(Qt::Key_F12);
    EXPECT_FALSE(v->cierre()->tickets[0].destacado);
}

TEST_F(CierreCajaVentana, BeforeTheListIsShownTheClosingWritesNothingSaysNothingAndClosesTheWindow)
{
    dia();
    // A guarded pointer, because the click destroys the window; a plain one would be left dangling
    // and could not tell that it had gone.
    const QPointer<frmCierreCaja> v(abre_cierre());
    v->btnCierre(FacturarCierre)->click();
    procesa();
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(filas(QStringLiteral("Cabecera Facturas de Venta")), 0);
    EXPECT_EQ(filas(QStringLiteral("Tickets en Facturas de Venta")), 0);
    // The one receipt is the one dia() wrote, so the closing has added none.
    EXPECT_EQ(filas(QStringLiteral("Recibos de Clientes")), 1);
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(hijas(), 0);
}

TEST_F(CierreCajaVentana, TheClosingIsWrittenOnlyAfterItsQuestionAndItsMessagesComeAfter)
{
    dia();
    frmCierreCaja* v = abre_cierre();
    pulsa(Qt::Key_F5);
    EXPECT_EQ(v->filas(), 5);
    // No: nothing written, the window stays.
    g().responde(Respuesta::No);
    v->btnCierre(FacturarCierre)->click();
    procesa();
    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_EQ(mostrados()[0], "¿Desea generar las facturas del cierre de la caja 1 - CENTRO con fecha " + hoy() + "?");
    EXPECT_EQ(filas(QStringLiteral("Cabecera Facturas de Venta")), 0);
    EXPECT_EQ(hijas(), 1);

    // Taken before the second click, after which `v` may no longer be used.
    const QPointer<frmCierreCaja> ventana(v);
    g().responde(Respuesta::Si);
    v->btnCierre(FacturarCierre)->click();
    procesa();
    // The first entry is the question answered No, so it is skipped. Cash tickets 1 and 3 go into
    // invoice 1 and card ticket 2 into invoice 2, which gives two headers and three linked tickets
    // below. The refused attempt used up no number.
    EXPECT_EQ(mostrados().mid(1), QStringList({
                                      "¿Desea generar las facturas del cierre de la caja 1 - CENTRO con fecha " + hoy() + "?",
                                      "Se ha generado correctamente la factura nº 1\ncomo cierre de caja de los Tickets en Efectivo.",
                                      "Se ha generado correctamente la factura nº 2\ncomo cierre de caja de los Tickets de Tarjeta.",
                                  }));
    EXPECT_EQ(filas(QStringLiteral("Cabecera Facturas de Venta")), 2);
    EXPECT_EQ(filas(QStringLiteral("Tickets en Facturas de Venta")), 3);
    EXPECT_TRUE(ventana.isNull());
    EXPECT_EQ(hijas(), 0);
}

TEST_F(CierreCajaVentana, AClosingWithNothingPendingSaysSoAndClosesTheWindow)
{
    frmCierreCaja* v = abre_cierre();
    pulsa(Qt::Key_F5);
    v->btnCierre(FacturarCierre)->click();
    procesa();
    // Two messages from two places: F5 gives the one ending in a line break and a space, the
    // closing gives the plain one. No question comes between them, since there is nothing to
    // invoice.
    EXPECT_EQ(mostrados(), QStringList({"No existe ningún ticket pendiente de facturar.\n ",
                                        "No existe ningún ticket pendiente de facturar."}));
    EXPECT_EQ(filas(QStringLiteral("Cabecera Facturas de Venta")), 0);
    EXPECT_EQ(hijas(), 0);
}

TEST_F(CierreCajaVentana, AHeaderClickSortsByValueAndAgainTheOtherWay)
{
    dia();
    frmCierreCaja* v = abre_cierre();
    pulsa(Qt::Key_F5);
    QHeaderView* h = v->lvListados()->header();
    // Emitting the signal runs the same handler as a click, without depending on where the header
    // is drawn. The handler keeps the column and direction between clicks, so the second one on
    // the same column turns the order round.
    Q_EMIT h->sectionClicked(ColImporte);
    procesa();
    // 5,00 < 11,42 < 20,00 < 40,00 < 100,00, not as texts.
    EXPECT_EQ(columna(v, ColImporte), QStringList({"5,00", "11,42", "20,00", "40,00", "100,00"}));
    Q_EMIT h->sectionClicked(ColImporte);
    procesa();
    EXPECT_EQ(columna(v, ColImporte), QStringList({"100,00", "40,00", "20,00", "11,42", "5,00"}));
    // A column not sorted before starts in ascending order, so "Gasto" comes ahead of "Recibo de
    // Cliente" and "Ticket de Venta".
    Q_EMIT h->sectionClicked(ColDocumento);
    procesa();
    EXPECT_EQ(columna(v, ColDocumento).first(), "Gasto");
    // Read again, the rows stand in the order read.
    pulsa(Qt::Key_F5);
    EXPECT_EQ(columna(v, ColNumero), QStringList({"1", "2", "3", "1", "1"}));
}

TEST_F(CierreCajaVentana, F8PrintsTheWholeListAndF9TheSelectedRows)
{
    dia();
    frmCierreCaja* v = abre_cierre();
    pulsa(Qt::Key_F5);
    // Returns the texts printed since the last call and empties the record, so that what F9 prints
    // is not mixed with what F8 printed.
    const auto textos = [&] {
        QStringList r;
        for (const LlamadaImpresion& l : *impreso)
            if (l.tipo == LlamadaImpresion::Tipo::Texto)
                r << l.texto;
        impreso->clear();
        return r;
    };
    pulsa(Qt::Key_F8);
    const QStringList todo = textos();
    EXPECT_TRUE(todo.contains("Cierre de Caja"));
    EXPECT_TRUE(todo.contains("Importe"));
    EXPECT_EQ(todo.count("Ticket de Venta"), 3);
    EXPECT_TRUE(todo.contains("Causante: Luz"));
    selecciona(v, 3);
    pulsa(Qt::Key_F9);
    const QStringList seleccion = textos();
    EXPECT_EQ(seleccion.count("Ticket de Venta"), 0);
    EXPECT_TRUE(seleccion.contains("Cliente: 7 - Ferretería Sol"));
    EXPECT_FALSE(seleccion.contains("Causante: Luz"));
    EXPECT_TRUE(mostrados().isEmpty());
}

TEST_F(CierreCajaVentana, AReceiptPrinterButtonRunsItsPrintoutOrSaysItIsNotAvailable)
{
    frmCierreCaja* v = abre_cierre();
    // An empty function stands for a button with no printout, which must give a message naming the
    // button.
    conecta_impresion_cierre(ImprimirCierre, {});
    v->btnCierre(ImprimirCierre)->click();
    EXPECT_EQ(mostrados(), QStringList{"La impresión \"Imprimir Cierre de Caja\" no está disponible."});
    int veces = 0;
    conecta_impresion_cierre(ResumenCompleto, [&](frmCierreCaja& w) {
        EXPECT_EQ(&w, v);
        ++veces;
    });
    v->btnCierre(ResumenCompleto)->click();
    // The replacements are made by button and not by window, so they would outlast this test. This
    // puts the usual printouts back before `veces` and `v`, which the lambda holds by reference,
    // go out of scope.
    conecta_impresiones_cierre();
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(mostrados().size(), 1);
    // Each button has its own printout again: the close goes to the receipt printer, read
    // first since the list was never shown.
    PuertoParalelo lpt1(QStringLiteral("LPT1"));
    if (!lpt1.valido())
        GTEST_SKIP() << "no FIFO to stand in for the printer";
    escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("Impresora"));
    v->btnCierre(ImprimirCierre)->click();
    // The receipt is sent apart from the click, so the port is read only after the sending has
    // ended.
    espera_tickets_enviados();
    EXPECT_TRUE(v->cierre().has_value());
    const QByteArray recibido = lpt1.recibido(400);
    EXPECT_TRUE(recibido.contains("Cierre de Caja")) << recibido.toStdString();
    // Reading the list said so: this fixture's till has nothing pending.
    EXPECT_TRUE(mostrados().value(1).startsWith(QStringLiteral("No existe ningún ticket pendiente de facturar.")));
    EXPECT_EQ(mostrados().size(), 2) << mostrados().join('|').toStdString();
}

TEST_F(CierreCajaVentana, CtrlSClosesTheWindowAndCtrlFIsSwallowed)
{
    frmCierreCaja* v = abre_cierre();
    // The key must leave the window open; only the Ctrl+S that follows closes it.
    pulsa(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(hijas(), 1);
    const QPointer<frmCierreCaja> ventana(v);
    pulsa(Qt::Key_S, Qt::ControlModifier);
    procesa();
    EXPECT_TRUE(ventana.isNull());
}

// Not a check: with TPV_CAPTURAS naming a folder, and a real display (Xvfb), the close of a day
// saved there for a look by eye (--gtest_also_run_disabled_tests --gtest_filter='*Screenshots*').
TEST_F(CierreCajaVentana, DISABLED_Screenshots)
{
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    dia();
    principal->showMaximized();
    procesa();
    frmCierreCaja* v = abre_cierre();
    // The parent is the frame that holds the window in the main area, and that is what has to be
    // maximized.
    v->parentWidget()->showMaximized();
    pulsa(Qt::Key_F5);
    selecciona(v, 0);
    pulsa(Qt::Key_F12);
    procesa();
    // Runs ImageMagick's `import` on the whole screen and waits for it to finish, so the window is
    // still up while the picture is taken. The events are processed just before so that the mark
    // is already painted.
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), carpeta + QStringLiteral("/cierre_caja.png")});
}

}  // namespace

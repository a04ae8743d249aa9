// The order fulfilment windows, both sides through one table: opened from the main window's
// entries with their captions, targets and buttons and the side's last order, the customer
// order's "Servir Pedido" button opening the order shown, Ctrl+S closing the window alone, the
// proposal kept when another window is activated and back, and the order never written from the
// window; serving in two deliveries with what is pending after each, a repeated article and an
// over-served line, receiving with its prices and the job of each line, a new line with the order
// party's tax regime, a refused run and a run failing halfway that write nothing; the order
// search, the header shown read-only, and closing that asks nothing.

#include "documents/tercero_prueba.h"
#include "documents/lineas_compra.h"
#include "support/documento_prueba.h"
#include "support/textos_cortados.h"

#include "documents/documentos_compra.h"
#include "documents/documentos_venta.h"
#include "documents/modelo_lineas.h"
#include "documents/rejilla_lineas.h"
#include "documents/servir_pedidos.h"
#include "data/conexion.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/operaciones/servir_pedido.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/buscar.h"
#include "shell/codigos.h"
#include "shell/registro_ventanas.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QToolBar>
#include <QTreeView>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// One row of the table the tests loop over, holding whatever differs between serving a customer's
// order and receiving a supplier's, so the same steps and checks run against both windows. A loop
// shares one database between its two turns: the orders and delivery notes are in separate tables,
// but the articles and their stock are common to both.
struct Lado {
    const char* ventana;
    const char* entrada;  // the main window's menu entry
    // Also the tail of the order's lines table: the tests build "Lineas %1" from it.
    QString tipo;
    QString destino;  // the delivery note it is served into first
    const char* titulo;
    // In the order of the target box. The first is the caption of destino, and the tests also
    // expect it inside the success message and in the text that marks the order as served.
    QStringList destinos;
    const char* rotulo;
    const char* boton;
};

// The sales side stays first and the purchase side second: tests for one side only take lados[0]
// or lados[1] directly.
const Lado lados[] = {
    {"frmServirPedidos", "mnuVenServirPedidos", TipoPedidosClientes, TipoAlbaranesVenta, "Servir Pedidos de Clientes",
     {"Albaran de Venta", "Factura de Venta"}, "Servir en:", "&Servir Pedido"},
    {"frmRecibirPedidos", "mnuComRecibirPedidos", TipoPedidosProveedores, TipoAlbaranesCompra, "Recibir Pedidos a Proveedores",
     {"Albaran de Compra", "Factura de Compra"}, "Recibir en:", "&Recibir Pedido"},
};

// Fixture with one customer, one supplier, two articles and the windows of both sides registered.
// Tests save an order with pedido, open it with abre, edit the proposal through the inherited
// typing helpers and reach the members of the concrete window through en_lado.
class ServirPedidos : public TerceroPrueba {
protected:
    void SetUp() override
    {
        TerceroPrueba::SetUp();
        cifras_documentos();
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Bar Pepe"));
        inserta_parte(QStringLiteral("Proveedores"), 1, QStringLiteral("Almacenes Norte"));
        inserta_parte(QStringLiteral("Formas de Pago"), 1, QStringLiteral("Contado"));
        inserta(QStringLiteral("Tipos de Impuestos"),
                {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nombre"), QStringLiteral("General")}, {QStringLiteral("IVA"), 21}});
        inserta(QStringLiteral("Tabla Descuentos"), {});
        // Both articles start with 20 in stock, bought at 0,50 with an average of 0,50. The
        // average cost expected after receiving is worked out from these figures.
        for (const char* ref : {"1001", "2002"})
            inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QString::fromUtf8(ref)},
                                                  {QStringLiteral("Descripcion"), QStringLiteral("Artículo ") + QString::fromUtf8(ref)},
                                                  {QStringLiteral("PVP 1"), 1.0},
                                                  {QStringLiteral("Ultimo Precio Compra"), 0.5},
                                                  {QStringLiteral("Precio Medio Compra"), 0.5},
                                                  {QStringLiteral("Tipo Impuesto"), 1},
                                                  {QStringLiteral("Stock"), 20},
                                                  {QStringLiteral("No Avisar Stock"), true}});
        // The ordinary document windows are needed too: one test reaches the serving window
        // through the button of frmDocVentas, another uses that window as the second child to
        // activate.
        registra_ventana_documentos_venta();
        registra_ventana_documentos_compra();
        registra_ventanas_servir_pedidos();
    }
    void TearDown() override
    {
        // The window is closed before its name leaves the registry, and the base fixture is taken
        // down last, the reverse of SetUp.
        cierra();
        for (const Lado& l : lados)
            quita_ventana(QString::fromUtf8(l.ventana));
        quita_ventana(QStringLiteral("frmDocVentas"));
        quita_ventana(QStringLiteral("frmDocCompras"));
        TerceroPrueba::TearDown();
    }

    // Order `numero` of the side: 5 of 1001 and 3 of 2002.
    static void pedido(const Lado& l, std::int32_t numero)
    {
        // Prices are 1,00 and 0,50. The same number can be used on both sides, since documents are
        // told apart by their type.
        DocumentoPrueba(l.tipo).numero(numero).linea(QStringLiteral("1001"), 5, 1).linea(QStringLiteral("2002"), 3, 0.5).guarda();
    }
    VentanaTercero* abre(const Lado& l, Miembros miembros = {})
    {
        // Closes the window of the previous turn first, so a test has one fulfilment window at a
        // time. The final false opens it on an existing order instead of starting a new document.
        // That is the side's last order unless the members say otherwise, as CodigoBusqueda does
        // in the search test.
        cierra();
        return abre_tercero(QString::fromUtf8(l.ventana), l.tipo, std::move(miembros), false);
    }
    // The side's window as its own class.
    template <class F>
    static void en_lado(VentanaTercero* v, F&& f)
    {
        // The callable takes auto& and is compiled for both classes, so it can use only members
        // that both have. A null or foreign window records a failure and the callable is not run.
        // An ASSERT that fails inside the callable leaves only the callable: the test goes on
        // after en_lado.
        if (auto* s = dynamic_cast<frmServirPedidos*>(v))
            f(*s);
        else if (auto* r = dynamic_cast<frmRecibirPedidos*>(v))
            f(*r);
        else
            ADD_FAILURE() << "not an order fulfilment window";
    }
    static QString celda_pedido(QTreeView* t, int fila, int columna)
    {
        // Reads the text as displayed, so quantities are compared with two decimals and a comma,
        // as in "5,00".
        return t->model()->index(fila, columna).data().toString();
    }
    // Each order line's served and pending quantities, "served/pending".
    static QStringList servido_pendiente(QTreeView* t)
    {
        // Column 5 holds what was served and column 6 what is pending; column 4 holds what was
        // ordered. With 2 served of 5 the entry is "2,00/3,00".
        QStringList r;
        for (int f = 0; f < t->model()->rowCount(); ++f)
            r << celda_pedido(t, f, 5) + QLatin1Char('/') + celda_pedido(t, f, 6);
        return r;
    }
};

// Goes through the menu entry instead of abre, so the entry itself is tested. Two orders are saved
// so that showing number 2 proves the last one is chosen, not just the only one.
TEST_F(ServirPedidos, EachSideOpensFromItsEntryOnItsLastOrderWithItsCaptionTargetsAndButtons)
{
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.ventana);
        pedido(l, 1);
        pedido(l, 2);
        cierra();
        QWidget* w = abre_entrada(l.entrada);
        ASSERT_NE(w, nullptr);
        // This window came from abre_entrada and not from abre_tercero, so the test stores it in
        // the fixture's pointer itself.
        tercero_ = qobject_cast<VentanaTercero*>(w);
        ASSERT_NE(tercero_, nullptr);
        EXPECT_EQ(w->objectName(), QString::fromUtf8(l.ventana));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(l.titulo));
        // isVisibleTo tells whether the toolbar would show along with the window, so the check
        // holds even if the window is not on screen.
        EXPECT_FALSE(tercero_->toolFichero()->isVisibleTo(w));
        EXPECT_EQ(tercero_->etiCampo(0)->text(), "Nº Pedido:");
        EXPECT_EQ(tercero_->numero_mostrado(), 2);
        en_lado(tercero_, [&](auto& v) {
            EXPECT_EQ(v.lado().rotulo_destino, QString::fromUtf8(l.rotulo));
            QStringList destinos;
            for (int i = 0; i < v.comServir()->count(); ++i)
                destinos << v.comServir()->itemText(i);
            EXPECT_EQ(destinos, l.destinos);
            // The delivery note is the target chosen at first, which the tests that serve without
            // touching this box rely on.
            EXPECT_EQ(v.comServir()->currentIndex(), 0);
            EXPECT_EQ(v.btnServir()->text(), QString::fromUtf8(l.boton));
            EXPECT_EQ(v.btnSalir()->text(), "Salir");
            // The order's lines beside the proposal, read-only.
            QTreeView* p = v.gridPedido();
            ASSERT_EQ(p->model()->rowCount(), 2);
            EXPECT_EQ(celda_pedido(p, 0, 0), "1001");
            EXPECT_EQ(celda_pedido(p, 1, 0), "2002");
            // Click focus keeps the order's grid out of the Tab chain, while its text can still be
            // reached with the mouse.
            EXPECT_EQ(p->focusPolicy(), Qt::ClickFocus);
        });
        // With nothing served yet, the proposal has one line for each line of the order.
        EXPECT_EQ(tercero_->gridArticulos()->modelo()->rowCount(), 2);
    }
}

// An article coded by its 13-digit barcode shows its code whole in the order's grid and in the
// proposal's, on each side, at 1280x800 with the default font.
TEST_F(ServirPedidos, ABarcodeCodeShowsWholeInBothGrids)
{
    // Sized before the window is opened, because the maximised child takes its width from the main
    // window and the column widths are what is tested.
    principal->resize(1280, 800);
    const QString codigo = QStringLiteral("8412345678905");
    inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), codigo},
                                          {QStringLiteral("Descripcion"), QStringLiteral("Martillo carpintero 500 g")},
                                          {QStringLiteral("PVP 1"), 12.5},
                                          {QStringLiteral("Tipo Impuesto"), 1},
                                          {QStringLiteral("Stock"), 20},
                                          {QStringLiteral("No Avisar Stock"), true}});
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.ventana);
        // A large quantity and a price with decimals compete with the code for the width of the
        // grid.
        DocumentoPrueba(l.tipo).numero(7).linea(codigo, 2500, 12.5).guarda();
        VentanaTercero* v = abre(l);
        ASSERT_NE(v, nullptr);
        // The child's frame is its parent widget, so that is what gets maximised. The events are
        // processed before measuring, so that the layout has its final size.
        v->parentWidget()->showMaximized();
        procesa();
        en_lado(v, [&](auto& w) {
            ASSERT_EQ(celda_pedido(w.gridPedido(), 0, 0), codigo);
            // Compared with an empty list instead of a count, so a failure prints the texts that
            // were cut.
            EXPECT_EQ(prueba::textos_cortados(w.gridPedido()), QStringList());
        });
        EXPECT_EQ(prueba::textos_cortados(v->gridArticulos()->vista()), QStringList());
        prueba::captura_pantalla(QStringLiteral("52-%1.png").arg(QString::fromUtf8(l.ventana)));
        cierra();
    }
}

// Starts from the sales document window and follows its button to the serving window, checking
// that the order number travels with it.
TEST_F(ServirPedidos, TheCustomerOrdersServeButtonOpensTheOrderShown)
{
    pedido(lados[0], 1);
    pedido(lados[0], 2);
    auto* documentos = qobject_cast<frmDocVentas*>(abre_tercero(QStringLiteral("frmDocVentas"), TipoPedidosClientes, {}, false));
    ASSERT_NE(documentos, nullptr);
    // Moves to order 1 because a serving window opened without a number shows the last order. Had
    // the number been lost on the way, order 2 would appear and the test would fail.
    documentos->mueve_primero();
    ASSERT_EQ(documentos->numero_mostrado(), 1);
    ASSERT_TRUE(documentos->btnServir()->isEnabled());
    documentos->btnServir()->click();
    procesa();
    activa();
    QMdiSubWindow* s = principal->area()->activeSubWindow();
    ASSERT_NE(s, nullptr);
    // The new window is found as the active child of the main window, since the button's click
    // gives the test no pointer to it.
    auto* v = dynamic_cast<frmServirPedidos*>(s->widget());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->numero_mostrado(), 1);
    // Closed here by hand: the button opened this window, not the fixture's abre.
    v->parentWidget()->close();
    procesa();
}

TEST_F(ServirPedidos, CtrlSClosesThisWindowOnlyAndNeverTheMainWindow)
{
    // The main window's quit is on the same key.
    principal->show();
    procesa();
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.ventana);
        pedido(l, 1);
        // Closing may destroy the window. QPointer then becomes null, so the check below can
        // accept either a destroyed window or a hidden one without touching freed memory.
        QPointer<VentanaTercero> v = abre(l);
        ASSERT_TRUE(v);
        // The key is pressed from the order number box, so it is this child window that has the
        // focus when both shortcuts could answer.
        enfoca(v->bdCampo(0));
        pulsa(Qt::Key_S, Qt::ControlModifier);
        procesa();
        EXPECT_TRUE(!v || !v->isVisible());
        // The main window's quit, on the same key, asked nothing and left the main window open.
        EXPECT_TRUE(g().textos().isEmpty()) << g().textos().join('\n').toStdString();
        EXPECT_TRUE(principal->isVisible());
    }
}

// A window that read its order again on every activation would put back the proposed 5 and lose
// the 2 typed. The test leaves for another child and returns to show that this does not happen.
TEST_F(ServirPedidos, ActivatingAnotherWindowAndComingBackKeepsTheProposalsEdits)
{
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.ventana);
        pedido(l, 1);
        VentanaTercero* v = abre(l);
        ASSERT_EQ(v->numero_mostrado(), 1);
        cantidad(0, QStringLiteral("2"));
        ASSERT_TRUE(v->Modificado());
        // The displayed text is kept as it stands after the edit, so the later check compares like
        // with like whatever the number format.
        const QString editada = v->gridArticulos()->modelo()->index(0, columna_factura::Cantidad).data().toString();
        // Another child window, then back.
        QWidget* otra = crea_ventana(QStringLiteral("frmDocVentas"));
        // The members are written before the window is shown, so it opens on the order type and
        // not as a new document. It is created directly because abre would close the window under
        // test first.
        escribe_miembros(otra, {{QStringLiteral("NombreDocumento"), TipoPedidosClientes}, {QStringLiteral("PrimeraVez"), false}});
        principal->muestra_hija(otra);
        procesa();
        // The activation is forced both ways, with events processed after each, so that the window
        // under test really loses and regains its active state.
        principal->area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(otra->parentWidget()));
        procesa();
        principal->area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(v->parentWidget()));
        procesa();
        activa();
        EXPECT_EQ(v->gridArticulos()->modelo()->index(0, columna_factura::Cantidad).data().toString(), editada);
        EXPECT_TRUE(v->Modificado());
        otra->parentWidget()->close();
        procesa();
    }
}

// Follows one order through two runs. After each it checks the pending quantities, the stock and
// the delivery notes, and at the end that the order's own quantities are as they were at the
// start.
TEST_F(ServirPedidos, AnOrderServedInTwoDeliveriesShowsWhatIsPendingAfterEachAndIsNeverWrittenItself)
{
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.ventana);
        pedido(l, 1);
        const QString& destino = l.destino;
        // Serving a customer takes units out of stock and receiving from a supplier puts them in,
        // so one expression covers both sides.
        const double signo = l.tipo == TipoPedidosClientes ? -1 : 1;
        const QString lineas = QStringLiteral("SELECT GROUP_CONCAT(\"Cantidad\", ';') AS c FROM \"Lineas %1\"");
        // The ordered quantities as one string, taken before anything is served and compared again
        // after the second delivery.
        const auto orden = primera_fila(lineas.arg(l.tipo)).value(QStringLiteral("c")).toString();
        // Read at the start of each turn because the sides share the articles: serving the
        // customer's 5 of article 1001 takes its stock from 20 to 15, and the supplier's turn
        // starts from there.
        const double stock1001 = stock(QStringLiteral("1001")), stock2002 = stock(QStringLiteral("2002"));
        VentanaTercero* v = abre(l);
        en_lado(v, [&](auto& w) {
            auto pendiente = [&] { return servido_pendiente(w.gridPedido()); };
            EXPECT_EQ(pendiente(), (QStringList{"0,00/5,00", "0,00/3,00"}));
            // The first delivery: 2 of the first line, all of the second, by the save's key.
            cantidad(0, QStringLiteral("2"));
            // The answer is prepared before the key is pressed, because the question about the
            // generated document comes up while the key is being handled.
            g().responde(Respuesta::No);
            enfoca(w.gridArticulos()->vista());
            pulsa(Qt::Key_G, Qt::ControlModifier);
            procesa();
            EXPECT_TRUE(g().textos().join('\n').contains(QStringLiteral("Se ha generado el %1 con número 1.").arg(l.destinos[0])))
                << g().textos().join('\n').toStdString();
            // Committed, then the window empties.
            EXPECT_EQ(w.numero_mostrado(), 0);
            EXPECT_EQ(w.gridPedido()->model()->rowCount(), 0);
            // The delivery note carries the number of the order it serves. This link is how a
            // later reading finds what the order has already had.
            EXPECT_EQ(cabecera(destino, 1).value(campo_pedido_servido(destino)).toInt(), 1);
            EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), stock1001 + signo * 2);
            EXPECT_DOUBLE_EQ(stock(QStringLiteral("2002")), stock2002 + signo * 3);
            // The order again through its number: what is pending now is proposed.
            en_casilla(0, QStringLiteral("1"));
            // Typing the number and leaving the box loads the order afresh, so the figures below
            // come from the database and not from what the window held before the run.
            ASSERT_EQ(w.numero_mostrado(), 1);
            EXPECT_EQ(pendiente(), (QStringList{"2,00/3,00", "3,00/0,00"}));
            // Ordered 5 less the 2 delivered.
            EXPECT_EQ(w.gridArticulos()->modelo()->index(0, columna_factura::Cantidad).data().toString(), "3,00");
            // The second delivery takes the rest, by the button.
            g().responde(Respuesta::No);
            w.btnServir()->click();
            procesa();
            en_casilla(0, QStringLiteral("1"));
            EXPECT_EQ(pendiente(), (QStringList{"5,00/0,00", "3,00/0,00"}));
            // The total over both runs: 2 and then 3, not 2 and then 5.
            EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), stock1001 + signo * 5);
            // The second run writes a delivery note of its own and does not add to the first.
            EXPECT_EQ(filas(tipo_documento(destino).cabecera), 2);
        });
        // The order's own lines stay as ordered; it is only marked.
        EXPECT_EQ(primera_fila(lineas.arg(l.tipo)).value(QStringLiteral("c")).toString(), orden);
        EXPECT_TRUE(cabecera(l.tipo, 1).value(QStringLiteral("Facturado")).toBool());
        // The order names the latest document it was served into, here the second delivery note.
        EXPECT_EQ(cabecera(l.tipo, 1).value(QStringLiteral("Documento")).toString(), QStringLiteral("En %1 nº 2").arg(l.destinos[0]));
        cierra();
    }
}

// What was served is counted by article and shared out among the order's lines from the top. With
// 4 served of 1001, the line of 5 takes all 4 and keeps 1 pending, and the line of 3 gets none and
// keeps 3. With 5 served of the 2 ordered of 2002, the pending quantity stops at 0 instead of
// going to -3.
TEST_F(ServirPedidos, ARepeatedArticleTakesWhatWasServedInLineOrderAndAnOverServedLineProposesNothing)
{
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.ventana);
        DocumentoPrueba(l.tipo).numero(1).linea(QStringLiteral("1001"), 5, 1).linea(QStringLiteral("1001"), 3, 1)
            .linea(QStringLiteral("2002"), 2, 1).guarda();
        // Served before: 4 of the repeated article, 5 of the one ordered 2.
        const QString& destino = l.destino;
        // The earlier delivery is saved straight as a document with the order's number in its link
        // field. That allows quantities that do not match the order's lines, including more than
        // was ordered.
        DocumentoPrueba(destino).numero(1).campo(campo_pedido_servido(destino), 1).linea(QStringLiteral("1001"), 4, 1)
            .linea(QStringLiteral("2002"), 5, 1).guarda();
        VentanaTercero* v = abre(l);
        en_lado(v, [&](auto& w) {
            QStringList vistas;
            for (int f = 0; f < w.gridPedido()->model()->rowCount(); ++f)
                vistas << celda_pedido(w.gridPedido(), f, 4) + QLatin1Char('/') + celda_pedido(w.gridPedido(), f, 5) +
                              QLatin1Char('/') + celda_pedido(w.gridPedido(), f, 6);
            // Each entry reads ordered/served/pending.
            EXPECT_EQ(vistas, (QStringList{"5,00/4,00/1,00", "3,00/0,00/3,00", "2,00/5,00/0,00"}));
            const ModeloLineas& m = *w.gridArticulos()->modelo();
            QStringList propuesta;
            for (int f = 0; f < 3; ++f)
                propuesta << m.texto(f, columna_factura::Cantidad);
            // The proposal repeats the pending column. The over-served line stays in it at zero
            // and is not dropped, so the rows still match those of the order.
            EXPECT_EQ(propuesta, (QStringList{"1,00", "3,00", "0,00"}));
        });
        cierra();
    }
}

// Purchase side only. The 20 units received join the 20 in stock, and the average is weighted by
// quantity: (20 × 0,50 + 20 × 0,80) / 40 = 0,65, while the last purchase price simply becomes
// 0,80.
TEST_F(ServirPedidos, ReceivingMovesTheLastPurchasePriceAndTheAverageCost)
{
    const Lado& l = lados[1];
    DocumentoPrueba(l.tipo).numero(1).linea(QStringLiteral("1001"), 20, 0.8).guarda();
    VentanaTercero* v = abre(l);
    ASSERT_EQ(v->numero_mostrado(), 1);
    g().responde(Respuesta::No);
    en_lado(v, [&](auto& w) { w.btnServir()->click(); });
    procesa();
    const auto a = primera_fila(QStringLiteral("SELECT * FROM \"Articulos\" WHERE \"Referencia\" = '1001'"));
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("Stock")).toDouble(), 40);
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("Ultimo Precio Compra")).toDouble(), 0.8);
    // 20 at 0,50 and 20 at 0,80.
    EXPECT_NEAR(a.value(QStringLiteral("Precio Medio Compra")).toDouble(), 0.65, 1e-9);
}

// The party with the surcharge is number 2, so a window that took the regime of party 1, or none
// at all, would leave the new line without its 5,2.
TEST_F(ServirPedidos, ANewLineTakesTheOrderPartysTaxRegime)
{
    inserta_parte(QStringLiteral("Clientes"), 2, QStringLiteral("Recargo SL"), {{QStringLiteral("Impuestos"), QStringLiteral("R")}});
    inserta_parte(QStringLiteral("Proveedores"), 2, QStringLiteral("Recargo SL"), {{QStringLiteral("Impuestos"), QStringLiteral("R")}});
    // SetUp leaves the surcharge out of the tax type. It is set here so that the regime has a rate
    // to bring.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Tipos de Impuestos\" SET \"Recargo\" = 5.2"));
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.ventana);
        DocumentoPrueba(l.tipo, 2).numero(1).linea(QStringLiteral("1001"), 1, 1).guarda();
        VentanaTercero* v = abre(l);
        ASSERT_EQ(v->numero_mostrado(), 1);
        // The new line goes after the single line of the order, so it is row 1 in the checks
        // below.
        v->btnArtNuevo()->click();
        procesa();
        escanea(QStringLiteral("2002"));
        const ModeloLineas& m = *v->gridArticulos()->modelo();
        EXPECT_EQ(m.texto(1, columna_factura::Articulo), "2002");
        EXPECT_EQ(m.texto(1, columna_factura::Re), "5,2");
        cierra();
    }
}

TEST_F(ServirPedidos, ARefusedRunWritesNothingAndKeepsTheProposal)
{
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.ventana);
        pedido(l, 1);
        const QString& destino = l.destino;
        const double antes = stock(QStringLiteral("1001"));
        VentanaTercero* v = abre(l);
        // No stock goes back through a run: a quantity below 0 is refused.
        cantidad(0, QStringLiteral("-1"));
        // Emptied after the edit, so the count below covers only what the run itself shows.
        g().mostrados.clear();
        en_lado(v, [&](auto& w) { w.btnServir()->click(); });
        procesa();
        ASSERT_EQ(g().mostrados.size(), 1);
        EXPECT_EQ(filas(tipo_documento(destino).cabecera), 0);
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), antes);
        EXPECT_FALSE(cabecera(l.tipo, 1).value(QStringLiteral("Facturado")).toBool());
        // A successful run empties the window. After a refusal the order, the modified state and
        // the typed quantity all stay, so the operator can correct the line and try again.
        EXPECT_EQ(v->numero_mostrado(), 1);
        EXPECT_TRUE(v->Modificado());
        EXPECT_EQ(v->gridArticulos()->modelo()->texto(0, columna_factura::Cantidad), "-1,00");
        cierra();
    }
}

TEST_F(ServirPedidos, AnOrderWhosePartyWasDeletedIsNotServedAndTheFieldIsNamed)
{
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.ventana);
        const TipoDocumento& t = tipo_documento(l.tipo);
        pedido(l, 1);
        // The party is deleted after the order is saved, which leaves the order pointing to a code
        // that no longer exists. The table differs by side, so it is taken from the document type.
        ejecuta(base_datos(), QStringLiteral("DELETE FROM \"%1\" WHERE \"Codigo\" = 1").arg(t.tabla_tercero));
        VentanaTercero* v = abre(l);
        g().mostrados.clear();
        en_lado(v, [&](auto& w) { w.btnServir()->click(); });
        procesa();
        // Said as the refusal it is, not as a failure.
        EXPECT_EQ(g().textos(), QStringList{t.campo_tercero + QStringLiteral(". El código 1 no existe.")});
        EXPECT_EQ(filas(tipo_documento(l.destino).cabecera), 0);
        EXPECT_EQ(v->numero_mostrado(), 1);
        cierra();
        inserta_parte(t.tabla_tercero, 1, QStringLiteral("Otra vez"));
    }
}

// Another till serves the order shown in full meanwhile: this window's run is refused, writes
// nothing, and the order is shown again with what it has had since.
TEST_F(ServirPedidos, AnOrderServedByAnotherTillMeanwhileIsRefusedAndShownAgain)
{
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.ventana);
        pedido(l, 1);
        const QString& destino = l.destino;
        const double signo = l.tipo == TipoPedidosClientes ? -1 : 1;
        const double antes = stock(QStringLiteral("1001"));
        VentanaTercero* v = abre(l);
        ASSERT_EQ(v->numero_mostrado(), 1);
        {
            // A connection of its own to the same database plays the other till. The block ends it
            // before this window runs.
            ConexionPrivada otro_puesto(base_datos().databaseName());
            const std::optional<PedidoServido> alli = lee_pedido_servido(otro_puesto, l.tipo, 1);
            ASSERT_TRUE(alli.has_value());
            // Serves everything pending, 5 and 3, by calling the rule directly and without a
            // window. The window under test still holds the order as it read it before this call.
            sirve_pedido(otro_puesto, l.tipo, 1, destino, propuesta_servicio(*alli), {}, QDateTime::currentDateTime(), alli);
        }
        g().mostrados.clear();
        en_lado(v, [&](auto& w) {
            w.btnServir()->click();
            procesa();
            ASSERT_EQ(g().textos().size(), 1) << g().textos().join('\n').toStdString();
            EXPECT_TRUE(g().textos().at(0).contains(texto_documento_cambiado(tipo_documento(l.tipo), 1)))
                << g().textos().at(0).toStdString();
            // The only delivery note is the other till's, and the stock below has moved by 5 once
            // and not twice.
            EXPECT_EQ(filas(tipo_documento(destino).cabecera), 1);
            EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), antes + signo * 5);
            // Shown again: everything served, nothing proposed, nothing changed.
            EXPECT_EQ(w.numero_mostrado(), 1);
            EXPECT_FALSE(w.Modificado());
            EXPECT_EQ(servido_pendiente(w.gridPedido()), (QStringList{"5,00/0,00", "3,00/0,00"}));
            EXPECT_EQ(w.gridArticulos()->modelo()->texto(0, columna_factura::Cantidad), "0,00");
        });
        cierra();
    }
}

TEST_F(ServirPedidos, ARunFailingHalfwayWritesNothingAndKeepsTheProposal)
{
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.ventana);
        pedido(l, 1);
        const QString& destino = l.destino;
        // The first line and its stock written when the second line fails.
        ejecuta(base_datos(), QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON \"Lineas %1\" WHEN NEW.\"Articulo\" = '2002' "
                                             "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
                                  .arg(destino));
        // RAISE(ABORT) undoes only the statement that failed. The header, the first line and its
        // stock movement would stay if the run did not roll back as a whole, which is what the
        // checks below look for.
        const double antes = stock(QStringLiteral("1001"));
        VentanaTercero* v = abre(l);
        cantidad(0, QStringLiteral("2"));
        g().mostrados.clear();
        en_lado(v, [&](auto& w) { w.btnServir()->click(); });
        procesa();
        // The error said, and no success question after it.
        ASSERT_EQ(g().mostrados.size(), 1);
        EXPECT_TRUE(g().textos().join('\n').contains(QStringLiteral("disco lleno"))) << g().textos().join('\n').toStdString();
        EXPECT_EQ(filas(tipo_documento(destino).cabecera), 0);
        EXPECT_EQ(filas(QStringLiteral("Lineas ") + destino), 0);
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), antes);
        EXPECT_FALSE(cabecera(l.tipo, 1).value(QStringLiteral("Facturado")).toBool());
        EXPECT_EQ(v->numero_mostrado(), 1);
        EXPECT_TRUE(v->Modificado());
        EXPECT_EQ(v->gridArticulos()->modelo()->texto(0, columna_factura::Cantidad), "2,00");
        // Dropped before the next side starts, because that turn creates a trigger with the same
        // name.
        ejecuta(base_datos(), QStringLiteral("DROP TRIGGER falla"));
        cierra();
    }
}

// Job 77 comes from the order's own line and job 78 is typed into the proposal. Both must reach
// the delivery note, each on its own line.
TEST_F(ServirPedidos, ReceivingCarriesEachLinesJobIntoTheDocumentWritten)
{
    const Lado& l = lados[1];
    pedido(l, 1);
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Lineas Pedidos a Proveedores\" SET \"Obra\" = 77 WHERE \"Articulo\" = '1001'"));
    VentanaTercero* v = abre(l);
    // Refers to the model inside the window, so it is read only while that window is open, before
    // cierra below.
    const ModeloLineas& m = *v->gridArticulos()->modelo();
    ASSERT_EQ(m.columnCount(), 12);
    EXPECT_EQ(m.columna(columna_recepcion::Obra).titulo, "Obra");
    EXPECT_EQ(m.texto(0, columna_recepcion::Obra), "77");
    EXPECT_EQ(m.texto(1, columna_recepcion::Obra), "0");
    // The job typed for the second line goes too.
    v->gridArticulos()->ir_a(1, columna_recepcion::Obra);
    confirma_en(v->gridArticulos()->vista(), QStringLiteral("78"));
    g().responde(Respuesta::No);
    en_lado(v, [&](auto& w) { w.btnServir()->click(); });
    procesa();
    // The inner query sorts by line number so that the joined text follows the order of the lines,
    // 77 and then 78.
    const auto obras = primera_fila(QStringLiteral("SELECT GROUP_CONCAT(\"Obra\", ';') AS o FROM (SELECT \"Obra\" FROM "
                                                   "\"Lineas Albaranes de Compra\" ORDER BY \"Linea\")"));
    EXPECT_EQ(obras.value(QStringLiteral("o")).toString(), "77;78");
    // The sales side has no job column.
    cierra();
    pedido(lados[0], 1);
    EXPECT_EQ(abre(lados[0])->gridArticulos()->modelo()->columnCount(), 11);
}

TEST_F(ServirPedidos, TheOrderSearchOnlyPutsTheNumberChosenAndTheHeaderIsForReading)
{
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.ventana);
        pedido(l, 1);
        pedido(l, 2);
        // Opens on order 1 although order 2 is the last, so that choosing 2 in the search gives a
        // number different from the one shown.
        VentanaTercero* v = abre(l, {{QStringLiteral("CodigoBusqueda"), QStringLiteral("1")}});
        ASSERT_EQ(v->numero_mostrado(), 1);
        // The number's hint.
        enfoca(v->bdCampo(0));
        procesa();
        ASSERT_NE(v->panel(), nullptr);
        EXPECT_EQ(v->panel()->currentMessage(), "  F4 Buscar Pedido ");
        // F4, with Shift too, and the button open the search on the side's orders.
        QString tabla;
        bool actualiza = false;
        int buscadas = 0;
        // Prepares the reply to the next modal dialog, so it is called before the key or click
        // that opens it. The number is captured by value because the handler runs after this call
        // has returned. Any dialog other than the search is rejected and not counted.
        const auto elige = [&](const char* numero) {
            g().en_modal([&, numero](QDialog& d) {
                auto* b = qobject_cast<frmBuscar*>(&d);
                if (!b)
                    return int(QDialog::Rejected);
                ++buscadas;
                tabla = b->tabla;
                actualiza = b->Actualiza;
                // Plays the operator's choice: the flag says that a row was chosen and the result
                // carries its number back to the window.
                b->Eleccion = true;
                b->Resultado1 = QString::fromUtf8(numero);
                return int(QDialog::Accepted);
            });
        };
        elige("2");
        pulsa(Qt::Key_F4, Qt::ShiftModifier);
        procesa();
        EXPECT_EQ(buscadas, 1);
        EXPECT_EQ(tabla, tipo_documento(l.tipo).cabecera);
        EXPECT_TRUE(actualiza);
        // The number stands in the box; the window still shows order 1 until the box is left.
        EXPECT_EQ(v->bdCampo(0)->text(), "2");
        EXPECT_EQ(v->numero_mostrado(), 1);
        // The focus returns to the number box, and leaving that box is what loads the order.
        EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(0));
        en_lado(v, [&](auto& w) {
            EXPECT_EQ(w.btnBuscar()->toolTip(), "Busca un pedido");
            elige("1");
            w.btnBuscar()->click();
            procesa();
        });
        EXPECT_EQ(buscadas, 2);
        EXPECT_EQ(v->bdCampo(0)->text(), "1");
        // F4 elsewhere opens no order search.
        enfoca(v->bdCampo(21));
        pulsa(Qt::Key_F4);
        procesa();
        // Still the two searches from before: the key in box 21 has added none.
        EXPECT_EQ(buscadas, 2);
        // The order's date, party and remarks are shown and cannot be typed; the three boxes
        // under the lines can.
        for (int i : {1, 4, 5})
            EXPECT_TRUE(v->bdCampo(i)->isReadOnly()) << i;
        for (int i : {0, 20, 21, 22})
            EXPECT_FALSE(v->bdCampo(i)->isReadOnly()) << i;
        EXPECT_EQ(v->bdCampo(4)->text(), "1");
        cierra();
    }
}

// The edit is real, as Modificado shows, and yet neither way of closing asks about it. Nothing is
// lost from the order itself, since the quantities typed are only a proposal until it is served.
TEST_F(ServirPedidos, ClosingWithLinesChangedAsksNothingAndWritesNothing)
{
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.ventana);
        pedido(l, 1);
        for (bool boton : {false, true}) {
            SCOPED_TRACE(boton ? "Salir" : "close box");
            // Each way of closing opens the same order again, which works because the previous
            // close wrote nothing. The guarded pointer covers a window destroyed on closing.
            QPointer<VentanaTercero> v = abre(l);
            cantidad(0, QStringLiteral("2"));
            ASSERT_TRUE(v->Modificado());
            g().mostrados.clear();
            if (boton)
                en_lado(v, [](auto& w) { w.btnSalir()->click(); });
            else
                v->parentWidget()->close();
            procesa();
            EXPECT_TRUE(!v || !v->isVisible());
            EXPECT_TRUE(g().mostrados.isEmpty()) << g().textos().join('\n').toStdString();
            EXPECT_EQ(filas(tipo_documento(l.destino).cabecera), 0);
        }
    }
}

}  // namespace

namespace {

// The DISABLED_ prefix keeps this out of normal runs: GoogleTest runs it only when disabled tests
// are asked for. It produces pictures and makes no checks.
TEST_F(ServirPedidos, DISABLED_Screenshots)
{
    const QString carpeta = carpeta_capturas();
    // Without a folder to write to, the test is marked as skipped and not as failed.
    if (carpeta.isEmpty())
        GTEST_SKIP();
    for (const Lado& l : lados) {
        // The order is saved before the partial delivery below, and the window is opened last so
        // that it reads both and the picture shows served and pending quantities together.
        documento_capturas(l.tipo).guarda();
        // A first delivery of part of the first line.
        DocumentoPrueba(l.destino).numero(1).campo(campo_pedido_servido(l.destino), 27).linea(QStringLiteral("1001"), 1, 1.5).guarda();
        VentanaTercero* v = abre(l);
        v->parentWidget()->showMaximized();
        captura(carpeta, QString::fromUtf8(l.ventana) + QStringLiteral(".png"));
        cierra();
    }
}

}  // namespace

// The sales invoice and note window against a small company: the two types from one window (the
// note only while serie B is on), its tabs and their focus, the header's lists and check box,
// showing, saving and changing with the stock moved, the receipts listed and deleted or kept
// with the document, the currency a stored document keeps, nothing typed lost (a changed invoice
// asks as a note does, a save that refuses stops the move, the document asked for shown once),
// Enter and Esc in their boxes, the toolbar's hints, refresh and duplicate.

#include "documents/venta_prueba.h"
#include "support/documento_prueba.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "documents/dialogo_imprimir.h"
#include "documents/factura_venta.h"
#include "documents/rejilla_bases.h"
#include "documents/rejilla_lineas.h"
#include "masters/ficha_maestra.h"
#include "pos/ticket_venta.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/operaciones/conversion.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/tesoreria/tesoreria.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/registro_ventanas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Fixture for the tests below. A test stores its documents first, opens the window on them through
// abre_factura, queues the operator's answers in g() before the action that will ask, and then
// checks the screen, the texts shown and the rows in the database. The answers must be queued
// beforehand because the action runs its questions to the end before it returns.
class FacturaVenta : public VentaPrueba {
protected:
    // A test may end with a change still pending on purpose, so the changes are cancelled before
    // the base class takes the rest down. The pointer is tested first because many tests have
    // already closed their window, and the limit of three rounds ends the loop even if a cancel
    // leaves something pending.
    void TearDown() override
    {
        // Nothing left to ask about on the way out.
        for (int i = 0; ventana_ && ventana_->hay_cambios() && i < 3; ++i)
            ventana_->cancela_registro();
        // The base goes last: the loop above still needs the window and whatever it works on.
        VentaPrueba::TearDown();
    }

    // Counts the whole treasury table of the type, not the receipts of one document. A test that
    // expects an exact count must therefore know what other receipts are there, which is why the
    // deletion test empties the table at the start of its rounds.
    static int recibos_guardados(const QString& tipo)
    {
        return filas(tipo_documento(tipo).tabla_tesoreria);
    }

    // Opens the window for the type and remembers it for TearDown. The cast gives null when no
    // window came or it is of another class. Opening a second one replaces the first in ventana_,
    // so tests that go through several types close each window themselves. The tests that pass
    // primera_vez as true go on to enter a new document.
    frmFacVentas* abre_factura(const QString& tipo = TipoFacturasVenta, Miembros miembros = {}, bool primera_vez = false)
    {
        ventana_ = qobject_cast<frmFacVentas*>(abre_venta(QStringLiteral("frmFacVentas"), tipo, std::move(miembros), primera_vez));
        return ventana_;
    }

    // A QPointer turns null by itself when the window is destroyed, so TearDown can ask about it
    // after a test has closed it. A plain pointer would dangle there.
    QPointer<frmFacVentas> ventana_;
};

// ---------------------------------------------------------------- the two types

TEST_F(FacturaVenta, AnInvoiceAndANoteFromOneWindowTheNoteOnlyWhileSerieBIsOn)
{
    // What differs between the two types. The flag cierre stands for three things at once, the
    // check box, the tickets list and its label: the invoice has them all and the note has none.
    struct Caso {
        QString tipo;
        const char* recibos;     // the caption of the receipts tab
        bool cierre;             // the cash-close box and the tickets list
        const char* tesoreria;
    } casos[] = {
        {TipoFacturasVenta, "&Recibos", true, "Recibos de Clientes"},
        {TipoNotasVenta, "Co&bros", false, "Cobros de Notas de Venta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        frmFacVentas* v = abre_factura(c.tipo);
        ASSERT_TRUE(v->Cargado());
        EXPECT_EQ(v->windowTitle(), c.tipo);
        EXPECT_EQ(tipo_documento(v->descripcion().tipo).tabla_tesoreria, QString::fromUtf8(c.tesoreria));
        QTabWidget* t = v->tabFichero();
        ASSERT_NE(t, nullptr);
        QStringList pestanas;
        for (int i = 0; i < t->count(); ++i)
            pestanas << t->tabText(i);
        EXPECT_EQ(pestanas, (QStringList{QStringLiteral("Datos &Generales"), QStringLiteral("Datos &Comerciales"),
                                         QStringLiteral("Datos de &Envío"), QString::fromUtf8(c.recibos)}));
        // The accessors give null for a control the type does not have, so the comparison checks
        // its presence for invoices and its absence for notes. Code that uses verificacion(0) or
        // lista_filas(1) for either type has to allow for the null.
        EXPECT_EQ(v->verificacion(0) != nullptr, c.cierre);
        EXPECT_EQ(v->lista_filas(1) != nullptr, c.cierre);
        EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("etiTickets")) != nullptr, c.cierre);
        EXPECT_NE(v->lista_filas(0), nullptr);
        // Closing the window and letting the events run before the next round keeps the invoice
        // window from standing beside the note's.
        v->parentWidget()->close();
        procesa();
    }

    // Without serie B a note window shows nothing and closes itself, saying nothing.
    vp().ModoBActivo = false;
    // A note is stored so that an empty table cannot be the reason why the window shows nothing.
    DocumentoPrueba(TipoNotasVenta).numero(1).linea(QStringLiteral("1001"), 1, 1).guarda();
    // The window may close and be destroyed while the events run, so it is held in a QPointer here
    // instead of the raw pointer the other tests use. Both endings pass, destroyed or still there
    // but not loaded, and the null test comes first so that a destroyed window is not touched.
    QPointer<frmFacVentas> v = abre_factura(TipoNotasVenta);
    procesa();
    EXPECT_TRUE(v.isNull() || !v->Cargado());
    EXPECT_EQ(g().textos(), QStringList{});
}

TEST_F(FacturaVenta, TheMainWindowsEntriesOpenTheInvoicesAndWithSerieBTheNotes)
{
    // An entry of the main window and the document type its window must show. The type is checked
    // both in NombreDocumento and in the title.
    struct Caso {
        const char* entrada;
        QString tipo;
    } casos[] = {{"mnuVenFacturas", TipoFacturasVenta}, {"mnuVenNotas", TipoNotasVenta}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        // Two documents are needed to tell the last one from the first: with a single one, number
        // 2 below could not show where the window opened.
        for (int n : {1, 2})
            DocumentoPrueba(c.tipo).numero(n).linea(QStringLiteral("1001"), 1, 1).guarda();
        ventana_ = qobject_cast<frmFacVentas*>(abre_entrada(c.entrada));
        ASSERT_NE(ventana_, nullptr);
        EXPECT_EQ(ventana_->NombreDocumento, c.tipo);
        EXPECT_EQ(ventana_->windowTitle(), c.tipo);
        // It opens on the last document, not on a new one.
        EXPECT_FALSE(ventana_->Anadiendo());
        EXPECT_EQ(ventana_->numero_mostrado(), 2);
        ventana_->parentWidget()->close();
        procesa();
    }
    // Without serie B the notes' entry opens nothing.
    vp().ModoBActivo = false;
    // The serie was switched off with the main window already up, so its entries are brought up to
    // date before the notes' one is run.
    principal->actualiza_disponibles();
    principal->ejecuta_entrada(QStringLiteral("mnuVenNotas"));
    procesa();
    // The windows of the loop were closed in their own rounds, so a count of zero means that this
    // entry added none.
    EXPECT_EQ(principal->area()->subWindowList().size(), 0);
}

TEST_F(FacturaVenta, ChoosingATabFocusesItsFirstBoxThatTakesIt)
{
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("1001"), 1, 1).guarda();
    frmFacVentas* v = abre_factura();
    ASSERT_EQ(v->numero_mostrado(), 1);
    QTabWidget* t = v->tabFichero();
    // A tab and the box that must have the focus after choosing it. On the receipts tab it is the
    // list of receipts, as there is no text box to take it.
    struct Paso {
        int pestana;
        QWidget* foco;
    } pasos[] = {
        {1, v->bdCampo(6)},
        {2, v->bdCampo(11)},
        {3, v->lista_filas(0)},
        // The number and the date of a stored document take no typing: the customer does.
        {0, v->bdCampo(4)},
    };
    // The steps go 1, 2, 3 and back to 0 because QTabWidget signals a change only when the index
    // really changes. Starting with tab 0, which is already in front, would move no focus and
    // check nothing.
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.pestana);
        t->setCurrentIndex(p.pestana);
        procesa();
        EXPECT_EQ(QApplication::focusWidget(), p.foco);
    }
    v->nuevo_registro();
    // Tab 0 has to be left and chosen again for its focus rule to run. In a new document box 0
    // takes typing, so it gets the focus, where the stored document above gave it to box 4.
    t->setCurrentIndex(1);
    t->setCurrentIndex(0);
    procesa();
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(0));
}

// ---------------------------------------------------------------- the header

TEST_F(FacturaVenta, TheCarriageListShowsItsStoredLetterAndTheCashCloseBoxItsMark)
{
    // The stored letter and the name shown for it. An empty letter and one the list does not know,
    // X, both show Pagados. The box's mark changes from case to case independently of the letter,
    // so neither can be passing thanks to the other.
    struct Caso {
        const char* portes;
        const char* mostrado;
        bool cierre;
    } casos[] = {{"D", "Debidos", false}, {"P", "Pagados", true}, {"", "Pagados", false}, {"X", "Pagados", true}};
    // The invoices are numbered 1 to 4 in the order of the cases. The second loop starts at the
    // first document and moves forward once a round, so it meets them in that same order.
    int n = 0;
    for (const Caso& c : casos)
        DocumentoPrueba(TipoFacturasVenta)
            .numero(++n)
            .campo(QStringLiteral("Tipo Portes"), QString::fromUtf8(c.portes))
            .campo(QStringLiteral("Cierre Caja"), c.cierre)
            .linea(QStringLiteral("1001"), 1, 1)
            .guarda();
    frmFacVentas* v = abre_factura();
    v->mueve_primero();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.portes);
        EXPECT_EQ(v->lista(1)->currentText(), QString::fromUtf8(c.mostrado));
        EXPECT_EQ(v->verificacion(0)->isChecked(), c.cierre);
        v->mueve_siguiente();
    }
    // A click on the box is a change of the operator's.
    v->mueve_primero();
    // click() takes the path of a real press, with its clicked signal, which setChecked would not
    // send. The loop before it only moved between documents, so the change found next comes from
    // this click.
    v->verificacion(0)->click();
    EXPECT_TRUE(v->Modificado());
}

TEST_F(FacturaVenta, TheCustomerFillsANewHeaderAndTabbingThroughAStoredOneChangesNothing)
{
    // Every value differs from what an untouched header would be likely to hold, so a box that was
    // not filled shows up. The postal code is stored as the number 8001 and must be shown with
    // five digits, 08001; the discount 5 is shown with two decimals, 5,00.
    inserta_parte(QStringLiteral("Clientes"), 9, QStringLiteral("Ultramarinos Sol"),
                  {{QStringLiteral("Domicilio"), QStringLiteral("Calle Luna 3")},
                   {QStringLiteral("Codigo Postal"), 8001},
                   {QStringLiteral("Impuestos"), QStringLiteral("R")},
                   {QStringLiteral("Tarifa"), 2},
                   {QStringLiteral("Descuento PP"), 5},
                   {QStringLiteral("Portes"), QStringLiteral("P")},
                   {QStringLiteral("Representante"), 2},
                   {QStringLiteral("Forma de Pago"), 1}});
    // The customer is entered on a new document, where leaving box 4 copies the customer's data to
    // the header: name, address, postal code, discount, carriage, representative and way of
    // payment, along with the price list and the tax regime that later lines go by.
    frmFacVentas* v = abre_factura(TipoFacturasVenta, {}, true);
    en_casilla(4, QStringLiteral("9"));
    EXPECT_EQ(v->etiNombre(4)->text(), "Ultramarinos Sol");
    EXPECT_EQ(v->bdCampo(11)->text(), "Ultramarinos Sol");
    EXPECT_EQ(v->bdCampo(12)->text(), "Calle Luna 3");
    EXPECT_EQ(v->bdCampo(13)->text(), "08001");
    EXPECT_EQ(v->bdCampo(20)->text(), "5,00");
    EXPECT_EQ(v->lista(1)->currentText(), "Pagados");
    EXPECT_EQ(v->bdCampo(6)->text(), "2");
    EXPECT_EQ(v->etiNombre(8)->text(), "Contado");
    EXPECT_EQ(v->TarifaCliente(), 2);
    EXPECT_EQ(v->ImpuestosCliente(), "R");
    escanea(QStringLiteral("1001"));
    ASSERT_TRUE(v->guarda_registro());

    // The stored invoice's address changed by hand: tabbing through its customer keeps it.
    en_casilla(12, QStringLiteral("Otra calle"));
    // The code entered is the one the invoice already has. If that filled the header again, box 12
    // would go back to Calle Luna 3 and a correction made by hand would be lost by merely passing
    // through the box. The tax regime must still be known afterwards, as checked next.
    en_casilla(4, QStringLiteral("9"));
    EXPECT_EQ(v->bdCampo(12)->text(), "Otra calle");
    EXPECT_EQ(v->ImpuestosCliente(), "R");
}

// ---------------------------------------------------------------- lines and totals

TEST_F(FacturaVenta, ACustomerWithRecargoSeveralRatesAndAPromptPaymentDiscount)
{
    // This runs before the second tax type is inserted because it has no WHERE and changes every
    // row there is. Run afterwards, it would also overwrite the 1.4 of type 2 with 5.2.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Tipos de Impuestos\" SET \"Recargo\" = 5.2"));
    inserta(QStringLiteral("Tipos de Impuestos"), {{QStringLiteral("Codigo"), 2}, {QStringLiteral("Nombre"), QStringLiteral("Reducido")},
                                                   {QStringLiteral("IVA"), 10}, {QStringLiteral("Recargo"), 1.4}});
    inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("3003")},
                                          {QStringLiteral("Descripcion"), QStringLiteral("Aceite")},
                                          {QStringLiteral("PVP 1"), 50},
                                          {QStringLiteral("Tipo Impuesto"), 2},
                                          {QStringLiteral("Stock"), 5},
                                          {QStringLiteral("No Avisar Stock"), true}});
    inserta_parte(QStringLiteral("Clientes"), 9, QStringLiteral("Ultramarinos Sol"),
                  {{QStringLiteral("Impuestos"), QStringLiteral("R")}, {QStringLiteral("Descuento PP"), 5}});
    frmFacVentas* v = abre_factura(TipoFacturasVenta, {}, true);
    en_casilla(4, QStringLiteral("9"));
    escanea(QStringLiteral("1001"));
    cantidad(0, QStringLiteral("100"));
    // The button starts another line, so the next article scanned becomes row 1 instead of
    // replacing the article in row 0.
    v->btnArtNuevo()->click();
    procesa();
    escanea(QStringLiteral("3003"));
    const ModeloLineas& m = *v->gridArticulos()->modelo();
    EXPECT_EQ(m.texto(0, columna_factura::Re), "5,2");
    EXPECT_EQ(m.texto(1, columna_factura::Iva), "10");
    EXPECT_EQ(m.texto(1, columna_factura::Re), "1,4");
    EXPECT_EQ(m.texto(0, columna_factura::Importe), "100,00");
    // Each rate's base less 5 %, with its IVA and its recargo on its own row.
    const RejillaBases& b = *v->gridBases();
    // Worked through: 100 less 5 % is 95,00, whose 21 % is 19,95 and whose 5,2 % is 4,94. For the
    // other rate, 50 less 5 % is 47,50, whose 10 % is 4,75 and whose 1,4 % is 0,665, shown as
    // 0,67. The discount comes off each base before its taxes are worked out.
    ASSERT_EQ(b.filas(), 2);
    EXPECT_EQ(QStringList({b.texto(0, 0), b.texto(0, 1), b.texto(0, 2), b.texto(0, 3), b.texto(0, 4)}),
              (QStringList{"95,00", "21", "19,95", "5,2", "4,94"}));
    EXPECT_EQ(QStringList({b.texto(1, 0), b.texto(1, 1), b.texto(1, 2), b.texto(1, 3), b.texto(1, 4)}),
              (QStringList{"47,50", "10", "4,75", "1,4", "0,67"}));
    // The sum of the lines, 100 + 50, then the 5 % discount on it, 7,50, and the base that
    // remains, 142,50, which is also the sum of the two bases in the grid, 95,00 + 47,50.
    EXPECT_EQ(v->etiImportes(1)->text(), "150,00");
    EXPECT_EQ(v->etiImportes(3)->text(), "7,50");
    EXPECT_EQ(v->etiImportes(5)->text(), "142,50");
    // The total shown is the one kept once stored.
    const QString total = v->etiImportes(8)->text();
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(formatea(QVariant(cabecera(TipoFacturasVenta, 1).value(QStringLiteral("Total Documento")).toDouble()), TotalDocumento),
              total);
    EXPECT_EQ(v->etiImportes(8)->text(), total);
}

TEST_F(FacturaVenta, AnExemptCustomerPaysNoTax)
{
    inserta_parte(QStringLiteral("Clientes"), 9, QStringLiteral("Embajada"), {{QStringLiteral("Impuestos"), QStringLiteral("E")}});
    frmFacVentas* v = abre_factura(TipoFacturasVenta, {}, true);
    en_casilla(4, QStringLiteral("9"));
    escanea(QStringLiteral("1001"));
    cantidad(0, QStringLiteral("10"));
    // The exemption already acts on the line: the article carries a tax type of its own, but its
    // row shows a rate of 0. The tax is then 0,00 and the total stays at 10 units of 1, that is
    // 10,00.
    EXPECT_EQ(v->gridArticulos()->modelo()->texto(0, columna_factura::Iva), "0");
    EXPECT_EQ(v->etiImportes(6)->text(), "0,00");
    EXPECT_EQ(v->etiImportes(8)->text(), "10,00");
}

TEST_F(FacturaVenta, ADeliveryNoteInPesetasIsShownInTheInvoicesEuros)
{
    // The note is in currency 1, pesetas. At the fixed rate of 166,386 to the euro, 1664 pesetas
    // are 10,0008 euros, shown as 10,00. Without the conversion the row would show the 1664 as if
    // they were euros.
    DocumentoPrueba(TipoAlbaranesVenta).numero(4).moneda(1).linea(QStringLiteral("2002"), 1, 1664, 0).guarda();
    // An invoice line refers to a delivery note by an article made of ALBARAN and the note's
    // number. The one stored line becomes two rows in the grid, the note's heading and its
    // article, which is why row 1 is the one checked.
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("ALBARAN4"), 1, 0).guarda();
    frmFacVentas* v = abre_factura();
    const ModeloLineas& m = *v->gridArticulos()->modelo();
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.texto(1, columna_factura::Precio), "10,00");
    EXPECT_EQ(v->etiImportes(8)->text(), "10,00");
}

TEST_F(FacturaVenta, AnInvoiceOfDeliveryNotesShowsEachNotesHeadingLinesAndDiscountRow)
{
    DocumentoPrueba(TipoAlbaranesVenta).numero(12).linea(QStringLiteral("1001"), 2, 10).linea(QStringLiteral("2002"), 1, 30).guarda();
    DocumentoPrueba(TipoAlbaranesVenta).numero(15).linea(QStringLiteral("1001"), 1, 10).guarda();
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Albaranes de Venta\" SET \"Descuento PP\" = 2 WHERE \"Numero\" = 12"));
    // Two stored lines become six rows: heading, two articles and discount for note 12, heading
    // and one article for note 15. Only note 12 was given a discount, so note 15 has no such row.
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("ALBARAN12"), 0, 0).linea(QStringLiteral("ALBARAN15"), 0, 0).guarda();
    frmFacVentas* v = abre_factura();
    const ModeloLineas& m = *v->gridArticulos()->modelo();
    ASSERT_EQ(m.rowCount(), 6);
    namespace col = columna_factura;
    // Each row's cells but the amount, which the totals fill on every row.
    const auto fila = [&](int f) {
        QStringList r;
        for (int c = 0; c < m.columnCount(); ++c)
            if (c != col::Importe)
                r << m.texto(f, c);
        return r.join(QLatin1Char('|'));
    };
    // Builds the row expected from the cells named, leaving the others empty, with the same
    // columns skipped and the same separator as fila. Comparing the two strings therefore also
    // proves that no other cell of the row holds anything.
    const auto solo = [&](std::initializer_list<std::pair<int, QString>> celdas) {
        QStringList r;
        for (int c = 0; c < m.columnCount(); ++c) {
            if (c == col::Importe)
                continue;
            QString t;
            for (const auto& [columna, texto] : celdas)
                if (columna == c)
                    t = texto;
            r << t;
        }
        return r.join(QLatin1Char('|'));
    };
    // A heading holds its description alone; the discount row its description, -1 units in the
    // quantity's decimals and the discount as its price.
    EXPECT_EQ(fila(0), solo({{col::Descripcion, QStringLiteral("Albarán nº 12 del 14-03-2025")}}));
    EXPECT_TRUE(m.data(m.index(0, col::Descripcion), Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m.texto(1, col::Articulo), "1001");
    EXPECT_EQ(m.texto(2, col::Articulo), "2002");
    // Note 12 adds up to 2 x 10 + 30 = 50, and 2 % of that is 1,00. As the row has -1 units at a
    // price of 1,00, it takes the discount off through the ordinary quantity times price.
    EXPECT_EQ(fila(3), solo({{col::Descripcion, QStringLiteral("Dto. PP: 2,00% s/ 50,00")},
                             {col::Cantidad, QStringLiteral("-1,00")},
                             {col::Precio, QStringLiteral("1,00")}}));
    EXPECT_EQ(fila(4), solo({{col::Descripcion, QStringLiteral("Albarán nº 15 del 14-03-2025")}}));
    EXPECT_EQ(m.texto(5, col::Articulo), "1001");
}

TEST_F(FacturaVenta, ACompositeTakesItsComponentsAndADeletedSizeLineGivesItsSizeBack)
{
    // The composite has a stock of its own besides that of its components, so a sale has to move
    // both.
    inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("LOTE")},
                                          {QStringLiteral("Descripcion"), QStringLiteral("Lote de dos")},
                                          {QStringLiteral("Compuesto"), true},
                                          {QStringLiteral("PVP 1"), 2},
                                          {QStringLiteral("Tipo Impuesto"), 1},
                                          {QStringLiteral("Stock"), 4},
                                          {QStringLiteral("No Avisar Stock"), true}});
    inserta(QStringLiteral("Articulos Compuestos"), {{QStringLiteral("Articulo"), QStringLiteral("LOTE")}, {QStringLiteral("Linea"), 1},
                                                     {QStringLiteral("Referencia"), QStringLiteral("1001")},
                                                     {QStringLiteral("Cantidad"), 2}});
    frmFacVentas* v = abre_factura(TipoFacturasVenta, {}, true);
    en_casilla(4, QStringLiteral("1"));
    escanea(QStringLiteral("LOTE"));
    ASSERT_TRUE(v->guarda_registro());
    // One unit sold takes one from the composite, 4 to 3, and its two units of the component, 20
    // to 18.
    EXPECT_EQ(stock(QStringLiteral("LOTE")), 3);
    EXPECT_EQ(stock(QStringLiteral("1001")), 18);

    // An invoice of a size and colour, deleted: the row of that size gets its units back.
    inserta(QStringLiteral("Articulos por Tallas"), {{QStringLiteral("Articulo"), QStringLiteral("2002")}, {QStringLiteral("Linea"), 1},
                                                     {QStringLiteral("Talla"), QStringLiteral("M")},
                                                     {QStringLiteral("Color"), QStringLiteral("Azul")},
                                                     {QStringLiteral("Cantidad"), 10}});
    DocumentoPrueba(TipoFacturasVenta).numero(2).linea(QStringLiteral("2002"), 3, 1, 21, QStringLiteral("M"), QStringLiteral("Azul")).guarda();
    const auto talla = [] {
        return primera_fila(QStringLiteral("SELECT \"Cantidad\" FROM \"Articulos por Tallas\" WHERE \"Articulo\" = '2002'"))
            .value(QStringLiteral("Cantidad"))
            .toDouble();
    };
    // The helper's guarda moves the stock too: the three units come off the size's row, 10 to 7,
    // before the window plays any part. The later deletion then has something real to give back.
    ASSERT_EQ(talla(), 7);
    v->mueve_ultimo();
    ASSERT_EQ(v->numero_mostrado(), 2);
    // Answers to the two questions of a deletion, in the order they are asked: yes to deleting the
    // invoice, no to deleting its receipts.
    g().responde(Respuesta::Si);
    g().responde(Respuesta::No);
    v->ejecuta_boton(QStringLiteral("eliminar"));
    // The units return both to the row of the size and to the article's overall stock. Giving back
    // just one of them would leave the two out of step.
    EXPECT_EQ(talla(), 10);
    EXPECT_EQ(stock(QStringLiteral("2002")), 50);
}

TEST_F(FacturaVenta, AnInvoiceFromADeliveryNoteKeepsItsLineWhenChangedAndMovesNoStock)
{
    // Changing an invoice made from delivery notes is refused unless this setting allows it, as
    // the test of the refused save shows. Without it guarda_registro would fail here.
    escribe_ajuste(ajuste::ModificarFacturasAlbaranes, QStringLiteral("Si"));
    DocumentoPrueba(TipoAlbaranesVenta).numero(7).linea(QStringLiteral("2002"), 3, 1).guarda();
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("ALBARAN7"), 1, 0).linea(QStringLiteral("1001"), 1, 1).guarda();
    // Both stocks are read after the note and the invoice are stored, so they already include what
    // those took. Saving the change must leave them as they are.
    const double albaran = stock(QStringLiteral("2002"));
    const double suelto = stock(QStringLiteral("1001"));
    frmFacVentas* v = abre_factura();
    const ModeloLineas& m = *v->gridArticulos()->modelo();
    // The note's heading, its line, then the invoice's own line.
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_TRUE(m.texto(0, columna_factura::Descripcion).startsWith(QStringLiteral("Albarán nº 7 del ")));
    EXPECT_EQ(m.texto(1, columna_factura::Articulo), "2002");
    EXPECT_EQ(m.texto(2, columna_factura::Articulo), "1001");
    en_casilla(5, QStringLiteral("Revisada"));
    ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
    const Documento d = *AlmacenDocumentos(base_datos(), TipoFacturasVenta).lee(1);
    // The grid shows three rows but two lines are stored: the heading and the note's article are
    // there for show and go back as the single line ALBARAN7. Storing them as ordinary lines would
    // break the link with the note and sell its three units a second time.
    ASSERT_EQ(d.lineas.size(), 2u);
    EXPECT_EQ(d.lineas[0].articulo, "ALBARAN7");
    EXPECT_EQ(d.lineas[1].articulo, "1001");
    EXPECT_EQ(stock(QStringLiteral("2002")), albaran);
    EXPECT_EQ(stock(QStringLiteral("1001")), suelto);
    EXPECT_EQ(m.rowCount(), 3);
}

// ---------------------------------------------------------------- saving and stock

TEST_F(FacturaVenta, SavingTakesTheStockAndAChangedQuantityMovesOnlyTheDifference)
{
    frmFacVentas* v = abre_factura(TipoFacturasVenta, {}, true);
    ASSERT_TRUE(v->Anadiendo());
    v->bdCampo(4)->setText(QStringLiteral("1"));
    escanea(QStringLiteral("1001"));
    cantidad(0, QStringLiteral("3"));
    ASSERT_TRUE(v->guarda_registro());
    // The stock starts at 20, so three units leave 17. The second save must take just the two
    // more, down to 15; taking the whole new quantity again would leave 12.
    EXPECT_EQ(stock(QStringLiteral("1001")), 17);
    const QVariantMap c = cabecera(TipoFacturasVenta, 1);
    EXPECT_EQ(c.value(QStringLiteral("Cliente")).toInt(), 1);
    EXPECT_EQ(c.value(QStringLiteral("Moneda")).toInt(), 2);

    // 3 -> 5: two more go.
    cantidad(0, QStringLiteral("5"));
    // A change of quantity in the grid has to mark the document as changed just as typing in the
    // header does.
    ASSERT_TRUE(v->Modificado());
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(stock(QStringLiteral("1001")), 15);
    EXPECT_EQ(AlmacenDocumentos(base_datos(), TipoFacturasVenta).lee(1)->lineas.at(0).cantidad, 5);
}

TEST_F(FacturaVenta, ADateThatIsNoDateStopsTheSave)
{
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("1001"), 1, 1).guarda();
    frmFacVentas* v = abre_factura();
    // Boxes 1 and 9 both hold dates. 31 February has the right shape but does not exist, so
    // checking the form of the text is not enough. The refusal must also take the focus to the box
    // at fault and keep the change pending.
    for (int casilla : {1, 9}) {
        SCOPED_TRACE(casilla);
        v->bdCampo(casilla)->setText(QStringLiteral("31-02-2025"));
        ASSERT_TRUE(v->Modificado());
        g().mostrados.clear();
        EXPECT_FALSE(v->guarda_registro());
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Fecha incorrecta.")});
        EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(casilla));
        EXPECT_TRUE(v->Modificado());
        // A valid date goes back in before the next round. Otherwise box 1 would still be wrong
        // and the refusal would point to it instead of to box 9.
        v->bdCampo(casilla)->setText(QStringLiteral("14-03-2025"));
    }
    EXPECT_EQ(cabecera(TipoFacturasVenta, 1).value(QStringLiteral("Fecha")).toDate(), QDate(2025, 3, 14));
}

TEST_F(FacturaVenta, AStoredDocumentKeepsItsCurrencyAndANewOneTakesThePrincipal)
{
    DocumentoPrueba(TipoFacturasVenta).numero(1).moneda(1).linea(QStringLiteral("1001"), 1, 100).guarda();
    frmFacVentas* v = abre_factura();
    EXPECT_EQ(v->moneda_mostrada(), "Pesetas");
    // isVisibleTo asks whether the picture would be seen if the window were shown, so the answer
    // does not depend on the window itself being on screen.
    EXPECT_TRUE(v->picEuro(8)->isVisibleTo(v));
    en_casilla(5, QStringLiteral("Cambiada"));
    ASSERT_TRUE(v->Modificado());
    ASSERT_TRUE(v->guarda_registro());
    // The save must write back the currency the document came with. With the principal one written
    // instead, the 100 pesetas of the line would turn into 100 euros with no change in the figure.
    EXPECT_EQ(cabecera(TipoFacturasVenta, 1).value(QStringLiteral("Moneda")).toInt(), 1);
    EXPECT_EQ(cabecera(TipoFacturasVenta, 1).value(QStringLiteral("Observaciones")).toString(), "Cambiada");
    EXPECT_EQ(v->moneda_mostrada(), "Pesetas");

    v->nuevo_registro();
    EXPECT_EQ(v->moneda_mostrada(), "Euros");
    EXPECT_EQ(v->bdCampo(1)->text(), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
}

// The disk has no room left for what the save writes: the operator reads why in Spanish under
// the error number, nothing of the save is stored, and the change stays on screen.
TEST_F(FacturaVenta, ASaveOnAFullDiskIsToldInSpanishAndKeepsTheChangeOnScreen)
{
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("1001"), 1, 1).guarda();
    frmFacVentas* v = abre_factura();
    // Longer than a page of the file: the save needs pages the disk has no room for.
    const QString largo = QString(20000, QLatin1Char('n'));
    activa();
    v->bdCampo(5)->setFocus(Qt::TabFocusReason);
    // With everything selected, insert replaces the old text instead of adding to it, so the box
    // can be compared with the long text alone at the end.
    v->bdCampo(5)->selectAll();
    v->bdCampo(5)->insert(largo);
    ASSERT_TRUE(v->Modificado());
    // SQLite is told that the file may not grow beyond the pages it has now, which makes a write
    // that needs another page fail as on a full disk. The limit is set after the invoice is stored
    // and the window open, so that it does not get in the way of the preparation.
    ejecuta(base_datos(), QStringLiteral("PRAGMA max_page_count = %1")
                              .arg(valor_unico(base_datos(), QStringLiteral("PRAGMA page_count")).toInt()));
    // The whole header row is kept and compared field by field afterwards, so a save left half
    // done would show in whichever column it had reached.
    const QVariantMap antes = cabecera(TipoFacturasVenta, 1);
    g().mostrados.clear();
    EXPECT_FALSE(v->guarda_registro());
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral(
                                "Se ha producido el error nº 3001.\nNo queda espacio en el disco para el fichero de la "
                                "empresa; libere espacio y vuelva a intentarlo.")});
    EXPECT_EQ(cabecera(TipoFacturasVenta, 1), antes);
    EXPECT_EQ(v->bdCampo(5)->text(), largo);
    EXPECT_TRUE(v->Modificado());
}

// ---------------------------------------------------------------- nothing typed is lost

TEST_F(FacturaVenta, AChangedInvoiceIsAskedAboutAsANoteIs)
{
    for (const QString& tipo : {TipoFacturasVenta, TipoNotasVenta}) {
        SCOPED_TRACE(tipo.toStdString());
        // The second document gives the move somewhere to go. Without it, staying on number 1
        // after Cancel would prove nothing.
        for (int n : {1, 2})
            DocumentoPrueba(tipo).numero(n).linea(QStringLiteral("1001"), 1, 1).guarda();
        frmFacVentas* v = abre_factura(tipo);
        v->mueve_primero();
        en_casilla(5, QStringLiteral("Nuevo texto"));
        ASSERT_TRUE(v->Modificado());
        const QString pregunta = QStringLiteral("La ") + v->descripcion().singular +
                                 QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        // Cancel keeps it on screen with its change.
        g().mostrados.clear();
        g().responde(Respuesta::Cancelar);
        v->ejecuta_boton(QStringLiteral("siguiente"));
        EXPECT_EQ(g().textos(), QStringList{pregunta});
        EXPECT_EQ(v->numero_mostrado(), 1);
        EXPECT_EQ(v->bdCampo(5)->text(), "Nuevo texto");
        // Yes stores it and goes on.
        g().mostrados.clear();
        // Cancel left the change pending, so the same move asks the same question again. This time
        // the answer stores the change first and then moves, which the database and the number
        // shown confirm.
        g().responde(Respuesta::Si);
        v->ejecuta_boton(QStringLiteral("siguiente"));
        EXPECT_EQ(g().textos(), QStringList{pregunta});
        EXPECT_EQ(v->numero_mostrado(), 2);
        EXPECT_EQ(cabecera(tipo, 1).value(QStringLiteral("Observaciones")).toString(), "Nuevo texto");
        v->parentWidget()->close();
        procesa();
    }
}

TEST_F(FacturaVenta, YesToTheQuestionWhenTheSaveRefusesStopsTheMove)
{
    // An invoice made from a delivery note cannot be changed (the company does not allow it).
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("ALBARAN7"), 1, 0).guarda();
    // A plain invoice after the first gives the move a target. The window staying on number 1 is
    // then due to the refused save and not to there being nothing further on.
    DocumentoPrueba(TipoFacturasVenta).numero(2).linea(QStringLiteral("1001"), 1, 1).guarda();
    frmFacVentas* v = abre_factura();
    v->mueve_primero();
    en_casilla(5, QStringLiteral("Cambio"));
    ASSERT_TRUE(v->Modificado());
    g().mostrados.clear();
    g().responde(Respuesta::Si);
    v->ejecuta_boton(QStringLiteral("siguiente"));
    // The question comes first and the reason for the refusal second. The size is asserted, not
    // just expected, because the next line reads the second text.
    ASSERT_EQ(g().textos().size(), 2);
    EXPECT_EQ(g().textos().at(1), QStringLiteral("Imposible modificar una factura hecha a partir de albaranes."));
    EXPECT_EQ(v->numero_mostrado(), 1);
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(v->bdCampo(5)->text(), "Cambio");
}

TEST_F(FacturaVenta, TheDocumentAskedForIsShownOnceAndComingBackKeepsTheChanges)
{
    for (int n : {1, 2})
        DocumentoPrueba(TipoFacturasVenta).numero(n).linea(QStringLiteral("1001"), 1, 1).guarda();
    // Without a number asked for, the window opens on the last document, here 2. Seeing 1 proves
    // that the request was heeded.
    frmFacVentas* v = abre_factura(TipoFacturasVenta, {{QStringLiteral("CodigoBusqueda"), QStringLiteral("1")}});
    ASSERT_EQ(v->numero_mostrado(), 1);
    en_casilla(5, QStringLiteral("Sin guardar"));
    ASSERT_TRUE(v->Modificado());
    g().mostrados.clear();
    // Coming back to the window twice must not look up the requested number again. Doing so would
    // load invoice 1 afresh, and the text typed would be lost or bring up a question that nobody
    // called for.
    reactiva(v);
    reactiva(v);
    EXPECT_EQ(g().textos(), QStringList{});
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(v->bdCampo(5)->text(), "Sin guardar");
}

TEST_F(FacturaVenta, TypingAStoredNumberOverANewDocumentWithLinesAsksFirst)
{
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("2002"), 2, 1).guarda();
    frmFacVentas* v = abre_factura(TipoFacturasVenta, {}, true);
    ASSERT_TRUE(v->Anadiendo());
    v->bdCampo(4)->setText(QStringLiteral("1"));
    escanea(QStringLiteral("1001"));
    g().mostrados.clear();
    g().responde(Respuesta::Cancelar);
    // Typing a stored number in box 0 means showing that invoice, which would throw away the new
    // one with its line. Cancel has to keep the line and put the proposed number back, here 2, the
    // one after the single invoice stored. Leaving a 1 in the box would show the number of another
    // document over these lines.
    en_casilla(0, QStringLiteral("1"));
    EXPECT_EQ(g().textos(), QStringList{v->mensaje_modificado()});
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->bdCampo(0)->text(), "2");  // the number proposed again
    EXPECT_EQ(v->gridArticulos()->modelo()->texto(0, 0), "1001");
}

// ---------------------------------------------------------------- keys

TEST_F(FacturaVenta, EnterInTheLastBoxOffersToSaveAndEscInTheDateDropsTheChanges)
{
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("1001"), 1, 1).guarda();
    frmFacVentas* v = abre_factura();
    // Nothing pending: nothing asked, the focus stays.
    activa();
    // First round, with nothing changed: Enter in this box must not ask whether to save. No answer
    // is queued, since no question is expected.
    enfoca(v->bdCampo(22));
    pulsa(Qt::Key_Return);
    procesa();
    EXPECT_EQ(g().textos(), QStringList{});
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(22));

    en_casilla(5, QStringLiteral("Pendiente"));
    enfoca(v->bdCampo(22));
    // Now there is a change, so Enter asks once, and the yes saves without taking the focus from
    // the box.
    g().responde(Respuesta::Si);
    pulsa(Qt::Key_Return);
    procesa();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("¿Guardar los datos de la Factura de Venta actual?")});
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(cabecera(TipoFacturasVenta, 1).value(QStringLiteral("Observaciones")).toString(), "Pendiente");
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(22));

    // Esc in the date of a stored document shows it again as stored.
    en_casilla(5, QStringLiteral("Otro"));
    enfoca(v->bdCampo(1));
    pulsa(Qt::Key_Escape);
    procesa();
    EXPECT_FALSE(v->Modificado());
    // The text goes back to the one saved by the Enter above, not to the one the invoice had when
    // the test began: Esc returns to what is in the database now.
    EXPECT_EQ(v->bdCampo(5)->text(), "Pendiente");
}

TEST_F(FacturaVenta, EachToolbarButtonWritesItsHintInTheTypesWords)
{
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("1001"), 1, 1).guarda();
    frmFacVentas* v = abre_factura();
    // The button's name and its whole hint. The words carry the name and gender of the type, so
    // the hints for invoices are written out in full here.
    struct Caso {
        const char* boton;
        const char* pista;
    } casos[] = {
        {"guardar", "Guarda los datos de la Factura de Venta actual en disco."},
        {"añadir", "Permite añadir una Factura de Venta nueva."},
        {"eliminar", "Elimina la Factura de Venta mostrada actualmente."},
        {"primero", "Muestra los datos de la primera Factura de Venta del fichero."},
        {"siguiente", "Muestra los datos de la siguiente Factura de Venta"},
        {"imprimir", "Imprime la Factura de Venta según el formato de impresión elegido."},
        {"duplicar", "Guarda los datos de la Factura de Venta actual con otro número."},
        {"salir", "Cierra esta ventana y vuelve al menu principal."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        QAction* a = v->boton(QString::fromUtf8(c.boton));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(c.pista));
        // Qt sends this event when the pointer reaches an action. Sending it by hand checks,
        // besides the text set on the button, that the window passes it on to its own panel.
        QStatusTipEvent e(a->statusTip());
        QApplication::sendEvent(v, &e);
        EXPECT_EQ(v->panel()->currentMessage(), QString::fromUtf8(c.pista));
    }
    // The pointer over a box, a label, the tabs or the window's background empties the panel;
    // over the toolbar it leaves the button's hint.
    const auto entra = [](QWidget* w) {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(w, &e);
    };
    for (QWidget* w : std::initializer_list<QWidget*>{v->bdCampo(4), v->etiNombre(4), v->tabFichero(), v}) {
        SCOPED_TRACE(w->metaObject()->className());
        // The panel is filled again in each round. Otherwise the first widget would empty it and
        // the rest would pass without doing anything.
        v->panel()->showMessage(QStringLiteral("pista"));
        entra(w);
        EXPECT_TRUE(v->panel()->currentMessage().isEmpty());
    }
    v->panel()->showMessage(QStringLiteral("pista"));
    entra(v->toolFichero());
    EXPECT_EQ(v->panel()->currentMessage(), QStringLiteral("pista"));
    // Ctrl+O only shows the order button pressed.
    activa();
    // The focus goes to the window itself, so that the shortcut is not tried from within a text
    // box, which might keep the key.
    v->setFocus(Qt::OtherFocusReason);
    pulsa(Qt::Key_O, Qt::ControlModifier);
    procesa();
    EXPECT_TRUE(v->boton(QStringLiteral("orden codigo"))->isChecked());
}

// ---------------------------------------------------------------- receipts and deletion

TEST_F(FacturaVenta, TheReceiptsOfAStoredDocumentAreListedWithTheirSums)
{
    // Ten units of 10 without tax make a total of 100, and the receipts cover 70 of it. The two
    // sums below are those 70,00 and the 30,00 not covered by a receipt.
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("1001"), 10, 10, 0).guarda();
    recibos(TipoFacturasVenta, 1, {40, 30});
    frmFacVentas* v = abre_factura();
    ASSERT_EQ(v->numero_filas(0), 2);
    // The list's columns, as these tests read them, are the number, the date, the amount and the
    // state, with the bank in column 4. Code that changes their order has to change texto_fila's
    // users as well.
    EXPECT_EQ(v->texto_fila(0, 0, 0), "1");
    EXPECT_EQ(v->texto_fila(0, 0, 1), "14-04-2025");
    EXPECT_EQ(v->texto_fila(0, 1, 2), "30,00");
    EXPECT_EQ(v->texto_fila(0, 1, 3), "Pendiente");
    EXPECT_EQ(v->etiImportes(9)->text(), "70,00");
    EXPECT_EQ(v->etiImportes(10)->text(), "30,00");
}

TEST_F(FacturaVenta, DeletingAsksTwiceGivesTheStockBackAndKeepsOrDropsTheReceipts)
{
    for (const QString& tipo : {TipoFacturasVenta, TipoNotasVenta}) {
        // The round that keeps the receipts comes first and leaves one in the table, so each round
        // starts by emptying it. Without that, the next count would include the one left over.
        for (bool con_recibos : {false, true}) {
            SCOPED_TRACE(tipo.toStdString() + (con_recibos ? " with receipts" : " without"));
            ejecuta(base_datos(), QStringLiteral("DELETE FROM \"%1\"").arg(tipo_documento(tipo).tabla_tesoreria));
            DocumentoPrueba(tipo).numero(1).linea(QStringLiteral("1001"), 4, 1).guarda();
            // 4 units of 1 with 21 % tax make 4,84, so the receipt covers the document exactly.
            recibos(tipo, 1, {4.84});
            const double antes = stock(QStringLiteral("1001"));
            frmFacVentas* v = abre_factura(tipo);
            ASSERT_EQ(v->numero_mostrado(), 1);
            g().mostrados.clear();
            g().responde(Respuesta::Si);
            // The first yes confirms the deletion and this second answer decides about the
            // receipts. A no there still deletes the document; it just leaves its receipts stored.
            g().responde(con_recibos ? Respuesta::Si : Respuesta::No);
            v->ejecuta_boton(QStringLiteral("eliminar"));
            const bool nota = tipo == TipoNotasVenta;
            EXPECT_EQ(g().textos(),
                      (QStringList{QStringLiteral("Confirma la eliminación  de la ") + v->descripcion().singular +
                                       QStringLiteral("\n nº 1 de fecha 14-03-2025"),
                                   nota ? QStringLiteral("¿Desea eliminar también los cobros de la nota?")
                                        : QStringLiteral("¿Desea eliminar también los recibos de la factura?")}));
            EXPECT_EQ(filas(tipo_documento(tipo).cabecera), 0);
            // The stock was read after the document was stored, when its four units had already
            // gone, so deleting must bring it four above that figure whether or not the receipts
            // are kept.
            EXPECT_EQ(stock(QStringLiteral("1001")), antes + 4);
            EXPECT_EQ(recibos_guardados(tipo), con_recibos ? 0 : 1);
            EXPECT_FALSE(v->HayRegistros());
            v->parentWidget()->close();
            procesa();
        }
    }
}

// Another till collects a receipt while the invoice is shown: deleting it with its receipts
// deletes nothing, says so, and shows the invoice again with the receipt as it stands now.
TEST_F(FacturaVenta, DeletingWithReceiptsCollectedByAnotherTillMeanwhileDeletesNothingAndShowsItAgain)
{
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("1001"), 4, 1).guarda();
    recibos(TipoFacturasVenta, 1, {2, 2.84});
    const QString tabla = tipo_documento(TipoFacturasVenta).tabla_tesoreria;
    const double antes = stock(QStringLiteral("1001"));
    frmFacVentas* v = abre_factura();
    ASSERT_EQ(v->numero_mostrado(), 1);
    ASSERT_EQ(v->texto_fila(0, 0, 3), "Pendiente");
    {
        // A second connection to the same file plays the other till, so the window's own
        // connection takes no part in the change. The block closes it before the deletion is
        // tried, so nothing of it can hold the file at that point.
        ConexionPrivada otro_puesto(base_datos().databaseName());
        MovimientoTesoreria m = recibos_documento(otro_puesto, tabla, 1).at(0);
        m.pagado = true;
        guarda_movimiento(otro_puesto, tabla, m, false);
    }
    g().mostrados.clear();
    g().responde(Respuesta::Si);
    g().responde(Respuesta::Si);
    v->ejecuta_boton(QStringLiteral("eliminar"));
    procesa();

    // Three texts are expected: the two questions, both answered yes, and then the notice that the
    // document has changed. The check comes after the answers, so a deletion agreed to on outdated
    // data is still stopped.
    ASSERT_EQ(g().textos().size(), 3) << g().textos().join('\n').toStdString();
    EXPECT_TRUE(g().textos().at(2).contains(texto_documento_cambiado(tipo_documento(TipoFacturasVenta), 1)))
        << g().textos().at(2).toStdString();
    // The refusal must be complete: header, both receipts and stock stay as they were. The state
    // read further on, Pagado where it was Pendiente, shows that the window loaded the document
    // again.
    EXPECT_EQ(filas(tipo_documento(TipoFacturasVenta).cabecera), 1);
    EXPECT_EQ(recibos_guardados(TipoFacturasVenta), 2);
    EXPECT_EQ(stock(QStringLiteral("1001")), antes);
    EXPECT_EQ(v->numero_mostrado(), 1);
    EXPECT_EQ(v->texto_fila(0, 0, 3), "Pagado");

    // Shown again, the deletion takes the collected receipt too, after its second question.
    g().responde(Respuesta::Si);
    g().responde(Respuesta::Si);
    v->ejecuta_boton(QStringLiteral("eliminar"));
    procesa();
    EXPECT_EQ(filas(tipo_documento(TipoFacturasVenta).cabecera), 0);
    EXPECT_EQ(recibos_guardados(TipoFacturasVenta), 0);
    EXPECT_EQ(stock(QStringLiteral("1001")), antes + 4);
}

TEST_F(FacturaVenta, ANewInvoiceShowsItsScheduleAndItsSaveWritesItNumberedAfterTheStoredOnes)
{
    // Three payments at 30, 60 and 90 days. The percentages add up to exactly 100 because the last
    // one is 33.34.
    inserta(QStringLiteral("Formas de Pago"), {{QStringLiteral("Codigo"), 3}, {QStringLiteral("Nombre"), QStringLiteral("Tres plazos")},
                                               {QStringLiteral("Numero Pagos"), 3},
                                               {QStringLiteral("Dias Pago 1"), 30}, {QStringLiteral("Dias Pago 2"), 60},
                                               {QStringLiteral("Dias Pago 3"), 90},
                                               {QStringLiteral("Porcentaje Pago 1"), 33.33}, {QStringLiteral("Porcentaje Pago 2"), 33.33},
                                               {QStringLiteral("Porcentaje Pago 3"), 33.34}});
    // The customer has two payment days, 5 and 20. A due date is moved forward to the next of
    // them, so a date on the 14th goes to the 20th of the same month.
    inserta_parte(QStringLiteral("Clientes"), 9, QStringLiteral("Ultramarinos Sol"),
                  {{QStringLiteral("Forma de Pago"), 3}, {QStringLiteral("Dia Pago 1"), 5}, {QStringLiteral("Dia Pago 2"), 20},
                   {QStringLiteral("Banco"), QStringLiteral("Caja Rural")}});
    // Receipts up to 120 are stored.
    DocumentoPrueba(TipoFacturasVenta).numero(50).linea(QStringLiteral("2002"), 1, 1).guarda();
    // The new receipts must follow the highest number stored in the whole table, not the number of
    // the invoice or a count of rows. One receipt is raised to 120 so that the three results tell
    // these apart: 121, 122 and 123.
    recibos(TipoFacturasVenta, 50, {1});
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Recibos de Clientes\" SET \"Numero Recibo\" = 120"));

    frmFacVentas* v = abre_factura(TipoFacturasVenta, {}, true);
    en_casilla(1, QStringLiteral("15-03-2004"));
    en_casilla(4, QStringLiteral("9"));
    escanea(QStringLiteral("1001"));
    cantidad(0, QStringLiteral("10"));
    // Ten units of 1 with 21 % make 12,10. The receipts shown before saving are a forecast that
    // depends on this total, on the date and on the customer, so all three are entered first.
    ASSERT_EQ(v->etiImportes(8)->text(), "12,10");
    ASSERT_EQ(v->numero_filas(0), 3);
    // Due 14-04-2004 moved to the customer's payment day 20; the remainder on the last.
    QStringList vista;
    for (int f = 0; f < 3; ++f)
        vista << v->texto_fila(0, f, 0) + " " + v->texto_fila(0, f, 1) + " " + v->texto_fila(0, f, 2) + " " + v->texto_fila(0, f, 4);
    // From 15-03-2004, 30, 60 and 90 days fall on 14-04, 14-05 and 13-06, and each moves to the
    // 20th. A third of 12,10 at 33.33 % is 4,03 twice; the last takes what is left, 12,10 - 8,06 =
    // 4,04, so no cent is lost.
    EXPECT_EQ(vista, (QStringList{"121 20-04-2004 4,03 Caja Rural", "122 20-05-2004 4,03 Caja Rural",
                                  "123 20-06-2004 4,04 Caja Rural"}));
    EXPECT_EQ(v->etiImportes(9)->text(), "12,10");
    EXPECT_EQ(v->etiImportes(10)->text(), "0,00");

    ASSERT_TRUE(v->guarda_registro());
    // The database is read directly, because the list might still be showing the forecast. The
    // stored receipts must have the numbers, the order and the sum that were shown before.
    const std::vector<MovimientoTesoreria> r = recibos_documento(base_datos(), QStringLiteral("Recibos de Clientes"), v->numero_mostrado());
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].numero, 121);
    EXPECT_EQ(r[2].numero, 123);
    EXPECT_EQ(r[2].orden, 3);
    EXPECT_NEAR(r[0].importe + r[1].importe + r[2].importe, 12.10, 1e-9);
    // The stored receipts are what the list shows now.
    EXPECT_EQ(v->numero_filas(0), 3);
    EXPECT_EQ(v->texto_fila(0, 2, 0), "123");
}

TEST_F(FacturaVenta, AnEditedTotalLaysThePendingReceiptsOutAgainAndKeepsThePaidOnes)
{
    // 10 units of 10 without tax: 100, in two receipts of which the first is collected.
    DocumentoPrueba(TipoFacturasVenta).numero(1).campo(QStringLiteral("Forma de Pago"), 1).linea(QStringLiteral("1001"), 10, 10, 0).guarda();
    recibos(TipoFacturasVenta, 1, {60, 40});
    // The first receipt is marked as collected straight in the table before the window opens, so
    // the window finds it as money already received. From then on a save may lay out again only
    // what is pending.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Recibos de Clientes\" SET \"Estado\" = 'Pagado' WHERE \"Orden\" = 1"));
    frmFacVentas* v = abre_factura();
    ASSERT_EQ(v->numero_filas(0), 2);
    // 12 units: 120, of which 60 were collected; 60 are pending now.
    cantidad(0, QStringLiteral("12"));
    ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
    std::vector<MovimientoTesoreria> r = recibos_documento(base_datos(), QStringLiteral("Recibos de Clientes"), 1);
    double pendiente = 0, pagado = 0;
    for (const MovimientoTesoreria& m : r)
        (m.pagado ? pagado : pendiente) += m.importe;
    EXPECT_NEAR(pagado, 60, 1e-9);
    EXPECT_NEAR(pendiente, 60, 1e-9);
    EXPECT_EQ(v->etiImportes(10)->text(), "0,00");

    // 5 units: 50, less than what was collected: refused, the change kept on screen.
    cantidad(0, QStringLiteral("5"));
    g().mostrados.clear();
    EXPECT_FALSE(v->guarda_registro());
    ASSERT_EQ(g().textos().size(), 1);
    EXPECT_TRUE(g().textos().at(0).contains(QStringLiteral("supera su nuevo total"))) << g().textos().at(0).toStdString();
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(AlmacenDocumentos(base_datos(), TipoFacturasVenta).lee(1)->lineas.at(0).cantidad, 12);
}

TEST_F(FacturaVenta, F6OpensTheChosenReceiptAndF7TheChosenTicket)
{
    // F7 opens a ticket through the register of windows, so the ticket window has to be registered
    // before the key is pressed.
    registra_ventana_tickets(principal.get());
    inserta_parte(QStringLiteral("Cajas"), 1, QStringLiteral("Caja Principal"));
    DocumentoPrueba(QString::fromLatin1(TipoTickets)).numero(31).linea(QStringLiteral("2002"), 1, 1).guarda();
    DocumentoPrueba(TipoFacturasVenta).numero(1).campo(QStringLiteral("Cierre Caja"), true).linea(QStringLiteral("1001"), 1, 1).guarda();
    // This row ties the ticket to the invoice. The invoice's list of tickets comes from such rows,
    // and the one shown, 31, is what F7 opens.
    inserta(QStringLiteral("Tickets en Facturas de Venta"), {{QStringLiteral("Numero Factura"), 1}, {QStringLiteral("Numero Ticket"), 31}});
    recibos(TipoFacturasVenta, 1, {1.21});
    frmFacVentas* v = abre_factura();
    ASSERT_EQ(v->numero_filas(1), 1);
    EXPECT_EQ(v->texto_fila(1, 0, 0), "31");
    activa();
    pulsa(Qt::Key_F6);
    procesa();
    EXPECT_EQ(g().textos(), QStringList{});
    auto* recibo = activa_como<FicheroMaestro>();
    ASSERT_NE(recibo, nullptr);
    EXPECT_EQ(recibo->windowTitle(), QStringLiteral("Recibos de Clientes"));
    EXPECT_EQ(recibo->texto(0), QStringLiteral("1"));
    // The receipt's window is closed so that the invoice is again the only one open, and the
    // ticket found active after F7 can only have come from that key.
    recibo->parentWidget()->close();
    procesa();
    EXPECT_EQ(principal->area()->subWindowList().size(), 1);
    activa();
    pulsa(Qt::Key_F7);
    procesa();
    QMdiSubWindow* s = principal->area()->activeSubWindow();
    ASSERT_NE(s, nullptr);
    auto* t = qobject_cast<frmTicketVentas*>(s->widget());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->numero_mostrado(), 31);
}

TEST_F(FacturaVenta, F8PrintsTheChosenReceiptThroughTheTreasurysFirstFormat)
{
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("1001"), 1, 10, 0).guarda();
    recibos(TipoFacturasVenta, 1, {4, 6});
    frmFacVentas* v = abre_factura();
    ASSERT_EQ(v->numero_filas(0), 2);
    // Without a format for the receipts nothing happens.
    activa();
    // With no print format stored for receipts, F8 ends without a dialog or a message.
    pulsa(Qt::Key_F8);
    procesa();
    EXPECT_TRUE(g().mostrados.isEmpty());

    // Code 7 is stored before code 4, and 4 is expected. The first format is therefore the one
    // with the lowest code, not the one inserted first.
    for (int codigo : {7, 4})
        inserta(TablaFormatos, {{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Descripcion"), QStringLiteral("Recibo")},
                                {QStringLiteral("Fichero"), QStringLiteral("Recibos de Clientes")}});
    QStringList impresion;
    // Notes down what would be printed in the list given: here the treasury table, the format's
    // code and the receipt's number, in that order.
    apunta_impresiones(impresion);
    // The second row is chosen on purpose. Printing the first receipt whatever the selection would
    // give 1 instead of the 2 expected.
    v->lista_filas(0)->setCurrentIndex(v->lista_filas(0)->model()->index(1, 0));
    pulsa(Qt::Key_F8);
    procesa();
    EXPECT_EQ(impresion, (QStringList{QStringLiteral("Recibos de Clientes"), QStringLiteral("4"), QStringLiteral("2")}));

    // While a new document is entered there is no receipt of its to print.
    v->nuevo_registro();
    v->bdCampo(4)->setText(QStringLiteral("1"));
    escanea(QStringLiteral("1001"));
    // The schedule of the new one shown in the list.
    v->pon_filas(0, {{QStringLiteral("3")}});
    g().mostrados.clear();
    // The list has a row, but it belongs to a document not yet stored, so there is no receipt in
    // the database to print. The row must not be taken for one: the operator is told to save
    // first.
    v->imprime_recibo();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("No existe ninguna Factura de Venta activa.\n"
                                                       "Debe de guardar la Factura de Venta que se está creando.")});
}

TEST_F(FacturaVenta, DeletingAClosingInvoiceReleasesItsTicketsAndGivesNoStockBack)
{
    DocumentoPrueba(QString::fromLatin1(TipoTickets)).numero(31).linea(QStringLiteral("2002"), 1, 1).guarda();
    // The invoice groups a sale already made by the ticket and carries the mark Cierre Caja. That
    // mark is what makes its deletion differ from that of an ordinary invoice with the same line.
    DocumentoPrueba(TipoFacturasVenta).numero(1).campo(QStringLiteral("Cierre Caja"), true).linea(QStringLiteral("2002"), 1, 1).guarda();
    inserta(QStringLiteral("Tickets en Facturas de Venta"), {{QStringLiteral("Numero Factura"), 1}, {QStringLiteral("Numero Ticket"), 31}});
    // Leaves the ticket as one already invoiced. The deletion must undo both fields, so that the
    // ticket can be invoiced again.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Tickets de Venta\" SET \"Facturado\" = 1, \"Documento\" = 'Factura 1'"));
    const double antes = stock(QStringLiteral("2002"));
    frmFacVentas* v = abre_factura();
    g().responde(Respuesta::Si);
    g().responde(Respuesta::No);
    v->ejecuta_boton(QStringLiteral("eliminar"));
    EXPECT_EQ(filas(QStringLiteral("Cabecera Facturas de Venta")), 0);
    // The link rows go with the invoice. Left behind, they would tie ticket 31 to an invoice that
    // no longer exists.
    EXPECT_EQ(filas(QStringLiteral("Tickets en Facturas de Venta")), 0);
    const QVariantMap t = cabecera(QString::fromLatin1(TipoTickets), 31);
    EXPECT_FALSE(t.value(QStringLiteral("Facturado")).toBool());
    EXPECT_EQ(t.value(QStringLiteral("Documento")).toString(), "");
    // The ticket's sale moved the stock, and it stays moved.
    EXPECT_EQ(stock(QStringLiteral("2002")), antes);
}

// ---------------------------------------------------------------- refresh and duplicate

TEST_F(FacturaVenta, RefreshShowsTheDocumentAsStoredOrTheNextOne)
{
    for (int n : {1, 2, 3})
        DocumentoPrueba(TipoFacturasVenta).numero(n).linea(QStringLiteral("1001"), 1, 1).guarda();
    frmFacVentas* v = abre_factura();
    // The window opens on 3 and goes back to 2, so there is a document on either side and the test
    // can tell which of them the refresh prefers.
    v->mueve_anterior();
    ASSERT_EQ(v->numero_mostrado(), 2);
    // Another window deletes the one shown: the next one is shown.
    AlmacenDocumentos(base_datos(), TipoFacturasVenta).elimina(2);
    v->ejecuta_boton(QStringLiteral("actualizar"));
    EXPECT_EQ(v->numero_mostrado(), 3);
    // With 3 gone as well there is nothing after it, so the refresh falls back to the first, 1.
    AlmacenDocumentos(base_datos(), TipoFacturasVenta).elimina(3);
    v->ejecuta_boton(QStringLiteral("actualizar"));
    EXPECT_EQ(v->numero_mostrado(), 1);  // none after it: the first
}

TEST_F(FacturaVenta, DuplicateCopiesTheStoredDocumentUnderTheNumberGiven)
{
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("1001"), 2, 1).linea(QStringLiteral("2002"), 1, 1).guarda();
    DocumentoPrueba(TipoFacturasVenta).numero(5).linea(QStringLiteral("1001"), 1, 1).guarda();
    frmFacVentas* v = abre_factura();
    v->mueve_primero();
    // Read once both invoices are stored, so that the two units the copy takes later can be told
    // apart from theirs.
    const double antes = stock(QStringLiteral("1001"));
    // A letter is refused, a number in use is said so.
    g().escribe(QStringLiteral("12a"));
    // The two texts are taken in turn by the number box: the refusal of the first leads to its
    // being asked again, and the second runs into the existing invoice 5.
    g().escribe(QStringLiteral("5"));
    v->ejecuta_boton(QStringLiteral("duplicar"));
    EXPECT_EQ(g().textos(), (QStringList{QStringLiteral("Solo se permiten números"),
                                         QStringLiteral("Ya existe una Factura de Venta con ese código.")}));
    // The box that asks for the number is kept in mostrados but not in textos, which explains why
    // textos holds two entries above. It proposes 6, one more than the highest number stored.
    ASSERT_EQ(g().mostrados.at(0).tipo, DialogoMostrado::Tipo::Entrada);
    EXPECT_EQ(g().mostrados.at(0).texto, "Introduzca el número de la nueva Factura de Venta");
    EXPECT_EQ(g().mostrados.at(0).inicial, "6");
    EXPECT_EQ(filas(QStringLiteral("Cabecera Facturas de Venta")), 2);

    // Seven digits: the first six are the number; Cancel ends without a word.
    g().mostrados.clear();
    g().escribe(QStringLiteral("1234567"));
    // Answers the question that follows a successful copy. With a no the window stays on invoice
    // 1, although the copy has been stored.
    g().responde(Respuesta::No);
    v->ejecuta_boton(QStringLiteral("duplicar"));
    EXPECT_EQ(g().textos(), QStringList{mensaje_conversion(TipoFacturasVenta, 123456)});
    const std::optional<Documento> copia = AlmacenDocumentos(base_datos(), TipoFacturasVenta).lee(123456);
    ASSERT_TRUE(copia.has_value());
    EXPECT_EQ(copia->lineas.size(), 2u);
    // The copy is a sale in its own right and takes its own two units of the article. It is not
    // just a second set of rows.
    EXPECT_EQ(stock(QStringLiteral("1001")), antes - 2);
    EXPECT_EQ(v->numero_mostrado(), 1);
    g().mostrados.clear();
    // An empty optional stands for Cancel in the number box, unlike an empty text, which would be
    // something typed.
    g().escribe(std::nullopt);
    v->ejecuta_boton(QStringLiteral("duplicar"));
    EXPECT_EQ(g().textos(), QStringList{});
    EXPECT_EQ(filas(QStringLiteral("Cabecera Facturas de Venta")), 3);

    // An invoice made from a delivery note is not copied: the note is invoiced once.
    DocumentoPrueba(TipoFacturasVenta).numero(8).linea(QStringLiteral("ALBARAN3"), 1, 0).guarda();
    // The copy with number 123456 is now the last, so invoice 8 is reached by going to the end and
    // one back.
    v->mueve_ultimo();
    v->mueve_anterior();
    ASSERT_EQ(v->numero_mostrado(), 8);
    g().escribe(QStringLiteral("9"));
    v->ejecuta_boton(QStringLiteral("duplicar"));
    // The messages were cleared before the Cancel, which added none, so this single one is the
    // refusal. Copying the line would charge delivery note 3 in two invoices.
    EXPECT_EQ(g().textos().size(), 1);
    EXPECT_FALSE(AlmacenDocumentos(base_datos(), TipoFacturasVenta).existe(9));
}

// Run under Xvfb with TPV_CAPTURAS set to a folder: the window at 1280x800, for checking by eye.
TEST_F(FacturaVenta, DISABLED_Screenshots)
{
    // Besides being disabled by its name, the test skips itself when no folder is given, so
    // running the disabled tests as well does not write pictures by accident.
    const QString carpeta = carpeta_capturas();
    if (carpeta.isEmpty())
        GTEST_SKIP();
    documento_capturas(TipoFacturasVenta).guarda();
    recibos(TipoFacturasVenta, 27, {5.0, 5.64});
    frmFacVentas* v = abre_factura();
    v->parentWidget()->showMaximized();
    captura(carpeta, QStringLiteral("factura_generales.png"));
    // The first tab is captured before the loop, while it is in front, so only the other three are
    // left to choose here.
    for (int i : {1, 2, 3}) {
        v->tabFichero()->setCurrentIndex(i);
        captura(carpeta, QStringLiteral("factura_pestana%1.png").arg(i));
    }
}

}  // namespace

// The quotes, pro formas, customer orders and delivery notes window against a small company, the
// four types through one table: each type's caption, tabs, tools and buttons, a new document typed
// through the grid and the loader, saved, changed and deleted with the stock moved by delivery
// notes alone, printing refused while adding, duplicate, the menu entries and `abre_ficha`, the
// order's fulfilment button, and the lock of an invoiced delivery note by its stored mark with
// its release by an unticked save.

#include "documents/venta_prueba.h"
#include "support/documento_prueba.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "documents/documentos_venta.h"
#include "documents/factura_venta.h"
#include "documents/rejilla_lineas.h"
#include "platform/dialogos_qt.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/operaciones/conversion.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/registro_ventanas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// The four types of the window.
struct TipoVentana {
    // The document type's name. It selects the type's tables through `tipo_documento` and its
    // store through `AlmacenDocumentos`, and the window is expected to carry the same text as its
    // title.
    QString tipo;
    // The noun the window puts into its hints and messages, kept as UTF-8 bytes. Read it with
    // `QString::fromUtf8`, since "ó" and the like would be spoilt by a Latin-1 conversion.
    const char* singular;
    // Chooses the stock expected after a save: with true, 3 units of 1001 taken from 20 leave 17;
    // with false the 20 stay as they were.
    bool mueve_stock;
    bool pedido;  // "Servir Pedido" shown
    int ayuda;    // its help page
    const char* convertir;  // the conversion button's caption
};

// The order of the rows matters: the menu test pairs them by index with its own list of entries,
// so a type added or moved here has to be added or moved there as well.
const TipoVentana tipos[] = {
    {TipoPresupuestosVenta, "Presupuesto de Venta", false, false, 4001, "Convertir"},
    {TipoFacturasProForma, "Factura ProForma", false, false, 4002, "Convertir"},
    {TipoPedidosClientes, "Pedido de Clientes", false, true, 4003, "Convertir"},
    {TipoAlbaranesVenta, "Albaran de Venta", true, false, 4004, "Facturar"},
};

// The fixture the tests share. Each test stores its documents straight into the company's tables,
// opens the window on one type, drives its boxes and grid, and then compares both the screen and a
// fresh read of the database. The scripted dialogs, reached with `g()`, record what was shown and
// hand out the answers queued beforehand.
class DocumentosVenta : public VentaPrueba {
protected:
    // The window is closed before the base fixture takes down what it set up, because an open
    // window still works on that company's data.
    void TearDown() override
    {
        cierra();
        VentaPrueba::TearDown();
    }

    // Empties one type's two tables. Tests that run the same type several times call it first, so
    // that the next document is number 1 again and can be looked up by that number.
    static void vacia(const QString& tipo)
    {
        // The lines are deleted before the headers, so no line is left for a moment without the
        // header it belongs to.
        for (const QString& t : {tipo_documento(tipo).lineas, tipo_documento(tipo).cabecera})
            ejecuta(base_datos(), QStringLiteral("DELETE FROM \"%1\"").arg(t));
    }

    // Closes the window of the previous call and opens `frmDocVentas` on the type given.
    // `miembros` carries values handed to the window as it opens, such as `CodigoBusqueda` for the
    // document to show. The tests that pass true for `primera_vez` then expect a window already
    // adding a document. The cast gives null if the window opened is of another class. Take the
    // pointer returned again after each call, since the former window has been closed.
    frmDocVentas* abre_documentos(const QString& tipo, Miembros miembros = {}, bool primera_vez = false)
    {
        cierra();
        ventana_ = qobject_cast<frmDocVentas*>(abre_venta(QStringLiteral("frmDocVentas"), tipo, std::move(miembros), primera_vez));
        return ventana_;
    }

    // A `QPointer` turns null by itself when the window is destroyed, so closing a window from
    // inside a test leaves no dangling pointer here.
    QPointer<frmDocVentas> ventana_;
};

// ---------------------------------------------------------------- the four types

TEST_F(DocumentosVenta, EachTypeShowsItsCaptionTabsToolsAndButtons)
{
    for (const TipoVentana& t : tipos) {
        SCOPED_TRACE(t.tipo.toStdString());
        // One stored document lets the window open showing a record, which the hints about the
        // document "shown at present" refer to. Number 1 can be used again for the next type
        // because each type has tables of its own.
        DocumentoPrueba(t.tipo).numero(1).linea(QStringLiteral("1001"), 1, 1).guarda();
        frmDocVentas* v = abre_documentos(t.tipo);
        ASSERT_TRUE(v->Cargado());
        EXPECT_EQ(v->windowTitle(), t.tipo);
        EXPECT_EQ(v->descripcion().singular, QString::fromUtf8(t.singular));
        EXPECT_EQ(v->property("HelpContextID").toInt(), t.ayuda);
        EXPECT_EQ(v->etiCampo(0)->text(), "Numero:");
        // The hints in the masculine words whatever the noun's gender.
        const QString s = QString::fromUtf8(t.singular);
        EXPECT_EQ(v->boton(QStringLiteral("añadir"))->statusTip(), QStringLiteral("Permite añadir un ") + s + QStringLiteral(" nuevo."));
        EXPECT_EQ(v->boton(QStringLiteral("eliminar"))->statusTip(),
                  QStringLiteral("Elimina el ") + s + QStringLiteral(" mostrado actualmente."));
        EXPECT_EQ(v->mensaje_guardar(), QStringLiteral("¿Guardar los datos del ") + s + QStringLiteral(" actual?"));
        QTabWidget* pestanas = v->tabFichero();
        QStringList rotulos;
        for (int i = 0; i < pestanas->count(); ++i)
            rotulos << pestanas->tabText(i);
        EXPECT_EQ(rotulos, (QStringList{QStringLiteral("Datos &Generales"), QStringLiteral("Datos &Comerciales"),
                                        QStringLiteral("Datos de &Envío"), QStringLiteral("&Utiles")}));
        // The mark and where the document went, on the commercial data; the commission in the
        // other currency beside its amount.
        QWidget* comerciales = pestanas->widget(1);
        // An assertion that stops the test, since the following lines read through this pointer.
        ASSERT_NE(v->chkFacturado(), nullptr);
        EXPECT_EQ(v->chkFacturado()->text(), "Facturado");
        EXPECT_TRUE(comerciales->isAncestorOf(v->chkFacturado()));
        EXPECT_TRUE(comerciales->isAncestorOf(v->bdCampo(23)));
        EXPECT_TRUE(comerciales->isAncestorOf(v->etiEuro(9)));
        // The page has to be brought to the front first: a `QTabWidget` hides the pages that are
        // not current, and `isVisibleTo` would then answer false for a label that is perfectly
        // well shown on its own page.
        pestanas->setCurrentIndex(1);
        EXPECT_TRUE(v->etiEuro(9)->isVisibleTo(v));
        // The tools.
        QWidget* utiles = pestanas->widget(3);
        EXPECT_TRUE(utiles->isAncestorOf(v->comConvertir()));
        EXPECT_EQ(v->btnConvertir()->text(), QString::fromUtf8(t.convertir));
        EXPECT_EQ(v->texTarifa()->text(), "1");
        EXPECT_EQ(v->btnTarifa()->text(), "Procesar");
        EXPECT_TRUE(utiles->isAncestorOf(v->texTarifa()));
        // Its arrows step 1 to 9.
        v->updownTarifa()->stepBy(-1);
        EXPECT_EQ(v->texTarifa()->text(), "1");
        // From 1, twenty steps up stop at 9 instead of reaching 21 or starting again at 1, just as
        // one step down from 1 stayed at 1. Three steps down from there give 6, so the arrows
        // count from the value shown.
        v->updownTarifa()->stepBy(20);
        EXPECT_EQ(v->texTarifa()->text(), "9");
        v->updownTarifa()->stepBy(-3);
        EXPECT_EQ(v->texTarifa()->text(), "6");
        pestanas->setCurrentIndex(3);
        // Lets the pending events run, so that the focus is read after the change of tab has been
        // fully dealt with.
        procesa();
        EXPECT_EQ(QApplication::focusWidget(), v->updownTarifa());
        // The order's fulfilment: on orders only, and disabled while its window does not exist.
        EXPECT_EQ(v->btnServir()->isVisibleTo(v), t.pedido);
        // Nothing has registered the fulfilment window at this point, so the button stays disabled
        // on an order too. The test of that button registers one and sees it enabled.
        EXPECT_FALSE(v->btnServir()->isEnabled());
        EXPECT_TRUE(v->btnServir()->toolTip().contains(QStringLiteral("no está disponible")));
        // The reason is given in both places: the tool tip beside the button and the status tip
        // that goes to the message panel.
        EXPECT_EQ(v->btnServir()->statusTip(), v->btnServir()->toolTip());
    }
}

TEST_F(DocumentosVenta, TheMenuEntriesOpenTheirTypeAndAbreFichaTheDocumentAskedFor)
{
    // Parallel to `tipos`: entry i has to open type i. The loop runs over the size of `tipos`, so
    // this list must have at least as many entries.
    const char* entradas[] = {"mnuVenPresupuestos", "mnuVenProForma", "mnuVenPedidos", "mnuVenAlbaranes"};
    for (size_t i = 0; i < std::size(tipos); ++i) {
        const TipoVentana& t = tipos[i];
        SCOPED_TRACE(t.tipo.toStdString());
        // Two documents tell the two ways of opening apart: the menu has to show the last, 2, and
        // `abre_ficha` the one asked for, 1. With a single document both checks would pass
        // whichever was shown.
        for (int n : {1, 2})
            DocumentoPrueba(t.tipo).numero(n).linea(QStringLiteral("1001"), 1, 1).guarda();
        principal->actualiza_disponibles();
        ASSERT_TRUE(principal->ejecuta_entrada(QString::fromUtf8(entradas[i])));
        procesa();
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        ASSERT_NE(s, nullptr);
        auto* v = qobject_cast<frmDocVentas*>(s->widget());
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->NombreDocumento, t.tipo);
        EXPECT_EQ(v->property("HelpContextID").toInt(), t.ayuda);
        // It opens on the last document, not on a new one.
        EXPECT_FALSE(v->Anadiendo());
        EXPECT_EQ(v->numero_mostrado(), 2);
        // Closed before the second opening, so that the active window found afterwards can only be
        // the one `abre_ficha` brought up.
        s->close();
        procesa();

        // Takes the form's name, the document's number as text and the type. The same form serves
        // the four types, so the type has to go with the call.
        abre_ficha(QStringLiteral("frmDocVentas"), QStringLiteral("1"), t.tipo);
        procesa();
        activa();
        s = principal->area()->activeSubWindow();
        ASSERT_NE(s, nullptr);
        v = qobject_cast<frmDocVentas*>(s->widget());
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->windowTitle(), t.tipo);
        EXPECT_EQ(v->numero_mostrado(), 1);
        s->close();
        procesa();
    }
}

TEST_F(DocumentosVenta, ADocumentAskedForThatIsNotStoredIsSaid)
{
    for (const TipoVentana& t : tipos) {
        SCOPED_TRACE(t.tipo.toStdString());
        DocumentoPrueba(t.tipo).numero(3).linea(QStringLiteral("1001"), 1, 1).guarda();
        // Cleared before the window is opened, because the message is given during the load,
        // before `abre_documentos` returns.
        g().mostrados.clear();
        // Number 57 is not among the stored ones. The window says so once and then falls back on
        // document 3, so it still ends up on a real record.
        frmDocVentas* v = abre_documentos(t.tipo, {{QStringLiteral("CodigoBusqueda"), QStringLiteral("57")}});
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("No se encontró el ") + QString::fromUtf8(t.singular) +
                                            QStringLiteral(" con número 57")});
        EXPECT_EQ(v->numero_mostrado(), 3);
    }
}

TEST_F(DocumentosVenta, ATypeTheWindowDoesNotKeepFailsItsLoadAndTheWindowCloses)
{
    // A sales invoice is stored first, so the refusal is due to the type and not to an empty
    // table.
    DocumentoPrueba(TipoFacturasVenta).numero(1).linea(QStringLiteral("1001"), 1, 1).guarda();
    g().mostrados.clear();
    // Held in a `QPointer`, since the window closes itself when its load fails and may be
    // destroyed while the events are processed. The checks below accept a window already gone as
    // well as one that did not load.
    QPointer<frmDocVentas> v = abre_documentos(TipoFacturasVenta);
    procesa();
    ASSERT_EQ(g().textos().size(), 1);
    EXPECT_TRUE(g().textos().at(0).contains(QStringLiteral("\"Facturas de Venta\" no es un tipo de documento de esta ventana")))
        << g().textos().at(0).toStdString();
    EXPECT_TRUE(v.isNull() || !v->Cargado());
    // The order of the conditions matters: `!v` is tested before `v->isVisible()`, so a destroyed
    // window is not read.
    EXPECT_TRUE(principal->area()->subWindowList().isEmpty() || !v || !v->isVisible());
}

TEST_F(DocumentosVenta, TextPastedIntoAWholeNumberBoxIsRefusedWhole)
{
    // A number, customer, agent or payment box keeps digits however the text arrives: a pasted
    // "1 or 1" never reaches a look-up or a save.
    DocumentoPrueba(TipoPresupuestosVenta).numero(3).linea(QStringLiteral("1001"), 1, 1).guarda();
    frmDocVentas* v = abre_documentos(TipoPresupuestosVenta);
    // A new document is started so that the boxes take typing; on a stored one some of them, the
    // date for instance, are read-only.
    v->nuevo_registro();
    procesa();
    for (int i : {0, 4, 6, 8}) {
        SCOPED_TRACE(i);
        QLineEdit* e = v->bdCampo(i);
        const QString antes = e->text();
        e->setFocus(Qt::OtherFocusReason);
        // With everything selected, a paste would replace the whole content. The refusal must
        // therefore leave the earlier text standing and not an emptied box.
        e->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("1 or 1"));
        e->paste();
        EXPECT_EQ(e->text(), antes);
        QApplication::clipboard()->setText(QStringLiteral("12"));
        // The earlier text is still selected after the refusal, so "12" takes its place; appended
        // to it, the result would be a longer number.
        e->paste();
        EXPECT_EQ(e->text(), "12") << "digits paste as they are";
    }
}

// ---------------------------------------------------------------- typing, saving, stock

TEST_F(DocumentosVenta, ANewDocumentIsTypedSavedChangedAndDeletedWithStockMovedByDeliveryNotesAlone)
{
    // The cases run one after another on the same articles. Each pass deletes the document it
    // made, which brings the stock back to 20 and 50, the figures the next type starts from.
    for (const TipoVentana& t : tipos) {
        SCOPED_TRACE(t.tipo.toStdString());
        // Opened with no document of the type stored, so the new one is proposed as number 1.
        frmDocVentas* v = abre_documentos(t.tipo, {}, true);
        ASSERT_TRUE(v->Anadiendo());
        EXPECT_EQ(v->bdCampo(0)->text(), "1");
        EXPECT_EQ(v->bdCampo(1)->text(), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
        en_casilla(4, QStringLiteral("1"));
        EXPECT_EQ(v->etiNombre(4)->text(), "Bar Pepe");
        escanea(QStringLiteral("1001"));
        cantidad(0, QStringLiteral("3"));
        // "Nuevo Artículo" adds the second row and moves the grid there, so the next code is
        // entered on row 1 and not over row 0.
        v->btnArtNuevo()->click();
        procesa();
        escanea(QStringLiteral("2002"));
        EXPECT_EQ(v->gridArticulos()->modelo()->texto(1, columna_factura::Descripcion), "Artículo 2002");
        // 3 x 1,00 + 1 x 0,50 at 21 %.
        EXPECT_EQ(v->etiImportes(8)->text(), "4,24");
        // On failure the messages the window gave are printed, since they say why the save was
        // refused.
        ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
        // Read back through a store of its own and not from the window, so what is checked is what
        // was written.
        const std::optional<Documento> d = AlmacenDocumentos(base_datos(), t.tipo).lee(1);
        ASSERT_TRUE(d.has_value());
        ASSERT_EQ(d->lineas.size(), 2u);
        EXPECT_EQ(d->lineas[0].cantidad, 3);
        EXPECT_EQ(d->cabecera.tercero, 1);
        // A delivery note leaves 20 - 3 = 17 of 1001 and, on the next line, 50 - 1 = 49 of 2002;
        // the other types leave both as they were.
        EXPECT_EQ(stock(QStringLiteral("1001")), t.mueve_stock ? 17 : 20);
        EXPECT_EQ(stock(QStringLiteral("2002")), t.mueve_stock ? 49 : 50);

        // 3 -> 5: only the difference moves.
        cantidad(0, QStringLiteral("5"));
        ASSERT_TRUE(v->Modificado());
        ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
        EXPECT_EQ(AlmacenDocumentos(base_datos(), t.tipo).lee(1)->lineas.at(0).cantidad, 5);
        // From 17, two more units give 15. Taking the whole 5 again without returning the first 3
        // would give 12.
        EXPECT_EQ(stock(QStringLiteral("1001")), t.mueve_stock ? 15 : 20);

        // Deleted: the stock comes back, and the window is left empty.
        g().mostrados.clear();
        // The answer is queued before the button is pressed, because the confirmation is asked and
        // answered inside that call.
        g().responde(Respuesta::Si);
        v->ejecuta_boton(QStringLiteral("eliminar"));
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Confirma la eliminación  del ") + QString::fromUtf8(t.singular) +
                                            QStringLiteral("\n nº 1 de fecha ") +
                                            QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))});
        EXPECT_EQ(filas(tipo_documento(t.tipo).cabecera), 0);
        EXPECT_EQ(stock(QStringLiteral("1001")), 20);
        EXPECT_EQ(stock(QStringLiteral("2002")), 50);
        // The deleted document was the only one of its type, so there is no neighbour to move to.
        EXPECT_FALSE(v->HayRegistros());
    }
}

TEST_F(DocumentosVenta, AStoredDocumentKeepsItsCurrencyAndANewOneTakesThePrincipal)
{
    for (const TipoVentana& t : tipos) {
        SCOPED_TRACE(t.tipo.toStdString());
        // Currency 1 is the peseta. The line's 100 is in pesetas and is shown without decimals,
        // unlike a price in euros.
        DocumentoPrueba(t.tipo).numero(1).moneda(1).linea(QStringLiteral("1001"), 1, 100).guarda();
        frmDocVentas* v = abre_documentos(t.tipo);
        EXPECT_EQ(v->moneda_mostrada(), "Pesetas");
        EXPECT_EQ(v->gridArticulos()->modelo()->texto(0, columna_factura::Precio), "100");
        en_casilla(5, QStringLiteral("Cambiada"));
        // The remarks were changed just to give the save something to write; neither the currency
        // nor the price was touched.
        ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
        EXPECT_EQ(cabecera(t.tipo, 1).value(QStringLiteral("Moneda")).toInt(), 1);
        // Still 100. Had the save turned it into euros at 166,386, it would be about 0,60.
        EXPECT_EQ(AlmacenDocumentos(base_datos(), t.tipo).lee(1)->lineas.at(0).precio, 100);
        // Started while a document in pesetas is on screen, so this also shows that the new one
        // does not inherit the currency of the document left behind.
        v->nuevo_registro();
        EXPECT_EQ(v->moneda_mostrada(), "Euros");
    }
}

TEST_F(DocumentosVenta, AHeaderBoxSavedWithoutLeavingItIsTakenAsLeavingItWould)
{
    // The customer's data come with the customer when its box is left; a save straight from the
    // box once stored the code alone, with no payment method; a date typed as digits was refused.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Clientes\" SET \"Forma de Pago\" = 1 WHERE \"Codigo\" = 1"));
    // The two boxes tried: the customer, whose code brings further data, and the date, typed as
    // six digits that are to become 15-03-2025.
    const struct {
        int casilla;
        QString tecleado;
    } casos[] = {{4, QStringLiteral("1")}, {1, QStringLiteral("150325")}};
    for (const TipoVentana& t : tipos) {
        for (const auto& c : casos) {
            SCOPED_TRACE(t.tipo.toStdString() + " " + std::to_string(c.casilla));
            // Each type is run twice and both runs look up document 1, so the first run's document
            // has to go before the second.
            vacia(t.tipo);
            frmDocVentas* v = abre_documentos(t.tipo, {}, true);
            ASSERT_TRUE(v->Anadiendo());
            if (c.casilla != 4)
                en_casilla(4, QStringLiteral("1"));
            escanea(QStringLiteral("1001"));
            QLineEdit* caja = v->bdCampo(c.casilla);
            // The box is given the focus but is not left again. `en_casilla` is not used here,
            // because the box must still be in the middle of an entry when the save comes.
            caja->setFocus(Qt::MouseFocusReason);
            procesa();
            // Selected so that the digits replace the date already proposed instead of being added
            // to it.
            caja->selectAll();
            teclea(c.tecleado);
            g().mostrados.clear();
            // Ctrl+G saves from the keyboard without the focus moving to another widget, so the
            // window itself has to take in the box's content before it saves.
            pulsa(Qt::Key_G, Qt::ControlModifier);
            EXPECT_EQ(g().textos(), QStringList());
            EXPECT_FALSE(v->hay_cambios());
            const QVariantMap guardada = cabecera(t.tipo, 1);
            EXPECT_EQ(guardada.value(QStringLiteral("Cliente")).toInt(), 1);
            // The payment method was not typed: 1 can only come from the customer's record, which
            // shows that the customer's data were loaded before the header was written.
            EXPECT_EQ(guardada.value(QStringLiteral("Forma de Pago")).toInt(), 1);
            EXPECT_EQ(v->etiNombre(4)->text(), "Bar Pepe");
            if (c.casilla == 1)
                EXPECT_EQ(v->bdCampo(1)->text(), QStringLiteral("15-03-2025"));
        }
    }
}

TEST_F(DocumentosVenta, CancellingOrLeavingNeverChecksWhatIsDropped)
{
    // An impossible date refused on Tab held the operator: a click on "Cancelar" or "Salir" said
    // "Fecha incorrecta." again and did nothing. Dropping the document or leaving the window
    // checks no box and no cell, whatever they hold; the save still refuses the date, keeping it.
    const QString mala = QStringLiteral("29022027");
    const QString fecha_mal = QStringLiteral("Fecha incorrecta.");
    // The two windows are tried through their common base, `VentanaTercero`, so the same steps
    // serve for delivery notes and for invoices.
    const struct {
        const char* ventana;
        QString tipo;
    } ventanas[] = {{"frmDocVentas", TipoAlbaranesVenta}, {"frmFacVentas", TipoFacturasVenta}};
    for (const auto& w : ventanas) {
        SCOPED_TRACE(w.ventana);
        DocumentoPrueba(w.tipo).numero(1).linea(QStringLiteral("1001"), 1, 1).guarda();
        // A copy of the stored documents, compared after the refused save to show that nothing was
        // written.
        const QStringList guardados = estado_documentos(tipo_documento(w.tipo));
        cierra();
        // It has to be a `QPointer`: further down, the window counts as closed when this pointer
        // has become null.
        QPointer<VentanaTercero> v = abre_venta(QString::fromLatin1(w.ventana), w.tipo, {}, false);
        ASSERT_TRUE(v);
        // Prepares the state each case starts from: a new document with customer 1, the impossible
        // date refused, the focus held in the date box and the list of messages empty again. `v`
        // is captured by reference, so the same steps work on the window opened again further
        // down.
        const auto fecha_tecleada = [&] {
            v->nuevo_registro();
            procesa();
            en_casilla(4, QStringLiteral("1"));
            g().mostrados.clear();
            // 29022027 has the right number of digits, but 2027 is not a leap year and has no 29
            // February, so the refusal rests on the calendar and not on the shape of the text.
            en_casilla(1, mala);
            EXPECT_EQ(g().textos(), QStringList{fecha_mal});
            EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
            g().mostrados.clear();
        };

        // "Cancelar" drops the new document at once.
        fecha_tecleada();
        // The click goes through the toolbar itself, as the operator's does, with the focus still
        // in the box that holds the impossible date.
        clic_en_barra(v->toolFichero(), BotonCancelar);
        EXPECT_EQ(g().textos(), QStringList());
        EXPECT_FALSE(v->Anadiendo());
        EXPECT_EQ(v->numero_mostrado(), 1);

        // So does it with a code typed into a line and not confirmed.
        v->nuevo_registro();
        procesa();
        activa();
        // The other kind of unfinished entry: a cell of the grid. "ZZZ" stays in the open editor
        // and is not confirmed with Enter, so it has not been looked up as an article yet.
        v->gridArticulos()->ir_a(0, columna_factura::Articulo);
        v->gridArticulos()->vista()->setFocus(Qt::OtherFocusReason);
        teclea(QStringLiteral("ZZZ"));
        // Without an open editor the click on "Cancelar" would have nothing unconfirmed to drop,
        // and the check would prove nothing.
        ASSERT_TRUE(v->gridArticulos()->editor_abierto());
        clic_en_barra(v->toolFichero(), BotonCancelar);
        EXPECT_EQ(g().textos(), QStringList());
        EXPECT_FALSE(v->Anadiendo());

        // The save still refuses the date, with its message, and keeps what was typed; a click
        // on "Guardar" leaves the box as before.
        fecha_tecleada();
        clic_en_barra(v->toolFichero(), BotonGuardar);
        EXPECT_FALSE(g().textos().isEmpty());
        // Compares how many messages contain the date's text with how many there are in all. They
        // must be equal, so no other message got in; how many times it is said is left open.
        EXPECT_EQ(g().textos().filter(fecha_mal).size(), g().textos().size());
        EXPECT_TRUE(v->Anadiendo());
        // The digits stay as typed, neither cleared nor reformatted, so the operator can correct
        // them in place.
        EXPECT_EQ(v->bdCampo(1)->text(), mala);
        EXPECT_EQ(estado_documentos(tipo_documento(w.tipo)), guardados);
        g().mostrados.clear();

        // Leaving asks about the changes, as always, and nothing else: "No" closes the window.
        v->cancela_registro();
        // Both ways out, the "Salir" button and the window's frame. The first pass ends with the
        // window closed, which is why the second one opens it again.
        for (bool por_marco : {false, true}) {
            SCOPED_TRACE(por_marco ? "frame" : "Salir");
            if (!v)
                v = abre_venta(QString::fromLatin1(w.ventana), w.tipo, {}, false);
            fecha_tecleada();
            // Leaves the window answering "No" and gives back the messages shown on the way. One
            // alone is expected, the question about the changes, and not the complaint about the
            // date.
            const QStringList mostrados = sale_sin_guardar(v, v->toolFichero(), por_marco);
            ASSERT_EQ(mostrados.size(), 1);
            EXPECT_TRUE(mostrados.at(0).endsWith(QStringLiteral("¿Desea guardar los cambios?")));
            EXPECT_FALSE(v);
        }
        vacia(w.tipo);
    }
}

TEST_F(DocumentosVenta, EnterAtTheEndOfALineGoesOnToTheNextLine)
{
    // Enter on the last column gives the focus to "Nuevo Artículo", and Enter there adds the
    // line, as a click does: the keyboard alone goes from line to line.
    for (const TipoVentana& t : tipos) {
        SCOPED_TRACE(t.tipo.toStdString());
        vacia(t.tipo);
        frmDocVentas* v = abre_documentos(t.tipo, {}, true);
        en_casilla(4, QStringLiteral("1"));
        escanea(QStringLiteral("1001"));
        // The same view is used for the whole pass, so the focus checks below compare against the
        // grid and not against a cell editor.
        QTableView* vista = v->gridArticulos()->vista();
        ASSERT_EQ(QApplication::focusWidget(), vista);
        int pasos = 0;
        // Presses Enter until the focus reaches the button, without fixing how many columns it
        // passes through. The limit of 30 keeps a focus that does not get there from looping for
        // ever; the assertion after the loop then fails.
        while (QApplication::focusWidget() != v->btnArtNuevo() && pasos++ < 30) {
            // Sent to whatever holds the focus at that moment, since a cell's editor may have it
            // instead of the view.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            procesa();
        }
        ASSERT_EQ(QApplication::focusWidget(), v->btnArtNuevo());
        // Reaching the button must not add a row by itself; the second row comes with the Enter
        // pressed on it.
        EXPECT_EQ(v->gridArticulos()->modelo()->rowCount(), 1);
        QTest::keyClick(v->btnArtNuevo(), Qt::Key_Return);
        procesa();
        EXPECT_EQ(v->gridArticulos()->modelo()->rowCount(), 2);
        EXPECT_EQ(QApplication::focusWidget(), vista);
        EXPECT_EQ(v->gridArticulos()->fila(), 1);
        // The new row starts on the article's column, so a code can be typed at once without
        // moving the cursor.
        EXPECT_EQ(v->gridArticulos()->columna(), columna_factura::Articulo);
        QTest::keyClicks(vista, QStringLiteral("2002"));
        // Typing opened the cell's editor, which now has the focus, so Enter goes to the focused
        // widget and not to the view.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        procesa();
        EXPECT_EQ(v->gridArticulos()->modelo()->texto(1, columna_factura::Descripcion), "Artículo 2002");
        EXPECT_EQ(g().textos(), QStringList());
    }
}

TEST_F(DocumentosVenta, WhatTakesNoTypingLooksAsAReadOnlyBoxDoes)
{
    // "Moneda:" and the customer's name are the program's to fill: on the white of a tab page
    // they once looked like boxes to type in. They take the grey of a box that takes no typing
    // (the date of a stored document).
    DocumentoPrueba(TipoPresupuestosVenta).numero(1).linea(QStringLiteral("1001"), 1, 1).guarda();
    frmDocVentas* v = abre_documentos(TipoPresupuestosVenta);
    ASSERT_EQ(v->numero_mostrado(), 1);
    // The date of a stored document is the reference for the grey. If it took typing, the
    // comparisons below would be made against the wrong colour.
    ASSERT_TRUE(v->bdCampo(1)->isReadOnly());
    // As the window paints it, over whatever lies behind.
    const auto fondo = [v](QWidget* w) {
        // Grabs the window's own picture in the place the widget occupies, not the widget alone: a
        // label with a transparent background has to be seen with the colour of the page behind
        // it.
        const QImage i = v->grab(QRect(w->mapTo(v, QPoint(0, 0)), w->size())).toImage();
        // The sample is taken 4 pixels from the right edge at half height, where there is
        // background and not border, as long as the text does not reach that far.
        return i.pixelColor(i.width() - 4, i.height() / 2).name();
    };
    const QString gris = fondo(v->bdCampo(1));
    // Checks that the sample can tell the two colours apart. If both boxes were painted alike, the
    // equalities below would pass without proving anything.
    EXPECT_NE(gris, fondo(v->bdCampo(5)));  // the remarks, which take typing
    for (int i : {1, 4}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fondo(v->etiNombre(i)), gris);
    }
}

TEST_F(DocumentosVenta, PrintingIsRefusedWhileANewDocumentIsEntered)
{
    for (const TipoVentana& t : tipos) {
        SCOPED_TRACE(t.tipo.toStdString());
        // Leaves exactly one print format, that of this type. With a format available, the refusal
        // below can be due to nothing but the document not being stored yet.
        ejecuta(base_datos(), QStringLiteral("DELETE FROM \"%1\"").arg(TablaFormatos));
        inserta(TablaFormatos, {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Descripcion"), QStringLiteral("Formato")},
                                {QStringLiteral("Fichero"), t.tipo}});
        frmDocVentas* v = abre_documentos(t.tipo, {}, true);
        ASSERT_TRUE(v->Anadiendo());
        // Confirms that there is something to print with before the button is tried.
        ASSERT_FALSE(v->entradas_impresion().isEmpty());
        g().mostrados.clear();
        v->ejecuta_boton(QStringLiteral("imprimir"));
        const QString s = QString::fromUtf8(t.singular);
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("No existe ningun ") + s + QStringLiteral(" activa.\nDebe de guardar la ") + s +
                                            QStringLiteral(" que se está creando.")});
    }
}

TEST_F(DocumentosVenta, DuplicateGivesZeroTheNextNumberAndRefusesATakenOne)
{
    for (const TipoVentana& t : tipos) {
        SCOPED_TRACE(t.tipo.toStdString());
        DocumentoPrueba(t.tipo).numero(1).linea(QStringLiteral("1001"), 2, 1).guarda();
        // The gap between 1 and 5 is deliberate: the next number must be 6, one past the highest,
        // and not 2, the first one free.
        DocumentoPrueba(t.tipo).numero(5).linea(QStringLiteral("2002"), 1, 1).guarda();
        frmDocVentas* v = abre_documentos(t.tipo);
        // The window opens on the last document, 5, while the copy is to be made from 1.
        v->mueve_primero();
        ASSERT_EQ(v->numero_mostrado(), 1);
        const QString s = QString::fromUtf8(t.singular);
        g().mostrados.clear();
        // The number is queued for the box that asks for it. That prompt is recorded first in
        // `mostrados` but does not appear in `textos()`, which lists just the refusal.
        g().escribe(QStringLiteral("5"));
        v->ejecuta_boton(QStringLiteral("duplicar"));
        ASSERT_EQ(g().mostrados.value(0).texto, QStringLiteral("Introduzca el número del nuevo ") + s);
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Ya existe un ") + s + QStringLiteral(" con ese código.")});
        // Read at this point because the source document, if it is a delivery note, has already
        // taken its own units; the check below measures the copy alone.
        const double antes = stock(QStringLiteral("1001"));
        g().mostrados.clear();
        g().escribe(QStringLiteral("0"));
        // Two answers are queued: 0 for the number, meaning the next one, and "No" for the offer
        // to open the copy. That is why the window still shows document 1 at the end.
        g().responde(Respuesta::No);
        v->ejecuta_boton(QStringLiteral("duplicar"));
        EXPECT_EQ(g().textos(), QStringList{mensaje_conversion(t.tipo, 6)});
        const std::optional<Documento> copia = AlmacenDocumentos(base_datos(), t.tipo).lee(6);
        ASSERT_TRUE(copia.has_value());
        EXPECT_EQ(copia->lineas.at(0).cantidad, 2);
        // The copy of a delivery note takes its 2 units out as a new document would; for the other
        // types the stock stays put.
        EXPECT_EQ(stock(QStringLiteral("1001")), t.mueve_stock ? antes - 2 : antes);
        // A copy marks nothing on its source.
        EXPECT_EQ(cabecera(t.tipo, 1).value(QStringLiteral("Documento")).toString(), "");
        EXPECT_EQ(v->numero_mostrado(), 1);
    }
}

// ---------------------------------------------------------------- converting

TEST_F(DocumentosVenta, TheConversionTargetsFollowTheTypeAndNotesOnlyInSerieB)
{
    const QString venta = TipoNotasVenta;
    const struct {
        QString tipo;
        QStringList destinos;
    } casos[] = {
        {TipoPresupuestosVenta,
         {TipoPedidosProveedores, TipoFacturasProForma, TipoPedidosClientes, TipoAlbaranesVenta, TipoFacturasVenta}},
        {TipoFacturasProForma, {TipoPedidosProveedores, TipoPedidosClientes, TipoAlbaranesVenta, TipoFacturasVenta}},
        {TipoPedidosClientes, {TipoPedidosProveedores, TipoAlbaranesVenta, TipoFacturasVenta}},
        {TipoAlbaranesVenta, {TipoFacturasVenta}},
    };
    for (bool serie_b : {false, true}) {
        // Set before the window is opened, so each window is opened with the mode its list of
        // targets depends on.
        vp().ModoBActivo = serie_b;
        for (const auto& c : casos) {
            SCOPED_TRACE(c.tipo.toStdString() + (serie_b ? ", serie B" : ""));
            frmDocVentas* v = abre_documentos(c.tipo);
            QStringList lista;
            for (int i = 0; i < v->comConvertir()->count(); ++i)
                lista << v->comConvertir()->itemText(i);
            // In serie B the notes are added at the end, so the other targets keep their positions
            // and the first one is still preselected.
            EXPECT_EQ(lista, serie_b ? c.destinos + QStringList{venta} : c.destinos);
            EXPECT_EQ(v->comConvertir()->currentIndex(), 0);
        }
    }
}

TEST_F(DocumentosVenta, AConversionIsToldAfterItsCommitOffersTheNewDocumentAndShowsTheSourceWithItsMarks)
{
    const struct {
        QString origen;
        QString destino;
        const char* articulo;   // " la " or " el "
        bool pregunta;          // the target's window exists: the question, else where it is
        bool facturado;         // the source's mark after it
        double stock_despues;   // of 1001 (20, less 2 where the target takes stock)
    } casos[] = {
        {TipoPresupuestosVenta, TipoPedidosClientes, " el ", true, false, 20},
        {TipoPresupuestosVenta, TipoFacturasProForma, " la ", true, false, 20},
        {TipoPresupuestosVenta, TipoAlbaranesVenta, " el ", true, false, 18},
        {TipoPedidosClientes, TipoPedidosProveedores, " el ", false, false, 20},
        {TipoFacturasProForma, TipoFacturasVenta, " la ", true, true, 18},
        {TipoAlbaranesVenta, TipoFacturasVenta, " la ", true, true, 18},
        {TipoAlbaranesVenta, TipoNotasVenta, " el ", true, true, 18},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.origen + " -> " + c.destino).toStdString());
        // Source and target tables are all emptied, because every case stores its source as number
        // 3 and expects the new document to be number 1.
        for (const QString& t : {TipoPresupuestosVenta, TipoFacturasProForma, TipoPedidosClientes, TipoAlbaranesVenta,
                                 TipoFacturasVenta, TipoNotasVenta, TipoPedidosProveedores})
            vacia(t);
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Stock\" = 20 WHERE \"Referencia\" = '1001'"));
        // A delivery note as source took its stock when it was stored.
        const bool toma = tipo_documento(c.origen).sentido_stock != 0;
        // The source is number 3 and the target will be number 1, so a message or a mark carrying
        // the source's number by mistake would show.
        DocumentoPrueba(c.origen).numero(3).linea(QStringLiteral("1001"), 2, 1).guarda();
        // Puts back the 2 units the source delivery note took, so that the figure checked after
        // the conversion shows what the conversion itself moves.
        if (toma)
            ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Stock\" = 20 WHERE \"Referencia\" = '1001'"));
        frmDocVentas* v = abre_documentos(c.origen);
        const int i = v->comConvertir()->findText(c.destino);
        ASSERT_GE(i, 0);
        v->comConvertir()->setCurrentIndex(i);
        g().mostrados.clear();
        // An answer is queued just where the question will be asked; otherwise it would be left
        // waiting for some later dialog.
        if (c.pregunta)
            g().responde(Respuesta::Si);
        v->btnConvertir()->click();
        procesa();
        // The sentence is also put together here, with the article from the table, so that the
        // noun's gender is checked apart from `mensaje_conversion`. For an order: "Se ha generado
        // el Pedidos de Clientes con número 1."
        const QString hecho = QStringLiteral("Se ha generado") + QString::fromUtf8(c.articulo) + c.destino + QStringLiteral(" con número 1.");
        EXPECT_EQ(g().textos(), QStringList{mensaje_conversion(c.destino, 1, c.pregunta)});
        EXPECT_TRUE(g().textos().value(0).contains(hecho));
        EXPECT_EQ(g().ultimo()->titulo, TituloNuevoDocumento);
        ASSERT_TRUE(AlmacenDocumentos(base_datos(), c.destino).existe(1));
        // From a delivery note the stock must stay at 20, because the goods already left with it,
        // and `stock_despues` is not consulted. From a quote to a delivery note, 20 - 2 = 18.
        EXPECT_EQ(stock(QStringLiteral("1001")), toma ? 20 : c.stock_despues);
        // The source shows the marks the conversion wrote, as stored.
        const QString documento = QStringLiteral("En ") + c.destino + QStringLiteral(" nº 1");
        EXPECT_EQ(cabecera(c.origen, 3).value(QStringLiteral("Documento")).toString(), documento);
        EXPECT_EQ(v->bdCampo(23)->text(), documento);
        // A quote or an order keeps the box unticked after being converted, even though its
        // "Documento" is filled in; a pro forma or a delivery note turned into an invoice or a
        // note gets it ticked.
        EXPECT_EQ(v->chkFacturado()->isChecked(), c.facturado);
        // The marks came from the conversion and not from the operator, so showing them must not
        // leave the document as changed.
        EXPECT_FALSE(v->Modificado());
        // Yes opened the new document in its window.
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        if (c.pregunta) {
            ASSERT_NE(s, nullptr);
            auto* nueva = qobject_cast<VentanaDocumento*>(s->widget());
            ASSERT_NE(nueva, nullptr);
            // Compared through the common base because the new window may be of another class.
            // Even when it is the same class, as from a quote to an order, it has to be a second
            // window.
            EXPECT_NE(nueva, static_cast<VentanaDocumento*>(v));
            EXPECT_EQ(nueva->NombreDocumento, c.destino);
            EXPECT_EQ(nueva->numero_mostrado(), 1);
            s->close();
            procesa();
        } else {
            // Where no window can show the target, the source's window stays in front.
            EXPECT_EQ(s ? s->widget() : nullptr, static_cast<QWidget*>(v));
        }
    }
}

TEST_F(DocumentosVenta, PendingChangesStayWithTheMarksAndASaveKeepsTheMarks)
{
    DocumentoPrueba(TipoPresupuestosVenta).numero(1).linea(QStringLiteral("1001"), 2, 1).guarda();
    frmDocVentas* v = abre_documentos(TipoPresupuestosVenta);
    en_casilla(5, QStringLiteral("Sin guardar"));
    ASSERT_TRUE(v->Modificado());
    v->comConvertir()->setCurrentIndex(v->comConvertir()->findText(TipoPedidosClientes));
    g().responde(Respuesta::No);
    // The answer "No" keeps this window in front. The conversion writes its marks into the stored
    // header while the box holds an unsaved remark, so the window has to take in the marks without
    // reading the whole document again.
    v->convierte();
    // What was typed stays, with the marks beside it.
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(v->bdCampo(5)->text(), "Sin guardar");
    EXPECT_EQ(v->bdCampo(23)->text(), "En Pedidos de Clientes nº 1");
    // Saved: taken for no other till's change, and the marks are not written back empty.
    g().mostrados.clear();
    ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
    const QVariantMap c = cabecera(TipoPresupuestosVenta, 1);
    EXPECT_EQ(c.value(QStringLiteral("Observaciones")).toString(), "Sin guardar");
    EXPECT_EQ(c.value(QStringLiteral("Documento")).toString(), "En Pedidos de Clientes nº 1");
}

TEST_F(DocumentosVenta, WhatCannotBeConvertedIsSaidAndNothingIsWritten)
{
    const QString a = TipoAlbaranesVenta;
    // Counts invoices and notes together, so a single figure covers both targets and shows that
    // neither was written.
    const auto facturas = [] { return filas(tipo_documento(TipoFacturasVenta).cabecera) + filas(tipo_documento(TipoNotasVenta).cabecera); };
    // While a new document is entered.
    frmDocVentas* v = abre_documentos(a, {}, true);
    ASSERT_TRUE(v->Anadiendo());
    g().mostrados.clear();
    v->convierte();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("No existe ningún Albaran de Venta activo. Debe de guardar el Albaran de "
                                                       "Venta que se está añadiendo.")});
    v->cancela_registro();

    // A delivery note whose stored mark is set: into an invoice or a note, whatever the box shows.
    DocumentoPrueba(a).numero(1).linea(QStringLiteral("1001"), 2, 1).guarda();
    // There is no WHERE, but document 1 is the only delivery note stored. The mark is set straight
    // in the table, as another till could leave it, and the window is opened afterwards to read
    // it.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Albaranes de Venta\" SET \"Facturado\" = 1"));
    v = abre_documentos(a);
    for (const QString& destino : {TipoFacturasVenta, TipoNotasVenta}) {
        for (bool marcado : {true, false}) {
            SCOPED_TRACE(destino.toStdString() + (marcado ? ", ticked" : ", unticked"));
            v->chkFacturado()->setChecked(marcado);
            v->comConvertir()->setCurrentIndex(v->comConvertir()->findText(destino));
            // Each of the four combinations starts with an empty list, so the refusal is seen to
            // come once in each.
            g().mostrados.clear();
            v->convierte();
            EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Imposible facturar un albarán ya facturado.")});
            EXPECT_EQ(facturas(), 0);
        }
    }
    // Released by a save unticked, it is invoiced.
    v->chkFacturado()->setChecked(true);
    // The loop left the box unticked, so it was ticked again just above and this click unticks it.
    // `click()` emits `clicked` as the operator's mouse does, while `setChecked()` emits just the
    // change of state.
    v->chkFacturado()->click();
    ASSERT_TRUE(v->Modificado());
    ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
    v->comConvertir()->setCurrentIndex(v->comConvertir()->findText(TipoFacturasVenta));
    g().mostrados.clear();
    g().responde(Respuesta::No);
    v->convierte();
    EXPECT_EQ(g().textos(), QStringList{mensaje_conversion(TipoFacturasVenta, 1)});
    EXPECT_EQ(facturas(), 1);
    // The new conversion sets the mark once more, so the release served for a single invoicing.
    EXPECT_TRUE(v->chkFacturado()->isChecked());

    // A document another till deleted after it was shown.
    DocumentoPrueba(TipoPedidosClientes).numero(8).linea(QStringLiteral("1001"), 1, 1).guarda();
    v = abre_documentos(TipoPedidosClientes);
    // Plays the other till: the document is removed through a store of its own while the window
    // goes on showing it.
    AlmacenDocumentos(base_datos(), TipoPedidosClientes).elimina(8);
    g().mostrados.clear();
    v->convierte();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("No existe el pedido de cliente nº 8.")});
    // The supplier orders are the first target of a customer order, hence the one selected when
    // none is chosen, so this is the table a copy would have gone to.
    EXPECT_EQ(filas(tipo_documento(TipoPedidosProveedores).cabecera), 0);

    // A document whose customer was deleted since: no copy is made for that customer.
    DocumentoPrueba(TipoPedidosClientes, 6).numero(9).linea(QStringLiteral("1001"), 1, 1).guarda();
    // Deleted after the document was stored, so its header still names customer 6 when the
    // conversion checks it.
    ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Codigo\" = 6"));
    v = abre_documentos(TipoPedidosClientes);
    v->comConvertir()->setCurrentIndex(v->comConvertir()->findText(TipoAlbaranesVenta));
    g().mostrados.clear();
    v->convierte();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Cliente. El código 6 no existe.")});
    // The one counted is the delivery note stored earlier in this same test; a second would mean
    // that the copy had been made.
    EXPECT_EQ(filas(tipo_documento(TipoAlbaranesVenta).cabecera), 1);

    // A document without lines has nothing to convert.
    DocumentoPrueba(TipoPresupuestosVenta).numero(1).guarda();
    // This quote has a header and no lines. No target is chosen, so the preselected one, supplier
    // orders, is the table checked for copies.
    v = abre_documentos(TipoPresupuestosVenta);
    g().mostrados.clear();
    v->convierte();
    ASSERT_EQ(g().textos().size(), 1);
    EXPECT_TRUE(g().textos().at(0).contains(QStringLiteral("no tiene líneas"))) << g().textos().at(0).toStdString();
    EXPECT_EQ(filas(tipo_documento(TipoPedidosProveedores).cabecera), 0);
}

TEST_F(DocumentosVenta, AnAlbaranLineInTheseTypesIsTotalledAndKeptAsAnOrdinaryLine)
{
    for (const TipoVentana& t : tipos) {
        SCOPED_TRACE(t.tipo.toStdString());
        // In an invoice, a code such as ALBARAN1 takes in that delivery note. Here the same kind
        // of code must count by its own quantity and price: 2 x 3 = 6,00 and, with 21 %, 7,26.
        DocumentoPrueba(t.tipo).numero(1).linea(QStringLiteral("ALBARAN5"), 2, 3).guarda();
        frmDocVentas* v = abre_documentos(t.tipo);
        const ModeloLineas& m = *v->gridArticulos()->modelo();
        ASSERT_EQ(m.rowCount(), 1);
        EXPECT_EQ(m.texto(0, columna_factura::Articulo), "ALBARAN5");
        EXPECT_EQ(m.texto(0, columna_factura::Importe), "6,00");
        EXPECT_EQ(v->etiImportes(1)->text(), "6,00");
        EXPECT_EQ(v->etiImportes(8)->text(), "7,26");
        // Saved again as it stands.
        en_casilla(5, QStringLiteral("Revisado"));
        ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
        // Dereferenced without a check because the document was stored above and has just been
        // saved again.
        const Documento d = *AlmacenDocumentos(base_datos(), t.tipo).lee(1);
        ASSERT_EQ(d.lineas.size(), 1u);
        EXPECT_EQ(d.lineas[0].articulo, "ALBARAN5");
        EXPECT_EQ(d.lineas[0].cantidad, 2);
        // Saving shows the same total, so the line was not worked out anew as a delivery note
        // taken in.
        EXPECT_EQ(v->etiImportes(8)->text(), "7,26");
    }
}

// ---------------------------------------------------------------- re-pricing

TEST_F(DocumentosVenta, RepricingPutsEachFoundArticleAtTheTariffChosen)
{
    // "PVP n" of 1001 is n,25.
    for (int n = 1; n <= 9; ++n)
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"PVP %1\" = ? WHERE \"Referencia\" = '1001'").arg(n), {n + 0.25});
    for (const TipoVentana& t : tipos) {
        SCOPED_TRACE(t.tipo.toStdString());
        DocumentoPrueba(t.tipo).numero(1).linea(QStringLiteral("1001"), 2, 1).linea(QStringLiteral("2002"), 1, 7).guarda();
        // The second line's code names no article now: it keeps its price.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"Articulo\" = 'SUELTO' WHERE \"Linea\" = 2").arg(tipo_documento(t.tipo).lineas));
        frmDocVentas* v = abre_documentos(t.tipo);
        const ModeloLineas& m = *v->gridArticulos()->modelo();
        const QString titulo = v->windowTitle();
        // With tariff 3, for example, the first line goes from 1,00 to 3,25 and the total of the
        // lines becomes 2 x 3,25 + 7 = 13,50. The different price of each tariff shows that the
        // right column was read.
        for (int n = 1; n <= 9; ++n) {
            SCOPED_TRACE(n);
            v->texTarifa()->setText(QString::number(n));
            g().mostrados.clear();
            v->btnTarifa()->click();
            EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Tarifa actualizada.")});
            EXPECT_EQ(g().ultimo()->titulo, titulo);
            EXPECT_EQ(m.texto(0, columna_factura::Precio), QStringLiteral("%1,25").arg(n));
            EXPECT_EQ(m.texto(1, columna_factura::Precio), "7,00");
            EXPECT_TRUE(v->Modificado());
            // Once there are changes pending the number box is disabled, so no other document can
            // be called up over them.
            EXPECT_FALSE(v->bdCampo(0)->isEnabled());
            // The totals follow: 2 x n,25 + 7.
            EXPECT_EQ(v->etiImportes(1)->text(), formatea(QVariant(2 * (n + 0.25) + 7), Euros));
            // Drops the new prices, so each tariff is applied to the stored document and not on
            // top of the previous one.
            v->cancela_registro();
        }
        // Refused: no tariff, or a document not stored yet.
        for (const char* texto : {"0", ""}) {
            // Zero and an empty box get the same answer, and both leave the price at 1,00 and the
            // document unchanged.
            v->texTarifa()->setText(QString::fromLatin1(texto));
            g().mostrados.clear();
            v->btnTarifa()->click();
            EXPECT_EQ(g().textos(), QStringList{QStringLiteral("La tarifa ha de estar entre 1 y 9.")});
            EXPECT_EQ(m.texto(0, columna_factura::Precio), "1,00");
            EXPECT_FALSE(v->Modificado());
        }
        v->texTarifa()->setText(QStringLiteral("3"));
        v->nuevo_registro();
        // A valid tariff, written again after the new document is started, so that the refusal is
        // due to the document not being stored and not to the tariff.
        v->texTarifa()->setText(QStringLiteral("3"));
        g().mostrados.clear();
        v->btnTarifa()->click();
        const QString s = QString::fromUtf8(t.singular);
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("No existe ningún ") + s + QStringLiteral(" activo. Debe de guardar el ") + s +
                                            QStringLiteral(" que se está añadiendo.")});
        v->cancela_registro();
    }
}

TEST_F(DocumentosVenta, RepricingADocumentInPesetasConvertsThePriceAndFindingNoArticleChangesNothing)
{
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"PVP 3\" = 3.25 WHERE \"Referencia\" = '1001'"));
    // The line carries no tax, so the total can be compared directly with the converted price.
    DocumentoPrueba(TipoAlbaranesVenta).numero(1).moneda(1).linea(QStringLiteral("1001"), 1, 100, 0).guarda();
    DocumentoPrueba(TipoAlbaranesVenta).numero(2).linea(QStringLiteral("2002"), 1, 7).guarda();
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Lineas Albaranes de Venta\" SET \"Articulo\" = 'SUELTO' WHERE \"Numero\" = 2"));
    frmDocVentas* v = abre_documentos(TipoAlbaranesVenta);
    v->mueve_primero();
    ASSERT_EQ(v->moneda_mostrada(), "Pesetas");
    v->texTarifa()->setText(QStringLiteral("3"));
    // The tariff is kept in euros and the document is in pesetas: 3,25 x 166,386 = 540,75, which
    // is rounded to 541 since pesetas are shown without decimals.
    v->btnTarifa()->click();
    // 3,25 euros at 166,386.
    EXPECT_EQ(v->gridArticulos()->modelo()->texto(0, columna_factura::Precio), "541");
    EXPECT_EQ(v->etiImportes(8)->text(), "541,00");
    v->cancela_registro();

    // Document 2 has a code that names no article. The tariff box still holds a valid value, so
    // the lack of any message means there was nothing to re-price: neither a refusal nor "Tarifa
    // actualizada."
    v->mueve_ultimo();
    g().mostrados.clear();
    v->btnTarifa()->click();
    EXPECT_EQ(g().textos(), QStringList{});
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(v->gridArticulos()->modelo()->texto(0, columna_factura::Precio), "7,00");
}

// ---------------------------------------------------------------- the order's fulfilment

TEST_F(DocumentosVenta, ServeOrderOpensTheFulfilmentWindowOnTheOrderOnceThatWindowExists)
{
    DocumentoPrueba(TipoPedidosClientes).numero(2).linea(QStringLiteral("1001"), 1, 1).guarda();
    frmDocVentas* v = abre_documentos(TipoPedidosClientes);
    ASSERT_FALSE(v->btnServir()->isEnabled());
    // Its hint is written in the message panel as the toolbar's are.
    QStatusTipEvent e(v->btnServir()->statusTip());
    // The event is sent straight to the button, so the hint can be checked without moving a real
    // pointer over it.
    QApplication::sendEvent(v->btnServir(), &e);
    EXPECT_EQ(v->panel()->currentMessage(), v->btnServir()->statusTip());

    // A bare `QWidget` is enough to stand for the fulfilment window: the button looks for the
    // registered name. The sales window is then opened again, so that it finds the name there.
    registra_ventana(QStringLiteral("frmServirPedidos"), [] { return new QWidget; });
    v = abre_documentos(TipoPedidosClientes);
    ASSERT_TRUE(v->btnServir()->isEnabled());
    v->btnServir()->click();
    procesa();
    QMdiSubWindow* s = principal->area()->activeSubWindow();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->widget(), v);
    // The order is passed as dynamic properties, which any `QWidget` accepts, so the type and the
    // number can be read here without the window having a class of its own.
    EXPECT_EQ(s->widget()->property("NombreDocumento").toString(), TipoPedidosClientes);
    EXPECT_EQ(s->widget()->property("CodigoBusqueda").toString(), "2");
    s->close();
    procesa();
    // While a new order is entered there is none to serve.
    v->nuevo_registro();
    EXPECT_FALSE(v->btnServir()->isEnabled());
    // The registration outlives this window, so it is taken back to leave the name free again for
    // whatever runs next.
    quita_ventana(QStringLiteral("frmServirPedidos"));
}

// ---------------------------------------------------------------- "Facturado"

TEST_F(DocumentosVenta, AnInvoicedDeliveryNoteIsLockedByItsStoredMarkAndReleasedByAnUntickedSave)
{
    const QString a = TipoAlbaranesVenta;
    DocumentoPrueba(a).numero(1).linea(QStringLiteral("1001"), 2, 1).guarda();
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Albaranes de Venta\" SET \"Facturado\" = 1, \"Documento\" = 'En Facturas de Venta nº 4'"));
    frmDocVentas* v = abre_documentos(a);
    ASSERT_TRUE(v->chkFacturado()->isChecked());
    EXPECT_EQ(v->bdCampo(23)->text(), "En Facturas de Venta nº 4");
    // The starting point once the document has taken its 2 units; the release further down is
    // measured against it.
    const double antes = stock(QStringLiteral("1001"));

    // Changed with the box still ticked: refused, the change kept on screen.
    cantidad(0, QStringLiteral("7"));
    // The change has to be pending, or the save would have nothing to refuse.
    ASSERT_TRUE(v->Modificado());
    g().mostrados.clear();
    EXPECT_FALSE(v->guarda_registro());
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Imposible modificar un albarán ya facturado.")});
    EXPECT_TRUE(v->Modificado());
    // Deleted: refused whatever the box shows.
    for (bool marcado : {true, false}) {
        SCOPED_TRACE(marcado);
        // Deleting goes by the stored mark: unticking on screen without saving does not open the
        // way to it.
        v->chkFacturado()->setChecked(marcado);
        g().mostrados.clear();
        v->ejecuta_boton(QStringLiteral("eliminar"));
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Imposible eliminar un albarán ya facturado.")});
        EXPECT_EQ(filas(tipo_documento(a).cabecera), 1);
    }

    // Saved unticked: released on purpose, with the change.
    v->chkFacturado()->setChecked(false);
    g().mostrados.clear();
    ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
    EXPECT_FALSE(cabecera(a, 1).value(QStringLiteral("Facturado")).toBool());
    EXPECT_EQ(AlmacenDocumentos(base_datos(), a).lee(1)->lineas.at(0).cantidad, 7);
    // The stored quantity goes from 2 to 7, so 5 more units leave. The refused save before moved
    // nothing, or the difference would be greater.
    EXPECT_EQ(stock(QStringLiteral("1001")), antes - 5);
    EXPECT_FALSE(v->chkFacturado()->isChecked());
    // Ticked again by the operator: stored as ticked.
    v->chkFacturado()->click();
    // A click and not `setChecked`, so that the change counts as the operator's and the document
    // is left as changed.
    ASSERT_TRUE(v->Modificado());
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_TRUE(cabecera(a, 1).value(QStringLiteral("Facturado")).toBool());

    // While an invoice's line takes it in, unticking does not release it: that invoice's totals
    // are made of it.
    DocumentoPrueba(TipoFacturasVenta).numero(4).linea(QStringLiteral("ALBARAN1"), 0, 0).guarda();
    // The invoice's line names this delivery note by its code, ALBARAN followed by its number, 1.
    // The same unticked save that released it before must now be refused.
    v->actualiza_fichero();
    v->chkFacturado()->click();
    ASSERT_FALSE(v->chkFacturado()->isChecked());
    g().mostrados.clear();
    EXPECT_FALSE(v->guarda_registro());
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Imposible modificar un albarán ya facturado.")});
    // The refusal leaves the stored mark set, although the box on screen shows it unticked.
    EXPECT_TRUE(cabecera(a, 1).value(QStringLiteral("Facturado")).toBool());
}

// Run under Xvfb with TPV_CAPTURAS set to a folder: a delivery note with lines and totals, its
// tab of tools, and the conversion's question as the operator sees it, for checking by eye.
TEST_F(DocumentosVenta, DISABLED_Screenshots)
{
    // The DISABLED_ prefix keeps Google Test from running this unless disabled tests are asked
    // for; without a folder to write to it is skipped even then.
    const QString carpeta = carpeta_capturas();
    if (carpeta.isEmpty())
        GTEST_SKIP();
    documento_capturas(TipoAlbaranesVenta)
        .campo(QStringLiteral("Representante"), 2)
        .campo(QStringLiteral("Comision"), 3)
        .guarda();
    frmDocVentas* v = abre_documentos(TipoAlbaranesVenta);
    v->parentWidget()->showMaximized();
    captura(carpeta, QStringLiteral("albaran_generales.png"));
    for (int i : {1, 3}) {
        v->tabFichero()->setCurrentIndex(i);
        captura(carpeta, QStringLiteral("albaran_pestana%1.png").arg(i));
    }
    // The question with the program's own dialogs, answered No once captured.
    std::unique_ptr<Dialogos> guion = instala_dialogos(std::make_unique<DialogosQt>());
    // The timer is set before the conversion because the question is modal and `convierte` does
    // not return until it is answered. It fires inside the dialog's own event loop, takes the
    // picture and presses "No". Capturing by reference holds because the variables outlive that
    // call.
    QTimer::singleShot(500, [&] {
        captura(carpeta, QStringLiteral("albaran_conversion.png"));
        // Presses the button only if the active modal window is a message box; the cast gives null
        // for anything else.
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            caja->button(QMessageBox::No)->click();
    });
    v->convierte();
    // Puts back the scripted dialogs kept in `guion`; with the real ones still installed, a later
    // dialog would wait for somebody to answer it.
    instala_dialogos(std::move(guion));
    // Shown again with the marks the conversion wrote.
    v->tabFichero()->setCurrentIndex(1);
    captura(carpeta, QStringLiteral("albaran_marcas.png"));
    // An order, with "Servir Pedido" beside the tabs.
    documento_capturas(TipoPedidosClientes).guarda();
    abre_documentos(TipoPedidosClientes)->parentWidget()->showMaximized();
    captura(carpeta, QStringLiteral("pedido_generales.png"));
}

}  // namespace

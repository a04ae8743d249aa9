// The window that invoices one ticket, opened from its menu entry against a small company: the
// ticket's summary and the customer's name on leaving their boxes, an invoicing with each print
// choice (the message and the prints only after the commit, once per copy), a second attempt
// refused, empty boxes, a ticket that does not exist, and the keys.
#include "documents/facturar_ticket.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "documents/dialogo_imprimir.h"
#include "platform/impresoras.h"
#include "platform/panel_mensaje.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/buscar.h"
#include "support/documento_prueba.h"
#include "support/ficha_prueba.h"
#include "support/textos_cortados.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tpv {
namespace {

using prueba::FichaPrueba;

// The ticket document type as a QString, since the helpers and the store below take it in that
// form in every call.
const QString Tickets = QString::fromLatin1(TipoTickets);

// Fixture with one company, one customer, one till, one clerk and a stored ticket. The printers
// and the print surface are replaced by recorded ones, so a test can check what would have been
// printed, how many times, and whether a transaction was open at that moment.
class FacturarTicket : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        selecciona_impresora(QString());
        inserta(QStringLiteral("Datos Empresa"), {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Poblacion"), QStringLiteral("Soria")}});
        // Copias is 2 for this customer: that is where the two printouts expected in the print
        // tests come from.
        inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Ferretería Sol"), {{QStringLiteral("Copias"), 2}});
        inserta_parte(QStringLiteral("Cajas"), 1, QStringLiteral("Caja Principal"));
        inserta_parte(QStringLiteral("Dependientes"), 1, QStringLiteral("Ana"));
        // A page format that prints the invoice's number.
        inserta(TablaFormatos, {{"Codigo", 3}, {"Descripcion", "Factura A4"}, {"Fichero", TipoFacturasVenta},
                                {"Ticket", false}, {"Alto", 29.7}, {"Alto Cabecera", 9.5}, {"Alto Pie", 5.0}});
        // The format's only element, so each printed copy records exactly one text, the invoice
        // number. The print test compares the whole list of texts and would need changing if
        // another element were added.
        inserta(TablaElementos, {{"Codigo", 3}, {"Ubicacion", "Cabecera"}, {"Linea", 1}, {"Campo", "Numero"},
                                 {"Horizontal", 2}, {"Vertical", 1}, {"Fuente", "DejaVu Sans"}, {"Tamaño", 10},
                                 {"Color", "Negro"}});
        // A format of another document type. It must stay out of the window's format list, which
        // is expected to hold just format 3.
        inserta(TablaFormatos, {{"Codigo", 9}, {"Descripcion", "Albarán"}, {"Fichero", TipoAlbaranesVenta}});
        // Two units at 12.10 make 24.20, the amount the window's summary shows: the 21 is already
        // inside the price and is not added on top.
        Documento t = prueba::DocumentoPrueba(Tickets).linea(QStringLiteral("A"), 2, 12.10, 21).documento();
        // The first ticket stored, so the tests know it as number 1. Date and time are fixed
        // because the summary prints them: 14-03-2025 and 10:30:15.
        AlmacenDocumentos(base_datos(), Tickets).guarda(t, true, QDateTime(QDate(2025, 3, 14), QTime(10, 30, 15)));
        registra_ventanas_documentos();
        principal->actualiza_disponibles();
    }

    // The window as its menu entry opens it.
    frmFacturarTicket* abre_ventana()
    {
        // EXPECT and not ASSERT, as a function that returns a value cannot use the fatal form. The
        // window may therefore come back null, and each test stops on that itself with ASSERT_NE.
        EXPECT_TRUE(principal->ejecuta_entrada(QStringLiteral("mnuVenFacTicket")));
        procesa();
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        auto* v = s ? qobject_cast<frmFacturarTicket*>(s->widget()) : nullptr;
        EXPECT_NE(v, nullptr);
        return v;
    }
    // Types the ticket and the customer, each box left with Tab.
    static void teclea_campos(frmFacturarTicket* v, const QString& ticket, const QString& cliente)
    {
        // Only the ticket's box is focused by hand. The customer goes to whatever box the first
        // Tab reaches, so this relies on box 5 following box 1. Leaving each box is also what
        // triggers its lookup.
        enfoca(v->bdCampo(1));
        teclea(ticket);
        tab();
        teclea(cliente);
        tab();
    }
    // Presses the accept button and returns only the messages that this press caused, because the
    // list is emptied first. An answer to a question must be queued before calling it, as the
    // question comes up during the click.
    QStringList acepta(frmFacturarTicket* v)
    {
        g().mostrados.clear();
        v->btnAceptar()->click();
        procesa();
        return mostrados();
    }
    // Invoices written so far, counted by their header rows; the tests use it to tell a refusal
    // from an invoicing.
    static int facturas() { return filas(QStringLiteral("Cabecera Facturas de Venta")); }

    // Shared by every print surface the factory below creates, so the calls of all copies pile up
    // in one list until a test clears it. It is declared ahead of the factory that hands it out.
    std::shared_ptr<RegistroImpresion> registro = std::make_shared<RegistroImpresion>();
    // Each printout as it begins: whether a transaction was still open.
    QList<bool> impresiones;
    // A single made-up printer, so the tests do not depend on those installed on the machine.
    prueba::Restaura impresoras_ =
        prueba::sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>(QStringList{QStringLiteral("Oficina")}));
    // Called when a printout asks for its surface. It notes the transaction state at that instant:
    // a true in the list would mean printing had begun before the commit.
    prueba::Restaura superficie_ = prueba::sustituye(instala_fabrica_superficie, [this] {
        impresiones << en_transaccion(base_datos());
        return std::make_unique<ImpresionGrabada>(registro);
    });
    prueba::Restaura impresora_ = prueba::Restaura([] { selecciona_impresora(QString()); });
};

TEST_F(FacturarTicket, TheMenuOpensItEmptyWithThePrintChoicesAndTheInvoiceFormats)
{
    frmFacturarTicket* v = abre_ventana();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), "Facturar un Ticket");
    EXPECT_TRUE(v->cargado());
    QStringList opciones;
    for (int i = 0; i < v->comOpcionesImpresion()->count(); ++i)
        opciones << v->comOpcionesImpresion()->itemText(i);
    EXPECT_EQ(opciones, (QStringList{"Si", "No", "Preguntar"}));
    EXPECT_EQ(v->comOpcionesImpresion()->currentText(), "Preguntar");
    EXPECT_EQ(v->comFormatoImpresion()->count(), 1);
    EXPECT_EQ(v->comFormatoImpresion()->currentText(), "3 - Factura A4");
    EXPECT_EQ(v->etiCampo(1)->text(), "Num. Ticket:");
    EXPECT_EQ(v->etiCampo(5)->text(), "Cliente:");
    EXPECT_EQ(v->btnCancelar()->text(), "&Salir");
    EXPECT_EQ(v->bdCampo(1)->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    // The summary and the name as the boxes are left.
    teclea_campos(v, QStringLiteral("1"), QStringLiteral("7"));
    EXPECT_EQ(v->etiNombre(1)->text(),
              "Fecha: 14-03-2025  Hora: 10:30:15\nCaja: 1 - Caja Principal\nDependiente: 1 - Ana\nImporte: 24,20");
    EXPECT_EQ(v->etiNombre(5)->text(), "Ferretería Sol");
    EXPECT_EQ(mostrados(), QStringList{});
}

TEST_F(FacturarTicket, EachPrintChoiceTellsThenPrintsOncePerCopyAfterTheCommit)
{
    // Each row is one invoicing. The copies are either 0 or the customer's 2, and %1 takes the
    // invoice number. Respuesta::Ninguna marks the rows where no question is expected, so no
    // answer is queued.
    const struct {
        const char* opcion;
        Respuesta respuesta;  // to "Preguntar"'s question
        const char* mensaje;
        Icono icono;
        int copias;
    } casos[] = {
        {"No", Respuesta::Ninguna, "Factura nº %1 creada correctamente.", Icono::Informacion, 0},
        {"Si", Respuesta::Ninguna, "Factura nº %1 creada correctamente.", Icono::Informacion, 2},
        {"Preguntar", Respuesta::Si, "Factura nº %1 creada correctamente.\n¿Desea imprimirla ahora?", Icono::Pregunta, 2},
        {"Preguntar", Respuesta::No, "Factura nº %1 creada correctamente.\n¿Desea imprimirla ahora?", Icono::Pregunta, 0},
    };
    frmFacturarTicket* v = abre_ventana();
    ASSERT_NE(v, nullptr);
    // Number of the last invoice expected. The four rows give invoices 1 to 4, made from tickets
    // stored in the loop, as a ticket can be invoiced only once.
    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcion);
        // A ticket of its own for each invoicing.
        Documento t = prueba::DocumentoPrueba(Tickets).linea(QStringLiteral("A"), 1, 12.10, 21).documento();
        AlmacenDocumentos(base_datos(), Tickets).guarda(t, true);
        // Both records keep growing across printouts, so they are emptied for each row; otherwise
        // the copies of the row before would be counted again.
        registro->clear();
        impresiones.clear();
        v->comOpcionesImpresion()->setCurrentText(QString::fromUtf8(c.opcion));
        if (c.respuesta != Respuesta::Ninguna)
            g().responde(c.respuesta);
        // The ticket's number is read back from the document, which has it once stored.
        teclea_campos(v, QString::number(t.cabecera.numero), QStringLiteral("7"));
        // The expected number goes up inside this check, and the checks below use the new value,
        // so they must stay after it.
        EXPECT_EQ(acepta(v), QStringList{QString::fromUtf8(c.mensaje).arg(++numero)});
        EXPECT_EQ(g().ultimo()->titulo, "Facturar un Ticket");
        EXPECT_EQ(g().ultimo()->icono, c.icono);
        EXPECT_FALSE(g().ultimo()->reloj);
        EXPECT_EQ(facturas(), numero);
        // Checks count and moment at once: two copies must give {false, false}, and no copies an
        // empty list.
        EXPECT_EQ(impresiones, QList<bool>(c.copias, false));
        int documentos = 0;
        QStringList textos;
        for (const LlamadaImpresion& l : *registro) {
            // Adds one for each finished document, as the comparison counts as 1 when true.
            documentos += l.tipo == LlamadaImpresion::Tipo::Fin;
            if (l.tipo == LlamadaImpresion::Tipo::Texto)
                textos << l.texto;
        }
        EXPECT_EQ(documentos, c.copias);
        // One number per copy: the second row, invoice 2 with two copies, must give {"2", "2"}.
        EXPECT_EQ(textos, QStringList(c.copias, QString::number(numero)));
        // Ready for the next ticket.
        EXPECT_EQ(v->bdCampo(1)->text(), "");
        EXPECT_EQ(v->bdCampo(5)->text(), "");
        EXPECT_EQ(v->etiNombre(1)->text(), "");
        EXPECT_EQ(v->etiNombre(5)->text(), "");
        EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    }
}

TEST_F(FacturarTicket, RefusalsAreToldAndWriteNothing)
{
    frmFacturarTicket* v = abre_ventana();
    ASSERT_NE(v, nullptr);
    // With "No" the success message is a plain notice, so the invoicing further down needs no
    // queued answer and prints nothing.
    v->comOpcionesImpresion()->setCurrentText(QStringLiteral("No"));
    // Empty boxes: the first one named, the focus put there, nothing cleared.
    EXPECT_EQ(acepta(v), QStringList{"Num. Ticket. Campo a rellenar obligatorio."});
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    // Filling just the ticket moves the complaint on to the customer, which shows that the boxes
    // are checked in order.
    v->bdCampo(1)->setText(QStringLiteral("1"));
    EXPECT_EQ(acepta(v), QStringList{"Cliente. Campo a rellenar obligatorio."});
    EXPECT_EQ(g().ultimo()->titulo, "Facturar un Ticket");
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(5));
    EXPECT_EQ(v->bdCampo(1)->text(), "1");
    EXPECT_EQ(facturas(), 0);

    // A ticket that does not exist, told as typed.
    v->limpia();
    teclea_campos(v, QStringLiteral("12a"), QStringLiteral("7"));
    EXPECT_EQ(v->etiNombre(1)->text(), " ¡¡ NO EXISTE !! ");
    EXPECT_EQ(acepta(v), QStringList{"No se han encontrado el ticket num. 12a"});
    // Unlike the refusal for an empty box, this one does empty the ticket's box.
    EXPECT_EQ(v->bdCampo(1)->text(), "");
    EXPECT_EQ(facturas(), 0);

    // A customer that does not exist: its quick creation offered on leaving the box, declined,
    // and the invoicing refused.
    g().mostrados.clear();
    // Queued before typing, because the question appears while Tab is leaving the customer's box.
    g().responde(Respuesta::No);
    teclea_campos(v, QStringLiteral("1"), QStringLiteral("77"));
    EXPECT_EQ(mostrados(), QStringList{"El código 77 no existe.\n¿Desea darlo de alta?"});
    EXPECT_EQ(v->etiNombre(5)->text(), " ¡¡ NO EXISTE !! ");
    EXPECT_EQ(acepta(v), QStringList{"El cliente 77 no existe."});
    EXPECT_EQ(facturas(), 0);

    // The first invoicing goes through; the second attempt is refused, for any customer.
    teclea_campos(v, QStringLiteral("1"), QStringLiteral("7"));
    EXPECT_EQ(acepta(v), QStringList{"Factura nº 1 creada correctamente."});
    // State of invoices and tickets after the good invoicing. Comparing it again after the second
    // attempt proves that the refusal changed neither, which a count of invoices alone would not
    // show.
    const QStringList despues = prueba::estado_documentos(tipo_documento(TipoFacturasVenta)) +
                                prueba::estado_documentos(tipo_documento(Tickets));
    teclea_campos(v, QStringLiteral("1"), QStringLiteral("7"));
    EXPECT_EQ(acepta(v), QStringList{"El ticket nº 1 ya está facturado (En Factura nº 1)."});
    EXPECT_EQ(g().ultimo()->icono, Icono::Informacion);
    EXPECT_EQ(prueba::estado_documentos(tipo_documento(TipoFacturasVenta)) + prueba::estado_documentos(tipo_documento(Tickets)),
              despues);
    EXPECT_EQ(v->bdCampo(1)->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    // Covers the whole test: neither the refusals nor the one successful invoicing reached the
    // printer.
    EXPECT_EQ(registro->size(), 0u);
}

TEST_F(FacturarTicket, KeysHintsAndTheSearches)
{
    frmFacturarTicket* v = abre_ventana();
    ASSERT_NE(v, nullptr);
    // The hint of the box with the focus.
    EXPECT_TRUE(v->timerBuscar(1)->isActive());
    // Fires the timer's signal directly, so the hint appears without waiting for the interval.
    QMetaObject::invokeMethod(v->timerBuscar(1), "timeout");
    EXPECT_EQ(texto_panel(1), "  F4 Buscar Ticket de Venta ");
    // F4: the ticket search; its choice fills the box and moves on, the summary shown.
    guion->en_modal([](QDialog& d) {
        auto* b = qobject_cast<frmBuscar*>(&d);
        EXPECT_NE(b, nullptr);
        // Ends the dialog as rejected if it is not the search, so the test fails with a message
        // instead of using a null pointer.
        if (!b)
            return int(QDialog::Rejected);
        EXPECT_EQ(b->tabla, "Cabecera Tickets de Venta");
        EXPECT_EQ(b->Campo1, "Numero");
        EXPECT_EQ(b->Campo2, "Fecha");
        b->Eleccion = true;
        b->Resultado1 = QStringLiteral("1");
        b->Resultado2 = QStringLiteral("14-03-2025");
        return int(QDialog::Accepted);
    });
    pulsa(Qt::Key_F4);
    EXPECT_EQ(v->bdCampo(1)->text(), "1");
    EXPECT_TRUE(v->etiNombre(1)->text().startsWith(QStringLiteral("Fecha: 14-03-2025")));
    // Choosing a ticket moves the focus to the customer, which also stops the ticket's hint timer
    // and leaves box 5's to be fired.
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(5));
    EXPECT_FALSE(v->timerBuscar(1)->isActive());
    QMetaObject::invokeMethod(v->timerBuscar(5), "timeout");
    EXPECT_EQ(texto_panel(1), "  F4 Buscar Cliente ");
    // The customer's box takes six digits; its search is the customers'.
    teclea(QStringLiteral("7x12345"));
    EXPECT_EQ(v->bdCampo(5)->text(), "712345");
    // Prepares the result of the next search, so it has to come before the click. The chosen 7
    // then replaces the typed 712345 instead of being added to it.
    busqueda(QStringLiteral("7"), QStringLiteral("Ferretería Sol"));
    v->btnBuscar(5)->click();
    procesa();
    EXPECT_EQ(v->bdCampo(5)->text(), "7");
    EXPECT_EQ(v->etiNombre(5)->text(), "Ferretería Sol");
    // Esc goes back, Enter on.
    EXPECT_EQ(QApplication::focusWidget(), v->comOpcionesImpresion());
    pulsa(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(5));
    // Ctrl+S closes, asking nothing and invoicing nothing.
    g().mostrados.clear();
    pulsa(Qt::Key_S, Qt::ControlModifier);
    procesa();
    EXPECT_EQ(principal->area()->subWindowList().size(), 0);
    EXPECT_EQ(mostrados(), QStringList{});
    EXPECT_EQ(facturas(), 0);
}

// For a look by eye (--gtest_also_run_disabled_tests --gtest_filter='*Screenshots*').
TEST_F(FacturarTicket, DISABLED_Screenshots)
{
    // Even when disabled tests are run, the capture needs this variable set; without it the test
    // is skipped.
    if (qEnvironmentVariableIsEmpty("TPV_CAPTURAS"))
        GTEST_SKIP();
    principal->resize(1280, 800);
    frmFacturarTicket* v = abre_ventana();
    ASSERT_NE(v, nullptr);
    teclea_campos(v, QStringLiteral("1"), QStringLiteral("7"));
    EXPECT_EQ(prueba::titulo_cortado(principal->area()->activeSubWindow()), "");
    prueba::captura_pantalla(QStringLiteral("facturar_ticket.png"));
}

}  // namespace
}  // namespace tpv

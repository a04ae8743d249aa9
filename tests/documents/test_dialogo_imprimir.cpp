// The print dialog: its captions and lists from the table, the four scopes with their copies
// against the recording printer surface, the question before a long run and its cancellation,
// the printer choice, the copies box, and "web" and "e-mail" on the shown record.
#include "documents/dialogo_imprimir.h"
#include "support/textos_cortados.h"

#include "base/variables.h"
#include "data/columnas.h"
#include "data/conexion.h"
#include "platform/impresoras.h"
#include "rules/impresos/formatos_impresion.h"
#include "support/dialogos_guion.h"
#include "support/empresa_prueba.h"
#include "support/entorno.h"
#include "shell/registro_ventanas.h"
#include "support/globales.h"
#include "shell/ventana_principal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tpv {
namespace {

// Entries are read by index, so a comparison checks their order as well as their names. An empty
// combo box gives an empty list.
QStringList elementos(const QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// Every test runs on the company that EmpresaAbierta opens, with the printer list and the printing
// surface replaced by test doubles. A test opens the dialog with dialogo(), clicks its buttons,
// then reads what was printed from registro and which questions came up from guion. The
// replacements are members, so they are already in place when SetUp runs and are undone in reverse
// order of declaration.
class DialogoImprimir : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        selecciona_impresora(QString());
        // The same currency number that facturas() writes into each invoice.
        vp().MonedaPrincipal = 2;
        // A page format that prints the invoice's number alone.
        inserta(TablaFormatos, {{"Codigo", 1}, {"Descripcion", "Factura"}, {"Fichero", "Facturas de Venta"},
                                {"Ticket", false}, {"Alto", 29.7}, {"Alto Cabecera", 9.5}, {"Alto Pie", 5.0}});
        inserta(TablaElementos, {{"Codigo", 1}, {"Ubicacion", "Cabecera"}, {"Linea", 1}, {"Campo", "Numero"},
                                 {"Horizontal", 2}, {"Vertical", 1}, {"Fuente", "DejaVu Sans"}, {"Tamaño", 10},
                                 {"Color", "Negro"}});
        // The numbers go in out of order on purpose: the scope tests expect 3, 10, 15, 20, 21,
        // which insertion order would not give.
        facturas({21, 3, 15, 10, 20});
    }
    // Adds invoices to those already there. Odd numbers are made by "Garcia" and even ones by
    // "Marta", which the text searches rely on: of the first five, 3, 15 and 21 are Garcia's, 10
    // and 20 Marta's.
    static void facturas(const std::vector<int>& numeros)
    {
        for (int n : numeros)
            inserta(QStringLiteral("Cabecera Facturas de Venta"),
                    {{"Numero", n}, {"Moneda", 2}, {"Realizado por", n % 2 ? "Garcia" : "Marta"}});
    }

    // A loaded dialog on the invoices, showing invoice 15.
    frmImprimirDocumentos& dialogo(const QString& tabla = QStringLiteral("Cabecera Facturas de Venta"),
                                   const QString& registro = QStringLiteral("15"))
    {
        // The new dialog replaces the one held before, so a reference from an earlier call dangles
        // after this line. Table, format and record are set before show(), and the format is the
        // one SetUp inserted with code 1.
        d = std::make_unique<frmImprimirDocumentos>();
        d->tabla = tabla;
        d->CodigoFormato = 1;
        d->CodigoRegistro = registro;
        d->etiFormato2()->setText(QStringLiteral("1 - Factura"));
        d->show();
        return *d;
    }
    // The numbers printed, one per document, in order.
    QStringList impresos() const
    {
        // The format has a single element, the number, so one text call stands for one printed
        // document. Copies appear as repeated numbers.
        QStringList r;
        for (const LlamadaImpresion& l : *registro)
            if (l.tipo == LlamadaImpresion::Tipo::Texto)
                r << l.texto;
        return r;
    }
    // Counts the end marks, adding each comparison as 0 or 1. A copy counts as a document of its
    // own: one invoice with three copies gives 3. Compared with impresos(), it also reveals a
    // document that ended without drawing its number.
    int documentos() const
    {
        int n = 0;
        for (const LlamadaImpresion& l : *registro)
            n += l.tipo == LlamadaImpresion::Tipo::Fin;
        return n;
    }
    // Sends one key press per character straight to the widget, so the text can be read as soon as
    // this returns. Qt's key codes for Latin letters are those of the capitals, hence toUpper():
    // "a" goes out as the code of "A" with the text "a". Other characters carry code 0 and only
    // their text.
    static void teclea(QWidget* w, const QString& texto)
    {
        for (QChar c : texto) {
            QKeyEvent k(QEvent::KeyPress, c.isDigit() || c.isLetter() ? c.toUpper().unicode() : 0, Qt::NoModifier,
                        QString(c));
            QApplication::sendEvent(w, &k);
        }
    }
    // A key press without text, for keys such as the arrows that type nothing.
    static void tecla(QWidget* w, int t)
    {
        QKeyEvent k(QEvent::KeyPress, t, Qt::NoModifier);
        QApplication::sendEvent(w, &k);
    }

    prueba::GuionInstalado guion;
    // Shared with every recording surface the factory makes, so the calls outlive the surfaces and
    // pile up from run to run. A test that prints more than once clears it in between.
    std::shared_ptr<RegistroImpresion> registro = std::make_shared<RegistroImpresion>();
    // Called when each document's printout begins (before it draws).
    std::function<void()> al_empezar;
    // The order matters to the tests: "Oficina" is entry 0 and the default, "Almacen" is entry 1.
    prueba::Restaura impresoras_ = prueba::sustituye(
        instala_proveedor_impresoras,
        std::make_unique<ImpresorasFijas>(QStringList{QStringLiteral("Oficina"), QStringLiteral("Almacen")}));
    // The lambda looks at al_empezar each time a surface is made, so a test may set or empty it at
    // any point between printouts. The check is needed because calling an empty std::function
    // throws.
    prueba::Restaura superficie_ = prueba::sustituye(instala_fabrica_superficie, [this] {
        if (al_empezar)
            al_empezar();
        return std::make_unique<ImpresionGrabada>(registro);
    });
    // The printer a test makes current is the run's; the next test starts on the default one.
    prueba::Restaura impresora_ = prueba::Restaura([] { selecciona_impresora(QString()); });
    // Declared last so that it is destroyed first: the dialog goes while the test printers and the
    // recording surface are still installed.
    std::unique_ptr<frmImprimirDocumentos> d;
};

TEST_F(DialogoImprimir, LoadingNamesTheTypeAndFillsTheListsFromTheTable)
{
    const struct {
        const char* tabla;
        const char* titulo;
        const char* actual;
        const char* seleccion;
        const char* busqueda;
        const char* todos;
    } casos[] = {
        {"Cabecera Facturas de Venta", "Imprimir Facturas de Venta", "Facturas de Venta actual",
         "Selección de facturas de venta", "Búsqueda de facturas de venta", "Todas las facturas de venta"},
        {"Cabecera Albaranes de Venta", "Imprimir Albaranes de Venta", "Albaranes de Venta actual",
         "Selección de albaranes de venta", "Búsqueda de albaranes de venta", "Todos los albaranes de venta"},
        {"Cabecera Notas de Compra", "Imprimir Notas de Compra", "Notas de Compra actual",
         "Selección de notas de compra", "Búsqueda de notas de compra", "Todas las notas de compra"},
        {"Recibos de Clientes", "Imprimir Recibos de Clientes", "Recibos de Clientes actual",
         "Selección de recibos de clientes", "Búsqueda de recibos de clientes", "Todos los recibos de clientes"},
        {"Ingresos", "Imprimir Ingresos", "Ingresos actual", "Selección de ingresos", "Búsqueda de ingresos",
         "Todos los ingresos"},
        {"Cabecera Tickets de Venta", "Imprimir Tickets de Venta", "Tickets de Venta actual",
         "Selección de tickets de venta", "Búsqueda de tickets de venta", "Todos los tickets de venta"},
    };
    // The second printer is made current before any dialog opens. The check on the combo box
    // further down can then tell the current printer from the first entry of the list.
    ASSERT_TRUE(selecciona_impresora(QStringLiteral("Almacen")));
    for (const auto& c : casos) {
        frmImprimirDocumentos& v = dialogo(QString::fromUtf8(c.tabla));
        EXPECT_EQ(v.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(prueba::titulo_cortado(&v), QString()) << "the title is whole";
        EXPECT_EQ(v.optActual()->text(), QString::fromUtf8(c.actual));
        EXPECT_EQ(v.optSeleccion()->text(), QString::fromUtf8(c.seleccion));
        EXPECT_EQ(v.optBusqueda()->text(), QString::fromUtf8(c.busqueda));
        EXPECT_EQ(v.optTodos()->text(), QString::fromUtf8(c.todos));
        // The expected fields come from the database itself, not from a fixed list. They must not
        // be empty, or three empty combo boxes would pass the comparison.
        const QStringList campos = columnas(base_datos(), QString::fromUtf8(c.tabla));
        ASSERT_FALSE(campos.isEmpty());
        for (QComboBox* lista : {v.comCampoSeleccion(0), v.comCampoSeleccion(1), v.comCampoBusqueda()}) {
            EXPECT_EQ(elementos(lista), campos);
            EXPECT_EQ(lista->currentIndex(), 0);
        }
    }
    frmImprimirDocumentos& v = dialogo();
    EXPECT_EQ(v.etiFormato2()->text(), QStringLiteral("1 - Factura"));
    EXPECT_TRUE(v.optActual()->isChecked());
    EXPECT_FALSE(v.frameSeleccion()->isEnabled());
    EXPECT_FALSE(v.frameBusqueda()->isEnabled());
    EXPECT_TRUE(v.optBusEmpieza()->isChecked());
    // The dialog is on screen here, so isVisible() being false tells about the row's own controls
    // and not about a hidden parent.
    for (int i : {0, 1}) {
        EXPECT_EQ(elementos(v.comOperador1(i)), (QStringList{"=", ">=", "<=", ">", "<", "<>"}));
        EXPECT_FALSE(v.chkSeleccion(i)->isChecked());
        EXPECT_FALSE(v.comCampoSeleccion(i)->isVisible());
    }
    EXPECT_EQ(elementos(v.comOperador2()), (QStringList{"Y", "O"}));
    // The PDF entry comes after the installed printers.
    EXPECT_EQ(elementos(v.comImpresora()), (QStringList{"Oficina", "Almacen", "PDF (archivo)"}));
    EXPECT_EQ(v.comImpresora()->currentText(), QStringLiteral("Almacen"));
    EXPECT_TRUE(v.btnPropiedades()->isEnabled());
    EXPECT_EQ(v.texCopias()->text(), QStringLiteral("1"));
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

// Two separate effects are checked: choosing a scope enables or disables its frame, and ticking a
// condition row shows or hides that row's controls. The tick survives a change of scope, though
// the controls are then disabled.
TEST_F(DialogoImprimir, TheScopesEnableTheirControlsAndARowShowsWhileTicked)
{
    frmImprimirDocumentos& v = dialogo();
    v.optSeleccion()->setChecked(true);
    EXPECT_TRUE(v.frameSeleccion()->isEnabled());
    EXPECT_TRUE(v.chkSeleccion(1)->isEnabled());
    EXPECT_FALSE(v.frameBusqueda()->isEnabled());
    v.chkSeleccion(0)->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(v.comCampoSeleccion(0)), static_cast<QWidget*>(v.comOperador1(0)),
                       static_cast<QWidget*>(v.texSeleccion(0)), static_cast<QWidget*>(v.comOperador2())})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_FALSE(v.texSeleccion(1)->isVisible());
    // None of these is the initial value, so the return to the first field, "=" and "Y" after
    // ticking again can be seen.
    v.comCampoSeleccion(0)->setCurrentIndex(3);
    v.comOperador1(0)->setCurrentIndex(2);
    v.comOperador2()->setCurrentIndex(1);
    v.texSeleccion(0)->setText(QStringLiteral("10"));
    v.chkSeleccion(0)->setChecked(false);
    EXPECT_FALSE(v.comCampoSeleccion(0)->isVisible());
    EXPECT_FALSE(v.comOperador2()->isVisible());
    // Ticked again: field, operator and join start afresh, the value stays.
    v.chkSeleccion(0)->setChecked(true);
    EXPECT_EQ(v.comCampoSeleccion(0)->currentIndex(), 0);
    EXPECT_EQ(v.comOperador1(0)->currentText(), QStringLiteral("="));
    EXPECT_EQ(v.comOperador2()->currentText(), QStringLiteral("Y"));
    EXPECT_EQ(v.texSeleccion(0)->text(), QStringLiteral("10"));

    v.optBusqueda()->setChecked(true);
    EXPECT_FALSE(v.frameSeleccion()->isEnabled());
    EXPECT_FALSE(v.chkSeleccion(0)->isEnabled());
    EXPECT_TRUE(v.chkSeleccion(0)->isChecked());
    EXPECT_TRUE(v.frameBusqueda()->isEnabled());
    EXPECT_TRUE(v.texBusqueda()->isEnabled());
    v.optTodos()->setChecked(true);
    EXPECT_FALSE(v.frameBusqueda()->isEnabled());
    EXPECT_FALSE(v.comCampoBusqueda()->isEnabled());
}

// Each case opens a fresh dialog, sets its scope, prints, and compares the numbers with the
// expected list. No case makes more than five printouts, which stays below the point where the
// dialog asks first, so the script must remain empty to the end.
TEST_F(DialogoImprimir, EachScopePrintsItsRecordsInKeyOrderEachItsCopiesInARow)
{
    using Prepara = std::function<void(frmImprimirDocumentos&)>;
    // The box has to be ticked first, because ticking sets the field and operator back to their
    // first entries and would undo choices made before it.
    const auto fila = [](frmImprimirDocumentos& v, int i, const QString& op, const QString& valor) {
        v.chkSeleccion(i)->setChecked(true);
        v.comCampoSeleccion(i)->setCurrentText(QStringLiteral("Numero"));
        v.comOperador1(i)->setCurrentText(op);
        v.texSeleccion(i)->setText(valor);
    };
    const struct {
        const char* caso;
        // The record is passed as text. One that is not a number, "abc", prints nothing and raises
        // no message.
        const char* registro;
        // The content of the copies box as typed. Empty, "0" and "00" each give one copy.
        const char* copias;
        Prepara prepara;
        // Copies of one invoice stand next to each other: two copies of 3 and 10 give 3, 3, 10, 10
        // and not 3, 10, 3, 10.
        QStringList esperados;
    } casos[] = {
        {"actual", "15", "", [](auto&) {}, {"15"}},
        {"actual 0 copias", "15", "0", [](auto&) {}, {"15"}},
        {"actual 00 copias", "15", "00", [](auto&) {}, {"15"}},
        {"actual 3 copias", "15", "3", [](auto&) {}, {"15", "15", "15"}},
        {"actual sin numero", "abc", "1", [](auto&) {}, {}},
        {"todos", "15", "1", [](auto& v) { v.optTodos()->setChecked(true); }, {"3", "10", "15", "20", "21"}},
        {"seleccion sin filas", "15", "1", [](auto& v) { v.optSeleccion()->setChecked(true); },
         {"3", "10", "15", "20", "21"}},
        {"solo la fila 1", "15", "2",
         [&](auto& v) {
             // With only the second row ticked, its condition stands alone. The "O" has nothing to
             // join and must not widen the result to all invoices: "<= 10" still gives 3 and 10.
             v.optSeleccion()->setChecked(true);
             fila(v, 1, QStringLiteral("<="), QStringLiteral("10"));
             v.comOperador2()->setCurrentText(QStringLiteral("O"));
         },
         {"3", "3", "10", "10"}},
        {"Y", "15", "1",
         [&](auto& v) {
             // Both conditions must hold: 3 fails ">= 10" and 21 fails "<= 20", which leaves 10,
             // 15 and 20.
             v.optSeleccion()->setChecked(true);
             fila(v, 0, QStringLiteral(">="), QStringLiteral("10"));
             fila(v, 1, QStringLiteral("<="), QStringLiteral("20"));
         },
         {"10", "15", "20"}},
        {"O", "15", "1",
         [&](auto& v) {
             // The same two conditions joined with "O" let everything through: 3 meets "<= 20" and
             // 21 meets ">= 10".
             v.optSeleccion()->setChecked(true);
             fila(v, 0, QStringLiteral(">="), QStringLiteral("10"));
             fila(v, 1, QStringLiteral("<="), QStringLiteral("20"));
             v.comOperador2()->setCurrentText(QStringLiteral("O"));
         },
         {"3", "10", "15", "20", "21"}},
        {"filas marcadas con la seleccion sin elegir", "15", "1",
         [&](auto& v) {
             // The row stays ticked but its scope is no longer chosen. If it still counted, 20 and
             // 21 would be printed in place of the shown invoice 15.
             v.optSeleccion()->setChecked(true);
             fila(v, 0, QStringLiteral(">="), QStringLiteral("20"));
             v.optActual()->setChecked(true);
         },
         {"15"}},
        {"valor no numerico", "15", "1",
         [&](auto& v) {
             // A text compared with the numeric field matches no invoice, and the run ends
             // quietly.
             v.optSeleccion()->setChecked(true);
             fila(v, 0, QStringLiteral("="), QStringLiteral("x"));
         },
         {}},
        {"busqueda", "15", "1",
         [](auto& v) {
             // The search ignores case unless told otherwise: "RCI" is found inside "Garcia", the
             // maker of the odd invoices 3, 15 and 21.
             v.optBusqueda()->setChecked(true);
             v.comCampoBusqueda()->setCurrentText(QStringLiteral("Realizado por"));
             v.optBusContiene()->setChecked(true);
             v.texBusqueda()->setText(QStringLiteral("RCI"));
         },
         {"3", "15", "21"}},
        {"busqueda exacta", "15", "1",
         [](auto& v) {
             // "Marta" ends in "rta", so with case respected "RTA" finds nothing. Without that box
             // ticked, 10 and 20 would match.
             v.optBusqueda()->setChecked(true);
             v.comCampoBusqueda()->setCurrentText(QStringLiteral("Realizado por"));
             v.optBusTermina()->setChecked(true);
             v.texBusqueda()->setText(QStringLiteral("RTA"));
             v.chkBusMayusculas()->setChecked(true);
         },
         {}},
    };
    for (const auto& c : casos) {
        registro->clear();
        frmImprimirDocumentos& v = dialogo(QStringLiteral("Cabecera Facturas de Venta"), QString::fromUtf8(c.registro));
        c.prepara(v);
        v.texCopias()->setText(QString::fromUtf8(c.copias));
        v.btnImprimir()->click();
        EXPECT_EQ(impresos(), c.esperados) << c.caso;
        EXPECT_EQ(documentos(), c.esperados.size()) << c.caso;
        // The dialog stays open for another run.
        EXPECT_TRUE(v.isVisible()) << c.caso;
        EXPECT_TRUE(v.btnImprimir()->isEnabled()) << c.caso;
    }
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

// The question depends on documents times copies, as the selection cases show: 2 invoices with 2
// copies make 4 printouts and go ahead at once, with 3 copies they make 6 and are asked about. The
// copies are mentioned only when there is more than one.
TEST_F(DialogoImprimir, MoreThanAHandfulOfPrintsAreCountedAndMadeOnlyAfterYes)
{
    // Together with the five from SetUp this makes the 8 invoices named in the questions.
    facturas({30, 31, 32});
    const struct {
        bool todos;  // else the invoices up to number 10: 3 and 10
        Respuesta respuesta;
        const char* copias;
        const char* pregunta;
        // Printouts made, copies included: 8 invoices with 2 copies give 16, and a "No" gives 0.
        int documentos;
    } casos[] = {
        {true, Respuesta::No, "1", "Se van a imprimir 8 documentos. ¿Desea continuar?", 0},
        {true, Respuesta::Si, "2", "Se van a imprimir 8 documentos, 2 copias de cada uno. ¿Desea continuar?", 16},
        {false, Respuesta::Si, "3", "Se van a imprimir 2 documentos, 3 copias de cada uno. ¿Desea continuar?", 6},
        {false, Respuesta::Ninguna, "2", "", 4},
    };
    for (const auto& c : casos) {
        registro->clear();
        guion->mostrados.clear();
        frmImprimirDocumentos& v = dialogo();
        if (c.todos) {
            v.optTodos()->setChecked(true);
        } else {
            v.optSeleccion()->setChecked(true);
            v.chkSeleccion(0)->setChecked(true);
            v.comCampoSeleccion(0)->setCurrentText(QStringLiteral("Numero"));
            v.comOperador1(0)->setCurrentText(QStringLiteral("<="));
            v.texSeleccion(0)->setText(QStringLiteral("10"));
        }
        v.texCopias()->setText(QString::fromUtf8(c.copias));
        // An answer is queued only where a question is expected.
        if (c.respuesta != Respuesta::Ninguna)
            guion->responde(c.respuesta);
        v.btnImprimir()->click();
        const QString pregunta = QString::fromUtf8(c.pregunta);
        EXPECT_EQ(guion->textos(), pregunta.isEmpty() ? QStringList{} : QStringList{pregunta}) << c.copias;
        if (!pregunta.isEmpty())
            EXPECT_EQ(guion->ultimo()->botones, Botones::SiNo);
        EXPECT_EQ(documentos(), c.documentos) << c.copias;
    }
    // The shown record is never asked about, whatever its copies.
    registro->clear();
    guion->mostrados.clear();
    // One record with 12 copies is well above the number that brings up the question in the other
    // scopes, yet it prints straight away.
    frmImprimirDocumentos& v = dialogo();
    v.texCopias()->setText(QStringLiteral("12"));
    v.btnImprimir()->click();
    EXPECT_EQ(documentos(), 12);
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(DialogoImprimir, ALongRunShowsItsProgressAndCancelStopsItBetweenDocuments)
{
    facturas({30, 31, 32});
    frmImprimirDocumentos& v = dialogo();
    v.optTodos()->setChecked(true);
    int empezados = 0;
    QStringList rotulos;
    // This runs inside the click on "Imprimir", each time a document's surface is made, which is
    // how the test sees the dialog in the middle of a run. The assertion that can return early is
    // allowed here because the lambda returns void.
    al_empezar = [&] {
        ++empezados;
        auto* p = v.findChild<QProgressDialog*>(QStringLiteral("progreso"));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isVisible());
        EXPECT_FALSE(v.btnImprimir()->isEnabled());
        EXPECT_FALSE(v.btnSalir()->isEnabled());
        rotulos << p->labelText();
        // The third document has already begun when the run is cancelled, so it is finished and
        // the stop comes before the fourth: 3, 10 and 15 are printed out of 8.
        if (empezados == 3)
            p->cancel();
    };
    guion->responde(Respuesta::Si);
    v.btnImprimir()->click();
    EXPECT_EQ(impresos(), (QStringList{"3", "10", "15"}));
    EXPECT_EQ(rotulos, (QStringList{"Imprimiendo documento 1 de 8", "Imprimiendo documento 2 de 8",
                                    "Imprimiendo documento 3 de 8"}));
    // The progress dialog must be gone from the children, not merely hidden.
    EXPECT_EQ(v.findChild<QProgressDialog*>(QStringLiteral("progreso")), nullptr);
    EXPECT_TRUE(v.btnImprimir()->isEnabled());
    EXPECT_TRUE(v.btnSalir()->isEnabled());
    // A new run starts afresh.
    registro->clear();
    // The hook would go on adding to the counter and labels, so it is emptied and the second run
    // is measured by its documents alone.
    al_empezar = {};
    guion->responde(Respuesta::Si);
    v.btnImprimir()->click();
    EXPECT_EQ(documentos(), 8);
}

TEST_F(DialogoImprimir, TheChosenPrinterStaysCurrentAfterTheDialogCloses)
{
    {
        frmImprimirDocumentos& v = dialogo();
        EXPECT_EQ(v.comImpresora()->currentText(), QStringLiteral("Oficina"));
        v.comImpresora()->setCurrentIndex(1);
        // Qt emits activated() only when the user picks an entry. setCurrentIndex() does not, so
        // the signal is sent by hand to stand for the user's choice.
        Q_EMIT v.comImpresora()->activated(1);
        v.btnSalir()->click();
        EXPECT_FALSE(v.isVisible());
        // The first dialog is destroyed, so the second one can learn of "Almacen" only from the
        // current printer kept outside the dialog.
        d.reset();
    }
    EXPECT_EQ(impresora_actual(), QStringLiteral("Almacen"));
    frmImprimirDocumentos& v = dialogo();
    EXPECT_EQ(v.comImpresora()->currentText(), QStringLiteral("Almacen"));
    // The printer's properties are the system's own dialog, shown through the dialog service.
    v.btnPropiedades()->click();
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].tipo, prueba::DialogoMostrado::Tipo::Modal);
    EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("QPrintDialog"));
    EXPECT_EQ(impresora_actual(), QStringLiteral("Almacen"));
}

// With no printer installed the list still offers the PDF file, chosen already: printing asks
// the file's name and the invoice is in it.
TEST_F(DialogoImprimir, WithoutPrintersThePdfFileIsChosenAndAsksItsName)
{
    auto sin = prueba::sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>());
    // An empty factory takes the place of the recording one, so the run writes a real PDF file and
    // nothing reaches registro.
    auto propia = prueba::sustituye(instala_fabrica_superficie, FabricaSuperficie());
    frmImprimirDocumentos& v = dialogo();
    EXPECT_EQ(elementos(v.comImpresora()), QStringList{"PDF (archivo)"});
    EXPECT_EQ(v.comImpresora()->currentText(), QStringLiteral("PDF (archivo)"));
    EXPECT_TRUE(v.btnPropiedades()->isEnabled());
    const QTemporaryDir carpeta;
    const QDir dentro(carpeta.path());
    // The answer is queued before the click because the question comes up during it. The name has
    // no extension, and the file is then looked for as "factura 15.pdf".
    guion->elige_fichero(dentro.filePath(QStringLiteral("factura 15")));
    v.btnImprimir()->click();
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].tipo, prueba::DialogoMostrado::Tipo::GuardarFichero);
    EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Imprimir en PDF"));
    const std::optional<QString> texto = prueba::texto_pdf(dentro.filePath(QStringLiteral("factura 15.pdf")));
    if (!texto)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_EQ(texto->simplified(), QStringLiteral("15"));

    // Cancelling the question prints nothing and says nothing more.
    guion->elige_fichero(QString());
    v.btnImprimir()->click();
    EXPECT_EQ(guion->mostrados.size(), 2);
    EXPECT_EQ(dentro.entryList(QDir::Files), QStringList{QStringLiteral("factura 15.pdf")});
}

// Beside the installed printers the PDF file can be chosen, and stays current like any printer.
TEST_F(DialogoImprimir, ThePdfFileIsOneMoreChoiceOfTheList)
{
    auto propia = prueba::sustituye(instala_fabrica_superficie, FabricaSuperficie());
    const QTemporaryDir carpeta;
    const QString pdf_elegido = QDir(carpeta.path()).filePath(QStringLiteral("f.pdf"));
    {
        frmImprimirDocumentos& v = dialogo();
        const int pdf = v.comImpresora()->findText(QStringLiteral("PDF (archivo)"));
        // Entries 0 and 1 are the two installed printers.
        ASSERT_EQ(pdf, 2);
        v.comImpresora()->setCurrentIndex(pdf);
        Q_EMIT v.comImpresora()->activated(pdf);
        EXPECT_EQ(impresora_actual(), ImpresoraPdf);
        guion->elige_fichero(pdf_elegido);
        v.btnImprimir()->click();
        EXPECT_TRUE(QFile::exists(pdf_elegido));
        d.reset();
    }
    EXPECT_EQ(dialogo().comImpresora()->currentText(), QStringLiteral("PDF (archivo)"));
}

// One press of "Imprimir" on the PDF file is one printout run: the documents and their copies
// go into one file, asked for once, each on its page in the order a printer would print them.
// Cancelling that question prints nothing and says nothing.
TEST_F(DialogoImprimir, ARunOnThePdfFileAsksOnceAndPrintsEveryDocumentIntoOneFile)
{
    auto propia = prueba::sustituye(instala_fabrica_superficie, FabricaSuperficie());
    // Chosen directly and not through the combo box. The fixture sets the default printer again
    // afterwards.
    selecciona_impresora(ImpresoraPdf);
    const QTemporaryDir carpeta;
    const QDir dentro(carpeta.path());
    // The run that saves comes first and the cancelled one second, so the single file found after
    // the loop also shows that cancelling added none.
    for (const bool cancela : {false, true}) {
        guion->mostrados.clear();
        frmImprimirDocumentos& v = dialogo();
        EXPECT_EQ(v.comImpresora()->currentText(), QStringLiteral("PDF (archivo)"));
        v.optSeleccion()->setChecked(true);
        v.chkSeleccion(0)->setChecked(true);
        v.comCampoSeleccion(0)->setCurrentText(QStringLiteral("Numero"));
        v.comOperador1(0)->setCurrentText(QStringLiteral("<="));
        v.texSeleccion(0)->setText(QStringLiteral("15"));
        v.texCopias()->setText(QStringLiteral("2"));
        // 3 invoices with 2 copies make 6 printouts, enough to bring up the question before the
        // file name is asked.
        guion->responde(Respuesta::Si);
        guion->elige_fichero(cancela ? QString() : dentro.filePath(QStringLiteral("facturas")));
        v.btnImprimir()->click();
        // Exactly two dialogs for six printouts: the confirmation, then one file question for the
        // whole run.
        ASSERT_EQ(guion->mostrados.size(), 2) << cancela;
        EXPECT_EQ(guion->mostrados[0].texto,
                  QStringLiteral("Se van a imprimir 3 documentos, 2 copias de cada uno. ¿Desea continuar?"));
        EXPECT_EQ(guion->mostrados[1].tipo, prueba::DialogoMostrado::Tipo::GuardarFichero);
        EXPECT_EQ(guion->mostrados[1].titulo, QStringLiteral("Imprimir en PDF"));
        EXPECT_TRUE(v.btnImprimir()->isEnabled()) << cancela;
    }
    EXPECT_EQ(dentro.entryList(QDir::Files), QStringList{QStringLiteral("facturas.pdf")});
    const std::optional<QStringList> paginas = prueba::paginas_pdf_texto(dentro.filePath(QStringLiteral("facturas.pdf")));
    if (!paginas)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_EQ(*paginas, (QStringList{"3", "3", "10", "10", "15", "15"}));
}

TEST_F(DialogoImprimir, TheCopiesBoxTakesTwoDigitsAndTheArrowsStepThem)
{
    frmImprimirDocumentos& v = dialogo();
    QLineEdit* c = v.texCopias();
    c->clear();
    // The letters, the hyphen and the space are refused. "1" and "2" fill the box, so the final
    // "3" no longer fits.
    teclea(c, QStringLiteral("a1-b2 3"));
    EXPECT_EQ(c->text(), QStringLiteral("12"));
    tecla(c, Qt::Key_Up);
    EXPECT_EQ(c->text(), QStringLiteral("13"));
    // The largest value of two digits: the up arrow leaves it as it is.
    c->setText(QStringLiteral("99"));
    tecla(c, Qt::Key_Up);
    EXPECT_EQ(c->text(), QStringLiteral("99"));
    // Stepping down from an empty box gives 1, the smallest count the arrows are seen to reach
    // here.
    c->setText(QString());
    tecla(c, Qt::Key_Down);
    EXPECT_EQ(c->text(), QStringLiteral("1"));
    EXPECT_EQ(c->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Entering the box selects what it holds, so that typing replaces it.
    c->setText(QStringLiteral("12"));
    c->deselect();
    QApplication::setActiveWindow(&v);
    // The focus first goes elsewhere so that the copies box really receives it anew, and this
    // needs an active window. By itself a QLineEdit selects its text when entered by Tab but not
    // by mouse, so the mouse reason tests the dialog's own selection. The events are processed
    // before looking, in case the selection is made later.
    v.btnImprimir()->setFocus();
    c->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(c->selectedText(), QStringLiteral("12"));
}

TEST_F(DialogoImprimir, WebAndEMailActOnTheShownRecordWhateverTheScope)
{
    // Both recorders have to be alive while the buttons are clicked: they collect the opened
    // addresses and the messages.
    prueba::AbridorGrabado abridor;
    prueba::CorreoGrabado cliente;
    vp().CarpetaDatos = carpeta.ruta();
    frmImprimirDocumentos& v = dialogo();
    // All invoices and five copies are chosen to show that neither matters here: only invoice 15
    // goes out, once per click.
    v.optTodos()->setChecked(true);
    v.texCopias()->setText(QStringLiteral("5"));
    v.btnWeb()->click();
    const QString pagina = carpeta.fichero(QStringLiteral("factura_venta15.htm"));
    // canonicalFilePath() resolves links in the temporary folder's path and is empty for a file
    // that does not exist, so the comparison also requires the page to have been written.
    EXPECT_EQ(abridor.abiertas, (QList<QUrl>{QUrl::fromLocalFile(QFileInfo(pagina).canonicalFilePath())}));
    v.btnEmail()->click();
    v.btnEmail()->click();
    ASSERT_EQ(cliente.mensajes.size(), 2);
    for (const MensajeCorreo& m : cliente.mensajes) {
        EXPECT_EQ(m.asunto, QStringLiteral("Facturas de Venta nº 15"));
        EXPECT_EQ(QFileInfo(m.adjunto).fileName(), QStringLiteral("factura_venta15.htm"));
    }
    // Two clicks give the same file name under different paths, so the second message does not
    // reuse the first one's attachment.
    EXPECT_NE(cliente.mensajes[0].adjunto, cliente.mensajes[1].adjunto);
    EXPECT_EQ(documentos(), 0);
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

// Here the dialog is made from its registered name and its members are written by name, without
// the fixture's dialogo(). The values are still set before show(), which builds the title from the
// table.
TEST_F(DialogoImprimir, WindowsOpenTheDialogByNameWithItsMembers)
{
    registra_ventanas_documentos();
    // Takes the name out of the registry when the test ends. It is declared before the window, so
    // the window is destroyed first.
    const prueba::Restaura quita([] { quita_ventana(QStringLiteral("frmImprimirDocumentos")); });
    std::unique_ptr<QWidget> w(crea_ventana(QStringLiteral("frmImprimirDocumentos")));
    auto* v = qobject_cast<frmImprimirDocumentos*>(w.get());
    ASSERT_NE(v, nullptr);
    escribe_miembros(v, {{QStringLiteral("tabla"), QStringLiteral("Cabecera Facturas de Venta")},
                         {QStringLiteral("CodigoFormato"), 1},
                         {QStringLiteral("CodigoRegistro"), QStringLiteral("20")}});
    v->show();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Imprimir Facturas de Venta"));
    v->btnImprimir()->click();
    EXPECT_EQ(impresos(), QStringList{QStringLiteral("20")});
}

// Opened from a window of the main window at 1280×800 as every caller opens it: wholly on the
// screen, also once both condition rows are ticked and shown; each row's check box has its caption,
// whole.
TEST_F(DialogoImprimir, OpensWhollyOnTheScreenWithACaptionOnEachConditionBox)
{
    frmTPV principal;
    principal.preguntar_al_cerrar = false;
    // Declared after the main window, so the root window is put back before the main window is
    // destroyed.
    prueba::Restaura raiz = prueba::usa_ventana_raiz(&principal);
    principal.showMaximized();
    QApplication::processEvents();
    // The positions checked below mean something only on a screen of this size, so any other stops
    // the test here.
    ASSERT_EQ(principal.screen()->geometry().size(), QSize(1280, 800));
    QRect libre;
    QList<QRect> marcos;
    QStringList sin_rotulo;
    // Called with the dialog at the point where it would be run modally, inside
    // imprime_documentos(). The results go into locals outside because the checks are made after
    // that call has returned.
    guion->en_modal([&](QDialog& d) {
        d.show();
        QApplication::processEvents();
        libre = d.screen()->availableGeometry();
        marcos << d.frameGeometry();
        auto& v = static_cast<frmImprimirDocumentos&>(d);
        v.optSeleccion()->setChecked(true);
        v.chkSeleccion(0)->setChecked(true);
        v.chkSeleccion(1)->setChecked(true);
        QApplication::processEvents();
        // The frame is measured a second time because the two rows now shown may make the dialog
        // grow.
        marcos << d.frameGeometry();
        // A box narrower than its size hint would cut its caption. The names are collected so that
        // a failure says which boxes are at fault.
        for (const QCheckBox* c : v.frameSeleccion()->findChildren<QCheckBox*>())
            if (c->text().trimmed().isEmpty() || c->width() < c->sizeHint().width())
                sin_rotulo << c->objectName();
        d.hide();
        return int(QDialog::Rejected);
    });
    imprime_documentos(&principal, QStringLiteral("Cabecera Facturas de Venta"), 1, QStringLiteral("1 - Factura"),
                       QStringLiteral("15"));
    // Two frames prove that the dialog was really opened. With none, the loop below would check
    // nothing and pass.
    ASSERT_EQ(marcos.size(), 2);
    for (const QRect& m : marcos)
        EXPECT_TRUE(libre.contains(m)) << m.x() << "," << m.y() << " " << m.width() << "x" << m.height();
    EXPECT_EQ(sin_rotulo, QStringList());
}

}  // namespace
}  // namespace tpv

// The window side of the master-record template: the record asked for on activation, quick
// creation in both directions, the key map, Enter and Esc across the pages, the toolbar hints,
// closing, a failed load and the currency labels.

#include "support/ficha_prueba.h"
#include "support/globales.h"

#include "data/conexion.h"
#include "masters/clientes.h"
#include "platform/impresoras.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"
#include "shell/buscar.h"
#include "shell/codigos.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QElapsedTimer>
#include "shell/formularios.h"

using namespace tpv;
using namespace tpv::prueba;

namespace {

// A small master file on the same template: the zones, with a feminine noun.
DescripcionFicha descripcion_zonas()
{
    // Later tests reach these fields by indice: texto(0) is the code of a zone, bdCampo(1) its
    // name. The customer window reads the same two columns, Codigo and Nombre, when it looks up a
    // zone.
    DescripcionFicha d;
    d.nombre = QStringLiteral("frmZonas");
    d.titulo = QStringLiteral("Zonas");
    // The words are joined without separators, so each carries its own closing space where it
    // needs one. "de la " and "zona " give "¿Guardar los datos de la zona actual?", which the
    // hand-shake test checks; a lost space would run two words together.
    d.palabras = {"Zonas", "zona ", "de la ", "una ", "la ", "mostrada ", "primera ", "ultima ", "nueva ", "Codigo"};
    d.mensaje_modificado = QStringLiteral("La zona actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    d.paginas = {QStringLiteral("Datos &Generales"), QStringLiteral("&Estadísticas"), QStringLiteral("&Acumulados")};
    d.paginas_registro = 1;
    d.marcos = {{0, QString()}};
    ControlFicha codigo;
    codigo.indice = 0;
    codigo.campo = "Codigo";
    codigo.etiqueta = QStringLiteral("Código:");
    codigo.clase = ClaseCampo::Largo;
    codigo.largo = 2;
    codigo.teclas = Teclas::Digitos;
    codigo.al_salir = AlSalir::Codigo;
    ControlFicha nombre;
    nombre.indice = 1;
    nombre.campo = "Nombre";
    nombre.etiqueta = QStringLiteral("Nombre:");
    nombre.largo = 40;
    nombre.pos = Posicion{-1, 0, 0, 1};
    ControlFicha observaciones;
    observaciones.indice = 2;
    observaciones.campo = "Observaciones";
    observaciones.etiqueta = QStringLiteral("Observaciones:");
    observaciones.clase = ClaseCampo::Memo;
    observaciones.pos = Posicion{0, 0, 0, 0, 2};
    d.controles = {codigo, nombre, observaciones};
    return d;
}

// The helpers ask the live MDI area and the application at each call and keep nothing, so they
// reflect an activation or a close only once its events have run; the tests call procesa() before
// reading them.
class Ventana : public FichaPrueba {
protected:
    // Null when no widget of the application holds the focus, which makes a comparison with a
    // field fail rather than crash.
    QWidget* foco() const { return QApplication::focusWidget(); }
    FicheroMaestro* activa() const
    {
        // Null in two cases: no child window is active, or the active one holds a widget that is
        // not a FicheroMaestro, as the qobject_cast then fails.
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        return s ? qobject_cast<FicheroMaestro*>(s->widget()) : nullptr;
    }
    int hijas() const { return int(principal->area()->subWindowList().size()); }
};

TEST_F(Ventana, CodigoBusquedaShowsItsRecordOnTheFirstActivationOnly)
{
    // 7 lies between the other codes on purpose. A window opened without a code shows the last
    // row, here 9, so a 7 in the code field can only come from CodigoBusqueda.
    for (int c : {5, 7, 9})
        inserta_parte("Clientes", c, QStringLiteral("Cliente %1").arg(c));
    FicheroMaestro* v = clientes({{"CodigoBusqueda", QStringLiteral("7")}});
    EXPECT_EQ(v->texto(0), "7");
    EXPECT_EQ(foco(), v->bdCampo(1));

    // Unsaved changes stay when the window becomes active again.
    escribe(v, 1, QStringLiteral("Cambiado"));
    // Looking the code up again at this point would reload row 7 and lose the typed name.
    reactiva(v);
    EXPECT_EQ(v->texto(0), "7");
    EXPECT_EQ(v->texto(1), QStringLiteral("Cambiado"));
    EXPECT_TRUE(v->Modificado());
    v->cancela_registro();
    // So does a row the operator browsed to.
    v->mueve_siguiente();
    // The next row after 7 is 9. A second look-up on activation would bring 7 back, so the code
    // alone tells the two behaviours apart.
    reactiva(v);
    EXPECT_EQ(v->texto(0), "9");
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(Ventana, CodigoBusquedaNotFoundSaysSoOnceAndKeepsTheLastRecord)
{
    // A single row makes the fallback plain: 77 is not there, so the window must stand on 3.
    inserta_parte("Clientes", 3, QStringLiteral("Tres"));
    FicheroMaestro* v = clientes({{"CodigoBusqueda", QStringLiteral("77")}});
    // The two spaces before "con" are expected: the noun brings its own closing space and the
    // sentence adds another.
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("No se encontró el cliente  con código 77")});
    EXPECT_EQ(g().ultimo()->titulo, QStringLiteral("Clientes"));
    EXPECT_EQ(v->texto(0), "3");
    // Moving after the failed look-up shows that the window still stands on a real row and can
    // browse.
    v->mueve_primero();
    EXPECT_EQ(v->texto(0), "3");
    reactiva(v);
    // Still the one message from the opening; the second activation added none.
    EXPECT_EQ(g().mostrados.size(), 1);
}

TEST_F(Ventana, ZoneAndAgentOfNoneNameNothingAndAMissingOneIsMarked)
{
    inserta_parte("Zonas", 2, QStringLiteral("Centro"));
    inserta_parte("Representantes", 4, QStringLiteral("Ana"));
    const QString noExiste = QStringLiteral(" ¡¡ NO EXISTE !! ");
    // Code 0 means none and gives an empty name, 2 and 4 exist, 8 and 9 do not. The last row mixes
    // none with an existing agent, so the two names must be worked out independently of each
    // other.
    const struct {
        int cliente, zona, representante;
        QString nombreZona, nombreRepresentante;
    } casos[] = {
        {1, 0, 0, "", ""},
        {2, 2, 4, "Centro", "Ana"},
        {3, 8, 9, noExiste, noExiste},
        {4, 0, 4, "", "Ana"},
    };
    for (const auto& c : casos)
        inserta_parte("Clientes", c.cliente, QStringLiteral("Cliente %1").arg(c.cliente),
                      {{"Zona", c.zona}, {"Representante", c.representante}});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cliente);
        FicheroMaestro* v = clientes({{"CodigoBusqueda", QString::number(c.cliente)}});
        ASSERT_EQ(v->texto(0), QString::number(c.cliente));
        EXPECT_EQ(v->texto(14), QString::number(c.zona));
        EXPECT_EQ(v->etiNombre(14)->text(), c.nombreZona);
        EXPECT_EQ(v->etiNombre(17)->text(), c.nombreRepresentante);
        // Each case needs a window of its own, because CodigoBusqueda counts only on the first
        // activation. procesa() lets the close finish before the next one opens.
        v->close();
        procesa();
    }
    // A 0 typed and left asks nothing and names nothing; another missing code still asks.
    FicheroMaestro* v = clientes({{"CodigoBusqueda", QStringLiteral("2")}});
    // Field 14 holds the zone and 17 the agent; both start with a name here, as customer 2 has
    // zone 2 and agent 4, so an empty label proves that it was cleared.
    for (int campo : {14, 17}) {
        escribe(v, campo, QStringLiteral("0"));
        tab();
        EXPECT_EQ(v->etiNombre(campo)->text(), QString()) << campo;
    }
    // Checked before the missing code is typed, so that a question caused by either 0 cannot be
    // taken for the one expected below.
    EXPECT_EQ(g().textos(), QStringList());
    escribe(v, 14, QStringLiteral("7"));
    // The answer is queued before the Tab, since the question comes up while the focus is leaving
    // the field and the test cannot step in then.
    g().responde(Respuesta::No);
    tab();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("El código 7 no existe.\n¿Desea darlo de alta?")});
    EXPECT_EQ(v->etiNombre(14)->text(), noExiste);
}

TEST_F(Ventana, QuickCreationStartsTheRecordAndItsSaveClosesTheWindow)
{
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    FicheroMaestro* v = clientes({{"AltaRapida", QStringLiteral("55")}});
    // The window deletes itself after a successful save. The QPointer turns null at that moment,
    // while v would be left dangling.
    QPointer<FicheroMaestro> vivo(v);
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "55");
    EXPECT_EQ(foco(), v->bdCampo(1));
    // Pages 3 to 5 cannot be opened while a record is being added.
    for (int p = 3; p < 6; ++p)
        EXPECT_FALSE(v->tabFichero()->isTabEnabled(p));

    // A taken code keeps the window open.
    linea(v, 0)->setText(QStringLiteral("1"));
    escribe(v, 1, QStringLiteral("Nuevo"));
    // Code 1 already belongs to "Uno", so the save is refused and the quick creation goes on in
    // the same window.
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Este código ya existe.")});
    ASSERT_TRUE(vivo);
    // What the operator typed stays when the window is activated again.
    linea(v, 0)->setText(QStringLiteral("56"));
    // Activation must not start the quick creation again: that would put 55 back in the code and
    // empty the name.
    reactiva(v);
    EXPECT_EQ(v->texto(0), "56");
    EXPECT_EQ(v->texto(1), QStringLiteral("Nuevo"));

    enfoca(v->bdCampo(1));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    // The window goes away through the event loop, so vivo is only sure to be null after this.
    procesa();
    EXPECT_FALSE(vivo);
    // Stored under 56, the code on screen at the save, and not under the 55 the window was opened
    // with.
    EXPECT_EQ(fila("Clientes", 56).value("Razon Social").toString(), "Nuevo");
}

TEST_F(Ventana, QuickCreationHandShakeGivesTheFocusBackToTheCallingField)
{
    // The zone window is registered from the small description above, so the round trip runs
    // between two real windows of the same template. The Restaura is kept in a local so that it
    // lives as long as the test.
    const Restaura zonas =
        registra_ventana_prueba(QStringLiteral("frmZonas"), [] { return new FicheroMaestro(descripcion_zonas()); });
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    inserta_parte("Proveedores", 1, QStringLiteral("Otro"));
    // Another window opened before: closing the zone window still brings back the customers.
    abre(QStringLiteral("frmProveedores"));
    FicheroMaestro* a = clientes();
    // Zonas is still empty, so leaving field 14 with any code but 0 raises the question.
    escribe(a, 14, QStringLiteral("7"));
    g().responde(Respuesta::Si);
    tab();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("El código 7 no existe.\n¿Desea darlo de alta?")});
    EXPECT_EQ(g().ultimo()->titulo, QStringLiteral("Zonas"));
    // CreandoAlta holds the number of the field that asked for the new record, 14, for as long as
    // the other window is open, and 0 otherwise. It is how the calling window knows which field
    // gets the focus back.
    EXPECT_EQ(a->CreandoAlta(), 14);
    EXPECT_EQ(a->etiNombre(14)->text(), QStringLiteral(" ¡¡ NO EXISTE !! "));
    FicheroMaestro* b = activa();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b, a);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Zonas"));
    EXPECT_TRUE(b->Anadiendo());
    // The code typed in the customer window travels to the zone window as its quick creation code,
    // so the operator goes straight on to the name.
    EXPECT_EQ(b->texto(0), "7");
    EXPECT_EQ(foco(), b->bdCampo(1));
    // The zone window's own words.
    EXPECT_EQ(b->pista_boton("siguiente"), QStringLiteral("Muestra los datos de la siguiente zona "));
    EXPECT_EQ(b->MensajeGuardar(), QStringLiteral("¿Guardar los datos de la zona actual?"));

    // The keys go to whichever field has the focus, which the check above has fixed as the name of
    // the zone.
    teclea(QStringLiteral("Centro"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    procesa();
    // The suppliers and the customers remain. With the suppliers also open, choosing just any
    // remaining window could activate the wrong one.
    EXPECT_EQ(hijas(), 2);
    EXPECT_EQ(activa(), a);
    EXPECT_EQ(foco(), a->bdCampo(14));
    EXPECT_EQ(a->CreandoAlta(), 0);
    // The label still says that the code does not exist until the field is left again: this Tab
    // repeats the look-up, which now finds zone 7.
    tab();
    EXPECT_EQ(a->etiNombre(14)->text(), QStringLiteral("Centro"));
    EXPECT_EQ(a->texto(14), "7");
    // The one message is the question about code 7. Neither the save nor the second look-up asked
    // anything more.
    EXPECT_EQ(g().mostrados.size(), 1);

    // The zone window closed by its close box without saving: the same way back.
    escribe(a, 14, QStringLiteral("8"));
    g().responde(Respuesta::Si);
    tab();
    // The first zone window is gone, so b has to be read again before it is used.
    b = activa();
    ASSERT_NE(b, a);
    // Two answers are used in this round: Yes to creating code 8, then No to saving it when the
    // zone window closes.
    g().responde(Respuesta::No);
    b->parentWidget()->close();
    procesa();
    EXPECT_EQ(hijas(), 2);
    EXPECT_EQ(activa(), a);
    EXPECT_EQ(foco(), a->bdCampo(14));
    // Must return to 0 without a save too, as the field is no longer waiting for a new record.
    EXPECT_EQ(a->CreandoAlta(), 0);
    // Only zone 7 is stored; code 8 was given up.
    EXPECT_EQ(filas("Zonas"), 1);

    // Closed by its close box with the save question answered Yes: stored, and the window goes.
    escribe(a, 14, QStringLiteral("9"));
    g().responde(Respuesta::Si);
    tab();
    b = activa();
    ASSERT_NE(b, a);
    QPointer<FicheroMaestro> zona(b);
    teclea(QStringLiteral("Norte"));
    // Queued after the Yes that opened the window, this second Yes answers the save question
    // raised by the close.
    g().responde(Respuesta::Si);
    b->parentWidget()->close();
    procesa();
    // Saving from within the close must not keep the window open, nor leave it behind without a
    // record to show.
    EXPECT_FALSE(zona);
    EXPECT_EQ(hijas(), 2);
    EXPECT_EQ(activa(), a);
    EXPECT_EQ(fila("Zonas", 9).value("Nombre").toString(), "Norte");
}

TEST_F(Ventana, RefreshOfAnEmptyWindowThatNowHasRowsEnablesIt)
{
    // With the table empty there is no current record, so the fields start disabled.
    FicheroMaestro* v = clientes();
    EXPECT_FALSE(v->HayRegistros());
    EXPECT_FALSE(v->bdCampo(1)->isEnabled());
    // Written straight to the table, behind the back of the open window, which learns of it only
    // when Ctrl+Z reads the data again.
    inserta_parte("Clientes", 3, QStringLiteral("Tres"));
    pulsa(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(v->HayRegistros());
    EXPECT_EQ(v->texto(0), "3");
    EXPECT_TRUE(v->bdCampo(1)->isEnabled());
    // The code of a stored record cannot be edited; among the fields checked here, only the name
    // becomes available.
    EXPECT_FALSE(v->bdCampo(0)->isEnabled());
    for (const char* b : {"añadir", "eliminar", "primero", "buscar", "duplicar", "salir"})
        EXPECT_TRUE(v->boton(QString::fromUtf8(b))->isEnabled()) << b;
    // These two depend on pending changes, not on having rows, so the refresh leaves them
    // disabled.
    EXPECT_FALSE(v->boton("guardar")->isEnabled());
    EXPECT_FALSE(v->boton("cancelar")->isEnabled());
}

TEST_F(Ventana, LookUpOfAMissingCodeWithoutItsWindowKeepsTheCode)
{
    // Without these registrations a Yes has no window to open, which is the case tried with the
    // agent further down.
    quita_ventana(QStringLiteral("frmZonas"));
    quita_ventana(QStringLiteral("frmRepresentantes"));
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    FicheroMaestro* v = clientes();
    // No: the code stays, marked as missing, and is stored as typed.
    escribe(v, 14, QStringLiteral("7"));
    g().responde(Respuesta::No);
    tab();
    EXPECT_EQ(v->etiNombre(14)->text(), QStringLiteral(" ¡¡ NO EXISTE !! "));
    // Refusing the new record does not hold the operator in the field: the focus goes on to 15.
    EXPECT_EQ(foco(), v->bdCampo(15));
    // Yes while the agent window does not exist: reported, nothing opens, the code stays.
    escribe(v, 17, QStringLiteral("3"));
    g().responde(Respuesta::Si);
    tab();
    EXPECT_EQ(hijas(), 1);
    // The question about zone 7, the question about agent 3 and the error. This is an ASSERT
    // because the next line reads the third entry.
    ASSERT_EQ(g().textos().size(), 3);
    EXPECT_TRUE(g().textos().at(2).startsWith(QStringLiteral("Se ha producido el error nº ")));
    EXPECT_EQ(v->texto(17), "3");
    v->guarda_registro();
    // Both codes are saved although no such zone or agent exists: a missing code is marked on
    // screen but does not block the save.
    EXPECT_EQ(fila("Clientes", 1).value("Zona").toInt(), 7);
    EXPECT_EQ(fila("Clientes", 1).value("Representante").toInt(), 3);
    // An empty code asks nothing and empties the name.
    escribe(v, 14, QString());
    tab();
    EXPECT_EQ(v->etiNombre(14)->text(), QString());
    // The count has not moved since the error, so the empty code raised no question.
    EXPECT_EQ(g().textos().size(), 3);
}

TEST_F(Ventana, F4AndTheSearchButtonFillALookUpField)
{
    inserta_parte("Zonas", 2, QStringLiteral("Norte"));
    inserta_parte("Formas de Pago", 4, QStringLiteral("Contado"));
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    FicheroMaestro* v = clientes();
    // Runs in place of the operator when the search dialog opens: it checks what the field asked
    // for, then fills in the chosen row and accepts.
    g().en_modal([](QDialog& d) {
        auto* b = qobject_cast<frmBuscar*>(&d);
        EXPECT_EQ(b->tabla, QStringLiteral("Zonas"));
        EXPECT_EQ(b->Campo1, "Codigo");
        EXPECT_EQ(b->Campo2, "Nombre");
        EXPECT_TRUE(b->Actualiza);
        EXPECT_FALSE(b->SeleccionMultiple);
        // The window takes the code and the name from these results, so all three are set before
        // the dialog is accepted.
        b->Eleccion = true;
        b->Resultado1 = "2";
        b->Resultado2 = "Norte";
        return int(QDialog::Accepted);
    });
    enfoca(v->bdCampo(14));
    pulsa(Qt::Key_F4);
    EXPECT_EQ(v->texto(14), "2");
    EXPECT_EQ(v->etiNombre(14)->text(), QStringLiteral("Norte"));
    // Picking a row moves on to the next field, as leaving with a typed code does.
    EXPECT_EQ(foco(), v->bdCampo(15));
    EXPECT_TRUE(v->Modificado());

    // Queues a chosen row for the next search, this time opened with the button next to the field.
    busqueda("4", "Contado");
    // Field 24 is on the second page, which has to be in front for the button to be used as an
    // operator would.
    v->tabFichero()->setCurrentIndex(1);
    v->btnBuscar(24)->click();
    procesa();
    EXPECT_EQ(v->texto(24), "4");
    EXPECT_EQ(v->etiNombre(24)->text(), QStringLiteral("Contado"));
    // F4 elsewhere does nothing, also in the supplier's free-text field 14.
    v->tabFichero()->setCurrentIndex(0);
    enfoca(v->bdCampo(13));
    pulsa(Qt::Key_F4);
    FicheroMaestro* p = abre(QStringLiteral("frmProveedores"));
    enfoca(p->bdCampo(14));
    pulsa(Qt::Key_F4);
    // The two searches made on purpose. A third dialog from either of the last F4 presses would
    // raise the count.
    EXPECT_EQ(g().mostrados.size(), 2);
    // Makes sure that every prepared dialog was used, so no expected search went missing.
    EXPECT_FALSE(g().pendiente());
}

TEST_F(Ventana, ShortcutsActOnlyWithCtrlAloneAndKeepOtherKeysForTheField)
{
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    inserta_parte("Clientes", 2, QStringLiteral("Dos"));
    FicheroMaestro* v = clientes();
    enfoca(v->bdCampo(1));
    // Ctrl+D adds a record, but not with Shift or Alt held as well; and Shift with the left arrow,
    // without Ctrl, must not browse back from 2 to 1.
    pulsa(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    pulsa(Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    pulsa(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "2");
    // Puts the cursor at the end with nothing selected, so the typed letters are added to "Dos"
    // and do not replace it.
    linea(v, 1)->end(false);
    // G and D are also the letters of two shortcuts; without Ctrl they must arrive in the field as
    // text.
    teclea(QStringLiteral("gd"));
    EXPECT_EQ(v->texto(1), QStringLiteral("Dosgd"));
    EXPECT_TRUE(v->Modificado());
    // Ctrl+S asks first; Cancel keeps the window.
    g().responde(Respuesta::Cancelar);
    pulsa(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(hijas(), 1);
    // The close box asks too; No drops the change and closes.
    QPointer<FicheroMaestro> vivo(v);
    g().responde(Respuesta::No);
    // The parent widget is the MDI frame around the window, so closing it is the same as using its
    // close box.
    v->parentWidget()->close();
    procesa();
    EXPECT_FALSE(vivo);
    // One question from Ctrl+S and one from the close box.
    EXPECT_EQ(g().mostrados.size(), 2);
    EXPECT_EQ(fila("Clientes", 2).value("Razon Social").toString(), "Dos");
}

// One key press and where it must lead. The test brings the starting field to the front by itself,
// so a step does not depend on where the previous one left the focus.
struct Paso {
    int desde;           // entry field, or -1 for comPortes
    int tecla;
    int pagina;          // the page then in front
    int hacia;           // the field then focused, -1 comPortes
};

TEST_F(Ventana, EnterAndEscWalkTheFieldsAcrossThePages)
{
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    FicheroMaestro* v = clientes();
    // Turns the numbers used in the table into widgets. comPortes is a list and not an entry
    // field, so it has no field number and is given as -1.
    auto control = [&](int i) { return i < 0 ? static_cast<QWidget*>(v->lista("comPortes")) : v->bdCampo(i); };
    // The crossings are tried both ways: Enter in 19 opens page 1 at 20 and Esc returns, and
    // likewise between 36 and comPortes. Tab from 44 goes to field 1 with page 2 still in front,
    // so moving the focus does not always change the page.
    const Paso pasos[] = {
        {19, Qt::Key_Return, 1, 20}, {20, Qt::Key_Escape, 0, 19}, {36, Qt::Key_Tab, 2, -1},
        {-1, Qt::Key_Escape, 1, 36}, {2, Qt::Key_Return, 0, 3},  {3, Qt::Key_Escape, 0, 2},
        {1, Qt::Key_Return, 0, 2},   {23, Qt::Key_Return, 1, 24}, {44, Qt::Key_Tab, 2, 1},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.desde);
        // A widget on a hidden page cannot take the focus, so the page that contains the field is
        // brought to the front first. A field that belongs to no page leaves the current one as it
        // is.
        for (int k = 0; k < v->tabFichero()->count(); ++k)
            if (v->tabFichero()->widget(k)->isAncestorOf(control(p.desde)))
                v->tabFichero()->setCurrentIndex(k);
        enfoca(control(p.desde));
        pulsa(p.tecla);
        EXPECT_EQ(v->tabFichero()->currentIndex(), p.pagina);
        EXPECT_EQ(foco(), control(p.hacia));
    }
    // Enter in "Observaciones:" with text is a new line.
    v->tabFichero()->setCurrentIndex(0);
    auto* memo = qobject_cast<QPlainTextEdit*>(v->bdCampo(19));
    memo->setPlainText(QStringLiteral("Línea"));
    enfoca(memo);
    // The new line must follow the text: with the cursor at the start the result would be
    // "\nLínea". Earlier in this test Enter did leave this same field, because it was empty.
    memo->moveCursor(QTextCursor::End);
    pulsa(Qt::Key_Return);
    EXPECT_EQ(foco(), memo);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Línea\n"));
}

TEST_F(Ventana, EscCancelsInTheCodeFieldAndInTheNameOfAShownRecord)
{
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    FicheroMaestro* v = clientes();
    // While adding, the code field can be edited, so Esc has somewhere to go back to from the
    // name.
    v->nuevo_registro();
    escribe(v, 1, QStringLiteral("Nuevo"));
    // In the name of a new record Esc goes back to the code.
    pulsa(Qt::Key_Escape);
    EXPECT_EQ(foco(), v->bdCampo(0));
    EXPECT_TRUE(v->Anadiendo());
    // The second Esc, now in the code, drops the whole new record and shows the stored one again.
    pulsa(Qt::Key_Escape);
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->texto(1), QStringLiteral("Uno"));
    escribe(v, 1, QStringLiteral("Otro"));
    // The code of a shown record is disabled, so Esc in the name has no earlier field and cancels
    // the change at once.
    pulsa(Qt::Key_Escape);
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(v->texto(1), QStringLiteral("Uno"));
}

// Both windows go through the same steps, since the end of the form belongs to the template; only
// the noun and the field focused after the save differ.
TEST_F(Ventana, EnterOnTheLastFieldAsksToSaveAndReturnsToTheFirstPage)
{
    for (const char* ventana : {"frmClientes", "frmProveedores"}) {
        SCOPED_TRACE(ventana);
        // This name hides the clientes() helper within the loop, which is why the window is opened
        // with abre().
        const bool clientes = QLatin1String(ventana) == QLatin1String("frmClientes");
        const QString tabla = clientes ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
        inserta_parte(tabla, 1, QStringLiteral("Uno"));
        FicheroMaestro* v = abre(QString::fromLatin1(ventana));
        // The first pass leaves its questions in the list, so it is emptied for the exact
        // comparisons below.
        g().mostrados.clear();
        v->tabFichero()->setCurrentIndex(2);
        enfoca(v->bdCampo(44));
        // With nothing changed there is nothing to save: Enter neither asks nor moves.
        pulsa(Qt::Key_Return);
        EXPECT_TRUE(g().mostrados.isEmpty());
        EXPECT_EQ(foco(), v->bdCampo(44));

        teclea(QStringLiteral("Aviso"));
        g().responde(Respuesta::No);
        pulsa(Qt::Key_Return);
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("¿Guardar los datos del ") +
                                            (clientes ? QStringLiteral("cliente ") : QStringLiteral("proveedor ")) +
                                            QStringLiteral("actual?")});
        EXPECT_EQ(g().ultimo()->botones, Botones::SiNo);
        // No means not yet: the change stays pending and the focus stays on the last field, so the
        // next Enter asks again.
        EXPECT_EQ(foco(), v->bdCampo(44));
        EXPECT_TRUE(v->Modificado());

        g().responde(Respuesta::Si);
        pulsa(Qt::Key_Return);
        EXPECT_FALSE(v->Modificado());
        EXPECT_EQ(fila(tabla, 1).value("Aviso").toString(), "Aviso");
        EXPECT_EQ(v->tabFichero()->currentIndex(), 0);
        // Back on the first page, the customers start at field 2 and the suppliers at 17.
        EXPECT_EQ(foco(), v->bdCampo(clientes ? 2 : 17));
        v->parentWidget()->close();
        procesa();
    }
}

TEST_F(Ventana, ToolbarHintsComposeTheWindowsWords)
{
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    FicheroMaestro* v = clientes();
    // The hints are put together from the words of the window, so a few end in the space that
    // belongs to the noun, as in "siguiente cliente ". The comparison is exact and that space
    // counts.
    const struct {
        const char* clave;
        const char* pista;
        const char* tooltip;
    } botones[] = {
        {"guardar", "Guarda los datos del cliente actual en disco.", "Guardar (Ctrl+G)"},
        {"cancelar", "Cancela el proceso de añadir o modificar un cliente ", "Cancelar (Ctrl+C)"},
        {"añadir", "Permite añadir un cliente nuevo.", "Añadir (Ctrl+D)"},
        {"eliminar", "Elimina el cliente mostrado actualmente.", "Eliminar (Ctrl+M)"},
        {"primero", "Muestra los datos del primer cliente del fichero.", "Primero (Ctrl+Mayus+flecha izq.)"},
        {"anterior", "Muestra los datos del cliente anterior.", "Anterior (Ctrl+flecha izq.)"},
        {"siguiente", "Muestra los datos del siguiente cliente ", "Siguiente (Ctrl+flecha der.)"},
        {"ultimo", "Muestra los datos del ultimo cliente del fichero.", "Ultimo (Ctrl+Mayus+flecha der.)"},
        {"actualizar", "Actualizar.", "Actualizar (Ctrl+Z)"},
        {"buscar", "Buscar.", "Buscar (Ctrl+B)"},
        {"orden codigo", "Orden por código.", "Orden por código (Ctrl+O)"},
        {"orden nombre", "Orden por nombre.", "Orden por nombre (Ctrl+R)"},
        {"imprimir", "Imprime los datos del cliente según el formato de impresión elegido.", "Imprimir (Ctrl+I)"},
        {"duplicar", "Guarda los datos del cliente actual con otro código.", "Duplicar"},
        {"ayuda", "Ayuda.", "Ayuda (F1)"},
        {"salir", "Cierra esta ventana y vuelve al menu principal.", "Salir (Ctrl+S)"},
    };
    const QList<QAction*> acciones = v->toolFichero()->actions();
    // The 16 commands of the table and 9 separators. The positions used further down rely on this
    // count.
    ASSERT_EQ(acciones.size(), 25);

    for (const auto& b : botones) {
        SCOPED_TRACE(b.clave);
        QAction* a = v->boton(QString::fromUtf8(b.clave));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(b.tooltip));
        QWidget* w = v->toolFichero()->widgetForAction(a);
        // Sent straight to the button, so the hint does not depend on where the real pointer is.
        QEnterEvent entra(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(w, &entra);
        EXPECT_EQ(texto_panel(1), QString::fromUtf8(b.pista));
    }
    // The toolbar's dispatch reaches every command by its key.
    v->boton(QStringLiteral("añadir"))->trigger();
    EXPECT_TRUE(v->Anadiendo());
    // The positions count from 1, hence the subtraction before indexing the list.
    for (int separador : {1, 4, 7, 12, 14, 16, 19, 21, 23})
        EXPECT_TRUE(acciones.at(separador - 1)->isSeparator()) << separador;
    // Index 3 is the separator at position 4. Passing over it must empty the panel, or the hint of
    // a button would stay on after the mouse has left it.
    QWidget* separador = v->toolFichero()->widgetForAction(acciones.at(3));
    QMouseEvent mueve(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(separador, &mueve);
    EXPECT_EQ(texto_panel(1), QString());
}

TEST_F(Ventana, TheMouseCrossingTheNotesBoxClearsTheHintOverItsLabelAndTheBox)
{
    // The mouse comes in over the label of "Observaciones:" and crosses the box: its frame, its
    // text area and its scroll bar, none of them a label (the window looks at each of them).
    FicheroMaestro* v = clientes();
    auto* memo = qobject_cast<QPlainTextEdit*>(v->bdCampo(19));
    ASSERT_NE(memo, nullptr);
    QLabel* etiqueta = v->etiCampo(19);
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_EQ(etiqueta->text(), "Observaciones:");
    // The viewport and the scroll bar are child widgets with mouse events of their own, so each
    // one is sent its events separately.
    for (QWidget* w : {static_cast<QWidget*>(etiqueta), static_cast<QWidget*>(memo), memo->viewport(),
                       static_cast<QWidget*>(memo->verticalScrollBar())}) {
        SCOPED_TRACE(w->metaObject()->className());
        // Something has to be on the panel beforehand, otherwise an empty panel would prove
        // nothing.
        escribe_panel(1, QStringLiteral("algo"));
        QEnterEvent entra(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(w, &entra);
        EXPECT_EQ(texto_panel(1), "algo") << "entering alone clears nothing";
        QMouseEvent mueve(QEvent::MouseMove, QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &mueve);
        // The empty panel is required only over the label and the box itself. For the two inner
        // parts the test asks just that the move is handled without trouble.
        if (w == etiqueta || w == memo)
            EXPECT_EQ(texto_panel(1), QString());
    }
}

TEST_F(Ventana, ToolbarShowsAThemePictureForEachCommandWithAVisibleDisabledState)
{
    // The pictures come from the icon theme of the system, so without it the test is skipped and
    // not failed.
    if (!elige_tema_iconos())
        GTEST_SKIP() << "the breeze icon theme is not installed";
    FicheroMaestro* v = clientes();  // an empty table: most buttons disabled
    QSet<QString> nombres;
    int botones = 0;
    for (QAction* a : v->toolFichero()->actions()) {
        if (a->isSeparator())
            continue;
        SCOPED_TRACE(a->objectName().toStdString());
        ++botones;
        const QIcon icono = a->icon();
        // A QIcon has a name only when it was taken from a theme; one built from a drawn pixmap
        // has none.
        EXPECT_FALSE(icono.name().isEmpty()) << "a theme picture, not a drawn one";
        nombres.insert(icono.name());
        const QImage normal = icono.pixmap(QSize(22, 22), QIcon::Normal).toImage();
        // Two missing pictures would make the comparison of the states below meaningless, so the
        // normal one must exist first.
        ASSERT_FALSE(normal.isNull());
        // A disabled button must look different, or the operator could not tell it from one that
        // works.
        EXPECT_NE(normal, icono.pixmap(QSize(22, 22), QIcon::Disabled).toImage());
    }
    EXPECT_EQ(botones, 16);
    // The set drops repeated names, so two commands sharing a picture would make it smaller than
    // the count of buttons.
    EXPECT_EQ(int(nombres.size()), botones) << "no picture repeats";
    EXPECT_FALSE(v->boton(QStringLiteral("guardar"))->isEnabled());
}

TEST_F(Ventana, TheSearchListsTheFieldsByTheWindowsCaptions)
{
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    FicheroMaestro* v = clientes();
    // Reads a list into field and caption pairs, so the checks do not depend on the order of the
    // entries.
    auto lee = [](QComboBox* lista) {
        QHash<QString, QString> r;  // field -> text shown
        for (int i = 0; i < lista->count(); ++i)
            r.insert(lista->itemData(i).toString(), lista->itemText(i));
        return r;
    };
    QHash<QString, QString> propia, registrada;
    QString elegido;
    // The captured variables are filled while busca_registro() waits for the dialog, so they are
    // ready as soon as it returns.
    g().en_modal([&](QDialog& d) {
        auto* b = qobject_cast<frmBuscar*>(&d);
        EXPECT_NE(b, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so a wrong dialog is
        // reported above and left here by hand.
        if (!b)
            return int(QDialog::Rejected);
        b->carga();
        propia = lee(b->comCampoBusqueda());
        elegido = b->comCampoBusqueda()->currentText();
        return int(QDialog::Rejected);
    });
    v->busca_registro();
    // The look-up of another window's table: the captions that window registered.
    frmBuscar otra;
    // Only the table and its two columns are given and no supplier window is open, so the captions
    // cannot come from a live form.
    otra.tabla = QStringLiteral("Proveedores");
    otra.Campo1 = QStringLiteral("Codigo");
    otra.Campo2 = QStringLiteral("Razon Social");
    otra.carga();
    registrada = lee(otra.comCampoBusqueda());

    // A null caption means that the customers are not checked for that field. Where the form
    // repeats a caption, as with the two "Domicilio", the group follows in brackets so the
    // operator can tell them apart.
    const struct {
        const char* campo;
        const char* clientes;
        const char* proveedores;
    } casos[] = {
        {"Codigo", "Código", "Código"},
        {"Razon Social", "Razón Social", "Razón Social"},
        {"Telefono 1", "Telefono 1", "Telefono 1"},
        {"NIF", "N.I.F", "N.I.F"},
        {"Descuento PP", "Descuento P.P.", "Descuento P.P."},
        {"Tipo Proveedor", nullptr, "Tipo Proveedor"},
        {"Domicilio", "Domicilio (Datos Generales)", "Domicilio (Datos Generales)"},
        {"Domicilio Banco", "Domicilio (Datos Bancarios)", "Domicilio (Datos Bancarios)"},
        {"Codigo Postal Envio", "Cod. Postal (Datos de Envío)", "Cod. Postal (Datos de Envío)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        if (c.clientes)
            EXPECT_EQ(propia.value(c.campo), QString::fromUtf8(c.clientes));
        EXPECT_EQ(registrada.value(c.campo), QString::fromUtf8(c.proveedores));
    }
    // The search proposes the name, not the code, as the field to search by.
    EXPECT_EQ(elegido, QStringLiteral("Razón Social"));
    // The labels on the form may carry a closing colon and the & of an access key; neither may
    // reach the list.
    for (auto it = propia.cbegin(); it != propia.cend(); ++it)
        EXPECT_FALSE(it.value().endsWith(QLatin1Char(':')) || it.value().contains(QLatin1Char('&'))) << it.value().toStdString();
}

TEST_F(Ventana, LookUpHintsWhileTheFieldHasTheFocus)
{
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    FicheroMaestro* v = clientes();
    for (auto [campo, pista] : {std::pair{14, "  F4 Buscar Zona "}, std::pair{17, "  F4 Buscar Representante "},
                                std::pair{24, "  F4 Buscar Forma de Pago "}}) {
        // Left empty so that moving on to the next field of the loop raises no question about a
        // missing code.
        escribe(v, campo, QString());
        limpia_mensaje();
        // The hint comes with the timer's next tick.
        QElapsedTimer reloj;
        reloj.start();
        // Stops at the first text and gives up after five seconds, so a slow machine does not fail
        // and a fast one does not wait. Without running the events the timer would never tick.
        while (texto_panel(1).isEmpty() && reloj.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(texto_panel(1), QString::fromUtf8(pista));
    }
    // Field 25 has no look-up. The hint must go with the change of focus itself, so here there is
    // no wait.
    enfoca(v->bdCampo(25));
    EXPECT_EQ(texto_panel(1), QString());
}

TEST_F(Ventana, ChecksRunOnRealFocusMovesOnlyNotWhenTheWindowIsLeft)
{
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    FicheroMaestro* v = clientes();
    // 31 February 2005 has the right form but is not a day of the calendar, so the check must
    // refuse it whenever it runs.
    escribe(v, 42, QStringLiteral("31022005"));
    // Another window becomes active: nothing is checked.
    auto* otra = new QWidget;
    QMdiSubWindow* s = principal->muestra_hija(otra);
    // The focus leaves the date because the window changes, not because the operator moves to
    // another field, and that must not count as leaving it.
    principal->area()->setActiveSubWindow(s);
    procesa();
    EXPECT_TRUE(g().mostrados.isEmpty());
    principal->area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(v->parentWidget()));
    procesa();
    // Back in the field, Tab checks it; the focus stays.
    enfoca(v->bdCampo(42));
    // The same text that caused no message above is refused now, so what decides is the way the
    // field is left.
    tab();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Fecha incorrecta.")});
    EXPECT_EQ(g().ultimo()->titulo, QStringLiteral("Clientes"));
    EXPECT_EQ(foco(), v->bdCampo(42));
    s->close();
}

TEST_F(Ventana, CancellingOrLeavingNeverChecksWhatIsDropped)
{
    // A date refused on Tab is dropped by the toolbar's "Cancelar" and left behind by "Salir" or
    // the frame's close without being checked again; a save still refuses it and keeps it.
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    // 2027 is not a leap year, so 29 February does not exist in it.
    const QString mala = QStringLiteral("29022027");
    const QString fecha_mal = QStringLiteral("Fecha incorrecta.");
    // The loop at the end closes the window, and only the QPointer tells whether it is still
    // there.
    QPointer<FicheroMaestro> v = clientes();
    // Leaves the window with a new record whose date has already been refused once. It empties the
    // message list at the end, so whatever is found afterwards comes from the action under test.
    const auto fecha_tecleada = [&] {
        v->nuevo_registro();
        procesa();
        escribe(v, 1, QStringLiteral("Nuevo"));
        escribe(v, 42, mala);
        tab();
        EXPECT_EQ(g().textos(), QStringList{fecha_mal});
        EXPECT_EQ(foco(), v->bdCampo(42));
        g().mostrados.clear();
    };

    fecha_tecleada();
    // The date field has the focus when the button is clicked, so a check made on losing it would
    // show up here as a second message.
    clic_en_barra(v->toolFichero(), BotonCancelar);
    EXPECT_EQ(g().textos(), QStringList());
    EXPECT_FALSE(v->Anadiendo());

    fecha_tecleada();
    clic_en_barra(v->toolFichero(), BotonGuardar);
    EXPECT_TRUE(g().textos().contains(fecha_mal));
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(42), mala);
    g().mostrados.clear();
    // Drops the refused record, so that the loop starts from a window with nothing pending.
    v->cancela_registro();

    for (bool por_marco : {false, true}) {
        SCOPED_TRACE(por_marco ? "frame" : "Salir");
        // The first round ends with the window gone, so the second one opens another.
        if (!v)
            v = clientes();
        fecha_tecleada();
        const QStringList mostrados = sale_sin_guardar(v, v->toolFichero(), por_marco);
        // Only the save question may appear. A second message would mean that the date was checked
        // again on the way out.
        ASSERT_EQ(mostrados.size(), 1);
        EXPECT_TRUE(mostrados.at(0).endsWith(QStringLiteral("¿Desea guardar los cambios?")));
        EXPECT_FALSE(v);
    }
}

TEST_F(Ventana, AFailedLoadReportsAndClosesTheWindowAtItsFirstActivation)
{
    cierra_base_datos();
    vp().FicheroEmpresa = QStringLiteral("02.MDB");
    // The window closes itself after the error, so it is followed through a QPointer.
    QPointer<QWidget> v = crea_ventana(QStringLiteral("frmClientes"));
    principal->muestra_hija(v);
    procesa();
    ASSERT_EQ(g().textos().size(), 1);
    // Only the start is compared, as the number and the text after it depend on the failure.
    EXPECT_TRUE(g().textos().at(0).startsWith(QStringLiteral("Se ha producido el error nº ")));
    EXPECT_FALSE(v);
    EXPECT_EQ(hijas(), 0);
    // The test closed the database itself, so it opens the usual one again before it ends.
    abre_base_datos(carpeta.fichero(QStringLiteral("01.MDB")));
}

TEST_F(Ventana, ConvertedRiskFollowsTheCurrenciesOfTheCompany)
{
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    // One euro is 166,386 pesetas. In the first case 166386 pesetas give 1.000,00 euros; in the
    // others 100 euros give 16638,6, shown as 16.639 because the pesetas have no decimals. The
    // third case differs only in having no second currency.
    const struct {
        bool dual;
        int principal;
        int decimalesPesetas;
        const char* riesgo;
        const char* convertido;
        bool euro, pesetas;
    } casos[] = {
        {true, 1, 0, "166386", "1.000,00", true, false},
        {true, 2, 0, "100", "16.639", false, true},
        {false, 2, 0, "100", "16.639", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.riesgo);
        // Set before the window is opened, and each case opens a new one, so no case sees the
        // currencies of the one before.
        vp().MonedaDual = c.dual;
        vp().MonedaPrincipal = c.principal;
        vp().DecimalesPesetas = c.decimalesPesetas;
        FicheroMaestro* v = clientes();
        escribe(v, 43, QString::fromUtf8(c.riesgo));
        EXPECT_EQ(v->etiEuro(43)->text(), QString::fromUtf8(c.convertido));
        // Without a second currency the amount is still worked out, as the check above shows, but
        // neither it nor any currency picture is visible.
        EXPECT_EQ(v->etiEuro(43)->isVisibleTo(v), c.dual);
        EXPECT_EQ(v->picEuro(43)->isVisibleTo(v), c.euro);
        EXPECT_EQ(v->picPts(43)->isVisibleTo(v), c.pesetas);
        // Drops the typed risk so that the close below has nothing to ask about.
        v->cancela_registro();
        v->parentWidget()->close();
        procesa();
    }
}

TEST_F(Ventana, CtrlIPrintsThePictureOfTheScreen)
{
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    FicheroMaestro* v = clientes();
    EXPECT_EQ(v->property("HelpContextID").toInt(), 2002);
    // Shared with the factory, which makes a new surface for each print. The record of calls must
    // outlive those surfaces to be read here.
    auto registro = std::make_shared<RegistroImpresion>();
    const Restaura impresoras =
        sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>(QStringList{"PDF"}));
    const Restaura superficie =
        sustituye(instala_fabrica_superficie, [registro] { return std::make_unique<ImpresionGrabada>(registro); });
    enfoca(v->bdCampo(1));
    pulsa(Qt::Key_I, Qt::ControlModifier);
    // One picture and the end of the job: the screen is printed whole, with no separate calls for
    // its texts.
    ASSERT_EQ(registro->size(), 2);
    EXPECT_EQ(registro->at(0).tipo, LlamadaImpresion::Tipo::Imagen);
    EXPECT_EQ(registro->at(1).tipo, LlamadaImpresion::Tipo::Fin);
    // With no printer installed it still prints: on the PDF file.
    instala_proveedor_impresoras(std::make_unique<ImpresorasFijas>());
    v->boton("imprimir")->trigger();
    EXPECT_TRUE(g().textos().isEmpty());
    // Two more calls, the same pair as before, added to the same record.
    EXPECT_EQ(registro->size(), 4);
    EXPECT_EQ(v->texto(1), QStringLiteral("Uno"));
}

}  // namespace

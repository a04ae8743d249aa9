// The company window "Datos de Empresa": editing the open company's record and creating new
// companies, with and without a company open.

#include "support/ficha_prueba.h"

#include "companyfile/empresas.h"
#include "companyfile/nueva_empresa.h"
#include "companyfile/registro_empresa.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "masters/empresas.h"
#include "masters/registro_empresas.h"
#include "base/ajustes.h"
#include "platform/escritorio.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"
#include "shell/buscar.h"
#include "shell/codigos.h"
#include "shell/contrasenas.h"
#include "shell/formularios.h"
#include "support/globales.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractButton>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace tpv::prueba {
namespace {

// Runs the company window inside the main window against a data folder whose open company is
// 01.MDB. Each test opens the window with abre_datos or abre_nueva, works it with simulated keys
// and clicks, and compares three places: the widgets, the stored row and the messages recorded by
// g(). Fields go by their bdCampo number, such as 0 for the code, 1 for the name and 2 for "Razon
// Social". Answers to questions and dialogs have to be queued in g() before the action that brings
// them up, and procesa() must run before looking at windows opened or closed.
class EmpresasPrueba : public FichaPrueba {
protected:
    void SetUp() override
    {
        // Has to come first: the main window, the database and the data folder used below are
        // inherited from the base fixture.
        FichaPrueba::SetUp();
        registra_ventana_empresas(principal.get());
        // The tests rely on these values. The postal code is a number, so 8001 must come back on
        // screen as "08001"; "Moneda Principal" counts from 1 while its list counts from 0, so 2
        // selects index 1. "Contraseña" starts empty, which leaves the password box unticked.
        inserta(TablaDatosEmpresa, {{"Codigo", 1},
                                    {"Nombre", "Tienda Uno"},
                                    {"Razon Social", "Tienda Uno S.L."},
                                    {"Año", 2020},
                                    {"Codigo Postal", 8001},
                                    {"Decimales Pesetas", 0},
                                    {"Decimales Euros", 2},
                                    {"Decimales Cantidades", 2},
                                    {"Decimales Descuento", 2},
                                    {"Moneda Principal", 2},
                                    {"Dual", true},
                                    {"Estado", "Pendiente"},
                                    {"Contraseña", ""}});
    }

    // The company window that is in front.
    frmEmpresas* activa()
    {
        // Null both when no child window is active and when the active one is of another class, so
        // callers assert the result before using it.
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        return s ? qobject_cast<frmEmpresas*>(s->widget()) : nullptr;
    }
    // Opens the window by its form name, which shows the open company's record. The pending events
    // have to run before activa() is asked, as the result is whatever window is in front by then.
    frmEmpresas* abre_datos()
    {
        principal->abre_ventana(QStringLiteral("frmEmpresas"));
        procesa();
        return activa();
    }
    // Goes through the main window's command for a new company, so the window comes up adding. It
    // also works with the company window already open, as the Esc test does after abre_datos.
    frmEmpresas* abre_nueva()
    {
        principal->ejecuta_entrada(ComandoNuevaEmpresa);
        procesa();
        return activa();
    }
    // Only for fields that are line edits. "Observaciones:" (16) is a QPlainTextEdit, so the cast
    // gives null there, and callers use the result unchecked.
    static QLineEdit* campo(frmEmpresas* v, int i) { return qobject_cast<QLineEdit*>(v->bdCampo(i)); }
    // Replaces a field's text as an operator would, through the focus and the keyboard, so the
    // window's own key and focus handling takes part. An empty text just empties the field. The
    // focus stays in the field: whatever happens on leaving it needs a further key or focus
    // change.
    void escribe_en(frmEmpresas* v, int i, const QString& texto)
    {
        // A widget on a hidden page cannot take the focus, so the page that holds the field is
        // brought forward first.
        for (int p = 0; p < v->tabFichero()->count(); ++p)
            if (v->tabFichero()->widget(p)->isAncestorOf(v->bdCampo(i)))
                v->tabFichero()->setCurrentIndex(p);
        enfoca(v->bdCampo(i));
        campo(v, i)->selectAll();
        pulsa(Qt::Key_Backspace);
        teclea(texto);
    }
    // Leaves the folder without a company. The database is closed before its file is removed, and
    // FicheroEmpresa is emptied so that nothing still names it. It must run before the window is
    // opened. A failed ASSERT here leaves only this helper; the calling test goes on.
    void sin_empresa()
    {
        cierra_base_datos();
        vp().FicheroEmpresa.clear();
        ASSERT_TRUE(QFile::remove(carpeta.fichero(QStringLiteral("01.MDB"))));
    }
    // Looks at all windows in the area, not just the active one. A closed window may remain a
    // child until its deferred deletion is handled, so call procesa() before expecting false.
    bool ventana_abierta() { return !principal->area()->findChildren<frmEmpresas*>().isEmpty(); }
};

// Follows one record through the whole cycle: loaded without counting as modified, edited on
// several pages, saved with Ctrl+G, then compared in the row, in the loaded options and in the
// reloaded window.
TEST_F(EmpresasPrueba, ShowsEditsAndSavesTheOpenRecord)
{
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->Cargado());
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(v->texto(1), "Tienda Uno");
    EXPECT_EQ(v->texto(4), "08001");
    EXPECT_EQ(v->comMonedaPrincipal()->currentIndex(), 1);
    EXPECT_EQ(v->chkDual()->text(), "Información Dual (Euros y Pesetas)");
    EXPECT_EQ(v->comEstado()->currentText(), "Pendiente");
    EXPECT_FALSE(v->Modificado());
    // The code of an existing company cannot be edited; the creation tests find this same field
    // enabled.
    EXPECT_FALSE(v->bdCampo(0)->isEnabled());
    EXPECT_FALSE(v->boton("guardar")->isEnabled());
    EXPECT_FALSE(v->tabFichero()->isTabEnabled(2));
    EXPECT_FALSE(v->tabFichero()->isTabEnabled(3));

    escribe_en(v, 1, QStringLiteral("Tienda Nueva"));
    EXPECT_TRUE(v->Modificado());
    EXPECT_TRUE(v->boton("guardar")->isEnabled());
    escribe_en(v, 18, QStringLiteral("3"));
    EXPECT_EQ(v->texto(18), "3");
    EXPECT_FALSE(v->chkContrasena()->isChecked());
    EXPECT_FALSE(v->bdCampo(26)->isEnabled());
    // The password field takes typing only while the box is ticked, so the click has to come
    // before the text.
    v->chkContrasena()->click();  // tick and type a password
    EXPECT_TRUE(v->bdCampo(26)->isEnabled());
    escribe_en(v, 26, QStringLiteral("secreta"));
    pulsa(Qt::Key_G, Qt::ControlModifier);

    EXPECT_TRUE(g().textos().isEmpty()) << g().textos().join('|').toStdString();
    const QVariantMap f = fila(TablaDatosEmpresa, 1);
    EXPECT_EQ(f.value("Nombre").toString(), "Tienda Nueva");
    EXPECT_EQ(f.value("Decimales Euros").toInt(), 3);
    // What reaches the row must be neither empty nor the typed text; the password test below
    // stores the result of crea_verificador in this same column.
    const QString guardada = f.value("Contraseña").toString();
    EXPECT_FALSE(guardada.isEmpty());
    EXPECT_NE(guardada, "secreta");
    // Options reloaded; the caption keeps the code with the new name.
    EXPECT_EQ(vp().DecimalesEuros, 3);
    EXPECT_EQ(principal->windowTitle(), "Tavorino TPV. Empresa: 1 - Tienda Nueva");
    // Shown again unchanged; the stored password is never shown.
    EXPECT_FALSE(v->Modificado());
    EXPECT_TRUE(v->chkContrasena()->isChecked());
    EXPECT_EQ(v->texto(26), "");
    EXPECT_FALSE(v->boton("guardar")->isEnabled());
}

TEST_F(EmpresasPrueba, ClosingWithChangesAsksAsExitDoes)
{
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    // A QPointer turns null when its object is destroyed, so testing marco later tells whether the
    // window is really gone and not merely hidden.
    QPointer<QMdiSubWindow> marco = qobject_cast<QMdiSubWindow*>(v->parentWidget());
    ASSERT_TRUE(marco);
    escribe_en(v, 2, QStringLiteral("Otra Razón"));

    // Cancel keeps the window and what was typed.
    g().responde(Respuesta::Cancelar);
    // The answer was queued just before, because the question is put and answered while close()
    // runs.
    marco->close();
    procesa();
    EXPECT_EQ(g().textos(), QStringList{v->MensajeModificado()});
    ASSERT_TRUE(marco);
    EXPECT_EQ(v->texto(2), "Otra Razón");
    // No closes it and stores nothing.
    g().responde(Respuesta::No);
    marco->close();
    procesa();
    EXPECT_FALSE(marco);
    EXPECT_EQ(fila(TablaDatosEmpresa, 1).value("Razon Social").toString(), "Tienda Uno S.L.");

    // Nothing pending: it closes without a question.
    g().mostrados.clear();
    // The list of messages was emptied just above, so the final check counts only what this
    // second, unmodified window shows.
    v = abre_datos();
    ASSERT_NE(v, nullptr);
    marco = qobject_cast<QMdiSubWindow*>(v->parentWidget());
    marco->close();
    procesa();
    EXPECT_FALSE(marco);
    EXPECT_TRUE(g().mostrados.isEmpty());
}

// Two ways of not saving. A refused save keeps the edit pending and the row untouched; a cancel
// puts the stored values back in the window.
TEST_F(EmpresasPrueba, EmptyNameAndCancelSaveNothing)
{
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    escribe_en(v, 1, QString());
    v->guarda_registro();
    EXPECT_EQ(g().textos(), QStringList{"Nombre. Campo a rellenar obligatorio."});
    EXPECT_EQ(fila(TablaDatosEmpresa, 1).value("Nombre").toString(), "Tienda Uno");
    EXPECT_TRUE(v->Modificado());

    // Field 1 is still empty and pending from the refused save, so the cancel that follows has two
    // fields to restore, not just this one.
    escribe_en(v, 2, QStringLiteral("Otra"));
    pulsa(Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(v->texto(1), "Tienda Uno");
    EXPECT_EQ(v->texto(2), "Tienda Uno S.L.");
    EXPECT_EQ(fila(TablaDatosEmpresa, 1).value("Razon Social").toString(), "Tienda Uno S.L.");
}

// Creates company 3 from company 1. The new file must hold the typed name, the copied record and
// the copied masters, while company 1 stays open with its row and caption unchanged.
TEST_F(EmpresasPrueba, CreatesACompanyFromTheOpenOneWithItsMasters)
{
    inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Cliente Siete"));
    // An empty file is enough to take a number. With 01.MDB open and 02.MDB present, the window
    // proposes 3.
    QFile(carpeta.fichero(QStringLiteral("02.MDB"))).open(QIODevice::WriteOnly);  // taken number
    const QString titulo = principal->windowTitle();

    frmEmpresas* v = abre_nueva();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "3");
    EXPECT_TRUE(v->bdCampo(0)->isEnabled());
    EXPECT_EQ(v->texto(1), "");
    // The later teclea() call types into whatever has the focus, so this check also guarantees
    // that the name lands in field 1.
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    EXPECT_EQ(v->texto(28), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(v->texto(2), "Tienda Uno S.L.");  // starts from the open company's record
    // but shows its amounts in one currency, though the open company shows two.
    EXPECT_TRUE(fila(TablaDatosEmpresa, 1).value("Dual").toBool());
    EXPECT_FALSE(v->chkDual()->isChecked());
    // While creating, these two pages are hidden altogether; when editing the open company they
    // are only checked as disabled.
    EXPECT_FALSE(v->tabFichero()->isTabVisible(2));
    EXPECT_FALSE(v->tabFichero()->isTabVisible(3));
    EXPECT_TRUE(v->boton("guardar")->isEnabled());

    teclea(QStringLiteral("Tienda Tres"));
    pulsa(Qt::Key_G, Qt::ControlModifier);

    EXPECT_EQ(g().textos(), QStringList{mensaje_empresa_creada("3", "Tienda Tres")});
    ASSERT_TRUE(QFile::exists(carpeta.fichero(QStringLiteral("03.MDB"))));
    // The new company is not the open one, so its record is read from its file. The result has no
    // value when there is nothing to read, hence the assertion before it is used.
    const auto nueva = lee_datos_empresa(carpeta.fichero(QStringLiteral("03.MDB")));
    ASSERT_TRUE(nueva.has_value());
    EXPECT_EQ(nueva->campos.value("Codigo").toInt(), 3);
    EXPECT_EQ(nueva->campos.value("Nombre").toString(), "Tienda Tres");
    EXPECT_EQ(nueva->campos.value("Razon Social").toString(), "Tienda Uno S.L.");
    EXPECT_EQ(nueva->campos.value("Año").toInt(), QDate::currentDate().year());
    EXPECT_FALSE(nueva->campos.value("Dual").toBool());
    EXPECT_EQ(datos_empresa(QStringLiteral("03.MDB"), 2), "Tienda Tres");
    // The masters came along; the open company stays open and unchanged.
    {
        // A connection of its own lets the new file be inspected without touching the open
        // company, whose state is compared right after. The block ends its life, and the cursor's,
        // before those checks.
        ConexionPrivada nueva_db(carpeta.fichero(QStringLiteral("03.MDB")));
        Cursor clientes(nueva_db, QStringLiteral("Clientes"), 0);
        ASSERT_TRUE(clientes.busca(7));
        EXPECT_EQ(clientes.registro().value("Razon Social").toString(), "Cliente Siete");
    }
    EXPECT_EQ(vp().FicheroEmpresa, "01.MDB");
    EXPECT_EQ(principal->windowTitle(), titulo);
    EXPECT_EQ(fila(TablaDatosEmpresa, 1).value("Nombre").toString(), "Tienda Uno");
    // After a creation the window goes away, but only once its events have been handled.
    procesa();
    EXPECT_FALSE(ventana_abierta());
}

// Covers two refused numbers in one window. After each the creation must still be under way with
// its window open, so that the operator can correct the number.
TEST_F(EmpresasPrueba, AnExistingNumberIsRefusedAndAddingGoesOn)
{
    frmEmpresas* v = abre_nueva();
    ASSERT_NE(v, nullptr);
    // "01" and 1 name the same file, 01.MDB, which is the open company's.
    escribe_en(v, 0, QStringLiteral("01"));
    escribe_en(v, 1, QStringLiteral("Repetida"));
    v->guarda_registro();
    EXPECT_EQ(g().textos(), QStringList{MensajeCodigoExiste});
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(1), "Repetida");
    EXPECT_EQ(fila(TablaDatosEmpresa, 1).value("Nombre").toString(), "Tienda Uno");
    procesa();
    EXPECT_TRUE(ventana_abierta());

    // A number that can make no company file: reported, nothing created, still adding.
    g().mostrados.clear();
    escribe_en(v, 0, QStringLiteral("00"));
    v->guarda_registro();
    ASSERT_EQ(g().mostrados.size(), 1);
    // Only the title is compared: it must not be TituloCrearEmpresa. The exact wording of the
    // report is left open.
    EXPECT_NE(g().mostrados.first().titulo, TituloCrearEmpresa);
    EXPECT_FALSE(QFile::exists(carpeta.fichero(QStringLiteral("00.MDB"))));
    EXPECT_TRUE(v->Anadiendo());
    procesa();
    EXPECT_TRUE(ventana_abierta());

    // Cancel: the open company's record again.
    pulsa(Qt::Key_C, Qt::ControlModifier);
    // With the creation cancelled the window does not close; it goes back to showing company 1.
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(v->texto(1), "Tienda Uno");
}

TEST_F(EmpresasPrueba, FirstCompanyWithNoneOpen)
{
    sin_empresa();
    frmEmpresas* v = abre_nueva();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->Cargado());
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(v->texto(2), "");
    EXPECT_TRUE(v->bdCampo(2)->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    EXPECT_FALSE(v->tabFichero()->isTabVisible(2));
    EXPECT_TRUE(g().textos().isEmpty()) << g().textos().join('|').toStdString();

    teclea(QStringLiteral("Primera"));
    escribe_en(v, 2, QStringLiteral("Primera S.A."));
    pulsa(Qt::Key_G, Qt::ControlModifier);

    EXPECT_EQ(g().textos(), QStringList{mensaje_empresa_creada("1", "Primera")});
    const auto nueva = lee_datos_empresa(carpeta.fichero(QStringLiteral("01.MDB")));
    ASSERT_TRUE(nueva.has_value());
    EXPECT_EQ(nueva->campos.value("Codigo").toInt(), 1);
    EXPECT_EQ(nueva->campos.value("Razon Social").toString(), "Primera S.A.");
    EXPECT_FALSE(nueva->campos.value("Dual").toBool());  // one currency shown
    EXPECT_TRUE(vp().FicheroEmpresa.isEmpty());  // never opened
    // Creating a company does not open it: after the save there is still no database, and no file
    // name in the shared variables.
    EXPECT_FALSE(hay_base_datos());
    procesa();
    EXPECT_FALSE(ventana_abierta());
}

// Editing needs an open company. Exactly one message is expected, and the window then closes by
// itself; the second procesa() gives that closing time to finish.
TEST_F(EmpresasPrueba, CompanyDataWithoutAnOpenCompanyTellsAndCloses)
{
    sin_empresa();
    principal->abre_ventana(QStringLiteral("frmEmpresas"));
    procesa();
    EXPECT_EQ(g().mostrados.size(), 1);
    procesa();
    EXPECT_FALSE(ventana_abierta());
}

// Covers the four look-up fields: 21 and 25 hold customers, 22 and 23 tills. The first part checks
// codes as a field is left, including creating a missing customer; the second runs the search
// dialog from the keyboard and from the buttons. The parts are linked: customer 8, created in the
// first, is an expected result in the second.
TEST_F(EmpresasPrueba, CustomerAndTillFieldsSearchAndCheckTheirCode)
{
    inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Cliente Siete"));
    inserta_parte(QStringLiteral("Cajas"), 3, QStringLiteral("Caja Tres"));
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    // Emptied first, so that the only codes looked up while the focus moves around are the ones
    // typed below.
    for (int i : {21, 25, 22, 23})
        campo(v, i)->clear();

    // Leaving with a code that exists shows its name; an unknown one asks, No marks it missing.
    escribe_en(v, 21, QStringLiteral("7"));
    pulsa(Qt::Key_Tab);
    EXPECT_EQ(v->etiNombre(21)->text(), QStringLiteral("Cliente Siete"));
    escribe_en(v, 22, QStringLiteral("9"));
    // Queued before the Tab, since the question comes up while the focus is leaving the field.
    g().responde(Respuesta::No);
    pulsa(Qt::Key_Tab);
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("El código 9 no existe.\n¿Desea darlo de alta?")});
    EXPECT_EQ(g().ultimo()->titulo, QStringLiteral("Cajas"));
    EXPECT_EQ(v->etiNombre(22)->text(), TextoNoExiste);
    // Answering No does not erase the code; only the label tells that it is missing.
    EXPECT_EQ(v->texto(22), "9");

    // Yes: the customer window creates it, and the focus comes back to the field.
    escribe_en(v, 25, QStringLiteral("8"));
    g().responde(Respuesta::Si);
    pulsa(Qt::Key_Tab);
    // CreandoAlta() gives the number of the field that waits for its record to be created, and 0
    // when none does. It goes back to 0 once the focus has returned from the customer window.
    EXPECT_EQ(v->CreandoAlta(), 25);
    EXPECT_EQ(v->etiNombre(25)->text(), TextoNoExiste);
    QMdiSubWindow* otra = principal->area()->activeSubWindow();
    ASSERT_NE(otra, nullptr);
    auto* cliente = qobject_cast<FicheroMaestro*>(otra->widget());
    ASSERT_NE(cliente, nullptr);
    EXPECT_EQ(cliente->texto(0), "8");
    // Goes to the customer window, which is now in front with code 8 already filled in; Ctrl+G
    // saves there, not in the company window.
    teclea(QStringLiteral("Cliente Ocho"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    procesa();
    EXPECT_EQ(activa(), v);
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(25));
    EXPECT_EQ(v->CreandoAlta(), 0);
    // The label still said that the code was missing. Leaving the field a second time looks up 8
    // again, and now finds the new customer.
    pulsa(Qt::Key_Tab);
    EXPECT_EQ(v->etiNombre(25)->text(), QStringLiteral("Cliente Ocho"));
    ASSERT_EQ(QApplication::focusWidget(), v->bdCampo(22));
    campo(v, 22)->clear();  // no more questions about the missing till

    // F4 and the button beside a field search its own table; F4 elsewhere does nothing.
    struct Caso {
        int campo;
        // True starts the search with the button beside the field, false with the keyboard.
        bool boton;
        const char* tabla;
        const char* campoNombre;
        const char* codigo;
        const char* nombre;
    };
    // Each table is searched once by key and once by button. Customers show "Razon Social" as
    // their name column, tills "Nombre".
    const Caso casos[] = {
        {23, false, "Cajas", "Nombre", "3", "Caja Tres"},
        {22, true, "Cajas", "Nombre", "3", "Caja Tres"},
        {25, false, "Clientes", "Razon Social", "7", "Cliente Siete"},
        {21, true, "Clientes", "Razon Social", "8", "Cliente Ocho"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        g().mostrados.clear();
        QString tabla, campo2;
        // Stands in for the operator while the dialog is open, so it has to be registered before
        // the key or click. It notes how the window set the dialog up, for the checks afterwards,
        // and returns the dialog's result.
        g().en_modal([&](QDialog& d) {
            auto* b = qobject_cast<frmBuscar*>(&d);
            EXPECT_NE(b, nullptr);
            // Any other dialog is rejected here, so the case fails with its trace instead of using
            // a null pointer.
            if (!b)
                return int(QDialog::Rejected);
            tabla = b->tabla;
            campo2 = b->Campo2;
            EXPECT_EQ(b->Campo1, "Codigo");
            EXPECT_TRUE(b->Actualiza);
            EXPECT_FALSE(b->SeleccionMultiple);
            // Fills in what the search hands back for a chosen row: Resultado1 must end up in the
            // field and Resultado2 in the label beside it.
            b->Eleccion = true;
            b->Resultado1 = QString::fromUtf8(c.codigo);
            b->Resultado2 = QString::fromUtf8(c.nombre);
            return int(QDialog::Accepted);
        });
        // Puts the focus in the field and empties it, so the code found there afterwards can only
        // come from the search.
        escribe_en(v, c.campo, QString());
        if (c.boton) {
            v->btnBuscar(c.campo)->click();
            procesa();
        } else {
            pulsa(Qt::Key_F4, Qt::ShiftModifier);
        }
        EXPECT_EQ(tabla, QString::fromUtf8(c.tabla));
        EXPECT_EQ(campo2, QString::fromUtf8(c.campoNombre));
        EXPECT_EQ(v->texto(c.campo), QString::fromUtf8(c.codigo));
        EXPECT_EQ(v->etiNombre(c.campo)->text(), QString::fromUtf8(c.nombre));
        EXPECT_NE(QApplication::focusWidget(), v->bdCampo(c.campo));  // moved on
        // Only the search itself may have been shown. Moving on with the chosen code must raise no
        // question about a missing record.
        EXPECT_EQ(g().mostrados.size(), 1);
    }
    g().mostrados.clear();
    escribe_en(v, 28, QString());
    pulsa(Qt::Key_F4);
    EXPECT_TRUE(g().mostrados.isEmpty());
    EXPECT_FALSE(g().pendiente());
}

// Each case sets or removes a setting, types in one field, leaves it with Tab and reads a field
// that may be a different one: the postal code fills the province in 6, the NIF completes itself
// in 13.
TEST_F(EmpresasPrueba, ProvinceAndNifLetterOnlyWithTheirSettingAndOnARealFocusMove)
{
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    struct Caso {
        ClaveAjuste ajuste;
        const char* valor;  // nullptr: absent
        int campo;
        const char* tecleado;
        int destino;
        const char* despues;
    };
    // 28001 is a Madrid postal code. For the NIF, 12345678 leaves 14 when divided by 23, and
    // remainder 14 has the letter Z. The value must be exactly "Si": "si", "No" and a missing
    // setting all leave things as typed.
    const Caso casos[] = {
        {ajuste::ComprobarProvincia, "Si", 4, "28001", 6, "Madrid"},
        {ajuste::ComprobarProvincia, "No", 4, "28001", 6, ""},
        {ajuste::ComprobarProvincia, nullptr, 4, "28001", 6, ""},
        {ajuste::ComprobarNIF, "Si", 13, "12345678", 13, "12345678Z"},
        {ajuste::ComprobarNIF, "si", 13, "12345678", 13, "12345678"},
        {ajuste::ComprobarNIF, nullptr, 13, "12345678", 13, "12345678"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ajuste.clave) + " " + (c.valor ? c.valor : "-"));
        if (c.valor)
            escribe_ajuste(c.ajuste, QString::fromUtf8(c.valor));
        else
            borra_ajuste(c.ajuste);
        // Emptied so that a province filled in by an earlier case cannot pass for the result of
        // this one.
        campo(v, 6)->clear();
        escribe_en(v, c.campo, QString::fromUtf8(c.tecleado));
        pulsa(Qt::Key_Tab);
        EXPECT_EQ(v->texto(c.destino), QString::fromUtf8(c.despues));
        // Drops the pending edit, so the next case starts from the stored record.
        v->cancela_registro();
    }
    // A window change is no leaving of the field: nothing is completed.
    escribe_ajuste(ajuste::ComprobarNIF, QStringLiteral("Si"));
    escribe_en(v, 13, QStringLiteral("12345678"));
    // Qt gives this reason when the focus changes because a window was activated. The window tells
    // it apart from a Tab, so the NIF stays without its letter although the setting is "Si".
    v->bdCampo(2)->setFocus(Qt::ActiveWindowFocusReason);
    procesa();
    EXPECT_EQ(v->texto(13), "12345678");
}

TEST_F(EmpresasPrueba, DoubleClickOnMailAndWebOpensThem)
{
    // Records the addresses the window opens. It has to exist before the first double click, and
    // abiertas is a reference into it.
    AbridorGrabado abridor;
    const QList<QUrl>& abiertas = abridor.abiertas;
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    auto doble_clic = [&](int i) {
        // The event is built by hand and sent straight to the field, so neither the mouse position
        // nor the page in front matters.
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(v->bdCampo(i), &e);
        procesa();
    };
    campo(v, 11)->setText(QStringLiteral("ventas@ejemplo.es"));
    doble_clic(11);
    campo(v, 12)->setText(QStringLiteral("www.ejemplo.es"));
    doble_clic(12);
    campo(v, 11)->clear();
    doble_clic(11);  // a new message without an address
    doble_clic(2);   // any other field opens nothing
    // Four double clicks, three addresses: the one on field 2 adds nothing.
    ASSERT_EQ(abiertas.size(), 3);
    EXPECT_EQ(abiertas.at(0), QUrl(QStringLiteral("mailto:ventas@ejemplo.es")));
    // The typed address has no scheme, so only the host is compared.
    EXPECT_EQ(abiertas.at(1).host(), QStringLiteral("www.ejemplo.es"));
    EXPECT_EQ(abiertas.at(2).scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(g().mostrados.isEmpty());
}

// Takes field 24 and its picture through choosing, opening, saving, failing and emptying. The
// picture is loaded when the field is left, not while typing, so each change below is followed by
// a Tab or a move made by the window.
TEST_F(EmpresasPrueba, PictureIsChosenLoadedOnLeavingAndOpened)
{
    AbridorGrabado abridor;
    const QList<QUrl>& abiertas = abridor.abiertas;
    // A small plain image made on the spot is enough: the checks only ask whether a picture is
    // loaded, not what it shows.
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QDir(carpeta.ruta()).mkdir(QStringLiteral("fotos"));
    const QString foto = carpeta.fichero(QStringLiteral("fotos/logo.png"));
    ASSERT_TRUE(img.save(foto));

    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->ImagenEmpresa()->pixmap().isNull());  // a company without a picture
    v->tabFichero()->setCurrentIndex(1);

    // Chosen in the file dialog: into the field, loaded as the field is left, the data folder
    // current again even though the dialog was in another folder.
    QDir::setCurrent(QDir::tempPath());
    g().elige_fichero(foto);
    v->btnAbrir()->click();
    procesa();
    EXPECT_EQ(g().ultimo()->titulo, QStringLiteral("Abrir imagen"));
    EXPECT_EQ(v->texto(24), foto);
    EXPECT_FALSE(v->ImagenEmpresa()->pixmap().isNull());
    // After the choice the window moves the focus on by itself; that is what loads the picture
    // without a key from the operator.
    EXPECT_NE(QApplication::focusWidget(), v->bdCampo(24));
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(QDir::current(), QDir(vp().CarpetaDatos));

    // Opened with the system's program, by its button and by a double click on the picture.
    v->btnEditar()->click();
    QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(v->ImagenEmpresa(), &doble);
    ASSERT_EQ(abiertas.size(), 2);
    EXPECT_EQ(abiertas.at(0), QUrl::fromLocalFile(foto));
    EXPECT_EQ(abiertas.at(1), QUrl::fromLocalFile(foto));

    // A name relative to the data folder is stored as typed and shown again.
    escribe_en(v, 24, QStringLiteral("fotos/logo.png"));
    pulsa(Qt::Key_Tab);
    EXPECT_TRUE(v->guarda_registro());
    // The name must be stored exactly as typed, not turned into the full path it stands for.
    EXPECT_EQ(lee_datos_empresa(base_datos())->campos.value("Archivo Imagen").toString(), "fotos/logo.png");
    // Reads the record again, so the picture seen next comes from the stored relative name and not
    // from the earlier typing.
    v->actualiza_fichero();
    EXPECT_FALSE(v->ImagenEmpresa()->pixmap().isNull());
    EXPECT_TRUE(g().textos().isEmpty());

    // A file that cannot be loaded: the common report, the name stays, the picture too.
    escribe_en(v, 24, QStringLiteral("fotos/no_existe.jpg"));
    pulsa(Qt::Key_Tab);
    ASSERT_EQ(g().textos().size(), 1);
    EXPECT_TRUE(g().textos().at(0).startsWith(QStringLiteral("Se ha producido el error nº 53.")));
    EXPECT_EQ(v->texto(24), "fotos/no_existe.jpg");
    // A failed load does not clear the label: the previous picture stays beside the wrong name.
    EXPECT_FALSE(v->ImagenEmpresa()->pixmap().isNull());
    // Emptied: no picture.
    escribe_en(v, 24, QString());
    pulsa(Qt::Key_Tab);
    EXPECT_TRUE(v->ImagenEmpresa()->pixmap().isNull());
    // The empty name was never saved, so cancelling brings back the stored one, and its picture
    // with it.
    v->cancela_registro();
    EXPECT_FALSE(v->ImagenEmpresa()->pixmap().isNull());

    // The picture file moved away: the record is shown whole and unchanged, then the report.
    ASSERT_TRUE(QFile::remove(foto));
    g().mostrados.clear();
    v->actualiza_fichero();
    ASSERT_EQ(g().textos().size(), 1);
    EXPECT_TRUE(g().textos().at(0).startsWith(QStringLiteral("Se ha producido el error nº 53.")));
    EXPECT_EQ(v->texto(1), "Tienda Uno");
    // The failed load must not cut the display short or leave the record marked as changed, or
    // closing the window would ask about changes nobody made.
    EXPECT_FALSE(v->Modificado());
}

TEST_F(EmpresasPrueba, ToolbarWithPicturesAndHintsInTheCompanysWords)
{
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    // For each button: its key, the hint for panel 1 and the tooltip with its shortcut. Texts are
    // compared exactly, including the blank at the end of the cancel hint.
    const struct {
        const char* clave;
        const char* pista;
        const char* tooltip;
    } botones[] = {
        {"guardar", "Guarda los datos de la empresa actual en disco.", "Guardar (Ctrl+G)"},
        {"cancelar", "Cancela el proceso de añadir o modificar una empresa ", "Cancelar (Ctrl+C)"},
        {"actualizar", "Actualizar.", "Actualizar (Ctrl+Z)"},
        {"ayuda", "Ayuda.", "Ayuda (F1)"},
        {"salir", "Cierra esta ventana y vuelve al menu principal.", "Salir (Ctrl+S)"},
    };
    const QList<QAction*> acciones = v->toolFichero()->actions();
    // Five buttons and three separators. The positions in the loop below count from 1, hence the
    // subtraction.
    ASSERT_EQ(acciones.size(), 8);
    for (int separador : {1, 4, 6})
        EXPECT_TRUE(acciones.at(separador - 1)->isSeparator()) << separador;
    for (const auto& b : botones) {
        SCOPED_TRACE(b.clave);
        QAction* a = v->boton(QString::fromUtf8(b.clave));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(b.tooltip));
        EXPECT_FALSE(a->icon().isNull());
        // The hint answers to the mouse entering the tool button, a widget, and not to the action,
        // so the widget is fetched from the toolbar.
        QWidget* w = v->toolFichero()->widgetForAction(a);
        QEnterEvent entra(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(w, &entra);
        EXPECT_EQ(texto_panel(1), QString::fromUtf8(b.pista));
    }
    // A separator, and a mouse move over a field or the window, clear the panel.
    QMouseEvent mueve(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Index 3 is the fourth entry, one of the separators checked above. The panel still holds the
    // last button's hint, so there is something to clear.
    QApplication::sendEvent(v->toolFichero()->widgetForAction(acciones.at(3)), &mueve);
    EXPECT_EQ(texto_panel(1), QString());
    // The panel is already empty, so a text is put in first; otherwise the check after the move
    // would prove nothing.
    escribe_panel(1, QStringLiteral("algo"));
    QApplication::sendEvent(v->bdCampo(2), &mueve);
    EXPECT_EQ(texto_panel(1), QString());
}

// Each look-up field has a timer that writes its hint in panel 1 while the field has the focus.
// The timer must keep ticking, since a mouse move wipes the panel and the hint has to return.
TEST_F(EmpresasPrueba, SearchHintWhileTheFieldHasTheFocus)
{
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->timerBuscar(21)->interval(), 250);
    for (auto [indice, pista] : {std::pair{21, "  F4 Buscar Cliente "}, std::pair{25, "  F4 Buscar Cliente "},
                                 std::pair{22, "  F4 Buscar Caja "}, std::pair{23, "  F4 Buscar Caja "}}) {
        SCOPED_TRACE(indice);
        escribe_en(v, indice, QString());
        // Without this, text left over from the previous field would end the wait below at once.
        limpia_mensaje();
        // The hint comes with the timer's next tick, and again after the mouse cleared it.
        for (int vez = 0; vez < 2; ++vez) {
            QElapsedTimer reloj;
            reloj.start();
            // The timer runs every 250 ms; the 5 seconds are only a ceiling for a slow machine, as
            // the loop ends with the first text that appears.
            while (texto_panel(1).isEmpty() && reloj.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            EXPECT_EQ(texto_panel(1), QString::fromUtf8(pista));
            QMouseEvent mueve(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
            // The move over the label clears the panel, and the second round of the loop then
            // shows that the timer writes the hint again.
            QApplication::sendEvent(v->etiCampo(indice), &mueve);
            EXPECT_EQ(texto_panel(1), QString());
        }
    }
    // Leaving a look-up field stops its timer and clears the panel; other fields have none.
    escribe_en(v, 24, QString());
    EXPECT_EQ(texto_panel(1), QString());
    for (int t : {21, 22, 23})
        EXPECT_FALSE(v->timerBuscar(t)->isActive()) << t;
}

TEST_F(EmpresasPrueba, DecimalArrowsGoUpAndDownBetweenZeroAndFour)
{
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    const QList<QAbstractButton*>& flechas = v->updownCampo();
    // The buttons come in pairs, up then down, so pair n is at 2n and 2n+1: sube(1) is button 2
    // and works on field 18, the second in campos.
    ASSERT_EQ(flechas.size(), 10);  // up and down for pesetas, euros, quantities, discount, totals
    const int campos[] = {17, 18, 19, 20, 29};
    auto sube = [&](int n) { return flechas.at(n * 2); };
    auto baja = [&](int n) { return flechas.at(n * 2 + 1); };

    EXPECT_EQ(v->texto(18), "2");
    sube(1)->click();
    EXPECT_EQ(v->texto(18), "3");
    EXPECT_TRUE(v->Modificado());
    // Two more clicks from 3: the first reaches 4, the second must stay there. The click down on
    // field 17 checks the lower limit in the same way, staying at 0.
    sube(1)->click();
    sube(1)->click();
    EXPECT_EQ(v->texto(18), "4");
    EXPECT_EQ(v->texto(17), "0");
    baja(0)->click();
    EXPECT_EQ(v->texto(17), "0");
    // An empty field does not count as 0: the first click up gives 0, not 1.
    campo(v, 29)->clear();
    sube(4)->click();
    EXPECT_EQ(v->texto(29), "0");
    // Ties each pair to its field by the name of the parent widget, so a changed order of the
    // arrows is noticed here.
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(sube(n)->parentWidget()->objectName(), QStringLiteral("updownCampo%1").arg(campos[n]));

    // Disabled with the rest of the editing controls.
    v->inhabilita_todo();
    for (QAbstractButton* b : flechas)
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(v->btnAbrir()->isEnabled());
    EXPECT_FALSE(v->btnEditar()->isEnabled());
    EXPECT_FALSE(v->ImagenEmpresa()->isEnabled());
    v->habilita_todo();
    for (QAbstractButton* b : flechas)
        EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(v->btnAbrir()->isEnabled());
}

// Steps through the keys with special meaning: Enter in the last field (24) and in
// "Observaciones:", and Esc in the name and the code. Each step starts from the state left by the
// one before.
TEST_F(EmpresasPrueba, EnterAndEscByField)
{
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    // Enter in the last field with nothing pending: nothing at all.
    escribe_en(v, 24, QString());
    // Emptying field 24 may have marked the record, and this step needs nothing pending.
    v->cancela_registro();
    enfoca(v->bdCampo(24));
    pulsa(Qt::Key_Return);
    EXPECT_TRUE(g().mostrados.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(24));
    // With a change: the last-field question; No leaves the focus there and saves nothing.
    escribe_en(v, 23, QStringLiteral("5"));
    // Typing and clearing leaves the record modified but the field empty, so going to field 24
    // raises no question about a missing till 5 and only the last-field question appears.
    campo(v, 23)->clear();
    enfoca(v->bdCampo(24));
    g().responde(Respuesta::No);
    pulsa(Qt::Key_Return);
    EXPECT_EQ(g().textos(), QStringList{"¿Guardar los datos de la empresa actual?"});
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(24));
    EXPECT_TRUE(v->Modificado());
    // Yes saves and brings the first page forward, the focus in "Razon Social:".
    g().responde(Respuesta::Si);
    pulsa(Qt::Key_Return);
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(v->tabFichero()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(2));

    // "Observaciones:": a line break while it holds text, the next field while empty.
    auto* memo = qobject_cast<QPlainTextEdit*>(v->bdCampo(16));
    // The cast must work for the checks that follow: this field has several lines, and its text is
    // read with toPlainText().
    ASSERT_NE(memo, nullptr);
    enfoca(memo);
    pulsa(Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), memo);
    enfoca(memo);
    teclea(QStringLiteral("uno"));
    pulsa(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), "uno\n");
    // Esc in "Nombre:" while showing cancels the pending change.
    enfoca(v->bdCampo(1));
    // The text typed in "Observaciones:" is the pending change here, so it must be gone as well.
    pulsa(Qt::Key_Escape);
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(memo->toPlainText(), "");

    // While creating, Esc in "Nombre:" goes back to "Código:", and Esc there cancels.
    v = abre_nueva();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    // Two steps back: the first Esc only moves to the code and the creation goes on; the second,
    // in the code, ends it and shows company 1 again.
    pulsa(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(0));
    EXPECT_TRUE(v->Anadiendo());
    pulsa(Qt::Key_Escape);
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(v->texto(1), "Tienda Uno");
}

// Activating the window may start a creation. That must not happen over one already in progress,
// or the typed values would be replaced by the proposed ones.
TEST_F(EmpresasPrueba, ACreationInProgressKeepsWhatWasTypedWhenTheWindowIsActivatedAgain)
{
    frmEmpresas* v = abre_nueva();
    ASSERT_NE(v, nullptr);
    QMdiSubWindow* marco = qobject_cast<QMdiSubWindow*>(v->parentWidget());
    // A bare widget in a second child window is enough; it only serves to take the activation away
    // and give it back.
    auto* otra = new QWidget;
    QMdiSubWindow* otraVentana = principal->muestra_hija(otra);
    principal->area()->setActiveSubWindow(marco);
    procesa();
    // Goes to the other window and returns. The events run after each step, so that both
    // activations really happen instead of merging into none.
    auto vuelve = [&] {
        principal->area()->setActiveSubWindow(otraVentana);
        procesa();
        principal->area()->setActiveSubWindow(marco);
        procesa();
    };
    escribe_en(v, 0, QStringLiteral("9x"));
    EXPECT_EQ(v->texto(0), "9");  // digits only
    escribe_en(v, 1, QStringLiteral("Cambiada"));
    escribe_en(v, 28, QStringLiteral("1999"));
    escribe_en(v, 2, QStringLiteral("Otra S.L."));
    vuelve();
    EXPECT_EQ(v->texto(0), "9");
    EXPECT_EQ(v->texto(1), "Cambiada");
    EXPECT_EQ(v->texto(28), "1999");
    EXPECT_EQ(v->texto(2), "Otra S.L.");
    EXPECT_TRUE(v->Anadiendo());

    // Cancelled: the open company's record; the next activation starts the creation again.
    v->cancela_registro();
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->texto(2), "Tienda Uno S.L.");
    EXPECT_FALSE(v->tabFichero()->isTabVisible(2));
    // With no creation under way, activation starts a new one with fresh proposals: 2 as the next
    // free number, an empty name and this year, not the 9, "Cambiada" and 1999 typed before.
    vuelve();
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "2");
    EXPECT_EQ(v->texto(1), "");
    EXPECT_EQ(v->texto(28), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    EXPECT_TRUE(v->bdCampo(0)->isEnabled());
    otraVentana->close();
}

TEST_F(EmpresasPrueba, PagesCurrenciesAndKeysOfEachField)
{
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    // A page brought forward takes the focus.
    v->tabFichero()->setCurrentIndex(1);
    // Field 17 is where the focus lands on the second page, and "Razon Social:" (2) on the first.
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(17));
    v->tabFichero()->setCurrentIndex(0);
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(2));

    // Currency names: the program's when the settings are empty; the dual caption follows the list.
    EXPECT_EQ(v->etiCampo(17)->text(), "Pesetas:");
    EXPECT_EQ(v->etiCampo(18)->text(), "Euros:");
    // The caption names the main currency first: index 0 gives "Pesetas y Euros", index 1 "Euros y
    // Pesetas".
    v->comMonedaPrincipal()->setCurrentIndex(0);
    EXPECT_EQ(v->chkDual()->text(), "Información Dual (Pesetas y Euros)");
    EXPECT_TRUE(v->Modificado());
    v->comMonedaPrincipal()->setCurrentIndex(1);
    EXPECT_EQ(v->chkDual()->text(), "Información Dual (Euros y Pesetas)");
    // The change of currency is dropped before closing everything; left pending, it would bring up
    // the question about unsaved changes.
    v->cancela_registro();
    principal->cierra_todas();
    escribe_ajuste(SeccionOpciones, QStringLiteral("TextoMonedaSecundaria"), QStringLiteral("Dólares"));
    escribe_ajuste(SeccionOpciones, QStringLiteral("TextoMonedaPrincipal"), QStringLiteral("Libras"));
    // The window is opened again so that it picks up the new names. "TextoMonedaSecundaria" goes
    // to the label of field 17 and "TextoMonedaPrincipal" to that of field 18.
    v = abre_datos();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->etiCampo(17)->text(), "Dólares:");
    EXPECT_EQ(v->etiCampo(18)->text(), "Libras:");
    EXPECT_EQ(v->chkDual()->text(), "Información Dual (Libras y Dólares)");

    // Digits only where the record takes numbers; Backspace works; other texts take anything.
    const struct {
        int campo;
        const char* tecleado;
        // What is left after typing. In numeric fields the other characters are dropped one by one
        // and the digits around them stay, so "28a01" becomes "2801". The year (28) and the NIF
        // (13) keep letters.
        const char* queda;
    } casos[] = {{4, "28a01", "2801"}, {17, "x3", "3"}, {21, "7-1", "71"},
                 {22, "b2", "2"}, {28, "20a6", "20a6"}, {13, "12345678z", "12345678z"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        escribe_en(v, c.campo, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(v->texto(c.campo), QString::fromUtf8(c.queda));
        pulsa(Qt::Key_Backspace);
        // Backspace must get past the digit filter: "2801" becomes "280".
        EXPECT_EQ(v->texto(c.campo), QString::fromUtf8(c.queda).chopped(1));
    }
}

// The stored password never appears in the window, so an empty field has two meanings: with the
// box ticked it keeps the stored one, with the box unticked it removes it.
TEST_F(EmpresasPrueba, PasswordAndTotalsFromTheWindow)
{
    // Written straight into the row before the window opens, so the record is loaded with a
    // password already set.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Datos Empresa\" SET \"Contraseña\" = ?"),
            {crea_verificador(QStringLiteral("vieja"))});
    const QString guardada = fila(TablaDatosEmpresa, 1).value("Contraseña").toString();
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->chkContrasena()->isChecked());
    EXPECT_TRUE(v->bdCampo(26)->isEnabled());
    EXPECT_EQ(v->texto(26), "");
    EXPECT_EQ(v->texto(29), "2");  // no setting: 2

    // Ticked with nothing typed keeps the stored password; "Totales:" goes to the setting.
    escribe_en(v, 29, QStringLiteral("3"));
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(fila(TablaDatosEmpresa, 1).value("Contraseña").toString(), guardada);
    // The decimals for totals are kept in the settings, not in the company's row, although the
    // same save stores both.
    EXPECT_EQ(lee_ajuste(SeccionOpciones, QStringLiteral("DecimalesTotalDocumento")), "3");
    EXPECT_EQ(v->texto(29), "3");

    // Unticking empties and disables the field and marks the record; saved, no password.
    escribe_en(v, 26, QStringLiteral("nueva"));
    // The typed password is discarded, so the clicks that follow start from the stored record with
    // the box ticked.
    v->cancela_registro();
    v->chkContrasena()->click();
    EXPECT_TRUE(v->Modificado());
    EXPECT_FALSE(v->bdCampo(26)->isEnabled());
    EXPECT_EQ(v->texto(26), "");
    // Ticking again gives an empty field to type in.
    v->chkContrasena()->click();
    EXPECT_TRUE(v->bdCampo(26)->isEnabled());
    EXPECT_EQ(v->texto(26), "");
    // Third click: unticked again, which is the state the save needs in order to empty the column.
    v->chkContrasena()->click();
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(fila(TablaDatosEmpresa, 1).value("Contraseña").toString(), "");
}

// "Anulado" and currency 0 have no entry in their lists. The lists then show nothing selected, and
// a save made for another field must write the old values back rather than a blank or the first
// entry.
TEST_F(EmpresasPrueba, StateAndCurrencyOutsideTheListAreStoredAsTheyWere)
{
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Datos Empresa\" SET \"Estado\" = ?, \"Moneda Principal\" = 0"),
            {QStringLiteral("Anulado")});
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->comEstado()->currentIndex(), -1);
    EXPECT_EQ(v->comMonedaPrincipal()->currentIndex(), -1);
    // Showing a value the list does not have is not a change by the operator.
    EXPECT_FALSE(v->Modificado());
    escribe_en(v, 2, QStringLiteral("Otra"));
    ASSERT_TRUE(v->guarda_registro());
    const QVariantMap f = fila(TablaDatosEmpresa, 1);
    EXPECT_EQ(f.value("Estado").toString(), "Anulado");
    EXPECT_EQ(f.value("Moneda Principal").toInt(), 0);
    // A choice made by the operator is stored.
    v->comEstado()->setCurrentIndex(1);
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(fila(TablaDatosEmpresa, 1).value("Estado").toString(), "Pendiente");
}

// Without a database there are no customers or tills to look in. Leaving the field, F4 and the
// search button must all stay silent, and the typed code is kept unchecked.
TEST_F(EmpresasPrueba, FirstCompanyLooksUpNoCustomersOrTills)
{
    sin_empresa();
    frmEmpresas* v = abre_nueva();
    ASSERT_NE(v, nullptr);
    escribe_en(v, 21, QStringLiteral("5"));
    pulsa(Qt::Key_Tab);
    pulsa(Qt::Key_F4);
    v->btnBuscar(22)->click();
    procesa();
    EXPECT_TRUE(g().mostrados.isEmpty()) << g().textos().join('|').toStdString();
    EXPECT_EQ(v->texto(21), "5");
}

}  // namespace
}  // namespace tpv::prueba

// The window "Importación de Datos de otras Empresas": the menu entry behind the level-2 access
// check, the window as it opens, the prices switch that only articles have, the source company
// shown from the file dialog, and a run from "&Procesar" with its messages.

#include "company/importacion_datos.h"
#include "companyfile/importacion_maestros.h"
#include "platform/panel_mensaje.h"
#include "rules/maestros/verificador.h"
#include "shell/contrasenas.h"
#include "shell/pregunta_contrasena.h"
#include "support/ficha_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Every test opens the window through this menu entry rather than building the form itself, so
// each opening passes the same access check as an operator's.
const QString Entrada = QStringLiteral("mnuUtiImportacionDatos");

// Lays out a source company, 05.MDB, beside the company the main window works on. Answers to
// dialogs are set before the click or menu call that raises them, and what was shown is read
// afterwards through g().
class VentanaImportacion : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        registra_ventana_importacion();
        principal->actualiza_disponibles();
        // Number, name, Razon Social and year all differ, so a label filled from the wrong field
        // shows up: "Tienda Sur" is the name, "Tienda Sur S.L." the Razon Social.
        EmpresaPrueba origen{5, QStringLiteral("Tienda Sur")};
        origen.anyo = 2023;
        origen.campos = {{"Razon Social", "Tienda Sur S.L."}};
        crea_empresa_prueba(QStringLiteral("05.MDB"), origen);
        // These two rows are the numbers behind the import test: the total of 2 and the name "Dos"
        // under code 2.
        inserta_filas(ruta_prueba("05.MDB"), "Clientes",
                      {{{"Codigo", 1}, {"Razon Social", "Uno"}}, {{"Codigo", 2}, {"Razon Social", "Dos"}}});
    }

    // Gives null both when the entry is refused and when the active subwindow holds another kind
    // of widget, so callers check the result before using it.
    frmImportacionDatos* abre_ventana()
    {
        if (!principal->ejecuta_entrada(Entrada))
            return nullptr;
        procesa();
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        return s ? qobject_cast<frmImportacionDatos*>(s->widget()) : nullptr;
    }

    // Chooses the source through the file dialog.
    void elige_origen(frmImportacionDatos* v, const QString& fichero = QStringLiteral("05.MDB"))
    {
        // The file is named before the click, because the dialog has to find its answer while the
        // click is still being handled.
        g().elige_fichero(ruta_prueba(fichero));
        v->btnAbrir()->click();
        procesa();
    }

    void contesta_contrasena(const QString& texto)
    {
        // The text is captured by value because the handler runs after this method has returned,
        // when a reference to the argument could dangle. The cast to a reference throws if another
        // kind of dialog turns up, so the password is never typed into the wrong one.
        g().en_modal([texto](QDialog& d) {
            dynamic_cast<frmPreguntaContrasena&>(d).texRespuesta()->setText(texto);
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(VentanaImportacion, TheMenuEntryAsksLevelTwoAndOpensTheWindowAsDescribed)
{
    // Only this test stores a level-2 password; the others open the window without answering a
    // prompt. What is stored is a verifier made from the word, while the prompt receives the word
    // itself.
    escribe_contrasena(2, crea_verificador(QStringLiteral("dos")));
    contesta_contrasena(QStringLiteral("mala"));
    EXPECT_EQ(abre_ventana(), nullptr);
    EXPECT_EQ(g().textos().last(), MensajeAccesoDenegado);
    EXPECT_TRUE(principal->area()->subWindowList().isEmpty());

    contesta_contrasena(QStringLiteral("dos"));
    frmImportacionDatos* v = abre_ventana();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->Cargado);
    EXPECT_EQ(v->windowTitle(), TituloImportacion);
    // The whole list is compared in one go, which fixes the order as well as the names. Order
    // matters: index 0 is "Articulos", so the prices switch starts enabled.
    QStringList tablas;
    for (int i = 0; i < v->comFichero()->count(); ++i)
        tablas << v->comFichero()->itemText(i);
    EXPECT_EQ(tablas, QStringList({"Articulos", "Clientes", "Proveedores", "Representantes", "Familias", "Ofertas",
                                   "Formas de Pago", "Tipos de Impuestos", "Zonas", "Tabla Descuentos", "Dependientes",
                                   "Cajas", "Formatos Impresion Documentos"}));
    EXPECT_EQ(v->comFichero()->currentIndex(), 0);
    EXPECT_EQ(v->comSobreescribir()->count(), 3);
    EXPECT_EQ(v->comSobreescribir()->currentText(), "Si");
    EXPECT_EQ(v->comSobreescribir()->itemText(2), "Preguntar");
    EXPECT_TRUE(v->chkPrecios()->isEnabled());
    EXPECT_FALSE(v->chkPrecios()->isChecked());
    EXPECT_TRUE(v->chkResumen()->isChecked());
    EXPECT_FALSE(v->pbTraspaso()->isVisible());
    EXPECT_EQ(v->btnAbrir()->toolTip(), "Busca un archivo de empresa");

    // Only articles have the prices switch; another table unticks it.
    v->chkPrecios()->setChecked(true);
    v->comFichero()->setCurrentText("Clientes");
    EXPECT_FALSE(v->chkPrecios()->isEnabled());
    EXPECT_FALSE(v->chkPrecios()->isChecked());
    // Coming back to articles enables the switch again but does not bring back the tick: it was
    // set, lost on "Clientes", and stays off here.
    v->comFichero()->setCurrentText("Articulos");
    EXPECT_TRUE(v->chkPrecios()->isEnabled());
    EXPECT_FALSE(v->chkPrecios()->isChecked());
}

TEST_F(VentanaImportacion, TheFileDialogShowsTheSourceCompany)
{
    frmImportacionDatos* v = abre_ventana();
    ASSERT_NE(v, nullptr);
    elige_origen(v);
    // The loop keeps the last open-file dialog shown. The pointer leads into g().mostrados, so it
    // is read before anything else can be shown and recorded.
    const DialogoMostrado* d = nullptr;
    for (const DialogoMostrado& m : g().mostrados)
        if (m.tipo == DialogoMostrado::Tipo::AbrirFichero)
            d = &m;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->titulo, "Abrir Empresa");
    EXPECT_TRUE(d->filtro.contains("??.mdb"));
    EXPECT_EQ(v->bdCampo()->text(), ruta_prueba("05.MDB"));
    EXPECT_EQ(v->etiNombre(0)->text(), "5");
    EXPECT_EQ(v->etiNombre(1)->text(), "Tienda Sur");
    EXPECT_EQ(v->etiNombre(2)->text(), "Tienda Sur S.L.");
    EXPECT_EQ(v->etiNombre(3)->text(), "2023");

    // A file that is no company's: the error box, and the labels empty.
    escribe_fichero(ruta_prueba("07.MDB"), bytes_al_azar(4096));
    // Counting the messages before and after proves that the bad file raises exactly one box,
    // which a look at the last text alone would not.
    const int antes = g().textos().size();
    v->bdCampo()->setText(ruta_prueba("07.MDB"));
    v->actualiza_emp_origen();
    ASSERT_EQ(g().textos().size(), antes + 1);
    EXPECT_TRUE(g().textos().last().startsWith("Se ha producido el error"));
    // The labels still held the data of 05.MDB, so empty texts here mean they were cleared, not
    // that they were never filled.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v->etiNombre(i)->text(), QString());
}

TEST_F(VentanaImportacion, ProcessingAsksFirstImportsAndSumsUp)
{
    frmImportacionDatos* v = abre_ventana();
    ASSERT_NE(v, nullptr);
    const QString titulo = TituloImportacion;

    // No source: said, and nothing else.
    v->btnProcesar()->click();
    EXPECT_EQ(g().textos().last(), MensajeSinOrigenImportacion);
    EXPECT_EQ(g().ultimo()->titulo, titulo);

    elige_origen(v);
    v->comFichero()->setCurrentText("Clientes");
    // Not confirmed: nothing is imported.
    g().responde(Respuesta::No);
    v->btnProcesar()->click();
    EXPECT_EQ(g().textos().last(), PreguntaInicioImportacion);
    // Also the starting point for the confirmed run: with no clients here before it, the rows
    // found later can only come from that run.
    EXPECT_EQ(filas("Clientes"), 0);

    g().responde(Respuesta::Si);
    v->btnProcesar()->click();
    procesa();
    EXPECT_EQ(g().textos().last(), MensajeImportacionHecha + "\nTotal de Clientes importados: 2");
    EXPECT_EQ(g().ultimo()->titulo, titulo);
    EXPECT_FALSE(g().ultimo()->reloj);
    EXPECT_EQ(fila("Clientes", 2).value("Razon Social").toString(), "Dos");
    EXPECT_FALSE(v->pbTraspaso()->isVisible());
    // The bar is hidden again but keeps its value, so 100 shows that the run took it to the end.
    EXPECT_EQ(v->pbTraspaso()->value(), 100);
    EXPECT_EQ(texto_panel(1), QString());

    // Without the summary, the message alone; the window stays as the operator left it.
    v->chkResumen()->setChecked(false);
    g().responde(Respuesta::Si);
    // Clients 1 and 2 are already here from the first run, and the overwrite choice is still the
    // "Si" it opened with, so this run meets existing codes without "Preguntar" being chosen.
    v->btnProcesar()->click();
    procesa();
    EXPECT_EQ(g().textos().last(), MensajeImportacionHecha);
    EXPECT_EQ(v->comFichero()->currentText(), "Clientes");
    EXPECT_EQ(v->bdCampo()->text(), ruta_prueba("05.MDB"));
}

TEST_F(VentanaImportacion, ASourceWithAPasswordAsksItThroughThePrompt)
{
    // Clears away a 06.MDB that may already be there; when there is none, the call merely returns
    // false.
    QFile::remove(ruta_prueba("06.MDB"));
    EmpresaPrueba origen{6, QStringLiteral("Con Clave")};
    origen.contrasena = crea_verificador(QStringLiteral("seis"));
    crea_empresa_prueba(QStringLiteral("06.MDB"), origen);
    inserta_filas(ruta_prueba("06.MDB"), "Zonas", {{{"Codigo", 3}, {"Nombre", "Norte"}}});
    frmImportacionDatos* v = abre_ventana();
    ASSERT_NE(v, nullptr);
    elige_origen(v, "06.MDB");
    v->comFichero()->setCurrentText("Zonas");

    g().responde(Respuesta::Si);
    // Set after the source has been chosen, since the prompt is expected during the run and not
    // when the file is picked. This is the source company's own password, not the level-2 one of
    // the menu.
    contesta_contrasena(QStringLiteral("seis"));
    v->btnProcesar()->click();
    procesa();

    EXPECT_EQ(g().textos().last(), MensajeImportacionHecha + "\nTotal de Zonas importados: 1");
    EXPECT_EQ(filas("Zonas"), 1);
}

// Run by hand under Xvfb with TPV_CAPTURAS set to a folder, to look at the window.
TEST_F(VentanaImportacion, DISABLED_Screenshots)
{
    // The DISABLED_ prefix keeps this out of normal runs, and without the variable it skips even
    // when disabled tests are asked for.
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    principal->resize(1024, 700);
    frmImportacionDatos* v = abre_ventana();
    ASSERT_NE(v, nullptr);
    elige_origen(v);
    // Outside a run the bar is hidden, so it is filled to 40 and shown by hand to appear in the
    // picture.
    v->pbTraspaso()->setValue(40);
    v->pbTraspaso()->show();
    procesa();
    principal->grab().save(carpeta + QStringLiteral("/importacion.png"));
}

}  // namespace

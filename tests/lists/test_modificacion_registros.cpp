// The bulk modification window: its set-up for a table and each price model, the selection
// controls, the range boxes by field kind, the access check and the confirmation before a run,
// the result list with the values before and after, the summary, and a failed load.
#include "support/ficha_prueba.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "lists/modificacion_registros.h"
#include "rules/maestros/verificador.h"
#include "shell/contrasenas.h"
#include "shell/vista_listado.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Opens the bulk modification window through the main window, works its controls and checks both
// what it shows and what the database holds afterwards. The fixture seeds two articles, and
// abre_modificar hands each test a window whose pending events have run. Dialogs are answered from
// a queue in g(), so a test queues its answers before the click that raises them and reads
// g().mostrados afterwards. Prices are read back with pvp, straight from the table, so a
// right-looking list cannot hide a wrong write. Settings in vp() are set before the window opens.
class ModificarVentana : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        euros_y_pesetas();
        registra_ventana_modificar();
        principal->actualiza_disponibles();
        // A1 carries a purchase price and a benefit while B2 has neither. The prices 10 and 20 are
        // the base of the sums below: 15 % more gives 11.5 and 23.
        inserta(QStringLiteral("Articulos"), {{"Referencia", "A1"}, {"Descripcion", "Tornillo"}, {"PVP 1", 10},
                                               {"Ultimo Precio Compra", 10}, {"Beneficio PVP 1", 25}});
        inserta(QStringLiteral("Articulos"), {{"Referencia", "B2"}, {"Descripcion", "Tuerca"}, {"PVP 1", 20}});
    }
    void TearDown() override
    {
        // A password once accepted is remembered beyond the click that asked for it, so it is
        // forgotten here, or a later test in the same process could run without being asked.
        olvida_accesos();
        FichaPrueba::TearDown();
    }

    // Opens the window for a table and, when given, a price model. It processes events before
    // returning, so it does not suit a load that fails: that window closes itself meanwhile, and
    // the test for it opens its own.
    frmModificar* abre_modificar(const QString& tabla, int modelo = 0)
    {
        Miembros m{{QStringLiteral("tabla"), tabla}};
        // Model 0 stands for the plain window: the member is left out altogether, not passed as
        // zero.
        if (modelo)
            m.push_back({QStringLiteral("modelo"), modelo});
        // The cast gives null when no window opens or it is of another class. EXPECT is used
        // because ASSERT cannot return from a function that has a result.
        auto* v = qobject_cast<frmModificar*>(principal->abre_ventana(QStringLiteral("frmModificar"), m));
        EXPECT_NE(v, nullptr);
        procesa();
        return v;
    }
    static QStringList textos(const QComboBox* c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
    static QStringList fila(const frmModificar* v, int f) { return v->lvModificar()->celdas(f); }
    static double pvp(const char* referencia)
    {
        // The column gets the alias v, under which the value is then fetched from the row.
        return primera_fila(QStringLiteral("SELECT \"PVP 1\" AS v FROM \"Articulos\" WHERE \"Referencia\" = ?"),
                            {QString::fromUtf8(referencia)})
            .value(QStringLiteral("v"))
            .toDouble();
    }
    void contesta_contrasena(const QString& texto)
    {
        // The handler runs later, when the dialog comes up, so it holds its own copy of the text;
        // a reference to the parameter would dangle by then.
        g().en_modal([texto](QDialog& d) {
            if (auto* t = d.findChild<QLineEdit*>())
                t->setText(texto);
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(ModificarVentana, TheSetUpFollowsTheTableAndThePriceModel)
{
    // Models 9003 and 9004 show this rate as their fixed operand, hence the "200" expected below.
    // It has to be set before they open.
    vp().RelacionMonedas = 200.0f;
    // The cases fall into three groups: free choice of operation (0 and 9001), a forced adjustment
    // (9002 and 9005), and a forced division by the currency rate (9003 and 9004).
    struct Caso {
        const char* tabla;
        int modelo;
        const char* titulo;
        bool ajustar_visible;
        bool operaciones;  // the plain operations can be chosen
        bool redondear_activo;
    } casos[] = {
        {"Clientes", 0, "Modificación de Clientes", false, true, true},
        {"Articulos", 9001, "Modificar Tarifas de Precios de Artículos", false, true, true},
        {"Articulos", 9002, "Ajustar Precios de Artículos Compuestos según componentes", true, false, false},
        {"Articulos", 9003, "Actualizar Precios de Artículos a Euros", false, false, false},
        {"Articulos Compuestos", 9004, "Actualizar Precios componentes de de Artículos a Euros", false, false, false},
        {"Articulos", 9005, "Ajustar Precios de Artículos según Beneficio", true, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        frmModificar* v = abre_modificar(QString::fromUtf8(c.tabla), c.modelo);
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->cargado());
        EXPECT_EQ(v->windowTitle(), QString::fromUtf8(c.titulo));
        // isVisibleTo asks whether the box would show if the window did, so the answer does not
        // depend on the main window being on screen.
        EXPECT_EQ(v->chkAjustar()->isVisibleTo(v), c.ajustar_visible);
        if (c.ajustar_visible) {
            // Ticked and disabled together: these models cannot be run without the adjustment.
            EXPECT_TRUE(v->chkAjustar()->isChecked());
            EXPECT_FALSE(v->chkAjustar()->isEnabled());
            EXPECT_EQ(v->chkAjustar()->text(), QStringLiteral("Ajustar a la suma de sus componentes"));
        }
        EXPECT_EQ(v->optOperacion(0)->isEnabled(), c.operaciones);
        EXPECT_EQ(v->bdCampo(1)->isEnabled(), c.operaciones);
        EXPECT_EQ(v->chkRedondear()->isEnabled(), c.redondear_activo);
        EXPECT_EQ(v->frameNuevoValor()->title(),
                  QStringLiteral("Nuevo valor para el campo ") + v->comCampoModificar()->currentText());
        // The price models on Articulos offer nine fields. The purchase price is a column of that
        // table, as SetUp fills it, yet it must not be offered here.
        if (c.modelo != 0 && c.modelo != 9004) {
            EXPECT_EQ(textos(v->comCampoModificar()).size(), 9);
            EXPECT_FALSE(textos(v->comCampoModificar()).contains(QStringLiteral("Ultimo Precio Compra")));
        }
        // Operation 5 applies the operator to the operand: with "/" and 200, a price of 1000
        // becomes 5. Operand and rounding are fixed, and 9003 alone leaves the field to choose.
        if (c.modelo == 9003 || c.modelo == 9004) {
            EXPECT_TRUE(v->optOperacion(5)->isChecked());
            EXPECT_EQ(v->comOperador()->currentText(), QStringLiteral("/"));
            EXPECT_EQ(v->bdCampo(5)->text(), QStringLiteral("200"));  // the configured rate
            EXPECT_FALSE(v->bdCampo(5)->isEnabled());
            EXPECT_FALSE(v->chkRedondear()->isChecked());
            EXPECT_FALSE(v->etiCampo(4)->isVisibleTo(v));
            EXPECT_EQ(v->comCampoModificar()->isEnabled(), c.modelo == 9003);
        }
        // Each case closes its window and lets the events run, so the next one starts without it.
        v->close();
        procesa();
    }
    frmModificar* v = abre_modificar(QStringLiteral("Clientes"));
    EXPECT_EQ(v->optTodos()->text(), QStringLiteral("Todos los Clientes"));
    EXPECT_EQ(v->optBusqueda()->text(), QStringLiteral("Búsqueda de Clientes"));
    EXPECT_EQ(v->etiCampo(1)->text(), QStringLiteral("Clientes donde se producirá la modificación:"));
    EXPECT_EQ(textos(v->comOperador()), (QStringList{"+", "-", "*", "/"}));
    // Codigo can pick the records but is not among the fields that can be changed.
    EXPECT_EQ(v->comSeleccion(0)->itemText(0), QStringLiteral("Codigo"));
    EXPECT_FALSE(textos(v->comCampoModificar()).contains(QStringLiteral("Codigo")));
}

TEST_F(ModificarVentana, AModelWhoseFieldTheTableLacksFailsTheLoadAndCloses)
{
    // Queued before the window opens, because the error message may come up while it is still
    // loading.
    g().responde(Respuesta::Aceptar);
    // The window closes itself once events run: hold it by a guarded pointer before they do.
    QPointer<frmModificar> v = qobject_cast<frmModificar*>(principal->abre_ventana(
        QStringLiteral("frmModificar"), {{QStringLiteral("tabla"), QStringLiteral("Articulos")}, {QStringLiteral("modelo"), 9004}}));
    procesa();
    // Guards the calls to last() below, which need a list that is not empty.
    ASSERT_FALSE(g().mostrados.isEmpty());
    EXPECT_TRUE(g().mostrados.last().texto.contains(QStringLiteral("Precio"))) << g().mostrados.last().texto.toStdString();
    // Both outcomes count as a failed load: the window already deleted, or still there but not
    // loaded.
    EXPECT_TRUE(v.isNull() || !v->cargado());
}

TEST_F(ModificarVentana, TheSelectionModesEnableTheirControls)
{
    frmModificar* v = abre_modificar(QStringLiteral("Articulos"));
    EXPECT_FALSE(v->frameSeleccion()->isEnabled());
    EXPECT_TRUE(v->frameBusqueda()->isEnabled());
    // click() goes the way of a user's click, so the handlers that enable the controls run as
    // well.
    v->optSeleccion()->click();
    EXPECT_TRUE(v->frameSeleccion()->isEnabled());
    EXPECT_FALSE(v->texBusqueda()->isEnabled());
    EXPECT_FALSE(v->txtDesde(0)->isVisibleTo(v));
    v->chkSeleccion(0)->click();
    EXPECT_TRUE(v->txtDesde(0)->isVisibleTo(v));
    EXPECT_TRUE(v->comSeleccion(0)->isVisibleTo(v));
    // A click on a disabled button does nothing, so this is checked first to give a clear failure.
    ASSERT_TRUE(v->optBusqueda()->isEnabled());
    v->optBusqueda()->click();
    EXPECT_TRUE(v->optBusqueda()->isChecked());
    EXPECT_FALSE(v->optSeleccion()->isChecked());
    // Leaving the selection mode unticks its rows, which in turn hides their range boxes.
    EXPECT_FALSE(v->chkSeleccion(0)->isChecked());
    EXPECT_FALSE(v->txtDesde(0)->isVisibleTo(v));
    EXPECT_TRUE(v->texBusqueda()->isEnabled());
    // Back to every record: the search controls keep their state.
    v->optTodos()->click();
    EXPECT_TRUE(v->texBusqueda()->isEnabled());
    EXPECT_FALSE(v->frameSeleccion()->isEnabled());
}

TEST_F(ModificarVentana, RangeBoxesTakeTheKeysAndTheFormOfTheirField)
{
    frmModificar* v = abre_modificar(QStringLiteral("Articulos"));
    v->optSeleccion()->click();
    v->chkSeleccion(0)->click();
    // The field is chosen before typing, since the keys a box takes and its form on leaving follow
    // the kind of that field.
    v->comSeleccion(0)->setCurrentIndex(v->comSeleccion(0)->findText(QStringLiteral("PVP 1")));
    enfoca(v->txtDesde(0));
    teclea(QStringLiteral("1a000"));
    // The letter is dropped while typing; the thousands point comes only on leaving the box. A
    // decimal comma is kept, as "2,5" shows.
    EXPECT_EQ(v->txtDesde(0)->text(), QStringLiteral("1000"));
    tab();
    EXPECT_EQ(v->txtDesde(0)->text(), QStringLiteral("1.000"));
    enfoca(v->txtHasta(0));
    teclea(QStringLiteral("2,5"));
    tab();
    EXPECT_EQ(v->txtHasta(0)->text(), QStringLiteral("2,5"));
    // The percentage boxes take digits only.
    v->bdCampo(0)->clear();
    enfoca(v->bdCampo(0));
    teclea(QStringLiteral("1,5"));
    // The comma is dropped here, so typing 1,5 leaves 15.
    EXPECT_EQ(v->bdCampo(0)->text(), QStringLiteral("15"));
}

TEST_F(ModificarVentana, ARunAsksAccessAndConfirmationThenListsBeforeAndAfter)
{
    // What is stored is a verifier made from the password, not its text.
    escribe_contrasena(2, crea_verificador(QStringLiteral("clave")));
    frmModificar* v = abre_modificar(QStringLiteral("Articulos"), 9001);
    v->optOperacion(0)->click();
    v->bdCampo(0)->setText(QStringLiteral("15"));

    // A wrong password: refused, nothing asked further, nothing written.
    contesta_contrasena(QStringLiteral("mala"));
    // Answers the refusal message that follows the wrong password.
    g().responde(Respuesta::Aceptar);
    v->btnComando(0)->click();
    procesa();
    EXPECT_EQ(g().mostrados.last().texto, QStringLiteral("Contraseña incorrecta. Acceso denegado."));
    EXPECT_EQ(g().mostrados.last().titulo, v->windowTitle());
    EXPECT_DOUBLE_EQ(pvp("A1"), 10);

    // The right one, then No to the confirmation: nothing written.
    contesta_contrasena(QStringLiteral("clave"));
    g().responde(Respuesta::No);
    v->btnComando(0)->click();
    procesa();
    EXPECT_EQ(g().mostrados.last().texto, QStringLiteral("¿Confirma el inicio del proceso?"));
    EXPECT_EQ(g().mostrados.last().icono, Icono::Pregunta);
    EXPECT_DOUBLE_EQ(pvp("A1"), 10);

    // Yes: the password is remembered, the prices change and the list shows them.
    g().mostrados.clear();
    // No password answer is queued this time. The list of dialogs was emptied just before, so the
    // single entry expected is the confirmation.
    g().responde(Respuesta::Si);
    v->btnComando(0)->click();
    procesa();
    ASSERT_EQ(g().mostrados.size(), 1);
    EXPECT_DOUBLE_EQ(pvp("A1"), 11.5);
    EXPECT_DOUBLE_EQ(pvp("B2"), 23);
    ASSERT_EQ(v->lvModificar()->filas(), 2);
    // The old value appears as stored, "10", and the new one with two decimals, "11,50".
    EXPECT_EQ(fila(v, 0), (QStringList{"A1", "Tornillo", "10", "11,50"}));
    EXPECT_EQ(fila(v, 1), (QStringList{"B2", "Tuerca", "20", "23,00"}));
    EXPECT_EQ(v->lvModificar()->columnas()[2].titulo, QStringLiteral("PVP 1 (Antes)"));
    EXPECT_TRUE(v->etiCampo(5)->isVisibleTo(v));
    EXPECT_EQ(v->etiCampo(5)->text(), QStringLiteral("Articulos modificados: 2"));
    EXPECT_FALSE(v->pbModificar()->isVisibleTo(v));
}

TEST_F(ModificarVentana, AFailedRunIsReportedAndChangesNothing)
{
    frmModificar* v = abre_modificar(QStringLiteral("Articulos"));
    v->comCampoModificar()->setCurrentIndex(v->comCampoModificar()->findText(QStringLiteral("PVP 1")));
    v->optOperacion(5)->click();
    // Index 3 is "/" in the operator list, which with the operand 0 makes the division fail.
    v->comOperador()->setCurrentIndex(3);
    v->bdCampo(5)->setText(QStringLiteral("0"));
    // The answers are used in order: Yes to the confirmation, then Accept for the error message.
    g().responde(Respuesta::Si);
    g().responde(Respuesta::Aceptar);
    v->btnComando(0)->click();
    procesa();
    EXPECT_TRUE(g().mostrados.last().texto.contains(QStringLiteral("División por cero")));
    EXPECT_DOUBLE_EQ(pvp("A1"), 10);
    EXPECT_EQ(v->lvModificar()->filas(), 0);
    EXPECT_FALSE(v->pbModificar()->isVisibleTo(v));
}

TEST_F(ModificarVentana, TheMenuEntriesOpenTheWindowForTheirModel)
{
    ASSERT_TRUE(principal->ejecuta_entrada(QStringLiteral("mnuUtiModBeneficios")));
    procesa();
    // The menu entry returns no window, so it is looked up among the children of the main window.
    const QList<frmModificar*> abiertas = principal->findChildren<frmModificar*>();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0]->tabla, QStringLiteral("Articulos"));
    EXPECT_EQ(abiertas[0]->modelo, 9005);
    EXPECT_EQ(abiertas[0]->windowTitle(), QStringLiteral("Ajustar Precios de Artículos según Beneficio"));
}

TEST_F(ModificarVentana, DISABLED_Screenshots)
{
    // The DISABLED_ prefix keeps this out of normal runs. Even when asked for, it needs a folder
    // in TPV_CAPTURAS.
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    principal->resize(1280, 800);
    principal->show();
    frmModificar* v = abre_modificar(QStringLiteral("Articulos"), 9001);
    v->optOperacion(0)->click();
    v->bdCampo(0)->setText(QStringLiteral("15"));
    g().responde(Respuesta::Si);
    v->btnComando(0)->click();
    procesa();
    // window() is the top-level window, so the picture takes in the main window around this one.
    v->window()->grab().save(carpeta + QStringLiteral("/modificar.png"));
    frmModificar* b = abre_modificar(QStringLiteral("Articulos"), 9005);
    procesa();
    b->window()->grab().save(carpeta + QStringLiteral("/modificar_beneficios.png"));
}

}  // namespace

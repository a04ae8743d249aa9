// The wait window, the about window, the serie B switch and the screen printout.
#include "base/ajustes.h"
#include "platform/ventana_raiz.h"
#include "platform/ancho_titulo.h"
#include "platform/dialogos.h"
#include "platform/host_dispositivos.h"
#include "platform/impresoras.h"
#include "base/variables.h"
#include "shell/auxiliares.h"
#include "shell/registro_ventanas.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"
#include "support/globales.h"
#include "support/textos_cortados.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QWindow>
#include <gtest/gtest.h>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Follows one wait window through its whole life: shown, given a second message, with a box asked
// over it, hidden, and hidden once more. `guion` stands in for the user and notes down the boxes
// and the wait windows, so nothing blocks the test.
TEST(Espere, WaitWindowShowsTheMessageWithTheHourglassUntilHidden)
{
    GuionInstalado guion;
    // Qt keeps override cursors in a stack. Starting from an empty one is what lets the check
    // after hiding prove that every hourglass put there was taken away.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    muestra_mensaje(QStringLiteral("Reparando Base de Datos."));
    frmMensaje* v = ventana_mensaje();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->isWindow());
    EXPECT_EQ(v->parentWidget(), nullptr);
    EXPECT_EQ(v->Label1->text(), QStringLiteral("Reparando Base de Datos."));
    EXPECT_EQ(v->Label2->text(), QStringLiteral("Espere un momento por favor ..."));
    // Without a close button the operator cannot dismiss the window while the work goes on.
    EXPECT_FALSE(v->windowFlags() & Qt::WindowCloseButtonHint);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // A second message replaces the first, in the same window, without a second hourglass.
    muestra_mensaje(QStringLiteral("Compactando."));
    // The same pointer as before: the window is reused, not created again.
    EXPECT_EQ(ventana_mensaje(), v);
    EXPECT_EQ(v->Label1->text(), QStringLiteral("Compactando."));

    // A message box asked meanwhile is seen over the wait window, under the hourglass.
    informa(QStringLiteral("Aviso"));
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].espera, QStringLiteral("Compactando."));
    EXPECT_TRUE(guion->mostrados[0].reloj);

    oculta_mensaje();
    EXPECT_EQ(ventana_mensaje(), nullptr);
    // Had the second message pushed another hourglass, hiding once would leave one on the stack
    // and this would not be null.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The log in order: "+" with the text for each message shown, "-" for hiding. The number is
    // still 0 for both messages and 1 at the end, after the one box that was asked in between.
    EXPECT_EQ(guion->esperas, (QStringList{QStringLiteral("+Reparando Base de Datos. 0"), QStringLiteral("+Compactando. 0"),
                                           QStringLiteral("- 1")}));
    oculta_mensaje();  // nothing shown: nothing happens
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Over the main window the wait window stays above it, for the window manager, without being its
// child: a click on the main window during the work does not hide it.
TEST(Espere, WaitWindowStaysAboveTheMainWindow)
{
    GuionInstalado guion;
    QMainWindow principal;
    // Shown first so that it has a native window. Before that its windowHandle() could be null,
    // and the comparison below would hold even with no transient parent set.
    principal.show();
    pon_ventana_raiz(&principal);
    muestra_mensaje(QStringLiteral("Reparando Base de Datos."));
    frmMensaje* v = ventana_mensaje();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->parentWidget(), nullptr);
    ASSERT_NE(v->windowHandle(), nullptr);
    EXPECT_EQ(v->windowHandle()->transientParent(), principal.windowHandle());
    oculta_mensaje();
    // `principal` is local to this test, so it is withdrawn as root window before it is destroyed.
    pon_ventana_raiz(nullptr);
}

TEST(Acerca, ShowsTheProgramsIdentity)
{
    frmAcerca a;
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Acerca de ") + TituloAplicacion);
    EXPECT_EQ(a.lblVersion->text(), QStringLiteral("Versión %1.%2.%3")
                                        .arg(TPV_VERSION_MAJOR)
                                        .arg(TPV_VERSION_MINOR)
                                        .arg(TPV_VERSION_PATCH));
    // The comparison above follows the macros whatever they hold; this one also requires them to
    // be three plain numbers.
    EXPECT_TRUE(a.lblVersion->text().contains(QRegularExpression(QStringLiteral("^Versión \\d+\\.\\d+\\.\\d+$"))));
    // The title is the name of the running executable, so here it is that of the test program.
    EXPECT_EQ(a.lblTitle->text(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(a.lblDescription->text(),
              QStringLiteral("Sistema Profesional para gestión de un terminal punto de venta."));
    // Six lines mean five line breaks inside the text of the label.
    EXPECT_EQ(a.lblDisclaimer->text().split(QLatin1Char('\n')).size(), 6);
    EXPECT_EQ(a.cmdOK->text(), QStringLiteral("Aceptar"));
    EXPECT_TRUE(a.cmdOK->isDefault());
    a.show();
    a.cmdOK->click();
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(a.result(), QDialog::Accepted);
}

// Registers a callback in place of the real menus and records how often it runs and what it finds.
// The tests use it to see that the switch reaches the menus.
class ModoB : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callback reads vp().ModoBActivo when it is called, so the switch must have updated
        // that variable before calling it; otherwise menus_visibles would show the previous state.
        registra_menus_serie_b([this] {
            ++aplicados;
            menus_visibles = vp().ModoBActivo;
        });
    }
    // The callback holds a pointer to this fixture, so it is replaced by an empty one before the
    // object goes away.
    void TearDown() override { registra_menus_serie_b({}); }
    CarpetaTemporal carpeta;
    GuionInstalado guion;
    int aplicados = 0;
    bool menus_visibles = true;
};

TEST_F(ModoB, TextsOfTheSwitch)
{
    frmModoB d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Documentos serie B"));
    EXPECT_EQ(d.chkModoB->text(), QStringLiteral("Activar Documentos serie &B"));
    EXPECT_EQ(d.btnAceptar->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(d.btnAceptar->toolTip(), QStringLiteral("Aceptar los valores marcados y abandona esta ventana"));
}

TEST_F(ModoB, AFixedDialogAsWideAsItsTitleWithNoMinimiseOrMaximiseButton)
{
    // Sized by its box and its button alone, the switch showed "Docum… serie B" in its title bar:
    // it is a dialog of a fixed size with a title and a close button only, as wide as its whole
    // title needs in the window manager's bar as in Qt's.
    frmModoB d;
    d.show();
    // Lets the pending show and layout events run, so the sizes read below are the final ones.
    QCoreApplication::processEvents();
    const Qt::WindowFlags f = d.windowFlags();
    // The window type shares its bits with the other flags; the mask isolates it, so that Dialog
    // is compared with the whole type and not with a part of it.
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(f.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
    EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what keeps the dialog from being resized.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_EQ(d.size(), d.minimumSize());
    EXPECT_GE(d.width(), ancho_para_titulo(&d, d.windowTitle()));
    EXPECT_EQ(titulo_cortado(&d), QString());
    d.hide();
}

// Opens the dialog through muestra_modo_b once per case, closes it in one of three ways and checks
// that the state of the box was stored, copied to vp() and passed on to the menus. Escape counts
// as much as the button: here it does not discard the change.
TEST_F(ModoB, StoresTheBoxHoweverItCloses)
{
    enum class Cierre { Aceptar, Escape, SinCerrar };
    const struct {
        const char* inicial;  // nullptr: the setting is missing
        bool marca;           // tick or untick the box
        bool cambia;          // whether the box is touched
        Cierre cierre;
        const char* guardado;
    } casos[] = {
        {nullptr, false, false, Cierre::Aceptar, "No"},   // missing: unticked, closing stores "No"
        {nullptr, false, false, Cierre::SinCerrar, "No"},
        {"Si", false, false, Cierre::Aceptar, "Si"},
        {"Si", false, true, Cierre::Aceptar, "No"},
        {"Si", false, true, Cierre::Escape, "No"},
        {"No", true, true, Cierre::Aceptar, "Si"},
        {"No", true, true, Cierre::Escape, "Si"},
        {"No", true, true, Cierre::SinCerrar, "Si"},      // destroyed without being closed
        {"", false, false, Cierre::Escape, "No"},
    };
    for (const auto& c : casos) {
        // Clears what the previous case stored. Without this a case with a null `inicial` would
        // find a setting where it needs none.
        reinicia_estado();
        if (c.inicial)
            escribe_ajuste(ajuste::ModoB, QString::fromUtf8(c.inicial));
        aplicados = 0;
        bool marcada_al_abrir = false;
        // The function runs in place of the dialog's modal loop and plays the operator. The box is
        // read before it is touched, so marcada_al_abrir holds what the stored setting produced.
        guion->en_modal([&](QDialog& dlg) {
            auto& d = dynamic_cast<frmModoB&>(dlg);
            marcada_al_abrir = d.chkModoB->isChecked();
            if (c.cambia)
                d.chkModoB->setChecked(c.marca);
            switch (c.cierre) {
            case Cierre::Aceptar: d.btnAceptar->click(); break;
            case Cierre::Escape: d.reject(); break;
            // Does nothing: the dialog goes away without any close or reject, and the value has to
            // be stored all the same.
            case Cierre::SinCerrar: break;
            }
            // The same result for every way of closing, so the outcome of a case cannot depend on
            // it.
            return int(QDialog::Rejected);
        });
        muestra_modo_b();
        const QString guardado = QString::fromUtf8(c.guardado);
        const std::string caso = std::string(c.inicial ? c.inicial : "(falta)") + " -> " + c.guardado;
        // Only "Si" opens the box ticked. A missing setting and an empty one both open it
        // unticked, and both end up stored as "No".
        EXPECT_EQ(marcada_al_abrir, c.inicial && QString::fromUtf8(c.inicial) == QLatin1String("Si")) << caso;
        EXPECT_EQ(lee_ajuste(ajuste::ModoB), guardado) << caso;
        EXPECT_EQ(vp().ModoBActivo, guardado == QLatin1String("Si")) << caso;
        // Exactly one call per dialog, although closing it and destroying it are both moments at
        // which the value may be stored.
        EXPECT_EQ(aplicados, 1) << caso;
        EXPECT_EQ(menus_visibles, vp().ModoBActivo) << caso;
    }
}

// Puts a list of printers, a recording print surface and a main window of known size in place of
// the real ones. What is printed ends up in `registro`, where the tests read it call by call.
class Pantalla : public ::testing::Test {
protected:
    // A known size, from which the printed measures are worked out in the tests.
    void SetUp() override { principal.resize(400, 300); }
    CarpetaTemporal carpeta;
    GuionInstalado guion;
    QMainWindow principal;
    // Shared with the factory below and with the surfaces it makes, so the record lasts as long as
    // any of them.
    std::shared_ptr<RegistroImpresion> registro = std::make_shared<RegistroImpresion>();

private:
    // Each Restaura puts back what was installed before when it is destroyed. They are declared
    // after `principal` and `registro`, so they go first, and the root window is withdrawn while
    // the main window still exists. The default list has no printers.
    Restaura impresoras_ = sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>());
    Restaura superficie_ =
        sustituye(instala_fabrica_superficie, [r = registro] { return std::make_unique<ImpresionGrabada>(r); });
    Restaura raiz_ = usa_ventana_raiz(&principal);
};

// With no printer installed the picture goes to the PDF file, whose name is asked.
TEST_F(Pantalla, WithoutAPrinterInstalledThePictureGoesToAPdfFile)
{
    // An empty factory takes the recorder away for this test, so the program's own surface writes
    // a real file. The recorder comes back when `propia` goes out of scope.
    Restaura propia = sustituye(instala_fabrica_superficie, FabricaSuperficie());
    const QString pdf = carpeta.fichero(QStringLiteral("pantalla.pdf"));
    // The answer is set before printing, because the file dialog is asked inside
    // imprime_pantalla().
    guion->elige_fichero(pdf);
    imprime_pantalla();
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].tipo, DialogoMostrado::Tipo::GuardarFichero);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    // Nothing recorded: the picture really went through the program's own surface.
    EXPECT_TRUE(registro->empty());
}

TEST_F(Pantalla, PrintsTheMainWindowAtItsOwnSizeAtTheCorner)
{
    // A list with one printer replaces the empty one of the fixture; impresoras_ still puts back
    // the provider from before the fixture.
    instala_proveedor_impresoras(std::make_unique<ImpresorasFijas>(QStringList{QStringLiteral("Oficina")}));
    imprime_pantalla();
    // With a printer present no file name is asked.
    EXPECT_TRUE(guion->mostrados.isEmpty());
    ASSERT_EQ(registro->size(), 2u);
    const LlamadaImpresion& img = (*registro)[0];
    EXPECT_EQ(img.tipo, LlamadaImpresion::Tipo::Imagen);
    EXPECT_EQ(img.x, 0.0);
    EXPECT_EQ(img.y, 0.0);
    // The picture is held in device pixels. On a screen with ratio 2 it would be 800 × 600, and
    // dividing by the ratio gives the 400 × 300 of the window.
    EXPECT_EQ(img.pixeles / host_dispositivos().picVentana.devicePixelRatio(), QSize(400, 300));
    // Pixels to centimetres through the screen's resolution: at 96 dots per inch, 400 / 96 × 2,54
    // is about 10,58 cm.
    EXPECT_NEAR(img.x2, 400.0 / principal.logicalDpiX() * 2.54, 1e-9);
    EXPECT_NEAR(img.y2, 300.0 / principal.logicalDpiY() * 2.54, 1e-9);
    EXPECT_EQ((*registro)[1].tipo, LlamadaImpresion::Tipo::Fin);
}

TEST(VentanasAuxiliares, RegisteredByName)
{
    // Registration has to come before crea_ventana, which looks the windows up by name.
    registra_ventanas_auxiliares();
    for (const char* n : {"frmAcerca", "frmModoB", "frmCarpetas"}) {
        std::unique_ptr<QWidget> w(crea_ventana(QString::fromUtf8(n)));
        ASSERT_NE(w, nullptr) << n;
        EXPECT_EQ(w->objectName(), QString::fromUtf8(n));
    }
}

}  // namespace

// The general options window "Opciones Generales" and the company head of listings, headless.
#include "base/ajustes.h"
#include "base/variables.h"
#include "options/cabeceras.h"
#include "options/imagenes_moneda.h"
#include "options/opciones_generales.h"
#include "rules/maestros/verificador.h"
#include "shell/contrasenas.h"
#include "shell/pregunta_contrasena.h"
#include "shell/ventana_principal.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace tpv {
namespace {

using prueba::DialogoMostrado;

// Sends one key press per character straight to the widget, with key code 0 and only the text set.
// Going through events lets the box's own key filter and length limit act, which setText() would
// skip. Each event is handled before the next is sent, so the resulting text can be checked right
// after the call.
void teclea(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        QKeyEvent pulsa(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &pulsa);
    }
}

// Delivers only the focus-out event and leaves the real focus where it is, so what a box does on
// being left can be tested without showing the window.
void sale(QWidget* w)
{
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

// The class names of the modal windows shown, in order.
QStringList modales(const prueba::DialogosGuion& g)
{
    QStringList r;
    // Messages are left out here; tests read those through textos(). That lets them tell a window
    // that opened from a text that was told.
    for (const auto& d : g.mostrados)
        if (d.tipo == DialogoMostrado::Tipo::Modal)
            r << d.texto;
    return r;
}

// A pointer to member instead of a widget, so the table can exist before any window does and be
// applied to each new one as w.*c.control.
struct Casilla {
    QCheckBox* frmOpcionesGenerales::*control;
    ClaveAjuste clave;
};

// EveryKeyComesBackAsItWasStoredAndOnlyWhenItCounts uses the position in this table: even rows are
// stored as "si", odd rows as "Si". Moving a row changes which case it covers.
const Casilla Casillas[] = {
    {&frmOpcionesGenerales::chkNIF, ajuste::ComprobarNIF},
    {&frmOpcionesGenerales::chkDC, ajuste::ComprobarDC},
    {&frmOpcionesGenerales::chkProvincia, ajuste::ComprobarProvincia},
    {&frmOpcionesGenerales::chkCabecera, ajuste::CabeceraEmpresa},
    {&frmOpcionesGenerales::chkIVA, ajuste::MostrarIVA},
    {&frmOpcionesGenerales::chkEntrega, ajuste::PedirEntregaTickets},
    {&frmOpcionesGenerales::chkRefProveedor, ajuste::UsarRefProveedor},
    {&frmOpcionesGenerales::chkNoAcumularCantidades, ajuste::NoAcumularCantidades},
    {&frmOpcionesGenerales::chkMostrarAgenda, ajuste::MostrarAgendaInicio},
    {&frmOpcionesGenerales::chkMostrarRecibos, ajuste::MostrarRecibosPagosInicio},
    {&frmOpcionesGenerales::chkModificarFacturas, ajuste::ModificarFacturasAlbaranes},
    {&frmOpcionesGenerales::chkAbrir, ajuste::AbrirTicketsInicio},
    {&frmOpcionesGenerales::chkRegional, ajuste::NoConfiguracionRegional},
};

class OpcionesGenerales : public ::testing::Test {
protected:
    // SetUp runs once the members below are built and TearDown before they are destroyed, so both
    // calls happen with the folder and the dialog script in place.
    void SetUp() override { olvida_accesos(); }
    void TearDown() override { olvida_accesos(); }
    prueba::CarpetaTemporal carpeta;
    prueba::GuionInstalado guion;
};

TEST_F(OpcionesGenerales, WithNothingStoredItShowsAndWritesTheStartingValues)
{
    {
        frmOpcionesGenerales w;
        EXPECT_EQ(w.windowTitle(), "Opciones Generales");
        for (const Casilla& c : Casillas)
            EXPECT_FALSE((w.*c.control)->isChecked()) << c.clave.clave;
        EXPECT_EQ(w.bdCampo(7)->text(), "IVA");
        EXPECT_EQ(w.bdCampo(8)->text(), "RE");
        EXPECT_EQ(w.bdCampo(9)->text(), "Euros");
        EXPECT_EQ(w.bdCampo(10)->text(), "Pesetas");
        EXPECT_EQ(w.bdCampo(11)->text(), "166,386");
        EXPECT_EQ(w.imagenSecundaria->count(), 9);
        // The list counts from 0 and the setting from 1: index 1 here is written as "2" below, and
        // in the next test a stored "3" shows index 2 and index 8 is written as "9".
        EXPECT_EQ(w.imagenSecundaria->currentIndex(), 1);
        EXPECT_EQ(w.imagenSecundaria->currentText(), "");
        // Closing is enough to write the settings. The window then goes out of scope, so the
        // checks below read what was stored and not what the controls hold.
        EXPECT_TRUE(w.close());
    }
    // An unticked box is written as "No"; the key is not left out.
    for (const Casilla& c : Casillas)
        EXPECT_EQ(lee_ajuste(c.clave), "No") << c.clave.clave;
    EXPECT_EQ(lee_ajuste(ajuste::TextoImpuesto1), "IVA");
    EXPECT_EQ(lee_ajuste(ajuste::TextoImpuesto2), "RE");
    EXPECT_EQ(lee_ajuste(ajuste::TextoMonedaPrincipal), "Euros");
    EXPECT_EQ(lee_ajuste(ajuste::TextoMonedaSecundaria), "Pesetas");
    EXPECT_EQ(lee_ajuste(ajuste::RelacionPrincipalSecundaria), "166,386");
    EXPECT_EQ(lee_ajuste(ajuste::ImagenMonedaSecundaria), "2");
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(OpcionesGenerales, EveryKeyComesBackAsItWasStoredAndOnlyWhenItCounts)
{
    // Every other switch on, and one with the word in lower case, which counts as off.
    for (std::size_t i = 0; i < std::size(Casillas); ++i)
        escribe_ajuste(Casillas[i].clave, i % 2 ? QStringLiteral("Si") : QStringLiteral("si"));
    escribe_ajuste(ajuste::TextoImpuesto1, "Impuesto General Canario");  // longer than can be typed
    // Blanks count as a text and must come back untouched, unlike an empty value, which is
    // replaced by the starting text.
    escribe_ajuste(ajuste::TextoImpuesto2, "  ");
    escribe_ajuste(ajuste::TextoMonedaPrincipal, "Pesos");
    escribe_ajuste(ajuste::TextoMonedaSecundaria, "");
    // Stored with a point and one decimal: it is shown like that, and is written back as "1,50".
    escribe_ajuste(ajuste::RelacionPrincipalSecundaria, "1.5");
    escribe_ajuste(ajuste::ImagenMonedaSecundaria, "3");
    {
        frmOpcionesGenerales w;
        for (std::size_t i = 0; i < std::size(Casillas); ++i)
            EXPECT_EQ((w.*Casillas[i].control)->isChecked(), i % 2 == 1) << Casillas[i].clave.clave;
        EXPECT_EQ(w.bdCampo(11)->text(), "1.5");  // shown as stored until it is left
        EXPECT_EQ(w.imagenSecundaria->currentIndex(), 2);
        // Emptied boxes do not store an empty name: this one falls back to "Euros" and the next
        // one to "Pesetas".
        w.bdCampo(9)->clear();
        w.bdCampo(10)->clear();
        // Only the first ten characters get in: "Francos" is seven, the blank is the eighth and
        // "su" fills the last two.
        teclea(w.bdCampo(10), "Francos suizos");
        EXPECT_EQ(w.bdCampo(10)->text(), "Francos su");
        w.bdCampo(10)->clear();
        w.imagenSecundaria->setCurrentIndex(8);  // "Ninguno"
        w.btnAceptar->click();
    }
    for (std::size_t i = 0; i < std::size(Casillas); ++i)
        EXPECT_EQ(lee_ajuste(Casillas[i].clave), i % 2 ? "Si" : "No") << Casillas[i].clave.clave;
    // The 24 characters survive although they could not be typed. The limit therefore has to act
    // on typing alone; QLineEdit's own maximum length would also cut the text when it is loaded.
    EXPECT_EQ(lee_ajuste(ajuste::TextoImpuesto1), "Impuesto General Canario");
    EXPECT_EQ(lee_ajuste(ajuste::TextoImpuesto2), "  ");
    EXPECT_EQ(lee_ajuste(ajuste::TextoMonedaPrincipal), "Euros");
    EXPECT_EQ(lee_ajuste(ajuste::TextoMonedaSecundaria), "Pesetas");
    EXPECT_EQ(lee_ajuste(ajuste::RelacionPrincipalSecundaria), "1,50");
    // The rate in memory must follow the stored one: "1,50" becomes 1.5.
    EXPECT_FLOAT_EQ(vp().RelacionMonedas, 1.5f);
    EXPECT_EQ(lee_ajuste(ajuste::ImagenMonedaSecundaria), "9");
    // Number 9 is the "Ninguno" entry, so there is no picture to give.
    EXPECT_TRUE(imagen_moneda_secundaria().isNull());
    // An emptied setting behaves as one never stored: the number falls back to 1, the index the
    // list starts on, and there is a picture again.
    escribe_ajuste(ajuste::ImagenMonedaSecundaria, "");
    EXPECT_EQ(numero_imagen_secundaria(), 1);
    EXPECT_FALSE(imagen_moneda_secundaria().isNull());
}

TEST_F(OpcionesGenerales, TheRateIsTypedAsANumberAndNeverStaysZeroOrNegative)
{
    frmOpcionesGenerales w;
    QLineEdit* relacion = w.bdCampo(11);
    relacion->clear();
    // The point turns into a comma, and the second separator and the letter are dropped, which
    // leaves "1,5". Only leaving the box pads it to two decimals.
    teclea(relacion, "1.5,a");
    EXPECT_EQ(relacion->text(), "1,5");
    sale(relacion);
    EXPECT_EQ(relacion->text(), "1,50");
    relacion->clear();
    // A minus sign can be typed; a negative rate is refused later, by guarda().
    teclea(relacion, "-2");
    EXPECT_EQ(relacion->text(), "-2");

    // One attempt to store a rate: the text in the box, whether guarda() takes it, what the
    // setting then holds and the rate then in use. An empty guardada means that the setting still
    // reads as empty.
    struct Caso {
        const char* texto;
        bool aceptada;
        const char* guardada;
        float en_uso;
    };
    // The order of the rows matters. The refused ones come first because they check that no
    // setting has been written yet, and the empty one must precede "200,5" because it stores the
    // rate in force, still 166,386 at that point.
    const Caso casos[] = {
        {"-2", false, "", 166.386f},
        {"0", false, "", 166.386f},
        {"-", false, "", 166.386f},
        {"", true, "166,386", 166.386f},  // empty: the rate in force
        {"200,5", true, "200,50", 200.5f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // Without this the messages of earlier rows would still be counted.
        guion->mostrados.clear();
        relacion->setText(QString::fromUtf8(c.texto));
        EXPECT_EQ(w.guarda(), c.aceptada);
        EXPECT_EQ(lee_ajuste(ajuste::RelacionPrincipalSecundaria), c.guardada);
        EXPECT_FLOAT_EQ(vp().RelacionMonedas, c.en_uso);
        if (!c.aceptada) {
            // An assertion that stops the test, because the next line follows the pointer to the
            // last message.
            ASSERT_EQ(guion->textos(), QStringList{MensajeRelacionNoValida});
            EXPECT_EQ(guion->ultimo()->titulo, "Opciones Generales");
            EXPECT_FALSE(hay_ajuste(ajuste::ComprobarNIF));  // nothing stored
        }
    }
    // Closing with a rate refused keeps the window open.
    w.show();
    relacion->setText("0");
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    // The refusal is not final: the same window closes once the rate is valid.
    relacion->setText("2");
    EXPECT_TRUE(w.close());
}

TEST_F(OpcionesGenerales, AceptarClosesTheWindowWithItsFrameUnlessTheRateIsInvalid)
{
    frmTPV principal;
    principal.preguntar_al_cerrar = false;
    // Lets a closed window really go. processEvents() does not deliver deferred deletions by
    // itself here, so they are sent explicitly, and the rounds are repeated because one deletion
    // may post further events.
    auto deja_ir = [] {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    // Handed to the main window and not deleted here. The pointer may be used only while the
    // window is known to be open: after the last click it must not be touched.
    auto* w = new frmOpcionesGenerales;
    principal.muestra_hija(w);
    deja_ir();
    w->bdCampo(11)->setText("0");
    w->btnAceptar->click();
    deja_ir();
    // Stops the test if the window has gone, since the lines below still use w.
    ASSERT_EQ(principal.area()->subWindowList().size(), 1);
    EXPECT_EQ(guion->textos(), QStringList{MensajeRelacionNoValida});

    w->bdCampo(11)->setText("2");
    w->chkNIF->setChecked(true);
    w->btnAceptar->click();
    deja_ir();
    // The frame must go along with the window; otherwise an empty subwindow would stay in the
    // area.
    EXPECT_TRUE(principal.area()->subWindowList().isEmpty());
    EXPECT_EQ(lee_ajuste(ajuste::ComprobarNIF), "Si");
}

TEST_F(OpcionesGenerales, AClickInABoxSelectsItsWholeTextAndWhatIsTypedReplacesIt)
{
    frmOpcionesGenerales w;
    w.show();
    // Focus changes need an active window, and a headless run does not activate one by itself.
    QApplication::setActiveWindow(&w);
    // The boxes clicked below have to be on the visible page to receive the mouse.
    w.tabFichero->setCurrentIndex(1);
    for (int i : {7, 11}) {
        QLineEdit* caja = w.bdCampo(i);
        const QString antes = caja->text();
        // The focus is taken elsewhere first, so that it is the click that brings it into the box,
        // on both turns of the loop.
        w.chkRegional->setFocus(Qt::OtherFocusReason);
        // The click lands near the left edge, where a plain QLineEdit would only place the cursor.
        // A full selection can therefore only come from the window's own handling.
        QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, QPoint(3, caja->height() / 2));
        EXPECT_EQ(caja->selectedText(), antes) << i;
        // If the selection were lost after the click, "15" would be inserted into the old text
        // instead of replacing it.
        QTest::keyClicks(caja, "15");
        EXPECT_EQ(caja->text(), "15") << i;
    }
}

TEST_F(OpcionesGenerales, ThePasswordsAskForTheLevelThreeOneEveryTime)
{
    frmOpcionesGenerales w;
    // Without a level-3 password the window opens at once.
    guion->en_modal([](QDialog&) { return int(QDialog::Rejected); });
    w.btnContrasenas->click();
    EXPECT_EQ(modales(*guion), QStringList{"tpv::frmContrasenas"});

    escribe_contrasena(3, crea_verificador("tres"));
    // Queues the answer to the next password question. The text is captured by value because the
    // handler runs later, during the click, when the argument may be gone.
    auto contesta = [this](const QString& clave) {
        guion->en_modal([clave](QDialog& d) {
            auto* p = qobject_cast<frmPreguntaContrasena*>(&d);
            // EXPECT_NE and a plain return, because the ASSERT macros return nothing and cannot be
            // used in a lambda that returns int.
            EXPECT_NE(p, nullptr);
            if (!p)
                return int(QDialog::Rejected);
            EXPECT_EQ(p->pregunta(), "Introduzca la contraseña para acceder a esta ventana.");
            p->texRespuesta()->setText(clave);
            p->btnAceptar()->click();
            // Accepted is returned for a wrong password as well, so the refusal tested at the end
            // has to come from the check of the answer and not from the dialog's result.
            return int(QDialog::Accepted);
        });
    };
    // The second turn shows that a right answer is not remembered: the question comes up again.
    for (int vez = 0; vez < 2; ++vez) {
        guion->mostrados.clear();
        contesta("tres");
        // Handlers are used up in order: the first answers the question and this one dismisses the
        // passwords window that follows.
        guion->en_modal([](QDialog&) { return int(QDialog::Rejected); });
        w.btnContrasenas->click();
        EXPECT_EQ(modales(*guion), QStringList({"tpv::frmPreguntaContrasena", "tpv::frmContrasenas"}));
    }
    guion->mostrados.clear();
    contesta("otra");
    w.btnContrasenas->click();
    // The list ends with the question: after a wrong answer the passwords window never opens.
    EXPECT_EQ(modales(*guion), QStringList{"tpv::frmPreguntaContrasena"});
    EXPECT_EQ(guion->textos(), QStringList{"Contraseña incorrecta. Acceso denegado."});
    EXPECT_EQ(guion->ultimo()->titulo, "Opciones Generales");
    EXPECT_EQ(guion->ultimo()->icono, Icono::Informacion);
}

TEST_F(OpcionesGenerales, OnlyShiftControlF10OpensSerieB)
{
    frmOpcionesGenerales w;
    // Each half of the combination alone, and the full one with Alt added: the modifiers must
    // match exactly, not merely include Shift and Control.
    const Qt::KeyboardModifiers otras[] = {Qt::ControlModifier, Qt::ShiftModifier,
                                           Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier};
    for (Qt::KeyboardModifiers m : otras) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_F10, m);
        QApplication::sendEvent(w.bdCampo(7), &e);
    }
    EXPECT_TRUE(modales(*guion).isEmpty());
    guion->en_modal([](QDialog&) { return int(QDialog::Rejected); });
    QKeyEvent e(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
    // The key goes to a child control, not to the window, because that is where the focus normally
    // is.
    QApplication::sendEvent(w.chkNIF, &e);
    EXPECT_EQ(modales(*guion), QStringList{"tpv::frmModoB"});
    // The setting is there even though the window was dismissed with Rejected.
    EXPECT_TRUE(hay_ajuste(ajuste::ModoB));
}

TEST_F(OpcionesGenerales, TheListingsHeaderWritesSiOrEmpty)
{
    // Any "x" is enough to tick a box here, unlike in the general options, where only the exact
    // "Si" counts. It is written back as "Si".
    escribe_ajuste(ajuste::DomicilioCabeceraEmpresa, "x");
    escribe_ajuste(ajuste::NIFCabeceraEmpresa, "Si");
    frmOpcionesGenerales w;
    guion->en_modal([](QDialog& d) {
        auto* c = qobject_cast<frmCabeceras*>(&d);
        EXPECT_NE(c, nullptr);
        if (!c)
            return int(QDialog::Rejected);
        EXPECT_FALSE(c->chkCampo(0)->isChecked());
        EXPECT_TRUE(c->chkCampo(1)->isChecked());
        EXPECT_TRUE(c->chkCampo(4)->isChecked());
        c->chkCampo(0)->setChecked(true);
        c->chkCampo(4)->setChecked(false);
        return int(QDialog::Accepted);
    });
    // The release alone opens the window, with no press before it. The list of buttons still held
    // is empty, as in a real release.
    QMouseEvent clic(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.etiCampo(0), &clic);
    EXPECT_EQ(lee_ajuste(ajuste::RazonSocialCabeceraEmpresa), "Si");
    EXPECT_EQ(lee_ajuste(ajuste::DomicilioCabeceraEmpresa), "Si");
    EXPECT_EQ(lee_ajuste(ajuste::PoblacionCabeceraEmpresa), "");
    // Box 4 started ticked from "Si"; unticking it writes an empty value and not "No".
    EXPECT_EQ(lee_ajuste(ajuste::NIFCabeceraEmpresa), "");
}

// Enter moves to the next control and Esc back to the previous one, from a box or from the
// button alike; neither key closes the window nor changes a box.
TEST_F(OpcionesGenerales, TheListingsHeaderKeysMoveTheFocusAndNeverCloseIt)
{
    frmCabeceras c;
    c.show();
    QApplication::setActiveWindow(&c);
    // The key carries the text a keyboard would send with it, and pending events are run so that a
    // delayed change of focus is done before the check.
    const auto pulsa = [](QWidget* w, int tecla, const QString& texto) {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    };
    // Each row sets its own starting focus, so the rows do not depend on each other. Together they
    // cover both Enter keys and both directions across the border between the last box and the
    // button.
    const struct {
        QWidget* desde;
        int tecla;
        QWidget* hasta;
    } casos[] = {
        {c.chkCampo(2), Qt::Key_Escape, c.chkCampo(1)},
        {c.chkCampo(1), Qt::Key_Return, c.chkCampo(2)},
        {c.btnAceptar, Qt::Key_Escape, c.chkCampo(4)},
        {c.chkCampo(4), Qt::Key_Enter, c.btnAceptar},
    };
    for (const auto& k : casos) {
        k.desde->setFocus();
        QApplication::processEvents();
        pulsa(k.desde, k.tecla, k.tecla == Qt::Key_Escape ? QString(QChar(27)) : QStringLiteral("\r"));
        EXPECT_EQ(QApplication::focusWidget(), k.hasta) << k.desde->objectName().toStdString() << " " << k.tecla;
        EXPECT_TRUE(c.isVisible());
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(c.chkCampo(i)->isChecked()) << i;
    // Checked before the window is closed, so it speaks of the keys alone: moving around stores
    // nothing.
    EXPECT_FALSE(hay_ajuste(ajuste::RazonSocialCabeceraEmpresa));
    c.close();
}

}  // namespace
}  // namespace tpv

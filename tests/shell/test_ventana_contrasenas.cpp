// The passwords window "Accesos y Contraseñas", driven headless.
#include "base/ajustes.h"
#include "shell/contrasenas.h"
#include "shell/pregunta_contrasena.h"
#include "shell/ventana_contrasenas.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tpv {
namespace {

using prueba::DialogoMostrado;

// Types into a box as the operator does, one key at a time.
void teclea(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        // The key code is 0 and only the text is set, because a line edit inserts the event's
        // text. Going through key events keeps the box's own limits in force.
        QKeyEvent pulsa(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &pulsa);
    }
}

void pulsa_tecla(QWidget* w, int tecla)
{
    // Carries no text, so it suits keys that act rather than write, such as Return and Escape.
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void sale_con(QWidget* w, Qt::FocusReason razon)
{
    // Only the event is sent and the real focus stays where it was, which lets a test choose the
    // reason. Pending events are then processed, so a check queued by the handler has run before
    // the caller looks at the result.
    QFocusEvent e(QEvent::FocusOut, razon);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
}

QString texto_ajustes()
{
    // Reads the raw settings file, not the settings functions, so a test can see what is really on
    // disk. An absent or unreadable file gives an empty text.
    QFile f(fichero_ajustes());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Drives frmContrasenas against a temporary settings folder and a script that answers dialogs.
// Level n owns the boxes 2n and 2n + 1, password and confirmation, so level 3 uses 6 and 7. Stored
// values are checked through es_verificador() and coincide_contrasena() rather than against a
// fixed text.
class VentanaContrasenas : public ::testing::Test {
protected:
    // Levels answered correctly are remembered outside the fixture. Forgetting them before and
    // after keeps one test's answer from opening a level in another.
    void SetUp() override { olvida_accesos(); }
    void TearDown() override { olvida_accesos(); }

    // Ticks the level and types the pair.
    static void pon(frmContrasenas& d, int nivel, const QString& clave, const QString& confirmacion)
    {
        // Ticking comes first because the boxes of an unticked level are disabled. They are then
        // emptied, since a level with a stored password opens with text already in them, and
        // typing would add to it.
        d.chkContrasena(nivel)->setChecked(true);
        d.bdCampo(2 * nivel)->clear();
        d.bdCampo(2 * nivel + 1)->clear();
        teclea(d.bdCampo(2 * nivel), clave);
        teclea(d.bdCampo(2 * nivel + 1), confirmacion);
    }

    // Counts the mismatch notices since the script's list was last emptied, so a second notice in
    // the same test gives 2, not 1. Title and icon are checked on the way.
    int mensajes_no_coinciden()
    {
        int n = 0;
        for (const auto& m : guion->mostrados)
            if (m.tipo == DialogoMostrado::Tipo::Mensaje && m.texto == MensajeNoCoinciden) {
                EXPECT_EQ(m.titulo, TituloContrasenas);
                EXPECT_EQ(m.icono, Icono::Informacion);
                ++n;
            }
        return n;
    }

    prueba::CarpetaTemporal carpeta;
    prueba::GuionInstalado guion;
};

TEST_F(VentanaContrasenas, OnOpeningMarksTheLevelsWithAPasswordWithoutShowingIt)
{
    const QString v0 = crea_verificador(QStringLiteral("cero"));
    escribe_contrasena(0, v0);
    // Level 3 holds plain text and level 0 a verifier, so both stored forms must look the same on
    // opening.
    escribe_contrasena(3, QStringLiteral("tres"));  // stored as typed by an older version

    frmContrasenas d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Accesos y Contraseñas"));
    for (int n = 0; n < NivelesAcceso; ++n) {
        const bool tiene = n == 0 || n == 3;
        EXPECT_EQ(d.chkContrasena(n)->isChecked(), tiene) << n;
        for (int i : {2 * n, 2 * n + 1}) {
            QLineEdit* caja = d.bdCampo(i);
            EXPECT_EQ(caja->isEnabled(), tiene) << i;
            EXPECT_EQ(d.etiCampo(i)->isEnabled(), tiene) << i;
            EXPECT_EQ(caja->echoMode(), QLineEdit::Password);
            EXPECT_EQ(caja->text().isEmpty(), !tiene) << i;
            // The boxes of a level with a password are filled, but with neither the verifier nor
            // the password, so nothing stored can be read from them.
            EXPECT_NE(caja->text(), v0);
            EXPECT_NE(caja->text(), QStringLiteral("tres"));
        }
    }
    // Both boxes of the pair hold the same text, so an untouched level does not count as a
    // mismatch.
    EXPECT_EQ(d.bdCampo(0)->text(), d.bdCampo(1)->text());
    EXPECT_EQ(d.etiCampo(6)->text(), QStringLiteral("Contraseña:"));
    EXPECT_EQ(d.etiCampo(7)->text(), QStringLiteral("Confirmar Contraseña:"));
    EXPECT_EQ(d.btnAceptar()->text(), QStringLiteral("&Aceptar"));

    // Rows top to bottom: levels 0, 1, 2, 4, 3.
    d.show();
    const int orden[] = {0, 1, 2, 4, 3};
    // Each row is compared with the one before it, so level 3 must come out lowest. The window is
    // shown first because the layout places its rows only then.
    for (int i = 1; i < 5; ++i)
        EXPECT_LT(d.chkContrasena(orden[i - 1])->y(), d.chkContrasena(orden[i])->y()) << orden[i];
    d.hide();
}

TEST_F(VentanaContrasenas, TakesNoMoreThanTenCharacters)
{
    frmContrasenas d;
    d.chkContrasena(1)->setChecked(true);
    // Eleven keys are sent and the last is dropped, leaving the first ten.
    teclea(d.bdCampo(2), QStringLiteral("12345678901"));
    EXPECT_EQ(d.bdCampo(2)->text(), QStringLiteral("1234567890"));
}

TEST_F(VentanaContrasenas, AceptarStoresVerifiersOfTheNewPasswords)
{
    {
        frmContrasenas d;
        pon(d, 1, QStringLiteral("Tesoreria"), QStringLiteral("Tesoreria"));
        pon(d, 4, QStringLiteral("Fichas"), QStringLiteral("Fichas"));
        int cerrada = 0;
        // The finished signal tells a window that closed from one that stayed open after the
        // click.
        QObject::connect(&d, &QDialog::finished, [&] { ++cerrada; });
        d.btnAceptar()->click();
        EXPECT_EQ(cerrada, 1);
    }
    EXPECT_EQ(lee_contrasena(0), QString());
    for (const auto& [n, clave] : {std::pair{1, QStringLiteral("Tesoreria")}, std::pair{4, QStringLiteral("Fichas")}}) {
        const QString v = lee_contrasena(n);
        EXPECT_TRUE(es_verificador(v)) << n;
        EXPECT_TRUE(coincide_contrasena(v, clave)) << n;
    }
    const QString ini = texto_ajustes();
    // The clear text must be nowhere in the file, under any key.
    EXPECT_FALSE(ini.contains(QStringLiteral("Tesoreria")));
    EXPECT_FALSE(ini.contains(QStringLiteral("Fichas")));
    EXPECT_EQ(mensajes_no_coinciden(), 0);
}

TEST_F(VentanaContrasenas, AceptarStopsAtTheFirstPairThatDiffers)
{
    frmContrasenas d;
    // Level 4 is filled in before level 1, yet level 1 is reported first: the check follows the
    // levels, not the order of typing. "uno" and "Uno" differ only in case, and that is enough.
    pon(d, 4, QStringLiteral("cuatro"), QStringLiteral("otro"));
    pon(d, 1, QStringLiteral("uno"), QStringLiteral("Uno"));
    int cerrada = 0;
    QObject::connect(&d, &QDialog::finished, [&] { ++cerrada; });

    d.btnAceptar()->click();
    EXPECT_EQ(cerrada, 0);
    EXPECT_EQ(mensajes_no_coinciden(), 1);
    // Only the reported pair is emptied; the level 4 boxes keep their text until their own turn.
    EXPECT_TRUE(d.bdCampo(2)->text().isEmpty());
    EXPECT_TRUE(d.bdCampo(3)->text().isEmpty());
    EXPECT_EQ(d.bdCampo(8)->text(), QStringLiteral("cuatro"));
    EXPECT_EQ(d.bdCampo(9)->text(), QStringLiteral("otro"));
    EXPECT_EQ(lee_contrasena(1), QString());  // nothing saved while open

    // Level 1 is now an empty pair, which matches, so the second click gets as far as level 4 and
    // stops there.
    d.btnAceptar()->click();
    EXPECT_EQ(cerrada, 0);
    EXPECT_EQ(mensajes_no_coinciden(), 2);
    EXPECT_TRUE(d.bdCampo(8)->text().isEmpty());
}

TEST_F(VentanaContrasenas, LeavingTheConfirmationChecksThePair)
{
    frmContrasenas d;
    pon(d, 2, QStringLiteral("dos"), QStringLiteral("tres"));

    // Losing the focus to another window is not leaving the box.
    sale_con(d.bdCampo(5), Qt::ActiveWindowFocusReason);
    EXPECT_EQ(mensajes_no_coinciden(), 0);

    // Tab does leave the box, so the differing pair is reported and both boxes, 4 and 5, are
    // emptied.
    sale_con(d.bdCampo(5), Qt::TabFocusReason);
    EXPECT_EQ(mensajes_no_coinciden(), 1);
    EXPECT_TRUE(d.bdCampo(4)->text().isEmpty());
    EXPECT_TRUE(d.bdCampo(5)->text().isEmpty());

    pon(d, 2, QStringLiteral("dos"), QStringLiteral("dos"));
    sale_con(d.bdCampo(5), Qt::MouseFocusReason);
    // The count stays at 1: a matching pair raises no notice and keeps its text.
    EXPECT_EQ(mensajes_no_coinciden(), 1);
    EXPECT_EQ(d.bdCampo(4)->text(), QStringLiteral("dos"));
}

TEST_F(VentanaContrasenas, ClosingUntouchedKeepsThePasswordAndItsMemory)
{
    const QString v0 = crea_verificador(QStringLiteral("cero"));
    escribe_contrasena(0, v0);
    escribe_contrasena(2, QStringLiteral("plano"));
    prueba::DialogosGuion& g = *guion;
    g.en_modal([](QDialog& dlg) {
        static_cast<frmPreguntaContrasena&>(dlg).texRespuesta()->setText(QStringLiteral("cero"));
        return int(QDialog::Accepted);
    });
    // Answers level 0 once so that it is remembered; the end of the test relies on it.
    ASSERT_TRUE(comprueba_acceso(0, QStringLiteral("t")));

    {
        frmContrasenas d;
        d.btnAceptar()->click();
    }
    // The very same verifier must remain. One made anew from the text in the box would no longer
    // match the real password.
    EXPECT_EQ(lee_contrasena(0), v0);
    // A value stored as typed is written again as its verifier.
    const QString v2 = lee_contrasena(2);
    EXPECT_TRUE(es_verificador(v2));
    EXPECT_TRUE(coincide_contrasena(v2, QStringLiteral("plano")));

    // The level answered before is still remembered.
    const int antes = int(g.mostrados.size());
    // No answer is queued here, and the unchanged list of dialogs shows that the level was passed
    // from memory.
    EXPECT_TRUE(comprueba_acceso(0, QStringLiteral("t")));
    EXPECT_EQ(int(g.mostrados.size()), antes);
}

TEST_F(VentanaContrasenas, ChangingThePasswordMakesItAskAgain)
{
    escribe_contrasena(0, crea_verificador(QStringLiteral("cero")));
    auto responde = [&](const QString& t) {
        // The answer is only queued here and runs when the question appears, so the text is
        // captured by value.
        guion->en_modal([t](QDialog& dlg) {
            static_cast<frmPreguntaContrasena&>(dlg).texRespuesta()->setText(t);
            return int(QDialog::Accepted);
        });
    };
    responde(QStringLiteral("cero"));
    ASSERT_TRUE(comprueba_acceso(0, QStringLiteral("t")));
    {
        frmContrasenas d;
        pon(d, 0, QStringLiteral("nueva"), QStringLiteral("nueva"));
        d.btnAceptar()->click();
    }
    responde(QStringLiteral("cero"));
    // Refusing the old password proves two things: the memory of level 0 was dropped, since a
    // remembered level would pass without asking, and the new verifier is in force.
    EXPECT_FALSE(comprueba_acceso(0, QStringLiteral("t")));
    responde(QStringLiteral("nueva"));
    EXPECT_TRUE(comprueba_acceso(0, QStringLiteral("t")));
    EXPECT_EQ(guion->sin_guion, 0);
}

TEST_F(VentanaContrasenas, RemovingOrEmptyingDeletesThePassword)
{
    escribe_contrasena(1, crea_verificador(QStringLiteral("uno")));
    {
        frmContrasenas d;
        // Unticking empties and disables the boxes at once, but the stored password goes only when
        // the window is accepted.
        d.chkContrasena(1)->setChecked(false);
        EXPECT_TRUE(d.bdCampo(2)->text().isEmpty());
        EXPECT_FALSE(d.bdCampo(2)->isEnabled());
        d.chkContrasena(3)->setChecked(true);  // ticked, both boxes left empty
        EXPECT_TRUE(d.bdCampo(6)->isEnabled());
        d.btnAceptar()->click();
    }
    EXPECT_EQ(lee_contrasena(1), QString());
    EXPECT_EQ(lee_contrasena(3), QString());
    // A second window reads the settings afresh, so its unticked boxes confirm that nothing was
    // left stored for levels 1 and 3.
    frmContrasenas otra;
    EXPECT_FALSE(otra.chkContrasena(1)->isChecked());
    EXPECT_FALSE(otra.chkContrasena(3)->isChecked());
    // Unticking and ticking again does not bring the old password back.
    escribe_contrasena(4, crea_verificador(QStringLiteral("cuatro")));
    {
        frmContrasenas d;
        // The first change empties the boxes and the second only enables them again, so the level
        // is accepted as an empty pair and its password deleted.
        d.chkContrasena(4)->setChecked(false);
        d.chkContrasena(4)->setChecked(true);
        d.btnAceptar()->click();
    }
    EXPECT_EQ(lee_contrasena(4), QString());
}

TEST_F(VentanaContrasenas, ClosingStoresOnlyThePairsThatMatch)
{
    const QString v0 = crea_verificador(QStringLiteral("cero"));
    const QString v2 = crea_verificador(QStringLiteral("dos"));
    escribe_contrasena(0, v0);
    escribe_contrasena(2, v2);
    escribe_contrasena(4, crea_verificador(QStringLiteral("cuatro")));
    // Closing the window differs from Aceptar: every level is treated on its own, a differing pair
    // is skipped without a notice, and the window closes anyway. The five levels cover a mismatch
    // over a stored password, a mismatch with none stored, a replacement, a new password and a
    // removal.
    frmContrasenas d;
    d.show();
    pon(d, 0, QStringLiteral("nueva"), QStringLiteral("nuevo"));  // a slip in the confirmation
    pon(d, 1, QStringLiteral("sola"), QString());                 // never confirmed
    pon(d, 2, QStringLiteral("otra"), QStringLiteral("otra"));
    pon(d, 3, QStringLiteral("tres"), QStringLiteral("tres"));
    d.chkContrasena(4)->setChecked(false);
    EXPECT_TRUE(d.close()) << "the close box is never refused";

    EXPECT_EQ(lee_contrasena(0), v0) << "a pair that differs keeps the stored password";
    EXPECT_EQ(lee_contrasena(1), QString()) << "nor does it set one where there was none";
    for (const auto& [nivel, clave] : {std::pair{2, "otra"}, std::pair{3, "tres"}}) {
        const QString v = lee_contrasena(nivel);
        EXPECT_TRUE(es_verificador(v)) << nivel;
        EXPECT_TRUE(coincide_contrasena(v, QString::fromUtf8(clave))) << nivel;
    }
    EXPECT_EQ(lee_contrasena(4), QString());
    EXPECT_EQ(mensajes_no_coinciden(), 0);
}

TEST_F(VentanaContrasenas, EnterMovesOnAndEscMovesBackWithoutClosing)
{
    frmContrasenas d;
    d.show();
    d.activateWindow();
    // focusWidget() answers only for the active window, so the window is made active explicitly
    // before focus is checked.
    QApplication::setActiveWindow(&d);
    int cerrada = 0;
    QObject::connect(&d, &QDialog::finished, [&] { ++cerrada; });
    d.chkContrasena(0)->setChecked(true);
    d.bdCampo(0)->setFocus();
    pulsa_tecla(d.bdCampo(0), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.bdCampo(1));
    pulsa_tecla(d.bdCampo(1), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), d.bdCampo(0));
    // Sent to the dialog itself this time. A plain QDialog would reject and close on Escape, so
    // the count of zero shows that the window overrides this.
    pulsa_tecla(&d, Qt::Key_Escape);
    EXPECT_EQ(cerrada, 0);
    EXPECT_TRUE(d.isVisible());
    d.hide();
}

TEST_F(VentanaContrasenas, LevelThreeAsksEveryTimeBeforeOpeningIt)
{
    escribe_contrasena(3, crea_verificador(QStringLiteral("llave")));
    const QString titulo = QStringLiteral("Opciones Generales");
    int abiertas = 0;
    // Each pass queues two steps, the question and then the window. If the second pass skipped the
    // question, its first step would receive frmContrasenas, the cast would give null and the test
    // would fail.
    for (int i = 0; i < 2; ++i) {
        guion->en_modal([](QDialog& dlg) {
            auto* p = qobject_cast<frmPreguntaContrasena*>(&dlg);
            EXPECT_NE(p, nullptr);
            // EXPECT_NE does not stop the step, so this return avoids using a null pointer below.
            if (!p)
                return int(QDialog::Rejected);
            EXPECT_EQ(p->etiPregunta()->text(), PreguntaAccesoVentana);
            p->texRespuesta()->setText(QStringLiteral("llave"));
            return int(QDialog::Accepted);
        });
        guion->en_modal([&](QDialog& dlg) {
            EXPECT_NE(qobject_cast<frmContrasenas*>(&dlg), nullptr);
            ++abiertas;
            dlg.accept();
            return int(QDialog::Accepted);
        });
        muestra_contrasenas(titulo);
    }
    EXPECT_EQ(abiertas, 2);

    // A wrong answer: refused, and the window does not open.
    guion->mostrados.clear();
    guion->en_modal([](QDialog& dlg) {
        // Only the capital differs from the stored "llave", so the comparison must respect case.
        static_cast<frmPreguntaContrasena&>(dlg).texRespuesta()->setText(QStringLiteral("Llave"));
        return int(QDialog::Accepted);
    });
    muestra_contrasenas(titulo);
    // Two dialogs were shown: the question at index 0 and the refusal at index 1. A third would
    // mean that the window had opened.
    ASSERT_EQ(guion->mostrados.size(), 2);
    EXPECT_EQ(guion->mostrados[1].texto, MensajeAccesoDenegado);
    EXPECT_EQ(guion->mostrados[1].titulo, titulo);
    EXPECT_FALSE(guion->pendiente());
}

}  // namespace
}  // namespace tpv

// Password verifiers, the question prompt and the access guard.
#include "base/ajustes.h"
#include "shell/contrasenas.h"
#include "shell/pregunta_contrasena.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <optional>

namespace tpv {
namespace {

using prueba::DialogoMostrado;
using prueba::DialogosGuion;

// --- Verifier ---------------------------------------------------------------------------------

TEST(Verificador, PbkdfGivesTheReferenceValues)
{
    // Each row gives a password, a salt, an iteration count and the expected output in
    // hexadecimal.
    struct Caso {
        const char* clave;
        const char* sal;
        int iteraciones;
        const char* hex;
    } casos[] = {
        {"password", "salt", 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        // Longer than one block of SHA-256.
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
    };
    for (const auto& c : casos) {
        // The length to derive comes from the expected value: 64 hexadecimal digits ask for 32
        // bytes, and the last row's 80 digits ask for 40, which takes a second block of 32 and so
        // tests how blocks are joined and cut.
        const QByteArray esperado = QByteArray::fromHex(c.hex);
        // Compared as hexadecimal text so that a failure prints something readable.
        EXPECT_EQ(pbkdf2_sha256(c.clave, c.sal, c.iteraciones, int(esperado.size())).toHex(), esperado.toHex())
            << c.clave << " " << c.iteraciones;
    }
}

TEST(Verificador, RoundTripWithANewSaltEachTime)
{
    for (const QString& clave : {QStringLiteral("a"), QStringLiteral("Tienda2024"), QStringLiteral("contraseña"),
                                QStringLiteral(" espacios "), QString(40, QLatin1Char('x'))}) {
        const QString v1 = crea_verificador(clave);
        const QString v2 = crea_verificador(clave);
        EXPECT_TRUE(es_verificador(v1)) << v1.toStdString();
        // The length does not depend on the password: 1 letter and 40 letters give verifiers of
        // the same size.
        EXPECT_EQ(v1.size(), LargoVerificador);
        // A fixed limit apart from the constant, so raising LargoVerificador above 25 fails here
        // even if the verifiers agree with it.
        EXPECT_LE(v1.size(), 25);
        EXPECT_NE(v1, v2) << "the salt must change at every save";
        if (clave.size() > 4)  // a single letter may well turn up in the base64 text
            EXPECT_FALSE(v1.contains(clave));
        // Two different texts match the same password because each verifier carries the salt it
        // was made with.
        EXPECT_TRUE(coincide_contrasena(v1, clave));
        EXPECT_TRUE(coincide_contrasena(v2, clave));
    }
}

TEST(Verificador, AnEmptyPasswordIsNeitherStoredNorMatched)
{
    // An empty password gives an empty value, which is the same as storing no password for the
    // level.
    EXPECT_EQ(crea_verificador(QString()), QString());
    // Empty against empty is refused too. A level without a password is let through by the guard
    // before any comparison, not by a match here.
    EXPECT_FALSE(coincide_contrasena(QString(), QString()));
    EXPECT_FALSE(coincide_contrasena(QStringLiteral("abc"), QString()));
    EXPECT_FALSE(coincide_contrasena(crea_verificador(QStringLiteral("abc")), QString()));
}

TEST(Verificador, TheAnswerMustBeExact)
{
    struct Caso {
        const char* respuesta;
        bool coincide;
    } casos[] = {
        {"Secreto", true}, {"secreto", false}, {"SECRETO", false}, {"Secreto ", false},
        {" Secreto", false}, {"Secret", false}, {"Secreto1", false},
    };
    // The same rules for a verifier and for a value stored as typed.
    for (const QString& guardado : {crea_verificador(QStringLiteral("Secreto")), QStringLiteral("Secreto")}) {
        // Seven answers against two stored forms: letter case, outer spaces, a missing character
        // and an extra one are all refused in both.
        for (const auto& c : casos)
            EXPECT_EQ(coincide_contrasena(guardado, QString::fromUtf8(c.respuesta)), c.coincide)
                << guardado.toStdString() << " / '" << c.respuesta << "'";
    }
}

TEST(Verificador, OnlyTheCompleteFormIsAVerifier)
{
    // The broken values are made from a real verifier with one change each, so every such row is
    // refused for a single reason. One character too many is enough, and index 5 falls in the
    // salt, just after the three characters of the prefix.
    const QString bueno = crea_verificador(QStringLiteral("x"));
    struct Caso {
        QString valor;
        bool es;
    } casos[] = {
        {bueno, true},
        {QString(), false},
        {QStringLiteral("1234567890"), false},
        {QStringLiteral("$1$abc"), false},
        {bueno.left(23), false},
        {bueno + QLatin1Char('A'), false},
        {QString(bueno).replace(bueno.lastIndexOf(QLatin1Char('$')), 1, QLatin1Char('x')), false},  // separator
        {QString(bueno).replace(5, 1, QLatin1Char('*')), false},     // salt character
        {QString(bueno).replace(0, 3, QStringLiteral("$2$")), false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(es_verificador(c.valor), c.es) << c.valor.toStdString();
    // A password stored as typed that merely looks odd is still compared as text.
    EXPECT_TRUE(coincide_contrasena(QStringLiteral("$1$abc"), QStringLiteral("$1$abc")));
}

TEST(Verificador, AChangedDigestDoesNotMatch)
{
    QString v = crea_verificador(QStringLiteral("clave"));
    // The digest's first character: all its bits count (the last one's lowest are padding).
    const qsizetype i = v.lastIndexOf(QLatin1Char('$')) + 1;
    // If the separator were the last character, i would equal the size and the write below would
    // be out of range.
    ASSERT_LT(i, v.size());
    // A becomes B and anything else becomes A, so the character always changes and is still a
    // valid base64 letter.
    v[i] = v.at(i) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    // The form is still right, so the refusal that follows can come only from comparing the
    // digest.
    EXPECT_TRUE(es_verificador(v));
    EXPECT_FALSE(coincide_contrasena(v, QStringLiteral("clave")));
}

// --- Prompt and guard -------------------------------------------------------------------------

// How the scripted prompt answers.
enum class Modo { Aceptar, SoloAceptado, Cancelar, Cerrar };

// Leaves an answer for one password prompt. It has to be called before the guard that asks, once
// for each question expected; answers left together are used in order. The captures are by value
// because the handler runs later.
void responde(DialogosGuion& g, const QString& texto, Modo modo = Modo::Aceptar)
{
    g.en_modal([texto, modo](QDialog& d) {
        auto* p = qobject_cast<frmPreguntaContrasena*>(&d);
        EXPECT_NE(p, nullptr);
        // The ASSERT macros return void and cannot be used in a lambda that returns int, so the
        // null case is left by hand after the EXPECT.
        if (!p)
            return int(QDialog::Rejected);
        // The text is typed in every mode, so a cancelled prompt may hold the right password and
        // must still be refused.
        p->texRespuesta()->setText(texto);
        switch (modo) {
        case Modo::Aceptar: p->btnAceptar()->click(); return int(QDialog::Accepted);
        // Accepts the dialog without pressing its button, to show that the result does not depend
        // on the click.
        case Modo::SoloAceptado: return int(QDialog::Accepted);
        case Modo::Cancelar: p->btnCancelar()->click(); return int(QDialog::Rejected);
        // Rejects without pressing btnCancelar, as closing the window would.
        case Modo::Cerrar: return int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    });
}

// Counts the modal dialogs only, adding 0 or 1 for each, so the refusal messages do not count as
// questions.
int preguntas(const DialogosGuion& g)
{
    int n = 0;
    for (const auto& d : g.mostrados)
        n += d.tipo == DialogoMostrado::Tipo::Modal;
    return n;
}

QString texto_ajustes()
{
    QFile f(fichero_ajustes());
    // A file that cannot be opened gives empty text, in which no search finds anything.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Forgets the remembered accesses before and after each test, because they outlast the fixture.
// The folder and the scripted dialogs are members, so they are in place before SetUp and remain
// until TearDown has ended.
class Acceso : public ::testing::Test {
protected:
    void SetUp() override { olvida_accesos(); }
    void TearDown() override { olvida_accesos(); }

    prueba::CarpetaTemporal carpeta;
    prueba::GuionInstalado guion;
    const QString titulo = QStringLiteral("Tavorino TPV. Empresa: 1 - Prueba");
};

TEST_F(Acceso, ThePromptShowsTitleQuestionAndInitialAnswer)
{
    // The checks are made inside the handler because the prompt is open only while it runs.
    guion->en_modal([](QDialog& d) {
        auto* p = qobject_cast<frmPreguntaContrasena*>(&d);
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Título"));
        EXPECT_EQ(p->etiPregunta()->text(), QStringLiteral("¿Clave?"));
        EXPECT_EQ(p->texRespuesta()->text(), QStringLiteral("previa"));
        EXPECT_EQ(p->texRespuesta()->echoMode(), QLineEdit::Password);
        // The choice and the result are read after the click, which is what sets them.
        p->btnAceptar()->click();
        EXPECT_TRUE(p->Eleccion());
        EXPECT_EQ(p->Resultado1(), QStringLiteral("previa"));
        return int(QDialog::Accepted);
    });
    const auto r = pide_contrasena(QStringLiteral("¿Clave?"), QStringLiteral("Título"), QStringLiteral("previa"));
    EXPECT_TRUE(r.aceptada);
    // Nothing was typed, so what comes back is the initial answer given to the call.
    EXPECT_EQ(r.texto, QStringLiteral("previa"));
}

TEST_F(Acceso, ThePromptGivesWhatWasTypedOnlyWhenAccepted)
{
    struct Caso {
        Modo modo;
        bool aceptada;
        // Empty for the two rejected modes although abc was typed: the text is dropped unless the
        // prompt was accepted.
        const char* texto;
    } casos[] = {
        {Modo::Aceptar, true, "abc"},
        {Modo::SoloAceptado, true, "abc"},
        {Modo::Cancelar, false, ""},
        {Modo::Cerrar, false, ""},
    };
    for (const auto& c : casos) {
        // Each answer serves one prompt, so every case leaves its own.
        responde(*guion, QStringLiteral("abc"), c.modo);
        const auto r = pide_contrasena(QStringLiteral("p"), QStringLiteral("t"));
        EXPECT_EQ(r.aceptada, c.aceptada) << int(c.modo);
        EXPECT_EQ(r.texto, QString::fromUtf8(c.texto)) << int(c.modo);
    }
}

TEST_F(Acceso, WithoutAPasswordNothingIsAskedEvenWithAnOldMemory)
{
    // A remembered value in the settings for a level that has no password must neither bring up a
    // question nor refuse the access.
    escribe_ajuste(SeccionOpciones, QStringLiteral("UltimaPwd0"), QStringLiteral("cualquiera"));
    for (int n = 0; n < NivelesAcceso; ++n)
        EXPECT_TRUE(comprueba_acceso(n, titulo));
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(Acceso, ARightAnswerIsRememberedForThisRun)
{
    escribe_contrasena(2, crea_verificador(QStringLiteral("Informes")));
    // Only one answer is left for the three guards that follow, so the second and third must pass
    // from memory.
    responde(*guion, QStringLiteral("Informes"));
    EXPECT_TRUE(comprueba_acceso(2, titulo, PreguntaAccesoOpcion, true));
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].titulo, titulo);
    EXPECT_TRUE(guion->mostrados[0].oculta);

    // Other places of the same level no longer ask; other levels are not affected.
    EXPECT_TRUE(comprueba_acceso(2, QStringLiteral("Modificación de Articulos")));
    EXPECT_TRUE(comprueba_acceso(2, titulo));
    EXPECT_EQ(preguntas(*guion), 1);

    // Without the memory (deleting a ticket) it asks every time, even now.
    responde(*guion, QStringLiteral("Informes"));
    // The last argument turns the memory off for this call: it asks although level 2 has already
    // been opened in this run.
    EXPECT_TRUE(comprueba_acceso(2, QStringLiteral("Tickets de Venta"), PreguntaAccesoOpcion, false));
    EXPECT_EQ(preguntas(*guion), 2);

    // Forgetting the run makes it ask again.
    olvida_accesos();
    responde(*guion, QStringLiteral("Informes"));
    EXPECT_TRUE(comprueba_acceso(2, titulo));
    // One question for the first guard, one for the call without memory and one after forgetting.
    EXPECT_EQ(preguntas(*guion), 3);
    EXPECT_EQ(guion->sin_guion, 0);
}

TEST_F(Acceso, TheMemoryHoldsOnlyUntilThePasswordChanges)
{
    escribe_contrasena(0, crea_verificador(QStringLiteral("uno")));
    responde(*guion, QStringLiteral("uno"));
    ASSERT_TRUE(comprueba_acceso(0, titulo));

    // The same password saved again has a new salt: the next guard asks.
    escribe_contrasena(0, crea_verificador(QStringLiteral("uno")));
    // The memory is tied to the stored value and not to the password's text, so a new verifier of
    // the same password makes it stale.
    responde(*guion, QStringLiteral("uno"));
    EXPECT_TRUE(comprueba_acceso(0, titulo));
    EXPECT_EQ(preguntas(*guion), 2);

    // A new password: the old answer no longer opens, the new one does and is remembered.
    escribe_contrasena(0, crea_verificador(QStringLiteral("dos")));
    responde(*guion, QStringLiteral("uno"));
    // The old answer is compared with the new verifier and refused.
    EXPECT_FALSE(comprueba_acceso(0, titulo));
    responde(*guion, QStringLiteral("dos"));
    EXPECT_TRUE(comprueba_acceso(0, titulo));
    EXPECT_TRUE(comprueba_acceso(0, titulo));
    // Two earlier questions, the refused uno and the accepted dos; the second guard after dos adds
    // none.
    EXPECT_EQ(preguntas(*guion), 4);

    // Removing the password: never asked, whatever was remembered.
    escribe_contrasena(0, QString());
    // No answer is left here: with an empty stored value the guard passes without asking.
    EXPECT_TRUE(comprueba_acceso(0, titulo));
    EXPECT_EQ(preguntas(*guion), 4);
}

TEST_F(Acceso, LevelThreeIsNeverRemembered)
{
    escribe_contrasena(3, crea_verificador(QStringLiteral("ventana")));
    for (int i = 0; i < 2; ++i) {
        // An answer is left in each round because both must ask, even though the call's last
        // argument requests the memory.
        responde(*guion, QStringLiteral("ventana"));
        EXPECT_TRUE(comprueba_acceso(3, QStringLiteral("Opciones Generales"), PreguntaAccesoVentana, true));
    }
    EXPECT_EQ(preguntas(*guion), 2);
    EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Opciones Generales"));
}

TEST_F(Acceso, AWrongAnswerDeniesAndTouchesNothing)
{
    const QString guardado = crea_verificador(QStringLiteral("Clave"));
    escribe_contrasena(1, guardado);
    // Wrong letter case, a trailing space and an empty answer are refused when accepted; the right
    // password is refused when the prompt is cancelled or closed.
    struct Caso {
        const char* texto;
        Modo modo;
    } casos[] = {
        {"clave", Modo::Aceptar}, {"Clave ", Modo::Aceptar}, {"", Modo::Aceptar},
        {"Clave", Modo::Cancelar}, {"Clave", Modo::Cerrar},
    };
    for (const auto& c : casos) {
        // Cleared for each case so that position 0 is its prompt and position 1 its refusal
        // message.
        guion->mostrados.clear();
        responde(*guion, QString::fromUtf8(c.texto), c.modo);
        EXPECT_FALSE(comprueba_acceso(1, titulo)) << c.texto << " " << int(c.modo);
        ASSERT_EQ(guion->mostrados.size(), 2);
        const auto& m = guion->mostrados[1];
        EXPECT_EQ(m.tipo, DialogoMostrado::Tipo::Mensaje);
        EXPECT_EQ(m.texto, MensajeAccesoDenegado);
        EXPECT_EQ(m.titulo, titulo);
        EXPECT_EQ(m.icono, Icono::Informacion);
        // A refusal leaves the stored verifier exactly as it was, with no new salt.
        EXPECT_EQ(lee_contrasena(1), guardado);
    }
    // Nothing was remembered: the right answer is still asked for.
    guion->mostrados.clear();
    responde(*guion, QStringLiteral("Clave"));
    EXPECT_TRUE(comprueba_acceso(1, titulo));
    // Only the prompt appears, with no message after it: five refusals neither opened the level
    // nor blocked the right answer.
    EXPECT_EQ(guion->mostrados.size(), 1);
}

TEST_F(Acceso, APasswordStoredAsTypedIsAcceptedAndReplacedByItsVerifier)
{
    // Stored as plain text, without going through crea_verificador.
    escribe_contrasena(4, QStringLiteral("Vieja"));
    responde(*guion, QStringLiteral("vieja"));
    EXPECT_FALSE(comprueba_acceso(4, titulo));
    // A wrong answer does not convert the stored value; only a match does.
    EXPECT_EQ(lee_contrasena(4), QStringLiteral("Vieja"));

    responde(*guion, QStringLiteral("Vieja"));
    EXPECT_TRUE(comprueba_acceso(4, titulo));
    // Read again after the guard, because accepting the answer rewrote the setting.
    const QString ahora = lee_contrasena(4);
    EXPECT_TRUE(es_verificador(ahora));
    EXPECT_TRUE(coincide_contrasena(ahora, QStringLiteral("Vieja")));
    EXPECT_FALSE(texto_ajustes().contains(QStringLiteral("Vieja")));

    // The upgraded value is what is remembered.
    EXPECT_TRUE(comprueba_acceso(4, titulo));
    // The refused question and the accepted one. Since the memory is good only for the stored
    // value it was made with, one kept from before the conversion would have brought a third.
    EXPECT_EQ(preguntas(*guion), 2);
}

TEST_F(Acceso, TheMemoryNeverReachesTheSettingsFile)
{
    // One level holds a verifier and the other a password as typed, so both ways of accepting an
    // answer are followed.
    escribe_contrasena(0, crea_verificador(QStringLiteral("Alfa")));
    escribe_contrasena(1, QStringLiteral("Beta"));
    // Both answers are left in advance, in the order in which the guards below ask.
    responde(*guion, QStringLiteral("Alfa"));
    responde(*guion, QStringLiteral("Beta"));
    // Both accesses have to succeed, or nothing would have been remembered and the absence checks
    // would prove little.
    ASSERT_TRUE(comprueba_acceso(0, titulo));
    ASSERT_TRUE(comprueba_acceso(1, titulo));

    const QString ini = texto_ajustes();
    // Empty text would pass all the checks below, so the file must have content first.
    ASSERT_FALSE(ini.isEmpty());
    EXPECT_FALSE(ini.contains(QStringLiteral("UltimaPwd")));
    EXPECT_FALSE(ini.contains(QStringLiteral("Alfa")));
    // Beta was written as typed; it is gone because the right answer replaced it with its
    // verifier.
    EXPECT_FALSE(ini.contains(QStringLiteral("Beta")));
}

TEST_F(Acceso, AMemoryOfAnotherRunInTheSettingsIsIgnoredAndErased)
{
    const QString guardado = crea_verificador(QStringLiteral("Clave"));
    escribe_contrasena(2, guardado);
    // The old memory equals the stored password's value, so a guard that trusted the settings
    // would pass without asking.
    escribe_ajuste(SeccionOpciones, QStringLiteral("UltimaPwd2"), guardado);

    responde(*guion, QStringLiteral("Clave"));
    EXPECT_TRUE(comprueba_acceso(2, titulo));
    EXPECT_EQ(preguntas(*guion), 1);

    olvida_accesos();
    // Forgetting clears the settings key as well as the memory of the run, and leaves the password
    // itself in place.
    EXPECT_FALSE(texto_ajustes().contains(QStringLiteral("UltimaPwd")));
    EXPECT_EQ(lee_contrasena(2), guardado);
}

}  // namespace
}  // namespace tpv

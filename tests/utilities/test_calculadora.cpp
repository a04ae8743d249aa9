// The desk calculator: key sequences and the display they leave, the currency conversion at the
// company's rate, the keyboard, the division by zero, and the window opened from its menu entry.

#include "support/ficha_prueba.h"

#include "base/variables.h"
#include "utilities/calculadora.h"
#include "utilities/registro_escritorio.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Drives the desk calculator from outside and judges it by the text in its readout, the state of
// its machine and the messages it raises. Tests of plain sequences make a bare window on the stack
// and feed it through pulsa_botones(); those that need a frame, key presses or several windows
// open it through abre_calculadora(). Messages gather in g() and the currency setting is shared
// through vp(), so both belong to the whole test, not to one window.
class Calculadora : public FichaPrueba {
protected:
    // The base class goes first because principal is used below, and the windows are registered
    // before the menu is refreshed, so that the refresh can take the calculator into account.
    void SetUp() override
    {
        FichaPrueba::SetUp();
        euros_y_pesetas();
        registra_ventanas_escritorio();
        principal->actualiza_disponibles();
    }

    // Counts the windows before and after, so an entry that opens none or two fails. The checks do
    // not stop the test, and the result is null when the last window is not a calculator, so
    // callers test it before use.
    frmUtiCalculadora* abre_calculadora()
    {
        const int antes = int(principal->area()->subWindowList().size());
        EXPECT_TRUE(principal->ejecuta_entrada(QStringLiteral("mnuUtiCalculadora")));
        procesa();
        const auto hijas = principal->area()->subWindowList();
        EXPECT_EQ(int(hijas.size()), antes + 1);
        return hijas.isEmpty() ? nullptr : qobject_cast<frmUtiCalculadora*>(hijas.last()->widget());
    }

    // Clicks the buttons of a sequence: digits (several in one word), the operators, ".", "%",
    // "C", "CE", "Borrar", "Euros" and "Pesetas".
    static void pulsa_botones(frmUtiCalculadora* v, const QString& secuencia)
    {
        // The place of a sign in this string is the index given to Operator(): "/" is 0, "+" 1,
        // "X" 2, "-" 3 and "=" 4.
        static const QString ops = QStringLiteral("/+X-=");
        for (const QString& t : secuencia.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (t == QLatin1String("Euros"))
                v->botonEuros()->trigger();
            else if (t == QLatin1String("Pesetas"))
                v->botonPesetas()->trigger();
            else if (t == QLatin1String("CE"))
                v->CancelEntry()->click();
            else if (t == QLatin1String("C"))
                v->Cancel()->click();
            else if (t == QLatin1String("Borrar"))
                v->Borrar()->click();
            else if (t == QLatin1String("."))
                v->Decimal()->click();
            else if (t == QLatin1String("%"))
                v->Percent()->click();
            else if (t.size() == 1 && ops.contains(t))
                v->Operator(int(ops.indexOf(t)))->click();
            else
                for (QChar c : t)
                    v->Number(c.digitValue())->click();
        }
    }
};

TEST_F(Calculadora, KeySequencesLeaveTheirDisplay)
{
    struct Caso {
        const char* teclas;
        const char* pantalla;
    };
    // Operators apply from left to right: 2 + 3 X 4 is 5 times 4, 20. A minus with no number
    // before it is a sign, so 5 - - 3 is 8. Percent after "+" leaves the percentage alone, 20 from
    // 200 and 10. A conversion rounds to cents and the sum goes on from the rounded amount: 1000
    // pesetas are 6,01 euros, and 1 more makes 7,01. Pesetas only takes back a conversion; without
    // one, or after C, the entry stays.
    const Caso casos[] = {
        {"", "0,"},
        {"7 + 8 =", "15"},
        {"2 + 3 X 4 =", "20"},
        {"- 5 + 2 =", "-3"},
        {"5 - - 3 =", "8"},
        {"1 . 5 . 2", "1,52"},
        {"200 + 10 % =", "20"},
        {"200 X 10 % =", "20"},
        {"50 %", "0,5"},
        {"5 + 3 CE 4 =", "9"},
        {"123 Borrar", "12,"},
        {"12 . 5 Borrar", "12,"},
        {"5 Borrar", "0,"},
        {"40 + 5 = Borrar", "4,"},
        {"0 0", "00,"},
        {". 5", "0,5"},
        {"- . 5 + 1 =", "0,5"},
        {"7 + 8 = X 2 =", "30"},
        {"7 + 8 = 3 + 1 =", "4"},
        {"1 / 3 =", "0,333333333333333"},
        {"0 . 1 + 0 . 2 =", "0,3"},
        {"999999 X 999999 X 999999 =", "9,99997000003E+17"},
        {"1000 Euros", "6,01"},
        {"1000 Euros Pesetas", "1.000,"},
        {"1000 Euros Euros", "6,01"},
        {"1000 Pesetas", "1000,"},
        {"1000 Euros C 5 Pesetas", "5,"},
        {"1000 Euros + 1 =", "7,01"},
        {"8 Euros 3", "03,"},
    };
    for (const Caso& c : casos) {
        // A new window for each row, so that no operand, pending operator or conversion passes
        // from one sequence to the next.
        frmUtiCalculadora v;
        pulsa_botones(&v, QString::fromUtf8(c.teclas));
        EXPECT_EQ(v.Readout()->text(), QString::fromUtf8(c.pantalla)) << c.teclas;
    }
    EXPECT_TRUE(g().mostrados.isEmpty());
}

// After the refusal the machine holds one operand, 9, and no division is left waiting for a second
// one. So "+ 1 =" counts on from 9 and shows 10.
TEST_F(Calculadora, DivisionByZeroKeepsTheFirstOperand)
{
    frmUtiCalculadora v;
    pulsa_botones(&v, QStringLiteral("9 / 0 ="));
    ASSERT_EQ(g().mostrados.size(), 1);
    EXPECT_EQ(g().ultimo()->texto, "Imposible dividir entre cero");
    EXPECT_EQ(g().ultimo()->titulo, "Calculadora");
    EXPECT_EQ(g().ultimo()->icono, Icono::Exclamacion);
    EXPECT_EQ(v.Readout()->text(), "9,");
    EXPECT_EQ(v.maquina().operandos(), 1);
    EXPECT_EQ(v.maquina().pendiente(), QLatin1Char('='));
    // The calculation goes on from the first operand.
    pulsa_botones(&v, QStringLiteral("+ 1 ="));
    EXPECT_EQ(v.Readout()->text(), "10");
}

TEST_F(Calculadora, TheKeyboardActsAsTheButtons)
{
    frmUtiCalculadora* v = abre_calculadora();
    ASSERT_NE(v, nullptr);
    auto tecla = [v](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(v, k, m); };
    tecla(Qt::Key_1);
    tecla(Qt::Key_2, Qt::KeypadModifier);
    tecla(Qt::Key_Plus, Qt::KeypadModifier);
    tecla(Qt::Key_8);
    // Shift+0 acts as "=", and Shift+5 further down as "%": 12 + 8 gives 20.
    tecla(Qt::Key_0, Qt::ShiftModifier);
    EXPECT_EQ(v->Readout()->text(), "20");
    tecla(Qt::Key_Asterisk, Qt::KeypadModifier);
    tecla(Qt::Key_5, Qt::KeypadModifier);
    tecla(Qt::Key_0);
    // After "X" the percent first shows the entry divided by 100, 50 as 0,5; the "=" that follows
    // multiplies 20 by it and shows 10.
    tecla(Qt::Key_5, Qt::ShiftModifier);
    EXPECT_EQ(v->Readout()->text(), "0,5");
    tecla(Qt::Key_Equal);
    EXPECT_EQ(v->Readout()->text(), "10");
    tecla(Qt::Key_Minus, Qt::KeypadModifier);
    tecla(Qt::Key_4);
    tecla(Qt::Key_Slash, Qt::KeypadModifier);
    tecla(Qt::Key_2);
    tecla(Qt::Key_Enter, Qt::KeypadModifier);  // Enter does nothing here
    tecla(Qt::Key_0, Qt::ShiftModifier);
    EXPECT_EQ(v->Readout()->text(), "3");
    tecla(Qt::Key_9);
    tecla(Qt::Key_7);
    tecla(Qt::Key_Backspace);
    EXPECT_EQ(v->Readout()->text(), "9,");
    tecla(Qt::Key_8);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(v->Readout()->text(), "9,");
    // "-" and "/" of the main keys are no operators; the decimal point has no key.
    tecla(Qt::Key_Minus);
    tecla(Qt::Key_Period);
    EXPECT_EQ(v->Readout()->text(), "9,");
    tecla(Qt::Key_E, Qt::ShiftModifier);
    EXPECT_EQ(v->Readout()->text(), "0,");
    EXPECT_EQ(v->maquina().ultima(), MaquinaCalculadora::Entrada::BorradoEntrada);
    tecla(Qt::Key_6);
    tecla(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(v->Readout()->text(), "0,");
    EXPECT_EQ(v->maquina().operandos(), 0);
    EXPECT_EQ(v->maquina().pendiente(), QLatin1Char(' '));

    // Closing may delete the frame, and a QPointer then turns null instead of dangling; the check
    // below accepts a deleted or a hidden frame. Neither v nor the tecla lambda may be used once
    // the deferred deletions have been sent.
    QPointer<QMdiSubWindow> marco = qobject_cast<QMdiSubWindow*>(v->parentWidget());
    tecla(Qt::Key_S, Qt::ControlModifier);
    procesa();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(marco.isNull() || !marco->isVisible());
    EXPECT_TRUE(principal->area()->subWindowList().isEmpty());
}

TEST_F(Calculadora, EachUseOpensAnotherWindowAndDualCurrencyShowsTheConversion)
{
    EXPECT_TRUE(principal->accion(QStringLiteral("mnuUtiCalculadora"))->isEnabled());
    frmUtiCalculadora* a = abre_calculadora();
    frmUtiCalculadora* b = abre_calculadora();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->windowTitle(), "Calculadora");
    pulsa_botones(a, QStringLiteral("12 +"));
    EXPECT_EQ(b->Readout()->text(), "0,");
    EXPECT_TRUE(a->botonEuros()->isVisible());
    EXPECT_TRUE(a->botonPesetas()->isVisible());

    // The main toolbar's button opens one too.
    EXPECT_TRUE(principal->ejecuta_boton(QStringLiteral("calculadora")));
    procesa();
    EXPECT_EQ(principal->area()->subWindowList().size(), 3);

    // Changed while three windows are already open; the check is made on a window opened
    // afterwards.
    vp().MonedaDual = false;
    frmUtiCalculadora* c = abre_calculadora();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->botonEuros()->isVisible());
    EXPECT_FALSE(c->botonPesetas()->isVisible());
}

// Run by hand with TPV_CAPTURAS set to a folder, to look at the window.
TEST_F(Calculadora, DISABLED_Screenshots)
{
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    principal->resize(1024, 700);
    frmUtiCalculadora* v = abre_calculadora();
    ASSERT_NE(v, nullptr);
    pulsa_botones(v, QStringLiteral("1250 . 5"));
    procesa();
    // window() gives the main window, because an MDI child is not a top-level one; parentWidget()
    // gives just the calculator's frame.
    v->window()->grab().save(carpeta + QStringLiteral("/calculadora_principal.png"));
    v->parentWidget()->grab().save(carpeta + QStringLiteral("/calculadora.png"));
    pulsa_botones(v, QStringLiteral("C 12345678901234567890 X 98765432109876 ="));
    procesa();
    v->parentWidget()->grab().save(carpeta + QStringLiteral("/calculadora_larga.png"));
}

}  // namespace

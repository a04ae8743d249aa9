// The label-sheet settings window, driven headless: what it shows, how its fields rewrite and
// filter what is typed, its spin buttons, its focus order, and what it writes (all nineteen
// keys on Aceptar, nothing on Cancelar or Esc, nothing when the sheet cannot hold a label).

#include "base/ajustes.h"
#include "options/opciones_etiquetas.h"
#include "options/registro_opciones.h"
#include "platform/impresoras.h"
#include "rules/etiquetas_banco/hoja_etiquetas.h"
#include "shell/registro_ventanas.h"
#include "support/dialogos_guion.h"
#include "support/hojas_etiquetas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace tpv {
namespace {

using F = frmOpcionesEtiquetas;

// Sends one key press per character straight to the widget, which needs neither focus nor a shown
// window. The key code is 0, so a field has just the character's text to judge by, and one it
// refuses simply does not appear.
void teclea(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        QKeyEvent pulsa(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &pulsa);
    }
}

// Makes the field act as if it were left with Tab, without moving the real focus. That lets the
// rewriting on leaving be tested on a window that is not shown.
void sal_de(QWidget* w)
{
    QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &sale);
}

// Keys 0 to 13 follow the numbers of the length fields. After them come the font family (14), its
// size (15), and bold, italic and underline (16 to 18), stored as "Si" or "No".
QString guardado(int i) { return lee_ajuste(SeccionEtiquetas, claves_etiquetas().at(i).clave); }

// Reads the keys in the order of claves_etiquetas, so the result can be compared with a plain
// list. Joined into one string, it is empty when no key holds a value.
QStringList todo_guardado()
{
    QStringList r;
    for (const auto& c : claves_etiquetas())
        r << lee_ajuste(SeccionEtiquetas, c.clave);
    return r;
}

// Has to be called before the window is built, because the window reads its settings on
// construction.
void guarda(int i, const QString& v) { escribe_ajuste(SeccionEtiquetas, claves_etiquetas().at(i).clave, v); }

// Covers the fourteen length fields; the font and its size are checked apart.
QStringList longitudes(const F& w)
{
    QStringList r;
    for (int i = 0; i < 14; ++i)
        r << w.bdCampo(i)->text();
    return r;
}

// In field order: page width and height, page margins (top, left, right, bottom), label width and
// height, inner margins, and the distances between labels. They fill a page: 210 / 70 gives 3
// columns, and (297 - 9 - 8) / 35 gives 8 rows.
const QStringList Defectos = {"210", "297", "9", "0", "0", "8", "70", "35", "1", "1", "1", "1", "0", "0"};

TEST(LabelSettingsWindow, FirstOpeningShowsTheDefaultsAndAceptarStoresExactlyThem)
{
    prueba::GuionInstalado guion;
    F w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Opciones de Etiquetas"));
    EXPECT_EQ(longitudes(w), Defectos);
    EXPECT_EQ(w.bdCampo(F::CampoFuente)->text(), QStringLiteral("10"));
    EXPECT_FALSE(w.chkNegrita->isChecked() || w.chkCursiva->isChecked() || w.chkSubrayado->isChecked());
    // "Arial" when the system has it, else the family the system prints in its place: never a
    // failure and never an empty choice.
    const QStringList familias = fuentes_impresora();
    ASSERT_FALSE(familias.isEmpty());
    EXPECT_EQ(w.comFuente->count(), familias.size());
    EXPECT_TRUE(familias.contains(w.comFuente->currentText()));
    if (familias.contains(QStringLiteral("Arial")))
        EXPECT_EQ(w.comFuente->currentText(), QStringLiteral("Arial"));
    // Opening the window shows defaults but stores none of them; the same keys are filled further
    // down by the click.
    EXPECT_TRUE(todo_guardado().join(QString()).isEmpty());

    w.btnAceptar->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(guion->mostrados.isEmpty());
    // The fourteen lengths plus the family, the size and three "No" make the nineteen keys. The
    // family is taken from the window because it depends on the fonts of the system.
    QStringList esperado = Defectos;
    esperado << w.comFuente->currentText() << "10" << "No" << "No" << "No";
    EXPECT_EQ(todo_guardado(), esperado);
}

TEST(LabelSettingsWindow, ShowsAStoredZeroButTheDefaultForAnEmptyKey)
{
    // A stored "0" is a value and is shown, while an empty string counts as not stored and shows
    // the default, 70 for key 6.
    guarda(2, "0");
    guarda(6, "");
    guarda(7, "50");
    // The size is shown as the text stored, leading zero included.
    guarda(15, "012");
    guarda(16, "Si");
    // The comparison is case-sensitive: "Si" ticks the box and "si" does not.
    guarda(17, "si");
    F w;
    EXPECT_EQ(w.bdCampo(2)->text(), QStringLiteral("0"));
    EXPECT_EQ(w.bdCampo(6)->text(), QStringLiteral("70"));
    EXPECT_EQ(w.bdCampo(7)->text(), QStringLiteral("50"));
    EXPECT_EQ(w.bdCampo(F::CampoFuente)->text(), QStringLiteral("012"));
    EXPECT_TRUE(w.chkNegrita->isChecked());
    EXPECT_FALSE(w.chkCursiva->isChecked());
}

TEST(LabelSettingsWindow, AStoredFontIsSelectedAndAMissingOneGivesWayWithoutAnError)
{
    const QStringList familias = fuentes_impresora();
    // With two families or more, the first and the last differ, so a window that always chose the
    // same entry would fail one of the two rounds.
    ASSERT_GE(familias.size(), 2);
    for (const QString& nombre : {familias.first(), familias.last()}) {
        guarda(14, nombre);
        F w;
        EXPECT_EQ(w.comFuente->currentText(), nombre);
    }
    prueba::GuionInstalado guion;
    // A family the list does not hold must still leave some entry chosen, with no dialog raised.
    guarda(14, QStringLiteral("Familia Que No Existe 3OF9"));
    F w;
    EXPECT_GE(w.comFuente->currentIndex(), 0);
    EXPECT_TRUE(familias.contains(w.comFuente->currentText()));
    EXPECT_TRUE(guion->mostrados.isEmpty());
    EXPECT_EQ(longitudes(w), Defectos);  // the rest of the reading went on
}

TEST(LabelSettingsWindow, LeavingALengthRewritesItAsTheNumberItReads)
{
    F w;
    struct Caso {
        const char* escrito;
        const char* queda;
    };
    // A point groups thousands and a comma marks decimals, so "1000" becomes "1.000" and "2,50"
    // becomes "2,5". Text that is no number reads as 0, but an empty field stays empty. Leaving
    // does not check ranges either: "-5" is kept until the sheet is accepted.
    const Caso casos[] = {
        {"1000", "1.000"}, {"007", "7"}, {"2,50", "2,5"}, {"-", "0"}, {"-5", "-5"}, {"", ""}, {"xyz", "0"},
    };
    for (const Caso& c : casos) {
        w.bdCampo(3)->setText(QString::fromUtf8(c.escrito));
        sal_de(w.bdCampo(3));
        EXPECT_EQ(w.bdCampo(3)->text(), QString::fromUtf8(c.queda)) << c.escrito;
    }
    // The font size is kept as typed.
    w.bdCampo(F::CampoFuente)->setText("012");
    sal_de(w.bdCampo(F::CampoFuente));
    EXPECT_EQ(w.bdCampo(F::CampoFuente)->text(), QStringLiteral("012"));
}

// A sheet stored with points for the decimals is the sheet it says: leaving one of its lengths
// rewrites it as its decimal, a spin button steps from it, and "&Aceptar" takes the sheet,
// storing the untouched lengths as they stand.
TEST(LabelSettingsWindow, ASheetStoredWithPointsIsReadAsItsDecimals)
{
    // This sheet has labels of 63.5 by 33.9 mm, 3 across and 8 down, with its decimals written
    // with points.
    prueba::guarda_hoja(prueba::con_puntos(prueba::hoja_24().textos));
    prueba::GuionInstalado guion;
    F w;
    EXPECT_EQ(w.bdCampo(7)->text(), QStringLiteral("33.9"));
    // Leaves just field 7, so that the two stored keys below can differ: 7 was rewritten as
    // "33,9", while 6 was not left and keeps "63.5".
    sal_de(w.bdCampo(7));
    EXPECT_EQ(w.bdCampo(7)->text(), QStringLiteral("33,9"));

    w.btnAceptar->click();
    EXPECT_EQ(guion->textos(), QStringList());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(guardado(7), QStringLiteral("33,9"));
    EXPECT_EQ(guardado(6), QStringLiteral("63.5"));
    // The stored sheet now mixes commas and points, and the reader still gets 3 columns and 8 rows
    // from it.
    const HojaEtiquetas h = lee_hoja_etiquetas();
    EXPECT_EQ(h.columnas(), 3);
    EXPECT_EQ(h.filas(), 8);

    F otra;
    EXPECT_EQ(otra.bdCampo(2)->text(), QStringLiteral("12.9"));
    // The button reads "12.9" as 12.9, adds one and writes the result with a comma. Taken as
    // grouped thousands it would have been 129 and out of range.
    otra.updownCampo(2)->sube();
    EXPECT_EQ(otra.bdCampo(2)->text(), QStringLiteral("13,9"));
}

TEST(LabelSettingsWindow, TypingFiltersLengthsAndTheFontSize)
{
    F w;
    // Emptied first, or the keys would be added to the default already in the field.
    w.bdCampo(0)->clear();
    // The leading minus and the first comma stay; the letters and the second comma are dropped,
    // which leaves "-12,53".
    teclea(w.bdCampo(0), "-1a2,5,3x");
    EXPECT_EQ(w.bdCampo(0)->text(), QStringLiteral("-12,53"));
    w.bdCampo(1)->clear();
    // A typed point is turned into the decimal comma instead of being refused.
    teclea(w.bdCampo(1), "7.5");
    EXPECT_EQ(w.bdCampo(1)->text(), QStringLiteral("7,5"));
    w.bdCampo(F::CampoFuente)->clear();
    // The size takes digits alone, with no sign or decimals, so 0, 1 and 2 are what remains.
    teclea(w.bdCampo(F::CampoFuente), "0-1,2a");
    EXPECT_EQ(w.bdCampo(F::CampoFuente)->text(), QStringLiteral("012"));
}

TEST(LabelSettingsWindow, SpinButtonsStepWithinTheirRanges)
{
    F w;
    struct Caso {
        int campo, minimo, maximo;
    };
    const Caso casos[] = {{0, 1, 999}, {1, 1, 999}, {2, 0, 99}, {6, 1, 999}, {7, 1, 999},
                          {11, 0, 99}, {12, 0, 999}, {F::CampoFuente, 6, 99}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        FlechasCampo* f = w.updownCampo(c.campo);
        EXPECT_EQ(f->minimo(), c.minimo);
        EXPECT_EQ(f->maximo(), c.maximo);
        // Starts one step short of the limit and steps twice: for field 2, 98 goes to 99 and the
        // second step stays there. The lower limit is tried the same way, 1 to 0 and 0 again.
        w.bdCampo(c.campo)->setText(QString::number(c.maximo - 1));
        f->sube();
        f->sube();
        EXPECT_EQ(w.bdCampo(c.campo)->text(), QString::number(c.maximo));
        w.bdCampo(c.campo)->setText(QString::number(c.minimo + 1));
        f->baja();
        f->baja();
        EXPECT_EQ(w.bdCampo(c.campo)->text(), QString::number(c.minimo));
    }
    // It steps by one from the number typed, its decimals kept and never beyond the range; one
    // outside its range is brought into it first; an empty field starts from the button's own
    // value.
    struct Paso {
        int campo;
        const char* escrito;
        bool sube;
        const char* queda;
    };
    // Clipped at the end: "98,5" up would be 99,5 and stops at 99. Clipped before the step: "-40"
    // becomes 1 and goes up to 2, and "150,5" becomes 99 and goes down to 98. The empty field 0
    // gives 211, from 210, although the same button had just written 999, so its own value is not
    // the last number it wrote.
    const Paso pasos[] = {
        {2, "12,9", true, "13,9"},   {7, "7,2", false, "6,2"},    {6, "69,6", true, "70,6"},
        {12, "0,25", true, "1,25"},  {3, "98,5", true, "99"},     {6, "1,5", false, "1"},
        {0, "998,75", true, "999"},  {8, "0,4", false, "0"},      {7, "33.9", false, "32,9"},
        {6, "-40", true, "2"},       {4, "150,5", false, "98"},   {0, "", true, "211"},
        {6, "70", true, "71"},       {F::CampoFuente, "012", true, "13"},
    };
    for (const Paso& p : pasos) {
        w.bdCampo(p.campo)->setText(QString::fromUtf8(p.escrito));
        p.sube ? w.updownCampo(p.campo)->sube() : w.updownCampo(p.campo)->baja();
        EXPECT_EQ(w.bdCampo(p.campo)->text(), QString::fromUtf8(p.queda))
            << p.campo << " " << p.escrito << (p.sube ? " up" : " down");
    }
}

TEST(LabelSettingsWindow, RefusesASheetThatCannotHoldALabelAndStaysOpen)
{
    struct Caso {
        int campo;
        const char* valor;
        QString mensaje;
    };
    // The last two cases come from the default margins: the width leaves 210 - 0 - 0 = 210 mm, and
    // the height 297 - 9 - 8 = 280 mm. A page width of 0 could not hold the label either, yet its
    // own message appears, so the sign checks come before the fit. A lone "-" reads as zero.
    const Caso casos[] = {
        {0, "0", QStringLiteral("El ancho de la página ha de ser mayor que cero.")},
        {1, "-297", QStringLiteral("El alto de la página ha de ser mayor que cero.")},
        {6, "0", QStringLiteral("El ancho de la etiqueta ha de ser mayor que cero.")},
        {7, "-", QStringLiteral("El alto de la etiqueta ha de ser mayor que cero.")},
        {3, "-5", QStringLiteral("El margen izquierdo de la página no puede ser negativo.")},
        {11, "-1", QStringLiteral("El margen inferior de la etiqueta no puede ser negativo.")},
        {12, "-2", QStringLiteral("La distancia horizontal entre etiquetas no puede ser negativa.")},
        {F::CampoFuente, "0", QStringLiteral("El tamaño de la letra ha de ser mayor que cero.")},
        {6, "250", QStringLiteral("La etiqueta no cabe en la página: mide 250 mm de ancho y la página deja 210 mm entre sus márgenes.")},
        {7, "290", QStringLiteral("La etiqueta no cabe en la página: mide 290 mm de alto y la página deja 280 mm entre sus márgenes.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        // A new script for each case, so the count of one dialog belongs to this case alone and
        // shows that the checks stop at the first refusal.
        prueba::GuionInstalado guion;
        F w;
        // Needed for the visibility check below, since a window that was not shown would count as
        // closed.
        w.show();
        w.bdCampo(c.campo)->setText(QString::fromUtf8(c.valor));
        w.btnAceptar->click();
        ASSERT_EQ(guion->mostrados.size(), 1);
        EXPECT_EQ(guion->mostrados[0].texto, c.mensaje);
        EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Opciones de Etiquetas"));
        EXPECT_EQ(guion->mostrados[0].icono, Icono::Exclamacion);
        EXPECT_TRUE(w.isVisible());
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_TRUE(todo_guardado().join(QString()).isEmpty());
        w.close();
    }
}

TEST(LabelSettingsWindow, ZeroMarginsAndAnEmptiedFieldAreStoredAsTheyStand)
{
    prueba::GuionInstalado guion;
    F w;
    w.bdCampo(2)->setText("0");
    w.bdCampo(8)->setText("0");
    w.bdCampo(7)->clear();
    w.bdCampo(12)->setText("2,5");
    w.chkSubrayado->setChecked(true);
    w.btnAceptar->click();
    EXPECT_TRUE(guion->mostrados.isEmpty());
    EXPECT_EQ(guardado(2), QStringLiteral("0"));
    EXPECT_EQ(guardado(8), QStringLiteral("0"));
    // The emptied height is stored empty, not as its default, so the reader is the one that
    // supplies 35 below.
    EXPECT_EQ(guardado(7), QString());
    EXPECT_EQ(guardado(12), QStringLiteral("2,5"));
    EXPECT_EQ(guardado(18), QStringLiteral("Si"));
    // The readers take the zero top margin and the empty height as their defaults.
    const HojaEtiquetas h = lee_hoja_etiquetas();
    EXPECT_EQ(h.margen_superior, 9);
    EXPECT_EQ(h.alto, 35);
    EXPECT_EQ(h.interior_superior, 1);
    EXPECT_DOUBLE_EQ(h.distancia_horizontal, 2.5);
    EXPECT_TRUE(h.subrayado);
}

TEST(LabelSettingsWindow, ALabelThatFitsOnlyWithAZeroMarginTheReadersWouldNotTakeIsRefused)
{
    // The window shows and stores the zero margins, but the label printers read them as 9 and
    // 8 mm: a label 290 mm high fits the 297 mm typed and not the 280 mm printed.
    prueba::GuionInstalado guion;
    F w;
    // As typed, the page leaves 297 - 0 - 0 = 297 mm, enough for 290. The check uses the margins
    // as the readers see them, 297 - 9 - 8 = 280, and refuses.
    w.bdCampo(2)->setText("0");
    w.bdCampo(5)->setText("0");
    w.bdCampo(7)->setText("290");  // fits in 297 mm, not in the 280 mm the readers leave
    w.btnAceptar->click();
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto,
              QStringLiteral("La etiqueta no cabe en la página: mide 290 mm de alto y la página deja 280 mm entre sus márgenes."));
    EXPECT_TRUE(todo_guardado().join(QString()).isEmpty());
}

TEST(LabelSettingsWindow, CancelarEscAndTheCloseBoxWriteNothing)
{
    // A known stored width tells "left as it was" apart from "never written": key 0 must still
    // read 200, while keys 6 and 16 must still be empty.
    guarda(0, "200");
    for (int forma = 0; forma < 3; ++forma) {
        SCOPED_TRACE(forma);
        F w;
        w.show();
        QApplication::setActiveWindow(&w);
        w.bdCampo(0)->setText("150");
        w.bdCampo(6)->setText("40");
        w.chkNegrita->setChecked(true);
        if (forma == 0) {
            w.btnCancelar->click();
        } else if (forma == 1) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Sent to a field and not to the window, so the key has to find its way up from the
            // field to the dialog, as it does when someone is typing.
            QApplication::sendEvent(w.bdCampo(6), &esc);
        } else {
            w.close();
        }
        QApplication::processEvents();
        EXPECT_FALSE(w.isVisible());
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_EQ(guardado(0), QStringLiteral("200"));
        EXPECT_EQ(guardado(6), QString());
        EXPECT_EQ(guardado(16), QString());
    }
}

TEST(LabelSettingsWindow, EnterMovesAlongTheFocusOrder)
{
    F w;
    // Keyboard focus needs a visible, active window; without these two lines focusWidget would not
    // follow setFocus.
    w.show();
    QApplication::setActiveWindow(&w);
    struct Paso {
        QWidget* desde;
        QWidget* hacia;
    };
    // Picks the joints of the order: between two lengths, from the last length to the font list,
    // on to its size and the boxes, and from the last box to the button.
    const Paso pasos[] = {
        {w.bdCampo(0), w.bdCampo(1)},
        {w.bdCampo(13), w.comFuente},
        {w.comFuente, w.bdCampo(F::CampoFuente)},
        {w.bdCampo(F::CampoFuente), w.chkNegrita},
        {w.chkSubrayado, w.btnAceptar},
    };
    for (const Paso& p : pasos) {
        p.desde->setFocus();
        // Lets the change of focus settle before the key is sent, and again afterwards before the
        // result is read.
        QApplication::processEvents();
        QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(p.desde, &intro);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), p.hacia) << p.desde->objectName().toStdString();
    }
    // Enter on "&Aceptar" moves on too: it neither stores nor closes.
    w.btnAceptar->setFocus();
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w.btnAceptar, &intro);
    QApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    // Had Enter pressed the button, key 0 would now hold the default "210".
    EXPECT_EQ(guardado(0), QString());
    w.close();
}

TEST(LabelSettingsWindow, SixFramesWithTheirCaptions)
{
    F w;
    QStringList marcos;
    for (int i = 0; i < 6; ++i)
        marcos << w.frameCampo(i)->title();
    EXPECT_EQ(marcos, (QStringList{"Tamaño de la página", "Márgenes de la página", "Tamaño de la etiqueta",
                                   "Márgenes de la etiqueta", "Distancia entre etiquetas", "Tipo de letra"}));
    EXPECT_EQ(w.etiCampo(4)->text(), QStringLiteral("Derecho:"));
    EXPECT_EQ(w.etiCampo(12)->text(), QStringLiteral("Horizontal:"));
    EXPECT_EQ(w.etiCampo(F::CampoFuente)->text(), QStringLiteral("Tamaño:"));
    // Being an ancestor shows that the control really sits inside that frame, which the captions
    // alone would not prove.
    EXPECT_TRUE(w.frameCampo(5)->isAncestorOf(w.comFuente));
    EXPECT_TRUE(w.frameCampo(2)->isAncestorOf(w.bdCampo(7)));
    EXPECT_EQ(w.btnAceptar->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(w.btnCancelar->text(), QStringLiteral("&Cancelar"));
    // A default button would be pressed by Enter from other fields, against the rule that Enter
    // moves along the focus order.
    EXPECT_FALSE(w.btnAceptar->isDefault() || w.btnCancelar->isDefault());
    EXPECT_FALSE(w.comFuente->isEditable());
}

TEST(LabelSettingsWindow, OpensModallyByItsCallAndByName)
{
    registra_ventanas_opciones();
    // The window made by name comes back as a plain QWidget that the test owns; the cast proves
    // which class was registered. Registration has to come first.
    std::unique_ptr<QWidget> v(crea_ventana(QStringLiteral("frmOpcionesEtiquetas")));
    EXPECT_NE(qobject_cast<frmOpcionesEtiquetas*>(v.get()), nullptr);

    prueba::GuionInstalado guion;
    // Set before the call that opens the window, because that call is modal: the function plays
    // the operator while the dialog is open and hands back its result. The cast to a reference
    // throws if some other dialog is opened.
    guion->en_modal([](QDialog& d) {
        auto& w = dynamic_cast<frmOpcionesEtiquetas&>(d);
        w.bdCampo(6)->setText("50");
        w.btnAceptar->click();
        return d.result();
    });
    abre_opciones_etiquetas(nullptr);
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].tipo, prueba::DialogoMostrado::Tipo::Modal);
    EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Opciones de Etiquetas"));
    EXPECT_EQ(guardado(6), QStringLiteral("50"));
    // The accepted width of 50 reaches the reader: 210 / 50 is 4.2, which gives 4 whole columns.
    EXPECT_EQ(lee_hoja_etiquetas().columnas(), 4);
}

}  // namespace
}  // namespace tpv

// Behaviour shared by every window: panel, toolbar, entry fields, key filters, centring, sorting
// and wording.
#include "shell/formularios.h"

#include "platform/ventana_raiz.h"
#include "base/ajustes.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace tpv;
using tpv::prueba::GuionInstalado;

namespace {

// Exercises the free functions that the windows share, on real Qt widgets and with scripted
// message boxes. Most tests build a small window, call one function and read the result back from
// the widget, the panel texts or the list of dialogs shown. Focus matters throughout: several
// functions work on whichever field has it, so the helpers activate the window and run the event
// loop before anything is checked. Table-driven tests set up their inputs afresh for each row. The
// last test stands outside the fixture and sends real mouse events to a list header.
class Formularios : public ::testing::Test {
protected:
    // Resets on both sides of a test, since panel texts and settings are written through free
    // functions and could otherwise reach the next test.
    void SetUp() override { prueba::reinicia_estado(); }
    void TearDown() override { prueba::reinicia_estado(); }
};

// Shows a window and makes it the active one, so that the focus moves as on screen.
void activa(QWidget& w)
{
    w.show();
    w.activateWindow();
    // Without an active window, setFocus() would not make a field the application's focus widget,
    // and the focus checks below would fail.
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
}

// A window with three fields in a column.
struct VentanaCampos {
    // Owns the three fields as their parent, so the raw pointers are valid for as long as this
    // struct lives.
    QWidget ventana;
    QLineEdit* campos[3];
    VentanaCampos()
    {
        auto* capa = new QVBoxLayout(&ventana);
        // Qt's default tab order is the order of creation, so moving on from campos[0] reaches
        // campos[1] and then campos[2].
        for (auto*& c : campos) {
            c = new QLineEdit(&ventana);
            capa->addWidget(c);
        }
        // The date check takes this title for its message box.
        ventana.setWindowTitle(QStringLiteral("Recibos de Clientes"));
        activa(ventana);
        // Tests using this window begin with the focus in the first field.
        campos[0]->setFocus();
        QCoreApplication::processEvents();
    }
};

TEST_F(Formularios, LimpiaMensajeEmptiesTheFirstPanel)
{
    escribe_panel(1, QStringLiteral("Añadir un registro"));
    // The second panel is the control: its text has to survive the clearing.
    escribe_panel(2, QStringLiteral("/datos"));
    limpia_mensaje();
    EXPECT_EQ(texto_panel(1), QString());
    EXPECT_EQ(texto_panel(2), QStringLiteral("/datos"));
}

// Group 1 covers add, help and exit, and group 2 covers save and cancel. A button in neither
// group, here "borrar", keeps its state whatever is asked, and an unknown group such as 3 changes
// nothing.
TEST_F(Formularios, HabilitaBotonesByGroup)
{
    QToolBar barra;
    const QStringList claves = {BotonAnadir, BotonAyuda, BotonSalir, BotonGuardar, BotonCancelar,
                                QStringLiteral("borrar")};
    for (const QString& c : claves)
        barra.addAction(c)->setObjectName(c);
    // Gives one digit per button in bar order, so "111001" means that only save and cancel are
    // disabled.
    auto estados = [&] {
        QString s;
        for (QAction* a : barra.actions())
            s += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    habilita_botones(&barra, 2, false);
    EXPECT_EQ(estados(), QStringLiteral("111001"));
    // Group 2 is still disabled from the call before, which leaves "borrar" alone enabled.
    habilita_botones(&barra, 1, false);
    EXPECT_EQ(estados(), QStringLiteral("000001"));
    habilita_botones(&barra, 3, true);
    EXPECT_EQ(estados(), QStringLiteral("000001"));
    habilita_botones(&barra, 1, true);
    EXPECT_EQ(estados(), QStringLiteral("111001"));
    habilita_botones(&barra, 2, true);
    EXPECT_EQ(estados(), QStringLiteral("111111"));
}

// The result is a position counted from 1, with 0 for no button. A button covers the range from
// just after its left edge up to and including its right edge, so where two buttons touch, the
// shared pixel belongs to the one on the left.
TEST_F(Formularios, ButtonUnderThePointerExcludesTheLeftEdge)
{
    QToolBar barra;
    barra.addAction(QStringLiteral("Uno"));
    barra.addAction(QStringLiteral("Dos"));
    // The separator is an action too and takes a position, which makes "Tres" number 4 rather than
    // 3.
    barra.addSeparator();
    barra.addAction(QStringLiteral("Tres"));
    barra.resize(400, 40);
    // The buttons get their final geometry only once the bar is shown and its events have run.
    barra.show();
    QCoreApplication::processEvents();

    const QList<QAction*> acciones = barra.actions();
    ASSERT_EQ(acciones.size(), 4);
    const QWidget* primero = barra.widgetForAction(acciones.first());
    // Exactly on the left edge of the first button there is no button yet.
    EXPECT_EQ(boton_bajo_cursor(&barra, primero->x()), 0);
    EXPECT_EQ(boton_bajo_cursor(&barra, -5), 0);
    for (int i = 0; i < acciones.size(); ++i) {
        const QWidget* w = barra.widgetForAction(acciones.at(i));
        ASSERT_NE(w, nullptr);
        // Half a pixel inside is enough, so the position has to be handled as a fraction and not
        // cut to a whole number.
        EXPECT_EQ(boton_bajo_cursor(&barra, w->x() + 0.5), i + 1) << i;
        EXPECT_EQ(boton_bajo_cursor(&barra, w->x() + w->width()), i + 1) << i;  // the right edge belongs
    }
    const QWidget* ultimo = barra.widgetForAction(acciones.last());
    EXPECT_EQ(boton_bajo_cursor(&barra, ultimo->x() + ultimo->width() + 1), 0);
}

// The function returns true when the field is missing, that is, when the caller has to stop. It
// then shows one message and puts the focus on the field.
TEST_F(Formularios, RequiredField)
{
    GuionInstalado guion;
    VentanaCampos v;
    QLabel etiqueta(QStringLiteral("Numero Recibo:"));

    v.campos[1]->setText(QStringLiteral(" "));  // a blank counts as filled
    EXPECT_FALSE(campo_obligatorio(v.campos[1], &etiqueta, QStringLiteral("Recibos")));
    EXPECT_TRUE(guion->mostrados.isEmpty());

    // campos[2] was never filled. The focus was on campos[0], so finding it here later shows that
    // the call moved it.
    EXPECT_TRUE(campo_obligatorio(v.campos[2], &etiqueta, QStringLiteral("Recibos")));
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->ultimo()->texto, QStringLiteral("Numero Recibo. Campo a rellenar obligatorio."));
    EXPECT_EQ(guion->ultimo()->titulo, QStringLiteral("Recibos"));
    EXPECT_EQ(guion->ultimo()->icono, Icono::Informacion);
    EXPECT_EQ(QApplication::focusWidget(), v.campos[2]);

    // This overload takes the caption as text instead of a label. An editable combo is judged by
    // its edit text, so typing "1" is enough without any item in the list.
    QComboBox combo;
    combo.setEditable(true);
    EXPECT_TRUE(campo_obligatorio(&combo, QStringLiteral("Zona:"), QString()));
    EXPECT_EQ(guion->ultimo()->texto, QStringLiteral("Zona. Campo a rellenar obligatorio."));
    combo.setEditText(QStringLiteral("1"));
    EXPECT_FALSE(campo_obligatorio(&combo, QStringLiteral("Zona:"), QString()));
}

// The caption loses its final colon and the blanks around it, and ". Campo a rellenar
// obligatorio." follows. Dots and brackets inside the caption stay: "Tabla Dto. (0-9):" gives
// "Tabla Dto. (0-9)".
TEST_F(Formularios, RequiredFieldMessageNamesTheCaptionWithoutItsColon)
{
    const struct {
        const char* rotulo;
        bool atajo;  // the label has a buddy, so its "&" marks the shortcut
        const char* mensaje;
    } casos[] = {
        {"Desde:", false, "Desde. Campo a rellenar obligatorio."},
        {"Razón Social:", false, "Razón Social. Campo a rellenar obligatorio."},
        {"Desde Número:", false, "Desde Número. Campo a rellenar obligatorio."},
        {"Num. Pagos:", false, "Num. Pagos. Campo a rellenar obligatorio."},
        {"Desde Código", false, "Desde Código. Campo a rellenar obligatorio."},
        {"Hasta: ", false, "Hasta. Campo a rellenar obligatorio."},
        {"Código :", false, "Código. Campo a rellenar obligatorio."},
        {"&Código:", true, "Código. Campo a rellenar obligatorio."},
        {"Tabla Dto. (0-9):", true, "Tabla Dto. (0-9). Campo a rellenar obligatorio."},
        {"Pérdidas && Ganancias:", true, "Pérdidas & Ganancias. Campo a rellenar obligatorio."},
        {"I+D & Otros:", false, "I+D & Otros. Campo a rellenar obligatorio."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rotulo);
        GuionInstalado guion;
        VentanaCampos v;
        QLabel etiqueta(QString::fromUtf8(c.rotulo));
        // QLabel treats "&" as a shortcut mark only when it has a buddy. With one, "&Código:"
        // reads "Código" and "&&" reads "&"; without one, the "&" in "I+D & Otros:" is plain text
        // and must be kept.
        if (c.atajo)
            etiqueta.setBuddy(v.campos[0]);
        const QString esperado = QString::fromUtf8(c.mensaje);
        EXPECT_EQ(texto_campo_obligatorio(&etiqueta), esperado);
        ASSERT_TRUE(campo_obligatorio(v.campos[0], &etiqueta, QStringLiteral("Etiquetas")));
        EXPECT_EQ(guion->ultimo()->texto, esperado);
        // Plain text carries no buddy, so the overload that takes text is compared only for
        // captions without a shortcut.
        if (!c.atajo) {
            ASSERT_TRUE(campo_obligatorio(v.campos[0], QString::fromUtf8(c.rotulo), QStringLiteral("Etiquetas")));
            EXPECT_EQ(guion->ultimo()->texto, esperado);
        }
    }
}

// An accepted date is rewritten as dd-MM-yyyy: "150304" becomes "15-03-2004", and "15-03" takes
// the current year. An empty field is valid and shows no message. A refused text is left as typed,
// with a message and the focus back on the field.
TEST_F(Formularios, DateCheck)
{
    const QString este_anyo = QString::number(QDate::currentDate().year());
    const struct {
        const char* tecleado;
        QString queda;  // the field's text afterwards
        bool incorrecta;
    } casos[] = {
        {"150304", QStringLiteral("15-03-2004"), false},
        {"15032004", QStringLiteral("15-03-2004"), false},
        {"1/3/04", QStringLiteral("01-03-2004"), false},
        {"01-03-2004", QStringLiteral("01-03-2004"), false},
        {"15-03", QStringLiteral("15-03-") + este_anyo, false},
        {"", QString(), false},
        {"1503", QStringLiteral("1503"), true},  // four characters are not completed
        // A wrong date stays exactly as typed, the dashes it was tried with left out.
        {"31022004", QStringLiteral("31022004"), true},
        {"31022026", QStringLiteral("31022026"), true},
        {"31-02-2026", QStringLiteral("31-02-2026"), true},
        {"abcdefgh", QStringLiteral("abcdefgh"), true},
        {"  ", QStringLiteral("  "), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        GuionInstalado guion;
        VentanaCampos v;
        v.campos[0]->setText(QString::fromUtf8(c.tecleado));
        // The focus leaves the field first, so that finding it there after a wrong date proves the
        // function brought it back.
        v.campos[1]->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(valida_fecha(v.campos[0]), !c.incorrecta);
        EXPECT_EQ(v.campos[0]->text(), c.queda);
        if (c.incorrecta) {
            ASSERT_EQ(guion->mostrados.size(), 1);
            EXPECT_EQ(guion->ultimo()->texto, QStringLiteral("Fecha incorrecta."));
            // The title comes from the window that holds the field, not from an argument.
            EXPECT_EQ(guion->ultimo()->titulo, QStringLiteral("Recibos de Clientes"));
            EXPECT_EQ(guion->ultimo()->icono, Icono::Informacion);
            EXPECT_EQ(QApplication::focusWidget(), v.campos[0]);
        } else {
            EXPECT_TRUE(guion->mostrados.isEmpty());
        }
        // Leaving the box again says the same and changes nothing more.
        EXPECT_EQ(valida_fecha(v.campos[0]), !c.incorrecta);
        EXPECT_EQ(v.campos[0]->text(), c.queda);
        // Each failing call shows its own message, hence two after the second call. For a good
        // date the second call reads the text already rewritten, which must pass unchanged.
        EXPECT_EQ(guion->mostrados.size(), c.incorrecta ? 2 : 0);
    }
}

TEST_F(Formularios, DateCheckIsTitledWithTheChildWindowThatHoldsTheField)
{
    GuionInstalado guion;
    QMainWindow principal;
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    // The field's top-level window is the main one, whose title differs on purpose: taking the
    // title from there would fail the last check.
    principal.setWindowTitle(QStringLiteral("Tavorino TPV - Empresa"));
    auto* ficha = new QWidget;
    ficha->setWindowTitle(QStringLiteral("Clientes"));
    auto* campo = new QLineEdit(ficha);
    area->addSubWindow(ficha);
    principal.show();
    // Four digits are refused as a date, which is what brings up the message.
    campo->setText(QStringLiteral("1503"));
    EXPECT_FALSE(valida_fecha(campo));
    ASSERT_NE(guion->ultimo(), nullptr);
    EXPECT_EQ(guion->ultimo()->titulo, QStringLiteral("Clientes"));
}

// A month outside 1 to 12 gives 30 days. February follows the Gregorian rule: 2000 divides by 400
// and has 29 days, while 1900 and 2100 divide by 100 but not by 400 and have 28.
TEST_F(Formularios, DaysOfMonthAndLeapYears)
{
    const struct {
        int mes, anyo, dias;
    } casos[] = {
        {2, 2000, 29}, {2, 2100, 28}, {2, 2004, 29}, {2, 2005, 28}, {2, 1900, 28}, {13, 2005, 30},
        {0, 2005, 30}, {1, 2005, 31}, {4, 2005, 30}, {7, 2005, 31}, {8, 2005, 31}, {9, 2005, 30},
        {11, 2005, 30}, {12, 2005, 31},
    };
    for (const auto& c : casos)
        EXPECT_EQ(dias_mes(c.mes, c.anyo), c.dias) << c.mes << "/" << c.anyo;
    // The last day of every month is a real calendar day.
    for (int anyo : {1900, 2000, 2004, 2005})
        for (int mes = 1; mes <= 12; ++mes)
            EXPECT_EQ(dias_mes(mes, anyo), QDate(anyo, mes, 1).daysInMonth());
}

// The result is the key code to let through, or 0 to swallow the key. A dot becomes a comma unless
// the setting is "Si", and a comma is refused when the text already has one. With the setting on,
// a dot passes unchanged however many the text holds, while a second comma is still refused. A
// minus passes only when negatives are allowed, wherever it falls and even if one is there
// already.
TEST_F(Formularios, DecimalKey)
{
    const struct {
        int tecla;
        bool negativos;
        const char* texto;
        bool sin_configuracion_regional;  // "OpcionesTPV"/"NoConfiguracionRegional" = "Si"
        int esperada;
    } casos[] = {
        {'5', false, "12", false, '5'},
        {8, false, "12", false, 8},
        {13, false, "12", false, 13},
        {',', false, "12", false, ','},
        {',', false, "12,50", false, 0},  // the text, not its selection, is looked at
        {'.', false, "12", false, ','},
        {'.', false, "12,5", false, 0},
        {'.', false, "12.5", true, '.'},
        {'.', false, "1.2.5", true, '.'},
        {',', false, "12,5", true, 0},
        {'-', false, "12", false, 0},
        {'-', true, "-12-", false, '-'},
        {'+', true, "12", false, 0},
        {' ', true, "12", false, 0},
        {'/', true, "12", false, 0},
        {'a', true, "12", false, 0},
        {0xF1, true, "12", false, 0},  // ñ
    };
    for (const auto& c : casos) {
        // Written for every row, because the value set for one row would otherwise stay in force
        // for the next.
        escribe_ajuste(ajuste::NoConfiguracionRegional, c.sin_configuracion_regional ? QStringLiteral("Si")
                                                                                      : QStringLiteral("No"));
        EXPECT_EQ(tecla_decimal(c.tecla, c.negativos, QString::fromUtf8(c.texto)), c.esperada)
            << c.tecla << " " << c.texto;
    }
}

// When no text is passed, the function reads the field that has the focus.
TEST_F(Formularios, DecimalKeyLooksAtTheFocusedField)
{
    VentanaCampos v;
    v.campos[0]->setText(QStringLiteral("12,50"));
    // Typing would replace the whole selection, yet the key is refused: the comma in the text
    // counts even when selected.
    v.campos[0]->selectAll();
    EXPECT_EQ(tecla_decimal('.', false), 0);
    // The second field is empty, so the same dot is now accepted and turned into a comma.
    v.campos[1]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(tecla_decimal('.', false), ',');
}

TEST_F(Formularios, IntegerKey)
{
    // The list mixes characters and integers, so its element type must be spelled out; a plain
    // braced list of both would not compile. Codes 8, 13 and 27 pass so that Backspace, Enter and
    // Escape keep working.
    for (int t : std::initializer_list<int>{'0', '5', '9', 8, 13, 27})
        EXPECT_EQ(tecla_entero(t), t) << t;
    for (int t : std::initializer_list<int>{'-', ',', '.', ' ', 'a', '/', '+'})
        EXPECT_EQ(tecla_entero(t), 0) << t;
}

// Turns a key event into the character code that the key filters expect. Keys that yield no usable
// character give 0: Left has no text, and Delete gives 0 although its event carries the character
// 0x7f.
TEST_F(Formularios, KeyCode)
{
    const struct {
        Qt::Key tecla;
        const char* texto;
        int esperado;
    } casos[] = {
        {Qt::Key_A, "a", 'a'},       {Qt::Key_Comma, ",", ','},  {Qt::Key_Return, "\r", 13},
        {Qt::Key_Enter, "\r", 13},   {Qt::Key_Escape, "\x1b", 27}, {Qt::Key_Backspace, "\b", 8},
        {Qt::Key_Delete, "\x7f", 0}, {Qt::Key_Left, "", 0},
    };
    for (const auto& c : casos) {
        QKeyEvent e(QEvent::KeyPress, c.tecla, Qt::NoModifier, QString::fromLatin1(c.texto));
        EXPECT_EQ(codigo_tecla(&e), c.esperado) << c.tecla;
    }
}

// Code 13 moves the focus to the next field, 27 moves it back, and other codes leave it alone. The
// focus goes from field 0 to 1, to 2, back to 1, and stays there on 'a'.
TEST_F(Formularios, EnterKeyMovesTheFocus)
{
    VentanaCampos v;
    tecla_intro(13);
    // Events are run after each step so that the focus change is complete before it is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), v.campos[1]);
    tecla_intro(13);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), v.campos[2]);
    tecla_intro(27);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), v.campos[1]);
    tecla_intro('a');
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), v.campos[1]);
}

TEST_F(Formularios, SelectsTheText)
{
    VentanaCampos v;
    v.campos[0]->setText(QStringLiteral("12,50"));
    v.campos[0]->setCursorPosition(2);
    // Without an argument it works on the focused field, which is campos[0] from the window's
    // constructor.
    selecciona_texto();
    EXPECT_EQ(v.campos[0]->selectedText(), QStringLiteral("12,50"));

    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("Madrid"));
    // The cursor starts away from 0, so the check below shows that it was moved. A combo differs
    // from a line edit here: its cursor goes to the start and nothing is selected.
    combo.lineEdit()->setCursorPosition(4);
    selecciona_texto(&combo);
    EXPECT_EQ(combo.lineEdit()->cursorPosition(), 0);
    EXPECT_FALSE(combo.lineEdit()->hasSelectedText());

    selecciona_texto(nullptr);  // nothing to select: ignored
}

// A main window of 800×600 on the screen with its work area under a toolbar.
struct PrincipalConArea {
    QMainWindow principal;
    // The main window takes ownership of the area in setCentralWidget(), so it needs no delete.
    QMdiArea* area = new QMdiArea;
    PrincipalConArea()
    {
        principal.setCentralWidget(area);
        // The toolbar pushes the area down, so coordinates in the area differ from those in the
        // main window.
        principal.addToolBar(QStringLiteral("Barra"))->addAction(QStringLiteral("Uno"));
        principal.resize(800, 600);
        principal.show();
        pon_ventana_raiz(&principal);
    }
};

TEST_F(Formularios, CentresAWindowInTheInnerArea)
{
    PrincipalConArea p;
    QMdiArea* area = p.area;

    auto* ficha = new QWidget;
    QMdiSubWindow* sub = area->addSubWindow(ficha);
    sub->resize(300, 200);
    sub->show();
    QCoreApplication::processEvents();
    // The viewport is the space where child windows lie, so centring is measured against it and
    // not against the main window.
    const QSize interior = area->viewport()->size();

    centra_formulario(ficha, false);
    const QPoint antes = sub->pos();
    EXPECT_EQ(sub->pos(), antes);

    centra_formulario(ficha);
    // Half of the space left over goes on each side, in whole pixels: in an area of 800 by 560, a
    // window of 300 by 200 would go to (250, 180).
    EXPECT_EQ(sub->pos(), QPoint((interior.width() - 300) / 2, (interior.height() - 200) / 2));
    EXPECT_EQ(sub->size(), QSize(300, 200));

}

TEST_F(Formularios, ACentredChildWindowLiesWholeInTheArea)
{
    // A window centred in an area it does not fit once went up under the toolbar, its title bar
    // out of reach; one that fits is centred, one that does not opens maximised, in either sense.
    PrincipalConArea p;
    QMdiArea* area = p.area;
    QCoreApplication::processEvents();
    // Measured after the events have run, when the layout has given the area its real size.
    const QRect interior = area->viewport()->rect();

    const struct {
        const char* caso;
        // Added to the area's size to get the window's: {-100, 60} is 100 narrower but 60 taller,
        // and exceeding in one direction is enough to maximise. A window of exactly the area's
        // size still counts as fitting.
        QSize exceso;
        bool maximizada;
    } casos[] = {
        {"fits", {-200, -150}, false},
        {"exactly the area", {0, 0}, false},
        {"taller", {-100, 60}, true},
        {"wider", {40, -100}, true},
        {"larger both ways", {100, 60}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto* ficha = new QWidget;
        QMdiSubWindow* sub = area->addSubWindow(ficha);
        sub->resize(interior.size() + c.exceso);
        // Starts partly outside the area, so the containment check passes only if the window was
        // really moved.
        sub->move(-40, -30);
        sub->show();
        centra_formulario(ficha);
        QCoreApplication::processEvents();
        EXPECT_EQ(sub->isMaximized(), c.maximizada);
        EXPECT_TRUE(interior.contains(sub->geometry()));
        if (!c.maximizada)
            EXPECT_EQ(sub->size(), interior.size() + c.exceso);
        // Deleting the subwindow also deletes the form inside it, and the next case starts with an
        // empty area.
        delete sub;
    }

    // A window of a fixed size larger than the area opens maximised too, keeping its size at the
    // area's top left.
    auto* fija = new QWidget;
    // Narrower than the area by 100 and taller by 80. Maximising cannot stretch a widget of fixed
    // size, so its size must come out unchanged.
    fija->setFixedSize(interior.width() - 100, interior.height() + 80);
    QMdiSubWindow* sub = area->addSubWindow(fija);
    sub->show();
    sub->move(-40, -30);
    centra_formulario(fija);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    // Inside the maximised subwindow the form sits at the corner of the contents area, neither
    // centred nor shifted.
    EXPECT_EQ(fija->pos(), sub->contentsRect().topLeft());
    EXPECT_EQ(fija->size(), QSize(interior.width() - 100, interior.height() + 80));
}

TEST_F(Formularios, CentresADialogOverTheMainWindow)
{
    QMainWindow principal;
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    principal.resize(800, 600);
    principal.show();
    QCoreApplication::processEvents();
    // The dialog has no parent, so this registration is what tells centra_formulario which main
    // window to centre it over.
    pon_ventana_raiz(&principal);

    QWidget dialogo(nullptr, Qt::Dialog);
    dialogo.resize(200, 100);
    centra_formulario(&dialogo);
    // A top-level window is placed in screen coordinates, so the area's corner has to be mapped to
    // the screen before the offset is added.
    const QPoint origen = area->viewport()->mapToGlobal(QPoint(0, 0));
    const QSize interior = area->viewport()->size();
    // The offset uses the dialog's outer frame, so any title bar and borders count towards its
    // size.
    EXPECT_EQ(dialogo.pos(), origen + QPoint((interior.width() - dialogo.frameGeometry().width()) / 2,
                                             (interior.height() - dialogo.frameGeometry().height()) / 2));
}

// Rows (name, amount) in the model order, read back column 0.
QStringList orden_de(const QAbstractItemModel& m)
{
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i)
        r << m.index(i, 0).data().toString();
    return r;
}

// The rows start in an order that is sorted by neither column, in either direction, so a sort that
// did nothing would be noticed.
std::unique_ptr<QStandardItemModel> modelo_ejemplo()
{
    auto m = std::make_unique<QStandardItemModel>(0, 2);
    const struct {
        const char* nombre;
        int importe;
    } filas[] = {{"Berta", 3}, {"Ana", 1}, {"Carlos", 2}};
    for (const auto& f : filas) {
        auto* importe = new QStandardItem;
        // Stored as a number and not as text, so that the column sorts by value.
        importe->setData(f.importe, Qt::DisplayRole);
        m->appendRow({new QStandardItem(QString::fromUtf8(f.nombre)), importe});
    }
    return m;
}

// Only declared here and defined for two views below; using another view type fails at link time.
template <typename Vista>
QHeaderView* cabecera_de(Vista& v);
template <>
QHeaderView* cabecera_de(QTreeView& v) { return v.header(); }
// A table has two headers, and the sort mark belongs to the horizontal one.
template <>
QHeaderView* cabecera_de(QTableView& v) { return v.horizontalHeader(); }

template <typename Vista>
void comprueba_ordena_lista()
{
    // The model is declared before the view, so it is destroyed after it.
    auto modelo = modelo_ejemplo();
    Vista lista;
    lista.setModel(modelo.get());
    QHeaderView* cabecera = cabecera_de(lista);
    const QStringList asc = {QStringLiteral("Ana"), QStringLiteral("Berta"), QStringLiteral("Carlos")};
    const QStringList desc = {QStringLiteral("Carlos"), QStringLiteral("Berta"), QStringLiteral("Ana")};

    ordena_lista(&lista, 0);
    // The order is read from the model itself, which shows that sorting rearranges the model's own
    // rows. Repeated calls on the same column switch between ascending and descending.
    EXPECT_EQ(orden_de(*modelo), asc);
    EXPECT_TRUE(cabecera->isSortIndicatorShown());
    EXPECT_EQ(cabecera->sortIndicatorOrder(), Qt::AscendingOrder);
    ordena_lista(&lista, 0);
    EXPECT_EQ(orden_de(*modelo), desc);
    EXPECT_EQ(cabecera->sortIndicatorOrder(), Qt::DescendingOrder);
    ordena_lista(&lista, 0);
    EXPECT_EQ(orden_de(*modelo), asc);

    ordena_lista(&lista, 1);  // another column: ascending, and the mark moves to it
    // The amounts are Ana 1, Carlos 2 and Berta 3, which differs from the order by name.
    EXPECT_EQ(orden_de(*modelo), (QStringList{QStringLiteral("Ana"), QStringLiteral("Carlos"), QStringLiteral("Berta")}));
    EXPECT_EQ(cabecera->sortIndicatorSection(), 1);
    EXPECT_EQ(cabecera->sortIndicatorOrder(), Qt::AscendingOrder);
    ordena_lista(&lista, 0);  // back to the first column: ascending again
    EXPECT_EQ(orden_de(*modelo), asc);
}

TEST_F(Formularios, SortsATreeList) { comprueba_ordena_lista<QTreeView>(); }
TEST_F(Formularios, SortsATableList) { comprueba_ordena_lista<QTableView>(); }

// singular() cuts the end of the whole name: "es" if it ends so, otherwise the last letter,
// whatever it is. "Clientes" gives "Client" and "Facturas de Venta" gives "Facturas de Vent".
// singular_documento() puts only the first word in the singular, giving "Factura de Venta", and
// returns an empty text for a name of one word.
TEST_F(Formularios, SingularNames)
{
    const struct {
        const char* nombre;
        const char* singular;
        const char* documento;
        bool masculino;
    } casos[] = {
        {"Facturas", "Factura", "", false},
        {"Albaranes", "Albaran", "", true},
        {"Pedidos", "Pedido", "", true},
        {"Clientes", "Client", "", true},
        {"Articulos", "Articulo", "", true},
        {"Proveedores", "Proveedor", "", true},
        {"Familias", "Familia", "", false},
        {"Zonas", "Zona", "", false},
        {"Ofertas", "Oferta", "", false},
        {"Ingresos", "Ingreso", "", true},
        {"FACTURAS", "FACTURA", "", false},
        // A name of several words has the gender of its first.
        {"Facturas de Venta", "Facturas de Vent", "Factura de Venta", false},
        {"Albaranes de Compra", "Albaranes de Compr", "Albaran de Compra", true},
        {"Tipos de Impuestos", "Tipos de Impuesto", "Tipo de Impuestos", true},
        {"Formas de Pago", "Formas de Pag", "Forma de Pago", false},
        {"Notas de Venta", "Notas de Vent", "Nota de Venta", false},
        {"Recibos de Clientes", "Recibos de Client", "Recibo de Clientes", true},
        {"Pagos a Proveedores", "Pagos a Proveedor", "Pago a Proveedores", true},
        {"Cobros de Notas de Venta", "Cobros de Notas de Vent", "Cobro de Notas de Venta", true},
        {"Articulos por Tallas", "Articulos por Talla", "Articulo por Tallas", true},
        {"Facturas ProForma", "Facturas ProForm", "Factura ProForma", false},
        {"Tickets de Venta", "Tickets de Vent", "Ticket de Venta", true},
        {"Pedidos a Proveedores", "Pedidos a Proveedor", "Pedido a Proveedores", true},
    };
    for (const auto& c : casos) {
        const QString nombre = QString::fromUtf8(c.nombre);
        EXPECT_EQ(singular(nombre), QString::fromUtf8(c.singular)) << c.nombre;
        EXPECT_EQ(singular_documento(nombre), QString::fromUtf8(c.documento)) << c.nombre;
        EXPECT_EQ(es_masculino(nombre), c.masculino) << c.nombre;
    }
    // An empty name has no letter to cut and must come back empty.
    EXPECT_EQ(singular(QString()), QString());
}

}  // namespace

// A real click on a clickable header: the header flips its own indicator before it reports the
// click, and the first click on a column must still sort it ascending.
TEST(OrdenaListaClic, FirstMouseClickSortsAscendingThenReverses)
{
    // Column 0 only numbers the rows; column 1 starts as 2, 3, 1, so neither order is there before
    // the first click.
    QStandardItemModel modelo(3, 2);
    const int valores[] = {2, 3, 1};
    for (int i = 0; i < 3; ++i) {
        modelo.setItem(i, 0, new QStandardItem(QString::number(i)));
        modelo.setItem(i, 1, new QStandardItem(QString::number(valores[i])));
    }
    QTreeView lista;
    lista.setModel(&modelo);
    // A header emits sectionClicked only when its sections are clickable.
    lista.header()->setSectionsClickable(true);
    lista.header()->setSortIndicatorShown(true);
    // Sorting goes through ordena_lista alone, since the view's own sorting is not enabled.
    QObject::connect(lista.header(), &QHeaderView::sectionClicked, [&](int c) { tpv::ordena_lista(&lista, c); });
    lista.resize(300, 200);
    lista.show();
    auto clic = [&](int seccion) {
        // Mouse events for a header are handled through its viewport, so they must be sent there,
        // in its coordinates.
        QWidget* vista = lista.header()->viewport();
        // Five pixels in from the left edge and halfway down falls inside the section.
        const QPoint p(lista.header()->sectionViewportPosition(seccion) + 5, lista.header()->height() / 2);
        QMouseEvent pulsa(QEvent::MouseButtonPress, p, vista->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // The release reports no button held, as a real one does after the left button goes up. A
        // click needs both events on the same section.
        QMouseEvent suelta(QEvent::MouseButtonRelease, p, vista->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vista, &pulsa);
        QApplication::sendEvent(vista, &suelta);
    };
    auto primera = [&] { return modelo.item(0, 1)->text(); };
    clic(1);
    // The smallest value comes first after one click, the largest after two, and the smallest
    // again after three.
    EXPECT_EQ(primera(), QStringLiteral("1"));
    clic(1);
    EXPECT_EQ(primera(), QStringLiteral("3"));
    clic(1);
    EXPECT_EQ(primera(), QStringLiteral("1"));
}

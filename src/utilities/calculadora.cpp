/*
 * A calculator window in which buttons and keyboard feed one state machine, `maquina_`, whose
 * display text is painted after each input. Key presses are caught by an event filter and turned
 * into clicks on the matching button, so mouse and keyboard run the same code. The same filter
 * shows the toolbar hints as the mouse moves. The window is prepared at construction and again
 * after "C", but is centred only once it has been shown.
 */
#include "utilities/calculadora.h"

#include "base/variables.h"
#include "masters/piezas_ficha.h"
#include "platform/dialogos.h"
#include "platform/panel_mensaje.h"
#include "shell/formularios.h"
#include "utilities/ventana_mesa.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace tpv {

namespace {

constexpr int LadoBoton = 36;  // pixels

// The keys take no focus, so a click leaves it on the window and typing goes on working.
QPushButton* boton(QWidget* padre, const QString& texto, const QString& nombre, int ancho = LadoBoton)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setFixedSize(ancho, LadoBoton);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

// Order matters here: the currency actions and the readout must exist before `abre` uses them, and
// the event filters go in once every button has been made.
frmUtiCalculadora::frmUtiCalculadora(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmUtiCalculadora"));
    setWindowTitle(TituloCalculadora);

    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("Readout"));
    readout_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    readout_->setFrameStyle(QFrame::Box | QFrame::Plain);
    readout_->setAutoFillBackground(true);
    readout_->setStyleSheet(QStringLiteral("QLabel { background: white; color: black; padding: 2px 4px; }"));
    QFont f = readout_->font();
    f.setPointSize(12);
    f.setBold(true);
    readout_->setFont(f);
    readout_->setMinimumHeight(QFontMetrics(f).height() + 10);
    // As wide as the keys below it, whatever the length of the number: the window keeps its size.
    readout_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    toolFichero_ = new QToolBar(this);
    toolFichero_->setObjectName(QStringLiteral("toolFichero"));
    toolFichero_->setIconSize(QSize(22, 22));
    toolFichero_->setMovable(false);
    toolFichero_->setFloatable(false);
    toolFichero_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Separators count as positions in the toolbar: this one is 1, "Pesetas" 2, "Euros" 3, the
    // next separator 4 and "Salir" 5. The hints in `eventFilter` go by these numbers, so an action
    // added or moved here changes them too.
    toolFichero_->addSeparator();
    pesetas_ = toolFichero_->addAction(QStringLiteral("Pesetas"));
    pesetas_->setObjectName(QStringLiteral("pesetas"));
    euros_ = toolFichero_->addAction(QStringLiteral("Euros"));
    euros_->setObjectName(QStringLiteral("euros"));
    toolFichero_->addSeparator();
    QAction* salir = toolFichero_->addAction(icono_boton(QStringLiteral("salir")), QStringLiteral("Salir"));
    salir->setObjectName(QStringLiteral("salir"));
    salir->setToolTip(QStringLiteral("Salir (Ctrl+S)"));
    connect(pesetas_, &QAction::triggered, this, &frmUtiCalculadora::convierte_pesetas);
    connect(euros_, &QAction::triggered, this, &frmUtiCalculadora::convierte_euros);
    connect(salir, &QAction::triggered, this, &frmUtiCalculadora::salir);

    // `i` is captured by value, so each button keeps its own digit. The 0 key is 2 * 36 + 6 = 78
    // pixels wide: two keys and the grid spacing between them.
    for (int i = 0; i <= 9; ++i) {
        numero_[std::size_t(i)] = boton(this, QString::number(i), QStringLiteral("Number%1").arg(i),
                                        i == 0 ? 2 * LadoBoton + 6 : LadoBoton);
        connect(numero_[std::size_t(i)], &QPushButton::clicked, this, [this, i] {
            maquina_.digito(i);
            muestra();
        });
    }
    // The place in this string is the index in `operador_`: 0 is "/", 1 "+", 2 "X", 3 "-" and 4
    // "=". The layout below and `tecla` use those indexes, so the order cannot change alone.
    const QString ops = QStringLiteral("/+X-=");
    for (int i = 0; i < 5; ++i) {
        const QChar o = ops[i];
        operador_[std::size_t(i)] = boton(this, QString(o), QStringLiteral("Operator%1").arg(i));
        connect(operador_[std::size_t(i)], &QPushButton::clicked, this, [this, o] { operador(o); });
    }
    decimal_ = boton(this, QStringLiteral("."), QStringLiteral("Decimal"));
    porcentaje_ = boton(this, QStringLiteral("%"), QStringLiteral("Percent"));
    cancela_ = boton(this, QStringLiteral("C"), QStringLiteral("Cancel"));
    cancelaEntrada_ = boton(this, QStringLiteral("CE"), QStringLiteral("CancelEntry"));
    borrar_ = boton(this, QStringLiteral("Borrar"), QStringLiteral("Borrar"), 2 * LadoBoton + 6);
    connect(decimal_, &QPushButton::clicked, this, [this] {
        maquina_.decimal();
        muestra();
    });
    connect(porcentaje_, &QPushButton::clicked, this, [this] {
        maquina_.porcentaje();
        muestra();
    });
    // Goes through `abre` rather than `muestra`, so clearing also centres the window and looks
    // again at whether the currency buttons apply.
    connect(cancela_, &QPushButton::clicked, this, [this] {
        maquina_.borra_todo();
        abre();
    });
    connect(cancelaEntrada_, &QPushButton::clicked, this, [this] {
        maquina_.borra_entrada();
        muestra();
    });
    connect(borrar_, &QPushButton::clicked, this, [this] {
        maquina_.retrocede();
        muestra();
    });

    auto* bajo = new QHBoxLayout;
    bajo->addWidget(toolFichero_);
    bajo->addStretch();
    bajo->addWidget(borrar_);

    auto* teclas = new QGridLayout;
    teclas->setSpacing(6);
    // 7 8 9 C CE / 4 5 6 + - / 1 2 3 X / / 0 . = %
    const int filas[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            teclas->addWidget(numero_[std::size_t(filas[r][c])], r, c);
    teclas->addWidget(cancela_, 0, 3);
    teclas->addWidget(cancelaEntrada_, 0, 4);
    teclas->addWidget(operador_[1], 1, 3);
    teclas->addWidget(operador_[3], 1, 4);
    teclas->addWidget(operador_[2], 2, 3);
    teclas->addWidget(operador_[0], 2, 4);
    // Spans two columns, which is why this key was made wider than the others.
    teclas->addWidget(numero_[0], 3, 0, 1, 2);
    teclas->addWidget(decimal_, 3, 2);
    teclas->addWidget(operador_[4], 3, 3);
    teclas->addWidget(porcentaje_, 3, 4);

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(readout_);
    todo->addLayout(bajo);
    todo->addLayout(teclas);
    todo->setSizeConstraint(QLayout::SetFixedSize);

    // The window holds the focus itself and filters its own events, so keys typed with no child
    // involved also reach `tecla`.
    setFocusPolicy(Qt::StrongFocus);
    installEventFilter(this);
    // Mouse tracking makes move events arrive with no button pressed, which the hints need.
    toolFichero_->setMouseTracking(true);
    toolFichero_->installEventFilter(this);
    // Toolbar buttons are not `QPushButton`s, so the search further down does not find them and
    // they get their filter here.
    for (QAction* a : toolFichero_->actions())
        if (QWidget* w = toolFichero_->widgetForAction(a)) {
            w->setFocusPolicy(Qt::NoFocus);
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
    for (QPushButton* b : findChildren<QPushButton*>())
        b->installEventFilter(this);

    // Cleared before `abre`, which paints the machine's display.
    maquina_.borra_todo();
    abre();
}

// The first call comes from the constructor, with `abierta_` still false, and does not centre;
// `showEvent` does it when the window appears.
void frmUtiCalculadora::abre()
{
    // The opening, and again after "C": centred, in pesetas; the conversion buttons only for a
    // company that shows amounts in both currencies.
    if (abierta_)
        centra_formulario(this);
    pesetas_->setVisible(vp().MonedaDual);
    euros_->setVisible(vp().MonedaDual);
    muestra();
}

void frmUtiCalculadora::muestra()
{
    readout_->setText(maquina_.pantalla());
}

// Takes all five operators, "=" included. The display is painted before the message opens, so the
// operator sees the machine's state behind it.
void frmUtiCalculadora::operador(QChar o)
{
    const AvisoCalculadora aviso = maquina_.operador(o);
    muestra();
    if (aviso == AvisoCalculadora::DivisionCero)
        mensaje(TextoDivisionCero, Icono::Exclamacion, Botones::Aceptar, TituloCalculadora);
    else if (aviso == AvisoCalculadora::Desbordamiento)
        mensaje(TextoDesbordamiento, Icono::Exclamacion, Botones::Aceptar, TituloCalculadora);
}

void frmUtiCalculadora::convierte_pesetas()
{
    maquina_.a_pesetas();
    muestra();
}

void frmUtiCalculadora::convierte_euros()
{
    maquina_.a_euros();
    muestra();
}

// Inside an MDI area the parent is the frame, and closing it takes the calculator along; otherwise
// the widget closes itself.
void frmUtiCalculadora::salir()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// Answers true when the key was used, and the event then stops there; false lets it continue to
// the widget. The tests run in order and the first match wins.
bool frmUtiCalculadora::tecla(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    const bool teclado = m & Qt::KeypadModifier;
    // Without the keypad flag, a 7 from the keypad and one from the main row both pass the digit
    // test at the end.
    const Qt::KeyboardModifiers sin_teclado = m & ~Qt::KeypadModifier;
    const int k = e->key();
    if (k == Qt::Key_Backspace || k == Qt::Key_Delete) {
        borrar_->click();
        return true;
    }
    // Modifiers are not looked at for C and E, so Ctrl+C clears as well.
    if (k == Qt::Key_C) {
        cancela_->click();
        return true;
    }
    if (k == Qt::Key_E) {
        cancelaEntrada_->click();
        return true;
    }
    if (k == Qt::Key_S && sin_teclado == Qt::ControlModifier) {
        salir();
        return true;
    }
    // The four arithmetic signs are taken from the keypad only; on the main keys they fall through
    // to the tests below.
    if (teclado) {
        switch (k) {
        case Qt::Key_Asterisk: operador_[2]->click(); return true;
        case Qt::Key_Plus: operador_[1]->click(); return true;
        case Qt::Key_Minus: operador_[3]->click(); return true;
        case Qt::Key_Slash: operador_[0]->click(); return true;
        default: break;
        }
    }
    // Shift+0 and Shift+5 as the keyboard reports them: the digit with Shift, or the sign that
    // the layout gives those keys.
    if ((k == Qt::Key_0 && sin_teclado == Qt::ShiftModifier && !teclado) || (k == Qt::Key_Equal && !teclado)) {
        operador_[4]->click();
        return true;
    }
    if ((k == Qt::Key_5 && sin_teclado == Qt::ShiftModifier) || k == Qt::Key_Percent) {
        porcentaje_->click();
        return true;
    }
    // Digit key codes are consecutive, so the difference is the index: `Key_7 - Key_0` gives 7.
    // With Shift held the test fails, which keeps Shift+5 as the percent key.
    if (k >= Qt::Key_0 && k <= Qt::Key_9 && sin_teclado == Qt::NoModifier) {
        numero_[std::size_t(k - Qt::Key_0)]->click();
        return true;
    }
    return false;
}

// Only a key used by `tecla` is swallowed. Mouse events are just observed for the hint and go on
// to their widget, so buttons still react to them.
bool frmUtiCalculadora::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
        if (tecla(static_cast<QKeyEvent*>(evento)))
            return true;
        break;
    case QEvent::MouseMove:
    case QEvent::Enter: {
        // Null for an object that is not a widget, since the cast is valid only for widgets.
        auto* w = objeto->isWidgetType() ? static_cast<QWidget*>(objeto) : nullptr;
        pista_bajo_raton(evento, w, toolFichero_, [](int posicion) -> QString {
            switch (posicion) {
            case 2: return QStringLiteral("Cambia a Pesetas.");
            case 3: return QStringLiteral("Cambia a Euros.");
            case 5: return QStringLiteral("Cierra esta ventana y vuelve al menu principal.");
            default: return {};
            }
        });
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

// The work after the base call is done on the first showing only, so showing the window again does
// not move it.
void frmUtiCalculadora::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (abierta_)
        return;
    // From here on `abre` centres the window too, as "C" asks for.
    abierta_ = true;
    centra_formulario(this);
    marco_fijo(this, false);
    // The buttons refuse focus, so the window takes it to receive keys from the start.
    setFocus();
}

}  // namespace tpv

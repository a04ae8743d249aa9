/*
 * Builds and runs the form that changes one numeric field across many records of a table. The
 * constructor creates the controls while `tabla` and `modelo` still have their defaults, so
 * everything that depends on them waits for the first show event, which fills the field lists and
 * lets the price model preset or lock controls. Starting the process gathers the controls' state
 * into one request, hands it to the rules layer with a text-measuring function and a progress
 * callback, and puts the returned rows in the list. An event filter on the child widgets handles
 * keys, selection on focus and the tidying of range limits. Two flags guard the run: one says the
 * load succeeded, the other that a run is in progress.
 */
#include "lists/modificacion_registros.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/reloj_arena.h"
#include "rules/numeros/conversiones.h"
#include "rules/informes/listados.h"
#include "rules/informes/modificacion_registros.h"
#include "shell/contrasenas.h"
#include "shell/formularios.h"
#include "shell/mandos_listado.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"
#include "shell/vista_listado.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

namespace tpv {

namespace {

namespace mm = modelo_modificacion;

// The boxes of the two percentages take whole numbers up to this many figures.
constexpr int LargoPorcentaje = 3;
// Limit in characters, not a numeric range: it applies to the amount boxes, the function's
// operand, the range limits and the search text.
constexpr int LargoValor = 14;
// The highest number that fits in `LargoPorcentaje` figures, so the two must change together.
// `paso()` clamps to it because `setMaxLength` expresses no numeric limit.
constexpr int MaximoPorcentaje = 999;

// The position in this array is the operation's number everywhere: the radio button, its box in
// `cajas_`, the grid row and the value that `peticion()` casts to `OperacionModificacion`.
// Reordering the texts alone would make a button run another operation.
const char* const TextosOperaciones[] = {"Aumenta un Porcentaje:", "Aumenta un Valor Fijo:",
                                         "Disminuye un Porcentaje:", "Disminuye un Valor Fijo:",
                                         "Se establece en un valor fijo:", "Función:"};

// Boxes 0 and 2 belong to the raise and lower by a percentage. This test decides which boxes get
// arrows, a "%" label and a digits-only key filter.
bool es_porcentaje(int caja)
{
    return caja == 0 || caja == 2;
}

// Chooses the entry with that text; a text the list lacks is a failure of the set-up.
void elige(QComboBox* lista, const QString& texto)
{
    // `findText` matches the whole text, case included, by default, so a field with a slightly
    // different name counts as absent.
    const int i = lista->findText(texto);
    if (i < 0)
        throw ErrorTPV(nerror::ArgumentoNoValido,
                       QStringLiteral("El campo \"%1\" no se puede modificar en esta tabla").arg(texto));
    // This also works on a list that is disabled afterwards: disabling a combo box stops the user,
    // not the program.
    lista->setCurrentIndex(i);
}

}  // namespace

frmModificar::frmModificar(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmModificar"));
    setWindowTitle(QStringLiteral("Modificación de Registros"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    construye();
}

frmModificar::~frmModificar()
{
    // The pointer goes back to normal when the window closes, whatever a run left.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// Gives null for a box without arrows. The four buttons lie in pairs, up before down: box 0 uses
// positions 0 and 1, box 2 uses 2 and 3, so `updownCampo(2, false)` is 2 + 1 = 3. `construye()`
// stores them with the same formula.
QToolButton* frmModificar::updownCampo(int i, bool arriba) const
{
    if (!es_porcentaje(i))
        return nullptr;
    return pasos_.at((i == 0 ? 0 : 2) + (arriba ? 0 : 1));
}

// The numbers are not consecutive: 1, 4 and 5 have a label, and any other number gives null, which
// the caller must allow for.
QLabel* frmModificar::etiCampo(int i) const
{
    switch (i) {
    case 1: return etiSeleccion_;
    case 4: return etiOpciones_;
    case 5: return etiResumen_;
    default: return nullptr;
    }
}

// ============================================================================ controls

void frmModificar::construye()
{
    auto nombra = [](QWidget* w, const QString& nombre) {
        w->setObjectName(nombre);
        return w;
    };

    // The field and the six operations.
    auto* etiCampo0 = new QLabel(QStringLiteral("Campo a modificar:"), this);
    campo_ = new QComboBox(this);
    nombra(campo_, QStringLiteral("comCampoModificar"));
    frameValor_ = new QGroupBox(QStringLiteral("Nuevo valor para el campo:"), this);
    nombra(frameValor_, QStringLiteral("frameNuevoValor"));
    auto* valores = new QGridLayout(frameValor_);
    valores->setVerticalSpacing(2);
    static const char* const nombresOperaciones[] = {"optAumentaPorcentaje", "optAumentaFijo",
                                                     "optDisminuyePorcentaje", "optDisminuyeFijo",
                                                     "optEstableceFijo", "optFuncion"};
    // One grid row per operation. Percentage boxes share their cell with the arrows, the other
    // boxes up to 4 fill the row, and box 5 is only created here: it is placed after the loop,
    // beside the two drop-downs of its row.
    for (int i = 0; i < 6; ++i) {
        operaciones_[i] = new QRadioButton(QString::fromUtf8(TextosOperaciones[i]), frameValor_);
        nombra(operaciones_[i], QString::fromLatin1(nombresOperaciones[i]));
        cajas_[i] = new QLineEdit(frameValor_);
        nombra(cajas_[i], QStringLiteral("bdCampo%1").arg(i));
        cajas_[i]->setAlignment(Qt::AlignRight);
        valores->addWidget(operaciones_[i], i, 0);
        if (es_porcentaje(i)) {
            cajas_[i]->setText(QStringLiteral("0"));
            cajas_[i]->setMaxLength(LargoPorcentaje);
            cajas_[i]->setFixedWidth(48);
            auto* caja = new QHBoxLayout;
            caja->setSpacing(2);
            caja->addWidget(cajas_[i]);
            auto* flechas = new QVBoxLayout;
            flechas->setSpacing(0);
            // The up arrow comes first because the vertical layout stacks the buttons in the order
            // they are added; `p` is also the step passed to `paso()`.
            for (int p : {1, -1}) {
                auto* b = new QToolButton(frameValor_);
                b->setObjectName(QStringLiteral("updownCampo%1%2").arg(i).arg(p > 0 ? QStringLiteral("Arriba")
                                                                                     : QStringLiteral("Abajo")));
                b->setArrowType(p > 0 ? Qt::UpArrow : Qt::DownArrow);
                b->setFixedSize(16, 11);
                // Without focus of their own, the arrows leave the keyboard focus where it was
                // when they are clicked.
                b->setFocusPolicy(Qt::NoFocus);
                connect(b, &QToolButton::clicked, this, [this, i, p] { paso(i, p); });
                pasos_[(i == 0 ? 0 : 2) + (p > 0 ? 0 : 1)] = b;
                flechas->addWidget(b);
            }
            caja->addLayout(flechas);
            caja->addWidget(new QLabel(QStringLiteral("%"), frameValor_));
            caja->addStretch(1);
            valores->addLayout(caja, i, 1, 1, 3);
        } else if (i < 5) {
            cajas_[i]->setMaxLength(LargoValor);
            valores->addWidget(cajas_[i], i, 1, 1, 3);
        }
    }
    funcion_ = new QComboBox(frameValor_);
    nombra(funcion_, QStringLiteral("comFuncion"));
    ancho_de_sus_opciones(funcion_);  // the table's fields, a long name among them
    operador_ = new QComboBox(frameValor_);
    nombra(operador_, QStringLiteral("comOperador"));
    cajas_[5]->setMaxLength(LargoValor);
    cajas_[5]->setMinimumWidth(70);
    valores->addWidget(funcion_, 5, 1);
    valores->addWidget(operador_, 5, 2);
    valores->addWidget(cajas_[5], 5, 3);
    valores->setColumnStretch(1, 1);
    // Setting a fixed value is the starting operation, the same one `peticion()` falls back on. It
    // is checked before the signals are connected, so nothing else reacts.
    operaciones_[4]->setChecked(true);
    // `clicked` comes from the user's action and not from `setChecked()`, so a price model can
    // preset an operation without moving the focus. Operation 5 is left out because its row starts
    // with drop-downs, not with its box.
    for (int i = 0; i < 5; ++i)
        connect(operaciones_[i], &QRadioButton::clicked, this, [this, i] { cajas_[i]->setFocus(Qt::OtherFocusReason); });

    // The records.
    etiSeleccion_ = new QLabel(QStringLiteral("Registros donde se producirá la modificación:"), this);
    nombra(etiSeleccion_, QStringLiteral("etiCampo1"));
    todos_ = new QRadioButton(QStringLiteral("Todos los registros"), this);
    nombra(todos_, QStringLiteral("optTodos"));
    // Checked before `toggled` is connected further down, so `elige_modo()` does not run during
    // construction; the initial state of the frames is the one set here.
    todos_->setChecked(true);
    seleccion_ = new QRadioButton(QStringLiteral("Selección de registros"), this);
    nombra(seleccion_, QStringLiteral("optSeleccion"));
    frameSeleccion_ = new QGroupBox(this);
    nombra(frameSeleccion_, QStringLiteral("frameSeleccion"));
    auto* lineas = new QGridLayout(frameSeleccion_);
    lineas->setVerticalSpacing(2);
    for (int k = 0; k < 2; ++k) {
        LineaRango& r = rangos_[k];
        r.marca = new QCheckBox(frameSeleccion_);
        nombra(r.marca, QStringLiteral("chkSeleccion%1").arg(k));
        r.campo = new QComboBox(frameSeleccion_);
        nombra(r.campo, QStringLiteral("comSeleccion%1").arg(k));
        r.etiDesde = new QLabel(QStringLiteral("Desde:"), frameSeleccion_);
        nombra(r.etiDesde, QStringLiteral("etiDesde%1").arg(k));
        r.desde = new QLineEdit(frameSeleccion_);
        nombra(r.desde, QStringLiteral("txtDesde%1").arg(k));
        r.etiHasta = new QLabel(QStringLiteral("Hasta:"), frameSeleccion_);
        nombra(r.etiHasta, QStringLiteral("etiHasta%1").arg(k));
        r.hasta = new QLineEdit(frameSeleccion_);
        nombra(r.hasta, QStringLiteral("txtHasta%1").arg(k));
        for (QLineEdit* e : {r.desde, r.hasta}) {
            e->setMaxLength(LargoValor);
            e->setFixedWidth(90);
        }
        lineas->addWidget(r.marca, k, 0);
        lineas->addWidget(r.campo, k, 1);
        lineas->addWidget(r.etiDesde, k, 2);
        lineas->addWidget(r.desde, k, 3);
        lineas->addWidget(r.etiHasta, k, 4);
        lineas->addWidget(r.hasta, k, 5);
        // Ticking a line shows its field and limits, unticking it hides them. The box starts
        // unticked and so emits no signal, which is why the hidden state is applied by a direct
        // call next.
        connect(r.marca, &QCheckBox::toggled, this, [this, k](bool si) { marca_rango(k, si); });
        marca_rango(k, false);
    }
    lineas->setColumnStretch(1, 1);
    frameSeleccion_->setEnabled(false);
    busqueda_ = new QRadioButton(QStringLiteral("Busqueda de registros"), this);
    nombra(busqueda_, QStringLiteral("optBusqueda"));
    frameBusqueda_ = new QGroupBox(this);
    nombra(frameBusqueda_, QStringLiteral("frameBusqueda"));
    auto* buscar = new QGridLayout(frameBusqueda_);
    campoBusqueda_ = new QComboBox(frameBusqueda_);
    nombra(campoBusqueda_, QStringLiteral("comBusqueda"));
    empieza_ = new QRadioButton(QStringLiteral("Empieza por"), frameBusqueda_);
    nombra(empieza_, QStringLiteral("optBusEmpieza"));
    contiene_ = new QRadioButton(QStringLiteral("Contiene"), frameBusqueda_);
    nombra(contiene_, QStringLiteral("optBusContiene"));
    contiene_->setChecked(true);
    termina_ = new QRadioButton(QStringLiteral("Termina por"), frameBusqueda_);
    nombra(termina_, QStringLiteral("optBusTermina"));
    texto_ = new QLineEdit(frameBusqueda_);
    nombra(texto_, QStringLiteral("texBusqueda"));
    texto_->setMaxLength(LargoValor);
    buscar->addWidget(campoBusqueda_, 0, 0, 1, 3);
    buscar->addWidget(empieza_, 1, 0);
    buscar->addWidget(contiene_, 1, 1);
    buscar->addWidget(termina_, 1, 2);
    buscar->addWidget(texto_, 2, 0, 1, 3);
    // The other two search options get the same jump to the text from `eventFilter()`, when they
    // receive the focus.
    connect(contiene_, &QRadioButton::clicked, this, [this] { texto_->setFocus(Qt::OtherFocusReason); });

    // The options, the list and the commands.
    etiOpciones_ = new QLabel(QStringLiteral("Opciones:"), this);
    nombra(etiOpciones_, QStringLiteral("etiCampo4"));
    redondear_ = new QCheckBox(QStringLiteral("Redondear nuevos valores"), this);
    nombra(redondear_, QStringLiteral("chkRedondear"));
    redondear_->setChecked(true);
    resumen_ = new QCheckBox(QStringLiteral("Mostrar resumen"), this);
    nombra(resumen_, QStringLiteral("chkResumen"));
    resumen_->setChecked(true);
    ajustar_ = new QCheckBox(QStringLiteral("Ajustar a la suma de sus componentes"), this);
    nombra(ajustar_, QStringLiteral("chkAjustar"));
    // Shown for the models that compute prices from components or benefit. `peticion()` does not
    // read this box: what tells the run about the model is `modelo`.
    ajustar_->hide();
    lista_ = new VistaListado(this);
    nombra(lista_, QStringLiteral("lvModificar"));
    lista_->setMinimumWidth(420);
    progreso_ = new QProgressBar(this);
    nombra(progreso_, QStringLiteral("pbModificar"));
    progreso_->setRange(0, 100);
    progreso_->setMaximumHeight(16);
    progreso_->hide();
    etiResumen_ = new QLabel(QStringLiteral("Registros listados:"), this);
    nombra(etiResumen_, QStringLiteral("etiCampo5"));
    etiResumen_->hide();
    botones_[0] = new QPushButton(QStringLiteral("&Iniciar Proceso"), this);
    nombra(botones_[0], QStringLiteral("btnComando0"));
    botones_[1] = new QPushButton(QStringLiteral("&Salir"), this);
    nombra(botones_[1], QStringLiteral("btnComando1"));
    connect(botones_[0], &QPushButton::clicked, this, [this] { modifica_registros(); });
    connect(botones_[1], &QPushButton::clicked, this, [this] { close(); });

    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(3);
    izquierda->addWidget(etiCampo0);
    izquierda->addWidget(campo_);
    izquierda->addWidget(frameValor_);
    izquierda->addSpacing(4);
    izquierda->addWidget(etiSeleccion_);
    izquierda->addWidget(todos_);
    izquierda->addWidget(seleccion_);
    izquierda->addWidget(frameSeleccion_);
    izquierda->addWidget(busqueda_);
    izquierda->addWidget(frameBusqueda_);
    izquierda->addStretch(1);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(lista_, 1);
    auto* bajoLista = new QHBoxLayout;
    bajoLista->addWidget(progreso_, 1);
    bajoLista->addWidget(etiResumen_, 1);
    derecha->addLayout(bajoLista);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(izquierda);
    arriba->addLayout(derecha, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(etiOpciones_);
    abajo->addWidget(redondear_);
    abajo->addWidget(resumen_);
    abajo->addWidget(ajustar_);
    abajo->addStretch(1);
    abajo->addWidget(botones_[0]);
    abajo->addWidget(botones_[1]);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    raiz->addLayout(arriba, 1);
    raiz->addLayout(abajo);

    // Each set of options is exclusive on its own: the sets lie in one another's frames, where
    // the exclusivity by parent would reach across them.
    const std::vector<std::vector<QRadioButton*>> juegos{
        {operaciones_.begin(), operaciones_.end()}, {todos_, seleccion_, busqueda_}, {empieza_, contiene_, termina_}};
    // The groups also make a programmatic `setChecked(true)` uncheck the other buttons of its set,
    // which `aplica_modelo()` relies on when it presets the function. Each group is a child of the
    // window and goes with it.
    for (const std::vector<QRadioButton*>& juego : juegos) {
        auto* grupo = new QButtonGroup(this);
        for (QRadioButton* b : juego)
            grupo->addButton(b);
    }

    connect(campo_, &QComboBox::currentTextChanged, this, [this](const QString& c) {
        frameValor_->setTitle(QStringLiteral("Nuevo valor para el campo ") + c);
    });
    // A change of mode toggles two buttons, one off and one on. Reacting to the one switched on
    // runs `elige_modo()` once per change.
    connect(todos_, &QRadioButton::toggled, this, [this](bool si) {
        if (si)
            elige_modo();
    });
    connect(seleccion_, &QRadioButton::toggled, this, [this](bool si) {
        if (si)
            elige_modo();
    });
    connect(busqueda_, &QRadioButton::toggled, this, [this](bool si) {
        if (si) {
            elige_modo();
            campoBusqueda_->setFocus(Qt::OtherFocusReason);
        }
    });

    // This has to stay after the last control is created: `findChildren` takes the widgets that
    // exist now, at every depth, and one added later would miss the key filters and the focus
    // handling. The window itself is not in the list, so its own keys go through
    // `keyPressEvent()`.
    for (QWidget* hijo : findChildren<QWidget*>())
        hijo->installEventFilter(this);
    resize(980, 560);
}

// ============================================================================ load and set-up

void frmModificar::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A widget can receive several show events in its life. The flag is set before the load is
    // tried, so a load that fails is not repeated and a later show does not overwrite what the
    // user has chosen.
    if (cargaHecha_)
        return;
    cargaHecha_ = true;
    {
        RelojArena reloj;
        try {
            prepara_modificacion();
            cargado_ = true;
        } catch (const std::exception& ex) {
            // Every level of override cursor is removed, not just the last, before the error is
            // reported. `cargado_` stays false, which makes the deferred step close the window and
            // `modifica_registros()` refuse to run.
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
            informa_error(ex);
        }
    }
    // A window whose load failed closes at its first activation; one that loaded keeps its size,
    // in a frame without minimise and maximise buttons, centred.
    QTimer::singleShot(0, this, [this] {
        if (!cargado_) {
            close();
            return;
        }
        // Takes the larger of each dimension, so no control is cut off: a size of 980 x 560 with a
        // minimum hint of 1020 x 500 becomes 1020 x 560. From here on the user cannot resize the
        // window.
        setFixedSize(size().expandedTo(minimumSizeHint()));
        // Applies when the window sits in an MDI frame; otherwise the cast gives null and the size
        // fixed above is all that is done.
        if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            marco->setWindowFlags(marco->windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
            marco->show();
            marco->adjustSize();
            centra_formulario(marco);
        }
    });
}

// Fills the window for `tabla`, and needs that member written before the first show. The order
// matters: the lists are filled before `aplica_modelo()` looks up entries in them, and the general
// title is set before a model replaces it. Exceptions pass to `showEvent()`, which reports them.
void frmModificar::prepara_modificacion()
{
    lista_->vacia();
    setWindowTitle(QStringLiteral("Modificación de ") + tabla);
    etiSeleccion_->setText(tabla + QStringLiteral(" donde se producirá la modificación:"));
    seleccion_->setText(QStringLiteral("Selección de ") + tabla);
    busqueda_->setText(QStringLiteral("Búsqueda de ") + tabla);
    todos_->setText((es_masculino(tabla) ? QStringLiteral("Todos los ") : QStringLiteral("Todas las ")) + tabla);

    // Emptying the lists first keeps the entries from being duplicated if the set-up is run again
    // on the same controls.
    for (QComboBox* c : {campo_, funcion_, operador_, rangos_[0].campo, rangos_[1].campo, campoBusqueda_})
        c->clear();
    operador_->addItems({QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/")});
    operador_->setCurrentIndex(0);

    QSqlDatabase db = asegura_base_datos();
    Q_UNUSED(db);
    // Two sets of fields: the modifiable ones serve as target and as source of the function, while
    // the wider selection set serves the two ranges and the search.
    const QStringList modificables = campos_modificables(tabla, modelo);
    const QStringList todos = campos_seleccion_modificacion(tabla);
    campo_->addItems(modificables);
    funcion_->addItems(modificables);
    for (QComboBox* c : {rangos_[0].campo, rangos_[1].campo, campoBusqueda_})
        c->addItems(todos);
    for (QComboBox* c : {campo_, funcion_, rangos_[0].campo, rangos_[1].campo, campoBusqueda_})
        if (c->count() > 0)
            c->setCurrentIndex(0);
    aplica_modelo();
}

// Presets and locks controls according to `modelo`. Locked controls keep their state and
// `peticion()` reads them like the rest, so the presets reach the run through the same path as the
// user's choices.
void frmModificar::aplica_modelo()
{
    // Disables the whole group of operations, including the "%" labels, which have no member of
    // their own and are found as children of the frame.
    auto bloquea_operaciones = [this] {
        for (int i = 0; i < 6; ++i) {
            operaciones_[i]->setEnabled(false);
            cajas_[i]->setEnabled(false);
        }
        for (QToolButton* b : pasos_)
            b->setEnabled(false);
        for (QLabel* l : frameValor_->findChildren<QLabel*>())
            l->setEnabled(false);
        funcion_->setEnabled(false);
        operador_->setEnabled(false);
    };
    switch (modelo) {
    // Changes the title and nothing else: the operations, the rounding and the fields stay free.
    case mm::Tarifas:
        setWindowTitle(QStringLiteral("Modificar Tarifas de Precios de Artículos"));
        break;
    case mm::Compuestos:
    case mm::Beneficios:
        setWindowTitle(modelo == mm::Compuestos ? QStringLiteral("Ajustar Precios de Artículos Compuestos según componentes")
                                                : QStringLiteral("Ajustar Precios de Artículos según Beneficio"));
        // Checked first and then disabled, so the request carries rounding as true and the user
        // cannot take it off.
        redondear_->setChecked(true);
        redondear_->setEnabled(false);
        ajustar_->show();
        ajustar_->setChecked(true);
        ajustar_->setEnabled(false);
        bloquea_operaciones();
        break;
    case mm::ArticulosEuros:
    case mm::ComponentesEuros:
        setWindowTitle(modelo == mm::ArticulosEuros ? QStringLiteral("Actualizar Precios de Artículos a Euros")
                                                    : QStringLiteral("Actualizar Precios componentes de de Artículos a Euros"));
        // Checking the function unchecks the fixed value set by `construye()`, through their
        // button group. With "/" and the rate in box 5, the request reads as the chosen field
        // divided by the rate.
        operaciones_[5]->setChecked(true);
        operador_->setCurrentIndex(operador_->findText(QStringLiteral("/")));
        // The configured exchange rate: the one every other conversion of the program uses.
        cajas_[5]->setText(formatea_simple(QVariant(vp().RelacionMonedas)));
        // Only the division turns prices into euros, and the run marks the prices it divided:
        // the other operations are not offered here.
        for (int i = 0; i < 5; ++i) {
            operaciones_[i]->setEnabled(false);
            cajas_[i]->setEnabled(false);
        }
        for (QToolButton* b : pasos_)
            b->setEnabled(false);
        for (QLabel* l : frameValor_->findChildren<QLabel*>())
            l->setEnabled(false);
        operador_->setEnabled(false);
        cajas_[5]->setEnabled(false);
        etiOpciones_->hide();
        // Rounding is taken off as well as hidden from choice: its box starts checked, so
        // disabling it alone would send true.
        redondear_->setChecked(false);
        redondear_->setEnabled(false);
        ajustar_->hide();
        // For components both the target and the source are fixed to the same field, which makes
        // the division apply to the price itself. If the table does not offer that field,
        // `elige()` throws, the load fails and the window closes.
        if (modelo == mm::ComponentesEuros) {
            elige(campo_, QStringLiteral("Precio"));
            elige(funcion_, QStringLiteral("Precio"));
            campo_->setEnabled(false);
            funcion_->setEnabled(false);
        }
        break;
    // Any other model number, the default 0 among them, leaves the controls as
    // `prepara_modificacion()` set them, free for the user.
    default:
        break;
    }
}

// ============================================================================ selection

void frmModificar::elige_modo()
{
    const bool porSeleccion = seleccion_->isChecked();
    if (busqueda_->isChecked()) {
        frameBusqueda_->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{campoBusqueda_, empieza_, contiene_, termina_, texto_})
            w->setEnabled(true);
    }
    // Unticking a line fires its `toggled` signal, so `marca_rango()` hides its fields. Going back
    // to selection mode therefore starts with both lines unticked, though the text of their limits
    // is kept.
    if (!porSeleccion)
        for (LineaRango& r : rangos_)
            r.marca->setChecked(false);
    for (LineaRango& r : rangos_)
        r.marca->setEnabled(porSeleccion);
    frameSeleccion_->setEnabled(porSeleccion);
    if (porSeleccion) {
        frameBusqueda_->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{campoBusqueda_, empieza_, contiene_, termina_, texto_})
            w->setEnabled(false);
    }
}

void frmModificar::marca_rango(int k, bool marcado)
{
    const LineaRango& r = rangos_[k];
    for (QWidget* w : std::initializer_list<QWidget*>{r.campo, r.etiDesde, r.desde, r.etiHasta, r.hasta})
        w->setVisible(marcado);
}

// Tidies a range limit when the focus leaves it, according to the type of the field chosen in its
// line. Dates are validated, decimals are rewritten in the program's format and other types stay
// as typed.
void frmModificar::sale_rango(QLineEdit* caja, int k)
{
    const QString campo = rangos_[k].campo->currentText();
    if (campo.isEmpty() || !hay_base_datos())
        return;
    switch (tipo_campo_rango(base_datos(), tabla, campo)) {
    case TipoCampoRango::Fecha:
        valida_fecha(caja);
        break;
    case TipoCampoRango::Decimal:
        // An empty limit stays empty instead of being turned into a number.
        if (!caja->text().isEmpty())
            caja->setText(formatea_simple(QVariant(a_numero(caja->text()))));
        break;
    default:
        break;
    }
}

// Gives the line, 0 or 1, whose lower or upper limit is that object, or -1 if it is neither. The
// object is compared by address, so any child of the window can be asked about.
int frmModificar::rango_de(const QObject* objeto) const
{
    for (int k = 0; k < 2; ++k)
        if (objeto == rangos_[k].desde || objeto == rangos_[k].hasta)
            return k;
    return -1;
}

int frmModificar::caja_de(const QObject* objeto) const
{
    for (int i = 0; i < 6; ++i)
        if (objeto == cajas_[i])
            return i;
    return -1;
}

void frmModificar::paso(int caja, int paso)
{
    // The result stays from 0 to 999: "5" with a step of 1 gives "6", "999" stays at 999 and "0"
    // with a step of -1 stays at 0.
    cajas_[caja]->setText(QString::number(std::clamp(a_entero(cajas_[caja]->text()) + paso, 0, MaximoPorcentaje)));
}

// ============================================================================ the run

PeticionModificacion frmModificar::peticion() const
{
    // Copies the controls into a plain request, so the run does not touch the widgets. Operands
    // and limits travel as the text typed; nothing is converted or checked here.
    PeticionModificacion p;
    p.tabla = tabla;
    p.modelo = modelo;
    p.campo = campo_->currentText();
    int op = 4;
    for (int i = 0; i < 6; ++i)
        if (operaciones_[i]->isChecked())
            op = i;
    // The cast needs the enumeration to keep the order of the buttons. `op` also picks the
    // operand: with operation 2 checked, it is the text of box 2, whatever the other boxes hold.
    p.operacion = static_cast<OperacionModificacion>(op);
    p.operando = cajas_[op]->text();
    p.campo_funcion = funcion_->currentText();
    p.operador = operador_->currentText();
    p.modo = seleccion_->isChecked() ? ModoListado::Seleccion
             : busqueda_->isChecked() ? ModoListado::Busqueda
                                      : ModoListado::Todos;
    // Both lines are sent, ticked or not; the first member tells whether the line counts. The
    // field and the operator of the function are likewise filled in for every operation.
    for (int k = 0; k < 2; ++k)
        p.rangos[k] = {rangos_[k].marca->isChecked(), rangos_[k].campo->currentText(), rangos_[k].desde->text(),
                       rangos_[k].hasta->text()};
    p.campo_busqueda = campoBusqueda_->currentText();
    p.forma = empieza_->isChecked()   ? FormaBusqueda::EmpiezaPor
              : termina_->isChecked() ? FormaBusqueda::TerminaPor
                                      : FormaBusqueda::Contiene;
    p.texto = texto_->text();
    p.redondear = redondear_->isChecked();
    return p;
}

void frmModificar::modifica_registros()
{
    // Ignores a second start while one is under way, and a start on a window whose load failed.
    // The flag goes up before the access check and the question, so it also covers the time they
    // are open, and every way out below must lower it.
    if (enMarcha_ || !cargado_)
        return;
    enMarcha_ = true;
    const QString titulo = windowTitle();
    // The access check comes first, and the short circuit means that the confirmation is not asked
    // when access is refused.
    if (!comprueba_acceso(2, titulo) ||
        !pregunta_si(QStringLiteral("¿Confirma el inicio del proceso?"), titulo)) {
        enMarcha_ = false;
        return;
    }
    // Declared outside the block because the count of modified records is still needed after the
    // hourglass object has ended.
    std::optional<ResultadoModificacion> r;
    {
        RelojArena reloj;
        lista_->vacia();
        const QFontMetricsF medida(lista_->font(), lista_);
        // Dots per centimetre of the list's font, so that `mide` returns widths in centimetres: at
        // 96 dpi this is about 37.8, and a text 189 dots wide measures about 5 cm.
        const double puntos_cm = medida.fontDpi() / 2.54;
        const MideTexto mide = [&](const QString& t) { return medida.horizontalAdvance(t) / puntos_cm; };
        progreso_->setValue(0);
        progreso_->show();
        progreso_->repaint();
        try {
            // The `tpv::` is needed: inside this member, the plain name would find the member
            // itself and not the free function. The callback repaints the bar at once because the
            // run occupies this thread and ordinary paint events would wait until it ends.
            r = tpv::modifica_registros(base_datos(), peticion(), mide, [this](int v) {
                progreso_->setValue(v);
                progreso_->repaint();
            });
        } catch (const std::exception& ex) {
            progreso_->hide();
            // The normal pointer is back before the error is reported, and `enMarcha_` is lowered
            // after it, so the process cannot be started again from under the message. The list
            // stays empty, as it was cleared before the run.
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
            informa_error(ex);
            enMarcha_ = false;
            return;
        }
        progreso_->hide();
        // Moves the rows out and leaves the rest of the result intact; `modificados` is read
        // below.
        lista_->pon(std::move(r->filas));
    }
    if (resumen_->isChecked()) {
        etiResumen_->setText(tabla + QStringLiteral(" modificados: ") + formatea(QVariant(r->modificados)));
        etiResumen_->show();
    } else {
        etiResumen_->hide();
    }
    lista_->setFocus(Qt::OtherFocusReason);
    enMarcha_ = false;
}

// ============================================================================ keys

void frmModificar::keyPressEvent(QKeyEvent* e)
{
    // Receives the keys that the focused control did not use. What the shared list keys do not
    // take goes on to the base class.
    if (!atiende_tecla_listado(e, {this, {}, {}, {}}))
        QWidget::keyPressEvent(e);
}

// Sees the events of the child controls before they do. Returning true stops an event there; the
// cases that break let it continue to the control.
bool frmModificar::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evento);
        // The window sees Enter, Esc and Ctrl+S before its controls (but the open list of a
        // drop-down, whose Enter chooses).
        if (atiende_tecla_listado(e, {this, {}, {}, {}}))
            return true;
        // Percentages accept digits, the other operation boxes a signed decimal. The filter's
        // answer is returned as it is, so a key it claims does not reach the box.
        if (const int i = caja_de(objeto); i >= 0)
            return filtra_tecla(cajas_[i], e, es_porcentaje(i) ? FiltroTeclas::Digitos : FiltroTeclas::DecimalConSigno);
        // The accepted keys depend on the field selected in the line at that moment, so the type
        // is looked up at each key. Dates and texts are not filtered here; without a field or a
        // connection the key goes through as well.
        if (const int k = rango_de(objeto); k >= 0) {
            auto* caja = static_cast<QLineEdit*>(objeto);
            const QString campo = rangos_[k].campo->currentText();
            if (campo.isEmpty() || !hay_base_datos())
                break;
            switch (tipo_campo_rango(base_datos(), tabla, campo)) {
            case TipoCampoRango::Decimal: return filtra_tecla(caja, e, FiltroTeclas::DecimalConSigno);
            case TipoCampoRango::Entero: return filtra_tecla(caja, e, FiltroTeclas::Digitos);
            default: break;
            }
        }
        break;
    }
    case QEvent::FocusIn:
        // The selection waits for the event loop because, when the focus comes from a click, the
        // mouse press is handled afterwards and would undo it. With the box as context, the
        // timer's call is dropped if the box is destroyed first.
        if (auto* caja = qobject_cast<QLineEdit*>(objeto); caja && (caja_de(caja) >= 0 || rango_de(caja) >= 0))
            QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
        else if (objeto == empieza_ || objeto == termina_) {
            // Receiving the focus is enough to choose the option, with Tab as well as with the
            // mouse, and the focus then moves on to the search text. The move is deferred so that
            // the current change of focus finishes first.
            static_cast<QRadioButton*>(objeto)->setChecked(true);
            QTimer::singleShot(0, texto_, [this] { texto_->setFocus(Qt::OtherFocusReason); });
        }
        break;
    case QEvent::FocusOut: {
        const int k = rango_de(objeto);
        QWidget* nuevo = QApplication::focusWidget();
        // The limit is tidied when the focus passes to another control inside this window. Moving
        // to another window, or to none, leaves the text as it is, so a half-typed date is not
        // validated then.
        if (k >= 0 && salida_real(static_cast<QFocusEvent*>(evento)) && nuevo && isAncestorOf(nuevo))
            ejecuta_comando([&] { sale_rango(static_cast<QLineEdit*>(objeto), k); });
        break;
    }
    case QEvent::Enter:
        // The pointer over the window empties the main window's message.
        limpia_mensaje();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void registra_ventana_modificar()
{
    // The function builds a new form each time it is called, owned by the main window. It does not
    // show it, which leaves the opener time to write `tabla` and `modelo` before the first show
    // event reads them.
    registra_ventana(QStringLiteral("frmModificar"), [] { return new frmModificar(ventana_principal()); });
}

}  // namespace tpv

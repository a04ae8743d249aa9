/*
 * Picks articles and prints their labels, from one of two sources. Normally a code range fills the
 * list of available articles, rows are moved to the second list, and the print reads its articles
 * and counts back from that table, which is the only place the selection is kept. On a document
 * the ranges are hidden and the print reads the lines of that document instead. The constructor
 * only builds the controls; the first show reads settings, opens the database and fills the
 * combos, so the document must be set before then. Keys pressed in a control pass through the
 * window's event filter first.
 */
#include "lists/etiquetas_articulos.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "options/opciones_etiquetas.h"
#include "output/etiqueta_articulo.h"
#include "output/hoja_etiquetas.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/impresoras.h"
#include "platform/panel_mensaje.h"
#include "platform/reloj_arena.h"
#include "rules/numeros/conversiones.h"
#include "rules/etiquetas_banco/etiquetas_articulos.h"
#include "rules/etiquetas_banco/hoja_etiquetas.h"
#include "shell/buscar.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/mandos_listado.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tpv {

namespace {

const QString Titulo = QStringLiteral("Etiquetas de Artículos");
// Shown in place of a description when the lookup by supplier reference gives none.
const QString NoExiste = QStringLiteral(" ¡¡ NO EXISTE !! ");

// The five columns of both lists; widths in pixels, at 15 of the list's 1440ths of an inch a pixel.
struct Columna {
    const char* titulo;
    int ancho;
    // Aligns the cells to the right in pon_filas; the headers are centred whatever it says.
    bool derecha;
};
// The order here is the column order that pon_filas writes and filas reads by number, so all three
// change together. The divisions are whole: 1000 / 15 gives 66 pixels, 2500 / 15 gives 166 and 800
// / 15 gives 53.
const Columna Columnas[] = {
    {"Ref.", 1000 / 15, false}, {"Descripcion", 2500 / 15, false}, {"Talla", 1000 / 15, false},
    {"Color", 1000 / 15, false}, {"Cant.", 800 / 15, true},
};

// The chosen text itself, not its position, goes to the label texts as the price to print, so
// rewording an entry changes what that code receives.
const char* const Precios[] = {"PVP1 con IVA", "PVP 1", "PVP 2", "PVP 3", "PVP 4",
                               "PVP 5", "PVP 6", "PVP 7", "PVP 8", "PVP 9"};
// Kept as text for the combo; imprime turns the chosen one into a number for the bars.
// inicio_formulario selects "24" by its text, so that entry has to stay in the list.
const char* const Tamanos[] = {"12", "18", "24", "36", "48", "60", "72"};

QLabel* etiqueta(const QString& texto, const QString& nombre, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

// The maximum length holds for typed text and for setText alike: Qt cuts off whatever goes beyond
// it.
QLineEdit* caja(const QString& nombre, int largo, int ancho, QWidget* padre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setMaxLength(largo);
    e->setFixedWidth(ancho);
    return e;
}

QComboBox* lista(const QString& nombre, QWidget* padre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->setEditable(false);
    return c;
}

// The end message of a print: how many labels went without bars and how many with Code 39 in
// place of EAN-13; empty when none did.
QString aviso_barras(int impresas, int sin_barras, int sustituidas)
{
    // With nothing to report the empty result tells imprime to show no message at all.
    if (sin_barras == 0 && sustituidas == 0)
        return {};
    // Chooses singular or plural for each count, so 1 gives "1 etiqueta" and 3 gives "3
    // etiquetas".
    const auto etiquetas = [](int n) {
        return n == 1 ? QStringLiteral("1 etiqueta") : QStringLiteral("%1 etiquetas").arg(n);
    };
    QStringList partes;
    if (sin_barras > 0)
        partes << etiquetas(sin_barras) + QStringLiteral(" sin código de barras, porque su código no se puede "
                                                         "representar en barras");
    if (sustituidas > 0)
        partes << etiquetas(sustituidas) + QStringLiteral(" con Code 39 en lugar de EAN 13, porque su código no es "
                                                          "un EAN 13 válido");
    // With 10 printed, 2 without bars and 1 replaced, the text starts "De 10 etiquetas impresas, 2
    // etiquetas sin código de barras", and the part about Code 39 follows after ", y ". Both
    // arguments go in one arg call, so a percent sign inside them would not be taken for a place
    // marker.
    return QStringLiteral("De %1 impresas, %2.").arg(etiquetas(impresas), partes.join(QStringLiteral(", y ")));
}

}  // namespace

// Reads no settings and no database: that waits for the first showEvent, where a failure can be
// reported and the window closed.
frmEtiquetasArticulos::frmEtiquetasArticulos(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmEtiquetasArticulos"));
    setWindowTitle(Titulo);
    construye();
}

// An index outside the array gives null instead of reading past its end, so callers must check the
// result.
QLabel* frmEtiquetasArticulos::etiCampo(int i) const
{
    return i >= 0 && i < int(etiquetas_.size()) ? etiquetas_[size_t(i)] : nullptr;
}

// Builds every control first and installs the event filter last, because findChildren returns only
// widgets that already exist: a control created after that loop would miss the window's keys,
// focus handling and hover messages. Texts, combo entries and visibility that depend on settings
// are left to inicio_formulario.
void frmEtiquetasArticulos::construye()
{
    auto* raiz = new QVBoxLayout(this);
    // Creates a label and keeps it under its number, so that later code can change or hide it. The
    // numbers have gaps and reach 80, so etiquetas_ needs at least 81 places.
    const auto eti = [this](int i, const QString& texto) {
        etiquetas_[size_t(i)] = etiqueta(texto, QStringLiteral("etiCampo%1").arg(i), this);
        return etiquetas_[size_t(i)];
    };
    // Sizes by index: 0 (copies), 3 and 4 (start row and column) take 2 characters in 30 pixels; 1
    // and 2 (code range) take 13 characters, and 5 to 8 (sizes and colours) take 15, both in 110
    // pixels. The same indexes are used throughout the class.
    for (int i = 0; i < 9; ++i)
        campos_[size_t(i)] = caja(QStringLiteral("bdCampo%1").arg(i), i >= 5 ? 15 : i >= 3 || i == 0 ? 2 : 13,
                                  i >= 5 ? 110 : i >= 3 || i == 0 ? 30 : 110, this);

    // The code range: the search field, "Desde:" and "Hasta:" with their names and searches.
    rangos_ = new QWidget(this);
    // The controls are created as children of the window, but a layout moves its widgets to the
    // widget it belongs to. All that goes into this grid, nested layouts included, ends up inside
    // rangos_, which is why hiding rangos_ alone clears the screen for a document.
    auto* arriba = new QGridLayout(rangos_);
    arriba->setContentsMargins(0, 0, 0, 0);
    campoBusqueda_ = lista(QStringLiteral("comCampoBusqueda"), this);
    ancho_de_sus_opciones(campoBusqueda_);
    arriba->addWidget(eti(20, QStringLiteral("Campo Búsqueda:")), 0, 0);
    arriba->addWidget(campoBusqueda_, 0, 1, 1, 2, Qt::AlignLeft);
    for (int i : {1, 2}) {
        buscar_[size_t(i)] = new QToolButton(this);
        buscar_[size_t(i)]->setObjectName(QStringLiteral("btnBuscar%1").arg(i));
        buscar_[size_t(i)]->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
        buscar_[size_t(i)]->setText(QStringLiteral("..."));
        buscar_[size_t(i)]->setToolTip(QStringLiteral("Busca un artículo"));
        // Without focus of its own the button can be clicked while the cursor stays in the code
        // field, so the click does not set off the field's FocusOut lookup.
        buscar_[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        connect(buscar_[size_t(i)], &QToolButton::clicked, this, [this, i] { busca(i); });
        nombres_[size_t(i)] = etiqueta(QString(), QStringLiteral("etiNombre%1").arg(i), this);
        nombres_[size_t(i)]->setFrameShape(QFrame::StyledPanel);
        nombres_[size_t(i)]->setMinimumWidth(260);
        arriba->addWidget(eti(i, QString()), i, 0);
        arriba->addWidget(campos_[size_t(i)], i, 1);
        arriba->addWidget(buscar_[size_t(i)], i, 2);
        arriba->addWidget(nombres_[size_t(i)], i, 3);
    }
    arriba->setColumnStretch(4, 1);

    // Sizes and colours, with the toolbar at their right.
    auto* tallas = new QHBoxLayout;
    tallas->setContentsMargins(0, 0, 0, 0);
    const char* const titulos[] = {"Talla Desde:", "Hasta:", "Color Desde:", "Hasta:"};
    for (int i = 5; i <= 8; ++i) {
        tallas->addWidget(eti(i, QString::fromUtf8(titulos[i - 5])));
        tallas->addWidget(campos_[size_t(i)]);
        if (i == 6)
            tallas->addSpacing(12);
    }
    tallas->addStretch(1);
    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("toolLista"));
    barra_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const auto& [clave, texto, ayuda, icono] :
         {std::tuple{"actualizar", "F5 Actualizar", "Actualiza Lista de Artículos (F5)", "view-refresh"},
          std::tuple{"limpiar", "F10 Limpiar", "Limpia Lista de Artículos", "edit-clear"}}) {
        QAction* a = barra_->addAction(QIcon::fromTheme(QString::fromLatin1(icono)), QString::fromUtf8(texto));
        a->setObjectName(QString::fromLatin1(clave));
        a->setToolTip(QString::fromUtf8(ayuda));
        // Compares the text, not the pointers. The result goes into a plain bool because lambdas
        // could not capture a structured binding before C++20; the copy buttons below use p = paso
        // for the same reason.
        const bool actualiza = QLatin1String(clave) == QLatin1String("actualizar");
        connect(a, &QAction::triggered, this, [this, actualiza] { actualiza ? lista_articulos() : limpia_lista(); });
    }
    tallas->addWidget(barra_);
    arriba->addLayout(tallas, 3, 0, 1, 5);

    // The two lists side by side with the move buttons under them: between them the buttons
    // made the window wider than a screen of 1024 pixels once the lists show sizes and colours.
    auto* listas = new QGridLayout;
    listas->setContentsMargins(0, 0, 0, 0);
    disponibles_ = crea_rejilla(QStringLiteral("gridAlbaranesDisponibles"));
    seleccionados_ = crea_rejilla(QStringLiteral("gridAlbaranesSeleccionados"));
    for (int i : {10, 11}) {
        QLabel* l = eti(i, i == 10 ? QStringLiteral("Artículos Disponibles:") : QStringLiteral("Artículos a Imprimir:"));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    listas->addWidget(etiquetas_[10], 0, 0);
    listas->addWidget(etiquetas_[11], 0, 1);
    listas->addWidget(disponibles_, 1, 0);
    listas->addWidget(seleccionados_, 1, 1);
    auto* mover = new QHBoxLayout;
    mover->addStretch(1);
    const auto boton = [this](const QString& texto, const QString& nombre) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        return b;
    };
    agregar_ = boton(QStringLiteral("Agregar  >"), QStringLiteral("btnAgregar"));
    agregarTodos_ = boton(QStringLiteral("Agregar todos  >>"), QStringLiteral("btnAgregarTodos"));
    quitar_ = boton(QStringLiteral("<  Quitar"), QStringLiteral("btnQuitar"));
    quitarTodos_ = boton(QStringLiteral("<<  Quitar todos"), QStringLiteral("btnQuitarTodos"));
    for (QPushButton* b : {agregar_, agregarTodos_, quitar_, quitarTodos_}) {
        // Disabled until habilita finds a current row in the list each button takes from.
        b->setEnabled(false);
        mover->addWidget(b);
    }
    mover->addStretch(1);
    listas->addLayout(mover, 2, 0, 1, 2);
    connect(agregar_, &QPushButton::clicked, this, &frmEtiquetasArticulos::agrega);
    connect(agregarTodos_, &QPushButton::clicked, this, &frmEtiquetasArticulos::agrega_todos);
    connect(quitar_, &QPushButton::clicked, this, &frmEtiquetasArticulos::quita);
    connect(quitarTodos_, &QPushButton::clicked, this, &frmEtiquetasArticulos::quita_todos);
    // Any change of current row re-evaluates the move buttons, whether it comes from the mouse,
    // the keyboard or the code that fills the lists.
    for (QTableWidget* g : {disponibles_, seleccionados_})
        connect(g, &QTableWidget::currentCellChanged, this, [this] { habilita(); });
    arriba->addLayout(listas, 4, 0, 1, 5);
    raiz->addWidget(rangos_, 1);

    // Printer, start position, copies and the commands.
    auto* mandos = new QHBoxLayout;
    mandos->addWidget(eti(60, QStringLiteral("Impresora:")));
    impresora_ = lista(QStringLiteral("comImpresora"), this);
    impresora_->setMinimumWidth(220);
    // The activated signal comes only from a choice by the user, so filling the combo from code
    // while loading does not select a printer.
    connect(impresora_, &QComboBox::activated, this, [this](int i) { selecciona_impresora(impresora_->itemText(i)); });
    mandos->addWidget(impresora_, 1);
    propiedades_ = new QToolButton(this);
    propiedades_->setObjectName(QStringLiteral("btnPropiedades"));
    propiedades_->setIcon(QIcon::fromTheme(QStringLiteral("document-properties")));
    propiedades_->setText(QStringLiteral("..."));
    propiedades_->setToolTip(QStringLiteral("Propiedades"));
    connect(propiedades_, &QToolButton::clicked, this, [this] { propiedades_impresora(this); });
    mandos->addWidget(propiedades_);
    mandos->addSpacing(12);
    mandos->addWidget(eti(80, QStringLiteral("Empezar a imprimir desde:")));
    mandos->addWidget(eti(3, QStringLiteral("FILA:")));
    mandos->addWidget(campos_[3]);
    mandos->addWidget(eti(4, QStringLiteral("COLUMNA:")));
    mandos->addWidget(campos_[4]);
    mandos->addSpacing(12);
    mandos->addWidget(eti(9, QStringLiteral("Copias:")));
    mandos->addWidget(campos_[0]);
    auto* flechas = new QVBoxLayout;
    flechas->setSpacing(0);
    for (const auto& [texto, paso] : {std::pair{"▲", 1}, std::pair{"▼", -1}}) {
        auto* b = new QToolButton(this);
        b->setObjectName(paso > 0 ? QStringLiteral("UpDown1Arriba") : QStringLiteral("UpDown1Abajo"));
        b->setText(QString::fromUtf8(texto));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(12);
        connect(b, &QToolButton::clicked, this, [this, p = paso] { paso_copias(p); });
        flechas->addWidget(b);
    }
    mandos->addLayout(flechas);
    raiz->addLayout(mandos);

    // The two frames, with the buttons at the right.
    auto* pie = new QHBoxLayout;
    auto* modelo = new QGroupBox(QStringLiteral("Modelo de Etiquetas"), this);
    modelo->setObjectName(QStringLiteral("frameModelo"));
    auto* rm = new QGridLayout(modelo);
    const char* const textos[] = {"&Codigo Barras, Referencia y Descripción", "Codigo &Barras, Referencia, Descripción y Precio",
                                  "&Referencia, Descripción y Precio", "Referencia y &Descripción"};
    // One price combo for model 2 and another for model 3, each placed on the row of its radio
    // button; imprime reads the one that goes with the model.
    pvp2_ = lista(QStringLiteral("comPVP2"), this);
    pvp3_ = lista(QStringLiteral("comPVP3"), this);
    for (int i = 0; i < 4; ++i) {
        // Radio buttons exclude each other among those with the same parent. With the frame as
        // parent, choosing a model leaves the choice between EAN 13 and Code 39 in the other frame
        // alone.
        modelos_[size_t(i)] = new QRadioButton(QString::fromUtf8(textos[i]), modelo);
        modelos_[size_t(i)]->setObjectName(QStringLiteral("optModelo%1").arg(i + 1));
        rm->addWidget(modelos_[size_t(i)], i, 0);
    }
    // Index 1 is the second button, so modelo() starts by answering 2.
    modelos_[1]->setChecked(true);
    rm->addWidget(pvp2_, 1, 1);
    rm->addWidget(pvp3_, 2, 1);
    tallaColor_ = new QCheckBox(QStringLiteral("Incluir Talla y Color"), modelo);
    tallaColor_->setObjectName(QStringLiteral("chkTallaColor"));
    rm->addWidget(tallaColor_, 4, 0, 1, 2);
    pie->addWidget(modelo, 1);

    auto* marco = new QGroupBox(QStringLiteral("Opciones"), this);
    marco->setObjectName(QStringLiteral("frameOpciones"));
    auto* ro = new QGridLayout(marco);
    ean13_ = new QRadioButton(QStringLiteral("Codigo Barras EAN 13"), marco);
    ean13_->setObjectName(QStringLiteral("optEAN13"));
    ean13_->setChecked(true);
    code39_ = new QRadioButton(QStringLiteral("Codigo Barras Code 39"), marco);
    code39_->setObjectName(QStringLiteral("opt3OF9"));
    ro->addWidget(ean13_, 0, 0, 1, 2);
    ro->addWidget(code39_, 1, 0);
    tamano_ = lista(QStringLiteral("comTamaño"), this);
    auto* fila_tamano = new QHBoxLayout;
    fila_tamano->addWidget(eti(0, QStringLiteral("Tamaño:")));
    fila_tamano->addWidget(tamano_);
    ro->addLayout(fila_tamano, 1, 1);
    stock_ = new QCheckBox(QStringLiteral("Etiquetas según stock"), marco);
    stock_->setObjectName(QStringLiteral("chkStock"));
    ro->addWidget(stock_, 2, 0, 1, 2);
    dual_ = new QCheckBox(marco);
    dual_->setObjectName(QStringLiteral("chkDual"));
    ro->addWidget(dual_, 3, 0, 1, 2);
    pie->addWidget(marco);

    auto* botones = new QVBoxLayout;
    opciones_ = boton(QStringLiteral("&Papel ..."), QStringLiteral("btnOpciones"));
    imprimir_ = boton(QStringLiteral("&Imprimir"), QStringLiteral("btnImprimir"));
    salir_ = boton(QStringLiteral("&Salir"), QStringLiteral("btnSalir"));
    for (QPushButton* b : {opciones_, imprimir_, salir_})
        botones->addWidget(b);
    botones->addStretch(1);
    connect(opciones_, &QPushButton::clicked, this, &frmEtiquetasArticulos::abre_papel);
    connect(imprimir_, &QPushButton::clicked, this, &frmEtiquetasArticulos::imprime);
    connect(salir_, &QPushButton::clicked, this, &QWidget::close);
    pie->addLayout(botones);
    raiz->addLayout(pie);

    // While "Desde:" or "Hasta:" has the focus the status bar says how to search.
    pista_ = new QTimer(this);
    // The timer repeats, so the hint comes back within a quarter of a second if another message
    // overwrites it. It runs only between the FocusIn and FocusOut of the two code fields.
    pista_->setInterval(250);
    connect(pista_, &QTimer::timeout, this, [this] { escribe_panel(1, QStringLiteral("  F4 Buscar ") + tabla); });

    // The window sees every key before its controls.
    for (QWidget* hijo : findChildren<QWidget*>())
        hijo->installEventFilter(this);
}

// A read-only list in which one whole row is selected at a time, as mueve works on a single
// current row. The five columns match Columnas; their headers and widths come later from
// inicio_rejilla, once the settings say whether sizes and colours show.
QTableWidget* frmEtiquetasArticulos::crea_rejilla(const QString& nombre)
{
    auto* g = new QTableWidget(0, 5, this);
    g->setObjectName(nombre);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->horizontalHeader()->setHighlightSections(false);
    g->setMinimumHeight(200);
    return g;
}

// ---------------------------------------------------------------- set-up and load

void frmEtiquetasArticulos::inicio_formulario()
{
    // These names only make up the text of the dual price check box; an empty setting falls back
    // to the default name below.
    QString principal = lee_ajuste(ajuste::TextoMonedaPrincipal);
    QString secundaria = lee_ajuste(ajuste::TextoMonedaSecundaria);
    if (principal.isEmpty())
        principal = QStringLiteral("Euros");
    if (secundaria.isEmpty())
        secundaria = QStringLiteral("Pesetas");
    for (QComboBox* c : {pvp2_, pvp3_}) {
        c->clear();
        for (const char* p : Precios)
            c->addItem(QString::fromLatin1(p));
        c->setCurrentIndex(0);
    }
    tamano_->clear();
    for (const char* t : Tamanos)
        tamano_->addItem(QString::fromLatin1(t));
    tamano_->setCurrentText(QStringLiteral("24"));
    // The currency order turns round when MonedaPrincipal is 1. With the default names, 1 gives
    // "Precios en Pesetas y Euros" and any other value gives "Precios en Euros y Pesetas".
    dual_->setText(vp().MonedaPrincipal == 1
                       ? QStringLiteral("&Precios en ") + secundaria + QStringLiteral(" y ") + principal
                       : QStringLiteral("&Precios en ") + principal + QStringLiteral(" y ") + secundaria);
    dual_->setChecked(vp().MonedaDual);
    campoBusqueda_->clear();
    // These texts act as keys: busca_codigo and imprime compare the current one with "Referencia
    // Proveedor", and lista_articulos passes it on to the query.
    campoBusqueda_->addItems({QStringLiteral("Referencia"), QStringLiteral("Referencia Proveedor")});
    campoBusqueda_->setCurrentIndex(0);
    // Without sizes in the settings the four range fields, their labels and the check box all go,
    // and inicio_rejilla hides the matching columns.
    const bool tallas = vp().PreguntarTalla;
    for (int i = 5; i <= 8; ++i) {
        etiquetas_[size_t(i)]->setVisible(tallas);
        campos_[size_t(i)]->setVisible(tallas);
    }
    tallaColor_->setVisible(tallas);
    etiquetas_[1]->setText(QStringLiteral("Desde:"));
    etiquetas_[2]->setText(QStringLiteral("Hasta:"));
    setWindowTitle(Titulo);
    if (!modo_documento())
        return;
    // On a document only its title line and what the print of its lines reads stay in view.
    rangos_->hide();
    stock_->hide();
    // The "Hasta:" label becomes the document title. It sits inside rangos_, which has just been
    // hidden, so it has to move to the window and to the top of the outer layout to be seen.
    QLabel* t = etiquetas_[2];
    t->setText(titulo_documento_etiquetas(NombreDocumento, NumeroDocumento));
    QFont f = t->font();
    f.setPointSize(10);
    f.setBold(true);
    t->setFont(f);
    t->setParent(this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, t);
    // Changing the parent of a widget hides it in Qt, so it must be shown again.
    t->show();
    if (tallas) {
        tallaColor_->show();
    }
}

// Sets headers and widths and works out the minimum width that shows all the visible columns
// without a horizontal scroll bar: frame, columns and room for the vertical bar.
void frmEtiquetasArticulos::inicio_rejilla(QTableWidget* grid)
{
    const bool tallas = vp().PreguntarTalla;
    int ancho = grid->frameWidth() * 2 + 4;
    for (int c = 0; c < 5; ++c) {
        // Size and colour columns are hidden, not removed, so column numbers stay the same and
        // filas still reads their cells.
        const bool oculta = !tallas && (c == 2 || c == 3);
        auto* cabecera = new QTableWidgetItem(oculta ? QStringLiteral(" ") : QString::fromUtf8(Columnas[c].titulo));
        cabecera->setTextAlignment(Qt::AlignCenter);
        grid->setHorizontalHeaderItem(c, cabecera);
        // A code of thirteen digits (an EAN-13) shows whole in "Ref.".
        const int a = c == 0 ? std::max(Columnas[c].ancho, grid->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")) + 12)
                             : Columnas[c].ancho;
        grid->setColumnWidth(c, oculta ? 0 : a);
        grid->setColumnHidden(c, oculta);
        if (!oculta)
            ancho += a;
    }
    grid->setMinimumWidth(ancho + 18);  // room for the scroll bar
}

// Clears all nine fields, copies and start position included, so showEvent has to write its "1"
// values after this call.
void frmEtiquetasArticulos::limpia_campos()
{
    for (QLineEdit* c : campos_)
        c->clear();
    disponibles_->setRowCount(0);
    nombres_[1]->clear();
    nombres_[2]->clear();
}

// Qt sends this event each time the window is shown, but the load runs once.
void frmEtiquetasArticulos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (cargaHecha_)
        return;
    // Set before the load and not after it, so a load that fails is not tried again on a later
    // show.
    cargaHecha_ = true;
    try {
        inicio_formulario();
        inicio_rejilla(disponibles_);
        inicio_rejilla(seleccionados_);
        asegura_base_datos();
        limpia_campos();
        // Copies, start row and start column begin at 1. With copies below 1, lista_articulos
        // would leave the list unfilled and a document would yield no labels.
        for (int i : {0, 3, 4})
            campos_[size_t(i)]->setText(QStringLiteral("1"));
        carga_impresoras(impresora_, propiedades_);
        habilita();
        // Reached only if no step above threw; the deferred call below reads it to choose between
        // sizing the window and closing it.
        cargado_ = true;
    } catch (const std::exception& ex) {
        cargado_ = false;
        informa_error(ex);
    }
    // A window whose load failed closes at its first activation; one that loaded takes, with a
    // fixed border, the size its contents ask for in its mode, once its frame is up.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop, after the show has finished, and not at all if the window has
        // been destroyed by then, because the timer is tied to it.
        if (!cargado_) {
            close();
            return;
        }
        setFixedSize(sizeHint().expandedTo(minimumSizeHint()));
        if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            // Changing window flags hides the window in Qt, hence the show that follows. The size
            // is adjusted before centring so that the position is worked out from the final size.
            marco->setWindowFlags(marco->windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
            marco->show();
            marco->adjustSize();
            centra_formulario(marco);
        }
    });
}

// ---------------------------------------------------------------- the lists

void frmEtiquetasArticulos::pon_filas(QTableWidget* grid, const std::vector<FilaEtiquetas>& filas)
{
    // Replaces the whole content; rows already there are not kept or merged.
    grid->setRowCount(0);
    for (const FilaEtiquetas& f : filas) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        const QString celdas[] = {f.codigo, f.descripcion, f.talla, f.color, QString::number(f.cantidad)};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(celdas[c]);
            item->setTextAlignment((Columnas[c].derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    // The last row becomes current, which fires currentCellChanged and so enables the move
    // buttons. An empty result leaves no current row.
    if (grid->rowCount() > 0)
        grid->setCurrentCell(grid->rowCount() - 1, 0);
}

// Turns the table back into data, in the same column order as pon_filas; a cell without an item
// reads as empty text. The count is rounded down and kept between 1 and MaximoCantidad, so a value
// of 2.7 gives 2 and one of 0.4 gives 1.
std::vector<FilaEtiquetas> frmEtiquetasArticulos::filas(const QTableWidget* grid) const
{
    std::vector<FilaEtiquetas> r;
    for (int f = 0; f < grid->rowCount(); ++f) {
        const auto celda = [&](int c) { return grid->item(f, c) ? grid->item(f, c)->text() : QString(); };
        FilaEtiquetas e;
        e.codigo = celda(0);
        e.descripcion = celda(1);
        e.talla = celda(2);
        e.color = celda(3);
        // The count as the row shows it: its whole part, 1 below 1.
        e.cantidad = std::clamp(int(std::floor(a_simple(celda(4)))), 1, MaximoCantidad);
        r.push_back(std::move(e));
    }
    return r;
}

// Refills only the available list. The articles already chosen for printing stay, and they are not
// taken out of the new result, so the same article can appear on both sides.
void frmEtiquetasArticulos::lista_articulos()
{
    if (!modo_documento()) {
        // The second field is checked only when the first one passes, so at most one of them is
        // reported at a time.
        if (campo_obligatorio(campos_[1], etiquetas_[1], windowTitle()) ||
            campo_obligatorio(campos_[2], etiquetas_[2], windowTitle()))
            return;
    }
    RelojArena reloj;
    RangosEtiquetas p;
    p.tallas = tallaColor_->isChecked();
    p.campo = campoBusqueda_->currentText();
    p.desde = campos_[1]->text();
    p.hasta = campos_[2]->text();
    p.talla_desde = campos_[5]->text();
    p.talla_hasta = campos_[6]->text();
    p.color_desde = campos_[7]->text();
    p.color_hasta = campos_[8]->text();
    p.stock = stock_->isChecked();
    std::vector<FilaEtiquetas> r;
    // If the command fails, the list on screen stays as it was.
    if (!ejecuta_comando([&] { r = articulos_etiquetas(base_datos(), p); }))
        return;
    // A copies field below 1 also leaves the list untouched.
    if (a_entero(campos_[0]->text()) < 1)
        return;
    // On a document the ranges are hidden and empty: nothing is listed.
    if (modo_documento())
        r.clear();
    pon_filas(disponibles_, r);
    habilita();
}

// Empties the available list, the ranges and the names beside them, but keeps copies, start
// position and the articles already chosen for printing.
void frmEtiquetasArticulos::limpia_lista()
{
    disponibles_->setRowCount(0);
    for (int i : {1, 2, 5, 6, 7, 8})
        campos_[size_t(i)]->clear();
    nombres_[1]->clear();
    nombres_[2]->clear();
    // On a document the code fields are hidden, so there is nothing there to take the focus.
    if (!modo_documento())
        campos_[1]->setFocus(Qt::OtherFocusReason);
    habilita();
}

// Each pair of buttons depends on the list it takes rows from: both "Agregar" on the available
// list, both "Quitar" on the chosen one. A list needs rows and a current one among them.
void frmEtiquetasArticulos::habilita()
{
    const bool hay = disponibles_->currentRow() >= 0 && disponibles_->rowCount() > 0;
    agregar_->setEnabled(hay);
    agregarTodos_->setEnabled(hay);
    const bool hay_sel = seleccionados_->currentRow() >= 0 && seleccionados_->rowCount() > 0;
    quitar_->setEnabled(hay_sel);
    quitarTodos_->setEnabled(hay_sel);
}

// Moves the current row to the end of the other list, so a row sent back does not return to its
// old place. With three rows and the last one (2) moved, two remain and min(2, 1) makes row 1
// current; when the only row goes, min(0, -1) gives -1 and no row is current. Without a current
// row only the buttons are refreshed.
void frmEtiquetasArticulos::mueve(QTableWidget* origen, QTableWidget* destino)
{
    const int r = origen->currentRow();
    if (r >= 0 && r < origen->rowCount()) {
        const int d = destino->rowCount();
        destino->insertRow(d);
        // takeItem hands the cell over without deleting it, so the other table can own it. This
        // has to happen before removeRow, which deletes whatever items are still in the row.
        for (int c = 0; c < 5; ++c)
            destino->setItem(d, c, origen->takeItem(r, c));
        destino->setCurrentCell(d, 0);
        origen->removeRow(r);
        // The row below takes the place, or the new last row when it was the last.
        origen->setCurrentCell(std::min(r, origen->rowCount() - 1), 0);
        origen->setFocus(Qt::OtherFocusReason);
    }
    habilita();
}

void frmEtiquetasArticulos::agrega()
{
    mueve(disponibles_, seleccionados_);
}

void frmEtiquetasArticulos::agrega_todos()
{
    // Takes the first row each time, which keeps the order of the list. The loop ends because
    // mueve removes the current row, and row 0 has just been made current.
    while (disponibles_->rowCount() > 0) {
        disponibles_->setCurrentCell(0, 0);
        mueve(disponibles_, seleccionados_);
    }
}

void frmEtiquetasArticulos::quita()
{
    mueve(seleccionados_, disponibles_);
}

void frmEtiquetasArticulos::quita_todos()
{
    // As in agrega_todos, row by row from the top, so the rows are added in order after those
    // already in the available list.
    while (seleccionados_->rowCount() > 0) {
        seleccionados_->setCurrentCell(0, 0);
        mueve(seleccionados_, disponibles_);
    }
}

// ---------------------------------------------------------------- codes

void frmEtiquetasArticulos::busca(int i)
{
    // The index is 1 for "Desde:" and 2 for "Hasta:", and it picks both the code field and the
    // name label beside it.
    abre_busqueda(campos_[size_t(i)], nombres_[size_t(i)], tabla, QStringLiteral("Referencia"),
                  QStringLiteral("Descripcion"), false, QString(), false);
}

// Refreshes the name beside a range end when its field loses the focus. A blank code clears the
// name, a supplier reference is looked up through its own query, and any other goes through the
// general lookup by code.
void frmEtiquetasArticulos::busca_codigo(int i)
{
    const QString codigo = campos_[size_t(i)]->text();
    QString texto;
    if (codigo.trimmed().isEmpty()) {
        // A range end not filled in names nothing.
    } else if (campoBusqueda_->currentText() == QLatin1String("Referencia Proveedor")) {
        // Stays without a value unless the query supplies one, and then the text shown is
        // NoExiste.
        std::optional<QString> d;
        ejecuta_comando([&] { d = descripcion_por_proveedor(base_datos(), codigo); });
        texto = d ? *d : NoExiste;
    } else {
        texto = descripcion_codigo(tabla, codigo, QStringLiteral("Descripcion"), false, true);
    }
    nombres_[size_t(i)]->setText(texto);
}

void frmEtiquetasArticulos::paso_copias(int paso)
{
    // Holds the result between 1 and 99, which also fits the field's two characters: up from 99
    // stays at 99 and down from 1 stays at 1.
    campos_[0]->setText(QString::number(std::clamp(a_entero(campos_[0]->text()) + paso, 1, 99)));
}

// ---------------------------------------------------------------- commands

void frmEtiquetasArticulos::abre_papel()
{
    abre_opciones_etiquetas(this);
}

// Numbers the models from 1 in the order of their buttons, and gives 0 if none is checked.
int frmEtiquetasArticulos::modelo() const
{
    for (int i = 0; i < 4; ++i)
        if (modelos_[size_t(i)]->isChecked())
            return i + 1;
    return 0;
}

// Gathers the labels to print from the chosen rows or, on a document, from its lines in the
// database. An empty result makes imprime stop without a message.
std::vector<PeticionEtiqueta> frmEtiquetasArticulos::etiquetas_pedidas()
{
    const int copias = a_entero(campos_[0]->text());
    const bool tallas = tallaColor_->isChecked();
    // The stock option counts only here; on a document its check box is hidden and its value is
    // not read.
    if (!modo_documento())
        return etiquetas_de_filas(filas(seleccionados_), copias, stock_->isChecked(), tallas);
    std::vector<PeticionEtiqueta> r;
    // With copies below 1 the document is not even read and the result stays empty.
    if (copias >= 1)
        ejecuta_comando([&] {
            r = etiquetas_de_lineas(lineas_documento_etiquetas(base_datos(), NombreDocumento, a_largo(NumeroDocumento)),
                                    copias, tallas);
        });
    return r;
}

void frmEtiquetasArticulos::imprime()
{
    // A print runs to its end before the window takes another command.
    if (imprimiendo_)
        return;
    imprimiendo_ = true;
    // Clears the flag when the function is left by any path, including the early returns and an
    // exception. Otherwise a single rejected start position would block every later print from
    // this window.
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{imprimiendo_};
    RelojArena reloj;
    const std::vector<PeticionEtiqueta> pedidas = etiquetas_pedidas();
    if (pedidas.empty())
        return;
    const HojaEtiquetas hoja = lee_hoja_etiquetas();
    const int fila = a_entero(campos_[3]->text());
    const int columna = a_entero(campos_[4]->text());
    // An empty text means the start position is accepted. Otherwise the text is shown and the
    // cursor goes to the row field, before any printing object is created.
    if (const QString mal = comprueba_inicio(hoja, fila, columna); !mal.isEmpty()) {
        informa(mal, windowTitle());
        campos_[3]->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int m = modelo();
    OpcionesTextosEtiqueta o;
    // On a document the codes are its articles' own; by size and colour the rows carry the
    // article code whatever the search field says.
    o.busqueda = !modo_documento() && !tallaColor_->isChecked() &&
                         campoBusqueda_->currentText() == QLatin1String("Referencia Proveedor")
                     ? BusquedaEtiqueta::ReferenciaProveedor
                     : BusquedaEtiqueta::Referencia;
    // Model 3 reads its own price combo; the other models read that of model 2, including those
    // whose caption mentions no price.
    o.precio = (m == 3 ? pvp3_ : pvp2_)->currentText();
    o.dual = dual_->isChecked();
    o.talla_color = tallaColor_->isChecked();
    // Declared outside the command so that the closing message can read them once it has ended.
    int impresas = 0, sin_barras = 0, sustituidas = 0;
    ejecuta_comando([&] {
        // One entry for each requested label, in the same order; the callback below uses its index
        // to find the text for each place on the sheet.
        const std::vector<TextosEtiqueta> textos = textos_etiquetas(pedidas, o);
        OpcionesBarras barras;
        barras.ean13 = ean13_->isChecked();
        barras.tamano = a_entero(tamano_->currentText());
        // Declared before the surface, so it outlives it: C++ destroys local objects in reverse
        // order.
        TandaImpresion tanda;
        std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
        imprime_hoja_etiquetas(*s, hoja, fila, columna, int(textos.size()), [&](int i, const QRectF& interior) {
            // Starts at a state that neither counter takes, so a label whose painting leaves it
            // unchanged adds only to the printed total.
            EstadoBarras estado = EstadoBarras::SinBarras;
            pinta_etiqueta_articulo(*s, interior, hoja.fuente_etiqueta(), m, textos[size_t(i)], barras, &estado);
            ++impresas;
            // A comparison adds 1 or 0. If three labels end as Rechazadas, Sustituidas and
            // SinBarras, the counts are 3 printed, 1 without bars and 1 replaced.
            sin_barras += estado == EstadoBarras::Rechazadas;
            sustituidas += estado == EstadoBarras::Sustituidas;
        });
    });
    if (const QString aviso = aviso_barras(impresas, sin_barras, sustituidas); !aviso.isEmpty())
        informa(aviso, windowTitle());
}

// ---------------------------------------------------------------- keys

bool frmEtiquetasArticulos::tecla(QKeyEvent* e)
{
    // Only Shift, Ctrl and Alt decide whether a shortcut matches; other flags, such as the one for
    // the numeric keypad, are dropped.
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (e->key() == Qt::Key_F5 && m == Qt::NoModifier) {
        lista_articulos();
        return true;
    }
    if (e->key() == Qt::Key_F10 && m == Qt::NoModifier) {
        limpia_lista();
        return true;
    }
    if (e->key() == Qt::Key_S && m == Qt::ControlModifier) {
        close();
        return true;
    }
    // These keys are taken with any modifier and do not reach the control that has the focus, so
    // Enter on a button goes to tecla_intro and does not press it.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        tecla_intro(e->key());
        return true;
    }
    return false;
}

// Receives keys sent to the window itself and those a control left unused. A shortcut already
// handled in eventFilter does not arrive here, since returning true there stops the event.
void frmEtiquetasArticulos::keyPressEvent(QKeyEvent* e)
{
    if (!tecla(e))
        QWidget::keyPressEvent(e);
}

// Sees the events of the controls before they do; returning true keeps an event from its control.
// indice is the field's place in campos_, or -1 when the object is not a line edit, and codigo
// marks the two ends of the code range.
bool frmEtiquetasArticulos::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    const int indice = caja ? int(std::find(campos_.begin(), campos_.end(), caja) - campos_.begin()) : -1;
    const bool codigo = indice == 1 || indice == 2;
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evento);
        // F4 searches from "Desde:" and "Hasta:" and goes on to the box.
        if (codigo && e->key() == Qt::Key_F4)
            busca(indice);
        // The window's shortcuts come before the digit filter, so F5, F10 and Enter also work from
        // the numeric fields.
        if (tecla(e))
            return true;
        // Copies, start row and start column take digits only; a key the filter handles goes no
        // further.
        if ((indice == 0 || indice == 3 || indice == 4) && filtra_tecla(caja, e, FiltroTeclas::Digitos))
            return true;
        break;
    }
    case QEvent::FocusIn:
        if (indice >= 0) {
            selecciona_texto(caja);
            if (codigo)
                pista_->start();
        }
        break;
    // The name is looked up first. Then the timer stops before the message is cleared, because a
    // tick after the clearing would write the hint again.
    case QEvent::FocusOut:
        if (codigo) {
            busca_codigo(indice);
            pista_->stop();
            limpia_mensaje();
        }
        break;
    // Entering a control with the mouse shows its hint, or clears the message left by the previous
    // one if it has none.
    case QEvent::Enter:
        if (objeto == imprimir_)
            escribe_panel(1, QStringLiteral("Pinchar aquí para iniciar el proceso de impresión de etiquetas."));
        else if (objeto == salir_)
            escribe_panel(1, QStringLiteral("Pincha aquí para salir de esta ventana."));
        else
            limpia_mensaje();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- registry

void registra_ventana_etiquetas_articulos()
{
    // The function registered under this name creates a new window on each call, as a child of the
    // main window, which deletes it with its other children if it is still there. showEvent later
    // expects the parent to be an MDI subwindow and skips the frame handling when it is not.
    registra_ventana(QStringLiteral("frmEtiquetasArticulos"), [] { return new frmEtiquetasArticulos(ventana_principal()); });
}

}  // namespace tpv

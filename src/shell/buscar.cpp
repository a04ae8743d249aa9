/*
 * Runs a search dialog over one table and hands the chosen row back to its caller. The first show
 * runs carga, which builds the columns and field lists from the members the caller has set, and
 * then activa, which may list at once. busca_registros turns the state of the controls into a
 * request for the list model. acepta and cancela write the results and Eleccion before they close
 * through done. One event filter on the window and its children handles keys and focus.
 * abre_busqueda and elige_articulos wrap the whole cycle, and multiple choices travel through the
 * shared vp().CodigosSeleccionados.
 */
#include "shell/buscar.h"

#include "shell/medidas.h"
#include "data/conexion.h"

#include "platform/dialogos.h"
#include "platform/errores.h"
#include "base/variables.h"
#include "shell/buscar_consulta.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/textos_enteros.h"
#include "shell/ventana_principal.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

namespace tpv {

namespace {

// Sizes of the window's design, in pixels: its width and height, and the column widths of the
// list; the layouts make it larger where the font needs more room.
constexpr int AnchoBase = 461;
constexpr int AltoBase = 460;

// The hash is a local static, built on the first call, so a registration made early in the
// program's start still finds it constructed.
QHash<QString, std::function<RotulosCampos()>>& registro_rotulos()
{
    static QHash<QString, std::function<RotulosCampos()>> r;
    return r;
}

// The field a list's entry stands for: its data, else (a list filled by name only) its text.
QString campo_elegido(const QComboBox* lista)
{
    const QVariant campo = lista->currentData();
    return campo.isValid() ? campo.toString() : lista->currentText();
}

// The data is tried first because pon_rotulos may have replaced the visible text with a caption.
// Both lookups ignore case, and a field that is not found leaves the current choice as it was.
void elige_campo(QComboBox* lista, const QString& campo)
{
    int i = lista->findData(campo, Qt::UserRole, Qt::MatchFixedString);
    if (i < 0)
        i = lista->findText(campo, Qt::MatchFixedString);
    if (i >= 0)
        lista->setCurrentIndex(i);
}


}  // namespace

// Builds only what does not depend on the table. The in members still hold their defaults here, so
// columns, captions and field lists have to wait for carga.
frmBuscar::frmBuscar(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmBuscar"));
    setWindowTitle(QStringLiteral("Buscar Registros"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    auto opcion = [](QWidget* dentro, const char* nombre, const QString& texto) {
        auto* o = new QRadioButton(texto, dentro);
        o->setObjectName(QString::fromLatin1(nombre));
        return o;
    };
    auto marco = [this](const char* nombre) {
        auto* f = new QFrame(this);
        f->setObjectName(QString::fromLatin1(nombre));
        f->setFrameShape(QFrame::StyledPanel);
        return f;
    };

    optTodos_ = opcion(this, "optTodos", QStringLiteral("&Todos los registros"));

    // The range: a field, "Desde:" and "Hasta:".
    frameSeleccion_ = marco("frameSeleccion");
    optSeleccion_ = opcion(frameSeleccion_, "optSeleccion", QStringLiteral("&Selección de registros"));
    comCampoSeleccion_ = new QComboBox(frameSeleccion_);
    comCampoSeleccion_->setObjectName(QStringLiteral("comCampoSeleccion"));
    auto* filaSeleccion = new QHBoxLayout;
    filaSeleccion->addWidget(comCampoSeleccion_, 3);
    const char* etiquetas[2] = {"Desde:", "Hasta:"};
    for (int i = 0; i < 2; ++i) {
        etiCampo_[i] = new QLabel(QString::fromLatin1(etiquetas[i]), frameSeleccion_);
        etiCampo_[i]->setObjectName(QStringLiteral("etiCampo%1").arg(i));
        texSeleccion_[i] = new QLineEdit(frameSeleccion_);
        texSeleccion_[i]->setObjectName(QStringLiteral("texSeleccion%1").arg(i));
        texSeleccion_[i]->setMaxLength(13);
        etiCampo_[i]->setBuddy(texSeleccion_[i]);
        filaSeleccion->addWidget(etiCampo_[i]);
        filaSeleccion->addWidget(texSeleccion_[i], 2);
    }
    auto* capaSeleccion = new QVBoxLayout(frameSeleccion_);
    capaSeleccion->addWidget(optSeleccion_);
    capaSeleccion->addLayout(filaSeleccion);

    // The search: a field, how the text matches, and the text.
    frameBusqueda_ = marco("frameBusqueda");
    optBusqueda_ = opcion(frameBusqueda_, "optBusqueda", QStringLiteral("&Busqueda de registros"));
    comCampoBusqueda_ = new QComboBox(frameBusqueda_);
    comCampoBusqueda_->setObjectName(QStringLiteral("comCampoBusqueda"));
    optBusEmpieza_ = opcion(frameBusqueda_, "optBusEmpieza", QStringLiteral("&Empieza por"));
    optBusContiene_ = opcion(frameBusqueda_, "optBusContiene", QStringLiteral("&Contiene"));
    optBusTermina_ = opcion(frameBusqueda_, "optBusTermina", QStringLiteral("&Termina por"));
    texBusqueda_ = new QLineEdit(frameBusqueda_);
    texBusqueda_->setObjectName(QStringLiteral("texBusqueda"));
    texBusqueda_->setMaxLength(13);
    auto* formasTexto = new QVBoxLayout;
    formasTexto->setSpacing(0);
    for (QRadioButton* o : {optBusEmpieza_, optBusContiene_, optBusTermina_})
        formasTexto->addWidget(o);
    auto* filaBusqueda = new QHBoxLayout;
    filaBusqueda->addWidget(comCampoBusqueda_, 3);
    filaBusqueda->addLayout(formasTexto);
    filaBusqueda->addWidget(texBusqueda_, 3);
    auto* capaBusqueda = new QVBoxLayout(frameBusqueda_);
    capaBusqueda->addWidget(optBusqueda_);
    capaBusqueda->addLayout(filaBusqueda);

    // Radio buttons exclude each other by themselves only among siblings. The three modes have
    // different parents, while optBusqueda_ shares its frame with the three match forms, so two
    // explicit groups are needed to keep one choice of mode and a separate choice of form.
    auto* modos = new QButtonGroup(this);
    modos->addButton(optTodos_);
    modos->addButton(optSeleccion_);
    modos->addButton(optBusqueda_);
    auto* formas = new QButtonGroup(this);
    formas->addButton(optBusEmpieza_);
    formas->addButton(optBusContiene_);
    formas->addButton(optBusTermina_);

    modelo_ = new ModeloBusqueda(this);
    lvRegistros_ = new QTreeView(this);
    lvRegistros_->setObjectName(QStringLiteral("lvRegistros"));
    lvRegistros_->setRootIsDecorated(false);
    lvRegistros_->setItemsExpandable(false);
    // Lets the view take the height of one row for all of them instead of measuring each, so rows
    // must not differ in height.
    lvRegistros_->setUniformRowHeights(true);
    lvRegistros_->setAllColumnsShowFocus(true);
    // The view's own sorting stays off because a click on a header is answered by the
    // sectionClicked connection further down, which calls ordena_lista.
    lvRegistros_->setSortingEnabled(false);
    lvRegistros_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvRegistros_->setModel(modelo_);
    lvRegistros_->header()->setSectionsClickable(true);
    lvRegistros_->header()->setStretchLastSection(false);

    auto boton = [this](const char* nombre, const QString& texto, const QString& pista) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(pista);
        // QDialog would otherwise let Enter in another control press one of these buttons. Enter
        // is given its meaning control by control in eventFilter.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    btnSeleccionar_ = boton("btnSeleccionar", QStringLiteral("&Seleccionar"),
                            QStringLiteral("Selecciona el elemento resaltado de la lista"));
    btnCancelar_ = boton("btnCancelar", QStringLiteral("&Cancelar"),
                         QStringLiteral("Abandona esta ventana sin seleccionar ningún elemento"));
    btnActualizar_ = boton("btnActualizar", QStringLiteral("&Actualizar (F5)"),
                           QStringLiteral("Actualiza el contenido de la lista - F5"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(btnSeleccionar_);
    botones->addWidget(btnCancelar_);
    botones->addStretch(1);
    botones->addWidget(btnActualizar_);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(optTodos_);
    capa->addWidget(frameSeleccion_);
    capa->addWidget(frameBusqueda_);
    capa->addWidget(lvRegistros_, 1);
    capa->addLayout(botones);
    // A first size without widening; prepara_columnas sets it again once the table is known.
    ajusta_tamano(0);

    // Each call places its second widget right after its first, so the chain has to be written
    // from front to back.
    setTabOrder(optTodos_, optSeleccion_);
    setTabOrder(optSeleccion_, comCampoSeleccion_);
    setTabOrder(comCampoSeleccion_, texSeleccion_[0]);
    setTabOrder(texSeleccion_[0], texSeleccion_[1]);
    setTabOrder(texSeleccion_[1], optBusqueda_);
    setTabOrder(optBusqueda_, comCampoBusqueda_);
    setTabOrder(comCampoBusqueda_, optBusEmpieza_);
    setTabOrder(optBusEmpieza_, optBusContiene_);
    setTabOrder(optBusContiene_, optBusTermina_);
    setTabOrder(optBusTermina_, texBusqueda_);
    setTabOrder(texBusqueda_, lvRegistros_);
    setTabOrder(lvRegistros_, btnSeleccionar_);
    setTabOrder(btnSeleccionar_, btnCancelar_);
    setTabOrder(btnCancelar_, btnActualizar_);

    // Start: the search mode with "Contiene"; the range controls disabled.
    optBusqueda_->setChecked(true);
    optBusContiene_->setChecked(true);
    habilita_seleccion(false);

    // Connected after the initial checks above, so construction does not run modo_busqueda or move
    // the focus. A change of mode toggles two buttons, the one released and the one checked, and
    // the test on si makes only the checked one act.
    connect(optTodos_, &QRadioButton::toggled, this, [this](bool si) { if (si) modo_todos(); });
    connect(optSeleccion_, &QRadioButton::toggled, this, [this](bool si) { if (si) modo_seleccion(); });
    connect(optBusqueda_, &QRadioButton::toggled, this, [this](bool si) { if (si) modo_busqueda(); });
    connect(btnSeleccionar_, &QPushButton::clicked, this, &frmBuscar::acepta);
    connect(btnCancelar_, &QPushButton::clicked, this, &frmBuscar::cancela);
    connect(btnActualizar_, &QPushButton::clicked, this, &frmBuscar::busca_registros);
    connect(lvRegistros_, &QTreeView::doubleClicked, this, [this](const QModelIndex&) { acepta(); });
    connect(lvRegistros_->header(), &QHeaderView::sectionClicked, this, [this](int columna) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);  // a sort by a total reads every document
        ordena_lista(lvRegistros_, columna);
        QGuiApplication::restoreOverrideCursor();
    });
    connect(modelo_, &QAbstractItemModel::modelReset, this, &frmBuscar::selecciona_primera);
    // A date, a total or a name longer than its column was designed for widens it.
    sigue_contenido(lvRegistros_);
    // A reset can leave the model without rows, in which case selecciona_primera does nothing.
    // Rows inserted at position 0 then get the highlight, while batches appended later leave the
    // operator's current row alone.
    connect(modelo_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int primera, int) {
        if (primera == 0)
            selecciona_primera();
    });

    // The window sees every key before the control that has the focus.
    installEventFilter(this);
    // This must come after all the controls have been created: findChildren goes through every
    // level, including the list's viewport, but a widget added later would not be filtered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

frmBuscar::~frmBuscar() = default;

void frmBuscar::ajusta_tamano(int ensanche)
{
    // Never smaller than the font needs; wider by the list's widening for tables with long
    // columns. The operator can enlarge it further.
    const QSize necesario = minimumSizeHint();
    // With ensanche 0 the two px terms cancel out and the larger of 461 and the needed width
    // remains: a needed width of 500 gives 500, one of 400 gives 461.
    const int ancho = std::max(AnchoBase, necesario.width()) + px(6915 + ensanche) - px(6915);
    const int alto = std::max(AltoBase, necesario.height());
    setMinimumSize(necesario);
    resize(ancho, alto);
}

// ---------------------------------------------------------------- load and activation

void frmBuscar::carga()
{
    // The caller may run the load before showing the window; the call from showEvent then returns
    // here. The flag is set before the work starts, so a load that fails halfway is not repeated.
    if (cargada_)
        return;
    cargada_ = true;
    centra_formulario(this);
    prepara_columnas();
    if (tabla == TablaTelefonos) {
        ejecuta_comando([&] {
            OrigenBusqueda agenda(tabla);  // opened for the field lists and closed again
            carga_campos_tabla(comCampoSeleccion_, tabla, agenda.db());
            carga_campos_tabla(comCampoBusqueda_, tabla, agenda.db());
        });
    } else {
        // A window that loads with no company connection open opens it.
        QSqlDatabase db;
        // If the connection cannot be had, ejecuta_comando returns false, both field lists stay
        // unfilled and the rest of the load still goes on.
        if (ejecuta_comando([&] { db = asegura_base_datos(); })) {
            carga_campos_tabla(comCampoSeleccion_, tabla, db);
            carga_campos_tabla(comCampoBusqueda_, tabla, db);
        }
    }
    if (Rotulos.isEmpty())
        Rotulos = rotulos_tabla(tabla);
    // The order matters: the lists must be filled before their captions are set, and elige_campo
    // below looks for the field name that pon_rotulos stores as data.
    pon_rotulos(comCampoSeleccion_);
    pon_rotulos(comCampoBusqueda_);
    if (!CampoBusqueda.isEmpty()) {
        for (QComboBox* c : {comCampoSeleccion_, comCampoBusqueda_})
            elige_campo(c, CampoBusqueda);
    }
}

void frmBuscar::pon_rotulos(QComboBox* lista)
{
    for (int i = 0; i < lista->count(); ++i) {
        // The text is still the field name here, and it is saved as data before a caption covers
        // it. With a caption "Código" for Referencia, the list shows "Código" and campo_elegido
        // still returns "Referencia". A second run over the same list would take the captions for
        // field names, so it must run once per filling.
        const QString campo = lista->itemText(i);
        lista->setItemData(i, campo);
        const QString rotulo = Rotulos.value(campo);
        if (!rotulo.isEmpty())
            lista->setItemText(i, rotulo);
    }
}

void frmBuscar::prepara_columnas()
{
    const DisposicionBusqueda d = disposicion_busqueda(tabla, Campo1, Campo2);
    lvRegistros_->setSelectionMode(SeleccionMultiple ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
    modelo_->prepara(d.columnas, SeleccionMultiple);
    QHeaderView* cabecera = lvRegistros_->header();
    cabecera->setSortIndicatorShown(true);
    // With the view's sorting off, this only draws the arrow on the first column and reorders
    // nothing.
    cabecera->setSortIndicator(0, Qt::AscendingOrder);
    // A column is never narrower than its caption.
    for (int i = 0; i < d.columnas.size(); ++i)
        lvRegistros_->setColumnWidth(
            i, std::max(px(d.columnas[i].ancho), lvRegistros_->header()->sectionSizeHint(i)));
    setWindowTitle(d.titulo);
    optSeleccion_->setText(d.seleccion);
    optBusqueda_->setText(d.busqueda);
    optTodos_->setText(d.todos);
    ajusta_tamano(d.ensanche);
}

void frmBuscar::activa()
{
    // The range is written into the controls before any listing, because busca_registros reads its
    // request from them. Checking optSeleccion_ also runs modo_seleccion through the toggled
    // signal, which enables the range controls.
    if (modelo == ModeloTicketsAplazados) {
        const PeticionBusqueda aplazados = peticion_tickets_aplazados();
        setWindowTitle(QStringLiteral("Tickets Aplazados"));
        optSeleccion_->setChecked(true);
        elige_campo(comCampoSeleccion_, aplazados.campo_seleccion);
        texSeleccion_[0]->setText(aplazados.desde);
        texSeleccion_[1]->setText(aplazados.hasta);
        QCoreApplication::processEvents();
    }
    if (Actualiza) {
        busca_registros();
        QCoreApplication::processEvents();
        // Cleared only after the first listing, since busca_registros reads it to decide whether
        // the conditions apply. From here on each listing obeys the controls.
        Actualiza = false;
        lvRegistros_->setFocus();
    } else {
        texBusqueda_->setFocus();
    }
}

void frmBuscar::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    carga();
    // A window can be shown more than once. The flag keeps a later show from listing again or
    // overwriting what the operator typed.
    if (!activada_) {
        activada_ = true;
        activa();
    }
}

// ---------------------------------------------------------------- modes

void frmBuscar::habilita_seleccion(bool si)
{
    frameSeleccion_->setEnabled(si);
    comCampoSeleccion_->setEnabled(si);
    for (int i = 0; i < 2; ++i) {
        etiCampo_[i]->setEnabled(si);
        texSeleccion_[i]->setEnabled(si);
    }
}

// The controls are switched one by one besides their frame. Qt keeps a child that was disabled
// explicitly disabled when its parent is enabled again, so switching on has to cover the same
// widgets as switching off.
void frmBuscar::habilita_busqueda(bool si)
{
    frameBusqueda_->setEnabled(si);
    comCampoBusqueda_->setEnabled(si);
    for (QWidget* w : {static_cast<QWidget*>(optBusEmpieza_), static_cast<QWidget*>(optBusContiene_),
                       static_cast<QWidget*>(optBusTermina_), static_cast<QWidget*>(texBusqueda_)})
        w->setEnabled(si);
}

void frmBuscar::modo_todos()
{
    habilita_seleccion(false);
}

void frmBuscar::modo_seleccion()
{
    // Enabling comes before setFocus, because Qt gives no focus to a disabled widget.
    habilita_seleccion(true);
    habilita_busqueda(false);
    comCampoSeleccion_->setFocus();
}

void frmBuscar::modo_busqueda()
{
    habilita_busqueda(true);
    habilita_seleccion(false);
    comCampoBusqueda_->setFocus();
}

// ---------------------------------------------------------------- listing and answers

void frmBuscar::busca_registros()
{
    PeticionBusqueda p;
    p.tabla = tabla;
    p.campo1 = Campo1;
    p.campo2 = Campo2;
    // The first listing with Actualiza set ignores the conditions: true with modelo 0 gives false
    // here. After activa clears the flag it gives true. The deferred tickets keep their range even
    // in that first listing.
    p.con_condicion = !Actualiza || modelo == ModeloTicketsAplazados;
    p.no_compuestos = NoCompuestos;
    p.modo = optSeleccion_->isChecked() ? ModoListado::Seleccion
             : optBusqueda_->isChecked() ? ModoListado::Busqueda
                                         : ModoListado::Todos;
    // The values of both modes are sent whichever is chosen, and p.modo tells them apart.
    // campo_elegido supplies field names here, not the captions on screen.
    p.campo_seleccion = campo_elegido(comCampoSeleccion_);
    p.desde = texSeleccion_[0]->text();
    p.hasta = texSeleccion_[1]->text();
    p.campo_busqueda = campo_elegido(comCampoBusqueda_);
    p.forma = optBusEmpieza_->isChecked()   ? FormaBusqueda::EmpiezaPor
              : optBusTermina_->isChecked() ? FormaBusqueda::TerminaPor
                                            : FormaBusqueda::Contiene;
    p.texto = texBusqueda_->text();
    modelo_->lista(p);
    selecciona_primera();
    // With the focus on the list, the next Enter reaches acepta, so typing a text and pressing
    // Enter twice searches and then takes the first row.
    lvRegistros_->setFocus();
}

void frmBuscar::selecciona_primera()
{
    if (modelo_->rowCount() > 0)
        lvRegistros_->setCurrentIndex(modelo_->index(0, 0));
}

// Falls back to the first row when none is current, so -1 is returned only for an empty list.
int frmBuscar::fila_resaltada() const
{
    const QModelIndex i = lvRegistros_->currentIndex();
    if (i.isValid())
        return i.row();
    return modelo_->rowCount() > 0 ? 0 : -1;
}

void frmBuscar::acepta()
{
    const int fila = fila_resaltada();
    // An empty list still closes the dialog with Accepted, so callers must test Eleccion and not
    // the dialog's result code.
    if (modelo_->rowCount() == 0 || fila < 0) {
        Resultado1.clear();
        Resultado2.clear();
        Eleccion = false;
    } else if (modelo_->texto(fila, 0) == TextoNinguno) {
        // The row that stands for no value is a real choice: Eleccion is true with both results
        // empty, and abre_busqueda then writes those empty values into its controls.
        Resultado1.clear();
        Resultado2.clear();
        Eleccion = true;
    } else {
        if (SeleccionMultiple) {
            QStringList codigos = modelo_->marcadas();
            // With nothing ticked, the highlighted row counts as the choice, so the shared list
            // receives at least one entry.
            if (codigos.isEmpty())
                codigos << modelo_->texto(fila, 0);
            vp().CodigosSeleccionados = codigos;
        }
        // Both results come from the highlighted row, even when other rows are ticked. The column
        // of the second one depends on the table.
        Resultado1 = modelo_->texto(fila, 0);
        Resultado2 = modelo_->texto(fila, columna_resultado2(tabla));
        Eleccion = true;
    }
    done(QDialog::Accepted);
}

void frmBuscar::cancela()
{
    Resultado1.clear();
    Resultado2.clear();
    Eleccion = false;
    done(QDialog::Rejected);
}

void frmBuscar::reject()
{
    // QDialog calls reject for the window's close button, so that way out clears the results too.
    // cancela ends in done and not in reject, which avoids a recursion.
    cancela();
}

void frmBuscar::done(int resultado)
{
    // acepta, cancela and reject all end here, so the model is told to finish on each of these
    // ways out. Anything needed from its rows has to be read before this call, as acepta does.
    modelo_->termina();
    QDialog::done(resultado);
}

// ---------------------------------------------------------------- keys and focus

bool frmBuscar::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // The mask drops other modifiers, such as the one Qt adds to keys of the numeric keypad.
        const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // F5 together with Shift, Ctrl or Alt is swallowed without listing.
        if (k->key() == Qt::Key_F5) {
            if (mods == Qt::NoModifier)
                busca_registros();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            cancela();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter lists from the last field of a mode: the search text, or the upper end of the
            // range.
            if (objeto == texBusqueda_ || objeto == texSeleccion_[1]) {
                busca_registros();
                return true;
            }
            if (objeto == texSeleccion_[0] || objeto == comCampoSeleccion_ || objeto == comCampoBusqueda_) {
                tecla_intro(13);
                return true;
            }
            if (objeto == lvRegistros_ || objeto == lvRegistros_->viewport()) {
                acepta();
                return true;
            }
            // With autoDefault off, QPushButton does not answer Enter, so the click is made here.
            if (auto* b = qobject_cast<QPushButton*>(objeto)) {
                b->click();
                return true;
            }
        }
        if (k->key() == Qt::Key_Space && SeleccionMultiple && objeto == lvRegistros_ && mods == Qt::NoModifier) {
            // Flips the tick of the current row. Returning true, also for an empty list, keeps the
            // view from handling Space in its own way.
            const int fila = fila_resaltada();
            if (fila >= 0)
                modelo_->marca(fila, !modelo_->marcada(fila));
            return true;
        }
    } else if (evento->type() == QEvent::FocusIn) {
        // Reaching one of these options by mouse or Tab is enough to choose it, and the focus goes
        // straight on to the text.
        if (objeto == optBusEmpieza_ || objeto == optBusContiene_ || objeto == optBusTermina_) {
            static_cast<QRadioButton*>(objeto)->setChecked(true);
            texBusqueda_->setFocus();
        } else if (objeto == optBusqueda_ && optBusqueda_->isChecked()) {
            comCampoBusqueda_->setFocus();
        } else if (objeto == texBusqueda_ || objeto == texSeleccion_[0] || objeto == texSeleccion_[1]) {
            selecciona_texto(static_cast<QWidget*>(objeto));
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- captions and abre_busqueda

void registra_rotulos(const QString& tabla, std::function<RotulosCampos()> rotulos)
{
    // Keys are stored in lower case and rotulos_tabla looks them up the same way, so "Articulos"
    // and "ARTICULOS" share one entry. Registering a table again replaces its earlier function.
    registro_rotulos().insert(tabla.toLower(), std::move(rotulos));
}

RotulosCampos rotulos_tabla(const QString& tabla)
{
    const auto f = registro_rotulos().value(tabla.toLower());
    // An unregistered table yields an empty std::function, and calling that would throw, hence the
    // test. The function runs on each request, so the captions are those valid at that moment.
    return f ? f() : RotulosCampos();
}

void abre_busqueda(QWidget* codigo, QWidget* nombre, const QString& tabla, const QString& campo1,
                   const QString& campo2, bool actualiza, const QString& campoBusqueda, bool seleccionMultiple)
{
    frmBuscar b(ventana_principal());
    b.tabla = tabla;
    b.Campo1 = campo1;
    b.Campo2 = campo2;
    b.Actualiza = actualiza;
    b.CampoBusqueda = campoBusqueda;
    b.SeleccionMultiple = seleccionMultiple;
    dialogos().ejecuta(b);
    if (!b.Eleccion)
        return;
    pon_valor_control(codigo, b.Resultado1);
    pon_valor_control(nombre, b.Resultado2);
    QCoreApplication::processEvents();
    if (codigo) {
        codigo->setFocus(Qt::OtherFocusReason);
        // sendEvent delivers the key before it returns, so the event can live on the stack. The
        // code control has to be given the focus first, as the Tab is meant to leave from there.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(codigo, &tab);
    }
}

std::optional<QStringList> elige_articulos(QWidget* padre, bool sin_compuestos)
{
    frmBuscar b(padre);
    b.tabla = QStringLiteral("Articulos");
    b.Campo1 = QStringLiteral("Referencia");
    b.Campo2 = QStringLiteral("Descripcion");
    b.CampoBusqueda = QStringLiteral("Descripcion");
    b.Actualiza = false;
    b.SeleccionMultiple = true;
    b.NoCompuestos = sin_compuestos;
    // The list is shared by all searches, so it is reset to one empty entry beforehand; otherwise
    // a cancelled search would return the codes of an earlier one.
    vp().CodigosSeleccionados = QStringList{QString()};
    dialogos().ejecuta(b);
    // The copy must be taken before the reset on the next line.
    QStringList codigos = vp().CodigosSeleccionados;
    vp().CodigosSeleccionados = QStringList{QString()};
    // Removes the placeholder entry. After a cancelled search the list {""} becomes empty and the
    // answer is nullopt; with A1 and A7 ticked and accepted, both codes remain. Accepting the row
    // for no value also ends in nullopt, since acepta leaves the shared list untouched in that
    // case.
    codigos.removeAll(QString());
    if (codigos.isEmpty() && !b.Resultado1.isEmpty())
        codigos << b.Resultado1;
    if (!b.Eleccion || codigos.isEmpty())
        return std::nullopt;
    return codigos;
}

}  // namespace tpv

/*
 * Runs a window that shows and edits one stored document at a time, built from a description: its
 * boxes, lists, grid columns, commands and wording are data, and derived windows add the rest
 * through hooks. The number in `mostrado_` decides what is on show (0 for none), and
 * `muestra_registro` reads it from the store and fills the screen, so the commands that move, save
 * or delete set that number and the state and then call it. Edits reach `marca_modificado`, which
 * `llenando_` silences while the program itself fills the controls. A command that would leave the
 * document first asks `pregunta_guardar`, where true means stay, and the writing commands hold an
 * `Ocupada` that makes the others, the keys and the closing refuse meanwhile. Keys and focus
 * changes of the child controls pass through `eventFilter`, which turns them into commands,
 * look-ups and the checks made on leaving a box.
 */
#include "documents/ventana_documento.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "documents/cargador_lineas.h"
#include "documents/dialogo_imprimir.h"
#include "documents/rejilla_lineas.h"
#include "masters/piezas_ficha.h"
#include "masters/moneda_secundaria.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "rules/operaciones/conversion.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/tesoreria/recibos_documento.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/buscar.h"
#include "shell/codigos.h"
#include "shell/registro_ventanas.h"
#include "shell/comandos.h"
#include "shell/contrasenas.h"
#include "shell/formularios.h"
#include "shell/ventana_principal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QPalette>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tpv {

namespace {

// A command that writes, running for as long as it lives (`VentanaDocumento::ocupada`).
class Ocupada {
public:
    // Counting instead of setting a flag keeps the mark right if two of these overlap: with two
    // alive, the first to end leaves the count at 1 and the window still busy.
    explicit Ocupada(int& cuenta) : cuenta_(cuenta) { ++cuenta_; }
    // Lowering the count here covers every way out of a command, the early returns of
    // `guarda_registro` and an exception included.
    ~Ocupada() { --cuenta_; }
    // A copy would lower the count a second time without having raised it.
    Ocupada(const Ocupada&) = delete;
    Ocupada& operator=(const Ocupada&) = delete;

private:
    // The window's own counter, held by reference, so the window has to outlive the command that
    // is running.
    int& cuenta_;
};

}  // namespace

QLabel* VentanaDocumento::rotulo(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* VentanaDocumento::valor(QWidget* padre, const QString& nombre, Qt::Alignment a)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setAlignment(a);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    // An empty label asks for hardly any width; the minimum keeps it recognisable as a box before
    // a document fills it.
    l->setMinimumWidth(70);
    // It takes no typing, so it looks as a box that takes none (`pon_solo_lectura`): the grey of
    // the window, also on a tab page, whose white would make it look like a box to type in.
    l->setAutoFillBackground(true);
    return l;
}

// ============================================================================ construction

void pon_comandos_navegacion(DescripcionDocumento& d)
{
    const auto ctrl = [](Qt::Key k) { return TeclaComando::con(k, Qt::ControlModifier); };
    const auto ctrl_mayus = [](Qt::Key k) { return TeclaComando::con(k, Qt::ControlModifier | Qt::ShiftModifier); };
    // Appended, so the commands the description already holds keep their place. The actions
    // capture nothing and get the window as an argument, which lets one description serve several
    // windows.
    d.comandos.insert(
        d.comandos.end(),
        {{"primero", "Primero", "Primero (Ctrl+Mayus+flecha izq.)", {ctrl_mayus(Qt::Key_Left)},
          [](VentanaDocumento& v) { v.mueve_primero(); }},
         {"anterior", "Anterior", "Anterior (Ctrl+flecha izq.)", {ctrl(Qt::Key_Left)}, [](VentanaDocumento& v) { v.mueve_anterior(); }},
         {"siguiente", "Siguiente", "Siguiente (Ctrl+flecha der.)", {ctrl(Qt::Key_Right)},
          [](VentanaDocumento& v) { v.mueve_siguiente(); }},
         {"ultimo", "Ultimo", "Ultimo (Ctrl+Mayus+flecha der.)", {ctrl_mayus(Qt::Key_Right)},
          [](VentanaDocumento& v) { v.mueve_ultimo(); }}});
}

void pon_pistas_lineas(DescripcionDocumento& d, ColumnasPista c)
{
    // The indices 9 to 13 are shared by the list and the function below, which must agree: each
    // becomes a timer in `construye_pistas`, and the function tells which one to start. The boxes'
    // own hints are numbered in the same range of values, so an index used twice would mix them
    // up, and 0 stands for no hint.
    d.pistas.push_back({.indice = 9, .columna = c.articulo});
    d.pistas.push_back({.indice = 10, .columna = c.precio});
    d.pistas.push_back({.indice = 11, .columna = c.dto});
    d.pistas.push_back({.indice = 12, .columna = c.descripcion});
    d.pistas.push_back({.indice = 13, .columna = c.talla});
    // Captures the columns by value, since the parameter is gone by the time the grid asks.
    d.pista_de_columna = [c](int columna) {
        if (columna == c.articulo)
            return 9;
        // Size and colour share one hint, so moving between these two columns keeps the same timer
        // running.
        if (columna == c.talla || columna == c.color)
            return 13;
        if (columna == c.precio)
            return 10;
        if (columna == c.dto)
            return 11;
        // A column not named above gets the description's hint, so no column of the grid is
        // without one.
        return 12;
    };
}

QHash<QString, QString> pistas_barra_documento(const TextosDocumento& t, const QString& s)
{
    // The words of the type are joined without adding spaces, so the articles bring their own
    // trailing one: "del " with "albarán" gives "Guarda los datos del albarán actual en disco."
    // This word ends a sentence, so its spaces are trimmed before the full stop.
    const QString nuevo = t.nuevo.trimmed();
    return {
        {QStringLiteral("guardar"), QStringLiteral("Guarda los datos ") + t.del + s + QStringLiteral(" actual en disco.")},
        {QStringLiteral("cancelar"), QStringLiteral("Cancela el proceso de añadir o modificar ") + t.un + s},
        {QStringLiteral("añadir"), QStringLiteral("Permite añadir ") + t.un + s + QLatin1Char(' ') + nuevo + QLatin1Char('.')},
        {QStringLiteral("eliminar"), QStringLiteral("Elimina ") + t.el + s + QLatin1Char(' ') + t.mostrado + QStringLiteral("actualmente.")},
        {QStringLiteral("primero"), QStringLiteral("Muestra los datos ") + t.del + t.primer + s + QStringLiteral(" del fichero.")},
        {QStringLiteral("anterior"), QStringLiteral("Muestra los datos ") + t.del + s + QStringLiteral(" anterior.")},
        {QStringLiteral("siguiente"), QStringLiteral("Muestra los datos ") + t.del + QStringLiteral("siguiente ") + s},
        {QStringLiteral("ultimo"), QStringLiteral("Muestra los datos ") + t.del + t.ultimo + s + QStringLiteral(" del fichero.")},
        {QStringLiteral("actualizar"), QStringLiteral("Actualizar.")},
        {QStringLiteral("buscar"), QStringLiteral("Buscar.")},
        {QStringLiteral("orden codigo"), QStringLiteral("Orden por código.")},
        {QStringLiteral("imprimir"), QStringLiteral("Imprime ") + t.el + s + QStringLiteral(" según el formato de impresión elegido.")},
        {QStringLiteral("duplicar"), QStringLiteral("Guarda los datos ") + t.del + s + QStringLiteral(" actual con otro número.")},
        {QStringLiteral("ayuda"), QStringLiteral("Ayuda.")},
        {QStringLiteral("salir"), QStringLiteral("Cierra esta ventana y vuelve al menu principal.")},
    };
}

// Keeps pointers to the description and the type, which must outlive the window. The controls are
// not built here, because the build calls virtual hooks such as `completa_cabecera` that a base
// constructor cannot deliver to the derived class. `showEvent` builds a window that has
// `descripciones_`; with this constructor alone, `construye` must have run before the first show.
VentanaDocumento::VentanaDocumento(const DescripcionDocumento& descripcion, QWidget* padre)
    : QWidget(padre), NombreDocumento(descripcion.titulo), d_(&descripcion), tipo_(&tipo_documento(descripcion.tipo))
{
    setObjectName(d_->ventana);
    setWindowTitle(NombreDocumento);
    // With every control disabled (no document stored) the window itself keeps the keys.
    setFocusPolicy(Qt::StrongFocus);
    vigia_ = std::make_unique<VigiaActivacion>(this, [this] { al_activar(); });
}

// For windows that learn their type late: the description of `nombre` is provisional, and
// `showEvent` looks it up again by `NombreDocumento`, which may be changed until then. As that
// name starts as the description's title, `descripciones` has to accept the title as a name too.
VentanaDocumento::VentanaDocumento(DescripcionesDocumento descripciones, const QString& nombre, QWidget* padre)
    : VentanaDocumento(descripciones(nombre), padre)
{
    descripciones_ = descripciones;
}

// Before the build the answer follows `NombreDocumento` as it stands now; afterwards it is fixed
// to the description the controls were made from, whatever happens to the name.
const DescripcionDocumento& VentanaDocumento::descripcion() const
{
    if (!construido_ && descripciones_)
        return descripciones_(NombreDocumento);
    return *d_;
}

VentanaDocumento::~VentanaDocumento()
{
    // The focus moves while the controls are destroyed: the hints no longer follow it.
    disconnect(qApp, nullptr, this, nullptr);
}

// Makes a new store on each call, so nothing read through an earlier one is carried over. A
// description may supply its own kind of store; otherwise the type's general one is used.
AlmacenDocumentos VentanaDocumento::almacen() const
{
    if (d_->almacen)
        return d_->almacen(base_datos());
    return AlmacenDocumentos(base_datos(), *tipo_);
}

// Returns null for an index the description does not have, which the callers test. The pointer
// belongs to the description, not to the caller.
const CasillaDocumento* VentanaDocumento::casilla(int indice) const
{
    for (const CasillaDocumento& c : d_->casillas)
        if (c.indice == indice)
            return &c;
    return nullptr;
}

QString VentanaDocumento::singular() const
{
    return d_->singular.isEmpty() ? singular_documento(NombreDocumento) : d_->singular;
}

void VentanaDocumento::construye()
{
    // Raised before anything is built, so that a hook asking `descripcion` during the build gets
    // the description in use and not a fresh look-up.
    construido_ = true;
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(4, 4, 4, 0);
    capa->setSpacing(4);
    construye_barra();
    capa->addWidget(barra_);
    QGridLayout* cabecera = nullptr;
    capa->addWidget(construye_zona(ZonaDocumento::Cabecera, cabecera));

    rejilla_ = new RejillaLineas(d_->columnas(*this), this);
    // A factor of 1 leaves the fonts alone; 1.2 would turn 10 points into 12. The editor is scaled
    // with the view, so a cell does not change its letter size when it is opened.
    if (d_->letra_rejilla != 1.0) {
        for (QWidget* w : std::initializer_list<QWidget*>{rejilla_->vista(), rejilla_->editor()}) {
            QFont f = w->font();
            f.setPointSizeF(f.pointSizeF() * d_->letra_rejilla);
            w->setFont(f);
        }
    }
    // Measured after the fonts are scaled, since the row height follows from them: a font 16
    // pixels high gives rows of 24.
    rejilla_->vista()->verticalHeader()->setDefaultSectionSize(rejilla_->vista()->fontMetrics().height() + 8);
    for (int c = 0; c < rejilla_->modelo()->columnCount(); ++c)
        rejilla_->vista()->horizontalHeader()->resizeSection(c, rejilla_->ancho_columna(c));
    // The stretched column takes the width the others leave, so the width set for it just above no
    // longer counts.
    rejilla_->vista()->horizontalHeader()->setSectionResizeMode(d_->columna_estirada, QHeaderView::Stretch);
    capa->addWidget(rejilla_, 1);
    connect(rejilla_, &RejillaLineas::editor_cambiado, this, [this] { marca_modificado(); });
    // The hint is written here as well as through the focus, because `pista_activa` writes only
    // when it starts a timer: between two columns that share a timer it would write nothing.
    connect(rejilla_, &RejillaLineas::pista_cambiada, this, [this](const QString& p) {
        pon_pista(p);
        pista_de_foco(QApplication::focusWidget());
    });
    // The hooks run once the grid exists, so they may use `rejilla_` and the header's boxes.
    completa_cabecera(cabecera);
    completa_bajo_rejilla(capa);

    QGridLayout* totales = nullptr;
    QWidget* pie = construye_zona(ZonaDocumento::Totales, totales);
    // Must follow the totals zone: it looks up the total's label in `importes_` to place its own
    // labels on the same parent.
    construye_otra_moneda();
    // The cast relies on `construye_zona`, which gives the totals zone a horizontal layout around
    // its grid; the header zone has a different one.
    completa_totales(static_cast<QHBoxLayout*>(pie->layout()), totales);
    capa->addWidget(pie);
    panel_ = new QStatusBar(this);
    panel_->setObjectName(d_->panel);
    panel_->setSizeGripEnabled(false);
    capa->addWidget(panel_);
    construye_pistas();

    // The window sees every key before its controls.
    const auto hijos = findChildren<QWidget*>();
    // Only the widgets that exist at this point get the filter, which is why it comes last. A
    // control created later handles its keys before `tecla_ventana` sees them, unless the filter
    // is installed on it too.
    for (QWidget* w : hijos)
        w->installEventFilter(this);
}

// Runs once for each zone and skips whatever the description places in the other. Controls are
// created in the order boxes, lists, checks, rows, and Qt moves the Tab key in order of creation,
// so the order inside the description is also the order of the keyboard. The caller gets the grid
// through `g`, for the hooks to add to.
QWidget* VentanaDocumento::construye_zona(ZonaDocumento zona, QGridLayout*& g)
{
    auto* marco = new QWidget(this);
    // A header with tabs has one grid per tab; `g` is the first tab's.
    std::vector<QGridLayout*> grids;
    std::vector<QWidget*> padres;
    if (zona == ZonaDocumento::Cabecera && !d_->pestanas.empty()) {
        auto* capa = new QVBoxLayout(marco);
        capa->setContentsMargins(0, 0, 0, 0);
        pestanas_ = new QTabWidget(marco);
        pestanas_->setObjectName(QStringLiteral("tabFichero"));
        capa->addWidget(pestanas_);
        for (const PestanaDocumento& p : d_->pestanas) {
            auto* hoja = new QWidget(pestanas_);
            auto* rejilla = new QGridLayout(hoja);
            rejilla->setContentsMargins(6, 6, 6, 6);
            pestanas_->addTab(hoja, p.rotulo);
            grids.push_back(rejilla);
            padres.push_back(hoja);
        }
        g = grids.front();
        // Connected after the tabs are added: adding the first one already changes the current
        // tab, and `pestana_cambiada` would run before the boxes it focuses exist.
        connect(pestanas_, &QTabWidget::currentChanged, this, [this](int i) { pestana_cambiada(i); });
    } else {
        g = new QGridLayout;
        g->setContentsMargins(0, 0, 0, 0);
        grids.push_back(g);
        padres.push_back(marco);
        if (zona == ZonaDocumento::Cabecera) {
            marco->setLayout(g);
        } else {
            // The grid sits inside a horizontal layout so that `completa_totales` can put its own
            // controls beside it.
            auto* h = new QHBoxLayout(marco);
            h->setContentsMargins(0, 0, 0, 0);
            h->addLayout(g);
        }
    }
    // A tab number out of range falls on the nearest tab. In a zone without tabs there is one
    // grid, so a place on tab 3 lands on index 0 and the box still appears.
    const auto de_pestana = [&](const LugarDocumento& l) {
        return size_t(std::clamp(l.pestana, 0, int(grids.size()) - 1));
    };
    const auto grid_de = [&](const LugarDocumento& l) { return grids[de_pestana(l)]; };
    const auto padre_de = [&](const LugarDocumento& l) { return padres[de_pestana(l)]; };
    // Boxes and labels that share a place stand side by side in it.
    QMap<std::tuple<size_t, int, int>, QHBoxLayout*> juntos;
    // A place of zero columns keeps the widget out of the layout; it has been created and
    // registered under its index all the same, so code that reads or fills it by index still
    // works.
    const auto pon = [&](QWidget* w, const LugarDocumento& l) {
        if (l.columnas == 0)
            return;
        // The tab is part of the key, since the same row and column exist on each tab. The first
        // widget put in a place decides how many columns it spans; a later one, such as the "..."
        // button of a look-up box, joins its row and its own span is ignored.
        const std::tuple<size_t, int, int> k{de_pestana(l), l.fila, l.columna};
        if (QHBoxLayout* h = juntos.value(k)) {
            h->addWidget(w);
            return;
        }
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(w);
        juntos.insert(k, h);
        grid_de(l)->addLayout(h, l.fila, l.columna, 1, l.columnas);
    };
    // Serves both the name labels and the amounts. A caption goes in the column to the left of its
    // label, so a captioned label needs a column of 1 or more, and both follow the same visibility
    // condition.
    const auto etiquetas = [&](const std::vector<EtiquetaDocumento>& lista, QHash<int, QLabel*>& destino,
                               const QString& nombre, Qt::Alignment a) {
        for (const EtiquetaDocumento& e : lista) {
            if (e.lugar.zona != zona)
                continue;
            QLabel* l = valor(padre_de(e.lugar), nombre.arg(e.indice), a);
            destino.insert(e.indice, l);
            if (!e.rotulo.isEmpty() && e.lugar.columnas > 0) {
                QLabel* r = rotulo(e.rotulo, padre_de(e.lugar));
                grid_de(e.lugar)->addWidget(r, e.lugar.fila, e.lugar.columna - 1);
                if (e.visible)
                    r->setVisible(e.visible());
            }
            pon(l, e.lugar);
            if (e.visible)
                l->setVisible(e.visible());
        }
    };
    for (const CasillaDocumento& c : d_->casillas) {
        if (c.lugar.zona != zona)
            continue;
        if (!c.etiqueta.isEmpty()) {
            QLabel* r = rotulo(c.etiqueta, padre_de(c.lugar));
            r->setObjectName(QStringLiteral("etiCampo%1").arg(c.indice));
            // Kept by index for the check of required boxes, which receives the caption together
            // with the box.
            rotulos_.insert(c.indice, r);
            if (c.lugar.columnas > 0)
                grid_de(c.lugar)->addWidget(r, c.lugar.fila, c.lugar.columna - 1);
        }
        auto* e = new QLineEdit(padre_de(c.lugar));
        e->setObjectName(QStringLiteral("bdCampo%1").arg(c.indice));
        e->setMaximumWidth(c.ancho);
        // A box of a whole number takes digits however they come: typed (the key filter) or
        // pasted, where a text such as "1 or 1" is refused whole.
        if (c.teclas == FiltroTeclas::Digitos)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        if (c.derecha)
            e->setAlignment(Qt::AlignRight);
        campos_.insert(c.indice, e);
        // What a quick creation from the box records in `CreandoAlta`, for the focus to come
        // back to it.
        pon_indice_campo(e, c.indice);
        // A copy of the index for the connections below, which outlive the loop.
        const int i = c.indice;
        // `textChanged` also fires for text the program sets, which is why the code that fills
        // boxes raises `llenando_` first. `textEdited`, used below, fires for the operator's
        // editing alone, so only a box that was really typed in is left pending for
        // `deja_pendiente`.
        connect(e, &QLineEdit::textChanged, this, [this, i] { campo_cambiado(i); });
        // The number's own leaving (a stored document's number shows it) is the real move's
        // only: a save refuses a taken number with its own message.
        if (i != d_->casilla_numero)
            connect(e, &QLineEdit::textEdited, this, [this, i] {
                if (!llenando_)
                    pendiente_ = i;
            });
        pon(e, c.lugar);
        if (c.busqueda) {
            auto* buscar = new QToolButton(padre_de(c.lugar));
            buscar->setObjectName(QStringLiteral("btnBuscar%1").arg(c.indice));
            buscar->setText(QStringLiteral("..."));
            // Without focus of its own, a click on the button does not take it from the box, and a
            // half-typed code is not checked just as its look-up opens.
            buscar->setFocusPolicy(Qt::NoFocus);
            connect(buscar, &QToolButton::clicked, this, [this, i] { abre_busqueda_casilla(i); });
            pon(buscar, c.lugar);
        }
    }
    for (const ListaDocumento& l : d_->listas) {
        if (l.lugar.zona != zona)
            continue;
        auto* c = new QComboBox(padre_de(l.lugar));
        c->setObjectName(l.nombre);
        if (!l.rotulo.isEmpty() && l.lugar.columnas > 0)
            grid_de(l.lugar)->addWidget(rotulo(l.rotulo, padre_de(l.lugar)), l.lugar.fila, l.lugar.columna - 1);
        c->addItems(l.opciones);
        listas_.insert(l.indice, c);
        // `activated` is emitted for the operator's choice and not when the program sets the
        // index. The -1 tells `campo_cambiado` that the change came from no box.
        connect(c, &QComboBox::activated, this, [this] { campo_cambiado(-1); });
        pon(c, l.lugar);
    }
    for (const VerificacionDocumento& v : d_->verificaciones) {
        if (v.lugar.zona != zona)
            continue;
        auto* c = new QCheckBox(v.texto, padre_de(v.lugar));
        c->setObjectName(v.nombre);
        verificaciones_.insert(v.indice, c);
        // `clicked` stays silent when the program calls `setChecked`, so showing a document does
        // not mark it as changed.
        connect(c, &QCheckBox::clicked, this, [this] { campo_cambiado(-1); });
        pon(c, v.lugar);
    }
    for (const FilasDocumento& f : d_->filas) {
        if (f.lugar.zona != zona)
            continue;
        auto* vista = new QTreeView(padre_de(f.lugar));
        vista->setObjectName(f.nombre);
        vista->setRootIsDecorated(false);
        vista->setUniformRowHeights(true);
        vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
        vista->setSelectionBehavior(QAbstractItemView::SelectRows);
        vista->setAllColumnsShowFocus(true);
        // Owned by its view, so both go together; `modelosFilas_` only refers to it.
        auto* m = new QStandardItemModel(0, int(f.columnas.size()), vista);
        for (int c = 0; c < int(f.columnas.size()); ++c)
            m->setHeaderData(c, Qt::Horizontal, f.columnas[size_t(c)].titulo);
        vista->setModel(m);
        for (int c = 0; c < int(f.columnas.size()); ++c)
            vista->header()->resizeSection(c, f.columnas[size_t(c)].ancho);
        vistasFilas_.insert(f.indice, vista);
        modelosFilas_.insert(f.indice, m);
        const int i = f.indice;
        // The text of column 0 is what identifies a row to `abre_fila`, whichever column was
        // clicked, so the first column has to hold the code.
        connect(vista, &QTreeView::doubleClicked, this, [this, i](const QModelIndex& x) {
            if (x.isValid())
                abre_fila(i, modelosFilas_.value(i)->item(x.row(), 0)->text());
        });
        pon(vista, f.lugar);
    }
    etiquetas(d_->nombres, nombres_, QStringLiteral("etiNombre%1"), Qt::AlignLeft | Qt::AlignVCenter);
    etiquetas(d_->totales, importes_, QStringLiteral("etiImportes%1"), Qt::AlignRight | Qt::AlignVCenter);
    return marco;
}

void VentanaDocumento::construye_otra_moneda()
{
    // The labels are made children of the widget that holds the total, or of the window if the
    // total has no label. They get no place in a layout here; `completa_totales` runs next and
    // receives the zone's layouts.
    QWidget* padre = importes_.value(d_->total, nullptr);
    for (const OtraMonedaDocumento& o : d_->otra_moneda) {
        QWidget* marco = padre ? padre->parentWidget() : this;
        // Two conditions together: the company works with two currencies and this amount's own
        // condition, if it has one, holds.
        const bool visible = vp().MonedaDual && (!o.visible || o.visible());
        QLabel* euro = valor(marco, QStringLiteral("etiEuro%1").arg(o.indice), Qt::AlignRight | Qt::AlignVCenter);
        euro->setVisible(visible);
        euros_.insert(o.indice, euro);
        // Walks the two maps by address, and the same address chooses the object name. The
        // pictures stay without text until `muestra_pictures` knows the currency of a document.
        for (auto* pics : {&picEuro_, &picPts_}) {
            auto* p = new QLabel(marco);
            p->setObjectName((pics == &picEuro_ ? QStringLiteral("picEuro%1") : QStringLiteral("picPts%1")).arg(o.indice));
            p->setAlignment(Qt::AlignCenter);
            pics->insert(o.indice, p);
        }
    }
}

void VentanaDocumento::pon_total(const QString& total, const QString& otra_moneda)
{
    // The total's own label has to exist, as it is used without a test; the one in the other
    // currency is optional.
    etiImportes(d_->total)->setText(total);
    if (QLabel* l = etiEuro(d_->total))
        l->setText(otra_moneda);
}

void VentanaDocumento::muestra_pictures(int moneda)
{
    // The amounts beside the pictures are in the other currency of the document: for one in the
    // company's main currency the secondary one, drawn with the picture the general options
    // chose; for one in the secondary currency the main one, drawn with its own sign.
    const int principal = vp().MonedaPrincipal;
    const QString signo = moneda == principal ? simbolo_moneda_secundaria(principal == 1)
                                              : simbolo_moneda(principal == 1 ? 2 : 1);
    for (const OtraMonedaDocumento& o : d_->otra_moneda) {
        const bool visible = vp().MonedaDual && (!o.visible || o.visible());
        // Both pictures get the same sign and at most one of them is then visible: the first for a
        // document in currency 1, the second for any other currency.
        for (QLabel* p : {picEuro(o.indice), picPts(o.indice)})
            p->setText(signo);
        picEuro(o.indice)->setVisible(visible && moneda == 1);
        picPts(o.indice)->setVisible(visible && moneda != 1);
    }
}

void VentanaDocumento::construye_barra()
{
    for (const FilaComando& f : d_->comandos) {
        // A key does what a click on the command's button would: nothing while it is disabled.
        const QString clave = QString::fromUtf8(f.clave);
        const bool con_boton = d_->barra.contains(clave);
        std::function<bool()> permitido;
        // The test is added only where there is something to test. It looks the button up when the
        // command is asked for and not now, because the toolbar is filled further down and its
        // buttons are enabled and disabled as documents come and go.
        if (f.permitido || con_boton)
            permitido = [this, p = f.permitido, clave, con_boton] {
                if (con_boton)
                    if (const QAction* b = boton(clave); b && !b->isEnabled())
                        return false;
                return !p || p(*this);
            };
        comandos_.anade({QString::fromUtf8(f.clave), QString::fromUtf8(f.texto), QString::fromUtf8(f.pista), f.teclas,
                         [this, a = f.accion] { a(*this); }, permitido, f.marcable});
    }
    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("toolFichero"));
    barra_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const QString& clave : d_->barra) {
        QIcon icono = icono_boton(clave);
        // A command without an icon gets one made from the first two letters of the last word of
        // its text: "Nuevo Artículo" gives "Ar". The search result is used without a test, so such
        // a key of `barra` has to be among `comandos`.
        if (icono.isNull())
            icono = icono_tema(QString(), comandos_.busca(clave)->texto.section(QLatin1Char(' '), -1).left(2));
        if (QAction* a = comandos_.anade_boton(barra_, clave, icono, this))
            a->setStatusTip(d_->pistas_barra.value(clave));
    }
    if (QAction* imprimir = boton(QStringLiteral("imprimir"))) {
        menuImprimir_ = new QMenu(this);
        imprimir->setMenu(menuImprimir_);
        // A click on the button itself still runs the command; its arrow opens the list of
        // formats.
        if (auto* b = qobject_cast<QToolButton*>(barra_->widgetForAction(imprimir)))
            b->setPopupMode(QToolButton::MenuButtonPopup);
        // The list is filled again each time it opens. The text of the chosen entry goes to
        // `imprime_registro` as it stands, so an entry's text is also its identity.
        connect(menuImprimir_, &QMenu::aboutToShow, this, [this] { carga_formatos(); });
        connect(menuImprimir_, &QMenu::triggered, this, [this](QAction* a) { imprime_registro(a->text()); });
    }
    botones_justos(barra_);
}

void VentanaDocumento::construye_pistas()
{
    for (const PistaDocumento& p : d_->pistas) {
        auto* t = new QTimer(this);
        t->setObjectName(QStringLiteral("timerBuscar%1").arg(p.indice));
        t->setInterval(d_->intervalo_pistas);
        const int i = p.indice;
        // The text is asked for again at each tick, so a hint that depends on the state of the
        // window keeps up with it.
        connect(t, &QTimer::timeout, this, [this, i] { pon_pista(texto_pista(i)); });
        timers_.insert(i, t);
    }
    // A hint follows the focus: it is written again while its box or the grid has the focus, so
    // that a message written over it in between does not stay, and stops when the focus leaves
    // (also for another window); the last hint stays shown until another replaces it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) { pista_de_foco(ahora); });
}

// ============================================================================ load and activation

void VentanaDocumento::showEvent(QShowEvent* e)
{
    // The build waits for the first show because `NombreDocumento` may be set after construction.
    // A window built by its own class has `construido_` set already and skips this.
    if (!construido_ && descripciones_) {
        // The type is known now: the window is built for it.
        d_ = &descripciones_(NombreDocumento);
        tipo_ = &tipo_documento(d_->tipo);
        setObjectName(d_->ventana);
        construye();
        construida();
        // What was built here would be shown from the event loop, and until then its layout
        // counts none of it: the window's place and size are chosen below, on its least size.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
                w->show();
    }
    QWidget::showEvent(e);
    // Stays null for a window outside the workspace; its activation then comes through `event` and
    // closing acts on the window itself.
    if (!marco_)
        marco_ = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!cargaHecha_) {
        // Raised before loading: `carga` can open a message, and a show event arriving meanwhile
        // must not load a second time. Later shows skip the whole block and keep the document on
        // show.
        cargaHecha_ = true;
        if (marco_) {
            // The described size is a minimum: a frame already 900 wide stays so when the
            // description asks for 800.
            marco_->resize(std::max(marco_->width(), d_->ancho), std::max(marco_->height(), d_->alto));
            centra_formulario(marco_);
        }
        carga();
    }
    vigia_->conecta(marco_);
}

namespace {

// `objeto` is `w` or one of its children.
bool es_de(const QObject* objeto, const QWidget* w)
{
    // Testing `w` in the loop condition makes a null widget answer false, so it can be asked about
    // a toolbar or grid not built yet.
    for (const QObject* o = objeto; w && o; o = o->parent())
        if (o == w)
            return true;
    return false;
}

}  // namespace

bool VentanaDocumento::event(QEvent* e)
{
    // The pointer over a toolbar button writes its hint into the message panel; elsewhere the
    // panel is emptied.
    if (e->type() == QEvent::StatusTip && panel_) {
        panel_->showMessage(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    if (e->type() == QEvent::Enter && panel_)
        panel_->clearMessage();
    // For a top-level window only. Inside the workspace the activation is followed on the frame
    // that `showEvent` hands to `vigia_`.
    if (e->type() == QEvent::WindowActivate && !marco_ && isWindow())
        vigia_->activada();
    return QWidget::event(e);
}

void VentanaDocumento::carga()
{
    try {
        setWindowTitle(titulo_ventana());
        // Leaving here keeps `cargado_` unset, and the next `al_activar` closes a window in that
        // state.
        if (!disponible())
            return;
        prepara_documento();
        cargado_ = true;
        asegura_base_datos();
        if (menuImprimir_)
            carga_formatos();
        // Opens on the last stored document. A window for new documents only behaves as if none
        // were stored, and `muestra_registro` then takes its branch without a document.
        const std::optional<std::int32_t> ultimo = solo_nuevos() ? std::nullopt : almacen().ultimo();
        estado_.pon_hay_registros(ultimo.has_value());
        mostrado_ = ultimo.value_or(0);
        muestra_registro();
    } catch (const std::exception& e) {
        // A failure after the flag was raised lowers it again, so the window closes at its next
        // activation instead of staying half loaded.
        cargado_ = false;
        informa_error(e);
    }
}

void VentanaDocumento::carga_formatos()
{
    menuImprimir_->clear();
    for (const QString& e : entradas_impresion())
        menuImprimir_->addAction(e);
}

QStringList VentanaDocumento::entradas_impresion() const
{
    // Read afresh each time the list is used: a format created, changed or removed while the
    // window is open is listed as it is now.
    try {
        entradas_ = entradas_formatos(base_datos(), NombreDocumento, formato_preferido());
    } catch (const std::exception&) {
        // The company cannot be read now: the list as it was last read.
    }
    return entradas_;
}

void VentanaDocumento::al_activar()
{
    // Closing can itself bring further activations, which must do nothing.
    if (cerrada_)
        return;
    if (!cargado_) {
        // Raised before closing, so that `closeEvent` asks no question about a window that never
        // loaded.
        cerrada_ = true;
        if (marco_)
            marco_->close();
        else
            close();
        return;
    }
    try {
        if (creandoAlta_ != 0) {
            const int i = creandoAlta_;
            // Cleared before the focus moves, so one quick creation brings the focus back once.
            // The rest of the activation is skipped: the operator goes on in the box where the
            // creation began.
            creandoAlta_ = 0;
            if (QLineEdit* c = bdCampo(i))
                c->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Noted after the return above, so coming back from a quick creation does not use up the
        // first activation.
        const bool primera = !activadaAntes_;
        activadaAntes_ = true;
        if (!codigoBusqueda_.isEmpty()) {
            // Only the first activation shows the document asked for: a later one would drop
            // what the operator is changing.
            if (primera) {
                const std::int32_t n = a_largo(codigoBusqueda_);
                if (almacen().existe(n)) {
                    mostrado_ = n;
                    muestra_registro();
                    // Opens with the cursor on the last row of the grid and the focus in it, ready
                    // to go on with the lines.
                    rejilla_->ir_a(rejilla_->modelo()->rowCount() - 1, 0);
                    rejilla_->vista()->setFocus(Qt::OtherFocusReason);
                } else {
                    informa(QStringLiteral("No se encontró el ") + singular() + QStringLiteral(" con número ") +
                                codigoBusqueda_,
                            windowTitle());
                }
            }
        } else if (PrimeraVez && primera) {
            // Only the window's first activation starts a document: coming back to the window
            // keeps the document on show, stored or being entered.
            nuevo_registro();
        }
        activada();
    } catch (const std::exception&) {
        // Activation skips what fails.
    }
}

void VentanaDocumento::closeEvent(QCloseEvent* e)
{
    // Closing with a document being entered or changed asks first; Cancel keeps the window.
    // A save running keeps it too, whatever asked to close it.
    if (ocupada() || (!cerrada_ && pregunta_al_cerrar() && pregunta_guardar())) {
        e->ignore();
        return;
    }
    // From here on `eventFilter` no longer checks boxes as they hide and lose the focus, and
    // `al_activar` does nothing.
    cerrada_ = true;
    e->accept();
}

// ============================================================================ enabling and emptying

void VentanaDocumento::habilita_controles(bool si)
{
    for (QAction* a : comandos_.botones())
        a->setEnabled(si);
    for (QLineEdit* c : std::as_const(campos_))
        c->setEnabled(si);
    rejilla_->setEnabled(si);
    for (QCheckBox* c : std::as_const(verificaciones_))
        c->setEnabled(si);
    for (QTreeView* v : std::as_const(vistasFilas_))
        v->setEnabled(si);
    // The controls that a derived window adds beyond the description come in here, so they follow
    // the same switch.
    for (QWidget* w : controles_documento())
        w->setEnabled(si);
}

void VentanaDocumento::habilita_todo()
{
    habilita_controles(true);
}

void VentanaDocumento::inhabilita_todo()
{
    // Everything goes off first and the few commands that work without a document are put back
    // after, so a command added to the bar later is off by default.
    habilita_controles(false);
    // The commands that need no document stay.
    for (const QString& c : d_->sin_documento)
        if (QAction* a = boton(c))
            a->setEnabled(true);
    // A disabled control loses the focus, and with it the keys; the window takes it so that the
    // commands' shortcuts still arrive.
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
}

void VentanaDocumento::limpia_todo()
{
    // The box typed in last belongs to the document being dropped, so its check on leaving is
    // dropped with it.
    pendiente_ = -1;
    // Clearing the boxes fires their change signals, which would mark the document as modified.
    llenando_ = true;
    for (QLineEdit* c : std::as_const(campos_))
        c->clear();
    for (QLabel* l : std::as_const(nombres_))
        l->clear();
    for (QComboBox* c : std::as_const(listas_))
        c->setCurrentIndex(0);
    for (QCheckBox* c : std::as_const(verificaciones_))
        c->setChecked(false);
    for (QStandardItemModel* m : std::as_const(modelosFilas_))
        m->removeRows(0, m->rowCount());
    limpia_propio();
    // The open editor is discarded before the rows go, since its cell is about to disappear.
    if (rejilla_->editor_abierto())
        rejilla_->cierra_editor(false);
    rejilla_->modelo()->vacia_todo();
    rejilla_->ir_a(0, 0);
    for (QLabel* l : std::as_const(importes_))
        l->clear();
    // Lowered without regard to how it was on entry. A caller that goes on filling has to raise it
    // again after this call, as `muestra_registro` and `nuevo_registro` do.
    llenando_ = false;
}

void VentanaDocumento::habilita_edicion(bool si)
{
    habilita_botones(barra_, 2, si);
}

// ============================================================================ showing

void VentanaDocumento::muestra_registro()
{
    pendiente_ = -1;
    std::optional<Documento> t;
    // With no stored documents nothing is read, and `t` stays empty, the same as for a number that
    // no longer exists.
    if (estado_.hay_registros()) {
        try {
            t = almacen().lee(mostrado_);
        } catch (const ErrorTPV& e) {
            informa_error(e);
            return;
        }
    }
    if (!t) {
        const std::optional<std::int32_t> ultimo = solo_nuevos() ? std::nullopt : almacen().ultimo();
        estado_.pon_hay_registros(ultimo.has_value());
        // A number that has gone falls back to the last stored one: with 12 deleted and 15 the
        // last, 15 is shown by a second pass. If the last is the very number that could not be
        // read, the branch for no document follows, which keeps the recursion from going on for
        // ever.
        if (ultimo && *ultimo != mostrado_) {
            mostrado_ = *ultimo;
            muestra_registro();
            return;
        }
        limpia_todo();
        inhabilita_todo();
        estado_.consulta();
        sin_documento();
        // Number 0 and an empty `leido_` together mean no document; printing, deleting and marking
        // changes test the number.
        mostrado_ = 0;
        leido_.reset();
        habilita_botones(barra_, 1, true);
        return;
    }
    habilita_todo();
    limpia_todo();
    // `limpia_todo` has just lowered the flag, so it is raised again for the filling.
    llenando_ = true;
    // Set apart from the other boxes, because `muestra_cabecera` leaves the number out.
    bdCampo(d_->casilla_numero)->setText(QString::number(t->cabecera.numero));
    muestra_cabecera(t->cabecera);
    muestra_documento(*t);
    llenando_ = false;

    rejilla_->ir_a(0, 0);
    // `marcador_` remembers the last stored document shown, to return to when a new one is
    // cancelled. The number is read before the next line moves the document away.
    marcador_ = mostrado_ = t->cabecera.numero;
    // The document as read is kept for `guarda_registro`, which hands it to the store beside the
    // changed one.
    leido_ = std::move(t);
    estado_.consulta();
    bdCampo(d_->casilla_numero)->setEnabled(!numero_fijo());
    // Comes after the state is back to consulting, since which boxes take typing differs between a
    // new document and a stored one.
    aplica_casillas_guardadas();
    documento_mostrado(*leido_);
    aplica_cerrado();
}

// ============================================================================ line commands

void VentanaDocumento::aplica_cerrado()
{
    // The grid and the line loader both get the same answer. The line commands call this first, so
    // they act on the document's state at that moment and not on the one it had when it was shown.
    const bool c = cerrado();
    rejilla_->pon_cerrado(c);
    if (CargadorLineas* l = cargador_lineas())
        l->pon_cerrado(c);
}

void VentanaDocumento::nuevo_articulo(bool al_final)
{
    if (ocupada())
        return;
    aplica_cerrado();
    rejilla_->nueva_linea(al_final);
}

void VentanaDocumento::quita_linea()
{
    rejilla_->elimina_linea();
}

void VentanaDocumento::elimina_articulo()
{
    if (ocupada())
        return;
    aplica_cerrado();
    quita_linea();
    // A click on the command or its key may have left the focus elsewhere; it goes back to the
    // grid so that the next line can be dealt with at once.
    rejilla_->vista()->setFocus(Qt::OtherFocusReason);
}

void VentanaDocumento::repite_articulo()
{
    if (ocupada())
        return;
    aplica_cerrado();
    rejilla_->repite_linea();
}

void VentanaDocumento::abona_articulo()
{
    if (ocupada())
        return;
    aplica_cerrado();
    rejilla_->abona_linea();
}

// ============================================================================ header boxes

QVariant VentanaDocumento::valor_casilla(int indice) const
{
    // The kind of box decides the type of the value, and the order of the tests matters: a postal
    // code also has a format, so it is tested first and read as a whole number, "08001" as 8001,
    // before the general case reads a real. An index the description lacks gives the plain text,
    // but its box must exist.
    const CasillaDocumento* c = casilla(indice);
    const QString texto = bdCampo(indice)->text();
    if (!c)
        return texto;
    if (c->fecha) {
        const std::optional<QDate> f = lee_fecha(texto);
        // A text that is no date gives the empty-date value and not a null one, so the field still
        // holds a date.
        return f ? QVariant(*f) : QVariant(FechaVacia);
    }
    if (c->formato == CodigoPostal)
        return a_largo(texto);
    if (c->formato)
        return a_doble(texto);
    if (c->teclas == FiltroTeclas::Digitos)
        return a_largo(texto);
    return texto;
}

void VentanaDocumento::pon_casilla(int indice, const QVariant& valor)
{
    // The inverse of `valor_casilla`, with the same kinds in the same order. A 0 in a box of
    // digits shows as empty, so an unset code does not look like a typed one.
    const CasillaDocumento* c = casilla(indice);
    QString texto;
    if (c && c->fecha)
        texto = valor.isNull() ? QString() : formatea(QVariant(valor.toDate()));
    else if (c && c->formato == CodigoPostal)
        // Whole numbers pad to five digits (8001 shows 08001); as a real it would be grouped.
        texto = formatea(QVariant(valor.toLongLong()), CodigoPostal);
    else if (c && c->formato)
        texto = formatea(QVariant(valor.toDouble()), *c->formato);
    else if (c && c->teclas == FiltroTeclas::Digitos)
        texto = valor.toLongLong() ? QString::number(valor.toLongLong()) : QString();
    else
        texto = valor.toString();
    // This fires the box's change signal, so a caller that is showing and not editing needs
    // `llenando_` raised.
    bdCampo(indice)->setText(texto);
    // The name of the code looked up; none for a box left empty (a code of 0 shows empty).
    if (c && c->busqueda)
        if (QLabel* nombre = etiNombre(c->busqueda->etiqueta))
            nombre->setText(texto.trimmed().isEmpty() ? QString()
                                                      : descripcion_codigo(c->busqueda->tabla, valor_casilla(indice),
                                                                           c->busqueda->campo_nombre, false, true));
}

QVariant VentanaDocumento::campo_en_pantalla(const QString& nombre) const
{
    // Looks through the boxes, then the lists, then the checks, without regard to case, and the
    // first control with that field answers. A field with no control gives an invalid value.
    for (const CasillaDocumento& c : d_->casillas)
        if (c.campo.compare(nombre, Qt::CaseInsensitive) == 0)
            return valor_casilla(c.indice);
    for (const ListaDocumento& l : d_->listas)
        if (l.campo.compare(nombre, Qt::CaseInsensitive) == 0) {
            const int i = lista(l.indice)->currentIndex();
            // A list with stored values returns the one at the chosen position; a list without
            // them stores the very text it shows.
            if (i >= 0 && i < l.valores.size())
                return l.valores.at(i);
            return lista(l.indice)->currentText();
        }
    for (const VerificacionDocumento& v : d_->verificaciones)
        if (v.campo.compare(nombre, Qt::CaseInsensitive) == 0)
            return verificacion(v.indice)->isChecked();
    return {};
}

bool VentanaDocumento::pon_en_pantalla(const QString& nombre, const QVariant& valor)
{
    // Searches in the same order as `campo_en_pantalla`, so a field is written to the control it
    // is read from. False means that no control shows it.
    for (const CasillaDocumento& c : d_->casillas)
        if (c.campo.compare(nombre, Qt::CaseInsensitive) == 0) {
            pon_casilla(c.indice, valor);
            return true;
        }
    for (const ListaDocumento& l : d_->listas)
        if (l.campo.compare(nombre, Qt::CaseInsensitive) == 0) {
            QComboBox* c = lista(l.indice);
            // Suppose the values are "0" and "1": a stored 1 selects position 1, while a stored 7
            // is found nowhere, gives -1 and selects `si_falta`. Without a list of values the
            // search is made on the texts shown.
            const int i = l.valores.isEmpty() ? c->findText(valor.toString()) : l.valores.indexOf(valor.toString());
            c->setCurrentIndex(i >= 0 ? i : l.si_falta);
            return true;
        }
    for (const VerificacionDocumento& v : d_->verificaciones)
        if (v.campo.compare(nombre, Qt::CaseInsensitive) == 0) {
            verificacion(v.indice)->setChecked(valor.toBool());
            return true;
        }
    return false;
}

void VentanaDocumento::muestra_cabecera(const CabeceraDocumento& cabecera)
{
    // A box without a field is not filled here, and the number is left to the caller. The header
    // changes of one method have to be matched in `lee_cabecera`, or a field shown would not be
    // saved.
    for (const CasillaDocumento& c : d_->casillas)
        if (!c.campo.isEmpty() && c.indice != d_->casilla_numero)
            pon_casilla(c.indice, campo(cabecera, c.campo));
    for (const ListaDocumento& l : d_->listas)
        pon_en_pantalla(l.campo, campo(cabecera, l.campo));
    // A header without the field shows the check unticked.
    for (const VerificacionDocumento& v : d_->verificaciones)
        pon_en_pantalla(v.campo, campo(cabecera, v.campo, false));
}

void VentanaDocumento::lee_cabecera(CabeceraDocumento& cabecera) const
{
    // The number is skipped because `guarda_registro` decides it, from the box for a new document
    // and from `mostrado_` for a stored one.
    for (const CasillaDocumento& c : d_->casillas)
        if (!c.campo.isEmpty() && c.indice != d_->casilla_numero)
            pon_campo(cabecera, c.campo, valor_casilla(c.indice));
    for (const ListaDocumento& l : d_->listas)
        pon_campo(cabecera, l.campo, campo_en_pantalla(l.campo));
    for (const VerificacionDocumento& v : d_->verificaciones)
        pon_campo(cabecera, v.campo, campo_en_pantalla(v.campo));
}

// ============================================================================ lists of rows

void VentanaDocumento::pon_filas(int indice, const std::vector<QStringList>& filas)
{
    QStandardItemModel* m = modelosFilas_.value(indice);
    if (!m)
        return;
    // The rows are replaced whole and the headings stay, as those belong to the model and not to
    // its rows.
    m->removeRows(0, m->rowCount());
    const FilasDocumento* f = nullptr;
    for (const FilasDocumento& d : d_->filas)
        if (d.indice == indice)
            f = &d;
    for (const QStringList& fila : filas) {
        QList<QStandardItem*> celdas;
        for (int c = 0; c < m->columnCount(); ++c) {
            // A row with fewer texts than columns gets empty cells at its end; texts beyond the
            // last column are ignored.
            auto* item = new QStandardItem(fila.value(c));
            // The model was made with as many columns as the description lists, which keeps this
            // index in range.
            if (f && f->columnas[size_t(c)].derecha)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            celdas << item;
        }
        m->appendRow(celdas);
    }
}

int VentanaDocumento::numero_filas(int indice) const
{
    const QStandardItemModel* m = modelosFilas_.value(indice);
    return m ? m->rowCount() : 0;
}

QString VentanaDocumento::texto_fila(int indice, int fila, int columna) const
{
    const QStandardItemModel* m = modelosFilas_.value(indice);
    // An unknown list, row or column gives an empty text, so callers need not check the position
    // first.
    const QStandardItem* item = m ? m->item(fila, columna) : nullptr;
    return item ? item->text() : QString();
}

QString VentanaDocumento::fila_elegida(int indice) const
{
    const QTreeView* v = vistasFilas_.value(indice);
    if (!v || numero_filas(indice) == 0)
        return {};
    const QModelIndex i = v->currentIndex();
    // With rows but none current, the first one counts as chosen. What comes back is column 0, the
    // same code a double click gives to `abre_fila`.
    return texto_fila(indice, i.isValid() ? i.row() : 0, 0);
}

// ============================================================================ the type's words

QString VentanaDocumento::mensaje_modificado() const
{
    // The article opens the sentence, so its first letter is raised: "el " with "albarán" gives
    // "El albarán actual ha sufrido modificaciones." The test avoids indexing an empty text.
    QString el = d_->textos.el;
    if (!el.isEmpty())
        el[0] = el[0].toUpper();
    return el + singular() + QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
}

QString VentanaDocumento::mensaje_guardar() const
{
    return QStringLiteral("¿Guardar los datos ") + d_->textos.del + singular() + QStringLiteral(" actual?");
}

bool VentanaDocumento::confirma_eliminacion()
{
    // Only an explicit "Sí" confirms; any other way out of the question keeps the document.
    return mensaje(QStringLiteral("Confirma la eliminación  ") + d_->textos.del + singular() + QStringLiteral("\n nº ") +
                       QString::number(mostrado_),
                   Icono::Pregunta, Botones::SiNo, windowTitle()) == Respuesta::Si;
}

void VentanaDocumento::pestana_cambiada(int pestana)
{
    // Choosing a tab puts the focus on its first box that takes it, else on its list.
    if (pestana < 0 || pestana >= int(d_->pestanas.size()))
        return;
    // The boxes are tried in the order the description gives. One that is disabled or read-only is
    // passed over, since `pon_solo_lectura` takes the focus policy away from those.
    const PestanaDocumento& p = d_->pestanas[size_t(pestana)];
    for (int i : p.foco)
        if (QLineEdit* c = bdCampo(i); c && c->isEnabled() && c->focusPolicy() != Qt::NoFocus) {
            c->setFocus(Qt::TabFocusReason);
            return;
        }
    if (QTreeView* v = lista_filas(p.lista); v && v->isEnabled())
        v->setFocus(Qt::TabFocusReason);
}

// ============================================================================ duplicating

void VentanaDocumento::duplica_registro()
{
    if (ocupada())
        return;
    const QString titulo = windowTitle();
    // The boxes a save requires, the number too: the copy is of the document they name.
    for (const CasillaDocumento& c : d_->casillas)
        if (c.obligatoria && campo_obligatorio(bdCampo(c.indice), rotulos_.value(c.indice), titulo))
            return;
    const TextosDocumento& t = d_->textos;
    const QString singular = d_->singular;
    QString numero;
    // Repeats until the operator gives digits or gives up, and proposes the next free number
    // afresh at each turn.
    for (;;) {
        const std::optional<QString> r =
            dialogos().entrada(QStringLiteral("Introduzca el número ") + t.del + t.nuevo + singular, titulo,
                               QString::number(almacen().siguiente_numero()), false);
        // Cutting to six characters bounds the number at 999999, which fits the 32 bits it is
        // stored in. Cancelling and accepting an empty box both end here, and the emptiness has to
        // be tested before the digits, since an empty text would pass that test.
        numero = r.value_or(QString()).left(6);
        if (numero.isEmpty())
            return;
        // A document's number is a whole number: digits only.
        if (std::ranges::all_of(numero, [](QChar c) { return c.isDigit(); }))
            break;
        informa(QStringLiteral("Solo se permiten números"), titulo);
    }
    const std::int32_t nuevo = a_largo(numero);
    try {
        // Looked up without leaving the document shown: the window keeps showing, and saving, it.
        if (almacen().existe(nuevo)) {
            informa(QStringLiteral("Ya existe ") + t.un + singular + QStringLiteral(" con ese código."), titulo);
            return;
        }
    } catch (const ErrorTPV& e) {
        informa_error(e);
        return;
    }
    // The copy is the stored document's: what is typed and not saved is not part of it.
    convierte_a(tipo().nombre, nuevo);
}

void VentanaDocumento::convierte_registro(const QString& tipo_destino)
{
    if (ocupada())
        return;
    // The conversion works on the stored document, so one that is still being entered has nothing
    // to convert.
    if (rechaza_sin_guardar())
        return;
    // No number is chosen here, so 0 is passed and the number made comes back from the conversion.
    // If one was made, the marks of the source may have changed in the store and are brought to
    // the screen.
    if (convierte_a(tipo_destino, 0))
        toma_marcas();
}

bool VentanaDocumento::convierte_a(const QString& tipo_destino, std::int32_t numero)
{
    std::int32_t hecho = 0;
    try {
        // Lives only inside this block, so the window is free again before the result is offered
        // and a message or another window opens.
        const Ocupada en_curso(ocupada_);
        hecho = convierte_documento(base_datos(), tipo().nombre, mostrado_, tipo_destino, numero);
    } catch (const ErrorTPV& e) {
        // What the conversion refuses (nothing stored to convert, a pair it does not make, what
        // is invoiced already), and what the store refuses of the copy, is said as it is;
        // nothing was written.
        if (es_rechazo_conversion(e.numero()) || rechazo_de_guardado(e))
            informa(texto_rechazo_conversion(e), windowTitle());
        else
            informa_error(e);
        return false;
    }
    // Committed: only now is it said.
    ofrece_documento(tipo_destino, hecho, mensaje_conversion(tipo_destino, hecho),
                     mensaje_conversion(tipo_destino, hecho, false));
    return true;
}

void VentanaDocumento::ofrece_documento(const QString& tipo_destino, std::int32_t numero, const QString& pregunta,
                                        const QString& aviso)
{
    // Lets pending events, such as repaints, be handled before a question covers the window.
    QCoreApplication::processEvents();
    const QString ventana = formulario_documento(tipo_destino);
    if (existe_ventana(ventana)) {
        if (mensaje(pregunta, Icono::Pregunta, Botones::SiNo, TituloNuevoDocumento) == Respuesta::Si)
            abre_ficha(ventana, QString::number(numero), tipo_destino);
    } else {
        // No window shows that type yet: where the document is.
        informa(aviso, TituloNuevoDocumento);
    }
}

QString VentanaDocumento::texto_rechazo_conversion(const ErrorTPV& e) const
{
    return e.descripcion();
}

void VentanaDocumento::toma_marcas()
{
    // With nothing typed the whole document is simply read again. With changes pending that would
    // lose them, so only the marks the conversion leaves are taken over.
    if (!estado_.hay_cambios()) {
        muestra_registro();
        return;
    }
    std::optional<Documento> guardado;
    try {
        guardado = almacen().lee(mostrado_);
    } catch (const ErrorTPV& e) {
        informa_error(e);
        return;
    }
    // Without a stored copy or an earlier reading there is nothing to bring up to date.
    if (!guardado || !leido_)
        return;
    const QString documento = QStringLiteral("Documento");
    const QVariant marca = campo(guardado->cabecera, documento);
    // The marks come from the store and not from the operator, so putting them on screen must not
    // count as an edit.
    llenando_ = true;
    pon_en_pantalla(QStringLiteral("Facturado"), guardado->cabecera.facturado);
    pon_en_pantalla(documento, marca);
    llenando_ = false;
    // The copy kept as read takes the marks too, as a later save hands it to the store as the
    // state the changes started from.
    leido_->cabecera.facturado = guardado->cabecera.facturado;
    if (marca.isValid())
        pon_campo(leido_->cabecera, documento, marca);
}

// ============================================================================ changes

void VentanaDocumento::marca_modificado()
{
    if (llenando_)
        return;
    // Records that the operator has put something into the new document; `nuevo_registro` lowers
    // it once its own filling is over.
    if (estado_.anadiendo())
        tecleado_ = true;
    // The rest applies to a stored document on show, and only when the state accepts the change.
    if (!estado_.hay_registros() || mostrado_ == 0 || !estado_.cambia())
        return;
    bdCampo(d_->casilla_numero)->setEnabled(!numero_fijo());
    habilita_edicion(true);
}

void VentanaDocumento::campo_cambiado(int indice)
{
    // The hook runs even while the program fills the box; it is the marking below that `llenando_`
    // holds back. Lists and checks arrive with -1.
    casilla_cambiada(indice);
    if (llenando_)
        return;
    // A new document's number is only a proposal: another one typed holds nothing to keep.
    if (estado_.anadiendo() && indice == d_->casilla_numero)
        return;
    marca_modificado();
}

bool VentanaDocumento::hay_lineas() const
{
    const ModeloLineas* m = rejilla_->modelo();
    // Empty rows do not count, so a grid that holds nothing but blank lines has no lines.
    for (int f = 0; f < m->rowCount(); ++f)
        if (!m->vacia(f))
            return true;
    return false;
}

// ============================================================================ saving

bool VentanaDocumento::pregunta_guardar()
{
    // Nothing leaves the document while a save of it runs.
    if (ocupada())
        return true;
    // A new document that holds nothing to keep goes without a question.
    return estado_.pregunta_salida(mensaje_modificado(), windowTitle(), [this] { return guarda_para_salir(); },
                                   [this] { return vacio(); });
}

// Checks in order of cost to the operator, writes, and shows the result read back from the store.
// True means saved; on false nothing was stored by this call and the screen keeps what was typed,
// except where leaving the pending box changed it.
bool VentanaDocumento::guarda_registro()
{
    // The pending box is left before the window is marked busy: its check may take the operator to
    // another window, and then the save does not start.
    if (ocupada() || !deja_pendiente())
        return false;
    const Ocupada en_curso(ocupada_);
    const QString titulo = windowTitle();
    // With no changes there is nothing to do, unless the type allows saving again, and then only a
    // stored document.
    if (!estado_.hay_cambios() && !(guarda_sin_cambios() && mostrado_ != 0))
        return false;
    for (const CasillaDocumento& c : d_->casillas) {
        // Some boxes are required only when a document is created, so an older one without them
        // can still be changed.
        if (!c.obligatoria || (c.solo_alta && !estado_.anadiendo()))
            continue;
        if (campo_obligatorio(bdCampo(c.indice), rotulos_.value(c.indice), titulo))
            return false;
    }
    const AlmacenDocumentos a = almacen();
    // Before the access password and anything written: the store would refuse it all the same.
    if (!comprueba_tercero(a))
        return false;
    // The reason that forbids the change is looked for before the password, so the operator is not
    // asked for one in vain.
    if (!estado_.anadiendo()) {
        const QString motivo = motivo_no_modificable(a);
        if (!motivo.isEmpty()) {
            informa(motivo, titulo);
            return false;
        }
        // A stored document is changed only with the access password, asked at every save.
        if (pide_acceso_al_cambiar() && !comprueba_acceso(d_->nivel_acceso, titulo, PreguntaAccesoOpcion, false))
            return false;
    }
    // What is being typed goes in with the rest; a cell refused there stops the save.
    if (rejilla_->editor_abierto() && !rejilla_->cierra_editor(true))
        return false;
    if (!comprueba_antes_de_guardar())
        return false;

    // Assembled after the cell editor has closed, so the line being typed is included.
    // `lee_cabecera` then lays the header's controls over it.
    Documento d = documento_de_pantalla();
    lee_cabecera(d.cabecera);
    d.tipo = tipo_->nombre;
    const bool nuevo = estado_.anadiendo();
    // A stored document keeps the number it was shown by, whatever its number box says, so a save
    // cannot turn it into another.
    d.cabecera.numero = nuevo ? a_largo(bdCampo(d_->casilla_numero)->text()) : mostrado_;
    ResultadoGuardado r;
    try {
        AlmacenDocumentos escritura = almacen();
        // A new document has no earlier state to pass; a stored one goes with the copy made when
        // it was read.
        r = guarda_documento(escritura, d, nuevo, nuevo ? std::optional<Documento>() : leido_);
    } catch (const ErrorTPV& e) {
        // What the type refuses is the operator's to mend, not a fault: said in its own words.
        if (rechazo_de_guardado(e))
            informa(e.descripcion(), titulo);
        else
            informa_error(e);
        return false;
    }
    // The hook runs before the state changes and the screen is refilled, so it still finds the
    // document as it was entered.
    documento_guardado(d, nuevo);
    if (nuevo)
        PrimeraVez = false;
    estado_.consulta();
    // A window for new documents only ends with no records and number 0, which leads
    // `muestra_registro` to empty and disable it. Any other shows the number the save reports.
    estado_.pon_hay_registros(!solo_nuevos());
    mostrado_ = solo_nuevos() ? 0 : r.numero;
    muestra_registro();
    return true;
}

bool VentanaDocumento::rechazo_de_guardado(const ErrorTPV& e) const
{
    // A refused line, a party that does not exist, or receipts already collected beyond the
    // new total.
    return e.numero() == ErrorDocumentoTalla || e.numero() == ErrorDocumentoSinTercero ||
           e.numero() == ErrorRecibosCobrados;
}

void VentanaDocumento::cancela_registro()
{
    if (ocupada())
        return;
    // Drops the new document without a question. It goes back to `marcador_`, the document shown
    // before it, or to the empty window if none is stored.
    if (estado_.anadiendo()) {
        estado_.consulta();
        if (!estado_.hay_registros()) {
            limpia_todo();
            inhabilita_todo();
            estado_.consulta();
            habilita_botones(barra_, 1, true);
            return;
        }
        mostrado_ = marcador_;
        muestra_registro();
        return;
    }
    if (estado_.modificado()) {
        // The state is reset first and the document is then read again from the store, which is
        // what discards the edits.
        estado_.consulta();
        muestra_registro();
    }
}

void VentanaDocumento::nuevo_registro()
{
    if (ocupada())
        return;
    // Asking for a new document while one is being entered does nothing, so a repeated key does
    // not wipe it.
    if (estado_.anadiendo() || pregunta_guardar())
        return;
    // Without stored documents the controls were disabled, and nothing could be typed in the new
    // one.
    if (!estado_.hay_registros())
        habilita_todo();
    limpia_todo();
    // Kept for `cancela_registro` and `mueve`, which go back to it.
    marcador_ = mostrado_;
    estado_.alta();
    // No stored copy belongs to a new document; the previous one must not be taken for its earlier
    // state.
    leido_.reset();
    llenando_ = true;
    QLineEdit* numero = bdCampo(d_->casilla_numero);
    numero->setEnabled(true);
    habilita_edicion(true);
    // Remembered so that `deja_numero` can put it back when the operator types a taken number and
    // then cancels.
    propuesto_ = almacen().siguiente_numero();
    numero->setText(QString::number(propuesto_));
    aplica_casillas_guardadas();
    rellena_nuevo();
    llenando_ = false;
    // Runs with `llenando_` lowered, so what it sets may count as typing; that is why `tecleado_`
    // is cleared after it and not before.
    nuevo_empezado();
    // What the new document starts with is the program's: nothing typed yet.
    tecleado_ = false;
    aplica_cerrado();
}

void VentanaDocumento::elimina_registro()
{
    if (ocupada() || estado_.anadiendo() || !estado_.hay_registros() || mostrado_ == 0)
        return;
    const Ocupada en_curso(ocupada_);
    const QString titulo = windowTitle();
    // Password, then the reasons that forbid it, then the confirmation: the question comes last,
    // when "Sí" can be acted on.
    if (!comprueba_acceso(d_->nivel_acceso, titulo, PreguntaAccesoOpcion, false))
        return;
    AlmacenDocumentos a = almacen();
    const QString motivo = a.motivo_no_eliminable(mostrado_);
    if (!motivo.isEmpty()) {
        informa(motivo, titulo);
        return;
    }
    if (!confirma_eliminacion())
        return;
    try {
        // Returns the document to show next, or none if that was the last. None becomes number 0,
        // and `muestra_registro` then empties the window.
        const std::optional<std::int32_t> siguiente = elimina_documento(a, mostrado_);
        estado_.pon_hay_registros(siguiente.has_value());
        mostrado_ = siguiente.value_or(0);
        estado_.consulta();
    } catch (const ErrorTPV& e) {
        informa_error(e);
        // Changed by another till since it was shown: nothing was deleted, and it is shown again
        // as it stands now.
        if (e.numero() == ErrorDocumentoCambiado)
            muestra_registro();
        return;
    }
    muestra_registro();
}

// ============================================================================ navigation, search, print

void VentanaDocumento::mueve(const std::function<std::optional<std::int32_t>(const AlmacenDocumentos&, std::int32_t)>& destino)
{
    // The four moves share this: `destino` gets the store and the starting number and returns
    // where to go. A true answer from the question means that the operator stays.
    if (ocupada() || !estado_.hay_registros() || pregunta_guardar())
        return;
    // From a document being added (none shown) the move starts at the one shown before it.
    if (const auto n = destino(almacen(), mostrado_ ? mostrado_ : marcador_))
        mostrado_ = *n;
    else if (mostrado_ == 0)
        mostrado_ = marcador_;
    // Reached also when `destino` gives nothing, as there is no document further on: the number
    // stays and the same document is read again, with whatever has changed in the store.
    muestra_registro();
}

void VentanaDocumento::mueve_primero()
{
    mueve([](const AlmacenDocumentos& a, std::int32_t) { return a.primero(); });
}

void VentanaDocumento::mueve_anterior()
{
    mueve([](const AlmacenDocumentos& a, std::int32_t n) { return a.anterior(n); });
}

void VentanaDocumento::mueve_siguiente()
{
    mueve([](const AlmacenDocumentos& a, std::int32_t n) { return a.siguiente(n); });
}

void VentanaDocumento::mueve_ultimo()
{
    mueve([](const AlmacenDocumentos& a, std::int32_t) { return a.ultimo(); });
}

std::optional<QString> VentanaDocumento::elige_documento(bool actualiza)
{
    frmBuscar b(this);
    const Tabla& t = tabla_catalogo(tipo_->cabecera);
    b.tabla = tipo_->cabecera;
    // The search window gets the first two fields of the header table, so that table needs at
    // least two, and the first has to be the number, as `busca_registro` converts the result to
    // one.
    b.Campo1 = t.campos.at(0).nombre;
    b.Campo2 = t.campos.at(1).nombre;
    b.Actualiza = actualiza;
    dialogos().ejecuta(b);
    if (!b.Eleccion)
        return std::nullopt;
    return b.Resultado1;
}

void VentanaDocumento::busca_registro()
{
    if (ocupada())
        return;
    // Asked before the search opens, so that the choice can be shown without a further question.
    if (pregunta_guardar())
        return;
    const std::optional<QString> elegido = elige_documento(false);
    if (!elegido)
        return;
    const std::int32_t n = a_largo(*elegido);
    // A number that is not stored changes nothing on the window.
    if (almacen().existe(n)) {
        mostrado_ = n;
        muestra_registro();
    }
}

void VentanaDocumento::actualiza_fichero()
{
    if (ocupada())
        return;
    if (pregunta_guardar())
        return;
    const AlmacenDocumentos a = almacen();
    const std::int32_t n = a_largo(bdCampo(d_->casilla_numero)->text());
    std::optional<std::int32_t> destino;
    // Stays on the number in the box if it is still stored, else goes to the next one, else to the
    // first. With 12 deleted and 13 stored it shows 13; if 12 was the highest, it goes to the
    // first, and with an empty store to none.
    if (n != 0 && a.existe(n))
        destino = n;
    else if (const auto siguiente = a.siguiente(n))
        destino = siguiente;
    else
        destino = a.primero();
    estado_.consulta();
    estado_.pon_hay_registros(destino.has_value());
    mostrado_ = destino.value_or(0);
    muestra_registro();
}

QString VentanaDocumento::texto_sin_documento() const
{
    const QString nombre = singular();
    const TextosDocumento& t = d_->textos;
    return QStringLiteral("No existe ") + t.ningun + nombre + QLatin1Char(' ') + t.activo + QStringLiteral(".\nDebe de guardar ") +
           t.el + nombre + QStringLiteral(" que se está creando.");
}

bool VentanaDocumento::rechaza_sin_guardar()
{
    // True means refused, with the message already given, so a caller only has to return.
    if (!estado_.anadiendo() && mostrado_ != 0)
        return false;
    const QString s = singular();
    informa(QStringLiteral("No existe ningún ") + s + QStringLiteral(" activo. Debe de guardar el ") + s +
                QStringLiteral(" que se está añadiendo."),
            windowTitle());
    return true;
}

bool VentanaDocumento::rechaza_impresion()
{
    if (!estado_.anadiendo())
        return false;
    informa(texto_sin_documento(), windowTitle());
    return true;
}

void VentanaDocumento::imprime()
{
    const QStringList entradas = entradas_impresion();
    // Printing without choosing a format takes the first entry of the list.
    if (!entradas.isEmpty())
        imprime_registro(entradas.first());
}

void VentanaDocumento::imprime_registro(const QString& entrada)
{
    if (ocupada())
        return;
    // A document being added is refused before the question about saving, so the operator is told
    // to save it and is not asked.
    if (entrada.isEmpty() || rechaza_impresion())
        return;
    // What is printed is the stored document, found by its number, so pending changes are settled
    // first. The number is tested after the question, whose save may have left nothing on show.
    if (pregunta_guardar() || mostrado_ == 0)
        return;
    ejecuta_comando([&] {
        imprime_documentos(this, tipo_->cabecera, codigo_de_lista(entrada), entrada, QString::number(mostrado_));
    });
}

void VentanaDocumento::salir()
{
    if (ocupada())
        return;
    if (pregunta_al_cerrar() && pregunta_guardar())
        return;
    // Comes after the last point at which the operator can stay.
    al_salir();
    // Tells `closeEvent` that the question has been asked already; without it the operator would
    // be asked twice.
    cerrada_ = true;
    if (marco_)
        marco_->close();
    else
        close();
}

void VentanaDocumento::ejecuta_boton(const QString& clave)
{
    comandos_.ejecuta(clave);
}

// ============================================================================ boxes and hints

void VentanaDocumento::abre_busqueda_casilla(int indice)
{
    const CasillaDocumento* c = casilla(indice);
    if (!c || !c->busqueda)
        return;
    const BusquedaCasilla& b = *c->busqueda;
    abre_busqueda(bdCampo(indice), etiNombre(b.etiqueta), b.tabla, b.campo_codigo, b.campo_nombre, true,
                  b.campo_nombre, false);
}

void VentanaDocumento::caja_solo_lectura(int indice)
{
    // Remembered apart from the box's own state, because `aplica_casillas_guardadas` runs each
    // time a document is shown and would otherwise open the box again.
    soloLectura_.insert(indice);
    pon_solo_lectura(bdCampo(indice), true);
}

void VentanaDocumento::pon_solo_lectura(QLineEdit* caja, bool si)
{
    // A box already in the wanted state is left alone, as this is called for the boxes at every
    // document.
    if (!caja || caja->isReadOnly() == si)
        return;
    caja->setReadOnly(si);
    // Taking the focus away keeps the Tab key from stopping in the box, and the code that moves
    // the focus tests this same policy.
    caja->setFocusPolicy(si ? Qt::NoFocus : Qt::StrongFocus);
    if (si) {
        QPalette gris = caja->palette();
        gris.setColor(QPalette::Base, gris.color(QPalette::Window));
        caja->setPalette(gris);
    } else {
        // Back to the palette the window gives every box.
        caja->setPalette(QPalette());
    }
}

void VentanaDocumento::aplica_casillas_guardadas()
{
    const bool nuevo = estado_.anadiendo();
    // Which fields keep what is typed depends on the type and on whether the document is new, so
    // this has to run after the state has changed. Boxes locked by `caja_solo_lectura` stay locked
    // in both cases.
    for (const CasillaDocumento& c : d_->casillas)
        if (!c.campo.isEmpty() && c.indice != d_->casilla_numero)
            pon_solo_lectura(bdCampo(c.indice),
                             soloLectura_.contains(c.indice) || !guarda_lo_tecleado(*tipo_, c.campo, nuevo));
}

bool VentanaDocumento::comprueba_tercero(const AlmacenDocumentos& a)
{
    for (const CasillaDocumento& c : d_->casillas) {
        if (c.campo.compare(tipo_->campo_tercero, Qt::CaseInsensitive) != 0)
            continue;
        QLineEdit* caja = bdCampo(c.indice);
        // An empty code passes here: whether the box may be empty is for the check of required
        // boxes.
        if (caja->text().trimmed().isEmpty())
            return true;
        const QString motivo = a.motivo_tercero(static_cast<std::int32_t>(a_largo(caja->text())));
        if (motivo.isEmpty())
            return true;
        informa(motivo, windowTitle());
        // The focus goes back to the code to be mended, provided that the box can take it.
        if (caja->isEnabled() && caja->focusPolicy() != Qt::NoFocus)
            caja->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A document whose description has no box for that field has nothing to check on screen.
    return true;
}

void VentanaDocumento::pon_pista(const QString& pista)
{
    panel_->showMessage(pista);
}

void VentanaDocumento::campo_enfocado(int indice)
{
    // Delayed to the next turn of the event loop: when a click gives the focus, its mouse press is
    // handled after it and would undo a selection made now. With the box as context, the call is
    // dropped if the box is destroyed first.
    if (QLineEdit* c = bdCampo(indice))
        QTimer::singleShot(0, c, [c] { c->selectAll(); });
    pista_de_foco(bdCampo(indice));
}

QString VentanaDocumento::texto_pista(int indice) const
{
    for (const PistaDocumento& p : d_->pistas) {
        if (p.indice != indice)
            continue;
        // A hint tied to a grid column takes its text from that column; the others, with a
        // negative column, compute it or have none.
        if (p.columna >= 0)
            return rejilla_->modelo()->columna(p.columna).pista;
        return p.texto ? p.texto(*this) : QString();
    }
    return {};
}

void VentanaDocumento::pista_activa(int indice)
{
    // Keeps at most one timer running. The hint is written at once only when its timer starts; if
    // it was running already, its next tick writes it. Index 0 matches no timer and so stops them
    // all.
    for (auto it = timers_.cbegin(); it != timers_.cend(); ++it) {
        if (it.key() != indice)
            it.value()->stop();
        else if (!it.value()->isActive()) {
            it.value()->start();
            pon_pista(texto_pista(indice));
        }
    }
}

void VentanaDocumento::pista_de_foco(QWidget* foco)
{
    // The focus is null when the application loses it, and outside this window it belongs to
    // another; in both cases the hints stop.
    if (!foco || !isAncestorOf(foco)) {
        pista_activa(0);
        return;
    }
    for (const CasillaDocumento& c : d_->casillas)
        if (c.pista != 0 && foco == bdCampo(c.indice)) {
            pista_activa(c.pista);
            return;
        }
    // Inside the grid the current column chooses the hint, which covers the cell editor as well as
    // the view.
    if (rejilla_->isAncestorOf(foco) && d_->pista_de_columna)
        pista_activa(d_->pista_de_columna(rejilla_->columna()));
    else
        pista_activa(0);
}

void VentanaDocumento::busca_articulos()
{
    // Makes the next `deja_numero` return without doing anything, since opening the search takes
    // the focus out of the box it was in.
    buscandoArticulo_ = true;
    const std::optional<QStringList> codigos = elige_articulos(this);
    if (!codigos) {
        rejilla_->vista()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (codigos->size() == 1) {
        // A single code goes into the cell editor as if it had been typed, and is accepted or
        // refused the same way.
        rejilla_->pon_texto_editor(codigos->first());
        return;
    }
    // Several codes bypass the editor. The first fills the current row and each of the others a
    // new one: three codes chosen on a row make two new lines after it is filled.
    rejilla_->cierra_editor(false);
    const int columna = rejilla_->modelo()->politica().columna_codigo;
    for (int i = 0; i < codigos->size(); ++i) {
        if (i > 0)
            rejilla_->nueva_linea(false);
        // Asked for at each turn, because a new line moves the current row.
        const int f = rejilla_->fila();
        rejilla_->modelo()->pon_texto(f, columna, codigos->at(i));
        carga_linea(f, codigos->at(i));
    }
    // Said once when the whole set is in, and not line by line.
    lineas_cargadas();
}

void VentanaDocumento::deja_numero()
{
    if (buscandoArticulo_) {
        buscandoArticulo_ = false;
        return;
    }
    if (!estado_.anadiendo())
        return;
    const std::int32_t n = a_largo(bdCampo(d_->casilla_numero)->text());
    // The usual case: the number is free, or empty, and the new document goes on.
    if (n == 0 || !almacen().existe(n))
        return;
    // The number of a stored document typed over a new one shows that document; what was typed
    // of the new one is asked about first, and Cancel keeps it with its proposed number.
    if (!vacio()) {
        const Respuesta r = mensaje(mensaje_modificado(), Icono::Pregunta, Botones::SiNoCancelar, windowTitle());
        if (r == Respuesta::Cancelar || r == Respuesta::Ninguna) {
            // Putting the proposal back is the program's doing and must not count as a change.
            llenando_ = true;
            bdCampo(d_->casilla_numero)->setText(QString::number(propuesto_));
            llenando_ = false;
            return;
        }
        if (r == Respuesta::Si && !guarda_para_salir())
            return;
    }
    // The new document is given up here, either saved or discarded by the answer above, and the
    // stored one takes its place.
    estado_.consulta();
    estado_.pon_hay_registros(true);
    mostrado_ = n;
    muestra_registro();
}

bool VentanaDocumento::deja_pendiente()
{
    if (pendiente_ < 0)
        return true;
    // A command started from the toolbar or by a key leaves the focus in the box, so what was
    // typed there has not been checked yet; this does it as if the focus had left.
    campo_dejado(pendiente_);
    // False when the check closed this window or brought another one of the workspace to the
    // front: the operator is busy there and the command that called must stop.
    return !cerrada_ && !(marco_ && marco_->mdiArea() && marco_->mdiArea()->activeSubWindow() != marco_);
}

void VentanaDocumento::campo_dejado(int indice)
{
    // Cleared before the check, which can move the focus or start a command, so that the same
    // typing is not checked twice.
    if (pendiente_ == indice)
        pendiente_ = -1;
    // A derived window that deals with the box itself returns true, and the general check is
    // skipped.
    if (casilla_dejada(indice))
        return;
    if (indice == d_->casilla_numero) {
        deja_numero();
        return;
    }
    const CasillaDocumento* c = casilla(indice);
    if (c && c->busqueda) {
        // Checks the code against its table and refreshes the name label beside the box.
        comprueba_codigo_alta(bdCampo(indice), etiNombre(c->busqueda->etiqueta), c->busqueda->tabla,
                              c->busqueda->campo_nombre);
        limpia_mensaje();
    }
}

// ============================================================================ keys

void VentanaDocumento::keyPressEvent(QKeyEvent* e)
{
    // The event filter covers the child controls only; this serves the keys that reach the window
    // itself, as when its controls are disabled.
    if (!tecla_ventana(this, e))
        QWidget::keyPressEvent(e);
}

bool VentanaDocumento::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
        // The window's commands come before the box's own handling, so a shortcut works wherever
        // the focus is. A true result stops the key from reaching the control.
        if (tecla_ventana(objeto, static_cast<QKeyEvent*>(evento)))
            return true;
        return tecla_caracter(objeto, static_cast<QKeyEvent*>(evento));
    case QEvent::Enter:
        // The pointer over the window's background, its tabs, a box or a label empties the
        // message panel; the toolbar writes its own hints, the grid its column's.
        if (panel_ && objeto->isWidgetType() && !es_de(objeto, barra_) && !es_de(objeto, rejilla_))
            panel_->clearMessage();
        break;
    case QEvent::FocusIn:
        for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
            if (it.value() == objeto)
                campo_enfocado(it.key());
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(evento)->reason();
        // Opening a menu over the box or switching to another window is not leaving it: the focus
        // comes back to the same box, and it is checked when it really moves on.
        if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason)
            break;
        // Leaving or dropping the document never checks a box: not the window closing (its boxes
        // hide and the focus moves on), not a click on its frame or another window, not a click
        // on "Cancelar" or "Salir" (the window itself takes the focus a click on its toolbar
        // gives).
        const QWidget* nuevo = QApplication::focusWidget();
        if (cerrada_ || (nuevo && !isAncestorOf(nuevo)) || clic_que_suelta(static_cast<QWidget*>(objeto)))
            break;
        for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
            if (it.value() == objeto)
                campo_dejado(it.key());
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

bool VentanaDocumento::tecla_ventana(QObject* objeto, QKeyEvent* e)
{
    // Keys wait for the command that writes: none reaches the window or its controls meanwhile.
    if (ocupada())
        return true;
    // Commands first, then the look-up key, then the derived window's own keys; a key taken by one
    // does not reach the next.
    if (comandos_.tecla(e))
        return true;
    // F4 opens the look-up of the box that has one.
    if (e->key() == Qt::Key_F4) {
        for (const CasillaDocumento& c : d_->casillas)
            if (c.busqueda && objeto == bdCampo(c.indice)) {
                abre_busqueda_casilla(c.indice);
                return true;
            }
    }
    return tecla_propia(objeto, e);
}

bool VentanaDocumento::tecla_caracter(QObject* objeto, QKeyEvent* e)
{
    // The grid and its editor have their own use of Enter, so they are kept out of the handling
    // below.
    const bool enRejilla = objeto == rejilla_->vista() || objeto == rejilla_->editor();
    const int k = e->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !enRejilla) {
        // `intro_en_casilla` returns false when the box has used the key itself, and the focus
        // then stays where it is.
        for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
            if (it.value() == objeto && !intro_en_casilla(it.key()))
                return true;
        if (qobject_cast<QLineEdit*>(objeto) || objeto->inherits("QComboBox") || objeto->inherits("QCheckBox")) {
            // 13 is the character code of Enter and 27, used below, that of Escape.
            tecla_intro(13);
            return true;
        }
        // A button takes Enter as its press: Enter at a line's end leads to "Nuevo Artículo",
        // and Enter there adds the next line, as a click does.
        if (auto* boton = qobject_cast<QPushButton*>(objeto);
            boton && boton->isEnabled() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            boton->click();
            return true;
        }
        return false;
    }
    // Escape inside the cell editor is left to the editor, so it ends the editing of the cell and
    // not the document.
    if (k == Qt::Key_Escape && objeto != rejilla_->editor()) {
        // In the number box Escape cancels the whole entry or change; in the other boxes and the
        // grid it is only a move.
        if (objeto == bdCampo(d_->casilla_numero)) {
            cancela_registro();
            return true;
        }
        if (qobject_cast<QLineEdit*>(objeto) || objeto == rejilla_->vista()) {
            tecla_intro(27);
            return true;
        }
        return false;
    }
    // Key filters of the boxes.
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it) {
        if (it.value() != objeto)
            continue;
        // A box the description lacks gets the signed decimal filter, while one that is described
        // without a filter takes any key.
        const CasillaDocumento* c = casilla(it.key());
        if (c && !c->teclas)
            return false;
        return filtra_tecla(it.value(), e, c ? *c->teclas : FiltroTeclas::DecimalConSigno);
    }
    return false;
}

}  // namespace tpv

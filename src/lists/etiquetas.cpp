/*
 * Runs one window for three jobs chosen by `tabla`: address labels for a range of codes, free-text
 * labels, and the bank file for a range of receipts. The constructor creates the controls of all
 * three, some on the same spot, and the first show reveals and places those the job needs, so
 * `tabla` must be set before it. Each activation then refreshes the folder, or closes a window
 * whose load failed. The print command checks the boxes, then hands a request to the installed
 * bank writer or reads the records and paints the sheet. Positions are in layout units until they
 * are applied.
 */
#include "lists/etiquetas.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "masters/piezas_ficha.h"
#include "options/opciones_etiquetas.h"
#include "output/etiqueta_direccion.h"
#include "output/hoja_etiquetas.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/impresoras.h"
#include "platform/panel_mensaje.h"
#include "platform/reloj_arena.h"
#include "rules/numeros/conversiones.h"
#include "rules/etiquetas_banco/etiquetas_direcciones.h"
#include "rules/etiquetas_banco/hoja_etiquetas.h"
#include "shell/buscar.h"
#include "shell/carpetas.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/mandos_listado.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace tpv {

namespace {

// Compared exactly with what the opener wrote in `tabla`, and also passed on as the table to
// search, so the spelling matters on both counts.
const QString TablaRecibos = QStringLiteral("Recibos de Clientes");
const QString TablaSolo = QStringLiteral("Solo");

// The window's size, and the top of the rows under the range (the bank file's currency and
// state, the start position), in the layout's units.
constexpr int AnchoVentana = 7305, AltoVentana = 2580, FilaMoneda = 1245;

// The window's sizes are kept in 1440ths of an inch, 15 to a pixel of the screen.
int px(int twips)
{
    // Adding 7 before the integer division rounds to the nearest pixel: 285 gives 292 / 15 = 19,
    // and 8 gives 1 where plain division would give 0.
    return (twips + 7) / 15;
}

void situa(QWidget* w, int izquierda, int arriba, int ancho = -1, int alto = 285)
{
    // A negative width means "as wide as the control asks for", turned back into layout units and
    // never under 300, which is 20 pixels.
    if (ancho < 0)
        ancho = std::max(w->sizeHint().width() * 15, 300);
    w->setGeometry(px(izquierda), px(arriba), px(ancho), std::max(px(alto), 19));
}

// One piece of a row: its place and size in the layout's units (px() turns them into pixels),
// so that a row keeps the proportions the window was drawn with.
struct Pieza {
    // Rows fill this by position in braces, so the order of the fields is part of every call; the
    // widget is only pointed to, not owned.
    QWidget* w;
    int izquierda;
    int arriba;
    int ancho;
    int alto = 285;
};

// The pieces of a row, left to right, at their places, each caption at least as wide as its text
// with the font in use: a caption that needs more pushes the pieces after it right, keeping the
// designed gap before the next one (two pixels at the least).
void situa_fila(std::initializer_list<Pieza> fila)
{
    // `fin` is where the last piece really ended, `fin_disenado` where the design ended it. Take a
    // caption designed at 180 with width 2100 that needs 2400: it ends at 2580, the next piece was
    // drawn at 2400 with a gap of 120, so it goes to 2700 and `corrimiento` becomes 300 for those
    // that follow.
    int corrimiento = 0, fin = 0, fin_disenado = 0;
    for (const Pieza& p : fila) {
        int ancho = p.ancho;
        // Only labels grow; boxes and buttons keep their designed width. The extra pixel leaves
        // room for the rounding in px().
        if (const auto* l = qobject_cast<const QLabel*>(p.w))
            ancho = std::max(ancho, (l->sizeHint().width() + 1) * 15);
        const int hueco = std::max(p.izquierda - fin_disenado, 30);
        // The larger of the two keeps the shift from shrinking along the row: a piece is moved by
        // at least as much as the one before it, and further if that one grew.
        const int izquierda = std::max(p.izquierda + corrimiento, fin + hueco);
        corrimiento = izquierda - p.izquierda;
        situa(p.w, izquierda, p.arriba, ancho, p.alto);
        // Read back from the placed widget because px() rounds and situa() has a least height and
        // width; QRect::right() is the last pixel inside, hence the + 1.
        fin = (p.w->geometry().right() + 1) * 15;
        fin_disenado = p.izquierda + p.ancho;
    }
}

// Where no folder was ever stored, the bank file goes to the operator's own folder: a place that
// exists on every machine and that only that user reads.
QString carpeta_por_defecto()
{
    return QDir::toNativeSeparators(QDir::homePath());
}

// The main currency's kind, as the currency label beside "Moneda:" names it.
int moneda_principal()
{
    return vp().MonedaPrincipal == 1 ? TipoFormato::Pesetas : TipoFormato::Euros;
}

EmisorBanco& emisor()
{
    // Created on first use and returned by reference, so that instala_emisor_banco() can swap it
    // in place.
    static EmisorBanco e = emite_fichero_banco;
    return e;
}

}  // namespace

EmisorBanco instala_emisor_banco(EmisorBanco nuevo)
{
    EmisorBanco antes = std::move(emisor());
    // The slot that was just moved from is filled again at once, and never with an empty function,
    // because imprime() calls it without testing.
    emisor() = nuevo ? std::move(nuevo) : EmisorBanco(emite_fichero_banco);
    return antes;
}

frmEtiquetas::frmEtiquetas(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmEtiquetas"));
    setWindowTitle(QStringLiteral("Etiquetas de Artículos"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    construye();
}

// Defined here and not in the header, where VigiaActivacion is only declared: destroying the
// unique_ptr needs the complete type.
frmEtiquetas::~frmEtiquetas() = default;

QLabel* frmEtiquetas::etiCampo(int i) const
{
    // The caption numbers are sparse (1 to 11, 60, 61, 80), so a number inside the array can still
    // give null. One outside it gives null too, where the other accessors throw through at().
    return i >= 0 && size_t(i) < etiquetas_.size() ? etiquetas_[size_t(i)] : nullptr;
}

bool frmEtiquetas::modo_banco() const
{
    return tabla == TablaRecibos;
}

bool frmEtiquetas::modo_texto() const
{
    return tabla == TablaSolo;
}

void frmEtiquetas::construye()
{
    // The three helpers below store or name each control by its number, and the rest of the class
    // finds it by that number: caption `i` and box `i` belong together wherever both exist.
    const auto rotulo = [this](int i, const QString& texto) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QStringLiteral("etiCampo%1").arg(i));
        etiquetas_[size_t(i)] = l;
        return l;
    };
    const auto caja = [this](int i, int largo) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QStringLiteral("bdCampo%1").arg(i));
        c->setMaxLength(largo);
        campos_[size_t(i)] = c;
        return c;
    };
    const auto boton = [this](const QString& nombre, const QString& icono, const QString& ayuda) {
        auto* b = new QToolButton(this);
        b->setObjectName(nombre);
        b->setIcon(QIcon::fromTheme(icono));
        b->setText(QStringLiteral("..."));
        b->setToolTip(ayuda);
        // Without focus of its own, a click on the button leaves the focus in the box, so it does
        // not set off the box's focus-out look-up.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    // The two range boxes with their look-up labels and search buttons.
    for (int i = 1; i <= 2; ++i) {
        const int arriba = i == 1 ? 540 : 810;
        situa(rotulo(i, i == 1 ? QStringLiteral("Desde:") : QStringLiteral("Hasta:")), i == 1 ? 315 : 360, arriba + 30, 600);
        // The 13 characters are provisional: inicio_formulario() lowers both range boxes to 6.
        situa(caja(i, 13), 900, arriba, 1815);
        auto* n = new QLabel(this);
        n->setObjectName(QStringLiteral("etiNombre%1").arg(i));
        n->setFrameShape(QFrame::Panel);
        n->setFrameShadow(QFrame::Sunken);
        nombres_[size_t(i)] = n;
        situa(n, 2760, arriba, 4110);
        buscar_[size_t(i)] = boton(QStringLiteral("btnBuscar%1").arg(i), QStringLiteral("edit-find"), QStringLiteral("Busca un artículo"));
        situa(buscar_[size_t(i)], 6915, arriba, 285);
        connect(buscar_[size_t(i)], &QToolButton::clicked, this, [this, i] { busca(i); });
    }

    // The start position, and in its place the bank file's currency and state.
    situa_fila({{rotulo(80, QStringLiteral("Empezar a imprimir desde:")), 180, 1290, 2100},
                {rotulo(3, QStringLiteral("FILA:")), 2400, 1290, 500},
                {caja(3, 2), 2900, 1260, 400},
                {rotulo(4, QStringLiteral("COLUMNA:")), 3450, 1290, 850},
                {caja(4, 2), 4300, 1260, 400}});
    auto* moneda = new QLabel(this);
    moneda->setObjectName(QStringLiteral("etiNombre0"));
    moneda->setFrameShape(QFrame::Panel);
    moneda->setFrameShadow(QFrame::Sunken);
    // Slot 0 holds the currency name, not a range name, which is why loops over the range start at
    // 1.
    nombres_[0] = moneda;
    estado_ = new QComboBox(this);
    estado_->setObjectName(QStringLiteral("comEstado"));
    situa_fila({{rotulo(10, QStringLiteral("Moneda:")), 180, FilaMoneda + 45, 780},
                {moneda, 975, FilaMoneda + 15, 1300},
                {rotulo(11, QStringLiteral("Estado:")), 2400, FilaMoneda + 45, 700},
                {estado_, 3100, FilaMoneda, 1700, 315}});

    // Commands.
    imprimir_ = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir_->setObjectName(QStringLiteral("btnImprimir"));
    situa(imprimir_, 5640, 1575, 1275, 375);
    connect(imprimir_, &QPushButton::clicked, this, &frmEtiquetas::imprime);
    opciones_ = new QPushButton(QStringLiteral("&Opciones ..."), this);
    opciones_->setObjectName(QStringLiteral("btnOpciones"));
    situa(opciones_, 4200, 1575, 1350, 375);
    connect(opciones_, &QPushButton::clicked, this, &frmEtiquetas::abre_opciones);
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setObjectName(QStringLiteral("btnSalir"));
    situa(salir_, 5640, 2025, 1275, 375);
    connect(salir_, &QPushButton::clicked, this, &QWidget::close);

    // The printer, or the bank file's folder.
    situa_fila({{rotulo(60, QStringLiteral("Impresora:")), 180, 1755, 1200}});
    impresora_ = new QComboBox(this);
    impresora_->setObjectName(QStringLiteral("comImpresora"));
    situa(impresora_, 180, 1995, 3000, 315);
    // `activated` fires only on the operator's choice, not when the list is filled by code, so
    // loading the printers does not go through here.
    connect(impresora_, &QComboBox::activated, this, [this](int i) { selecciona_impresora(impresora_->itemText(i)); });
    propiedades_ = boton(QStringLiteral("btnPropiedades"), QStringLiteral("document-properties"), QStringLiteral("Propiedades"));
    situa(propiedades_, 3210, 1995, 330, 315);
    connect(propiedades_, &QToolButton::clicked, this, &frmEtiquetas::propiedades);
    // Same place as the "Impresora:" caption; inicio_formulario() shows only one of the two.
    situa_fila({{rotulo(61, QStringLiteral("Carpeta Destino:")), 180, 1755, 1500}});
    // The folder box takes 40 characters from the keyboard but never cuts a longer stored folder.
    situa(caja(5, 32767), 180, 1995, 4800);
    abrir_ = boton(QStringLiteral("btnAbrir5"), QStringLiteral("folder-open"), QStringLiteral("Busca una carpeta como destino de la emisión"));
    situa(abrir_, 5010, 1995, 330, 315);
    connect(abrir_, &QToolButton::clicked, this, &frmEtiquetas::elige_carpeta);

    // Copies and their spinner.
    arriba_ = boton(QStringLiteral("UpDown1Arriba"), QString(), QString());
    // The theme icon asked for has an empty name, so the button shows its text, and the arrow
    // replaces the "..." that `boton` gave it.
    arriba_->setText(QStringLiteral("▲"));
    situa_fila({{rotulo(5, QStringLiteral("Copias:")), 3620, 2055, 600}, {caja(0, 2), 4230, 2025, 400}, {arriba_, 4640, 2010, 255, 180}});
    abajo_ = boton(QStringLiteral("UpDown1Abajo"), QString(), QString());
    abajo_->setText(QStringLiteral("▼"));
    // Taken from the upper arrow's real place, since situa_fila() may have pushed that one right.
    // Multiplying by 15 survives px() exactly: 309 becomes 4635, and (4635 + 7) / 15 is 309 again.
    situa(abajo_, arriba_->x() * 15, 2200, 255, 180);
    connect(arriba_, &QToolButton::clicked, this, [this] { paso_copias(1); });
    connect(abajo_, &QToolButton::clicked, this, [this] { paso_copias(-1); });

    // The four lines of a free-text label.
    for (int i = 6; i <= 9; ++i) {
        // Provisional places, partly below the window's edge; the free-text mode moves the lines
        // to the top and the other modes hide them.
        const int arriba = 2340 + 90 * (i - 6);
        rotulo(i, QStringLiteral("Linea %1:").arg(i - 5));
        caja(i, 40);
        situa_linea(i, arriba);
    }

    // While a range box has the focus the hint is written again every quarter of a second, so it
    // comes back after another message replaced it. Focus-out and closing stop it.
    pista_ = new QTimer(this);
    pista_->setInterval(250);
    connect(pista_, &QTimer::timeout, this, [this] { escribe_panel(1, QStringLiteral("  F4 Buscar ") + tabla); });

    setFixedSize(px(AnchoVentana), px(AltoVentana));
    vigia_ = std::make_unique<VigiaActivacion>(this, [this] { activada(); });

    // The window sees every key before its controls.
    for (QWidget* hijo : findChildren<QWidget*>())
        hijo->installEventFilter(this);
}

// ---------------------------------------------------------------- set-up, load and activation

void frmEtiquetas::inicio_formulario()
{
    estado_->clear();
    estado_->addItems({QStringLiteral("Todos"), QStringLiteral("Pagado"), QStringLiteral("Pendiente")});
    // Receipts still to be collected are what a bank file is for.
    estado_->setCurrentIndex(2);
    // The same test as moneda_principal(), so the label and the amounts in receipt descriptions
    // name one currency.
    nombres_[0]->setText(vp().MonedaPrincipal == 1 ? QStringLiteral("Pesetas") : QStringLiteral("Euros"));

    const bool banco = modo_banco();
    const bool texto = modo_texto();
    for (int i = 6; i <= 9; ++i) {
        etiquetas_[size_t(i)]->setVisible(texto);
        campos_[size_t(i)]->setVisible(texto);
    }
    for (int i = 1; i <= 2; ++i) {
        for (QWidget* w : std::initializer_list<QWidget*>{etiquetas_[size_t(i)], campos_[size_t(i)], nombres_[size_t(i)], buscar_[size_t(i)]})
            w->setVisible(!texto);
        campos_[size_t(i)]->setMaxLength(6);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{etiquetas_[10], nombres_[0], etiquetas_[11], estado_, etiquetas_[61], campos_[5], abrir_})
        w->setVisible(banco);
    for (QWidget* w : std::initializer_list<QWidget*>{opciones_, etiquetas_[5], campos_[0], arriba_, abajo_, etiquetas_[80],
                                                       etiquetas_[3], campos_[3], etiquetas_[4], campos_[4], etiquetas_[60],
                                                       impresora_, propiedades_})
        w->setVisible(!banco);

    if (banco) {
        etiquetas_[1]->setText(QStringLiteral("Desde Recibo Nº:"));
        etiquetas_[2]->setText(QStringLiteral("Hasta Recibo Nº:"));
        situa_rango(1365, 0);
        imprimir_->setText(QStringLiteral("&Procesar"));
        setWindowTitle(QStringLiteral("Disco para Bancos según norma 19"));
    } else if (texto) {
        // The lines come first, "Linea 1:" taking the focus.
        for (int i = 6; i <= 9; ++i)
            situa_linea(i, 120 + 270 * (i - 6));
        // Chains boxes 6 to 7, 7 to 8 and 8 to 9; the next call goes on from the last line to the
        // start row.
        for (int i = 6; i < 9; ++i)
            setTabOrder(campos_[size_t(i)], campos_[size_t(i + 1)]);
        setTabOrder(campos_[9], campos_[3]);
        setWindowTitle(QStringLiteral("Etiquetas"));
    } else {
        etiquetas_[1]->setText(QStringLiteral("Desde Código:"));
        etiquetas_[2]->setText(QStringLiteral("Hasta Código:"));
        situa_rango(1050, 45);
        setWindowTitle(QStringLiteral("Etiquetas de ") + tabla);
    }
    if (!texto)
        setTabOrder(campos_[1], campos_[2]);
}

// Must run only once per window: the rows below and the commands are moved relative to where they
// stand, so a second call would shift them again. The `cargaHecha_` guard in showEvent() sees to
// that.
void frmEtiquetas::situa_rango(int ancho, int sangria)
{
    // The captions as wide as their text needs with the font in use (at least `ancho`), the
    // second one `sangria` further in; the boxes after them and the names to the right edge,
    // each with its search button.
    for (int i = 1; i <= 2; ++i)
        ancho = std::max(ancho, etiquetas_[size_t(i)]->sizeHint().width() * 15 + (i == 2 ? sangria : 0));
    // With an `ancho` of 1050 and captions that fit, the boxes start at 180 + 1050 + 75 = 1305 and
    // the names at 1305 + 870 + 45 = 2220, which leaves the names 4650 up to the edge at 6870.
    const int caja = 180 + ancho + 75, nombre = caja + 870 + 45;
    int derecha = 6870, alto = 285, paso = 270, arriba = 540;
    if (modo_banco()) {
        // A receipt is named by its due date, amount and customer: as wide as 58 digits, that
        // is on one line with a name of twenty letters or so and on two with one of the forty a
        // name may have, the room for both lines kept from the start. The window widens for it
        // and the rows below the range move down.
        const QFontMetrics fm(nombres_[1]->font());
        derecha = std::max(derecha, nombre + (fm.horizontalAdvance(QLatin1Char('0')) * 58 + 4) * 15);
        // Two text lines, the frame above and below and two spare pixels. With a line spacing of
        // 15 and a frame of 1 that is 34 pixels, or 510 units.
        alto = (2 * fm.lineSpacing() + 2 * nombres_[1]->frameWidth() + 2) * 15;
        paso = alto + 60;
        arriba = 120;
        for (int i = 1; i <= 2; ++i) {
            nombres_[size_t(i)]->setWordWrap(true);
            nombres_[size_t(i)]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
    }
    for (int i = 1; i <= 2; ++i, arriba += paso) {
        // The second caption starts further in and is narrower by the same amount, so both
        // captions end at the same point before the boxes.
        situa(etiquetas_[size_t(i)], 180 + (i == 2 ? sangria : 0), arriba + 30, ancho - (i == 2 ? sangria : 0));
        situa(campos_[size_t(i)], caja, arriba, 870);
        situa(nombres_[size_t(i)], nombre, arriba, derecha - nombre, alto);
        situa(buscar_[size_t(i)], derecha + 45, arriba, 285);
    }
    const int ensanche = px(derecha - 6870);
    // How far the second name, plus a gap of 5 pixels, reaches past the currency row at pixel 83.
    // Outside the bank mode the name ends at 73, giving 73 + 5 - 83 = -5, held at 0, so nothing
    // moves. With the 34-pixel names above it ends at 80, and the rows go down 2.
    const int bajada = std::max(0, nombres_[2]->geometry().bottom() + 1 + px(75) - px(FilaMoneda));
    if (ensanche == 0 && bajada == 0)
        return;
    // The range's own controls are left out by name, not by position: with a large font the second
    // row can itself lie below the currency row's old place.
    const std::initializer_list<QWidget*> rango{etiquetas_[1], campos_[1], nombres_[1], buscar_[1],
                                                etiquetas_[2], campos_[2], nombres_[2], buscar_[2]};
    // Direct children only, because the inner parts of a combo box have coordinates relative to
    // that box and must move with it. Hidden controls move as well.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->y() >= px(FilaMoneda) && std::find(rango.begin(), rango.end(), w) == rango.end())
            w->move(w->x(), w->y() + bajada);
    // The commands keep to the right edge.
    for (QWidget* w : std::initializer_list<QWidget*>{imprimir_, salir_})
        w->move(w->x() + ensanche, w->y());
    setFixedSize(px(AnchoVentana) + ensanche, px(AltoVentana) + bajada);
}

void frmEtiquetas::situa_linea(int i, int arriba)
{
    // The designed gap of 25 is raised to the least of 30. A caption that fits in 650 ends at 1185
    // after rounding, so the box still lands on its designed 1215.
    situa_fila({{etiquetas_[size_t(i)], 540, arriba + 30, 650}, {campos_[size_t(i)], 1215, arriba, 4860}});
}

void frmEtiquetas::limpia_campos()
{
    for (QLineEdit* c : campos_)
        c->clear();
    // Slot 0 is left alone: inicio_formulario() has already written the currency name there.
    nombres_[1]->clear();
    nombres_[2]->clear();
}

void frmEtiquetas::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (cargaHecha_)
        return;
    // Set before the load, so that a load that fails is not tried again and a show event arriving
    // in the middle of it returns above.
    cargaHecha_ = true;
    try {
        inicio_formulario();
        if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            marco->setWindowFlags(marco->windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
            marco->adjustSize();
            centra_formulario(marco);
        }
        // Set before the steps that follow; if one of them throws, the handler below takes it
        // back, and activada() and closeEvent() go by the result.
        cargado_ = true;
        asegura_base_datos();
        limpia_campos();
        // Copies, start row and start column. This and the stored folder come after
        // limpia_campos(), which would wipe them.
        for (int i : {0, 3, 4})
            campos_[size_t(i)]->setText(QStringLiteral("1"));
        carga_impresoras(impresora_, propiedades_);
        carpeta_guardada();
    } catch (const std::exception& ex) {
        cargado_ = false;
        informa_error(ex);
    }
    QWidget* primero = modo_texto() ? campos_[6] : campos_[1];
    primero->setFocus(Qt::OtherFocusReason);
    vigia_->conecta(qobject_cast<QMdiSubWindow*>(parentWidget()));
    // With no parent there is no frame whose activation could be watched, so the first activation
    // is called by hand, once the show event has returned to the event loop.
    if (!parentWidget())
        QTimer::singleShot(0, this, [this] { activada(); });
}

void frmEtiquetas::activada()
{
    // A window whose load failed closes at its first activation.
    if (!cargado_) {
        close();
        return;
    }
    carpeta_guardada();
}

void frmEtiquetas::carpeta_guardada()
{
    // The stored folder, unless the operator typed or chose one here: what they gave stays when
    // they come back from another window.
    if (campos_[5]->isModified())
        return;
    const QString guardada = lee_ajuste(ajuste::CarpetaBanco);
    // setText() clears the box's modified mark, so a folder that came from the settings is read
    // afresh at each activation until the operator changes it.
    campos_[5]->setText(guardada.isEmpty() ? carpeta_por_defecto() : guardada);
}

void frmEtiquetas::closeEvent(QCloseEvent* e)
{
    // Stopped before the message is cleared, or the next tick would write the hint again.
    pista_->stop();
    limpia_mensaje();
    // After a failed load the box may never have received the stored folder, and saving it would
    // overwrite the setting. The label modes save too: their folder box is hidden but filled. An
    // error is reported and the window still closes.
    if (cargado_) {
        try {
            escribe_ajuste(ajuste::CarpetaBanco, campos_[5]->text());
        } catch (const std::exception& ex) {
            informa_error(ex);
        }
    }
    QWidget::closeEvent(e);
}

// ---------------------------------------------------------------- look-ups and searches

void frmEtiquetas::busca_nombre(int i)
{
    if (modo_texto())
        return;
    const QString codigo = campos_[size_t(i)]->text();
    // A range end not filled in names nothing.
    if (codigo.trimmed().isEmpty()) {
        nombres_[size_t(i)]->clear();
        return;
    }
    ejecuta_comando([&] {
        if (modo_banco())
            nombres_[size_t(i)]->setText(descripcion_recibo(base_datos(), a_largo(codigo), moneda_principal()));
        else
            nombres_[size_t(i)]->setText(descripcion_codigo(tabla, codigo, campo_nombre_etiqueta(tabla), false, true));
    });
}

void frmEtiquetas::busca(int i)
{
    // The free-text mode has no range, and slot 0 of these arrays is the copies box and the
    // currency label.
    if (modo_texto() || i < 1 || i > 2)
        return;
    if (modo_banco()) {
        abre_busqueda(campos_[size_t(i)], nombres_[size_t(i)], tabla, QStringLiteral("Numero Recibo"),
                      QStringLiteral("Importe"), false, QString(), false);
        return;
    }
    const bool al_momento = tabla != QLatin1String("Clientes") && tabla != QLatin1String("Proveedores");
    abre_busqueda(campos_[size_t(i)], nombres_[size_t(i)], tabla, QStringLiteral("Codigo"), campo_nombre_etiqueta(tabla),
                  al_momento, QString(), false);
}

void frmEtiquetas::elige_carpeta()
{
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // box.
    tpv::elige_carpeta(campos_[5]);
    // A chosen folder is the operator's as much as a typed one.
    campos_[5]->setModified(true);
}

void frmEtiquetas::abre_opciones()
{
    abre_opciones_etiquetas(this);
}

void frmEtiquetas::propiedades()
{
    propiedades_impresora(this);
}

void frmEtiquetas::paso_copias(int paso)
{
    // Stays within what the two-character box can hold: a step up from 99 leaves 99 and a step
    // down from 1 leaves 1.
    campos_[0]->setText(QString::number(std::clamp(a_entero(campos_[0]->text()) + paso, 1, 99)));
}

// ---------------------------------------------------------------- print or process

void frmEtiquetas::imprime()
{
    if (!modo_texto()) {
        for (int i = 1; i <= 2; ++i)
            if (campo_obligatorio(campos_[size_t(i)], etiquetas_[size_t(i)], windowTitle()))
                return;
        // Compared as numbers, since as text "10" would come before "9". Equal ends pass, which is
        // how a single record is asked for.
        if (a_largo(campos_[2]->text()) < a_largo(campos_[1]->text())) {
            mensaje(QStringLiteral("El número final ha de ser mayor que el número inicial."), Icono::Informacion,
                    Botones::Aceptar, windowTitle());
            campos_[2]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (modo_banco()) {
        PeticionBanco p;
        p.desde = a_largo(campos_[1]->text());
        p.hasta = a_largo(campos_[2]->text());
        // The request carries the text shown in the list, such as "Pendiente", so rewording an
        // entry in inicio_formulario() changes what the bank writer receives.
        p.estado = estado_->currentText();
        p.carpeta = campos_[5]->text();
        p.titulo = windowTitle();
        emisor()(this, p);
        return;
    }
    imprime_etiquetas();
}

void frmEtiquetas::imprime_etiquetas()
{
    const HojaEtiquetas hoja = lee_hoja_etiquetas();
    const int fila = a_entero(campos_[3]->text());
    const int columna = a_entero(campos_[4]->text());
    // The start position is checked against the sheet, so it is looked at only once the sheet
    // itself has passed. Either failure sends the focus to the row box.
    QString fallo = comprueba_hoja(hoja);
    if (fallo.isEmpty())
        fallo = comprueba_inicio(hoja, fila, columna);
    if (!fallo.isEmpty()) {
        mensaje(fallo, Icono::Informacion, Botones::Aceptar, windowTitle());
        campos_[3]->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int copias = a_entero(campos_[0]->text());
    // Zero copies ends the run without a message. It also keeps the division by `copias` in the
    // painting below from dividing by zero.
    if (copias <= 0)
        return;

    std::vector<DireccionEtiqueta> registros;
    int etiquetas = copias;
    if (!modo_texto()) {
        RelojArena reloj;
        try {
            registros = lee_direcciones(base_datos(), tabla, a_largo(campos_[1]->text()), a_largo(campos_[2]->text()));
        } catch (const std::exception& ex) {
            informa_error(ex);
            return;
        }
        // Three records with two copies make 6 labels, numbered 0 to 5; dividing by 2 when
        // painting gives records 0, 0, 1, 1, 2, 2, which keeps the copies of each together.
        etiquetas = int(registros.size()) * copias;
    }
    // A range that holds no record ends here, before a print surface is created.
    if (etiquetas == 0)
        return;

    QStringList lineas;
    // Blank lines are kept, so the label gets four entries in their own positions.
    for (int i = 6; i <= 9; ++i)
        lineas << campos_[size_t(i)]->text();
    const QFont fuente = hoja.fuente_etiqueta();
    RelojArena reloj;
    ejecuta_comando([&] {
        std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
        imprime_hoja_etiquetas(*s, hoja, fila, columna, etiquetas, [&](int i, const QRectF& interior) {
            if (modo_texto())
                pinta_etiqueta_texto(*s, interior, fuente, lineas);
            else
                pinta_etiqueta_direccion(*s, interior, fuente, registros[size_t(i / copias)]);
        });
    });
}

// ---------------------------------------------------------------- keys

bool frmEtiquetas::tecla(QKeyEvent* e)
{
    // Tested before the line below, which lets every other combination with Ctrl or Alt go on to
    // the control, such as copying text or the buttons' Alt letters.
    if (e->key() == Qt::Key_S && (e->modifiers() & Qt::ControlModifier)) {
        close();
        return true;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        tecla_intro(e->key() == Qt::Key_Escape ? 27 : 13);
        // True means the key is used up: a focused button or box does not see Enter or Escape
        // itself.
        return true;
    }
    if (e->key() == Qt::Key_F4) {
        for (int i = 1; i <= 2; ++i)
            if (campos_[size_t(i)]->hasFocus()) {
                busca(i);
                return true;
            }
    }
    return false;
}

void frmEtiquetas::keyPressEvent(QKeyEvent* e)
{
    // Takes the keys that arrive at the window itself; those typed in a child have already been
    // through the same handler in eventFilter().
    if (!tecla(e))
        QWidget::keyPressEvent(e);
}

bool frmEtiquetas::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    // Null-safe for events of other controls: `caja` is null when the object is not a line edit,
    // and each use below tests it or compares it with a box that exists.
    const bool rango = caja && (caja == campos_[1] || caja == campos_[2]);
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evento);
        if (tecla(e))
            return true;
        // Copies, range, row and column take digits only.
        if (caja && std::find(campos_.begin(), campos_.begin() + 5, caja) != campos_.begin() + 5 &&
            filtra_tecla(caja, e, FiltroTeclas::Digitos))
            return true;
        if (caja == campos_[5] && supera_largo(caja, e, 40))
            return true;
        break;
    }
    case QEvent::FocusIn:
        // Entering a box by any route, the setFocus() calls of this class included, goes through
        // here.
        if (caja)
            selecciona_texto(caja);
        if (rango)
            pista_->start();
        break;
    case QEvent::FocusOut:
        if (rango) {
            pista_->stop();
            limpia_mensaje();
            // The name is looked up only when the focus really moves on. Other reasons, such as a
            // pop-up opening or another window being activated, leave the name as it was and cost
            // no query. OtherFocusReason counts because the setFocus() calls here use it.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(evento)->reason();
            if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
                r == Qt::OtherFocusReason)
                busca_nombre(caja == campos_[1] ? 1 : 2);
        }
        break;
    case QEvent::Enter:
        // Only the two commands have a hint; the pointer entering any other watched control clears
        // the last one.
        if (objeto == imprimir_)
            escribe_panel(1, modo_banco() ? QStringLiteral("Inicia el proceso de obtención de fichero para banco según norma 19.")
                                          : QStringLiteral("Pinchar aquí para iniciar el proceso de impresión de etiquetas."));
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

void registra_ventana_etiquetas()
{
    // The function makes a new window at each call, owned by the main window; `tabla` is still
    // empty then, and the opener fills it in before showing.
    registra_ventana(QStringLiteral("frmEtiquetas"), [] { return new frmEtiquetas(ventana_principal()); });
}

}  // namespace tpv

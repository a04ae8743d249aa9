/*
 * Gathers the source, number range, link folder and account codes for an export to Contaplus and
 * starts it. The text fields live in one array indexed by field number, and the settings table,
 * the form layout and the event filter all rely on those numbers. Construction builds the form and
 * fills it from the settings; the first show opens the database. While the form is in use, the
 * filter moves the focus, opens searches and refreshes what depends on a field just left.
 * `procesa` then checks, saves the settings and runs the export.
 */
#include "options/enlace_contaplus.h"

#include "base/ajustes.h"
#include "base/error.h"
#include "data/conexion.h"
#include "output/exportacion_contaplus.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "platform/reloj_arena.h"
#include "rules/contabilidad/asientos_contables.h"
#include "shell/buscar.h"
#include "shell/carpetas.h"
#include "shell/contrasenas.h"
#include "shell/formularios.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tpv {

namespace {

// The key of each field and its default, in the order the settings are written.
struct AjusteCampo {
    // Index into `campos_`. The two range fields have no entry in the table, so the numbers typed
    // there are not remembered between uses.
    int campo;
    ClaveAjuste clave;
    const char* defecto;  // nullptr: the link folder's default, under the user's home
};
const AjusteCampo Ajustes[] = {
    {0, ajuste::ContaPlusDirectorio, nullptr},   {1, ajuste::ContaPlusClientes, "430"},
    {2, ajuste::ContaPlusProveedores, "400"},    {3, ajuste::ContaPlusIVARepercutido, "477"},
    {4, ajuste::ContaPlusIVASoportado, "472"},   {5, ajuste::ContaPlusRecargo, "475"},
    {6, ajuste::ContaPlusNivel, "7"},            {7, ajuste::ContaPlusVentas, "7000001"},
    {8, ajuste::ContaPlusCompras, "6000001"},    {9, ajuste::ContaPlusTesoreria, "5700001"},
    {12, ajuste::ContaPlusCaja, "5700001"},
};

// Depends on the user's home, so it is computed when needed instead of standing in the table,
// where a null default marks the folder field.
QString carpeta_por_defecto()
{
    return QDir(QDir::homePath()).filePath(QStringLiteral("CONTA/TMP"));
}

// The folder the window proposes on first use does not exist on a new machine: it is made, and
// the operator told so. A folder typed by hand is never made (a slip of the keyboard would put
// the files where the accounting program does not look): the run refuses it.
void crea_carpeta_por_defecto(const QString& carpeta)
{
    const QString defecto = carpeta_por_defecto();
    // Both paths are cleaned before comparing, so a trailing slash or a doubled separator still
    // counts as the proposed folder. One that already exists is left alone without a message.
    if (QDir::cleanPath(carpeta.trimmed()) != QDir::cleanPath(defecto) || QFileInfo::exists(defecto))
        return;
    if (QDir().mkpath(defecto))
        informa(QStringLiteral("Se ha creado la carpeta de enlace \"%1\".").arg(QDir::toNativeSeparators(defecto)),
                TituloEnlaceContaplus);
}

// The second column of a source's search: the date of invoices, the amount of the others.
QString segunda_columna(const QString& fuente)
{
    return es_factura_contable(fuente) ? QStringLiteral("Fecha") : QStringLiteral("Importe");
}

}  // namespace

frmEnlaceContaplus::frmEnlaceContaplus(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmEnlaceContaplus"));
    setWindowTitle(TituloEnlaceContaplus);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The fields must exist before the settings are read, since `lee_ajustes` writes straight into
    // them.
    construye();
    lee_ajustes();
}

void frmEnlaceContaplus::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The flag is set as it is tested, so centring and opening the database happen on the first
    // show only.
    if (std::exchange(cargada_, true))
        return;
    centra_formulario(this);
    // The company's shared connection opens with the first window that loads, and the range's
    // descriptions and the run read the company through it. A company that cannot be opened is
    // told, and the window closes.
    if (!ejecuta_comando([] { asegura_base_datos(); }))
        QTimer::singleShot(0, this, &QWidget::close);
}

void frmEnlaceContaplus::construye()
{
    auto* raiz = new QVBoxLayout(this);
    // Creates a field and enters it in `campos_` under its number, with the event filter
    // installed. A field made any other way would miss the key handling, the search and the
    // refresh on leaving.
    auto campo = [this](int i, int largo) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QStringLiteral("bdCampo%1").arg(i));
        c->setMaxLength(largo);
        c->installEventFilter(this);
        campos_[std::size_t(i)] = c;
        return c;
    };
    auto etiqueta = [this](int i, const QString& texto) {
        auto* e = new QLabel(texto, this);
        e->setObjectName(QStringLiteral("etiCampo%1").arg(i));
        etiquetas_[std::size_t(i)] = e;
        return e;
    };

    auto* datos = new QGroupBox(QStringLiteral("Datos a Exportar"), this);
    auto* ld = new QHBoxLayout(datos);
    comFichero = new QComboBox(datos);
    comFichero->setObjectName(QStringLiteral("comFichero"));
    comFichero->addItems(fuentes_contables());
    comFichero->setCurrentIndex(0);
    ld->addWidget(comFichero);
    raiz->addWidget(datos);

    auto* enlace = new QGroupBox(QStringLiteral("Carpeta de Enlace"), this);
    auto* le = new QHBoxLayout(enlace);
    le->addWidget(campo(0, 100));
    btnAbrir = new QToolButton(enlace);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir0"));
    btnAbrir->setIcon(QIcon::fromTheme(QStringLiteral("folder-open")));
    btnAbrir->setText(QStringLiteral("..."));  // shown where the icon theme has no such icon
    btnAbrir->setToolTip(QStringLiteral("Busca una carpeta como enlace de Contaplus"));
    le->addWidget(btnAbrir);
    raiz->addWidget(enlace);

    auto* seleccion = new QGroupBox(QStringLiteral("Selección de datos"), this);
    auto* ls = new QGridLayout(seleccion);
    int fila = 0;
    for (const int i : {CampoDesde, CampoHasta}) {
        ls->addWidget(etiqueta(i, i == CampoDesde ? QStringLiteral("Desde Número:") : QStringLiteral("Hasta Número:")), fila, 0);
        ls->addWidget(campo(i, 13), fila, 1);
        campos_[std::size_t(i)]->setMinimumWidth(campos_[std::size_t(i)]->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 14);
        auto* b = new QToolButton(seleccion);
        b->setObjectName(QStringLiteral("btnBuscar%1").arg(i));
        b->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
        b->setText(QStringLiteral("..."));
        // A click on the search button leaves the focus in the field, so it does not count as
        // leaving it.
        b->setFocusPolicy(Qt::NoFocus);
        ls->addWidget(b, fila, 2);
        auto* n = new QLabel(seleccion);
        n->setObjectName(QStringLiteral("etiNombre%1").arg(i));
        n->setMinimumWidth(380);
        // The document's date, total and party, a long name included, stay inside the frame:
        // on two lines where one is not enough, their room kept from the start.
        n->setWordWrap(true);
        n->setMinimumHeight(2 * n->fontMetrics().lineSpacing());
        // Only the two range fields have a description, so they take slots 0 and 1 here instead of
        // their field numbers.
        nombres_[i == CampoDesde ? 0 : 1] = n;
        ls->addWidget(n, fila, 3);
        (i == CampoDesde ? btnBuscarDesde : btnBuscarHasta) = b;
        connect(b, &QToolButton::clicked, this, [this, i] { busca(i); });
        ++fila;
    }
    ls->setColumnStretch(3, 1);
    raiz->addWidget(seleccion);

    auto* cuentas = new QGroupBox(QStringLiteral("Definición de Cuentas"), this);
    auto* lc = new QGridLayout(cuentas);
    // One entry per account field: its number, caption, longest text and place in the grid. The
    // length of 12 for the sub-accounts is only a starting value, which `nivel_dejado` replaces
    // when the level is valid.
    const struct {
        int campo;
        const char* texto;
        int largo;
        int fila;
        int columna;
    } definicion[] = {
        {6, "Nivel Subcuenta:", 2, 0, 0},      {1, "Cuenta Clientes:", 3, 1, 0},
        {2, "Cuenta Proveedores:", 3, 2, 0},   {3, "I.V.A. Repercutido:", 3, 3, 0},
        {4, "I.V.A. Soportado:", 3, 4, 0},     {5, "Recargo Equivalencia:", 3, 5, 0},
        {7, "Subcuenta Ventas:", 12, 1, 2},    {8, "Subcuenta Compras:", 12, 2, 2},
        {9, "Subcuenta Tesorería:", 12, 3, 2}, {12, "Subcuenta Caja:", 12, 4, 2},
    };
    for (const auto& d : definicion) {
        lc->addWidget(etiqueta(d.campo, QString::fromUtf8(d.texto)), d.fila, d.columna);
        lc->addWidget(campo(d.campo, d.largo), d.fila, d.columna + 1);
    }
    raiz->addWidget(cuentas);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnProcesar = new QPushButton(QStringLiteral("&Procesar"), this);
    btnProcesar->setObjectName(QStringLiteral("btnProcesar"));
    btnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(btnProcesar);
    botones->addWidget(btnSalir);
    raiz->addLayout(botones);

    // Repeats every 250 ms while a range field has the focus, so the F4 hint comes back if another
    // message replaces it and follows a change of source. The event filter starts and stops it.
    timerBuscar_ = new QTimer(this);
    timerBuscar_->setInterval(250);
    connect(timerBuscar_, &QTimer::timeout, this,
            [this] { escribe_panel(1, QStringLiteral("  F4 Buscar ") + comFichero->currentText()); });
    connect(btnAbrir, &QToolButton::clicked, this, [this] { elige_carpeta(campos_[0]); });
    connect(btnProcesar, &QPushButton::clicked, this, &frmEnlaceContaplus::procesa);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
}

void frmEnlaceContaplus::lee_ajustes()
{
    for (const AjusteCampo& a : Ajustes) {
        const QString v = lee_ajuste(a.clave);
        // A stored value wins; an empty one falls back to the table's default, or to the proposed
        // folder where that is null. A setting saved as empty therefore shows its default again
        // next time.
        campos_[std::size_t(a.campo)]->setText(!v.isEmpty() ? v : a.defecto ? QString::fromLatin1(a.defecto) : carpeta_por_defecto());
    }
    // The level has just been filled in, so the sub-account lengths are adjusted to it before any
    // typing.
    nivel_dejado();
}

// Called from `procesa` alone, so closing the window without running the export discards the
// edits.
void frmEnlaceContaplus::guarda_ajustes() const
{
    for (const AjusteCampo& a : Ajustes)
        escribe_ajuste(a.clave, campos_[std::size_t(a.campo)]->text());
}

void frmEnlaceContaplus::nivel_dejado()
{
    // The four fixed sub-accounts take as many characters as the level says; longer text stays.
    bool bien = false;
    const int nivel = campos_[6]->text().trimmed().toInt(&bien);
    // A level that is not a positive number leaves the limits as they were.
    if (!bien || nivel <= 0)
        return;
    // Lowering the limit below the present length would make the field cut its text, hence the
    // larger of the two. With level 5 and "7000001" in the field, the limit stays at 7.
    for (const int i : {7, 8, 9, 12})
        campos_[std::size_t(i)]->setMaxLength(std::max(nivel, int(campos_[std::size_t(i)]->text().size())));
}

// Shows what the number in a range field refers to in the chosen source. Text that is not a
// number, or no open database, clears the label.
void frmEnlaceContaplus::describe(int i)
{
    bool bien = false;
    const qlonglong n = campos_[std::size_t(i)]->text().trimmed().toLongLong(&bien);
    try {
        etiNombre(i)->setText(bien && hay_base_datos() ? descripcion_contable(base_datos(), comFichero->currentText(),
                                                                              static_cast<std::int32_t>(n))
                                                       : QString());
    } catch (const ErrorTPV&) {
        // A description that cannot be read stays as it was: it only informs.
    }
}

// The search gets the field together with its description label, and the table and number column
// follow the source chosen at that moment.
void frmEnlaceContaplus::busca(int i)
{
    const QString fuente = comFichero->currentText();
    abre_busqueda(campos_[std::size_t(i)], etiNombre(i), tabla_fuente_contable(fuente), campo_numero_fuente_contable(fuente),
                  segunda_columna(fuente), false, QString(), false);
}

// Each check ends the run before anything is written: first both ends of the range, then access,
// then the confirmation, so the operator is not asked to confirm a request that is incomplete.
void frmEnlaceContaplus::procesa()
{
    if (campo_obligatorio(campos_[CampoDesde], etiquetas_[CampoDesde], TituloEnlaceContaplus) ||
        campo_obligatorio(campos_[CampoHasta], etiquetas_[CampoHasta], TituloEnlaceContaplus))
        return;
    if (!comprueba_acceso(2, TituloEnlaceContaplus))
        return;
    if (!pregunta_si(QStringLiteral("¿Confirma el inicio del proceso?"), TituloEnlaceContaplus))
        return;
    // Saved before the export starts, so the values typed are kept even if it fails.
    guarda_ajustes();
    // Has to come before the export, which refuses a folder that does not exist.
    crea_carpeta_por_defecto(campos_[0]->text());
    PeticionContable p;
    p.fuente = comFichero->currentText();
    p.desde = campos_[CampoDesde]->text();
    p.hasta = campos_[CampoHasta]->text();
    p.carpeta_enlace = campos_[0]->text();
    p.cuentas.nivel = campos_[6]->text();
    p.cuentas.clientes = campos_[1]->text();
    p.cuentas.proveedores = campos_[2]->text();
    p.cuentas.iva_repercutido = campos_[3]->text();
    p.cuentas.iva_soportado = campos_[4]->text();
    p.cuentas.recargo = campos_[5]->text();
    p.cuentas.ventas = campos_[7]->text();
    p.cuentas.compras = campos_[8]->text();
    p.cuentas.tesoreria = campos_[9]->text();
    p.cuentas.caja = campos_[12]->text();
    int registros = 0;
    try {
        // The hourglass object lives only inside the `try`, so it is gone before the error or the
        // final message is shown.
        RelojArena reloj;
        registros = exporta_contable(base_datos(), p);
    } catch (const ErrorTPV& e) {
        informa_error(e);
        return;
    }
    informa(mensaje_fin_contable(registros, p.fuente), TituloEnlaceContaplus);
}

// Serves only the fields in `campos_`. Their focus events are passed on after the extra work, so
// the field still handles them itself, while the keys used here stop at this point.
bool frmEnlaceContaplus::eventFilter(QObject* objeto, QEvent* evento)
{
    int i = -1;
    // Slots may be empty, so the pointer is tested first. An object found in none of them goes to
    // the base class.
    for (int k = 0; k < Campos; ++k)
        if (campos_[std::size_t(k)] && campos_[std::size_t(k)] == objeto)
            i = k;
    if (i < 0)
        return QWidget::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F4 && (i == CampoDesde || i == CampoHasta)) {
            busca(i);
            return true;
        }
        const int codigo = codigo_tecla(tecla);
        if (codigo == 13 || codigo == 27) {
            tecla_intro(codigo);
            return true;
        }
        // Field 0 is outside the range because a folder path needs more than digits.
        if (i >= 1 && i <= 11)
            return filtra_tecla(campos_[std::size_t(i)], tecla, FiltroTeclas::Digitos);
        break;
    }
    case QEvent::FocusIn:
        // The text is selected on entry, so typing replaces the old value.
        selecciona_texto(campos_[std::size_t(i)]);
        if (i == CampoDesde || i == CampoHasta)
            timerBuscar_->start();
        break;
    case QEvent::FocusOut: {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        // Opening a context menu or switching to another window is not leaving the field: the
        // description, the sub-account lengths and the hint stay as they are until the focus
        // really moves on.
        if (razon == Qt::PopupFocusReason || razon == Qt::ActiveWindowFocusReason)
            break;
        // The level takes effect on leaving it, not at each key, so a half-typed number does not
        // change the limits.
        if (i == 6)
            nivel_dejado();
        if (i == CampoDesde || i == CampoHasta) {
            describe(i);
            // The timer stops before the panel is cleared; left running, it would write the hint
            // again within 250 ms.
            timerBuscar_->stop();
            limpia_mensaje();
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmEnlaceContaplus::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+S closes the window, like the "&Salir" button; the modifier must be Ctrl alone.
    if (e->key() == Qt::Key_S && e->modifiers() == Qt::ControlModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace tpv

/*
 * Builds the controls common to the listing windows and turns clicks and keys into commands,
 * leaving the content to virtual methods. Toolbar buttons go through pulsa; keys reach tecla from
 * eventFilter or keyPressEvent; both ways end in the same command methods. The first show runs
 * prepara and then, from the event loop, either activada or close. Printing asks impreso for its
 * lists and repeats them per copy, while the text export takes its list straight from the view. A
 * derived window places the controls with the caja_ methods and calls vigila_controles last, since
 * the event filter covers only widgets that already exist.
 */
#include "lists/ventana_listado.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "platform/dialogos.h"
#include "platform/impresoras.h"
#include "rules/numeros/conversiones.h"
#include "shell/formularios.h"
#include "shell/mandos_listado.h"
#include "shell/ventana_principal.h"
#include "shell/vista_listado.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace tpv {

namespace {

// The folder the last listing was written to as a text file.
constexpr ClaveAjuste CarpetaListados{"Gestion", "CarpetaListados"};

// The key does three jobs: it is looked up in the table, becomes the action's object name and
// selects the command in pulsa.
struct BotonBarra {
    const char* clave;
    const char* consejo;
    const char* icono;
    const char* letras;  // the tile shown where the icon theme lacks the picture
};
// Each key here needs its branch in pulsa; without one the button would show and do nothing.
const BotonBarra BotonesBarra[] = {
    {"pantalla", "Imprimir en Pantalla (F5)", "document-print-preview", "Pa"},
    {"impresora", "Imprimir en Impresora (F8)", "document-print", "Im"},
    {"archivo", "Imprimir en archivo", "document-save-as", "Ar"},
    {"fuente", "Tipo de letra", "preferences-desktop-font", "Fu"},
    {"seleccion", "Imprimir Selección (F9)", "edit-select-all", "Se"},
    {"salir", "salir", "application-exit", "Sa"},
};

// Returns a pointer into the static table, so it stays valid and is not to be deleted; null for a
// key the table lacks.
const BotonBarra* boton_barra(const QString& clave)
{
    for (const BotonBarra& b : BotonesBarra)
        if (clave == QLatin1String(b.clave))
            return &b;
    return nullptr;
}

// The copies a printout takes from the box, one figure.
constexpr int MinimoCopias = 1, MaximoCopias = 9;

}  // namespace

QStringList VentanaListado::botones_comunes()
{
    return {QStringLiteral("pantalla"), QStringLiteral("impresora"), QStringLiteral("archivo"),   QString(),
            QStringLiteral("fuente"),   QStringLiteral("seleccion"), QString(), QStringLiteral("salir")};
}

// Creates the controls as children of the window but puts them in no layout; that is left to the
// derived class. The virtual methods are reached only from slots, after construction, so the
// overrides of the derived window are the ones that run.
VentanaListado::VentanaListado(QWidget* padre, const QStringList& botones) : QWidget(padre)
{
    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("toolListados"));
    barra_->setIconSize(QSize(20, 20));
    for (const QString& clave : botones) {
        const BotonBarra* b = boton_barra(clave);
        // The empty key is not in the table and so gives a separator; a misspelt key ends up here
        // too, without any message.
        if (!b) {
            barra_->addSeparator();
            continue;
        }
        const QString consejo = QString::fromUtf8(b->consejo);
        QAction* a = barra_->addAction(icono_tema(QString::fromLatin1(b->icono), QString::fromLatin1(b->letras)), consejo);
        // boton finds the action again by this name.
        a->setObjectName(clave);
        a->setToolTip(consejo);
        connect(a, &QAction::triggered, this, [this, clave] { pulsa(clave); });
    }

    impresora_ = new QComboBox(this);
    impresora_->setObjectName(QStringLiteral("comImpresora"));
    impresora_->setMinimumWidth(150);
    // The signal activated comes only from a choice by the user, so setting the index from code
    // does not select a printer again.
    connect(impresora_, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            selecciona_impresora(impresora_->itemText(i));
    });
    propiedades_ = new QToolButton(this);
    propiedades_->setObjectName(QStringLiteral("btnPropiedades"));
    propiedades_->setIcon(icono_tema(QStringLiteral("document-properties"), QStringLiteral("Pr")));
    propiedades_->setToolTip(QStringLiteral("Propiedades de la impresora"));
    propiedades_->setEnabled(false);
    connect(propiedades_, &QToolButton::clicked, this, &VentanaListado::propiedades_impresora);

    copias_ = new QLineEdit(QStringLiteral("1"), this);
    copias_->setObjectName(QStringLiteral("bdCampo0"));
    // One character is enough because MaximoCopias is 9.
    copias_->setMaxLength(1);
    copias_->setFixedWidth(24);
    copias_->setAlignment(Qt::AlignCenter);
    pasos_ = new QWidget(this);
    pasos_->setObjectName(QStringLiteral("UpDown1"));
    auto* pasosCaja = new QVBoxLayout(pasos_);
    pasosCaja->setContentsMargins(0, 0, 0, 0);
    pasosCaja->setSpacing(0);
    // The step up is made first because the vertical box stacks its buttons from the top.
    for (int paso : {1, -1}) {
        auto* b = new QToolButton(pasos_);
        b->setObjectName(paso > 0 ? QStringLiteral("UpDown1Arriba") : QStringLiteral("UpDown1Abajo"));
        b->setArrowType(paso > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(16, 11);
        // A click on a step leaves the focus in the control that had it.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, paso] { paso_copias(paso); });
        pasosCaja->addWidget(b);
    }

    progreso_ = new QProgressBar(this);
    progreso_->setObjectName(QStringLiteral("pbListados"));
    progreso_->setRange(0, 100);
    progreso_->setMaximumHeight(16);
    // Hidden explicitly, so that showing the window does not show the bar before empieza_progreso
    // does.
    progreso_->hide();
    contador_ = new QLabel(QStringLiteral("Registros listados:"), this);
    contador_->setObjectName(QStringLiteral("etiCampo5"));

    lista_ = new VistaListado(this);
    lista_->setObjectName(QStringLiteral("lvListados"));
    lista_->setFont(QFont(QStringLiteral("Courier New"), 9));
    connect(lista_, &VistaListado::abre, this, [this](int fila) { abre_fila(fila); });
}

VentanaListado::~VentanaListado() = default;

// Null when the toolbar was built without that key.
QAction* VentanaListado::boton(const QString& clave) const
{
    return barra_->findChild<QAction*>(clave, Qt::FindDirectChildrenOnly);
}

// The layout is returned without a parent: the caller adds it to its own layout, which then owns
// it. The stretch gives the spare width to the printer list.
QHBoxLayout* VentanaListado::caja_impresora()
{
    auto* caja = new QHBoxLayout;
    caja->addWidget(impresora_, 1);
    caja->addWidget(propiedades_);
    return caja;
}

QHBoxLayout* VentanaListado::caja_copias(QLabel* etiqueta)
{
    auto* caja = new QHBoxLayout;
    caja->setSpacing(2);
    if (!etiqueta) {
        etiqueta = new QLabel(QStringLiteral("Copias:"), this);
        etiqueta->setObjectName(QStringLiteral("etiCampo3"));
    }
    caja->addWidget(etiqueta);
    caja->addWidget(copias_);
    caja->addWidget(pasos_);
    return caja;
}

// The search goes down through all levels, so controls inside other controls are watched too. A
// repeated call does no harm: Qt keeps a filter object installed once per widget.
void VentanaListado::vigila_controles()
{
    for (QWidget* hijo : findChildren<QWidget*>())
        hijo->installEventFilter(this);
}

// ============================================================================ load

void VentanaListado::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (cargaHecha_)
        return;
    // Set before the load, so another show event arriving meanwhile cannot start a second one.
    cargaHecha_ = true;
    // The copies go back to 1 before prepara runs, so a derived window may set another figure
    // there.
    cargado_ = carga_ventana_listado(this, minimo_, [this] {
        copias_->setText(QStringLiteral("1"));
        prepara();
    });
    // A window whose load failed closes at its first activation.
    QTimer::singleShot(0, this, [this] {
        // Runs once control is back in the event loop, so the window is not closed from inside its
        // own show event. If the window is destroyed earlier, the timer drops the call.
        if (!cargado_)
            close();
        else
            activada();
    });
}

void VentanaListado::carga_impresoras()
{
    // The tpv:: prefix is needed: inside the class the plain name finds this member, which takes
    // no arguments.
    tpv::carga_impresoras(impresora_, propiedades_);
}

void VentanaListado::propiedades_impresora()
{
    // The dialog may have changed the current printer, so the list is brought into line with it. A
    // printer missing from the list leaves the selection as it was.
    if (tpv::propiedades_impresora(this)) {
        const int i = impresora_->findText(impresora_actual());
        if (i >= 0)
            impresora_->setCurrentIndex(i);
    }
}

// ============================================================================ progress

void VentanaListado::empieza_progreso()
{
    progreso_->setValue(0);
    progreso_->show();
    progreso_->repaint();
}

void VentanaListado::avanza_progreso(int valor)
{
    // The bar runs from 0 to 100, so the value is a percentage; QProgressBar ignores one outside
    // that range.
    progreso_->setValue(valor);
    progreso_->repaint();
}

void VentanaListado::termina_progreso()
{
    progreso_->hide();
}

// ============================================================================ output

int VentanaListado::copias() const
{
    return a_entero(copias_->text());
}

void VentanaListado::paso_copias(int paso)
{
    // The result stays within 1 to 9: from 3 a step up gives 4, from 9 it stays at 9, and a step
    // down from 1 stays at 1.
    copias_->setText(QString::number(std::clamp(copias() + paso, MinimoCopias, MaximoCopias)));
}

void VentanaListado::imprime(bool solo_seleccion)
{
    const int n = copias();
    // A count of 0 prints nothing, and the lists are not even built.
    if (n <= 0)
        return;
    // Built once before the loop, so every copy carries the same rows.
    const QList<ListaImpresa> partes = impreso(solo_seleccion);
    // The copies of one press are one printout run: on the PDF file, one file asked for once.
    TandaImpresion tanda;
    // Copies come out as whole sets: two copies of lists A and B print as A, B, A, B.
    for (int i = 0; i < n; ++i)
        for (const ListaImpresa& l : partes)
            imprime_lista(l);
}

void VentanaListado::imprime_listado()
{
    imprime(false);
}

void VentanaListado::imprime_seleccion()
{
    imprime(true);
}

QString VentanaListado::pie_fichero() const
{
    return contador_->text();
}

void VentanaListado::listado_a_fichero()
{
    // The folder of the last listing written, the home folder the first time; never the data
    // folder, where a text file has no place among the company files.
    QString carpeta = lee_ajuste(CarpetaListados);
    // The remembered folder may have been deleted or its drive removed since.
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        carpeta = QDir::homePath();
    // An empty path means the dialog was cancelled: nothing is written and the remembered folder
    // stays.
    QString ruta = dialogos().guardar_fichero(QStringLiteral("Listado en Fichero"),
                                              QDir(carpeta).filePath(nombre_fichero() + QStringLiteral(".txt")),
                                              QStringLiteral("Archivos de texto (*.txt)"));
    if (!ruta.isEmpty()) {
        // "ventas" becomes "ventas.txt", while "ventas.csv" keeps its own suffix. The added suffix
        // comes after the dialog has closed, so the dialog has not seen the final name.
        if (QFileInfo(ruta).suffix().isEmpty())
            ruta += QStringLiteral(".txt");
        ListaImpresa l = lista_->lista_impresa(windowTitle(), false);
        l.pie1 = pie_fichero();
        exporta_lista_texto(l, ruta);
        escribe_ajuste(CarpetaListados, QFileInfo(ruta).absolutePath());
    }
    // The dialog may have moved the current folder.
    if (!vp().CarpetaDatos.isEmpty())
        QDir::setCurrent(vp().CarpetaDatos);
}

void VentanaListado::elige_fuente()
{
    QFontDialog dialogo(lista_->font(), this);
    dialogo.setWindowTitle(QStringLiteral("Tipo de letra"));
    if (dialogos().ejecuta(dialogo) == QDialog::Accepted) {
        // selectedFont is filled in only when the dialog is accepted by its own route; if it still
        // equals a default QFont, the font showing in the dialog is taken instead.
        const QFont fuente = dialogo.selectedFont() == QFont() ? dialogo.currentFont() : dialogo.selectedFont();
        lista_->setFont(fuente);
        fuente_cambiada(fuente);
    }
    // Done after a cancel too, so the keyboard returns to the rows.
    lista_->setFocus(Qt::OtherFocusReason);
}

void VentanaListado::fuente_cambiada(const QFont&) {}

void VentanaListado::abre_fila(int) {}

// ============================================================================ commands and keys

void VentanaListado::pulsa(const QString& clave)
{
    // A key without a branch is ignored. The print commands go through the same methods as F8 and
    // F9, so both ways print alike.
    if (clave == QLatin1String("pantalla"))
        lista_en_pantalla();
    else if (clave == QLatin1String("impresora"))
        imprime_listado();
    else if (clave == QLatin1String("archivo"))
        listado_a_fichero();
    else if (clave == QLatin1String("fuente"))
        elige_fuente();
    else if (clave == QLatin1String("seleccion"))
        imprime_seleccion();
    else if (clave == QLatin1String("salir"))
        close();
}

// True means the key was used up and must go no further. With intro_abre_ set, Enter on the list
// is left alone here so that it reaches the view, whose signal abre leads to abre_fila.
bool VentanaListado::tecla(QKeyEvent* e)
{
    // Enter on a row of the list opens it, as the list view does.
    if (intro_abre_ && QApplication::focusWidget() == lista_ && codigo_tecla(e) == 13)
        return false;
    return atiende_tecla_listado(e, {this, [this] { lista_en_pantalla(); }, [this] { imprime_listado(); },
                                     [this] { imprime_seleccion(); }});
}

// Takes the keys that reach the window itself, such as those from a child that is not watched or
// that ignored them.
void VentanaListado::keyPressEvent(QKeyEvent* e)
{
    if (!tecla(e))
        QWidget::keyPressEvent(e);
}

bool VentanaListado::filtra(QObject*, QEvent*)
{
    return false;
}

// The order matters: common keys first, then the digit filter of the copies box, then filtra of
// the derived window, which therefore never sees a key already used. Returning true keeps the
// event from the control.
bool VentanaListado::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evento);
        if (tecla(e))
            return true;
        // Applies to the copies box only; other controls that need a key filter get it through
        // filtra.
        if (objeto == copias_ && filtra_tecla(copias_, e, FiltroTeclas::Digitos))
            return true;
        break;
    }
    case QEvent::Enter:
        // The pointer over the window empties the main window's message.
        limpia_mensaje();
        // The event is not used up: it still passes to filtra and to the control.
        break;
    default:
        break;
    }
    if (filtra(objeto, evento))
        return true;
    return QWidget::eventFilter(objeto, evento);
}

}  // namespace tpv

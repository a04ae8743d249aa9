/*
 * Builds and runs the modal window that backs up the open company's file to a folder or restores
 * it from one. The two tabs are built as a pair, index 0 for the copy and 1 for the restore, and
 * their fields, buttons and texts share that index. The constructor ends with carga, which fills
 * the fields; showEvent closes the window again if that failed. Both commands follow the same
 * path: check the folder, ask, work behind the wait window, then remember the folder and report.
 * The folder setting ajuste::CarpetaSeguridad is shared by both tabs.
 */
#include "company/ventana_copias.h"

#include "platform/ventana_raiz.h"
#include "companyfile/apertura.h"
#include "companyfile/empresas.h"
#include "companyfile/reparacion.h"
#include "data/conexion.h"
#include "data/ddl.h"
#include "base/ajustes.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"
#include "shell/auxiliares.h"
#include "shell/ayuda.h"
#include "shell/carpetas.h"
#include "shell/formularios.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tpv {

namespace {

// Qt gives the main Enter key and the one on the numeric keypad different codes; both count here.
bool es_intro(int k)
{
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

}  // namespace

// ---- the window -------------------------------------------------------------------------------

QString carpeta_seguridad_por_defecto()
{
    // Qt uses forward slashes internally; the path is converted because the operator sees it in
    // the folder fields. carga falls back on it when no folder has been stored.
    return QDir::toNativeSeparators(QDir::homePath());
}

QString pregunta_copia(const QString& carpeta)
{
    return QStringLiteral("En primer lugar se borrarán antiguos\narchivos de la carpeta ") + carpeta +
           QStringLiteral("\n¿Desea iniciar el proceso?");
}

QString pregunta_restauracion(const QString& carpeta)
{
    return QStringLiteral("La base de datos de la empresa se sustituirá por la copia\nde la carpeta ") + carpeta +
           QStringLiteral("\n¿Desea iniciar el proceso?");
}

frmCopiaSeguridad::frmCopiaSeguridad(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCopiaSeguridad"));
    setWindowTitle(TituloCopias);
    setModal(true);

    toolFichero_ = new QToolBar(this);
    toolFichero_->setObjectName(QStringLiteral("toolFichero"));
    toolFichero_->setMovable(false);
    QAction* ayuda = toolFichero_->addAction(style()->standardIcon(QStyle::SP_DialogHelpButton), QString());
    ayuda->setObjectName(BotonAyuda);
    ayuda->setToolTip(QStringLiteral("Ayuda (F1)"));
    QAction* salir = toolFichero_->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QString());
    salir->setObjectName(BotonSalir);
    salir->setToolTip(QStringLiteral("Salir (Ctrl+S)"));
    // The help number is read at the moment of the click, so HelpContextID may be set after
    // construction. Without the property the number is 0.
    connect(ayuda, &QAction::triggered, this, [this] { muestra_ayuda(property("HelpContextID").toInt()); });
    connect(salir, &QAction::triggered, this, &QDialog::reject);
    connect(ayuda, &QAction::hovered, this, [] { escribe_panel(1, QStringLiteral("Ayuda.")); });
    connect(salir, &QAction::hovered, this,
            [] { escribe_panel(1, QStringLiteral("Cierra esta ventana y vuelve al menu principal.")); });
    // An action reports when the pointer enters it but not when it leaves, so the filter watches
    // the toolbar itself to clear the hint.
    toolFichero_->installEventFilter(this);
    // Ctrl+S leaves the window here; it saves nothing.
    auto* ctrlS = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(ctrlS, &QShortcut::activated, this, &QDialog::reject);

    // Gathers the widgets that get the event filter below. A new control has to be added to this
    // list, or Enter and Esc will not be caught on it and entering it will not clear the hint
    // panel.
    QList<QWidget*> controles;
    auto* cabecera = new QGridLayout;
    const QString rotulos[2] = {QStringLiteral("Fichero:"), QStringLiteral("Nombre Empresa:")};
    for (int i = 0; i < 2; ++i) {
        auto* rotulo = new QLabel(rotulos[i], this);
        etiNombre_[i] = new QLabel(this);
        etiNombre_[i]->setObjectName(QStringLiteral("etiNombre%1").arg(i));
        etiNombre_[i]->setFrameShape(QFrame::Panel);
        etiNombre_[i]->setFrameShadow(QFrame::Sunken);
        etiNombre_[i]->setMinimumWidth(260);
        cabecera->addWidget(rotulo, i, 0);
        cabecera->addWidget(etiNombre_[i], i, 1);
        controles << rotulo << etiNombre_[i];
    }

    tabFichero_ = new QTabWidget(this);
    tabFichero_->setObjectName(QStringLiteral("tabFichero"));
    const QString carpetas[2] = {QStringLiteral("Carpeta Destino:"), QStringLiteral("Carpeta Origen:")};
    const QString ayudas[2] = {QStringLiteral("Busca una carpeta como destino de la copia de seguridad"),
                               QStringLiteral("Busca una carpeta como origen de la copia de seguridad")};
    const QString comandos[2] = {QStringLiteral("&Iniciar Copia"), QStringLiteral("Iniciar &Restauración")};
    QWidget* pestanas[2];
    QGridLayout* rejillas[2];
    // The command button is created here but placed after the loop, because the copy tab has its
    // options on rows 1 and 2 and the button on row 3, while the restore tab has it on row 1.
    for (int i = 0; i < 2; ++i) {
        pestanas[i] = new QWidget(tabFichero_);
        rejillas[i] = new QGridLayout(pestanas[i]);
        auto* rotulo = new QLabel(carpetas[i], pestanas[i]);
        bdCampo_[i] = new QLineEdit(pestanas[i]);
        bdCampo_[i]->setObjectName(QStringLiteral("bdCampo%1").arg(i));
        // Folders of this system run longer than the 40 characters of a diskette path.
        bdCampo_[i]->setMaxLength(255);
        bdCampo_[i]->setMinimumWidth(260);
        rotulo->setBuddy(bdCampo_[i]);
        btnAbrir_[i] = new QToolButton(pestanas[i]);
        btnAbrir_[i]->setObjectName(QStringLiteral("btnAbrir%1").arg(i));
        btnAbrir_[i]->setText(QStringLiteral("..."));
        btnAbrir_[i]->setToolTip(ayudas[i]);
        btnComando_[i] = new QPushButton(comandos[i], pestanas[i]);
        btnComando_[i]->setObjectName(QStringLiteral("btnComando%1").arg(i));
        btnComando_[i]->setAutoDefault(false);
        rejillas[i]->addWidget(rotulo, 0, 0);
        rejillas[i]->addWidget(bdCampo_[i], 0, 1);
        rejillas[i]->addWidget(btnAbrir_[i], 0, 2);
        controles << rotulo << bdCampo_[i] << btnAbrir_[i] << btnComando_[i];
        // The lambda outlives the loop, so it captures a copy of the pointer instead of the index.
        // The field lives as long as the dialog that owns it.
        QLineEdit* campo = bdCampo_[i];
        connect(btnAbrir_[i], &QToolButton::clicked, this, [campo] { elige_carpeta(campo); });
    }
    // Both radio buttons have the same parent, which is what makes them exclude each other without
    // a button group.
    optUnicoFichero_ = new QRadioButton(QStringLiteral("&Un único fichero"), pestanas[0]);
    optUnicoFichero_->setObjectName(QStringLiteral("optUnicoFichero"));
    optVariosFicheros_ = new QRadioButton(QStringLiteral("&Varios ficheros. Tamaño máximo:"), pestanas[0]);
    optVariosFicheros_->setObjectName(QStringLiteral("optVariosFicheros"));
    comTamanoMaximo_ = new QComboBox(pestanas[0]);
    comTamanoMaximo_->setObjectName(QStringLiteral("comTamañoMaximo"));
    rejillas[0]->addWidget(optUnicoFichero_, 1, 1, 1, 2);
    rejillas[0]->addWidget(optVariosFicheros_, 2, 1);
    rejillas[0]->addWidget(comTamanoMaximo_, 2, 2);
    rejillas[0]->addWidget(btnComando_[0], 3, 1, 1, 2, Qt::AlignRight);
    rejillas[1]->addWidget(btnComando_[1], 1, 1, 1, 2, Qt::AlignRight);
    rejillas[1]->setRowStretch(2, 1);
    controles << optUnicoFichero_ << optVariosFicheros_ << comTamanoMaximo_;
    tabFichero_->addTab(pestanas[0], QStringLiteral("&Hacer Copia"));
    tabFichero_->addTab(pestanas[1], QStringLiteral("&Restaurar Copia"));
    // The size list makes sense for several files, so it is greyed while the single file is
    // chosen. Watching one button is enough, as the other changes with it.
    connect(optUnicoFichero_, &QRadioButton::toggled, this,
            [this](bool unico) { comTamanoMaximo_->setEnabled(!unico); });
    connect(btnComando_[0], &QPushButton::clicked, this, &frmCopiaSeguridad::inicia_copia);
    connect(btnComando_[1], &QPushButton::clicked, this, &frmCopiaSeguridad::inicia_restauracion);

    for (QWidget* w : controles)
        w->installEventFilter(this);
    setMouseTracking(true);

    auto* caja = new QVBoxLayout(this);
    // In the menu bar position the toolbar spans the full width above the layout, outside its
    // margins.
    caja->setMenuBar(toolFichero_);
    caja->addLayout(cabecera);
    caja->addWidget(tabFichero_);
    caja->setSizeConstraint(QLayout::SetFixedSize);

    // Has to stay last: carga writes into the fields, the list and the labels created above.
    carga();
}

// Cargado starts as true and goes back to false on an exception, after the error has been shown.
// showEvent reads it to decide whether the window may stay.
void frmCopiaSeguridad::carga()
{
    Cargado = true;
    try {
        QString carpeta = lee_ajuste(ajuste::CarpetaSeguridad);
        if (carpeta.isEmpty())
            carpeta = carpeta_seguridad_por_defecto();
        bdCampo_[0]->setText(carpeta);
        bdCampo_[1]->setText(carpeta);
        // volumenes depends on this order: position 0 is 1.44 MB and position 1 is 720 KB.
        comTamanoMaximo_->addItems({QStringLiteral("1.44 MB."), QStringLiteral("720 KB.")});
        comTamanoMaximo_->setCurrentIndex(0);
        // One file unless the operator asks for volumes.
        optUnicoFichero_->setChecked(true);
        comTamanoMaximo_->setEnabled(false);
        etiNombre_[0]->setText(vp().FicheroEmpresa);
    } catch (const std::exception& e) {
        Cargado = false;
        informa_error(e);
        return;
    }
    // Kept out of the try block, so a company file that cannot be read leaves Cargado true and the
    // window open; a restore can still be started from it.
    lee_nombre_empresa();
}

// Reads the name from the company file itself, so the label can be refreshed after a restore. On
// an error the label keeps its previous text.
void frmCopiaSeguridad::lee_nombre_empresa()
{
    ejecuta_comando([this] {
        etiNombre_[1]->setText(lee_registro_empresa(ruta_datos(vp().FicheroEmpresa)).nombre.toString());
    });
}

void frmCopiaSeguridad::limpia_pestana_general()
{
    etiNombre_[0]->clear();
    etiNombre_[1]->clear();
}

void frmCopiaSeguridad::limpia_todo()
{
    limpia_pestana_general();
}

// The single file wins whatever the list shows. With several files, position 1 gives Disquete720
// and any other position gives Disquete144.
Volumenes frmCopiaSeguridad::volumenes() const
{
    if (optUnicoFichero_->isChecked())
        return Volumenes::Unico;
    return comTamanoMaximo_->currentIndex() == 1 ? Volumenes::Disquete720 : Volumenes::Disquete144;
}

// An empty field, or a path that is not an existing folder, stops here before the question; the
// folder is not created. Any answer other than Yes leaves everything as it was.
void frmCopiaSeguridad::inicia_copia()
{
    const QString carpeta = bdCampo_[0]->text();
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) {
        informa(MensajeSinDestino, windowTitle());
        return;
    }
    if (mensaje(pregunta_copia(carpeta), Icono::Pregunta, Botones::SiNo, windowTitle()) != Respuesta::Si)
        return;
    // The volume choice is fixed before the wait window appears. If the copy fails, con_mensaje
    // returns false and neither the setting nor the restore field is updated by this method.
    const Volumenes v = volumenes();
    if (!con_mensaje(MensajeCopiando, [&] { hace_copia_seguridad(vp().FicheroEmpresa, carpeta, v, archivador); }))
        return;
    // The restore proposes where the last backup went.
    escribe_ajuste(ajuste::CarpetaSeguridad, carpeta);
    bdCampo_[1]->setText(carpeta);
    // Lets the closed wait window disappear from the screen before the closing message opens;
    // input from the operator is still held back.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    informa(MensajeCopiaHecha, windowTitle());
}

// The same checks as for the copy, on the restore tab's own field, which may name a different
// folder.
void frmCopiaSeguridad::inicia_restauracion()
{
    const QString carpeta = bdCampo_[1]->text();
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) {
        informa(MensajeSinOrigen, windowTitle());
        return;
    }
    if (mensaje(pregunta_restauracion(carpeta), Icono::Pregunta, Botones::SiNo, windowTitle()) != Respuesta::Si)
        return;
    if (!con_mensaje(MensajeRestaurando, [&] { restaura_copia_seguridad(vp().FicheroEmpresa, carpeta, archivador); }))
        return;
    escribe_ajuste(ajuste::CarpetaSeguridad, carpeta);
    // The restored record may carry other options than the ones read at the opening.
    carga_opciones_empresa();
    // The restored file may carry another company name, so the label is read again before success
    // is reported.
    lee_nombre_empresa();
    informa(MensajeRestauracionHecha, windowTitle());
}

// Serves the widgets gathered in the constructor: focus movement by keyboard, the stored folder
// and the hint panel. Except for Enter and Esc, events go on to their widget.
bool frmCopiaSeguridad::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        // Returning true keeps the key from the widget, so Enter on a command button moves to the
        // next control instead of starting a copy or a restore. Esc goes back one control.
        if (es_intro(k) || k == Qt::Key_Escape) {
            focusNextPrevChild(k != Qt::Key_Escape);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        for (QLineEdit* campo : bdCampo_) {
            if (objeto == campo)
                selecciona_texto(campo);
        }
        break;
    // Leaving either folder field stores its text, even if no copy or restore is run. Both write
    // the same setting, so the field left last decides what the next window proposes.
    case QEvent::FocusOut:
        for (QLineEdit* campo : bdCampo_) {
            if (objeto == campo)
                escribe_ajuste(ajuste::CarpetaSeguridad, campo->text());
        }
        break;
    // The toolbar is excepted because its buttons write their own hint on hover; clearing it here
    // as well could wipe that text. Its hint goes when the pointer leaves it.
    case QEvent::Enter:
        if (objeto != toolFichero_)
            limpia_mensaje();
        break;
    case QEvent::Leave:
        if (objeto == toolFichero_)
            limpia_mensaje();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Covers the keys the filter does not catch, for example with the focus on the tab bar. They are
// not handed to QDialog, whose own handling would close the window on Esc.
void frmCopiaSeguridad::keyPressEvent(QKeyEvent* e)
{
    // Enter and Esc move the focus; Esc never closes this window.
    if (es_intro(e->key()) || e->key() == Qt::Key_Escape) {
        focusNextPrevChild(e->key() != Qt::Key_Escape);
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The constructor turns mouse tracking on, so this also runs with no button pressed, when the
// pointer crosses the free surface of the dialog.
void frmCopiaSeguridad::mouseMoveEvent(QMouseEvent* e)
{
    limpia_mensaje();
    QDialog::mouseMoveEvent(e);
}

void frmCopiaSeguridad::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    centra_formulario(this);
    // The rejection is queued instead of called directly, so the window finishes showing before it
    // is closed again. It takes effect once events are processed.
    if (!Cargado)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void muestra_copias_seguridad()
{
    // The wait cursor covers the constructor, which reads the settings and the company file. It is
    // taken off before the dialog runs, or it would stay while the operator works.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A new window each time, destroyed on return; what carries over to the next one is the stored
    // folder.
    frmCopiaSeguridad ventana(ventana_raiz());
    QGuiApplication::restoreOverrideCursor();
    dialogos().ejecuta(ventana);
}

}  // namespace tpv

/*
 * Lets the user pick a folder from a tree and puts the choice into an entry field. elige_carpeta()
 * creates the dialog, gives it the field's text, calls prepara() to place the tree and runs it
 * modally. acepta() and cancela() leave the answer in Resultado and Eleccion, which are read after
 * the dialog has ended and before it is destroyed. muestra_carpeta() does the placing, and
 * prepara() uses it both for the requested folder and for the home folder.
 */
#include "shell/carpetas.h"

#include "platform/ventana_raiz.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "base/variables.h"
#include "shell/formularios.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tpv {

namespace {

// "No se ha encontrado la ruta de acceso", as the classic runtime numbers it.
constexpr int ErrorRutaNoEncontrada = 76;

// True when some folder of the path (or the path itself) is hidden.
bool bajo_carpeta_oculta(const QString& ruta)
{
    // A leading dot is what marks a folder as hidden here: "/home/user/.config/app" splits into
    // home, user, .config and app, and the third part gives true. cleanPath() resolves the "." and
    // ".." steps of an absolute path first, so they are not taken for hidden names.
    const QStringList partes = QDir::cleanPath(ruta).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& p : partes)
        if (p.startsWith(QLatin1Char('.')))
            return true;
    return false;
}

}  // namespace

frmCarpetas::frmCarpetas(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmCarpetas"));
    setWindowTitle(QStringLiteral("Seleccionar Carpeta"));

    auto* etiqueta = new QLabel(QStringLiteral("Seleccione una carpeta:"), this);

    modelo_ = new QFileSystemModel(this);
    // Without QDir::Hidden the tree leaves hidden folders out; muestra_carpeta() adds the flag
    // when it needs it.
    modelo_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    modelo_->setReadOnly(true);
    // QFileSystemModel starts reading the file system only once it has a root path.
    modelo_->setRootPath(QStringLiteral("/"));

    dirCarpetas_ = new QTreeView(this);
    dirCarpetas_->setObjectName(QStringLiteral("dirCarpetas"));
    dirCarpetas_->setModel(modelo_);
    dirCarpetas_->setHeaderHidden(true);
    // Column 0 holds the name; the remaining columns give file details that a folder choice does
    // not need.
    for (int c = 1; c < modelo_->columnCount(); ++c)
        dirCarpetas_->hideColumn(c);
    dirCarpetas_->setSelectionMode(QAbstractItemView::SingleSelection);
    dirCarpetas_->setMinimumSize(320, 240);
    etiqueta->setBuddy(dirCarpetas_);

    btnAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    btnAceptar_->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar_->setToolTip(QStringLiteral("Selecciona la carpeta resaltada de la lista"));
    btnAceptar_->setDefault(true);
    btnCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar_->setToolTip(QStringLiteral("Abandona esta ventana sin seleccionar ninguna carpeta"));
    // Without auto-default this button does not take Enter when it has the focus, so Enter keeps
    // meaning "&Aceptar".
    btnCancelar_->setAutoDefault(false);
    connect(btnAceptar_, &QPushButton::clicked, this, &frmCarpetas::acepta);
    connect(btnCancelar_, &QPushButton::clicked, this, &frmCarpetas::cancela);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar_);
    botones->addWidget(btnCancelar_);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->addWidget(etiqueta);
    disposicion->addWidget(dirCarpetas_);
    disposicion->addLayout(botones);
    // The layout holds the dialog at its size hint, so the tree's minimum size helps decide how
    // large the window is.
    disposicion->setSizeConstraint(QLayout::SetFixedSize);
}

void frmCarpetas::prepara()
{
    // elige_carpeta() calls this before running the dialog and showEvent() calls it again; the
    // flag keeps the second call from moving the highlight or repeating the error.
    if (preparado_)
        return;
    preparado_ = true;
    if (!carpeta.isEmpty() && muestra_carpeta(carpeta))
        return;
    if (!carpeta.isEmpty())
        informa_error(ErrorRutaNoEncontrada, QStringLiteral("No se ha encontrado la ruta de acceso ") + carpeta);
    muestra_carpeta(QDir::homePath());
}

// Once the filter has been widened for a hidden folder it stays so for the life of the dialog,
// even if a later call shows an ordinary one.
bool frmCarpetas::muestra_carpeta(const QString& ruta)
{
    const QFileInfo fi(ruta);
    if (ruta.isEmpty() || !fi.isDir())
        return false;
    // A relative path is taken from the program's current folder, and "/srv/datos/../copias"
    // becomes "/srv/copias".
    const QString absoluta = QDir::cleanPath(fi.absoluteFilePath());
    // Hidden folders stay out of the tree unless the folder to show lies under one.
    if (bajo_carpeta_oculta(absoluta))
        modelo_->setFilter(modelo_->filter() | QDir::Hidden);
    const QModelIndex i = modelo_->index(absoluta);
    if (!i.isValid())
        return false;
    dirCarpetas_->setCurrentIndex(i);
    dirCarpetas_->expand(i);
    dirCarpetas_->scrollTo(i);
    return true;
}

QString frmCarpetas::carpeta_resaltada() const
{
    const QModelIndex i = dirCarpetas_->currentIndex();
    return i.isValid() ? modelo_->filePath(i) : QString();
}

void frmCarpetas::showEvent(QShowEvent* e)
{
    prepara();
    QDialog::showEvent(e);
    centra_formulario(this);
}

void frmCarpetas::acepta()
{
    // The answer must be in place before accept(), which ends the modal run the caller is waiting
    // on.
    Resultado = carpeta_resaltada();
    Eleccion = true;
    accept();
}

void frmCarpetas::cancela()
{
    // Esc and the close box reach reject() without passing here; they answer none because
    // Resultado and Eleccion start empty and false in the new dialog elige_carpeta() makes each
    // time.
    Resultado.clear();
    Eleccion = false;
    reject();
}

void elige_carpeta(QLineEdit* campo)
{
    {
        // Without a field the chooser still opens, over the main window, and its answer is
        // dropped.
        frmCarpetas dialogo(campo ? campo->window() : static_cast<QWidget*>(ventana_raiz()));
        dialogo.carpeta = campo ? campo->text() : QString();
        dialogo.prepara();
        dialogos().ejecuta(dialogo);
        if (dialogo.Eleccion && campo) {
            campo->setText(dialogo.Resultado);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            campo->setFocus();
        }
    }
    // This runs after the inner block has destroyed the dialog, whether a folder was chosen or
    // not. With no data folder set, the current folder is left alone.
    if (!vp().CarpetaDatos.isEmpty())
        QDir::setCurrent(vp().CarpetaDatos);
}

}  // namespace tpv

/*
 * Backs up a company file into an arj archive and restores it, from a dialog with one tab for each
 * task. The dialog asks for confirmation and runs the work under con_reloj, which reports a
 * failure and returns false. Both tasks work in a temporary folder beside the final place and move
 * files into place only after arj has succeeded, so a failed run of the archiver leaves the
 * earlier files alone. Archivador builds the command lines, runs the program and turns its exit
 * codes into ErrorTPV.
 */
#include "company/copias.h"

#include "company/apertura.h"
#include "company/empresas.h"
#include "company/reparacion.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "platform/ajustes.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "platform/variables.h"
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

constexpr ClaveAjuste CarpetaSeguridad{"Gestion", "CarpetaSeguridad"};

// A run that does not end in this time is stopped: the archiver never asks anything with -y,
// so one that is still running is stuck.
constexpr qint64 LimiteArchivadorMs = 30LL * 60 * 1000;

// The length is given because the header's sixteenth byte is a null: built from the text alone,
// the array would stop at 15 bytes and the comparison would not cover it.
const QByteArray CabeceraSQLite("SQLite format 3\0", 16);

// The archiver's words for a failure: its output without the banner, on one line.
QString resumen_salida(const QString& salida)
{
    QStringList lineas;
    for (const QString& l : salida.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QString t = l.simplified();
        if (t.isEmpty() || t.startsWith(QStringLiteral("ARJ32 v")) || t.startsWith(QStringLiteral("ARJ v")))
            continue;
        lineas << t;
    }
    QString r = lineas.join(QLatin1Char(' '));
    // Keeps the error box readable: 1000 characters of output become the first 400 followed by "
    // ...".
    if (r.size() > 400)
        r = r.left(400) + QStringLiteral(" ...");
    return r;
}

// Throws whatever the code is, so callers test for a non-zero code first. With code 2 and no
// output left, the text is just "El archivador ha terminado con el código 2".
[[noreturn]] void lanza_fallo(const Archivador::Resultado& r)
{
    QString texto = QStringLiteral("El archivador ha terminado con el código %1").arg(r.codigo);
    const QString palabras = resumen_salida(r.salida);
    if (!palabras.isEmpty())
        texto += QStringLiteral(": ") + palabras;
    throw ErrorTPV(ErrorArchivador, texto);
}

// "01.MDB" gives "01". Four characters are cut without looking at them, so the name must already
// have passed comprueba_fichero_empresa.
QString base_copia(const QString& fichero)
{
    return fichero.left(fichero.size() - 4);
}

// The empty text is refused because QDir would take it as the current folder.
void comprueba_carpeta(const QString& carpeta)
{
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        throw ErrorTPV(ErrorAccesoRuta, QStringLiteral("No existe la carpeta ") + carpeta);
}

void comprueba_fichero_empresa(const QString& fichero)
{
    if (!es_fichero_empresa(fichero))
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es un fichero de empresa").arg(fichero));
}

// The file extracted from an archive must be a sound company database before it may take the
// company file's place.
void comprueba_restaurado(const QString& ruta, const QString& archivo, const QString& fichero)
{
    const QFileInfo info(ruta);
    // exists() follows links and is false for a broken one. Testing isSymLink() too sends such a
    // link to the "not a normal file" error below instead of reporting it as missing.
    if (!info.exists() && !info.isSymLink())
        throw ErrorTPV(nerror::FicheroNoEncontrado, QStringLiteral("La copia de seguridad %1 no contiene el fichero %2")
                                                        .arg(archivo, fichero));
    const auto invalida = [&](const QString& detalle) {
        return ErrorTPV(nerror::BaseDatos, QStringLiteral("El fichero %1 de la copia de seguridad %2 no es una base de "
                                                          "datos de empresa válida (%3)")
                                               .arg(fichero, archivo, detalle));
    };
    if (info.isSymLink() || !info.isFile())
        throw invalida(QStringLiteral("no es un fichero normal"));
    {
        // SQLite opens an empty file as a new, empty database, so the header is compared first; a
        // short file fails too, as fewer than 16 bytes are read. The block closes the file before
        // the connection opens it.
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly) || f.read(CabeceraSQLite.size()) != CabeceraSQLite)
            throw invalida(QStringLiteral("no es un fichero de base de datos"));
    }
    // The archive may keep the file read-only: the company must be writable.
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFile::ReadOwner | QFile::WriteOwner);
    // Each finding is only noted here and thrown after the try, when the private connection is
    // already closed. An ErrorTPV raised while opening or checking becomes the detail of the same
    // message; other exceptions pass through unchanged.
    QString detalle;
    try {
        ConexionPrivada con(ruta);
        if (!comprueba_integridad(con.db()))
            detalle = QStringLiteral("la comprobación de integridad ha fallado");
        else if (!existe_tabla(con.db(), QStringLiteral("Datos Empresa")))
            detalle = QStringLiteral("no tiene la tabla \"Datos Empresa\"");
    } catch (const ErrorTPV& e) {
        detalle = e.descripcion();
    }
    if (!detalle.isEmpty())
        throw invalida(detalle);
}

// Runs a command with the hourglass; a failure puts the pointer back and is reported.
template <typename F>
bool con_reloj(F&& cuerpo)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        cuerpo();
    } catch (const std::exception& e) {
        // The pointer is restored before the report, so that the error box does not appear under
        // the hourglass.
        QGuiApplication::restoreOverrideCursor();
        informa_error(e);
        return false;
    }
    QGuiApplication::restoreOverrideCursor();
    return true;
}

bool es_intro(int k)
{
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

}  // namespace

// ---- the archiver ---------------------------------------------------------------------------

Archivador::Archivador() : programa_(programa_sistema()) {}

// The path is only stored; ejecuta checks it at each run.
Archivador::Archivador(QString programa) : programa_(std::move(programa)) {}

QString Archivador::programa_sistema()
{
    // The search is made once per run and its result kept, an empty one included. The usual place
    // is tried before the PATH, and the result is made absolute because ejecuta refuses a relative
    // path.
    static const QString programa = [] {
        const QString habitual = QStringLiteral("/usr/bin/arj");
        if (QFileInfo(habitual).isExecutable())
            return habitual;
        const QString hallado = QStandardPaths::findExecutable(QStringLiteral("arj"));
        return hallado.isEmpty() ? QString() : QFileInfo(hallado).absoluteFilePath();
    }();
    return programa;
}

// Runs the archiver in `carpetaTrabajo` and waits for it while the windows keep repainting. A
// program that is absent, does not start, crashes or exceeds the time limit throws; a normal end
// returns its exit code and output even when the code is not zero, and the caller decides what
// that code means.
Archivador::Resultado Archivador::ejecuta(const QStringList& argumentos, const QString& carpetaTrabajo) const
{
    if (programa_.isEmpty() || !QFileInfo(programa_).isAbsolute() || !QFileInfo(programa_).isExecutable())
        throw ErrorTPV(nerror::FicheroNoEncontrado,
                       programa_.isEmpty() ? QStringLiteral("No se encuentra el archivador arj (paquete \"arj\")")
                                           : QStringLiteral("No se encuentra el archivador ") + programa_);
    QProcess p;
    p.setProgram(programa_);
    p.setArguments(argumentos);
    p.setWorkingDirectory(carpetaTrabajo);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // arj reads default switches from ARJ_SW; left in place, the user's own would be mixed with
    // the ones passed here.
    entorno.remove(QStringLiteral("ARJ_SW"));
    p.setProcessEnvironment(entorno);
    // Both streams arrive through the one readAll below, so a failure message includes what was
    // written to either.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForStarted())
        throw ErrorTPV(ErrorArchivador,
                       QStringLiteral("No se puede ejecutar el archivador %1: %2").arg(programa_, p.errorString()));
    p.closeWriteChannel();  // nothing to answer: a question reads the end of its input

    QElapsedTimer reloj;
    reloj.start();
    // The wait is cut into slices of 100 ms to let pending events through. User input is held
    // back, so a click cannot start a second run or close the window during this one.
    while (!p.waitForFinished(100)) {
        // waitForFinished also returns false when the process has already ended, which can happen
        // while events are processed. Without this test the loop would go on to the time limit and
        // report a finished run as stuck.
        if (p.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (reloj.elapsed() > LimiteArchivadorMs) {
            p.kill();
            // Gives the killed process up to five seconds to end before the QProcess is destroyed.
            p.waitForFinished(5000);
            throw ErrorTPV(ErrorArchivador, QStringLiteral("El archivador no ha terminado y se ha detenido"));
        }
    }
    Resultado r;
    r.salida = QString::fromLocal8Bit(p.readAll());
    // The exit code has no meaning after a crash, so this is settled before it is read.
    if (p.exitStatus() == QProcess::CrashExit)
        throw ErrorTPV(ErrorArchivador, QStringLiteral("El archivador se ha interrumpido: ") +
                                            (r.salida.isEmpty() ? p.errorString() : resumen_salida(r.salida)));
    r.codigo = p.exitCode();
    return r;
}

// For "01.MDB" and Disquete144 the arguments are a, -v1440, -y, -i, the archive and 01.MDB. Unico
// adds no volume switch, which leaves a single file of whatever size.
QStringList Archivador::argumentos_copia(const QString& archivo, const QString& fichero, Volumenes v)
{
    QStringList a{QStringLiteral("a")};
    if (v == Volumenes::Disquete144)
        a << QStringLiteral("-v1440");
    else if (v == Volumenes::Disquete720)
        a << QStringLiteral("-v720");
    a << QStringLiteral("-y") << QStringLiteral("-i") << archivo << fichero;
    return a;
}

QStringList Archivador::argumentos_extraccion(const QString& archivo, const QString& fichero)
{
    // The plain -v makes arj go on through the following volumes. It is passed for single archives
    // as well, since nothing tells the restore how the copy was made.
    return {QStringLiteral("e"), QStringLiteral("-v"), QStringLiteral("-y"), QStringLiteral("-i"), archivo, fichero};
}

void Archivador::comprime(const QString& archivo, const QString& fichero, const QString& carpetaTrabajo,
                          Volumenes v) const
{
    const Resultado r = ejecuta(argumentos_copia(archivo, fichero, v), carpetaTrabajo);
    if (r.codigo != 0)
        lanza_fallo(r);
}

// Code 1 with no extracted file becomes "not found"; code 1 with the file present, like any other
// non-zero code, goes to lanza_fallo. Code 0 is not matched against the file here:
// comprueba_restaurado does that for the restore.
void Archivador::extrae(const QString& archivo, const QString& fichero, const QString& carpetaDestino) const
{
    const Resultado r = ejecuta(argumentos_extraccion(archivo, fichero), carpetaDestino);
    const QFileInfo extraido(QDir(carpetaDestino).filePath(fichero));
    // Status 1 is arj's warning for a named file it did not find.
    if (r.codigo == 1 && !extraido.exists() && !extraido.isSymLink())
        throw ErrorTPV(nerror::FicheroNoEncontrado,
                       QStringLiteral("La copia de seguridad %1 no contiene el fichero %2").arg(archivo, fichero));
    if (r.codigo != 0)
        lanza_fallo(r);
}

// ---- backup and restore -----------------------------------------------------------------------

QString archivo_copia(const QString& carpeta, const QString& fichero)
{
    // "/copias" and "01.MDB" give "/copias/01.ARJ". Backup and restore both take the name from
    // here, so they agree on it.
    return QDir::cleanPath(QDir(carpeta).absoluteFilePath(base_copia(fichero) + QStringLiteral(".ARJ")));
}

// Returns the names of the files created, the archive's first file in front. The name and the
// folder are checked before anything is touched, and every failure is thrown.
QStringList hace_copia_seguridad(const QString& fichero, const QString& carpetaDestino, Volumenes v,
                                 const Archivador& arj)
{
    comprueba_fichero_empresa(fichero);
    comprueba_carpeta(carpetaDestino);
    const QString ruta = ruta_datos(fichero);
    if (!QFileInfo(ruta).isFile())
        throw ErrorTPV(nerror::FicheroNoEncontrado, QStringLiteral("No se encuentra el fichero ") + ruta);
    {
        // The journal back into the file, so that the file alone holds the whole company.
        ConexionPrivada con(ruta);
        // The connection closes with this block, before the archiver reads the file.
        vuelca_diario(con.db());
    }

    const QDir destino(QDir(carpetaDestino).absolutePath());
    // Being inside the destination, the new files are moved within one file system. The folder and
    // whatever is left in it are removed on return and on a throw alike.
    QTemporaryDir provisional(destino.filePath(QStringLiteral(".copia-XXXXXX")));
    if (!provisional.isValid())
        throw ErrorTPV(ErrorAccesoRuta, QStringLiteral("No se puede escribir en la carpeta %1: %2")
                                            .arg(destino.path(), provisional.errorString()));
    const QString nombre = QFileInfo(archivo_copia(destino.path(), fichero)).fileName();
    const QDir hecho(provisional.path());
    // The file goes as a bare name with its folder as the working folder, so the archive stores no
    // path and the restore can ask for the same bare name.
    arj.comprime(hecho.filePath(nombre), QFileInfo(ruta).fileName(), QFileInfo(ruta).absolutePath(), v);
    // A zero exit code is not taken as proof: nothing is replaced unless the archive is there.
    if (!QFileInfo(hecho.filePath(nombre)).isFile())
        throw ErrorTPV(ErrorArchivador, QStringLiteral("El archivador no ha creado la copia ") + nombre);

    // The volumes first and the archive's first file last: the earlier backup stays whole
    // until its first file is replaced.
    QStringList ficheros = hecho.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // With 01.A01, 01.A02 and 01.ARJ, the first file is taken out of the list, the volumes are
    // moved as A01 and A02, then ARJ; the list returned reads ARJ, A01, A02.
    ficheros.removeAll(nombre);
    for (const QString& f : ficheros)
        sustituye_fichero(hecho.filePath(f), destino.filePath(f));
    sustituye_fichero(hecho.filePath(nombre), destino.filePath(nombre));
    ficheros.prepend(nombre);
    return ficheros;
}

// Extraction and checks run entirely on the temporary copy, so until comprueba_restaurado has
// passed neither the company file nor the program's connection has been touched. Every failure is
// thrown to the caller.
void restaura_copia_seguridad(const QString& fichero, const QString& carpetaOrigen, const Archivador& arj)
{
    comprueba_fichero_empresa(fichero);
    comprueba_carpeta(carpetaOrigen);
    const QString archivo = archivo_copia(carpetaOrigen, fichero);
    if (!QFileInfo(archivo).isFile())
        throw ErrorTPV(nerror::FicheroNoEncontrado, QStringLiteral("No se encuentra la copia de seguridad ") + archivo);

    // In the data folder, so that the rename into place stays on one file system.
    QTemporaryDir provisional(QDir(carpeta_datos()).absoluteFilePath(QStringLiteral(".restauracion-XXXXXX")));
    if (!provisional.isValid())
        throw ErrorTPV(ErrorAccesoRuta, QStringLiteral("No se puede escribir en la carpeta %1: %2")
                                            .arg(carpeta_datos(), provisional.errorString()));
    arj.extrae(archivo, fichero, provisional.path());
    const QString extraido = QDir(provisional.path()).filePath(fichero);
    comprueba_restaurado(extraido, archivo, fichero);

    const QString ruta = ruta_datos(fichero);
    // The program's own connection must be closed before the replacement; left open, it would go
    // on working with the old file.
    cierra_base_datos();
    libera_fichero(ruta);
    sustituye_fichero(extraido, ruta);
}

// ---- the window -------------------------------------------------------------------------------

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

// In the paired arrays index 0 is the copy and 1 the restore, except in etiNombre_, where they are
// the file and the company name. carga() comes last because it fills controls that must exist by
// then.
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
    // The property is read at each click, so it may be set after construction; while unset it
    // reads as 0.
    connect(ayuda, &QAction::triggered, this, [this] { muestra_ayuda(property("HelpContextID").toInt()); });
    connect(salir, &QAction::triggered, this, &QDialog::reject);
    connect(ayuda, &QAction::hovered, this, [] { escribe_panel(1, QStringLiteral("Ayuda.")); });
    connect(salir, &QAction::hovered, this,
            [] { escribe_panel(1, QStringLiteral("Cierra esta ventana y vuelve al menu principal.")); });
    toolFichero_->installEventFilter(this);
    auto* ctrlS = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(ctrlS, &QShortcut::activated, this, &QDialog::reject);

    // Gathers the controls that get this dialog's event filter further down. One left out would
    // not clear the panel message when the pointer enters it.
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
        // In a QDialog an auto-default button can be pressed by Enter from another control,
        // whereas here Enter only moves the focus.
        btnComando_[i]->setAutoDefault(false);
        rejillas[i]->addWidget(rotulo, 0, 0);
        rejillas[i]->addWidget(bdCampo_[i], 0, 1);
        rejillas[i]->addWidget(btnAbrir_[i], 0, 2);
        controles << rotulo << bdCampo_[i] << btnAbrir_[i] << btnComando_[i];
        QLineEdit* campo = bdCampo_[i];
        connect(btnAbrir_[i], &QToolButton::clicked, this, [campo] { elige_carpeta(campo); });
    }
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
    // The two radio buttons share a parent and so exclude each other; watching this one is enough
    // to follow both.
    connect(optUnicoFichero_, &QRadioButton::toggled, this,
            [this](bool unico) { comTamanoMaximo_->setEnabled(!unico); });
    connect(btnComando_[0], &QPushButton::clicked, this, &frmCopiaSeguridad::inicia_copia);
    connect(btnComando_[1], &QPushButton::clicked, this, &frmCopiaSeguridad::inicia_restauracion);

    for (QWidget* w : controles)
        w->installEventFilter(this);
    // Without tracking, mouseMoveEvent would arrive only while a button is held down.
    setMouseTracking(true);

    auto* caja = new QVBoxLayout(this);
    caja->setMenuBar(toolFichero_);
    caja->addLayout(cabecera);
    caja->addWidget(tabFichero_);
    caja->setSizeConstraint(QLayout::SetFixedSize);

    carga();
}

// Cargado is set first and withdrawn if filling the controls fails; showEvent then closes the
// window. A constructor has no result to return, so the flag carries the failure.
void frmCopiaSeguridad::carga()
{
    Cargado = true;
    try {
        QString carpeta = lee_ajuste(CarpetaSeguridad);
        if (carpeta.isEmpty())
            carpeta = CarpetaSeguridadPorDefecto;
        bdCampo_[0]->setText(carpeta);
        bdCampo_[1]->setText(carpeta);
        comTamanoMaximo_->addItems({QStringLiteral("1.44 MB."), QStringLiteral("720 KB.")});
        comTamanoMaximo_->setCurrentIndex(0);
        optVariosFicheros_->setChecked(true);
        // Checking optVariosFicheros_ does not toggle optUnicoFichero_, which starts unchecked, so
        // the connected slot does not run and the list is enabled by hand.
        comTamanoMaximo_->setEnabled(true);
        etiNombre_[0]->setText(vp().FicheroEmpresa);
    } catch (const std::exception& e) {
        Cargado = false;
        informa_error(e);
        return;
    }
    // Outside the try: failing to read the name does not clear Cargado, so it is no reason to
    // close the window.
    lee_nombre_empresa();
}

// Uses a private connection to the file instead of the program's own, which a restore has closed
// by the time it calls this. The name comes from the first record by rowid.
void frmCopiaSeguridad::lee_nombre_empresa()
{
    ejecuta_comando([this] {
        ConexionPrivada con(ruta_datos(vp().FicheroEmpresa));
        const QVariant nombre = valor_unico(con.db(), QStringLiteral("SELECT \"Nombre\" FROM \"Datos Empresa\" "
                                                                     "ORDER BY rowid LIMIT 1"));
        etiNombre_[1]->setText(nombre.toString());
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

// The index follows the order in which carga() adds the sizes: 1 is 720 KB and anything else gives
// 1.44 MB. A change in that list must be matched here.
Volumenes frmCopiaSeguridad::volumenes() const
{
    if (optUnicoFichero_->isChecked())
        return Volumenes::Unico;
    return comTamanoMaximo_->currentIndex() == 1 ? Volumenes::Disquete720 : Volumenes::Disquete144;
}

// The folder is read once, so the one checked and shown in the question is the one used. A "no"
// ends without a message, and after a failure con_reloj has already reported it.
void frmCopiaSeguridad::inicia_copia()
{
    const QString carpeta = bdCampo_[0]->text();
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) {
        informa(MensajeSinDestino, windowTitle());
        return;
    }
    if (mensaje(pregunta_copia(carpeta), Icono::Pregunta, Botones::SiNo, windowTitle()) != Respuesta::Si)
        return;
    const Volumenes v = volumenes();
    if (!con_reloj([&] { hace_copia_seguridad(vp().FicheroEmpresa, carpeta, v, archivador); }))
        return;
    // Lets the windows repaint before the final message, still without accepting clicks or keys.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    informa(MensajeCopiaHecha, windowTitle());
}

void frmCopiaSeguridad::inicia_restauracion()
{
    const QString carpeta = bdCampo_[1]->text();
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) {
        informa(MensajeSinOrigen, windowTitle());
        return;
    }
    if (mensaje(pregunta_restauracion(carpeta), Icono::Pregunta, Botones::SiNo, windowTitle()) != Respuesta::Si)
        return;
    if (!con_reloj([&] { restaura_copia_seguridad(vp().FicheroEmpresa, carpeta, archivador); }))
        return;
    // The restored record may carry other options than the ones read at the opening.
    carga_opciones_empresa();
    // The restored record may hold another company name, so the label is read again from the new
    // file.
    lee_nombre_empresa();
    informa(MensajeRestauracionHecha, windowTitle());
}

// Sees the events of the watched controls before they do. Only Enter and Esc are consumed; the
// rest continue to their control after the extra work done here.
bool frmCopiaSeguridad::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        // Enter goes to the next control and Esc to the previous one. Returning true keeps the key
        // from the control, so Enter on a focused button moves on instead of pressing it.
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
    case QEvent::FocusOut:
        // The folder is stored when its field loses the focus, whether or not it exists. Both
        // fields write the same key, so the last one left decides what carga() puts in both next
        // time.
        for (QLineEdit* campo : bdCampo_) {
            if (objeto == campo)
                escribe_ajuste(CarpetaSeguridad, campo->text());
        }
        break;
    case QEvent::Enter:
        // Entering the tool bar is left out because its buttons write their hint on hover; the
        // hint is cleared on leaving the bar or entering another watched control.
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

void frmCopiaSeguridad::keyPressEvent(QKeyEvent* e)
{
    // Enter and Esc move the focus; Esc never closes this window.
    if (es_intro(e->key()) || e->key() == Qt::Key_Escape) {
        // Handles the keys that reach the dialog itself, such as those from a child without the
        // event filter, so that both routes move the focus alike.
        focusNextPrevChild(e->key() != Qt::Key_Escape);
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmCopiaSeguridad::mouseMoveEvent(QMouseEvent* e)
{
    limpia_mensaje();
    QDialog::mouseMoveEvent(e);
}

void frmCopiaSeguridad::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    centra_formulario(this);
    // The rejection is queued because the window is still being shown: it runs from the event
    // loop, when the dialog can be closed normally.
    if (!Cargado)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void muestra_copias_seguridad()
{
    // The hourglass covers only the construction, which reads the settings and the company file;
    // it is taken off before the dialog waits for the operator.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    frmCopiaSeguridad ventana(vp().VentanaPrincipal);
    QGuiApplication::restoreOverrideCursor();
    dialogos().ejecuta(ventana);
}

}  // namespace tpv

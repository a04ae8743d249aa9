#include "companyfile/copias.h"

#include "companyfile/apertura.h"
#include "companyfile/bloqueo.h"
#include "companyfile/empresas.h"
#include "companyfile/fallos_empresa.h"
#include "companyfile/reconstruccion.h"
#include "companyfile/reparacion.h"
#include "companyfile/segundo_plano.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "base/ajustes.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "base/variables.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QtDebug>

#include <csignal>
#include <optional>
#include <sys/prctl.h>

namespace tpv {

namespace {

// A run that does not end in this time is stopped: the archiver never asks anything with -y,
// so one that is still running is stuck.
constexpr qint64 LimiteArchivadorMs = 30LL * 60 * 1000;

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
    if (r.size() > 400)
        r = r.left(400) + QStringLiteral(" ...");
    return r;
}

[[noreturn]] void lanza_fallo(const Archivador::Resultado& r)
{
    QString texto = QStringLiteral("El archivador ha terminado con el código %1").arg(r.codigo);
    const QString palabras = resumen_salida(r.salida);
    if (!palabras.isEmpty())
        texto += QStringLiteral(": ") + palabras;
    throw ErrorTPV(ErrorArchivador, texto);
}

// arj's exit status for a file it could not write ("disk full or write error").
constexpr int CodigoEscritura = 5;

// A run that could not write (`r`) into `carpeta`, which has less room left than the `necesario`
// bytes it was writing: no room on the disk, in the program's words, not the archiver's (which
// cannot tell a full disk from a failing one). Any other failure in the archiver's own words.
[[noreturn]] void lanza_fallo_escritura(const Archivador::Resultado& r, const QString& carpeta, qint64 necesario)
{
    QStorageInfo disco(carpeta);
    disco.refresh();
    if (r.codigo == CodigoEscritura && disco.isValid() && disco.bytesAvailable() >= 0 &&
        disco.bytesAvailable() < necesario) {
        qWarning().noquote() << QStringLiteral("El archivador no puede escribir en %1: %2").arg(carpeta, resumen_salida(r.salida));
        throw error_sin_espacio(QStringLiteral("la carpeta %1").arg(carpeta));
    }
    lanza_fallo(r);
}

QString base_copia(const QString& fichero)
{
    return fichero.left(fichero.size() - 4);
}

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

// The refusal of the company file of an archive, with the reason.
ErrorTPV copia_no_valida(const QString& archivo, const QString& fichero, const QString& causa)
{
    return ErrorTPV(nerror::BaseDatos, QStringLiteral("El fichero %1 de la copia de seguridad %2 no es una base de "
                                                      "datos de empresa válida (%3)")
                                           .arg(fichero, archivo, causa));
}

// The extraction has left the company file at `ruta`.
void comprueba_extraido(const QString& ruta, const QString& archivo, const QString& fichero)
{
    const QFileInfo info(ruta);
    if (!info.exists() && !info.isSymLink())
        throw ErrorTPV(nerror::FicheroNoEncontrado, QStringLiteral("La copia de seguridad %1 no contiene el fichero %2")
                                                        .arg(archivo, fichero));
}

// Removes the files of an earlier backup of the same company ("NN.ARJ", "NN.A01" ..., in any
// letter case) that the new one did not write, so that a restore never reads volumes of two
// backups. Nothing else of the folder is touched.
void borra_copia_antigua(const QDir& carpeta, const QString& fichero, const QStringList& nuevos)
{
    const QRegularExpression propio(QStringLiteral("^") + QRegularExpression::escape(base_copia(fichero)) +
                                        QStringLiteral("\\.(ARJ|A[0-9]{2})$"),
                                    QRegularExpression::CaseInsensitiveOption);
    for (const QFileInfo& f : carpeta.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!propio.match(f.fileName()).hasMatch() || nuevos.contains(f.fileName()))
            continue;
        if (!QFile::remove(f.absoluteFilePath()))
            throw ErrorTPV(ErrorAccesoRuta, QStringLiteral("La copia se ha hecho, pero no se ha podido borrar el "
                                                           "archivo antiguo ") +
                                                f.absoluteFilePath());
    }
}

}  // namespace

// ---- the archiver ---------------------------------------------------------------------------

Archivador::Archivador() : programa_(programa_sistema()) {}

Archivador::Archivador(QString programa) : programa_(std::move(programa)) {}

QString Archivador::programa_sistema()
{
    static const QString programa = [] {
        const QString habitual = QStringLiteral("/usr/bin/arj");
        if (QFileInfo(habitual).isExecutable())
            return habitual;
        const QString hallado = QStandardPaths::findExecutable(QStringLiteral("arj"));
        return hallado.isEmpty() ? QString() : QFileInfo(hallado).absoluteFilePath();
    }();
    return programa;
}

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
    entorno.remove(QStringLiteral("ARJ_SW"));
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // An archiver whose program has been killed stops too, instead of writing on into a
    // temporary folder that the next run removes.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    p.start();
    if (!p.waitForStarted())
        throw ErrorTPV(ErrorArchivador,
                       QStringLiteral("No se puede ejecutar el archivador %1: %2").arg(programa_, p.errorString()));
    p.closeWriteChannel();  // nothing to answer: a question reads the end of its input

    QElapsedTimer reloj;
    reloj.start();
    while (!p.waitForFinished(100)) {
        if (p.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (reloj.elapsed() > LimiteArchivadorMs) {
            p.kill();
            p.waitForFinished(5000);
            throw ErrorTPV(ErrorArchivador, QStringLiteral("El archivador no ha terminado y se ha detenido"));
        }
    }
    Resultado r;
    r.salida = QString::fromLocal8Bit(p.readAll());
    if (p.exitStatus() == QProcess::CrashExit)
        throw ErrorTPV(ErrorArchivador, QStringLiteral("El archivador se ha interrumpido: ") +
                                            (r.salida.isEmpty() ? p.errorString() : resumen_salida(r.salida)));
    r.codigo = p.exitCode();
    return r;
}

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
    return {QStringLiteral("e"), QStringLiteral("-v"), QStringLiteral("-y"), QStringLiteral("-i"), archivo, fichero};
}

void Archivador::comprime(const QString& archivo, const QString& fichero, const QString& carpetaTrabajo,
                          Volumenes v) const
{
    const Resultado r = ejecuta(argumentos_copia(archivo, fichero, v), carpetaTrabajo);
    // The archive of a file takes no more room than the file, but for its headers.
    if (r.codigo != 0)
        lanza_fallo_escritura(r, QFileInfo(archivo).absolutePath(), QFileInfo(QDir(carpetaTrabajo).filePath(fichero)).size());
}

void Archivador::extrae(const QString& archivo, const QString& fichero, const QString& carpetaDestino) const
{
    const Resultado r = ejecuta(argumentos_extraccion(archivo, fichero), carpetaDestino);
    const QFileInfo extraido(QDir(carpetaDestino).filePath(fichero));
    // Status 1 is arj's warning for a named file it did not find.
    if (r.codigo == 1 && !extraido.exists() && !extraido.isSymLink())
        throw ErrorTPV(nerror::FicheroNoEncontrado,
                       QStringLiteral("La copia de seguridad %1 no contiene el fichero %2").arg(archivo, fichero));
    if (r.codigo == CodigoEscritura)
        lanza_fallo_escritura(r, carpetaDestino, tamano_original(archivo, fichero));
    if (r.codigo != 0)
        lanza_fallo(r);
}

qint64 Archivador::tamano_original(const QString& archivo, const QString& fichero) const
{
    // "01.MDB   1456280   1456280 1.000 ..." for each piece of the file, one in each volume.
    qint64 total = 0;
    try {
        const Resultado r = ejecuta({QStringLiteral("l"), QStringLiteral("-v"), QStringLiteral("-y"), archivo, fichero},
                                    QFileInfo(archivo).absolutePath());
        for (const QString& l : r.salida.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
            const QStringList partes = l.simplified().split(QLatin1Char(' '));
            bool numero = false;
            const qint64 largo = partes.size() > 1 ? partes.at(1).toLongLong(&numero) : 0;
            if (numero && partes.at(0).compare(fichero, Qt::CaseInsensitive) == 0)
                total += largo;
        }
    } catch (const ErrorTPV&) {
    }
    // The archive itself when the listing says nothing: the file takes at least about as much.
    return total > 0 ? total : QFileInfo(archivo).size();
}

// ---- backup and restore -----------------------------------------------------------------------

QString archivo_copia(const QString& carpeta, const QString& fichero)
{
    return QDir::cleanPath(QDir(carpeta).absoluteFilePath(base_copia(fichero) + QStringLiteral(".ARJ")));
}

namespace {

[[noreturn]] void lanza_no_copiado(const QString& ruta, const ErrorTPV& e)
{
    throw ErrorTPV(e.numero(), QStringLiteral("No se ha podido copiar el fichero %1 (%2); no se ha hecho la copia "
                                              "de seguridad")
                                   .arg(QFileInfo(ruta).fileName(), causa_en_palabras(e)));
}

// The connection a copy of the company file is made from. A disk with no room even to read the
// file is the data folder's: the engine's words, which name the file.
ConexionPrivada origen_copia(const QString& ruta)
{
    try {
        return ConexionPrivada(ruta);
    } catch (const ErrorTPV& e) {
        if (sin_espacio(e))
            throw;
        lanza_no_copiado(ruta, e);
    }
}

// A copy of the company file at one moment, whatever other instances save meanwhile: the engine
// writes it from one read transaction of `origen` into `copia` (a new file), the rows just saved
// in the journal among them. Nothing is written to the company file itself; a full disk is
// passed on as it is.
void copia_instantanea(const ConexionPrivada& origen, const QString& ruta, const QString& copia)
{
    try {
        compacta_en(origen.db(), copia);
    } catch (const ErrorTPV& e) {
        if (sin_espacio(e))
            throw;
        lanza_no_copiado(ruta, e);
    }
}

// The archive as a restore reads it: its company file extracted into a folder of its own and
// checked as a restore checks it.
void comprueba_archivo(const Archivador& arj, const QString& archivo, const QString& fichero, const QString& carpeta)
{
    if (!QDir().mkpath(carpeta))
        throw ErrorTPV(ErrorAccesoRuta, QStringLiteral("No se puede crear la carpeta ") + carpeta);
    const QString extraido = QDir(carpeta).filePath(fichero);
    try {
        arj.extrae(archivo, fichero, carpeta);
        comprueba_extraido(extraido, archivo, fichero);
        comprueba_fichero_copia(extraido);
    } catch (const ErrorTPV& e) {
        if (sin_espacio(e))
            throw;  // no fault of the archive
        throw ErrorTPV(ErrorArchivador, QStringLiteral("La copia de seguridad no ha superado la comprobación y no se ha "
                                                       "guardado; la copia anterior se conserva (%1)")
                                            .arg(e.descripcion()));
    }
    QDir(carpeta).removeRecursively();
}

// The backup itself, on the worker thread.
QStringList copia_en_segundo_plano(const QString& fichero, const QString& carpetaDestino, Volumenes v,
                                   const Archivador& arj)
{
    comprueba_fichero_empresa(fichero);
    comprueba_carpeta(carpetaDestino);
    const QString ruta = ruta_datos(fichero);
    if (!QFileInfo(ruta).isFile())
        throw ErrorTPV(nerror::FicheroNoEncontrado, QStringLiteral("No se encuentra el fichero ") + ruta);

    const QDir destino(QDir(carpetaDestino).absolutePath());
    // What killed runs left in the folder goes first; this run's folder is held until its end.
    limpia_restos(destino.path());
    FicheroProvisional provisional(FicheroProvisional::nombre_libre(destino.path(), PrefijoCopia));
    provisional.crea_carpeta();
    const QDir hecho(provisional.ruta());
    const QString nombre = QFileInfo(archivo_copia(destino.path(), fichero)).fileName();

    // The company file at one moment, in a folder of its own under its own name, checked as a
    // restore will check it before it is archived.
    const QString carpetaCopia = hecho.filePath(QStringLiteral("empresa"));
    if (!QDir().mkpath(carpetaCopia))
        throw ErrorTPV(ErrorAccesoRuta, QStringLiteral("No se puede crear la carpeta ") + carpetaCopia);
    const QString copia = QDir(carpetaCopia).filePath(QFileInfo(ruta).fileName());
    std::optional<ConexionPrivada> origen(origen_copia(ruta));
    // What is written from here on goes to the destination's disk.
    try {
        copia_instantanea(*origen, ruta, copia);
        origen.reset();
        try {
            comprueba_fichero_copia(copia);
        } catch (const ErrorTPV& e) {
            if (sin_espacio(e))
                throw;
            throw ErrorTPV(nerror::BaseDatos, QStringLiteral("No se ha hecho la copia de seguridad: el fichero %1 no se "
                                                             "podría restaurar (%2)")
                                                  .arg(fichero, e.descripcion()));
        }
        arj.comprime(hecho.filePath(nombre), QFileInfo(copia).fileName(), carpetaCopia, v);
        if (!QFileInfo(hecho.filePath(nombre)).isFile())
            throw ErrorTPV(ErrorArchivador, QStringLiteral("El archivador no ha creado la copia ") + nombre);
        QDir(carpetaCopia).removeRecursively();
        comprueba_archivo(arj, hecho.filePath(nombre), QFileInfo(ruta).fileName(),
                          hecho.filePath(QStringLiteral("comprobacion")));
    } catch (const ErrorTPV& e) {
        if (sin_espacio(e))
            throw error_sin_espacio(QStringLiteral("la copia de seguridad en la carpeta %1").arg(destino.path()));
        throw;
    }

    // The archive holds the whole company (customers' NIF, bank accounts): its owner's alone,
    // as it was in this run's folder, before any file of it takes its place.
    QStringList ficheros = hecho.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& f : std::as_const(ficheros))
        if (!QFile::setPermissions(hecho.filePath(f), QFile::ReadOwner | QFile::WriteOwner))
            throw ErrorTPV(ErrorAccesoRuta, QStringLiteral("No se pueden proteger los permisos de ") + hecho.filePath(f));
    // The volumes first and the archive's first file last: the earlier backup stays whole
    // until its first file is replaced.
    ficheros.removeAll(nombre);
    for (const QString& f : ficheros)
        sustituye_fichero(hecho.filePath(f), destino.filePath(f));
    sustituye_fichero(hecho.filePath(nombre), destino.filePath(nombre));
    ficheros.prepend(nombre);
    borra_copia_antigua(destino, fichero, ficheros);
    return ficheros;
}

}  // namespace

QStringList hace_copia_seguridad(const QString& fichero, const QString& carpetaDestino, Volumenes v,
                                 const Archivador& arj)
{
    // The journal written back, the archiver's run and the archive written to disk take many
    // seconds on a large company.
    QStringList ficheros;
    en_segundo_plano([&] { ficheros = copia_en_segundo_plano(fichero, carpetaDestino, v, arj); });
    return ficheros;
}

void restaura_copia_seguridad(const QString& fichero, const QString& carpetaOrigen, const Archivador& arj)
{
    comprueba_fichero_empresa(fichero);
    comprueba_carpeta(carpetaOrigen);
    const QString archivo = archivo_copia(carpetaOrigen, fichero);
    if (!QFileInfo(archivo).isFile())
        throw ErrorTPV(nerror::FicheroNoEncontrado, QStringLiteral("No se encuentra la copia de seguridad ") + archivo);

    // No other instance may have the company open while its file is replaced, and none may open
    // it meanwhile: held alone from before the extraction to the end.
    const QString ruta = ruta_datos(fichero);
    UsoExclusivo uso(ruta);
    limpia_restos(carpeta_datos());
    // In the data folder, so that the rename into place stays on one file system.
    FicheroProvisional provisional(FicheroProvisional::nombre_libre(carpeta_datos(), PrefijoRestauracion));
    provisional.crea_carpeta();
    const QString extraido = QDir(provisional.ruta()).filePath(fichero);
    const QString nuevo = QDir(provisional.ruta()).filePath(QStringLiteral("nuevo-") + fichero);
    // The extraction, the new file made with the archived one's rows, its checks and the file
    // written to disk take many seconds on a large company: on the worker thread. The shared
    // connection is the window thread's own.
    try {
        en_segundo_plano([&] {
            arj.extrae(archivo, fichero, provisional.ruta());
            comprueba_extraido(extraido, archivo, fichero);
            try {
                reconstruye_fichero_copia(extraido, nuevo);
            } catch (const ErrorTPV& e) {
                if (e.numero() == ErrorAccesoRuta || sin_espacio(e))
                    throw;
                throw copia_no_valida(archivo, fichero, e.descripcion());
            }
        });
    } catch (const ErrorTPV& e) {
        // The extraction and the new file are both written in the data folder.
        if (sin_espacio(e))
            throw error_sin_espacio(QStringLiteral("restaurar la empresa en la carpeta %1").arg(carpeta_datos()));
        throw;
    }

    cierra_base_datos();
    en_segundo_plano([&] {
        libera_fichero(ruta);
        sustituye_base_datos(nuevo, ruta);
    });
}

}  // namespace tpv

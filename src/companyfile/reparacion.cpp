#include "companyfile/reparacion.h"

#include "companyfile/bloqueo.h"
#include "companyfile/empresas.h"
#include "companyfile/fallos_empresa.h"
#include "companyfile/segundo_plano.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/valores.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "base/variables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <cerrno>
#include <optional>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tpv {

namespace {

QString diario(const QString& ruta)
{
    return ruta + QStringLiteral("-wal");
}

QString texto_errno()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes a folder's entries to disk, so that a rename in it survives a power cut. Best effort:
// some file systems refuse it, and the rename itself has been done.
void sincroniza_carpeta(const QString& carpeta)
{
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

[[noreturn]] void lanza_danada(const QString& ruta, const QString& detalle)
{
    throw ErrorTPV(nerror::BaseDatos, QStringLiteral("La base de datos %1 está dañada y no se puede reparar; "
                                                     "se conserva tal como estaba (%2)")
                                          .arg(QFileInfo(ruta).fileName(), detalle));
}

[[noreturn]] void lanza_copia_fallida(const QString& ruta, const QString& detalle)
{
    throw ErrorTPV(nerror::BaseDatos, QStringLiteral("La copia compactada no ha superado la comprobación y la "
                                                     "base de datos %1 no se ha cambiado (%2)")
                                          .arg(QFileInfo(ruta).fileName(), detalle));
}

QString diferencias(const RecuentoTablas& original, const RecuentoTablas& copia)
{
    QStringList r;
    for (auto i = original.cbegin(); i != original.cend(); ++i) {
        if (!copia.contains(i.key()))
            r << QStringLiteral("falta la tabla \"%1\"").arg(i.key());
        else if (copia.value(i.key()) != i.value())
            r << QStringLiteral("\"%1\" tiene %2 filas en lugar de %3").arg(i.key()).arg(copia.value(i.key())).arg(i.value());
    }
    for (auto i = copia.cbegin(); i != copia.cend(); ++i) {
        if (!original.contains(i.key()))
            r << QStringLiteral("sobra la tabla \"%1\"").arg(i.key());
    }
    return r.join(QStringLiteral("; "));
}

}  // namespace

RecuentoTablas cuenta_filas(QSqlDatabase db)
{
    RecuentoTablas r;
    for (const QString& tabla : tablas_fichero(db)) {
        const QVariant n = valor_unico(db, QStringLiteral("SELECT count(*) FROM ") + nombre_sql(tabla) +
                                               QStringLiteral(" NOT INDEXED"));
        r.insert(tabla, n.toLongLong());
    }
    return r;
}

// ---- replacing a company file ---------------------------------------------------------------

void libera_fichero(const QString& ruta)
{
    if (!QFileInfo::exists(diario(ruta)))
        return;
    if (QFileInfo::exists(ruta)) {
        // The last connection to close writes the journal back and deletes it.
        ConexionPrivada con(ruta);
        vuelca_diario(con.db());
    }
    if (QFileInfo::exists(diario(ruta)))
        throw error_en_uso(ruta);
}

void sincroniza_fichero(const QString& ruta)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY);
    if (fd < 0)
        throw ErrorTPV(ErrorAccesoRuta, QStringLiteral("No se puede abrir el fichero %1: %2").arg(ruta, texto_errno()));
    const int r = ::fsync(fd);
    const QString error = r != 0 ? texto_errno() : QString();
    ::close(fd);
    if (r != 0)
        throw ErrorTPV(ErrorAccesoRuta, QStringLiteral("No se puede escribir en disco el fichero %1: %2").arg(ruta, error));
}

namespace {

void renombra_encima(const QString& nuevo, const QString& destino)
{
    // rename() replaces the target in one step; QFile::rename refuses an existing target.
    if (std::rename(QFile::encodeName(nuevo).constData(), QFile::encodeName(destino).constData()) != 0)
        throw ErrorTPV(ErrorAccesoRuta, QStringLiteral("No se puede sustituir el fichero %1 por %2: %3")
                                            .arg(destino, nuevo, texto_errno()));
    sincroniza_carpeta(QFileInfo(destino).absolutePath());
}

}  // namespace

void sustituye_fichero(const QString& nuevo, const QString& destino)
{
    sincroniza_fichero(nuevo);
    renombra_encima(nuevo, destino);
}

void sustituye_base_datos(const QString& nuevo, const QString& destino)
{
    try {
        sincroniza_base_datos(nuevo);
    } catch (const ErrorTPV& e) {
        throw ErrorTPV(ErrorAccesoRuta, e.descripcion());
    }
    renombra_encima(nuevo, destino);
}

// ---- repair ---------------------------------------------------------------------------------

namespace {

// The repair itself, on the worker thread.
void repara_en_segundo_plano(const QString& ruta, FicheroProvisional& provisional,
                             const std::function<void(const QString&)>& trasCompactar)
{
    if (!QFileInfo(ruta).isFile())
        throw ErrorTPV(nerror::FicheroNoEncontrado, QStringLiteral("No se encuentra el fichero ") + ruta);
    // Records another instance writes during the compaction would be lost with the old file.
    UsoExclusivo uso(ruta);
    const QString copia = provisional.ruta();
    if (QFileInfo::exists(copia))
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("Ya existe el fichero ") + copia);
    libera_fichero(ruta);

    RecuentoTablas filas;
    {
        std::optional<ConexionPrivada> con;
        try {
            con.emplace(ruta);
            // A file the check cannot even read is beyond repair. One that only fails the check
            // goes on: the copy has its indexes made again from the tables, and it must pass
            // the same check before it is used.
            comprueba_integridad(con->db());
            filas = cuenta_filas(con->db());
        } catch (const ErrorTPV& e) {
            if (sin_espacio(e))
                throw;
            lanza_danada(ruta, e.descripcion());
        }
        try {
            compacta_en(con->db(), copia);
        } catch (const ErrorTPV& e) {
            if (sin_espacio(e))
                throw;
            throw ErrorTPV(e.numero(), QStringLiteral("No se ha podido compactar la base de datos %1; se conserva "
                                                      "tal como estaba (%2)")
                                           .arg(QFileInfo(ruta).fileName(), e.descripcion()));
        }
        con.reset();

        if (trasCompactar)
            trasCompactar(copia);

        QString fallo;
        try {
            ConexionPrivada comprobacion(copia);
            // The compaction copies the indexes as they were; they are made again from their
            // tables, so that an index that no longer matched its table is repaired too.
            ejecuta(comprobacion.db(), QStringLiteral("REINDEX"));
            if (!comprueba_integridad(comprobacion.db()))
                fallo = QStringLiteral("la comprobación de integridad ha fallado");
            else
                fallo = diferencias(filas, cuenta_filas(comprobacion.db()));
        } catch (const ErrorTPV& e) {
            if (sin_espacio(e))
                throw;
            fallo = e.descripcion();
        }
        if (!fallo.isEmpty())
            lanza_copia_fallida(ruta, fallo);

        libera_fichero(copia);
        libera_fichero(ruta);
        sustituye_base_datos(copia, ruta);
        provisional.conserva();  // it is the company file now
    }
}

}  // namespace

void repara_fichero(const QString& ruta, const QString& copia,
                    const std::function<void(const QString&)>& trasCompactar)
{
    FicheroProvisional provisional(copia);
    repara_fichero(ruta, provisional, trasCompactar);
}

void repara_fichero(const QString& ruta, FicheroProvisional& provisional,
                    const std::function<void(const QString&)>& trasCompactar)
{
    // The compaction and the check are single statements of many seconds on a large company.
    try {
        en_segundo_plano([&] { repara_en_segundo_plano(ruta, provisional, trasCompactar); });
    } catch (const ErrorTPV& e) {
        // Whichever step met it (the file's first read, the compaction, the check of the copy).
        if (sin_espacio(e))
            throw error_sin_espacio(QStringLiteral("reparar la base de datos %1, que se conserva tal como estaba")
                                        .arg(QFileInfo(ruta).fileName()));
        throw;
    }
}

}  // namespace tpv

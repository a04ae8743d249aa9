#include "companyfile/plantilla.h"

#include "companyfile/bloqueo.h"
#include "companyfile/datos_iniciales.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "platform/errores.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>
#include <filesystem>
#include <system_error>

namespace tpv {

void quita_fichero(const QString& ruta)
{
    QFile::remove(ruta);
    QFile::remove(ruta + QStringLiteral("-wal"));
    QFile::remove(ruta + QStringLiteral("-shm"));
}

QString nombre_temporal(const QString& ruta)
{
    const QFileInfo info(ruta);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.') +
                               QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".nuevo"));
}

namespace {

const QString TablaDescuentos = QStringLiteral("Tabla Descuentos");
const QString TablaEmpresa = QStringLiteral("Datos Empresa");


qint64 filas(QSqlDatabase db, const QString& tabla)
{
    return valor_unico(db, QStringLiteral("SELECT count(*) FROM ") + nombre_sql(tabla)).toLongLong();
}

// Makes the file of `fichero` ("" the company template, "AGENDA.MDB") at the temporary path
// `temporal`, whole and with its journal written back.
void genera_temporal(const QString& temporal, const QString& fichero)
{
    quita_fichero(temporal);
    try {
        crea_fichero(temporal, catalogo(), fichero);
        {
            ConexionPrivada con(temporal);
            if (fichero.isEmpty()) {
                // The template's one row of the discount table, every field 0, and what a shop
                // needs on its first day.
                const Tabla* t = catalogo().tabla(TablaDescuentos);
                if (!t)
                    throw ErrorTPV(nerror::BaseDatos, QStringLiteral("El catálogo no declara \"Tabla Descuentos\""));
                QVariantMap fila;
                for (const Campo& c : t->campos)
                    fila.insert(c.nombre, 0);
                Transaccion tr(con.db());
                Escritor(con.db(), *t).inserta(fila);
                escribe_datos_iniciales(con.db());
                tr.confirma();
            }
            vuelca_diario(con.db());
        }
        // The last connection has written the journal back; what is left of it is empty.
        QFile::remove(temporal + QStringLiteral("-wal"));
        QFile::remove(temporal + QStringLiteral("-shm"));
    } catch (...) {
        quita_fichero(temporal);
        throw;
    }
}

// Puts the new file in the place of `ruta`: beside no other file (`reemplaza` false: refused
// when one has appeared meanwhile) or over the old one, in one step.
void pon_en_su_sitio(const QString& temporal, const QString& ruta, bool reemplaza)
{
    if (!reemplaza) {
        if (!QFile::rename(temporal, ruta)) {
            quita_fichero(temporal);
            throw ErrorTPV(nerror::BaseDatos, QStringLiteral("No se pudo escribir el fichero ") + ruta);
        }
        return;
    }
    // The old file's journal belongs to the old file: it must not be read with the new one.
    QFile::remove(ruta + QStringLiteral("-wal"));
    QFile::remove(ruta + QStringLiteral("-shm"));
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporal).toStdString()),
                            std::filesystem::path(QFile::encodeName(ruta).toStdString()), error);
    if (error) {
        quita_fichero(temporal);
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("No se pudo reemplazar el fichero ") + ruta + QStringLiteral(": ") +
                                              QString::fromStdString(error.message()));
    }
}

// Makes the file under a temporary name beside `ruta` that this run holds until it is in place
// (a killed run leaves a leftover that the next opening of the folder removes).
void genera_en_su_sitio(const QString& ruta, const QString& fichero, bool reemplaza)
{
    FicheroProvisional temporal(nombre_temporal(ruta));
    genera_temporal(temporal.ruta(), fichero);
    pon_en_su_sitio(temporal.ruta(), ruta, reemplaza);
}

void crea(const QString& ruta, const QString& fichero)
{
    if (QFileInfo::exists(ruta))
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("Ya existe el fichero ") + ruta);
    genera_en_su_sitio(ruta, fichero, false);
}

// The agenda needs completing: something of the catalogue is missing, differs or stands in
// another order. Tables and fields of its own are the users' and do not count.
bool agenda_desfasada(QSqlDatabase db)
{
    const DiferenciasFichero d = compara_con_catalogo(db, catalogo(), FicheroAgenda);
    return d.le_falta_algo() || !d.orden_distinto.isEmpty();
}

}  // namespace

void crea_modelo(const QString& ruta)
{
    crea(ruta, QString());
}

void crea_agenda(const QString& ruta)
{
    crea(ruta, FicheroAgenda);
}

bool modelo_al_dia(const QString& ruta)
{
    if (!QFileInfo(ruta).isFile())
        return false;
    try {
        ConexionPrivada con(ruta);
        return compara_con_catalogo(con.db(), catalogo(), QString()).vacia() && filas(con.db(), TablaEmpresa) == 0 &&
               filas(con.db(), TablaDescuentos) == 1 && datos_iniciales_al_dia(con.db());
    } catch (const ErrorTPV&) {
        return false;
    }
}

bool agenda_al_dia(const QString& ruta)
{
    if (!QFileInfo(ruta).isFile())
        return false;
    try {
        ConexionPrivada con(ruta);
        return !agenda_desfasada(con.db());
    } catch (const ErrorTPV&) {
        return false;
    }
}

EstadoPlantilla escribe_modelo(const QString& carpeta, bool renueva)
{
    const QString ruta = QDir(carpeta).filePath(FicheroModelo);
    if (!QFileInfo::exists(ruta)) {
        crea_modelo(ruta);
        return EstadoPlantilla::Creada;
    }
    if (modelo_al_dia(ruta))
        return EstadoPlantilla::AlDia;
    if (!renueva)
        return EstadoPlantilla::Desfasada;
    genera_en_su_sitio(ruta, QString(), true);
    return EstadoPlantilla::Rehecha;
}

EstadoPlantilla escribe_agenda(const QString& carpeta, bool renueva)
{
    const QString ruta = QDir(carpeta).filePath(FicheroAgenda);
    if (!QFileInfo::exists(ruta)) {
        crea_agenda(ruta);
        return EstadoPlantilla::Creada;
    }
    ConexionPrivada con(ruta);
    if (!agenda_desfasada(con.db()))
        return EstadoPlantilla::AlDia;
    if (!renueva)
        return EstadoPlantilla::Desfasada;
    completa_fichero(con.db(), catalogo(), FicheroAgenda, true, true);
    return EstadoPlantilla::Completada;
}

QString texto_estado(EstadoPlantilla e)
{
    switch (e) {
    case EstadoPlantilla::Creada:
        return QStringLiteral("creado");
    case EstadoPlantilla::AlDia:
        return QStringLiteral("al día");
    case EstadoPlantilla::Rehecha:
        return QStringLiteral("rehecho");
    case EstadoPlantilla::Completada:
        return QStringLiteral("completado");
    case EstadoPlantilla::Desfasada:
        return QStringLiteral("desfasado");
    }
    return QString();
}

}  // namespace tpv

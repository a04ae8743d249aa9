/*
 * Writes a record's HTML page and hands it to the browser or to the mail client. Both routes first
 * turn the record number into an integer, then write the page, and stop at the first step that
 * fails, after an error box. They differ in the folder: the web route writes straight into the one
 * given, while the mail route gets a fresh one from carpeta_envio, which also clears out old ones.
 */
#include "output/envio_documento.h"

#include "base/error.h"
#include "output/html_documento.h"
#include "output/impresion_seleccion.h"
#include "platform/errores.h"
#include "platform/escritorio.h"
#include "rules/numeros/conversiones.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace tpv {

namespace {

const QString CarpetaCorreo = QStringLiteral("Correo");
const QString PrefijoEnvio = QStringLiteral("envio-");
constexpr int DiasEnvio = 7;

// The record number as a whole number; told in the common error box when it is none.
std::optional<std::int32_t> numero_registro(const QString& codigo)
{
    if (!es_numerico(codigo)) {
        informa_error(nerror::TipoNoCoincide, QStringLiteral("No coinciden los tipos"));
        return std::nullopt;
    }
    return a_largo(codigo);
}

// An empty path means failure, and the user has already been told, so callers just return false.
QString escribe_pagina(QSqlDatabase db, std::int32_t formato, std::int32_t numero, const QString& carpeta)
{
    const QString ruta = genera_documento_html(db, formato, numero, carpeta);
    if (ruta.isEmpty())
        informa_error(nerror::FicheroNoEncontrado,
                      QStringLiteral("No se ha podido escribir la página del documento ") + QString::number(numero));
    return ruta;
}

void quita_envios_antiguos(const QDir& correo)
{
    const QDateTime limite = QDateTime::currentDateTime().addDays(-DiasEnvio);
    // Only real directories with the sending prefix are candidates; anything else kept under the
    // mail folder, symbolic links included, stays.
    const QFileInfoList envios =
        correo.entryInfoList({PrefijoEnvio + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    // Age is the folder's last modification. The result of the removal is ignored, so a folder
    // that resists does not stop the new sending and is tried again at the next one.
    for (const QFileInfo& e : envios)
        if (e.lastModified() < limite)
            QDir(e.absoluteFilePath()).removeRecursively();
}

}  // namespace

QString asunto_documento(const QString& tabla, const QString& codigo_registro)
{
    return tipo_de_tabla(tabla) + QStringLiteral(" nº ") + codigo_registro;
}

QString carpeta_envio(const QString& carpeta)
{
    QDir base(carpeta);
    if (!base.mkpath(CarpetaCorreo))
        return {};
    QDir correo(base.filePath(CarpetaCorreo));
    quita_envios_antiguos(correo);
    // Made with a name no other sending has, readable by the user alone.
    QTemporaryDir envio(correo.filePath(PrefijoEnvio + QStringLiteral("XXXXXX")));
    if (!envio.isValid())
        return {};
    // Without this the destructor would delete the folder on return, before the page is written
    // into it.
    envio.setAutoRemove(false);
    return envio.path();
}

bool vista_web_documento(QSqlDatabase db, std::int32_t formato, const QString& codigo_registro,
                         const QString& carpeta)
{
    const std::optional<std::int32_t> numero = numero_registro(codigo_registro);
    if (!numero)
        return false;
    const QString ruta = escribe_pagina(db, formato, *numero, carpeta);
    if (ruta.isEmpty())
        return false;
    abre_con_windows(ruta);
    return true;
}

bool correo_documento(QSqlDatabase db, const QString& tabla, std::int32_t formato, const QString& codigo_registro,
                      const QString& carpeta)
{
    // Checked before the folder is made, so a bad number leaves nothing on disk.
    const std::optional<std::int32_t> numero = numero_registro(codigo_registro);
    if (!numero)
        return false;
    const QString envio = carpeta_envio(carpeta);
    if (envio.isEmpty()) {
        informa_error(nerror::FicheroNoEncontrado, QStringLiteral("No se ha podido crear la carpeta del envío"));
        return false;
    }
    const QString ruta = escribe_pagina(db, formato, *numero, envio);
    if (ruta.isEmpty()) {
        // No message will use this folder, so it goes now instead of waiting for the weekly
        // clearing.
        QDir(envio).removeRecursively();
        return false;
    }
    // The folder is left in place whatever the result, since the mail client may read the
    // attachment after this call returns.
    return abre_correo(MensajeCorreo{asunto_documento(tabla, codigo_registro), {}, ruta});
}

}  // namespace tpv

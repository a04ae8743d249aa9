#pragma once
// The shown record of a document or treasury window as an HTML page, opened in the user's
// browser ("web") or attached to a new message of the user's mail client ("e-mail"), who adds
// the recipients and sends it from the client's own window.
//
// The browser gets the page written in the data folder. A message's page is written into a
// folder of its own for each sending, under "Correo" in the data folder, so that a later page of
// the same document cannot replace the file before the mail client has read it; sending folders
// older than a week are removed when a new one is made.

#include <QSqlDatabase>
#include <QString>
#include <cstdint>

namespace tpv {

// The subject of the message of a record: the type name, " nº " and the record number as the
// window gave it ("Facturas de Venta nº 12").
QString asunto_documento(const QString& tabla, const QString& codigo_registro);

// A new, empty folder of its own under `carpeta`/Correo for one sending; "" when it cannot be made.
QString carpeta_envio(const QString& carpeta);

// "web": writes the page of record `codigo_registro` through format `formato` in `carpeta` and
// opens it in the browser. A record number that is not a number is told in the common error box
// and writes nothing; so is a page that cannot be written. True when the page was handed over.
bool vista_web_documento(QSqlDatabase db, std::int32_t formato, const QString& codigo_registro,
                         const QString& carpeta);

// "e-mail": writes the page into a sending folder under `carpeta` and hands the mail client a
// new message with its subject and the page attached, no recipient and no text. Failures as for
// "web"; true when the message was handed over.
bool correo_documento(QSqlDatabase db, const QString& tabla, std::int32_t formato, const QString& codigo_registro,
                      const QString& carpeta);

}  // namespace tpv

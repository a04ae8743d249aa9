#pragma once
// The bank's direct-debit file put in its folder: the folder the operator gave checked before
// anything is asked, then the bytes laid out by rules/etiquetas_banco/norma19.h written whole under the file's
// name, private to its owner (mode 0600), so a failed run leaves any earlier file as it was and
// no half file behind.

#include <QByteArray>
#include <QString>

namespace tpv {

// "" when the folder can take the file, else the message to show.
QString comprueba_carpeta_norma19(const QString& carpeta);
// Writes `bytes` as the file "CSB19_80" of `carpeta`; "" when it is in place, else the message.
QString escribe_norma19(const QString& carpeta, const QByteArray& bytes);

}  // namespace tpv

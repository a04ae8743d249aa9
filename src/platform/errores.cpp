/*
 * Brings error numbers and caught exceptions to one common message box.
 */
#include "platform/errores.h"

#include "platform/dialogos.h"

#include <QGuiApplication>

namespace tpv {

void informa_error(int numero, const QString& descripcion)
{
    // Override cursors stack, so a single restore could leave a wait cursor over the box.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    mensaje(texto_error(numero, descripcion), Icono::Informacion, Botones::Aceptar);
}

void informa_error(const ErrorTPV& e)
{
    informa_error(e.numero(), e.descripcion());
}

void informa_error(const std::exception& e)
{
    // Recovers the number of an `ErrorTPV` caught by its base type.
    if (auto* t = dynamic_cast<const ErrorTPV*>(&e))
        informa_error(*t);
    else
        informa_error(nerror::ArgumentoNoValido, QString::fromUtf8(e.what()));
}

}  // namespace tpv

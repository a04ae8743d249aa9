#include "lists/fichero_banco.h"

#include "platform/dialogos.h"

namespace tpv {

void emite_fichero_banco(QWidget* /*ventana*/, const PeticionBanco& p)
{
    if (p.carpeta.trimmed().isEmpty()) {
        mensaje(QStringLiteral("Debe especificar una carpeta de destino."), Icono::Informacion, Botones::Aceptar,
                p.titulo);
        return;
    }
    informa(QStringLiteral("La emisión del fichero para el banco aún no está disponible."));
}

}  // namespace tpv

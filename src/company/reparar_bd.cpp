#include "company/reparar_bd.h"

#include "companyfile/bloqueo.h"
#include "companyfile/empresas.h"
#include "companyfile/reparacion.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/ventana_raiz.h"
#include "shell/auxiliares.h"

#include <QCoreApplication>
#include <optional>

namespace tpv {

void repararBD()
{
    const QString titulo = titulo_principal().isEmpty() ? TituloAplicacion : titulo_principal();
    if (mensaje(PreguntaReparar, Icono::Pregunta, Botones::SiNoCancelar, titulo) != Respuesta::Si)
        return;
    // The repair's file is this instance's from here to the end; what a killed repair left of it
    // is removed now, and the operator is told.
    std::optional<FicheroProvisional> copia;
    if (!ejecuta_comando([&] { copia.emplace(ruta_datos(FicheroReparacion)); }))
        return;
    if (copia->habia_resto())
        informa(MensajeRestoReparacion, TituloAplicacion);
    const bool hecho = con_mensaje(MensajeReparando, [&] {
        cierra_base_datos();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        repara_fichero(ruta_datos(vp().FicheroEmpresa), *copia);
    });
    if (!hecho)
        return;
    informa(MensajeReparada);
}

}  // namespace tpv

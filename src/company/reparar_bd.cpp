#include "company/reparar_bd.h"

#include "companyfile/empresas.h"
#include "companyfile/reparacion.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/ventana_raiz.h"
#include "shell/auxiliares.h"

#include <QCoreApplication>

namespace tpv {

void repararBD()
{
    const QString titulo = titulo_principal().isEmpty() ? TituloAplicacion : titulo_principal();
    if (mensaje(PreguntaReparar, Icono::Pregunta, Botones::SiNoCancelar, titulo) != Respuesta::Si)
        return;
    const bool hecho = con_mensaje(MensajeReparando, [] {
        cierra_base_datos();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        repara_fichero(ruta_datos(vp().FicheroEmpresa), ruta_datos(FicheroReparacion));
    });
    if (!hecho)
        return;
    informa(MensajeReparada);
}

}  // namespace tpv

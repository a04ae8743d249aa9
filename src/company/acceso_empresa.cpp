#include "company/acceso_empresa.h"

#include "companyfile/apertura.h"
#include "companyfile/empresas.h"
#include "base/variables.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/ventana_raiz.h"
#include "rules/verificador.h"
#include "shell/contrasenas.h"

namespace tpv {

namespace {

bool comprueba_contrasena(const QString& fichero, RegistroEmpresa& leido)
{
    QString ruta;
    try {
        if (!es_fichero_empresa(fichero))
            throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es un fichero de empresa").arg(fichero));
        ruta = ruta_datos(fichero);
        leido = lee_registro_empresa(ruta);
    } catch (const std::exception& e) {
        informa_error(e);
        return false;
    }
    if (leido.contrasena.isEmpty())
        return true;

    const RespuestaContrasena r = pide_contrasena(pregunta_contrasena_empresa(leido), TituloAplicacion, QString());
    const QString respuesta = r.aceptada ? r.texto : QString();
    if (!coincide_contrasena(leido.contrasena, respuesta))
        return false;

    if (debe_renovarse(leido.contrasena))
        guarda_verificador_empresa(ruta, leido.contrasena, respuesta);
    return true;
}

}  // namespace

bool pide_contrasena_empresa(const QString& fichero)
{
    RegistroEmpresa r;
    return comprueba_contrasena(fichero, r);
}

bool abre_empresa_elegida(const QString& fichero)
{
    RegistroEmpresa r;
    if (!comprueba_contrasena(fichero, r))
        return false;
    if (!abre_empresa(fichero))
        return false;
    pon_titulo_principal(titulo_empresa(r.codigo, r.nombre));
    return true;
}

}  // namespace tpv

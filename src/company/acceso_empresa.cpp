#include "company/acceso_empresa.h"

#include "companyfile/apertura.h"
#include "companyfile/empresas.h"
#include "data/conexion.h"
#include "base/variables.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/ventana_raiz.h"
#include "rules/maestros/verificador.h"
#include "shell/contrasenas.h"

namespace tpv {

namespace {

enum class Contrasena { Aceptada, Rechazada, Fallo };

// Reads the record of `fichero` and asks its password. `escritura`: refuse a file that cannot be
// written before asking (what the opening needs). A failure is reported here (Fallo); a wrong,
// empty or cancelled answer is not (Rechazada).
Contrasena comprueba_contrasena(const QString& fichero, RegistroEmpresa& leido, bool escritura)
{
    if (!es_fichero_empresa(fichero)) {
        informa_error(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es un fichero de empresa").arg(fichero));
        return Contrasena::Fallo;
    }
    const QString ruta = ruta_datos(fichero);
    try {
        leido = lee_registro_empresa(ruta);
        if (escritura)
            comprueba_escritura(ruta);
    } catch (const std::exception& e) {
        informa_fallo_empresa(e, fichero);
        return Contrasena::Fallo;
    }
    if (leido.contrasena.isEmpty())
        return Contrasena::Aceptada;

    const RespuestaContrasena r = pide_contrasena(pregunta_contrasena_empresa(leido), TituloAplicacion, QString());
    const QString respuesta = r.aceptada ? r.texto : QString();
    if (!coincide_contrasena(leido.contrasena, respuesta))
        return Contrasena::Rechazada;

    QString guardada = leido.contrasena;
    if (debe_renovarse(leido.contrasena)) {
        guarda_verificador_empresa(ruta, leido.contrasena, respuesta);
        try {
            guardada = lee_registro_empresa(ruta).contrasena;
        } catch (const std::exception&) {
            // The answer was right all the same; only the run's memory of it is lost.
        }
    }
    recuerda_contrasena_empresa(fichero, guardada);
    return Contrasena::Aceptada;
}

}  // namespace

bool pide_contrasena_empresa(const QString& fichero)
{
    RegistroEmpresa r;
    return comprueba_contrasena(fichero, r, false) == Contrasena::Aceptada;
}

bool abre_empresa_elegida(const QString& fichero, const QString& titulo)
{
    RegistroEmpresa r;
    switch (comprueba_contrasena(fichero, r, true)) {
    case Contrasena::Aceptada: break;
    case Contrasena::Rechazada:
        mensaje(QStringLiteral("Contraseña de empresa incorrecta."), Icono::Informacion, Botones::Aceptar, titulo);
        return false;
    case Contrasena::Fallo: return false;
    }
    if (!abre_empresa(fichero))
        return false;
    pon_titulo_principal(titulo_empresa(r.codigo, r.nombre));
    return true;
}

}  // namespace tpv

#include "companyfile/apertura.h"

#include "platform/titulo_principal.h"
#include "companyfile/actualizacion.h"
#include "companyfile/bloqueo.h"
#include "companyfile/empresas.h"
#include "data/conexion.h"
#include "data/cursor.h"
#include "data/escritor.h"
#include "base/ajustes.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "data/columnas.h"
#include "base/variables.h"
#include "rules/maestros/verificador.h"
#include "rules/numeros/conversiones.h"

#include <QFileInfo>
#include <QtDebug>
#include <QHash>
#include <QMutex>

#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace tpv {

namespace {

const QString TablaEmpresa = QStringLiteral("Datos Empresa");
const QString CampoContrasena = QStringLiteral("Contraseña");
// The options of the company into the globals and its code and name into the caption, all at
// once (also when the options are read again, after a restore).
void aplica(const LecturaEmpresa& l)
{
    static_cast<OpcionesEmpresa&>(vp()) = l.opciones;
    pon_titulo_principal(titulo_empresa(l.codigo, l.nombre));
}

}  // namespace

RegistroEmpresa lee_registro_empresa(const QString& ruta)
{
    RegistroEmpresa r;
    lee_fichero(ruta, [&](QSqlDatabase db) {
        // A database without the company's record is no company file: another program's, or the
        // template copied under a company's name.
        if (columnas(db, TablaEmpresa).isEmpty())
            throw error_fichero(FalloFichero::NoEsBaseDatos,
                                QStringLiteral("El fichero %1 no tiene la tabla \"Datos Empresa\"").arg(ruta));
        Cursor c(db, TablaEmpresa);
        if (!c.hay_registro())
            throw error_fichero(FalloFichero::NoEsBaseDatos,
                                QStringLiteral("La tabla \"Datos Empresa\" de %1 no tiene ningún registro").arg(ruta));
        r = RegistroEmpresa{c.valor(QStringLiteral("Codigo")), c.valor(QStringLiteral("Nombre")), QString()};
        if (c.tiene_campo(CampoContrasena))
            r.contrasena = c.valor(CampoContrasena).toString();
    });
    return r;
}

namespace {

struct ContrasenasDadas {
    QMutex cerrojo;  // the statistics read it on their worker thread
    QHash<QString, QString> guardadas;
};

ContrasenasDadas& contrasenas_dadas()
{
    static ContrasenasDadas d;
    return d;
}

}  // namespace

void recuerda_contrasena_empresa(const QString& fichero, const QString& guardada)
{
    ContrasenasDadas& d = contrasenas_dadas();
    const QMutexLocker bloqueo(&d.cerrojo);
    d.guardadas.insert(fichero.toUpper(), guardada);
}

bool contrasena_empresa_dada(const QString& fichero, const QString& guardada)
{
    ContrasenasDadas& d = contrasenas_dadas();
    const QMutexLocker bloqueo(&d.cerrojo);
    const auto i = d.guardadas.constFind(fichero.toUpper());
    return i != d.guardadas.constEnd() && !guardada.isEmpty() && *i == guardada;
}

void olvida_contrasenas_empresas()
{
    ContrasenasDadas& d = contrasenas_dadas();
    const QMutexLocker bloqueo(&d.cerrojo);
    d.guardadas.clear();
}

QString titulo_empresa(const QVariant& codigo, const QVariant& nombre)
{
    return TituloAplicacion + QStringLiteral(". Empresa: ") + formatea(codigo) + QStringLiteral(" - ") + formatea(nombre);
}

QString titulo_empresa(const QVariant& nombre)
{
    return TituloAplicacion + QStringLiteral(". Empresa: ") + formatea(nombre);
}

QString pregunta_contrasena_empresa(const RegistroEmpresa& r)
{
    return QStringLiteral("Introduzca la contraseña para la empresa ") + QLatin1Char('\n') + formatea(r.codigo) +
           QStringLiteral(" - ") + formatea(r.nombre);
}

void guarda_verificador_empresa(const QString& ruta, const QString& guardada, const QString& respuesta)
{
    try {
        ConexionPrivada con(ruta);
        Cursor c(con.db(), TablaEmpresa);
        exige_registro_empresa(c);
        if (c.valor(CampoContrasena).toString() == guardada) {
            Escritor(con.db(), TablaEmpresa)
                .actualiza_fila(c.marcador(), {{CampoContrasena, crea_verificador(respuesta)}});
        }
    } catch (const std::exception& e) {
        // The answer was right; the company opens with its old stored form.
        qWarning() << "No se pudo guardar el verificador de la contraseña de" << ruta << ":" << e.what();
    }
}

bool abre_empresa(const QString& fichero)
{
    if (!es_fichero_empresa(fichero)) {
        informa_error(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es un fichero de empresa").arg(fichero));
        return false;
    }
    const QString ruta = ruta_datos(fichero);
    try {
        if (!QFileInfo(ruta).isFile())
            throw ErrorTPV(nerror::FicheroNoEncontrado, QStringLiteral("No se encuentra el fichero ") + fichero);
        comprueba_escritura(ruta);
    } catch (const ErrorTPV& e) {
        informa_fallo_empresa(e, fichero);
        return false;
    }
    // Other instances see from now on that this one has the company open; one that holds it
    // alone (repairing or restoring it) refuses the opening.
    std::optional<Bloqueo> bloqueo = comparte_empresa(ruta);
    if (!bloqueo)
        return false;
    // The next window opens the shared connection again, on whichever company is open then.
    cierra_base_datos();
    // The upgrade reports its own failure and leaves the file as it was: a file that could not
    // be brought up to date is not opened.
    if (!actualiza_estructura(ruta))
        return false;
    LecturaEmpresa leida;
    try {
        leida = lee_opciones_empresa(ruta);
    } catch (const std::exception& e) {
        informa_fallo_empresa(e, fichero);
        return false;
    }
    const auto relacion = lee_ajuste_numero(ajuste::RelacionPrincipalSecundaria);

    vp().FicheroEmpresa = fichero;
    conserva_bloqueo_empresa(std::move(bloqueo));
    aplica(leida);
    // An empty setting leaves the rate; so does one that is not a rate at all, which would
    // turn every conversion into a division by zero.
    if (relacion && *relacion > 0)
        vp().RelacionMonedas = float(*relacion);
    return true;
}

void carga_opciones_empresa()
{
    ejecuta_comando([] {
        const QString fichero = vp().FicheroEmpresa;
        if (!es_fichero_empresa(fichero))
            throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es un fichero de empresa").arg(fichero));
        aplica(lee_opciones_empresa(ruta_datos(fichero)));
    });
}


}  // namespace tpv

#include "companyfile/apertura.h"

#include "platform/ventana_raiz.h"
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
#include "rules/verificador.h"
#include "rules/conversiones.h"

#include <QFileInfo>
#include <QtDebug>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace tpv {

namespace {

const QString TablaEmpresa = QStringLiteral("Datos Empresa");
const QString CampoContrasena = QStringLiteral("Contraseña");
constexpr int UsoNoValidoNull = 94;

void primer_registro(const Cursor& c)
{
    if (!c.hay_registro())
        throw ErrorTPV(nerror::SinRegistroActual,
                       QStringLiteral("La tabla \"Datos Empresa\" no tiene ningún registro"));
}

QVariant no_nulo(const Cursor& c, const QString& campo)
{
    const QVariant v = c.valor(campo);
    if (v.isNull())
        throw ErrorTPV(UsoNoValidoNull, QStringLiteral("Uso no válido de Null en \"%1\"").arg(campo));
    return v;
}

// True only for a field holding true; false for false and for null.
bool booleano(const Cursor& c, const QString& campo)
{
    const QVariant v = c.valor(campo);
    return !v.isNull() && v.toBool();
}

qlonglong entero_en(const Cursor& c, const QString& campo, qlonglong minimo, qlonglong maximo)
{
    const QVariant v = no_nulo(c, campo);
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok)
        throw ErrorTPV(nerror::TipoNoCoincide, QStringLiteral("No coinciden los tipos en \"%1\"").arg(campo));
    if (n < minimo || n > maximo)
        throw ErrorTPV(nerror::Desbordamiento, QStringLiteral("Desbordamiento en \"%1\"").arg(campo));
    return n;
}

std::int32_t largo(const Cursor& c, const QString& campo)
{
    return std::int32_t(entero_en(c, campo, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()));
}

std::uint8_t byte(const Cursor& c, const QString& campo)
{
    return std::uint8_t(entero_en(c, campo, 0, 255));
}

std::int16_t entero(const Cursor& c, const QString& campo)
{
    return std::int16_t(entero_en(c, campo, std::numeric_limits<std::int16_t>::min(),
                                  std::numeric_limits<std::int16_t>::max()));
}

QString texto(const Cursor& c, const QString& campo)
{
    return no_nulo(c, campo).toString();
}

// "Opciones"/"DecimalesTotalDocumento": 2 when empty; a text that is not a number, or a number
// outside 0..255, is a failure.
std::uint8_t decimales_total()
{
    const QString t = lee_ajuste(ajuste::DecimalesTotalDocumento);
    if (t.isEmpty())
        return 2;
    const auto n = numero_de_ajuste(t);
    if (!n)
        throw ErrorTPV(nerror::TipoNoCoincide,
                       QStringLiteral("No coinciden los tipos en \"DecimalesTotalDocumento\""));
    const double r = std::nearbyint(*n);
    if (r < 0 || r > 255)
        throw ErrorTPV(nerror::Desbordamiento, QStringLiteral("Desbordamiento en \"DecimalesTotalDocumento\""));
    return std::uint8_t(r);
}

// The options of the company into the globals and its code and name into the caption, all at
// once (also when the options are read again, after a restore).
void aplica(const LecturaEmpresa& l)
{
    static_cast<OpcionesEmpresa&>(vp()) = l.opciones;
    pon_titulo_principal(titulo_empresa(l.codigo, l.nombre));
}

// The options and the name from the company record of an open file.
LecturaEmpresa lee_opciones(QSqlDatabase db)
{
    Cursor c(db, TablaEmpresa);
    primer_registro(c);
    LecturaEmpresa l;
    OpcionesEmpresa& o = l.opciones;
    o.MonedaDual = booleano(c, QStringLiteral("Dual"));
    o.AvisarRiesgo = booleano(c, QStringLiteral("Avisar Riesgo"));
    o.ActualizarPVP = booleano(c, QStringLiteral("Actualizar PVP"));
    o.PreguntarTalla = booleano(c, QStringLiteral("Preguntar Talla"));
    o.TicketsRapidos = booleano(c, QStringLiteral("Tickets Rapidos"));
    o.ClienteTickets = largo(c, QStringLiteral("Cliente Tickets"));
    o.ClienteTarjeta = largo(c, QStringLiteral("Cliente Tarjeta"));
    o.CajaRecibos = largo(c, QStringLiteral("Caja Recibos"));
    o.CajaPagos = largo(c, QStringLiteral("Caja Pagos"));
    o.EstadoRecibos = texto(c, QStringLiteral("Estado"));
    o.DecimalesPesetas = byte(c, QStringLiteral("Decimales Pesetas"));
    o.DecimalesEuros = byte(c, QStringLiteral("Decimales Euros"));
    o.DecimalesCantidades = byte(c, QStringLiteral("Decimales Cantidades"));
    o.DecimalesDescuento = byte(c, QStringLiteral("Decimales Descuento"));
    o.DecimalesTotal = decimales_total();
    o.MonedaPrincipal = entero(c, QStringLiteral("Moneda Principal"));
    l.codigo = c.valor(QStringLiteral("Codigo"));
    l.nombre = c.valor(QStringLiteral("Nombre"));
    return l;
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

QString texto_fallo_empresa(const ErrorTPV& e, const QString& fichero)
{
    const QString f = QFileInfo(fichero).fileName().toUpper();
    switch (fallo_fichero(e)) {
    case FalloFichero::Ninguno: break;
    case FalloFichero::NoEncontrado: return QStringLiteral("No se encuentra el fichero de empresa %1.").arg(f);
    case FalloFichero::NoEsBaseDatos: return QStringLiteral("El fichero %1 no es un fichero de empresa.").arg(f);
    case FalloFichero::Danado:
        return QStringLiteral("El fichero %1 está dañado y no se puede abrir. Recupere la empresa de una copia de "
                              "seguridad.")
            .arg(f);
    case FalloFichero::Ocupado:
        return QStringLiteral("El fichero %1 está ocupado: otro programa lo está modificando. Espere un momento y "
                              "vuelva a intentarlo.")
            .arg(f);
    case FalloFichero::SoloLectura:
        return QStringLiteral("El fichero %1 o su carpeta son de solo lectura: no se podría guardar ningún cambio. "
                              "Compruebe sus permisos y vuelva a intentarlo.")
            .arg(f);
    case FalloFichero::Inaccesible:
        return QStringLiteral("No se puede leer el fichero %1. Compruebe el disco y los permisos del fichero.").arg(f);
    }
    return {};
}

namespace {

QString entre_comillas(const QString& nombre)
{
    return QLatin1Char('"') + nombre + QLatin1Char('"');
}

// "UNIQUE constraint failed: Clientes.Codigo, Clientes.Nombre" and the like: the table and its
// fields, read from the engine's text after `marca`; empty when the text has another form.
QPair<QString, QStringList> tabla_y_campos(const QString& texto, QLatin1String marca)
{
    const qsizetype i = texto.indexOf(marca);
    if (i < 0)
        return {};
    QString tabla;
    QStringList campos;
    for (const QString& parte : texto.mid(i + marca.size()).split(QStringLiteral(", "))) {
        const qsizetype punto = parte.indexOf(QLatin1Char('.'));
        if (punto <= 0)
            return {};
        if (tabla.isEmpty())
            tabla = parte.left(punto);
        campos << entre_comillas(parte.mid(punto + 1).trimmed());
    }
    return {tabla, campos};
}

QString causa_restriccion(const QString& texto)
{
    if (const auto [tabla, campos] = tabla_y_campos(texto, QLatin1String("UNIQUE constraint failed: "));
        !tabla.isEmpty())
        return QStringLiteral("la tabla %1 tiene registros repetidos en %2")
            .arg(entre_comillas(tabla), campos.join(QStringLiteral(", ")));
    if (const auto [tabla, campos] = tabla_y_campos(texto, QLatin1String("NOT NULL constraint failed: "));
        !tabla.isEmpty())
        return QStringLiteral("la tabla %1 tiene registros sin valor en %2")
            .arg(entre_comillas(tabla), campos.join(QStringLiteral(", ")));
    if (texto.contains(QLatin1String("CHECK constraint failed")))
        return QStringLiteral("un registro no cumple una condición que el fichero impone");
    return QStringLiteral("un registro no cumple las reglas de su tabla");
}

}  // namespace

QString causa_en_palabras(const ErrorTPV& e)
{
    if (e.motor() == 0)
        return e.descripcion();
    QString causa;
    switch (fallo_fichero(e)) {
    case FalloFichero::NoEncontrado: causa = QStringLiteral("no se encuentra el fichero"); break;
    case FalloFichero::NoEsBaseDatos: causa = QStringLiteral("no es una base de datos"); break;
    case FalloFichero::Danado: causa = QStringLiteral("el fichero está dañado"); break;
    case FalloFichero::Ocupado:
        causa = QStringLiteral("el fichero está ocupado: otro programa lo está modificando");
        break;
    case FalloFichero::SoloLectura: causa = QStringLiteral("el fichero o su carpeta son de solo lectura"); break;
    case FalloFichero::Inaccesible:
        causa = QStringLiteral("no se puede leer o escribir el fichero (el disco o los permisos)");
        break;
    case FalloFichero::Ninguno:
        causa = (e.motor() & 0xff) == SQLITE_CONSTRAINT
                    ? causa_restriccion(e.descripcion())
                    : QStringLiteral("la base de datos ha rechazado la operación");
        break;
    }
    qWarning() << "Fallo de la base de datos:" << e.descripcion();
    return causa;
}

void informa_fallo_empresa(const std::exception& e, const QString& fichero)
{
    const auto* error = dynamic_cast<const ErrorTPV*>(&e);
    const QString texto = error ? texto_fallo_empresa(*error, fichero) : QString();
    if (texto.isEmpty()) {
        if (error && error->motor() != 0)
            informa_error(error->numero(), QStringLiteral("No se puede leer la empresa del fichero %1: %2")
                                               .arg(QFileInfo(fichero).fileName().toUpper(), causa_en_palabras(*error)));
        else
            informa_error(e);
        return;
    }
    // The engine's words stay in the log, for whoever looks after the machine.
    qWarning() << "No se puede abrir" << fichero << ":" << error->descripcion();
    mensaje(texto, Icono::Exclamacion);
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
        primer_registro(c);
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

LecturaEmpresa lee_opciones_conexion(QSqlDatabase db)
{
    return lee_opciones(std::move(db));
}

LecturaEmpresa lee_opciones_empresa(const QString& ruta)
{
    LecturaEmpresa l;
    lee_fichero(ruta, [&l](QSqlDatabase db) { l = lee_opciones(db); });
    return l;
}

}  // namespace tpv

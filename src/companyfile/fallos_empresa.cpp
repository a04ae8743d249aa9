/*
 * Turns failures met while opening or working on a company file into Spanish sentences for the
 * user. The kind of failure given by `fallo_fichero` picks the words: whole sentences that name
 * the file, or short causes to be placed inside another message. Broken table rules are explained
 * by reading the table and fields out of the engine's own English text. `informa_fallo_empresa`
 * ties these together: it tries the full sentence first, falls back on the short cause, and shows
 * the result, while the engine's wording goes to the log.
 */
#include "companyfile/fallos_empresa.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "platform/dialogos.h"
#include "platform/errores.h"

#include <QFileInfo>
#include <QPair>
#include <QStringList>
#include <QtDebug>
#include <sqlite3.h>

namespace tpv {

// An empty result means that the failure is not one of the known file failures;
// `informa_fallo_empresa` relies on this to choose its other messages.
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
        // A full disk in the words it has wherever the engine meets one.
        if ((e.motor() & 0xff) == SQLITE_FULL)
            return texto_motor(e.motor(), f) + QLatin1Char('.');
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
    // For "UNIQUE constraint failed: Clientes.Codigo, Clientes.Nombre" the text after the mark
    // splits into two parts, giving the table Clientes and the fields "Codigo" and "Nombre", each
    // in quotes.
    const qsizetype i = texto.indexOf(marca);
    if (i < 0)
        return {};
    QString tabla;
    QStringList campos;
    for (const QString& parte : texto.mid(i + marca.size()).split(QStringLiteral(", "))) {
        const qsizetype punto = parte.indexOf(QLatin1Char('.'));
        // One part without a table before its dot discards the whole result, so the user never
        // sees half a list. SQLite writes such a text for an index on an expression, naming the
        // index instead of the fields.
        if (punto <= 0)
            return {};
        if (tabla.isEmpty())
            tabla = parte.left(punto);
        campos << entre_comillas(parte.mid(punto + 1).trimmed());
    }
    return {tabla, campos};
}

// Tries the most precise wording first. An empty table name means that the mark was absent or the
// text had another form, and the next test follows; a foreign key failure, which names no table,
// ends in the general sentence.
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

// A full disk is known in two ways: by the engine's code, or by the program's own number, which
// `error_sin_espacio` gives to the errors it builds.
bool sin_espacio(const ErrorTPV& e)
{
    return (e.motor() & 0xff) == SQLITE_FULL || e.numero() == ErrorDiscoLleno;
}

// `para` completes the sentence after "para", so it has to be a phrase such as "guardar la copia",
// with no full stop.
ErrorTPV error_sin_espacio(const QString& para)
{
    return ErrorTPV(ErrorDiscoLleno,
                    QStringLiteral("No queda espacio en el disco para %1; libere espacio y vuelva a intentarlo").arg(para));
}

// The causes written here start in lower case and have no full stop, because they follow a colon
// in the caller's message.
QString causa_en_palabras(const ErrorTPV& e)
{
    // Without an engine code the description is the program's own text, so it is passed on
    // unchanged and not logged.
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
        causa = sin_espacio(e) ? QStringLiteral("no queda espacio en el disco")
                               : QStringLiteral("no se puede leer o escribir el fichero (el disco o los permisos)");
        break;
    case FalloFichero::Ninguno:
        // SQLite keeps the primary code in the low byte of an extended one: a UNIQUE failure is
        // 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT. Comparing the whole number would miss
        // it.
        causa = (e.motor() & 0xff) == SQLITE_CONSTRAINT
                    ? causa_restriccion(e.descripcion())
                    : QStringLiteral("la base de datos ha rechazado la operación");
        break;
    }
    // The phrase returned leaves out the engine's details, so they are logged here.
    qWarning() << "Fallo de la base de datos:" << e.descripcion();
    return causa;
}

void informa_fallo_empresa(const std::exception& e, const QString& fichero)
{
    // The pointer form of the cast gives null for any other exception instead of throwing; `texto`
    // then stays empty and the plain report is used.
    const auto* error = dynamic_cast<const ErrorTPV*>(&e);
    const QString texto = error ? texto_fallo_empresa(*error, fichero) : QString();
    // A text that is not empty can only come from an `ErrorTPV`, so past this block `error` is
    // never null.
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

}  // namespace tpv

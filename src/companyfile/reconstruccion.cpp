#include "companyfile/reconstruccion.h"

#include "companyfile/actualizacion.h"
#include "companyfile/apertura.h"
#include "companyfile/bloqueo.h"
#include "companyfile/contenido.h"
#include "companyfile/fallos_empresa.h"
#include "companyfile/plantilla.h"
#include "companyfile/reparacion.h"
#include "data/adjunto.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/valores.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <optional>

#include <sys/stat.h>

namespace tpv {

namespace {

const QByteArray CabeceraSQLite("SQLite format 3\0", 16);

[[noreturn]] void rechaza(const QString& causa)
{
    throw ErrorTPV(nerror::BaseDatos, causa);
}

// The new file could not be written (the disk, the folder): said as such, not as a fault of the
// backup.
[[noreturn]] void falla_nuevo(const QString& nuevo, const ErrorTPV& e)
{
    throw ErrorTPV(ErrorAccesoRuta,
                   QStringLiteral("No se ha podido escribir la empresa restaurada en %1 (%2)").arg(nuevo, causa_en_palabras(e)),
                   e.motor());
}

// A plain file that begins as an SQLite database does; a link is never followed.
void comprueba_forma(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (info.isSymLink() || !info.isFile())
        rechaza(QStringLiteral("no es un fichero normal"));
    QByteArray cabecera;
    try {
        cabecera = lee_cabecera(ruta, int(CabeceraSQLite.size())).bytes;
    } catch (const ErrorTPV&) {
    }
    if (cabecera != CabeceraSQLite)
        rechaza(QStringLiteral("no es un fichero de base de datos"));
}

QString esquema_o_main(const QString& esquema)
{
    return esquema.isEmpty() ? QStringLiteral("main") : esquema;
}

bool integro(QSqlDatabase db, const QString& esquema)
{
    QSqlQuery q = ejecuta(db, QStringLiteral("PRAGMA ") + nombre_sql(esquema_o_main(esquema)) +
                                  QStringLiteral(".integrity_check"));
    return q.next() && q.value(0).toString() == QLatin1String("ok");
}

// The backup's file (the connection's own, or the one attached under `esquema`): sound, and every
// row of it with a place in the company file, each value in its field.
void comprueba_contenido(QSqlDatabase db, const QString& esquema)
{
    QString causa;
    try {
        causa = integro(db, esquema) ? impide_restaurar(db, esquema)
                                     : QStringLiteral("la comprobación de integridad ha fallado");
        if (causa.isEmpty())
            causa = valor_sin_sitio(db, esquema);
    } catch (const ErrorTPV& e) {
        causa = causa_en_palabras(e);
    }
    if (!causa.isEmpty())
        rechaza(causa);
}

bool tiene_rowid(QSqlDatabase db, const QString& esquema, const QString& tabla)
{
    return valor_unico(db, QStringLiteral("SELECT wr FROM pragma_table_list WHERE schema = ? AND name = ?"),
                       {esquema, tabla})
               .toInt() == 0;
}

// The rows of one of the program's tables, from the backup's table `enCopia` into the new file's,
// by field name, with their rowids (the order of the rows, and the one row of a table without a
// key, stay as they were). A field the backup lacks takes its default; one it keeps under a
// temporary name comes from there.
void copia_filas(QSqlDatabase db, const FicheroAdjunto& copia, const Tabla& t, const TablaFichero& enCopia)
{
    QHash<QString, QString> propias;        // field (lower case) -> the backup's spelling
    QHash<QString, QString> provisionales;  // field (lower case) -> the column standing for it
    for (const ColumnaFichero& c : enCopia.columnas) {
        propias.insert(c.nombre.toLower(), c.nombre);
        if (const QString campo = campo_de_provisional(t, c.nombre); !campo.isEmpty())
            provisionales.insert(campo.toLower(), c.nombre);
    }
    QStringList destino, seleccion;
    for (const Campo& campo : t.campos) {
        const QString propia = propias.value(campo.nombre.toLower());
        const QString provisional = provisionales.value(campo.nombre.toLower());
        if (propia.isEmpty() && provisional.isEmpty())
            continue;
        destino << nombre_sql(campo.nombre);
        if (!propia.isEmpty() && !provisional.isEmpty())
            seleccion << QStringLiteral("coalesce(s.%1, s.%2)").arg(nombre_sql(propia), nombre_sql(provisional));
        else
            seleccion << QStringLiteral("s.") + nombre_sql(propia.isEmpty() ? provisional : propia);
    }
    if (destino.isEmpty())
        return;
    if (tiene_rowid(db, copia.alias(), enCopia.nombre)) {
        destino.prepend(QStringLiteral("rowid"));
        seleccion.prepend(QStringLiteral("s.rowid"));
    }
    ejecuta(db, QStringLiteral("INSERT INTO ") + nombre_sql(QStringLiteral("main"), t.nombre) + QStringLiteral(" (") +
                    destino.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                    seleccion.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + copia.tabla(enCopia.nombre) +
                    QStringLiteral(" AS s NOT INDEXED"));
}

// The new file, as the program makes it and with its one company record.
void comprueba_nuevo(QSqlDatabase db)
{
    QString causa;
    if (!integro(db, QString()))
        causa = QStringLiteral("la comprobación de integridad ha fallado");
    else if (causa = diferencia_con_programa(db); causa.isEmpty())
        causa = impide_restaurar(db);
    if (!causa.isEmpty())
        rechaza(QStringLiteral("la empresa hecha con ella no supera la comprobación: ") + causa);
}

}  // namespace

void comprueba_fichero_copia(const QString& ruta)
{
    comprueba_forma(ruta);
    std::optional<ConexionPrivada> con;
    try {
        con.emplace(ruta, Acceso::Lectura);
    } catch (const ErrorTPV& e) {
        if (sin_espacio(e))
            throw;  // no fault of the file
        rechaza(causa_en_palabras(e));
    }
    comprueba_contenido(con->db(), QString());
}

void reconstruye_fichero_copia(const QString& copia, const QString& nuevo)
{
    comprueba_forma(copia);
    try {
        crea_fichero(nuevo, catalogo());
    } catch (const ErrorTPV& e) {
        falla_nuevo(nuevo, e);
    }
    try {
        // The mode of a file the program makes, whatever the engine gives a new file.
        if (::chmod(QFile::encodeName(nuevo).constData(), mode_t(modo_fichero_nuevo())) != 0)
            rechaza(QStringLiteral("no se le pueden dar los permisos de un fichero nuevo"));
        ConexionPrivada con(nuevo);
        const QSqlDatabase db = con.db();
        {
            FicheroAdjunto origen(db, copia, true);
            comprueba_contenido(db, origen.alias());
            const EsquemaFichero antes = lee_esquema(db, origen.alias());
            {
                Transaccion tr(db);
                for (const Tabla* t : catalogo().del_fichero(QString()))
                    if (const TablaFichero* enCopia = antes.tabla(t->nombre))
                        copia_filas(db, origen, *t, *enCopia);
                rellena_totales_que_faltan(db, antes);
                tr.confirma();
            }
            origen.separa();
        }
        comprueba_nuevo(db);
        vuelca_diario(db);
    } catch (const ErrorTPV& e) {
        quita_fichero(nuevo);
        if (e.motor() == 0)
            throw;
        switch (fallo_fichero(e)) {
        case FalloFichero::Ocupado:
        case FalloFichero::SoloLectura:
        case FalloFichero::Inaccesible: falla_nuevo(nuevo, e);
        default: rechaza(causa_en_palabras(e));
        }
    }
}

}  // namespace tpv

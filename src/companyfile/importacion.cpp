#include "companyfile/importacion.h"

#include "companyfile/contenido.h"
#include "companyfile/segundo_plano.h"
#include "data/adjunto.h"
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "platform/errores.h"
#include "platform/reloj_arena.h"
#include "platform/panel_mensaje.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <optional>

namespace tpv {

namespace importacion {

QString sin_signo(const QString& campo)
{
    return campo.startsWith(QLatin1Char('-')) ? campo.mid(1) : campo;
}

// The fields of `tabla` that both files have, in the target's order.
QList<CampoComun> campos_comunes(QSqlDatabase db, const FicheroAdjunto& origen, const QString& tabla)
{
    const QStringList enDestino = columnas(db, tabla);
    if (enDestino.isEmpty())
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("No existe la tabla \"%1\" en el fichero de destino").arg(tabla));
    const QStringList enOrigen = columnas(db, tabla, origen.alias());
    if (enOrigen.isEmpty())
        throw ErrorTPV(nerror::BaseDatos,
                       QStringLiteral("No existe la tabla \"%1\" en el fichero %2")
                           .arg(tabla, QFileInfo(origen.ruta()).fileName()));
    QHash<QString, QString> porNombre;
    for (const QString& c : enOrigen)
        porNombre.insert(c.toLower(), c);
    QList<CampoComun> r;
    for (const QString& c : enDestino)
        if (const auto it = porNombre.constFind(c.toLower()); it != porNombre.cend())
            r.append({c, *it});
    return r;
}

const CampoComun* busca_comun(const QList<CampoComun>& campos, const QString& nombre)
{
    for (const CampoComun& c : campos)
        if (c.destino.compare(nombre, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

bool tiene_filas(QSqlDatabase db, const QString& tablaSql, const QString& condicion)
{
    return valor_unico(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + tablaSql + QStringLiteral(" AS s") +
                               (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion) +
                               QLatin1Char(')'))
               .toInt() != 0;
}

void avisa_importando(const QString& tabla)
{
    escribe_panel(1, QStringLiteral("Importando ") + tabla + QStringLiteral(" ... "));
    // On the window thread the copy runs inside one transaction without yielding: the text is
    // painted now. From a worker thread the window thread shows it.
    pinta_panel(1);
}

// The statement that copies the rows of a keyed table that meet `condicion` (SQL over the source
// alias "s"), in key order: a row whose key the target has overwrites it, any other is added.
QString sql_copia_filas(const FicheroAdjunto& origen, const Tabla& t, const QList<CampoComun>& campos,
                        const QString& condicion)
{
    QStringList clave, orden;
    for (const QString& f : t.clave()->campos) {
        const CampoComun* c = busca_comun(campos, sin_signo(f));
        if (!c)
            throw ErrorTPV(nerror::BaseDatos,
                           QStringLiteral("Falta el campo \"%1\" de la tabla \"%2\" en uno de los ficheros")
                               .arg(sin_signo(f), t.nombre));
        clave << nombre_sql(c->destino);
        orden << QStringLiteral("s.") + nombre_sql(c->origen);
    }
    QStringList destino, seleccion, cambios;
    for (const CampoComun& c : campos) {
        destino << nombre_sql(c.destino);
        seleccion << QStringLiteral("s.") + nombre_sql(c.origen);
        cambios << nombre_sql(c.destino) + QStringLiteral(" = excluded.") + nombre_sql(c.destino);
    }
    // "WHERE" is always written: it keeps the ON CONFLICT clause from reading as a join's ON.
    return QStringLiteral("INSERT INTO ") + nombre_sql(QStringLiteral("main"), t.nombre) + QStringLiteral(" (") +
           destino.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") + seleccion.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM ") + origen.tabla(t.nombre) + QStringLiteral(" AS s WHERE ") +
           (condicion.isEmpty() ? QStringLiteral("1") : condicion) + QStringLiteral(" ORDER BY ") +
           orden.join(QStringLiteral(", ")) + QStringLiteral(" ON CONFLICT (") + clave.join(QStringLiteral(", ")) +
           QStringLiteral(") DO UPDATE SET ") + cambios.join(QStringLiteral(", "));
}

// Copies the rows of a keyed table that meet `condicion` (or every row when it is empty), as
// `sql_copia_filas` says. Returns false when there was nothing to copy.
bool copia_filas(QSqlDatabase db, const FicheroAdjunto& origen, const Tabla& t, const QString& condicion,
                 const QString& aviso)
{
    const QList<CampoComun> campos = campos_comunes(db, origen, t.nombre);
    if (!tiene_filas(db, origen.tabla(t.nombre), condicion))
        return false;
    const QString sql = sql_copia_filas(origen, t, campos, condicion);
    if (!aviso.isEmpty())
        avisa_importando(aviso);
    ejecuta(db, sql);
    return true;
}

// The one-row table: the source's first row written over the target's first row. False when the
// source has no row.
bool copia_fila_unica(QSqlDatabase db, const FicheroAdjunto& origen, const Tabla& t)
{
    const QString fuente = origen.tabla(t.nombre);
    const QString meta = nombre_sql(QStringLiteral("main"), t.nombre);
    const QList<CampoComun> campos = campos_comunes(db, origen, t.nombre);
    if (!tiene_filas(db, fuente))
        return false;
    if (!tiene_filas(db, meta))
        throw ErrorTPV(nerror::SinRegistroActual,
                       QStringLiteral("La tabla \"%1\" del fichero de destino no tiene ningún registro").arg(t.nombre));
    avisa_importando(t.nombre);
    if (campos.isEmpty())
        return true;
    QStringList destino, seleccion;
    for (const CampoComun& c : campos) {
        destino << nombre_sql(c.destino);
        seleccion << QStringLiteral("s.") + nombre_sql(c.origen);
    }
    ejecuta(db, QStringLiteral("UPDATE ") + meta + QStringLiteral(" SET (") + destino.join(QStringLiteral(", ")) +
                    QStringLiteral(") = (SELECT ") + seleccion.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                    fuente + QStringLiteral(" AS s ORDER BY s.rowid LIMIT 1) WHERE rowid = (SELECT min(rowid) FROM ") +
                    meta + QLatin1Char(')'));
    return true;
}

const Tabla& tabla_de_empresa(const QString& nombre)
{
    const Tabla* t = catalogo().tabla(nombre);
    if (!t || !t->fichero.isEmpty())
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es una tabla de las empresas").arg(nombre));
    return *t;
}

QString ruta_en_datos(const QString& ruta)
{
    return QFileInfo(QDir::current(), ruta).absoluteFilePath();
}

void rechaza_origen(const QString& ruta, const QString& causa)
{
    throw ErrorTPV(nerror::BaseDatos,
                   QStringLiteral("El fichero %1 no se puede importar: %2").arg(QFileInfo(ruta).fileName(), causa));
}

}  // namespace importacion

namespace {

using namespace importacion;

// Rows that follow their parent: (table, parent field, field of the dependent row).
struct Dependiente {
    const char* padre;
    const char* tabla;
    const char* campoPadre;
    const char* campoHijo;
};
constexpr Dependiente Dependientes[] = {
    {"Articulos", "Articulos Compuestos", "Referencia", "Articulo"},
    {"Articulos", "Articulos por Tallas", "Referencia", "Articulo"},
    {"Formatos Impresion Documentos", "Campos Impresion Documentos", "Codigo", "Codigo"},
};

// The rows of `dependiente` whose `campoHijo` names a row of `padre` in the source.
QString condicion_dependientes(const FicheroAdjunto& origen, const QString& padre, const QString& campoPadre,
                               const QString& campoHijo)
{
    return QStringLiteral("s.") + nombre_sql(campoHijo) + QStringLiteral(" IN (SELECT ") + nombre_sql(campoPadre) +
           QStringLiteral(" FROM ") + origen.tabla(padre) + QLatin1Char(')');
}

// The copy of `importa_tabla`, on the worker thread: one transaction that may run long.
void importa_en_segundo_plano(const QString& origen, const QString& destino, const QString& tabla)
{
    ConexionPrivada con(destino);
    // Attached before the transaction and let go after it: the engine refuses to detach
    // a file that a transaction has read.
    FicheroAdjunto adjunto(con.db(), origen);
    {
        Transaccion tr(con.db());
        copia_tabla(con.db(), adjunto, tabla);
        tr.confirma();
    }
    adjunto.separa();
}

}  // namespace

using namespace importacion;

void importacion::comprueba_tablas(QSqlDatabase db, const FicheroAdjunto& origen, const QString& tabla)
{
    QStringList tablas{tabla};
    for (const Dependiente& d : Dependientes)
        if (tabla == QLatin1String(d.padre))
            tablas << QString::fromLatin1(d.tabla);
    for (const QString& t : tablas)
        if (columnas(db, t, origen.alias()).isEmpty())
            throw ErrorTPV(nerror::BaseDatos, QStringLiteral("La empresa de origen no tiene la tabla \"%1\".").arg(t));
}

void importacion::comprueba_valores(QSqlDatabase db, const FicheroAdjunto& origen, const QString& tabla)
{
    QString causa = valor_sin_sitio(db, origen.alias(), tabla);
    for (const Dependiente& d : Dependientes)
        if (causa.isEmpty() && tabla == QLatin1String(d.padre))
            causa = valor_sin_sitio(db, origen.alias(), QString::fromLatin1(d.tabla),
                                    condicion_dependientes(origen, tabla, QString::fromLatin1(d.campoPadre),
                                                           QString::fromLatin1(d.campoHijo)));
    if (!causa.isEmpty())
        rechaza_origen(origen.ruta(), causa);
}

void copia_tabla(QSqlDatabase db, const FicheroAdjunto& origen, const QString& tabla)
{
    if (!en_transaccion(db))
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("La importación necesita una transacción abierta"));
    const Tabla& t = tabla_de_empresa(tabla);
    comprueba_valores(db, origen, t.nombre);
    if (!t.clave()) {
        copia_fila_unica(db, origen, t);
        return;
    }
    if (!copia_filas(db, origen, t, QString(), t.nombre))
        return;

    for (const Dependiente& d : Dependientes) {
        if (t.nombre != QLatin1String(d.padre))
            continue;
        const Tabla& hija = tabla_de_empresa(QString::fromLatin1(d.tabla));
        copia_filas(db, origen, hija,
                    condicion_dependientes(origen, t.nombre, QString::fromLatin1(d.campoPadre),
                                           QString::fromLatin1(d.campoHijo)),
                    QString());
    }
}

bool importa_tabla(const QString& origen, const QString& destino, const QString& tabla)
{
    std::optional<ErrorTPV> fallo;
    {
        RelojArena reloj;
        try {
            for (const QString& f : {origen, destino})
                if (!acepta_fichero_adjunto(f))
                    throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es un fichero de empresa").arg(f));
            if (ruta_en_datos(origen) == ruta_en_datos(destino))
                throw ErrorTPV(nerror::ArgumentoNoValido,
                               QStringLiteral("El fichero de origen y el de destino son el mismo"));
            tabla_de_empresa(tabla);
            en_segundo_plano([&] { importa_en_segundo_plano(origen, destino, tabla); });
        } catch (const ErrorTPV& e) {
            fallo = e;
        } catch (const std::exception& e) {
            fallo = ErrorTPV(nerror::ArgumentoNoValido, QString::fromUtf8(e.what()));
        }
    }
    // Reported once everything is closed and rolled back: the box waits for the operator.
    escribe_panel(1, QString());
    if (fallo)
        informa_error(*fallo);
    return !fallo;
}

}  // namespace tpv

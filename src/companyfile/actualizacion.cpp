// The structure upgrade of a company file.
//
// Every table, field and index that earlier versions lacked is declared in the catalogue with
// the rest, so the upgrade is the file measured against the catalogue: each missing table is
// created, each missing field appended, each missing index made, and each table whose fields
// differ in kind or width ("NIF" of the older files was narrower) or stand in another order
// (older files have the later fields appended) is rebuilt in the catalogue's order, its rows
// copied by field name. Each of these is tested on what the file really lacks, so a file left
// half done by an earlier version (the purchase invoices with "Pedido Recibido" and the
// delivery notes without it, "C00" present and other discount fields missing) is completed,
// and a file that has everything is not touched: its structure is read once (tables, columns,
// indexes) and compared with the catalogue in memory, and nothing is written or locked.
//
// All of it is one transaction, taken (BEGIN IMMEDIATE) before the structure is read for the work:
// a failure leaves the file as it was and is reported once, and a second instance opening the
// same file meanwhile waits for the first one's transaction and then reads what it stored.
// Inside it, when the company has no record of the update "Actualizacion324" and the update
// file lies in the data folder, its print formats are imported; that import is a step of its
// own, whose failure is reported apart and leaves no record, so it is tried again at the next
// opening.

#include "companyfile/actualizacion.h"

#include "companyfile/contenido.h"
#include "companyfile/fallos_empresa.h"
#include "companyfile/lectura_opciones.h"
#include "companyfile/importacion.h"
#include "data/adjunto.h"
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "base/ajustes.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/reloj_arena.h"
#include "platform/impresoras.h"
#include "platform/panel_mensaje.h"
#include "platform/sistema.h"
#include "rules/documentos/totales.h"
#include "base/variables.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <optional>

namespace tpv {

namespace {

const QString FicheroActualizacion = QStringLiteral("ACT324.MDB");
const QString TablaActualizaciones = QStringLiteral("Actualizaciones");
const QString Actualizacion324 = QStringLiteral("Actualizacion324");
const QString TablaFormatos = QStringLiteral("Formatos Impresion Documentos");
const QString CaraCodigoBarras = QStringLiteral("3 of 9 Barcode");

QString carpeta_datos()
{
    return vp().CarpetaDatos.isEmpty() ? QDir::currentPath() : vp().CarpetaDatos;
}

// The barcode face: the machine's concern, not the file's; asked at every opening while the
// printer fonts lack it. The installer tells its own failures.
void asegura_codigo_barras()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // The barcode face is optional (the printing draws Code 39 bars itself): it is made
    // available when the shop keeps its font file in the data folder, and nothing is said when
    // the folder has none.
    if (!fuentes_impresora().contains(CaraCodigoBarras, Qt::CaseSensitive) &&
        QFileInfo::exists(QDir(vp().CarpetaDatos.isEmpty() ? QDir::currentPath() : vp().CarpetaDatos)
                              .filePath(QStringLiteral("3OF9.TTF"))))
        instala_fuente(QStringLiteral("3OF9"), QStringLiteral("3OF9.TTF"));
}


// "NIF2" is the temporary name of a widening of "NIF" by an earlier version; a widening cut off
// midway left it behind. With "NIF" still there, "NIF2" holds a copy (perhaps partial) and goes,
// filling any "NIF" that is empty; without it, "NIF2" holds the values and becomes "NIF".
void completa_ensanchamientos(QSqlDatabase db)
{
    for (const Tabla* t : catalogo().del_fichero(QString())) {
        const QString nif2 = columna_real(db, t->nombre, CampoNifProvisional);
        if (nif2.isEmpty() || campo_de_provisional(*t, nif2).isEmpty())
            continue;
        const QString nif = columna_real(db, t->nombre, CampoNif);
        if (nif.isEmpty()) {
            renombra_campo(db, t->nombre, nif2, CampoNif);
            continue;
        }
        ejecuta(db, QStringLiteral("UPDATE ") + nombre_sql(t->nombre) + QStringLiteral(" SET ") + nombre_sql(nif) +
                        QStringLiteral(" = ") + nombre_sql(nif2) + QStringLiteral(" WHERE ") + nombre_sql(nif) +
                        QStringLiteral(" IS NULL AND ") + nombre_sql(nif2) + QStringLiteral(" IS NOT NULL"));
        borra_campo(db, t->nombre, nif2);
    }
}

// True when a widening cut off midway left a "NIF2" behind in some table.
bool quedan_ensanchamientos(const EsquemaFichero& esquema)
{
    for (const Tabla* t : catalogo().del_fichero(QString())) {
        if (const TablaFichero* f = esquema.tabla(t->nombre))
            for (const ColumnaFichero& c : f->columnas)
                if (!campo_de_provisional(*t, c.nombre).isEmpty())
                    return true;
    }
    return false;
}

// The document types whose header the file has without the kept total.
QStringList tipos_sin_total(const EsquemaFichero& esquema)
{
    QStringList r;
    for (const QString& tipo : tipos_documento()) {
        const TablaFichero* f = esquema.tabla(QStringLiteral("Cabecera ") + tipo);
        if (!f)
            continue;
        bool tiene = false;
        for (const ColumnaFichero& c : f->columnas)
            tiene = tiene || c.nombre.compare(QLatin1String(CampoTotalDocumento), Qt::CaseInsensitive) == 0;
        if (!tiene)
            r << tipo;
    }
    return r;
}

void rellena_totales(QSqlDatabase db, const QStringList& tipos)
{
    const OpcionesEmpresa antes = vp();
    struct Repone {
        const OpcionesEmpresa& o;
        ~Repone() { static_cast<OpcionesEmpresa&>(vp()) = o; }
    } repone{antes};
    try {
        static_cast<OpcionesEmpresa&>(vp()) = lee_opciones_conexion(db).opciones;
    } catch (const std::exception&) {
        // a file without its company record: the totals take the options in use
    }
    for (const QString& tipo : tipos)
        guarda_totales_tipo(db, tipo);
}

// True when the company has no record of the update (also when it has no table of updates yet).
bool falta_actualizacion_324(QSqlDatabase db, const EsquemaFichero& esquema)
{
    const TablaFichero* t = esquema.tabla(TablaActualizaciones);
    bool conCampo = false;
    for (const ColumnaFichero& c : t ? t->columnas : QList<ColumnaFichero>())
        conCampo = conCampo || c.nombre.compare(QLatin1String("Numero Actualizacion"), Qt::CaseInsensitive) == 0;
    if (!conCampo)
        return true;
    return valor_unico(db,
                       QStringLiteral("SELECT 1 FROM ") + nombre_sql(TablaActualizaciones) + QStringLiteral(" WHERE ") +
                           nombre_sql(QStringLiteral("Numero Actualizacion")) + QStringLiteral(" = ?"),
                       {Actualizacion324})
        .isNull();
}

// True when the structure of the file lacks something of the catalogue or keeps a widening cut off
// midway.
bool necesita_cambios(const EsquemaFichero& esquema)
{
    return quedan_ensanchamientos(esquema) || hay_que_completar(compara_esquema(esquema, catalogo()), true, true);
}

// A failed upgrade told in plain words: a file in use, damaged or read-only as the opening tells
// it; any other failure with what is wrong with which file and what the operator can do.
void informa_fallo_actualizacion(const ErrorTPV& e, const QString& ruta)
{
    if (!texto_fallo_empresa(e, ruta).isEmpty()) {
        informa_fallo_empresa(e, ruta);
        return;
    }
    mensaje(QStringLiteral("No se ha podido poner al día la estructura del fichero %1: %2. El fichero se conserva "
                           "tal como estaba y la empresa no se ha abierto. Recupere la empresa de una copia de "
                           "seguridad o repare la base de datos.")
                .arg(QFileInfo(ruta).fileName().toUpper(), causa_en_palabras(e)),
            Icono::Exclamacion);
}

}  // namespace

void rellena_totales_que_faltan(QSqlDatabase db, const EsquemaFichero& antes)
{
    if (const QStringList sinTotal = tipos_sin_total(antes); !sinTotal.isEmpty())
        rellena_totales(db, sinTotal);
}

bool actualiza_estructura(const QString& ruta)
{
    asegura_codigo_barras();

    std::optional<ErrorTPV> fallo;            // the upgrade failed: nothing of it stays
    std::optional<ErrorTPV> falloImportacion;  // only the update's import failed
    bool importado = false;
    {
        RelojArena reloj;
        try {
            ConexionPrivada con(ruta);
            const QSqlDatabase db = con.db();
            const QString rutaActualizacion = QDir(carpeta_datos()).filePath(FicheroActualizacion);
            const bool hayActualizacion = QFileInfo(rutaActualizacion).isFile();

            // What the file needs, from its structure read once: a file that has everything is
            // only read, and takes no write lock.
            EsquemaFichero esquema = lee_esquema(db);
            const bool cambiaEstructura = necesita_cambios(esquema);

            // The update file is attached before the transaction and let go after it: the engine
            // refuses to detach a file that a transaction has read.
            std::optional<FicheroAdjunto> actualizacion;
            if (hayActualizacion && falta_actualizacion_324(db, esquema)) {
                try {
                    actualizacion.emplace(db, rutaActualizacion);
                } catch (const ErrorTPV& e) {
                    falloImportacion = e;
                }
            }

            if (cambiaEstructura || actualizacion) {
                // The write lock is taken before anything is decided. Another instance opening the
                // same file at the same time waits here until its upgrade is stored, and then
                // finds done what that one did: the structure is read again under the lock.
                Transaccion tr(db);
                olvida_columnas(db);
                esquema = lee_esquema(db);
                completa_ensanchamientos(db);
                completa_fichero(db, catalogo(), QString(), true, true);
                rellena_totales_que_faltan(db, esquema);

                if (actualizacion && falta_actualizacion_324(db, esquema)) {
                    Transaccion paso(db);
                    try {
                        copia_tabla(db, *actualizacion, TablaFormatos);
                        Escritor(db, TablaActualizaciones)
                            .inserta(ListaValores{{QStringLiteral("Numero Actualizacion"), Actualizacion324},
                                                  {QStringLiteral("Fecha"), QDate::currentDate()}});
                        paso.confirma();
                        importado = true;
                    } catch (const ErrorTPV& e) {
                        try {
                            paso.deshaz();
                        } catch (const ErrorTPV&) {
                            // the engine has rolled back already; the test below tells how far
                        }
                        // A failure the engine answers by ending the whole transaction takes the
                        // upgrade with it.
                        if (!en_transaccion(db))
                            throw;
                        falloImportacion = e;
                    }
                    escribe_panel(1, QString());
                }
                tr.confirma();
                actualizacion.reset();  // detached; a refusal now is only logged, the work is stored
            }
        } catch (const ErrorTPV& e) {
            fallo = e;
        } catch (const std::exception& e) {
            fallo = ErrorTPV(nerror::ArgumentoNoValido, QString::fromUtf8(e.what()));
        }
    }
    olvida_columnas();
    escribe_panel(1, QString());

    if (fallo) {
        informa_fallo_actualizacion(*fallo, ruta);
        return false;
    }
    if (importado)
        escribe_ajuste(ajuste::Actualizacion324, QStringLiteral("Si"));
    if (falloImportacion)
        informa_error(falloImportacion->numero(),
                      QStringLiteral("No se han podido importar los formatos de impresión de %1 (%2); se intentará "
                                     "de nuevo la próxima vez que se abra la empresa")
                          .arg(FicheroActualizacion, causa_en_palabras(*falloImportacion)));
    return true;
}

}  // namespace tpv

/*
 * Copies one master table from another company file into the target file, with the operator's say
 * over rows the target already has. Two calls only read: one gets the source company's data, the
 * other the keys both files share. The run itself checks the source, fixes the set of keys to
 * write in a temporary table and then copies in slices, all in one transaction of its own
 * connection. The operator's entry point strings these together: password, questions, then the run
 * on a worker thread. Answers travel inside the request, so nothing has to be asked while the
 * transaction is open.
 */
#include "companyfile/importacion_maestros.h"

#include "companyfile/apertura.h"
#include "companyfile/contenido.h"
#include "companyfile/importacion.h"
#include "companyfile/nueva_empresa.h"
#include "companyfile/segundo_plano.h"
#include "data/adjunto.h"
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "data/valores.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "platform/reloj_arena.h"
#include "rules/numeros/conversiones.h"
#include "rules/maestros/verificador.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>

namespace tpv {

using namespace importacion;

namespace {

// Table names are compared with these by exact, case-sensitive equality, so a spelling that
// differs from the catalogue's would silently skip the dependent rows or the prices-only mode.
const QString TablaArticulos = QStringLiteral("Articulos");
const QString TablaCompuestos = QStringLiteral("Articulos Compuestos");
const QString TablaTallas = QStringLiteral("Articulos por Tallas");
const QString TablaFormatos = QStringLiteral("Formatos Impresion Documentos");
const QString TablaElementos = QStringLiteral("Campos Impresion Documentos");
const QString TablaEmpresaOrigen = QStringLiteral("Datos Empresa");
// The keys of the rows to write, in key order (their rowids 1..n), and those the operator allowed
// to overwrite: temporary tables of the run's own connection.
const QString ClavesEscritas = QStringLiteral("temp.\"importacion_claves\"");
const QString ClavesConfirmadas = QStringLiteral("temp.\"importacion_confirmadas\"");
// Rows copied between two steps of the progress bar: at most a hundred steps.
constexpr int PasosProgreso = 100;

const Tabla& tabla_importable(const QString& nombre)
{
    // The list is asked first, because the catalogue also accepts company tables that are not
    // offered for import.
    if (!tablas_importables().contains(nombre))
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es una tabla que se pueda importar").arg(nombre));
    return tabla_de_empresa(nombre);
}

// The source file (the connection's own, or the one attached under `esquema`): with its rows in
// the program's tables and nothing in it that runs SQL; with `integridad`, sound as well (the
// run's own check, on the file it reads; showing the company does without it).
void comprueba_origen(QSqlDatabase db, const QString& esquema, const QString& ruta, bool integridad)
{
    if (integridad) {
        bool sano = false;
        {
            QSqlQuery q = ejecuta(db, QStringLiteral("PRAGMA ") +
                                          nombre_sql(esquema.isEmpty() ? QStringLiteral("main") : esquema) +
                                          QStringLiteral(".quick_check"));
            sano = q.next() && q.value(0).toString() == QLatin1String("ok");
        }
        if (!sano)
            rechaza_origen(ruta, QStringLiteral("la comprobación de integridad ha fallado"));
    }
    // An empty cause means no objection; otherwise the text becomes the second half of the refusal
    // message.
    if (const QString causa = impide_importar(db, esquema); !causa.isEmpty())
        rechaza_origen(ruta, causa);
}

void comprueba_nombre_origen(const QString& ruta)
{
    // The form of the name is judged before the disk is touched. A folder with an accepted name
    // still fails the second test, since isFile is false for it.
    if (!acepta_fichero_adjunto(ruta))
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es un fichero de empresa").arg(ruta));
    if (!QFileInfo(ruta_en_datos(ruta)).isFile())
        throw ErrorTPV(nerror::FicheroNoEncontrado, QStringLiteral("No se encuentra el fichero ") + ruta);
}

// The fields of `tabla` that the source has and the target lacks, as the result names them.
void anota_sin_destino(QSqlDatabase db, const FicheroAdjunto& origen, const QString& tabla, QStringList& r)
{
    // Names are matched without regard to case, as `campos_comunes` does, so a source field is
    // either copied or listed here, not both. Entries are appended, which lets a parent table and
    // its dependents share one list; a field "X" of "Articulos" reads "X" de "Articulos", with
    // both names in quotes.
    const QStringList enDestino = columnas(db, tabla);
    for (const QString& c : columnas(db, tabla, origen.alias()))
        if (!enDestino.contains(c, Qt::CaseInsensitive))
            r << QStringLiteral("\"%1\" de \"%2\"").arg(c, tabla);
}

const CampoComun& campo_clave(const QList<CampoComun>& campos, const Tabla& t)
{
    // Rows are told apart by the first field of the key alone; the temporary key tables have a
    // single column for it. The reference returned points into `campos`, which must outlive it.
    const QString nombre = sin_signo(t.clave()->campos.first());
    const CampoComun* c = busca_comun(campos, nombre);
    if (!c)
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("Falta el campo \"%1\" de la tabla \"%2\" en uno de los ficheros")
                                              .arg(nombre, t.nombre));
    return *c;
}

// "EXISTS (...)": the target has the key of the source row "s".
QString existe_en_destino(const Tabla& t, const CampoComun& clave)
{
    // The text leaves "s" open: it only works inside a statement that gives the source table that
    // alias.
    return QStringLiteral("EXISTS (SELECT 1 FROM ") + nombre_sql(QStringLiteral("main"), t.nombre) +
           QStringLiteral(" AS t WHERE t.") + nombre_sql(clave.destino) + QStringLiteral(" = s.") +
           nombre_sql(clave.origen) + QLatin1Char(')');
}

// Which source rows of a keyed table are written, by the overwrite choice.
QString condicion_escritura(const PeticionImportacion& p, const Tabla& t, const CampoComun& clave, bool soloPrecios)
{
    // With keys 1, 2 and 3 in the source, 1 and 2 in the target and 2 confirmed: Si writes 1, 2,
    // 3; No writes 3; Preguntar writes 2 and 3. For prices only, the same choices give 1 and 2;
    // nothing; and 2.
    const QString existe = existe_en_destino(t, clave);
    const QString confirmado =
        QStringLiteral("s.") + nombre_sql(clave.origen) + QStringLiteral(" IN (SELECT k FROM ") + ClavesConfirmadas +
        QLatin1Char(')');
    // Prices only: an article the target lacks is never begun (it would have no reference).
    if (soloPrecios) {
        switch (p.sobreescribir) {
        case Sobreescritura::Si: return existe;
        case Sobreescritura::No: return QStringLiteral("0");
        case Sobreescritura::Preguntar: return existe + QStringLiteral(" AND ") + confirmado;
        }
    }
    switch (p.sobreescribir) {
    case Sobreescritura::Si: return QStringLiteral("1");
    case Sobreescritura::No: return QStringLiteral("NOT ") + existe;
    case Sobreescritura::Preguntar: return QStringLiteral("(NOT ") + existe + QStringLiteral(" OR ") + confirmado + QLatin1Char(')');
    }
    // Reached only by a value outside the three choices; it selects no row, so nothing is written.
    return QStringLiteral("0");
}

// The sale prices of the articles among the rows "s" that meet `condicion`, over the target's.
QString sql_precios(const FicheroAdjunto& origen, const Tabla& t, const QList<CampoComun>& campos,
                    const CampoComun& clave, const QString& condicion)
{
    // The columns to the left of "=" go without the alias "t", which SQLite does not accept there.
    // `condicion` is joined with AND, so it must hold together as a single term.
    QStringList cambios;
    for (const CampoComun& c : campos)
        if (c.destino.startsWith(QLatin1String("PVP")))
            cambios << nombre_sql(c.destino) + QStringLiteral(" = s.") + nombre_sql(c.origen);
    // With no price field in common there is no statement to build; the caller takes the empty
    // text as nothing to run.
    if (cambios.isEmpty())
        return {};
    return QStringLiteral("UPDATE ") + nombre_sql(QStringLiteral("main"), t.nombre) + QStringLiteral(" AS t SET ") +
           cambios.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + origen.tabla(t.nombre) +
           QStringLiteral(" AS s WHERE t.") + nombre_sql(clave.destino) + QStringLiteral(" = s.") +
           nombre_sql(clave.origen) + QStringLiteral(" AND ") + condicion;
}

ResultadoImportacion importa_con_clave(QSqlDatabase db, const FicheroAdjunto& origen, const Tabla& t,
                                       const PeticionImportacion& p, const std::function<void(int)>& progreso)
{
    // Runs inside the caller's transaction: the temporary tables, the deletions and the copies are
    // confirmed or undone together.
    ResultadoImportacion r;
    // The prices-only flag counts for articles alone; with any other table it is ignored and whole
    // rows are copied.
    const bool soloPrecios = p.soloPrecios && t.nombre == TablaArticulos;
    const QList<CampoComun> campos = campos_comunes(db, origen, t.nombre);
    anota_sin_destino(db, origen, t.nombre, r.camposSinDestino);
    const CampoComun& clave = campo_clave(campos, t);
    const QString claveOrigen = QStringLiteral("s.") + nombre_sql(clave.origen);

    // Created without a test for an earlier one, so this function can run once per connection. The
    // column has no declared type, and SQLite therefore stores each key as it is bound, without
    // converting it.
    ejecuta(db, QStringLiteral("CREATE TEMP TABLE ") + ClavesConfirmadas + QStringLiteral(" (k)"));
    for (const QVariant& k : p.confirmados)
        ejecuta(db, QStringLiteral("INSERT INTO ") + ClavesConfirmadas + QStringLiteral(" (k) VALUES (?)"), {k});
    // The choice is settled before the first write. Asked again later, "NOT EXISTS" would be false
    // for rows just added, and their slices or dependent rows would be left out.
    ejecuta(db, QStringLiteral("CREATE TEMP TABLE ") + ClavesEscritas + QStringLiteral(" AS SELECT ") + claveOrigen +
                    QStringLiteral(" AS k FROM ") + origen.tabla(t.nombre) + QStringLiteral(" AS s WHERE ") +
                    condicion_escritura(p, t, clave, soloPrecios) + QStringLiteral(" ORDER BY ") + claveOrigen);
    const qint64 total = valor_unico(db, QStringLiteral("SELECT count(*) FROM ") + ClavesEscritas).toLongLong();
    // Nothing to write: no panel text and no progress, but the result still names the fields
    // without a place in the target.
    if (total == 0)
        return r;

    // Both statements take the same two parameters, the first and last rowid of the slice.
    const QString tramo = claveOrigen + QStringLiteral(" IN (SELECT k FROM ") + ClavesEscritas +
                          QStringLiteral(" WHERE rowid BETWEEN ? AND ?)");
    const QString sql = soloPrecios ? sql_precios(origen, t, campos, clave, tramo)
                                    : sql_copia_filas(origen, t, campos, tramo);
    avisa_importando(t.nombre);
    if (progreso)
        progreso(0);
    // Division rounded up: 250 rows give (250 + 99) / 100 = 3 per slice, so 84 slices, the last
    // holding row 250 alone. With 7 rows the slice is 1 and the bar goes 14, 28, 42, 57, 71, 85,
    // 100.
    const qint64 paso = std::max<qint64>(1, (total + PasosProgreso - 1) / PasosProgreso);
    for (qint64 desde = 1; desde <= total; desde += paso) {
        const qint64 hasta = std::min(total, desde + paso - 1);
        // Overwritten rows count as well as added ones; the dependent rows copied further down do
        // not.
        if (!sql.isEmpty())
            r.importados += ejecuta(db, sql, {desde, hasta}).numRowsAffected();
        if (progreso)
            progreso(int(hasta * 100 / total));
    }
    // Compositions and sizes hold no part of the article's own prices, so they stay as the target
    // has them.
    if (soloPrecios)
        return r;

    // The rows that follow the written ones. A composite article takes the source's composition
    // whole: lines of its own the source lacks would mix two compositions.
    const QString escritas = QStringLiteral(" IN (SELECT k FROM ") + ClavesEscritas + QLatin1Char(')');
    // Copies the dependent rows whose parent is among the written keys, unlike `copia_tabla`,
    // which follows every parent in the source. Finding none is ordinary, so the answer of
    // `copia_filas` is not looked at.
    const auto sigue = [&](const QString& tabla, const QString& campoHijo) {
        anota_sin_destino(db, origen, tabla, r.camposSinDestino);
        copia_filas(db, origen, tabla_de_empresa(tabla), QStringLiteral("s.") + nombre_sql(campoHijo) + escritas,
                    QString());
    };
    if (t.nombre == TablaArticulos) {
        // Must come before the copy, or it would remove the new lines. A written article with no
        // lines in the source ends up with none in the target.
        ejecuta(db, QStringLiteral("DELETE FROM ") + nombre_sql(QStringLiteral("main"), TablaCompuestos) +
                        QStringLiteral(" WHERE ") + nombre_sql(QStringLiteral("Articulo")) + escritas);
        sigue(TablaCompuestos, QStringLiteral("Articulo"));
        // Sizes are not deleted first: those the source shares are overwritten, and those only the
        // target has remain. The same goes for the elements of a print format.
        sigue(TablaTallas, QStringLiteral("Articulo"));
    } else if (t.nombre == TablaFormatos) {
        sigue(TablaElementos, QStringLiteral("Codigo"));
    }
    return r;
}

ResultadoImportacion importa_fila_unica(QSqlDatabase db, const FicheroAdjunto& origen, const Tabla& t,
                                        const PeticionImportacion& p, const std::function<void(int)>& progreso)
{
    ResultadoImportacion r;
    anota_sin_destino(db, origen, t.nombre, r.camposSinDestino);
    // The confirmation counts only under Preguntar; with No the row stays as it is.
    const bool escribe = p.sobreescribir == Sobreescritura::Si ||
                         (p.sobreescribir == Sobreescritura::Preguntar && p.descuentosConfirmados);
    // A source without a row leaves the count at 0 and reports no progress; a target without one
    // makes the copy throw.
    if (escribe && copia_fila_unica(db, origen, t)) {
        r.importados = 1;
        if (progreso)
            progreso(100);
    }
    return r;
}

bool mismo_fichero(const QString& a, const QString& b)
{
    // The canonical path has symbolic links resolved, so one file reached by two routes is
    // recognised as the same.
    const QFileInfo fa(ruta_en_datos(a)), fb(ruta_en_datos(b));
    return fa.canonicalFilePath() == fb.canonicalFilePath() || fa.absoluteFilePath() == fb.absoluteFilePath();
}

}  // namespace

const QStringList& tablas_importables()
{
    // The master tables, those a new company takes from the open one.
    return tablas_nueva_empresa();
}

QString pregunta_sobreescribir(const QVariant& codigo)
{
    return QStringLiteral("El registro con código ") + formatea(codigo) +
           QStringLiteral(" ya existe.\n¿Lo desea sobreescribir?");
}

QString pregunta_sobreescribir_descuentos()
{
    return QStringLiteral("El registro de \"Tabla Descuentos\" ya existe.\n¿Lo desea sobreescribir?");
}

EmpresaOrigen lee_empresa_origen(const QString& ruta)
{
    comprueba_nombre_origen(ruta);
    EmpresaOrigen r;
    lee_fichero(ruta_en_datos(ruta), [&](QSqlDatabase db) {
        comprueba_origen(db, QString(), ruta, false);
        Cursor c(db, TablaEmpresaOrigen);
        // A field the file lacks gives a null value instead of a failure, so a file with fewer
        // fields can still be shown.
        const auto valor = [&c](const QString& campo) { return c.tiene_campo(campo) ? c.valor(campo) : QVariant(); };
        r.codigo = valor(QStringLiteral("Codigo"));
        r.nombre = valor(QStringLiteral("Nombre"));
        r.razonSocial = valor(QStringLiteral("Razon Social"));
        r.anio = valor(QStringLiteral("Año"));
        r.contrasena = valor(QStringLiteral("Contraseña")).toString();
    });
    return r;
}

QVariantList claves_coincidentes(const PeticionImportacion& p)
{
    const Tabla& t = tabla_importable(p.tabla);
    comprueba_nombre_origen(p.origen);
    // Opened for reading: this call only gathers what has to be asked, and the run later opens its
    // own connection.
    ConexionPrivada con(ruta_en_datos(p.destino), Acceso::Lectura);
    QVariantList r;
    {
        FicheroAdjunto origen(con.db(), p.origen, true);
        comprueba_origen(con.db(), origen.alias(), p.origen, false);
        // A source that will be refused asks the operator nothing first.
        comprueba_tablas(con.db(), origen, t.nombre);
        comprueba_valores(con.db(), origen, t.nombre);
        const QList<CampoComun> campos = campos_comunes(con.db(), origen, t.nombre);
        if (!t.clave()) {
            // The one-row table: its row stands in both files or in neither.
            if (tiene_filas(con.db(), origen.tabla(t.nombre)) &&
                tiene_filas(con.db(), nombre_sql(QStringLiteral("main"), t.nombre)))
                r << QVariant();
        } else {
            const CampoComun& clave = campo_clave(campos, t);
            // The keys come as the source holds them and in key order, which is also the order of
            // the questions.
            QSqlQuery q = ejecuta(con.db(), QStringLiteral("SELECT s.") + nombre_sql(clave.origen) + QStringLiteral(" FROM ") +
                                                origen.tabla(t.nombre) + QStringLiteral(" AS s WHERE ") +
                                                existe_en_destino(t, clave) + QStringLiteral(" ORDER BY s.") +
                                                nombre_sql(clave.origen));
            while (q.next())
                r << q.value(0);
        }
    }
    return r;
}

ResultadoImportacion ejecuta_importacion(const PeticionImportacion& p, const std::function<void(int)>& progreso)
{
    const Tabla& t = tabla_importable(p.tabla);
    comprueba_nombre_origen(p.origen);
    // Tested before the target is opened for writing.
    if (mismo_fichero(p.origen, p.destino))
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("El fichero de origen y el de destino son el mismo"));
    ConexionPrivada con(ruta_en_datos(p.destino));
    ResultadoImportacion r;
    // Attached before the transaction and let go after it: the engine refuses to detach a file
    // that a transaction has read.
    FicheroAdjunto origen(con.db(), p.origen, true);
    // All the checks come before the transaction, so a refused source leaves the target unwritten.
    // They are made again although the questions made most of them, because that was on another
    // connection, closed since.
    comprueba_origen(con.db(), origen.alias(), p.origen, true);
    // The dependent tables are required even for a prices-only run, which does not copy from them.
    comprueba_tablas(con.db(), origen, t.nombre);
    comprueba_valores(con.db(), origen, t.nombre);
    {
        // A failure inside the block skips the confirmation, and nothing of the import stays in
        // the target.
        Transaccion tr(con.db());
        r = t.clave() ? importa_con_clave(con.db(), origen, t, p, progreso)
                      : importa_fila_unica(con.db(), origen, t, p, progreso);
        tr.confirma();
    }
    origen.separa();
    return r;
}

std::optional<ResultadoImportacion> importa_datos(PeticionImportacion p, const DialogoImportacion& d)
{
    // An empty answer covers both a password not accepted, told in its own message, and a failure,
    // reported at the end.
    std::optional<ResultadoImportacion> r;
    std::optional<ErrorTPV> fallo;
    try {
        const Tabla& t = tabla_importable(p.tabla);
        if (mismo_fichero(p.origen, p.destino))
            throw ErrorTPV(nerror::ArgumentoNoValido,
                           QStringLiteral("El fichero de origen y el de destino son el mismo"));
        const EmpresaOrigen empresa = lee_empresa_origen(p.origen);
        if (!empresa.contrasena.isEmpty()) {
            const RegistroEmpresa registro{empresa.codigo, empresa.nombre, empresa.contrasena};
            // Without a password callback the answer is empty, which is treated like a cancelled
            // or wrong one.
            const std::optional<QString> respuesta =
                d.contrasena ? d.contrasena(pregunta_contrasena_empresa(registro)) : std::nullopt;
            if (!respuesta || !coincide_contrasena(empresa.contrasena, *respuesta)) {
                mensaje(MensajeContrasenaOrigenIncorrecta, Icono::Informacion, Botones::Aceptar, d.titulo);
                return std::nullopt;
            }
        }
        // Asked before the transaction opens: a question box yields to events.
        p.confirmados.clear();
        // Any answers the caller left in the request are dropped: only those given below count.
        p.descuentosConfirmados = false;
        if (p.sobreescribir == Sobreescritura::Preguntar) {
            for (const QVariant& k : claves_coincidentes(p)) {
                // For the table without key the loop runs at most once, over the null value, and
                // sets the flag instead of adding a key.
                if (!t.clave())
                    p.descuentosConfirmados = pregunta_si(pregunta_sobreescribir_descuentos(), d.titulo);
                else if (pregunta_si(pregunta_sobreescribir(k), d.titulo))
                    p.confirmados << k;
            }
        }
        // Made after the last question, so the boxes above appear with the normal pointer. It ends
        // with the try block, before the error box is shown.
        RelojArena reloj;
        // The bar belongs to the window thread: what the worker reports reaches it there.
        const std::function<void(int)> avance = [&d](int porcentaje) {
            if (!d.progreso)
                return;
            QCoreApplication* app = QCoreApplication::instance();
            // The queued call carries its own copy of the callback, because it may be run after
            // this function has returned and `d` is gone.
            if (app && QThread::currentThread() != app->thread())
                QMetaObject::invokeMethod(app, [f = d.progreso, porcentaje] { f(porcentaje); }, Qt::QueuedConnection);
            else
                d.progreso(porcentaje);
        };
        en_segundo_plano([&] { r = ejecuta_importacion(p, avance); });
    } catch (const ErrorTPV& e) {
        fallo = e;
        // An error and a result must not leave together, so the result is emptied whatever the
        // worker had stored.
        r.reset();
    } catch (const std::exception& e) {
        fallo = ErrorTPV(nerror::ArgumentoNoValido, QString::fromUtf8(e.what()));
        r.reset();
    }
    // Clears the "Importando" text on success as well as on failure, and before the error box
    // waits for the operator.
    escribe_panel(1, QString());
    if (fallo)
        informa_error(*fallo);
    return r;
}

}  // namespace tpv

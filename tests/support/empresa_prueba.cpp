/*
 * Makes company and agenda files for tests, fills, ages or damages them, and reads them back. The
 * helpers that add, drop or read by path work through a `ConexionPrivada` that lives only for the
 * call, while those of `EmpresaAbierta` use the shared connection, open between `SetUp` and
 * `TearDown`. `EscritorRetenido` holds a file locked from a further connection, and `EsperaCorta`
 * shortens the wait that such a lock causes.
 */
#include "support/empresa_prueba.h"

#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "data/ddl.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "base/variables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tpv::prueba {

EscritorRetenido::EscritorRetenido(const QString& ruta, bool exclusivo)
{
    // Qt replaces a connection when another is added under the same name, so the counter gives
    // each object its own ("escritor_retenido_1", "escritor_retenido_2") and several can live
    // together.
    static int n = 0;
    nombre_ = QStringLiteral("escritor_retenido_%1").arg(++n);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
    db.setDatabaseName(ruta);
    EXPECT_TRUE(db.open());
    QSqlQuery q(db);
    // The journal mode comes first because SQLite cannot leave WAL inside a transaction, and in
    // WAL mode BEGIN EXCLUSIVE would still let readers in. The new table is a real change left
    // uncommitted.
    const QStringList pasos = exclusivo ? QStringList{"PRAGMA journal_mode = DELETE", "PRAGMA locking_mode = EXCLUSIVE",
                                                      "BEGIN EXCLUSIVE", "CREATE TABLE \"Otra\" (x)"}
                                        : QStringList{"BEGIN IMMEDIATE", "CREATE TABLE \"Otra\" (x)"};
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    for (const QString& paso : pasos)
        EXPECT_TRUE(q.exec(paso)) << qPrintable(paso) << qPrintable(q.lastError().text());
}

EscritorRetenido::~EscritorRetenido()
{
    {
        // The handle must be gone before `removeDatabase`, or Qt warns that the connection is
        // still in use; hence the inner block. The `false` keeps Qt from reopening a connection
        // that is closed.
        QSqlDatabase db = QSqlDatabase::database(nombre_, false);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre_);
}

// The setter gives back the former wait, which the destructor restores, so nested objects must end
// in reverse order.
EsperaCorta::EsperaCorta() : anterior_(fija_espera_ocupado_ms(50)) {}

EsperaCorta::~EsperaCorta()
{
    fija_espera_ocupado_ms(anterior_);
}

QString ruta_prueba(const QString& fichero)
{
    const QString carpeta = vp().CarpetaDatos.isEmpty() ? QDir::currentPath() : vp().CarpetaDatos;
    return QDir(carpeta).filePath(fichero);
}

QVariantMap opciones_habituales()
{
    return {
        {QStringLiteral("Decimales Pesetas"), 0},
        {QStringLiteral("Decimales Euros"), 2},
        {QStringLiteral("Decimales Cantidades"), 2},
        {QStringLiteral("Decimales Descuento"), 2},
        {QStringLiteral("Moneda Principal"), 2},
        {QStringLiteral("Dual"), true},
        {QStringLiteral("Estado"), QStringLiteral("Pendiente")},
    };
}

QString crea_empresa_prueba(const QString& fichero, const EmpresaPrueba& e)
{
    const QString ruta = ruta_prueba(fichero);
    crea_fichero(ruta, catalogo());
    if (e.con_registro) {
        QVariantMap registro = opciones_habituales();
        registro.insert(QStringLiteral("Codigo"), e.codigo);
        registro.insert(QStringLiteral("Nombre"), e.nombre);
        registro.insert(QStringLiteral("Año"), e.anyo);
        registro.insert(QStringLiteral("Contraseña"), e.contrasena);
        // These come last, so they replace even the code or the name set above: "Decimales Euros"
        // given as 3 overrides the usual 2.
        for (auto it = e.campos.begin(); it != e.campos.end(); ++it)
            registro.insert(it.key(), it.value());
        inserta_filas(ruta, QStringLiteral("Datos Empresa"), {registro});
    }
    return ruta;
}

void inserta_filas(const QString& ruta, const QString& tabla, const QList<QVariantMap>& filas)
{
    ConexionPrivada con(ruta);
    // One transaction covers all the rows, and `confirma` is reached only when each `inserta` has
    // returned.
    Transaccion tr(con.db());
    Escritor escritor(con.db(), tabla);
    for (const QVariantMap& f : filas)
        escritor.inserta(f);
    tr.confirma();
}

void quita_campo(const QString& ruta, const QString& tabla, const QString& campo)
{
    ConexionPrivada con(ruta);
    // A file that lacks the field lacks the indexes on it too (and SQLite keeps a column an
    // index names).
    QStringList indices;
    {
        // The names are gathered first and the query ends with its block, since SQLite refuses to
        // drop an index while a SELECT is still running on the connection. It also refuses to drop
        // the index behind a UNIQUE or PRIMARY KEY constraint, so a field with one cannot be
        // removed this way.
        Sentencia q(con.db(), QStringLiteral("SELECT DISTINCT il.name FROM pragma_index_list(?) AS il, "
                                             "pragma_index_info(il.name) AS ii WHERE ii.name = ? COLLATE NOCASE"));
        q.enlaza({tabla, campo});
        while (q.siguiente())
            indices << q.valor(0).toString();
    }
    for (const QString& i : indices)
        ejecuta(con.db(), QStringLiteral("DROP INDEX ") + nombre_sql(i));
    borra_campo(con.db(), tabla, campo);
}

void quita_tabla(const QString& ruta, const QString& tabla)
{
    ConexionPrivada con(ruta);
    ejecuta(con.db(), QStringLiteral("DROP TABLE ") + nombre_sql(tabla));
}

void dana_fichero(const QString& ruta, Dano dano, const QString& tabla)
{
    // Pages in a "-wal" would be read in place of those in the file and could hide the damage.
    ASSERT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-wal"))) << "every page in the file itself";
    QFile f(ruta);
    if (dano == Dano::Cortado) {
        ASSERT_TRUE(f.resize(f.size() / 2));
        return;
    }
    // Where each run of bytes to overwrite begins, and the bytes.
    QList<qint64> desde;
    QByteArray bytes;
    if (dano == Dano::Cabecera) {
        // SQLite keeps the page size at offset 16 as two big-endian bytes, so these read as 3,
        // while real sizes are powers of two from 512 up.
        desde << 16;
        bytes = QByteArray::fromHex("0003");  // a page size no file has
    } else {
        ConexionPrivada con(ruta);
        const qint64 pagina = valor_unico(con.db(), QStringLiteral("PRAGMA page_size")).toLongLong();
        // `tbl_name` is the owning table for an index too, so one query finds both. Views and
        // triggers have no root page and drop out.
        QSqlQuery q = ejecuta(con.db(),
                              QStringLiteral("SELECT rootpage FROM sqlite_master WHERE tbl_name = ? AND rootpage > 0"),
                              {tabla});
        // Pages count from 1: with pages of 4096 bytes, root page 5 begins at 4 * 4096 = 16384.
        while (q.next())
            desde << (q.value(0).toLongLong() - 1) * pagina;
        bytes = QByteArray(int(pagina), '\x5a');  // the kind of page no page has
    }
    // A misspelt table finds no pages, and without this check the test would go on with an
    // undamaged file.
    ASSERT_FALSE(desde.isEmpty()) << qPrintable(tabla);
    // ReadWrite keeps the rest of the contents; WriteOnly alone would empty the file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << qPrintable(ruta);
    for (const qint64 d : desde) {
        ASSERT_TRUE(f.seek(d));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
}

QStringList campos_tabla(const QString& ruta, const QString& tabla)
{
    ConexionPrivada con(ruta);
    QStringList r;
    for (const ColumnaFichero& c : columnas_fichero(con.db(), tabla))
        r << c.nombre;
    return r;
}

QVariantMap primera_fila(const QString& ruta, const QString& tabla)
{
    ConexionPrivada con(ruta);
    QVariantMap r;
    {
        Cursor c(con.db(), tabla);
        if (c.hay_registro())
            r = c.registro();
    }
    return r;
}

QString crea_agenda_prueba(const QList<QVariantMap>& filas)
{
    const QString ruta = ruta_prueba(QStringLiteral("AGENDA.MDB"));
    crea_fichero(ruta, catalogo(), QStringLiteral("AGENDA.MDB"));
    inserta_filas(ruta, QStringLiteral("Agenda"), filas);
    return ruta;
}

void EmpresaAbierta::SetUp()
{
    // `carpeta` is a member, so it is made before `SetUp` and removed after `TearDown` has closed
    // the company. Its constructor resets the globals, which is why `FicheroEmpresa` is set here.
    // A derived fixture with its own `SetUp` must call this one first.
    const QString ruta = carpeta.fichero(QStringLiteral("01.MDB"));
    crea_fichero(ruta, catalogo());
    vp().FicheroEmpresa = QStringLiteral("01.MDB");
    abre_base_datos(ruta);
}

void EmpresaAbierta::TearDown()
{
    cierra_base_datos();
}

void EmpresaAbierta::inserta(const QString& tabla, const QVariantMap& valores)
{
    Escritor(base_datos(), tabla).inserta(valores);
}

void EmpresaAbierta::inserta_parte(const QString& tabla, int codigo, const QString& nombre, const QVariantMap& otros)
{
    QVariantMap v = otros;
    // Code and name are inserted after `otros` is copied, so they win over the same keys there.
    v.insert(QStringLiteral("Codigo"), codigo);
    v.insert(tabla == QLatin1String("Clientes") || tabla == QLatin1String("Proveedores") ? QStringLiteral("Razon Social")
                                                                                          : QStringLiteral("Nombre"),
             nombre);
    inserta(tabla, v);
}

QVariantMap EmpresaAbierta::fila(const QString& tabla, int codigo)
{
    Cursor c(base_datos(), tabla, 0);
    if (!c.busca(codigo))
        return {};
    return c.registro();
}

QVariantMap EmpresaAbierta::primera_fila(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = ejecuta(base_datos(), sql, valores);
    QVariantMap m;
    // Columns of the same name share one key and the last value stays, so a join needs aliases to
    // keep both.
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            m.insert(q.record().fieldName(i), q.record().value(i));
    return m;
}

int EmpresaAbierta::filas(const QString& tabla)
{
    return int(Cursor(base_datos(), tabla, 0).cuenta());
}

}  // namespace tpv::prueba

/*
 * Builds company files in earlier shapes, filled with known rows, and reads files back so that a
 * test can compare them before and after a change. An old file is made from today's catalogue,
 * leaving out or narrowing what the lists at the top name; the nearer shapes start from a current
 * file and undo structure changes one after another. `formas_anteriores` packs each shape as a
 * name and a function that creates the file at a path. The undo steps build on one another, so
 * their order in `historia` counts. On the reading side, `datos_fichero` takes a snapshot of the
 * rows, `estructura_fichero` lists the schema, and `datos_perdidos` reports what a second snapshot
 * lost or altered.
 */
#include "fichero_antiguo.h"

#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "rules/documentos/totales.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace tpv::prueba {

namespace {

// Quotes a name as an SQL identifier, doubling any quote inside it: a"b becomes "a""b". Table,
// field and index names here hold spaces and dots, so they must go through this before they are
// joined into a statement.
QString q(const QString& nombre)
{
    QString n = nombre;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Fields that later versions appended, by table.
const QMap<QString, QStringList>& campos_posteriores()
{
    // Built on the first call and kept, since `sentencias_tabla` asks for it once per table.
    static const QMap<QString, QStringList> m = [] {
        QMap<QString, QStringList> r{
            {"Ofertas", {"Texto Mensaje", "Mensaje Oferta"}},
            {"Articulos por Tallas", {"Precio Exacto", "Porcentaje Diferencia Precio", "Importe Diferencia Precio"}},
            {"Articulos", {"Articulo Bascula", "Modificar Descripcion", "Preguntar Precio"}},
            {"Cabecera Facturas de Compra", {"Pedido Recibido"}},
            {"Cabecera Albaranes de Compra", {"Pedido Recibido"}},
            {"Cabecera Facturas de Venta", {"Pedido Servido"}},
            {"Cabecera Albaranes de Venta", {"Pedido Servido"}},
            {"Formatos Impresion Documentos", {"Longitud Descripcion", "Pagina Predeterminada"}},
            {"Datos Empresa", {"Contraseña", "Cliente Tarjeta"}},
            {"Cabecera Tickets de Venta", {"Forma de Pago", "Aplazado"}},
            {"Cajas", {"Saldo Inicial"}},
        };
        // The old discount table had only the square C11 to C55. Of the 100 names C00 to C99, the
        // 75 with a digit outside 1 to 5 are listed as later: C07 and C60 are, C35 is not.
        QStringList descuentos;
        for (int p = 0; p <= 9; ++p)
            for (int a = 0; a <= 9; ++a)
                if (!(p >= 1 && p <= 5 && a >= 1 && a <= 5))
                    descuentos << QStringLiteral("C%1%2").arg(p).arg(a);
        r.insert("Tabla Descuentos", descuentos);
        return r;
    }();
    return m;
}

// Whole tables that the old file does not get. Indexes are named as table, dot, index, the same
// form `sentencias_tabla` builds to look them up.
const QStringList kTablasPosteriores = {"Articulos por Codigos de Barras", "Actualizaciones"};
const QStringList kIndicesPosteriores = {"Articulos.ART_ZRPRO"};

// The fields of an index that later versions widened: the party index of every document header
// was on the party alone.
QStringList campos_indice_antiguo(const Tabla& t, int posicion)
{
    // `posicion` counts from 0, so 2 is the third index the catalogue declares for the table.
    // Moving a header's indexes about in the catalogue changes which one is narrowed here.
    const Indice& ix = t.indices[posicion];
    if (t.nombre.startsWith(QLatin1String("Cabecera ")) && posicion == 2)
        return {ix.campos.first()};
    return ix.campos;
}

// The column type as the old file declared it. Whole numbers and booleans become INTEGER, the
// decimal kinds and money REAL, and dates TEXT.
QString tipo_antiguo(const Tabla& t, const Campo& c)
{
    switch (c.tipo) {
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo:
    case TipoCampo::Contador:
    case TipoCampo::Booleano:
        return "INTEGER";
    case TipoCampo::Simple:
    case TipoCampo::Doble:
    case TipoCampo::Moneda:
        return "REAL";
    case TipoCampo::Texto: {
        int ancho = c.tamano;
        // In the tables listed in `TablasNif` the field was 10 wide, whatever the catalogue says
        // now. SQLite does not enforce the width; it shows only in the declared type.
        if (c.nombre == QLatin1String("NIF"))
            for (const PosicionNif& p : TablasNif)
                if (t.nombre == QLatin1String(p.tabla))
                    ancho = 10;
        return ancho > 0 ? QStringLiteral("TEXT(%1)").arg(ancho) : QStringLiteral("TEXT");
    }
    case TipoCampo::Memo:
    case TipoCampo::Fecha:
        return "TEXT";
    }
    return "TEXT";
}

// The DEFAULT clause with its leading space, ready to append after the type, or an empty string
// when the field has no default.
QString defecto_antiguo(const Campo& c)
{
    if (!c.defecto.isValid() || c.defecto.isNull())
        return {};
    switch (c.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        // Quotes inside the text are doubled, so a default of a'b is written as 'a''b' and does
        // not end the literal early.
        return " DEFAULT '" + c.defecto.toString().replace("'", "''") + "'";
    case TipoCampo::Booleano:
        return QStringLiteral(" DEFAULT %1").arg(c.defecto.toBool() ? 1 : 0);
    // A date default is left out of the old declaration even when the catalogue has one.
    case TipoCampo::Fecha:
        return {};
    default:
        return " DEFAULT " + c.defecto.toString();
    }
}

// Returns the CREATE TABLE first and its CREATE INDEX statements after it, so they must be run in
// the order given.
QStringList sentencias_tabla(const Tabla& t)
{
    const QStringList faltan = campos_posteriores().value(t.nombre);
    QStringList columnas;
    // Names of the columns really created, checked below so that no index refers to a field the
    // old table lacks.
    QSet<QString> presentes;
    for (const Campo& c : t.campos) {
        if (faltan.contains(c.nombre))
            continue;
        presentes.insert(c.nombre);
        QString d = q(c.nombre) + ' ' + tipo_antiguo(t, c) + defecto_antiguo(c);
        // TPV is not one of SQLite's built-in collations, so a connection must have it registered
        // before it can compare or index these columns. Dates are declared TEXT too but do not get
        // it.
        if (c.tipo == TipoCampo::Texto || c.tipo == TipoCampo::Memo)
            d += " COLLATE TPV";
        columnas << d;
    }
    QStringList r{"CREATE TABLE " + q(t.nombre) + " (" + columnas.join(", ") + ")"};
    for (int i = 0; i < t.indices.size(); ++i) {
        const Indice& ix = t.indices[i];
        const QString nombre = t.nombre + '.' + ix.nombre;
        if (kIndicesPosteriores.contains(nombre))
            continue;
        QStringList campos;
        bool completo = true;
        for (QString f : campos_indice_antiguo(t, i)) {
            // A leading minus in the catalogue marks a descending field: "-Fecha" gives "Fecha"
            // DESC. The sign has to go before the name is looked up or quoted.
            const bool desc = f.startsWith('-');
            if (desc)
                f = f.mid(1);
            completo = completo && presentes.contains(f);
            campos << q(f) + (desc ? " DESC" : "");
        }
        // An index with even one field that came later is dropped whole, not created on the fields
        // that remain.
        if (!completo)
            continue;
        // The first index of a table is created unique whatever its own flag says. `i` is the
        // position in the catalogue, so skipping an earlier index does not make the next one count
        // as first.
        r << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                 .arg((i == 0 || ix.unico) ? "UNIQUE " : "", q(nombre), q(t.nombre), campos.join(", "));
    }
    return r;
}

// Inserts one row given as field and value. Names, marks and values are gathered in the same pass,
// which keeps them paired, and the values are bound, so apostrophes need no care. Fields not given
// take the column's default. The map must hold at least one field, as SQLite does not accept an
// empty column list.
void inserta(QSqlDatabase db, const QString& tabla, const QVariantMap& fila)
{
    QStringList campos, marcas;
    QVariantList valores;
    for (auto it = fila.cbegin(); it != fila.cend(); ++it) {
        campos << q(it.key());
        marcas << "?";
        valores << it.value();
    }
    ejecuta(db, "INSERT INTO " + q(tabla) + " (" + campos.join(", ") + ") VALUES (" + marcas.join(", ") + ")", valores);
}

// The rows of the old file. They may name only fields the old tables have, so nothing listed in
// `campos_posteriores` can appear here. Accents, apostrophes, and fields left unset are among the
// data so that a conversion has them to preserve.
void llena(QSqlDatabase db)
{
    inserta(db, "Datos Empresa",
            {{"Codigo", 1}, {"Nombre", "Empresa Antigua"}, {"Razon Social", "Antigua S.L."}, {"Año", 2001},
             {"NIF", "B12345678"}, {"Decimales Pesetas", 0}, {"Decimales Euros", 2}, {"Moneda Principal", 2},
             {"Dual", 1}, {"Cliente Tickets", 1}, {"Estado", "Pendiente"}});
    inserta(db, "Clientes", {{"Codigo", 1}, {"Razon Social", "García López, Ana"}, {"NIF", "12345678Z"},
                              {"Poblacion", "Cádiz"}, {"Riesgo", 1500.5}, {"Antiguedad", "2001-03-15"}});
    inserta(db, "Clientes", {{"Codigo", 2}, {"Razon Social", "Muñoz e Hijos"}, {"NIF", "X1234567L"}, {"Zona", 3}});
    inserta(db, "Clientes", {{"Codigo", 3}, {"Razon Social", "O'Brien"}, {"Observaciones", "sin NIF"}});
    inserta(db, "Proveedores", {{"Codigo", 1}, {"Razon Social", "Suministros Norte"}, {"NIF", "A87654321"}});
    inserta(db, "Representantes", {{"Codigo", 1}, {"Nombre", "Luis"}, {"NIF", "11111111H"}, {"Comision", 5.0}});
    inserta(db, "Dependientes", {{"Codigo", 1}, {"Nombre", "Marta"}, {"NIF", "22222222J"}});
    inserta(db, "Cajas", {{"Codigo", 1}, {"Nombre", "Caja principal"}, {"Ubicacion", "Mostrador"}});
    inserta(db, "Articulos", {{"Referencia", "A1"}, {"Descripcion", "Tornillo"}, {"Referencia Proveedor", "RP-1"},
                               {"PVP 1", 0.25}, {"Stock", 100.0}, {"Compuesto", 0}});
    inserta(db, "Articulos", {{"Referencia", "B'2"}, {"Descripcion", "Caja de tornillos"}, {"Compuesto", 1}});
    inserta(db, "Articulos por Tallas",
            {{"Articulo", "A1"}, {"Linea", 1}, {"Talla", "M"}, {"Color", "Rojo"}, {"Cantidad", 4.0}});
    inserta(db, "Ofertas", {{"Codigo", 1}, {"Nombre", "Verano"}, {"Descuento", 10.0}, {"Validez", 1}});
    QVariantMap descuentos;
    // Each cell gets a value of its own, so a swapped or shifted one shows: C11 is 5.5, C12 is 6
    // and C55 is 27.5.
    for (int p = 1; p <= 5; ++p)
        for (int a = 1; a <= 5; ++a)
            descuentos.insert(QStringLiteral("C%1%2").arg(p).arg(a), double(p * 10 + a) / 2);
    inserta(db, "Tabla Descuentos", descuentos);
    inserta(db, "Formatos Impresion Documentos",
            {{"Codigo", 1}, {"Descripcion", "Factura"}, {"Fichero", "Facturas de Venta"}, {"Ancho", 21.0}});
    inserta(db, "Campos Impresion Documentos",
            {{"Codigo", 1}, {"Ubicacion", "Cabecera"}, {"Linea", 1}, {"Campo", "Numero"}, {"Horizontal", 2.0}});
    inserta(db, "Campos Impresion Documentos",
            {{"Codigo", 1}, {"Ubicacion", "Detalle"}, {"Linea", 1}, {"Campo", "Articulo"}, {"Fuente", "Arial"}});
    inserta(db, "Cabecera Tickets de Venta",
            {{"Numero", 1}, {"Fecha", "2003-05-01"}, {"Cliente", 1}, {"Caja", 1}, {"Entrega", 20.0}});
    for (const char* t : {"Cabecera Facturas de Compra", "Cabecera Albaranes de Compra"})
        inserta(db, t, {{"Numero", 7}, {"Fecha", "2003-06-02"}, {"Proveedor", 1}});
    for (const char* t : {"Cabecera Facturas de Venta", "Cabecera Albaranes de Venta"})
        inserta(db, t, {{"Numero", 9}, {"Fecha", "2003-06-03"}, {"Cliente", 2}, {"Razon Social", "Muñoz e Hijos"}});
}

}  // namespace

// Creates the old file at `ruta` and throws if something is already there, so an existing file is
// never written over.
void crea_fichero_antiguo(const QString& ruta)
{
    if (QFileInfo::exists(ruta))
        throw std::runtime_error("the old file exists already");
    ConexionPrivada con(ruta, true);
    QSqlDatabase db = con.db();
    // Tables and rows go in one transaction, committed only after `llena` has run.
    ejecuta(db, "BEGIN");
    for (const Tabla* t : catalogo().del_fichero(QString())) {
        if (kTablasPosteriores.contains(t->nombre))
            continue;
        for (const QString& s : sentencias_tabla(*t))
            ejecuta(db, s);
    }
    llena(db);
    ejecuta(db, "COMMIT");
}

// Creates a file with today's structure and a few linked rows. It is the starting point of the
// steps in `historia`, so its rows must survive each of them. Like the old one, it refuses a path
// that exists.
void crea_fichero_actual(const QString& ruta)
{
    if (QFileInfo::exists(ruta))
        throw std::runtime_error("the file exists already");
    crea_fichero(ruta, catalogo());
    ConexionPrivada con(ruta);
    QSqlDatabase db = con.db();
    ejecuta(db, "BEGIN");
    inserta(db, "Datos Empresa",
            {{"Codigo", 1}, {"Nombre", "Empresa Actual"}, {"Año", 2024}, {"NIF", "B87654321"}, {"Decimales Pesetas", 0},
             {"Decimales Euros", 2}, {"Decimales Cantidades", 2}, {"Decimales Descuento", 2}, {"Moneda Principal", 2},
             {"Dual", 1}, {"Cliente Tickets", 1}, {"Estado", "Pendiente"}});
    // C00 lies outside the old 5 by 5 square, so this row uses a field the old table did not have.
    inserta(db, "Tabla Descuentos", {{"C11", 5.0}, {"C00", 1.5}});
    inserta(db, "Familias", {{"Codigo", 1}, {"Nombre", "Tornillería"}});
    inserta(db, "Zonas", {{"Codigo", 3}, {"Nombre", "Norte"}});
    inserta(db, "Formas de Pago", {{"Codigo", 1}, {"Numero Pagos", 1}, {"Nombre", "Contado"}, {"Porcentaje Pago 1", 100.0}});
    inserta(db, "Tipos de Impuestos", {{"Codigo", 1}, {"Nombre", "General"}, {"IVA", 21.0}});
    inserta(db, "Clientes", {{"Codigo", 1}, {"Razon Social", "García López, Ana"}, {"NIF", "12345678Z"}, {"Zona", 3},
                              {"Forma de Pago", 1}});
    inserta(db, "Clientes", {{"Codigo", 2}, {"Razon Social", "Muñoz e Hijos"}, {"NIF", "X1234567L"}, {"Zona", 3}});
    inserta(db, "Clientes", {{"Codigo", 3}, {"Razon Social", "O'Brien"}});
    inserta(db, "Proveedores", {{"Codigo", 1}, {"Razon Social", "Suministros Norte"}, {"NIF", "A87654321"},
                                 {"Forma de Pago", 1}});
    inserta(db, "Articulos", {{"Referencia", "A1"}, {"Descripcion", "Tornillo"}, {"Familia", 1}, {"Tipo Impuesto", 1},
                               {"PVP 1", 5.25}});
    // The kept total matches the single line below: 2 units at 5.25 make 10.5.
    inserta(db, "Cabecera Facturas de Venta",
            {{"Numero", 1}, {"Fecha", "2024-03-01"}, {"Cliente", 1}, {"Moneda", 2}, {"Total Documento", 10.5}});
    inserta(db, "Lineas Facturas de Venta",
            {{"Numero", 1}, {"Linea", 1}, {"Articulo", "A1"}, {"Cantidad", 2.0}, {"Precio", 5.25}});
    // Here the total is stored as 0 and not left null, so the steps that move the total's column
    // have a real zero to carry over.
    inserta(db, "Cabecera Tickets de Venta",
            {{"Numero", 1}, {"Fecha", "2024-03-02"}, {"Cliente", 1}, {"Caja", 1}, {"Aplazado", 1}, {"Total Documento", 0.0}});
    ejecuta(db, "COMMIT");
}

namespace {

// The headers that keep their total.
QList<const Tabla*> cabeceras_con_total()
{
    // Takes its list from the catalogue, so a header that gains or loses the total field is
    // followed by the steps below without touching them.
    QList<const Tabla*> r;
    for (const Tabla* t : catalogo().del_fichero(QString()))
        if (t->nombre.startsWith("Cabecera ") && t->campo(QString::fromLatin1(CampoTotalDocumento)))
            r << t;
    return r;
}

// The indexes of a header that hold its kept total, which files from before it lacked.
QStringList sin_indices_del_total(const Tabla& t)
{
    QStringList r;
    for (const Indice& i : t.indices)
        if (i.campos.contains(QString::fromLatin1(CampoTotalDocumento)))
            r << "DROP INDEX " + q(t.nombre + '.' + i.nombre);
    return r;
}

// An index made again on `campos` alone, as earlier versions had it.
QStringList indice_anterior(const QString& tabla, const QString& indice, const QStringList& campos)
{
    QStringList c;
    for (const QString& f : campos)
        c << q(f);
    const QString nombre = q(tabla + '.' + indice);
    // The old index has to go first because the new one takes the same name. It is made without
    // UNIQUE.
    return {"DROP INDEX " + nombre, "CREATE INDEX " + nombre + " ON " + q(tabla) + " (" + c.join(", ") + ")"};
}

// One step back in the history of the structure: what turns a file of one version into the file
// of the version before it.
struct PasoAtras {
    const char* nombre;
    // Run when `formas_anteriores` asks for it; it only returns the statements and touches no
    // file.
    std::function<QStringList()> sql;
};

const QList<PasoAtras>& historia()
{
    // Newest change first. Each step expects the file as the steps above it left it, so a new
    // change of structure goes at the top.
    static const QList<PasoAtras> pasos = {
        {"sin el índice de los tickets aplazados", [] { return QStringList{"DROP INDEX \"Cabecera Tickets de Venta.CTIV_APL\""}; }},
        {"sin los índices del total",
         [] {
             // These must go before the column does, since SQLite refuses to drop a column that an
             // index uses.
             QStringList r;
             for (const Tabla* t : cabeceras_con_total())
                 r << sin_indices_del_total(*t);
             return r;
         }},
        {"con el total de valor por defecto 0",
         [] {
             QStringList r;
             for (const Tabla* t : cabeceras_con_total()) {
                 const QString tabla = q(t->nombre);
                 // SQLite cannot change the default of an existing column, so a second column is
                 // added with it, filled from the first, and renamed once the first is dropped.
                 // The total thus ends up as the last column of the table, with its values kept.
                 r << "ALTER TABLE " + tabla + " ADD COLUMN \"Total (0)\" REAL DEFAULT 0"
                   << "UPDATE " + tabla + " SET \"Total (0)\" = \"Total Documento\""
                   << "ALTER TABLE " + tabla + " DROP COLUMN \"Total Documento\""
                   << "ALTER TABLE " + tabla + " RENAME COLUMN \"Total (0)\" TO \"Total Documento\"";
             }
             return r;
         }},
        {"sin el total de los documentos",
         [] {
             QStringList r;
             for (const Tabla* t : cabeceras_con_total())
                 r << "ALTER TABLE " + q(t->nombre) + " DROP COLUMN \"Total Documento\"";
             return r;
         }},
        {"con el índice de tipos de impuesto sin la clave",
         [] { return indice_anterior("Articulos", "ART_TIM", {"Tipo Impuesto"}); }},
        {"con los índices de familias, zonas y formas de pago sin la clave",
         [] {
             // Four indexes in all, each dropped and made again, so eight statements.
             return indice_anterior("Articulos", "ART_FAM", {"Familia"}) + indice_anterior("Clientes", "CLI_ZON", {"Zona"}) +
                    indice_anterior("Clientes", "CLI_FPA", {"Forma de Pago"}) +
                    indice_anterior("Proveedores", "PRO_FPA", {"Forma de Pago"});
         }},
    };
    return pasos;
}

}  // namespace

QList<FormaAnterior> formas_anteriores()
{
    QList<FormaAnterior> r;
    // Grows with each step, so the forms go further and further back.
    QStringList atras;  // the steps back so far
    for (const PasoAtras& p : historia()) {
        atras << p.sql();
        // The list is captured by value, so each function keeps the steps known at its turn: the
        // first form drops one index, while the sixth runs all six steps over a fresh current
        // file.
        r.append({QString::fromUtf8(p.nombre), [atras](const QString& ruta) {
                      crea_fichero_actual(ruta);
                      ejecuta_sql(ruta, atras);
                  }});
    }
    r.append({"anterior a la actualización de estructura", [](const QString& ruta) { crea_fichero_antiguo(ruta); }});
    r.append({"con \"NIF2\" a medio copiar junto a \"NIF\"", [](const QString& ruta) {
                  crea_fichero_antiguo(ruta);
                  // Only client 1 has its value copied. Client 2 still has it in the old column
                  // alone, and client 3 has none, so all three cases stand side by side.
                  ejecuta_sql(ruta, {"ALTER TABLE \"Clientes\" ADD COLUMN \"NIF2\" TEXT(15) COLLATE TPV",
                                     "UPDATE \"Clientes\" SET \"NIF2\" = \"NIF\" WHERE \"Codigo\" = 1"});
              }});
    r.append({"con \"NIF\" borrado y \"NIF2\" sin renombrar", [](const QString& ruta) {
                  crea_fichero_antiguo(ruta);
                  // The copy comes before the drop, so afterwards the value exists only in "NIF2".
                  ejecuta_sql(ruta, {"ALTER TABLE \"Dependientes\" ADD COLUMN \"NIF2\" TEXT(15) COLLATE TPV",
                                     "UPDATE \"Dependientes\" SET \"NIF2\" = \"NIF\"",
                                     "ALTER TABLE \"Dependientes\" DROP COLUMN \"NIF\""});
              }});
    return r;
}

// Runs the statements in order over a single connection. No transaction is opened here, so each
// one takes effect by itself.
void ejecuta_sql(const QString& ruta, const QStringList& sentencias)
{
    ConexionPrivada con(ruta);
    for (const QString& s : sentencias)
        ejecuta(con.db(), s);
}

DatosFichero datos_fichero(QSqlDatabase db)
{
    DatosFichero r;
    QStringList tablas;
    {
        // Leaves out SQLite's own tables. The names are all read, and the query closed, before the
        // tables themselves are queried.
        QSqlQuery t = ejecuta(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
        while (t.next())
            tablas << t.value(0).toString();
    }
    for (const QString& tabla : tablas) {
        // Makes the entry even when the table has no rows, so that `datos_perdidos` also notices
        // an empty table that disappears.
        QMap<qint64, QVariantMap>& filas = r[tabla];
        // The row id comes first under an alias unlike any field name, and identifies the row
        // between one snapshot and the next.
        QSqlQuery f = ejecuta(db, "SELECT rowid AS \"(fila)\", * FROM " + q(tabla));
        while (f.next()) {
            const QSqlRecord reg = f.record();
            QVariantMap fila;
            // Starts at 1 to pass over the row id. Field names are put in lower case, so a field
            // whose name only changed case still matches.
            for (int i = 1; i < reg.count(); ++i)
                fila.insert(reg.fieldName(i).toLower(), f.value(i));
            filas.insert(f.value(0).toLongLong(), fila);
        }
    }
    return r;
}

DatosFichero datos_fichero(const QString& ruta)
{
    ConexionPrivada con(ruta);
    return datos_fichero(con.db());
}

// One line per schema object, sorted by type and name, so two files compare equal whatever order
// their objects were created in. The SQL text is compared as stored, so a different spelling of
// the same structure counts as a difference.
QStringList estructura_fichero(QSqlDatabase db)
{
    QStringList r;
    QSqlQuery s = ejecuta(db, "SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
    while (s.next())
        r << s.value(0).toString() + " " + s.value(1).toString() + ": " + s.value(2).toString();
    return r;
}

QStringList estructura_fichero(const QString& ruta)
{
    ConexionPrivada con(ruta);
    return estructura_fichero(con.db());
}

// One line for each loss or change, and an empty list when all that was in `antes` is still in
// `despues`. New tables and new fields are not reported.
QStringList datos_perdidos(const DatosFichero& antes, const DatosFichero& despues)
{
    QStringList r;
    for (auto t = antes.cbegin(); t != antes.cend(); ++t) {
        if (!despues.contains(t.key())) {
            r << "table gone: " + t.key();
            continue;
        }
        const QMap<qint64, QVariantMap>& nuevas = despues[t.key()];
        // Counts rows both ways, so added rows are reported too. One lost row out of three gives
        // two lines: the count, 3 and now 2, and the row that is gone.
        if (nuevas.size() != t.value().size())
            r << QStringLiteral("%1: %2 rows, now %3").arg(t.key()).arg(t.value().size()).arg(nuevas.size());
        for (auto f = t.value().cbegin(); f != t.value().cend(); ++f) {
            if (!nuevas.contains(f.key())) {
                r << QStringLiteral("%1: row %2 gone").arg(t.key()).arg(f.key());
                continue;
            }
            const QVariantMap& nueva = nuevas[f.key()];
            for (auto c = f.value().cbegin(); c != f.value().cend(); ++c) {
                const QVariant v = nueva.value(c.key());
                // Presence is tested apart from the value because a field that is gone reads as
                // null, and would pass for unchanged where the old value was null. Nulls are
                // compared on their own so that null and an empty text or zero do not pass for
                // each other.
                if (!nueva.contains(c.key()) || v.isNull() != c.value().isNull() || v != c.value())
                    r << QStringLiteral("%1: row %2, %3 was [%4], now [%5]")
                             .arg(t.key())
                             .arg(f.key())
                             .arg(c.key(), c.value().toString(), v.toString());
            }
        }
    }
    return r;
}

}  // namespace tpv::prueba

/*
 * Runs hand-written SQL straight through SQLite's C interface, as the yardstick the program's own
 * code is timed against. A Plano holds one connection and the statements prepared on it; callers
 * bind values by position, step, fold the row they read into a checksum and reset for the next
 * run. Failures surface as exceptions carrying SQLite's message. The rest builds SQL text for
 * document tables and currency conversion, or formats amounts and texts. The currency expressions
 * take the principal currency and the rate from vp() when the text is built, so a statement
 * prepared earlier keeps the old values.
 */
#include "plano.h"

#include "base/variables.h"
#include "data/comodines.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "rules/numeros/redondeo.h"
#include "rules/documentos/tipos_documento.h"

#include <sqlite3.h>
#include <cstdio>
#include <stdexcept>

namespace tpv::banco {

namespace {

[[noreturn]] void falla(sqlite3* db, const std::string& que)
{
    // A failed open normally still yields a handle that holds the message; it is null only when
    // SQLite could not allocate one.
    throw std::runtime_error(que + ": " + (db ? sqlite3_errmsg(db) : "sin conexión"));
}

// The exchange rate as a literal of the SQL text.
std::string relacion_literal()
{
    // QString::number ignores the locale, so the decimal mark is a point, as SQL requires.
    return QString::number(static_cast<double>(vp().RelacionMonedas), 'g', 7).toStdString();
}

}  // namespace

Plano::Plano(const QString& ruta)
{
    // Without SQLITE_OPEN_CREATE, a missing file is an error instead of a new empty database.
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        falla(db_, "open");
    if (!registra_intercalacion(db_) || !registra_comodines(db_) || !registra_redondeo(db_))
        falla(db_, "funciones");
    // Set before the first statement, so that a lock held by another connection is waited for, up
    // to five seconds, instead of failing at once.
    sqlite3_busy_timeout(db_, 5000);
    ejecuta("PRAGMA journal_mode = WAL");
}

Plano::~Plano()
{
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (sqlite3_stmt* s : sentencias_)
        sqlite3_finalize(s);
    sqlite3_close(db_);
}

void Plano::ejecuta(const char* sql)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        falla(db_, sql);
}

sqlite3_stmt* Plano::prepara(const std::string& sql)
{
    sqlite3_stmt* s = nullptr;
    // The persistent flag tells SQLite the statement will be kept and reused many times.
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        falla(db_, sql);
    sentencias_.push_back(s);
    return s;
}

void enlaza_texto(sqlite3_stmt* s, int n, const QString& texto)
{
    const QByteArray b = texto.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, since `b` is destroyed on return.
    sqlite3_bind_text(s, n, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

void enlaza(sqlite3_stmt* s, const QVariantList& valores)
{
    // SQLite rejects binding on a statement in mid-run. The reset keeps old bindings, so a shorter
    // list leaves the remaining parameters at their previous values.
    sqlite3_reset(s);
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant& v = valores[i];
        const int n = i + 1;
        if (v.isNull())
            sqlite3_bind_null(s, n);
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(s, n, v.toDouble());
        else if (v.typeId() == QMetaType::QString)
            enlaza_texto(s, n, v.toString());
        else
            sqlite3_bind_int64(s, n, v.toLongLong());
    }
}

bool paso(sqlite3_stmt* s)
{
    const int r = sqlite3_step(s);
    if (r == SQLITE_ROW)
        return true;
    // The statement is not reset here: the caller reads the row's columns first, and resets when
    // done.
    if (r != SQLITE_DONE)
        falla(sqlite3_db_handle(s), sqlite3_sql(s));
    return false;
}

void ejecuta_una(sqlite3_stmt* s, const QVariantList& valores)
{
    enlaza(s, valores);
    paso(s);
    sqlite3_reset(s);
}

void lee_fila(sqlite3_stmt* s, std::uint64_t& suma)
{
    const int n = sqlite3_column_count(s);
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(s, i)) {
        case SQLITE_INTEGER: suma += static_cast<std::uint64_t>(sqlite3_column_int64(s, i)); break;
        case SQLITE_FLOAT: suma += static_cast<std::uint64_t>(sqlite3_column_double(s, i)); break;
        case SQLITE_NULL: ++suma; break;
        default: {
            // The text is asked for before its length, so that the length is that of the UTF-8
            // form. "ABC" adds 3 + 65 = 68; an empty value adds 0 without touching the pointer.
            const unsigned char* t = sqlite3_column_text(s, i);
            const int b = sqlite3_column_bytes(s, i);
            suma += static_cast<std::uint64_t>(b) + (b > 0 ? t[0] : 0);
        }
        }
    }
}

std::string total_principal(const std::string& alias)
{
    const std::string total = alias + ".\"Total Documento\"";
    const std::string pesetas = alias + ".\"Moneda\" = 1";
    const std::string relacion = relacion_literal();
    if (vp().MonedaPrincipal == 1)
        return "(CASE WHEN " + pesetas + " THEN " + total + " ELSE " + total + " * " + relacion + " END)";
    return "(CASE WHEN " + pesetas + " THEN " + total + " / " + relacion + " ELSE " + total + " END)";
}

void abre_y_lee_empresa(const QString& ruta, std::uint64_t& suma)
{
    Plano p(ruta);
    sqlite3_stmt* s = p.prepara("SELECT * FROM \"Datos Empresa\" LIMIT 1");
    if (paso(s))
        lee_fila(s, suma);
    sqlite3_reset(s);
}

void lee_esquema(const QString& ruta, std::uint64_t& suma)
{
    Plano p(ruta);
    for (const char* sql : {
             "SELECT type, name, tbl_name FROM sqlite_schema",
             "SELECT t.name, c.name, c.type, c.\"notnull\", c.dflt_value FROM sqlite_schema AS t, "
             "pragma_table_info(t.name) AS c WHERE t.type = 'table'",
             "SELECT t.name, l.name, l.\"unique\" FROM sqlite_schema AS t, pragma_index_list(t.name) AS l "
             "WHERE t.type = 'table'",
             "SELECT i.name, x.name, x.\"desc\" FROM sqlite_schema AS i, pragma_index_xinfo(i.name) AS x "
             "WHERE i.type = 'index' AND x.key = 1",
         }) {
        sqlite3_stmt* s = p.prepara(sql);
        while (paso(s))
            lee_fila(s, suma);
        sqlite3_reset(s);
    }
}

std::string sql_tabla(const QString& nombre)
{
    return "\"" + nombre.toStdString() + "\"";
}

std::string sql_existe(const TipoDocumento& t)
{
    return "SELECT 1 FROM " + sql_tabla(t.cabecera) + " WHERE \"Numero\" = ?1";
}

std::string sql_cabecera(const TipoDocumento& t)
{
    return "SELECT * FROM " + sql_tabla(t.cabecera) + " WHERE \"Numero\" = ?1";
}

std::string sql_lineas(const TipoDocumento& t)
{
    return "SELECT * FROM " + sql_tabla(t.lineas) + " WHERE \"Numero\" = ?1 ORDER BY \"Linea\"";
}

std::string sql_suma_lineas(const TipoDocumento& t)
{
    // Rounds the gross amount, then the discounted one, but not the taxed one: 2 at 10.00 less 10
    // % gives 20.00, then 18.00, and with 21 % tax adds 21.78. With no lines the sum is NULL.
    return "SELECT SUM(redondea(redondea(\"Cantidad\" * \"Precio\", 2) * (1 - \"Descuento\" / 100), 2) "
           "* (1 + \"IVA\" / 100)) FROM " + sql_tabla(t.lineas) + " WHERE \"Numero\" = ?1";
}

std::string sql_pon_total(const TipoDocumento& t)
{
    return "UPDATE " + sql_tabla(t.cabecera) + " SET \"Total Documento\" = ?2 WHERE \"Numero\" = ?1";
}

std::string sql_inserta_linea(const TipoDocumento& t)
{
    return "INSERT INTO " + sql_tabla(t.lineas) +
           " (\"Numero\", \"Linea\", \"Articulo\", \"Descripcion\", \"Coste\", \"Talla\", \"Color\", "
           "\"Cantidad\", \"Precio\", \"Descuento\", \"IVA\", \"RE\") ";
}

std::string sql_importe_principal()
{
    // Amounts in currency 1 are rounded to whole units before the division: 1000.4 at a rate of
    // 100 becomes 1000, then 10.00.
    return "redondea(CASE WHEN d.\"Moneda\" = 1 THEN redondea(d.\"Importe\", 0) / " + relacion_literal() +
           " ELSE redondea(d.\"Importe\", 2) END, 2)";
}

qlonglong cliente_con_mas_tickets(QSqlDatabase db)
{
    return valor_unico(db, QStringLiteral("SELECT \"Cliente\" FROM \"Cabecera Tickets de Venta\" "
                                          "GROUP BY \"Cliente\" ORDER BY COUNT(*) DESC LIMIT 1"))
        .toLongLong();
}

std::string sql_principal(const std::string& importe)
{
    // `importe` is pasted in as it comes, next to `*` or `/`, so a compound expression must bring
    // its own parentheses.
    const std::string relacion = relacion_literal();
    if (vp().MonedaPrincipal == 1)
        return "redondea(CASE WHEN d.\"Moneda\" = 1 THEN " + importe + " ELSE " + importe + " * " + relacion + " END, 2)";
    return "redondea(CASE WHEN d.\"Moneda\" = 1 THEN " + importe + " / " + relacion + " ELSE " + importe + " END, 2)";
}

void importe(std::string& destino, double x)
{
    char b[48];
    const int n = std::snprintf(b, sizeof b, "%.2f", x);
    // Leaves out the decimal mark and two decimals but counts the sign. "-1234.56" has n = 8 and
    // entero = 5; the point falls before i = 2, where three digits remain, giving "-1.234,56". The
    // test against `signo` keeps "-123.00" from becoming "-.123,00".
    const int entero = n - 3;
    const int signo = b[0] == '-' ? 1 : 0;
    for (int i = 0; i < entero; ++i) {
        if (i > signo && (entero - i) % 3 == 0)
            destino += '.';
        destino += b[i];
    }
    destino += ',';
    destino.append(b + n - 2, 2);
}

void texto(std::string& destino, sqlite3_stmt* s, int c)
{
    // A NULL column gives a null pointer and appends nothing.
    if (const unsigned char* t = sqlite3_column_text(s, c))
        destino.append(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
}

}  // namespace tpv::banco

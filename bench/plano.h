#pragma once
// Plain SQLite for the benchmarks: the C interface on the same file, with the program's collation
// "TPV", COINCIDE and redondea registered (the text columns cannot be compared without them), and
// nothing else of the program in between. What each operation costs here is what the engine
// itself needs for it.

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <QSqlDatabase>

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tpv {
struct TipoDocumento;
}

namespace tpv::banco {

class Plano {
public:
    explicit Plano(const QString& ruta);
    ~Plano();
    Plano(const Plano&) = delete;
    Plano& operator=(const Plano&) = delete;

    sqlite3* h() const { return db_; }
    void ejecuta(const char* sql);
    // A statement prepared on this connection, finalized with it.
    sqlite3_stmt* prepara(const std::string& sql);

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> sentencias_;
};

// Binds values by position (1 first): whole numbers, reals, texts (UTF-8), null.
void enlaza(sqlite3_stmt* s, const QVariantList& valores);
void enlaza_texto(sqlite3_stmt* s, int n, const QString& texto);
// Steps once; true on a row. Throws on an error.
bool paso(sqlite3_stmt* s);
// Binds the values, steps once and resets: a write, or a look-up whose row is not read.
void ejecuta_una(sqlite3_stmt* s, const QVariantList& valores);
// Reads every column of the current row as a C program would (type, then the number or the
// text's bytes), folding them into `suma` so that nothing is optimised away.
void lee_fila(sqlite3_stmt* s, std::uint64_t& suma);
// The kept total ("Total Documento") of the header row `alias` in the open company's principal
// currency, as a plain program writes it: the exchange rate a literal.
std::string total_principal(const std::string& alias);
// Opens the file, registers the functions, sets WAL and reads one row of "Datos Empresa";
// closes it again. What opening a company costs the engine.
void abre_y_lee_empresa(const QString& ruta, std::uint64_t& suma);
// The file's schema: every table's columns and every index's fields, in four plain queries.
void lee_esquema(const QString& ruta, std::uint64_t& suma);
// What a plain program shows, appended to `destino`: an amount at two decimals as the labels and
// lists show it ("1.234,56"), and a column's text as the file keeps it.
void importe(std::string& destino, double x);
void texto(std::string& destino, sqlite3_stmt* s, int c);

// Statement texts of a document type's tables, named from the one document types table, as a
// plain program writes them.
std::string sql_tabla(const QString& nombre);  // the name quoted
std::string sql_existe(const TipoDocumento& t);           // SELECT 1 of header number ?1
std::string sql_cabecera(const TipoDocumento& t);         // the header of number ?1
std::string sql_lineas(const TipoDocumento& t);           // the lines of number ?1 in order
std::string sql_suma_lineas(const TipoDocumento& t);      // the lines' total with tax, number ?1
std::string sql_pon_total(const TipoDocumento& t);        // "Total Documento" = ?2 of number ?1
// "INSERT INTO <lines> (the twelve line fields) ", for the caller's VALUES or SELECT.
std::string sql_inserta_linea(const TipoDocumento& t);
// An amount of the row `d` kept in its "Moneda", in the principal currency at two decimals, as a
// plain program writes it: the rate a literal.
std::string sql_principal(const std::string& importe);
// A treasury row's "Importe" rounded to its currency, in the principal one (euros), the same way.
std::string sql_importe_principal();
// The customer who holds most tickets: the heaviest case of a customer's figures.
qlonglong cliente_con_mas_tickets(QSqlDatabase db);

}  // namespace tpv::banco

#pragma once
// Which records a print run prints, and the run itself: the records of a document header or
// treasury table chosen by up to two field conditions, by a text search on one field, or all of
// them, always in key order; then each one printed through a print format as many times in a
// row as there are copies, with a report before every print that may stop the run between two
// documents.
//
// The table must be one the catalogue declares and the fields ones the file has: no name typed
// or stored elsewhere reaches the SQL text. A condition's value always goes in as a bound
// parameter of the field's kind.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace tpv {

// The document type a header table holds: "Cabecera Facturas de Venta" -> "Facturas de Venta";
// a table without that prefix ("Recibos de Clientes", "Ingresos") is its own type.
QString tipo_de_tabla(const QString& tabla);

// The operators of a condition, in the order the print dialog offers them.
inline const QStringList OperadoresSeleccion{QStringLiteral("="),  QStringLiteral(">="), QStringLiteral("<="),
                                             QStringLiteral(">"),  QStringLiteral("<"),  QStringLiteral("<>")};

// One condition: field, operator (one of OperadoresSeleccion) and the value as typed. The value
// is read as the field's kind: a number for numeric fields (the program's number format), a
// date typed day first for date fields, text for the rest (compared as the database compares
// texts: capitals and accents alike).
struct CondicionSeleccion {
    QString campo;
    QString operador;
    QString valor;
};

// The key numbers of the records that satisfy the conditions (none: every record), in key
// order. With two conditions, `con_o` joins them with "or", otherwise with "and". Empty when the
// table cannot be read, a field or operator is unknown, or a value cannot be read as its field's
// kind (letters for a number, an empty value for a number or a date).
std::vector<std::int32_t> registros_seleccion(QSqlDatabase db, const QString& tabla,
                                              const std::vector<CondicionSeleccion>& condiciones = {},
                                              bool con_o = false);

enum class ModoBusqueda { EmpiezaPor, Contiene, TerminaPor };

// The key numbers, in key order, of the records whose field, as `formatea` shows it without a
// kind (dates day first, whole amounts grouped, yes/no fields "Si"/"No"), begins with, holds or
// ends with `texto`. Without `mayusculas` capitals and small letters are alike. An empty text
// matches every record. Empty when the table or field cannot be read.
std::vector<std::int32_t> registros_busqueda(QSqlDatabase db, const QString& tabla, const QString& campo,
                                             const QString& texto, ModoBusqueda modo, bool mayusculas);

// The number of copies typed in the copies box: an empty box, 0 or 00 mean one.
int copias_de_texto(const QString& texto);

// Told before each print: how many prints were made and how many the run holds. Returning false
// stops the run there.
using AvanceImpresion = std::function<bool(int hechas, int total)>;

// Prints every number `copias` times in a row, in order, through `imprime` (fewer than one copy
// is one); a print that fails is skipped and the run goes on. `avance` is told before each
// print and once at the end. Returns the prints tried, a failed one included.
using ImprimeRegistro = std::function<void(std::int32_t numero)>;
int imprime_registros(const std::vector<std::int32_t>& numeros, int copias, const ImprimeRegistro& imprime,
                      const AvanceImpresion& avance = {});

}  // namespace tpv

#pragma once
// The bulk modification of one numeric field over many records of a master table, and the price
// models of articles, without a window: the fields it offers, the run over the records chosen and
// the list of every record written with its value before and after.
//
// A run reads the records chosen in one query (every bound and the search text bound as values,
// table and field names only from the catalogue and the file's own column list, the components'
// sum of composite articles as a subquery of that same query), then writes the new values in one
// transaction: a failure at any record leaves every record as it was.
//
// The price models that turn prices into euros divide by the configured exchange rate and leave a
// mark of the field in the company's "Actualizaciones", in the same transaction; a field marked
// so is refused by a later run of either model, so that no price is divided twice.

#include "data/catalogo.h"
#include "rules/informes/columnas_listado.h"
#include "rules/busqueda/consulta_busqueda.h"
#include "rules/informes/listados.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace tpv {

// The values of the window's member `modelo`; 0 and any other value are a plain modification.
namespace modelo_modificacion {
inline constexpr int Tarifas = 9001;           // the "PVP" fields by an operation
inline constexpr int Compuestos = 9002;        // composite prices from their components
inline constexpr int ArticulosEuros = 9003;    // article prices to euros
inline constexpr int ComponentesEuros = 9004;  // component prices to euros
inline constexpr int Beneficios = 9005;        // prices from the margins over the last cost
}  // namespace modelo_modificacion

// True for the two models that turn prices into euros.
bool modelo_a_euros(int modelo);

enum class OperacionModificacion {
    AumentaPorcentaje,    // v + p * v / 100, p a whole number
    AumentaFijo,          // v + a
    DisminuyePorcentaje,  // v - p * v / 100
    DisminuyeFijo,        // v - a
    EstableceFijo,        // the number typed
    Funcion,              // another field of the record with an operator and a number
};

struct RangoModificacion {
    bool activo = false;
    QString campo, desde, hasta;
};

struct PeticionModificacion {
    QString tabla;
    int modelo = 0;
    QString campo;  // the field written
    OperacionModificacion operacion = OperacionModificacion::EstableceFijo;
    QString operando;       // the text of the chosen operation's box
    QString campo_funcion;  // "Función:": the other field, its operator ("+", "-", "*", "/")
    QString operador = QStringLiteral("+");
    ModoListado modo = ModoListado::Todos;
    std::array<RangoModificacion, 2> rangos;
    QString campo_busqueda;
    FormaBusqueda forma = FormaBusqueda::Contiene;
    QString texto;
    bool redondear = true;
};

// The fields a run may write, in the table's order: whole numbers of 16 and 32 bits and single
// and double precision numbers but the first field; under the models but 9004 only those whose
// name begins with "PVP". Throws ErrorTPV for a table the catalogue lacks.
QStringList campos_modificables(const QString& tabla, int modelo);
// Every field of the table, in its order: what the ranges and the search may choose.
QStringList campos_seleccion_modificacion(const QString& tabla);

// The day a euro model's run turned the prices of the field into euros; nullopt when none did.
std::optional<QDate> precios_en_euros(QSqlDatabase db, const QString& tabla, const QString& campo);

struct ResultadoModificacion {
    FilasListado filas;  // the table's first two fields, "<campo> (Antes)", "(Despues)"
    int modificados = 0;
};

// The run. `mide` gives a text's width in centimetres in the list's font; `progreso` 0..100 as
// the records are written. Throws ErrorTPV, with nothing written, for a field that the
// catalogue does not offer for its use, an operand that is no number, a range bound that does
// not suit its field, a division by zero, a record without value where one is needed, a value
// the field cannot keep, a euro model over prices already in euros, and any database failure.
ResultadoModificacion modifica_registros(QSqlDatabase db, const PeticionModificacion& p, const MideTexto& mide,
                                         const std::function<void(int)>& progreso = {});

}  // namespace tpv

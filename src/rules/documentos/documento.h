#pragma once
// One stored document of any type (rules/documentos/tipos_documento.h): its header and its lines, as the
// document store (rules/operaciones/almacen_documentos.h) reads and writes them.
//
// The fields every type shares, or that the store itself works with, are typed; every other
// field of the header or line table travels by name in `otros` (the table's own field names,
// values as the data layer gives them): a customer's address copied into a sales document, the
// ticket's "Entrega", a purchase line's "Obra". A field the type's table lacks is skipped when
// writing; a field the file lacks reads as absent.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <vector>

namespace tpv {

struct CabeceraDocumento {
    std::int32_t numero = 0;
    QDate fecha;
    QTime hora;             // only the types with till and shop assistant keep it
    int moneda = 0;         // 1 pesetas, 2 euros
    std::int32_t tercero = 0;  // the customer or supplier ("Cliente" / "Proveedor")
    std::int32_t caja = 0;         // the till, where the type has one
    std::int32_t dependiente = 0;  // the shop assistant, where the type has one
    double descuento_pp = 0;
    bool facturado = false;  // the stored mark; read only to the store's callers
    double total = 0;        // the kept "Total Documento"; read only, the store writes it
    QVariantMap otros;       // every other field, by its name

    bool operator==(const CabeceraDocumento&) const = default;
};

// One line. `linea` is the grid row it stands on (1 for the first line row): rows with neither
// article nor description are not stored, and the rows after them keep their own row.
struct LineaDocumento {
    int linea = 0;  // 0 when saving: its place among the document's lines (1 for the first)
    QString articulo;
    QString descripcion;
    double coste = 0;
    QString talla;
    QString color;
    double cantidad = 0;   // negative for refunded units
    double precio = 0;     // unit price, with or without tax as the type keeps it
    double descuento = 0;  // percent
    double iva = 0;        // percent
    double re = 0;         // percent
    QVariantMap otros;     // every other field of the line table, by its name

    bool operator==(const LineaDocumento&) const = default;
};

struct Documento {
    QString tipo;  // the type's name (one of rules/documentos/tipos_documento.h)
    CabeceraDocumento cabecera;
    std::vector<LineaDocumento> lineas;  // in "Linea" order

    bool operator==(const Documento&) const = default;
};

// A stored date or date-time as the value layer reads it: its date part (invalid for the empty
// date) and its time (midnight when none).
QDateTime momento_guardado(const QVariant& almacenado);

// A field of the header by the header table's name for it (any case): a typed one ("Numero",
// "Fecha", "Hora", "Moneda", "Cliente" or "Proveedor" for the party, "Caja", "Dependiente",
// "Descuento PP", "Facturado", "Total Documento"), or one of `otros`: its value, or `si_falta`
// when the document does not hold it. Setting a typed field converts the value to its type.
QVariant campo(const CabeceraDocumento& c, const QString& nombre, const QVariant& si_falta = {});
void pon_campo(CabeceraDocumento& c, const QString& nombre, const QVariant& valor);

// A field of a line by the line table's name for it (any case): a typed one ("Articulo",
// "Cantidad", "IVA" ...) or one of `otros` (absent when the line does not hold it). Setting a
// typed field converts the value to its type (no value: the empty text, or 0).
QVariant campo(const LineaDocumento& l, const QString& nombre);
void pon_campo(LineaDocumento& l, const QString& nombre, const QVariant& valor);

}  // namespace tpv

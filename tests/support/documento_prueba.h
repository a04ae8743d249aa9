#pragma once
// A document of any type for tests, built in a few calls on the open company (the shared
// connection):
//
//   Documento d = prueba::DocumentoPrueba("Facturas de Venta", 7)
//                     .linea("A", 2, 10)
//                     .linea("B", 1, 5, 16)
//                     .documento();
//
// The party (a customer or a supplier, as the type has it) and every article a line names are
// created when the company lacks them, so that a test states only what it is about. `guarda`
// stores it as a new document through the one store and gives it back as stored.

#include "base/error.h"
#include "support/error_prueba.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/documentos/documento.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

namespace tpv::prueba {

// The row of the article `referencia` in "Articulos", made (described as "Artículo " +
// referencia, with that stock) when the company has none.
void asegura_articulo(const QString& referencia, double stock = 0);
// The row of party `codigo` in the type's party table ("Clientes" or "Proveedores"), made (named
// "Tercero " + codigo) when there is none.
void asegura_tercero(const TipoDocumento& tipo, std::int32_t codigo);

// Every row a query gives, each as its values joined by "|": what a save or a deletion may touch,
// compared before and after a refusal or a failure.
QStringList filas_texto(const QString& sql);
// Everything a save or a deletion of a document of type `tipo` may touch, as `filas_texto`
// gives it: the articles' stock, the size rows, the type's headers and lines, and its receipts
// when it has them.
QStringList estado_documentos(const TipoDocumento& tipo);

// A size and colour row of article `articulo` ("Articulos por Tallas", as line `linea`).
void inserta_talla(const QString& articulo, const QString& talla, const QString& color, double cantidad, int linea = 1);

class DocumentoPrueba {
public:
    // A document of `tipo` in euros for party `tercero`, dated 14-03-2025.
    explicit DocumentoPrueba(const QString& tipo, std::int32_t tercero = 1);

    DocumentoPrueba& numero(std::int32_t numero);
    DocumentoPrueba& fecha(const QDate& fecha);
    DocumentoPrueba& moneda(int moneda);
    // A field of the header by its name ("Observaciones", "Gastos", ...).
    DocumentoPrueba& campo(const QString& nombre, const QVariant& valor);
    // A line of article `articulo` (created when missing; an "ALBARAN<n>" line names no article,
    // and an empty one makes the empty row of a grid).
    DocumentoPrueba& linea(const QString& articulo, double cantidad, double precio, double iva = 21,
                           const QString& talla = {}, const QString& color = {});

    const Documento& documento() const { return d_; }
    operator const Documento&() const { return d_; }
    // Stored as a new document; what the store read back.
    Documento guarda(const QDateTime& ahora = QDateTime(QDate(2025, 3, 14), QTime(10, 30))) const;

private:
    Documento d_;
};

}  // namespace tpv::prueba

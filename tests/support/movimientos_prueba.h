#pragma once
// Rows of documents and treasury written straight into a test company file, as the statistics
// and documents tests build their fixtures: a header with its kept total, a line, an instalment.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace tpv::prueba {

// The company options the statistics and documents tests work in: euros the principal currency
// (2 decimals) beside pesetas (0 decimals, 166,386 the euro), 2 decimals for totals and
// quantities, amounts shown in one currency, serie B off, no company password given in the run.
void opciones_estadisticas();

// A header of document type `tipo` in file `fichero` ("01.MDB") with its kept total (none when
// `total` is null) and any other fields.
void cabecera_documento(const QString& fichero, const QString& tipo, int numero, const QDate& fecha, int moneda,
                        const QVariant& total, QVariantMap otros = {});
// Line `n` of document `numero`.
void linea_documento(const QString& fichero, const QString& tipo, int numero, int n, const QString& articulo,
                     double cantidad, double precio, double descuento = 0, double iva = 0);
// A row of treasury table `tabla` whose number field is `numero` and party field `parte`.
void plazo_tesoreria(const QString& fichero, const QString& tabla, const QString& numero, int n, const QString& parte,
                     int codigo, const QDate& vence, double importe, int moneda, const QString& estado,
                     QVariantMap otros = {});

}  // namespace tpv::prueba

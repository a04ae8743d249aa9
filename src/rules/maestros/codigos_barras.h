#pragma once
// The article a code typed or scanned for a document line stands for: the article of that code
// or, when no article has it, the first article (in code order) with it among its extra barcodes.
// The barcodes are reached through their own index ("CBA_COD": barcode, then article), so a
// scan costs one look-up whatever the size of the table.

#include <QSqlDatabase>
#include <QString>

namespace tpv {

// The stored code of the article, or an empty text when the code is empty, or neither an article
// nor the extra barcode of one (a barcode whose article no longer exists is passed over).
QString articulo_de_codigo(QSqlDatabase db, const QString& codigo);

namespace detalle {
// The barcode query (one value: the barcode), for checking its plan against the file's indexes.
QString sql_codigo_barras();
}  // namespace detalle

}  // namespace tpv

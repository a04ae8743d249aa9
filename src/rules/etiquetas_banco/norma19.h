#pragma once
// The direct-debit file the company hands its bank to collect customer receipts ("CSB19_80",
// norma 19 of the Spanish banks): fixed records of 162 characters, one a line, CR LF, one byte a
// character in Windows-1252. The company is both the presenter and the only ordering party.
//
// Making the file and putting it in place are two steps: `compone_norma19` reads the company,
// the receipts of the range and their customers and lays every record out, refusing (with the
// receipt named) whatever a record has no room for; `escribe_norma19` (output/fichero_norma19.h)
// puts the bytes in place, whole and private.

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace tpv {

// The company's own account, as typed at every run: 4, 4, 2 and 10 digits.
struct CuentaNorma19 {
    QString entidad, sucursal, dc, cuenta;
};

struct OrdenNorma19 {
    int desde = 0, hasta = 0;     // receipt numbers, both included
    QString estado;               // "Pagado" or "Pendiente" take the receipts in exactly that state; "Todos" (or "") every one
    bool pesetas = false;         // the file's currency: whole pesetas, otherwise euro cents
    QDate fecha;                  // creation and charge date
    CuentaNorma19 cuenta;
};

struct FicheroNorma19 {
    QByteArray bytes;             // the whole file; empty when refused
    QString error;                // why it was refused, in Spanish ("" when made)
    int recibos = 0;              // individual debit records
    qint64 suma = 0;              // their amounts, in pesetas or cents
    bool valido() const { return error.isEmpty(); }
};

// The file's name in its folder.
inline constexpr const char* NombreFicheroNorma19 = "CSB19_80";
// What the company's main currency makes of the file: true for pesetas.
bool norma19_en_pesetas();
// The receipt's amount as the file writes it: in the file's currency (a receipt kept in the
// other one converted), then whole pesetas or cents, halves away from zero.
qint64 importe_norma19(double importe, int moneda, bool pesetas);

// Lays out the file from the company open on `db`. Read failures come out as ErrorTPV.
FicheroNorma19 compone_norma19(QSqlDatabase db, const OrdenNorma19& orden);

}  // namespace tpv

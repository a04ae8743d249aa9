#pragma once
// The rows of a master table whose link field holds one code (the customers of a zone, the
// articles of a family), read a step at a time: in the key's own order, straight from the index
// on the link field and the key, or by one column as text, the key breaking ties. Each step goes
// on after the last row read, so a list of any length costs a step per screen.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace tpv {

// How a column's cells are shown and compared when its header is clicked.
enum class ClaseColumna {
    Texto,         // as stored
    Numero,        // its digits; sorted as text ("10" before "9")
    CodigoPostal,  // five digits ("08001"); none as "00000"
};

struct ColumnaOrden {
    QString campo;
    ClaseColumna clase = ClaseColumna::Texto;
};

struct PeticionRelacionadas {
    QString tabla;   // the related table
    QString enlace;  // its link field
    QString clave;   // its key
    QVariant codigo;         // the code the link field holds
    QStringList campos;      // the fields read for each row
    bool por_columna = false;  // false: the key's own order
    ColumnaOrden columna;      // with por_columna: the column the rows are sorted by
    bool ascendente = true;
    int filas = 100;  // rows per step
};

struct FilaRelacionada {
    QVariantList valores;  // the fields asked for, in order
    QVariant orden;        // the value the rows are sorted by
    QVariant clave;        // the key, which breaks ties
};

// The next step of rows after `ultima` (null for the first). Throws ErrorTPV for a name the
// catalogue or the file lacks, and on a database failure.
std::vector<FilaRelacionada> paso_relacionadas(QSqlDatabase db, const PeticionRelacionadas& p,
                                               const FilaRelacionada* ultima);

}  // namespace tpv

#pragma once
// What every listing of the program hands to its list view and to the list printer: columns
// with their title, width, alignment and sum tag, and rows of display texts. The listing engine,
// the line reports and the statistics tabs produce it; the one list view shows it page by page;
// the list printer and the text export write it.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace tpv {

inline constexpr int TwipsPorCm = 567;

struct ColumnaListado {
    QString titulo;
    int ancho = 1000;       // twips (567 to the centimetre)
    bool derecha = false;   // right-aligned
    bool suma = false;      // a summed column (its sum stands under it in the sums strip)
    int icono = 0;          // header arrow: 0 none, 1 ascending, 2 descending
};

// The rows of one listing, in the order the query gave them.
struct FilasListado {
    QList<ColumnaListado> columnas;
    std::vector<QStringList> filas;  // one display text per column
    std::vector<QVariant> claves;    // per row, the record or document it opens (may be empty)
};

}  // namespace tpv

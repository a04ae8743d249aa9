#pragma once
// Printing a list as it stands on screen: its column titles at their widths, its rows in the
// order shown (all of them or only the selected ones), under a page header repeated on every
// page. The lists of the record windows (related records, statistics, accumulations) print so.

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace tpv {

struct ListaImpresa {
    QString titulo;
    QStringList columnas;      // titles, left to right
    QList<int> anchos;         // widths in 1440ths of an inch (567 to the centimetre)
    QList<bool> derecha;       // right-aligned columns (missing: left)
    QList<QStringList> filas;  // the cells of each row to print, in order
    QFont fuente;              // the list's font
    QString subtitulo1, subtitulo2;
    QString cierre1, cierre2;  // closing lines, printed when not empty
    bool fin_trabajo = true;   // the print job ends with the list
    bool cabecera = true;      // the page header on every page
};

// The printable area of a page, in centimetres (an A4 sheet less its margins).
inline constexpr double AnchoPaginaCm = 19.0;
inline constexpr double AltoPaginaCm = 27.7;

// Prints the list on the current printer through the printer surface. Columns that no longer
// fit the page width less 1 cm are left out; a row that would pass the page height less 2 cm
// starts a new page, with the header again. Failures go to the common error box.
void imprime_lista(const ListaImpresa& lista);

}  // namespace tpv

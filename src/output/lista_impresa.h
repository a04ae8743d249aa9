#pragma once
// Printing a list as it stands on screen, and writing it to a text file: its column titles at
// their widths, its rows in the order shown (all of them or only the selected ones), under a page
// header repeated on every page. Every list of the program (the listings, the line reports, the
// lists of the record windows, the cash close) prints and exports through these two calls.

#include "rules/informes/columnas_listado.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace tpv {

struct ListaImpresa {
    QString titulo;
    QList<ColumnaListado> columnas;  // left to right, as the list shows them
    QList<QStringList> filas;        // the cells of each row to print, in order
    QFont fuente;                    // the list's font
    double alto_fila = 0;            // cm each row moves down; 0: one line of the font
    QString subtitulo1, subtitulo2;  // heading lines, beside the date and the page number
    QString pie1, pie2;              // closing lines, printed when not empty
    bool fin_trabajo = true;         // false: the job stays open for the next list (sums strip)
    bool cabecera = true;            // the page header on the first page (later pages always)
    bool cabecera_empresa = false;   // the company lines chosen in the header options
    // When set, the rows to print come from it, each made as it is printed (`filas` unused).
    std::shared_ptr<const OrigenFilas> origen;

    int cuenta() const { return origen ? origen->filas() : int(filas.size()); }
    QStringList celdas(int fila) const
    {
        return origen ? celdas_de(*origen, fila, int(columnas.size())) : filas.at(fila);
    }
};

// Prints the list on the current printer. With no printer installed it says so and prints
// nothing. The page stands upright, or on its side when only so the columns fit (the orientation
// chosen in the printer set-up, when one was, holds instead). Columns that would still end
// closer than 1 cm to the page's right edge are left out, with every column after them, and the
// printout names them once, after the closing lines of the job's last list; a closing line
// wider than the columns may be is broken between words onto as many lines as it needs. A row or
// line that would end less than 2 cm above the bottom starts a new page, with the header again. A list printed
// with `fin_trabajo` false leaves its job open: the next list goes on in the same job, one row
// below, on the same page. Failures go to the common error box.
void imprime_lista(const ListaImpresa& lista);

// Writes the list as a fixed-width text file (Windows-1252, lines ended by CR LF), every column
// kept; the file is written whole under a temporary name and then put in place. Failures go to
// the common error box; the file is then left as it was.
void exporta_lista_texto(const ListaImpresa& lista, const QString& ruta);

}  // namespace tpv

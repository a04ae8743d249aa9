#pragma once
// The bank-file run of the labels window in its receipts mode: asks the company's own account,
// writes the direct-debit file of a range of customer receipts into the chosen folder and tells
// the operator how it ended. The file itself is the rules' (rules/etiquetas_banco/norma19.h); this is the part
// that talks to the operator.

#include <QString>

class QWidget;

namespace tpv {

struct PeticionBanco {
    int desde = 0, hasta = 0;   // first and last receipt number of the range (the window checked desde <= hasta)
    QString estado;             // "Todos", "Pagado" or "Pendiente"
    QString carpeta;            // destination folder, as typed in the window
    QString titulo;             // the window's caption: title of the prompts and of the folder message
};

// Asks the company's account (the four input boxes, digits only, Cancel ends the run), writes the
// file and shows the end message; every failure a clear message and no half file.
void emite_fichero_banco(QWidget* ventana, const PeticionBanco& p);

}  // namespace tpv

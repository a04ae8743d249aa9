#pragma once
// The repair command of the main window.

#include <QString>

namespace tpv {

inline const QString PreguntaReparar =
    QStringLiteral("Este proceso puede llevar varios minutos.\n¿Quiere realmente reparar la Base de Datos?");
inline const QString MensajeReparando = QStringLiteral("Reparando Base de Datos.");
inline const QString MensajeReparada = QStringLiteral("La base de datos se reparó con éxito.");

// The public procedure of the main window: asks first (Yes, No, Cancel, titled with the main
// window's caption), shows the wait window, closes the shared connection and repairs the
// company file `FicheroEmpresa` of the data folder through "REPARA.MDB". Success is told with
// "La base de datos se reparó con éxito."; a failure closes the wait window and goes to the
// common error box. The next window to load opens the shared connection again.
void repararBD();

}  // namespace tpv

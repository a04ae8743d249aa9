#pragma once
// The repair command of the main window.

#include <QString>

namespace tpv {

inline const QString PreguntaReparar =
    QStringLiteral("Este proceso puede llevar varios minutos.\n¿Quiere realmente reparar la Base de Datos?");
inline const QString MensajeReparando = QStringLiteral("Reparando Base de Datos.");
inline const QString MensajeReparada = QStringLiteral("La base de datos se reparó con éxito.");
// A "REPARA.MDB" that a killed repair left, found by the next repair or at the next opening of
// the data folder. The company file was never touched by that repair: it is replaced only by a
// checked copy, in one rename.
inline const QString MensajeRestoReparacionCarpeta =
    QStringLiteral("Una reparación anterior no llegó a terminar y dejó el fichero REPARA.MDB en la carpeta de "
                   "datos. La base de datos no se cambió entonces; ese fichero se ha borrado.");
inline const QString MensajeRestoReparacion =
    MensajeRestoReparacionCarpeta.chopped(1) + QStringLiteral(" y la reparación continúa.");

// The public procedure of the main window: asks first (Yes, No, Cancel, titled with the main
// window's caption), shows the wait window, closes the shared connection and repairs the
// company file `FicheroEmpresa` of the data folder through "REPARA.MDB". Success is told with
// "La base de datos se reparó con éxito."; a failure closes the wait window and goes to the
// common error box. The next window to load opens the shared connection again. Before the wait
// window: a repair running in another instance refuses at once (the file-in-use error for
// "REPARA.MDB"), and a "REPARA.MDB" that a killed repair left is removed and told
// (MensajeRestoReparacion). A company open in another instance refuses the repair.
void repararBD();

}  // namespace tpv

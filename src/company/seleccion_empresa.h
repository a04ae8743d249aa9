#pragma once
// frmSeleccionEmpresa: the company dialog, always modal. `modelo` 0 selects and opens a company
// ("Selección de Empresa"); 1 deletes company files ("Eliminar Empresa"), never the open one,
// each after a confirmation.
//
// The main window's gate and the "Selección de Empresa" entry show one shared instance
// (`muestra_seleccion_empresa`); "Eliminar Empresa" makes a new one each time
// (`elimina_empresa`). Both load the dialog and then show it through the dialog service.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace tpv {

class frmTPV;

// What the dialog says when the data folder holds no company yet (a fresh installation).
inline const QString AyudaSinEmpresas =
    QStringLiteral("Todavía no hay ninguna empresa. Para crear la primera, cierre esta ventana con "
                   "\"Cancelar\" y elija \"Crear Nueva Empresa\" en el menú \"Empresa\".");

class frmSeleccionEmpresa : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int modelo READ modelo WRITE setModelo)

public:
    // Columns of the list.
    enum Columna { ColCodigo = 0, ColNombre = 1, ColAnyo = 2, ColFichero = 3 };

    explicit frmSeleccionEmpresa(QWidget* padre = nullptr);

    int modelo() const { return modelo_; }
    void setModelo(int m) { modelo_ = m; }
    bool modo_eliminar() const { return modelo_ == 1; }

    // The load: texts of the mode, the list of the data folder's company files (which closes the
    // shared connection first), `PedirEmpresa` off and the default pointer. Shown windows load
    // themselves when the caller has not done it.
    void carga();
    // The activation: the last row selected in select mode, the first otherwise; focus on the list.
    void activa();
    // "&Seleccionar" / "&Eliminar", or a double click on a row.
    void acepta();

    // The day notices, as the select path runs them.
    void chequea_agenda_dia();
    void chequea_recibospagos_dia();

    QTreeView* lvEmpresas = nullptr;
    // Shown under the empty list in select mode: how to create a company.
    QLabel* etiSinEmpresas = nullptr;
    QPushButton* btnAceptar = nullptr;
    QPushButton* btnCancelar = nullptr;

    // The list's contents.
    int filas() const;
    QString celda(int fila, int columna) const;
    // The file name of a row as the data folder holds it (the list shows it upper-cased).
    QString fichero(int fila) const;
    // The selected row, -1 when none is.
    int fila_seleccionada() const;
    void selecciona(int fila);

    // Hints of the two buttons for the current mode.
    QString pista_aceptar() const;
    QString pista_cancelar() const;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void llena_lista();
    // The width a column needs for its caption at the header's font.
    int ancho_cabecera(int columna) const;
    void selecciona_empresa(int fila);
    void elimina_fila(int fila);

    QStandardItemModel* lista_ = nullptr;
    int modelo_ = 0;
    bool cargado_ = false;
    bool activado_ = false;
};

// Shows the shared company dialog in select mode, modally.
void muestra_seleccion_empresa();
// Shows a new company dialog in delete mode, modally. While another window than the main
// window is loaded it refuses with "Debe salir primero de todas las ventanas abiertas.".
void elimina_empresa();
// The shared instance (created on first use, a child of the main window when there is one).
frmSeleccionEmpresa* seleccion_empresa();

// Plugs both actions into the main window's commands, and the wait window into the long work
// of the company-file engine (companyfile/espera.h).
void conecta_seleccion_empresa(frmTPV* principal);

}  // namespace tpv

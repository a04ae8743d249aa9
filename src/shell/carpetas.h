#pragma once
// The folder chooser "Seleccionar Carpeta" and `elige_carpeta`, which fills a folder field with
// the folder chosen in it.
//
// The chooser shows the folder tree of the file system from "/" down, opened on `carpeta` (or
// on the user's home folder when `carpeta` is empty). "&Aceptar" answers the folder highlighted
// in the tree (at first the one it opened on); "&Cancelar", Esc and the close box answer none.

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace tpv {

class frmCarpetas : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString carpeta MEMBER carpeta)
    Q_PROPERTY(QString Resultado MEMBER Resultado)
    Q_PROPERTY(bool Eleccion MEMBER Eleccion)
public:
    explicit frmCarpetas(QWidget* padre = nullptr);

    QString carpeta;     // set by the caller: the folder the tree opens on; may be empty
    QString Resultado;   // the chosen folder; empty when none
    bool Eleccion = false;  // true when "&Aceptar" was pressed

    // Opens the tree on `carpeta` (done once, when the window is first shown, if not before).
    // A folder that does not exist is reported with the common error box and the tree opens on
    // the home folder instead.
    void prepara();
    // Highlights a folder in the tree and opens it; false (nothing changes) when it is not a folder.
    bool muestra_carpeta(const QString& ruta);
    // The folder highlighted in the tree; empty when none.
    QString carpeta_resaltada() const;

    QTreeView* dirCarpetas() const { return dirCarpetas_; }
    QPushButton* btnAceptar() const { return btnAceptar_; }
    QPushButton* btnCancelar() const { return btnCancelar_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void acepta();
    void cancela();

    QFileSystemModel* modelo_ = nullptr;
    QTreeView* dirCarpetas_ = nullptr;
    QPushButton* btnAceptar_ = nullptr;
    QPushButton* btnCancelar_ = nullptr;
    bool preparado_ = false;
};

// Shows the folder chooser on the field's folder; when a folder is chosen the field takes it
// and gets the focus. In every case the program's current folder returns to the data folder.
void elige_carpeta(QLineEdit* campo);

}  // namespace tpv

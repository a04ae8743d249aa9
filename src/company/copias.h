#pragma once
// Backup and restore of the open company's file with the outside archiver `arj`, and the
// window "Copias de Seguridad" that runs them.
//
// A backup archives the company file (its journal written back into it first, so the archive
// holds the whole company) into "NN.ARJ" of the chosen folder, NN being the company number,
// as one file or as volumes of 1.44 MB or 720 KB ("NN.A01", "NN.A02" ...). The archive is made
// in a folder of its own inside the chosen folder and takes the place of the earlier backup
// only once the archiver has ended well, so a failed run leaves the earlier backup as it was.
//
// A restore extracts only the company file from the archive into a temporary folder, checks
// it (an SQLite file that passes the integrity check and has "Datos Empresa") and then puts it
// in the company file's place in one rename, with the shared connection closed first. An
// archive without the company file, or with something else under its name, is refused and the
// company file stays as it was.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace tpv {

// ---- the archiver ---------------------------------------------------------------------------

// Volumes of a backup: one file of any size, or diskette volumes.
enum class Volumenes { Unico, Disquete144, Disquete720 };

// The outside archiver, run as a process of its own with an argument list (never through a
// shell), by its absolute path, awaited to its end while the windows keep painting. The
// switches of the environment variable ARJ_SW are not passed on to it.
class Archivador {
public:
    struct Resultado {
        int codigo = 0;   // exit status
        QString salida;   // what it wrote (standard output and error together)
    };

    // The system's `arj`.
    Archivador();
    // Another program with arj's command line (an absolute path).
    explicit Archivador(QString programa);

    // The absolute path of the system's `arj`, looked up once; empty when it is not installed.
    static QString programa_sistema();
    const QString& programa() const { return programa_; }

    // Runs the archiver in `carpetaTrabajo` and waits for its end. Throws ErrorTPV when it is
    // missing, cannot be started, crashes or does not end; a non-zero exit status is returned.
    Resultado ejecuta(const QStringList& argumentos, const QString& carpetaTrabajo) const;

    // The arguments of each run.
    static QStringList argumentos_copia(const QString& archivo, const QString& fichero, Volumenes v);
    static QStringList argumentos_extraccion(const QString& archivo, const QString& fichero);

    // Adds the file `fichero` of `carpetaTrabajo` to the archive `archivo` (a full file name
    // with its extension). Throws ErrorTPV, with the archiver's own words, unless it ends well.
    void comprime(const QString& archivo, const QString& fichero, const QString& carpetaTrabajo, Volumenes v) const;
    // Extracts only `fichero` (without folders) from the archive, across its volumes, into
    // `carpetaDestino`. Throws ErrorTPV unless it ends well; an archive that does not hold the
    // file says so.
    void extrae(const QString& archivo, const QString& fichero, const QString& carpetaDestino) const;

private:
    QString programa_;
};

// ---- backup and restore -----------------------------------------------------------------------

// The number of the common error box for a failed archiver run.
inline constexpr int ErrorArchivador = 75;

// The archive of a company file in a folder: the folder, the file name less its last four
// characters, and ".ARJ" ("/copias" and "01.MDB" give "/copias/01.ARJ"), absolute. A final
// separator in the folder gives the same path.
QString archivo_copia(const QString& carpeta, const QString& fichero);

// Backs up the company file `fichero` (a bare name of the data folder) into `carpetaDestino`.
// Returns the files of the archive in the folder ("01.ARJ", "01.A01" ...). Throws ErrorTPV on
// any failure; the earlier archive of the folder is then untouched.
QStringList hace_copia_seguridad(const QString& fichero, const QString& carpetaDestino, Volumenes v,
                                 const Archivador& arj = Archivador());

// Restores the company file `fichero` (a bare name of the data folder) from its archive in
// `carpetaOrigen`. Closes the shared connection before the file is replaced. Throws ErrorTPV
// on any failure, the company file then as it was.
void restaura_copia_seguridad(const QString& fichero, const QString& carpetaOrigen,
                              const Archivador& arj = Archivador());

// ---- the window -------------------------------------------------------------------------------

inline const QString TituloCopias = QStringLiteral("Copias de Seguridad");
inline const QString CarpetaSeguridadPorDefecto = QStringLiteral("a:\\");
inline const QString MensajeSinDestino = QStringLiteral("Debe especificar una carpeta de destino.");
inline const QString MensajeSinOrigen = QStringLiteral("Debe especificar una carpeta de origen.");
inline const QString MensajeCopiaHecha = QStringLiteral("Copia realizada correctamente.");
inline const QString MensajeRestauracionHecha = QStringLiteral("Restauración realizada correctamente.");
// "En primer lugar se borrarán antiguos" + lf + "archivos de la carpeta " + folder + lf +
// "¿Desea iniciar el proceso?"
QString pregunta_copia(const QString& carpeta);
// The question asked before a restore.
QString pregunta_restauracion(const QString& carpeta);

// "Copias de Seguridad": the file and name of the open company above two tabs, "&Hacer Copia"
// (destination folder, one file or volumes, "&Iniciar Copia") and "&Restaurar Copia" (origin
// folder, "Iniciar &Restauración"), and a toolbar with help and exit. Both folder fields show
// "Gestion"/"CarpetaSeguridad" ("a:\" when it is empty) and store their text there when they
// lose the focus. After a restore the company options are read again.
class frmCopiaSeguridad : public QDialog {
    Q_OBJECT
public:
    explicit frmCopiaSeguridad(QWidget* padre = nullptr);

    QLabel* etiNombre(int i) const { return etiNombre_[i]; }
    QLineEdit* bdCampo(int i) const { return bdCampo_[i]; }
    QToolButton* btnAbrir(int i) const { return btnAbrir_[i]; }
    QPushButton* btnComando(int i) const { return btnComando_[i]; }
    QRadioButton* optUnicoFichero() const { return optUnicoFichero_; }
    QRadioButton* optVariosFicheros() const { return optVariosFicheros_; }
    QComboBox* comTamanoMaximo() const { return comTamanoMaximo_; }
    QTabWidget* tabFichero() const { return tabFichero_; }
    QToolBar* toolFichero() const { return toolFichero_; }
    bool Cargado = false;

    // Both empty the two labels above the tabs.
    void limpia_pestana_general();
    void limpia_todo();

    // The volumes chosen on the first tab.
    Volumenes volumenes() const;

    // "&Iniciar Copia" and "Iniciar &Restauración".
    void inicia_copia();
    void inicia_restauracion();

    // The archiver the commands run (the system's `arj` unless a test puts another one).
    Archivador archivador;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void carga();
    void lee_nombre_empresa();

    std::array<QLabel*, 2> etiNombre_{};
    std::array<QLineEdit*, 2> bdCampo_{};
    std::array<QToolButton*, 2> btnAbrir_{};
    std::array<QPushButton*, 2> btnComando_{};
    QRadioButton* optUnicoFichero_ = nullptr;
    QRadioButton* optVariosFicheros_ = nullptr;
    QComboBox* comTamanoMaximo_ = nullptr;
    QTabWidget* tabFichero_ = nullptr;
    QToolBar* toolFichero_ = nullptr;
};

// What the main window's "&Copias de Seguridad" runs: the window, modal, from a new instance.
void muestra_copias_seguridad();

}  // namespace tpv

#pragma once
// frmEnlaceContaplus, "Enlace con Contaplus": the child window that prepares and starts the
// export to the accounting program (output/exportacion_contaplus.h): the source, the range of
// numbers with a description of each bound's record, the link folder and the accounts, kept in
// the settings section "ContaPlus" (read when it opens, written by every confirmed run). The run
// asks the level-2 access password.

#include <QString>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace tpv {

inline const QString TituloEnlaceContaplus = QStringLiteral("Enlace con Contaplus");

class frmEnlaceContaplus : public QWidget {
    Q_OBJECT
public:
    static constexpr int Campos = 13;
    static constexpr int CampoDesde = 10;
    static constexpr int CampoHasta = 11;

    explicit frmEnlaceContaplus(QWidget* padre = nullptr);

    QLineEdit* bdCampo(int i) const { return campos_.at(std::size_t(i)); }
    QLabel* etiCampo(int i) const { return etiquetas_.at(std::size_t(i)); }  // the caption beside field i
    QLabel* etiNombre(int i) const { return i == CampoDesde ? nombres_[0] : nombres_[1]; }
    QComboBox* comFichero = nullptr;
    QToolButton* btnAbrir = nullptr;
    QToolButton* btnBuscarDesde = nullptr;
    QToolButton* btnBuscarHasta = nullptr;
    QPushButton* btnProcesar = nullptr;
    QPushButton* btnSalir = nullptr;

    // The export run of "&Procesar".
    void procesa();
    // The description of the record of a range field, as leaving it writes it.
    void describe(int i);
    // The search of a range field (F4, its button).
    void busca(int i);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Its load, when first shown: centred in the work area, once its frame there exists, and the
    // company's shared connection opened.
    void showEvent(QShowEvent* e) override;

private:
    void construye();
    void lee_ajustes();
    void guarda_ajustes() const;
    void nivel_dejado();

    std::array<QLineEdit*, Campos> campos_{};
    std::array<QLabel*, Campos> etiquetas_{};
    std::array<QLabel*, 2> nombres_{};
    QTimer* timerBuscar_ = nullptr;
    bool cargada_ = false;
};

}  // namespace tpv

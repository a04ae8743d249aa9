#pragma once
// The article labels window (frmEtiquetasArticulos): sheets of article labels, either from a list
// the operator fills from ranges of codes (and of sizes and colours) and moves rows out of into
// the list to print, or from the lines of one purchase document. The rows it reads come from
// rules/etiquetas_banco/seleccion_etiquetas.h; the sheet and its run from the label sheet, each label from the
// article label.
//
// Opened by the menu with `tabla` "Articulos", and by the purchase windows with
// `NombreDocumento` (their type) and `NumeroDocumento` too, which fixes the document mode at load.

#include "rules/etiquetas_banco/seleccion_etiquetas.h"

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace tpv {

class frmEtiquetasArticulos : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString tabla MEMBER tabla)
    Q_PROPERTY(QString NombreDocumento MEMBER NombreDocumento)
    Q_PROPERTY(QString NumeroDocumento MEMBER NumeroDocumento)

public:
    explicit frmEtiquetasArticulos(QWidget* padre = nullptr);

    // ---- public members, written by the opener before the window shows
    QString tabla;
    QString NombreDocumento;  // empty: list mode
    QString NumeroDocumento;

    // ---- controls, by the names the window gives them
    QLineEdit* bdCampo(int i) const { return campos_[size_t(i)]; }    // 0 to 8
    QLabel* etiCampo(int i) const;                                    // the captions kept: 1-11, 20
    QLabel* etiNombre(int i) const { return nombres_[size_t(i)]; }   // 1 and 2
    QToolButton* btnBuscar(int i) const { return buscar_[size_t(i)]; }
    QComboBox* comCampoBusqueda() const { return campoBusqueda_; }
    QToolBar* toolLista() const { return barra_; }
    QTableWidget* gridAlbaranesDisponibles() const { return disponibles_; }
    QTableWidget* gridAlbaranesSeleccionados() const { return seleccionados_; }
    QPushButton* btnAgregar() const { return agregar_; }
    QPushButton* btnAgregarTodos() const { return agregarTodos_; }
    QPushButton* btnQuitar() const { return quitar_; }
    QPushButton* btnQuitarTodos() const { return quitarTodos_; }
    QComboBox* comImpresora() const { return impresora_; }
    QToolButton* btnPropiedades() const { return propiedades_; }
    QPushButton* btnOpciones() const { return opciones_; }
    QPushButton* btnImprimir() const { return imprimir_; }
    QPushButton* btnSalir() const { return salir_; }
    QRadioButton* optModelo(int i) const { return modelos_[size_t(i - 1)]; }  // 1 to 4
    QComboBox* comPVP2() const { return pvp2_; }
    QComboBox* comPVP3() const { return pvp3_; }
    QCheckBox* chkTallaColor() const { return tallaColor_; }
    QRadioButton* optEAN13() const { return ean13_; }
    QRadioButton* opt3OF9() const { return code39_; }
    QComboBox* comTamano() const { return tamano_; }
    QCheckBox* chkStock() const { return stock_; }
    QCheckBox* chkDual() const { return dual_; }
    bool cargado() const { return cargado_; }
    bool modo_documento() const { return !NombreDocumento.isEmpty(); }

    // ---- commands
    void lista_articulos();   // F5, "actualizar"
    void limpia_lista();      // F10, "limpiar"
    void agrega();            // "Agregar  >"
    void agrega_todos();
    void quita();
    void quita_todos();
    void imprime();           // "&Imprimir"
    void abre_papel();        // "&Papel ..."
    void busca(int i);        // the search of bdCampo(i), 1 or 2
    // The rows of one list, as the print reads them.
    std::vector<FilaEtiquetas> filas(const QTableWidget* grid) const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void construye();
    QTableWidget* crea_rejilla(const QString& nombre);
    void inicio_formulario();
    void inicio_rejilla(QTableWidget* grid);
    void limpia_campos();
    void habilita();
    void mueve(QTableWidget* origen, QTableWidget* destino);
    void busca_codigo(int i);
    void paso_copias(int paso);
    bool tecla(QKeyEvent* e);
    int modelo() const;  // 1 to 4, 0 when none is chosen
    std::vector<PeticionEtiqueta> etiquetas_pedidas();
    void pon_filas(QTableWidget* grid, const std::vector<FilaEtiquetas>& filas);

    std::array<QLineEdit*, 9> campos_{};
    std::array<QLabel*, 81> etiquetas_{};
    std::array<QLabel*, 3> nombres_{};
    std::array<QToolButton*, 3> buscar_{};
    QComboBox* campoBusqueda_ = nullptr;
    QToolBar* barra_ = nullptr;
    QTableWidget* disponibles_ = nullptr;
    QTableWidget* seleccionados_ = nullptr;
    QPushButton* agregar_ = nullptr;
    QPushButton* agregarTodos_ = nullptr;
    QPushButton* quitar_ = nullptr;
    QPushButton* quitarTodos_ = nullptr;
    QComboBox* impresora_ = nullptr;
    QToolButton* propiedades_ = nullptr;
    QPushButton* opciones_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    QPushButton* salir_ = nullptr;
    std::array<QRadioButton*, 4> modelos_{};
    QComboBox* pvp2_ = nullptr;
    QComboBox* pvp3_ = nullptr;
    QCheckBox* tallaColor_ = nullptr;
    QRadioButton* ean13_ = nullptr;
    QRadioButton* code39_ = nullptr;
    QComboBox* tamano_ = nullptr;
    QCheckBox* stock_ = nullptr;
    QCheckBox* dual_ = nullptr;
    QWidget* rangos_ = nullptr;    // the code range and the grids: list mode only
    QTimer* pista_ = nullptr;
    bool cargado_ = false;
    bool cargaHecha_ = false;
    bool imprimiendo_ = false;
};

// Registers "frmEtiquetasArticulos".
void registra_ventana_etiquetas_articulos();

}  // namespace tpv

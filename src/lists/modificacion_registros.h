#pragma once
// frmModificar, "Modificación de Registros": one numeric field changed in many records of a
// master table at once, or the sale prices of articles computed again by a price model
// (rules/informes/modificacion_registros.h). The "Modificaciones" entries of the main menu open a new one
// for each use, after the level-2 access check, writing its members `tabla` and `modelo` first.
//
// The set-up (when the window is first shown) offers the table's numeric fields to modify and
// every field to choose the records by; a price model presets and locks the operation, the
// rounding and the fields. "&Iniciar Proceso" asks the level-2 access again, asks for
// confirmation and runs the modification in one transaction; the list shows every record
// written with its value before and after, sorted by a click on a column title. Ctrl+S or
// "&Salir" closes the window; Enter and Esc move the focus.

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tpv {

class VistaListado;
struct PeticionModificacion;

class frmModificar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString tabla MEMBER tabla)
    Q_PROPERTY(qint32 modelo MEMBER modelo)

public:
    explicit frmModificar(QWidget* padre = nullptr);
    ~frmModificar() override;

    // ---- public members, written by the opener before the window is shown
    QString tabla;
    std::int32_t modelo = 0;

    bool cargado() const { return cargado_; }

    // ---- controls, by their names
    QComboBox* comCampoModificar() const { return campo_; }
    QGroupBox* frameNuevoValor() const { return frameValor_; }
    // The six operations in their order: raise by a percentage, by an amount, lower by a
    // percentage, by an amount, set a value, "Función:".
    QRadioButton* optOperacion(int i) const { return operaciones_.at(i); }
    QLineEdit* bdCampo(int i) const { return cajas_.at(i); }
    QToolButton* updownCampo(int i, bool arriba) const;
    QComboBox* comFuncion() const { return funcion_; }
    QComboBox* comOperador() const { return operador_; }
    QRadioButton* optTodos() const { return todos_; }
    QRadioButton* optSeleccion() const { return seleccion_; }
    QRadioButton* optBusqueda() const { return busqueda_; }
    QGroupBox* frameSeleccion() const { return frameSeleccion_; }
    QGroupBox* frameBusqueda() const { return frameBusqueda_; }
    QCheckBox* chkSeleccion(int k) const { return rangos_.at(k).marca; }
    QComboBox* comSeleccion(int k) const { return rangos_.at(k).campo; }
    QLabel* etiDesde(int k) const { return rangos_.at(k).etiDesde; }
    QLabel* etiHasta(int k) const { return rangos_.at(k).etiHasta; }
    QLineEdit* txtDesde(int k) const { return rangos_.at(k).desde; }
    QLineEdit* txtHasta(int k) const { return rangos_.at(k).hasta; }
    QComboBox* comBusqueda() const { return campoBusqueda_; }
    QRadioButton* optBusEmpieza() const { return empieza_; }
    QRadioButton* optBusContiene() const { return contiene_; }
    QRadioButton* optBusTermina() const { return termina_; }
    QLineEdit* texBusqueda() const { return texto_; }
    QLabel* etiCampo(int i) const;  // 1 the selection's heading, 4 "Opciones:", 5 the summary
    QCheckBox* chkRedondear() const { return redondear_; }
    QCheckBox* chkResumen() const { return resumen_; }
    QCheckBox* chkAjustar() const { return ajustar_; }
    VistaListado* lvModificar() const { return lista_; }
    QProgressBar* pbModificar() const { return progreso_; }
    QPushButton* btnComando(int i) const { return botones_.at(i); }

    // ---- commands
    // "&Iniciar Proceso": access, confirmation, the run, the list and the summary.
    void modifica_registros();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct LineaRango {
        QCheckBox* marca = nullptr;
        QComboBox* campo = nullptr;
        QLabel* etiDesde = nullptr;
        QLabel* etiHasta = nullptr;
        QLineEdit* desde = nullptr;
        QLineEdit* hasta = nullptr;
    };

    void construye();
    void prepara_modificacion();
    void aplica_modelo();
    void elige_modo();
    void marca_rango(int k, bool marcado);
    void sale_rango(QLineEdit* caja, int k);
    int rango_de(const QObject* objeto) const;
    int caja_de(const QObject* objeto) const;
    void paso(int caja, int paso);
    PeticionModificacion peticion() const;

    QComboBox* campo_ = nullptr;
    QGroupBox* frameValor_ = nullptr;
    std::array<QRadioButton*, 6> operaciones_{};
    std::array<QLineEdit*, 6> cajas_{};
    std::array<QToolButton*, 4> pasos_{};  // up and down of boxes 0 and 2
    QComboBox* funcion_ = nullptr;
    QComboBox* operador_ = nullptr;
    QRadioButton* todos_ = nullptr;
    QRadioButton* seleccion_ = nullptr;
    QRadioButton* busqueda_ = nullptr;
    QGroupBox* frameSeleccion_ = nullptr;
    QGroupBox* frameBusqueda_ = nullptr;
    std::array<LineaRango, 2> rangos_{};
    QComboBox* campoBusqueda_ = nullptr;
    QRadioButton* empieza_ = nullptr;
    QRadioButton* contiene_ = nullptr;
    QRadioButton* termina_ = nullptr;
    QLineEdit* texto_ = nullptr;
    QLabel* etiSeleccion_ = nullptr;
    QLabel* etiOpciones_ = nullptr;
    QLabel* etiResumen_ = nullptr;
    QCheckBox* redondear_ = nullptr;
    QCheckBox* resumen_ = nullptr;
    QCheckBox* ajustar_ = nullptr;
    VistaListado* lista_ = nullptr;
    QProgressBar* progreso_ = nullptr;
    std::array<QPushButton*, 2> botones_{};

    bool cargado_ = false;
    bool cargaHecha_ = false;
    bool enMarcha_ = false;
};

// Registers "frmModificar", which the "Modificaciones" entries of the main menu open.
void registra_ventana_modificar();

}  // namespace tpv

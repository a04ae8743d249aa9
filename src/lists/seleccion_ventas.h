#pragma once
// frmSeleccionVentas: the sales and purchases report window ("Selección de Ventas" /
// "Selección de Compras"). The menu entry sets `tipo` ("Ventas" or "Compras") and, for the
// family variant, `modelo` ("Familia") before the window shows; the set-up reads them once.
// F5 runs the report (rules/ventas_compras.h) over the three ranges (party, article or family,
// dates); the list holds a row per document line and a subtotal per article, and four labels the
// sums. F8 prints every row with the party range as heading and the sums as footers, F9 the
// selected rows (the subtotals right after a run), "archivo" writes the list to a text file;
// a click on a column title sorts; a double click opens the row's document.

#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QToolBar;
class QToolButton;

namespace tpv {

class VistaListado;

class frmSeleccionVentas : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString tipo MEMBER tipo)
    Q_PROPERTY(QString modelo MEMBER modelo)

public:
    explicit frmSeleccionVentas(QWidget* padre = nullptr);
    ~frmSeleccionVentas() override;

    QString tipo;    // "Ventas"; any other text gives the purchases layout
    QString modelo;  // "" by article, "Familia" by family

    bool cargado() const { return cargado_; }

    // ---- controls, by their names
    QCheckBox* chkSeleccion(int i) const { return seleccion_.at(i); }
    QLabel* txtSeleccion(int i) const { return etiquetas_.at(i); }
    QLineEdit* txtDesde(int i) const { return desde_.at(i); }
    QLineEdit* txtHasta(int i) const { return hasta_.at(i); }
    QCheckBox* chkSubtotales() const { return subtotales_; }
    QCheckBox* chkCabecera() const { return cabecera_; }
    QLineEdit* bdCopias() const { return copias_; }
    QComboBox* comImpresora() const { return impresora_; }
    QToolButton* btnPropiedades() const { return propiedades_; }
    QLabel* etiCampo(int i) const;   // 5 the count line, 50..53 the sums' captions
    QLabel* etiNombre(int i) const;  // 50..53 the sums
    VistaListado* lvListados() const { return lista_; }
    QProgressBar* pbListados() const { return progreso_; }
    QToolBar* toolListados() const { return barra_; }

    // ---- commands
    void lista_en_pantalla();
    void imprime_listado();
    void imprime_seleccion();
    void listado_a_fichero();
    void elige_fuente();
    void abre_documento(int fila);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void construye();
    void prepara_seleccion();
    bool tecla(QKeyEvent* e);
    int copias() const;
    void imprime(bool solo_seleccion);
    void marca_subtotales();

    bool cargado_ = false;
    bool cargaHecha_ = false;
    bool seleccion_consulta_ = false;  // the selection is still the run's: the subtotal rows
    std::array<QCheckBox*, 3> seleccion_{};
    std::array<QLabel*, 3> etiquetas_{}, etiDesde_{}, etiHasta_{};
    std::array<QLineEdit*, 3> desde_{}, hasta_{};
    std::array<QLabel*, 4> captions_{}, sumas_{};
    QCheckBox* subtotales_ = nullptr;
    QCheckBox* cabecera_ = nullptr;
    QLineEdit* copias_ = nullptr;
    QSpinBox* arriba_ = nullptr;
    QComboBox* impresora_ = nullptr;
    QToolButton* propiedades_ = nullptr;
    QLabel* contador_ = nullptr;
    QLabel* opciones_ = nullptr;
    QProgressBar* progreso_ = nullptr;
    VistaListado* lista_ = nullptr;
    QToolBar* barra_ = nullptr;
};

class frmTPV;
// Registers "frmSeleccionVentas".
void registra_ventana_seleccion_ventas(frmTPV* principal = nullptr);

}  // namespace tpv

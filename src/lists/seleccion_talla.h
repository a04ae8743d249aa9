#pragma once
// The size-and-colour line listing window (frmSeleccionTalla): the lines of sales or purchase
// documents by size and colour, for the kinds ticked, narrowed by customer or supplier, article
// or family, date, size and colour, optionally only a subtotal row per article; shown in the one
// list view, printed in copies, the selection printed, written to a text file. The listing
// itself is the rules' (rules/lineas_tallas.h).
//
// Opened from four entries of "&Informes", which set `tipo` ("Ventas" or "Compras") and, for the
// family entries, `modelo` ("Familia") before the window shows.

#include "rules/lineas_tallas.h"

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolBar;
class QToolButton;

namespace tpv {

class VistaListado;

class frmSeleccionTalla : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString tipo MEMBER tipo)
    Q_PROPERTY(QString modelo MEMBER modelo)

public:
    explicit frmSeleccionTalla(QWidget* padre = nullptr);

    // ---- public members, written by the opener before the window shows
    QString tipo;    // "Ventas" or "Compras"
    QString modelo;  // "" (by article) or "Familia"

    // ---- controls, by the names the window gives them
    QCheckBox* chkSeleccion(int i) const { return filas_[size_t(i)].marca; }
    QLabel* txtSeleccion(int i) const { return filas_[size_t(i)].titulo; }
    QLineEdit* txtDesde(int i) const { return filas_[size_t(i)].desde; }
    QLineEdit* txtHasta(int i) const { return filas_[size_t(i)].hasta; }
    QCheckBox* chkDocumentos(int i) const { return documentos_[size_t(i)]; }
    QCheckBox* chkSubtotales() const { return subtotales_; }
    QCheckBox* chkCabecera() const { return cabecera_; }
    QLineEdit* bdCampo0() const { return copias_; }
    QComboBox* comImpresora() const { return impresora_; }
    QToolButton* btnPropiedades() const { return propiedades_; }
    QToolBar* toolListados() const { return barra_; }
    QLabel* etiSuma() const { return suma_; }         // etiNombre(50), beside "Suma Cantidad:"
    QLabel* etiContador() const { return contador_; } // etiCampo(5)
    QProgressBar* pbListados() const { return progreso_; }
    VistaListado* lvListados() const { return lista_; }
    bool cargado() const { return cargado_; }

    // ---- commands
    void prepara_seleccion();
    void lista_tallas_colores();
    void imprime_listado();
    void imprime_seleccion();
    void exporta_listado();
    void cambia_fuente();
    void abre_documento();        // the selected row's document
    void abre_documento(int fila);
    // The toolbar button of that key ("pantalla", "impresora", ...), as a click on it.
    void pulsa(const QString& boton);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct FilaSeleccion {
        QCheckBox* marca = nullptr;
        QLabel* titulo = nullptr;
        QLabel* etiDesde = nullptr;
        QLineEdit* desde = nullptr;
        QLabel* etiHasta = nullptr;
        QLineEdit* hasta = nullptr;
    };

    void construye();
    void marca_fila(int i);
    void carga_impresoras();
    void imprime(bool solo_seleccion);
    int copias() const;
    void paso_copias(int paso);
    void propiedades_impresora();
    bool tecla(QKeyEvent* e);
    PeticionTallas peticion() const;
    void selecciona_subtotales(int desde, int hasta);

    std::array<FilaSeleccion, 5> filas_;
    std::array<QCheckBox*, 6> documentos_{};
    QCheckBox* subtotales_ = nullptr;
    QCheckBox* cabecera_ = nullptr;
    QLineEdit* copias_ = nullptr;
    QComboBox* impresora_ = nullptr;
    QToolButton* propiedades_ = nullptr;
    QToolBar* barra_ = nullptr;
    QLabel* suma_ = nullptr;
    QLabel* contador_ = nullptr;
    QProgressBar* progreso_ = nullptr;
    VistaListado* lista_ = nullptr;
    bool cargado_ = false;
    bool cargaHecha_ = false;
    std::vector<int> filas_subtotal_;  // the subtotal rows of the last run, shown selected

};

// Registers "frmSeleccionTalla".
void registra_ventana_seleccion_talla();

}  // namespace tpv

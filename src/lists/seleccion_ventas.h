#pragma once
// frmSeleccionVentas: the sales and purchases report window ("Selección de Ventas" /
// "Selección de Compras"). The menu entry sets `tipo` ("Ventas" or "Compras") and, for the
// family variant, `modelo` ("Familia") before the window shows; the set-up reads them once.
// F5 runs the report (rules/informes/ventas_compras.h) over the three ranges (party, article or family,
// dates); the list holds a row per document line and a subtotal per article, and four labels the
// sums. F8 prints every row with the party range as heading and the sums as footers, F9 the
// selected rows (the subtotals right after a run), "archivo" writes the list to a text file;
// a click on a column title sorts; a double click opens the row's document.

#include "lists/ventana_listado.h"

#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tpv {

class VistaListado;

class frmSeleccionVentas : public VentanaListado {
    Q_OBJECT
    Q_PROPERTY(QString tipo MEMBER tipo)
    Q_PROPERTY(QString modelo MEMBER modelo)

public:
    explicit frmSeleccionVentas(QWidget* padre = nullptr);

    QString tipo;    // "Ventas"; any other text gives the purchases layout
    QString modelo;  // "" by article, "Familia" by family

    // ---- controls, by their names
    QCheckBox* chkSeleccion(int i) const { return seleccion_.at(i); }
    QLabel* txtSeleccion(int i) const { return etiquetas_.at(i); }
    QLineEdit* txtDesde(int i) const { return desde_.at(i); }
    QLineEdit* txtHasta(int i) const { return hasta_.at(i); }
    QCheckBox* chkSubtotales() const { return subtotales_; }
    QCheckBox* chkCabecera() const { return cabecera_; }
    QLineEdit* bdCopias() const { return caja_copias_texto(); }
    QLabel* etiCampo(int i) const;   // 5 the count line, 50..53 the sums' captions
    QLabel* etiNombre(int i) const;  // 50..53 the sums

    // ---- commands
    void lista_en_pantalla() override;
    void abre_documento(int fila);

protected:
    void prepara() override;
    QList<ListaImpresa> impreso(bool solo_seleccion) const override;
    QString nombre_fichero() const override;
    void abre_fila(int fila) override { abre_documento(fila); }
    bool filtra(QObject* objeto, QEvent* evento) override;

private:
    void construye();
    void marca_subtotales();

    bool seleccion_consulta_ = false;  // the selection is still the run's: the subtotal rows
    std::array<QCheckBox*, 3> seleccion_{};
    std::array<QLabel*, 3> etiquetas_{}, etiDesde_{}, etiHasta_{};
    std::array<QLineEdit*, 3> desde_{}, hasta_{};
    std::array<QLabel*, 4> captions_{}, sumas_{};
    QCheckBox* subtotales_ = nullptr;
    QCheckBox* cabecera_ = nullptr;
    QLabel* opciones_ = nullptr;
};

class frmTPV;
// Registers "frmSeleccionVentas".
void registra_ventana_seleccion_ventas(frmTPV* principal = nullptr);

}  // namespace tpv

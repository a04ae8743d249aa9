#pragma once
// The size-and-colour line listing window (frmSeleccionTalla): the lines of sales or purchase
// documents by size and colour, for the kinds ticked, narrowed by customer or supplier, article
// or family, date, size and colour, optionally only a subtotal row per article; shown in the one
// list view, printed in copies, the selection printed, written to a text file. The listing
// itself is the rules' (rules/informes/lineas_tallas.h).
//
// Opened from four entries of "&Informes", which set `tipo` ("Ventas" or "Compras") and, for the
// family entries, `modelo` ("Familia") before the window shows.

#include "lists/ventana_listado.h"
#include "rules/informes/lineas_tallas.h"

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tpv {

class VistaListado;

class frmSeleccionTalla : public VentanaListado {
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
    QLineEdit* bdCampo0() const { return caja_copias_texto(); }
    QLabel* etiSuma() const { return suma_; }           // the quantities' sum, beside "Suma Cantidad:"
    QLabel* etiContador() const { return contador(); }  // "Documentos listados: n"

    // ---- commands
    void lista_en_pantalla() override;
    void abre_documento();        // the selected row's document
    void abre_documento(int fila);

protected:
    void prepara() override;
    QList<ListaImpresa> impreso(bool solo_seleccion) const override;
    QString nombre_fichero() const override;
    void abre_fila(int fila) override { abre_documento(fila); }
    bool filtra(QObject* objeto, QEvent* evento) override;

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
    PeticionTallas peticion() const;
    void selecciona_subtotales(int desde, int hasta);

    std::array<FilaSeleccion, 5> filas_;
    std::array<QCheckBox*, 6> documentos_{};
    QCheckBox* subtotales_ = nullptr;
    QCheckBox* cabecera_ = nullptr;
    QLabel* suma_ = nullptr;
    std::vector<int> filas_subtotal_;  // the subtotal rows of the last run, shown selected
};

// Registers "frmSeleccionTalla".
void registra_ventana_seleccion_talla();

}  // namespace tpv

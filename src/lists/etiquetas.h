#pragma once
// frmEtiquetas: address labels of a range of customers, suppliers, shop assistants or sales
// agents, labels of four lines of free text, and, under the caption "Disco para Bancos según
// norma 19", the bank direct-debit file of a range of customer receipts. The opener writes
// `tabla` before the window shows ("Clientes", "Proveedores", "Dependientes", "Representantes",
// "Solo", "Recibos de Clientes"); the load lays the window out for it once.
//
// Labels print on the sheet of the "Etiquetas" settings, read afresh at every run, from the row
// and column typed (checked against the sheet), each record's copies one after another. The bank
// mode hands its range, state, folder and caption to the bank-file writer (lists/fichero_banco.h).
// The folder box starts on "Empresa"/"CarpetaBanco" and is stored back on closing; a folder the
// operator typed stays when they come back to the window.

#include "lists/fichero_banco.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace tpv {

class VigiaActivacion;

class frmEtiquetas : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString tabla MEMBER tabla)

public:
    explicit frmEtiquetas(QWidget* padre = nullptr);
    ~frmEtiquetas() override;

    // ---- public member, written by the opener before the window is shown
    QString tabla;

    bool cargado() const { return cargado_; }
    bool modo_banco() const;
    bool modo_texto() const;

    // ---- controls, by their names
    QLineEdit* bdCampo(int i) const { return campos_.at(size_t(i)); }
    QLabel* etiCampo(int i) const;
    QLabel* etiNombre(int i) const { return nombres_.at(size_t(i)); }
    QToolButton* btnBuscar(int i) const { return buscar_.at(size_t(i)); }
    QPushButton* btnImprimir() const { return imprimir_; }
    QPushButton* btnOpciones() const { return opciones_; }
    QPushButton* btnSalir() const { return salir_; }
    QComboBox* comImpresora() const { return impresora_; }
    QToolButton* btnPropiedades() const { return propiedades_; }
    QComboBox* comEstado() const { return estado_; }
    QToolButton* btnAbrir() const { return abrir_; }
    QToolButton* btnArriba() const { return arriba_; }  // UpDown1
    QToolButton* btnAbajo() const { return abajo_; }

    // ---- commands
    void imprime();           // "&Imprimir" / "&Procesar"
    void busca(int i);        // the search of range box 1 or 2
    void elige_carpeta();     // the folder button
    void abre_opciones();     // "&Opciones ..."
    void propiedades();       // the printer set-up dialog

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void construye();
    void inicio_formulario();
    void limpia_campos();
    // Lays out the two range captions, boxes and names; see the definition.
    void situa_rango(int ancho, int sangria);
    // Free-text line `i` (6 to 9), its caption and box, `arriba` from the top in the layout's
    // units.
    void situa_linea(int i, int arriba);
    void activada();
    void carpeta_guardada();
    void busca_nombre(int i);
    void paso_copias(int paso);
    bool tecla(QKeyEvent* e);
    void imprime_etiquetas();

    std::array<QLineEdit*, 10> campos_{};
    std::array<QLabel*, 3> nombres_{};
    std::array<QToolButton*, 3> buscar_{};
    std::array<QLabel*, 100> etiquetas_{};
    QPushButton* imprimir_ = nullptr;
    QPushButton* opciones_ = nullptr;
    QPushButton* salir_ = nullptr;
    QComboBox* impresora_ = nullptr;
    QToolButton* propiedades_ = nullptr;
    QComboBox* estado_ = nullptr;
    QToolButton* abrir_ = nullptr;
    QToolButton* arriba_ = nullptr;
    QToolButton* abajo_ = nullptr;
    QTimer* pista_ = nullptr;
    std::unique_ptr<VigiaActivacion> vigia_;
    bool cargado_ = false;
    bool cargaHecha_ = false;
};

// What "&Procesar" hands the bank mode's request to: `emite_fichero_banco` unless another was
// installed (tests record the request); returns the one before. An empty one puts the writer back.
using EmisorBanco = std::function<void(QWidget*, const PeticionBanco&)>;
EmisorBanco instala_emisor_banco(EmisorBanco nuevo);

// Registers "frmEtiquetas", which the label entries of the menu and the receipts window open.
void registra_ventana_etiquetas();

}  // namespace tpv

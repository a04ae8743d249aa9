#pragma once
// frmListados, "Listados de Registros": any table of the company, or the headers of one document
// type, listed with the fields, ranges, order and options the operator chooses; and the report
// models of the "Informes" menu, which are the same window with presets (rules/informes/modelos_listado.h).
// Every "Listados" entry and every report model of the main menu opens a new one, writing its
// members `tabla`, `tabla2` (the document type of a header table) and `modelo` first.
//
// The set-up (when the window is first shown) offers the table's stored fields and then its
// calculated names and the totals of the document type, as the listing engine gives them
// (rules/informes/listados.h); four selection rows (three over stored fields, one over a calculated name)
// whose boxes take the keys and the length of the field's kind and check a number or a date on
// leaving; the order; the copies; the printers (choosing one makes it current for the whole
// program); the options. A report model's presets are applied last; a preset naming something
// the lists lack makes the window report the error and close.
//
// F5 or "pantalla" runs the listing through the engine, with a progress bar, into the list view,
// and the sums strip under it when sums are asked for; F8 or "impresora" prints every row in the
// copies asked for (the range of row 0 as subtitle, the counter as footer, the sums strip after
// it in the same job); F9 or "seleccion" prints the selected rows; "archivo" writes the list to a
// text file named in the save dialog; "fuente" changes the list's font. A click on a column title
// sorts by it; a double click on a row opens its record or document where the program has a
// window for it. Ctrl+S or "salir" closes the window; Enter and Esc move the focus.

#include "lists/ventana_listado.h"
#include "rules/informes/listados.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tpv {

class VistaListado;

inline const QString TituloListados = QStringLiteral("Listados de Registros");

class frmListados : public VentanaListado {
    Q_OBJECT
    Q_PROPERTY(QString tabla MEMBER tabla)
    Q_PROPERTY(QString tabla2 MEMBER tabla2)
    Q_PROPERTY(qint32 modelo MEMBER modelo)

public:
    explicit frmListados(QWidget* padre = nullptr);
    ~frmListados() override;

    // ---- public members, written by the opener before the window is shown
    QString tabla;
    QString tabla2;
    std::int32_t modelo = 0;

    // ---- controls, by their names
    QLabel* etiCampo(int i) const { return etiquetas_.at(i); }
    QListWidget* listaCampos() const { return campos_; }
    QCheckBox* chkSeleccion(int k) const { return filas_.at(k).marca; }
    QComboBox* comSeleccion(int k) const { return filas_.at(k).campo; }
    QLabel* etiDesde(int k) const { return filas_.at(k).etiDesde; }
    QLabel* etiHasta(int k) const { return filas_.at(k).etiHasta; }
    QLineEdit* txtDesde(int k) const { return filas_.at(k).desde; }
    QLineEdit* txtHasta(int k) const { return filas_.at(k).hasta; }
    // The longest bound the boxes of row k take from the keyboard (a longer text put there
    // before stays whole).
    int largo_rango(int k) const { return filas_.at(k).largo; }
    QComboBox* comOrden() const { return orden_; }
    QCheckBox* chkCabecera() const { return cabecera_; }
    QCheckBox* chkAsociados() const { return asociados_; }
    QCheckBox* chkSumas() const { return sumas_; }
    QCheckBox* chkDual() const { return dual_; }
    QLineEdit* bdCampo(int i) const { return i == 0 ? caja_copias_texto() : nullptr; }
    VistaListado* lvSumas() const { return listaSumas_; }

    // ---- commands
    void lista_en_pantalla() override;
    // Opens the record or document of a row of the list (in the order shown).
    void abre_fila(int fila) override;

protected:
    void prepara() override;
    QList<ListaImpresa> impreso(bool solo_seleccion) const override;
    QString nombre_fichero() const override;
    QString pie_fichero() const override;
    void fuente_cambiada(const QFont& fuente) override;
    bool filtra(QObject* objeto, QEvent* evento) override;
    void activada() override;

private:
    struct FilaRango {
        QCheckBox* marca = nullptr;
        QComboBox* campo = nullptr;
        QLabel* etiDesde = nullptr;
        QLabel* etiHasta = nullptr;
        QLineEdit* desde = nullptr;
        QLineEdit* hasta = nullptr;
        int largo = 35;
    };
    // How the boxes of a row take and check their bounds.
    enum class Forma { Libre, Entero, Numero, Fecha };

    void construye();
    void prepara_listado();
    void aplica_modelo();
    void marca_rango(int k, bool marcado);
    void campo_elegido(int k);
    Forma forma_rango(int k) const;
    void sale_rango(QLineEdit* caja, int k);
    int rango_de(const QObject* objeto) const;
    PeticionListado peticion() const;

    std::array<QLabel*, 7> etiquetas_{};
    QListWidget* campos_ = nullptr;
    std::array<FilaRango, 4> filas_{};
    QComboBox* orden_ = nullptr;
    QCheckBox* cabecera_ = nullptr;
    QCheckBox* asociados_ = nullptr;
    QCheckBox* sumas_ = nullptr;
    QCheckBox* dual_ = nullptr;
    VistaListado* listaSumas_ = nullptr;

    bool enMarcha_ = false;
};

// Registers "frmListados", which the "Listados" and "Informes" entries of the main menu open.
void registra_ventana_listados();

}  // namespace tpv

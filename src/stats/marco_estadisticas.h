#pragma once
// What every statistics, accumulations and documents tab of a record window shares: the date
// range (a check box with the "Desde" and "Hasta" boxes, checked on leaving as every date box of
// the program), the box "Incluir &otras empresas.", the toolbar of its commands, the one list
// view, the note under the list (companies left out, figures incomplete), the level-0 guard,
// the fill on a worker with its own read-only connection, its progress and its cancel, and
// printing through the one list printer. It is a page of the record window (`PaginaAnexa`):
// emptied whenever the window shows another record or is cleared, and whenever its own date
// range or box changes; told of F2, F3, F5, F6, F8 and F9 while shown.
//
// A tab is a small class on it: its fill (`rellena`, run by F5 and "actualizar"), its printout
// (F8 all rows, F9 the selected ones) and, when it has them, other keys (F2, F3, F6).

#include "companyfile/recorrido_empresas.h"
#include "masters/ficha_maestra.h"
#include "rules/informes/fuentes_estadistica.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolBar;
class QVBoxLayout;

namespace tpv {

class VistaListado;

// A toolbar button: its key, its tooltip, and the theme icon with the letters drawn when the
// theme lacks it.
struct BotonMarco {
    QString clave;
    QString consejo;
    QString icono;
    QString letras;
};
// "actualizar" ("Actualizar (F5)"), "imprimir" ("Imprimir (F8)"), "imprimir seleccion"
// ("Imprimir Selección  (F9)").
QList<BotonMarco> botones_estadisticas();

// How a fill over the company files went.
struct ResultadoRelleno {
    bool acceso = true;           // false: the level-0 guard refused; nothing was done
    ResultadoRecorrido recorrido; // files read and companies left out
    QString fallo;                // the failure that stopped it ("" none)
    bool cancelado = false;
    bool completo() const { return acceso && fallo.isEmpty() && !cancelado; }
};

// What one step of a fill works with, on the worker: the connection (read-only, to the open
// company's file, with the other company attached when `empresa.esquema` is not empty), a call
// for each query done and the question whether to stop.
struct PasoRelleno {
    QSqlDatabase db;
    EmpresaRecorrida empresa;
    std::function<void()> avance;
    std::function<bool()> cancelado;
};

class MarcoEstadisticas : public QWidget, public PaginaAnexa {
    Q_OBJECT
public:
    // `con_fechas`: the tab has a date range (the accumulations tabs have none). `indice`: the
    // index of its controls among the window's tabs (the statistics tab's "Incluir" box is 0, the
    // accumulations' 1, the documents' 2), which names them ("chkIncluir0").
    MarcoEstadisticas(FicheroMaestro& ventana, bool con_fechas, int indice, const QList<BotonMarco>& botones,
                      QWidget* padre = nullptr);
    ~MarcoEstadisticas() override;

    // ---- PaginaAnexa
    void limpia() override;
    void habilita(bool si) override;
    bool tecla(int tecla) override;

    // ---- controls
    QCheckBox* chkFecha() const { return chkFecha_; }
    QLineEdit* texDesde() const { return texDesde_; }
    QLineEdit* texHasta() const { return texHasta_; }
    QCheckBox* chkIncluir() const { return chkIncluir_; }
    QToolBar* barra() const { return barra_; }
    VistaListado* lista() const { return lista_; }
    QLabel* etiAviso() const { return aviso_; }
    // The row of the filters (date range, other companies); a tab may put a filter of its own
    // before them.
    QHBoxLayout* filtros() const { return filtros_; }
    // The area under the filters where the list stands; a tab may add to it (a chart).
    QVBoxLayout* cuerpo() const { return cuerpo_; }
    FicheroMaestro& ventana() const { return ventana_; }

    // ---- what a fill reads
    QString codigo() const;  // the record's code box (bdCampo 0)
    QString nombre() const;  // its name box (bdCampo 1)
    // The date range of the boxes (none while unticked). Throws ErrorTPV 13 ("Fecha incorrecta.")
    // while ticked with a box that holds no date.
    FiltroEstadistica filtro() const;
    bool otras_empresas() const;
    // "Desde 01-01-2004 Hasta 31-12-2004" while the range is ticked, else "".
    QString subtitulo() const;

    // The fill: the level-0 guard (asked once per run), then `paso` once per company file on a
    // worker with a read-only connection of its own, `consultas` of them per file counted by the
    // progress bar, with a cancel. The window stays painted; no other input reaches the program
    // meanwhile. A failure stops the walk: it is reported with the common error box and named in
    // the result. The note under the list tells what was left out and whether the figures are
    // incomplete.
    ResultadoRelleno ejecuta(int consultas, const std::function<void(const PasoRelleno&)>& paso);
    // Prints the list through the list printer with this title, the range as first subtitle and
    // the note as second.
    void imprime_lista(const QString& titulo, bool seleccion);

    // Runs the command of a toolbar key ("actualizar", "imprimir", "imprimir seleccion", ...).
    void pulsa(const QString& clave);

protected:
    virtual void rellena() = 0;
    virtual void imprime(bool seleccion) = 0;
    // Empties the tab's list (and whatever else it shows).
    virtual void vacia() = 0;
    // F2, F3 and F6, for the tabs that have them; true when acted on.
    virtual bool tecla_propia(int tecla)
    {
        (void)tecla;
        return false;
    }
    // Another toolbar key.
    virtual void boton_propio(const QString& clave) { (void)clave; }

    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void pon_aviso(const ResultadoRelleno& r);
    void sigue_fecha();

    FicheroMaestro& ventana_;
    bool conFechas_;
    QCheckBox* chkFecha_ = nullptr;
    QLabel* etiDesde_ = nullptr;
    QLabel* etiHasta_ = nullptr;
    QLineEdit* texDesde_ = nullptr;
    QLineEdit* texHasta_ = nullptr;
    QCheckBox* chkIncluir_ = nullptr;
    QToolBar* barra_ = nullptr;
    VistaListado* lista_ = nullptr;
    QLabel* aviso_ = nullptr;
    QHBoxLayout* filtros_ = nullptr;
    QVBoxLayout* cuerpo_ = nullptr;
    bool ocupado_ = false;
};

}  // namespace tpv

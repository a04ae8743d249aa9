#pragma once
// Monthly accumulations of a record window (the company, an article, a supplier, a customer...):
// one row per calendar month from the first month to the current one, then "Suma" with the
// totals and "Media Mensual" with the monthly mean, and the numbers one series plots.
//
// A window is a descriptor (`DescripcionAcumulados`): its series in column order, each with the
// sources of rows it adds up and the columns it shows of them (a count or a quantity, an
// amount), and the sources whose earliest date starts the months. The figures come from one
// grouped query per source and company file (rules/informes/fuentes_estadistica.h), never one per month;
// this layer places them in their months, adds them up and formats them.
//
// Rules that hold in every window:
//  - the first month is that of the earliest date of the first-month sources over every company
//    file read, or the current month when none is earlier; rows dated before it, or after the
//    current month, count in no row and in no total;
//  - months run in calendar order (December is followed by January of the next year) and every
//    month keeps its row, zeros included, and counts in the divisor of "Media Mensual";
//  - a quantity is brought to the company's quantity decimals for each source, company file and
//    month before it is added (as it is shown); amounts and counts are added as they come;
//  - "Media Mensual" is each total divided by the number of month rows, unrounded: only its text
//    is rounded, as every cell's;
//  - the serie B series exist only while serie B is on, in the columns, the combo, the queries
//    and the first month alike.
// Every figure is a number; the texts are made from the numbers, never read back from a text.

#include "rules/informes/fuentes_estadistica.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

namespace tpv {

// A calendar month as one number: year x 12 + month - 1, so that the next month is + 1.
inline int indice_mes(int anyo, int mes) { return anyo * 12 + mes - 1; }
inline int indice_mes(const QDate& fecha) { return indice_mes(fecha.year(), fecha.month()); }
inline int anyo_de_indice(int indice) { return indice / 12; }
inline int mes_de_indice(int indice) { return indice % 12 + 1; }
// The first and the last day of a month, by the calendar (29 February in 2024, 28 in 2100).
QDate primer_dia_mes(int indice);
QDate ultimo_dia_mes(int indice);

// The text of a month row: the month's name in Spanish, a blank and the year ("marzo 2004").
QString texto_mes(int indice);

inline const QString TextoMesAnyo = QStringLiteral("Mes y Año");
inline const QString TextoSuma = QStringLiteral("Suma");
inline const QString TextoMediaMensual = QStringLiteral("Media Mensual");

// What a column shows of its series' figures, and how: a count through `formatea` without a
// kind (plain grouped digits, a mean that is no whole number in the general form), a quantity
// with the quantity decimals, an amount, or the agent's commission of the series' documents,
// both through `importe_dual`. A series' chart plots its first `Importe` column.
enum class MedidaAcumulados { Cuenta, Cantidad, Importe, Comision };

struct ColumnaAcumulados {
    QString titulo;
    int ancho = 2300;  // 1440ths of an inch
    MedidaAcumulados medida = MedidaAcumulados::Importe;
};

// The figures of one month of one series (or of one source in one company file).
struct CifrasMes {
    double cuenta = 0;
    double cantidad = 0;
    double importe = 0;
    double comision = 0;

    double medida(MedidaAcumulados m) const;
    CifrasMes& operator+=(const CifrasMes& o);
};

// The figures of one series by month (`indice_mes`).
using CifrasSerie = std::map<int, CifrasMes>;

// Adds what one source gave in one company file, month by month, to a series: the quantity of
// each month brought to the quantity decimals first.
void anade_cifras(CifrasSerie& serie, const CifrasSerie& fuente);

// The month a fill starts with: that of the earliest of `fechas` when it is earlier than today,
// else today's. Empty (invalid) dates are none.
int primer_mes(const QDate& hoy, const QList<QDate>& fechas);

// A series: its entry in the series combo, its columns and the sources of rows it adds up (the
// article's sales: invoices, delivery notes and tickets). A source that measures the agent's
// commission (`MedidaFuente::Comision`) gives the series its commission alone: it adds nothing
// to the count, the quantity or the amount of the sources that count the same documents.
struct SerieAcumulados {
    QString nombre;
    QList<ColumnaAcumulados> columnas;
    bool solo_serie_b = false;
    QList<FuenteEstadistica> fuentes;
};

// A source whose earliest date may start the months.
struct FuentePrimerMes {
    FuenteEstadistica fuente;
    bool solo_serie_b = false;
};

// The accumulations of one record window.
struct DescripcionAcumulados {
    QString ventana;                  // "frmEmpresas"
    QString articulo, nombre;         // the window's words in the print title: "de la ", "empresa "
    bool titulo_solo_nombre = false;  // the company names its name alone, no code
    QList<SerieAcumulados> series;
    QList<FuentePrimerMes> primer_mes;
};

// The columns and series of one fill, the month rows and the two closing rows, as numbers.
struct TablaAcumulados {
    QList<ColumnaAcumulados> columnas;  // after "Mes y Año", in order
    QList<int> serie_de_columna;        // per column, the series it belongs to
    QStringList series;                 // the series combo's entries
    QList<int> columna_grafico;         // per series, the column it plots (its amount)
    int primer = 0, ultimo = 0;         // month indexes, both included
    QList<QList<double>> meses;         // per month row, one value per column
    QList<double> suma, media;

    int filas_mes() const { return int(meses.size()); }
    // The numbers series `serie` plots, one per month row, oldest first; empty for a series that
    // does not exist.
    QList<double> valores_serie(int serie) const;
    // The text of a cell of a month row or of "Suma" / "Media Mensual" (fila: filas_mes() and
    // filas_mes() + 1).
    QString celda(int fila, int columna) const;
    QString texto_fila(int fila) const;
};

// The columns and series of the table for the switch of serie B: the serie B series only while
// it is on. The chart's column of a series is its first amount column.
TablaAcumulados disposicion_acumulados(const QList<SerieAcumulados>& series, bool serie_b);

// Fills the table laid out by `disposicion_acumulados` from the figures of each series shown
// (in its order) for the months `primer` to `ultimo`: month rows, "Suma" and "Media Mensual".
// Figures of months outside the range are left out.
void rellena_acumulados(TablaAcumulados& t, const QList<CifrasSerie>& cifras, int primer, int ultimo);

// The text of a value of a column.
QString texto_acumulado(MedidaAcumulados medida, double valor);

// The descriptor of a window that carries the tab, by the window's name ("frmEmpresas",
// "frmArticulos", "frmProveedores", "frmClientes", "frmFamilias", "frmTiposImpuestos",
// "frmDependientes", "frmCajas", "frmZonas", "frmRepresentantes"); null for any other.
const DescripcionAcumulados* descripcion_acumulados(const QString& ventana);
// The windows that have one, in a fixed order.
QStringList ventanas_con_acumulados();

// The print title: "Acumulados " + the window's two words + ": " + code + " - " + name
// ("Acumulados del articulo : A1 - Tornillo"); the company's names its name alone
// ("Acumulados de la empresa : Mi Empresa").
QString titulo_acumulados(const DescripcionAcumulados& d, const QString& codigo, const QString& nombre);

// The record's code as the window's sources compare it: the text for an article, a whole number
// for a party, a zone, a family or a tax type (a text that is none stays a text and matches
// nothing), nothing for the company.
QVariant codigo_acumulados(const DescripcionAcumulados& d, const QString& codigo);

// The figures of one fill, company file after company file. Each file gives the earliest date of
// the first-month sources and, per source, its figures by month up to the current month's last
// day, in one grouped query; the months before the first month over every file read are cut
// off when the table is made.
class CalculoAcumulados {
public:
    // `codigo`: the record shown (the company reads every row); `hoy`: the current month is
    // today's; `serie_b`: the serie B series are read and shown.
    CalculoAcumulados(const DescripcionAcumulados& d, const QVariant& codigo, const QDate& hoy, bool serie_b);

    // The queries one file takes: what a progress bar counts per file.
    int consultas_por_fichero() const;

    // Adds the figures of the file reached as `esquema` ("" the connection's own). `avance` is
    // called after each query; `cancelado`, asked before each, ends the file early (false
    // returned). A failing query throws ErrorTPV: what was read before it stays.
    bool suma_fichero(QSqlDatabase db, const QString& esquema = {}, const std::function<void()>& avance = {},
                      const std::function<bool()>& cancelado = {});

    // The table of what has been read: one row per month from the first month to the current one.
    TablaAcumulados tabla() const;
    int primer() const { return primer_mes(hoy_, fechas_); }
    const DescripcionAcumulados& descripcion() const { return d_; }

private:
    const DescripcionAcumulados& d_;
    FiltroEstadistica filtro_;
    QDate hoy_;
    bool serieB_;
    QList<const FuenteEstadistica*> primeras_;
    QList<const SerieAcumulados*> series_;
    QList<QDate> fechas_;
    QList<CifrasSerie> cifras_;  // per series read
};

}  // namespace tpv

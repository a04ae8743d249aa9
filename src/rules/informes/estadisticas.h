#pragma once
// The statistics tab of the record windows as data, and its one engine.
//
// A window's tab is a descriptor: its sources (rules/informes/fuentes_estadistica.h) and its rows in
// order, each a caption and a kind: a count, an amount or a quantity summed over some sources, the
// date of the latest or earliest row of some sources (sought in the order given) with, in the
// rows after, its amount or price and (sales documents) its agent's commission, or a balance as
// a signed combination of other rows. Rows of serie B exist only while serie B is on.
//
// The engine computes the figures of one company file at a time, one query per source (and one
// per extreme), and adds each file to what the files before gave: counts and sums add, a latest
// (earliest) row is replaced only by a strictly later (earlier) one, so the first file keeps it on
// equal dates, and among the sources of one row the first one. The commission of a latest
// (earliest) document is worked out by the totals engine from that very document in its own
// file, once per file at most, when a file gives a new one. A balance is always the
// combination of the figures shown with it. A row none of whose sources has been read yet (a
// failure stopped the fill before it) has no value.
//
// The values are typed; `texto_valor` makes their text: a count as plain digits, an amount with
// `importe_dual`, a quantity with the quantity decimals, a date as "dd-mm-yyyy".

#include "rules/informes/fuentes_estadistica.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <vector>

namespace tpv {

enum class ClaseFila {
    Cuenta,        // the number of rows of its sources
    Importe,       // the sum of their amounts
    Cantidad,      // the sum of their quantities, each source's sum at the quantity decimals per file
    Fecha,         // the date of the latest (`ultimo`) or earliest row of its sources
    ValorExtremo,  // the amount (a line: the price) of the row whose date row `fila_fecha` shows
    ComisionExtremo,  // the agent's commission of the document whose date row `fila_fecha` shows
    Saldo,         // the signed sum of other rows (`terminos`)
};

struct TerminoSaldo {
    int fila = 0;      // the row of the descriptor (its place in `filas`)
    double signo = 1;  // +1 or -1
};

struct FilaEstadistica {
    QString titulo;
    ClaseFila clase = ClaseFila::Cuenta;
    QList<int> fuentes;  // places in the descriptor's `fuentes`
    bool ultimo = true;
    int fila_fecha = -1;
    QList<TerminoSaldo> terminos;
    bool solo_serie_b = false;
};

struct DescripcionEstadisticas {
    QString ventana;  // "frmClientes"
    QList<FuenteEstadistica> fuentes;
    QList<FilaEstadistica> filas;
    // The list's two columns, widths in 1440ths of an inch; with serie B on the concept column
    // takes `ancho_concepto_b`.
    QString titulo_concepto;
    QString titulo_valor;
    int ancho_concepto = 2000;
    int ancho_concepto_b = 2000;
    int ancho_valor = 2000;
    // The words of the print title ("del ", "cliente "); `solo_nombre`: the title names the
    // record by its name alone (the company).
    QString articulo;
    QString nombre;
    bool solo_nombre = false;
};

// The descriptors of the record windows ("frmEmpresas", "frmArticulos", "frmProveedores",
// "frmClientes", ...); nullptr for a window without a statistics tab.
const DescripcionEstadisticas* descripcion_estadisticas(const QString& ventana);
// The windows that have one, in a fixed order.
QStringList ventanas_con_estadisticas();

// The rows that exist: every row, but those of serie B only while `serie_b`. Places in `filas`.
QList<int> filas_visibles(const DescripcionEstadisticas& d, bool serie_b);

// The value of one row.
struct ValorEstadistica {
    ClaseFila clase = ClaseFila::Cuenta;
    bool vacio = true;  // nothing read for it yet (or no latest/earliest row)
    qint64 cuenta = 0;
    double numero = 0;  // amount, quantity, balance or price
    QDate fecha;
};

// The text of a value as the list shows it; "" when empty.
QString texto_valor(const ValorEstadistica& v);

// The figures of one fill, file after file.
class CalculoEstadisticas {
public:
    CalculoEstadisticas(const DescripcionEstadisticas& d, bool serie_b);

    // The queries one file takes: what a progress bar counts per file.
    int consultas_por_fichero() const;

    // Adds the figures of the file reached as `esquema` ("" the connection's own). `avance` is
    // called after each query; `cancelado`, asked before each, ends the file early (false
    // returned). A failing query throws: what was read before it stays in the figures.
    bool suma_fichero(QSqlDatabase db, const FiltroEstadistica& filtro, const QString& esquema = {},
                      const std::function<void()>& avance = {}, const std::function<bool()>& cancelado = {});

    // One value per visible row, in order (`filas_visibles`).
    QList<ValorEstadistica> valores() const;
    const QList<int>& filas() const { return visibles_; }
    const DescripcionEstadisticas& descripcion() const { return d_; }

private:
    struct EstadoFuente {
        bool leida = false;
        AgregadoFuente suma;
    };
    struct EstadoExtremo {
        bool leida = false;
        ExtremoFuente extremo;
        double comision = 0;  // the agent's commission of that document (rows that show it)
    };
    // Whether a row shown gives the commission of the document that date row `fila` shows.
    bool con_comision(int fila) const;
    ValorEstadistica valor_fila(int fila) const;

    const DescripcionEstadisticas& d_;
    bool serieB_;
    QList<int> visibles_;
    std::vector<EstadoFuente> fuentes_;
    std::vector<EstadoExtremo> extremos_;  // per row of the descriptor (date rows only)
};

// The print title: "Estadísticas " + article + noun + ": " + code + " - " + name, or with the
// name alone ("Estadísticas de la empresa : Mi Empresa").
QString titulo_estadisticas(const DescripcionEstadisticas& d, const QString& codigo, const QString& nombre);
// The print subtitle of a date range: "Desde 01-01-2004 Hasta 31-12-2004"; "" without one.
QString subtitulo_fechas(bool con_fechas, const QString& desde, const QString& hasta);

}  // namespace tpv

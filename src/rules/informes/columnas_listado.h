#pragma once
// What every listing of the program hands to its list view and to the list printer: columns
// with their title, width, alignment and sum tag, and rows of display texts. The listing engine,
// the line reports and the statistics tabs produce it; the one list view shows it page by page;
// the list printer and the text export write it. A long listing may hand, in place of its
// texts, a source that makes each row's texts when they are asked for, so that a million rows
// cost their compact form and not a million lists of texts.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <cmath>
#include <vector>

namespace tpv {

inline constexpr int TwipsPorCm = 567;

// How wide a column is made to hold a text `cm` centimetres wide: half a centimetre more, so
// that neighbouring columns never touch.
inline int ancho_columna(double cm)
{
    return static_cast<int>(std::lround((cm + 0.5) * TwipsPorCm));
}

struct ColumnaListado {
    QString titulo;
    int ancho = 1000;       // 1/1440 inch (567 to the centimetre): the same width on screen and on paper
    bool derecha = false;   // right-aligned
    bool suma = false;      // a summed column (its sum stands under it in the sums strip)
    int icono = 0;          // header arrow: 0 none, 1 ascending, 2 descending
};

// Rows made on demand: their count, the display text of one cell, the key of one row.
class OrigenFilas {
public:
    virtual ~OrigenFilas() = default;
    virtual int filas() const = 0;
    virtual QString celda(int fila, int columna) const = 0;
    virtual QVariant clave(int fila) const
    {
        Q_UNUSED(fila);
        return {};
    }
    // What a cell sorts by when its text would sort wrongly (a number, "9" after "10"; a date,
    // "01-02-2025" before "31-01-2025"); invalid: the cell sorts by its text, and before every
    // cell that has a value.
    virtual QVariant valor_orden(int fila, int columna) const
    {
        Q_UNUSED(fila);
        Q_UNUSED(columna);
        return {};
    }
};

// One row of a source, a text per column.
inline QStringList celdas_de(const OrigenFilas& origen, int fila, int columnas)
{
    QStringList r;
    r.reserve(columnas);
    for (int c = 0; c < columnas; ++c)
        r.append(origen.celda(fila, c));
    return r;
}

// The rows of one listing, in the order the query gave them.
struct FilasListado {
    QList<ColumnaListado> columnas;
    std::vector<QStringList> filas;  // one display text per column
    std::vector<QVariant> claves;    // per row, the record or document it opens (may be empty)
    std::shared_ptr<const OrigenFilas> origen;  // when set, the rows come from it (`filas` unused)

    // The rows whichever way they are kept.
    int cuenta() const { return origen ? origen->filas() : int(filas.size()); }
    QString celda(int fila, int c) const
    {
        if (origen)
            return origen->celda(fila, c);
        return filas[std::size_t(fila)].value(c);
    }
    QStringList celdas(int fila) const
    {
        return origen ? celdas_de(*origen, fila, int(columnas.size())) : filas[std::size_t(fila)];
    }
    QVariant clave(int fila) const
    {
        if (origen)
            return origen->clave(fila);
        return std::size_t(fila) < claves.size() ? claves[std::size_t(fila)] : QVariant();
    }
};

}  // namespace tpv

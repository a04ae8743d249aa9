#pragma once
// The frame the calculated fields of every table are written in (see campos_calculados.h): a
// definition computes a name's display texts for the records of an Ambito, one record or the
// whole table, with the helpers below. Only the rules that define calculated fields include it.

#include "data/consulta.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <any>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tpv::campos {

// Display texts by record key (the key as text); a record that no row names is absent.
using Valores = QHash<QString, QString>;
using Numeros = QHash<QString, double>;

// Precio: an amount that is empty when no row gives one. Cuenta: a number of rows in plain
// digits.
enum class Formato { Importe, Precio, Cantidad, Fecha, Lista, Cuenta };

// The results of the passes run within one call over several names, by what each pass reads, so
// that a pass several names share (the quantity and the amount of one group of documents, a name
// and the names derived from it) runs once. It lives for that call only.
class Memo {
public:
    template <class F>
    auto una_vez(const QString& que, F&& calcula) -> decltype(calcula())
    {
        using T = decltype(calcula());
        const auto it = pasadas_.constFind(que);
        if (it != pasadas_.cend())
            return std::any_cast<T>(*it);
        T r = calcula();
        pasadas_.insert(que, r);
        return r;
    }

private:
    QHash<QString, std::any> pasadas_;
};

// The records a definition is evaluated for: one key, or the whole table.
struct Ambito {
    QSqlDatabase db;
    std::optional<QVariant> clave;  // bound as it comes: a number or a reference
    Memo* memo = nullptr;           // the passes already run in this call, when there is one

    // The result of the pass `que` names over these records: run now, or taken from the memo.
    template <class F>
    auto una_vez(const QString& que, F&& calcula) const -> decltype(calcula())
    {
        if (!memo)
            return calcula();
        return memo->una_vez((clave ? QStringLiteral("=") + clave->toString() : QStringLiteral("*")) +
                                 QLatin1Char('|') + que,
                             std::forward<F>(calcula));
    }

    // " WHERE expr = ?" (or " AND ...") for one record; nothing for the whole table.
    QString filtro(const QString& expresion, bool where = true) const
    {
        if (!clave)
            return {};
        return (where ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + expresion + QStringLiteral(" = ?");
    }
    QVariantList valores() const { return clave ? QVariantList{*clave} : QVariantList{}; }
};

struct Definicion {
    QString nombre;
    Formato formato;
    std::function<Valores(const Ambito&)> calcula;
    // An amount's or a quantity's field may give its figures before their format as well
    // (`calcula` is then their display text): a whole table's values are taken as figures.
    std::function<Numeros(const Ambito&)> cifras = {};
    // A field with figures whose pass over the whole table goes through its records in key order
    // may give them that way as well: every record of the table, by its key as a number, with its
    // figure, so that the whole table in order takes no look-up by key.
    std::function<std::vector<std::pair<qint64, double>>(const Ambito&)> en_orden = {};
};

// The values of another name of the same table for the same records.
Valores evalua(const Ambito& a, const QString& tabla, const QString& nombre);
Numeros valor_de(const Ambito& a, const QString& tabla, const QString& nombre);

// A field as a number (null counts as 0).
double numero(const Sentencia& s, int i);
// An amount in the principal currency's format.
QString importe(double x);
// A table or field name quoted for SQL.
QString q(const QString& nombre);

// Runs a grouped query whose first column is the record key and hands every row over.
void por_filas(const Ambito& a, const QString& sql, const std::function<void(const QString&, const Sentencia&)>& fila);
// One figure per record from a grouped query (first column the key, second the figure).
Numeros suma(const Ambito& a, const QString& sql);
// a + b x signo over every record of either.
Numeros combina(Numeros a, const Numeros& b, double signo);
// A component of the totals engine of documents of type `tipo`, in the principal currency, read
// back from its text: for the document whose number is the Ambito's key, or for every document.
Numeros componente(const Ambito& a, const QString& tipo, const QString& nombre);

// The display text of every record's figure.
template <class T, class F>
Valores con_formato(const QHash<QString, T>& n, F f)
{
    Valores v;
    for (auto it = n.cbegin(); it != n.cend(); ++it)
        v.insert(it.key(), f(it.value()));
    return v;
}

// The names of sales agents, tills and shop assistants.
// A document's total in the principal currency at the decimals of document totals, from the
// columns "Numero", "Total Documento" and "Moneda" of `s` from `numero_col` on: the total its
// header keeps, or the engine's when the header has none yet.
double total_principal(const Ambito& a, const QString& tipo, const Sentencia& s, int numero_col);

QList<Definicion> campos_representante();
QList<Definicion> campos_caja();
QList<Definicion> campos_dependiente();

}  // namespace tpv::campos

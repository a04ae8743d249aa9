#pragma once
// The text of a statement that reads named fields of one table of the open file, put together
// once: each field as the file spells it, or NULL in its place where the file's table lacks it
// (an older file), so that every row is read by place, the field's index in the list. For the
// reads by key that a save or a window makes many times over: a "SELECT *" read by name weighed
// more than the read itself (every field's name looked up in the statement's columns, every
// value through the catalogue), and the engine itself reads every column of a "SELECT *".
//
// The text is worked out again for another connection and once the column lists change
// (columnas.h). One object serves one thread's connections: keep it `thread_local` where it is
// used many times.

#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/valores.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace tpv {

// A table read beside the main one: the row of `tabla` whose `clave` equals the main row's code
// `campo`. Its fields follow the main table's, NULL when it has no such row, when the code is 0
// (no code) and when either file's table lacks the field it is joined by.
struct TablaUnida {
    QString tabla;
    QString alias;
    QString campo;  // of the main table
    QString clave;  // of `tabla`
    QStringList campos;
};

class TextoSeleccion {
public:
    // "SELECT <fields of `tabla`> FROM <tabla> AS <alias> " followed by `resto` (the WHERE, ORDER
    // BY or LIMIT the caller writes, with its "?"s). The table and the fields are the catalogue's
    // names (an empty name reads NULL); the alias names the table's fields in `resto`.
    TextoSeleccion(QString tabla, QStringList campos, QString resto, QString alias = QStringLiteral("t"),
                   std::vector<TablaUnida> unidas = {});

    // The text for the file of `db`; the same object each time while the file's columns stay.
    const QString& texto(const QSqlDatabase& db) const;
    const QStringList& campos() const { return campos_; }

private:
    QString tabla_;
    QStringList campos_;
    QString resto_;
    QString alias_;
    std::vector<TablaUnida> unidas_;
    mutable QString conexion_;
    mutable quint64 generacion_ = 0;
    mutable QString texto_;
};

// A row of a narrow statement of a catalogued table's fields, each value by its field's index.
class FilaLeida {
public:
    FilaLeida(const Sentencia& s, const std::vector<TipoCampo>& tipos) : s_(s), tipos_(tipos) {}

    // As the catalogue's type gives it (`de_valor_sql`, what a read of the field by name gives):
    // null for a field the catalogue or the file lacks.
    QVariant operator()(int i) const { return de_valor_sql(s_.valor(i), tipo(i)); }
    // What `(*this)(i).toLongLong()`, `.toDouble()` and `.toString()` give, with no QVariant for
    // the values a field of the type holds as the program writes them (a row read many times).
    qint64 entero(int i) const;
    double real(int i) const;
    QString texto(int i) const;

private:
    TipoCampo tipo(int i) const { return tipos_[static_cast<std::size_t>(i)]; }

    const Sentencia& s_;
    const std::vector<TipoCampo>& tipos_;
};

// The first row that a narrow statement of some of a catalogued table's fields finds, each value
// by its field's index: a field the catalogue or the file lacks reads null.
class LecturaCampos {
public:
    // `resto` as for `TextoSeleccion` ("WHERE t.\"Codigo\" = ?"). Throws ErrorTPV for a table the
    // catalogue lacks. The fields of `unidas` follow those of `campos` in the row, in their order.
    LecturaCampos(const QString& tabla, const QStringList& campos, const QString& resto,
                  std::vector<TablaUnida> unidas = {});

    // The row for `valores` (bound to the "?"s of `resto`), handed to `lee` as a `FilaLeida`
    // while the statement is on it; false when there is none.
    template <typename F>
    bool lee(const QSqlDatabase& db, const QVariantList& valores, F&& lee) const
    {
        Sentencia s(db, seleccion_.texto(db));
        s.enlaza(valores);
        if (!s.siguiente())
            return false;
        lee(FilaLeida(s, tipos_));
        return true;
    }

private:
    static QStringList declarados(const QString& tabla, QStringList campos);
    static std::vector<TablaUnida> declaradas(std::vector<TablaUnida> unidas);

    TextoSeleccion seleccion_;
    std::vector<TipoCampo> tipos_;
};

}  // namespace tpv

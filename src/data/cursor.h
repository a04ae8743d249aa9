#pragma once
// A record cursor over one table in the order of one of its indexes, as the windows browse
// and seek master files and documents. It never loads the table: every move is a keyset query
// ("the first row after the current one in index order", LIMIT 1) that the index answers
// directly, so it is instant on any number of rows; a move forward, a move back over a
// one-field index and a seek are one query each. The queries are kept prepared on the
// connection (`Sentencia`), shared by every cursor on the same table and order. Rows changed by
// anyone are seen at the next move.
//
// Order: the index's fields (each ascending or, with a leading '-', descending; nulls first
// in ascending order), then the rowid, so rows with equal keys
// keep a stable order. Text compares through the collation: a seek for "garcia" finds "García".
//
// States: on a record; before the first (bof) or after the last
// (eof), both on an empty table; or no current record after a seek that found nothing.
// A failure throws ErrorTPV 3001; reading without a current record throws 3021; reading a
// field the file lacks throws 3265.

#include "data/catalogo.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tpv {

inline constexpr int ErrorElementoNoEncontrado = 3265;  // a field the record does not have

enum class Busqueda {
    Igual,       // "=": the first row whose leading index fields equal the values
    MayorIgual,  // ">=": the first row at or after the values in index order
};

class Cursor {
public:
    // Over a table of the given catalogue, in the order of its index `indice` (0 the key, 1 the
    // name order ...); `esquema` is the alias of an attached file. Starts on the first row.
    Cursor(QSqlDatabase db, const Tabla& tabla, int indice = 0, const QString& esquema = {});
    // The same for a table of the program's catalogue (throws when it is not declared).
    Cursor(QSqlDatabase db, const QString& tabla, int indice = 0, const QString& esquema = {});
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Limits the rows to an SQL condition with its bound values (field names quoted through
    // nombre_sql; values only as "?"). An empty condition removes the limit. Moves to the first.
    void filtra(const QString& condicion, const QVariantList& valores = {});
    // Another index of the table; moves to the first row in its order.
    void cambia_indice(int indice);
    int indice() const { return indice_; }
    QString nombre_indice() const;

    bool primero();
    bool ultimo();
    bool siguiente();
    bool anterior();
    // Seeks on the leading fields of the current index (as many as values given).
    bool busca(const QVariantList& valores, Busqueda modo = Busqueda::Igual);
    bool busca(const QVariant& valor, Busqueda modo = Busqueda::Igual) { return busca(QVariantList{valor}, modo); }

    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool hay_registro() const { return hay_; }

    // The current row's value of a field, as de_valor_sql gives it for the field's type.
    QVariant valor(const QString& campo) const;
    QVariant operator[](const QString& campo) const { return valor(campo); }
    bool tiene_campo(const QString& campo) const;  // in the file's table
    QStringList campos() const;                     // the file's columns, in order
    QVariantMap registro() const;                   // every field of the current row

    // Bookmark of the current row (its rowid); `ve_a` makes that row current again.
    qint64 marcador() const;
    bool ve_a(qint64 marcador);
    // Reads the current row again (false, and no current record, when it was deleted).
    bool refresca();

    qint64 cuenta() const;  // rows (within the filter)
    bool vacio() const;

private:
    struct CampoOrden {
        QString nombre;
        bool descendente = false;
        TipoCampo tipo = TipoCampo::Texto;
    };
    struct Condicion {
        QString sql;
        QVariantList valores;
    };

    void prepara_orden();
    QString sql_orden(bool atras) const;
    bool lee(const QString& condicion, const QVariantList& valores, bool atras);
    bool primera_de(const std::vector<Condicion>& candidatas, bool atras);
    bool mueve(bool atras);
    void sin_registro();
    // True when the values are all given (for every field of the index, with `todoElIndice`),
    // none empty, and the fields they stand for all ascending: the case a row value answers.
    bool en_un_sentido(const QVariantList& valores, bool todoElIndice) const;
    // "("f1", "f2", rowid)" of the leading fields (one name alone without the brackets).
    QString sql_fila(int campos, bool conRowid) const;
    static QString marcas(int cuantas);
    QVariant clave_sql(int i, const QVariant& v) const;
    int columna(const QString& campo) const;

    QSqlDatabase db_;
    Tabla tabla_;
    QString esquema_;
    QString origen_;  // quoted table name
    int indice_ = 0;
    std::vector<CampoOrden> orden_;
    QString filtro_;
    QVariantList valoresFiltro_;

    bool hay_ = false, bof_ = true, eof_ = true;
    qint64 rowid_ = 0;
    QVariantList fila_;
    QStringList nombres_;
    struct Columna {
        int posicion = -1;  // in fila_
        int campo = -1;     // in the catalogue's field list; -1 a column it does not declare
    };
    // By the file's spelling and by its lower case, so that a field named as the file spells it
    // is found without folding its case.
    QHash<QString, Columna> columnas_;
    const Columna* columna_de(const QString& campo) const;
    // The columns in the order of their names, as a record's map keeps them: a record is made in
    // one pass, each field put at the map's end.
    std::vector<Columna> enOrden_;
    QVariant valor_columna(int posicion, int campo) const;
};

// A look-up without a cursor: the field `campo` (the file's spelling) of the row that a cursor in
// key order finds with an "=" seek of `clave` on the key's first field, as `Cursor::valor` gives
// it; nullopt when there is no such row. One query, kept prepared on the connection.
std::optional<QVariant> busca_valor(QSqlDatabase db, const Tabla& tabla, const QVariant& clave, const QString& campo,
                                    const QString& esquema = {});

}  // namespace tpv

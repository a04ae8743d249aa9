#pragma once
// Writing rows: insert, update by key, delete, by field name. A field the open file's table
// lacks (an older file, not yet upgraded) is skipped, known from the file's own column list
// (columnas.h), instead of failing the whole row. Values are converted for their column's type
// (valores.h) and always bound. Which fields of a list the file has, and the statement's text,
// are worked out once per connection, table and list of fields, and again when the file's column
// list changes: a save that writes many rows of one shape only converts and binds.
//
// The writer opens no transaction: it runs inside the caller's, so a save that changes several
// rows wraps them in one `Transaccion` (consulta.h).

#include "data/catalogo.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace tpv {

// A value converted for a field's column (valores.h). A number the field cannot keep (a whole
// number out of its type's range, a real one beyond ±MaximoReal) is refused with ErrorTPV 6
// naming the field and its range: El campo "Riesgo" admite números entre
// -9.999.999.999.999,99 y 9.999.999.999.999,99. Every write by field name goes through here.
QVariant valor_para_campo(const Campo& campo, const QVariant& valor);
// That refusal's text for field `nombre` of type `tipo`, for the windows that refuse such a
// number where it is typed.
QString texto_fuera_de_rango(const QString& nombre, TipoCampo tipo);

// Field/value pairs in the order given.
using ListaValores = QList<QPair<QString, QVariant>>;

// What writing one list of fields into one table of a connection's file needs, worked out once
// (escritor.cpp).
struct FormaEscritura;
class Sentencia;

class Escritor {
public:
    // For a table of the given catalogue (types from its fields); `esquema` is the alias of an
    // attached file.
    Escritor(QSqlDatabase db, const Tabla& tabla, const QString& esquema = {});
    // For a table of the program's catalogue; a table it does not declare is written with the
    // values' own types.
    Escritor(QSqlDatabase db, const QString& tabla, const QString& esquema = {});

    // Adds a row; returns its rowid.
    qint64 inserta(const ListaValores& valores);
    qint64 inserta(const QVariantMap& valores);
    // Changes the rows whose fields equal `clave` (text compared as the collation does);
    // returns how many. An empty key is refused (it would change every row).
    int actualiza(const QVariantMap& clave, const ListaValores& valores);
    int actualiza(const QVariantMap& clave, const QVariantMap& valores);
    // The same for a key of one field, for many rows one after another (the marks of a run of
    // documents): its condition worked out once, each row's value only bound.
    int actualiza(const QString& campo, const QVariant& valor, const ListaValores& valores);
    // Changes one row by its bookmark (Cursor::marcador).
    int actualiza_fila(qint64 marcador, const QVariantMap& valores);
    // Updates the row with that key, or adds it (key and values) when there is none; returns
    // true when it added.
    bool guarda(const QVariantMap& clave, const QVariantMap& valores);
    int borra(const QVariantMap& clave);
    int borra_fila(qint64 marcador);

    // The fields skipped by the last call because the file lacks them.
    const QStringList& omitidos() const { return omitidos_; }

private:
    // The shape of an insert or an update of these fields (which the file has, the statement's
    // text), kept per connection, table and list of fields until the file's columns change; sets
    // `omitidos_`.
    const FormaEscritura& forma(const ListaValores& valores, bool actualizacion);
    // Binds the values of the fields the file has, converted, from the first "?" on.
    void enlaza(Sentencia& s, const FormaEscritura& f, const ListaValores& valores);
    // UPDATE of the columns the file has, on the rows `donde` selects.
    int actualiza_donde(const ListaValores& valores, const QString& donde, const QVariantList& paramsDonde);
    QString condicion_clave(const QVariantMap& clave, QVariantList& params);
    QVariant convierte(const QString& campo, const QVariant& v) const;

    QSqlDatabase db_;
    // The table's declaration: the catalogue's own, which lives as long as the program, or a
    // copy of one given that is not (`propia_`).
    std::shared_ptr<const Tabla> propia_;
    const Tabla* tabla_ = nullptr;
    bool catalogada_ = false;
    QString esquema_;
    QString destino_;
    QStringList omitidos_;
    // The last shape this writer used, and the catalogue's field of each value it writes (types
    // are this writer's table's, so they are looked up here, once per shape; a shape worked out
    // for the catalogue's own table keeps them for every writer of it).
    std::shared_ptr<const FormaEscritura> forma_;
    QList<const Campo*> campos_;
    // The condition on one field last worked out, and the generation of the columns it holds for.
    QString campoClave_;
    QString dondeClave_;
    quint64 generacionClave_ = 0;
};

}  // namespace tpv

#pragma once
// Reads the rows of a statement by field name, each name's place among the statement's columns
// looked up once (`Sentencia::posiciones`), every row then read by place. Made for a "SELECT *"
// of a file whose table may lack a field: such a field reads empty (a null value, "" or 0). With
// the catalogue's table, values come as `de_valor_sql` gives them for the field's type.

#include "data/consulta.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tpv {

struct Tabla;

class LectorFilas {
public:
    // The fields `campos`, by their index in that list, as the statement returns them.
    LectorFilas(const Sentencia& s, QStringList campos);
    // Every field of `tabla`, by its place in the catalogue, typed as the catalogue declares it.
    LectorFilas(const Sentencia& s, const Tabla& tabla);

    bool tiene(int campo) const { return posicion(campo) >= 0; }
    QVariant valor(int campo) const;
    QString texto(int campo) const;
    double real(int campo) const;
    qint64 entero(int campo) const;
    // By name (compared without case); null for a name that is none of the fields.
    QVariant valor(const QString& campo) const;
    // The statement's columns that are none of the fields, in their order.
    QList<int> otras_columnas() const;

private:
    int posicion(int campo) const { return campo >= 0 && campo < posiciones_.size() ? posiciones_[campo] : -1; }

    const Sentencia& s_;
    const Tabla* tabla_ = nullptr;
    QStringList campos_;
    QList<int> posiciones_;
};

}  // namespace tpv

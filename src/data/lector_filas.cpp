/*
 * Reads the statement's current row by field index: a getter turns the index into a column place
 * through posiciones_, then asks the statement for that column. The statement is held by reference
 * and stepped elsewhere, so it has to outlive the reader.
 */
#include "data/lector_filas.h"

#include "data/catalogo.h"
#include "data/valores.h"

namespace tpv {

// campos_ is declared before posiciones_, so the list has already been moved into it when the
// places are looked up.
LectorFilas::LectorFilas(const Sentencia& s, QStringList campos)
    : s_(s), campos_(std::move(campos)), posiciones_(s.posiciones(campos_))
{
}

LectorFilas::LectorFilas(const Sentencia& s, const Tabla& tabla)
    : s_(s), tabla_(&tabla), campos_(tabla.nombres_campos()), posiciones_(s.posiciones(campos_))
{
}

QVariant LectorFilas::valor(int campo) const
{
    const int i = posicion(campo);
    if (i < 0)
        return {};
    // Only this getter converts by the catalogue's type; texto, real and entero give the
    // statement's own conversion.
    return tabla_ ? de_valor_sql(s_.valor(i), tabla_->campos[campo].tipo) : s_.valor(i);
}

QString LectorFilas::texto(int campo) const
{
    const int i = posicion(campo);
    return i < 0 ? QString() : s_.valor(i).toString();
}

double LectorFilas::real(int campo) const
{
    const int i = posicion(campo);
    return i < 0 ? 0.0 : s_.real(i);
}

qint64 LectorFilas::entero(int campo) const
{
    const int i = posicion(campo);
    return i < 0 ? 0 : s_.entero(i);
}

QVariant LectorFilas::valor(const QString& campo) const
{
    if (tabla_)
        return valor(tabla_->posicion(campo));
    for (int k = 0; k < campos_.size(); ++k)
        if (campos_[k].compare(campo, Qt::CaseInsensitive) == 0)
            return valor(k);
    return {};
}

QList<int> LectorFilas::otras_columnas() const
{
    QList<int> r;
    for (int i = 0; i < s_.columnas(); ++i)
        if (!posiciones_.contains(i))
            r << i;
    return r;
}

}  // namespace tpv

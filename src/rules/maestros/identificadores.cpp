/*
 * Derives a province, a NIF letter and account check digits from text alone, giving back an empty
 * or unchanged text instead of an error. Postal codes and NIFs go through the shared number
 * conversions, so what those accept decides what is completed here; account digits are weighed
 * character by character. The functions keep no state beyond the constant province table and can
 * be called in any order.
 */
#include "rules/maestros/identificadores.h"

#include "rules/numeros/conversiones.h"

#include <QStringList>
#include <array>

namespace tpv {

namespace {

// Provinces by the official numbering that postal codes follow, 01 to 50.
const QStringList& provincias()
{
    // The position is the key: index 0 is prefix 01, so Barcelona at index 7 answers 08. Sorting
    // or inserting entries would shift the provinces.
    static const QStringList p = {
        QStringLiteral("Alava"),       QStringLiteral("Albacete"),    QStringLiteral("Alicante"),
        QStringLiteral("Almeria"),     QStringLiteral("Avila"),       QStringLiteral("Badajoz"),
        QStringLiteral("Baleares"),    QStringLiteral("Barcelona"),   QStringLiteral("Burgos"),
        QStringLiteral("Cáceres"),     QStringLiteral("Cadiz"),       QStringLiteral("Castellón"),
        QStringLiteral("Ciudad Real"), QStringLiteral("Córdoba"),     QStringLiteral("A Coruña"),
        QStringLiteral("Cuenca"),      QStringLiteral("Girona"),      QStringLiteral("Granada"),
        QStringLiteral("Guadalajara"), QStringLiteral("Guipuzcoa"),   QStringLiteral("Huelva"),
        QStringLiteral("Huesca"),      QStringLiteral("Jaen"),        QStringLiteral("León"),
        QStringLiteral("Lleida"),      QStringLiteral("La Rioja"),    QStringLiteral("Lugo"),
        QStringLiteral("Madrid"),      QStringLiteral("Málaga"),      QStringLiteral("Murcia"),
        QStringLiteral("Navarra"),     QStringLiteral("Ourense"),     QStringLiteral("Asturias"),
        QStringLiteral("Palencia"),    QStringLiteral("Las Palmas"),  QStringLiteral("Pontevedra"),
        QStringLiteral("Salamanca"),   QStringLiteral("Santa Cruz de Tenerife"),
        QStringLiteral("Cantabria"),   QStringLiteral("Segovia"),     QStringLiteral("Sevilla"),
        QStringLiteral("Soria"),       QStringLiteral("Tarragona"),   QStringLiteral("Teruel"),
        QStringLiteral("Toledo"),      QStringLiteral("Valencia"),    QStringLiteral("Valladolid"),
        QStringLiteral("Vizcaya"),     QStringLiteral("Zamora"),      QStringLiteral("Zaragoza"),
    };
    return p;
}

// Only ASCII digits count: QChar::isDigit also accepts other scripts, whose code points would
// break the subtraction of '0' in suma_ponderada.
bool es_cifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Weighted sum of the digits of `texto`, position i of the text taking weight i of the list.
template <std::size_t N>
int suma_ponderada(const QString& texto, const std::array<int, N>& pesos)
{
    int suma = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const auto pos = static_cast<qsizetype>(i);
        if (pos < texto.size() && es_cifra(texto.at(pos)))
            suma += (texto.at(pos).unicode() - '0') * pesos[i];
    }
    return suma;
}

// The subtraction gives 1 to 11, and the two results too long for one digit are mapped: a sum of
// 12 gives 10, so 1; a sum of 22 gives 11, so 0; a sum of 25 gives 8 directly.
int digito_de(int suma)
{
    const int d = 11 - suma % 11;
    if (d == 10)
        return 1;
    if (d == 11)
        return 0;
    return d;
}

}  // namespace

QString provincia_de_codigo_postal(const QString& codigo_postal)
{
    if (codigo_postal.isEmpty() || !es_numerico(codigo_postal))
        return {};
    const QString cinco = formatea(QVariant(a_largo(codigo_postal)), CodigoPostal);
    bool ok = false;
    const int numero = cinco.left(2).toInt(&ok);
    // toInt fails on an empty text, so testing ok first keeps at(0) from reading one. Prefixes 00
    // and 51 upwards have no province.
    if (!ok || cinco.at(0) == QLatin1Char('-') || numero < 1 || numero > provincias().size())
        return {};
    return provincias().at(numero - 1);
}

QChar letra_nif(std::int64_t numero)
{
    static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    std::int64_t resto = numero % 23;
    // In C++ the remainder keeps the number's sign: -1 gives -1, moved here to 22, the letter E,
    // instead of indexing before the array.
    if (resto < 0)
        resto += 23;
    return QLatin1Char(letras[resto]);
}

QString completa_nif(const QString& texto)
{
    if (texto.isEmpty() || !es_cifra(texto.front()))
        return texto;
    const bool acaba_en_cifra = es_cifra(texto.back());
    const QString parte = acaba_en_cifra ? texto : texto.left(texto.size() - 1);
    // Read as a_largo reads, but an unreadable or too large number leaves the text as typed.
    if (!es_numerico(parte))
        return texto;
    // The limits lie half a unit outside the 32-bit range, so a fraction that rounds to its end
    // still passes. The test comes before a_largo makes an integer of it.
    const double leido = a_doble(parte);
    if (leido < -2147483648.5 || leido >= 2147483647.5)
        return texto;
    // A sign can only stand after the digits here (the text begins with one): it is the dash
    // typed between the number and the letter, and is dropped.
    std::int64_t numero = a_largo(parte);
    if (numero < 0)
        numero = -numero;
    return QString::number(numero).rightJustified(8, QLatin1Char('0')) + letra_nif(numero);
}

QString digitos_control(const QString& entidad_oficina, const QString& cuenta)
{
    static constexpr std::array<int, 8> pesos_oficina{4, 8, 5, 10, 9, 7, 3, 6};
    static constexpr std::array<int, 10> pesos_cuenta{1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    const int primero = digito_de(suma_ponderada(entidad_oficina, pesos_oficina));
    // For the account 0000000012 the sum is 1*3 + 2*6 = 15, and 11 - 4 gives the digit 7.
    const int segundo = digito_de(suma_ponderada(cuenta, pesos_cuenta));
    return QString::number(primero) + QString::number(segundo);
}

}  // namespace tpv

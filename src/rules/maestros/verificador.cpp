#include "rules/maestros/verificador.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include "base/error.h"

#include <sodium.h>

#include <algorithm>
#include <array>

namespace tpv {

namespace {

// Two forms, both 24 characters, so they fit the 25-character "Contraseña" field:
//  - "$a" + cost digit + "$" + 8 characters of base64 salt (6 bytes) + "$" + 11 characters of
//    base64 digest (8 bytes of Argon2id): the form every new verifier takes;
//  - "$1$" + 8 characters of salt + "$" + 12 characters of digest (9 bytes of PBKDF2-HMAC-
//    SHA256, 30000 rounds): the form of earlier versions, still accepted and replaced by the
//    new one at the next correct answer.
const QString PrefijoAntiguo = QStringLiteral("$1$");
const QString PrefijoArgon = QStringLiteral("$a");
constexpr int BytesSal = 6;
constexpr int LargoSal = 8;              // base64 of 6 bytes, no padding
constexpr int BytesResumenAntiguo = 9;
constexpr int LargoResumenAntiguo = 12;  // base64 of 9 bytes, no padding
constexpr int IteracionesAntiguas = 30000;
constexpr int BytesResumenArgon = 8;
constexpr int LargoResumenArgon = 11;    // base64 of 8 bytes, no padding
constexpr int InicioSalArgon = 4;        // after "$a" + digit + "$"

static_assert(3 + LargoSal + 1 + LargoResumenAntiguo == LargoVerificador);
static_assert(InicioSalArgon + LargoSal + 1 + LargoResumenArgon == LargoVerificador);

// The cost of each digit: passes over the memory and the memory in bytes. The program writes
// `CosteNormal`; the cheapest digits exist for the tests, which check thousands of passwords.
struct Coste {
    unsigned long long pasadas;
    std::size_t memoria;
};
constexpr std::array<Coste, 4> Costes{{
    {1, 8 * 1024},                   // 0: tests only
    {2, 64ULL * 1024 * 1024},         // 1
    {3, 256ULL * 1024 * 1024},        // 2: what a new verifier costs (about a second)
    {4, 1024ULL * 1024 * 1024},       // 3
}};
constexpr int CosteNormal = 2;

int& coste_nuevos()
{
    static int c = CosteNormal;
    return c;
}

QString base64(const QByteArray& b)
{
    return QString::fromLatin1(b.toBase64(QByteArray::OmitTrailingEquals));
}

}  // namespace


QByteArray pbkdf2_sha256(const QByteArray& clave, const QByteArray& sal, int iteraciones, int largo)
{
    QByteArray resultado;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, clave);
    for (quint32 bloque = 1; resultado.size() < largo; ++bloque) {
        QByteArray entrada = sal;
        entrada.append(char((bloque >> 24) & 0xff));
        entrada.append(char((bloque >> 16) & 0xff));
        entrada.append(char((bloque >> 8) & 0xff));
        entrada.append(char(bloque & 0xff));
        mac.reset();
        mac.addData(entrada);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iteraciones; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int k = 0; k < t.size(); ++k)
                t[k] = char(t[k] ^ u[k]);
        }
        resultado.append(t);
    }
    resultado.truncate(largo);
    return resultado;
}

namespace {

QByteArray resumen_antiguo(const QByteArray& sal, const QString& clave)
{
    return pbkdf2_sha256(clave.toUtf8(), sal, IteracionesAntiguas, BytesResumenAntiguo);
}

// Argon2id of the password under the salt (widened to libsodium's 16 bytes with zeros: the six
// random bytes are what makes it unique). Empty when the library cannot run (out of memory).
QByteArray resumen_argon(const QByteArray& sal, const QString& clave, int coste)
{
    if (sodium_init() < 0 || coste < 0 || coste >= static_cast<int>(Costes.size()))
        return {};
    std::array<unsigned char, crypto_pwhash_SALTBYTES> sal16{};
    std::copy(sal.begin(), sal.begin() + std::min<qsizetype>(sal.size(), qsizetype(sal16.size())), sal16.begin());
    const QByteArray texto = clave.toUtf8();
    // The library gives at least 16 bytes; the verifier keeps the first 8.
    QByteArray salida(crypto_pwhash_BYTES_MIN, Qt::Uninitialized);
    const Coste& c = Costes[static_cast<std::size_t>(coste)];
    if (crypto_pwhash(reinterpret_cast<unsigned char*>(salida.data()), crypto_pwhash_BYTES_MIN, texto.constData(),
                      static_cast<unsigned long long>(texto.size()), sal16.data(), c.pasadas, c.memoria,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return salida.left(BytesResumenArgon);
}

bool es_base64(QStringView s)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' ||
                        u == '/';
        if (!ok)
            return false;
    }
    return true;
}

// Compares without stopping at the first difference.
bool iguales(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char d = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

}  // namespace

QString crea_verificador(const QString& clave)
{
    if (clave.isEmpty())
        return {};
    QByteArray sal(BytesSal, Qt::Uninitialized);
    randombytes_buf(sal.data(), static_cast<std::size_t>(sal.size()));
    const int coste = coste_nuevos();
    const QByteArray r = resumen_argon(sal, clave, coste);
    if (r.isEmpty())
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("No hay memoria para guardar la contraseña"));
    return PrefijoArgon + QString::number(coste) + QLatin1Char('$') + base64(sal) + QLatin1Char('$') + base64(r);
}

namespace {

bool forma_antigua(QStringView v)
{
    return v.size() == LargoVerificador && v.startsWith(PrefijoAntiguo) && v[3 + LargoSal] == QLatin1Char('$') &&
           es_base64(v.mid(3, LargoSal)) && es_base64(v.mid(3 + LargoSal + 1, LargoResumenAntiguo));
}

bool forma_argon(QStringView v)
{
    return v.size() == LargoVerificador && v.startsWith(PrefijoArgon) && v[2] >= QLatin1Char('0') &&
           v[2] < QLatin1Char(char('0' + Costes.size())) && v[3] == QLatin1Char('$') &&
           v[InicioSalArgon + LargoSal] == QLatin1Char('$') && es_base64(v.mid(InicioSalArgon, LargoSal)) &&
           es_base64(v.mid(InicioSalArgon + LargoSal + 1, LargoResumenArgon));
}

}  // namespace

bool es_verificador(const QString& valor)
{
    return forma_argon(valor) || forma_antigua(valor);
}

bool debe_renovarse(const QString& valor_guardado)
{
    if (valor_guardado.isEmpty())
        return false;
    return !forma_argon(valor_guardado) || valor_guardado.at(2).digitValue() < coste_nuevos();
}

bool coincide_contrasena(const QString& valor_guardado, const QString& respuesta)
{
    if (respuesta.isEmpty() || valor_guardado.isEmpty())
        return false;
    if (forma_argon(valor_guardado)) {
        const QByteArray sal = QByteArray::fromBase64(valor_guardado.mid(InicioSalArgon, LargoSal).toLatin1());
        const QByteArray guardado =
            QByteArray::fromBase64(valor_guardado.mid(InicioSalArgon + LargoSal + 1).toLatin1());
        const QByteArray calculado = resumen_argon(sal, respuesta, valor_guardado.at(2).digitValue());
        return !calculado.isEmpty() && iguales(calculado, guardado);
    }
    if (forma_antigua(valor_guardado)) {
        const QByteArray sal = QByteArray::fromBase64(valor_guardado.mid(3, LargoSal).toLatin1());
        const QByteArray guardado = QByteArray::fromBase64(valor_guardado.mid(3 + LargoSal + 1).toLatin1());
        return iguales(resumen_antiguo(sal, respuesta), guardado);
    }
    return iguales(valor_guardado.toUtf8(), respuesta.toUtf8());
}

namespace prueba {
void usa_coste_minimo(bool si)
{
    coste_nuevos() = si ? 0 : CosteNormal;
}
}  // namespace prueba

}  // namespace tpv

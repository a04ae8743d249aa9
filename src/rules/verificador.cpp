/*
 * Derives, recognises and checks the stored text of a password. crea_verificador draws a salt and
 * joins it to the digest; coincide_contrasena first asks es_verificador which form the stored
 * value has, then either repeats the derivation with the stored salt or compares plain text. Both
 * directions go through resumen, so the iteration count and digest length cannot drift apart
 * between saving and checking.
 */
#include "rules/verificador.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <array>

namespace tpv {

namespace {

// Verifier form: "$1$" + 8 characters of base64 salt (6 bytes) + "$" + 12 characters of base64
// digest (the first 9 bytes of PBKDF2-HMAC-SHA256). 24 characters in all.
const QString Prefijo = QStringLiteral("$1$");
constexpr int BytesSal = 6;
constexpr int BytesResumen = 9;
constexpr int LargoSal = 8;      // base64 of 6 bytes, no padding
constexpr int LargoResumen = 12; // base64 of 9 bytes, no padding
constexpr int Iteraciones = 30000;  // fixed by the "$1$" form: another count needs another prefix

// 3 + 8 + 1 + 12 = 24: changing a length here without the header's constant stops the build.
static_assert(3 + LargoSal + 1 + LargoResumen == LargoVerificador);

}  // namespace

QByteArray pbkdf2_sha256(const QByteArray& clave, const QByteArray& sal, int iteraciones, int largo)
{
    QByteArray resultado;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, clave);
    // Each pass adds one 32-byte block; asking for 9 bytes runs it once and truncate drops the
    // other 23.
    for (quint32 bloque = 1; resultado.size() < largo; ++bloque) {
        QByteArray entrada = sal;
        // The block number follows the salt as four bytes, high byte first, whatever the machine's
        // byte order.
        entrada.append(char((bloque >> 24) & 0xff));
        entrada.append(char((bloque >> 16) & 0xff));
        entrada.append(char((bloque >> 8) & 0xff));
        entrada.append(char(bloque & 0xff));
        mac.reset();
        mac.addData(entrada);
        QByteArray u = mac.result();
        QByteArray t = u;
        // Starts at 1 because the result over salt and block number already counts as the first
        // iteration.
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

QByteArray resumen(const QByteArray& sal, const QString& clave)
{
    return pbkdf2_sha256(clave.toUtf8(), sal, Iteraciones, BytesResumen);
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
    std::array<quint32, 2> azar{};
    QRandomGenerator::system()->fillRange(azar.data(), qsizetype(azar.size()));
    // Eight random bytes are drawn and the first six become the salt.
    const QByteArray sal(reinterpret_cast<const char*>(azar.data()), BytesSal);
    return Prefijo + QString::fromLatin1(sal.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(resumen(sal, clave).toBase64());
}

bool es_verificador(const QString& valor)
{
    // The length test must come first: it makes the index 3 + 8 = 11 below valid.
    if (valor.size() != LargoVerificador || !valor.startsWith(Prefijo))
        return false;
    const QStringView v(valor);
    return v[3 + LargoSal] == QLatin1Char('$') && es_base64(v.mid(3, LargoSal)) &&
           es_base64(v.mid(3 + LargoSal + 1, LargoResumen));
}

bool coincide_contrasena(const QString& valor_guardado, const QString& respuesta)
{
    // Needed before comparing, since iguales would report two empty texts as equal.
    if (respuesta.isEmpty() || valor_guardado.isEmpty())
        return false;
    if (!es_verificador(valor_guardado))
        return iguales(valor_guardado.toUtf8(), respuesta.toUtf8());
    const QByteArray sal = QByteArray::fromBase64(valor_guardado.mid(3, LargoSal).toLatin1());
    const QByteArray guardado = QByteArray::fromBase64(valor_guardado.mid(3 + LargoSal + 1).toLatin1());
    return iguales(resumen(sal, respuesta), guardado);
}

}  // namespace tpv

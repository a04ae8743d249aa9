// The stored verifier of a password: Argon2id in 24 characters, earlier forms still accepted
// and marked for renewal.
#include "rules/maestros/verificador.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// A verifier in the PBKDF2 form earlier versions stored.
QString verificador_antiguo(const QString& clave)
{
    // A fixed salt makes the old form the same on every run. Its 6 bytes are a multiple of 3, so
    // they encode to 8 base64 characters with no padding.
    const QByteArray sal("salsal");
    return QStringLiteral("$1$") + QString::fromLatin1(sal.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(pbkdf2_sha256(clave.toUtf8(), sal, 30000, 9).toBase64());
}

TEST(VerificadorArgon, NewVerifiersAtTheProgramsCostFitAndMatch)
{
    // A verifier takes the cost in force when it is created. This one is made at the minimum cost
    // and the next at the program's, so the two can be compared.
    const QString barato = crea_verificador(QStringLiteral("1234"));
    prueba::usa_coste_minimo(false);
    const QString v = crea_verificador(QStringLiteral("1234"));
    // debe_renovarse judges against the cost in force at the moment of the call, so both answers
    // are taken before the minimum is restored and checked afterwards. Asking later would compare
    // with the wrong cost.
    const bool renovar_barato = debe_renovarse(barato);
    const bool renovar_nuevo = debe_renovarse(v);
    prueba::usa_coste_minimo(true);
    EXPECT_TRUE(v.startsWith(QStringLiteral("$a2$"))) << v.toStdString();
    EXPECT_EQ(v.size(), LargoVerificador);
    EXPECT_TRUE(es_verificador(v));
    EXPECT_FALSE(renovar_nuevo);
    EXPECT_TRUE(renovar_barato) << "a cheaper verifier is renewed at the program's cost";
    // The minimum cost is back in force here, yet v still matches: the check has to work with the
    // cost v was made at, not the current one.
    EXPECT_TRUE(coincide_contrasena(v, QStringLiteral("1234")));
    EXPECT_FALSE(coincide_contrasena(v, QStringLiteral("1235")));
}

TEST(VerificadorArgon, EarlierFormsMatchAndAreRenewed)
{
    struct Caso {
        QString guardado;
        bool verificador;
        bool renovar;
    } casos[] = {
        {verificador_antiguo(QStringLiteral("Tienda")), true, true},   // earlier PBKDF2 form
        {QStringLiteral("Tienda"), false, true},                        // stored as typed
        {crea_verificador(QStringLiteral("Tienda")), true, false},     // the cost new ones get
    };
    // Whatever the stored form, the comparison respects case: "tienda" is refused even where the
    // password is kept as typed.
    for (const Caso& c : casos) {
        EXPECT_EQ(es_verificador(c.guardado), c.verificador) << c.guardado.toStdString();
        EXPECT_EQ(debe_renovarse(c.guardado), c.renovar) << c.guardado.toStdString();
        EXPECT_TRUE(coincide_contrasena(c.guardado, QStringLiteral("Tienda"))) << c.guardado.toStdString();
        EXPECT_FALSE(coincide_contrasena(c.guardado, QStringLiteral("tienda"))) << c.guardado.toStdString();
    }
    // An empty stored value has nothing to renew, unlike a password stored as typed.
    EXPECT_FALSE(debe_renovarse(QString()));
}

TEST(VerificadorArgon, MalformedVerifiersAreNotVerifiers)
{
    // Each variant spoils one part of a good verifier: the digit in the "$a2$" prefix, the "$"
    // closing it, a character outside the base64 alphabet, and a length one short and one over. A
    // text that fails here would be taken for a password stored as typed, as "Tienda" is in the
    // test above.
    const QString bueno = crea_verificador(QStringLiteral("x"));
    for (const QString& malo : {QString(bueno).replace(2, 1, QLatin1Char('9')),  // no such cost
                                QString(bueno).replace(3, 1, QLatin1Char('x')),  // separator
                                QString(bueno).replace(5, 1, QLatin1Char('*')),  // salt character
                                bueno.left(23), bueno + QLatin1Char('A')})
        EXPECT_FALSE(es_verificador(malo)) << malo.toStdString();
}

}  // namespace
}  // namespace tpv

// The one rounding of money, in C++ and in SQL: the same cases give the same cents in both.
#include "rules/tesoreria/plazos.h"
#include "rules/numeros/funciones_sql.h"
#include "rules/numeros/redondeo.h"
#include "data/conexion.h"
#include "data/consulta.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace tpv;

namespace {

// The expected figure is compared with EXPECT_EQ, without tolerance, so redondea must give the
// very double that the literal in the table stands for and not a neighbour a few bits away.
struct Caso {
    double valor;
    int decimales;
    double esperado;
};

// Halves go away from zero on the value as written, also where the binary value lies below it.
const Caso Casos[] = {
    {1.005, 2, 1.01},         {2.675, 2, 2.68},         {1.015, 2, 1.02},      {0.125, 2, 0.13},
    {-1.005, 2, -1.01},       {-2.675, 2, -2.68},       {-0.125, 2, -0.13},    {-0.5, 0, -1},
    {0.5, 0, 1},              {1.5, 0, 2},              {2.5, 0, 3},           {1.0049, 2, 1},
    {1.2345, 3, 1.235},       {166.386, 0, 166},        {166.3865, 3, 166.387}, {0.1 + 0.2, 2, 0.3},
    {300000.005, 2, 300000.01}, {9999999999.995, 2, 10000000000}, {-9999999999.995, 2, -10000000000},
    {123456789012.345, 2, 123456789012.35}, {12.5, -1, 13}, {0, 2, 0}, {-0.004, 2, 0},
    {1.23, 4, 1.23},
};

class Redondeo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The rules are installed before the connection is opened, and the tests then call
        // redondea in SQL through that connection.
        instala_reglas_sql();
        con_ = std::make_unique<ConexionPrivada>(dir_.filePath(QStringLiteral("r.db")), true);
    }
    QSqlDatabase db() { return con_->db(); }

    // Declared before con_ because members are destroyed in reverse order: the connection closes
    // first, and the directory holding its database file is removed after it.
    QTemporaryDir dir_;
    std::unique_ptr<ConexionPrivada> con_;
};

TEST_F(Redondeo, CppAndSqlGiveTheSameCents)
{
    // One prepared statement serves the whole table: after an exec the positional binds start
    // again at the first placeholder.
    QSqlQuery q(db());
    ASSERT_TRUE(q.prepare(QStringLiteral("SELECT redondea(?, ?)")));
    for (const Caso& c : Casos) {
        EXPECT_EQ(redondea(c.valor, c.decimales), c.esperado) << c.valor << " a " << c.decimales;
        q.addBindValue(c.valor);
        q.addBindValue(c.decimales);
        ASSERT_TRUE(q.exec());
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toDouble(), c.esperado) << "SQL: " << c.valor << " a " << c.decimales;
    }
}

TEST_F(Redondeo, SqlNullsAndOneArgument)
{
    QSqlQuery q = ejecuta(db(), QStringLiteral("SELECT redondea(NULL, 2), redondea(2.5), redondea(2.675, NULL), "
                                               "redondea(2.675, 2) = 2.68"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_EQ(q.value(1).toDouble(), 3.0);
    EXPECT_EQ(q.value(2).toDouble(), 3.0);
    EXPECT_EQ(q.value(3).toInt(), 1);
}

TEST(Redondeos, NotFiniteValuesComeBackAndNoNegativeZero)
{
    EXPECT_TRUE(std::isnan(redondea(std::nan(""), 2)));
    EXPECT_TRUE(std::isinf(redondea(INFINITY, 2)));
    // A plain comparison would not notice the sign, since -0.0 == 0.0 holds, so the sign bit
    // itself is looked at.
    EXPECT_FALSE(std::signbit(redondea(-0.001, 2)));
}

TEST(Plazos, TheLastInstalmentTakesTheDifference)
{
    const std::vector<double> tres = reparte_plazos(100, {33.33, 33.33, 33.34}, 2);
    EXPECT_EQ(tres, (std::vector<double>{33.33, 33.33, 33.34}));
    // Each third rounds to 33.33, and the last instalment takes 100 - 66.66 = 33.34.
    const std::vector<double> tercios = reparte_plazos(100, {100.0 / 3, 100.0 / 3, 100.0 / 3}, 2);
    EXPECT_EQ(tercios, (std::vector<double>{33.33, 33.33, 33.34}));
    // Half of -10.01 is -5.005, which rounds away from zero to -5.01, leaving -5.00 for the last.
    const std::vector<double> negativo = reparte_plazos(-10.01, {50, 50}, 2);
    EXPECT_EQ(negativo, (std::vector<double>{-5.01, -5.0}));
    EXPECT_EQ(reparte_plazos(99.99, {40, 60}, 0), (std::vector<double>{40, 60}));
    EXPECT_TRUE(reparte_plazos(10, {}, 2).empty());
    // With 0.01 the first two shares of 0.003 round to nothing and the last carries the whole
    // cent. The sum is rounded before comparing because adding doubles can leave a trace past the
    // cents.
    for (double total : {0.01, 1234.57, 99999.99}) {
        const auto p = reparte_plazos(total, {30, 30, 40}, 2);
        EXPECT_EQ(redondea(std::accumulate(p.begin(), p.end(), 0.0), 2), total);
    }
}

}  // namespace

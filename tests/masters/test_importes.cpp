// Amounts typed in the customer and supplier windows keep their cents however large, whatever
// the column keeps; a rate kept in single precision shows the digits it keeps; the risk in the
// other currency is computed in double precision.

#include "support/ficha_prueba.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "base/variables.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// By table: "Clientes" in frmClientes, "Proveedores" in frmProveedores.
class Importes : public FichaPrueba, public ::testing::WithParamInterface<const char*> {
protected:
    QString tabla() const { return QString::fromUtf8(GetParam()); }
    FicheroMaestro* abre_ventana() { return abre(QStringLiteral("frm") + tabla()); }
    // The stored value as the file holds it, not as a single-precision reader would round it.
    double guardado(const char* campo)
    {
        return valor_unico(base_datos(),
                           QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"Codigo\" = 1").arg(QString::fromUtf8(campo), tabla()))
            .toDouble();
    }
};

TEST_P(Importes, TypedValuesAreShownAndStoredWithTheirCents)
{
    inserta_parte(tabla(), 1, QStringLiteral("Uno"));
    FicheroMaestro* v = abre_ventana();
    const struct {
        int campo;
        const char* nombre;
        const char* tecleado;
        const char* mostrado;  // when left, and again when read back
        double almacenado;
    } casos[] = {
        // "Riesgo Máximo:": money, whole values grouped, the rest in general form.
        {43, "Riesgo", "300000,01", "300000,01", 300000.01},
        {43, "Riesgo", "12345678,99", "12345678,99", 12345678.99},
        {43, "Riesgo", "99999999", "99.999.999", 99999999.0},
        {43, "Riesgo", "1500", "1.500", 1500.0},
        {43, "Riesgo", "-0,01", "-0,01", -0.01},
        {43, "Riesgo", "--5", "5", 5.0},
        // "Descuento P.P.": a rate kept in single precision, 7 significant digits.
        {22, "Descuento PP", "66,3861", "66,3861", 66.3861},
        {22, "Descuento PP", "2,123456789", "2,123457", 2.123457},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        // Put in whole (the entry limit of "Descuento P.P." stops typing at six characters).
        escribe(v, c.campo, QString());
        linea(v, c.campo)->setText(QString::fromUtf8(c.tecleado));
        tab();
        EXPECT_EQ(v->texto(c.campo), QString::fromUtf8(c.mostrado));
        ASSERT_TRUE(v->guarda_registro());
        EXPECT_DOUBLE_EQ(guardado(c.nombre), c.almacenado);
        v->actualiza_fichero();
        EXPECT_EQ(v->texto(c.campo), QString::fromUtf8(c.mostrado));
    }
    EXPECT_TRUE(g().mostrados.isEmpty()) << g().textos().join('|').toStdString();
}

// What another part of the program stored comes to the window as the decimal it is: the risk
// with its cents, a rate of more digits at the 7 a rate shows.
TEST_P(Importes, AStoredAmountIsShownWithItsCents)
{
    inserta_parte(tabla(), 1, QStringLiteral("Uno"),
                  {{QStringLiteral("Riesgo"), 300000.01}, {QStringLiteral("Descuento PP"), 100.0 / 3}});
    EXPECT_DOUBLE_EQ(guardado("Riesgo"), 300000.01);
    FicheroMaestro* v = abre_ventana();
    EXPECT_EQ(v->texto(43), QStringLiteral("300000,01"));
    EXPECT_EQ(v->texto(22), QStringLiteral("33,33333"));
}

// A number the column cannot keep exactly is refused when the field is left and when the record
// is saved, in the writer's words; the stored value stays.
TEST_P(Importes, ANumberTheFieldCannotKeepIsRefused)
{
    inserta_parte(tabla(), 1, QStringLiteral("Uno"), {{QStringLiteral("Riesgo"), 1500}});
    FicheroMaestro* v = abre_ventana();
    const QString mensaje =
        QStringLiteral("El campo \"Riesgo\" admite números entre -9.999.999.999.999,99 y 9.999.999.999.999,99.");
    escribe(v, 43, QString());
    linea(v, 43)->setText(QStringLiteral("99999999999999"));
    tab();
    EXPECT_EQ(g().textos(), QStringList{mensaje});
    EXPECT_EQ(QApplication::focusWidget(), linea(v, 43));
    g().mostrados.clear();
    EXPECT_FALSE(v->guarda_registro());
    EXPECT_EQ(g().textos(), QStringList{mensaje});
    EXPECT_EQ(v->texto(43), QStringLiteral("99.999.999.999.999"));  // the input stays, in display form
    EXPECT_DOUBLE_EQ(guardado("Riesgo"), 1500);
    // The largest amount the field keeps is taken.
    g().mostrados.clear();
    linea(v, 43)->setText(QStringLiteral("9999999999999,99"));
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_DOUBLE_EQ(guardado("Riesgo"), 9999999999999.99);
    EXPECT_TRUE(g().mostrados.isEmpty()) << g().textos().join('|').toStdString();
}

TEST_P(Importes, TheConvertedRiskIsComputedInDoublePrecision)
{
    inserta_parte(tabla(), 1, QStringLiteral("Uno"));
    const struct {
        int principal;
        const char* riesgo;
        const char* convertido;
    } casos[] = {
        {1, "99999999", "601.012,10"},     // single precision gave 601.012,13
        {1, "12345678,99", "74.199,03"},   // and 74.199,02
        {2, "300000,01", "49.915.802"},
        {1, "166386", "1.000,00"},
        {2, "68,29", "11.362"},  // 11.362,49994, as the totals and the ticket show it
        {1, "17686", "106,30"},  // 106,29500078
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.riesgo);
        vp().MonedaDual = true;
        vp().MonedaPrincipal = c.principal;
        FicheroMaestro* v = abre_ventana();
        escribe(v, 43, QString::fromUtf8(c.riesgo));
        EXPECT_EQ(v->etiEuro(43)->text(), QString::fromUtf8(c.convertido));
        v->cancela_registro();
        v->parentWidget()->close();
        procesa();
    }
}

INSTANTIATE_TEST_SUITE_P(Terceros, Importes, ::testing::Values("Clientes", "Proveedores"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace

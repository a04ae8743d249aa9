// Address and free-text labels: the records of a range read in code order with their postal code
// as five digits, the look-up of a receipt, and the lines drawn into a label: the town beside the
// postal code, lines left out when the label is full, empty lines keeping their places, a long
// text cut at the label's edge.
#include "output/etiqueta_direccion.h"

#include "data/conexion.h"
#include "platform/impresoras.h"
#include "rules/etiquetas_banco/etiquetas_direcciones.h"
#include "support/empresa_prueba.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Checks address labels in two halves that meet at DireccionEtiqueta. The tests on this fixture
// insert rows and read them back through base_datos(), comparing the records or the sentence that
// describes a receipt. The drawing tests need no database: they fill the record by hand, paint it
// on an ImpresionGrabada, and then read the calls left in the RegistroImpresion shared with it.
// Positions are in centimetres, while line heights are worked out in twips, 567 to the centimetre.
class EtiquetasDirecciones : public EmpresaAbierta {};

// Reduces the records to their codes in the order received, so one comparison checks both which
// records came and how they were sorted.
QStringList codigos(const std::vector<DireccionEtiqueta>& d)
{
    QStringList r;
    for (const DireccionEtiqueta& x : d)
        r << x.codigo;
    return r;
}

TEST_F(EtiquetasDirecciones, TheRangeComesInCodeOrderComparedAsNumbersWithItsTexts)
{
    // Inserted out of order on purpose, and with codes of one and two digits: sorted as text, 10
    // would come before 2. Codes 1 and 11 lie just outside the range 2 to 10 read below. Code 9
    // gets the postal code 8001, stored as a number, which must come back padded as 08001.
    for (int c : {11, 2, 10, 9, 1})
        inserta_parte(QStringLiteral("Clientes"), c, QStringLiteral("Cliente %1").arg(c),
                      {{QStringLiteral("Domicilio"), QStringLiteral("Calle %1").arg(c)},
                       {QStringLiteral("Codigo Postal"), c == 9 ? 8001 : 28000 + c},
                       {QStringLiteral("Poblacion"), QStringLiteral("Barcelona")},
                       {QStringLiteral("Provincia"), QStringLiteral("BARCELONA")}});
    // No address fields at all, yet the record must still appear in the range, between 2 and 9.
    inserta_parte(QStringLiteral("Clientes"), 5, QStringLiteral("Sin señas"));

    const std::vector<DireccionEtiqueta> d = lee_direcciones(base_datos(), QStringLiteral("Clientes"), 2, 10);
    EXPECT_EQ(codigos(d), (QStringList{"2", "5", "9", "10"}));
    // An ASSERT, not an EXPECT, because the lines below index up to d[2] and a shorter result
    // would be read out of bounds.
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[2].nombre, QStringLiteral("Cliente 9"));
    EXPECT_EQ(d[2].domicilio, QStringLiteral("Calle 9"));
    EXPECT_EQ(d[2].postal, QStringLiteral("08001"));
    EXPECT_EQ(d[2].poblacion, QStringLiteral("Barcelona"));
    EXPECT_EQ(d[2].provincia, QStringLiteral("BARCELONA"));
    // A record without an address: empty texts and 00000.
    EXPECT_EQ(d[1].nombre, QStringLiteral("Sin señas"));
    EXPECT_EQ(d[1].domicilio, QString());
    EXPECT_EQ(d[1].postal, QStringLiteral("00000"));

    EXPECT_TRUE(lee_direcciones(base_datos(), QStringLiteral("Clientes"), 20, 30).empty());
    // Both ends of the range are inclusive, so equal ends select a single record.
    EXPECT_EQ(codigos(lee_direcciones(base_datos(), QStringLiteral("Clientes"), 9, 9)), QStringList{"9"});
}

TEST_F(EtiquetasDirecciones, AgentsAndAssistantsShowTheirNameSuppliersTheirCompanyName)
{
    struct Caso {
        const char* tabla;
        const char* campo;
    };
    // Covers both outcomes of campo_nombre_etiqueta: Nombre for the first two tables, Razon Social
    // for the other two. Each table gets its own record, and its name contains the table's name,
    // so a read from the wrong table would show.
    for (const Caso& c : {Caso{"Representantes", "Nombre"}, Caso{"Dependientes", "Nombre"},
                          Caso{"Proveedores", "Razon Social"}, Caso{"Clientes", "Razon Social"}}) {
        SCOPED_TRACE(c.tabla);
        const QString tabla = QString::fromUtf8(c.tabla);
        EXPECT_EQ(campo_nombre_etiqueta(tabla), QString::fromUtf8(c.campo));
        inserta_parte(tabla, 3, QStringLiteral("Nombre de ") + tabla, {{QStringLiteral("Codigo Postal"), 46001}});
        const std::vector<DireccionEtiqueta> d = lee_direcciones(base_datos(), tabla, 1, 3);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].nombre, QStringLiteral("Nombre de ") + tabla);
        EXPECT_EQ(d[0].postal, QStringLiteral("46001"));
    }
}

TEST_F(EtiquetasDirecciones, AReceiptIsDescribedByDueDateAmountAndCustomer)
{
    inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Ana Pérez"));
    inserta(QStringLiteral("Recibos de Clientes"), {{QStringLiteral("Numero Recibo"), 12},
                                                    {QStringLiteral("Vencimiento"), QDate(2004, 3, 5)},
                                                    {QStringLiteral("Cliente"), 7},
                                                    {QStringLiteral("Importe"), 1250.5}});
    // Customer 8 is never inserted, so this receipt points to a record that does not exist.
    inserta(QStringLiteral("Recibos de Clientes"), {{QStringLiteral("Numero Recibo"), 13},
                                                    {QStringLiteral("Vencimiento"), QDate(2004, 4, 1)},
                                                    {QStringLiteral("Cliente"), 8},
                                                    {QStringLiteral("Importe"), 3.0}});
    EXPECT_EQ(descripcion_recibo(base_datos(), 12, 2),
              QStringLiteral("Vcto: 05-03-2004 Importe: 1.250,50 Cliente: 7 - Ana Pérez"));
    // A missing customer does not stop the description: the code stays and the notice takes the
    // place of the name.
    EXPECT_EQ(descripcion_recibo(base_datos(), 13, 2),
              QStringLiteral("Vcto: 01-04-2004 Importe: 3,00 Cliente: 8 -  ¡¡ NO EXISTE !! "));
    // A receipt that does not exist gives the same sentence with an empty date, a zero amount and
    // customer 0, rather than an error.
    EXPECT_EQ(descripcion_recibo(base_datos(), 99, 2),
              QStringLiteral("Vcto:  Importe: 0,00 Cliente: 0 -  ¡¡ NO EXISTE !! "));
}

// ---------------------------------------------------------------- drawing

struct Texto {
    QString texto;
    double x, y;
};

// Keeps only the text calls, in the order they were drawn; the tests compare by index, so that
// order matters.
std::vector<Texto> textos(const RegistroImpresion& r)
{
    std::vector<Texto> t;
    for (const LlamadaImpresion& l : r)
        if (l.tipo == LlamadaImpresion::Tipo::Texto)
            t.push_back({l.texto, l.x, l.y});
    return t;
}

QFont fuente(double puntos)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puntos);
    return f;
}

// 10 points: lines 200 twips high, 40 between them.
constexpr double Paso10 = 240.0 / 567;

TEST(EtiquetaDireccion, FourLinesWithTheTownBesideThePostalCode)
{
    auto registro = std::make_shared<RegistroImpresion>();
    ImpresionGrabada s(registro);
    const QRectF interior(7.1, 1.0, 6.8, 3.3);
    // The fields go in as code, name, address, postal code, town and province. The code is not
    // expected on the label, which leaves five texts on four lines.
    pinta_etiqueta_direccion(s, interior, fuente(10),
                             {QStringLiteral("1"), QStringLiteral("Ana"), QStringLiteral("Mayor 3"), QStringLiteral("08001"),
                              QStringLiteral("Sabadell"), QStringLiteral("Barcelona")});
    const std::vector<Texto> t = textos(*registro);
    ASSERT_EQ(t.size(), 5u);
    const QStringList esperados = {"Ana", "Mayor 3", "08001", "Sabadell", "Barcelona"};
    // The third and fourth entries are equal because postal code and town share a line.
    const double y[] = {1.0, 1.0 + Paso10, 1.0 + 2 * Paso10, 1.0 + 2 * Paso10, 1.0 + 3 * Paso10};
    for (size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t[i].texto, esperados[qsizetype(i)]);
        EXPECT_NEAR(t[i].y, y[i], 1e-6);
        // Only the town, index 3, is indented: 700 twips at 10 points, measured from the label's
        // left edge at 7.1 and not from the page's.
        EXPECT_NEAR(t[i].x, i == 3 ? 7.1 + 700.0 / 567 : 7.1, 1e-6);
    }
    // The indent grows with the font, 70 twips per point: 700 at 10 points, 840 at 12.
    EXPECT_NEAR(sangria_poblacion(fuente(12)), 840.0 / 567, 1e-9);
}

TEST(EtiquetaDireccion, AFullLabelLeavesItsLastLinesOutButAlwaysPrintsTheFirst)
{
    const DireccionEtiqueta d{QStringLiteral("1"), QStringLiteral("Nombre"), QStringLiteral("Calle"), QStringLiteral("28001"),
                              QStringLiteral("Madrid"), QStringLiteral("Madrid")};
    // The second line starts at 240 twips and ends at 440. A height of 441 lets it in, but exactly
    // 440 does not, so a line has to end before the edge. In the last case the label is 0.2 cm
    // high, about 113 twips, less than a single line at 40 points, and the name is printed all the
    // same.
    struct Caso {
        double alto_cm;
        double puntos;
        QStringList vistos;
    };
    // Room for the first line and the second one ending at 440 twips.
    const Caso casos[] = {
        {3.3, 10, {"Nombre", "Calle", "28001", "Madrid", "Madrid"}},
        {(440.0 + 1) / 567, 10, {"Nombre", "Calle"}},
        {(440.0) / 567, 10, {"Nombre"}},
        {0.2, 40, {"Nombre"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.alto_cm);
        auto registro = std::make_shared<RegistroImpresion>();
        ImpresionGrabada s(registro);
        pinta_etiqueta_direccion(s, QRectF(0.1, 1.0, 6.8, c.alto_cm), fuente(c.puntos), d);
        QStringList vistos;
        for (const Texto& t : textos(*registro))
            vistos << t.texto;
        EXPECT_EQ(vistos, c.vistos);
    }
}

TEST(EtiquetaDireccion, FreeTextKeepsEmptyLinesInTheirPlaces)
{
    auto registro = std::make_shared<RegistroImpresion>();
    ImpresionGrabada s(registro);
    pinta_etiqueta_texto(s, QRectF(0.1, 1.0, 6.8, 3.3), fuente(10),
                         {QStringLiteral("Uno"), QString(), QString(), QStringLiteral(" Cuatro ")});
    std::vector<Texto> t = textos(*registro);
    // Empty lines may or may not be drawn as empty texts; the fourth line stands three lines down.
    std::erase_if(t, [](const Texto& x) { return x.texto.isEmpty(); });
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].texto, QStringLiteral("Uno"));
    EXPECT_NEAR(t[0].y, 1.0, 1e-6);
    // The spaces around the text are kept: free text is not trimmed.
    EXPECT_EQ(t[1].texto, QStringLiteral(" Cuatro "));
    EXPECT_NEAR(t[1].y, 1.0 + 3 * Paso10, 1e-6);
}

TEST(EtiquetaDireccion, ALongTownIsCutAtTheLabelsEdge)
{
    auto registro = std::make_shared<RegistroImpresion>();
    ImpresionGrabada s(registro);
    const QString larga = QStringLiteral("Villanueva de la Cañada de los Montes del Norte");
    // The town starts 700 twips, about 1.23 cm, into a label 2.5 cm wide, which leaves some 1.27
    // cm, far too little for this name at 10 points. The empty address still takes up its line, so
    // the town is looked for on the third one.
    pinta_etiqueta_direccion(s, QRectF(0.1, 1.0, 2.5, 3.3), fuente(10),
                             {QStringLiteral("1"), QStringLiteral("Ana"), QString(), QStringLiteral("28001"), larga, QString()});
    bool vista = false;
    // The town's line lies at two steps below the top, inside this band of 1.5 to 2.5 steps. The
    // limit on x leaves out the postal code, which is on the same line but starts at 0.1.
    for (const Texto& t : textos(*registro))
        if (t.y > 1.0 + 1.5 * Paso10 && t.y < 1.0 + 2.5 * Paso10 && t.x > 0.2) {
            vista = true;
            // The recorded string itself must be shorter; clipping the whole text while painting
            // would not pass.
            EXPECT_LT(t.texto.size(), larga.size());
        }
    // Without this check the test would pass if no town had been drawn, since the loop would then
    // compare nothing.
    EXPECT_TRUE(vista);
}

}  // namespace

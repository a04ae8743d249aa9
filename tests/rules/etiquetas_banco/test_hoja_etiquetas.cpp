// The label sheet read from the settings: its cells, its counts and what it refuses.

#include "base/ajustes.h"
#include "rules/etiquetas_banco/hoja_etiquetas.h"
#include "support/hojas_etiquetas.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Checks how a HojaEtiquetas is filled from stored texts and what follows from its millimetre
// lengths. Values arrive by three routes: written with guarda and read back by lee_hoja_etiquetas,
// handed to hoja_de_textos by a lookup function, or set straight into the fields of a default
// sheet. From there columnas and filas give the counts, celda and interior give rectangles in
// centimetres for a row and column counted from 1, and comprueba_hoja and comprueba_inicio give an
// empty text or the reason for refusal. The tests that read the settings need the label section to
// hold nothing but what they wrote themselves.
constexpr double Twips = 567.0;  // to the centimetre
// Absorbs the rounding of sums and divisions on centimetres; it is far below the hundredth of a
// millimetre that the count tests tell apart.
constexpr double Cerca = 1e-9;

// Stores the value as raw text, so that the parsing under test happens when the sheet is read
// back.
void guarda(const QString& clave, const QString& valor) { escribe_ajuste(SeccionEtiquetas, clave, valor); }

}  // namespace

// With nothing stored, the width gives 210 / 70 = 3 columns, and the height less its margins of 9
// and 8 gives 280 / 35 = 8 rows.
TEST(LabelSheet, EmptySettingsGiveTheDefaultSheetCells)
{
    const HojaEtiquetas h = lee_hoja_etiquetas();
    EXPECT_EQ(h.columnas(), 3);
    EXPECT_EQ(h.filas(), 8);

    struct Caso {
        int fila, columna;
        // In twips, the unit the label settings are kept in, so that each edge is plainly the sum
        // of the stored margins and sizes above it; the sheet gives centimetres.
        double arriba, limite, izquierda;
    };
    // A millimetre is 56.7 twips. Cell 2,3 starts its text at 9 + 35 + 1 = 45 mm down, which is
    // 2551.5, and at 2 * 70 + 1 = 141 mm across, which is 7994.7. Its lower limit is 9 + 70 - 1 =
    // 78 mm, or 4422.6.
    const Caso casos[] = {
        {1, 1, 567, 2438.1, 56.7},
        {2, 3, 2551.5, 4422.6, 7994.7},
        {8, 3, 14458.5, 16329.6, 7994.7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.fila << "," << c.columna);
        const QRectF i = h.interior(c.fila, c.columna);
        EXPECT_NEAR(i.top(), c.arriba / Twips, Cerca);
        EXPECT_NEAR(i.bottom(), c.limite / Twips, Cerca);
        EXPECT_NEAR(i.left(), c.izquierda / Twips, Cerca);
        // The text is as wide as the label less the inner margin of 1 mm on each side: 68 mm.
        EXPECT_NEAR(i.right(), (c.izquierda + (70 - 2) * 56.7) / Twips, Cerca);
    }
    // celda is the whole label, without the inner margins that interior takes off, so column 3
    // starts at 14.0 cm and not at 14.1.
    const QRectF ultima = h.celda(8, 3);
    EXPECT_NEAR(ultima.left(), 14.0, Cerca);
    EXPECT_NEAR(ultima.top(), 0.9 + 7 * 3.5, Cerca);
    EXPECT_NEAR(ultima.width(), 7.0, Cerca);
    EXPECT_NEAR(ultima.height(), 3.5, Cerca);
}

// A text that reads as 0 counts as not set on this route, whether it was a typed "0", a lone "-"
// or letters. The -5 is not zero, so it reaches the sheet as it is, and it is comprueba_hoja that
// refuses a negative margin.
TEST(LabelSheet, ZeroEmptyOrUnreadableValuesTakeTheirDefaultsAndNegativesStay)
{
    guarda(QStringLiteral("EtiMargenPagSuperior"), QStringLiteral("0"));
    guarda(QStringLiteral("EtiTamañoEtiAlto"), QStringLiteral("0"));
    guarda(QStringLiteral("EtiTamañoEtiAncho"), QStringLiteral("abc"));
    guarda(QStringLiteral("EtiMargenPagInferior"), QStringLiteral("-"));
    guarda(QStringLiteral("EtiMargenPagIzquierdo"), QStringLiteral("-5"));
    guarda(QStringLiteral("EtiTamañoFuente"), QStringLiteral(""));
    guarda(QStringLiteral("EtiMargenEtiSuperior"), QStringLiteral("2,5"));
    const HojaEtiquetas h = lee_hoja_etiquetas();
    EXPECT_EQ(h.margen_superior, 9);
    EXPECT_EQ(h.alto, 35);
    EXPECT_EQ(h.ancho, 70);
    EXPECT_EQ(h.margen_inferior, 8);
    EXPECT_EQ(h.margen_izquierdo, -5);
    EXPECT_EQ(h.puntos, 10);
    EXPECT_NEAR(h.interior_superior, 2.5, 1e-6);
    EXPECT_EQ(h.fuente, QStringLiteral("Arial"));
}

// Numbers are read as the window writes them: "1.000" is a thousand with its group mark, not one,
// and the leading zero of "012" is dropped. A style is on just for "Si"; another case or an accent
// leaves it off.
TEST(LabelSheet, ReadsTheWindowsGroupedNumbersFontAndStylesOnlyForExactSi)
{
    guarda(QStringLiteral("EtiTamañoPagAncho"), QStringLiteral("1.000"));
    guarda(QStringLiteral("EtiNombreFuente"), QStringLiteral("DejaVu Sans"));
    guarda(QStringLiteral("EtiTamañoFuente"), QStringLiteral("012"));
    guarda(QStringLiteral("EtiNegritaFuente"), QStringLiteral("Si"));
    guarda(QStringLiteral("EtiCursivaFuente"), QStringLiteral("si"));
    guarda(QStringLiteral("EtiSubrayadoFuente"), QStringLiteral("Sí"));
    const HojaEtiquetas h = lee_hoja_etiquetas();
    EXPECT_EQ(h.ancho_pagina, 1000);
    EXPECT_EQ(h.fuente, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(h.puntos, 12);
    EXPECT_TRUE(h.negrita);
    EXPECT_FALSE(h.cursiva);
    EXPECT_FALSE(h.subrayado);
}

// Each call has to go back to the settings, so a sheet kept from an earlier read would fail here.
// With labels of 50 mm, 210 / 50 = 4.2 gives 4 columns.
TEST(LabelSheet, ASettingChangedIsSeenAtTheNextRead)
{
    EXPECT_EQ(lee_hoja_etiquetas().columnas(), 3);
    guarda(QStringLiteral("EtiTamañoEtiAncho"), QStringLiteral("50"));
    EXPECT_EQ(lee_hoja_etiquetas().columnas(), 4);
}

// n labels need n sizes and n - 1 gaps, so the count is the whole part of (usable + gap) / (label
// + gap). For 215 with labels of 70 and gaps of 2.5 that is 217.5 / 72.5 = 3; for 214.9 it is
// 217.4 / 72.5, just under 3, so 2.
TEST(LabelSheet, CountsFloorTheUsableSpaceWithTheGapsBetweenLabels)
{
    struct Caso {
        double pagina, margen_a, margen_b, etiqueta, distancia;
        int esperado;
    };
    // In the last case 0.3 / 0.1 comes out in doubles as slightly less than 3, and a plain floor
    // would lose a label that fits.
    const Caso casos[] = {
        {210, 0, 0, 70, 0, 3},
        {100, 0, 0, 40, 0, 2},     // 2,5 taken down
        {210, 0, 0, 70, 5, 2},     // 70 + 5 + 70 + 5 + 70 = 220 does not fit
        {215, 0, 0, 70, 2.5, 3},   // exactly: 3 labels and 2 gaps
        {214.9, 0, 0, 70, 2.5, 2},
        {210, 10, 10, 70, 0, 2},
        {100, 0, 0, 120, 0, 0},    // wider than the page: none
        {0.3, 0, 0, 0.1, 0, 3},    // a whole quotient that binary misses by a hair
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.pagina << " / " << c.etiqueta << " + " << c.distancia);
        // Each case runs once across and once down, on two separate sheets, so that both
        // directions are held to the same arithmetic. The fields of the other direction keep their
        // defaults and play no part in the count checked.
        HojaEtiquetas ancho;
        ancho.ancho_pagina = c.pagina;
        ancho.margen_izquierdo = c.margen_a;
        ancho.margen_derecho = c.margen_b;
        ancho.ancho = c.etiqueta;
        ancho.distancia_horizontal = c.distancia;
        EXPECT_EQ(ancho.columnas(), c.esperado);
        HojaEtiquetas alto;
        alto.alto_pagina = c.pagina;
        alto.margen_superior = c.margen_a;
        alto.margen_inferior = c.margen_b;
        alto.alto = c.etiqueta;
        alto.distancia_vertical = c.distancia;
        EXPECT_EQ(alto.filas(), c.esperado);
    }
}

// Sheets as the settings window stores them, counted as the decimals typed: a sheet that holds
// n labels exactly holds n, the last row and column are cells of it, and one a hundredth of a
// millimetre short holds one fewer.
TEST(LabelSheet, CommonA4SheetsCountEveryLabelTheyHoldExactly)
{
    // Takes the texts by value, so the change of one key goes into a copy and the shared sheet
    // stays as it was for the other cases.
    const auto con = [](TextosHoja t, const char* clave, const char* valor) {
        t[QString::fromUtf8(clave)] = QString::fromUtf8(valor);
        return t;
    };
    struct Caso {
        const char* nombre;
        TextosHoja textos;
        int columnas, filas;
    };
    // The near misses change one length of a full sheet and expect one row or column fewer. In the
    // last two the top margin is not given and takes its default 9: 109,99999 - 9 - 1 leaves
    // 99,99999, exactly three times 33,33333, while 99,99998 leaves room for two. Their columns
    // come from the default width.
    const Caso casos[] = {
        {hoja_24().nombre, hoja_24().textos, hoja_24().columnas, hoja_24().filas},
        {hoja_16().nombre, hoja_16().textos, hoja_16().columnas, hoja_16().filas},
        {hoja_65().nombre, hoja_65().textos, hoja_65().columnas, hoja_65().filas},
        // As they were.
        {"no settings", {}, 3, 8},
        {"38,1 x 21,2 a tenth lower", con(hoja_65().textos, "EtiMargenPagSuperior", "10,8"), 5, 12},
        {"63,5 x 33,9 a hundredth short", con(hoja_24().textos, "EtiMargenPagInferior", "12,91"), 3, 7},
        {"99,1 x 33,9 a hundredth narrow", con(hoja_16().textos, "EtiMargenPagDerecho", "4,66"), 1, 8},
        {"38,1 x 21,2 without the gap", con(hoja_65().textos, "EtiDistanciaHorizontal", "0"), 5, 13},
        {"three of 33,33333 in 99,99999", {{"EtiTamañoPagAlto", "109,99999"}, {"EtiMargenPagInferior", "1"},
                                           {"EtiTamañoEtiAlto", "33,33333"}}, 3, 3},
        {"three of 33,33333 in 99,99998", {{"EtiTamañoPagAlto", "109,99998"}, {"EtiMargenPagInferior", "1"},
                                           {"EtiTamañoEtiAlto", "33,33333"}}, 3, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A key the case lacks gives a null text, which stands for a setting that is not there and
        // brings in its default.
        const HojaEtiquetas h = hoja_de_textos([&](const QString& clave) {
            const auto i = c.textos.find(clave);
            return i == c.textos.end() ? QString() : i->second;
        });
        EXPECT_EQ(h.columnas(), c.columnas);
        EXPECT_EQ(h.filas(), c.filas);
        // An empty text means the start is accepted. The checks accept the last cell and refuse
        // one step beyond it in each direction, so the limit quoted in the message has to agree
        // with the counts.
        EXPECT_EQ(comprueba_inicio(h, c.filas, c.columnas), QString());
        EXPECT_EQ(comprueba_inicio(h, c.filas + 1, 1), QStringLiteral("La fila ha de estar entre 1 y %1.").arg(c.filas));
        EXPECT_EQ(comprueba_inicio(h, 1, c.columnas + 1),
                  QStringLiteral("La columna ha de estar entre 1 y %1.").arg(c.columnas));
        // The last label ends inside the page's margins.
        const QRectF ultima = h.celda(c.filas, c.columnas);
        // The sheet's fields are in millimetres and the rectangles in centimetres, hence the
        // division by 10.
        EXPECT_LE(ultima.right(), (h.ancho_pagina - h.margen_derecho) / 10.0 + Cerca);
        EXPECT_LE(ultima.bottom(), (h.alto_pagina - h.margen_inferior) / 10.0 + Cerca);
    }
}

// The same sheets stored with points for the decimals: each length is the decimal typed to the
// last bit, as with commas, so that every label they hold is counted.
TEST(LabelSheet, CommonA4SheetsStoredWithPointsCountAsWithCommas)
{
    const auto lee = [](const TextosHoja& textos) {
        return hoja_de_textos([&](const QString& clave) {
            const auto i = textos.find(clave);
            return i == textos.end() ? QString() : i->second;
        });
    };
    // The ten lengths that place and count the labels, as pointers to members, so that one loop
    // can compare them all. The inner margins of the label are not among them.
    const double HojaEtiquetas::*longitudes[] = {
        &HojaEtiquetas::ancho_pagina,       &HojaEtiquetas::alto_pagina,       &HojaEtiquetas::margen_superior,
        &HojaEtiquetas::margen_inferior,    &HojaEtiquetas::margen_izquierdo,  &HojaEtiquetas::margen_derecho,
        &HojaEtiquetas::ancho,              &HojaEtiquetas::alto,              &HojaEtiquetas::distancia_horizontal,
        &HojaEtiquetas::distancia_vertical,
    };
    for (const HojaComun* hoja : {&hoja_24(), &hoja_16(), &hoja_65()}) {
        SCOPED_TRACE(hoja->nombre);
        // Both readings are compared with no tolerance below, because a length off by its last bit
        // could push an exact fit under a whole number and cost a row or a column.
        const HojaEtiquetas comas = lee(hoja->textos);
        const HojaEtiquetas puntos = lee(con_puntos(hoja->textos));
        EXPECT_EQ(puntos.columnas(), hoja->columnas);
        EXPECT_EQ(puntos.filas(), hoja->filas);
        EXPECT_EQ(comprueba_hoja(puntos), QString());
        for (const auto longitud : longitudes)
            EXPECT_EQ(puntos.*longitud, comas.*longitud);
    }
}

// What a length stored in the section can be: a decimal with either mark; with both, the last
// one marks the decimals; the window's own whole number of four digits or more, grouped in
// thousands with the mark of the number format in use, is that whole number. Text that is no
// number reads 0, an empty one the default.
TEST(LabelSheet, ALengthReadsWithEitherDecimalMark)
{
    // "1.000" and "12.500" have the form of grouped thousands, so they read 1000 and 12500, while
    // "0.125" stays a decimal because no grouped number starts with 0. "1.2.3" fits neither form
    // and reads 0.
    const struct {
        const char* texto;
        double ancho;
    } casos[] = {
        {"33,9", 33.9},     {"33.9", 33.9},     {" 4.65 ", 4.65}, {"-7.5", -7.5}, {"0.125", 0.125},
        {"007", 7},         {"--5", 5},         {"1.000", 1000},  {"12.500", 12500}, {"1.234,5", 1234.5},
        {"1,234.5", 1234.5}, {"1.2.3", 0},      {"-", 0},         {"abc", 0},     {"", 70},
    };
    for (const auto& c : casos) {
        const auto texto = [&](const QString& clave) {
            return clave == QStringLiteral("EtiTamañoEtiAncho") ? QString::fromUtf8(c.texto) : QString();
        };
        // With false a result of 0 stays visible; filling zeros with the default would turn it
        // into 70, the same as for an empty text.
        EXPECT_EQ(hoja_de_textos(texto, false).ancho, c.ancho) << c.texto;
    }
}

// The step from one label to the next is 70 + 5 = 75 mm across and 35 + 3 = 38 mm down, so column
// 3 starts at 2 + 150 = 152 mm and row 3 at 9 + 76 = 85 mm.
TEST(LabelSheet, GapsMoveEachColumnAndRowByTheLabelPlusTheGap)
{
    HojaEtiquetas h;
    h.distancia_horizontal = 5;
    h.distancia_vertical = 3;
    h.margen_izquierdo = 2;
    EXPECT_NEAR(h.celda(1, 2).left(), (2 + 70 + 5) / 10.0, Cerca);
    // With these gaps just 2 columns fit, (208 + 5) / 75 = 2.84, yet celda still gives the place
    // of a third. It works out positions without checking them against the counts, so the caller
    // has to keep within columnas and filas.
    EXPECT_NEAR(h.celda(1, 3).left(), (2 + 2 * 75) / 10.0, Cerca);
    EXPECT_NEAR(h.celda(3, 1).top(), (9 + 2 * 38) / 10.0, Cerca);
    EXPECT_NEAR(h.celda(3, 1).height(), 3.5, Cerca);
    // Every label stays inside the page's usable area.
    const QRectF ultima = h.celda(h.filas(), h.columnas());
    EXPECT_LE(ultima.right(), (h.ancho_pagina - h.margen_derecho) / 10.0 + Cerca);
    EXPECT_LE(ultima.bottom(), (h.alto_pagina - h.margen_inferior) / 10.0 + Cerca);
}

// Each case spoils a default sheet that is accepted as it stands, so the message can come from
// that change alone.
TEST(LabelSheet, RefusesSizesThatCannotHoldALabel)
{
    EXPECT_EQ(comprueba_hoja(HojaEtiquetas{}), QString());

    struct Caso {
        std::function<void(HojaEtiquetas&)> cambia;
        QString mensaje;
    };
    // Order matters among the checks: a width of 0 also leaves no room for the text, but the
    // message about the size comes first. Inner margins of 35 + 35 use up the 70 mm exactly, and a
    // width of nothing is refused too. A page 40 mm high leaves 40 - 9 - 8 = 23 for a label of 35.
    const Caso casos[] = {
        {[](HojaEtiquetas& h) { h.ancho_pagina = 0; }, QStringLiteral("El ancho de la página ha de ser mayor que cero.")},
        {[](HojaEtiquetas& h) { h.alto_pagina = -297; }, QStringLiteral("El alto de la página ha de ser mayor que cero.")},
        {[](HojaEtiquetas& h) { h.ancho = 0; }, QStringLiteral("El ancho de la etiqueta ha de ser mayor que cero.")},
        {[](HojaEtiquetas& h) { h.alto = -1; }, QStringLiteral("El alto de la etiqueta ha de ser mayor que cero.")},
        {[](HojaEtiquetas& h) { h.puntos = 0; }, QStringLiteral("El tamaño de la letra ha de ser mayor que cero.")},
        {[](HojaEtiquetas& h) { h.margen_izquierdo = -5; }, QStringLiteral("El margen izquierdo de la página no puede ser negativo.")},
        {[](HojaEtiquetas& h) { h.interior_inferior = -1; }, QStringLiteral("El margen inferior de la etiqueta no puede ser negativo.")},
        {[](HojaEtiquetas& h) { h.distancia_vertical = -2; }, QStringLiteral("La distancia vertical entre etiquetas no puede ser negativa.")},
        {[](HojaEtiquetas& h) { h.interior_izquierdo = 35; h.interior_derecho = 35; },
         QStringLiteral("Los márgenes de la etiqueta no dejan sitio para su texto.")},
        {[](HojaEtiquetas& h) { h.ancho = 250; },
         QStringLiteral("La etiqueta no cabe en la página: mide 250 mm de ancho y la página deja 210 mm entre sus márgenes.")},
        {[](HojaEtiquetas& h) { h.alto_pagina = 40; },
         QStringLiteral("La etiqueta no cabe en la página: mide 35 mm de alto y la página deja 23 mm entre sus márgenes.")},
    };
    for (const Caso& c : casos) {
        HojaEtiquetas h;
        c.cambia(h);
        EXPECT_EQ(comprueba_hoja(h), c.mensaje);
    }
    // Zero is refused for a size but is a valid margin, on the page and inside the label.
    HojaEtiquetas margenes_cero;
    margenes_cero.margen_superior = margenes_cero.margen_inferior = 0;
    margenes_cero.interior_superior = margenes_cero.interior_inferior = 0;
    EXPECT_EQ(comprueba_hoja(margenes_cero), QString());
}

TEST(LabelSheet, StartMustBeACellOfTheSheet)
{
    const HojaEtiquetas h;
    EXPECT_EQ(comprueba_inicio(h, 1, 1), QString());
    EXPECT_EQ(comprueba_inicio(h, 8, 3), QString());
    EXPECT_EQ(comprueba_inicio(h, 0, 1), QStringLiteral("La fila ha de estar entre 1 y 8."));
    EXPECT_EQ(comprueba_inicio(h, 9, 1), QStringLiteral("La fila ha de estar entre 1 y 8."));
    EXPECT_EQ(comprueba_inicio(h, 1, 0), QStringLiteral("La columna ha de estar entre 1 y 3."));
    EXPECT_EQ(comprueba_inicio(h, 1, 4), QStringLiteral("La columna ha de estar entre 1 y 3."));
    // A label of 250 mm fits no column, so there is no range of cells to quote; the fault of the
    // sheet itself is reported before the start is looked at.
    HojaEtiquetas ancha;
    ancha.ancho = 250;
    EXPECT_EQ(comprueba_inicio(ancha, 1, 1), comprueba_hoja(ancha));
}

TEST(LabelSheet, KeysInTheWindowsOrderWithTheirShownDefaults)
{
    const auto& c = claves_etiquetas();
    // Stops the test if the size differs, since the positions read below need all 19 entries: 14
    // lengths, then the font's name, its size and three styles.
    ASSERT_EQ(c.size(), 19u);
    QStringList claves, defectos;
    for (const auto& k : c) {
        claves << k.clave;
        defectos << k.defecto;
    }
    EXPECT_EQ(claves.first(), QStringLiteral("EtiTamañoPagAncho"));
    EXPECT_EQ(claves.at(5), QStringLiteral("EtiMargenPagInferior"));
    EXPECT_EQ(claves.at(13), QStringLiteral("EtiDistanciaVertical"));
    EXPECT_EQ(claves.at(14), QStringLiteral("EtiNombreFuente"));
    EXPECT_EQ(claves.at(15), QStringLiteral("EtiTamañoFuente"));
    EXPECT_EQ(claves.last(), QStringLiteral("EtiSubrayadoFuente"));
    // Joining the 14 lengths in one text checks values and order together; they are the same
    // defaults that give the 3 by 8 sheet.
    EXPECT_EQ(defectos.mid(0, 14).join(QLatin1Char(' ')), QStringLiteral("210 297 9 0 0 8 70 35 1 1 1 1 0 0"));
}

// The flag decides what a typed 0 means: true swaps it for the default 70, false keeps it, so that
// comprueba_hoja can refuse the width. An absent text takes its default even with false, as the
// height of 35 shows.
TEST(LabelSheet, TextsWithoutZeroDefaultsKeepATypedZero)
{
    const auto texto = [](const QString& clave) {
        return clave == QStringLiteral("EtiTamañoEtiAncho") ? QStringLiteral("0") : QString();
    };
    EXPECT_EQ(hoja_de_textos(texto, false).ancho, 0);
    EXPECT_EQ(hoja_de_textos(texto, false).alto, 35);
    EXPECT_EQ(hoja_de_textos(texto, true).ancho, 70);
}

// The markup of one print-format element in a document's HTML page.

#include "output/html_marcado.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace tpv;

namespace {

// Measures every character as 0.25 cm and knows one picture file only.
MedidasHtml medidas_prueba()
{
    MedidasHtml m;
    // The width depends on the length alone, not on font or size, so an expected LEFT can be
    // worked out by hand: the 8 characters of "12345678" measure 2 cm, and the right-aligned case
    // expects 19 - 2 - 0.2 = 16.8, the spare tenth being a tenth of the measured width.
    m.ancho_cm = [](const QString& t) { return 0.25 * static_cast<double>(t.size()); };
    m.existe_fichero = [](const QString& ruta) { return ruta == QLatin1String("/datos/logo.bmp"); };
    return m;
}

ElementoHtml elemento(double h, double v, int tamano = 12)
{
    ElementoHtml e;
    e.campo = QStringLiteral("Texto Fijo");
    // The position is stored as a float, so the page formats a single-precision number: 1.5 comes
    // out as "1.5", while a computed row position shows about seven digits.
    e.horizontal = QVariant(static_cast<float>(h));
    e.vertical = QVariant(static_cast<float>(v));
    e.fuente = QStringLiteral("Arial");
    e.tamano = tamano;
    return e;
}

// The end point is absolute, not a length, so the page has to subtract the start from it: trazo(1,
// 5, 19, 5) is a horizontal rule of 18 cm.
ElementoHtml trazo(double h, double v, double fh, double fv)
{
    ElementoHtml e = elemento(h, v);
    e.fin_horizontal = QVariant(static_cast<float>(fh));
    e.fin_vertical = QVariant(static_cast<float>(fv));
    return e;
}

}  // namespace

TEST(HtmlMarcado, AnElementCarriesItsFontStyleColourAndAlignment)
{
    struct Caso {
        const char* nombre;
        ElementoHtml e;
        QString valor;
        QStringList esperado;
    };
    ElementoHtml negrita_azul = elemento(2, 1.5);
    negrita_azul.negrita = true;
    negrita_azul.color = QStringLiteral("Azul");
    ElementoHtml todos = elemento(1, 2, 9);
    // With all three styles on, the tags must open as b, i, u and close in the reverse order; a
    // wrong nesting changes both lines of this case.
    todos.negrita = todos.cursiva = todos.subrayado = true;
    todos.color = QStringLiteral("Rojo claro");
    ElementoHtml derecha = elemento(19, 3);
    derecha.alineacion = QStringLiteral("Derecha");
    ElementoHtml minuscula = derecha;
    // Only the alignment's capital letter differs from the case before. The match is exact, so
    // this text stays at LEFT 19 and is not moved back by its width; the lower-case "azul" below
    // likewise falls back to black.
    minuscula.alineacion = QStringLiteral("derecha");
    ElementoHtml color_raro = elemento(1, 1);
    color_raro.color = QStringLiteral("azul");
    // Nothing is set here, so the font and LEFT come out empty ("LEFT: cm") and the size falls
    // back to 10pt. The null vertical is what the loop below replaces with 4.
    ElementoHtml vacio;
    ElementoHtml sin_tamano = elemento(1, 1, 0);
    const Caso casos[] = {
        {"negrita azul", negrita_azul, QStringLiteral("Factura"),
         {QStringLiteral("<font face='Arial'><b><div style='LEFT: 2cm; POSITION: absolute; TOP: 1.5"
                         "cm; font-size: 12pt; color:#000080'>"),
          QStringLiteral("Factura</div></b></font>")}},
        {"tres estilos en orden", todos, QStringLiteral("x"),
         {QStringLiteral("<font face='Arial'><b><i><u><div style='LEFT: 1cm; POSITION: absolute; "
                         "TOP: 2cm; font-size: 9pt; color:#FF0000'>"),
          QStringLiteral("x</div></u></i></b></font>")}},
        // 8 characters measure 2 cm: the text ends at 19 with a tenth to spare.
        {"a la derecha", derecha, QStringLiteral("12345678"),
         {QStringLiteral("<font face='Arial'><div style='LEFT: 16.8cm; POSITION: absolute; TOP: 3"
                         "cm; font-size: 12pt; color:#000000'>"),
          QStringLiteral("12345678</div></font>")}},
        {"derecha en minúsculas es izquierda", minuscula, QStringLiteral("12345678"),
         {QStringLiteral("<font face='Arial'><div style='LEFT: 19cm; POSITION: absolute; TOP: 3"
                         "cm; font-size: 12pt; color:#000000'>"),
          QStringLiteral("12345678</div></font>")}},
        {"color desconocido es negro", color_raro, QString(),
         {QStringLiteral("<font face='Arial'><div style='LEFT: 1cm; POSITION: absolute; TOP: 1"
                         "cm; font-size: 12pt; color:#000000'>"),
          QStringLiteral("</div></font>")}},
        // An element without a size prints at the normal size, as on paper.
        {"campos vacíos dejan su hueco", vacio, QString(),
         {QStringLiteral("<font face=''><div style='LEFT: cm; POSITION: absolute; TOP: 4cm; "
                         "font-size: 10pt; color:#000000'>"),
          QStringLiteral("</div></font>")}},
        {"tamaño cero: el normal", sin_tamano, QStringLiteral("x"),
         {QStringLiteral("<font face='Arial'><div style='LEFT: 1cm; POSITION: absolute; TOP: 1"
                         "cm; font-size: 10pt; color:#000000'>"),
          QStringLiteral("x</div></font>")}},
    };
    for (const Caso& c : casos) {
        // The lines of a page accumulate, so each case needs a page of its own to be compared with
        // the whole list.
        PaginaHtml p(medidas_prueba());
        // The vertical is passed apart from the element, and TOP is taken from that argument: the
        // element without a vertical still comes out at "TOP: 4cm".
        p.escribe_elemento(c.e, c.valor, c.e.vertical.isNull() ? QVariant(4) : c.e.vertical);
        EXPECT_EQ(p.lineas(), c.esperado) << c.nombre;
    }
}

// Values and attributes are both escaped. The font name stands between single quotes, so a bare
// apostrophe in "Fu'ente" would end the attribute after "Fu". In the last check U+1F600 takes two
// UTF-16 units in the string and must still give one reference, 128512, and not one for each half.
TEST(HtmlMarcado, DataValuesComeOutEscaped)
{
    ElementoHtml e = elemento(1, 1);
    e.fuente = QStringLiteral("Fu'ente");
    PaginaHtml p(medidas_prueba());
    p.escribe_elemento(e, QStringLiteral("O'Brien <b> & Cía €"), QVariant(1));
    // The 24 characters reach just past the closing quote of the font name; value() gives an empty
    // string when the line is absent, so a missing line fails the comparison instead of stopping
    // the program.
    EXPECT_EQ(p.lineas().value(0).left(24), QStringLiteral("<font face='Fu&#39;ente'"));
    EXPECT_EQ(p.lineas().value(1),
              QStringLiteral("O&#39;Brien &lt;b&gt; &amp; Cía €</div></font>"));
    // Only what Windows-1252 cannot hold becomes a numeric reference.
    EXPECT_EQ(escapa_html(QStringLiteral("ñ€\u0141\U0001F600\"")),
              QStringLiteral("ñ€&#321;&#128512;&quot;"));
}

TEST(HtmlMarcado, RulesAndBoxesBecomeBorderedTables)
{
    struct Caso {
        const char* nombre;
        ElementoHtml e;
        QString esperado;
    };
    const QString linea = QStringLiteral(
        "<table border=1 style='border-collapse:collapse;border:none;mso-border-alt:solid windowtext "
        ".5pt'><tr>");
    // Lengths are centimetres times 37.8: 18 cm give 680.4, 10 cm give 378. The sign is kept, so a
    // rule from 10 up to 8 has the height -75.6. A point is both horizontal and vertical and is
    // written as a horizontal rule of width 0. A sloping rule has no markup and gives an empty
    // string.
    const Caso casos[] = {
        {"horizontal", trazo(1, 5, 19, 5),
         linea + "<td width=680.4 style='border:none;border-top:solid windowtext .5pt'></td></tr></table>"},
        {"horizontal entera", trazo(2, 5, 12, 5),
         linea + "<td width=378 style='border:none;border-top:solid windowtext .5pt'></td></tr></table>"},
        {"un punto", trazo(3, 3, 3, 3),
         linea + "<td width=0 style='border:none;border-top:solid windowtext .5pt'></td></tr></table>"},
        {"vertical hacia arriba", trazo(4, 10, 4, 8),
         linea + "<td height=-75.6 style='border:none;border-left:solid windowtext .5pt'></td></tr></table>"},
        {"inclinada", trazo(1, 1, 2, 2), QString()},
    };
    PaginaHtml p(medidas_prueba());
    for (const Caso& c : casos)
        EXPECT_EQ(p.valor_linea(c.e), c.esperado) << c.nombre;

    // The box measures 10 by 2 cm, hence the 378 by 75.6 of the cell. Shading changes only the
    // style of the table, so both checks share that cell.
    const ElementoHtml caja = trazo(1, 1, 11, 3);
    const QString celda = QStringLiteral(
        "<td width=378 height=75.6 style='border:solid windowtext .5pt'></td></tr></table>");
    EXPECT_EQ(p.valor_cuadro(caja, false),
              "<table border=1 style='border-collapse:collapse;mso-border-alt:solid windowtext .5pt'><tr>" +
                  celda);
    EXPECT_EQ(p.valor_cuadro(caja, true),
              "<table border=1 style='background:#CCCCCC;border-collapse:collapse;mso-border-alt:solid "
              "windowtext .5pt'><tr>" + celda);

    // The markup of a rule goes into the page as it is.
    p.escribe_marcado(caja, p.valor_cuadro(caja, false), QVariant(1));
    EXPECT_TRUE(p.lineas().value(1).startsWith(QLatin1String("<table border=1 ")));
}

TEST(HtmlMarcado, ATextIsSplitIntoPositionedPieces)
{
    struct Caso {
        const char* nombre;
        QString valor;
        int ancho;
        QStringList trozos;
    };
    const QString largo = QString(65, QLatin1Char('a')) + QLatin1Char(' ') + QString(84, QLatin1Char('b'));
    // A piece ends after the last space within the width, and the space stays with it: of "uno dos
    // tres cuatro" the first 9 characters are "uno dos t", so the cut falls after "uno dos ". A
    // width of 0 counts as 1, which keeps the split moving forward. The long text is 65 + 1 + 84
    // characters and gives 66, 70 and 14.
    const Caso casos[] = {
        {"cabe entero", QStringLiteral("uno dos"), 7, {QStringLiteral("uno dos")}},
        {"vacío es un trozo", QString(), 70, {QString()}},
        {"tras el último espacio", QStringLiteral("uno dos tres cuatro"), 9,
         {QStringLiteral("uno dos "), QStringLiteral("tres "), QStringLiteral("cuatro")}},
        {"sin espacio se corta al ancho", QStringLiteral("abcdefg"), 3,
         {QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("g")}},
        {"ancho cero", QStringLiteral("ab"), 0, {QStringLiteral("a"), QStringLiteral("b")}},
        {"150 caracteres", largo, 70,
         {largo.left(66), QString(70, QLatin1Char('b')), QString(14, QLatin1Char('b'))}},
    };
    for (const Caso& c : casos) {
        PaginaHtml p(medidas_prueba());
        p.escribe_texto_partido(elemento(2, 5, 10), c.valor, c.ancho, 0.0f);
        QStringList trozos;
        // Each piece adds two lines, the opening and the text with its closing tags, so the texts
        // stand at the odd indexes and the positions, read further down, at the even ones.
        for (qsizetype i = 1; i < p.lineas().size(); i += 2)
            trozos << p.lineas().at(i).chopped(QStringLiteral("</div></font>").size());
        EXPECT_EQ(trozos, c.trozos) << c.nombre;
    }

    // One line step of 1.4 times the font size apart, below the band's top.
    PaginaHtml p(medidas_prueba());
    p.escribe_texto_partido(elemento(2, 5, 10), QStringLiteral("uno dos tres"), 4, 0.0f);
    QStringList arriba;
    for (qsizetype i = 0; i < p.lineas().size(); i += 2)
        arriba << p.lineas().at(i).section(QStringLiteral("TOP: "), 1).section(QStringLiteral("cm;"), 0, 0);
    // The step is 10 * 28 / 567 = 0.493827 cm for 10 points, and the first piece stands at the
    // element's own vertical, 5.
    EXPECT_EQ(arriba, (QStringList{"5", "5.493827", "5.987654"}));
}

TEST(HtmlMarcado, TheLogoIsWrittenOnlyWhenItsFileExists)
{
    // One page serves all three calls: the first two must leave it empty, one for an empty path
    // and one for a file the hook does not know, so the final list holds the single line of the
    // third.
    PaginaHtml p(medidas_prueba());
    p.escribe_logotipo({QString(), 1, 1});
    p.escribe_logotipo({QStringLiteral("/datos/falta.bmp"), 1, 1});
    EXPECT_TRUE(p.lineas().isEmpty());
    p.escribe_logotipo({QStringLiteral("/datos/logo.bmp"), QVariant(1.5f), QVariant(0.5f)});
    EXPECT_EQ(p.lineas(), QStringList{QStringLiteral(
                              "<div style='LEFT: 1.5cm; POSITION: absolute; TOP: 0.5cm'><img "
                              "src='/datos/logo.bmp' alt='/datos/logo.bmp'></div>")});
}

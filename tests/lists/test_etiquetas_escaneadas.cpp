// Article labels as the shop uses them: a full sheet printed from the labels window to a PDF
// file, the page rendered by poppler at 300 dots per inch, every label's cell read by ZBar, and
// what it reads resolved to an article as the ticket window resolves a scanned code. Each label
// must scan back to its own article (12 digits, 13 with a right or a wrong check digit, codes
// with letters), in EAN-13 only where the code is one, with its bars inside its own cell as the
// sheet's settings place it from the paper's edge; a sheet of 24 labels is one page; nothing a
// label prints lies outside its inner margins. On short labels with tall bars, a label whose bars
// cannot fit has none, is marked "SIN BARRAS" and is counted in the end message.
//
// With TPV_CAPTURAS set to a folder, each sheet's page and what ZBar read in every cell are left
// there (etiquetas_<sheet>.png and .txt).
#include "support/entorno.h"
#include "support/escaner.h"
#include "support/ficha_prueba.h"
#include "support/hojas_etiquetas.h"
#include "support/lee_barras.h"

#include "data/conexion.h"
#include "documents/cargador_lineas.h"
#include "lists/etiquetas_articulos.h"
#include "platform/impresoras.h"
#include "rules/etiquetas_banco/hoja_etiquetas.h"
#include "rules/maestros/linea_articulo.h"
#include "shell/ventana_principal.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSaveFile>
#include <QTableWidget>

#include <algorithm>

using namespace tpv;
using namespace tpv::prueba;

namespace {

enum class Clase { Doce, TreceBien, TreceMal, Letras };

struct Etiqueta {
    const char* codigo;
    Clase clase;
};

// The sheet in print order, row by row: every kind of code in every column. Some codes are
// another's first twelve digits, so bars that said a code other than the printed one would scan
// as that other article.
const Etiqueta Hoja[] = {
    {"893418344823", Clase::Doce},     {"8934183448231", Clase::TreceBien}, {"6365935058983", Clase::TreceMal},
    {"5901234123457", Clase::TreceBien}, {"5901234123450", Clase::TreceMal}, {"ART-7", Clase::Letras},
    {"8412345678901", Clase::TreceMal}, {"B1", Clase::Letras},             {"590123412345", Clase::Doce},
    {"CAMISA-XL", Clase::Letras},       {"841234567890", Clase::Doce},      {"8412345678905", Clase::TreceBien},
    {"400638133393", Clase::Doce},      {"4006381333931", Clase::TreceBien}, {"4006381333930", Clase::TreceMal},
    {"7612345678900", Clase::TreceBien}, {"7612345678907", Clase::TreceMal}, {"T-1.5/+%$", Clase::Letras},
    {"1234567890125", Clase::TreceMal}, {"ZAP 40", Clase::Letras},          {"761234567890", Clase::Doce},
    {"ABCDEFGHIJKLM", Clase::Letras},   {"123456789012", Clase::Doce},      {"6365935058989", Clase::TreceBien},
};
constexpr int Ppp = 300;

double px(double cm) { return cm / 2.54 * Ppp; }
double mm(double pixeles) { return pixeles / Ppp * 25.4; }

// The band of bars at the top of a label's picture: from the first row crossed by many bars to
// the last one in a row; their left and right ends over the band. Null when there are none.
QRect caja_barras(const QImage& celda)
{
    int arriba = -1, abajo = -1, izquierda = celda.width(), derecha = -1;
    for (int y = 0; y < celda.height(); ++y) {
        const Barras b = barras_de_fila(celda, y);
        if (b.size() < 15) {
            if (arriba >= 0)
                break;
            continue;
        }
        if (arriba < 0)
            arriba = y;
        abajo = y;
        izquierda = std::min(izquierda, int(b.front().first));
        derecha = std::max(derecha, int(b.back().first + b.back().second) - 1);
    }
    return arriba < 0 ? QRect() : QRect(QPoint(izquierda, arriba), QPoint(derecha, abajo));
}

// The box of every dark pixel of a picture; null when it has none.
QRect caja_tinta(const QImage& img)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                r |= QRect(x, y, 1, 1);
    return r;
}

// A sheet to print: its settings (none: the default sheet of 3 × 8), its cells, the barcode
// option and the bars' height in the list's points.
struct CasoHoja {
    const char* nombre;
    const TextosHoja* textos;
    int columnas, filas;
    bool ean13;
    int tamano = 24;
    bool sin_barras = false;  // some codes may be too wide for the label: no bars, counted
};

class EtiquetasEscaneadas : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        euros_y_pesetas();
        registra_ventana_etiquetas_articulos();
        principal->actualiza_disponibles();
        int n = 0;
        for (const Etiqueta& e : Hoja)
            // Descriptions long enough to be cut at the label's edge.
            inserta(QStringLiteral("Articulos"),
                    {{QStringLiteral("Referencia"), QString::fromLatin1(e.codigo)},
                     {QStringLiteral("Descripcion"), QStringLiteral("Artículo %1 de la hoja, con una descripción larga").arg(++n)},
                     {QStringLiteral("PVP 1"), 10.0}});
    }

    // The sheet printed from the labels window into `pdf`, the labels in the order of `Hoja`.
    void imprime(const CasoHoja& c, const QString& pdf)
    {
        ASSERT_TRUE(principal->ejecuta_entrada(QStringLiteral("mnuLisEtiArticulos")));
        procesa();
        const QList<QMdiSubWindow*> hijas = principal->area()->subWindowList(QMdiArea::CreationOrder);
        auto* v = hijas.isEmpty() ? nullptr : qobject_cast<frmEtiquetasArticulos*>(hijas.last()->widget());
        ASSERT_NE(v, nullptr);
        v->bdCampo(1)->setText(QStringLiteral("0"));
        v->bdCampo(2)->setText(QStringLiteral("ZZZ"));
        v->lista_articulos();
        QTableWidget* disponibles = v->gridAlbaranesDisponibles();
        ASSERT_EQ(disponibles->rowCount(), int(std::size(Hoja)));
        for (const Etiqueta& e : Hoja) {
            const QList<QTableWidgetItem*> f = disponibles->findItems(QString::fromLatin1(e.codigo), Qt::MatchExactly);
            ASSERT_EQ(f.size(), 1) << e.codigo;
            disponibles->setCurrentCell(f.first()->row(), 0);
            v->agrega();
        }
        (c.ean13 ? v->optEAN13() : v->opt3OF9())->setChecked(true);
        const int tamano = v->comTamano()->findText(QString::number(c.tamano));
        ASSERT_GE(tamano, 0);
        v->comTamano()->setCurrentIndex(tamano);
        g().elige_fichero(pdf);
        v->imprime();
    }

    void comprueba_hoja(const CasoHoja& c)
    {
        CarpetaTemporal carpeta;  // it starts the settings afresh: the sheet goes in after it
        if (c.textos)
            guarda_hoja(*c.textos);
        const QString pdf = carpeta.fichero(QStringLiteral("etiquetas.pdf"));
        imprime(c, pdf);
        if (HasFatalFailure())
            return;
        // The whole sheet on one page.
        int paginas = 0;
        palabras_pdf(pdf, &paginas);
        EXPECT_EQ(paginas, 1);
        ASSERT_GE(c.columnas * c.filas, int(std::size(Hoja)));

        const QImage pagina = pagina_pdf(pdf, 1, Ppp);
        ASSERT_FALSE(pagina.isNull());
        // An A4 page: 210 × 297 mm.
        EXPECT_NEAR(mm(pagina.width()), 210, 0.2);
        EXPECT_NEAR(mm(pagina.height()), 297, 0.2);

        const HojaEtiquetas h = lee_hoja_etiquetas();
        const auto fila_de = [&](int i) { return i / c.columnas + 1; };
        const auto columna_de = [&](int i) { return i % c.columnas + 1; };
        QStringList celdas;
        std::vector<QRect> rects;
        for (int i = 0; i < int(std::size(Hoja)); ++i) {
            const QRectF cm = h.celda(fila_de(i), columna_de(i));
            const QRect r = QRectF(QPointF(px(cm.left()), px(cm.top())), QPointF(px(cm.right()), px(cm.bottom())))
                                .toAlignedRect()
                                .intersected(pagina.rect());
            ASSERT_FALSE(r.isEmpty()) << "cell " << i << " off the page";  // copy() of none is the whole page
            rects.push_back(r);
            celdas << carpeta.fichero(QStringLiteral("celda%1.png").arg(i));
            ASSERT_TRUE(pagina.copy(r).save(celdas.last()));
        }
        const auto leido = lee_con_zbar(celdas);
        ASSERT_TRUE(leido);

        QStringList informe;
        int sin_barras = 0;
        for (int i = 0; i < int(std::size(Hoja)); ++i) {
            const Etiqueta& e = Hoja[i];
            const int fila = fila_de(i), columna = columna_de(i);
            SCOPED_TRACE(QStringLiteral("fila %1, columna %2: %3").arg(fila).arg(columna).arg(QLatin1String(e.codigo)).toStdString());
            const std::vector<SimboloLeido>& s = (*leido)[size_t(i)];
            QStringList lineas;
            for (const SimboloLeido& l : s)
                lineas << l.linea();
            informe << QStringLiteral("fila %1, columna %2: %3")
                           .arg(fila)
                           .arg(columna)
                           .arg(lineas.isEmpty() ? QStringLiteral("(nada)") : lineas.join(QStringLiteral(" | ")));
            // A code too wide for the label has no bars at all, never bars that do not read: no
            // band of bars taller than the capitals of the mark's text (2,5 mm at 10 points).
            const QRect banda = caja_barras(pagina.copy(rects[size_t(i)]));
            if (c.sin_barras && s.empty() && (banda.isNull() || mm(banda.height()) < 3)) {
                ++sin_barras;
                continue;
            }
            if (s.size() != 1) {
                ADD_FAILURE() << "one barcode expected, read: " << lineas.join(' ').toStdString();
                continue;
            }
            const bool es_ean = c.ean13 && e.clase == Clase::TreceBien;
            EXPECT_EQ(s[0].tipo, es_ean ? QStringLiteral("EAN-13") : QStringLiteral("CODE-39"));
            EXPECT_EQ(s[0].texto, QString::fromLatin1(e.codigo));
            // Scanned at the till: the ticket window's own resolution of a code.
            const CodigoResuelto a = resuelve_codigo(base_datos(), s[0].texto, formato_balanza_ajustes(),
                                                     PoliticaArticulo{}.referencia_proveedor);
            EXPECT_TRUE(a.existe) << s[0].texto.toStdString();
            EXPECT_EQ(a.articulo, QString::fromLatin1(e.codigo));

            // The bars inside their label, from the paper's edge: their top on the label's inner
            // top margin, a quiet zone inside the label on either side.
            const QRect b = caja_barras(pagina.copy(rects[size_t(i)]));
            if (b.isNull()) {
                ADD_FAILURE() << "no bars in the cell";
                continue;
            }
            const QRectF in = h.interior(fila, columna);
            const double arriba = mm(rects[size_t(i)].top() + b.top()), abajo = mm(rects[size_t(i)].top() + b.bottom() + 1);
            const double izquierda = mm(rects[size_t(i)].left() + b.left());
            const double derecha = mm(rects[size_t(i)].left() + b.right() + 1);
            EXPECT_NEAR(arriba, in.top() * 10, 0.3);
            EXPECT_LE(abajo, in.bottom() * 10);
            EXPECT_GE(izquierda, in.left() * 10 + 1.9);
            EXPECT_LE(izquierda, in.left() * 10 + 4.2);
            EXPECT_LE(derecha, in.right() * 10 - 1.9);
        }
        // The labels without bars are those the end message counts, each marked in its place;
        // every other code went in Code 39 where EAN-13 was asked, and the message counts them too.
        const int sustituidas = c.ean13 ? 18 : 0;
        const auto etiquetas = [](int n) {
            return n == 1 ? QStringLiteral("1 etiqueta") : QStringLiteral("%1 etiquetas").arg(n);
        };
        QStringList partes;
        if (sin_barras > 0)
            partes << etiquetas(sin_barras) +
                          QStringLiteral(" sin código de barras, porque su código no se puede representar en barras");
        if (sustituidas > 0)
            partes << etiquetas(sustituidas) +
                          QStringLiteral(" con Code 39 en lugar de EAN 13, porque su código no es un EAN 13 válido");
        EXPECT_EQ(g().textos(), partes.isEmpty() ? QStringList{}
                                                 : QStringList{QStringLiteral("De 24 etiquetas impresas, %1.")
                                                                   .arg(partes.join(QStringLiteral(", y ")))});
        if (c.sin_barras) {
            EXPECT_LT(sin_barras, int(std::size(Hoja)));
            const std::optional<QString> texto = texto_pdf(pdf);
            ASSERT_TRUE(texto);
            EXPECT_EQ(int(texto->count(QStringLiteral("SIN BARRAS: "))), sin_barras);
        }

        // Everything a label prints stays inside its inner margins, and nothing of a neighbour
        // runs into it.
        for (int i = 0; i < int(std::size(Hoja)); ++i) {
            const QRect t = caja_tinta(pagina.copy(rects[size_t(i)])).translated(rects[size_t(i)].topLeft());
            const QRectF in = h.interior(fila_de(i), columna_de(i));
            SCOPED_TRACE(QStringLiteral("fila %1, columna %2").arg(fila_de(i)).arg(columna_de(i)).toStdString());
            ASSERT_FALSE(t.isNull());
            EXPECT_GE(mm(t.left()), in.left() * 10 - 0.2);
            EXPECT_GE(mm(t.top()), in.top() * 10 - 0.2);
            EXPECT_LE(mm(t.right() + 1), in.right() * 10 + 0.2);
            EXPECT_LE(mm(t.bottom() + 1), in.bottom() * 10 + 0.2);
        }

        // And no ink anywhere on the page outside the labels' inner margins: not under the last
        // row, nor between two labels.
        std::vector<QRect> interiores;
        for (int i = 0; i < int(std::size(Hoja)); ++i) {
            const QRectF in = h.interior(fila_de(i), columna_de(i));
            const double holgura = 0.02;  // cm
            interiores.push_back(QRectF(QPointF(px(in.left() - holgura), px(in.top() - holgura)),
                                        QPointF(px(in.right() + holgura), px(in.bottom() + holgura)))
                                     .toAlignedRect());
        }
        int fuera = 0;
        QPoint primera;
        for (int y = 0; y < pagina.height(); ++y)
            for (int x = 0; x < pagina.width(); ++x)
                if (qGray(pagina.pixel(x, y)) < 128 &&
                    std::none_of(interiores.begin(), interiores.end(), [&](const QRect& r) { return r.contains(x, y); }) &&
                    fuera++ == 0)
                    primera = QPoint(x, y);
        EXPECT_EQ(fuera, 0) << "first at " << mm(primera.x()) << ", " << mm(primera.y()) << " mm";

        if (const QString capturas = qEnvironmentVariable("TPV_CAPTURAS"); !capturas.isEmpty()) {
            const QString base = QDir(capturas).filePath(QStringLiteral("etiquetas_") + QString::fromUtf8(c.nombre));
            pagina.save(base + QStringLiteral(".png"));
            QSaveFile f(base + QStringLiteral(".txt"));
            if (f.open(QIODevice::WriteOnly)) {
                f.write((informe.join('\n') + '\n').toUtf8());
                f.commit();
            }
        }
    }

    Restaura impresoras_ = sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>());
};

TEST_F(EtiquetasEscaneadas, WithEan13EveryLabelOfAFullSheetScansBackToItsOwnArticle)
{
    comprueba_hoja({"ean13_si", nullptr, 3, 8, true});
}

TEST_F(EtiquetasEscaneadas, WithCode39EveryLabelOfAFullSheetScansBackToItsOwnArticle)
{
    comprueba_hoja({"ean13_no", nullptr, 3, 8, false});
}

// 63,5 × 33,9 mm labels fill an A4 sheet exactly: all 24 on one page.
TEST_F(EtiquetasEscaneadas, OnASheetOf24LabelsTheyAllGoOnOnePageAndScanBack)
{
    comprueba_hoja({"hoja_24", &hoja_24().textos, hoja_24().columnas, hoja_24().filas, true});
}

// The tallest bars on 21,2 mm labels: shortened to the label's inner height, so that no bar runs
// into the next row; a code too wide for a 38,1 mm label gets no bars and is counted.
TEST_F(EtiquetasEscaneadas, TallBarsOnShortLabelsStayInsideTheirOwnLabel)
{
    comprueba_hoja({"hoja_65_72", &hoja_65().textos, hoja_65().columnas, hoja_65().filas, false, 72, true});
}

}  // namespace

// The list printer and the text export. What a reader sees (header, page numbers, a page break,
// company lines, the sums strip in the same job, the page turned for columns that fit only so,
// left-out columns and their one note) is read back from a PDF with pdftotext; the geometry (right-aligned ends, the bottom margin, the right
// margin's strict rule) from the recording surface; the text file byte for byte.
#include "base/ajustes.h"
#include "data/catalogo.h"
#include "output/lista_impresa.h"
#include "platform/host_dispositivos.h"
#include "platform/impresoras.h"
#include "support/dialogos_guion.h"
#include "support/empresa_prueba.h"
#include "support/globales.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace tpv {
namespace {

using prueba::sustituye;

ColumnaListado columna(const QString& titulo, double cm, bool derecha = false)
{
    ColumnaListado c;
    c.titulo = titulo;
    c.ancho = int(cm * TwipsPorCm);
    c.derecha = derecha;
    return c;
}

QString hoy()
{
    return QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
}

// Whether the PDF's first page is wider than high, as pdfinfo gives its size.
bool tumbada(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    EXPECT_TRUE(m.hasMatch()) << pdf.toStdString();
    return m.captured(1).toDouble() > m.captured(2).toDouble();
}

class ListaImpresaPrueba : public prueba::EmpresaAbierta {
protected:
    // A list of `n` rows "Fila 001".."Fila n" with an amount, right-aligned.
    static ListaImpresa lista(int n)
    {
        ListaImpresa l;
        l.titulo = QStringLiteral("Listado de Clientes");
        l.columnas = {columna(QStringLiteral("Nombre"), 5), columna(QStringLiteral("Importe"), 3, true)};
        l.fuente = QFont(QStringLiteral("DejaVu Sans"), 10);
        l.alto_fila = 0.5;
        for (int i = 1; i <= n; ++i)
            l.filas << QStringList{QStringLiteral("Fila %1").arg(i, 3, 10, QLatin1Char('0')),
                                   QStringLiteral("%1,00").arg(i)};
        return l;
    }

    // The sums strip of the list `l`, its rows `filas` under the same columns: `l` gets its count
    // line and leaves its job open for them.
    static ListaImpresa tira_sumas(ListaImpresa& l, QList<QStringList> filas)
    {
        l.pie1 = QStringLiteral("Clientes listados: %1").arg(l.filas.size());
        l.fin_trabajo = false;
        ListaImpresa sumas;
        sumas.titulo = l.titulo;
        sumas.columnas = l.columnas;
        sumas.fuente = l.fuente;
        sumas.filas = std::move(filas);
        sumas.cabecera = false;
        return sumas;
    }

    // The pages of the PDF that the calls print (every list of them into one file, as one job
    // when they leave it open), each simplified to one line; nullopt without pdftotext.
    std::optional<QStringList> paginas(const std::function<void()>& imprime)
    {
        const QString pdf = carpeta.fichero(QStringLiteral("lista%1.pdf").arg(++pdfs_));
        const prueba::Restaura fabrica = sustituye(instala_fabrica_superficie, FabricaSuperficie([pdf] {
            return std::unique_ptr<SuperficieImpresion>(std::make_unique<ImpresionQt>(QString(), pdf));
        }));
        imprime();
        EXPECT_TRUE(QFile::exists(pdf));
        return prueba::paginas_pdf_texto(pdf);
    }

    // A list and its sums strip printed as one job.
    std::optional<QStringList> paginas(const ListaImpresa& l, const ListaImpresa& sumas)
    {
        return paginas([&] {
            imprime_lista(l);
            imprime_lista(sumas);
        });
    }

    prueba::GuionInstalado guion;
    int pdfs_ = 0;
};

TEST_F(ListaImpresaPrueba, HeaderPageNumbersAndAPageBreak)
{
    ListaImpresa l = lista(90);  // 45 cm of rows: more than a page
    l.subtitulo1 = QStringLiteral("Codigo Desde:1 Hasta:250");
    l.pie1 = QStringLiteral("Clientes listados: 90");
    const auto p = paginas([&] { imprime_lista(l); });
    if (!p)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_EQ(p->size(), 2) << p->join("\n---\n").toStdString();
    for (int i = 0; i < 2; ++i) {
        const QString& pagina = p->at(i);
        for (const QString& t : {QStringLiteral("Listado de Clientes"), QStringLiteral("Fecha: ") + hoy(),
                                 QStringLiteral("Página: %1").arg(i + 1), QStringLiteral("Nombre Importe")})
            EXPECT_TRUE(pagina.contains(t)) << i << " " << t.toStdString() << "\n" << pagina.toStdString();
        EXPECT_EQ(pagina.contains(QStringLiteral("Codigo Desde:1 Hasta:250")), true);
    }
    // Every row once, in order, across the break; the footer after the last one.
    const QString todo = p->join(QLatin1Char(' '));
    qsizetype desde = 0;
    for (int i = 1; i <= 90; ++i) {
        const QString fila = QStringLiteral("Fila %1 %2,00").arg(i, 3, 10, QLatin1Char('0')).arg(i);
        const qsizetype en = todo.indexOf(fila, desde);
        ASSERT_GE(en, 0) << fila.toStdString();
        EXPECT_EQ(todo.count(fila), 1);
        desde = en;
    }
    EXPECT_GT(todo.indexOf(QStringLiteral("Clientes listados: 90")), desde);
    EXPECT_TRUE(p->at(1).contains(QStringLiteral("Clientes listados: 90")));
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(ListaImpresaPrueba, CompanyLinesFollowTheirOptions)
{
    inserta(QStringLiteral("Datos Empresa"),
            {{"Razon Social", "Tejidos Arganda SL"}, {"Domicilio", "Calle Mayor 3"}, {"Codigo Postal", 8001},
             {"Poblacion", "Barcelona"}, {"Provincia", "Barcelona"}, {"Telefono 1", "934445566"},
             {"Fax", "934445567"}, {"NIF", "B12345678"}});
    const QStringList lineas = {QStringLiteral("Tejidos Arganda SL"), QStringLiteral("Calle Mayor 3"),
                                QStringLiteral("08001 Barcelona Barcelona"),
                                QStringLiteral("Tlf: 934445566 Fax: 934445567"), QStringLiteral("NIF/CIF: B12345678")};
    const ClaveAjuste claves[] = {ajuste::RazonSocialCabeceraEmpresa, ajuste::DomicilioCabeceraEmpresa,
                                  ajuste::PoblacionCabeceraEmpresa, ajuste::TelefonoCabeceraEmpresa,
                                  ajuste::NIFCabeceraEmpresa};
    const struct {
        const char* caso;
        bool pedidas;
        QStringList valores;     // per key, in order
        QList<bool> impresas;    // per line
    } casos[] = {
        {"todas", true, {"Si", "Si", "Si", "Si", "Si"}, {true, true, true, true, true}},
        {"solo \"Si\" cuenta", true, {"si", "Si", "SI", "", "Si"}, {false, true, false, false, true}},
        {"sin lineas de empresa", false, {"Si", "Si", "Si", "Si", "Si"}, {false, false, false, false, false}},
    };
    for (const auto& c : casos) {
        for (int k = 0; k < 5; ++k)
            escribe_ajuste(claves[k], c.valores.value(k));
        ListaImpresa l = lista(2);
        l.cabecera_empresa = c.pedidas;
        const auto p = paginas([&] { imprime_lista(l); });
        if (!p)
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        ASSERT_EQ(p->size(), 1) << c.caso;
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(p->first().contains(lineas[k]), c.impresas[k])
                << c.caso << ": " << lineas[k].toStdString() << "\n" << p->first().toStdString();
    }
}

TEST_F(ListaImpresaPrueba, AMissingCompanyRecordIsReportedAndLeavesNoJobOpen)
{
    escribe_ajuste(ajuste::RazonSocialCabeceraEmpresa, QStringLiteral("Si"));
    auto registro = std::make_shared<RegistroImpresion>();
    const prueba::Restaura fabrica = sustituye(instala_fabrica_superficie, FabricaSuperficie([registro] {
        return std::unique_ptr<SuperficieImpresion>(std::make_unique<ImpresionGrabada>(registro));
    }));
    ListaImpresa l = lista(1);
    l.cabecera_empresa = true;
    l.fin_trabajo = false;
    imprime_lista(l);
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_TRUE(guion->mostrados[0].texto.contains(QStringLiteral("No existen los datos de la empresa")));
    // The failed job is not carried on: the next list starts at the top of a job of its own.
    registro->clear();
    ListaImpresa sumas = lista(1);
    sumas.cabecera = false;
    imprime_lista(sumas);
    ASSERT_FALSE(registro->empty());
    EXPECT_DOUBLE_EQ(registro->front().y, 0.0);
}

TEST_F(ListaImpresaPrueba, TheSumsStripFollowsTheFooterInTheSameJob)
{
    ListaImpresa l = lista(3);
    const ListaImpresa sumas =
        tira_sumas(l, {{QStringLiteral("-----"), QStringLiteral("-----")}, {QString(), QStringLiteral("6,00")}});
    const auto p = paginas(l, sumas);
    if (!p)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_EQ(p->size(), 1) << p->join("\n---\n").toStdString();
    const QString& t = p->first();
    const qsizetype fila = t.indexOf(QStringLiteral("Fila 003 3,00"));
    const qsizetype pie = t.indexOf(QStringLiteral("Clientes listados: 3"));
    const qsizetype suma = t.indexOf(QStringLiteral("6,00"), pie);
    EXPECT_GE(fila, 0);
    EXPECT_GT(pie, fila);
    EXPECT_GT(suma, pie) << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("Página:")), 1);  // the sums bring no header of their own
}

// The page turns on its side when only so the columns fit; columns that fit neither way are left
// out with the rest and named under the rows; the printer set-up's orientation, once chosen,
// holds for every list.
TEST_F(ListaImpresaPrueba, ThePageTurnsWhenOnlySoTheColumnsFitAndWhatFitsNeitherWayIsLeftOut)
{
    double alto = 0, ancho = 0, apaisado = 0;
    {
        ImpresionQt medida(QString(), carpeta.fichero(QStringLiteral("medida.pdf")));
        ancho = medida.ancho_imprimible();
        alto = medida.alto_imprimible();
        medida.apaisada(true);
        apaisado = medida.ancho_imprimible();
    }
    ASSERT_GT(apaisado, ancho + 5);
    ASSERT_NEAR(apaisado, alto, 1.0);
    const auto restaura = qScopeGuard([] { elige_orientacion_listas(std::nullopt); });
    const struct {
        const char* caso;
        double poblacion;  // cm, after 8 cm of "Nombre" and "Importe"; then 1 cm of "Zona"
        std::optional<QPageLayout::Orientation> elegida;
        bool de_lado;
        bool omitidas;
    } casos[] = {
        {"fits upright", ancho - 1 - 9, std::nullopt, false, false},
        {"half a centimetre too wide upright", ancho - 1 - 8 + 0.5, std::nullopt, true, false},
        {"wider than a turned page too", apaisado - 1 - 8 + 0.5, std::nullopt, false, true},
        {"the set-up chose upright", ancho - 1 - 8 + 0.5, QPageLayout::Portrait, false, true},
        {"the set-up chose on its side", 2, QPageLayout::Landscape, true, false},
    };
    for (const auto& k : casos) {
        elige_orientacion_listas(k.elegida);
        ListaImpresa l = lista(2);
        l.columnas << columna(QStringLiteral("Poblacion"), k.poblacion) << columna(QStringLiteral("Zona"), 1);
        for (QStringList& f : l.filas)
            f << QStringLiteral("Arganda") << QStringLiteral("Norte");
        const QString pdf = carpeta.fichero(QStringLiteral("orientacion%1.pdf").arg(++pdfs_));
        {
            const prueba::Restaura fabrica = sustituye(instala_fabrica_superficie, FabricaSuperficie([pdf] {
                return std::unique_ptr<SuperficieImpresion>(std::make_unique<ImpresionQt>(QString(), pdf));
            }));
            imprime_lista(l);
        }
        const auto p = prueba::paginas_pdf_texto(pdf);
        if (!p)
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        ASSERT_EQ(p->size(), 1) << k.caso;
        const QString& t = p->first();
        EXPECT_TRUE(t.contains(QStringLiteral("Fila 001 1,00"))) << k.caso;
        EXPECT_EQ(tumbada(pdf), k.de_lado) << k.caso;
        if (k.omitidas) {
            EXPECT_FALSE(t.contains(QStringLiteral("Arganda"))) << k.caso;
            EXPECT_FALSE(t.contains(QStringLiteral("Norte"))) << k.caso;
            EXPECT_TRUE(t.contains(QStringLiteral("columnas omitidas: Poblacion, Zona"))) << k.caso << t.toStdString();
        } else {
            EXPECT_TRUE(t.contains(QStringLiteral("Nombre Importe Poblacion Zona"))) << k.caso << t.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("Fila 002 2,00 Arganda Norte"))) << k.caso << t.toStdString();
            EXPECT_FALSE(t.contains(QStringLiteral("columnas omitidas"))) << k.caso;
        }
    }
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

// A list with its sums strip names the columns it left out once, after the sums.
TEST_F(ListaImpresaPrueba, TheLeftOutColumnsAreNamedOnceAfterTheSumsStrip)
{
    ListaImpresa l = lista(3);
    l.columnas << columna(QStringLiteral("Pendiente Cobro"), 40, true);
    for (QStringList& f : l.filas)
        f << QStringLiteral("9,99");
    const ListaImpresa sumas = tira_sumas(l, {{QStringLiteral("-----"), QStringLiteral("-----"), QStringLiteral("-----")},
                                              {QString(), QStringLiteral("6,00"), QStringLiteral("29,97")}});
    const auto p = paginas(l, sumas);
    if (!p)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_EQ(p->size(), 1) << p->join("\n---\n").toStdString();
    const QString& t = p->first();
    const QString nota = QStringLiteral("columnas omitidas: Pendiente Cobro");
    EXPECT_EQ(t.count(nota), 1) << t.toStdString();
    EXPECT_GT(t.indexOf(nota), t.indexOf(QStringLiteral("6,00"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("9,99")));
}

// Geometry, on the recording surface (19 by 27.7 cm; lines of 0.05 cm a point).
TEST_F(ListaImpresaPrueba, ColumnGeometryAndMargins)
{
    auto registro = std::make_shared<RegistroImpresion>();
    const prueba::Restaura fabrica = sustituye(instala_fabrica_superficie, FabricaSuperficie([registro] {
        return std::unique_ptr<SuperficieImpresion>(std::make_unique<ImpresionGrabada>(registro));
    }));
    ListaImpresa l = lista(60);
    // 9 + 9 cm end exactly 1 cm before the edge: kept; the next column, too wide for a turned
    // page as well, is left out.
    l.columnas = {columna(QStringLiteral("Nombre"), 9), columna(QStringLiteral("Importe"), 9, true),
                  columna(QStringLiteral("Zona"), 9)};
    imprime_lista(l);
    auto ancho = [](const LlamadaImpresion& c) {
        return host_dispositivos().ancho_texto(c.texto, c.fuente, c.tamano, c.negrita);
    };
    int paginas = 1, filas = 0, fines = 0;
    QStringList omitidas;
    for (const LlamadaImpresion& c : *registro) {
        paginas += c.tipo == LlamadaImpresion::Tipo::NuevaPagina;
        fines += c.tipo == LlamadaImpresion::Tipo::Fin;
        if (c.tipo != LlamadaImpresion::Tipo::Texto)
            continue;
        EXPECT_NE(c.texto, QStringLiteral("Zona"));
        if (c.texto.startsWith(QStringLiteral("Fila"))) {
            ++filas;
            EXPECT_DOUBLE_EQ(c.x, 0.0);
            EXPECT_LE(c.y + 0.5, 27.7 - 2 + 1e-9) << c.texto.toStdString();  // ends 2 cm above the bottom
        }
        if (c.texto.endsWith(QStringLiteral(",00"))) {
            EXPECT_NEAR(c.x + ancho(c), 18 - 0.2, 1e-9);  // 0.2 cm before the column's right edge
            EXPECT_FALSE(c.negrita || c.subrayado);
        }
        if (c.texto.startsWith(QStringLiteral("Fecha: ")) || c.texto.startsWith(QStringLiteral("Página: "))) {
            EXPECT_NEAR(c.x + ancho(c), 19 - 1, 1e-9);  // 1 cm before the right edge
            EXPECT_TRUE(c.negrita);
        }
        if (c.texto == QStringLiteral("Listado de Clientes")) {
            EXPECT_EQ(c.tamano, 15);  // one and a half times 10
            EXPECT_TRUE(c.negrita && c.subrayado);
        }
        if (c.texto == QStringLiteral("Nombre"))
            EXPECT_TRUE(c.subrayado && !c.negrita);
        if (c.texto.startsWith(QStringLiteral("columnas omitidas: ")))
            omitidas << c.texto;
    }
    EXPECT_EQ(filas, 60);
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(fines, 1);
    EXPECT_EQ(omitidas, QStringList{QStringLiteral("columnas omitidas: Zona")});
}

// Every field of "Clientes" ticked: the note naming the columns left out wraps onto as many lines
// as it needs, each within the page's width, broken between names; where the rows end near the
// bottom its lines go on on a new page under the header, each 2 cm above the bottom.
TEST_F(ListaImpresaPrueba, AlongNoteOfLeftOutColumnsWrapsWithinThePage)
{
    auto registro = std::make_shared<RegistroImpresion>();
    const prueba::Restaura fabrica = sustituye(instala_fabrica_superficie, FabricaSuperficie([registro] {
        return std::unique_ptr<SuperficieImpresion>(std::make_unique<ImpresionGrabada>(registro));
    }));
    QStringList campos;
    for (const Campo& c : catalogo().tabla(QStringLiteral("Clientes"))->campos)
        campos << c.nombre;
    const QString nota = QStringLiteral("columnas omitidas: ") + campos.mid(2).join(QStringLiteral(", "));
    auto ancho = [](const LlamadaImpresion& c) {
        return host_dispositivos().ancho_texto(c.texto, c.fuente, c.tamano, c.negrita);
    };
    // 2 rows: the note on the first page; 40: the first page has room for two of its lines.
    for (const int filas : {2, 40}) {
        SCOPED_TRACE(filas);
        registro->clear();
        ListaImpresa l = lista(filas);
        l.columnas = {columna(campos.at(0), 9), columna(campos.at(1), 9)};
        for (int c = 2; c < campos.size(); ++c)
            l.columnas << columna(campos.at(c), 3);
        l.pie1 = QStringLiteral("Clientes listados: %1").arg(filas);
        imprime_lista(l);

        ASSERT_FALSE(registro->empty());
        double ancho_pagina = 0, alto_pagina = 0;
        {
            ImpresionGrabada medida;
            ancho_pagina = medida.ancho_imprimible();
            alto_pagina = medida.alto_imprimible();
        }
        QStringList lineas;
        int pagina = 1, pagina_nota = 0;
        double y_anterior = -1;
        bool en_nota = false;
        for (const LlamadaImpresion& c : *registro) {
            pagina += c.tipo == LlamadaImpresion::Tipo::NuevaPagina;
            if (c.tipo != LlamadaImpresion::Tipo::Texto)
                continue;
            if (c.texto.startsWith(QStringLiteral("columnas omitidas: "))) {
                en_nota = true;
                pagina_nota = pagina;
            } else if (!en_nota || c.texto.startsWith(QStringLiteral("Listado")) || c.texto.startsWith(QStringLiteral("Fecha")) ||
                       c.texto.startsWith(QStringLiteral("Página")) || c.texto == campos.at(0) || c.texto == campos.at(1) ||
                       c.texto.isEmpty()) {
                continue;  // what comes before the note, and the header of a page it goes on on
            }
            lineas << c.texto;
            EXPECT_DOUBLE_EQ(c.x, 0.0) << c.texto.toStdString();
            EXPECT_LE(c.x + ancho(c), ancho_pagina - 1 + 1e-9) << c.texto.toStdString();
            EXPECT_LE(c.y + 0.5, alto_pagina - 2 + 1e-9) << c.texto.toStdString();
            EXPECT_GT(c.y, y_anterior - (pagina > pagina_nota ? 100 : 0)) << c.texto.toStdString();
            y_anterior = c.y;
        }
        EXPECT_GT(lineas.size(), 2) << lineas.join('|').toStdString();
        EXPECT_EQ(lineas.join(QLatin1Char(' ')), nota) << lineas.join('|').toStdString();
        for (qsizetype k = 0; k < lineas.size(); ++k) {
            const QString& linea = lineas.at(k);
            EXPECT_FALSE(linea.endsWith(QLatin1Char(' ')) || linea.startsWith(QLatin1Char(' '))) << linea.toStdString();
            if (k + 1 < lineas.size())
                EXPECT_TRUE(linea.endsWith(QLatin1Char(','))) << "a name is kept whole: " << linea.toStdString();
        }
        EXPECT_EQ(pagina_nota, 1);
        EXPECT_EQ(pagina, filas == 2 ? 1 : 2);
    }
}

// A closing line with no commas wraps between its words, and a word wider than a line where the
// line ends.
TEST_F(ListaImpresaPrueba, ALongClosingLineWrapsBetweenWordsOrWithinAWordWiderThanALine)
{
    auto registro = std::make_shared<RegistroImpresion>();
    const prueba::Restaura fabrica = sustituye(instala_fabrica_superficie, FabricaSuperficie([registro] {
        return std::unique_ptr<SuperficieImpresion>(std::make_unique<ImpresionGrabada>(registro));
    }));
    const double ancho_pagina = ImpresionGrabada().ancho_imprimible();
    const struct {
        QString texto;
        QString union_;  // what the lines are joined by to give the text back
    } casos[] = {
        {QStringLiteral("Filtro:") + QStringLiteral(" Razon Social empieza por A").repeated(12), QStringLiteral(" ")},
        {QString(400, QLatin1Char('x')), QString()},
    };
    for (const auto& c : casos) {
        registro->clear();
        ListaImpresa l = lista(2);
        l.pie1 = c.texto;
        imprime_lista(l);
        QStringList lineas;
        bool tras_filas = false;
        for (const LlamadaImpresion& k : *registro) {
            if (k.tipo != LlamadaImpresion::Tipo::Texto)
                continue;
            if (tras_filas) {
                lineas << k.texto;
                EXPECT_LE(k.x + host_dispositivos().ancho_texto(k.texto, k.fuente, k.tamano, k.negrita), ancho_pagina - 1 + 1e-9);
            }
            tras_filas = tras_filas || k.texto == QStringLiteral("2,00");
        }
        EXPECT_GT(lineas.size(), 1);
        EXPECT_EQ(lineas.join(c.union_), c.texto);
    }
}

TEST_F(ListaImpresaPrueba, AnOpenJobGoesOnBelowAndThePrinterFontIsKept)
{
    auto registro = std::make_shared<RegistroImpresion>();
    SuperficieImpresion* superficie = nullptr;
    int hechas = 0;
    const QFont antes(QStringLiteral("Courier New"), 12);
    const prueba::Restaura fabrica = sustituye(instala_fabrica_superficie, FabricaSuperficie([&] {
        auto s = std::make_unique<ImpresionGrabada>(registro);
        s->fuente = antes;
        superficie = s.get();
        ++hechas;
        return std::unique_ptr<SuperficieImpresion>(std::move(s));
    }));
    ListaImpresa l = lista(3);
    l.fin_trabajo = false;
    imprime_lista(l);
    ASSERT_NE(superficie, nullptr);
    EXPECT_EQ(superficie->fuente, antes);
    const double ultima = registro->back().y;
    const std::size_t primeras = registro->size();
    ListaImpresa sumas = lista(1);
    sumas.cabecera = false;
    imprime_lista(sumas);
    EXPECT_EQ(hechas, 1);  // the same job
    ASSERT_GT(registro->size(), primeras);
    EXPECT_NEAR(registro->at(primeras).y, ultima + 0.5, 1e-9);  // one row below
    int fines = 0;
    for (const LlamadaImpresion& c : *registro)
        fines += c.tipo == LlamadaImpresion::Tipo::Fin;
    EXPECT_EQ(fines, 1);
    // A later list starts a job of its own.
    imprime_lista(lista(1));
    EXPECT_EQ(hechas, 2);
}

// ---- The text file ----

class ListaTexto : public ListaImpresaPrueba {
protected:
    QByteArray exporta(const ListaImpresa& l)
    {
        const QString ruta = carpeta.fichero(QStringLiteral("Listado de Clientes.txt"));
        exporta_lista_texto(l, ruta);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    static QByteArray cabecera(const QByteArray& titulos)
    {
        return "\r\n    Listado de Clientes\r\n\r\n    Codigo Desde:1\r\n    \r\n\r\n    Fecha: " +
               hoy().toLatin1() + "\r\n\r\n" + titulos + "\r\n\r\n";
    }
};

TEST_F(ListaTexto, WidthsAlignmentLineEndsAndCodePage)
{
    ListaImpresa l;
    l.titulo = QStringLiteral("Listado de Clientes");
    l.subtitulo1 = QStringLiteral("Codigo Desde:1");
    l.fuente = QFont(QStringLiteral("DejaVu Sans"));
    l.fuente.setPointSizeF(8.25);
    // 1500 twips at 8.25 points: 15 characters; 1200: 12; 0: none. Every column is kept, however
    // wide (the last one would never fit a page).
    ColumnaListado nombre{QStringLiteral("Código"), 1500};
    ColumnaListado importe{QStringLiteral("Importe"), 1200, true};
    ColumnaListado nada{QStringLiteral("X"), 0};
    ColumnaListado ancha{QStringLiteral("Notas"), 30000};
    l.columnas = {nombre, importe, nada, ancha};
    l.filas = {{QStringLiteral("Ñandú"), QStringLiteral("12,50"), QStringLiteral("a"), QStringLiteral("fin")},
               {QStringLiteral("Un nombre más largo"), QStringLiteral("3,00"), QString(), QStringLiteral("€")}};
    l.pie1 = QStringLiteral("Clientes listados: 2");
    const QByteArray esperado =
        cabecera("C\xf3" "digo              Importe" "X" "Notas" + QByteArray(303 - 5, ' ')) +
        "\xd1" "and\xfa" "                 12,50" "a" "fin" + QByteArray(303 - 3, ' ') + "\r\n" +
        "Un nombre m\xe1s largo" "        3,00" "\x80" + QByteArray(303 - 1, ' ') + "\r\n" +
        "\r\n" "Clientes listados: 2\r\n";
    EXPECT_EQ(exporta(l), esperado);
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(ListaTexto, AnEmptyListHasNoLineAfterTheRows)
{
    ListaImpresa l;
    l.titulo = QStringLiteral("Listado de Clientes");
    l.subtitulo1 = QStringLiteral("Codigo Desde:1");
    l.fuente = QFont(QStringLiteral("DejaVu Sans"), 10);
    l.columnas = {ColumnaListado{QStringLiteral("Nombre"), 1200}};  // 10 characters
    l.pie1 = QStringLiteral("Clientes listados: 0");
    l.pie2 = QStringLiteral("Fin");
    EXPECT_EQ(exporta(l), cabecera("Nombre    ") + "Clientes listados: 0\r\nFin\r\n");
}

// A list's rows as a source made on demand.
class FilasDeLista : public OrigenFilas {
public:
    explicit FilasDeLista(QList<QStringList> filas) : filas_(std::move(filas)) {}
    int filas() const override { return int(filas_.size()); }
    QString celda(int fila, int columna) const override { return filas_.at(fila).value(columna); }

private:
    QList<QStringList> filas_;
};

TEST_F(ListaTexto, RowsFromASourcePrintAndExportAsTheSameRowsGiven)
{
    // Long enough for a page break and several blocks of the text file.
    const ListaImpresa dadas = lista(2000);
    ListaImpresa origen = dadas;
    origen.origen = std::make_shared<FilasDeLista>(dadas.filas);
    origen.filas.clear();
    EXPECT_EQ(exporta(origen), exporta(dadas));
    const auto a = paginas([&] { imprime_lista(dadas); });
    if (!a)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_GT(a->size(), 10);
    EXPECT_EQ(paginas([&] { imprime_lista(origen); }), a);
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(ListaTexto, APathThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    ListaImpresa l;
    l.columnas = {ColumnaListado{QStringLiteral("Nombre"), 1200}};
    const QString ruta = carpeta.fichero(QStringLiteral("no existe/Listado.txt"));
    exporta_lista_texto(l, ruta);
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_TRUE(guion->mostrados[0].texto.contains(QStringLiteral("No se ha podido escribir el fichero")));
    EXPECT_FALSE(QFile::exists(ruta));
}

}  // namespace
}  // namespace tpv

// The list view over a listing's rows: served page by page, sorted by shown text (stable, arrows
// toggling), the selection in shown order, Enter and double click opening a row, and what it
// hands to the printer.
#include "shell/vista_listado.h"
#include "support/textos_cortados.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tpv {
namespace {

FilasListado filas_de(const QList<QStringList>& filas, int columnas = 2)
{
    FilasListado f;
    for (int c = 0; c < columnas; ++c) {
        ColumnaListado col;
        col.titulo = QStringLiteral("C%1").arg(c);
        col.ancho = 1500;
        col.derecha = c == 1;
        f.columnas << col;
    }
    int k = 0;
    for (const QStringList& fila : filas) {
        f.filas.push_back(fila);
        f.claves.push_back(k++);
    }
    return f;
}

// The same rows as a source made on demand, which counts the cells it is asked for.
class FilasContadas : public OrigenFilas {
public:
    explicit FilasContadas(FilasListado f) : f_(std::move(f)) {}
    int filas() const override { return int(f_.filas.size()); }
    QString celda(int fila, int columna) const override
    {
        ++pedidas;
        return f_.filas[std::size_t(fila)].value(columna);
    }
    QVariant clave(int fila) const override { return f_.claves[std::size_t(fila)]; }

    mutable int pedidas = 0;

private:
    FilasListado f_;
};

// `f` with its rows handed through a counting source in place of its vector.
FilasListado por_origen(FilasListado f, std::shared_ptr<const FilasContadas>* origen = nullptr)
{
    auto o = std::make_shared<const FilasContadas>(f);
    if (origen)
        *origen = o;
    FilasListado r;
    r.columnas = f.columnas;
    r.origen = o;
    return r;
}

QStringList primera_columna(const VistaListado& v)
{
    QStringList r;
    for (int f = 0; f < v.filas(); ++f)
        r << v.celdas(f).first();
    return r;
}

QList<int> iconos(const VistaListado& v)
{
    QList<int> r;
    for (const ColumnaListado& c : v.columnas())
        r << c.icono;
    return r;
}

TEST(VistaListado, ServesTheRowsPageByPageLosingNone)
{
    QList<QStringList> filas;
    for (int i = 0; i < 450; ++i)
        filas << QStringList{QString::number(i), QStringLiteral("x")};
    VistaListado v;
    v.pon(filas_de(filas));
    ModeloListado* m = v.modelo();
    EXPECT_EQ(m->rowCount(), 200);
    EXPECT_EQ(v.filas(), 450);
    ASSERT_TRUE(m->canFetchMore({}));
    m->fetchMore({});
    EXPECT_EQ(m->rowCount(), 400);
    m->fetchMore({});
    EXPECT_EQ(m->rowCount(), 450);
    EXPECT_FALSE(m->canFetchMore({}));
    // Rows past the pages served are still the list's: the printer takes them all.
    VistaListado w;
    w.pon(filas_de(filas));
    const ListaImpresa l = w.lista_impresa(QStringLiteral("T"), false);
    ASSERT_EQ(l.filas.size(), 450);
    EXPECT_EQ(l.filas.last().first(), QStringLiteral("449"));
    EXPECT_EQ(w.celdas(449).first(), QStringLiteral("449"));
    EXPECT_EQ(w.clave(449).toInt(), 449);
    EXPECT_EQ(w.columnWidth(0), 100);  // 1500 twips at 15 to the pixel
}

TEST(VistaListado, AHeaderClickSortsByShownTextAndTogglesTheArrow)
{
    // Shown text order: "10" before "9", 02-01-2004 before 15-12-2003; equal texts keep their
    // order (stable), in both directions.
    VistaListado v;
    v.pon(filas_de({{"9", "15-12-2003"}, {"10", "02-01-2004"}, {"b", "x"}, {"B", "y"}, {"a", "z"}}));
    EXPECT_FALSE(v.ordenada());
    struct Paso {
        int columna;
        QStringList primeros;  // the first column after the click, top to bottom
        QList<int> flechas;
    };
    const QList<Paso> pasos = {
        {0, {"10", "9", "a", "b", "B"}, {1, 0}},
        {0, {"b", "B", "a", "9", "10"}, {2, 0}},
        {0, {"10", "9", "a", "b", "B"}, {1, 0}},
        {1, {"10", "9", "b", "B", "a"}, {0, 1}},
    };
    for (const Paso& p : pasos) {
        Q_EMIT v.header()->sectionClicked(p.columna);
        QStringList primeros;
        for (int f = 0; f < v.filas(); ++f)
            primeros << v.celdas(f).first();
        EXPECT_EQ(primeros, p.primeros) << "columna " << p.columna;
        EXPECT_EQ(iconos(v), p.flechas);
    }
    EXPECT_TRUE(v.ordenada());
    // The keys follow their rows.
    EXPECT_EQ(v.clave(0).toInt(), 1);
    // A new listing comes unsorted, arrows gone.
    v.pon(filas_de({{"b", "1"}, {"a", "2"}}));
    EXPECT_FALSE(v.ordenada());
    EXPECT_EQ(iconos(v), (QList<int>{0, 0}));
    EXPECT_EQ(v.celdas(0).first(), QStringLiteral("b"));
    // Sorting without a click keeps the order asked for.
    v.ordena(1, Qt::DescendingOrder);
    EXPECT_EQ(v.celdas(0).first(), QStringLiteral("a"));
    EXPECT_EQ(iconos(v), (QList<int>{0, 2}));
}

TEST(VistaListado, TextsSortInTheProgramsOrderWithAccentsAndEnye)
{
    VistaListado v;
    v.pon(filas_de({{"Soria", "1"}, {"Ávila", "2"}, {"nube", "3"}, {"ñandú", "4"}, {"oca", "5"}, {"Álava", "6"}}));
    Q_EMIT v.header()->sectionClicked(0);
    QStringList primeros;
    for (int f = 0; f < v.filas(); ++f)
        primeros << v.celdas(f).first();
    EXPECT_EQ(primeros, (QStringList{"Álava", "Ávila", "nube", "ñandú", "oca", "Soria"}));
}

TEST(VistaListado, TheSelectionComesInShownOrder)
{
    VistaListado v;
    v.pon(filas_de({{"c", "1"}, {"a", "2"}, {"b", "3"}, {"d", "4"}}));
    v.ordena(0, Qt::AscendingOrder);  // a b c d
    auto* s = v.selectionModel();
    s->select(v.model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    s->select(v.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    s->select(v.model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(v.seleccionadas(), (QList<int>{0, 2, 3}));
    const ListaImpresa l = v.lista_impresa(QStringLiteral("Listado"), true);
    ASSERT_EQ(l.filas.size(), 3);
    EXPECT_EQ(l.filas[0].first(), QStringLiteral("a"));
    EXPECT_EQ(l.filas[1].first(), QStringLiteral("c"));
    EXPECT_EQ(l.filas[2].first(), QStringLiteral("d"));
    EXPECT_EQ(l.titulo, QStringLiteral("Listado"));
    ASSERT_EQ(l.columnas.size(), 2);
    EXPECT_TRUE(l.columnas[1].derecha);
    EXPECT_EQ(l.columnas[0].ancho, 1500);
    EXPECT_GT(l.alto_fila, 0.0);
    EXPECT_EQ(l.fuente, v.font());
}

// Selecting every row (Ctrl+A) takes the rows of pages not served yet too, so that a figure or a
// printout of the selection covers the whole list.
TEST(VistaListado, SelectingEveryRowTakesThePagesNotServedYet)
{
    QList<QStringList> filas;
    for (int i = 0; i < 450; ++i)
        filas << QStringList{QString::number(i), QStringLiteral("x")};
    VistaListado v;
    v.pon(por_origen(filas_de(filas)));
    ASSERT_EQ(v.modelo()->rowCount(), 200);
    v.setFocus();
    QTest::keyClick(&v, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(v.modelo()->rowCount(), 450);
    const QList<int> s = v.seleccionadas();
    ASSERT_EQ(s.size(), 450);
    EXPECT_EQ(s.last(), 449);
    EXPECT_EQ(v.lista_impresa(QStringLiteral("T"), true).cuenta(), 450);
}

TEST(VistaListado, EnterAndDoubleClickOpenTheCurrentRow)
{
    VistaListado v;
    v.pon(filas_de({{"a", "1"}, {"b", "2"}}));
    v.show();
    QSignalSpy abre(&v, &VistaListado::abre);
    v.setCurrentIndex(v.model()->index(1, 0));
    QTest::keyClick(&v, Qt::Key_Return);
    ASSERT_EQ(abre.size(), 1);
    EXPECT_EQ(abre.at(0).at(0).toInt(), 1);
    Q_EMIT v.doubleClicked(v.model()->index(0, 1));
    ASSERT_EQ(abre.size(), 2);
    EXPECT_EQ(abre.at(1).at(0).toInt(), 0);
}

// A column described narrower than its caption (the widths of an older font) is widened to show
// it whole; a wide one keeps its width, a hidden one stays hidden.
TEST(VistaListado, NoCaptionShowsCutAndHiddenColumnsStayHidden)
{
    const struct {
        const char* titulo;
        int ancho;  // in twips, as a listing's columns are stored; the view lays them out in pixels
    } columnas[] = {{"Numero", 600}, {"Stock N. Compra", 1400}, {"Importe Notas Venta", 1300}, {"Oculta", 0}, {"Ancha", 3000}};
    FilasListado f;
    for (const auto& c : columnas) {
        ColumnaListado col;
        col.titulo = QString::fromUtf8(c.titulo);
        col.ancho = c.ancho;
        f.columnas << col;
    }
    f.filas.push_back({"1", "2", "3", "4", "5"});
    f.claves.push_back(0);
    VistaListado v;
    v.resize(1200, 300);
    v.pon(f);
    EXPECT_EQ(prueba::textos_cortados(&v), QStringList());
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(v.columnWidth(c), columnas[c].ancho / TwipsPorPixel) << c;
    EXPECT_EQ(v.columnWidth(3), 0);
    EXPECT_EQ(v.columnWidth(4), 200);
    // Sorting lays the widths out again, as wide.
    v.ordena(0, Qt::DescendingOrder);
    EXPECT_EQ(prueba::textos_cortados(&v), QStringList());
}

TEST(VistaListado, AColumnWidensToTheTextsInSightAndStartsAgainFromItsWidthOnNewRows)
{
    // A stored width of 1500 shows 100 pixels wide: narrower than an amount with its pesetas.
    VistaListado v;
    v.resize(600, 300);
    v.pon(filas_de({{"Saldo", "-225.803,16 (-37.570.986 pts.)"}, {"Fecha", "10-12-2026"}}));
    v.show();
    QApplication::processEvents();
    EXPECT_EQ(prueba::textos_cortados(&v), QStringList());
    EXPECT_GT(v.columnWidth(1), 100);
    EXPECT_EQ(v.columnWidth(0), 100);
    // Read again with shorter texts, the columns go back to their widths.
    v.pon(filas_de({{"a", "1"}}));
    QApplication::processEvents();
    EXPECT_EQ(v.columnWidth(1), 100);
}

TEST(VistaListado, ChangingAColumnChangesItsTitleAndWidth)
{
    VistaListado v;
    v.pon(filas_de({{"a", "1"}}));
    ColumnaListado c = v.columnas().at(0);
    c.titulo = QStringLiteral("Nuevo");
    c.ancho = 3000;
    v.pon_columna(0, c);
    EXPECT_EQ(v.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nuevo"));
    EXPECT_EQ(v.columnWidth(0), 200);
    v.vacia();
    EXPECT_EQ(v.filas(), 0);
    EXPECT_TRUE(v.columnas().isEmpty());
}

TEST(VistaListado, ASourceOfRowsIsAskedOnlyForTheCellsShown)
{
    QList<QStringList> filas;
    for (int i = 0; i < 100000; ++i)
        filas << QStringList{QString::number(i), QStringLiteral("x%1").arg(i)};
    std::shared_ptr<const FilasContadas> origen;
    VistaListado v;
    v.resize(400, 300);
    v.pon(por_origen(filas_de(filas), &origen));
    EXPECT_EQ(origen->pedidas, 0);
    EXPECT_EQ(v.filas(), 100000);
    EXPECT_EQ(v.modelo()->rowCount(), 200);
    v.show();
    QApplication::processEvents();
    // A screenful painted, not the list; the columns measured to their texts on those rows only,
    // not on every row served.
    EXPECT_GT(origen->pedidas, 0);
    EXPECT_LT(origen->pedidas, 400);
    const int servidas = v.modelo()->rowCount();
    v.modelo()->fetchMore({});
    EXPECT_EQ(v.modelo()->rowCount(), servidas + 200);
    const int antes = origen->pedidas;
    EXPECT_EQ(v.model()->data(v.model()->index(servidas + 199, 1)).toString(), QStringLiteral("x%1").arg(servidas + 199));
    EXPECT_EQ(origen->pedidas, antes + 1);
    EXPECT_EQ(v.celdas(99999), (QStringList{"99999", "x99999"}));
    EXPECT_EQ(v.clave(99999).toInt(), 99999);
    // Sorting takes the column's text of each row once.
    const int antes_orden = origen->pedidas;
    v.ordena(1, Qt::AscendingOrder);
    EXPECT_EQ(origen->pedidas - antes_orden, 100000);
    EXPECT_EQ(v.celdas(0), (QStringList{"0", "x0"}));
    EXPECT_EQ(v.celdas(1), (QStringList{"1", "x1"}));
    EXPECT_EQ(v.celdas(2), (QStringList{"10", "x10"}));
    // The printer gets the rows as a source too, made only as it prints them.
    const int antes_lista = origen->pedidas;
    const ListaImpresa l = v.lista_impresa(QStringLiteral("T"), false);
    EXPECT_LE(origen->pedidas - antes_lista, 2);  // at most the first row, measured for its height
    EXPECT_TRUE(l.filas.isEmpty());
    ASSERT_EQ(l.cuenta(), 100000);
    EXPECT_EQ(l.celdas(2), (QStringList{"10", "x10"}));
}

TEST(VistaListado, ASourceSortsSelectsAndPrintsAsTheSameRowsInAVector)
{
    const QList<QStringList> filas = {{"9", "15-12-2003"}, {"10", "02-01-2004"}, {"b", "x"}, {"B", "y"}, {"a", "z"}};
    VistaListado vector, origen;
    vector.pon(filas_de(filas));
    origen.pon(por_origen(filas_de(filas)));
    struct Paso {
        int columna;
        QList<int> seleccion;  // rows selected after the click
    };
    for (const Paso& p : {Paso{0, {0, 3}}, Paso{0, {1, 2, 4}}, Paso{1, {4}}}) {
        for (VistaListado* v : {&vector, &origen}) {
            Q_EMIT v->header()->sectionClicked(p.columna);
            v->clearSelection();
            for (int f : p.seleccion)
                v->selectionModel()->select(v->model()->index(f, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        EXPECT_EQ(primera_columna(origen), primera_columna(vector)) << p.columna;
        EXPECT_EQ(iconos(origen), iconos(vector));
        EXPECT_EQ(origen.seleccionadas(), p.seleccion);
        for (int f = 0; f < vector.filas(); ++f)
            EXPECT_EQ(origen.clave(f), vector.clave(f)) << f;
        for (const bool solo : {false, true}) {
            const ListaImpresa a = vector.lista_impresa(QStringLiteral("T"), solo);
            const ListaImpresa b = origen.lista_impresa(QStringLiteral("T"), solo);
            ASSERT_EQ(b.cuenta(), a.filas.size()) << solo;
            for (int f = 0; f < b.cuenta(); ++f)
                EXPECT_EQ(b.celdas(f), a.filas.at(f)) << solo << " " << f;
            EXPECT_EQ(b.origen->clave(0), solo ? vector.clave(p.seleccion.first()) : vector.clave(0));
        }
    }
}

}  // namespace
}  // namespace tpv

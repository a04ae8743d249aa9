// The list view over a listing's rows: served page by page, sorted by shown text (stable, arrows
// toggling), the selection in shown order, Enter and double click opening a row, and what it
// hands to the printer.
#include "shell/vista_listado.h"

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

QList<int> iconos(const VistaListado& v)
{
    QList<int> r;
    for (const ColumnaListado& c : v.columnas())
        r << c.icono;
    return r;
}

TEST(VistaListado, SirveLasFilasDePaginaEnPaginaSinPerderNinguna)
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

TEST(VistaListado, ElTituloOrdenaPorElTextoMostradoYAlternaLaFlecha)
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

TEST(VistaListado, LaSeleccionSeDaEnElOrdenMostrado)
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

TEST(VistaListado, IntroYDobleClicAbrenLaFilaActual)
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

TEST(VistaListado, CambiarUnaColumnaCambiaSuTituloYSuAncho)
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

}  // namespace
}  // namespace tpv

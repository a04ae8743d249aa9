// The discount table look-up on a real company file: every pair of party and article groups
// reaches its own cell, for customers and suppliers; records without a group, missing records,
// Null cells and an empty table read as 0; a group outside 0..9 is refused.
#include "rules/maestros/descuentos.h"

#include "base/error.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

const QString Clientes = QStringLiteral("Clientes");
const QString Proveedores = QStringLiteral("Proveedores");

class TablaDescuento : public prueba::EmpresaAbierta {
protected:
    // The row of the table with cell C p a = p * 10 + a + 0,25 (C00 = 0,25, C37 = 37,25).
    static void tabla_completa()
    {
        QVariantMap fila;
        for (int p = 0; p <= 9; ++p)
            for (int a = 0; a <= 9; ++a)
                fila.insert(QStringLiteral("C%1%2").arg(p).arg(a), p * 10 + a + 0.25);
        inserta(TablaDescuentos, fila);
    }
    static qlonglong filas_tabla()
    {
        return valor_unico(base_datos(), QStringLiteral("SELECT count(*) FROM \"Tabla Descuentos\"")).toLongLong();
    }
    static void parte(const QString& tabla, int codigo, const QVariant& grupo)
    {
        inserta_parte(tabla, codigo, QStringLiteral("Parte"), {{CampoGrupoDescuento, grupo}});
    }
    static void articulo(const QString& ref, const QVariant& grupo)
    {
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), ref}, {CampoGrupoDescuento, grupo}});
    }
};

TEST_F(TablaDescuento, EachPairOfGroupsTakesItsCell)
{
    tabla_completa();
    for (int g = 0; g <= 9; ++g) {
        parte(Clientes, 100 + g, g);
        parte(Proveedores, 200 + g, g);
        articulo(QStringLiteral("ART%1").arg(g), g);
    }
    for (int p = 0; p <= 9; ++p) {
        for (int a = 0; a <= 9; ++a) {
            const QString esperado = QStringLiteral("%1,25").arg(p * 10 + a);
            const QString ref = QStringLiteral("art%1").arg(a);  // references compare without case
            EXPECT_EQ(descuento_linea(base_datos(), Clientes, 100 + p, ref), esperado) << p << a;
            EXPECT_EQ(descuento_linea(base_datos(), Proveedores, 200 + p, ref), esperado) << p << a;
        }
    }
}

TEST_F(TablaDescuento, NoGroupOrNoRecordIsGroupZero)
{
    tabla_completa();
    parte(Clientes, 1, QVariant());   // no group stored
    parte(Clientes, 3, 3);
    articulo(QStringLiteral("SINGRUPO"), QVariant());
    articulo(QStringLiteral("G7"), 7);
    struct Caso {
        QVariant cliente;
        QString articulo;
        QString esperado;
    };
    const Caso casos[] = {
        {1, "SINGRUPO", "0,25"},   // C00: group 0 is an ordinary group
        {3, "G7", "37,25"},
        {999, "G7", "7,25"},       // a customer that does not exist
        {3, "NOEXISTE", "30,25"},  // an article that does not exist
        {QStringLiteral("3"), "G7", "37,25"},  // the code as an entry field holds it
    };
    for (const Caso& c : casos)
        EXPECT_EQ(descuento_linea(base_datos(), Clientes, c.cliente, c.articulo), c.esperado)
            << c.cliente.toString().toStdString() << " " << c.articulo.toStdString();
}

TEST_F(TablaDescuento, NullCellsAndAnEmptyTableReadZeroBesideTheStoredValues)
{
    // Before the table has its row every cell reads 0.
    EXPECT_EQ(texto_descuento(base_datos(), 3, 7), "0,00");
    EXPECT_EQ(celda_descuento(base_datos(), 0, 0), 0.0f);

    // A file upgraded from the 25-field layout: the appended cells are Null in the old row.
    inserta(TablaDescuentos, {{QStringLiteral("C37"), 12}, {QStringLiteral("C13"), 7.125}, {QStringLiteral("C24"), -5}});
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Tabla Descuentos\" SET \"C00\" = NULL, \"C99\" = NULL"));
    struct Caso {
        int p, a;
        QString esperado;
    };
    const Caso casos[] = {
        {3, 7, "12,00"}, {1, 3, "7,13"}, {2, 4, "-5,00"}, {0, 0, "0,00"}, {9, 9, "0,00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(texto_descuento(base_datos(), c.p, c.a), c.esperado) << c.p << c.a;
}

TEST_F(TablaDescuento, AGroupOutOfRangeNamesNoCell)
{
    tabla_completa();
    parte(Clientes, 1, 12);
    articulo(QStringLiteral("A"), 1);
    articulo(QStringLiteral("NEG"), -1);
    for (const auto& [p, a] : {std::pair{10, 0}, {0, 10}, {-1, 3}})
        EXPECT_THROW(campo_descuento(p, a), ErrorTPV);
    try {
        descuento_linea(base_datos(), Clientes, 1, QStringLiteral("A"));
        ADD_FAILURE() << "a group 12 read a cell";
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), 3265);
    }
    EXPECT_THROW(descuento_linea(base_datos(), Clientes, 999, QStringLiteral("NEG")), ErrorTPV);
    EXPECT_THROW(grupo_descuento(base_datos(), QStringLiteral("Familias"), 1), ErrorTPV);
}

// The row as the table window writes it: only over the row it read, never over another user's
// change, and never into an empty table.
TEST_F(TablaDescuento, SavesOnlyOverTheRowItRead)
{
    std::array<double, CeldasDescuento> celdas{};
    FilaDescuentos vacia;
    EXPECT_EQ(guarda_fila_descuentos(base_datos(), vacia, celdas), GuardadoDescuentos::SinFila);
    EXPECT_EQ(filas_tabla(), 0);

    inserta(TablaDescuentos, {{QStringLiteral("C37"), 1}});
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Tabla Descuentos\" SET \"C00\" = NULL"));
    std::optional<FilaDescuentos> mia = lee_fila_descuentos(base_datos());
    std::optional<FilaDescuentos> otra = lee_fila_descuentos(base_datos());
    ASSERT_TRUE(mia && otra);
    EXPECT_TRUE(mia->celdas[0].isNull());
    EXPECT_EQ(mia->celdas[37].toDouble(), 1.0);

    celdas[37] = 12.0f;  // C37
    celdas[73] = -5.0f;  // C73
    ASSERT_EQ(guarda_fila_descuentos(base_datos(), *mia, celdas), GuardadoDescuentos::Guardado);
    EXPECT_EQ(texto_descuento(base_datos(), 3, 7), "12,00");
    EXPECT_EQ(texto_descuento(base_datos(), 7, 3), "-5,00");
    EXPECT_EQ(mia->celdas[0].toDouble(), 0.0);  // Null cells are stored as 0 now
    EXPECT_FALSE(mia->celdas[0].isNull());

    // The other reader's row is stale: nothing of it is written.
    celdas[37] = 99.0f;
    EXPECT_EQ(guarda_fila_descuentos(base_datos(), *otra, celdas), GuardadoDescuentos::Modificado);
    EXPECT_EQ(texto_descuento(base_datos(), 3, 7), "12,00");
    // The first writer may go on from what it stored.
    EXPECT_EQ(guarda_fila_descuentos(base_datos(), *mia, celdas), GuardadoDescuentos::Guardado);
    EXPECT_EQ(texto_descuento(base_datos(), 3, 7), "99,00");
    EXPECT_EQ(filas_tabla(), 1);
}

}  // namespace
}  // namespace tpv

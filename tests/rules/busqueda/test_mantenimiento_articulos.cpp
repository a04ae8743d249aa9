// The bulk maintenance's listing and save without its window: pages in code order after the last
// code read, and a save that writes all or nothing.
#include "rules/busqueda/mantenimiento_articulos.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

class MantenimientoArticulos : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        // Code 1 is the one tax type inserted here. A1 uses it, and the other articles carry type
        // 9, which gets no row.
        inserta(QStringLiteral("Tipos de Impuestos"), {{"Codigo", 1}, {"IVA", 21}});
        articulos();
    }
    // The five articles as stored at first.
    static void articulos()
    {
        // Emptying the table first lets a test call this again to undo what a previous case saved,
        // deleted or altered.
        ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Articulos\""));
        // The codes go in out of order, so a sorted result has to come from the listing and not
        // from the order of insertion.
        for (const char* r : {"C3", "A1", "B2", "D4", "E5"})
            inserta(QStringLiteral("Articulos"), {{"Referencia", r},
                                                   {"Descripcion", QStringLiteral("Artículo ") + QString::fromUtf8(r)},
                                                   {"Stock", 1},
                                                   {"PVP 1", 10},
                                                   {"Tipo Impuesto", QString::fromUtf8(r) == QLatin1String("A1") ? 1 : 9}});
    }
    // Walks the whole listing in pages of two: A1 B2, then C3 D4, then E5. The last page is short,
    // which ends the loop.
    static std::vector<ArticuloMantenimiento> todos()
    {
        PeticionBusqueda p;
        p.modo = ModoListado::Todos;
        const ListadoMantenimiento l = listado_mantenimiento(base_datos(), p, 2);
        std::vector<ArticuloMantenimiento> r;
        for (QString despues;;) {
            const std::vector<ArticuloMantenimiento> pagina = pagina_mantenimiento(base_datos(), l, despues);
            r.insert(r.end(), pagina.begin(), pagina.end());
            // This test must come before `back()` below: with an even number of articles the last
            // page would be empty, and it returns here.
            if (int(pagina.size()) < l.filas_pagina)
                return r;
            despues = pagina.back().referencia;
        }
    }
};

TEST_F(MantenimientoArticulos, PagesFollowTheCodeOrderWithTheRateOfTheTaxType)
{
    const std::vector<ArticuloMantenimiento> a = todos();
    QStringList codigos;
    for (const ArticuloMantenimiento& x : a)
        codigos << x.referencia;
    EXPECT_EQ(codigos, (QStringList{"A1", "B2", "C3", "D4", "E5"}));
    EXPECT_DOUBLE_EQ(a[0].iva.toDouble(), 21);
    EXPECT_TRUE(a[1].iva.isNull());  // a tax type that does not exist
}

TEST_F(MantenimientoArticulos, ASaveWritesAllOrNothing)
{
    // Each case saves the same two changes, to A1 and B2, and differs in what happened to B2
    // between the listing and the save.
    const struct {
        const char* caso;
        const char* borrado;   // deleted after the listing
        const char* alterado;  // changed by someone else after the listing
        int guardados;
        QStringList desaparecidos, alterados;
        double stock_a1;  // A1's stock afterwards
    } casos[] = {
        {"sin cambios ajenos", "", "", 2, {}, {}, 7},
        {"uno borrado", "B2", "", 1, {"B2"}, {}, 7},
        {"uno alterado", "", "B2", 0, {}, {"B2"}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        articulos();
        const std::vector<ArticuloMantenimiento> a = todos();
        // An empty string means the case has no such step.
        if (*c.borrado)
            ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Articulos\" WHERE \"Referencia\" = ?"), {c.borrado});
        if (*c.alterado)
            ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Stock\" = 99 WHERE \"Referencia\" = ?"),
                    {c.alterado});
        // Each change carries the article as it was listed, before the deletion or update above,
        // followed by the new description, stock and price.
        const std::vector<CambioMantenimiento> cambios{{a[0], a[0].descripcion, 7.0, a[0].pvp},
                                                       {a[1], QStringLiteral("Nueva"), a[1].stock, 12.5}};
        const ResultadoMantenimiento r = guarda_mantenimiento(base_datos(), cambios);
        EXPECT_EQ(r.guardados, c.guardados);
        EXPECT_EQ(r.desaparecidos, c.desaparecidos);
        EXPECT_EQ(r.alterados, c.alterados);
        // Read again from the database. With B2 altered, A1 keeps its stock of 1 although nobody
        // touched it; with B2 deleted, A1 is still saved with 7.
        EXPECT_DOUBLE_EQ(todos()[0].stock.toDouble(), c.stock_a1);
    }
}

}  // namespace
}  // namespace tpv

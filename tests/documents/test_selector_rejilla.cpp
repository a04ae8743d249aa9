// The pickers F4 opens over a document grid's columns, found by the columns' fields: which one
// each column opens, for whose article, customer and prices, and where the choice goes.
#include "documents/selector_rejilla.h"

#include "documents/lineas_ticket.h"
#include "masters/tarifa_descuento.h"
#include "rejilla_prueba.h"
#include "support/dialogos_guion.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace tpv {
namespace {

// Checks the picker opened for a grid cell and how its result is shared out between editor, cells
// and return value. Each case prepares a line, opens the cell's editor and scripts the modal
// dialog, which notes what it was given and fills in a choice. elige_en_rejilla() runs that dialog
// before it returns, so the noted values can be read right after it. The edited column gets its
// text in the editor, and for a size or colour the other one goes straight into its cell.
class SelectorRejilla : public prueba::RejillaPrueba {
protected:
    prueba::GuionInstalado guion;
};

TEST_F(SelectorRejilla, EachColumnOpensItsPickerAndTheChoiceGoesWhereItBelongs)
{
    using namespace columna_ticket;
    struct Caso {
        const char* nombre;
        int columna;
        bool elige;
        const char* modelo;  // the picker's; "" none opened
        std::int32_t cliente;  // passed for the discounts only
        const char* editor;    // the editor's text after; "" closed or untouched
        const char* talla;
        const char* color;
        const char* precio;  // the line's price cell after
        std::optional<EleccionRejilla> eleccion;
    };
    // A price that comes with a size is both written to the line and returned, "9,99"; a colour
    // without one leaves "1,21". A price picked on its own column waits in the editor, so its cell
    // still reads "1,21".
    const Caso casos[] = {
        {"size with its own price", Talla, true, "3", 0, "M", "", "Rojo", "9,99", EleccionRejilla{true, "9,99"}},
        {"colour", Color, true, "3", 0, "Rojo", "M", "", "1,21", EleccionRejilla{true, ""}},
        {"price", Precio, true, "1", 0, "1,45", "", "", "1,21", EleccionRejilla{false, "1,45"}},
        {"discount", Dto, true, "2", 7, "5", "", "", "1,21", EleccionRejilla{false, ""}},
        {"cancelled", Precio, false, "1", 0, "", "", "", "1,21", std::nullopt},
        {"a column with no picker", Descripcion, true, "", 0, "", "", "", "1,21", std::nullopt},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        abre();
        lineas({{QStringLiteral("1001"), QStringLiteral("Leche")}});
        rejilla->modelo()->pon_texto(0, Precio, QStringLiteral("1,21"));
        rejilla->ir_a(0, k.columna);
        if (k.columna != Descripcion)
            rejilla->abre_editor(32);
        const bool talla = k.columna == Talla;
        QString modelo, articulo, impuestos;
        bool tickets = false;
        // Starts at a value no case expects, so a picker that never ran cannot pass for one given
        // customer 0.
        std::int32_t cliente = -1;
        // Without a picker nothing is scripted and modelo stays empty, which is what the
        // comparison below expects for that case.
        if (*k.modelo)
            guion->en_modal([&](QDialog& d) {
                auto* p = qobject_cast<frmTarifaDescuento*>(&d);
                EXPECT_NE(p, nullptr);
                // Google Test's ASSERT macros need a function returning void, so the lambda checks
                // the pointer itself and closes the dialog before anything dereferences it.
                if (!p)
                    return int(QDialog::Rejected);
                modelo = p->modelo;
                articulo = p->RefArticulo;
                impuestos = p->ImpuestosCliente;
                tickets = p->PreciosTickets;
                cliente = p->CodCliente;
                p->Eleccion = k.elige;
                if (p->modelo == QLatin1String("3")) {
                    p->Resultado1 = QStringLiteral("M");
                    p->Resultado2 = QStringLiteral("Rojo");
                    p->Resultado3 = talla ? QStringLiteral("9,99") : QString();
                } else {
                    p->Resultado2 = p->modelo == QLatin1String("1") ? QStringLiteral("1,45") : QStringLiteral("5");
                }
                return int(k.elige ? QDialog::Accepted : QDialog::Rejected);
            });
        const std::optional<EleccionRejilla> e =
            elige_en_rejilla(*rejilla, 0, k.columna, {.precios_tickets = true, .impuestos = QStringLiteral("E"), .cliente = 7},
                             ventana.get());
        EXPECT_EQ(modelo, QString::fromLatin1(k.modelo));
        if (*k.modelo) {
            EXPECT_EQ(articulo, "1001");
            EXPECT_EQ(impuestos, "E");
            EXPECT_TRUE(tickets);
            EXPECT_EQ(cliente, k.cliente);
        }
        // Fatal, because the block below reads both optionals once e holds a value.
        ASSERT_EQ(e.has_value(), k.eleccion.has_value());
        if (e) {
            EXPECT_EQ(e->talla_color, k.eleccion->talla_color);
            EXPECT_EQ(e->precio, k.eleccion->precio);
        }
        if (*k.editor) {
            ASSERT_TRUE(rejilla->editor_abierto());
            EXPECT_EQ(rejilla->editor()->text(), k.editor);
        }
        EXPECT_EQ(celda(0, Talla), k.talla);
        EXPECT_EQ(celda(0, Color), k.color);
        EXPECT_EQ(celda(0, Precio), k.precio);
        // Drops this case's window, so the next abre() starts without it.
        ventana.reset();
    }
}

}  // namespace
}  // namespace tpv

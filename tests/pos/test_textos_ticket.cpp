// The ticket window's grid at 1280×800 with the default font: a size and a colour longer than
// their columns were designed for are shown whole, and the description gives them the room.

#include "documents/lineas_ticket.h"
#include "documents/modelo_lineas.h"
#include "documents/rejilla_lineas.h"
#include "documents/dialogo_imprimir.h"
#include "pos/ticket_venta.h"
#include "shell/buscar.h"
#include "shell/registro_ventanas.h"
#include "support/ficha_prueba.h"
#include "support/textos_cortados.h"

#include "base/variables.h"

#include <QCheckBox>
#include <QDate>
#include <QHeaderView>
#include <QRadioButton>
#include <QMdiSubWindow>
#include <QTableView>

using namespace tpv;
using namespace tpv::prueba;

namespace {

class TextosTicket : public FichaPrueba {
protected:
    frmTicketVentas* abre_tickets()
    {
        QWidget* w = crea_ventana(QStringLiteral("frmTicketVentas"));
        auto* v = qobject_cast<frmTicketVentas*>(w);
        EXPECT_NE(v, nullptr);
        escribe_miembros(w, {{QStringLiteral("CajaActual"), 1}});
        principal->muestra_hija(w);
        procesa();
        return v;
    }
    // Sizes and colours longer than their columns on three lines.
    static void lineas_con_tallas(ModeloLineas* m)
    {
        const struct {
            const char* talla;
            const char* color;
        } filas[] = {{"10 años", "Azul marino"}, {"XXL", "Verde botella"}, {"44", "Negro"}};
        for (int f = 0; f < int(std::size(filas)); ++f) {
            if (f > 0)
                m->inserta_linea(f);
            m->pon_texto(f, columna_ticket::Articulo, QStringLiteral("100%1").arg(f));
            m->pon_texto(f, columna_ticket::Descripcion, QStringLiteral("Camiseta de algodón"));
            m->pon_texto(f, columna_ticket::Talla, QString::fromUtf8(filas[f].talla));
            m->pon_texto(f, columna_ticket::Color, QString::fromUtf8(filas[f].color));
        }
    }

protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        euros_y_pesetas();
        vp().ClienteTickets = 1;
        // The size and colour columns are shown when the company asks for them.
        vp().PreguntarTalla = true;
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Clientes Contado"));
        inserta_parte(QStringLiteral("Cajas"), 1, QStringLiteral("Caja Principal"));
        registra_ventana_tickets(principal.get());
        principal->resize(1280, 800);
        principal->show();
        procesa();
    }
};

TEST_F(TextosTicket, SizesAndColoursLongerThanTheirColumnsAreShownWhole)
{
    frmTicketVentas* v = abre_tickets();
    ASSERT_NE(v, nullptr);
    QTableView* rejilla = v->gridArticulos()->vista();
    const int ancho = rejilla->horizontalHeader()->length();
    ModeloLineas* m = v->gridArticulos()->modelo();
    lineas_con_tallas(m);
    procesa();
    ASSERT_EQ(m->texto(2, columna_ticket::Color), QStringLiteral("Negro"));
    EXPECT_EQ(textos_cortados(rejilla), QStringList());
    // The description, which stretches, makes the room: the grid is as wide as before.
    EXPECT_EQ(rejilla->horizontalHeader()->length(), ancho);
}

// Not a check: with TPV_CAPTURAS naming a folder and a real display (Xvfb), the ticket window
// with long sizes, the tickets' search and the print dialog with both condition rows, saved there
// for a look by eye (--gtest_also_run_disabled_tests --gtest_filter='*Screenshots*').
TEST_F(TextosTicket, DISABLED_Screenshots)
{
    if (qEnvironmentVariableIsEmpty("TPV_CAPTURAS"))
        GTEST_SKIP();
    principal->showMaximized();
    frmTicketVentas* v = abre_tickets();
    ASSERT_NE(v, nullptr);
    lineas_con_tallas(v->gridArticulos()->modelo());
    captura_pantalla(QStringLiteral("fichas_ticket.png"));

    inserta(QStringLiteral("Cabecera Tickets de Venta"),
            {{"Numero", 1}, {"Fecha", QDate(2024, 12, 21)}, {"Moneda", 2}, {"Cliente", 1}});
    frmBuscar b(v);
    b.tabla = QStringLiteral("Cabecera Tickets de Venta");
    b.Campo1 = QStringLiteral("Numero");
    b.Campo2 = QStringLiteral("Fecha");
    b.Actualiza = true;
    b.carga();
    b.show();
    b.activa();
    captura_pantalla(QStringLiteral("fichas_buscar.png"));
    b.hide();

    g().en_modal([](QDialog& d) {
        auto& i = static_cast<frmImprimirDocumentos&>(d);
        d.show();
        captura_pantalla(QStringLiteral("fichas_imprimir.png"));
        i.optSeleccion()->setChecked(true);
        i.chkSeleccion(0)->setChecked(true);
        i.chkSeleccion(1)->setChecked(true);
        captura_pantalla(QStringLiteral("fichas_imprimir_filas.png"));
        d.hide();
        return int(QDialog::Rejected);
    });
    imprime_documentos(v, QStringLiteral("Cabecera Tickets de Venta"), 1, QStringLiteral("1 - Ticket"), QStringLiteral("1"));
}

}  // namespace

// The purchase invoice and note window against a small company, each case over both types: the
// labels and words of the type, a new document, lines by code, extra barcode and supplier
// reference, the payments a save writes from the totals as they are then (instalments, the
// supplier's payment days), "Pte. Pago:" with paid and pending payments, an edited total laying
// the unpaid payments out again, deletion with or without its payments and the delivery notes it
// releases, the question on leaving an edited invoice, delivery notes opened out in the invoice's
// currency, the pasted "1 or 1" in the number box, notes with serie B off, and the stock and
// purchase prices a save, an edit and a deletion move.

#include "documents/compra_prueba.h"
#include "support/documento_prueba.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "documents/dialogo_imprimir.h"
#include "documents/factura_compra.h"
#include "documents/rejilla_lineas.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/tesoreria/tesoreria.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/codigos.h"
#include "shell/registro_ventanas.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Tests that loop over these two types run both passes in one TEST_F, on one database with one
// SetUp. So a pass has to put back what the next would trip over: cancel the edit, close the
// window, and delete rows that both types share, such as delivery note 15 or the print formats.
const QString Tipos[] = {TipoFacturasCompra, TipoNotasCompra};

class FacturaCompra : public CompraPrueba {
protected:
    // The base goes first because the updates work on rows of its company: an SQL UPDATE that
    // matches no row changes nothing and raises no error, and the totals and prices expected
    // further on would then fail far from the cause.
    void SetUp() override
    {
        CompraPrueba::SetUp();
        // On for the fixture; NotesWorkTheSameWithSerieBOff switches it off again before it opens
        // its window.
        vp().ModoBActivo = true;
        // The first article sells at half as much again as it costs; the supplier gives no
        // prompt-payment discount, so that the totals are the lines'.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Beneficio PVP 1\" = 50 WHERE \"Referencia\" = '1001'"));
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Proveedores\" SET \"Descuento PP\" = 0 WHERE \"Codigo\" = 1"));
        // Makes the name "frmFacCompras" known, which abre_factura and abre_ficha ask for.
        // TearDown withdraws it under the same name, so the two must change together.
        registra_ventana_facturas_compra();
    }
    // Runs after a failed ASSERT too, when a window may still hold an edit. Edits are cancelled
    // first, then the window's registration goes, and the base is torn down last. The loop stops
    // after three tries, so a window that keeps reporting changes cannot hang the run, and it
    // tests the pointer first because a closed window may already be destroyed.
    void TearDown() override
    {
        // Nothing left to ask about on the way out.
        for (int i = 0; ventana_ && ventana_->hay_cambios() && i < 3; ++i)
            ventana_->cancela_registro();
        quita_ventana(QStringLiteral("frmFacCompras"));
        CompraPrueba::TearDown();
    }

    // Reads the payments back from the type's treasury table, not from the list on screen, so a
    // test can tell what was stored from what is merely shown by lista_pagos.
    static std::vector<MovimientoTesoreria> pagos_de(const QString& tipo, std::int32_t numero)
    {
        return recibos_documento(base_datos(), tipo_documento(tipo).tabla_tesoreria, numero);
    }
    // Payment method `codigo` of instalments at `dias`, each `porcentajes`.
    static void forma_pago(int codigo, const std::vector<int>& dias, const std::vector<double>& porcentajes)
    {
        // The two vectors are paired by position and not checked: `porcentajes` must be at least
        // as long as `dias`, whose size alone sets the number of payments. Columns count from 1,
        // so {30, 60, 90} fills "Dias Pago 1" to "Dias Pago 3".
        QVariantMap f{{QStringLiteral("Codigo"), codigo},
                      {QStringLiteral("Nombre"), QStringLiteral("Plazos %1").arg(codigo)},
                      {QStringLiteral("Numero Pagos"), int(dias.size())}};
        for (size_t i = 0; i < dias.size(); ++i) {
            f.insert(QStringLiteral("Dias Pago %1").arg(i + 1), dias[i]);
            f.insert(QStringLiteral("Porcentaje Pago %1").arg(i + 1), porcentajes[i]);
        }
        inserta(QStringLiteral("Formas de Pago"), f);
    }

    // Keeps the window in ventana_ as well as returning it, since lista_pagos and TearDown work on
    // that member. The result is null when the opened widget is of another class, hence the
    // ASSERT_NE in some tests. Opening again replaces the pointer, so the earlier window should be
    // closed first.
    frmFacCompras* abre_factura(const QString& tipo, Miembros miembros = {}, bool primera_vez = false)
    {
        ventana_ = qobject_cast<frmFacCompras*>(abre_compra(QStringLiteral("frmFacCompras"), tipo, std::move(miembros), primera_vez));
        return ventana_;
    }
    // A new document of `tipo` for supplier 1 dated 15-03-2004.
    frmFacCompras* nueva(const QString& tipo)
    {
        // With `primera_vez` true the boxes can be filled at once, without a call to
        // nuevo_registro. The date is fixed so that due dates can be written out in the tests: 30
        // days on from 15-03-2004 is 14-04-2004.
        frmFacCompras* v = abre_factura(tipo, {}, true);
        en_casilla(1, QStringLiteral("15-03-2004"));
        en_casilla(4, QStringLiteral("1"));
        return v;
    }
    // The payments list as "due amount", with its state when `estado`.
    QStringList lista_pagos(bool estado = true) const
    {
        // Builds the text from columns 1, 2 and 3 of list 0, for example "14-04-2025 60,00
        // Pagado". It reads ventana_ without a check, so a window must be open.
        QStringList r;
        for (int f = 0; f < ventana_->numero_filas(0); ++f)
            r << ventana_->texto_fila(0, f, 1) + ' ' + ventana_->texto_fila(0, f, 2) +
                     (estado ? ' ' + ventana_->texto_fila(0, f, 3) : QString());
        return r;
    }

    // Guarded because the window may be destroyed by its subwindow when a test closes it: the
    // pointer then turns null by itself, where a plain one would dangle until TearDown used it.
    QPointer<frmFacCompras> ventana_;
};

// ---------------------------------------------------------------- the two types

TEST_F(FacturaCompra, EachTypeOpensWithItsWordsLabelsAndPaymentsTab)
{
    struct Caso {
        QString tipo, numero, su_numero, pregunta, eliminar;
    };
    const Caso casos[] = {
        {TipoFacturasCompra, QStringLiteral("Nº Factura:"), QStringLiteral("Su Num. Factura:"),
         QStringLiteral("La Factura de Compra actual ha sufrido modificaciones. ¿Desea guardar los cambios?"),
         QStringLiteral("¿Desea eliminar también los pagos de la factura?")},
        {TipoNotasCompra, QStringLiteral("Nº Nota:"), QStringLiteral("Su Num. Nota:"),
         QStringLiteral("La Nota de Compra actual ha sufrido modificaciones. ¿Desea guardar los cambios?"),
         QStringLiteral("¿Desea eliminar también los pagos de la nota?")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        frmFacCompras* v = abre_factura(c.tipo);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->windowTitle(), c.tipo);
        EXPECT_EQ(v->etiCampo(0)->text(), c.numero);
        EXPECT_EQ(v->etiCampo(3)->text(), c.su_numero);
        EXPECT_EQ(v->mensaje_modificado(), c.pregunta);
        ASSERT_EQ(v->tabFichero()->count(), 3);
        EXPECT_EQ(v->tabFichero()->tabText(2), "&Pagos");
        EXPECT_EQ(v->lista_filas(0)->objectName(), "lvPagos");
        EXPECT_EQ(v->btnBuscar(9)->toolTip(), "Muestra el pago seleccionado (F6)");
        EXPECT_EQ(v->btnBuscar(10)->toolTip(), "Imprime el pago seleccionado (F8)");
        EXPECT_EQ(v->lista_filas(0)->model()->headerData(0, Qt::Horizontal).toString(), "Num.");
        EXPECT_EQ(v->lista_filas(0)->model()->columnCount(), 10);
        // Nothing stored: the window is empty and disabled.
        EXPECT_FALSE(v->HayRegistros());
        // Nothing is stored and the window was not asked to start a document, so one has to be
        // begun by hand. The number offered is 1 because the type has no documents yet.
        v->nuevo_registro();
        EXPECT_EQ(v->bdCampo(0)->text(), "1");
        EXPECT_EQ(v->bdCampo(1)->text(), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
        EXPECT_EQ(v->etiFacturado()->text(), "NO FACTURADO");
        // Cancelled before closing, as the document just begun would otherwise still be open for
        // entry. The parent is the subwindow of the main area, and procesa lets pending events run
        // before the next type opens the same window.
        v->cancela_registro();
        v->parentWidget()->close();
        procesa();
    }
}

TEST_F(FacturaCompra, TheMainWindowsEntriesAndAnOpenedNumberFindTheirDocuments)
{
    struct Caso {
        const char* entrada;
        QString tipo;
    } casos[] = {{"mnuComFacturas", TipoFacturasCompra}, {"mnuComNotas", TipoNotasCompra}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        // The gap between 3 and 7 tells the last document apart from a count of documents (2) or
        // the first one (3), and leaves 125 as a number that is not there.
        for (int n : {3, 7})
            DocumentoPrueba(c.tipo).numero(n).linea(QStringLiteral("1001"), 1, 1).guarda();
        // Opened through the menu entry and not through abre_factura, so ventana_ is set here by
        // hand; TearDown still finds the window if an ASSERT ends the test early.
        ventana_ = qobject_cast<frmFacCompras*>(abre_entrada(c.entrada));
        ASSERT_NE(ventana_, nullptr);
        EXPECT_EQ(ventana_->windowTitle(), c.tipo);
        EXPECT_EQ(ventana_->property("HelpContextID").toInt(), 5003);
        // It opens on the last document, not on a new one.
        EXPECT_FALSE(ventana_->Anadiendo());
        EXPECT_EQ(ventana_->numero_mostrado(), 7);
        ventana_->parentWidget()->close();
        procesa();

        // Another window asks for a document by its number: shown, or said missing as the
        // window words it.
        abre_ficha(QStringLiteral("frmFacCompras"), QStringLiteral("3"), c.tipo);
        procesa();
        // The result of abre_ficha is not used here; the window is picked up as the active
        // subwindow, which is why the one before it is closed and the events are processed first.
        ventana_ = qobject_cast<frmFacCompras*>(principal->area()->activeSubWindow()->widget());
        ASSERT_NE(ventana_, nullptr);
        EXPECT_EQ(ventana_->numero_mostrado(), 3);
        ventana_->parentWidget()->close();
        procesa();
        // Emptied so that the comparison below sees the messages of this request alone: exactly
        // one is expected, and the window falls back to the last document, 7.
        g().mostrados.clear();
        abre_ficha(QStringLiteral("frmFacCompras"), QStringLiteral("125"), c.tipo);
        procesa();
        ventana_ = qobject_cast<frmFacCompras*>(principal->area()->activeSubWindow()->widget());
        ASSERT_NE(ventana_, nullptr);
        EXPECT_EQ(ventana_->numero_mostrado(), 7);
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("No se encontró el ") + ventana_->descripcion().singular +
                                            QStringLiteral(" con número 125")});
        ventana_->parentWidget()->close();
        procesa();
    }
}

// ---------------------------------------------------------------- lines and stock

TEST_F(FacturaCompra, ACodeABarcodeOrTheSuppliersReferenceGiveTheArticleAtItsLastPurchasePrice)
{
    struct Caso {
        QString tecleado, articulo, precio;
    };
    // The second code is a barcode of 1001 and the third the supplier's own reference for 2002.
    // The grid must show the article's code in place of what was typed, with the purchase price:
    // 0,60 for 1001 and 0,40 for 2002.
    const Caso casos[] = {{QStringLiteral("1001"), QStringLiteral("1001"), QStringLiteral("0,60")},
                          {QStringLiteral("8410000010012"), QStringLiteral("1001"), QStringLiteral("0,60")},
                          {QStringLiteral("N-2002"), QStringLiteral("2002"), QStringLiteral("0,40")}};
    for (const QString& tipo : Tipos) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(tipo.toStdString() + " " + c.tecleado.toStdString());
            // A fresh document for each code keeps the scanned line on row 0, which is the row
            // read below.
            frmFacCompras* v = nueva(tipo);
            escanea(c.tecleado);
            const ModeloLineas& m = *v->gridArticulos()->modelo();
            EXPECT_EQ(m.texto(0, columna_factura::Articulo), c.articulo);
            EXPECT_EQ(m.texto(0, columna_factura::Precio), c.precio);
            v->cancela_registro();
            v->parentWidget()->close();
            procesa();
        }
    }
}

TEST_F(FacturaCompra, ReceivingRaisesStockAndPricesAnEditMovesTheDifferenceADeletionGivesItBack)
{
    // Lets a save rewrite the selling price too. With the 50 per cent profit set in SetUp, a net
    // cost of 9,00 must give a "PVP 1" of 13,50.
    vp().ActualizarPVP = true;
    for (const QString& tipo : Tipos) {
        SCOPED_TRACE(tipo.toStdString());
        // Both types move the same article, so each pass starts from known figures: 10 in stock at
        // an average of 8. The second pass would otherwise build on prices left by the first.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Stock\" = 10, \"Precio Medio Compra\" = 8, "
                                             "\"Ultimo Precio Compra\" = 8 WHERE \"Referencia\" = '1001'"));
        frmFacCompras* v = nueva(tipo);
        escanea(QStringLiteral("1001"));
        cantidad(0, QStringLiteral("10"));
        // Price 10 less a discount of 10 per cent is 9,00 net, and that net figure is what the
        // last purchase price must become. The average is then (10 × 8 + 10 × 9) / 20 = 8,50.
        v->gridArticulos()->ir_a(0, columna_factura::Precio);
        confirma_a_mano(v->gridArticulos()->vista(), QStringLiteral("10"));
        v->gridArticulos()->ir_a(0, columna_factura::Dto);
        confirma_a_mano(v->gridArticulos()->vista(), QStringLiteral("10"));
        ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
        // 10 at 9,00 net on 10 at 8,00; sold at half as much again.
                EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), 20);
        EXPECT_NEAR(de_articulo(QStringLiteral("1001"), QStringLiteral("Ultimo Precio Compra")), 9, 1e-6);
        EXPECT_NEAR(de_articulo(QStringLiteral("1001"), QStringLiteral("Precio Medio Compra")), 8.5, 1e-5);
        EXPECT_NEAR(de_articulo(QStringLiteral("1001"), QStringLiteral("PVP 1")), 13.5, 1e-5);

        // 3 then 5: as if 5 had been received once.
        cantidad(0, QStringLiteral("3"));
        // The edit replaces the 10 received before by 3, so stock goes from 20 to 13 and not to
        // 23. Saving 5 next gives 15.
        ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), 13);
        cantidad(0, QStringLiteral("5"));
        ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
                EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), 15);
        // The average is worked out as if the earlier quantities had never been saved: (80 + 45) /
        // 15 = 8,33. Averaging on top of the previous result would drift a little with every edit.
        EXPECT_NEAR(de_articulo(QStringLiteral("1001"), QStringLiteral("Precio Medio Compra")), (10 * 8 + 5 * 9) / 15.0, 1e-5);

        // Answers are queued before the button is pressed: the first confirms the deletion and the
        // second says yes to deleting the payments. Taking the 5 units at 9 out again leaves 80 /
        // 10 = 8, the starting average.
        g().responde(Respuesta::Si);
        g().responde(Respuesta::Si);
        v->ejecuta_boton(QStringLiteral("eliminar"));
                EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), 10);
        EXPECT_NEAR(de_articulo(QStringLiteral("1001"), QStringLiteral("Precio Medio Compra")), 8, 1e-5);
        v->parentWidget()->close();
        procesa();
    }
}

// ---------------------------------------------------------------- payments

TEST_F(FacturaCompra, ANewDocumentsPaymentsComeFromItsTotalWhenSavedOnTheSuppliersPaymentDays)
{
    // The shares add up to exactly 100, with the odd hundredth in the last one. For 121,00 that
    // gives 40,33 twice and 40,34, so no cent is lost.
    forma_pago(3, {30, 60, 90}, {33.33, 33.33, 33.34});
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Proveedores\" SET \"Forma de Pago\" = 3, \"Dia Pago 1\" = 5, \"Dia Pago 2\" = 20, "
                                         "\"Banco\" = 'Caja Rural' WHERE \"Codigo\" = 1"));
    for (const QString& tipo : Tipos) {
        SCOPED_TRACE(tipo.toStdString());
        frmFacCompras* v = nueva(tipo);
        EXPECT_EQ(v->bdCampo(8)->text(), "3");
        // 100 units at 1 with the tax: 121,00.
        escanea(QStringLiteral("1001"));
        cantidad(0, QStringLiteral("100"));
        v->gridArticulos()->ir_a(0, columna_factura::Precio);
        confirma_en(v->gridArticulos()->vista(), QStringLiteral("1"));
        // An ASSERT, since the payment amounts that follow are shares of this total and would mean
        // nothing if it were wrong.
        ASSERT_EQ(v->etiImportes(8)->text(), "121,00");
        // Due 14-04-2004 moved to the 20th, 14-05 to the 20th, 13-06 to the 20th.
        EXPECT_EQ(lista_pagos(false), (QStringList{"20-04-2004 40,33", "20-05-2004 40,33", "20-06-2004 40,34"}));
        EXPECT_EQ(v->etiImportes(9)->text(), "121,00");
        EXPECT_EQ(v->etiImportes(10)->text(), "121,00");
        // A line added after the payment method: the payments follow the new total.
        v->nuevo_articulo(true);
        escanea(QStringLiteral("2002"));
        // The added article costs 0,40, which with 21 per cent tax is 0,48 on top of 121,00. The
        // stored instalments must be shares of 121,48: the first is 33,33 per cent, 40,49, where
        // the list showed 40,33 before.
        ASSERT_EQ(v->etiImportes(8)->text(), "121,48");
        ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
        const std::vector<MovimientoTesoreria> r = pagos_de(tipo, v->numero_mostrado());
        ASSERT_EQ(r.size(), 3u);
        // The sum is checked as well as the first amount, because rounding each share alone could
        // leave the payments a cent away from the document's total.
        EXPECT_NEAR(r[0].importe + r[1].importe + r[2].importe, 121.48, 1e-9);
        EXPECT_NEAR(r[0].importe, 40.49, 1e-9);
        EXPECT_EQ(r[0].fecha, QDate(2004, 4, 20));
        EXPECT_EQ(r[2].orden, 3);
        EXPECT_EQ(r[0].banco.value(QStringLiteral("Banco")).toString(), "Caja Rural");
        EXPECT_EQ(v->numero_filas(0), 3);
        v->parentWidget()->close();
        procesa();
    }
}

TEST_F(FacturaCompra, PaymentDayThirtyOneKeepsAnAprilDueDateOnAprilsLastDay)
{
    forma_pago(4, {30}, {100});
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Proveedores\" SET \"Forma de Pago\" = 4, \"Dia Pago 1\" = 31 WHERE \"Codigo\" = 1"));
    // 31-03 and 30 days is 30-04: day 31 of April is its last day, never an earlier one.
    frmFacCompras* v = abre_factura(TipoFacturasCompra, {}, true);
    en_casilla(1, QStringLiteral("31-03-2025"));
    en_casilla(4, QStringLiteral("1"));
    escanea(QStringLiteral("1001"));
    ASSERT_EQ(v->numero_filas(0), 1);
    EXPECT_EQ(v->texto_fila(0, 0, 1), "30-04-2025");
    ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
    // Checked in the table as well as on screen, so that a save which worked the date out afresh
    // and moved it would be noticed.
    EXPECT_EQ(pagos_de(TipoFacturasCompra, v->numero_mostrado()).at(0).fecha, QDate(2025, 4, 30));
}

TEST_F(FacturaCompra, PendingCountsOnlyWhatIsStillUnpaid)
{
    for (const QString& tipo : Tipos) {
        SCOPED_TRACE(tipo.toStdString());
        // 100 units of 1 without tax: 100, in 60 paid and 40 pending.
        DocumentoPrueba(tipo).numero(1).linea(QStringLiteral("1001"), 100, 1, 0).guarda();
        // With 1 as the last argument the 60 is stored as paid and the 40 as pending, as the list
        // below shows. Label 9 must then give the sum of both and label 10 the 40 alone.
        recibos(tipo, 1, {60, 40}, 1);
        frmFacCompras* v = abre_factura(tipo);
        EXPECT_EQ(lista_pagos(), (QStringList{"14-04-2025 60,00 Pagado", "14-05-2025 40,00 Pendiente"}));
        EXPECT_EQ(v->etiImportes(9)->text(), "100,00");
        EXPECT_EQ(v->etiImportes(10)->text(), "40,00");
        v->parentWidget()->close();
        procesa();
    }
}

TEST_F(FacturaCompra, AnEditedTotalLaysTheUnpaidPaymentsOutAgainKeepsThePaidAndRefusesLessThanPaid)
{
    for (const QString& tipo : Tipos) {
        SCOPED_TRACE(tipo.toStdString());
        // 10 units at 10 without tax make 100, the same as the 60 and 40 stored next, so the
        // payments agree with the document before the edit.
        DocumentoPrueba(tipo).numero(1).campo(QStringLiteral("Forma de Pago"), 1).linea(QStringLiteral("1001"), 10, 10, 0).guarda();
        recibos(tipo, 1, {60, 40}, 1);
        frmFacCompras* v = abre_factura(tipo);
        // 12 units: 120, of which 60 are paid; 60 are left to pay.
        cantidad(0, QStringLiteral("12"));
        ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
        // Summed by state and not compared row by row: what matters is that the 60 paid is
        // untouched and that the unpaid part, however many payments it is split into, comes to 120
        // - 60 = 60.
        double pagado = 0, pendiente = 0;
        for (const MovimientoTesoreria& m : pagos_de(tipo, 1))
            (m.pagado ? pagado : pendiente) += m.importe;
        EXPECT_NEAR(pagado, 60, 1e-9);
        EXPECT_NEAR(pendiente, 60, 1e-9);
        EXPECT_EQ(v->etiImportes(10)->text(), "60,00");

        // 5 units: 50, less than what was paid: refused, the change kept on screen.
        const QStringList antes = estado_documentos(tipo_documento(tipo));
        cantidad(0, QStringLiteral("5"));
        g().mostrados.clear();
        EXPECT_FALSE(v->guarda_registro());
        ASSERT_EQ(g().textos().size(), 1);
        EXPECT_TRUE(v->Modificado());
        EXPECT_EQ(estado_documentos(tipo_documento(tipo)), antes);
        // The refused edit is still pending, so it is dropped here; the window would otherwise
        // have something to ask about when it closes.
        v->cancela_registro();
        v->parentWidget()->close();
        procesa();
    }
}

TEST_F(FacturaCompra, DeletingAsksAboutThePaymentsAndReleasesTheDeliveryNotesItTookIn)
{
    for (const QString& tipo : Tipos) {
        for (bool con_pagos : {false, true}) {
            SCOPED_TRACE(tipo.toStdString() + (con_pagos ? " with payments" : " without"));
            // The pass that answers No leaves its payment behind, and the check below counts the
            // rows of the whole table, so it has to start empty.
            ejecuta(base_datos(), QStringLiteral("DELETE FROM \"%1\"").arg(tipo_documento(tipo).tabla_tesoreria));
            DocumentoPrueba(TipoAlbaranesCompra).numero(15).linea(QStringLiteral("2002"), 3, 1).guarda();
            // A line whose article is ALBARAN15 takes in delivery note 15 and carries no price
            // itself. Only the 1001 line belongs to the document, so deleting it must lower that
            // article's stock by 4 and leave 2002 alone.
            DocumentoPrueba(tipo).numero(1).linea(QStringLiteral("1001"), 4, 1).linea(QStringLiteral("ALBARAN15"), 1, 0).guarda();
            // The mark is set by hand so that there is something to release: without it the checks
            // on "Facturado" and "Documento" at the end would pass even if the deletion never
            // touched the note.
            ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Albaranes de Compra\" SET \"Facturado\" = 1, "
                                                 "\"Documento\" = 'En factura 1' WHERE \"Numero\" = 15"));
            // 4 units at 1 with 21 per cent tax, which is the document's total.
            recibos(tipo, 1, {4.84});
            const double antes1001 = stock(QStringLiteral("1001")), antes2002 = stock(QStringLiteral("2002"));
            frmFacCompras* v = abre_factura(tipo);
            g().mostrados.clear();
            g().responde(Respuesta::Si);
            g().responde(con_pagos ? Respuesta::Si : Respuesta::No);
            v->ejecuta_boton(QStringLiteral("eliminar"));
            // Both questions must have been asked before the second is read; a missing one stops
            // the test here instead of reading past the end of the list.
            ASSERT_EQ(g().textos().size(), 2);
            EXPECT_EQ(g().textos().at(1), tipo == TipoNotasCompra ? QStringLiteral("¿Desea eliminar también los pagos de la nota?")
                                                                  : QStringLiteral("¿Desea eliminar también los pagos de la factura?"));
            EXPECT_EQ(filas(tipo_documento(tipo).cabecera), 0);
            EXPECT_EQ(filas(tipo_documento(tipo).tabla_tesoreria), con_pagos ? 0 : 1);
            // Its own line gives its stock back; the delivery note keeps its own and is free again.
            EXPECT_EQ(stock(QStringLiteral("1001")), antes1001 - 4);
            EXPECT_EQ(stock(QStringLiteral("2002")), antes2002);
            const QVariantMap albaran = cabecera(TipoAlbaranesCompra, 15);
            EXPECT_FALSE(albaran.value(QStringLiteral("Facturado")).toBool());
            EXPECT_EQ(albaran.value(QStringLiteral("Documento")).toString(), "");
            // Note 15 is stored anew in the next pass, whichever type or answer comes then.
            AlmacenDocumentos(base_datos(), TipoAlbaranesCompra).elimina(15);
            v->parentWidget()->close();
            procesa();
        }
    }
}

TEST_F(FacturaCompra, F8PrintsTheChosenPaymentThroughItsTablesFirstFormatAndNoneOfADocumentBeingEntered)
{
    for (const QString& tipo : Tipos) {
        SCOPED_TRACE(tipo.toStdString());
        const QString tabla = tipo_documento(tipo).tabla_tesoreria;
        DocumentoPrueba(tipo).numero(1).linea(QStringLiteral("1001"), 1, 10, 0).guarda();
        recibos(tipo, 1, {4, 6});
        // Stored with the higher code first, so that "first format" can only be met by the lowest
        // code: 4 is expected although 7 was inserted before it.
        for (int codigo : {7, 4})
            inserta(TablaFormatos, {{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Descripcion"), QStringLiteral("Pago")},
                                    {QStringLiteral("Fichero"), tabla}});
        frmFacCompras* v = abre_factura(tipo);
        ASSERT_EQ(v->numero_filas(0), 2);
        QStringList impresion;
        // Set before the key is pressed, so that the print request is noted in `impresion`. What
        // is compared is the table, the format's code and the payment's number within the
        // document.
        apunta_impresiones(impresion);
        // Row 1 is the second payment, hence the "2" expected. Choosing the first row would not
        // show whether the selection is followed.
        v->lista_filas(0)->setCurrentIndex(v->lista_filas(0)->model()->index(1, 0));
        activa();
        pulsa(Qt::Key_F8);
        procesa();
        EXPECT_EQ(impresion, (QStringList{tabla, QStringLiteral("4"), QStringLiteral("2")}));

        // A document being entered has no payment stored yet.
        v->nuevo_registro();
        // A row is put in the list by hand so that there is a payment to choose; the refusal must
        // then come from the document not being saved, and not from an empty list.
        v->pon_filas(0, {{QStringLiteral("3")}});
        g().mostrados.clear();
        v->btnBuscar(10)->click();
        const QString s = v->descripcion().singular;
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("No existe ninguna ") + s + QStringLiteral(" activa.\nDebe de guardar la ") +
                                            s + QStringLiteral(" que se está creando.")});
        v->cancela_registro();
        v->parentWidget()->close();
        procesa();
        // The formats of both types share one table, and the next pass inserts codes 7 and 4
        // again.
        ejecuta(base_datos(), QStringLiteral("DELETE FROM \"%1\"").arg(TablaFormatos));
    }
}

// ---------------------------------------------------------------- nothing typed lost

TEST_F(FacturaCompra, AnEditedInvoiceIsAskedAboutAndARefusedSaveStopsTheMove)
{
    for (const QString& tipo : Tipos) {
        SCOPED_TRACE(tipo.toStdString());
        DocumentoPrueba(TipoAlbaranesCompra).numero(15).linea(QStringLiteral("2002"), 3, 1).guarda();
        DocumentoPrueba(tipo).numero(1).linea(QStringLiteral("1001"), 1, 1).guarda();
        // The window opens on the last document, so the test goes to number 1 first and then moves
        // on to this one, which takes in the delivery note and so refuses to be saved after an
        // edit.
        DocumentoPrueba(tipo).numero(2).linea(QStringLiteral("ALBARAN15"), 1, 0).linea(QStringLiteral("1001"), 2, 1).guarda();
        frmFacCompras* v = abre_factura(tipo);
        v->mueve_primero();
        ASSERT_EQ(v->numero_mostrado(), 1);
        // An edit, dropped with No: the move goes on.
        confirma_en(v->bdCampo(20), QStringLiteral("5"));
        ASSERT_TRUE(v->Modificado());
        g().mostrados.clear();
        g().responde(Respuesta::No);
        v->ejecuta_boton(QStringLiteral("siguiente"));
        EXPECT_EQ(g().textos(), QStringList{v->mensaje_modificado()});
        EXPECT_EQ(v->numero_mostrado(), 2);
        // The one made from a delivery note cannot be changed: Yes is refused and the window stays.
        confirma_en(v->bdCampo(20), QStringLiteral("5"));
        // Cleared so that the two messages below are known to come from this move: the question
        // first, then the refusal once Yes has tried to save. The window must stay on number 2
        // with the edit still there, or what was typed would be lost.
        g().mostrados.clear();
        g().responde(Respuesta::Si);
        v->ejecuta_boton(QStringLiteral("anterior"));
        EXPECT_EQ(g().textos(), (QStringList{v->mensaje_modificado(),
                                             QStringLiteral("Imposible modificar una factura hecha a partir de albaranes.")}));
        EXPECT_EQ(v->numero_mostrado(), 2);
        EXPECT_TRUE(v->Modificado());
        v->cancela_registro();
        v->parentWidget()->close();
        procesa();
        // Both documents and the note are removed, as note 15 is stored again for the other type.
        AlmacenDocumentos(base_datos(), tipo).elimina(2);
        AlmacenDocumentos(base_datos(), tipo).elimina(1);
        AlmacenDocumentos(base_datos(), TipoAlbaranesCompra).elimina(15);
    }
}

TEST_F(FacturaCompra, APastedConditionInTheNumberBoxFindsNothingAndChangesNothing)
{
    for (const QString& tipo : Tipos) {
        SCOPED_TRACE(tipo.toStdString());
        DocumentoPrueba(tipo).numero(1).linea(QStringLiteral("1001"), 1, 1).guarda();
        const QStringList antes = estado_documentos(tipo_documento(tipo));
        frmFacCompras* v = abre_factura(tipo);
        v->nuevo_registro();
        v->bdCampo(0)->setFocus(Qt::TabFocusReason);
        procesa();
        // insert on a line edit replaces the selected text and puts the whole string in at once,
        // as a paste does, without going through single key presses. Leaving the box with the tab
        // key then makes the window act on the number.
        v->bdCampo(0)->selectAll();
        v->bdCampo(0)->insert(QStringLiteral("1 or 1"));
        tab();
        procesa();
        // Document 1 exists, so a condition that held for every row would have brought it up and
        // ended the entry. Still being in a new document, with the store unchanged, shows that it
        // did not.
        EXPECT_TRUE(v->Anadiendo());
        EXPECT_FALSE(v->bdCampo(0)->text().contains(QStringLiteral("or")));
        EXPECT_EQ(estado_documentos(tipo_documento(tipo)), antes);
        v->cancela_registro();
        v->parentWidget()->close();
        procesa();
    }
}

// ---------------------------------------------------------------- delivery notes and serie B

TEST_F(FacturaCompra, ADeliveryNoteInPesetasIsShownInTheInvoicesEuros)
{
    for (const QString& tipo : Tipos) {
        SCOPED_TRACE(tipo.toStdString());
        // 2 units at 1.664 pesetas: 10,00 euros.
        DocumentoPrueba(TipoAlbaranesCompra).numero(15).moneda(1).fecha(QDate(2004, 2, 3)).linea(QStringLiteral("2002"), 2, 1664, 0).guarda();
        DocumentoPrueba(tipo).numero(1).linea(QStringLiteral("ALBARAN15"), 1, 0).linea(QStringLiteral("1001"), 1, 5, 0).guarda();
        frmFacCompras* v = abre_factura(tipo);
        // Two stored lines become three rows: row 0 is the note's heading in bold, row 1 the
        // note's own line brought in with its price converted, and row 2 the invoice's line,
        // pushed down by one.
        const ModeloLineas& m = *v->gridArticulos()->modelo();
        EXPECT_EQ(m.texto(0, columna_factura::Descripcion), "Albarán nº 15 del 03-02-2004");
        EXPECT_TRUE(m.data(m.index(0, columna_factura::Descripcion), Qt::FontRole).value<QFont>().bold());
        EXPECT_FALSE(m.data(m.index(1, columna_factura::Descripcion), Qt::FontRole).value<QFont>().bold());
        EXPECT_EQ(m.texto(1, columna_factura::Articulo), "2002");
        EXPECT_EQ(m.texto(1, columna_factura::Precio), "10,00");
        EXPECT_EQ(m.texto(2, columna_factura::Articulo), "1001");
        EXPECT_EQ(v->etiImportes(8)->text(), "25,00");
        v->parentWidget()->close();
        procesa();
        AlmacenDocumentos(base_datos(), tipo).elimina(1);
        AlmacenDocumentos(base_datos(), TipoAlbaranesCompra).elimina(15);
    }
}

TEST_F(FacturaCompra, NotesWorkTheSameWithSerieBOff)
{
    // Has to come before the window is opened, since SetUp has turned it on.
    vp().ModoBActivo = false;
    DocumentoPrueba(TipoNotasCompra).numero(4).linea(QStringLiteral("1001"), 1, 1).guarda();
    frmFacCompras* v = abre_factura(TipoNotasCompra);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->numero_mostrado(), 4);
    // Read after number 4 is stored, so the one unit expected on top comes from the note saved
    // here and from nothing else.
    const double antes = stock(QStringLiteral("1001"));
    v->nuevo_registro();
    en_casilla(4, QStringLiteral("1"));
    escanea(QStringLiteral("1001"));
    ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
    EXPECT_EQ(v->numero_mostrado(), 5);
    EXPECT_EQ(stock(QStringLiteral("1001")), antes + 1);
}

// Run under Xvfb with TPV_CAPTURAS set to a folder: the window at 1280x800, for checking by eye.
TEST_F(FacturaCompra, DISABLED_Screenshots)
{
    const QString carpeta = carpeta_capturas();
    if (carpeta.isEmpty())
        GTEST_SKIP();
    documento_capturas(TipoFacturasCompra).guarda();
    // The payments belong to number 27, one of them paid, so that the pictures show both states.
    recibos(TipoFacturasCompra, 27, {4.0, 4.0, 5.37}, 1);
    frmFacCompras* v = abre_factura(TipoFacturasCompra);
    v->parentWidget()->showMaximized();
    captura(carpeta, QStringLiteral("factura_compra_generales.png"));
    // Tab 0 is already in the first picture, taken as the window opens; these add the other two
    // under their index.
    for (int i : {1, 2}) {
        v->tabFichero()->setCurrentIndex(i);
        captura(carpeta, QStringLiteral("factura_compra_pestana%1.png").arg(i));
    }
}

}  // namespace

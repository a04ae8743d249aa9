// The invoicing runs through their windows: three of five pending delivery notes chosen into one
// invoice (the other two stay pending), each invoice type with its mark, its receipts or payments
// adding up to the total shown, which is the total kept; one invoice per article of the chosen
// notes; a note invoiced meanwhile through another connection refused by the save, the window
// keeping the invoice (also when the leaving question's Yes asked for the save); leaving the party
// box unchanged keeping the choice; the announcement asked only once the invoice is stored; and
// the general run over three customers with a skip that empties what was typed, a refused
// invoicing that stops the run, and a customer missing from "Clientes".

#include "documents/tercero_prueba.h"

#include "documents/facturar_albaranes.h"
#include "platform/dialogos.h"
#include "rules/numeros/conversiones.h"
#include "rules/operaciones/facturacion_albaranes.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/registro_ventanas.h"
#include "support/dialogos_guion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include <functional>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Fixture that fills the database with parties, tax, payment terms and articles, registers the
// invoicing windows and reads back what they store. A test usually lays down pending notes with
// albaran(), opens a window, types a party in box 4, chooses notes, saves, and compares the
// window's lists and labels with the tables. The window being tested is held in tercero_, which
// becomes null once that window has closed, so the helpers and tests all work on one open window
// at a time.
class FacturarAlbaranes : public TerceroPrueba {
protected:
    void SetUp() override
    {
        TerceroPrueba::SetUp();
        cifras_documentos();
        // Two payments of 50 % each, at 30 and 60 days. The parties below carry these terms, which
        // is why the tests expect two receipts for an invoice and can check that the halves add up
        // to the total with no cent lost.
        inserta(QStringLiteral("Formas de Pago"), {{QStringLiteral("Codigo"), 1},
                                                   {QStringLiteral("Nombre"), QStringLiteral("30 y 60 días")},
                                                   {QStringLiteral("Numero Pagos"), 2},
                                                   {QStringLiteral("Dias Pago 1"), 30},
                                                   {QStringLiteral("Porcentaje Pago 1"), 50},
                                                   {QStringLiteral("Dias Pago 2"), 60},
                                                   {QStringLiteral("Porcentaje Pago 2"), 50}});
        const QVariantMap paga{{QStringLiteral("Forma de Pago"), 1}};
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Bar Pepe"), paga);
        inserta_parte(QStringLiteral("Clientes"), 2, QStringLiteral("Casa Luis"), paga);
        inserta_parte(QStringLiteral("Clientes"), 3, QStringLiteral("Ultramarinos Sol"), paga);
        // The sole supplier seeded, so the purchase cases have to use party 1, while the sales
        // cases can spread over customers 1 to 3.
        inserta_parte(QStringLiteral("Proveedores"), 1, QStringLiteral("Almacenes Norte"), paga);
        inserta(QStringLiteral("Tipos de Impuestos"),
                {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nombre"), QStringLiteral("General")}, {QStringLiteral("IVA"), 21}});
        inserta(QStringLiteral("Tabla Descuentos"), {});
        // The price of 1.0 differs from the prices the tests give in their lines, so a total
        // worked out from the article card instead of the note would show up as wrong.
        for (const char* ref : {"1001", "2002", "3003"})
            inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QString::fromUtf8(ref)},
                                                  {QStringLiteral("Descripcion"), QStringLiteral("Artículo ") + QString::fromUtf8(ref)},
                                                  {QStringLiteral("PVP 1"), 1.0},
                                                  {QStringLiteral("Tipo Impuesto"), 1},
                                                  {QStringLiteral("Stock"), 100},
                                                  {QStringLiteral("No Avisar Stock"), true}});
        registra_ventanas_facturar_albaranes();
    }
    void TearDown() override
    {
        // The window goes first, while its registration and the base fixture's set-up still exist;
        // the names registered in SetUp are then taken out so that the next test can register them
        // again.
        cierra();
        for (const char* v : {"frmFacturarCliente", "frmFacturarTodo", "frmFacturarProveedor"})
            quita_ventana(QString::fromUtf8(v));
        TerceroPrueba::TearDown();
    }

    // Delivery note `numero` of `tipo` for party `tercero`: `cantidad` of `articulo` at `precio`,
    // with `gastos` of expenses.
    static void albaran(const QString& tipo, std::int32_t numero, std::int32_t tercero, const QString& articulo = QStringLiteral("1001"),
                        double cantidad = 2, double precio = 10.05, double gastos = 0)
    {
        DocumentoPrueba d(tipo, tercero);
        d.numero(numero).linea(articulo, cantidad, precio);
        // With no expenses the field is not written at all, so the note keeps whatever the
        // document builder gives it by default.
        if (gastos != 0)
            d.campo(QStringLiteral("Gastos"), gastos);
        d.guarda();
    }
    // Window `ventana` of type `tipo` opened, a new invoice started.
    template <class V>
    V* abre(const char* ventana, const QString& tipo)
    {
        // tercero_ is about to be replaced, so a window left from an earlier round of the same
        // test is closed before the new one opens.
        cierra();
        abre_tercero(QString::fromUtf8(ventana), tipo, {}, false);
        auto* v = dynamic_cast<V*>(tercero_.data());
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded here and null is returned, so callers must do their own ASSERT_NE before using
        // the pointer.
        EXPECT_NE(v, nullptr);
        if (v) {
            v->ejecuta_boton(QStringLiteral("añadir"));
            procesa();
        }
        return v;
    }
    // Note `numero` chosen among those available.
    template <class V>
    static void elige(V* v, std::int32_t numero)
    {
        // The note is found by the text of column 0, its number, and made the current row, because
        // agrega() takes no argument and works on the row selected. The chosen note then leaves
        // this list, so the loop must return at once and not go on with the old row count.
        QAbstractItemModel* m = v->gridAlbaranesDisponibles()->model();
        for (int f = 0; f < m->rowCount(); ++f)
            if (m->index(f, 0).data().toString() == QString::number(numero)) {
                v->gridAlbaranesDisponibles()->setCurrentIndex(m->index(f, 0));
                v->agrega();
                return;
            }
        // This records a failure without stopping the test, so later checks on the chosen list may
        // fail as well; this message is the one to read first.
        ADD_FAILURE() << "note " << numero << " not available";
    }
    static QStringList numeros(QTreeView* lista)
    {
        QStringList r;
        for (int f = 0; f < lista->model()->rowCount(); ++f)
            r << lista->model()->index(f, 0).data().toString();
        return r;
    }
    static QStringList lineas(const QString& tipo, std::int32_t numero)
    {
        // For an invoice made from whole notes this gives one entry per note, "ALBARAN" followed
        // by its number: choosing 4, 2 and 1 gives ALBARAN4, ALBARAN2, ALBARAN1. For a delivery
        // note it gives the article references. The order by line is what lets the tests check the
        // order of choice.
        return filas_texto(QStringLiteral("SELECT \"Articulo\" FROM \"Lineas %1\" WHERE \"Numero\" = %2 ORDER BY \"Linea\"").arg(tipo).arg(numero));
    }
    static double suma_recibos(const QString& tipo, std::int32_t numero)
    {
        // The treasury table comes from the descriptor of the type, so the same query serves
        // receipts and payments. A table name cannot be a bound value and is put into the text,
        // while the number is bound. With no rows the SUM is null, which reads as 0.
        return primera_fila(QStringLiteral("SELECT SUM(\"Importe\") AS s FROM \"%1\" WHERE \"Factura\" = ?").arg(tipo_documento(tipo).tabla_tesoreria),
                            {numero})
            .value(QStringLiteral("s"))
            .toDouble();
    }
    static int recibos_de(const QString& tipo, std::int32_t numero)
    {
        return primera_fila(QStringLiteral("SELECT COUNT(*) AS n FROM \"%1\" WHERE \"Factura\" = ?").arg(tipo_documento(tipo).tabla_tesoreria),
                            {numero})
            .value(QStringLiteral("n"))
            .toInt();
    }
    // What the receipts list previews: its amounts added up.
    double suma_prevista() const
    {
        // The amounts are parsed from the text of column 2, so this adds up the rounded figures
        // the operator sees. That is why it can be compared with the displayed total to 1e-9: a
        // cent lost in the split would not pass.
        double s = 0;
        for (int f = 0; f < tercero_->numero_filas(0); ++f)
            s += a_doble(tercero_->texto_fila(0, f, 2));
        return s;
    }
    // Another till invoices the sales note `albaran` of customer 1 into document `numero` of
    // `tipo`, through a connection of its own.
    static void en_otro_puesto(const QString& tipo, std::int32_t numero, std::int32_t albaran)
    {
        // The invoicing rule is called directly on a second connection to the same database, so
        // the open window gets no notice and still lists the note as pending. The customer is
        // fixed at 1, so the note passed in has to belong to that customer.
        ConexionPrivada otro_puesto(base_datos().databaseName());
        Facturacion f;
        f.tipo_factura = tipo;
        f.cabecera.numero = numero;
        f.cabecera.fecha = QDate(2025, 3, 20);
        f.cabecera.tercero = 1;
        f.albaranes = {albaran};
        f.marca = QStringLiteral("En otro puesto nº ");
        factura_albaranes(otro_puesto, f);
    }
    double total_mostrado() const { return a_doble(tercero_->etiImportes(8)->text()); }
    void imprimir(QComboBox* opciones, const char* eleccion)
    {
        // A fatal assertion in a helper leaves the helper and not the test that called it. Note
        // also that setCurrentText() on a combo that is not editable changes nothing when no item
        // has that text, so the choice must match an item exactly.
        ASSERT_NE(opciones, nullptr);
        opciones->setCurrentText(QString::fromUtf8(eleccion));
    }
};

// Each window and type, with its notes, caption, mark and treasury.
struct Caso {
    const char* ventana;
    QString tipo;
    QString tipo_albaran;
    const char* titulo;
    const char* marca;
    // Decides the party used, whether column 3 of the chosen list is shown, and the wording of the
    // announcement.
    bool proveedor;
};

// The position in this table matters: the test derives note numbers and customers from it. The two
// sales cases share the delivery note table, so reordering or adding cases must keep their numbers
// and customers apart.
const Caso casos[] = {
    {"frmFacturarCliente", TipoFacturasVenta, TipoAlbaranesVenta, "Facturar un cliente", "En Factura de Venta nº 1", false},
    {"frmFacturarCliente", TipoNotasVenta, TipoAlbaranesVenta, "Generar Notas de Venta con Albaranes", "En Nota de Venta nº 1", false},
    {"frmFacturarProveedor", TipoFacturasCompra, TipoAlbaranesCompra, "Registrar Albaranes de un Proveedor", "En Factura Compra nº 1",
     true},
};

template <class V>
void en_ventana(VentanaTercero* t, V&& f)
{
    // The callable is instantiated for both window classes, so a generic lambda passed here must
    // compile against each of them even though one branch runs. A null window fails both casts and
    // ends in the recorded failure.
    if (auto* c = dynamic_cast<frmFacturarCliente*>(t))
        f(*c);
    else if (auto* p = dynamic_cast<frmFacturarProveedor*>(t))
        f(*p);
    else
        ADD_FAILURE() << "not an invoicing window";
}

TEST_F(FacturarAlbaranes, TheMenuEntriesOpenEachWindowWithNoInvoiceAndOnlyTheCommandsOfANewOne)
{
    const struct {
        const char* entrada;
        const char* ventana;
        const char* titulo;
        QStringList barra;
    } entradas[] = {
        {"mnuVenFacCliente", "frmFacturarCliente", "Facturar un cliente", {"guardar", "cancelar", "añadir", "ayuda", "salir"}},
        {"mnuVenFacGeneral", "frmFacturarTodo", "Facturación General", {"ayuda", "salir"}},
        {"mnuComRegistrar", "frmFacturarProveedor", "Registrar Albaranes de un Proveedor", {"guardar", "cancelar", "añadir", "ayuda", "salir"}},
    };
    // A stored invoice of each side is never shown.
    DocumentoPrueba(TipoFacturasVenta).numero(7).linea(QStringLiteral("1001"), 1, 2).guarda();
    // Number 7 on both sides serves two checks: an opened window must not show it, and a new
    // invoice must then propose 7 + 1 = 8, also in the purchase window, which has its own
    // numbering.
    DocumentoPrueba(TipoFacturasCompra).numero(7).linea(QStringLiteral("1001"), 1, 2).guarda();
    for (const auto& e : entradas) {
        SCOPED_TRACE(e.ventana);
        cierra();
        QWidget* w = abre_entrada(e.entrada);
        tercero_ = qobject_cast<VentanaTercero*>(w);
        ASSERT_NE(tercero_, nullptr);
        EXPECT_EQ(w->objectName(), QString::fromUtf8(e.ventana));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(e.titulo));
        EXPECT_EQ(tercero_->descripcion().barra, e.barra);
        EXPECT_FALSE(tercero_->gridArticulos()->isVisibleTo(w));
        EXPECT_EQ(tercero_->numero_mostrado(), 0);
        EXPECT_TRUE(tercero_->bdCampo(0)->text().isEmpty());
        // The party box cannot be used until an invoice has been started, so the tests must run
        // "añadir" before typing a customer or supplier.
        EXPECT_FALSE(tercero_->bdCampo(4)->isEnabled());
        // Ctrl+D starts a new invoice under the next number, dated today.
        QKeyEvent ctrl_d(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
        // sendEvent() delivers the key before returning, so the event may live on the stack;
        // procesa() then lets through what the window has queued in answer.
        QApplication::sendEvent(tercero_, &ctrl_d);
        procesa();
        EXPECT_TRUE(tercero_->Anadiendo());
        EXPECT_EQ(tercero_->bdCampo(0)->text(), "8");
        EXPECT_EQ(tercero_->bdCampo(1)->text(), formatea(QVariant(QDate::currentDate())));
        tercero_->cancela_registro();
    }
}

TEST_F(FacturarAlbaranes, ThreeOfFiveNotesMakeOneDocumentOfEachTypeWhoseReceiptsAddUpToTheTotalShownAndKept)
{
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        // Five notes of their own for each case (the sales cases share the notes' table); the
        // second has expenses, which the invoice carries.
        const int k = int(&c - casos);
        // The sales cases get customers 1 and 2, so notes 3 and 5 left pending by the first case
        // do not turn up in the list of the second. Suppliers are another table, and party 1 can
        // be used again.
        const std::int32_t tercero = c.proveedor ? 1 : k + 1;
        // Gives notes 1 to 5 for the first case, 11 to 15 for the second and 21 to 25 for the
        // third, so no number is repeated in the shared sales table.
        const auto nota = [k](int i) { return 10 * k + i; };
        // Note i holds i units at 10,05, so each note has a different total and a wrong choice
        // changes the sum. Notes 4, 2 and 1 together hold 7 units, 70,35 before tax and the 3,50
        // of expenses.
        for (int i = 1; i <= 5; ++i)
            albaran(c.tipo_albaran, nota(i), tercero, QStringLiteral("1001"), i, 10.05, i == 2 ? 3.5 : 0);
        const QString t = QString::number(tercero);
        cierra();
        abre_tercero(QString::fromUtf8(c.ventana), c.tipo, {}, false);
        ASSERT_NE(tercero_, nullptr);
        EXPECT_EQ(tercero_->windowTitle(), QString::fromUtf8(c.titulo));
        // It opens with no invoice shown, not the last stored one.
        EXPECT_FALSE(tercero_->Anadiendo());
        EXPECT_TRUE(tercero_->bdCampo(0)->text().isEmpty());
        tercero_->ejecuta_boton(QStringLiteral("añadir"));
        procesa();
        EXPECT_EQ(tercero_->bdCampo(0)->text(), "1");
        // Leaving the party box fills the list of available notes with the pending ones of that
        // party, so nothing can be chosen before this step.
        en_casilla(4, t);
        // The kept totals of some of the notes, added up.
        const auto guardado = [&](std::initializer_list<int> is) {
            double s = 0;
            for (int i : is)
                s += cabecera(c.tipo_albaran, nota(i)).value(QStringLiteral("Total Documento")).toDouble();
            return s;
        };
        const auto lista = [&](std::initializer_list<int> is) {
            QStringList r;
            for (int i : is)
                r << QString::number(nota(i));
            return r;
        };
        en_ventana(tercero_, [&](auto& v) {
            EXPECT_EQ(numeros(v.gridAlbaranesDisponibles()), lista({1, 2, 3, 4, 5}));
            EXPECT_EQ(v.etiSumaDisponibles()->text(), formatea(QVariant(guardado({1, 2, 3, 4, 5})), Euros));
            EXPECT_FALSE(v.btnQuitar()->isEnabled());
            // The order 4, 2, 1 is neither that of the numbers nor that of the list, so the checks
            // on the chosen list and on the stored lines can tell the order of choice from a
            // sorted one.
            elige(&v, nota(4));
            elige(&v, nota(2));
            elige(&v, nota(1));
            EXPECT_EQ(numeros(v.gridAlbaranesSeleccionados()), lista({4, 2, 1}));
            EXPECT_EQ(numeros(v.gridAlbaranesDisponibles()), lista({3, 5}));
            EXPECT_EQ(v.etiSumaDisponibles()->text(), formatea(QVariant(guardado({3, 5})), Euros));
            EXPECT_EQ(v.gridAlbaranesSeleccionados()->isColumnHidden(3), !c.proveedor);
            // The lambda serves both window classes and a window may return no print combo, so
            // null is passed over here. Where there is one, "No" keeps the print question out of
            // the announcement compared further down.
            if (auto* o = v.comOpcionesImpresion())
                o->setCurrentText(QStringLiteral("No"));
        });
        // Of the chosen notes, 2 alone has expenses, so the box must show exactly its 3,50.
        EXPECT_EQ(tercero_->bdCampo(21)->text(), "3,50");
        const double total = total_mostrado();
        // What the three notes add up to (the tax on their joint base may round a cent apart).
        EXPECT_NEAR(total, guardado({4, 2, 1}), 0.011);
        EXPECT_NEAR(suma_prevista(), total, 1e-9);
        EXPECT_EQ(tercero_->numero_filas(0), 2);
        EXPECT_EQ(tercero_->etiImportes(9)->text(), tercero_->etiImportes(8)->text());
        EXPECT_EQ(tercero_->etiImportes(10)->text(), "0,00");

        // Emptied just before the save, so that the comparison below covers the boxes shown by the
        // save and nothing from before it.
        g().mostrados.clear();
        tercero_->ejecuta_boton(QStringLiteral("guardar"));
        procesa();
        EXPECT_EQ(g().textos(), QStringList({c.proveedor ? "Factura de Compra nº 1 creada correctamente." : "Factura nº 1 creada correctamente."}));
        // Stored: the notes in the order chosen, the total shown kept, the receipts covering it.
        EXPECT_EQ(lineas(c.tipo, 1), QStringList({QStringLiteral("ALBARAN%1").arg(nota(4)), QStringLiteral("ALBARAN%1").arg(nota(2)),
                                                  QStringLiteral("ALBARAN%1").arg(nota(1))}));
        EXPECT_NEAR(cabecera(c.tipo, 1).value(QStringLiteral("Total Documento")).toDouble(), total, 1e-9);
        EXPECT_EQ(recibos_de(c.tipo, 1), 2);
        EXPECT_NEAR(suma_recibos(c.tipo, 1), total, 1e-6);
        for (int i = 1; i <= 5; ++i) {
            const QVariantMap a = cabecera(c.tipo_albaran, nota(i));
            // The two notes left out must keep both an unset flag and an empty mark; checking the
            // flag alone would miss a mark written to a note that was not invoiced.
            const bool tomado = i == 1 || i == 2 || i == 4;
            EXPECT_EQ(a.value(QStringLiteral("Facturado")).toBool(), tomado) << i;
            EXPECT_EQ(a.value(QStringLiteral("Documento")).toString(), tomado ? QString::fromUtf8(c.marca) : QString()) << i;
        }
        // The window is back to none; the same party now lists only what is still pending, with
        // its lines untouched.
        EXPECT_FALSE(tercero_->Anadiendo());
        EXPECT_TRUE(tercero_->bdCampo(0)->text().isEmpty());
        tercero_->ejecuta_boton(QStringLiteral("añadir"));
        procesa();
        // Number 1 is now stored, so the next proposal moves on to 2.
        EXPECT_EQ(tercero_->bdCampo(0)->text(), "2");
        en_casilla(4, t);
        en_ventana(tercero_, [&](auto& v) {
            EXPECT_EQ(numeros(v.gridAlbaranesDisponibles()), lista({3, 5}));
            EXPECT_TRUE(v.elegidos().empty());
        });
        EXPECT_EQ(lineas(c.tipo_albaran, nota(3)), QStringList({"1001"}));
        cierra();
    }
}

TEST_F(FacturarAlbaranes, ANoteKeptInPesetasCountsConvertedInTheTotalShownAndKept)
{
    albaran(TipoAlbaranesVenta, 1, 1, QStringLiteral("1001"), 3, 10.01);
    // The last argument of linea() is a tax rate of 10 %, unlike the 21 % of the article's own tax
    // type, so the invoice has to join two rates as well as two currencies.
    DocumentoPrueba(TipoAlbaranesVenta, 1).numero(2).moneda(1).linea(QStringLiteral("2002"), 2, 1000, 10).campo(QStringLiteral("Portes"), 500).guarda();
    auto* v = abre<frmFacturarCliente>("frmFacturarCliente", TipoFacturasVenta);
    ASSERT_NE(v, nullptr);
    en_casilla(4, QStringLiteral("1"));
    v->agrega_todos();
    imprimir(v->comOpcionesImpresion(), "No");
    // The carriage of the note in pesetas, in euros.
    EXPECT_EQ(v->bdCampo(22)->text(), formatea(QVariant(500 / 166.386), Euros));
    // Note 1 gives 3 x 10,01 = 30,03, with 21 % about 36,34. Note 2 gives 2 x 1.000 = 2.000
    // pesetas, 2.200 with 10 %, and 2.700 with the untaxed carriage, which at 166,386 pesetas to
    // the euro is about 16,23. The total is about 52,56; the last check leaves room for one cent
    // of rounding.
    const double total = total_mostrado();
    EXPECT_NEAR(suma_prevista(), total, 1e-9);
    v->ejecuta_boton(QStringLiteral("guardar"));
    procesa();
    EXPECT_NEAR(cabecera(TipoFacturasVenta, 1).value(QStringLiteral("Total Documento")).toDouble(), total, 1e-9);
    EXPECT_NEAR(suma_recibos(TipoFacturasVenta, 1), total, 1e-6);
    // 3 x 10,01 at 21 %, and 2 x 1.000 pesetas at 10 % with 500 of carriage, in euros.
    EXPECT_NEAR(total, 30.03 * 1.21 + (2000 * 1.10 + 500) / 166.386, 0.011);
}

TEST_F(FacturarAlbaranes, OneInvoicePerArticleOfTheChosenNotesOnlyEachAnnounced)
{
    // Note 1 holds 2002 and 1001, note 2 holds 1001 again; note 3, left out, holds 3003.
    DocumentoPrueba(TipoAlbaranesVenta, 1).numero(1).linea(QStringLiteral("2002"), 1, 4).linea(QStringLiteral("1001"), 2, 10).guarda();
    albaran(TipoAlbaranesVenta, 2, 1, QStringLiteral("1001"), 3, 10);
    albaran(TipoAlbaranesVenta, 3, 1, QStringLiteral("3003"), 1, 7);
    auto* v = abre<frmFacturarCliente>("frmFacturarCliente", TipoFacturasVenta);
    ASSERT_NE(v, nullptr);
    en_casilla(4, QStringLiteral("1"));
    // The chosen notes hold 1001 twice (2 and 3 units) and 2002 once (1 unit). Grouped by article
    // they give invoice 1 with quantities 2 and 3 and invoice 2 with quantity 1, although 2002 is
    // the first line of note 1.
    elige(v, 1);
    elige(v, 2);
    v->chkArticulo()->setChecked(true);
    imprimir(v->comOpcionesImpresion(), "No");
    g().mostrados.clear();
    v->ejecuta_boton(QStringLiteral("guardar"));
    procesa();
    // One invoice per article, in code order, each announced once it is all stored.
    EXPECT_EQ(g().textos(), QStringList({"Factura nº 1 creada correctamente.", "Factura nº 2 creada correctamente."}));
    EXPECT_EQ(filas_texto(QStringLiteral("SELECT \"Numero\" FROM \"Cabecera Facturas de Venta\" ORDER BY \"Numero\"")), QStringList({"1", "2"}));
    // Lines with quantity zero are left out, so that the comparison is about the article lines
    // alone.
    EXPECT_EQ(filas_texto(QStringLiteral("SELECT \"Cantidad\" FROM \"Lineas Facturas de Venta\" WHERE \"Numero\" = 1 AND \"Cantidad\" <> 0 "
                                         "ORDER BY \"Linea\"")),
              QStringList({"2", "3"}));
    EXPECT_EQ(filas_texto(QStringLiteral("SELECT \"Cantidad\" FROM \"Lineas Facturas de Venta\" WHERE \"Numero\" = 2 AND \"Cantidad\" <> 0")),
              QStringList({"1"}));
    // In this mode the mark carries no invoice number: note 1 is split between invoices 1 and 2,
    // so no single number would describe it.
    for (int n : {1, 2})
        EXPECT_EQ(cabecera(TipoAlbaranesVenta, n).value(QStringLiteral("Documento")).toString(), "FACTURADO") << n;
    EXPECT_FALSE(cabecera(TipoAlbaranesVenta, 3).value(QStringLiteral("Facturado")).toBool());
    // Each invoice is compared with its own receipts, since a grand total could match even with an
    // amount put on the wrong invoice.
    for (int n : {1, 2})
        EXPECT_NEAR(suma_recibos(TipoFacturasVenta, n), cabecera(TipoFacturasVenta, n).value(QStringLiteral("Total Documento")).toDouble(), 1e-6);
    EXPECT_FALSE(v->Anadiendo());
    // The choice of mode stays for the next invoice.
    EXPECT_TRUE(v->chkArticulo()->isChecked());
}

TEST_F(FacturarAlbaranes, NoteInvoicedMeanwhileIsRefusedAndTheWindowKeepsTheInvoiceAlsoWhenLeaving)
{
    for (int n : {1, 2})
        albaran(TipoAlbaranesVenta, n, 1);
    auto* v = abre<frmFacturarCliente>("frmFacturarCliente", TipoFacturasVenta);
    ASSERT_NE(v, nullptr);
    en_casilla(4, QStringLiteral("1"));
    v->agrega_todos();
    EXPECT_EQ(numeros(v->gridAlbaranesSeleccionados()), QStringList({"1", "2"}));
    // Another till invoices note 2 into a note of its own meanwhile.
    en_otro_puesto(TipoNotasVenta, 1, 2);
    // Taken after the other till has finished, so any difference found later comes from this
    // window's save. The other till used a sales note, not a sales invoice, so number 1 of the
    // invoices is still free.
    const QStringList antes = estado_documentos(tipo_documento(TipoFacturasVenta));
    g().mostrados.clear();
    v->ejecuta_boton(QStringLiteral("guardar"));
    procesa();
    ASSERT_EQ(g().mostrados.size(), 1);
    // The message has to name the note that caused the refusal, here number 2.
    EXPECT_TRUE(g().ultimo()->texto.contains(QLatin1Char('2'))) << g().ultimo()->texto.toStdString();
    EXPECT_EQ(g().ultimo()->titulo, "Facturar un cliente");
    EXPECT_EQ(estado_documentos(tipo_documento(TipoFacturasVenta)), antes);
    // Note 1 was still free to invoice, yet it must stay unmarked: one refused note undoes the
    // whole save, not just its own part.
    EXPECT_FALSE(cabecera(TipoAlbaranesVenta, 1).value(QStringLiteral("Facturado")).toBool());
    // The prepared invoice stays, for the operator to mend.
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(numeros(v->gridAlbaranesSeleccionados()), QStringList({"1", "2"}));

    // Leaving, Yes to saving: the save refuses again and the window stays with the invoice.
    g().responde(Respuesta::Si);
    v->ejecuta_boton(QStringLiteral("salir"));
    procesa();
    // tercero_ turns null if the window is destroyed, whereas v is a plain pointer and would keep
    // its old value, so this is the check that tells whether the window survived.
    EXPECT_TRUE(tercero_);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(numeros(v->gridAlbaranesSeleccionados()), QStringList({"1", "2"}));
    EXPECT_EQ(estado_documentos(tipo_documento(TipoFacturasVenta)), antes);

    // Without the note taken elsewhere it goes through.
    v->gridAlbaranesSeleccionados()->setCurrentIndex(v->gridAlbaranesSeleccionados()->model()->index(1, 0));
    // quita() works on the current row, row 1, which is note 2 because the chosen notes are listed
    // as 1, 2. After it the invoice holds note 1 alone.
    v->quita();
    imprimir(v->comOpcionesImpresion(), "No");
    v->ejecuta_boton(QStringLiteral("guardar"));
    procesa();
    // The refused saves used up no number, so the invoice is stored as 1.
    EXPECT_EQ(lineas(TipoFacturasVenta, 1), QStringList({"ALBARAN1"}));
}

TEST_F(FacturarAlbaranes, AnInvoiceWithOnlyARemarkTypedAsksBeforeClosingAnUntouchedOneCloses)
{
    for (bool tecleado : {false, true}) {
        SCOPED_TRACE(tecleado ? "a remark typed, no customer nor note" : "untouched");
        auto* v = abre<frmFacturarCliente>("frmFacturarCliente", TipoFacturasVenta);
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->Anadiendo());
        if (tecleado) {
            en_casilla(5, QStringLiteral("Entregar por la tarde"));
            // The answer has to be scripted before "salir", because the question is asked while
            // that command runs.
            g().responde(Respuesta::Cancelar);
        }
        g().mostrados.clear();
        v->ejecuta_boton(QStringLiteral("salir"));
        procesa();
        // v may be read here only in the typed case, where the window is still open; the
        // conditional does not evaluate the other branch, and for the untouched invoice v points
        // to a window already gone.
        EXPECT_EQ(g().textos(), tecleado ? QStringList{v->mensaje_modificado()} : QStringList{});
        ASSERT_EQ(tercero_.isNull(), !tecleado);
        if (tecleado) {
            EXPECT_TRUE(v->Anadiendo());
            EXPECT_EQ(v->bdCampo(5)->text(), "Entregar por la tarde");
        }
    }
}

TEST_F(FacturarAlbaranes, LeavingThePartyBoxUnchangedKeepsTheChoiceAnotherPartyListsItsOwn)
{
    for (int n : {1, 2, 3})
        albaran(TipoAlbaranesVenta, n, 1);
    albaran(TipoAlbaranesVenta, 4, 2);
    auto* v = abre<frmFacturarCliente>("frmFacturarCliente", TipoFacturasVenta);
    ASSERT_NE(v, nullptr);
    en_casilla(4, QStringLiteral("1"));
    elige(v, 2);
    const QString total = tercero_->etiImportes(8)->text();
    // Typing the same code again and leaving the box must not reload the list; a reload would put
    // note 2 back among the available ones and empty the choice and the total.
    en_casilla(4, QStringLiteral("1"));
    EXPECT_EQ(numeros(v->gridAlbaranesSeleccionados()), QStringList({"2"}));
    EXPECT_EQ(numeros(v->gridAlbaranesDisponibles()), QStringList({"1", "3"}));
    EXPECT_EQ(tercero_->etiImportes(8)->text(), total);
    en_casilla(4, QStringLiteral("2"));
    EXPECT_TRUE(v->elegidos().empty());
    EXPECT_EQ(numeros(v->gridAlbaranesDisponibles()), QStringList({"4"}));
    EXPECT_EQ(tercero_->etiNombre(4)->text(), "Casa Luis");
    // A party that does not exist lists nothing.
    g().responde(Respuesta::No);
    en_casilla(4, QStringLiteral("77"));
    // The fixture has customers 1 to 3, so 77 finds none. The notes of customer 2 must also
    // disappear, or they could be invoiced to the wrong party.
    EXPECT_TRUE(v->disponibles().empty());
    EXPECT_FALSE(v->btnAgregarTodos()->isEnabled());
}

TEST_F(FacturarAlbaranes, ATakenNumberIsSaidOnLeavingItAndTheRefusedSaveProposesTheNextFree)
{
    albaran(TipoAlbaranesVenta, 1, 1);
    auto* v = abre<frmFacturarCliente>("frmFacturarCliente", TipoFacturasVenta);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->bdCampo(0)->text(), "1");
    en_casilla(4, QStringLiteral("1"));
    v->agrega_todos();
    // Another till stores invoice 1 meanwhile; the operator types 1 again.
    DocumentoPrueba(TipoFacturasVenta, 2).numero(1).linea(QStringLiteral("2002"), 1, 3).guarda();
    g().mostrados.clear();
    en_casilla(0, QStringLiteral("1"));
    EXPECT_EQ(g().textos(), QStringList({"La factura de venta nº 1 ya existe."}));
    // Nothing stored is shown: the invoice being prepared stays.
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(numeros(v->gridAlbaranesSeleccionados()), QStringList({"1"}));
    // The stored invoice 1 belongs to customer 2, so a "1" here shows that the box still has the
    // party being prepared and was not filled from the stored document.
    EXPECT_EQ(v->bdCampo(4)->text(), "1");
    imprimir(v->comOpcionesImpresion(), "No");
    // The first save stores nothing: it finds number 1 taken, changes the box to 2 and keeps the
    // invoice open. The operator sees the new number and has to save a second time.
    v->ejecuta_boton(QStringLiteral("guardar"));
    procesa();
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->bdCampo(0)->text(), "2");
    EXPECT_FALSE(cabecera(TipoAlbaranesVenta, 1).value(QStringLiteral("Facturado")).toBool());
    v->ejecuta_boton(QStringLiteral("guardar"));
    procesa();
    EXPECT_EQ(lineas(TipoFacturasVenta, 2), QStringList({"ALBARAN1"}));
    // The other till's invoice must still have its own line, which shows that the second save did
    // not write over it.
    EXPECT_EQ(lineas(TipoFacturasVenta, 1), QStringList({"2002"}));
}

// The dialog service of the test, looking at the company each time a box is shown.
class Vigia : public Dialogos {
public:
    // Takes ownership of the scripted service and of the function to call with the text of each
    // message box.
    Vigia(std::unique_ptr<Dialogos> guion, std::function<void(const QString&)> mira) : guion_(std::move(guion)), mira_(std::move(mira)) {}
    Respuesta mensaje(const QString& texto, const QString& titulo, Icono icono, Botones botones) override
    {
        // Looking comes before the call is passed on, so the function sees the data as it is while
        // the box is up, before any answer can have an effect.
        mira_(texto);
        return guion_->mensaje(texto, titulo, icono, botones);
    }
    std::optional<QString> entrada(const QString& p, const QString& t, const QString& i, bool o) override { return guion_->entrada(p, t, i, o); }
    int ejecuta(QDialog& d) override { return guion_->ejecuta(d); }
    QString abrir_fichero(const QString& t, const QString& c, const QString& f) override { return guion_->abrir_fichero(t, c, f); }
    QString guardar_fichero(const QString& t, const QString& c, const QString& f) override { return guion_->guardar_fichero(t, c, f); }

    // Public so that the test can move the scripted service out again and put it back in place
    // when it has finished watching.
    std::unique_ptr<Dialogos> guion_;

private:
    std::function<void(const QString&)> mira_;
};

TEST_F(FacturarAlbaranes, ThePrintQuestionComesOnlyOnceTheInvoiceIsStored)
{
    albaran(TipoAlbaranesVenta, 1, 1);
    auto* v = abre<frmFacturarCliente>("frmFacturarCliente", TipoFacturasVenta);
    ASSERT_NE(v, nullptr);
    en_casilla(4, QStringLiteral("1"));
    v->agrega_todos();
    EXPECT_EQ(v->comOpcionesImpresion()->currentText(), "Preguntar");
    // The watcher writes here by reference, so it must be taken out of service before this list
    // goes out of scope.
    QStringList visto;
    // Passing null hands over the service now in place, which the watcher then owns. Until the
    // watcher is installed below there is no service, so nothing in between may show a box.
    auto* vigia = new Vigia(instala_dialogos(nullptr), [&](const QString& texto) {
        // Read through a connection of its own: what is committed.
        ConexionPrivada otra(base_datos().databaseName());
        // Two digits follow the text: whether note 1 is marked as invoiced and whether invoice 1
        // exists. "11" means both were already committed when the question appeared; a question
        // asked before the commit would read "00" through this connection.
        visto << texto + QStringLiteral(" | ") +
                     QString::number(AlmacenDocumentos(otra, tipo_documento(TipoAlbaranesVenta)).lee(1)->cabecera.facturado) +
                     QString::number(AlmacenDocumentos(otra, tipo_documento(TipoFacturasVenta)).existe(1));
    });
    instala_dialogos(std::unique_ptr<Dialogos>(vigia));
    g().responde(Respuesta::No);
    v->ejecuta_boton(QStringLiteral("guardar"));
    procesa();
    // The scripted service goes back in place and the watcher is released, so vigia must not be
    // used after this line.
    instala_dialogos(std::move(vigia->guion_));
    EXPECT_EQ(visto, QStringList({"Factura nº 1 creada correctamente.\n¿Desea imprimirla ahora? | 11"}));
}

TEST_F(FacturarAlbaranes, GeneralRunSkipsWithTextsClearedInvoicesStartsAgainAndPassesOverAMissingCustomer)
{
    albaran(TipoAlbaranesVenta, 1, 1);
    albaran(TipoAlbaranesVenta, 2, 2);
    albaran(TipoAlbaranesVenta, 3, 2, QStringLiteral("2002"));
    albaran(TipoAlbaranesVenta, 4, 3);
    // Customer 9 has a note but is no customer any more.
    albaran(TipoAlbaranesVenta, 5, 9);
    // The note of customer 9 remains, so the run still comes to this code among those pending and
    // finds no customer behind it.
    ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Codigo\" = 9"));
    cierra();
    abre_tercero(QStringLiteral("frmFacturarTodo"), TipoFacturasVenta, {}, false);
    auto* v = dynamic_cast<frmFacturarTodo*>(tercero_.data());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), "Facturación General");
    EXPECT_FALSE(v->gridAlbaranesDisponibles()->isVisibleTo(v));
    EXPECT_TRUE(v->btnIniciar()->isEnabled());
    EXPECT_FALSE(v->btnFacturar()->isEnabled());
    imprimir(v->comOpcionesImpresion(), "No");
    const auto cliente = [&] { return v->bdCampo(4)->text(); };

    v->btnIniciar()->click();
    procesa();
    EXPECT_EQ(cliente(), "1");
    // In the general run the pending notes of the customer are chosen by the window itself; the
    // operator just decides whether to invoice or skip.
    EXPECT_EQ(numeros(v->gridAlbaranesSeleccionados()), QStringList({"1"}));
    EXPECT_FALSE(v->btnIniciar()->isEnabled());
    const QString numero = v->bdCampo(0)->text();
    // What is typed for a customer skipped does not go to the next one.
    for (int i : {5, 9, 10, 18, 19})
        en_casilla(i, i == 9 ? QStringLiteral("30-04-2025") : QStringLiteral("Texto de 1"));
    // Box 9 takes a date and the other four take text. All five were filled for customer 1 and
    // have to be empty when customer 2 comes up, or its invoice would carry the remarks of
    // another.
    v->btnNoFacturar()->click();
    procesa();
    EXPECT_EQ(cliente(), "2");
    EXPECT_EQ(v->etiNombre(4)->text(), "Casa Luis");
    EXPECT_EQ(numeros(v->gridAlbaranesSeleccionados()), QStringList({"2", "3"}));
    for (int i : {5, 9, 10, 18, 19})
        EXPECT_TRUE(v->bdCampo(i)->text().isEmpty()) << i;
    // A skip stores nothing, so the number proposed for customer 1 is offered again to customer 2.
    EXPECT_EQ(v->bdCampo(0)->text(), numero);

    // Invoicing customer 2 starts again from the lowest customer still pending.
    g().mostrados.clear();
    v->btnFacturar()->click();
    procesa();
    EXPECT_EQ(g().textos(), QStringList({"Factura nº 1 creada correctamente."}));
    EXPECT_EQ(lineas(TipoFacturasVenta, 1), QStringList({"ALBARAN2", "ALBARAN3"}));
    EXPECT_EQ(cabecera(TipoFacturasVenta, 1).value(QStringLiteral("Cliente")).toInt(), 2);
    // The general run writes "En Factura nº", unlike the "En Factura de Venta nº" left by the
    // single customer window.
    EXPECT_EQ(cabecera(TipoAlbaranesVenta, 3).value(QStringLiteral("Documento")).toString(), "En Factura nº 1");
    // Customer 1 was skipped but its note is still pending, so it comes up again: an invoicing
    // does not keep earlier skips, while a plain skip moves on to the next code.
    EXPECT_EQ(cliente(), "1");
    EXPECT_EQ(v->bdCampo(0)->text(), "2");

    // Skipping 1 and 3: customer 9 is said once and passed over, then the run is over.
    v->btnNoFacturar()->click();
    procesa();
    EXPECT_EQ(cliente(), "3");
    g().mostrados.clear();
    // After customer 3 comes code 9, which has no customer. One box says so, and as nobody
    // follows, a second one ends the run, hence exactly two texts.
    v->btnNoFacturar()->click();
    procesa();
    ASSERT_EQ(g().textos().size(), 2);
    EXPECT_TRUE(g().textos().first().contains(QLatin1Char('9')));
    EXPECT_EQ(g().textos().last(), "Proceso terminado.");
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_TRUE(v->btnIniciar()->isEnabled());
    EXPECT_FALSE(v->btnNoFacturar()->isEnabled());
    // Of the four codes with pending notes, customer 2 alone was invoiced, so a single number is
    // expected.
    EXPECT_EQ(filas_texto(QStringLiteral("SELECT \"Numero\" FROM \"Cabecera Facturas de Venta\"")), QStringList({"1"}));
}

TEST_F(FacturarAlbaranes, GeneralRunStopsAtACustomerWhoseInvoicingIsRefused)
{
    albaran(TipoAlbaranesVenta, 1, 1);
    albaran(TipoAlbaranesVenta, 2, 2);
    cierra();
    abre_tercero(QStringLiteral("frmFacturarTodo"), TipoFacturasVenta, {}, false);
    auto* v = dynamic_cast<frmFacturarTodo*>(tercero_.data());
    ASSERT_NE(v, nullptr);
    imprimir(v->comOpcionesImpresion(), "No");
    v->btnIniciar()->click();
    procesa();
    ASSERT_EQ(v->bdCampo(4)->text(), "1");
    // Customer 1's note is taken while the run is already showing it. Number 50 is far from the
    // one the window proposes, so the refusal is about the note and not about a repeated number.
    en_otro_puesto(TipoFacturasVenta, 50, 1);
    g().mostrados.clear();
    v->btnFacturar()->click();
    procesa();
    // The reason said, the run held at customer 1 with its invoice.
    ASSERT_EQ(g().textos().size(), 1);
    EXPECT_TRUE(g().textos().first().contains(QLatin1Char('1')));
    EXPECT_EQ(v->bdCampo(4)->text(), "1");
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_TRUE(v->btnFacturar()->isEnabled());
    // The run must not move on by itself after a refusal, so customer 2's note stays pending and
    // the other till's invoice 50 is the only one stored.
    EXPECT_FALSE(cabecera(TipoAlbaranesVenta, 2).value(QStringLiteral("Facturado")).toBool());
    EXPECT_EQ(filas_texto(QStringLiteral("SELECT \"Numero\" FROM \"Cabecera Facturas de Venta\"")), QStringList({"50"}));
}

// The DISABLED_ prefix keeps googletest from running this unless disabled tests are asked for, and
// it also needs a folder for the captures. It checks nothing; it leaves pictures to be looked at.
TEST_F(FacturarAlbaranes, DISABLED_Screenshots)
{
    const QString carpeta = carpeta_capturas();
    if (carpeta.isEmpty())
        GTEST_SKIP();
    for (int n = 1; n <= 4; ++n)
        albaran(TipoAlbaranesVenta, n, 1, n % 2 ? QStringLiteral("1001") : QStringLiteral("2002"), n, 12.5, n == 3 ? 4 : 0);
    for (int n = 1; n <= 3; ++n) {
        DocumentoPrueba d(TipoAlbaranesCompra, 1);
        d.numero(n).campo(QStringLiteral("Su Albaran"), QStringLiteral("A-%1").arg(n)).linea(QStringLiteral("1001"), 10 * n, 3.2).guarda();
    }
    const struct {
        const char* ventana;
        QString tipo;
    } ventanas[] = {{"frmFacturarCliente", TipoFacturasVenta}, {"frmFacturarProveedor", TipoFacturasCompra}};
    for (const auto& w : ventanas) {
        abre_tercero(QString::fromUtf8(w.ventana), w.tipo, {}, false);
        // The window sits inside a parent widget, and it is the parent that has to be maximized
        // for the capture to use the full size.
        tercero_->parentWidget()->showMaximized();
        tercero_->ejecuta_boton(QStringLiteral("añadir"));
        procesa();
        en_casilla(4, QStringLiteral("1"));
        en_ventana(tercero_, [&](auto& v) {
            elige(&v, 3);
            elige(&v, 1);
        });
        captura(carpeta, QString::fromUtf8(w.ventana) + QStringLiteral(".png"));
        // The last tab is chosen by counting from the end, so the receipts capture relies on that
        // tab staying last in both windows.
        tercero_->tabFichero()->setCurrentIndex(tercero_->tabFichero()->count() - 1);
        captura(carpeta, QString::fromUtf8(w.ventana) + QStringLiteral("_recibos.png"));
        cierra();
    }
    abre_tercero(QStringLiteral("frmFacturarTodo"), TipoFacturasVenta, {}, false);
    tercero_->parentWidget()->showMaximized();
    // The run is started so that the picture shows a customer with its notes instead of the empty
    // window.
    dynamic_cast<frmFacturarTodo*>(tercero_.data())->btnIniciar()->click();
    captura(carpeta, QStringLiteral("frmFacturarTodo.png"));
    cierra();
}

}  // namespace


// The documents tab in the record windows: F5 fills it and the captions follow the combo; a kind
// chosen, a box ticked or a date typed empties it; the figure of the selected rows follows the
// selection; F6 and a double click open the row's window (a row of another company is named
// instead); "[Ninguno]" opens nothing; F8 and F9 print to PDF; columns sort by value; every
// window has the tab on its documents page.
#include "stats/pestana_documentos.h"
#include "stats/pestanas_estadisticas.h"

#include "base/variables.h"
#include "companyfile/apertura.h"
#include "platform/impresoras.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/contrasenas.h"
#include "shell/vista_listado.h"
#include "support/entorno.h"
#include "support/ficha_prueba.h"
#include "support/movimientos_prueba.h"
#include "pestanas_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace tpv {
namespace {

// The ticket kind's text as a QString. The tests use it both as the combo entry to choose and as
// the ending of the header table's name.
const QString Tickets = QString::fromLatin1(TipoTickets);

// Fixture with four documents of customer 7 that the tests trace by number: ticket 2 counts 3,00,
// ticket 1 counts nothing, the invoice adds 10,00 and the paid receipt takes off 4,00, which makes
// the total of 9,00. Unsorted and unfiltered they fill rows 0 to 3 in that order, and the tests
// select by those positions, so a document added here shifts both the rows and the figures.
class PestanaDocumentosPrueba : public prueba::PestanasPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        prepara_pestanas();
        // The third value is the ticket's total and the fourth what was collected. Here 20,00 was
        // collected against 10,00, and the ticket still counts 0,00, not -10,00; the next one
        // leaves 8,00 - 5,00 = 3,00.
        ticket(1, 7, 10.0, 20.0);
        ticket(2, 7, 8.0, 5.0);
        // In pesetas (currency 1), so the fill has to convert it: 1.664 / 166,386 is listed as
        // 10,00.
        inserta(QStringLiteral("Cabecera ") + TipoFacturasVenta, {{QStringLiteral("Numero"), 1},
                                                                  {QStringLiteral("Fecha"), QDate(2025, 3, 15)},
                                                                  {QStringLiteral("Moneda"), 1},
                                                                  {QStringLiteral("Cliente"), 7},
                                                                  {QStringLiteral("Total Documento"), 1664.0}});
        // A receipt is listed by its due date, here 1 April, which keeps it out of a range that
        // ends on 31 March. Being "Pagado", it is subtracted from the balance.
        inserta(QStringLiteral("Recibos de Clientes"), {{QStringLiteral("Numero Recibo"), 1},
                                                         {QStringLiteral("Vencimiento"), QDate(2025, 4, 1)},
                                                         {QStringLiteral("Cliente"), 7},
                                                         {QStringLiteral("Importe"), 4.0},
                                                         {QStringLiteral("Moneda"), 2},
                                                         {QStringLiteral("Estado"), QStringLiteral("Pagado")}});
        // The windows a row opens, as stand-ins that keep the members they are given.
        for (const char* v : {"frmTicketVentas", "frmFacVentas", "frmDocVentas", "frmRecibosPagos"}) {
            const QString nombre = QString::fromLatin1(v);
            // The factory runs later, when a row is opened, so it captures its own copy of the
            // name; a reference would dangle once the loop moves on. Both properties start empty,
            // and abierta() reads back what the opening row put in them.
            registra_ventana(nombre, [nombre] {
                auto* w = new QWidget;
                w->setObjectName(nombre);
                w->setProperty("CodigoBusqueda", QString());
                w->setProperty("NombreDocumento", QString());
                return w;
            });
        }
    }

    // The window `ventana` on record `codigo`, its documents tab shown.
    PestanaDocumentos* abre_tab(const QString& ventana = QStringLiteral("frmClientes"),
                                const QString& codigo = QStringLiteral("7"))
    {
        return abre_pestana<PestanaDocumentos>(ventana, {{QStringLiteral("CodigoBusqueda"), codigo}}, v_);
    }

    // One string per row with the cells joined by "|", so an empty last cell shows as a trailing
    // bar, as in "Facturas de Venta|1|15-03-2025|10,00|".
    static QStringList filas(const PestanaDocumentos* p) { return filas_lista(p->lista(), QLatin1Char('|')); }
    // Both captions with their figures in a single string, so one comparison checks all four
    // labels. A blank figure still leaves its separating space, hence the two spaces in "Saldo
    // Seleccionados:  Saldo: ".
    static QString figuras(const PestanaDocumentos* p)
    {
        return p->rotuloSeleccion()->text() + QLatin1Char(' ') + p->etiSeleccion()->text() + QLatin1Char(' ') +
               p->rotuloTotal()->text() + QLatin1Char(' ') + p->etiTotal()->text();
    }
    // Replaces the selection with the given rows, counted in the order the list shows at that
    // moment. An empty list of rows only clears the selection; the current row then stays where it
    // was.
    static void selecciona(PestanaDocumentos* p, const QList<int>& filas)
    {
        QItemSelectionModel* s = p->lista()->selectionModel();
        s->clearSelection();
        for (int f : filas)
            s->select(p->lista()->model()->index(f, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The current row is set apart from the selection: NoUpdate moves it to the first of the
        // rows without dropping the others just selected.
        if (!filas.isEmpty())
            s->setCurrentIndex(p->lista()->model()->index(filas.first(), 0), QItemSelectionModel::NoUpdate);
    }
    // The window a row opened: its name and the members it was given.
    QString abierta() const
    {
        // Looks at the active window only. When that is still the record window, or there is none,
        // the result is empty, so a row that opened nothing can't be mistaken for one that did.
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        QWidget* w = s ? s->widget() : nullptr;
        if (!w || w == v_)
            return {};
        return w->objectName() + QLatin1Char(' ') + w->property("NombreDocumento").toString() + QLatin1Char(' ') +
               w->property("CodigoBusqueda").toString();
    }
    // Handed to abre_pestana() by abre_tab() to be filled in, so it refers to the window opened
    // last; a test that calls abre_tab() twice works on the second one from then on.
    FicheroMaestro* v_ = nullptr;
};

TEST_F(PestanaDocumentosPrueba, F5FillsTheListAndTheComboBoxesAndDatesEmptyIt)
{
    PestanaDocumentos* p = abre_tab();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lista()->objectName(), "lvDocumentos");
    // The tab works with the window's own combo, not a second one, and holds it among its
    // children, so a choice made through either accessor is the same choice.
    EXPECT_EQ(p->comTipDocumentos(), v_->comTipDocumentos());
    EXPECT_TRUE(p->isAncestorOf(p->comTipDocumentos()));
    EXPECT_EQ(p->comTipDocumentos()->currentText(), "[Todos]");
    EXPECT_EQ(p->lista()->filas(), 0);
    EXPECT_EQ(figuras(p), "Saldo Seleccionados:  Saldo: ");

    pulsa(Qt::Key_F5);
    // The kinds come one after another, and within the tickets the higher number is first. The
    // last cell is what was collected; the invoice and the receipt leave it empty.
    EXPECT_EQ(filas(p), QStringList({"Tickets de Venta|2|02-03-2025|8,00|5,00", "Tickets de Venta|1|01-03-2025|10,00|20,00",
                                     "Facturas de Venta|1|15-03-2025|10,00|", "Recibos de Clientes|1|01-04-2025|4,00|"}));
    // The first row is selected and gives the selection's figure: 8,00 less the 5,00 collected.
    EXPECT_EQ(figuras(p), "Saldo Seleccionados: 3,00 Saldo: 9,00");
    // 3,00 + 0,00 + 10,00 - 4,00, from ticket 2, ticket 1, the invoice and the receipt.
    EXPECT_EQ(p->cifra_total(), 9.0);

    // One kind: the captions follow at once, the list empties, F5 lists that kind alone.
    p->comTipDocumentos()->setCurrentText(Tickets);
    EXPECT_EQ(p->lista()->filas(), 0);
    EXPECT_EQ(figuras(p), "Suma Seleccionados:  Suma: ");
    EXPECT_FALSE(p->cifra_total());
    p->lista()->setFocus();
    pulsa(Qt::Key_F5);
    EXPECT_EQ(filas(p).size(), 2);
    EXPECT_EQ(p->etiTotal()->text(), "3,00");

    // The date box, typing a date, the other companies' box and another record each empty it.
    p->texDesde()->setText(QStringLiteral("01-03-2025"));
    p->texHasta()->setText(QStringLiteral("30-03-2025"));
    const std::vector<std::function<void()>> vacian{
        [p] { p->chkFecha()->click(); },
        [p] { p->texHasta()->setText(QStringLiteral("31-03-2025")); },
        [p] { p->chkIncluir()->click(); },
        [this] { v_->mueve_siguiente(); },
    };
    // Each round fills the list first, because an action on an empty list would prove nothing. The
    // actions are not undone: from the second round on the date range applies, and after the third
    // the other companies are included too.
    for (std::size_t i = 0; i < vacian.size(); ++i) {
        p->pulsa(QStringLiteral("actualizar"));
        ASSERT_GT(p->lista()->filas(), 0) << i;
        vacian[i]();
        procesa();
        EXPECT_EQ(p->lista()->filas(), 0) << i;
        EXPECT_EQ(p->etiTotal()->text(), "") << i;
    }
    EXPECT_EQ(v_->texto(0), "8");
    // A customer with nothing: "[Ninguno]", a zero figure, no selection figure.
    p->pulsa(QStringLiteral("actualizar"));
    // Five bars make six cells, one more than in the first fill: the other companies' box is still
    // ticked, and that adds the company column. The combo is still on tickets, so the captions
    // below say "Suma".
    EXPECT_EQ(filas(p), QStringList({"[Ninguno]|||||"}));
    EXPECT_EQ(figuras(p), "Suma Seleccionados:  Suma: 0,00");
}

TEST_F(PestanaDocumentosPrueba, TheSelectionFigureFollowsTheSelectedRowsInBothCurrencies)
{
    // Set before the tab is opened, and changed again below before another tab is opened. Each tab
    // is checked under the setting it was opened with.
    vp().MonedaDual = true;
    PestanaDocumentos* p = abre_tab();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->etiSeleccionOtra()->isHidden());
    p->pulsa(QStringLiteral("actualizar"));
    EXPECT_EQ(p->etiTotal()->text(), "9,00");
    // 9,00 x 166,386 = 1.497,47, shown without decimals.
    EXPECT_EQ(p->etiTotalOtra()->text(), "1.497");
    // The second ticket counts nothing (its 10,00 was collected whole); the invoice adds; the
    // paid receipt subtracts.
    const struct {
        QList<int> filas;
        const char* cifra;
        // Rows 0 and 2 are ticket 2 and the invoice: 3,00 + 10,00 = 13,00, or 2.163 pts. Row 3 is
        // the receipt: -4,00 is -665,54, rounded to -666. With no row selected the figure is
        // "0,00", whereas an emptied list leaves it blank.
        const char* otra;
    } casos[] = {{{1}, "0,00", "0"}, {{0, 2}, "13,00", "2.163"}, {{3}, "-4,00", "-666"}, {{}, "0,00", "0"},
                 {{0, 1, 2, 3}, "9,00", "1.497"}};
    for (const auto& c : casos) {
        selecciona(p, c.filas);
        EXPECT_EQ(p->etiSeleccion()->text(), QString::fromLatin1(c.cifra)) << c.filas.size();
        EXPECT_EQ(p->etiSeleccionOtra()->text(), QString::fromLatin1(c.otra)) << c.filas.size();
    }
    // The last case selected every row, so the figure added up from the selection has to meet the
    // one the fill worked out.
    EXPECT_EQ(p->cifra_seleccion(), p->cifra_total());
    // One currency: the other one's figures are hidden.
    vp().MonedaDual = false;
    PestanaDocumentos* q = abre_tab(QStringLiteral("frmClientes"), QStringLiteral("8"));
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->etiTotalOtra()->isHidden());
    EXPECT_TRUE(q->etiSeleccionOtra()->isHidden());
}

TEST_F(PestanaDocumentosPrueba, AnArticlesFillSelectsItsFirstRowAndShowsItsFigureWhateverItsKind)
{
    inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("A")},
                                          {QStringLiteral("Descripcion"), QStringLiteral("Tornillo")}});
    // Supplier 7 shares its code with customer 7, "Bar Central". The party's name must therefore
    // come from the table that fits the document's kind, or one of the two rows below would show
    // the wrong name.
    inserta_parte(QStringLiteral("Proveedores"), 7, QStringLiteral("Ferretera del Sur"));
    // Writes a header and a single line for article "A". `parte` names the column that holds the
    // party, "Cliente" or "Proveedor". Number 1 can be used for both documents because each kind
    // has its own pair of tables.
    const auto linea = [](const QString& tipo, const char* parte, double cantidad) {
        inserta(QStringLiteral("Cabecera ") + tipo, {{QStringLiteral("Numero"), 1},
                                                     {QStringLiteral("Fecha"), QDate(2025, 3, 1)},
                                                     {QStringLiteral("Moneda"), 2},
                                                     {QString::fromLatin1(parte), 7}});
        inserta(QStringLiteral("Lineas ") + tipo, {{QStringLiteral("Numero"), 1},
                                                   {QStringLiteral("Linea"), 1},
                                                   {QStringLiteral("Articulo"), QStringLiteral("A")},
                                                   {QStringLiteral("Cantidad"), cantidad},
                                                   {QStringLiteral("Precio"), 1.0}});
    };
    linea(TipoPresupuestosVenta, "Cliente", 10);
    linea(TipoFacturasCompra, "Proveedor", 4);
    PestanaDocumentos* p = abre_tab(QStringLiteral("frmArticulos"), QStringLiteral("A"));
    ASSERT_NE(p, nullptr);
    p->lista()->setFocus();
    pulsa(Qt::Key_F5);
    EXPECT_EQ(filas(p), QStringList({"Presupuestos de Venta|1|01-03-2025|7 - Bar Central|10,00|1,00",
                                     "Facturas de Compra|1|01-03-2025|7 - Ferretera del Sur|4,00|1,00"}));
    // The quote is the first row, selected: its quantity is the selection's figure.
    EXPECT_EQ(p->lista()->seleccionadas(), QList<int>{0});
    // An article's figures are quantities, not amounts: the 10 quoted add and the 4 purchased
    // subtract, which gives 6,00.
    EXPECT_EQ(figuras(p), "Cantidad Seleccionada: 10,00 Cantidad: 6,00");
    selecciona(p, {1});
    // The row lists 4,00, but a purchase selected by hand counts with its sign.
    EXPECT_EQ(p->etiSeleccion()->text(), "-4,00");
}

TEST_F(PestanaDocumentosPrueba, AFillShowsItsFirstRowsOwnFigureEvenWhenThatRowCountsNothingOrSubtracts)
{
    // A pro forma counts nothing under "[Todos]", an unpaid receipt nothing, a paid one subtracts,
    // a purchase line subtracts: after a fill the selection shows the first row's figure as
    // listed; a click on it then counts it by its kind.
    inserta(QStringLiteral("Cabecera ") + TipoFacturasProForma, {{QStringLiteral("Numero"), 3},
                                                                 {QStringLiteral("Fecha"), QDate(2025, 3, 4)},
                                                                 {QStringLiteral("Moneda"), 2},
                                                                 {QStringLiteral("Cliente"), 8},
                                                                 {QStringLiteral("Total Documento"), 12.5}});
    // Customer 8 has the pro forma and nothing else, so it is the first row and the one the fill
    // selects.
    PestanaDocumentos* p = abre_tab(QStringLiteral("frmClientes"), QStringLiteral("8"));
    ASSERT_NE(p, nullptr);
    p->lista()->setFocus();
    pulsa(Qt::Key_F5);
    EXPECT_EQ(filas(p), QStringList({"Facturas ProForma|3|04-03-2025|12,50|"}));
    EXPECT_EQ(p->lista()->seleccionadas(), QList<int>{0});
    // The two figures disagree on purpose: the selection shows the row's listed 12,50, while the
    // total leaves the pro forma out.
    EXPECT_EQ(figuras(p), "Saldo Seleccionados: 12,50 Saldo: 0,00");
    // Letting the row go and taking it again has the figure counted from the selection, by the
    // row's kind: 12,50 becomes 0,00.
    selecciona(p, {});
    selecciona(p, {0});
    EXPECT_EQ(p->etiSeleccion()->text(), "0,00");

    // A paid receipt alone: its amount, unsigned.
    inserta_parte(QStringLiteral("Clientes"), 9, QStringLiteral("Kiosco Luz"));
    inserta(QStringLiteral("Recibos de Clientes"), {{QStringLiteral("Numero Recibo"), 2},
                                                     {QStringLiteral("Vencimiento"), QDate(2025, 4, 2)},
                                                     {QStringLiteral("Cliente"), 9},
                                                     {QStringLiteral("Importe"), 6.0},
                                                     {QStringLiteral("Moneda"), 2},
                                                     {QStringLiteral("Estado"), QStringLiteral("Pagado")}});
    PestanaDocumentos* r = abre_tab(QStringLiteral("frmClientes"), QStringLiteral("9"));
    ASSERT_NE(r, nullptr);
    r->pulsa(QStringLiteral("actualizar"));
    // The receipt shows 6,00 as listed, while the total already subtracts it.
    EXPECT_EQ(figuras(r), "Saldo Seleccionados: 6,00 Saldo: -6,00");

    inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("A")},
                                          {QStringLiteral("Descripcion"), QStringLiteral("Tornillo")}});
    inserta(QStringLiteral("Cabecera ") + TipoFacturasCompra, {{QStringLiteral("Numero"), 1},
                                                               {QStringLiteral("Fecha"), QDate(2025, 3, 1)},
                                                               {QStringLiteral("Moneda"), 2},
                                                               {QStringLiteral("Proveedor"), 7}});
    inserta(QStringLiteral("Lineas ") + TipoFacturasCompra, {{QStringLiteral("Numero"), 1},
                                                             {QStringLiteral("Linea"), 1},
                                                             {QStringLiteral("Articulo"), QStringLiteral("A")},
                                                             {QStringLiteral("Cantidad"), 4.0},
                                                             {QStringLiteral("Precio"), 1.0}});
    PestanaDocumentos* a = abre_tab(QStringLiteral("frmArticulos"), QStringLiteral("A"));
    ASSERT_NE(a, nullptr);
    a->pulsa(QStringLiteral("actualizar"));
    // The same rule for quantities: 4,00 as listed right after the fill, -4,00 in the total and
    // also once the row is selected again below.
    EXPECT_EQ(figuras(a), "Cantidad Seleccionada: 4,00 Cantidad: -4,00");
    selecciona(a, {});
    selecciona(a, {0});
    EXPECT_EQ(a->etiSeleccion()->text(), "-4,00");
}

TEST_F(PestanaDocumentosPrueba, F6AndADoubleClickOpenTheRowsWindowAndAnotherCompanysRowIsNamed)
{
    // The other company's file exists from the start, but its invoice 5 is not listed until the
    // box is ticked further down.
    const QString ruta = otra_empresa();
    prueba::inserta_filas(ruta, QStringLiteral("Cabecera ") + TipoFacturasVenta,
                          {{{QStringLiteral("Numero"), 5},
                            {QStringLiteral("Fecha"), QDate(2025, 3, 20)},
                            {QStringLiteral("Moneda"), 2},
                            {QStringLiteral("Cliente"), 7},
                            {QStringLiteral("Total Documento"), 30.0}}});
    PestanaDocumentos* p = abre_tab();
    ASSERT_NE(p, nullptr);
    p->pulsa(QStringLiteral("actualizar"));
    // Nothing is selected by hand here: F6 acts on the row the fill selected, ticket 2.
    pulsa(Qt::Key_F6);
    procesa();
    EXPECT_EQ(abierta(), "frmTicketVentas Tickets de Venta 2");

    // The window just opened is now the active one. The record window has to be in front again
    // with its documents page showing, and the events processed, before the row's rectangle is
    // asked for.
    v_->tabFichero()->setCurrentWidget(p->parentWidget());
    principal->area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(v_->parentWidget()));
    procesa();
    const QRect r = p->lista()->visualRect(p->lista()->model()->index(3, 0));
    // The view takes a double click as one only on the row pressed just before; otherwise it
    // handles it as a plain press. The first click prepares that and selects row 3, the receipt.
    // visualRect() gives viewport coordinates, so both go to the viewport.
    QTest::mouseClick(p->lista()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(p->lista()->viewport(), Qt::LeftButton, {}, r.center());
    procesa();
    EXPECT_EQ(abierta(), "frmRecibosPagos Recibos de Clientes 1");

    // With the other company: its invoice 5 is named, not opened.
    principal->area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(v_->parentWidget()));
    procesa();
    p->chkIncluir()->click();
    p->pulsa(QStringLiteral("actualizar"));
    const QStringList f = filas(p);
    ASSERT_EQ(f.size(), 5);
    // The other company's rows follow all those of the open one instead of joining its invoices,
    // and the sixth cell says which company and file they come from.
    EXPECT_EQ(f.at(4), "Facturas de Venta|5|20-03-2025|30,00||2 - Otra (02.MDB)");
    // The number of windows is compared before and after, since abierta() alone would not tell a
    // window opened behind the active one.
    const int antes = static_cast<int>(principal->area()->subWindowList().size());
    selecciona(p, {4});
    p->pulsa(QStringLiteral("ver"));
    procesa();
    EXPECT_EQ(static_cast<int>(principal->area()->subWindowList().size()), antes);
    EXPECT_TRUE(mostrados().join(QLatin1Char('|')).contains(
        QStringLiteral("El documento pertenece a la empresa 2 - Otra (02.MDB). Seleccione esa empresa para verlo.")))
        << mostrados().join(QLatin1Char('|')).toStdString();
    // A row of the open company's own file, read through the walk, opens.
    selecciona(p, {2});
    p->pulsa(QStringLiteral("ver"));
    procesa();
    EXPECT_EQ(abierta(), "frmFacVentas Facturas de Venta 1");

    // "[Ninguno]" opens nothing.
    principal->area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(v_->parentWidget()));
    procesa();
    // Customer 8 has no documents in either file, so the fill leaves the "[Ninguno]" row alone. It
    // can be selected, but it counts 0,00 and leads to no window.
    v_->mueve_siguiente();
    procesa();
    p->pulsa(QStringLiteral("actualizar"));
    ASSERT_EQ(p->lista()->filas(), 1);
    const int ahora = static_cast<int>(principal->area()->subWindowList().size());
    selecciona(p, {0});
    EXPECT_EQ(p->etiSeleccion()->text(), "0,00");
    p->pulsa(QStringLiteral("ver"));
    procesa();
    EXPECT_EQ(static_cast<int>(principal->area()->subWindowList().size()), ahora);
}

TEST_F(PestanaDocumentosPrueba, F8AndF9PrintTheListWithTheRecordAndTheRangeToPdf)
{
    PestanaDocumentos* p = abre_tab();
    ASSERT_NE(p, nullptr);
    p->chkFecha()->click();
    p->texDesde()->setText(QStringLiteral("01-03-2025"));
    p->texHasta()->setText(QStringLiteral("31-03-2025"));
    p->lista()->setFocus();
    pulsa(Qt::Key_F5);
    // Both tickets and the invoice. Ticket 1 falls on the first day of the range and is included;
    // the receipt, due on 1 April, is left out.
    ASSERT_EQ(p->lista()->filas(), 3);
    ASSERT_TRUE(selecciona_impresora(ImpresoraPdf));
    const QString todo = carpeta.fichero(QStringLiteral("todo.pdf"));
    // The path is given before the key is pressed, because the print that F8 starts needs its file
    // by then. F9 below works the same way with a second file.
    g().elige_fichero(todo);
    pulsa(Qt::Key_F8);
    const std::optional<QString> texto = prueba::texto_pdf(todo);
    if (!texto)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(texto->contains(QStringLiteral("Documentos del Cliente: 7 - Bar Central"))) << texto->toStdString();
    EXPECT_TRUE(texto->contains(QStringLiteral("Desde 01-03-2025 Hasta 31-03-2025"))) << texto->toStdString();
    EXPECT_TRUE(texto->contains(QStringLiteral("Facturas de Venta")));
    EXPECT_TRUE(texto->contains(QStringLiteral("02-03-2025")));

    // Row 2 is the invoice, so the PDF of the selection must name its kind and must not mention
    // the tickets.
    selecciona(p, {2});
    p->lista()->setFocus();
    const QString seleccion = carpeta.fichero(QStringLiteral("seleccion.pdf"));
    g().elige_fichero(seleccion);
    pulsa(Qt::Key_F9);
    const std::optional<QString> solo = prueba::texto_pdf(seleccion);
    // The first PDF could be read, so the tool is there; no text at this point is a failure and
    // not a reason to skip.
    ASSERT_TRUE(solo);
    EXPECT_TRUE(solo->contains(QStringLiteral("Facturas de Venta")));
    EXPECT_FALSE(solo->contains(QStringLiteral("Tickets de Venta"))) << solo->toStdString();
}

TEST_F(PestanaDocumentosPrueba, NumbersDatesAndAmountsSortByValue)
{
    // Nine more tickets, from 4,50 to 16,50, whose dates go back as the numbers go up: ticket 3 is
    // of 28 January and ticket 11 of 20 January. Number and date thus give different orders, and
    // sorting by the wrong column would show.
    for (int n = 3; n <= 11; ++n)
        ticket(n, 7, n * 1.5, 0, QDate(2025, 1, 31).addDays(-n));
    PestanaDocumentos* p = abre_tab();
    ASSERT_NE(p, nullptr);
    p->comTipDocumentos()->setCurrentText(Tickets);
    p->pulsa(QStringLiteral("actualizar"));
    ASSERT_EQ(p->lista()->filas(), 11);
    const auto columna = [p](int c) {
        QStringList r;
        for (int i = 0; i < p->lista()->filas(); ++i)
            r << p->lista()->celdas(i).at(c);
        return r;
    };
    // Ticket 11, 11 x 1,50 with nothing collected, is the first row though its date is the
    // earliest: the fill lists tickets by number, highest first.
    EXPECT_EQ(p->etiSeleccion()->text(), "16,50");
    p->lista()->ordena(1, Qt::AscendingOrder);
    // As text, "10" and "11" would come before "2".
    EXPECT_EQ(columna(1), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    // Sorting lets the selection go, and its figure with it.
    EXPECT_EQ(p->etiSeleccion()->text(), "0,00");
    // Dates across months: 20-01-2025 before 01-03-2025 (as text "01-03" would come first).
    p->lista()->ordena(2, Qt::AscendingOrder);
    EXPECT_EQ(columna(2).first(), "20-01-2025");
    EXPECT_EQ(columna(2).last(), "02-03-2025");
    p->lista()->ordena(3, Qt::DescendingOrder);
    // Tickets 11, 10 and 9. As text, the "9,00" of ticket 6 would lead.
    EXPECT_EQ(columna(3).mid(0, 3), QStringList({"16,50", "15,00", "13,50"}));
    // The figure of a selection is the same whatever the order.
    selecciona(p, {0});
    // After the sort, row 0 is ticket 11. The figure has to follow the row as shown, not the
    // position it had when the list was filled.
    EXPECT_EQ(p->etiSeleccion()->text(), "16,50");
}

TEST_F(PestanaDocumentosPrueba, ADateRangeWithoutADateOrAFailingQueryListsNoNingunoRow)
{
    PestanaDocumentos* p = abre_tab();
    ASSERT_NE(p, nullptr);
    p->chkFecha()->click();
    // Only the start is typed. With the box ticked and the end empty the fill stops with a
    // message, and the list stays without even the "[Ninguno]" row, which would claim that a
    // search had found nothing.
    p->texDesde()->setText(QStringLiteral("01-03-2025"));
    p->pulsa(QStringLiteral("actualizar"));
    EXPECT_EQ(p->lista()->filas(), 0);
    EXPECT_TRUE(mostrados().join(QLatin1Char('|')).contains(QStringLiteral("Fecha incorrecta.")));

    prueba::quita_tabla(otra_empresa(), QStringLiteral("Cabecera ") + Tickets);
    // This click unticks the date box. The incomplete range would otherwise stop the next fill
    // before it reached the other company's file.
    p->chkFecha()->click();
    p->chkIncluir()->click();
    v_->mueve_siguiente();
    procesa();
    p->pulsa(QStringLiteral("actualizar"));
    // Customer 8 has nothing in the open company; the other file failed: no "[Ninguno]".
    EXPECT_EQ(p->lista()->filas(), 0);
    EXPECT_TRUE(p->etiAviso()->text().startsWith(QStringLiteral("Las cifras están incompletas: ")))
        << p->etiAviso()->text().toStdString();
    // The total is a zero and not a blank, because the open company was read and had nothing; the
    // notice above says that the figure is incomplete.
    EXPECT_EQ(p->etiTotal()->text(), "0,00");
}

TEST_F(PestanaDocumentosPrueba, EveryWindowHasTheTabOnItsDocumentsPageWithItsCombo)
{
    const struct {
        const char* ventana;
        int pagina;
        const char* todos;
    } casos[] = {{"frmArticulos", 4, "Cantidad:"},      {"frmClientes", 5, "Saldo:"},
                 {"frmProveedores", 5, "Saldo:"},       {"frmRepresentantes", 3, "Saldo:"},
                 {"frmDependientes", 3, "Saldo:"},      {"frmCajas", 3, "Saldo:"}};
    // No fill is run here: the page, the caption of the total and the combo's entries must be
    // right as soon as the window opens. The tab sits inside the page, so its parent is what the
    // tab widget is asked for.
    for (const auto& c : casos) {
        FicheroMaestro* v = abre(QString::fromLatin1(c.ventana));
        ASSERT_NE(v, nullptr) << c.ventana;
        auto* p = v->findChild<PestanaDocumentos*>();
        ASSERT_NE(p, nullptr) << c.ventana;
        EXPECT_EQ(v->tabFichero()->indexOf(p->parentWidget()), c.pagina) << c.ventana;
        EXPECT_EQ(v->tabFichero()->tabText(c.pagina), "&Documentos") << c.ventana;
        EXPECT_TRUE(v->tabFichero()->isTabEnabled(c.pagina)) << c.ventana;
        EXPECT_EQ(p->descripcion().ventana, QString::fromLatin1(c.ventana));
        EXPECT_TRUE(p->isAncestorOf(v->comTipDocumentos())) << c.ventana;
        EXPECT_EQ(p->rotuloTotal()->text(), QString::fromLatin1(c.todos)) << c.ventana;
        QStringList entradas;
        for (int i = 0; i < v->comTipDocumentos()->count(); ++i)
            entradas << v->comTipDocumentos()->itemText(i);
        EXPECT_EQ(entradas, entradas_documentos(p->descripcion(), false)) << c.ventana;
    }
}

// Run by hand with TPV_CAPTURAS set to a folder, to look at the tab.
TEST_F(PestanaDocumentosPrueba, DISABLED_Screenshots)
{
    // The DISABLED_ prefix keeps the test out of normal runs, and without a folder it skips itself
    // even when asked for.
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    vp().MonedaDual = true;
    // Each ticket is left with a quarter of its number to collect: ticket 12 is 15,00 less 12,00,
    // so 3,00.
    for (int n = 3; n <= 12; ++n)
        ticket(n, 7, n * 1.25, n, QDate(2025, 1, 1).addDays(n));
    // A pending receipt in the other file, so that the company column has something to show in the
    // picture.
    prueba::inserta_filas(otra_empresa(), QStringLiteral("Recibos de Clientes"),
                          {{{QStringLiteral("Numero Recibo"), 8},
                            {QStringLiteral("Vencimiento"), QDate(2025, 5, 1)},
                            {QStringLiteral("Cliente"), 7},
                            {QStringLiteral("Importe"), 1250.5},
                            {QStringLiteral("Moneda"), 2},
                            {QStringLiteral("Estado"), QStringLiteral("Pendiente")}}});
    PestanaDocumentos* p = abre_tab();
    ASSERT_NE(p, nullptr);
    v_->window()->resize(1100, 720);
    v_->window()->show();
    p->chkIncluir()->click();
    p->pulsa(QStringLiteral("actualizar"));
    procesa();
    // Several rows, so the picture shows a selection figure that is a sum and not just that of the
    // first row.
    selecciona(p, {0, 1, 2});
    procesa();
    v_->window()->grab().save(carpeta + QStringLiteral("/documentos_cliente.png"));
}

}  // namespace
}  // namespace tpv

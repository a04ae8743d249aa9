// The sales and purchases report window: its set-up for the four menu entries, a run with its
// sums and count, the sort by a column and a new run back in query order, the selection printed
// to PDF (the subtotal rows right after a run), the full printout's heading and footers, the text
// file through the save dialog, and a double click opening the row's document.
#include "lists/seleccion_ventas.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "platform/impresoras.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/informes/ventas_compras.h"
#include "shell/vista_listado.h"
#include "support/documento_prueba.h"
#include "support/entorno.h"
#include "support/ficha_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace tpv {
namespace {

const QString Tickets = QString::fromLatin1(TipoTickets);

// Every test starts from the same three sales documents, saved in SetUp, and its expected figures
// are worked out from them. A document added or changed there changes the sums, the row order and
// the count that several tests compare.
class SeleccionVentas : public prueba::FichaPrueba {
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, so the settings, printers and rows
        // changed below lie wholly inside its own set-up and clean-up.
        FichaPrueba::SetUp();
        vp().MonedaPrincipal = 2;
        vp().DecimalesEuros = 2;
        vp().DecimalesCantidades = 2;
        vp().ModoBActivo = true;
        registra_ventana_seleccion_ventas();
        // The call hands back the provider that was in place. It is kept in impresoras_ so
        // TearDown can put it back and no later test sees the fixed printers.
        impresoras_ = instala_proveedor_impresoras(std::make_unique<ImpresorasFijas>());
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Ana"));
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("A1")},
                                              {QStringLiteral("Descripcion"), QStringLiteral("Tornillo")}});
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("B1")},
                                              {QStringLiteral("Descripcion"), QStringLiteral("Martillo")}});
        // Amounts are quantity by price: 2 x 10 = 20 for the invoice, 1 x 5 = 5 and 4 x 2.5 = 10
        // for the two delivery notes. That gives the quantity 7 and the amount 35 expected further
        // down. A1 has two documents and B1 one, so a run has two article groups.
        guarda(TipoFacturasVenta, 7, "A1", 2, 10);
        guarda(TipoAlbaranesVenta, 3, "A1", 1, 5);
        guarda(TipoAlbaranesVenta, 4, "B1", 4, 2.5);
    }
    void TearDown() override
    {
        instala_proveedor_impresoras(std::move(impresoras_));
        quita_ventana(QStringLiteral("frmSeleccionVentas"));
        // The settings are shared by the whole program, so they go back to their defaults and not
        // just to the values SetUp touched.
        vp() = {};
        FichaPrueba::TearDown();
    }

    // The number also serves as the day of March 2025, so it must stay between 1 and 31; beyond
    // that QDate is invalid. It also means that documents in number order are in date order too.
    static void guarda(const QString& tipo, int numero, const char* articulo, double cantidad, double precio)
    {
        prueba::DocumentoPrueba(tipo, 1).numero(numero).fecha(QDate(2025, 3, numero)).linea(QString::fromLatin1(articulo), cantidad, precio).guarda();
    }

    // Opens the window through the main window, as a menu entry would, with its members passed by
    // name. The member "modelo" is left out when empty, so the plain entries open without it. The
    // result is null if what opened is not a frmSeleccionVentas.
    frmSeleccionVentas* abre(const QString& tipo, const QString& modelo = {})
    {
        Miembros m{{QStringLiteral("tipo"), tipo}};
        if (!modelo.isEmpty())
            m.push_back({QStringLiteral("modelo"), modelo});
        auto* v = qobject_cast<frmSeleccionVentas*>(principal->abre_ventana(QStringLiteral("frmSeleccionVentas"), m));
        procesa();
        return v;
    }
    // Joins the first two cells of each row with a space, which names a document by type and
    // number. A subtotal row has nothing in its second cell, so its text ends in that space:
    // "Subtotal Artículo: ".
    static QStringList primera_columna(const frmSeleccionVentas* v)
    {
        QStringList s;
        for (int f = 0; f < v->lvListados()->filas(); ++f)
            s << v->lvListados()->celdas(f).value(0) + QLatin1Char(' ') + v->lvListados()->celdas(f).value(1);
        return s;
    }
    static QStringList titulos(const frmSeleccionVentas* v)
    {
        QStringList s;
        for (const ColumnaListado& c : v->lvListados()->columnas())
            s << c.titulo;
        return s;
    }

    // The provider found at SetUp, owned here until TearDown hands it back.
    std::unique_ptr<ProveedorImpresoras> impresoras_;
};

TEST_F(SeleccionVentas, SetUpFollowsTheMenuEntry)
{
    struct Caso {
        const char* tipo;
        const char* modelo;
        const char* titulo;
        const char* fila0;
        const char* fila1;
        int columnas;
        const char* columna4;
    };
    // Sales and purchases differ in title, first row label and columns, while the model "Familia"
    // changes just the label of the second row.
    const Caso casos[] = {
        {"Ventas", "", "Selección de Ventas", "Cliente", "Artículo", 11, "Cliente"},
        {"Ventas", "Familia", "Selección de Ventas", "Cliente", "Familia", 11, "Cliente"},
        {"Compras", "", "Selección de Compras", "Prov.", "Artículo", 8, "Proveedor"},
        {"Compras", "Familia", "Selección de Compras", "Prov.", "Familia", 8, "Proveedor"},
    };
    for (const Caso& c : casos) {
        frmSeleccionVentas* v = abre(QString::fromLatin1(c.tipo), QString::fromLatin1(c.modelo));
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->cargado());
        EXPECT_EQ(v->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(v->txtSeleccion(0)->text(), QString::fromUtf8(c.fila0));
        EXPECT_EQ(v->txtSeleccion(1)->text(), QString::fromUtf8(c.fila1));
        // One box of each selection row is sampled for its length; the limits are the same for the
        // four entries.
        EXPECT_EQ(v->txtDesde(0)->maxLength(), 6);
        EXPECT_EQ(v->txtHasta(1)->maxLength(), 13);
        EXPECT_EQ(v->txtDesde(2)->maxLength(), 10);
        EXPECT_EQ(v->bdCopias()->text(), QStringLiteral("1"));
        EXPECT_EQ(v->lvListados()->columnas().size(), c.columnas);
        // value() gives an empty title when there are too few columns, so a wrong layout is
        // reported as a difference and does not stop the program.
        EXPECT_EQ(titulos(v).value(3), QString::fromUtf8(c.columna4));
        EXPECT_EQ(v->lvListados()->filas(), 0);
        // Each case closes its window before the next one opens, so every check is made on a
        // window with nothing listed yet.
        v->close();
        procesa();
    }
}

TEST_F(SeleccionVentas, RunFillsRowsSumsAndCountAndSortIsDroppedByTheNextRun)
{
    frmSeleccionVentas* v = abre(QStringLiteral("Ventas"));
    v->chkSeleccion(0)->setChecked(true);
    // Ticking a row takes the focus to its first bound, ready for typing.
    EXPECT_EQ(QApplication::focusWidget(), v->txtDesde(0));
    v->txtDesde(0)->setText(QStringLiteral("1"));
    v->txtHasta(0)->setText(QStringLiteral("1"));
    pulsa(Qt::Key_F5);
    procesa();
    // Rows come grouped by article, each group closed by its subtotal: notes 3 and invoice 7 for
    // A1, then note 4 for B1. Three documents therefore make five rows, and the counter below must
    // say 3.
    const QStringList esperadas{"Albaranes de Venta 3", "Facturas de Venta 7", "Subtotal Artículo: ", "Albaranes de Venta 4",
                                "Subtotal Artículo: "};
    EXPECT_EQ(primera_columna(v), esperadas);
    EXPECT_EQ(v->etiNombre(50)->text(), QStringLiteral("7,00"));
    EXPECT_EQ(v->etiNombre(51)->text(), QStringLiteral("35,00"));
    EXPECT_EQ(v->etiCampo(5)->text(), QStringLiteral("Documentos listados: 3"));

    // Column 1 holds the number, so 7 comes first when descending. The next run must both restore
    // the query order and clear the list's sorted state.
    v->lvListados()->ordena(1, Qt::DescendingOrder);
    EXPECT_EQ(primera_columna(v).first(), QStringLiteral("Facturas de Venta 7"));
    v->lista_en_pantalla();
    EXPECT_EQ(primera_columna(v), esperadas);
    EXPECT_FALSE(v->lvListados()->ordenada());

    // A bound that is no code ends the run with the common box; the list is left empty.
    v->txtHasta(0)->setText(QString());
    // The first row is still ticked from above, so its emptied upper bound is really used and
    // makes the run fail.
    v->lista_en_pantalla();
    EXPECT_EQ(v->lvListados()->filas(), 0);
    EXPECT_TRUE(v->etiNombre(51)->text().isEmpty());
    // A failed run clears the rows and the sums but leaves the counter with the text of the last
    // good run.
    EXPECT_EQ(v->etiCampo(5)->text(), QStringLiteral("Documentos listados: 3"));
    EXPECT_FALSE(g().mostrados.isEmpty());
}

TEST_F(SeleccionVentas, PrintsTheSubtotalsAsSelectionAndTheSumsUnderAFullPrintout)
{
    // Asked with no file, just to learn whether the tool is there. Without it no text can be read
    // back from a PDF, so the test is skipped and does not fail.
    if (!prueba::texto_pdf(QString()))
        GTEST_SKIP() << "pdftotext is not installed";
    selecciona_impresora(ImpresoraPdf);
    frmSeleccionVentas* v = abre(QStringLiteral("Ventas"));
    v->lista_en_pantalla();
    const QString seleccion = carpeta.fichero(QStringLiteral("seleccion.pdf"));
    // The answer to the save dialog has to be set before the key is pressed, because the dialog is
    // met while the print command runs.
    g().elige_fichero(seleccion);
    pulsa(Qt::Key_F9);
    procesa();
    const QString texto = prueba::texto_pdf(seleccion).value_or(QString());
    // A run leaves the subtotal rows selected, and F9 prints the selection: one subtotal for A1
    // and one for B1, with no document rows and no sums.
    EXPECT_EQ(texto.count(TextoSubtotalArticulo), 2) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Albaranes de Venta")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Suma Importe:")));

    const QString todo = carpeta.fichero(QStringLiteral("todo.pdf"));
    g().elige_fichero(todo);
    v->imprime_listado();
    const QString t2 = prueba::texto_pdf(todo).value_or(QString());
    // No bound was typed, so the heading shows both of them blank.
    EXPECT_TRUE(t2.contains(QStringLiteral("Cliente Desde: Hasta:"))) << t2.toStdString();
    // The sums as the two footers, after the rows.
    EXPECT_TRUE(t2.simplified().contains(QStringLiteral("Suma Cantidad: 7,00 Suma Importe: 35,00 Suma Imp. Coste: 0,00 "
                                                        "Suma Beneficio: 35,00")))
        << t2.toStdString();
    EXPECT_TRUE(t2.contains(QStringLiteral("Albaranes de Venta")));

    // No copies: nothing printed, nothing asked.
    const int antes = g().mostrados.size();
    v->bdCopias()->setText(QStringLiteral("0"));
    v->imprime_listado();
    EXPECT_EQ(g().mostrados.size(), antes);
}

// The sales report's eleven columns at their widths: in the text file's characters, and whole
// on the printed page, which turns on its side to hold them.
TEST_F(SeleccionVentas, TheSalesReportKeepsItsWidthsAndPrintsEveryColumn)
{
    // The window's columns repeated by hand, in order, with width and alignment. A change to the
    // report's columns has to be made here as well.
    const struct {
        const char* titulo;
        int ancho;
        bool derecha;
    } columnas[] = {
        {"Documento", 1800, false}, {"Numero", 900, true},    {"Fecha", 1200, false},     {"Cliente", 2000, false},
        {"Artículo", 2000, false},  {"Cant.", 800, true},     {"Precio", 1000, true},     {"Importe", 1000, true},
        {"Pr. Coste", 1200, true},  {"Im. Coste", 1200, true}, {"Beneficio", 1200, true},
    };
    frmSeleccionVentas* v = abre(QStringLiteral("Ventas"));
    v->lista_en_pantalla();
    // The text widths depend on the list's font size, so it is read from the window and not fixed
    // here.
    const double tamano = v->lvListados()->font().pointSizeF();
    QString cabecera;
    QStringList titulos;
    for (const auto& c : columnas) {
        const QString t = QString::fromUtf8(c.titulo);
        // The width in characters is cut down, not rounded. With a 10 point font, 1800 / 120 gives
        // 15 characters for "Documento" and 800 / 120 = 6.67 gives 6 for "Cant.".
        const int n = int(c.ancho / (tamano * 12));
        cabecera += c.derecha ? t.rightJustified(n) : t.leftJustified(n);
        titulos << t;
    }
    const QString ruta = carpeta.fichero(QStringLiteral("ventas.txt"));
    g().elige_fichero(ruta);
    v->listado_a_fichero();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is Latin-1 with CRLF line ends. The heading must match one whole line, so stray
    // padding at either end would fail too.
    const QStringList lineas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lineas.contains(cabecera)) << cabecera.toStdString() << "\n" << lineas.join('\n').toStdString();

    // The skip comes after the text file's checks, so those still count where the tool is missing.
    if (!prueba::texto_pdf(QString()))
        GTEST_SKIP() << "pdftotext is not installed";
    selecciona_impresora(ImpresoraPdf);
    const QString pdf = carpeta.fichero(QStringLiteral("ventas.pdf"));
    g().elige_fichero(pdf);
    v->imprime_listado();
    const QString t = prueba::texto_pdf(pdf).value_or(QString()).simplified();
    // Finding the titles joined in one run shows that they stand on one line of the page, in order
    // and with none missing between them.
    EXPECT_TRUE(t.contains(titulos.join(QLatin1Char(' ')))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("columnas omitidas"))) << t.toStdString();
    // A row whole, to its profit: 2 at 10,00 with no cost.
    EXPECT_TRUE(t.contains(QStringLiteral("Facturas de Venta 7 07-03-2025 1 - Ana A1 - Tornillo 2,00 10,00 20,00 0,00 "
                                          "0,00 20,00")))
        << t.toStdString();
}

TEST_F(SeleccionVentas, TextFileIsAskedForUnderTheReportsName)
{
    frmSeleccionVentas* v = abre(QStringLiteral("Compras"));
    v->lista_en_pantalla();
    v->listado_a_fichero();  // cancelled: nothing written
    ASSERT_FALSE(g().mostrados.empty());
    // A reference into the list of dialogs, good until another dialog is recorded.
    const prueba::DialogoMostrado& d = g().mostrados.back();
    EXPECT_EQ(d.tipo, prueba::DialogoMostrado::Tipo::GuardarFichero);
    EXPECT_EQ(d.titulo, QStringLiteral("Listado en Fichero"));
    // The proposed file name is written without the accent that the window's title carries.
    EXPECT_EQ(QFileInfo(d.inicial).fileName(), QStringLiteral("Seleccion de Compras.txt"));
    EXPECT_EQ(d.filtro, QStringLiteral("Archivos de texto (*.txt)"));
    EXPECT_FALSE(QFileInfo::exists(d.inicial));
}

TEST_F(SeleccionVentas, TextFileKeepsEveryRowAndTheCountLineButNoSums)
{
    frmSeleccionVentas* v = abre(QStringLiteral("Compras"));
    // Saved after the window is open but before the run, which must find it. The fixture's three
    // documents are sales, so this is the one purchase and the count is 1.
    guarda(TipoAlbaranesCompra, 9, "B1", 2, 1);
    v->lista_en_pantalla();
    const QString ruta = carpeta.fichero(QStringLiteral("compras.txt"));
    g().elige_fichero(ruta);
    v->listado_a_fichero();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    EXPECT_TRUE(texto.contains("Selecci\xf3n de Compras")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Albaranes de Compra"));
    // The literal is split because a hex escape takes in every hex digit after it, and the "c" of
    // "culo" is one.
    EXPECT_TRUE(texto.contains("Subtotal Art\xed" "culo:")) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith("Documentos listados: 1\r\n")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Suma"));
}

TEST_F(SeleccionVentas, DoubleClickOpensTheListedDocumentOnly)
{
    // Plain widgets registered under the two document windows' names. They declare the two
    // properties that the opening fills in, so the test can read them back.
    for (const char* nombre : {"frmDocVentas", "frmFacVentas"}) {
        registra_ventana(QString::fromLatin1(nombre), [] {
            auto* w = new QWidget;
            w->setProperty("CodigoBusqueda", QString());
            w->setProperty("NombreDocumento", QString());
            return w;
        });
    }
    frmSeleccionVentas* v = abre(QStringLiteral("Ventas"));
    v->lista_en_pantalla();
    const int antes = principal->area()->subWindowList().size();
    // The signal is sent by hand with a row number in run order: 0 and 1 are the A1 documents and
    // 2 is their subtotal, which has no document to open.
    Q_EMIT v->lvListados()->abre(2);  // "Subtotal Artículo:"
    procesa();
    EXPECT_EQ(principal->area()->subWindowList().size(), antes);
    Q_EMIT v->lvListados()->abre(1);  // the invoice
    procesa();
    const QList<QMdiSubWindow*> ventanas = principal->area()->subWindowList();
    ASSERT_EQ(ventanas.size(), antes + 1);
    // The subwindows are listed in order of creation, so the last is the one just opened.
    QWidget* factura = ventanas.last()->widget();
    EXPECT_EQ(factura->property("CodigoBusqueda").toString(), QStringLiteral("7"));
    EXPECT_EQ(factura->property("NombreDocumento").toString(), TipoFacturasVenta);
    // Removed again so that later tests do not get these bare widgets.
    quita_ventana(QStringLiteral("frmDocVentas"));
    quita_ventana(QStringLiteral("frmFacVentas"));
}

}  // namespace
// Run by hand under Xvfb with TPV_CAPTURAS set to a folder, to look at the window.
TEST_F(SeleccionVentas, DISABLED_Screenshots)
{
    // This local name hides the fixture's temporary folder, so the pictures go where the variable
    // says and stay there after the run.
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    // A few more sales of every kind, to see the printed page full.
    guarda(Tickets, 12, "B1", 12, 14.95);
    guarda(TipoFacturasVenta, 18, "A1", 150, 3.25);
    guarda(TipoAlbaranesVenta, 23, "B1", 1, 249.9);
    frmSeleccionVentas* v = abre(QStringLiteral("Ventas"));
    v->window()->resize(1280, 800);
    v->window()->show();
    v->lista_en_pantalla();
    procesa();
    v->grab().save(carpeta + QStringLiteral("/ventas.png"));
    // The printed page, into a PDF beside it.
    selecciona_impresora(ImpresoraPdf);
    g().elige_fichero(carpeta + QStringLiteral("/ventas.pdf"));
    v->imprime_listado();
}

}  // namespace tpv

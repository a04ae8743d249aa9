// The size-and-colour line listing window: set up from each of its four menu entries; the
// selection rows (digits only for the party, the date completed or refused on leaving, Enter
// moving on); a run with its sum, count and selected subtotals; sorting by a column and running
// again; the selection printed into a PDF, copies; the text file through the save dialog; a double
// click opening the listed document.
#include "support/ficha_prueba.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "lists/seleccion_talla.h"
#include "platform/impresoras.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"
#include "shell/vista_listado.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QToolBar>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Drives the size-and-colour listing from its menu entries and checks the rows, totals, printouts
// and files it gives. SetUp stores a sales invoice with two lines, a ticket with one and a
// purchase delivery note, so a sales run has three lines to find and one document to leave out.
// Tests open the window with ventas or abre_entrada, start actions by toolbar name or function
// key, and read the list through columna. Printing, saving and opening a document work on listed
// rows, so those tests make a run first. Dialog answers are queued in g() before the action that
// needs them.
class SeleccionTallaVentana : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        euros_y_pesetas();
        // Quantities are shown with this many decimals, hence "2,00" and "4,00" in the
        // expectations.
        vp().DecimalesCantidades = 2;
        vp().ModoBActivo = true;
        registra_ventana_seleccion_talla();
        principal->actualiza_disponibles();
        // The two articles belong to different families.
        for (const auto& [ref, desc, fam] : {std::tuple{"A1", "Camisa", 1}, std::tuple{"B2", "Gorra", 2}})
            inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QString::fromUtf8(ref)},
                                                  {QStringLiteral("Descripcion"), QString::fromUtf8(desc)},
                                                  {QStringLiteral("Familia"), fam}});
        // Both parties have code 1, the code documento writes into the header of each document.
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Ana"));
        inserta_parte(QStringLiteral("Proveedores"), 1, QStringLiteral("Textil"));
        documento(TipoFacturasVenta, 15, QDate(2004, 3, 10), {{"A1", 2, "M", "Rojo"}, {"B2", 1, "", ""}});
        documento(QString::fromLatin1(TipoTickets), 3, QDate(2004, 3, 20), {{"A1", 1, "L", "Azul"}});
        // Bought, not sold: if a sales run took this line in, its sum would be 7,00 instead of
        // 4,00.
        documento(TipoAlbaranesCompra, 4, QDate(2004, 3, 2), {{"A1", 3, "M", "Rojo"}});
    }

    // One document line. Empty size and colour are accepted, as in the line for B2.
    struct L {
        const char* articulo;
        double cantidad;
        const char* talla;
        const char* color;
    };
    // Writes a header and its lines for any document type: table names and the party field come
    // from the type's description, so sales and purchases share this code. Price and tax are the
    // same throughout, as the tests look at quantities, sizes and colours.
    static void documento(const QString& tipo, int numero, const QDate& fecha, std::initializer_list<L> lineas)
    {
        const TipoDocumento& t = tipo_documento(tipo);
        inserta(t.cabecera, {{QStringLiteral("Numero"), numero},
                             {QStringLiteral("Fecha"), fecha},
                             {t.campo_tercero, 1},
                             {QStringLiteral("Moneda"), 2}});
        int n = 0;
        // The counter goes up before use, so lines are numbered from 1 in the order given.
        for (const L& l : lineas)
            inserta(t.lineas, {{QStringLiteral("Numero"), numero},
                               {QStringLiteral("Linea"), ++n},
                               {QStringLiteral("Articulo"), QString::fromUtf8(l.articulo)},
                               {QStringLiteral("Cantidad"), l.cantidad},
                               {QStringLiteral("Precio"), 10.0},
                               {QStringLiteral("IVA"), 21.0},
                               {QStringLiteral("Talla"), QString::fromUtf8(l.talla)},
                               {QStringLiteral("Color"), QString::fromUtf8(l.color)}});
    }

    frmSeleccionTalla* abre_entrada(const QString& entrada)
    {
        EXPECT_TRUE(principal->ejecuta_entrada(entrada));
        procesa();
        // Running an entry tells only whether it worked, so the window is taken from the active
        // subwindow. Events are processed first to let it become active, and a missing one gives
        // null instead of a crash.
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        auto* v = s ? qobject_cast<frmSeleccionTalla*>(s->widget()) : nullptr;
        EXPECT_NE(v, nullptr);
        return v;
    }
    frmSeleccionTalla* ventas() { return abre_entrada(QStringLiteral("mnuInfSelTallaColor")); }
    static void toolbar(frmSeleccionTalla* v, const char* boton)
    {
        QAction* a = v->toolListados()->findChild<QAction*>(QString::fromLatin1(boton));
        // In a void helper, ASSERT leaves the helper alone: the failure is recorded and the
        // calling test goes on.
        ASSERT_NE(a, nullptr) << boton;
        a->trigger();
        procesa();
    }
    static QStringList columna(const frmSeleccionTalla* v, int c)
    {
        QStringList r;
        // value(c) gives an empty string for a row with fewer cells, where an index would go out
        // of range.
        for (int f = 0; f < v->lvListados()->filas(); ++f)
            r << v->lvListados()->celdas(f).value(c);
        return r;
    }
    static QString fichero_texto(const QString& ruta)
    {
        QFile f(ruta);
        // Opened without the text flag, so the "\r\n" line ends reach the test unchanged. A file
        // that cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

private:
    // As a member it is built before SetUp runs, so the window already finds an empty printer list
    // when it opens. That leaves the PDF entry as the current printer, and printing asks for a
    // file.
    Restaura impresoras_ = sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>(QStringList{}));
};

TEST_F(SeleccionTallaVentana, EachMenuEntrySetsUpTheRowsTheDocumentBoxesAndThePartyColumn)
{
    struct Caso {
        const char* entrada;
        const char* titulo;
        const char* fila0;
        const char* fila1;
        QStringList casillas;  // visible boxes, "+" ticked
        const char* tercero;
        int ancho;
    };
    // Within sales and within purchases, the two entries differ just in the second selection row:
    // article or family.
    const Caso casos[] = {
        {"mnuInfSelTallaColor", "Detalle de Ventas por Talla y Color", "Cliente", "Artículo",
         {"Presupuestos", "Facturas ProForma", "Pedidos de Clientes", "+Albaranes", "+Facturas", "+Tickets"}, "Cliente", 1800},
        {"mnuInfSelTallaFamilia", "Detalle de Ventas por Talla y Color", "Cliente", "Familia",
         {"Presupuestos", "Facturas ProForma", "Pedidos de Clientes", "+Albaranes", "+Facturas", "+Tickets"}, "Cliente", 1800},
        {"mnuInfComTallaColor", "Detalle de Compras por Talla y Color", "Prov.", "Artículo",
         {"Pedidos a Proveedores", "+Albaranes de Compra", "+Facturas de Compra"}, "Proveedor", 2000},
        {"mnuInfComTallaFamilia", "Detalle de Compras por Talla y Color", "Prov.", "Familia",
         {"Pedidos a Proveedores", "+Albaranes de Compra", "+Facturas de Compra"}, "Proveedor", 2000},
    };
    // Written before the windows open: it is the reason the heading box is expected ticked.
    escribe_ajuste(ajuste::CabeceraEmpresa, QStringLiteral("Si"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        frmSeleccionTalla* v = abre_entrada(QString::fromLatin1(c.entrada));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(v->txtSeleccion(0)->text(), QString::fromUtf8(c.fila0));
        EXPECT_EQ(v->txtSeleccion(1)->text(), QString::fromUtf8(c.fila1));
        QStringList casillas;
        // Purchases use three of the six boxes and hide the rest. isHidden looks at the box's own
        // state, whether or not its parents are on screen.
        for (int i = 0; i < 6; ++i)
            if (!v->chkDocumentos(i)->isHidden())
                casillas << (v->chkDocumentos(i)->isChecked() ? "+" : "") + v->chkDocumentos(i)->text();
        EXPECT_EQ(casillas, c.casillas);
        // Checked with ASSERT because the next lines index the fourth column.
        ASSERT_EQ(v->lvListados()->columnas().size(), 9);
        EXPECT_EQ(v->lvListados()->columnas()[3].titulo, QString::fromUtf8(c.tercero));
        EXPECT_EQ(v->lvListados()->columnas()[3].ancho, c.ancho);
        EXPECT_EQ(v->bdCampo0()->text(), "1");
        EXPECT_TRUE(v->chkCabecera()->isChecked());
        EXPECT_FALSE(v->chkSubtotales()->isChecked());
        EXPECT_EQ(v->etiContador()->text(), "Registros listados:");
        EXPECT_EQ(v->comImpresora()->currentText(), ImpresoraPdf);
        EXPECT_TRUE(v->txtDesde(0)->isHidden());
    }
}

TEST_F(SeleccionTallaVentana, SelectionRowsTakeTheirKeysAndTheDateIsCompletedOrRefusedOnLeaving)
{
    frmSeleccionTalla* v = ventas();
    ASSERT_NE(v, nullptr);
    // Ticking a row shows its boxes and moves the focus into the first, so the typing below needs
    // no enfoca.
    v->chkSeleccion(0)->setChecked(true);
    procesa();
    EXPECT_FALSE(v->txtDesde(0)->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), v->txtDesde(0));
    teclea(QStringLiteral("a1b2"));
    // Letters are dropped one by one while typing, leaving "12" from "a1b2".
    EXPECT_EQ(v->txtDesde(0)->text(), "12");
    pulsa(Qt::Key_Return);  // on to the next box, typing nothing
    procesa();
    EXPECT_EQ(QApplication::focusWidget(), v->txtHasta(0));
    EXPECT_EQ(v->txtDesde(0)->text(), "12");
    enfoca(v->bdCampo0());
    v->bdCampo0()->clear();
    teclea(QStringLiteral("x3"));
    EXPECT_EQ(v->bdCampo0()->text(), "3");

    v->chkSeleccion(2)->setChecked(true);
    procesa();
    struct Caso {
        const char* tecleado;
        const char* queda;
        bool aviso;
    };
    // Six digits are read as day, month and two-digit year; short parts are padded, so 1-3-04
    // becomes 01-03-2004. The empty text is accepted, and coming last it leaves the box in a state
    // the focus can leave.
    const Caso casos[] = {{"311204", "31-12-2004", false}, {"1-3-04", "01-03-2004", false}, {"abc", "abc", true}, {"", "", false}};
    for (int caja = 0; caja < 2; ++caja)
        for (const Caso& c : casos) {
            QLineEdit* e = caja == 0 ? v->txtDesde(2) : v->txtHasta(2);
            SCOPED_TRACE(::testing::Message() << caja << " " << c.tecleado);
            enfoca(e);
            e->clear();
            teclea(QString::fromUtf8(c.tecleado));
            // Emptied after typing and before the tab, so that what is counted comes from leaving
            // the box.
            g().mostrados.clear();
            tab();
            EXPECT_EQ(e->text(), QString::fromUtf8(c.queda));
            EXPECT_EQ(g().textos(), c.aviso ? QStringList{"Fecha incorrecta."} : QStringList{});
            if (c.aviso) {
                // A refused date keeps the focus and its text, so it can be corrected in place.
                EXPECT_EQ(QApplication::focusWidget(), e);
                EXPECT_EQ(g().ultimo()->titulo, v->windowTitle());
            }
        }
    // Unticked, the row hides its boxes; its bounds stay for the next time.
    v->chkSeleccion(0)->setChecked(false);
    EXPECT_TRUE(v->txtDesde(0)->isHidden());
    EXPECT_EQ(v->txtDesde(0)->text(), "12");
}

TEST_F(SeleccionTallaVentana, ARunFillsTheListTheSumAndTheCountAndASortLastsUntilTheNextRun)
{
    frmSeleccionTalla* v = ventas();
    ASSERT_NE(v, nullptr);
    enfoca(v->txtDesde(3));
    pulsa(Qt::Key_F5, Qt::ShiftModifier);  // whatever the modifiers
    procesa();
    // Lines are grouped by article: A1 with its invoice and ticket lines, 2 + 1 = 3, then B2 with
    // 1. A subtotal row closes each group.
    const QStringList documentos = {"Facturas de Venta", "Tickets de Venta", "Subtotal Artículo:", "Facturas de Venta",
                                    "Subtotal Artículo:"};
    EXPECT_EQ(columna(v, 0), documentos);
    EXPECT_EQ(columna(v, 7), (QStringList{"2,00", "1,00", "3,00", "1,00", "1,00"}));
    // The sum adds the lines alone, 2 + 1 + 1. Adding the subtotal rows too would give 8,00.
    EXPECT_EQ(v->etiSuma()->text(), "4,00");
    // The count is of lines: three are listed, though they come from two documents.
    EXPECT_EQ(v->etiContador()->text(), "Documentos listados: 3");
    // Rows count from 0, so these are the two subtotal rows, which a run leaves selected.
    EXPECT_EQ(v->lvListados()->seleccionadas(), (QList<int>{2, 4}));
    EXPECT_TRUE(v->pbListados()->isHidden());

    // Three clicks on "Fecha": ascending, descending, ascending; the other titles show no arrow.
    QHeaderView* h = v->lvListados()->header();
    QList<int> flechas;
    for (int i = 0; i < 3; ++i) {
        // The header's signal is emitted directly, with no mouse position to work out. Column 2 is
        // the date.
        Q_EMIT h->sectionClicked(2);
        // The title's icon is 0 for no arrow, 1 for ascending and 2 for descending.
        flechas << v->lvListados()->columnas()[2].icono;
        for (int c : {0, 1, 3, 7})
            EXPECT_EQ(v->lvListados()->columnas()[c].icono, 0);
    }
    EXPECT_EQ(flechas, (QList<int>{1, 2, 1}));
    // Subtotal rows have no date and come first when ascending, away from the lines they add up.
    EXPECT_EQ(columna(v, 2), (QStringList{"", "", "10-03-2004", "10-03-2004", "20-03-2004"}));

    // Running again gives the query's order back; the arrow stays in its title.
    toolbar(v, "pantalla");
    EXPECT_EQ(columna(v, 0), documentos);
    EXPECT_EQ(v->lvListados()->columnas()[2].icono, 1);
    // The arrow alone does not mean the rows are sorted: ordenada() gives the real state after a
    // run.
    EXPECT_FALSE(v->lvListados()->ordenada());

    // Only the subtotals, with the same sum.
    v->chkSubtotales()->setChecked(true);
    toolbar(v, "pantalla");
    EXPECT_EQ(columna(v, 0), (QStringList{"Subtotal Artículo:", "Subtotal Artículo:"}));
    EXPECT_EQ(v->etiSuma()->text(), "4,00");
    // With the lines left out there are no documents to count, while the sum still comes to 3 + 1.
    EXPECT_EQ(v->etiContador()->text(), "Documentos listados: 0");

    // A bound that is no number lists nothing and says why; the count keeps its text.
    v->chkSeleccion(0)->setChecked(true);
    // The row was ticked with its boxes empty, and an empty lower bound is not a number for the
    // party.
    toolbar(v, "pantalla");
    EXPECT_EQ(v->lvListados()->filas(), 0);
    EXPECT_EQ(v->etiSuma()->text(), "");
    EXPECT_EQ(v->etiContador()->text(), "Documentos listados: 0");
    ASSERT_FALSE(g().textos().isEmpty());
    EXPECT_TRUE(g().textos().last().contains("El límite \"Desde\" de Cliente no es un número")) << g().textos().last().toStdString();
}

TEST_F(SeleccionTallaVentana, TheSelectionPrintsIntoAPdfOnceACopyAndNoCopiesPrintNothing)
{
    frmSeleccionTalla* v = ventas();
    ASSERT_NE(v, nullptr);
    toolbar(v, "pantalla");
    // Zero copies, and then an empty box, must stop before the save dialog. No file answer is
    // queued, and the empty list of dialogs shows that none was asked for.
    v->bdCampo0()->setText(QStringLiteral("0"));
    toolbar(v, "seleccion");
    v->bdCampo0()->clear();
    pulsa(Qt::Key_F8);
    EXPECT_TRUE(g().mostrados.isEmpty());

    // The subtotal rows come selected after a run: F9 prints them alone.
    v->bdCampo0()->setText(QStringLiteral("2"));
    // Both copies go into one file, asked for once.
    const QString pdf = carpeta.fichero(QStringLiteral("copias.pdf"));
    g().elige_fichero(pdf);
    // The key goes to the widget with the focus, so the list gets it before F9 is pressed.
    v->lvListados()->setFocus();
    pulsa(Qt::Key_F9);
    procesa();
    {
        // Reading the PDF needs an outside tool; without it the test is skipped, not failed.
        const std::optional<QString> texto = texto_pdf(pdf);
        if (!texto)
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        // The title appears once in each copy, and the two subtotal rows in two copies make four.
        // Document lines and the final sum must be missing from a printed selection.
        EXPECT_EQ(texto->count("Detalle de Ventas por Talla y Color"), 2) << texto->toStdString();
        EXPECT_EQ(texto->count("Subtotal Artículo:"), 4) << texto->toStdString();
        EXPECT_TRUE(texto->contains("B2 - Gorra")) << texto->toStdString();
        EXPECT_FALSE(texto->contains("Facturas de Venta")) << texto->toStdString();
        EXPECT_FALSE(texto->contains("Suma Cantidad")) << texto->toStdString();
    }

    // F8 prints every row, with the party row's bounds in the heading and the sum at the end.
    v->bdCampo0()->setText(QStringLiteral("1"));
    // A file of its own, so the text read below cannot come from the earlier printout.
    const QString todo = carpeta.fichero(QStringLiteral("todo.pdf"));
    g().elige_fichero(todo);
    pulsa(Qt::Key_F8);
    procesa();
    const std::optional<QString> texto = texto_pdf(todo);
    // The tool was found above, so here a missing text is a real failure.
    ASSERT_TRUE(texto);
    // The party row is not ticked, yet the heading names it with empty bounds.
    EXPECT_TRUE(texto->contains("Cliente Desde: Hasta:")) << texto->toStdString();
    EXPECT_TRUE(texto->contains("Facturas de Venta")) << texto->toStdString();
    EXPECT_TRUE(texto->contains("Suma Cantidad: 4,00")) << texto->toStdString();
}

TEST_F(SeleccionTallaVentana, TheTextFileGoesWhereTheSaveDialogSaysAndTheDataFolderStaysCurrent)
{
    frmSeleccionTalla* v = ventas();
    ASSERT_NE(v, nullptr);
    toolbar(v, "pantalla");
    // The folder current at the start serves as the data folder, so the check after saving can
    // compare against it.
    const QString datos = QDir::currentPath();
    vp().CarpetaDatos = datos;

    // Cancelled: nothing written.
    g().elige_fichero(QString());
    toolbar(v, "archivo");
    ASSERT_NE(g().ultimo(), nullptr);
    EXPECT_EQ(g().ultimo()->tipo, DialogoMostrado::Tipo::GuardarFichero);
    EXPECT_EQ(g().ultimo()->titulo, "Listado en Fichero");
    EXPECT_TRUE(g().ultimo()->inicial.endsWith("/Seleccion de Ventas.txt")) << g().ultimo()->inicial.toStdString();
    EXPECT_EQ(g().ultimo()->filtro, "Archivos de texto (*.txt)");

    const QString ruta = carpeta.fichero(QStringLiteral("tallas.txt"));
    g().elige_fichero(ruta);
    QDir::setCurrent(QDir::tempPath());  // where a dialog may leave it
    toolbar(v, "archivo");
    // Saving puts the data folder back as the current one, even though the file went elsewhere.
    EXPECT_EQ(QDir::currentPath(), datos);
    const QString texto = fichero_texto(ruta);
    EXPECT_TRUE(g().textos().isEmpty()) << g().textos().join('\n').toStdString();
    EXPECT_TRUE(texto.contains("Detalle de Ventas por Talla y Color")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Documentos listados: 3")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Tickets de Venta")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("\r\n"));
}

TEST_F(SeleccionTallaVentana, ADoubleClickOpensTheListedDocumentAndASubtotalRowOpensNothing)
{
    QStringList abiertas;
    // Registers a plain widget under the invoice window's name, so the test sees what is passed on
    // opening without needing the real form. The lambda holds abiertas by reference, which is why
    // the registration is removed at the end, while the list still exists.
    registra_ventana(QStringLiteral("frmFacVentas"), [&] {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("frmFacVentas"));
        // The two properties exist from the start with empty values; the checks below read what
        // the opening wrote into them.
        w->setProperty("CodigoBusqueda", QString());
        w->setProperty("NombreDocumento", QString());
        abiertas << QStringLiteral("frmFacVentas");
        return w;
    });
    frmSeleccionTalla* v = ventas();
    ASSERT_NE(v, nullptr);
    toolbar(v, "pantalla");
    const int antes = int(principal->area()->subWindowList().size());
    v->abre_documento(2);  // "Subtotal Artículo:"
    procesa();
    // A subtotal row belongs to no document, so the number of subwindows must not change.
    EXPECT_EQ(int(principal->area()->subWindowList().size()), antes);

    // Row 0 is the first line of invoice 15. The signal takes the same way as a real double click.
    Q_EMIT v->lvListados()->doubleClicked(v->lvListados()->model()->index(0, 0));
    procesa();
    ASSERT_EQ(abiertas, QStringList{"frmFacVentas"});
    QMdiSubWindow* s = principal->area()->activeSubWindow();
    ASSERT_NE(s, nullptr);
    // The number travels as text, along with the name of the document type as it stands in the
    // list.
    EXPECT_EQ(s->widget()->property("CodigoBusqueda").toString(), "15");
    EXPECT_EQ(s->widget()->property("NombreDocumento").toString(), "Facturas de Venta");
    quita_ventana(QStringLiteral("frmFacVentas"));
}

// Run by hand under Xvfb with TPV_CAPTURAS set to a folder, to look at the window.
TEST_F(SeleccionTallaVentana, DISABLED_Screenshots)
{
    // Without a folder in TPV_CAPTURAS there is nowhere to save, so the test is skipped.
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    frmSeleccionTalla* v = ventas();
    ASSERT_NE(v, nullptr);
    // The size is given to the main window, which holds the listing as a subwindow; the picture
    // below takes the listing alone.
    v->window()->resize(1280, 800);
    v->window()->show();
    toolbar(v, "pantalla");
    procesa();
    v->grab().save(carpeta + QStringLiteral("/tallas.png"));
}

}  // namespace

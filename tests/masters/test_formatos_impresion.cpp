// The print-format designer: a format and its elements added, changed, duplicated and deleted
// through the window (each save and deletion whole), what each document type enables, the
// Ticket box, and the element grids with their floating editors and row buttons.

#include "support/ficha_prueba.h"

#include "data/columnas.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "masters/formatos_impresion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>

using namespace tpv;
using namespace tpv::prueba;

namespace {

class Formatos : public FichaPrueba {
protected:
    frmFormatosImpresion* ventana() { return qobject_cast<frmFormatosImpresion*>(abre(QStringLiteral("frmFormatosImpresion"))); }

    static void formato(int codigo, const char* descripcion, const char* fichero, const QVariantMap& otros = {})
    {
        QVariantMap m = otros;
        m.insert("Codigo", codigo);
        m.insert("Descripcion", QString::fromUtf8(descripcion));
        m.insert("Fichero", QString::fromUtf8(fichero));
        inserta(TablaFormatos, m);
    }
    static void elemento(int codigo, const char* banda, int linea, const char* campo, const QVariantMap& otros = {})
    {
        QVariantMap m = otros;
        m.insert("Codigo", codigo);
        m.insert("Ubicacion", QString::fromUtf8(banda));
        m.insert("Linea", linea);
        m.insert("Campo", QString::fromUtf8(campo));
        inserta(TablaElementos, m);
    }
    static QVariantMap formato_guardado(int codigo) { return fila(TablaFormatos, codigo); }
    // The stored elements of one band, as "Linea:Campo".
    static QStringList elementos(int codigo, const char* banda)
    {
        QSqlQuery q = ejecuta(base_datos(),
                              "SELECT Linea, Campo FROM \"Campos Impresion Documentos\" WHERE Codigo=? AND Ubicacion=? "
                              "ORDER BY Linea",
                              {codigo, QString::fromUtf8(banda)});
        QStringList r;
        while (q.next())
            r << q.value(0).toString() + ":" + q.value(1).toString();
        return r;
    }
    static QVariantMap elemento_guardado(int codigo, const char* banda, int linea)
    {
        return primera_fila("SELECT * FROM \"Campos Impresion Documentos\" WHERE Codigo=? AND Ubicacion=? AND Linea=?",
                            {codigo, QString::fromUtf8(banda), linea});
    }
    static QStringList columnas_tabla(const char* tabla) { return columnas(base_datos(), QString::fromUtf8(tabla)); }
    static QStringList columna(RejillaElementos* r, int c)
    {
        QStringList l;
        for (int f = 0; f < r->rowCount(); ++f)
            l << r->celda(f, c);
        return l;
    }
    // Types into a cell as the operator does: the first key on the grid opens the text box.
    static void teclea_celda(RejillaElementos* r, int fila, int col, const QString& texto)
    {
        r->setCurrentCell(fila, col);
        enfoca(r);
        teclea(texto);
    }
    // Opens the list of a cell (space), chooses the entry and closes it with Enter.
    static void elige(RejillaElementos* r, int fila, int col, const QString& entrada)
    {
        r->setCurrentCell(fila, col);
        enfoca(r);
        teclea(" ");
        auto* lista = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(lista, nullptr) << col;
        const int i = lista->findText(entrada);
        ASSERT_GE(i, 0) << entrada.toStdString();
        lista->setCurrentIndex(i);
        Q_EMIT lista->activated(i);
        pulsa(Qt::Key_Return);
    }
    static QLineEdit* caja() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
};

TEST_F(Formatos, AFirstFormatIsAddedWithItsElementsAndSavedWhole)
{
    frmFormatosImpresion* v = ventana();
    EXPECT_EQ(v->windowTitle(), TituloFormatosImpresion);
    // The empty state: nothing to show, only add, help and exit.
    EXPECT_EQ(botones_activos(v), (QStringList{"añadir", "ayuda", "salir"}));
    EXPECT_FALSE(v->comFichero()->isEnabled());
    EXPECT_EQ(v->comFichero()->currentText(), "Tickets de Venta");
    EXPECT_EQ(v->gridPie()->rowCount(), 1);

    pulsa(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_TRUE(v->comFichero()->isEnabled());
    // Saved without a description: refused, still adding.
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(mostrados(), (QStringList{"Descripción. Campo a rellenar obligatorio."}));
    EXPECT_TRUE(v->Anadiendo());

    escribe(v, 1, "Factura A4");
    v->comFichero()->setCurrentText("Facturas de Venta");
    escribe(v, 2, "21");
    escribe(v, 3, "29,70");
    tab();
    EXPECT_EQ(v->texto(3), "29,7");
    v->chkDetalle()->setChecked(true);
    v->chkTamano()->setChecked(true);
    EXPECT_TRUE(v->chkDetalle()->isEnabled());
    EXPECT_FALSE(v->bdCampo(9)->isEnabled());  // the description length is for tickets

    RejillaElementos* cab = v->gridCabecera();
    v->tabFichero()->setCurrentIndex(0);
    elige(cab, 0, ColCampo, "Nombre Empresa");
    EXPECT_EQ(cab->currentColumn(), ColTexto);  // Enter moves one column right
    teclea_celda(cab, 0, ColHorizontal, "2.5");
    pulsa(Qt::Key_Return);
    elige(cab, 0, ColNegrita, "Si");
    // A second element below, one more left empty, and a fixed text.
    cab->setCurrentCell(0, 0);
    v->btnNuevo(Banda::Cabecera)->click();
    EXPECT_EQ(cab->rowCount(), 2);
    cab->setCurrentCell(1, 0);
    v->btnNuevo(Banda::Cabecera)->click();  // an empty row inserts nothing
    EXPECT_EQ(cab->rowCount(), 2);
    elige(cab, 1, ColCampo, "Texto Fijo");
    teclea_celda(cab, 1, ColTexto, "FACTURA");
    pulsa(Qt::Key_Return);
    v->tabFichero()->setCurrentIndex(2);
    elige(v->gridPie(), 0, ColCampo, "Total");

    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_FALSE(v->Modificado());
    const QVariantMap f = formato_guardado(1);
    EXPECT_EQ(f.value("Descripcion"), "Factura A4");
    EXPECT_EQ(f.value("Fichero"), "Facturas de Venta");
    EXPECT_FLOAT_EQ(f.value("Alto").toFloat(), 29.7f);
    EXPECT_EQ(f.value("Detalle").toInt(), 1);
    EXPECT_EQ(f.value("Pagina Predeterminada").toInt(), 1);
    EXPECT_EQ(f.value("Ticket").toInt(), 0);
    EXPECT_EQ(f.value("Longitud Descripcion").toInt(), 16);
    EXPECT_EQ(elementos(1, "Cabecera"), (QStringList{"1:Nombre Empresa", "2:Texto Fijo"}));
    EXPECT_EQ(elementos(1, "Detalle"), QStringList());
    EXPECT_EQ(elementos(1, "Pie"), (QStringList{"1:Total"}));
    // Shown again from the table.
    EXPECT_EQ(cab->celda(0, ColHorizontal), "2,5");
    EXPECT_EQ(cab->celda(0, ColNegrita), "Si");
    EXPECT_EQ(cab->celda(1, ColTexto), "FACTURA");
    EXPECT_EQ(cab->celda(1, ColColor), "Negro");
}

TEST_F(Formatos, EachDocumentTypeEnablesWhatItPrints)
{
    formato(1, "Ticket", "Tickets de Venta", {{"Ticket", true}, {"Longitud Descripcion", 24}});
    formato(2, "Factura", "Facturas de Venta", {{"Detalle", true}});
    formato(3, "Albarán", "Albaranes de Venta", {{"Detalle", true}});
    formato(4, "Recibo", "Recibos de Clientes");
    elemento(2, "Pie", 1, "Total");
    frmFormatosImpresion* v = ventana();
    const struct {
        const char* fichero;
        bool paginas, detalle, marcado, longitud;
        const char* textoLongitud;
        bool ticket;
    } casos[] = {
        {"Tickets de Venta", true, false, false, true, "24", true},
        {"Facturas de Venta", true, true, true, false, "", false},
        {"Albaranes de Venta", true, false, false, false, "", false},
        {"Recibos de Clientes", false, false, false, false, "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        EXPECT_EQ(v->comFichero()->currentText(), c.fichero);
        EXPECT_EQ(v->tabFichero()->isTabEnabled(1), c.paginas);
        EXPECT_EQ(v->tabFichero()->isTabEnabled(2), c.paginas);
        EXPECT_EQ(v->chkDetalle()->isEnabled(), c.detalle);
        EXPECT_EQ(v->chkDetalle()->isChecked(), c.marcado);
        EXPECT_EQ(v->bdCampo(9)->isEnabled(), c.longitud);
        EXPECT_EQ(v->texto(9), c.textoLongitud);
        EXPECT_EQ(v->chkTicket()->isChecked(), c.ticket);
        // Receipt formats place elements in columns and lines: the page sizes are off.
        EXPECT_EQ(v->bdCampo(2)->isEnabled(), !c.ticket);
        EXPECT_EQ(v->gridDetalle()->horizontalHeaderItem(ColHorizontal)->text(), c.ticket ? "Columna" : "Horizontal");
        EXPECT_EQ(v->gridCabecera()->horizontalHeaderItem(ColVertical)->text(), c.ticket ? "Linea" : "Vertical");
        // The footer grid holds the format's own elements, or one empty row.
        EXPECT_EQ(columna(v->gridPie(), ColCampo), QStringList{QString(c.fichero) == "Facturas de Venta" ? "Total" : ""});
        EXPECT_FALSE(v->Modificado());
        pulsa(Qt::Key_Right, Qt::ControlModifier);
    }
    // Changing the type: the detail box follows it and keeps its tick; what does not apply is
    // stored as not set.
    pulsa(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    pulsa(Qt::Key_Right, Qt::ControlModifier);
    v->comFichero()->setCurrentText("Albaranes de Venta");
    EXPECT_TRUE(v->chkDetalle()->isChecked());
    EXPECT_FALSE(v->chkDetalle()->isEnabled());
    v->chkTicket()->setChecked(true);
    EXPECT_FALSE(v->bdCampo(2)->isEnabled());
    EXPECT_TRUE(v->Modificado());
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(formato_guardado(2).value("Fichero"), "Albaranes de Venta");
    EXPECT_EQ(formato_guardado(2).value("Detalle").toInt(), 0);
    EXPECT_EQ(formato_guardado(2).value("Ticket").toInt(), 1);
    EXPECT_EQ(elementos(2, "Pie"), (QStringList{"1:Total"}));
    // The description length of a ticket format is kept within 1 to 40.
    pulsa(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    for (const auto& [typed, stored] : {std::pair{"99", 40}, {"0", 1}, {"", 1}, {"16", 16}}) {
        escribe(v, 9, typed);
        pulsa(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(formato_guardado(1).value("Longitud Descripcion").toInt(), stored) << typed;
    }
}

TEST_F(Formatos, DuplicateCopiesTheElementsShownAndDeleteTakesThemAway)
{
    formato(1, "Factura", "Facturas de Venta");
    formato(2, "Otra", "Facturas de Venta");
    elemento(1, "Cabecera", 1, "Nombre Empresa");
    elemento(1, "Detalle", 1, "Articulo");
    elemento(1, "Detalle", 2, "Importe");
    elemento(1, "Pie", 1, "Total");
    frmFormatosImpresion* v = ventana();
    // A pending change goes into the copy only.
    v->tabFichero()->setCurrentIndex(1);
    RejillaElementos* det = v->gridDetalle();
    det->setCurrentCell(0, 0);
    v->btnEliminar(Banda::Detalle)->click();
    EXPECT_EQ(columna(det, ColCampo), QStringList{"Importe"});
    EXPECT_TRUE(v->Modificado());

    g().escribe("2");   // taken
    v->duplica_registro();
    EXPECT_EQ(mostrados().last(), "Ya existe un formato con ese código.");
    EXPECT_EQ(v->texto(0), "1");
    g().escribe("12x");  // not a number, asked again
    g().escribe("1234567");
    v->duplica_registro();
    EXPECT_TRUE(mostrados().contains("Solo se permiten códigos numéricos"));
    EXPECT_EQ(v->texto(0), "123456");
    EXPECT_EQ(formato_guardado(123456).value("Descripcion"), "Factura");
    EXPECT_EQ(elementos(123456, "Cabecera"), (QStringList{"1:Nombre Empresa"}));
    EXPECT_EQ(elementos(123456, "Detalle"), (QStringList{"1:Importe"}));
    EXPECT_EQ(elementos(123456, "Pie"), (QStringList{"1:Total"}));
    EXPECT_EQ(elementos(1, "Detalle"), (QStringList{"1:Articulo", "2:Importe"}));

    // Deleting the first: the question, then the format and all its elements go.
    pulsa(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(v->texto(0), "1");
    g().responde(Respuesta::Si);
    pulsa(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(mostrados().last(), "Confirma la eliminación del formato \n1 - Factura");
    EXPECT_TRUE(formato_guardado(1).isEmpty());
    for (const char* banda : {"Cabecera", "Detalle", "Pie"})
        EXPECT_TRUE(elementos(1, banda).isEmpty()) << banda;
    EXPECT_EQ(v->texto(0), "2");
    EXPECT_EQ(columna(v->gridDetalle(), ColCampo), QStringList{""});
    EXPECT_EQ(elementos(123456, "Pie"), (QStringList{"1:Total"}));
}

TEST_F(Formatos, AFormatOfAnUnknownKindIsNotSavedAsIs)
{
    formato(1, "Raro", "Clientes");
    frmFormatosImpresion* v = ventana();
    escribe(v, 1, "Raro cambiado");
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(mostrados(), (QStringList{"Elija el tipo de documento del formato."}));
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(formato_guardado(1).value("Descripcion"), "Raro");
    v->comFichero()->setCurrentText("Ingresos");
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(formato_guardado(1).value("Fichero"), "Ingresos");
}

TEST_F(Formatos, TheCellEditorsWriteOnlyWhatTheirKeysSay)
{
    formato(1, "Factura", "Facturas de Venta");
    elemento(1, "Cabecera", 1, "Nombre Empresa", {{"Horizontal", 1.5}, {"Tamaño", 10}});
    elemento(1, "Cabecera", 2, "Texto Fijo", {{"Texto", "Hola"}});
    frmFormatosImpresion* v = ventana();
    RejillaElementos* r = v->gridCabecera();
    v->tabFichero()->setCurrentIndex(0);

    struct Caso {
        const char* nombre;
        int fila, col;
        const char* teclas;
        int tecla;  // closing key
        int filaTras, colTras;
        const char* celda;
    };
    const Caso casos[] = {
        {"a number typed with a point", 0, ColHorizontal, "2.50", Qt::Key_Return, 0, ColVertical, "2,5"},
        {"a whole number loses its zero decimals", 0, ColVertical, "3,0", Qt::Key_Return, 0, ColAlineacion, "3"},
        {"a letter opens the box on the cell's text", 0, ColFinVertical, "x", Qt::Key_Return, 0, ColColor, "0"},
        {"Esc writes nothing", 0, ColHorizontal, "9", Qt::Key_Escape, 0, ColHorizontal, "2,5"},
        {"a size is kept as typed", 0, ColTamano, "12,0", Qt::Key_Down, 1, ColTamano, "12,0"},
        {"Up on the first row writes and stays", 0, ColFinHorizontal, "-1", Qt::Key_Up, 0, ColFinHorizontal, "-1"},
        {"Down on the last row writes and stays", 1, ColVertical, "4", Qt::Key_Down, 1, ColVertical, "4"},
        {"the text of a fixed text", 1, ColTexto, "Adios", Qt::Key_Return, 1, ColHorizontal, "Adios"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        teclea_celda(r, c.fila, c.col, QString::fromUtf8(c.teclas));
        pulsa(c.tecla);
        EXPECT_EQ(r->currentRow(), c.filaTras);
        EXPECT_EQ(r->currentColumn(), c.colTras);
        EXPECT_EQ(r->celda(c.fila, c.col), c.celda);
    }
    EXPECT_TRUE(v->Modificado());
    // The text of an element that is no fixed text does not open.
    r->setCurrentCell(0, ColTexto);
    enfoca(r);
    teclea("z");
    EXPECT_EQ(QApplication::focusWidget(), r);
    EXPECT_EQ(r->celda(0, ColTexto), "");
    // Enter on the colour writes it and stays on the last column.
    elige(r, 0, ColColor, "Azul Claro");
    EXPECT_EQ(r->currentColumn(), ColColor);
    EXPECT_EQ(r->celda(0, ColColor), "Azul Claro");
    // A list opened by typing shows the cell's entry; the letter typed is not taken.
    r->setCurrentCell(0, ColNegrita);
    enfoca(r);
    teclea("S");
    pulsa(Qt::Key_Return);
    EXPECT_EQ(r->celda(0, ColNegrita), "No");
    // An editor left by a click elsewhere writes into the cell it was opened on.
    teclea_celda(r, 1, ColHorizontal, "7");
    r->setCurrentCell(0, ColHorizontal);
    procesa();
    EXPECT_EQ(r->celda(1, ColHorizontal), "7");
    EXPECT_EQ(r->celda(0, ColHorizontal), "2,5");

    pulsa(Qt::Key_G, Qt::ControlModifier);
    const QVariantMap uno = elemento_guardado(1, "Cabecera", 1);
    EXPECT_FLOAT_EQ(uno.value("Horizontal").toFloat(), 2.5f);
    EXPECT_EQ(uno.value("Tamaño").toInt(), 12);  // shown as typed, stored as its number
    EXPECT_EQ(uno.value("Color"), "Azul Claro");
    EXPECT_EQ(elemento_guardado(1, "Cabecera", 2).value("Texto"), "Adios");
}

TEST_F(Formatos, RowButtonsAndCtrlNInsertAndDeleteRows)
{
    formato(1, "Factura", "Facturas de Venta");
    for (int k = 1; k <= 3; ++k)
        elemento(1, "Pie", k, QByteArray("E" + QByteArray::number(k)).constData());
    frmFormatosImpresion* v = ventana();
    v->tabFichero()->setCurrentIndex(2);
    RejillaElementos* r = v->gridPie();
    // Deleting the first of three moves the others up; the current row stays.
    r->setCurrentCell(0, 3);
    v->btnEliminar(Banda::Pie)->click();
    EXPECT_EQ(columna(r, ColCampo), (QStringList{"E2", "E3"}));
    EXPECT_EQ(r->currentRow(), 0);
    EXPECT_EQ(r->currentColumn(), 0);
    EXPECT_TRUE(v->Modificado());
    // Deleting the last leaves the current row on the new last.
    r->setCurrentCell(1, 0);
    v->btnEliminar(Banda::Pie)->click();
    EXPECT_EQ(columna(r, ColCampo), QStringList{"E2"});
    EXPECT_EQ(r->currentRow(), 0);
    // Ctrl+N inserts an empty row below the current one.
    enfoca(r);
    pulsa(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(columna(r, ColCampo), (QStringList{"E2", ""}));
    EXPECT_EQ(r->currentRow(), 1);
    // The only row is emptied, not removed.
    v->btnEliminar(Banda::Pie)->click();
    r->setCurrentCell(0, 0);
    v->btnEliminar(Banda::Pie)->click();
    EXPECT_EQ(columna(r, ColCampo), QStringList{""});
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(elementos(1, "Pie").isEmpty());
}

TEST_F(Formatos, TheFieldListOffersTheItemsOfTheTypeAndPage)
{
    formato(1, "Ticket", "Tickets de Venta");
    frmFormatosImpresion* v = ventana();
    QSqlDatabase db = base_datos();
    for (int p = 0; p < 3; ++p) {
        v->tabFichero()->setCurrentIndex(p);
        EXPECT_EQ(v->comCampo(), oferta_campos(db, "Tickets de Venta", Banda(p))) << p;
    }
    EXPECT_EQ(v->comCampo().first(), columnas_tabla("Cabecera Tickets de Venta").first());
    v->comFichero()->setCurrentText("Gastos");
    v->tabFichero()->setCurrentIndex(0);
    EXPECT_EQ(v->comCampo().mid(v->comCampo().size() - 5),
              (QStringList{"Importe en Letra", "Importe en Euros", "Nombre Caja", "Texto Fijo", "Línea"}));
}

}  // namespace

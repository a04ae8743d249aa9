// The grid windows of one article: sizes and colours, extra barcodes and components. Lines
// read in order, edited through the edit box, inserted and deleted; the save that rewrites the
// article's rows in one transaction; cancel and the exit question; the sizes total handed back;
// components looked up, refused when they would make the composition circular, their totals in
// both currencies, the multiple search and the quantity prompt, and the price handed back.

#include "support/ficha_prueba.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "masters/rejillas_articulos.h"
#include "platform/panel_mensaje.h"
#include "shell/buscar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

using namespace tpv;
using namespace tpv::prueba;

namespace {

const QString Barras = QStringLiteral("Articulos por Codigos de Barras");
const QString Tallas = QStringLiteral("Articulos por Tallas");
const QString Compuestos = QStringLiteral("Articulos Compuestos");

// Opens the grid windows by itself, since they hang from an article's code and description instead
// of browsing a table. The checks come in pairs: `vistas` for what the grid shows, formatted, and
// `guardadas` for what the table holds. A test that compares both sees where a value is rounded,
// renumbered or dropped.
class Rejillas : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        vp().MonedaPrincipal = 2;
    }
    // `V` is the type the test wants to work with, either the common base or a concrete window.
    // The name must be registered for that type or one derived from it, because the cast result is
    // used without a further check.
    template <typename V>
    V* abre_rejilla(const QString& nombre, const QString& codigo = QStringLiteral("A1"),
                    const QString& descripcion = QStringLiteral("Camisa"))
    {
        QWidget* w = crea_ventana(nombre);
        EXPECT_NE(w, nullptr) << nombre.toStdString();
        auto* v = qobject_cast<V*>(w);
        // Ownership passes to the fixture straight away, so the window is destroyed even when a
        // later assertion ends the test early.
        abiertas_.emplace_back(w);
        // Code and description are set before the window is shown, so that it already knows its
        // article when its title and lines are first seen.
        pon_miembro(v, QStringLiteral("ArticuloPadre"), codigo);
        pon_miembro(v, QStringLiteral("DescripcionPadre"), descripcion);
        v->show();
        // Key presses go to the active window. Several can be open in one test, and this makes the
        // newest one receive them.
        QApplication::setActiveWindow(v);
        procesa();
        return v;
    }
    void TearDown() override
    {
        // The windows go before the base takes down what they were working on.
        abiertas_.clear();
        FichaPrueba::TearDown();
    }
    static void articulo(const QString& codigo, const QString& descripcion, double pvp1 = 0)
    {
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), codigo},
                                              {QStringLiteral("Descripcion"), descripcion},
                                              {QStringLiteral("PVP 1"), pvp1}});
    }
    // Writes the component straight into the table, without the check for circular compositions.
    // That is what allows a test to store a circle and then see how the window reacts.
    static void componente(const QString& compuesto, int linea, const QString& codigo, double cantidad = 1)
    {
        inserta(Compuestos, {{QStringLiteral("Articulo"), compuesto},
                             {QStringLiteral("Linea"), linea},
                             {QStringLiteral("Referencia"), codigo},
                             {QStringLiteral("Cantidad"), cantidad}});
    }
    // The stored rows of an article: "Linea" and the named fields joined by "|", in line order.
    static QStringList guardadas(const QString& tabla, const QString& codigo, const QStringList& campos)
    {
        // Values are joined in their raw form: a quantity of 2 reads "2" and a rate "12.5", with a
        // point, where the grid would show "2,00" and "12,5". A null gives an empty piece.
        QString sql = QStringLiteral("SELECT \"Linea\"");
        for (const QString& c : campos)
            sql += QStringLiteral(", \"%1\"").arg(c);
        Sentencia s(base_datos(), sql + QStringLiteral(" FROM \"%1\" WHERE \"Articulo\" = ? ORDER BY \"Linea\"").arg(tabla));
        // The code is bound and not written into the statement, so an article such as O'Neil needs
        // no escaping.
        s.enlaza(0, codigo);
        QStringList filas;
        while (s.siguiente()) {
            QStringList f;
            for (int i = 0; i < s.columnas(); ++i)
                f << s.valor(i).toString();
            filas << f.join(QLatin1Char('|'));
        }
        return filas;
    }
    // The grid's lines, cells joined by "|".
    static QStringList vistas(const RejillaArticulo* v, int columnas)
    {
        QStringList filas;
        for (int r = 0; r < v->lineas(); ++r) {
            QStringList f;
            for (int c = 0; c < columnas; ++c)
                f << v->celda(r, c);
            filas << f.join(QLatin1Char('|'));
        }
        return filas;
    }
    static void actual(RejillaArticulo* v, int r, int c) { v->rejilla()->setCurrentIndex(v->modelo()->index(r, c)); }
    // The point holds the row in x and the column in y, the reverse of screen coordinates:
    // QPoint(0, 2) is the third cell of the first line.
    static QPoint celda_actual(RejillaArticulo* v)
    {
        const QModelIndex i = v->rejilla()->currentIndex();
        return {i.row(), i.column()};
    }
    // The edit box is found through the focus, which gives null while no box is open. The tests
    // assert that before they look at its text.
    static QLineEdit* caja() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    // Windows stay here after closing and are destroyed in TearDown. That is why a test can still
    // ask a window whether it is visible once it has been left.
    std::vector<std::unique_ptr<QWidget>> abiertas_;
};

TEST_F(Rejillas, TheThreeWindowsAreRegisteredWithTheirWordsAndOpenOnOneEmptyLine)
{
    struct Caso {
        const char* nombre;
        const char* titulo;
        const char* pregunta;
        const char* pista_guardar;
        QStringList columnas;
    };
    const Caso casos[] = {
        {"frmArticulosCodigoBarras", "Otros Códigos de Barras del Artículo A'1 - Camisa",
         "Los códigos de barras del artículo actual han sufrido modificaciones. ¿Desea guardar los cambios?",
         "Guarda los datos del articulo actual en disco.", {"Código Barras", "Descripcion", "Notas"}},
        {"frmArticulosTallas", "Tallas y Colores del Artículo A'1 - Camisa",
         "Las tallas y colores del artículo actual han sufrido modificaciones. ¿Desea guardar los cambios?",
         "Guarda los datos del articulo actual en disco.",
         {"Talla", "Color", "Cantidad", "Precio Exacto (IVA Incluido)", "% Difefencia Precio", "Importe Dif. Precio", "Notas"}},
        {"frmArticulosCompuestos", "Composición del Artículo A'1 - Camisa",
         "El artículo compuesto actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
         "Guarda los datos del articulo compuesto actual en disco.",
         {"Referencia", "Descripción", "Cantidad", "Precio", "Importe"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The quote in the code runs through the title, the label and the search for stored lines,
        // any of which would go wrong if the code were pasted into a statement.
        auto* v = abre_rejilla<RejillaArticulo>(QString::fromUtf8(c.nombre), QStringLiteral("A'1"));
        EXPECT_EQ(v->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(v->descripcion().pregunta_salir, QString::fromUtf8(c.pregunta));
        EXPECT_EQ(v->pista_boton(QStringLiteral("guardar")), QString::fromUtf8(c.pista_guardar));
        // Hovering is what puts a command's hint in the message panel, so the text is checked
        // there. The end of the sentence comes from the window's description and differs between
        // the three.
        v->accion(QStringLiteral("cancelar"))->hover();
        EXPECT_EQ(texto_panel(1), QStringLiteral("Cancela el proceso de añadir o modificar un ") + v->descripcion().nombre);
        EXPECT_EQ(v->etiqueta_nombre(0)->text(), "A'1");
        EXPECT_EQ(v->etiqueta_nombre(1)->text(), "Camisa");
        QStringList titulos;
        for (int k = 0; k < v->modelo()->columnCount(); ++k)
            titulos << v->modelo()->headerData(k, Qt::Horizontal).toString();
        EXPECT_EQ(titulos, c.columnas);
        // An article without stored lines gets one blank line to type in, which does not count as
        // a change: both commands stay disabled.
        EXPECT_EQ(v->lineas(), 1);
        EXPECT_FALSE(v->accion(QStringLiteral("guardar"))->isEnabled());
        EXPECT_FALSE(v->accion(QStringLiteral("cancelar"))->isEnabled());
        EXPECT_FALSE(v->Modificado());
    }
}

TEST_F(Rejillas, TypingOpensTheBoxEnterMovesOnAndTheSaveStoresTheLineUnderAQuotedCode)
{
    auto* v = abre_rejilla<RejillaArticulo>(QStringLiteral("frmArticulosCodigoBarras"), QStringLiteral("O'Neil"));
    v->rejilla()->setFocus();
    actual(v, 0, 0);
    // The first character typed on a cell opens the box and is kept as its first character, so
    // nothing is lost by typing without pressing Enter first.
    teclea(QStringLiteral("8"));
    ASSERT_NE(caja(), nullptr);
    EXPECT_EQ(caja()->text(), "8");
    EXPECT_EQ(caja()->maxLength(), 13);
    // With the 8 already there the box takes twelve more characters and reaches 8437000000000. The
    // final 1 and the X are lost.
    teclea(QStringLiteral("4370000000001X"));  // a fourteenth character cannot be typed
    pulsa(Qt::Key_Return);
    EXPECT_EQ(v->celda(0, 0), "8437000000000");
    EXPECT_EQ(celda_actual(v), QPoint(0, 1));
    EXPECT_TRUE(v->Modificado());
    EXPECT_TRUE(v->accion(QStringLiteral("guardar"))->isEnabled());
    teclea(QStringLiteral("Caja"));
    pulsa(Qt::Key_Escape);  // drops what was typed in the box
    EXPECT_EQ(v->celda(0, 1), "");
    // After Escape the cell is still the current one and holds its old text, here none. Enter on a
    // closed cell opens the box, and the next Enter stores the text and moves on.
    pulsa(Qt::Key_Return);  // opens the box with the cell's text
    teclea(QStringLiteral("Caja de 6"));
    pulsa(Qt::Key_Return);
    // The Enter before this one moved to the notes column, and this one opens its box. Typing
    // directly would open it too, so both ways in are covered.
    pulsa(Qt::Key_Return);
    teclea(QStringLiteral("nota"));
    pulsa(Qt::Key_Return);  // the last column: on to the new-line button
    EXPECT_EQ(QApplication::focusWidget(), v->boton_nuevo());
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(guardadas(Barras, QStringLiteral("O'Neil"), {"Codigo Barras", "Descripcion", "Notas"}),
              QStringList({"1|8437000000000|Caja de 6|nota"}));
    EXPECT_FALSE(v->Modificado());
    EXPECT_FALSE(v->accion(QStringLiteral("guardar"))->isEnabled());
}

TEST_F(Rejillas, InsertingAndDeletingLinesMoveTheRowsAndADeletionIsAChange)
{
    struct Caso {
        const char* que;
        QStringList antes;
        int fila;
        bool inserta;
        QStringList despues;
        int actual;
    };
    // Each case gives the codes before, the line acted on and the codes after. An insertion goes
    // below the current line and makes the new one current. Deleting the last line moves up to the
    // new last one, deleting another stays on the same row number, and deleting the only line
    // leaves a blank one.
    const Caso casos[] = {
        {"insert on line 2 of 3", {"a", "b", "c"}, 1, true, {"a", "b", "", "c"}, 2},
        {"insert on an empty line", {"a", ""}, 1, true, {"a", ""}, 1},
        {"delete the only line", {"a"}, 0, false, {""}, 0},
        {"delete the last of three", {"a", "b", "c"}, 2, false, {"a", "b"}, 1},
        {"delete the first of three", {"a", "b", "c"}, 0, false, {"b", "c"}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // The cases share one database and one article, so the lines of the previous case have to
        // go before the next ones are written.
        base_datos().exec(QStringLiteral("DELETE FROM \"Articulos por Codigos de Barras\""));
        for (int k = 0; k < c.antes.size(); ++k)
            inserta(Barras, {{QStringLiteral("Articulo"), QStringLiteral("A1")}, {QStringLiteral("Linea"), k + 1},
                             {QStringLiteral("Codigo Barras"), c.antes[k]}});
        auto* v = abre_rejilla<RejillaArticulo>(QStringLiteral("frmArticulosCodigoBarras"));
        // Starts in the third column so that the check below can tell whether the action returned
        // to the first.
        actual(v, c.fila, 2);
        if (c.inserta)
            v->nuevo_articulo();
        else
            v->eliminar_articulo();
        QStringList codigos;
        for (int r = 0; r < v->lineas(); ++r)
            codigos << v->celda(r, 0);
        EXPECT_EQ(codigos, c.despues);
        // The column goes back to 0 when lines were added or removed. An insertion on an empty
        // line adds nothing, which shows as equal sizes before and after, and the cell must stay
        // in column 2.
        EXPECT_EQ(celda_actual(v), QPoint(c.actual, c.inserta && c.despues.size() == c.antes.size() ? 2 : 0));
        // A blank line inserted is not yet a change, since there is nothing in it to store. A
        // deletion is one even if nothing else is touched.
        EXPECT_EQ(v->Modificado(), !c.inserta);
        if (!c.inserta) {
            pulsa(Qt::Key_G, Qt::ControlModifier);
            QStringList despues = c.despues;
            // The blank line left by deleting the only one is not stored, so its case must end
            // with no rows at all and not with one empty row.
            despues.removeAll(QString());
            EXPECT_EQ(guardadas(Barras, QStringLiteral("A1"), {"Codigo Barras"}).size(), despues.size());
        }
    }
}

TEST_F(Rejillas, UpAndDownStoreTheTextAndMoveALineAndTheLineKeysWork)
{
    for (int k = 1; k <= 2; ++k)
        inserta(Barras, {{QStringLiteral("Articulo"), QStringLiteral("A1")}, {QStringLiteral("Linea"), k},
                         {QStringLiteral("Codigo Barras"), QString::number(k)}});
    auto* v = abre_rejilla<RejillaArticulo>(QStringLiteral("frmArticulosCodigoBarras"));
    v->rejilla()->setFocus();
    actual(v, 0, 1);
    teclea(QStringLiteral("uno"));
    // The arrow stores the text even where there is no line to move to. The one letter typed next
    // replaces "uno" instead of being added to it.
    pulsa(Qt::Key_Up);  // on the first line: stays
    EXPECT_EQ(v->celda(0, 1), "uno");
    EXPECT_EQ(celda_actual(v), QPoint(0, 1));
    teclea(QStringLiteral("u"));
    pulsa(Qt::Key_Down);
    EXPECT_EQ(v->celda(0, 1), "u");
    EXPECT_EQ(celda_actual(v), QPoint(1, 1));
    teclea(QStringLiteral("dos"));
    pulsa(Qt::Key_Down);  // on the last line: stays
    EXPECT_EQ(v->celda(1, 1), "dos");
    EXPECT_EQ(celda_actual(v), QPoint(1, 1));

    actual(v, 0, 0);
    pulsa(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(v->lineas(), 3);
    EXPECT_EQ(celda_actual(v), QPoint(1, 0));
    teclea(QStringLiteral("9"));  // the keys act with the box open too
    // Deletes the line just inserted together with the 9 still in its box. The line that takes its
    // place must read "2", so the pending text was not written into it.
    pulsa(Qt::Key_F11);
    EXPECT_EQ(v->lineas(), 2);
    EXPECT_EQ(v->celda(1, 0), "2");
    pulsa(Qt::Key_F5);
    EXPECT_EQ(v->lineas(), 3);
    // The key follows the button: with the button disabled F5 must do nothing, and the count stays
    // at 3.
    v->boton_nuevo()->setEnabled(false);
    pulsa(Qt::Key_F5);
    EXPECT_EQ(v->lineas(), 3);
}

TEST_F(Rejillas, TheSaveKeepsTheLineNumbersOfTheGridAndDropsLinesWithoutCodeOrDescription)
{
    // A line of another article, there to show that a save rewrites the rows of its own article
    // alone.
    inserta(Barras, {{QStringLiteral("Articulo"), QStringLiteral("B9")}, {QStringLiteral("Linea"), 1},
                     {QStringLiteral("Codigo Barras"), QStringLiteral("otro")}});
    auto* v = abre_rejilla<RejillaArticulo>(QStringLiteral("frmArticulosCodigoBarras"));
    v->edita_celda(0, 0, QStringLiteral("111"));
    v->nuevo_articulo();
    // A provisional code, cleared again below. With the line empty the next insertion would add
    // nothing, and the test could not get its third line.
    v->edita_celda(1, 0, QStringLiteral("tmp"));
    v->nuevo_articulo();
    v->edita_celda(2, 1, QStringLiteral("sin código"));
    v->edita_celda(1, 0, QString());
    v->edita_celda(1, 2, QStringLiteral("solo nota"));
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(guardadas(Barras, QStringLiteral("A1"), {"Codigo Barras", "Descripcion", "Notas"}),
              QStringList({"1|111||", "3||sin código|"}));
    EXPECT_EQ(vistas(v, 3), QStringList({"111||", "|sin código|"}));
    v->edita_celda(0, 2, QStringLiteral("n"));
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(guardadas(Barras, QStringLiteral("A1"), {"Codigo Barras"}), QStringList({"1|111", "2|"}));
    EXPECT_EQ(guardadas(Barras, QStringLiteral("B9"), {"Codigo Barras"}), QStringList({"1|otro"}));  // untouched
}

TEST_F(Rejillas, CancelAndTheExitQuestion)
{
    inserta(Barras, {{QStringLiteral("Articulo"), QStringLiteral("A1")}, {QStringLiteral("Linea"), 1},
                     {QStringLiteral("Codigo Barras"), QStringLiteral("111")}});
    auto* v = abre_rejilla<RejillaArticulo>(QStringLiteral("frmArticulosCodigoBarras"));
    v->edita_celda(0, 0, QStringLiteral("222"));
    // Cancelling the edit reads the stored code back without a question; the question belongs to
    // leaving the window.
    pulsa(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(v->celda(0, 0), "111");
    EXPECT_FALSE(v->Modificado());

    // Cancel keeps the window open with its changes; No closes without storing; Yes stores.
    v->edita_celda(0, 0, QStringLiteral("222"));
    g().responde(Respuesta::Cancelar);
    v->salir();
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(v->celda(0, 0), "222");
    EXPECT_EQ(g().mostrados.back().texto, v->descripcion().pregunta_salir);
    EXPECT_EQ(g().mostrados.back().botones, Botones::SiNoCancelar);
    g().responde(Respuesta::No);
    // The same exit through its shortcut. With No the window closes and the 222 is lost, so the
    // table still has 111.
    pulsa(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(guardadas(Barras, QStringLiteral("A1"), {"Codigo Barras"}), QStringList({"1|111"}));

    auto* w = abre_rejilla<RejillaArticulo>(QStringLiteral("frmArticulosCodigoBarras"));
    w->edita_celda(0, 0, QStringLiteral("333"));
    g().responde(Respuesta::Si);
    w->salir();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(guardadas(Barras, QStringLiteral("A1"), {"Codigo Barras"}), QStringList({"1|333"}));

    // The close box asks nothing.
    auto* x = abre_rejilla<RejillaArticulo>(QStringLiteral("frmArticulosCodigoBarras"));
    x->edita_celda(0, 0, QStringLiteral("444"));
    const int antes = int(g().mostrados.size());
    // Closing the widget directly skips the question that `salir` asks, and the change is
    // discarded: the stored code is the 333 of the window before.
    x->close();
    EXPECT_EQ(int(g().mostrados.size()), antes);
    EXPECT_EQ(guardadas(Barras, QStringLiteral("A1"), {"Codigo Barras"}), QStringList({"1|333"}));
}

// A stored size shows its prices with their cents and its "% Dif. Precio" at the 7 digits a rate
// shows.
TEST_F(Rejillas, SizesShowMoneyWithItsCentsAndARateAtItsDigits)
{
    // 300000.01 and 12345678.99 need eight and ten digits, more than single precision keeps, so
    // their cents survive only if the amounts stay in double. The third of a hundred has no end
    // and shows where the rate is cut: 33,33333.
    inserta(Tallas, {{QStringLiteral("Articulo"), QStringLiteral("A1")}, {QStringLiteral("Linea"), 1},
                     {QStringLiteral("Talla"), QStringLiteral("L")}, {QStringLiteral("Color"), QStringLiteral("Verde")},
                     {QStringLiteral("Cantidad"), 1}, {QStringLiteral("Precio Exacto"), 300000.01},
                     {QStringLiteral("Porcentaje Diferencia Precio"), 100.0 / 3},
                     {QStringLiteral("Importe Diferencia Precio"), 12345678.99}});
    auto* v = abre_rejilla<frmArticulosTallas>(QStringLiteral("frmArticulosTallas"));
    EXPECT_EQ(vistas(v, 7), QStringList({"L|Verde|1,00|300.000,01|33,33333|12.345.678,99|"}));
}

TEST_F(Rejillas, SizesShowFormattedNumbersAndHandBackTheTotalOfTheStoredLines)
{
    inserta(Tallas, {{QStringLiteral("Articulo"), QStringLiteral("A1")}, {QStringLiteral("Linea"), 4},
                     {QStringLiteral("Talla"), QStringLiteral("M")}, {QStringLiteral("Color"), QStringLiteral("Rojo")},
                     {QStringLiteral("Cantidad"), 2}, {QStringLiteral("Porcentaje Diferencia Precio"), 12.5},
                     {QStringLiteral("Precio Exacto"), 19.9}});
    // The variable is shared by the whole program and could hold a total from an earlier window.
    // Emptied here, it proves below that nothing is handed back before the save.
    vp().StockTallas.clear();
    auto* v = abre_rejilla<frmArticulosTallas>(QStringLiteral("frmArticulosTallas"));
    EXPECT_EQ(vistas(v, 7), QStringList({"M|Rojo|2,00|19,90|12,5|0,00|"}));
    EXPECT_EQ(v->etiSuma()->text(), "2,00");

    actual(v, 0, 2);
    v->nuevo_articulo();
    v->edita_celda(1, 1, QStringLiteral("Azul"));  // a colour without size is stored
    v->edita_celda(1, 2, QStringLiteral("3"));
    v->edita_celda(1, 4, QStringLiteral("10"));
    v->nuevo_articulo();
    v->edita_celda(2, 2, QStringLiteral("5"));  // neither size nor colour: not stored
    v->edita_celda(2, 6, QStringLiteral("nota"));
    // The running sum counts what is in the grid, 2 + 3 + 5, including the line that will not be
    // stored. After the save that line is gone and the sum, like the total handed back, is 2 + 3.
    EXPECT_EQ(v->etiSuma()->text(), "10,00");
    EXPECT_EQ(vp().StockTallas, "");  // nothing handed back before a save
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(guardadas(Tallas, QStringLiteral("A1"), {"Talla", "Color", "Cantidad", "Porcentaje Diferencia Precio"}),
              QStringList({"1|M|Rojo|2|12.5", "2||Azul|3|10"}));
    EXPECT_EQ(vistas(v, 7), QStringList({"M|Rojo|2,00|19,90|12,5|0,00|", "|Azul|3,00|0,00|10|0,00|"}));
    EXPECT_EQ(v->etiSuma()->text(), "5,00");
    EXPECT_EQ(vp().StockTallas, "5,00");

    // A deleted line no longer counts.
    actual(v, 1, 0);
    v->eliminar_articulo();
    // The label follows the deletion at once. The shared total changes from 5,00 to 2,00 only with
    // the save that comes after.
    EXPECT_EQ(v->etiSuma()->text(), "2,00");
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(vp().StockTallas, "2,00");
}

TEST_F(Rejillas, NumberColumnsFilterWhatIsTypedAndKeepThePrecisionTyped)
{
    auto* v = abre_rejilla<frmArticulosTallas>(QStringLiteral("frmArticulosTallas"));
    v->edita_celda(0, 0, QStringLiteral("S"));
    v->rejilla()->setFocus();
    actual(v, 0, 2);
    teclea(QStringLiteral("0.1a-"));  // the point becomes the decimal comma; letters are refused
    ASSERT_NE(caja(), nullptr);
    EXPECT_EQ(caja()->text(), "0,1-");
    // Set as a whole to get rid of the minus sign, which the filter had let through. Of the ",5"
    // typed next the comma is refused and the 5 accepted, giving 0,15.
    caja()->setText(QStringLiteral("0,1"));
    teclea(QStringLiteral(",5"));  // a second comma is refused
    EXPECT_EQ(caja()->text(), "0,15");
    pulsa(Qt::Key_Return);
    EXPECT_EQ(v->celda(0, 2), "0,15");
    v->edita_celda(0, 2, QStringLiteral("0,1"));
    ASSERT_TRUE(v->guarda_registro());
    Sentencia s(base_datos(), QStringLiteral("SELECT \"Cantidad\" FROM \"Articulos por Tallas\""));
    ASSERT_TRUE(s.siguiente());
    // Compared exactly: 0.1 that had passed through single precision would come back as about
    // 0.100000001, although the grid would show the same text.
    EXPECT_EQ(s.valor(0).toDouble(), 0.1);
}

// Four articles for all the tests: the composite C, with no price, and A at 1.5, B at 3 and D at 2
// as its possible components. The amounts expected below come from these prices.
class Composicion : public Rejillas {
protected:
    void SetUp() override
    {
        Rejillas::SetUp();
        vp().MonedaPrincipal = 2;
        vp().MonedaDual = true;
        // A main amount is multiplied by this to get the other currency when the main one is 2,
        // and divided when it is 1.
        vp().RelacionMonedas = 166.386f;
        articulo(QStringLiteral("C"), QStringLiteral("Lote"));
        articulo(QStringLiteral("A"), QStringLiteral("Tornillo"), 1.5);
        articulo(QStringLiteral("B"), QStringLiteral("Tuerca"), 3);
        articulo(QStringLiteral("D"), QStringLiteral("Caja"), 2);
    }
    frmArticulosCompuestos* abre_c() { return abre_rejilla<frmArticulosCompuestos>(QStringLiteral("frmArticulosCompuestos"), QStringLiteral("C"), QStringLiteral("Lote")); }
};

TEST_F(Composicion, ALookedUpCodeTakesDescriptionPriceAndOneUnitAndTheTotalsShowInBothCurrencies)
{
    auto* v = abre_c();
    EXPECT_EQ(v->etiTotal()->text(), "");
    EXPECT_EQ(v->etiEuro()->text(), "");
    // The last argument commits the cell as Enter would. The quantity proposed is a bare "1",
    // while one typed is formatted as "2,00"; the difference shows which of the two a line has.
    v->edita_celda(0, 0, QStringLiteral("A"), true);
    EXPECT_EQ(vistas(v, 5), QStringList({"A|Tornillo|1|1,50|1,50"}));
    EXPECT_EQ(celda_actual(v), QPoint(0, 0));
    actual(v, 0, 2);
    EXPECT_EQ(texto_panel(1), "");
    EXPECT_FALSE(v->timerBuscar()->isActive());
    // The search hint and its timer belong to the code column: they start on entering it and stop
    // in the others.
    actual(v, 0, 0);
    EXPECT_EQ(texto_panel(1), "  F4  Buscar Referencia");
    EXPECT_TRUE(v->timerBuscar()->isActive());
    EXPECT_EQ(v->timerBuscar()->interval(), 250);
    v->edita_celda(0, 2, QStringLiteral("2"));
    actual(v, 0, 0);
    v->nuevo_articulo();
    v->edita_celda(1, 2, QStringLiteral("0,5"));
    v->edita_celda(1, 0, QStringLiteral("B"), true);  // a quantity typed before stays
    EXPECT_EQ(vistas(v, 5), QStringList({"A|Tornillo|2,00|1,50|3,00", "B|Tuerca|0,50|3,00|1,50"}));
    // 2 × 1.50 + 0.5 × 3.00 = 4.50, and 4.50 × 166.386 = 748.737, shown as 749 without decimals.
    EXPECT_EQ(v->etiTotal()->text(), "4,50");
    EXPECT_EQ(v->etiEuro()->text(), "749");
    EXPECT_TRUE(v->etiEuro()->isVisibleTo(v));

    // A changed code is looked up however it was committed; one that is not an article stays as
    // typed, and the rest of its line as it was.
    v->edita_celda(1, 0, QStringLiteral("D"));
    EXPECT_EQ(vistas(v, 4).at(1), "D|Caja|0,50|2,00");
    v->edita_celda(1, 3, QStringLiteral("2,5"));
    v->edita_celda(1, 0, QStringLiteral("D"));  // the same code, not committed with Enter: the price typed stays
    EXPECT_EQ(vistas(v, 4).at(1), "D|Caja|0,50|2,50");
    v->edita_celda(1, 0, QStringLiteral("ZZ"), true);
    EXPECT_EQ(vistas(v, 2).at(1), "ZZ|Caja");
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(guardadas(Compuestos, QStringLiteral("C"), {"Referencia", "Descripcion", "Cantidad", "Precio"}),
              QStringList({"1|A|Tornillo|2|1.5", "2|ZZ|Caja|0.5|2.5"}));
}

TEST_F(Composicion, EnterOnACodeTakenGoesOnToItsQuantityAndACodeChangedAnyHowIsCheckedAgain)
{
    auto* v = abre_c();
    v->rejilla()->setFocus();
    actual(v, 0, 0);
    teclea(QStringLiteral("A"));
    pulsa(Qt::Key_Return);
    EXPECT_EQ(vistas(v, 5), QStringList({"A|Tornillo|1|1,50|1,50"}));
    // Enter on an accepted code jumps over the description, already filled in, to the quantity.
    EXPECT_EQ(celda_actual(v), QPoint(0, 2));
    // The next number typed is the quantity, not a new code.
    teclea(QStringLiteral("3"));
    pulsa(Qt::Key_Return);
    EXPECT_EQ(vistas(v, 5), QStringList({"A|Tornillo|3,00|1,50|4,50"}));
    EXPECT_EQ(v->etiTotal()->text(), "4,50");

    // Back on the code, another one typed over it and left with Down: its description and price
    // replace the old ones, the quantity stays.
    actual(v, 0, 0);
    teclea(QStringLiteral("B"));
    pulsa(Qt::Key_Down);
    EXPECT_EQ(vistas(v, 5), QStringList({"B|Tuerca|3,00|3,00|9,00"}));
    EXPECT_EQ(v->etiTotal()->text(), "9,00");

    // A code refused keeps the cell, to be put right: not an article (a beep), or the composite.
    for (const char* codigo : {"ZZ", "C"}) {
        SCOPED_TRACE(codigo);
        actual(v, 0, 0);
        teclea(QString::fromLatin1(codigo));
        pulsa(Qt::Key_Return);
        EXPECT_EQ(celda_actual(v), QPoint(0, 0));
    }
    // The refused composite code leaves the cell blank. The description is still that of the
    // article the line had before.
    EXPECT_EQ(vistas(v, 2), QStringList({"|Tuerca"}));
    EXPECT_EQ(g().textos().size(), 1);
}

TEST_F(Composicion, TheOtherCurrencyComesFromTheTotalAsShown)
{
    struct Caso {
        int principal;
        bool dual;
        const char* precio;
        const char* total;
        const char* otra;
    };
    // The other currency is computed from the rounded total and formatted by its own rule: 4.50 ×
    // 166.386 gives 749 and 1000 / 166.386 gives 6,01. In the last case the second currency is
    // off, and the amount is still computed but its label is hidden.
    const Caso casos[] = {{2, true, "4,5", "4,50", "749"}, {1, true, "1000", "1.000", "6,01"}, {2, false, "4,5", "4,50", "749"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.total);
        vp().MonedaPrincipal = std::int16_t(c.principal);
        vp().MonedaDual = c.dual;
        auto* v = abre_c();
        // X is not an article, so no price is looked up and the total depends on the quantity and
        // price typed below.
        v->edita_celda(0, 0, QStringLiteral("X"));
        v->edita_celda(0, 2, QStringLiteral("1"));
        v->edita_celda(0, 3, QString::fromLatin1(c.precio));
        EXPECT_EQ(v->etiTotal()->text(), c.total);
        EXPECT_EQ(v->etiEuro()->text(), c.otra);
        EXPECT_EQ(v->etiEuro()->isVisibleTo(v), c.dual);
    }
}

TEST_F(Composicion, AComponentThatIsTheCompositeOrContainsItIsRefused)
{
    // The chain is A, D, C: taking A or D into C would close a circle. A contains C only through
    // D, so the check has to go down more than one level.
    componente(QStringLiteral("A"), 1, QStringLiteral("D"));
    componente(QStringLiteral("D"), 1, QStringLiteral("c"));  // D contains C (codes compare without case)
    auto* v = abre_c();
    const auto refusal = [](const char* codigo) {
        return QStringLiteral("El artículo ") + QString::fromLatin1(codigo) +
               " no puede formar parte de la composición del artículo C, porque es el mismo artículo o lo contiene.";
    };
    for (const char* codigo : {"C", "A", "D"}) {
        SCOPED_TRACE(codigo);
        v->edita_celda(0, 0, QString::fromLatin1(codigo), true);
        EXPECT_EQ(v->celda(0, 0), "");
        EXPECT_EQ(g().textos().back(), refusal(codigo));
    }
    // Committed without Enter it is refused as well.
    v->edita_celda(0, 0, QStringLiteral("B"), true);
    actual(v, 0, 0);
    v->nuevo_articulo();
    // A refused code empties its cell, and the line without code or description is dropped by the
    // save. The article ends with B as its one component.
    v->edita_celda(1, 0, QStringLiteral("A"));
    EXPECT_EQ(v->celda(1, 0), "");
    EXPECT_EQ(g().textos().back(), refusal("A"));
    EXPECT_TRUE(v->guarda_registro());
    EXPECT_EQ(guardadas(Compuestos, QStringLiteral("C"), {"Referencia"}), QStringList({"1|B"}));
}

TEST_F(Composicion, TheSaveRefusesAStoredLineThatHasBecomeCircularAndStoresNothing)
{
    componente(QStringLiteral("C"), 1, QStringLiteral("A"));
    componente(QStringLiteral("A"), 1, QStringLiteral("D"));  // stored after: now A contains C
    componente(QStringLiteral("D"), 1, QStringLiteral("C"));
    auto* v = abre_c();
    // The edit touches the quantity and not the code, so the refusal has to come from a check of
    // the composition at the save itself. The stored quantity of 1 below shows that no row was
    // rewritten.
    v->edita_celda(0, 2, QStringLiteral("3"));
    EXPECT_FALSE(v->guarda_registro());
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(g().textos().back(), QStringLiteral("El artículo A no puede formar parte de la composición del "
                                                  "artículo C, porque es el mismo artículo o lo contiene."));
    EXPECT_EQ(guardadas(Compuestos, QStringLiteral("C"), {"Referencia", "Cantidad"}), QStringList({"1|A|1"}));
}

TEST_F(Composicion, F4WithSeveralCodesTickedFillsTheLineAndInsertsTheOthersBelowIt)
{
    auto* v = abre_c();
    v->edita_celda(0, 0, QStringLiteral("D"), true);
    actual(v, 0, 0);
    v->nuevo_articulo();
    v->edita_celda(1, 2, QStringLiteral("4"));
    v->edita_celda(1, 0, QStringLiteral("D"), true);
    actual(v, 1, 0);
    v->nuevo_articulo();
    v->edita_celda(2, 0, QStringLiteral("D"), true);
    // F4 acts on the current line, here the middle one of three. It holds 4 units and has a line
    // below it, so the test can see whether the quantity is kept and where the extra lines go.
    actual(v, 1, 0);
    g().en_modal([](QDialog& d) {
        auto& b = dynamic_cast<frmBuscar&>(d);
        EXPECT_EQ(b.tabla, "Articulos");
        EXPECT_TRUE(b.SeleccionMultiple);
        EXPECT_TRUE(b.NoCompuestos);
        b.Eleccion = true;
        // With several codes ticked this single result is not used: the line takes the first of
        // the ticked ones, A.
        b.Resultado1 = QStringLiteral("B");
        vp().CodigosSeleccionados = QStringList({"A", "B", "D"});
        return int(QDialog::Accepted);
    });
    v->rejilla()->setFocus();
    pulsa(Qt::Key_F4);
    EXPECT_EQ(vistas(v, 3), QStringList({"D|Caja|1", "A|Tornillo|4,00", "B|Tuerca|1", "D|Caja|1", "D|Caja|1"}));
    EXPECT_EQ(v->etiTotal()->text(), "15,00");
    EXPECT_TRUE(v->Modificado());
    // The shared selection is left as a list with one empty entry and not as an empty list, so a
    // later reader cannot test it by its size alone.
    EXPECT_EQ(vp().CodigosSeleccionados, QStringList({""}));

    // One code chosen goes into the line and is looked up.
    actual(v, 0, 0);
    g().en_modal([](QDialog& d) {
        auto& b = dynamic_cast<frmBuscar&>(d);
        b.Eleccion = true;
        b.Resultado1 = QStringLiteral("B");
        vp().CodigosSeleccionados = QStringList({"B"});
        return int(QDialog::Accepted);
    });
    pulsa(Qt::Key_F4);
    EXPECT_EQ(vistas(v, 2).at(0), "B|Tuerca");
}

TEST_F(Composicion, F9AsksForTheQuantityUntilItIsANumber)
{
    auto* v = abre_c();
    v->edita_celda(0, 0, QStringLiteral("A"), true);
    // The first answer is refused with a message and the prompt comes back for the second. The
    // list of texts has just the refusal, because the prompts themselves are not part of it.
    g().escribe(QStringLiteral("doce"));
    g().escribe(QStringLiteral("12,5"));
    v->rejilla()->setFocus();
    actual(v, 0, 0);
    // Pressed on the code column, and the answer still goes to the quantity of that line, as it
    // was written: "12,5" and not "12,50".
    pulsa(Qt::Key_F9);
    EXPECT_EQ(v->celda(0, 2), "12,5");
    EXPECT_EQ(g().textos(), QStringList({"Solo se permiten números"}));
    g().escribe(std::nullopt);
    pulsa(Qt::Key_F9);
    EXPECT_EQ(v->celda(0, 2), "12,5");
}

TEST_F(Composicion, AdjustingThePriceHandsTheTotalToTheChosenPriceOfTheArticleWindow)
{
    // A bare object takes the place of the article's window. The total arrives as a property set
    // by name, so any QObject can receive it and the test can read it back.
    QObject articulo;
    auto* v = abre_c();
    pon_miembro(v, QStringLiteral("VentanaArticulo"), QVariant::fromValue<QObject*>(&articulo));
    v->ajusta_precio();  // nothing computed yet: an empty total
    EXPECT_EQ(articulo.property("ActualizaPVP1").toString(), "");
    v->edita_celda(0, 0, QStringLiteral("A"), true);
    v->edita_celda(0, 2, QStringLiteral("3"));
    // The index counts from 0 and the prices from 1, so index 2 fills ActualizaPVP3. The total is
    // 3 × 1.50.
    v->comPVP()->setCurrentIndex(2);
    v->ajusta_precio();
    EXPECT_EQ(articulo.property("ActualizaPVP3").toString(), "4,50");
    EXPECT_TRUE(v->Modificado());  // the article is not saved by this, nor are the lines
    EXPECT_EQ(guardadas(Compuestos, QStringLiteral("C"), {"Referencia"}), QStringList());
}

}  // namespace

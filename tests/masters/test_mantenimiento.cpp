// The bulk stock and price window: its listings by mode, the two prices computed from each
// other, a save that writes only the changed rows at their stored precision, articles deleted or
// changed meanwhile, the questions over unsaved edits, and the keys of its grid.

#include "support/ficha_prueba.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "base/variables.h"
#include "masters/mantenimiento_articulos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace tpv;
using namespace tpv::prueba;

namespace {

const QString Titulo = QStringLiteral("Mantenimiento de Stock y Precios de Artículos");

// Fixture for the bulk window: the base class brings the database and the recorded dialogs, and
// the helpers below work on the one window held in v_. Tests add their articles first, then call
// ventana(), then press F5 to list, because the window opens with nothing listed.
class Mantenimiento : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        vp().MonedaPrincipal = 2;  // euros with 2 decimals
        // Tax type 1 is the rate that articulo() gives by default, so with no type named, a price
        // of 10 becomes 11,60 with IVA.
        inserta_parte(QStringLiteral("Tipos de Impuestos"), 1, QStringLiteral("General"), {{QStringLiteral("IVA"), 16}});
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down. Left to the member's own
        // destructor, it would outlive FichaPrueba::TearDown().
        v_.reset();
        FichaPrueba::TearDown();
    }

    // Writes straight to the table, so a window already open does not see the article until it
    // lists again.
    static void articulo(const QString& ref, const QString& desc, double stock = 0, double pvp = 0, int tipo = 1)
    {
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), ref},
                                              {QStringLiteral("Descripcion"), desc},
                                              {QStringLiteral("Stock"), stock},
                                              {QStringLiteral("PVP 1"), pvp},
                                              {QStringLiteral("Tipo Impuesto"), tipo}});
    }
    // The stored value of one field of an article; null when the article does not exist.
    static QVariant guardado(const QString& ref, const QString& campo)
    {
        return valor_unico(base_datos(), QStringLiteral("SELECT \"%1\" FROM Articulos WHERE Referencia = ?").arg(campo),
                           {ref});
    }

    // Opens a fresh window and makes it active, so that focus and simulated keys reach it. The
    // fixture keeps ownership: the returned pointer is valid until the next call or TearDown().
    frmArticulosMantenimiento* ventana()
    {
        v_ = std::make_unique<frmArticulosMantenimiento>();
        v_->show();
        QApplication::setActiveWindow(v_.get());
        procesa();
        return v_.get();
    }
    // Finds a child at any depth by its object name and type. It gives null when either does not
    // match, so a control renamed in the window has to be renamed in these tests too.
    template <class T>
    T* control(const char* nombre)
    {
        return v_->findChild<T*>(QString::fromLatin1(nombre));
    }
    // Reads one column as displayed, top to bottom. It counts with articulos() and not rowCount(),
    // which is 1 even with nothing listed, so an empty listing gives an empty list.
    QStringList columna(int c) const
    {
        QStringList r;
        for (int f = 0; f < v_->modelo()->articulos(); ++f)
            r << v_->modelo()->texto(f, c);
        return r;
    }
    // Opens the edit box on a cell by typing, as the operator does, and leaves it with Enter.
    void teclea_celda(int fila, int col, const QString& texto)
    {
        // Columns, as the tests use them: 0 code, 1 description, 2 stock, 3 "PVP 1", 4 price with
        // IVA. The cell has to be current and the grid focused before typing, since the first key
        // is what opens the box.
        v_->rejilla()->setCurrentIndex(v_->modelo()->index(fila, col));
        enfoca(v_->rejilla());
        teclea(texto);
        pulsa(Qt::Key_Return);
    }

    // Owns the window under test; control(), columna() and teclea_celda() all go through it, so
    // ventana() must have been called before them.
    std::unique_ptr<frmArticulosMantenimiento> v_;
};

TEST_F(Mantenimiento, OpensEmptyAndListsByEachModeWithTheOperatorsTextAsPlainCharacters)
{
    // Inserted out of code order, so the expected lists also prove the sorting by code.
    articulo(QStringLiteral("C"), QStringLiteral("Cepillo"));
    articulo(QStringLiteral("A"), QStringLiteral("Azada"));
    articulo(QStringLiteral("CA"), QStringLiteral("Cable d'acero"));
    articulo(QStringLiteral("B"), QStringLiteral("Broca 100%"));
    inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("N")}});  // no description
    frmArticulosMantenimiento* v = ventana();
    EXPECT_EQ(v->windowTitle(), Titulo);
    // With no article the grid still has one row; articulos() is the real count.
    EXPECT_EQ(v->modelo()->rowCount(), 1);
    EXPECT_EQ(v->modelo()->articulos(), 0);
    EXPECT_FALSE(v->boton(QStringLiteral("guardar"))->isEnabled());
    EXPECT_EQ(control<QComboBox>("comCampoSeleccion")->currentText(), QStringLiteral("Referencia"));
    EXPECT_EQ(control<QComboBox>("comCampoBusqueda")->currentText(), QStringLiteral("Descripcion"));

    struct Caso {
        const char* modo;
        const char* campo;
        const char* desde;
        const char* hasta;
        const char* forma;
        const char* texto;
        QStringList esperado;
    };
    // "CA" sorts after "C", so the range A to C leaves it out. An empty search text still leaves
    // out N, whose description is null. The apostrophe in "d'a" and the percent sign in "0%" are
    // matched as typed, and "c" finds both "Cepillo" and "Cable", so case does not count.
    const QList<Caso> casos{
        {"optTodos", "", "", "", "", "", {"A", "B", "C", "CA", "N"}},
        {"optSeleccion", "Referencia", "A", "C", "", "", {"A", "B", "C"}},
        {"optSeleccion", "Stock", "x", "1", "", "", {}},  // a bound that is no number: nothing listed
        {"optBusqueda", "Descripcion", "", "", "optBusContiene", "", {"A", "B", "C", "CA"}},
        {"optBusqueda", "Descripcion", "", "", "optBusContiene", "d'a", {"CA"}},
        {"optBusqueda", "Descripcion", "", "", "optBusTermina", "0%", {"B"}},
        {"optBusqueda", "Descripcion", "", "", "optBusEmpieza", "c", {"C", "CA"}},
    };
    // One window serves all the cases, so each sets its mode and texts again and clears the
    // recorded messages, or leftovers of the case before would be counted.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo + std::string(" ") + c.texto + c.desde);
        g().mostrados.clear();
        control<QRadioButton>(c.modo)->setChecked(true);
        // The mode that lists everything names no field, and its field lists are disabled, so
        // there is nothing to choose.
        if (*c.campo) {
            auto* lista = control<QComboBox>(std::string(c.modo) == "optSeleccion" ? "comCampoSeleccion"
                                                                                   : "comCampoBusqueda");
            lista->setCurrentText(QString::fromUtf8(c.campo));
        }
        control<QLineEdit>("texSeleccion0")->setText(QString::fromUtf8(c.desde));
        control<QLineEdit>("texSeleccion1")->setText(QString::fromUtf8(c.hasta));
        if (*c.forma)
            control<QRadioButton>(c.forma)->setChecked(true);
        control<QLineEdit>("texBusqueda")->setText(QString::fromUtf8(c.texto));
        pulsa(Qt::Key_F5);
        EXPECT_EQ(columna(0), c.esperado);
        // Five articles give 5 rows, but none gives 1: the grid's empty row.
        EXPECT_EQ(v->modelo()->rowCount(), std::max<int>(1, c.esperado.size()));
        // Only the bound "x" brings a message. A search that merely finds nothing would be silent,
        // and for an empty bound the first character is the terminator, so the test for 'x' is
        // false.
        EXPECT_EQ(mostrados().size(), c.esperado.isEmpty() && *c.desde == 'x' ? 1 : 0) << mostrados().join("|").toStdString();
    }
    control<QRadioButton>("optTodos")->setChecked(true);
    EXPECT_FALSE(control<QComboBox>("comCampoSeleccion")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>("texBusqueda")->isEnabled());
}

TEST_F(Mantenimiento, EachPriceIsComputedFromTheOtherWithTheArticlesRate)
{
    articulo(QStringLiteral("A"), QStringLiteral("Con IVA"), 0, 10);
    // Type 0 and type 7 have no rate to apply, so both articles show the same 10 with and without
    // tax.
    articulo(QStringLiteral("B"), QStringLiteral("Sin tipo"), 0, 10, 0);
    articulo(QStringLiteral("C"), QStringLiteral("Tipo que no existe"), 0, 10, 7);
    frmArticulosMantenimiento* v = ventana();
    pulsa(Qt::Key_F5);
    // A price as read shows no needless decimals ("10"), while the computed one always has two: 10
    // × 1,16 = 11,60.
    EXPECT_EQ(columna(3), (QStringList{"10", "10", "10"}));
    EXPECT_EQ(columna(4), (QStringList{"11,60", "10,00", "10,00"}));

    // Typing in either price column recomputes the other: 100 × 1,16 = 116,00, and then 116 / 1,16
    // = 100. The typed cell takes two decimals ("100,00"), the computed price without tax does not
    // ("100").
    teclea_celda(0, 3, QStringLiteral("100"));
    EXPECT_EQ(v->modelo()->texto(0, 3), QStringLiteral("100,00"));
    EXPECT_EQ(v->modelo()->texto(0, 4), QStringLiteral("116,00"));
    teclea_celda(0, 4, QStringLiteral("116"));
    EXPECT_EQ(v->modelo()->texto(0, 3), QStringLiteral("100"));
    EXPECT_EQ(v->rejilla()->currentIndex().column(), 4);  // Enter in the last column stays
    teclea_celda(1, 4, QStringLiteral("12,5"));
    EXPECT_EQ(v->modelo()->texto(1, 3), QStringLiteral("12,5"));

    // Typed with the box still open, the price with IVA is what the save stores, as "PVP 1".
    v->rejilla()->setCurrentIndex(v->modelo()->index(2, 4));
    enfoca(v->rejilla());
    // No Enter follows, so the save itself has to take the text from the open box before it looks
    // for changed rows.
    teclea(QStringLiteral("20"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    // C has no rate, so 20 with tax is also 20 without. A stores the 100 worked back from 116, not
    // the 116.
    EXPECT_DOUBLE_EQ(guardado(QStringLiteral("C"), QStringLiteral("PVP 1")).toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(guardado(QStringLiteral("A"), QStringLiteral("PVP 1")).toDouble(), 100.0);
    EXPECT_FALSE(v->Modificado());
}

// "PVP 1" is kept in single precision and still keeps its cents: shown, computed from the price
// with tax, typed and stored.
TEST_F(Mantenimiento, APriceKeepsItsCents)
{
    // Near 300000 a 32-bit float moves in steps of 0,03125 and would turn 300000,01 into 300000,
    // so this amount shows at once if cents are lost on the way.
    articulo(QStringLiteral("A"), QStringLiteral("Caja fuerte"), 0, 300000.01);
    articulo(QStringLiteral("B"), QStringLiteral("Vitrina"), 0, 1);
    frmArticulosMantenimiento* v = ventana();
    pulsa(Qt::Key_F5);
    EXPECT_EQ(columna(3), (QStringList{"300000,01", "1"}));
    EXPECT_EQ(columna(4), (QStringList{"348.000,01", "1,16"}));
    teclea_celda(1, 3, QStringLiteral("12345678,99"));
    EXPECT_EQ(v->modelo()->texto(1, 3), QStringLiteral("12.345.678,99"));
    // 348000,02 / 1,16 = 300000,01724..., which is rounded to cents. The exact comparison after
    // the save shows that 300000.02 is stored and not the long quotient.
    teclea_celda(0, 4, QStringLiteral("348000,02"));
    EXPECT_EQ(v->modelo()->texto(0, 3), QStringLiteral("300000,02"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(guardado(QStringLiteral("A"), QStringLiteral("PVP 1")).toDouble(), 300000.02);
    EXPECT_EQ(guardado(QStringLiteral("B"), QStringLiteral("PVP 1")).toDouble(), 12345678.99);
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join("|").toStdString();
}

TEST_F(Mantenimiento, NumberCellsTakeOnlyWhatANumberHoldsAndTheCodeCannotBeEdited)
{
    articulo(QStringLiteral("A"), QStringLiteral("Uno"), 5);
    frmArticulosMantenimiento* v = ventana();
    pulsa(Qt::Key_F5);
    struct Caso {
        const char* tecleado;
        const char* celda;
    };
    // A dot counts as the decimal comma, a second comma is dropped, other characters are ignored,
    // and a minus typed after the digits still makes the number negative.
    for (const Caso& c : {Caso{"1.5", "1,50"}, Caso{"1,2,3", "1,23"}, Caso{"-4/a", "-4,00"}, Caso{"7-", "-7,00"}}) {
        SCOPED_TRACE(c.tecleado);
        teclea_celda(0, 2, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(v->modelo()->texto(0, 2), QString::fromUtf8(c.celda));
    }
    // Typing on the code column must change nothing, as the code is what finds the row when
    // saving.
    teclea_celda(0, 0, QStringLiteral("Z"));
    EXPECT_EQ(v->modelo()->texto(0, 0), QStringLiteral("A"));
    // The description stops at 40 characters: of the 50 typed, the last 10 are dropped.
    teclea_celda(0, 1, QString(50, QLatin1Char('x')));
    EXPECT_EQ(v->modelo()->texto(0, 1), QString(40, QLatin1Char('x')));
}

TEST_F(Mantenimiento, SavingWritesOnlyTheChangedRowsAtTheirStoredPrecisionInOneGo)
{
    // Stocks with three decimals against two on screen: if a save wrote back what is displayed,
    // 1.234 would become 1.23 and the checks below would fail.
    articulo(QStringLiteral("A"), QStringLiteral("Uno"), 1.234, 9.99);
    articulo(QStringLiteral("B"), QStringLiteral("Dos"), 2.345, 1.1);
    articulo(QStringLiteral("C"), QStringLiteral("Tres"), 3.456, 2.5);
    frmArticulosMantenimiento* v = ventana();
    pulsa(Qt::Key_F5);
    EXPECT_EQ(columna(2), (QStringList{"1,23", "2,35", "3,46"}));
    pulsa(Qt::Key_G, Qt::ControlModifier);  // nothing changed: nothing written
    teclea_celda(2, 1, QStringLiteral("Tres bis"));
    teclea_celda(1, 2, QStringLiteral("0,1"));
    teclea_celda(1, 1, QStringLiteral("Dos bis"));
    EXPECT_TRUE(v->Modificado());
    EXPECT_TRUE(v->boton(QStringLiteral("guardar"))->isEnabled());
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(v->boton(QStringLiteral("cancelar"))->isEnabled());
    // The unchanged row keeps what it had, beyond the decimals shown.
    EXPECT_DOUBLE_EQ(guardado(QStringLiteral("A"), QStringLiteral("Stock")).toDouble(), 1.234);
    // Compared exactly: 0.1 passed through single precision would come back as 0.10000000149 and
    // fail. The price of this row was not edited and must still be 1.1.
    EXPECT_EQ(guardado(QStringLiteral("B"), QStringLiteral("Stock")).toDouble(), 0.1);
    EXPECT_EQ(guardado(QStringLiteral("B"), QStringLiteral("PVP 1")).toDouble(), 1.1);
    EXPECT_EQ(guardado(QStringLiteral("B"), QStringLiteral("Descripcion")).toString(), QStringLiteral("Dos bis"));
    // A row whose description alone changed keeps the stock and price it had.
    EXPECT_EQ(guardado(QStringLiteral("C"), QStringLiteral("Descripcion")).toString(), QStringLiteral("Tres bis"));
    EXPECT_DOUBLE_EQ(guardado(QStringLiteral("C"), QStringLiteral("Stock")).toDouble(), 3.456);
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join("|").toStdString();
    // A second change of the same row compares with what was just stored.
    teclea_celda(1, 2, QStringLiteral("3"));
    // The first save moved this stock from 2.345 to 0.1. If the row still compared against 2.345,
    // its own save would look like someone else's change and be refused.
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(guardado(QStringLiteral("B"), QStringLiteral("Stock")).toDouble(), 3.0);
}

TEST_F(Mantenimiento, AnArticleDeletedMeanwhileIsToldAndNeverCreatedAgainOneChangedMeanwhileStopsTheSave)
{
    articulo(QStringLiteral("A"), QStringLiteral("Uno"), 1);
    articulo(QStringLiteral("B"), QStringLiteral("Dos"), 2);
    frmArticulosMantenimiento* v = ventana();
    pulsa(Qt::Key_F5);
    teclea_celda(0, 2, QStringLiteral("10"));
    teclea_celda(1, 2, QStringLiteral("20"));
    // Done behind the window's back, after the edits and before the save, as another user would.
    ejecuta(base_datos(), QStringLiteral("DELETE FROM Articulos WHERE Referencia = 'A'"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    // A null here means no row was created for A. Its absence does not hold back B, which is saved
    // in the same go.
    EXPECT_TRUE(guardado(QStringLiteral("A"), QStringLiteral("Stock")).isNull());
    EXPECT_EQ(guardado(QStringLiteral("B"), QStringLiteral("Stock")).toDouble(), 20.0);
    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_EQ(mostrados()[0], QStringLiteral("Estos artículos ya no existen y no se han guardado: A."));
    EXPECT_FALSE(v->Modificado());

    g().mostrados.clear();
    // B is still at row 1, so the deleted article keeps its place in the grid after the save.
    teclea_celda(1, 2, QStringLiteral("30"));
    // The row was last stored with 20 and now holds 99. Unlike a deletion, this mismatch stops the
    // whole save, and the 30 typed stays pending.
    ejecuta(base_datos(), QStringLiteral("UPDATE Articulos SET Stock = 99 WHERE Referencia = 'B'"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(guardado(QStringLiteral("B"), QStringLiteral("Stock")).toDouble(), 99.0);
    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_TRUE(mostrados()[0].startsWith(QStringLiteral("No se ha guardado ningún cambio"))) << mostrados()[0].toStdString();
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(v->modelo()->texto(1, 2), QStringLiteral("30,00"));
}

TEST_F(Mantenimiento, RefreshingClearingAndLeavingOverUnsavedEditsAskFirst)
{
    articulo(QStringLiteral("A"), QStringLiteral("Uno"), 1);
    frmArticulosMantenimiento* v = ventana();
    pulsa(Qt::Key_F5);
    // Clears the messages after the edit, so that the checks see just the question raised by the
    // next key.
    const auto cambia = [&](const char* stock) {
        teclea_celda(0, 2, QString::fromUtf8(stock));
        g().mostrados.clear();
    };

    cambia("5");
    // The answer is queued before the key is pressed, because the question is asked and answered
    // inside pulsa().
    g().responde(Respuesta::Cancelar);
    pulsa(Qt::Key_F5);
    EXPECT_EQ(mostrados(), QStringList{PreguntaMantenimiento});
    EXPECT_EQ(v->modelo()->texto(0, 2), QStringLiteral("5,00"));
    EXPECT_TRUE(v->Modificado());

    g().mostrados.clear();
    // No drops the edit and goes on with the action: the list is emptied and the stored stock
    // stays at 1.
    g().responde(Respuesta::No);
    pulsa(Qt::Key_F10);
    EXPECT_EQ(v->modelo()->articulos(), 0);
    EXPECT_EQ(guardado(QStringLiteral("A"), QStringLiteral("Stock")).toDouble(), 1.0);
    EXPECT_FALSE(v->Modificado());

    pulsa(Qt::Key_F5);
    cambia("6");
    // Yes saves first and lists afterwards, so the refreshed row already shows 6,00.
    g().responde(Respuesta::Si);
    pulsa(Qt::Key_F5);
    EXPECT_EQ(guardado(QStringLiteral("A"), QStringLiteral("Stock")).toDouble(), 6.0);
    EXPECT_EQ(v->modelo()->texto(0, 2), QStringLiteral("6,00"));

    // Cancel keeps the window open with the edit; the edit is still asked about next time.
    cambia("7");
    g().responde(Respuesta::Cancelar);
    pulsa(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->modelo()->texto(0, 2), QStringLiteral("7,00"));
    g().responde(Respuesta::No);
    pulsa(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(v->isVisible());
    // One question for each Ctrl+S, the cancelled one and the one answered No.
    EXPECT_EQ(mostrados().size(), 2);
    EXPECT_EQ(guardado(QStringLiteral("A"), QStringLiteral("Stock")).toDouble(), 6.0);
}

TEST_F(Mantenimiento, CancelReadsTheListAgainWithTheFilterNowSet)
{
    articulo(QStringLiteral("A"), QStringLiteral("Uno"), 1);
    articulo(QStringLiteral("B"), QStringLiteral("Dos"), 2);
    frmArticulosMantenimiento* v = ventana();
    pulsa(Qt::Key_F5);
    teclea_celda(0, 2, QStringLiteral("9"));
    // The filter changes after the listing, with an edit pending on A. Cancel asks nothing, drops
    // the edit and lists by the new filter, which leaves only B.
    control<QRadioButton>("optBusqueda")->setChecked(true);
    control<QLineEdit>("texBusqueda")->setText(QStringLiteral("Dos"));
    v->boton(QStringLiteral("cancelar"))->trigger();
    EXPECT_EQ(columna(0), QStringList{"B"});
    EXPECT_FALSE(v->Modificado());
    EXPECT_TRUE(mostrados().isEmpty());
    EXPECT_EQ(guardado(QStringLiteral("A"), QStringLiteral("Stock")).toDouble(), 1.0);
}

TEST_F(Mantenimiento, ALongListIsReadAPageAtATimeInCodeOrder)
{
    Transaccion t(base_datos());
    // Two full pages and five articles more, so the model has to read three times and the last
    // page comes short.
    for (int i = 0; i < 2 * ModeloMantenimiento::TamanoPagina + 5; ++i)
        articulo(QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Art"));
    t.confirma();
    ModeloMantenimiento m;
    m.lista(PeticionBusqueda{.modo = ModoListado::Todos});
    EXPECT_EQ(m.articulos(), ModeloMantenimiento::TamanoPagina);
    // Asks for pages as a view does when scrolled, until the model says there are no more.
    while (m.canFetchMore())
        m.fetchMore();
    ASSERT_EQ(m.articulos(), 2 * ModeloMantenimiento::TamanoPagina + 5);
    // Codes are padded to four digits, so text order and number order agree (R0009 before R0010).
    // A row skipped or repeated at a page boundary would shift the rest and fail here.
    for (int i = 0; i < m.articulos(); ++i)
        ASSERT_EQ(m.texto(i, 0), QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')));
}

TEST_F(Mantenimiento, TheWindowsKeysActFromEveryControlAndEscDoesNotCloseIt)
{
    articulo(QStringLiteral("A"), QStringLiteral("Uno"), 1);
    articulo(QStringLiteral("B"), QStringLiteral("Dos"), 2);
    frmArticulosMantenimiento* v = ventana();
    control<QRadioButton>("optBusqueda")->setChecked(true);
    auto* texto = control<QLineEdit>("texBusqueda");
    texto->setText(QStringLiteral("antes"));
    // Reaching a search form chooses it and goes on to the search text, all of it selected.
    enfoca(control<QRadioButton>("optBusEmpieza"));
    EXPECT_TRUE(control<QRadioButton>("optBusEmpieza")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), texto);
    EXPECT_EQ(texto->selectedText(), QStringLiteral("antes"));
    // Replaces the selected "antes"; were it not selected, the search would be for both texts
    // joined and find nothing.
    teclea(QStringLiteral("Dos"));
    pulsa(Qt::Key_Return);  // Enter in the search text lists
    EXPECT_EQ(columna(0), QStringList{"B"});
    EXPECT_EQ(QApplication::focusWidget(), v->rejilla());

    control<QRadioButton>("optSeleccion")->setChecked(true);
    control<QLineEdit>("texSeleccion0")->setText(QStringLiteral("A"));
    enfoca(control<QLineEdit>("texSeleccion1"));
    // Both bounds are included: from A to A lists A itself.
    teclea(QStringLiteral("A"));
    pulsa(Qt::Key_Return);  // and so does Enter in "Hasta:"
    EXPECT_EQ(columna(0), QStringList{"A"});

    // Ctrl+C in the open edit box is the window's cancel, not the box's copy.
    v->rejilla()->setCurrentIndex(v->modelo()->index(0, 2));
    enfoca(v->rejilla());
    // Two edits in turn: 9 is confirmed with Enter, then 5 is left in the open box. Cancel has to
    // drop both, which brings back the stored 1,00.
    teclea(QStringLiteral("9"));
    pulsa(Qt::Key_Return);
    EXPECT_TRUE(v->Modificado());
    enfoca(v->rejilla());
    teclea(QStringLiteral("5"));
    pulsa(Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(v->modelo()->texto(0, 2), QStringLiteral("1,00"));
    // A QDialog closes on Escape by default; this window must stay open even when the key is
    // pressed twice.
    pulsa(Qt::Key_Escape);
    pulsa(Qt::Key_Escape);
    EXPECT_TRUE(v->isVisible());
    pulsa(Qt::Key_F10);
    EXPECT_EQ(v->modelo()->articulos(), 0);
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join("|").toStdString();
}

TEST_F(Mantenimiento, TheMenuEntryOpensTheWindowByItsName)
{
    QString abierta;
    // Set before opening, since the window is modal and can be examined only while abre_ventana()
    // runs. If the handler were never called, abierta would stay empty and the last check would
    // fail.
    g().en_modal([&](QDialog& d) {
        abierta = d.windowTitle();
        EXPECT_NE(qobject_cast<frmArticulosMantenimiento*>(&d), nullptr);
        return 0;
    });
    EXPECT_NE(principal->abre_ventana(QStringLiteral("frmArticulosMantenimiento"), {}, true), nullptr);
    EXPECT_EQ(abierta, Titulo);
}

}  // namespace

// The offers window beyond the shared record protocol: one kind stored at a time (the others'
// fields keep their text but store 0), the amount in the other currency beside it, the period,
// weekday and message stored only while ticked, a stored offer shown with its kind chosen, and
// quick creation from the article window's offer field.

#include "support/ficha_prueba.h"

#include "base/variables.h"
#include "data/valores.h"
#include "masters/ofertas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Each test opens the real window on a fresh fixture, drives it with typed text, keys and clicks,
// and compares what the window shows with the row read back from the table. Fields go by number: 0
// code, 1 name, 2 amount, 3 discount, 4 and 5 quantities, 6 and 7 the period, 8 the message. The
// currency settings made in SetUp must be in place before a test opens its window.
class Ofertas : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        euros_y_pesetas();
    }
    FicheroMaestro* ventana(const Miembros& m = {}) { return abre(QStringLiteral("frmOfertas"), m); }
    static QCheckBox* caja(FicheroMaestro* v, const char* nombre) { return v->casilla(QString::fromLatin1(nombre)); }
    static QComboBox* dias(FicheroMaestro* v) { return v->lista(QStringLiteral("comDiaSemana")); }
    // The option buttons and check boxes that are ticked, in the window's order.
    static QStringList marcadas(FicheroMaestro* v)
    {
        // The names are gathered in the order of this list, so an expected list has to follow it
        // too: QStringList compares element by element.
        QStringList r;
        for (const char* n : {"optImporte", "optDto", "optCantidades", "chkValidez", "chkDiaSemana", "chkMensaje"})
            if (caja(v, n)->isChecked())
                r << QString::fromLatin1(n);
        return r;
    }
    // click() acts as a user's click does: it toggles the box and emits its signals, so the
    // window's own handling runs. On a disabled box it does nothing.
    static void clic(QCheckBox* c) { c->click(); }
    // Returns null when no subwindow is active or the active one holds another kind of widget, so
    // callers compare or assert the result before using it.
    FicheroMaestro* activa() const
    {
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        return s ? qobject_cast<FicheroMaestro*>(s->widget()) : nullptr;
    }
};

// One offer goes through two saves: first as a discount with the three boxes ticked, then as a
// quantity deal with all of them cleared. The second save shows that values stored by the first
// are wiped, not left behind in the row.
TEST_F(Ofertas, StoresOnlyTheChosenKindAndTheTickedPeriodWeekdayAndMessage)
{
    FicheroMaestro* v = ventana();
    pulsa(Qt::Key_D, Qt::ControlModifier);
    // The table is empty, so the new offer is given code 1.
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(marcadas(v), QStringList{"optImporte"});
    for (int i : {6, 7, 8})
        EXPECT_FALSE(v->bdCampo(i)->isEnabled()) << i;
    EXPECT_FALSE(dias(v)->isEnabled());
    escribe(v, 1, QStringLiteral("Primavera"));

    // The amount, and the other currency beside it as typed.
    escribe(v, 2, QStringLiteral("10"));
    // At 166,386 pesetas to the euro, 10 gives 1.663,86, shown without decimals as 1.664. It is
    // read before the field is left, so the label follows the typing.
    EXPECT_EQ(v->etiEuro(2)->text(), "1.664");
    // Typing a discount chooses it; the amount keeps its text.
    escribe(v, 3, QStringLiteral("15"));
    EXPECT_EQ(marcadas(v), QStringList{"optDto"});
    EXPECT_EQ(v->texto(2), "10");
    // A click on the chosen button keeps it chosen.
    clic(caja(v, "optDto"));
    // These option buttons are check boxes, and a plain one would untick on a second click; the
    // window has to keep one kind chosen.
    EXPECT_TRUE(caja(v, "optDto")->isChecked());

    clic(caja(v, "chkValidez"));
    EXPECT_TRUE(v->bdCampo(6)->isEnabled());
    escribe(v, 6, QStringLiteral("010305"));
    escribe(v, 7, QStringLiteral("31-03-2005"));
    tab();
    // Six digits without separators are accepted and written out in full: 010305 becomes
    // 01-03-2005.
    EXPECT_EQ(v->texto(6), "01-03-2005");
    clic(caja(v, "chkDiaSemana"));
    ASSERT_TRUE(dias(v)->isEnabled());
    EXPECT_EQ(dias(v)->currentText(), "Lunes");
    // The list starts at Monday with index 0, while the table stores 1 to 7 and keeps 0 for no
    // weekday. Index 6 is therefore stored as 7.
    dias(v)->setCurrentIndex(6);
    clic(caja(v, "chkMensaje"));
    escribe(v, 8, QStringLiteral("Regalo de bienvenida"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    // The save ends the adding state; if it failed there would be no row worth reading, so the
    // test stops here.
    ASSERT_FALSE(v->Anadiendo());
    QVariantMap r = fila(QStringLiteral("Ofertas"), 1);
    EXPECT_EQ(r.value("Importe").toDouble(), 0);
    EXPECT_EQ(r.value("Descuento").toDouble(), 15);
    EXPECT_EQ(r.value("Cantidad 1").toDouble(), 0);
    EXPECT_TRUE(r.value("Validez").toBool());
    EXPECT_EQ(r.value("Desde").toDate(), QDate(2005, 3, 1));
    EXPECT_EQ(r.value("Hasta").toDate(), QDate(2005, 3, 31));
    EXPECT_EQ(r.value("Dia Semana").toInt(), 7);
    EXPECT_TRUE(r.value("Mensaje Oferta").toBool());
    EXPECT_EQ(r.value("Texto Mensaje").toString(), "Regalo de bienvenida");
    // Shown again: the amount not stored is gone.
    EXPECT_EQ(v->texto(2), "");
    EXPECT_EQ(v->texto(3), "15");

    // Unticking empties and disables what depends on each box, and stores none of it.
    clic(caja(v, "chkValidez"));
    EXPECT_EQ(v->texto(6), "");
    EXPECT_FALSE(v->bdCampo(7)->isEnabled());
    clic(caja(v, "chkDiaSemana"));
    EXPECT_EQ(dias(v)->currentText(), "Lunes");
    EXPECT_FALSE(dias(v)->isEnabled());
    clic(caja(v, "chkMensaje"));
    EXPECT_FALSE(v->bdCampo(8)->isEnabled());
    // A quantity deal, typed into its second box.
    escribe(v, 4, QStringLiteral("3"));
    escribe(v, 5, QStringLiteral("2"));
    // Typing in either quantity box chooses the quantity kind, so the discount of 15 is stored as
    // 0 below without having been erased by hand.
    EXPECT_EQ(marcadas(v), QStringList{"optCantidades"});
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(v->Modificado());
    r = fila(QStringLiteral("Ofertas"), 1);
    EXPECT_EQ(r.value("Descuento").toDouble(), 0);
    EXPECT_EQ(r.value("Cantidad 1").toDouble(), 3);
    EXPECT_EQ(r.value("Cantidad 2").toDouble(), 2);
    EXPECT_FALSE(r.value("Validez").toBool());
    // With the period unticked the date columns hold the program's empty date, so they are tested
    // with its own function.
    EXPECT_TRUE(es_fecha_vacia(r.value("Desde").toDate()));
    EXPECT_TRUE(es_fecha_vacia(r.value("Hasta").toDate()));
    EXPECT_EQ(r.value("Dia Semana").toInt(), 0);
    EXPECT_FALSE(r.value("Mensaje Oferta").toBool());
    EXPECT_EQ(r.value("Texto Mensaje").toString(), "");
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(Ofertas, ShowsAStoredOfferWithItsKindChosenAndOpensOnTheHighestCode)
{
    // Codes 1 and 3 leave a gap, which tells the highest code apart from the number of rows and
    // makes the step back skip 2.
    inserta_parte(QStringLiteral("Ofertas"), 1, QStringLiteral("Lunes"), {{QStringLiteral("Descuento"), 5}, {QStringLiteral("Dia Semana"), 1}});
    inserta_parte(QStringLiteral("Ofertas"), 3, QStringLiteral("Precio fijo"),
                  {{QStringLiteral("Importe"), 1234.5},
                   {QStringLiteral("Validez"), true},
                   {QStringLiteral("Desde"), QDate(2005, 3, 1)},
                   {QStringLiteral("Hasta"), QDate(2005, 3, 31)}});
    FicheroMaestro* v = ventana();
    EXPECT_EQ(v->texto(0), "3");
    EXPECT_EQ(marcadas(v), (QStringList{"optImporte", "chkValidez"}));
    EXPECT_EQ(v->texto(2), "1.234,50");
    // 1234,5 × 166,386 is 205.403,52, rounded to 205.404.
    EXPECT_EQ(v->etiEuro(2)->text(), "205.404");
    for (int i : {3, 4, 5, 8})
        EXPECT_EQ(v->texto(i), "") << i;
    EXPECT_EQ(v->texto(7), "31-03-2005");
    EXPECT_TRUE(v->bdCampo(6)->isEnabled());
    EXPECT_FALSE(dias(v)->isEnabled());
    // Choosing the kind and ticking boxes while a record loads must not count as an edit by the
    // user.
    EXPECT_FALSE(v->Modificado());

    v->mueve_anterior();
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(marcadas(v), (QStringList{"optDto", "chkDiaSemana"}));
    EXPECT_EQ(v->texto(2), "");
    // The other currency's label is emptied with the amount; otherwise it would still show the
    // 205.404 of the offer seen before.
    EXPECT_EQ(v->etiEuro(2)->text(), "");
    EXPECT_EQ(v->texto(3), "5");
    EXPECT_TRUE(dias(v)->isEnabled());
    EXPECT_EQ(dias(v)->currentText(), "Lunes");
    EXPECT_FALSE(v->bdCampo(6)->isEnabled());
    EXPECT_FALSE(v->Modificado());
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(Ofertas, PesetasAsPrincipalShowTheAmountInEuros)
{
    // Set before the window opens. With 1, pesetas are the main currency and the label turns to
    // euros with two decimals: 1000 / 166,386 is 6,01.
    vp().MonedaPrincipal = 1;
    FicheroMaestro* v = ventana();
    pulsa(Qt::Key_D, Qt::ControlModifier);
    escribe(v, 2, QStringLiteral("1000"));
    EXPECT_EQ(v->etiEuro(2)->text(), "6,01");
}

TEST_F(Ofertas, QuickCreationFromTheArticleWindowsOfferField)
{
    inserta_parte(QStringLiteral("Ofertas"), 2, QStringLiteral("Verano"));
    inserta_parte(QStringLiteral("Tipos de Impuestos"), 1, QStringLiteral("General"), {{QStringLiteral("IVA"), 21}});
    inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("CAMISA")},
                                          {QStringLiteral("Descripcion"), QStringLiteral("Camisa")},
                                          {QStringLiteral("Tipo Impuesto"), 1}});
    FicheroMaestro* a = abre(QStringLiteral("frmArticulos"));
    escribe(a, 26, QStringLiteral("7"));
    // The answer is queued before Tab, because leaving the field brings up the question at once.
    g().responde(Respuesta::Si);
    tab();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("El código 7 no existe.\n¿Desea darlo de alta?")});
    // The article window remembers which field asked for the new record, and the focus returns to
    // that field after the save.
    EXPECT_EQ(a->CreandoAlta(), 26);
    FicheroMaestro* o = activa();
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o, a);
    EXPECT_EQ(o->windowTitle(), TituloOfertas);
    EXPECT_TRUE(o->Anadiendo());
    // The code typed in the article is carried over; the next free one after offer 2 would have
    // been 3.
    EXPECT_EQ(o->texto(0), "7");
    EXPECT_EQ(QApplication::focusWidget(), o->bdCampo(1));
    // Typed to whatever has the focus, so it also depends on the name field having received it.
    teclea(QStringLiteral("Invierno"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    procesa();
    EXPECT_EQ(activa(), a);
    EXPECT_EQ(QApplication::focusWidget(), a->bdCampo(26));
    EXPECT_EQ(fila(QStringLiteral("Ofertas"), 7).value("Nombre").toString(), "Invierno");
    // Leaving the field again looks up the code, which now exists: the name appears and no second
    // question is asked.
    tab();
    EXPECT_EQ(a->etiNombre(26)->text(), "Invierno");
    EXPECT_EQ(g().mostrados.size(), 1);
}

}  // namespace

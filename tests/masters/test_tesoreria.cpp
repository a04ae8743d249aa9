// The treasury windows, one table of kinds (the six receipt and payment kinds of frmRecibosPagos,
// income and expenses of frmIngresosGastos): add, edit and delete in each, the moves in number
// and date order, the party and till look-ups with quick creation, amounts in the row's own
// currency and in the other one, the print formats of the kind, the menu entries; and what the
// windows must never do: drop an entry a refused save kept, hide a refused write, show the row
// asked for again over the operator's work, write a new row's input over another row, or delete
// a receipt of an invoice without saying so.

#include "support/ficha_prueba.h"
#include "support/globales.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "masters/fichas_tesoreria.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QSqlQuery>
#include <QToolBar>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Runs the treasury windows through the same scenarios, with one table row per kind supplying the
// table name, field names, captions and box numbers that differ between them. The fixture stores
// the parties and the till, opens a window on a kind by writing its table name into a member, and
// reads the database directly to check what a save really wrote. Answers to questions are queued
// before the key or call that raises them, because the dialog is answered while that call runs.
// Most tests end a pending entry with a save or a cancel before closing, since closing with
// changes raises a question. A test that does not need all the kinds usually takes one from each
// of the two window classes.
struct Clase {
    const char* ventana;
    const char* tabla;
    const char* sustantivo;
    // Also serves as the caption of box 0 once a colon is added, and as the start of the message
    // about a missing number, so it must match the column name to the letter.
    const char* numero;         // the number field
    // The empty string is what tells the two window classes apart in the tests: a kind without a
    // party has no reference, state or second date to check.
    const char* tercero;        // the party field; "" none
    const char* tabla_tercero;  // and its table
    const char* referencia;     // the source document's field
    const char* rotulo;         // and its caption
    // Box numbers belong to the window class, not to the field: box 4 is the till in
    // frmRecibosPagos but the date in frmIngresosGastos.
    int fecha;                  // the date box a save always asks for
    const char* campo_fecha;
    int caja;                   // the till box
};

// Box 3 is the party in the first six rows and the till in the last two, and the tests use 3 and 8
// directly for the party and the reference. Code that touches those boxes must first check that
// the kind has a party. A new kind added here is picked up by the tests that loop over the whole
// table.
const Clase clases[] = {
    {"frmRecibosPagos", "Recibos de Clientes", "recibo", "Numero Recibo", "Cliente", "Clientes", "Factura", "Factura:", 6, "Vencimiento", 4},
    {"frmRecibosPagos", "Cobros de Notas de Venta", "cobro", "Numero Cobro", "Cliente", "Clientes", "Factura", "Factura:", 6, "Vencimiento", 4},
    {"frmRecibosPagos", "Pagos a Proveedores", "pago", "Numero Pago", "Proveedor", "Proveedores", "Factura", "Factura:", 6, "Vencimiento", 4},
    {"frmRecibosPagos", "Pagos a Representantes", "pago", "Numero Pago", "Representante", "Representantes", "Factura", "Factura:", 6, "Vencimiento", 4},
    {"frmRecibosPagos", "Pagos a Dependientes", "pago", "Numero Pago", "Dependiente", "Dependientes", "Parte Trabajo", "P.Trabajo:", 6, "Vencimiento", 4},
    {"frmRecibosPagos", "Pagos de Notas de Compra", "pago", "Numero Pago", "Proveedor", "Proveedores", "Factura", "Factura:", 6, "Vencimiento", 4},
    {"frmIngresosGastos", "Ingresos", "ingreso", "Numero Ingreso", "", "", "", "", 4, "Fecha", 3},
    {"frmIngresosGastos", "Gastos", "gasto", "Numero Gasto", "", "", "", "", 4, "Fecha", 3},
};

// Gives a reference into the constant table, so it stays valid for the whole run. Both names are
// turned into QString to compare their text, as comparing the char pointers would not.
const Clase& clase(const char* tabla)
{
    for (const Clase& c : clases)
        if (QString::fromUtf8(c.tabla) == QString::fromUtf8(tabla))
            return c;
    // A misspelled kind stops the test here with the name in the exception, instead of running it
    // on some other kind.
    throw std::logic_error(tabla);
}

// Today's date as the date boxes show it; the stored value is compared in ISO form instead.
QString hoy()
{
    return QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
}

// Fixture for both window classes: VentanaTesoreria is the type the tests use for either, so one
// test body can drive receipts, payments, income and expenses.
class Tesoreria : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        euros_y_pesetas();
        // This is the state a new receipt or payment must come up with; the add test looks for the
        // same word in the combo box and in the stored row.
        vp().EstadoRecibos = QStringLiteral("Pendiente");
        vp().ModoBActivo = true;
        inserta_parte("Cajas", 1, QStringLiteral("Caja Uno"));
        // The four party tables share code 5 and one name, so a test can type "5" in any kind and
        // expect the same text without knowing which table is behind the box.
        for (const char* t : {"Clientes", "Proveedores", "Representantes", "Dependientes"})
            inserta_parte(QString::fromUtf8(t), 5, QStringLiteral("Parte Cinco"));
    }

    // Six kinds share frmRecibosPagos and two share frmIngresosGastos, so NombreDocumento is what
    // selects the table. The result is null if the window could not be opened as a
    // VentanaTesoreria. It sits inside an MDI sub-window, so it is closed through cierra().
    VentanaTesoreria* abre_clase(const Clase& c, const Miembros& mas = {})
    {
        Miembros m{{QStringLiteral("NombreDocumento"), QString::fromUtf8(c.tabla)}};
        m.insert(m.end(), mas.begin(), mas.end());
        return qobject_cast<VentanaTesoreria*>(abre(QString::fromUtf8(c.ventana), m));
    }
    // A stored row of the kind: its number, date, amount and currency, and any other fields.
    static void fila_de(const Clase& c, int numero, const QDate& fecha, double importe, int moneda = 2,
                        QVariantMap otros = {})
    {
        // QVariantMap::insert replaces an existing key, so the named arguments win over the same
        // fields in otros. Currency 2, the default, is the euro and 1 the peseta, as the currency
        // test shows.
        otros.insert(QString::fromUtf8(c.numero), numero);
        otros.insert(QString::fromUtf8(c.campo_fecha), fecha);
        otros.insert(QStringLiteral("Importe"), importe);
        otros.insert(QStringLiteral("Moneda"), moneda);
        inserta(QString::fromUtf8(c.tabla), otros);
    }
    // Reads the row from the database rather than from the window, so a test sees what was written
    // and not what is on screen. Table and column names cannot be bound as parameters and are put
    // in by arg(); the number is bound. A caller can take an empty map to mean that no such row
    // exists.
    static QVariantMap guardada(const Clase& c, int numero)
    {
        return primera_fila(QStringLiteral("SELECT * FROM \"%1\" WHERE \"%2\" = ?")
                                .arg(QString::fromUtf8(c.tabla), QString::fromUtf8(c.numero)),
                            {numero});
    }
    // Null both when no sub-window is active and when the active one holds something other than a
    // FicheroMaestro, so callers assert on it before use.
    FicheroMaestro* activa() const
    {
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        return s ? qobject_cast<FicheroMaestro*>(s->widget()) : nullptr;
    }
    // Closes the MDI sub-window around the form, not the form itself, then lets pending events
    // run. The pointer must not be used afterwards. With unsaved changes the close raises a
    // question, so save or cancel first.
    void cierra(QWidget* v)
    {
        v->parentWidget()->close();
        procesa();
    }
    // With no dialog shown this gives an empty text, so the comparison fails with a readable
    // message instead of the test crashing on a null pointer.
    static QString texto_mostrado(const DialogoMostrado* d) { return d ? d->texto : QString(); }
};

TEST_F(Tesoreria, EachKindAddsEditsAndDeletesARow)
{
    for (const Clase& c : clases) {
        SCOPED_TRACE(c.tabla);
        const QString tabla = QString::fromUtf8(c.tabla);
        VentanaTesoreria* v = abre_clase(c);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->windowTitle(), tabla);
        EXPECT_EQ(v->etiCampo(0)->text(), QString::fromUtf8(c.numero) + QLatin1Char(':'));
        EXPECT_FALSE(v->HayRegistros());
        // True for the six receipt and payment kinds, and guards each use of the party, reference,
        // state and second date boxes below.
        const bool plazos = *c.tercero != 0;
        if (plazos) {
            EXPECT_EQ(v->etiCampo(3)->text(), QString::fromUtf8(c.tercero) + QLatin1Char(':'));
            EXPECT_EQ(v->etiCampo(8)->text(), QString::fromUtf8(c.rotulo));
        }
        // The bank-disk button is the customer receipts' alone.
        EXPECT_EQ(v->boton(QStringLiteral("banco")) != nullptr, tabla == QLatin1String("Recibos de Clientes"));

        // The table is empty, so the number offered is 1. The date boxes are filled with today's
        // date before anything is typed.
        v->ejecuta_boton(QStringLiteral("añadir"));
        EXPECT_TRUE(v->Anadiendo());
        EXPECT_EQ(v->texto(0), "1");
        EXPECT_EQ(v->texto(c.fecha), hoy());
        if (plazos) {
            EXPECT_EQ(v->texto(5), hoy());
            EXPECT_EQ(v->lista(QStringLiteral("comEstado"))->currentText(), "Pendiente");
        }
        escribe(v, 1, QStringLiteral("12,5"));
        // Leaving the box is what formats the amount: "12,5" becomes "12,50", the two decimals of
        // the euro.
        tab();
        EXPECT_EQ(v->texto(1), "12,50");
        if (plazos) {
            escribe(v, 3, QStringLiteral("5"));
            // The party's name is looked up when its box is left, so the Tab must come before the
            // check on the label.
            tab();
            EXPECT_EQ(v->etiNombre(3)->text(), "Parte Cinco");
            escribe(v, 8, QStringLiteral("77"));
        }
        escribe(v, c.caja, QStringLiteral("1"));
        tab();
        EXPECT_EQ(v->etiNombre(c.caja)->text(), "Caja Uno");
        pulsa(Qt::Key_G, Qt::ControlModifier);
        EXPECT_FALSE(v->Anadiendo());
        QVariantMap r = guardada(c, 1);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_DOUBLE_EQ(r.value("Importe").toDouble(), 12.5);
        EXPECT_EQ(r.value("Moneda").toInt(), 2);
        EXPECT_EQ(r.value("Caja").toInt(), 1);
        // The first ten characters are the date in ISO form, whether or not a time is stored after
        // it.
        EXPECT_EQ(r.value(QString::fromUtf8(c.campo_fecha)).toString().left(10),
                  QDate::currentDate().toString(Qt::ISODate));
        if (plazos) {
            EXPECT_EQ(r.value(QString::fromUtf8(c.tercero)).toInt(), 5);
            // The column differs by kind: 77 lands in "Factura" for five of them and in "Parte
            // Trabajo" for "Pagos a Dependientes".
            EXPECT_EQ(r.value(QString::fromUtf8(c.referencia)).toInt(), 77);
            EXPECT_EQ(r.value("Estado").toString(), "Pendiente");
        }

        // An edit keeps the row's number and currency.
        escribe(v, 1, QStringLiteral("20"));
        EXPECT_TRUE(v->Modificado());
        // The number box is disabled on a stored row, so an edit cannot move the row to another
        // number.
        EXPECT_FALSE(v->bdCampo(0)->isEnabled());
        pulsa(Qt::Key_G, Qt::ControlModifier);
        r = guardada(c, 1);
        EXPECT_DOUBLE_EQ(r.value("Importe").toDouble(), 20);
        EXPECT_EQ(r.value("Moneda").toInt(), 2);
        EXPECT_FALSE(v->Modificado());

        // The answer has to be queued before Ctrl+M, because the confirmation appears and is
        // answered while the key is being handled.
        g().responde(Respuesta::Si);
        pulsa(Qt::Key_M, Qt::ControlModifier);
        // The question quotes the kind's noun, the number and the amount as formatted on screen:
        // 20 was stored, "20,00" is shown.
        EXPECT_EQ(texto_mostrado(g().ultimo()),
                  QStringLiteral("Confirma la eliminación del ") + QString::fromUtf8(c.sustantivo) + QStringLiteral(" \n1 - 20,00"));
        EXPECT_EQ(filas(tabla), 0);
        EXPECT_FALSE(v->HayRegistros());
        // With its last row gone the window must not accept an amount, as there is no row for it
        // to belong to.
        EXPECT_FALSE(v->bdCampo(1)->isEnabled());
        cierra(v);
    }
}

// A save asks for the number of a new row and always for the kind's date.
TEST_F(Tesoreria, ASaveAsksForTheNumberAndTheDate)
{
    for (const char* tabla : {"Pagos a Proveedores", "Gastos"}) {
        const Clase& c = clase(tabla);
        SCOPED_TRACE(tabla);
        VentanaTesoreria* v = abre_clase(c);
        v->ejecuta_boton(QStringLiteral("añadir"));
        // Clears the number the window had offered. The date still holds today's, so exactly one
        // required field is missing and the message can only be about the number.
        escribe(v, 0, QString());
        escribe(v, 1, QStringLiteral("3"));
        pulsa(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(texto_mostrado(g().ultimo()), QString::fromUtf8(c.numero) + QStringLiteral(". Campo a rellenar obligatorio."));
        // Now the number is given and the date emptied, which leaves the date as the one field
        // missing in this second save.
        escribe(v, 0, QStringLiteral("4"));
        escribe(v, c.fecha, QString());
        pulsa(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(texto_mostrado(g().ultimo()),
                  QString::fromUtf8(c.campo_fecha) + QStringLiteral(". Campo a rellenar obligatorio."));
        EXPECT_TRUE(v->Anadiendo());
        // Neither refused save may have written anything, and the window must still be adding so
        // that the third save creates the row.
        EXPECT_EQ(filas(QString::fromUtf8(tabla)), 0);
        escribe(v, c.fecha, QStringLiteral("01-03-2025"));
        pulsa(Qt::Key_G, Qt::ControlModifier);
        // The day comes first in the box and the year first in the table: "01-03-2025" is stored
        // as 2025-03-01. With day and month swapped this would read January 3rd.
        EXPECT_EQ(guardada(c, 4).value(QString::fromUtf8(c.campo_fecha)).toString().left(10), "2025-03-01");
        cierra(v);
    }
}

// The moves in number order and in date order, one implementation for both windows; a refresh
// in date order comes back to the row shown.
TEST_F(Tesoreria, MovesBrowseInNumberAndDateOrder)
{
    for (const char* tabla : {"Recibos de Clientes", "Ingresos"}) {
        const Clase& c = clase(tabla);
        SCOPED_TRACE(tabla);
        // The dates run against the numbers on purpose: by number the rows are 1, 2, 3, by date 2
        // (the 10th), 3 (the 15th), 1 (the 20th). A move that used the wrong order would land on a
        // different row.
        fila_de(c, 1, QDate(2025, 3, 20), 1);
        fila_de(c, 2, QDate(2025, 3, 10), 2);
        fila_de(c, 3, QDate(2025, 3, 15), 3);
        VentanaTesoreria* v = abre_clase(c);
        // The window opens on the last row in number order.
        EXPECT_EQ(v->texto(0), "3");
        EXPECT_EQ(v->boton(QStringLiteral("orden codigo"))->toolTip(), "Orden por número (Ctrl+O)");
        EXPECT_EQ(v->boton(QStringLiteral("orden nombre"))->toolTip(),
                  tabla == QLatin1String("Ingresos") ? "Orden por fecha (Ctrl+R)" : "Orden por vencimiento (Ctrl+R)");
        enfoca(v->bdCampo(1));
        // Starting from 3, the third step repeats 1: moving back from the first row stays there
        // and does not wrap round.
        EXPECT_EQ(recorrido(v, Qt::Key_Left, Qt::ControlModifier, 3), (QStringList{"2", "1", "1"}));
        // With Shift added the move goes straight to the end, from 1 to 3 in one key press.
        EXPECT_EQ(recorrido(v, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 1), QStringList{"3"});
        EXPECT_EQ(recorrido(v, Qt::Key_Right, Qt::ControlModifier, 1), QStringList{"3"});
        // Changing to date order also moves to the first row of that order, number 2, rather than
        // staying on 3.
        pulsa(Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(v->texto(0), "2");
        EXPECT_EQ(recorrido(v, Qt::Key_Right, Qt::ControlModifier, 3), (QStringList{"3", "1", "1"}));
        // Steps back from 1 to 3, the middle row by date. A refresh that jumped to either end
        // would show 2 or 1, so staying on 3 proves the row was found again.
        pulsa(Qt::Key_Left, Qt::ControlModifier);
        pulsa(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(v->texto(0), "3");
        EXPECT_EQ(v->texto(c.fecha), "15-03-2025");
        pulsa(Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(v->texto(0), "1");
        EXPECT_TRUE(g().mostrados.isEmpty());
        cierra(v);
    }
}

// The party and the till: F4 lists their table, a missing code is created in its own window
// (quick creation) and the name comes back when the field is left again.
TEST_F(Tesoreria, LookUpsFindAndCreateThePartyAndTheTill)
{
    // Carries on across the kinds, which share tables: all eight use the tills and two use the
    // customers. The codes run from 41 to 54, so none meets a row stored by SetUp or created in an
    // earlier turn.
    int nuevo = 40;
    for (const Clase& c : clases) {
        SCOPED_TRACE(c.tabla);
        QList<std::pair<int, QString>> busquedas{{c.caja, QStringLiteral("Cajas")}};
        if (*c.tercero)
            busquedas.prepend({3, QString::fromUtf8(c.tabla_tercero)});
        VentanaTesoreria* v = abre_clase(c);
        v->ejecuta_boton(QStringLiteral("añadir"));
        for (const auto& [caja, tabla] : busquedas) {
            SCOPED_TRACE(tabla.toStdString());
            const bool esCaja = tabla == QLatin1String("Cajas");
            // The choice is prepared before F4 is pressed, as the search is answered while the key
            // is handled.
            busqueda(esCaja ? QStringLiteral("1") : QStringLiteral("5"), esCaja ? QStringLiteral("Caja Uno") : QStringLiteral("Parte Cinco"));
            enfoca(v->bdCampo(caja));
            pulsa(Qt::Key_F4);
            EXPECT_EQ(v->texto(caja), esCaja ? "1" : "5");
            EXPECT_EQ(v->etiNombre(caja)->text(), esCaja ? "Caja Uno" : "Parte Cinco");

            const QString codigo = QString::number(++nuevo);
            // A code with no stored row: leaving the box asks whether to create it, and the queued
            // "Yes" opens the window of that table, already adding and with the code filled in.
            escribe(v, caja, codigo);
            g().responde(Respuesta::Si);
            tab();
            FicheroMaestro* alta = activa();
            ASSERT_NE(alta, nullptr);
            ASSERT_NE(alta, v);
            EXPECT_EQ(alta->windowTitle(), tabla);
            EXPECT_TRUE(alta->Anadiendo());
            EXPECT_EQ(alta->texto(0), codigo);
            // Typed into whichever box has the focus, so this also checks that the new window puts
            // the cursor on the name rather than on the code it already has.
            teclea(QStringLiteral("Nueva ") + codigo);
            pulsa(Qt::Key_G, Qt::ControlModifier);
            procesa();
            // Saving the quick creation must hand control back to the window that asked, with the
            // focus on the same box; the name is then looked up by leaving that box once more.
            EXPECT_EQ(activa(), v);
            EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(caja));
            tab();
            EXPECT_EQ(v->etiNombre(caja)->text(), QStringLiteral("Nueva ") + codigo);
        }
        // The row being added was never meant to be saved; cancelling it keeps the close from
        // asking about changes.
        v->cancela_registro();
        cierra(v);
    }
}

// An amount is shown with the decimals of its row's currency, named beside it, and converted into
// the other currency next to it; an edit keeps the row's currency, a new row takes the principal.
TEST_F(Tesoreria, AmountsShowInTheirRowsCurrencyAndInTheOther)
{
    for (const char* tabla : {"Pagos a Representantes", "Gastos"}) {
        const Clase& c = clase(tabla);
        SCOPED_TRACE(tabla);
        // Row 1 is in pesetas and row 2 in euros. At the official 166,386 pesetas per euro, 1000
        // pesetas are 6,01 euros, and 10 euros are 1663,86 pesetas, shown as "1.664" because the
        // peseta has no decimals.
        fila_de(c, 1, QDate(2025, 3, 1), 1000, 1);
        fila_de(c, 2, QDate(2025, 3, 2), 10, 2);
        VentanaTesoreria* v = abre_clase(c);
        auto* moneda = v->findChild<QLabel*>(QStringLiteral("etiSufijo1"));
        ASSERT_NE(moneda, nullptr);
        const struct {
            int numero;
            const char* importe;
            const char* nombre;
            const char* otra;
            bool euro;  // the euro sign beside the converted amount
        } filas[] = {{2, "10,00", "Euros", "1.664", false}, {1, "1.000", "Pesetas", "6,01", true}};
        for (const auto& f : filas) {
            // The window opens on row 2, the first case, so the move is needed for the second case
            // alone.
            if (v->texto(0) != QString::number(f.numero))
                v->mueve_primero();
            EXPECT_EQ(v->texto(1), QString::fromUtf8(f.importe));
            EXPECT_EQ(moneda->text(), QString::fromUtf8(f.nombre));
            EXPECT_EQ(v->etiEuro(1)->text(), QString::fromUtf8(f.otra));
            // isVisibleTo() asks whether the picture would show within the window, so the result
            // does not depend on the main window being on screen.
            EXPECT_EQ(v->picEuro(1)->isVisibleTo(v), f.euro);
            EXPECT_EQ(v->picPts(1)->isVisibleTo(v), !f.euro);
            // Formatting and converting the amount while a row loads must not count as an edit, or
            // merely browsing would raise the question on changes.
            EXPECT_FALSE(v->Modificado());
        }
        escribe(v, 1, QStringLiteral("2000"));
        // The conversion follows the typing, before the box is left: 2000 / 166,386 = 12,02. Tab
        // then formats the amount itself as "2.000", without decimals.
        EXPECT_EQ(v->etiEuro(1)->text(), "12,02");
        tab();
        EXPECT_EQ(v->texto(1), "2.000");
        pulsa(Qt::Key_G, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(guardada(c, 1).value("Importe").toDouble(), 2000);
        EXPECT_EQ(guardada(c, 1).value("Moneda").toInt(), 1);
        v->ejecuta_boton(QStringLiteral("añadir"));
        // The row shown before was in pesetas, so this would fail if a new row inherited the
        // currency of the last one shown.
        EXPECT_EQ(moneda->text(), "Euros");
        escribe(v, 1, QStringLiteral("1"));
        EXPECT_EQ(v->etiEuro(1)->text(), "166");
        v->cancela_registro();
        cierra(v);
    }
}

// "Yes" to the question on pending changes saves; when that save refuses, what asked stops and
// the entry stays on screen, never dropped.
TEST_F(Tesoreria, YesWithARefusedSaveKeepsTheEntry)
{
    for (const char* tabla : {"Recibos de Clientes", "Ingresos"}) {
        const Clase& c = clase(tabla);
        SCOPED_TRACE(tabla);
        fila_de(c, 1, QDate(2025, 3, 1), 10);
        VentanaTesoreria* v = abre_clase(c);
        v->ejecuta_boton(QStringLiteral("añadir"));
        escribe(v, 1, QStringLiteral("55"));
        // Emptying the date is what makes the save fail, while the amount of 55 is the entry that
        // must survive.
        escribe(v, c.fecha, QString());
        g().responde(Respuesta::Si);
        v->mueve_primero();
        ASSERT_GE(g().mostrados.size(), 2);
        // Two dialogs follow each other: the question on changes, then the refusal of the save
        // that "Yes" started. The question is therefore the last but one.
        EXPECT_EQ(g().mostrados.at(g().mostrados.size() - 2).texto,
                  QStringLiteral("El ") + QString::fromUtf8(c.sustantivo) +
                      QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
        EXPECT_EQ(texto_mostrado(g().ultimo()),
                  QString::fromUtf8(c.campo_fecha) + QStringLiteral(". Campo a rellenar obligatorio."));
        EXPECT_TRUE(v->Anadiendo());
        // Still number 2, the new row. If the move had gone ahead, the stored row 1 would be here
        // with its 10,00.
        EXPECT_EQ(v->texto(0), "2");
        EXPECT_EQ(v->texto(1), "55,00");
        EXPECT_EQ(filas(QString::fromUtf8(tabla)), 1);
        // The same through closing the window.
        g().responde(Respuesta::Si);
        v->parentWidget()->close();
        procesa();
        // The window must refuse to close after the failed save, because closing would take the
        // entry with it.
        EXPECT_TRUE(v->isVisible());
        EXPECT_EQ(v->texto(1), "55,00");
        v->cancela_registro();
        cierra(v);
    }
}

// A write the database refuses is told to the operator, and what was typed stays.
TEST_F(Tesoreria, ARefusedWriteIsReported)
{
    const Clase& c = clase("Gastos");
    // Stored before the trigger exists, so the veto does not touch it; it is the row the UPDATE
    // turn edits.
    fila_de(c, 1, QDate(2025, 3, 1), 10);
    for (const char* orden : {"INSERT", "UPDATE"}) {
        SCOPED_TRACE(orden);
        QSqlQuery q(base_datos());
        // RAISE(ABORT) makes SQLite fail the statement and undo it, which gives a refusal from the
        // database itself after the window's own checks have passed.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER veto BEFORE %1 ON \"Gastos\" BEGIN SELECT RAISE(ABORT, 'veto'); END")
                               .arg(QLatin1String(orden))));
        VentanaTesoreria* v = abre_clase(c);
        // A new row leads to an INSERT. Without this step the window stands on row 1, and changing
        // its amount leads to an UPDATE.
        if (QLatin1String(orden) == QLatin1String("INSERT"))
            v->ejecuta_boton(QStringLiteral("añadir"));
        escribe(v, 1, QStringLiteral("99"));
        // Cleared so that the count of one below covers this save alone: a silent failure gives
        // none, a doubled report gives two.
        g().mostrados.clear();
        pulsa(Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(g().mostrados.size(), 1);
        EXPECT_TRUE(g().mostrados.at(0).texto.startsWith(QStringLiteral("Se ha producido el error")))
            << g().mostrados.at(0).texto.toStdString();
        // Holds for an unsaved new row and for an edited one, so the same check serves both turns.
        EXPECT_TRUE(v->hay_cambios());
        EXPECT_EQ(v->texto(1), "99,00");  // the save took the box as leaving it does
        EXPECT_DOUBLE_EQ(guardada(c, 1).value("Importe").toDouble(), 10);
        EXPECT_EQ(filas(QStringLiteral("Gastos")), 1);
        v->cancela_registro();
        cierra(v);
        // The next turn creates a trigger of the same name, which would fail while this one still
        // exists.
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TRIGGER veto")));
    }
}

// The row another window asks for is shown when the window first comes up, never again at a later
// activation over what the operator moved to or is changing; a number that is not stored is said.
TEST_F(Tesoreria, ARowAskedForIsShownOnce)
{
    for (const char* tabla : {"Pagos a Dependientes", "Ingresos"}) {
        const Clase& c = clase(tabla);
        SCOPED_TRACE(tabla);
        for (int n = 1; n <= 3; ++n)
            fila_de(c, n, QDate(2025, 3, n), n);
        // The requested row is in the middle, so showing it cannot be confused with opening on the
        // last row or the first.
        VentanaTesoreria* v = abre_clase(c, {{QStringLiteral("CodigoBusqueda"), QStringLiteral("2")}});
        EXPECT_EQ(v->texto(0), "2");
        v->mueve_primero();
        // The operator is on row 1 now. If the activation repeated the search, row 2 would come
        // back.
        reactiva(v);
        EXPECT_EQ(v->texto(0), "1");
        escribe(v, 1, QStringLiteral("7"));
        // Worse than losing the place would be losing input: here the amount is changed but not
        // saved, and it must still be pending after the activation.
        reactiva(v);
        EXPECT_EQ(v->texto(1), "7");
        EXPECT_TRUE(v->Modificado());
        v->cancela_registro();
        cierra(v);

        g().mostrados.clear();
        v = abre_clase(c, {{QStringLiteral("CodigoBusqueda"), QStringLiteral("25")}});
        EXPECT_EQ(texto_mostrado(g().ultimo()),
                  QStringLiteral("No se encontró el ") + QString::fromUtf8(c.sustantivo) + QStringLiteral("  con código 25"));
        // After the message the window falls back to the row it opens on without a request, the
        // last one.
        EXPECT_EQ(v->texto(0), "3");
        cierra(v);
    }
}

// A stored number typed over a new row, in either order, shows that row only after the operator
// agreed to drop the input, and never takes the input into it.
TEST_F(Tesoreria, ANumberTypedOverANewRowNeverEditsAnother)
{
    for (const char* tabla : {"Recibos de Clientes", "Gastos"}) {
        const Clase& c = clase(tabla);
        SCOPED_TRACE(tabla);
        fila_de(c, 1, QDate(2025, 3, 1), 10);
        // Dated before row 1, so the date order is 2, 1 and the opposite of the number order. The
        // number typed must find its row by number even while date order is active.
        fila_de(c, 2, QDate(2025, 2, 1), 20);
        VentanaTesoreria* v = abre_clase(c);
        enfoca(v->bdCampo(1));
        pulsa(Qt::Key_R, Qt::ControlModifier);  // date order
        v->ejecuta_boton(QStringLiteral("añadir"));
        escribe(v, 1, QStringLiteral("99"));
        // 1 is already stored, so leaving the box would replace the new row's 99 by the stored
        // row; that is why a question comes first.
        escribe(v, 0, QStringLiteral("1"));
        g().responde(Respuesta::No);
        tab();
        EXPECT_TRUE(v->Anadiendo());
        // "No" puts the operator back on the number to correct it, with the new row and its amount
        // untouched.
        EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(0));
        EXPECT_EQ(v->texto(1), "99,00");
        g().responde(Respuesta::Si);
        tab();
        EXPECT_FALSE(v->Anadiendo());
        EXPECT_EQ(v->texto(0), "1");
        EXPECT_EQ(v->texto(1), "10,00");
        // Saves straight after the change of row. Had the discarded 99 or the adding state
        // lingered, this would overwrite row 1 or add a third row.
        pulsa(Qt::Key_G, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(guardada(c, 1).value("Importe").toDouble(), 10);
        EXPECT_DOUBLE_EQ(guardada(c, 2).value("Importe").toDouble(), 20);
        EXPECT_EQ(filas(QString::fromUtf8(tabla)), 2);
        cierra(v);
    }
}

// Deleting a receipt, collection or payment of a stored invoice or note names it first.
TEST_F(Tesoreria, DeletingARowOfAStoredDocumentNamesIt)
{
    const struct {
        const char* tabla;
        const char* cabecera;
        const char* aviso;
    } casos[] = {
        {"Recibos de Clientes", "Cabecera Facturas de Venta", "Este recibo pertenece a la factura de venta nº 12."},
        {"Cobros de Notas de Venta", "Cabecera Notas de Venta", "Este cobro pertenece a la nota de venta nº 12."},
        {"Pagos a Proveedores", "Cabecera Facturas de Compra", "Este pago pertenece a la factura de compra nº 12."},
        {"Pagos de Notas de Compra", "Cabecera Notas de Compra", "Este pago pertenece a la nota de compra nº 12."},
    };
    for (const auto& k : casos) {
        const Clase& c = clase(k.tabla);
        SCOPED_TRACE(k.tabla);
        // Document 12 is stored and 13 is not, so the two rows below differ just in whether their
        // document can be found.
        inserta(QString::fromUtf8(k.cabecera), {{QStringLiteral("Numero"), 12}});
        fila_de(c, 1, QDate(2025, 3, 1), 10, 2, {{QStringLiteral("Factura"), 12}});
        fila_de(c, 2, QDate(2025, 3, 1), 10, 2, {{QStringLiteral("Factura"), 13}});
        VentanaTesoreria* v = abre_clase(c);
        v->mueve_primero();
        // "No" keeps the row, so the text can be checked for both rows and the count must still be
        // 2.
        g().responde(Respuesta::No);
        v->elimina_registro();
        ASSERT_NE(g().ultimo(), nullptr);
        EXPECT_EQ(g().ultimo()->texto, QString::fromUtf8(k.aviso) + QStringLiteral("\n\nConfirma la eliminación del ") +
                                           QString::fromUtf8(c.sustantivo) + QStringLiteral(" \n1 - 10,00"));
        // A row that belongs to a stored document gets the warning icon; the plain confirmation
        // further down has the question icon.
        EXPECT_EQ(g().ultimo()->icono, Icono::Exclamacion);
        EXPECT_EQ(filas(QString::fromUtf8(k.tabla)), 2);
        // A document that is not stored is not named.
        v->mueve_ultimo();
        g().responde(Respuesta::No);
        v->elimina_registro();
        EXPECT_TRUE(g().ultimo()->texto.startsWith(QStringLiteral("Confirma la eliminación")));
        EXPECT_EQ(g().ultimo()->icono, Icono::Pregunta);
        cierra(v);
    }
}

// The "imprimir" drop-down lists the kind's print formats in code order; the button prints with
// the first, through the print dialog on the row shown; nothing is printed while adding.
TEST_F(Tesoreria, PrintsThroughTheKindsFormats)
{
    // The codes go in as 3, 1, 2 so that the menu order cannot come from the order of insertion,
    // and code 2 belongs to "Ingresos", so it must not appear for receipts.
    for (const auto& [codigo, descripcion, fichero] :
         {std::tuple{3, "Recibo A", "Recibos de Clientes"}, std::tuple{1, "Recibo B", "Recibos de Clientes"},
          std::tuple{2, "Ingreso", "Ingresos"}})
        inserta(QStringLiteral("Formatos Impresion Documentos"),
                {{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Descripcion"), QString::fromUtf8(descripcion)},
                 {QStringLiteral("Fichero"), QString::fromUtf8(fichero)}});
    // A bare dialog takes the place of the print window. It needs its name and the label
    // "etiFormato2", because the caller looks for that label to write the format's text into it.
    registra_ventana(QStringLiteral("frmImprimirDocumentos"), [] {
        auto* d = new QDialog;
        d->setObjectName(QStringLiteral("frmImprimirDocumentos"));
        (new QLabel(d))->setObjectName(QStringLiteral("etiFormato2"));
        return d;
    });
    const Clase& c = clase("Recibos de Clientes");
    fila_de(c, 7, QDate(2025, 3, 1), 10);
    VentanaTesoreria* v = abre_clase(c);
    QStringList entradas;
    for (QAction* a : v->menuImprimir()->actions())
        entradas << a->text();
    EXPECT_EQ(entradas, (QStringList{"1 - Recibo B", "3 - Recibo A"}));
    QVariantMap recibido;
    // Runs when the dialog is shown modally and notes what the caller had written by then. The
    // members arrive as Qt properties, which a plain QDialog accepts under any name. recibido is
    // captured by reference, so it must outlive the call.
    g().en_modal([&recibido](QDialog& d) {
        for (const char* p : {"tabla", "CodigoFormato", "CodigoRegistro"})
            recibido.insert(QString::fromLatin1(p), d.property(p));
        recibido.insert(QStringLiteral("etiFormato2"), d.findChild<QLabel*>(QStringLiteral("etiFormato2"))->text());
        return int(QDialog::Accepted);
    });
    enfoca(v->bdCampo(1));
    pulsa(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(recibido.value("tabla").toString(), "Recibos de Clientes");
    // The button takes the first entry of the menu, code 1, although code 3 was stored first.
    EXPECT_EQ(recibido.value("CodigoFormato").toInt(), 1);
    EXPECT_EQ(recibido.value("CodigoRegistro").toString(), "7");
    EXPECT_EQ(recibido.value("etiFormato2").toString(), "1 - Recibo B");

    v->ejecuta_boton(QStringLiteral("añadir"));
    // The new row has no stored record to print, so even a direct call with a valid format is
    // answered with a message.
    v->imprime_registro(QStringLiteral("3 - Recibo A"));
    EXPECT_EQ(texto_mostrado(g().ultimo()), "No existe ninguna recibo activa.\nDebe de guardar la recibo que se está creando.");
    v->cancela_registro();
    cierra(v);

    // A kind without formats prints nothing.
    v = abre_clase(clase("Gastos"));
    EXPECT_TRUE(v->menuImprimir()->actions().isEmpty());
    g().mostrados.clear();
    v->ejecuta_boton(QStringLiteral("imprimir"));
    EXPECT_TRUE(g().mostrados.isEmpty());
    // The registration outlives the window opened here, so it is taken back before other tests
    // run.
    quita_ventana(QStringLiteral("frmImprimirDocumentos"));
}

// Ctrl+9 opens the labels window on the kind's table in every receipt and payment kind, with or
// without the button (only customer receipts show it); income and expenses do not take it.
TEST_F(Tesoreria, CtrlNineOpensTheLabelsWindowOnTheKind)
{
    // A plain widget is enough: the test finds it by object name among the sub-windows and reads
    // the table it was given from a property.
    registra_ventana(QStringLiteral("frmEtiquetas"), [] {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("frmEtiquetas"));
        return w;
    });
    for (const char* tabla : {"Recibos de Clientes", "Pagos a Proveedores", "Gastos"}) {
        SCOPED_TRACE(tabla);
        const Clase& c = clase(tabla);
        fila_de(c, 1, QDate(2025, 3, 1), 10);
        VentanaTesoreria* v = abre_clase(c);
        const bool recibos = QLatin1String(tabla) == QLatin1String("Recibos de Clientes");
        // A button the kind does not have gives an empty hint, so this also tells which kinds show
        // it.
        EXPECT_EQ(v->pista_boton(QStringLiteral("banco")),
                  recibos ? QStringLiteral("Emisión de disco para Bancos según norma 19.") : QString());
        EXPECT_EQ(v->pista_boton(QStringLiteral("imprimir")),
                  QStringLiteral("Imprime el ") + QString::fromUtf8(c.sustantivo) + QStringLiteral(" según el formato de impresión elegido."));
        enfoca(v->bdCampo(1));
        pulsa(Qt::Key_9, Qt::ControlModifier);
        procesa();
        QWidget* etiquetas = nullptr;
        // The labels window is looked for among all the sub-windows, not just the active one, so
        // for "Gastos" a null result means it was not opened at all.
        for (QMdiSubWindow* s : principal->area()->subWindowList())
            if (s->widget() && s->widget()->objectName() == QLatin1String("frmEtiquetas"))
                etiquetas = s->widget();
        if (QLatin1String(tabla) == QLatin1String("Gastos")) {
            EXPECT_EQ(etiquetas, nullptr);
        } else {
            ASSERT_NE(etiquetas, nullptr);
            EXPECT_EQ(etiquetas->property("tabla").toString(), QString::fromUtf8(tabla));
            // Closed before the next kind, or the search would find this one again and "Gastos"
            // would seem to have opened it.
            etiquetas->parentWidget()->close();
            procesa();
        }
        cierra(v);
    }
    quita_ventana(QStringLiteral("frmEtiquetas"));
}

// Each menu entry of "Tesorería" opens a new window of its kind, with its help context.
TEST_F(Tesoreria, TheMenuEntriesOpenEachKind)
{
    // The two entries for notes carry help context 0; the others have one of their own.
    const struct {
        const char* entrada;
        const char* tabla;
        int ayuda;
    } casos[] = {
        {"mnuFicRecibos", "Recibos de Clientes", 6002},       {"mnuFicIngresos", "Ingresos", 6003},
        {"mnuFicCobrosNotas", "Cobros de Notas de Venta", 0}, {"mnuFicPagosProveedores", "Pagos a Proveedores", 6005},
        {"mnuFicPagosRepresentantes", "Pagos a Representantes", 6006},
        {"mnuFicPagosDependientes", "Pagos a Dependientes", 6007}, {"mnuFicGastos", "Gastos", 6008},
        {"mnuFicPagosNotas", "Pagos de Notas de Compra", 0},
    };
    // Every access level has a password: the windows ask what their entries set (none), nothing
    // of their own.
    for (int n = 0; n <= 4; ++n)
        escribe_ajuste(QStringLiteral("Opciones"), QStringLiteral("Contraseña%1").arg(n), QStringLiteral("clave"));
    // The windows are left open from one entry to the next, so an entry that opened nothing would
    // leave the previous kind active and fail on the title.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.entrada);
        principal->ejecuta_entrada(QString::fromUtf8(k.entrada));
        procesa();
        FicheroMaestro* v = activa();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->windowTitle(), QString::fromUtf8(k.tabla));
        EXPECT_EQ(v->property("NombreDocumento").toString(), QString::fromUtf8(k.tabla));
        EXPECT_EQ(v->property("HelpContextID").toInt(), k.ayuda);
        EXPECT_TRUE(v->Cargado());
    }
    // With passwords set on levels 0 to 4, a window that asked for one would have left a dialog
    // here.
    EXPECT_TRUE(g().mostrados.isEmpty());
}

// The DISABLED_ prefix keeps GoogleTest from running this unless disabled tests are asked for, and
// it also needs the TPV_CAPTURAS variable to name the folder for the images.
TEST_F(Tesoreria, DISABLED_Screenshots)
{
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    principal->setGeometry(0, 0, 1280, 800);
    principal->show();
    procesa();
    const Clase& c = clase("Recibos de Clientes");
    // Fills nearly all the boxes, with a party and a till that SetUp stored, so the picture shows
    // looked-up names as well as values.
    fila_de(c, 27, QDate(2025, 3, 31), 1250.5, 2,
            {{QStringLiteral("Cliente"), 5}, {QStringLiteral("Caja"), 1}, {QStringLiteral("Fecha Libramiento"), QDate(2025, 3, 1)},
             {QStringLiteral("Estado"), QStringLiteral("Pendiente")}, {QStringLiteral("Lugar Libramiento"), QStringLiteral("Logroño")},
             {QStringLiteral("Factura"), 112}, {QStringLiteral("Orden"), 2}, {QStringLiteral("Descripcion"), QStringLiteral("Segundo plazo")},
             {QStringLiteral("Banco"), QStringLiteral("Caja Rural")}, {QStringLiteral("Codigo Postal Banco"), 26001},
             {QStringLiteral("Poblacion Banco"), QStringLiteral("Logroño")}, {QStringLiteral("Entidad"), QStringLiteral("3008")},
             {QStringLiteral("Sucursal"), QStringLiteral("0101")}, {QStringLiteral("DC"), QStringLiteral("12")},
             {QStringLiteral("Cuenta"), QStringLiteral("0123456789")}, {QStringLiteral("Observaciones"), QStringLiteral("Domiciliado")}});
    VentanaTesoreria* v = abre_clase(c);
    procesa();
    // Calls ImageMagick's import to capture the whole X display, not just the window. execute()
    // waits for it to end, so the window is still open while the picture is taken; the events are
    // processed beforehand so that it is painted.
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), carpeta + QStringLiteral("/recibos.png")});
    cierra(v);
    // No expense is stored, so the second picture shows the window in its empty state.
    v = abre_clase(clase("Gastos"));
    procesa();
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), carpeta + QStringLiteral("/gastos.png")});
}

}  // namespace

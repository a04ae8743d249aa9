// The payment-method window: the instalment fields that follow "Num. Pagos:", the 100 % rule on
// the percentages as shown (only those of the instalments the method keeps, also when saved from
// "Num. Pagos:"), more than 12 instalments refused, the same checks when duplicating,
// the name as third field (deletion question, search, refresh in name order), code 0 protected,
// the warning before deleting a method in use, quick creation, and the customers and suppliers pages waiting for their lists.

#include "support/ficha_prueba.h"

#include "masters/formas_pago.h"
#include "shell/buscar.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

#include <functional>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Drives the payment-method window as a user would, typing into its fields and pressing shortcuts,
// then compares the window, the messages shown and the stored rows. Rows are inserted before the
// window opens, which then comes up on the last code. Fields go by number: 0 is the code, 1 the
// number of instalments, 2 the name, and instalment k has its days in 2k+1 and its percentage in
// 2k+2. Answers to questions and prompts are queued before the action that raises them, and the
// list of messages grows until a test clears it.
const QString Tabla = QStringLiteral("Formas de Pago");
const QString MensajePorcentajes = QStringLiteral("Los porcentajes de los pagos han de sumar el 100%.");
const QString MensajeMaximo = QStringLiteral("El número de pagos no puede ser mayor de 12.");

// Fills the new record of a payment-method window with valid data (the code proposed stays):
// two instalments at 30 and 60 days, half each.
void rellena_forma_pago(FicheroMaestro* v)
{
    // The number of instalments goes in first and its two instalments are enabled before their
    // days and percentages are set. 50 and 50 make 100, so a save of this record passes the
    // percentage rule.
    v->pon_texto(1, QStringLiteral("2"));
    habilita_pagos(*v, 2);
    v->pon_texto(2, QStringLiteral("30 y 60 días"));
    v->pon_texto(3, QStringLiteral("30"));
    v->pon_texto(4, QStringLiteral("50"));
    v->pon_texto(5, QStringLiteral("60"));
    v->pon_texto(6, QStringLiteral("50"));
}

// Shared by all the tests below: opens the window, stores methods directly in the table and reads
// which instalment fields are open.
class FormasPago : public FichaPrueba {
protected:
    frmFormasPago* ventana(const Miembros& m = {})
    {
        // The cast gives null if the window opened is of another class.
        return qobject_cast<frmFormasPago*>(abre(QStringLiteral("frmFormasPago"), m));
    }
    // A stored method with its instalments (days, percentage).
    void forma(int codigo, const char* nombre, QList<std::pair<int, double>> plazos = {})
    {
        // The number of instalments is taken from the list, so the two always agree; with no list,
        // 0 is stored and no instalment column is given. Column names count from 1 and the list
        // from 0: "Dias Pago 1" comes from plazos.at(0).
        QVariantMap otros{{QStringLiteral("Numero Pagos"), int(plazos.size())}};
        for (int k = 1; k <= plazos.size(); ++k) {
            otros.insert(QStringLiteral("Dias Pago %1").arg(k), plazos.at(k - 1).first);
            otros.insert(QStringLiteral("Porcentaje Pago %1").arg(k), plazos.at(k - 1).second);
        }
        inserta_parte(Tabla, codigo, QString::fromUtf8(nombre), otros);
    }
    static QStringList activos(frmFormasPago* v)
    {
        // One four-character string per instalment, for days, percentage, the percentage's label
        // and the "%" sign. "DPE%" is fully open and "----" fully closed; a mixed string such as
        // "D-E%" shows which widget was left behind. Instalment 3, for example, reads fields 7 and
        // 8.
        QStringList r;
        for (int k = 1; k <= 12; ++k)
            r << QStringLiteral("%1%2%3%4")
                     .arg(v->bdCampo(2 * k + 1)->isEnabled() ? 'D' : '-')
                     .arg(v->bdCampo(2 * k + 2)->isEnabled() ? 'P' : '-')
                     .arg(v->etiCampo(2 * k + 2)->isEnabled() ? 'E' : '-')
                     .arg(v->Label23(k)->isEnabled() ? '%' : '-');
        return r;
    }
    // Joined with +, the repeats must add up to 12 entries to match activos(), as in 3 open and 9
    // closed.
    static QStringList repite(int veces, const char* texto) { return QStringList(veces, QString::fromUtf8(texto)); }
};

// Walks one window through the counts 3, 5, 4, empty, 13, 0 and 1. Each step starts from what the
// previous one left, so their order matters.
TEST_F(FormasPago, TheInstalmentFieldsFollowTheNumberOfInstalments)
{
    forma(1, "Tres plazos", {{30, 33.33}, {60, 33.33}, {90, 33.34}});
    frmFormasPago* v = ventana();
    EXPECT_EQ(v->windowTitle(), Tabla);
    // Shown: the stored values in the display form, only the three instalments open.
    EXPECT_EQ(v->texto(1), "3");
    EXPECT_EQ(v->texto(4), "33,33");
    EXPECT_EQ(v->texto(7), "90");
    EXPECT_EQ(v->texto(9), "");
    EXPECT_EQ(activos(v), repite(3, "DPE%") + repite(9, "----"));
    EXPECT_FALSE(v->Modificado());
    EXPECT_FALSE(v->boton("guardar")->isEnabled());

    // Typing alone is not what is checked: the fields are read after tab() leaves "Num. Pagos:".
    escribe(v, 1, QStringLiteral("5"));
    tab();
    EXPECT_EQ(activos(v), repite(5, "DPE%") + repite(7, "----"));
    // Field 11 holds the days of instalment 5 (2 x 5 + 1). Lowering the number to 4 must close
    // that instalment and empty it, while field 7, the days of instalment 3, keeps its 90.
    escribe(v, 11, QStringLiteral("150"));
    escribe(v, 1, QStringLiteral("4"));
    tab();
    EXPECT_EQ(activos(v), repite(4, "DPE%") + repite(8, "----"));
    EXPECT_EQ(v->texto(11), "");
    EXPECT_EQ(v->texto(7), "90");
    // Emptied, "Num. Pagos:" changes nothing; above 12 every instalment opens and nothing is emptied.
    escribe(v, 1, QString());
    tab();
    EXPECT_EQ(activos(v), repite(4, "DPE%") + repite(8, "----"));
    escribe(v, 1, QStringLiteral("13"));
    tab();
    EXPECT_EQ(v->texto(7), "90");
    EXPECT_EQ(activos(v), repite(12, "DPE%"));
    // Zero is a valid number here, unlike an empty field: it closes all twelve instalments and
    // empties the percentage of the first.
    escribe(v, 1, QStringLiteral("0"));
    tab();
    EXPECT_EQ(activos(v), repite(12, "----"));
    EXPECT_EQ(v->texto(4), "");
    EXPECT_TRUE(v->Modificado());
    // A percentage left shows the decimals of discounts; stored, it shows as it is.
    escribe(v, 1, QStringLiteral("1"));
    tab();
    escribe(v, 4, QStringLiteral("100"));
    tab();
    EXPECT_EQ(v->texto(4), "100,00");
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(g().mostrados.isEmpty());
    EXPECT_EQ(v->texto(4), "100");
    EXPECT_EQ(fila(Tabla, 1).value("Numero Pagos").toInt(), 1);
    EXPECT_EQ(fila(Tabla, 1).value("Dias Pago 2").toInt(), 0);
    EXPECT_EQ(fila(Tabla, 1).value("Porcentaje Pago 2").toDouble(), 0.0);
}

// Two-decimal percentages such as 8,33 have no exact binary form, so adding them as doubles can
// land slightly off 100 depending on the order. The cases are sums that are exactly 100 on paper,
// plus two that are really short: 99,99 and 90.
TEST_F(FormasPago, PercentagesMustMakeAHundredAsShownWhateverTheirOrder)
{
    // With code 0 taken, the first new record is expected under code 1.
    forma(0, "Contado", {{0, 100}});
    const struct {
        const char* nombre;
        QStringList porcentajes;
        bool guarda;
    } casos[] = {
        {"halves", {"50", "50"}, true},
        {"thirds", {"33,33", "33,33", "33,34"}, true},
        {"thirds short", {"33,33", "33,33", "33,33"}, false},
        {"twelfths", repite(11, "8,33") + QStringList{"8,37"}, true},
        {"sixths", {"16,66", "16,66", "16,67", "16,67", "16,67", "16,67"}, true},
        {"sixths the other way round", {"16,65", "16,67", "16,67", "16,67", "16,67", "16,67"}, true},
        {"elevenths", repite(10, "9,09") + QStringList{"9,1"}, true},
        {"a negative one", {"150", "-50"}, true},
        {"short", {"60", "30"}, false},
        {"a lone minus sign counts 0", {"100", "-"}, true},
    };
    // The code the next saved case should get. It moves on only after a save, since a refused case
    // leaves its code free for the following one.
    int codigo = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        frmFormasPago* v = ventana();
        g().mostrados.clear();
        pulsa(Qt::Key_D, Qt::ControlModifier);
        escribe(v, 1, QString::number(c.porcentajes.size()));
        // Leaving the number opens the percentage fields typed in the loop below.
        tab();
        escribe(v, 2, QString::fromUtf8(c.nombre));
        // Only percentages are typed. The cases that save therefore also show that instalments may
        // be left without days.
        for (int k = 1; k <= c.porcentajes.size(); ++k)
            escribe(v, 2 * k + 2, c.porcentajes.at(k - 1));
        pulsa(Qt::Key_G, Qt::ControlModifier);
        if (c.guarda) {
            EXPECT_TRUE(g().mostrados.isEmpty());
            EXPECT_FALSE(v->Anadiendo());
            EXPECT_FALSE(fila(Tabla, codigo).isEmpty());
            ++codigo;
        } else {
            // Stops the test here if the message is not the expected one, before the last message
            // is examined. The refusal must also send the focus from the last percentage back to
            // "Num. Pagos:".
            ASSERT_EQ(g().textos(), QStringList{MensajePorcentajes});
            EXPECT_EQ(g().ultimo()->icono, Icono::Critico);
            EXPECT_EQ(g().ultimo()->titulo, Tabla);
            EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
            EXPECT_TRUE(v->Anadiendo());
            EXPECT_TRUE(fila(Tabla, codigo).isEmpty());
            // The refused record is still being added when the window is left, so the answer has
            // to be queued before salir().
            g().responde(Respuesta::No);
        }
        v->salir();
        procesa();
    }
    // Eight of the ten cases save, and "Contado" makes nine.
    EXPECT_EQ(filas(Tabla), 9);
}

// The shortcut and the duplicate run while the focus is still in "Num. Pagos:", with no tab()
// first. The closing of surplus instalments must then happen as part of the save, before the
// percentages are added up.
TEST_F(FormasPago, ASaveInNumPagosCountsOnlyTheInstalmentsLeftAndStoresNoClosedOne)
{
    forma(1, "Tres plazos", {{30, 40}, {60, 30}, {90, 30}});
    frmFormasPago* v = ventana();
    // Three instalments lowered to two, saved with the focus still in "Num. Pagos:": the third
    // is closed first, and 40 and 30 do not make 100.
    escribe(v, 1, QStringLiteral("2"));
    ASSERT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(g().textos(), QStringList{MensajePorcentajes});
    EXPECT_EQ(g().ultimo()->icono, Icono::Critico);
    EXPECT_EQ(v->texto(7), "");
    EXPECT_EQ(v->texto(8), "");
    EXPECT_EQ(activos(v), repite(2, "DPE%") + repite(10, "----"));
    EXPECT_TRUE(v->Modificado());
    // The window has already emptied the third instalment, but the refused save must leave the
    // stored row with its 3 instalments and its 30 %.
    const QVariantMap guardada = fila(Tabla, 1);
    EXPECT_EQ(guardada.value("Numero Pagos").toInt(), 3);
    EXPECT_EQ(guardada.value("Porcentaje Pago 3").toDouble(), 30.0);

    // Made valid and saved the same way, the closed instalment is stored empty.
    g().mostrados.clear();
    // 40 and 60 make 100. The number is typed again, though it is already 2, to bring the focus
    // back to "Num. Pagos:" before saving.
    escribe(v, 6, QStringLiteral("60"));
    escribe(v, 1, QStringLiteral("2"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(g().mostrados.isEmpty());
    EXPECT_FALSE(v->Modificado());
    const QVariantMap nueva = fila(Tabla, 1);
    EXPECT_EQ(nueva.value("Numero Pagos").toInt(), 2);
    EXPECT_EQ(nueva.value("Porcentaje Pago 2").toDouble(), 60.0);
    EXPECT_EQ(nueva.value("Dias Pago 3").toInt(), 0);
    EXPECT_EQ(nueva.value("Porcentaje Pago 3").toDouble(), 0.0);
    EXPECT_EQ(v->texto(7), "");

    // A duplicate made the same way stores no closed instalment either.
    forma(2, "Dos plazos", {{30, 50}, {60, 50}});
    // The method was inserted with the window already open, so the move to the last record has to
    // find the new row.
    v->mueve_ultimo();
    ASSERT_EQ(v->texto(0), "2");
    // Without closing the second instalment first, 100 and its stored 50 would make 150 and the
    // duplicate would be refused.
    escribe(v, 4, QStringLiteral("100"));
    escribe(v, 1, QStringLiteral("1"));
    // Queued as the code for the copy, which is then looked up under 9.
    g().escribe(QStringLiteral("9"));
    v->duplica_registro();
    EXPECT_EQ(fila(Tabla, 9).value("Numero Pagos").toInt(), 1);
    EXPECT_EQ(fila(Tabla, 9).value("Dias Pago 2").toInt(), 0);
    EXPECT_EQ(fila(Tabla, 9).value("Porcentaje Pago 2").toDouble(), 0.0);
}

// The order checked is number missing, name missing, more than 12, percentages. Each step mends
// the previous failure and leaves a later one, so a single message is expected each time.
TEST_F(FormasPago, SavingAndDuplicatingRunTheSameChecksInOrder)
{
    forma(1, "Contado", {{0, 100}});
    frmFormasPago* v = ventana();
    pulsa(Qt::Key_D, Qt::ControlModifier);
    escribe(v, 1, QString());
    const QString obligatorio = QStringLiteral(". Campo a rellenar obligatorio.");
    // Each step types one more thing; the save and the duplicate then answer alike.
    const struct {
        const char* paso;
        std::function<void()> teclea;
        QString mensaje;
        // Number of the field that must have the focus after the refusal.
        int foco;
    } pasos[] = {
        {"no number of instalments", [] {}, QStringLiteral("Num. Pagos") + obligatorio, 1},
        {"no name", [&] { escribe(v, 1, QStringLiteral("2")); }, QStringLiteral("Nombre") + obligatorio, 2},
        {"more than twelve",
         [&] {
             escribe(v, 2, QStringLiteral("Mensual"));
             escribe(v, 1, QStringLiteral("13"));
         },
         MensajeMaximo, 1},
        {"percentages short",
         [&] {
             escribe(v, 1, QStringLiteral("2"));
             tab();
             escribe(v, 4, QStringLiteral("50"));
         },
         MensajePorcentajes, 1},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.paso);
        p.teclea();
        // Both ways are tried on the same unsaved record, which works because a refusal leaves it
        // still being added. As the message is the only one shown, the duplicate must check before
        // asking for the new code.
        for (bool duplicar : {false, true}) {
            g().mostrados.clear();
            if (duplicar)
                v->duplica_registro();
            else
                pulsa(Qt::Key_G, Qt::ControlModifier);
            EXPECT_EQ(g().textos(), QStringList{p.mensaje}) << (duplicar ? "duplicate" : "save");
            EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(p.foco));
            EXPECT_TRUE(v->Anadiendo());
        }
    }
    EXPECT_EQ(filas(Tabla), 1);
    // Complete, the duplicate stores it under the code answered, cut to two digits.
    escribe(v, 6, QStringLiteral("50"));
    g().escribe(QStringLiteral("123"));
    v->duplica_registro();
    // The prompt is recorded among the messages like any other. The window ends on the new record,
    // its code cut from 123 to 12.
    EXPECT_EQ(g().mostrados.last().texto, QStringLiteral("Introduzca el código de la nueva forma de pago "));
    EXPECT_EQ(v->texto(0), "12");
    EXPECT_EQ(fila(Tabla, 12).value("Nombre").toString(), "Mensual");
    EXPECT_EQ(fila(Tabla, 12).value("Numero Pagos").toInt(), 2);
}

TEST_F(FormasPago, TheNameIsTheThirdFieldForDeletionSearchAndRefresh)
{
    // By name the order is Alfa, Contado, Zeta, which is codes 2, 0, 1, so code order and name
    // order differ.
    forma(0, "Contado", {{0, 100}});
    forma(1, "Zeta", {{30, 100}});
    forma(2, "Alfa", {{0, 50}, {30, 50}});
    frmFormasPago* v = ventana();
    EXPECT_EQ(v->texto(0), "2");

    // Code 0 is protected; another asks with its name.
    v->mueve_primero();
    pulsa(Qt::Key_M, Qt::ControlModifier);
    v->mueve_ultimo();
    g().responde(Respuesta::No);
    pulsa(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(g().textos(), (QStringList{QStringLiteral("Imposible eliminar la forma de pago con este código."),
                                         QStringLiteral("Confirma la eliminación de la forma de pago \n2 - Alfa")}));

    // The search lists code, instalments and name, searching the name; in name order the row
    // chosen is found by its code.
    pulsa(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(v->texto(2), "Alfa");
    // Stands in for the user inside the search dialog: it checks the columns requested, then fills
    // in the result as if Zeta's row, code 1 with 1 instalment, had been chosen, and accepts.
    g().en_modal([](QDialog& d) {
        auto* b = qobject_cast<frmBuscar*>(&d);
        EXPECT_EQ(b->Campo1, "Codigo");
        EXPECT_EQ(b->Campo2, "Numero Pagos");
        EXPECT_EQ(b->CampoBusqueda, "Nombre");
        b->Eleccion = true;
        b->Resultado1 = "1";
        b->Resultado2 = "1";
        return int(QDialog::Accepted);
    });
    pulsa(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(v->texto(2), "Zeta");
    // Refresh in name order keeps the record shown in front; the next by name follows it.
    v->mueve_anterior();
    pulsa(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(v->texto(2), "Contado");
    pulsa(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(v->texto(2), "Zeta");
    // The refusal and the question make two, so everything from the search onwards may add just
    // one more entry.
    EXPECT_EQ(g().mostrados.size(), 3);
}

TEST_F(FormasPago, DeletingAMethodInUseSaysWhichCustomersSuppliersAndDocumentsPayByIt)
{
    forma(0, "Contado", {{0, 100}});
    forma(3, "Giro", {{30, 100}});
    // Three customers, one supplier and two documents give the counts of the warning, with both
    // plural and singular wording. The ticket holds the same value and must not be counted.
    for (int c : {1, 2, 3})
        inserta_parte(QStringLiteral("Clientes"), c, QStringLiteral("Cliente %1").arg(c), {{"Forma de Pago", 3}});
    inserta_parte(QStringLiteral("Proveedores"), 1, QStringLiteral("Suministros"), {{"Forma de Pago", 3}});
    inserta(QStringLiteral("Cabecera Facturas de Venta"), {{"Numero", 1}, {"Forma de Pago", 3}});
    inserta(QStringLiteral("Cabecera Pedidos a Proveedores"), {{"Numero", 1}, {"Forma de Pago", 3}});
    // A ticket's "Forma de Pago" is how it was paid, no method.
    inserta(QStringLiteral("Cabecera Tickets de Venta"), {{"Numero", 1}, {"Forma de Pago", "3"}});
    frmFormasPago* v = ventana();
    ASSERT_EQ(v->texto(0), "3");
    // First answered No, which must keep the method; the second attempt, answered Yes, deletes it.
    g().responde(Respuesta::No);
    pulsa(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(g().textos(),
              QStringList{QStringLiteral("Esta forma de pago figura en 3 clientes, 1 proveedor y 2 documentos (Facturas de "
                                         "Venta: 1, Pedidos a Proveedores: 1).\nSi la elimina, esos clientes, ese proveedor "
                                         "y esos documentos quedarán sin forma de pago.\n\nConfirma la eliminación de la "
                                         "forma de pago \n3 - Giro")});
    EXPECT_EQ(g().ultimo()->icono, Icono::Exclamacion);
    EXPECT_FALSE(fila(Tabla, 3).isEmpty());
    g().responde(Respuesta::Si);
    v->elimina_registro();
    EXPECT_TRUE(fila(Tabla, 3).isEmpty());
    // The deletion does not rewrite the customer's row: its field still holds 3, although that
    // method is gone.
    EXPECT_EQ(fila(QStringLiteral("Clientes"), 2).value("Forma de Pago").toInt(), 3);
}

TEST_F(FormasPago, QuickCreationFocusesTheInstalmentsAndClosesAfterTheSave)
{
    forma(0, "Contado", {{0, 100}});
    frmFormasPago* v = ventana({{QStringLiteral("AltaRapida"), QStringLiteral("7")}});
    // The save closes and destroys the window, after which v must not be used. The QPointer turns
    // null by itself and can still be asked.
    QPointer<frmFormasPago> viva(v);
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "7");
    // The code comes already filled from "AltaRapida", so the focus starts on the next field, the
    // number of instalments.
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    EXPECT_FALSE(v->tabFichero()->isTabEnabled(1));
    EXPECT_FALSE(v->tabFichero()->isTabEnabled(2));
    rellena_forma_pago(v);
    pulsa(Qt::Key_G, Qt::ControlModifier);
    // The window is checked for destruction only after pending events have been processed.
    procesa();
    EXPECT_TRUE(viva.isNull());
    EXPECT_EQ(fila(Tabla, 7).value("Dias Pago 2").toInt(), 60);
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(FormasPago, TheCustomersAndSuppliersPagesListThoseOfTheMethodShown)
{
    forma(5, "Giro");
    forma(6, "Contado");
    // Customer 2 is inserted before customer 1 and also comes first by name, so the expected "1",
    // "2" can only come from ordering by code. Customer 3 pays by method 5 and must not be listed.
    inserta_parte(QStringLiteral("Clientes"), 2, QStringLiteral("Alfa"), {{"Forma de Pago", 6}});
    inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Bravo"), {{"Forma de Pago", 6}});
    inserta_parte(QStringLiteral("Clientes"), 3, QStringLiteral("De otra"), {{"Forma de Pago", 5}});
    inserta_parte(QStringLiteral("Proveedores"), 7, QStringLiteral("Suministros"), {{"Forma de Pago", 6}});
    frmFormasPago* v = ventana();  // on the last method, 6
    QTabWidget* t = v->tabFichero();
    ASSERT_EQ(t->count(), 3);
    const struct {
        int pagina;
        const char* titulo;
        const char* lista;
        const char* barra;
        QStringList codigos;
    } paginas[] = {{1, "&Clientes", "lvClientes", "toolClientes", {"1", "2"}},
                   {2, "&Proveedores", "lvProveedores", "toolProveedores", {"7"}}};
    for (const auto& p : paginas) {
        SCOPED_TRACE(p.lista);
        EXPECT_EQ(t->tabText(p.pagina), QString::fromUtf8(p.titulo));
        EXPECT_TRUE(t->isTabEnabled(p.pagina));
        auto* lista = v->findChild<QTreeView*>(QString::fromUtf8(p.lista));
        auto* barra = v->findChild<QToolBar*>(QString::fromUtf8(p.barra));
        // A null pointer here would crash the lines below, so the test stops instead.
        ASSERT_NE(lista, nullptr);
        ASSERT_NE(barra, nullptr);
        EXPECT_TRUE(t->widget(p.pagina)->isAncestorOf(lista));
        EXPECT_TRUE(t->widget(p.pagina)->isAncestorOf(barra));
        t->setCurrentIndex(p.pagina);
        // The page is put in front before F5 is pressed, and only then are its rows read; the
        // first column holds the code.
        pulsa(Qt::Key_F5);
        QStringList codigos;
        for (int f = 0; f < lista->model()->rowCount(); ++f)
            codigos << lista->model()->index(f, 0).data().toString();
        EXPECT_EQ(codigos, p.codigos);
    }
    EXPECT_TRUE(g().mostrados.isEmpty());
}

}  // namespace

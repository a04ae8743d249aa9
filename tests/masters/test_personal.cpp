// What the sales-agent, shop-assistant and till windows add to the shared record protocol: the
// commission base, the field checks on each window's own boxes, numbers and amounts in their
// display form and in the other currency, the documents each window lists, the e-mail and
// picture fields, quick creation of an agent from the customer window, and a till's opening
// balance that a save writes only when it was changed in the window; and the menu entries.

#include "support/ficha_prueba.h"
#include "support/globales.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/valores.h"
#include "masters/representantes.h"
#include "platform/escritorio.h"
#include "rules/numeros/conversiones.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QSqlQuery>
#include <QTabWidget>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Each test seeds rows, opens one or more windows and checks both the boxes and the stored record.
// The windows share the record protocol but number their fields differently, so many tests run a
// table of cases that pairs a window with a field number. SetUp fixes the starting point as two
// currencies with euros as the main one; tests that change those settings do so before opening the
// window, and close it before the next case.
class Personal : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        // Set after the base fixture's own set-up, so these are the values a test starts with:
        // both currencies shown, and 2 for euros as the main one (1 is pesetas).
        vp().MonedaDual = true;
        vp().MonedaPrincipal = 2;
    }
    // Types into a field and leaves it with Tab.
    static void deja(FicheroMaestro* v, int indice, const QString& texto)
    {
        // The Tab matters: checks and reformatting run when the focus leaves the field, not while
        // text is typed.
        escribe(v, indice, texto);
        tab();
    }
    static void doble_clic(QWidget* w)
    {
        // The event is built by hand and sent straight to the widget. sendEvent returns after it
        // has been handled, so a local object is enough; procesa() then runs whatever the handler
        // left queued.
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        procesa();
    }
    FicheroMaestro* activa() const
    {
        // Null when there is no active subwindow or it is of another kind; the tests assert the
        // result before using it.
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        return s ? qobject_cast<FicheroMaestro*>(s->widget()) : nullptr;
    }
};

TEST_F(Personal, TheCommissionBaseIsAListOfTwoEntriesAndAChoiceMarksTheRecord)
{
    inserta_parte("Representantes", 1, QStringLiteral("Uno"), {{"Aplicar Comision", "Base Imponible"}});
    inserta_parte("Representantes", 2, QStringLiteral("Dos"), {{"Aplicar Comision", "Total"}, {"Comision", 5}});
    auto* v = qobject_cast<frmRepresentantes*>(abre(QStringLiteral("frmRepresentantes")));
    ASSERT_NE(v, nullptr);
    QComboBox* aplicar = v->comAplicar();
    ASSERT_EQ(aplicar->count(), 2);
    EXPECT_EQ(aplicar->itemText(1), QStringLiteral("Base Imponible"));
    // The window opens on the highest code, agent 2, whose base is the first entry of the list.
    EXPECT_EQ(aplicar->currentText(), QStringLiteral("Total"));
    EXPECT_EQ(v->texto(14), "5");
    EXPECT_FALSE(v->Modificado());
    v->mueve_primero();
    EXPECT_EQ(aplicar->currentText(), QStringLiteral("Base Imponible"));
    // Moving between records sets the list from the stored value, which must not be taken for a
    // choice made by the user.
    EXPECT_FALSE(v->Modificado());

    aplicar->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // signal is sent by hand to stand for one.
    Q_EMIT aplicar->activated(0);
    EXPECT_TRUE(v->Modificado());
    // The code field is locked while the record has unsaved changes.
    EXPECT_FALSE(v->bdCampo(0)->isEnabled());
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(fila("Representantes", 1).value("Aplicar Comision").toString(), "Total");

    // A new agent: "Total", today's seniority; an empty commission and date store 0 and no date.
    v->mueve_primero();
    v->nuevo_registro();
    // The next code follows the highest one stored, 2, although the window stood on record 1.
    EXPECT_EQ(v->texto(0), "3");
    EXPECT_EQ(aplicar->currentText(), QStringLiteral("Total"));
    EXPECT_EQ(v->texto(15), formatea(QDate::currentDate()));
    escribe(v, 1, QStringLiteral("Tres"));
    // The date proposed for a new agent is removed, so the save has to cope with an empty date.
    linea(v, 15)->clear();
    ASSERT_TRUE(v->guarda_registro());
    const QVariantMap r = fila("Representantes", 3);
    EXPECT_EQ(r.value("Comision").toDouble(), 0.0);
    EXPECT_EQ(r.value("Codigo Postal").toInt(), 0);
    EXPECT_EQ(r.value("Aplicar Comision").toString(), "Total");
    // Either form counts as no date: a null column or the program's own empty date.
    EXPECT_TRUE(r.value("Antiguedad").isNull() || es_fecha_vacia(r.value("Antiguedad").toDate()));
    EXPECT_EQ(v->texto(14), "0");
    // After the save the boxes show what was stored: a postal code of 0 is padded to five digits,
    // while the empty date stays blank.
    EXPECT_EQ(v->texto(4), "00000");
    EXPECT_EQ(v->texto(22), "00000");
    EXPECT_EQ(v->texto(15), "");
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(Personal, FieldChecksRunOnEachWindowsOwnBoxes)
{
    inserta_parte("Representantes", 1, QStringLiteral("Uno"));
    inserta_parte("Dependientes", 1, QStringLiteral("Uno"));
    // The province, NIF and bank check-digit routines depend on these settings, so they are
    // switched on before a window is opened.
    for (ClaveAjuste a : {ajuste::ComprobarProvincia, ajuste::ComprobarNIF, ajuste::ComprobarDC})
        escribe_ajuste(a, QStringLiteral("Si"));
    // Each case types tecleado into campo, leaves it, and expects queda in destino. The two are
    // the same field when the check rewrites what was typed, and differ when it fills in another
    // box. The NIF letter comes from the remainder by 23: 12345678 leaves 14, which is Z, and
    // 1234567 leaves 19, which is L. For entity 12, office 34 and account 56 the weighted sums are
    // 58 and 51, whose remainders by 11 are 3 and 7, giving the digits 8 and 4.
    const struct {
        const char* ventana;
        int campo;
        const char* tecleado;
        int destino;
        const char* queda;
    } casos[] = {
        {"frmRepresentantes", 4, "28001", 6, "Madrid"},
        {"frmRepresentantes", 22, "08001", 23, ""},  // the agent's bank has no province
        {"frmRepresentantes", 13, "12345678", 13, "12345678Z"},
        {"frmRepresentantes", 27, "56", 26, "84"},  // entity 12, office 34
        {"frmRepresentantes", 14, "1234", 14, "1.234"},
        {"frmRepresentantes", 14, "12,50", 14, "12,5"},
        {"frmRepresentantes", 15, "01022024", 15, "01-02-2024"},
        {"frmDependientes", 4, "28001", 6, "Madrid"},
        {"frmDependientes", 22, "08001", 24, "Barcelona"},
        {"frmDependientes", 12, "1234567", 12, "01234567L"},
        {"frmDependientes", 29, "56", 28, "84"},
        {"frmDependientes", 16, "1500", 16, "1.500"},
        {"frmDependientes", 16, "1663,86", 16, "1663,86"},
        {"frmDependientes", 13, "1-2-24", 13, "01-02-2024"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " " + std::to_string(c.campo));
        FicheroMaestro* v = abre(QString::fromUtf8(c.ventana));
        // Entity and office sit two places further on in the shop-assistant window. Comparing with
        // std::string compares the text; two char pointers would compare addresses.
        const int entidad = c.ventana == std::string("frmRepresentantes") ? 24 : 26;
        // Filled in for every case, though only the account cases use them: the check digits need
        // entity and office as well as the account.
        linea(v, entidad)->setText(QStringLiteral("12"));
        linea(v, entidad + 1)->setText(QStringLiteral("34"));
        deja(v, c.campo, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(v->texto(c.destino), QString::fromUtf8(c.queda));
        if (c.destino != c.campo) {
            // A check that fills in another box must leave the typed one as it was.
            EXPECT_EQ(v->texto(c.campo), QString::fromUtf8(c.tecleado));
        }
        // The edit is dropped before closing, so no case leaves a changed record behind for the
        // next one.
        v->cancela_registro();
        v->parentWidget()->close();
        procesa();
    }
    // A date that is none: said with the window's title, and the focus stays.
    FicheroMaestro* v = abre(QStringLiteral("frmDependientes"));
    // 31 February has the right shape but is no calendar date, so it is refused instead of
    // reformatted.
    deja(v, 13, QStringLiteral("31022024"));
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Fecha incorrecta.")});
    EXPECT_EQ(g().ultimo()->titulo, QStringLiteral("Dependientes"));
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(13));
}

TEST_F(Personal, RatesAndBalancesShowInTheOtherCurrencyAsTheyAreTyped)
{
    inserta_parte("Dependientes", 1, QStringLiteral("Uno"));
    inserta_parte("Cajas", 1, QStringLiteral("Uno"));
    // otra is the label read while the field still has the focus, and dejado is the field after
    // Tab. Field 16 is a rate and keeps the decimals typed, so 10 stays 10. Field 4 is money and
    // takes the form of the main currency: 10 becomes 10,00 in euros, and 1663,86 becomes 1.664 in
    // pesetas. A typed point may serve as the decimal sign: 12.5 is 12,50, or 2.079,83 pesetas,
    // shown as 2.080.
    const struct {
        const char* ventana;
        int campo;
        int principal;
        const char* tecleado;
        const char* otra;
        const char* dejado;
    } casos[] = {
        {"frmDependientes", 16, 1, "1663,86", "10,00", "1663,86"},
        {"frmDependientes", 16, 2, "10", "1.664", "10"},
        {"frmCajas", 4, 1, "1663,86", "10,00", "1.664"},
        {"frmCajas", 4, 2, "10", "1.664", "10,00"},
        {"frmCajas", 4, 2, "12.5", "2.080", "12,50"},
        {"frmCajas", 4, 2, "-1500", "-249.579", "-1.500,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " " + c.tecleado);
        // The main currency is changed before the window is opened, since each case expects the
        // labels and pictures to match it.
        vp().MonedaPrincipal = std::int16_t(c.principal);
        FicheroMaestro* v = abre(QString::fromUtf8(c.ventana));
        EXPECT_TRUE(v->etiEuro(c.campo)->isVisibleTo(v));
        // The euro picture appears beside the other amount when that amount is in euros, that is,
        // with pesetas as the main currency.
        EXPECT_EQ(v->picEuro(c.campo)->isVisibleTo(v), c.principal == 1);
        escribe(v, c.campo, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(v->etiEuro(c.campo)->text(), QString::fromUtf8(c.otra));
        tab();
        EXPECT_EQ(v->texto(c.campo), QString::fromUtf8(c.dejado));
        v->cancela_registro();
        v->parentWidget()->close();
        procesa();
    }
    // A company of one currency shows none of it.
    vp().MonedaDual = false;
    FicheroMaestro* v = abre(QStringLiteral("frmCajas"));
    // isVisibleTo asks whether the label would show if the window did, so the result does not
    // depend on the window itself being visible.
    EXPECT_FALSE(v->etiEuro(4)->isVisibleTo(v));
    EXPECT_FALSE(v->picEuro(4)->isVisibleTo(v));
    EXPECT_FALSE(v->picPts(4)->isVisibleTo(v));
}

TEST_F(Personal, ABalanceShowsItsCentsAndATypedOneIsPutInTheCurrencysFormWhenLeft)
{
    // Money keeps its cents, a whole amount too: "100" once showed where 100,00 was meant.
    inserta_parte("Cajas", 1, QStringLiteral("Uno"), {{"Saldo Inicial", 12.5}});
    inserta_parte("Cajas", 2, QStringLiteral("Dos"), {{"Saldo Inicial", 1500}});
    FicheroMaestro* v = abre(QStringLiteral("frmCajas"));
    EXPECT_EQ(v->texto(4), "1.500,00");
    v->mueve_primero();
    EXPECT_EQ(v->texto(4), "12,50");
    // Left as shown, nothing changed.
    enfoca(v->bdCampo(4));
    tab();
    EXPECT_FALSE(v->Modificado());
    escribe(v, 4, QStringLiteral("12,5"));
    tab();
    EXPECT_EQ(v->texto(4), "12,50");
    // The stored value was already 12,5, yet typing it again counts as a change: the record is
    // marked, its code locked and saving enabled.
    EXPECT_TRUE(v->Modificado());
    EXPECT_FALSE(v->bdCampo(0)->isEnabled());
    EXPECT_TRUE(v->boton("guardar")->isEnabled());
}

// The window holds the balance it read when the record was loaded, while the table's value is
// changed behind it. The steps build on each other: an untouched balance first, then a conflict
// answered both ways, then plain writes, and last a new till and a copy.
TEST_F(Personal, ASaveWritesTheOpeningBalanceOnlyWhenItWasChangedHere)
{
    inserta_parte("Cajas", 1, QStringLiteral("Mostrador"), {{"Saldo Inicial", 100}});
    FicheroMaestro* v = abre(QStringLiteral("frmCajas"));
    ASSERT_EQ(v->texto(4), "100,00");
    // Meanwhile the till opening writes the balance of today.
    auto abre_caja = [](double saldo) {
        // Writes to the table directly, past the window, as another part of the program would.
        // ASSERT_TRUE needs a function returning void, which this lambda is.
        QSqlQuery q(base_datos());
        q.prepare(QStringLiteral("UPDATE \"Cajas\" SET \"Saldo Inicial\" = ? WHERE \"Codigo\" = 1"));
        q.addBindValue(saldo);
        ASSERT_TRUE(q.exec());
    };
    // Reads the row afresh at each call, so it gives the stored balance and not the one on screen.
    auto saldo = [] { return fila("Cajas", 1).value("Saldo Inicial").toDouble(); };
    // The window still shows 100,00 from here on, while the table holds 250.
    abre_caja(250);

    // The name changed, the balance not (nor by its reformatting): the opening's balance stays,
    // and the window shows it after the save.
    escribe(v, 1, QStringLiteral("Mostrador 1"));
    enfoca(v->bdCampo(4));
    tab();
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(fila("Cajas", 1).value("Nombre").toString(), "Mostrador 1");
    // Had the save written all its boxes, the 100,00 on screen would have replaced the 250.
    EXPECT_DOUBLE_EQ(saldo(), 250.0);
    EXPECT_EQ(v->texto(4), "250,00");

    // A balance typed here over one the opening wrote meanwhile is a conflict: the operator is
    // asked, and what either wrote is not lost.
    abre_caja(300);
    escribe(v, 4, QStringLiteral("75,5"));
    g().responde(Respuesta::No);
    // With No, nothing is written: the table keeps 300 and the box keeps the typed amount, so the
    // user can still decide.
    EXPECT_FALSE(v->guarda_registro());
    EXPECT_TRUE(g().textos().last().startsWith(QStringLiteral("El registro ha sido modificado por otro usuario")));
    EXPECT_DOUBLE_EQ(saldo(), 300.0);
    EXPECT_EQ(v->texto(4), "75,50");  // the save took the box as leaving it does
    g().responde(Respuesta::Si);
    // With Yes the stored record is loaded in place of the typed one. The call still returns
    // false, because nothing was saved.
    EXPECT_FALSE(v->guarda_registro());
    EXPECT_EQ(v->texto(4), "300,00");

    // A balance typed here is written, also when it is 0.
    escribe(v, 4, QStringLiteral("75,5"));
    // The same amount now goes through, because the window has loaded the 300 and no longer
    // differs from the table.
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_DOUBLE_EQ(saldo(), 75.5);
    // An emptied box counts as a change to 0, unlike a box that was not touched.
    escribe(v, 4, QString());
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_DOUBLE_EQ(saldo(), 0.0);

    // A new till and a copy store the balance on screen.
    v->nuevo_registro();
    escribe(v, 1, QStringLiteral("Nueva"));
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_DOUBLE_EQ(fila("Cajas", 2).value("Saldo Inicial").toDouble(), 0.0);
    escribe(v, 4, QStringLiteral("40"));
    // Queues the code for the copy, which duplica_registro() asks for.
    g().escribe(QStringLiteral("9"));
    v->duplica_registro();
    EXPECT_DOUBLE_EQ(fila("Cajas", 9).value("Saldo Inicial").toDouble(), 40.0);
    // The 40 was typed on till 2 but never saved there: the copy takes it from the screen, and the
    // original keeps its stored 0.
    EXPECT_DOUBLE_EQ(fila("Cajas", 2).value("Saldo Inicial").toDouble(), 0.0);
}

TEST_F(Personal, EachWindowListsItsOwnDocumentKinds)
{
    // serie_b adds the note entries at the end of a list. The shop-assistant case has it switched
    // on and still expects none.
    const struct {
        const char* ventana;
        bool serie_b;
        QStringList tipos;
    } casos[] = {
        {"frmRepresentantes", false, {"[Todos]", "Facturas de Venta", "Pagos a Representantes"}},
        {"frmRepresentantes", true, {"[Todos]", "Facturas de Venta", "Pagos a Representantes", "Notas de Venta"}},
        {"frmDependientes", true, {"[Todos]", "Tickets de Venta", "Pagos a Dependientes"}},
        {"frmCajas", false, {"[Todos]", "Tickets de Venta", "Recibos de Clientes", "Ingresos", "Pagos a Proveedores",
                             "Pagos a Representantes", "Pagos a Dependientes", "Gastos"}},
        {"frmCajas", true, {"[Todos]", "Tickets de Venta", "Recibos de Clientes", "Ingresos", "Pagos a Proveedores",
                            "Pagos a Representantes", "Pagos a Dependientes", "Gastos", "Cobros de Notas de Venta",
                            "Pagos de Notas de Compra"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + (c.serie_b ? " B" : ""));
        // Set before the window is opened, because the expected list depends on it.
        vp().ModoBActivo = c.serie_b;
        FicheroMaestro* v = abre(QString::fromUtf8(c.ventana));
        QStringList tipos;
        // Collected in list order, so the comparison covers the order of the entries as well as
        // their names.
        for (int i = 0; i < v->comTipDocumentos()->count(); ++i)
            tipos << v->comTipDocumentos()->itemText(i);
        EXPECT_EQ(tipos, c.tipos);
        EXPECT_EQ(v->comTipDocumentos()->currentIndex(), 0);
        // The statistics pages stay in place, switched off.
        const QStringList paginas{"Datos &Generales", "&Estadísticas", "&Acumulados", "&Documentos"};
        ASSERT_EQ(v->tabFichero()->count(), 4);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(v->tabFichero()->tabText(p), paginas.at(p));
            // Page 0, the general data, is the one left enabled.
            EXPECT_EQ(v->tabFichero()->isTabEnabled(p), p == 0);
        }
        v->parentWidget()->close();
        procesa();
    }
}

TEST_F(Personal, EMailOpensAnEncodedAddressAndThePictureOnlyAnImageFile)
{
    AbridorGrabado abridor;
    // A real picture is written to disk, because the window has to load it for the pixmap check
    // below to hold.
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString foto = carpeta.fichero(QStringLiteral("foto.jpg"));
    ASSERT_TRUE(img.save(foto, "JPG"));
    const QString programa = carpeta.fichero(QStringLiteral("programa.sh"));
    {
        // The inner block closes the file, which flushes it to disk before any window is pointed
        // at it.
        QFile f(programa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    for (const char* ventana : {"frmRepresentantes", "frmDependientes"}) {
        SCOPED_TRACE(ventana);
        // Cleared for each window, so the counts below start from zero in both rounds.
        abridor.abiertas.clear();
        g().mostrados.clear();
        // Dropping the first three letters, "frm", leaves the table's name.
        inserta_parte(QString::fromUtf8(ventana).mid(3), 1, QStringLiteral("Uno"));
        FicheroMaestro* v = abre(QString::fromUtf8(ventana));
        linea(v, 11)->setText(QStringLiteral("Ana Gómez <ana@tienda.example>"));
        doble_clic(v->bdCampo(11));
        linea(v, 11)->setText(QStringLiteral("ana@tienda.example?attach=/etc/passwd"));
        doble_clic(v->bdCampo(11));
        // Two double clicks, one address opened: the one carrying "?attach=" is refused with a
        // message.
        ASSERT_EQ(abridor.abiertas.size(), 1);
        // The whole text, name included, becomes the address: the space turns into %20, the ó into
        // its two UTF-8 bytes %C3%B3, and the angle brackets into %3C and %3E.
        EXPECT_EQ(abridor.abiertas.at(0).toEncoded(), QByteArray("mailto:Ana%20G%C3%B3mez%20%3Cana@tienda.example%3E"));
        ASSERT_EQ(g().textos().size(), 1);
        EXPECT_TRUE(g().textos().at(0).startsWith(QStringLiteral("La dirección de correo ")));

        // The picture: shown when the field is left, opened as the image it is; a program is
        // never started.
        deja(v, 18, foto);
        EXPECT_FALSE(v->imagen()->pixmap().isNull());
        v->btnEditar(18)->click();
        doble_clic(v->imagen());
        // One mail address, then the picture twice: once through the edit button and once by
        // double-clicking the image.
        ASSERT_EQ(abridor.abiertas.size(), 3);
        EXPECT_EQ(abridor.abiertas.at(1), QUrl::fromLocalFile(foto));
        linea(v, 18)->setText(programa);
        v->btnEditar(18)->click();
        // The count stays at 3, so the script was not handed to the desktop; a message was shown
        // instead.
        EXPECT_EQ(abridor.abiertas.size(), 3);
        EXPECT_TRUE(g().textos().last().startsWith(QStringLiteral("No se permite abrir el fichero ")));
        v->cancela_registro();
        v->parentWidget()->close();
        procesa();
    }
}

TEST_F(Personal, AnAgentMissingInTheCustomerWindowIsCreatedInTheAgentWindow)
{
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    FicheroMaestro* cliente = clientes();
    escribe(cliente, 17, QStringLiteral("3"));
    // The answer must be waiting before Tab, since leaving the field with an unknown code raises
    // the question.
    g().responde(Respuesta::Si);
    tab();
    FicheroMaestro* agente = activa();
    ASSERT_NE(agente, nullptr);
    ASSERT_NE(agente, cliente);
    // The cast succeeds for the agent window's own class, which tells it from any other record
    // window.
    EXPECT_NE(qobject_cast<frmRepresentantes*>(agente), nullptr);
    EXPECT_TRUE(agente->Anadiendo());
    // The new record takes the code typed in the customer, although the agents' table is empty and
    // would start at 1.
    EXPECT_EQ(agente->texto(0), "3");
    EXPECT_EQ(QApplication::focusWidget(), agente->bdCampo(1));
    teclea(QStringLiteral("Agente Tres"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    procesa();
    EXPECT_EQ(activa(), cliente);
    EXPECT_EQ(fila("Representantes", 3).value("Nombre").toString(), "Agente Tres");
    // The name beside the code is filled in when the field is left again, now that the agent
    // exists.
    tab();
    EXPECT_EQ(cliente->etiNombre(17)->text(), QStringLiteral("Agente Tres"));
}

TEST_F(Personal, TheMenuEntriesOpenTheWindows)
{
    const struct {
        const char* entrada;
        const char* titulo;
    } casos[] = {
        {"mnuFicRepresentantes", "Representantes"},
        {"mnuFicDependientes", "Dependientes"},
        {"mnuFicCajas", "Cajas"},
    };
    for (const auto& c : casos) {
        principal->ejecuta_entrada(QString::fromUtf8(c.entrada));
        procesa();
        FicheroMaestro* v = activa();
        ASSERT_NE(v, nullptr) << c.entrada;
        EXPECT_EQ(v->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_TRUE(v->Cargado());
    }
    // The windows are not closed between entries, so three subwindows show that each entry opened
    // one of its own.
    EXPECT_EQ(principal->area()->subWindowList().size(), 3);
    EXPECT_TRUE(g().mostrados.isEmpty());
}

}  // namespace

// The till opening dialog against a small company: the till proposed from the setting with its
// balance, the balance in the other currency, another till chosen by typing or by the search
// (its own balance unless one was typed), accept storing the setting and the balance, a missing
// or empty till refused, cancel storing nothing, the keys, and the calling protocol.

#include "pos/dialogo_prueba.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "platform/panel_mensaje.h"
#include "pos/inicio_ticket.h"
#include "masters/ficha_maestra.h"
#include "shell/codigos.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

using namespace tpv;
using namespace tpv::prueba;

namespace {

const QString Cajas = QStringLiteral("Cajas");

class InicioTicket : public DialogoPrueba<frmInicioTicket> {
protected:
    void SetUp() override
    {
        DialogoPrueba::SetUp();
        euros_y_pesetas();
        inserta_parte(Cajas, 2, QStringLiteral("Mostrador"), {{QStringLiteral("Saldo Inicial"), 150.5}});
        inserta_parte(Cajas, 3, QStringLiteral("Terraza"), {{QStringLiteral("Saldo Inicial"), 20.0}});
        inserta_parte(Cajas, 7, QStringLiteral("Almacén"), {{QStringLiteral("Saldo Inicial"), -3.25}});
    }
    static QStringList vista(const frmInicioTicket* d)
    {
        return {d->bdCampo1()->text(), d->etiNombre1()->text(), d->bdCampo4()->text()};
    }
    static double saldo(int caja) { return fila(Cajas, caja).value(QStringLiteral("Saldo Inicial")).toDouble(); }
};

TEST_F(InicioTicket, ProposesTheLastTillWithItsBalance)
{
    struct Caso {
        const char* ajuste;
        QStringList vista;
    };
    const Caso casos[] = {
        // Nothing chosen yet names no till.
        {"", {"", "", "0,00"}},
        {"2", {"2", "Mostrador", "150,50"}},
        // The setting keeps the code as typed.
        {"07", {"07", "Almacén", "-3,25"}},
        {"9", {"9", " ¡¡ NO EXISTE !! ", "0,00"}},
    };
    for (const Caso& c : casos) {
        escribe_ajuste(ajuste::UltimaCaja, QString::fromUtf8(c.ajuste));
        frmInicioTicket* d = abre_dialogo();
        EXPECT_EQ(d->windowTitle(), "Entrada de Caja");
        EXPECT_EQ(vista(d), c.vista) << c.ajuste;
        EXPECT_TRUE(d->isVisible());
    }
    // Not even a till with code 0: the empty box is no code.
    inserta_parte(Cajas, 0, QStringLiteral("Cero"));
    escribe_ajuste(ajuste::UltimaCaja, QString());
    EXPECT_EQ(vista(abre_dialogo()), QStringList({"", "", "0,00"}));
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(" | ").toStdString();
}

TEST_F(InicioTicket, TheBalanceShowsInTheOtherCurrency)
{
    struct Caso {
        int principal;
        bool dual;
        const char* tecleado;
        const char* otra;
        bool euro, pts;  // which currency picture shows
    };
    const Caso casos[] = {
        // 100 euros are 16.638,6 pesetas, shown without decimals.
        {2, true, "100", "16.639", false, true},
        // 16.638 pesetas are 99,9964 euros, shown with the euro's two.
        {1, true, "16638", "100,00", true, false},
        {2, true, "-10", "-1.664", false, true},
        {2, false, "100", nullptr, false, false},
    };
    for (const Caso& c : casos) {
        vp().MonedaPrincipal = std::int16_t(c.principal);
        vp().MonedaDual = c.dual;
        frmInicioTicket* d = abre_dialogo();
        enfoca(d->bdCampo4());
        d->bdCampo4()->selectAll();
        teclea(QString::fromUtf8(c.tecleado));
        EXPECT_EQ(d->etiEuro4()->isVisibleTo(d), c.dual) << c.tecleado;
        if (c.otra)
            EXPECT_EQ(d->etiEuro4()->text(), QString::fromUtf8(c.otra));
        EXPECT_EQ(d->picEuro4()->isVisibleTo(d), c.euro);
        EXPECT_EQ(d->picPts4()->isVisibleTo(d), c.pts);
    }
}

TEST_F(InicioTicket, AnotherTillShowsItsBalanceUnlessOneWasTyped)
{
    struct Caso {
        const char* saldo;  // typed before choosing the till, nullptr none
        bool busqueda;      // the till chosen with F4 instead of typed
        const char* mostrado;
        double guardado3;
    };
    const Caso casos[] = {
        {nullptr, false, "20,00", 20.0},
        {nullptr, true, "20,00", 20.0},
        {"-25.5", false, "-25,50", -25.5},
        {"80", true, "80,00", 80.0},
    };
    for (const Caso& c : casos) {
        escribe_ajuste(ajuste::UltimaCaja, QStringLiteral("2"));
        actualiza_campo(Cajas, 3, QStringLiteral("Saldo Inicial"), 20.0);
        frmInicioTicket* d = abre_dialogo();
        if (c.saldo) {
            enfoca(d->bdCampo4());
            d->bdCampo4()->selectAll();
            teclea(QString::fromUtf8(c.saldo));
        }
        if (c.busqueda) {
            busqueda(QStringLiteral("3"), QStringLiteral("Terraza"));
            enfoca(d->bdCampo1());
            pulsa(Qt::Key_F4);
        } else {
            teclea_codigo(d, QStringLiteral("3"));
        }
        EXPECT_EQ(vista(d), QStringList({"3", "Terraza", QString::fromUtf8(c.mostrado)})) << c.mostrado;
        d->btnAceptar()->click();
        procesa();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(lee_ajuste(ajuste::UltimaCaja), "3");
        EXPECT_DOUBLE_EQ(saldo(3), c.guardado3);
        EXPECT_DOUBLE_EQ(saldo(2), 150.5);
    }
}

// The balance is kept in single precision and keeps its cents, shown and typed.
TEST_F(InicioTicket, TheBalanceKeepsItsCents)
{
    actualiza_campo(Cajas, 3, QStringLiteral("Saldo Inicial"), 300000.01);
    escribe_ajuste(ajuste::UltimaCaja, QStringLiteral("3"));
    frmInicioTicket* d = abre_dialogo();
    EXPECT_EQ(vista(d), QStringList({"3", "Terraza", "300.000,01"}));
    enfoca(d->bdCampo4());
    d->bdCampo4()->selectAll();
    teclea(QStringLiteral("12345678,99"));
    d->btnAceptar()->click();
    procesa();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(saldo(3), 12345678.99);
}

TEST_F(InicioTicket, AMissingOrEmptyTillIsRefused)
{
    for (const char* codigo : {"9", ""}) {
        escribe_ajuste(ajuste::UltimaCaja, QStringLiteral("2"));
        guion->mostrados.clear();
        frmInicioTicket* d = abre_dialogo();
        // A missing till is offered for quick creation; declined, the code is refused on accept.
        if (*codigo)
            guion->responde(Respuesta::No);
        teclea_codigo(d, QString::fromUtf8(codigo));
        EXPECT_EQ(d->etiNombre1()->text(), *codigo ? " ¡¡ NO EXISTE !! " : "");
        EXPECT_EQ(mostrados(), *codigo ? QStringList{"El código 9 no existe.\n¿Desea darlo de alta?"} : QStringList{});
        d->btnAceptar()->click();
        procesa();
        ASSERT_NE(g().ultimo(), nullptr);
        EXPECT_EQ(g().ultimo()->texto, "Caja no válida.");
        EXPECT_EQ(g().ultimo()->titulo, "Entrada de Caja");
        EXPECT_EQ(g().ultimo()->icono, Icono::Informacion);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), d->bdCampo1());
        EXPECT_EQ(lee_ajuste(ajuste::UltimaCaja), "2");
        EXPECT_DOUBLE_EQ(saldo(2), 150.5);
    }
}

// Over the modal dialog the till window opens as a window of its own; the till saved there is
// named in the dialog and can be accepted.
TEST_F(InicioTicket, ATillIsCreatedQuicklyOverTheDialog)
{
    escribe_ajuste(ajuste::UltimaCaja, QStringLiteral("2"));
    dialogo_ = std::make_unique<frmInicioTicket>(principal.get());
    dialogo_->setModal(true);
    dialogo_->show();
    QApplication::setActiveWindow(dialogo_.get());
    procesa();
    frmInicioTicket* d = dialogo_.get();
    guion->responde(Respuesta::Si);
    teclea_codigo(d, QStringLiteral("9"));
    auto* ficha = d->findChild<FicheroMaestro*>(QStringLiteral("frmCajas"));
    ASSERT_NE(ficha, nullptr) << mostrados().join(" | ").toStdString();
    EXPECT_TRUE(ficha->isWindow());
    EXPECT_EQ(ficha->windowModality(), Qt::ApplicationModal);
    QApplication::setActiveWindow(ficha);
    procesa();
    auto* codigo = qobject_cast<QLineEdit*>(ficha->bdCampo(0));
    auto* nombre = qobject_cast<QLineEdit*>(ficha->bdCampo(1));
    ASSERT_NE(codigo, nullptr);
    ASSERT_NE(nombre, nullptr);
    EXPECT_EQ(codigo->text(), "9");
    nombre->setText(QStringLiteral("Barra"));
    EXPECT_TRUE(ficha->guarda_registro()) << mostrados().join(" | ").toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    procesa();
    EXPECT_EQ(d->findChild<FicheroMaestro*>(QStringLiteral("frmCajas")), nullptr);
    EXPECT_EQ(d->etiNombre1()->text(), "Barra");
    d->btnAceptar()->click();
    procesa();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(lee_ajuste(ajuste::UltimaCaja), "9");
}

TEST_F(InicioTicket, CancelarSavesNothing)
{
    for (bool esc : {false, true}) {
        escribe_ajuste(ajuste::UltimaCaja, QStringLiteral("2"));
        frmInicioTicket* d = abre_dialogo();
        teclea_codigo(d, QStringLiteral("3"));
        d->bdCampo4()->selectAll();
        teclea(QStringLiteral("99"));
        if (esc)
            pulsa(Qt::Key_Escape);
        else
            d->btnCancelar()->click();
        procesa();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_EQ(lee_ajuste(ajuste::UltimaCaja), "2");
        EXPECT_DOUBLE_EQ(saldo(2), 150.5);
        EXPECT_DOUBLE_EQ(saldo(3), 20.0);
    }
}

TEST_F(InicioTicket, KeysInTheTillBox)
{
    escribe_ajuste(ajuste::UltimaCaja, QStringLiteral("2"));
    frmInicioTicket* d = abre_dialogo();
    enfoca(d->bdCampo1());
    EXPECT_TRUE(d->timerBuscar1()->isActive());
    QMetaObject::invokeMethod(d->timerBuscar1(), "timeout");
    EXPECT_EQ(texto_panel(1), "  F4 Buscar Caja ");
    EXPECT_EQ(d->bdCampo1()->selectedText(), "2");
    // Digits only, two of them.
    teclea(QStringLiteral("a1x23"));
    EXPECT_EQ(d->bdCampo1()->text(), "12");
    // Enter goes on to the balance, leaving the code: its name, the hint gone.
    d->bdCampo1()->selectAll();
    teclea(QStringLiteral("7"));
    pulsa(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->bdCampo4());
    EXPECT_FALSE(d->timerBuscar1()->isActive());
    EXPECT_EQ(texto_panel(1), "");
    EXPECT_EQ(d->etiNombre1()->text(), "Almacén");
    EXPECT_EQ(d->bdCampo4()->text(), "-3,25");
    EXPECT_EQ(d->bdCampo4()->selectedText(), "-3,25");
    // An amount: one comma (a point typed as one), a minus, no letters; put in display form when left.
    teclea(QStringLiteral("-1x2.5.6"));
    EXPECT_EQ(d->bdCampo4()->text(), "-12,56");
    pulsa(Qt::Key_Return);
    EXPECT_EQ(d->bdCampo4()->text(), "-12,56");
    EXPECT_EQ(QApplication::focusWidget(), d->btnAceptar());
    d->btnAceptar()->click();
    procesa();
    EXPECT_EQ(lee_ajuste(ajuste::UltimaCaja), "7");
    EXPECT_NEAR(saldo(7), -12.56, 1e-5);
}

TEST_F(InicioTicket, AFailureWhileLoadingClosesTheDialog)
{
    escribe_ajuste(ajuste::UltimaCaja, QStringLiteral("2"));
    cierra_base_datos();
    vp().FicheroEmpresa = QStringLiteral("02.MDB");
    frmInicioTicket* d = abre_dialogo();
    EXPECT_FALSE(d->cargado());
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
    ASSERT_EQ(g().textos().size(), 1);
    EXPECT_TRUE(g().textos().at(0).startsWith(QStringLiteral("Se ha producido el error nº ")));
    EXPECT_EQ(lee_ajuste(ajuste::UltimaCaja), "2");
    abre_base_datos(carpeta.fichero(QStringLiteral("01.MDB")));
}

TEST_F(InicioTicket, TheMenusReadTheTillFromTheSetting)
{
    escribe_ajuste(ajuste::UltimaCaja, QStringLiteral("2"));
    // Cancelled: the till remembered before.
    guion->en_modal([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(elige_caja(), 2);
    acepta_modal([](frmInicioTicket* d) { teclea_codigo(d, QStringLiteral("03")); });
    EXPECT_EQ(elige_caja(), 3);
    EXPECT_EQ(lee_ajuste(ajuste::UltimaCaja), "03");
    ASSERT_NE(g().ultimo(), nullptr);
    EXPECT_EQ(g().ultimo()->texto, "tpv::frmInicioTicket");
}

}  // namespace

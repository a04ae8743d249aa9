// The ticket customer dialog against a small company: the remembered customer proposed, a
// missing or empty customer refused, the code handed back as typed and remembered, cancel and
// close giving nothing, the search, the keys, and the calling protocol.

#include "pos/dialogo_prueba.h"

#include "base/ajustes.h"
#include "platform/panel_mensaje.h"
#include "pos/cliente_ticket.h"

#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace tpv;
using namespace tpv::prueba;

namespace {

const QString Clientes = QStringLiteral("Clientes");

class ClienteTicket : public DialogoPrueba<frmClienteTicket> {
protected:
    void SetUp() override
    {
        DialogoPrueba::SetUp();
        inserta_parte(Clientes, 42, QStringLiteral("Ferretería Sol"));
        inserta_parte(Clientes, 5, QStringLiteral("Bar Centro"));
    }
    // Accepts: the message shown, if any, and the result.
    QString acepta(frmClienteTicket* d)
    {
        guion->mostrados.clear();
        d->btnAceptar()->click();
        procesa();
        return g().ultimo() ? g().ultimo()->texto : QString();
    }
};

TEST_F(ClienteTicket, OnlyACustomerThatExistsIsAccepted)
{
    struct Caso {
        const char* recordado;
        const char* nombre;      // shown at first
        const char* tecleado;    // typed before accepting, nullptr none
        const char* resultado;   // nullptr: refused
    };
    const Caso casos[] = {
        // First use: nothing remembered, nothing to accept.
        {"", " ¡¡ NO EXISTE !! ", nullptr, nullptr},
        {"", " ¡¡ NO EXISTE !! ", "5", "5"},
        // The code as typed, leading zeros and all.
        {"0042", "Ferretería Sol", nullptr, "0042"},
        // A remembered customer deleted meanwhile.
        {"77", " ¡¡ NO EXISTE !! ", nullptr, nullptr},
        {"77", " ¡¡ NO EXISTE !! ", "000005", "000005"},
        {"42", "Ferretería Sol", "", nullptr},
        {"42", "Ferretería Sol", "9", nullptr},
    };
    for (const Caso& c : casos) {
        escribe_ajuste(ajuste::UltimoCliente, QString::fromUtf8(c.recordado));
        frmClienteTicket* d = abre_dialogo();
        EXPECT_EQ(d->windowTitle(), "Cliente para Ticket");
        EXPECT_EQ(d->bdCampo1()->text(), QString::fromUtf8(c.recordado));
        EXPECT_EQ(d->etiNombre1()->text(), QString::fromUtf8(c.nombre));
        if (c.tecleado)
            teclea_codigo(d, QString::fromUtf8(c.tecleado));
        const QString mensaje = acepta(d);
        if (c.resultado) {
            EXPECT_EQ(mensaje, "") << c.recordado << " " << (c.tecleado ? c.tecleado : "");
            EXPECT_FALSE(d->isVisible());
            EXPECT_EQ(d->Resultado1, QString::fromUtf8(c.resultado));
            EXPECT_EQ(lee_ajuste(ajuste::UltimoCliente), QString::fromUtf8(c.resultado));
        } else {
            EXPECT_EQ(mensaje, "Cliente no válido.") << c.recordado;
            EXPECT_EQ(g().ultimo()->titulo, "Cliente para Ticket");
            EXPECT_EQ(g().ultimo()->icono, Icono::Informacion);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->Resultado1, "");
            EXPECT_EQ(lee_ajuste(ajuste::UltimoCliente), QString::fromUtf8(c.recordado));
        }
    }
}

TEST_F(ClienteTicket, CancelarAndClosingGiveNoCustomer)
{
    for (int forma = 0; forma < 2; ++forma) {
        escribe_ajuste(ajuste::UltimoCliente, QStringLiteral("42"));
        frmClienteTicket* d = abre_dialogo();
        teclea_codigo(d, QStringLiteral("5"));
        EXPECT_EQ(d->etiNombre1()->text(), "Bar Centro");
        if (forma == 0)
            d->btnCancelar()->click();
        else
            d->close();
        procesa();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_EQ(d->Resultado1, "");
        EXPECT_EQ(lee_ajuste(ajuste::UltimoCliente), "42");
    }
}

TEST_F(ClienteTicket, KeysAndTheSearch)
{
    frmClienteTicket* d = abre_dialogo();
    enfoca(d->bdCampo1());
    EXPECT_TRUE(d->timerBuscar1()->isActive());
    QMetaObject::invokeMethod(d->timerBuscar1(), "timeout");
    EXPECT_EQ(texto_panel(1), "  F4 Buscar Cliente ");
    // Digits only, six of them.
    teclea(QStringLiteral("1a2b34567"));
    EXPECT_EQ(d->bdCampo1()->text(), "123456");
    // Enter goes on (the name looked up, its quick creation offered and declined), Esc comes
    // back and closes nothing.
    guion->mostrados.clear();
    guion->responde(Respuesta::No);
    pulsa(Qt::Key_Return);
    EXPECT_EQ(mostrados(), QStringList{"El código 123456 no existe.\n¿Desea darlo de alta?"});
    EXPECT_EQ(QApplication::focusWidget(), d->btnAceptar());
    EXPECT_EQ(d->etiNombre1()->text(), " ¡¡ NO EXISTE !! ");
    EXPECT_FALSE(d->timerBuscar1()->isActive());
    pulsa(Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d->bdCampo1());
    // F4: the search over the customers fills the code and the name and moves on.
    busqueda(QStringLiteral("42"), QStringLiteral("Ferretería Sol"));
    pulsa(Qt::Key_F4);
    EXPECT_EQ(d->bdCampo1()->text(), "42");
    EXPECT_EQ(d->etiNombre1()->text(), "Ferretería Sol");
    EXPECT_EQ(QApplication::focusWidget(), d->btnAceptar());
    // A cancelled search changes nothing.
    busqueda(QString(), QString(), false);
    d->btnBuscar1()->click();
    procesa();
    EXPECT_EQ(d->bdCampo1()->text(), "42");
    EXPECT_EQ(acepta(d), "");
    EXPECT_EQ(d->Resultado1, "42");
}

TEST_F(ClienteTicket, TheCallerReadsTheResult)
{
    escribe_ajuste(ajuste::UltimoCliente, QStringLiteral("42"));
    guion->en_modal([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(elige_cliente_ticket(), "");
    acepta_modal([](frmClienteTicket*) {});
    EXPECT_EQ(elige_cliente_ticket(), "42");
    ASSERT_NE(g().ultimo(), nullptr);
    EXPECT_EQ(g().ultimo()->texto, "tpv::frmClienteTicket");
}

}  // namespace

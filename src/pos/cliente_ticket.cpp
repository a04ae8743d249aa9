/*
 * Asks for one customer code and returns it as a plain string. carga() fills the box from the
 * remembered code, and acepta() closes the dialog only once codigo_aceptable() has passed the
 * code, copying it to Resultado1 and storing it first. cancela() empties Resultado1, so
 * elige_cliente_ticket() needs no other sign to tell a cancel from a choice.
 */
#include "pos/cliente_ticket.h"

#include "base/ajustes.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "shell/codigos.h"
#include "shell/ventana_principal.h"

#include <QLabel>
#include <QPushButton>
#include <QLineEdit>

namespace tpv {

namespace {
const QString Clientes = QStringLiteral("Clientes");
}

frmClienteTicket::frmClienteTicket(QWidget* padre)
    : DialogoCodigo(QStringLiteral("frmClienteTicket"), TituloClienteTicket,
                    {Clientes, QStringLiteral("Razon Social"), QStringLiteral("Cliente:"), 6,
                     QStringLiteral("  F4 Buscar Cliente "), QStringLiteral("Busca un cliente")},
                    padre)
{
    pon_indice_campo(bdCampo1(), 1);
    setTabOrder(bdCampo1(), btnAceptar());
    setTabOrder(btnAceptar(), btnCancelar());
}

frmClienteTicket::~frmClienteTicket() = default;

void frmClienteTicket::carga()
{
    muestra_cliente();
}

void frmClienteTicket::muestra_cliente()
{
    const QString codigo = lee_ajuste(ajuste::UltimoCliente);
    bdCampo1()->setText(codigo);
    etiNombre1()->setText(descripcion_codigo(Clientes, a_largo(codigo), QStringLiteral("Razon Social"), false, true));
}

void frmClienteTicket::recuerda_cliente()
{
    ejecuta_comando([this] { escribe_ajuste(ajuste::UltimoCliente, bdCampo1()->text()); });
}

void frmClienteTicket::acepta()
{
    // Nothing is written before this check, so a refused code leaves Resultado1 and the setting as
    // they were and the dialog open.
    if (!codigo_aceptable(QStringLiteral("Cliente no válido.")))
        return;
    Resultado1 = bdCampo1()->text();
    recuerda_cliente();
    accept();
}

void frmClienteTicket::cancela()
{
    Resultado1.clear();
    reject();
}

QString elige_cliente_ticket()
{
    frmClienteTicket d(ventana_principal());
    dialogos().ejecuta(d);
    // The dialog's own result is not consulted; the string is copied out before `d` is destroyed.
    return d.Resultado1;
}

}  // namespace tpv

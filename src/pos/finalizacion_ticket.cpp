#include "pos/finalizacion_ticket.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "output/claves_dispositivos.h"
#include "output/dispositivos_tpv.h"
#include "output/impresion_documento.h"
#include "platform/dialogos.h"
#include "platform/impresoras.h"
#include "pos/cliente_ticket.h"
#include "rules/maestros/mostrador.h"
#include "rules/numeros/conversiones.h"

#include <QCoreApplication>

namespace tpv {

namespace {

const QString Cerrado = QStringLiteral("Cerrado");

// Lets the window and the pole display repaint before the slower steps. Keys typed meanwhile
// wait for the finish: none of them can start a second one halfway through.
void deja_pintar()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The customer's "Copias"; 0 with no company open or when it cannot be read.
int copias_de(std::int32_t cliente)
{
    if (!hay_base_datos())
        return 0;
    try {
        return copias_cliente(base_datos(), cliente);
    } catch (const std::exception&) {
        return 0;
    }
}

// A real customer: neither the default customer of tickets nor the card customer.
bool cliente_real(std::int32_t cliente)
{
    return cliente != vp().ClienteTickets && cliente != vp().ClienteTarjeta;
}

}  // namespace

void muestra_en_visor(TicketEnVentana& ticket, const QString& rotulo, const QString& importe)
{
    const QString linea2 = importe + (ticket.moneda_secundaria() ? QStringLiteral(" pts.") : QStringLiteral(" eu."));
    ticket.pon_lineas_visor(rotulo, linea2);
    if (ticket.visor_activo()) {
        visor_escribe(rotulo, 1);
        visor_escribe(linea2, 2);
    }
    deja_pintar();
}

FinTicket finaliza_ticket(TicketEnVentana& ticket)
{
    const QString titulo = ticket.titulo();
    const bool corto = a_doble(ticket.texto_total()) > a_doble(ticket.texto_entregado());
    QString pregunta = QStringLiteral("¿Finalizar el ticket?");
    if (corto)
        pregunta = QStringLiteral("La cantidad entregada es menor que el total.\n") + pregunta;
    if (mensaje(pregunta, Icono::Pregunta, Botones::SiNo, titulo) != Respuesta::Si) {
        ticket.foco_entregado();
        return FinTicket::NoConfirmado;
    }

    // What is not paid now is owed by someone the shop knows.
    if ((corto || ticket.entrega_a_cuenta()) && !cliente_real(ticket.cliente())) {
        mensaje(QStringLiteral("Tiene que asignar un cliente para este ticket."), Icono::Informacion, Botones::Aceptar,
                titulo);
        const QString elegido = elige_cliente_ticket();
        if (elegido.isEmpty()) {
            ticket.foco_entregado();
            return FinTicket::SinCliente;
        }
        ticket.pon_cliente(elegido);
    }

    const QString antes = ticket.estado();
    ticket.pon_estado(Cerrado);
    if (!ticket.guarda_registro()) {
        // Nothing of a sale that was not recorded: no change, no drawer, no receipt.
        ticket.pon_estado(antes);
        ticket.foco_entregado();
        return FinTicket::NoGuardado;
    }
    deja_pintar();

    muestra_en_visor(ticket, QStringLiteral("CAMBIO"), ticket.texto_cambio());

    if (ajuste_si(dispositivo::AbrirTickets)) {
        // The drawer may share the receipt printer's port: it goes out behind what was printed
        // at once while the ticket was entered, on the printer's worker, so that the finish
        // waits for neither device.
        abre_cajon_tras_tickets();
        deja_pintar();
    }

    const QString imprimir = lee_ajuste(dispositivo::ImprimirTickets);
    if (imprimir.isEmpty() || imprimir == QLatin1String("Si"))
        imprime_copias_ticket(ticket, ticket.cabecera_impresa());
    else if (imprimir == QLatin1String("Preguntar") &&
             mensaje(QStringLiteral("¿Imprimir el ticket?"), Icono::Pregunta, Botones::SiNo, titulo) == Respuesta::Si)
        imprime_copias_ticket(ticket, ticket.cabecera_impresa());

    if (mensaje(QStringLiteral("¿Seguir haciendo tickets?"), Icono::Pregunta, Botones::SiNo, titulo) == Respuesta::Si) {
        ticket.nuevo_registro();
        return FinTicket::Siguiente;
    }
    return FinTicket::Cerrado;
}

std::optional<FinTicket> termina_ticket_boton(TicketEnVentana& ticket)
{
    muestra_en_visor(ticket, QStringLiteral("TOTAL"), ticket.texto_total());
    if (ajuste_si(ajuste::PedirEntregaTickets)) {
        ticket.foco_entregado();
        return std::nullopt;
    }
    return finaliza_ticket(ticket);
}

void prepara_finalizacion(TicketEnVentana& ticket)
{
    muestra_en_visor(ticket, QStringLiteral("TOTAL"), ticket.texto_total());
    if (vp().TicketsRapidos)
        ticket.foco_entregado();
    else
        ticket.foco_descuento();
}

void imprime_copias_ticket(TicketEnVentana& ticket, bool cabecera_impresa)
{
    const std::optional<std::int32_t> formato = ticket.formato_impresion();
    if (!formato)
        return;
    const std::int32_t numero = a_largo(ticket.numero_ticket());
    const int copias = copias_de(ticket.cliente());
    // The copies are one printout run: on the PDF file, one question and one file.
    const TandaImpresion tanda;
    for (int i = 0; i < std::max(copias, 1); ++i)
        imprime_documento(*formato, numero, cabecera_impresa);
}

void comprueba_impresion_inmediata(TicketEnVentana& ticket)
{
    if (!impresion_inmediata_activa())
        return;
    const std::optional<std::int32_t> formato = ticket.formato_impresion();
    if (!formato)
        return;
    if (!ticket.cabecera_impresa()) {
        imprime_cabecera_ticket(*formato, ticket.numero_ticket(), ticket.cliente(), ticket.dependiente());
        ticket.pon_cabecera_impresa(true);
    }
    LineaEnPantalla linea = ticket.linea_actual();
    linea.descripcion = linea.descripcion.left(18);
    imprime_linea_ticket(*formato, linea);
    deja_pintar();
}

}  // namespace tpv

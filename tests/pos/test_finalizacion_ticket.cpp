// Finishing a ticket against a stand-in for the ticket window, with the scripted dialog service
// and a small company: the questions and their order, the real customer a sale not fully paid
// needs, a save that refuses stopping everything, the change on the display labels and the pole
// display (pseudo-terminal), the drawer and the receipts as the printer's FIFO gets them (copies,
// "ImprimirTickets", only the foot after immediate printing), a printer that stands still, the
// ways in, the immediate printing of the head and lines from the window, and the whole receipt
// with its copies in one PDF file when the receipt printer is the PDF file.
#include "pos/finalizacion_ticket.h"

#include "base/ajustes.h"
#include "base/error.h"
#include "base/variables.h"
#include "output/claves_dispositivos.h"
#include "output/familias_prueba.h"
#include "output/formatos_prueba.h"
#include "output/puertos_prueba.h"
#include "pos/cliente_ticket.h"
#include "rules/documentos/tipos_documento.h"
#include "support/entorno.h"

#include <gtest/gtest.h>

#include <vector>

namespace tpv {
namespace {

// The ticket window as the finish sees it; what the finish does on it is noted in `hechos`.
class TicketFalso : public TicketEnVentana {
public:
    QString total = QStringLiteral("12,50");
    QString entregado = QStringLiteral("12,50");
    QString cambio = QStringLiteral("0,00");
    bool cuenta = false;
    std::int32_t cliente_ = 1;
    QString estado_ = QStringLiteral("Abierto");
    bool guarda_bien = true;
    bool cabecera = false;
    bool pesetas = false;
    bool visor = false;
    std::optional<std::int32_t> formato = 10;
    LineaEnPantalla linea;
    QString visor1, visor2;
    QStringList hechos;

    QString texto_total() const override { return total; }
    QString texto_entregado() const override { return entregado; }
    QString texto_cambio() const override { return cambio; }
    bool entrega_a_cuenta() const override { return cuenta; }
    std::int32_t cliente() const override { return cliente_; }
    void pon_cliente(const QString& codigo) override
    {
        cliente_ = codigo.toInt();
        hechos << QStringLiteral("cliente ") + codigo;
    }
    std::int32_t dependiente() const override { return 2; }
    QString estado() const override { return estado_; }
    void pon_estado(const QString& e) override
    {
        estado_ = e;
        hechos << QStringLiteral("estado ") + e;
    }
    bool guarda_registro() override
    {
        hechos << (guarda_bien ? QStringLiteral("guardado") : QStringLiteral("rehusado"));
        return guarda_bien;
    }
    void nuevo_registro() override { hechos << QStringLiteral("nuevo"); }
    void foco_entregado() override { hechos << QStringLiteral("foco entrega"); }
    void foco_descuento() override { hechos << QStringLiteral("foco descuento"); }
    void foco_rejilla() override { hechos << QStringLiteral("foco rejilla"); }
    bool cabecera_impresa() const override { return cabecera; }
    void pon_cabecera_impresa(bool i) override { cabecera = i; }
    QString numero_ticket() const override { return QStringLiteral("5"); }
    bool moneda_secundaria() const override { return pesetas; }
    void pon_lineas_visor(const QString& l1, const QString& l2) override
    {
        visor1 = l1;
        visor2 = l2;
        hechos << QStringLiteral("visor ") + l1 + QLatin1Char('|') + l2;
    }
    bool visor_activo() const override { return visor; }
    std::optional<std::int32_t> formato_impresion() const override { return formato; }
    LineaEnPantalla linea_actual() const override { return linea; }
    QString titulo() const override { return QStringLiteral("Tickets de Venta"); }
};

const QByteArray Cajon = QByteArray("\x1b\x70\x30\r\n");
// Without a paper-cut code a receipt on a port file still ends with the cut's empty line.
const QByteArray Completo = "CAB 5\r\nCAMISA\r\nPIE\r\n\r\n";
const QByteArray Pie = "PIE\r\n\r\n";

class Finalizacion : public prueba::ConFormatos {
protected:
    void SetUp() override
    {
        ConFormatos::SetUp();
        vp().ClienteTickets = 1;
        vp().ClienteTarjeta = 2;
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("CLIENTES VARIOS"));
        inserta_parte(QStringLiteral("Clientes"), 2, QStringLiteral("TARJETA"));
        inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("SIN COPIAS"), {{"Copias", 0}});
        inserta_parte(QStringLiteral("Clientes"), 8, QStringLiteral("UNA COPIA"), {{"Copias", 1}});
        inserta_parte(QStringLiteral("Clientes"), 42, QStringLiteral("FERRETERÍA SOL"), {{"Copias", 3}});
        inserta(QStringLiteral("Cabecera Tickets de Venta"),
                {{"Numero", 5}, {"Moneda", 2}, {"Fecha", QDate(2026, 3, 9)}, {"Cliente", 1}});
        inserta(QStringLiteral("Lineas Tickets de Venta"),
                {{"Numero", 5}, {"Linea", 1}, {"Descripcion", "CAMISA"}, {"Cantidad", 1}, {"Precio", 12.5}});
        formato(10, QStringLiteral("Tickets de Venta"), true,
                {{Banda::Cabecera, "Texto Fijo", 1, 1, {{"Texto", "CAB"}}},
                 {Banda::Cabecera, "Numero", 5, 1},
                 {Banda::Detalle, "Descripcion", 1, 1},
                 {Banda::Pie, "Texto Fijo", 1, 1, {{"Texto", "PIE"}}}});
        prueba::guarda_familia(prueba::Familias[0]);
        escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("Impresora"));
        escribe_ajuste(dispositivo::PuertoCajon, QStringLiteral("LPT1"));
        escribe_ajuste(dispositivo::Texto, QStringLiteral("27,112,48"));
        escribe_ajuste(SeccionPuertos, QStringLiteral("LPT1"), lpt1.ruta);
    }

    // Every dialog shown since `desde`: message texts, and the class of a modal window.
    QStringList vistos(qsizetype desde)
    {
        QStringList r;
        for (qsizetype i = desde; i < guion->mostrados.size(); ++i)
            r << guion->mostrados[i].texto;
        return r;
    }

    prueba::PuertoParalelo lpt1{QStringLiteral("LPT1")};
};

const QString Finalizar = QStringLiteral("¿Finalizar el ticket?");
const QString Corto = QStringLiteral("La cantidad entregada es menor que el total.\n¿Finalizar el ticket?");
const QString AsignaCliente = QStringLiteral("Tiene que asignar un cliente para este ticket.");
const QString Dialogo = QStringLiteral("tpv::frmClienteTicket");
const QString Imprimir = QStringLiteral("¿Imprimir el ticket?");
const QString Seguir = QStringLiteral("¿Seguir haciendo tickets?");
const QString Cambio = QStringLiteral("visor CAMBIO|0,00 eu.");

TEST_F(Finalizacion, EveryWayThroughTheFinish)
{
    if (!lpt1.valido())
        GTEST_SKIP() << "no FIFO to stand in for the printer";
    using R = Respuesta;
    const struct {
        const char* caso;
        const char* total;
        const char* entregado;
        bool cuenta;
        int cliente;
        bool guarda;
        const char* imprimir;  // nullptr: never stored
        bool cajon;
        bool cabecera_impresa;
        bool con_formato;
        std::vector<R> respuestas;
        const char* elegido;  // the customer dialog's answer; nullptr: not scripted
        FinTicket fin;
        QStringList dialogos;
        QStringList hechos;
        QByteArray puerto;
    } casos[] = {
        {"amount equals the total, default customer: no customer asked", "12,50", "12,50", false, 1, true, nullptr,
         false, false, true, {R::Si, R::No}, nullptr, FinTicket::Cerrado, {Finalizar, Seguir},
         {"estado Cerrado", "guardado", Cambio}, Completo},
        {"one cent short: a customer is chosen, the receipt has its copies", "12,50", "12,49", false, 1, true, "Si",
         false, false, true, {R::Si, R::Aceptar, R::Si}, "42", FinTicket::Siguiente,
         {Corto, AsignaCliente, Dialogo, Seguir},
         {"cliente 42", "estado Cerrado", "guardado", Cambio, "nuevo"}, Completo + Completo + Completo},
        {"on account with the card customer, dialog cancelled: nothing", "12,50", "20,00", true, 2, true, "Si", true,
         false, true, {R::Si, R::Aceptar}, "", FinTicket::SinCliente, {Finalizar, AsignaCliente, Dialogo},
         {"foco entrega"}, {}},
        {"a real customer and a short amount: closed at once", "12,50", "5,00", false, 42, true, "Si", false, false,
         true, {R::Si, R::No}, nullptr, FinTicket::Cerrado, {Corto, Seguir}, {"estado Cerrado", "guardado", Cambio},
         Completo + Completo + Completo},
        {"not confirmed: nothing changes", "12,50", "12,50", false, 1, true, "Si", true, false, true, {R::No}, nullptr,
         FinTicket::NoConfirmado, {Finalizar}, {"foco entrega"}, {}},
        {"the save refuses: no change, no drawer, no receipt", "12,50", "12,50", false, 1, false, "Si", true, false,
         true, {R::Si}, nullptr, FinTicket::NoGuardado, {Finalizar},
         {"estado Cerrado", "rehusado", "estado Abierto", "foco entrega"}, {}},
        {"a refund whose amount given equals its total", "-10,00", "-10,00", false, 1, true, "No", false, false, true,
         {R::Si, R::No}, nullptr, FinTicket::Cerrado, {Finalizar, Seguir}, {"estado Cerrado", "guardado", Cambio},
         {}},
        {"an empty ticket closes like any other; the drawer opens", "0,00", "0,00", false, 1, true, "No", true, false,
         true, {R::Si, R::No}, nullptr, FinTicket::Cerrado, {Finalizar, Seguir},
         {"estado Cerrado", "guardado", Cambio}, Cajon},
        {"\"Preguntar\" answered Yes", "12,50", "12,50", false, 8, true, "Preguntar", false, false, true,
         {R::Si, R::Si, R::No}, nullptr, FinTicket::Cerrado, {Finalizar, Imprimir, Seguir},
         {"estado Cerrado", "guardado", Cambio}, Completo},
        {"\"Preguntar\" answered No", "12,50", "12,50", false, 8, true, "Preguntar", false, false, true,
         {R::Si, R::No, R::No}, nullptr, FinTicket::Cerrado, {Finalizar, Imprimir, Seguir},
         {"estado Cerrado", "guardado", Cambio}, {}},
        {"\"Preguntar\" without a print format: asked, prints nothing", "12,50", "12,50", false, 1, true,
         "Preguntar", false, false, false, {R::Si, R::Si, R::No}, nullptr, FinTicket::Cerrado,
         {Finalizar, Imprimir, Seguir}, {"estado Cerrado", "guardado", Cambio}, {}},
        {"a customer with 0 copies gets one", "12,50", "12,50", false, 7, true, "", false, false, true,
         {R::Si, R::No}, nullptr, FinTicket::Cerrado, {Finalizar, Seguir}, {"estado Cerrado", "guardado", Cambio},
         Completo},
        {"head and lines printed at once: the drawer, then only the foot of each copy", "12,50", "12,50", false, 42,
         true, "Si", true, true, true, {R::Si, R::No}, nullptr, FinTicket::Cerrado, {Finalizar, Seguir},
         {"estado Cerrado", "guardado", Cambio}, Cajon + Pie + Pie + Pie},
    };
    for (const auto& c : casos) {
        TicketFalso t;
        t.total = QString::fromUtf8(c.total);
        t.entregado = QString::fromUtf8(c.entregado);
        t.cuenta = c.cuenta;
        t.cliente_ = c.cliente;
        t.guarda_bien = c.guarda;
        t.cabecera = c.cabecera_impresa;
        if (!c.con_formato)
            t.formato.reset();
        if (c.imprimir)
            escribe_ajuste(dispositivo::ImprimirTickets, QString::fromUtf8(c.imprimir));
        else
            borra_ajuste(dispositivo::ImprimirTickets);
        escribe_ajuste(dispositivo::AbrirTickets, c.cajon ? QStringLiteral("Si") : QStringLiteral("No"));
        for (R r : c.respuestas)
            guion->responde(r);
        if (c.elegido)
            guion->en_modal([elegido = QString::fromUtf8(c.elegido)](QDialog& d) {
                auto* f = qobject_cast<frmClienteTicket*>(&d);
                EXPECT_NE(f, nullptr);
                if (!f)
                    return int(QDialog::Rejected);
                f->Resultado1 = elegido;
                return int(elegido.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
            });
        const qsizetype desde = guion->mostrados.size();

        EXPECT_EQ(finaliza_ticket(t), c.fin) << c.caso;
        espera_tickets_enviados();
        EXPECT_EQ(vistos(desde), c.dialogos) << c.caso;
        for (qsizetype i = desde; i < guion->mostrados.size(); ++i)
            if (guion->mostrados[i].tipo == prueba::DialogoMostrado::Tipo::Mensaje)
                EXPECT_EQ(guion->mostrados[i].titulo, QStringLiteral("Tickets de Venta")) << c.caso;
        EXPECT_EQ(t.hechos, c.hechos) << c.caso;
        EXPECT_FALSE(guion->pendiente()) << c.caso;
        EXPECT_EQ(lpt1.recibido(int(c.puerto.size())).toHex(' '), c.puerto.toHex(' ')) << c.caso;
    }
}

TEST_F(Finalizacion, TheDrawerWaitsForTheReceiptOfTheTicketBefore)
{
    if (!lpt1.valido())
        GTEST_SKIP() << "no FIFO to stand in for the printer";
    for (int l = 2; l <= 4; ++l)
        inserta(QStringLiteral("Lineas Tickets de Venta"),
                {{"Numero", 5}, {"Linea", l}, {"Descripcion", "CAMISA"}, {"Cantidad", 1}, {"Precio", 12.5}});
    escribe_ajuste(dispositivo::AbrirTickets, QStringLiteral("Si"));
    // The first sale's receipt pauses before each of its four lines; the next sale, finished
    // at once, opens the drawer only once that receipt is out.
    TicketFalso primera, segunda;
    for (int i = 0; i < 4; ++i)
        guion->responde(Respuesta::Si);
    EXPECT_EQ(finaliza_ticket(primera), FinTicket::Siguiente);
    segunda.formato.reset();
    EXPECT_EQ(finaliza_ticket(segunda), FinTicket::Siguiente);
    espera_tickets_enviados();
    const QByteArray lineas = "CAMISA\r\nCAMISA\r\nCAMISA\r\nCAMISA\r\n";
    const QByteArray e = Cajon + "CAB 5\r\n" + lineas + Pie + Cajon;
    EXPECT_EQ(lpt1.recibido(int(e.size())).toHex(' '), e.toHex(' '));
}

TEST_F(Finalizacion, AStalledPrinterNeitherHoldsTheFinishNorLosesTheSale)
{
    if (!lpt1.valido())
        GTEST_SKIP() << "no FIFO to stand in for the printer";
    escribe_ajuste(dispositivo::AbrirTickets, QStringLiteral("Si"));
    escribe_ajuste(dispositivo::ImprimirTickets, QStringLiteral("Si"));
    const QStringList guardado{QStringLiteral("estado Cerrado"), QStringLiteral("guardado"), Cambio};
    {
        // The printer (and the drawer behind it) stands still for less than the time limit:
        // two sales are finished one after the other without waiting for it, and once it takes
        // bytes again it gets both drawers and receipts, in order.
        const prueba::Restaura limite = prueba::sustituye(pon_espera_dispositivo, 60000);
        lpt1.atasca();
        prueba::Guarda guarda([&] { lpt1.suelta(); });
        for (int venta = 1; venta <= 2; ++venta) {
            TicketFalso t;
            guion->responde(Respuesta::Si);
            guion->responde(Respuesta::No);
            EXPECT_EQ(finaliza_ticket(t), FinTicket::Cerrado) << venta;
            EXPECT_EQ(t.hechos, guardado) << venta;
        }
        guarda.cancela();
        EXPECT_FALSE(guarda.salto()) << "the finish waited for the printer";
        EXPECT_EQ(vistos(0), (QStringList{Finalizar, Seguir, Finalizar, Seguir}));
        lpt1.suelta();
        espera_tickets_enviados();
        const QByteArray e = Cajon + Completo + Cajon + Completo;
        EXPECT_EQ(lpt1.recibido(int(e.size())).toHex(' '), e.toHex(' '));
        EXPECT_EQ(guion->mostrados.size(), 4);
    }

    // Standing still for longer: the sale is finished all the same, and afterwards the operator
    // is told that neither the drawer nor the receipt went out, each with its port. (The limit
    // is long enough for the finish to be over before the drawer's write gives up.)
    const prueba::Restaura limite = prueba::sustituye(pon_espera_dispositivo, 1000);
    lpt1.atasca();
    TicketFalso t;
    guion->responde(Respuesta::Si);
    guion->responde(Respuesta::No);
    const qsizetype desde = guion->mostrados.size();
    EXPECT_EQ(finaliza_ticket(t), FinTicket::Cerrado);
    EXPECT_EQ(t.hechos, guardado);
    espera_tickets_enviados();
    const QString no_acepta = prueba::no_acepta(lpt1.ruta, QStringLiteral("LPT1"));
    EXPECT_EQ(vistos(desde), (QStringList{Finalizar, Seguir, texto_error(57, QStringLiteral("Cajón portamonedas. ") + no_acepta),
                                          texto_error(57, QStringLiteral("Impresora de tickets. ") + no_acepta)}));
}

TEST_F(Finalizacion, TheChangeAndTheTotalOnTheLabelsAndThePoleDisplay)
{
    prueba::PuertoSerie com2(QStringLiteral("COM 2"));
    if (!com2.valido())
        GTEST_SKIP() << "no pseudo-terminal to stand in for the display";
    for (const auto& [clave, valor] :
         {std::pair{dispositivo::PuertoVisor, "COM 2"}, {dispositivo::VisorInicioDatos, "27"},
          {dispositivo::VisorFinDatos, ""}, {dispositivo::VisorPosicionar1, "1"}, {dispositivo::VisorPosicionar2, "2"},
          {dispositivo::VisorNumLineas, "2"}, {dispositivo::VisorCaracteresLinea, "12"}})
        escribe_ajuste(clave, QString::fromUtf8(valor));
    escribe_ajuste(dispositivo::ImprimirTickets, QStringLiteral("No"));

    // The display off: only the window's labels.
    TicketFalso t;
    t.pesetas = true;
    t.total = QStringLiteral("2.080");
    muestra_en_visor(t, QStringLiteral("TOTAL"), t.total);
    EXPECT_EQ(t.visor1, QStringLiteral("TOTAL"));
    EXPECT_EQ(t.visor2, QStringLiteral("2.080 pts."));
    EXPECT_EQ(com2.recibido(0), QByteArray());

    // In use: "TOTAL" from the button, "CAMBIO" after the save, line 1 then line 2 each time.
    TicketFalso u;
    u.visor = true;
    u.entregado = QStringLiteral("20,00");
    u.cambio = QStringLiteral("7,50");
    guion->responde(Respuesta::Si);
    guion->responde(Respuesta::No);
    EXPECT_EQ(termina_ticket_boton(u), FinTicket::Cerrado);
    const QByteArray e = QByteArray("\x1b\x01TOTAL       \x1b\x02" "12,50 eu.   ") +
                         QByteArray("\x1b\x01" "CAMBIO      \x1b\x02" "7,50 eu.    ");
    EXPECT_EQ(com2.recibido(int(e.size())).toHex(' '), e.toHex(' '));
    EXPECT_EQ(u.visor2, QStringLiteral("7,50 eu."));
}

TEST_F(Finalizacion, TheButtonAndF12PrepareTheFinishByTheSettings)
{
    // "PedirEntregaTickets" "Si": the button shows the total and waits for the amount given.
    escribe_ajuste(ajuste::PedirEntregaTickets, QStringLiteral("Si"));
    TicketFalso t;
    EXPECT_EQ(termina_ticket_boton(t), std::nullopt);
    EXPECT_EQ(t.hechos, (QStringList{QStringLiteral("visor TOTAL|12,50 eu."), QStringLiteral("foco entrega")}));
    EXPECT_TRUE(guion->mostrados.isEmpty());

    // F12 asks nothing: the focus goes to the amount given with quick tickets, else to the
    // discount.
    for (const bool rapidos : {true, false}) {
        vp().TicketsRapidos = rapidos;
        TicketFalso f;
        prepara_finalizacion(f);
        EXPECT_EQ(f.hechos, (QStringList{QStringLiteral("visor TOTAL|12,50 eu."),
                                         rapidos ? QStringLiteral("foco entrega") : QStringLiteral("foco descuento")}));
    }
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(Finalizacion, ImmediatePrintingSendsTheHeadOnceThenEachLine)
{
    if (!lpt1.valido())
        GTEST_SKIP() << "no FIFO to stand in for the printer";
    TicketFalso t;
    t.linea = {QStringLiteral("CAM"), QStringLiteral("CAMISA DE CUADROS AZULES"), QStringLiteral("1,00")};

    // Off, or without a print format: nothing.
    comprueba_impresion_inmediata(t);
    escribe_ajuste(dispositivo::TicketInmediato, QStringLiteral("Si"));
    t.formato.reset();
    comprueba_impresion_inmediata(t);
    espera_tickets_enviados();
    EXPECT_EQ(lpt1.recibido(0), QByteArray());
    EXPECT_FALSE(t.cabecera);

    // On: the head with the ticket number as shown, before the first line only; the
    // description cut to 18 characters.
    t.formato = 10;
    comprueba_impresion_inmediata(t);
    EXPECT_TRUE(t.cabecera);
    t.linea.descripcion = QStringLiteral("PANTALON");
    comprueba_impresion_inmediata(t);
    espera_tickets_enviados();
    const QByteArray e = "CAB 5\r\nCAMISA DE CUADROS \r\nPANTALON\r\n";
    EXPECT_EQ(lpt1.recibido(int(e.size())), e);

    // The finish then prints the foot only, after the drawer.
    escribe_ajuste(dispositivo::AbrirTickets, QStringLiteral("Si"));
    guion->responde(Respuesta::Si);
    guion->responde(Respuesta::No);
    EXPECT_EQ(finaliza_ticket(t), FinTicket::Cerrado);
    espera_tickets_enviados();
    EXPECT_EQ(lpt1.recibido(int(Cajon.size() + Pie.size())), Cajon + Pie);
    EXPECT_EQ(guion->mostrados.size(), 2);
}

// On a "[Windows]" receipt printer that is the PDF file nothing is printed as the lines are
// entered, not even with immediate printing on: every line would ask a file's name. The finish
// then prints the whole receipt, each of the customer's copies, into one file asked for once.
TEST_F(Finalizacion, OnThePdfFileTheFinishPrintsTheWholeReceiptIntoOneFileAskedOnce)
{
    auto propia = prueba::sustituye(instala_fabrica_superficie, FabricaSuperficie());
    inserta(QStringLiteral("Lineas Tickets de Venta"),
            {{"Numero", 5}, {"Linea", 2}, {"Descripcion", "PANTALON"}, {"Cantidad", 2}, {"Precio", 7.5}});
    vp().MonedaPrincipal = 2;
    formato(11, QString::fromUtf8(TipoTickets), true,
            {{Banda::Cabecera, "Texto Fijo", 1, 1, {{"Texto", "CAB"}}},
             {Banda::Cabecera, "Numero", 5, 1},
             {Banda::Detalle, "Descripcion", 1, 1},
             {Banda::Pie, "Texto Fijo", 1, 1, {{"Texto", "TOTAL"}}},
             {Banda::Pie, "Total", 10, 1}});
    escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("[Windows]. PDF (archivo)"));
    escribe_ajuste(dispositivo::TicketInmediato, QStringLiteral("Si"));
    TicketFalso t;
    t.formato = 11;
    t.cliente_ = 42;  // three copies
    for (const char* d : {"CAMISA", "PANTALON"}) {
        t.linea = {QStringLiteral("A"), QString::fromUtf8(d), QStringLiteral("1,00")};
        comprueba_impresion_inmediata(t);
    }
    EXPECT_TRUE(guion->mostrados.isEmpty());
    EXPECT_FALSE(t.cabecera);

    const QString pdf = carpeta.fichero(QStringLiteral("ticket 5.pdf"));
    guion->responde(Respuesta::Si);
    guion->elige_fichero(pdf);
    guion->responde(Respuesta::No);
    EXPECT_EQ(finaliza_ticket(t), FinTicket::Cerrado);
    ASSERT_EQ(guion->mostrados.size(), 3);
    EXPECT_EQ(guion->mostrados[0].texto, Finalizar);
    EXPECT_EQ(guion->mostrados[1].tipo, prueba::DialogoMostrado::Tipo::GuardarFichero);
    EXPECT_EQ(guion->mostrados[2].texto, Seguir);
    EXPECT_EQ(impresora_actual(), QStringLiteral("Oficina"));
    const std::optional<QStringList> copias = prueba::paginas_pdf_texto(pdf);
    if (!copias)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_EQ(*copias, QStringList(3, QStringLiteral("CAB 5 CAMISA PANTALON TOTAL 27,50")));
}

}  // namespace
}  // namespace tpv

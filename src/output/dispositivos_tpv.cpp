#include "output/dispositivos_tpv.h"

#include "output/canal_tickets.h"
#include "output/claves_dispositivos.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/host_dispositivos.h"
#include "platform/impresoras.h"
#include "rules/numeros/conversiones.h"

#include <memory>

namespace tpv {

namespace {

using namespace dispositivo;

// The display's component keeps the port and the serial settings last given to it.
struct EstadoVisor {
    QString puerto = QStringLiteral("COM 2");
    QString configuracion = QStringLiteral("9600,N,8,1");
};
EstadoVisor& estado_visor()
{
    static EstadoVisor e;
    return e;
}

// The port of the display: the setting when it is a serial port or a device path; otherwise
// `sin_puerto`.
QString puerto_visor(const QString& sin_puerto)
{
    const QString p = lee_ajuste(PuertoVisor);
    return es_puerto_serie(p) || es_ruta_dispositivo(p) ? p : sin_puerto;
}

// The display's messages of one call, each one write.
using MensajesVisor = QList<QByteArray>;

QByteArray marco_visor(ClaveAjuste orden)
{
    return secuencia_ticket(VisorInicioDatos) + secuencia_ticket(orden) + secuencia_ticket(VisorFinDatos);
}

// Character set and clearing, with the port and serial settings they set.
MensajesVisor inicio_visor()
{
    EstadoVisor& e = estado_visor();
    e.puerto = puerto_visor(QStringLiteral("COM 2"));
    e.configuracion = configuracion_puerto(QString::fromLatin1(PrefijoVisor));
    return {marco_visor(VisorJuegoCaracteres), marco_visor(VisorBorrado)};
}

DestinoPuerto destino_visor()
{
    const EstadoVisor& e = estado_visor();
    return destino_puerto(e.puerto, e.configuracion);
}

// Sends now through the display's component. Raises ErrorTPV.
void envia_visor(const MensajesVisor& mensajes)
{
    const DestinoPuerto d = destino_visor();
    for (const QByteArray& m : mensajes)
        d.envia(host_dispositivos().comVisor, m);
}

// Hands the messages to the display's worker: the ticket window never waits for a display
// that stopped taking bytes. Their failure is dropped; the first message that fails drops the
// rest of the call.
void encola_visor(const MensajesVisor& mensajes)
{
    cola_visor().encola(
        [d = destino_visor(), mensajes] {
            QSerialPort com;
            for (const QByteArray& m : mensajes)
                d.envia(com, m);
        },
        QString());
}

int numero(ClaveAjuste c)
{
    return a_entero(lee_dispositivo(c));
}

// Runs one output of `dispositivo`; its failure goes to the common error box, the device named.
template <typename F>
void informando(const QString& dispositivo, F&& salida)
{
    try {
        salida();
    } catch (const std::exception& e) {
        informa_error(fallo_dispositivo(dispositivo, e));
    }
}

// Runs one device output; its failure is dropped (the port is left closed by the host).
template <typename F>
void en_silencio(F&& salida)
{
    try {
        salida();
    } catch (const std::exception&) {
    }
}

// ---- Test ticket ----

int columnas_ticket()
{
    const QString c = lee_ajuste(TicketNumeroColumnas);
    return c.isEmpty() ? 40 : std::max<int>(0, a_entero(c));
}

struct LineasPrueba {
    QString estrellas, titulo, fecha, hora, raya, cabecera;
    QStringList articulos;
    QString total, pesetas, iva, gracias, prueba;
};

LineasPrueba lineas_prueba(const QDateTime& ahora)
{
    const int n = columnas_ticket();
    LineasPrueba l;
    l.estrellas = QString(n, QLatin1Char('*'));
    l.titulo = QStringLiteral("Tavorino");
    l.fecha = QStringLiteral("Fecha: ") + ahora.date().toString(QStringLiteral("dd-MM-yyyy"));
    l.hora = QStringLiteral("Hora: ") + ahora.time().toString(QStringLiteral("HH:mm:ss"));
    l.raya = QString(n, QLatin1Char('-'));
    l.cabecera = QStringLiteral("Ct.   Descripcion          Prec.  Impor.");
    l.articulos = {QStringLiteral("  1  Referencia 1          6,01    6,01"),
                   QStringLiteral("  1  Referencia 2          2,50    2,50"),
                   QStringLiteral("  2  Referencia 3          3,25    6,50"),
                   QStringLiteral("  2  Referencia 4          4,15    8,30")};
    l.total = QStringLiteral("       Total: 23,31");
    l.pesetas = QStringLiteral("         Pts:  3878");
    l.iva = QStringLiteral("** IVA INCLUIDO **");
    l.gracias = QStringLiteral("** GRACIAS POR SU COMPRA **");
    l.prueba = QStringLiteral("** TICKET DE PRUEBA **");
    return l;
}

// The sample on a port: the port file and the serial port differ in their line ends, in the
// start and end sequences and in the empty lines after the cut (SalidaPuerto does the ends).
void prueba_en_puerto(const LineasPrueba& l)
{
    SalidaPuerto s(lee_ajuste(TicketPuerto));
    const bool serie = s.serie();
    auto vacias = [&](int n) {
        for (int i = 0; i < n; ++i)
            s.linea(QString());
    };
    if (serie)
        s.control(secuencia_ticket(TicketInicioDatos));
    s.linea(l.estrellas);
    s.control(secuencia_ticket(TicketActivaGrande));
    s.linea(l.titulo);
    s.control(secuencia_ticket(TicketQuitaGrande));
    for (const QString& t : {l.fecha, l.hora, l.raya, l.cabecera, l.raya})
        s.linea(t);
    for (const QString& t : l.articulos)
        s.linea(t);
    vacias(1);
    s.control(secuencia_ticket(TicketActivaGrande));
    s.linea(l.total);
    s.linea(l.pesetas);
    s.control(secuencia_ticket(TicketQuitaGrande));
    vacias(1);
    s.control(secuencia_ticket(TicketActivaSubrayado));
    s.linea(l.iva);
    s.linea(l.gracias);
    s.control(secuencia_ticket(TicketQuitaSubrayado));
    s.control(secuencia_ticket(TicketActivaColor));
    s.linea(l.prueba);
    s.control(secuencia_ticket(TicketQuitaColor));
    vacias(2);
    s.control(secuencia_ticket(TicketCortePapel));
    vacias(serie ? 5 : 13);
    if (serie)
        s.control(secuencia_ticket(TicketFinDatos));
    s.envia(host_dispositivos().comImpresora, configuracion_puerto(QString::fromLatin1(PrefijoImpresora)));
}

// The sample on a page printer: fonts in place of control sequences.
void prueba_en_impresora(const LineasPrueba& l)
{
    std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
    auto letra = [&](int tamano, bool negrita) {
        s->fuente.setFamily(QStringLiteral("Courier New"));
        s->fuente.setPointSize(tamano);
        s->fuente.setBold(negrita);
    };
    letra(10, false);
    s->imprime(l.estrellas);
    letra(20, true);
    s->imprime(l.titulo);
    letra(10, false);
    for (const QString& t : {l.fecha, l.hora, l.raya, l.cabecera, l.raya})
        s->imprime(t);
    for (const QString& t : l.articulos)
        s->imprime(t);
    s->imprime(QString());
    letra(20, true);
    s->imprime(l.total);
    s->imprime(l.pesetas);
    letra(10, false);
    s->imprime(QString());
    s->fuente.setUnderline(true);
    s->imprime(l.iva);
    s->imprime(l.gracias);
    s->fuente.setUnderline(false);
    s->imprime(QString());
    s->imprime(l.prueba);
    for (int i = 0; i < 13; ++i)
        s->imprime(QString());
    s->fin();
}

// The drawer's opening sequence, and where it goes.
SalidaPuerto salida_cajon()
{
    SalidaPuerto s(lee_ajuste(PuertoCajon));
    s.control(secuencia_ticket(Texto));
    return s;
}

}  // namespace

void visor_inicializa()
{
    en_silencio([] { encola_visor(inicio_visor()); });
}

QString linea_visor(const QString& texto, int ancho)
{
    ancho = std::max(0, ancho);
    if (texto.size() <= ancho)
        return texto.leftJustified(ancho, QLatin1Char(' '));
    // The longest start that ends where a word ends: the character after it is a blank, or the
    // last one kept is.
    qsizetype corte = ancho;
    while (corte > 0 && texto.at(corte) != QLatin1Char(' ') && texto.at(corte - 1) != QLatin1Char(' '))
        --corte;
    // A first word longer than the whole line can never be shown whole: its start is better
    // than an empty display.
    if (texto.left(corte).trimmed().isEmpty())
        corte = ancho;
    return texto.left(corte).leftJustified(ancho, QLatin1Char(' '));
}

void visor_escribe(const QString& texto, int linea)
{
    en_silencio([&] {
        const QString t = linea_visor(texto, numero(VisorCaracteresLinea));
        EstadoVisor& e = estado_visor();
        e.puerto = puerto_visor(e.puerto);
        const bool primera = linea == 1 || numero(VisorNumLineas) < 2;
        encola_visor({marco_visor(primera ? VisorPosicionar1 : VisorPosicionar2), codifica_dispositivo(t)});
    });
}

void visor_prueba()
{
    informando(NombreVisor, [] {
        envia_visor(inicio_visor());
        EstadoVisor& e = estado_visor();
        e.puerto = puerto_visor(QStringLiteral("COM 2"));
        const int ancho = std::max<int>(0, numero(VisorCaracteresLinea));
        MensajesVisor lineas{codifica_dispositivo(QStringLiteral("Texto Prueba Linea 1").left(ancho))};
        if (numero(VisorNumLineas) >= 2)
            lineas << codifica_dispositivo(QStringLiteral("Texto Prueba Linea 2").left(ancho));
        envia_visor(lineas);
        // The port took every byte; whether the display shows them the operator sees.
        const DestinoPuerto d = destino_visor();
        informa(NombreVisor + QStringLiteral(". Enviado el texto de prueba a ") + nombre_puerto(d.puerto, d.ruta) +
                QStringLiteral(": si el visor no lo muestra, revise el puerto, su velocidad y los códigos de control."));
    });
}

void abre_cajon()
{
    // A drawer on a port needs no printer queue: it is written whatever printers are installed.
    informando(NombreCajon, [] {
        salida_cajon().envia(host_dispositivos().comTicket, configuracion_puerto(QString::fromLatin1(PrefijoCajon)));
    });
}

void abre_cajon_tras_tickets()
{
    informando(NombreCajon, [] {
        const SalidaPuerto s = salida_cajon();
        cola_tickets().encola(
            [d = s.destino(configuracion_puerto(QString::fromLatin1(PrefijoCajon))), datos = s.datos()] {
                QSerialPort com;
                d.envia(com, datos);
            },
            NombreCajon);
    });
}

void prueba_impresora_tickets(const QDateTime& ahora)
{
    const LineasPrueba l = lineas_prueba(ahora);
    const QString modelo = lee_ajuste(TicketModelo);
    if (es_impresora_windows(modelo)) {
        // On the printer the model names, when it is installed; else on the current one.
        const QString antes = impresora_actual();
        const QString nombrada = impresora_windows(modelo, impresoras_disponibles());
        if (!nombrada.isEmpty())
            selecciona_impresora(nombrada);
        informando(NombreImpresoraTickets, [&] { prueba_en_impresora(l); });
        selecciona_impresora(antes);
        return;
    }
    if (!comprueba_impresora_tickets()) {
        informa(QStringLiteral("Impresora de tickets no conectada o fuera de línea."));
        return;
    }
    informando(NombreImpresoraTickets, [&] { prueba_en_puerto(l); });
}

}  // namespace tpv

#include "output/impresos_cierre.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "output/bandas_recibo.h"
#include "output/canal_tickets.h"
#include "output/claves_dispositivos.h"
#include "output/impresion_documento.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/host_dispositivos.h"
#include "platform/impresoras.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/documentos/tipos_documento.h"

#include <QFont>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <optional>

namespace tpv {

namespace {

using namespace dispositivo;

constexpr int Ancho = 40;
constexpr int AnchoFila = 33;       // the close's rows and total lines
constexpr int AnchoVentas = 34;     // the sales lines per article and per family

const QString Estrellas(Ancho, QLatin1Char('*'));
const QString Guiones(Ancho, QLatin1Char('-'));
const QString Blanco = QStringLiteral(" ");

QString importe(double valor)
{
    return texto_importe_cierre(valor, false);
}

// ---------------------------------------------------------------- layout

struct Columna {
    QString texto;
    int ancho;
    bool derecha;
};

// A line of columns side by side, each `ancho` wide, left- or right-aligned. A text wider than
// its column leaves the column blank and follows on a line of its own, whole, ending where its
// column ends (or from the left edge when it is wider than that).
QStringList fila(std::initializer_list<Columna> columnas)
{
    QString linea;
    QStringList aparte;
    int fin = 0;
    for (const Columna& c : columnas) {
        fin += c.ancho;
        if (c.texto.size() <= c.ancho) {
            linea += c.derecha ? c.texto.rightJustified(c.ancho) : c.texto.leftJustified(c.ancho);
            continue;
        }
        linea += QString(c.ancho, QLatin1Char(' '));
        aparte << (c.texto.size() <= fin ? c.texto.rightJustified(fin) : c.texto);
    }
    if (!aparte.isEmpty()) {
        while (linea.endsWith(QLatin1Char(' ')))
            linea.chop(1);
    }
    return QStringList{linea} + aparte;
}

// A caption and its value filling `ancho` characters; a value that does not fit beside the
// caption follows on a line of its own, ending at `ancho`.
QStringList total(const QString& rotulo, const QString& valor, int ancho = AnchoFila)
{
    if (rotulo.size() + valor.size() <= ancho)
        return {rotulo + QString(ancho - rotulo.size() - valor.size(), QLatin1Char(' ')) + valor};
    return {rotulo, valor.size() < ancho ? valor.rightJustified(ancho) : valor};
}

// The head every printout shares: the company block and the title.
Impreso cabecera(const EmpresaImpreso& e, int sangria, const QString& titulo)
{
    Impreso r;
    r.lineas << Estrellas << e.razon_social << e.domicilio << e.codigo_postal + QStringLiteral("  ") + e.poblacion
             << e.provincia << Estrellas;
    r.titulo = int(r.lineas.size());
    r.lineas << QString(sangria, QLatin1Char(' ')) + titulo;
    return r;
}

// The head with the till and the day of the close.
Impreso cabecera_cierre(const EmpresaImpreso& e, const CierreCaja& c, int sangria, const QString& titulo)
{
    Impreso r = cabecera(e, sangria, titulo);
    r.lineas << QStringLiteral("Caja: ") + c.texto_caja << QStringLiteral("Fecha: ") + formatea(QVariant(c.fecha))
             << QString();
    return r;
}

void termina(Impreso& r)
{
    for (int i = 0; i < 6; ++i)
        r.lineas << QString();
}

// ---------------------------------------------------------------- the close's figures

// The kind labels of the close's rows, by `ClaseMovimiento`.
const char* const Etiquetas[ClasesMovimiento] = {"Recibo      ", "Ingreso     ", "Cobro Nota  ", "Pago Prov.  ",
                                                 "Pago Repr.  ", "Pago Dep.   ", "Gasto       ", "Pago Nota   "};
const QString EtiquetaEfectivo = QStringLiteral("Ticket Efec.");
const QString EtiquetaTarjeta = QStringLiteral("Ticket Tarj.");

// The order of the movement totals: what comes in, what goes out, then the serie B notes.
const ClaseMovimiento OrdenTotales[ClasesMovimiento] = {
    ClaseMovimiento::ReciboCliente,     ClaseMovimiento::Ingreso,         ClaseMovimiento::PagoProveedor,
    ClaseMovimiento::PagoRepresentante, ClaseMovimiento::PagoDependiente, ClaseMovimiento::Gasto,
    ClaseMovimiento::CobroNotaVenta,    ClaseMovimiento::PagoNotaCompra,
};

QStringList fila_cierre(const QString& etiqueta, std::int32_t numero, double valor)
{
    return fila({{etiqueta, 12, false}, {QString::number(numero), 9, true}, {Blanco, 1, false}, {importe(valor), 11, true}});
}

// The movements of a kind that enter its sum: the rows printed under its total, and its count.
qint64 cuenta_en_suma(const CierreCaja& c, ClaseMovimiento clase)
{
    return std::count_if(c.movimientos.begin(), c.movimientos.end(),
                         [&](const MovimientoCierre& m) { return m.clase == clase && m.en_suma; });
}

// "Totales:" and the totals of the kinds the close counted, in the printouts' order.
void totales_movimientos(QStringList& l, const CierreCaja& c)
{
    for (const ClaseMovimiento clase : OrdenTotales) {
        if (es_serie_b(clase) && !c.serie_b)
            continue;
        l << total(QString::number(cuenta_en_suma(c, clase)) + texto_cuenta_movimiento(clase), importe(c.suma(clase).importe));
    }
    l << total(QStringLiteral("Saldo Inicial Caja:"), importe(c.saldo_inicial))
      << total(QStringLiteral("Total Disponible:"), importe(c.total_disponible));
}

// The close's list shows no row at all: no ticket, pending or deferred, and no movement. Its
// printouts then end after their column titles, with no totals.
bool sin_filas(const CierreCaja& c)
{
    return c.tickets.empty() && c.aplazados.empty() && c.movimientos.empty();
}

QStringList total_tickets(const CierreCaja& c, GrupoPago g)
{
    return total(QString::number(c.suma(g).cuenta) + texto_cuenta_tickets(g), importe(c.suma(g).importe));
}

// ---------------------------------------------------------------- the sales summaries

// Which tills and days the pending tickets cover, in lines of at most 40 characters.
QStringList alcance(const AlcanceVentas& a)
{
    if (a.tickets == 0)
        return {QStringLiteral("Ningún ticket pendiente de facturar.")};
    QStringList r;
    QString linea = a.cajas.size() == 1 ? QStringLiteral("Caja:") : QStringLiteral("Cajas:");
    const int sangria = int(linea.size()) + 1;
    for (std::size_t i = 0; i < a.cajas.size(); ++i) {
        const QString caja = QString::number(a.cajas[i]) + (i + 1 < a.cajas.size() ? QStringLiteral(",") : QString());
        if (linea.size() + 1 + caja.size() > Ancho && !linea.trimmed().isEmpty()) {
            r << linea;
            linea = QString(sangria - 1, QLatin1Char(' '));
        }
        linea += Blanco + caja;
    }
    r << linea;
    const QString desde = formatea(QVariant(a.desde)), hasta = formatea(QVariant(a.hasta));
    r << (a.desde == a.hasta ? QStringLiteral("Fecha: ") + desde : QStringLiteral("Fechas: ") + desde + QStringLiteral(" a ") + hasta);
    return r;
}

// A sales line: the name in 18 characters and a blank, the quantity in 6 and the amount in 9. A
// quantity wider than 6 takes room from the name.
QStringList linea_venta(const QString& nombre, double cantidad, double valor)
{
    const QString c = formatea(QVariant(cantidad), Cantidades);
    const int ancho_nombre = c.size() > 6 ? std::max<int>(0, 24 - int(c.size())) : 18;
    return fila({{nombre.left(ancho_nombre), ancho_nombre + 1, false},
                 {c, 25 - ancho_nombre - 1, true},
                 {importe(valor), 9, true}});
}

Impreso ventas(const EmpresaImpreso& e, int sangria, const QString& titulo, const QString& columnas,
               const ResumenVentas& v)
{
    Impreso r = cabecera(e, sangria, titulo);
    r.lineas << alcance(v.alcance) << QString() << columnas << Guiones;
    for (const VentaResumen& f : v.filas)
        r.lineas << linea_venta(f.nombre, f.cantidad, f.importe);
    r.lineas << total(QStringLiteral("Total:"), importe(v.total), AnchoVentas) << Guiones;
    termina(r);
    return r;
}

// ---------------------------------------------------------------- channels

// Runs one output of the receipt printer; its failure goes to the common error box, the printer
// named.
template <typename F>
void informando(F&& salida)
{
    try {
        salida();
    } catch (const std::exception& e) {
        informa_error(fallo_dispositivo(NombreImpresoraTickets, e));
    }
}

// The installed printer a "[Windows]" model names; told and "" when it names none available.
QString impresora_nombrada(const QString& modelo)
{
    const QString nombrada = impresora_windows(modelo, impresoras_disponibles());
    if (nombrada.isEmpty()) {
        QString nombre = modelo.mid(9);
        while (nombre.startsWith(QLatin1Char('.')) || nombre.startsWith(QLatin1Char(' ')))
            nombre.remove(0, 1);
        mensaje(NombreImpresoraTickets + QStringLiteral(". No está instalada la impresora ") + nombre +
                    QStringLiteral(" que indica su modelo: no se imprime nada."),
                Icono::Exclamacion, Botones::Aceptar, NombreImpresoraTickets);
    }
    return nombrada;
}

void en_impresora(const Impreso& im, const QString& impresora)
{
    const QString antes = impresora_actual();
    selecciona_impresora(impresora);
    const auto devuelve = qScopeGuard([&] { selecciona_impresora(antes); });
    TandaImpresion tanda;
    std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
    s->fuente = QFont(QStringLiteral("Courier New"));
    s->fuente.setPointSize(10);
    for (int i = 0; i < im.lineas.size(); ++i) {
        s->fuente.setBold(i == im.titulo);
        s->imprime(im.lineas[i]);
    }
    s->fin();
}

void en_puerto(const Impreso& im)
{
    const DestinoPuerto d =
        destino_puerto(puerto_logico(lee_ajuste(TicketPuerto)), configuracion_puerto(QString::fromLatin1(PrefijoImpresora)));
    const QByteArray fin = d.serie ? QByteArray("\n\r") : QByteArray("\r\n");
    // The bytes in pieces, a pause before each piece but the first.
    QList<QByteArray> trozos{d.serie ? secuencia_ticket(TicketInicioDatos) : QByteArray()};
    for (int i = 0; i < im.lineas.size(); ++i) {
        if (std::find(im.pausas.begin(), im.pausas.end(), i) != im.pausas.end())
            trozos << QByteArray();
        const QString& t = im.lineas[i];
        if (i == im.titulo) {
            const int blancos = int(t.size() - QStringView(t).trimmed().size());
            trozos.back() += codifica_dispositivo(t.left(blancos)) + secuencia_ticket(TicketActivaSubrayado) +
                             codifica_dispositivo(t.mid(blancos)) + secuencia_ticket(TicketQuitaSubrayado);
        } else {
            trozos.back() += codifica_dispositivo(t);
        }
        trozos.back() += fin;
    }
    if (d.serie)
        trozos.back() += secuencia_ticket(TicketFinDatos);
    cola_tickets().encola(
        [d, trozos] {
            QSerialPort com;
            for (int i = 0; i < trozos.size(); ++i) {
                if (i > 0)
                    QThread::msleep(recibo::PausaLineaMs);
                if (!trozos[i].isEmpty())
                    d.envia(com, trozos[i]);
            }
        },
        NombreImpresoraTickets);
}

// Reads what a printout needs and sends it; a failure reading is told and prints nothing.
template <typename F>
void imprime(F&& lineas)
{
    std::optional<Impreso> im;
    if (ejecuta_comando([&] { im = lineas(); }))
        envia_impreso(*im);
}

}  // namespace

EmpresaImpreso lee_empresa_impreso(QSqlDatabase db)
{
    const QList<recibo::Registro> filas = recibo::lee_filas(db, QStringLiteral("Datos Empresa"));
    if (filas.isEmpty())
        throw ErrorTPV(nerror::SinRegistroActual, QStringLiteral("No existen los datos de la empresa."));
    const recibo::Registro& r = filas.first();
    EmpresaImpreso e;
    e.razon_social = r.texto(QStringLiteral("Razon Social"));
    e.domicilio = r.texto(QStringLiteral("Domicilio"));
    const QVariant cp = r.valor(QStringLiteral("Codigo Postal"));
    e.codigo_postal = cp.isNull() ? QString() : formatea(QVariant(a_largo(formatea(cp))), CodigoPostal);
    e.poblacion = r.texto(QStringLiteral("Poblacion"));
    e.provincia = r.texto(QStringLiteral("Provincia"));
    e.telefono = r.texto(QStringLiteral("Telefono 1"));
    e.fax = r.texto(QStringLiteral("Fax"));
    e.nif = r.texto(QStringLiteral("NIF"));
    return e;
}

Impreso impreso_cierre(const EmpresaImpreso& empresa, const CierreCaja& c, bool resumen)
{
    Impreso r = cabecera_cierre(empresa, c, 13, QStringLiteral("Cierre de Caja"));
    if (!resumen) {
        r.lineas << QStringLiteral("Documento      Numero     Importe") << Guiones;
        // The cash side of the close: card tickets, and the card customer's receipt, are money
        // that never went into the till.
        for (const TicketCierre& t : c.tickets) {
            if (t.grupo != GrupoPago::Efectivo)
                continue;
            r.pausas.push_back(int(r.lineas.size()));
            r.lineas << fila_cierre(EtiquetaEfectivo, t.numero, t.importe);
        }
        for (const MovimientoCierre& m : c.movimientos) {
            if (!m.en_suma)
                continue;
            r.pausas.push_back(int(r.lineas.size()));
            r.lineas << fila_cierre(QString::fromLatin1(Etiquetas[static_cast<int>(m.clase)]), m.numero, m.principal);
        }
    }
    if (!sin_filas(c)) {
        r.lineas << Guiones << QStringLiteral("Totales:") << total_tickets(c, GrupoPago::Efectivo);
        totales_movimientos(r.lineas, c);
        r.lineas << Guiones;
    }
    termina(r);
    return r;
}

Impreso impreso_diario_caja(const EmpresaImpreso& empresa, const CierreCaja& c, bool resumen, bool completo)
{
    completo = completo && resumen;
    Impreso r = completo ? cabecera_cierre(empresa, c, 11, QStringLiteral("Resumen Completo"))
                         : cabecera_cierre(empresa, c, 13, QStringLiteral("Diario de Caja"));
    if (!resumen) {
        r.lineas << QStringLiteral("Documento      Numero     Importe") << Guiones;
        for (const TicketCierre& t : c.tickets)
            r.lineas << fila_cierre(t.grupo == GrupoPago::Efectivo ? EtiquetaEfectivo : EtiquetaTarjeta, t.numero,
                                    t.importe);
    }
    if (!sin_filas(c)) {
        r.lineas << Guiones << QStringLiteral("Totales:") << total_tickets(c, GrupoPago::Efectivo)
                 << total_tickets(c, GrupoPago::Tarjeta)
                 << total(QStringLiteral("Total Tickets:"), importe(c.efectivo.importe + c.tarjeta.importe));
        if (completo)
            totales_movimientos(r.lineas, c);
        r.lineas << Guiones;
    }
    termina(r);
    return r;
}

Impreso impreso_diario_ventas(const EmpresaImpreso& empresa, const ResumenVentas& v)
{
    return ventas(empresa, 12, QStringLiteral("Diario de Ventas"), QStringLiteral("Articulo            Cant.   Importe"), v);
}

Impreso impreso_ventas_familias(const EmpresaImpreso& empresa, const ResumenVentas& v)
{
    return ventas(empresa, 10, QStringLiteral("Ventas por Familias"), QStringLiteral("Familia             Cant.   Importe"),
                  v);
}

void envia_impreso(const Impreso& im)
{
    const QString modelo = lee_ajuste(TicketModelo);
    if (es_impresora_windows(modelo)) {
        const QString impresora = impresora_nombrada(modelo);
        if (!impresora.isEmpty())
            informando([&] { en_impresora(im, impresora); });
        return;
    }
    if (!comprueba_impresora_tickets()) {
        informa(QStringLiteral("Impresora de tickets no conectada o fuera de línea."));
        return;
    }
    informando([&] { en_puerto(im); });
}

void imprime_cierre(QSqlDatabase db, const CierreCaja& cierre, bool resumen)
{
    imprime([&] { return impreso_cierre(lee_empresa_impreso(db), cierre, resumen); });
}

void imprime_diario_caja(QSqlDatabase db, const CierreCaja& cierre, bool resumen, bool completo)
{
    imprime([&] { return impreso_diario_caja(lee_empresa_impreso(db), cierre, resumen, completo); });
}

void imprime_diario_ventas(QSqlDatabase db)
{
    imprime([&] { return impreso_diario_ventas(lee_empresa_impreso(db), ventas_por_articulo(db)); });
}

void imprime_ventas_familias(QSqlDatabase db)
{
    imprime([&] { return impreso_ventas_familias(lee_empresa_impreso(db), ventas_por_familia(db)); });
}

std::int32_t formato_volcado(QSqlDatabase db)
{
    const QList<recibo::Registro> formatos = recibo::lee_filas(db, TablaFormatos, QStringLiteral("Fichero"),
                                                               QString::fromLatin1(TipoTickets), QStringLiteral("Codigo"));
    if (formatos.isEmpty())
        return 0;
    const QString elegido = lee_ajuste(FormatoImpresora1);
    std::optional<std::int32_t> codigo;
    try {
        if (!elegido.isEmpty())
            codigo = codigo_de_lista(elegido);
    } catch (const ErrorTPV&) {
        // A setting that names no format in the list's form names none.
    }
    for (const recibo::Registro& f : formatos)
        if (codigo && std::int32_t(f.valor(QStringLiteral("Codigo")).toLongLong()) == *codigo)
            return *codigo;
    return std::int32_t(formatos.first().valor(QStringLiteral("Codigo")).toLongLong());
}

void vuelca_tickets(QSqlDatabase db, const std::vector<std::int32_t>& tickets)
{
    std::int32_t formato = 0;
    bool recibo = false;
    if (!ejecuta_comando([&] {
            formato = formato_volcado(db);
            if (formato != 0)
                recibo = recibo::busca(db, TablaFormatos, formato).si(QStringLiteral("Ticket"));
        }))
        return;
    if (formato == 0 || tickets.empty())
        return;
    // The receipt printer is checked once for the whole strip, and told once when it is not ready.
    if (recibo) {
        const QString modelo = lee_ajuste(TicketModelo);
        if (es_impresora_windows(modelo)) {
            if (impresora_nombrada(modelo).isEmpty())
                return;
        } else if (!comprueba_impresora_tickets()) {
            informa(QStringLiteral("Impresora de tickets no conectada o fuera de línea."));
            return;
        }
    }
    TandaImpresion tanda;
    for (std::size_t i = 0; i < tickets.size(); ++i)
        imprime_documento(db, formato, tickets[i], false, i + 1 < tickets.size(), i > 0);
}

void vuelca_tickets(QSqlDatabase db, const CierreCaja& cierre)
{
    std::vector<std::int32_t> numeros;
    for (const TicketCierre& t : cierre.tickets)
        numeros.push_back(t.numero);
    vuelca_tickets(db, numeros);
}

}  // namespace tpv

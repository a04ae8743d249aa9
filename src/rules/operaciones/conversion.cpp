#include "rules/operaciones/conversion.h"

#include "base/error.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/documentos/documento.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"

#include <algorithm>

namespace tpv {

namespace {

// The header fields a document copies from its source by name, besides the typed ones
// (currency, prompt-payment discount, and the party between documents of one side).
const QStringList& copiados(LadoDocumento destino)
{
    static const QStringList venta{
        QStringLiteral("Observaciones"), QStringLiteral("Representante"), QStringLiteral("Comision"),
        QStringLiteral("Aplicar Comision"), QStringLiteral("Forma de Pago"), QStringLiteral("Fecha Caducidad"),
        QStringLiteral("Realizado por"), QStringLiteral("Razon Social"), QStringLiteral("Domicilio"),
        QStringLiteral("Codigo Postal"), QStringLiteral("Poblacion"), QStringLiteral("Provincia"),
        QStringLiteral("Pais"), QStringLiteral("Telefono"), QStringLiteral("Notas"),
        QStringLiteral("Transportista"), QStringLiteral("Tipo Portes"), QStringLiteral("Gastos"),
        QStringLiteral("Portes")};
    static const QStringList compra{QStringLiteral("Observaciones"), QStringLiteral("Forma de Pago"),
                                    QStringLiteral("Transportista"), QStringLiteral("Tipo Portes"),
                                    QStringLiteral("Gastos"),        QStringLiteral("Portes")};
    return destino == LadoDocumento::Venta ? venta : compra;
}

bool convertible(const QString& tipo)
{
    return busca_tipo_documento(tipo) && tipo != QString::fromLatin1(TipoTickets);
}

QString con_mayuscula(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

QString un(const TipoDocumento& t)
{
    return (t.femenino ? QStringLiteral("una ") : QStringLiteral("un ")) + t.singular;
}

QString del(const TipoDocumento& t)
{
    return (t.femenino ? QStringLiteral("de la ") : QStringLiteral("del ")) + t.singular;
}

// A supplier order converted into a type that takes its goods into stock: it is received.
bool recibe_pedido(const TipoDocumento& origen, const TipoDocumento& destino)
{
    return origen.nombre == TipoPedidosProveedores && destino.sentido_stock > 0;
}

// "El pedido ya se ha recibido en Albaranes de Compra nº 5.", from the order's "Documento".
QString texto_pedido_recibido(const CabeceraDocumento& pedido)
{
    QString donde = campo(pedido, QStringLiteral("Documento")).toString().trimmed();
    if (donde.startsWith(QStringLiteral("En "), Qt::CaseInsensitive))
        donde = donde.mid(3);
    return donde.isEmpty() ? QStringLiteral("El pedido ya se ha recibido.")
                           : QStringLiteral("El pedido ya se ha recibido en %1.").arg(donde);
}

// The delivery note becomes one line of the target, which takes it in whole.
bool toma_albaran_entero(const TipoDocumento& origen, const TipoDocumento& destino)
{
    return destino.incluye_albaranes && destino.albaran_lineas == origen.nombre;
}

// The lines whose article stands for a delivery note.
std::vector<const LineaDocumento*> lineas_albaran(const Documento& d)
{
    std::vector<const LineaDocumento*> r;
    for (const LineaDocumento& l : d.lineas)
        if (es_linea_albaran(l.articulo))
            r.push_back(&l);
    return r;
}

// Lines "ALBARAN<n>" travel only where they mean what they meant: an invoice's delivery notes
// are invoiced once, by it; an ordinary line of that text would take delivery note n into an
// invoice.
void comprueba_lineas_albaran(const TipoDocumento& origen, const TipoDocumento& destino, const Documento& d)
{
    const std::vector<const LineaDocumento*> albaranes = lineas_albaran(d);
    if (albaranes.empty())
        return;
    if (origen.incluye_albaranes)
        throw ErrorTPV(ErrorConversionAlbaranes,
                       QStringLiteral("Imposible %1 %2 hecha a partir de albaranes.")
                           .arg(origen.nombre == destino.nombre ? QStringLiteral("duplicar") : QStringLiteral("convertir"),
                                un(origen)));
    if (destino.incluye_albaranes) {
        const LineaDocumento& l = *albaranes.front();
        throw ErrorTPV(ErrorConversionLineaAlbaran,
                       QStringLiteral("La línea %1 %2 nº %3 (\"%4\") no es un albarán: en %5 tomaría el albarán nº "
                                      "%6. Cambie su artículo antes de convertirlo.")
                           .arg(QString::number(l.linea), del(origen), QString::number(d.cabecera.numero),
                                l.articulo, un(destino), QString::number(numero_albaran_linea(l.articulo))));
    }
}

// The new document's header from the source's: what the target's side copies, the rest as new.
CabeceraDocumento cabecera_de(const CabeceraDocumento& origen, const TipoDocumento& tipo_origen,
                              const TipoDocumento& tipo_destino, const QDate& hoy)
{
    CabeceraDocumento c;
    c.fecha = hoy;
    c.moneda = origen.moneda;
    c.descuento_pp = origen.descuento_pp;
    if (tipo_origen.lado == tipo_destino.lado)
        c.tercero = origen.tercero;
    for (const QString& nombre : copiados(tipo_destino.lado))
        if (origen.otros.contains(nombre))
            c.otros.insert(nombre, origen.otros.value(nombre));
    c.otros.insert(QStringLiteral("Documento"), QString());
    return c;
}

// The source's lines as they stand: the line table's own fields travel, and of the rest the
// job ("Obra") a purchase line is for, where the target's lines keep one too.
std::vector<LineaDocumento> lineas_copiadas(const std::vector<LineaDocumento>& origen, const TipoDocumento& destino)
{
    static const QString Obra = QStringLiteral("Obra");
    const Tabla* t = catalogo().tabla(destino.lineas);
    const bool con_obra = t && t->campo(Obra);
    std::vector<LineaDocumento> r = origen;
    for (LineaDocumento& l : r) {
        const std::optional<QVariant> obra =
            con_obra && l.otros.contains(Obra) ? std::optional<QVariant>(l.otros.value(Obra)) : std::nullopt;
        l.otros.clear();
        if (obra)
            l.otros.insert(Obra, *obra);
    }
    return r;
}

// The one line that stands for delivery note `numero`.
LineaDocumento linea_albaran(std::int32_t numero)
{
    LineaDocumento l;
    l.linea = 1;
    l.articulo = QStringLiteral("ALBARAN") + QString::number(numero);
    return l;
}

}  // namespace

CabeceraDocumento cabecera_convertida(const CabeceraDocumento& origen, const QString& tipo_origen,
                                      const QString& tipo_destino, const QDate& hoy)
{
    return cabecera_de(origen, tipo_documento(tipo_origen), tipo_documento(tipo_destino), hoy);
}

bool conversion_admitida(const QString& tipo_origen, const QString& tipo_destino)
{
    return convertible(tipo_origen) && convertible(tipo_destino);
}

QStringList destinos_conversion(const QString& tipo, bool serie_b)
{
    static const struct {
        const QString& origen;
        QStringList destinos;
    } tabla[] = {
        {TipoPresupuestosVenta,
         {TipoPedidosProveedores, TipoFacturasProForma, TipoPedidosClientes, TipoAlbaranesVenta, TipoFacturasVenta}},
        {TipoFacturasProForma, {TipoPedidosProveedores, TipoPedidosClientes, TipoAlbaranesVenta, TipoFacturasVenta}},
        {TipoPedidosClientes, {TipoPedidosProveedores, TipoAlbaranesVenta, TipoFacturasVenta}},
        {TipoAlbaranesVenta, {TipoFacturasVenta}},
        {TipoPedidosProveedores, {TipoAlbaranesCompra, TipoFacturasCompra}},
        {TipoAlbaranesCompra, {TipoFacturasCompra}},
    };
    for (const auto& f : tabla)
        if (f.origen == tipo) {
            QStringList r = f.destinos;
            if (serie_b && tipo_documento(tipo).lado == LadoDocumento::Venta)
                r << TipoNotasVenta;
            return r;
        }
    return {};
}

std::int32_t convierte_documento(QSqlDatabase db, const QString& tipo_origen, std::int32_t numero_origen,
                                 const QString& tipo_destino, std::int32_t numero_destino, const QDateTime& ahora)
{
    if (!conversion_admitida(tipo_origen, tipo_destino))
        throw ErrorTPV(ErrorConversionTipos,
                       QStringLiteral("No se puede convertir un documento de %1 en %2.").arg(tipo_origen, tipo_destino));
    const TipoDocumento& origen_t = tipo_documento(tipo_origen);
    const TipoDocumento& destino_t = tipo_documento(tipo_destino);
    const bool duplicado = origen_t.nombre == destino_t.nombre;
    const bool albaran_entero = toma_albaran_entero(origen_t, destino_t);

    // The write lock first: the source read, its marks and the number checked, and the new
    // document written all see the same file.
    Transaccion tr(db);
    AlmacenDocumentos origenes(db, origen_t);
    const std::optional<Documento> origen = origenes.lee(numero_origen);
    if (!origen)
        throw ErrorTPV(ErrorConversionSinOrigen,
                       QStringLiteral("No existe %1 nº %2.").arg(origen_t.texto_el()).arg(numero_origen));
    if (origen->lineas.empty())
        throw ErrorTPV(ErrorConversionSinLineas, QStringLiteral("%1 nº %2 no tiene líneas: no hay nada que copiar.")
                                                     .arg(con_mayuscula(origen_t.texto_el()))
                                                     .arg(numero_origen));
    // What is invoiced stays invoiced: the stored mark and the invoices' lines, not a box on
    // screen.
    if (origen_t.guarda.incluido_por_lineas.contains(destino_t.nombre) &&
        !origenes.motivo_no_modificable(numero_origen).isEmpty())
        throw ErrorTPV(ErrorConversionFacturado, origen_t.lado == LadoDocumento::Venta
                                                     ? QStringLiteral("Imposible facturar un albarán ya facturado.")
                                                     : QStringLiteral("Imposible registrar un albarán de compra ya registrado."));
    // An order received once is not received again: its goods would enter the stock twice.
    const bool recepcion = recibe_pedido(origen_t, destino_t);
    if (recepcion && origen->cabecera.facturado)
        throw ErrorTPV(ErrorConversionPedidoRecibido, texto_pedido_recibido(origen->cabecera));
    if (!albaran_entero)
        comprueba_lineas_albaran(origen_t, destino_t, *origen);

    AlmacenDocumentos destinos(db, destino_t);
    if (numero_destino > 0 && destinos.existe(numero_destino))
        throw ErrorTPV(ErrorConversionNumero, QStringLiteral("Ya existe %1 con el número %2.")
                                                  .arg(un(destino_t), QString::number(numero_destino)));

    Documento nuevo;
    nuevo.tipo = destino_t.nombre;
    nuevo.cabecera = cabecera_de(origen->cabecera, origen_t, destino_t, ahora.date());
    // An order made into a delivery note or invoice of its side is served by it: the new document
    // names the order as a serving run's would, so that the order-fulfilment window counts what
    // it took as served and never proposes it again.
    if (destinos_servicio(origen_t.nombre).contains(destino_t.nombre))
        nuevo.cabecera.otros.insert(campo_pedido_servido(destino_t.nombre), numero_origen);
    nuevo.cabecera.numero = std::max(numero_destino, 0);  // 0: the store takes the next free one
    if (albaran_entero)
        nuevo.lineas = {linea_albaran(numero_origen)};
    else
        nuevo.lineas = lineas_copiadas(origen->lineas, destino_t);
    // The stock as the target type moves it, and the purchase prices as a conversion sets them.
    OpcionesGuardado opciones;
    opciones.camino = CaminoCompra::Conversion;
    const std::int32_t numero = destinos.guarda(nuevo, true, opciones, ahora).numero;
    if (!duplicado)
        origenes.marca(numero_origen,
                       QStringLiteral("En ") + destino_t.nombre + QStringLiteral(" nº ") + QString::number(numero),
                       destino_t.incluye_albaranes || recepcion ? std::optional<bool>(true) : std::nullopt);
    tr.confirma();
    return numero;
}

QString mensaje_conversion(const QString& tipo_destino, std::int32_t numero, bool pregunta)
{
    return mensaje_documento_generado(
        tipo_destino, numero, tipo_destino == TipoFacturasProForma || tipo_destino == TipoFacturasVenta, pregunta);
}

QString mensaje_documento_generado(const QString& tipo_destino, std::int32_t numero, bool la, bool pregunta)
{
    QString m = QStringLiteral("Proceso terminado con éxito.\nSe ha generado") +
                (la ? QStringLiteral(" la ") : QStringLiteral(" el ")) + tipo_destino + QStringLiteral(" con número ") +
                QString::number(numero) + QStringLiteral(".");
    if (pregunta)
        m += QStringLiteral("\n¿Desea comprobarlo ahora?");
    return m;
}

}  // namespace tpv

#include "rules/operaciones/facturacion_albaranes.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/seleccion.h"
#include "data/valores.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/fecha_guardada.h"
#include "rules/numeros/moneda.h"
#include "rules/numeros/redondeo.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"
#include "rules/documentos/totales_factura.h"
#include "rules/documentos/totales_ticket.h"

#include <map>
#include <set>
#include <utility>

namespace tpv {

namespace {

const QString Numero = QStringLiteral("Numero");
const QString Gastos = QStringLiteral("Gastos");
const QString Portes = QStringLiteral("Portes");
const QString PrefijoAlbaran = QStringLiteral("ALBARAN");

// A delivery note as read for an invoicing: what the windows list of it, and its lines whole
// (one invoice per article copies them).
struct Leido {
    AlbaranPendiente pendiente;
    std::vector<LineaDocumento> lineas;
};

// The delivery-note type `tipo` names; anything else is refused.
const TipoDocumento& tipo_albaranes(const QString& tipo)
{
    if (tipo != TipoAlbaranesVenta && tipo != TipoAlbaranesCompra)
        throw ErrorTPV(ErrorFacturacionTipos, QStringLiteral("%1 no son albaranes que se puedan facturar.").arg(tipo));
    return tipo_documento(tipo);
}

// The SQL condition of a pending note, on the header row `C` of the notes of type `t`: not
// marked (an empty mark reads as not marked) and taken in by no line "ALBARAN<n>" of an invoice
// or note of its side. The mark's part is written exactly as the partial index of the pending
// notes holds it (data/esquema_documentos.cpp), so that the index answers it.
QString sql_pendiente(const TipoDocumento& t)
{
    QString sql = QStringLiteral("IFNULL(C.\"Facturado\", 0) = 0");
    for (const QString& incluyente : t.guarda.incluido_por_lineas)
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 AS I WHERE I.\"Articulo\" = 'ALBARAN' || C.%2)")
                   .arg(nombre_sql(tipo_documento(incluyente).lineas), nombre_sql(t.campo_numero));
    return sql;
}

// An amount of a note kept in `moneda`, rounded to that currency as its totals take it, in the
// principal currency as its amounts show.
double en_principal(double importe, int moneda)
{
    return cifra_principal(redondea(importe, decimales_moneda(moneda)), moneda, vp().MonedaPrincipal);
}

// The statements that read a party's pending notes of type `t`: put together once per type (and
// per file's columns), since a general run reads the notes of thousands of customers. Each reads
// the fields it takes by place, NULL for one the file lacks.
struct TextosPendientes {
    // The headers of one party's pending notes.
    enum { PNumero, PFecha, PMoneda, PSuAlbaran, PDescuentoPP, PGastos, PPortes, PComision, PAplicar, PTotal };
    TextoSeleccion cabeceras;
    // Their lines: whole, and as their totals read them (NULL for the fields totals do not take).
    enum { LNumero, LLinea, LArticulo, LDescripcion, LCoste, LCantidad, LPrecio, LDescuento, LIva, LRe };
    TextoSeleccion lineas;
    TextoSeleccion lineas_totales;
    QString siguiente;  // the next party with some pending note
};

const TextosPendientes& textos_pendientes(const TipoDocumento& t)
{
    thread_local std::map<QString, TextosPendientes> textos;
    const auto hay = textos.find(t.nombre);
    if (hay != textos.end())
        return hay->second;
    const QString pendiente = sql_pendiente(t);
    const QString donde = QStringLiteral(" WHERE C.%1 = ? AND ").arg(nombre_sql(t.campo_tercero)) + pendiente;
    const QString lineas_donde = QStringLiteral("JOIN %1 AS C ON C.%2 = L.%3")
                                     .arg(nombre_sql(t.cabecera), nombre_sql(t.campo_numero), nombre_sql(Numero)) +
                                 donde + QStringLiteral(" ORDER BY C.%1, L.\"Linea\"").arg(nombre_sql(t.campo_numero));
    TextosPendientes x{
        TextoSeleccion(t.cabecera,
                       {t.campo_numero, QStringLiteral("Fecha"), QStringLiteral("Moneda"), QStringLiteral("Su Albaran"),
                        QStringLiteral("Descuento PP"), Gastos, Portes, QStringLiteral("Comision"),
                        QStringLiteral("Aplicar Comision"), QString::fromLatin1(CampoTotalDocumento)},
                       donde + QStringLiteral(" ORDER BY C.%1").arg(nombre_sql(t.campo_numero)), QStringLiteral("C")),
        TextoSeleccion(t.lineas,
                       {Numero, QStringLiteral("Linea"), QStringLiteral("Articulo"), QStringLiteral("Descripcion"),
                        QStringLiteral("Coste"), QStringLiteral("Cantidad"), QStringLiteral("Precio"),
                        QStringLiteral("Descuento"), QStringLiteral("IVA"), QStringLiteral("RE")},
                       lineas_donde, QStringLiteral("L")),
        // A line's article counts in its note's totals only when the note takes others in.
        TextoSeleccion(t.lineas,
                       {Numero, QString(), t.albaran_lineas.isEmpty() ? QString() : QStringLiteral("Articulo"), QString(),
                        QString(), QStringLiteral("Cantidad"),
                        QStringLiteral("Precio"), QStringLiteral("Descuento"), QStringLiteral("IVA"), QStringLiteral("RE")},
                       lineas_donde, QStringLiteral("L")),
        {}};
    const QString parte = nombre_sql(t.campo_tercero);
    x.siguiente = QStringLiteral("SELECT C.%1 FROM %2 AS C WHERE C.%1 > ? AND %3 ORDER BY C.%1 LIMIT 1")
                      .arg(parte, nombre_sql(t.cabecera), pendiente);
    return textos.emplace(t.nombre, std::move(x)).first->second;
}

// The pending notes of party `tercero` of type `t`, in number order, with their lines: one
// query for the headers, one for the lines of all of them. `completas`: each note's lines whole
// as well (one invoice per article copies them), not only as its totals read them.
std::vector<Leido> lee_pendientes(const QSqlDatabase& db, const TipoDocumento& t, std::int32_t tercero, bool completas)
{
    const TextosPendientes& textos = textos_pendientes(t);
    std::vector<Leido> r;
    std::map<std::int32_t, std::size_t> posicion;
    {
        Sentencia s(db, textos.cabeceras.texto(db));
        s.enlaza(0, tercero);
        using T = TextosPendientes;
        while (s.siguiente()) {
            Leido l;
            AlbaranPendiente& a = l.pendiente;
            a.numero = static_cast<std::int32_t>(s.entero(T::PNumero));
            a.fecha = texto_fecha_guardada(s.valor(T::PFecha));
            a.moneda = static_cast<int>(s.entero(T::PMoneda));
            if (t.lado == LadoDocumento::Compra)
                a.su_albaran = s.valor(T::PSuAlbaran).toString();
            a.totales.numero = a.numero;
            CabeceraTotales& c = a.totales.cabecera;
            c.moneda = a.moneda;
            c.descuento_pp = s.real(T::PDescuentoPP);
            c.gastos = s.real(T::PGastos);
            c.portes = s.real(T::PPortes);
            c.comision = s.real(T::PComision);
            c.comision_total = s.valor(T::PAplicar).toString() == QLatin1String("Total");
            const QVariant total = s.valor(T::PTotal);
            if (total.isNull()) {
                // A note whose total was never kept (written by another program): the engine's.
                a.importe = redondea_como(total_principal_motor(db, t.nombre, a.numero).toDouble(), TotalDocumento);
            } else {
                a.importe = cifra_principal(total.toDouble(), a.moneda, TotalDocumento);
            }
            a.gastos = en_principal(c.gastos, a.moneda);
            a.portes = en_principal(c.portes, a.moneda);
            posicion[a.numero] = r.size();
            r.push_back(std::move(l));
        }
    }
    if (r.empty())
        return r;
    using T = TextosPendientes;
    Sentencia s(db, (completas ? textos.lineas : textos.lineas_totales).texto(db));
    s.enlaza(0, tercero);
    while (s.siguiente()) {
        const auto hay = posicion.find(static_cast<std::int32_t>(s.entero(T::LNumero)));
        if (hay == posicion.end())
            continue;  // a note invoiced between the two reads
        Leido& n = r[hay->second];
        LineaTotales x;
        x.articulo = s.valor(T::LArticulo).toString();
        x.cantidad = s.real(T::LCantidad);
        x.precio = s.real(T::LPrecio);
        x.descuento = s.real(T::LDescuento);
        x.iva = s.real(T::LIva);
        x.re = s.real(T::LRe);
        if (completas) {
            LineaDocumento l;
            l.linea = static_cast<int>(s.entero(T::LLinea));
            l.articulo = x.articulo;
            l.descripcion = s.valor(T::LDescripcion).toString();
            l.coste = s.real(T::LCoste);
            l.cantidad = x.cantidad;
            l.precio = x.precio;
            l.descuento = x.descuento;
            l.iva = x.iva;
            l.re = x.re;
            n.lineas.push_back(std::move(l));
        }
        n.pendiente.totales.lineas.append(std::move(x));
    }
    return r;
}

QString texto_albaran(const TipoDocumento& t, std::int32_t numero)
{
    return QStringLiteral("El %1 nº %2").arg(t.singular, QString::number(numero));
}

// Why the chosen note `numero` is not among the pending notes of `tercero`: gone, another
// party's, or invoiced (by another window or till meanwhile).
[[noreturn]] void rechaza_albaran(const QSqlDatabase& db, const TipoDocumento& t, std::int32_t numero,
                                  std::int32_t tercero)
{
    Sentencia s(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                        .arg(nombre_sql(t.campo_tercero), nombre_sql(t.cabecera), nombre_sql(t.campo_numero)));
    s.enlaza(0, numero);
    if (!s.siguiente())
        throw ErrorTPV(ErrorFacturacionNoPendiente, texto_albaran(t, numero) + QStringLiteral(" ya no existe."));
    if (s.entero(0) != tercero) {
        const QString otro = t.lado == LadoDocumento::Compra ? QStringLiteral("proveedor") : QStringLiteral("cliente");
        throw ErrorTPV(ErrorFacturacionOtroTercero,
                       texto_albaran(t, numero) + QStringLiteral(" es de otro %1.").arg(otro));
    }
    const QString hecho = t.lado == LadoDocumento::Compra ? QStringLiteral("registrado") : QStringLiteral("facturado");
    throw ErrorTPV(ErrorFacturacionNoPendiente, texto_albaran(t, numero) + QStringLiteral(" ya está %1.").arg(hecho));
}

// The header of an invoice made from notes: the caller's, in the principal currency, with the
// expenses and carriage given.
CabeceraDocumento cabecera_factura(CabeceraDocumento c, double gastos, double portes)
{
    const int moneda = tipo_moneda_principal();
    const int decimales = decimales_moneda(moneda);
    c.moneda = moneda;
    c.otros.insert(Gastos, redondea(gastos, decimales));
    c.otros.insert(Portes, redondea(portes, decimales));
    return c;
}

struct MenorTexto {
    bool operator()(const QString& a, const QString& b) const { return compara_texto(a, b) < 0; }
};

}  // namespace

bool es_rechazo_facturacion(int numero)
{
    return numero >= ErrorFacturacionTipos && numero <= ErrorFacturacionNumero;
}

std::vector<AlbaranPendiente> albaranes_pendientes(QSqlDatabase db, const QString& tipo_albaran, std::int32_t tercero)
{
    std::vector<Leido> leidos = lee_pendientes(db, tipo_albaranes(tipo_albaran), tercero, false);
    std::vector<AlbaranPendiente> r;
    r.reserve(leidos.size());
    for (Leido& l : leidos)
        r.push_back(std::move(l.pendiente));
    return r;
}

AlbaranesListados lista_albaranes_pendientes(QSqlDatabase db, const QString& tipo_albaran, std::int32_t tercero)
{
    AlbaranesListados r;
    r.tipo_albaran = tipo_albaranes(tipo_albaran).nombre;
    r.tercero = tercero;
    // Taken before the reads: whatever changes once it is taken makes a later mark differ.
    r.leidos_en = marca_fichero(db);
    r.albaranes = albaranes_pendientes(db, tipo_albaran, tercero);
    return r;
}

std::optional<std::int32_t> siguiente_tercero_pendiente(QSqlDatabase db, const QString& tipo_albaran, std::int32_t tercero)
{
    Sentencia s(db, textos_pendientes(tipo_albaranes(tipo_albaran)).siguiente);
    s.enlaza(0, tercero);
    if (!s.siguiente())
        return std::nullopt;
    return static_cast<std::int32_t>(s.entero(0));
}

Documento factura_de_albaranes(const QString& tipo_factura, CabeceraDocumento cabecera,
                               const std::vector<AlbaranPendiente>& elegidos)
{
    double gastos = 0, portes = 0;
    for (const AlbaranPendiente& a : elegidos) {
        gastos += a.gastos;
        portes += a.portes;
    }
    Documento d;
    d.tipo = tipo_factura;
    d.cabecera = cabecera_factura(std::move(cabecera), gastos, portes);
    d.lineas.reserve(elegidos.size());
    for (const AlbaranPendiente& a : elegidos) {
        LineaDocumento l;
        l.linea = static_cast<int>(d.lineas.size()) + 1;
        l.articulo = PrefijoAlbaran + QString::number(a.numero);
        d.lineas.push_back(std::move(l));
    }
    return d;
}

ResultadoFacturacion factura_albaranes(QSqlDatabase db, const Facturacion& facturacion,
                                       const std::optional<QDateTime>& ahora)
{
    const TipoDocumento* tf = busca_tipo_documento(facturacion.tipo_factura);
    if (!tf || !tf->incluye_albaranes || tf->albaran_lineas.isEmpty())
        throw ErrorTPV(ErrorFacturacionTipos,
                       QStringLiteral("No se pueden hacer %1 a partir de albaranes.").arg(facturacion.tipo_factura));
    const TipoDocumento& ta = tipo_documento(tf->albaran_lineas);
    const bool compra = ta.lado == LadoDocumento::Compra;
    if (facturacion.albaranes.empty())
        throw ErrorTPV(ErrorFacturacionSinAlbaranes,
                       compra ? QStringLiteral("No hay ningún albarán de compra seleccionado para registrar.")
                              : QStringLiteral("No hay ningún albarán seleccionado para facturar."));
    {
        std::set<std::int32_t> vistos;
        for (std::int32_t n : facturacion.albaranes)
            if (!vistos.insert(n).second)
                throw ErrorTPV(ErrorFacturacionNoPendiente,
                               texto_albaran(ta, n) + QStringLiteral(" está elegido más de una vez."));
    }
    const std::int32_t tercero = facturacion.cabecera.tercero;

    // The write lock first: what is checked is what is written over, whatever another window or
    // till did before.
    Transaccion tr(db);
    // The chosen notes in the order chosen: as listed, when the listing still holds, else as read
    // now (with their lines whole for one invoice per article).
    std::vector<const AlbaranPendiente*> elegidos;
    elegidos.reserve(facturacion.albaranes.size());
    std::vector<const Leido*> leidos;
    std::vector<Leido> pendientes;
    const std::optional<AlbaranesListados>& listados = facturacion.listados;
    if (facturacion.modo == ModoFacturacion::PorAlbaranes && listados && listados->tipo_albaran == ta.nombre &&
        listados->tercero == tercero && listados->leidos_en == marca_fichero(db)) {
        std::map<std::int32_t, const AlbaranPendiente*> por_numero;
        for (const AlbaranPendiente& a : listados->albaranes)
            por_numero[a.numero] = &a;
        for (std::int32_t n : facturacion.albaranes) {
            const auto hay = por_numero.find(n);
            if (hay == por_numero.end()) {
                elegidos.clear();
                break;
            }
            elegidos.push_back(hay->second);
        }
    }
    if (elegidos.empty()) {
        pendientes = lee_pendientes(db, ta, tercero, facturacion.modo == ModoFacturacion::PorArticulo);
        std::map<std::int32_t, const Leido*> por_numero;
        for (const Leido& l : pendientes)
            por_numero[l.pendiente.numero] = &l;
        for (std::int32_t n : facturacion.albaranes) {
            const auto hay = por_numero.find(n);
            if (hay == por_numero.end())
                rechaza_albaran(db, ta, n, tercero);
            leidos.push_back(hay->second);
            elegidos.push_back(&hay->second->pendiente);
        }
    }

    AlmacenDocumentos facturas(db, *tf);
    AlmacenDocumentos albaranes(db, ta);
    OpcionesGuardado opciones;
    opciones.recibos = RecibosGuardado::Plazos;
    opciones.mueve_stock = false;  // the notes moved it
    opciones.punto_propio = false;  // a failed invoice fails the whole run of this call
    // A supplier's notes registered as one purchase invoice: its payments say so.
    if (tf->nombre == TipoFacturasCompra)
        opciones.documento_recibos = QStringLiteral("Factura Compra");
    ResultadoFacturacion r;
    QString marca = facturacion.marca;

    if (facturacion.modo == ModoFacturacion::PorAlbaranes) {
        const std::int32_t numero = facturacion.cabecera.numero;
        if (numero > 0 && facturas.existe(numero))
            throw ErrorTPV(ErrorFacturacionNumero, QStringLiteral("Este número ya existe."));
        std::vector<AlbaranPendiente> notas;
        notas.reserve(elegidos.size());
        // The notes as read above, inside this transaction: the invoice's kept total is added up
        // from them, with no second read of each note.
        QList<AlbaranTotales> totales;
        totales.reserve(static_cast<qsizetype>(elegidos.size()));
        for (const AlbaranPendiente* a : elegidos) {
            notas.push_back(*a);
            totales.append(a->totales);
        }
        opciones.albaranes = &totales;
        // Its lines name the notes and carry no figures: nothing to read back.
        opciones.releer = false;
        Documento d = factura_de_albaranes(tf->nombre, facturacion.cabecera, notas);
        const std::int32_t n = facturas.guarda(d, true, opciones, ahora).numero;
        r.documentos.push_back(n);
        marca += QString::number(n);
    } else {
        // Every line of the chosen notes, by article (compared as the file compares its codes),
        // in ascending code order; within one article, the notes in the order chosen.
        using Fuente = std::pair<const Leido*, const LineaDocumento*>;
        std::map<QString, std::vector<Fuente>, MenorTexto> por_articulo;
        double gastos = 0, portes = 0;
        for (const Leido* a : leidos) {
            gastos += a->pendiente.gastos;
            portes += a->pendiente.portes;
            for (const LineaDocumento& l : a->lineas)
                por_articulo[l.articulo].push_back({a, &l});
        }
        bool primera = true;
        for (const auto& [articulo, fuentes] : por_articulo) {
            Documento d;
            d.tipo = tf->nombre;
            // The notes' expenses and carriage go with the first invoice, so that they are
            // invoiced once.
            d.cabecera = cabecera_factura(facturacion.cabecera, primera ? gastos : 0.0, primera ? portes : 0.0);
            d.cabecera.numero = 0;  // each one under the next free number
            primera = false;
            LineaDocumento titulo;
            titulo.linea = 1;
            titulo.descripcion = QStringLiteral("Referencia: ") + articulo;
            d.lineas.push_back(std::move(titulo));
            for (const auto& [albaran, origen] : fuentes) {
                const int moneda = albaran->pendiente.moneda;
                LineaDocumento l;
                l.linea = static_cast<int>(d.lineas.size()) + 1;
                l.articulo = QStringLiteral("Alb. ") + QString::number(albaran->pendiente.numero);
                l.descripcion = origen->descripcion;
                l.coste = a_moneda_principal(origen->coste, moneda);
                l.cantidad = origen->cantidad;
                l.precio = a_moneda_principal(origen->precio, moneda);
                l.descuento = origen->descuento;
                l.iva = origen->iva;
                l.re = origen->re;
                d.lineas.push_back(std::move(l));
            }
            r.documentos.push_back(facturas.guarda(d, true, opciones, ahora).numero);
        }
        marca = QStringLiteral("FACTURADO");
    }
    std::vector<std::int32_t> marcados;
    marcados.reserve(elegidos.size());
    for (const AlbaranPendiente* a : elegidos)
        marcados.push_back(a->numero);
    albaranes.marca(marcados, marca, true);
    tr.confirma();
    return r;
}

}  // namespace tpv

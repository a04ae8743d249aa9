#include "rules/operaciones/servir_pedido.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/valores.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/operaciones/conversion.h"
#include "rules/existencias/precios_compra.h"
#include "rules/numeros/redondeo.h"
#include "rules/documentos/tipos_documento.h"

#include <algorithm>
#include <map>

namespace tpv {

namespace {

const QString Obra = QStringLiteral("Obra");

bool es_pedido(const QString& tipo)
{
    return tipo == TipoPedidosClientes || tipo == TipoPedidosProveedores;
}

// "servir" or "recibir", for the refusals.
QString verbo(const QString& tipo_pedido)
{
    return tipo_pedido == TipoPedidosProveedores ? QStringLiteral("recibir") : QStringLiteral("servir");
}

double cantidad(double x)
{
    return redondea(x, vp().DecimalesCantidades);
}

// What a document line is counted under: its article, and its size and colour while sizes are
// asked for, compared as the file compares its texts (the collation "TPV"), so that the sums the
// grouped query gives and the order lines meet exactly where SQL would have them meet.
struct Clave {
    QString articulo;
    QString talla;
    QString color;
};

struct MenorClave {
    bool operator()(const Clave& a, const Clave& b) const
    {
        if (const int c = compara_texto(a.articulo, b.articulo))
            return c < 0;
        if (const int c = compara_texto(a.talla, b.talla))
            return c < 0;
        return compara_texto(a.color, b.color) < 0;
    }
};

using Sumas = std::map<Clave, double, MenorClave>;

Clave clave_de(const LineaDocumento& l, bool por_talla)
{
    return por_talla ? Clave{l.articulo, l.talla, l.color} : Clave{l.articulo, {}, {}};
}

// What the documents of `destino` that name order `numero` hold, per article (size, colour):
// one grouped query over the headers found by the link's index, each sum rounded to the
// quantity decimals, added into `sumas`. A file whose headers lack the link counts nothing.
void suma_servido(const QSqlDatabase& db, const ServicioPedido& s, std::int32_t numero, bool por_talla, Sumas& sumas)
{
    const TipoDocumento& t = tipo_documento(s.destino);
    const QString enlace = QString::fromLatin1(s.enlace);
    if (!tiene_columna(db, t.cabecera, enlace))
        return;
    const QString grupo = por_talla ? QStringLiteral("L.\"Articulo\", L.\"Talla\", L.\"Color\"")
                                    : QStringLiteral("L.\"Articulo\"");
    Sentencia q(db, QStringLiteral("SELECT %1, SUM(L.\"Cantidad\") FROM %2 AS C JOIN %3 AS L ON L.\"Numero\" = "
                                   "C.\"Numero\" WHERE C.%4 = ? GROUP BY %1")
                        .arg(grupo, nombre_sql(t.cabecera), nombre_sql(t.lineas), nombre_sql(enlace)));
    q.enlaza(0, numero);
    const int columna_suma = por_talla ? 3 : 1;
    while (q.siguiente()) {
        Clave c{q.valor(0).toString(), {}, {}};
        if (por_talla) {
            c.talla = q.valor(1).toString();
            c.color = q.valor(2).toString();
        }
        sumas[c] += cantidad(q.real(columna_suma));
    }
}

// The same order lines with the same quantities ordered and had: what a run may rely on.
bool mismo_servicio(const PedidoServido& a, const PedidoServido& b)
{
    if (a.lineas.size() != b.lineas.size())
        return false;
    for (std::size_t i = 0; i < a.lineas.size(); ++i) {
        const LineaServida& x = a.lineas[i];
        const LineaServida& y = b.lineas[i];
        if (x.linea.linea != y.linea.linea || compara_texto(x.linea.articulo, y.linea.articulo) != 0 ||
            compara_texto(x.linea.talla, y.linea.talla) != 0 || compara_texto(x.linea.color, y.linea.color) != 0 ||
            cantidad(x.pedida) != cantidad(y.pedida) || cantidad(x.servida) != cantidad(y.servida))
            return false;
    }
    return true;
}

const TipoDocumento& tipo_pedido_de(const QString& tipo_pedido)
{
    if (!es_pedido(tipo_pedido))
        throw ErrorTPV(ErrorServirTipos, QStringLiteral("%1 no es un tipo de pedido.").arg(tipo_pedido));
    return tipo_documento(tipo_pedido);
}

}  // namespace

std::optional<PedidoServido> lee_pedido_servido(QSqlDatabase db, const QString& tipo_pedido, std::int32_t numero)
{
    const TipoDocumento& t = tipo_pedido_de(tipo_pedido);
    std::optional<Documento> pedido = AlmacenDocumentos(db, t).lee(numero);
    if (!pedido)
        return std::nullopt;
    const bool por_talla = vp().PreguntarTalla;
    Sumas servido;
    for (const ServicioPedido& s : servicios_pedido())
        if (s.pedido == t.nombre)
            suma_servido(db, s, numero, por_talla, servido);

    PedidoServido r;
    r.lineas.reserve(pedido->lineas.size());
    // The order's lines of each article, in line order, share what that article had.
    std::map<Clave, std::vector<std::size_t>, MenorClave> lineas_de;
    for (std::size_t i = 0; i < pedido->lineas.size(); ++i) {
        const LineaDocumento& l = pedido->lineas[i];
        LineaServida s;
        s.linea = l;
        s.pedida = l.cantidad;
        r.lineas.push_back(std::move(s));
        lineas_de[clave_de(l, por_talla)].push_back(i);
    }
    for (const auto& [clave, indices] : lineas_de) {
        const auto hay = servido.find(clave);
        double resto = hay == servido.end() ? 0.0 : hay->second;
        for (std::size_t k = 0; k < indices.size(); ++k) {
            LineaServida& s = r.lineas[indices[k]];
            // The last line of the article takes what is left, beyond its order too.
            const double dada =
                k + 1 == indices.size() ? resto : std::clamp(resto, 0.0, std::max(s.pedida, 0.0));
            s.servida = cantidad(dada);
            s.pendiente = std::max(0.0, cantidad(s.pedida - s.servida));
            resto -= dada;
        }
    }
    r.pedido = std::move(*pedido);
    return r;
}

std::vector<LineaDocumento> propuesta_servicio(const PedidoServido& pedido)
{
    std::vector<LineaDocumento> r;
    r.reserve(pedido.lineas.size());
    for (const LineaServida& s : pedido.lineas) {
        LineaDocumento l = s.linea;
        l.cantidad = s.pendiente;
        const std::optional<QVariant> obra =
            l.otros.contains(Obra) ? std::optional<QVariant>(l.otros.value(Obra)) : std::nullopt;
        l.otros.clear();
        if (obra)
            l.otros.insert(Obra, *obra);
        r.push_back(std::move(l));
    }
    return r;
}

std::int32_t sirve_pedido(QSqlDatabase db, const QString& tipo_pedido, std::int32_t numero, const QString& tipo_destino,
                          const std::vector<LineaDocumento>& lineas, const ImportesServicio& importes,
                          const QDateTime& ahora, const std::optional<PedidoServido>& como_se_leyo)
{
    const ServicioPedido* servicio = busca_servicio_pedido(tipo_pedido, tipo_destino);
    if (!servicio)
        throw ErrorTPV(ErrorServirTipos,
                       QStringLiteral("No se puede %1 un documento de %2 en %3.").arg(verbo(tipo_pedido), tipo_pedido, tipo_destino));
    const TipoDocumento& tp = tipo_documento(tipo_pedido);
    const TipoDocumento& td = tipo_documento(tipo_destino);

    // Only what is served now: a line whose quantity is 0 (a line served in full) is left out,
    // and none gives goods back.
    std::vector<LineaDocumento> servidas;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const LineaDocumento& l = lineas[i];
        const double q = cantidad(l.cantidad);
        if (q < 0)
            throw ErrorTPV(ErrorServirCantidadNegativa,
                           QStringLiteral("La línea %1 (%2) tiene una cantidad negativa: al %3 un pedido no se "
                                          "devuelve mercancía.")
                               .arg(QString::number(l.linea > 0 ? l.linea : static_cast<int>(i) + 1),
                                    l.articulo.isEmpty() ? l.descripcion : l.articulo, verbo(tipo_pedido)));
        if (q > 0) {
            LineaDocumento nueva = l;
            nueva.linea = static_cast<int>(servidas.size()) + 1;
            servidas.push_back(std::move(nueva));
        }
    }

    // The write lock first: the order read and marked and the new document written see the
    // same file.
    Transaccion tr(db);
    AlmacenDocumentos pedidos(db, tp);
    const std::optional<Documento> pedido = pedidos.lee(numero);
    if (!pedido)
        throw ErrorTPV(ErrorServirSinPedido, QStringLiteral("No existe %1 nº %2.").arg(tp.texto_el()).arg(numero));
    if (como_se_leyo) {
        const std::optional<PedidoServido> ahora_servido = lee_pedido_servido(db, tipo_pedido, numero);
        if (!ahora_servido || !mismo_servicio(*como_se_leyo, *ahora_servido))
            throw ErrorTPV(ErrorDocumentoCambiado, texto_documento_cambiado(tp, numero));
    }
    if (servidas.empty())
        throw ErrorTPV(ErrorServirSinLineas,
                       QStringLiteral("No hay ninguna línea con cantidad que %1.").arg(verbo(tipo_pedido)));

    Documento nuevo;
    nuevo.tipo = td.nombre;
    nuevo.cabecera = cabecera_convertida(pedido->cabecera, tp.nombre, td.nombre, ahora.date());
    nuevo.cabecera.descuento_pp = importes.descuento_pp;
    nuevo.cabecera.otros.insert(QStringLiteral("Gastos"), importes.gastos);
    nuevo.cabecera.otros.insert(QStringLiteral("Portes"), importes.portes);
    nuevo.cabecera.otros.insert(QString::fromLatin1(servicio->enlace), numero);
    if (servicio->referencia) {
        const QVariant su_pedido = campo(pedido->cabecera, QStringLiteral("Su Pedido"));
        if (su_pedido.isValid())
            nuevo.cabecera.otros.insert(QString::fromLatin1(servicio->referencia), su_pedido);
    }
    nuevo.lineas = std::move(servidas);

    OpcionesGuardado opciones;
    opciones.recibos = RecibosGuardado::Plazos;  // an invoice's receipts or payments; a delivery note has none
    if (td.lado == LadoDocumento::Compra)
        opciones.camino = CaminoCompra::RecepcionPedido;
    const std::int32_t n = AlmacenDocumentos(db, td).guarda(nuevo, true, opciones, ahora).numero;
    pedidos.marca(numero, QStringLiteral("En ") + texto_servicio(td.nombre) + QStringLiteral(" nº ") + QString::number(n), true);
    tr.confirma();
    return n;
}

QString texto_servicio(const QString& tipo_destino)
{
    for (const ServicioPedido& s : servicios_pedido())
        if (s.destino == tipo_destino)
            return QString::fromLatin1(s.texto);
    return {};
}

QString mensaje_servicio(const QString& tipo_destino, std::int32_t numero, bool pregunta)
{
    const TipoDocumento* t = busca_tipo_documento(tipo_destino);
    return mensaje_documento_generado(texto_servicio(tipo_destino), numero, t && t->femenino, pregunta);
}

}  // namespace tpv

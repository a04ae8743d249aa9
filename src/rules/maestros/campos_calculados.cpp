#include "rules/maestros/campos_calculados.h"
#include "rules/maestros/campos_internos.h"

#include "rules/numeros/conversiones.h"
#include "rules/documentos/lectura_lineas.h"
#include "rules/numeros/redondeo.h"
#include "rules/tesoreria/saldo_tercero.h"
#include "rules/tesoreria/tesoreria.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/texto_sql.h"
#include "data/valores.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tpv {

namespace campos {

QString texto_clave(const QVariant& v)
{
    return v.toString();
}

double numero(const Sentencia& s, int i)
{
    return s.es_nulo(i) ? 0.0 : s.valor(i).toDouble();
}

QString importe(double x)
{
    return formatea(QVariant(x), vp().MonedaPrincipal);
}

QString cantidad(double x)
{
    return formatea(QVariant(x), Cantidades);
}

QString cero(Formato f)
{
    switch (f) {
    case Formato::Importe:
        return importe(0);
    case Formato::Cantidad:
        return cantidad(0);
    case Formato::Cuenta:
        return QStringLiteral("0");
    default:
        return {};
    }
}

// A name's texts read back as numbers (absent records count as 0).
Numeros como_numeros(const Valores& v)
{
    Numeros n;
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        n.insert(it.key(), a_doble(it.value()));
    return n;
}

// Runs a grouped query whose first column is the record key and hands every row over.
void por_filas(const Ambito& a, const QString& sql, const std::function<void(const QString&, const Sentencia&)>& fila)
{
    Sentencia s(a.db, sql);
    s.enlaza(a.valores());
    while (s.siguiente())
        fila(texto_clave(s.valor(0)), s);
}

// One figure per record from a grouped query (first column the key, second the figure).
Numeros suma(const Ambito& a, const QString& sql)
{
    Numeros n;
    por_filas(a, sql, [&](const QString& k, const Sentencia& s) { n[k] += numero(s, 1); });
    return n;
}

// a + b x signo over every record of either.
Numeros combina(Numeros a, const Numeros& b, double signo)
{
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        a[it.key()] += signo * it.value();
    return a;
}

Numeros valor_de(const Ambito& a, const QString& tabla, const QString& nombre)
{
    return como_numeros(evalua(a, tabla, nombre));
}

QString q(const QString& nombre)
{
    return nombre_sql(nombre);
}

// ---------------------------------------------------------------- document headers

const QString Cabecera = QStringLiteral("Cabecera ");
const QString Lineas = QStringLiteral("Lineas ");
const QString Tickets = QString::fromLatin1(TipoTickets);

// The document number of one record's key: a number, or text of digits.
std::int32_t numero_documento(const QVariant& clave)
{
    if (es_numero(clave))
        return static_cast<std::int32_t>(clave.toLongLong());
    return a_largo(clave.toString());
}

// One figure of each document's totals, given as display text in the principal currency and
// read back: for the document whose number is the Ambito's key, or for every document from one
// pass of the engine.
// `cifra` gives the figure as shown (what its display text reads back as).
Numeros cifra_totales(const Ambito& a, const QString& tipo, bool destacado,
                      const std::function<double(const TotalesDocumento&)>& cifra)
{
    Numeros n;
    if (a.clave) {
        const std::int32_t doc = numero_documento(*a.clave);
        n.insert(QString::number(doc), cifra(calcula_totales_documento(a.db, tipo, doc, {}, destacado)));
        return n;
    }
    recorre_totales(
        a.db, tipo, [&n, &cifra](std::int32_t doc, const TotalesDocumento& t) { n.insert(QString::number(doc), cifra(t)); },
        destacado);
    return n;
}

// A component of the totals engine, in the principal currency, read back from its text.
Numeros componente(const Ambito& a, const QString& tipo, const QString& nombre)
{
    return a.una_vez(QStringLiteral("componente ") + tipo + QLatin1Char('|') + nombre, [&] {
        return cifra_totales(a, tipo, nombre == QLatin1String("Total Destacado"),
                             [&nombre](const TotalesDocumento& t) { return a_doble(texto_componente(t, nombre)); });
    });
}

QString sql_lineas(const QString& tipo, const QString& agregado, const Ambito& a, const QString& condicion = {})
{
    QString sql = QStringLiteral("SELECT l.\"Numero\", ") + agregado + QStringLiteral(" FROM ") + q(Lineas + tipo) +
                  QStringLiteral(" AS l");
    if (!condicion.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicion;
    return sql + a.filtro(QStringLiteral("l.\"Numero\""), condicion.isEmpty()) + QStringLiteral(" GROUP BY l.\"Numero\"");
}

// Lines that stand for a whole delivery note: "ALBARAN" or "Albaran", letter case counting.
const QString EsAlbaran = QStringLiteral("substr(l.\"Articulo\", 1, 7) COLLATE BINARY IN ('ALBARAN', 'Albaran')");

// Each document's cost, not rounded; once per call however many names take it.
Numeros costes(const Ambito& a, const QString& tipo, bool con_albaranes)
{
    return a.una_vez(QStringLiteral("coste ") + tipo, [&] {
        const QString producto = QStringLiteral("SUM(l.\"Cantidad\" * l.\"Coste\")");
        if (!con_albaranes)
            return suma(a, sql_lineas(tipo, producto, a));
        Numeros n = suma(a, sql_lineas(tipo, producto, a, QStringLiteral("NOT (") + EsAlbaran + QLatin1Char(')')));
        // Each delivery-note line adds that note's cost as it shows.
        const QString tabla_albaranes = Cabecera + tipo_albaran_incluido_en(tipo);
        std::optional<Numeros> todos;
        Sentencia s(a.db, QStringLiteral("SELECT l.\"Numero\", l.\"Articulo\" FROM ") + q(Lineas + tipo) +
                              QStringLiteral(" AS l WHERE ") + EsAlbaran + a.filtro(QStringLiteral("l.\"Numero\""), false));
        s.enlaza(a.valores());
        QList<QPair<QString, std::int32_t>> referencias;
        while (s.siguiente())
            referencias.append({texto_clave(s.valor(0)), numero_albaran_linea(s.valor(1).toString())});
        for (const auto& [k, albaran] : referencias) {
            double c = 0;
            if (a.clave) {
                c = a_doble(valor_campo_calculado(a.db, tabla_albaranes, albaran, QStringLiteral("Coste")));
            } else {
                if (!todos)
                    todos = valor_de(Ambito{a.db, std::nullopt, a.memo}, tabla_albaranes, QStringLiteral("Coste"));
                c = todos->value(QString::number(albaran));
            }
            n[k] += c;
        }
        return n;
    });
}

Valores coste(const Ambito& a, const QString& tipo, bool con_albaranes)
{
    return con_formato(costes(a, tipo, con_albaranes), importe);
}

// What a document of type `tipo` sold, without its tax, in the principal currency. Ticket prices
// include the tax, so a ticket's takings are its taxable base and the amount of its tax-free lines.
std::function<double(const TotalesDocumento&)> vendido(const QString& tipo)
{
    const int principal = vp().MonedaPrincipal;
    if (tipo == Tickets)
        return [principal](const TotalesDocumento& t) {
            return cifra_principal(t.base_imponible + t.base_exenta, t.moneda, principal);
        };
    return [](const TotalesDocumento& t) { return cifra_componente(t, QStringLiteral("Suma Neto")); };
}

bool beneficio_de_una_pasada(const Ambito& a, const QString& tipo)
{
    const TipoDocumento* t = busca_tipo_documento(tipo);
    return !a.clave && !(t && t->incluye_albaranes);
}

// Every document of the table in number order with its figure: takings and cost from the same
// reads of the lines (a type that takes no delivery notes in).
void recorre_beneficio(const Ambito& a, const QString& tipo, const std::function<void(std::int32_t, double)>& visita)
{
    const int principal = vp().MonedaPrincipal;
    const auto ventas = vendido(tipo);
    recorre_totales_coste(a.db, tipo, [&](std::int32_t doc, const TotalesDocumento& t, double coste) {
        visita(doc, ventas(t) - redondea_como(coste, principal));
    });
}

qsizetype documentos(const Ambito& a, const QString& tipo)
{
    Sentencia n(a.db, QStringLiteral("SELECT COUNT(*) FROM ") + q(Cabecera + tipo));
    return n.siguiente() ? qsizetype(n.entero(0)) : 0;
}

// What was sold less what it cost, before its format.
Numeros cifras_beneficio(const Ambito& a, const QString& tipo)
{
    if (beneficio_de_una_pasada(a, tipo)) {
        Numeros v;
        v.reserve(documentos(a, tipo));  // room for every document at once, not grown a few times over
        recorre_beneficio(a, tipo, [&v](std::int32_t doc, double x) { v.insert(QString::number(doc), x); });
        return v;
    }
    const int principal = vp().MonedaPrincipal;
    const bool con_albaranes = busca_tipo_documento(tipo) && busca_tipo_documento(tipo)->incluye_albaranes;
    const Numeros ventas = tipo == Tickets ? cifra_totales(a, tipo, false, vendido(tipo))
                                           : componente(a, tipo, QStringLiteral("Suma Neto"));
    // The cost as its column shows it.
    Numeros coste = costes(a, tipo, con_albaranes);
    for (double& x : coste)
        x = redondea_como(x, principal);
    return combina(ventas, coste, -1);
}

// The whole table in number order (a type that takes no delivery notes in).
std::vector<std::pair<qint64, double>> beneficio_en_orden(const Ambito& a, const QString& tipo)
{
    std::vector<std::pair<qint64, double>> r;
    r.reserve(std::size_t(documentos(a, tipo)));
    recorre_beneficio(a, tipo, [&r](std::int32_t doc, double x) { r.emplace_back(doc, x); });
    return r;
}

Valores beneficio(const Ambito& a, const QString& tipo)
{
    return con_formato(cifras_beneficio(a, tipo), importe);
}

// Paid instalments of invoices or notes in a treasury table, summed as stored.
Valores pagado(const Ambito& a, const QString& tabla)
{
    const auto s = sumas_tesoreria(a.db, tabla, {.campo = tabla_tesoreria_de(tabla).referencia, .clave = a.clave},
                                   {.pagado = true});
    return con_formato(s, [](const SumaTesoreria& x) { return importe(x.importe); });
}

// What a ticket collected: the amount handed over at the ticket's own decimals; not on account,
// never more than the ticket's total (change handed back is not collected).
Valores cobrado_ticket(const Ambito& a)
{
    struct Cobro {
        bool cuenta;
        double entrega;
    };
    QHash<QString, Cobro> cobros;
    por_filas(a,
              QStringLiteral("SELECT h.\"Numero\", h.\"Cuenta\", h.\"Entrega\", h.\"Moneda\" FROM ") + q(Cabecera + Tickets) +
                  QStringLiteral(" AS h") + a.filtro(QStringLiteral("h.\"Numero\"")),
              [&](const QString& k, const Sentencia& s) {
                  const double entrega = redondea_como(numero(s, 2), int(numero(s, 3)));
                  cobros.insert(k, {numero(s, 1) != 0, entrega});
              });
    if (a.clave && cobros.isEmpty())
        throw ErrorTPV(nerror::SinRegistroActual, QStringLiteral("No hay ningún registro activo"));
    const Numeros totales = componente(a, Tickets, QStringLiteral("Total"));
    Valores v;
    for (auto it = cobros.cbegin(); it != cobros.cend(); ++it) {
        double c = it->entrega;
        if (!it->cuenta) {
            const double total = totales.value(it.key());
            if (c - total > 0)
                c = total;
        }
        v.insert(it.key(), importe(c));
    }
    return v;
}

Valores pendiente(const Ambito& a, const QString& tipo, const QString& cobrado)
{
    return con_formato(combina(componente(a, tipo, QStringLiteral("Total")), valor_de(a, Cabecera + tipo, cobrado), -1),
                       importe);
}

Valores tickets_incluidos(const Ambito& a)
{
    Valores v;
    por_filas(a,
              QStringLiteral("SELECT t.\"Numero Factura\", t.\"Numero Ticket\" FROM \"Tickets en Facturas de Venta\" AS t") +
                  a.filtro(QStringLiteral("t.\"Numero Factura\"")) +
                  QStringLiteral(" ORDER BY t.\"Numero Factura\", t.\"Numero Ticket\""),
              [&](const QString& k, const Sentencia& s) {
                  QString& lista = v[k];
                  if (!lista.isEmpty())
                      lista += QLatin1Char(',');
                  lista += formatea(s.valor(1));
              });
    return v;
}

QList<Definicion> campos_documento(const QString& tipo)
{
    const TipoDocumento* t = busca_tipo_documento(tipo);
    const QString tesoreria = t ? t->tabla_tesoreria : QString();
    const bool venta = t && t->lado == LadoDocumento::Venta;
    const bool ticket = t && t->caja_y_dependiente;
    QList<Definicion> c;
    if (t && !venta && !tesoreria.isEmpty()) {
        c.append({QStringLiteral("Total Pagado"), Formato::Importe, [tesoreria](const Ambito& a) { return pagado(a, tesoreria); }});
        c.append({QStringLiteral("Pendiente Pago"), Formato::Importe,
                  [tipo](const Ambito& a) { return pendiente(a, tipo, QStringLiteral("Total Pagado")); }});
        return c;
    }
    const bool con_albaranes = t && t->incluye_albaranes;
    c.append({QStringLiteral("Coste"), Formato::Importe,
              [tipo, con_albaranes](const Ambito& a) { return coste(a, tipo, con_albaranes); }});
    c.append({QStringLiteral("Beneficio"), Formato::Importe, [tipo](const Ambito& a) { return beneficio(a, tipo); },
              [tipo](const Ambito& a) { return cifras_beneficio(a, tipo); },
              con_albaranes ? std::function<std::vector<std::pair<qint64, double>>(const Ambito&)>{}
                            : [tipo](const Ambito& a) { return beneficio_en_orden(a, tipo); }});
    if (ticket || (venta && !tesoreria.isEmpty())) {
        if (ticket)
            c.append({QStringLiteral("Total Cobrado"), Formato::Importe, cobrado_ticket});
        else
            c.append({QStringLiteral("Total Cobrado"), Formato::Importe,
                      [tesoreria](const Ambito& a) { return pagado(a, tesoreria); }});
        c.append({QStringLiteral("Pendiente Cobro"), Formato::Importe,
                  [tipo](const Ambito& a) { return pendiente(a, tipo, QStringLiteral("Total Cobrado")); }});
    }
    c.append({QStringLiteral("Total Cantidad"), Formato::Cantidad, [tipo](const Ambito& a) {
                  return con_formato(suma(a, sql_lineas(tipo, QStringLiteral("SUM(l.\"Cantidad\")"), a)), cantidad);
              }});
    c.append({QStringLiteral("Numero Lineas"), Formato::Cantidad, [tipo](const Ambito& a) {
                  return con_formato(suma(a, sql_lineas(tipo, QStringLiteral("COUNT(l.\"Linea\")"), a)), cantidad);
              }});
    // The invoices the cash close takes the counter's tickets into.
    const std::optional<EnlaceInclusion>& enlace = tipo_documento(Tickets).guarda.enlace;
    if (enlace && enlace->tipo_incluyente == tipo)
        c.append({QStringLiteral("Tickets Incluidos"), Formato::Lista, tickets_incluidos});
    return c;
}

// ---------------------------------------------------------------- articles and families

// How the lines of a document reach the records of a master table: the joins after the line
// table "l" and the key expression they are grouped by.
struct Origen {
    QString uniones;
    QString clave;
    QString tras_articulo;  // the joins from the article "a" on
};

const Origen DeArticulos{QStringLiteral(" JOIN \"Articulos\" AS a ON a.\"Referencia\" = l.\"Articulo\""),
                         QStringLiteral("a.\"Referencia\""), {}};
const QString AFamilias = QStringLiteral(" JOIN \"Familias\" AS f ON f.\"Codigo\" = a.\"Familia\"");
const Origen DeFamilias{DeArticulos.uniones + AFamilias, QStringLiteral("f.\"Codigo\""), AFamilias};

const QStringList Ventas{Tickets, TipoFacturasVenta, TipoAlbaranesVenta};
const QStringList VentasSinTickets{TipoFacturasVenta, TipoAlbaranesVenta};
const QStringList Compras{TipoFacturasCompra, TipoAlbaranesCompra};
const QStringList NotasVenta{TipoNotasVenta};
const QStringList NotasCompra{TipoNotasCompra};

struct SumaLineas {
    double cantidad = 0;
    double importe = 0;
};

// A line read, added a few lines later (see `lee_suma_lineas`).
struct LineaSumada {
    std::string texto;
    size_t clave = 0;  // the text's hash
    std::int32_t texto_leido = 0;  // the text's place among those met, once sought
    double cantidad = 0, importe = 0;
};

// A text's weights under the program's collation: two texts compare equal exactly when their
// weights are the same, so a hash of the weights matches codes as the collation does.
std::u32string pesos(std::string_view utf8)
{
    std::u32string r;
    r.reserve(utf8.size());
    auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* fin = p + utf8.size();
    while (p < fin)
        r.push_back(peso_caracter(detalle::lee_utf8(p, fin)));
    return r;
}

// The record of each article (the article itself, or its family: an article of a family that
// does not exist belongs to none), found by the text a line keeps for its article. The code index
// is unique under the collation, so a text equal to a code as stored is that article's; any other
// text meets its article's record through the weights of its reference, as the case-blind join
// would match it ("a1" for "A1").
class RegistrosArticulos {
public:
    RegistrosArticulos(const Ambito& a, const Origen& o)
    {
        Sentencia s(a.db, QStringLiteral("SELECT a.\"Referencia\", ") + o.clave + QStringLiteral(" FROM \"Articulos\" AS a") +
                              o.tras_articulo + QStringLiteral(" WHERE a.\"Referencia\" IS NOT NULL"));
        QHash<QString, std::int32_t> lugares;
        while (s.siguiente()) {
            const QString clave = texto_clave(s.valor(1));
            auto it = lugares.constFind(clave);
            if (it == lugares.cend()) {
                it = lugares.insert(clave, std::int32_t(claves_.size()));
                claves_.push_back(clave);
            }
            const std::string_view codigo = s.texto_utf8(0);
            const std::int32_t registro = *it;
            codigos_.append(codigo);
            fin_codigo_.push_back(std::uint32_t(codigos_.size()));
            registro_.push_back(registro);
            exactos_.busca(codigo, [registro] { return registro; });
        }
    }

    size_t cuantos() const { return claves_.size(); }
    const QString& clave(std::int32_t registro) const { return claves_[size_t(registro)]; }

    // The record of the article whose code is `texto`; -1 for none.
    std::int32_t de(std::string_view texto)
    {
        const std::int32_t r = exactos_.busca(texto, [] { return Ninguno; });
        if (r != Ninguno)
            return r;
        if (por_pesos_.empty())
            for (size_t i = 0; i < registro_.size(); ++i) {
                const std::uint32_t desde = i == 0 ? 0 : fin_codigo_[i - 1];
                por_pesos_.emplace(pesos(std::string_view(codigos_).substr(desde, fin_codigo_[i] - desde)), registro_[i]);
            }
        const auto it = por_pesos_.find(pesos(texto));
        return it == por_pesos_.end() ? -1 : it->second;
    }

private:
    static constexpr std::int32_t Ninguno = -2;  // a text not met yet that is no code as stored
    std::vector<QString> claves_;         // each record's key, once
    std::string codigos_;                 // every article's code, one after the other,
    std::vector<std::uint32_t> fin_codigo_;  // where each ends,
    std::vector<std::int32_t> registro_;  // and its record
    TablaPlana<std::string> exactos_;     // code as stored -> record; other texts met -> -2
    std::unordered_map<std::u32string, std::int32_t> por_pesos_;  // made at the first text of no code
};

// The quantities and net amounts of the lines of each document type, in order: each type's
// quantity enters the total at the quantity decimals, never cut to whole units (kilos and
// metres keep their fraction); amounts add at full precision, ticket lines without the tax
// their prices include.
QHash<QString, SumaLineas> lee_suma_lineas(const Ambito& a, const Origen& o, const QStringList& tipos)
{
    QHash<QString, SumaLineas> r;
    const int decimales = vp().DecimalesCantidades;
    std::optional<RegistrosArticulos> registros;
    for (const QString& tipo : tipos) {
        // One record: its lines through the article index. A window shows the field of each
        // record it moves to: the text put together once for each type and grouping.
        if (a.clave) {
            const QString& sql = texto_sql(std::make_tuple(tipo, o.clave, o.uniones), [&] {
                QString neto = QStringLiteral("l.\"Cantidad\" * l.\"Precio\" * (1 - l.\"Descuento\" / 100.0)");
                if (tipo_documento(tipo).precios_con_impuestos)
                    neto += QStringLiteral(" / (1 + l.\"IVA\" / 100.0)");
                return QStringLiteral("SELECT ") + o.clave + QStringLiteral(", SUM(l.\"Cantidad\"), SUM(") + neto +
                       QStringLiteral(") FROM ") + q(Lineas + tipo) + QStringLiteral(" AS l") + o.uniones +
                       a.filtro(o.clave) + QStringLiteral(" GROUP BY ") + o.clave;
            });
            por_filas(a, sql,
                      [&](const QString& k, const Sentencia& s) {
                          SumaLineas& t = r[k];
                          t.cantidad += redondea(numero(s, 1), decimales);
                          t.importe += numero(s, 2);
                      });
            continue;
        }
        // A whole table: the lines read in the order they are stored and added up by their
        // article text as stored (a million lines need no sort), each line's amount worked out
        // from its fields as the engine would; each text then meets its article's record. A
        // NULL figure adds nothing, as in SUM.
        const TipoDocumento& t = tipo_documento(tipo);
        Sentencia s(a.db, QStringLiteral("SELECT l.\"Articulo\", l.\"Cantidad\", l.\"Precio\", l.\"Descuento\", l.\"IVA\", "
                                         "l.rowid FROM ") + q(Lineas + tipo) + QStringLiteral(" AS l"));
        Importes importes(a.db, t, {1, 2, 3, 4, 5});
        TablaPlana<std::string> textos;
        std::vector<SumaLineas> por_texto;
        // Each line's text is sought half way through the look-ahead, once the slot it leads to
        // has come from memory, and the line added to its text's sums at its end, once they have
        // come too.
        Adelanto<LineaSumada, 16> pendientes;
        const auto busca = [&](LineaSumada& x) {
            x.texto_leido = textos.busca(x.texto, x.clave, [&] {
                por_texto.emplace_back();
                return std::int32_t(por_texto.size() - 1);
            });
            __builtin_prefetch(&por_texto[size_t(x.texto_leido)]);
        };
        const auto suma = [&](const LineaSumada& x) {
            SumaLineas& t = por_texto[size_t(x.texto_leido)];
            t.cantidad += x.cantidad;
            t.importe += x.importe;
        };
        while (s.siguiente()) {
            if (s.es_nulo(0))
                continue;
            LineaSumada& x = pendientes.siguiente(suma, busca);
            x.texto.assign(s.texto_utf8(0));
            x.clave = textos.anticipa(x.texto);
            x.cantidad = s.real(1);
            double precio;
            importes.de(s, precio, x.importe);
        }
        pendientes.acaba(suma, busca);
        if (por_texto.empty())
            continue;
        if (!registros)
            registros.emplace(a, o);
        std::vector<SumaLineas> por_registro(registros->cuantos());
        std::vector<bool> con_lineas(registros->cuantos(), false);
        textos.recorre([&](std::string_view texto, std::int32_t i) {
            const std::int32_t k = registros->de(texto);
            if (k < 0)
                return;
            por_registro[size_t(k)].cantidad += por_texto[size_t(i)].cantidad;
            por_registro[size_t(k)].importe += por_texto[size_t(i)].importe;
            con_lineas[size_t(k)] = true;
        });
        for (size_t k = 0; k < por_registro.size(); ++k) {
            if (!con_lineas[k])
                continue;
            SumaLineas& t = r[registros->clave(std::int32_t(k))];
            t.cantidad += redondea(por_registro[k].cantidad, decimales);
            t.importe += por_registro[k].importe;
        }
    }
    return r;
}

// The same, once per call: the quantity and the amount of a group come from one pass.
QHash<QString, SumaLineas> suma_lineas(const Ambito& a, const Origen& o, const QStringList& tipos)
{
    return a.una_vez(QStringLiteral("lineas ") + o.clave + QLatin1Char('|') + tipos.join(QLatin1Char('|')),
                     [&] { return lee_suma_lineas(a, o, tipos); });
}

Valores stock(const Ambito& a, const Origen& o, const QStringList& tipos)
{
    return con_formato(suma_lineas(a, o, tipos), [](const SumaLineas& s) { return cantidad(s.cantidad); });
}

Valores importe_lineas(const Ambito& a, const Origen& o, const QStringList& tipos)
{
    return con_formato(suma_lineas(a, o, tipos), [](const SumaLineas& s) { return importe(s.importe); });
}

// The same two as figures.
Numeros cifras_lineas(const Ambito& a, const Origen& o, const QStringList& tipos, bool cantidades)
{
    const QHash<QString, SumaLineas> sumas = suma_lineas(a, o, tipos);
    Numeros n;
    n.reserve(sumas.size());
    for (auto it = sumas.cbegin(); it != sumas.cend(); ++it)
        n.insert(it.key(), cantidades ? it->cantidad : it->importe);
    return n;
}

struct Ultima {
    QDate fecha;
    QVariant precio;
};

// The latest dated line of the invoices and then of the delivery notes of a group; a note of
// the same date as the invoice does not replace it.
QHash<QString, Ultima> ultima_linea(const Ambito& a, const Origen& o, const QStringList& tipos)
{
    return a.una_vez(QStringLiteral("ultima ") + o.clave + QLatin1Char('|') + tipos.join(QLatin1Char('|')), [&] {
        QHash<QString, Ultima> r;
        for (const QString& tipo : tipos) {
            const QString sql = QStringLiteral("SELECT ") + o.clave + QStringLiteral(", MAX(h.\"Fecha\"), l.\"Precio\" FROM ") +
                                q(Lineas + tipo) + QStringLiteral(" AS l JOIN ") + q(Cabecera + tipo) +
                                QStringLiteral(" AS h ON h.\"Numero\" = l.\"Numero\"") + o.uniones + a.filtro(o.clave) +
                                QStringLiteral(" GROUP BY ") + o.clave;
            por_filas(a, sql, [&](const QString& k, const Sentencia& s) {
                if (s.es_nulo(1))
                    return;
                const QDate fecha = QDate::fromString(s.valor(1).toString().left(10), Qt::ISODate);
                Ultima& u = r[k];
                if (!u.fecha.isValid() || fecha > u.fecha)
                    u = {fecha, s.es_nulo(2) ? QVariant() : QVariant(s.valor(2).toDouble())};
            });
        }
        return r;
    });
}

Valores fecha_ultima(const Ambito& a, const Origen& o, const QStringList& tipos)
{
    return con_formato(ultima_linea(a, o, tipos), [](const Ultima& u) { return formatea(QVariant(u.fecha)); });
}

// The article records with their stock, prices and tax rate.
struct Ficha {
    double stock = 0;
    double ultimo_precio = 0;
    double pvp1 = 0;
    double iva = 0;
};

QHash<QString, Ficha> fichas(const Ambito& a)
{
    return a.una_vez(QStringLiteral("fichas"), [&] {
        QHash<QString, Ficha> r;
        por_filas(a,
                  QStringLiteral("SELECT a.\"Referencia\", a.\"Stock\", a.\"Ultimo Precio Compra\", a.\"PVP 1\", t.\"IVA\" "
                                 "FROM \"Articulos\" AS a LEFT JOIN \"Tipos de Impuestos\" AS t ON t.\"Codigo\" = a.\"Tipo Impuesto\"") +
                      a.filtro(QStringLiteral("a.\"Referencia\"")),
                  [&](const QString& k, const Sentencia& s) {
                      r.insert(k, {numero(s, 1), numero(s, 2), numero(s, 3), numero(s, 4)});
                  });
        return r;
    });
}

const QString TablaArticulos = QStringLiteral("Articulos");
const QString TablaFamilias = QStringLiteral("Familias");

// The quantity and amount of each group of documents, in the order articles and families list
// them; the sales and purchase amounts take the table's own names.
QList<Definicion> sumas_por_grupo(const Origen& o, const QStringList& ventas, const QString& vendido,
                                  const QString& comprado)
{
    struct Grupo {
        QString stock;
        QString importe;
        QStringList tipos;
    };
    const Grupo grupos[] = {
        {QStringLiteral("Stock Vendido"), vendido, ventas},
        {QStringLiteral("Stock Comprado"), comprado, Compras},
        {QStringLiteral("Stock Notas Venta"), QStringLiteral("Importe Notas Venta"), NotasVenta},
        {QStringLiteral("Stock Notas Compra"), QStringLiteral("Importe Notas Compra"), NotasCompra},
    };
    QList<Definicion> r;
    for (const Grupo& g : grupos) {
        const QStringList tipos = g.tipos;
        r.append({g.stock, Formato::Cantidad, [o, tipos](const Ambito& a) { return stock(a, o, tipos); },
                  [o, tipos](const Ambito& a) { return cifras_lineas(a, o, tipos, true); }});
        r.append({g.importe, Formato::Importe, [o, tipos](const Ambito& a) { return importe_lineas(a, o, tipos); },
                  [o, tipos](const Ambito& a) { return cifras_lineas(a, o, tipos, false); }});
    }
    return r;
}

QList<Definicion> campos_articulo()
{
    const QString t = TablaArticulos;
    const Origen& o = DeArticulos;
    auto importe_de = [t](const Ambito& a, const char* nombre) { return valor_de(a, t, QString::fromUtf8(nombre)); };
    QList<Definicion> c{
        {QStringLiteral("Beneficio Actual"), Formato::Importe,
         [importe_de](const Ambito& a) {
             Numeros n = importe_de(a, "Importe Total Ventas");
             n = combina(n, importe_de(a, "Importe Total Compras"), -1);
             n = combina(n, importe_de(a, "Importe Notas Venta"), 1);
             n = combina(n, importe_de(a, "Importe Notas Compra"), -1);
             return con_formato(n, importe);
         }},
    };
    c += sumas_por_grupo(o, Ventas, QStringLiteral("Importe Total Ventas"), QStringLiteral("Importe Total Compras"));
    c += QList<Definicion>{
        {QStringLiteral("Fecha Ultima Venta"), Formato::Fecha, [o](const Ambito& a) { return fecha_ultima(a, o, VentasSinTickets); }},
        {QStringLiteral("Ultimo Precio Venta"), Formato::Precio,
         [o](const Ambito& a) {
             return con_formato(ultima_linea(a, o, VentasSinTickets), [](const Ultima& u) {
                 return u.precio.isNull() ? QString() : importe(u.precio.toDouble());
             });
         }},
        {QStringLiteral("Fecha Ultima Compra"), Formato::Fecha, [o](const Ambito& a) { return fecha_ultima(a, o, Compras); }},
        {QStringLiteral("Valor Ultimo"), Formato::Importe,
         [](const Ambito& a) {
             return con_formato(fichas(a), [](const Ficha& f) { return importe(f.stock * redondea_como(f.ultimo_precio, vp().MonedaPrincipal)); });
         }},
        {QStringLiteral("Coste Promedio"), Formato::Importe,
         [importe_de](const Ambito& a) {
             const Numeros compras = importe_de(a, "Importe Total Compras");
             const Numeros unidades = importe_de(a, "Stock Comprado");
             Numeros n;
             for (auto it = compras.cbegin(); it != compras.cend(); ++it) {
                 const double s = unidades.value(it.key());
                 n.insert(it.key(), s != 0 ? it.value() / s : 0.0);
             }
             return con_formato(n, importe);
         }},
        {QStringLiteral("Valor Promedio"), Formato::Importe,
         [importe_de](const Ambito& a) {
             Valores v;
             const auto f = fichas(a);
             const Numeros promedio = importe_de(a, "Coste Promedio");
             for (auto it = f.cbegin(); it != f.cend(); ++it)
                 v.insert(it.key(), importe(it->stock * promedio.value(it.key())));
             return v;
         }},
        {QStringLiteral("PVP1 con IVA"), Formato::Importe,
         [](const Ambito& a) {
             return con_formato(fichas(a), [](const Ficha& f) { return importe(f.pvp1 + f.pvp1 * f.iva / 100); });
         }},
    };
    return c;
}

QList<Definicion> campos_familia()
{
    const QString t = TablaFamilias;
    const Origen& o = DeFamilias;
    QList<Definicion> c{
        {QStringLiteral("Saldo Actual"), Formato::Importe,
         [t](const Ambito& a) {
             Numeros n = valor_de(a, t, QStringLiteral("Importe Vendido"));
             n = combina(n, valor_de(a, t, QStringLiteral("Importe Notas Venta")), 1);
             n = combina(n, valor_de(a, t, QStringLiteral("Importe Comprado")), -1);
             n = combina(n, valor_de(a, t, QStringLiteral("Importe Notas Compra")), -1);
             return con_formato(n, importe);
         }},
    };
    c += sumas_por_grupo(o, VentasSinTickets, QStringLiteral("Importe Vendido"), QStringLiteral("Importe Comprado"));
    c += QList<Definicion>{
        {QStringLiteral("Fecha Ultima Venta"), Formato::Fecha, [o](const Ambito& a) { return fecha_ultima(a, o, VentasSinTickets); }},
        {QStringLiteral("Fecha Ultima Compra"), Formato::Fecha, [o](const Ambito& a) { return fecha_ultima(a, o, Compras); }},
    };
    return c;
}

// ---------------------------------------------------------------- customers, zones and suppliers

// How the rows of a document or treasury table reach the records of a party table: the joins
// after the row table "d" and the key expression they are grouped by.
struct Parte {
    QString campo;    // the row's party field
    QString uniones;
    QString clave;
    QString campo_zona;  // the party's field that holds the record's code (the customer's "Zona")

    // The same grouping, as the treasury store takes it.
    GrupoTesoreria grupo(const Ambito& a) const
    {
        if (campo_zona.isEmpty())
            return {.campo = campo, .clave = a.clave};
        return {.campo_tercero = campo_zona, .tabla_grupo = QStringLiteral("Zonas"), .clave = a.clave};
    }
};

const Parte DeClientes{QStringLiteral("Cliente"), {}, QStringLiteral("d.\"Cliente\"")};
// A row counts for the zone its customer has now; a row of a missing customer, of a customer
// without zone or of a zone "Zonas" no longer holds belongs to no zone.
const Parte DeZonas{QStringLiteral("Cliente"),
                    QStringLiteral(" JOIN \"Clientes\" AS c ON c.\"Codigo\" = d.\"Cliente\""
                                   " JOIN \"Zonas\" AS z ON z.\"Codigo\" = c.\"Zona\""),
                    QStringLiteral("z.\"Codigo\""), QStringLiteral("Zona")};
const Parte DeProveedores{QStringLiteral("Proveedor"), {}, QStringLiteral("d.\"Proveedor\"")};

QString sql_parte(const Ambito& a, const Parte& p, const QString& columnas, const QString& tabla, const QString& condicion = {})
{
    QString sql = QStringLiteral("SELECT ") + p.clave + QStringLiteral(", ") + columnas + QStringLiteral(" FROM ") + q(tabla) +
                  QStringLiteral(" AS d") + p.uniones;
    if (!condicion.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicion;
    return sql + a.filtro(p.clave, condicion.isEmpty());
}

// An amount kept in currency `moneda` in the principal currency, rounded to `decimales` as its
// display text shows it; 0 when the principal currency is neither pesetas nor euros.
double en_principal(double x, int moneda, int decimales)
{
    bool valido = true;
    const double r = a_moneda_principal(x, moneda, &valido);
    return valido ? redondea(r, decimales) : 0.0;
}

// A document's total in the principal currency at the decimals of document totals: the total
// its header keeps, or the engine's when the header has none yet.
double total_principal(const Ambito& a, const QString& tipo, const Sentencia& s, int numero_col)
{
    const auto doc = static_cast<std::int32_t>(s.valor(numero_col).toLongLong());
    if (s.es_nulo(numero_col + 1)) {
        const TotalesDocumento t = calcula_totales_documento(a.db, tipo, doc);
        return cifra_principal(t.total, t.moneda, TotalDocumento);
    }
    return en_principal(numero(s, numero_col + 1), int(numero(s, numero_col + 2)), vp().DecimalesTotal);
}

const QString ColumnasTotal = QStringLiteral("d.\"Numero\", d.\"Total Documento\", d.\"Moneda\"");

struct Cifra {
    qint64 filas = 0;
    double suma = 0;
};
using Cifras = QHash<QString, Cifra>;

// The documents of each party: how many and the sum of their totals.
Cifras documentos(const Ambito& a, const Parte& p, const QString& tipo)
{
    return a.una_vez(QStringLiteral("documentos ") + p.clave + QLatin1Char('|') + tipo, [&] {
        Cifras r;
        por_filas(a, sql_parte(a, p, ColumnasTotal, Cabecera + tipo), [&](const QString& k, const Sentencia& s) {
            Cifra& c = r[k];
            ++c.filas;
            c.suma += total_principal(a, tipo, s, 1);
    });
    return r;
    });
}

// The paid instalments of each party in a treasury table.
Cifras pagados(const Ambito& a, const Parte& p, const QString& tabla)
{
    return a.una_vez(QStringLiteral("pagados ") + p.clave + QLatin1Char('|') + tabla, [&] {
        const auto s = sumas_tesoreria(a.db, tabla, p.grupo(a), {.pagado = true});
        Cifras r;
        for (auto it = s.cbegin(); it != s.cend(); ++it)
            r.insert(it.key(), {it->filas, it->principal});
        return r;
    });
}

struct CifraTickets {
    qint64 filas = 0;
    double total = 0;
    double cobrado = 0;
};

// The tickets of each party: how many, their totals and what they collected, in the principal
// currency. A ticket collects the amount handed over, never more than its total (change handed
// back is not a payment).
QHash<QString, CifraTickets> tickets_de(const Ambito& a, const Parte& p)
{
    return a.una_vez(QStringLiteral("tickets ") + p.clave, [&] {
        QHash<QString, CifraTickets> r;
        const int decimales = vp().DecimalesTotal;
        por_filas(a, sql_parte(a, p, ColumnasTotal + QStringLiteral(", d.\"Entrega\""), Cabecera + Tickets),
                  [&](const QString& k, const Sentencia& s) {
                      const double total = total_principal(a, Tickets, s, 1);
                      const double entrega = en_principal(numero(s, 4), int(numero(s, 3)), decimales);
                      CifraTickets& t = r[k];
                      ++t.filas;
                      t.total += total;
                      t.cobrado += entrega - total > 0 ? total : entrega;
                  });
        return r;
    });
}

Valores cuentas(const Cifras& c)
{
    return con_formato(c, [](const Cifra& x) { return formatea(QVariant(x.filas)); });
}

Valores sumas(const Cifras& c)
{
    return con_formato(c, [](const Cifra& x) { return importe(x.suma); });
}

// The first or the last invoice of each party by date; among invoices of one date the lowest
// number.
Valores factura_extrema(const Ambito& a, const Parte& p, const QString& tipo, bool ultima, bool fecha)
{
    // The date and the amount come from one pass.
    struct Extrema {
        Valores fecha, importe;
    };
    const Extrema e = a.una_vez(
        QStringLiteral("extrema ") + p.clave + QLatin1Char('|') + tipo + (ultima ? QStringLiteral("|ultima") : QString()), [&] {
            Extrema r;
            const QString sql = sql_parte(a, p, ColumnasTotal + QStringLiteral(", d.\"Fecha\""), Cabecera + tipo) +
                                QStringLiteral(" ORDER BY ") + p.clave + QStringLiteral(", d.\"Fecha\"") +
                                (ultima ? QStringLiteral(" DESC") : QString()) + QStringLiteral(", d.\"Numero\"");
            por_filas(a, sql, [&](const QString& k, const Sentencia& s) {
                if (r.fecha.contains(k))
                    return;
                r.fecha.insert(k, s.es_nulo(4) ? QString()
                                               : formatea(QVariant(QDate::fromString(s.valor(4).toString().left(10), Qt::ISODate))));
                r.importe.insert(k, importe(total_principal(a, tipo, s, 1)));
            });
            return r;
        });
    return fecha ? e.fecha : e.importe;
}

// The figures of customers, zones or suppliers: a document total per document type, the paid
// instalments of its treasury table, and the first and last invoice.
struct GrupoParte {
    QString documentos;  // "Facturas", "Notas"
    QString tipo;
    QString cuenta_pagos;  // "Nº Total Recibos", ...
    QString importe_pagos;
    QString tabla_pagos;
};

QList<Definicion> campos_parte(const QString& tabla, const Parte& p, const QString& facturas, bool tickets,
                               const QList<GrupoParte>& grupos)
{
    QList<Definicion> c{
        {QStringLiteral("Saldo Actual"), Formato::Importe,
         [tabla, p, tickets, grupos](const Ambito& a) {
             // One customer's or supplier's: the one aggregate of its kept totals and paid rows.
             if (a.clave && p.campo_zona.isEmpty())
                 return Valores{{texto_clave(*a.clave), importe(saldo_tercero(a.db, tabla, numero_documento(*a.clave)))}};
             // The two ticket terms come from one pass over the tickets, each at its display.
             Numeros n;
             if (tickets) {
                 const auto t = tickets_de(a, p);
                 for (auto it = t.cbegin(); it != t.cend(); ++it)
                     n.insert(it.key(), redondea_como(it->total, vp().MonedaPrincipal) - redondea_como(it->cobrado, vp().MonedaPrincipal));
             }
             for (const GrupoParte& g : grupos) {
                 n = combina(n, valor_de(a, tabla, QStringLiteral("Importe Total ") + g.documentos), 1);
                 n = combina(n, valor_de(a, tabla, g.importe_pagos), -1);
             }
             return con_formato(n, importe);
         }},
    };
    if (tickets) {
        c.append({QString::fromUtf8("Nº Total Tickets"), Formato::Cuenta, [p](const Ambito& a) {
                      return con_formato(tickets_de(a, p), [](const CifraTickets& t) { return formatea(QVariant(t.filas)); });
                  }});
        c.append({QStringLiteral("Importe Total Tickets"), Formato::Importe, [p](const Ambito& a) {
                      return con_formato(tickets_de(a, p), [](const CifraTickets& t) { return importe(t.total); });
                  }});
        c.append({QStringLiteral("Importe Cobrado en Tickets"), Formato::Importe, [p](const Ambito& a) {
                      return con_formato(tickets_de(a, p), [](const CifraTickets& t) { return importe(t.cobrado); });
                  }});
    }
    for (const GrupoParte& g : grupos) {
        const QString tipo = g.tipo;
        const QString pagos = g.tabla_pagos;
        const auto docs = [p, tipo](const Ambito& a) { return documentos(a, p, tipo); };
        const auto pag = [p, pagos](const Ambito& a) { return pagados(a, p, pagos); };
        c.append({QString::fromUtf8("Nº Total ") + g.documentos, Formato::Cuenta, [docs](const Ambito& a) { return cuentas(docs(a)); }});
        c.append({QStringLiteral("Importe Total ") + g.documentos, Formato::Importe, [docs](const Ambito& a) { return sumas(docs(a)); }});
        c.append({g.cuenta_pagos, Formato::Cuenta, [pag](const Ambito& a) { return cuentas(pag(a)); }});
        c.append({g.importe_pagos, Formato::Importe, [pag](const Ambito& a) { return sumas(pag(a)); }});
    }
    for (const bool ultima : {true, false}) {
        const QString cual = ultima ? QStringLiteral(" Ultima Factura") : QStringLiteral(" Primera Factura");
        c.append({QStringLiteral("Fecha") + cual, Formato::Fecha,
                  [p, facturas, ultima](const Ambito& a) { return factura_extrema(a, p, facturas, ultima, true); }});
        c.append({QStringLiteral("Importe") + cual, Formato::Precio,
                  [p, facturas, ultima](const Ambito& a) { return factura_extrema(a, p, facturas, ultima, false); }});
    }
    return c;
}

const QString TablaClientes = QStringLiteral("Clientes");
const QString TablaZonas = QStringLiteral("Zonas");
const QString TablaProveedores = QStringLiteral("Proveedores");

QList<GrupoParte> grupos_venta()
{
    return {{QStringLiteral("Facturas"), TipoFacturasVenta, QString::fromUtf8("Nº Total Recibos"),
             QStringLiteral("Importe Total Recibos"), tipo_documento(TipoFacturasVenta).tabla_tesoreria},
            {QStringLiteral("Notas"), TipoNotasVenta, QString::fromUtf8("Nº Total Cobros de Notas"),
             QStringLiteral("Importe Total Cobros de Notas"), tipo_documento(TipoNotasVenta).tabla_tesoreria}};
}

QList<Definicion> campos_cliente()
{
    return campos_parte(TablaClientes, DeClientes, TipoFacturasVenta, true, grupos_venta());
}

QList<Definicion> campos_zona()
{
    return campos_parte(TablaZonas, DeZonas, TipoFacturasVenta, false, grupos_venta());
}

QList<Definicion> campos_proveedor()
{
    return campos_parte(TablaProveedores, DeProveedores, TipoFacturasCompra, false,
                        {{QStringLiteral("Facturas"), TipoFacturasCompra, QString::fromUtf8("Nº Total Pagos"),
                          QStringLiteral("Importe Total Pagos"), tipo_documento(TipoFacturasCompra).tabla_tesoreria},
                         {QStringLiteral("Notas"), TipoNotasCompra, QString::fromUtf8("Nº Total Pagos de Notas"),
                          QStringLiteral("Importe Total Pagos de Notas"), tipo_documento(TipoNotasCompra).tabla_tesoreria}});
}

// ---------------------------------------------------------------- the tables

struct Tabla {
    QString clave;  // the key field, the first index
    QList<Definicion> campos;
    QStringList nombres;
};

const QHash<QString, Tabla>& tablas()
{
    static const QHash<QString, Tabla> t = [] {
        QHash<QString, Tabla> r;
        auto anade = [&r](const QString& tabla, const QString& clave, QList<Definicion> campos) {
            Tabla x{clave, std::move(campos), {}};
            for (const Definicion& c : x.campos)
                x.nombres.append(c.nombre);
            r.insert(tabla, std::move(x));
        };
        for (const QString& tipo : {TipoPresupuestosVenta, TipoFacturasProForma, TipoPedidosClientes, TipoAlbaranesVenta,
                                    Tickets, TipoFacturasVenta, TipoNotasVenta, TipoFacturasCompra, TipoNotasCompra}) {
            const TipoDocumento& t = tipo_documento(tipo);
            anade(t.cabecera, t.campo_numero, campos_documento(tipo));
        }
        anade(TablaArticulos, QStringLiteral("Referencia"), campos_articulo());
        anade(TablaFamilias, QStringLiteral("Codigo"), campos_familia());
        anade(TablaClientes, QStringLiteral("Codigo"), campos_cliente());
        anade(TablaZonas, QStringLiteral("Codigo"), campos_zona());
        anade(TablaProveedores, QStringLiteral("Codigo"), campos_proveedor());
        anade(QStringLiteral("Representantes"), QStringLiteral("Codigo"), campos_representante());
        anade(QStringLiteral("Cajas"), QStringLiteral("Codigo"), campos_caja());
        anade(QStringLiteral("Dependientes"), QStringLiteral("Codigo"), campos_dependiente());
        return r;
    }();
    return t;
}

const Definicion* campo(const QString& tabla, const QString& nombre)
{
    const auto it = tablas().constFind(tabla);
    if (it == tablas().cend())
        return nullptr;
    for (const Definicion& c : it->campos)
        if (c.nombre == nombre)
            return &c;
    return nullptr;
}

Valores evalua(const Ambito& a, const QString& tabla, const QString& nombre)
{
    const Definicion* c = campo(tabla, nombre);
    if (!c)
        return {};
    return a.una_vez(QStringLiteral("campo ") + tabla + QLatin1Char('|') + nombre, [&] { return c->calcula(a); });
}

}  // namespace campos

using namespace campos;

const QStringList& campos_calculados(const QString& tabla)
{
    static const QStringList ninguno;
    const auto it = tablas().constFind(tabla);
    return it == tablas().cend() ? ninguno : it->nombres;
}

QString valor_campo_calculado(QSqlDatabase db, const QString& tabla, const QVariant& clave, const QString& nombre)
{
    const Definicion* c = campo(tabla, nombre);
    if (!c)
        return {};
    QVariant k = clave;
    if (tabla != TablaArticulos)
        k = QVariant(qlonglong(numero_documento(clave)));
    else
        k = QVariant(clave.toString());
    Memo memo;
    const Valores v = evalua(Ambito{std::move(db), k, &memo}, tabla, nombre);
    return v.isEmpty() ? cero(c->formato) : v.cbegin().value();
}

QList<ValorCalculado> valores_campo_calculado(QSqlDatabase db, const QString& tabla, const QString& nombre)
{
    return valores_campos_calculados(std::move(db), tabla, QStringList{nombre}).first();
}

namespace {

// A field given as figures: an amount's or a quantity's that has them.
bool da_cifras(const Definicion& c)
{
    return c.cifras && (c.formato == Formato::Importe || c.formato == Formato::Cantidad);
}

// How a figure of such a field shows: rounded as its format rounds it, then its text.
struct FormaCifra {
    std::function<double(double)> redondea;
    QString (*forma)(double);
};

FormaCifra forma_cifra(const Definicion& c)
{
    const int tipo = c.formato == Formato::Importe ? int(vp().MonedaPrincipal) : int(Cantidades);
    return {[tipo](double x) { return redondea_como(x, tipo); }, c.formato == Formato::Importe ? &importe : &cantidad};
}

}  // namespace

QList<ValoresCampo> valores_campos_por_clave(QSqlDatabase db, const QString& tabla, const QStringList& nombres)
{
    QList<ValoresCampo> r(nombres.size());
    QList<const Definicion*> definiciones;
    for (const QString& n : nombres)
        definiciones.append(campo(tabla, n));
    Memo memo;
    const Ambito todos{db, std::nullopt, &memo};
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        const Definicion* c = definiciones.at(i);
        if (!c)
            continue;
        if (!da_cifras(*c)) {
            r[i] = {evalua(todos, tabla, nombres.at(i)), cero(c->formato)};
            continue;
        }
        const FormaCifra f = forma_cifra(*c);
        ValoresCampo& v = r[i];
        v.vacio = cero(c->formato);
        v.cifras = c->cifras(todos);
        v.redondea = f.redondea;
        v.forma = f.forma;
    }
    return r;
}

QList<QList<ValorCalculado>> valores_campos_calculados(QSqlDatabase db, const QString& tabla, const QStringList& nombres)
{
    QList<QList<ValorCalculado>> r(nombres.size());
    // The names whose pass gives the table in key order are written out as it comes; the others
    // are looked up by each record's key.
    QStringList por_clave;
    QList<qsizetype> sitio;
    Memo memo;
    const Ambito todos{db, std::nullopt, &memo};
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        const Definicion* c = campo(tabla, nombres.at(i));
        if (!c)
            continue;
        if (!c->en_orden || !da_cifras(*c)) {
            por_clave << nombres.at(i);
            sitio << i;
            continue;
        }
        const FormaCifra f = forma_cifra(*c);
        const std::vector<std::pair<qint64, double>> filas = c->en_orden(todos);
        QList<ValorCalculado>& lista = r[i];
        lista.reserve(qsizetype(filas.size()));
        for (const auto& [clave, cifra] : filas)
            lista.append({QVariant(qlonglong(clave)), f.forma(f.redondea(cifra))});
    }
    if (por_clave.isEmpty())
        return r;
    const QList<ValoresCampo> valores = valores_campos_por_clave(db, tabla, por_clave);
    QList<QVariant> claves;
    const QString clave = q(tablas().value(tabla).clave);
    Sentencia s(db, QStringLiteral("SELECT ") + clave + QStringLiteral(" FROM ") + q(tabla) + QStringLiteral(" ORDER BY ") +
                        clave);
    while (s.siguiente())
        claves.append(s.valor(0));
    for (qsizetype j = 0; j < por_clave.size(); ++j) {
        QList<ValorCalculado>& lista = r[sitio.at(j)];
        lista.reserve(claves.size());
        const ValoresCampo& v = valores.at(j);
        for (const QVariant& k : claves)
            lista.append({k, v.de(texto_clave(k))});
    }
    return r;
}

}  // namespace tpv

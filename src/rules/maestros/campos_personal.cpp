// Calculated fields of sales agents, tills and shop assistants: figures over the documents and
// the treasury rows that carry the record's code in one of their fields.
#include "rules/maestros/campos_internos.h"
#include "rules/documentos/tipos_documento.h"

#include "rules/numeros/conversiones.h"
#include "rules/tesoreria/tesoreria.h"
#include "rules/documentos/totales.h"

#include "base/variables.h"
#include "data/valores.h"

#include <QDate>

namespace tpv::campos {

namespace {

const QString Cabecera = QStringLiteral("Cabecera ");
const QString Tickets = QString::fromLatin1(TipoTickets);
const QString& FacturasVenta = TipoFacturasVenta;
const QString& NotasVenta = TipoNotasVenta;

// Rows counted and their amounts added, in the principal currency, by record.
struct Filas {
    int filas = 0;
    double importe = 0;
    double comision = 0;
};
using PorRegistro = QHash<QString, Filas>;

// The rows of a treasury table whose `campo` holds the record's code, each in the principal
// currency; with `pagados` only those whose "Estado" is "Pagado".
PorRegistro tesoreria(const Ambito& a, const QString& tabla, const QString& campo, bool pagados)
{
    const QString que = QStringLiteral("tesoreria ") + tabla + QLatin1Char('|') + campo +
                        (pagados ? QStringLiteral("|pagados") : QString());
    return a.una_vez(que, [&] {
        FiltroTesoreria filtro;
        if (pagados)
            filtro.pagado = true;
        const auto s = sumas_tesoreria(a.db, tabla, {.campo = campo, .clave = a.clave}, filtro);
        PorRegistro r;
        for (auto it = s.cbegin(); it != s.cend(); ++it)
            r.insert(it.key(), {int(it->filas), it->principal});
        return r;
    });
}

// The documents of type `tipo` whose header `campo` holds the record's code, with their totals
// and their agent's commissions in the principal currency.
PorRegistro documentos(const Ambito& a, const QString& tipo, const QString& campo)
{
    return a.una_vez(QStringLiteral("documentos ") + tipo + QLatin1Char('|') + campo, [&] {
        const QString c = QStringLiteral("h.") + q(campo);
        QList<QPair<QString, std::int32_t>> docs;
        por_filas(a,
                  QStringLiteral("SELECT ") + c + QStringLiteral(", h.\"Numero\" FROM ") + q(Cabecera + tipo) +
                      QStringLiteral(" AS h") + a.filtro(c),
                  [&](const QString& k, const Sentencia& s) { docs.append({k, std::int32_t(numero(s, 1))}); });
        // A document's total and commission, as their components show them, from one computation of
        // its totals: for every document of the type in one pass when the whole table is asked for.
        struct Cifras {
            double total = 0;
            double comision = 0;
        };
        auto cifras = [](const TotalesDocumento& t) {
            return Cifras{cifra_principal(t.total, t.moneda, TotalDocumento), cifra_principal(t.comision, t.moneda, vp().MonedaPrincipal)};
        };
        QHash<std::int32_t, Cifras> todos;
        if (!a.clave)
            recorre_totales(a.db, tipo,
                            [&](std::int32_t doc, const TotalesDocumento& t) { todos.insert(doc, cifras(t)); });
        PorRegistro r;
        for (const auto& [k, doc] : docs) {
            const Cifras c = a.clave ? cifras(calcula_totales_documento(a.db, tipo, doc)) : todos.value(doc);
            Filas& f = r[k];
            ++f.filas;
            f.importe += c.total;
            f.comision += c.comision;
        }
        return r;
    });
}

Valores cuenta(const PorRegistro& r)
{
    return con_formato(r, [](const Filas& f) { return QString::number(f.filas); });
}

Valores suma_importes(const PorRegistro& r)
{
    return con_formato(r, [](const Filas& f) { return importe(f.importe); });
}

Valores suma_comisiones(const PorRegistro& r)
{
    return con_formato(r, [](const Filas& f) { return importe(f.comision); });
}

// The document of each record with the latest (or earliest) "Fecha"; an empty date sorts first.
// Its total in the principal currency comes with it, from the total its header keeps.
struct Extremo {
    QDate fecha;
    std::int32_t numero = 0;
    double total = 0;
};

QHash<QString, Extremo> extremo(const Ambito& a, const QString& tipo, const QString& campo, bool ultimo)
{
    const QString que = QStringLiteral("extremo ") + tipo + QLatin1Char('|') + campo + (ultimo ? QStringLiteral("|ultimo") : QString());
    return a.una_vez(que, [&] {
        const QString c = QStringLiteral("h.") + q(campo);
        QHash<QString, Extremo> r;
        // The bare columns come from the row that holds the maximum or minimum.
        por_filas(a,
                  QStringLiteral("SELECT ") + c +
                      QStringLiteral(", h.\"Numero\", h.\"Total Documento\", h.\"Moneda\", ") +
                      (ultimo ? QStringLiteral("MAX") : QStringLiteral("MIN")) +
                      QStringLiteral("(COALESCE(h.\"Fecha\", '')) FROM ") + q(Cabecera + tipo) + QStringLiteral(" AS h") +
                      a.filtro(c) + QStringLiteral(" GROUP BY ") + c,
                  [&](const QString& k, const Sentencia& s) {
                      r.insert(k, {QDate::fromString(s.valor(4).toString().left(10), Qt::ISODate), std::int32_t(numero(s, 1)),
                                   total_principal(a, tipo, s, 1)});
                  });
        return r;
    });
}

Valores fecha_extremo(const Ambito& a, const QString& tipo, const QString& campo, bool ultimo)
{
    return con_formato(extremo(a, tipo, campo, ultimo),
                       [](const Extremo& e) { return es_fecha_vacia(e.fecha) ? QString() : formatea(QVariant(e.fecha)); });
}

Valores total_extremo(const Ambito& a, const QString& tipo, const QString& campo, bool ultimo)
{
    return con_formato(extremo(a, tipo, campo, ultimo), [](const Extremo& e) { return importe(e.total); });
}

// "Saldo Actual": other names of the same table, each with its sign, at their shown cents.
Definicion saldo(const QString& tabla, const QList<QPair<QString, double>>& terminos)
{
    return {QStringLiteral("Saldo Actual"), Formato::Importe, [=](const Ambito& a) {
                Numeros n;
                for (const auto& [nombre, signo] : terminos)
                    n = combina(n, valor_de(a, tabla, nombre), signo);
                return con_formato(n, importe);
            }};
}

// The count and amount names of a set of documents.
void anade_documentos(QList<Definicion>& c, const QString& cuenta_nombre, const QString& importe_nombre,
                      const QString& tipo, const QString& campo)
{
    c.append({cuenta_nombre, Formato::Cuenta, [=](const Ambito& a) { return cuenta(documentos(a, tipo, campo)); }});
    c.append({importe_nombre, Formato::Importe,
              [=](const Ambito& a) { return suma_importes(documentos(a, tipo, campo)); }});
}

// The count and amount names of a set of treasury rows.
void anade_tesoreria(QList<Definicion>& c, const QString& cuenta_nombre, const QString& importe_nombre,
                     const QString& tabla, const QString& campo, bool pagados)
{
    c.append({cuenta_nombre, Formato::Cuenta,
              [=](const Ambito& a) { return cuenta(tesoreria(a, tabla, campo, pagados)); }});
    c.append({importe_nombre, Formato::Importe,
              [=](const Ambito& a) { return suma_importes(tesoreria(a, tabla, campo, pagados)); }});
}

}  // namespace

QList<Definicion> campos_representante()
{
    const QString r = QStringLiteral("Representante");
    auto comisiones = [r](const QString& tipo) {
        return [=](const Ambito& a) { return suma_comisiones(documentos(a, tipo, r)); };
    };
    QList<Definicion> c{saldo(QStringLiteral("Representantes"), {{QStringLiteral("Importe Comisiones Facturas"), 1},
                                                                  {QStringLiteral("Importe Comisiones Notas"), 1},
                                                                  {QStringLiteral("Importe Total Pagos"), -1}})};
    anade_documentos(c, QStringLiteral("Nº Total Facturas"), QStringLiteral("Importe Total Facturas"), FacturasVenta, r);
    c.append({QStringLiteral("Importe Comisiones Facturas"), Formato::Importe, comisiones(FacturasVenta)});
    anade_tesoreria(c, QStringLiteral("Nº Total Pagos"), QStringLiteral("Importe Total Pagos"),
                    QStringLiteral("Pagos a Representantes"), r, true);
    anade_documentos(c, QStringLiteral("Nº Total Notas"), QStringLiteral("Importe Total Notas"), NotasVenta, r);
    c += QList<Definicion>{
        {QStringLiteral("Importe Comisiones Notas"), Formato::Importe, comisiones(NotasVenta)},
        {QStringLiteral("Fecha Ultima Factura"), Formato::Fecha,
         [r](const Ambito& a) { return fecha_extremo(a, FacturasVenta, r, true); }},
        {QStringLiteral("Importe Ultima Factura"), Formato::Precio,
         [r](const Ambito& a) { return total_extremo(a, FacturasVenta, r, true); }},
        {QStringLiteral("Comision Ultima Factura"), Formato::Precio,
         [r](const Ambito& a) {
             return con_formato(extremo(a, FacturasVenta, r, true), [&](const Extremo& e) {
                 return importe(a_doble(total_documento_moneda(a.db, FacturasVenta, e.numero)));
             });
         }},
    };
    return c;
}

QList<Definicion> campos_caja()
{
    const QString k = QStringLiteral("Caja");
    QList<Definicion> c{saldo(QStringLiteral("Cajas"), {{QStringLiteral("Importe Total Recibos"), 1},
                                                         {QStringLiteral("Importe Total Ingresos"), 1},
                                                         {QStringLiteral("Importe Total Cobros Notas Venta"), 1},
                                                         {QStringLiteral("Importe Total Pagos a Proveedores"), -1},
                                                         {QStringLiteral("Importe Total Pagos a Representantes"), -1},
                                                         {QStringLiteral("Importe Total Pagos a Dependientes"), -1},
                                                         {QStringLiteral("Importe Total Gastos"), -1},
                                                         {QStringLiteral("Importe Total Pagos Notas Compra"), -1}})};
    anade_documentos(c, QStringLiteral("Nº Total Tickets"), QStringLiteral("Importe Total Tickets"), Tickets, k);
    struct Tesoreria {
        const char* nombre;
        const char* tabla;
        bool pagados;
    };
    const Tesoreria filas[] = {
        {"Recibos", "Recibos de Clientes", true},
        {"Ingresos", "Ingresos", false},
        {"Pagos a Proveedores", "Pagos a Proveedores", true},
        {"Pagos a Representantes", "Pagos a Representantes", true},
        {"Pagos a Dependientes", "Pagos a Dependientes", true},
        {"Gastos", "Gastos", false},
        {"Cobros Notas Venta", "Cobros de Notas de Venta", true},
        {"Pagos Notas Compra", "Pagos de Notas de Compra", true},
    };
    for (const Tesoreria& f : filas) {
        const QString nombre = QString::fromUtf8(f.nombre);
        anade_tesoreria(c, QStringLiteral("Nº Total ") + nombre, QStringLiteral("Importe Total ") + nombre,
                        QString::fromUtf8(f.tabla), k, f.pagados);
    }
    return c;
}

QList<Definicion> campos_dependiente()
{
    const QString k = QStringLiteral("Dependiente");
    QList<Definicion> c{saldo(QStringLiteral("Dependientes"),
                              {{QStringLiteral("Importe Total Tickets"), 1}, {QStringLiteral("Importe Total Pagos"), -1}})};
    anade_documentos(c, QStringLiteral("Nº Total Tickets"), QStringLiteral("Importe Total Tickets"), Tickets, k);
    anade_tesoreria(c, QStringLiteral("Nº Total Pagos"), QStringLiteral("Importe Total Pagos"),
                    QStringLiteral("Pagos a Dependientes"), k, true);
    const struct {
        const char* fecha;
        const char* importe;
        bool ultimo;
    } extremos[] = {{"Fecha Ultimo Ticket", "Importe Ultimo Ticket", true}, {"Fecha Primer Ticket", "Importe Primer Ticket", false}};
    for (const auto& e : extremos) {
        const bool ultimo = e.ultimo;
        c.append({QString::fromUtf8(e.fecha), Formato::Fecha,
                  [k, ultimo](const Ambito& a) { return fecha_extremo(a, Tickets, k, ultimo); }});
        c.append({QString::fromUtf8(e.importe), Formato::Precio,
                  [k, ultimo](const Ambito& a) { return total_extremo(a, Tickets, k, ultimo); }});
    }
    return c;
}

}  // namespace tpv::campos

#include "banco_facturacion.h"

#include "base/variables.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/maestros/condiciones_tercero.h"
#include "rules/operaciones/facturacion_albaranes.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"
#include "rules/numeros/redondeo.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <stdexcept>

namespace tpv::banco {

namespace {

std::uint64_t leido = 0;  // what was read, so that no read is optimised away

// Far beyond every generated number, and apart from the numbers the other benches write: the
// notes, and the invoices the runs write. The customers are written with codes no generated one
// has, so that each has only the benchmark's notes pending.
constexpr qint64 Primero = 940000001;
constexpr qint64 Ultimo = Primero + 999999;
constexpr qint64 PrimerCliente = 94000001;
constexpr int LineasAlbaran = 5;
const QDate Fecha(2024, 5, 1);

const TipoDocumento& albaranes() { return tipo_documento(TipoAlbaranesVenta); }
const TipoDocumento& facturas() { return tipo_documento(TipoFacturasVenta); }

void borra(QSqlDatabase db)
{
    Transaccion tr(db);
    for (const TipoDocumento* t : {&albaranes(), &facturas()})
        for (const QString& tabla : {t->lineas, t->cabecera})
            ejecuta(db, QStringLiteral("DELETE FROM %1 WHERE \"Numero\" BETWEEN ? AND ?").arg(nombre_sql(tabla)),
                    {Primero, Ultimo});
    ejecuta(db, QStringLiteral("DELETE FROM \"Recibos de Clientes\" WHERE \"Factura\" BETWEEN ? AND ?"), {Primero, Ultimo});
    ejecuta(db, QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Codigo\" BETWEEN ? AND ?"),
            {PrimerCliente, PrimerCliente + 999999});
    tr.confirma();
}

// The `cuantos` notes of customer `cliente`, numbered from `desde`, with their kept totals.
void escribe(QSqlDatabase db, qint64 cliente, qint64 desde, int cuantos, const QStringList& articulos)
{
    const QString cabecera =
        QStringLiteral("INSERT INTO %1 (\"Numero\", \"Fecha\", \"Moneda\", \"Cliente\", \"Forma de Pago\", \"Descuento PP\", "
                       "\"Gastos\", \"Portes\", \"Facturado\", \"Documento\") VALUES (?, ?, ?, ?, 1, ?, ?, 0, 0, '')")
            .arg(nombre_sql(albaranes().cabecera));
    const QString linea = QStringLiteral("INSERT INTO %1 (\"Numero\", \"Linea\", \"Articulo\", \"Descripcion\", \"Coste\", "
                                         "\"Talla\", \"Color\", \"Cantidad\", \"Precio\", \"Descuento\", \"IVA\", \"RE\") "
                                         "VALUES (?, ?, ?, ?, 1.25, '', '', 2, ?, 0, ?, 0)")
                              .arg(nombre_sql(albaranes().lineas));
    for (int a = 0; a < cuantos; ++a) {
        // Every fifth note in pesetas, every third with a prompt-payment discount and expenses.
        const qint64 n = desde + a;
        const bool pesetas = a % 5 == 0;
        Sentencia c(db, cabecera);
        c.enlaza({n, Fecha.toString(Qt::ISODate), pesetas ? 1 : 2, cliente, a % 3 == 0 ? 2.0 : 0.0, a % 3 == 0 ? 3.5 : 0.0});
        c.ejecuta();
        for (int l = 1; l <= LineasAlbaran; ++l) {
            const QString articulo = articulos.at((a * LineasAlbaran + l) % articulos.size());
            Sentencia s(db, linea);
            s.enlaza({n, l, articulo, QStringLiteral("Artículo ") + articulo, pesetas ? 500.0 + l : 2.95 + l,
                      l % 2 ? 21.0 : 10.0});
            s.ejecuta();
        }
        guarda_total_documento(db, albaranes().nombre, static_cast<std::int32_t>(n));
    }
}

// The pending-notes condition on the header row C, as a plain program writes it.
std::string pendiente()
{
    return "IFNULL(C.\"Facturado\", 0) = 0 AND NOT EXISTS (SELECT 1 FROM \"Lineas Facturas de Venta\" AS I WHERE "
           "I.\"Articulo\" = 'ALBARAN' || C.\"Numero\") AND NOT EXISTS (SELECT 1 FROM \"Lineas Notas de Venta\" AS I "
           "WHERE I.\"Articulo\" = 'ALBARAN' || C.\"Numero\")";
}

std::string numero_sql(int n)
{
    return std::to_string(n);
}

// A column's text, empty for NULL.
std::string texto_de(sqlite3_stmt* s, int c)
{
    const unsigned char* t = sqlite3_column_text(s, c);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, c)))
             : std::string();
}

void enlaza_cadena(sqlite3_stmt* s, int n, const std::string& t)
{
    sqlite3_bind_text(s, n, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

// A date as the file keeps it, and as a receipt's description says it.
std::string iso(const QDate& d)
{
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return b;
}

std::string dia_mes_anio(const QDate& d)
{
    char b[16];
    std::snprintf(b, sizeof b, "%02d-%02d-%04d", d.day(), d.month(), d.year());
    return b;
}

// The due date moved to the party's payment days, as a plain program writes it: the first of its
// days on or after the date, else the first day of the next month; a day the month lacks is its
// last.
QDate dia_de_pago(const QDate& vence, int dia1, int dia2)
{
    const int d = vence.day();
    int dia = dia1 != 0 ? dia1 : dia2;
    bool siguiente = false;
    if (dia1 != 0) {
        if (d > dia1 && dia2 != 0 && d <= dia2)
            dia = dia2;
        else
            siguiente = d > dia1;
    } else {
        siguiente = d > dia2;
    }
    const QDate mes = siguiente ? QDate(vence.year(), vence.month(), 1).addMonths(1) : QDate(vence.year(), vence.month(), 1);
    return QDate(mes.year(), mes.month(), std::min(dia, mes.daysInMonth()));
}

// What a plain program reads of the company once per run: the town, till and state its receipts
// take, and every payment method (days and percent of each instalment).
struct EmpresaPlana {
    sqlite3_stmt* empresa;
    sqlite3_stmt* todas;
    std::string lugar;
    qint64 caja = 0;
    bool pagado = false;
    std::map<qint64, std::vector<std::pair<int, double>>> formas;

    explicit EmpresaPlana(Plano& p)
        : empresa(p.prepara("SELECT \"Poblacion\", \"Caja Recibos\", \"Estado\" FROM \"Datos Empresa\" "
                            "ORDER BY rowid LIMIT 1")),
          todas(p.prepara("SELECT * FROM \"Formas de Pago\""))
    {
    }

    void lee()
    {
        if (paso(empresa)) {
            lugar = texto_de(empresa, 0);
            caja = sqlite3_column_int64(empresa, 1);
            pagado = texto_de(empresa, 2) == "Pagado";
        }
        sqlite3_reset(empresa);
        formas.clear();
        // "Codigo", "Numero Pagos", "Nombre", then "Dias Pago k" and "Porcentaje Pago k".
        while (paso(todas)) {
            std::vector<std::pair<int, double>> plazos;
            const int pagos = std::clamp(sqlite3_column_int(todas, 1), 0, 12);
            for (int k = 0; k < pagos; ++k)
                plazos.emplace_back(sqlite3_column_int(todas, 3 + 2 * k), sqlite3_column_double(todas, 4 + 2 * k));
            formas[sqlite3_column_int64(todas, 0)] = std::move(plazos);
        }
        sqlite3_reset(todas);
    }
};

// One pending note as a plain program adds it up: its currency, prompt-payment percent, expenses
// and carriage, and the net of its lines by IVA and RE rate.
struct NotaPlana {
    qint64 numero = 0;
    int moneda = 0;
    double dto_pp = 0, gastos = 0, portes = 0;
    std::vector<std::tuple<double, double, double>> tramos;  // IVA, RE, net
};

// The invoice's party as a plain program reads it for the header and the receipts.
struct TerceroPlano {
    bool existe = false;
    int dia1 = 0, dia2 = 0;
    std::vector<std::string> banco;  // "Banco", "Domicilio Banco", "Entidad", "Sucursal", "DC", "Cuenta"
};

// What a plain program reads and writes to invoice a party's pending notes: the pending headers
// and their lines summed by note and rate; for an invoicing, those again, the number checked,
// the header, one line per note, the total worked out from the rates, the receipts of its
// payment method and the marks.
struct FacturacionPlana {
    Plano& p;
    sqlite3_stmt* cabeceras;
    sqlite3_stmt* lineas;
    sqlite3_stmt* existe;
    sqlite3_stmt* nueva;
    sqlite3_stmt* linea;
    sqlite3_stmt* total;
    sqlite3_stmt* ultimo_recibo;
    sqlite3_stmt* recibo;
    sqlite3_stmt* marca;
    EmpresaPlana empresa;
    sqlite3_stmt* tercero;
    std::vector<NotaPlana> notas;  // the notes read last
    double factor = 1;             // pesetas to euros
    int decimales[3] = {0, 0, 2};  // of no currency, pesetas and euros

    explicit FacturacionPlana(Plano& pl)
        : p(pl),
          cabeceras(p.prepara("SELECT C.\"Numero\", C.\"Moneda\", C.\"Descuento PP\", C.\"Gastos\", C.\"Portes\", "
                              "C.\"Fecha\", C.\"Total Documento\" "
                              "FROM \"Cabecera Albaranes de Venta\" AS C WHERE C.\"Cliente\" = ?1 AND " +
                              pendiente() + " ORDER BY C.\"Numero\"")),
          lineas(p.prepara("SELECT L.\"Numero\", L.\"IVA\", L.\"RE\", SUM(redondea(L.\"Cantidad\", " +
                           numero_sql(vp().DecimalesCantidades) + ") * redondea(L.\"Precio\", CASE C.\"Moneda\" WHEN 1 THEN " +
                           numero_sql(vp().DecimalesPesetas) + " ELSE " + numero_sql(vp().DecimalesEuros) +
                           " END) * (1 - redondea(L.\"Descuento\", " + numero_sql(vp().DecimalesDescuento) +
                           ") / 100)) FROM \"Lineas Albaranes de Venta\" AS L JOIN \"Cabecera Albaranes de Venta\" AS C ON "
                           "C.\"Numero\" = L.\"Numero\" WHERE C.\"Cliente\" = ?1 AND " +
                           pendiente() + " GROUP BY L.\"Numero\", L.\"IVA\", L.\"RE\"")),
          existe(p.prepara(sql_existe(facturas()))),
          nueva(p.prepara("INSERT INTO \"Cabecera Facturas de Venta\" (\"Numero\", \"Fecha\", \"Moneda\", \"Cliente\", "
                          "\"Forma de Pago\", \"Descuento PP\", \"Gastos\", \"Portes\", \"Facturado\") "
                          "VALUES (?1, ?2, 2, ?3, ?4, 0, ?5, ?6, 0)")),
          linea(p.prepara(sql_inserta_linea(facturas()) + "VALUES (?1, ?2, ?3, NULL, 0, NULL, NULL, 0, 0, 0, 0, 0)")),
          total(p.prepara(sql_pon_total(facturas()))),
          ultimo_recibo(p.prepara("SELECT MAX(\"Numero Recibo\") FROM \"Recibos de Clientes\"")),
          recibo(p.prepara("INSERT INTO \"Recibos de Clientes\" (\"Numero Recibo\", \"Vencimiento\", \"Moneda\", "
                           "\"Importe\", \"Caja\", \"Descripcion\", \"Observaciones\", \"Cliente\", \"Factura\", \"Orden\", "
                           "\"Fecha Libramiento\", \"Lugar Libramiento\", \"Clausulas\", \"Estado\", \"Banco\", "
                           "\"Domicilio Banco\", \"Codigo Postal Banco\", \"Poblacion Banco\", \"Provincia Banco\", "
                           "\"Pais Banco\", \"Entidad\", \"Sucursal\", \"DC\", \"Cuenta\") VALUES (?1, ?2, 2, ?3, ?4, ?5, "
                           "NULL, ?6, ?7, ?8, ?9, ?10, ' ', ?11, ?12, ?13, NULL, NULL, NULL, NULL, ?14, ?15, ?16, ?17)")),
          marca(p.prepara("UPDATE \"Cabecera Albaranes de Venta\" SET \"Facturado\" = 1, \"Documento\" = ?2 "
                          "WHERE \"Numero\" = ?1")),
          empresa(p),
          tercero(p.prepara("SELECT \"Dia Pago 1\", \"Dia Pago 2\", \"Banco\", \"Domicilio Banco\", \"Entidad\", "
                            "\"Sucursal\", \"DC\", \"Cuenta\" FROM \"Clientes\" WHERE \"Codigo\" = ?1"))
    {
        factor = 1.0 / QString::number(static_cast<double>(vp().RelacionMonedas), 'g', 7).toDouble();
        decimales[1] = vp().DecimalesPesetas;
        decimales[2] = vp().DecimalesEuros;
    }

    int decimales_de(int moneda) const { return moneda == 1 || moneda == 2 ? decimales[moneda] : 0; }
    double en_euros(double x, int moneda) const { return moneda == 1 ? x * factor : x; }

    void carga(qint64 cliente)
    {
        notas.clear();
        sqlite3_bind_int64(cabeceras, 1, cliente);
        while (paso(cabeceras)) {
            NotaPlana n;
            n.numero = sqlite3_column_int64(cabeceras, 0);
            n.moneda = sqlite3_column_int(cabeceras, 1);
            n.dto_pp = sqlite3_column_double(cabeceras, 2);
            n.gastos = sqlite3_column_double(cabeceras, 3);
            n.portes = sqlite3_column_double(cabeceras, 4);
            lee_fila(cabeceras, leido);  // what the list shows of it: its date and kept total
            notas.push_back(std::move(n));
        }
        sqlite3_reset(cabeceras);
        sqlite3_bind_int64(lineas, 1, cliente);
        std::size_t i = 0;
        while (paso(lineas)) {
            const qint64 n = sqlite3_column_int64(lineas, 0);
            while (i < notas.size() && notas[i].numero != n)
                ++i;
            if (i == notas.size())
                throw std::runtime_error("una línea de un albarán que no se leyó");
            notas[i].tramos.emplace_back(sqlite3_column_double(lineas, 1), sqlite3_column_double(lineas, 2),
                                         sqlite3_column_double(lineas, 3));
        }
        sqlite3_reset(lineas);
    }

    // The invoice's expenses, carriage and total, in euros, from the notes read: each note's
    // prompt-payment amount on its own net, its rates' nets converted, the taxes of every rate.
    std::tuple<double, double, double> cifras() const
    {
        double gastos = 0, portes = 0, antes = 0, pp = 0;
        std::vector<std::pair<double, double>> iva, re;  // rate and base, in the order first met
        auto suma = [](std::vector<std::pair<double, double>>& tramos, double tipo, double base) {
            for (auto& t : tramos)
                if (t.first == tipo) {
                    t.second += base;
                    return;
                }
            tramos.emplace_back(tipo, base);
        };
        for (const NotaPlana& n : notas) {
            const int dm = decimales_de(n.moneda);
            gastos += redondea(en_euros(redondea(n.gastos, dm), n.moneda), 2);
            portes += redondea(en_euros(redondea(n.portes, dm), n.moneda), 2);
            double neto = 0;
            for (const auto& [tipo_iva, tipo_re, base] : n.tramos) {
                neto += base;
                if (tipo_iva != 0)
                    suma(iva, tipo_iva, en_euros(base, n.moneda));
                suma(re, tipo_re, en_euros(base, n.moneda));
            }
            antes += en_euros(neto, n.moneda);
            const double d = redondea(neto * redondea(n.dto_pp, vp().DecimalesDescuento) / 100.0, dm);
            pp += n.moneda == 1 ? redondea(d * factor, 2) : d;
        }
        gastos = redondea(gastos, 2);
        portes = redondea(portes, 2);
        const double parte = antes != 0 ? pp / antes : 0.0;
        double cuota_iva = 0, cuota_re = 0;
        for (const auto& [tipo, base] : iva)
            cuota_iva += (base - base * parte) * tipo / 100.0;
        for (const auto& [tipo, base] : re)
            cuota_re += (base - base * parte) * tipo / 100.0;
        const double total = redondea(redondea(antes - pp + gastos + portes, 2) + redondea(cuota_iva, 2) + redondea(cuota_re, 2), 2);
        return {gastos, portes, total};
    }

    TerceroPlano lee_tercero(qint64 cliente)
    {
        TerceroPlano t;
        sqlite3_bind_int64(tercero, 1, cliente);
        if (paso(tercero)) {
            t.existe = true;
            t.dia1 = sqlite3_column_int(tercero, 0);
            t.dia2 = sqlite3_column_int(tercero, 1);
            for (int k = 2; k < 8; ++k)
                t.banco.push_back(texto_de(tercero, k));
        }
        sqlite3_reset(tercero);
        return t;
    }

    // After the header: one line per note, the total, the receipts of payment method `forma`
    // (read once per run) on it, and the notes marked with `documento`.
    void escribe(qint64 numero, qint64 cliente, qint64 forma, const TerceroPlano& t, double total,
                 const std::string& documento)
    {
        int l = 0;
        for (const NotaPlana& n : notas) {
            sqlite3_bind_int64(linea, 1, numero);
            sqlite3_bind_int(linea, 2, ++l);
            enlaza_cadena(linea, 3, "ALBARAN" + std::to_string(n.numero));
            paso(linea);
            sqlite3_reset(linea);
        }
        sqlite3_bind_int64(this->total, 1, numero);
        sqlite3_bind_double(this->total, 2, total);
        paso(this->total);
        sqlite3_reset(this->total);
        const auto f = empresa.formas.find(forma);
        if (f != empresa.formas.end() && !f->second.empty()) {
            paso(ultimo_recibo);
            qint64 r = sqlite3_column_int64(ultimo_recibo, 0);
            sqlite3_reset(ultimo_recibo);
            const std::string descripcion = "Cobro Factura nº " + std::to_string(numero) + " del " + dia_mes_anio(Fecha);
            const std::string libramiento = iso(Fecha);
            double repartido = 0;
            for (std::size_t k = 0; k < f->second.size(); ++k) {
                const auto& [dias, porcentaje] = f->second[k];
                const double importe = k + 1 == f->second.size() ? redondea(total - repartido, 2)
                                                                  : redondea(total * porcentaje / 100, 2);
                repartido = redondea(repartido + importe, 2);
                QDate vence = Fecha.addDays(dias);
                if (t.existe && (t.dia1 != 0 || t.dia2 != 0))
                    vence = dia_de_pago(vence, t.dia1, t.dia2);
                const bool pagado = t.existe && empresa.pagado && vence <= Fecha;
                sqlite3_bind_int64(recibo, 1, ++r);
                enlaza_cadena(recibo, 2, iso(vence));
                sqlite3_bind_double(recibo, 3, importe);
                sqlite3_bind_int64(recibo, 4, empresa.caja);
                enlaza_cadena(recibo, 5, descripcion);
                sqlite3_bind_int64(recibo, 6, cliente);
                sqlite3_bind_int64(recibo, 7, numero);
                sqlite3_bind_int(recibo, 8, static_cast<int>(k) + 1);
                enlaza_cadena(recibo, 9, libramiento);
                enlaza_cadena(recibo, 10, empresa.lugar);
                enlaza_cadena(recibo, 11, pagado ? "Pagado" : "Pendiente");
                // 12 and 13 the bank and its address, 14 to 17 the account's four parts: the
                // party's, as texts (empty where it has none).
                for (int b = 0; b < 6; ++b) {
                    if (t.existe)
                        enlaza_cadena(recibo, 12 + b, t.banco[static_cast<std::size_t>(b)]);
                    else
                        sqlite3_bind_null(recibo, 12 + b);
                }
                paso(recibo);
                sqlite3_reset(recibo);
            }
        }
        for (const NotaPlana& n : notas) {
            sqlite3_bind_int64(marca, 1, n.numero);
            enlaza_cadena(marca, 2, documento);
            paso(marca);
            sqlite3_reset(marca);
        }
    }

    void factura(qint64 cliente, qint64 numero, bool confirma)
    {
        p.ejecuta("BEGIN IMMEDIATE");
        empresa.lee();
        carga(cliente);
        sqlite3_bind_int64(existe, 1, numero);
        if (paso(existe))
            throw std::runtime_error("el número de la factura plana está ocupado");
        sqlite3_reset(existe);
        const TerceroPlano t = lee_tercero(cliente);
        const auto [gastos, portes, suma] = cifras();
        sqlite3_bind_int64(nueva, 1, numero);
        enlaza_cadena(nueva, 2, iso(Fecha));
        sqlite3_bind_int64(nueva, 3, cliente);
        sqlite3_bind_int(nueva, 4, 1);
        sqlite3_bind_double(nueva, 5, gastos);
        sqlite3_bind_double(nueva, 6, portes);
        paso(nueva);
        sqlite3_reset(nueva);
        escribe(numero, cliente, 1, t, suma, "En Factura de Venta nº " + std::to_string(numero));
        p.ejecuta(confirma ? "COMMIT" : "ROLLBACK");
    }
};

}  // namespace

ParejaFacturacion facturacion_albaranes(QSqlDatabase db, Plano& p, int veces, int cuantos, bool confirma)
{
    borra(db);  // what a run that was stopped may have left
    QStringList articulos;
    {
        Sentencia s(db, QStringLiteral("SELECT \"Referencia\" FROM \"Articulos\" ORDER BY rowid LIMIT 97"));
        while (s.siguiente())
            articulos << s.valor(0).toString();
    }
    // The customer of the list, then one for every invoicing run of either side and its warm-up.
    const int clientes = 1 + 2 * (veces + 1);
    {
        Transaccion tr(db);
        for (int c = 0; c < clientes; ++c) {
            // A customer of the file: an invoice is made out only to one that exists.
            ejecuta(db, QStringLiteral("INSERT INTO \"Clientes\" (\"Codigo\", \"Razon Social\") VALUES (?, ?)"),
                    {PrimerCliente + c, QStringLiteral("Cliente de prueba %1").arg(c)});
            escribe(db, PrimerCliente + c, Primero + static_cast<qint64>(c) * cuantos, cuantos, articulos);
        }
        tr.confirma();
    }
    auto plano = std::make_shared<FacturacionPlana>(p);
    auto siguiente = std::make_shared<int>(1);  // the next customer to invoice

    ParejaFacturacion r;
    r.carga = {[db] {
                   for (const AlbaranPendiente& a :
                        albaranes_pendientes(db, TipoAlbaranesVenta, static_cast<std::int32_t>(PrimerCliente)))
                       leido += static_cast<std::uint64_t>(a.totales.lineas.size());
               },
               [plano] { plano->carga(PrimerCliente); }};
    r.facturacion = {[db, siguiente, cuantos, confirma] {
                         const qint64 cliente = PrimerCliente + *siguiente;
                         Facturacion f;
                         f.tipo_factura = TipoFacturasVenta;
                         f.cabecera.numero = static_cast<std::int32_t>(Primero + *siguiente);
                         f.cabecera.fecha = Fecha;
                         f.cabecera.tercero = static_cast<std::int32_t>(cliente);
                         f.cabecera.otros.insert(QStringLiteral("Forma de Pago"), 1);
                         f.marca = QStringLiteral("En Factura de Venta nº ");
                         for (int a = 0; a < cuantos; ++a)
                             f.albaranes.push_back(static_cast<std::int32_t>(Primero + static_cast<qint64>(*siguiente) * cuantos + a));
                         ++*siguiente;
                         // Rolled back: the invoicing's own transaction inside one that is undone.
                         std::optional<Transaccion> vuelta;
                         if (!confirma)
                             vuelta.emplace(db);
                         leido += factura_albaranes(db, f).documentos.size();
                         if (vuelta)
                             vuelta->deshaz();
                     },
                     [plano, siguiente, confirma] {
                         plano->factura(PrimerCliente + *siguiente, Primero + *siguiente, confirma);
                         ++*siguiente;
                     }};
    r.limpia = [db] { borra(db); };
    return r;
}

namespace {

// The general run as a plain program writes it: the company's figures and the customers with
// pending notes read once, then for each customer, under a savepoint of its own, its row (the
// shipping address where it has one, its agent's commission) and its pending notes read, the
// invoice numbered and written with one line per note, its total and receipts, and the notes
// marked.
struct GeneralPlana {
    Plano& p;
    FacturacionPlana notas;
    sqlite3_stmt* clientes;
    sqlite3_stmt* cliente;
    sqlite3_stmt* numero;
    sqlite3_stmt* cabecera;
    qint64 facturas = 0;

    explicit GeneralPlana(Plano& pl)
        : p(pl),
          notas(pl),
          clientes(p.prepara("SELECT DISTINCT C.\"Cliente\" FROM \"Cabecera Albaranes de Venta\" AS C WHERE " + pendiente() +
                             " ORDER BY C.\"Cliente\"")),
          // The shipping address field by field where it is given; the agent's commission and its
          // base only when the agent exists.
          cliente(p.prepara("SELECT C.\"Razon Social\", IFNULL(NULLIF(C.\"Domicilio Envio\", ''), C.\"Domicilio\"), "
                            "CASE WHEN IFNULL(C.\"Codigo Postal Envio\", 0) <> 0 THEN C.\"Codigo Postal Envio\" "
                            "ELSE IFNULL(C.\"Codigo Postal\", 0) END, IFNULL(NULLIF(C.\"Poblacion Envio\", ''), C.\"Poblacion\"), "
                            "IFNULL(NULLIF(C.\"Provincia Envio\", ''), C.\"Provincia\"), IFNULL(NULLIF(C.\"Pais Envio\", ''), "
                            "C.\"Pais\"), C.\"Telefono 1\", C.\"Portes\", IFNULL(C.\"Representante\", 0), "
                            "IFNULL(C.\"Forma de Pago\", 0), R.\"Codigo\" IS NOT NULL, R.\"Comision\", R.\"Aplicar Comision\", "
                            "C.\"Dia Pago 1\", C.\"Dia Pago 2\", C.\"Banco\", C.\"Domicilio Banco\", C.\"Entidad\", "
                            "C.\"Sucursal\", C.\"DC\", C.\"Cuenta\" FROM \"Clientes\" AS C LEFT JOIN \"Representantes\" AS R "
                            "ON R.\"Codigo\" = C.\"Representante\" AND C.\"Representante\" <> 0 WHERE C.\"Codigo\" = ?1")),
          numero(p.prepara("SELECT IFNULL(MAX(\"Numero\"), 0) + 1 FROM \"Cabecera Facturas de Venta\"")),
          cabecera(p.prepara("INSERT INTO \"Cabecera Facturas de Venta\" (\"Numero\", \"Fecha\", \"Moneda\", \"Cliente\", "
                             "\"Descuento PP\", \"Aplicar Comision\", \"Codigo Postal\", \"Comision\", \"Domicilio\", "
                             "\"Forma de Pago\", \"Gastos\", \"Pais\", \"Poblacion\", \"Portes\", \"Provincia\", "
                             "\"Razon Social\", \"Representante\", \"Telefono\", \"Tipo Portes\", \"Facturado\") VALUES "
                             "(?1, ?2, 2, ?3, 0, ?4, ?5, IFNULL(?6, 0), ?7, ?8, ?9, ?10, ?11, ?12, "
                             "?13, ?14, ?15, ?16, ?17, 0)"))
    {
    }

    // Each invoice under a savepoint of its own (what its transaction is when the run is
    // committed invoice by invoice), inside one transaction rolled back at the end.
    sqlite3_stmt* punto = p.prepara("SAVEPOINT factura");
    sqlite3_stmt* suelta = p.prepara("RELEASE factura");

    void corre()
    {
        p.ejecuta("BEGIN IMMEDIATE");
        notas.empresa.lee();
        std::vector<qint64> lista;
        while (paso(clientes))
            lista.push_back(sqlite3_column_int64(clientes, 0));
        sqlite3_reset(clientes);
        facturas = 0;
        const std::string fecha = iso(Fecha);
        for (const qint64 c : lista) {
            paso(punto);
            sqlite3_reset(punto);
            sqlite3_bind_int64(cliente, 1, c);
            if (!paso(cliente)) {
                sqlite3_reset(cliente);
                paso(suelta);
                sqlite3_reset(suelta);
                continue;
            }
            TerceroPlano t;
            t.existe = true;
            t.dia1 = sqlite3_column_int(cliente, 13);
            t.dia2 = sqlite3_column_int(cliente, 14);
            for (int k = 15; k < 21; ++k)
                t.banco.push_back(texto_de(cliente, k));
            notas.carga(c);
            const auto [gastos, portes, total] = notas.cifras();
            paso(numero);
            const qint64 n = sqlite3_column_int64(numero, 0);
            sqlite3_reset(numero);
            const qint64 forma = sqlite3_column_int64(cliente, 9);
            const bool agente = sqlite3_column_int(cliente, 10) != 0;
            sqlite3_bind_int64(cabecera, 1, n);
            enlaza_cadena(cabecera, 2, fecha);
            sqlite3_bind_int64(cabecera, 3, c);
            if (agente) {
                sqlite3_bind_value(cabecera, 4, sqlite3_column_value(cliente, 12));
                sqlite3_bind_value(cabecera, 6, sqlite3_column_value(cliente, 11));
            } else {
                sqlite3_bind_null(cabecera, 4);
                sqlite3_bind_null(cabecera, 6);
            }
            sqlite3_bind_value(cabecera, 5, sqlite3_column_value(cliente, 2));
            sqlite3_bind_value(cabecera, 7, sqlite3_column_value(cliente, 1));
            sqlite3_bind_int64(cabecera, 8, forma);
            sqlite3_bind_double(cabecera, 9, gastos);
            sqlite3_bind_value(cabecera, 10, sqlite3_column_value(cliente, 5));
            sqlite3_bind_value(cabecera, 11, sqlite3_column_value(cliente, 3));
            sqlite3_bind_double(cabecera, 12, portes);
            sqlite3_bind_value(cabecera, 13, sqlite3_column_value(cliente, 4));
            sqlite3_bind_value(cabecera, 14, sqlite3_column_value(cliente, 0));
            sqlite3_bind_value(cabecera, 15, sqlite3_column_value(cliente, 8));
            sqlite3_bind_value(cabecera, 16, sqlite3_column_value(cliente, 6));
            enlaza_cadena(cabecera, 17, texto_de(cliente, 7) == "P" ? "P" : "D");
            paso(cabecera);
            sqlite3_reset(cabecera);
            sqlite3_reset(cliente);
            notas.escribe(n, c, forma, t, total, "En Factura nº " + std::to_string(n));
            paso(suelta);
            sqlite3_reset(suelta);
            ++facturas;
        }
        p.ejecuta("ROLLBACK");
    }
};

}  // namespace

ParejaFacturacionGeneral facturacion_general(QSqlDatabase db, Plano& p)
{
    ParejaFacturacionGeneral r;
    // What the run changes, kept to be put back: the last invoice and receipt, and every pending
    // note's mark.
    struct Estado {
        qint64 factura = 0, recibo = 0;
        std::vector<std::pair<qint64, QVariant>> notas;  // number and "Documento"
    };
    auto e = std::make_shared<Estado>();
    e->factura = valor_unico(db, QStringLiteral("SELECT IFNULL(MAX(\"Numero\"), 0) FROM \"Cabecera Facturas de Venta\"")).toLongLong();
    e->recibo = valor_unico(db, QStringLiteral("SELECT IFNULL(MAX(\"Numero Recibo\"), 0) FROM \"Recibos de Clientes\"")).toLongLong();
    {
        Sentencia s(db, QStringLiteral("SELECT C.\"Numero\", C.\"Documento\", C.\"Cliente\" FROM \"Cabecera Albaranes de Venta\" AS C "
                                       "WHERE ") + QString::fromStdString(pendiente()));
        std::set<qint64> clientes;
        while (s.siguiente()) {
            e->notas.emplace_back(s.entero(0), s.valor(1));
            clientes.insert(s.entero(2));
        }
        r.clientes = static_cast<qint64>(clientes.size());
        r.albaranes = static_cast<qint64>(e->notas.size());
    }
    auto plano = std::make_shared<GeneralPlana>(p);
    auto nuestras = std::make_shared<qint64>(0);
    sqlite3_stmt* deshace = p.prepara("UPDATE \"Cabecera Albaranes de Venta\" SET \"Facturado\" = 0, \"Documento\" = ?2 "
                                      "WHERE \"Numero\" = ?1");
    sqlite3_stmt* sin_lineas = p.prepara("DELETE FROM \"Lineas Facturas de Venta\" WHERE \"Numero\" > ?1");
    sqlite3_stmt* sin_cabeceras = p.prepara("DELETE FROM \"Cabecera Facturas de Venta\" WHERE \"Numero\" > ?1");
    sqlite3_stmt* sin_recibos = p.prepara("DELETE FROM \"Recibos de Clientes\" WHERE \"Numero Recibo\" > ?1");
    r.limpia = [e, &p, deshace, sin_lineas, sin_cabeceras, sin_recibos] {
        p.ejecuta("BEGIN IMMEDIATE");
        ejecuta_una(sin_lineas, {e->factura});
        ejecuta_una(sin_cabeceras, {e->factura});
        ejecuta_una(sin_recibos, {e->recibo});
        for (const auto& [n, documento] : e->notas)
            ejecuta_una(deshace, {n, documento});
        p.ejecuta("COMMIT");
    };
    r.run = {[db, nuestras] {
                 Transaccion vuelta(db);  // each invoice's transaction a savepoint inside it
                 qint64 hechas = 0;
                 std::int32_t desde = 0;
                 while (const std::optional<std::int32_t> c = siguiente_tercero_pendiente(db, TipoAlbaranesVenta, desde)) {
                     desde = *c;
                     const CondicionesTercero t = lee_condiciones_tercero(db, QStringLiteral("Clientes"), *c);
                     if (!t.existe)
                         continue;
                     Facturacion f;
                     f.tipo_factura = TipoFacturasVenta;
                     f.cabecera.fecha = Fecha;
                     f.cabecera.tercero = *c;
                     for (const auto& [campo, valor] : campos_cabecera_tercero(t))
                         f.cabecera.otros.insert(campo, valor);
                     f.cabecera.descuento_pp = 0;
                     // The notes listed, as the window shows them, and handed over with the invoicing.
                     f.listados = lista_albaranes_pendientes(db, TipoAlbaranesVenta, *c);
                     for (const AlbaranPendiente& a : f.listados->albaranes)
                         f.albaranes.push_back(a.numero);
                     f.marca = QStringLiteral("En Factura nº ");
                     hechas += static_cast<qint64>(factura_albaranes(db, f).documentos.size());
                 }
                 vuelta.deshaz();
                 *nuestras = hechas;
             },
             [plano, nuestras] {
                 plano->corre();
                 if (plano->facturas != *nuestras)
                     throw std::runtime_error("la facturación general plana no hizo las facturas de la nuestra");
             }};
    return r;
}

}  // namespace tpv::banco

#include "banco_facturacion.h"

#include "base/variables.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/maestros/condiciones_tercero.h"
#include "rules/operaciones/facturacion_albaranes.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

namespace tpv::banco {

namespace {

std::uint64_t leido = 0;  // what was read, so that no read is optimised away

// Far beyond every generated number, and apart from the numbers the other benches write: the
// notes, and the invoices the runs write. The customers are codes no generated customer has, so
// that each has only the benchmark's notes pending.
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

// What a plain program reads and writes: the pending headers with their kept totals, their
// lines summed by note and rate; for an invoicing, those again, the number checked, the header,
// one line per note, the kept total, the receipts and the marks, in one write transaction.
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
    std::vector<std::pair<qint64, double>> notas;  // number and total of the notes read last

    explicit FacturacionPlana(Plano& pl)
        : p(pl),
          cabeceras(p.prepara("SELECT C.\"Numero\", C.\"Fecha\", C.\"Moneda\", C.\"Descuento PP\", C.\"Gastos\", C.\"Portes\", "
                              "C.\"Total Documento\" FROM \"Cabecera Albaranes de Venta\" AS C WHERE C.\"Cliente\" = ?1 AND " +
                              pendiente() + " ORDER BY C.\"Numero\"")),
          lineas(p.prepara("SELECT L.\"Numero\", L.\"IVA\", L.\"RE\", SUM(redondea(L.\"Cantidad\", 2) * L.\"Precio\" * "
                           "(1 - L.\"Descuento\" / 100)) FROM \"Lineas Albaranes de Venta\" AS L JOIN "
                           "\"Cabecera Albaranes de Venta\" AS C ON C.\"Numero\" = L.\"Numero\" WHERE C.\"Cliente\" = ?1 AND " +
                           pendiente() + " GROUP BY L.\"Numero\", L.\"IVA\", L.\"RE\"")),
          existe(p.prepara(sql_existe(facturas()))),
          nueva(p.prepara("INSERT INTO \"Cabecera Facturas de Venta\" (\"Numero\", \"Fecha\", \"Moneda\", \"Cliente\", "
                          "\"Forma de Pago\", \"Gastos\", \"Portes\", \"Facturado\") VALUES (?1, ?2, 2, ?3, 1, ?4, 0, 0)")),
          linea(p.prepara(sql_inserta_linea(facturas()) + "VALUES (?1, ?2, ?3, '', 0, '', '', 0, 0, 0, 0, 0)")),
          total(p.prepara(sql_pon_total(facturas()))),
          ultimo_recibo(p.prepara("SELECT MAX(\"Numero Recibo\") FROM \"Recibos de Clientes\"")),
          recibo(p.prepara("INSERT INTO \"Recibos de Clientes\" (\"Numero Recibo\", \"Factura\", \"Orden\", \"Cliente\", "
                           "\"Fecha Libramiento\", \"Vencimiento\", \"Moneda\", \"Importe\", \"Estado\", \"Clausulas\") "
                           "VALUES (?1, ?2, 1, ?3, ?4, ?4, 2, ?5, 'Pendiente', ' ')")),
          marca(p.prepara("UPDATE \"Cabecera Albaranes de Venta\" SET \"Facturado\" = 1, \"Documento\" = ?2 "
                          "WHERE \"Numero\" = ?1"))
    {
    }

    void carga(qint64 cliente)
    {
        notas.clear();
        enlaza(cabeceras, {cliente});
        while (paso(cabeceras)) {
            lee_fila(cabeceras, leido);
            notas.emplace_back(sqlite3_column_int64(cabeceras, 0), sqlite3_column_double(cabeceras, 6));
        }
        sqlite3_reset(cabeceras);
        enlaza(lineas, {cliente});
        while (paso(lineas))
            lee_fila(lineas, leido);
        sqlite3_reset(lineas);
    }

    void factura(qint64 cliente, qint64 numero, bool confirma)
    {
        p.ejecuta("BEGIN IMMEDIATE");
        carga(cliente);
        ejecuta_una(existe, {numero});
        ejecuta_una(nueva, {numero, Fecha.toString(Qt::ISODate), cliente, 0.0});
        double suma = 0;
        int l = 0;
        for (const auto& [n, t] : notas) {
            ejecuta_una(linea, {numero, ++l, QStringLiteral("ALBARAN%1").arg(n)});
            suma += t;
        }
        ejecuta_una(total, {numero, suma});
        enlaza(ultimo_recibo, {});
        paso(ultimo_recibo);
        const qint64 r = sqlite3_column_int64(ultimo_recibo, 0);
        sqlite3_reset(ultimo_recibo);
        ejecuta_una(recibo, {r + 1, numero, cliente, Fecha.toString(Qt::ISODate), suma});
        const QString documento = QStringLiteral("En Factura de Venta nº %1").arg(numero);
        for (const auto& nota : notas)
            ejecuta_una(marca, {nota.first, documento});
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
        for (int c = 0; c < clientes; ++c)
            escribe(db, PrimerCliente + c, Primero + static_cast<qint64>(c) * cuantos, cuantos, articulos);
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

// The general run as a plain program writes it: the customers with pending notes listed once,
// then for each one, in one write transaction, its pending notes and its row read, the invoice
// numbered, written with one line per note, its total and the receipts of its payment method
// (the methods read once), and the notes marked.
struct GeneralPlana {
    Plano& p;
    FacturacionPlana notas;
    sqlite3_stmt* clientes;
    sqlite3_stmt* cliente;
    sqlite3_stmt* numero;
    sqlite3_stmt* cabecera;
    sqlite3_stmt* formas;
    struct Forma {
        std::vector<std::pair<int, double>> plazos;  // days and percent
    };
    std::map<qint64, Forma> por_forma;
    qint64 facturas = 0;

    explicit GeneralPlana(Plano& pl)
        : p(pl),
          notas(pl),
          clientes(p.prepara("SELECT DISTINCT C.\"Cliente\" FROM \"Cabecera Albaranes de Venta\" AS C WHERE " + pendiente() +
                             " ORDER BY C.\"Cliente\"")),
          cliente(p.prepara("SELECT \"Razon Social\", \"Domicilio\", \"Codigo Postal\", \"Poblacion\", \"Provincia\", "
                            "\"Pais\", \"Telefono 1\", \"Portes\", \"Descuento PP\", \"Representante\", \"Forma de Pago\" "
                            "FROM \"Clientes\" WHERE \"Codigo\" = ?1")),
          numero(p.prepara("SELECT IFNULL(MAX(\"Numero\"), 0) + 1 FROM \"Cabecera Facturas de Venta\"")),
          cabecera(p.prepara("INSERT INTO \"Cabecera Facturas de Venta\" (\"Numero\", \"Fecha\", \"Moneda\", \"Cliente\", "
                             "\"Razon Social\", \"Domicilio\", \"Codigo Postal\", \"Poblacion\", \"Provincia\", \"Pais\", "
                             "\"Telefono\", \"Tipo Portes\", \"Representante\", \"Forma de Pago\", \"Descuento PP\", \"Gastos\", "
                             "\"Portes\", \"Facturado\") VALUES (?1, ?2, 2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, 0, ?14, "
                             "?15, 0)")),
          formas(p.prepara("SELECT * FROM \"Formas de Pago\""))
    {
        // "Codigo", "Numero Pagos", "Nombre", then "Dias Pago k" and "Porcentaje Pago k".
        while (paso(formas)) {
            Forma f;
            const int pagos = std::clamp(sqlite3_column_int(formas, 1), 1, 12);
            for (int k = 0; k < pagos; ++k)
                f.plazos.emplace_back(sqlite3_column_int(formas, 3 + 2 * k), sqlite3_column_double(formas, 4 + 2 * k));
            por_forma[sqlite3_column_int64(formas, 0)] = std::move(f);
        }
        sqlite3_reset(formas);
    }

    // Each invoice under a savepoint of its own (what its transaction is when the run is
    // committed invoice by invoice), inside one transaction rolled back at the end.
    sqlite3_stmt* punto = p.prepara("SAVEPOINT factura");
    sqlite3_stmt* suelta = p.prepara("RELEASE factura");

    void corre()
    {
        p.ejecuta("BEGIN IMMEDIATE");
        std::vector<qint64> lista;
        while (paso(clientes))
            lista.push_back(sqlite3_column_int64(clientes, 0));
        sqlite3_reset(clientes);
        facturas = 0;
        const QString fecha = Fecha.toString(Qt::ISODate);
        for (const qint64 c : lista) {
            ejecuta_una(punto, {});
            enlaza(cliente, {c});
            if (!paso(cliente)) {
                sqlite3_reset(cliente);
                ejecuta_una(suelta, {});
                continue;
            }
            notas.carga(c);
            paso(numero);
            const qint64 n = sqlite3_column_int64(numero, 0);
            sqlite3_reset(numero);
            const qint64 forma = sqlite3_column_int64(cliente, 10);
            const std::string portes = sqlite3_column_type(cliente, 7) == SQLITE_TEXT &&
                                               std::string(reinterpret_cast<const char*>(sqlite3_column_text(cliente, 7))) == "P"
                                           ? "P"
                                           : "D";
            sqlite3_bind_int64(cabecera, 1, n);
            enlaza_texto(cabecera, 2, fecha);
            sqlite3_bind_int64(cabecera, 3, c);
            for (int k = 0; k < 6; ++k)
                sqlite3_bind_value(cabecera, 4 + k, sqlite3_column_value(cliente, k));
            sqlite3_bind_value(cabecera, 10, sqlite3_column_value(cliente, 6));
            sqlite3_bind_text(cabecera, 11, portes.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_value(cabecera, 12, sqlite3_column_value(cliente, 9));
            sqlite3_bind_int64(cabecera, 13, forma);
            sqlite3_bind_double(cabecera, 14, 0.0);
            sqlite3_bind_double(cabecera, 15, 0.0);
            paso(cabecera);
            sqlite3_reset(cabecera);
            sqlite3_reset(cliente);
            double suma = 0;
            int l = 0;
            for (const auto& [albaran, total] : notas.notas) {
                ejecuta_una(notas.linea, {n, ++l, QStringLiteral("ALBARAN%1").arg(albaran)});
                suma += total;
            }
            suma = std::round(suma * 100.0) / 100.0;
            ejecuta_una(notas.total, {n, suma});
            enlaza(notas.ultimo_recibo, {});
            paso(notas.ultimo_recibo);
            qint64 recibo = sqlite3_column_int64(notas.ultimo_recibo, 0);
            sqlite3_reset(notas.ultimo_recibo);
            const auto f = por_forma.find(forma);
            const std::vector<std::pair<int, double>> plazos =
                f == por_forma.end() ? std::vector<std::pair<int, double>>{{0, 100.0}} : f->second.plazos;
            double resto = suma;
            for (std::size_t k = 0; k < plazos.size(); ++k) {
                const double importe =
                    k + 1 == plazos.size() ? resto : std::round(suma * plazos[k].second) / 100.0;
                resto -= importe;
                ejecuta_una(notas.recibo, {++recibo, n, c, Fecha.addDays(plazos[k].first).toString(Qt::ISODate), importe});
            }
            const QString documento = QStringLiteral("En Factura nº %1").arg(n);
            for (const auto& nota : notas.notas)
                ejecuta_una(notas.marca, {nota.first, documento});
            ejecuta_una(suelta, {});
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
                     for (const AlbaranPendiente& a : albaranes_pendientes(db, TipoAlbaranesVenta, *c))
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

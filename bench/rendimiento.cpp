// The data layer's benchmark: on a generated company (build/src/tpv-datos genera <carpeta> 01),
// each operation the windows lean on, timed through the program's own code ("nuestro") and
// through plain SQLite on the same file with the same collation ("SQLite"), and the ratio.
//
//   tpv-rendimiento <carpeta> [texto]   (./tpv.sh rendimiento builds, generates the company when
//                                        missing and runs it; with a text, only the operations
//                                        whose name holds it)
//
// Ours and plain SQLite run by turns, run by run; every figure is the median of one side's runs
// (7, or VECES=n in the environment, to profile one operation) after one run of each to warm the
// caches. Saves write a few rows with numbers far beyond the generated ones and take them away
// afterwards.

#include "plano.h"
#include "banco_existencias.h"
#include "banco_compras.h"
#include "banco_conversion.h"
#include "banco_cierre.h"
#include "banco_facturas.h"
#include "banco_lineas.h"
#include "banco_totales.h"
#include "banco_tickets.h"
#include "banco_campos.h"
#include "banco_listados.h"
#include "banco_acumulados.h"
#include "banco_documentos.h"
#include "banco_resumenes.h"
#include "banco_ventas_compras.h"
#include "banco_saldo.h"
#include "banco_estadisticas.h"
#include "banco_representantes.h"
#include "banco_servir.h"
#include "banco_facturacion.h"
#include "banco_busqueda.h"
#include "banco_ventana_tickets.h"
#include "banco_vista_factura.h"
#include "banco_tarifa.h"
#include "banco_tallas.h"
#include "banco_norma19.h"
#include "banco_exportacion.h"
#include "banco_nuevas_rutas.h"

#include "companyfile/actualizacion.h"
#include "companyfile/apertura.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "masters/mantenimiento_articulos.h"
#include "masters/articulos.h"
#include "masters/relacionados.h"
#include "base/ajustes.h"
#include "base/variables.h"
#include "rules/numeros/funciones_sql.h"
#include "shell/buscar_consulta.h"
#include "shell/codigos.h"
#include "rules/busqueda/totales_busqueda.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sched.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tpv;
using banco::Plano;

namespace {

const int Veces = qEnvironmentVariableIntValue("VECES") > 0 ? qEnvironmentVariableIntValue("VECES") : 7;


double cronometra(const std::function<void()>& f)
{
    QElapsedTimer r;
    r.start();
    f();
    return static_cast<double>(r.nsecsElapsed()) / 1e6;
}

double mediana(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Ours and plain SQLite by turns, run by run, after one warm-up run of each (caches warm,
// statements prepared): the median of each side. Whatever else the machine is doing meanwhile
// falls on both sides alike. `antes`, when given, runs untimed before every run of either side
// (what a run that writes needs put back first).
std::pair<double, double> por_turnos(int veces, const std::function<void()>& nuestro, const std::function<void()>& plano,
                                     const std::function<void()>& antes = {})
{
    auto cada = [&](const std::function<void()>& f) {
        if (antes)
            antes();
        return cronometra(f);
    };
    cada(nuestro);
    cada(plano);
    std::vector<double> a, b;
    for (int i = 0; i < veces; ++i) {
        a.push_back(cada(nuestro));
        b.push_back(cada(plano));
    }
    return {mediana(std::move(a)), mediana(std::move(b))};
}

// What an operation must keep to. A row with a plain twin is judged by its ratio only: at most
// `razon` times plain SQLite (3x unless the row says otherwise). A time is what this machine
// takes, not what another does: where a row has one (`info_ms`), it is printed beside the ratio
// as information for the machine at hand, whose cores the run's header gives. Only a row whose
// plain side does far less than the operation must (opening a company, building a window) is
// held to a time (`solo_ms`), with the reason beside it; an informative row keeps no goal. An
// aggregate, so that a row writes its goal as `Meta{2.0}` or `Meta{2.0, 1000}`.
struct Meta {
    double razon = 3.0;
    double info_ms = 0;
    double ms = 0;
    static Meta informativa() { return {0, 0, 0}; }
    static Meta con_tiempo(double ms) { return {3.0, ms, 0}; }
    static Meta solo_ms(double ms) { return {0, 0, ms}; }
};

bool todo_dentro = true;
QString solo;  // runs only the operations whose name holds this text ("" every one)

bool elegida(const char* operacion)
{
    return QString::fromUtf8(operacion).contains(solo, Qt::CaseInsensitive);
}

void anota(const char* operacion, const std::function<void()>& nuestro, const std::function<void()>& plano,
           Meta meta = {}, const std::function<void()>& antes = {})
{
    if (!elegida(operacion))
        return;
    const auto [a, b] = por_turnos(Veces, nuestro, plano, antes);
    const double razon = b > 0 ? a / b : 0.0;
    QStringList fuera;  // every goal the row missed, said
    if (meta.razon > 0 && razon > meta.razon)
        fuera << QStringLiteral("above %1x").arg(meta.razon);
    if (meta.ms > 0 && a > meta.ms)
        fuera << QStringLiteral("above %1 ms").arg(meta.ms);
    QStringList nota;  // the row's goal where it is not the usual 3x, and its time as information
    if (fuera.isEmpty()) {
        if (meta.razon > 0 && meta.razon != 3.0)
            nota << QStringLiteral("goal: %1x").arg(meta.razon);
        else if (meta.ms > 0)
            nota << QStringLiteral("goal: under %1 ms").arg(meta.ms);
        else if (meta.razon <= 0)
            nota << QStringLiteral("informative");
    }
    if (meta.info_ms > 0)
        nota << QStringLiteral("info: %1 %2 ms here").arg(a <= meta.info_ms ? QStringLiteral("under") : QStringLiteral("over"))
                    .arg(meta.info_ms);
    QString texto;
    if (!fuera.isEmpty()) {
        todo_dentro = false;
        texto = QStringLiteral("  ") + fuera.join(QStringLiteral(", "));
    }
    if (!nota.isEmpty())
        texto += QStringLiteral("  (") + nota.join(QStringLiteral("; ")) + QStringLiteral(")");
    std::printf("  %-58s %9.2f ms %9.2f ms %6.1fx%s\n", operacion, a, b, razon, qPrintable(texto));
    std::fflush(stdout);
}

std::uint64_t suma = 0;  // what plain SQLite read, so that no read is optimised away

// ---------------------------------------------------------------- plain SQLite cursors

// A keyset cursor written by hand: the first row, then the next and the previous through one
// statement each. It keeps the current key as a C program would: the code as a number; in name
// order the name's bytes and the rowid, which breaks ties between equal names.
struct CursorPlano {
    sqlite3_stmt* primero;
    sqlite3_stmt* siguiente;
    sqlite3_stmt* anterior;
    int columnaClave;  // position of the ordering field in the row (rowid is 0)
    bool porNombre;    // a key that is not unique: the name and the rowid
    std::function<void(sqlite3_stmt*)> ademas = {};  // what else the caller reads of each row

    qint64 codigo = 0;
    std::string nombre;
    qint64 rowid = 0;

    void lee(sqlite3_stmt* s)
    {
        if (banco::paso(s)) {
            banco::lee_fila(s, suma);
            if (porNombre) {
                nombre.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, columnaClave)),
                              static_cast<std::size_t>(sqlite3_column_bytes(s, columnaClave)));
                rowid = sqlite3_column_int64(s, 0);
            } else {
                codigo = sqlite3_column_int64(s, columnaClave);
            }
            if (ademas)
                ademas(s);
        }
        sqlite3_reset(s);
    }
    void desde_actual(sqlite3_stmt* s)
    {
        if (porNombre) {
            sqlite3_bind_text(s, 1, nombre.data(), static_cast<int>(nombre.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(s, 2, rowid);
        } else {
            sqlite3_bind_int64(s, 1, codigo);
        }
        lee(s);
    }
    void mueve(int adelante, int atras)
    {
        lee(primero);
        for (int i = 0; i < adelante; ++i)
            desde_actual(siguiente);
        for (int i = 0; i < atras; ++i)
            desde_actual(anterior);
    }
};

// The first row, then forward and back again.
void mueve(Cursor& c, int adelante, int atras)
{
    c.primero();
    for (int i = 0; i < adelante; ++i)
        c.siguiente();
    for (int i = 0; i < atras; ++i)
        c.anterior();
}

PeticionBusqueda peticion(const char* tabla, const char* campo1, const char* campo2)
{
    PeticionBusqueda p;
    p.tabla = QString::fromUtf8(tabla);
    p.campo1 = QString::fromUtf8(campo1);
    p.campo2 = QString::fromUtf8(campo2);
    p.modo = ModoListado::Todos;
    return p;
}

// The first screen of a listing through the search window's model: its first page read, and
// the texts of the rows a screen shows.
constexpr int FilasPantalla = 25;

void primera_pantalla(ModeloBusqueda& m, const PeticionBusqueda& p)
{
    m.lista(p);
    for (int f = 0; f < std::min(FilasPantalla, m.rowCount()); ++f)
        for (int c = 0; c < m.columnCount(); ++c)
            suma += static_cast<std::uint64_t>(m.texto(f, c).size());
    m.termina();
}

// The first `filas` rows of a plain query.
void primeras_filas(sqlite3_stmt* s, int filas)
{
    sqlite3_reset(s);
    for (int i = 0; i < filas && banco::paso(s); ++i)
        banco::lee_fila(s, suma);
    sqlite3_reset(s);
}

// A ticket of five lines, as the till saves it.
void guarda_ticket(QSqlDatabase db, qint64 numero)
{
    Transaccion tr(db);
    Escritor(db, QStringLiteral("Cabecera Tickets de Venta"))
        .inserta(ListaValores{{QStringLiteral("Numero"), numero},
                              {QStringLiteral("Fecha"), QDate(2024, 5, 1)},
                              {QStringLiteral("Moneda"), 2},
                              {QStringLiteral("Cliente"), 1},
                              {QStringLiteral("Caja"), 1}});
    Escritor lineas(db, QStringLiteral("Lineas Tickets de Venta"));
    for (int l = 1; l <= 5; ++l)
        lineas.inserta(ListaValores{{QStringLiteral("Numero"), numero},
                                    {QStringLiteral("Linea"), l},
                                    {QStringLiteral("Articulo"), QStringLiteral("JAR000001")},
                                    {QStringLiteral("Cantidad"), 1.0},
                                    {QStringLiteral("Precio"), 2.5},
                                    {QStringLiteral("IVA"), 21.0}});
    tr.confirma();
}

void guarda_ticket_plano(Plano& p, sqlite3_stmt* cabecera, sqlite3_stmt* linea, qint64 numero)
{
    p.ejecuta("BEGIN IMMEDIATE");
    banco::enlaza(cabecera, {numero, QStringLiteral("2024-05-01"), 2, 1, 1});
    banco::paso(cabecera);
    for (int l = 1; l <= 5; ++l) {
        banco::enlaza(linea, {numero, l, QStringLiteral("JAR000001"), 1.0, 2.5, 21.0});
        banco::paso(linea);
    }
    sqlite3_reset(cabecera);
    sqlite3_reset(linea);
    p.ejecuta("COMMIT");
}

// Bulk stock and price maintenance: the first screen of every article, and a save of 1,000
// changed rows (each written only if the article is as it was listed), beside plain SQLite
// running the same conditional updates in one transaction. The rows are put back afterwards.
void mantenimiento(QSqlDatabase db, Plano& p)
{
    sqlite3_stmt* pantalla = p.prepara(
        "SELECT m.\"Referencia\", m.\"Descripcion\", m.\"Stock\", m.\"PVP 1\", ti.\"IVA\" FROM \"Articulos\" AS m "
        "LEFT JOIN \"Tipos de Impuestos\" AS ti ON ti.\"Codigo\" = m.\"Tipo Impuesto\" ORDER BY m.\"Referencia\" "
        "LIMIT 200");
    ModeloMantenimiento m;
    const PeticionBusqueda todos{.tabla = QStringLiteral("Articulos"), .modo = ModoListado::Todos};
    anota("bulk maintenance, first screen of every article", [&] {
        m.lista(todos);
        for (int f = 0; f < std::min(FilasPantalla, m.rowCount()); ++f)
            for (int c = 0; c < m.columnCount(); ++c)
                suma += static_cast<std::uint64_t>(m.texto(f, c).size());
    }, [&] { primeras_filas(pantalla, ModeloMantenimiento::TamanoPagina); });

    // The program changes the first 1,000 articles and plain SQLite the 1,000 after them: run by
    // turns, neither side may change the rows the other compares with what it listed.
    constexpr int Cambiadas = 1000;
    m.lista(todos);
    while (m.articulos() < Cambiadas && m.canFetchMore())
        m.fetchMore();
    struct Original { QString ref; QVariant desc, stock, pvp; };
    std::vector<Original> originales;
    {
        Sentencia s(db, QStringLiteral("SELECT \"Referencia\", \"Descripcion\", \"Stock\", \"PVP 1\" FROM \"Articulos\" "
                                       "ORDER BY \"Referencia\" LIMIT %1").arg(2 * Cambiadas));
        while (s.siguiente())
            originales.push_back({s.valor(0).toString(), s.valor(1), s.valor(2), s.valor(3)});
    }
    // Each side writes 7 and 8 by turns, starting from what its rows hold.
    int nuestras = 0;
    std::vector<double> stockPlano;
    for (std::size_t i = Cambiadas; i < originales.size(); ++i)
        stockPlano.push_back(originales[i].stock.toDouble());
    int planas = 0;
    anota("bulk maintenance, saving 1,000 changed rows", [&] {
        const QString stock = (++nuestras % 2) ? QStringLiteral("7") : QStringLiteral("8");
        int cambiadas = 0;
        for (int f = 0; f < std::min(Cambiadas, m.articulos()); ++f)
            cambiadas += m.escribe(f, ModeloMantenimiento::Stock, stock) ? 1 : 0;
        if (m.guarda().guardados != cambiadas)
            throw std::runtime_error("el mantenimiento no guardó las filas cambiadas");
    }, [&] {
        static sqlite3_stmt* u = p.prepara(
            "UPDATE \"Articulos\" SET \"Descripcion\" = ?1, \"Stock\" = ?2, \"PVP 1\" = ?3 WHERE \"Referencia\" = ?4 AND "
            "\"Descripcion\" IS ?1 AND \"Stock\" IS ?5 AND \"PVP 1\" IS ?3");
        const double ahora = (++planas % 2) ? 7 : 8;
        int cambiadas = 0;
        p.ejecuta("BEGIN IMMEDIATE");
        for (std::size_t i = 0; i < stockPlano.size(); ++i) {
            const Original& o = originales[Cambiadas + i];
            banco::enlaza(u, {o.desc, ahora, o.pvp, o.ref, stockPlano[i]});
            banco::paso(u);
            if (sqlite3_changes(p.h()) > 0) {
                stockPlano[i] = ahora;
                ++cambiadas;
            }
            sqlite3_reset(u);
        }
        p.ejecuta("COMMIT");
        if (cambiadas != Cambiadas)
            throw std::runtime_error("SQLite no guardó sus 1.000 filas");
    });
    Transaccion tr(db);
    for (const Original& o : originales)
        ejecuta(db, QStringLiteral("UPDATE \"Articulos\" SET \"Descripcion\" = ?, \"Stock\" = ?, \"PVP 1\" = ? "
                                   "WHERE \"Referencia\" = ?"),
                {o.desc, o.stock, o.pvp, o.ref});
    tr.confirma();
}

// Everything after the opening, on the shared connection of the open company.
void rondas(const QString& ruta)
{
    QSqlDatabase db = asegura_base_datos();
    Plano p(ruta);

    // ---- cursors
    {
        Cursor c(db, QStringLiteral("Clientes"), 0);
        CursorPlano cp{p.prepara("SELECT rowid, * FROM \"Clientes\" ORDER BY \"Codigo\", rowid LIMIT 1"),
                       p.prepara("SELECT rowid, * FROM \"Clientes\" WHERE \"Codigo\" > ?1 ORDER BY \"Codigo\" LIMIT 1"),
                       p.prepara("SELECT rowid, * FROM \"Clientes\" WHERE \"Codigo\" < ?1 ORDER BY \"Codigo\" DESC LIMIT 1"),
                       1, false};
        anota("200 moves of the customer cursor, code order", [&] { mueve(c, 100, 100); }, [&] { cp.mueve(100, 100); });
    }
    {
        Cursor c(db, QStringLiteral("Clientes"), 1);
        const int posNombre = 1 + static_cast<int>(catalogo().tabla(QStringLiteral("Clientes"))->posicion(QStringLiteral("Razon Social")));
        CursorPlano cp{p.prepara("SELECT rowid, * FROM \"Clientes\" ORDER BY \"Razon Social\", rowid LIMIT 1"),
                       p.prepara("SELECT rowid, * FROM \"Clientes\" WHERE (\"Razon Social\", rowid) > (?1, ?2) "
                                 "ORDER BY \"Razon Social\", rowid LIMIT 1"),
                       p.prepara("SELECT rowid, * FROM \"Clientes\" WHERE (\"Razon Social\", rowid) < (?1, ?2) "
                                 "ORDER BY \"Razon Social\" DESC, rowid DESC LIMIT 1"),
                       posNombre, true};
        anota("200 moves of the customer cursor, name order", [&] { mueve(c, 100, 100); }, [&] { cp.mueve(100, 100); });

        const QStringList nombres{QStringLiteral("garcia"), QStringLiteral("LOPEZ"), QStringLiteral("Muñoz"),
                                  QStringLiteral("perez"), QStringLiteral("ruiz")};
        sqlite3_stmt* s = p.prepara("SELECT rowid, * FROM \"Clientes\" WHERE \"Razon Social\" >= ?1 "
                                    "ORDER BY \"Razon Social\", rowid LIMIT 1");
        anota("100 seeks \">=\" on the customer names", [&] {
            for (int i = 0; i < 100; ++i)
                c.busca(nombres[i % nombres.size()], Busqueda::MayorIgual);
        }, [&] {
            for (int i = 0; i < 100; ++i) {
                banco::enlaza(s, {nombres[i % nombres.size()]});
                if (banco::paso(s))
                    banco::lee_fila(s, suma);
                sqlite3_reset(s);
            }
        });
    }

    // ---- look-ups
    {
        sqlite3_stmt* s = p.prepara("SELECT \"Razon Social\" FROM \"Clientes\" WHERE \"Codigo\" = ?1");
        anota("100 code-to-name look-ups (descripcion_codigo)", [&] {
            for (int i = 1; i <= 100; ++i)
                suma += static_cast<std::uint64_t>(
                    descripcion_codigo(QStringLiteral("Clientes"), i * 97, QStringLiteral("Razon Social"), true, true).size());
        }, [&] {
            for (int i = 1; i <= 100; ++i) {
                banco::enlaza(s, {i * 97});
                if (banco::paso(s))
                    banco::lee_fila(s, suma);
                sqlite3_reset(s);
            }
        });
    }

    // ---- search listings (first screen: the first page of the list model)
    {
        ModeloBusqueda m;
        PeticionBusqueda articulos = peticion("Articulos", "Referencia", "Descripcion");
        m.prepara(disposicion_busqueda(articulos.tabla, articulos.campo1, articulos.campo2).columnas, false);
        const std::string seleccion =
            "SELECT m.\"Referencia\", m.\"Descripcion\", m.\"PVP 1\", ti.\"IVA\", m.\"Stock\", m.\"Ubicacion\" "
            "FROM \"Articulos\" AS m ";
        const std::string iva = "LEFT JOIN \"Tipos de Impuestos\" AS ti ON ti.\"Codigo\" = m.\"Tipo Impuesto\" ";
        const std::string columnas = seleccion + iva;
        articulos.modo = ModoListado::Busqueda;
        articulos.campo_busqueda = QStringLiteral("Descripcion");
        articulos.forma = FormaBusqueda::EmpiezaPor;
        articulos.texto = QStringLiteral("tijeras");
        sqlite3_stmt* empieza = p.prepara(columnas + "WHERE m.\"Descripcion\" >= 'tijeras' AND m.\"Descripcion\" < "
                                                     "'tijeras\xF4\x8F\xBF\xBF' ORDER BY m.\"Referencia\", m.rowid");
        anota("\"Empieza por\" on article descriptions, first screen", [&] { primera_pantalla(m, articulos); },
              [&] { primeras_filas(empieza, ModeloBusqueda::TamanoPagina); });

        articulos.forma = FormaBusqueda::Contiene;
        articulos.texto = QStringLiteral("no hay tal");
        // Plain SQLite at its best here: the table in its own order, then the few matches sorted.
        sqlite3_stmt* contiene = p.prepara(seleccion + "NOT INDEXED " + iva +
                                           "WHERE COINCIDE(m.\"Descripcion\", '*no hay tal*') "
                                           "ORDER BY m.\"Referencia\", m.rowid");
        anota("\"Contiene\" a text no article has, first screen", [&] { primera_pantalla(m, articulos); },
              [&] { primeras_filas(contiene, ModeloBusqueda::TamanoPagina); });

        articulos.texto = QStringLiteral("a");
        sqlite3_stmt* contieneA = p.prepara(columnas + "WHERE COINCIDE(m.\"Descripcion\", '*a*') "
                                                       "ORDER BY m.\"Referencia\", m.rowid");
        anota("\"Contiene\" \"a\" (nearly every article), first screen", [&] { primera_pantalla(m, articulos); },
              [&] { primeras_filas(contieneA, ModeloBusqueda::TamanoPagina); });
        for (const auto& [operacion, par] : banco::contiene_palabras(db, p))
            anota(operacion, par.nuestro, par.plano);
    }
    {
        ModeloBusqueda m;
        const PeticionBusqueda tickets = peticion("Cabecera Tickets de Venta", "Numero", "Fecha");
        m.prepara(disposicion_busqueda(tickets.tabla, tickets.campo1, tickets.campo2).columnas, false);
        // The kept total read in the listing's own query, converted into the principal currency.
        sqlite3_stmt* lista = p.prepara(
            "SELECT m.\"Numero\", m.\"Fecha\", m.\"Cliente\", jt.\"Razon Social\", jt.rowid IS NOT NULL, " +
            banco::total_principal("m") +
            " FROM \"Cabecera Tickets de Venta\" AS m LEFT JOIN \"Clientes\" AS jt ON jt.\"Codigo\" = m.\"Cliente\" "
            "ORDER BY m.\"Numero\", m.rowid");
        anota("first screen of tickets with totals and names", [&] { primera_pantalla(m, tickets); },
              [&] { primeras_filas(lista, ModeloBusqueda::TamanoPagina); });
    }
    if (const char* operacion = "a month of tickets listed to its end (search window)"; elegida(operacion)) {
        const banco::ParejaMesTickets mes = banco::mes_tickets(db, p);
        std::printf("  (%lld tickets in the month)\n", mes.filas);
        anota(operacion, mes.lista.nuestro, mes.lista.plano, Meta{2.0});
    }

    // ---- related-records pages: the first screen of the largest group
    {
        struct Grupo {
            const char* operacion;
            Relacionados r;
            const char* columnas;
        };
        const Grupo grupos[] = {
            {"articles of the largest family, first screen",
             relacionados_articulos(QStringLiteral("Familia"), QString()), "\"Referencia\", \"Descripcion\""},
            {"customers of the largest zone, first screen", relacionados_clientes(QStringLiteral("Zona"), QString()),
             "\"Codigo\", \"Razon Social\", \"Domicilio\", \"Telefono 1\", \"Codigo Postal\", \"Poblacion\""},
        };
        for (const Grupo& g : grupos) {
            const QString tabla = nombre_sql(g.r.tabla), enlace = nombre_sql(g.r.campo), clave = nombre_sql(g.r.orden);
            const qint64 codigo =
                valor_unico(db, QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 ORDER BY COUNT(*) DESC LIMIT 1")
                                    .arg(enlace, tabla))
                    .toLongLong();
            const qint64 filas =
                valor_unico(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tabla, enlace), {codigo})
                    .toLongLong();
            std::printf("  (%s %lld: %lld rows)\n", qPrintable(g.r.tabla), codigo, filas);
            ModeloRelacionados m(g.r);
            sqlite3_stmt* s = p.prepara(QStringLiteral("SELECT %1, %2, %2 FROM %3 WHERE %4 = %5 ORDER BY %2 LIMIT %6")
                                            .arg(QString::fromUtf8(g.columnas), clave, tabla, enlace)
                                            .arg(codigo)
                                            .arg(ModeloRelacionados::Paso)
                                            .toStdString());
            anota(g.operacion, [&] { m.rellena(codigo); }, [&] { primeras_filas(s, ModeloRelacionados::Paso); });
        }
    }

    mantenimiento(db, p);

    // ---- line entry and the stock of a document
    {
        const banco::Pareja codigos = banco::busqueda_codigos_barras(db, p);
        anota("100 extra barcodes typed for document lines", codigos.nuestro, codigos.plano);
        const banco::Pareja escaneo = banco::escaneo_lineas(db, p);
        anota("100 codes scanned into ticket lines (resolve, load, cells)", escaneo.nuestro, escaneo.plano);
        const banco::Pareja stock = banco::movimiento_stock(db, p, true);
        anota("stock of a 10-line document (synchronous FULL)", stock.nuestro, stock.plano);
        const banco::Pareja trabajo = banco::movimiento_stock(db, p, false);
        anota("  the same moves, rolled back (no wait for the disk)", trabajo.nuestro, trabajo.plano);
    }

    // ---- document totals
    {
        const banco::Pareja uno = banco::totales_un_documento(db, p);
        anota("every figure of one sales invoice's totals", uno.nuestro, uno.plano, Meta::con_tiempo(1));
        const banco::Pareja todos = banco::totales_todos_tickets(db, p);
        anota("totals of every ticket at once", todos.nuestro, todos.plano);
        const banco::Pareja orden = banco::tickets_por_total(db, p);
        anota("search list of every ticket sorted by total, first screen", orden.nuestro, orden.plano, Meta::con_tiempo(100));
        const banco::Pareja cliente = banco::tickets_por_cliente(db, p);
        anota("search list of every ticket sorted by customer, first screen", cliente.nuestro, cliente.plano);
        const banco::Pareja mes = banco::suma_mes_tickets(db, p);
        anota("a month's ticket sums from the kept totals", mes.nuestro, mes.plano);
        const banco::Pareja beneficio = banco::beneficio_todos_tickets(db, p);
        // The totals pass and the lines' cost, each figure taken as it shows; the plain side sums the
        // same lines in one grouped query.
        anota("calculated column \"Beneficio\" of every ticket", beneficio.nuestro, beneficio.plano, Meta{2.0});
        const banco::Pareja comisiones = banco::comisiones_representantes(db, p);
        anota("calculated column \"Importe Comisiones Facturas\" of every agent", comisiones.nuestro, comisiones.plano);
    }

    // ---- showing a stored invoice: its delivery notes opened out, its tickets, its receipts
    {
        const banco::ParejaVistaFactura vista = banco::vista_facturas(db, p);
        anota("showing an invoice made from 50 delivery notes", vista.albaranes.nuestro, vista.albaranes.plano,
              Meta::con_tiempo(20));
        anota("showing a closing invoice covering 300 tickets", vista.cierre.nuestro, vista.cierre.plano, Meta{2.0});
        vista.limpia();
    }

    // ---- an order with its served and pending quantities, as the serving window loads it
    {
        const banco::ParejaServir servir = banco::pedido_servido(db, p);
        anota("loading a 50-line order with served and pending quantities", servir.carga.nuestro, servir.carga.plano,
              Meta::con_tiempo(20));
        servir.limpia();
    }

    // ---- invoicing a customer's delivery notes: the pending list, and 300 notes into one invoice
    {
        const banco::ParejaFacturacion f = banco::facturacion_albaranes(db, p, Veces);
        anota("loading a customer's 300 pending delivery notes", f.carga.nuestro, f.carga.plano,
              Meta::con_tiempo(50));
        anota("invoicing 300 delivery notes into one invoice", f.facturacion.nuestro, f.facturacion.plano);
        f.limpia();
    }
    // Rolled back (no wait for the disk), as the general run below.
    if (const char* operacion = "invoicing one customer's 50 delivery notes, rolled back"; elegida(operacion)) {
        const banco::ParejaFacturacion f = banco::facturacion_albaranes(db, p, Veces, 50, false);
        anota(operacion, f.facturacion.nuestro, f.facturacion.plano, Meta{2.0});
        f.limpia();
    }
    // ---- the general invoicing run: every customer with pending notes, one invoice each
    // Inside one transaction rolled back (no wait for the disk): the work of the run's thousands of
    // invoices, each under its own transaction as the window commits them.
    if (const char* operacion = "general invoicing of every customer, rolled back"; elegida(operacion)) {
        const banco::ParejaFacturacionGeneral g = banco::facturacion_general(db, p);
        g.limpia();
        std::printf("  (%lld customers, %lld delivery notes)\n", g.clientes, g.albaranes);
        anota(operacion, g.run.nuestro, g.run.plano, Meta{2.0});
        g.limpia();
    }

    // ---- the bank file of every customer receipt
    {
        const banco::ParejaNorma19 n = banco::fichero_norma19(db, p);
        const char* operacion = "bank file (norma 19) of every receipt";
        if (elegida(operacion))
            std::printf("  (%lld receipts)\n", n.recibos);
        anota(operacion, n.fichero.nuestro, n.fichero.plano, Meta{2.0});
    }

    // ---- re-pricing a document's lines at a tariff
    {
        const banco::Pareja tarifa = banco::tarifa_documento(db, p);
        anota("re-pricing a 200-line document at tariff 3", tarifa.nuestro, tarifa.plano, Meta::con_tiempo(50));
    }

    // ---- calculated fields of articles, a whole column in one pass and one article
    for (const auto& [operacion, par] : banco::campos_calculados_articulos(db, p))
        anota(operacion, par.nuestro, par.plano);
    {
        const auto [operacion, par] = banco::saldo_cliente(db, p);
        anota(operacion, par.nuestro, par.plano);
    }
    {
        const banco::Pareja riesgo = banco::saldo_riesgo(db, p);
        anota("risk balance of the customer with most tickets", riesgo.nuestro, riesgo.plano, Meta::con_tiempo(50));
    }

    // ---- the statistics tabs of the customer who holds most tickets and of the company
    {
        const banco::ParejaEstadisticas e = banco::estadisticas(db, p);
        anota("statistics tab of the customer with most tickets", e.cliente.nuestro, e.cliente.plano, Meta::con_tiempo(1000));
        anota("statistics tab of the company", e.empresa.nuestro, e.empresa.plano, Meta::con_tiempo(1000));
        anota("statistics tab of the article on most ticket lines", e.articulo.nuestro, e.articulo.plano, Meta{2.0});
    }

    // ---- the cash close's sales summaries over every pending ticket. Every ticket of the file is
    // pending here (a year with no close), far more than a real close covers; the plain grouped
    // query needs about as long, so the ratio only guards against falling behind it.
    {
        const banco::ParejaResumenes resumenes = banco::resumenes_ventas(db, p);
        anota("sales journal per article of the pending tickets", resumenes.articulos.nuestro,
              resumenes.articulos.plano, Meta::con_tiempo(3000));
        anota("sales per family of the pending tickets", resumenes.familias.nuestro, resumenes.familias.plano,
              Meta::con_tiempo(3000));
    }

    // ---- listings: the ranking of the articles most sold over every article, and every invoice
    // with thirteen totals components. The engine hands the list over whole (a ranking is sorted
    // whole before its first screen), so the time is the whole list's.
    {
        const banco::ParejaListados l = banco::listados(db, p);
        anota("report model 8901 (articles most sold), whole list", l.ranking.nuestro, l.ranking.plano,
              Meta{2.0, 1000});
        anota("invoice listing with 13 totals components, whole list", l.facturas.nuestro, l.facturas.plano,
              Meta{2.0});
    }

    // ---- the size-and-colour line listing of every sales line of the usual kinds (a million
    // ticket lines): one ordered query per kind, merged article by article into the list's rows.
    {
        const banco::Pareja tallas = banco::lineas_tallas(db, p);
        anota("size-and-colour listing of every sales line", tallas.nuestro, tallas.plano, Meta::con_tiempo(2000));
    }

    // ---- the sales report by article: a month of every article, and every sale of the file
    {
        const banco::ParejaVentasCompras ventas = banco::ventas_compras(db, p);
        anota("sales report by article, one month", ventas.mes.nuestro, ventas.mes.plano, Meta::con_tiempo(2000));
        anota("sales report by article, every sale", ventas.todo.nuestro, ventas.todo.plano, Meta::con_tiempo(2000));
    }

    // ---- the monthly accumulations: the whole company's twelve series, and the article with most
    // lines; one grouped query per source beside the same queries in plain SQLite
    {
        const banco::ParejaAcumulados a = banco::acumulados(db, p);
        anota("monthly accumulations of the whole company", a.empresa.nuestro, a.empresa.plano, Meta::con_tiempo(1000));
        anota("monthly accumulations of one article", a.articulo.nuestro, a.articulo.plano, Meta::con_tiempo(500));
    }

    // ---- the sales agent with most invoices: statistics and monthly accumulations, each document's
    // commission worked out from its lines (ours by the totals engine's pass over the agent's
    // documents, plain SQLite by one grouped query over their lines)
    {
        const banco::ParejaRepresentante r = banco::representante(db, p);
        anota("statistics tab of the agent with most invoices", r.estadisticas.nuestro, r.estadisticas.plano,
              Meta::con_tiempo(1000));
        anota("monthly accumulations of the agent with most invoices", r.acumulados.nuestro, r.acumulados.plano,
              Meta::con_tiempo(500));
    }

    // ---- the documents tab of the customer who holds most tickets: every kind's rows newest
    // first, kept as numbers, the figure and the list's first page; plain SQLite runs the same
    // ordered queries and reads every row. The time is until the first rows are on screen.
    {
        const banco::ParejaDocumentos d = banco::documentos(db, p);
        const char* operacion = "documents tab of the customer with most tickets (every kind)";
        anota(operacion, d.cliente.nuestro, d.cliente.plano, Meta::con_tiempo(200));
        if (QString::fromUtf8(operacion).contains(solo, Qt::CaseInsensitive))
            std::printf("  %-58s %9zu rows in %.1f MB\n", "  the rows kept", d.filas(),
                        static_cast<double>(d.bytes()) / (1024.0 * 1024.0));
        anota("documents tab of the article on most ticket lines (every kind)", d.articulo.nuestro, d.articulo.plano,
              Meta::con_tiempo(200));
    }

    // ---- the export to the accounting program: the entries of a month, a quarter and a year of
    // sales invoices, every row of both files made
    for (const auto& [operacion, par] : banco::exportacion_contable(db, p))
        anota(operacion, par.nuestro, par.plano, Meta{2.0});

    // ---- saves (synchronous = FULL: a recorded sale survives a power cut)
    {
        qint64 siguiente = 900000000;
        sqlite3_stmt* cabecera = p.prepara(
            "INSERT INTO \"Cabecera Tickets de Venta\" (\"Numero\", \"Fecha\", \"Moneda\", \"Cliente\", \"Caja\") "
            "VALUES (?1, ?2, ?3, ?4, ?5)");
        sqlite3_stmt* linea = p.prepara(
            "INSERT INTO \"Lineas Tickets de Venta\" (\"Numero\", \"Linea\", \"Articulo\", \"Cantidad\", \"Precio\", "
            "\"IVA\") VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        p.ejecuta("PRAGMA synchronous = FULL");
        anota("saving a ticket of 5 lines (synchronous FULL)", [&] { guarda_ticket(db, siguiente++); },
              [&] { guarda_ticket_plano(p, cabecera, linea, siguiente++); });
        p.ejecuta("PRAGMA synchronous = NORMAL");
        anota("  the same, plain SQLite at synchronous NORMAL (not used)",
              [&] { guarda_ticket_plano(p, cabecera, linea, siguiente++); },
              [&] { guarda_ticket_plano(p, cabecera, linea, siguiente++); }, Meta::informativa());
        p.ejecuta("PRAGMA synchronous = FULL");
        const banco::ParejaTickets tickets = banco::guardado_tickets(db, p);
        anota("saving a new 10-line ticket with its stock", tickets.nuevo.nuestro, tickets.nuevo.plano);
        // The goal is on the save itself; this shows the work without the disk, where the kept total
        // (the totals engine, beside plain SQLite's one sum) weighs most.
        anota("  the same, rolled back (no wait for the disk)", tickets.nuevo_sin_confirmar.nuestro,
              tickets.nuevo_sin_confirmar.plano, Meta::informativa());
        anota("saving a stored 10-line ticket again (stock back, retaken)", tickets.cambio.nuestro,
              tickets.cambio.plano);
        tickets.limpia();
        const banco::ParejaFacturas facturas = banco::guardado_facturas(db, p);
        anota("saving a 20-line invoice with its stock moves and three receipts", facturas.nueva.nuestro,
              facturas.nueva.plano);
        anota("  the same, rolled back (no wait for the disk)", facturas.nueva_sin_confirmar.nuestro,
              facturas.nueva_sin_confirmar.plano, Meta::informativa());
        facturas.limpia();
        const char* cierre = "a day's cash close of 2,000 tickets (list, totals, closing invoices)";
        // On a copy of the company, made only when it is to run.
        if (QString::fromUtf8(cierre).contains(solo, Qt::CaseInsensitive)) {
            banco::ParejaCierre c = banco::cierre_caja(ruta);
            anota(cierre, c.cierre.nuestro, c.cierre.plano, Meta::con_tiempo(1000));
            c.limpia();
        }
        if (QString::fromUtf8("saving a 50-line purchase delivery note with stock, prices and average cost").contains(solo, Qt::CaseInsensitive)) {
            const banco::ParejaCompras compras = banco::guardado_compras(db, p);
            anota("saving a 50-line purchase delivery note with stock, prices and average cost",
                  compras.albaran_nuevo.nuestro, compras.albaran_nuevo.plano);
            compras.limpia();
        }
        const char* albaran_factura = "converting a 200-line delivery note into an invoice";
        const char* pedido_albaran = "converting a 200-line order into a delivery note (stock)";
        // Its sources (a delivery note for every run) are made only when it is to run.
        if (QString::fromUtf8(albaran_factura).contains(solo, Qt::CaseInsensitive) ||
            QString::fromUtf8(pedido_albaran).contains(solo, Qt::CaseInsensitive)) {
            const banco::ParejaConversiones conversiones = banco::conversiones(db, p, Veces);
            anota(albaran_factura, conversiones.albaran_a_factura.nuestro, conversiones.albaran_a_factura.plano);
            anota(pedido_albaran, conversiones.pedido_a_albaran.nuestro, conversiones.pedido_a_albaran.plano);
            conversiones.limpia();
        }
        Transaccion tr(db);
        ejecuta(db, QStringLiteral("DELETE FROM \"Lineas Tickets de Venta\" WHERE \"Numero\" >= 900000000"));
        ejecuta(db, QStringLiteral("DELETE FROM \"Cabecera Tickets de Venta\" WHERE \"Numero\" >= 900000000"));
        tr.confirma();
    }

    // ---- label runs and the bulk modification: the article labels of the first 10,000
    // articles, the address labels of every customer, and a price rise over every article
    {
        const banco::ParejaRutas r = banco::nuevas_rutas(db, p);
        anota("article label texts of the first 10,000 articles", r.etiquetas_articulos.nuestro,
              r.etiquetas_articulos.plano, Meta{2.0});
        anota("address labels of every customer", r.etiquetas_direcciones.nuestro, r.etiquetas_direcciones.plano);
        anota("\"PVP 1\" of every article up 10 % (rolled back)", r.modificacion_precios.nuestro,
              r.modificacion_precios.plano);
    }
}


// ---- the article window: opened on the last article, then 200 moves in name order, each move
// showing the whole record (about 60 boxes, the looked-up names and the barcode).
void ventana_articulos(Plano& p)
{
    sqlite3_stmt* ultimo = p.prepara("SELECT rowid, * FROM \"Articulos\" ORDER BY \"Referencia\" DESC LIMIT 1");
    anota("opening the article window on the last article", [&] {
        frmArticulos v;
        v.show();
        QApplication::processEvents();
        suma += static_cast<std::uint64_t>(v.texto(0).size());
    }, [&] {
        if (banco::paso(ultimo))
            banco::lee_fila(ultimo, suma);
        sqlite3_reset(ultimo);
    }, Meta::solo_ms(300));  // a window built and painted beside one row read: the goal is the time

    frmArticulos v;
    v.show();
    QApplication::processEvents();
    // The toolbar's button, pressed: the order it asks for is the one it shows.
    v.boton(QStringLiteral("orden nombre"))->setChecked(true);
    v.ordena_nombre();

    const Tabla& articulos = *catalogo().tabla(QStringLiteral("Articulos"));
    auto columna = [&](const char* campo) { return 1 + static_cast<int>(articulos.posicion(QString::fromUtf8(campo))); };
    // The names the window looks up for the codes of the row it shows: family, tax type, the three
    // suppliers and the offer.
    struct Busqueda {
        int columna;
        sqlite3_stmt* nombre;
    };
    const std::vector<Busqueda> busquedas{
        {columna("Familia"), p.prepara("SELECT \"Nombre\" FROM \"Familias\" WHERE \"Codigo\" = ?1")},
        {columna("Tipo Impuesto"), p.prepara("SELECT \"Nombre\" FROM \"Tipos de Impuestos\" WHERE \"Codigo\" = ?1")},
        {columna("Proveedor 1"), p.prepara("SELECT \"Razon Social\" FROM \"Proveedores\" WHERE \"Codigo\" = ?1")},
        {columna("Proveedor 2"), p.prepara("SELECT \"Razon Social\" FROM \"Proveedores\" WHERE \"Codigo\" = ?1")},
        {columna("Proveedor 3"), p.prepara("SELECT \"Razon Social\" FROM \"Proveedores\" WHERE \"Codigo\" = ?1")},
        {columna("Oferta"), p.prepara("SELECT \"Nombre\" FROM \"Ofertas\" WHERE \"Codigo\" = ?1")},
    };
    // Plain SQLite's window: a box for every column and a label for every looked-up name, filled
    // as a plain Qt program would (the value as text, a figure with two decimals in Spanish, a
    // box whose text is already shown left alone).
    QWidget plana;
    auto* rejilla = new QGridLayout(&plana);
    std::vector<QLineEdit*> cajas;
    for (int i = 0; i < static_cast<int>(articulos.campos.size()); ++i) {
        cajas.push_back(new QLineEdit(&plana));
        rejilla->addWidget(cajas.back(), i / 4, i % 4);
    }
    std::vector<QLabel*> nombres;
    for (std::size_t i = 0; i < busquedas.size(); ++i) {
        nombres.push_back(new QLabel(&plana));
        rejilla->addWidget(nombres.back(), 20, static_cast<int>(i));
    }
    plana.show();
    QApplication::processEvents();
    const QLocale espanol(QLocale::Spanish, QLocale::Spain);
    auto pon = [](auto* caja, const QString& t) {
        if (caja->text() != t)
            caja->setText(t);
    };
    auto texto = [&](sqlite3_stmt* s, int i) {
        switch (sqlite3_column_type(s, i)) {
        case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(s, i));
        case SQLITE_FLOAT: return espanol.toString(sqlite3_column_double(s, i), 'f', 2);
        case SQLITE_NULL: return QString();
        default:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
        }
    };
    CursorPlano cp{p.prepara("SELECT rowid, * FROM \"Articulos\" ORDER BY \"Descripcion\", rowid LIMIT 1"),
                   p.prepara("SELECT rowid, * FROM \"Articulos\" WHERE (\"Descripcion\", rowid) > (?1, ?2) "
                             "ORDER BY \"Descripcion\", rowid LIMIT 1"),
                   p.prepara("SELECT rowid, * FROM \"Articulos\" WHERE (\"Descripcion\", rowid) < (?1, ?2) "
                             "ORDER BY \"Descripcion\" DESC, rowid DESC LIMIT 1"),
                   columna("Descripcion"), true, [&](sqlite3_stmt* fila) {
                       const int columnas = std::min(static_cast<int>(cajas.size()), sqlite3_column_count(fila) - 1);
                       for (int i = 0; i < columnas; ++i)
                           pon(cajas[static_cast<std::size_t>(i)], texto(fila, i + 1));
                       for (std::size_t i = 0; i < busquedas.size(); ++i) {
                           const Busqueda& b = busquedas[i];
                           sqlite3_bind_int64(b.nombre, 1, sqlite3_column_int64(fila, b.columna));
                           pon(nombres[i], banco::paso(b.nombre) ? texto(b.nombre, 0) : QString());
                           sqlite3_reset(b.nombre);
                       }
                   }};
    // Both sides walk the same rows: the window's first record in name order is plain SQLite's.
    v.mueve_primero();
    cp.mueve(0, 0);
    if (v.texto(1).toUtf8().toStdString() != cp.nombre)
        throw std::runtime_error("la ventana de artículos no se mueve por orden de nombre");
    anota("200 moves of the article window, name order", [&] {
        v.mueve_primero();
        for (int i = 0; i < 100; ++i)
            v.mueve_siguiente();
        for (int i = 0; i < 100; ++i)
            v.mueve_anterior();
    }, [&] { cp.mueve(100, 100); },
          Meta{2.0});  // no event is handled between moves: nothing is painted
}
}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Uso: %s <carpeta con 01.MDB generada> [operaciones]\n", argv[0]);
        return 2;
    }
    const QString carpeta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (argc > 2)
        solo = QString::fromLocal8Bit(argv[2]);
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("01.MDB"));
    if (!QFileInfo(ruta).isFile()) {
        std::fprintf(stderr, "No está %s: build/src/tpv-datos genera %s 01\n", qPrintable(ruta), qPrintable(carpeta));
        return 2;
    }
    instala_reglas_sql();
    usa_fichero_ajustes(QDir(carpeta).filePath(QStringLiteral("rendimiento.ini")));
    QDir::setCurrent(carpeta);
    vp().CarpetaDatos = carpeta;
    vp().FicheroEmpresa = QStringLiteral("01.MDB");

    try {
        {
            ConexionPrivada c(ruta);
            auto cuenta = [&](const char* tabla) {
                return valor_unico(c, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QString::fromUtf8(tabla))).toLongLong();
            };
            std::printf("%s: %lld articles, %lld customers, %lld tickets, %lld ticket lines\n\n", qPrintable(ruta),
                        cuenta("Articulos"), cuenta("Clientes"), cuenta("Cabecera Tickets de Venta"),
                        cuenta("Lineas Tickets de Venta"));
        }
        // The company's options (the principal currency above all) hold for every operation,
        // also when only some are run.
        abre_empresa(vp().FicheroEmpresa);
        // The times beside the ratios are this machine's: its cores said once, those the run may
        // use (taskset) and those the machine has.
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        const int usables = sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
        const long todos = sysconf(_SC_NPROCESSORS_ONLN);
        std::printf("%d cores for the run (%ld on the machine). A row with a plain twin is judged by its ratio; a time\n"
                    "marked \"info\" is this machine's, not a goal.\n\n",
                    usables, todos);
        std::printf("  %-58s %12s %12s %7s\n", "operation", "ours", "SQLite", "ratio");

        // ---- opening
        anota("opening a company (record, structure, options, connection)", [&] {
            const RegistroEmpresa r = lee_registro_empresa(ruta);
            suma += static_cast<std::uint64_t>(r.nombre.toString().size());
            abre_empresa(vp().FicheroEmpresa);
            asegura_base_datos();
        }, [&] { banco::abre_y_lee_empresa(ruta, suma); },
              // The record, the options and the structure's checks beside one row the engine reads:
              // the goal is the time.
              Meta::solo_ms(100));
        anota("structure check of an up-to-date file", [&] { actualiza_estructura(ruta); },
              [&] { banco::lee_esquema(ruta, suma); });

        rondas(ruta);
        {
            Plano p(ruta);
            ventana_articulos(p);
            // Widgets built and painted beside the engine's reads: the goal is the time.
            const banco::Pareja t = banco::apertura_ventana_tickets(p);
            anota("opening the ticket window on every ticket (last one shown)", t.nuestro, t.plano, Meta::solo_ms(60));
        }
        cierra_base_datos();

    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }

    std::printf("\n%s (checksum %llu)\n", todo_dentro ? "Every operation within its goal." : "Some operation above its goal.",
                static_cast<unsigned long long>(suma % 1000));
    return todo_dentro ? 0 : 1;
}

// Benchmark of the search window's listings on generated data (run by hand, not a test).
//
// Fills a company with the generator's realistic volumes (100,000 articles, 10,000 customers,
// 200,000 tickets with about 1,000,000 lines, 3,000 documents of every other type), or reuses the
// company file already in the folder given, then times each listing to its first screen of
// results (the first page of the list model), to the end of the list, and the sorts by a
// computed column, and prints the engine's plan of each listing's query.
//
// Build (from the repository, after the project is configured and built in build-<name>):
//   c++ -std=c++20 -O2 -fPIC -DQT_NO_KEYWORDS -Isrc \
//       $(pkg-config --cflags Qt6Core Qt6Gui Qt6Widgets Qt6Sql) tools/bench_buscar.cpp \
//       build-<name>/src/libtpv_shell.a build-<name>/src/libtpv_data.a build-<name>/src/libtpv_platform.a \
//       $(pkg-config --libs Qt6Widgets Qt6Sql Qt6PrintSupport Qt6SerialPort) -lsqlite3 -o bench_buscar
//   ./bench_buscar [carpeta] [--pequeno]
// Without a folder the company is made in a temporary folder and removed at the end; with one,
// "<carpeta>/01.MDB" is made there when missing and kept for the next run. "--pequeno" uses
// the generator's small volumes.

#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "tools/generador.h"
#include "base/variables.h"
#include "shell/buscar_consulta.h"
#include "shell/codigos.h"
#include "shell/totales_busqueda.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace tpv;

namespace {

double mide(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

void plan(const PeticionBusqueda& p, int orden)
{
    const ConsultaBusqueda c = construye_consulta(base_datos(), p, orden);
    QSqlQuery q = ejecuta(base_datos(), QStringLiteral("EXPLAIN QUERY PLAN ") + c.sql, c.valores);
    while (q.next())
        std::printf("      %s\n", qPrintable(q.value(3).toString()));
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

// One listing: the first screen, then (optionally) the whole list, then the sorts asked for.
void listado(const char* nombre, const PeticionBusqueda& p, bool hastaElFinal, std::initializer_list<int> ordenes = {})
{
    ModeloBusqueda m;
    m.prepara(disposicion_busqueda(p.tabla, p.campo1, p.campo2).columnas, false);
    const double primera = mide([&] { m.lista(p); });
    std::printf("%-52s first screen %9.1f ms  (%d rows)\n", nombre, primera, m.rowCount());
    if (hastaElFinal) {
        const double todo = mide([&] {
            while (m.canFetchMore())
                m.fetchMore();
        });
        std::printf("%-52s whole list   %9.1f ms  (%d rows)\n", "", todo, m.rowCount());
    }
    for (int orden : ordenes) {
        const double t = mide([&] { m.sort(orden, Qt::AscendingOrder); });
        std::printf("%-52s sort by %-12s %6.1f ms  (first row: %s)\n", "",
                    qPrintable(m.headerData(orden, Qt::Horizontal).toString()), t, qPrintable(m.texto(0, orden)));
    }
    plan(p, 0);
}

// The plan of one page's totals.
void plan_totales(const QString& tipo)
{
    QList<qint64> numeros;
    for (qint64 n = 1; n <= ModeloBusqueda::TamanoPagina; ++n)
        numeros << n;
    QVariantList valores;
    const QString sql = sql_totales_documentos(base_datos(), tipo, &numeros, valores);
    QSqlQuery q = ejecuta(base_datos(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql, valores);
    std::printf("      totals of one page:\n");
    while (q.next())
        std::printf("      %s\n", qPrintable(q.value(3).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString carpeta;
    bool pequeno = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pequeno") == 0)
            pequeno = true;
        else
            carpeta = QString::fromLocal8Bit(argv[i]);
    }
    QTemporaryDir temporal;
    if (carpeta.isEmpty())
        carpeta = temporal.path();
    QDir().mkpath(carpeta);
    QDir::setCurrent(carpeta);
    vp().CarpetaDatos = carpeta;
    vp().MonedaPrincipal = 2;
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("01.MDB"));

    try {
        if (!QFileInfo::exists(ruta)) {
            const VolumenesGenerador v = pequeno ? VolumenesGenerador::pequenos() : VolumenesGenerador{};
            const double ms = mide([&] {
                genera_empresa(ruta, v, [](const QString& m) { std::printf("  . %s\n", qPrintable(m)); });
            });
            std::printf("company generated in %.1f s\n", ms / 1000);
        }
        abre_base_datos(ruta);
        auto cuenta = [](const char* tabla) {
            return valor_unico(base_datos(), QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromUtf8(tabla)))
                .toLongLong();
        };
        std::printf("articles %lld, customers %lld, tickets %lld, ticket lines %lld\n\n", cuenta("Articulos"),
                    cuenta("Clientes"), cuenta("Cabecera Tickets de Venta"), cuenta("Lineas Tickets de Venta"));

        PeticionBusqueda articulos = peticion("Articulos", "Referencia", "Descripcion");
        listado("Articulos, every row", articulos, true, {2, 3});
        articulos.modo = ModoListado::Busqueda;
        articulos.campo_busqueda = QStringLiteral("Descripcion");
        articulos.texto = QStringLiteral("a");
        listado("Articulos, Descripcion contains \"a\"", articulos, false);
        articulos.texto = QStringLiteral("no hay tal");
        articulos.no_compuestos = true;
        listado("Articulos, contains a text nobody has", articulos, false);
        articulos.modo = ModoListado::Seleccion;
        articulos.campo_seleccion = QStringLiteral("Stock");
        articulos.desde = QStringLiteral("10");
        articulos.hasta = QStringLiteral("20");
        listado("Articulos, Stock from 10 to 20", articulos, false);

        listado("Clientes, every row", peticion("Clientes", "Codigo", "Razon Social"), true, {1});

        PeticionBusqueda tickets = peticion("Cabecera Tickets de Venta", "Numero", "Fecha");
        listado("Tickets (customer name and total per row)", tickets, true, {2, 3});
        plan_totales(QStringLiteral("Tickets de Venta"));
        tickets.modo = ModoListado::Seleccion;
        tickets.campo_seleccion = QStringLiteral("Aplazado");
        tickets.desde = tickets.hasta = QStringLiteral("-1");
        listado("Tickets Aplazados", tickets, false);

        listado("Facturas de Venta (lines for whole delivery notes)",
                peticion("Cabecera Facturas de Venta", "Numero", "Fecha"), true, {3});
        listado("Recibos de Clientes", peticion("Recibos de Clientes", "Numero Recibo", "Vencimiento"), true);

        std::printf("\n");
        const int veces = 1000;
        const double sig = mide([&] {
            for (int i = 0; i < 20; ++i)
                siguiente_codigo(QStringLiteral("Articulos"));
        });
        std::printf("%-52s %9.2f ms each\n", "siguiente_codigo(Articulos)", sig / 20);
        const double des = mide([&] {
            for (int i = 1; i <= veces; ++i)
                descripcion_codigo(QStringLiteral("Clientes"), i, QStringLiteral("Razon Social"), true, true);
        });
        std::printf("%-52s %9.3f ms each\n", "descripcion_codigo(Clientes)", des / veces);
        cierra_base_datos();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}

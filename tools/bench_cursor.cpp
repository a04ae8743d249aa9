// Benchmark of the record cursor on generated data (run by hand, not a test).
//
// Makes a company-like table of N rows (default 100000) in a temporary folder, then times
// browsing in key and name order, seeks "=" and ">=", bookmarks and the writer, and prints
// the engine's plan for the cursor's queries (each should be a SEARCH on an index).
//
// Build (from the repository, after the project is configured in build-<name>):
//   c++ -std=c++20 -O2 -fPIC -DQT_NO_KEYWORDS -Isrc $(pkg-config --cflags Qt6Core Qt6Sql) \
//       tools/bench_cursor.cpp build-<name>/src/libtpv_data.a build-<name>/src/libtpv_platform.a \
//       $(pkg-config --libs Qt6Widgets Qt6Sql Qt6PrintSupport Qt6SerialPort) -lsqlite3 -o bench_cursor
//   ./bench_cursor [rows]

#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "data/ddl.h"
#include "data/escritor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace tpv;

// The program's catalogue is not needed here.
void tpv::declara_esquema(Catalogo&) {}

namespace {

template <typename F>
void mide(const char* que, int veces, F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("%-42s %8.1f ms  (%7.1f us each)\n", que, ms, ms * 1000.0 / veces);
}

void plan(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = ejecuta(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, valores);
    while (q.next())
        std::printf("    %s\n", qPrintable(q.value(3).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int filas = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("01.MDB"));

    Catalogo c;
    c.tabla("Articulos", 4)
        .texto("Referencia", 13)
        .texto("Descripcion", 40)
        .largo("Familia")
        .simple("PVP 1")
        .clave("ART_REF", {"Referencia"})
        .indice("ART_DES", {"Descripcion"});
    const Tabla& t = *c.tabla("Articulos");
    crea_fichero(ruta, c);
    ConexionPrivada con(ruta);

    static const char* palabras[] = {"Camisa", "Pantalón", "Zapato", "Calcetín", "Jersey", "Bufanda", "Guante", "Peña"};
    QRandomGenerator azar(42);
    mide("insert rows (one transaction)", filas, [&] {
        Transaccion tr(con);
        Escritor e(con, t);
        for (int i = 0; i < filas; ++i) {
            const QString desc = QString::fromUtf8(palabras[azar.bounded(8)]) + QLatin1Char(' ') +
                                 QString::number(azar.bounded(100000));
            e.inserta(QVariantMap{{"Referencia", QStringLiteral("R%1").arg(i, 7, 10, QLatin1Char('0'))},
                                  {"Descripcion", i % 97 == 0 ? QVariant() : QVariant(desc)},
                                  {"Familia", i % 50},
                                  {"PVP 1", i * 0.01}});
        }
        tr.confirma();
    });

    Cursor cur(con, t, 1);
    constexpr int Pasos = 2000;
    mide("open cursor (name order)", 1, [&] { Cursor otro(con, t, 1); });
    mide("next x2000 (name order)", Pasos, [&] {
        for (int i = 0; i < Pasos && cur.siguiente(); ++i) {
        }
    });
    mide("last, then previous x2000", Pasos, [&] {
        cur.ultimo();
        for (int i = 0; i < Pasos && cur.anterior(); ++i) {
        }
    });
    mide("seek = x2000 (key)", Pasos, [&] {
        Cursor k(con, t, 0);
        for (int i = 0; i < Pasos; ++i)
            k.busca(QStringLiteral("r%1").arg(azar.bounded(filas), 7, 10, QLatin1Char('0')));
    });
    mide("seek >= x2000 (name, accents folded)", Pasos, [&] {
        for (int i = 0; i < Pasos; ++i)
            cur.busca(QStringLiteral("PENA %1").arg(azar.bounded(100000)), Busqueda::MayorIgual);
    });
    mide("bookmark round trip x2000", Pasos, [&] {
        const qint64 m = cur.marcador();
        for (int i = 0; i < Pasos; ++i) {
            cur.siguiente();
            cur.ve_a(m);
        }
    });
    mide("count", 1, [&] { cur.cuenta(); });

    std::printf("\nPlans:\n");
    const QString sel = QStringLiteral("SELECT rowid, * FROM \"Articulos\" WHERE ");
    plan(con, sel + "\"Descripcion\" = ? AND rowid > ? ORDER BY \"Descripcion\" ASC, rowid ASC LIMIT 1", {"x", 1});
    plan(con, sel + "\"Descripcion\" > ? ORDER BY \"Descripcion\" ASC, rowid ASC LIMIT 1", {"x"});
    plan(con, sel + "\"Descripcion\" < ? ORDER BY \"Descripcion\" DESC, rowid DESC LIMIT 1", {"x"});
    plan(con, sel + "\"Descripcion\" IS NULL AND rowid < ? ORDER BY \"Descripcion\" DESC, rowid DESC LIMIT 1", {5});
    plan(con, sel + "\"Referencia\" = ? ORDER BY \"Referencia\" ASC, rowid ASC LIMIT 1", {"x"});
    return 0;
}

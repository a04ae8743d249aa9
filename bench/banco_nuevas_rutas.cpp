/*
 * Builds three pairs of runs, each setting a rule of the program against a plain SQLite version:
 * article labels, customer address labels and a percentage rise of a price. `nuevas_rutas` reads
 * the label ranges once and gives the same limits to both sides. The plain versions prepare their
 * statements when constructed, and their `hace` clears the previous results, steps through the
 * rows and resets, so it can be called again and again. The price runs write to the database but
 * roll back, leaving the next run the same prices to start from. All the runs add their counts to
 * `leido`.
 */
#include "banco_nuevas_rutas.h"

#include "data/consulta.h"
#include "rules/etiquetas_banco/etiquetas_articulos.h"
#include "rules/etiquetas_banco/etiquetas_direcciones.h"
#include "rules/etiquetas_banco/seleccion_etiquetas.h"
#include "rules/informes/modificacion_registros.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tpv::banco {

namespace {

std::uint64_t leido = 0;  // what was made, so that nothing is optimised away

// The plain program of the article labels: the range's articles with their tax type in one
// ordered join, one label each, its description and its price with the tax added.
struct EtiquetasPlano {
    sqlite3_stmt* articulos;
    std::string desde, hasta;
    std::vector<std::string> etiquetas;

    // The left join keeps articles whose tax type has no match. Both limits are inclusive.
    EtiquetasPlano(Plano& p, std::string d, std::string h)
        : articulos(p.prepara("SELECT a.\"Referencia\", a.\"Descripcion\", a.\"PVP 1\", t.\"IVA\" FROM \"Articulos\" AS a "
                              "LEFT JOIN \"Tipos de Impuestos\" AS t ON t.\"Codigo\" = a.\"Tipo Impuesto\" "
                              "WHERE a.\"Referencia\" >= ?1 AND a.\"Referencia\" <= ?2 ORDER BY a.\"Referencia\"")),
          desde(std::move(d)), hasta(std::move(h))
    {
    }

    void hace()
    {
        // Clearing keeps the vector's capacity, so later runs don't pay again for growing it.
        etiquetas.clear();
        // SQLITE_STATIC tells SQLite to use the text in place instead of copying it. The strings
        // must therefore stay alive and unchanged while bound, which holds because they are
        // members that `hace` never modifies.
        sqlite3_bind_text(articulos, 1, desde.data(), static_cast<int>(desde.size()), SQLITE_STATIC);
        sqlite3_bind_text(articulos, 2, hasta.data(), static_cast<int>(hasta.size()), SQLITE_STATIC);
        while (paso(articulos)) {
            std::string e;
            texto(e, articulos, 0);
            e += '\n';
            texto(e, articulos, 1);
            e += '\n';
            // The tax added in single precision, as the price and the rate are kept.
            const float precio = static_cast<float>(sqlite3_column_double(articulos, 2));
            // A missing tax type comes back as NULL, which reads as 0, so that label shows the
            // price without any addition.
            const float iva = static_cast<float>(sqlite3_column_double(articulos, 3));
            const float con_iva = precio + iva * precio / 100;
            // Rounding to cents is done in double precision: 12.35 at 16 % gives about 14.326,
            // then 1432.6, 1433 and finally 14.33.
            importe(e, std::round(static_cast<double>(con_iva) * 100.0) / 100.0);
            etiquetas.push_back(std::move(e));
        }
        // Without the reset the next run could not bind the limits again.
        sqlite3_reset(articulos);
        leido += etiquetas.size();
    }
};

// The plain program of the address labels: every customer in code order, five texts each.
struct DireccionesPlano {
    sqlite3_stmt* clientes;
    qlonglong desde, hasta;
    std::vector<std::string> etiquetas;

    DireccionesPlano(Plano& p, qlonglong d, qlonglong h)
        : clientes(p.prepara("SELECT \"Codigo\", \"Razon Social\", \"Domicilio\", \"Codigo Postal\", \"Poblacion\", "
                             "\"Provincia\" FROM \"Clientes\" WHERE \"Codigo\" BETWEEN ?1 AND ?2 ORDER BY \"Codigo\"")),
          desde(d), hasta(h)
    {
    }

    void hace()
    {
        etiquetas.clear();
        sqlite3_bind_int64(clientes, 1, desde);
        sqlite3_bind_int64(clientes, 2, hasta);
        // Enough for the longest 64-bit number, 20 characters with its sign, plus the line break
        // and the terminator.
        char b[32];
        while (paso(clientes)) {
            std::string e;
            std::snprintf(b, sizeof b, "%lld\n", sqlite3_column_int64(clientes, 0));
            e += b;
            for (int c : {1, 2}) {
                texto(e, clientes, c);
                e += '\n';
            }
            // The postal code is read as a number and padded to five digits, which brings back
            // leading zeros: 1005 is written 01005. A NULL gives 00000.
            std::snprintf(b, sizeof b, "%05lld\n", sqlite3_column_int64(clientes, 3));
            e += b;
            texto(e, clientes, 4);
            e += '\n';
            texto(e, clientes, 5);
            etiquetas.push_back(std::move(e));
        }
        sqlite3_reset(clientes);
        leido += etiquetas.size();
    }
};

// The plain program of the rise: every article read in code order, each new price rounded to
// cents and written by its rowid, the list's four texts of every row made; all rolled back.
struct SubidaPlano {
    Plano& p;
    sqlite3_stmt* articulos;
    sqlite3_stmt* escribe;
    struct Fila {
        sqlite3_int64 rowid;
        std::string codigo, descripcion;
        double precio;
        // Tells a NULL price from a real 0, since `sqlite3_column_double` returns 0 for both.
        // `hace` throws on a NULL instead of raising it as if it were zero.
        bool nulo;
    };
    std::vector<Fila> filas;
    std::vector<std::string> lista;

    explicit SubidaPlano(Plano& pl)
        : p(pl),
          articulos(pl.prepara("SELECT rowid, \"Referencia\", \"Descripcion\", \"PVP 1\" FROM \"Articulos\" "
                               "ORDER BY \"Referencia\", rowid")),
          escribe(pl.prepara("UPDATE \"Articulos\" SET \"PVP 1\" = ?1 WHERE rowid = ?2"))
    {
    }

    void hace()
    {
        // IMMEDIATE takes the write lock at the start, so the reads and all the updates belong to
        // one write transaction and another writer is met here, not at the first update.
        p.ejecuta("BEGIN IMMEDIATE");
        filas.clear();
        lista.clear();
        while (paso(articulos)) {
            Fila f;
            f.rowid = sqlite3_column_int64(articulos, 0);
            texto(f.codigo, articulos, 1);
            texto(f.descripcion, articulos, 2);
            f.nulo = sqlite3_column_type(articulos, 3) == SQLITE_NULL;
            f.precio = sqlite3_column_double(articulos, 3);
            filas.push_back(std::move(f));
        }
        // The whole table has been copied into `filas` and the SELECT reset before the first
        // UPDATE, so no row changes under an open cursor on the same table.
        sqlite3_reset(articulos);
        for (const Fila& f : filas) {
            if (f.nulo)
                throw std::runtime_error("un artículo no tiene precio");
            // The 10 % is added first and the sum is then rounded to cents: 19.99 becomes 21.989
            // and is kept as 21.99.
            const double nuevo = std::round((f.precio + 10.0 * f.precio / 100.0) * 100.0) / 100.0;
            sqlite3_bind_double(escribe, 1, nuevo);
            sqlite3_bind_int64(escribe, 2, f.rowid);
            // An UPDATE returns no rows, so one step carries it out completely; the reset lets the
            // next pair of values be bound.
            paso(escribe);
            sqlite3_reset(escribe);
            std::string l = f.codigo + '\t' + f.descripcion + '\t';
            importe(l, f.precio);
            l += '\t';
            importe(l, nuevo);
            lista.push_back(std::move(l));
        }
        // Puts the old prices back. If they were kept, a second run would raise 21.99 to 24.19 and
        // the runs would no longer do the same work.
        p.ejecuta("ROLLBACK");
        leido += lista.size();
    }
};

}  // namespace

ParejaRutas nuevas_rutas(QSqlDatabase db, Plano& p)
{
    ParejaRutas r;

    // The article labels: from the first code to the 10,000th, one label per article.
    RangosEtiquetas rangos;
    rangos.desde = valor_unico(db, QStringLiteral("SELECT \"Referencia\" FROM \"Articulos\" ORDER BY \"Referencia\" LIMIT 1"))
                       .toString();
    // Skipping 9,999 rows in the same order as the first query lands on the 10,000th code, used as
    // the inclusive upper limit.
    rangos.hasta = valor_unico(db, QStringLiteral("SELECT \"Referencia\" FROM \"Articulos\" ORDER BY \"Referencia\" "
                                                  "LIMIT 1 OFFSET 9999"))
                       .toString();
    // The statement is prepared and the limits are turned into UTF-8 here, outside the run itself.
    auto etiquetas = std::make_shared<EtiquetasPlano>(p, rangos.desde.toStdString(), rangos.hasta.toStdString());
    r.etiquetas_articulos = {[db, rangos] {
                                 const std::vector<FilaEtiquetas> filas = articulos_etiquetas(db, rangos);
                                 const std::vector<TextosEtiqueta> t =
                                     textos_etiquetas(etiquetas_de_filas(filas, 1, false, false), OpcionesTextosEtiqueta{});
                                 leido += t.size();
                             },
                             [etiquetas] { etiquetas->hace(); }};

    // The address labels of every customer.
    const qlonglong primero = valor_unico(db, QStringLiteral("SELECT MIN(\"Codigo\") FROM \"Clientes\"")).toLongLong();
    // The lowest and highest codes take in every customer; gaps between codes only mean fewer
    // labels than the width of the range.
    const qlonglong ultimo = valor_unico(db, QStringLiteral("SELECT MAX(\"Codigo\") FROM \"Clientes\"")).toLongLong();
    auto direcciones = std::make_shared<DireccionesPlano>(p, primero, ultimo);
    r.etiquetas_direcciones = {[db, primero, ultimo] {
                                   leido += lee_direcciones(db, QStringLiteral("Clientes"), primero, ultimo).size();
                               },
                               [direcciones] { direcciones->hace(); }};

    // "PVP 1" of every article up 10 %, rounded, inside a transaction of the caller rolled back.
    PeticionModificacion subida;
    subida.tabla = QStringLiteral("Articulos");
    subida.campo = QStringLiteral("PVP 1");
    subida.operacion = OperacionModificacion::AumentaPorcentaje;
    // The plain version has the same 10 written into its formula in `SubidaPlano::hace`, so the
    // two must change together for the comparison to hold.
    subida.operando = QStringLiteral("10");
    auto plano = std::make_shared<SubidaPlano>(p);
    r.modificacion_precios = {[db, subida] {
                                  // The transaction is opened before the change and undone after
                                  // it, so the engine's run, like the plain one, leaves the prices
                                  // as it found them.
                                  Transaccion tr(db);
                                  leido += static_cast<std::uint64_t>(modifica_registros(db, subida, {}).modificados);
                                  tr.deshaz();
                              },
                              [plano] { plano->hace(); }};
    return r;
}

}  // namespace tpv::banco

/*
 * Builds a pair of runs that take the same scanned codes, one through the article-line loader into
 * a grid and one through prepared SQLite statements. `escaneo_lineas` does the setup once: it
 * picks the codes, changes a setting, replaces the dialogs, then creates the grid, the loader and
 * the statements. Both runs share the list of codes and keep their own objects alive through
 * shared pointers, so they can be repeated after the function has returned. Within a scan,
 * `LecturasPlanas` resolves the code first, because the tax, offer and discount reads depend on
 * the article row it leads to.
 */
#include "banco_lineas.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/consulta.h"
#include "documents/cargador_lineas.h"
#include "documents/lineas_ticket.h"
#include "documents/rejilla_lineas.h"
#include "platform/dialogos.h"
#include "rules/maestros/codigos_barras.h"

#include <sqlite3.h>

#include <map>
#include <memory>

namespace tpv::banco {

namespace {

// Half article codes, half extra barcodes, spread over the generated articles.
QStringList codigos_escaneados(QSqlDatabase db)
{
    QStringList r;
    QSqlQuery a = ejecuta(db, QStringLiteral("SELECT \"Referencia\" FROM \"Articulos\" ORDER BY rowid LIMIT 50 OFFSET 2000"));
    while (a.next())
        r << a.value(0).toString();
    // The filter applies before the offset, so the 700 skipped rows are all non-empty barcodes. A
    // table too short for its offset adds fewer codes, or none.
    QSqlQuery b = ejecuta(db, QStringLiteral("SELECT \"Codigo Barras\" FROM \"Articulos por Codigos de Barras\" "
                                             "WHERE \"Codigo Barras\" <> '' ORDER BY rowid LIMIT 50 OFFSET 700"));
    while (b.next())
        r << b.value(0).toString();
    return r;
}

// The same reads written directly against the engine.
struct LecturasPlanas {
    Plano& p;
    sqlite3_stmt* existe;
    sqlite3_stmt* barras;
    sqlite3_stmt* articulo;
    sqlite3_stmt* impuesto;
    sqlite3_stmt* oferta;
    sqlite3_stmt* tallas;
    // One statement per discount column, keyed by column name and prepared when a scan first needs
    // it.
    std::map<std::string, sqlite3_stmt*> celdas;
    std::uint64_t suma = 0;

    explicit LecturasPlanas(Plano& pl)
        : p(pl),
          existe(p.prepara("SELECT \"Referencia\" FROM \"Articulos\" WHERE \"Referencia\" = ?1 LIMIT 1")),
          barras(p.prepara(detalle::sql_codigo_barras().toStdString())),
          // The fields line entry reads, each once: the names, the tax type, the offer and the
          // discount group (at known places), the stock checks and the prices.
          articulo(p.prepara("SELECT \"Referencia\", \"Descripcion\", \"Descripcion Corta\", \"Tipo Impuesto\", "
                             "\"Oferta\", \"Tabla Descuento\", \"Minimo Vender\", \"No Avisar Stock\", "
                             "\"Preguntar Precio\", \"Modificar Descripcion\", \"Articulo Bascula\", \"Stock\", "
                             "\"Stock Minimo\", \"PVP 1\", \"PVP 2\", \"PVP 3\", \"PVP 4\", \"PVP 5\", \"PVP 6\", "
                             "\"PVP 7\", \"PVP 8\", \"PVP 9\", \"Precio Medio Compra\" FROM \"Articulos\" "
                             "WHERE \"Referencia\" = ?1")),
          impuesto(p.prepara("SELECT \"IVA\", \"Recargo\" FROM \"Tipos de Impuestos\" WHERE \"Codigo\" = ?1")),
          oferta(p.prepara("SELECT * FROM \"Ofertas\" WHERE \"Codigo\" = ?1")),
          tallas(p.prepara("SELECT 1 FROM \"Articulos por Tallas\" WHERE \"Articulo\" = ?1 LIMIT 1"))
    {
    }

    // Gives the first column of the first row, or an empty string when there is no row or the
    // value is NULL. The text is copied before the reset, since SQLite's pointer does not outlive
    // it.
    QString primera(sqlite3_stmt* s, const QString& valor)
    {
        enlaza(s, {valor});
        QString r;
        if (paso(s))
            r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_reset(s);
        return r;
    }

    // Tries the code as an article reference and only then as a barcode; an unknown code ends
    // after those two lookups. Each statement is reset before leaving, so that the next scan can
    // bind it again.
    void escanea(const QString& codigo)
    {
        QString ref = primera(existe, codigo);
        if (ref.isEmpty())
            ref = primera(barras, codigo);
        if (ref.isEmpty())
            return;
        enlaza(articulo, {ref});
        if (!paso(articulo)) {
            sqlite3_reset(articulo);
            return;
        }
        // Places 3, 4 and 5 follow the column order of the SELECT in the constructor, so a column
        // added before them shifts these reads. They are taken before the reset, which ends access
        // to the row.
        const int tipo = sqlite3_column_int(articulo, 3);
        const int num_oferta = sqlite3_column_int(articulo, 4);
        const int grupo = sqlite3_column_int(articulo, 5);
        lee_fila(articulo, suma);
        sqlite3_reset(articulo);
        // With sizes asked, whether the article has any (where the cursor goes next).
        if (vp().PreguntarTalla) {
            enlaza(tallas, {ref});
            paso(tallas);
            sqlite3_reset(tallas);
        }
        enlaza(impuesto, {tipo});
        if (paso(impuesto))
            lee_fila(impuesto, suma);
        sqlite3_reset(impuesto);
        enlaza(oferta, {num_oferta});
        if (paso(oferta))
            lee_fila(oferta, suma);
        sqlite3_reset(oferta);
        // A column name cannot be bound as a parameter, so it goes into the SQL text: group 3
        // reads "C03", and a NULL group, read as 0, gives "C00".
        const std::string campo = "C0" + std::to_string(grupo);
        // The reference points into the map, where a new entry starts as null; assigning through
        // it stores the statement for later scans of the same group.
        sqlite3_stmt*& celda = celdas[campo];
        if (!celda)
            celda = p.prepara("SELECT \"" + campo + "\" FROM \"Tabla Descuentos\" LIMIT 1");
        if (paso(celda))
            lee_fila(celda, suma);
        sqlite3_reset(celda);
    }
};

// The operator who answers every box at once (the stock warnings of the generated articles).
class SinDialogos : public Dialogos {
public:
    // A box with only the accept button is accepted; any other set of buttons gets a no.
    Respuesta mensaje(const QString&, const QString&, Icono, Botones b) override
    {
        return b == Botones::Aceptar ? Respuesta::Aceptar : Respuesta::No;
    }
    std::optional<QString> entrada(const QString&, const QString&, const QString&, bool) override { return {}; }
    int ejecuta(QDialog&) override { return 0; }
    QString abrir_fichero(const QString&, const QString&, const QString&) override { return {}; }
    QString guardar_fichero(const QString&, const QString&, const QString&) override { return {}; }
};

}  // namespace

Pareja escaneo_lineas(QSqlDatabase db, Plano& p)
{
    auto codigos = std::make_shared<QStringList>(codigos_escaneados(db));
    // This setting and the dialogs installed next stay in force after the function returns.
    escribe_ajuste(ajuste::NoAcumularCantidades, QStringLiteral("Si"));
    instala_dialogos(std::make_unique<SinDialogos>());
    auto banderas = std::make_shared<BanderasLinea>();
    auto rejilla = std::make_shared<RejillaLineas>(politica_lineas_ticket(banderas.get()));
    auto cargador = std::make_shared<CargadorLineas>(rejilla.get(), ColumnasCargador{}, PoliticaArticulo{}, banderas.get());
    auto plano = std::make_shared<LecturasPlanas>(p);
    // The grid and the loader were given raw pointers, so `banderas` is captured, though the body
    // never names it, to keep it alive as long as they are.
    return {[codigos, banderas, rejilla, cargador] {
                ModeloLineas& m = *rejilla->modelo();
                m.vacia_todo();
                for (const QString& c : *codigos) {
                    // The code goes into the last row, so the model needs at least one row after
                    // `vacia_todo`; with none, `fila` would be -1. A code that fails to load adds
                    // no line, and the next code takes the same row.
                    const int fila = m.rowCount() - 1;
                    if (cargador->carga_articulo(fila, c))
                        m.inserta_linea(m.rowCount());
                }
            },
            [codigos, plano] {
                for (const QString& c : *codigos)
                    plano->escanea(c);
            }};
}

}  // namespace tpv::banco

/*
 * Times the saving of a purchase delivery note on two sides that draw their numbers from one
 * shared counter. albaran_de builds the model document; one side copies it and hands it to
 * AlmacenDocumentos, the other goes through CompraPlana, which prepares its statements once and
 * runs them in a transaction of its own on each save. guardado_compras first keeps the articles'
 * prices and turns ActualizarPVP on, so limpia has to run after the last save to undo both and
 * delete the notes.
 */
#include "banco_compras.h"

#include "base/variables.h"
#include "data/consulta.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/documentos/tipos_documento.h"

#include <sqlite3.h>

#include <memory>

namespace tpv::banco {

namespace {

const QDateTime Momento(QDate(2024, 5, 1), QTime(12, 0, 0));
// Far beyond the generated documents and the other benchmarks' own, taken away afterwards.
constexpr std::int32_t PrimerNumero = 930000000;
constexpr int Proveedor = 1;
constexpr int Lineas = 50;
// The order matters: the kept values are read and written back by position, and the eleven columns
// match the loop to 11 and the eleven placeholders in limpia.
const char* const Precios = "\"Ultimo Precio Compra\", \"Precio Medio Compra\", \"PVP 1\", \"PVP 2\", \"PVP 3\", "
                            "\"PVP 4\", \"PVP 5\", \"PVP 6\", \"PVP 7\", \"PVP 8\", \"PVP 9\"";

Documento albaran_de(const std::vector<LineaStock>& stock, std::int32_t numero)
{
    Documento d;
    d.tipo = TipoAlbaranesCompra;
    d.cabecera.numero = numero;
    d.cabecera.fecha = Momento.date();
    // The currency and the values in otros are repeated as literals in CompraPlana's INSERT;
    // changing one side alone makes the two save different documents.
    d.cabecera.moneda = 2;
    d.cabecera.tercero = Proveedor;
    d.cabecera.otros = {{QStringLiteral("Forma de Pago"), 1},
                        {QStringLiteral("Observaciones"), QStringLiteral("Banco de pruebas")},
                        {QStringLiteral("Transportista"), QStringLiteral("Propio")},
                        {QStringLiteral("Tipo Portes"), QStringLiteral("P")}};
    for (int i = 0; i < Lineas; ++i) {
        LineaDocumento l = linea_banco<LineaDocumento>(stock[static_cast<std::size_t>(i) % stock.size()], 3.17 + i);
        l.linea = i + 1;
        l.descuento = 5;
        d.lineas.push_back(l);
    }
    return d;
}

// The same save written directly against the engine: the header and the lines inserted, then
// for every line its stock moved and its article's prices and average worked out and written,
// the kept total summed and written.
struct CompraPlana {
    // Declared before the statements because members are initialised in declaration order and each
    // statement is prepared through p. It is a reference, so the Plano has to outlive this object.
    Plano& p;
    StockPlano stock;
    Documento modelo;
    sqlite3_stmt* existe;
    sqlite3_stmt* cabecera;
    sqlite3_stmt* linea;
    sqlite3_stmt* articulo;
    sqlite3_stmt* precios;
    sqlite3_stmt* suma;
    sqlite3_stmt* total;

    static const TipoDocumento& albaranes() { return tipo_documento(TipoAlbaranesCompra); }

    CompraPlana(Plano& pl, Documento d)
        : p(pl),
          stock(pl),
          modelo(std::move(d)),
          existe(p.prepara(sql_existe(albaranes()))),
          cabecera(p.prepara("INSERT INTO " + sql_tabla(albaranes().cabecera) + " (\"Numero\", \"Fecha\", \"Moneda\", "
                             "\"Proveedor\", \"Descuento PP\", \"Forma de Pago\", \"Observaciones\", \"Transportista\", "
                             "\"Tipo Portes\", \"Facturado\") VALUES (?1, ?2, 2, ?3, 0, 1, 'Banco de pruebas', "
                             "'Propio', 'P', 0)")),
          linea(p.prepara(sql_inserta_linea(albaranes()) + "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, 0)")),
          articulo(p.prepara("SELECT \"Stock\", \"Precio Medio Compra\", \"Beneficio PVP 1\", \"Beneficio PVP 2\", "
                             "\"Beneficio PVP 3\", \"Beneficio PVP 4\", \"Beneficio PVP 5\", \"Beneficio PVP 6\", "
                             "\"Beneficio PVP 7\", \"Beneficio PVP 8\", \"Beneficio PVP 9\", \"No Actualizar Stock\" "
                             "FROM \"Articulos\" WHERE \"Referencia\" = ?1")),
          precios(p.prepara("UPDATE \"Articulos\" SET \"Ultimo Precio Compra\" = ?2, \"PVP 1\" = ?3, \"PVP 2\" = ?4, "
                            "\"PVP 3\" = ?5, \"PVP 4\" = ?6, \"PVP 5\" = ?7, \"PVP 6\" = ?8, \"PVP 7\" = ?9, "
                            "\"PVP 8\" = ?10, \"PVP 9\" = ?11, \"Precio Medio Compra\" = ?12 WHERE \"Referencia\" = ?1")),
          suma(p.prepara(sql_suma_lineas(albaranes()))),
          total(p.prepara(sql_pon_total(albaranes())))
    {
    }

    void guarda(std::int32_t n)
    {
        p.ejecuta("BEGIN IMMEDIATE");
        ejecuta_una(existe, {n});
        ejecuta_una(cabecera, {n, Momento.date().toString(Qt::ISODate), Proveedor});
        for (const LineaDocumento& l : modelo.lineas)
            ejecuta_una(linea, {n, l.linea, l.articulo, l.descripcion, l.coste, l.talla, l.color, l.cantidad, l.precio,
                                l.descuento, l.iva});
        for (const LineaDocumento& l : modelo.lineas) {
            // The stock moves before the article is read, so the Stock fetched next already
            // includes this line's quantity; the average below depends on that.
            stock.mueve_en({{l.articulo, l.cantidad, l.talla, l.color}}, 1.0);
            enlaza(articulo, {l.articulo});
            // An article with no row keeps its document line but gets no prices.
            if (!paso(articulo)) {
                sqlite3_reset(articulo);
                continue;
            }
            const double s = sqlite3_column_double(articulo, 0);
            const double m = sqlite3_column_double(articulo, 1);
            // A price of 10 with a discount of 5 gives 9.5, and a profit of 20 percent on that
            // gives a sale price of 11.4.
            const double neto = l.precio - l.precio * l.descuento / 100;
            QVariantList v{l.articulo, neto};
            for (int k = 0; k < 9; ++k)
                v << neto + neto * sqlite3_column_double(articulo, 2 + k) / 100;
            const bool mueve = sqlite3_column_int(articulo, 11) == 0;
            sqlite3_reset(articulo);
            const double q = l.cantidad;
            // s - q is the stock before this purchase. Buying 4 at a net 5 with 6 in stock at an
            // average of 3 gives (6 * 3 + 5 * 4) / 10 = 3.8. A zero stock gives 0 instead of a
            // division by zero, a zero average takes the net price, and an article marked No
            // Actualizar Stock keeps its average.
            v << (!mueve ? m : s == 0 ? 0 : m == 0 ? neto : ((s - q) * m + neto * q) / s);
            ejecuta_una(precios, v);
        }
        enlaza(suma, {n});
        paso(suma);
        const double t = sqlite3_column_double(suma, 0);
        sqlite3_reset(suma);
        ejecuta_una(total, {n, t});
        p.ejecuta("COMMIT");
    }
};

}  // namespace

ParejaCompras guardado_compras(QSqlDatabase db, Plano& p)
{
    const std::vector<LineaStock> diez = lineas_documento(db);
    // The prices of the articles the runs buy, to be put back afterwards.
    auto guardados = std::make_shared<std::vector<std::pair<QString, QVariantList>>>();
    for (const LineaStock& l : diez) {
        QSqlQuery q = ejecuta(db, QStringLiteral("SELECT %1 FROM \"Articulos\" WHERE \"Referencia\" = ?").arg(QLatin1String(Precios)),
                              {l.articulo});
        if (q.next()) {
            QVariantList v;
            for (int i = 0; i < 11; ++i)  // the eleven price fields
                v << q.value(i);
            guardados->emplace_back(l.articulo, v);
        }
    }
    const bool actualizar_pvp = vp().ActualizarPVP;
    // The plain side writes the nine sale prices on each save, whatever this option says; it stays
    // on from here until limpia.
    vp().ActualizarPVP = true;
    const Documento modelo = albaran_de(diez, 0);
    auto plano = std::make_shared<CompraPlana>(p, modelo);
    // Held by both closures, so the two sides never save under the same number.
    auto numero = std::make_shared<std::int32_t>(PrimerNumero);

    ParejaCompras r;
    r.albaran_nuevo = {[db, modelo, numero] {
                           Documento d = modelo;
                           d.cabecera.numero = (*numero)++;
                           AlmacenDocumentos(db, TipoAlbaranesCompra).guarda(d, true, Momento);
                       },
                       [plano, numero] { plano->guarda((*numero)++); }};
    r.limpia = [db, guardados, actualizar_pvp] {
        Transaccion tr(db);
        AlmacenDocumentos almacen(db, TipoAlbaranesCompra);
        // Asks for the last note again after each removal and stops at the first number below
        // PrimerNumero, or when none is left.
        while (const std::optional<std::int32_t> n = almacen.ultimo()) {
            if (*n < PrimerNumero)
                break;
            almacen.elimina(*n);
        }
        // Put back after the notes are gone, so the kept values win over anything the removals
        // write to these columns. The reference goes last, as the twelfth placeholder.
        for (const auto& [ref, v] : *guardados) {
            QVariantList valores = v;
            valores << ref;
            ejecuta(db, QStringLiteral("UPDATE \"Articulos\" SET (%1) = (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                       "WHERE \"Referencia\" = ?").arg(QLatin1String(Precios)),
                    valores);
        }
        tr.confirma();
        vp().ActualizarPVP = actualizar_pvp;
    };
    return r;
}

}  // namespace tpv::banco

/*
 * Times two conversions, delivery note to invoice and order to delivery note, each through
 * convierte_documento and through the prepared statements of ConversionPlana. conversiones first
 * saves the source documents in one transaction, then returns closures that share two counters:
 * one walks through the delivery notes still to be invoiced, the other numbers every new document
 * of either kind. The sources and the results all lie from PrimerNumero upwards, which is how
 * limpia recognises what to delete.
 */
#include "banco_conversion.h"

#include "data/consulta.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/operaciones/conversion.h"
#include "rules/documentos/tipos_documento.h"

#include <sqlite3.h>

#include <memory>

namespace tpv::banco {

namespace {

const QDateTime Momento(QDate(2024, 5, 1), QTime(12, 0, 0));
// Far beyond the generated documents and the other benchmarks' own, taken away afterwards.
constexpr std::int32_t PrimerNumero = 910000000;
constexpr int Cliente = 1;
constexpr int Lineas = 200;

// A document of `tipo` of 200 lines: the benchmark's ten stock lines twenty times over.
Documento documento_de(const QString& tipo, const std::vector<LineaStock>& stock, std::int32_t numero)
{
    Documento d;
    d.tipo = tipo;
    d.cabecera.numero = numero;
    d.cabecera.fecha = Momento.date();
    d.cabecera.moneda = 2;
    d.cabecera.tercero = Cliente;
    d.cabecera.otros = {{QStringLiteral("Forma de Pago"), 1},
                        {QStringLiteral("Observaciones"), QStringLiteral("Banco de pruebas")},
                        {QStringLiteral("Razon Social"), QStringLiteral("Cliente del banco de pruebas")},
                        {QStringLiteral("Transportista"), QStringLiteral("Propio")},
                        {QStringLiteral("Tipo Portes"), QStringLiteral("P")}};
    for (int i = 0; static_cast<int>(d.lineas.size()) < Lineas; ++i) {
        LineaDocumento l = linea_banco<LineaDocumento>(stock[static_cast<std::size_t>(i) % stock.size()], 2.44);
        l.linea = i + 1;
        d.lineas.push_back(l);
    }
    return d;
}

// The same conversions written directly against the engine: the source's header and lines read,
// the marks and the number checked, the header copied, the lines (or the one line of the note)
// written, the stock taken, the kept total summed and written, the source marked.
struct ConversionPlana {
    // Has to come before the statements: members are initialised in declaration order and each
    // statement is prepared through p, which must outlive this object.
    Plano& p;
    StockPlano stock;
    // One entry for each line of the order, in line order; its size also sets how many lines
    // pedido_a_albaran copies.
    std::vector<LineaStock> lineas_stock;
    sqlite3_stmt* cabecera_albaran;
    sqlite3_stmt* lineas_albaran;
    sqlite3_stmt* en_facturas;
    sqlite3_stmt* en_notas;
    sqlite3_stmt* cabecera_pedido;
    sqlite3_stmt* lineas_pedido;
    sqlite3_stmt* existe_factura;
    sqlite3_stmt* existe_albaran;
    sqlite3_stmt* nueva_factura;
    sqlite3_stmt* linea_factura;
    // Serves both conversions: it sums the source note when invoicing and the freshly written note
    // when converting an order.
    sqlite3_stmt* total_albaran;
    sqlite3_stmt* total_factura;
    sqlite3_stmt* marca_albaran;
    sqlite3_stmt* nuevo_albaran;
    sqlite3_stmt* talla_color;
    sqlite3_stmt* linea_albaran;
    sqlite3_stmt* total_nuevo_albaran;
    sqlite3_stmt* marca_pedido;

    static const TipoDocumento& albaranes() { return tipo_documento(TipoAlbaranesVenta); }
    static const TipoDocumento& facturas() { return tipo_documento(TipoFacturasVenta); }
    static const TipoDocumento& notas() { return tipo_documento(TipoNotasVenta); }
    static const TipoDocumento& pedidos() { return tipo_documento(TipoPedidosClientes); }

    // The new header of `destino` copied from the source header of `origen` numbered ?3.
    static std::string cabecera_venta(const TipoDocumento& destino, const TipoDocumento& origen)
    {
        // The two column lists pair up by position, so a column added to one needs its partner at
        // the same place in the other. ?1 and ?2 are the new number and date; Facturado and
        // Documento start at 0 and empty instead of being copied, so the marks of the source do
        // not carry over. A source number that does not exist inserts nothing.
        return "INSERT INTO " + sql_tabla(destino.cabecera) +
               " (\"Numero\", \"Fecha\", \"Moneda\", \"Cliente\", \"Observaciones\", \"Representante\", "
               "\"Comision\", \"Aplicar Comision\", \"Forma de Pago\", \"Fecha Caducidad\", \"Realizado por\", "
               "\"Razon Social\", \"Domicilio\", \"Codigo Postal\", \"Poblacion\", \"Provincia\", \"Pais\", "
               "\"Telefono\", \"Notas\", \"Transportista\", \"Tipo Portes\", \"Descuento PP\", \"Gastos\", \"Portes\", "
               "\"Facturado\", \"Documento\") SELECT ?1, ?2, \"Moneda\", \"Cliente\", \"Observaciones\", "
               "\"Representante\", \"Comision\", \"Aplicar Comision\", \"Forma de Pago\", \"Fecha Caducidad\", "
               "\"Realizado por\", \"Razon Social\", \"Domicilio\", \"Codigo Postal\", \"Poblacion\", \"Provincia\", "
               "\"Pais\", \"Telefono\", \"Notas\", \"Transportista\", \"Tipo Portes\", \"Descuento PP\", \"Gastos\", "
               "\"Portes\", 0, '' FROM " + sql_tabla(origen.cabecera) + " WHERE \"Numero\" = ?3";
    }
    // One matching line is enough to know that a document already holds the article code, hence
    // the LIMIT 1.
    static std::string con_linea(const TipoDocumento& t)
    {
        return "SELECT 1 FROM " + sql_tabla(t.lineas) + " WHERE \"Articulo\" = ?1 LIMIT 1";
    }
    static QString marca(const TipoDocumento& destino, std::int32_t n)
    {
        return QStringLiteral("En ") + destino.nombre + QStringLiteral(" nº ") + QString::number(n);
    }

    ConversionPlana(Plano& pl, std::vector<LineaStock> stock_lineas)
        : p(pl),
          stock(pl),
          lineas_stock(std::move(stock_lineas)),
          cabecera_albaran(p.prepara(sql_cabecera(albaranes()))),
          lineas_albaran(p.prepara(sql_lineas(albaranes()))),
          en_facturas(p.prepara(con_linea(facturas()))),
          en_notas(p.prepara(con_linea(notas()))),
          cabecera_pedido(p.prepara(sql_cabecera(pedidos()))),
          lineas_pedido(p.prepara(sql_lineas(pedidos()))),
          existe_factura(p.prepara(sql_existe(facturas()))),
          existe_albaran(p.prepara(sql_existe(albaranes()))),
          nueva_factura(p.prepara(cabecera_venta(facturas(), albaranes()))),
          linea_factura(p.prepara(sql_inserta_linea(facturas()) + "VALUES (?1, 1, ?2, '', 0, '', '', 0, 0, 0, 0, 0)")),
          total_albaran(p.prepara(sql_suma_lineas(albaranes()))),
          total_factura(p.prepara(sql_pon_total(facturas()))),
          marca_albaran(p.prepara("UPDATE " + sql_tabla(albaranes().cabecera) +
                                  " SET \"Documento\" = ?2, \"Facturado\" = 1 WHERE \"Numero\" = ?1")),
          nuevo_albaran(p.prepara(cabecera_venta(albaranes(), pedidos()))),
          talla_color(p.prepara("SELECT 1 FROM \"Articulos por Tallas\" WHERE \"Articulo\" = ?1 AND \"Talla\" = ?2 "
                                "AND \"Color\" = ?3 LIMIT 1")),
          linea_albaran(p.prepara(sql_inserta_linea(albaranes()) +
                                  "SELECT ?1, \"Linea\", \"Articulo\", \"Descripcion\", \"Coste\", \"Talla\", "
                                  "\"Color\", \"Cantidad\", \"Precio\", \"Descuento\", \"IVA\", \"RE\" FROM " +
                                  sql_tabla(pedidos().lineas) + " WHERE \"Numero\" = ?2 AND \"Linea\" = ?3")),
          total_nuevo_albaran(p.prepara(sql_pon_total(albaranes()))),
          marca_pedido(p.prepara("UPDATE " + sql_tabla(pedidos().cabecera) + " SET \"Documento\" = ?2 WHERE \"Numero\" = ?1"))
    {
    }

    std::uint64_t leido = 0;

    // Reads the header row, if there is one, and then every line, passing each row to lee_fila
    // with the running counter. Both statements are reset because SQLite refuses new bindings on a
    // statement that is still being stepped.
    void lee_documento(sqlite3_stmt* cabecera, sqlite3_stmt* lineas, std::int32_t numero)
    {
        enlaza(cabecera, {numero});
        if (paso(cabecera))
            lee_fila(cabecera, leido);
        sqlite3_reset(cabecera);
        enlaza(lineas, {numero});
        while (paso(lineas))
            lee_fila(lineas, leido);
        sqlite3_reset(lineas);
    }
    // Takes the first column of the first row; the value is copied out before the reset, after
    // which the column can no longer be read.
    double total(sqlite3_stmt* s, std::int32_t numero)
    {
        enlaza(s, {numero});
        paso(s);
        const double t = sqlite3_column_double(s, 0);
        sqlite3_reset(s);
        return t;
    }

    // Writes an invoice with a single line whose article is a code made from the note's number:
    // note 910000000 becomes ALBARAN910000000. The three checks are run but their results are not
    // looked at, so the caller has to pass a note not yet invoiced and a free number.
    void albaran_a_factura(std::int32_t albaran, std::int32_t n)
    {
        p.ejecuta("BEGIN IMMEDIATE");
        lee_documento(cabecera_albaran, lineas_albaran, albaran);
        const QString codigo = QStringLiteral("ALBARAN%1").arg(albaran);
        ejecuta_una(en_facturas, {codigo});
        ejecuta_una(en_notas, {codigo});
        ejecuta_una(existe_factura, {n});
        ejecuta_una(nueva_factura, {n, Momento.date().toString(Qt::ISODate), albaran});
        ejecuta_una(linea_factura, {n, codigo});
        // The sum comes from the note's lines, because the invoice's only line has quantity and
        // price 0.
        ejecuta_una(total_factura, {n, total(total_albaran, albaran)});
        // Sets Facturado to 1 as well as the text, unlike the order's mark, which sets the text
        // alone.
        ejecuta_una(marca_albaran, {albaran, marca(facturas(), n)});
        p.ejecuta("COMMIT");
    }

    // Copies the order line by line into a new note. The same order serves run after run: its
    // lines are left as they are, and its mark is overwritten with the latest note's number.
    void pedido_a_albaran(std::int32_t pedido, std::int32_t n)
    {
        p.ejecuta("BEGIN IMMEDIATE");
        lee_documento(cabecera_pedido, lineas_pedido, pedido);
        ejecuta_una(existe_albaran, {n});
        // Only lines with a size or a colour are looked up; the others have no row of that kind to
        // check.
        for (const LineaStock& l : lineas_stock)
            if (!l.talla.isEmpty() || !l.color.isEmpty())
                ejecuta_una(talla_color, {l.articulo, l.talla, l.color});
        ejecuta_una(nuevo_albaran, {n, Momento.date().toString(Qt::ISODate), pedido});
        // Each line is fetched from the order by its number, so the order's lines must run from 1
        // to the size of lineas_stock.
        for (int linea = 1; linea <= static_cast<int>(lineas_stock.size()); ++linea)
            ejecuta_una(linea_albaran, {n, pedido, linea});
        stock.mueve_en(lineas_stock, -1);
        // Has to follow the line inserts, since it sums the lines of the new note itself.
        ejecuta_una(total_nuevo_albaran, {n, total(total_albaran, n)});
        ejecuta_una(marca_pedido, {pedido, marca(albaranes(), n)});
        p.ejecuta("COMMIT");
    }
};

// Removes documents of one type from the last one back, asking again after each removal, until the
// number falls below PrimerNumero or none is left. It opens no transaction; limpia wraps the three
// calls in one.
void elimina_desde(QSqlDatabase db, const QString& tipo)
{
    AlmacenDocumentos almacen(db, tipo);
    while (const std::optional<std::int32_t> n = almacen.ultimo()) {
        if (*n < PrimerNumero)
            break;
        almacen.elimina(*n);
    }
}

}  // namespace

// The pair keeps using p through ConversionPlana, so p has to live until the last run. The sources
// are written on calling this, before any run.
ParejaConversiones conversiones(QSqlDatabase db, Plano& p, int veces)
{
    const std::vector<LineaStock> diez = lineas_documento(db);
    const Documento modelo_pedido = documento_de(TipoPedidosClientes, diez, PrimerNumero);
    std::vector<LineaStock> doscientas;
    for (const LineaDocumento& l : modelo_pedido.lineas)
        doscientas.push_back({l.articulo, l.cantidad, l.talla, l.color});
    auto plano = std::make_shared<ConversionPlana>(p, doscientas);

    // The sources: one order, and a delivery note for every run of either side and its warm-up.
    {
        Transaccion tr(db);
        Documento pedido = modelo_pedido;
        AlmacenDocumentos(db, TipoPedidosClientes).guarda(pedido, true, Momento);
        AlmacenDocumentos albaranes(db, TipoAlbaranesVenta);
        // veces + 1 runs for each of the two sides: with veces at 10 that makes 22 notes,
        // 910000000 to 910000021.
        for (int i = 0; i < 2 * (veces + 1); ++i) {
            Documento a = documento_de(TipoAlbaranesVenta, diez, PrimerNumero + i);
            albaranes.guarda(a, true, Momento);
        }
        tr.confirma();
    }
    // Each run invoices the next delivery note; the new documents are numbered from there on
    // (beyond the sources), so that the clean-up finds them.
    auto albaran = std::make_shared<std::int32_t>(PrimerNumero);
    // Starts just after the last source note, at 910000022 when veces is 10. Invoices and new
    // delivery notes draw from the same counter, so a new note cannot land on a source's number.
    auto nuevo = std::make_shared<std::int32_t>(PrimerNumero + 2 * (veces + 1));

    ParejaConversiones r;
    // Both sides advance the same two counters, so each run gets a note of its own whichever side
    // goes first. More than 2 * (veces + 1) runs in all would go past the prepared notes.
    r.albaran_a_factura = {
        [db, albaran, nuevo] {
            convierte_documento(db, TipoAlbaranesVenta, (*albaran)++, TipoFacturasVenta, (*nuevo)++, Momento);
        },
        [plano, albaran, nuevo] { plano->albaran_a_factura((*albaran)++, (*nuevo)++); }};
    r.pedido_a_albaran = {
        [db, nuevo] { convierte_documento(db, TipoPedidosClientes, PrimerNumero, TipoAlbaranesVenta, (*nuevo)++, Momento); },
        [plano, nuevo] { plano->pedido_a_albaran(PrimerNumero, (*nuevo)++); }};
    // The invoices go first because deleting them releases the delivery notes they were made from;
    // the notes and the orders follow, all in one transaction.
    r.limpia = [db] {
        Transaccion tr(db);
        elimina_desde(db, TipoFacturasVenta);
        elimina_desde(db, TipoAlbaranesVenta);
        elimina_desde(db, TipoPedidosClientes);
        tr.confirma();
    };
    return r;
}

}  // namespace tpv::banco

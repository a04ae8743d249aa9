/*
 * Times the saving of one sales invoice in two ways: through AlmacenDocumentos, and through
 * prepared SQLite statements that write the header, lines, stock, total and receipts directly.
 * Both sides start from the same model document and draw their numbers from one shared counter, so
 * no two runs reuse a number. Each side has a run that commits and one that rolls back. The
 * cleanup handed back with the runs deletes what the committed ones left, and should be called
 * once the timing is over.
 */
#include "banco_facturas.h"

#include "data/consulta.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/documentos/tipos_documento.h"

#include <sqlite3.h>

#include <memory>

namespace tpv::banco {

namespace {

// One fixed moment keeps every run's dates equal. The receipt text in GuardadoPlano::guarda spells
// this date out as 01-05-2024, so the two must change together.
const QDateTime Momento(QDate(2024, 5, 1), QTime(12, 0, 0));
// Far beyond the generated invoices, taken away afterwards.
constexpr std::int32_t PrimerNumero = 900000000;
// "Giro 30-60-90 días" of the generated company: three instalments.
constexpr int FormaTresPlazos = 4;
constexpr int Cliente = 1;

// The benchmark's ten stock lines twice: sized articles, composites and plain articles.
Documento factura_de(const std::vector<LineaStock>& lineas)
{
    Documento d;
    d.tipo = TipoFacturasVenta;
    d.cabecera.fecha = Momento.date();
    d.cabecera.moneda = 2;
    d.cabecera.tercero = Cliente;
    d.cabecera.otros = {{QStringLiteral("Forma de Pago"), FormaTresPlazos},
                        {QStringLiteral("Razon Social"), QStringLiteral("Cliente del banco de pruebas")}};
    // The whole list is added and then added again, so ten stock lines make twenty document lines.
    // GuardadoPlano::guarda relies on exactly two copies when it moves the stock.
    for (int vez = 0; vez < 2; ++vez)
        for (const LineaStock& l : lineas)
            d.lineas.push_back(linea_banco<LineaDocumento>(l, 2.44));
    return d;
}

// The same save written directly against the engine: the number checked free, each size and
// colour checked against the article's, the header, the lines, their stock, the total summed
// from the lines and kept in the header, then the payment method, the customer's payment days
// and bank and the company's town read, and one receipt per instalment numbered after the last.
struct GuardadoPlano {
    // Must stay the first field: members are initialised in declaration order, and the statements
    // below are prepared through it. It is a reference, so the Plano has to outlive this object.
    Plano& p;
    StockPlano stock;
    sqlite3_stmt* existe;
    sqlite3_stmt* talla_color;
    sqlite3_stmt* cabecera;
    sqlite3_stmt* linea;
    sqlite3_stmt* total;
    sqlite3_stmt* guarda_total;
    sqlite3_stmt* forma;
    sqlite3_stmt* cliente;
    sqlite3_stmt* empresa;
    sqlite3_stmt* ultimo_recibo;
    sqlite3_stmt* recibo;

    explicit GuardadoPlano(Plano& pl)
        : p(pl),
          stock(pl),
          existe(p.prepara("SELECT 1 FROM \"Cabecera Facturas de Venta\" WHERE \"Numero\" = ?1")),
          talla_color(p.prepara("SELECT 1 FROM \"Articulos por Tallas\" WHERE \"Articulo\" = ?1 AND \"Talla\" = ?2 "
                                "AND \"Color\" = ?3 LIMIT 1")),
          cabecera(p.prepara("INSERT INTO \"Cabecera Facturas de Venta\" (\"Numero\", \"Fecha\", \"Moneda\", "
                             "\"Cliente\", \"Forma de Pago\", \"Razon Social\", \"Descuento PP\", \"Facturado\") "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, 0)")),
          linea(p.prepara("INSERT INTO \"Lineas Facturas de Venta\" (\"Numero\", \"Linea\", \"Articulo\", "
                          "\"Descripcion\", \"Coste\", \"Talla\", \"Color\", \"Cantidad\", \"Precio\", \"Descuento\", "
                          "\"IVA\", \"RE\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, 0)")),
          total(p.prepara("SELECT SUM(redondea(redondea(\"Cantidad\" * \"Precio\", 2) * (1 - \"Descuento\" / 100), 2) "
                          "* (1 + \"IVA\" / 100)) FROM \"Lineas Facturas de Venta\" WHERE \"Numero\" = ?1")),
          guarda_total(p.prepara("UPDATE \"Cabecera Facturas de Venta\" SET \"Total Documento\" = ?2 WHERE \"Numero\" = ?1")),
          forma(p.prepara("SELECT \"Numero Pagos\", \"Dias Pago 1\", \"Porcentaje Pago 1\", \"Dias Pago 2\", "
                          "\"Porcentaje Pago 2\", \"Dias Pago 3\", \"Porcentaje Pago 3\" FROM \"Formas de Pago\" "
                          "WHERE \"Codigo\" = ?1")),
          cliente(p.prepara("SELECT \"Dia Pago 1\", \"Dia Pago 2\", \"Banco\", \"Domicilio Banco\", \"Entidad\", "
                            "\"Sucursal\", \"DC\", \"Cuenta\" FROM \"Clientes\" WHERE \"Codigo\" = ?1")),
          empresa(p.prepara("SELECT \"Poblacion\" FROM \"Datos Empresa\" ORDER BY rowid LIMIT 1")),
          ultimo_recibo(p.prepara("SELECT IFNULL(MAX(\"Numero Recibo\"), 0) + 1 FROM \"Recibos de Clientes\"")),
          recibo(p.prepara("INSERT INTO \"Recibos de Clientes\" (\"Numero Recibo\", \"Vencimiento\", \"Moneda\", "
                           "\"Importe\", \"Cliente\", \"Caja\", \"Fecha Libramiento\", \"Estado\", \"Lugar Libramiento\", "
                           "\"Factura\", \"Orden\", \"Descripcion\", \"Clausulas\", \"Banco\", \"Domicilio Banco\", "
                           "\"Entidad\", \"Sucursal\", \"DC\", \"Cuenta\") VALUES (?1, ?2, 2, ?3, ?4, 0, ?5, 'Pendiente', "
                           "?6, ?7, ?8, ?9, ' ', ?10, ?11, ?12, ?13, ?14, ?15)"))
    {
    }

    // Copies the column into a QString, which has to happen before the statement is reset, because
    // SQLite's text pointer stops being valid then. A NULL column gives a null QString.
    static QString texto(sqlite3_stmt* s, int columna)
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, columna)));
    }

    void guarda(const Documento& d, std::int32_t numero, const std::vector<LineaStock>& lineas, bool confirma)
    {
        const CabeceraDocumento& c = d.cabecera;
        // IMMEDIATE takes the write lock at once, so the reads below, the last receipt number
        // among them, cannot be overtaken by another writer before the inserts.
        p.ejecuta("BEGIN IMMEDIATE");
        ejecuta_una(existe, {numero});
        for (const LineaDocumento& l : d.lineas) {
            // Plain articles carry neither size nor colour, so they have nothing to look up; one
            // of the two is enough to run the query.
            if (l.talla.isEmpty() && l.color.isEmpty())
                continue;
            ejecuta_una(talla_color, {l.articulo, l.talla, l.color});
        }
        const QString fecha = c.fecha.toString(Qt::ISODate);
        ejecuta_una(cabecera, {numero, fecha, c.moneda, c.tercero, FormaTresPlazos, c.otros.value(QStringLiteral("Razon Social"))});
        int n = 0;
        for (const LineaDocumento& l : d.lineas) {
            ejecuta_una(linea, {numero, ++n, l.articulo, l.descripcion, l.coste, l.talla, l.color, l.cantidad, l.precio,
                           l.descuento, l.iva});
        }
        // Called twice because the document holds the list twice, while `lineas` holds it once.
        stock.mueve_en(lineas, -1);
        stock.mueve_en(lineas, -1);
        // The sum reads the lines just inserted, so it must come after them. Two units at 10 with
        // 10% discount and 21% IVA give 20, then 18, then 21.78; the tax itself is not rounded.
        enlaza(total, {numero});
        paso(total);
        const double suma = sqlite3_column_double(total, 0);
        sqlite3_reset(total);
        ejecuta_una(guarda_total, {numero, suma});

        enlaza(forma, {FormaTresPlazos});
        paso(forma);
        const int plazos = sqlite3_column_int(forma, 0);
        int dias[3];
        double porcentajes[3];
        for (int k = 0; k < 3; ++k) {
            // Days and percentages alternate after the instalment count in column 0: k = 0 reads
            // columns 1 and 2, k = 2 reads columns 5 and 6.
            dias[k] = sqlite3_column_int(forma, 1 + 2 * k);
            porcentajes[k] = sqlite3_column_double(forma, 2 + 2 * k);
        }
        sqlite3_reset(forma);
        enlaza(cliente, {c.tercero});
        paso(cliente);
        QVariantList banco;
        // Columns 2 to 7 are the bank details, in the order the receipt insert expects them as ?10
        // to ?15.
        for (int i = 2; i < 8; ++i)
            banco << texto(cliente, i);
        sqlite3_reset(cliente);
        paso(empresa);
        const QString lugar = texto(empresa, 0);
        sqlite3_reset(empresa);
        paso(ultimo_recibo);
        // Read once and then increased in memory for each receipt; with an empty table the first
        // one gets number 1.
        qint64 recibo_n = sqlite3_column_int64(ultimo_recibo, 0);
        sqlite3_reset(ultimo_recibo);
        double repartido = 0;
        for (int k = 0; k < plazos && k < 3; ++k) {
            // The last instalment takes what is left instead of its percentage, so the receipts
            // add up to the total: 100 split as 33, 33 and the rest gives 33, 33 and 34.
            const double importe = k + 1 == plazos ? suma - repartido : suma * porcentajes[k] / 100;
            repartido += importe;
            // These nine values fill ?1 to ?9 and the six bank values follow, so the order here
            // must match the insert.
            QVariantList v{recibo_n++, c.fecha.addDays(dias[k]).toString(Qt::ISODate), importe, c.tercero, fecha, lugar,
                           numero, k + 1, QStringLiteral("Cobro Factura nº %1 del 01-05-2024").arg(numero)};
            ejecuta_una(recibo, v + banco);
        }
        p.ejecuta(confirma ? "COMMIT" : "ROLLBACK");
    }
};

}  // namespace

ParejaFacturas guardado_facturas(QSqlDatabase db, Plano& p)
{
    // The lambdas returned outlive this call, so what they use is held by shared pointers; the
    // Plano is only referenced and must live as long as they do.
    auto lineas = std::make_shared<std::vector<LineaStock>>(lineas_documento(db));
    auto plano = std::make_shared<GuardadoPlano>(p);
    auto modelo = std::make_shared<Documento>(factura_de(*lineas));
    auto siguiente = std::make_shared<std::int32_t>(PrimerNumero);
    const OpcionesGuardado plazos{.recibos = RecibosGuardado::Plazos};

    const auto nuestra = [db, modelo, siguiente, plazos](bool confirma) {
        Documento d = *modelo;
        // The counter moves on even when the run is rolled back, and the plain side advances the
        // same one.
        d.cabecera.numero = (*siguiente)++;
        AlmacenDocumentos almacen(db, TipoFacturasVenta);
        if (confirma) {
            almacen.guarda(d, true, plazos, Momento);
            return;
        }
        // The outer transaction is opened before the save, so undoing it takes back everything the
        // save wrote.
        Transaccion tr(db);
        almacen.guarda(d, true, plazos, Momento);
        tr.deshaz();
    };
    const auto suya = [plano, modelo, siguiente, lineas](bool confirma) {
        plano->guarda(*modelo, (*siguiente)++, *lineas, confirma);
    };
    ParejaFacturas r;
    r.nueva = {[nuestra] { nuestra(true); }, [suya] { suya(true); }};
    r.nueva_sin_confirmar = {[nuestra] { nuestra(false); }, [suya] { suya(false); }};
    r.limpia = [db] {
        AlmacenDocumentos almacen(db, TipoFacturasVenta);
        // Deletes from the last invoice downwards and stops at the first number below
        // PrimerNumero, or when no invoice remains, so the generated invoices stay.
        while (const std::optional<std::int32_t> n = almacen.ultimo()) {
            if (*n < PrimerNumero)
                break;
            almacen.elimina(*n, true);
        }
    };
    return r;
}

}  // namespace tpv::banco

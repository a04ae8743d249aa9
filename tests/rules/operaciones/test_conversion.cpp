// Copying a stored document under a new number of its own type: the header and lines it copies
// and what it leaves as new, the stock taken again, no mark and no receipts; the refusals and a
// failure that write nothing; the closing question.
#include "rules/operaciones/conversion.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/documentos/tipos_documento.h"
#include "support/documento_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// A fixed moment handed to the conversions, so that a copy's date is expected as Ahora.date() and
// no result depends on the day the tests run.
const QDateTime Ahora(QDate(2025, 5, 2), QTime(9, 0));

// Opens on the company that EmpresaAbierta prepares and adds two articles and one size row. The
// helpers read stock and rows with plain SQL, so a result is checked against the tables themselves
// and not through the code that wrote them.
class Conversion : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        // The base goes first because the helpers below write into the database it opens.
        EmpresaAbierta::SetUp();
        prueba::asegura_articulo(QStringLiteral("A"), 10);
        prueba::asegura_articulo(QStringLiteral("B"), 10);
        // A is the article with sizes and B the one without, so a single source document exercises
        // both ways of moving stock. This row is also the one that stock_talla reads.
        prueba::inserta_talla(QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("Rojo"), 4);
    }

    // A stored document of `tipo` with every copied field set (those its table has), marked as
    // other programs mark it unless `marcado` is false, two lines of an article of which one of
    // a size, and lines numbered 1, 2 and 5.
    static Documento origen(const QString& tipo, bool marcado = true)
    {
        prueba::DocumentoPrueba p(tipo, 3);
        // Currency 1 is pesetas, which lets the later price checks tell a converted amount from a
        // copied one: 1000 pesetas at 166.386 per euro are 6.01 euros.
        p.moneda(1)
            .campo(QStringLiteral("Observaciones"), QStringLiteral("Urgente"))
            .campo(QStringLiteral("Representante"), 4)
            .campo(QStringLiteral("Comision"), 2.5)
            .campo(QStringLiteral("Aplicar Comision"), QStringLiteral("Base Imponible"))
            .campo(QStringLiteral("Forma de Pago"), 6)
            .campo(QStringLiteral("Fecha Caducidad"), QDate(2025, 4, 30))
            .campo(QStringLiteral("Realizado por"), QStringLiteral("Luis"))
            .campo(QStringLiteral("Razon Social"), QStringLiteral("Bar Centro"))
            .campo(QStringLiteral("Domicilio"), QStringLiteral("Plaza 1"))
            .campo(QStringLiteral("Codigo Postal"), 42002)
            .campo(QStringLiteral("Poblacion"), QStringLiteral("Soria"))
            .campo(QStringLiteral("Provincia"), QStringLiteral("Soria"))
            .campo(QStringLiteral("Pais"), QStringLiteral("España"))
            .campo(QStringLiteral("Telefono"), QStringLiteral("975 1"))
            .campo(QStringLiteral("Notas"), QStringLiteral("Puerta trasera"))
            .campo(QStringLiteral("Transportista"), QStringLiteral("Seur"))
            .campo(QStringLiteral("Tipo Portes"), QStringLiteral("P"))
            .campo(QStringLiteral("Gastos"), 3.0)
            .campo(QStringLiteral("Portes"), 12.0)
            .linea(QStringLiteral("A"), 2, 1000, 21, QStringLiteral("M"), QStringLiteral("Rojo"))
            .linea(QStringLiteral("B"), 1.5, 500, 10)
            .linea(QStringLiteral(""), 0, 0, 0);
        // The document is taken unsaved from the builder because the changes below set what the
        // calls above leave out: the discounts, a cost, a line without article and a gap in the
        // numbering.
        Documento d = p.documento();
        d.cabecera.descuento_pp = 3;
        // This has to come before the second line is blanked. The line of B moves to the third
        // place, over the empty line added for it, and the second place then becomes a text line.
        // The result is A with 2 units, a text with none, and B with 1.5 units.
        d.lineas[2] = d.lineas[1];
        d.lineas[1].descripcion = QStringLiteral("Portes aparte");
        // A line with neither article nor quantity has to survive a copy but moves no stock, so
        // the stock checks count the first and third lines alone.
        d.lineas[1].articulo.clear();
        d.lineas[1].cantidad = 0;
        // The jump from 2 to 5 shows whether a copy keeps the stored line numbers or counts them
        // again from 1.
        d.lineas[2].linea = 5;
        d.lineas[2].descuento = 10;
        d.lineas[2].coste = 320;
        // The source goes through the store like an ordinary document, which may itself move
        // stock. A test that compares stock therefore has to read its starting values after
        // calling this method.
        AlmacenDocumentos(base_datos(), tipo).guarda(d, true, QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
        // Without marks the document is returned as it was built and saved. With them it is read
        // again at the end, since the updates below reach the table and not this object.
        if (!marcado)
            return d;
        // What other programs write on it: the accounts' mark, the cash close's, the served order.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"Facturado\" = 1, \"Documento\" = 'En ContaPlus' "
                                             "WHERE \"Numero\" = ?")
                                  .arg(tipo_documento(tipo).cabecera),
                {d.cabecera.numero});
        // These two columns are written for sales invoices alone. The values differ from false and
        // 0 so that a copy which carried them over would show it.
        if (tipo == TipoFacturasVenta)
            ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Facturas de Venta\" SET \"Cierre Caja\" = 1, "
                                                 "\"Pedido Servido\" = 8 WHERE \"Numero\" = ?"),
                    {d.cabecera.numero});
        // Read back so that the returned header includes the marks just written and can serve as
        // the base of an expected copy.
        return *AlmacenDocumentos(base_datos(), tipo).lee(d.cabecera.numero);
    }

    // Gives the current stock of one article. Tests compare it with an earlier reading and not
    // with the initial 10, because saving sources and repeating conversions also shift it.
    static double stock(const QString& ref)
    {
        return valor_unico(base_datos(), QStringLiteral("SELECT \"Stock\" FROM \"Articulos\" WHERE \"Referencia\" = ?"), {ref})
            .toDouble();
    }
    // What a refused copy of an invoice or a delivery note may touch.
    static QStringList estado()
    {
        // Both snapshots are joined into one list, so a single comparison before and after a
        // refusal covers the two types whichever of them the case uses.
        return prueba::estado_documentos(tipo_documento(TipoFacturasVenta)) +
               prueba::estado_documentos(tipo_documento(TipoAlbaranesVenta));
    }
    static double stock_talla()
    {
        // There is no filter by article or size: the fixture adds one size row, and a second one
        // would make this reading ambiguous.
        return valor_unico(base_datos(), QStringLiteral("SELECT \"Cantidad\" FROM \"Articulos por Tallas\"")).toDouble();
    }
};

TEST_F(Conversion, ACopyKeepsHeaderAndLinesTakesItsStockAgainAndMarksNothing)
{
    // The three types run on the same database, one after another. What an earlier pass took stays
    // taken, which is why each pass measures differences from its own starting values.
    for (const QString& tipo : {TipoFacturasVenta, TipoNotasVenta, TipoAlbaranesVenta}) {
        SCOPED_TRACE(tipo.toStdString());
        const TipoDocumento& t = tipo_documento(tipo);
        const Documento o = origen(tipo);
        // The whole row of the source is kept as text, so that a change in any of its columns
        // shows up after the conversion, including columns the document type does not model.
        const QStringList origen_antes =
            prueba::filas_texto(QStringLiteral("SELECT * FROM \"%1\" WHERE \"Numero\" = %2").arg(t.cabecera).arg(o.cabecera.numero));
        // Read once the source is stored, so the differences checked below belong to the copy
        // alone.
        const double a = stock(QStringLiteral("A")), b = stock(QStringLiteral("B")), talla = stock_talla();

        // An explicit free number has to be used as given and returned. Source and target are the
        // same type here, which makes the conversion a duplicate.
        EXPECT_EQ(convierte_documento(base_datos(), tipo, o.cabecera.numero, tipo, 250, Ahora), 250);
        // The conversion works on the shared connection, so it must close its own transaction; one
        // left open would swallow the reads and writes that follow.
        EXPECT_FALSE(en_transaccion(base_datos()));
        const Documento c = *AlmacenDocumentos(base_datos(), t).lee(250);
        // Copied: everything the source holds but its number, date, marks and what others wrote.
        Documento esperado = o;
        // The expected header starts as the whole source and overrides the few fields that must
        // differ. A field added to the header later is therefore expected to be copied unless it
        // is listed here.
        esperado.cabecera.numero = 250;
        esperado.cabecera.fecha = Ahora.date();
        esperado.cabecera.facturado = false;
        // Inserting replaces the "En ContaPlus" that the source carries: the text that says where
        // a document went does not travel with its copy.
        esperado.cabecera.otros.insert(QStringLiteral("Documento"), QString());
        // The source holds true and 8 in these two fields, and the copy must start with the cash
        // close undone and no order served.
        if (tipo == TipoFacturasVenta) {
            esperado.cabecera.otros.insert(QStringLiteral("Cierre Caja"), false);
            esperado.cabecera.otros.insert(QStringLiteral("Pedido Servido"), 0);
        }
        EXPECT_EQ(c.cabecera, esperado.cabecera);
        EXPECT_EQ(c.lineas, o.lineas);
        // Stops the pass if a line is missing, because the next check indexes the third one.
        ASSERT_EQ(c.lineas.size(), 3u);
        // The copy keeps 1, 2 and 5; counting again would have given 3.
        EXPECT_EQ(c.lineas[2].linea, 5);
        // Its stock taken again, the size row's with it.
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("A")), a - 2);
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("B")), b - 1.5);
        // The first line is 2 units of A in size M, colour Rojo, so the size row has to fall by
        // the same 2 as the article's own stock.
        EXPECT_DOUBLE_EQ(stock_talla(), talla - 2);
        // The source as it was, and no receipts for the copy.
        EXPECT_EQ(prueba::filas_texto(
                      QStringLiteral("SELECT * FROM \"%1\" WHERE \"Numero\" = %2").arg(t.cabecera).arg(o.cabecera.numero)),
                  origen_antes);
        // Types without a receipts table leave the name empty and are skipped. The count runs over
        // the whole table, so zero means that neither the source nor the copy has a receipt there.
        if (!t.tabla_tesoreria.isEmpty())
            EXPECT_EQ(prueba::filas_texto(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t.tabla_tesoreria)),
                      QStringList{"0"});
        // Number 0 asks for the next free one.
        EXPECT_EQ(convierte_documento(base_datos(), tipo, 250, tipo, 0, Ahora), 251);
    }
}

TEST_F(Conversion, ARefusedCopyWritesNothing)
{
    // One source of each type that the refusals need. They are stored before the loop, so the
    // snapshots taken there already contain them.
    const Documento factura = origen(TipoFacturasVenta);
    const Documento albaran = origen(TipoAlbaranesVenta);
    // An invoice without lines serves twice: its number is the occupied target of the first case,
    // and later it is the source that has nothing to copy.
    const std::int32_t vacia = prueba::DocumentoPrueba(TipoFacturasVenta).guarda().cabecera.numero;
    // A line whose article reads ALBARAN followed by a number is how an invoice names a delivery
    // note it takes in. That one line is enough to make the invoice impossible to duplicate.
    const std::int32_t con_albaran =
        prueba::DocumentoPrueba(TipoFacturasVenta).linea(QStringLiteral("ALBARAN%1").arg(albaran.cabecera.numero), 0, 0, 0).guarda().cabecera.numero;
    const std::int32_t n = factura.cabecera.numero;
    // Each row names the source, the number wanted for the copy, and the exact code and text of
    // the refusal. The wanted number is 300 in the rows about other causes: it is free, so the
    // refusal cannot come from an occupied number. In the second row a delivery note is copied
    // onto its own number, which counts as occupied too.
    const struct {
        QString origen;
        std::int32_t numero;
        QString destino;
        std::int32_t nuevo;
        int error;
        QString texto;
    } casos[] = {
        {TipoFacturasVenta, n, TipoFacturasVenta, vacia, ErrorConversionNumero,
         QStringLiteral("Ya existe una factura de venta con el número %1.").arg(vacia)},
        {TipoAlbaranesVenta, albaran.cabecera.numero, TipoAlbaranesVenta, albaran.cabecera.numero, ErrorConversionNumero,
         QStringLiteral("Ya existe un albarán de venta con el número %1.").arg(albaran.cabecera.numero)},
        {TipoFacturasVenta, 999, TipoFacturasVenta, 300, ErrorConversionSinOrigen,
         QStringLiteral("No existe la factura de venta nº 999.")},
        {TipoFacturasVenta, vacia, TipoFacturasVenta, 300, ErrorConversionSinLineas,
         QStringLiteral("La factura de venta nº %1 no tiene líneas: no hay nada que copiar.").arg(vacia)},
        {TipoFacturasVenta, con_albaran, TipoFacturasVenta, 300, ErrorConversionAlbaranes,
         QStringLiteral("Imposible duplicar una factura de venta hecha a partir de albaranes.")},
        // Tickets are never converted, nor is what is no document type.
        {QString::fromLatin1(TipoTickets), 1, QString::fromLatin1(TipoTickets), 300, ErrorConversionTipos,
         QStringLiteral("No se puede convertir un documento de Tickets de Venta en Tickets de Venta.")},
        {TipoAlbaranesVenta, albaran.cabecera.numero, QString::fromLatin1(TipoTickets), 300, ErrorConversionTipos,
         QStringLiteral("No se puede convertir un documento de Albaranes de Venta en Tickets de Venta.")},
        {TipoAlbaranesVenta, albaran.cabecera.numero, QStringLiteral("Facturas"), 300, ErrorConversionTipos,
         QStringLiteral("No se puede convertir un documento de Albaranes de Venta en Facturas.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // Taken anew for each case, right before the call, so that a write is blamed on the case
        // that made it.
        const QStringList antes = estado();
        try {
            convierte_documento(base_datos(), c.origen, c.numero, c.destino, c.nuevo, Ahora);
            // Reached when the call returns normally; without it a conversion that went through
            // would leave the two checks of the handler unrun and the case would look refused.
            ADD_FAILURE() << "not refused";
        } catch (const ErrorTPV& e) {
            EXPECT_EQ(e.numero(), c.error);
            EXPECT_EQ(e.descripcion(), c.texto);
        }
        // The comparison comes after the handler, so a refusal with the right text still fails
        // here if it left a row or moved stock first.
        EXPECT_EQ(estado(), antes);
        EXPECT_FALSE(en_transaccion(base_datos()));
    }
}

TEST_F(Conversion, AFailureWhileCopyingLeavesNothingBehind)
{
    const TipoDocumento& t = tipo_documento(TipoFacturasVenta);
    const Documento o = origen(t.nombre);
    for (const char* disparador :
         {"CREATE TRIGGER falla BEFORE INSERT ON \"Lineas Facturas de Venta\" WHEN NEW.\"Linea\" = 5 "
          "BEGIN SELECT RAISE(ABORT, 'línea'); END",
          "CREATE TRIGGER falla BEFORE UPDATE OF \"Cantidad\" ON \"Articulos por Tallas\" "
          "BEGIN SELECT RAISE(ABORT, 'talla'); END"}) {
        SCOPED_TRACE(disparador);
        // The trigger is created once the source is stored, so that it stops the conversion and
        // not the preparation of the test.
        ejecuta(base_datos(), QString::fromUtf8(disparador));
        const QStringList antes = prueba::estado_documentos(t);
        // Both passes ask for number 250. The second can do so because the first has to be rolled
        // back completely, header included.
        EXPECT_THROW(convierte_documento(base_datos(), t.nombre, o.cabecera.numero, t.nombre, 250, Ahora), ErrorTPV);
        EXPECT_EQ(prueba::estado_documentos(t), antes);
        EXPECT_FALSE(en_transaccion(base_datos()));
        // Both triggers share a name, so the first must go before the second can be created.
        ejecuta(base_datos(), QStringLiteral("DROP TRIGGER falla"));
    }
}

// Conversions between types: the same source in every type, "B" a composite of two "C".
class ConversionEntreTipos : public Conversion {
protected:
    void SetUp() override
    {
        // The base creates A and B, and B has to exist before it can be turned into a composite.
        Conversion::SetUp();
        prueba::asegura_articulo(QStringLiteral("C"), 10);
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Compuesto\" = 1 WHERE \"Referencia\" = 'B'"));
        // One B is made of two C, so the source's 1.5 units of B move 3 units of C. The tests
        // expect B and C to move together and not one instead of the other.
        inserta(QStringLiteral("Articulos Compuestos"), {{QStringLiteral("Articulo"), QStringLiteral("B")},
                                                         {QStringLiteral("Linea"), 1},
                                                         {QStringLiteral("Referencia"), QStringLiteral("C")},
                                                         {QStringLiteral("Cantidad"), 2}});
    }

    // The stock of "A", its size row, "B" and its component "C".
    static std::vector<double> existencias()
    {
        // The order is relied on: the tests index this list as 0 for A, 1 for its size row, 2 for
        // B and 3 for C.
        return {stock(QStringLiteral("A")), stock_talla(), stock(QStringLiteral("B")), stock(QStringLiteral("C"))};
    }
    static QVariant marca(const TipoDocumento& t, std::int32_t numero, const char* campo)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text,
        // while the number is bound.
        return valor_unico(base_datos(), QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"Numero\" = ?")
                                             .arg(QString::fromLatin1(campo), t.cabecera),
                           {numero});
    }
    static QVariant ultimo_precio(const QString& ref)
    {
        return valor_unico(base_datos(),
                           QStringLiteral("SELECT \"Ultimo Precio Compra\" FROM \"Articulos\" WHERE \"Referencia\" = ?"), {ref});
    }
    // The typed fields of the lines, without what only one line table has.
    static std::vector<LineaDocumento> propias(std::vector<LineaDocumento> lineas)
    {
        // The remaining columns differ between line tables, so lines of two types could not match
        // with them. The list is received by value, and clearing it leaves the caller's document
        // intact.
        for (LineaDocumento& l : lineas)
            l.otros.clear();
        return lineas;
    }
    // What a conversion may touch, whatever the pair: stock, sizes, prices, and both types' rows.
    static QStringList estado_conversion(const TipoDocumento& origen, const TipoDocumento& destino)
    {
        // The article prices are added because a purchase also changes those, and a failed or
        // refused conversion has to leave them as they were.
        return prueba::estado_documentos(origen) + prueba::estado_documentos(destino) +
               prueba::filas_texto(QStringLiteral("SELECT \"Referencia\", \"Ultimo Precio Compra\", \"PVP 1\" "
                                                  "FROM \"Articulos\" ORDER BY 1"));
    }
};

// The header fields each side of a target copies by name (the party, currency and
// prompt-payment discount are typed).
const QStringList CopiaVenta{"Observaciones", "Representante", "Comision", "Aplicar Comision", "Forma de Pago",
                             "Fecha Caducidad", "Realizado por", "Razon Social", "Domicilio", "Codigo Postal",
                             "Poblacion", "Provincia", "Pais", "Telefono", "Notas", "Transportista",
                             "Tipo Portes", "Gastos", "Portes"};
// A purchase takes fewer fields than a sale: the representative, the commission, the expiry date
// and the name and address of the party are left out. Those fields are then expected to hold what
// a new purchase document has.
const QStringList CopiaCompra{"Observaciones", "Forma de Pago", "Transportista", "Tipo Portes", "Gastos", "Portes"};

TEST_F(ConversionEntreTipos, EachPairCopiesItsHeaderAndLinesMovesStockAsItsTargetAndMarksItsSource)
{
    // Copia expects the source's lines one for one. Albaran expects a single line that names the
    // delivery note in place of its goods.
    enum Lineas { Copia, Albaran };
    // The flags follow rules worth knowing. A delivery note moved its goods when it was made, so
    // invoicing it moves none. Orders are marked as invoiced when they become an invoice or a
    // note, and supplier orders also when they become a delivery note, since the goods arrive. A
    // purchase note takes goods in without setting the last purchase price, so its stock is +1
    // while its price flag is false.
    const struct {
        QString origen;
        QString destino;
        Lineas lineas;
        int stock;          // -1 taken, +1 entered, 0 none
        bool facturado;     // the source marked invoiced
        bool precios;       // the articles get their last purchase price
        const char* articulo;
    } casos[] = {
        // sales to sales
        {TipoPresupuestosVenta, TipoFacturasProForma, Copia, 0, false, false, " la "},
        {TipoPresupuestosVenta, TipoPedidosClientes, Copia, 0, false, false, " el "},
        {TipoFacturasProForma, TipoAlbaranesVenta, Copia, -1, false, false, " el "},
        {TipoPedidosClientes, TipoFacturasVenta, Copia, -1, true, false, " la "},
        {TipoPedidosClientes, TipoNotasVenta, Copia, -1, true, false, " el "},
        // sales to purchase: no supplier yet
        {TipoPresupuestosVenta, TipoPedidosProveedores, Copia, 0, false, false, " el "},
        {TipoPedidosClientes, TipoAlbaranesCompra, Copia, +1, false, true, " el "},
        // a delivery note into what takes it in whole
        {TipoAlbaranesVenta, TipoFacturasVenta, Albaran, 0, true, false, " la "},
        {TipoAlbaranesVenta, TipoNotasVenta, Albaran, 0, true, false, " el "},
        {TipoAlbaranesCompra, TipoFacturasCompra, Albaran, 0, true, false, " el "},
        {TipoAlbaranesCompra, TipoNotasCompra, Albaran, 0, true, false, " el "},
        // purchases
        {TipoPedidosProveedores, TipoAlbaranesCompra, Copia, +1, true, true, " el "},  // received
        {TipoPedidosProveedores, TipoFacturasCompra, Copia, +1, true, true, " el "},
        {TipoPedidosProveedores, TipoNotasCompra, Copia, +1, true, false, " el "},
        // duplicates of each type
        {TipoPresupuestosVenta, TipoPresupuestosVenta, Copia, 0, false, false, " el "},
        {TipoFacturasProForma, TipoFacturasProForma, Copia, 0, false, false, " la "},
        {TipoPedidosClientes, TipoPedidosClientes, Copia, 0, false, false, " el "},
        {TipoAlbaranesVenta, TipoAlbaranesVenta, Copia, -1, false, false, " el "},
        {TipoFacturasVenta, TipoFacturasVenta, Copia, -1, false, false, " la "},
        {TipoNotasVenta, TipoNotasVenta, Copia, -1, false, false, " el "},
        {TipoPedidosProveedores, TipoPedidosProveedores, Copia, 0, false, false, " el "},
        {TipoAlbaranesCompra, TipoAlbaranesCompra, Copia, +1, false, true, " el "},
        {TipoFacturasCompra, TipoFacturasCompra, Copia, +1, false, true, " el "},
        {TipoNotasCompra, TipoNotasCompra, Copia, +1, false, false, " el "},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE((caso.origen + QStringLiteral(" -> ") + caso.destino).toStdString());
        const TipoDocumento& to = tipo_documento(caso.origen);
        const TipoDocumento& td = tipo_documento(caso.destino);
        // A duplicate is the same type on both sides. It leaves no trace on its source, unlike a
        // conversion to another type.
        const bool duplicado = to.nombre == td.nombre;
        // Unmarked, so that a mark found on the source afterwards can come from the conversion
        // alone.
        const Documento o = origen(to.nombre, false);
        // What a new document of the target holds where the copy writes nothing.
        const Documento blanco = prueba::DocumentoPrueba(td.nombre).linea(QStringLiteral("A"), 0, 0).guarda();
        // Deleted as soon as it has been read. It has to go before the next number is asked for,
        // so that it cannot influence the number the conversion should get.
        AlmacenDocumentos(base_datos(), td).elimina(blanco.cabecera.numero);
        // After the saves above, which price a purchase as their own type does.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Ultimo Precio Compra\" = 1, \"Precio Medio Compra\" = 0"));
        // Asking for number 0 must give exactly this value, so it is read after the last change to
        // the target's documents and before the conversion.
        const std::int32_t siguiente = AlmacenDocumentos(base_datos(), td).siguiente_numero();
        // The starting stock is read after the source and the blank document have been saved, so
        // that neither save counts as a movement of the conversion.
        const std::vector<double> antes = existencias();

        const std::int32_t n = convierte_documento(base_datos(), to.nombre, o.cabecera.numero, td.nombre, 0, Ahora);
        EXPECT_EQ(n, siguiente);
        // Committed when it returns: another connection reads it.
        EXPECT_FALSE(en_transaccion(base_datos()));
        bool visto = false;
        // The same file is opened on a second connection. SQLite hides uncommitted rows from other
        // connections, so finding the document there proves the commit, which a read on the first
        // connection could not do.
        lee_fichero(base_datos().databaseName(), [&](QSqlDatabase otra) { visto = AlmacenDocumentos(otra, td).existe(n); });
        EXPECT_TRUE(visto);
        const Documento c = *AlmacenDocumentos(base_datos(), td).lee(n);

        // The expectation starts from an empty document of the target type and adds what must be
        // copied. A field carried over by mistake, or one that lost its default, then shows up as
        // a difference.
        Documento esperado = blanco;
        CabeceraDocumento& e = esperado.cabecera;
        e.numero = n;
        e.fecha = Ahora.date();
        e.moneda = o.cabecera.moneda;
        e.descuento_pp = o.cabecera.descuento_pp;
        // The number of a customer says nothing among suppliers, so the party travels between
        // types of the same side and is 0 when a sale becomes a purchase.
        e.tercero = to.lado == td.lado ? o.cabecera.tercero : 0;
        // Taken from the copy itself, which leaves the total out of the header comparison.
        e.total = c.cabecera.total;
        // The list follows the side of the target, not of the source. A name that the source's
        // table lacks is skipped, so the default of the blank document stays as the expected
        // value.
        for (const QString& f : td.lado == LadoDocumento::Venta ? CopiaVenta : CopiaCompra)
            if (o.cabecera.otros.contains(f))
                e.otros.insert(f, o.cabecera.otros.value(f));
        // An order made into a delivery note or invoice of its side names the order it serves.
        if (destinos_servicio(to.nombre).contains(td.nombre))
            e.otros.insert(campo_pedido_servido(td.nombre), o.cabecera.numero);
        EXPECT_EQ(c.cabecera, e);
        if (caso.lineas == Copia) {
            // Article, quantity, price, discount, cost and line number have to match; the columns
            // particular to one table are dropped on both sides first.
            EXPECT_EQ(propias(c.lineas), propias(o.lineas));
        } else {
            // A default line with its number and the name of the delivery note: everything else
            // must stay at its default, so the goods and amounts are not repeated beside the note
            // that holds them.
            LineaDocumento l;
            l.linea = 1;
            l.articulo = QStringLiteral("ALBARAN%1").arg(o.cabecera.numero);
            EXPECT_EQ(propias(c.lineas), std::vector<LineaDocumento>{l});
        }
        // The sign from the table multiplies the source's quantities. With -1 they leave the
        // stock, with +1 they enter, and with 0 the four values must not move.
        const double s = caso.stock;
        // The lines hold 2 units of A, in its size too, and 1.5 of B, which brings 3 of its
        // component. Halves are exact in binary, so the doubles can be compared without a
        // tolerance.
        EXPECT_EQ(existencias(), (std::vector<double>{antes[0] + s * 2, antes[1] + s * 2, antes[2] + s * 1.5,
                                                      antes[3] + s * 3}));
        // A in pesetas at 1.000 is 6,01 euros.
        EXPECT_DOUBLE_EQ(ultimo_precio(QStringLiteral("A")).toDouble(), caso.precios ? 6.01 : 1);
        // The average cost follows wherever the goods entered, whatever the last price does.
        EXPECT_DOUBLE_EQ(valor_unico(base_datos(), QStringLiteral("SELECT \"Precio Medio Compra\" FROM \"Articulos\" "
                                                                 "WHERE \"Referencia\" = 'A'"))
                             .toDouble(),
                         caso.stock > 0 ? 6.01 : 0);

        // A conversion writes on its source where it went, for example "En Albaranes de Compra nº
        // 1". For a duplicate the text stays empty.
        EXPECT_EQ(marca(to, o.cabecera.numero, "Documento").toString(),
                  duplicado ? QString() : QStringLiteral("En %1 nº %2").arg(td.nombre).arg(n));
        EXPECT_EQ(marca(to, o.cabecera.numero, "Facturado").toBool(), caso.facturado);
        // The article is looked up with its surrounding blanks, so that "el" or "la" counts as a
        // whole word placed right before the name of the type.
        EXPECT_TRUE(mensaje_conversion(td.nombre, n).contains(QString::fromLatin1(caso.articulo) + td.nombre));
    }
}

TEST_F(ConversionEntreTipos, AMarkOtherProgramsWroteStaysUnlessTheTargetInvoicesIt)
{
    const Documento presupuesto = origen(TipoPresupuestosVenta);
    // A quote made into an order is a pair that does not mark its source as invoiced, so the flag
    // found afterwards is the one the source had before.
    const std::int32_t pedido =
        convierte_documento(base_datos(), TipoPresupuestosVenta, presupuesto.cabecera.numero, TipoPedidosClientes, 0, Ahora);
    const TipoDocumento& t = tipo_documento(TipoPresupuestosVenta);
    EXPECT_TRUE(marca(t, presupuesto.cabecera.numero, "Facturado").toBool());
    // The text is replaced although the flag is kept: it said "En ContaPlus" and now names the new
    // order.
    EXPECT_EQ(marca(t, presupuesto.cabecera.numero, "Documento").toString(),
              QStringLiteral("En Pedidos de Clientes nº %1").arg(pedido));
}

// There are two signs that a delivery note is invoiced: its own flag, and a line of an invoice or
// note that names it. Each sign is tried alone, for sales and for purchases, because either must
// be enough to refuse.
TEST_F(ConversionEntreTipos, AnInvoicedDeliveryNoteIsNotInvoicedAgain)
{
    // Released by the operator on purpose: stored unmarked, no invoice line takes it in.
    const auto libre = [](const QString& tipo) { return origen(tipo, false).cabecera.numero; };
    const std::int32_t av_marcado = libre(TipoAlbaranesVenta);
    // The flag is set by SQL with no invoice behind it, so this case rests on the flag alone.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Albaranes de Venta\" SET \"Facturado\" = 1 WHERE \"Numero\" = ?"),
            {av_marcado});
    const std::int32_t av_en_nota = libre(TipoAlbaranesVenta);
    // Here a sales note names the delivery note. The cases below expect it to block an invoice as
    // well as another note.
    prueba::DocumentoPrueba(TipoNotasVenta).linea(QStringLiteral("ALBARAN%1").arg(av_en_nota), 0, 0).guarda();
    const std::int32_t ac_marcado = libre(TipoAlbaranesCompra);
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Albaranes de Compra\" SET \"Facturado\" = 1 WHERE \"Numero\" = ?"),
            {ac_marcado});
    const std::int32_t ac_en_factura = libre(TipoAlbaranesCompra);
    // The mirror case for purchases: an invoice names the delivery note, and it has to block a
    // purchase note too.
    prueba::DocumentoPrueba(TipoFacturasCompra).linea(QStringLiteral("ALBARAN%1").arg(ac_en_factura), 0, 0).guarda();

    // The wording depends on the side of the delivery note and not on whether an invoice or a note
    // was asked for, so one text serves both targets.
    const QString venta = QStringLiteral("Imposible facturar un albarán ya facturado.");
    const QString compra = QStringLiteral("Imposible registrar un albarán de compra ya registrado.");
    const struct {
        QString origen;
        std::int32_t numero;
        QString destino;
        QString texto;
    } casos[] = {
        {TipoAlbaranesVenta, av_marcado, TipoFacturasVenta, venta},
        {TipoAlbaranesVenta, av_marcado, TipoNotasVenta, venta},
        {TipoAlbaranesVenta, av_en_nota, TipoFacturasVenta, venta},
        {TipoAlbaranesVenta, av_en_nota, TipoNotasVenta, venta},
        {TipoAlbaranesCompra, ac_marcado, TipoFacturasCompra, compra},
        {TipoAlbaranesCompra, ac_marcado, TipoNotasCompra, compra},
        {TipoAlbaranesCompra, ac_en_factura, TipoFacturasCompra, compra},
        {TipoAlbaranesCompra, ac_en_factura, TipoNotasCompra, compra},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.origen + QStringLiteral(" %1 -> ").arg(c.numero) + c.destino).toStdString());
        const TipoDocumento& to = tipo_documento(c.origen);
        const TipoDocumento& td = tipo_documento(c.destino);
        const QStringList antes = estado_conversion(to, td);
        QString texto;
        // The helper runs the call and returns the number of the error it raised, with its text in
        // the second argument, so both can be checked without a try block.
        EXPECT_EQ(prueba::error_de([&] { convierte_documento(base_datos(), to.nombre, c.numero, td.nombre, 0, Ahora); },
                                   &texto),
                  ErrorConversionFacturado);
        EXPECT_EQ(texto, c.texto);
        // Both types are compared, since a refusal that came late could have left a new header in
        // the target or a mark on the source.
        EXPECT_EQ(estado_conversion(to, td), antes);
        EXPECT_FALSE(en_transaccion(base_datos()));
    }
    // A copy of it is no invoicing: it is made, unmarked.
    const std::int32_t copia = convierte_documento(base_datos(), TipoAlbaranesVenta, av_marcado, TipoAlbaranesVenta, 0, Ahora);
    // The flag of the source is set, so a copy that carried it over would be born invoiced and
    // could not be invoiced later.
    EXPECT_FALSE(marca(tipo_documento(TipoAlbaranesVenta), copia, "Facturado").toBool());
    // Released by saving it unmarked, it is invoiced.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Albaranes de Venta\" SET \"Facturado\" = 0 WHERE \"Numero\" = ?"),
            {av_marcado});
    // Clearing the flag is enough here because no invoice line names this delivery note, and the
    // refused attempts above left none behind.
    EXPECT_GT(convierte_documento(base_datos(), TipoAlbaranesVenta, av_marcado, TipoFacturasVenta, 0, Ahora), 0);
}

// A supplier order received once (converted into a delivery note, an invoice or a note, which
// take its goods into stock) is marked, and is not received again: the stock would enter twice.
TEST_F(ConversionEntreTipos, AReceivedSupplierOrderIsNotReceivedAgain)
{
    const TipoDocumento& pedidos = tipo_documento(TipoPedidosProveedores);
    const std::int32_t pedido = origen(pedidos.nombre, false).cabecera.numero;
    // The first reception. Its number appears in the refusals below, since the order has to say
    // where it was received.
    const std::int32_t albaran = convierte_documento(base_datos(), pedidos.nombre, pedido, TipoAlbaranesCompra, 0, Ahora);
    EXPECT_TRUE(marca(pedidos, pedido, "Facturado").toBool());
    // Marked by another program: received all the same.
    const std::int32_t ajeno = origen(pedidos.nombre, true).cabecera.numero;

    // The refusal repeats what the order's mark says. "En ContaPlus" becomes "recibido en
    // ContaPlus", and an order received here names its delivery note. The target asked for makes
    // no difference: received as a delivery note, the order cannot become an invoice or a note
    // either.
    const struct {
        std::int32_t numero;
        QString destino;
        QString texto;
    } casos[] = {
        {pedido, TipoAlbaranesCompra, QStringLiteral("El pedido ya se ha recibido en Albaranes de Compra nº %1.").arg(albaran)},
        {pedido, TipoFacturasCompra, QStringLiteral("El pedido ya se ha recibido en Albaranes de Compra nº %1.").arg(albaran)},
        {pedido, TipoNotasCompra, QStringLiteral("El pedido ya se ha recibido en Albaranes de Compra nº %1.").arg(albaran)},
        {ajeno, TipoAlbaranesCompra, QStringLiteral("El pedido ya se ha recibido en ContaPlus.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.destino + QStringLiteral(" %1").arg(c.numero)).toStdString());
        const TipoDocumento& td = tipo_documento(c.destino);
        const QStringList antes = estado_conversion(pedidos, td);
        QString texto;
        const int error =
            prueba::error_de([&] { convierte_documento(base_datos(), pedidos.nombre, c.numero, td.nombre, 0, Ahora); }, &texto);
        EXPECT_EQ(error, ErrorConversionPedidoRecibido);
        // The code must also be recognised as a refusal by the function that callers can use to
        // classify the errors of a conversion.
        EXPECT_TRUE(es_rechazo_conversion(error));
        EXPECT_EQ(texto, c.texto);
        EXPECT_EQ(estado_conversion(pedidos, td), antes);
        EXPECT_FALSE(en_transaccion(base_datos()));
    }
    // Its duplicate is made, unmarked, and can be received.
    const std::int32_t copia = convierte_documento(base_datos(), pedidos.nombre, pedido, pedidos.nombre, 0, Ahora);
    // As with delivery notes, the flag stays behind, which is what lets the duplicate be received
    // on its own.
    EXPECT_FALSE(marca(pedidos, copia, "Facturado").toBool());
    EXPECT_GT(convierte_documento(base_datos(), pedidos.nombre, copia, TipoFacturasCompra, 0, Ahora), 0);
    // Released by saving it unmarked, it is received again.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Pedidos a Proveedores\" SET \"Facturado\" = 0 WHERE \"Numero\" = ?"),
            {pedido});
    // The update clears the flag alone, and the text naming the first delivery note is still
    // there. It is therefore the flag that decides whether an order can be received.
    EXPECT_GT(convierte_documento(base_datos(), pedidos.nombre, pedido, TipoAlbaranesCompra, 0, Ahora), 0);
}

TEST_F(ConversionEntreTipos, DeliveryNoteLinesTravelOnlyWhereTheyMeanTheSame)
{
    const Documento albaran = origen(TipoAlbaranesVenta, false);
    // The text an invoice would read as this delivery note. The quote and the invoice below both
    // use it, with opposite meanings.
    const QString linea = QStringLiteral("ALBARAN%1").arg(albaran.cabecera.numero);
    // In a quote the line is an ordinary one: into an order it stays one, into an invoice it
    // would take the delivery note in.
    const std::int32_t presupuesto =
        prueba::DocumentoPrueba(TipoPresupuestosVenta).linea(QStringLiteral("A"), 1, 5).linea(linea, 1, 7).guarda().cabecera.numero;
    // Here the line does stand for the delivery note, so the invoice cannot be converted to any of
    // the targets tried below: its goods are in the note, not in its own lines.
    const std::int32_t factura =
        prueba::DocumentoPrueba(TipoFacturasVenta).linea(linea, 0, 0).guarda().cabecera.numero;
    // An empty text means that the code alone is checked. The purchase invoice is refused as well,
    // although the number in the line comes from a sales delivery note: what counts is the form of
    // the article.
    const struct {
        QString origen;
        std::int32_t numero;
        QString destino;
        int error;
        QString texto;
    } casos[] = {
        {TipoPresupuestosVenta, presupuesto, TipoFacturasVenta, ErrorConversionLineaAlbaran,
         QStringLiteral("La línea 2 del presupuesto nº %1 (\"%2\") no es un albarán: en una factura de venta "
                        "tomaría el albarán nº %3. Cambie su artículo antes de convertirlo.")
             .arg(presupuesto)
             .arg(linea)
             .arg(albaran.cabecera.numero)},
        {TipoPresupuestosVenta, presupuesto, TipoFacturasCompra, ErrorConversionLineaAlbaran, {}},
        {TipoFacturasVenta, factura, TipoPresupuestosVenta, ErrorConversionAlbaranes,
         QStringLiteral("Imposible convertir una factura de venta hecha a partir de albaranes.")},
        {TipoFacturasVenta, factura, TipoNotasVenta, ErrorConversionAlbaranes,
         QStringLiteral("Imposible convertir una factura de venta hecha a partir de albaranes.")},
        {TipoFacturasVenta, factura, TipoPedidosProveedores, ErrorConversionAlbaranes,
         QStringLiteral("Imposible convertir una factura de venta hecha a partir de albaranes.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.origen + QStringLiteral(" -> ") + c.destino).toStdString());
        const TipoDocumento& to = tipo_documento(c.origen);
        const TipoDocumento& td = tipo_documento(c.destino);
        // Sales delivery notes are added to the snapshot because the one named in the lines is
        // neither source nor target here, and it has to stay untouched too.
        const QStringList antes = estado_conversion(to, td) + estado_conversion(tipo_documento(TipoAlbaranesVenta), td);
        QString texto;
        EXPECT_EQ(prueba::error_de([&] { convierte_documento(base_datos(), to.nombre, c.numero, td.nombre, 0, Ahora); },
                                   &texto),
                  c.error);
        if (!c.texto.isEmpty())
            EXPECT_EQ(texto, c.texto);
        EXPECT_EQ(estado_conversion(to, td) + estado_conversion(tipo_documento(TipoAlbaranesVenta), td), antes);
    }
    const std::int32_t pedido =
        convierte_documento(base_datos(), TipoPresupuestosVenta, presupuesto, TipoPedidosClientes, 0, Ahora);
    // The second line arrives in the order with its article unchanged, because the target gives
    // that text no special meaning.
    EXPECT_EQ(AlmacenDocumentos(base_datos(), TipoPedidosClientes).lee(pedido)->lineas.at(1).articulo, linea);
    // The delivery note is still free to be invoiced.
    EXPECT_FALSE(marca(tipo_documento(TipoAlbaranesVenta), albaran.cabecera.numero, "Facturado").toBool());
}

TEST_F(ConversionEntreTipos, AFailureAfterStockWasTakenRollsEverythingBack)
{
    // The cases fail at different points of the work: at the second article's stock, at a
    // component, at the prices, at the mark on the source, and at a size that is gone. All of them
    // must end alike, with nothing changed.
    const struct {
        QString origen;
        QString destino;
        const char* falla;  // SQL that makes one step fail
    } casos[] = {
        // "A" has taken its stock when "B" fails.
        {TipoPedidosClientes, TipoAlbaranesVenta,
         "CREATE TRIGGER falla BEFORE UPDATE OF \"Stock\" ON \"Articulos\" WHEN NEW.\"Referencia\" = 'B' "
         "BEGIN SELECT RAISE(ABORT, 'stock'); END"},
        // A component after its composite.
        {TipoPedidosProveedores, TipoFacturasCompra,
         "CREATE TRIGGER falla BEFORE UPDATE OF \"Stock\" ON \"Articulos\" WHEN NEW.\"Referencia\" = 'C' "
         "BEGIN SELECT RAISE(ABORT, 'componente'); END"},
        // Every line and its stock written, the prices last but the mark.
        {TipoPedidosProveedores, TipoAlbaranesCompra,
         "CREATE TRIGGER falla BEFORE UPDATE OF \"Ultimo Precio Compra\" ON \"Articulos\" "
         "BEGIN SELECT RAISE(ABORT, 'precio'); END"},
        // Everything written but the mark on the source.
        {TipoPedidosClientes, TipoFacturasVenta,
         "CREATE TRIGGER falla BEFORE UPDATE OF \"Documento\" ON \"Cabecera Pedidos de Clientes\" "
         "BEGIN SELECT RAISE(ABORT, 'marca'); END"},
        {TipoAlbaranesVenta, TipoNotasVenta,
         "CREATE TRIGGER falla BEFORE UPDATE OF \"Facturado\" ON \"Cabecera Albaranes de Venta\" "
         "BEGIN SELECT RAISE(ABORT, 'marca'); END"},
        // The size of a line that its article no longer has.
        {TipoPedidosClientes, TipoNotasVenta, "DELETE FROM \"Articulos por Tallas\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.falla);
        const TipoDocumento& to = tipo_documento(c.origen);
        const TipoDocumento& td = tipo_documento(c.destino);
        // Stored before the failing SQL runs, so that the conversion is what meets the failure and
        // not the saving of its source.
        const Documento o = origen(to.nombre, false);
        ejecuta(base_datos(), QString::fromUtf8(c.falla));
        // Taken after that SQL, because the last case deletes the size row and this deletion is
        // not something the rollback should undo.
        const QStringList antes = estado_conversion(to, td);
        EXPECT_THROW(convierte_documento(base_datos(), to.nombre, o.cabecera.numero, td.nombre, 0, Ahora), ErrorTPV);
        EXPECT_EQ(estado_conversion(to, td), antes);
        EXPECT_FALSE(en_transaccion(base_datos()));
        // IF EXISTS is needed because the case that deletes the size row creates no trigger.
        ejecuta(base_datos(), QStringLiteral("DROP TRIGGER IF EXISTS falla"));
        // The case that deletes data instead of creating a trigger gets its row back here. The
        // first line of the source names that size, so a case placed after it would otherwise fail
        // for the wrong reason.
        if (!QString::fromUtf8(c.falla).startsWith(QStringLiteral("CREATE")))
            prueba::inserta_talla(QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("Rojo"), 4);
    }
}

TEST_F(ConversionEntreTipos, AConvertedDeliveryNoteDeletedLeavesTheSizeRowsAsTheyWere)
{
    // An order with a line of a size and one of an article without sizes: neither its taking nor
    // its giving back makes a size row for the line without one.
    const Documento o = origen(TipoPedidosClientes, false);
    // Whole rows in a fixed order are compared, so an extra row would be seen even with quantity
    // 0, which a sum of the quantities would miss.
    const QString tallas = QStringLiteral("SELECT * FROM \"Articulos por Tallas\" ORDER BY 1, 2");
    const QStringList filas = prueba::filas_texto(tallas);
    const std::vector<double> antes = existencias();
    const std::int32_t n = convierte_documento(base_datos(), TipoPedidosClientes, o.cabecera.numero, TipoAlbaranesVenta, 0, Ahora);
    // Proves that the conversion moved stock; without it the checks after the deletion would also
    // pass if nothing had ever been taken.
    EXPECT_NE(existencias(), antes);
    // Deleting gives back what was taken: 2 units to A and to its size row, 1.5 to B and 3 to C.
    AlmacenDocumentos(base_datos(), TipoAlbaranesVenta).elimina(n);
    EXPECT_EQ(prueba::filas_texto(tallas), filas);
    EXPECT_EQ(existencias(), antes);
}

TEST_F(ConversionEntreTipos, AMissingOrEmptySourceIsSaidAndWritesNothing)
{
    // A header without lines is a document that exists but has nothing to copy, and it must get a
    // different answer from a number that does not exist.
    const std::int32_t vacio = prueba::DocumentoPrueba(TipoPedidosClientes).guarda().cabecera.numero;
    const struct {
        std::int32_t numero;
        int error;
        QString texto;
    } casos[] = {
        {999, ErrorConversionSinOrigen, QStringLiteral("No existe el pedido de cliente nº 999.")},
        {vacio, ErrorConversionSinLineas,
         QStringLiteral("El pedido de cliente nº %1 no tiene líneas: no hay nada que copiar.").arg(vacio)},
    };
    const TipoDocumento& to = tipo_documento(TipoPedidosClientes);
    // One target on the same side, which takes stock, and one on the other side, which takes none:
    // the answer about the source must not depend on the target.
    for (const QString& destino : {TipoAlbaranesVenta, TipoPedidosProveedores})
        for (const auto& c : casos) {
            SCOPED_TRACE(c.texto.toStdString());
            const TipoDocumento& td = tipo_documento(destino);
            const QStringList antes = estado_conversion(to, td);
            QString texto;
            EXPECT_EQ(prueba::error_de([&] { convierte_documento(base_datos(), to.nombre, c.numero, td.nombre, 0, Ahora); },
                                       &texto),
                      c.error);
            EXPECT_EQ(texto, c.texto);
            EXPECT_EQ(estado_conversion(to, td), antes);
        }
}

TEST_F(ConversionEntreTipos, APurchaseSetsTheLastPriceAndTheSalePricesFromTheirMargins)
{
    // The main currency is 2, euros, so an order in currency 1 has to be converted before its
    // price is stored on the article.
    vp().MonedaPrincipal = 2;
    prueba::asegura_articulo(QStringLiteral("N"), 7);
    // The first sale price has a margin of 25 per cent and the second none at all. NULL has to
    // count as no margin and give the cost itself, not an empty price.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Beneficio PVP 1\" = 25, \"Beneficio PVP 2\" = NULL"));
    // N is kept out of stock but is bought like A, which separates the two effects of a purchase.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"No Actualizar Stock\" = 1 WHERE \"Referencia\" = 'N'"));
    // The margin is applied to the price already rounded to two decimals: 8.125 becomes 8.13, and
    // 8.13 by 1.25 is 10.1625, where the unrounded price would give 10.15625. In the last case
    // 1663.86 pesetas divided by 166.386 are 10 euros, and the margin takes them to 12.5.
    const struct {
        bool actualizar_pvp;
        int moneda;
        double precio;
        double ultimo;  // "Ultimo Precio Compra"
        double pvp1;    // margin 25
        double pvp2;    // no margin
    } casos[] = {
        {true, 2, 8, 8, 10, 8},
        {false, 2, 8, 8, 99, 99},
        {true, 2, 8.125, 8.13, 10.1625, 8.13},
        // A document in pesetas: its price in euros.
        {true, 1, 1663.86, 10, 12.5, 10},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.precio);
        // When this setting is off the last purchase price still changes, but the sale prices stay
        // at the 99 given below.
        vp().ActualizarPVP = c.actualizar_pvp;
        // Set back for each case, so that a sale price left by the case before cannot pass for a
        // new one. No case that updates prices expects 99.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"PVP 1\" = 99, \"PVP 2\" = 99"));
        const Documento pedido = prueba::DocumentoPrueba(TipoPedidosProveedores)
                                     .moneda(c.moneda)
                                     .linea(QStringLiteral("A"), 3, c.precio)
                                     .linea(QStringLiteral("N"), 3, c.precio)
                                     .guarda();
        const double a = stock(QStringLiteral("A"));
        convierte_documento(base_datos(), TipoPedidosProveedores, pedido.cabecera.numero, TipoAlbaranesCompra, 0, Ahora);
        for (const QString& ref : {QStringLiteral("A"), QStringLiteral("N")}) {
            SCOPED_TRACE(ref.toStdString());
            const QStringList precios = prueba::filas_texto(
                QStringLiteral("SELECT \"Ultimo Precio Compra\", \"PVP 1\", \"PVP 2\" FROM \"Articulos\" WHERE \"Referencia\" = '%1'")
                    .arg(ref));
            ASSERT_EQ(precios.size(), 1);
            // The helper returns a row as one text with its columns joined by a bar, in the order
            // of the SELECT: last price, first sale price, second sale price.
            const QStringList v = precios.front().split(QLatin1Char('|'));
            EXPECT_DOUBLE_EQ(v[0].toDouble(), c.ultimo);
            EXPECT_DOUBLE_EQ(v[1].toDouble(), c.pvp1);
            EXPECT_DOUBLE_EQ(v[2].toDouble(), c.pvp2);
        }
        // The goods entered, but not those of an article kept out of stock.
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("A")), a + 3);
        // The stock stays at its initial 7 through the four cases although the prices of N change:
        // the setting of the article stops the movement of goods and not the pricing.
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("N")), 7);
    }
}

TEST(DestinosConversion, TheTargetsOfferedForEachTypeInTheirOrder)
{
    const QStringList ventas{TipoAlbaranesVenta, TipoFacturasVenta};
    // The lists are compared with their order. An empty one means that no conversion is offered
    // for that type, although it may still be admitted.
    const struct {
        QString tipo;
        QStringList destinos;  // without serie B
        bool con_notas;        // "Notas de Venta" last with serie B
    } casos[] = {
        {TipoPresupuestosVenta,
         {TipoPedidosProveedores, TipoFacturasProForma, TipoPedidosClientes, TipoAlbaranesVenta, TipoFacturasVenta}, true},
        {TipoFacturasProForma, {TipoPedidosProveedores, TipoPedidosClientes, TipoAlbaranesVenta, TipoFacturasVenta}, true},
        {TipoPedidosClientes, {TipoPedidosProveedores, TipoAlbaranesVenta, TipoFacturasVenta}, true},
        {TipoAlbaranesVenta, {TipoFacturasVenta}, true},
        {TipoPedidosProveedores, {TipoAlbaranesCompra, TipoFacturasCompra}, false},
        {TipoAlbaranesCompra, {TipoFacturasCompra}, false},
        {TipoFacturasVenta, {}, false},
        {TipoNotasVenta, {}, false},
        {TipoFacturasCompra, {}, false},
        {TipoNotasCompra, {}, false},
        {QString::fromLatin1(TipoTickets), {}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        EXPECT_EQ(destinos_conversion(c.tipo, false), c.destinos);
        // Serie B adds one target at the end and leaves the others in place; the types without it
        // must give the same list with either value.
        EXPECT_EQ(destinos_conversion(c.tipo, true), c.con_notas ? c.destinos + QStringList{TipoNotasVenta} : c.destinos);
        // Ties the two functions together: whatever is offered has to be admitted, or the user
        // could choose a target that is then refused.
        for (const QString& d : destinos_conversion(c.tipo, true))
            EXPECT_TRUE(conversion_admitida(c.tipo, d)) << d.toStdString();
    }
    // Admitted is wider than offered. A purchase invoice has an empty list above, yet its
    // conversion into a quote is accepted.
    EXPECT_TRUE(conversion_admitida(TipoFacturasCompra, TipoPresupuestosVenta));
    EXPECT_FALSE(conversion_admitida(QString::fromLatin1(TipoTickets), TipoFacturasVenta));
    EXPECT_FALSE(conversion_admitida(TipoFacturasVenta, QString::fromLatin1(TipoTickets)));
    // Names are matched with their exact case, so the lower-case form is no document type.
    EXPECT_FALSE(conversion_admitida(TipoFacturasVenta, QStringLiteral("facturas de venta")));
}

TEST(MensajeConversion, TheClosingQuestionNamesTheNewDocument)
{
    const struct {
        QString tipo;
        const char* articulo;
    } casos[] = {
        {TipoFacturasVenta, " la "}, {TipoFacturasProForma, " la "}, {TipoNotasVenta, " el "},
        {TipoFacturasCompra, " el "}, {TipoAlbaranesVenta, " el "},
    };
    // The article carries its own blanks, so the pattern puts nothing between "generado" and the
    // name of the type. The number is written into the expected text and has to be the 250 passed
    // in the call.
    for (const auto& c : casos)
        EXPECT_EQ(mensaje_conversion(c.tipo, 250), QStringLiteral("Proceso terminado con éxito.\nSe ha generado%1%2 con "
                                                                  "número 250.\n¿Desea comprobarlo ahora?")
                                                       .arg(QString::fromUtf8(c.articulo), c.tipo));
    // Where no window shows the new document yet, it is only said where it is.
    EXPECT_EQ(mensaje_conversion(TipoPedidosProveedores, 12, false),
              QStringLiteral("Proceso terminado con éxito.\nSe ha generado el Pedidos a Proveedores con número 12."));
    EXPECT_EQ(TituloNuevoDocumento, "Nuevo Documento");
}

}  // namespace
}  // namespace tpv

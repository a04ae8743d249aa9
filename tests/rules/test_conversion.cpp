// Copying a stored document under a new number of its own type: the header and lines it copies
// and what it leaves as new, the stock taken again, no mark and no receipts; the refusals and a
// failure that write nothing; the closing question.
#include "rules/conversion.h"

#include "base/error.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/almacen_documentos.h"
#include "rules/tipos_documento.h"
#include "support/documento_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// Fixed moment handed to every convierte_documento call, so the date expected on a copy, 2 May
// 2025, does not depend on the day the tests run.
const QDateTime Ahora(QDate(2025, 5, 2), QTime(9, 0));

// The tests share one pattern: origen() stores a source document, its state and the stock are
// noted, the conversion runs, and the database is read again. Each test starts from the two
// articles and the one size row that SetUp inserts.
class Conversion : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the inserts below write into the company it opens.
        EmpresaAbierta::SetUp();
        prueba::asegura_articulo(QStringLiteral("A"), 10);
        prueba::asegura_articulo(QStringLiteral("B"), 10);
        // The only size row of the fixture. It matches the size and colour of the first line that
        // origen() builds, so saving that line has a size quantity to move as well as the
        // article's stock.
        prueba::inserta_talla(QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("Rojo"), 4);
    }

    // A stored document of `tipo` with every copied field set, a marked one, two lines of which
    // one of a size, and lines numbered 1, 2 and 5.
    static Documento origen(const QString& tipo)
    {
        prueba::DocumentoPrueba p(tipo, 3);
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
        Documento d = p.documento();
        d.cabecera.descuento_pp = 3;
        // The order matters: the line of B is copied into the third place, which the builder
        // filled with an empty line, before the second place is turned into a text line. The 1.5
        // units of B therefore end up on the third line only.
        d.lineas[2] = d.lineas[1];
        d.lineas[1].descripcion = QStringLiteral("Portes aparte");
        // Without article and with quantity 0 this line holds only a description. It has to be
        // copied too, although it moves no stock.
        d.lineas[1].articulo.clear();
        d.lineas[1].cantidad = 0;
        // Leaves a gap in the numbering, 1, 2, 5: a copy that renumbered its lines would give 3
        // here and be noticed.
        d.lineas[2].linea = 5;
        d.lineas[2].descuento = 10;
        d.lineas[2].coste = 320;
        AlmacenDocumentos(base_datos(), tipo).guarda(d, true, QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
        // What other programs write on it: the accounts' mark, the cash close's, the served order.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"Facturado\" = 1, \"Documento\" = 'En ContaPlus' "
                                             "WHERE \"Numero\" = ?")
                                  .arg(tipo_documento(tipo).cabecera),
                {d.cabecera.numero});
        // Only the sales invoice gets values in these two columns, so the expected header in the
        // copy test resets them under the same condition.
        if (tipo == TipoFacturasVenta)
            ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Facturas de Venta\" SET \"Cierre Caja\" = 1, "
                                                 "\"Pedido Servido\" = 8 WHERE \"Numero\" = ?"),
                    {d.cabecera.numero});
        // Read back instead of returning `d`, so that the result also carries what the updates
        // above wrote straight into the header. The copy is compared with this, not with what was
        // asked to be saved.
        return *AlmacenDocumentos(base_datos(), tipo).lee(d.cabecera.numero);
    }

    // Reads the article's row on each call. The tests compare a value taken before with one taken
    // after, since several documents move the same articles within one test.
    static double stock(const QString& ref)
    {
        return valor_unico(base_datos(), QStringLiteral("SELECT \"Stock\" FROM \"Articulos\" WHERE \"Referencia\" = ?"), {ref})
            .toDouble();
    }
    // What a refused copy of an invoice or a delivery note may touch.
    static QStringList estado()
    {
        return prueba::estado_documentos(tipo_documento(TipoFacturasVenta)) +
               prueba::estado_documentos(tipo_documento(TipoAlbaranesVenta));
    }
    // Has no WHERE, so it relies on the table holding just the size row that SetUp inserts; a
    // second row would make the answer ambiguous.
    static double stock_talla()
    {
        return valor_unico(base_datos(), QStringLiteral("SELECT \"Cantidad\" FROM \"Articulos por Tallas\"")).toDouble();
    }
};

// The expected header is the whole source with a few fields changed, instead of a list of copied
// fields. A header field that the conversion forgets to copy therefore makes the comparison fail
// without the test having to name it.
TEST_F(Conversion, ACopyKeepsHeaderAndLinesTakesItsStockAgainAndMarksNothing)
{
    for (const QString& tipo : {TipoFacturasVenta, TipoNotasVenta, TipoAlbaranesVenta}) {
        SCOPED_TRACE(tipo.toStdString());
        const TipoDocumento& t = tipo_documento(tipo);
        const Documento o = origen(tipo);
        // The whole header row as text, so that a change to any column of the source is noticed,
        // whether or not Documento carries that column.
        const QStringList origen_antes =
            prueba::filas_texto(QStringLiteral("SELECT * FROM \"%1\" WHERE \"Numero\" = %2").arg(t.cabecera).arg(o.cabecera.numero));
        // Taken after origen() has saved the source, so the differences checked below belong to
        // the copy alone.
        const double a = stock(QStringLiteral("A")), b = stock(QStringLiteral("B")), talla = stock_talla();

        EXPECT_EQ(convierte_documento(base_datos(), tipo, o.cabecera.numero, tipo, 250, Ahora), 250);
        // The conversion has to close its own transaction: one left open would hold the copy
        // unconfirmed and get in the way of the next pass of this loop.
        EXPECT_FALSE(en_transaccion(base_datos()));
        const Documento c = *AlmacenDocumentos(base_datos(), t).lee(250);
        // Copied: everything the source holds but its number, date, marks and what others wrote.
        Documento esperado = o;
        esperado.cabecera.numero = 250;
        esperado.cabecera.fecha = Ahora.date();
        esperado.cabecera.facturado = false;
        // insert replaces the value under an existing key, so the "En ContaPlus" read from the
        // source becomes an empty text in the expected header.
        esperado.cabecera.otros.insert(QStringLiteral("Documento"), QString());
        if (tipo == TipoFacturasVenta) {
            esperado.cabecera.otros.insert(QStringLiteral("Cierre Caja"), false);
            esperado.cabecera.otros.insert(QStringLiteral("Pedido Servido"), 0);
        }
        EXPECT_EQ(c.cabecera, esperado.cabecera);
        // Compares the lines whole, with their numbers, the 10 of discount and the 320 of cost
        // that origen() gave the last one.
        EXPECT_EQ(c.lineas, o.lineas);
        // Stops here if a line is missing, because the next check indexes the third one.
        ASSERT_EQ(c.lineas.size(), 3u);
        EXPECT_EQ(c.lineas[2].linea, 5);
        // Its stock taken again, the size row's with it.
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("A")), a - 2);
        // B falls by 1.5 once, for the line numbered 5; the text line in the middle takes nothing.
        // A falls by its 2 units, and the size row by the same 2.
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("B")), b - 1.5);
        EXPECT_DOUBLE_EQ(stock_talla(), talla - 2);
        // The source as it was, and no receipts for the copy.
        EXPECT_EQ(prueba::filas_texto(
                      QStringLiteral("SELECT * FROM \"%1\" WHERE \"Numero\" = %2").arg(t.cabecera).arg(o.cabecera.numero)),
                  origen_antes);
        // A type with no treasury table has an empty name here, and there is nothing to count for
        // it.
        if (!t.tabla_tesoreria.isEmpty())
            EXPECT_EQ(prueba::filas_texto(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t.tabla_tesoreria)),
                      QStringList{"0"});
        // Number 0 asks for the next free one.
        EXPECT_EQ(convierte_documento(base_datos(), tipo, 250, tipo, 0, Ahora), 251);
    }
}

// Each case is one call that must throw an ErrorTPV with the given number and message, and leave
// the tables as they were. The two documents from origen() provide real sources, so each refusal
// comes from its own reason and not from an absent document, save in the case that asks for number
// 999.
TEST_F(Conversion, ARefusedCopyWritesNothing)
{
    const Documento factura = origen(TipoFacturasVenta);
    const Documento albaran = origen(TipoAlbaranesVenta);
    // An invoice saved with no lines serves two cases: as a number already taken by another
    // document, and as a source with nothing to copy.
    const std::int32_t vacia = prueba::DocumentoPrueba(TipoFacturasVenta).guarda().cabecera.numero;
    // A line whose article is ALBARAN followed by the delivery note's number is what makes the
    // invoice count as made from delivery notes. For note 7 the article would be ALBARAN7, with
    // quantity, price and tax at 0.
    const std::int32_t con_albaran =
        prueba::DocumentoPrueba(TipoFacturasVenta).linea(QStringLiteral("ALBARAN%1").arg(albaran.cabecera.numero), 0, 0, 0).guarda().cabecera.numero;
    const std::int32_t n = factura.cabecera.numero;
    // The first four members are the arguments of the call, the last two the refusal expected. The
    // message is compared whole, so its grammar counts too: "una factura" but "un albarán". The
    // delivery note's case gives its own number as the new one, which is refused like any other
    // number in use.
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
        // The conversions between types are not made here yet, nor ever those of tickets.
        {TipoAlbaranesVenta, albaran.cabecera.numero, TipoFacturasVenta, 300, ErrorConversionTipos,
         QStringLiteral("No se puede convertir un documento de Albaranes de Venta en Facturas de Venta.")},
        {QString::fromLatin1(TipoTickets), 1, QString::fromLatin1(TipoTickets), 300, ErrorConversionTipos,
         QStringLiteral("No se puede convertir un documento de Tickets de Venta en Tickets de Venta.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // Taken again for each case, so that a case which did write something fails alone and does
        // not drag the following ones with it.
        const QStringList antes = estado();
        try {
            convierte_documento(base_datos(), c.origen, c.numero, c.destino, c.nuevo, Ahora);
            // Reached only when the call returns normally. It records the failure without
            // throwing, so the remaining cases still run.
            ADD_FAILURE() << "not refused";
        } catch (const ErrorTPV& e) {
            EXPECT_EQ(e.numero(), c.error);
            EXPECT_EQ(e.descripcion(), c.texto);
        }
        EXPECT_EQ(estado(), antes);
        // A refusal raised after a transaction was begun must also undo it, or the next case would
        // start inside it.
        EXPECT_FALSE(en_transaccion(base_datos()));
    }
}

// Makes SQLite itself fail in the middle of the work, by means of triggers, and checks that
// whatever had been written by then is undone. The refusals of the other test never get as far as
// writing.
TEST_F(Conversion, AFailureWhileCopyingLeavesNothingBehind)
{
    const TipoDocumento& t = tipo_documento(TipoFacturasVenta);
    const Documento o = origen(t.nombre);
    // RAISE(ABORT) makes the statement that fired the trigger fail. The first trigger lets the
    // lines numbered 1 and 2 through and stops the one numbered 5; the second lets lines be
    // inserted and stops the update of the size quantity.
    for (const char* disparador :
         {"CREATE TRIGGER falla BEFORE INSERT ON \"Lineas Facturas de Venta\" WHEN NEW.\"Linea\" = 5 "
          "BEGIN SELECT RAISE(ABORT, 'línea'); END",
          "CREATE TRIGGER falla BEFORE UPDATE OF \"Cantidad\" ON \"Articulos por Tallas\" "
          "BEGIN SELECT RAISE(ABORT, 'talla'); END"}) {
        SCOPED_TRACE(disparador);
        ejecuta(base_datos(), QString::fromUtf8(disparador));
        const QStringList antes = prueba::estado_documentos(t);
        // The number 250 can be used in both passes because the failed copy of the first leaves
        // nothing stored under it.
        EXPECT_THROW(convierte_documento(base_datos(), t.nombre, o.cabecera.numero, t.nombre, 250, Ahora), ErrorTPV);
        EXPECT_EQ(prueba::estado_documentos(t), antes);
        EXPECT_FALSE(en_transaccion(base_datos()));
        // Both triggers have the same name, so the first must go before the second can be created.
        ejecuta(base_datos(), QStringLiteral("DROP TRIGGER falla"));
    }
}

// A plain TEST with no company open: the message is made from the type's name and the number
// alone.
TEST(MensajeConversion, TheClosingQuestionNamesTheNewDocument)
{
    // The article is written with a space on each side because it goes between "generado" and the
    // type's name, with nothing else to separate them.
    const struct {
        QString tipo;
        const char* articulo;
    } casos[] = {
        {TipoFacturasVenta, " la "}, {TipoFacturasProForma, " la "}, {TipoNotasVenta, " el "},
        {TipoFacturasCompra, " el "}, {TipoAlbaranesVenta, " el "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(mensaje_conversion(c.tipo, 250), QStringLiteral("Proceso terminado con éxito.\nSe ha generado%1%2 con "
                                                                  "número 250.\n¿Desea comprobarlo ahora?")
                                                       .arg(QString::fromUtf8(c.articulo), c.tipo));
    EXPECT_EQ(TituloNuevoDocumento, "Nuevo Documento");
}

}  // namespace
}  // namespace tpv

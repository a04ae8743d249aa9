// The one document store over every document type: saved, read back, navigated and deleted with
// its stock and kept total; a failure at any point of a save leaving nothing behind; numbers that
// two tills take apart; another till's change never overwritten; what is invoiced kept as it is.
#include "rules/operaciones/almacen_documentos.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/operaciones/conversion.h"
#include "rules/tesoreria/tesoreria.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"
#include "support/documento_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

#include <functional>

namespace tpv {
namespace {

// Every save here is given this moment instead of the clock, so the date a new document receives
// is known: 14 March 2025.
const QDateTime Ahora(QDate(2025, 3, 14), QTime(10, 30, 15));

using prueba::error_de;

// Opens a test company with two articles, "A" and "B", at a stock of 10, so the stock expected in
// a test is 10 plus or minus what its documents moved. The helpers read the tables directly with
// SQL rather than through the store, which keeps the checks independent of the code they judge.
class AlmacenDocumentosPrueba : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        // The base class goes first: the articles are written into the company it opens.
        EmpresaAbierta::SetUp();
        prueba::asegura_articulo(QStringLiteral("A"), 10);
        prueba::asegura_articulo(QStringLiteral("B"), 10);
    }

    static double stock(const QString& ref)
    {
        return valor_unico(base_datos(), QStringLiteral("SELECT \"Stock\" FROM \"Articulos\" WHERE \"Referencia\" = ?"),
                           {ref})
            .toDouble();
    }
    // Reads the total column as it is stored in the header row. Tests compare it with
    // total_documento, so a save that forgets to refresh the column shows up as a difference
    // between the two.
    static QVariant total_guardado(const TipoDocumento& t, std::int32_t n)
    {
        return valor_unico(base_datos(),
                           QStringLiteral("SELECT \"Total Documento\" FROM \"%1\" WHERE \"Numero\" = ?").arg(t.cabecera), {n});
    }
    // Everything a save or a deletion of type `t` may touch, as text.
    static QStringList estado(const TipoDocumento& t)
    {
        // Each query has an ORDER BY, so two snapshots of the same data compare equal as lists. A
        // test takes one before an operation that must fail and one after it; any row added, lost
        // or altered in these tables makes them differ.
        QStringList consultas{QStringLiteral("SELECT \"Referencia\", \"Stock\" FROM \"Articulos\" ORDER BY 1"),
                              QStringLiteral("SELECT * FROM \"Articulos por Tallas\" ORDER BY 1, 2"),
                              QStringLiteral("SELECT * FROM \"%1\" ORDER BY \"Numero\"").arg(t.cabecera),
                              QStringLiteral("SELECT * FROM \"%1\" ORDER BY \"Numero\", \"Linea\"").arg(t.lineas),
                              QStringLiteral("SELECT * FROM \"Tickets en Facturas de Venta\" ORDER BY 1, 2")};
        // A type without receipts has an empty treasury table name, and there is nothing to query
        // for it.
        if (!t.tabla_tesoreria.isEmpty())
            consultas << QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(t.tabla_tesoreria);
        QStringList r;
        for (const QString& sql : consultas)
            r << prueba::filas_texto(sql);
        return r;
    }
    // The article's first size row: size M in red, with that stock.
    static void talla_m_rojo(const QString& articulo, double cantidad)
    {
        // Tests that use this read "Cantidad" from the table without a WHERE, which works because
        // this is the one size row they create. A second row would need those queries to name the
        // article and the line.
        inserta(QStringLiteral("Articulos por Tallas"), {{QStringLiteral("Articulo"), articulo},
                                                         {QStringLiteral("Linea"), 1},
                                                         {QStringLiteral("Talla"), QStringLiteral("M")},
                                                         {QStringLiteral("Color"), QStringLiteral("Rojo")},
                                                         {QStringLiteral("Cantidad"), cantidad}});
    }
    // Payment method 1: three instalments, for the types that keep receipts.
    static void forma_pago_tres_plazos()
    {
        // The percentages add up to 100 (40 + 30 + 30) and fall due at 0, 30 and 60 days. A
        // document saved with this method and RecibosGuardado::Plazos therefore gets three
        // receipts, the count the deletion tests rely on.
        inserta(QStringLiteral("Formas de Pago"), {{QStringLiteral("Codigo"), 1},
                                                   {QStringLiteral("Numero Pagos"), 3},
                                                   {QStringLiteral("Dias Pago 1"), 0},
                                                   {QStringLiteral("Porcentaje Pago 1"), 40},
                                                   {QStringLiteral("Dias Pago 2"), 30},
                                                   {QStringLiteral("Porcentaje Pago 2"), 30},
                                                   {QStringLiteral("Dias Pago 3"), 60},
                                                   {QStringLiteral("Porcentaje Pago 3"), 30}});
    }
};

TEST_F(AlmacenDocumentosPrueba, EveryTypeIsSavedReadNavigatedAndDeleted)
{
    // The types share the same two articles, so each pass has to leave "A" and "B" back at 10 for
    // the next one. The deletions at the end of the body do that, and the stock figures of the
    // following type depend on it.
    for (const TipoDocumento& t : tabla_tipos_documento()) {
        SCOPED_TRACE(t.nombre.toStdString());
        AlmacenDocumentos almacen(base_datos(), t);
        // Numbering is separate for each type: documents go to the type's own header table, which
        // is still empty here, so the first number offered is 1 and there is no first document to
        // go to.
        EXPECT_EQ(almacen.siguiente_numero(), 1);
        EXPECT_EQ(almacen.primero(), std::nullopt);

        Documento primero = prueba::DocumentoPrueba(t.nombre, 3)
                                .campo(QStringLiteral("Observaciones"), QStringLiteral("Entregar por la tarde"))
                                .campo(QStringLiteral("Gastos"), 3.5)  // kept where the type has it
                                .linea(QStringLiteral("A"), 2, 10)
                                .linea(QString(), 0, 0)  // an empty row: not stored, the next keeps its row
                                .linea(QStringLiteral("B"), 1.5, 4, 10)
                                .documento();
        // The save writes back into the document it is given, which is why primero is not const
        // and can be compared below with what a read returns.
        const ResultadoGuardado r1 = almacen.guarda(primero, true, Ahora);
        EXPECT_EQ(r1.numero, 1);
        EXPECT_FALSE(r1.numero_cambiado);
        // What the save hands back is what a read gives.
        const std::optional<Documento> leido = almacen.lee(1);
        ASSERT_TRUE(leido);
        EXPECT_EQ(*leido, primero);
        EXPECT_EQ(leido->tipo, t.nombre);
        EXPECT_EQ(leido->cabecera.tercero, 3);
        EXPECT_EQ(leido->cabecera.moneda, 2);
        EXPECT_EQ(leido->cabecera.fecha, QDate(2025, 3, 14));
        EXPECT_EQ(campo(leido->cabecera, QStringLiteral("Observaciones")).toString(), QStringLiteral("Entregar por la tarde"));
        // Not every header table has this column. Where it is missing the value is dropped by the
        // save without an error, and it must not linger among the fields kept by name.
        if (catalogo().tabla(t.cabecera)->campo(QStringLiteral("Gastos")))
            EXPECT_DOUBLE_EQ(campo(leido->cabecera, QStringLiteral("Gastos")).toDouble(), 3.5);
        else
            EXPECT_FALSE(leido->cabecera.otros.contains(QStringLiteral("Gastos")));
        // Three rows were given and two are stored. The empty middle row leaves a gap, so the line
        // numbers are 1 and 3 and not 1 and 2.
        ASSERT_EQ(leido->lineas.size(), 2u);
        EXPECT_EQ(leido->lineas[0].linea, 1);
        EXPECT_EQ(leido->lineas[1].linea, 3);
        EXPECT_EQ(leido->lineas[1].articulo, QStringLiteral("B"));
        EXPECT_DOUBLE_EQ(leido->lineas[1].cantidad, 1.5);
        EXPECT_DOUBLE_EQ(leido->lineas[1].iva, 10);
        // The stock moves as the type says; the kept total is the engine's.
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("A")), 10 + 2 * t.sentido_stock);
        // With 1.5 units a sale leaves 8.5, a purchase 11.5, and a type whose direction is 0, such
        // as a quote, leaves the 10 untouched.
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("B")), 10 + 1.5 * t.sentido_stock);
        EXPECT_DOUBLE_EQ(total_guardado(t, 1).toDouble(), total_documento(base_datos(), t.nombre, 1));
        EXPECT_DOUBLE_EQ(leido->cabecera.total, total_documento(base_datos(), t.nombre, 1));
        // Guards the two comparisons above: a stored total and a computed total that were both
        // zero would agree without proving anything.
        EXPECT_GT(leido->cabecera.total, 0);

        // A second one, then the first changed: its lines' stock given back and taken again.
        Documento segundo = prueba::DocumentoPrueba(t.nombre).linea(QStringLiteral("A"), 1, 10).documento();
        EXPECT_EQ(almacen.guarda(segundo, true, Ahora).numero, 2);
        // The edit drops the line of "B" and raises "A" from 2 to 4. With the 1 unit of the second
        // document, "A" has then moved 5 units in the type's direction, while "B" is back at 10
        // because its line is gone.
        Documento cambio = primero;
        cambio.lineas.pop_back();
        cambio.lineas[0].cantidad = 4;
        cambio.cabecera.fecha = QDate(2030, 1, 1);  // a stored document keeps its date
        // The last argument is the document as it was before the edit, against which the store
        // checks that nobody changed it meanwhile. The clock is moved one day on to show that
        // neither the later moment nor the date typed in 2030 replaces the stored date.
        almacen.guarda(cambio, false, Ahora.addDays(1), primero);
        EXPECT_EQ(cambio.cabecera.fecha, QDate(2025, 3, 14));
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("A")), 10 + 5 * t.sentido_stock);
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("B")), 10);
        EXPECT_DOUBLE_EQ(total_guardado(t, 1).toDouble(), total_documento(base_datos(), t.nombre, 1));

        EXPECT_EQ(almacen.primero(), 1);
        EXPECT_EQ(almacen.ultimo(), 2);
        EXPECT_EQ(almacen.anterior(2), 1);
        EXPECT_EQ(almacen.anterior(1), std::nullopt);
        EXPECT_EQ(almacen.siguiente(1), 2);
        EXPECT_EQ(almacen.siguiente(2), std::nullopt);
        // The number asked about need not exist: the answer is the nearest stored number above it,
        // so from -5 it is 1.
        EXPECT_EQ(almacen.siguiente(-5), 1);
        // The next free number follows the highest one stored, 2, and not the count of saves made,
        // of which there have been three.
        EXPECT_EQ(almacen.siguiente_numero(), 3);

        // Deleting gives the stock back and names the document to show next.
        EXPECT_EQ(almacen.elimina(1), 2);
        EXPECT_EQ(almacen.elimina(2), std::nullopt);
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("A")), 10);
        EXPECT_FALSE(almacen.lee(1));
        EXPECT_EQ(filas(t.cabecera), 0);
        EXPECT_EQ(filas(t.lineas), 0);
        EXPECT_EQ(error_de([&] { almacen.elimina(1); }), ErrorDocumentoNoExiste);
        // Saving as an edit a document that is gone fails as well. It must not turn into an
        // insertion, which would bring back a document that somebody deleted.
        EXPECT_EQ(error_de([&] { almacen.guarda(cambio, false, Ahora); }), ErrorDocumentoNoExiste);
    }
}

// The header's fields a save that does not read back hands back are what a later read gives,
// whatever form they were given in: texts, whole numbers, figures at a currency's places and past them, yes or no,
// days, and numbers given as texts or figures as whole numbers.
TEST_F(AlmacenDocumentosPrueba, TheHeaderHandedBackIsTheHeaderReadBack)
{
    const TipoDocumento& t = tipo_documento(TipoFacturasVenta);
    AlmacenDocumentos almacen(base_datos(), t);
    // The same value can reach a save as different types: "7" as text for a number, 28001.0 as a
    // double for a postal code, 12 as a number for a reference. What comes back must have the type
    // a read gives, whatever came in.
    const QList<QPair<QString, QVariant>> formas{
        {QStringLiteral("Observaciones"), QStringLiteral("Fin de mes")}, {QStringLiteral("Razon Social"), QString()},
        {QStringLiteral("Forma de Pago"), 1},                             {QStringLiteral("Representante"), QStringLiteral("7")},
        {QStringLiteral("Gastos"), 3.5},                                  {QStringLiteral("Portes"), 12.345678},
        {QStringLiteral("Comision"), 2},                                  {QStringLiteral("Codigo Postal"), 28001.0},
        {QStringLiteral("Su Factura"), 12},                               {QStringLiteral("Gastos Financieros"), QStringLiteral("1.5")},
    };
    Documento d = prueba::DocumentoPrueba(t.nombre, 3).documento();
    // Names the header table does not have are left out, so the list can be longer than the fields
    // of this type.
    for (const auto& [campo, valor] : formas)
        if (catalogo().tabla(t.cabecera)->campo(campo))
            d.cabecera.otros.insert(campo, valor);
    // Not read back: what is handed back is worked out from what was written.
    OpcionesGuardado opciones;
    // Without the read-back the save has to work out by itself what the database will return,
    // conversions and rounding included. With it the comparison below would be of two reads and
    // would prove nothing.
    opciones.releer = false;
    almacen.guarda(d, true, opciones, Ahora);
    const std::optional<Documento> leido = almacen.lee(d.cabecera.numero);
    ASSERT_TRUE(leido);
    // Walks the fields the saved document holds. The type is compared before the value because
    // QVariant equality converts between numeric types: 2 and 2.0 compare equal, although one is
    // an integer and the other a double.
    for (auto i = d.cabecera.otros.cbegin(); i != d.cabecera.otros.cend(); ++i) {
        SCOPED_TRACE(i.key().toStdString());
        const QVariant l = leido->cabecera.otros.value(i.key());
        EXPECT_EQ(i.value().typeId(), l.typeId());
        EXPECT_EQ(i.value(), l);
    }
}

TEST_F(AlmacenDocumentosPrueba, AFailureAtAnyPointOfASaveLeavesNothing)
{
    vp().MonedaPrincipal = 2;
    forma_pago_tres_plazos();
    // Receipts have to be asked for. Without this option the case that makes a receipt fail would
    // never reach its trigger.
    const OpcionesGuardado plazos{.recibos = RecibosGuardado::Plazos};
    // The cases go through a save in the order of its writes: lines, stock, total, receipts. In
    // SQLite, RAISE(ABORT) undoes just the statement that fired the trigger and keeps the earlier
    // writes of the open transaction, so it is the save that must roll those back.
    const struct {
        const char* nombre;
        const char* disparador;  // "%1" the header table, "%2" the line table, "%3" the receipts table
    } casos[] = {
        {"a line that cannot be written, after the header",
         "CREATE TRIGGER falla BEFORE INSERT ON \"%2\" WHEN NEW.\"Articulo\" = 'B' "
         "BEGIN SELECT RAISE(ABORT, 'línea'); END"},
        {"the stock of a line, after the lines were written",
         "CREATE TRIGGER falla BEFORE UPDATE OF \"Stock\" ON \"Articulos\" WHEN NEW.\"Referencia\" = 'B' "
         "BEGIN SELECT RAISE(ABORT, 'stock'); END"},
        {"the kept total",
         "CREATE TRIGGER falla BEFORE UPDATE OF \"Total Documento\" ON \"%1\" BEGIN SELECT RAISE(ABORT, 'total'); END"},
        {"a receipt, the last write",
         "CREATE TRIGGER falla BEFORE INSERT ON \"%3\" WHEN NEW.\"Orden\" = 2 BEGIN SELECT RAISE(ABORT, 'recibo'); END"},
    };
    for (const QString& tipo : {TipoFacturasVenta, TipoAlbaranesCompra, TipoNotasVenta}) {
        const TipoDocumento& t = tipo_documento(tipo);
        AlmacenDocumentos almacen(base_datos(), t);
        for (const auto& c : casos) {
            const QString disparador = QString::fromUtf8(c.disparador)
                                           .replace(QLatin1String("%1"), t.cabecera)
                                           .replace(QLatin1String("%2"), t.lineas)
                                           .replace(QLatin1String("%3"), t.tabla_tesoreria);
            // Purchase delivery notes keep no receipts, so for them "%3" was replaced by nothing
            // and the trigger would name no table.
            if (t.tabla_tesoreria.isEmpty() && disparador.contains(QLatin1String("RAISE(ABORT, 'recibo')")))
                continue;
            SCOPED_TRACE(tipo.toStdString() + ": " + c.nombre);
            // Stored before the trigger exists, since the trigger on the total and the one on the
            // second receipt would stop this save too. It gives the edit below something to
            // change.
            Documento guardado = prueba::DocumentoPrueba(t.nombre)
                                     .campo(QStringLiteral("Forma de Pago"), 1)
                                     .linea(QStringLiteral("A"), 3, 2)
                                     .documento();
            almacen.guarda(guardado, true, plazos, Ahora);
            ejecuta(base_datos(), disparador);
            // Taken once the good document is stored and the trigger is in place, so it is the
            // state that both failed saves have to leave exactly as it was.
            const QStringList antes = estado(t);

            Documento nuevo = prueba::DocumentoPrueba(t.nombre)
                                  .campo(QStringLiteral("Forma de Pago"), 1)
                                  .linea(QStringLiteral("A"), 2, 2)
                                  .linea(QStringLiteral("B"), 1, 3)
                                  .documento();
            // Any error will do: what matters is that the failure reaches the caller instead of
            // being swallowed, and that the snapshot below is unchanged.
            EXPECT_NE(error_de([&] { almacen.guarda(nuevo, true, plazos, Ahora); }), 0);
            EXPECT_EQ(estado(t), antes);
            // The edit changes the total: its receipts are written again too.
            Documento cambio = guardado;
            // The new lines include "B", which the line and stock triggers wait for, and they
            // alter the total, which sets off the other two.
            cambio.lineas = nuevo.lineas;
            EXPECT_NE(error_de([&] { almacen.guarda(cambio, false, plazos, Ahora, guardado); }), 0);
            EXPECT_EQ(estado(t), antes);
            // A failed save must close its transaction as well as undo its writes. One left open
            // would take in whatever is done next on this connection.
            EXPECT_FALSE(en_transaccion(base_datos()));

            // The trigger goes before the next case creates its own, since they share the name
            // "falla". The document is then deleted with its receipts, so the next case starts
            // without either.
            ejecuta(base_datos(), QStringLiteral("DROP TRIGGER falla"));
            almacen.elimina(guardado.cabecera.numero, true);
        }
    }
}

TEST_F(AlmacenDocumentosPrueba, TwoTillsSavingAtOnceTakeDifferentNumbers)
{
    const TipoDocumento& t = tipo_documento(QStringLiteral("Albaranes de Venta"));
    // A second connection to the same database file plays the other till, with its own store over
    // the same type.
    ConexionPrivada otro_puesto(base_datos().databaseName());
    AlmacenDocumentos aqui(base_datos(), t);
    AlmacenDocumentos alli(otro_puesto, t);
    // Both are offered the same number while typing; the saves take two.
    Documento d1 = prueba::DocumentoPrueba(t.nombre).numero(aqui.siguiente_numero()).linea(QStringLiteral("A"), 1, 1);
    Documento d2 = prueba::DocumentoPrueba(t.nombre).numero(alli.siguiente_numero()).linea(QStringLiteral("B"), 1, 1);
    // Nothing is reserved when a number is offered, so both get the same one. Without this
    // precondition the second save would have no clash to solve.
    ASSERT_EQ(d1.cabecera.numero, d2.cabecera.numero);
    const ResultadoGuardado r1 = aqui.guarda(d1, true, Ahora);
    // The number typed is taken by now, so the save picks the next one and reports it in
    // numero_cambiado, which lets the till tell the operator that the number on screen is no
    // longer the right one.
    const ResultadoGuardado r2 = alli.guarda(d2, true, Ahora);
    EXPECT_EQ(r1.numero, 1);
    EXPECT_FALSE(r1.numero_cambiado);
    EXPECT_EQ(r2.numero, 2);
    EXPECT_TRUE(r2.numero_cambiado);
    // Reads both back to make sure that the second save neither overwrote the first document nor
    // mixed its lines with it.
    EXPECT_EQ(aqui.lee(2)->lineas.at(0).articulo, QStringLiteral("B"));
    EXPECT_EQ(aqui.lee(1)->lineas.at(0).articulo, QStringLiteral("A"));
}

TEST_F(AlmacenDocumentosPrueba, AChangeFromAnotherTillIsNotOverwritten)
{
    const TipoDocumento& t = tipo_documento(QStringLiteral("Pedidos a Proveedores"));
    AlmacenDocumentos almacen(base_datos(), t);
    prueba::asegura_tercero(t, 4);  // the party the other till chose
    // The changes are spread over the places a document is kept in: typed fields, fields kept by
    // name, and the rows themselves, in the header and in the lines. A comparison that skipped one
    // of these would let its case through.
    const struct {
        const char* nombre;
        const char* sql;  // what the other till changed; "%1" header, "%2" lines
    } casos[] = {
        {"a line's quantity", "UPDATE \"%2\" SET \"Cantidad\" = 9 WHERE \"Linea\" = 1"},
        {"a line deleted", "DELETE FROM \"%2\" WHERE \"Linea\" = 2"},
        {"a field of the header kept by name", "UPDATE \"%1\" SET \"Su Pedido\" = 'P-77'"},
        {"the party", "UPDATE \"%1\" SET \"Proveedor\" = 4"},
        {"a line's job, kept by name", "UPDATE \"%2\" SET \"Obra\" = 12 WHERE \"Linea\" = 2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Two lines are needed, as some cases touch the second one while the edit below touches
        // the first. The returned document is what this till has on screen.
        const Documento mostrado = prueba::DocumentoPrueba(t.nombre)
                                       .campo(QStringLiteral("Su Pedido"), QStringLiteral("P-1"))
                                       .linea(QStringLiteral("A"), 1, 3)
                                       .linea(QStringLiteral("B"), 2, 3)
                                       .guarda();
        // The change goes straight to the tables, past the store, so nothing tells the store about
        // it and it has to find out by comparing.
        ejecuta(base_datos(), QString::fromUtf8(c.sql).replace(QLatin1String("%1"), t.cabecera).replace(QLatin1String("%2"), t.lineas));
        const QStringList antes = estado(t);
        Documento mio = mostrado;
        mio.lineas[0].cantidad = 5;
        QString texto;
        EXPECT_EQ(error_de([&] { almacen.guarda(mio, false, Ahora, mostrado); }, &texto), ErrorDocumentoCambiado);
        EXPECT_EQ(texto, QStringLiteral("El pedido a proveedor nº 1 ha sido modificado en otro puesto. Vuelva a "
                                        "mostrarlo antes de cambiarlo."));
        EXPECT_EQ(estado(t), antes);
        // Read again, the save goes through.
        const Documento leido = *almacen.lee(1);
        // The edit starts again from the fresh read, and that same read is passed as the original,
        // so it matches what is stored and the save is accepted.
        mio = leido;
        mio.lineas[0].cantidad = 5;
        almacen.guarda(mio, false, Ahora, leido);
        EXPECT_DOUBLE_EQ(almacen.lee(1)->lineas[0].cantidad, 5);
        // Deleting it frees number 1 for the next case, whose expected message names "nº 1".
        almacen.elimina(1);
    }
}

TEST_F(AlmacenDocumentosPrueba, WhatIsInvoicedIsNeitherChangedNorDeleted)
{
    // Sets the stored mark directly, with no invoice behind it, so that the mark is the one reason
    // to refuse.
    auto marca = [](const TipoDocumento& t, std::int32_t n) {
        ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"Facturado\" = 1 WHERE \"Numero\" = ?").arg(t.cabecera), {n});
    };
    // The other way round: an invoice of the same side, sales or purchases, whose line has the
    // article "ALBARAN" followed by the note's number. That code is how an invoice refers to a
    // delivery note, and it must lock the note even if nobody marked it.
    auto incluye = [](const TipoDocumento& t, std::int32_t n) {
        const QString factura = t.lado == LadoDocumento::Venta ? TipoFacturasVenta : TipoFacturasCompra;
        prueba::DocumentoPrueba(factura).linea(QStringLiteral("ALBARAN") + QString::number(n), 0, 0).guarda();
    };
    const struct {
        const char* tipo;
        const char* nombre;
        std::function<void(const TipoDocumento&, std::int32_t)> factura;
        const char* no_modificable;
        const char* no_eliminable;
    } casos[] = {
        {"Albaranes de Venta", "marked invoiced", marca, "Imposible modificar un albarán ya facturado.",
         "Imposible eliminar un albarán ya facturado."},
        {"Albaranes de Venta", "taken into an invoice by its line, unmarked", incluye,
         "Imposible modificar un albarán ya facturado.", "Imposible eliminar un albarán ya facturado."},
        {"Albaranes de Compra", "marked registered", marca, "Imposible modificar un albarán de compra ya registrado.",
         "Imposible eliminar un albarán de compra ya registrado."},
        {"Albaranes de Compra", "taken into an invoice by its line, unmarked", incluye,
         "Imposible modificar un albarán de compra ya registrado.",
         "Imposible eliminar un albarán de compra ya registrado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + ", " + c.nombre);
        const TipoDocumento& t = tipo_documento(QString::fromLatin1(c.tipo));
        AlmacenDocumentos almacen(base_datos(), t);
        const Documento albaran = prueba::DocumentoPrueba(t.nombre).linea(QStringLiteral("A"), 2, 5).guarda();
        const std::int32_t n = albaran.cabecera.numero;
        // An empty text means there is no objection. It is asked before the invoicing step to show
        // that the refusals below come from that step and not from how the note was made.
        EXPECT_EQ(almacen.motivo_no_modificable(n), QString());
        c.factura(t, n);
        EXPECT_EQ(almacen.motivo_no_modificable(n), QString::fromUtf8(c.no_modificable));
        EXPECT_EQ(almacen.motivo_no_eliminable(n), QString::fromUtf8(c.no_eliminable));
        // The save and the deletion check the stored marks themselves.
        const QStringList antes = estado(t);
        // Read again after the note was marked or taken in, and saved without an original. The
        // refusal can then not be for a change by another till; it has to come from the stored
        // mark or from the invoice line.
        Documento cambio = *almacen.lee(n);
        cambio.lineas[0].cantidad = 7;
        QString texto;
        EXPECT_EQ(error_de([&] { almacen.guarda(cambio, false, Ahora); }, &texto), ErrorDocumentoFacturado);
        EXPECT_EQ(texto, QString::fromUtf8(c.no_modificable));
        EXPECT_EQ(error_de([&] { almacen.elimina(n); }, &texto), ErrorDocumentoFacturado);
        EXPECT_EQ(texto, QString::fromUtf8(c.no_eliminable));
        EXPECT_EQ(estado(t), antes);
    }
}

TEST_F(AlmacenDocumentosPrueba, AWindowsMarkIsWrittenAsGivenAndReleasesOnlyTheMarkItShowed)
{
    const TipoDocumento& t = tipo_documento(TipoAlbaranesVenta);
    AlmacenDocumentos almacen(base_datos(), t);
    OpcionesGuardado ventana;
    ventana.marca_de_ventana = true;
    // Reads the mark back from the database each time, since the document in memory says what was
    // asked for and not what was stored.
    const auto marcado = [&](std::int32_t n) { return almacen.lee(n)->cabecera.facturado; };
    const auto marca = [](std::int32_t n) {
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Albaranes de Venta\" SET \"Facturado\" = 1 WHERE \"Numero\" = ?"), {n});
    };

    // Without the option nothing a save is given touches the mark; with it, ticked stores True.
    Documento d = prueba::DocumentoPrueba(t.nombre).numero(1).linea(QStringLiteral("A"), 1, 5);
    d.cabecera.facturado = true;
    almacen.guarda(d, true, Ahora);
    EXPECT_FALSE(marcado(1));
    d = prueba::DocumentoPrueba(t.nombre).numero(2).linea(QStringLiteral("A"), 1, 5);
    d.cabecera.facturado = true;
    almacen.guarda(d, true, ventana, Ahora);
    EXPECT_TRUE(marcado(2));
    Documento leido = *almacen.lee(1);
    Documento cambio = leido;
    cambio.cabecera.facturado = true;
    // The same holds for an edit: without the option the tick is ignored and the mark stays False.
    almacen.guarda(cambio, false, Ahora, leido);
    EXPECT_FALSE(marcado(1));
    cambio = leido;
    cambio.cabecera.facturado = true;
    // The earlier read still serves as the original, because the save before it stored nothing
    // different.
    almacen.guarda(cambio, false, ventana, Ahora, leido);
    EXPECT_TRUE(marcado(1));

    // Stored True: a save that keeps the mark is refused; unticking the mark the window read
    // releases it with the change; unticking one the window never showed (marked meanwhile) is
    // refused, as is one whose note an invoice's line still takes in.
    const struct {
        const char* caso;
        bool leido_marcado;
        bool marca_dada;
        bool en_factura;
        bool guarda;
    } casos[] = {
        {"kept ticked", true, true, false, false},
        {"unticked on purpose", true, false, false, true},
        {"unticked, marked after it was read", false, false, false, false},
        {"unticked, taken in by an invoice line", true, false, true, false},
    };
    // Numbering goes on from 11, clear of documents 1 and 2 above, and each case has a note of its
    // own, so a mark left by one does not affect the next.
    std::int32_t n = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++n;
        prueba::DocumentoPrueba(t.nombre).numero(n).linea(QStringLiteral("A"), 2, 5).guarda();
        if (c.leido_marcado)
            marca(n);
        leido = *almacen.lee(n);
        // Marking after the read instead of before it is what tells apart a mark the user saw and
        // unticked from one that appeared behind the window's back.
        if (!c.leido_marcado)
            marca(n);
        if (c.en_factura)
            prueba::DocumentoPrueba(TipoFacturasVenta).linea(QStringLiteral("ALBARAN") + QString::number(n), 0, 0).guarda();
        cambio = leido;
        cambio.cabecera.facturado = c.marca_dada;
        // A change of quantity goes with the box, so a refusal can be seen to hold back the lines
        // and the stock as well, and an accepted save to store both together.
        cambio.lineas[0].cantidad = 7;
        const QStringList antes = estado(t);
        QString texto;
        // error_de gives 0 when nothing is thrown, so one call serves both the accepted case and
        // the refused ones.
        const int error = error_de([&] { almacen.guarda(cambio, false, ventana, Ahora, leido); }, &texto);
        if (c.guarda) {
            EXPECT_EQ(error, 0) << texto.toStdString();
            EXPECT_FALSE(marcado(n));
            EXPECT_EQ(almacen.lee(n)->lineas.at(0).cantidad, 7);
        } else {
            EXPECT_EQ(error, ErrorDocumentoFacturado);
            EXPECT_EQ(texto, t.guarda.texto_no_modificable);
            EXPECT_EQ(estado(t), antes);
        }
    }

    // A type whose mark locks nothing (a quote) stores the box either way.
    const TipoDocumento& p = tipo_documento(TipoPresupuestosVenta);
    AlmacenDocumentos presupuestos(base_datos(), p);
    // True goes first because a new quote is unmarked: the passes then set the mark and clear it
    // again. The quote is created on the first pass and reused on the second, where it is already
    // ticked.
    for (bool dada : {true, false}) {
        leido = prueba::DocumentoPrueba(p.nombre).numero(1).linea(QStringLiteral("A"), 1, 5).documento();
        if (!presupuestos.existe(1))
            presupuestos.guarda(leido, true, Ahora);
        leido = *presupuestos.lee(1);
        cambio = leido;
        cambio.cabecera.facturado = dada;
        presupuestos.guarda(cambio, false, ventana, Ahora, leido);
        EXPECT_EQ(presupuestos.lee(1)->cabecera.facturado, dada);
    }
}

TEST_F(AlmacenDocumentosPrueba, ARegisteredPurchaseNoteIsFreedOnlyByItsInvoiceNeverByTheWindowsBox)
{
    const TipoDocumento& t = tipo_documento(TipoAlbaranesCompra);
    AlmacenDocumentos almacen(base_datos(), t);
    AlmacenDocumentos facturas(base_datos(), TipoFacturasCompra);
    OpcionesGuardado ventana;
    ventana.marca_de_ventana = true;
    const QString no_modificable = QStringLiteral("Imposible modificar un albarán de compra ya registrado.");
    // The note buys 2 of "A", so the stock goes from 10 to 12. That is the figure each refused
    // save must leave in place.
    const std::int32_t n = prueba::DocumentoPrueba(t.nombre).numero(5).linea(QStringLiteral("A"), 2, 5).guarda().cabecera.numero;
    const double entrado = stock(QStringLiteral("A"));

    // Registered: its invoice takes it in and marks it. The invoice then goes, and the mark is
    // set again by hand: no document takes it in, and only the stored mark stands.
    const std::int32_t f =
        prueba::DocumentoPrueba(TipoFacturasCompra).linea(QStringLiteral("ALBARAN5"), 0, 0).guarda().cabecera.numero;
    // Here the test sets the mark and the text naming the invoice through the store, after the
    // invoice is saved.
    almacen.marca(n, QStringLiteral("En Factura Compra nº ") + QString::number(f), true);
    // True has to come first: the second pass starts by deleting the invoice that the first one
    // needs.
    for (bool con_factura : {true, false}) {
        SCOPED_TRACE(con_factura ? "taken in by its invoice" : "marked, no invoice takes it in");
        if (!con_factura) {
            facturas.elimina(f);
            // Deleting the invoice cleared the mark, which is why it is set again by hand, this
            // time with the number of an invoice that does not exist.
            EXPECT_FALSE(almacen.lee(n)->cabecera.facturado);
            almacen.marca(n, QStringLiteral("En Factura Compra nº 40"), true);
        }
        // Whatever the box shows, ticked or unticked, and whether the box is asked about first
        // or not: refused, nothing moves, the mark stays.
        const Documento leido = *almacen.lee(n);
        // If the mark were not stored the saves below would be accepted for a good reason and
        // their failures would mislead, so the test stops here.
        ASSERT_TRUE(leido.cabecera.facturado);
        // The answer has to be the same for both values of the second argument. For a sales note
        // unticking can release the mark, but for a purchase note it never does.
        EXPECT_EQ(almacen.motivo_no_modificable(n, true), no_modificable);
        EXPECT_EQ(almacen.motivo_no_modificable(n, false), no_modificable);
        for (bool casilla : {true, false}) {
            SCOPED_TRACE(casilla ? "ticked" : "unticked");
            Documento cambio = leido;
            cambio.cabecera.facturado = casilla;
            cambio.lineas[0].cantidad = 7;
            const QStringList antes = estado(t);
            QString texto;
            // The window's option is on and the original is the current one, the very conditions
            // under which a sales note is released by unticking. Here both positions of the box
            // are refused.
            EXPECT_EQ(error_de([&] { almacen.guarda(cambio, false, ventana, Ahora, leido); }, &texto), ErrorDocumentoFacturado);
            EXPECT_EQ(texto, no_modificable);
            EXPECT_EQ(estado(t), antes);
            EXPECT_EQ(stock(QStringLiteral("A")), entrado);
        }
    }
    // Deleting the invoice that took it in frees it; then it changes as any note.
    const std::int32_t g =
        prueba::DocumentoPrueba(TipoFacturasCompra).linea(QStringLiteral("ALBARAN5"), 0, 0).guarda().cabecera.numero;
    // The note still carries the mark set by hand, with the text of another invoice. Deleting an
    // invoice whose line names the note clears it all the same.
    facturas.elimina(g);
    const Documento libre = *almacen.lee(n);
    EXPECT_FALSE(libre.cabecera.facturado);
    Documento cambio = libre;
    cambio.lineas[0].cantidad = 7;
    almacen.guarda(cambio, false, ventana, Ahora, libre);
    // The quantity went from 2 to 7 and a purchase adds stock, so 5 more units come in: from 12 to
    // 17.
    EXPECT_EQ(stock(QStringLiteral("A")), entrado + 5);
}

TEST_F(AlmacenDocumentosPrueba, AnInvoiceMadeFromDeliveryNotesIsNotChangedUnlessThatIsAllowed)
{
    for (const QString& tipo : {TipoFacturasVenta, TipoNotasVenta, TipoFacturasCompra, TipoNotasCompra}) {
        SCOPED_TRACE(tipo.toStdString());
        const TipoDocumento& t = tipo_documento(tipo);
        // The type table says which kind of delivery note an invoice of this type takes in, so
        // sales and purchases go through the same code here.
        const Documento albaran = prueba::DocumentoPrueba(t.albaran_lineas).linea(QStringLiteral("A"), 2, 5).guarda();
        // The line that names the note has quantity 0 and price 0. Any total the invoice shows can
        // therefore come only from the note's own lines.
        const Documento factura = prueba::DocumentoPrueba(t.nombre)
                                      .linea(QStringLiteral("ALBARAN") + QString::number(albaran.cabecera.numero), 0, 0)
                                      .guarda();
        // The kept total is the engine's over the stored rows: the delivery note's lines count.
        EXPECT_DOUBLE_EQ(factura.cabecera.total, total_documento(base_datos(), t.albaran_lineas, albaran.cabecera.numero));
        EXPECT_GT(factura.cabecera.total, 0);

        // A new store refuses these edits by default. The permission is given to this object
        // further down and not to the type, so another store would need its own.
        AlmacenDocumentos almacen(base_datos(), t);
        Documento cambio = factura;
        cambio.cabecera.otros.insert(QStringLiteral("Observaciones"), QStringLiteral("cambiada"));
        EXPECT_EQ(almacen.motivo_no_modificable(factura.cabecera.numero),
                  QStringLiteral("Imposible modificar una factura hecha a partir de albaranes."));
        // Refused with the same error code as an invoiced delivery note; the text is what tells
        // the operator which of the two it is.
        EXPECT_EQ(error_de([&] { almacen.guarda(cambio, false, Ahora); }), ErrorDocumentoFacturado);
        almacen.permite_modificar_con_albaranes(true);
        EXPECT_EQ(almacen.motivo_no_modificable(factura.cabecera.numero), QString());
        // The same document that was refused is now accepted unchanged, so the permission alone
        // made the difference.
        almacen.guarda(cambio, false, Ahora);
        EXPECT_EQ(campo(almacen.lee(factura.cabecera.numero)->cabecera, QStringLiteral("Observaciones")).toString(),
                  QStringLiteral("cambiada"));
    }
}

TEST_F(AlmacenDocumentosPrueba, ASizeTheArticleLacksIsNotSaved)
{
    talla_m_rojo(QStringLiteral("A"), 4);
    const TipoDocumento& t = tipo_documento(QStringLiteral("Facturas de Compra"));
    AlmacenDocumentos almacen(base_datos(), t);
    const QStringList antes = estado(t);
    // The first line is valid and the second asks for XL, which the article does not have. The
    // valid line must not be stored on its own.
    Documento d = prueba::DocumentoPrueba(t.nombre)
                      .linea(QStringLiteral("A"), 1, 1, 21, QStringLiteral("M"), QStringLiteral("Rojo"))
                      .linea(QStringLiteral("A"), 1, 1, 21, QStringLiteral("XL"), QStringLiteral("Rojo"));
    QString texto;
    EXPECT_EQ(error_de([&] { almacen.guarda(d, true, Ahora); }, &texto), ErrorDocumentoTalla);
    // The message begins with the line at fault, counted from 1, so the operator can find it in a
    // long document.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Línea 2: "))) << texto.toStdString();
    EXPECT_EQ(estado(t), antes);
    // A purchase of a size gives its stock.
    d.lineas.pop_back();
    almacen.guarda(d, true, Ahora);
    EXPECT_DOUBLE_EQ(valor_unico(base_datos(), QStringLiteral("SELECT \"Cantidad\" FROM \"Articulos por Tallas\"")).toDouble(), 5);
}

TEST_F(AlmacenDocumentosPrueba, APartyThatDoesNotExistIsRefusedBeforeAnythingIsWritten)
{
    for (const TipoDocumento& t : tabla_tipos_documento()) {
        // Tickets are such a type: they keep whatever customer the counter gives them, so there is
        // no refusal to test.
        if (!t.comprueba_tercero)
            continue;
        SCOPED_TRACE(t.nombre.toStdString());
        AlmacenDocumentos almacen(base_datos(), t);
        // The message starts with the name of the party's field, "Cliente" or "Proveedor", so it
        // is built for each type.
        const QString falta = t.campo_tercero + QStringLiteral(". El código 99 no existe.");
        const OpcionesGuardado plazos{.recibos = RecibosGuardado::Plazos};
        // Stored with a party that exists, to show below that changing it to a missing one is
        // refused just as a new document is.
        const Documento guardado = prueba::DocumentoPrueba(t.nombre).linea(QStringLiteral("A"), 2, 10).guarda();
        const QStringList antes = estado(t);

        Documento nuevo = prueba::DocumentoPrueba(t.nombre).linea(QStringLiteral("B"), 1, 4).documento();
        nuevo.cabecera.tercero = 99;
        Documento cambiado = guardado;
        cambiado.cabecera.tercero = 99;
        // Both ways in run through the same checks. Receipts are asked for too, so the snapshot
        // would also reveal instalments written before the party was looked at.
        for (auto [caso, guarda] : {std::pair<const char*, std::function<void()>>{
                                        "a new document", [&] { almacen.guarda(nuevo, true, plazos, Ahora); }},
                                    {"a stored one given that party",
                                     [&] { almacen.guarda(cambiado, false, plazos, Ahora, guardado); }}}) {
            SCOPED_TRACE(caso);
            QString texto;
            EXPECT_EQ(error_de(guarda, &texto), ErrorDocumentoSinTercero);
            EXPECT_EQ(texto, falta);
            EXPECT_EQ(estado(t), antes);
        }
        // Removes the good document and its receipts, and with them the stock it moved, before the
        // next type takes its turn with the same articles.
        almacen.elimina(guardado.cabecera.numero, true);
    }
}

TEST_F(AlmacenDocumentosPrueba, NoPathStoresADocumentForAPartyThatWasDeleted)
{
    // A quote whose customer was deleted since: neither saving it again nor converting it
    // stores anything for that customer.
    const TipoDocumento& t = tipo_documento(TipoPresupuestosVenta);
    // The customer has to exist at this point for the save to be accepted; the line below then
    // deletes it behind the store's back.
    const Documento presupuesto = prueba::DocumentoPrueba(t.nombre, 7).linea(QStringLiteral("A"), 1, 3).guarda();
    ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Codigo\" = 7"));
    const QStringList antes = estado(t);
    // The conversion would write to the tables of customer orders, which the snapshot of the
    // quotes does not include, so they need one of their own.
    const QStringList pedidos = estado(tipo_documento(TipoPedidosClientes));
    Documento cambiado = presupuesto;
    // A change in the notes only: the party is checked on every save of the quote, even when the
    // edit leaves the party alone.
    pon_campo(cambiado.cabecera, QStringLiteral("Observaciones"), QStringLiteral("otra"));
    QString texto;
    EXPECT_EQ(error_de([&] { AlmacenDocumentos(base_datos(), t).guarda(cambiado, false, Ahora, presupuesto); }, &texto),
              ErrorDocumentoSinTercero);
    EXPECT_EQ(texto, QStringLiteral("Cliente. El código 7 no existe."));
    // The conversion reads the stored quote, whose customer is still 7, and meets the same refusal
    // when it goes to store the order.
    EXPECT_EQ(error_de([&] { convierte_documento(base_datos(), t.nombre, 1, TipoPedidosClientes, 0, Ahora); }),
              ErrorDocumentoSinTercero);
    EXPECT_EQ(estado(t), antes);
    EXPECT_EQ(estado(tipo_documento(TipoPedidosClientes)), pedidos);
}

TEST_F(AlmacenDocumentosPrueba, NoPartyAndTheCountersCustomerAreStoredAsTheyStand)
{
    // 0 is none: a supplier order made from a quote has no supplier until one is chosen.
    const Documento presupuesto = prueba::DocumentoPrueba(TipoPresupuestosVenta).linea(QStringLiteral("A"), 1, 3).guarda();
    // The quote's party is a customer and the order's is a supplier. The code must not be carried
    // over, or the order would name whichever supplier happens to have that number.
    const std::int32_t pedido =
        convierte_documento(base_datos(), TipoPresupuestosVenta, presupuesto.cabecera.numero, TipoPedidosProveedores, 0, Ahora);
    EXPECT_EQ(AlmacenDocumentos(base_datos(), TipoPedidosProveedores).lee(pedido)->cabecera.tercero, 0);
    // A ticket keeps the counter's customer whatever it is.
    Documento ticket = prueba::DocumentoPrueba(QString::fromLatin1(TipoTickets)).linea(QStringLiteral("A"), 1, 3).documento();
    ticket.cabecera.tercero = 99;
    AlmacenDocumentos tickets(base_datos(), QString::fromLatin1(TipoTickets));
    // The question a window can ask beforehand and the save below must agree: for a ticket, 99
    // raises no objection in either.
    EXPECT_TRUE(tickets.motivo_tercero(99).isEmpty());
    const std::int32_t n = tickets.guarda(ticket, true, Ahora).numero;
    EXPECT_EQ(tickets.lee(n)->cabecera.tercero, 99);
}

TEST_F(AlmacenDocumentosPrueba, AStockPastItsRangeRollsTheWholeSaveBack)
{
    // "B" at the low end of what its field keeps: selling one more of it is refused, and the
    // header, the lines and the stock of "A" taken before it stay as they were.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Stock\" = -9999999999999.5 WHERE \"Referencia\" = 'B'"));
    AlmacenDocumentos almacen(base_datos(), TipoFacturasVenta);
    // Sells one "A", leaving 9, and does not touch "B". It is the invoice that the second case
    // edits.
    Documento guardado = prueba::DocumentoPrueba(TipoFacturasVenta).linea(QStringLiteral("A"), 1, 5).guarda();
    const QStringList antes = estado(tipo_documento(TipoFacturasVenta));

    // The line of "A" comes first on purpose: its stock can already be taken when the one of "B"
    // fails, and that has to be undone as well.
    Documento nuevo = prueba::DocumentoPrueba(TipoFacturasVenta)
                          .linea(QStringLiteral("A"), 2, 5)
                          .linea(QStringLiteral("B"), 1, 3)
                          .documento();
    Documento cambio = guardado;
    cambio.lineas = nuevo.lineas;
    for (auto [nombre, guarda] : {std::pair<const char*, std::function<void()>>{
                                      "a new invoice", [&] { almacen.guarda(nuevo, true, Ahora); }},
                                  {"an edited invoice", [&] { almacen.guarda(cambio, false, Ahora, guardado); }}}) {
        SCOPED_TRACE(nombre);
        QString texto;
        EXPECT_EQ(error_de(guarda, &texto), nerror::Desbordamiento);
        // The text names the field whose range was passed, so it is the stock that overflowed and
        // not some amount of the document.
        EXPECT_TRUE(texto.contains(QStringLiteral("\"Stock\""))) << texto.toStdString();
        EXPECT_EQ(estado(tipo_documento(TipoFacturasVenta)), antes);
        EXPECT_FALSE(en_transaccion(base_datos()));
    }
    // Just the unit of the invoice stored at the start is missing: 10 - 1 = 9. Neither of the
    // refused saves took its 2.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A")), 9);
}

TEST_F(AlmacenDocumentosPrueba, AnEditedInvoiceTakesOnlyTheDifferenceOfASizeAndAComposite)
{
    // "KIT" of two "B" per unit, sold in size M red.
    inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("KIT")},
                                          {QStringLiteral("Stock"), 20},
                                          {QStringLiteral("Compuesto"), true}});
    inserta(QStringLiteral("Articulos Compuestos"), {{QStringLiteral("Articulo"), QStringLiteral("KIT")},
                                                     {QStringLiteral("Linea"), 1},
                                                     {QStringLiteral("Referencia"), QStringLiteral("B")},
                                                     {QStringLiteral("Cantidad"), 2}});
    talla_m_rojo(QStringLiteral("KIT"), 8);
    // Reads the stock of the one size row in the table.
    const auto talla = [] {
        return valor_unico(base_datos(), QStringLiteral("SELECT \"Cantidad\" FROM \"Articulos por Tallas\"")).toDouble();
    };
    AlmacenDocumentos almacen(base_datos(), TipoFacturasVenta);
    Documento d = prueba::DocumentoPrueba(TipoFacturasVenta)
                      .linea(QStringLiteral("KIT"), 3, 10, 21, QStringLiteral("M"), QStringLiteral("Rojo"))
                      .guarda();
    // Selling 3 kits moves three counts: the kit's own stock 20 - 3 = 17, its component 10 - 3 x 2
    // = 4, and the size 8 - 3 = 5.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("KIT")), 17);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("B")), 4);
    EXPECT_DOUBLE_EQ(talla(), 5);
    Documento cambio = d;
    cambio.lineas[0].cantidad = 5;
    // From 3 to 5 units the difference is 2 kits, so 15, 0 and 3 remain. If the edit took the full
    // 5 without giving back the 3, the component would end at 4 - 10 = -6.
    almacen.guarda(cambio, false, Ahora, d);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("KIT")), 15);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("B")), 0);
    EXPECT_DOUBLE_EQ(talla(), 3);
}

TEST_F(AlmacenDocumentosPrueba, GivingStockBackCreatesNoSizeRowFromNothing)
{
    talla_m_rojo(QStringLiteral("A"), 4);
    // The whole table is kept as text, so both a changed quantity and a row created by mistake
    // would be seen.
    const QStringList tallas = prueba::filas_texto(QStringLiteral("SELECT * FROM \"Articulos por Tallas\""));
    // Sold without size or colour, changed and deleted: the article's size rows never move.
    AlmacenDocumentos almacen(base_datos(), TipoFacturasVenta);
    // The line has no size although the article has one. There is no row for it to move, and
    // giving its stock back must not make one up with an empty size.
    Documento d = prueba::DocumentoPrueba(TipoFacturasVenta).linea(QStringLiteral("A"), 2, 5).guarda();
    Documento cambio = d;
    cambio.lineas[0].cantidad = 1;
    almacen.guarda(cambio, false, Ahora, d);
    almacen.elimina(d.cabecera.numero, true);
    EXPECT_EQ(prueba::filas_texto(QStringLiteral("SELECT * FROM \"Articulos por Tallas\"")), tallas);
    // The general stock does follow the sale, from 10 to 8, then 9 after the edit and 10 after the
    // deletion.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A")), 10);
}

TEST_F(AlmacenDocumentosPrueba, ADeletionKeepsOrDeletesTheReceiptsAsAsked)
{
    vp().MonedaPrincipal = 2;
    forma_pago_tres_plazos();
    // Whether the receipts go is the caller's decision, passed as the second argument of elimina.
    // The document itself goes in both cases.
    for (const bool con_recibos : {false, true}) {
        SCOPED_TRACE(con_recibos);
        for (const QString& tipo : {TipoFacturasVenta, TipoNotasVenta}) {
            const TipoDocumento& t = tipo_documento(tipo);
            AlmacenDocumentos almacen(base_datos(), t);
            Documento d = prueba::DocumentoPrueba(tipo).campo(QStringLiteral("Forma de Pago"), 1).linea(QStringLiteral("A"), 1, 10);
            almacen.guarda(d, true, OpcionesGuardado{.recibos = RecibosGuardado::Plazos}, Ahora);
            // A paid one goes too when they are deleted.
            MovimientoTesoreria pagado = recibos_documento(base_datos(), t.tabla_tesoreria, d.cabecera.numero).at(0);
            pagado.pagado = true;
            guarda_movimiento(base_datos(), t.tabla_tesoreria, pagado, false);
            almacen.elimina(d.cabecera.numero, con_recibos);
            EXPECT_FALSE(almacen.existe(d.cabecera.numero));
            // When they are kept the three remain, the paid one among them, although the document
            // they belong to no longer exists.
            EXPECT_EQ(recibos_documento(base_datos(), t.tabla_tesoreria, d.cabecera.numero).size(), con_recibos ? 0u : 3u);
            // Clears the receipts that were kept. The next document of this type gets number 1
            // again, and they would be found as if they were its own.
            ejecuta(base_datos(), QStringLiteral("DELETE FROM \"%1\"").arg(t.tabla_tesoreria));
        }
    }
}

// A deletion with its receipts while another till collects one: what was shown is no longer
// what is stored, so nothing is deleted; shown again, the deletion takes them, the paid one too.
TEST_F(AlmacenDocumentosPrueba, ReceiptsChangedByAnotherTillSinceTheyWereShownAreNotDeleted)
{
    vp().MonedaPrincipal = 2;
    forma_pago_tres_plazos();
    // The other till's changes go through a connection of its own, so the store under test learns
    // of them only from the database.
    ConexionPrivada otro_puesto(base_datos().databaseName());
    struct Caso {
        const char* nombre;
        // Receives the second receipt as it was shown and alters it in the database through the
        // other connection. Two cases take it by value because they edit the copy before saving
        // it.
        std::function<void(const QString& tabla, MovimientoTesoreria segundo)> cambia;
    };
    const Caso casos[] = {
        {"collected",
         [&](const QString& tabla, MovimientoTesoreria m) {
             m.pagado = true;
             guarda_movimiento(otro_puesto, tabla, m, false);
         }},
        {"its amount changed",
         [&](const QString& tabla, MovimientoTesoreria m) {
             m.importe += 1;
             guarda_movimiento(otro_puesto, tabla, m, false);
         }},
        {"deleted",
         [&](const QString& tabla, const MovimientoTesoreria& m) {
             // The column that holds the receipt's number has a different name from one treasury
             // table to another, so it is asked of the table's description.
             ejecuta(otro_puesto, QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = ?")
                                      .arg(tabla, tabla_tesoreria_de(tabla).numero),
                     {m.numero});
         }},
    };
    for (const QString& tipo : {TipoFacturasVenta, TipoFacturasCompra}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(tipo.toStdString() + " " + c.nombre);
            const TipoDocumento& t = tipo_documento(tipo);
            AlmacenDocumentos almacen(base_datos(), t);
            Documento d = prueba::DocumentoPrueba(tipo).campo(QStringLiteral("Forma de Pago"), 1).linea(QStringLiteral("A"), 1, 10);
            almacen.guarda(d, true, OpcionesGuardado{.recibos = RecibosGuardado::Plazos}, Ahora);
            const std::int32_t n = d.cabecera.numero;
            // This is the list the operator was shown before confirming. It is handed to the
            // deletion, which compares it with the stored receipts before removing anything.
            const std::vector<MovimientoTesoreria> mostrados = recibos_documento(base_datos(), t.tabla_tesoreria, n);
            ASSERT_EQ(mostrados.size(), 3u);
            // Changes one receipt of three, the middle one, so comparing just the first or the
            // last would not be enough to notice it.
            c.cambia(t.tabla_tesoreria, mostrados.at(1));
            const QStringList antes = estado(t) + prueba::filas_texto(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1")
                                                                          .arg(t.tabla_tesoreria));

            QString texto;
            // The same error and text as for a document changed at another till, since the remedy
            // is the same: show it again and decide anew.
            EXPECT_EQ(error_de([&] { almacen.elimina(n, true, mostrados); }, &texto), ErrorDocumentoCambiado);
            EXPECT_EQ(texto, texto_documento_cambiado(t, n));
            EXPECT_EQ(estado(t) + prueba::filas_texto(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(t.tabla_tesoreria)),
                      antes);
            EXPECT_FALSE(en_transaccion(base_datos()));

            // Shown again, they go with it, whatever their state.
            almacen.elimina(n, true, recibos_documento(base_datos(), t.tabla_tesoreria, n));
            // The second attempt passes a fresh list and succeeds in the three cases, including
            // the one where a receipt is already missing.
            EXPECT_FALSE(almacen.existe(n));
            EXPECT_TRUE(recibos_documento(base_datos(), t.tabla_tesoreria, n).empty());
        }
    }
}

TEST_F(AlmacenDocumentosPrueba, ADeletionReleasesTheDeliveryNotesAndTicketsItTookIn)
{
    // Gives number, mark and document text joined by "|": "1|0|" is a released document and
    // "1|1|En Factura" one still held.
    const auto marcas = [](const QString& tipo) {
        return prueba::filas_texto(QStringLiteral("SELECT \"Numero\", \"Facturado\", \"Documento\" FROM \"Cabecera %1\" "
                                                  "ORDER BY 1")
                                       .arg(tipo));
    };
    // Builds by hand the two traces of a ticket taken into an invoice: the row that links them and
    // the mark on the ticket. The deletion has to undo both.
    const auto enlaza = [](std::int32_t factura, std::int32_t ticket) {
        inserta(QStringLiteral("Tickets en Facturas de Venta"),
                {{QStringLiteral("Numero Factura"), factura}, {QStringLiteral("Numero Ticket"), ticket}});
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Tickets de Venta\" SET \"Facturado\" = 1, "
                                             "\"Documento\" = 'En Factura de Venta' WHERE \"Numero\" = ?"),
                {ticket});
    };
    for (const QString& tipo : {TipoFacturasVenta, TipoNotasVenta}) {
        SCOPED_TRACE(tipo.toStdString());
        // The tickets must be numbered 1 to 3, because the links below use those numbers.
        for (int i = 0; i < 3; ++i)
            prueba::DocumentoPrueba(TipoTickets).linea(QStringLiteral("A"), 1, 1).guarda();
        const Documento albaran = prueba::DocumentoPrueba(TipoAlbaranesVenta).linea(QStringLiteral("A"), 2, 5).guarda();
        const Documento otro = prueba::DocumentoPrueba(TipoAlbaranesVenta).linea(QStringLiteral("A"), 1, 5).guarda();
        // Both notes are marked, but the invoice below names just the first. The second must keep
        // its mark, which shows that the deletion follows the lines and does not clear marks at
        // large.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Albaranes de Venta\" SET \"Facturado\" = 1, "
                                             "\"Documento\" = 'En Factura'"));
        const Documento factura =
            prueba::DocumentoPrueba(tipo)
                .linea(QStringLiteral("ALBARAN") + QString::number(albaran.cabecera.numero), 0, 0)
                .linea(QStringLiteral("ALBARAN") + QString::number(otro.cabecera.numero + 100), 0, 0)  // gone: passed over
                .guarda();
        enlaza(factura.cabecera.numero, 1);
        enlaza(factura.cabecera.numero, 2);
        // The third ticket is linked to the number after this one, so it must come through with
        // its mark and its link.
        enlaza(factura.cabecera.numero + 1, 3);  // another invoice's
        // Compared with itself and not with a fixed figure: the clean-up at the end of the body
        // empties the tables without giving stock back, so the second type starts from a lower
        // one.
        const double antes = stock(QStringLiteral("A"));

        AlmacenDocumentos(base_datos(), tipo).elimina(factura.cabecera.numero);
        // Its delivery note only; the invoice's tickets only, and only by an invoice: a note with
        // the same number has nothing to do with them.
        EXPECT_EQ(marcas(TipoAlbaranesVenta),
                  (QStringList{QStringLiteral("%1|0|").arg(albaran.cabecera.numero),
                               QStringLiteral("%1|1|En Factura").arg(otro.cabecera.numero)}));
        // The links are by number alone, and a sales note can have the same number as an invoice.
        // Deleting the note must therefore leave them alone.
        const bool factura_venta = tipo == TipoFacturasVenta;
        EXPECT_EQ(marcas(QString::fromLatin1(TipoTickets)),
                  (QStringList{factura_venta ? QStringLiteral("1|0|") : QStringLiteral("1|1|En Factura de Venta"),
                               factura_venta ? QStringLiteral("2|0|") : QStringLiteral("2|1|En Factura de Venta"),
                               QStringLiteral("3|1|En Factura de Venta")}));
        // Of the three links the invoice removes its two and leaves the other one; a sales note
        // removes none.
        EXPECT_EQ(filas(QStringLiteral("Tickets en Facturas de Venta")), factura_venta ? 1 : 3);
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("A")), antes);  // the delivery notes' lines moved their own

        // Empties tickets and notes so that numbering starts at 1 again for the second type, as
        // the links by number need.
        for (const QString& t : {QString::fromLatin1(TipoTickets), TipoAlbaranesVenta}) {
            ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Cabecera %1\"").arg(t));
            ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Lineas %1\"").arg(t));
        }
        ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Tickets en Facturas de Venta\""));
    }
}

TEST_F(AlmacenDocumentosPrueba, LinesOfWhatTheTicketsAndDeliveryNotesAlreadyMovedMoveNoStock)
{
    // An article that happens to be coded as a delivery-note line still is no line to move.
    prueba::asegura_articulo(QStringLiteral("ALBARAN1"), 10);
    // Each case stores its own invoice and returns it. They differ in how the invoice tells that
    // its goods already moved: through a linked ticket, or through the code of its line.
    const struct {
        const char* nombre;
        std::function<Documento()> factura;
    } casos[] = {
        {"an invoice listing tickets it took in",
         [] {
             Documento d = prueba::DocumentoPrueba(TipoFacturasVenta).linea(QStringLiteral("A"), 3, 2).documento();
             // One transaction covers the save and the link. The invoice is saved without moving
             // stock, and the link is what later tells an edit or a deletion to do the same.
             Transaccion tr(base_datos());
             AlmacenDocumentos(base_datos(), TipoFacturasVenta).guarda(d, true, OpcionesGuardado{.mueve_stock = false}, Ahora);
             inserta(QStringLiteral("Tickets en Facturas de Venta"),
                     {{QStringLiteral("Numero Factura"), d.cabecera.numero}, {QStringLiteral("Numero Ticket"), 7}});
             tr.confirma();
             return d;
         }},
        {"an invoice made from a delivery note, changed as the setting allows",
         [] {
             // The note with number 1 moves its own unit of "B", and the invoice names it through
             // the code "ALBARAN1", for which an article also exists.
             prueba::DocumentoPrueba(TipoAlbaranesVenta).numero(1).linea(QStringLiteral("B"), 1, 2).guarda();
             return prueba::DocumentoPrueba(TipoFacturasVenta).linea(QStringLiteral("ALBARAN1"), 3, 2).guarda();
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        AlmacenDocumentos almacen(base_datos(), TipoFacturasVenta);
        // Needed by the second case, as an invoice made from notes could not be changed otherwise.
        // It makes no difference to the first.
        almacen.permite_modificar_con_albaranes(true);
        const Documento d = c.factura();
        // Taken after the invoice is stored, so it already includes what the delivery note moved,
        // and just the edit and the deletion are measured.
        const QStringList antes = prueba::filas_texto(QStringLiteral("SELECT \"Referencia\", \"Stock\" FROM \"Articulos\" ORDER BY 1"));
        Documento cambio = d;
        cambio.lineas[0].cantidad = 5;
        almacen.guarda(cambio, false, Ahora, d);
        EXPECT_EQ(almacen.lee(d.cabecera.numero)->lineas.at(0).cantidad, 5);
        almacen.elimina(d.cabecera.numero);
        // One comparison covers both steps: an edit from 3 to 5 would take 2 and the deletion
        // would give back 5, so a store that moved stock in both would end 3 units up.
        EXPECT_EQ(prueba::filas_texto(QStringLiteral("SELECT \"Referencia\", \"Stock\" FROM \"Articulos\" ORDER BY 1")), antes);
    }
}

TEST(TiposDocumento, TheTableGivesEachTypeItsTablesItsPartyAndItsTreasury)
{
    // Direction -1 takes stock out, 1 brings it in and 0 leaves it alone. An empty text for the
    // delivery note or the treasury means that the type has none.
    const struct {
        const char* tipo;
        const char* campo_tercero;
        int sentido;
        bool con_impuestos;
        bool serie_b;
        const char* albaran;
        const char* tesoreria;
    } casos[] = {
        {"Tickets de Venta", "Cliente", -1, true, false, "", ""},
        {"Presupuestos de Venta", "Cliente", 0, false, false, "", ""},
        {"Facturas ProForma", "Cliente", 0, false, false, "", ""},
        {"Pedidos de Clientes", "Cliente", 0, false, false, "", ""},
        {"Albaranes de Venta", "Cliente", -1, false, false, "", ""},
        {"Facturas de Venta", "Cliente", -1, false, false, "Albaranes de Venta", "Recibos de Clientes"},
        {"Notas de Venta", "Cliente", -1, false, true, "Albaranes de Venta", "Cobros de Notas de Venta"},
        {"Pedidos a Proveedores", "Proveedor", 0, false, false, "", ""},
        {"Albaranes de Compra", "Proveedor", 1, false, false, "", ""},
        {"Facturas de Compra", "Proveedor", 1, false, false, "Albaranes de Compra", "Pagos a Proveedores"},
        {"Notas de Compra", "Proveedor", 1, false, true, "Albaranes de Compra", "Pagos de Notas de Compra"},
    };
    // A type added to the table without a row here stops the test, so the list of cases cannot
    // fall behind.
    ASSERT_EQ(std::size(casos), tabla_tipos_documento().size()) << "every type of the table has its case";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        const TipoDocumento* t = busca_tipo_documento(QString::fromLatin1(c.tipo));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->cabecera, QStringLiteral("Cabecera ") + QString::fromLatin1(c.tipo));
        EXPECT_EQ(t->lineas, QStringLiteral("Lineas ") + QString::fromLatin1(c.tipo));
        EXPECT_EQ(t->campo_tercero, QString::fromLatin1(c.campo_tercero));
        EXPECT_EQ(t->sentido_stock, c.sentido);
        EXPECT_EQ(t->precios_con_impuestos, c.con_impuestos);
        EXPECT_EQ(t->serie_b, c.serie_b);
        EXPECT_EQ(t->albaran_lineas, QString::fromLatin1(c.albaran));
        EXPECT_EQ(t->tabla_tesoreria, QString::fromLatin1(c.tesoreria));
        // Compares pointers: looking a type up by its line table must lead to the same entry of
        // the table, not to an equal copy.
        EXPECT_EQ(tipo_de_tabla_documento(t->lineas), t);
        // The tables it names are the catalogue's.
        for (const QString& tabla : {t->cabecera, t->lineas, t->tabla_tercero, t->tabla_tesoreria})
            if (!tabla.isEmpty())
                EXPECT_NE(catalogo().tabla(tabla), nullptr) << tabla.toStdString();
        EXPECT_NE(catalogo().tabla(t->cabecera)->campo(t->campo_tercero), nullptr);
    }
    // The search is by the name of the type. The name of its header table is not accepted in its
    // place, and the answer is a null pointer and no error.
    EXPECT_EQ(busca_tipo_documento(QStringLiteral("Cabecera Tickets de Venta")), nullptr);
    // The other lookup returns a reference, so it cannot answer "none" and throws for an unknown
    // name. Code that is unsure of a name should use busca_tipo_documento.
    EXPECT_EQ(error_de([] { tipo_documento(QStringLiteral("Facturas")); }), nerror::ArgumentoNoValido);
}

TEST(DocumentHeader, EachFieldIsReadAndWrittenByItsTableNameInAnyCase)
{
    struct Caso {
        const char* nombre;
        QVariant valor;
        std::function<QVariant(const CabeceraDocumento&)> tipado;  // empty: a by-name field
    };
    // "fecha" and "PROVEEDOR" are written in another case on purpose. "Cliente" and "Proveedor"
    // lead to the same member, tercero, since a document has one party and its type says which
    // kind.
    const Caso casos[] = {
        {"Numero", 12, [](const CabeceraDocumento& c) { return QVariant(c.numero); }},
        {"fecha", QDate(2025, 3, 14), [](const CabeceraDocumento& c) { return QVariant(c.fecha); }},
        {"Hora", QTime(10, 30), [](const CabeceraDocumento& c) { return QVariant(c.hora); }},
        {"Moneda", 1, [](const CabeceraDocumento& c) { return QVariant(c.moneda); }},
        {"Cliente", 7, [](const CabeceraDocumento& c) { return QVariant(c.tercero); }},
        {"PROVEEDOR", 8, [](const CabeceraDocumento& c) { return QVariant(c.tercero); }},
        {"Caja", 2, [](const CabeceraDocumento& c) { return QVariant(c.caja); }},
        {"Dependiente", 3, [](const CabeceraDocumento& c) { return QVariant(c.dependiente); }},
        {"Descuento PP", 2.5, [](const CabeceraDocumento& c) { return QVariant(c.descuento_pp); }},
        {"Facturado", true, [](const CabeceraDocumento& c) { return QVariant(c.facturado); }},
        {"Total Documento", 99.5, [](const CabeceraDocumento& c) { return QVariant(c.total); }},
        {"Entrega", 20.0, {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // A new header for each case, so that a value left by the previous one cannot make the
        // check pass.
        CabeceraDocumento c;
        const QString nombre = QString::fromLatin1(k.nombre);
        pon_campo(c, nombre, k.valor);
        EXPECT_EQ(campo(c, nombre), k.valor);
        if (k.tipado) {
            EXPECT_EQ(k.tipado(c), k.valor);
            // A typed field must live in its member alone. A second copy among the fields kept by
            // name could later disagree with it.
            EXPECT_TRUE(c.otros.isEmpty());
        } else {
            EXPECT_EQ(c.otros.value(nombre), k.valor);
        }
    }
    // A typed field set from text takes its type; a by-name field the document lacks is absent.
    CabeceraDocumento c;
    // Text is converted on writing, so the member holds the number 4.
    pon_campo(c, QStringLiteral("Dependiente"), QStringLiteral("4"));
    EXPECT_EQ(c.dependiente, 4);
    // The third argument is what the caller gets when the field is absent, so a missing "Gastos"
    // reads as 0 in a sum.
    EXPECT_EQ(campo(c, QStringLiteral("Gastos"), 0.0), QVariant(0.0));
}

}  // namespace
}  // namespace tpv

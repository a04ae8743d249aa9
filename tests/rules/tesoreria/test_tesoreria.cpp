// The treasury store on a real company file: every treasury table saved, read back, navigated and
// deleted; the receipts of a document made from its instalment schedule adding up to its total
// exactly; a failure at any point of a write leaving nothing behind; and the rows and sums that
// balances, due notices and the cash close ask for.
#include "rules/tesoreria/tesoreria.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/numeros/redondeo.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <tuple>
#include <vector>

namespace tpv {
namespace {

class Tesoreria : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        // Euros kept with cents, pesetas whole (the usual company's options), at the fixed rate.
        vp().MonedaPrincipal = 2;
        vp().RelacionMonedas = 166.386f;
    }

    // A row with every field of its table set, different for each `n`.
    static MovimientoTesoreria movimiento(const TablaTesoreria& t, int n)
    {
        MovimientoTesoreria m;
        m.fecha = QDate(2025, 3, n);
        m.moneda = n % 2 ? 1 : 2;
        m.importe = 10.25 * n;
        m.caja = n;
        m.descripcion = QStringLiteral("Movimiento %1").arg(n);
        m.observaciones = QStringLiteral("Primera línea\nsegunda");
        if (!t.de_plazos()) {
            m.causante = QStringLiteral("Causante %1").arg(n);
            return m;
        }
        m.tercero = 100 + n;
        m.documento = 200 + n;
        m.orden = n;
        m.fecha_libramiento = QDate(2025, 2, n);
        m.lugar_libramiento = QStringLiteral("Logroño");
        m.clausulas = QStringLiteral("Sin gastos");
        m.pagado = n % 2 == 0;
        m.banco = {{QStringLiteral("Banco"), QStringLiteral("Caja Rural")},
                   {QStringLiteral("Codigo Postal Banco"), 1004},
                   {QStringLiteral("Entidad"), QStringLiteral("3008")},
                   {QStringLiteral("Sucursal"), QStringLiteral("0101")},
                   {QStringLiteral("DC"), QStringLiteral("12")},
                   {QStringLiteral("Cuenta"), QStringLiteral("0123456789")}};
        return m;
    }

    static double suma(const std::vector<MovimientoTesoreria>& filas)
    {
        return std::accumulate(filas.begin(), filas.end(), 0.0,
                               [](double s, const MovimientoTesoreria& m) { return s + m.importe; });
    }
};

TEST_F(Tesoreria, EveryTableSavedReadBackNavigatedAndDeleted)
{
    ASSERT_EQ(tablas_tesoreria().size(), 8);
    for (const TablaTesoreria& t : tablas_tesoreria()) {
        SCOPED_TRACE(t.tabla.toStdString());
        const QSqlDatabase db = base_datos();
        EXPECT_EQ(siguiente_numero_tesoreria(db, t.tabla), 1);
        EXPECT_FALSE(primer_movimiento(db, t.tabla));

        // Number 0 and a number already taken both get the next free one.
        MovimientoTesoreria a = movimiento(t, 1);
        EXPECT_EQ(guarda_movimiento(db, t.tabla, a, true), 1);
        MovimientoTesoreria b = movimiento(t, 2);
        b.numero = 1;
        EXPECT_EQ(guarda_movimiento(db, t.tabla, b, true), 2);
        MovimientoTesoreria c = movimiento(t, 3);
        c.numero = 7;
        EXPECT_EQ(guarda_movimiento(db, t.tabla, c, true), 7);
        EXPECT_EQ(siguiente_numero_tesoreria(db, t.tabla), 8);

        for (const MovimientoTesoreria& m : {a, b, c})
            EXPECT_EQ(lee_movimiento(db, t.tabla, m.numero), m) << m.numero;
        EXPECT_FALSE(lee_movimiento(db, t.tabla, 3));

        EXPECT_EQ(primer_movimiento(db, t.tabla), 1);
        EXPECT_EQ(ultimo_movimiento(db, t.tabla), 7);
        EXPECT_EQ(movimiento_siguiente(db, t.tabla, 2), 7);
        EXPECT_EQ(movimiento_siguiente(db, t.tabla, 3), 7);
        EXPECT_EQ(movimiento_anterior(db, t.tabla, 7), 2);
        EXPECT_FALSE(movimiento_anterior(db, t.tabla, 1));
        EXPECT_FALSE(movimiento_siguiente(db, t.tabla, 7));

        // A change rewrites the row in place, the empty date stays empty.
        b.importe = 99.99;
        b.descripcion = QStringLiteral("Cambiado");
        b.fecha = QDate();
        EXPECT_EQ(guarda_movimiento(db, t.tabla, b, false), 2);
        EXPECT_EQ(lee_movimiento(db, t.tabla, 2), b);

        // Deleting shows the nearest lower row, else the first; nothing when none is left.
        EXPECT_EQ(elimina_movimiento(db, t.tabla, 2), 1);
        EXPECT_EQ(elimina_movimiento(db, t.tabla, 1), 7);
        EXPECT_EQ(elimina_movimiento(db, t.tabla, 7), std::nullopt);
        EXPECT_EQ(filas(t.tabla), 0);

        // What is no longer stored is refused, and nothing is written.
        for (const auto& paso : std::vector<std::function<void()>>{
                 [&] { elimina_movimiento(db, t.tabla, 7); },
                 [&] { guarda_movimiento(db, t.tabla, c, false); },
             }) {
            try {
                paso();
                ADD_FAILURE() << "no refusal";
            } catch (const ErrorTPV& e) {
                EXPECT_EQ(e.numero(), ErrorTesoreriaNoExiste);
            }
        }
        EXPECT_EQ(filas(t.tabla), 0);
    }
}

// A row changed from another till since it was read is not overwritten; the change made on the
// row as it now stands is.
TEST_F(Tesoreria, ARowChangedByAnotherTillIsNotOverwritten)
{
    const QString tabla = QStringLiteral("Pagos a Dependientes");
    const QSqlDatabase db = base_datos();
    MovimientoTesoreria m = movimiento(*tabla_tesoreria(tabla), 4);
    guarda_movimiento(db, tabla, m, true);
    const MovimientoTesoreria leido = *lee_movimiento(db, tabla, m.numero);

    MovimientoTesoreria otro = leido;
    otro.pagado = !otro.pagado;
    guarda_movimiento(db, tabla, otro, false, leido);

    MovimientoTesoreria mio = leido;
    mio.importe = 1;
    try {
        guarda_movimiento(db, tabla, mio, false, leido);
        ADD_FAILURE() << "overwritten";
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), ErrorTesoreriaCambiado);
    }
    EXPECT_EQ(lee_movimiento(db, tabla, m.numero), otro);
    guarda_movimiento(db, tabla, mio, false, otro);
    EXPECT_EQ(lee_movimiento(db, tabla, m.numero), mio);
}

TEST_F(Tesoreria, OnlyTreasuryTablesAreTaken)
{
    for (const char* tabla : {"Clientes", "Cabecera Facturas de Venta", "Tickets en Facturas de Venta", ""}) {
        try {
            lee_movimiento(base_datos(), QString::fromUtf8(tabla), 1);
            ADD_FAILURE() << tabla;
        } catch (const ErrorTPV& e) {
            EXPECT_EQ(e.numero(), ErrorTesoreriaTabla) << tabla;
        }
    }
    // The descriptor names each table's own fields, as the catalogue declares them.
    for (const TablaTesoreria& t : tablas_tesoreria()) {
        const Tabla* c = catalogo().tabla(t.tabla);
        ASSERT_TRUE(c) << qPrintable(t.tabla);
        EXPECT_EQ(c->campos.at(0).nombre, t.numero);
        EXPECT_EQ(c->campos.at(1).nombre, t.fecha);
        for (const QString& campo : {t.tercero, t.referencia})
            if (!campo.isEmpty())
                EXPECT_TRUE(c->campo(campo)) << qPrintable(t.tabla) << " " << qPrintable(campo);
        EXPECT_EQ(t.de_plazos(), c->campo(QStringLiteral("Estado")) != nullptr) << qPrintable(t.tabla);
    }
}

// The receipts of a total that does not split evenly, in euros and in pesetas: each instalment
// rounded to its currency, the last taking the difference, so that what is stored adds up to the
// total exactly; numbered after the rows already there, in instalment order, and deleted with
// their document alone.
TEST_F(Tesoreria, ReceiptsOfAScheduleAddUpToTheTotal)
{
    struct Caso {
        const char* tabla;
        double total;
        int moneda;
        int decimales;
        int pagos;
        std::vector<double> esperados;
    };
    const std::vector<Caso> casos{
        {"Recibos de Clientes", 100.00, 2, 2, 3, {33.33, 33.33, 33.34}},
        {"Cobros de Notas de Venta", 0.05, 2, 2, 3, {0.02, 0.02, 0.01}},
        {"Pagos a Proveedores", 1000, 1, 0, 3, {333, 333, 334}},
        {"Pagos de Notas de Compra", 123.45, 2, 2, 7, {17.64, 17.64, 17.64, 17.64, 17.64, 17.64, 17.61}},
    };
    for (const Caso& c : casos) {
        const QString tabla = QString::fromUtf8(c.tabla);
        SCOPED_TRACE(c.tabla);
        const QSqlDatabase db = base_datos();
        // A receipt of another document already there.
        MovimientoTesoreria otro;
        otro.documento = 9;
        otro.importe = 5;
        guarda_movimiento(db, tabla, otro, true);

        FormaPago forma;
        forma.numero_pagos = c.pagos;
        for (int k = 0; k < c.pagos; ++k) {
            forma.dias[k] = 30 * (k + 1);
            forma.porcentajes[k] = 100.0 / c.pagos;
        }
        const QDate fecha(2025, 1, 31);
        MovimientoTesoreria modelo;
        modelo.tercero = 12;
        modelo.caja = 3;
        modelo.moneda = c.moneda;
        modelo.fecha_libramiento = fecha;
        modelo.lugar_libramiento = QStringLiteral("Haro");
        modelo.banco = {{QStringLiteral("Entidad"), QStringLiteral("2100")}};
        const std::vector<MovimientoTesoreria> creados =
            crea_recibos(db, tabla, 40, modelo, calcula_plazos(forma, fecha, c.total, c.decimales));

        const std::vector<MovimientoTesoreria> leidos = recibos_documento(db, tabla, 40);
        EXPECT_EQ(leidos, creados);
        ASSERT_EQ(leidos.size(), c.esperados.size());
        for (std::size_t k = 0; k < leidos.size(); ++k) {
            const MovimientoTesoreria& r = leidos[k];
            EXPECT_EQ(r.numero, int(k) + 2);
            EXPECT_EQ(r.orden, int(k) + 1);
            EXPECT_EQ(r.fecha, fecha.addDays(30 * (int(k) + 1)));
            EXPECT_DOUBLE_EQ(r.importe, c.esperados[k]) << k;
            EXPECT_EQ(r.tercero, 12);
            EXPECT_EQ(r.moneda, c.moneda);
            EXPECT_EQ(r.lugar_libramiento, QStringLiteral("Haro"));
            EXPECT_EQ(r.banco.value(QStringLiteral("Entidad")), QStringLiteral("2100"));
        }
        EXPECT_EQ(redondea(suma(leidos), c.decimales), c.total);
        // The sum the document's collected amount is made of.
        const auto s = sumas_tesoreria(db, tabla, {.campo = QStringLiteral("Factura"), .clave = 40});
        EXPECT_EQ(redondea(s.value(QStringLiteral("40")).importe, c.decimales), c.total);

        EXPECT_EQ(elimina_recibos_documento(db, tabla, 40), int(c.esperados.size()));
        EXPECT_TRUE(recibos_documento(db, tabla, 40).empty());
        EXPECT_EQ(recibos_documento(db, tabla, 9).size(), 1u);
    }
}

// A failure at the first, a middle or the last receipt, or in the caller's own transaction after
// the receipts, leaves no receipt behind; a failed change leaves the row as it was.
TEST_F(Tesoreria, AFailureMidWriteLeavesNothing)
{
    const QString tabla = QStringLiteral("Recibos de Clientes");
    const QSqlDatabase db = base_datos();
    MovimientoTesoreria guardado = movimiento(*tabla_tesoreria(tabla), 2);
    guarda_movimiento(db, tabla, guardado, true);

    FormaPago forma;
    forma.numero_pagos = 3;
    forma.porcentajes = {30, 30, 40};
    const std::vector<Plazo> plazos = calcula_plazos(forma, QDate(2025, 5, 1), 50, 2);
    for (const int falla : {1, 2, 3}) {
        SCOPED_TRACE(falla);
        ejecuta(db, QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON \"Recibos de Clientes\" WHEN NEW.\"Orden\" = %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'rechazado'); END")
                        .arg(falla));
        EXPECT_THROW(crea_recibos(db, tabla, 8, {}, plazos), ErrorTPV);
        ejecuta(db, QStringLiteral("DROP TRIGGER falla"));
        EXPECT_TRUE(recibos_documento(db, tabla, 8).empty());
        EXPECT_FALSE(en_transaccion(db));
    }

    // The document's save takes its receipts into its own transaction.
    try {
        Transaccion tr(db);
        crea_recibos(db, tabla, 8, {}, plazos);
        elimina_recibos_documento(db, tabla, guardado.documento);
        throw ErrorTPV(1, QStringLiteral("el documento no se guarda"));
    } catch (const ErrorTPV&) {
    }
    EXPECT_TRUE(recibos_documento(db, tabla, 8).empty());
    EXPECT_EQ(lee_movimiento(db, tabla, guardado.numero), guardado);

    ejecuta(db, QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON \"Recibos de Clientes\" "
                               "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    MovimientoTesoreria cambiado = guardado;
    cambiado.importe = 1;
    EXPECT_THROW(guarda_movimiento(db, tabla, cambiado, false), ErrorTPV);
    ejecuta(db, QStringLiteral("DROP TRIGGER falla"));
    EXPECT_EQ(lee_movimiento(db, tabla, guardado.numero), guardado);
}

// The rows of a till on a day and what falls due on it; sums by party, by till and by the
// customer's zone, paid only where asked, each row in the principal currency from its own.
TEST_F(Tesoreria, RowsAndSumsByPartyTillDayAndZone)
{
    const QSqlDatabase db = base_datos();
    inserta(QStringLiteral("Zonas"), {{QStringLiteral("Codigo"), 5}});
    inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Uno"), {{QStringLiteral("Zona"), 5}});
    inserta_parte(QStringLiteral("Clientes"), 2, QStringLiteral("Dos"), {{QStringLiteral("Zona"), 5}});
    inserta_parte(QStringLiteral("Clientes"), 3, QStringLiteral("Sin zona guardada"), {{QStringLiteral("Zona"), 6}});
    const QString recibos = QStringLiteral("Recibos de Clientes");
    const QDate hoy(2025, 6, 2);
    struct Fila {
        int cliente;
        int caja;
        QDate vence;
        double importe;
        int moneda;
        bool pagado;
    };
    const std::vector<Fila> filas{
        {1, 1, hoy, 60, 2, true},         {1, 1, hoy, 90, 2, false},
        {1, 2, hoy.addDays(1), 1663.86, 1, true},  // 1.664 pesetas: 10,00 €
        {2, 1, hoy, 1000, 1, true},       // 6,01 €
        {3, 1, hoy, 7, 2, true},
    };
    for (const Fila& f : filas) {
        MovimientoTesoreria m;
        m.tercero = f.cliente;
        m.caja = f.caja;
        m.fecha = f.vence;
        m.importe = f.importe;
        m.moneda = f.moneda;
        m.pagado = f.pagado;
        guarda_movimiento(db, recibos, m, true);
    }
    for (const auto& [numero, caja, fecha] : {std::tuple{1, 1, hoy}, {2, 1, hoy.addDays(1)}}) {
        MovimientoTesoreria g;
        g.caja = caja;
        g.fecha = fecha;
        g.importe = 15;
        g.moneda = 2;
        guarda_movimiento(db, QStringLiteral("Gastos"), g, true);
    }

    const auto numeros = [](const std::vector<MovimientoTesoreria>& v) {
        std::vector<int> r;
        for (const MovimientoTesoreria& m : v)
            r.push_back(m.numero);
        return r;
    };
    EXPECT_EQ(numeros(movimientos(db, recibos, {.fecha = hoy})), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(numeros(movimientos(db, recibos, {.fecha = hoy, .caja = 1, .pagado = true})),
              (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(numeros(movimientos(db, QStringLiteral("Gastos"), {.fecha = hoy, .caja = 1, .pagado = true})),
              (std::vector<int>{1}));
    // The bank file's range of receipts in one state; a month of due dates.
    EXPECT_EQ(numeros(movimientos(db, recibos, {.desde_numero = 2, .hasta_numero = 4, .pagado = true})),
              (std::vector<int>{3, 4}));
    EXPECT_EQ(numeros(movimientos(db, recibos, {.pagado = false})), (std::vector<int>{2}));
    EXPECT_EQ(numeros(movimientos(db, recibos, {.desde_fecha = hoy.addDays(1), .hasta_fecha = hoy.addDays(30)})),
              (std::vector<int>{3}));
    EXPECT_EQ(numeros(movimientos(db, recibos, {.hasta_fecha = hoy, .tercero = 1})), (std::vector<int>{1, 2}));

    struct Caso {
        const char* que;
        GrupoTesoreria grupo;
        FiltroTesoreria filtro;
        QString clave;
        qint64 filas;
        double principal;
    };
    const GrupoTesoreria porCliente{.campo = QStringLiteral("Cliente")};
    const GrupoTesoreria porZona{.campo_tercero = QStringLiteral("Zona"), .tabla_grupo = QStringLiteral("Zonas")};
    const std::vector<Caso> casos{
        {"customer, paid", porCliente, {.pagado = true}, QStringLiteral("1"), 2, 70.00},
        {"customer, all", porCliente, {}, QStringLiteral("1"), 3, 160.00},
        {"customer in pesetas", porCliente, {.pagado = true}, QStringLiteral("2"), 1, 6.01},
        {"one customer", {.campo = QStringLiteral("Cliente"), .clave = 2}, {}, QStringLiteral("2"), 1, 6.01},
        {"zone", porZona, {.pagado = true}, QStringLiteral("5"), 3, 76.01},
        {"one zone", {.campo_tercero = QStringLiteral("Zona"), .tabla_grupo = QStringLiteral("Zonas"), .clave = 5},
         {.pagado = true}, QStringLiteral("5"), 3, 76.01},
        {"till on the day", {.campo = QStringLiteral("Caja")}, {.fecha = hoy, .pagado = true}, QStringLiteral("1"), 3,
         73.01},
    };
    for (const Caso& c : casos) {
        const auto s = sumas_tesoreria(db, recibos, c.grupo, c.filtro);
        EXPECT_EQ(s.value(c.clave).filas, c.filas) << c.que;
        EXPECT_DOUBLE_EQ(redondea(s.value(c.clave).principal, 2), c.principal) << c.que;
    }
    // Groups only by fields the tables have.
    for (const GrupoTesoreria& g : {GrupoTesoreria{}, GrupoTesoreria{.campo = QStringLiteral("Proveedor")},
                                    GrupoTesoreria{.campo_tercero = QStringLiteral("Nada"), .tabla_grupo = QStringLiteral("Zonas")},
                                    GrupoTesoreria{.campo_tercero = QStringLiteral("Zona"), .tabla_grupo = QStringLiteral("Nada")}}) {
        try {
            sumas_tesoreria(db, recibos, g);
            ADD_FAILURE() << qPrintable(g.campo) << qPrintable(g.campo_tercero);
        } catch (const ErrorTPV& e) {
            EXPECT_EQ(e.numero(), ErrorTesoreriaTabla);
        }
    }
    // A customer whose zone is not stored belongs to no zone; a group asked for alone comes alone.
    EXPECT_FALSE(sumas_tesoreria(db, recibos, porZona).contains(QStringLiteral("6")));
    EXPECT_EQ(sumas_tesoreria(db, recibos, {.campo = QStringLiteral("Cliente"), .clave = 2}).size(), 1);
}

// The document a receipt, collection or payment belongs to, by its table's document type: a
// stored one is named; one that is gone, none (0), a row that is gone and the tables of no
// document type name nothing.
TEST_F(Tesoreria, TheDocumentARowBelongsToIsNamedWhenItIsStored)
{
    const struct {
        const char* tabla;
        const char* cabecera;  // "" for a table of no document type
        const char* singular;
    } casos[] = {
        {"Recibos de Clientes", "Cabecera Facturas de Venta", "la factura de venta"},
        {"Cobros de Notas de Venta", "Cabecera Notas de Venta", "la nota de venta"},
        {"Pagos a Proveedores", "Cabecera Facturas de Compra", "la factura de compra"},
        {"Pagos de Notas de Compra", "Cabecera Notas de Compra", "la nota de compra"},
        {"Pagos a Representantes", "", ""},
        {"Pagos a Dependientes", "", ""},
        {"Ingresos", "", ""},
    };
    for (const auto& c : casos) {
        const QString tabla = QString::fromUtf8(c.tabla);
        SCOPED_TRACE(c.tabla);
        const TablaTesoreria& t = tabla_tesoreria_de(tabla);
        if (*c.cabecera)
            inserta(QString::fromUtf8(c.cabecera), {{QStringLiteral("Numero"), 12}});
        // Rows naming document 12 (stored), 13 (not stored) and none.
        for (const auto& [numero, documento] : {std::pair{1, 12}, std::pair{2, 13}, std::pair{3, 0}}) {
            QVariantMap fila{{t.numero, numero}, {QStringLiteral("Importe"), 10}};
            if (!t.referencia.isEmpty())
                fila.insert(t.referencia, documento);
            inserta(tabla, fila);
        }
        const std::optional<DocumentoMovimiento> d = documento_de_movimiento(base_datos(), tabla, 1);
        if (*c.cabecera) {
            ASSERT_TRUE(d);
            EXPECT_EQ(d->numero, 12);
            EXPECT_EQ(d->nombre, QString::fromUtf8(c.singular));
        } else {
            EXPECT_FALSE(d);
        }
        for (std::int32_t numero : {2, 3, 4})
            EXPECT_FALSE(documento_de_movimiento(base_datos(), tabla, numero)) << numero;
    }
}

}  // namespace
}  // namespace tpv

// The day notices: the agenda of the day and the receipts and payments due that day.
#include "companyfile/avisos_dia.h"
#include "base/variables.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Fixed date, so the expected texts never depend on the clock; the tests reach neighbouring days
// from it with addDays.
const QDate Dia(2024, 3, 15);

// The hour is a QVariant rather than a string so that a row can carry a null one.
QVariantMap agenda(const QDate& fecha, int linea, const QVariant& hora, const QString& texto)
{
    return {{QStringLiteral("Fecha"), fecha}, {QStringLiteral("Linea"), linea}, {QStringLiteral("Hora"), hora},
            {QStringLiteral("Texto"), texto}};
}

// The first argument is the name of the number column, because receipts and payments differ in it
// while sharing the other columns. The same n also fills Caja.
QVariantMap movimiento(const QString& numero, int n, const QDate& vence, double importe, int moneda,
                       const QString& estado = QStringLiteral("Pendiente"))
{
    return {{numero, n},
            {QStringLiteral("Vencimiento"), vence},
            {QStringLiteral("Importe"), importe},
            {QStringLiteral("Moneda"), moneda},
            {QStringLiteral("Estado"), estado},
            {QStringLiteral("Caja"), n}};
}

QVariantMap recibo(int n, const QDate& vence, double importe, int moneda, const QString& estado = QStringLiteral("Pendiente"))
{
    return movimiento(QStringLiteral("Numero Recibo"), n, vence, importe, moneda, estado);
}

QVariantMap pago(int n, const QDate& vence, double importe, int moneda)
{
    return movimiento(QStringLiteral("Numero Pago"), n, vence, importe, moneda);
}

class AvisosDia : public ::testing::Test {
protected:
    // Runs before each test, so the global settings are set again even after a test that clears
    // FicheroEmpresa. The decimals decide the expected amounts: 1250.5 in currency 2 reads
    // 1.250,50, and 20000 in currency 1 reads 20.000.
    void SetUp() override
    {
        ruta = crea_empresa_prueba(QStringLiteral("01.MDB"));
        vp().FicheroEmpresa = QStringLiteral("01.MDB");
        vp().DecimalesEuros = 2;
        vp().DecimalesPesetas = 0;
    }

    // Members are destroyed in reverse order, so the folder outlives the dialog script and the
    // path.
    CarpetaTemporal carpeta;
    GuionInstalado guion;
    QString ruta;
};

TEST_F(AvisosDia, AgendaOfTheDayInLineOrder)
{
    // Lines go in as 5, 1, 2 and must come out as 1, 2, 5, so insertion order cannot pass. The
    // rows of the day before and the day after must be left out.
    crea_agenda_prueba({agenda(Dia, 5, QStringLiteral("9:00"), QStringLiteral("Proveedor")),
                        agenda(Dia, 1, QStringLiteral("7:00"), QStringLiteral("Abrir")),
                        agenda(Dia.addDays(1), 1, QStringLiteral("7:00"), QStringLiteral("Mañana")),
                        agenda(Dia.addDays(-1), 3, QStringLiteral("8:00"), QStringLiteral("Ayer")),
                        agenda(Dia, 2, QVariant(), QStringLiteral("Sin hora"))});
    // A null hour prints as nothing but keeps the two-space separator, hence the indented "Sin
    // hora".
    EXPECT_EQ(texto_agenda_dia(Dia),
              QStringLiteral("AGENDA DEL DIA:\n\n7:00  Abrir\n  Sin hora\n9:00  Proveedor"));

    chequea_agenda_dia(Dia);
    // ASSERT stops the test here, since the next lines dereference the last box shown.
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->ultimo()->texto, texto_agenda_dia(Dia));
    EXPECT_EQ(guion->ultimo()->icono, Icono::Informacion);
    EXPECT_EQ(guion->ultimo()->titulo, TituloAplicacion);
}

TEST_F(AvisosDia, NoAgendaBoxWithoutEntries)
{
    // No agenda has been created yet. Shown boxes accumulate in the list, so each later check also
    // covers the calls before it.
    chequea_agenda_dia(Dia);
    EXPECT_TRUE(guion->mostrados.isEmpty()) << "no AGENDA.MDB";

    crea_agenda_prueba({agenda(Dia.addDays(1), 1, QStringLiteral("7:00"), QStringLiteral("Otro día"))});
    chequea_agenda_dia(Dia);
    EXPECT_TRUE(guion->mostrados.isEmpty()) << "entries of other days only";

    // Drops the table but leaves its file, a different case from the missing file above.
    quita_tabla(ruta_prueba(QStringLiteral("AGENDA.MDB")), QStringLiteral("Agenda"));
    chequea_agenda_dia(Dia);
    EXPECT_TRUE(guion->mostrados.isEmpty()) << "no table";
}

TEST_F(AvisosDia, OneReceiptAndNoPayment)
{
    // Receipt 8 falls due a day later and is left out. With no payments due, their heading still
    // appears, ending in a single newline.
    inserta_filas(ruta, QStringLiteral("Recibos de Clientes"),
                  {recibo(7, Dia, 1250.5, 2), recibo(8, Dia.addDays(1), 10, 2)});
    EXPECT_EQ(texto_recibospagos_dia(Dia),
              QStringLiteral("RECIBOS DE CLIENTE CON VENCIMIENTO HOY:\n\nRecibo Nº 7  Importe: 1.250,50\n\n\n"
                             "PAGOS A PROVEEDOR CON VENCIMIENTO HOY:\n"));
}

TEST_F(AvisosDia, EveryDueMovementInItsOwnCurrency)
{
    // Receipt 12 goes in before 3 yet is expected after it, which demands numeric order: as text,
    // "12" would sort first. Its "Pagado" state does not exclude it, whereas receipt 4, due the
    // day before, is dropped.
    inserta_filas(ruta, QStringLiteral("Recibos de Clientes"),
                  {recibo(12, Dia, 10.5, 2, QStringLiteral("Pagado")), recibo(3, Dia, 20000, 1),
                   recibo(4, Dia.addDays(-1), 5, 2)});
    inserta_filas(ruta, QStringLiteral("Pagos a Proveedores"), {pago(9, Dia, 99.99, 2), pago(10, Dia.addDays(2), 1, 2)});
    EXPECT_EQ(texto_recibospagos_dia(Dia),
              QStringLiteral("RECIBOS DE CLIENTE CON VENCIMIENTO HOY:\n"
                             "\nRecibo Nº 3  Importe: 20.000"
                             "\nRecibo Nº 12  Importe: 10,50"
                             "\n\n\nPAGOS A PROVEEDOR CON VENCIMIENTO HOY:\n"
                             "\nPago Nº 9  Importe: 99,99"));
    // Receipts and payments share one box, so a single call adds one entry.
    chequea_recibospagos_dia(Dia);
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->ultimo()->icono, Icono::Informacion);
}

TEST_F(AvisosDia, MissingTablesGiveNoLines)
{
    // Losing the receipts table must not hide the payments. The receipts heading stays with no
    // lines, so its own newline and the three separating newlines run together as four.
    inserta_filas(ruta, QStringLiteral("Pagos a Proveedores"), {pago(1, Dia, 5, 2)});
    quita_tabla(ruta, QStringLiteral("Recibos de Clientes"));
    EXPECT_EQ(texto_recibospagos_dia(Dia),
              QStringLiteral("RECIBOS DE CLIENTE CON VENCIMIENTO HOY:\n\n\n\n"
                             "PAGOS A PROVEEDOR CON VENCIMIENTO HOY:\n\nPago Nº 1  Importe: 5,00"));

    // With both tables gone there is nothing to list, and no box may appear with bare headings.
    quita_tabla(ruta, QStringLiteral("Pagos a Proveedores"));
    chequea_recibospagos_dia(Dia);
    EXPECT_TRUE(guion->mostrados.isEmpty());

    // An empty company file name must also end without a box.
    vp().FicheroEmpresa.clear();
    chequea_recibospagos_dia(Dia);
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

}  // namespace

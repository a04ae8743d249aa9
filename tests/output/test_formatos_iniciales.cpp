// The print formats a new company starts with, printed as a shop prints them: the 40-column and
// the 58 mm receipts line by line, and the A4 invoice, delivery note and customer receipt to
// PDF, read back with pdftotext. With TPV_CAPTURAS naming a folder, the PDFs are left there for
// a look by eye.

#include "base/variables.h"
#include "companyfile/apertura.h"
#include "companyfile/datos_iniciales.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "output/claves_dispositivos.h"
#include "output/formatos_prueba.h"
#include "output/impresion_documento.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <optional>

namespace tpv {
namespace {

// Builds a company with its initial data and a few sales documents in the database, then prints
// them through the real formats and checks the text that comes out. SetUp stores the rows; each
// test names a format and a document number. Receipts go to the recording surface, whose texts are
// compared as lines, and A4 pages go to a PDF that pdftotext turns back into text. The expected
// figures follow from the quantities, prices and rates stored in SetUp, so a change there has to
// be carried into the tests.
class FormatosIniciales : public prueba::ConFormatos {
protected:
    void SetUp() override
    {
        ConFormatos::SetUp();
        // The map is filled in layers, and a later insert replaces a key already present: the
        // usual options first, then this shop's details, then what empresa_inicial() gives, which
        // wins over both.
        QVariantMap empresa = prueba::opciones_habituales();
        empresa.insert({{"Codigo", 1},
                        {"Nombre", "Ferretería Martínez"},
                        {"Razon Social", "Martínez e Hijos S.L."},
                        {"Domicilio", "Calle Mayor, 12"},
                        {"Codigo Postal", 28013},
                        {"Poblacion", "Madrid"},
                        {"Provincia", "Madrid"},
                        {"NIF", "B12345678"},
                        {"Telefono 1", "910 000 000"},
                        {"E-Mail", "tienda@ferreteriamartinez.es"},
                        {"Registro Mercantil", "R.M. Madrid, T. 1234, F. 56, H. M-7890"}});
        empresa.insert(empresa_inicial());
        inserta("Datos Empresa", empresa);
        {
            // The initial data are confirmed as one transaction, closed by the end of the block
            // before the options are loaded and the documents are stored.
            Transaccion tr(base_datos());
            escribe_datos_iniciales(base_datos());
            tr.confirma();
        }
        // Loaded only now, when the company row and the initial data are both in the database.
        carga_opciones_empresa();

        // Ticket 12: three rates, paid with 20 euros.
        inserta("Cabecera Tickets de Venta",
                {{"Numero", 12}, {"Fecha", QDate(2025, 3, 14)}, {"Hora", QDateTime(QDate(2025, 3, 14), QTime(10, 15, 30))},
                 {"Moneda", 2}, {"Cliente", 1}, {"Caja", 1}, {"Dependiente", 1}, {"Forma de Pago", "Efectivo"},
                 {"Entrega", 20.0}});
        // Ticket prices include the tax. 2 x 3,50 = 7,00 at 21 % splits into 5,79 and 1,21; 4,95
        // at 10 % into 4,50 and 0,45; 2,60 at 4 % into 2,50 and 0,10. The total is 14,55, so 20
        // euros leave 5,45 of change.
        linea("Tickets de Venta", 12, 1, "8410001", "TORNILLOS 4X40 CAJA 100", 2, 3.5, 21);
        linea("Tickets de Venta", 12, 2, "8410002", "BOMBILLA LED 9W E27", 1, 4.95, 10);
        linea("Tickets de Venta", 12, 3, "8410003", "GUANTES DE JARDIN", 1, 2.6, 4);

        // Invoice 41 to a builder who pays the recargo.
        inserta_parte("Clientes", 5, "Construcciones Pérez S.L.",
                      {{"NIF", "B87654321"}, {"Impuestos", "R"}, {"Domicilio", "Avenida de la Industria, 7"},
                       {"Codigo Postal", 28914}, {"Poblacion", "Leganés"}});
        inserta("Cabecera Facturas de Venta",
                {{"Numero", 41}, {"Fecha", QDate(2025, 3, 14)}, {"Moneda", 2}, {"Cliente", 5}, {"Forma de Pago", 1},
                 {"Razon Social", "Construcciones Pérez S.L."}, {"Domicilio", "Avenida de la Industria, 7"},
                 {"Codigo Postal", 28914}, {"Poblacion", "Leganés"}, {"Provincia", "Madrid"}});
        // Invoice prices are before tax. The first two lines share their rates and add up: 42,00 +
        // 17,82 = 59,82, where 17,82 is 2 x 9,90 less 10 %. The third line has rates of its own
        // and makes a second row of taxes.
        linea("Facturas de Venta", 41, 1, "CEM25", "CEMENTO GRIS SACO 25 KG", 10, 4.2, 21, 5.2);
        linea("Facturas de Venta", 41, 2, "LLA12", "LLANA DE ACERO 28 CM", 2, 9.9, 21, 5.2, 10);
        linea("Facturas de Venta", 41, 3, "SEM01", "SEMILLAS CESPED 1 KG", 1, 6.5, 10, 1.4);
        // The same lines delivered: delivery note 7.
        inserta("Cabecera Albaranes de Venta",
                {{"Numero", 7}, {"Fecha", QDate(2025, 3, 12)}, {"Moneda", 2}, {"Cliente", 5}, {"Forma de Pago", 1},
                 {"Razon Social", "Construcciones Pérez S.L."}, {"Domicilio", "Avenida de la Industria, 7"},
                 {"Codigo Postal", 28914}, {"Poblacion", "Leganés"}, {"Provincia", "Madrid"}});
        linea("Albaranes de Venta", 7, 1, "CEM25", "CEMENTO GRIS SACO 25 KG", 10, 4.2, 21, 5.2);
        // The invoice's receipt.
        inserta("Recibos de Clientes",
                {{"Numero Recibo", 3}, {"Vencimiento", QDate(2025, 4, 14)}, {"Moneda", 2}, {"Importe", 79.95},
                 {"Cliente", 5}, {"Caja", 1}, {"Fecha Libramiento", QDate(2025, 3, 14)}, {"Estado", "Pendiente"},
                 {"Lugar Libramiento", "Madrid"}, {"Factura", 41}, {"Descripcion", "Factura 41"}});
    }

    // Stores one line of a document. `tipo` is the part of the table name after "Lineas ", and
    // `numero` ties the line to the header with the same number. `iva`, `re` and `descuento` are
    // percentages; tickets leave the last two at zero.
    static void linea(const QString& tipo, int numero, int n, const char* articulo, const char* descripcion,
                      double cantidad, double precio, double iva, double re = 0, double descuento = 0)
    {
        inserta("Lineas " + tipo, {{"Numero", numero},
                                   {"Linea", n},
                                   {"Articulo", articulo},
                                   {"Descripcion", descripcion},
                                   {"Cantidad", cantidad},
                                   {"Precio", precio},
                                   {"IVA", iva},
                                   {"RE", re},
                                   {"Descuento", descuento}});
    }

    // The lines a receipt format prints on a "[Windows]" receipt printer.
    QStringList lineas_recibo(int formato, int numero)
    {
        // The setting stays in place after the call, so whatever the test prints next goes through
        // this printer model too.
        escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("[Windows]. TICKETS-1 en USB001"));
        // Without this a second call in the same test would also return the lines of the first.
        registro->clear();
        imprime_documento(formato, numero);
        QStringList r;
        for (const LlamadaImpresion& l : *registro)
            if (l.tipo == LlamadaImpresion::Tipo::Texto)
                r << l.texto;
        return r;
    }

    // Document `numero` printed through `formato` to a PDF file and read back with `pdftotext
    // -layout`; nothing when poppler-utils is not installed. The PDF goes to TPV_CAPTURAS too.
    std::optional<QString> en_pdf(int formato, int numero, const QString& nombre) const
    {
        // Looked up before printing, so that nullopt means only that the tool is absent. A failed
        // conversion gives a text without the expected words, and the test fails instead of being
        // skipped.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            return std::nullopt;
        const QString pdf = carpeta.fichero(nombre + QStringLiteral(".pdf"));
        {
            // The replacement lives only inside this block. Printing takes its surface from the
            // factory, so imprime_documento runs as it does in the shop but draws into `pdf`.
            auto fabrica = prueba::sustituye(instala_fabrica_superficie,
                                             [pdf] { return std::make_unique<ImpresionQt>(QString(), pdf); });
            imprime_documento(formato, numero);
        }
        if (const QString capturas = qEnvironmentVariable("TPV_CAPTURAS"); !capturas.isEmpty()) {
            const QString copia = QDir(capturas).filePath(nombre + QStringLiteral(".pdf"));
            // QFile::copy does not overwrite, so a PDF left by an earlier run has to go first.
            QFile::remove(copia);
            QFile::copy(pdf, copia);
        }
        QProcess p;
        // The final "-" sends the text to standard output, where it is read below.
        p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Also false when the process could not start.
        if (!p.waitForFinished(30000))
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// Each receipt keeps within its columns: the shop, the ticket, one line a sale, the total in
// large print within half the width, handed over and change, the tax of each rate.
TEST_F(FormatosIniciales, TheReceiptsLayTheTicketOutInTheirColumns)
{
    // The description column holds 17 characters here, which cuts "TORNILLOS 4X40 CAJA 100" to
    // "TORNILLOS 4X40 CA". The total takes 20 characters, half the line, because large print is
    // twice as wide.
    const QStringList cuarenta = lineas_recibo(FormatoTicket40, 12);
    // (The printer gets the empty lines too; the recording keeps only the texts.)
    const QStringList esperado40 = {
        "Ferretería Martínez",
        "Calle Mayor, 12",
        "28013 Madrid",
        "N.I.F.: B12345678",
        "Tel.: 910 000 000",
        "Ticket: 12          14-03-2025  10:15:30",
        "Le atendió: Dependiente 1",
        "----------------------------------------",
        "  Cant Descripción       Precio  Importe",
        "----------------------------------------",
        "  2,00 TORNILLOS 4X40 CA   3,50     7,00",
        "  1,00 BOMBILLA LED 9W E   4,95     4,95",
        "  1,00 GUANTES DE JARDIN   2,60     2,60",
        "----------------------------------------",
        "TOTAL          14,55",
        "Entregado:                         20,00",
        "Cambio:                             5,45",
        "Forma de pago: Efectivo",
        " %IVA                   Base       Cuota",
        "   21                   5,79        1,21",
        "   10                   4,50        0,45",
        "    4                   2,50        0,10",
        "IVA incluido",
        "         Gracias por su visita",
    };
    // The whole list is compared, so an extra line, a changed order or one space more fails; the
    // printed text is added to the message.
    EXPECT_EQ(cuarenta, esperado40) << cuarenta.join('\n').toStdString();
    for (const QString& l : cuarenta)
        EXPECT_LE(l.size(), 40) << l.toStdString();

    // The narrow paper has 32 columns: the total must fit in 16 and the description keeps 11
    // characters.
    const QStringList cincuenta_y_ocho = lineas_recibo(FormatoTicket58, 12);
    for (const QString& l : cincuenta_y_ocho)
        EXPECT_LE(l.size(), 32) << l.toStdString();
    EXPECT_TRUE(cincuenta_y_ocho.contains("TOTAL      14,55")) << cincuenta_y_ocho.join('\n').toStdString();
    EXPECT_TRUE(cincuenta_y_ocho.contains(" 2,00 TORNILLOS 4   3,50    7,00")) << cincuenta_y_ocho.join('\n').toStdString();
}

// The A4 pages hold the shop, the party, every line and the totals with their decimals.
TEST_F(FormatosIniciales, TheA4PagesPrintToPdfWithEveryFigure)
{
    // This first call decides whether the test can run. Once it has given a text the tool is
    // there, so the later calls are asserted.
    const std::optional<QString> factura = en_pdf(FormatoFacturaA4, 41, QStringLiteral("factura_a4"));
    if (!factura)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Taxes on 59,82 are 12,56 at 21 % and 3,11 at 5,2 %; on 6,50 they are 0,65 and 0,09. The
    // totals are 66,32 of base, 13,21 of IVA and 3,20 of recargo: 82,73 in all.
    for (const char* t : {"Ferretería Martínez", "FACTURA", "Construcciones Pérez S.L.", "Avenida de la Industria, 7",
                          "28914", "Leganés", "B87654321", "CEMENTO GRIS SACO 25 KG", "10,00", "4,20", "42,00",
                          "LLANA DE ACERO 28 CM", "17,82", "SEMILLAS CESPED 1 KG", "6,50", "Efectivo", "59,82", "12,56",
                          "3,11", "0,65", "0,09", "66,32", "13,21", "3,20", "82,73"})
        EXPECT_TRUE(factura->contains(QString::fromUtf8(t))) << t << " in:\n" << factura->toStdString();

    // The first number is the format and the second the document: format 4 with delivery note 7
    // here, format 7 with receipt 3 below.
    const std::optional<QString> albaran = en_pdf(4, 7, QStringLiteral("albaran_a4"));
    ASSERT_TRUE(albaran);
    for (const char* t : {"ALBARÁN", "CEMENTO GRIS SACO 25 KG", "42,00"})
        EXPECT_TRUE(albaran->contains(QString::fromUtf8(t))) << t << " in:\n" << albaran->toStdString();

    const std::optional<QString> recibo = en_pdf(7, 3, QStringLiteral("recibo_a4"));
    ASSERT_TRUE(recibo);
    // The amount is the one stored in the receipt row, 79,95, and it is also written out in words.
    // The date is the due date, a month after the invoice.
    for (const char* t : {"RECIBO", "79,95", "14-04-2025", "Construcciones Pérez S.L.", "SETENTA Y NUEVE EUROS"})
        EXPECT_TRUE(recibo->contains(QString::fromUtf8(t))) << t << " in:\n" << recibo->toStdString();

    // The receipt through a "[Windows]" receipt printer, to PDF as well.
    escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("[Windows]. TICKETS-1 en USB001"));
    // The model is set just above because this test does not go through lineas_recibo. The
    // description searched for is a shorter piece than the 17 characters the format prints.
    const std::optional<QString> ticket = en_pdf(FormatoTicket40, 12, QStringLiteral("ticket_40"));
    ASSERT_TRUE(ticket);
    for (const char* t : {"Ferretería Martínez", "TORNILLOS 4X40 C", "14,55", "5,45", "Gracias por su visita"})
        EXPECT_TRUE(ticket->contains(QString::fromUtf8(t))) << t << " in:\n" << ticket->toStdString();
}

}  // namespace
}  // namespace tpv

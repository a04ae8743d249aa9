// The export to the accounting program read back from its dBASE files, field by field: every
// kind of entry in both currencies, the balance of each entry, the refusals, and the rule that a
// failed run leaves the earlier files and marks as they were, and that a run killed half-way
// never leaves a journal whose sub-accounts are missing.
#include "output/exportacion_contaplus.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "output/tabla_dbase.h"
#include "platform/sistema.h"
#include "support/documento_prueba.h"
#include "support/empresa_prueba.h"
#include "support/entorno.h"
#include "support/locale_espanol.h"
#include "support/otra_instancia.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tpv {
namespace {

using prueba::EmpresaAbierta;

QVariantMap m(std::initializer_list<std::pair<const QString, QVariant>> l)
{
    return QVariantMap(l);
}

class ExportacionContable : public EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        vp().RelacionMonedas = 166.386f;
        vp().DecimalesPesetas = 0;
        vp().DecimalesEuros = 2;
        ASSERT_TRUE(QDir(carpeta.ruta()).mkpath(QStringLiteral("enlace")));
        enlace = carpeta.fichero(QStringLiteral("enlace"));
        cuentas.tesoreria = QStringLiteral("5720001");
        inserta("Tipos de Impuestos", m({{"Codigo", 1}, {"IVA", 16.0}, {"Recargo", 4.0}}));
        inserta("Tipos de Impuestos", m({{"Codigo", 2}, {"IVA", 7.0}, {"Recargo", 1.0}}));
        inserta_parte(QStringLiteral("Clientes"), 12, QStringLiteral("Ñandú Comercial de Ultramarinos y Coloniales"),
                      m({{"NIF", "B12345678"}, {"Domicilio", "Calle Mayor 1"}, {"Poblacion", "Barcelona"},
                         {"Provincia", "Barcelona"}, {"Codigo Postal", 8001}}));
        inserta_parte(QStringLiteral("Proveedores"), 12, QStringLiteral("Suministros Pérez"));
    }

    static void factura(const QString& tipo, int numero, int moneda, const QList<QVariantList>& lineas,
                        const QVariantMap& otros = {})
    {
        const bool venta = tipo == QLatin1String("Facturas de Venta");
        QVariantMap h = otros;
        h.insert(QStringLiteral("Numero"), numero);
        h.insert(QStringLiteral("Fecha"), QDate(2004, 3, 15));
        h.insert(QStringLiteral("Moneda"), moneda);
        if (!h.contains(venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor")))
            h.insert(venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"), 12);
        inserta(QStringLiteral("Cabecera ") + tipo, h);
        int n = 0;
        for (const QVariantList& l : lineas)
            inserta(QStringLiteral("Lineas ") + tipo,
                    m({{"Numero", numero}, {"Linea", ++n}, {"Articulo", "A"}, {"Cantidad", 1}, {"Precio", l[0]},
                       {"IVA", l[1]}, {"RE", l.value(2, 0.0)}}));
    }

    int exporta(const QString& fuente, const QString& desde, const QString& hasta)
    {
        return exporta_contable(base_datos(), PeticionContable{fuente, desde, hasta, enlace, cuentas});
    }
    QList<QVariantMap> diario() const { return filas_dbase(QDir(enlace).filePath(QStringLiteral("XDIARIO.DBF"))); }
    QList<QVariantMap> subcuentas() const { return filas_dbase(QDir(enlace).filePath(QStringLiteral("XSUBCTA.DBF"))); }

    // Every field given holds that value (numbers to the cent); the rest are not looked at.
    static void espera(const QVariantMap& fila, const QVariantMap& esperado, const QString& donde)
    {
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
            const QVariant v = fila.value(it.key());
            if (it.value().typeId() == QMetaType::Double || it.value().typeId() == QMetaType::Int)
                EXPECT_NEAR(v.toDouble(), it.value().toDouble(), 0.001) << donde.toStdString() << " " << it.key().toStdString();
            else
                EXPECT_EQ(v, it.value()) << donde.toStdString() << " " << it.key().toStdString();
        }
    }
    // Each entry's debits and credits agree in each currency.
    static void cuadra(const QList<QVariantMap>& filas)
    {
        QMap<int, std::pair<double, double>> saldo;
        for (const QVariantMap& f : filas) {
            auto& s = saldo[f.value(QStringLiteral("ASIEN")).toInt()];
            s.first += f.value(QStringLiteral("PTADEBE")).toDouble() - f.value(QStringLiteral("PTAHABER")).toDouble();
            s.second += f.value(QStringLiteral("EURODEBE")).toDouble() - f.value(QStringLiteral("EUROHABER")).toDouble();
        }
        for (auto it = saldo.cbegin(); it != saldo.cend(); ++it) {
            EXPECT_NEAR(it->first, 0, 1e-6) << "asiento " << it.key();
            EXPECT_NEAR(it->second, 0, 1e-6) << "asiento " << it.key();
        }
    }

    static QByteArray bytes(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString enlace;
    CuentasContables cuentas;
};

TEST_F(ExportacionContable, TheFilesAreDbaseTablesInWindows1252WithTheirTypesAndEndMark)
{
    factura(QStringLiteral("Facturas de Venta"), 57, 2, {{100.0, 16.0}});
    ASSERT_EQ(exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("57"), QStringLiteral("57")), 1);
    QFile f(QDir(enlace).filePath(QStringLiteral("XSUBCTA.DBF")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    EXPECT_EQ(quint8(b[0]), 0x03);   // dBASE table without memo
    EXPECT_EQ(quint8(b[29]), 0x03);  // language driver: Windows ANSI (1252)
    EXPECT_EQ(quint8(b.back()), 0x1A);
    EXPECT_TRUE(b.contains(QByteArray("\xD1" "and\xFA" " Comercial de UltramarinoB12345678")));  // "Ñandú ..." in 1252
    EXPECT_FALSE(QFile::exists(QDir(enlace).filePath(QStringLiteral("XSUBCTA.cpg"))));
    EXPECT_EQ(campos_dbase(QDir(enlace).filePath(QStringLiteral("XDIARIO.DBF"))), campos_diario_contable());
    QString tipos;
    for (const CampoDbase& c : campos_diario_contable())
        tipos += QLatin1Char(c.tipo);
    EXPECT_EQ(tipos, QStringLiteral("NDCCNNCNNNNCCNNN"));
    EXPECT_EQ(QDir(enlace).entryList(QDir::Files | QDir::Hidden), (QStringList{"XDIARIO.DBF", "XSUBCTA.DBF"}));
}

TEST_F(ExportacionContable, ASalesInvoiceWithSeveralRatesAndRecargoBooksEachTaxTypeInCodeOrder)
{
    // The 7 % line first: the rows still follow the tax types' codes.
    factura(QStringLiteral("Facturas de Venta"), 57, 2, {{50.0, 7.0, 1.0}, {100.0, 16.0, 4.0}});
    ASSERT_EQ(exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("57"), QStringLiteral("57")), 1);
    const QList<QVariantMap> d = diario();
    ASSERT_EQ(d.size(), 6);
    const QVariantMap comun = m({{"ASIEN", 1}, {"FECHA", QDate(2004, 3, 15)}, {"CONCEPTO", "Mi Factura n. 57"},
                                 {"DOCUMENTO", "Fac.57"}, {"MONEDAUSO", "2"}});
    for (const QVariantMap& f : d)
        espera(f, comun, QStringLiteral("común"));
    // Total 150 + 19,50 IVA + 4,50 RE = 174.
    espera(d[0], m({{"SUBCTA", "4300012"}, {"CONTRA", "7000001"}, {"PTADEBE", 28951}, {"PTAHABER", 0},
                    {"EURODEBE", 174.0}, {"EUROHABER", 0}, {"FACTURA", 0}, {"BASEIMPO", 0}, {"IVA", 0},
                    {"RECEQUIV", 0}, {"BASEEURO", 0}}), QStringLiteral("cliente"));
    espera(d[1], m({{"SUBCTA", "7000001"}, {"CONTRA", "4300012"}, {"PTADEBE", 0}, {"PTAHABER", 24958},
                    {"EURODEBE", 0}, {"EUROHABER", 150.0}, {"FACTURA", 0}}), QStringLiteral("ventas"));
    espera(d[2], m({{"SUBCTA", "4770001"}, {"CONTRA", "4300012"}, {"PTAHABER", 2662}, {"EUROHABER", 16.0},
                    {"FACTURA", 57}, {"BASEIMPO", 24958}, {"IVA", 16.0}, {"RECEQUIV", 4.0}, {"BASEEURO", 150.0}}),
           QStringLiteral("IVA 16"));
    espera(d[3], m({{"SUBCTA", "4750001"}, {"PTAHABER", 666}, {"EUROHABER", 4.0}, {"IVA", 0}, {"RECEQUIV", 4.0}}),
           QStringLiteral("RE 4"));
    espera(d[4], m({{"SUBCTA", "4770002"}, {"PTAHABER", 582}, {"EUROHABER", 3.5}, {"IVA", 7.0}, {"RECEQUIV", 1.0}}),
           QStringLiteral("IVA 7"));
    espera(d[5], m({{"SUBCTA", "4750002"}, {"PTAHABER", 83}, {"EUROHABER", 0.5}, {"RECEQUIV", 1.0}}),
           QStringLiteral("RE 1"));
    cuadra(d);

    const QList<QVariantMap> s = subcuentas();
    ASSERT_EQ(s.size(), 6);
    espera(s[0], m({{"COD", "4300012"}, {"TITULO", "Ñandú Comercial de Ultramarino"}, {"NIF", "B12345678"},
                    {"DOMICILIO", "Calle Mayor 1"}, {"POBLACION", "Barcelona"}, {"PROVINCIA", "Barcelona"},
                    {"CODPOSTAL", "08001"}}), QStringLiteral("cliente"));
    espera(s[1], m({{"COD", "7000001"}, {"TITULO", "VENTAS"}, {"NIF", QVariant()}}), QStringLiteral("ventas"));
    espera(s[2], m({{"COD", "4770001"}, {"TITULO", "IVA REPERCUTIDO AL 16 %"}}), QStringLiteral("IVA"));
    espera(s[3], m({{"COD", "4750001"}, {"TITULO", "IVA REPERCUTIDO AL 16 %"}}), QStringLiteral("RE"));
    espera(s[5], m({{"COD", "4750002"}, {"TITULO", "IVA REPERCUTIDO AL 7 %"}}), QStringLiteral("RE 7"));

    const QVariantMap h = primera_fila(QStringLiteral("SELECT Facturado, Documento FROM [Cabecera Facturas de Venta]"));
    EXPECT_EQ(h.value(QStringLiteral("Documento")).toString(), QStringLiteral("En ContaPlus con fecha 15-03-2004"));
    EXPECT_NE(h.value(QStringLiteral("Facturado")).toInt(), 0);
}

TEST_F(ExportacionContable, EachEntryBalancesInBothCurrenciesWhateverTheRecordsCurrency)
{
    factura(QStringLiteral("Facturas de Venta"), 58, 2, {{0.50, 16.0}});   // pesetas do not add up by 1
    factura(QStringLiteral("Facturas de Venta"), 59, 1, {{400.0, 16.0}});  // kept in pesetas: euros off by a cent
    ASSERT_EQ(exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("58"), QStringLiteral("59")), 2);
    const QList<QVariantMap> d = diario();
    ASSERT_EQ(d.size(), 6);
    espera(d[0], m({{"ASIEN", 1}, {"PTADEBE", 97}, {"EURODEBE", 0.58}}), QStringLiteral("58 cliente"));
    espera(d[1], m({{"PTAHABER", 83}, {"EUROHABER", 0.50}}), QStringLiteral("58 ventas"));
    espera(d[2], m({{"SUBCTA", "4770016"}, {"PTAHABER", 14}, {"EUROHABER", 0.08}, {"BASEIMPO", 83}}),
           QStringLiteral("58 IVA, corrected in pesetas"));
    // Pesetas are the amounts as kept; euros their conversion.
    espera(d[3], m({{"ASIEN", 2}, {"PTADEBE", 464}, {"EURODEBE", 2.79}}), QStringLiteral("59 cliente"));
    espera(d[4], m({{"PTAHABER", 400}, {"EUROHABER", 2.40}}), QStringLiteral("59 ventas"));
    espera(d[5], m({{"PTAHABER", 64}, {"EUROHABER", 0.39}, {"BASEIMPO", 400}, {"BASEEURO", 2.40}}),
           QStringLiteral("59 IVA, corrected in euros"));
    cuadra(d);
}

TEST_F(ExportacionContable, APurchaseInvoiceCreditsTheSupplierAndDebitsPurchasesAndTaxes)
{
    factura(QStringLiteral("Facturas de Compra"), 25, 2, {{100.0, 16.0, 4.0}});
    ASSERT_EQ(exporta(QStringLiteral("Facturas de Compra"), QStringLiteral("25"), QStringLiteral("25")), 1);
    const QList<QVariantMap> d = diario();
    ASSERT_EQ(d.size(), 4);
    espera(d[0], m({{"SUBCTA", "4000012"}, {"CONTRA", "6000001"}, {"PTAHABER", 19966}, {"EUROHABER", 120.0},
                    {"PTADEBE", 0}, {"CONCEPTO", "Entrada n. 25"}, {"DOCUMENTO", "Ent.25"}}), QStringLiteral("proveedor"));
    espera(d[1], m({{"SUBCTA", "6000001"}, {"CONTRA", "4000012"}, {"PTADEBE", 16639}, {"EURODEBE", 100.0}}),
           QStringLiteral("compras"));
    espera(d[2], m({{"SUBCTA", "4720001"}, {"PTADEBE", 2662}, {"EURODEBE", 16.0}, {"IVA", 16.0}, {"RECEQUIV", 4.0},
                    {"FACTURA", 25}, {"BASEIMPO", 16639}, {"BASEEURO", 100.0}}), QStringLiteral("IVA"));
    // 16639 + 2662 + 666 is one peseta above 19966: the last row gives it back.
    espera(d[3], m({{"SUBCTA", "4750001"}, {"PTADEBE", 665}, {"EURODEBE", 4.0}, {"IVA", 0}, {"RECEQUIV", 4.0}}),
           QStringLiteral("RE"));
    cuadra(d);
    const QList<QVariantMap> s = subcuentas();
    ASSERT_EQ(s.size(), 4);
    espera(s[0], m({{"COD", "4000012"}, {"TITULO", "Suministros Pérez"}}), QStringLiteral("proveedor"));
    espera(s[1], m({{"COD", "6000001"}, {"TITULO", "COMPRAS"}}), QStringLiteral("compras"));
    espera(s[2], m({{"TITULO", "IVA SOPORTADO AL 16 %"}}), QStringLiteral("IVA"));
}

TEST_F(ExportacionContable, OnlyPaidReceiptsAndPaymentsAreBookedWithTheirTreasuryAccount)
{
    auto recibo = [](int n, const char* estado, const QString& clausulas) {
        inserta(QStringLiteral("Recibos de Clientes"),
                m({{"Numero Recibo", n}, {"Cliente", 12}, {"Vencimiento", QDate(2004, 3, 15)}, {"Importe", 100.0},
                   {"Moneda", 2}, {"Estado", estado}, {"Clausulas", clausulas}}));
    };
    recibo(3, "Pagado", QStringLiteral(" "));
    recibo(4, "Pendiente", QStringLiteral(" "));
    recibo(5, "Pagado", QStringLiteral("  5730001"));
    ASSERT_EQ(exporta(QStringLiteral("Recibos de Clientes"), QStringLiteral("1"), QStringLiteral("9")), 2);
    QList<QVariantMap> d = diario();
    ASSERT_EQ(d.size(), 4);
    espera(d[0], m({{"ASIEN", 1}, {"SUBCTA", "4300012"}, {"CONTRA", "5720001"}, {"PTAHABER", 16639},
                    {"EUROHABER", 100.0}, {"PTADEBE", 0}, {"CONCEPTO", "Mi Recibo n. 3"}, {"DOCUMENTO", "Rec.3"},
                    {"FACTURA", QVariant()}, {"BASEEURO", QVariant()}}), QStringLiteral("recibo 3 cliente"));
    espera(d[1], m({{"SUBCTA", "5720001"}, {"CONTRA", "4300012"}, {"PTADEBE", 16639}, {"EURODEBE", 100.0}}),
           QStringLiteral("recibo 3 tesorería"));
    espera(d[2], m({{"ASIEN", 2}, {"CONTRA", "5730001"}, {"DOCUMENTO", "Rec.5"}}), QStringLiteral("recibo 5"));
    espera(d[3], m({{"SUBCTA", "5730001"}}), QStringLiteral("recibo 5 tesorería"));
    EXPECT_EQ(subcuentas().size(), 2);  // the customer's row per receipt, no treasury row

    inserta(QStringLiteral("Pagos a Proveedores"),
            m({{"Numero Pago", 7}, {"Proveedor", 12}, {"Vencimiento", QDate(2004, 3, 20)}, {"Importe", 10000.0},
               {"Moneda", 1}, {"Estado", "Pagado"}}));
    ASSERT_EQ(exporta(QStringLiteral("Pagos a Proveedores"), QStringLiteral("7"), QStringLiteral("7")), 1);
    d = diario();
    ASSERT_EQ(d.size(), 2);
    espera(d[0], m({{"SUBCTA", "4000012"}, {"CONTRA", "5720001"}, {"PTADEBE", 10000}, {"EURODEBE", 60.10},
                    {"FECHA", QDate(2004, 3, 20)}, {"CONCEPTO", "Mi Pago n. 7"}, {"DOCUMENTO", "Pago7"}}),
           QStringLiteral("pago proveedor"));
    espera(d[1], m({{"SUBCTA", "5720001"}, {"CONTRA", "4000012"}, {"PTAHABER", 10000}, {"EUROHABER", 60.10}}),
           QStringLiteral("pago tesorería"));
    const QList<QVariantMap> s = subcuentas();
    ASSERT_EQ(s.size(), 2);
    espera(s[1], m({{"COD", "5720001"}, {"TITULO", "TESORERIA"}}), QStringLiteral("tesorería"));
}

TEST_F(ExportacionContable, IncomeDebitsCashAndExpensesCreditIt)
{
    inserta(QStringLiteral("Ingresos"), m({{"Numero Ingreso", 15}, {"Fecha", QDate(2004, 12, 20)}, {"Importe", 10.0}, {"Moneda", 2}}));
    inserta(QStringLiteral("Gastos"), m({{"Numero Gasto", 15}, {"Fecha", QDate(2004, 12, 20)}, {"Importe", 10.0}, {"Moneda", 2}}));
    struct Caso {
        const char* fuente;
        const char* concepto;
        const char* documento;
        bool caja_al_debe;
    };
    for (const Caso& c : {Caso{"Ingresos", "Mi Ingreso n. 15", "Ingreso15", true}, Caso{"Gastos", "Mi Gasto n. 15", "Gasto15", false}}) {
        ASSERT_EQ(exporta(QString::fromLatin1(c.fuente), QStringLiteral("15"), QStringLiteral("15")), 1);
        const QList<QVariantMap> d = diario();
        ASSERT_EQ(d.size(), 2);
        const QVariantMap debe = m({{"PTADEBE", 1664}, {"EURODEBE", 10.0}, {"PTAHABER", 0}, {"EUROHABER", 0}});
        const QVariantMap haber = m({{"PTAHABER", 1664}, {"EUROHABER", 10.0}, {"PTADEBE", 0}, {"EURODEBE", 0}});
        espera(d[0], m({{"SUBCTA", "5700001"}, {"CONTRA", "5720001"}, {"CONCEPTO", c.concepto}, {"DOCUMENTO", c.documento},
                        {"FECHA", QDate(2004, 12, 20)}, {"MONEDAUSO", "2"}}), QString::fromLatin1(c.fuente));
        espera(d[0], c.caja_al_debe ? debe : haber, QString::fromLatin1(c.fuente) + QStringLiteral(" caja"));
        espera(d[1], m({{"SUBCTA", "5720001"}, {"CONTRA", "5700001"}}), QString::fromLatin1(c.fuente));
        espera(d[1], c.caja_al_debe ? haber : debe, QString::fromLatin1(c.fuente) + QStringLiteral(" tesorería"));
        const QList<QVariantMap> s = subcuentas();
        ASSERT_EQ(s.size(), 2);
        espera(s[0], m({{"COD", "5700001"}, {"TITULO", "CAJA"}}), QStringLiteral("caja"));
        espera(s[1], m({{"COD", "5720001"}, {"TITULO", "TESORERIA"}}), QStringLiteral("tesorería"));
    }
}

// The other currency's column is converted at the rate as it shows, 166,386, not at the binary
// neighbour of the single that keeps it, whose last digits moved amounts on a half by a unit.
TEST_F(ExportacionContable, TheOtherCurrencyIsConvertedAtTheRateAsItShows)
{
    inserta(QStringLiteral("Ingresos"), m({{"Numero Ingreso", 1}, {"Fecha", QDate(2004, 12, 20)}, {"Importe", 17686.0}, {"Moneda", 1}}));
    inserta(QStringLiteral("Ingresos"), m({{"Numero Ingreso", 2}, {"Fecha", QDate(2004, 12, 20)}, {"Importe", 68.29}, {"Moneda", 2}}));
    ASSERT_EQ(exporta(QStringLiteral("Ingresos"), QStringLiteral("1"), QStringLiteral("2")), 2);
    const QList<QVariantMap> d = diario();
    ASSERT_EQ(d.size(), 4);
    espera(d[0], m({{"PTADEBE", 17686}, {"EURODEBE", 106.30}}), QStringLiteral("17.686 pts: 106,295 euros"));
    espera(d[2], m({{"PTADEBE", 11362}, {"EURODEBE", 68.29}}), QStringLiteral("68,29 euros: 11.362,49 pts"));
    cuadra(d);
}

TEST_F(ExportacionContable, TwoTaxTypesOfOneRateBookTheTaxOnceAndADecimalRateGivesDigitsOnly)
{
    inserta("Tipos de Impuestos", m({{"Codigo", 4}, {"IVA", 16.0}, {"Recargo", 0.0}}));
    inserta("Tipos de Impuestos", m({{"Codigo", 5}, {"IVA", 7.5}, {"Recargo", 0.0}}));
    factura(QStringLiteral("Facturas de Venta"), 60, 2, {{100.0, 16.0}, {100.0, 7.5}});
    cuentas.clientes = QStringLiteral("43");  // a short prefix still fills the level
    ASSERT_EQ(exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("60"), QStringLiteral("60")), 1);
    const QList<QVariantMap> d = diario();
    ASSERT_EQ(d.size(), 4);
    espera(d[0], m({{"SUBCTA", "4300012"}}), QStringLiteral("cliente"));
    espera(d[2], m({{"SUBCTA", "4770016"}, {"EUROHABER", 16.0}}), QStringLiteral("16 % once"));
    espera(d[3], m({{"SUBCTA", "4770075"}, {"EUROHABER", 7.5}, {"IVA", 7.5}}), QStringLiteral("7,5 %"));
    cuadra(d);
}

TEST_F(ExportacionContable, ARecordThatCannotBeBookedIsRefusedNamingItAndNothingChanges)
{
    factura(QStringLiteral("Facturas de Venta"), 57, 2, {{100.0, 16.0}});
    ASSERT_EQ(exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("57"), QStringLiteral("57")), 1);
    const QStringList antes = prueba::foto_carpeta(enlace);
    inserta_parte(QStringLiteral("Clientes"), 12345, QStringLiteral("Largo"));
    factura(QStringLiteral("Facturas de Venta"), 61, 2, {{100.0, 16.0}}, m({{"Cliente", 12345}}));
    factura(QStringLiteral("Facturas de Venta"), 62, 2, {{100.0, 21.0}});
    inserta(QStringLiteral("Ingresos"), m({{"Numero Ingreso", 1}, {"Fecha", QDate(2004, 1, 2)}, {"Importe", 5.0}}));

    struct Caso {
        QString fuente, desde, hasta;
        QString mensaje;
        std::function<void(CuentasContables&)> cambia;
    };
    const QList<Caso> casos{
        {"Facturas de Venta", "5x", "70", "Desde Número: \"5x\" no es un número entero.", nullptr},
        {"Facturas de Venta", "1", "", "Hasta Número: \"\" no es un número entero.", nullptr},
        {"Facturas de Venta", "61", "61",
         "No se puede traspasar la factura de venta 61: la cuenta 430 y el código 12345 no caben en una subcuenta de 7 dígitos.",
         nullptr},
        {"Facturas de Venta", "62", "62",
         "No se puede traspasar la factura de venta 62: ningún tipo de impuesto tiene el I.V.A. del 21 %.", nullptr},
        {"Ingresos", "1", "1", "No se puede traspasar el ingreso 1: la cuenta \"Subcuenta Tesorería:\" está vacía.",
         [](CuentasContables& c) { c.tesoreria = QStringLiteral(" "); }},
        {"Facturas de Venta", "57", "57",
         "No se puede traspasar la factura de venta 57: la cuenta de la subcuenta está vacía.",
         [](CuentasContables& c) { c.clientes = QString(); }},
    };
    for (int i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        CuentasContables guardadas = cuentas;
        if (c.cambia)
            c.cambia(cuentas);
        QString texto;
        prueba::error_de([&] { exporta(c.fuente, c.desde, c.hasta); }, &texto);
        cuentas = guardadas;
        EXPECT_EQ(texto, c.mensaje) << i;
        EXPECT_EQ(prueba::foto_carpeta(enlace), antes) << i;
    }
    const QVariantMap h = primera_fila(QStringLiteral("SELECT Documento FROM [Cabecera Facturas de Venta] WHERE Numero = 61"));
    EXPECT_EQ(h.value(QStringLiteral("Documento")).toString(), QString());
    QString texto;
    prueba::error_de([&] { exporta_contable(base_datos(), PeticionContable{QStringLiteral("Ingresos"), QStringLiteral("1"), QStringLiteral("1"),
                                                        carpeta.fichero(QStringLiteral("no_esta")), cuentas}); }, &texto);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No existe la carpeta de enlace"))) << texto.toStdString();
}

TEST_F(ExportacionContable, AFailedRunLeavesTheEarlierFilesAndMarksAsTheyWere)
{
    factura(QStringLiteral("Facturas de Venta"), 57, 2, {{100.0, 16.0}});
    factura(QStringLiteral("Facturas de Venta"), 58, 2, {{10.0, 16.0}}, m({{"Documento", "Facturado del albarán 3"}}));
    ASSERT_EQ(exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("57"), QStringLiteral("57")), 1);
    const QString xdiario = QDir(enlace).filePath(QStringLiteral("XDIARIO.DBF"));
    const QByteArray antes = prueba::huella(xdiario);
    // The new sub-account file cannot be put in place: the disk refuses its rename.
    falla_cambios_de_fichero([](const QString& de, const QString&) {
        return QFileInfo(de).fileName().startsWith(QLatin1String(".XSUBCTA.DBF."));
    });
    QString texto;
    prueba::error_de([&] { exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("57"), QStringLiteral("58")); }, &texto);
    falla_cambios_de_fichero({});
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No se ha podido escribir el fichero"))) << texto.toStdString();
    EXPECT_EQ(prueba::huella(xdiario), antes);
    EXPECT_EQ(QDir(enlace).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"XDIARIO.DBF", "XSUBCTA.DBF"}));  // no temporary file left
    QVariantMap h = primera_fila(QStringLiteral("SELECT Facturado, Documento FROM [Cabecera Facturas de Venta] WHERE Numero = 58"));
    EXPECT_EQ(h.value(QStringLiteral("Documento")).toString(), QStringLiteral("Facturado del albarán 3"));
    EXPECT_EQ(h.value(QStringLiteral("Facturado")).toInt(), 0);

    // Once the file can be written, the earlier mark stays and the export's is added, once.
    ASSERT_EQ(exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("57"), QStringLiteral("58")), 2);
    ASSERT_EQ(exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("57"), QStringLiteral("58")), 2);
    h = primera_fila(QStringLiteral("SELECT Facturado, Documento FROM [Cabecera Facturas de Venta] WHERE Numero = 58"));
    EXPECT_EQ(h.value(QStringLiteral("Documento")).toString(),
              QStringLiteral("Facturado del albarán 3; En ContaPlus con fecha 15-03-2004"));
    EXPECT_NE(h.value(QStringLiteral("Facturado")).toInt(), 0);
}

// An earlier pair over other customers: invoice 57 exported, then invoice 58 alone, whose customer
// and rate the earlier sub-accounts lack (and the new ones lack 57's customer).
class ExportacionSustituida : public ExportacionContable {
protected:
    void SetUp() override
    {
        ExportacionContable::SetUp();
        factura(QStringLiteral("Facturas de Venta"), 57, 2, {{100.0, 16.0}});
        inserta_parte(QStringLiteral("Clientes"), 13, QStringLiteral("Otro Cliente"));
        factura(QStringLiteral("Facturas de Venta"), 58, 2, {{10.0, 7.0}}, m({{"Cliente", 13}}));
        exporta_anterior();
    }
    void TearDown() override
    {
        falla_cambios_de_fichero({});
        ExportacionContable::TearDown();
    }

    // Back to the earlier pair, invoice 58 unmarked.
    void exporta_anterior()
    {
        ASSERT_EQ(exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("57"), QStringLiteral("57")), 1);
        ejecuta(base_datos(), QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET Facturado = 0, Documento = NULL "
                                             "WHERE Numero = 58"));
    }
    int exporta_58(const std::function<void(PasoContable)>& trasPaso = {})
    {
        return exporta_contable(base_datos(),
                                PeticionContable{QStringLiteral("Facturas de Venta"), QStringLiteral("58"),
                                                 QStringLiteral("58"), enlace, cuentas},
                                trasPaso);
    }

    // Which run a file of the link folder holds: "anterior" (57), "nuevo" (58), "" when it is not there.
    QString cual(const char* nombre, const char* campo) const
    {
        const QString ruta = QDir(enlace).filePath(QString::fromLatin1(nombre));
        if (!QFile::exists(ruta))
            return {};
        const QList<QVariantMap> f = filas_dbase(ruta);
        if (f.isEmpty())
            return QStringLiteral("vacío");
        const QString primera = f.first().value(QString::fromLatin1(campo)).toString();
        return primera == QLatin1String("Fac.57") || primera == QLatin1String("4300012") ? QStringLiteral("anterior")
               : primera == QLatin1String("Fac.58") || primera == QLatin1String("4300013") ? QStringLiteral("nuevo")
                                                                                            : primera;
    }
    QString diario_en_sitio() const { return cual("XDIARIO.DBF", "DOCUMENTO"); }
    QString subcuentas_en_sitio() const { return cual("XSUBCTA.DBF", "COD"); }

    // Every account the journal present books to or against is a row of the sub-accounts present.
    QStringList subcuentas_que_faltan() const
    {
        if (diario_en_sitio().isEmpty())
            return {};
        QSet<QString> cods;
        if (!subcuentas_en_sitio().isEmpty())
            for (const QVariantMap& s : subcuentas())
                cods.insert(s.value(QStringLiteral("COD")).toString());
        QStringList faltan;
        for (const QVariantMap& d : diario())
            for (const char* campo : {"SUBCTA", "CONTRA"})
                if (!cods.contains(d.value(QString::fromLatin1(campo)).toString()))
                    faltan << d.value(QString::fromLatin1(campo)).toString();
        return faltan;
    }
    bool marcada(int numero)
    {
        return primera_fila(QStringLiteral("SELECT Documento FROM [Cabecera Facturas de Venta] WHERE Numero = %1").arg(numero))
                   .value(QStringLiteral("Documento")).toString() == QLatin1String("En ContaPlus con fecha 15-03-2004");
    }
    // The folder's hidden files, a writer's temporary shown with "XXXXXX" for its six letters or digits.
    QStringList ocultos() const
    {
        QStringList r;
        for (QString t : QDir(enlace).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden, QDir::Name)) {
            if (!t.endsWith(QLatin1String(".anterior.DBF")))
                t = t.chopped(6) + QStringLiteral("XXXXXX");
            r << t;
        }
        r.sort();
        return r;
    }
    // What must hold wherever a run stopped: no journal beside sub-accounts that lack its
    // accounts, the earlier invoice still marked, and invoice 58 marked only beside its journal.
    void comprueba_coherente()
    {
        EXPECT_EQ(subcuentas_que_faltan(), QStringList()) << "diario " << diario_en_sitio().toStdString()
                                                          << ", subcuentas " << subcuentas_en_sitio().toStdString();
        EXPECT_TRUE(marcada(57));
        if (marcada(58))
            EXPECT_EQ(diario_en_sitio(), QStringLiteral("nuevo"));
        if (diario_en_sitio() == QLatin1String("anterior"))
            EXPECT_FALSE(marcada(58));
    }
    // The next run puts both new files in place and leaves nothing of the stopped one.
    void comprueba_siguiente()
    {
        ASSERT_EQ(exporta_58(), 1);
        EXPECT_EQ(diario_en_sitio(), QStringLiteral("nuevo"));
        EXPECT_EQ(subcuentas_en_sitio(), QStringLiteral("nuevo"));
        EXPECT_EQ(subcuentas_que_faltan(), QStringList());
        EXPECT_TRUE(marcada(58));
        EXPECT_EQ(QDir(enlace).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"XDIARIO.DBF", "XSUBCTA.DBF"}));
        EXPECT_EQ(QDir(carpeta.ruta()).entryList({QStringLiteral(".contable-*")}, QDir::AllEntries | QDir::Hidden),
                  QStringList());
    }
};

// The accounting program may import the link folder at any moment: a run killed at any step
// leaves there the earlier pair, the new pair or the new sub-accounts with no journal, and what
// the next run mends: kept files beside a journal in place go, with none they go back.
TEST_F(ExportacionSustituida, ARunKilledAtAnyStepLeavesNoJournalWithoutItsSubAccounts)
{
    const QString empresa = carpeta.fichero(QStringLiteral("01.MDB"));
    struct Caso {
        const char* nombre;
        PasoContable paso;
        const char* diario;      // which journal stands after the kill
        const char* subcuentas;  // which sub-accounts
        bool marcada_58;
        QStringList ocultos;     // left beside the files, for the next run
        const char* recobrado;   // which pair the next run finds once it has mended the folder
    };
    const QString td = QStringLiteral(".XDIARIO.DBF.XXXXXX"), ts = QStringLiteral(".XSUBCTA.DBF.XXXXXX");
    const QString ad = QStringLiteral(".XDIARIO.anterior.DBF"), as = QStringLiteral(".XSUBCTA.anterior.DBF");
    const Caso casos[] = {
        {"ambos escritos junto a su sitio", PasoContable::Escritos, "anterior", "anterior", false, {td, ts}, "anterior"},
        {"diario anterior apartado", PasoContable::DiarioApartado, "", "anterior", false, {td, ad, ts}, "anterior"},
        {"ambos anteriores apartados", PasoContable::SubcuentasApartadas, "", "", false, {td, ad, ts, as}, "anterior"},
        {"subcuentas nuevas puestas, sin diario", PasoContable::SubcuentasPuestas, "", "nuevo", false, {td, ad, as},
         "anterior"},
        // The one instant the marks lag behind the folder: the new pair stands, uncommitted.
        {"ambos nuevos puestos, marcas sin confirmar", PasoContable::DiarioPuesto, "nuevo", "nuevo", false, {ad, as},
         "nuevo"},
        {"marcas confirmadas, anteriores sin quitar", PasoContable::Confirmado, "nuevo", "nuevo", true, {ad, as}, "nuevo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cierra_base_datos();
        prueba::mata_a_medias([&](int senal) {
            abre_base_datos(empresa);
            exporta_58([&](PasoContable p) {
                if (p == c.paso)
                    prueba::llega_al_punto(senal);
            });
        });
        abre_base_datos(empresa);
        EXPECT_EQ(diario_en_sitio(), QString::fromLatin1(c.diario));
        EXPECT_EQ(subcuentas_en_sitio(), QString::fromLatin1(c.subcuentas));
        EXPECT_EQ(marcada(58), c.marcada_58);
        EXPECT_EQ(ocultos(), c.ocultos);
        comprueba_coherente();

        // A next run that mends the folder and then cannot put the journal aside shows what it found.
        falla_cambios_de_fichero([&](const QString& de, const QString& a) {
            return QFileInfo(de).fileName() == QLatin1String("XDIARIO.DBF") && !a.isEmpty();
        });
        EXPECT_NE(prueba::error_de([&] { exporta_58(); }), 0);
        falla_cambios_de_fichero({});
        EXPECT_EQ(diario_en_sitio(), QString::fromLatin1(c.recobrado));
        EXPECT_EQ(subcuentas_en_sitio(), QString::fromLatin1(c.recobrado));
        EXPECT_EQ(ocultos(), QStringList());
        comprueba_coherente();

        comprueba_siguiente();
        exporta_anterior();
    }
}

// A rename or the commit that fails puts the earlier pair back by renames, needing no space; where
// even those fail, the folder still holds no mismatched pair and the message says what it holds.
TEST_F(ExportacionSustituida, AFailedRenameOrCommitPutsTheEarlierPairBackOrSaysWhatTheFolderHolds)
{
    struct Fallo {
        const char* destino;  // the name a rename goes to; "-" and the name for a removal
        int vez;              // the how-manieth such operation of the run
    };
    struct Caso {
        const char* nombre;
        QList<Fallo> fallos;
        bool falla_confirmacion;
        const char* diario;  // which journal stands after the failure
        const char* subcuentas;
        const char* mensaje;  // the end of the message
    };
    const char* restituido = "; se conservan los anteriores.";
    const Caso casos[] = {
        {"apartar el diario", {{".XDIARIO.anterior.DBF", 1}}, false, "anterior", "anterior", restituido},
        {"apartar las subcuentas", {{".XSUBCTA.anterior.DBF", 1}}, false, "anterior", "anterior", restituido},
        {"poner las subcuentas", {{"XSUBCTA.DBF", 1}}, false, "anterior", "anterior", restituido},
        {"poner el diario", {{"XDIARIO.DBF", 1}}, false, "anterior", "anterior", restituido},
        {"confirmar", {}, true, "anterior", "anterior", "cannot commit - no transaction is active"},
        {"confirmar, y quitar el diario nuevo", {{"-XDIARIO.DBF", 1}}, true, "nuevo", "nuevo",
         "no transaction is active.\nLa carpeta de enlace queda con el diario y las subcuentas nuevos, aunque el traspaso no se ha completado; "
         "los anteriores se guardan como \".XDIARIO.anterior.DBF\" y \".XSUBCTA.anterior.DBF\" hasta el próximo traspaso."},
        {"confirmar, y devolver las subcuentas", {{"XSUBCTA.DBF", 2}}, true, "", "nuevo",
         "no transaction is active.\nLa carpeta de enlace queda con las subcuentas nuevas y sin diario; los anteriores se guardan como "
         "\".XDIARIO.anterior.DBF\" y \".XSUBCTA.anterior.DBF\" y el próximo traspaso los devolverá a su sitio."},
        {"confirmar, y devolver el diario", {{"XDIARIO.DBF", 2}}, true, "", "anterior",
         "no transaction is active.\nLa carpeta de enlace queda con las subcuentas anteriores y sin diario; el fichero anterior se guarda como "
         "\".XDIARIO.anterior.DBF\" y el próximo traspaso lo devolverá a su sitio."},
        {"poner el diario, y devolver las subcuentas", {{"XDIARIO.DBF", 1}, {"XSUBCTA.DBF", 2}}, false, "", "nuevo",
         "XDIARIO.DBF\".\nLa carpeta de enlace queda con las subcuentas nuevas y sin diario; los anteriores se guardan como "
         "\".XDIARIO.anterior.DBF\" y \".XSUBCTA.anterior.DBF\" y el próximo traspaso los devolverá a su sitio."},
        {"poner las subcuentas, y devolverlas", {{"XSUBCTA.DBF", 1}, {"XSUBCTA.DBF", 2}}, false, "", "",
         "XSUBCTA.DBF\".\nLa carpeta de enlace queda sin diario ni subcuentas; los anteriores se guardan como "
         "\".XDIARIO.anterior.DBF\" y \".XSUBCTA.anterior.DBF\" y el próximo traspaso los devolverá a su sitio."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QMap<QString, int> veces;
        QList<Fallo> pendientes = c.fallos;
        falla_cambios_de_fichero([&](const QString& de, const QString& a) {
            const QString destino = a.isEmpty() ? QStringLiteral("-") + QFileInfo(de).fileName() : QFileInfo(a).fileName();
            const int vez = ++veces[destino];
            for (const Fallo& f : pendientes)
                if (destino == QLatin1String(f.destino) && vez == f.vez)
                    return true;
            return false;
        });
        QString texto;
        EXPECT_NE(prueba::error_de([&] {
            exporta_58([&](PasoContable p) {
                if (p == PasoContable::DiarioPuesto && c.falla_confirmacion)
                    ejecuta(base_datos(), QStringLiteral("ROLLBACK"));  // the commit then fails
            });
        }, &texto), 0);
        falla_cambios_de_fichero({});
        EXPECT_TRUE(texto.endsWith(QString::fromUtf8(c.mensaje))) << texto.toStdString();
        if (c.falla_confirmacion && !c.fallos.isEmpty())  // the commit's text, then what the folder holds
            EXPECT_EQ(texto, QStringLiteral("cannot commit - ") + QString::fromUtf8(c.mensaje));
        EXPECT_EQ(diario_en_sitio(), QString::fromLatin1(c.diario));
        EXPECT_EQ(subcuentas_en_sitio(), QString::fromLatin1(c.subcuentas));
        EXPECT_FALSE(marcada(58));
        comprueba_coherente();
        for (const QString& t : ocultos())
            EXPECT_TRUE(t.endsWith(QLatin1String(".anterior.DBF"))) << t.toStdString();  // only what was kept

        comprueba_siguiente();
        exporta_anterior();
    }
}

// A folder that a killed run left with a kept journal that cannot go back, because no sub-accounts
// there hold its accounts: the journal stood alone, or beside the sub-accounts of another run
// (what a run killed between its two files could leave before the journal was kept aside), or the
// files were moved by hand. The next run, of any range, ends as a run never killed would: the
// journal stays kept until the run's own pair is in place and goes then, and the temporaries of
// the killed run go from both folders first. A run that fails meanwhile leaves the folder as it
// found it, the kept journal still aside.
TEST_F(ExportacionSustituida, AKeptJournalThatCannotGoBackStopsNoLaterRunOfAnyRange)
{
    const QString empresa = carpeta.fichero(QStringLiteral("01.MDB"));
    const QDir d(enlace);
    const QString xdiario = d.filePath(QStringLiteral("XDIARIO.DBF")), xsubcta = d.filePath(QStringLiteral("XSUBCTA.DBF"));
    // The new journal beside the earlier sub-accounts.
    auto desparejado = [&] {
        const QByteArray anteriores = bytes(xsubcta);
        ASSERT_EQ(exporta_58(), 1);
        ejecuta(base_datos(), QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET Facturado = 0, Documento = NULL "
                                             "WHERE Numero = 58"));
        ASSERT_TRUE(QFile::remove(xsubcta));
        prueba::escribe_fichero(xsubcta, anteriores);
    };
    enum class Antes { DiarioSolo, Desparejado, MovidosAMano };
    struct Caso {
        const char* nombre;
        Antes antes;
        std::optional<PasoContable> muerto;  // the step the run of invoice 58 was killed after
        bool falla_uno;                       // a run whose commit fails comes first
        const char* desde;                    // the range of the next run
        const char* hasta;
        QStringList documentos;               // what its journal then holds
    };
    const Caso casos[] = {
        {"diario solo, apartado", Antes::DiarioSolo, PasoContable::DiarioApartado, false, "58", "58", {"Fac.58"}},
        {"diario solo, subcuentas nuevas puestas", Antes::DiarioSolo, PasoContable::SubcuentasPuestas, true, "57", "58",
         {"Fac.57", "Fac.58"}},
        {"desparejados, diario apartado", Antes::Desparejado, PasoContable::DiarioApartado, false, "57", "57", {"Fac.57"}},
        {"desparejados, ambos apartados", Antes::Desparejado, PasoContable::SubcuentasApartadas, true, "58", "58",
         {"Fac.58"}},
        {"desparejados, subcuentas nuevas puestas", Antes::Desparejado, PasoContable::SubcuentasPuestas, false, "57",
         "58", {"Fac.57", "Fac.58"}},
        {"movidos a mano", Antes::MovidosAMano, std::nullopt, false, "57", "57", {"Fac.57"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        switch (c.antes) {
        case Antes::DiarioSolo: ASSERT_TRUE(QFile::remove(xsubcta)); break;
        case Antes::Desparejado: desparejado(); break;
        case Antes::MovidosAMano:
            ASSERT_TRUE(QFile::rename(xdiario, d.filePath(QStringLiteral(".XDIARIO.anterior.DBF"))));
            ASSERT_TRUE(QFile::remove(xsubcta));
            break;
        }
        if (c.muerto) {
            cierra_base_datos();
            prueba::mata_a_medias([&](int senal) {
                abre_base_datos(empresa);
                exporta_58([&](PasoContable p) {
                    if (p == *c.muerto)
                        prueba::llega_al_punto(senal);
                });
            });
            abre_base_datos(empresa);
            // Its temporaries in both folders.
            EXPECT_EQ(QDir(carpeta.ruta()).entryList({QStringLiteral(".contable-*")}, QDir::Dirs | QDir::Hidden).size(), 1);
            EXPECT_TRUE(ocultos().contains(QStringLiteral(".XDIARIO.DBF.XXXXXX"))) << ocultos().join(' ').toStdString();
        }
        EXPECT_TRUE(ocultos().contains(QStringLiteral(".XDIARIO.anterior.DBF")));
        EXPECT_EQ(diario_en_sitio(), QString());
        comprueba_coherente();

        if (c.falla_uno) {
            // What the run finds once it has mended the folder: the killed run's temporaries
            // gone, kept sub-accounts back in their place.
            QStringList antes;
            const QString as = QStringLiteral(".XSUBCTA.anterior.DBF "), s = QStringLiteral("XSUBCTA.DBF ");
            const QStringList foto = prueba::foto_carpeta(enlace);
            const bool vuelven = foto.filter(as).size() == 1;
            for (const QString& l : foto)
                if (!l.contains(QLatin1String(".DBF.")) && !(vuelven && l.startsWith(s)))
                    antes << (l.startsWith(as) ? s + l.mid(as.size()) : l);
            antes.sort();
            QString texto;
            EXPECT_NE(prueba::error_de([&] {
                exporta_58([&](PasoContable p) {
                    if (p == PasoContable::DiarioPuesto)
                        ejecuta(base_datos(), QStringLiteral("ROLLBACK"));  // the commit then fails
                });
            }, &texto), 0);
            EXPECT_TRUE(texto.endsWith(QStringLiteral("no transaction is active"))) << texto.toStdString();
            EXPECT_EQ(prueba::foto_carpeta(enlace), antes);
            EXPECT_FALSE(marcada(58));
        }

        QString texto;
        int registros = 0;
        EXPECT_EQ(prueba::error_de([&] {
            registros = exporta(QStringLiteral("Facturas de Venta"), QString::fromLatin1(c.desde), QString::fromLatin1(c.hasta));
        }, &texto), 0) << texto.toStdString();
        EXPECT_EQ(registros, c.documentos.size());
        QStringList documentos;
        for (const QVariantMap& f : diario())
            documentos << f.value(QStringLiteral("DOCUMENTO")).toString();
        documentos.removeDuplicates();
        EXPECT_EQ(documentos, c.documentos);
        EXPECT_EQ(subcuentas_que_faltan(), QStringList());
        EXPECT_EQ(QDir(enlace).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"XDIARIO.DBF", "XSUBCTA.DBF"}));
        EXPECT_EQ(QDir(carpeta.ruta()).entryList({QStringLiteral(".contable-*")}, QDir::AllEntries | QDir::Hidden),
                  QStringList());
        for (const QString& f : c.documentos)
            EXPECT_TRUE(marcada(f.mid(4).toInt())) << f.toStdString();

        exporta_anterior();
    }
}

// While it lives, whoever opens one of the pipes at these paths to read it finds a writer at once
// and then an empty pipe, instead of waiting for ever; that it happened is kept.
class VigiaTuberias {
public:
    explicit VigiaTuberias(const QStringList& rutas)
    {
        for (const QString& r : rutas)
            rutas_ << QFile::encodeName(r);
        hilo_ = std::thread([this] { vigila(); });
    }
    ~VigiaTuberias()
    {
        fin_ = true;
        hilo_.join();
    }
    bool abierta() const { return abierta_; }

private:
    void vigila()
    {
        while (!fin_) {
            for (const QByteArray& r : rutas_) {
                struct stat st {};
                if (::lstat(r.constData(), &st) != 0 || !S_ISFIFO(st.st_mode))
                    continue;
                const int fd = ::open(r.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // fails while nobody reads
                if (fd >= 0) {
                    abierta_ = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    QList<QByteArray> rutas_;
    std::atomic<bool> fin_{false}, abierta_{false};
    std::thread hilo_;
};

// Under the names of the two files and of the kept ones only a regular file is opened, renamed or
// removed. Anything else there, even where a killed run's kept journal waits to go back, stops
// the run before it opens it, naming it, with nothing changed; once it is taken away, the next
// run ends whole.
TEST_F(ExportacionSustituida, ANameOfTheFolderTakenByAPipeOrAnythingButAFileStopsTheRunUnopened)
{
    const QDir d(enlace);
    const QStringList nombres{"XDIARIO.DBF", "XSUBCTA.DBF", ".XDIARIO.anterior.DBF", ".XSUBCTA.anterior.DBF"};
    QStringList rutas;
    for (const QString& n : nombres)
        rutas << d.filePath(n);
    const QString fuera = carpeta.fichero(QStringLiteral("fuera.DBF"));
    prueba::escribe_fichero(fuera, bytes(d.filePath(QStringLiteral("XSUBCTA.DBF"))));
    const QByteArray huella_fuera = prueba::huella(fuera);
    enum class Cosa { Tuberia, Zocalo, Carpeta, Enlace };
    const char* const nombres_cosas[] = {"tubería", "zócalo", "carpeta", "enlace"};
    for (const QString& nombre : nombres) {
        for (const Cosa cosa : {Cosa::Tuberia, Cosa::Zocalo, Cosa::Carpeta, Cosa::Enlace}) {
            SCOPED_TRACE(nombre.toStdString() + ": " + nombres_cosas[int(cosa)]);
            // As a run killed once it had kept the earlier journal aside leaves the folder; then
            // the thing takes the name.
            const QString ruta = d.filePath(nombre);
            ASSERT_TRUE(QFile::rename(d.filePath(QStringLiteral("XDIARIO.DBF")), d.filePath(QStringLiteral(".XDIARIO.anterior.DBF"))));
            QFile::remove(ruta);
            int zocalo = -1;
            switch (cosa) {
            case Cosa::Tuberia: ASSERT_EQ(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0); break;
            case Cosa::Zocalo: zocalo = prueba::crea_zocalo(ruta); break;
            case Cosa::Carpeta: ASSERT_TRUE(d.mkpath(nombre + QStringLiteral("/dentro"))); break;
            case Cosa::Enlace: ASSERT_TRUE(QFile::link(fuera, ruta)); break;
            }
            const QStringList antes = prueba::foto_carpeta(enlace);
            QString texto;
            bool abierta = false;
            {
                VigiaTuberias vigia(rutas);
                prueba::error_de([&] { exporta_58(); }, &texto);
                abierta = vigia.abierta();
            }
            EXPECT_FALSE(abierta) << "se ha abierto la tubería";
            EXPECT_EQ(texto, QStringLiteral("En la carpeta de enlace, \"%1\" no es un fichero: retírelo y vuelva a intentarlo.")
                                 .arg(nombre));
            EXPECT_EQ(prueba::foto_carpeta(enlace), antes);
            EXPECT_EQ(prueba::huella(fuera), huella_fuera);  // a link's file untouched too
            EXPECT_FALSE(marcada(58));

            if (zocalo >= 0)
                ::close(zocalo);
            if (cosa == Cosa::Carpeta)
                ASSERT_TRUE(QDir(ruta).removeRecursively());
            else
                ASSERT_EQ(::unlink(QFile::encodeName(ruta).constData()), 0);
            comprueba_siguiente();
            exporta_anterior();
        }
    }
}

// Another instance holds the link folder while it rearranges it: this one waits as a write waits
// for a busy company, with the window painted meanwhile, then says so and changes nothing.
TEST_F(ExportacionSustituida, AFolderHeldByAnotherInstanceIsToldAfterTheBusyWaitWithNothingChanged)
{
    prueba::EsperaCorta corta;
    const QStringList antes = prueba::foto_carpeta(enlace);
    prueba::mata_a_medias(
        [&](int senal) {
            const CarpetaRetenida retenida(enlace, 0);
            prueba::llega_al_punto(senal);
        },
        [&] {
            bool pintada = false;
            QTimer::singleShot(0, [&] { pintada = true; });
            QString texto;
            EXPECT_NE(prueba::error_de([&] { exporta_58(); }, &texto), 0);
            EXPECT_EQ(texto, QStringLiteral("Otra exportación a la carpeta de enlace \"%1\" está en curso. Espere a que "
                                            "termine y vuelva a intentarlo.")
                                 .arg(QDir::toNativeSeparators(enlace)));
            EXPECT_TRUE(pintada);
            EXPECT_EQ(prueba::foto_carpeta(enlace), antes);
            EXPECT_FALSE(marcada(58));
        });
    // The hold went with the instance.
    comprueba_siguiente();
}

// A holder killed while a run waits for it leaves what it held: the folder where it filled its
// tables (the customers' NIF and addresses), its lock file and its temporaries, which the
// waiting run's cleaning had to leave. Once the hold is its own, that run removes them, as any
// run removes a killed one's.
TEST_F(ExportacionSustituida, ARunThatWaitedForAKilledHolderRemovesWhatItLeft)
{
    const QString empresa = carpeta.fichero(QStringLiteral("01.MDB"));
    auto restos = [&] {
        return QDir(carpeta.ruta()).entryList({QStringLiteral(".contable-*")}, QDir::AllEntries | QDir::Hidden, QDir::Name);
    };
    int orden[2];
    ASSERT_EQ(::pipe(orden), 0);
    cierra_base_datos();
    prueba::mata_a_medias(
        [&](int senal) {
            ::close(orden[1]);
            abre_base_datos(empresa);
            exporta_58([&](PasoContable p) {
                if (p != PasoContable::Escritos)
                    return;
                // Holding the folder, both tables written: killed once the other run waits.
                (void)::write(senal, "x", 1);
                char c = 0;
                (void)::read(orden[0], &c, 1);
                ::kill(::getpid(), SIGKILL);
            });
        },
        [&] {
            ::close(orden[0]);
            bool abierta = true;
            auto mata = [&] {
                if (abierta)
                    ::close(orden[1]);
                abierta = false;
            };
            const QStringList suyos = restos();
            EXPECT_EQ(suyos.size(), 2) << suyos.join(' ').toStdString();  // its folder and lock file
            abre_base_datos(empresa);
            const QObject contexto;  // a timer the wait never ran goes with it
            QTimer::singleShot(0, &contexto, mata);  // run by the wait for the folder
            QString texto;
            int n = 0;
            EXPECT_EQ(prueba::error_de([&] { n = exporta_58(); }, &texto), 0) << texto.toStdString();
            EXPECT_EQ(n, 1);
            mata();
        });
    EXPECT_EQ(restos(), QStringList());
    EXPECT_EQ(QDir(enlace).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"XDIARIO.DBF", "XSUBCTA.DBF"}));
    EXPECT_EQ(diario_en_sitio(), QStringLiteral("nuevo"));
    EXPECT_EQ(subcuentas_en_sitio(), QStringLiteral("nuevo"));
    EXPECT_TRUE(marcada(58));
}

// A damaged dBASE file where a run reads one: as either template in the data folder, as a killed
// run's kept journal, or as its kept sub-accounts beside its kept journal. Each run is made in a
// process of its own and ends within a bound, never by a crash. A damaged template stops it
// naming the file, with nothing written or marked; a kept file that is no sound table cannot go
// back: the journal stays aside until the run's own pair is in place, and goes then.
TEST_F(ExportacionSustituida, ADamagedDbaseFileIsToldOrSetAsideNeverACrashOrARunWithoutEnd)
{
    const QString empresa = carpeta.fichero(QStringLiteral("01.MDB"));
    const QDir d(enlace);
    const QString xdiario = d.filePath(QStringLiteral("XDIARIO.DBF")), xsubcta = d.filePath(QStringLiteral("XSUBCTA.DBF"));
    const QString diario_apartado = d.filePath(QStringLiteral(".XDIARIO.anterior.DBF"));
    const QString subcuentas_apartadas = d.filePath(QStringLiteral(".XSUBCTA.anterior.DBF"));
    struct Danado {
        QString nombre;
        QByteArray bytes;
    };
    QList<Danado> danados;
    for (const int talla : {1, 31, 33, 100, 3000, 70000})
        for (quint32 semilla = 1; semilla <= 8; ++semilla)
            danados.append({QStringLiteral("%1 bytes al azar, semilla %2").arg(talla).arg(semilla),
                            prueba::bytes_al_azar(talla, semilla)});
    danados.append({QStringLiteral("un texto"), QByteArray("Esto no es una tabla.\r\n")});
    // A real table, the earlier journal (3 rows, 16 fields), cut short or claiming rows it lacks.
    const QByteArray real = bytes(xdiario);
    ASSERT_GT(real.size(), 32 + 16 * 32 + 1);
    danados.append({QStringLiteral("cortada en la cabecera"), real.left(20)});
    danados.append({QStringLiteral("cortada en los campos"), real.left(32 + 5 * 32 + 7)});
    danados.append({QStringLiteral("cortada en las filas"), real.left(real.size() - 10)});
    QByteArray de_mas = real;
    for (int i = 0; i < 4; ++i)
        de_mas[4 + i] = char((1292765177u >> (8 * i)) & 0xFF);
    danados.append({QStringLiteral("con más filas de las que tiene"), de_mas});

    enum class Sitio { PlantillaDiario, PlantillaSubcuentas, DiarioApartado, SubcuentasApartadas };
    const char* const sitios[] = {"plantilla del diario", "plantilla de las subcuentas", "diario apartado",
                                  "subcuentas apartadas junto al diario apartado"};
    for (const Danado& danado : danados) {
        for (const Sitio sitio : {Sitio::PlantillaDiario, Sitio::PlantillaSubcuentas, Sitio::DiarioApartado,
                                  Sitio::SubcuentasApartadas}) {
            SCOPED_TRACE(danado.nombre.toStdString() + ", " + sitios[int(sitio)]);
            const bool plantilla = sitio == Sitio::PlantillaDiario || sitio == Sitio::PlantillaSubcuentas;
            QString ruta;
            switch (sitio) {
            case Sitio::PlantillaDiario: ruta = carpeta.fichero(QStringLiteral("XDIARIO.DBF")); break;
            case Sitio::PlantillaSubcuentas: ruta = carpeta.fichero(QStringLiteral("XSUBCTA.DBF")); break;
            case Sitio::DiarioApartado:
                // As a run killed once it had kept the earlier journal aside leaves the folder.
                ASSERT_TRUE(QFile::remove(xdiario));
                ruta = diario_apartado;
                break;
            case Sitio::SubcuentasApartadas:
                // Killed once it had kept both aside.
                ASSERT_TRUE(QFile::rename(xdiario, diario_apartado));
                ASSERT_TRUE(QFile::remove(xsubcta));
                ruta = subcuentas_apartadas;
                break;
            }
            prueba::escribe_fichero(ruta, danado.bytes);
            const QStringList antes = prueba::foto_carpeta(enlace);

            cierra_base_datos();
            const prueba::SalidaHijo salida = prueba::en_proceso_hijo(
                [&] {
                    abre_base_datos(empresa);
                    QString texto;
                    int n = 0;
                    return prueba::error_de([&] { n = exporta_58(); }, &texto) != 0 ? texto.toUtf8() : QByteArray::number(n);
                },
                std::chrono::seconds(30));
            abre_base_datos(empresa);
            EXPECT_TRUE(salida.terminado) << salida.fallo.toStdString();
            const QString texto = QString::fromUtf8(salida.texto);
            if (plantilla) {
                EXPECT_EQ(texto, QStringLiteral("La tabla \"%1\" de la carpeta de datos está dañada: cópiela de nuevo desde "
                                                "ContaPlus y vuelva a intentarlo.")
                                     .arg(QDir::toNativeSeparators(ruta)));
                EXPECT_EQ(prueba::foto_carpeta(enlace), antes);
                EXPECT_FALSE(marcada(58));
            } else {
                EXPECT_EQ(texto, QStringLiteral("1"));
                // Read back only once the run has put its own pair there.
                if (texto == QLatin1String("1")) {
                    EXPECT_EQ(d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                              (QStringList{"XDIARIO.DBF", "XSUBCTA.DBF"}));
                    EXPECT_EQ(diario_en_sitio(), QStringLiteral("nuevo"));
                    EXPECT_EQ(subcuentas_en_sitio(), QStringLiteral("nuevo"));
                    EXPECT_TRUE(marcada(58));
                }
            }
            EXPECT_EQ(QDir(carpeta.ruta()).entryList({QStringLiteral(".contable-*")}, QDir::AllEntries | QDir::Hidden),
                      QStringList());
            // The next case starts from the earlier pair, whatever this one left.
            QFile::remove(carpeta.fichero(QStringLiteral("XDIARIO.DBF")));
            QFile::remove(carpeta.fichero(QStringLiteral("XSUBCTA.DBF")));
            QFile::remove(diario_apartado);
            QFile::remove(subcuentas_apartadas);
            exporta_anterior();
        }
    }
}

TEST_F(ExportacionContable, ATemplateInTheDataFolderGivesItsLayoutAndMustHoldEveryField)
{
    factura(QStringLiteral("Facturas de Venta"), 57, 2, {{100.0, 16.0}});
    QList<CampoDbase> campos = campos_diario_contable();
    campos[6].ancho = 40;                                    // CONCEPTO wider
    campos.append(CampoDbase{QStringLiteral("NOCONV"), 'L', 1, 0});  // a field the export leaves empty
    TablaDbase::crea(carpeta.fichero(QStringLiteral("XDIARIO.DBF")), campos).cierra();
    ASSERT_EQ(exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("57"), QStringLiteral("57")), 1);
    EXPECT_EQ(campos_dbase(QDir(enlace).filePath(QStringLiteral("XDIARIO.DBF"))), campos);
    EXPECT_EQ(diario().size(), 3);
    EXPECT_EQ(diario()[0].value(QStringLiteral("NOCONV")), QVariant());

    campos.removeAt(3);  // no CONTRA
    TablaDbase::crea(carpeta.fichero(QStringLiteral("XDIARIO.DBF")), campos).cierra();
    const QByteArray antes = prueba::huella(QDir(enlace).filePath(QStringLiteral("XDIARIO.DBF")));
    QString texto;
    prueba::error_de([&] { exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("57"), QStringLiteral("57")); }, &texto);
    EXPECT_TRUE(texto.endsWith(QStringLiteral("no tiene el campo CONTRA."))) << texto.toStdString();
    EXPECT_EQ(prueba::huella(QDir(enlace).filePath(QStringLiteral("XDIARIO.DBF"))), antes);
}

TEST_F(ExportacionContable, NumberFieldsTakeAPointOnASpanishDesktopAsInTheCLocale)
{
    factura(QStringLiteral("Facturas de Venta"), 57, 2, {{100.0, 16.0, 4.0}});
    ASSERT_EQ(exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("57"), QStringLiteral("57")), 1);
    const QString xdiario = QDir(enlace).filePath(QStringLiteral("XDIARIO.DBF"));
    const QString xsubcta = QDir(enlace).filePath(QStringLiteral("XSUBCTA.DBF"));
    const QByteArray diario_c = bytes(xdiario);
    const QByteArray subcuentas_c = bytes(xsubcta);
    // The customer's row: 19966 pesetas and 120 euros to the debit, right-aligned in 16.
    EXPECT_TRUE(diario_c.contains("        19966.00")) << diario_c.toStdString();
    EXPECT_TRUE(diario_c.contains("          120.00"));
    EXPECT_TRUE(diario_c.contains("16.00 4.00"));  // IVA and RECEQUIV, N(5,2) each

    prueba::LocaleEspanol es;
    ASSERT_TRUE(es.puesto());
    ASSERT_EQ(exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("57"), QStringLiteral("57")), 1);
    EXPECT_EQ(bytes(xdiario), diario_c);
    EXPECT_EQ(bytes(xsubcta), subcuentas_c);
    // Read back under that locale too.
    const QList<QVariantMap> d = diario();
    ASSERT_EQ(d.size(), 4);
    espera(d[0], m({{"PTADEBE", 19966}, {"EURODEBE", 120.0}}), QStringLiteral("cliente"));
    espera(d[2], m({{"IVA", 16.0}, {"RECEQUIV", 4.0}, {"BASEEURO", 100.0}}), QStringLiteral("IVA"));
}

TEST_F(ExportacionContable, BothFilesArePrivateToTheirOwnerInTheLinkAndTheDataFolder)
{
    factura(QStringLiteral("Facturas de Venta"), 57, 2, {{100.0, 16.0}});
    for (const bool al_enlace : {true, false}) {
        const QString destino = al_enlace ? enlace : carpeta.ruta();
        const QString guardado = enlace;
        if (!al_enlace)
            enlace = QString();  // no link folder: the tables stay in the data folder
        const mode_t mascara = ::umask(022);
        const int n = exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("57"), QStringLiteral("57"));
        ::umask(mascara);
        enlace = guardado;
        ASSERT_EQ(n, 1);
        for (const char* nombre : {"XDIARIO.DBF", "XSUBCTA.DBF"}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(QDir(destino).filePath(QString::fromLatin1(nombre))).constData(), &st), 0)
                << nombre;
            EXPECT_EQ(st.st_mode & 07777, 0600u) << nombre << (al_enlace ? " link folder" : " data folder");
        }
    }
}

TEST_F(ExportacionContable, TheNextRunRemovesTheTemporariesAKilledRunLeftButNotARunningOnes)
{
    factura(QStringLiteral("Facturas de Venta"), 57, 2, {{100.0, 16.0}});
    auto deja = [&](const char* nombre) {
        QFile f(QDir(enlace).filePath(QString::fromLatin1(nombre)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("medio diario");
    };
    deja(".XDIARIO.DBF.a1B2c3");
    deja(".XSUBCTA.DBF.Zz9yY8");
    deja(".XDIARIO.DBF.enUso1");
    deja(".XDIARIO.DBF.otro");  // not a name the writer makes
    deja(".OTRO.DBF.a1B2c3");   // another file's
    // The folder where a killed run was filling the tables, in the data folder.
    ASSERT_TRUE(QDir(carpeta.ruta()).mkpath(QStringLiteral(".contable-k1ll3d")));
    QFile dejada(carpeta.fichero(QStringLiteral(".contable-k1ll3d/XSUBCTA.dbf")));
    ASSERT_TRUE(dejada.open(QIODevice::WriteOnly));
    dejada.write("B12345678");
    dejada.close();
    // One is being written by another instance, which holds it.
    const int fd = ::open(QFile::encodeName(QDir(enlace).filePath(QStringLiteral(".XDIARIO.DBF.enUso1"))).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    const int n = exporta(QStringLiteral("Facturas de Venta"), QStringLiteral("57"), QStringLiteral("57"));
    ::close(fd);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(QDir(enlace).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{".OTRO.DBF.a1B2c3", ".XDIARIO.DBF.enUso1", ".XDIARIO.DBF.otro", "XDIARIO.DBF", "XSUBCTA.DBF"}));
    EXPECT_EQ(QDir(carpeta.ruta()).entryList({QStringLiteral(".contable-*")}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}

TEST_F(ExportacionContable, TheWindowsDescriptionNamesTheRecordsDateAmountAndParty)
{
    vp().MonedaPrincipal = 2;
    factura(QStringLiteral("Facturas de Venta"), 57, 2, {{100.0, 16.0}});
    inserta(QStringLiteral("Pagos a Proveedores"),
            m({{"Numero Pago", 7}, {"Proveedor", 99}, {"Vencimiento", QDate(2004, 3, 20)}, {"Importe", 120.5}, {"Moneda", 2}}));
    inserta(QStringLiteral("Gastos"), m({{"Numero Gasto", 3}, {"Fecha", QDate(2004, 1, 2)}, {"Importe", 5.0}, {"Causante", "Luz"}}));
    struct Caso {
        const char* fuente;
        int numero;
        QString texto;
    };
    const QList<Caso> casos{
        {"Facturas de Venta", 57, QStringLiteral("Fecha: 15-03-2004 Total: 116,00 Cliente: 12 - Ñandú Comercial de Ultramarinos y Coloniales")},
        {"Facturas de Venta", 58, QStringLiteral("Fecha:  Total: 0,00 Cliente: 0 -  ¡¡ NO EXISTE !! ")},
        {"Pagos a Proveedores", 7, QStringLiteral("Vcto: 20-03-2004 Importe: 120,50 Proveedor: 99 -  ¡¡ NO EXISTE !! ")},
        {"Gastos", 3, QStringLiteral("Fecha: 02-01-2004 Importe: 5,00 Causante: Luz")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(descripcion_contable(base_datos(), QString::fromLatin1(c.fuente), c.numero), c.texto) << c.fuente;
}

}  // namespace
}  // namespace tpv

// The bank direct-debit file: every record against one laid out by hand, field by field, from
// the format's tables; the other currency converted; each receipt the format has no room for
// refused by number; and the file put in place only whole, private to its owner.
#include "rules/etiquetas_banco/norma19.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "support/empresa_prueba.h"
#include "support/locale_espanol.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>


namespace tpv {
namespace {

QByteArray sp(int n)
{
    return QByteArray(n, ' ');
}

// The lines of a file as the test expects them, each checked to be 162 bytes, joined by CR LF.
QByteArray fichero(const QList<QByteArray>& lineas)
{
    QByteArray r;
    for (const QByteArray& l : lineas) {
        EXPECT_EQ(l.size(), 162) << l.constData();
        r += l + "\r\n";
    }
    return r;
}

class Norma19 : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        VariablesPublicas& v = vp();
        v.MonedaPrincipal = 2;
        v.DecimalesEuros = 2;
        v.DecimalesPesetas = 0;
        v.RelacionMonedas = 166.386f;
        // "Papelería Núñez, S.L." with its accents: Windows-1252 keeps each in one byte.
        inserta(QStringLiteral("Datos Empresa"), {{QStringLiteral("Nombre"), QStringLiteral("Papelería Núñez, S.L.")},
                                                  {QStringLiteral("NIF"), QStringLiteral("B12345678")}});
    }

    static void recibo(int numero, int cliente, double importe, int moneda, const QString& estado,
                       const QVariantMap& otros = {})
    {
        QVariantMap v = otros;
        v.insert(QStringLiteral("Numero Recibo"), numero);
        v.insert(QStringLiteral("Cliente"), cliente);
        v.insert(QStringLiteral("Importe"), importe);
        v.insert(QStringLiteral("Moneda"), moneda);
        if (!estado.isNull())
            v.insert(QStringLiteral("Estado"), estado);
        inserta(QStringLiteral("Recibos de Clientes"), v);
    }
    static QVariantMap banco(const char* entidad, const char* sucursal, const char* dc, const char* cuenta,
                             QVariantMap otros = {})
    {
        otros.insert(QStringLiteral("Entidad"), QString::fromLatin1(entidad));
        otros.insert(QStringLiteral("Sucursal"), QString::fromLatin1(sucursal));
        otros.insert(QStringLiteral("DC"), QString::fromLatin1(dc));
        otros.insert(QStringLiteral("Cuenta"), QString::fromLatin1(cuenta));
        return otros;
    }

    static OrdenNorma19 orden(int desde, int hasta, const QString& estado)
    {
        OrdenNorma19 o;
        o.desde = desde;
        o.hasta = hasta;
        o.estado = estado;
        o.pesetas = norma19_en_pesetas();
        o.fecha = QDate(2026, 3, 7);
        o.cuenta = {QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("45"), QStringLiteral("0200051332")};
        return o;
    }
    static FicheroNorma19 compone(int desde, int hasta, const QString& estado)
    {
        return compone_norma19(base_datos(), orden(desde, hasta, estado));
    }

    // Receipts 3 to 7 in the range 3..8, one beyond it, and the customers they name.
    static void recibos_habituales()
    {
        inserta_parte(QStringLiteral("Clientes"), 12, QStringLiteral("Ana Pérez Gómez"));
        inserta_parte(QStringLiteral("Clientes"), 5, QStringLiteral("Distribuciones y Suministros del Mediterráneo S.A."));
        // Created out of number order: the file takes them by number.
        recibo(7, 12, 12.5, 2, QStringLiteral("Pendiente"),
               banco("0049", "1500", "05", "1234567890", {{QStringLiteral("Factura"), 345}}));
        recibo(10, 12, 99, 2, QStringLiteral("Pendiente"));  // beyond the range
        recibo(3, 5, 30.1, 2, QStringLiteral("Pagado"), {{QStringLiteral("Factura"), 12}});
        recibo(5, 99, 40, 2, QStringLiteral("Pendiente"), banco("0182", "", "", "12"));  // customer 99 does not exist
        recibo(4, 12, 1, 2, QString());                                                // no state
        recibo(6, 12, 2, 2, QStringLiteral("pendiente"));                              // not exactly "Pendiente"
    }

    // The amounts (positions 89-98) of the individual records, in file order.
    static QList<QByteArray> importes(const QByteArray& bytes)
    {
        QList<QByteArray> r;
        for (const QByteArray& l : bytes.split('\n'))
            if (l.mid(1, 3) == "680")
                r << l.mid(88, 10);
        return r;
    }
};

const QByteArray Id = "B12345678000";
const QByteArray Fecha = "070326";
// "Papelería Núñez, S.L." in Windows-1252, filled to 40.
const QByteArray NombreEmpresa = QByteArray("Papeler\xed" "a N\xfa\xf1" "ez, S.L.") + sp(19);

TEST_F(Norma19, EveryRecordMatchesTheOneLaidOutByHand)
{
    recibos_habituales();
    const FicheroNorma19 f = compone(3, 8, QStringLiteral("Todos"));
    ASSERT_TRUE(f.valido()) << f.error.toStdString();
    const QByteArray esperado = fichero({
        // presenter: code, id, date, free 6, name 40, free 20, entity, office, free 66
        "5180" + Id + Fecha + sp(6) + NombreEmpresa + sp(20) + "2100" + "0418" + sp(66),
        // ordering party: code, id, date, charge date, name, account 4+4+2+10, free 8, "02", free 64
        "5380" + Id + Fecha + Fecha + NombreEmpresa + "2100" + "0418" + "45" + "0200051332" + sp(8) + "02" + sp(64),
        // debits: code, id, "000000"+customer, holder 40, account 20, amount 10, free 16, concept 48
        "5680" + Id + "000000000005" + "Distribuciones y Suministros del Mediter" + sp(20) + "0000003010" + sp(16) +
            "FACTURA N. 12" + sp(35),
        "5680" + Id + "000000000012" + "Ana P\xe9rez G\xf3mez" + sp(25) + sp(20) + "0000000100" + sp(16) + "FACTURA N. " +
            sp(37),
        "5680" + Id + "000000000099" + sp(40) + "0182" + sp(4) + sp(2) + "12" + sp(8) + "0000004000" + sp(16) +
            "FACTURA N. " + sp(37),
        "5680" + Id + "000000000012" + "Ana P\xe9rez G\xf3mez" + sp(25) + sp(20) + "0000000200" + sp(16) + "FACTURA N. " +
            sp(37),
        "5680" + Id + "000000000012" + "Ana P\xe9rez G\xf3mez" + sp(25) + "0049" + "1500" + "05" + "1234567890" +
            "0000001250" + sp(16) + "FACTURA N. 345" + sp(34),
        // ordering-party total: code, id, free 72, sum, free 6, debits, records (debits + 2), free 38
        "5880" + Id + sp(72) + "0000008560" + sp(6) + "0000000005" + "0000000007" + sp(38),
        // general total: code, id, free 52, "0001", free 16, sum, free 6, debits, records (debits + 4), free 38
        "5980" + Id + sp(52) + "0001" + sp(16) + "0000008560" + sp(6) + "0000000005" + "0000000009" + sp(38),
    });
    EXPECT_EQ(f.bytes, esperado);
    EXPECT_EQ(f.recibos, 5);
    EXPECT_EQ(f.suma, 8560);

    // The same bytes on a Spanish desktop, where the C library writes decimal commas.
    prueba::LocaleEspanol es;
    ASSERT_TRUE(es.puesto());
    EXPECT_EQ(compone(3, 8, QStringLiteral("Todos")).bytes, esperado);
}

TEST_F(Norma19, TheStateFilterTakesExactlyThatState)
{
    recibos_habituales();
    const struct {
        const char* estado;
        QList<QByteArray> importes;
    } casos[] = {
        {"Todos", {"0000003010", "0000000100", "0000004000", "0000000200", "0000001250"}},
        {"Pendiente", {"0000004000", "0000001250"}},
        {"Pagado", {"0000003010"}},
    };
    for (const auto& c : casos) {
        const FicheroNorma19 f = compone(3, 8, QString::fromLatin1(c.estado));
        ASSERT_TRUE(f.valido()) << f.error.toStdString();
        EXPECT_EQ(importes(f.bytes), c.importes) << c.estado;
    }
}

TEST_F(Norma19, ARangeWithoutReceiptsStillGivesTheFourRecords)
{
    recibos_habituales();
    const FicheroNorma19 f = compone(11, 20, QStringLiteral("Todos"));
    ASSERT_TRUE(f.valido()) << f.error.toStdString();
    const QList<QByteArray> l = f.bytes.split('\n');
    ASSERT_EQ(l.size(), 5);  // four lines and nothing after the last CR LF
    EXPECT_TRUE(l[4].isEmpty());
    EXPECT_EQ(l[2], "5880" + Id + sp(72) + "0000000000" + sp(6) + "0000000000" + "0000000002" + sp(38) + "\r");
    EXPECT_EQ(l[3], "5980" + Id + sp(52) + "0001" + sp(16) + "0000000000" + sp(6) + "0000000000" + "0000000004" + sp(38) +
                        "\r");
}

TEST_F(Norma19, AReceiptInTheOtherCurrencyIsConvertedToTheFiles)
{
    // 1.000 pesetas are 6,01 euros in a euro file; 6,01 euros are 1.000 pesetas in a peseta file.
    recibo(1, 12, 1000, 1, QStringLiteral("Pendiente"));
    recibo(2, 12, 6.01, 2, QStringLiteral("Pendiente"));
    recibo(3, 12, 1234, 1, QStringLiteral("Pendiente"));
    FicheroNorma19 f = compone(1, 3, QStringLiteral("Todos"));
    ASSERT_TRUE(f.valido()) << f.error.toStdString();
    EXPECT_EQ(importes(f.bytes), (QList<QByteArray>{"0000000601", "0000000601", "0000000742"}));

    vp().MonedaPrincipal = 1;
    f = compone(1, 3, QStringLiteral("Todos"));
    ASSERT_TRUE(f.valido()) << f.error.toStdString();
    EXPECT_EQ(importes(f.bytes), (QList<QByteArray>{"0000001000", "0000001000", "0000001234"}));
    QList<QByteArray> codigos;
    for (const QByteArray& l : f.bytes.split('\n'))
        if (!l.isEmpty())
            codigos << l.left(4);
    EXPECT_EQ(codigos, (QList<QByteArray>{"0180", "0380", "0680", "0680", "0680", "0880", "0980"}));
}

TEST_F(Norma19, WhatARecordHasNoRoomForStopsTheRunNamingTheReceipt)
{
    const struct {
        const char* caso;
        std::function<void()> prepara;
        const char* dice;
    } casos[] = {
        {"negative", [] { recibo(4, 12, -5, 2, QStringLiteral("Pendiente")); }, "El recibo 4 tiene un importe negativo"},
        {"eleven digits", [] { recibo(4, 12, 100000000, 2, QStringLiteral("Pendiente")); },
         "El recibo 4 tiene un importe de más de diez cifras"},
        {"customer code", [] { recibo(4, 1234567, 5, 2, QStringLiteral("Pendiente")); }, "El recibo 4 es del cliente 1234567"},
        {"sum", [] {
             recibo(3, 12, 60000000, 2, QStringLiteral("Pendiente"));
             recibo(4, 12, 60000000, 2, QStringLiteral("Pendiente"));
         },
         "El recibo 4 lleva la suma de los importes a más de diez cifras"},
        {"character outside the code page", [] {
             inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Łukasz Wąs"));
             recibo(4, 7, 5, 2, QStringLiteral("Pendiente"));
         },
         "El recibo 4 lleva el carácter \"Ł\""},
        {"line break in a name", [] {
             inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Ana\nPérez"));
             recibo(4, 7, 5, 2, QStringLiteral("Pendiente"));
         },
         "El recibo 4 lleva el carácter U+000A"},
    };
    for (const auto& c : casos) {
        ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Recibos de Clientes\""));
        ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Clientes\""));
        recibo(2, 12, 10, 2, QStringLiteral("Pendiente"));  // a good receipt before the bad one
        c.prepara();
        const FicheroNorma19 f = compone(1, 9, QStringLiteral("Todos"));
        EXPECT_FALSE(f.valido()) << c.caso;
        EXPECT_TRUE(f.bytes.isEmpty()) << c.caso;
        EXPECT_TRUE(f.error.startsWith(QString::fromUtf8(c.dice))) << c.caso << ": " << f.error.toStdString();
    }
}

// Every character of the code page goes into the file as its one byte, the high block of
// Windows-1252 (the euro sign, the typographic quotes, "Š", "ž", "Ÿ") too; the bytes the code page
// leaves empty, and what lies beside it, are refused by name.
TEST_F(Norma19, EveryCharacterOfTheCodePageIsItsOwnByteAndNothingElseGoesIn)
{
    const QString alto = QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    const QByteArray bytes_alto = "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8e\x91\x92\x93\x94"
                                  "\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9e\x9f";
    QString latino;
    QByteArray bytes_latino;
    for (int c = 0xa0; c <= 0xff; ++c) {
        latino += QChar(c);
        bytes_latino += static_cast<char>(c);
    }
    inserta_parte(QStringLiteral("Clientes"), 7, alto);
    inserta_parte(QStringLiteral("Clientes"), 8, latino.left(40));
    inserta_parte(QStringLiteral("Clientes"), 9, latino.mid(40, 40));
    inserta_parte(QStringLiteral("Clientes"), 10, latino.mid(80));
    for (int r = 1; r <= 4; ++r)
        recibo(r, 6 + r, 5, 2, QStringLiteral("Pendiente"));
    const FicheroNorma19 f = compone(1, 4, QStringLiteral("Todos"));
    ASSERT_TRUE(f.valido()) << f.error.toStdString();
    const QList<QByteArray> lineas = f.bytes.split('\n');
    ASSERT_GE(lineas.size(), 6);
    EXPECT_EQ(lineas[2].mid(28, 40), bytes_alto + sp(40 - bytes_alto.size()));
    EXPECT_EQ(lineas[3].mid(28, 40), bytes_latino.left(40));
    EXPECT_EQ(lineas[4].mid(28, 40), bytes_latino.mid(40, 40));
    EXPECT_EQ(lineas[5].mid(28, 40), bytes_latino.mid(80) + sp(120 - bytes_latino.size()));

    const struct {
        char16_t caracter;
        const char* dice;
    } ajenos[] = {
        {0x0081, "U+0081"}, {0x009d, "U+009D"}, {0x007f, "U+007F"}, {0x0009, "U+0009"},
        {0x0100, "\"\u0100\""}, {0x20ad, "\"\u20ad\""},
    };
    for (const auto& a : ajenos) {
        ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Codigo\" = 7"));
        inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Ana ") + QChar(a.caracter));
        const FicheroNorma19 g = compone(1, 1, QStringLiteral("Todos"));
        EXPECT_FALSE(g.valido()) << a.dice;
        EXPECT_TRUE(g.error.contains(QString::fromUtf8(a.dice))) << g.error.toStdString();
    }
}

}  // namespace
}  // namespace tpv

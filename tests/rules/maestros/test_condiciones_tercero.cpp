// What a document takes from its customer or supplier: the shipping address field by field, the
// commercial terms with their defaults, the agent and payment method looked up, the bank, and
// the header fields copied from it or emptied when it does not exist.
#include "rules/maestros/condiciones_tercero.h"

#include "base/error.h"
#include "rules/tesoreria/tesoreria.h"
#include "data/columnas.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "support/empresa_prueba.h"
#include "support/terceros_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// Checks how a party's row in the open company database becomes a CondicionesTercero, and how that
// struct becomes a list of header fields. The reading tests insert agents, payment methods and
// parties first and then call lee, so the look-ups by code have rows to find or to miss. The last
// test touches no rows: it fills the struct by hand, passes it to campos_cabecera_tercero and
// picks values out of the resulting list with de.
class CondicionesTerceroPrueba : public prueba::EmpresaAbierta {
protected:
    static CondicionesTercero lee(const char* tabla, int codigo)
    {
        return lee_condiciones_tercero(base_datos(), QString::fromUtf8(tabla), codigo);
    }
    // Gives the value of the first entry with that name. A field missing from the list yields a
    // marker text, which is not Null, so an isNull check passes only when the field is present and
    // holds Null.
    static QVariant de(const CamposCabecera& campos, const char* campo)
    {
        for (const auto& [c, v] : campos)
            if (c == QString::fromUtf8(campo))
                return v;
        return QStringLiteral("<ausente>");
    }
};

TEST_F(CondicionesTerceroPrueba, ShippingValuesWinFieldByFieldAndTermsTakeTheirDefaults)
{
    // Codes 3 and 2 are the ones the customer from cliente_con_envio carries, as the map extended
    // below sets neither. Without these two rows the agent and payment method look-ups would come
    // back empty.
    inserta_parte(QStringLiteral("Representantes"), 3, QStringLiteral("Marta"),
                  {{QStringLiteral("Comision"), 2.5}, {QStringLiteral("Aplicar Comision"), QStringLiteral("Base Imponible")}});
    inserta_parte(QStringLiteral("Formas de Pago"), 2, QStringLiteral("30 días"));
    QVariantMap datos = prueba::cliente_con_envio();
    // Inserting one map into another replaces the keys they share, so these values win over the
    // helper's. The empty Poblacion Envio is deliberate: a blank shipping field must not hide the
    // main one, hence Barcelona is expected as the town.
    datos.insert({{QStringLiteral("Aviso"), QStringLiteral("Pagar al contado")},
                  {QStringLiteral("Riesgo"), 1500},
                  {QStringLiteral("Poblacion Envio"), QString()},
                  {QStringLiteral("Dia Pago 1"), 5},
                  {QStringLiteral("Dia Pago 2"), 20},
                  {QStringLiteral("Banco"), QStringLiteral("Caja Rural")},
                  {QStringLiteral("Entidad"), QStringLiteral("3058")},
                  {QStringLiteral("Cuenta"), QStringLiteral("0123456789")}});
    inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Bodegas Ruiz"), datos);
    // No agent 44 or payment method 55 is inserted. Both postal codes are 0, so the fall back from
    // the shipping code to the main one still ends at 0.
    inserta_parte(QStringLiteral("Clientes"), 8, QStringLiteral("Sin datos"),
                  {{QStringLiteral("Representante"), 44}, {QStringLiteral("Forma de Pago"), 55},
                   {QStringLiteral("Codigo Postal Envio"), 0}, {QStringLiteral("Codigo Postal"), 0}});

    const CondicionesTercero c = lee("Clientes", 7);
    EXPECT_TRUE(c.existe);
    EXPECT_EQ(c.razon_social, QStringLiteral("Bodegas Ruiz"));
    EXPECT_EQ(c.aviso, QStringLiteral("Pagar al contado"));
    EXPECT_EQ(c.riesgo, 1500);
    EXPECT_EQ(c.domicilio, QStringLiteral("Almacén 4"));
    EXPECT_EQ(c.codigo_postal, 8001);  // no shipping postal code: the main one
    EXPECT_EQ(c.poblacion, QStringLiteral("Barcelona"));
    EXPECT_EQ(c.provincia, QStringLiteral("Girona"));
    EXPECT_EQ(c.pais, QStringLiteral("España"));
    EXPECT_EQ(c.telefono, QStringLiteral("931234567"));
    EXPECT_TRUE(c.portes_pagados);
    EXPECT_EQ(c.grupo_descuento, 4);
    EXPECT_EQ(c.impuestos, QStringLiteral("R"));
    EXPECT_EQ(c.tarifa, 3);
    EXPECT_EQ(c.descuento_pp, 1.5);
    EXPECT_TRUE(c.existe_representante);
    EXPECT_EQ(c.nombre_representante, QStringLiteral("Marta"));
    EXPECT_EQ(c.comision, 2.5);
    EXPECT_EQ(c.aplicar_comision, QStringLiteral("Base Imponible"));
    EXPECT_TRUE(c.existe_forma_pago);
    EXPECT_EQ(c.nombre_forma_pago, QStringLiteral("30 días"));
    EXPECT_EQ(c.dia_pago1, 5);
    EXPECT_EQ(c.dia_pago2, 20);
    EXPECT_EQ(c.banco.value(QStringLiteral("Banco")), QVariant(QStringLiteral("Caja Rural")));
    EXPECT_EQ(c.banco.value(QStringLiteral("Entidad")), QVariant(QStringLiteral("3058")));
    EXPECT_EQ(c.banco.value(QStringLiteral("Cuenta")), QVariant(QStringLiteral("0123456789")));
    // The bank map may hold only names listed in campos_banco(); any other column of the party
    // that slipped in would fail here.
    for (const QString& campo : c.banco.keys())
        EXPECT_TRUE(campos_banco().contains(campo)) << qPrintable(campo);

    // Nothing set: tariff 1, regime "I", carriage due; an agent and a method that do not exist.
    const CondicionesTercero v = lee("Clientes", 8);
    EXPECT_TRUE(v.existe);
    EXPECT_EQ(v.codigo_postal, 0);
    EXPECT_EQ(v.tarifa, 1);
    EXPECT_EQ(v.impuestos, QStringLiteral("I"));
    EXPECT_FALSE(v.portes_pagados);
    // The stored code is kept although no agent has it. Only existe_representante tells a dangling
    // code from a usable one, and payment method 55 follows the same rule.
    EXPECT_EQ(v.representante, 44);
    EXPECT_FALSE(v.existe_representante);
    EXPECT_EQ(v.forma_pago, 55);
    EXPECT_FALSE(v.existe_forma_pago);
    EXPECT_TRUE(v.banco.value(QStringLiteral("Banco")).toString().isEmpty());

    // An unknown code does not throw: the struct comes back with existe false and its defaults in
    // place, so tarifa is 1 and cannot serve as a sign that the party was found.
    EXPECT_FALSE(lee("Clientes", 99).existe);
    EXPECT_EQ(lee("Clientes", 99).tarifa, 1);
}

// The agent and the payment method come with the party's row: a code 0 names none even where a
// row carries it, and an older file whose party table lacks the field reads the party all the same.
TEST_F(CondicionesTerceroPrueba, ACodeZeroOrAMissingFieldNamesNoAgentAndTheRowStillReads)
{
    // Rows with code 0 exist on purpose: a look-up by equal code alone would match them and bring
    // in the 9.0 commission, where 0.0 is expected.
    inserta_parte(QStringLiteral("Representantes"), 0, QStringLiteral("Nadie"), {{QStringLiteral("Comision"), 9.0}});
    inserta_parte(QStringLiteral("Formas de Pago"), 0, QStringLiteral("Ninguna"));
    inserta_parte(QStringLiteral("Representantes"), 3, QStringLiteral("Marta"), {{QStringLiteral("Comision"), 2.5}});
    inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Sin agente"),
                  {{QStringLiteral("Representante"), 0}, {QStringLiteral("Forma de Pago"), 0}});
    // Stored while the Representante column still exists; the row must survive the column's
    // removal further down.
    inserta_parte(QStringLiteral("Clientes"), 8, QStringLiteral("Con agente"), {{QStringLiteral("Representante"), 3}});

    const CondicionesTercero c = lee("Clientes", 7);
    EXPECT_TRUE(c.existe);
    EXPECT_FALSE(c.existe_representante);
    EXPECT_EQ(c.comision, 0.0);
    EXPECT_TRUE(c.nombre_representante.isEmpty());
    EXPECT_FALSE(c.existe_forma_pago);
    EXPECT_TRUE(c.nombre_forma_pago.isEmpty());

    // SQLite refuses to drop a column that an index uses, so the index has to go first.
    ejecuta(base_datos(), QStringLiteral("DROP INDEX IF EXISTS \"Clientes.CLI_REP\""));
    ejecuta(base_datos(), QStringLiteral("ALTER TABLE \"Clientes\" DROP COLUMN \"Representante\""));
    // Has to run between the ALTER and the next read, so that no column list remembered from
    // before still names Representante.
    olvida_columnas(base_datos());
    const CondicionesTercero antiguo = lee("Clientes", 8);
    EXPECT_TRUE(antiguo.existe);
    EXPECT_EQ(antiguo.razon_social, QStringLiteral("Con agente"));
    // Agent 3 is still in its table, but with the column gone nothing links the customer to it, so
    // the code reads as 0.
    EXPECT_EQ(antiguo.representante, 0);
    EXPECT_FALSE(antiguo.existe_representante);
}

TEST_F(CondicionesTerceroPrueba, ASupplierReadsWhatItHasAndOtherTablesAreRefused)
{
    inserta_parte(QStringLiteral("Proveedores"), 4, QStringLiteral("Harinas Sur"),
                  {{QStringLiteral("Impuestos"), QStringLiteral("E")}, {QStringLiteral("Dia Pago 2"), 15},
                   {QStringLiteral("Sucursal"), QStringLiteral("0101")}});
    const CondicionesTercero p = lee("Proveedores", 4);
    EXPECT_TRUE(p.existe);
    EXPECT_EQ(p.razon_social, QStringLiteral("Harinas Sur"));
    EXPECT_EQ(p.impuestos, QStringLiteral("E"));
    // The inserted row sets no tariff and no agent, which leaves 1 and 0, while the stored regime
    // "E" replaces the default "I".
    EXPECT_EQ(p.tarifa, 1);
    EXPECT_EQ(p.representante, 0);
    EXPECT_EQ(p.dia_pago2, 15);
    EXPECT_EQ(p.banco.value(QStringLiteral("Sucursal")), QVariant(QStringLiteral("0101")));
    // The first two are real tables that hold no customer or supplier; the third begins with a
    // valid name, so the whole text has to match, not just its start.
    for (const char* tabla : {"Representantes", "Articulos", "Clientes; DROP TABLE x"})
        EXPECT_THROW(lee(tabla, 1), ErrorTPV) << tabla;
}

TEST_F(CondicionesTerceroPrueba, HeaderFieldsCopyTheCommissionOnlyWithAnAgent)
{
    // existe_representante is left unset while a commission is filled in, so the first list shows
    // that the flag, not the amount, decides whether the commission is copied.
    CondicionesTercero c;
    c.existe = true;
    c.razon_social = QStringLiteral("Bodegas Ruiz");
    c.codigo_postal = 8001;
    c.portes_pagados = true;
    c.representante = 3;
    c.comision = 2.5;
    c.aplicar_comision = QStringLiteral("Total");
    c.forma_pago = 2;

    CamposCabecera campos = campos_cabecera_tercero(c);
    QStringList nombres;
    for (const auto& [campo, valor] : campos)
        nombres << campo;
    // List equality also checks order. Comision and Aplicar Comision are absent, yet the codes of
    // the agent and the payment method are copied without their existence flags.
    EXPECT_EQ(nombres, (QStringList{"Razon Social", "Domicilio", "Codigo Postal", "Poblacion", "Provincia", "Pais",
                                    "Telefono", "Tipo Portes", "Descuento PP", "Representante", "Forma de Pago"}));
    EXPECT_EQ(de(campos, "Tipo Portes"), QVariant(QStringLiteral("P")));
    EXPECT_EQ(de(campos, "Codigo Postal").toInt(), 8001);

    c.existe_representante = true;
    campos = campos_cabecera_tercero(c);
    EXPECT_EQ(de(campos, "Comision").toDouble(), 2.5);
    EXPECT_EQ(de(campos, "Aplicar Comision"), QVariant(QStringLiteral("Total")));
    // The commission fields go in ahead of the payment method, which stays last.
    EXPECT_EQ(campos.last().first, QStringLiteral("Forma de Pago"));

    // Without a party the commission fields are present, unlike in the list for a party without an
    // agent. Names and codes become Null, but carriage, commission base and discount take "D",
    // "Total" and 0.
    const CamposCabecera& vacios = campos_cabecera_sin_tercero();
    EXPECT_TRUE(de(vacios, "Razon Social").isNull());
    EXPECT_TRUE(de(vacios, "Representante").isNull());
    EXPECT_TRUE(de(vacios, "Comision").isNull());
    EXPECT_EQ(de(vacios, "Tipo Portes"), QVariant(QStringLiteral("D")));
    EXPECT_EQ(de(vacios, "Aplicar Comision"), QVariant(QStringLiteral("Total")));
    EXPECT_EQ(de(vacios, "Descuento PP").toDouble(), 0.0);
}

}  // namespace
}  // namespace tpv

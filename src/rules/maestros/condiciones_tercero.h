#pragma once
// What a document takes from its party (a customer of "Clientes" or a supplier of
// "Proveedores"), read in one go by code: its name, notice and risk limit, the address the
// document goes to, its commercial terms, its agent, its payment method with its payment days,
// and its bank. The header-field controller of the document windows copies these into the
// header when the party changes; the instalment schedule takes the payment days and the bank.
//
// A field that an older company file lacks reads empty, as does every field a supplier has not
// (its agent, its tariff). Values enter the queries bound; one query per table read.

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>

namespace tpv {

struct CondicionesTercero {
    bool existe = false;
    std::int32_t codigo = 0;
    QString razon_social;
    QString aviso;
    double riesgo = 0;  // the risk limit; 0 means any balance above 0 is over it

    // The address the document goes to: each field the shipping one ("Domicilio Envio", ...) or,
    // where that is empty, the main one. The postal code as a number, 0 when both are 0.
    QString domicilio;
    std::int32_t codigo_postal = 0;
    QString poblacion;
    QString provincia;
    QString pais;
    QString telefono;  // "Telefono 1"

    bool portes_pagados = false;    // "Portes" "P"; anything else is carriage due
    std::int32_t grupo_descuento = 0;  // "Tabla Descuento"
    QString impuestos = QStringLiteral("I");  // "E", "I" or "R"; "I" when empty
    int tarifa = 1;                 // 1 to 9; 1 when 0 (and for a supplier)
    double descuento_pp = 0;

    // The party's agent; `existe_representante` false when the code names none (or is 0), and
    // then the commission and its base are not the party's to give.
    std::int32_t representante = 0;
    bool existe_representante = false;
    QString nombre_representante;
    double comision = 0;
    QString aplicar_comision;  // "Total" or "Base Imponible"

    std::int32_t forma_pago = 0;
    bool existe_forma_pago = false;
    QString nombre_forma_pago;

    int dia_pago1 = 0;
    int dia_pago2 = 0;
    // The fields of `campos_banco()` (rules/tesoreria/tesoreria.h) by name, as a receipt keeps them; a null
    // field is absent.
    QVariantMap banco;
};

// The agent of "Representantes" with that code, as a document takes it: its name, commission and
// the base the commission applies to; `existe` false when there is none (or the code is 0).
struct RepresentanteDocumento {
    bool existe = false;
    QString nombre;
    double comision = 0;
    QString aplicar_comision;
};
RepresentanteDocumento lee_representante(QSqlDatabase db, std::int32_t codigo);

// The conditions of party `codigo` of `tabla` ("Clientes" or "Proveedores"); `existe` false,
// with the defaults above, when the table holds no such code. Throws ErrorTPV for any other
// table, or when the file cannot be read.
CondicionesTercero lee_condiciones_tercero(QSqlDatabase db, const QString& tabla, std::int32_t codigo);

// (header field, value) in the order a document copies them from its party: "Razon Social",
// "Domicilio", "Codigo Postal", "Poblacion", "Provincia", "Pais", "Telefono", "Tipo Portes"
// ("D" or "P"), "Descuento PP", "Representante", then "Comision" and "Aplicar Comision" only
// when the party has an agent that exists, and "Forma de Pago".
using CamposCabecera = QList<QPair<QString, QVariant>>;
CamposCabecera campos_cabecera_tercero(const CondicionesTercero& c);

// What the header holds when its party does not exist: the same fields, a null value for those
// emptied, "Tipo Portes" "D", "Aplicar Comision" "Total" and "Descuento PP" 0.
const CamposCabecera& campos_cabecera_sin_tercero();

}  // namespace tpv

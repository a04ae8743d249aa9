/*
 * Reads the terms a document takes from its customer or supplier and turns them into header
 * fields. One row read, joined to the agent and the payment method, fills the conditions by column
 * position, so the position enums and the field lists must stay in step. The same read also hands
 * the payment days and bank to the payment-schedule code, even when no party was found. The header
 * lists are then built from the conditions alone, or from a fixed blank set, without touching the
 * database.
 */
#include "rules/maestros/condiciones_tercero.h"

#include "base/error.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/seleccion.h"
#include "data/valores.h"
#include "rules/tesoreria/pago_tercero.h"
#include "rules/tesoreria/tesoreria.h"

namespace tpv {

namespace {

const QString Clientes = QStringLiteral("Clientes");
const QString Proveedores = QStringLiteral("Proveedores");

// A row by its "Codigo".
LecturaCampos por_codigo(const QString& tabla, const QStringList& campos, std::vector<TablaUnida> unidas = {})
{
    return LecturaCampos(tabla, campos, QStringLiteral("WHERE t.\"Codigo\" = ?"), std::move(unidas));
}

// What a document takes from its party, in this order.
enum {
    // Each name is the position of its field in the list `lectura_tercero` builds: 0 for "Razon
    // Social" up to 22 for "Dia Pago 2". CBanco, 23, is where the fields of `campos_banco` begin.
    // Adding or moving a field means changing both places alike, or values land in the wrong
    // member.
    CRazonSocial, CAviso, CRiesgo, CDomicilioEnvio, CDomicilio, CCodigoPostalEnvio, CCodigoPostal, CPoblacionEnvio,
    CPoblacion, CProvinciaEnvio, CProvincia, CPaisEnvio, CPais, CTelefono, CPortes, CTablaDescuento, CImpuestos,
    CTarifa, CDescuentoPP, CRepresentante, CFormaPago, CDiaPago1, CDiaPago2, CBanco
};
// After the bank fields: the party's agent and payment method, read with its row.
enum { RCodigo, RNombre, RComision, RAplicarComision, FCodigo, FNombre };
// The joined columns start after however many bank fields there are: with 4 of them RCodigo is
// column 27 and FCodigo, the fifth joined name, column 31.
int unida(int i)
{
    return CBanco + static_cast<int>(campos_banco().size()) + i;
}

// Any name other than "Clientes" gets the supplier reader, so the caller must have checked the
// table first, as `lee_condiciones_tercero` does.
const LecturaCampos& lectura_tercero(const QString& tabla)
{
    const auto campos = [] {
        QStringList c{QStringLiteral("Razon Social"), QStringLiteral("Aviso"), QStringLiteral("Riesgo"),
                      QStringLiteral("Domicilio Envio"), QStringLiteral("Domicilio"), QStringLiteral("Codigo Postal Envio"),
                      QStringLiteral("Codigo Postal"), QStringLiteral("Poblacion Envio"), QStringLiteral("Poblacion"),
                      QStringLiteral("Provincia Envio"), QStringLiteral("Provincia"), QStringLiteral("Pais Envio"),
                      QStringLiteral("Pais"), QStringLiteral("Telefono 1"), QStringLiteral("Portes"),
                      QStringLiteral("Tabla Descuento"), QStringLiteral("Impuestos"), QStringLiteral("Tarifa"),
                      QStringLiteral("Descuento PP"), QStringLiteral("Representante"), QStringLiteral("Forma de Pago"),
                      QStringLiteral("Dia Pago 1"), QStringLiteral("Dia Pago 2")};
        return c + campos_banco();
    };
    // The column order inside each joined table is the order of the R and F names above, the
    // agent's four before the payment method's two.
    const std::vector<TablaUnida> unidas{
        {QStringLiteral("Representantes"), QStringLiteral("r"), QStringLiteral("Representante"), QStringLiteral("Codigo"),
         {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Comision"), QStringLiteral("Aplicar Comision")}},
        {QStringLiteral("Formas de Pago"), QStringLiteral("f"), QStringLiteral("Forma de Pago"), QStringLiteral("Codigo"),
         {QStringLiteral("Codigo"), QStringLiteral("Nombre")}}};
    // Each thread keeps its own two readers, built on its first call and reused from then on.
    thread_local const LecturaCampos clientes = por_codigo(Clientes, campos(), unidas);
    thread_local const LecturaCampos proveedores = por_codigo(Proveedores, campos(), unidas);
    return tabla.compare(Clientes, Qt::CaseInsensitive) == 0 ? clientes : proveedores;
}

// The shipping value, or the main one where that is empty.
QString envio_o(const FilaLeida& fila, int envio, int principal)
{
    // The choice is made field by field, so an address can mix both sources: a shipping street
    // with the main town, when the shipping town is empty.
    const QString e = fila.texto(envio);
    return e.isEmpty() ? fila.texto(principal) : e;
}

}  // namespace

RepresentanteDocumento lee_representante(QSqlDatabase db, std::int32_t codigo)
{
    thread_local const LecturaCampos lectura = por_codigo(
        QStringLiteral("Representantes"), {QStringLiteral("Nombre"), QStringLiteral("Comision"), QStringLiteral("Aplicar Comision")});
    RepresentanteDocumento r;
    // Code 0 means no agent: no query is run and the defaults go back with `existe` false.
    if (codigo != 0)
        r.existe = lectura.lee(db, {codigo}, [&r](const FilaLeida& fila) {
            r.nombre = fila.texto(0);
            r.comision = fila.real(1);
            r.aplicar_comision = fila.texto(2);
        });
    return r;
}

CondicionesTercero lee_condiciones_tercero(QSqlDatabase db, const QString& tabla, std::int32_t codigo)
{
    // Checked before anything is read, since the reader would otherwise treat an unknown name as
    // suppliers.
    if (tabla.compare(Clientes, Qt::CaseInsensitive) != 0 && tabla.compare(Proveedores, Qt::CaseInsensitive) != 0)
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es una tabla de clientes ni de proveedores").arg(tabla));
    CondicionesTercero c;
    c.codigo = codigo;
    // What a schedule takes of the party, kept for the save that may follow (pago_tercero.h).
    const MarcaTabla antes = marca_tabla(db, tabla);
    PagoTercero pago;
    c.existe = lectura_tercero(tabla).lee(db, {codigo}, [&c, &pago](const FilaLeida& fila) {
        c.razon_social = fila.texto(CRazonSocial);
        c.aviso = fila.texto(CAviso);
        c.riesgo = fila.real(CRiesgo);
        c.domicilio = envio_o(fila, CDomicilioEnvio, CDomicilio);
        c.codigo_postal = static_cast<std::int32_t>(fila.entero(CCodigoPostalEnvio));
        // 0 stands for an empty shipping postal code here, the counterpart of the empty text in
        // `envio_o`.
        if (c.codigo_postal == 0)
            c.codigo_postal = static_cast<std::int32_t>(fila.entero(CCodigoPostal));
        c.poblacion = envio_o(fila, CPoblacionEnvio, CPoblacion);
        c.provincia = envio_o(fila, CProvinciaEnvio, CProvincia);
        c.pais = envio_o(fila, CPaisEnvio, CPais);
        c.telefono = fila.texto(CTelefono);
        c.portes_pagados = fila.texto(CPortes) == QLatin1String("P");
        c.grupo_descuento = static_cast<std::int32_t>(fila.entero(CTablaDescuento));
        const QString impuestos = fila.texto(CImpuestos);
        // An empty value leaves the member's default, "I", in place; the tariff below keeps its
        // default of 1 in the same way when it reads 0.
        if (!impuestos.isEmpty())
            c.impuestos = impuestos;
        const int tarifa = static_cast<int>(fila.entero(CTarifa));
        if (tarifa != 0)
            c.tarifa = tarifa;
        c.descuento_pp = fila.real(CDescuentoPP);
        c.representante = static_cast<std::int32_t>(fila.entero(CRepresentante));
        c.forma_pago = static_cast<std::int32_t>(fila.entero(CFormaPago));
        c.dia_pago1 = static_cast<int>(fila.entero(CDiaPago1));
        c.dia_pago2 = static_cast<int>(fila.entero(CDiaPago2));
        const QStringList& banco = campos_banco();
        // The order is worked out once and shared by later calls, which relies on `campos_banco`
        // giving the same list each time.
        static const std::vector<qsizetype> orden = orden_de_mapa(banco);
        for (const qsizetype b : orden) {
            QVariant v = fila(CBanco + static_cast<int>(b));
            // The end is passed as the insertion hint, which is quick when keys arrive in
            // ascending order; QMap still puts the key in its right place if they do not. Null
            // fields are left out, so a missing key means null.
            if (!v.isNull())
                c.banco.insert(c.banco.cend(), banco[b], std::move(v));
        }
        pago.dia_pago1 = c.dia_pago1;
        pago.dia_pago2 = c.dia_pago2;
        // Pairs each copied bank field with its column in the row, once for all calls. Each name
        // in `banco_copiado` has to be in `campos_banco` too, because its column is found by its
        // place there.
        static const std::vector<std::pair<QString, int>> copiados = [&banco] {
            std::vector<std::pair<QString, int>> r;
            for (const qsizetype b : orden_de_mapa(banco_copiado()))
                r.emplace_back(banco_copiado()[b], CBanco + static_cast<int>(banco.indexOf(banco_copiado()[b])));
            return r;
        }();
        // Unlike `c.banco`, this map takes every copied field as text, with no test for null.
        for (const auto& [campo, columna] : copiados)
            pago.banco.insert(pago.banco.cend(), campo, fila.texto(columna));
        // The agent and the payment method the party names, when they are stored.
        c.existe_representante = c.representante != 0 && !fila(unida(RCodigo)).isNull();
        // A join without a match leaves the agent's code null, so a party naming an agent that is
        // not stored keeps the code in `representante` but has no name or commission. The payment
        // method below follows the same rule.
        if (c.existe_representante) {
            c.nombre_representante = fila.texto(unida(RNombre));
            c.comision = fila.real(unida(RComision));
            c.aplicar_comision = fila.texto(unida(RAplicarComision));
        }
        c.existe_forma_pago = c.forma_pago != 0 && !fila(unida(FCodigo)).isNull();
        if (c.existe_forma_pago)
            c.nombre_forma_pago = fila.texto(unida(FNombre));
    });
    // The table mark was taken before the row was read, so a change made in between is not hidden
    // behind a newer mark. A party that was not found is remembered as nullopt, not skipped.
    recuerda_pago_tercero(tabla, codigo, antes, c.existe ? std::optional<PagoTercero>(std::move(pago)) : std::nullopt);
    return c;
}

// The order is that of the header copy. The agent's code goes in even when that agent is not
// stored; only the two commission fields depend on it.
CamposCabecera campos_cabecera_tercero(const CondicionesTercero& c)
{
    // Room for every field first: the list grows no more.
    CamposCabecera r;
    // 13 is the full set: 11 fields that are present for any party, plus the two of the agent.
    r.reserve(13);
    r.append({QStringLiteral("Razon Social"), c.razon_social});
    r.append({QStringLiteral("Domicilio"), c.domicilio});
    r.append({QStringLiteral("Codigo Postal"), c.codigo_postal});
    r.append({QStringLiteral("Poblacion"), c.poblacion});
    r.append({QStringLiteral("Provincia"), c.provincia});
    r.append({QStringLiteral("Pais"), c.pais});
    r.append({QStringLiteral("Telefono"), c.telefono});
    r.append({QStringLiteral("Tipo Portes"), c.portes_pagados ? QStringLiteral("P") : QStringLiteral("D")});
    r.append({QStringLiteral("Descuento PP"), c.descuento_pp});
    r.append({QStringLiteral("Representante"), c.representante});
    // The commission and its base are the agent's: a party without one leaves them as they were.
    if (c.existe_representante) {
        r.append({QStringLiteral("Comision"), c.comision});
        r.append({QStringLiteral("Aplicar Comision"), c.aplicar_comision});
    }
    r.append({QStringLiteral("Forma de Pago"), c.forma_pago});
    return r;
}

// Holds all 13 fields, the commission ones included, so a header whose party is gone keeps nothing
// of the previous one. The list is built once and returned by reference, for reading only.
const CamposCabecera& campos_cabecera_sin_tercero()
{
    static const CamposCabecera r{
        {QStringLiteral("Razon Social"), QVariant()},
        {QStringLiteral("Domicilio"), QVariant()},
        {QStringLiteral("Codigo Postal"), QVariant()},
        {QStringLiteral("Poblacion"), QVariant()},
        {QStringLiteral("Provincia"), QVariant()},
        {QStringLiteral("Pais"), QVariant()},
        {QStringLiteral("Telefono"), QVariant()},
        {QStringLiteral("Tipo Portes"), QStringLiteral("D")},
        {QStringLiteral("Descuento PP"), 0.0},
        {QStringLiteral("Representante"), QVariant()},
        {QStringLiteral("Comision"), QVariant()},
        {QStringLiteral("Aplicar Comision"), QStringLiteral("Total")},
        {QStringLiteral("Forma de Pago"), QVariant()},
    };
    return r;
}

}  // namespace tpv

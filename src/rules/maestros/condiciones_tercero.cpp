#include "rules/maestros/condiciones_tercero.h"

#include "base/error.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/lector_filas.h"
#include "data/valores.h"
#include "rules/tesoreria/tesoreria.h"

namespace tpv {

namespace {

const QString Clientes = QStringLiteral("Clientes");
const QString Proveedores = QStringLiteral("Proveedores");

// The row of `tabla` with key "Codigo" = `codigo`, handed to `lee` while the statement is on it;
// false when there is none.
template <typename F>
bool lee_fila(QSqlDatabase db, const QString& tabla, std::int32_t codigo, F&& lee)
{
    const Tabla* t = catalogo().tabla(tabla);
    if (!t)
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("No se encuentra la tabla \"%1\"").arg(tabla));
    Sentencia s(db, QStringLiteral("SELECT * FROM %1 WHERE \"Codigo\" = ?").arg(nombre_sql(t->nombre)));
    s.enlaza({codigo});
    if (!s.siguiente())
        return false;
    const LectorFilas f(s, *t);
    lee(f);
    return true;
}

QString texto(const LectorFilas& f, const char* campo)
{
    return f.valor(QString::fromUtf8(campo)).toString();
}

double numero(const LectorFilas& f, const char* campo)
{
    return f.valor(QString::fromUtf8(campo)).toDouble();
}

std::int32_t entero(const LectorFilas& f, const char* campo)
{
    return static_cast<std::int32_t>(f.valor(QString::fromUtf8(campo)).toLongLong());
}

// The shipping value, or the main one where that is empty.
QString envio_o(const LectorFilas& f, const char* envio, const char* principal)
{
    const QString e = texto(f, envio);
    return e.isEmpty() ? texto(f, principal) : e;
}

}  // namespace

RepresentanteDocumento lee_representante(QSqlDatabase db, std::int32_t codigo)
{
    RepresentanteDocumento r;
    if (codigo != 0)
        r.existe = lee_fila(db, QStringLiteral("Representantes"), codigo, [&r](const LectorFilas& f) {
            r.nombre = texto(f, "Nombre");
            r.comision = numero(f, "Comision");
            r.aplicar_comision = texto(f, "Aplicar Comision");
        });
    return r;
}

CondicionesTercero lee_condiciones_tercero(QSqlDatabase db, const QString& tabla, std::int32_t codigo)
{
    if (tabla.compare(Clientes, Qt::CaseInsensitive) != 0 && tabla.compare(Proveedores, Qt::CaseInsensitive) != 0)
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es una tabla de clientes ni de proveedores").arg(tabla));
    CondicionesTercero c;
    c.codigo = codigo;
    c.existe = lee_fila(db, tabla, codigo, [&c](const LectorFilas& f) {
        c.razon_social = texto(f, "Razon Social");
        c.aviso = texto(f, "Aviso");
        c.riesgo = numero(f, "Riesgo");
        c.domicilio = envio_o(f, "Domicilio Envio", "Domicilio");
        c.codigo_postal = entero(f, "Codigo Postal Envio");
        if (c.codigo_postal == 0)
            c.codigo_postal = entero(f, "Codigo Postal");
        c.poblacion = envio_o(f, "Poblacion Envio", "Poblacion");
        c.provincia = envio_o(f, "Provincia Envio", "Provincia");
        c.pais = envio_o(f, "Pais Envio", "Pais");
        c.telefono = texto(f, "Telefono 1");
        c.portes_pagados = texto(f, "Portes") == QLatin1String("P");
        c.grupo_descuento = entero(f, "Tabla Descuento");
        const QString impuestos = texto(f, "Impuestos");
        if (!impuestos.isEmpty())
            c.impuestos = impuestos;
        const int tarifa = entero(f, "Tarifa");
        if (tarifa != 0)
            c.tarifa = tarifa;
        c.descuento_pp = numero(f, "Descuento PP");
        c.representante = entero(f, "Representante");
        c.forma_pago = entero(f, "Forma de Pago");
        c.dia_pago1 = entero(f, "Dia Pago 1");
        c.dia_pago2 = entero(f, "Dia Pago 2");
        for (const QString& b : campos_banco()) {
            const QVariant v = f.valor(b);
            if (!v.isNull())
                c.banco.insert(b, v);
        }
    });
    if (!c.existe)
        return c;
    const RepresentanteDocumento r = lee_representante(db, c.representante);
    c.existe_representante = r.existe;
    c.nombre_representante = r.nombre;
    c.comision = r.comision;
    c.aplicar_comision = r.aplicar_comision;
    if (c.forma_pago != 0)
        c.existe_forma_pago = lee_fila(db, QStringLiteral("Formas de Pago"), c.forma_pago,
                                       [&c](const LectorFilas& f) { c.nombre_forma_pago = texto(f, "Nombre"); });
    return c;
}

CamposCabecera campos_cabecera_tercero(const CondicionesTercero& c)
{
    CamposCabecera r{
        {QStringLiteral("Razon Social"), c.razon_social},
        {QStringLiteral("Domicilio"), c.domicilio},
        {QStringLiteral("Codigo Postal"), c.codigo_postal},
        {QStringLiteral("Poblacion"), c.poblacion},
        {QStringLiteral("Provincia"), c.provincia},
        {QStringLiteral("Pais"), c.pais},
        {QStringLiteral("Telefono"), c.telefono},
        {QStringLiteral("Tipo Portes"), c.portes_pagados ? QStringLiteral("P") : QStringLiteral("D")},
        {QStringLiteral("Descuento PP"), c.descuento_pp},
        {QStringLiteral("Representante"), c.representante},
    };
    // The commission and its base are the agent's: a party without one leaves them as they were.
    if (c.existe_representante) {
        r.append({QStringLiteral("Comision"), c.comision});
        r.append({QStringLiteral("Aplicar Comision"), c.aplicar_comision});
    }
    r.append({QStringLiteral("Forma de Pago"), c.forma_pago});
    return r;
}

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

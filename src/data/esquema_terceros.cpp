// The parties: customers and suppliers, sales agents, shop assistants and tills.

#include "data/esquema_declaraciones.h"

namespace tpv::esquema {

namespace {

// Address block shared by every party, from "Domicilio" to "Web" ("Web" only where asked).
void direccion(DeclaraTabla& t, bool conWeb)
{
    t.texto("Domicilio", 40)
        .largo("Codigo Postal")
        .texto("Poblacion", 40)
        .texto("Provincia", 25)
        .texto("Pais", 25)
        .texto("Telefono 1", 17)
        .texto("Telefono 2", 17)
        .texto("Fax", 17)
        .texto("E-Mail", 50);
    if (conWeb)
        t.texto("Web", 50);
}

// The party's bank with its Spanish account number (entity, branch, check digits, account).
void banco(DeclaraTabla& t, bool conProvinciaPais)
{
    t.texto("Banco", 40)
        .texto("Domicilio Banco", 40)
        .largo("Codigo Postal Banco")
        .texto("Poblacion Banco", 40);
    if (conProvinciaPais)
        t.texto("Provincia Banco", 25).texto("Pais Banco", 25);
    t.texto("Entidad", 4).texto("Sucursal", 4).texto("DC", 2).texto("Cuenta", 10);
}

// Commercial terms, bank and shipping data: the common tail of customers and suppliers.
// Customers carry "Tarifa" and "Copias" besides.
void datos_comerciales(DeclaraTabla& t, bool cliente)
{
    if (cliente)
        t.entero("Tarifa");
    t.entero("Tabla Descuento").simple("Descuento PP").texto("Impuestos", 1);
    if (cliente)
        t.entero("Copias");
    t.largo("Forma de Pago").entero("Dia Pago 1").entero("Dia Pago 2");
    banco(t, true);
    t.texto("Portes", 1)
        .texto("Domicilio Envio", 40)
        .largo("Codigo Postal Envio")
        .texto("Poblacion Envio", 40)
        .texto("Provincia Envio", 25)
        .texto("Pais Envio", 25)
        .fecha("Antiguedad")
        .simple("Riesgo")
        .texto("Aviso", 40);
}

}  // namespace

void declara_terceros(Catalogo& c)
{
    // "NIF" at position 13, where the upgrade keeps it. "Impuestos" holds E, I or R and "Portes"
    // D or P. The zone, payment-method and agent indexes end in the code, so the customers of one
    // come in code order without sorting them.
    {
        DeclaraTabla t = c.declara("Clientes");
        t.largo("Codigo").texto("Razon Social", 40).texto("Titular", 40);
        direccion(t, true);
        t.texto("NIF", 15)
            .largo("Zona")
            .texto("Persona Contacto", 40)
            .texto("Telefono Contacto", 17)
            .largo("Representante")
            .texto("Archivo Imagen", 255)
            .memo("Observaciones");
        datos_comerciales(t, true);
        t.clave("CLI_COD", {"Codigo"})
            .indice("CLI_NOM", {"Razon Social"})
            .indice("CLI_ZON", {"Zona", "Codigo"})
            .indice("CLI_FPA", {"Forma de Pago", "Codigo"})
            .indice("CLI_REP", {"Representante", "Codigo"});
    }

    // The customer's twin: "Tipo Proveedor" and "Codigo Cliente" instead of the zone, the agent,
    // the tariff and the copies. "NIF" at position 14.
    {
        DeclaraTabla t = c.declara("Proveedores");
        t.largo("Codigo").texto("Razon Social", 40).texto("Tipo Proveedor", 40).texto("Titular", 40);
        direccion(t, true);
        t.texto("NIF", 15)
            .texto("Codigo Cliente", 12)
            .texto("Persona Contacto", 40)
            .texto("Telefono Contacto", 17)
            .texto("Archivo Imagen", 255)
            .memo("Observaciones");
        datos_comerciales(t, false);
        t.clave("PRO_COD", {"Codigo"})
            .indice("PRO_NOM", {"Razon Social"})
            .indice("PRO_FPA", {"Forma de Pago", "Codigo"});
    }

    // "NIF" at position 11. "Aplicar Comision" holds "Total" or "Base Imponible".
    {
        DeclaraTabla t = c.declara("Representantes");
        t.largo("Codigo").texto("Nombre", 40);
        direccion(t, false);
        t.texto("NIF", 15)
            .simple("Comision")
            .texto("Aplicar Comision", 15)
            .fecha("Antiguedad")
            .texto("Archivo Imagen", 255);
        banco(t, false);
        t.memo("Observaciones")
            .clave("REP_COD", {"Codigo"})
            .indice("REP_NOM", {"Nombre"});
    }

    // "NIF" at position 11.
    {
        DeclaraTabla t = c.declara("Dependientes");
        t.largo("Codigo").texto("Nombre", 40);
        direccion(t, false);
        t.texto("NIF", 15)
            .fecha("Antiguedad")
            .texto("Archivo Imagen", 255)
            .simple("Precio Hora")
            .texto("Afiliacion", 15)
            .texto("Registro", 25);
        banco(t, true);
        t.memo("Observaciones")
            .clave("DEP_COD", {"Codigo"})
            .indice("DEP_NOM", {"Nombre"});
    }

    // Older files have "Saldo Inicial" appended.
    c.declara("Cajas")
        .largo("Codigo")
        .texto("Nombre", 40)
        .simple("Saldo Inicial")
        .texto("Ubicacion", 40)
        .memo("Observaciones")
        .clave("CAJ_COD", {"Codigo"})
        .indice("CAJ_NOM", {"Nombre"});
}

}  // namespace tpv::esquema

/*
 * Turns the data-item names of a print format into what is needed to fetch or format their value.
 * Company, article and party names are looked up in constant tables, while tax-slot names are
 * parsed from a prefix and a final digit. The lookups hand back pointers into static data, so
 * callers neither free them nor need to copy them, and a null pointer or empty optional means the
 * name is not of that kind. Nothing here changes state, so the functions can be called in any
 * order.
 */
#include "output/items_formato.h"

#include <cstddef>

namespace tpv {

namespace {

// An item and the field it shows.
struct ItemCampo {
    const char* item;
    const char* campo;
};

// Three names lead to "Registro Mercantil", so the item cannot be worked out back from the field.
// The scan takes the first match; the names are unique, so the order of rows does not affect the
// result.
const ItemCampo ItemsEmpresa[] = {
    {"Nombre Empresa", "Nombre"},
    {"Razon Social Empresa", "Razon Social"},
    {"Actividad Empresa", "Actividad"},
    {"Domicilio Empresa", "Domicilio"},
    {"Codigo Postal Empresa", "Codigo Postal"},
    {"Poblacion Empresa", "Poblacion"},
    {"Provincia Empresa", "Provincia"},
    {"Pais Empresa", "Pais"},
    {"Telefono 1 Empresa", "Telefono 1"},
    {"Telefono 2 Empresa", "Telefono 2"},
    {"Fax Empresa", "Fax"},
    {"E-Mail Empresa", "E-Mail"},
    {"Web Empresa", "Web"},
    {"NIF Empresa", "NIF"},
    {"Afiliacion Empresa", "Afiliacion"},
    {"Registro Mercantil Empresa", "Registro Mercantil"},
    {"Registro Mercantil Empres", "Registro Mercantil"},
    {"Reg. Mercantil Empresa", "Registro Mercantil"},
    {"Observaciones Empresa", "Observaciones"},
};

// The values follow the member order of ItemTercero: item, cabecera, tabla, campo, pie. The field
// has to be spelled out because it is not always the item name less its last word: "Domicilio
// Banco Cliente" shows "Domicilio Banco", but "Entidad Banco Cliente" shows just "Entidad".
const ItemTercero ItemsTerceros[] = {
    {"Nombre Caja", "Caja", "Cajas", "Nombre", false},
    {"Nombre Forma de Pago", "Forma de Pago", "Formas de Pago", "Nombre", true},
    {"Razon Social Cliente", "Cliente", "Clientes", "Razon Social", true},
    {"Titular Cliente", "Cliente", "Clientes", "Titular", true},
    {"Domicilio Cliente", "Cliente", "Clientes", "Domicilio", true},
    {"Codigo Postal Cliente", "Cliente", "Clientes", "Codigo Postal", true},
    {"Poblacion Cliente", "Cliente", "Clientes", "Poblacion", true},
    {"Provincia Cliente", "Cliente", "Clientes", "Provincia", true},
    {"Pais Cliente", "Cliente", "Clientes", "Pais", true},
    {"Telefono 1 Cliente", "Cliente", "Clientes", "Telefono 1", true},
    {"Telefono 2 Cliente", "Cliente", "Clientes", "Telefono 2", true},
    {"Fax Cliente", "Cliente", "Clientes", "Fax", true},
    {"E-Mail Cliente", "Cliente", "Clientes", "E-Mail", true},
    {"Web Cliente", "Cliente", "Clientes", "Web", true},
    {"NIF Cliente", "Cliente", "Clientes", "NIF", true},
    {"Zona Cliente", "Cliente", "Clientes", "Zona", true},
    {"Persona Contacto Cliente", "Cliente", "Clientes", "Persona Contacto", true},
    {"Telefono Contacto Cliente", "Cliente", "Clientes", "Telefono Contacto", true},
    {"Banco Cliente", "Cliente", "Clientes", "Banco", true},
    {"Domicilio Banco Cliente", "Cliente", "Clientes", "Domicilio Banco", true},
    {"Poblacion Banco Cliente", "Cliente", "Clientes", "Poblacion Banco", true},
    {"Provincia Banco Cliente", "Cliente", "Clientes", "Provincia Banco", true},
    {"Entidad Banco Cliente", "Cliente", "Clientes", "Entidad", true},
    {"Sucursal Banco Cliente", "Cliente", "Clientes", "Sucursal", true},
    {"DC Banco Cliente", "Cliente", "Clientes", "DC", true},
    {"Cuenta Banco Cliente", "Cliente", "Clientes", "Cuenta", true},
    {"Razon Social Proveedor", "Proveedor", "Proveedores", "Razon Social", false},
    {"Domicilio Proveedor", "Proveedor", "Proveedores", "Domicilio", false},
    {"Codigo Postal Proveedor", "Proveedor", "Proveedores", "Codigo Postal", false},
    {"Poblacion Proveedor", "Proveedor", "Proveedores", "Poblacion", false},
    {"Provincia Proveedor", "Proveedor", "Proveedores", "Provincia", false},
    {"Pais Proveedor", "Proveedor", "Proveedores", "Pais", false},
    {"Telefono 1 Proveedor", "Proveedor", "Proveedores", "Telefono 1", false},
    {"Telefono 2 Proveedor", "Proveedor", "Proveedores", "Telefono 2", false},
    {"Fax Proveedor", "Proveedor", "Proveedores", "Fax", false},
    {"E-Mail Proveedor", "Proveedor", "Proveedores", "E-Mail", false},
    {"Web Proveedor", "Proveedor", "Proveedores", "Web", false},
    {"NIF Proveedor", "Proveedor", "Proveedores", "NIF", false},
    {"Nombre Dependiente", "Dependiente", "Dependientes", "Nombre", false},
    {"Nombre Representante", "Representante", "Representantes", "Nombre", true},
};

// "Ref. Proveedor Articulo" maps to "Referencia Proveedor", so cutting " Articulo" off the name
// would not do for every row.
const ItemCampo ItemsArticulo[] = {
    {"Familia Articulo", "Familia"},
    {"Ubicacion Articulo", "Ubicacion"},
    {"Ref. Proveedor Articulo", "Referencia Proveedor"},
    {"Medida Articulo", "Medida"},
    {"Unidad Medida Articulo", "Unidad Medida"},
    {"Peso Articulo", "Peso"},
    {"Color Articulo", "Color"},
    {"Talla Articulo", "Talla"},
    {"Fecha Alta Articulo", "Fecha Alta"},
    {"Fecha Caducidad Articulo", "Fecha Caducidad"},
    {"Dias Garantia Articulo", "Dias Garantia"},
    {"Unidades Bulto Articulo", "Unidades Bulto"},
};

// Taking the array by reference lets N be deduced, so a table can gain rows without a count to
// update.
template <std::size_t N>
const char* campo_de(const ItemCampo (&items)[N], const QString& item)
{
    for (const ItemCampo& i : items)
        if (item == QString::fromUtf8(i.item))
            return i.campo;
    return nullptr;
}

}  // namespace

const char* campo_articulo(const QString& item)
{
    return campo_de(ItemsArticulo, item);
}

const char* campo_empresa(const QString& item)
{
    return campo_de(ItemsEmpresa, item);
}

const ItemTercero* item_tercero(const QString& item)
{
    for (const ItemTercero& i : ItemsTerceros)
        if (item == QString::fromUtf8(i.item))
            return &i;
    return nullptr;
}

// Unlike the item lookups, this ignores capitals, but the whole name must match: "total documento"
// is accepted, "Total" is not.
bool es_campo_importe(const QString& campo)
{
    static const char* const importes[] = {"Total Documento", "Entrega", "Gastos", "Portes", "Importe", "Coste", "Precio"};
    for (const char* i : importes)
        if (campo.compare(QLatin1String(i), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const char* campo_tercero(const QString& item, const QString& tabla)
{
    const ItemTercero* i = item_tercero(item);
    // The null test must come first, since an unknown item has no tabla to read. "Zona Cliente"
    // gives "Zona" for "Clientes" and nullptr for "Proveedores".
    return i && tabla == QString::fromUtf8(i->tabla) ? i->campo : nullptr;
}

}  // namespace tpv

namespace tpv {

std::optional<ItemRanura> item_ranura(const QString& item)
{
    // Each forma leaves out ranura, which starts at its default of 1 until the digit is read.
    const struct {
        const char* prefijo;
        ItemRanura forma;
    } ranuras[] = {{"Base Imponible ", {true, ItemRanura::Base}}, {"IVA ", {true, ItemRanura::Tipo}},
                   {"Importe IVA ", {true, ItemRanura::Cuota}},  {"RE ", {false, ItemRanura::Tipo}},
                   {"Importe RE ", {false, ItemRanura::Cuota}}};
    for (const auto& r : ranuras) {
        const QString prefijo = QString::fromUtf8(r.prefijo);
        // The exact length allows one character after the prefix, so "IVA 10" fails, and it also
        // keeps back() from being called on an empty item. startsWith keeps "Importe IVA 3" from
        // matching "IVA ".
        if (item.size() == prefijo.size() + 1 && item.startsWith(prefijo) && item.back() >= QLatin1Char('1') &&
            item.back() <= QLatin1Char('5')) {
            ItemRanura i = r.forma;
            // The range test above has admitted only '1' to '5', so digitValue cannot return -1
            // here: "Importe RE 4" yields iva false, Cuota, ranura 4.
            i.ranura = item.back().digitValue();
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace tpv

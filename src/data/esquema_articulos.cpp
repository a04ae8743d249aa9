// Articles and the three per-article tables: sizes and colours, components, extra barcodes.

#include "data/esquema_declaraciones.h"

namespace tpv::esquema {

namespace {

// "PVP 1" .. "PVP 9" or "Beneficio PVP 1" .. "Beneficio PVP 9".
void nueve_precios(DeclaraTabla& t, const QString& prefijo)
{
    for (int n = 1; n <= 9; ++n)
        t.simple(prefijo + QString::number(n));
}

}  // namespace

void declara_articulos(Catalogo& c)
{
    // Prices and purchase prices are in the company's main currency; sale prices exclude tax.
    // Columns in the order the article window writes them (older files have "Preguntar Precio",
    // "Articulo Bascula" and "Modificar Descripcion" appended). "ART_FAM" and "ART_TIM" serve
    // the family and tax-type lists and the statistics; "ART_OFE" the articles of an offer.
    {
        DeclaraTabla t = c.declara("Articulos");
        t.texto("Referencia", 13)
            .texto("Descripcion", 40)
            .largo("Familia")
            .largo("Tipo Impuesto")
            .largo("Proveedor 1")
            .largo("Proveedor 2")
            .largo("Proveedor 3")
            .texto("Descripcion Corta", 25)
            .booleano("No Actualizar Stock")
            .texto("Ubicacion", 40)
            .doble("Stock")
            .simple("Stock Minimo")
            .doble("Stock Maximo")
            .simple("Stock Optimo")
            .simple("Minimo Vender")
            .simple("Minimo Comprar")
            .texto("Referencia Proveedor", 13)
            .booleano("No Avisar Stock")
            .booleano("Preguntar Precio")
            .booleano("Articulo Bascula")
            .booleano("Modificar Descripcion");
        nueve_precios(t, QStringLiteral("PVP "));
        t.memo("Observaciones")
            .texto("Archivo Imagen", 255)
            .largo("Oferta")
            .simple("Precio Medio Compra")
            .simple("Ultimo Precio Compra");
        nueve_precios(t, QStringLiteral("Beneficio PVP "));
        t.simple("Medida")
            .texto("Unidad Medida", 15)
            .simple("Peso")
            .entero("Tabla Descuento")
            .fecha("Fecha Alta")
            .fecha("Fecha Caducidad")
            .largo("Dias Garantia")
            .largo("Unidades Bulto")
            .booleano("Compuesto")
            .clave("ART_REF", {"Referencia"})
            .indice("ART_DES", {"Descripcion"})
            .indice("ART_ZRPRO", {"Referencia Proveedor"})
            .indice("ART_FAM", {"Familia", "Referencia"})
            .indice("ART_TIM", {"Tipo Impuesto", "Referencia"})
            .indice("ART_OFE", {"Oferta", "Referencia"});
    }

    // Stock of each size and colour of an article, with its price rule (older files have the
    // three price fields appended). "TAL_TYC" finds the row of a size and colour for the stock
    // moves.
    c.declara("Articulos por Tallas")
        .texto("Articulo", 13)
        .largo("Linea")
        .texto("Talla", 15)
        .texto("Color", 15)
        .simple("Cantidad")
        .texto("Notas", 40)
        .simple("Precio Exacto")
        .simple("Porcentaje Diferencia Precio")
        .simple("Importe Diferencia Precio")
        .clave("TAL_ART", {"Articulo", "Linea"})
        .indice("TAL_TYC", {"Articulo", "Talla", "Color"});

    // Components of a composite article: units of each in one unit of the composite.
    // "COM_REF" finds the composites that hold an article as a component.
    c.declara("Articulos Compuestos")
        .texto("Articulo", 13)
        .largo("Linea")
        .texto("Referencia", 13)
        .texto("Descripcion", 40)
        .simple("Cantidad")
        .simple("Precio")
        .clave("COM_ART", {"Articulo", "Linea"})
        .indice("COM_REF", {"Referencia", "Articulo"});

    // Extra barcodes of an article; nothing makes a barcode unique. "CBA_COD" serves the line
    // entry, which looks a scanned code up and takes the first article in ascending order.
    c.declara("Articulos por Codigos de Barras")
        .texto("Articulo", 13)
        .largo("Linea")
        .texto("Codigo Barras", 13)
        .texto("Descripcion", 40)
        .texto("Notas", 40)
        .clave("ART_CBA", {"Articulo", "Linea"})
        .indice("CBA_COD", {"Codigo Barras", "Articulo"});
}

}  // namespace tpv::esquema

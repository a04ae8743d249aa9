// Print formats: one row per format and one row per element of its bands.

#include "data/esquema_declaraciones.h"

namespace tpv::esquema {

void declara_formatos(Catalogo& c)
{
    // Page formats in centimetres; receipt formats ("Ticket") in columns and lines. "Fichero"
    // holds a document type or a treasury kind; "FID_FIC" serves the lists of formats of one
    // kind.
    c.declara("Formatos Impresion Documentos")
        .largo("Codigo")
        .texto("Descripcion", 40)
        .texto("Fichero", 30)
        .simple("Ancho")
        .simple("Alto")
        .simple("Alto Cabecera")
        .simple("Alto Pie")
        .texto("Archivo Imagen", 255)
        .simple("Horizontal Imagen")
        .simple("Vertical Imagen")
        .booleano("Ticket")
        .booleano("Detalle")
        .largo("Longitud Descripcion")
        .booleano("Pagina Predeterminada")
        .clave("FID_COD", {"Codigo"})
        .indice("FID_DES", {"Descripcion"})
        .indice("FID_FIC", {"Fichero"});

    // "Ubicacion" is the band: "Cabecera", "Detalle" or "Pie". "Color" holds one of the sixteen
    // colour names. "Campo" holds the name of a data item, the longest of 26 characters
    // ("Registro Mercantil Empresa"): older files kept 25 and are widened by the upgrade.
    c.declara("Campos Impresion Documentos")
        .largo("Codigo")
        .texto("Ubicacion", 10)
        .largo("Linea")
        .texto("Campo", 30)
        .texto("Texto", 40)
        .simple("Horizontal")
        .simple("Vertical")
        .texto("Alineacion", 10)
        .texto("Fuente", 25)
        .byte("Tamaño")
        .booleano("Negrita")
        .booleano("Cursiva")
        .booleano("Subrayado")
        .simple("FinHorizontal")
        .simple("FinVertical")
        .texto("Color", 20)
        .clave("CID_COD", {"Codigo", "Ubicacion", "Linea"});
}

}  // namespace tpv::esquema

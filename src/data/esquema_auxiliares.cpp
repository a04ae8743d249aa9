// Small master files: tax types, payment methods, families, zones, offers and the discount table.

#include "data/esquema_declaraciones.h"

namespace tpv::esquema {

namespace {

// Code, name and free remarks: the layout of families and zones.
void codigo_nombre_observaciones(Catalogo& c, const QString& tabla, const QString& prefijo)
{
    c.declara(tabla)
        .largo("Codigo")
        .texto("Nombre", 40)
        .memo("Observaciones")
        .clave(prefijo + "_COD", {"Codigo"})
        .indice(prefijo + "_NOM", {"Nombre"});
}

bool grupo_de_plantilla(int digito) { return digito >= 1 && digito <= 5; }

}  // namespace

void declara_auxiliares(Catalogo& c)
{
    c.declara("Tipos de Impuestos")
        .largo("Codigo")
        .texto("Nombre", 40)
        .simple("IVA")
        .simple("Recargo")
        .memo("Observaciones")
        .clave("TIM_COD", {"Codigo"})
        .indice("TIM_NOM", {"Nombre"});

    // The number of instalments is the second field and the name the third; the name order is
    // still the second index.
    {
        DeclaraTabla t = c.declara("Formas de Pago");
        t.largo("Codigo").entero("Numero Pagos").texto("Nombre", 40);
        for (int k = 1; k <= 12; ++k)
            t.entero("Dias Pago " + QString::number(k)).simple("Porcentaje Pago " + QString::number(k));
        t.clave("FPA_COD", {"Codigo"}).indice("FPA_NOM", {"Nombre"});
    }

    codigo_nombre_observaciones(c, "Familias", "FAM");
    codigo_nombre_observaciones(c, "Zonas", "ZON");

    // "Mensaje Oferta" before "Texto Mensaje" (older files have them appended the other way
    // round).
    c.declara("Ofertas")
        .largo("Codigo")
        .texto("Nombre", 40)
        .simple("Importe")
        .simple("Descuento")
        .simple("Cantidad 1")
        .simple("Cantidad 2")
        .booleano("Validez")
        .fecha("Desde")
        .fecha("Hasta")
        .entero("Dia Semana")
        .booleano("Mensaje Oferta")
        .texto("Texto Mensaje", 40, texto_vacio())
        .clave("OFE_COD", {"Codigo"})
        .indice("OFE_NOM", {"Nombre"});

    // One row, no key: every reader and the window take the first row, and the template file
    // holds it. "C" + party group + article group, a percentage each: the 25 fields "C11" to
    // "C55" of the older files first, in ascending name order, then the other 75 in the order
    // the upgrade appends them ("C00" to "C10", "C16" to "C20", ... "C56" to "C99").
    {
        DeclaraTabla t = c.declara("Tabla Descuentos");
        for (int pasada = 0; pasada < 2; ++pasada) {
            for (int p = 0; p <= 9; ++p) {
                for (int a = 0; a <= 9; ++a) {
                    const bool plantilla = grupo_de_plantilla(p) && grupo_de_plantilla(a);
                    if (plantilla == (pasada == 0))
                        t.simple(QStringLiteral("C%1%2").arg(p).arg(a));
                }
            }
        }
    }
}

}  // namespace tpv::esquema

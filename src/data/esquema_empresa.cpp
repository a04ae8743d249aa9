// The company record and the record of one-time updates.

#include "data/esquema_declaraciones.h"

namespace tpv::esquema {

void declara_empresa(Catalogo& c)
{
    // One row: the company's identity, its options and defaults, and its password, in the order
    // the company window reads and writes them (older files have "Contraseña" and "Cliente
    // Tarjeta" appended). "NIF" keeps position 15 (counting from 0), where the upgrade puts it
    // when widening it. "Estado" holds "Pagado" or "Pendiente". Every reader takes the first
    // row; the key on "Codigo" keeps it to one row per company code.
    c.declara("Datos Empresa")
        .largo("Codigo")
        .texto("Nombre", 40)
        .texto("Razon Social", 40)
        .largo("Año")
        .texto("Actividad", 40)
        .texto("Domicilio", 40)
        .largo("Codigo Postal")
        .texto("Poblacion", 40)
        .texto("Provincia", 25)
        .texto("Pais", 25)
        .texto("Telefono 1", 17)
        .texto("Telefono 2", 17)
        .texto("Fax", 17)
        .texto("E-Mail", 50)
        .texto("Web", 50)
        .texto("NIF", 15)
        .texto("Afiliacion", 15)
        .texto("Registro Mercantil", 80)
        .memo("Observaciones")
        .byte("Decimales Pesetas")
        .byte("Decimales Euros")
        .byte("Decimales Cantidades")
        .byte("Decimales Descuento")
        .entero("Moneda Principal")
        .booleano("Dual")
        .booleano("Avisar Riesgo")
        .booleano("Actualizar PVP")
        .booleano("Preguntar Talla")
        .texto("Contraseña", 25, texto_vacio())
        .booleano("Tickets Rapidos")
        .largo("Cliente Tickets")
        .largo("Cliente Tarjeta")
        .largo("Caja Recibos")
        .largo("Caja Pagos")
        .texto("Estado", 10)
        .texto("Archivo Imagen", 255)
        .clave("EMP_COD", {"Codigo"});

    // One row per one-time update applied to the company ("Actualizacion324").
    c.declara("Actualizaciones")
        .texto("Numero Actualizacion", 25)
        .fecha("Fecha")
        .clave("ACT_NUM", {"Numero Actualizacion"});
}

}  // namespace tpv::esquema

/*
 * Builds the purchase grids by copying the sales invoice's policy and changing only the columns
 * that differ, so an edit to the invoice's columns reaches purchases and order receiving too.
 */
#include "documents/lineas_compra.h"

namespace tpv {

PoliticaLineas politica_lineas_compra()
{
    namespace col = columna_compra;
    PoliticaLineas p = politica_lineas_factura();
    ColumnaLinea& precio = p.columnas[col::Precio];
    precio.f4 = false;
    // The invoice's loop over empty hints has already run, so this one stays empty.
    precio.pista.clear();
    ColumnaLinea& re = p.columnas[col::Re];
    re.por_teclado = true;
    re.intro = ColumnaLinea::Intro::Edita;
    return p;
}

PoliticaLineas politica_lineas_recepcion()
{
    PoliticaLineas p = politica_lineas_compra();
    ColumnaLinea obra;
    obra.titulo = QStringLiteral("Obra");
    obra.ancho = 500;
    obra.campo = QStringLiteral("Obra");
    obra.editable = ColumnaLinea::siempre();
    obra.longitud = 9;
    obra.forma = ColumnaLinea::Forma::Numero;
    // Appended after the eleven inherited columns (0 to 10), it lands on index 11, which
    // columna_recepcion::Obra must match.
    p.columnas.push_back(std::move(obra));
    return p;
}

ColumnasCargador columnas_cargador_compra()
{
    return columnas_cargador_factura();
}

ParteSelector parte_selector_compra(std::int32_t proveedor, const QString& regimen)
{
    ParteSelector s;
    s.impuestos = regimen;
    s.cliente = proveedor;
    s.tabla_cliente = QStringLiteral("Proveedores");
    s.precio_de_talla = false;
    return s;
}

EntradaCompra::EntradaCompra(RejillaLineas* rejilla, QObject* padre)
    : EntradaFactura(rejilla, politica_articulo_compra(), padre)
{
}

}  // namespace tpv

#include "documents/factura_compra.h"

#include "documents/descripcion_compra.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

namespace tpv {

namespace {

// The help page of both types.
constexpr int AyudaFacturasCompra = 5003;

}  // namespace

frmFacCompras::frmFacCompras(QWidget* padre)
    : VentanaFactura<VentanaCompra>(descripcion_factura_compra, TipoFacturasCompra, padre)
{
    // The window opens on the last document; a new one is started only when asked for.
    PrimeraVez = false;
    setProperty("HelpContextID", AyudaFacturasCompra);
}

frmFacCompras::~frmFacCompras() = default;

void frmFacCompras::completa_cabecera(QGridLayout* g)
{
    VentanaCompra::completa_cabecera(g);
    // "NO FACTURADO" beside the commercial data; the payments on the third tab, "Pte. Pago:"
    // what the paid ones leave.
    pon_pestanas_factura(lugar_compra::Comerciales, 2, 3, lugar_compra::Tercera, suma_pagos);
}

void registra_ventana_facturas_compra()
{
    registra_ventana(QStringLiteral("frmFacCompras"), [] { return new frmFacCompras(ventana_principal()); });
}

}  // namespace tpv

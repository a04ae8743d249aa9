#pragma once
// Fixture of the purchase window tests (supplier orders and delivery notes, purchase invoices
// and notes): a small company in euros with pesetas beside them, supplier 1 "Almacenes Norte"
// (carriage paid, 2 % prompt-payment, payment method 1, ordinary regime) and supplier 2
// "Distribuciones Sur" (regime with recargo, discount group 2), payment method 1 "Contado", tax
// type 1 at 21 % with 5,2 % recargo, the articles 1001 (cost 0,60, 20 in stock, barcode
// 8410000010012, supplier's reference "N-1001") and 2002 (cost 0,40, 50 in stock), the
// purchase documents window registered; a window opened by its registry name and type, and the
// operator's typing into it (tercero_prueba.h).

#include "documents/tercero_prueba.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "documents/documentos_compra.h"
#include "documents/ventana_compra.h"

namespace tpv::prueba {

class CompraPrueba : public TerceroPrueba {
protected:
    void SetUp() override
    {
        TerceroPrueba::SetUp();
        cifras_documentos();
        inserta_parte(QStringLiteral("Proveedores"), 1, QStringLiteral("Almacenes Norte"),
                      {{QStringLiteral("Portes"), QStringLiteral("P")},
                       {QStringLiteral("Descuento PP"), 2},
                       {QStringLiteral("Forma de Pago"), 1},
                       {QStringLiteral("Impuestos"), QStringLiteral("I")}});
        inserta_parte(QStringLiteral("Proveedores"), 2, QStringLiteral("Distribuciones Sur"),
                      {{QStringLiteral("Impuestos"), QStringLiteral("R")}, {QStringLiteral("Tabla Descuento"), 2}});
        inserta_parte(QStringLiteral("Formas de Pago"), 1, QStringLiteral("Contado"));
        inserta(QStringLiteral("Tipos de Impuestos"), {{QStringLiteral("Codigo"), 1},
                                                       {QStringLiteral("Nombre"), QStringLiteral("General")},
                                                       {QStringLiteral("IVA"), 21},
                                                       {QStringLiteral("Recargo"), 5.2}});
        inserta(QStringLiteral("Tabla Descuentos"), {});
        articulo(QStringLiteral("1001"), 0.6, 20);
        articulo(QStringLiteral("2002"), 0.4, 50);
        inserta(QStringLiteral("Articulos por Codigos de Barras"),
                {{QStringLiteral("Articulo"), QStringLiteral("1001")}, {QStringLiteral("Codigo Barras"), QStringLiteral("8410000010012")}});
        registra_ventana_documentos_compra();
    }
    void TearDown() override
    {
        quita_ventana(QStringLiteral("frmDocCompras"));
        TerceroPrueba::TearDown();
    }

    static void articulo(const QString& ref, double coste, double stock)
    {
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), ref},
                                              {QStringLiteral("Descripcion"), QStringLiteral("Artículo ") + ref},
                                              {QStringLiteral("Referencia Proveedor"), QStringLiteral("N-") + ref},
                                              {QStringLiteral("PVP 1"), 1.0},
                                              {QStringLiteral("Ultimo Precio Compra"), coste},
                                              {QStringLiteral("Precio Medio Compra"), coste},
                                              {QStringLiteral("Tipo Impuesto"), 1},
                                              {QStringLiteral("Stock"), stock},
                                              {QStringLiteral("No Avisar Stock"), true}});
    }
    // A field of article `ref` ("Precio Medio Compra", "Ultimo Precio Compra").
    static double de_articulo(const QString& ref, const QString& campo)
    {
        return primera_fila(QStringLiteral("SELECT * FROM \"Articulos\" WHERE \"Referencia\" = ?"), {ref}).value(campo).toDouble();
    }

    // A new purchase window `ventana` of type `tipo` with `miembros` written, shown and
    // activated; it starts a new document when `primera_vez`.
    VentanaCompra* abre_compra(const QString& ventana, const QString& tipo, Miembros miembros, bool primera_vez)
    {
        compra_ = qobject_cast<VentanaCompra*>(abre_tercero(ventana, tipo, std::move(miembros), primera_vez));
        return compra_;
    }

    QPointer<VentanaCompra> compra_;
};

}  // namespace tpv::prueba

#pragma once
// Fixture of the sales window tests (invoices and notes, quotes, pro formas, orders and delivery
// notes): a small company in euros with pesetas beside them, customer 1 "Bar Pepe", agent 2
// "Luis", payment method 1 "Contado", tax type 1 at 21 %, the articles 1001 (1,00, 20 in stock)
// and 2002 (0,50, 50 in stock), both sales windows registered; a window opened by its registry
// name and type, and the operator's typing into its header boxes and its line grid
// (tercero_prueba.h).

#include "documents/tercero_prueba.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "documents/documentos_venta.h"
#include "documents/factura_venta.h"
#include "documents/lineas_factura.h"
#include "documents/rejilla_lineas.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QTableView>

namespace tpv::prueba {

class VentaPrueba : public TerceroPrueba {
protected:
    void SetUp() override
    {
        TerceroPrueba::SetUp();
        cifras_documentos();
        vp().ModoBActivo = true;
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Bar Pepe"));
        inserta_parte(QStringLiteral("Representantes"), 2, QStringLiteral("Luis"));
        inserta_parte(QStringLiteral("Formas de Pago"), 1, QStringLiteral("Contado"));
        inserta(QStringLiteral("Tipos de Impuestos"),
                {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nombre"), QStringLiteral("General")}, {QStringLiteral("IVA"), 21}});
        inserta(QStringLiteral("Tabla Descuentos"), {});
        articulo(QStringLiteral("1001"), 1.0, 20);
        articulo(QStringLiteral("2002"), 0.5, 50);
        registra_ventana_facturas();
        registra_ventana_documentos_venta();
    }

    static void articulo(const QString& ref, double precio, double stock)
    {
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), ref},
                                              {QStringLiteral("Descripcion"), QStringLiteral("Artículo ") + ref},
                                              {QStringLiteral("PVP 1"), precio},
                                              {QStringLiteral("Tipo Impuesto"), 1},
                                              {QStringLiteral("Stock"), stock},
                                              {QStringLiteral("No Avisar Stock"), true}});
    }
    // A new window `ventana` of type `tipo` with `miembros` written, shown and activated; it
    // starts a new document when `primera_vez`.
    VentanaTercero* abre_venta(const QString& ventana, const QString& tipo, Miembros miembros, bool primera_vez)
    {
        venta_ = abre_tercero(ventana, tipo, std::move(miembros), primera_vez);
        return venta_;
    }

    QPointer<VentanaTercero> venta_;
};

}  // namespace tpv::prueba

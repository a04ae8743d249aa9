#pragma once
// Fixture of the sales window tests (invoices and notes, quotes, pro formas, orders and delivery
// notes): a small company in euros with pesetas beside them, customer 1 "Bar Pepe", agent 2
// "Luis", payment method 1 "Contado", tax type 1 at 21 %, the articles 1001 (1,00, 20 in stock)
// and 2002 (0,50, 50 in stock), both sales windows registered; a window opened by its registry
// name and type, and the operator's typing into its header boxes and its line grid.

#include "support/documento_prueba.h"
#include "support/ficha_prueba.h"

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

class VentaPrueba : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        euros_y_pesetas();
        vp().DecimalesCantidades = 2;
        vp().DecimalesDescuento = 2;
        vp().DecimalesTotal = 2;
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
    static double stock(const QString& ref)
    {
        return primera_fila(QStringLiteral("SELECT \"Stock\" FROM \"Articulos\" WHERE \"Referencia\" = ?"), {ref})
            .value(QStringLiteral("Stock"))
            .toDouble();
    }
    static QVariantMap cabecera(const QString& tipo, int numero)
    {
        return primera_fila(QStringLiteral("SELECT * FROM \"Cabecera %1\" WHERE \"Numero\" = ?").arg(tipo), {numero});
    }

    // A new window `ventana` of type `tipo` with `miembros` written, shown and activated; it
    // starts a new document when `primera_vez`.
    VentanaTercero* abre_venta(const QString& ventana, const QString& tipo, Miembros miembros, bool primera_vez)
    {
        QWidget* w = crea_ventana(ventana);
        venta_ = qobject_cast<VentanaTercero*>(w);
        EXPECT_NE(venta_, nullptr);
        miembros.insert(miembros.begin(), {QStringLiteral("NombreDocumento"), tipo});
        miembros.emplace_back(QStringLiteral("PrimeraVez"), primera_vez);
        escribe_miembros(w, miembros);
        principal->muestra_hija(w);
        procesa();
        activa();
        return venta_;
    }
    void activa()
    {
        QApplication::setActiveWindow(principal.get());
        procesa();
    }
    // Text typed into a header box of the window last opened and left with Tab, as the operator
    // does.
    void en_casilla(int indice, const QString& texto)
    {
        activa();
        venta_->bdCampo(indice)->setFocus(Qt::TabFocusReason);
        procesa();
        venta_->bdCampo(indice)->selectAll();
        teclea(texto);
        tab();
        procesa();
    }
    // A code typed into the entry line's code cell and confirmed.
    void escanea(const QString& codigo)
    {
        activa();
        confirma_en(venta_->gridArticulos()->vista(), codigo);
    }
    void cantidad(int fila, const QString& texto)
    {
        activa();
        venta_->gridArticulos()->ir_a(fila, columna_factura::Cantidad);
        confirma_en(venta_->gridArticulos()->vista(), texto);
    }

    // ---- screenshots, under Xvfb
    // The folder they go to (TPV_CAPTURAS), the main window shown at 1280x800 first; empty when
    // none are asked for.
    QString carpeta_capturas()
    {
        const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
        if (carpeta.isEmpty())
            return {};
        principal->setGeometry(0, 0, 1280, 800);
        principal->show();
        procesa();
        return carpeta;
    }
    // The whole screen, once pending events ran, as `carpeta`/`nombre`.
    static void captura(const QString& carpeta, const QString& nombre)
    {
        procesa();
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), carpeta + QLatin1Char('/') + nombre});
    }
    // Document 27 of `tipo` for the screenshots: two lines at two rates, remarks, payment method 1.
    static DocumentoPrueba documento_capturas(const QString& tipo)
    {
        DocumentoPrueba d(tipo);
        d.numero(27)
            .campo(QStringLiteral("Observaciones"), QStringLiteral("Entrega por la tarde"))
            .campo(QStringLiteral("Forma de Pago"), 1)
            .linea(QStringLiteral("1001"), 3, 1.5)
            .linea(QStringLiteral("2002"), 12, 0.6, 10);
        return d;
    }

    QPointer<VentanaTercero> venta_;
};

}  // namespace tpv::prueba

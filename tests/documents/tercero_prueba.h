#pragma once
// What the tests of the windows with a party header share, customer's or supplier's: a window
// opened by its registry name and type, the operator's typing into its header boxes and its
// line grid, and the screenshots under Xvfb.

#include "support/documento_prueba.h"
#include "support/ficha_prueba.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "documents/dialogo_imprimir.h"
#include "documents/lineas_factura.h"
#include "documents/rejilla_lineas.h"
#include "documents/ventana_tercero.h"
#include "rules/tesoreria/tesoreria.h"
#include "rules/documentos/tipos_documento.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QTableView>

namespace tpv::prueba {

class TerceroPrueba : public FichaPrueba {
protected:
    // The company's figures the document tests price in: euros with pesetas beside them, two
    // decimals for quantities, discounts and totals.
    static void cifras_documentos()
    {
        euros_y_pesetas();
        vp().DecimalesCantidades = 2;
        vp().DecimalesDescuento = 2;
        vp().DecimalesTotal = 2;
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
    // Receipts (payments on the purchase side) of document `numero` made in the type's treasury
    // table for party 1 in euros, due monthly from 14-04-2025, the first `pagados` of them paid.
    static void recibos(const QString& tipo, std::int32_t numero, const std::vector<double>& importes, int pagados = 0)
    {
        MovimientoTesoreria m;
        m.tercero = 1;
        m.moneda = 2;
        m.fecha_libramiento = QDate(2025, 3, 14);
        std::vector<Plazo> plazos;
        for (size_t i = 0; i < importes.size(); ++i)
            plazos.push_back({QDate(2025, 4, 14).addMonths(int(i)), importes[i]});
        const QString tabla = tipo_documento(tipo).tabla_tesoreria;
        crea_recibos(base_datos(), tabla, numero, m, plazos);
        ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"Estado\" = 'Pagado' WHERE \"Factura\" = ? AND \"Orden\" <= ?").arg(tabla),
                {numero, pagados});
    }

    // The window the main window's menu entry `entrada` opens, the active one; nullptr none.
    QWidget* abre_entrada(const char* entrada)
    {
        principal->actualiza_disponibles();
        EXPECT_TRUE(principal->ejecuta_entrada(QString::fromUtf8(entrada)));
        procesa();
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        return s ? s->widget() : nullptr;
    }

    // Every print dialog shown from now on is closed unprinted, what it was asked to print (the
    // table, the format's code, the record) added to `impresion`.
    void apunta_impresiones(QStringList& impresion)
    {
        g().en_modal([&impresion](QDialog& d) {
            auto* p = qobject_cast<frmImprimirDocumentos*>(&d);
            EXPECT_NE(p, nullptr);
            if (p)
                impresion << p->tabla << QString::number(p->CodigoFormato) << p->CodigoRegistro;
            return int(QDialog::Rejected);
        });
    }

    // A new window `ventana` of type `tipo` with `miembros` written, shown and activated; it
    // starts a new document when `primera_vez`.
    VentanaTercero* abre_tercero(const QString& ventana, const QString& tipo, Miembros miembros, bool primera_vez)
    {
        QWidget* w = crea_ventana(ventana);
        tercero_ = qobject_cast<VentanaTercero*>(w);
        EXPECT_NE(tercero_, nullptr);
        miembros.insert(miembros.begin(), {QStringLiteral("NombreDocumento"), tipo});
        miembros.emplace_back(QStringLiteral("PrimeraVez"), primera_vez);
        escribe_miembros(w, miembros);
        principal->muestra_hija(w);
        procesa();
        activa();
        return tercero_;
    }
    // The window last opened closed, its pending changes dropped first.
    void cierra()
    {
        for (int i = 0; tercero_ && tercero_->hay_cambios() && i < 3; ++i)
            tercero_->cancela_registro();
        if (tercero_)
            tercero_->parentWidget()->close();
        procesa();
    }
    // The window of the active child window of the main window, as `Ventana`; nullptr none.
    template <class Ventana>
    Ventana* activa_como() const
    {
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        return s ? qobject_cast<Ventana*>(s->widget()) : nullptr;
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
        tercero_->bdCampo(indice)->setFocus(Qt::TabFocusReason);
        procesa();
        tercero_->bdCampo(indice)->selectAll();
        teclea(texto);
        tab();
        procesa();
    }
    // A code typed into the entry line's code cell and confirmed.
    void escanea(const QString& codigo)
    {
        activa();
        confirma_en(tercero_->gridArticulos()->vista(), codigo);
    }
    void cantidad(int fila, const QString& texto)
    {
        activa();
        tercero_->gridArticulos()->ir_a(fila, columna_factura::Cantidad);
        confirma_a_mano(tercero_->gridArticulos()->vista(), texto);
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

    QPointer<VentanaTercero> tercero_;
};

}  // namespace tpv::prueba

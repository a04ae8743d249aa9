// The record protocol every document window shares, run over each window's description: an
// empty table, a new document with the next number, the required boxes, saving and reading back
// through the one store (a typed number another till took meanwhile), the save question on
// leaving, browsing, the search window, deletion with its confirmation and the invoiced guard,
// a change refused when another till changed the document or it was invoiced, and the toolbar
// and keys of the command table, each with the window's own words.
//
// One row of `documentos` per window. To add a window: its registry name and the members it is
// opened with, what the company needs for a document to be typed, how one line is typed and how
// a header box of a stored one is changed.

#include "support/documento_prueba.h"
#include "support/ficha_prueba.h"
#include "support/textos_cortados.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "documents/documentos_compra.h"
#include "documents/factura_compra.h"
#include "documents/documentos_venta.h"
#include "documents/factura_venta.h"
#include "documents/rejilla_lineas.h"
#include "documents/ventana_documento.h"
#include "output/claves_dispositivos.h"
#include "pos/ticket_venta.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/registro_ventanas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QToolBar>
#include <algorithm>
#include <functional>

using namespace tpv;
using namespace tpv::prueba;

namespace {

struct Documental {
    const char* ventana;  // in the registry
    std::function<const DescripcionDocumento&()> descripcion;
    std::function<void(frmTPV*)> registra;
    Miembros miembros;
    // What the company needs for a new document to be typed and saved.
    std::function<void()> prepara;
    // Types one line of article `articulo` (made by `prepara`) into the document on screen.
    std::function<void(VentanaDocumento&)> una_linea;
    const char* articulo;
    // Changes the stored document on screen as the operator does, in a box of its header.
    std::function<void(VentanaDocumento&)> cambia;
    // Each header box with a field but the number's: what is typed, the field stored, the box
    // shown again and the name its look-up shows (empty: none).
    struct Casilla {
        int indice;
        QString tecleado;
        QVariant guardado;
        QString mostrado;
        QString nombre = {};
    };
    std::vector<Casilla> casillas;
    // The window's words: the question on leaving a document with changes, and the deletion's
    // confirmation of the document ("%1" its number) as the rows store them (dated 14-03-2025).
    const char* pregunta;
    const char* confirma;
    // What the deletion asks after its confirmation is answered Yes ("" nothing).
    const char* tras_confirmar = "";
};

class ProtocoloDocumentos : public FichaPrueba {
public:
    // For the rows of the table.
    static void parte(const QString& tabla, int codigo, const QString& nombre) { inserta_parte(tabla, codigo, nombre); }
    static void fila_nueva(const QString& tabla, const QVariantMap& valores) { inserta(tabla, valores); }
    using FichaPrueba::confirma_en;

protected:
    void TearDown() override
    {
        // Nothing left to ask about on the way out.
        for (int i = 0; ventana_ && ventana_->hay_cambios() && i < 3; ++i)
            ventana_->cancela_registro();
        FichaPrueba::TearDown();
    }

    // Each row's company, prepared afresh for it.
    void empieza(const Documental& d)
    {
        if (ventana_)
            cierra();
        // What the row before showed while its window closed is not this row's.
        g().mostrados.clear();
        limpia_tablas(d);
        d.prepara();
        d.registra(principal.get());
    }
    // Empties the type's tables between rows.
    static void limpia_tablas(const Documental& d)
    {
        const TipoDocumento& t = tipo(d);
        for (const QString& tabla : {t.lineas, t.cabecera})
            ejecuta(base_datos(), QStringLiteral("DELETE FROM \"%1\"").arg(tabla));
    }
    static const TipoDocumento& tipo(const Documental& d) { return tipo_documento(d.descripcion().tipo); }

    VentanaDocumento* abre(const Documental& d, bool primera_vez = true)
    {
        QWidget* w = crea_ventana(QString::fromUtf8(d.ventana));
        ventana_ = dynamic_cast<VentanaDocumento*>(w);
        EXPECT_NE(ventana_, nullptr);
        Miembros m = d.miembros;
        m.emplace_back(QStringLiteral("PrimeraVez"), primera_vez);
        escribe_miembros(w, m);
        principal->muestra_hija(w);
        procesa();
        QApplication::setActiveWindow(principal.get());
        procesa();
        return ventana_;
    }
    // The row's company with documents 1 .. n stored, and the window opened on the last.
    VentanaDocumento* abre_sobre(const Documental& d, int n)
    {
        empieza(d);
        guarda(d, n);
        return abre(d, false);
    }
    void cierra()
    {
        for (int i = 0; ventana_ && ventana_->hay_cambios() && i < 3; ++i)
            ventana_->cancela_registro();
        if (ventana_)
            ventana_->parentWidget()->close();
        procesa();
    }
    // Documents 1 .. n stored through the one store.
    static void guarda(const Documental& d, int n)
    {
        for (int i = 1; i <= n; ++i)
            DocumentoPrueba(tipo(d).nombre).numero(i).linea(QString::fromUtf8(d.articulo), i, 1.2).guarda();
    }
    static QString pregunta(const Documental& d) { return QString::fromUtf8(d.pregunta); }
    static int guardados(const Documental& d) { return filas(tipo(d).cabecera); }
    static QStringList activos(VentanaDocumento* v)
    {
        QStringList r;
        for (QAction* a : v->toolFichero()->actions())
            if (a->isEnabled())
                r << a->objectName();
        return r;
    }

    QPointer<VentanaDocumento> ventana_;
};

void ProtocoloDocumentos_parte(const QString& tabla, int codigo, const QString& nombre)
{
    ProtocoloDocumentos::parte(tabla, codigo, nombre);
}

void ProtocoloDocumentos_fila(const QString& tabla, const QVariantMap& valores)
{
    ProtocoloDocumentos::fila_nueva(tabla, valores);
}

// The company an invoice or a note is typed in: the customer, agent and payment method the
// header boxes name, the article of the line.
void prepara_factura()
{
    vp().ModoBActivo = true;
    // The rows before it left theirs.
    for (const char* tabla : {"Clientes", "Representantes", "Formas de Pago", "Tipos de Impuestos", "Tabla Descuentos", "Articulos"})
        ejecuta(base_datos(), QStringLiteral("DELETE FROM \"%1\"").arg(QString::fromUtf8(tabla)));
    ProtocoloDocumentos_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Bar Pepe"));
    ProtocoloDocumentos_parte(QStringLiteral("Representantes"), 2, QStringLiteral("Luis"));
    ProtocoloDocumentos_parte(QStringLiteral("Formas de Pago"), 1, QStringLiteral("Contado"));
    ProtocoloDocumentos_fila(QStringLiteral("Tipos de Impuestos"),
                             {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nombre"), QStringLiteral("General")}, {QStringLiteral("IVA"), 21}});
    ProtocoloDocumentos_fila(QStringLiteral("Tabla Descuentos"), {});
    ProtocoloDocumentos_fila(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("1001")},
                                                          {QStringLiteral("Descripcion"), QStringLiteral("Leche entera")},
                                                          {QStringLiteral("PVP 1"), 1.2},
                                                          {QStringLiteral("Tipo Impuesto"), 1},
                                                          {QStringLiteral("Stock"), 20},
                                                          {QStringLiteral("No Avisar Stock"), true}});
}

// One line of the article and the customer, who is required.
void linea_factura(VentanaDocumento& v)
{
    v.bdCampo(4)->setText(QStringLiteral("1"));
    ProtocoloDocumentos::confirma_en(v.gridArticulos()->vista(), QStringLiteral("1001"));
}

// Every box of an invoice's or a note's header with a field.
std::vector<Documental::Casilla> casillas_factura()
{
    return {{1, QStringLiteral("10-03-2025"), 0, QStringLiteral("10-03-2025")},
            {4, QStringLiteral("1"), 1, QStringLiteral("1"), QStringLiteral("Bar Pepe")},
            {5, QStringLiteral("Entregar por la tarde"), 0, QStringLiteral("Entregar por la tarde")},
            {6, QStringLiteral("2"), 2, QStringLiteral("2"), QStringLiteral("Luis")},
            {7, QStringLiteral("3"), 3.0, QStringLiteral("3,00")},
            {8, QStringLiteral("1"), 1, QStringLiteral("1"), QStringLiteral("Contado")},
            {9, QStringLiteral("31-12-2025"), 0, QStringLiteral("31-12-2025")},
            {10, QStringLiteral("Ana"), 0, QStringLiteral("Ana")},
            {11, QStringLiteral("Bar Pepe S.L."), 0, QStringLiteral("Bar Pepe S.L.")},
            {12, QStringLiteral("Calle Mayor 1"), 0, QStringLiteral("Calle Mayor 1")},
            {13, QStringLiteral("8001"), 8001, QStringLiteral("08001")},
            {14, QStringLiteral("Barcelona"), 0, QStringLiteral("Barcelona")},
            {15, QStringLiteral("Barcelona"), 0, QStringLiteral("Barcelona")},
            {16, QStringLiteral("España"), 0, QStringLiteral("España")},
            {17, QStringLiteral("933000000"), QStringLiteral("933000000"), QStringLiteral("933000000")},
            {18, QStringLiteral("Timbre 2"), 0, QStringLiteral("Timbre 2")},
            {19, QStringLiteral("Seur"), 0, QStringLiteral("Seur")},
            {20, QStringLiteral("2,5"), 2.5, QStringLiteral("2,50")},
            {21, QStringLiteral("10"), 10.0, QStringLiteral("10,00")},
            {22, QStringLiteral("5"), 5.0, QStringLiteral("5,00")}};
}

// Every box of a quote's, pro forma's, order's or delivery note's header with a field: the
// invoice's and where the document went.
std::vector<Documental::Casilla> casillas_documentos_venta()
{
    std::vector<Documental::Casilla> r = casillas_factura();
    r.push_back({23, QStringLiteral("En Facturas de Venta nº 4"), 0, QStringLiteral("En Facturas de Venta nº 4")});
    return r;
}

// The company a supplier order or a purchase delivery note is typed in: the invoice's, with the
// supplier the header names and the article's last purchase price, which the line takes.
void prepara_compra()
{
    prepara_factura();
    ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Proveedores\""));
    ProtocoloDocumentos_parte(QStringLiteral("Proveedores"), 1, QStringLiteral("Almacenes Norte"));
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Ultimo Precio Compra\" = 1.2"));
}

// Every box of a supplier order's or purchase delivery note's header with a field: the
// supplier's own number in the type's field, and where the document went.
std::vector<Documental::Casilla> casillas_documentos_compra()
{
    return {{1, QStringLiteral("10-03-2025"), 0, QStringLiteral("10-03-2025")},
            {3, QStringLiteral("P-2025/9"), 0, QStringLiteral("P-2025/9")},
            {4, QStringLiteral("1"), 1, QStringLiteral("1"), QStringLiteral("Almacenes Norte")},
            {5, QStringLiteral("Entregar por la tarde"), 0, QStringLiteral("Entregar por la tarde")},
            {8, QStringLiteral("1"), 1, QStringLiteral("1"), QStringLiteral("Contado")},
            {19, QStringLiteral("Seur"), 0, QStringLiteral("Seur")},
            {20, QStringLiteral("2,5"), 2.5, QStringLiteral("2,50")},
            {21, QStringLiteral("10"), 10.0, QStringLiteral("10,00")},
            {22, QStringLiteral("5"), 5.0, QStringLiteral("5,00")},
            {23, QStringLiteral("En Facturas de Compra nº 4"), 0, QStringLiteral("En Facturas de Compra nº 4")}};
}

// The row of a window of several types (`ventana`) for type `tipo`: its descriptions by type,
// how it is registered, the company it needs and its header boxes.
Documental documentos_de(const char* ventana, const DescripcionDocumento& (*descripciones)(const QString&),
                         std::function<void(frmTPV*)> registra, std::function<void()> prepara,
                         std::vector<Documental::Casilla> casillas, const QString& tipo, const char* pregunta,
                         const char* confirma)
{
    return {.ventana = ventana,
            .descripcion = [descripciones, tipo]() -> const DescripcionDocumento& { return descripciones(tipo); },
            .registra = std::move(registra),
            .miembros = {{QStringLiteral("NombreDocumento"), tipo}},
            .prepara = std::move(prepara),
            .una_linea = linea_factura,
            .articulo = "1001",
            .cambia = [](VentanaDocumento& v) { ProtocoloDocumentos::confirma_en(v.bdCampo(20), QStringLiteral("5")); },
            .casillas = std::move(casillas),
            .pregunta = pregunta,
            .confirma = confirma};
}

// The row of the sales document window for type `tipo`.
Documental documentos_venta(const QString& tipo, const char* pregunta, const char* confirma)
{
    return documentos_de("frmDocVentas", descripcion_documentos_venta, [](frmTPV*) { registra_ventana_documentos_venta(); },
                         prepara_factura, casillas_documentos_venta(), tipo, pregunta, confirma);
}

// The row of the purchase document window for type `tipo`.
Documental documentos_compra(const QString& tipo, const char* pregunta, const char* confirma)
{
    return documentos_de("frmDocCompras", descripcion_documentos_compra, [](frmTPV*) { registra_ventana_documentos_compra(); },
                         prepara_compra, casillas_documentos_compra(), tipo, pregunta, confirma);
}

// The row of the purchase invoice window for type `tipo`: the purchase boxes but where the
// document went, and the payments' question after the confirmation.
Documental facturas_compra(const QString& tipo, const char* pregunta, const char* confirma, const char* tras_confirmar)
{
    std::vector<Documental::Casilla> casillas = casillas_documentos_compra();
    casillas.pop_back();
    Documental d = documentos_de("frmFacCompras", descripcion_factura_compra, [](frmTPV*) { registra_ventana_facturas_compra(); },
                                 prepara_compra, std::move(casillas), tipo, pregunta, confirma);
    d.tras_confirmar = tras_confirmar;
    return d;
}

const Documental documentos[] = {
    {.ventana = "frmTicketVentas",
     .descripcion = descripcion_ticket,
     .registra = registra_ventana_tickets,
     .miembros = {{QStringLiteral("CajaActual"), 1}},
     .prepara =
         [] {
             vp().ClienteTickets = 1;
             vp().TicketsRapidos = false;
             ProtocoloDocumentos::parte(QStringLiteral("Clientes"), 1, QStringLiteral("Clientes Contado"));
             ProtocoloDocumentos::parte(QStringLiteral("Cajas"), 1, QStringLiteral("Caja Principal"));
             ProtocoloDocumentos::parte(QStringLiteral("Dependientes"), 3, QStringLiteral("Ana"));
             ProtocoloDocumentos::parte(QStringLiteral("Dependientes"), 5, QStringLiteral("Luis"));
             ProtocoloDocumentos::fila_nueva(QStringLiteral("Tipos de Impuestos"), {{QStringLiteral("Codigo"), 1},
                                                                             {QStringLiteral("Nombre"), QStringLiteral("General")},
                                                                             {QStringLiteral("IVA"), 21}});
             ProtocoloDocumentos::fila_nueva(QStringLiteral("Tabla Descuentos"), {});
             ProtocoloDocumentos::fila_nueva(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("1001")},
                                                                   {QStringLiteral("Descripcion"), QStringLiteral("Leche entera")},
                                                                   {QStringLiteral("PVP 1"), 1.2},
                                                                   {QStringLiteral("Tipo Impuesto"), 1},
                                                                   {QStringLiteral("Stock"), 20},
                                                                   {QStringLiteral("No Avisar Stock"), true}});
             escribe_ajuste(ClaveAjuste{"Tickets", "UltimoDependiente"}, QStringLiteral("3"));
             escribe_ajuste(dispositivo::ImprimirTickets, QStringLiteral("No"));
         },
     .una_linea =
         [](VentanaDocumento& v) {
             ProtocoloDocumentos::confirma_en(v.gridArticulos()->vista(), QStringLiteral("1001"));
         },
     .articulo = "1001",
     .cambia = [](VentanaDocumento& v) { ProtocoloDocumentos::confirma_en(v.bdCampo(20), QStringLiteral("5")); },
     .casillas = {{4, QStringLiteral("5"), 5, QStringLiteral("5"), QStringLiteral("Luis")},
                  {20, QStringLiteral("2,5"), 2.5, QStringLiteral("2,50")},
                  {22, QStringLiteral("20"), 20.0, QStringLiteral("20,00")}},
     .pregunta = "El Ticket de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
     .confirma = "Confirma la eliminación  del Ticket de Venta\n nº %1"},
    {.ventana = "frmFacVentas",
     .descripcion = []() -> const DescripcionDocumento& { return descripcion_factura(TipoFacturasVenta); },
     .registra = [](frmTPV*) { registra_ventana_facturas(); },
     .miembros = {{QStringLiteral("NombreDocumento"), TipoFacturasVenta}},
     .prepara = prepara_factura,
     .una_linea = linea_factura,
     .articulo = "1001",
     .cambia = [](VentanaDocumento& v) { ProtocoloDocumentos::confirma_en(v.bdCampo(20), QStringLiteral("5")); },
     .casillas = casillas_factura(),
     .pregunta = "La Factura de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
     .confirma = "Confirma la eliminación  de la Factura de Venta\n nº %1 de fecha 14-03-2025",
     .tras_confirmar = "¿Desea eliminar también los recibos de la factura?"},
    {.ventana = "frmFacVentas",
     .descripcion = []() -> const DescripcionDocumento& { return descripcion_factura(TipoNotasVenta); },
     .registra = [](frmTPV*) { registra_ventana_facturas(); },
     .miembros = {{QStringLiteral("NombreDocumento"), TipoNotasVenta}},
     .prepara = prepara_factura,
     .una_linea = linea_factura,
     .articulo = "1001",
     .cambia = [](VentanaDocumento& v) { ProtocoloDocumentos::confirma_en(v.bdCampo(20), QStringLiteral("5")); },
     .casillas = casillas_factura(),
     .pregunta = "La Nota de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
     .confirma = "Confirma la eliminación  de la Nota de Venta\n nº %1 de fecha 14-03-2025",
     .tras_confirmar = "¿Desea eliminar también los cobros de la nota?"},
    documentos_venta(TipoPresupuestosVenta, "El Presupuesto de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
                     "Confirma la eliminación  del Presupuesto de Venta\n nº %1 de fecha 14-03-2025"),
    documentos_venta(TipoFacturasProForma, "El Factura ProForma actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
                     "Confirma la eliminación  del Factura ProForma\n nº %1 de fecha 14-03-2025"),
    documentos_venta(TipoPedidosClientes, "El Pedido de Clientes actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
                     "Confirma la eliminación  del Pedido de Clientes\n nº %1 de fecha 14-03-2025"),
    documentos_venta(TipoAlbaranesVenta, "El Albaran de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
                     "Confirma la eliminación  del Albaran de Venta\n nº %1 de fecha 14-03-2025"),
    documentos_compra(TipoPedidosProveedores,
                      "El Pedido a Proveedores actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
                      "Confirma la eliminación  del Pedido a Proveedores\n nº %1 de fecha 14-03-2025"),
    documentos_compra(TipoAlbaranesCompra, "El Albaran de Compra actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
                      "Confirma la eliminación  del Albaran de Compra\n nº %1 de fecha 14-03-2025"),
    facturas_compra(TipoFacturasCompra, "La Factura de Compra actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
                    "Confirma la eliminación  de la Factura de Compra\n nº %1 de fecha 14-03-2025",
                    "¿Desea eliminar también los pagos de la factura?"),
    facturas_compra(TipoNotasCompra, "La Nota de Compra actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
                    "Confirma la eliminación  de la Nota de Compra\n nº %1 de fecha 14-03-2025",
                    "¿Desea eliminar también los pagos de la nota?"),
};

TEST_F(ProtocoloDocumentos, AnEmptyTableStartsDocumentOneAndANewOneTakesTheNextNumber)
{
    for (const Documental& d : documentos) {
        SCOPED_TRACE(d.ventana);
        empieza(d);
        VentanaDocumento* v = abre(d);
        const int numero = v->descripcion().casilla_numero;
        EXPECT_TRUE(v->Anadiendo());
        EXPECT_EQ(v->bdCampo(numero)->text(), "1");
        EXPECT_TRUE(v->bdCampo(numero)->isEnabled());
        cierra();

        // Not the first window of the run: nothing shown, only the commands that need no document.
        v = abre(d, false);
        EXPECT_FALSE(v->Anadiendo());
        EXPECT_FALSE(v->HayRegistros());
        EXPECT_EQ(v->numero_mostrado(), 0);
        QStringList esperados;
        for (const QString& c : v->descripcion().barra)
            if (v->descripcion().sin_documento.contains(c))
                esperados << c;
        EXPECT_EQ(activos(v), esperados);
        cierra();

        guarda(d, 3);
        v = abre(d);
        EXPECT_TRUE(v->Anadiendo());
        EXPECT_EQ(v->bdCampo(numero)->text(), "4");
        EXPECT_EQ(g().textos(), QStringList{});
    }
}

TEST_F(ProtocoloDocumentos, EveryRequiredBoxStopsTheSaveWithTheDocumentKept)
{
    for (const Documental& d : documentos) {
        SCOPED_TRACE(d.ventana);
        empieza(d);
        VentanaDocumento* v = abre(d);
        d.una_linea(*v);
        for (const CasillaDocumento& c : v->descripcion().casillas) {
            if (!c.obligatoria)
                continue;
            SCOPED_TRACE(c.indice);
            QLineEdit* e = v->bdCampo(c.indice);
            const QString antes = e->text();
            e->clear();
            g().mostrados.clear();
            EXPECT_FALSE(v->guarda_registro());
            // The message names the box by its caption, less the colon.
            ASSERT_TRUE(c.etiqueta.endsWith(QLatin1Char(':')));
            EXPECT_EQ(g().textos(), QStringList{c.etiqueta.chopped(1) + QStringLiteral(". Campo a rellenar obligatorio.")});
            EXPECT_TRUE(v->Anadiendo());
            EXPECT_EQ(guardados(d), 0);
            EXPECT_EQ(v->gridArticulos()->modelo()->texto(0, 0), QString::fromUtf8(d.articulo));
            e->setText(antes);
        }
        EXPECT_TRUE(v->guarda_registro());
        EXPECT_EQ(guardados(d), 1);
    }
}

TEST_F(ProtocoloDocumentos, ASavedDocumentReadsBackAndATakenNumberGivesTheNextFree)
{
    for (const Documental& d : documentos) {
        SCOPED_TRACE(d.ventana);
        empieza(d);
        VentanaDocumento* v = abre(d);
        ASSERT_EQ(v->bdCampo(v->descripcion().casilla_numero)->text(), "1");
        // Another till stores number 1 while this one is typed.
        d.una_linea(*v);
        guarda(d, 1);
        ASSERT_TRUE(v->guarda_registro());
        EXPECT_FALSE(v->Anadiendo());
        EXPECT_EQ(v->numero_mostrado(), 2);
        EXPECT_EQ(v->bdCampo(v->descripcion().casilla_numero)->text(), "2");
        const std::optional<Documento> leido = AlmacenDocumentos(base_datos(), tipo(d)).lee(2);
        ASSERT_TRUE(leido.has_value());
        ASSERT_EQ(leido->lineas.size(), 1u);
        EXPECT_EQ(leido->lineas[0].articulo, QString::fromUtf8(d.articulo));
        EXPECT_EQ(leido->lineas[0].cantidad, 1);
        EXPECT_EQ(v->gridArticulos()->modelo()->texto(0, 0), QString::fromUtf8(d.articulo));
    }
}

TEST_F(ProtocoloDocumentos, EachHeaderBoxAndListIsStoredInItsFieldAndShownFromIt)
{
    for (const Documental& d : documentos) {
        SCOPED_TRACE(d.ventana);
        empieza(d);
        VentanaDocumento* v = abre(d);
        const DescripcionDocumento& desc = v->descripcion();
        // Every box with a field has its row here.
        for (const CasillaDocumento& c : desc.casillas)
            if (!c.campo.isEmpty() && c.indice != desc.casilla_numero)
                EXPECT_TRUE(std::ranges::any_of(d.casillas, [&](const auto& k) { return k.indice == c.indice; }))
                    << c.indice;
        d.una_linea(*v);
        for (const auto& k : d.casillas)
            v->bdCampo(k.indice)->setText(k.tecleado);
        // Each list of choices takes its last one.
        for (const ListaDocumento& l : desc.listas)
            v->lista(l.indice)->setCurrentIndex(int(l.opciones.size()) - 1);
        // Each check box ticked.
        for (const VerificacionDocumento& c : desc.verificaciones)
            v->verificacion(c.indice)->setChecked(true);
        ASSERT_TRUE(v->guarda_registro());
        const std::optional<Documento> leido = AlmacenDocumentos(base_datos(), tipo(d)).lee(v->numero_mostrado());
        ASSERT_TRUE(leido.has_value());
        for (const auto& k : d.casillas) {
            SCOPED_TRACE(k.indice);
            const auto c = std::ranges::find(desc.casillas, k.indice, &CasillaDocumento::indice);
            ASSERT_NE(c, desc.casillas.end());
            EXPECT_EQ(campo(leido->cabecera, c->campo).toDouble(), k.guardado.toDouble());
            EXPECT_EQ(v->bdCampo(k.indice)->text(), k.mostrado);
            if (!k.nombre.isEmpty())
                EXPECT_EQ(v->etiNombre(c->busqueda->etiqueta)->text(), k.nombre);
        }
        for (const ListaDocumento& l : desc.listas) {
            SCOPED_TRACE(l.nombre.toStdString());
            // The value beside the option when the list has them ("Pagados" keeps "P").
            EXPECT_EQ(campo(leido->cabecera, l.campo).toString(), l.valores.isEmpty() ? l.opciones.last() : l.valores.last());
            EXPECT_EQ(v->lista(l.indice)->currentText(), l.opciones.last());
        }
        for (const VerificacionDocumento& c : desc.verificaciones) {
            SCOPED_TRACE(c.nombre.toStdString());
            EXPECT_TRUE(campo(leido->cabecera, c.campo).toBool());
            EXPECT_TRUE(v->verificacion(c.indice)->isChecked());
        }
    }
}

TEST_F(ProtocoloDocumentos, LeavingANewDocumentAsksToSaveIt)
{
    struct Caso {
        Respuesta respuesta;
        int guardados;      // stored afterwards
        bool anadiendo;      // still on the new document
        const char* numero;  // in the number box
    } casos[] = {
        {Respuesta::Si, 2, false, "1"},  // saved as 2, then the first one shown
        {Respuesta::No, 1, false, "1"},
        {Respuesta::Cancelar, 1, true, "2"},
    };
    for (const Documental& d : documentos) {
        SCOPED_TRACE(d.ventana);
        empieza(d);
        for (const Caso& c : casos) {
            SCOPED_TRACE(int(c.respuesta));
            cierra();
            limpia_tablas(d);
            g().mostrados.clear();
            guarda(d, 1);
            VentanaDocumento* v = abre(d);
            // A new document that holds nothing leaves without a question.
            v->ejecuta_boton(QStringLiteral("primero"));
            EXPECT_EQ(g().textos(), QStringList{});
            EXPECT_EQ(v->numero_mostrado(), 1);
            v->nuevo_registro();
            d.una_linea(*v);
            g().mostrados.clear();
            g().responde(c.respuesta);
            v->ejecuta_boton(QStringLiteral("primero"));
            EXPECT_EQ(g().textos(), QStringList{pregunta(d)});
            EXPECT_EQ(guardados(d), c.guardados);
            EXPECT_EQ(v->Anadiendo(), c.anadiendo);
            EXPECT_EQ(v->bdCampo(v->descripcion().casilla_numero)->text(), c.numero);
            if (c.anadiendo)
                EXPECT_EQ(v->gridArticulos()->modelo()->texto(0, 0), QString::fromUtf8(d.articulo));
        }
    }
}

TEST_F(ProtocoloDocumentos, ANewDocumentWithATypedHeaderAndNoLineAsksBeforeClosing)
{
    const struct {
        const char* nombre;
        bool tecleado;        // a header box typed, no line
        Respuesta respuesta;  // to the question, when asked
        bool cerrada;
    } casos[] = {
        {"untouched: it closes at once", false, Respuesta::Ninguna, true},
        {"typed, Cancel: it stays with what was typed", true, Respuesta::Cancelar, false},
        {"typed, No: dropped on purpose", true, Respuesta::No, true},
    };
    for (const Documental& d : documentos) {
        SCOPED_TRACE(d.ventana);
        empieza(d);
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nombre);
            cierra();
            g().mostrados.clear();
            VentanaDocumento* v = abre(d);
            ASSERT_TRUE(v->Anadiendo());
            if (c.tecleado) {
                d.cambia(*v);
                g().responde(c.respuesta);
            }
            const QString tecleado = v->bdCampo(20)->text();
            ASSERT_TRUE(v->gridArticulos()->modelo()->vacia(0));
            v->ejecuta_boton(QStringLiteral("salir"));
            procesa();
            EXPECT_EQ(g().textos(), c.tecleado ? QStringList{pregunta(d)} : QStringList{});
            EXPECT_EQ(guardados(d), 0);
            ASSERT_EQ(ventana_.isNull(), c.cerrada);
            if (!c.cerrada) {
                EXPECT_TRUE(v->Anadiendo());
                EXPECT_EQ(v->bdCampo(20)->text(), tecleado);
            }
        }
    }
}

TEST_F(ProtocoloDocumentos, AStoredDocumentsDateTakesNoTypingAndANewOnesIsKept)
{
    for (const Documental& d : documentos) {
        SCOPED_TRACE(d.ventana);
        const std::vector<CasillaDocumento>& casillas = d.descripcion().casillas;
        const auto fecha = std::ranges::find(casillas, QStringLiteral("Fecha"), &CasillaDocumento::campo);
        // The ticket shows its date, time and till as labels, never as boxes.
        if (fecha == casillas.end())
            continue;
        VentanaDocumento* v = abre_sobre(d, 1);
        QLineEdit* caja = v->bdCampo(fecha->indice);
        ASSERT_EQ(caja->text(), "14-03-2025");
        EXPECT_TRUE(caja->isReadOnly());
        EXPECT_EQ(caja->focusPolicy(), Qt::NoFocus);
        // It looks so: the window's ground, not a box's.
        EXPECT_EQ(caja->palette().color(QPalette::Base), caja->palette().color(QPalette::Window));
        confirma_en(caja, QStringLiteral("05-12-2026"));
        EXPECT_EQ(caja->text(), "14-03-2025");
        d.cambia(*v);
        ASSERT_TRUE(v->guarda_registro());
        EXPECT_EQ(AlmacenDocumentos(base_datos(), tipo(d)).lee(1)->cabecera.fecha, QDate(2025, 3, 14));
        EXPECT_EQ(caja->text(), "14-03-2025");
        EXPECT_TRUE(caja->isReadOnly());

        // A new one takes typing again, and keeps the date typed.
        v->nuevo_registro();
        EXPECT_FALSE(caja->isReadOnly());
        EXPECT_EQ(caja->focusPolicy(), Qt::StrongFocus);
        EXPECT_NE(caja->palette().color(QPalette::Base), caja->palette().color(QPalette::Window));
        d.una_linea(*v);
        confirma_en(caja, QStringLiteral("05-12-2026"));
        ASSERT_TRUE(v->guarda_registro());
        EXPECT_EQ(AlmacenDocumentos(base_datos(), tipo(d)).lee(2)->cabecera.fecha, QDate(2026, 12, 5));
        EXPECT_EQ(caja->text(), "05-12-2026");
        EXPECT_TRUE(caja->isReadOnly());
    }
}

TEST_F(ProtocoloDocumentos, APartyThatDoesNotExistIsRefusedAtSaveWithWhatWasTypedKept)
{
    for (const Documental& d : documentos) {
        SCOPED_TRACE(d.ventana);
        const TipoDocumento& t = tipo(d);
        const std::vector<CasillaDocumento>& casillas = d.descripcion().casillas;
        const auto parte = std::ranges::find(casillas, t.campo_tercero, &CasillaDocumento::campo);
        // The ticket's customer is the counter's, chosen from a list of those that exist.
        if (parte == casillas.end())
            continue;
        const QString falta = t.campo_tercero + QStringLiteral(". El código 99 no existe.");
        VentanaDocumento* v = abre_sobre(d, 1);
        QLineEdit* caja = v->bdCampo(parte->indice);
        const QStringList antes = estado_documentos(t);
        const auto tecleado = [&] {
            // Its quick creation declined, as the operator did.
            g().responde(Respuesta::No);
            confirma_en(caja, QStringLiteral("99"));
            EXPECT_EQ(caja->text(), "99");
            g().mostrados.clear();
        };

        v->nuevo_registro();
        d.una_linea(*v);
        tecleado();
        EXPECT_FALSE(v->guarda_registro());
        EXPECT_EQ(g().textos(), QStringList{falta});
        EXPECT_EQ(estado_documentos(t), antes);
        EXPECT_TRUE(v->Anadiendo());
        EXPECT_EQ(caja->text(), "99");
        EXPECT_EQ(v->gridArticulos()->modelo()->texto(0, 0), QString::fromUtf8(d.articulo));

        v->cancela_registro();
        ASSERT_EQ(v->numero_mostrado(), 1);
        tecleado();
        ASSERT_TRUE(v->Modificado());
        EXPECT_FALSE(v->guarda_registro());
        EXPECT_EQ(g().textos(), QStringList{falta});
        EXPECT_EQ(estado_documentos(t), antes);
        EXPECT_TRUE(v->Modificado());
        EXPECT_EQ(caja->text(), "99");
    }
}

TEST_F(ProtocoloDocumentos, BrowsingBySearchButtonsAndKeys)
{
    const auto ctrl = Qt::ControlModifier;
    const auto ctrl_mayus = Qt::ControlModifier | Qt::ShiftModifier;
    for (const Documental& d : documentos) {
        SCOPED_TRACE(d.ventana);
        empieza(d);
        guarda(d, 3);
        VentanaDocumento* v = abre(d, false);
        EXPECT_EQ(v->numero_mostrado(), 3);  // the last one
        struct Paso {
            const char* boton;
            Qt::Key tecla;
            Qt::KeyboardModifiers mods;
            std::int32_t mostrado;
        } pasos[] = {
            {"primero", Qt::Key_Left, ctrl_mayus, 1}, {"anterior", Qt::Key_Left, ctrl, 1},
            {"siguiente", Qt::Key_Right, ctrl, 2},    {"siguiente", Qt::Key_Right, ctrl, 3},
            {"siguiente", Qt::Key_Right, ctrl, 3},    {"anterior", Qt::Key_Left, ctrl, 2},
            {"ultimo", Qt::Key_Right, ctrl_mayus, 3},
        };
        for (bool por_tecla : {false, true}) {
            SCOPED_TRACE(por_tecla ? "keys" : "buttons");
            v->mueve_ultimo();
            for (const Paso& p : pasos) {
                if (por_tecla) {
                    v->setFocus(Qt::OtherFocusReason);
                    procesa();
                    pulsa(p.tecla, p.mods);
                    procesa();
                } else {
                    v->boton(QString::fromUtf8(p.boton))->trigger();
                }
                EXPECT_EQ(v->numero_mostrado(), p.mostrado) << p.boton;
            }
        }
        // The search window: a choice shows it, a cancelled one keeps what is shown.
        busqueda(QStringLiteral("2"), QString());
        v->ejecuta_boton(QStringLiteral("buscar"));
        EXPECT_EQ(v->numero_mostrado(), 2);
        busqueda(QStringLiteral("1"), QString(), false);
        v->ejecuta_boton(QStringLiteral("buscar"));
        EXPECT_EQ(v->numero_mostrado(), 2);
        EXPECT_EQ(g().textos(), QStringList{});
    }
}

TEST_F(ProtocoloDocumentos, DeletionAsksFirstAndAnInvoicedDocumentIsRefused)
{
    for (const Documental& d : documentos) {
        SCOPED_TRACE(d.ventana);
        VentanaDocumento* v = abre_sobre(d, 2);
        ASSERT_EQ(v->numero_mostrado(), 2);
        const QString confirma = QString::fromUtf8(d.confirma).arg(2);
        g().responde(Respuesta::No);
        v->ejecuta_boton(QStringLiteral("eliminar"));
        EXPECT_EQ(g().textos(), QStringList{confirma});
        EXPECT_EQ(guardados(d), 2);
        EXPECT_EQ(v->numero_mostrado(), 2);

        g().mostrados.clear();
        g().responde(Respuesta::Si);
        QStringList preguntas{confirma};
        if (*d.tras_confirmar) {
            g().responde(Respuesta::No);
            preguntas << QString::fromUtf8(d.tras_confirmar);
        }
        v->ejecuta_boton(QStringLiteral("eliminar"));
        EXPECT_EQ(g().textos(), preguntas);
        EXPECT_EQ(guardados(d), 1);
        EXPECT_EQ(v->numero_mostrado(), 1);  // the nearest lower one

        // What is invoiced stays: the stored mark refuses the deletion before any question.
        const GuardaFacturado& guarda = tipo(d).guarda;
        if (guarda.marca.isEmpty())
            continue;
        ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"%2\" = 1 WHERE \"Numero\" = 1").arg(tipo(d).cabecera, guarda.marca));
        g().mostrados.clear();
        v->ejecuta_boton(QStringLiteral("eliminar"));
        EXPECT_EQ(g().textos(), QStringList{guarda.texto_no_eliminable});
        EXPECT_EQ(guardados(d), 1);
        EXPECT_EQ(v->numero_mostrado(), 1);
    }
}

TEST_F(ProtocoloDocumentos, AChangedStoredDocumentIsRefusedWhenAnotherTillChangedItOrItIsInvoiced)
{
    for (const Documental& d : documentos) {
        SCOPED_TRACE(d.ventana);
        empieza(d);
        guarda(d, 1);
        VentanaDocumento* v = abre(d, false);
        ASSERT_EQ(v->numero_mostrado(), 1);
        const auto almacen = [&] {
            return d.descripcion().almacen ? d.descripcion().almacen(base_datos()) : AlmacenDocumentos(base_datos(), tipo(d));
        };
        const QStringList antes = filas_texto(QStringLiteral("SELECT * FROM \"%1\"").arg(tipo(d).lineas));

        // Another till changes it after this window read it.
        Documento otro = *almacen().lee(1);
        otro.lineas.at(0).cantidad = 7;
        almacen().guarda(otro, false);
        const QStringList del_otro = filas_texto(QStringLiteral("SELECT * FROM \"%1\"").arg(tipo(d).lineas));
        ASSERT_NE(del_otro, antes);
        d.cambia(*v);
        ASSERT_TRUE(v->Modificado());
        g().mostrados.clear();
        EXPECT_FALSE(v->guarda_registro());
        ASSERT_EQ(g().textos().size(), 1);
        EXPECT_TRUE(g().textos().at(0).contains(QStringLiteral("en otro puesto"))) << g().textos().at(0).toStdString();
        EXPECT_TRUE(v->Modificado());  // what was typed stays on screen
        EXPECT_EQ(filas_texto(QStringLiteral("SELECT * FROM \"%1\"").arg(tipo(d).lineas)), del_otro);

        // Shown again, and invoiced meanwhile: the stored mark refuses the change. A type whose
        // mark does not lock it (an invoice) is locked by a line that took a delivery note in; a
        // type nothing invoices (a quote) has no such lock.
        v->cancela_registro();
        ASSERT_FALSE(v->Modificado());
        const GuardaFacturado& guarda = tipo(d).guarda;
        if (guarda.vacia())
            continue;
        if (!guarda.marca.isEmpty())
            ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"%2\" = 1 WHERE \"Numero\" = 1").arg(tipo(d).cabecera, guarda.marca));
        else
            ejecuta(base_datos(), QStringLiteral("INSERT INTO \"%1\" (\"Numero\", \"Linea\", \"Articulo\") VALUES (1, 9, 'ALBARAN5')")
                                      .arg(tipo(d).lineas));
        d.cambia(*v);
        ASSERT_TRUE(v->Modificado());
        g().mostrados.clear();
        EXPECT_FALSE(v->guarda_registro());
        EXPECT_EQ(g().textos(), QStringList{guarda.marca.isEmpty() ? guarda.texto_con_albaranes : guarda.texto_no_modificable});
        EXPECT_TRUE(v->Modificado());
    }
}

TEST_F(ProtocoloDocumentos, TheToolbarAndTheKeysAreTheCommandTable)
{
    for (const Documental& d : documentos) {
        SCOPED_TRACE(d.ventana);
        empieza(d);
        VentanaDocumento* v = abre(d);
        const DescripcionDocumento& desc = v->descripcion();
        QStringList botones;
        for (QAction* a : v->toolFichero()->actions())
            if (!a->isSeparator())
                botones << a->objectName();
        EXPECT_EQ(botones, desc.barra);
        for (const FilaComando& f : desc.comandos) {
            const QString clave = QString::fromUtf8(f.clave);
            SCOPED_TRACE(clave.toStdString());
            if (desc.barra.contains(clave)) {
                QAction* a = v->boton(clave);
                ASSERT_NE(a, nullptr);
                EXPECT_EQ(a->text(), QString::fromUtf8(*f.texto ? f.texto : f.pista));
                EXPECT_EQ(a->toolTip(), QString::fromUtf8(f.pista));
            }
            // Each key runs the first command of the table that holds it.
            for (const TeclaComando& t : f.teclas) {
                QKeyEvent e(QEvent::KeyPress, t.tecla, t.modificadores);
                const FilaComando* primera = nullptr;
                for (const FilaComando& o : desc.comandos) {
                    for (const TeclaComando& k : o.teclas)
                        if (k.coincide(&e))
                            primera = &o;
                    if (primera)
                        break;
                }
                const ComandoVentana* c = v->comandos().de_tecla(&e);
                ASSERT_NE(c, nullptr) << t.tecla;
                EXPECT_EQ(c->clave, QString::fromUtf8(primera->clave)) << t.tecla;
            }
        }
    }
}

TEST_F(ProtocoloDocumentos, AKeyRunsItsCommandOnlyWhileItsButtonIsEnabled)
{
    for (const Documental& d : documentos) {
        SCOPED_TRACE(d.ventana);
        VentanaDocumento* v = abre_sobre(d, 2);
        ASSERT_EQ(v->numero_mostrado(), 2);
        const DescripcionDocumento& desc = v->descripcion();
        for (const FilaComando& f : desc.comandos) {
            const QString clave = QString::fromUtf8(f.clave);
            if (!desc.barra.contains(clave))
                continue;
            SCOPED_TRACE(clave.toStdString());
            QAction* boton = v->boton(clave);
            const bool antes = boton->isEnabled();
            boton->setEnabled(false);
            for (const TeclaComando& t : f.teclas) {
                QKeyEvent e(QEvent::KeyPress, t.tecla, t.modificadores);
                const ComandoVentana* c = v->comandos().de_tecla(&e);
                EXPECT_TRUE(!c || c->clave != clave) << t.tecla;
            }
            boton->setEnabled(antes);
        }
        // Ctrl+M with the delete button disabled deletes nothing and asks nothing.
        v->boton(QStringLiteral("eliminar"))->setEnabled(false);
        v->setFocus(Qt::OtherFocusReason);
        procesa();
        g().mostrados.clear();
        pulsa(Qt::Key_M, Qt::ControlModifier);
        procesa();
        EXPECT_EQ(g().textos(), QStringList{});
        EXPECT_EQ(guardados(d), 2);
    }
}

}  // namespace

TEST_F(ProtocoloDocumentos, TheTotalShowsItsOtherCurrencyAmountWithItsPicture)
{
    for (const Documental& d : documentos) {
        SCOPED_TRACE(d.ventana);
        const DescripcionDocumento& descripcion = d.descripcion();
        if (descripcion.total < 0)
            continue;
        // A company in euros that keeps pesetas too.
        vp().MonedaDual = true;
        vp().MonedaPrincipal = 2;
        empieza(d);
        VentanaDocumento* v = abre(d);
        d.una_linea(*v);
        procesa();
        const int t = descripcion.total;
        // 1,20 with 21 % of tax; 1,45 euros are 241,26 pesetas.
        EXPECT_EQ(v->etiImportes(t)->text(), "1,45");
        EXPECT_EQ(v->etiEuro(t)->text(), "241");
        EXPECT_TRUE(v->etiEuro(t)->isVisible());
        EXPECT_TRUE(v->picPts(t)->isVisible());
        EXPECT_FALSE(v->picEuro(t)->isVisible());
        EXPECT_EQ(v->picPts(t)->text(), "Pts");
    }
}

TEST_F(ProtocoloDocumentos, EveryToolbarButtonIsInSightAt1024x768)
{
    // Maximised at 1024 x 768, the ticket window and the purchase windows hid "Salir" behind the
    // toolbar's extension button ("»"): every document window shows all its buttons.
    principal->resize(1024, 768);
    procesa();
    for (const Documental& d : documentos) {
        SCOPED_TRACE(std::string(d.ventana) + " " + tipo(d).cabecera.toStdString());
        empieza(d);
        VentanaDocumento* v = abre(d);
        v->parentWidget()->showMaximized();
        procesa();
        EXPECT_EQ(botones_ocultos(v), QStringList())
            << "the toolbar needs " << v->toolFichero()->sizeHint().width() << " px of " << v->toolFichero()->width();
    }
}

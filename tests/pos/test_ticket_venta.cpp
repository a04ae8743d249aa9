// The ticket window against a small company: whole sales typed and scanned (the scanner at full
// speed), payment and change, the drawer, the stock moved; deferring and taking up; deleting and
// changing stored tickets behind the level-2 password; invoiced tickets refused; nothing typed
// dropped unseen (closing, typing a stored number, Cancel); the ticket customer's tariff on every
// new ticket; whole-ticket refund; the main window's Tickets entry.

#include "pos/dialogo_prueba.h"

#include "documents/ritmo_escaner.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "documents/dialogo_imprimir.h"
#include "documents/rejilla_bases.h"
#include "documents/rejilla_lineas.h"
#include "masters/tarifa_descuento.h"
#include "output/claves_dispositivos.h"
#include "output/impresion_documento.h"
#include "output/puertos_prueba.h"
#include "pos/inicio_ticket.h"
#include "pos/ticket_venta.h"
#include "platform/impresoras.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"
#include "rules/maestros/verificador.h"
#include "shell/buscar.h"
#include "shell/buscar_consulta.h"
#include "shell/comandos.h"
#include "shell/contrasenas.h"
#include "shell/medidas.h"
#include "shell/pregunta_contrasena.h"
#include "support/entorno.h"
#include "support/textos_cortados.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QEventLoop>
#include <QTimer>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <functional>

using namespace tpv;
using namespace tpv::prueba;

namespace {

constexpr ClaveAjuste UltimoDependiente{"Tickets", "UltimoDependiente"};
const QString Pregunta = QStringLiteral("El Ticket de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?");

class TicketVenta : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        euros_y_pesetas();
        vp().DecimalesCantidades = 2;
        vp().DecimalesDescuento = 2;
        vp().DecimalesTotal = 2;
        vp().ClienteTickets = 1;
        vp().ClienteTarjeta = 2;
        vp().TicketsRapidos = false;
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Clientes Contado"));
        inserta_parte(QStringLiteral("Clientes"), 2, QStringLiteral("Clientes Tarjeta"));
        inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Bar Pepe"),
                      {{QStringLiteral("Tarifa"), 2}, {QStringLiteral("Descuento PP"), 5}});
        inserta_parte(QStringLiteral("Cajas"), 1, QStringLiteral("Caja Principal"));
        inserta_parte(QStringLiteral("Dependientes"), 3, QStringLiteral("Ana"));
        inserta(QStringLiteral("Tipos de Impuestos"),
                {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nombre"), QStringLiteral("General")}, {QStringLiteral("IVA"), 21}});
        inserta(QStringLiteral("Tabla Descuentos"), {});
        articulo(QStringLiteral("1001"), QStringLiteral("Leche entera"), 1.0, 1.2, 20);
        articulo(QStringLiteral("2002"), QStringLiteral("Pan de barra"), 0.5, 0.6, 50);
        articulo(QStringLiteral("3003"), QStringLiteral("Aceite oliva"), 5.0, 6.0, 8);
        inserta(QStringLiteral("Articulos por Codigos de Barras"),
                {{QStringLiteral("Articulo"), QStringLiteral("2002")}, {QStringLiteral("Linea"), 1},
                 {QStringLiteral("Codigo Barras"), QStringLiteral("8410000000017")}});
        escribe_ajuste(UltimoDependiente, QStringLiteral("3"));
        escribe_ajuste(dispositivo::ImprimirTickets, QStringLiteral("No"));
        registra_ventana_tickets(principal.get());
    }
    void TearDown() override
    {
        // Nothing left to ask about on the way out.
        for (int i = 0; ventana_ && ventana_->hay_cambios() && i < 3; ++i)
            ventana_->cancela_registro();
        FichaPrueba::TearDown();
    }

    static void articulo(const QString& ref, const QString& nombre, double pvp1, double pvp2, double stock)
    {
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), ref},
                                              {QStringLiteral("Descripcion"), nombre},
                                              {QStringLiteral("Descripcion Corta"), nombre},
                                              {QStringLiteral("PVP 1"), pvp1},
                                              {QStringLiteral("PVP 2"), pvp2},
                                              {QStringLiteral("Tipo Impuesto"), 1},
                                              {QStringLiteral("Stock"), stock},
                                              {QStringLiteral("No Avisar Stock"), true}});
    }
    // Scale labels on, 13 digits: the article's code in the first two, the price in 8 to 12 with
    // two decimals; "23" an identifier.
    static void etiquetas_balanza()
    {
        escribe_ajuste(dispositivo::ActivarBascula, QStringLiteral("Si"));
        for (const auto& [clave, valor] : {std::pair{dispositivo::Longitud1Bascula, "13"}, {dispositivo::Digito2Bascula, "1"},
                                           {dispositivo::Longitud2Bascula, "2"}, {dispositivo::Digito3Bascula, "8"},
                                           {dispositivo::Longitud3Bascula, "5"}, {dispositivo::DecimalesBascula, "2"},
                                           {dispositivo::Id1Bascula, "23"}})
            escribe_ajuste(clave, QString::fromUtf8(valor));
    }
    // Sizes in use, and the article "CAM001" with 4 in size M red.
    static void camisa_con_talla()
    {
        vp().PreguntarTalla = true;
        articulo(QStringLiteral("CAM001"), QStringLiteral("Camisa"), 10.0, 10.0, 10);
        inserta(QStringLiteral("Articulos por Tallas"),
                {{QStringLiteral("Articulo"), QStringLiteral("CAM001")}, {QStringLiteral("Linea"), 1},
                 {QStringLiteral("Talla"), QStringLiteral("M")}, {QStringLiteral("Color"), QStringLiteral("Rojo")},
                 {QStringLiteral("Cantidad"), 4}});
    }
    static double stock(const QString& ref)
    {
        return primera_fila(QStringLiteral("SELECT \"Stock\" FROM \"Articulos\" WHERE \"Referencia\" = ?"), {ref})
            .value(QStringLiteral("Stock"))
            .toDouble();
    }
    static QVariantMap cabecera(int numero)
    {
        return primera_fila(QStringLiteral("SELECT * FROM \"Cabecera Tickets de Venta\" WHERE \"Numero\" = ?"), {numero});
    }
    static QStringList lineas(int numero)
    {
        QStringList r;
        QSqlQuery q = ejecuta(base_datos(),
                              QStringLiteral("SELECT \"Linea\", \"Articulo\", \"Cantidad\", \"Precio\" FROM \"Lineas Tickets de Venta\" "
                                             "WHERE \"Numero\" = ? ORDER BY \"Linea\""),
                              {numero});
        while (q.next())
            r << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toInt()).arg(q.value(1).toString()).arg(q.value(2).toDouble()).arg(q.value(3).toDouble());
        return r;
    }

    frmTicketVentas* abre_tickets(const Miembros& miembros = {{QStringLiteral("CajaActual"), 1}})
    {
        QWidget* w = crea_ventana(QStringLiteral("frmTicketVentas"));
        ventana_ = qobject_cast<frmTicketVentas*>(w);
        EXPECT_NE(ventana_, nullptr);
        escribe_miembros(w, miembros);
        principal->muestra_hija(w);
        procesa();
        return ventana_;
    }

    // The cash drawer on a pseudo-terminal as "COM 3", opened by `texto`.
    std::unique_ptr<PuertoSerie> cajon(const char* texto)
    {
        auto com3 = std::make_unique<PuertoSerie>(QStringLiteral("COM 3"));
        EXPECT_TRUE(com3->valido());
        escribe_ajuste(dispositivo::PuertoCajon, QStringLiteral("COM 3"));
        escribe_ajuste(dispositivo::Texto, QString::fromUtf8(texto));
        return com3;
    }
    // The ticket print format 3, with these elements (band, field, column) on line 1 of their band.
    static void formato_ticket(std::initializer_list<std::tuple<const char*, const char*, int>> elementos = {})
    {
        inserta(TablaFormatos, {{QStringLiteral("Codigo"), 3}, {QStringLiteral("Descripcion"), QStringLiteral("Ticket")},
                                {QStringLiteral("Fichero"), QStringLiteral("Tickets de Venta")}, {QStringLiteral("Ticket"), true},
                                {QStringLiteral("Ancho"), 40}, {QStringLiteral("Alto"), 0}});
        int linea = 0;
        for (const auto& [banda, campo, h] : elementos)
            inserta(TablaElementos, {{QStringLiteral("Codigo"), 3}, {QStringLiteral("Ubicacion"), QString::fromUtf8(banda)},
                                     {QStringLiteral("Linea"), ++linea}, {QStringLiteral("Campo"), QString::fromUtf8(campo)},
                                     {QStringLiteral("Horizontal"), h}, {QStringLiteral("Vertical"), 1},
                                     {QStringLiteral("Tamaño"), 10}, {QStringLiteral("Fuente"), QStringLiteral("DejaVu Sans")},
                                     {QStringLiteral("Color"), QStringLiteral("Negro")}});
    }
    // The receipt printer on a pseudo-terminal as "COM 4".
    static std::unique_ptr<PuertoSerie> impresora_tickets()
    {
        auto com4 = std::make_unique<PuertoSerie>(QStringLiteral("COM 4"));
        EXPECT_TRUE(com4->valido());
        escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("COM 4"));
        return com4;
    }
    // The shirt `camisa`, kept with 4 in size M red, scanned on the current line in that size and
    // colour: the line stays current, on its quantity.
    void camisa_escaneada(const QString& camisa, bool pregunta_precio = false)
    {
        articulo(camisa, QStringLiteral("Camisa"), 10.0, 10.0, 10);
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Preguntar Precio\" = ? WHERE \"Referencia\" = ?"),
                {pregunta_precio, camisa});
        inserta(QStringLiteral("Articulos por Tallas"),
                {{QStringLiteral("Articulo"), camisa}, {QStringLiteral("Linea"), 1}, {QStringLiteral("Talla"), QStringLiteral("M")},
                 {QStringLiteral("Color"), QStringLiteral("Rojo")}, {QStringLiteral("Cantidad"), 4}});
        for (const QString& codigo : {camisa, QStringLiteral("M"), QStringLiteral("Rojo")})
            escanea(codigo);
    }
    // A new ticket with "CAM001" scanned in size M red: its line stays current, on its quantity.
    RejillaLineas* camisa_en_su_cantidad()
    {
        camisa_con_talla();
        RejillaLineas* r = abre_tickets()->gridArticulos();
        for (const char* codigo : {"CAM001", "M", "Rojo"})
            escanea(QString::fromUtf8(codigo));
        EXPECT_EQ(r->columna(), columna_ticket::Cantidad);
        return r;
    }
    // The main window active again, as the operator finds it after a modal dialog.
    void activa()
    {
        QApplication::setActiveWindow(principal.get());
        procesa();
    }
    // `codigo`, of no article, typed into the open editor (or, with `en_rejilla`, into the grid)
    // and confirmed, and "No" to creating it: it is asked about as itself and stays alone in the
    // editor open over its cell, to correct.
    void sin_articulo(const QString& codigo, bool en_rejilla)
    {
        g().mostrados.clear();
        g().responde(Respuesta::No);
        if (en_rejilla) {
            escanea(codigo);
        } else {
            teclea(codigo);
            pulsa(Qt::Key_Return);
            procesa();
        }
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("El artículo con referencia ") + codigo +
                                            QStringLiteral(" no existe.\n¿Desea darlo de alta?")});
        RejillaLineas* r = ventana_->gridArticulos();
        ASSERT_TRUE(r->editor_abierto());
        EXPECT_EQ(r->editor()->text(), codigo);
    }
    // A code typed into the entry line's code cell and confirmed with Enter.
    void escanea(const QString& codigo)
    {
        activa();
        RejillaLineas* r = ventana_->gridArticulos();
        r->vista()->setFocus(Qt::OtherFocusReason);
        procesa();
        teclea(codigo);
        pulsa(Qt::Key_Return);
        procesa();
    }
    // A new quantity for line `fila` (from 0).
    void cantidad(int fila, const QString& texto)
    {
        en_cantidad(fila);
        teclea_al_ritmo(texto, Ritmo::Persona);
        pulsa_al_ritmo(Qt::Key_Return, Ritmo::Persona);
        procesa();
    }
    // The cursor on the quantity of line `fila`, the grid focused in the active window.
    void en_cantidad(int fila)
    {
        activa();
        RejillaLineas* r = ventana_->gridArticulos();
        r->ir_a(fila, columna_ticket::Cantidad);
        r->vista()->setFocus(Qt::OtherFocusReason);
        procesa();
    }
    // Enter on the quantity of line `fila`, at a person's pace: its editor open on its value.
    void abre_cantidad(int fila)
    {
        en_cantidad(fila);
        pulsa_al_ritmo(Qt::Key_Return, Ritmo::Persona);
        procesa();
    }
    QString celda(int fila, int columna) const { return ventana_->gridArticulos()->modelo()->texto(fila, columna); }
    int lineas_rejilla() const { return ventana_->gridArticulos()->modelo()->rowCount(); }
    // The amount handed over typed and Enter pressed: the finish runs.
    void entrega(const QString& importe)
    {
        activa();
        enfoca(ventana_->bdCampo(22));
        ventana_->bdCampo(22)->selectAll();
        teclea(importe);
        pulsa(Qt::Key_Return);
        procesa();
    }
    void ctrl(int tecla)
    {
        pulsa(tecla, Qt::ControlModifier);
        procesa();
    }

    // The next password prompt answered with `clave`, or cancelled.
    void contrasena(const std::optional<QString>& clave)
    {
        g().en_modal([clave](QDialog& d) {
            auto* p = qobject_cast<frmPreguntaContrasena*>(&d);
            EXPECT_NE(p, nullptr);
            if (!p || !clave)
                return int(QDialog::Rejected);
            p->texRespuesta()->setText(*clave);
            p->btnAceptar()->click();
            return int(QDialog::Accepted);
        });
    }

    QPointer<frmTicketVentas> ventana_;
};

// ---------------------------------------------------------------- opening

TEST_F(TicketVenta, OpensOnAnEmptyTableAndStartsTicketOne)
{
    frmTicketVentas* v = abre_tickets();
    EXPECT_EQ(v->windowTitle(), "Tickets de Venta");
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->bdCampo(0)->text(), "1");
    EXPECT_TRUE(v->bdCampo(0)->isEnabled());
    EXPECT_EQ(v->EstadoTicket(), "Abierto");
    EXPECT_EQ(v->etiNombre(4)->text(), "Ana");
    EXPECT_EQ(v->etiNombre(8)->text(), "1 - Caja Principal");
    EXPECT_EQ(v->etiNombre(9)->text(), "1 - Clientes Contado");
    EXPECT_EQ(v->etiNombre(0)->text(), "Gracias");
    EXPECT_EQ(v->etiNombre(2)->text(), "Siguiente cliente");
    EXPECT_EQ(v->etiNombre(1)->text(), "Euros");
    EXPECT_TRUE(v->boton(QStringLiteral("guardar"))->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(4));
}

TEST_F(TicketVenta, TheTicketsEntryAsksForTheTillAndOpensTheWindowOnIt)
{
    escribe_ajuste(ajuste::UltimaCaja, QStringLiteral("1"));
    guion->en_modal([](QDialog& d) {
        EXPECT_NE(qobject_cast<frmInicioTicket*>(&d), nullptr);
        return int(QDialog::Accepted);
    });
    principal->actualiza_disponibles();
    principal->ejecuta_entrada(ComandoTickets);
    procesa();
    QMdiSubWindow* s = principal->area()->activeSubWindow();
    ASSERT_NE(s, nullptr);
    ventana_ = qobject_cast<frmTicketVentas*>(s->widget());
    ASSERT_NE(ventana_, nullptr);
    EXPECT_EQ(ventana_->CajaActual, 1);
    EXPECT_EQ(ventana_->etiNombre(8)->text(), "1 - Caja Principal");
    EXPECT_TRUE(ventana_->Anadiendo());
}

TEST_F(TicketVenta, OpenedOnANumberItShowsThatTicketOrDoesNotFindIt)
{
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    ctrl(Qt::Key_G);
    pulsa(Qt::Key_F2);
    procesa();
    escanea(QStringLiteral("2002"));
    ctrl(Qt::Key_G);
    ASSERT_EQ(filas("Cabecera Tickets de Venta"), 2);
    v->parentWidget()->close();
    procesa();
    struct Caso {
        const char* numero;
        int mostrado;
        QStringList mensajes;
    } casos[] = {
        {"1", 1, {}},
        {"9", 2, {"No se encontró el Ticket de Venta con número 9"}},  // the last ticket stays shown
    };
    for (const Caso& c : casos) {
        g().mostrados.clear();
        v = abre_tickets({{QStringLiteral("CodigoBusqueda"), QString::fromUtf8(c.numero)}});
        EXPECT_EQ(g().textos(), c.mensajes) << c.numero;
        EXPECT_EQ(v->numero_mostrado(), c.mostrado) << c.numero;
        EXPECT_FALSE(v->Anadiendo()) << c.numero;  // no new ticket is started
        EXPECT_EQ(v->EstadoTicket(), "Cerrado");
        v->parentWidget()->close();
        procesa();
    }
}

TEST_F(TicketVenta, ComingBackToTheWindowKeepsTheTicketItShows)
{
    // Two tickets stored by an earlier window: this one is the first of its run (`PrimeraVez`).
    frmTicketVentas* v = abre_tickets();
    for (const char* codigo : {"1001", "2002"}) {
        escanea(QString::fromUtf8(codigo));
        ctrl(Qt::Key_G);
        pulsa(Qt::Key_F2);
        procesa();
    }
    v->parentWidget()->close();
    procesa();
    v = abre_tickets();
    ASSERT_TRUE(v->PrimeraVez);
    ASSERT_TRUE(v->Anadiendo()) << "the first activation starts a ticket";
    QMdiSubWindow* marco = qobject_cast<QMdiSubWindow*>(v->parentWidget());
    QMdiSubWindow* otra = qobject_cast<QMdiSubWindow*>(clientes()->parentWidget());
    ASSERT_NE(otra, nullptr);
    // To the customer window and back again.
    const auto vuelve = [&] {
        principal->area()->setActiveSubWindow(otra);
        procesa();
        ASSERT_NE(principal->area()->activeSubWindow(), marco);
        principal->area()->setActiveSubWindow(marco);
        procesa();
    };
    struct Paso {
        const char* que;
        std::function<void()> antes;
        bool anadiendo, modificado;
        const char* numero;  // the ticket's number field
        const char* codigo;  // line 1 afterwards
        const char* cantidad;
    } pasos[] = {
        {"a new ticket with a line", [&] { escanea(QStringLiteral("3003")); }, true, false, "3", "3003", "1,00"},
        {"a stored ticket shown", [&] {
             g().responde(Respuesta::No);  // the new one is dropped
             ctrl(Qt::Key_Left);
         }, false, false, "1", "1001", "1,00"},
        {"a stored ticket being changed", [&] { cantidad(0, QStringLiteral("4")); }, false, true, "1", "1001", "4,00"},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        p.antes();
        g().mostrados.clear();
        vuelve();
        vuelve();
        EXPECT_TRUE(g().mostrados.isEmpty()) << g().textos().join('\n').toStdString();
        EXPECT_EQ(v->Anadiendo(), p.anadiendo);
        EXPECT_EQ(v->Modificado(), p.modificado);
        EXPECT_EQ(v->bdCampo(0)->text(), p.numero);
        EXPECT_EQ(celda(0, columna_ticket::Articulo), p.codigo);
        EXPECT_EQ(celda(0, columna_ticket::Cantidad), p.cantidad);
    }
    EXPECT_EQ(filas("Cabecera Tickets de Venta"), 2);
}

// ---------------------------------------------------------------- a whole sale

TEST_F(TicketVenta, AWholeSaleWithChangeDrawerAndStock)
{
    const auto com3 = cajon("27,112,0,60,240");
    escribe_ajuste(dispositivo::AbrirTickets, QStringLiteral("Si"));
    frmTicketVentas* v = abre_tickets();

    escanea(QStringLiteral("1001"));           // article code
    escanea(QStringLiteral("8410000000017"));  // extra barcode of 2002
    EXPECT_EQ(celda(0, columna_ticket::Articulo), "1001");
    EXPECT_EQ(celda(0, columna_ticket::Precio), "1,21");
    EXPECT_EQ(celda(1, columna_ticket::Articulo), "2002");
    EXPECT_EQ(celda(1, columna_ticket::Precio), "0,61");
    EXPECT_EQ(lineas_rejilla(), 3);  // and the empty entry line
    EXPECT_EQ(v->etiNombre(0)->text(), "Pan de barra");
    cantidad(0, QStringLiteral("3"));
    EXPECT_EQ(celda(0, columna_ticket::Cantidad), "3,00");
    EXPECT_EQ(celda(0, columna_ticket::Importe), "3,63");
    EXPECT_EQ(v->etiImportes(8)->text(), "4,24");
    // The tax grid shows the rate in use and no row for the empty entry line.
    ASSERT_EQ(v->gridBases()->filas(), 1);
    EXPECT_EQ(QStringList({v->gridBases()->texto(0, 0), v->gridBases()->texto(0, 1), v->gridBases()->texto(0, 2)}),
              (QStringList{"3,50", "21", "0,74"}));

    g().responde(Respuesta::Si);  // ¿Finalizar el ticket?
    g().responde(Respuesta::No);  // ¿Seguir haciendo tickets?
    entrega(QStringLiteral("10"));
    EXPECT_EQ(g().textos(), (QStringList{"¿Finalizar el ticket?", "¿Seguir haciendo tickets?"}));
    EXPECT_EQ(v->EstadoTicket(), "Cerrado");
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->etiImportes(9)->text(), "5,76");
    EXPECT_EQ(v->etiNombre(0)->text(), "CAMBIO");
    EXPECT_EQ(v->etiNombre(2)->text(), "5,76 eu.");
    EXPECT_EQ(com3->recibido(5).toHex(), QByteArray::fromRawData("\x1b\x70\x00\x3c\xf0", 5).toHex());

    const QVariantMap c = cabecera(1);
    EXPECT_EQ(c.value(QStringLiteral("Caja")).toInt(), 1);
    EXPECT_EQ(c.value(QStringLiteral("Dependiente")).toInt(), 3);
    EXPECT_EQ(c.value(QStringLiteral("Cliente")).toInt(), 1);
    EXPECT_EQ(c.value(QStringLiteral("Aplazado")).toInt(), 0);
    EXPECT_DOUBLE_EQ(c.value(QStringLiteral("Entrega")).toDouble(), 10.0);
    EXPECT_EQ(lineas(1), (QStringList{"1 1001 3 1.21", "2 2002 1 0.61"}));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), 17);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("2002")), 49);
    EXPECT_EQ(lee_ajuste(UltimoDependiente), "3");
}

// The keys that finish a sale: F12 moves to the discount percentage, Enter to the discount
// amount beside it and Enter again to the amount handed over, none of them asking anything.
TEST_F(TicketVenta, F12LeadsToTheDiscountAndTwoEntersToTheAmountHandedOver)
{
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    pulsa(Qt::Key_F12);
    procesa();
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(20));
    pulsa(Qt::Key_Return);
    procesa();
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(21));
    pulsa(Qt::Key_Return);
    procesa();
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(22));
    EXPECT_EQ(g().textos(), QStringList{});
}

TEST_F(TicketVenta, TheScannerAtFullSpeedNeitherLosesNorChangesCharacters)
{
    abre_tickets();
    RejillaLineas* r = ventana_->gridArticulos();
    r->vista()->setFocus(Qt::OtherFocusReason);
    procesa();
    // Every key of three codes, each with its Enter, queued before the first is handled: they all
    // reach the widget that had the focus when they were typed.
    const QStringList codigos{QStringLiteral("1001"), QStringLiteral("8410000000017"), QStringLiteral("3003")};
    QWidget* destino = QApplication::focusWidget();
    for (const QString& codigo : codigos) {
        for (QChar ch : codigo) {
            QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch)));
            QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyRelease, ch.unicode(), Qt::NoModifier, QString(ch)));
        }
        QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    }
    procesa();
    ASSERT_EQ(lineas_rejilla(), 4);
    EXPECT_EQ(celda(0, columna_ticket::Articulo), "1001");
    EXPECT_EQ(celda(1, columna_ticket::Articulo), "2002");
    EXPECT_EQ(celda(2, columna_ticket::Articulo), "3003");
    EXPECT_EQ(celda(3, columna_ticket::Articulo), "");
    EXPECT_EQ(ventana_->etiImportes(8)->text(), "7,87");
}

TEST_F(TicketVenta, EachScannedCodeReachesItsArticle)
{
    etiquetas_balanza();
    escribe_ajuste(ajuste::UsarRefProveedor, QStringLiteral("Si"));
    articulo(QStringLiteral("23"), QStringLiteral("Queso al corte"), 10.0, 10.0, 5);
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Referencia Proveedor\" = 'PRV-9' WHERE \"Referencia\" = '3003'"));
    struct Caso {
        const char* escaneado;
        const char* articulo;
        const char* precio;
    } casos[] = {
        {"1001", "1001", "1,21"},            // article code
        {"8410000000017", "2002", "0,61"},   // extra barcode
        {"PRV-9", "3003", "6,05"},           // supplier's reference
        {"2300000001505", "23", "1,50"},     // scale label: its own line at its own price
        {"2300000002504", "23", "2,50"},     // a second weighing of the same article
    };
    abre_tickets();
    for (const Caso& c : casos)
        escanea(QString::fromUtf8(c.escaneado));
    ASSERT_EQ(lineas_rejilla(), int(std::size(casos)) + 1);
    for (int f = 0; f < int(std::size(casos)); ++f) {
        EXPECT_EQ(celda(f, columna_ticket::Articulo), casos[f].articulo) << casos[f].escaneado;
        EXPECT_EQ(celda(f, columna_ticket::Precio), casos[f].precio) << casos[f].escaneado;
        EXPECT_EQ(celda(f, columna_ticket::Cantidad), "1,00") << casos[f].escaneado;
    }
}

// ---------------------------------------------------------------- sizes and colours

TEST_F(TicketVenta, WithSizesAnArticleWithoutThemDoesNotTakeTheNextCodeAsASize)
{
    vp().PreguntarTalla = true;
    articulo(QStringLiteral("HIL001"), QStringLiteral("Hilo"), 1.0, 1.0, 10);
    articulo(QStringLiteral("AGU001"), QStringLiteral("Agujas"), 2.0, 2.0, 10);
    abre_tickets();
    escanea(QStringLiteral("HIL001"));
    escanea(QStringLiteral("AGU001"));
    ASSERT_EQ(lineas_rejilla(), 3);
    for (int f = 0; f < 2; ++f) {
        EXPECT_EQ(celda(f, columna_ticket::Talla), "") << f;
        EXPECT_EQ(celda(f, columna_ticket::Color), "") << f;
    }
    EXPECT_EQ(ventana_->gridArticulos()->fila(), 2);
    EXPECT_EQ(ventana_->gridArticulos()->columna(), columna_ticket::Articulo);
    ctrl(Qt::Key_G);
    EXPECT_TRUE(g().mostrados.isEmpty()) << g().textos().join('\n').toStdString();
    EXPECT_EQ(lineas(1), (QStringList{"1 HIL001 1 1.21", "2 AGU001 1 2.42"}));
    EXPECT_EQ(valor_unico(base_datos(), QStringLiteral("SELECT count(*) FROM \"Lineas Tickets de Venta\" "
                                                       "WHERE \"Talla\" <> '' OR \"Color\" <> ''"))
                  .toInt(),
              0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("HIL001")), 9);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("AGU001")), 9);
    EXPECT_EQ(filas("Articulos por Tallas"), 0);
}

TEST_F(TicketVenta, AScanAfterTheSizeAndColourIsTheNextLineAndNeverItsQuantity)
{
    etiquetas_balanza();
    articulo(QStringLiteral("23"), QStringLiteral("Queso al corte"), 10.0, 10.0, 5);
    articulo(QStringLiteral("TIJ001"), QStringLiteral("Tijeras"), 4.0, 4.0, 10);
    RejillaLineas* r = camisa_en_su_cantidad();
    // Another shirt each time (the same one scanned again would be added to its line), sized.
    int camisas = 1;
    const auto en_su_cantidad = [&](int fila) {
        camisa_escaneada(QStringLiteral("CAM00%1").arg(++camisas));
        EXPECT_EQ(r->fila(), fila);
        EXPECT_EQ(r->columna(), columna_ticket::Cantidad);
    };
    // Each scan lands on the quantity of the shirt just sized: an extra barcode, a code with
    // letters and a scale label are each the next line's article, the shirt keeps its quantity.
    const struct {
        const char* escaneado;
        const char* articulo;
        const char* precio;
    } casos[] = {{"8410000000017", "2002", "0,61"}, {"TIJ001", "TIJ001", "4,84"}, {"2300000001505", "23", "1,50"}};
    int fila = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escaneado);
        if (fila > 0)
            en_su_cantidad(fila);
        escanea(QString::fromUtf8(c.escaneado));
        EXPECT_EQ(celda(fila, columna_ticket::Articulo), QStringLiteral("CAM00%1").arg(camisas));
        EXPECT_EQ(celda(fila, columna_ticket::Cantidad), "1,00");
        EXPECT_EQ(celda(fila + 1, columna_ticket::Articulo), c.articulo);
        EXPECT_EQ(celda(fila + 1, columna_ticket::Cantidad), "1,00");
        EXPECT_EQ(celda(fila + 1, columna_ticket::Precio), c.precio);
        // The article scanned is followed by the empty line for the next code.
        ASSERT_EQ(lineas_rejilla(), fila + 3);
        EXPECT_EQ(r->fila(), fila + 2);
        EXPECT_EQ(r->columna(), columna_ticket::Articulo);
        fila += 2;
    }
    EXPECT_EQ(ventana_->etiImportes(8)->text(), "43,25");
    // A quantity typed is still a quantity.
    en_su_cantidad(fila);
    teclea(QStringLiteral("3"));
    pulsa(Qt::Key_Return);
    procesa();
    EXPECT_EQ(celda(fila, columna_ticket::Cantidad), "3,00");
    EXPECT_EQ(lineas_rejilla(), fila + 1);
    EXPECT_TRUE(g().textos().isEmpty()) << g().textos().join('\n').toStdString();

    g().responde(Respuesta::Si);  // ¿Finalizar el ticket?
    g().responde(Respuesta::No);  // ¿Seguir haciendo tickets?
    entrega(QStringLiteral("100"));
    EXPECT_EQ(ventana_->EstadoTicket(), "Cerrado");
    EXPECT_EQ(lineas(1), (QStringList{"1 CAM001 1 12.1", "2 2002 1 0.61", "3 CAM002 1 12.1", "4 TIJ001 1 4.84",
                                      "5 CAM003 1 12.1", "6 23 1 1.5", "7 CAM004 3 12.1"}));
}

// The cashier confirms a cell with Enter, which opens its editor on the cell's text, and the
// next article is scanned into it at once: the scan is the next line, the cell keeps its value.
TEST_F(TicketVenta, AScanIntoACellOpenOnItsTextIsTheNextLineAndTheCellKeepsItsValue)
{
    vp().PreguntarTalla = true;
    for (const char* tijeras : {"TIJ001", "TIJ002", "TIJ003"})
        articulo(QString::fromUtf8(tijeras), QStringLiteral("Tijeras"), 4.0, 4.0, 10);
    for (const auto& [ref, barras] : {std::pair{"1001", "8412345678905"}, {"3003", "8400000000108"}})
        inserta(QStringLiteral("Articulos por Codigos de Barras"), {{QStringLiteral("Articulo"), QString::fromUtf8(ref)},
                                                                    {QStringLiteral("Linea"), 1},
                                                                    {QStringLiteral("Codigo Barras"), QString::fromUtf8(barras)}});
    frmTicketVentas* v = abre_tickets();
    RejillaLineas* r = v->gridArticulos();
    // Another article each time: the same one again would add to its line.
    const struct {
        int columna;  // the cell confirmed before the scan
        const char* escaneado;
        const char* articulo;
    } casos[] = {{columna_ticket::Cantidad, "TIJ001", "TIJ001"}, {columna_ticket::Cantidad, "8410000000017", "2002"},
                 {columna_ticket::Precio, "TIJ002", "TIJ002"},   {columna_ticket::Precio, "8412345678905", "1001"},
                 {columna_ticket::Dto, "TIJ003", "TIJ003"},      {columna_ticket::Dto, "8400000000108", "3003"}};
    int fila = 0;
    int camisas = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.columna) + " " + c.escaneado);
        // A shirt of its own each time, sized, that asks its price.
        const QString camisa = QStringLiteral("CAM%1").arg(++camisas, 3, 10, QLatin1Char('0'));
        camisa_escaneada(camisa, true);
        ASSERT_EQ(r->fila(), fila);
        ASSERT_EQ(r->columna(), columna_ticket::Cantidad);
        // Enter on each cell before, as the cashier confirms what it holds.
        while (r->columna() < c.columna) {
            pulsa(Qt::Key_Return);
            procesa();
            pulsa(Qt::Key_Return);
            procesa();
        }
        ASSERT_EQ(r->columna(), c.columna);
        const QStringList antes{celda(fila, columna_ticket::Cantidad), celda(fila, columna_ticket::Precio),
                                celda(fila, columna_ticket::Dto)};
        pulsa(Qt::Key_Return);
        procesa();
        ASSERT_TRUE(r->editor_abierto());
        ASSERT_EQ(r->editor()->text(), celda(fila, c.columna));
        ASSERT_FALSE(r->editor()->text().isEmpty());
        // The scanner types as fast as the keys come, with no event between them.
        teclea(QString::fromUtf8(c.escaneado));
        pulsa(Qt::Key_Return);
        procesa();
        EXPECT_TRUE(g().textos().isEmpty()) << g().textos().join('\n').toStdString();
        EXPECT_EQ(celda(fila, columna_ticket::Articulo), camisa);
        EXPECT_EQ((QStringList{celda(fila, columna_ticket::Cantidad), celda(fila, columna_ticket::Precio),
                               celda(fila, columna_ticket::Dto)}),
                  antes);
        ASSERT_GT(lineas_rejilla(), fila + 2);
        EXPECT_EQ(celda(fila + 1, columna_ticket::Articulo), c.articulo);
        EXPECT_EQ(celda(fila + 1, columna_ticket::Cantidad), "1,00");
        EXPECT_EQ(r->fila(), fila + 2);
        EXPECT_EQ(r->columna(), columna_ticket::Articulo);
        fila += 2;
    }
    // A code of no article is asked about as itself, and stays in view alone to correct.
    r->ir_a(fila - 1, columna_ticket::Cantidad);
    pulsa(Qt::Key_Return);
    procesa();
    ASSERT_EQ(r->editor()->text(), "1,00");
    sin_articulo(QStringLiteral("ZZZ999"), false);
    EXPECT_EQ(celda(fila - 1, columna_ticket::Cantidad), "1,00");
    EXPECT_EQ(filas(QStringLiteral("Articulos")), 6 + camisas);  // none made of a cell's text and a code
}

// Short codes of four to seven digits read as numbers: the pace of the keys tells a scan from a
// person's typing, in the quantity and the price, after Enter on them and after the colour.
class RitmoTicket : public TicketVenta, public ::testing::WithParamInterface<int> {};

TEST_P(RitmoTicket, AShortCodeAtAScannersPaceIsTheNextLineAndAPersonsNumberIsTheNumber)
{
    vp().PreguntarTalla = true;
    vp().DecimalesCantidades = GetParam();
    for (const char* ref : CodigosRitmo)
        if (qstrcmp(ref, "2002") != 0)  // the fixture's bread
            articulo(QString::fromUtf8(ref), QStringLiteral("Codigo corto"), 1.0, 1.0, 50);
    BancoRitmo b;
    b.rejilla = abre_tickets()->gridArticulos();
    b.articulo = columna_ticket::Articulo;
    b.cantidad = columna_ticket::Cantidad;
    b.precio = columna_ticket::Precio;
    int camisas = 0;
    // Shirts that ask their price, which the cashier then reaches with Enter.
    b.linea_con_talla = [&] { camisa_escaneada(QStringLiteral("CAM%1").arg(++camisas, 3, 10, QLatin1Char('0')), true); };
    b.mostrados = [this] { return g().textos(); };
    b.olvida = [this] { g().mostrados.clear(); };
    b.no_al_alta = [this] { g().responde(Respuesta::No); };
    b.procesa = [] { procesa(); };
    recorre_casos_ritmo(b, GetParam());
}

INSTANTIATE_TEST_SUITE_P(QuantityDecimals, RitmoTicket, ::testing::Values(2, 0));

// F12 with the quantity's editor open moves on to the discount, the focus staying there: a code
// of no article refused and left in view is no number, the quantity and the total as they were;
// a person's number is the quantity.
TEST_F(TicketVenta, F12FromAnOpenQuantityMovesOnAndARefusedCodeLeftInViewIsNoQuantity)
{
    // The refused code comes second: the quantity stays the person's.
    const struct {
        const char* que;
        bool rechazado;
    } casos[] = {{"a person's number", false}, {"a refused code", true}};
    RejillaLineas* r = camisa_en_su_cantidad();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        en_cantidad(0);
        if (c.rechazado)
            sin_articulo(QStringLiteral("4004"), true);
        else
            teclea_al_ritmo(QStringLiteral("2"), Ritmo::Persona);
        ASSERT_TRUE(r->editor_abierto());
        g().mostrados.clear();
        pulsa(Qt::Key_F12);
        procesa();
        EXPECT_TRUE(g().textos().isEmpty()) << g().textos().join('\n').toStdString();
        EXPECT_FALSE(r->editor_abierto());
        EXPECT_EQ(QApplication::focusWidget(), ventana_->bdCampo(20))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        EXPECT_EQ(celda(0, columna_ticket::Cantidad), "2,00");
        EXPECT_EQ(ventana_->etiImportes(8)->text(), "24,20");
    }
}

// Codes scanned into the quantity of a line in the middle of the ticket are lines of their own,
// and the ticket keeps one empty line at its end for the next code, not one more per scan.
TEST_F(TicketVenta, ScansInTheMiddleOfTheTicketLeaveOneEmptyLineAtTheEnd)
{
    RejillaLineas* r = abre_tickets()->gridArticulos();
    escanea(QStringLiteral("1001"));
    escanea(QStringLiteral("2002"));
    ASSERT_EQ(lineas_rejilla(), 3);
    const QStringList codigos{"5501", "5502", "5503", "5504", "5505"};
    for (const QString& codigo : codigos) {
        SCOPED_TRACE(codigo.toStdString());
        articulo(codigo, QStringLiteral("Codigo corto"), 1.0, 1.0, 50);
        abre_cantidad(0);
        ASSERT_TRUE(r->editor_abierto());
        teclea_al_ritmo(codigo, Ritmo::RafagaX11);
        pulsa_al_ritmo(Qt::Key_Return, Ritmo::RafagaX11);
        procesa();
        EXPECT_TRUE(g().textos().isEmpty()) << g().textos().join('\n').toStdString();
    }
    EXPECT_EQ(celda(0, columna_ticket::Cantidad), "1,00");
    QStringList vistas;
    for (int f = 0; f < lineas_rejilla(); ++f)
        vistas << celda(f, columna_ticket::Articulo);
    EXPECT_EQ(vistas, (QStringList{"1001", "5505", "5504", "5503", "5502", "5501", "2002", ""}));
    EXPECT_EQ(r->fila(), lineas_rejilla() - 1);
}

// Esc gives the quantity back as it was: what the editor held is never read, neither raised to
// the article's minimum, priced nor checked against the stock, whether it was a code refused and
// left in view or a person's number.
TEST_F(TicketVenta, EscGivesTheQuantityBackAsItWasWhateverTheEditorHeld)
{
    articulo(QStringLiteral("MIEL"), QStringLiteral("Miel"), 2.0, 2.0, 50);
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Minimo Vender\" = 3, \"Stock Minimo\" = 45, "
                                         "\"No Avisar Stock\" = 0 WHERE \"Referencia\" = 'MIEL'"));
    RejillaLineas* r = abre_tickets()->gridArticulos();
    escanea(QStringLiteral("MIEL"));
    cantidad(0, QStringLiteral("4"));
    g().mostrados.clear();
    ASSERT_EQ(celda(0, columna_ticket::Cantidad), "4,00");
    const QString total = ventana_->etiImportes(8)->text();
    const struct {
        const char* que;
        const char* tecleado;
        Ritmo ritmo;
        bool rechazado;  // a code of no article, asked about and refused first
    } casos[] = {
        {"a refused code below the minimum", "02", Ritmo::Escaner, true},
        {"a refused code above the stock", "4774", Ritmo::Escaner, true},
        {"a person's number below the minimum", "\b\b\b\b2", Ritmo::Persona, false},
        {"a person's number above the stock", "\b\b\b\b9", Ritmo::Persona, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        abre_cantidad(0);
        ASSERT_TRUE(r->editor_abierto());
        if (c.rechazado)
            g().responde(Respuesta::No);
        teclea_al_ritmo(QString::fromUtf8(c.tecleado), c.ritmo);
        if (c.rechazado) {
            pulsa_al_ritmo(Qt::Key_Return, c.ritmo);
            procesa();
            ASSERT_EQ(g().textos().size(), 1);
            ASSERT_TRUE(r->editor_abierto());
            g().mostrados.clear();
        }
        pulsa_al_ritmo(Qt::Key_Escape, Ritmo::Persona);
        procesa();
        EXPECT_FALSE(r->editor_abierto());
        EXPECT_TRUE(g().textos().isEmpty()) << g().textos().join('\n').toStdString();
        EXPECT_EQ(celda(0, columna_ticket::Cantidad), "4,00");
        EXPECT_EQ(ventana_->etiImportes(8)->text(), total);
    }
    // Saved, the line is the one on screen.
    g().responde(Respuesta::Si);  // ¿Finalizar el ticket?
    g().responde(Respuesta::No);  // ¿Seguir haciendo tickets?
    entrega(QStringLiteral("100"));
    EXPECT_EQ(lineas(1), QStringList{"1 MIEL 4 2.42"});
}

TEST_F(TicketVenta, AScanOfNoArticleInTheQuantityStaysInViewAndNothingIsAdded)
{
    RejillaLineas* r = camisa_en_su_cantidad();
    // Asked as in the code cell; not created, it stays in the quantity's editor to correct.
    for (const char* codigo : {"ZZZ999", "8412345678905"}) {
        SCOPED_TRACE(codigo);
        sin_articulo(QString::fromUtf8(codigo), true);
        ASSERT_TRUE(r->editor_abierto());
        EXPECT_EQ(r->fila(), 0);
        EXPECT_EQ(r->columna(), columna_ticket::Cantidad);
        EXPECT_EQ(celda(0, columna_ticket::Cantidad), "1,00");
        EXPECT_EQ(lineas_rejilla(), 1);
        EXPECT_EQ(ventana_->etiImportes(8)->text(), "12,10");
        pulsa(Qt::Key_Escape);
        procesa();
    }
    // Left with a move instead of Enter, letters are no quantity: refused, and they stay.
    activa();
    r->vista()->setFocus(Qt::OtherFocusReason);
    procesa();
    g().mostrados.clear();
    teclea(QStringLiteral("2x"));
    pulsa(Qt::Key_Up);
    procesa();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Solo se permiten números")});
    ASSERT_TRUE(r->editor_abierto());
    EXPECT_EQ(r->editor()->text(), "2x");
    EXPECT_EQ(celda(0, columna_ticket::Cantidad), "1,00");
    // Nor is it saved as a quantity 0: the save stops on it.
    g().mostrados.clear();
    ctrl(Qt::Key_G);
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Solo se permiten números")});
    EXPECT_EQ(filas("Cabecera Tickets de Venta"), 0);
}

TEST_F(TicketVenta, AQuantityOrAPriceOutOfItsFieldsRangeIsRefusedAtItsLine)
{
    articulo(QStringLiteral("4004"), QStringLiteral("Cuadro"), 1.0, 1.0, 5);
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Preguntar Precio\" = 1 WHERE \"Referencia\" = '4004'"));
    frmTicketVentas* v = abre_tickets();
    RejillaLineas* r = v->gridArticulos();
    escanea(QStringLiteral("4004"));
    ASSERT_EQ(r->columna(), columna_ticket::Precio);
    const QString rango = QStringLiteral(" admite números entre -9.999.999.999.999,99 y 9.999.999.999.999,99");
    // A price each field keeps, whose amount no field keeps: refused at the line, which keeps
    // what it had.
    const struct {
        int columna;
        const char* tecleado;
        int salida;
        const char* campo;
    } casos[] = {{columna_ticket::Precio, "9999999", Qt::Key_Return, ""},
                 {columna_ticket::Cantidad, "9999999", Qt::Key_Return, "Importe"},
                 {columna_ticket::Cantidad, "99999999999999", Qt::Key_Up, "Cantidad"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        g().mostrados.clear();
        activa();
        r->ir_a(0, c.columna);
        r->vista()->setFocus(Qt::OtherFocusReason);
        procesa();
        teclea_al_ritmo(QString::fromUtf8(c.tecleado), Ritmo::Persona);
        pulsa_al_ritmo(c.salida, Ritmo::Persona);
        procesa();
        if (!*c.campo) {
            EXPECT_TRUE(g().textos().isEmpty()) << g().textos().join('\n').toStdString();
            continue;
        }
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("El campo \"") + QString::fromUtf8(c.campo) + QLatin1Char('"') + rango});
        ASSERT_TRUE(r->editor_abierto());
        EXPECT_EQ(r->editor()->text(), QString::fromUtf8(c.tecleado));
        EXPECT_EQ(r->columna(), c.columna);
        EXPECT_EQ(celda(0, columna_ticket::Cantidad), "1,00");
        pulsa(Qt::Key_Escape);
        procesa();
    }
    EXPECT_EQ(celda(0, columna_ticket::Precio), "9.999.999,00");
    EXPECT_EQ(v->etiImportes(8)->text(), "9.999.999,00");
    // The finish takes the ticket as it stands.
    g().mostrados.clear();
    g().responde(Respuesta::Si);  // ¿Finalizar el ticket?
    g().responde(Respuesta::No);  // ¿Seguir haciendo tickets?
    entrega(QStringLiteral("9999999"));
    EXPECT_EQ(g().textos(), (QStringList{"¿Finalizar el ticket?", "¿Seguir haciendo tickets?"}));
    EXPECT_DOUBLE_EQ(cabecera(1).value(QStringLiteral("Entrega")).toDouble(), 9999999.0);
    EXPECT_DOUBLE_EQ(valor_unico(base_datos(), QStringLiteral("SELECT \"Precio\" FROM \"Lineas Tickets de Venta\"")).toDouble(),
                     9999999.0);
}

TEST_F(TicketVenta, ASizeTheArticleLacksIsRefusedAndNotSaved)
{
    camisa_con_talla();
    const auto cantidad_talla = [] {
        return valor_unico(base_datos(), QStringLiteral("SELECT group_concat(\"Talla\" || '/' || \"Color\" || ' ' || "
                                                        "printf('%g', \"Cantidad\")) FROM \"Articulos por Tallas\""))
            .toString();
    };
    frmTicketVentas* v = abre_tickets();
    RejillaLineas* r = v->gridArticulos();
    escanea(QStringLiteral("CAM001"));
    EXPECT_EQ(lineas_rejilla(), 1) << "its size comes next, on its line";
    EXPECT_EQ(r->columna(), columna_ticket::Talla);
    const QString noTiene = QStringLiteral("El artículo CAM001 no tiene la talla XL.");
    escanea(QStringLiteral("XL"));
    EXPECT_EQ(g().textos(), QStringList{noTiene});
    EXPECT_EQ(celda(0, columna_ticket::Talla), "");
    ASSERT_TRUE(r->editor_abierto());
    EXPECT_EQ(r->editor()->text(), "XL");
    // Saving with it still typed stops on it: nothing is stored.
    g().mostrados.clear();
    ctrl(Qt::Key_G);
    EXPECT_EQ(g().textos(), QStringList{noTiene});
    EXPECT_EQ(filas("Cabecera Tickets de Venta"), 0);
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->EstadoTicket(), "Abierto");
    EXPECT_EQ(cantidad_talla(), "M/Rojo 4");
    // Corrected, the sale takes the stock of its size and colour.
    g().mostrados.clear();
    teclea(QStringLiteral("M"));
    pulsa(Qt::Key_Return);
    procesa();
    EXPECT_EQ(r->columna(), columna_ticket::Color);
    pulsa(Qt::Key_Return);  // the editor over the colour
    teclea(QStringLiteral("Rojo"));
    pulsa(Qt::Key_Return);
    procesa();
    ctrl(Qt::Key_G);
    EXPECT_TRUE(g().mostrados.isEmpty()) << g().textos().join('\n').toStdString();
    EXPECT_EQ(lineas(1), QStringList{"1 CAM001 1 12.1"});
    EXPECT_EQ(cantidad_talla(), "M/Rojo 3");
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("CAM001")), 9);

    // A ticket stored with a size its article lacks (as an older version could leave it) is not
    // saved again so: the store says which line, and nothing moves.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Lineas Tickets de Venta\" SET \"Talla\" = 'XL'"));
    ctrl(Qt::Key_Right);  // shown again as it is stored
    ASSERT_EQ(celda(0, columna_ticket::Talla), "XL");
    cantidad(0, QStringLiteral("2"));
    ASSERT_TRUE(v->Modificado());
    g().mostrados.clear();
    ctrl(Qt::Key_G);
    EXPECT_EQ(g().textos(), QStringList{"Línea 1: " + noTiene});
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(celda(0, columna_ticket::Cantidad), "2,00");
    EXPECT_EQ(cantidad_talla(), "M/Rojo 3");
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("CAM001")), 9);
}

TEST_F(TicketVenta, TheFinishedTicketComesOutOnTheReceiptPrinter)
{
    const auto com4 = impresora_tickets();
    escribe_ajuste(dispositivo::ImprimirTickets, QStringLiteral("Si"));
    formato_ticket({{"Detalle", "Descripcion", 1}, {"Detalle", "Importe", 30}, {"Pie", "Total", 30}});
    frmTicketVentas* v = abre_tickets();
    EXPECT_EQ(v->entradas_impresion(), QStringList{"3 - Ticket"});
    escanea(QStringLiteral("1001"));
    escanea(QStringLiteral("3003"));
    g().responde(Respuesta::Si);
    g().responde(Respuesta::No);
    entrega(QStringLiteral("10"));
    espera_tickets_enviados();
    const QByteArray recibo = com4->recibido(20);
    const qsizetype leche = recibo.indexOf("Leche entera");
    const qsizetype aceite = recibo.indexOf("Aceite oliva");
    EXPECT_GE(leche, 0) << recibo.toStdString();
    EXPECT_GT(aceite, leche) << recibo.toStdString();
    EXPECT_GT(recibo.indexOf("7,26"), aceite) << recibo.toStdString();
}

TEST_F(TicketVenta, AFailingSaveLeavesNothingAndTheTicketStaysOnScreen)
{
    const auto com3 = cajon("27,112,0");
    escribe_ajuste(dispositivo::AbrirTickets, QStringLiteral("Si"));
    ejecuta(base_datos(), QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON \"Lineas Tickets de Venta\" "
                                         "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    escanea(QStringLiteral("2002"));
    g().responde(Respuesta::Si);  // ¿Finalizar el ticket?
    entrega(QStringLiteral("5"));
    ASSERT_EQ(g().textos().size(), 2);
    EXPECT_EQ(g().textos()[0], "¿Finalizar el ticket?");
    EXPECT_TRUE(g().textos()[1].startsWith(QStringLiteral("Se ha producido el error nº "))) << g().textos()[1].toStdString();
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->EstadoTicket(), "Abierto");
    EXPECT_EQ(celda(1, columna_ticket::Articulo), "2002");
    EXPECT_EQ(filas("Cabecera Tickets de Venta"), 0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), 20);
    EXPECT_TRUE(com3->recibido(0).isEmpty());  // no drawer for a sale not recorded
}

// Another till in the middle of its save holds the company file beyond the wait: the operator
// reads why in Spanish and the ticket stays as typed, to be finished once the other is done.
TEST_F(TicketVenta, WithTheCompanyBusyAtAnotherTillTheTicketStaysOnScreen)
{
    const QString ocupada = QStringLiteral("La empresa está ocupada por otro puesto; vuelva a intentarlo.");
    EsperaCorta espera;
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    escanea(QStringLiteral("2002"));
    {
        EscritorRetenido otro_puesto(ruta_prueba(QStringLiteral("01.MDB")), false);
        g().responde(Respuesta::Si);  // ¿Finalizar el ticket?
        entrega(QStringLiteral("5"));
        EXPECT_EQ(g().textos(), (QStringList{"¿Finalizar el ticket?", ocupada}));
        g().mostrados.clear();
        ctrl(Qt::Key_G);
        EXPECT_EQ(g().textos(), QStringList{ocupada});
        EXPECT_TRUE(v->Anadiendo());
        EXPECT_EQ(v->EstadoTicket(), "Abierto");
        EXPECT_EQ(celda(0, columna_ticket::Articulo), "1001");
        EXPECT_EQ(celda(1, columna_ticket::Articulo), "2002");
        EXPECT_EQ(v->bdCampo(22)->text(), "5,00");
        EXPECT_EQ(filas("Cabecera Tickets de Venta"), 0);
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), 20);
    }
    // The other till is done: the same ticket is finished as it stands.
    g().mostrados.clear();
    g().responde(Respuesta::Si);  // ¿Finalizar el ticket?
    g().responde(Respuesta::No);  // ¿Seguir haciendo tickets?
    entrega(QStringLiteral("5"));
    EXPECT_EQ(g().textos(), (QStringList{"¿Finalizar el ticket?", "¿Seguir haciendo tickets?"}));
    EXPECT_EQ(lineas(1), (QStringList{"1 1001 1 1.21", "2 2002 1 0.61"}));
    EXPECT_EQ(v->EstadoTicket(), "Cerrado");
}

TEST_F(TicketVenta, HeaderFieldsTheDiscountAndTheAmountTenderedInTheOtherCurrency)
{
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    cantidad(0, QStringLiteral("10"));
    ASSERT_EQ(v->etiImportes(1)->text(), "12,10");
    auto escribe_campo = [&](int campo, const QString& texto) {
        activa();
        enfoca(v->bdCampo(campo));
        v->bdCampo(campo)->selectAll();
        if (texto.isEmpty())
            pulsa(Qt::Key_Backspace);
        teclea(texto);
        tab();
    };
    struct Caso {
        int campo;
        const char* tecleado;
        const char* porcentaje, *importe, *total;
    } casos[] = {
        {20, "10", "10,00", "1,21", "10,89"},
        {21, "2.42", "20,00", "2,42", "9,68"},  // "." is the decimal comma
        {20, "", "", "0,00", "12,10"},
        {20, "5a", "5,00", "0,61", "11,49"},    // letters are not taken; the total is the sum less the discount shown
    };
    for (const Caso& c : casos) {
        escribe_campo(c.campo, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(v->bdCampo(20)->text(), c.porcentaje) << c.tecleado;
        EXPECT_EQ(v->bdCampo(21)->text(), c.importe) << c.tecleado;
        EXPECT_EQ(v->etiImportes(8)->text(), c.total) << c.tecleado;
        EXPECT_EQ(v->bdCampo(22)->text(), c.total) << c.tecleado;  // the amount given follows the total
        EXPECT_EQ(v->etiNombre(0)->text(), "TOTAL");
    }
    // F9 in the amount given: the amount in pesetas, asked again until it is a number.
    activa();
    enfoca(v->bdCampo(22));
    g().escribe(QStringLiteral("mil"));
    g().escribe(QStringLiteral("2000"));
    pulsa(Qt::Key_F9);
    procesa();
    EXPECT_EQ(g().textos(), QStringList{"Solo se permiten importes numéricos."});
    EXPECT_EQ(g().mostrados[0].texto, "Entrega en Pesetas: ");
    EXPECT_EQ(v->bdCampo(22)->text(), "12,02");
    EXPECT_EQ(v->etiEuro(22)->text(), "2.000");
    // The number field takes digits only.
    enfoca(v->bdCampo(0));
    v->bdCampo(0)->selectAll();
    teclea(QStringLiteral("7x8"));
    EXPECT_EQ(v->bdCampo(0)->text(), "78");
}

TEST_F(TicketVenta, AmountsAlwaysShowWithTheirDecimals)
{
    frmTicketVentas* v = abre_tickets();
    const auto importes = [v] {
        QStringList r;
        for (int i : {1, 2, 4, 5, 6, 8, 9})
            r << v->etiImportes(i)->text();
        return r << v->bdCampo(21)->text() << v->bdCampo(22)->text();
    };
    EXPECT_EQ(importes(), QStringList(9, QStringLiteral("0,00"))) << "a ticket without lines";
    escanea(QStringLiteral("1001"));
    const struct {
        const char* entrega;
        bool a_cuenta;
        const char* cambio;
        const char* en_pesetas;
    } casos[] = {
        {"1", false, "0,00", "0"},  // short: no change, with its decimals
        {"5", false, "3,79", "631"},
        {"5", true, "0,00", "0"},   // on account
        {"1,21", false, "0,00", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.entrega) + (c.a_cuenta ? " a cuenta" : ""));
        if (v->chkCuenta()->isChecked() != c.a_cuenta)
            v->chkCuenta()->click();
        activa();
        enfoca(v->bdCampo(22));
        v->bdCampo(22)->selectAll();
        teclea(QString::fromUtf8(c.entrega));
        tab();
        EXPECT_EQ(v->etiImportes(9)->text(), c.cambio);
        EXPECT_EQ(v->texto_cambio(), c.cambio);
        EXPECT_EQ(v->etiEuro(9)->text(), c.en_pesetas);
    }
}

TEST_F(TicketVenta, NavigationPrintingAndTheDrawer)
{
    const auto com3 = cajon("27,112,0");
    formato_ticket();
    frmTicketVentas* v = abre_tickets();
    for (const char* codigo : {"1001", "2002", "3003"}) {
        escanea(QString::fromUtf8(codigo));
        ctrl(Qt::Key_G);
        pulsa(Qt::Key_F2);
        procesa();
    }
    // A ticket being entered is not printed.
    ctrl(Qt::Key_I);
    EXPECT_EQ(g().textos(), QStringList{"No existe ningun Ticket de Venta activo.\nDebe de guardar el Ticket de Venta que se está creando."});
    ctrl(Qt::Key_C);  // back to the last stored one
    EXPECT_EQ(v->numero_mostrado(), 3);
    struct Paso {
        int tecla;
        Qt::KeyboardModifiers mods;
        int mostrado;
    } pasos[] = {
        {Qt::Key_Left, Qt::ControlModifier, 2},
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_Left, Qt::ControlModifier, 1},  // stays on the first
        {Qt::Key_Left, Qt::ShiftModifier, 1},    // Shift alone does nothing here
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 3},
        {Qt::Key_Right, Qt::ControlModifier, 3},  // stays on the last
    };
    for (const Paso& p : pasos) {
        activa();
        ventana_->gridArticulos()->vista()->setFocus(Qt::OtherFocusReason);
        pulsa(p.tecla, p.mods);
        procesa();
        EXPECT_EQ(v->numero_mostrado(), p.mostrado) << p.tecla << " " << int(p.mods);
    }
    // An entry of the print button's menu on a stored ticket: the print dialog over it, with that
    // format.
    QStringList impresion;
    g().en_modal([&](QDialog& d) {
        auto* p = qobject_cast<frmImprimirDocumentos*>(&d);
        EXPECT_NE(p, nullptr);
        if (p)
            impresion << p->tabla << QString::number(p->CodigoFormato) << p->CodigoRegistro << p->etiFormato2()->text();
        return int(QDialog::Rejected);
    });
    QAction* entrada = nullptr;
    for (QMenu* m : v->findChildren<QMenu*>())
        if (!m->actions().isEmpty() && m->actions().first()->text() == "3 - Ticket")
            entrada = m->actions().first();
    ASSERT_NE(entrada, nullptr);
    entrada->trigger();
    procesa();
    EXPECT_EQ(impresion, QStringList({"Cabecera Tickets de Venta", "3", "3", "3 - Ticket"}));
    // F8 opens the drawer whatever the ticket; the closed ticket shown is printed.
    g().mostrados.clear();
    pulsa(Qt::Key_F8);
    procesa();
    EXPECT_EQ(com3->recibido(3).toHex(), QByteArray("1b7000"));
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(TicketVenta, ThePrintListShowsTheFormatsAsTheyAreAndEachOnce)
{
    formato_ticket();  // 3 "Ticket"
    escribe_ajuste(dispositivo::FormatoImpresora1, QStringLiteral("7 - Ticket corto"));
    frmTicketVentas* v = abre_tickets();
    EXPECT_EQ(v->entradas_impresion(), QStringList{"3 - Ticket"}) << "a preferred format that does not exist";
    // Formats created while the window is open: one for tickets, the preferred one, and one
    // for invoices.
    for (const auto& [codigo, nombre, fichero] : {std::tuple{7, "Ticket corto", "Tickets de Venta"},
                                                  {5, "Ticket largo", "Tickets de Venta"},
                                                  {4, "Factura", "Facturas de Venta"}})
        inserta(TablaFormatos, {{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Descripcion"), QString::fromUtf8(nombre)},
                                {QStringLiteral("Fichero"), QString::fromUtf8(fichero)}, {QStringLiteral("Ticket"), true},
                                {QStringLiteral("Ancho"), 40}, {QStringLiteral("Alto"), 0}});
    QMenu* menu = v->boton(QStringLiteral("imprimir"))->menu();
    ASSERT_NE(menu, nullptr);
    const QStringList esperadas{"7 - Ticket corto", "3 - Ticket", "5 - Ticket largo"};
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        menu->popup(v->mapToGlobal(QPoint(10, 10)));
        procesa();
        QStringList mostradas;
        for (QAction* a : menu->actions())
            mostradas << a->text();
        menu->hide();
        procesa();
        EXPECT_EQ(mostradas, esperadas);
    }
    EXPECT_EQ(v->entradas_impresion(), esperadas);
    EXPECT_EQ(v->formato_impresion(), 7) << "the preferred one prints without asking";
    // A window opened with them all there lists them the same way.
    v->parentWidget()->close();
    procesa();
    v = abre_tickets();
    EXPECT_EQ(v->entradas_impresion(), esperadas);
    QStringList menu_nueva;
    for (QAction* a : v->boton(QStringLiteral("imprimir"))->menu()->actions())
        menu_nueva << a->text();
    EXPECT_EQ(menu_nueva, esperadas);
}

TEST_F(TicketVenta, DeletingTheOnlyTicketEmptiesTheWindowAndTheNextIsOne)
{
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    ctrl(Qt::Key_G);
    g().responde(Respuesta::Si);
    ctrl(Qt::Key_M);
    EXPECT_EQ(filas("Cabecera Tickets de Venta"), 0);
    EXPECT_FALSE(v->HayRegistros());
    EXPECT_EQ(v->bdCampo(0)->text(), "");
    EXPECT_FALSE(v->gridArticulos()->isEnabled());
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), 20);
    pulsa(Qt::Key_F2);
    procesa();
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->bdCampo(0)->text(), "1");
    EXPECT_TRUE(v->gridArticulos()->isEnabled());
}

TEST_F(TicketVenta, F4OnTheArticleSearchesForOneOrSeveral)
{
    abre_tickets();
    auto f4 = [&] {
        activa();
        ventana_->gridArticulos()->vista()->setFocus(Qt::OtherFocusReason);
        pulsa(Qt::Key_F4);
        procesa();
    };
    // One article chosen: into the editor, loaded with Enter as if typed.
    busqueda(QStringLiteral("3003"), QStringLiteral("Aceite oliva"));
    f4();
    ASSERT_TRUE(ventana_->gridArticulos()->editor_abierto());
    EXPECT_EQ(ventana_->gridArticulos()->editor()->text(), "3003");
    pulsa(Qt::Key_Return);
    procesa();
    EXPECT_EQ(celda(0, columna_ticket::Articulo), "3003");
    EXPECT_EQ(celda(0, columna_ticket::Precio), "6,05");
    // Several ticked: one line each, in the order of the list.
    g().en_modal([](QDialog& d) {
        auto* b = qobject_cast<frmBuscar*>(&d);
        b->Eleccion = true;
        b->Resultado1 = QStringLiteral("1001");
        vp().CodigosSeleccionados = {QStringLiteral("1001"), QStringLiteral("2002")};
        return int(QDialog::Accepted);
    });
    f4();
    EXPECT_EQ(celda(1, columna_ticket::Articulo), "1001");
    EXPECT_EQ(celda(2, columna_ticket::Articulo), "2002");
    EXPECT_EQ(ventana_->etiImportes(8)->text(), "7,87");
    EXPECT_EQ(lineas_rejilla(), 3);
    // Cancelled: nothing.
    ventana_->gridArticulos()->ir_a(2, 0);
    busqueda({}, {}, false);
    f4();
    EXPECT_EQ(lineas_rejilla(), 3);
    EXPECT_EQ(celda(2, columna_ticket::Articulo), "2002");
}

TEST_F(TicketVenta, ThePoleDisplayShowsTheArticleTheTotalAndTheChange)
{
    PuertoSerie com5(QStringLiteral("COM 5"));
    ASSERT_TRUE(com5.valido());
    escribe_ajuste(dispositivo::PuertoVisor, QStringLiteral("COM 5"));
    escribe_ajuste(dispositivo::ActivarVisor, QStringLiteral("Si"));
    frmTicketVentas* v = abre_tickets();
    EXPECT_TRUE(v->VisorActivo());
    EXPECT_TRUE(com5.recibido_hasta("Gracias").contains("Gracias"));
    escanea(QStringLiteral("1001"));
    EXPECT_TRUE(com5.recibido_hasta("Leche entera").contains("Leche entera"));
    g().responde(Respuesta::Si);
    g().responde(Respuesta::No);
    entrega(QStringLiteral("2"));
    const QByteArray fin = com5.recibido_hasta("0,79 eu.");
    EXPECT_TRUE(fin.contains("CAMBIO")) << fin.toStdString();
    EXPECT_TRUE(fin.contains("0,79 eu.")) << fin.toStdString();
    // Leaving blanks the display.
    v->salir();
    procesa();
    EXPECT_FALSE(com5.recibido(1).contains("CAMBIO"));
}

TEST_F(TicketVenta, WithImmediatePrintingEachFinishedLineGoesOutAtOnce)
{
    const auto com4 = impresora_tickets();
    escribe_ajuste(dispositivo::TicketInmediato, QStringLiteral("Si"));
    formato_ticket({{"Detalle", "Descripcion", 1}});
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));  // finished as the next line opens
    EXPECT_TRUE(v->CabeceraImpresa());
    espera_tickets_enviados();
    EXPECT_TRUE(com4->recibido(5).contains("Leche entera"));
    escanea(QStringLiteral("3003"));
    espera_tickets_enviados();
    const QByteArray segunda = com4->recibido(5);
    EXPECT_TRUE(segunda.contains("Aceite oliva")) << segunda.toStdString();
    EXPECT_FALSE(segunda.contains("Leche entera")) << segunda.toStdString();
    pulsa(Qt::Key_F2);  // nothing: a ticket is being entered
    procesa();
    EXPECT_TRUE(v->CabeceraImpresa());
}

// With the receipt printer on the PDF file, immediate printing on: the lines sold ask nothing,
// and the finish prints the whole receipt (head, lines, total) into one file asked for once.
TEST_F(TicketVenta, WithTheReceiptPrinterOnThePdfTheTicketComesOutWholeOnFinishing)
{
    auto impresoras =
        sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>(QStringList{"Oficina"}));
    auto propia = sustituye(instala_fabrica_superficie, FabricaSuperficie());
    escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("[Windows]. PDF (archivo)"));
    escribe_ajuste(dispositivo::TicketInmediato, QStringLiteral("Si"));
    escribe_ajuste(dispositivo::ImprimirTickets, QStringLiteral("Si"));
    formato_ticket({{"Cabecera", "Nombre Dependiente", 1},
                    {"Detalle", "Descripcion", 1},
                    {"Detalle", "Importe", 30},
                    {"Pie", "Total", 30}});
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    escanea(QStringLiteral("3003"));
    EXPECT_FALSE(v->CabeceraImpresa());
    EXPECT_TRUE(g().mostrados.isEmpty()) << g().textos().join('\n').toStdString();

    const QString pdf = carpeta.fichero(QStringLiteral("venta.pdf"));
    g().responde(Respuesta::Si);
    g().elige_fichero(pdf);
    g().responde(Respuesta::No);
    entrega(QStringLiteral("10"));
    const auto preguntas = std::count_if(g().mostrados.begin(), g().mostrados.end(), [](const DialogoMostrado& d) {
        return d.tipo == DialogoMostrado::Tipo::GuardarFichero;
    });
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(impresora_actual(), QStringLiteral("Oficina"));
    const std::optional<QString> texto = texto_pdf(pdf);
    if (!texto)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const qsizetype ana = texto->indexOf(QStringLiteral("Ana"));
    const qsizetype leche = texto->indexOf(QStringLiteral("Leche entera"));
    const qsizetype aceite = texto->indexOf(QStringLiteral("Aceite oliva"));
    EXPECT_GE(ana, 0) << texto->toStdString();
    EXPECT_GT(leche, ana) << texto->toStdString();
    EXPECT_GT(aceite, leche) << texto->toStdString();
    EXPECT_GT(texto->indexOf(QStringLiteral("7,26")), aceite) << texto->toStdString();
}

TEST_F(TicketVenta, AnExemptCustomerPaysNoTaxAndATaxTypeThatDoesNotExistIsRefused)
{
    articulo(QStringLiteral("5005"), QStringLiteral("Sin tipo"), 2.0, 2.0, 5);
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Tipo Impuesto\" = 99 WHERE \"Referencia\" = '5005'"));
    struct Caso {
        const char* impuestos;  // of the ticket customer
        const char* codigo;
        const char* precio;     // "" nothing loaded
        const char* iva;
        bool aviso;
    } casos[] = {
        {"I", "1001", "1,21", "21", false},
        {"E", "1001", "1,00", "0", false},  // an exempt customer pays no tax
        {"I", "5005", "", "", true},        // refused, never taxed at a made-up rate
        {"E", "5005", "", "", true},
    };
    for (const Caso& c : casos) {
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Clientes\" SET \"Impuestos\" = ? WHERE \"Codigo\" = 1"),
                {QString::fromUtf8(c.impuestos)});
        g().mostrados.clear();
        frmTicketVentas* v = abre_tickets();
        escanea(QString::fromUtf8(c.codigo));
        EXPECT_EQ(celda(0, columna_ticket::Precio), c.precio) << c.impuestos << c.codigo;
        EXPECT_EQ(celda(0, columna_ticket::Iva), c.iva) << c.impuestos << c.codigo;
        EXPECT_EQ(g().mostrados.size(), c.aviso ? 1 : 0) << c.impuestos << c.codigo;
        if (c.aviso && !g().mostrados.isEmpty())
            EXPECT_TRUE(g().mostrados[0].texto.contains(QStringLiteral("99"))) << g().mostrados[0].texto.toStdString();
        if (!c.aviso)
            g().responde(Respuesta::No);  // the ticket with its line, dropped on closing
        v->parentWidget()->close();
        procesa();
    }
}

// ---------------------------------------------------------------- nothing typed is dropped unseen

TEST_F(TicketVenta, ClosingWithATicketUnderWayAsks)
{
    struct Caso {
        Respuesta respuesta;
        bool abierta;  // the window is still there
        int guardados;
    } casos[] = {{Respuesta::Cancelar, true, 0}, {Respuesta::No, false, 0}, {Respuesta::Si, false, 1}};
    for (const Caso& c : casos) {
        frmTicketVentas* v = abre_tickets();
        escanea(QStringLiteral("1001"));
        QPointer<QWidget> marco = v->parentWidget();
        g().mostrados.clear();
        g().responde(c.respuesta);
        marco->close();
        procesa();
        EXPECT_EQ(g().textos(), QStringList{Pregunta});
        EXPECT_EQ(!marco.isNull() && marco->isVisible(), c.abierta);
        EXPECT_EQ(filas("Cabecera Tickets de Venta"), c.guardados);
        if (c.abierta) {
            EXPECT_TRUE(v->Anadiendo());
            EXPECT_EQ(celda(0, columna_ticket::Articulo), "1001");
            g().responde(Respuesta::No);
            marco->close();
            procesa();
        }
        ventana_ = nullptr;
    }
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), 19);  // only the ticket saved took stock
}

// Ctrl+S is also the main menu's "Salir": pressed as the operator does (through the shortcuts),
// wherever the focus is in the window, it is the window's own exit, with its question about the
// ticket being entered, and the program goes on.
TEST_F(TicketVenta, CtrlSLeavesTheWindowAndNotTheProgram)
{
    int salidas = 0;
    QObject::connect(principal.get(), &frmTPV::saliendo, [&salidas] { ++salidas; });
    struct Caso {
        const char* nombre;
        std::function<QWidget*(frmTicketVentas*)> foco;
    } casos[] = {
        {"the line grid", [](frmTicketVentas* v) { return v->gridArticulos()->vista(); }},
        {"the amount given", [](frmTicketVentas* v) { return v->bdCampo(22); }},
        {"the payment list", [](frmTicketVentas* v) { return v->comFormaPago(); }},
        {"the on-account box", [](frmTicketVentas* v) { return v->chkCuenta(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        frmTicketVentas* v = abre_tickets();
        escanea(QStringLiteral("1001"));
        QPointer<QWidget> marco = v->parentWidget();
        QWidget* foco = c.foco(v);
        enfoca(foco);
        ASSERT_EQ(QApplication::focusWidget(), foco);
        for (Respuesta r : {Respuesta::Cancelar, Respuesta::No}) {
            g().mostrados.clear();
            g().responde(r);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            procesa();
            EXPECT_EQ(g().textos(), QStringList{Pregunta});
            EXPECT_EQ(!marco.isNull() && marco->isVisible(), r == Respuesta::Cancelar);
            if (r == Respuesta::Cancelar) {
                EXPECT_TRUE(v->Anadiendo());
                EXPECT_EQ(celda(0, columna_ticket::Articulo), "1001");
            }
        }
        EXPECT_TRUE(principal->isVisible());
        EXPECT_EQ(salidas, 0);
        EXPECT_EQ(filas("Cabecera Tickets de Venta"), 0);
        ventana_ = nullptr;
    }
}

TEST_F(TicketVenta, CancellingTheQuestionLeavesTheTicketAsItWas)
{
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    ctrl(Qt::Key_G);
    pulsa(Qt::Key_F2);
    procesa();
    escanea(QStringLiteral("2002"));
    g().mostrados.clear();
    for (int tecla : {Qt::Key_Left, Qt::Key_B, Qt::Key_D, Qt::Key_I}) {
        if (tecla == Qt::Key_Left || tecla == Qt::Key_B)
            g().responde(Respuesta::Cancelar);
        ctrl(tecla);
        EXPECT_TRUE(v->Anadiendo()) << tecla;
        EXPECT_EQ(v->EstadoTicket(), "Abierto");
        EXPECT_EQ(celda(0, columna_ticket::Articulo), "2002");
    }
    // Ctrl+D does nothing while adding; Ctrl+I prints nothing without a ticket format.
    EXPECT_EQ(g().textos(), (QStringList{Pregunta, Pregunta}));
    EXPECT_EQ(filas("Cabecera Tickets de Venta"), 1);
}

TEST_F(TicketVenta, TypingTheNumberOfASavedTicket)
{
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    ctrl(Qt::Key_G);  // closed and saved without payment: ticket 1
    ASSERT_EQ(filas("Cabecera Tickets de Venta"), 1);
    struct Caso {
        bool con_lineas;
        std::optional<Respuesta> respuesta;  // nullopt: not asked
        bool muestra_1;
        int guardados;
    } casos[] = {
        {false, std::nullopt, true, 1},
        {true, Respuesta::Cancelar, false, 1},
        {true, Respuesta::No, true, 1},
        {true, Respuesta::Si, true, 2},
    };
    for (const Caso& c : casos) {
        pulsa(Qt::Key_F2);
        procesa();
        ASSERT_TRUE(v->Anadiendo());
        const QString propuesto = v->bdCampo(0)->text();
        if (c.con_lineas)
            escanea(QStringLiteral("2002"));
        g().mostrados.clear();
        if (c.respuesta)
            g().responde(*c.respuesta);
        enfoca(v->bdCampo(0));
        v->bdCampo(0)->selectAll();
        teclea(QStringLiteral("1"));
        tab();
        EXPECT_EQ(g().textos(), c.respuesta ? QStringList{Pregunta} : QStringList{}) << c.con_lineas;
        EXPECT_EQ(v->numero_mostrado() == 1 && !v->Anadiendo(), c.muestra_1);
        if (!c.muestra_1) {
            EXPECT_EQ(v->bdCampo(0)->text(), propuesto);
            EXPECT_EQ(celda(0, columna_ticket::Articulo), "2002");
            ctrl(Qt::Key_C);
        }
        EXPECT_EQ(filas("Cabecera Tickets de Venta"), c.guardados);
    }
}

// ---------------------------------------------------------------- deferred tickets

TEST_F(TicketVenta, ADeferredTicketStaysDeferredUntilItIsFinished)
{
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    g().responde(Respuesta::Si);  // ¿Aplazar el ticket?
    pulsa(Qt::Key_F7);
    procesa();
    EXPECT_EQ(g().textos(), (QStringList{"¿Aplazar el ticket?", "Ticket número 1 aplazado"}));
    EXPECT_EQ(cabecera(1).value(QStringLiteral("Aplazado")).toInt(), 1);
    EXPECT_TRUE(v->Anadiendo());  // the next ticket, with no question
    EXPECT_EQ(v->bdCampo(0)->text(), "2");

    // Second one, deferred too: still no question about the first.
    escanea(QStringLiteral("2002"));
    g().mostrados.clear();
    g().responde(Respuesta::Si);
    pulsa(Qt::Key_F7);
    procesa();
    EXPECT_EQ(g().textos(), (QStringList{"¿Aplazar el ticket?", "Ticket número 2 aplazado"}));

    // Taken up from the list: open for completing, not asked about when left.
    g().en_modal([](QDialog& d) {
        auto& b = dynamic_cast<frmBuscar&>(d);
        b.carga();
        b.activa();  // lists the deferred tickets at once, as its first show does
        EXPECT_EQ(b.modelo_lista()->rowCount(), 2);
        b.lvRegistros()->setCurrentIndex(b.modelo_lista()->index(0, 0));
        b.acepta();
        return d.result();
    });
    // The new ticket 3 has no line: it goes without a question.
    pulsa(Qt::Key_F6);
    procesa();
    EXPECT_EQ(v->numero_mostrado(), 1);
    EXPECT_EQ(v->EstadoTicket(), "Aplazado");
    EXPECT_FALSE(v->Modificado());
    EXPECT_TRUE(v->boton(QStringLiteral("guardar"))->isEnabled());
    g().mostrados.clear();
    ctrl(Qt::Key_Right);
    EXPECT_EQ(g().textos(), QStringList{});
    EXPECT_EQ(v->numero_mostrado(), 2);
    EXPECT_EQ(v->EstadoTicket(), "Aplazado");
    EXPECT_EQ(cabecera(1).value(QStringLiteral("Aplazado")).toInt(), 1);

    // Finished: a closed sale, no password asked.
    escribe_contrasena(2, crea_verificador(QStringLiteral("clave")));
    g().responde(Respuesta::Si);
    g().responde(Respuesta::No);
    entrega(QStringLiteral("5"));
    EXPECT_EQ(g().textos(), (QStringList{"¿Finalizar el ticket?", "¿Seguir haciendo tickets?"}));
    EXPECT_EQ(cabecera(2).value(QStringLiteral("Aplazado")).toInt(), 0);
    EXPECT_EQ(v->EstadoTicket(), "Cerrado");
}

// F6 opens the search window in its deferred-ticket mode: only the deferred tickets, in number
// order; the row picked is the ticket taken up, and a cancelled search leaves the ticket shown.
TEST_F(TicketVenta, F6PicksADeferredTicketFromTheSearchWindow)
{
    for (int n = 1; n <= 4; ++n) {
        Ticket t;
        t.cabecera = {.numero = n, .moneda = 2, .cliente = 1, .caja = 1, .dependiente = 3,
                      .forma_pago = QStringLiteral("Efectivo")};
        t.cabecera.aplazado = n != 2;
        LineaTicketGuardada l;
        l.articulo = QStringLiteral("1001");
        l.cantidad = n;
        l.precio = 1.21;
        l.iva = 21;
        t.lineas = {l};
        guarda_ticket(base_datos(), t, true, QDateTime(QDate(2025, 3, n), QTime(9, 0, 0)));
    }
    frmTicketVentas* v = abre_tickets();
    const struct {
        int fila;  // the row picked; -1 cancels
        int mostrado;
    } casos[] = {{1, 3}, {-1, 3}, {2, 4}, {0, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        QString titulo;
        QStringList numeros;
        g().en_modal([&](QDialog& d) {
            auto& b = dynamic_cast<frmBuscar&>(d);
            b.carga();
            b.activa();
            titulo = b.windowTitle();
            for (int f = 0; f < b.modelo_lista()->rowCount(); ++f)
                numeros << b.modelo_lista()->texto(f, 0);
            if (c.fila < 0) {
                b.cancela();
            } else {
                b.lvRegistros()->setCurrentIndex(b.modelo_lista()->index(c.fila, 0));
                b.acepta();
            }
            return d.result();
        });
        pulsa(Qt::Key_F6);
        procesa();
        EXPECT_EQ(titulo, QStringLiteral("Tickets Aplazados"));
        EXPECT_EQ(numeros, (QStringList{"1", "3", "4"}));
        EXPECT_EQ(v->numero_mostrado(), c.mostrado);
        EXPECT_EQ(v->EstadoTicket(), "Aplazado");
    }
}

TEST_F(TicketVenta, DeferringATicketThatCannotBeSavedDoesNotSayDeferred)
{
    escribe_ajuste(UltimoDependiente, QString());
    frmTicketVentas* v = abre_tickets();
    // A shop assistant never chosen names nobody.
    EXPECT_EQ(v->bdCampo(4)->text(), QString());
    EXPECT_EQ(v->etiNombre(4)->text(), QString());
    escanea(QStringLiteral("1001"));
    g().responde(Respuesta::Si);
    pulsa(Qt::Key_F7);
    procesa();
    EXPECT_EQ(g().textos(), (QStringList{"¿Aplazar el ticket?", "Dependiente. Campo a rellenar obligatorio."}));
    EXPECT_EQ(v->EstadoTicket(), "Abierto");
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(filas("Cabecera Tickets de Venta"), 0);
}

// A sale of 01-03-2005 at till 1, shown at till 2: F7 neither defers it nor drops what was
// changed, and finishing the change keeps the sale's date, time and till.
TEST_F(TicketVenta, AClosedTicketIsNotDeferredAndKeepsItsDateAndTill)
{
    inserta_parte(QStringLiteral("Cajas"), 2, QStringLiteral("Caja Dos"));
    Ticket venta;
    venta.cabecera = {.numero = 1, .moneda = 2, .cliente = 1, .caja = 1, .dependiente = 3,
                      .forma_pago = QStringLiteral("Efectivo"), .entrega = 5};
    LineaTicketGuardada l;
    l.articulo = QStringLiteral("1001");
    l.descripcion = QStringLiteral("Leche entera");
    l.cantidad = 1;
    l.precio = 1.21;
    l.iva = 21;
    venta.lineas = {l};
    guarda_ticket(base_datos(), venta, true, QDateTime(QDate(2005, 3, 1), QTime(9, 15, 0)));
    const QVariantMap antes = cabecera(1);

    frmTicketVentas* v = abre_tickets({{QStringLiteral("CajaActual"), 2}});
    v->PrimeraVez = false;
    ctrl(Qt::Key_Left);
    ASSERT_EQ(v->numero_mostrado(), 1);
    for (const char* cantidad_tecleada : {"", "3"}) {
        SCOPED_TRACE(cantidad_tecleada);
        if (*cantidad_tecleada)
            cantidad(0, QString::fromUtf8(cantidad_tecleada));
        const bool cambiado = *cantidad_tecleada != 0;
        g().mostrados.clear();
        pulsa(Qt::Key_F7);
        procesa();
        EXPECT_EQ(g().textos(), QStringList{"Imposible aplazar un ticket cerrado."});
        EXPECT_EQ(v->numero_mostrado(), 1);
        EXPECT_FALSE(v->Anadiendo());
        EXPECT_EQ(v->Modificado(), cambiado);
        EXPECT_EQ(v->EstadoTicket(), "Cerrado");
        EXPECT_EQ(celda(0, columna_ticket::Cantidad), cambiado ? "3,00" : "1,00");
        EXPECT_EQ(cabecera(1), antes);
        EXPECT_EQ(lineas(1), QStringList{"1 1001 1 1.21"});
    }

    g().mostrados.clear();
    g().responde(Respuesta::Si);  // ¿Finalizar el ticket?
    g().responde(Respuesta::No);  // ¿Seguir haciendo tickets?
    entrega(QStringLiteral("5"));
    EXPECT_EQ(g().textos(), (QStringList{"¿Finalizar el ticket?", "¿Seguir haciendo tickets?"}));
    EXPECT_EQ(lineas(1), QStringList{"1 1001 3 1.21"});
    const QVariantMap despues = cabecera(1);
    for (const char* campo : {"Fecha", "Hora", "Caja", "Aplazado"})
        EXPECT_EQ(despues.value(QString::fromUtf8(campo)), antes.value(QString::fromUtf8(campo))) << campo;
    EXPECT_EQ(v->etiNombre(6)->text(), "01-03-2005");
    EXPECT_EQ(v->etiNombre(8)->text(), "1 - Caja Principal");
}

// ---------------------------------------------------------------- stored tickets: change, delete

TEST_F(TicketVenta, ChangingASavedTicketAsksForThePasswordEveryTime)
{
    escribe_contrasena(2, crea_verificador(QStringLiteral("clave")));
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    ctrl(Qt::Key_G);
    ASSERT_EQ(filas("Cabecera Tickets de Venta"), 1);
    const QString fecha = cabecera(1).value(QStringLiteral("Fecha")).toString();

    struct Caso {
        const char* cantidad;
        std::optional<QString> clave;
        bool guardado;
    } casos[] = {{"2", QStringLiteral("mala"), false}, {"2", std::nullopt, false}, {"2", QStringLiteral("clave"), true},
                 {"4", QStringLiteral("clave"), true}};
    for (const Caso& c : casos) {
        cantidad(0, QString::fromUtf8(c.cantidad));
        ASSERT_TRUE(v->Modificado());
        g().mostrados.clear();
        contrasena(c.clave);
        ctrl(Qt::Key_G);
        ASSERT_FALSE(g().mostrados.isEmpty());
        EXPECT_EQ(g().mostrados[0].tipo, DialogoMostrado::Tipo::Modal) << c.cantidad;
        EXPECT_EQ(v->Modificado(), !c.guardado);
        if (!c.guardado) {
            EXPECT_EQ(g().textos(), QStringList{"Contraseña incorrecta. Acceso denegado."});
            EXPECT_EQ(celda(0, columna_ticket::Cantidad), "2,00");  // what was typed stays
        }
        ctrl(Qt::Key_C);
    }
    EXPECT_EQ(lineas(1), QStringList{"1 1001 4 1.21"});
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), 16);
    EXPECT_EQ(cabecera(1).value(QStringLiteral("Fecha")).toString(), fecha);
}

TEST_F(TicketVenta, AnInvoicedTicketIsNeitherChangedNorDeleted)
{
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    ctrl(Qt::Key_G);
    pulsa(Qt::Key_F2);
    procesa();
    escanea(QStringLiteral("2002"));
    ctrl(Qt::Key_G);
    ASSERT_EQ(filas("Cabecera Tickets de Venta"), 2);
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Tickets de Venta\" SET \"Facturado\" = 1 WHERE \"Numero\" = 1"));
    inserta(QStringLiteral("Tickets en Facturas de Venta"),
            {{QStringLiteral("Numero Factura"), 12}, {QStringLiteral("Numero Ticket"), 2}});

    for (int n : {1, 2}) {
        v->PrimeraVez = false;
        ctrl(n == 1 ? Qt::Key_Left : Qt::Key_Right);
        ASSERT_EQ(v->numero_mostrado(), n);
        cantidad(0, QStringLiteral("5"));
        g().mostrados.clear();
        ctrl(Qt::Key_G);
        EXPECT_EQ(g().textos(), QStringList{"Imposible modificar un ticket ya facturado."}) << n;
        EXPECT_TRUE(v->Modificado());
        ctrl(Qt::Key_C);
        g().mostrados.clear();
        ctrl(Qt::Key_M);
        ASSERT_EQ(g().textos().size(), 1) << n;
        EXPECT_TRUE(g().textos()[0].startsWith(n == 1 ? QStringLiteral("Imposible eliminar")
                                                      : QStringLiteral("Este ticket está incluído en la factura de venta nº 12")))
            << g().textos()[0].toStdString();
    }
    EXPECT_EQ(filas("Cabecera Tickets de Venta"), 2);
    EXPECT_EQ(lineas(1), QStringList{"1 1001 1 1.21"});
}

TEST_F(TicketVenta, DeletingWithThePasswordGivesTheStockBack)
{
    escribe_contrasena(2, crea_verificador(QStringLiteral("clave")));
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    ctrl(Qt::Key_G);
    pulsa(Qt::Key_F2);
    procesa();
    escanea(QStringLiteral("3003"));
    cantidad(0, QStringLiteral("2"));
    ctrl(Qt::Key_G);
    ASSERT_EQ(v->numero_mostrado(), 2);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("3003")), 6);

    contrasena(QStringLiteral("clave"));
    g().responde(Respuesta::Si);
    ctrl(Qt::Key_M);
    ASSERT_EQ(g().textos().size(), 1);
    EXPECT_EQ(g().textos()[0], "Confirma la eliminación  del Ticket de Venta\n nº 2");
    EXPECT_EQ(filas("Cabecera Tickets de Venta"), 1);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("3003")), 8);
    EXPECT_EQ(v->numero_mostrado(), 1);

    // A ticket being entered is not deleted.
    pulsa(Qt::Key_F2);
    procesa();
    g().mostrados.clear();
    ctrl(Qt::Key_M);
    EXPECT_TRUE(g().mostrados.isEmpty());
}

// ---------------------------------------------------------------- customer, tariff, refunds

TEST_F(TicketVenta, TheTicketCustomersTariffHoldsForEveryNewTicket)
{
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Clientes\" SET \"Tarifa\" = 2 WHERE \"Codigo\" = 1"));
    frmTicketVentas* v = abre_tickets();
    for (int ticket : {1, 2}) {
        EXPECT_EQ(v->TarifaCliente(), 2) << ticket;
        escanea(QStringLiteral("1001"));
        EXPECT_EQ(celda(0, columna_ticket::Precio), "1,45") << ticket;  // "PVP 2" 1,20 + 21 %
        ctrl(Qt::Key_G);
        pulsa(Qt::Key_F2);
        procesa();
    }
}

TEST_F(TicketVenta, ChangingTheCustomerAndRefundingTheWholeTicket)
{
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    g().en_modal([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("bdCampo1"))->setText(QStringLiteral("7"));
        d.findChild<QPushButton*>(QStringLiteral("btnAceptar"))->click();
        return d.result();
    });
    pulsa(Qt::Key_F5, Qt::ControlModifier);
    procesa();
    EXPECT_EQ(v->etiNombre(9)->text(), "7 - Bar Pepe");
    EXPECT_EQ(v->TarifaCliente(), 2);
    EXPECT_EQ(v->bdCampo(20)->text(), "5,00");
    EXPECT_EQ(celda(0, columna_ticket::Precio), "1,21");  // lines already there keep their price
    escanea(QStringLiteral("3003"));
    EXPECT_EQ(celda(1, columna_ticket::Precio), "7,26");  // "PVP 2" 6,00 + 21 %

    pulsa(Qt::Key_F8, Qt::ControlModifier);
    procesa();
    EXPECT_EQ(celda(0, columna_ticket::Cantidad), "-1,00");
    EXPECT_EQ(celda(1, columna_ticket::Cantidad), "-1,00");
    EXPECT_EQ(celda(2, columna_ticket::Cantidad), "");
    EXPECT_TRUE(v->etiImportes(8)->text().startsWith(QLatin1Char('-')));
    ctrl(Qt::Key_G);
    EXPECT_EQ(cabecera(1).value(QStringLiteral("Cliente")).toInt(), 7);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("1001")), 21);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("3003")), 9);

    // A closed ticket takes neither.
    g().mostrados.clear();
    pulsa(Qt::Key_F5, Qt::ControlModifier);
    pulsa(Qt::Key_F8, Qt::ControlModifier);
    procesa();
    EXPECT_EQ(g().textos(), (QStringList{"Imposible cambiar el cliente a un ticket cerrado.",
                                         "Imposible hacer abono a un ticket cerrado."}));
}

TEST_F(TicketVenta, CtrlF5AddsALineWhenF5WouldAndThenChangesTheCustomer)
{
    // With sizes in use the line of an article with sizes stays current after its size and
    // colour: Ctrl+F5 ends it with a new line, then changes the customer, and the next scan
    // lands on the new line.
    RejillaLineas* r = camisa_en_su_cantidad();
    frmTicketVentas* v = ventana_;
    ASSERT_EQ(lineas_rejilla(), 1);
    const auto cliente = [this](const char* codigo) {
        g().en_modal([codigo](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("bdCampo1"))->setText(QString::fromUtf8(codigo));
            d.findChild<QPushButton*>(QStringLiteral("btnAceptar"))->click();
            return d.result();
        });
    };
    cliente("7");
    ctrl(Qt::Key_F5);
    EXPECT_EQ(v->etiNombre(9)->text(), "7 - Bar Pepe");
    EXPECT_EQ(lineas_rejilla(), 2);
    EXPECT_EQ(r->fila(), 1);
    EXPECT_EQ(r->columna(), columna_ticket::Articulo);
    escanea(QStringLiteral("1001"));
    EXPECT_EQ(celda(1, columna_ticket::Articulo), "1001");
    EXPECT_EQ(celda(1, columna_ticket::Precio), "1,45");  // "PVP 2" of customer 7's tariff, tax added

    // On the empty line the F5 button adds nothing: Ctrl+F5 only changes the customer.
    ASSERT_EQ(lineas_rejilla(), 3);
    cliente("2");
    ctrl(Qt::Key_F5);
    EXPECT_EQ(v->etiNombre(9)->text(), "2 - Clientes Tarjeta");
    EXPECT_EQ(lineas_rejilla(), 3);
    EXPECT_EQ(r->fila(), 2);
    EXPECT_EQ(g().textos(), QStringList());
    EXPECT_EQ(g().sin_guion, 0);
}

TEST_F(TicketVenta, LineKeysRepeatRefundAndDelete)
{
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    escanea(QStringLiteral("3003"));
    pulsa(Qt::Key_F3);  // repeats the line above the empty entry line
    procesa();
    pulsa(Qt::Key_F10);
    procesa();
    QStringList codigos, cantidades;
    for (int f = 0; f < lineas_rejilla(); ++f) {
        codigos << celda(f, columna_ticket::Articulo);
        cantidades << celda(f, columna_ticket::Cantidad);
    }
    EXPECT_EQ(codigos, (QStringList{"1001", "3003", "3003", "3003", ""}));
    EXPECT_EQ(cantidades, (QStringList{"1,00", "1,00", "1,00", "-1,00", ""}));
    v->gridArticulos()->ir_a(0, 0);
    pulsa(Qt::Key_F11);
    procesa();
    EXPECT_EQ(celda(0, columna_ticket::Articulo), "3003");
    EXPECT_EQ(lineas_rejilla(), 4);
    EXPECT_EQ(v->etiImportes(8)->text(), "6,05");
}

TEST_F(TicketVenta, EnterOnTheAmountLeadsToTheNewLineButtonWhichTakesEnterAsItsPress)
{
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    ASSERT_EQ(lineas_rejilla(), 2);
    QTableView* vista = v->gridArticulos()->vista();
    v->gridArticulos()->ir_a(0, columna_ticket::Importe);
    vista->setFocus(Qt::OtherFocusReason);
    procesa();
    QTest::keyClick(vista, Qt::Key_Return);
    procesa();
    ASSERT_EQ(QApplication::focusWidget(), v->btnArtNuevo());
    QTest::keyClick(v->btnArtNuevo(), Qt::Key_Return);
    procesa();
    EXPECT_EQ(lineas_rejilla(), 3);
    EXPECT_EQ(QApplication::focusWidget(), vista);
    EXPECT_EQ(v->gridArticulos()->fila(), 1);
    EXPECT_EQ(celda(1, columna_ticket::Articulo), QString());
}

TEST_F(TicketVenta, LineCommandsLeaveAClosedTicketAsItIs)
{
    frmTicketVentas* v = abre_tickets();
    escanea(QStringLiteral("1001"));
    escanea(QStringLiteral("3003"));
    ctrl(Qt::Key_G);
    ASSERT_EQ(v->EstadoTicket(), EstadoCerrado);
    const auto lineas = [&] {
        QStringList r;
        for (int f = 0; f < lineas_rejilla(); ++f)
            r << celda(f, columna_ticket::Articulo) + QLatin1Char('|') + celda(f, columna_ticket::Cantidad);
        return r;
    };
    const QStringList antes = lineas();
    ASSERT_EQ(antes.size(), 2);
    // Run as their keys and buttons run them, whether the buttons are enabled or not.
    const std::pair<const char*, std::function<void()>> ordenes[] = {
        {"new line", [&] { v->nuevo_articulo(false); }},
        {"new line at the end", [&] { v->nuevo_articulo(true); }},
        {"delete", [&] { v->gridArticulos()->ir_a(0, 0); v->elimina_articulo(); }},
        {"repeat", [&] { v->repite_articulo(); }},
        {"refund", [&] { v->abona_articulo(); }},
    };
    for (const auto& [nombre, orden] : ordenes) {
        SCOPED_TRACE(nombre);
        orden();
        procesa();
        EXPECT_EQ(lineas(), antes);
        EXPECT_FALSE(v->Modificado());
        EXPECT_TRUE(v->gridArticulos()->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == v->gridArticulos()->vista());
    }
}

// ---------------------------------------------------------------- other currency and hints

TEST_F(TicketVenta, TheCurrencyPicturesFollowTheTicketsCurrencyAndTheTax)
{
    // Ticket 1 stored in pesetas on this euro company: its other-currency amounts are euros.
    inserta(QStringLiteral("Cabecera Tickets de Venta"),
            {{QStringLiteral("Numero"), 1}, {QStringLiteral("Fecha"), QStringLiteral("2026-12-01")}, {QStringLiteral("Moneda"), 1},
             {QStringLiteral("Cliente"), 1}, {QStringLiteral("Caja"), 1}, {QStringLiteral("Dependiente"), 3}});
    struct Caso {
        bool dual;
        const char* iva;
        const char* imagen;
        const char* abierto;  // the ticket shown: empty for a new one
        const char* euro;     // visible picEuro of 8, 22, 9 ("1" shown, "0" hidden)
        const char* pts;
        const char* signo;
    } casos[] = {
        {true, "", "", "", "000", "111", "Pts"},      // a euro ticket: the peseta pictures
        {true, "Si", "", "", "000", "100", "Pts"},    // the tax labels in place of those of 22 and 9
        {true, "", "3", "", "000", "111", "$"},       // the picture the general options chose
        {true, "", "", "1", "111", "000", "€"},       // a peseta ticket: the euro pictures, the euro sign
        {true, "Si", "3", "1", "100", "000", "€"},
        {false, "", "", "", "000", "000", "Pts"},     // one currency: none
    };
    for (const Caso& c : casos) {
        vp().MonedaDual = c.dual;
        escribe_ajuste(ajuste::MostrarIVA, QString::fromUtf8(c.iva));
        escribe_ajuste(ajuste::ImagenMonedaSecundaria, QString::fromUtf8(c.imagen));
        frmTicketVentas* v = abre_tickets({{QStringLiteral("CajaActual"), 1}, {QStringLiteral("CodigoBusqueda"), QString::fromUtf8(c.abierto)}});
        const QString caso = QStringLiteral("%1 %2 %3 %4").arg(c.dual).arg(c.iva, c.imagen, c.abierto);
        EXPECT_EQ(v->Anadiendo(), *c.abierto == 0) << caso.toStdString();
        QString euro, pts;
        for (int i : {8, 22, 9}) {
            euro += v->picEuro(i)->isVisibleTo(v) ? QLatin1Char('1') : QLatin1Char('0');
            pts += v->picPts(i)->isVisibleTo(v) ? QLatin1Char('1') : QLatin1Char('0');
            EXPECT_EQ(v->picEuro(i)->text(), QString::fromUtf8(c.signo)) << caso.toStdString() << i;
            EXPECT_EQ(v->picPts(i)->text(), QString::fromUtf8(c.signo)) << caso.toStdString() << i;
            // The amount in the other currency goes with its picture.
            EXPECT_EQ(v->etiEuro(i)->isVisibleTo(v), c.dual && (i == 8 || *c.iva == 0)) << caso.toStdString() << i;
        }
        EXPECT_EQ(euro, c.euro) << caso.toStdString();
        EXPECT_EQ(pts, c.pts) << caso.toStdString();
        v->parentWidget()->close();
        procesa();
    }
}

TEST_F(TicketVenta, ThePoleDisplayAndTheTaxBasesShowWholeInTheAreaOfSmallScreens)
{
    // At 1024 x 768 with both currencies the pole display read "Siguiente clien" (186 pixels of
    // the 210 its text needs) and the taxes grid hid its "Importe" behind a scroll bar. The names
    // are those of a real company, wider than the fixture's: the header's boxes take room.
    const struct {
        const char* caso;
        QSize pantalla;
        bool dual;
    } casos[] = {
        {"1024 x 768, both currencies", {1024, 768}, true},
        {"1024 x 768, one currency", {1024, 768}, false},
        {"1280 x 800, both currencies", {1280, 800}, true},
        {"1280 x 800, one currency", {1280, 800}, false},
    };
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Dependientes\" SET \"Nombre\" = ? WHERE \"Codigo\" = 3"),
            {QStringLiteral("Francisco Echeverría Urrutia")});
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Clientes\" SET \"Razon Social\" = ? WHERE \"Codigo\" = 1"),
            {QStringLiteral("CLIENTES CONTADO")});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        vp().MonedaDual = c.dual;
        principal->resize(c.pantalla);
        procesa();
        frmTicketVentas* v = abre_tickets();
        ASSERT_NE(v, nullptr);
        procesa();
        const QWidget* marco = v->parentWidget();
        const QRect area = principal->area()->viewport()->rect();
        EXPECT_TRUE(area.contains(marco->geometry()))
            << marco->width() << "x" << marco->height() << " in " << area.width() << "x" << area.height();
        EXPECT_EQ(controles_fuera(v), QStringList()) << "the window needs " << v->minimumSizeHint().width() << " px";
        // Both lines of the display as wide as the texts a new ticket shows in them.
        for (int i : {0, 2}) {
            const QLabel* l = v->etiNombre(i);
            EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
                << "line " << i << ": " << l->text().toStdString();
        }
        EXPECT_EQ(v->etiNombre(2)->text(), QStringLiteral("Siguiente cliente"));
        // Every column of the taxes grid inside its viewport, none behind a scroll bar.
        RejillaBases* b = v->gridBases();
        EXPECT_EQ(textos_cortados(b), QStringList());
        EXPECT_FALSE(b->horizontalScrollBar()->isVisible());
        EXPECT_EQ(b->horizontalScrollBar()->maximum(), 0);
        for (int col = 0; col < b->model()->columnCount(); ++col) {
            if (b->isColumnHidden(col))
                continue;
            EXPECT_GE(b->columnViewportPosition(col), 0) << col;
            EXPECT_LE(b->columnViewportPosition(col) + b->columnWidth(col), b->viewport()->width())
                << "column " << col << " "
                << b->model()->headerData(col, Qt::Horizontal).toString().toStdString();
        }
        principal->area()->closeAllSubWindows();
        procesa();
    }
}

TEST_F(TicketVenta, WithTheTaxLabelsTheChangeMovesToTheLeft)
{
    for (const char* iva : {"", "Si"}) {
        escribe_ajuste(ajuste::MostrarIVA, QString::fromUtf8(iva));
        frmTicketVentas* v = abre_tickets();
        auto derecha = [v](QWidget* w) { return w->mapTo(v, QPoint(w->width(), 0)).x(); };
        const QLabel* rotulo = v->findChild<QLabel*>(QStringLiteral("etiCampo9"));
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo->text(), "Cambio:");
        // Under the total, or further left by the width the tax layout gives.
        EXPECT_EQ(derecha(v->etiImportes(8)) - derecha(v->etiImportes(9)), *iva ? px(1300) : 0) << iva;
        EXPECT_LT(rotulo->mapTo(v, QPoint(rotulo->width(), 0)).x(), v->etiImportes(9)->mapTo(v, QPoint(0, 0)).x() + 1) << iva;
        EXPECT_EQ(v->etiImportes(5)->isVisibleTo(v), *iva != 0) << iva;
        v->parentWidget()->close();
        procesa();
    }
}

TEST_F(TicketVenta, TheKeyHintIsRewrittenWhileItsFieldHasTheFocus)
{
    frmTicketVentas* v = abre_tickets();
    activa();
    auto activos = [v] {
        QList<int> r;
        for (int i : {4, 9, 10, 11, 12, 13, 22}) {
            EXPECT_EQ(v->timerBuscar(i)->interval(), 250) << i;
            if (v->timerBuscar(i)->isActive())
                r << i;
        }
        return r;
    };
    // A message written over the hint gives way to it again at the timer's next turn.
    auto reescrita = [v](const QString& pista) {
        v->PanelTicket()->showMessage(QStringLiteral("otro mensaje"));
        for (int i = 0; i < 200 && v->PanelTicket()->currentMessage() != pista; ++i)
        {
            QEventLoop espera;
            QTimer::singleShot(20, &espera, &QEventLoop::quit);
            espera.exec();
        }
        return v->PanelTicket()->currentMessage() == pista;
    };
    const QString articulo = QStringLiteral("  F4 Buscar Artículo   F9 Cantidad   F7 Aplazar Ticket   F12 Terminar Ticket ");
    struct Caso {
        const char* donde;
        int campo;    // a header field, or -1 for the grid
        int columna;  // of the grid
        QList<int> activos;
        QString pista;  // the hint shown; empty: the one before stays
    } casos[] = {
        {"dependiente", 4, 0, {4}, QStringLiteral("  F4 Buscar Dependientes   F7 Aplazar Ticket   F12 Terminar Ticket ")},
        {"entrega", 22, 0, {22}, QStringLiteral("  F9 Entrega en Pesetas")},
        {"artículo", -1, columna_ticket::Articulo, {9}, articulo},
        {"precio", -1, columna_ticket::Precio, {10}, QStringLiteral("  F4 Buscar Tarifa   F7 Aplazar Ticket   F12 Terminar Ticket ")},
        {"dto", -1, columna_ticket::Dto, {11}, QStringLiteral("  F4 Buscar Descuentos   F7 Aplazar Ticket   F12 Terminar Ticket ")},
        {"talla", -1, columna_ticket::Talla, {13}, QStringLiteral("  F4 Buscar Talla y Color   F7 Aplazar Ticket   F12 Terminar Ticket ")},
        {"cantidad", -1, columna_ticket::Cantidad, {12}, QStringLiteral("  F7 Aplazar Ticket   F12 Terminar Ticket ")},
        {"descuento pp", 20, 0, {}, {}},  // no hint of its own: every timer stopped
    };
    for (const Caso& c : casos) {
        if (c.campo >= 0) {
            enfoca(v->bdCampo(c.campo));
        } else {
            v->gridArticulos()->ir_a(0, c.columna);
            enfoca(v->gridArticulos()->vista());
        }
        procesa();
        EXPECT_EQ(activos(), c.activos) << c.donde;
        if (!c.pista.isEmpty())
            EXPECT_TRUE(reescrita(c.pista)) << c.donde << " " << v->PanelTicket()->currentMessage().toStdString();
    }
    // The cell moved while the grid has the focus: the hint of the new column.
    enfoca(v->gridArticulos()->vista());
    v->gridArticulos()->ir_a(0, columna_ticket::Articulo);
    procesa();
    EXPECT_EQ(activos(), QList<int>{9});
    // Leaving the window's controls stops every hint.
    enfoca(v->bdCampo(4));
    v->btnArtNuevo()->setFocus(Qt::TabFocusReason);
    procesa();
    EXPECT_EQ(activos(), QList<int>{});
}

}  // namespace

namespace {

// Not a check: with TPV_CAPTURAS naming a folder, and a real display (Xvfb), the screen of a
// ticket being entered and of the finished ticket saved there for a look by eye
// (--gtest_also_run_disabled_tests --gtest_filter='*Screenshots*').
TEST_F(TicketVenta, DISABLED_Screenshots)
{
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    principal->showMaximized();
    procesa();
    frmTicketVentas* v = abre_tickets();
    v->parentWidget()->showMaximized();
    procesa();
    for (const char* c : {"1001", "8410000000017", "3003", "1001"})
        escanea(QString::fromUtf8(c));
    cantidad(2, QStringLiteral("2"));
    enfoca(v->gridArticulos()->vista());
    v->gridArticulos()->ir_a(3, 0);
    procesa();
    auto captura = [&](const char* nombre) {
        procesa();
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), carpeta + QLatin1Char('/') + QLatin1String(nombre)});
    };
    captura("ticket_en_curso.png");
    g().responde(Respuesta::Si);
    g().responde(Respuesta::No);
    entrega(QStringLiteral("50"));
    captura("ticket_terminado.png");
}

// F4 on a line's price offers the article's tariff prices with the tax the ticket's customer
// pays, as the line itself is priced: an exempt customer sees and takes them without tax.
TEST_F(TicketVenta, F4OnThePriceOffersThePricesWithTheCustomersTax)
{
    for (const char* regimen : {"I", "E"}) {
        SCOPED_TRACE(regimen);
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Clientes\" SET \"Impuestos\" = ? WHERE \"Codigo\" = 1"),
                {QString::fromUtf8(regimen)});
        frmTicketVentas* v = abre_tickets();
        escanea(QStringLiteral("1001"));
        const bool exento = *regimen == 'E';
        EXPECT_EQ(celda(0, columna_ticket::Precio), exento ? "1,00" : "1,21");
        QStringList ofrecidos;
        g().en_modal([&](QDialog& d) {
            auto* p = qobject_cast<frmTarifaDescuento*>(&d);
            EXPECT_NE(p, nullptr);
            if (!p)
                return int(QDialog::Rejected);
            p->carga_lista();
            ofrecidos << p->celda(0, 1) << p->celda(1, 1);
            p->Eleccion = true;
            p->Resultado1 = p->celda(1, 0);
            p->Resultado2 = p->celda(1, 1);
            return int(QDialog::Accepted);
        });
        activa();
        ventana_->gridArticulos()->ir_a(0, columna_ticket::Precio);
        ventana_->gridArticulos()->vista()->setFocus(Qt::OtherFocusReason);
        pulsa(Qt::Key_F4);
        procesa();
        EXPECT_EQ(ofrecidos, exento ? QStringList({"1,00", "1,20"}) : QStringList({"1,21", "1,45"}));
        ASSERT_TRUE(ventana_->gridArticulos()->editor_abierto());
        EXPECT_EQ(ventana_->gridArticulos()->editor()->text(), exento ? "1,20" : "1,45");
        EXPECT_EQ(v->etiNombre(2)->text(), exento ? "PVP: 1,20" : "PVP: 1,45");
        v->cancela_registro();
        v->parentWidget()->close();
        procesa();
    }
}

// The other-currency label under the total tells what the totals engine and the printout tell:
// the rate is 166,386, not the single's 166,38600158..., whose last digits moved these amounts
// by a unit. A euro ticket scanned at the counter and stored peseta tickets opened again.
TEST_F(TicketVenta, TheTotalInTheOtherCurrencyIsTheTotalsEngines)
{
    const struct {
        int moneda;
        double precio;
        const char* total;
        const char* otra;
    } casos[] = {
        {2, 68.29, "68,29", "11.362"},   // 11.362,49...; the single gave 11.363
        {1, 17686, "17.686,00", "106,30"},  // 106,295...; the single gave 106,29
        {2, 128.86, "128,86", "21.440"},    // 21.440,49996
        {1, 27764, "27.764,00", "166,87"},  // 166,86500066
        {2, 29.81, "29,81", "4.960"},       // 4.959,97: far from a half, both rates agree
    };
    int numero = 0;
    for (const auto& c : casos) {
        ++numero;
        inserta(QStringLiteral("Cabecera Tickets de Venta"),
                {{QStringLiteral("Numero"), numero}, {QStringLiteral("Fecha"), QStringLiteral("2026-12-01")},
                 {QStringLiteral("Moneda"), c.moneda}, {QStringLiteral("Cliente"), 1}, {QStringLiteral("Caja"), 1},
                 {QStringLiteral("Dependiente"), 3}});
        inserta(QStringLiteral("Lineas Tickets de Venta"),
                {{QStringLiteral("Numero"), numero}, {QStringLiteral("Linea"), 1}, {QStringLiteral("Descripcion"), QStringLiteral("CAMISA")},
                 {QStringLiteral("Cantidad"), 1}, {QStringLiteral("Precio"), c.precio}, {QStringLiteral("IVA"), 21}});
        frmTicketVentas* v = abre_tickets({{QStringLiteral("CajaActual"), 1}, {QStringLiteral("CodigoBusqueda"), QString::number(numero)}});
        EXPECT_EQ(v->etiImportes(8)->text(), c.total) << c.precio;
        EXPECT_EQ(v->etiEuro(8)->text(), c.otra) << c.precio;
        EXPECT_EQ(texto_componente(calcula_totales_documento(base_datos(), QString::fromUtf8(TipoTickets), numero),
                                   QStringLiteral("Total")),
                  c.moneda == 2 ? c.total : c.otra)
            << "the engine in the principal currency, euros";
        v->parentWidget()->close();
        procesa();
    }
}

}  // namespace

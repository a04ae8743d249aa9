// The first day of a shop: on a fresh data folder (the template as `tpv-datos plantilla` leaves
// it, no company, no settings), the first company is created through "Crear Nueva Empresa",
// opened, the receipt printer's port chosen in "Dipositivos" (a pseudo-terminal), the till
// opened, an article scanned twice and paid with change; the receipt reaches the printer byte
// for byte, every amount with its decimals. Nothing else is set by hand.

#include "support/ficha_prueba.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "company/seleccion_empresa.h"
#include "companyfile/plantilla.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "documents/rejilla_lineas.h"
#include "masters/empresas.h"
#include "masters/registro_empresas.h"
#include "options/opciones_tpv.h"
#include "options/registro_opciones.h"
#include "output/claves_dispositivos.h"
#include "output/impresion_documento.h"
#include "output/puertos_prueba.h"
#include "pos/inicio_ticket.h"
#include "pos/registro_tpv.h"
#include "pos/ticket_venta.h"
#include "shell/comandos.h"
#include "support/globales.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

using namespace tpv;
using namespace tpv::prueba;

namespace {

class PrimeraVenta : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        // A fresh data folder: no company open and none in it, only the template.
        cierra_base_datos();
        vp().FicheroEmpresa.clear();
        ASSERT_TRUE(QFile::remove(carpeta.fichero(QStringLiteral("01.MDB"))));
        ASSERT_EQ(escribe_modelo(carpeta.ruta(), true), EstadoPlantilla::Creada);
        conecta_seleccion_empresa(principal.get());
        registra_ventanas_tpv();
        registra_ventana_tickets(principal.get());
        registra_ventana_empresas(principal.get());
        registra_ventanas_opciones();
        principal->actualiza_disponibles();
    }
    void TearDown() override
    {
        espera_tickets_enviados();
        FichaPrueba::TearDown();
    }

    template <class T>
    T* activa_hija()
    {
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        return s ? qobject_cast<T*>(s->widget()) : nullptr;
    }
    void activa()
    {
        QApplication::setActiveWindow(principal.get());
        procesa();
    }
    // Types `texto` into a field of a record window, on the page that holds it.
    void escribe_en(FicheroMaestro* v, int i, const QString& texto)
    {
        for (int p = 0; p < v->tabFichero()->count(); ++p)
            if (v->tabFichero()->widget(p)->isAncestorOf(v->bdCampo(i)))
                v->tabFichero()->setCurrentIndex(p);
        enfoca(v->bdCampo(i));
        teclea(texto);
        tab();
    }
};

TEST_F(PrimeraVenta, ANewCompanySellsItsFirstTicketWithOnlyThePortChosen)
{
    // The receipt printer: a serial device of this machine.
    PuertoSerie impresora{QString()};
    if (!impresora.valido())
        GTEST_SKIP() << "no pseudo-terminal to stand in for the receipt printer";
    const std::function<QStringList()> antes_dispositivos = dispositivos_ofrecidos();
    dispositivos_ofrecidos() = [r = impresora.ruta] { return QStringList{r}; };
    const Restaura dispositivos([antes_dispositivos] { dispositivos_ofrecidos() = antes_dispositivos; });

    // 1. "Crear Nueva Empresa" with no company: name, address, telephone; Ctrl+G.
    principal->ejecuta_entrada(ComandoNuevaEmpresa);
    procesa();
    frmEmpresas* empresa = activa_hija<frmEmpresas>();
    ASSERT_NE(empresa, nullptr);
    EXPECT_EQ(empresa->texto(0), "1");
    teclea(QStringLiteral("Tienda Primera"));
    escribe_en(empresa, 3, QStringLiteral("Calle Real, 5"));
    escribe_en(empresa, 4, QStringLiteral("28001"));
    escribe_en(empresa, 5, QStringLiteral("Madrid"));
    escribe_en(empresa, 8, QStringLiteral("910 000 000"));
    escribe_en(empresa, 13, QStringLiteral("B12345674"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    procesa();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Nueva Empresa 1 - Tienda Primera creada correctamente.")});
    ASSERT_TRUE(QFile::exists(carpeta.fichero(QStringLiteral("01.MDB"))));

    // 2. "Selección de Empresa": the new company, opened.
    g().en_modal([](QDialog& d) {
        auto& s = dynamic_cast<frmSeleccionEmpresa&>(d);
        EXPECT_EQ(s.filas(), 1);
        s.selecciona(0);
        s.acepta();
        return d.result();
    });
    principal->ejecuta_entrada(ComandoSeleccionEmpresa);
    procesa();
    ASSERT_EQ(vp().FicheroEmpresa, QStringLiteral("01.MDB"));
    EXPECT_EQ(vp().ClienteTickets, 1);
    EXPECT_EQ(vp().DecimalesEuros, 2);

    // 3. "Dipositivos": the receipt printer on "COM 1", which is that device. Nothing else.
    g().en_modal([r = impresora.ruta](QDialog& d) {
        auto& o = dynamic_cast<frmOpcionesTPV&>(d);
        EXPECT_EQ(o.comFormato1->currentText(), "1 - Ticket 40 columnas");
        o.comTicketPuerto->setCurrentIndex(o.comTicketPuerto->findText(QStringLiteral("COM 1")));
        o.comRuta(QStringLiteral("COM 1"))->setCurrentIndex(o.comRuta(QStringLiteral("COM 1"))->findText(r));
        o.btnAceptar->click();
        return d.result();
    });
    principal->ejecuta_entrada(QStringLiteral("mnuUtiDispositivos"));
    procesa();
    EXPECT_EQ(lee_ajuste(dispositivo::TicketPuerto), "COM 1");

    // An article of the shop, at 14,80 with IVA (the general rate).
    Escritor(asegura_base_datos(), QStringLiteral("Articulos"))
        .inserta(QVariantMap{{"Referencia", "8412345678905"},
                             {"Descripcion", "MARTILLO CARPINTERO 500G"},
                             {"Descripcion Corta", "MARTILLO CARPINTERO 500G"},
                             {"PVP 1", 12.2314},
                             {"Tipo Impuesto", 1},
                             {"Stock", 10},
                             {"No Avisar Stock", true}});

    // 4. "Tickets": the till opened ("Entrada de Caja", till 1 of the new company).
    g().en_modal([](QDialog& d) {
        auto& c = dynamic_cast<frmInicioTicket&>(d);
        c.bdCampo1()->setText(QStringLiteral("1"));
        c.btnAceptar()->click();
        return d.result();
    });
    principal->ejecuta_entrada(ComandoTickets);
    procesa();
    frmTicketVentas* ticket = activa_hija<frmTicketVentas>();
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->etiNombre(8)->text(), "1 - Caja 1");
    EXPECT_EQ(ticket->etiNombre(9)->text(), "1 - CLIENTES VARIOS");

    // 5. The shop assistant, the article scanned twice (one line of two), 30 euros handed over:
    // finished, no more tickets.
    activa();
    enfoca(ticket->bdCampo(4));
    teclea(QStringLiteral("1"));
    tab();
    for (int i = 0; i < 2; ++i) {
        activa();
        ticket->gridArticulos()->vista()->setFocus(Qt::OtherFocusReason);
        procesa();
        teclea(QStringLiteral("8412345678905"));
        pulsa(Qt::Key_Return);
        procesa();
    }
    EXPECT_EQ(ticket->etiImportes(8)->text(), "29,60");
    const int antes = int(g().textos().size());
    g().responde(Respuesta::Si);  // ¿Finalizar el ticket?
    g().responde(Respuesta::No);  // ¿Seguir haciendo tickets?
    activa();
    enfoca(ticket->bdCampo(22));
    teclea(QStringLiteral("30"));
    pulsa(Qt::Key_Return);
    procesa();
    EXPECT_EQ(g().textos().mid(antes), (QStringList{"¿Finalizar el ticket?", "¿Seguir haciendo tickets?"}));
    EXPECT_EQ(ticket->EstadoTicket(), "Cerrado");
    EXPECT_EQ(ticket->etiImportes(9)->text(), "0,40");
    espera_tickets_enviados();
    // With TPV_CAPTURAS naming a folder, the finished ticket's window is left there for a look.
    if (const QString capturas = qEnvironmentVariable("TPV_CAPTURAS"); !capturas.isEmpty()) {
        principal->resize(1024, 768);
        ticket->parentWidget()->showMaximized();
        procesa();
        principal->grab().save(QDir(capturas).filePath(QStringLiteral("primera_venta.png")));
    }

    // The receipt, as the printer gets it on its serial port: each line and its LF CR, the
    // total in large print, every amount with its cents, and the paper cut of the printer's
    // model (GS V 66 0) bare at the end.
    const QVariantMap c = primera_fila(QStringLiteral("SELECT * FROM \"Cabecera Tickets de Venta\" WHERE \"Numero\" = 1"));
    const QString fecha = c.value(QStringLiteral("Fecha")).toDate().toString(QStringLiteral("dd-MM-yyyy"));
    const QString hora = c.value(QStringLiteral("Hora")).toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    ASSERT_FALSE(fecha.isEmpty());
    const QByteArray fin = "\n\r";
    const QByteArray guiones(40, '-');
    const QByteArray iva_vacio = QByteArray(40, ' ') + fin;
    const QByteArray esperado =
        "Tienda Primera" + fin + "Calle Real, 5" + fin + "28001 Madrid" + fin + "N.I.F.: B12345674" + fin +
        "Tel.: 910 000 000" + fin + fin + "Ticket: 1           " + fecha.toLatin1() + "  " + hora.toLatin1() + fin +
        "Le atendi\xF3: Dependiente 1" + fin + guiones + fin + "  Cant Descripci\xF3n       Precio  Importe" + fin +
        guiones + fin + "  2,00 MARTILLO CARPINTE  14,80    29,60" + fin + guiones + fin + "\x1b!1TOTAL          29,60\x1b!\x01" + fin + "Entregado:" +
        QByteArray(25, ' ') + "30,00" + fin + "Cambio:" + QByteArray(29, ' ') + "0,40" + fin +
        "Forma de pago: Efectivo" + fin + fin + " %IVA                   Base       Cuota" + fin +
        "   21                  24,46        5,14" + fin + iva_vacio + iva_vacio + "IVA incluido" + fin + fin +
        "         Gracias por su visita" + fin + QByteArray("\x1d\x56\x42\x00", 4);
    EXPECT_EQ(impresora.recibido(int(esperado.size())), esperado);

    // What was set: the port in "Dipositivos" and what the operator did at the counter.
    EXPECT_EQ(lee_ajuste(dispositivo::FormatoImpresora1), "1 - Ticket 40 columnas");
    EXPECT_EQ(lee_ajuste(SeccionPuertos, QStringLiteral("COM 1")), impresora.ruta);
    EXPECT_EQ(c.value(QStringLiteral("Cliente")).toInt(), 1);
    EXPECT_EQ(c.value(QStringLiteral("Caja")).toInt(), 1);
}

}  // namespace

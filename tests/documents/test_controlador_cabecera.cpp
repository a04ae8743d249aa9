// The header-field controller on a small sales-invoice window made for the test (the invoice's
// header boxes over "Facturas de Venta"): a changed customer copies its data, shows its notice and
// the risk warning in that order, a stored document's customer box tabbed through changes nothing,
// a missing customer empties its data, the agent box copies commission and base, and the postal
// code fills the province.

#include "support/documento_prueba.h"
#include "support/ficha_prueba.h"
#include "support/terceros_prueba.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "documents/controlador_cabecera.h"
#include "documents/lineas_ticket.h"
#include "documents/ventana_documento.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/textos_salida.h"
#include "rules/documentos/tipos_documento.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Boxes, lists and name labels take their place from this helper, so all of them sit in the
// Cabecera zone with a last value of 1 and differ only in row and column.
LugarDocumento en(int fila, int columna)
{
    return {ZonaDocumento::Cabecera, fila, columna, 1};
}

// The search goes by the "Codigo" column of `tabla`. `etiqueta` must be the index of a label
// listed in `nombres` below, since the name found is shown there: box 4 finds "Bodegas Ruiz" and
// etiNombre(4) shows it.
BusquedaCasilla busqueda(const char* tabla, const char* nombre, int etiqueta)
{
    return {QString::fromUtf8(tabla), QStringLiteral("Codigo"), QString::fromUtf8(nombre), etiqueta};
}

// The description is built once, on the first call, and later calls return the same object. It
// therefore outlives each window that is constructed from the reference.
const DescripcionDocumento& descripcion_prueba()
{
    static const DescripcionDocumento d = [] {
        // This inner `d` is a separate local that is filled and returned. The static of the same
        // name is not ready for use until the lambda has finished.
        DescripcionDocumento d;
        d.ventana = QStringLiteral("frmCabeceraPrueba");
        d.titulo = TipoFacturasVenta;
        d.tipo = TipoFacturasVenta;
        d.singular = QStringLiteral("Factura de Venta");
        d.casilla_numero = 0;
        const auto texto = [](int i, const char* campo, int fila, int columna) {
            return CasillaDocumento{.indice = i, .campo = QString::fromUtf8(campo), .lugar = en(fila, columna)};
        };
        // The indices are the keys by which the controller and bdCampo() find a box, not positions
        // in this list, so the gaps are harmless. Renumbering one means changing the tests and the
        // matching search label too.
        d.casillas = {
            {.indice = 0, .etiqueta = QStringLiteral("Nº Factura:"), .campo = QStringLiteral("Numero"), .lugar = en(0, 1),
             .obligatoria = true, .solo_alta = true, .teclas = FiltroTeclas::Digitos},
            {.indice = 4, .etiqueta = QStringLiteral("Cliente:"), .campo = QStringLiteral("Cliente"), .lugar = en(1, 1),
             .busqueda = busqueda("Clientes", "Razon Social", 4), .teclas = FiltroTeclas::Digitos},
            {.indice = 6, .etiqueta = QStringLiteral("Representante:"), .campo = QStringLiteral("Representante"),
             .lugar = en(2, 1), .busqueda = busqueda("Representantes", "Nombre", 6), .teclas = FiltroTeclas::Digitos},
            {.indice = 7, .etiqueta = QStringLiteral("Comisión:"), .campo = QStringLiteral("Comision"), .lugar = en(2, 3),
             .formato = Descuento},
            {.indice = 8, .etiqueta = QStringLiteral("Forma de Pago:"), .campo = QStringLiteral("Forma de Pago"),
             .lugar = en(3, 1), .busqueda = busqueda("Formas de Pago", "Nombre", 8), .teclas = FiltroTeclas::Digitos},
            texto(11, "Razon Social", 4, 1),
            texto(12, "Domicilio", 4, 3),
            {.indice = 13, .campo = QStringLiteral("Codigo Postal"), .lugar = en(5, 1), .formato = CodigoPostal},
            texto(14, "Poblacion", 5, 3),
            texto(15, "Provincia", 6, 1),
            texto(16, "Pais", 6, 3),
            texto(17, "Telefono", 7, 1),
            {.indice = 20, .campo = QStringLiteral("Descuento PP"), .lugar = en(7, 3), .formato = Descuento},
        };
        // The tests read the lists by field name through campo_en_pantalla(), not by index. The
        // first option of each, "Total" and "D", is also what a missing customer leaves selected.
        d.listas = {
            {.indice = 0, .nombre = QStringLiteral("comAplicar"), .campo = QStringLiteral("Aplicar Comision"),
             .opciones = {QStringLiteral("Total"), QStringLiteral("Base Imponible")}, .lugar = en(2, 5)},
            {.indice = 1, .nombre = QStringLiteral("comPortes"), .campo = QStringLiteral("Tipo Portes"),
             .opciones = {QStringLiteral("D"), QStringLiteral("P")}, .lugar = en(8, 1)},
        };
        d.nombres = {{.indice = 4, .lugar = en(1, 2)}, {.indice = 6, .lugar = en(2, 2)}, {.indice = 8, .lugar = en(3, 2)}};
        d.columnas = [](VentanaDocumento&) {
            // The column policy receives the address of these flags, so they are static: a plain
            // local would be gone once the lambda returns, while the policy may still point to it.
            static const BanderasLinea banderas;
            return politica_lineas_ticket(&banderas);
        };
        d.comandos = {
            {"guardar", "Guardar", "Guardar", {}, [](VentanaDocumento& v) { v.guarda_registro(); }},
            {"cancelar", "Cancelar", "Cancelar", {}, [](VentanaDocumento& v) { v.cancela_registro(); }},
            {"añadir", "Nuevo", "Nuevo", {}, [](VentanaDocumento& v) { v.nuevo_registro(); }},
            {"salir", "Salir", "Salir", {}, [](VentanaDocumento& v) { v.salir(); }},
        };
        // The bar and the no-document list name commands by the keys given above, so a renamed key
        // has to change in all of these places.
        d.barra = {QStringLiteral("guardar"), QStringLiteral("cancelar"), QString::fromUtf8("añadir"), QStringLiteral("salir")};
        d.sin_documento = {QString::fromUtf8("añadir"), QStringLiteral("salir")};
        return d;
    }();
    return d;
}

// The window: a description and the controller, nothing of an invoice's own.
class VentanaCabecera : public VentanaDocumento {
public:
    // The controller is a member built from the half-constructed window, and both lambdas capture
    // `this`. The counters are declared after it and set to 0 only afterwards, so the callbacks
    // may run only once construction of the members is over.
    VentanaCabecera()
        : VentanaDocumento(descripcion_prueba()),
          controlador(*this, ConfiguracionCabecera{.recalcula = [this] { ++recalculos; },
                                                   .recalcula_plazos = [this] { ++plazos; }})
    {
        PrimeraVez = false;  // opens on the last document, as the invoices do
        // This is called here and not from the base constructor because virtual calls reach the
        // overrides below only once the base part is complete. By now the controller they forward
        // to exists as well.
        construye();
    }

    ControladorCabecera controlador;
    // This counts how often the controller asks for the totals to be recalculated. The tests
    // compare exact numbers, so both a missed call and a repeated one are noticed.
    int recalculos = 0;
    int plazos = 0;

    using VentanaDocumento::campo_en_pantalla;

protected:
    void muestra_documento(const Documento&) override {}
    // The controller is told the stored customer's code as soon as a document is shown. That gives
    // it the customer's tariff for line entry and lets it treat the same code, left again, as no
    // change.
    void documento_mostrado(const Documento& d) override { controlador.documento_mostrado(d.cabecera.tercero); }
    void nuevo_empezado() override { controlador.nuevo_empezado(); }
    Documento documento_de_pantalla() const override
    {
        Documento d;
        // The currency is the same 2 that SetUp() sets as MonedaPrincipal; the two have to be kept
        // in step.
        d.cabecera.moneda = 2;
        return d;
    }
    bool carga_linea(int, const QString&) override { return false; }
    // The controller's answer goes back to the window untouched, so these tests exercise the
    // controller's own decision on each box that is left.
    bool casilla_dejada(int indice) override { return controlador.casilla_dejada(indice); }
};

class ControladorCabeceraPrueba : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        vp().MonedaPrincipal = 2;
        vp().DecimalesEuros = 2;
        vp().DecimalesDescuento = 2;
        vp().DecimalesTotal = 2;
        // The two agents differ in both commission and base, so a switch from one to the other
        // shows in box 7 and in the "Aplicar Comision" list.
        inserta_parte(QStringLiteral("Representantes"), 3, QStringLiteral("Marta"),
                      {{QStringLiteral("Comision"), 2.5}, {QStringLiteral("Aplicar Comision"), QStringLiteral("Base Imponible")}});
        inserta_parte(QStringLiteral("Representantes"), 9, QStringLiteral("Pablo"),
                      {{QStringLiteral("Comision"), 4}, {QStringLiteral("Aplicar Comision"), QStringLiteral("Total")}});
        inserta_parte(QStringLiteral("Formas de Pago"), 2, QStringLiteral("30 días"));
        inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Bodegas Ruiz"), cliente_con_envio());
        // Customer 8 has nothing but a code and a name, which makes it the case for default
        // values: tariff 1, "D" for the carriage and no agent.
        inserta_parte(QStringLiteral("Clientes"), 8, QStringLiteral("Sin agente"));
    }
    void TearDown() override
    {
        // The loop stops after three cancels, so a window that keeps reporting changes cannot hang
        // the test run. The pointer is checked on each pass because a cancel could destroy the
        // window.
        for (int i = 0; ventana_ && ventana_->hay_cambios() && i < 3; ++i)
            ventana_->cancela_registro();
        // The window was handed to the main window by muestra_hija(), so it is the widget around
        // it that gets closed, before the base fixture is torn down.
        if (ventana_)
            ventana_->parentWidget()->close();
        procesa();
        FichaPrueba::TearDown();
    }

    // Stored documents and settings that matter on opening must be prepared before this call,
    // because the window opens on the last document. The main window is made active since Qt gives
    // keyboard focus only inside an active window, and leaving a box depends on focus.
    VentanaCabecera* abre()
    {
        ventana_ = new VentanaCabecera;
        principal->muestra_hija(ventana_);
        procesa();
        QApplication::setActiveWindow(principal.get());
        procesa();
        return ventana_;
    }
    // Types into box `indice` as the operator does and leaves it with Tab.
    static void deja(VentanaDocumento& v, int indice, const QString& texto)
    {
        QLineEdit* e = v.bdCampo(indice);
        e->setFocus(Qt::OtherFocusReason);
        procesa();
        // With the old content selected, typing replaces it. An empty `texto` would type nothing
        // and leave the old value in place, hence the Delete key in that case.
        e->selectAll();
        if (texto.isEmpty())
            pulsa(Qt::Key_Delete);
        else
            teclea(texto);
        tab();
        procesa();
    }
    // A customer's notice and risk limit.
    static void cliente(int codigo, const char* aviso, double riesgo)
    {
        // Only these two columns change, so the rest of the customer stays as SetUp() stored it.
        // The customer must already exist: an UPDATE that matches no row does nothing.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Clientes\" SET \"Aviso\" = ?, \"Riesgo\" = ? WHERE \"Codigo\" = ?"),
                {QString::fromUtf8(aviso), riesgo, codigo});
    }
    // A ticket of customer `codigo` on account, of `total` euros kept.
    static void debe(int numero, int codigo, double total)
    {
        // A single line carries the whole amount, so the balance equals `total`: debe(1, 7, 120)
        // appears as 120,00 in the risk text. Tickets within one test take different numbers.
        DocumentoPrueba(QString::fromLatin1(TipoTickets), codigo).numero(numero).linea(QStringLiteral("A"), 1, total, 0).guarda();
    }
    // The texts pile up over the whole test, so a size or list compared later includes earlier
    // dialogs unless g().mostrados is cleared first.
    QStringList textos() { return g().textos(); }

    // A QPointer turns null when the window is destroyed, which lets TearDown() test it instead of
    // touching a dead object.
    QPointer<VentanaCabecera> ventana_;
};

TEST_F(ControladorCabeceraPrueba, AChangedCustomerCopiesItsDataAndValues)
{
    VentanaCabecera* v = abre();
    v->nuevo_registro();
    procesa();
    deja(*v, 4, QStringLiteral("7"));

    EXPECT_EQ(v->etiNombre(4)->text(), QStringLiteral("Bodegas Ruiz"));
    // Shipping values where the customer has them, each field on its own.
    const std::pair<int, const char*> cajas[] = {
        {11, "Bodegas Ruiz"}, {12, "Almacén 4"}, {13, "08001"}, {14, "Barcelona"}, {15, "Girona"},
        {16, "España"},       {17, "931234567"}, {20, "1,50"},  {6, "3"},          {7, "2,50"}, {8, "2"},
    };
    for (const auto& [indice, texto] : cajas)
        EXPECT_EQ(v->bdCampo(indice)->text(), QString::fromUtf8(texto)) << indice;
    EXPECT_EQ(v->etiNombre(6)->text(), QStringLiteral("Marta"));
    EXPECT_EQ(v->etiNombre(8)->text(), QString::fromUtf8("30 días"));
    EXPECT_EQ(v->campo_en_pantalla(QStringLiteral("Tipo Portes")), QVariant(QStringLiteral("P")));
    EXPECT_EQ(v->campo_en_pantalla(QStringLiteral("Aplicar Comision")), QVariant(QStringLiteral("Base Imponible")));
    EXPECT_EQ(v->controlador.tarifa(), 3);
    EXPECT_EQ(v->controlador.grupo_descuento(), 4);
    EXPECT_EQ(v->controlador.impuestos(), QStringLiteral("R"));
    // Filling a dozen boxes and lists from one customer leads to one recalculation, not one for
    // each box.
    EXPECT_EQ(v->recalculos, 1);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QStringLiteral(" | ")).toStdString();

    // Another customer without an agent: box 6 emptied, commission and base kept; values default.
    deja(*v, 4, QStringLiteral("8"));
    EXPECT_EQ(v->bdCampo(6)->text(), QString());
    EXPECT_EQ(v->etiNombre(6)->text(), QString());
    EXPECT_EQ(v->bdCampo(7)->text(), QStringLiteral("2,50"));
    EXPECT_EQ(v->campo_en_pantalla(QStringLiteral("Aplicar Comision")), QVariant(QStringLiteral("Base Imponible")));
    // A customer that exists but has no postal code shows the formatted "00000", whereas a
    // customer that does not exist leaves the box empty.
    EXPECT_EQ(v->bdCampo(13)->text(), QStringLiteral("00000"));
    EXPECT_EQ(v->campo_en_pantalla(QStringLiteral("Tipo Portes")), QVariant(QStringLiteral("D")));
    EXPECT_EQ(v->controlador.tarifa(), 1);
    EXPECT_EQ(v->controlador.impuestos(), QStringLiteral("I"));
    EXPECT_EQ(v->recalculos, 2);
}

TEST_F(ControladorCabeceraPrueba, TabbingThroughAStoredDocumentsCustomerChangesNothing)
{
    vp().AvisarRiesgo = true;
    cliente(7, "Pagar al contado", 0);
    // With a limit of 0 and 50 owed, and a notice stored as well, customer 7 would raise both
    // dialogs if the controller took the code as changed. Silence further down therefore proves
    // something.
    debe(1, 7, 50);
    // The address and the commission deliberately differ from those of customer 7 and agent 3
    // ("Almacén 4" and 2.5), so copying them again would overwrite visible values.
    DocumentoPrueba(TipoFacturasVenta, 7)
        .numero(1)
        .campo(QStringLiteral("Domicilio"), QStringLiteral("Otra calle 9"))
        .campo(QStringLiteral("Representante"), 3)
        .campo(QStringLiteral("Comision"), 1)
        .linea(QStringLiteral("A"), 1, 10)
        .guarda();
    VentanaCabecera* v = abre();
    ASSERT_EQ(v->numero_mostrado(), 1);
    // The stored customer's values are known for line entry without touching a box.
    EXPECT_EQ(v->controlador.tarifa(), 3);

    deja(*v, 4, QStringLiteral("7"));
    deja(*v, 6, QStringLiteral("3"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(v->bdCampo(12)->text(), QStringLiteral("Otra calle 9"));
    EXPECT_EQ(v->bdCampo(7)->text(), QStringLiteral("1,00"));
    EXPECT_EQ(v->recalculos, 0);

    // Another code is a change: the notice, the risk, the copy.
    deja(*v, 4, QStringLiteral("8"));
    deja(*v, 4, QStringLiteral("7"));
    // Customer 8 has neither notice nor debt and adds no dialog; both come from going back to 7.
    // The comparison is with the last code settled, so the document's original customer counts as
    // a change here.
    EXPECT_EQ(textos().size(), 2);
    EXPECT_EQ(v->bdCampo(12)->text(), QStringLiteral("Almacén 4"));
    EXPECT_TRUE(v->Modificado());
}

TEST_F(ControladorCabeceraPrueba, TheNoticeComesBeforeTheRiskWarningAboveTheLimitOnly)
{
    vp().AvisarRiesgo = true;
    debe(1, 7, 120);
    debe(2, 8, 0.01);
    struct Caso {
        int codigo;
        const char* aviso;
        double riesgo;
        QStringList esperados;
    };
    const QString riesgo120 = QString::fromUtf8("Riesgo máximo superado.\nRiesgo máximo del cliente: 100,00\n"
                                                "Saldo actual del cliente: 120,00");
    // Against a balance of 120, a limit of 100 warns and a limit of 120 does not. Customer 8 owes
    // 0.01, the smallest amount above its limit of 0.
    const Caso casos[] = {
        {7, "Pagar al contado", 100, {QStringLiteral("AVISO: Pagar al contado"), riesgo120}},
        {7, "", 120, {}},  // equal to the limit: no warning
        {8, "", 0,         // no limit: anything above 0 warns
         {QString::fromUtf8("Riesgo máximo superado.\nRiesgo máximo del cliente: 0,00\nSaldo actual del cliente: 0,01")}},
    };
    VentanaCabecera* v = abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        cliente(c.codigo, c.aviso, c.riesgo);
        // The dialogs of the previous case are dropped, so each list of expected texts stands on
        // its own.
        g().mostrados.clear();
        v->nuevo_registro();
        procesa();
        deja(*v, 4, QString::number(c.codigo));
        EXPECT_EQ(textos(), c.esperados);
        for (const DialogoMostrado& m : g().mostrados) {
            EXPECT_EQ(m.titulo, QStringLiteral("Cliente %1. %2").arg(c.codigo).arg(v->etiNombre(4)->text()));
            EXPECT_EQ(m.icono, Icono::Informacion);
        }
        // The header is filled as well.
        EXPECT_FALSE(v->bdCampo(11)->text().isEmpty());
        // Cancelling discards the unsaved invoice, so the next case starts from a new one with no
        // customer entered.
        v->cancela_registro();
        procesa();
    }
    // The company option off: no warning at all.
    vp().AvisarRiesgo = false;
    g().mostrados.clear();
    v->nuevo_registro();
    procesa();
    // This customer still owes 0.01 over a limit of 0 and warned in the last case, so only the
    // option can explain the silence.
    deja(*v, 4, QStringLiteral("8"));
    EXPECT_TRUE(textos().isEmpty());
}

TEST_F(ControladorCabeceraPrueba, AMissingCustomerEmptiesItsDataAndItsQuickCreationSettlesItLater)
{
    VentanaCabecera* v = abre();
    v->nuevo_registro();
    procesa();
    deja(*v, 4, QStringLiteral("7"));
    ASSERT_EQ(v->bdCampo(11)->text(), QStringLiteral("Bodegas Ruiz"));

    // The answer is queued beforehand because the question appears while deja() is still running.
    g().responde(Respuesta::No);  // no quick creation
    deja(*v, 4, QStringLiteral("55"));
    EXPECT_EQ(textos(), QStringList{QString::fromUtf8("El código 55 no existe.\n¿Desea darlo de alta?")});
    EXPECT_EQ(v->bdCampo(4)->text(), QStringLiteral("55"));
    EXPECT_EQ(v->etiNombre(4)->text(), TextoNoExiste);
    // The commission in box 7 is emptied along with the agent, unlike with an existing customer
    // who merely has no agent, where it is kept.
    for (int i : {6, 7, 8, 11, 12, 13, 14, 15, 16, 17})
        EXPECT_EQ(v->bdCampo(i)->text(), QString()) << i;
    EXPECT_EQ(v->etiNombre(6)->text(), QString());
    EXPECT_EQ(v->etiNombre(8)->text(), QString());
    EXPECT_EQ(v->bdCampo(20)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(v->campo_en_pantalla(QStringLiteral("Tipo Portes")), QVariant(QStringLiteral("D")));
    EXPECT_EQ(v->campo_en_pantalla(QStringLiteral("Aplicar Comision")), QVariant(QStringLiteral("Total")));
    EXPECT_EQ(v->controlador.tarifa(), 1);
    EXPECT_EQ(v->controlador.grupo_descuento(), 0);
    // One recalculation belongs to customer 7 and one to the missing 55, because emptying the data
    // changes the values that lines are priced with.
    EXPECT_EQ(v->recalculos, 2);

    // Left again while still missing: asked once only. Once stored, the same code is settled.
    deja(*v, 4, QStringLiteral("55"));
    EXPECT_EQ(textos().size(), 1);
    inserta_parte(QStringLiteral("Clientes"), 55, QStringLiteral("Nuevo"), {{QStringLiteral("Tarifa"), 2}});
    // The code in the box is still 55, yet it is looked up again, since a missing customer is not
    // taken as settled. The count goes from 2 to 3, so the second exit while still missing added
    // none.
    deja(*v, 4, QStringLiteral("55"));
    EXPECT_EQ(v->bdCampo(11)->text(), QStringLiteral("Nuevo"));
    EXPECT_EQ(v->controlador.tarifa(), 2);
    EXPECT_EQ(v->recalculos, 3);
}

TEST_F(ControladorCabeceraPrueba, TheAgentBoxCopiesCommissionAndBaseOfAnAgentThatExists)
{
    VentanaCabecera* v = abre();
    v->nuevo_registro();
    procesa();
    deja(*v, 6, QStringLiteral("9"));
    EXPECT_EQ(v->etiNombre(6)->text(), QStringLiteral("Pablo"));
    EXPECT_EQ(v->bdCampo(7)->text(), QStringLiteral("4,00"));
    EXPECT_EQ(v->campo_en_pantalla(QStringLiteral("Aplicar Comision")), QVariant(QStringLiteral("Total")));
    deja(*v, 6, QStringLiteral("3"));
    EXPECT_EQ(v->bdCampo(7)->text(), QStringLiteral("2,50"));
    EXPECT_EQ(v->campo_en_pantalla(QStringLiteral("Aplicar Comision")), QVariant(QStringLiteral("Base Imponible")));
    // The commission typed by hand stays while the agent is the same.
    v->bdCampo(7)->setText(QStringLiteral("3,00"));
    deja(*v, 6, QStringLiteral("3"));
    EXPECT_EQ(v->bdCampo(7)->text(), QStringLiteral("3,00"));
    // An agent that does not exist keeps it too.
    deja(*v, 6, QStringLiteral("77"));
    EXPECT_EQ(v->etiNombre(6)->text(), TextoNoExiste);
    EXPECT_EQ(v->bdCampo(7)->text(), QStringLiteral("3,00"));
    EXPECT_EQ(v->recalculos, 0);  // the commission amount is the totals' to recompute
}

TEST_F(ControladorCabeceraPrueba, ThePaymentMethodRebuildsTheScheduleOnlyWhileEntering)
{
    DocumentoPrueba(TipoFacturasVenta, 7).numero(1).campo(QStringLiteral("Forma de Pago"), 2).linea(QStringLiteral("A"), 1, 10).guarda();
    VentanaCabecera* v = abre();
    ASSERT_EQ(v->numero_mostrado(), 1);
    // Passed through on a stored document shown unchanged: the stored receipts stay on screen.
    v->bdCampo(8)->setFocus(Qt::OtherFocusReason);
    procesa();
    tab();
    procesa();
    EXPECT_EQ(v->plazos, 0);
    v->nuevo_registro();
    procesa();
    deja(*v, 8, QStringLiteral("2"));
    EXPECT_EQ(v->etiNombre(8)->text(), QString::fromUtf8("30 días"));
    EXPECT_EQ(v->plazos, 1);
}

TEST_F(ControladorCabeceraPrueba, ThePostalCodeFillsTheProvinceWhenTheSettingAsks)
{
    VentanaCabecera* v = abre();
    v->nuevo_registro();
    procesa();
    v->bdCampo(15)->setText(QStringLiteral("Mi provincia"));
    // The leading zero is left out on purpose: 8001 stands for 08001, and prefix 08 is Barcelona.
    // With the setting still off, the province typed by hand survives.
    deja(*v, 13, QStringLiteral("8001"));
    EXPECT_EQ(v->bdCampo(15)->text(), QStringLiteral("Mi provincia"));
    // The setting changes while the window is open and counts from the next exit of the box. The
    // same code, entered again, now fills the province and replaces the typed one.
    escribe_ajuste(ajuste::ComprobarProvincia, QStringLiteral("Si"));
    deja(*v, 13, QStringLiteral("8001"));
    EXPECT_EQ(v->bdCampo(15)->text(), QStringLiteral("Barcelona"));
    // An unlisted prefix leaves the province alone.
    deja(*v, 13, QStringLiteral("99001"));
    EXPECT_EQ(v->bdCampo(15)->text(), QStringLiteral("Barcelona"));
}

}  // namespace

// The listings window: the set-up of a plain listing and of the report models, the selection
// rows by field kind, the run into the list, the sums strip and the counter, sorting by a
// column, printing every row or the selection, the text file named in the save dialog, the font,
// and a double click opening the document of a row.
#include "support/ficha_prueba.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "lists/listados.h"
#include "platform/impresoras.h"
#include "rules/informes/modelos_listado.h"
#include "shell/menu_principal.h"
#include "shell/vista_listado.h"
#include "support/entorno.h"
#include "support/textos_cortados.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// A document window as the listings open it: its number and type written before it shows.
class VentanaDocumentoFalsa : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString CodigoBusqueda MEMBER CodigoBusqueda)
    Q_PROPERTY(QString NombreDocumento MEMBER NombreDocumento)
public:
    using QWidget::QWidget;
    // Reached through the properties above, so whoever opens the window can write them by name
    // without knowing this class. The double-click test reads them back.
    QString CodigoBusqueda, NombreDocumento;
};

// Opens listings inside the main window over three customers. Printing is diverted to a record in
// memory and the printers to a fixed list, so the results do not depend on the machine.
class Listados : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        euros_y_pesetas();
        // The same value is handed to modelo_informe when the presets are compared, so the window
        // and the test build the model from equal data.
        vp().ClienteTarjeta = 2;
        // Registered before any test asks the main window for "frmListados" by name, and before
        // the main window refreshes what it has available.
        registra_ventana_listados();
        principal->actualiza_disponibles();
        // The customers are stored out of alphabetical order by name and by town, so a sort
        // visibly moves rows. Their risks add up to 100 + 250.5 + 9 = 359.5.
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Contado"),
                      {{QStringLiteral("Poblacion"), QStringLiteral("Soria")}, {QStringLiteral("Riesgo"), 100.0}});
        inserta_parte(QStringLiteral("Clientes"), 2, QStringLiteral("Zapatería Ana"),
                      {{QStringLiteral("Poblacion"), QStringLiteral("Burgos")}, {QStringLiteral("Riesgo"), 250.5}});
        inserta_parte(QStringLiteral("Clientes"), 3, QStringLiteral("Bar Central"),
                      {{QStringLiteral("Poblacion"), QStringLiteral("Almazán")}, {QStringLiteral("Riesgo"), 9.0}});
    }

    // The second table and the model are passed only when given, so model 0 opens a plain listing
    // just as an entry without a model does. If the window opened is not a listing the test is
    // marked failed and null is returned.
    frmListados* abre_listado(const QString& tabla, const QString& tabla2 = {}, int modelo = 0)
    {
        Miembros m{{QStringLiteral("tabla"), tabla}};
        if (!tabla2.isEmpty())
            m.push_back({QStringLiteral("tabla2"), tabla2});
        if (modelo)
            m.push_back({QStringLiteral("modelo"), modelo});
        auto* v = qobject_cast<frmListados*>(principal->abre_ventana(QStringLiteral("frmListados"), m));
        EXPECT_NE(v, nullptr);
        procesa();
        return v;
    }
    static QStringList textos(const QComboBox* c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
    // The names come in the order of the list, whatever the order in which they were ticked.
    static QStringList textos(const QListWidget* l, bool solo_marcados = false)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            if (!solo_marcados || l->item(i)->checkState() == Qt::Checked)
                r << l->item(i)->text();
        return r;
    }
    // Sets each item one way or the other, so earlier ticks do not survive and an empty list of
    // names clears them all. A name the list does not hold is passed over without a failure.
    static void marca(frmListados* v, const QStringList& campos)
    {
        for (int i = 0; i < v->listaCampos()->count(); ++i) {
            QListWidgetItem* item = v->listaCampos()->item(i);
            item->setCheckState(campos.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
        }
    }
    // Row k switched on with the field chosen as the operator does, and its bounds typed.
    static void rango(frmListados* v, int k, const QString& campo, const QString& desde, const QString& hasta)
    {
        // A click toggles the box, so the row must be off when this is called; on a row already on
        // it would switch it off.
        v->chkSeleccion(k)->click();
        const int i = v->comSeleccion(k)->findText(campo);
        // Leaves only this helper when the field is not offered; the calling test carries on with
        // its failure noted.
        ASSERT_GE(i, 0) << campo.toStdString();
        v->comSeleccion(k)->setCurrentIndex(i);
        // Qt emits activated when the user picks an entry, not when the index is set from code, so
        // the signal is sent by hand for the window to react to the field.
        Q_EMIT v->comSeleccion(k)->activated(i);
        // The texts are set without key events, so the handling of typed keys has no part here;
        // the test of the range boxes types them instead.
        v->txtDesde(k)->setText(desde);
        v->txtHasta(k)->setText(hasta);
    }
    // Reads the cells in the present order of the rows. A row without column c gives an empty text
    // instead of going out of range.
    static QStringList columna(const VistaListado* l, int c)
    {
        QStringList r;
        for (int f = 0; f < l->filas(); ++f)
            r << l->celdas(f).value(c);
        return r;
    }
    // The customers' code, name and risk listed on the screen with their sums.
    frmListados* clientes_con_sumas()
    {
        frmListados* v = abre_listado(QStringLiteral("Clientes"));
        marca(v, {"Codigo", "Razon Social", "Riesgo"});
        v->chkSumas()->setChecked(true);
        // The run is started with Shift+F5 from the field list, so the tests built on this helper
        // need the shortcut to work as well as the listing.
        enfoca(v->listaCampos());
        pulsa(Qt::Key_F5, Qt::ShiftModifier);
        return v;
    }
    static QStringList titulos(const VistaListado* l)
    {
        QStringList r;
        for (const ColumnaListado& c : l->columnas())
            r << c.titulo;
        return r;
    }
    // Starts from no selection and adds whole rows. The numbers are positions in the list as it
    // stands now, so a sort changes which customer each one means.
    static void selecciona(VistaListado* l, std::initializer_list<int> filas)
    {
        l->selectionModel()->clearSelection();
        for (int f : filas)
            l->selectionModel()->select(l->model()->index(f, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The texts printed, in order.
    QStringList impresos() const
    {
        // Copies follow one another in the record, so a text printed once on each copy appears as
        // many times as there are copies.
        QStringList r;
        for (const LlamadaImpresion& l : *impreso)
            if (l.tipo == LlamadaImpresion::Tipo::Texto)
                r << l.texto;
        return r;
    }
    // A job is counted by its end, so one that was started and never finished does not count.
    int trabajos() const
    {
        return int(std::count_if(impreso->begin(), impreso->end(),
                                 [](const LlamadaImpresion& l) { return l.tipo == LlamadaImpresion::Tipo::Fin; }));
    }
    static QString hoy() { return QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")); }

    // Shared with the surfaces made by the factory below, which write to this same record. It must
    // stay declared above superficie_, whose initialiser copies it, as members are initialised in
    // the order they are declared.
    std::shared_ptr<RegistroImpresion> impreso = std::make_shared<RegistroImpresion>();
    // The name "Laser" is there twice, at positions 0 and 2, to settle which of two equal names
    // the window chooses.
    Restaura impresoras_ = sustituye(instala_proveedor_impresoras,
                                     std::make_unique<ImpresorasFijas>(QStringList{"Laser", "Tinta", "Laser"}));
    Restaura superficie_ =
        sustituye(instala_fabrica_superficie, [r = impreso] { return std::make_unique<ImpresionGrabada>(r); });
};

// ============================================================================ set-up

TEST_F(Listados, PlainSetUpTitlesTheWindowAndOffersStoredFieldsThenCalculatedNames)
{
    // nombre is what the captions must show: the second table where there is one, otherwise the
    // first. calculados tells whether the table has calculated names to offer.
    struct Caso {
        const char* tabla;
        const char* tabla2;
        const char* nombre;
        bool calculados;
    } const casos[] = {
        {"Cabecera Facturas de Venta", "Facturas de Venta", "Facturas de Venta", true},
        {"Cabecera Tickets de Venta", "Tickets de Venta", "Tickets de Venta", true},
        {"Clientes", "", "Clientes", true},
        {"Ofertas", "", "Ofertas", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        frmListados* v = abre_listado(QString::fromUtf8(c.tabla), QString::fromUtf8(c.tabla2));
        ASSERT_TRUE(v->cargado());
        const QString nombre = QString::fromUtf8(c.nombre);
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Listado de ") + nombre);
        EXPECT_EQ(v->etiCampo(1)->text(), QStringLiteral("Selección de ") + nombre + QStringLiteral(":"));
        EXPECT_EQ(v->etiCampo(5)->text(), nombre + QStringLiteral(" listados: "));
        // Both expected lists come from the rules themselves, so what is checked is that the
        // window shows them whole and in this order, stored fields first.
        const QStringList guardados = campos_listado(base_datos(), v->tabla);
        const QStringList calculados = calculados_listado(v->tabla, v->tabla2);
        EXPECT_EQ(textos(v->listaCampos()), guardados + calculados);
        EXPECT_TRUE(textos(v->listaCampos(), true).isEmpty());
        // The first three rows choose among the stored fields and start off, with their field box
        // hidden. The fourth, checked below, offers the calculated names instead.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(textos(v->comSeleccion(k)), guardados);
            EXPECT_EQ(v->comSeleccion(k)->currentIndex(), 0);
            EXPECT_FALSE(v->chkSeleccion(k)->isChecked());
            EXPECT_TRUE(v->comSeleccion(k)->isHidden());
        }
        EXPECT_EQ(textos(v->comOrden()), guardados);
        EXPECT_EQ(v->comOrden()->currentIndex(), 0);
        EXPECT_EQ(textos(v->comSeleccion(3)), calculados);
        // With no calculated names, as for "Ofertas", the label is hidden and the fourth row
        // cannot be switched on.
        EXPECT_EQ(v->etiCampo(6)->isHidden(), !c.calculados);
        EXPECT_EQ(v->chkSeleccion(3)->isEnabled(), c.calculados);
        EXPECT_EQ(v->bdCampo(0)->text(), QStringLiteral("1"));
        EXPECT_TRUE(v->chkAsociados()->isChecked());
        EXPECT_FALSE(v->chkSumas()->isChecked());
        EXPECT_TRUE(v->comOrden()->isEnabled());
        EXPECT_FALSE(v->listaCampos()->isHidden());
        // Asked of the window and not of the application, this gives the child that holds or would
        // hold the focus, even if the window is not the active one.
        EXPECT_EQ(v->focusWidget(), v->listaCampos());
        v->close();
    }
    // A document type's stored "Gastos" and "Portes" are offered only among its totals.
    frmListados* f = abre_listado(QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Facturas de Venta"));
    EXPECT_FALSE(textos(f->comOrden()).contains(QStringLiteral("Gastos")));
    EXPECT_TRUE(textos(f->comSeleccion(3)).contains(QStringLiteral("Portes")));
}

TEST_F(Listados, PrintersCurrencyCaptionAndCompanyHeaderComeFromTheProgramsSettings)
{
    // The setting and the printer are fixed before opening, because the checks are on the state
    // the window shows when it opens.
    escribe_ajuste(ajuste::CabeceraEmpresa, QStringLiteral("Si"));
    ASSERT_TRUE(selecciona_impresora(QStringLiteral("Laser")));
    frmListados* v = abre_listado(QStringLiteral("Clientes"));
    EXPECT_EQ(textos(v->comImpresora()), impresoras_disponibles());
    // Two printers of one name: the later one stands chosen.
    EXPECT_EQ(v->comImpresora()->currentIndex(), 2);
    EXPECT_TRUE(v->btnPropiedades()->isEnabled());
    EXPECT_TRUE(v->chkCabecera()->isChecked());
    EXPECT_FALSE(v->chkDual()->isHidden());
    EXPECT_EQ(v->chkDual()->text(), QStringLiteral("Importes en Euros y Pts."));
    // Choosing a printer makes it the program's current one.
    Q_EMIT v->comImpresora()->activated(1);
    // Position 1 of the fixed list is "Tinta".
    EXPECT_EQ(impresora_actual(), QStringLiteral("Tinta"));

    // The new values are looked for in a second window, opened after the change; nothing is asked
    // of the one already open.
    escribe_ajuste(ajuste::CabeceraEmpresa, QStringLiteral("No"));
    vp().MonedaDual = false;
    frmListados* w = abre_listado(QStringLiteral("Clientes"));
    EXPECT_FALSE(w->chkCabecera()->isChecked());
    EXPECT_TRUE(w->chkDual()->isHidden());
    // The second window starts on "Tinta", the printer chosen through the first one, so the choice
    // belongs to the program and not to a window.
    EXPECT_EQ(w->comImpresora()->currentIndex(), 1);
}

TEST_F(Listados, EveryReportModelOpensOnItsMenuTablesWithEveryPresetOffered)
{
    // Gathers from the menu the pair of tables passed with each model number. If two entries
    // carried the same model the later one would stand.
    std::map<int, std::pair<QString, QString>> menu;
    for (const EntradaMenu& e : entradas_menu()) {
        QString tabla, tabla2;
        int modelo = 0;
        for (const auto& [nombre, valor] : e.miembros) {
            if (nombre == QStringLiteral("tabla"))
                tabla = valor.toString();
            else if (nombre == QStringLiteral("tabla2"))
                tabla2 = valor.toString();
            else if (nombre == QStringLiteral("modelo"))
                modelo = valor.toInt();
        }
        // Entries of other windows, and plain listings, whose model stays 0, are left out.
        if (e.ventana == QStringLiteral("frmListados") && modelo)
            menu[modelo] = {tabla, tabla2};
    }
    for (int n : modelos_informe()) {
        SCOPED_TRACE(n);
        // Built with today's date and the same card customer as the set-up, so that presets
        // depending on either can be compared with what the window shows.
        const ModeloInforme m = *modelo_informe(n, QDate::currentDate(), vp().ClienteTarjeta);
        // Must come before menu[n], which would quietly add an empty pair for a model the menu
        // lacks.
        ASSERT_TRUE(menu.count(n));
        EXPECT_EQ(menu[n].first, m.tabla);
        EXPECT_EQ(menu[n].second, m.tabla2);
        // Counting the dialogs before and after shows that opening this model raised none,
        // whatever the earlier ones did.
        const int antes = int(g().mostrados.size());
        frmListados* v = abre_listado(m.tabla, m.tabla2, n);
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->cargado());
        EXPECT_EQ(int(g().mostrados.size()), antes);
        EXPECT_EQ(v->windowTitle(), m.titulo);
        // With the tables the menu passes, every preset name is offered and ticked.
        EXPECT_EQ(textos(v->listaCampos(), true).size(), m.marcados.size());
        // r.fila is the selection row the preset belongs to, so a model may fill any of the rows
        // and leave the others alone.
        for (const RangoInforme& r : m.rangos) {
            EXPECT_TRUE(v->chkSeleccion(r.fila)->isChecked());
            EXPECT_EQ(v->comSeleccion(r.fila)->currentText(), r.campo);
            EXPECT_EQ(v->txtDesde(r.fila)->text(), r.desde);
            EXPECT_EQ(v->txtHasta(r.fila)->text(), r.hasta);
            EXPECT_EQ(v->largo_rango(r.fila), r.largo);
        }
        // A model without an order of its own has nothing to compare here.
        if (!m.orden.isEmpty())
            EXPECT_EQ(v->comOrden()->currentText(), m.orden);
        EXPECT_EQ(v->chkSumas()->isChecked(), m.sumas);
        v->close();
        procesa();
    }
}

TEST_F(Listados, ModelsLockTheRankingOrderHideTheSizeFieldsAndKeepTheFocus)
{
    frmListados* r = abre_listado(QStringLiteral("Articulos"), {}, 8901);
    EXPECT_FALSE(r->comOrden()->isEnabled());
    EXPECT_FALSE(r->etiCampo(2)->isEnabled());
    // A ranking leaves the order on the first stored field.
    EXPECT_EQ(r->comOrden()->currentIndex(), 0);
    EXPECT_FALSE(r->comSeleccion(3)->isHidden());
    // Ticking a row in a model leaves the focus where it was.
    QWidget* antes = r->focusWidget();
    // The click goes to a row that the model left off: its first bound appears, yet the focus does
    // not move into it as it does in the plain listing at the end of this test.
    r->chkSeleccion(1)->click();
    EXPECT_FALSE(r->txtDesde(1)->isHidden());
    EXPECT_EQ(r->focusWidget(), antes);

    frmListados* t = abre_listado(QStringLiteral("Articulos por Tallas"), {}, 8112);
    ASSERT_TRUE(t->cargado());
    // The list is hidden but still keeps the ticks, as the next checks read them from it; hiding
    // it takes the choice away from the operator and not from the window.
    EXPECT_TRUE(t->listaCampos()->isHidden());
    EXPECT_TRUE(t->etiCampo(0)->isHidden());
    EXPECT_EQ(t->etiCampo(1)->text(), QStringLiteral("Selección de Artículos por Talla y Color"));
    EXPECT_EQ(textos(t->listaCampos(), true), (QStringList{"Articulo", "Talla", "Color", "Cantidad", "Notas"}));
    EXPECT_FALSE(textos(t->listaCampos()).contains(QStringLiteral("Linea")));

    frmListados* k = abre_listado(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Tickets de Venta"), 8801);
    // The first row comes filled with today in both bounds, so the report opens on a single day.
    EXPECT_EQ(k->txtDesde(0)->text(), hoy());
    EXPECT_EQ(k->txtHasta(0)->text(), hoy());
    EXPECT_EQ(k->comSeleccion(1)->currentText(), QStringLiteral("Forma de Pago"));

    // A plain listing moves the focus into the row's first bound.
    frmListados* p = abre_listado(QStringLiteral("Clientes"));
    p->activateWindow();
    p->chkSeleccion(0)->click();
    EXPECT_EQ(p->focusWidget(), p->txtDesde(0));
    // The second click switches the row off, and its bound is hidden again.
    p->chkSeleccion(0)->click();
    EXPECT_TRUE(p->txtDesde(0)->isHidden());
}

TEST_F(Listados, RangeBoxesTakeTheLengthKeysAndCheckOfTheFieldKind)
{
    frmListados* v = abre_listado(QStringLiteral("Articulos"));
    // The expected length goes with the kind of field: 40 for the description, 9 for numbers, 10
    // for a date and 2 for a yes or no. Rows 0 to 2 hold stored fields and row 3 a calculated one.
    struct Caso {
        int fila;
        const char* campo;
        int largo;
        const char* tecleado;
        const char* queda;   // after leaving the box with Tab
    } const casos[] = {
        {0, "Descripcion", 40, "a.-b", "a.-b"},
        {0, "Stock", 9, "1234", "1.234"},
        {0, "Stock", 9, "12,5", "12,5"},
        {0, "Stock", 9, "12.5", "12,5"},         // "." typed as ","
        {1, "Stock Minimo", 9, "-7", "-7"},
        {1, "Familia", 9, "1-2,5", "125"},         // whole numbers: digits only
        {2, "Fecha Caducidad", 10, "010104", "01-01-2004"},
        {2, "No Avisar Stock", 2, "Si", "Si"},
        {3, "Stock Vendido", 9, "1a5", "15"},     // a quantity
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.campo << " " << c.tecleado);
        // Several cases share a row, and a second click would switch it off, so it is clicked only
        // when it is off.
        if (!v->chkSeleccion(c.fila)->isChecked())
            v->chkSeleccion(c.fila)->click();
        const int i = v->comSeleccion(c.fila)->findText(QString::fromUtf8(c.campo));
        ASSERT_GE(i, 0);
        v->comSeleccion(c.fila)->setCurrentIndex(i);
        Q_EMIT v->comSeleccion(c.fila)->activated(i);
        EXPECT_EQ(v->largo_rango(c.fila), c.largo);
        enfoca(v->txtDesde(c.fila));
        // The box may still hold the text of the case before, which would be mixed with the new
        // keys.
        v->txtDesde(c.fila)->clear();
        // Sent as keys so that the box can refuse them one by one: "1-2,5" in a whole number
        // leaves 125. Leaving with Tab then gives the text its form, as when 1234 turns into 1.234
        // and 010104 into 01-01-2004.
        teclea(QString::fromUtf8(c.tecleado));
        tab();
        EXPECT_EQ(v->txtDesde(c.fila)->text(), QString::fromUtf8(c.queda));
    }
    // A day that does not exist is refused, and the box keeps the focus.
    const int caducidad = v->comSeleccion(2)->findText(QStringLiteral("Fecha Caducidad"));
    v->comSeleccion(2)->setCurrentIndex(caducidad);
    Q_EMIT v->comSeleccion(2)->activated(caducidad);
    enfoca(v->txtHasta(2));
    // The 31st of February 2004. The text must stay unformatted, so that the operator can correct
    // what was typed.
    teclea(QStringLiteral("310204"));
    tab();
    // value(0) gives an empty text when no message came, so the check fails without going out of
    // range.
    EXPECT_EQ(g().textos().value(0), QStringLiteral("Fecha incorrecta."));
    EXPECT_EQ(v->txtHasta(2)->text(), QStringLiteral("310204"));  // as typed
    EXPECT_EQ(QApplication::focusWidget(), v->txtHasta(2));
    v->txtHasta(2)->clear();
    // A longer text stays when the field changes to a shorter kind; no more keys go in.
    v->txtHasta(2)->setText(QStringLiteral("texto de más de diez"));
    // The text already in the box has 20 characters and this field allows 10. The limit must act
    // on new keys without cutting what is there.
    const int alta = v->comSeleccion(2)->findText(QStringLiteral("Fecha Alta"));
    v->comSeleccion(2)->setCurrentIndex(alta);
    Q_EMIT v->comSeleccion(2)->activated(alta);
    EXPECT_EQ(v->largo_rango(2), 10);
    EXPECT_EQ(v->txtHasta(2)->text(), QStringLiteral("texto de más de diez"));
    // Typed keys go to whichever widget has the focus, so without this the next check could pass
    // just because the "x" went elsewhere.
    ASSERT_EQ(QApplication::focusWidget(), v->txtHasta(2));
    // Puts the cursor at the end without selecting, so the key would be added and not replace
    // anything.
    v->txtHasta(2)->end(false);
    teclea(QStringLiteral("x"));
    EXPECT_EQ(v->txtHasta(2)->text(), QStringLiteral("texto de más de diez"));
    // Nine characters with a limit of ten: of the two keys typed the 4 goes in, completing
    // 01-01-2004, and the 5 is refused.
    v->txtHasta(2)->setText(QStringLiteral("01-01-200"));
    v->txtHasta(2)->end(false);
    teclea(QStringLiteral("45"));
    EXPECT_EQ(v->txtHasta(2)->text(), QStringLiteral("01-01-2004"));
}

// ============================================================================ the run

TEST_F(Listados, TheRunFillsTheListTheCounterAndTheSumsStrip)
{
    frmListados* v = clientes_con_sumas();
    EXPECT_EQ(titulos(v->lvListados()), (QStringList{"Codigo", "Razon Social", "Riesgo"}));
    EXPECT_EQ(columna(v->lvListados(), 1), (QStringList{"Contado", "Zapatería Ana", "Bar Central"}));
    EXPECT_EQ(v->etiCampo(5)->text(), QStringLiteral("Clientes listados: 3"));
    EXPECT_FALSE(v->lvSumas()->isHidden());
    EXPECT_TRUE(v->lvSumas()->header()->isHidden());
    ASSERT_EQ(v->lvSumas()->filas(), 2);
    // The second row of the strip holds the total under the risk column: 100 + 250.5 + 9 = 359,50.
    EXPECT_EQ(v->lvSumas()->celdas(1).value(2), QStringLiteral("359,50"));
    // The run takes the focus from the field list, where the helper had put it, to the rows.
    EXPECT_EQ(QApplication::focusWidget(), v->lvListados());

    // A range narrows the next run; without sums the strip goes.
    rango(v, 0, QStringLiteral("Codigo"), QStringLiteral("2"), QStringLiteral("3"));
    v->chkSumas()->setChecked(false);
    // This time the run starts from the toolbar button. Codes 2 to 3 leave two of the three
    // customers, and the counter must be written anew.
    v->boton(QStringLiteral("pantalla"))->trigger();
    EXPECT_EQ(columna(v->lvListados(), 0).size(), 2);
    EXPECT_EQ(v->etiCampo(5)->text(), QStringLiteral("Clientes listados: 2"));
    EXPECT_TRUE(v->lvSumas()->isHidden());
}

// A report's columns, kept in the widths of another font, still show their captions whole
// ("Numero" of the tickets' report), as the listing's own columns do.
// A sum wider than its column widens the column in the list as well: the sums show whole and stay
// under their columns, after a sort too.
TEST_F(Listados, ASumWiderThanItsColumnWidensItInTheListToo)
{
    frmListados* v = clientes_con_sumas();
    procesa();
    VistaListado* lista = v->lvListados();
    VistaListado* sumas = v->lvSumas();
    ASSERT_EQ(sumas->filas(), 2);
    // The strip is refilled with its own columns and first row, and only the second row changes: a
    // text in the last column far wider than the amounts listed above it. There is one key for
    // each row.
    FilasListado s;
    s.columnas = sumas->columnas();
    s.filas = {sumas->celdas(0), {QString(), QString(), QStringLiteral("123.456.789.012,34 (20.541.234.567.890 pts.)")}};
    s.claves = {0, 1};
    sumas->pon(std::move(s));
    procesa();
    // Holds two rules at once: no text of the strip is cut, and each of the three columns is as
    // wide in the strip as in the list, so a total stands under its own column.
    const auto iguales = [&] {
        EXPECT_EQ(prueba::textos_cortados(sumas), QStringList());
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(sumas->columnWidth(c), lista->columnWidth(c)) << c;
    };
    iguales();
    // Sorting must not bring the list's columns back to their own narrower widths, so the same
    // checks are repeated afterwards.
    lista->ordena(1, Qt::DescendingOrder);
    procesa();
    iguales();
}

TEST_F(Listados, TheReportsCaptionsShowWhole)
{
    principal->resize(1280, 800);
    for (int modelo : {8801, 8802, 8803}) {
        SCOPED_TRACE(modelo);
        frmListados* v = abre_listado(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Tickets de Venta"), modelo);
        ASSERT_NE(v, nullptr);
        // The parent is the frame of the listing within the main window, so this fills the 1280 by
        // 800 given above and leaves the columns room.
        v->parentWidget()->showMaximized();
        v->lista_en_pantalla();
        procesa();
        // A list without columns would have no caption to cut, and the next check would pass
        // without having looked at anything.
        ASSERT_GT(v->lvListados()->columnas().size(), 1);
        EXPECT_EQ(prueba::textos_cortados(v->lvListados()), QStringList());
        prueba::captura_pantalla(QStringLiteral("52-informe-%1.png").arg(modelo));
        v->parentWidget()->close();
        procesa();
    }
}

TEST_F(Listados, AFailedRunIsReportedAndTheWindowStays)
{
    frmListados* v = abre_listado(QStringLiteral("Clientes"));
    // With no field ticked there are no columns to list, which is the failure wanted here.
    marca(v, {});
    v->lista_en_pantalla();
    EXPECT_EQ(g().mostrados.size(), 1);
    EXPECT_FALSE(v->isHidden());
    // The progress bar must not stay on view after a failed run, and the counter keeps the bare
    // caption it had on opening, with no number.
    EXPECT_TRUE(v->pbListados()->isHidden());
    EXPECT_EQ(v->etiCampo(5)->text(), QStringLiteral("Clientes listados: "));
}

TEST_F(Listados, AColumnClickSortsByItsTextAscendingThenDescending)
{
    frmListados* v = abre_listado(QStringLiteral("Clientes"));
    marca(v, {"Codigo", "Razon Social", "Poblacion"});
    v->lista_en_pantalla();
    QHeaderView* h = v->lvListados()->header();
    // The header's signal is sent directly, in place of a mouse click on the caption of the town
    // column.
    Q_EMIT h->sectionClicked(2);
    EXPECT_EQ(columna(v->lvListados(), 2), (QStringList{"Almazán", "Burgos", "Soria"}));
    // The mark of the sorted column is 1 when ascending, 2 when descending and 0 when the list is
    // not sorted by it.
    EXPECT_EQ(v->lvListados()->columnas().at(2).icono, 1);
    Q_EMIT h->sectionClicked(2);
    EXPECT_EQ(columna(v->lvListados(), 2), (QStringList{"Soria", "Burgos", "Almazán"}));
    EXPECT_EQ(v->lvListados()->columnas().at(2).icono, 2);
    // Another column starts ascending again, though the last sort was descending, and the town
    // column loses its mark.
    Q_EMIT h->sectionClicked(1);
    EXPECT_EQ(columna(v->lvListados(), 1), (QStringList{"Bar Central", "Contado", "Zapatería Ana"}));
    EXPECT_EQ(v->lvListados()->columnas().at(2).icono, 0);
}

// ============================================================================ output

TEST_F(Listados, PrintingAllRowsGivesTheRangeSubtitleTheCounterAndTheSumsInOneJobPerCopy)
{
    frmListados* v = abre_listado(QStringLiteral("Clientes"));
    marca(v, {"Codigo", "Razon Social", "Riesgo"});
    rango(v, 0, QStringLiteral("Codigo"), QStringLiteral("1"), QStringLiteral("2"));
    v->chkSumas()->setChecked(true);
    v->lista_en_pantalla();
    // Two copies are two jobs, each with its own subtitle, which is why the subtitle is counted
    // twice below.
    v->bdCampo(0)->setText(QStringLiteral("2"));
    enfoca(v->lvListados());
    pulsa(Qt::Key_F8);
    EXPECT_EQ(trabajos(), 2);
    const QStringList t = impresos();
    EXPECT_EQ(t.count(QStringLiteral("Codigo Desde:1 Hasta:2")), 2);
    const qsizetype pie = t.indexOf(QStringLiteral("Clientes listados: 2"));
    // Codes 1 and 2 alone add up to 100 + 250.5 = 350,50; the third customer's 9 must not be in
    // it.
    const qsizetype suma = t.indexOf(QStringLiteral("350,50"));
    ASSERT_GE(pie, 0);
    // A total not found gives -1 and fails here too, as pie is already known to be 0 or more.
    EXPECT_GT(suma, pie);
    // The last subtitle belongs to the second copy, so the total found first lies inside the first
    // one: counter, then sums, then the next copy.
    EXPECT_LT(suma, t.lastIndexOf(QStringLiteral("Codigo Desde:1 Hasta:2")));

    // No copies, nothing printed and nothing said.
    impreso->clear();
    // An empty copies box counts as none, for the whole list and for the selection alike.
    v->bdCampo(0)->setText(QString());
    v->imprime_listado();
    v->imprime_seleccion();
    EXPECT_TRUE(impreso->empty());
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(Listados, PrintingTheSelectionToPdfPrintsOnlyTheSelectedRows)
{
    frmListados* v = abre_listado(QStringLiteral("Clientes"));
    marca(v, {"Codigo", "Razon Social"});
    v->chkSumas()->setChecked(true);
    v->lista_en_pantalla();
    // The first and the last row, leaving "Zapatería Ana" between them as the one that must not be
    // printed.
    selecciona(v->lvListados(), {0, 2});
    const QString pdf = carpeta.fichero(QStringLiteral("seleccion.pdf"));
    // The path is queued before printing, to answer the dialog that asks where the PDF goes.
    g().elige_fichero(pdf);
    // An empty factory takes the place of the recording one, because this test reads back a real
    // PDF. The substitution is a local, so it ends with the test.
    Restaura fabrica = sustituye(instala_fabrica_superficie, FabricaSuperficie{});
    ASSERT_TRUE(selecciona_impresora(ImpresoraPdf));
    v->imprime_seleccion();
    const std::optional<QString> texto = texto_pdf(pdf);
    // The content can only be judged with the external tool that extracts the text; without it the
    // test is skipped, not passed.
    if (!texto)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(texto->contains(QStringLiteral("Listado de Clientes")));
    EXPECT_TRUE(texto->contains(QStringLiteral("Contado")));
    EXPECT_TRUE(texto->contains(QStringLiteral("Bar Central")));
    EXPECT_FALSE(texto->contains(QStringLiteral("Zapatería Ana")));
    // Neither the counter nor the sums go with a selection.
    EXPECT_FALSE(texto->contains(QStringLiteral("listados:")));
}

TEST_F(Listados, TheTextFileGoesWhereTheSaveDialogSaysWithTheProposedName)
{
    frmListados* v = abre_listado(QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Facturas de Venta"));
    frmListados* c = abre_listado(QStringLiteral("Clientes"));
    marca(c, {"Codigo", "Razon Social"});
    c->lista_en_pantalla();
    // Given without an extension, to see that the file is written with ".txt" added.
    const QString ruta = carpeta.fichero(QStringLiteral("clientes"));
    g().elige_fichero(ruta);
    c->boton(QStringLiteral("archivo"))->trigger();
    const DialogoMostrado* d = g().ultimo();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->tipo, DialogoMostrado::Tipo::GuardarFichero);
    EXPECT_EQ(d->titulo, QStringLiteral("Listado en Fichero"));
    // Only the end is compared, so the folder proposed is left open.
    EXPECT_TRUE(d->inicial.endsWith(QStringLiteral("/Listado de Clientes.txt"))) << d->inicial.toStdString();
    EXPECT_EQ(d->filtro, QStringLiteral("Archivos de texto (*.txt)"));
    QFile f(ruta + QStringLiteral(".txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The lines end in a carriage return and a line feed, checked on the raw bytes because the
    // file is opened without text translation.
    EXPECT_TRUE(bytes.contains("Listado de Clientes\r\n"));
    EXPECT_TRUE(bytes.contains("Bar Central"));
    EXPECT_TRUE(bytes.contains("Clientes listados: 3\r\n"));

    // A document type proposes its type's name; a cancelled dialog writes nothing.
    v->listado_a_fichero();
    // This window has not been run, so the name proposed comes from the listing's type and not
    // from rows on the screen.
    EXPECT_TRUE(g().ultimo()->inicial.endsWith(QStringLiteral("/Listado de Facturas de Venta.txt")));
}

TEST_F(Listados, TheChosenFontGoesToTheListAndTheSums)
{
    frmListados* v = abre_listado(QStringLiteral("Clientes"));
    QFont elegida(QStringLiteral("DejaVu Sans"), 12);
    // Queued before the button is pressed, as the font dialog holds up the call until it is
    // closed. The function works on the open dialog, and what it returns is the dialog's result.
    g().en_modal([&](QDialog& d) {
        auto* f = qobject_cast<QFontDialog*>(&d);
        EXPECT_NE(f, nullptr);
        // If another dialog came up the check above has already failed, and this keeps a null
        // pointer from being used.
        if (f)
            f->setCurrentFont(elegida);
        return int(QDialog::Accepted);
    });
    v->boton(QStringLiteral("fuente"))->trigger();
    EXPECT_EQ(v->lvListados()->font().pointSize(), 12);
    EXPECT_EQ(v->lvSumas()->font().pointSize(), 12);
    // Cancelled, nothing changes.
    g().en_modal([](QDialog&) { return int(QDialog::Rejected); });
    // Called directly, without the button, and the 12 points chosen before must remain.
    v->elige_fuente();
    EXPECT_EQ(v->lvListados()->font().pointSize(), 12);
}

TEST_F(Listados, ADoubleClickOpensTheDocumentOfTheRow)
{
    QList<VentanaDocumentoFalsa*> abiertas;
    // The false window stands in under the name the listing opens for this table, and each one
    // made is kept in abiertas so that it can be counted and read.
    registra_ventana(QStringLiteral("frmFacVentas"), [&] {
        auto* w = new VentanaDocumentoFalsa;
        abiertas << w;
        return w;
    });
    // Two invoices, so that opening the wrong row gives a different number.
    for (int n : {7, 9})
        inserta(QStringLiteral("Cabecera Facturas de Venta"),
                {{QStringLiteral("Numero"), n}, {QStringLiteral("Fecha"), QDate(2026, 3, 1)},
                 {QStringLiteral("Cliente"), 1}, {QStringLiteral("Moneda"), 2}});
    frmListados* v = abre_listado(QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Facturas de Venta"));
    // Only the date is shown, and still the number must reach the document window: it cannot be
    // taken from the visible cells.
    marca(v, {"Fecha"});
    v->lista_en_pantalla();
    ASSERT_EQ(v->lvListados()->filas(), 2);
    // Row 1 is the second invoice, number 9.
    Q_EMIT v->lvListados()->doubleClicked(v->lvListados()->model()->index(1, 0));
    procesa();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0]->CodigoBusqueda, QStringLiteral("9"));
    EXPECT_EQ(abiertas[0]->NombreDocumento, QStringLiteral("Facturas de Venta"));
    // The factory refers to abiertas, a local of this test, so it must not stay registered once
    // the test is over.
    quita_ventana(QStringLiteral("frmFacVentas"));

    // A table whose window the program lacks opens nothing and says nothing.
    frmListados* o = abre_listado(QStringLiteral("Ofertas"));
    // The row is added after the window is open, which is enough because the rows are read when
    // the listing runs.
    inserta_parte(QStringLiteral("Ofertas"), 1, QStringLiteral("Verano"));
    marca(o, {"Codigo"});
    o->lista_en_pantalla();
    // Called directly on the first row, since the double click has been tried above.
    o->abre_fila(0);
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(Listados, KeysCloseSwallowAndMoveTheFocus)
{
    frmListados* v = abre_listado(QStringLiteral("Clientes"));
    // Turns null by itself if the window is deleted, so it can be asked after closing, when v may
    // no longer point to anything.
    QPointer<frmListados> vivo(v);
    enfoca(v->listaCampos());
    // With Shift added the combination must not close the window; Ctrl+S alone does so at the end.
    pulsa(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    procesa();
    EXPECT_FALSE(vivo.isNull());
    pulsa(Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), v->listaCampos());
    pulsa(Qt::Key_S, Qt::ControlModifier);
    procesa();
    // Closing may delete the window or just hide it, and both are accepted. The null check comes
    // first so that a deleted window is not touched.
    EXPECT_TRUE(vivo.isNull() || vivo->isHidden());
}

// Run by hand under Xvfb with TPV_CAPTURAS set to a folder, to look at the window.
TEST_F(Listados, DISABLED_Screenshots)
{
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    // Google Test leaves out names starting with DISABLED_ unless asked to run them; if they are
    // run without the folder set, this skips the test.
    if (carpeta.isEmpty())
        GTEST_SKIP();
    frmListados* v = abre_listado(QStringLiteral("Clientes"));
    marca(v, {"Codigo", "Razon Social", "Riesgo"});
    rango(v, 0, QStringLiteral("Codigo"), QStringLiteral("1"), QStringLiteral("2"));
    v->chkSumas()->setChecked(true);
    // The size goes to the top-level window that holds the listing, while the picture saved is of
    // the listing alone.
    v->window()->resize(1280, 800);
    v->window()->show();
    v->lista_en_pantalla();
    procesa();
    v->grab().save(carpeta + QStringLiteral("/listados.png"));
}

}  // namespace

#include "test_listados.moc"

// The search window on a real company file, driven headless: listing modes, typed text taken
// literally, multiple selection, deferred tickets, composites left out, sorting by value, the
// rows' totals and names, the telephone book and `abre_busqueda`.
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/escritor.h"
#include "platform/errores.h"
#include "rules/operaciones/tickets.h"
#include "rules/documentos/totales.h"
#include "base/variables.h"
#include "shell/buscar.h"
#include "shell/buscar_consulta.h"
#include "shell/codigos.h"
#include "support/dialogos_guion.h"
#include "support/empresa_prueba.h"
#include "support/textos_cortados.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tpv {
namespace {

// Drives frmBuscar through its own controls and reads the result from its list model. abre()
// prepares a window, busca() and rango() set the controls and list again, and columna() reads a
// whole column. `ventana` holds the window the last abre() made.
class Buscar : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        // Currency 2 is the euro in these tests, and 1 the peseta. With two decimals for totals,
        // amounts are expected in the form 11,60 unless a test changes this.
        vp().MonedaPrincipal = 2;
        vp().DecimalesTotal = 2;
    }
    void TearDown() override
    {
        // The window goes before the company is closed, since its list may still be reading a
        // query of that database.
        ventana.reset();
        EmpresaAbierta::TearDown();
    }

    static void cliente(int codigo, const QString& nombre, const QString& domicilio = {})
    {
        inserta(QStringLiteral("Clientes"), {{"Codigo", codigo}, {"Razon Social", nombre}, {"Domicilio", domicilio}});
    }

    // A new window on the table, loaded and activated as when it is shown.
    frmBuscar& abre(const QString& tabla, const QString& campo1, const QString& campo2, bool actualiza = true,
                    std::function<void(frmBuscar&)> miembros = {})
    {
        // Replacing the pointer destroys the previous window, so a reference returned by an
        // earlier abre() must not be used after the next one.
        ventana = std::make_unique<frmBuscar>();
        ventana->tabla = tabla;
        ventana->Campo1 = campo1;
        ventana->Campo2 = campo2;
        ventana->Actualiza = actualiza;
        // Called after the common members and before carga(), so that a test can set or override
        // any member that loading the window takes into account.
        if (miembros)
            miembros(*ventana);
        ventana->carga();
        ventana->activa();
        return *ventana;
    }
    // A text search in the window's search mode.
    void busca(const QString& campo, QRadioButton* forma, const QString& texto)
    {
        // The mode is chosen before the field, the form and the text, as an operator would do it.
        // The listing reads all four from the controls when busca_registros() is called.
        ventana->optBusqueda()->setChecked(true);
        ventana->comCampoBusqueda()->setCurrentText(campo);
        forma->setChecked(true);
        ventana->texBusqueda()->setText(texto);
        ventana->busca_registros();
    }
    void rango(const QString& campo, const QString& desde, const QString& hasta)
    {
        // Same steps as in busca(), for the range mode: both bounds are given as the operator
        // types them, and the listing converts them to the type of the field.
        ventana->optSeleccion()->setChecked(true);
        ventana->comCampoSeleccion()->setCurrentText(campo);
        ventana->texSeleccion(0)->setText(desde);
        ventana->texSeleccion(1)->setText(hasta);
        ventana->busca_registros();
    }
    // Every row of a column, reading the list to its end.
    QStringList columna(int c)
    {
        // The model fetches its rows by pages, and rowCount() counts only those already read.
        // Without the loop a long list would be compared by its first page alone.
        ModeloBusqueda* m = ventana->modelo_lista();
        while (m->canFetchMore())
            m->fetchMore();
        QStringList r;
        for (int f = 0; f < m->rowCount(); ++f)
            r << m->texto(f, c);
        return r;
    }
    // The query of a text search over the customers.
    static QString sql_busqueda(const char* campo, FormaBusqueda forma, const char* texto)
    {
        // Builds the query without a window, so that a test can look at the SQL and see which way
        // of reading the table was chosen.
        PeticionBusqueda p;
        p.tabla = QStringLiteral("Clientes");
        p.campo1 = QStringLiteral("Codigo");
        p.campo2 = QStringLiteral("Razon Social");
        p.campo_busqueda = QString::fromUtf8(campo);
        p.forma = forma;
        p.texto = QString::fromUtf8(texto);
        return construye_consulta(base_datos(), p).sql;
    }
    bool hubo_error(int numero)
    {
        // The full stop after the number is part of the prefix, so looking for error 300 does not
        // match a message about error 3001.
        for (const QString& t : guion->textos())
            if (t.startsWith(QStringLiteral("Se ha producido el error nº %1.").arg(numero)))
                return true;
        return false;
    }

    prueba::GuionInstalado guion;
    std::unique_ptr<frmBuscar> ventana;
};

// The customers are inserted as 10, 9, 2, so neither the order of insertion nor the order of the
// codes as texts, which would put "10" first, gives the expected list.
TEST_F(Buscar, OpenedWithActualizaListsEverythingInCodeOrder)
{
    cliente(10, "Zapatería Luna", "Calle Mayor 1");
    cliente(9, "Bar Central");
    cliente(2, "Almacenes Gil");
    frmBuscar& b = abre(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"));
    EXPECT_EQ(columna(0), (QStringList{"2", "9", "10"}));  // by value, not as text
    EXPECT_EQ(columna(1), (QStringList{"Almacenes Gil", "Bar Central", "Zapatería Luna"}));
    EXPECT_EQ(columna(2).last(), QStringLiteral("Calle Mayor 1"));
    EXPECT_EQ(b.modelo_lista()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Domicilio"));
    // With rows listed on opening, the focus is on the list, ready to choose. A window that opens
    // empty has it on the search text instead.
    EXPECT_EQ(b.focusWidget(), b.lvRegistros());
    // Actualiza is used up by the first listing, so activating the window again does not list
    // everything once more.
    EXPECT_FALSE(b.Actualiza);
    EXPECT_TRUE(b.optBusqueda()->isChecked());
    EXPECT_TRUE(b.optBusContiene()->isChecked());
    EXPECT_FALSE(b.frameSeleccion()->isEnabled());

    // The next listing follows the mode controls: "Contiene" with an empty text.
    b.comCampoBusqueda()->setCurrentText(QStringLiteral("Razon Social"));
    b.texBusqueda()->setText(QStringLiteral("Bar"));
    b.busca_registros();
    EXPECT_EQ(columna(1), QStringList{"Bar Central"});
}

TEST_F(Buscar, FieldListsShowTheCaptionsAndTheListingGoesByTheFieldName)
{
    cliente(1, "Bar Central", "Calle Mayor 1");
    cliente(2, "Almacenes Gil", "Plaza Razon 3");
    // Captions for only three of the table's fields; the others must appear under their own names.
    const RotulosCampos rotulos{{"Codigo", "Código"}, {"Razon Social", "Razón Social"}, {"Domicilio", "Dirección"}};
    frmBuscar& b = abre(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), false,
                        [&](frmBuscar& v) {
                            v.Rotulos = rotulos;
                            v.CampoBusqueda = QStringLiteral("razon social");  // chosen by its name
                        });
    for (QComboBox* lista : {b.comCampoBusqueda(), b.comCampoSeleccion()}) {
        // The real columns of the table, in their order: each entry of the combo box is compared
        // with the one in the same place.
        const QStringList campos = columnas(base_datos(), QStringLiteral("Clientes"));
        ASSERT_EQ(lista->count(), campos.size());
        for (int i = 0; i < lista->count(); ++i) {
            SCOPED_TRACE(campos.at(i).toStdString());
            // The entry keeps the field name as its data and shows the caption as its text. The
            // query takes the data, which is why captions can be changed freely.
            EXPECT_EQ(lista->itemData(i).toString(), campos.at(i));
            EXPECT_EQ(lista->itemText(i), rotulos.value(campos.at(i), campos.at(i)));  // else its name
        }
        // CampoBusqueda was given in small letters and still picks the field, in both lists.
        EXPECT_EQ(lista->currentText(), QStringLiteral("Razón Social"));
    }
    // A caption is never a field of the query: "Dirección" searches "Domicilio".
    ventana->comCampoBusqueda()->setCurrentText(QStringLiteral("Dirección"));
    // "Razon" appears in the address of customer 2 and in the name of none, so finding that
    // customer proves that the address was searched.
    ventana->texBusqueda()->setText(QStringLiteral("Razon"));
    ventana->busca_registros();
    EXPECT_EQ(columna(1), QStringList{"Almacenes Gil"});
    EXPECT_FALSE(hubo_error(3001)) << guion->textos().join('|').toStdString();
    rango(QStringLiteral("Código"), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(columna(1), QStringList{"Bar Central"});

    // Without captions of its own, a window takes those its table's window registered.
    registra_rotulos(QStringLiteral("Clientes"), [] { return RotulosCampos{{"Razon Social", "Nombre fiscal"}}; });
    // Opened while the captions are registered and with no Rotulos of its own.
    frmBuscar& otra = abre(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), false);
    // Taken out at once so that no later test inherits them. The window already open took its
    // captions when it loaded.
    registra_rotulos(QStringLiteral("Clientes"), {});
    EXPECT_EQ(otra.comCampoBusqueda()->itemText(1), QStringLiteral("Nombre fiscal"));
    EXPECT_EQ(otra.comCampoBusqueda()->itemText(0), QStringLiteral("Codigo"));
}

// Accepting an empty list leaves Eleccion false. This differs from a search without matches, whose
// single row stands for "none" and does count as a choice.
TEST_F(Buscar, WithoutActualizaTheListStartsEmpty)
{
    cliente(1, "Bar Central");
    frmBuscar& b = abre(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), false);
    EXPECT_EQ(b.modelo_lista()->rowCount(), 0);
    EXPECT_EQ(b.focusWidget(), b.texBusqueda());
    b.acepta();
    EXPECT_FALSE(b.Eleccion);
    EXPECT_TRUE(b.Resultado1.isEmpty());
}

TEST_F(Buscar, CaptionsFollowTheTable)
{
    struct Caso {
        const char* tabla;
        const char* campo1;
        const char* campo2;
        const char* titulo;
        const char* todos;
        const char* seleccion;
    };
    const Caso casos[] = {
        {"Cabecera Facturas de Venta", "Numero", "Fecha", "Buscar Facturas de Venta", "&Todas las Facturas de Venta",
         "&Selección de Facturas de Venta"},
        {"Articulos", "Referencia", "Descripcion", "Buscar Articulos", "&Todos los Articulos", "&Selección de Articulos"},
        {"Familias", "Codigo", "Nombre", "Buscar Familias", "&Todas las Familias", "&Selección de Familias"},
        {"Formas de Pago", "Codigo", "Nombre", "Buscar Formas de Pago", "&Todas las Formas de Pago",
         "&Selección de Formas de Pago"},
    };
    for (const Caso& c : casos) {
        frmBuscar& b = abre(QString::fromUtf8(c.tabla), QString::fromUtf8(c.campo1), QString::fromUtf8(c.campo2));
        EXPECT_EQ(b.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(b.optTodos()->text(), QString::fromUtf8(c.todos));
        EXPECT_EQ(b.optSeleccion()->text(), QString::fromUtf8(c.seleccion));
        EXPECT_EQ(b.optBusqueda()->text(), QStringLiteral("&Búsqueda de ") + nombre_visible_tabla(QString::fromUtf8(c.tabla)));
        // The first field offered is the first one the catalogue gives for the table.
        EXPECT_EQ(b.comCampoBusqueda()->itemText(0), catalogo().tabla(QString::fromUtf8(c.tabla))->campos[0].nombre);
    }
    // The width is kept as a number because the next abre() destroys this window. The one for
    // articles must be 60 pixels wider than the one for families.
    const int ancho_articulos = abre(QStringLiteral("Articulos"), QStringLiteral("Referencia"), QStringLiteral("Descripcion")).width();
    EXPECT_EQ(ancho_articulos - abre(QStringLiteral("Familias"), QStringLiteral("Codigo"), QStringLiteral("Nombre")).width(), 60);
}

// The payment methods' name column is there once, whichever field the caller asks for second.
TEST_F(Buscar, APaymentMethodsNameIsListedOnce)
{
    inserta(QStringLiteral("Formas de Pago"), {{"Codigo", 3}, {"Nombre", QStringLiteral("Domiciliación 30 Días")}, {"Numero Pagos", 1}});
    // In the first case the second field asked for is the name itself, which must not give two
    // columns. In the second it is another field, and the name follows it as a third column.
    const struct {
        const char* campo2;
        QStringList cabeceras, fila;
    } casos[] = {
        {"Nombre", {"Codigo", "Nombre"}, {"3", "Domiciliación 30 Días"}},
        {"Numero Pagos", {"Codigo", "Numero Pagos", "Nombre"}, {"3", "1", "Domiciliación 30 Días"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo2);
        frmBuscar& b = abre(QStringLiteral("Formas de Pago"), QStringLiteral("Codigo"), QString::fromUtf8(c.campo2));
        QStringList cabeceras, fila;
        for (int i = 0; i < b.modelo_lista()->columnCount(); ++i) {
            cabeceras << b.modelo_lista()->headerData(i, Qt::Horizontal).toString();
            fila << b.modelo_lista()->index(0, i).data().toString();
        }
        EXPECT_EQ(cabeceras, c.cabeceras);
        EXPECT_EQ(fila, c.fila);
        EXPECT_EQ(prueba::textos_cortados(b.lvRegistros()), QStringList());
    }
}

// Nothing is cut at the default font: every caption, option, button and column header has the
// room its text needs, also with the long captions of some tables; and the window can be enlarged.
TEST_F(Buscar, CaptionsAndColumnsAreNeverCut)
{
    for (const char* tabla : {"Clientes", "Articulos", "Formas de Pago"}) {
        frmBuscar& b = abre(QString::fromUtf8(tabla), QStringLiteral("Codigo"), QString());
        // Only a window that has been shown and has processed its events has its final layout; the
        // widths compared below would mean nothing before.
        b.show();
        QApplication::processEvents();
        for (QWidget* w : b.findChildren<QWidget*>()) {
            // Only labels and buttons have a fixed caption to compare with the hint. Other widgets
            // may well be narrower than theirs and scroll.
            if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w))
                continue;
            EXPECT_GE(w->width(), w->sizeHint().width()) << tabla << " " << w->objectName().toStdString();
        }
        const QHeaderView* cabecera = b.lvRegistros()->header();
        for (int i = 0; i < cabecera->count(); ++i)
            EXPECT_GE(cabecera->sectionSize(i), cabecera->sectionSizeHint(i)) << tabla << " columna " << i;
        EXPECT_LT(b.minimumWidth(), QWIDGETSIZE_MAX);
        EXPECT_EQ(b.maximumWidth(), QWIDGETSIZE_MAX) << "the window can be enlarged";
    }
}

// The tickets' search as the ticket window opens it: number and date, then the customer and the
// total; each date shows its year whole, a long customer name and a large total too.
TEST_F(Buscar, TheTicketSearchShowsEachDateWithItsYearWhole)
{
    // A name far longer than its column would normally be given. With the total of ticket 1, over
    // a million, it competes with the date for the width of the list.
    cliente(1, "Distribuciones y Suministros Hosteleros del Norte");
    for (int n : {1, 2})
        inserta(QStringLiteral("Cabecera Tickets de Venta"),
                {{"Numero", n}, {"Fecha", QDate(2024, 12, 20 + n)}, {"Moneda", 2}, {"Cliente", 1}});
    inserta(QStringLiteral("Lineas Tickets de Venta"),
            {{"Numero", 1}, {"Linea", 1}, {"Articulo", "A"}, {"Cantidad", 1000}, {"Precio", 1234.56}, {"IVA", 21}});
    frmBuscar& b = abre(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Numero"), QStringLiteral("Fecha"));
    b.show();
    QApplication::processEvents();
    ASSERT_EQ(columna(1), (QStringList{"21-12-2024", "22-12-2024"}));
    QApplication::processEvents();
    EXPECT_EQ(prueba::textos_cortados(b.lvRegistros()), QStringList());
}

// The operator's text is a literal inside its pattern: quotes and wildcard characters included.
TEST_F(Buscar, SearchedTextIsTakenLiterally)
{
    cliente(1, "Bar O'Neill");
    cliente(2, "Lote #5");
    cliente(3, "Lote 45");
    cliente(4, "Oferta 2*1");
    cliente(5, "Oferta 241");
    cliente(6, "Casa [A]");
    cliente(7, "Lotería");
    // The empty name stays out even when the pattern accepts any text, so the search with nothing
    // typed lists seven of the eight customers.
    inserta(QStringLiteral("Clientes"), {{"Codigo", 8}});  // no name: never listed by a pattern
    frmBuscar& b = abre(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), false);
    struct Caso {
        QRadioButton* forma;
        const char* texto;
        QStringList codigos;
    };
    // The names come in pairs that a wildcard would confuse: "#5" as a pattern would take "Lote
    // 45" as well as "Lote #5", and "2*1" would take "Oferta 241". "[A]" as a set would match any
    // name with an A. Text that matches nothing gives one row, TextoNinguno.
    const Caso casos[] = {
        {b.optBusContiene(), "O'Neill", {"1"}},
        {b.optBusContiene(), "#5", {"2"}},
        {b.optBusContiene(), "2*1", {"4"}},
        {b.optBusContiene(), "[A]", {"6"}},
        {b.optBusContiene(), "", {"1", "2", "3", "4", "5", "6", "7"}},
        {b.optBusEmpieza(), "lote", {"2", "3", "7"}},
        {b.optBusTermina(), "5", {"2", "3"}},
        {b.optBusContiene(), "'; DROP TABLE Clientes; --", {TextoNinguno}},
    };
    for (const Caso& c : casos) {
        busca(QStringLiteral("Razon Social"), c.forma, QString::fromUtf8(c.texto));
        EXPECT_EQ(columna(0), c.codigos) << c.texto;
    }
    // No message was shown by any of the searches, so the quotes in the typed text never broke a
    // query.
    EXPECT_TRUE(guion->mostrados.isEmpty());
    EXPECT_EQ(valor_unico(base_datos(), QStringLiteral("SELECT COUNT(*) FROM \"Clientes\"")).toInt(), 8);

    // A number field compares the number's text.
    busca(QStringLiteral("Codigo"), b.optBusEmpieza(), QStringLiteral("4"));
    // Of the codes 1 to 8 only one begins with the text "4".
    EXPECT_EQ(columna(0), QStringList{"4"});
}

// "Empieza por" on a field that leads an index reads one range of it; on any other field it tries
// every row. Both list the same rows: the collation's equal letters, "ñ" its own letter, the
// wildcard characters as themselves.
TEST_F(Buscar, StartsWithOnTheIndexAsWithoutIt)
{
    const char* nombres[] = {"Peña Blanca", "Pena Negra", "peñazo", "Lote #5", "Lotería", "Lote 45", "Oferta 2*1",
                             "Oferta 241", "Casa [A]", "Álamo", "alambre", "Zoco"};
    // The codes follow the order of the array from 1, so code 5 is "Lotería" and code 10 is
    // "Álamo"; the expected lists below use them.
    int codigo = 0;
    for (const char* n : nombres) {
        ++codigo;
        cliente(codigo, QString::fromUtf8(n), QString::fromUtf8(n));  // the name also as "Domicilio", which no index leads
    }
    frmBuscar& b = abre(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), false);
    // "peñ" finds codes 1 and 3 but not "Pena Negra", because ñ is a letter apart, while "ala"
    // finds both "Álamo" and "alambre", because the accent does not count. Capitals make no
    // difference. "lote #" takes its last character literally and leaves "Lote 45" out.
    const struct {
        const char* texto;
        QStringList codigos;
    } casos[] = {
        {"peñ", {"1", "3"}}, {"PEN", {"2"}},         {"lote", {"4", "5", "6"}}, {"LOTERÍA", {"5"}},
        {"lote #", {"4"}},   {"oferta 2*", {"7"}}, {"casa [", {"9"}},           {"ala", {"10", "11"}},
        {"zz", {TextoNinguno}},
    };
    for (const auto& c : casos) {
        busca(QStringLiteral("Razon Social"), b.optBusEmpieza(), QString::fromUtf8(c.texto));
        EXPECT_EQ(columna(0), c.codigos) << c.texto;
        // The same text on the field without an index must give the same codes, so the two ways of
        // searching check each other.
        busca(QStringLiteral("Domicilio"), b.optBusEmpieza(), QString::fromUtf8(c.texto));
        EXPECT_EQ(columna(0), c.codigos) << c.texto << " (Domicilio)";
    }
    const QString rango = QStringLiteral("COLLATE TPV >= ?");
    // The lower bound of the range appears in the SQL only when the index is used, so its presence
    // tells which way was chosen. The rows alone could not, as they are the same.
    EXPECT_TRUE(sql_busqueda("Razon Social", FormaBusqueda::EmpiezaPor, "lote").contains(rango));
    EXPECT_FALSE(sql_busqueda("Domicilio", FormaBusqueda::EmpiezaPor, "lote").contains(rango));
}

// A pattern no index answers: when few rows of a large table match, the table is read in its own
// order and the matches sorted; when many match, the list's index is walked. The list is the
// same, in the list's order, either way.
TEST_F(Buscar, ContieneReadsTheTableInItsOwnOrderWhenFewRowsMatch)
{
    {
        // One transaction for the 3000 rows: with a commit per row SQLite would take far longer.
        // The block ends it before any search is made.
        Transaccion tr(base_datos());
        for (int i = 1; i <= 3000; ++i)  // stored out of code order
            cliente((i * 7919) % 3001, i % 1000 == 0 ? QStringLiteral("Rara %1").arg(i) : QStringLiteral("Comun %1").arg(i));
        // Without it the rows would not be kept and the searches below would find an empty table.
        tr.confirma();
    }
    // Three rows in 3000 are few, so the table is read in its own order, which SQLite is told with
    // NOT INDEXED. The 2997 common ones fill the list quickly by following its index.
    EXPECT_TRUE(sql_busqueda("Razon Social", FormaBusqueda::Contiene, "rara").contains(QStringLiteral("NOT INDEXED")));
    EXPECT_FALSE(sql_busqueda("Razon Social", FormaBusqueda::Contiene, "comun").contains(QStringLiteral("NOT INDEXED")));

    frmBuscar& b = abre(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), false);
    busca(QStringLiteral("Razon Social"), b.optBusContiene(), QStringLiteral("rara"));
    QStringList esperado;
    for (int i : {1000, 2000, 3000})
        esperado << QString::number((i * 7919) % 3001);
    // Sorted as numbers, as the list does. Rows 1000, 2000 and 3000 have the codes 2362, 1723 and
    // 1084, so the expected order is the reverse of the one in which they were stored.
    std::sort(esperado.begin(), esperado.end(), [](const QString& a, const QString& c) { return a.toInt() < c.toInt(); });
    EXPECT_EQ(columna(0), esperado);
    busca(QStringLiteral("Razon Social"), b.optBusContiene(), QStringLiteral("comun"));
    const QStringList comunes = columna(0);
    ASSERT_EQ(comunes.size(), 2997);
    // The list must be in code order by itself, since the rows were stored in another one and
    // nothing here sorts them.
    EXPECT_TRUE(std::is_sorted(comunes.begin(), comunes.end(),
                               [](const QString& a, const QString& c) { return a.toInt() < c.toInt(); }));
}

// "Contiene" on a table large enough for the plan to matter: a sample of the table in its own
// order, then the walk of the list's index within its budget. A word common everywhere is walked;
// one as common whose customers all stand at the end of the code order runs the walk out of its
// budget and is read in table order; one the sample finds rare but whose customers all stand at
// the start is walked all the same; one the sample never meets is read in table order without a
// walk. Whatever the plan, the rows are those both plans give, in the list's order.
TEST_F(Buscar, ContieneChangesPlanWhenTheWalkDoesNotFillThePage)
{
    const int clientes = 6000;
    // Codes 1 to 220 are "Temprana" and those above 4500 "Tardia". Of the rest, the multiples of
    // 1000 are "Rara", that is 1000, 2000, 3000 and 4000, and all others "Comun". The order of the
    // tests matters: 5000 and 6000 are "Tardia", not "Rara".
    auto nombre = [](int codigo) {
        return codigo <= 220    ? QStringLiteral("Temprana %1").arg(codigo)
               : codigo > 4500  ? QStringLiteral("Tardia %1").arg(codigo)
               : codigo % 1000 == 0 ? QStringLiteral("Rara %1").arg(codigo)
                                : QStringLiteral("Comun %1").arg(codigo);
    };
    {
        Transaccion tr(base_datos());
        for (int i = 1; i <= clientes; ++i) {  // stored out of code order
            // 7919 and 6001 have no common factor, so the codes 1 to 6000 come out once each,
            // scattered. Reading the table in its own order therefore meets every kind of name in
            // proportion, wherever its codes stand.
            const int codigo = (i * 7919) % (clientes + 1);
            cliente(codigo, nombre(codigo));
        }
        tr.confirma();
    }
    // Every row of a plan's query, first column.
    auto lee = [](const QString& sql, const QVariantList& valores) {
        // Runs a query straight on the database, without the model, so that each of the two plans
        // can be read to its end whatever the window chose.
        Sentencia s(base_datos(), sql);
        s.enlaza(valores);
        QStringList r;
        while (s.siguiente())
            r << s.valor(0).toString();
        return r;
    };
    // The fourth column of EXPLAIN QUERY PLAN holds the description of each step; the steps are
    // joined into one text to search in.
    auto plan = [](const QString& sql, const QVariantList& valores) {
        QSqlQuery q = ejecuta(base_datos(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql, valores);
        QString r;
        while (q.next())
            r += q.value(3).toString() + QLatin1Char('\n');
        return r;
    };
    // "tardia" is the case where the plan changes halfway: 1500 of 6000 customers make a walk look
    // worthwhile, but in code order the first match comes after 4500 others and the budget ends
    // before the page is full.
    const struct {
        const char* palabra;
        bool con_recorrido;  // a walk is tried
        bool recorre;        // and it found its page within its budget
    } casos[] = {
        {"comun", true, true},
        {"tardia", true, false},
        {"temprana", true, true},
        {"rara", false, false},
    };
    frmBuscar& b = abre(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), false);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.palabra);
        QStringList esperado;
        // Worked out from the same naming function in code order, so the expectation owes nothing
        // to either plan.
        for (int codigo = 1; codigo <= clientes; ++codigo)
            if (nombre(codigo).startsWith(QString::fromUtf8(c.palabra), Qt::CaseInsensitive))
                esperado << QString::number(codigo);
        busca(QStringLiteral("Razon Social"), b.optBusContiene(), QString::fromUtf8(c.palabra));
        // Tells which plan produced the rows shown. It must be asked after the search, as each
        // listing decides anew.
        EXPECT_EQ(b.modelo_lista()->recorrio_indice(), c.recorre);
        EXPECT_EQ(columna(0), esperado);

        // The same search as the window's, built apart to inspect its query. The mode and the form
        // keep their defaults, which give a "Contiene" search.
        PeticionBusqueda p;
        p.tabla = QStringLiteral("Clientes");
        p.campo1 = QStringLiteral("Codigo");
        p.campo2 = QStringLiteral("Razon Social");
        p.campo_busqueda = QStringLiteral("Razon Social");
        p.texto = QString::fromUtf8(c.palabra);
        const ConsultaBusqueda q = construye_consulta(base_datos(), p);
        // A budget above 0 means that a walk is tried first and that sql_por_tabla is there to
        // fall back on. Without a walk, `sql` itself reads the table in its own order.
        EXPECT_EQ(q.presupuesto > 0, c.con_recorrido);
        if (c.con_recorrido) {
            // The walk follows the code index; the other plan reads the table and sorts.
            EXPECT_FALSE(q.sql.contains(QStringLiteral("NOT INDEXED")));
            // SQLite uses a temporary B-tree when it has to sort. Its absence shows that the index
            // already delivers the rows in the list's order, so the walk can stop as soon as it
            // has a page.
            EXPECT_FALSE(plan(q.sql, q.valores).contains(QStringLiteral("TEMP B-TREE")));
            EXPECT_TRUE(plan(q.sql_por_tabla, q.valores).contains(QStringLiteral("USE TEMP B-TREE FOR ORDER BY")));
            EXPECT_EQ(lee(q.sql, q.valores), esperado);
            // Both plans must give the same rows in the same order: changing from one to the other
            // may alter the time taken, never the list.
            EXPECT_EQ(lee(q.sql_por_tabla, q.valores), esperado);
        } else {
            EXPECT_TRUE(q.sql.contains(QStringLiteral("NOT INDEXED")));
            EXPECT_EQ(lee(q.sql, q.valores), esperado);
        }
    }

    // The choice follows the list's order: by name, from the last, the late customers come
    // first, and the walk of the name index finds them within its budget.
    busca(QStringLiteral("Razon Social"), b.optBusContiene(), QStringLiteral("tardia"));
    // Sorting lists again with the new order, and the choice of plan is made again with it: the
    // same word that ran out of budget by code is now found at the start of the walk.
    b.modelo_lista()->sort(1, Qt::DescendingOrder);
    EXPECT_TRUE(b.modelo_lista()->recorrio_indice());
    QStringList desc;
    // The names all carry a code of four digits, so their order as texts is that of the numbers:
    // from "Tardia 6000" down to "Tardia 4501".
    for (int codigo = clientes; codigo > 4500; --codigo)
        desc << QString::number(codigo);
    EXPECT_EQ(columna(0), desc);
}

TEST_F(Buscar, RangeFollowsTheFieldsType)
{
    for (int i = 1; i <= 4; ++i)
        inserta(QStringLiteral("Recibos de Clientes"),
                {{"Numero Recibo", i},
                 {"Vencimiento", QDate(2004, 1, 1).addDays(20 * (i - 1))},  // 1-1, 21-1, 10-2, 1-3
                 {"Cliente", 1},
                 {"Importe", 10.0 * i}});
    // The receipt without a due date must stay out of the ranges by date, whatever their bounds.
    inserta(QStringLiteral("Recibos de Clientes"), {{"Numero Recibo", 5}, {"Cliente", 1}});  // no due date
    abre(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), QStringLiteral("Vencimiento"), false);
    struct Caso {
        const char* campo;
        const char* desde;
        const char* hasta;
        QStringList numeros;
    };
    // Both bounds are included. Dates may be typed short, "1-2-04" being 1 February 2004, and
    // amounts with a decimal comma: from 15 to 30,5 come the receipts of 20 and 30. Bounds in
    // reverse order list nothing and are no error.
    const Caso casos[] = {
        {"Vencimiento", "01-01-2004", "31-01-2004", {"1", "2"}},
        {"Vencimiento", "1-2-04", "1-3-2004", {"3", "4"}},
        {"Numero Recibo", "2", "3", {"2", "3"}},
        {"Importe", "15", "30,5", {"2", "3"}},
        {"Numero Recibo", "3", "2", {TextoNinguno}},
    };
    for (const Caso& c : casos) {
        rango(QString::fromUtf8(c.campo), QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta));
        EXPECT_EQ(columna(0), c.numeros) << c.campo << " " << c.desde;
    }
    rango(QStringLiteral("Numero Recibo"), QStringLiteral("4"), QStringLiteral("4"));
    // "Vencimiento" as dd-mm-yyyy, in its one column (the table's own is not listed again).
    EXPECT_EQ(columna(1), QStringList{"01-03-2004"});
    // The due date is the second field asked for and also one of the table's usual columns, but it
    // is there only once.
    EXPECT_EQ(ventana->modelo_lista()->columnCount(), 3);
    EXPECT_TRUE(guion->mostrados.isEmpty());

    // A bound that does not suit its field fails the listing; the rows already listed stay.
    rango(QStringLiteral("Vencimiento"), QStringLiteral("mañana"), QStringLiteral("31-01-2004"));
    // "mañana" cannot be read as a date, so the listing ends in a type mismatch instead of running
    // with some other bound.
    EXPECT_TRUE(hubo_error(nerror::TipoNoCoincide));
    EXPECT_EQ(columna(0).size(), 0);
    // The first message is removed, so that the second check cannot be satisfied by it.
    guion->mostrados.clear();
    rango(QStringLiteral("Numero Recibo"), QStringLiteral("1"), QStringLiteral("dos"));
    EXPECT_TRUE(hubo_error(nerror::TipoNoCoincide));
}

TEST_F(Buscar, TextRangeComparesTexts)
{
    cliente(1, "Almacenes");
    cliente(2, "b");
    cliente(3, "Bar Central");
    cliente(4, "Casa");
    abre(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), false);
    // Compared as whole texts, without regard to capitals: "b" equals the upper bound "B" and is
    // listed, but "Bar Central" is longer, comes after "B" and stays out.
    rango(QStringLiteral("Razon Social"), QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_EQ(columna(1), (QStringList{"Almacenes", "b"}));
}

// Goes through the ways in which a multiple choice can end: with rows ticked, with none ticked,
// and with nothing found. The ticked codes go to vp().CodigosSeleccionados, while Resultado1 and
// Resultado2 hold the highlighted row.
TEST_F(Buscar, MultipleSelection)
{
    for (int i = 1; i <= 4; ++i)
        cliente(i, QStringLiteral("Cliente %1").arg(i));
    // A value left from an earlier choice: accepting must replace it, not add to it.
    vp().CodigosSeleccionados = QStringList{"anterior"};
    auto multiple = [](frmBuscar& b) { b.SeleccionMultiple = true; };

    frmBuscar& b = abre(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), true, multiple);
    ModeloBusqueda* m = b.modelo_lista();
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsUserCheckable);
    for (int f : {0, 2, 3})
        m->setData(m->index(f, 0), Qt::Checked, Qt::CheckStateRole);
    // The highlighted row is left unticked on purpose. Resultado1 then gives "2" while the shared
    // list gives 1, 3 and 4, which shows that the two do not mix.
    b.lvRegistros()->setCurrentIndex(m->index(1, 0));
    b.acepta();
    EXPECT_TRUE(b.Eleccion);
    EXPECT_EQ(b.Resultado1, QStringLiteral("2"));
    EXPECT_EQ(b.Resultado2, QStringLiteral("Cliente 2"));
    EXPECT_EQ(vp().CodigosSeleccionados, (QStringList{"1", "3", "4"}));

    // Space ticks and unticks the highlighted row, whichever column has the focus.
    frmBuscar& teclado = abre(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), true, multiple);
    // The current cell is in the third column, although the tick box is in the first.
    teclado.lvRegistros()->setCurrentIndex(teclado.modelo_lista()->index(1, 2));
    // Three presses tick, untick and tick again, so the row ends up ticked only if each one
    // reverses the state.
    for (int veces = 0; veces < 3; ++veces) {
        QKeyEvent espacio(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(teclado.lvRegistros(), &espacio);
    }
    EXPECT_EQ(teclado.modelo_lista()->marcadas(), QStringList{"2"});

    // None ticked: the highlighted row alone.
    abre(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), true, multiple);
    ventana->lvRegistros()->setCurrentIndex(ventana->modelo_lista()->index(2, 0));
    ventana->acepta();
    // With no tick at all the highlighted row counts as the choice, so the caller finds one code
    // and not an empty list.
    EXPECT_EQ(vp().CodigosSeleccionados, QStringList{"3"});

    // The "[Ninguno]" row answers a choice with no codes and leaves the shared list alone.
    frmBuscar& vacia = abre(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), false, multiple);
    busca(QStringLiteral("Razon Social"), vacia.optBusContiene(), QStringLiteral("nadie"));
    // The single row that a search without matches shows. The checks below depend on it being
    // there to be accepted.
    ASSERT_EQ(columna(0), QStringList{TextoNinguno});
    vacia.acepta();
    EXPECT_TRUE(vacia.Eleccion);
    EXPECT_TRUE(vacia.Resultado1.isEmpty());
    EXPECT_TRUE(vacia.Resultado2.isEmpty());
    // Still the value of the previous window: choosing "none" does not empty the shared list, so a
    // caller has to look at Eleccion and Resultado1 as well.
    EXPECT_EQ(vp().CodigosSeleccionados, QStringList{"3"});
}

TEST_F(Buscar, CancelChoosesNothing)
{
    cliente(1, "Bar Central");
    frmBuscar& b = abre(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the text box, where the operator would be typing. The key has to travel up from
    // there to the dialog to cancel it.
    QApplication::sendEvent(b.texBusqueda(), &esc);
    EXPECT_FALSE(b.Eleccion);
    EXPECT_TRUE(b.Resultado1.isEmpty());
    EXPECT_EQ(b.result(), QDialog::Rejected);
}

TEST_F(Buscar, DeferredTickets)
{
    cliente(1, "Bar Central");
    struct Ticket {
        int numero;
        bool aplazado;
        int cliente;
    };
    // Tickets 2 and 3 are deferred. Ticket 3 belongs to customer 9, who does not exist, to see
    // what the list shows in place of the name.
    for (const Ticket& t : {Ticket{1, false, 1}, Ticket{2, true, 1}, Ticket{3, true, 9}, Ticket{4, false, 1}}) {
        inserta(QStringLiteral("Cabecera Tickets de Venta"), {{"Numero", t.numero},
                                                              {"Fecha", QDate(2024, 5, t.numero)},
                                                              {"Moneda", 2},
                                                              {"Cliente", t.cliente},
                                                              {"Aplazado", t.aplazado}});
        inserta(QStringLiteral("Lineas Tickets de Venta"),
                {{"Numero", t.numero}, {"Linea", 1}, {"Articulo", "A"}, {"Cantidad", 2}, {"Precio", 5.80}, {"IVA", 16}});
    }
    // With `modelo` at 100 the window opens as the list of deferred tickets: its own title, and a
    // range over "Aplazado" already filled in and listed.
    frmBuscar& b = abre(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Numero"), QStringLiteral("Fecha"), true,
                        [](frmBuscar& v) { v.modelo = 100; });
    EXPECT_EQ(b.windowTitle(), QStringLiteral("Tickets Aplazados"));
    EXPECT_TRUE(b.optSeleccion()->isChecked());
    EXPECT_EQ(b.comCampoSeleccion()->currentText(), QStringLiteral("Aplazado"));
    // -1 is how a yes is written in these ranges; from -1 to -1 takes the deferred tickets only.
    EXPECT_EQ(b.texSeleccion(0)->text(), QStringLiteral("-1"));
    EXPECT_EQ(b.texSeleccion(1)->text(), QStringLiteral("-1"));
    EXPECT_EQ(columna(0), (QStringList{"2", "3"}));
    EXPECT_EQ(columna(1), (QStringList{"02-05-2024", "03-05-2024"}));
    EXPECT_EQ(columna(2), (QStringList{"1 - Bar Central", "9 -  ¡¡ NO EXISTE !! "}));
    // 2 units at 5,80 make 11,60: the price on a ticket line already includes its 16 % of tax.
    EXPECT_EQ(columna(3), (QStringList{"11,60", "11,60"}));

    b.optTodos()->setChecked(true);
    b.busca_registros();
    // The opening range is only a starting point; choosing all the records brings back the tickets
    // that are not deferred.
    EXPECT_EQ(columna(0), (QStringList{"1", "2", "3", "4"}));
}

// The deferred tickets are read through their partial index, not found by going through every
// ticket; a range over any yes/no field lists what it listed as a comparison of -1 and 0.
TEST_F(Buscar, DeferredTicketsAreReadThroughTheirIndex)
{
    // Tickets 2 and 5 are deferred, 6 has no value in the field, and the other three are not
    // deferred.
    for (int n = 1; n <= 6; ++n)
        inserta(QStringLiteral("Cabecera Tickets de Venta"),
                {{"Numero", n}, {"Moneda", 2}, {"Cliente", 1}, {"Aplazado", n == 2 || n == 5 ? QVariant(true)
                                                                          : n == 6     ? QVariant()
                                                                                       : QVariant(false)}});
    frmBuscar& b = abre(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Numero"), QStringLiteral("Fecha"), true,
                        [](frmBuscar& v) { v.modelo = 100; });
    const ConsultaBusqueda& c = b.modelo_lista()->consulta();
    // SQLite is asked how it would run the very query the window built, values included, so the
    // check covers what the operator really waits for.
    QSqlQuery q = ejecuta(base_datos(), QStringLiteral("EXPLAIN QUERY PLAN ") + c.sql, c.valores);
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + QLatin1Char('\n');
    // The name of the partial index has to appear in the plan. Without it the right tickets would
    // still be listed, but by going through all of them.
    EXPECT_TRUE(plan.contains(QStringLiteral("CTIV_APL"))) << plan.toStdString();
    EXPECT_EQ(columna(0), (QStringList{"2", "5"}));

    // A yes counts as -1 and a no as 0, and a range lists those whose number it contains: "-5" to
    // "-0,5" holds only -1, "-2" to "3" holds both, "-0,5" to "-0,2" neither. Ticket 6, without a
    // value, is in none of them.
    const struct {
        const char *desde, *hasta;
        QStringList numeros;
    } casos[] = {
        {"-1", "-1", {"2", "5"}},
        {"-5", "-0,5", {"2", "5"}},
        {"0", "0", {"1", "3", "4"}},
        {"-1", "0", {"1", "2", "3", "4", "5"}},
        {"-2", "3", {"1", "2", "3", "4", "5"}},
        {"1", "1", {TextoNinguno}},
        {"0", "-1", {TextoNinguno}},
        {"-0,5", "-0,2", {TextoNinguno}},
    };
    for (const auto& caso : casos) {
        // Only the bounds change from case to case: the window opened with the range mode and the
        // field "Aplazado" already chosen.
        b.texSeleccion(0)->setText(QString::fromUtf8(caso.desde));
        b.texSeleccion(1)->setText(QString::fromUtf8(caso.hasta));
        b.busca_registros();
        EXPECT_EQ(columna(0), caso.numeros) << caso.desde << " " << caso.hasta;
    }
}

// The same two articles are listed three ways. NoCompuestos takes the composite out of the text
// search, and has no effect on the full list or on a range.
TEST_F(Buscar, NoCompositesOnlyInTextSearch)
{
    inserta(QStringLiteral("Articulos"), {{"Referencia", "A1"}, {"Descripcion", "Caja simple"}, {"Compuesto", false}});
    inserta(QStringLiteral("Articulos"), {{"Referencia", "A2"}, {"Descripcion", "Caja regalo"}, {"Compuesto", true}});
    frmBuscar& b = abre(QStringLiteral("Articulos"), QStringLiteral("Referencia"), QStringLiteral("Descripcion"), false,
                        [](frmBuscar& v) { v.NoCompuestos = true; });
    busca(QStringLiteral("Descripcion"), b.optBusContiene(), QStringLiteral("Caja"));
    EXPECT_EQ(columna(0), QStringList{"A1"});
    b.optTodos()->setChecked(true);
    b.busca_registros();
    EXPECT_EQ(columna(0), (QStringList{"A1", "A2"}));
    rango(QStringLiteral("Referencia"), QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_EQ(columna(0), (QStringList{"A1", "A2"}));
}

// The price column is worked out with the article's tax type: 10 at 21 % is 12,10. Article A2
// names type 7, which is not in the table, and must still be listed, with its price untouched.
TEST_F(Buscar, ArticlesWithPriceIncludingTaxAndStock)
{
    inserta(QStringLiteral("Tipos de Impuestos"), {{"Codigo", 1}, {"Nombre", "General"}, {"IVA", 21}});
    inserta(QStringLiteral("Articulos"),
            {{"Referencia", "A1"}, {"PVP 1", 10}, {"Tipo Impuesto", 1}, {"Stock", 2.5}, {"Ubicacion", "Estante 3"}});
    inserta(QStringLiteral("Articulos"), {{"Referencia", "A2"}, {"PVP 1", 10}, {"Tipo Impuesto", 7}, {"Stock", 1000}});
    abre(QStringLiteral("Articulos"), QStringLiteral("Referencia"), QStringLiteral("Descripcion"));
    EXPECT_EQ(columna(2), (QStringList{"12,10", "10,00"}));  // a tax type that does not exist: no tax
    EXPECT_EQ(columna(3), (QStringList{"2,50", "1.000,00"}));
    EXPECT_EQ(columna(4), (QStringList{"Estante 3", ""}));
}

// Clicking a header sorts by the column's value; the next click reverses it.
TEST_F(Buscar, SortingANumericColumnSortsByValue)
{
    // As texts these would sort as 10, 100, 2,5, 9, so the expected order can only come from
    // comparing numbers.
    const double stocks[] = {9, 100, 10, 2.5};
    for (int i = 0; i < 4; ++i)
        inserta(QStringLiteral("Articulos"), {{"Referencia", QStringLiteral("R%1").arg(i)}, {"Stock", stocks[i]}});
    frmBuscar& b = abre(QStringLiteral("Articulos"), QStringLiteral("Referencia"), QStringLiteral("Descripcion"));
    // The header needs its real positions, which exist once the window is shown, for the clicks
    // below to hit the right section.
    b.show();
    QHeaderView* cabecera = b.lvRegistros()->header();
    // Sends a press and a release at the middle of the section, away from its edges, where a press
    // would begin to resize the column. Going through the mouse also checks that the header is
    // connected to the sorting.
    auto pulsa = [&](int seccion) {
        const QPointF punto(cabecera->sectionViewportPosition(seccion) + cabecera->sectionSize(seccion) / 2.0,
                            cabecera->height() / 2.0);
        const QPointF global = cabecera->viewport()->mapToGlobal(punto);
        QMouseEvent abajo(QEvent::MouseButtonPress, punto, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cabecera->viewport(), &abajo);
        QMouseEvent arriba(QEvent::MouseButtonRelease, punto, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(cabecera->viewport(), &arriba);
    };
    EXPECT_EQ(cabecera->sortIndicatorSection(), 0);
    pulsa(3);
    EXPECT_EQ(columna(3), (QStringList{"2,50", "9,00", "10,00", "100,00"}));
    EXPECT_EQ(cabecera->sortIndicatorSection(), 3);
    EXPECT_EQ(cabecera->sortIndicatorOrder(), Qt::AscendingOrder);
    pulsa(3);
    EXPECT_EQ(columna(3), (QStringList{"100,00", "10,00", "9,00", "2,50"}));
    EXPECT_EQ(cabecera->sortIndicatorOrder(), Qt::DescendingOrder);
    // After sorting, the highlight is on the first row of the new order.
    EXPECT_EQ(b.lvRegistros()->currentIndex().row(), 0);

    // The next listing comes back in the list's own order.
    b.busca_registros();
    EXPECT_EQ(columna(0), (QStringList{"R0", "R1", "R2", "R3"}));
}

// Two things are followed through the sorting: the order by total, which must be by value, and the
// tick on invoice 1, which must move with its row.
TEST_F(Buscar, SortingByTotalKeepsTheMarks)
{
    cliente(1, "Bar Central");
    const double precios[] = {100, 9, 10};
    for (int i = 0; i < 3; ++i) {
        inserta(QStringLiteral("Cabecera Facturas de Venta"), {{"Numero", i + 1}, {"Moneda", 2}, {"Cliente", 1}});
        inserta(QStringLiteral("Lineas Facturas de Venta"),
                {{"Numero", i + 1}, {"Linea", 1}, {"Cantidad", 1}, {"Precio", precios[i]}});
        // Saved as every save does, with the total kept in its header: the order reads it.
        guarda_total_documento(base_datos(), QStringLiteral("Facturas de Venta"), i + 1);
    }
    frmBuscar& b = abre(QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Numero"), QStringLiteral("Fecha"), true,
                        [](frmBuscar& v) { v.SeleccionMultiple = true; });
    ModeloBusqueda* m = b.modelo_lista();
    m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole);  // invoice 1
    m->sort(3, Qt::AscendingOrder);
    EXPECT_EQ(columna(3), (QStringList{"9,00", "10,00", "100,00"}));
    EXPECT_EQ(columna(0), (QStringList{"2", "3", "1"}));
    // Invoice 1, of 100, was ticked in the first row and is now in the third. The tick belongs to
    // the document's code, not to the position in the list.
    EXPECT_TRUE(m->marcada(2));
    EXPECT_EQ(m->marcadas(), QStringList{"1"});
    // The three invoices have the same customer, so the number decides, and it goes in descending
    // order like the column itself.
    m->sort(2, Qt::DescendingOrder);  // by the customer code, then the number, descending
    EXPECT_EQ(columna(0), (QStringList{"3", "2", "1"}));
}

// The list's own order shows each document's kept total in the principal currency, read by the
// listing's query; a header that keeps none shows the engine's total.
TEST_F(Buscar, TheListShowsTheKeptTotalInThePrincipalCurrency)
{
    // Pesetas per euro: the list needs it to show in one currency documents kept in two.
    vp().RelacionMonedas = 166.386f;
    const QString cabecera = QStringLiteral("Cabecera Facturas de Venta");
    inserta(cabecera, {{"Numero", 1}, {"Moneda", 2}, {"Total Documento", 12.0}});
    inserta(cabecera, {{"Numero", 2}, {"Moneda", 1}, {"Total Documento", 1663.86}});
    inserta(cabecera, {{"Numero", 3}, {"Moneda", 2}});
    // Invoice 3 keeps no total, so its 5,00 has to be worked out from this line, 2 units at 2,5.
    inserta(QStringLiteral("Lineas Facturas de Venta"), {{"Numero", 3}, {"Linea", 1}, {"Cantidad", 2}, {"Precio", 2.5}});
    abre(cabecera, QStringLiteral("Numero"), QStringLiteral("Fecha"));
    EXPECT_EQ(columna(0), (QStringList{"1", "2", "3"}));
    // The invoice in pesetas, 1663,86 / 166,386, is exactly 10,00 euros.
    EXPECT_EQ(columna(3), (QStringList{"12,00", "10,00", "5,00"}));
    vp().MonedaPrincipal = 1;
    // The currency is read when listing, so the window has to list again to show pesetas: 12 ×
    // 166,386 is 1.996,63 and 5 × 166,386 is 831,93.
    ventana->busca_registros();
    EXPECT_EQ(columna(3), (QStringList{"1.996,63", "1.663,86", "831,93"}));
}

// Documents kept in both currencies (and one without a currency, read as euros) sorted by their
// total in the principal currency, whichever it is: the whole list, read through the index of each
// currency, in the same order as a selection of the same rows sorted in one query; a header whose
// total was never kept comes first, equal totals go by number.
TEST_F(Buscar, SortingEveryDocumentByTotalAcrossCurrencies)
{
    vp().RelacionMonedas = 166.386f;
    // In euros, the 1000 pesetas of invoice 2 are 6,01 and the 5000 of invoice 4 are 30,05. The
    // order by value is then 2, 6, 1 and 3 together, 5, 4, while the bare amounts would put 2 and
    // 4 at the end.
    const struct {
        int numero;
        QVariant moneda, total;
    } cabeceras[] = {{1, 2, 10.0},   {2, 1, 1000.0}, {3, 2, 10.0}, {4, 1, 5000.0},
                     {5, 2, 20.0},   {6, {}, 7.0},   {7, 2, {}}};
    for (const auto& c : cabeceras)
        inserta(QStringLiteral("Cabecera Facturas de Venta"),
                {{"Numero", c.numero}, {"Moneda", c.moneda}, {"Total Documento", c.total}});
    // The order is the same for both principal currencies, since converting every total by one
    // rate does not change which is larger. Descending is its exact reverse, equal totals
    // included: 3 comes before 1.
    const struct {
        int principal;
        Qt::SortOrder orden;
        QStringList numeros;
    } casos[] = {
        {2, Qt::AscendingOrder, {"7", "2", "6", "1", "3", "5", "4"}},
        {2, Qt::DescendingOrder, {"4", "5", "3", "1", "6", "2", "7"}},
        {1, Qt::AscendingOrder, {"7", "2", "6", "1", "3", "5", "4"}},
        {1, Qt::DescendingOrder, {"4", "5", "3", "1", "6", "2", "7"}},
    };
    PeticionBusqueda todos;
    todos.tabla = QStringLiteral("Cabecera Facturas de Venta");
    todos.campo1 = QStringLiteral("Numero");
    todos.campo2 = QStringLiteral("Fecha");
    todos.modo = ModoListado::Todos;
    // The range from 1 to 7 takes in every invoice, so both requests ask for the same rows, but by
    // different modes and therefore by different queries.
    PeticionBusqueda seleccion = todos;
    seleccion.modo = ModoListado::Seleccion;
    seleccion.campo_seleccion = QStringLiteral("Numero");
    seleccion.desde = QStringLiteral("1");
    seleccion.hasta = QStringLiteral("7");
    const QList<ColumnaLista> columnas = disposicion_busqueda(todos.tabla, todos.campo1, todos.campo2).columnas;
    for (const auto& caso : casos) {
        vp().MonedaPrincipal = caso.principal;
        for (const PeticionBusqueda& p : {todos, seleccion}) {
            // A new model for each request, with no window: nothing read or sorted before can
            // influence the result.
            ModeloBusqueda m;
            m.prepara(columnas, false);
            ASSERT_TRUE(m.lista(p));
            m.sort(3, caso.orden);
            QStringList numeros;
            for (int f = 0; f < m.rowCount(); ++f)
                numeros << m.texto(f, 0);
            EXPECT_EQ(numeros, caso.numeros) << caso.principal << " " << caso.orden << " " << int(p.modo);
        }
    }
}

TEST_F(Buscar, AmountWithTheDecimalsOfItsCurrency)
{
    // The currency of each expense decides its decimals: 1500 pesetas appear as 1.500 and 12,5
    // euros as 12,50, one under the other in the same column.
    vp().DecimalesPesetas = 0;
    inserta(QStringLiteral("Gastos"), {{"Numero Gasto", 1}, {"Importe", 1500}, {"Moneda", 1}, {"Causante", "Luz"}});
    inserta(QStringLiteral("Gastos"), {{"Numero Gasto", 2}, {"Importe", 12.5}, {"Moneda", 2}, {"Causante", "Agua"}});
    abre(QStringLiteral("Gastos"), QStringLiteral("Numero Gasto"), QStringLiteral("Fecha"));
    EXPECT_EQ(columna(2), (QStringList{"1.500", "12,50"}));
    EXPECT_EQ(columna(3), (QStringList{"Luz", "Agua"}));
}

TEST_F(Buscar, TelephonesOfTheAgenda)
{
    // The telephone book is a file of its own, next to the company's, and has to exist before the
    // window lists from it.
    crea_fichero(carpeta.fichero(FicheroAgenda), catalogo(), FicheroAgenda);
    {
        // A connection of its own, within a block, so that it is closed before the window opens
        // the same file.
        ConexionPrivada agenda(carpeta.fichero(FicheroAgenda));
        Escritor e(agenda.db(), QStringLiteral("Telefonos"));
        // Stored first but expected second: the list goes by name, not by letter or by order of
        // entry.
        e.inserta(QVariantMap{{"Letra", "3"}, {"Linea", 1}, {"Nombre", "Pérez"}, {"Telefono", "911"}, {"Correo", "p@x.es"}});
        e.inserta(QVariantMap{{"Letra", "0"}, {"Linea", 1}, {"Nombre", "Abad"}, {"Telefono", "922"}});
    }
    frmBuscar& b = abre(TablaTelefonos, QStringLiteral("Nombre"), QStringLiteral("Telefono"));
    EXPECT_EQ(b.comCampoBusqueda()->itemText(0), QStringLiteral("Letra"));
    EXPECT_EQ(columna(0), (QStringList{"Abad", "Pérez"}));
    rango(QStringLiteral("Nombre"), QStringLiteral("X"), QStringLiteral("Z"));  // adds no condition
    EXPECT_EQ(columna(0), (QStringList{"Abad", "Pérez"}));
    b.lvRegistros()->setCurrentIndex(b.modelo_lista()->index(1, 0));
    b.acepta();
    EXPECT_EQ(b.Resultado1, QStringLiteral("Pérez"));
    // For this table the second result is the letter of the entry, "3", and not the telephone that
    // was asked for as second field.
    EXPECT_EQ(b.Resultado2, QStringLiteral("3"));
}

// The names of tables and fields become part of the SQL as identifiers and cannot be passed as
// values, so they are looked up in the catalogue first. A name that is not there is refused with
// its error and nothing is listed.
TEST_F(Buscar, NamesOutsideTheCatalogueAreRefused)
{
    cliente(1, "Bar Central");
    struct Caso {
        const char* tabla;
        const char* campo1;
        int error;
    };
    const Caso casos[] = {
        {"Clientes\"; DROP TABLE \"Clientes", "Codigo", nerror::TablaNoEncontrada},
        {"Clientes", "Codigo\" FROM \"Clientes\" --", nerror::CampoNoEncontrado},
    };
    for (const Caso& c : casos) {
        // Cleared for each case, so that a message from the first cannot pass for the second's.
        guion->mostrados.clear();
        frmBuscar& b = abre(QString::fromUtf8(c.tabla), QString::fromUtf8(c.campo1), QStringLiteral("Razon Social"));
        EXPECT_TRUE(hubo_error(c.error)) << c.tabla;
        EXPECT_EQ(b.modelo_lista()->rowCount(), 0);
    }
    // The table is still there with its one customer.
    EXPECT_EQ(valor_unico(base_datos(), QStringLiteral("SELECT COUNT(*) FROM \"Clientes\"")).toInt(), 1);
}

TEST_F(Buscar, ReadsPageByPage)
{
    {
        Transaccion t(base_datos());
        for (int i = 1; i <= 450; ++i)
            cliente(i, QStringLiteral("Cliente %1").arg(i));
        t.confirma();
    }
    ModeloBusqueda m;
    // The columns are given by hand, because this model has no window to prepare it.
    m.prepara({{"Codigo"}, {"Razon Social"}, {"Domicilio"}, {"Telefono 1"}, {"Poblacion"}}, false);
    PeticionBusqueda p;
    p.tabla = QStringLiteral("Clientes");
    p.campo1 = QStringLiteral("Codigo");
    p.campo2 = QStringLiteral("Razon Social");
    p.modo = ModoListado::Todos;
    ASSERT_TRUE(m.lista(p));
    // Listing reads the first page only; the other rows wait until the view asks for them.
    EXPECT_EQ(m.rowCount(), ModeloBusqueda::TamanoPagina);
    EXPECT_TRUE(m.canFetchMore());
    while (m.canFetchMore())
        m.fetchMore();
    EXPECT_EQ(m.rowCount(), 450);
    EXPECT_EQ(m.texto(449, 0), QStringLiteral("450"));
    // Once the last row has been read the query is finished and no longer holds on to the
    // database.
    EXPECT_FALSE(m.leyendo());
}

TEST_F(Buscar, AbreBusquedaFillsTheControls)
{
    cliente(1, "Almacenes Gil");
    cliente(2, "Bar Central");
    // A small form like those that call the search. The order in which its controls are created is
    // also their tab order, which decides where the focus goes after a choice.
    QWidget formulario;
    auto* codigo = new QLineEdit(&formulario);
    auto* nombre = new QLabel(&formulario);
    auto* siguiente = new QLineEdit(&formulario);
    // Plays the operator inside the modal dialog: shows the window, which loads and lists it,
    // chooses the second row and accepts. It must be set before abre_busqueda, which does not
    // return until the dialog has ended.
    guion->en_modal([](QDialog& d) {
        auto& b = dynamic_cast<frmBuscar&>(d);
        b.show();  // loads and lists: Actualiza
        b.lvRegistros()->setCurrentIndex(b.modelo_lista()->index(1, 0));
        b.acepta();
        return d.result();
    });
    abre_busqueda(codigo, nombre, QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), true,
                  QString(), false);
    EXPECT_EQ(codigo->text(), QStringLiteral("2"));
    EXPECT_EQ(nombre->text(), QStringLiteral("Bar Central"));
    // After a choice the focus has moved on past the code to the next field, so the operator can
    // go on typing.
    EXPECT_EQ(formulario.focusWidget(), siguiente);

    // The second time the operator cancels. Both controls must keep what the first choice put in
    // them, not be emptied.
    guion->en_modal([](QDialog& d) {
        dynamic_cast<frmBuscar&>(d).cancela();
        return d.result();
    });
    abre_busqueda(codigo, nombre, QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), true,
                  QString(), false);
    EXPECT_EQ(codigo->text(), QStringLiteral("2"));
    EXPECT_EQ(nombre->text(), QStringLiteral("Bar Central"));
}

}  // namespace
}  // namespace tpv

// The family and zone windows: their own words and messages, the code width (the proposal never
// passes it, and says so when no free code fits), quick creation with the member pages off, and
// the page of the group's members (articles of a family, customers of a zone).

#include "support/ficha_prueba.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "masters/familias.h"
#include "masters/relacionados.h"
#include "masters/zonas.h"
#include "platform/impresoras.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// One row of test data: what a family or zone window is expected to show. Every TEST_P below runs
// once for each Grupo value, so a field added here must be filled in for both constants, whose
// initialisers go by position.
struct Grupo {
    const char* ventana;
    const char* tabla;
    const char* sustantivo;
    // Digits the code box takes; the highest code is worked out from it, 99 for 2 and 9999 for 4.
    int cifras;
    int ayuda;
    const char* pagina;  // caption of the members' page
    const char* lista;   // object name of its list
};

// GoogleTest finds this function through the argument's namespace and prints the table name in its
// messages instead of the raw bytes of the struct. It must stay in the namespace of Grupo.
void PrintTo(const Grupo& g, std::ostream* os)
{
    *os << g.tabla;
}

// The captions keep the & of the Alt shortcut, because tabText() gives the text back with it and
// the comparison is exact.
const Grupo Familias{"frmFamilias", "Familias", "familia", 4, 2005, "Artí&culos", "lvArticulos"};
const Grupo Zonas{"frmZonas", "Zonas", "zona", 2, 2009, "&Clientes", "lvClientes"};

// Holds the tests common to both windows. GetParam() has a value only while a parameterised test
// runs, so the helpers that read it cannot be static, unlike the two that work on a given window.
class Grupos : public FichaPrueba, public ::testing::WithParamInterface<Grupo> {
protected:
    QString tabla() const { return QString::fromUtf8(GetParam().tabla); }
    QString noun() const { return QString::fromUtf8(GetParam().sustantivo); }
    // Without an argument the window opens normally; the quick creation test passes AltaRapida
    // through `m`.
    FicheroMaestro* abre_grupo(const Miembros& m = {}) { return abre(QString::fromUtf8(GetParam().ventana), m); }
    // The group's page of members.
    static PestanaRelacionados* miembros(FicheroMaestro* v) { return v->findChild<PestanaRelacionados*>(); }

public:
    // A valid new record in a family or zone window that is adding: a name and remarks, the
    // code as proposed. Saving it (Ctrl+G) stores it.
    static void rellena_grupo_nuevo(FicheroMaestro* v)
    {
        escribe(v, 1, QStringLiteral("Nuevo grupo"));
        // The remarks go last: the quick creation test presses Enter straight after this call and
        // expects it to act on the remarks box.
        escribe(v, 3, QStringLiteral("Notas del grupo"));
    }
};

// Every code from 1 to `hasta` taken, but `libre` (0: none).
void ocupa_codigos(const QString& tabla, int hasta, int libre = 0)
{
    // The recursive query counts from 1 and stops at `hasta`, so one statement fills the table.
    // Since the count starts at 1, a `libre` of 0 excludes nothing; with 99 and 57 it stores 98
    // rows. The table name is put in with arg() because SQL cannot bind a name as a parameter.
    ejecuta(base_datos(),
            QStringLiteral("WITH RECURSIVE n(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM n WHERE c < ?) "
                           "INSERT INTO \"%1\" (Codigo, Nombre, Observaciones) SELECT c, 'G' || c, '' FROM n WHERE c <> ?")
                .arg(tabla),
            {hasta, libre});
}

TEST_P(Grupos, WordsMessagesAndPagesAreTheWindowsOwn)
{
    // Code 0 is the group that cannot be deleted; it sorts first, so mueve_primero() below reaches
    // it.
    inserta_parte(tabla(), 0, QStringLiteral("Sin grupo"));
    inserta_parte(tabla(), 3, QStringLiteral("Calzado"));
    FicheroMaestro* v = abre_grupo();
    // The trailing space lets the noun go into the middle of each message; the expected texts
    // below rely on it and add none of their own.
    const QString n = noun() + QLatin1Char(' ');
    EXPECT_EQ(v->windowTitle(), tabla());
    EXPECT_EQ(v->property("HelpContextID").toInt(), GetParam().ayuda);
    EXPECT_EQ(v->MensajeModificado(),
              QStringLiteral("La ") + n + QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
    EXPECT_EQ(v->MensajeGuardar(), QStringLiteral("¿Guardar los datos de la ") + n + QStringLiteral("actual?"));
    EXPECT_EQ(v->pista_boton(QStringLiteral("añadir")), QStringLiteral("Permite añadir una ") + n + QStringLiteral("nuevo."));
    EXPECT_EQ(v->etiCampo(3)->text(), QStringLiteral("Observaciones:"));
    QTabWidget* t = v->tabFichero();
    ASSERT_EQ(t->count(), 4);
    EXPECT_EQ(t->tabText(1), QString::fromUtf8(GetParam().pagina));
    EXPECT_EQ(t->tabText(2), QStringLiteral("&Estadisticas"));
    EXPECT_EQ(t->tabText(3), QStringLiteral("&Acumulados"));
    EXPECT_TRUE(t->isTabEnabled(1));
    EXPECT_FALSE(t->isTabEnabled(2));
    EXPECT_FALSE(t->isTabEnabled(3));
    EXPECT_NE(v->findChild<QTreeView*>(QString::fromUtf8(GetParam().lista)), nullptr);

    // The last group shows; the delete question names it.
    EXPECT_EQ(v->texto(0), "3");
    // One answer is enough for two deletions: code 3 asks and gets No, while code 0 is refused
    // with a notice before any question. Both rows must therefore still be there at the end.
    g().responde(Respuesta::No);
    v->elimina_registro();
    v->mueve_primero();
    v->elimina_registro();
    EXPECT_EQ(g().textos(), (QStringList{QStringLiteral("Confirma la eliminación de la ") + n + QStringLiteral("\n3 - Calzado"),
                                         QStringLiteral("Imposible eliminar la ") + n + QStringLiteral("con este código.")}));
    EXPECT_EQ(g().ultimo()->titulo, tabla());
    EXPECT_EQ(filas(tabla()), 2);
}

TEST_P(Grupos, CodeTakesOnlyItsDigitsAndTheProposalNeverPassesThem)
{
    const int cifras = GetParam().cifras;
    const int mayor = cifras == 2 ? 99 : 9999;
    FicheroMaestro* v = abre_grupo();
    v->nuevo_registro();
    EXPECT_EQ(v->texto(0), "1");
    // Checks the filter and the width together: the letter is dropped and the rest is cut, to "12"
    // for zones and "1234" for families.
    escribe(v, 0, QStringLiteral("123456a"));
    EXPECT_EQ(v->texto(0), QStringLiteral("123456").left(cifras));
    v->cancela_registro();

    // The last code that fits is taken: the lowest free one is proposed, for a new record and
    // for a duplicate, and after a taken code is typed.
    ocupa_codigos(tabla(), mayor, 57);
    // The rows were written straight to the table, so the window has to read it again before it
    // proposes a code. One past the highest would be 100 or 10000, which does not fit, so the gap
    // at 57 is the answer.
    v->actualiza_fichero();
    v->nuevo_registro();
    EXPECT_EQ(v->texto(0), "57");
    // Code 12 is taken, so the save is refused with one message and the box goes back to the free
    // code, with the window still adding.
    v->pon_texto(0, QStringLiteral("12"));
    v->pon_texto(1, QStringLiteral("Repetido"));
    v->guarda_registro();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Este código ya existe.")});
    EXPECT_EQ(v->texto(0), "57");
    v->cancela_registro();
    // An empty optional stands for an input box closed without a value: no copy is made, and only
    // the code the box proposed is looked at. The row count at the end confirms it.
    g().escribe(std::nullopt);
    v->duplica_registro();
    ASSERT_EQ(g().ultimo()->tipo, DialogoMostrado::Tipo::Entrada);
    EXPECT_EQ(g().ultimo()->inicial, "57");

    // With every code taken, the operator is told and no cut code is proposed.
    inserta_parte(tabla(), 57, QStringLiteral("El último"));
    // Forgets the earlier messages and the input box, so that the list compared below holds just
    // the two notices, one from the new record and one from the duplicate.
    g().mostrados.clear();
    const QString aviso = QStringLiteral("No queda ningún código libre de %1 cifras para una nueva ").arg(cifras) + noun() +
                          QLatin1Char('.');
    v->nuevo_registro();
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "");
    v->cancela_registro();
    v->duplica_registro();  // no input box: there is no code to give
    EXPECT_EQ(g().textos(), (QStringList{aviso, aviso}));
    // The mayor - 1 rows inserted at first plus code 57 make `mayor`; none of the refused or
    // cancelled steps added a row.
    EXPECT_EQ(filas(tabla()), mayor);
}

TEST_P(Grupos, QuickCreationKeepsTheOtherPagesOffAndClosesOnSave)
{
    inserta_parte(tabla(), 1, QStringLiteral("Uno"));
    // The window opens already adding, with the code it was given. With code 1 stored the lowest
    // free code would be 2, so a 7 in the box shows that the given value wins.
    FicheroMaestro* v = abre_grupo({{"AltaRapida", QStringLiteral("7")}});
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "7");
    // The code is already decided, so the operator starts on the name.
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    for (int p = 1; p < 4; ++p)
        EXPECT_FALSE(v->tabFichero()->isTabEnabled(p)) << p;
    // Tried before the name is filled in: the save is refused and the window stays open, so the
    // same record can be completed next.
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Nombre. Campo a rellenar obligatorio.")});
    rellena_grupo_nuevo(v);
    // Enter in the remarks asks to save even with text in them; Yes saves and closes.
    g().responde(Respuesta::Si);
    pulsa(Qt::Key_Return);
    // Lets pending events run before the area is checked for the closed window. From here on the
    // test reads only the area and the table, not `v`.
    procesa();
    EXPECT_TRUE(principal->area()->subWindowList().isEmpty());
    EXPECT_EQ(fila(tabla(), 7).value("Nombre"), QStringLiteral("Nuevo grupo"));
    EXPECT_EQ(fila(tabla(), 7).value("Observaciones"), QStringLiteral("Notas del grupo"));
}

TEST_P(Grupos, MembersPageIsOffWithAnEmptyTableAndEmptiedOnEveryRecordShown)
{
    FicheroMaestro* v = abre_grupo();
    PestanaRelacionados* p = miembros(v);
    ASSERT_NE(p, nullptr);
    // With no record to show, the list and its bar are off. Adding a record turns the list on, and
    // cancelling goes back to the empty state.
    EXPECT_FALSE(p->lista()->isEnabled());
    EXPECT_FALSE(p->barra()->isEnabled());
    v->nuevo_registro();
    EXPECT_TRUE(p->lista()->isEnabled());
    v->cancela_registro();
    EXPECT_FALSE(p->lista()->isEnabled());

    inserta_parte(tabla(), 1, QStringLiteral("Uno"));
    inserta_parte(tabla(), 2, QStringLiteral("Dos"));
    // The one member belongs to group 2 in both cases, so group 2 lists one row and group 1 none.
    // Articles have a reference and a description instead of a code and a name, hence the separate
    // insert.
    if (tabla() == QLatin1String("Zonas")) {
        inserta_parte("Clientes", 5, QStringLiteral("Cliente"), {{"Zona", 2}});
    } else {
        inserta("Articulos", {{"Referencia", "A1"}, {"Descripcion", "Artículo"}, {"Familia", 2}});
    }
    v->actualiza_fichero();
    EXPECT_TRUE(p->lista()->isEnabled());
    v->mueve_ultimo();
    v->tabFichero()->setCurrentIndex(1);
    // Showing the page puts the focus in the list, so the keys that follow are pressed from there.
    EXPECT_EQ(QApplication::focusWidget(), p->lista());
    // F5 with a modifier, or on another page, does nothing; F5 on the page fills it.
    pulsa(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(p->modelo()->rowCount(), 0);
    pulsa(Qt::Key_F5);
    EXPECT_EQ(p->modelo()->rowCount(), 1);
    // A key pressed in the list acts once, as anywhere in the window.
    escribe(v, 1, QStringLiteral("Dos bis"));
    // Typing the name was done on the general page; this returns to the list so that Ctrl+G is
    // pressed from it.
    v->tabFichero()->setCurrentIndex(1);
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(fila(tabla(), 2).value("Nombre"), QStringLiteral("Dos bis"));
    EXPECT_EQ(p->modelo()->rowCount(), 0);  // the record shown again
    // Fills the list again so that moving to group 1 has a row to clear; otherwise the zero below
    // would prove nothing.
    pulsa(Qt::Key_F5);
    v->mueve_anterior();
    EXPECT_EQ(p->modelo()->rowCount(), 0);
    pulsa(Qt::Key_F5);  // group 1 has none
    EXPECT_EQ(p->modelo()->rowCount(), 0);
    v->tabFichero()->setCurrentIndex(0);
    // Back on group 2, which does have a member: zero rows after F5 can only mean that the key is
    // ignored on the general page.
    v->mueve_siguiente();
    pulsa(Qt::Key_F5);
    EXPECT_EQ(p->modelo()->rowCount(), 0);
    EXPECT_TRUE(g().mostrados.isEmpty());
}

// The table name becomes the suffix of each test's name. GoogleTest accepts only letters, digits
// and underscores there and needs the names to be unique, which holds for these two.
INSTANTIATE_TEST_SUITE_P(FamiliasZonas, Grupos, ::testing::Values(Familias, Zonas),
                         [](const auto& info) { return std::string(info.param.tabla); });

// ---------------------------------------------------------------- the members' lists

class Relacionados : public FichaPrueba {
protected:
    // Runs the base set-up first, then stores three customers in zone 3, out of code order and
    // with different gaps in their data, and one in zone 4 that must not show up in the lists of
    // zone 3.
    void SetUp() override
    {
        FichaPrueba::SetUp();
        inserta_parte("Zonas", 3, QStringLiteral("Centro"));
        inserta_parte("Zonas", 4, QStringLiteral("Norte"));
        // The postal code is stored as a number and so has lost its leading zero: 8001 must be
        // shown and printed as 08001.
        inserta_parte("Clientes", 10, QStringLiteral("Bravo"),
                      {{"Zona", 3}, {"Domicilio", "Mayor 1"}, {"Telefono 1", "911"}, {"Codigo Postal", 8001},
                       {"Poblacion", "Barcelona"}});
        inserta_parte("Clientes", 2, QStringLiteral("Alfa"), {{"Zona", 3}, {"Codigo Postal", 28001}});
        // The empty QVariants store explicit NULLs, to check that a missing telephone shows as
        // blank and a missing postal code as 00000.
        inserta("Clientes", {{"Codigo", 9}, {"Razon Social", "Charlie"}, {"Zona", 3}, {"Telefono 1", QVariant()},
                             {"Codigo Postal", QVariant()}});
        inserta_parte("Clientes", 5, QStringLiteral("De otra zona"), {{"Zona", 4}});
    }
    // Opens the zone window, finds the zone by its code and leaves the members' page in front with
    // its list still empty; each test presses F5 itself.
    frmZonas* zona(int codigo)
    {
        auto* v = qobject_cast<frmZonas*>(abre(QStringLiteral("frmZonas")));
        // A fatal ASSERT cannot be used in a function that returns a value, so this one only
        // records the failure.
        EXPECT_NE(v, nullptr);
        // The search result has to be set up before busca_registro() asks for it.
        busqueda(QString::number(codigo), QString());
        v->busca_registro();
        g().mostrados.clear();  // the search window
        v->tabFichero()->setCurrentIndex(1);
        return v;
    }
    // One column of the rows read so far. A long list is read in parts, so call lee_todo() first
    // when the whole of it is wanted.
    static QStringList columna(const ModeloRelacionados* m, int c)
    {
        QStringList r;
        for (int f = 0; f < m->rowCount(); ++f)
            r << m->celdas(f).value(c);
        return r;
    }
    // Printed texts of a recorded surface.
    static QStringList impresos(const RegistroImpresion& r)
    {
        // Keeps the order of the calls, so the first text is the title and the positions of two
        // texts tell which was printed first.
        QStringList t;
        for (const LlamadaImpresion& l : r)
            if (l.tipo == LlamadaImpresion::Tipo::Texto && !l.texto.isEmpty())
                t << l.texto;
        return t;
    }
};

TEST_F(Relacionados, CustomersOfAZoneShowAsTheyAreStoredWithFiveDigitPostalCodes)
{
    frmZonas* v = zona(3);
    ModeloRelacionados* m = v->clientes()->modelo();
    QTreeView* l = v->lvClientes();
    ASSERT_EQ(m->columnCount(), 6);
    QStringList titulos;
    for (int c = 0; c < 6; ++c)
        titulos << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titulos, (QStringList{"Codigo", "Razon Social", "Domicilio", "Telefono 1", "Cod. Postal", "Poblacion"}));
    EXPECT_EQ(v->clientes()->boton(QStringLiteral("ver"))->toolTip(), QStringLiteral("Ver Cliente (F6)"));

    pulsa(Qt::Key_F5);
    // The first fill goes by code as a number: 2, 9, 10. As text, 10 would come first, and that is
    // what the header clicks below do.
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->celdas(0), (QStringList{"2", "Alfa", "", "", "28001", ""}));
    EXPECT_EQ(m->celdas(1), (QStringList{"9", "Charlie", "", "", "00000", ""}));
    EXPECT_EQ(m->celdas(2), (QStringList{"10", "Bravo", "Mayor 1", "911", "08001", "Barcelona"}));
    EXPECT_EQ(QApplication::focusWidget(), l);

    // Header clicks sort by the cells' text: "9" above "2" above "10" descending.
    l->header()->sectionClicked(0);
    EXPECT_EQ(columna(m, 0), (QStringList{"9", "2", "10"}));
    EXPECT_EQ(l->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    l->header()->sectionClicked(0);
    EXPECT_EQ(columna(m, 0), (QStringList{"10", "2", "9"}));
    // A different column starts ascending again, whatever the direction of the previous one.
    l->header()->sectionClicked(1);
    EXPECT_EQ(columna(m, 1), (QStringList{"Alfa", "Bravo", "Charlie"}));
    EXPECT_EQ(l->header()->sortIndicatorSection(), 1);
    EXPECT_EQ(l->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // The order chosen stays for the next fill, and for another zone.
    v->mueve_siguiente();
    EXPECT_EQ(m->rowCount(), 0);
    v->mueve_anterior();
    v->tabFichero()->setCurrentIndex(1);
    pulsa(Qt::Key_F5);
    // By code the names would read Alfa, Charlie, Bravo; this order shows that the refill kept the
    // sort by name.
    EXPECT_EQ(columna(m, 1), (QStringList{"Alfa", "Bravo", "Charlie"}));
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(Relacionados, RowsOpenTheirRecordWindowEachTime)
{
    frmZonas* v = zona(3);
    QMdiArea* area = principal->area();
    // An empty list opens nothing.
    pulsa(Qt::Key_F6);
    v->clientes()->boton(QStringLiteral("ver"))->trigger();
    EXPECT_EQ(area->subWindowList().size(), 1);

    pulsa(Qt::Key_F5);
    // Row 2 in code order is customer 10, Bravo.
    v->lvClientes()->setCurrentIndex(v->clientes()->modelo()->index(2, 0));
    pulsa(Qt::Key_F6);
    pulsa(Qt::Key_F6, Qt::ControlModifier);  // not with a modifier
    // The window just opened is in front, so the page and the focus are set again before F6 is
    // pressed a second time.
    v->tabFichero()->setCurrentIndex(1);
    v->lvClientes()->setFocus();
    pulsa(Qt::Key_F6);
    const QList<QMdiSubWindow*> hijas = area->subWindowList();
    // The zone window and two windows of the same customer: a second F6 does not reuse the first
    // window, and Ctrl+F6 added none.
    ASSERT_EQ(hijas.size(), 3);
    // subWindowList() gives the windows in order of creation, so skipping the first leaves out the
    // zone window.
    for (QMdiSubWindow* s : hijas.mid(1)) {
        auto* c = qobject_cast<FicheroMaestro*>(s->widget());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->objectName(), "frmClientes");
        EXPECT_EQ(c->CodigoBusqueda(), "10");
        EXPECT_EQ(c->texto(1), QStringLiteral("Bravo"));
    }
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(Relacionados, ArticlesOpenTheArticleWindowOrSayItIsNotThereYet)
{
    inserta_parte("Familias", 3, QStringLiteral("Calzado"));
    inserta("Articulos", {{"Referencia", "ZAP-1"}, {"Descripcion", "Zapato"}, {"Familia", 3}});
    auto* v = qobject_cast<frmFamilias*>(abre(QStringLiteral("frmFamilias")));
    ASSERT_NE(v, nullptr);
    v->tabFichero()->setCurrentIndex(1);
    pulsa(Qt::Key_F5);
    ASSERT_EQ(v->articulos()->modelo()->rowCount(), 1);
    EXPECT_EQ(v->articulos()->modelo()->celdas(0), (QStringList{"ZAP-1", "Zapato"}));
    EXPECT_EQ(v->articulos()->boton(QStringLiteral("ver"))->toolTip(), QStringLiteral("Ver Artículo (F6)"));

    // The guard is taken before the entry is removed, and stays alive until the test ends. Locals
    // are destroyed in reverse order, so the later guard `con` is undone before this one.
    const Restaura sin = registra_ventana_prueba(QStringLiteral("frmArticulos"), {});
    quita_ventana(QStringLiteral("frmArticulos"));
    Q_EMIT v->lvArticulos()->doubleClicked(v->articulos()->modelo()->index(0, 0));
    ASSERT_EQ(g().mostrados.size(), 1);
    EXPECT_TRUE(g().textos().first().contains(QStringLiteral("La ventana frmArticulos no está disponible")))
        << g().textos().first().toStdString();
    EXPECT_EQ(principal->area()->subWindowList().size(), 1);

    // A plain widget is enough here, as the list hands the row's key over through the
    // CodigoBusqueda property. It starts empty, so the ZAP-1 read below was written by the
    // opening.
    const Restaura con = registra_ventana_prueba(QStringLiteral("frmArticulos"), [] {
        auto* w = new QWidget;
        w->setProperty("CodigoBusqueda", QString());
        return w;
    });
    Q_EMIT v->lvArticulos()->doubleClicked(v->articulos()->modelo()->index(0, 0));
    ASSERT_EQ(principal->area()->subWindowList().size(), 2);
    EXPECT_EQ(principal->area()->subWindowList().last()->widget()->property("CodigoBusqueda").toString(), "ZAP-1");
}

TEST_F(Relacionados, ListingAFamilyReadsAScreenAtATimeInEveryOrder)
{
    inserta_parte("Familias", 1, QStringLiteral("Grande"));
    inserta_parte("Familias", 2, QStringLiteral("Otra"));
    // Two full steps and a remainder, so that reading has to go on more than once and the last
    // part is a short one.
    const int total = 2 * ModeloRelacionados::Paso + 37;
    // Each tenth article goes to family 2. Descriptions repeat in a cycle of 'b', 'A' and NULL,
    // which gives every order many ties, mixed case and missing values to settle.
    ejecuta(base_datos(),
            QStringLiteral("WITH RECURSIVE n(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM n WHERE c < ?) "
                           "INSERT INTO Articulos (Referencia, Descripcion, Familia) "
                           "SELECT printf('R%04d', c), CASE c % 3 WHEN 0 THEN 'b' WHEN 1 THEN 'A' ELSE NULL END, "
                           "CASE WHEN c % 10 = 0 THEN 2 ELSE 1 END FROM n"),
            {total});
    // Integer division counts the multiples of ten: with a total of 237, 23 articles go to family
    // 2 and 214 stay in family 1.
    const int enFamilia = total - total / 10;
    auto* v = qobject_cast<frmFamilias*>(abre(QStringLiteral("frmFamilias")));
    // The window opens on the last family, while the long list belongs to the first.
    v->mueve_primero();
    v->tabFichero()->setCurrentIndex(1);
    ModeloRelacionados* m = v->articulos()->modelo();
    pulsa(Qt::Key_F5);
    // The first screens, the rest when the list is scrolled to them.
    EXPECT_LT(m->rowCount(), enFamilia);
    // Whole steps only: the short remainder has not been read yet.
    EXPECT_EQ(m->rowCount() % ModeloRelacionados::Paso, 0);
    EXPECT_TRUE(m->canFetchMore({}));
    m->lee_todo();
    ASSERT_EQ(m->rowCount(), enFamilia);

    // What the engine gives for the same order, to compare each order with.
    auto esperado = [&](const QString& orden) {
        QStringList r;
        QSqlQuery q = ejecuta(base_datos(),
                              QStringLiteral("SELECT Referencia FROM Articulos WHERE Familia = 1 ORDER BY ") + orden);
        while (q.next())
            r << q.value(0).toString();
        return r;
    };
    EXPECT_EQ(columna(m, 0), esperado("Referencia"));
    QHeaderView* h = v->lvArticulos()->header();
    h->sectionClicked(1);  // description ascending ("" for none, case ignored), the reference breaking ties
    // Sorting starts the reading again in steps, so the rest has to be read before the whole
    // column is compared.
    m->lee_todo();
    EXPECT_EQ(columna(m, 0), esperado("COALESCE(Descripcion, '') COLLATE TPV, Referencia"));
    h->sectionClicked(1);
    m->lee_todo();
    // The tie-break turns round with the description: among equal descriptions the highest
    // reference now comes first.
    EXPECT_EQ(columna(m, 0), esperado("COALESCE(Descripcion, '') COLLATE TPV DESC, Referencia DESC"));
}

TEST_F(Relacionados, FillWithoutACodeListsNothingAndTheCodeIsAValue)
{
    frmZonas* v = zona(3);
    v->nuevo_registro();
    // With the code box empty the list has no group to go by and must stay empty, not show the
    // customers of every zone.
    escribe(v, 0, QString());
    v->tabFichero()->setCurrentIndex(1);
    pulsa(Qt::Key_F5);
    EXPECT_EQ(v->clientes()->modelo()->rowCount(), 0);
    // "03" is zone 3: the code goes to the query as a number.
    escribe(v, 0, QStringLiteral("03"));
    v->tabFichero()->setCurrentIndex(1);
    pulsa(Qt::Key_F5);
    // The list follows the code in the box, even though the record being added has not been saved.
    EXPECT_EQ(v->clientes()->modelo()->rowCount(), 3);
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(Relacionados, PrintingTheWholeListOrTheSelectedRows)
{
    frmZonas* v = zona(3);
    // Each print may ask the factory for a new surface, so the calls go to one shared log that
    // outlives them. It is cleared between prints to look at each on its own.
    auto registro = std::make_shared<RegistroImpresion>();
    Restaura impresoras = sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>());
    const Restaura superficie =
        sustituye(instala_fabrica_superficie, [registro] { return std::make_unique<ImpresionGrabada>(registro); });
    pulsa(Qt::Key_F5);
    // With no printer installed the list still prints: on the PDF file.
    pulsa(Qt::Key_F8);
    EXPECT_TRUE(g().textos().isEmpty());
    EXPECT_FALSE(registro->empty());
    registro->clear();

    // Installed directly this time: the guard `impresoras` taken above already covers the printer
    // provider until the test ends.
    instala_proveedor_impresoras(std::make_unique<ImpresorasFijas>(QStringList{"Oficina"}));
    pulsa(Qt::Key_F8);
    QStringList t = impresos(*registro);
    ASSERT_FALSE(t.isEmpty());
    EXPECT_EQ(t.first(), QStringLiteral("Clientes de la Zona: 3 - Centro"));
    EXPECT_TRUE(t.contains(QStringLiteral("Página: 1")));
    for (const char* celda : {"Codigo", "Cod. Postal", "Alfa", "Charlie", "Bravo", "08001", "Barcelona"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(celda))) << celda;
    EXPECT_LT(t.indexOf("Alfa"), t.indexOf("Bravo"));
    // The closing call must come last, after all the texts.
    EXPECT_EQ(registro->back().tipo, LlamadaImpresion::Tipo::Fin);

    // F9 with no row selected prints the header only; with one, that row only.
    registro->clear();
    // Filling the list selects no row, so the selection print has headings and no customers.
    pulsa(Qt::Key_F9);
    EXPECT_FALSE(impresos(*registro).contains("Alfa"));
    EXPECT_TRUE(impresos(*registro).contains("Codigo"));
    registro->clear();
    // The Rows flag extends the selection from this one cell to the whole row, which is Bravo's.
    v->lvClientes()->selectionModel()->select(v->clientes()->modelo()->index(2, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The button is used here in place of F9, so both ways into the selection print are covered.
    v->clientes()->boton(QStringLiteral("imprimir seleccion"))->trigger();
    t = impresos(*registro);
    EXPECT_TRUE(t.contains("Bravo"));
    EXPECT_FALSE(t.contains("Alfa"));
    // F8 on the general page prints nothing.
    registro->clear();
    v->tabFichero()->setCurrentIndex(0);
    pulsa(Qt::Key_F8);
    EXPECT_TRUE(registro->empty());
}

}  // namespace

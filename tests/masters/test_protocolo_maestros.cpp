// The record protocol every master window shares, run over each window's description: an
// empty table, adding (the next code, the required name, a taken code), changing with the save
// question, browsing in code and name order, search, duplicate, deletion with the protected
// code and with what else names the record, a missing code asked for, quick creation, Enter on
// the last field and the toolbar hints, each with the window's own words in its messages.
//
// One row of `maestros` per window. To add a window: its registry name and table, its words as
// its messages use them, its modified-record message, and a function that fills the fields of a
// valid new record beyond code and name, with the values the stored row then holds, and what
// names a record elsewhere with the warning its deletion gives.

#include "support/ficha_prueba.h"

#include "base/variables.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "shell/buscar.h"
#include "shell/contrasenas.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <functional>
#include <optional>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Types a text into a field of the window, as the operator does.
using Escribe = std::function<void(int indice, const QString& texto)>;

// The rows below fill this with designated initialisers, which C++ accepts only in declaration
// order. A new field therefore goes where its rows can name it in sequence, and needs a default
// here unless each row gives it a value.
struct Maestro {
    const char* ventana;  // in the registry
    const char* tabla;
    // The words the messages are made of.
    const char* sustantivo;  // "caja "
    const char* de;          // "de la "
    const char* un;          // "una "
    const char* el;          // "la "
    const char* nuevo;       // "nueva "
    const char* modificado;  // the modified-record message
    // Fills a new record beyond its code and name; `guardado` is what the stored row then holds.
    std::function<void(FicheroMaestro* v, const Escribe& escribe)> rellena;
    // Compared with the stored row as text, so 7.5 matches a column that reads "7.5" and 21 one
    // that reads "21". Columns left out of the map are not looked at, so a value that matters has
    // to be listed.
    QVariantMap guardado;
    const char* titulo = nullptr;  // caption and title of the messages; nullptr: the table's name
    // Digits a code may have. The duplicate test answers with two digits more than this and
    // expects the surplus cut off, so a wrong width here makes it look for the copy under another
    // code.
    int ancho_codigo = 6;
    // The code whose deletion is refused, or nullopt where there is none. The deletion tests also
    // number their rows from it: with 1 protected they write 1, 2 and 3, with 0 or nullopt they
    // write 0, 1 and 2.
    std::optional<int> protegido = 0;
    const char* etiqueta_nombre = "Nombre";  // the name box's caption as a message names it
    // What the rows the tests write hold besides their code and name.
    QVariantMap otros = {};
    bool imprime_duplica = true;  // the window has the print and duplicate commands
    // What names a record of the window elsewhere: the field, rows of other tables that hold the
    // record's code in it, and the warning its deletion then gives before the question, or with
    // `rechaza` the message that refuses the deletion.
    const char* cita = nullptr;
    QList<std::pair<const char*, QVariantMap>> citan = {};
    const char* aviso = nullptr;
    bool rechaza = false;
};

// Each row runs through each TEST_P of the fixture. The numbers given to `escribe` are the
// window's own field indices, where 0 is the code and 1 the name in all of these windows. The
// texts are typed as the operator would write them, with a decimal comma, while `guardado` holds
// the value the database returns.
const Maestro maestros[] = {
    {.ventana = "frmRepresentantes",
     .tabla = "Representantes",
     .sustantivo = "representante ",
     .de = "del ",
     .un = "un ",
     .el = "el ",
     .nuevo = "nuevo ",
     .modificado = "El representante actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
     .rellena =
         [](FicheroMaestro*, const Escribe& escribe) {
             escribe(3, QStringLiteral("Calle Mayor 1"));
             // Typed as 7,5 and expected back as 7.5. Nothing is typed for "Aplicar Comision", yet
             // the stored row must hold "Total" there, so that value has to come from the window's
             // own proposal for a new record.
             escribe(14, QStringLiteral("7,5"));
         },
     .guardado = {{"Domicilio", "Calle Mayor 1"}, {"Comision", 7.5}, {"Aplicar Comision", "Total"}},
     .cita = "Representante",
     .citan = {{"Clientes", {{"Codigo", 1}, {"Razon Social", "Alfa"}}},
               {"Clientes", {{"Codigo", 2}, {"Razon Social", "Bravo"}}},
               {"Cabecera Presupuestos de Venta", {{"Numero", 1}}},
               {"Pagos a Representantes", {{"Numero Pago", 1}}}},
     .aviso = "Este representante figura en 2 clientes y 2 documentos (Presupuestos de Venta: 1, Pagos a "
              "Representantes: 1).\nSi lo elimina, esos clientes y esos documentos quedarán sin representante."},
    {.ventana = "frmDependientes",
     .tabla = "Dependientes",
     .sustantivo = "dependiente ",
     .de = "del ",
     .un = "un ",
     .el = "el ",
     .nuevo = "nuevo ",
     .modificado = "El dependiente actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
     .rellena =
         [](FicheroMaestro*, const Escribe& escribe) {
             escribe(16, QStringLiteral("12,5"));
             // A text with a slash in it, expected back character for character, next to a number
             // that is converted on its way to the table.
             escribe(17, QStringLiteral("28/1234567"));
         },
     .guardado = {{"Precio Hora", 12.5}, {"Afiliacion", "28/1234567"}},
     .cita = "Dependiente",
     .citan = {{"Cabecera Tickets de Venta", {{"Numero", 1}}}},
     .aviso = "Este dependiente figura en 1 documento (Tickets de Venta: 1).\nSi lo elimina, ese documento quedará "
              "sin dependiente."},
    {.ventana = "frmCajas",
     .tabla = "Cajas",
     .sustantivo = "caja ",
     .de = "de la ",
     .un = "una ",
     .el = "la ",
     .nuevo = "nueva ",
     .modificado = "La caja actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
     .rellena =
         [](FicheroMaestro*, const Escribe& escribe) {
             // The fields are filled by index and not in index order: 4 before 2. The stored row
             // is looked up by column name, so the order of typing makes no difference to the
             // comparison.
             escribe(4, QStringLiteral("150,25"));
             escribe(2, QStringLiteral("Mostrador"));
         },
     .guardado = {{"Saldo Inicial", 150.25}, {"Ubicacion", "Mostrador"}},
     .cita = "Caja",
     .citan = {{"Cabecera Tickets de Venta", {{"Numero", 1}}},
               {"Cabecera Tickets de Venta", {{"Numero", 2}}},
               {"Recibos de Clientes", {{"Numero Recibo", 1}}},
               {"Gastos", {{"Numero Gasto", 1}}}},
     .aviso = "Esta caja figura en 4 documentos (Tickets de Venta: 2, Recibos de Clientes: 1, Gastos: 1).\nSi la "
              "elimina, esos documentos quedarán sin caja."},
    {.ventana = "frmTiposImpuestos",
     .tabla = "Tipos de Impuestos",
     .sustantivo = "tipo de impuesto ",
     .de = "del ",
     .un = "un ",
     .el = "el ",
     .nuevo = "nuevo ",
     .modificado = "El tipo de impuesto actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
     .rellena =
         [](FicheroMaestro*, const Escribe& escribe) {
             escribe(2, QStringLiteral("21"));
             // 5,5 has an exact binary form, so it reads back as "5.5" even from single precision.
             // A rate such as 5,2 would come back with extra digits once widened to double, and
             // the comparison as text would fail.
             escribe(3, QStringLiteral("5,5"));  // a rate kept in single precision
         },
     .guardado = {{"IVA", 21}, {"Recargo", 5.5}},
     .ancho_codigo = 2,
     .protegido = 1,
     .cita = "Tipo Impuesto",
     .citan = {{"Articulos", {{"Referencia", "A1"}}}},
     .aviso = "Imposible eliminar el tipo de impuesto: lo usa 1 artículo.",
     .rechaza = true},
    {.ventana = "frmFamilias",
     .tabla = "Familias",
     .sustantivo = "familia ",
     .de = "de la ",
     .un = "una ",
     .el = "la ",
     .nuevo = "nueva ",
     .modificado = "La familia actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
     .rellena = [](FicheroMaestro*, const Escribe& escribe) { escribe(3, QStringLiteral("Ropa de temporada")); },
     .guardado = {{"Observaciones", "Ropa de temporada"}},
     .ancho_codigo = 4,
     .cita = "Familia",
     .citan = {{"Articulos", {{"Referencia", "A1"}}}},
     .aviso = "Esta familia figura en 1 artículo.\nSi la elimina, ese artículo quedará sin familia."},
    {.ventana = "frmZonas",
     .tabla = "Zonas",
     .sustantivo = "zona ",
     .de = "de la ",
     .un = "una ",
     .el = "la ",
     .nuevo = "nueva ",
     .modificado = "La zona actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
     .rellena = [](FicheroMaestro*, const Escribe& escribe) { escribe(3, QStringLiteral("Reparto los martes")); },
     .guardado = {{"Observaciones", "Reparto los martes"}},
     .ancho_codigo = 2,
     .cita = "Zona",
     .citan = {{"Clientes", {{"Codigo", 1}, {"Razon Social", "Alfa"}}},
               {"Clientes", {{"Codigo", 2}, {"Razon Social", "Bravo"}}}},
     .aviso = "Esta zona figura en 2 clientes.\nSi la elimina, esos clientes quedarán sin zona."},
    {.ventana = "frmOfertas",
     .tabla = "Ofertas",
     .sustantivo = "oferta ",
     .de = "de la ",
     .un = "una ",
     .el = "la ",
     .nuevo = "nueva ",
     .modificado = "La oferta actual ha sufrido modificaciones. ¿Desea guardar los cambios?",
     // Typing a discount chooses that kind: the fixed price proposed for a new offer is not stored.
     .rellena =
         [](FicheroMaestro*, const Escribe& escribe) {
             // None of the values listed as stored is this 5. The discount typed after it decides
             // what the row keeps, so swapping the two lines would test a different case.
             escribe(2, QStringLiteral("5"));
             escribe(3, QStringLiteral("12,5"));
         },
     .guardado = {{"Importe", 0}, {"Descuento", 12.5}, {"Cantidad 1", 0}, {"Dia Semana", 0}},
     .ancho_codigo = 2,
     .protegido = std::nullopt,
     // With a message, so that its field, the last one, can be typed into.
     .otros = {{"Mensaje Oferta", true}, {"Texto Mensaje", "Aviso"}},
     .imprime_duplica = false,
     .cita = "Oferta",
     .citan = {{"Articulos", {{"Referencia", "A1"}}}, {"Articulos", {{"Referencia", "B2"}}},
               {"Articulos", {{"Referencia", "C3"}}}},
     .aviso = "Esta oferta figura en 3 artículos.\nSi la elimina, esos artículos quedarán sin oferta."},
};
// The payment methods keep their name in the third field, after the number of instalments: their
// own tests (test_formas_pago.cpp, test_siguiente.cpp) run the protocol on them.

void PrintTo(const Maestro& m, std::ostream* os)
{
    *os << m.ventana;
}

// FichaPrueba supplies the windows, the keys and the scripted answers, and WithParamInterface the
// row of `maestros` under test. The accessors turn the row's UTF-8 literals into QString, so that
// accented words compare correctly with what the window shows.
class ProtocoloMaestro : public FichaPrueba, public ::testing::WithParamInterface<Maestro> {
protected:
    void SetUp() override
    {
        // The base prepares its state first. The settings below come after it, so nothing the base
        // does can undo them.
        FichaPrueba::SetUp();
        olvida_accesos();
        vp().MonedaPrincipal = 2;  // euros, as a company keeps them
    }
    const Maestro& m() const { return GetParam(); }
    QString tabla() const { return QString::fromUtf8(m().tabla); }
    QString titulo() const { return QString::fromUtf8(m().titulo ? m().titulo : m().tabla); }
    QString noun() const { return QString::fromUtf8(m().sustantivo); }
    QString de() const { return QString::fromUtf8(m().de); }
    QString un() const { return QString::fromUtf8(m().un); }
    QString el() const { return QString::fromUtf8(m().el); }
    // The table's name field: its second.
    QString campo_nombre() const { return catalogo().tabla(tabla())->campos.at(1).nombre; }
    // Reads the database and not the window, which lets a test tell what was stored from what is
    // only on screen. For a code without a row `fila` gives an empty map, and this an empty
    // string.
    QString nombre(int codigo) const { return fila(tabla(), codigo).value(campo_nombre()).toString(); }
    // `miembros` holds values given to the window by member name. The tests use it for the two
    // special ways of opening: CodigoBusqueda to show a given code and AltaRapida to create one.
    FicheroMaestro* abre_ventana(const Miembros& miembros = {}) { return abre(QString::fromUtf8(m().ventana), miembros); }
    // Writes the rows straight into the table, without the window's checks, and adds the row's
    // `otros` to each. The tests call it before opening the window, whose first row shown depends
    // on what is already stored.
    void filas_de(std::initializer_list<std::pair<int, const char*>> filas)
    {
        for (const auto& [codigo, nombre] : filas)
            inserta_parte(tabla(), codigo, QString::fromUtf8(nombre), m().otros);
    }
    void cierra(FicheroMaestro* v)
    {
        // The window sits inside a container, and it is the container that is closed. The pending
        // events are then run, so that whatever the close has deferred is finished before a test
        // opens the window again.
        v->parentWidget()->close();
        procesa();
    }
};

TEST_P(ProtocoloMaestro, EmptyTableOpensDisabledAndAnAbandonedFirstRecordEmptiesItAgain)
{
    FicheroMaestro* v = abre_ventana();
    EXPECT_EQ(v->windowTitle(), titulo());
    EXPECT_FALSE(v->HayRegistros());
    EXPECT_EQ(botones_activos(v), (QStringList{"añadir", "ayuda", "salir"}));
    EXPECT_FALSE(v->bdCampo(0)->isEnabled());
    EXPECT_FALSE(v->bdCampo(1)->isEnabled());
    // With its pages' tabs, on them; a window of one page shows no tabs, and keeps the focus.
    if (v->tabFichero()->tabBar()->isVisible())
        EXPECT_EQ(QApplication::focusWidget(), v->tabFichero()->tabBar());
    else
        EXPECT_TRUE(v->isAncestorOf(QApplication::focusWidget()));

    // With no row to count from, the proposed code is 1. For the tax types that is also the code
    // protected against deletion, and it is proposed all the same.
    pulsa(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(0));
    // Nothing has been typed beyond the proposed code, so cancelling asks no question. The toolbar
    // must come back to exactly the three commands it had on opening, and the code box must be
    // blank again.
    pulsa(Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "");
    EXPECT_EQ(botones_activos(v), (QStringList{"añadir", "ayuda", "salir"}));
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_P(ProtocoloMaestro, AdditionStoresTheRecordAndRefusesAnEmptyNameAndATakenCode)
{
    // A single row with code 5 separates the possible rules: the next code is the highest plus
    // one, 6, and neither the first gap, 1, nor the number of rows plus one, 2.
    filas_de({{5, "Cinco"}});
    FicheroMaestro* v = abre_ventana();
    pulsa(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(v->texto(0), "6");
    EXPECT_EQ(v->tabFichero()->currentIndex(), 0);
    // Saved with the code proposed and the name still empty. The refusal names the box by its
    // caption, puts the focus in it and leaves the addition open, so the same record can be
    // completed below.
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(g().textos(), QStringList{QString::fromUtf8(m().etiqueta_nombre) +
                                        QStringLiteral(". Campo a rellenar obligatorio.")});
    EXPECT_EQ(g().ultimo()->titulo, titulo());
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    EXPECT_TRUE(v->Anadiendo());

    escribe(v, 1, QStringLiteral("Nuevo"));
    // `rellena` is defined outside the fixture and knows nothing of its typing helper, so it
    // receives it as a callback already bound to this window.
    m().rellena(v, [v](int i, const QString& t) { escribe(v, i, t); });
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_FALSE(v->Modificado());
    EXPECT_FALSE(v->bdCampo(0)->isEnabled());
    EXPECT_EQ(v->texto(0), "6");
    const QVariantMap r = fila(tabla(), 6);
    EXPECT_EQ(r.value(campo_nombre()).toString(), QStringLiteral("Nuevo"));
    // Both sides are turned into text, which evens out the difference between the integers and
    // doubles of the table above and the types the database driver returns. The column's name is
    // printed with a failure.
    for (auto it = m().guardado.cbegin(); it != m().guardado.cend(); ++it)
        EXPECT_EQ(r.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();

    // A taken code: said, the next code proposed, nothing stored, still adding.
    v->nuevo_registro();
    // Set directly instead of typed, which replaces the proposed 7 by a code that exists. The
    // refusal puts the 7 back, since 5 and 6 are stored by now, and the count of 2 below confirms
    // that no third row was written.
    linea(v, 0)->setText(QStringLiteral("5"));
    linea(v, 1)->setText(QStringLiteral("Otro"));
    v->guarda_registro();
    EXPECT_EQ(g().textos().last(), QStringLiteral("Este código ya existe."));
    EXPECT_EQ(v->texto(0), "7");
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(filas(tabla()), 2);
    EXPECT_EQ(nombre(5), QStringLiteral("Cinco"));
}

TEST_P(ProtocoloMaestro, AChangeIsAskedAboutBeforeLeavingTheRowAndStored)
{
    // The window opens on the highest code, so the edits below fall on row 2 and moving back has
    // row 1 to go to.
    filas_de({{1, "Uno"}, {2, "Dos"}});
    FicheroMaestro* v = abre_ventana();
    escribe(v, 1, QStringLiteral("Cambiado"));
    EXPECT_TRUE(v->Modificado());
    EXPECT_FALSE(v->bdCampo(0)->isEnabled());
    EXPECT_TRUE(v->boton("guardar")->isEnabled());
    EXPECT_TRUE(v->boton("cancelar")->isEnabled());

    // Cancel keeps the input; No drops it; Yes stores it.
    g().responde(Respuesta::Cancelar);
    // The answer is queued before the move because the question is asked and answered inside this
    // call. Calling them the other way round would leave the dialog without its scripted answer.
    v->mueve_anterior();
    EXPECT_EQ(g().textos().last(), QString::fromUtf8(m().modificado));
    EXPECT_EQ(g().ultimo()->botones, Botones::SiNoCancelar);
    EXPECT_EQ(v->texto(0), "2");
    EXPECT_EQ(v->texto(1), QStringLiteral("Cambiado"));
    g().responde(Respuesta::No);
    v->mueve_anterior();
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(nombre(2), QStringLiteral("Dos"));
    // The No above went through with the move, so the window is on row 1. It has to return to row
    // 2 before the same edit can be repeated for the Yes.
    v->mueve_siguiente();
    escribe(v, 1, QStringLiteral("Cambiado"));
    g().responde(Respuesta::Si);
    v->mueve_anterior();
    EXPECT_EQ(nombre(2), QStringLiteral("Cambiado"));
    EXPECT_EQ(v->texto(0), "1");
    // Saved directly, and no access password is asked.
    escribe(v, 1, QStringLiteral("Primero"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(nombre(1), QStringLiteral("Primero"));
    // Three questions in all: one each for Cancel, No and Yes. The save with Ctrl+G adds none,
    // which is how this test shows that no password or other dialog came up.
    EXPECT_EQ(g().mostrados.size(), 3);
}

TEST_P(ProtocoloMaestro, BrowsesInCodeAndInNameOrder)
{
    // Inserted out of order, with names whose order differs from that of the codes. By code they
    // run 10, 20, 30, 40; by name Álvarez 20, García 10, Martínez 30, Zapata 40.
    filas_de({{30, "Martínez"}, {10, "García"}, {20, "Álvarez"}, {40, "Zapata"}});
    FicheroMaestro* v = abre_ventana();
    EXPECT_EQ(v->texto(0), "40");
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    // Binds the window to the base's helper of the same name. The qualified call is needed because
    // inside the lambda the plain name would mean this variable. The result holds the code shown
    // after each key press.
    auto recorrido = [v](int tecla, Qt::KeyboardModifiers mods, int veces) {
        return FichaPrueba::recorrido(v, tecla, mods, veces);
    };
    EXPECT_EQ(recorrido(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 1), QStringList{"10"});
    EXPECT_EQ(recorrido(Qt::Key_Left, Qt::ControlModifier, 1), QStringList{"10"});
    // Four presses for three steps: 20, 30, 40 and again 40. At the last row the key leaves the
    // record where it is, as Ctrl+Left did on the first row just above.
    EXPECT_EQ(recorrido(Qt::Key_Right, Qt::ControlModifier, 4), (QStringList{"20", "30", "40", "40"}));

    // Changing the order also goes to the first row of the new one. Álvarez must come first, which
    // needs a comparison that treats the accent as a plain A; by character value Á would sort
    // after Zapata.
    pulsa(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(v->boton("orden nombre")->isChecked());
    EXPECT_EQ(v->texto(1), QStringLiteral("Álvarez"));
    EXPECT_EQ(recorrido(Qt::Key_Right, Qt::ControlModifier, 3), (QStringList{"10", "30", "40"}));
    EXPECT_EQ(recorrido(Qt::Key_Left, Qt::ControlModifier, 1), QStringList{"30"});
    EXPECT_EQ(recorrido(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 1), QStringList{"40"});
    // Going back to code order shows its first row, 10, and not the row 40 that was on screen.
    pulsa(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(v->boton("orden codigo")->isChecked());
    EXPECT_EQ(v->texto(0), "10");
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_P(ProtocoloMaestro, SearchShowsTheChosenRowInTheOrderShown)
{
    filas_de({{1, "Pérez"}, {2, "García"}, {3, "López"}});
    FicheroMaestro* v = abre_ventana();
    // The handler runs while the search dialog is open, in place of the operator. It checks what
    // the window asked the dialog to search and fills in the result fields a chosen line would
    // leave. It may capture locals by reference because the dialog ends before the key press
    // returns.
    g().en_modal([&](QDialog& d) {
        auto* b = qobject_cast<frmBuscar*>(&d);
        EXPECT_EQ(b->tabla, tabla());
        EXPECT_EQ(b->Campo1, "Codigo");
        EXPECT_EQ(b->Campo2, campo_nombre());
        EXPECT_EQ(b->CampoBusqueda, campo_nombre());
        b->Eleccion = true;
        b->Resultado1 = "2";
        b->Resultado2 = QStringLiteral("García");
        return int(QDialog::Accepted);
    });
    pulsa(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(v->texto(0), "2");
    pulsa(Qt::Key_R, Qt::ControlModifier);
    // The two results disagree on purpose: code 1 is Pérez, while the name is that of row 3. Row 3
    // must be shown, so in name order the name decides, and it is found although its case differs.
    busqueda("1", QStringLiteral("lópez"));
    v->busca_registro();
    EXPECT_EQ(v->texto(0), "3");
    // A search left without a choice: the last argument false means nothing was picked, and the
    // row shown must not change.
    busqueda({}, {}, false);
    v->busca_registro();
    EXPECT_EQ(v->texto(0), "3");
}

TEST_P(ProtocoloMaestro, DuplicateAsksANumericFreeCodeAndCopiesWhatIsOnScreen)
{
    filas_de({{1, "Uno"}, {2, "Dos"}});
    FicheroMaestro* v = abre_ventana();
    // Where the window lacks these commands the buttons are not there at all, so the lookup gives
    // null. The rest of the test would have nothing to act on, hence the early return.
    if (!m().imprime_duplica) {
        EXPECT_FALSE(v->boton("duplicar"));
        EXPECT_FALSE(v->boton("imprimir"));
        pulsa(Qt::Key_I, Qt::ControlModifier);  // the print shortcut does nothing
        EXPECT_TRUE(g().mostrados.isEmpty());
        return;
    }
    // Left unsaved on purpose. Duplicating must take this text from the screen without first
    // asking whether to store the change, which the count of exactly one message further down
    // confirms.
    escribe(v, 1, QStringLiteral("Dos cambiado"));
    const QString pregunta =
        QStringLiteral("Introduzca el código ") + de() + QString::fromUtf8(m().nuevo) + noun();
    const QString existe = QStringLiteral("Ya existe ") + un() + noun() + QStringLiteral("con ese código.");

    // No value stands for a cancelled prompt: it is shown once, proposing the next free code, and
    // nothing is stored.
    g().escribe(std::nullopt);
    v->duplica_registro();
    EXPECT_EQ(filas(tabla()), 2);
    ASSERT_EQ(g().mostrados.size(), 1);
    EXPECT_EQ(g().mostrados.at(0).texto, pregunta);
    EXPECT_EQ(g().mostrados.at(0).inicial, "3");

    // Letters are asked again; an existing code is refused in either order.
    v->boton("orden nombre")->setChecked(true);
    g().escribe(QStringLiteral("1a"));  // within the narrowest code's two digits
    // Two answers for one call. "1a" brings the warning and a second prompt, which takes "1" and
    // finds it in use. That makes four messages: prompt, warning, prompt, refusal.
    g().escribe(QStringLiteral("1"));
    v->duplica_registro();
    // `mid(1)` skips the cancelled prompt from before. The prompts themselves count here, so the
    // full list of dialogs is compared and not just the texts of the messages.
    EXPECT_EQ(mostrados().mid(1), (QStringList{pregunta, QStringLiteral("Solo se permiten códigos numéricos"), pregunta,
                                                existe}));
    v->boton("orden codigo")->setChecked(true);
    g().escribe(QStringLiteral("2"));
    v->duplica_registro();
    EXPECT_EQ(g().textos().last(), existe);
    EXPECT_EQ(filas(tabla()), 2);

    // A longer answer keeps the code's width; the copy takes the screen, the shown row stays.
    const int ancho = m().ancho_codigo;
    // With a width of 2 the answer is "9876" and the copy gets code 98; with 6 it is "98765432"
    // and the copy gets 987654. Both are far from the codes in use, so the cut cannot lead to a
    // taken one.
    g().escribe(QStringLiteral("987654321").left(ancho + 2));
    v->duplica_registro();
    const int nuevo = QStringLiteral("987654321").left(ancho).toInt();
    EXPECT_EQ(v->texto(0), QString::number(nuevo));
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(nombre(nuevo), QStringLiteral("Dos cambiado"));
    // The changed name went to the copy alone. The row that was on screen keeps its stored name,
    // and the window now shows the copy as an unmodified record.
    EXPECT_EQ(nombre(2), QStringLiteral("Dos"));
}

TEST_P(ProtocoloMaestro, DeletionProtectsItsCodeAsksAndShowsANeighbour)
{
    // The first row holds the protected code, where the window has one.
    const int p = m().protegido.value_or(0);
    inserta_parte(tabla(), p, QStringLiteral("Cero"));
    inserta_parte(tabla(), p + 1, QStringLiteral("Uno"));
    inserta_parte(tabla(), p + 2, QStringLiteral("Dos"));
    FicheroMaestro* v = abre_ventana();
    g().responde(Respuesta::No);
    pulsa(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(g().textos().last(),
              QStringLiteral("Confirma la eliminación ") + de() + noun() + QStringLiteral("\n%1 - Dos").arg(p + 2));
    EXPECT_EQ(g().ultimo()->botones, Botones::SiNo);
    EXPECT_EQ(filas(tabla()), 3);
    g().responde(Respuesta::Si);
    v->elimina_registro();
    EXPECT_EQ(filas(tabla()), 2);
    // The row deleted was the last, so the window falls back to the one before it. Two rows remain
    // for the second half of the test: p and p + 1.
    EXPECT_EQ(v->texto(0), QString::number(p + 1));

    v->mueve_primero();
    // The count so far, so that the refusal can be shown to be a single message with no question
    // before or after it. No answer is queued for that call.
    const int antes = int(g().mostrados.size());
    if (m().protegido) {
        v->elimina_registro();
        EXPECT_EQ(g().textos().last(),
                  QStringLiteral("Imposible eliminar ") + el() + noun() + QStringLiteral("con este código."));
        EXPECT_EQ(g().mostrados.size(), antes + 1);
        EXPECT_EQ(nombre(p), QStringLiteral("Cero"));
    }
    // Deleting every row that may go leaves the window empty.
    v->mueve_ultimo();
    g().responde(Respuesta::Si);
    v->elimina_registro();
    // At this point row p is the only one left. Without protection it can go as well and the
    // window ends up empty; with it the row has already been refused above and must still be there
    // and shown.
    if (!m().protegido) {
        g().responde(Respuesta::Si);
        v->elimina_registro();
        EXPECT_FALSE(v->HayRegistros());
        EXPECT_EQ(botones_activos(v), (QStringList{"añadir", "ayuda", "salir"}));
    } else {
        EXPECT_EQ(filas(tabla()), 1);
        EXPECT_EQ(v->texto(0), QString::number(p));
    }
}

TEST_P(ProtocoloMaestro, DeletingARecordThatOthersNameSaysWhatNamesItBeforeTheQuestion)
{
    // One above the protected code, so that a refusal can only come from what names the record: 2
    // for the tax types, 1 for the other windows.
    const int codigo = m().protegido.value_or(0) + 1;
    inserta_parte(tabla(), codigo, QStringLiteral("Uno"), m().otros);
    inserta_parte(tabla(), codigo + 1, QStringLiteral("Dos"), m().otros);
    const QString cita = QString::fromUtf8(m().cita);
    // Counts the rows written per table, starting from zero at a table's first appearance. For the
    // tills that gives 2 tickets, 1 receipt and 1 expense, the same figures their warning has to
    // quote.
    QMap<QString, int> citan;
    for (const auto& [t, valores] : m().citan) {
        QVariantMap f = valores;
        // The rows in the table above do not say whom they name. The code is added here because it
        // depends on which code the window protects.
        f.insert(cita, codigo);
        inserta(QString::fromUtf8(t), f);
        ++citan[QString::fromUtf8(t)];
    }
    const QString pregunta = QStringLiteral("Confirma la eliminación ") + de() + noun() + QLatin1Char('\n');
    FicheroMaestro* v = abre_ventana();
    v->mueve_primero();
    ASSERT_EQ(v->texto(0), QString::number(codigo));

    // A refusal replaces the question, so no answer is queued: the message must be the only one,
    // with the information icon, and both records must survive.
    if (m().rechaza) {
        pulsa(Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(g().textos(), QStringList{QString::fromUtf8(m().aviso)});
        EXPECT_EQ(g().ultimo()->icono, Icono::Informacion);
        EXPECT_EQ(filas(tabla()), 2);
        return;
    }
    // No keeps everything.
    g().responde(Respuesta::No);
    pulsa(Qt::Key_M, Qt::ControlModifier);
    // Warning and question come in one dialog, separated by a blank line, under the exclamation
    // icon. The same question without a warning uses the question icon, as the end of the test
    // checks.
    EXPECT_EQ(g().textos().last(),
              QString::fromUtf8(m().aviso) + QStringLiteral("\n\n") + pregunta + QString::number(codigo) + " - Uno");
    EXPECT_EQ(g().ultimo()->icono, Icono::Exclamacion);
    EXPECT_EQ(g().ultimo()->botones, Botones::SiNo);
    EXPECT_EQ(filas(tabla()), 2);

    // Yes deletes the record alone: what names it stays as it was.
    g().responde(Respuesta::Si);
    v->elimina_registro();
    EXPECT_TRUE(fila(tabla(), codigo).isEmpty());
    // Each table must still have as many rows with the deleted code as were written, so nothing
    // was cleared or deleted along with the record. Table and column names go through `nombre_sql`
    // since some contain spaces, while the code is bound as a value.
    for (auto it = citan.cbegin(); it != citan.cend(); ++it)
        EXPECT_EQ(valor_unico(base_datos(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                                .arg(nombre_sql(it.key()), nombre_sql(cita)),
                              {codigo})
                      .toInt(),
                  it.value())
            << it.key().toStdString();

    // A record nothing names gets the plain question.
    ASSERT_EQ(v->texto(0), QString::number(codigo + 1));
    g().responde(Respuesta::No);
    v->elimina_registro();
    EXPECT_EQ(g().textos().last(), pregunta + QString::number(codigo + 1) + " - Dos");
    EXPECT_EQ(g().ultimo()->icono, Icono::Pregunta);
}

TEST_P(ProtocoloMaestro, DeletingTheOnlyRowEmptiesTheWindow)
{
    // Code 7 is protected in none of the windows, so the same row serves for all of them.
    filas_de({{7, "Siete"}});
    FicheroMaestro* v = abre_ventana();
    g().responde(Respuesta::Si);
    v->elimina_registro();
    EXPECT_EQ(filas(tabla()), 0);
    EXPECT_FALSE(v->HayRegistros());
    EXPECT_EQ(botones_activos(v), (QStringList{"añadir", "ayuda", "salir"}));
    EXPECT_EQ(v->texto(1), "");
}

TEST_P(ProtocoloMaestro, AMissingCodeAskedForIsSaidAndTheLastRowStays)
{
    filas_de({{1, "Uno"}, {2, "Dos"}});
    // 99 fits even the codes of two digits, so what is tested is a code that is absent and not one
    // that is too long. The window opens all the same, on its last row and with the focus in the
    // name.
    FicheroMaestro* v = abre_ventana({{"CodigoBusqueda", "99"}});
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("No se encontró ") + el() + noun() +
                                        QStringLiteral(" con código 99")});
    EXPECT_EQ(g().ultimo()->titulo, titulo());
    EXPECT_EQ(v->texto(0), "2");
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    cierra(v);
    v = abre_ventana({{"CodigoBusqueda", "1"}});
    EXPECT_EQ(v->texto(0), "1");
    // Still the one message from the first opening: a code that is found is shown without comment.
    EXPECT_EQ(g().mostrados.size(), 1);
}

TEST_P(ProtocoloMaestro, QuickCreationStartsTheCodeAndASaveClosesTheWindow)
{
    filas_de({{1, "Uno"}});
    // A QPointer because saving destroys the window. It turns null by itself at that moment, where
    // a plain pointer would be left dangling and the check below could not be made.
    QPointer<FicheroMaestro> v = abre_ventana({{"AltaRapida", "12"}});
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "12");
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    // Pages from this index on do not belong to the record being typed and stay disabled while it
    // is being created. In a window where the number equals the page count, all the tabs must be
    // enabled.
    const int paginas = v->descripcion().paginas_registro;
    for (int p = 0; p < v->tabFichero()->count(); ++p)
        EXPECT_EQ(v->tabFichero()->isTabEnabled(p), p < paginas) << p;
    escribe(v, 1, QStringLiteral("Rápida"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    // The window is not deleted inside the save but when events are processed, so the pointer can
    // be expected to be null only after this call.
    procesa();
    EXPECT_FALSE(v);
    EXPECT_EQ(nombre(12), QStringLiteral("Rápida"));
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_P(ProtocoloMaestro, EnterOnTheLastFieldAsksToSave)
{
    filas_de({{1, "Uno"}});
    FicheroMaestro* v = abre_ventana();
    // The test follows the order of the window's description, so its last entry must be a field
    // that takes the focus. If a button or label were put last there, the assertion below stops
    // the test.
    const ControlFicha& ultimo = v->descripcion().controles.constLast();
    ASSERT_TRUE(ultimo.es_campo());
    const QString pregunta = QStringLiteral("¿Guardar los datos ") + de() + noun() + QStringLiteral("actual?");
    EXPECT_EQ(v->MensajeGuardar(), pregunta);
    // Not changed: nothing is asked.
    escribe(v, ultimo.indice, QString());
    // Whatever the write above marked as changed is dropped here, so Enter on the last field meets
    // an unmodified record and must stay silent.
    v->cancela_registro();
    enfoca(v->bdCampo(ultimo.indice));
    pulsa(Qt::Key_Return);
    EXPECT_TRUE(g().mostrados.isEmpty());

    escribe(v, 1, QStringLiteral("Uno bis"));
    enfoca(v->bdCampo(ultimo.indice));
    g().responde(Respuesta::No);
    pulsa(Qt::Key_Return);
    EXPECT_EQ(g().textos(), QStringList{pregunta});
    EXPECT_EQ(g().ultimo()->botones, Botones::SiNo);
    // A No leaves the change pending and the focus where it was, so the second Enter asks again
    // without the field having to be focused anew.
    EXPECT_TRUE(v->Modificado());
    g().responde(Respuesta::Si);
    pulsa(Qt::Key_Return);
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(nombre(1), QStringLiteral("Uno bis"));
    EXPECT_EQ(v->tabFichero()->currentIndex(), 0);
}

TEST_P(ProtocoloMaestro, ToolbarHintsSpeakOfTheWindowsRecord)
{
    FicheroMaestro* v = abre_ventana();
    const QString n = noun(), d = de(), u = un(), e = el();
    // The gender is read from the word for "new", so the table needs no field for it. It decides
    // between "mostrada" and "mostrado", "primera" and "primer", "ultima" and "ultimo"; "anterior"
    // and "siguiente" serve for both.
    const bool fem = QString::fromUtf8(m().nuevo) == QLatin1String("nueva ");
    const struct {
        const char* clave;
        QString pista;
    } casos[] = {
        {"guardar", "Guarda los datos " + d + n + "actual en disco."},
        {"cancelar", "Cancela el proceso de añadir o modificar " + u + n},
        // "nuevo." whatever the noun's gender.
        {"añadir", "Permite añadir " + u + n + "nuevo."},
        {"eliminar", "Elimina " + e + n + (fem ? "mostrada " : "mostrado ") + "actualmente."},
        {"primero", "Muestra los datos " + d + (fem ? "primera " : "primer ") + n + "del fichero."},
        {"anterior", "Muestra los datos " + d + n + "anterior."},
        {"siguiente", "Muestra los datos " + d + "siguiente " + n},
        {"ultimo", "Muestra los datos " + d + (fem ? "ultima " : "ultimo ") + n + "del fichero."},
        {"imprimir", "Imprime los datos " + d + n + "según el formato de impresión elegido."},
        {"duplicar", "Guarda los datos " + d + n + "actual con otro código."},
        {"salir", "Cierra esta ventana y vuelve al menu principal."},
    };
    for (const auto& c : casos) {
        // A command the window does not have must give an empty hint. This keeps the two cases in
        // the list for every window instead of skipping them.
        const bool sin = !m().imprime_duplica && (qstrcmp(c.clave, "imprimir") == 0 || qstrcmp(c.clave, "duplicar") == 0);
        EXPECT_EQ(v->pista_boton(QString::fromUtf8(c.clave)), sin ? QString() : c.pista) << c.clave;
    }
}

// The window's name becomes the end of the test's name, as in "frmCajas", so one window can be run
// with a filter. Google Test needs these names unique and made of letters, digits or underscores,
// so a window cannot appear twice in the table.
INSTANTIATE_TEST_SUITE_P(Maestros, ProtocoloMaestro, ::testing::ValuesIn(maestros),
                         [](const ::testing::TestParamInfo<Maestro>& i) { return std::string(i.param.ventana); });

}  // namespace

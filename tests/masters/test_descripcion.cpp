// What a description adds to the record-window base, on a small article window made for the
// test: check boxes, a field that follows a check box, lists filled from a table and from a
// fixed list, a field's own rule on leaving, a check before saving that refuses, and child rows
// written in the save's transaction.

#include "support/ficha_prueba.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "base/error.h"
#include "platform/dialogos.h"
#include "masters/controles_ficha.h"
#include "masters/empresas.h"
#include "shell/ventana_ficha.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Builds a description, registers a window made from it and drives that window with typing, clicks
// and saves, comparing what it shows with what the database holds. The description's hooks and the
// tests meet in the one object that hijas() returns: a test puts there the barcodes to write, and
// the hook leaves there what the save handed it. That object outlives a test, so the fixture
// resets it and registers the window before the test body runs. Tests insert their article first
// and open the window after it, so that there is a record to show.
const QString TablaBarras = QStringLiteral("Articulos por Codigos de Barras");
// Makes the child-row hook throw when it reaches this barcode; the barcodes listed before it have
// been inserted by then.
const QString CodigoQueFalla = QStringLiteral("FALLA");

// The barcodes the window "holds" for its record, and what the child-row hook was given.
struct Hijas {
    // Set by the test and not read from the table: a save replaces the article's stored rows with
    // exactly this list, so leaving it empty removes them.
    QStringList barras;
    // One entry for each run of the hook, added before it writes, so a save that fails in the
    // child rows still counts and an empty list means the hook did not run.
    QVariantList codigos;
    QList<bool> nuevos;
    std::function<void()> durante;  // run in the save's transaction, after the child rows
};
Hijas& hijas()
{
    // Static because the hooks capture nothing and must reach the same object as the test; the
    // contents therefore carry over until SetUp clears them.
    static Hijas h;
    return h;
}

// The number given to each field is the index by which the hooks and tests find it, not its place
// in the list: index 8 is the "Fecha Alta" field, though it stands tenth among the controls.
// Renumbering a field means changing the hooks and tests that use it.
DescripcionFicha descripcion_articulos()
{
    using namespace controles;
    DescripcionFicha d;
    d.nombre = QStringLiteral("frmArticulosPrueba");
    d.titulo = QStringLiteral("Artículos");
    d.palabras = {"Articulos", "artículo ", "del ", "un ", "el ", "mostrado ", "primer ", "ultimo ", "nuevo ", "Referencia"};
    d.mensaje_modificado = QStringLiteral("El artículo actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    d.paginas = {QStringLiteral("&General"), QStringLiteral("&Estadísticas")};
    d.paginas_registro = 1;
    d.marcos = {{0, QString()}};

    ControlFicha referencia = texto(0, "Referencia", "Referencia:", 13, Posicion{});
    referencia.al_salir = AlSalir::Codigo;
    ControlFicha familia = lista("comFamilia", "Familia", "Familia:", {}, 0, -1, en(0, 0, 0, 0));
    // The entries come from this table, which is why the fixed entry list passed above is empty;
    // comUnidad below does the opposite.
    familia.tabla = QStringLiteral("Familias");
    ControlFicha medida = campo(5, "Medida", "Medida:", ClaseCampo::Numero, 8, en(0, 0, 2, 1));
    // The link is by control name, so it must match the name given to the check box in the list
    // below.
    medida.activo_con = QStringLiteral("chkBascula");
    ControlFicha minimo = campo(7, "Stock Minimo", "Stock Mínimo:", ClaseCampo::Numero, 8, en(0, 0, 3, 1));
    // The rule itself shows the message and takes the focus back; returning false reports the
    // refusal. It runs after the number has been put into display form, so it sees "-1.500" for a
    // typed "-1500". Looking only at the leading sign works for both forms and lets an empty field
    // pass.
    minimo.regla_salida = [](FicheroMaestro& v, int indice) {
        if (v.texto(indice).startsWith(QLatin1Char('-'))) {
            informa(QStringLiteral("El stock mínimo no puede ser negativo."), v.descripcion().titulo);
            v.bdCampo(indice)->setFocus();
            return false;
        }
        return true;
    };
    d.controles = {referencia,
                   texto(1, "Descripcion", "Descripción:", 40, Posicion{-1, 0, 0, 1}),
                   familia,
                   lista("comUnidad", "Unidad Medida", "Unidad:",
                         {{QStringLiteral("Unidades"), QStringLiteral("UD")}, {QStringLiteral("Kilos"), QStringLiteral("KG")}},
                         0, -1, en(0, 0, 0, 1)),
                   casilla("chkCompuesto", "Compuesto", "Artículo compuesto", fila_entera(0, 0, 1)),
                   casilla("chkBascula", "Articulo Bascula", "Artículo de báscula", en(0, 0, 2, 0)),
                   medida,
                   campo(6, "PVP 1", "P.V.P.:", ClaseCampo::Importe, 14, en(0, 0, 3, 0)),
                   minimo,
                   campo(8, "Fecha Alta", "Alta:", ClaseCampo::Fecha, 10, en(0, 0, 4, 0)),
                   campo(9, "Fecha Caducidad", "Caducidad:", ClaseCampo::Fecha, 10, en(0, 0, 4, 1))};

    // Returning no value lets the save go on; a Rechazo carries the message and the index of the
    // field that gets the focus, here the expiry date.
    d.antes_de_guardar = [](const FicheroMaestro& v) -> std::optional<Rechazo> {
        const QVariant alta = v.valor(*v.descripcion().control(8));
        const QVariant caducidad = v.valor(*v.descripcion().control(9));
        // Both dates must be valid before they are compared, because an invalid QDate sorts before
        // any real one and a missing expiry would count as too early. Equal dates pass.
        if (alta.toDate().isValid() && caducidad.toDate().isValid() && caducidad.toDate() < alta.toDate())
            return Rechazo{QStringLiteral("La caducidad es anterior al alta."), 9};
        return std::nullopt;
    };
    // Replaces all the rows of the article instead of working out differences. It must write
    // through the connection it is given, since that is the one holding the save's transaction;
    // rows written through another would not be undone with it.
    d.filas_hijas = [](FicheroMaestro&, QSqlDatabase db, const QVariant& codigo, bool nuevo) {
        hijas().codigos << codigo;
        hijas().nuevos << nuevo;
        Escritor barras(db, TablaBarras);
        barras.borra({{QStringLiteral("Articulo"), codigo}});
        int linea = 0;
        for (const QString& b : hijas().barras) {
            // At this point the old rows are deleted and the earlier barcodes inserted, so only a
            // rollback by the caller can bring the previous rows back.
            if (b == CodigoQueFalla)
                throw ErrorTPV(3022, QStringLiteral("Código de barras repetido"));
            barras.inserta(QVariantMap{{"Articulo", codigo}, {"Linea", ++linea}, {"Codigo Barras", b}});
        }
        // Called while the transaction is still open, which lets a test try a write from another
        // connection in the middle of a save.
        if (hijas().durante)
            hijas().durante();
    };
    // Gives a value that changes when the stored rows change, for instance ["1:111", "2:222"]. The
    // save relies on it to notice rows altered by another instance. The fixed order keeps
    // unchanged rows from looking different.
    d.huella_hijas = [](QSqlDatabase db, const QVariant& codigo) -> QVariant {
        QStringList r;
        QSqlQuery q = ejecuta(db, QStringLiteral("SELECT \"Linea\", \"Codigo Barras\" FROM \"Articulos por Codigos de Barras\" "
                                                 "WHERE \"Articulo\" = ? ORDER BY \"Linea\""),
                              {codigo});
        while (q.next())
            r << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        return r;
    };
    return d;
}

class Descripcion : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        hijas() = {};
        // The function runs at each opening, so every window gets a description of its own.
        registra_ventana(QStringLiteral("frmArticulosPrueba"), [] { return new FicheroMaestro(descripcion_articulos()); });
    }
    void TearDown() override
    {
        FichaPrueba::TearDown();
        quita_ventana(QStringLiteral("frmArticulosPrueba"));
    }
    // The two named values are inserted last and so replace any equal keys in `otros`.
    void articulo(const char* referencia, const char* descripcion, const QVariantMap& otros = {})
    {
        QVariantMap v = otros;
        v.insert(QStringLiteral("Referencia"), QString::fromUtf8(referencia));
        v.insert(QStringLiteral("Descripcion"), QString::fromUtf8(descripcion));
        inserta(QStringLiteral("Articulos"), v);
    }
    FicheroMaestro* ventana() { return abre(QStringLiteral("frmArticulosPrueba")); }
    // Reads the database, not the window, so it shows what was really saved. The column name is
    // put into the text because SQL cannot bind identifiers, and quoted because some contain
    // spaces. The result is null when the article does not exist.
    QVariant guardado(const char* campo, const char* referencia = "A1")
    {
        return valor_unico(base_datos(), QStringLiteral("SELECT \"%1\" FROM \"Articulos\" WHERE \"Referencia\" = ?")
                                             .arg(QString::fromUtf8(campo)),
                           {QString::fromUtf8(referencia)});
    }
    QStringList barras(const char* referencia = "A1")
    {
        QStringList r;
        QSqlQuery q = ejecuta(base_datos(),
                              QStringLiteral("SELECT \"Codigo Barras\" FROM \"Articulos por Codigos de Barras\" "
                                             "WHERE \"Articulo\" = ? ORDER BY \"Linea\""),
                              {QString::fromUtf8(referencia)});
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
};

TEST_F(Descripcion, CheckBoxesShowAndStoreTheirFieldAndMarkTheRecord)
{
    articulo("A1", "Lote", {{"Compuesto", true}});
    FicheroMaestro* v = ventana();
    QCheckBox* compuesto = v->casilla(QStringLiteral("chkCompuesto"));
    ASSERT_NE(compuesto, nullptr);
    EXPECT_EQ(compuesto->text(), QStringLiteral("Artículo compuesto"));
    EXPECT_TRUE(compuesto->isChecked());
    EXPECT_FALSE(v->Modificado());
    compuesto->click();
    EXPECT_TRUE(v->Modificado());
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(guardado("Compuesto").toInt(), 0);
    EXPECT_FALSE(compuesto->isChecked());
    // Disabled with the record's controls; a new record starts unticked.
    v->inhabilita_todo();
    EXPECT_FALSE(compuesto->isEnabled());
    v->habilita_todo();
    // The save above stored the box unticked, so this click ticks it and the cancel has to bring
    // back the stored state.
    compuesto->click();
    v->cancela_registro();
    EXPECT_FALSE(compuesto->isChecked());
    v->nuevo_registro();
    EXPECT_FALSE(compuesto->isChecked());
}

TEST_F(Descripcion, AFieldThatFollowsACheckBoxIsEnabledOnlyWhileItIsTicked)
{
    articulo("A1", "Queso", {{"Articulo Bascula", true}, {"Medida", 1.5}});
    articulo("A2", "Pan", {{"Articulo Bascula", false}});
    FicheroMaestro* v = ventana();
    v->mueve_primero();
    QCheckBox* bascula = v->casilla(QStringLiteral("chkBascula"));
    EXPECT_TRUE(v->bdCampo(5)->isEnabled());
    EXPECT_EQ(v->texto(5), QStringLiteral("1,5"));
    // Unticked by the operator: emptied, disabled, and stored so.
    bascula->click();
    EXPECT_FALSE(v->bdCampo(5)->isEnabled());
    EXPECT_EQ(v->texto(5), QString());
    ASSERT_TRUE(v->guarda_registro());
    // A null also converts to 0, so this holds whether the emptied field is stored as null or as
    // zero.
    EXPECT_EQ(guardado("Medida").toDouble(), 0.0);
    // Shown from another record, and after enabling everything, it follows the stored box.
    v->mueve_siguiente();
    EXPECT_FALSE(v->bdCampo(5)->isEnabled());
    // Enabling everything must not override the link: A2 is stored with the box unticked, so its
    // field stays disabled.
    v->habilita_todo();
    EXPECT_FALSE(v->bdCampo(5)->isEnabled());
    bascula->click();
    EXPECT_TRUE(v->bdCampo(5)->isEnabled());
}

TEST_F(Descripcion, ListsFromATableInNameOrderAndFromAFixedList)
{
    // The codes run against the alphabet, Bebidas being 2 and Zumos 1, so the order checked below
    // can only come from the names.
    inserta_parte(QStringLiteral("Familias"), 2, QStringLiteral("Bebidas"));
    inserta_parte(QStringLiteral("Familias"), 1, QStringLiteral("Zumos"));
    articulo("A1", "Agua", {{"Familia", 2}, {"Unidad Medida", "KG"}});
    FicheroMaestro* v = ventana();
    QComboBox* familia = v->lista(QStringLiteral("comFamilia"));
    QComboBox* unidad = v->lista(QStringLiteral("comUnidad"));
    ASSERT_EQ(familia->count(), 2);
    EXPECT_EQ(familia->itemText(0), QStringLiteral("Bebidas"));
    EXPECT_EQ(familia->itemText(1), QStringLiteral("Zumos"));
    EXPECT_EQ(familia->currentText(), QStringLiteral("Bebidas"));
    EXPECT_EQ(unidad->currentText(), QStringLiteral("Kilos"));

    // A choice made, also by the program, is what is stored.
    familia->setCurrentIndex(1);
    // QComboBox sends no activated signal for setCurrentIndex, so the window has to notice the
    // change of index itself.
    EXPECT_TRUE(v->Modificado());
    unidad->setCurrentIndex(0);
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(guardado("Familia").toInt(), 1);
    EXPECT_EQ(guardado("Unidad Medida").toString(), QStringLiteral("UD"));

    // A family added meanwhile is in the list after a refresh; one that is gone shows no entry
    // and is written back as it was.
    inserta_parte(QStringLiteral("Familias"), 3, QStringLiteral("Aceites"));
    // No family has code 9, so after the refresh below the list has nothing to select, yet the
    // later save must keep the 9.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Familia\" = 9"));
    pulsa(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(familia->count(), 3);
    EXPECT_EQ(familia->itemText(0), QStringLiteral("Aceites"));
    EXPECT_EQ(familia->currentIndex(), -1);
    escribe(v, 1, QStringLiteral("Agua mineral"));
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(guardado("Familia").toInt(), 9);
}

TEST_F(Descripcion, AFieldsOwnRuleOnLeavingKeepsTheFocusWhenItRefuses)
{
    articulo("A1", "Agua");
    FicheroMaestro* v = ventana();
    escribe(v, 7, QStringLiteral("-1500"));
    tab();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("El stock mínimo no puede ser negativo.")});
    EXPECT_EQ(g().ultimo()->titulo, QStringLiteral("Artículos"));
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(7));
    // The fixed action of the field ran first: the number is in display form.
    EXPECT_EQ(v->texto(7), QStringLiteral("-1.500"));
    escribe(v, 7, QStringLiteral("2,5"));
    tab();
    // The messages add up over the test, so a count still at 1 means that "2,5" raised none.
    EXPECT_EQ(g().mostrados.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(8));
    // A window change is no leaving of the field.
    escribe(v, 7, QStringLiteral("-1"));
    // The rule would refuse "-1" if it ran, so the unchanged count of messages shows that this
    // focus reason skips it.
    v->bdCampo(8)->setFocus(Qt::ActiveWindowFocusReason);
    procesa();
    EXPECT_EQ(g().mostrados.size(), 1);
}

TEST_F(Descripcion, ACheckBeforeSavingRefusesWithItsMessageAndTheInputStays)
{
    articulo("A1", "Leche");
    FicheroMaestro* v = ventana();
    escribe(v, 8, QStringLiteral("10-05-2024"));
    escribe(v, 9, QStringLiteral("01-05-2024"));
    // Typed last so that the focus is away from the expiry field; finding it there afterwards
    // shows that the refusal moved it.
    escribe(v, 1, QStringLiteral("Leche fresca"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("La caducidad es anterior al alta.")});
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(9));
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(v->texto(1), QStringLiteral("Leche fresca"));
    EXPECT_EQ(guardado("Descripcion").toString(), QStringLiteral("Leche"));
    EXPECT_TRUE(hijas().codigos.isEmpty());  // nothing was written, child rows neither

    // The save question stops too: the window stays open with what was typed.
    g().responde(Respuesta::Si);
    // True means that the caller must not go on closing: the answer was to save, but the save was
    // refused.
    EXPECT_TRUE(v->pregunta_guardar());
    EXPECT_TRUE(v->hay_cambios());

    escribe(v, 9, QStringLiteral("01-06-2024"));
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(guardado("Descripcion").toString(), QStringLiteral("Leche fresca"));
    EXPECT_FALSE(v->hay_cambios());
}

TEST_F(Descripcion, ChildRowsAreWrittenInTheSaveTransactionAndAFailureUndoesTheWholeSave)
{
    articulo("A1", "Agua");
    FicheroMaestro* v = ventana();
    hijas().barras = {QStringLiteral("111"), QStringLiteral("222")};
    escribe(v, 1, QStringLiteral("Agua con gas"));
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(barras(), (QStringList{"111", "222"}));
    EXPECT_EQ(hijas().codigos, QVariantList{QStringLiteral("A1")});
    EXPECT_EQ(hijas().nuevos, QList<bool>{false});

    // A child row that fails: reported, the record and its rows as they were, the input stays.
    hijas().barras = {QStringLiteral("333"), CodigoQueFalla};
    escribe(v, 1, QStringLiteral("Agua sin gas"));
    EXPECT_FALSE(v->guarda_registro());
    ASSERT_EQ(g().textos().size(), 1);
    EXPECT_TRUE(g().textos().at(0).startsWith(QStringLiteral("Se ha producido el error nº 3022.")));
    EXPECT_EQ(guardado("Descripcion").toString(), QStringLiteral("Agua con gas"));
    // The hook had already deleted these rows and inserted "333" when it threw, so finding them
    // again proves the rollback.
    EXPECT_EQ(barras(), (QStringList{"111", "222"}));
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(v->texto(1), QStringLiteral("Agua sin gas"));
    EXPECT_FALSE(en_transaccion(base_datos()));

    // A new record: its rows under its code; a failure leaves no record behind.
    v->cancela_registro();
    v->nuevo_registro();
    escribe(v, 0, QStringLiteral("B7"));
    escribe(v, 1, QStringLiteral("Zumo"));
    // The failing barcode is still in the list from the step before, so the new record fails too.
    // The window stays in adding mode with its input, and the next save needs only a good list.
    EXPECT_FALSE(v->guarda_registro());
    EXPECT_TRUE(guardado("Referencia", "B7").isNull());
    EXPECT_TRUE(v->Anadiendo());
    hijas().barras = {QStringLiteral("777")};
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(barras("B7"), QStringList{"777"});
    EXPECT_EQ(hijas().nuevos.last(), true);
    EXPECT_EQ(v->texto(0), QStringLiteral("B7"));
}

TEST_F(Descripcion, ChildRowsChangedByAnotherInstanceAreNotWrittenOverAndTheSaveHoldsTheFile)
{
    articulo("A1", "Agua");
    inserta(TablaBarras, {{"Articulo", "A1"}, {"Linea", 1}, {"Codigo Barras", "111"}});
    FicheroMaestro* v = ventana();
    ConexionPrivada otra(carpeta.fichero(QStringLiteral("01.MDB")));
    // Written after the window has read its record, so the stored rows no longer match what it
    // saw. Saving with only "111" would delete this row.
    Escritor(otra.db(), TablaBarras).inserta(QVariantMap{{"Articulo", "A1"}, {"Linea", 2}, {"Codigo Barras", "222"}});
    hijas().barras = {QStringLiteral("111")};
    escribe(v, 1, QStringLiteral("Agua con gas"));
    g().responde(Respuesta::No);
    EXPECT_FALSE(v->guarda_registro());
    ASSERT_EQ(g().textos().size(), 1);
    EXPECT_TRUE(g().textos().at(0).startsWith(QStringLiteral("El registro ha sido modificado por otro usuario")));
    EXPECT_TRUE(hijas().codigos.isEmpty());
    EXPECT_EQ(barras(), (QStringList{"111", "222"}));
    EXPECT_EQ(guardado("Descripcion").toString(), QStringLiteral("Agua"));

    // Shown again, the save goes; while it runs no other instance can write to the file.
    g().responde(Respuesta::Si);
    // Answering yes shows the record again but saves nothing, hence the false result; the
    // description has to be typed once more before the next save.
    EXPECT_FALSE(v->guarda_registro());
    // Without a wait, SQLite reports the lock at once. The save holding it runs in this same
    // thread, so waiting could not free it.
    ejecuta(otra.db(), QStringLiteral("PRAGMA busy_timeout = 0"));
    bool bloqueada = false;
    // Captures locals by reference but is kept in the shared object, so it must not be run after
    // this test ends; SetUp drops it before the next one.
    hijas().durante = [&] {
        try {
            Escritor(otra.db(), TablaBarras).inserta(QVariantMap{{"Articulo", "A1"}, {"Linea", 9}, {"Codigo Barras", "999"}});
        } catch (const ErrorTPV&) {
            bloqueada = true;
        }
    };
    hijas().barras = {QStringLiteral("111"), QStringLiteral("222"), QStringLiteral("333")};
    escribe(v, 1, QStringLiteral("Agua con gas"));
    EXPECT_TRUE(v->guarda_registro());
    EXPECT_TRUE(bloqueada);
    EXPECT_EQ(barras(), (QStringList{"111", "222", "333"}));
    EXPECT_EQ(guardado("Descripcion").toString(), QStringLiteral("Agua con gas"));
    // Two conflict messages, one for each refused save; the last save added none.
    EXPECT_EQ(g().textos().size(), 2);
}

TEST_F(Descripcion, AnAmountInASinglePrecisionColumnKeepsItsCents)
{
    articulo("A1", "Agua");
    FicheroMaestro* v = ventana();
    escribe(v, 6, QStringLiteral("123456,78"));
    tab();
    EXPECT_EQ(v->texto(6), QStringLiteral("123456,78"));
    ASSERT_TRUE(v->guarda_registro());
    // A 32-bit float would turn 123456.78 into 123456.78125, which this comparison in double
    // precision rejects.
    EXPECT_DOUBLE_EQ(guardado("PVP 1").toDouble(), 123456.78);
    EXPECT_EQ(v->texto(6), QStringLiteral("123456,78"));
}

TEST_F(Descripcion, EveryRecordWindowIsARecordWindowForTheShellWithItsPropertiesOverIt)
{
    articulo("A1", "Agua");
    FicheroMaestro* v = ventana();
    frmEmpresas empresa;
    // The casts give both elements the one type that the braced list needs.
    for (QWidget* w : {static_cast<QWidget*>(v), static_cast<QWidget*>(&empresa)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        VentanaFicha* f = como_ficha(w);
        ASSERT_NE(f, nullptr);
        // Each value is set on one side and read on the other, through the Qt property and through
        // the interface, to show that both reach the same state.
        w->setProperty("AltaRapida", QStringLiteral("12"));
        EXPECT_EQ(f->AltaRapida(), QStringLiteral("12"));
        f->setCodigoBusqueda(QStringLiteral("7"));
        EXPECT_EQ(w->property("CodigoBusqueda").toString(), QStringLiteral("7"));
        f->setCreandoAlta(5);
        EXPECT_EQ(w->property("CreandoAlta").toInt(), 5);
        // Put back to empty because `v` is used again below as an ordinary window.
        w->setProperty("AltaRapida", QString());
        f->setCodigoBusqueda(QString());
        f->setCreandoAlta(0);
    }
    EXPECT_EQ(como_ficha(principal.get()), nullptr);
    VentanaFicha* f = como_ficha(v);
    EXPECT_FALSE(f->hay_cambios());
    EXPECT_FALSE(f->pregunta_guardar());  // nothing to ask
    escribe(v, 1, QStringLiteral("Agua con gas"));
    EXPECT_TRUE(f->hay_cambios());
    g().responde(Respuesta::Cancelar);
    // The result tells whether closing must stop: true after Cancel, false once the answer is yes
    // and the save succeeds.
    EXPECT_TRUE(f->pregunta_guardar());
    g().responde(Respuesta::Si);
    EXPECT_FALSE(f->pregunta_guardar());
    EXPECT_EQ(guardado("Descripcion").toString(), QStringLiteral("Agua con gas"));
}

}  // namespace

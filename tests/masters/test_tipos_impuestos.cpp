// The tax-type window: its words and messages, the rate captions from the settings, the rates
// as they are left and stored, deletion refused for tax type 1 and for a tax type that articles
// use (saying how many), duplication, and the articles page waiting for its list.

#include "support/ficha_prueba.h"

#include "base/ajustes.h"
#include "masters/tipos_impuestos.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

using namespace tpv;
using namespace tpv::prueba;

namespace {

const QString Titulo = QStringLiteral("Tipos de Impuestos");

// Fills the new record of a tax-type window with valid data (the code proposed stays).
void rellena_tipo_impuesto(FicheroMaestro* v)
{
    // Fields are addressed by position: 1 is the name, 2 the IVA and 3 the recargo, while 0 is the
    // code, left as proposed.
    v->pon_texto(1, QStringLiteral("General"));
    v->pon_texto(2, QStringLiteral("21"));
    // The rate goes in as a user types it, with a decimal comma.
    v->pon_texto(3, QStringLiteral("5,2"));
    v->pon_texto(4, QStringLiteral("Tipo general"));
}

// The helpers write rows straight into the tables, so each test prepares its data first and then
// opens the window, which reads what is already there.
class TiposImpuestos : public FichaPrueba {
protected:
    FicheroMaestro* ventana() { return abre(QStringLiteral("frmTiposImpuestos")); }
    // A test that passes no rates relies on these defaults: the first one expects them on screen
    // as "21" and "5,2".
    void tipo(int codigo, const char* nombre, double iva = 21, double recargo = 5.2)
    {
        inserta_parte(QStringLiteral("Tipos de Impuestos"), codigo, QString::fromUtf8(nombre),
                      {{QStringLiteral("IVA"), iva}, {QStringLiteral("Recargo"), recargo}});
    }
    // The references are consecutive numbers starting at desde, so articulos(2, 3, 100) gives 100,
    // 101 and 102 to type 2. Calls within one test need ranges that don't overlap, or references
    // would repeat.
    void articulos(int tipoImpuesto, int cuantos, int desde)
    {
        for (int k = 0; k < cuantos; ++k)
            inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QString::number(desde + k)},
                                                  {QStringLiteral("Descripcion"), QStringLiteral("Artículo")},
                                                  {QStringLiteral("Tipo Impuesto"), tipoImpuesto}});
    }
};

TEST_F(TiposImpuestos, ANewTaxTypeIsStoredWithItsRatesAndTheRatesShowAsTheyAreLeft)
{
    tipo(1, "General");
    FicheroMaestro* v = ventana();
    EXPECT_EQ(v->windowTitle(), Titulo);
    EXPECT_EQ(v->MensajeModificado(),
              QStringLiteral("El tipo de impuesto actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
    EXPECT_EQ(v->MensajeGuardar(), QStringLiteral("¿Guardar los datos del tipo de impuesto actual?"));
    EXPECT_EQ(v->pista_boton(QStringLiteral("añadir")), QStringLiteral("Permite añadir un tipo de impuesto nuevo."));
    EXPECT_EQ(v->texto(2), "21");
    EXPECT_EQ(v->texto(3), "5,2");

    // With type 1 stored, the new record proposes code 2. Its rates start empty, not as 0, and
    // take nothing from the record shown before.
    pulsa(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(v->texto(0), "2");
    EXPECT_EQ(v->texto(2), "");
    EXPECT_EQ(v->texto(3), "");
    // Without a name nothing is stored.
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Nombre. Campo a rellenar obligatorio.")});
    // After the refusal the focus is on the field that has to be filled in.
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));

    escribe(v, 1, QStringLiteral("Reducido"));
    // Left, the IVA shows in the display form; the recargo keeps what was typed until shown again.
    escribe(v, 2, QStringLiteral("10,00"));
    escribe(v, 3, QStringLiteral("1,40"));
    // Leaving the recargo doesn't reformat it; "1,40" becomes "1,4" only once the save shows the
    // record again.
    tab();
    EXPECT_EQ(v->texto(2), "10");
    EXPECT_EQ(v->texto(3), "1,40");
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->texto(3), "1,4");
    const QVariantMap r = fila(QStringLiteral("Tipos de Impuestos"), 2);
    EXPECT_EQ(r.value("Nombre").toString(), "Reducido");
    // Compared as floats because 1.4 has no exact binary form; an exact comparison could fail on
    // rounding alone.
    EXPECT_FLOAT_EQ(r.value("IVA").toFloat(), 10.0f);
    EXPECT_FLOAT_EQ(r.value("Recargo").toFloat(), 1.4f);

    // Empty rates are stored as 0; a typed 7,5 stays 7,5.
    pulsa(Qt::Key_D, Qt::ControlModifier);
    escribe(v, 1, QStringLiteral("Exento"));
    escribe(v, 2, QStringLiteral("7,5"));
    tab();
    EXPECT_EQ(v->texto(2), "7,5");
    // The two empty rates get there differently: the IVA is typed and then cleared, the recargo is
    // never touched. Both must reach the table as 0.
    escribe(v, 2, QString());
    tab();
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(fila(QStringLiteral("Tipos de Impuestos"), 3).value("IVA").toDouble(), 0.0);
    EXPECT_EQ(fila(QStringLiteral("Tipos de Impuestos"), 3).value("Recargo").toDouble(), 0.0);
    // The messages are not cleared during this test, so the one counted is the missing name from
    // the first attempt; neither successful save adds another.
    EXPECT_EQ(g().mostrados.size(), 1);
}

TEST_F(TiposImpuestos, TheRateCaptionsFollowTheSettings)
{
    // Empty settings and the pair IVA/RE both give the standard captions. Other words are shown as
    // written with a colon added, so IGIC becomes "IGIC:".
    const struct {
        const char* impuesto1;
        const char* impuesto2;
        const char* iva;
        const char* recargo;
    } casos[] = {
        {"", "", "I.V.A:", "Recargo Equivalencia:"},
        {"IVA", "RE", "I.V.A:", "Recargo Equivalencia:"},
        {"IGIC", "AIEM", "IGIC:", "AIEM:"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.impuesto1);
        escribe_ajuste(ajuste::TextoImpuesto1, QString::fromUtf8(c.impuesto1));
        escribe_ajuste(ajuste::TextoImpuesto2, QString::fromUtf8(c.impuesto2));
        FicheroMaestro* v = ventana();
        EXPECT_EQ(v->etiCampo(2)->text(), QString::fromUtf8(c.iva));
        EXPECT_EQ(v->etiCampo(3)->text(), QString::fromUtf8(c.recargo));
        // Closing the window and letting the events run makes the next pass open it under its own
        // settings.
        v->salir();
        procesa();
    }
}

TEST_F(TiposImpuestos, DeletionRefusesTaxTypeOneAndATaxTypeArticlesUse)
{
    // Type 0 is there to show that the refusal by code concerns 1 alone and not low codes in
    // general.
    tipo(0, "Cero");
    tipo(1, "General");
    tipo(2, "Reducido");
    tipo(3, "Superreducido");
    tipo(4, "Sin usar");
    // Three articles for type 2 and one for type 3 bring out the plural and the singular message.
    // Type 1 has none, so only its code can explain its refusal.
    articulos(2, 3, 100);
    articulos(3, 1, 200);
    FicheroMaestro* v = ventana();

    const struct {
        int codigo;
        const char* mensaje;
    } refusals[] = {
        {1, "Imposible eliminar el tipo de impuesto con este código."},
        {2, "Imposible eliminar el tipo de impuesto: lo usan 3 artículos."},
        {3, "Imposible eliminar el tipo de impuesto: lo usa 1 artículo."},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.codigo);
        // Starting from an empty list, the comparison below also proves that no confirmation was
        // asked before the refusal.
        g().mostrados.clear();
        // The answer to the search has to be prepared before the search runs.
        busqueda(QString::number(c.codigo), {});
        v->busca_registro();
        // Stops here if the search landed elsewhere, since the deletion would then act on another
        // record.
        ASSERT_EQ(v->texto(0), QString::number(c.codigo));
        pulsa(Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(g().textos(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(g().ultimo()->titulo, Titulo);
        EXPECT_EQ(g().ultimo()->icono, Icono::Informacion);
        EXPECT_FALSE(fila(QStringLiteral("Tipos de Impuestos"), c.codigo).isEmpty());
    }

    // One no article uses, 0 among them, goes after the question.
    for (int codigo : {4, 0}) {
        g().mostrados.clear();
        busqueda(QString::number(codigo), {});
        v->busca_registro();
        // The Yes is queued before the key that raises the question.
        g().responde(Respuesta::Si);
        pulsa(Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Confirma la eliminación del tipo de impuesto \n") +
                                                   QString::number(codigo) + QStringLiteral(" - ") +
                                                   (codigo == 4 ? QStringLiteral("Sin usar") : QStringLiteral("Cero"))});
        EXPECT_TRUE(fila(QStringLiteral("Tipos de Impuestos"), codigo).isEmpty());
    }
    // Five types were inserted and two deleted, which leaves 1, 2 and 3.
    EXPECT_EQ(filas(QStringLiteral("Tipos de Impuestos")), 3);
}

TEST_F(TiposImpuestos, DuplicateKeepsTwoDigitsAndRefusesATakenCodeInNameOrder)
{
    tipo(1, "General");
    // Rates unlike the defaults show which record was copied: the duplicate must have 10, not the
    // 21 of type 1.
    tipo(2, "Reducido", 10, 1.4);
    FicheroMaestro* v = ventana();
    // Answers are used in order: "1a" is rejected as not numeric, then "123" is cut to two digits
    // and stored as 12.
    g().escribe(QStringLiteral("1a"));
    g().escribe(QStringLiteral("123"));
    v->duplica_registro();
    EXPECT_EQ(g().mostrados.at(0).texto, QStringLiteral("Introduzca el código del nuevo tipo de impuesto "));
    EXPECT_EQ(g().mostrados.at(0).inicial, "3");
    EXPECT_EQ(g().mostrados.at(1).texto, QStringLiteral("Solo se permiten códigos numéricos"));
    EXPECT_EQ(v->texto(0), "12");
    EXPECT_FLOAT_EQ(fila(QStringLiteral("Tipos de Impuestos"), 12).value("IVA").toFloat(), 10.0f);

    pulsa(Qt::Key_R, Qt::ControlModifier);
    g().mostrados.clear();
    g().escribe(QStringLiteral("1"));
    v->duplica_registro();
    // Only the refusal is expected here; the prompt for the code appears in mostrados, as seen
    // above, but not among these texts.
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Ya existe un tipo de impuesto con ese código.")});
    // Types 1, 2 and 12: the refused duplicate added no row.
    EXPECT_EQ(filas(QStringLiteral("Tipos de Impuestos")), 3);
}

TEST_F(TiposImpuestos, TheArticlesPageListsTheArticlesOfTheTypeShown)
{
    tipo(1, "General");
    tipo(2, "Reducido");
    articulos(2, 3, 100);
    // Articles of another type make the filter visible: five exist and three must be listed.
    articulos(1, 2, 200);
    FicheroMaestro* v = ventana();  // on the last type, 2
    QTabWidget* t = v->tabFichero();
    ASSERT_EQ(t->count(), 4);
    // The ampersand marks the letter that works as the tab's keyboard shortcut.
    EXPECT_EQ(t->tabText(1), QStringLiteral("Artí&culos"));
    EXPECT_TRUE(t->isTabEnabled(1));
    auto* lista = v->findChild<QTreeView*>(QStringLiteral("lvArticulos"));
    ASSERT_NE(lista, nullptr);
    ASSERT_NE(v->findChild<QToolBar*>(QStringLiteral("toolArticulos")), nullptr);
    // Finding the list by name only proves it is somewhere in the window; this ties it to the page
    // at index 1.
    EXPECT_TRUE(t->widget(1)->isAncestorOf(lista));
    t->setCurrentIndex(1);
    // F5 is pressed with the articles page already current, and the rows are read after it.
    pulsa(Qt::Key_F5);
    QStringList referencias;
    for (int f = 0; f < lista->model()->rowCount(); ++f)
        referencias << lista->model()->index(f, 0).data().toString();
    // Comparing whole lists checks the order of the references as well as their presence.
    EXPECT_EQ(referencias, (QStringList{"100", "101", "102"}));
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(TiposImpuestos, FillingANewRecordGivesOneThatSaves)
{
    // No type exists yet, so the proposed code is 1, which is the row read back at the end.
    FicheroMaestro* v = ventana();
    pulsa(Qt::Key_D, Qt::ControlModifier);
    rellena_tipo_impuesto(v);
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(g().mostrados.isEmpty());
    EXPECT_EQ(fila(QStringLiteral("Tipos de Impuestos"), 1).value("Nombre").toString(), "General");
}

}  // namespace

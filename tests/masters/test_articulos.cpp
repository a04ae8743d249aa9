// The article window: a new article with its defaults and the proposals of the next code, the
// required fields, the prices in the main currency with the other currency beside them, the
// first price with its tax and back, the price adjustment, the short description that follows
// the description until typed by hand, the barcode of the code, deletion taking the article's
// sizes, components and extra barcodes with it after telling the documents and composites that
// name it, and the article's own windows opened by name.

#include "support/ficha_prueba.h"
#include "support/lee_barras.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "masters/articulos.h"
#include "masters/moneda_secundaria.h"
#include "base/ajustes.h"
#include "masters/rejillas_articulos.h"
#include "rules/maestros/verificador.h"
#include "rules/numeros/conversiones.h"
#include "shell/contrasenas.h"
#include "shell/pregunta_contrasena.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Fixture shared by the tests below. Its helpers put rows into the tables and read them back
// directly, without the window, so a test can compare what the window shows with what was really
// stored.
class Articulos : public FichaPrueba {
protected:
    // Every expected amount below rests on this set-up: tax type 1 at 16 % makes 100 into 116,00
    // and 58 into 50,00, and two decimals for quantities make a stock of 12,5 read 12,50. Changing
    // a value here breaks tests far from it.
    void SetUp() override
    {
        FichaPrueba::SetUp();
        euros_y_pesetas();
        vp().DecimalesCantidades = 2;
        inserta_parte(QStringLiteral("Tipos de Impuestos"), 1, QStringLiteral("General"), {{QStringLiteral("IVA"), 16}});
    }
    // With no members given, the window opens on the last article, so tests with A1 and A2 start
    // on A2; "CodigoBusqueda" opens it on a chosen one. The check does not stop the test: a failed
    // open still hands null back to the caller.
    frmArticulos* ventana(const Miembros& m = {})
    {
        auto* v = qobject_cast<frmArticulos*>(abre(QStringLiteral("frmArticulos"), m));
        EXPECT_NE(v, nullptr);
        return v;
    }
    static void articulo(const QString& referencia, const QString& descripcion, const QVariantMap& otros = {})
    {
        // The two named arguments are inserted after the copy, so they win over a "Referencia" or
        // "Descripcion" that also comes in the map.
        QVariantMap m = otros;
        m.insert(QStringLiteral("Referencia"), referencia);
        m.insert(QStringLiteral("Descripcion"), descripcion);
        inserta(QStringLiteral("Articulos"), m);
    }
    // Reads one stored column of an article. The column name goes into the SQL text because an
    // identifier cannot be bound, quoted because names such as "PVP 1" hold a space; the code
    // itself is bound. The result is an invalid QVariant when the article has no row, which the
    // deletion tests use as proof that it is gone.
    static QVariant campo(const QString& referencia, const char* nombre)
    {
        return valor_unico(base_datos(),
                           QStringLiteral("SELECT \"%1\" FROM Articulos WHERE Referencia = ?").arg(QString::fromUtf8(nombre)),
                           {referencia});
    }
    // The next password question is answered with that text.
    void contrasena(const QString& texto)
    {
        // The handler has to be registered before the key press that raises the question, since
        // the modal dialog blocks until it is answered.
        g().en_modal([texto](QDialog& d) {
            auto* p = qobject_cast<frmPreguntaContrasena*>(&d);
            // A dialog of another kind is rejected here, so an unexpected question makes the test
            // fail on its checks instead of crashing on a null pointer.
            if (!p)
                return int(QDialog::Rejected);
            p->texRespuesta()->setText(texto);
            // The answer goes through the dialog's own button, after the text is in place, so the
            // dialog handles it as it would a user's.
            p->btnAceptar()->click();
            return int(QDialog::Accepted);
        });
    }
    // Gives null both when no subwindow is active and when the active one does not hold a master
    // window, so callers must check before using it.
    FicheroMaestro* activa() const
    {
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        return s ? qobject_cast<FicheroMaestro*>(s->widget()) : nullptr;
    }
    // Counts rows by their "Articulo" column. In "Articulos Compuestos" that is the composite
    // owning the row; the component it lists is in "Referencia", so this does not count the
    // composites an article is part of.
    static int cuenta(const char* tabla, const QString& articulo)
    {
        return valor_unico(base_datos(), QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE Articulo = ?").arg(QString::fromUtf8(tabla)),
                           {articulo})
            .toInt();
    }
};

TEST_F(Articulos, ANewArticleStartsFromItsDefaultsAndIsStoredWithItsPrices)
{
    frmArticulos* v = ventana();
    EXPECT_EQ(v->windowTitle(), TituloArticulos);
    EXPECT_EQ(v->MensajeModificado(),
              QStringLiteral("El artículo actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
    EXPECT_EQ(v->MensajeGuardar(), QStringLiteral("¿Guardar los datos del articulo actual?"));
    EXPECT_EQ(v->pista_boton(QStringLiteral("eliminar")), QStringLiteral("Elimina el articulo mostrado actualmente."));
    EXPECT_EQ(v->comTipDocumentos()->itemText(9), QStringLiteral("Facturas de Compra"));
    EXPECT_EQ(v->comPVP()->currentText(), "PVP 1");

    pulsa(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(v->Anadiendo());
    // With no articles stored the proposed code is 1. The tax type also starts at 1, which the
    // fixture has created, so its name can be shown at once.
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(v->texto(3), "1");
    EXPECT_EQ(v->etiNombre(3)->text(), "General");
    EXPECT_EQ(v->texto(32), "0");
    EXPECT_EQ(v->texto(33), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_FALSE(v->casilla(QStringLiteral("chkCompuesto"))->isChecked());

    // Saving with the description empty must give exactly one message and leave the addition open,
    // so that what was typed is not lost.
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Descripción. Campo a rellenar obligatorio.")});
    EXPECT_TRUE(v->Anadiendo());

    escribe(v, 1, QStringLiteral("Tornillo de acero inoxidable M6 x 40"));
    // The short description follows while the long one is typed and is cut at 25 characters, here
    // in the middle of "inoxidable".
    EXPECT_EQ(v->texto(47), QStringLiteral("Tornillo de acero inoxida"));
    escribe(v, 8, QStringLiteral("12,5"));
    tab();
    EXPECT_EQ(v->texto(8), "12,50");
    escribe(v, 15, QStringLiteral("100"));
    tab();
    EXPECT_EQ(v->texto(15), "100,00");
    EXPECT_EQ(v->texto(CampoPvpIva), "116,00");
    escribe(v, 16, QStringLiteral("10"));
    tab();
    EXPECT_EQ(v->texto(16), "10,00");
    // The label beside the box shows the amount in pesetas, without decimals: 10 x 166,386 =
    // 1.663,86, rounded to 1.664.
    EXPECT_EQ(v->etiEuro(16)->text(), "1.664");
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(campo("1", "Descripcion").toString(), QStringLiteral("Tornillo de acero inoxidable M6 x 40"));
    EXPECT_EQ(campo("1", "Descripcion Corta").toString(), QStringLiteral("Tornillo de acero inoxida"));
    // The columns hold numbers, not the text of the boxes: "12,50" with its decimal comma must
    // come back as 12.5.
    EXPECT_DOUBLE_EQ(campo("1", "Stock").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(campo("1", "PVP 1").toDouble(), 100);
    EXPECT_DOUBLE_EQ(campo("1", "PVP 2").toDouble(), 10);
    EXPECT_EQ(campo("1", "Tipo Impuesto").toInt(), 1);
    // Once the article is stored its code can no longer be edited; the box was open only during
    // the addition.
    EXPECT_FALSE(v->bdCampo(0)->isEnabled());
    EXPECT_EQ(v->texto(16), "10,00");
    EXPECT_EQ(v->texto(CampoPvpIva), "116,00");
}

TEST_F(Articulos, ASecondArticleWindowOpensOffsetFromTheFirst)
{
    // Opened again, the article window stood just over the first one and hid it; at 1280 x 800,
    // as tall as the area, it had no room to step down and still did. The second steps down and
    // right by a title bar's height, shrunk by what does not fit, the first one's title bar in
    // sight.
    articulo(QStringLiteral("A1"), QStringLiteral("Tornillo"));
    // The large size leaves room for the step; the small one forces the second window to shrink.
    // Both must meet the same checks.
    for (const QSize pantalla : {QSize(1600, 1200), QSize(1280, 800)}) {
        SCOPED_TRACE(pantalla.width());
        principal->resize(pantalla);
        // The resize has to reach the MDI area before the windows open, because their place and
        // size are worked out from the room there is.
        procesa();
        frmArticulos* primera = ventana();
        frmArticulos* segunda = ventana();
        ASSERT_TRUE(primera && segunda);
        QWidget* uno = primera->parentWidget();
        QWidget* dos = segunda->parentWidget();
        const QRect interior = principal->area()->viewport()->rect();
        // A precondition of the test: the step to the right needs free width beside the first
        // window.
        ASSERT_LT(uno->width(), interior.width());
        // The top margin of the subwindow is the height its frame and title bar take, so the
        // expected step follows the style in use instead of a fixed number of pixels.
        const int paso = dos->contentsMargins().top();
        EXPECT_GT(paso, 0);
        EXPECT_EQ(dos->pos(), uno->pos() + QPoint(paso, paso));
        // Only the height may shrink to fit; the width stays equal.
        EXPECT_EQ(dos->width(), uno->width());
        EXPECT_TRUE(interior.contains(dos->geometry()));
        // The strip is the first window's title bar, as wide as the window and one step high. The
        // second starts exactly below it, so the two must not share a pixel.
        EXPECT_FALSE(dos->geometry().intersects(QRect(uno->pos(), QSize(uno->width(), paso))));
        // Both are closed before the next size, since a window left open would change where the
        // next pair is placed.
        for (QWidget* marco : {dos, uno})
            marco->close();
        procesa();
    }
}

TEST_F(Articulos, TheNextCodeFollowsTheGreatestNumberAndATakenCodeIsRefused)
{
    struct Caso {
        QStringList codigos;
        QString propuesta;
    } casos[] = {
        {{"10", "9"}, "11"},
        {{"7", "3"}, "8"},
        {{"12", "TORN"}, "13"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigos.join(',').toStdString());
        ejecuta(base_datos(), QStringLiteral("DELETE FROM Articulos"));
        for (const QString& codigo : c.codigos)
            articulo(codigo, QStringLiteral("Artículo ") + codigo);
        frmArticulos* v = ventana();
        pulsa(Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(v->texto(0), c.propuesta);
        // A taken code typed and saved without leaving its box: refused, a new proposal.
        v->pon_texto(1, QStringLiteral("Nuevo"));
        v->pon_texto(0, c.codigos.last());
        // The point of the case is that the focus never left the code box, so saving itself must
        // find the taken code and not rely on the check made on leaving.
        ASSERT_EQ(QApplication::focusWidget(), v->bdCampo(0));
        pulsa(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Este código ya existe.")});
        EXPECT_TRUE(v->Anadiendo());
        // Nothing was stored, so the new proposal is the same number as before.
        EXPECT_EQ(v->texto(0), c.propuesta);
        v->close();
        procesa();
        // The checks compare the whole list of messages, so each case must start with it empty.
        g().mostrados.clear();
    }
}

TEST_F(Articulos, PricesWithTaxBothWaysAndTheAdjustmentFromTheMargin)
{
    articulo(QStringLiteral("A1"), QStringLiteral("Martillo"), {{QStringLiteral("Tipo Impuesto"), 1}});
    frmArticulos* v = ventana();
    escribe(v, CampoPvpIva, QStringLiteral("58"));
    // Leaving the box with tax works the price back: 58 / 1,16 = 50.
    tab();
    EXPECT_EQ(v->texto(CampoPvpIva), "58,00");
    EXPECT_EQ(v->texto(15), "50,00");
    escribe(v, CampoPvpIva, QStringLiteral("10"));
    tab();
    EXPECT_EQ(v->texto(15), "8,62069");  // the quotient to 7 significant digits, rounded on its decimal value
    // Typing the shown price again makes the window compute the other way: 8,62069 x 1,16 =
    // 10,0000004, shown as 10,00. The round trip must give back the price the user typed.
    escribe(v, 15, v->texto(15));
    tab();
    EXPECT_EQ(v->texto(CampoPvpIva), "10,00");
    // A price with tax whose quotient to cents would not give it back keeps its digits: 0,91 would
    // sell at 1,06.
    escribe(v, CampoPvpIva, QStringLiteral("1,05"));
    tab();
    // 1,05 / 1,16 = 0,90517241..., kept to seven significant digits. Times 1,16 it gives 1,05
    // again, while 0,91 gives 1,0556.
    EXPECT_EQ(v->texto(15), "0,9051724");
    escribe(v, 15, v->texto(15));
    tab();
    EXPECT_EQ(v->texto(CampoPvpIva), "1,05");
    // Puts the first price back to 8,62069, the value the check without tax below depends on.
    escribe(v, CampoPvpIva, QStringLiteral("10"));
    tab();
    // An offer is named when left; a missing one is offered for creation and, refused, is said
    // not to exist.
    inserta_parte(QStringLiteral("Ofertas"), 2, QStringLiteral("Verano"));
    g().responde(Respuesta::No);
    // Three outcomes of leaving the offer box: a stored code shows its name, a missing one shows
    // the warning after the question is refused, and an empty box clears the label. The single
    // question checked below proves that only code 5 asked.
    for (const auto& [codigo, nombre] : {std::pair{"2", "Verano"}, std::pair{"5", " ¡¡ NO EXISTE !! "}, std::pair{"", ""}}) {
        escribe(v, 26, QString::fromUtf8(codigo));
        tab();
        EXPECT_EQ(v->etiNombre(26)->text(), QString::fromUtf8(nombre)) << codigo;
    }
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("El código 5 no existe.\n¿Desea darlo de alta?")});
    EXPECT_EQ(g().ultimo()->titulo, QStringLiteral("Ofertas"));
    g().mostrados.clear();
    // An unknown tax type gives no tax.
    escribe(v, 3, QStringLiteral("7"));
    g().responde(Respuesta::No);
    tab();
    // With no rate to apply, the price with tax equals the first price: 8,62069 shown with two
    // decimals.
    EXPECT_EQ(v->texto(CampoPvpIva), "8,62");

    const QString antes = v->texto(CampoPvpIva);
    v->tabFichero()->setCurrentIndex(1);
    escribe(v, 30, QStringLiteral("10"));
    escribe(v, 40, QStringLiteral("25"));
    tab();
    // The combo chooses which price the adjustment writes: index 2 is "PVP 3", box 17. From 10 and
    // a margin of 25 it gives 10 x 1,25 = 12,50.
    v->comPVP()->setCurrentIndex(2);
    v->btnAjustar()->click();
    EXPECT_EQ(v->texto(17), "12,50");
    // The price with tax belongs to "PVP 1", so adjusting the third price must leave it as it was.
    EXPECT_EQ(v->texto(CampoPvpIva), antes);
    EXPECT_TRUE(v->Modificado());
}

TEST_F(Articulos, APriceTypedWithTaxIsTakenByEverySaveAndPageChangeWithoutLeavingItsBox)
{
    // The box with tax writes "PVP 1" when it is left; a save or a page change with the focus
    // still in it once stored 0, or the old price, and put the old text back.
    const auto pestana = [](frmArticulos* v, int p) {
        QTabBar* barra = v->tabFichero()->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(p).center());
        procesa();
    };
    // Each case is one way of saving with the focus in the box: whether the article is new, the
    // price typed, the steps that save it and whether a question is expected on the way.
    struct Caso {
        const char* caso;
        bool nuevo;
        QString tecleado;
        std::function<void(frmArticulos*)> guarda;
        bool pregunta = false;  // the leaving question is asked
    } casos[] = {
        {"Ctrl+G in the box", true, "5", [](frmArticulos*) { pulsa(Qt::Key_G, Qt::ControlModifier); }},
        {"the Varios page, then Ctrl+G", true, "29,95",
         [pestana](frmArticulos* v) {
             pestana(v, 1);
             EXPECT_EQ(v->tabFichero()->currentIndex(), 1);
             pulsa(Qt::Key_G, Qt::ControlModifier);
         }},
        {"Varios and back on a stored article, then Ctrl+G", false, "30",
         [pestana](frmArticulos* v) {
             pestana(v, 1);
             pestana(v, 0);
             pulsa(Qt::Key_G, Qt::ControlModifier);
         }},
        {"the toolbar's Guardar", false, "30",
         [](frmArticulos* v) { v->boton(QStringLiteral("guardar"))->trigger(); }},
        {"Yes to the leaving question", false, "30",
         [this](frmArticulos*) {
             g().responde(Respuesta::Si);
             pulsa(Qt::Key_Right, Qt::ControlModifier);
         },
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        ejecuta(base_datos(), QStringLiteral("DELETE FROM Articulos"));
        articulo(QStringLiteral("A1"), QStringLiteral("Zapatilla"),
                 {{QStringLiteral("Tipo Impuesto"), 1}, {QStringLiteral("PVP 1"), 25.0}});
        // A second article gives Ctrl+Right somewhere to go, which the leaving question needs.
        articulo(QStringLiteral("A2"), QStringLiteral("Bota"), {{QStringLiteral("Tipo Impuesto"), 1}});
        frmArticulos* v = ventana({{QStringLiteral("CodigoBusqueda"), QStringLiteral("A1")}});
        ASSERT_EQ(v->texto(0), "A1");
        QString referencia = QStringLiteral("A1");
        if (c.nuevo) {
            pulsa(Qt::Key_D, Qt::ControlModifier);
            // A new article is stored under the code the window proposed, so it is noted now for
            // reading the row afterwards.
            referencia = v->texto(0);
            escribe(v, 1, QStringLiteral("Sandalia"));
        }
        escribe(v, CampoPvpIva, c.tecleado);
        // Without the focus in this box the case would prove nothing, as leaving it already writes
        // "PVP 1".
        ASSERT_EQ(QApplication::focusWidget(), v->bdCampo(CampoPvpIva));
        c.guarda(v);
        const double conIva = a_doble(c.tecleado);
        EXPECT_FALSE(v->hay_cambios());
        // The tolerance admits a price kept to seven significant digits but not one rounded to
        // cents: 29,95 / 1,16 = 25,8189655; 25,81897 is 0,0000045 away and passes, 25,82 is 0,001
        // away and fails.
        EXPECT_NEAR(campo(referencia, "PVP 1").toDouble(), conIva / 1.16, 1e-5);
        EXPECT_EQ(g().textos(), c.pregunta ? QStringList{v->MensajeModificado()} : QStringList());
        // After the leaving question the window may already show another article, so the box is
        // compared only while it still shows the one saved.
        if (v->texto(0) == referencia)
            EXPECT_EQ(v->texto(CampoPvpIva), formatea(QVariant(conIva), 2));
        v->close();
        procesa();
        g().mostrados.clear();
    }
}

TEST_F(Articulos, StoredPricesShowTheirDecimalsAndCodesOfNoneNameNothing)
{
    inserta_parte(QStringLiteral("Familias"), 3, QStringLiteral("Ferretería"));
    inserta(QStringLiteral("Proveedores"), {{QStringLiteral("Codigo"), 4}, {QStringLiteral("Razon Social"), QStringLiteral("Suministros Sur")}});
    const QString noExiste = QStringLiteral(" ¡¡ NO EXISTE !! ");
    // A code of 0 means none and leaves its label empty; 3 and 4 exist and are named; 8 and 9 have
    // no row and show the warning.
    struct Caso {
        const char* referencia;
        double pvp1;
        int familia, proveedor1, proveedor2;
        QString precio1, precio, nombreFamilia, nombreProveedor1, nombreProveedor2;
    } casos[] = {
        {"A1", 2, 0, 0, 0, "2,00", "2,00", "", "", ""},
        {"A2", 1234.5, 3, 4, 0, "1.234,50", "1.234,50", QStringLiteral("Ferretería"), "Suministros Sur", ""},
        // A price worked back from 15,00 with 21 % keeps the digits that give it back.
        {"A3", 12.39669, 8, 9, 4, "12,39669", "12,40", noExiste, noExiste, "Suministros Sur"},
    };
    for (const Caso& c : casos)
        articulo(QString::fromUtf8(c.referencia), QStringLiteral("Artículo"),
                 {{QStringLiteral("PVP 1"), c.pvp1}, {QStringLiteral("PVP 2"), c.pvp1}, {QStringLiteral("Tipo Impuesto"), 1},
                  {QStringLiteral("Familia"), c.familia},
                  {QStringLiteral("Proveedor 1"), c.proveedor1}, {QStringLiteral("Proveedor 2"), c.proveedor2},
                  {QStringLiteral("Proveedor 3"), 0}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.referencia);
        frmArticulos* v = ventana({{QStringLiteral("CodigoBusqueda"), QString::fromUtf8(c.referencia)}});
        ASSERT_EQ(v->texto(0), QString::fromUtf8(c.referencia));
        // "Precio 1" shows its cents as "Precio 2" does, and the digits a price worked back keeps.
        EXPECT_EQ(v->texto(15), c.precio1);
        EXPECT_EQ(v->texto(16), c.precio);
        EXPECT_EQ(v->etiNombre(2)->text(), c.nombreFamilia);
        EXPECT_EQ(v->etiNombre(4)->text(), c.nombreProveedor1);
        EXPECT_EQ(v->etiNombre(5)->text(), c.nombreProveedor2);
        EXPECT_EQ(v->etiNombre(6)->text(), QString());
        v->close();
        procesa();
    }
    // A family of 0 typed and left asks nothing and names nothing.
    frmArticulos* v = ventana({{QStringLiteral("CodigoBusqueda"), QStringLiteral("A2")}});
    escribe(v, 2, QStringLiteral("0"));
    tab();
    EXPECT_EQ(v->etiNombre(2)->text(), QString());
    // The price typed in its box is shown with its decimals once left.
    escribe(v, 15, QStringLiteral("7,5"));
    tab();
    EXPECT_EQ(v->texto(15), "7,50");
    EXPECT_EQ(v->texto(CampoPvpIva), "8,70");
    // Covers the whole test: showing a stored article with missing codes marks them but asks
    // nothing, and neither does leaving a 0. The offer to create belongs to a code typed and left.
    EXPECT_EQ(g().textos(), QStringList());
}

TEST_F(Articulos, AShortDescriptionTypedByHandStays)
{
    articulo(QStringLiteral("A1"), QStringLiteral("Martillo"), {{QStringLiteral("Descripcion Corta"), QStringLiteral("Martillo")}});
    // The two rows differ in what counts. A1's short description equals its long one, so it still
    // follows it; A2's differs, so it is taken as typed by hand and must survive a change of the
    // long one.
    articulo(QStringLiteral("A2"), QStringLiteral("Sierra"), {{QStringLiteral("Descripcion Corta"), QStringLiteral("Sierra corta")}});
    frmArticulos* v = ventana();
    ASSERT_EQ(v->texto(0), "A2");
    escribe(v, 1, QStringLiteral("Sierra de calar"));
    EXPECT_EQ(v->texto(47), QStringLiteral("Sierra corta"));
    pulsa(Qt::Key_C, Qt::ControlModifier);
    pulsa(Qt::Key_Left, Qt::ControlModifier);
    ASSERT_EQ(v->texto(0), "A1");
    EXPECT_EQ(v->texto(47), QStringLiteral("Martillo"));
    escribe(v, 1, QStringLiteral("Martillo de carpintero con mango de fibra"));
    EXPECT_EQ(v->texto(47), QStringLiteral("Martillo de carpintero co"));
}

TEST_F(Articulos, TheBarcodeDrawsExactlyTheCode)
{
    articulo(QStringLiteral("0"), QStringLiteral("Cero"));
    // The codes cover a lone "0", easily mistaken for no code, and the hyphen and dot, which Code
    // 39 can carry.
    articulo(QStringLiteral("ART-10.5"), QStringLiteral("Tornillo"));
    frmArticulos* v = ventana();
    ASSERT_EQ(v->texto(0), "ART-10.5");
    for (const char* codigo : {"ART-10.5", "0"}) {
        if (v->texto(0) != QString::fromUtf8(codigo))
            pulsa(Qt::Key_Left, Qt::ControlModifier);
        ASSERT_EQ(v->texto(0), QString::fromUtf8(codigo));
        // Painting the label, straight after the move, draws the code it shows.
        auto* etiqueta = v->findChild<QLabel*>(QStringLiteral("picBarras"));
        ASSERT_NE(etiqueta, nullptr);
        // grab() paints the label at once, without waiting for the event loop, so the image
        // compared next is the one drawn for the code just reached.
        etiqueta->grab();
        EXPECT_EQ(etiqueta->pixmap().toImage(), dibuja_codigo_barras(QString::fromUtf8(codigo), etiqueta->size()).toImage())
            << codigo;
        const QImage img = v->picBarras()->pixmap().toImage();
        // Reads the picture back as a scanner would, on the first, middle and last rows, so the
        // bars must run the full height. The comparison above uses the same drawing function on
        // both sides and could not notice a wrongly encoded code.
        for (int y : {0, img.height() / 2, img.height() - 1}) {
            const prueba::Lectura l = prueba::lee_code39(prueba::barras_de_fila(img, y), img.width());
            EXPECT_TRUE(l.ok()) << codigo << " " << l.error.toStdString();
            EXPECT_EQ(l.texto, QString::fromUtf8(codigo));
        }
    }

    // A code Code 39 cannot carry as it stands draws no bars at all.
    for (const char* malo : {"Ñ-1", "art-1"}) {
        pulsa(Qt::Key_D, Qt::ControlModifier);
        escribe(v, 0, QString::fromUtf8(malo));
        const QImage vacia = v->picBarras()->pixmap().toImage();
        for (int x = 0; x < vacia.width(); x += 3)
            ASSERT_EQ(vacia.pixelColor(x, vacia.height() / 2), QColor(Qt::white)) << malo << " " << x;
    }
}

TEST_F(Articulos, DeletingAnArticleTakesItsOwnRowsAndANewOneWithItsCodeStartsClean)
{
    articulo(QStringLiteral("A1"), QStringLiteral("Martillo"));
    articulo(QStringLiteral("A2"), QStringLiteral("Caja de herramientas"));
    // Both articles get a row in each table, so the counts at the end show that the deletion took
    // A2's rows and nothing of A1's.
    for (const char* tabla : {"Articulos por Tallas", "Articulos Compuestos", "Articulos por Codigos de Barras"})
        for (const char* a : {"A1", "A2"})
            inserta(QString::fromUtf8(tabla), {{QStringLiteral("Articulo"), QString::fromUtf8(a)}, {QStringLiteral("Linea"), 1}});
    frmArticulos* v = ventana();
    ASSERT_EQ(v->texto(0), "A2");
    g().responde(Respuesta::Si);
    pulsa(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(g().textos().last(), QStringLiteral("Confirma la eliminación del articulo \nA2 - Caja de herramientas"));
    EXPECT_EQ(v->texto(0), "A1");
    EXPECT_FALSE(campo("A2", "Descripcion").isValid());
    for (const char* tabla : {"Articulos por Tallas", "Articulos Compuestos", "Articulos por Codigos de Barras"}) {
        EXPECT_EQ(cuenta(tabla, "A2"), 0) << tabla;
        EXPECT_EQ(cuenta(tabla, "A1"), 1) << tabla;
    }
}

TEST_F(Articulos, DeletingAnArticleSoldOrInCompositesSaysWhichFirst)
{
    articulo(QStringLiteral("A1"), QStringLiteral("Martillo"));
    articulo(QStringLiteral("Z9"), QStringLiteral("Clavos"));
    // Sold on two tickets (three lines) and bought on one invoice; a component of twelve
    // composites, one of them listing it twice.
    int linea = 0;
    // In this table "Articulo" is the composite and "Referencia" the component it contains;
    // swapping them would turn the article under test into a composite.
    const auto componente = [](const QString& compuesto, int linea, const QString& referencia) {
        inserta(QStringLiteral("Articulos Compuestos"),
                {{"Articulo", compuesto}, {"Linea", linea}, {"Referencia", referencia}});
    };
    // Three lines on tickets 1, 1 and 2 must count as two documents, since the question speaks of
    // documents and not of lines.
    for (int ticket : {1, 1, 2})
        inserta(QStringLiteral("Lineas Tickets de Venta"),
                {{"Numero", ticket}, {"Linea", ++linea}, {"Articulo", QStringLiteral("A1")}});
    inserta(QStringLiteral("Lineas Facturas de Compra"),
            {{"Numero", 7}, {"Linea", 1}, {"Articulo", QStringLiteral("A1")}});
    // Inserted from LOTE12 down to LOTE01, so the ascending list in the message cannot come from
    // the order of insertion. The two-digit padding keeps text order equal to number order.
    for (int k = 12; k >= 1; --k)
        componente(QStringLiteral("LOTE%1").arg(k, 2, 10, QLatin1Char('0')), 1, QStringLiteral("A1"));
    componente(QStringLiteral("LOTE03"), 2, QStringLiteral("A1"));
    frmArticulos* v = ventana();
    v->mueve_primero();
    ASSERT_EQ(v->texto(0), "A1");
    g().responde(Respuesta::No);
    pulsa(Qt::Key_M, Qt::ControlModifier);
    // Twelve distinct composites, although LOTE03 lists the article twice: ten are named and the
    // rest become "y 2 más". The documents add up to 2 + 1 = 3.
    EXPECT_EQ(g().textos().last(),
              QStringLiteral("Este artículo figura en 12 artículos compuestos (LOTE01, LOTE02, LOTE03, LOTE04, LOTE05, "
                             "LOTE06, LOTE07, LOTE08, LOTE09, LOTE10 y 2 más) y 3 documentos (Tickets de Venta: 2, "
                             "Facturas de Compra: 1).\nSi lo elimina, esos artículos compuestos y esos documentos quedarán "
                             "sin ese artículo.\n\nConfirma la eliminación del articulo \nA1 - Martillo"));
    EXPECT_EQ(g().ultimo()->icono, Icono::Exclamacion);
    EXPECT_TRUE(campo("A1", "Descripcion").isValid());

    // Yes deletes it; the lines and the composites that list it stay.
    g().responde(Respuesta::Si);
    v->elimina_registro();
    EXPECT_FALSE(campo("A1", "Descripcion").isValid());
    EXPECT_EQ(cuenta("Lineas Tickets de Venta", "A1"), 3);
    // The twelve composites plus LOTE03's second line: 13 rows, untouched by the deletion.
    EXPECT_EQ(filas(QStringLiteral("Articulos Compuestos")), 13);

    // A composite whose components are its own rows, named by nothing: the plain question.
    ASSERT_EQ(v->texto(0), "Z9");
    // Here Z9 is the owner of the row, not a component in it, so nothing else would lose an
    // article and no warning comes before the question.
    componente(QStringLiteral("Z9"), 1, QStringLiteral("B2"));
    g().responde(Respuesta::No);
    v->elimina_registro();
    EXPECT_EQ(g().textos().last(), QStringLiteral("Confirma la eliminación del articulo \nZ9 - Clavos"));
}

TEST_F(Articulos, TheArticlesOwnWindowsOpenByNameForTheCodeShown)
{
    articulo(QStringLiteral("A1"), QStringLiteral("Camiseta"), {{QStringLiteral("Stock"), 3}});
    frmArticulos* v = ventana();
    quita_ventana(VentanaTallas);
    v->btnTallas()->click();
    ASSERT_EQ(g().textos().size(), 1);
    EXPECT_TRUE(g().textos().first().contains(QStringLiteral("La ventana frmArticulosTallas no está disponible")));
    // A window that could not be opened must not leave the article marked as changed.
    EXPECT_FALSE(v->Modificado());

    QString padre, descripcion;
    const Restaura tallas = registra_ventana_prueba(VentanaTallas, [] { return new QDialog; });
    g().en_modal([&](QDialog& d) {
        padre = d.property("ArticuloPadre").toString();
        descripcion = d.property("DescripcionPadre").toString();
        vp().StockTallas = QStringLiteral("7,5");  // as each save of the sizes window does
        return int(QDialog::Accepted);
    });
    v->btnTallas()->click();
    EXPECT_EQ(padre, "A1");
    EXPECT_EQ(descripcion, QStringLiteral("Camiseta"));
    EXPECT_EQ(v->texto(8), "7,50");
    EXPECT_TRUE(v->Modificado());
    EXPECT_DOUBLE_EQ(campo("A1", "Stock").toDouble(), 3);  // stored only with the article

    // The components window writes a price on the article window; only a composite opens it.
    const Restaura compuestos = registra_ventana_prueba(VentanaCompuestos, [] { return new QDialog; });
    EXPECT_FALSE(v->btnComposicion()->isEnabled());
    v->tabFichero()->setCurrentIndex(1);
    v->casilla(QStringLiteral("chkCompuesto"))->click();
    EXPECT_TRUE(v->btnComposicion()->isEnabled());
    g().en_modal([&](QDialog& d) {
        // The article window is handed over as a QObject and written by property name, so renaming
        // "VentanaArticulo" or "ActualizaPVP3" breaks this exchange without a compile error.
        d.property("VentanaArticulo").value<QObject*>()->setProperty("ActualizaPVP3", QStringLiteral("4,25"));
        return int(QDialog::Accepted);
    });
    v->btnComposicion()->click();
    EXPECT_EQ(v->texto(17), "4,25");
    // The value is emptied once it reaches box 17, so a later visit that changes nothing cannot
    // write the old price again.
    EXPECT_TRUE(v->ActualizaPVP3().isEmpty());
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(campo("A1", "Stock").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(campo("A1", "PVP 3").toDouble(), 4.25);
    EXPECT_EQ(campo("A1", "Compuesto").toInt(), 1);
}

TEST_F(Articulos, LevelFourGuardsChangesAndDeletionsButNotAdditions)
{
    articulo(QStringLiteral("A1"), QStringLiteral("Martillo"));
    articulo(QStringLiteral("A2"), QStringLiteral("Sierra"));
    escribe_contrasena(4, crea_verificador(QStringLiteral("clave")));
    frmArticulos* v = ventana();
    contrasena(QStringLiteral("mala"));
    pulsa(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Contraseña incorrecta. Acceso denegado.")});
    EXPECT_EQ(filas(QStringLiteral("Articulos")), 2);

    escribe(v, 1, QStringLiteral("Sierra de calar"));
    contrasena(QStringLiteral("mala"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    // A refused password stops the save but keeps the edit in the window, so the user can try
    // again without retyping.
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(campo("A2", "Descripcion").toString(), QStringLiteral("Sierra"));
    contrasena(QStringLiteral("clave"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(campo("A2", "Descripcion").toString(), QStringLiteral("Sierra de calar"));

    // Granted for the run: the deletion asks only its question; an addition asks nothing.
    g().mostrados.clear();
    g().responde(Respuesta::Si);
    pulsa(Qt::Key_M, Qt::ControlModifier);
    // Counts every dialog shown, not only texts: one means that the deletion question came alone,
    // with no password asked before it.
    EXPECT_EQ(g().mostrados.size(), 1);
    EXPECT_EQ(filas(QStringLiteral("Articulos")), 1);
}

TEST_F(Articulos, AMissingFamilyOrTaxTypeIsCreatedOnTheSpotAndNamedOnReturn)
{
    articulo(QStringLiteral("A1"), QStringLiteral("Martillo"), {{QStringLiteral("Tipo Impuesto"), 1}});
    struct Caso {
        int campo;
        const char* titulo;
    } casos[] = {{2, "Familias"}, {3, "Tipos de Impuestos"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        frmArticulos* v = ventana();
        g().mostrados.clear();
        escribe(v, c.campo, QStringLiteral("9"));
        g().responde(Respuesta::Si);
        tab();
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("El código 9 no existe.\n¿Desea darlo de alta?")});
        // Saying yes opens the other window but creates nothing yet, so the label keeps the
        // warning until the user returns and leaves the box again.
        EXPECT_EQ(v->etiNombre(c.campo)->text(), QStringLiteral(" ¡¡ NO EXISTE !! "));
        FicheroMaestro* alta = activa();
        ASSERT_NE(alta, nullptr);
        ASSERT_NE(alta, v);
        EXPECT_EQ(alta->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(alta->texto(0), "9");
        // The text goes to whatever has the focus, which requires the new window to open with the
        // code filled in and the cursor already in the name box.
        teclea(QStringLiteral("Ferretería"));
        pulsa(Qt::Key_G, Qt::ControlModifier);
        procesa();
        EXPECT_EQ(activa(), v);
        // The focus returns to the box that raised the question, so leaving it a second time looks
        // the code up again and now finds its name.
        EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(c.campo));
        tab();
        EXPECT_EQ(v->etiNombre(c.campo)->text(), QStringLiteral("Ferretería"));
        pulsa(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(campo("A1", c.campo == 2 ? "Familia" : "Tipo Impuesto").toInt(), 9);
        v->close();
        procesa();
    }
}

TEST_F(Articulos, ADuplicateTakesTheFieldsShownUnderANewCodeOfAtMostThirteenCharacters)
{
    articulo(QStringLiteral("A1"), QStringLiteral("Martillo"), {{QStringLiteral("PVP 1"), 5.5}});
    // This size row exists only to prove at the end that a duplicate does not take the sizes of
    // its source.
    inserta(QStringLiteral("Articulos por Tallas"), {{QStringLiteral("Articulo"), QStringLiteral("A1")}, {QStringLiteral("Linea"), 1}});
    frmArticulos* v = ventana();
    g().escribe(QStringLiteral("A1"));
    v->duplica_registro();
    ASSERT_GE(g().mostrados.size(), 2);
    // The prompt for the code is the last message but one and the refusal the last, which is why
    // two messages are asserted first.
    EXPECT_EQ(g().mostrados.at(g().mostrados.size() - 2).texto, QStringLiteral("Introduzca la referencia del nuevo articulo "));
    EXPECT_EQ(g().textos().last(), QStringLiteral("Ya existe un articulo con ese código."));

    // The edit is left unsaved on purpose: the copy must take what the boxes show, while the
    // stored A1 keeps "Martillo".
    escribe(v, 1, QStringLiteral("Martillo grande"));
    g().escribe(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    v->duplica_registro();
    // Twenty letters typed, the first thirteen kept; the window moves to the copy, and the row is
    // stored under the shortened code.
    EXPECT_EQ(v->texto(0), QStringLiteral("ABCDEFGHIJKLM"));
    EXPECT_EQ(campo("ABCDEFGHIJKLM", "Descripcion").toString(), QStringLiteral("Martillo grande"));
    EXPECT_DOUBLE_EQ(campo("ABCDEFGHIJKLM", "PVP 1").toDouble(), 5.5);
    EXPECT_EQ(campo("A1", "Descripcion").toString(), QStringLiteral("Martillo"));
    EXPECT_EQ(cuenta("Articulos por Tallas", "ABCDEFGHIJKLM"), 0);
}

// The real sizes window, opened from the article window: its save hands the total of the stored
// lines back into "Stock", which is stored with the article.
TEST_F(Articulos, TheSizesWindowsTotalReachesTheStockBox)
{
    articulo(QStringLiteral("A1"), QStringLiteral("Camiseta"), {{QStringLiteral("Stock"), 3}});
    frmArticulos* v = ventana();
    g().en_modal([](QDialog& d) {
        auto* tallas = qobject_cast<frmArticulosTallas*>(&d);
        EXPECT_NE(tallas, nullptr);
        // The expectation above only records a failure, so this return is what prevents the use of
        // a null pointer.
        if (!tallas)
            return int(QDialog::Rejected);
        tallas->nuevo_articulo();
        tallas->edita_celda(0, 0, QStringLiteral("M"));
        tallas->edita_celda(0, 2, QStringLiteral("4"));
        tallas->nuevo_articulo();
        tallas->edita_celda(1, 0, QStringLiteral("L"));
        tallas->edita_celda(1, 2, QStringLiteral("2,5"));
        // The save has to happen before the dialog closes, as it is what leaves the total, 4 + 2,5
        // = 6,5, for the article window to pick up.
        EXPECT_TRUE(tallas->guarda_registro());
        return int(QDialog::Accepted);
    });
    v->btnTallas()->click();
    EXPECT_EQ(v->texto(8), "6,50");
    // The article window empties the shared value after taking it, so it cannot reach the stock of
    // another article.
    EXPECT_TRUE(vp().StockTallas.isEmpty());
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(campo("A1", "Stock").toDouble(), 6.5);
}

}  // namespace

namespace {

// The sign beside the amounts in the other currency: the secondary currency chosen in the general
// options, or, while none was chosen, the currency the amounts are converted into.
TEST_F(Articulos, TheOtherCurrencysSignComesFromTheGeneralOptions)
{
    // With no choice stored the sign is that of the opposite currency: "Pts" when the main one is
    // euros, "€" when it is pesetas. A stored number picks its own sign, and 0, 9 and 12 have
    // none; 12 must not be read as 1.
    struct Caso {
        const char* ajuste;
        bool principalPesetas;
        const char* signo;
    } casos[] = {{"", false, "Pts"}, {"", true, "€"}, {"1", true, "€"}, {"2", false, "Pts"},
                 {"5", false, "Bs"}, {"9", false, ""},  {"0", false, ""},   {"12", false, ""}};
    for (const Caso& c : casos) {
        escribe_ajuste(ajuste::ImagenMonedaSecundaria, QString::fromUtf8(c.ajuste));
        EXPECT_EQ(simbolo_moneda_secundaria(c.principalPesetas), QString::fromUtf8(c.signo)) << c.ajuste;
    }
    // Stored before the window opens, so the window is created with the choice in place. Both
    // labels of each box must then show the same sign.
    escribe_ajuste(ajuste::ImagenMonedaSecundaria, QStringLiteral("7"));
    frmArticulos* v = ventana();
    for (int i : {16, 30, CampoPvpIva}) {
        EXPECT_EQ(v->picEuro(i)->text(), QStringLiteral("R$")) << i;
        EXPECT_EQ(v->picPts(i)->text(), QStringLiteral("R$")) << i;
    }
}

}  // namespace

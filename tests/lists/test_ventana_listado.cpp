// The base of the listing windows: every toolbar button and the printer's set-up button show a
// picture or a text; the copies box steps between 1 and 9 and takes digits only; copies of the
// selection printed into one PDF or a PDF each; the text export through the save dialog; the
// command keys; the page orientation chosen in the printer set-up; a set-up that fails is
// reported and the window closes.
#include "lists/listados.h"
#include "lists/seleccion_talla.h"
#include "lists/seleccion_ventas.h"
#include "lists/ventana_listado.h"

#include "base/ajustes.h"
#include "base/error.h"
#include "platform/impresoras.h"
#include "shell/vista_listado.h"
#include "support/entorno.h"
#include "support/ficha_prueba.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace tpv {
namespace {

// A listing of three names, each window's policy at its smallest.
class VentanaPrueba : public VentanaListado {
public:
    // Places the controls that the base class supplies. With falla set, the window is still built
    // normally and fails later, in prepara().
    explicit VentanaPrueba(bool falla = false) : falla_(falla)
    {
        setWindowTitle(QStringLiteral("Nombres"));
        auto* raiz = new QVBoxLayout(this);
        auto* mandos = new QHBoxLayout;
        mandos->addWidget(toolListados());
        mandos->addLayout(caja_impresora());
        mandos->addLayout(caja_copias());
        raiz->addLayout(mandos);
        raiz->addWidget(contador());
        raiz->addWidget(pbListados());
        raiz->addWidget(lvListados(), 1);
        // Called once the layouts have made every control a child of this window.
        vigila_controles();
    }

    // Puts three fixed names in the list without any query, so the tests know every row. The
    // counter's text matters as well, since the text export writes it after the rows.
    void lista_en_pantalla() override
    {
        ++corridas;
        FilasListado f;
        f.columnas = {ColumnaListado{QStringLiteral("Nombre"), 2000}};
        f.filas = {{QStringLiteral("Anabel")}, {QStringLiteral("Luisito")}, {QStringLiteral("Evaristo")}};
        lvListados()->pon(std::move(f));
        contador()->setText(QStringLiteral("Nombres listados: 3"));
    }
    QLineEdit* copias() const { return caja_copias_texto(); }

    // Counts the runs, so a test can tell that a key really reached the command.
    int corridas = 0;

protected:
    // The error is thrown before the printers are loaded, which leaves the window half prepared,
    // as a real failure would.
    void prepara() override
    {
        if (falla_)
            throw ErrorTPV(5, QStringLiteral("No se puede preparar el listado"));
        carga_impresoras();
    }
    // Returns a single list, which is therefore also the one that ends the print job. The flag
    // solo_seleccion is handed on to the list, which then leaves out the rows not selected.
    QList<ListaImpresa> impreso(bool solo_seleccion) const override
    {
        ListaImpresa l = lvListados()->lista_impresa(windowTitle(), solo_seleccion);
        l.fin_trabajo = true;
        return {l};
    }
    QString nombre_fichero() const override { return QStringLiteral("Nombres"); }

private:
    bool falla_ = false;
};

class VentanaListadoPrueba : public prueba::FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        // The fixed printers must be in place before one of them is chosen, and both before a
        // window opens and fills its printer box. The previous provider is kept for TearDown.
        impresoras_ = instala_proveedor_impresoras(std::make_unique<ImpresorasFijas>());
        selecciona_impresora(ImpresoraPdf);
    }
    void TearDown() override
    {
        instala_proveedor_impresoras(std::move(impresoras_));
        FichaPrueba::TearDown();
    }

    // Shows the window and lets the pending events run, since the set-up is not part of the
    // constructor. On return prepara() has been through and the window is ready. The caller owns
    // it.
    std::unique_ptr<VentanaPrueba> abre_prueba()
    {
        auto v = std::make_unique<VentanaPrueba>();
        v->show();
        procesa();
        return v;
    }
    // Selects exactly the given rows and drops any earlier selection. One cell per row is enough,
    // as the Rows flag widens it to the whole row.
    static void selecciona(VistaListado* lista, std::initializer_list<int> filas)
    {
        QItemSelection s;
        for (int f : filas)
            s.select(lista->modelo()->index(f, 0), lista->modelo()->index(f, 0));
        lista->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    prueba::CarpetaTemporal carpeta;
    std::unique_ptr<ProveedorImpresoras> impresoras_;
};

// The three listing windows, as their menu entries make them.
std::vector<std::unique_ptr<VentanaListado>> ventanas_listado()
{
    // The windows are built but not shown, so the tests using them check controls that must be
    // right without any set-up having run.
    std::vector<std::unique_ptr<VentanaListado>> v;
    v.push_back(std::make_unique<frmListados>());
    v.push_back(std::make_unique<frmSeleccionTalla>());
    v.push_back(std::make_unique<frmSeleccionVentas>());
    return v;
}

TEST_F(VentanaListadoPrueba, EveryButtonOfEveryListingWindowShowsAPictureOrAText)
{
    for (const auto& v : ventanas_listado()) {
        SCOPED_TRACE(v->objectName().toStdString());
        QStringList claves;
        for (QAction* a : v->toolListados()->actions()) {
            // Separators have neither picture nor text, so they would fail the check below for no
            // reason.
            if (a->isSeparator())
                continue;
            claves << a->objectName();
            auto* b = qobject_cast<QToolButton*>(v->toolListados()->widgetForAction(a));
            ASSERT_NE(b, nullptr);
            // The picture is drawn at the toolbar's size because an icon can be set and still have
            // nothing to draw, as when its file is not found.
            const bool dibujo = !b->icon().pixmap(v->toolListados()->iconSize()).isNull();
            // Text on a button that shows just its icon is not seen, so it does not count.
            const bool texto = b->toolButtonStyle() != Qt::ToolButtonIconOnly && !b->text().isEmpty();
            EXPECT_TRUE(dibujo || texto) << a->objectName().toStdString();
            EXPECT_FALSE(a->toolTip().isEmpty());
        }
        // The order is checked as well as the names, and it must be the same in the three windows.
        EXPECT_EQ(claves, (QStringList{"pantalla", "impresora", "archivo", "fuente", "seleccion", "salir"}));
        QToolButton* p = v->btnPropiedades();
        EXPECT_TRUE(!p->icon().pixmap(QSize(16, 16)).isNull() || !p->text().isEmpty());
        EXPECT_FALSE(p->toolTip().isEmpty());
    }
}

TEST_F(VentanaListadoPrueba, CopiesStepBetweenOneAndNineAndTakeDigitsOnly)
{
    for (const auto& v : ventanas_listado()) {
        SCOPED_TRACE(v->objectName().toStdString());
        // The controls are found by object name, so renaming them in the base breaks this test.
        auto* caja = v->findChild<QLineEdit*>(QStringLiteral("bdCampo0"));
        auto* arriba = v->findChild<QToolButton*>(QStringLiteral("UpDown1Arriba"));
        auto* abajo = v->findChild<QToolButton*>(QStringLiteral("UpDown1Abajo"));
        ASSERT_TRUE(caja && arriba && abajo);
        EXPECT_EQ(caja->text(), QStringLiteral("1"));
        arriba->click();
        EXPECT_EQ(caja->text(), QStringLiteral("2"));
        // From 2, seven clicks reach 9 and the other five must change nothing.
        for (int i = 0; i < 12; ++i)
            arriba->click();
        EXPECT_EQ(caja->text(), QStringLiteral("9"));
        // From 9, eight clicks reach 1 and the other four must leave it there.
        for (int i = 0; i < 12; ++i)
            abajo->click();
        EXPECT_EQ(caja->text(), QStringLiteral("1"));
        // An emptied box steps up from nothing to one.
        caja->clear();
        arriba->click();
        EXPECT_EQ(caja->text(), QStringLiteral("1"));
        caja->clear();
        // The letters and the minus sign are refused one by one as typed, which leaves the 3.
        QTest::keyClicks(caja, QStringLiteral("a-3x"));
        EXPECT_EQ(caja->text(), QStringLiteral("3"));
    }
}

TEST_F(VentanaListadoPrueba, CopiesOfTheSelectionGoIntoOnePdfAskedForOnce)
{
    if (!prueba::texto_pdf(QString()))
        GTEST_SKIP() << "pdftotext is not installed";
    auto v = abre_prueba();
    v->lista_en_pantalla();
    // Rows 0 and 2 are Anabel and Evaristo; Luisito is left out and must be missing from the page.
    selecciona(v->lvListados(), {0, 2});
    v->copias()->setText(QStringLiteral("2"));
    const QString a = carpeta.fichero(QStringLiteral("a.pdf"));
    g().elige_fichero(a);
    const qsizetype preguntas = g().mostrados.size();
    v->imprime_seleccion();
    procesa();
    // Two copies are made, yet the file is asked for once, and each selected name appears twice in
    // that one file.
    EXPECT_EQ(g().mostrados.size(), preguntas + 1);  // the one save question
    const QString ta = prueba::texto_pdf(a).value_or(QString());
    EXPECT_EQ(ta.count(QStringLiteral("Anabel")), 2) << ta.toStdString();
    EXPECT_EQ(ta.count(QStringLiteral("Evaristo")), 2) << ta.toStdString();
    EXPECT_FALSE(ta.contains(QStringLiteral("Luisito"))) << ta.toStdString();
    // No copies: nothing is printed and nothing asked.
    const qsizetype antes = g().mostrados.size();
    v->copias()->setText(QStringLiteral("0"));
    v->imprime_listado();
    // An empty box counts as no copies, just like 0. Between them the two calls cover both print
    // commands.
    v->copias()->clear();
    v->imprime_seleccion();
    EXPECT_EQ(g().mostrados.size(), antes);
}

// The printer set-up offers the lists' page as last chosen (upright at first); one turned there
// holds for the lists from then on, and so does one chosen again; accepted as offered the first
// time, or cancelled, it leaves the choice to each list.
TEST_F(VentanaListadoPrueba, AnOrientationChosenInThePrinterSetUpHoldsForTheLists)
{
    // The chosen orientation outlives the window, so it is cleared on every way out of the test,
    // or later lists would be printed turned.
    const auto restaura = qScopeGuard([] { elige_orientacion_listas(std::nullopt); });
    auto v = abre_prueba();
    using O = QPageLayout::Orientation;
    // The cases build on one another and cannot be reordered: each is offered what the earlier
    // ones left. Accepting untouched leaves no choice in the first case, but keeps Landscape in
    // the fourth, because the third had chosen it.
    const struct {
        const char* caso;
        O ofrecida;
        std::optional<O> elegida;  // none: left as offered
        int resultado;
        std::optional<O> queda;
    } casos[] = {
        {"accepted as offered", O::Portrait, std::nullopt, QDialog::Accepted, std::nullopt},
        {"turned but cancelled", O::Portrait, O::Landscape, QDialog::Rejected, std::nullopt},
        {"turned", O::Portrait, O::Landscape, QDialog::Accepted, O::Landscape},
        {"accepted as offered again", O::Landscape, std::nullopt, QDialog::Accepted, O::Landscape},
        {"upright again", O::Landscape, O::Portrait, QDialog::Accepted, O::Portrait},
    };
    for (const auto& k : casos) {
        // The handler answers the modal dialog, so it must be set before the click that opens it.
        g().en_modal([&](QDialog& d) {
            auto* p = qobject_cast<QPrintDialog*>(&d);
            // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
            // return the dialog's result. The check on p below then covers the null case.
            EXPECT_NE(p, nullptr) << k.caso;
            if (p) {
                EXPECT_EQ(p->printer()->pageLayout().orientation(), k.ofrecida) << k.caso;
                if (k.elegida)
                    p->printer()->setPageOrientation(*k.elegida);
            }
            return k.resultado;
        });
        v->btnPropiedades()->click();
        procesa();
        EXPECT_EQ(orientacion_listas(), k.queda) << k.caso;
        // Going through the set-up, accepted or cancelled, must not change which printer is
        // chosen.
        EXPECT_EQ(impresora_actual(), ImpresoraPdf) << k.caso;
    }
}

TEST_F(VentanaListadoPrueba, TextExportOffersTheWindowsNameAndWritesRowsAndCounter)
{
    auto v = abre_prueba();
    v->lista_en_pantalla();
    // Left without an extension on purpose, to see what name the export really writes.
    const QString ruta = carpeta.fichero(QStringLiteral("nombres"));
    g().elige_fichero(ruta);
    v->listado_a_fichero();
    ASSERT_FALSE(g().mostrados.isEmpty());
    const prueba::DialogoMostrado& d = g().mostrados.back();
    EXPECT_EQ(d.tipo, prueba::DialogoMostrado::Tipo::GuardarFichero);
    EXPECT_EQ(d.titulo, QStringLiteral("Listado en Fichero"));
    EXPECT_EQ(QFileInfo(d.inicial).fileName(), QStringLiteral("Nombres.txt"));
    // The first time in the home folder, not among the company files.
    EXPECT_EQ(QFileInfo(d.inicial).absolutePath(), QDir::homePath());
    // A name without an extension gets ".txt".
    QFile f(ruta + QStringLiteral(".txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    for (const char* t : {"Anabel", "Luisito", "Evaristo", "Nombres listados: 3"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    // The next listing is proposed where this one went, also in the next run (the settings).
    EXPECT_EQ(lee_ajuste(QStringLiteral("Gestion"), QStringLiteral("CarpetaListados")), QFileInfo(ruta).absolutePath());
    // An empty name cancels the dialog; what matters here is the folder it was opened in.
    g().elige_fichero(QString());
    // A new window, with no list run, so the folder can come from nowhere but the saved setting.
    abre_prueba()->listado_a_fichero();
    // The last dialog is fetched again, as the reference taken above belongs to the first export.
    EXPECT_EQ(QFileInfo(g().mostrados.back().inicial).absolutePath(), QFileInfo(ruta).absolutePath());
}

TEST_F(VentanaListadoPrueba, KeysRunTheCommandsAndCtrlSCloses)
{
    auto v = abre_prueba();
    // Shift does not stop F5 from working, and the key is taken from the list as well as from the
    // copies box below.
    QTest::keyClick(v->lvListados(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(v->corridas, 1);
    EXPECT_EQ(v->lvListados()->filas(), 3);
    QTest::keyClick(v->copias(), Qt::Key_F5);
    EXPECT_EQ(v->corridas, 2);
    QTest::keyClick(v->lvListados(), Qt::Key_S, Qt::ControlModifier);
    // The closed window is still owned by v, so it can be asked whether it is visible.
    EXPECT_FALSE(v->isVisible());
}

TEST_F(VentanaListadoPrueba, ASetUpThatFailsIsReportedAndTheWindowCloses)
{
    // Built directly, as abre_prueba() makes windows that do not fail. The error appears after
    // show(), not in the constructor.
    auto v = std::make_unique<VentanaPrueba>(true);
    v->show();
    procesa();
    EXPECT_FALSE(v->cargado());
    EXPECT_FALSE(v->isVisible());
    ASSERT_FALSE(g().textos().isEmpty());
    // The user must be shown the message of the error itself and not a general one.
    EXPECT_TRUE(g().textos().last().contains(QStringLiteral("No se puede preparar el listado")))
        << g().textos().last().toStdString();

    // A window opened after the failed one must work as usual, so the failure has left nothing
    // behind that spoils the next.
    auto bien = abre_prueba();
    EXPECT_TRUE(bien->cargado());
    EXPECT_TRUE(bien->isVisible());
    // The printer box shows the printer chosen in SetUp, which carga_impresoras() picked up during
    // the set-up.
    EXPECT_EQ(bien->comImpresora()->currentText(), ImpresoraPdf);
    EXPECT_TRUE(bien->btnPropiedades()->isEnabled());
}

}  // namespace
}  // namespace tpv

// The labels window: its layout in each mode from the menu; the range checks and their
// messages; the look-up beside a range box, a receipt's whole with a long customer name at
// 1024 x 768; address labels of a range in copies from the start
// position, the start checked against the sheet; free-text labels; the bank mode handing its
// request on, with its folder box kept when the operator comes back; the receipts window's bank
// command reaching it.
#include "support/ficha_prueba.h"
#include "support/hojas_etiquetas.h"
#include "support/textos_cortados.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "lists/etiquetas.h"
#include "platform/impresoras.h"
#include "rules/etiquetas_banco/hoja_etiquetas.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Drives the labels window through the real main window and its menu entries, with the printing
// surface swapped for a recorder. A click on the print button runs the window's own code, the
// calls it makes land in one shared record, and the tests read texts, positions in centimetres,
// page breaks and job ends back from there. The customers, the printer list and the record are
// made anew for each test; a test that prints several jobs clears the record between them, as it
// would otherwise mix their labels. The bank mode leaves that record empty: its request reaches a
// callback that the test installs.
const QString Titulo = QStringLiteral("Etiquetas de Clientes");

class VentanaEtiquetas : public FichaPrueba {
protected:
    // The base set-up comes first, since the main window used here comes from it. The labels
    // window is registered before the main window refreshes what is available, so the refresh runs
    // with the window already known.
    void SetUp() override
    {
        FichaPrueba::SetUp();
        registra_ventana_etiquetas();
        principal->actualiza_disponibles();
        // Codes 2, 3 and 10 tell number order from text order, where "10" would come before "2",
        // and the gap after 3 leaves codes without a record. The postal code goes in as a number,
        // 8002 for customer 2, so the leading zero of 08002 has to come from the label.
        for (int c : {1, 2, 3, 10})
            inserta_parte(QStringLiteral("Clientes"), c, QStringLiteral("Cliente %1").arg(c),
                          {{QStringLiteral("Domicilio"), QStringLiteral("Calle %1").arg(c)},
                           {QStringLiteral("Codigo Postal"), 8000 + c},
                           {QStringLiteral("Poblacion"), QStringLiteral("Barcelona")},
                           {QStringLiteral("Provincia"), QStringLiteral("BARCELONA")}});
    }

    // Takes the active child window once the pending events have run, and gives null when there is
    // none or it is of another class. It uses EXPECT because gtest's ASSERT macros need a function
    // returning void, so each caller has to assert the pointer before using it.
    frmEtiquetas* abre_entrada(const QString& entrada)
    {
        EXPECT_TRUE(principal->ejecuta_entrada(entrada));
        procesa();
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        auto* v = s ? qobject_cast<frmEtiquetas*>(s->widget()) : nullptr;
        EXPECT_NE(v, nullptr);
        return v;
    }
    frmEtiquetas* clientes_etiquetas() { return abre_entrada(QStringLiteral("mnuLisEtiClientes")); }

    // Sets a box without keystrokes or a change of focus, so QLineEdit sends no textEdited; tests
    // of typing or of leaving a box use enfoca, teclea and tab instead. Box 0 holds the copies, 1
    // and 2 the range, 3 and 4 the start row and column, 5 the bank folder, 6 to 9 the free text.
    static void pon(frmEtiquetas* v, int i, const QString& texto) { v->bdCampo(i)->setText(texto); }
    // Goes through the button, as an operator would. QAbstractButton::click does nothing on a
    // disabled button, so a button left disabled shows up as an empty record, not as an error
    // here.
    void imprime(frmEtiquetas* v)
    {
        v->btnImprimir()->click();
        procesa();
    }
    // Keeps the order of the record and also the empty texts in it, so a test that compares whole
    // labels has to drop those itself.
    QStringList textos() const
    {
        QStringList r;
        for (const LlamadaImpresion& l : *registro)
            if (l.tipo == LlamadaImpresion::Tipo::Texto)
                r << l.texto;
        return r;
    }
    // Finds the match number n, counted from 0. The decrement stands last in the condition, so it
    // runs on matching texts alone: with n = 1 the first match lowers it to 0 and the second is
    // returned. The pointer aims into the record, so it must not be used after the record is
    // cleared or printed into again.
    const LlamadaImpresion* texto(const QString& t, int n = 0) const
    {
        for (const LlamadaImpresion& l : *registro)
            if (l.tipo == LlamadaImpresion::Tipo::Texto && l.texto == t && n-- == 0)
                return &l;
        return nullptr;
    }
    // For NuevaPagina this counts the breaks between pages, not the pages: a job that fits on one
    // sheet gives 0 there and 1 for Fin.
    int cuenta(LlamadaImpresion::Tipo tipo) const
    {
        return int(std::count_if(registro->begin(), registro->end(), [tipo](const LlamadaImpresion& l) { return l.tipo == tipo; }));
    }

    // Must stay declared above superficie_: members are initialised in order of declaration, and
    // the factory's lambda copies this pointer while superficie_ is being built. Sharing it keeps
    // the record alive for a surface whatever the fixture does.
    std::shared_ptr<RegistroImpresion> registro = std::make_shared<RegistroImpresion>();

private:
    // A fixed list with one name, so the printer box does not depend on the printers of the
    // machine that runs the tests. As a member initialiser it is in place before SetUp runs.
    Restaura impresoras_ =
        sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>(QStringList{QStringLiteral("Etiquetera")}));
    // Each job gets a new surface, but they write to the same record, so a second job adds to the
    // first one's calls.
    Restaura superficie_ = sustituye(instala_fabrica_superficie, FabricaSuperficie([r = registro] {
                                         return std::unique_ptr<SuperficieImpresion>(std::make_unique<ImpresionGrabada>(r));
                                     }));
};

// One table holds the six menu entries, and the expected visibility of the controls follows from
// two facts of each row: whether it has a range caption and whether it is the bank's. The bank
// entry has a range but no copies, start position or printer; the free-text entry has those but no
// range.
TEST_F(VentanaEtiquetas, EachMenuEntryLaysTheWindowOutForItsTable)
{
    struct Caso {
        const char* entrada;
        const char* titulo;
        const char* desde;  // "" no range
        const char* boton;
        bool banco;
    };
    const Caso casos[] = {
        {"mnuLisEtiClientes", "Etiquetas de Clientes", "Desde Código:", "&Imprimir", false},
        {"mnuLisEtiProveedores", "Etiquetas de Proveedores", "Desde Código:", "&Imprimir", false},
        {"mnuLisEtiDependientes", "Etiquetas de Dependientes", "Desde Código:", "&Imprimir", false},
        {"mnuLisEtiRepresentantes", "Etiquetas de Representantes", "Desde Código:", "&Imprimir", false},
        {"mnuLisEtiSolo", "Etiquetas", "", "&Imprimir", false},
        {"mnuUtiEmisionRecibos", "Disco para Bancos según norma 19", "Desde Recibo Nº:", "&Procesar", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        frmEtiquetas* v = abre_entrada(QString::fromLatin1(c.entrada));
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->cargado());
        EXPECT_EQ(v->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(v->btnImprimir()->text(), QString::fromUtf8(c.boton));
        // An empty caption starts with its terminating zero, so this is false for the free-text
        // entry and true for the other five. The same flag, reversed, decides whether the four
        // text lines show.
        const bool rango = *c.desde != 0;
        // isVisible also asks that the ancestors be shown, so this holds only while the whole
        // window is on screen. The layout tests below use isVisibleTo, which looks no further up
        // than the labels window.
        EXPECT_EQ(v->bdCampo(1)->isVisible(), rango);
        EXPECT_EQ(v->btnBuscar(1)->isVisible(), rango);
        if (rango) {
            EXPECT_EQ(v->etiCampo(1)->text(), QString::fromUtf8(c.desde));
            // Six digits also bound a receipt number: 180412, used further down, fills the box.
            EXPECT_EQ(v->bdCampo(1)->maxLength(), 6);
            EXPECT_EQ(v->bdCampo(2)->maxLength(), 6);
        }
        // Free text: the four lines, "Linea 1:" first.
        for (int i = 6; i <= 9; ++i)
            EXPECT_EQ(v->bdCampo(i)->isVisible(), !rango) << i;
        if (!rango)
            EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(6));
        // Labels: copies, start position, printer and options; the bank file: currency, state, folder.
        for (QWidget* w : std::initializer_list<QWidget*>{v->bdCampo(0), v->bdCampo(3), v->bdCampo(4), v->comImpresora(),
                                                          v->btnPropiedades(), v->btnOpciones()})
            EXPECT_EQ(w->isVisible(), !c.banco) << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{v->etiNombre(0), v->comEstado(), v->bdCampo(5), v->btnAbrir()})
            EXPECT_EQ(w->isVisible(), c.banco) << w->objectName().toStdString();
        EXPECT_TRUE(v->btnSalir()->isVisible());
        // After opening: copies, row and column hold 1, every other box is empty.
        for (int i = 0; i <= 9; ++i)
            if (i != 5)
                EXPECT_EQ(v->bdCampo(i)->text(), (i == 0 || i == 3 || i == 4) ? QStringLiteral("1") : QString()) << i;
        EXPECT_EQ(v->comImpresora()->currentText(), QStringLiteral("Etiquetera"));
        // The state list starts on the receipts still to collect.
        EXPECT_EQ(v->comEstado()->count(), 3);
        EXPECT_EQ(v->comEstado()->currentText(), QStringLiteral("Pendiente"));
        EXPECT_EQ(v->etiNombre(0)->text(), QStringLiteral("Euros"));
        // Without this, an entry that opened nothing would leave the previous case's window
        // active, and abre_entrada would hand that one back as if it were new.
        v->parentWidget()->close();
        procesa();
    }
}

// The range's captions and the currency's show whole with the font in use, the range's boxes
// after their captions and the names after the boxes, in the bank file's window as in the
// labels'; and the title too.
TEST_F(VentanaEtiquetas, TheRangeCaptionsShowWholeAndNothingOverlaps)
{
    principal->resize(1280, 800);
    for (const char* entrada : {"mnuUtiEmisionRecibos", "mnuLisEtiClientes"}) {
        SCOPED_TRACE(entrada);
        frmEtiquetas* v = abre_entrada(QString::fromUtf8(entrada));
        ASSERT_NE(v, nullptr);
        for (QLabel* l : {v->etiCampo(1), v->etiCampo(2), v->etiCampo(10)})
            if (l->isVisibleTo(v))
                EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        // The three geometries are in the coordinates of their parent, so they can be compared
        // with each other and with the window's width. QRect::right is the last column inside the
        // rectangle, left + width - 1: a caption at 10 that is 50 wide ends at 59, and a box
        // starting at 60 follows it without a gap.
        for (int i : {1, 2}) {
            EXPECT_LE(v->etiCampo(i)->geometry().right(), v->bdCampo(i)->geometry().left()) << i;
            EXPECT_LE(v->bdCampo(i)->geometry().right(), v->etiNombre(i)->geometry().left()) << i;
            EXPECT_LE(v->etiNombre(i)->geometry().right(), v->width()) << i;
        }
        EXPECT_EQ(prueba::titulo_cortado(v->parentWidget()), QString());
        prueba::captura_pantalla(QStringLiteral("52-%1.png").arg(QString::fromUtf8(entrada)));
        v->parentWidget()->close();
        procesa();
    }
}

// Every caption of the window, in each of its layouts, shows its whole text with the font in use,
// and no other control lies over that text: the start position's, the copies', the printer's, the
// bank file's currency and state, the free-text lines'.
TEST_F(VentanaEtiquetas, EveryCaptionShowsWholeAndNothingLiesOverIt)
{
    principal->resize(1280, 800);
    for (const char* entrada : {"mnuLisEtiClientes", "mnuUtiEmisionRecibos", "mnuLisEtiSolo"}) {
        SCOPED_TRACE(entrada);
        frmEtiquetas* v = abre_entrada(QString::fromUtf8(entrada));
        ASSERT_NE(v, nullptr);
        // Direct children only: their geometry is in the window's own coordinates, and the inner
        // parts of a compound control, such as a combo box, do not count as pieces of their own.
        const QList<QWidget*> piezas = v->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QLabel* l : v->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (!l->isVisibleTo(v) || l->text().isEmpty())
                continue;
            const std::string nombre = l->text().toStdString();
            const QFontMetrics fm(l->font());
            const QSize texto(fm.horizontalAdvance(l->text()), fm.height());
            const QRect dentro = l->contentsRect();
            EXPECT_GE(dentro.width(), texto.width()) << nombre;
            EXPECT_GE(dentro.height(), texto.height()) << nombre;
            // The place of the text itself, not of the label, which may be wider than its text and
            // reach under a neighbour without harm. The text is aligned inside the label's
            // contents and then moved to window coordinates: 60 pixels of right-aligned text in a
            // label 200 wide at x = 10 start at 140 inside the label and at 150 in the window.
            const QRect sitio = QStyle::alignedRect(l->layoutDirection(), l->alignment(), texto, dentro).translated(l->pos());
            for (QWidget* w : piezas)
                if (w != l && w->isVisibleTo(v))
                    EXPECT_FALSE(w->geometry().intersects(sitio)) << nombre << " under " << w->objectName().toStdString();
        }
        prueba::captura_pantalla(QStringLiteral("62-%1.png").arg(QString::fromUtf8(entrada)));
        v->parentWidget()->close();
        procesa();
    }
}

// Runs the cases in one open window, overwriting the two boxes each time. The order of the checks
// shows in the messages: an empty box is reported by its own caption, and the two ends are
// compared once both are filled.
TEST_F(VentanaEtiquetas, RangeBoxesMustBeFilledAndInOrder)
{
    frmEtiquetas* v = clientes_etiquetas();
    ASSERT_NE(v, nullptr);
    struct Caso {
        const char* desde;
        const char* hasta;
        const char* mensaje;  // "" prints
    };
    // As text "9" comes after "10" and would be refused; as numbers the range is valid and holds
    // customer 10. Equal ends are accepted too, though the message speaks of a greater number.
    const Caso casos[] = {
        // The caption names the box without its colon.
        {"", "3", "Desde Código. Campo a rellenar obligatorio."},
        {"1", "", "Hasta Código. Campo a rellenar obligatorio."},
        {"3", "2", "El número final ha de ser mayor que el número inicial."},
        {"9", "10", ""},  // compared as numbers
        {"2", "2", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.desde) + "-" + c.hasta);
        // The window, the record and the message list outlive a case, so both lists are emptied
        // before each print; otherwise the count of one message or one job end would include
        // earlier cases.
        registro->clear();
        g().mostrados.clear();
        pon(v, 1, QString::fromUtf8(c.desde));
        pon(v, 2, QString::fromUtf8(c.hasta));
        imprime(v);
        if (*c.mensaje) {
            ASSERT_EQ(mostrados().size(), 1);
            EXPECT_EQ(mostrados().value(0), QString::fromUtf8(c.mensaje));
            EXPECT_EQ(g().ultimo()->titulo, Titulo);
            EXPECT_TRUE(registro->empty());
        } else {
            EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(cuenta(LlamadaImpresion::Tipo::Fin), 1);
        }
    }
    // The record was cleared at the start of the last case, so its first text belongs to the range
    // 2 to 2.
    EXPECT_EQ(textos().value(0), QStringLiteral("Cliente 2"));
}

// Types with real keys and leaves with Tab, since the digit filter and the look-up hang on those
// events and pon would raise neither. The first Tab lands in the second range box, which is why 77
// is typed without setting the focus again; there is no customer 77.
TEST_F(VentanaEtiquetas, LeavingARangeBoxShowsWhatTheCodeStandsFor)
{
    frmEtiquetas* v = clientes_etiquetas();
    ASSERT_NE(v, nullptr);
    enfoca(v->bdCampo(1));
    teclea(QStringLiteral("2x"));
    tab();
    EXPECT_EQ(v->bdCampo(1)->text(), QStringLiteral("2"));  // digits only
    EXPECT_EQ(v->etiNombre(1)->text(), QStringLiteral("Cliente 2"));
    teclea(QStringLiteral("77"));
    tab();
    EXPECT_EQ(v->etiNombre(2)->text(), QStringLiteral(" ¡¡ NO EXISTE !! "));
    // A box left empty names nothing, in the customers' window and in the bank file's.
    for (frmEtiquetas* w : {v, abre_entrada(QStringLiteral("mnuUtiEmisionRecibos"))}) {
        ASSERT_NE(w, nullptr);
        for (int i : {1, 2}) {
            // Clearing the box is not enough, the name changes on leaving it. In the customers'
            // window both names were filled by the steps above, so an empty name proves that the
            // old one was wiped.
            enfoca(w->bdCampo(i));
            w->bdCampo(i)->clear();
            tab();
            EXPECT_EQ(w->etiNombre(i)->text(), QString()) << i;
        }
    }
}

// Customers 2, 3 and 10 in two copies make six labels. From row 8, column 2 of a sheet of 24 they
// take the last two cells and then the first four of the next page, hence one page break and one
// job end.
TEST_F(VentanaEtiquetas, AddressLabelsOfTheRangeInCopiesFromTheStartPosition)
{
    frmEtiquetas* v = clientes_etiquetas();
    ASSERT_NE(v, nullptr);
    pon(v, 1, QStringLiteral("2"));
    pon(v, 2, QStringLiteral("10"));
    pon(v, 0, QStringLiteral("2"));
    pon(v, 3, QStringLiteral("8"));
    pon(v, 4, QStringLiteral("2"));
    imprime(v);
    EXPECT_TRUE(mostrados().isEmpty());
    // Each record's copies one after another, in code order.
    QStringList nombres;
    for (const QString& t : textos())
        if (t.startsWith(QLatin1String("Cliente")))
            nombres << t;
    EXPECT_EQ(nombres, (QStringList{"Cliente 2", "Cliente 2", "Cliente 3", "Cliente 3", "Cliente 10", "Cliente 10"}));
    // Row 8, column 2 of the default sheet (3 × 8 labels of 70 × 35 mm under a 9 mm margin),
    // then column 3, then a new page from row 1, column 1.
    const LlamadaImpresion* primera = texto(QStringLiteral("Cliente 2"));
    ASSERT_NE(primera, nullptr);
    // Column 2 starts one label width in, 7.0 cm, plus 0.1 cm inside the label. The row below
    // works likewise: 0.9 of top margin + 7 rows of 3.5 + 0.1 = 25.5 cm.
    EXPECT_NEAR(primera->x, 7.0 + 0.1, 1e-6);
    EXPECT_NEAR(primera->y, 0.9 + 7 * 3.5 + 0.1, 1e-6);
    const LlamadaImpresion* segunda = texto(QStringLiteral("Cliente 2"), 1);
    ASSERT_NE(segunda, nullptr);
    EXPECT_NEAR(segunda->x, 14.0 + 0.1, 1e-6);
    const LlamadaImpresion* tercera = texto(QStringLiteral("Cliente 3"));
    ASSERT_NE(tercera, nullptr);
    EXPECT_NEAR(tercera->x, 0.1, 1e-6);
    EXPECT_NEAR(tercera->y, 1.0, 1e-6);
    EXPECT_EQ(cuenta(LlamadaImpresion::Tipo::NuevaPagina), 1);
    EXPECT_EQ(cuenta(LlamadaImpresion::Tipo::Fin), 1);
    // The postal code as five digits with the town beside it.
    const LlamadaImpresion* postal = texto(QStringLiteral("08002"));
    // The comparison is exact, so this finds the town and not the province, stored as BARCELONA.
    // Both this and the postal code are the first match, so they belong to the same label and
    // their positions can be compared.
    const LlamadaImpresion* poblacion = texto(QStringLiteral("Barcelona"));
    ASSERT_NE(postal, nullptr);
    ASSERT_NE(poblacion, nullptr);
    EXPECT_NEAR(poblacion->y, postal->y, 1e-9);
    EXPECT_NEAR(poblacion->x - postal->x, 700.0 / 567, 1e-6);
}

TEST_F(VentanaEtiquetas, TheStartIsCheckedAgainstTheSheetAndNoCopiesOrRecordsPrintNothing)
{
    frmEtiquetas* v = clientes_etiquetas();
    ASSERT_NE(v, nullptr);
    pon(v, 1, QStringLiteral("1"));
    pon(v, 2, QStringLiteral("3"));
    struct Caso {
        const char* fila;
        const char* columna;
        const char* copias;
        bool mensaje;
    };
    // Two kinds of refusal: a start outside the sheet gives one message, while copies of 0 or an
    // empty copies box print nothing and say nothing. Zero is refused as a row because rows count
    // from 1.
    const Caso casos[] = {
        {"9", "1", "1", true},   // the default sheet has 8 rows
        {"1", "4", "1", true},   // and 3 columns
        {"0", "1", "1", true},
        {"1", "1", "0", false},  // no copies: nothing, silently
        {"1", "1", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fila) + "," + c.columna + " x" + c.copias);
        g().mostrados.clear();
        pon(v, 3, QString::fromUtf8(c.fila));
        pon(v, 4, QString::fromUtf8(c.columna));
        pon(v, 0, QString::fromUtf8(c.copias));
        imprime(v);
        EXPECT_EQ(mostrados().size(), c.mensaje ? 1 : 0);
        if (c.mensaje)
            EXPECT_EQ(g().ultimo()->titulo, Titulo);
        // The record is not cleared between cases, as it has to stay empty through the whole test.
        EXPECT_TRUE(registro->empty());
    }
    // A range with no record starts no job.
    pon(v, 3, QStringLiteral("1"));
    pon(v, 4, QStringLiteral("1"));
    pon(v, 0, QStringLiteral("1"));
    // Customers end at 10, so 50 to 60 passes the range and start checks but finds nobody. The
    // empty record then shows that not even an empty job was begun or ended.
    pon(v, 1, QStringLiteral("50"));
    pon(v, 2, QStringLiteral("60"));
    g().mostrados.clear();
    imprime(v);
    EXPECT_TRUE(mostrados().isEmpty());
    EXPECT_TRUE(registro->empty());
}

// Common A4 sheets whose labels fill the page exactly: the last row is a cell to start from, and
// a sheet's worth of labels takes one page.
TEST_F(VentanaEtiquetas, OnCommonSheetsTheLastRowIsACellAndAFullSheetTakesOnePage)
{
    frmEtiquetas* v = clientes_etiquetas();
    ASSERT_NE(v, nullptr);
    pon(v, 1, QStringLiteral("1"));
    pon(v, 2, QStringLiteral("1"));
    for (const HojaComun* hoja : {&hoja_24(), &hoja_16(), &hoja_65()}) {
        SCOPED_TRACE(hoja->nombre);
        guarda_hoja(hoja->textos);
        // Read from the settings just stored, so the expected positions follow the same sheet as
        // the window's. The window stays open across the three sheets and therefore has to read
        // the settings again for each print.
        const HojaEtiquetas h = lee_hoja_etiquetas();
        // From the last cell: two labels, the second at the top left of a new page.
        registro->clear();
        g().mostrados.clear();
        pon(v, 0, QStringLiteral("2"));
        pon(v, 3, QString::number(hoja->filas));
        pon(v, 4, QString::number(hoja->columnas));
        imprime(v);
        EXPECT_TRUE(mostrados().isEmpty());
        const LlamadaImpresion* primera = texto(QStringLiteral("Cliente 1"));
        const LlamadaImpresion* segunda = texto(QStringLiteral("Cliente 1"), 1);
        ASSERT_NE(primera, nullptr);
        ASSERT_NE(segunda, nullptr);
        EXPECT_NEAR(primera->x, h.interior(hoja->filas, hoja->columnas).left(), 1e-6);
        EXPECT_NEAR(primera->y, h.interior(hoja->filas, hoja->columnas).top(), 1e-6);
        EXPECT_NEAR(segunda->y, h.interior(1, 1).top(), 1e-6);
        EXPECT_EQ(cuenta(LlamadaImpresion::Tipo::NuevaPagina), 1);
        // One row further is refused with the sheet's own count.
        registro->clear();
        pon(v, 3, QString::number(hoja->filas + 1));
        pon(v, 4, QStringLiteral("1"));
        imprime(v);
        ASSERT_EQ(mostrados().size(), 1);
        EXPECT_EQ(g().ultimo()->texto, QStringLiteral("La fila ha de estar entre 1 y %1.").arg(hoja->filas));
        EXPECT_TRUE(registro->empty());
        // A whole sheet from the top left: one page.
        registro->clear();
        g().mostrados.clear();
        // One customer in as many copies as the sheet has cells: 24 on a sheet of 3 by 8. The
        // start column still holds 1 from the refused print.
        pon(v, 0, QString::number(hoja->columnas * hoja->filas));
        pon(v, 3, QStringLiteral("1"));
        imprime(v);
        EXPECT_TRUE(mostrados().isEmpty());
        EXPECT_EQ(textos().count(QStringLiteral("Cliente 1")), hoja->columnas * hoja->filas);
        // The break belongs to the label that needs a new page, not to the one that fills the last
        // cell; otherwise a full sheet would be followed by a blank page.
        EXPECT_EQ(cuenta(LlamadaImpresion::Tipo::NuevaPagina), 0);
        EXPECT_EQ(cuenta(LlamadaImpresion::Tipo::Fin), 1);
    }
}

TEST_F(VentanaEtiquetas, FreeTextLabelsCarryTheFourLinesInEveryCopy)
{
    frmEtiquetas* v = abre_entrada(QStringLiteral("mnuLisEtiSolo"));
    ASSERT_NE(v, nullptr);
    pon(v, 6, QStringLiteral("Oferta"));
    pon(v, 9, QStringLiteral("Hasta el lunes"));
    pon(v, 0, QStringLiteral("4"));
    imprime(v);
    EXPECT_TRUE(mostrados().isEmpty());  // no range asked
    QStringList vistos = textos();
    vistos.removeAll(QString());
    EXPECT_EQ(vistos, (QStringList{"Oferta", "Hasta el lunes", "Oferta", "Hasta el lunes", "Oferta", "Hasta el lunes",
                                   "Oferta", "Hasta el lunes"}));
    // The fourth label goes on the second row.
    const LlamadaImpresion* cuarta = texto(QStringLiteral("Oferta"), 3);
    ASSERT_NE(cuarta, nullptr);
    // Three labels fill the first row, so the fourth returns to column 1, one label height lower:
    // 0.9 + 3.5 + 0.1 = 4.5 cm.
    EXPECT_NEAR(cuarta->x, 0.1, 1e-6);
    EXPECT_NEAR(cuarta->y, 0.9 + 3.5 + 0.1, 1e-6);
    const LlamadaImpresion* linea4 = texto(QStringLiteral("Hasta el lunes"));
    ASSERT_NE(linea4, nullptr);
    EXPECT_NEAR(linea4->y - texto(QStringLiteral("Oferta"))->y, 3 * 240.0 / 567, 1e-6);
}

TEST_F(VentanaEtiquetas, TheBankModeHandsItsRequestOnAndKeepsATypedFolder)
{
    // Declared before the replacement emitter, whose lambda holds both vectors by reference:
    // locals are destroyed in reverse order, so the emitter's Restaura goes before the vectors it
    // writes to.
    std::vector<PeticionBanco> pedidas;
    std::vector<QWidget*> ventanas;
    Restaura emisor = sustituye(instala_emisor_banco, EmisorBanco([&](QWidget* w, const PeticionBanco& p) {
                                    ventanas.push_back(w);
                                    pedidas.push_back(p);
                                }));
    escribe_ajuste(QStringLiteral("Empresa"), QStringLiteral("CarpetaBanco"), QStringLiteral("/srv/banco"));
    frmEtiquetas* v = abre_entrada(QStringLiteral("mnuUtiEmisionRecibos"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->bdCampo(5)->text(), QStringLiteral("/srv/banco"));

    // The stored folder comes back on activation while the operator typed none ...
    escribe_ajuste(QStringLiteral("Empresa"), QStringLiteral("CarpetaBanco"), QStringLiteral("/srv/otra"));
    reactiva(v);
    EXPECT_EQ(v->bdCampo(5)->text(), QStringLiteral("/srv/otra"));
    // ... and a folder they typed stays when they come back.
    enfoca(v->bdCampo(5));
    teclea(QStringLiteral("/x"));
    // Read back from the box, so the test does not depend on whether the keys replaced the stored
    // folder or were added to it. The copy also serves after the window is closed, when v must not
    // be used.
    const QString tecleada = v->bdCampo(5)->text();
    reactiva(v);
    EXPECT_EQ(v->bdCampo(5)->text(), tecleada);

    // A reversed range stops before the writer.
    pon(v, 1, QStringLiteral("5"));
    pon(v, 2, QStringLiteral("4"));
    imprime(v);
    EXPECT_TRUE(pedidas.empty());
    EXPECT_EQ(mostrados().value(0), QStringLiteral("El número final ha de ser mayor que el número inicial."));

    pon(v, 2, QStringLiteral("12"));
    // The list opens on "Pendiente", so choosing another entry shows that the request carries the
    // operator's choice and not the default.
    v->comEstado()->setCurrentIndex(0);
    imprime(v);
    ASSERT_EQ(pedidas.size(), 1u);
    EXPECT_EQ(ventanas[0], v);
    EXPECT_EQ(pedidas[0].desde, 5);
    EXPECT_EQ(pedidas[0].hasta, 12);
    EXPECT_EQ(pedidas[0].estado, QStringLiteral("Todos"));
    EXPECT_EQ(pedidas[0].carpeta, tecleada);
    EXPECT_EQ(pedidas[0].titulo, QStringLiteral("Disco para Bancos según norma 19"));
    EXPECT_TRUE(registro->empty());  // no labels

    // Closing stores the folder.
    v->parentWidget()->close();
    procesa();
    EXPECT_EQ(lee_ajuste(QStringLiteral("Empresa"), QStringLiteral("CarpetaBanco")), tecleada);
}

// Receipt 4 belongs to customer 2 and there is no customer 4, so the name can only be reached
// through the receipt. The date is written day first and the amount with a decimal comma and two
// places.
TEST_F(VentanaEtiquetas, AReceiptNumberShowsItsDueDateAmountAndCustomer)
{
    inserta(QStringLiteral("Recibos de Clientes"), {{QStringLiteral("Numero Recibo"), 4},
                                                    {QStringLiteral("Vencimiento"), QDate(2004, 3, 5)},
                                                    {QStringLiteral("Cliente"), 2},
                                                    {QStringLiteral("Importe"), 20.0}});
    frmEtiquetas* v = abre_entrada(QStringLiteral("mnuUtiEmisionRecibos"));
    ASSERT_NE(v, nullptr);
    enfoca(v->bdCampo(1));
    teclea(QStringLiteral("4"));
    tab();
    EXPECT_EQ(v->etiNombre(1)->text(), QStringLiteral("Vcto: 05-03-2004 Importe: 20,00 Cliente: 2 - Cliente 2"));
}

TEST_F(VentanaEtiquetas, TheReceiptDescriptionsShowWholeWithALongCustomerNameAt1024x768)
{
    // The due date, amount and customer of each end of the range were cut at the right edge of
    // their label, a short name as much as one of the forty characters a name may have.
    principal->resize(1024, 768);
    procesa();
    inserta_parte(QStringLiteral("Clientes"), 5, QStringLiteral("Bordados Perez S.L."));
    inserta_parte(QStringLiteral("Clientes"), 27800, QStringLiteral("Farmacia Ramírez y Hermanos del Ensanche"));
    inserta(QStringLiteral("Recibos de Clientes"), {{QStringLiteral("Numero Recibo"), 7},
                                                    {QStringLiteral("Vencimiento"), QDate(2027, 1, 18)},
                                                    {QStringLiteral("Cliente"), 5},
                                                    {QStringLiteral("Importe"), 24.2}});
    inserta(QStringLiteral("Recibos de Clientes"), {{QStringLiteral("Numero Recibo"), 180412},
                                                    {QStringLiteral("Vencimiento"), QDate(2027, 11, 30)},
                                                    {QStringLiteral("Cliente"), 27800},
                                                    {QStringLiteral("Importe"), 182211.47}});
    frmEtiquetas* v = abre_entrada(QStringLiteral("mnuUtiEmisionRecibos"));
    ASSERT_NE(v, nullptr);
    const QRect interior = principal->area()->viewport()->rect();
    // Both orders, so each description is measured in each of the two labels. The second order is
    // a reversed range, which matters here to nobody: the look-up treats each box alone, and the
    // order is checked on printing.
    for (const auto& [desde, hasta] : {std::pair{"7", "180412"}, std::pair{"180412", "7"}}) {
        SCOPED_TRACE(std::string(desde) + " to " + hasta);
        enfoca(v->bdCampo(1));
        teclea(QString::fromLatin1(desde));
        tab();
        teclea(QString::fromLatin1(hasta));
        tab();
        procesa();
        // Stops here if a look-up failed, because an empty or short text would fit and make the
        // measurements below pass for the wrong reason.
        ASSERT_TRUE(v->etiNombre(1)->text().contains(QStringLiteral("Cliente: ")));
        ASSERT_TRUE(v->etiNombre(2)->text().contains(QStringLiteral("Cliente: ")));
        for (int i : {1, 2}) {
            const QLabel* n = v->etiNombre(i);
            // For a wrapped label the text is laid out at the label's width in a rectangle far
            // taller than needed, so the result gives the height its lines really take; a single
            // word wider than the label still shows as excess width.
            const QFontMetrics fm(n->font());
            const QRect sitio = n->contentsRect();
            // On one line, or on the lines its height holds where it wraps.
            const QRect ocupa = n->wordWrap() ? fm.boundingRect(QRect(0, 0, sitio.width(), 100000), Qt::TextWordWrap, n->text())
                                              : QRect(0, 0, fm.horizontalAdvance(n->text()), fm.height());
            EXPECT_LE(ocupa.width(), sitio.width()) << n->text().toStdString();
            EXPECT_LE(ocupa.height(), sitio.height()) << n->text().toStdString();
            for (const QWidget* w : v->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w != n && w->isVisibleTo(v))
                    EXPECT_FALSE(w->geometry().intersects(n->geometry())) << i << " under " << w->objectName().toStdString();
        }
        EXPECT_EQ(controles_cortados(v), QStringList());
        // Child windows of a QMdiArea are placed in its viewport, so both rectangles are in the
        // same coordinates.
        EXPECT_TRUE(interior.contains(v->parentWidget()->geometry()));
        EXPECT_EQ(controles_fuera(v), QStringList());
        prueba::captura_pantalla(QStringLiteral("disco-banco-%1.png").arg(QString::fromLatin1(desde)));
    }
}

TEST_F(VentanaEtiquetas, TheReceiptsWindowsBankCommandOpensTheBankMode)
{
    inserta(QStringLiteral("Recibos de Clientes"), {{QStringLiteral("Numero Recibo"), 1},
                                                    {QStringLiteral("Vencimiento"), QDate(2004, 3, 5)},
                                                    {QStringLiteral("Cliente"), 2},
                                                    {QStringLiteral("Importe"), 20.0},
                                                    {QStringLiteral("Moneda"), 2}});
    FicheroMaestro* recibos =
        abre(QStringLiteral("frmRecibosPagos"), {{QStringLiteral("NombreDocumento"), QStringLiteral("Recibos de Clientes")}});
    ASSERT_NE(recibos, nullptr);
    QAction* banco = recibos->boton(QStringLiteral("banco"));
    ASSERT_NE(banco, nullptr);
    EXPECT_TRUE(banco->isEnabled());
    banco->trigger();
    procesa();
    frmEtiquetas* v = nullptr;
    // Looks through the open child windows by class, since the receipts window is still open
    // beside the new one and the active window is not relied on.
    for (QMdiSubWindow* s : principal->area()->subWindowList())
        if (auto* e = qobject_cast<frmEtiquetas*>(s->widget()))
            v = e;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Disco para Bancos según norma 19"));
    EXPECT_EQ(v->btnImprimir()->text(), QStringLiteral("&Procesar"));
}

}  // namespace

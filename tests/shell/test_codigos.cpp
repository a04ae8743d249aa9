// Record codes and look-ups on a real company file: proposals, look-ups, writes, supplier
// references, quick creation and opening record windows.
#include "data/catalogo.h"
#include "platform/ventana_raiz.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "platform/errores.h"
#include "base/variables.h"
#include "shell/codigos.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_ficha.h"
#include "shell/ventana_principal.h"
#include "support/dialogos_guion.h"
#include "support/empresa_prueba.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace tpv {
namespace {

using prueba::DialogoMostrado;

// Runs the code and record-window helpers against a company file, with dialogs answered by a
// script. Codigos supplies short inserters and searches the recorded messages, so a test can check
// both a result and the error reported with it. AltaRapida adds a main window and a calling form
// around one path: a typed code goes to comprueba_codigo_alta, a missing one raises the question
// below, and a Yes opens the record window registered for that table. The window registry is
// shared between tests, so each name registered is withdrawn in TearDown. The last two tests use
// no fixture.
const QString PreguntaAlta = QStringLiteral("El código 77 no existe.\n¿Desea darlo de alta?");

// A company file of the catalogue, open on the shared connection.
class Codigos : public prueba::EmpresaAbierta {
protected:
    // The registry outlives the fixture, so the names are withdrawn here; otherwise a later test
    // in the same process could open a window it had not registered.
    void TearDown() override
    {
        for (const QString& v : registradas)
            quita_ventana(v);
        EmpresaAbierta::TearDown();
    }

    static void cliente(int codigo, const QString& nombre)
    {
        inserta(QStringLiteral("Clientes"), {{"Codigo", codigo}, {"Razon Social", nombre}});
    }
    // The description is built from the reference, and the other columns have defaults, so a test
    // names only the columns it is about.
    static void articulo(const QString& ref, const QString& refProveedor = {}, double stock = 0)
    {
        inserta(QStringLiteral("Articulos"), {{"Referencia", ref},
                                              {"Descripcion", "Artículo " + ref},
                                              {"Referencia Proveedor", refProveedor},
                                              {"Stock", stock}});
    }
    // A record window of another subsystem: a plain widget with the protocol's members.
    void registra(const QString& nombre)
    {
        registra_ventana(nombre, [] {
            auto* w = new QWidget;
            // The members are declared up front as dynamic properties. A window lacking one is a
            // case of its own: a later test expects MiembroNoAdmitido from a caller without
            // CreandoAlta.
            w->setProperty("AltaRapida", QString());
            w->setProperty("CreandoAlta", 0);
            w->setProperty("CodigoBusqueda", QString());
            w->setProperty("NombreDocumento", QString());
            return w;
        });
        // TearDown relies on this list; a test that calls registra_ventana directly has to add its
        // name here itself.
        registradas << nombre;
    }
    // Errors are told apart from other messages by their opening words. The question about
    // creating a code starts differently, so a test that answers it can still expect 0 errors.
    int errores()
    {
        int n = 0;
        for (const QString& t : guion->textos())
            n += t.startsWith(QStringLiteral("Se ha producido el error"));
        return n;
    }
    bool hubo_error(int numero)
    {
        // The full stop after the number belongs to the match: without it, a search for error 9
        // would also accept a message about error 91.
        for (const QString& t : guion->textos())
            if (t.startsWith(QStringLiteral("Se ha producido el error nº %1.").arg(numero)))
                return true;
        return false;
    }

    prueba::GuionInstalado guion;
    QStringList registradas;
};

TEST_F(Codigos, SiguienteCodigoProposesTheNextFreeCode)
{
    // An empty table starts at 1.
    EXPECT_EQ(siguiente_codigo(QStringLiteral("Clientes")), QStringLiteral("1"));
    // The codes go in out of order. 42 follows the highest one, 41; the last row inserted would
    // give 3, and so would the first gap.
    cliente(1, "A");
    cliente(41, "C");
    cliente(2, "B");
    EXPECT_EQ(siguiente_codigo(QStringLiteral("Clientes")), QStringLiteral("42"));
    EXPECT_EQ(siguiente_codigo(QStringLiteral("Clientes"), 7), QStringLiteral("1"));
    // An unknown table also yields 1, with no message, whereas existe_codigo reports such a table
    // as an error.
    EXPECT_EQ(siguiente_codigo(QStringLiteral("Tabla Inventada")), QStringLiteral("1"));
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

// Text keys: the proposal is never a code already taken.
TEST_F(Codigos, SiguienteCodigoOfATextKey)
{
    struct Caso {
        QStringList codigos;
        const char* propuesta;
    };
    // Codes that are not numbers are passed over: {ABC, 7, X12} gives 8 from the 7, and ABC alone
    // gives 1. Leading zeros are read as part of the number and not kept, so 00123 gives 124.
    const Caso casos[] = {
        {{}, "1"},
        {{"9", "10"}, "11"},          // the last in text order is 9, but 10 is taken
        {{"00123"}, "124"},
        {{"ABC"}, "1"},
        {{"ABC", "7", "X12"}, "8"},
    };
    for (const Caso& c : casos) {
        // The cases share one table, so each starts by emptying it. If 00123 stayed behind, the
        // ABC case would propose 124 instead of 1.
        ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Articulos\""));
        for (const QString& ref : c.codigos)
            articulo(ref);
        const QString propuesta = siguiente_codigo(QStringLiteral("Articulos"));
        EXPECT_EQ(propuesta, QString::fromLatin1(c.propuesta)) << c.codigos.join(',').toStdString();
        EXPECT_FALSE(existe_codigo(QStringLiteral("Articulos"), propuesta));
    }
}

TEST_F(Codigos, ExisteCodigoLooksUpTheKey)
{
    cliente(41, "Bar Central");
    articulo("ABC-1");
    EXPECT_TRUE(existe_codigo(QStringLiteral("Clientes"), 41));
    EXPECT_TRUE(existe_codigo(QStringLiteral("Clientes"), QStringLiteral("41")));  // an entry field's text
    EXPECT_FALSE(existe_codigo(QStringLiteral("Clientes"), 40));
    // Text that is no number, looked up in a numeric key, counts as not found; the check on
    // errores below confirms that no error is raised.
    EXPECT_FALSE(existe_codigo(QStringLiteral("Clientes"), QStringLiteral("cuarenta")));
    // Text keys match without regard to case: abc-1 finds ABC-1.
    EXPECT_TRUE(existe_codigo(QStringLiteral("Articulos"), QStringLiteral("abc-1")));
    EXPECT_EQ(errores(), 0);

    // The quote would close the identifier if the name were pasted into SQL. The whole string is
    // treated as a table name instead, and reported as not found.
    EXPECT_FALSE(existe_codigo(QStringLiteral("Clientes\" --"), 41));
    EXPECT_TRUE(hubo_error(nerror::TablaNoEncontrada));
}

TEST_F(Codigos, DescripcionCodigoByFoundAndOptions)
{
    cliente(7, "Tienda O'Brien");
    struct Caso {
        int codigo;
        bool conCodigo, conAviso;
        QString esperado;
    };
    // Both options are crossed with a code that exists and one that does not. The double space in
    // the fifth case comes from the " - " separator followed by a notice that begins with a space.
    // With the notice off, code 8 appears alone, without a dangling separator.
    const Caso casos[] = {
        {7, true, true, "7 - Tienda O'Brien"},
        {7, true, false, "7 - Tienda O'Brien"},
        {7, false, true, "Tienda O'Brien"},
        {7, false, false, "Tienda O'Brien"},
        {8, true, true, "8 -  ¡¡ NO EXISTE !! "},
        {8, true, false, "8"},
        {8, false, true, " ¡¡ NO EXISTE !! "},
        {8, false, false, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(descripcion_codigo(QStringLiteral("Clientes"), c.codigo, QStringLiteral("Razon Social"), c.conCodigo,
                                     c.conAviso),
                  c.esperado)
            << c.codigo << c.conCodigo << c.conAviso;
    // An empty key (a box never filled) names nothing, whatever the options.
    for (const QVariant& vacia : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("  "))})
        for (bool conCodigo : {false, true})
            EXPECT_EQ(descripcion_codigo(QStringLiteral("Clientes"), vacia, QStringLiteral("Razon Social"), conCodigo, true),
                      QString())
                << vacia.toString().toStdString() << conCodigo;
    EXPECT_EQ(errores(), 0);

    // A field the table lacks is refused and reported; nothing is placed in SQL.
    EXPECT_EQ(descripcion_codigo(QStringLiteral("Clientes"), 7, QStringLiteral("Razon Social\" FROM x --"), true, true),
              QString());
    EXPECT_TRUE(hubo_error(nerror::CampoNoEncontrado));
}

TEST_F(Codigos, ActualizaCampoWritesOnlyTheRecordOfThatKey)
{
    // The two stocks differ from each other and from the value written, so a write that reached
    // the wrong row would show.
    articulo("A1", {}, 5);
    articulo("A2", {}, 6);
    actualiza_campo(QStringLiteral("Articulos"), QStringLiteral("A1"), QStringLiteral("Stock"), 12.5);
    // The number comes back as display text with a decimal comma: 12.5 reads 12,5, while a whole 6
    // has no decimals.
    EXPECT_EQ(descripcion_codigo(QStringLiteral("Articulos"), QStringLiteral("A1"), QStringLiteral("Stock"), false, false),
              QStringLiteral("12,5"));
    EXPECT_EQ(descripcion_codigo(QStringLiteral("Articulos"), QStringLiteral("A2"), QStringLiteral("Stock"), false, false),
              QStringLiteral("6"));

    // A key without a record is no error: nothing is updated, no row is added, and nothing is
    // reported.
    actualiza_campo(QStringLiteral("Articulos"), QStringLiteral("NO-HAY"), QStringLiteral("Stock"), 99);
    EXPECT_EQ(valor_unico(base_datos(), QStringLiteral("SELECT COUNT(*) FROM \"Articulos\" WHERE \"Stock\" = 99")).toInt(), 0);
    EXPECT_EQ(errores(), 0);

    // A field the table lacks is reported, unlike a missing record, and the stock written earlier
    // stays at 12.5.
    actualiza_campo(QStringLiteral("Articulos"), QStringLiteral("A1"), QStringLiteral("Inventado"), 1);
    EXPECT_TRUE(hubo_error(nerror::CampoNoEncontrado));
    EXPECT_EQ(valor_unico(base_datos(), QStringLiteral("SELECT \"Stock\" FROM \"Articulos\" WHERE \"Referencia\" = 'A1'")).toDouble(),
              12.5);
}

TEST_F(Codigos, ArticleReferenceByCodeOrSupplierReference)
{
    articulo("100", "P-7");
    articulo("200", "P-7");   // the same supplier reference: the first in index order wins
    articulo("300", "100");   // its supplier reference is another article's code
    struct Caso {
        const char* tecleado;
        const char* referencia;
    };
    // The article code is tried before the supplier reference: 100 gives article 100 although
    // article 300 carries 100 as its supplier reference. p-7 matches P-7 in spite of its case, and
    // X-9, which matches nothing, comes back as typed.
    const Caso casos[] = {{"100", "100"}, {"P-7", "100"}, {"p-7", "100"}, {"X-9", "X-9"}, {"300", "300"}};
    for (const Caso& c : casos)
        EXPECT_EQ(referencia_articulo(QString::fromLatin1(c.tecleado)), QString::fromLatin1(c.referencia)) << c.tecleado;
    EXPECT_EQ(errores(), 0);
}

TEST_F(Codigos, CargaCamposTablaInTheFilesOrder)
{
    QComboBox combo;
    // This leftover entry would break the comparison below if loading added to the list instead of
    // replacing it.
    combo.addItem(QStringLiteral("resto"));
    carga_campos_tabla(&combo, QStringLiteral("Tipos de Impuestos"));
    QStringList campos;
    for (int i = 0; i < combo.count(); ++i)
        campos << combo.itemText(i);
    EXPECT_EQ(campos, catalogo().tabla(QStringLiteral("Tipos de Impuestos"))->nombres_campos());
    EXPECT_EQ(combo.currentText(), QStringLiteral("Codigo"));

    // With an unknown table the list is emptied, so the fields of the previous table do not remain
    // on offer.
    carga_campos_tabla(&combo, QStringLiteral("No Existe"));
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(hubo_error(nerror::TablaNoEncontrada));
}

// ---------------------------------------------------------------- quick creation

class AltaRapida : public Codigos {
protected:
    void SetUp() override
    {
        // The base part goes first because cliente, further down, needs the company open.
        Codigos::SetUp();
        principal = std::make_unique<frmTPV>();
        principal->preguntar_al_cerrar = false;
        pon_ventana_raiz(principal.get());
        cliente(5, "Bar Central");
        llamante.setProperty("CreandoAlta", 0);
        caja = new QLineEdit(&llamante);
        // This index is what CreandoAlta must hold after a Yes; 3 cannot be confused with its
        // initial 0.
        pon_indice_campo(caja, 3);
        // The old text makes it visible when a check empties or replaces the label.
        nombre = new QLabel(QStringLiteral("anterior"), &llamante);
    }
    void TearDown() override
    {
        // The root window pointer is cleared before the window it refers to is destroyed. Record
        // windows still open in its area go with it, before the base closes the company.
        pon_ventana_raiz(nullptr);
        principal.reset();
        Codigos::TearDown();
    }
    // Lists the windows inside the main area. One opened over a modal dialog is not among them and
    // has to be sought among the dialog's children.
    QList<QMdiSubWindow*> abiertas() const { return principal->area()->subWindowList(); }

    std::unique_ptr<frmTPV> principal;
    QWidget llamante;
    // The box and the label are children of llamante, which deletes them.
    QLineEdit* caja = nullptr;
    QLabel* nombre = nullptr;
};

TEST_F(AltaRapida, EmptyBoxOnlyEmptiesTheLabel)
{
    comprueba_codigo_alta(caja, nombre, QStringLiteral("Clientes"), QStringLiteral("Razon Social"));
    EXPECT_EQ(nombre->text(), QString());
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(AltaRapida, ExistingCodeShowsTheName)
{
    caja->setText(QStringLiteral("5"));
    comprueba_codigo_alta(caja, nombre, QStringLiteral("Clientes"), QStringLiteral("Razon Social"));
    EXPECT_EQ(nombre->text(), QStringLiteral("Bar Central"));
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(AltaRapida, NoKeepsTheCodeAndWarns)
{
    // The window is registered so that the empty area at the end is due to the No, not to having
    // nothing to open.
    registra(QStringLiteral("frmClientes"));
    caja->setText(QStringLiteral("77"));
    guion->responde(Respuesta::No);
    comprueba_codigo_alta(caja, nombre, QStringLiteral("Clientes"), QStringLiteral("Razon Social"));
    // The question is the sole message; the warning after the No is the text of the label.
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto, PreguntaAlta);
    EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Clientes"));
    EXPECT_EQ(guion->mostrados[0].botones, Botones::SiNo);
    EXPECT_EQ(caja->text(), QStringLiteral("77"));
    EXPECT_EQ(nombre->text(), TextoNoExiste);
    EXPECT_EQ(llamante.property("CreandoAlta").toInt(), 0);
    EXPECT_TRUE(abiertas().isEmpty());
}

TEST_F(AltaRapida, YesOpensTheRecordWindowWithTheCode)
{
    registra(QStringLiteral("frmClientes"));
    caja->setText(QStringLiteral("77"));
    guion->responde(Respuesta::Si);
    comprueba_codigo_alta(caja, nombre, QStringLiteral("Clientes"), QStringLiteral("Razon Social"));
    EXPECT_EQ(errores(), 0);
    // The caller receives the index given to the box in SetUp, which identifies the box that
    // started the creation.
    EXPECT_EQ(llamante.property("CreandoAlta").toInt(), 3);
    ASSERT_EQ(abiertas().size(), 1);
    QWidget* ficha = abiertas().first()->widget();
    EXPECT_EQ(ficha->objectName(), QStringLiteral("frmClientes"));
    EXPECT_EQ(ficha->property("AltaRapida").toString(), QStringLiteral("77"));
    // Opening the window stores nothing yet, so code 77 is still shown as missing.
    EXPECT_EQ(nombre->text(), TextoNoExiste);
}

// After a Yes nothing opens in these cases; the failure is reported and the label stays empty.
TEST_F(AltaRapida, YesWhenTheRecordWindowCannotBeOpened)
{
    // Only the customers window is available. The first case therefore fails because of the
    // calling window, and the others because there is no record window to open.
    registra(QStringLiteral("frmClientes"));

    struct Caso {
        const char* nombre;
        std::function<QWidget*()> ventana;  // the window that holds the code box
        QString tabla;
        QString campoNombre;
        int error;
        int creandoAlta;  // the index stored in it, -1 when it has no such member
    };
    // Keeps the calling windows alive to the end of the test and deletes them; the factories hand
    // out plain pointers to them.
    std::vector<std::unique_ptr<QWidget>> ventanas;
    auto sin_miembro = [&] { return ventanas.emplace_back(std::make_unique<QWidget>()).get(); };
    auto modal = [&] {
        auto* d = new QDialog;
        d->setModal(true);
        d->setProperty("CreandoAlta", 0);
        return ventanas.emplace_back(d).get();
    };
    auto normal = [&] {
        auto* w = new QWidget;
        w->setProperty("CreandoAlta", 0);
        return ventanas.emplace_back(w).get();
    };
    // The index is stored in the caller before the record window is opened, which is why the last
    // three cases hold 3 although nothing opened. The first case stops at that store, since its
    // window has no CreandoAlta.
    const Caso casos[] = {
        {"sin CreandoAlta", sin_miembro, QStringLiteral("Clientes"), QStringLiteral("Razon Social"),
         nerror::MiembroNoAdmitido, -1},
        {"diálogo modal, tabla sin ficha", modal, QStringLiteral("Ingresos"), QStringLiteral("Causante"),
         nerror::SinObjeto, 3},
        {"tabla sin ficha", normal, QStringLiteral("Ingresos"), QStringLiteral("Causante"), nerror::SinObjeto, 3},
        {"ficha no disponible", normal, QStringLiteral("Zonas"), QStringLiteral("Nombre"), nerror::SinObjeto, 3},
    };
    for (const Caso& c : casos) {
        // Cleared for each case, because a SinObjeto left by one case would satisfy the check of
        // the next.
        guion->mostrados.clear();
        QWidget* v = c.ventana();
        auto* codigo = new QLineEdit(QStringLiteral("77"), v);
        pon_indice_campo(codigo, 3);
        auto* etiqueta = new QLabel(QStringLiteral("anterior"), v);
        guion->responde(Respuesta::Si);
        comprueba_codigo_alta(codigo, etiqueta, c.tabla, c.campoNombre);
        EXPECT_TRUE(hubo_error(c.error)) << c.nombre << " " << guion->textos().join('|').toStdString();
        EXPECT_EQ(etiqueta->text(), QString()) << c.nombre;
        // Qt creates a dynamic property when an undeclared name is set, so the -1 case checks that
        // CreandoAlta did not come into being on a window that lacked it.
        if (c.creandoAlta >= 0)
            EXPECT_EQ(v->property("CreandoAlta").toInt(), c.creandoAlta) << c.nombre;
        else
            EXPECT_FALSE(v->property("CreandoAlta").isValid()) << c.nombre;
        EXPECT_TRUE(abiertas().isEmpty()) << c.nombre;
    }
}

// From a modal dialog the record window opens as a window of its own over it; once the new
// record is stored and the window closed, the dialog's label shows its name.
TEST_F(AltaRapida, FromAModalDialogTheRecordWindowOpensOverIt)
{
    registra(QStringLiteral("frmClientes"));
    QDialog dialogo;
    dialogo.setModal(true);
    dialogo.setProperty("CreandoAlta", 0);
    auto* codigo = new QLineEdit(QStringLiteral("77"), &dialogo);
    pon_indice_campo(codigo, 1);
    auto* etiqueta = new QLabel(&dialogo);
    // show returns at once, unlike exec, so the test can carry on while the dialog is modal.
    dialogo.show();
    guion->responde(Respuesta::Si);
    comprueba_codigo_alta(codigo, etiqueta, QStringLiteral("Clientes"), QStringLiteral("Razon Social"));
    EXPECT_EQ(errores(), 0) << guion->textos().join('|').toStdString();
    EXPECT_EQ(dialogo.property("CreandoAlta").toInt(), 1);
    // A modal dialog blocks the main window, so a record window placed in the main area could not
    // be used; it must not appear there.
    EXPECT_TRUE(abiertas().isEmpty());
    QWidget* ficha = nullptr;
    for (QWidget* w : dialogo.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->objectName() == QStringLiteral("frmClientes"))
            ficha = w;
    ASSERT_NE(ficha, nullptr);
    // The record window is a child of the dialog, so isWindow is needed to tell a window of its
    // own from a widget embedded in the dialog.
    EXPECT_TRUE(ficha->isWindow());
    EXPECT_TRUE(ficha->isVisible());
    EXPECT_EQ(ficha->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(ficha->property("AltaRapida").toString(), QStringLiteral("77"));
    EXPECT_EQ(etiqueta->text(), TextoNoExiste);

    // The direct insert stands for the record window saving its data. It has to come before close,
    // because the label is looked up again once the window goes away.
    cliente(77, QStringLiteral("Mercería Luz"));
    ficha->close();
    // processEvents alone does not deliver deferred deletions posted at this level, so they are
    // sent explicitly. From here on ficha may point to a deleted widget and must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogo.findChildren<QWidget*>(QStringLiteral("frmClientes")).isEmpty());
    EXPECT_EQ(etiqueta->text(), QStringLiteral("Mercería Luz"));
}

// ---------------------------------------------------------------- record windows

TEST_F(AltaRapida, AbreFichaWithCodeAndType)
{
    registra(QStringLiteral("frmFacVentas"));
    registra(QStringLiteral("frmClientes"));

    // Two silent refusals: a document type of TextoNinguno, and a name that is not a record
    // window. Neither opens anything or shows a message.
    abre_ficha(QStringLiteral("frmFacVentas"), QStringLiteral("12"), TextoNinguno);
    abre_ficha(QStringLiteral("frmNoEsFicha"), QStringLiteral("12"), QString());
    EXPECT_TRUE(abiertas().isEmpty());
    EXPECT_TRUE(guion->mostrados.isEmpty());

    abre_ficha(QStringLiteral("frmFacVentas"), QStringLiteral("12"), QStringLiteral("Notas de Venta"));
    abre_ficha(QStringLiteral("frmClientes"), QStringLiteral("5"), QString());
    ASSERT_EQ(abiertas().size(), 2);
    QWidget* factura = abiertas()[0]->widget();
    EXPECT_EQ(factura->property("CodigoBusqueda").toString(), QStringLiteral("12"));
    EXPECT_EQ(factura->property("NombreDocumento").toString(), QStringLiteral("Notas de Venta"));
    QWidget* ficha = abiertas()[1]->widget();
    EXPECT_EQ(ficha->property("CodigoBusqueda").toString(), QStringLiteral("5"));
    EXPECT_EQ(ficha->property("NombreDocumento").toString(), QString());  // not written

    // This name is accepted as a record window, but no factory was registered for it, so the
    // failure is reported, unlike the two refusals at the start.
    abre_ficha(QStringLiteral("frmRecibosPagos"), QStringLiteral("3"), QStringLiteral("Recibos de Clientes"));
    EXPECT_TRUE(hubo_error(nerror::SinObjeto));
    EXPECT_EQ(abiertas().size(), 2);
}

// A record window that offers its members only through `VentanaFicha`, with no Qt property.
class FichaInterfaz : public QWidget, public VentanaFicha {
public:
    QString AltaRapida() const override { return alta; }
    void setAltaRapida(const QString& codigo) override { alta = codigo; }
    QString CodigoBusqueda() const override { return busqueda; }
    void setCodigoBusqueda(const QString& codigo) override { busqueda = codigo; }
    int CreandoAlta() const override { return creando; }
    void setCreandoAlta(int indice) override { creando = indice; }
    // Fixed answers are enough here, as the test follows just the three members stored below.
    bool hay_cambios() const override { return false; }
    bool pregunta_guardar() override { return false; }

    QString alta, busqueda;
    // Starts at a value that no test writes, so a later 4 or 2 must have come through
    // setCreandoAlta.
    int creando = -1;
};

TEST_F(AltaRapida, RecordWindowsGetTheirMembersThroughTheirInterface)
{
    // registra would supply the widget with Qt properties, so this factory is registered by hand,
    // and its name is added to registradas for TearDown.
    registra_ventana(QStringLiteral("frmClientes"), [] { return new FichaInterfaz; });
    registradas << QStringLiteral("frmClientes");
    FichaInterfaz origen;
    auto* codigo = new QLineEdit(QStringLiteral("77"), &origen);
    pon_indice_campo(codigo, 4);
    auto* etiqueta = new QLabel(&origen);
    guion->responde(Respuesta::Si);
    comprueba_codigo_alta(codigo, etiqueta, QStringLiteral("Clientes"), QStringLiteral("Razon Social"));
    EXPECT_EQ(errores(), 0);
    EXPECT_EQ(origen.creando, 4);
    // The class declares no Qt property of this name, so a valid one would mean the value had been
    // written with setProperty instead of through the interface, or as well as through it.
    EXPECT_FALSE(origen.property("CreandoAlta").isValid());
    ASSERT_EQ(abiertas().size(), 1);
    // The area returns a plain QWidget; the cast reaches the stored members and also proves that
    // the registered factory made the window.
    auto* nueva = dynamic_cast<FichaInterfaz*>(abiertas()[0]->widget());
    ASSERT_NE(nueva, nullptr);
    EXPECT_EQ(nueva->alta, QStringLiteral("77"));
    EXPECT_FALSE(nueva->property("AltaRapida").isValid());

    abre_ficha(QStringLiteral("frmClientes"), QStringLiteral("5"), QString());
    ASSERT_EQ(abiertas().size(), 2);
    auto* buscada = dynamic_cast<FichaInterfaz*>(abiertas()[1]->widget());
    ASSERT_NE(buscada, nullptr);
    EXPECT_EQ(buscada->busqueda, QStringLiteral("5"));

    // Members written by name: the record members through the interface, the rest as properties.
    FichaInterfaz ficha;
    // NombreDocumento has no setter in the interface, so it becomes a dynamic property of the
    // widget, while the other three must leave no property behind.
    escribe_miembros(&ficha, {{QStringLiteral("AltaRapida"), QStringLiteral("9")},
                              {QStringLiteral("CodigoBusqueda"), QStringLiteral("3")},
                              {QStringLiteral("CreandoAlta"), 2},
                              {QStringLiteral("NombreDocumento"), QStringLiteral("Clientes")}});
    EXPECT_EQ(ficha.alta, QStringLiteral("9"));
    EXPECT_EQ(ficha.busqueda, QStringLiteral("3"));
    EXPECT_EQ(ficha.creando, 2);
    EXPECT_FALSE(ficha.property("AltaRapida").isValid());
    EXPECT_EQ(ficha.property("NombreDocumento").toString(), QStringLiteral("Clientes"));
}

TEST(FormularioDocumento, WindowOfEachType)
{
    struct Caso {
        const char* tipo;
        const char* ventana;
    };
    // The type must match exactly: "notas de venta" in lower case and "Notas de Venta " with a
    // trailing space both give an empty name, as does "[Ninguno]". Several types share a window;
    // the six kinds of receipt and payment all lead to frmRecibosPagos.
    const Caso casos[] = {
        {"Tickets de Venta", "frmTicketVentas"},      {"Presupuestos de Venta", "frmDocVentas"},
        {"Facturas ProForma", "frmDocVentas"},        {"Pedidos de Clientes", "frmDocVentas"},
        {"Albaranes de Venta", "frmDocVentas"},       {"Facturas de Venta", "frmFacVentas"},
        {"Notas de Venta", "frmFacVentas"},           {"notas de venta", ""},
        {"Notas de Venta ", ""},                      {"Pedidos a Proveedores", "frmDocCompras"},
        {"Albaranes de Compra", "frmDocCompras"},     {"Facturas de Compra", "frmFacCompras"},
        {"Notas de Compra", "frmFacCompras"},         {"Recibos de Clientes", "frmRecibosPagos"},
        {"Pagos a Proveedores", "frmRecibosPagos"},   {"Pagos a Representantes", "frmRecibosPagos"},
        {"Pagos a Dependientes", "frmRecibosPagos"},  {"Cobros de Notas de Venta", "frmRecibosPagos"},
        {"Pagos de Notas de Compra", "frmRecibosPagos"}, {"Ingresos", "frmIngresosGastos"},
        {"Gastos", "frmIngresosGastos"},              {"[Ninguno]", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(formulario_documento(QString::fromUtf8(c.tipo)), QString::fromLatin1(c.ventana)) << c.tipo;
}

TEST(FechaSql, MonthDayAndYear)
{
    prueba::CarpetaTemporal carpeta;
    // The input is day first and the output month first, between # marks. A 15 cannot be a month,
    // so this case fixes the order; the next one, 01-02-2005, shows that an ambiguous date is
    // still read day first.
    EXPECT_EQ(fecha_sql(QStringLiteral("15-03-2004")), QStringLiteral("#03/15/2004#"));
    EXPECT_EQ(fecha_sql(QStringLiteral("01-02-2005")), QStringLiteral("#02/01/2005#"));
    // Slashes, single digits and a two-digit year are accepted too: 1/2/05 is padded and completed
    // to 02/01/2005.
    EXPECT_EQ(fecha_sql(QStringLiteral("1/2/05")), QStringLiteral("#02/01/2005#"));
    // 31 February has the right shape but is no date. Returning normally counts as a failure, and
    // the exception must carry the type mismatch number.
    try {
        fecha_sql(QStringLiteral("31-02-2005"));
        ADD_FAILURE() << "no es una fecha";
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), nerror::TipoNoCoincide);
    }
}

}  // namespace
}  // namespace tpv

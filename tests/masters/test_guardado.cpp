// Saving a record while another instance of the program works on the same company file (a
// second connection stands for it): a row it changed or deleted since the record was shown is
// never written over, a code it took at the same moment is refused with the window's message,
// and the save refuses what a field cannot store (an impossible date, a reserved code) with the
// input kept, while a tariff or copies of 0 is stored as 1. Control characters never reach a
// field.

#include "support/ficha_prueba.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "masters/formulario_ficha.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace tpv;
using namespace tpv::prueba;

namespace {

const QString Modificado = QStringLiteral(
    "El registro ha sido modificado por otro usuario desde que se mostró.\n¿Desea ver los datos guardados? Si "
    "responde No, sus cambios siguen en pantalla sin guardar.");
const QString Eliminado = QStringLiteral(
    "El registro ha sido eliminado por otro usuario desde que se mostró.\nSus datos siguen en pantalla como un "
    "nuevo cliente: guárdelo para darlo de alta otra vez, o cancele.");

class Guardado : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        otra = std::make_unique<ConexionPrivada>(carpeta.fichero(QStringLiteral("01.MDB")));
    }
    void TearDown() override
    {
        otra.reset();
        FichaPrueba::TearDown();
    }
    // The other instance writes a customer's fields, or deletes it, and commits.
    void cambia_otra(int codigo, const QVariantMap& valores)
    {
        Escritor(otra->db(), QStringLiteral("Clientes")).actualiza(QVariantMap{{"Codigo", codigo}}, valores);
    }
    void borra_otra(int codigo) { Escritor(otra->db(), QStringLiteral("Clientes")).borra(QVariantMap{{"Codigo", codigo}}); }
    void inserta_otra(int codigo, const QString& nombre)
    {
        Escritor(otra->db(), QStringLiteral("Clientes"))
            .inserta(QVariantMap{{"Codigo", codigo}, {"Razon Social", nombre}, {"Tarifa", 1}, {"Copias", 1}});
    }
    QString guardado(int codigo, const char* campo) { return fila("Clientes", codigo).value(campo).toString(); }

    std::unique_ptr<ConexionPrivada> otra;
};

TEST_F(Guardado, AChangeByTheOtherInstanceIsNotWrittenOverAndCanBeShown)
{
    inserta_parte("Clientes", 1, QStringLiteral("Uno"), {{"Domicilio", "Calle Vieja 1"}});
    FicheroMaestro* v = clientes();
    cambia_otra(1, {{"Domicilio", "Calle Nueva 2"}});
    escribe(v, 1, QStringLiteral("Uno y Cía"));

    // No: nothing written, the input stays; a second save asks again.
    g().responde(Respuesta::No);
    pulsa(Qt::Key_G, Qt::ControlModifier);
    g().responde(Respuesta::No);
    EXPECT_FALSE(v->guarda_registro());
    EXPECT_EQ(g().textos(), (QStringList{Modificado, Modificado}));
    EXPECT_EQ(g().ultimo()->botones, Botones::SiNo);
    EXPECT_EQ(g().ultimo()->titulo, QStringLiteral("Clientes"));
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(v->texto(1), QStringLiteral("Uno y Cía"));
    EXPECT_EQ(v->texto(3), QStringLiteral("Calle Vieja 1"));
    EXPECT_EQ(guardado(1, "Razon Social"), QStringLiteral("Uno"));
    EXPECT_EQ(guardado(1, "Domicilio"), QStringLiteral("Calle Nueva 2"));
    EXPECT_FALSE(en_transaccion(base_datos()));

    // Yes: the stored data is shown; a change made over it is then saved.
    g().responde(Respuesta::Si);
    EXPECT_FALSE(v->guarda_registro());
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(v->texto(1), QStringLiteral("Uno"));
    EXPECT_EQ(v->texto(3), QStringLiteral("Calle Nueva 2"));
    escribe(v, 1, QStringLiteral("Uno y Cía"));
    EXPECT_TRUE(v->guarda_registro());
    EXPECT_EQ(guardado(1, "Razon Social"), QStringLiteral("Uno y Cía"));
    EXPECT_EQ(guardado(1, "Domicilio"), QStringLiteral("Calle Nueva 2"));
    EXPECT_EQ(g().textos().size(), 3);

    // A save of this window is what it shows next: its own later save is no conflict.
    escribe(v, 2, QStringLiteral("Titular"));
    EXPECT_TRUE(v->guarda_registro());
    EXPECT_EQ(guardado(1, "Titular"), QStringLiteral("Titular"));
    EXPECT_EQ(g().textos().size(), 3);
}

TEST_F(Guardado, ARowDeletedByTheOtherInstanceIsToldAndTheInputCanBeSavedAsNew)
{
    // Deleted; and deleted with a new row taking its place in the file (the same bookmark).
    for (const bool ocupada : {false, true}) {
        SCOPED_TRACE(ocupada);
        inserta_parte("Clientes", 1, QStringLiteral("Uno"));
        inserta_parte("Clientes", 2, QStringLiteral("Dos"));
        FicheroMaestro* v = clientes();
        ASSERT_EQ(v->texto(0), "2");
        borra_otra(2);
        if (ocupada)
            inserta_otra(3, QStringLiteral("Tres"));
        escribe(v, 1, QStringLiteral("Dos bis"));
        pulsa(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(g().textos(), QStringList{Eliminado});
        const int vistos = int(g().mostrados.size());
        EXPECT_EQ(v->texto(0), "2");
        EXPECT_EQ(v->texto(1), QStringLiteral("Dos bis"));
        EXPECT_TRUE(v->Anadiendo());
        EXPECT_TRUE(v->bdCampo(0)->isEnabled());
        EXPECT_TRUE(fila("Clientes", 2).isEmpty());
        if (ocupada) {
            EXPECT_EQ(guardado(3, "Razon Social"), QStringLiteral("Tres"));
        }

        // Saved again: a new row under its code, with what was typed.
        pulsa(Qt::Key_G, Qt::ControlModifier);
        EXPECT_FALSE(v->Anadiendo());
        EXPECT_EQ(guardado(2, "Razon Social"), QStringLiteral("Dos bis"));
        if (ocupada) {
            EXPECT_EQ(guardado(3, "Razon Social"), QStringLiteral("Tres"));
        }
        EXPECT_EQ(g().textos().mid(vistos), QStringList{});
        v->parentWidget()->close();
        procesa();
        ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Clientes\""));
        g().mostrados.clear();
    }
}

TEST_F(Guardado, CancelAfterTheRowWasDeletedShowsAnotherRowOrAnEmptyWindow)
{
    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    inserta_parte("Clientes", 2, QStringLiteral("Dos"));
    FicheroMaestro* v = clientes();
    borra_otra(2);
    escribe(v, 1, QStringLiteral("Dos bis"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    v->cancela_registro();
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(v->texto(1), QStringLiteral("Uno"));

    borra_otra(1);
    escribe(v, 1, QStringLiteral("Uno bis"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    v->cancela_registro();
    EXPECT_FALSE(v->HayRegistros());
    EXPECT_EQ(v->texto(1), "");
    EXPECT_EQ(g().textos(), (QStringList{Eliminado, Eliminado}));
    EXPECT_EQ(filas("Clientes"), 0);
}

TEST_F(Guardado, ACodeTakenByTheOtherInstanceMeanwhileGetsTheWindowsMessage)
{
    inserta_parte("Clientes", 6, QStringLiteral("Seis"));
    FicheroMaestro* v = clientes();
    pulsa(Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(v->texto(0), "7");
    tab();  // the code is free when it is left
    escribe(v, 1, QStringLiteral("Mío"));
    escribe(v, 3, QStringLiteral("Calle Mía"));
    inserta_otra(7, QStringLiteral("Suyo"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Este código ya existe.")});
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "8");  // the next free code proposed
    EXPECT_EQ(v->texto(1), QStringLiteral("Mío"));
    EXPECT_EQ(v->texto(3), QStringLiteral("Calle Mía"));
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(0));
    EXPECT_EQ(guardado(7, "Razon Social"), QStringLiteral("Suyo"));
    EXPECT_FALSE(en_transaccion(base_datos()));

    // The same for a duplicate under a code taken meanwhile: the shown code stays.
    g().mostrados.clear();
    pulsa(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(v->texto(0), "6");
    inserta_otra(9, QStringLiteral("Nueve"));
    g().escribe(QStringLiteral("9"));
    v->duplica_registro();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Ya existe un cliente con ese código.")});
    EXPECT_EQ(v->texto(0), "6");
    EXPECT_EQ(guardado(9, "Razon Social"), QStringLiteral("Nueve"));
}

TEST_F(Guardado, AnImpossibleDateStopsTheSaveWithTheFocusInItsField)
{
    inserta_parte("Clientes", 1, QStringLiteral("Uno"), {{"Antiguedad", QDate(2001, 2, 3)}});
    FicheroMaestro* v = clientes();
    const struct {
        const char* tecleado;
        bool valida;
        QDate guardada;  // invalid: the empty date
    } casos[] = {
        {"31-02-2005", false, {}}, {"00-00-0000", false, {}}, {"32-01-2005", false, {}},
        {"29-02-2005", false, {}}, {"15-13-2005", false, {}}, {"", true, {}},
        {"29-02-2004", true, QDate(2004, 2, 29)},            {"150304", true, QDate(2004, 3, 15)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        const QDate antes = fila("Clientes", 1).value("Antiguedad").toDate();
        g().mostrados.clear();
        escribe(v, 1, QStringLiteral("Uno bis"));
        v->tabFichero()->setCurrentIndex(0);
        linea(v, 42)->setText(QString::fromUtf8(c.tecleado));  // typed, and Ctrl+G without leaving it
        enfoca(v->bdCampo(1));
        pulsa(Qt::Key_G, Qt::ControlModifier);
        if (c.valida) {
            EXPECT_TRUE(g().mostrados.isEmpty());
            EXPECT_FALSE(v->Modificado());
            EXPECT_EQ(fila("Clientes", 1).value("Antiguedad").toDate(), c.guardada);
        } else {
            EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Fecha incorrecta.")});
            EXPECT_EQ(g().ultimo()->titulo, QStringLiteral("Clientes"));
            EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(42));
            EXPECT_EQ(v->tabFichero()->currentIndex(), 2);
            EXPECT_TRUE(v->Modificado());
            EXPECT_EQ(v->texto(42), QString::fromUtf8(c.tecleado));
            EXPECT_EQ(v->texto(1), QStringLiteral("Uno bis"));
            EXPECT_EQ(guardado(1, "Razon Social"), QStringLiteral("Uno"));
            EXPECT_EQ(fila("Clientes", 1).value("Antiguedad").toDate(), antes);
            v->cancela_registro();
        }
    }

    // A new record and a duplicate are refused the same way.
    g().mostrados.clear();
    pulsa(Qt::Key_D, Qt::ControlModifier);
    escribe(v, 1, QStringLiteral("Nuevo"));
    linea(v, 42)->setText(QStringLiteral("31-04-2020"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(v->Anadiendo());
    v->cancela_registro();
    linea(v, 42)->setText(QStringLiteral("31-04-2020"));
    v->duplica_registro();
    EXPECT_EQ(g().textos(), (QStringList{QStringLiteral("Fecha incorrecta."), QStringLiteral("Fecha incorrecta.")}));
    EXPECT_EQ(filas("Clientes"), 1);
}

TEST_F(Guardado, ATariffOrCopiesOfZeroIsStoredAsOneWhateverTheRowHeld)
{
    // Each field typed over a stored 0 and over a stored 3, then left empty, then a value.
    const struct {
        int campo;
        const char* nombre;
        int antes;
        const char* tecleado;
        int guardado;
    } casos[] = {
        {23, "Copias", 0, "0", 1}, {23, "Copias", 3, "0", 1}, {20, "Tarifa", 0, "0", 1}, {20, "Tarifa", 3, "0", 1},
        {23, "Copias", 3, "", 1},  {20, "Tarifa", 3, "", 1},  {20, "Tarifa", 0, "5", 5},
    };
    int codigo = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 over %3").arg(c.nombre, c.tecleado).arg(c.antes).toStdString());
        inserta_parte("Clientes", ++codigo, QStringLiteral("Cliente"), {{c.nombre, c.antes}});
        FicheroMaestro* v = clientes({{QStringLiteral("CodigoBusqueda"), QString::number(codigo)}});
        ASSERT_EQ(v->texto(0), QString::number(codigo));
        EXPECT_EQ(v->texto(c.campo), QString::number(c.antes));
        escribe(v, c.campo, QString::fromUtf8(c.tecleado));
        pulsa(Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(g().mostrados.isEmpty()) << g().textos().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(v->Modificado());
        EXPECT_EQ(fila("Clientes", codigo).value(c.nombre).toInt(), c.guardado);
        EXPECT_EQ(v->texto(c.campo), QString::number(c.guardado));
        v->parentWidget()->close();
        procesa();
    }

    // A stored 0 left as shown is saved as 1 with any other change.
    inserta_parte("Clientes", ++codigo, QStringLiteral("Importado"), {{"Tarifa", 0}, {"Copias", 0}});
    FicheroMaestro* v = clientes({{QStringLiteral("CodigoBusqueda"), QString::number(codigo)}});
    escribe(v, 2, QStringLiteral("Titular"));
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(fila("Clientes", codigo).value("Tarifa").toInt(), 1);
    EXPECT_EQ(fila("Clientes", codigo).value("Copias").toInt(), 1);

    // A new customer too.
    pulsa(Qt::Key_D, Qt::ControlModifier);
    const int nuevo = v->texto(0).toInt();
    escribe(v, 1, QStringLiteral("Nuevo"));
    escribe(v, 23, QStringLiteral("0"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(g().mostrados.isEmpty());
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(fila("Clientes", nuevo).value("Copias").toInt(), 1);
}

TEST_F(Guardado, ACodeThatIsNoNumberIsNotCreatedAndTheProtectedCodeZeroIs)
{
    inserta_parte("Clientes", 5, QStringLiteral("Cinco"));
    for (const char* ventana : {"frmClientes", "frmProveedores"}) {
        SCOPED_TRACE(ventana);
        const bool clientes = QLatin1String(ventana) == QLatin1String("frmClientes");
        const char* tabla = clientes ? "Clientes" : "Proveedores";
        g().mostrados.clear();
        FicheroMaestro* v = abre(QString::fromUtf8(ventana));
        pulsa(Qt::Key_D, Qt::ControlModifier);
        escribe(v, 1, QStringLiteral("Nadie"));
        linea(v, 0)->setText(QStringLiteral("12a"));  // pasted: the key filter never saw it
        EXPECT_FALSE(v->guarda_registro());
        EXPECT_EQ(g().textos().last(), QStringLiteral("Solo se permiten códigos numéricos"));
        EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(0));
        EXPECT_TRUE(v->Anadiendo());
        EXPECT_EQ(v->texto(1), QStringLiteral("Nadie"));
        EXPECT_EQ(filas(tabla), clientes ? 1 : 0);

        // The row of code 0 stands for "none" and the ticket default: it is made by hand.
        linea(v, 0)->setText(QStringLiteral("0"));
        EXPECT_TRUE(v->guarda_registro());
        EXPECT_FALSE(fila(tabla, 0).isEmpty());
        v->parentWidget()->close();
        procesa();
    }
}

TEST_F(Guardado, ControlCharactersTypedOrPastedAreRemovedFromEveryField)
{
    EXPECT_EQ(sin_controles(QStringLiteral("a\tb\nc") + QChar(0) + QStringLiteral("d\x01\x1f\x7f\re"), false),
              QStringLiteral("abcde"));
    EXPECT_EQ(sin_controles(QStringLiteral("a\tb\nc") + QChar(0) + QStringLiteral("d\x01\x1f\x7f\re"), true),
              QStringLiteral("a\tb\ncde"));

    inserta_parte("Clientes", 1, QStringLiteral("Uno"));
    FicheroMaestro* v = clientes();
    // Single-line fields: pasted through the clipboard and inserted as a drop does.
    enfoca(v->bdCampo(3));
    linea(v, 3)->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("Calle\tMayor") + QChar(0) + QStringLiteral("\n1"));
    linea(v, 3)->paste();
    EXPECT_EQ(v->texto(3), QStringLiteral("CalleMayor1"));
    enfoca(v->bdCampo(2));
    linea(v, 2)->insert(QStringLiteral("Ana\x07 López"));
    linea(v, 2)->insert(QStringLiteral("\x1b!"));
    EXPECT_EQ(v->texto(2), QStringLiteral("Ana López!"));
    EXPECT_EQ(linea(v, 2)->cursorPosition(), 10);

    // Several lines: tab and line feed stay.
    auto* memo = qobject_cast<QPlainTextEdit*>(v->bdCampo(19));
    ASSERT_NE(memo, nullptr);
    enfoca(memo);
    memo->insertPlainText(QStringLiteral("Línea 1\r\n\tLínea 2\x0c") + QChar(0) + QStringLiteral("fin"));
    EXPECT_EQ(v->texto(19), QStringLiteral("Línea 1\n\tLínea 2fin"));
    EXPECT_EQ(memo->textCursor().position(), int(QStringLiteral("Línea 1\n\tLínea 2fin").size()));
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(guardado(1, "Domicilio"), QStringLiteral("CalleMayor1"));
    EXPECT_EQ(guardado(1, "Titular"), QStringLiteral("Ana López!"));
    EXPECT_EQ(guardado(1, "Observaciones"), QStringLiteral("Línea 1\n\tLínea 2fin"));
    EXPECT_TRUE(g().mostrados.isEmpty());
}

}  // namespace

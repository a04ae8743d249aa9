// The record protocol of the master-record template, through the customer and the supplier
// windows: empty table, browsing in both orders, adding with the presets, the required fields
// and a taken code, the access guard on modifications, the save question before leaving the
// row, deletion, duplicate and search.

#include "support/ficha_prueba.h"

#include "data/cursor.h"
#include "base/variables.h"
#include "shell/contrasenas.h"
#include "rules/numeros/conversiones.h"
#include "shell/pregunta_contrasena.h"
#include "shell/buscar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTabBar>
#include <QLabel>
#include <QPointer>

using namespace tpv;
using namespace tpv::prueba;

namespace {

struct Ventana {
    const char* nombre;  // in the registry
    const char* tabla;
    // The trailing space belongs to the message pieces: "El " + "cliente " + "actual ha sufrido…"
    // joins without adding one. Where punctuation follows the word, the tests trim it first.
    const char* sustantivo;  // word 2
};

const Ventana Clientes{"frmClientes", "Clientes", "cliente "};
const Ventana Proveedores{"frmProveedores", "Proveedores", "proveedor "};

// Runs each test body once per Ventana. The helpers read the table, the title and the noun from
// the parameter, so a body names a concrete table only where the two windows really differ.
class Protocolo : public FichaPrueba, public ::testing::WithParamInterface<Ventana> {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        // An accepted password is remembered for the rest of the run, and the tests share one
        // process. Without this reset, a test that expects to be asked could pass or fail
        // according to what ran before it.
        olvida_accesos();
    }
    QString tabla() const { return QString::fromUtf8(GetParam().tabla); }
    QString titulo() const { return tabla(); }
    QString noun() const { return QString::fromUtf8(GetParam().sustantivo); }
    FicheroMaestro* abre_ventana(const Miembros& m = {}) { return abre(QString::fromUtf8(GetParam().nombre), m); }
    // Writes the rows straight into the table, past the window. Call it before opening the window;
    // a row inserted later needs actualiza_fichero() before browsing finds it.
    void partes(std::initializer_list<std::pair<int, const char*>> filas)
    {
        for (const auto& [codigo, nombre] : filas)
            inserta_parte(tabla(), codigo, QString::fromUtf8(nombre));
    }
    QString pregunta_guardar() const
    {
        return QStringLiteral("El ") + noun() + QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    }
    // The next password question is answered with that text.
    void responde(const QString& texto)
    {
        // Nothing is answered here: the lambda is queued and runs when the dialog opens, so this
        // must be called before the key press that asks. It runs after responde() has returned,
        // hence the copy of texto.
        g().en_modal([texto](QDialog& d) {
            auto* p = qobject_cast<frmPreguntaContrasena*>(&d);
            EXPECT_NE(p, nullptr);
            // EXPECT_NE records the failure but carries on, and ASSERT_NE cannot be used in a
            // lambda that returns a value. This return keeps a wrong dialog from being used
            // through a null pointer.
            if (!p)
                return int(QDialog::Rejected);
            EXPECT_EQ(p->pregunta(), QStringLiteral("Introduzca la contraseña para esta opción."));
            p->texRespuesta()->setText(texto);
            p->btnAceptar()->click();
            return int(QDialog::Accepted);
        });
    }
    bool activo(FicheroMaestro* v, const char* clave) { return v->boton(QString::fromUtf8(clave))->isEnabled(); }
};

TEST_P(Protocolo, EmptyTableOpensDisabledAndAnAbandonedFirstRecordEmptiesItAgain)
{
    FicheroMaestro* v = abre_ventana();
    EXPECT_FALSE(v->HayRegistros());
    // The whole list is compared, so a button that is wrongly enabled fails the test just as a
    // missing one does.
    EXPECT_EQ(botones_activos(v), (QStringList{"añadir", "ayuda", "salir"}));
    EXPECT_FALSE(v->bdCampo(1)->isEnabled());
    EXPECT_FALSE(v->bdCampo(0)->isEnabled());
    // With the fields disabled none of them can hold the focus, so it rests on the tab bar.
    EXPECT_EQ(QApplication::focusWidget(), v->tabFichero()->tabBar());
    // Moves in an empty table ask nothing and do nothing.
    v->mueve_siguiente();
    v->mueve_primero();

    pulsa(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(v->Anadiendo());
    // With no row to count from, the first code proposed is 1.
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_TRUE(v->bdCampo(0)->isEnabled());
    EXPECT_TRUE(v->bdCampo(5)->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(0));
    // In this window Ctrl+C abandons the addition, even with the focus in a text field, where the
    // key usually means copy.
    pulsa(Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "");
    EXPECT_EQ(botones_activos(v), (QStringList{"añadir", "ayuda", "salir"}));
    EXPECT_FALSE(v->bdCampo(1)->isEnabled());
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_P(Protocolo, OpensOnTheHighestCodeAndBrowsesInCodeAndNameOrder)
{
    // Insertion order, code order (10, 20, 30, 40) and name order (20, 10, 30, 40) all differ, so
    // a walk cannot pass by accident. The accented Álvarez also has to sort with the A; by raw
    // character value it would come after Zapata.
    partes({{30, "Martínez"}, {10, "García"}, {20, "Álvarez"}, {40, "Zapata"}});
    FicheroMaestro* v = abre_ventana();
    EXPECT_EQ(v->texto(0), "40");
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    EXPECT_EQ(botones_activos(v).contains("guardar"), false);
    EXPECT_TRUE(v->boton("orden codigo")->isChecked());

    // Binds the window to the fixture's helper of the same name. The qualified call is needed
    // because the plain name here would mean this variable, still being declared.
    auto recorrido = [v](int tecla, Qt::KeyboardModifiers mods, int veces) {
        return FichaPrueba::recorrido(v, tecla, mods, veces);
    };
    EXPECT_EQ(recorrido(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 1), QStringList{"10"});
    // "anterior" on the first row shows it again; "siguiente" on the last likewise.
    EXPECT_EQ(recorrido(Qt::Key_Left, Qt::ControlModifier, 1), QStringList{"10"});
    // From 10 the four steps give 20, 30, 40 and then 40 again, since there is no row after the
    // last.
    EXPECT_EQ(recorrido(Qt::Key_Right, Qt::ControlModifier, 4), (QStringList{"20", "30", "40", "40"}));
    EXPECT_EQ(recorrido(Qt::Key_Left, Qt::ControlModifier, 2), (QStringList{"30", "20"}));

    // Name order: Ctrl+R presses its button and shows the first name.
    pulsa(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(v->boton("orden nombre")->isChecked());
    EXPECT_FALSE(v->boton("orden codigo")->isChecked());
    // Index 0 of the file is the code order and index 1 the name order; the checked button and the
    // index have to change together.
    EXPECT_EQ(v->Fichero()->indice(), 1);
    EXPECT_EQ(v->texto(1), QStringLiteral("Álvarez"));
    // From Álvarez (20) the names go on with García (10), Martínez (30) and Zapata (40).
    EXPECT_EQ(recorrido(Qt::Key_Right, Qt::ControlModifier, 3), (QStringList{"10", "30", "40"}));
    // "orden nombre" again does not move.
    v->boton("orden nombre")->trigger();
    // The first press of this button jumped to Álvarez; a press while it is already checked has to
    // leave Zapata on screen.
    EXPECT_EQ(v->texto(0), "40");
    EXPECT_EQ(recorrido(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 1), QStringList{"40"});
    // Refresh in name order returns to the name shown.
    v->mueve_anterior();
    pulsa(Qt::Key_Z, Qt::ControlModifier);
    // One step back from Zapata is Martínez. A refresh that restarted the order would show Álvarez
    // instead.
    EXPECT_EQ(v->texto(1), QStringLiteral("Martínez"));

    pulsa(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(v->boton("orden codigo")->isChecked());
    EXPECT_EQ(v->Fichero()->indice(), 0);
    // Changing to code order shows the first code, 10, whereas opening the window lands on the
    // highest, 40.
    EXPECT_EQ(v->texto(0), "10");
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_P(Protocolo, NewRecordTakesTheNextCodeAndThePresetsAndIsStored)
{
    // The gap tells the possible rules apart: highest plus one gives 42, the first free code would
    // be 2 and the row count plus one would be 3.
    partes({{1, "Uno"}, {41, "Cuarenta y uno"}});
    FicheroMaestro* v = abre_ventana();
    // Starts away from the first tab so that the check after Ctrl+D proves that adding brings the
    // window back to it.
    v->tabFichero()->setCurrentIndex(2);
    pulsa(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(v->tabFichero()->currentIndex(), 0);
    EXPECT_EQ(v->texto(0), "42");
    EXPECT_EQ(v->texto(21), "0");
    EXPECT_EQ(v->texto(22), "0");
    EXPECT_EQ(v->lista("comImpuestos")->currentText(), QStringLiteral("Solo I.V.A."));
    EXPECT_EQ(v->lista("comPortes")->currentText(), QStringLiteral("Debidos"));
    EXPECT_EQ(v->texto(42), formatea(QDate::currentDate()));
    EXPECT_EQ(v->texto(2), "");
    EXPECT_TRUE(activo(v, "guardar"));

    escribe(v, 1, QStringLiteral("Nuevo"));
    escribe(v, 4, QStringLiteral("8001"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(v->texto(0), "42");
    // The postal code is a number in the table and five digits on screen: "8001" typed is shown as
    // "08001" and stored as 8001.
    EXPECT_EQ(v->texto(4), "08001");
    EXPECT_FALSE(v->bdCampo(0)->isEnabled());
    EXPECT_FALSE(activo(v, "guardar"));

    const QVariantMap r = fila(tabla(), 42);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.value("Razon Social").toString(), "Nuevo");
    EXPECT_EQ(r.value("Codigo Postal").toInt(), 8001);
    EXPECT_EQ(r.value("Impuestos").toString(), "I");
    EXPECT_EQ(r.value("Portes").toString(), "D");
    EXPECT_EQ(r.value("Tabla Descuento").toInt(), 0);
    EXPECT_EQ(r.value("Antiguedad").toDate(), QDate::currentDate());
    // Fields left blank on screen reach the table as 0.
    EXPECT_EQ(r.value("Forma de Pago").toInt(), 0);
    EXPECT_EQ(r.value("Codigo Postal Envio").toInt(), 0);
    // These two presets are checked for the customer table alone.
    if (tabla() == QLatin1String("Clientes")) {
        EXPECT_EQ(r.value("Tarifa").toInt(), 1);
        EXPECT_EQ(r.value("Copias").toInt(), 1);
    }
    // Saved without a payment method: 0, and the missing row 0 beside it.
    EXPECT_EQ(v->texto(24), "0");
    EXPECT_EQ(v->etiNombre(24)->text(), QStringLiteral(" ¡¡ NO EXISTE !! "));
    // Additions never ask the access password.
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_P(Protocolo, AdditionRefusesAnEmptyCodeOrNameAndATakenCode)
{
    partes({{5, "Cinco"}});
    FicheroMaestro* v = abre_ventana();
    pulsa(Qt::Key_D, Qt::ControlModifier);
    pulsa(Qt::Key_G, Qt::ControlModifier);
    // The code is already filled with the proposed 6, so the blank name is what stops this save.
    // The focus goes to the field at fault and the addition stays open.
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Razón Social. Campo a rellenar obligatorio.")});
    EXPECT_EQ(g().ultimo()->titulo, titulo());
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    EXPECT_TRUE(v->Anadiendo());

    linea(v, 0)->clear();
    linea(v, 1)->setText(QStringLiteral("Otro"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(g().textos().last(), QStringLiteral("Código. Campo a rellenar obligatorio."));

    linea(v, 0)->setText(QStringLiteral("5"));
    v->guarda_registro();
    EXPECT_EQ(g().textos().last(), QStringLiteral("Este código ya existe."));
    // The refused 5 is replaced by the next code, highest plus one, and the focus returns to it so
    // that the user can save again or type another.
    EXPECT_EQ(v->texto(0), "6");
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(0));
    // Still one row, and its name intact: the refused addition neither added a row nor wrote over
    // the existing 5.
    EXPECT_EQ(filas(tabla()), 1);
    EXPECT_EQ(fila(tabla(), 5).value("Razon Social").toString(), "Cinco");
}

TEST_P(Protocolo, SavingAModificationAsksTheLevelFourPasswordOncePerRun)
{
    partes({{3, "Tres"}});
    escribe_contrasena(4, crea_verificador(QStringLiteral("clave")));
    FicheroMaestro* v = abre_ventana();
    escribe(v, 1, QStringLiteral("Tres bis"));
    EXPECT_TRUE(v->Modificado());
    EXPECT_FALSE(v->bdCampo(0)->isEnabled());
    responde(QStringLiteral("mala"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    // The refusal is the one text listed; the password dialog itself, answered through responde(),
    // does not appear in textos().
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Contraseña incorrecta. Acceso denegado.")});
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(v->texto(1), QStringLiteral("Tres bis"));
    EXPECT_EQ(fila(tabla(), 3).value("Razon Social").toString(), "Tres");

    responde(QStringLiteral("clave"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(fila(tabla(), 3).value("Razon Social").toString(), "Tres bis");

    // Remembered for the rest of the run.
    escribe(v, 2, QStringLiteral("Titular"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(fila(tabla(), 3).value("Titular").toString(), "Titular");
    // No answer was queued for the last save. These two checks show that it went through without a
    // second password question.
    EXPECT_FALSE(g().pendiente());
    EXPECT_EQ(g().sin_guion, 0);
}

// The commands that leave the shown row ask the save question first.
struct Orden {
    // Names the command in failure traces and also selects the special cases in the loops below,
    // so a renamed entry must be changed there too.
    const char* nombre;
    std::function<void(FicheroMaestro*)> ejecuta;
};

const Orden ordenes[] = {
    {"anterior", [](FicheroMaestro* v) { v->mueve_anterior(); }},
    {"actualizar", [](FicheroMaestro* v) { v->actualiza_fichero(); }},
    {"buscar", [](FicheroMaestro* v) { v->busca_registro(); }},
    {"orden nombre", [](FicheroMaestro* v) {
         // setChecked() does not emit triggered, so the slot is called by hand. By then the button
         // is already checked, as after a real click, and a cancelled save question has to put
         // "orden codigo" back.
         v->boton("orden nombre")->setChecked(true);
         v->ordena_nombre();
     }},
    {"nuevo", [](FicheroMaestro* v) { v->nuevo_registro(); }},
    {"salir", [](FicheroMaestro* v) { v->salir(); }},
};

TEST_P(Protocolo, SaveQuestionCancelKeepsTheInputAndNoDropsIt)
{
    partes({{1, "Uno"}, {2, "Dos"}});
    for (const Orden& o : ordenes) {
        SCOPED_TRACE(o.nombre);
        FicheroMaestro* v = abre_ventana();
        // Becomes null when the window is destroyed, which tells a command that closed it from one
        // that left it open; the raw pointer cannot.
        QPointer<FicheroMaestro> vivo(v);
        // The table lasts through the whole loop. From the second command on, row 2 already holds
        // "Cambiado", so this relies on typing to mark the record as modified even when the text
        // ends up equal.
        escribe(v, 1, QStringLiteral("Cambiado"));
        g().responde(Respuesta::Cancelar);
        o.ejecuta(v);
        ASSERT_TRUE(vivo);
        EXPECT_EQ(g().textos().last(), pregunta_guardar());
        EXPECT_EQ(g().ultimo()->botones, Botones::SiNoCancelar);
        EXPECT_TRUE(v->Modificado());
        EXPECT_EQ(v->texto(0), "2");
        EXPECT_EQ(v->texto(1), QStringLiteral("Cambiado"));
        EXPECT_TRUE(v->boton("orden codigo")->isChecked());
        EXPECT_EQ(v->Fichero()->indice(), 0);
        // "guardar" still stores it.
        v->guarda_registro();
        EXPECT_EQ(fila(tabla(), 2).value("Razon Social").toString(), "Cambiado");

        escribe(v, 1, QStringLiteral("Descartado"));
        g().responde(Respuesta::No);
        // After a No the search goes on and opens its dialog, which needs an answer of its own,
        // here a cancel. After the earlier Cancelar it never opened, so none was queued there.
        if (QLatin1String(o.nombre) == QLatin1String("buscar"))
            busqueda({}, {}, false);
        o.ejecuta(v);
        // Lets the pending events run before vivo is tested, so that a window closed by "salir" is
        // really gone.
        procesa();
        EXPECT_EQ(fila(tabla(), 2).value("Razon Social").toString(), "Cambiado");
        if (vivo) {
            EXPECT_FALSE(v->Modificado());
            // Whatever the command showed, the dropped input is no longer on screen as the row.
            if (QLatin1String(o.nombre) != QLatin1String("nuevo")) {
                EXPECT_NE(v->texto(1), QStringLiteral("Descartado"));
            }
            v->parentWidget()->close();
        } else {
            EXPECT_EQ(QLatin1String(o.nombre), QLatin1String("salir"));
        }
        procesa();
    }
}

TEST_P(Protocolo, SaveQuestionYesWithARefusedSaveStopsTheCommandAndKeepsTheInput)
{
    partes({{1, "Uno"}, {2, "Dos"}});
    for (const Orden& o : ordenes) {
        SCOPED_TRACE(o.nombre);
        FicheroMaestro* v = abre_ventana();
        QPointer<FicheroMaestro> vivo(v);
        // The empty name makes the save fail, while the address typed next serves as the witness:
        // it must stay on screen and must not reach the table.
        escribe(v, 1, QString());
        escribe(v, 3, QStringLiteral("Calle Mayor 1"));
        g().responde(Respuesta::Si);
        // Messages pile up over the loop, so those of earlier commands are cut off by position.
        const int antes = int(g().mostrados.size());
        o.ejecuta(v);
        procesa();
        ASSERT_TRUE(vivo);
        const QStringList textos = g().textos().mid(antes);
        // Exactly the question and then the reason for the refusal. A further text would mean that
        // the command had gone on.
        EXPECT_EQ(textos, (QStringList{pregunta_guardar(), QStringLiteral("Razón Social. Campo a rellenar obligatorio.")}));
        EXPECT_TRUE(v->Modificado());
        EXPECT_EQ(v->texto(0), "2");
        EXPECT_EQ(v->texto(3), QStringLiteral("Calle Mayor 1"));
        EXPECT_EQ(v->Fichero()->indice(), 0);
        EXPECT_TRUE(v->boton("orden codigo")->isChecked());
        EXPECT_EQ(fila(tabla(), 2).value("Domicilio").toString(), "");
        // Drops the edit so that the window closes with nothing pending and the next command
        // starts from an unchanged row 2.
        v->cancela_registro();
        EXPECT_EQ(v->texto(1), "Dos");
        v->parentWidget()->close();
        procesa();
    }
}

TEST_P(Protocolo, DeletionProtectsCodeZeroAsksAndShowsANeighbour)
{
    partes({{0, "Contado"}, {1, "Uno"}, {2, "Dos"}, {3, "Tres"}});
    FicheroMaestro* v = abre_ventana();
    // The last row: the row before it comes next.
    g().responde(Respuesta::No);
    pulsa(Qt::Key_M, Qt::ControlModifier);
    // The noun's trailing space stays in front of the line break, so the expected text has it too.
    EXPECT_EQ(g().textos().last(), QStringLiteral("Confirma la eliminación del ") + noun() + "\n3 - Tres");
    EXPECT_EQ(g().ultimo()->botones, Botones::SiNo);
    EXPECT_EQ(filas(tabla()), 4);
    g().responde(Respuesta::Si);
    v->elimina_registro();
    EXPECT_EQ(filas(tabla()), 3);
    EXPECT_EQ(v->texto(0), "2");

    // The first row: the new first row.
    v->mueve_primero();
    EXPECT_EQ(v->texto(0), "0");
    v->elimina_registro();
    EXPECT_EQ(g().textos().last(), QStringLiteral("Imposible eliminar el ") + noun() + QStringLiteral("con este código."));
    EXPECT_EQ(filas(tabla()), 3);
    v->mueve_siguiente();
    g().responde(Respuesta::Si);
    v->elimina_registro();
    // With 0, 1 and 2 left, deleting 1 shows 0 and not 2: the row before is preferred when there
    // is one.
    EXPECT_EQ(v->texto(0), "0");

    // Pending changes go with the deleted row; nothing is asked about them.
    v->mueve_siguiente();
    escribe(v, 1, QStringLiteral("Cambiado"));
    g().responde(Respuesta::Si);
    const int antes = int(g().mostrados.size());
    v->elimina_registro();
    // One dialog more, the deletion question. A save question would make it two.
    EXPECT_EQ(g().mostrados.size(), antes + 1);
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(v->texto(0), "0");
    EXPECT_TRUE(fila(tabla(), 2).isEmpty());
    // Checks that the dropped "Cambiado" was not written to the neighbour that took the deleted
    // row's place on screen.
    EXPECT_EQ(fila(tabla(), 0).value("Razon Social").toString(), "Contado");
}

TEST_P(Protocolo, DeletingARecordThatDocumentsNameSaysHowManyBeforeTheQuestion)
{
    partes({{3, "Tres"}, {4, "Cuatro"}, {5, "Cinco"}});
    const bool clientes = tabla() == QLatin1String("Clientes");
    const QString campo = clientes ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
    const QString uno = clientes ? QStringLiteral("Cabecera Tickets de Venta") : QStringLiteral("Cabecera Albaranes de Compra");
    const QString otro = clientes ? QStringLiteral("Cabecera Facturas de Venta") : QStringLiteral("Cabecera Facturas de Compra");
    int numero = 0;
    // Code 3 is named by two documents of the first table and one of the second, code 4 by one of
    // the first and code 5 by one of the second. The running Numero gives each document its own
    // number.
    for (const auto& [t, codigo] : {std::pair{uno, 3}, {uno, 3}, {uno, 4}, {otro, 3}, {otro, 5}})
        inserta(t, {{"Numero", ++numero}, {campo, codigo}});
    const QString sustantivo = noun().trimmed();
    const QString pregunta = QStringLiteral("Confirma la eliminación del ") + noun() + QLatin1Char('\n');

    FicheroMaestro* v = abre_ventana();
    v->mueve_primero();
    ASSERT_EQ(v->texto(0), "3");
    g().responde(Respuesta::No);
    v->elimina_registro();
    // mid(9) cuts "Cabecera " off the table name. For customers the text begins "Este cliente
    // figura en 3 documentos (Tickets de Venta: 2, Facturas de Venta: 1)."
    EXPECT_EQ(g().textos().last(), QStringLiteral("Este ") + sustantivo + QStringLiteral(" figura en 3 documentos (") +
                                       uno.mid(9) + QStringLiteral(": 2, ") + otro.mid(9) +
                                       QStringLiteral(": 1).\nSi lo elimina, esos documentos quedarán sin ") +
                                       sustantivo + QStringLiteral(".\n\n") + pregunta + QStringLiteral("3 - Tres"));
    EXPECT_EQ(g().ultimo()->icono, Icono::Exclamacion);
    EXPECT_EQ(g().ultimo()->botones, Botones::SiNo);
    EXPECT_EQ(filas(tabla()), 3);
    EXPECT_EQ(v->texto(0), "3");

    g().responde(Respuesta::Si);
    v->elimina_registro();
    EXPECT_TRUE(fila(tabla(), 3).isEmpty());
    EXPECT_EQ(filas(uno), 3);  // the documents stay
    EXPECT_EQ(filas(otro), 2);

    // One document; and none: the plain question.
    v->mueve_primero();
    // With 3 gone the first row is 4, which a single document names, so the message must turn to
    // the singular and leave out the table with no match.
    ASSERT_EQ(v->texto(0), "4");
    g().responde(Respuesta::No);
    v->elimina_registro();
    EXPECT_TRUE(g().textos().last().startsWith(QStringLiteral("Este ") + sustantivo + QStringLiteral(" figura en 1 documento (") +
                                               uno.mid(9) + QStringLiteral(": 1).\nSi lo elimina, ese documento quedará sin ")))
        << g().textos().last().toStdString();
    inserta_parte(tabla(), 6, QStringLiteral("Seis"));
    // Row 6 was inserted behind the open window; the refresh comes before the move so that the
    // last row is the new one.
    v->actualiza_fichero();
    v->mueve_ultimo();
    ASSERT_EQ(v->texto(0), "6");
    g().responde(Respuesta::No);
    v->elimina_registro();
    EXPECT_EQ(g().textos().last(), pregunta + QStringLiteral("6 - Seis"));
    EXPECT_EQ(g().ultimo()->icono, Icono::Pregunta);
}

TEST_P(Protocolo, DeletingAsksTheLevelFourPasswordAndARefusalDeletesNothing)
{
    partes({{3, "Tres"}});
    escribe_contrasena(4, crea_verificador(QStringLiteral("clave")));
    FicheroMaestro* v = abre_ventana();
    responde(QStringLiteral("mala"));
    pulsa(Qt::Key_M, Qt::ControlModifier);
    // The denial is the sole text, so the deletion question was never reached.
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Contraseña incorrecta. Acceso denegado.")});
    EXPECT_EQ(filas(tabla()), 1);
    EXPECT_EQ(v->texto(0), "3");

    // Accepted: then the question, whose Yes deletes.
    responde(QStringLiteral("clave"));
    g().responde(Respuesta::Si);
    pulsa(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(g().textos().last(), QStringLiteral("Confirma la eliminación del ") + noun() + "\n3 - Tres");
    EXPECT_EQ(filas(tabla()), 0);
    // Both queued answers were used: the password first, then the Yes.
    EXPECT_FALSE(g().pendiente());
}

TEST_P(Protocolo, DeletingTheOnlyRowEmptiesTheWindowAndAddingDeletesNothing)
{
    partes({{7, "Siete"}});
    FicheroMaestro* v = abre_ventana();
    v->nuevo_registro();
    // The row being added is not in the table yet, so deleting does nothing and asks nothing.
    // Cancelling afterwards brings 7 back as the row to delete.
    v->elimina_registro();
    EXPECT_TRUE(g().mostrados.isEmpty());
    v->cancela_registro();
    g().responde(Respuesta::Si);
    v->elimina_registro();
    EXPECT_EQ(filas(tabla()), 0);
    EXPECT_FALSE(v->HayRegistros());
    EXPECT_EQ(botones_activos(v), (QStringList{"añadir", "ayuda", "salir"}));
    EXPECT_EQ(v->texto(1), "");
}

TEST_P(Protocolo, DuplicateAsksANumericFreeCodeAndCarriesTheChanges)
{
    partes({{1, "Uno"}, {2, "Dos"}});
    FicheroMaestro* v = abre_ventana();
    escribe(v, 3, QStringLiteral("Plaza Nueva"));
    const QString pregunta = QStringLiteral("Introduzca el código del nuevo ") + noun();

    // Cancelled, then an empty answer: nothing.
    g().escribe(std::nullopt);
    v->duplica_registro();
    g().escribe(QString());
    v->duplica_registro();
    EXPECT_EQ(filas(tabla()), 2);
    ASSERT_EQ(g().mostrados.size(), 2);
    EXPECT_EQ(g().mostrados.at(0).texto, pregunta);
    EXPECT_EQ(g().mostrados.at(0).tipo, DialogoMostrado::Tipo::Entrada);
    EXPECT_EQ(g().mostrados.at(0).inicial, "3");  // the next free code is proposed
    EXPECT_FALSE(g().mostrados.at(0).oculta);

    // Letters are refused and asked again; an existing code is refused, whatever the order.
    v->boton("orden nombre")->setChecked(true);
    g().escribe(QStringLiteral("12a"));
    g().escribe(QStringLiteral("1"));
    v->duplica_registro();
    // mid(2) skips the two questions above. "12a" brings the numeric warning and a new question;
    // "1" is numeric but taken, which ends the command without asking again.
    EXPECT_EQ(mostrados().mid(2), (QStringList{pregunta, QStringLiteral("Solo se permiten códigos numéricos"), pregunta,
                                                QStringLiteral("Ya existe un ") + noun() + QStringLiteral("con ese código.")}));
    v->boton("orden codigo")->setChecked(true);

    // Eight digits keep their first six.
    g().escribe(QStringLiteral("12345678"));
    v->duplica_registro();
    EXPECT_EQ(v->texto(0), "123456");
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(fila(tabla(), 123456).value("Domicilio").toString(), "Plaza Nueva");
    EXPECT_EQ(fila(tabla(), 123456).value("Razon Social").toString(), "Dos");
    // The unsaved address went into the copy alone; the source row keeps what was stored.
    EXPECT_EQ(fila(tabla(), 2).value("Domicilio").toString(), "");
}

TEST_P(Protocolo, SearchShowsTheChosenRowInTheOrderShown)
{
    partes({{1, "Pérez"}, {2, "García"}, {3, "García"}, {4, "López"}});
    FicheroMaestro* v = abre_ventana();
    // Capturing by reference works here because the dialog opens, and the lambda runs, before this
    // test body ends.
    g().en_modal([&](QDialog& d) {
        auto* b = qobject_cast<frmBuscar*>(&d);
        EXPECT_EQ(b->tabla, tabla());
        EXPECT_EQ(b->Campo1, "Codigo");
        EXPECT_EQ(b->Campo2, "Razon Social");
        EXPECT_EQ(b->CampoBusqueda, "Razon Social");
        EXPECT_FALSE(b->Actualiza);
        b->Eleccion = true;
        b->Resultado1 = "2";
        b->Resultado2 = QStringLiteral("García");
        return int(QDialog::Accepted);
    });
    pulsa(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(v->texto(0), "2");
    // Name order: the first of two equal names; "[Ninguno]" and a cancel change nothing.
    pulsa(Qt::Key_R, Qt::ControlModifier);
    v->mueve_ultimo();
    // In name order the chosen name decides, not the code: "garcía" finds García whatever the
    // case, and the first of the two is code 2 although 3 was chosen.
    busqueda("3", QStringLiteral("garcía"));
    v->busca_registro();
    EXPECT_EQ(v->texto(0), "2");
    // Moves away to Pérez, the last name, so that a search that wrongly moved the row would show.
    v->mueve_ultimo();
    busqueda({}, {});
    v->busca_registro();
    busqueda({}, {}, false);
    v->busca_registro();
    EXPECT_EQ(v->texto(0), "1");
    // One dialog for each of the four searches, and no other question in between.
    EXPECT_EQ(g().mostrados.size(), 4);
}

// The generator names each case after its table, as in "Terceros/Protocolo.…/Clientes". Such names
// must be unique and made of letters, digits or underscores, so a table with a space in its name
// could not be used as it is.
INSTANTIATE_TEST_SUITE_P(Terceros, Protocolo, ::testing::Values(Clientes, Proveedores),
                         [](const ::testing::TestParamInfo<Ventana>& i) { return std::string(i.param.tabla); });

}  // namespace

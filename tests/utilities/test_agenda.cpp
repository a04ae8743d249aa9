// The day agenda: the agenda file made when missing, a day saved (one transaction) when the
// calendar moves on and when the window closes, and read back; the edit box over the cells; a
// day saved first by another window; a file that cannot be opened.

#include "escritorio_prueba.h"

#include "companyfile/agenda.h"
#include "companyfile/plantilla.h"
#include "utilities/agenda.h"

#include <QCalendarWidget>
#include <QFile>
#include <QFileInfo>

using namespace tpv;
using namespace tpv::prueba;

namespace {

class Agenda : public EscritorioPrueba {
protected:
    frmUtiAgenda* agenda() { return abre_mesa<frmUtiAgenda>(QStringLiteral("mnuUtiAgenda")); }
    static DiaAgenda guardado(const QDate& dia) { return FicheroMesa(ruta_prueba(FicheroAgenda)).lee_dia(dia); }
    const QDate hoy = QDate::currentDate();
};

TEST_F(Agenda, TheMissingAgendaFileIsMadeAndTodayIsShown)
{
    ASSERT_FALSE(QFileInfo::exists(ruta_prueba(FicheroAgenda)));
    EXPECT_TRUE(principal->accion(QStringLiteral("mnuUtiAgenda"))->isEnabled());
    frmUtiAgenda* v = agenda();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->Cargado());
    EXPECT_TRUE(g().mostrados.isEmpty());
    EXPECT_TRUE(agenda_al_dia(ruta_prueba(FicheroAgenda)));
    EXPECT_EQ(v->windowTitle(), "Agenda");
    EXPECT_EQ(v->DiaActual(), hoy);
    EXPECT_EQ(v->mvAgenda()->selectedDate(), hoy);
    RejillaNotas* r = v->gridAgenda();
    ASSERT_EQ(r->rowCount(), 35);
    EXPECT_EQ(r->horizontalHeaderItem(0)->text(), "Hora");
    EXPECT_EQ(r->horizontalHeaderItem(1)->text(), "Descripción");
    EXPECT_EQ(r->texto(0, 0), "7:00");
    EXPECT_EQ(r->texto(1, 0), "7:30");
    EXPECT_EQ(r->texto(6, 0), "10:00");
    EXPECT_EQ(r->texto(34, 0), "24:00");
    for (int f = 0; f < 35; ++f)
        EXPECT_EQ(r->texto(f, 1), QString()) << f;
}

TEST_F(Agenda, ADayIsSavedWhenTheCalendarMovesOnAndReadBack)
{
    frmUtiAgenda* v = agenda();
    ASSERT_NE(v, nullptr);
    RejillaNotas* r = v->gridAgenda();
    escribe_celda(r, 0, 1, QStringLiteral("Abrir la tienda"));
    // A label typed over "10:00" on a line with a note is kept; on a line without one it is not.
    escribe_celda(r, 6, 0, QStringLiteral("10:15"));
    EXPECT_EQ(r->currentColumn(), 1) << "Enter in the hour column moves to the note";
    teclea(QStringLiteral("Proveedor"));
    pulsa(Qt::Key_Return);
    EXPECT_EQ(r->currentColumn(), 1) << "Enter in the note column stays";
    escribe_celda(r, 8, 0, QStringLiteral("11:11"));
    EXPECT_TRUE(guardado(hoy).empty()) << "nothing is saved before the day is left";

    const QDate manana = hoy.addDays(1);
    v->mvAgenda()->setSelectedDate(manana);
    EXPECT_EQ(v->DiaActual(), manana);
    EXPECT_EQ(guardado(hoy), (DiaAgenda{{1, "7:00", "Abrir la tienda"}, {7, "10:15", "Proveedor"}}));
    EXPECT_EQ(r->texto(6, 0), "10:00") << "another day shows the standard label";
    EXPECT_EQ(r->texto(0, 1), QString());
    escribe_celda(r, 34, 1, QStringLiteral("Cerrar caja"));

    v->mvAgenda()->setSelectedDate(hoy);
    EXPECT_EQ(guardado(manana), (DiaAgenda{{35, "24:00", "Cerrar caja"}}));
    EXPECT_EQ(r->texto(0, 1), "Abrir la tienda");
    EXPECT_EQ(r->texto(6, 0), "10:15");
    EXPECT_EQ(r->texto(6, 1), "Proveedor");
    EXPECT_EQ(r->texto(8, 0), "11:00");

    // Emptying every note of a day and leaving it removes its rows; closing saves the day shown.
    escribe_celda(r, 0, 1, QString());
    escribe_celda(r, 6, 1, QString());
    escribe_celda(r, 2, 1, QStringLiteral("Llamar"));
    // The edit still open is written before the save.
    r->setCurrentCell(3, 1);
    enfoca(r);
    teclea(QStringLiteral("Sin Enter"));
    EXPECT_TRUE(cierra(v));
    EXPECT_EQ(guardado(hoy), (DiaAgenda{{3, "8:00", "Llamar"}, {4, "8:30", "Sin Enter"}}));
    EXPECT_TRUE(g().mostrados.isEmpty());

    frmUtiAgenda* otra = agenda();
    ASSERT_NE(otra, nullptr);
    EXPECT_EQ(otra->gridAgenda()->texto(2, 1), "Llamar");
    EXPECT_EQ(otra->gridAgenda()->texto(3, 1), "Sin Enter");

    // At the program's end the day shown is saved too.
    escribe_celda(otra->gridAgenda(), 10, 1, QStringLiteral("Al salir"));
    EXPECT_FALSE(principal->cancela_por_cambios());
    EXPECT_EQ(guardado(hoy), (DiaAgenda{{3, "8:00", "Llamar"}, {4, "8:30", "Sin Enter"}, {11, "12:00", "Al salir"}}));
}

TEST_F(Agenda, TheEditBoxOpensWithTheKeyOrTheCellText)
{
    frmUtiAgenda* v = agenda();
    ASSERT_NE(v, nullptr);
    RejillaNotas* r = v->gridAgenda();
    escribe_celda(r, 1, 1, QStringLiteral("Nota"));

    // A letter replaces the text; Esc leaves the cell as it was.
    r->setCurrentCell(1, 1);
    enfoca(r);
    teclea(QStringLiteral("x"));
    ASSERT_TRUE(r->editando());
    EXPECT_EQ(r->txtEdit()->text(), "x");
    EXPECT_EQ(r->txtEdit()->cursorPosition(), 1);
    pulsa(Qt::Key_Escape);
    EXPECT_FALSE(r->editando());
    EXPECT_EQ(r->texto(1, 1), "Nota");

    // The space opens it with the text and the caret at its end.
    enfoca(r);
    pulsa(Qt::Key_Space);
    ASSERT_TRUE(r->editando());
    EXPECT_EQ(r->txtEdit()->text(), "Nota");
    EXPECT_EQ(r->txtEdit()->cursorPosition(), 4);
    teclea(QStringLiteral(" larga"));
    pulsa(Qt::Key_Return);
    EXPECT_EQ(r->texto(1, 1), "Nota larga");

    // The hour takes at most five characters.
    escribe_celda(r, 1, 0, QStringLiteral("12:345"));
    EXPECT_EQ(r->texto(1, 0), "12:34");
}

TEST_F(Agenda, ADaySavedFirstByAnotherWindowKeepsTheInput)
{
    crea_agenda_prueba({{{QStringLiteral("Fecha"), hoy}, {QStringLiteral("Linea"), 2},
                         {QStringLiteral("Hora"), QStringLiteral("7:30")}, {QStringLiteral("Texto"), QStringLiteral("Antes")}}});
    frmUtiAgenda* a = agenda();
    frmUtiAgenda* b = agenda();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    escribe_celda(a->gridAgenda(), 4, 1, QStringLiteral("De la primera"));
    escribe_celda(b->gridAgenda(), 5, 1, QStringLiteral("De la segunda"));
    a->mvAgenda()->setSelectedDate(hoy.addDays(3));
    EXPECT_EQ(guardado(hoy), (DiaAgenda{{2, "7:30", "Antes"}, {5, "9:00", "De la primera"}}));

    // The second is told; its day and its input stay, and the file keeps the first one's save.
    g().responde(Respuesta::No);
    b->mvAgenda()->setSelectedDate(hoy.addDays(3));
    ASSERT_EQ(g().mostrados.size(), 1);
    EXPECT_TRUE(g().ultimo()->texto.startsWith("La agenda de este día ha sido modificada en otra ventana"));
    EXPECT_EQ(g().ultimo()->botones, Botones::SiNo);
    EXPECT_EQ(b->DiaActual(), hoy);
    EXPECT_EQ(b->mvAgenda()->selectedDate(), hoy);
    EXPECT_EQ(b->gridAgenda()->texto(5, 1), "De la segunda");
    EXPECT_EQ(guardado(hoy), (DiaAgenda{{2, "7:30", "Antes"}, {5, "9:00", "De la primera"}}));

    // Closing asks the same and the window stays open with the input.
    g().responde(Respuesta::No);
    EXPECT_FALSE(cierra(b));
    EXPECT_EQ(g().mostrados.size(), 2);
    EXPECT_EQ(b->gridAgenda()->texto(5, 1), "De la segunda");

    // "Sí" shows what is stored; then the window saves and closes as usual.
    g().responde(Respuesta::Si);
    b->mvAgenda()->setSelectedDate(hoy.addDays(3));
    EXPECT_EQ(b->DiaActual(), hoy);
    EXPECT_EQ(b->gridAgenda()->texto(4, 1), "De la primera");
    EXPECT_EQ(b->gridAgenda()->texto(5, 1), QString());
    escribe_celda(b->gridAgenda(), 1, 1, QStringLiteral("Cambiada"));
    EXPECT_TRUE(cierra(b));
    EXPECT_EQ(guardado(hoy), (DiaAgenda{{2, "7:30", "Cambiada"}, {5, "9:00", "De la primera"}}));
    EXPECT_EQ(g().mostrados.size(), 3);
}

TEST_F(Agenda, AFileThatCannotBeOpenedIsReportedAndTheWindowCloses)
{
    QFile f(ruta_prueba(FicheroAgenda));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    const QByteArray antes = huella(ruta_prueba(FicheroAgenda));
    EXPECT_TRUE(principal->ejecuta_entrada(QStringLiteral("mnuUtiAgenda")));
    procesa();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    procesa();
    ASSERT_EQ(g().mostrados.size(), 1);
    EXPECT_TRUE(g().ultimo()->texto.startsWith("Se ha producido el error"));
    EXPECT_TRUE(principal->area()->subWindowList().isEmpty());
    EXPECT_EQ(huella(ruta_prueba(FicheroAgenda)), antes);
}

// Run by hand with TPV_CAPTURAS set to a folder, to look at the window.
TEST_F(Agenda, DISABLED_Screenshots)
{
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    principal->resize(1024, 700);
    frmUtiAgenda* v = agenda();
    ASSERT_NE(v, nullptr);
    escribe_celda(v->gridAgenda(), 0, 1, QStringLiteral("Abrir la tienda y preparar el cambio"));
    escribe_celda(v->gridAgenda(), 3, 1, QStringLiteral("Llamar al proveedor"));
    v->gridAgenda()->setCurrentCell(5, 1);
    enfoca(v->gridAgenda());
    teclea(QStringLiteral("Editando"));
    procesa();
    v->parentWidget()->grab().save(carpeta + QStringLiteral("/agenda.png"));
}

}  // namespace

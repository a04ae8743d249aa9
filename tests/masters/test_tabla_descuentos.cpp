// The discount table window: the 100 boxes show and store their own cells (box k = 10 * a + p
// for cell "C" p a), the entry rules of a box, the change mark and "&Actualizar", the exit
// question of "&Salir" and the silent close, another user's change kept apart, and the window
// opened from its menu entry.

#include "support/ficha_prueba.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "masters/tabla_descuentos.h"
#include "rules/maestros/descuentos.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

using namespace tpv;
using namespace tpv::prueba;

namespace {

class VentanaDescuentos : public FichaPrueba {
protected:
    frmTablaDescuentos* abre_tabla()
    {
        auto* v = qobject_cast<frmTablaDescuentos*>(crea_ventana(QStringLiteral("frmTablaDescuentos")));
        EXPECT_NE(v, nullptr);
        principal->muestra_hija(v);
        procesa();
        return v;
    }
    // The row as an upgraded older file holds it: the 25 first cells with values, the others Null.
    static void fila_antigua()
    {
        QVariantMap fila;
        for (int p = 1; p <= 5; ++p)
            for (int a = 1; a <= 5; ++a)
                fila.insert(QStringLiteral("C%1%2").arg(p).arg(a), p * 10 + a + 0.5);
        inserta(TablaDescuentos, fila);
        QStringList nulos;
        for (int p = 0; p <= 9; ++p)
            for (int a = 0; a <= 9; ++a)
                if (p < 1 || p > 5 || a < 1 || a > 5)
                    nulos << QStringLiteral("\"C%1%2\" = NULL").arg(p).arg(a);
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Tabla Descuentos\" SET ") + nulos.join(QStringLiteral(", ")));
    }
    static QVariant celda(int p, int a)
    {
        return valor_unico(base_datos(), QStringLiteral("SELECT \"C%1%2\" FROM \"Tabla Descuentos\"").arg(p).arg(a));
    }
    static void escribe_caja(QLineEdit* caja, const QString& texto)
    {
        enfoca(caja);
        caja->selectAll();
        if (texto.isEmpty())
            pulsa(Qt::Key_Backspace);
        teclea(texto);
    }
};

TEST_F(VentanaDescuentos, TheHundredBoxesShowTheRowAndSaveItBack)
{
    fila_antigua();
    frmTablaDescuentos* v = abre_tabla();
    ASSERT_TRUE(v->Cargado());
    EXPECT_EQ(v->windowTitle(), "Tabla de Descuentos");
    for (int p = 0; p <= 9; ++p) {
        for (int a = 0; a <= 9; ++a) {
            const bool antigua = p >= 1 && p <= 5 && a >= 1 && a <= 5;
            EXPECT_EQ(v->caja(p, a)->text(), antigua ? QStringLiteral("%1,50").arg(p * 10 + a) : QString()) << p << a;
            EXPECT_EQ(v->bdCampo(10 * a + p), v->caja(p, a));
        }
    }
    EXPECT_FALSE(v->Modificado());
    EXPECT_FALSE(v->btnAceptar()->isEnabled());

    // Every box takes a value of its own: column p, row a gets p + a / 100 (and one box is emptied).
    for (int p = 0; p <= 9; ++p)
        for (int a = 0; a <= 9; ++a)
            v->caja(p, a)->setText(QStringLiteral("%1,%2").arg(p).arg(a, 2, 10, QLatin1Char('0')));
    v->caja(2, 2)->clear();
    EXPECT_TRUE(v->Modificado());
    EXPECT_TRUE(v->btnAceptar()->isEnabled());
    v->btnAceptar()->click();
    procesa();
    EXPECT_FALSE(v->Modificado());
    EXPECT_FALSE(v->btnAceptar()->isEnabled());
    for (int p = 0; p <= 9; ++p)
        for (int a = 0; a <= 9; ++a)
            EXPECT_NEAR(celda(p, a).toDouble(), (p == 2 && a == 2) ? 0.0 : p + a / 100.0, 1e-5) << p << a;
    EXPECT_FALSE(celda(2, 2).isNull());

    // A second window shows what was stored, the emptied box as 0,00.
    frmTablaDescuentos* otra = abre_tabla();
    EXPECT_EQ(otra->caja(3, 7)->text(), "3,07");
    EXPECT_EQ(otra->caja(2, 2)->text(), "0,00");
    EXPECT_EQ(otra->caja(0, 0)->text(), "0,00");
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(VentanaDescuentos, ABoxFollowsItsInputRules)
{
    inserta(TablaDescuentos, {{QStringLiteral("C37"), 7.125}});
    inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Cliente"), {{CampoGrupoDescuento, 3}});
    inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("A7")}, {CampoGrupoDescuento, 7}});
    frmTablaDescuentos* v = abre_tabla();
    EXPECT_EQ(v->caja(3, 7)->text(), "7,13");  // more decimals than the discount shows

    struct Caso {
        QString tecleado;
        QString mostrado;  // after leaving the box with Tab
    };
    const Caso casos[] = {
        {"12", "12,00"}, {"-5", "-5,00"}, {"5,5,5", "5,55"}, {"5.5", "5,50"},
        {"a1b%", "1,00"}, {"", ""}, {"-", "0,00"},
    };
    QLineEdit* caja = v->bdCampo(73);
    for (const Caso& c : casos) {
        escribe_caja(caja, c.tecleado);
        tab();
        EXPECT_EQ(caja->text(), c.mostrado) << c.tecleado.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(74));
    }
    escribe_caja(caja, QStringLiteral("12"));
    // Enter moves on to the next box and Esc back, row by row.
    pulsa(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(74));
    EXPECT_EQ(caja->text(), "12,00");
    pulsa(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), caja);
    enfoca(v->bdCampo(79));
    pulsa(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(80));
    enfoca(v->bdCampo(99));
    pulsa(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v->btnAceptar());

    ASSERT_TRUE(v->actualizar());
    EXPECT_EQ(celda(3, 7).toDouble(), 12.0);
    EXPECT_EQ(descuento_linea(base_datos(), QStringLiteral("Clientes"), 1, QStringLiteral("A7")), "12,00");
    // The boxes never typed into are stored as they show: an empty box as 0.
    EXPECT_EQ(celda(0, 0).toDouble(), 0.0);
}

TEST_F(VentanaDescuentos, SalirAsksButTheFramesCloseDoesNot)
{
    inserta(TablaDescuentos, {{QStringLiteral("C11"), 3}});
    frmTablaDescuentos* v = abre_tabla();
    // Retyping the same value is a change too.
    escribe_caja(v->caja(1, 1), QStringLiteral("3,00"));
    EXPECT_TRUE(v->btnAceptar()->isEnabled());
    QPointer<QWidget> sub = v->parentWidget();

    for (Respuesta r : {Respuesta::No, Respuesta::Cancelar}) {
        g().responde(r);
        v->btnCerrar()->click();
        procesa();
        ASSERT_FALSE(sub.isNull());
        EXPECT_TRUE(v->Modificado());
    }
    ASSERT_EQ(g().mostrados.size(), 2);
    EXPECT_EQ(g().mostrados[0].texto, PreguntaSalirDescuentos);
    EXPECT_EQ(g().mostrados[0].titulo, "Tabla de Descuentos");
    EXPECT_EQ(g().mostrados[0].botones, Botones::SiNoCancelar);
    g().responde(Respuesta::Si);
    v->btnCerrar()->click();
    procesa();
    EXPECT_TRUE(sub.isNull());
    EXPECT_EQ(celda(1, 1).toDouble(), 3.0);

    // Unchanged, "&Salir" closes at once; changed, the frame's close drops the change silently.
    frmTablaDescuentos* w = abre_tabla();
    sub = w->parentWidget();
    w->btnCerrar()->click();
    procesa();
    EXPECT_TRUE(sub.isNull());
    w = abre_tabla();
    sub = w->parentWidget();
    escribe_caja(w->caja(1, 1), QStringLiteral("9"));
    qobject_cast<QMdiSubWindow*>(sub.data())->close();
    procesa();
    EXPECT_TRUE(sub.isNull());
    EXPECT_EQ(celda(1, 1).toDouble(), 3.0);
    EXPECT_EQ(g().mostrados.size(), 3);
}

TEST_F(VentanaDescuentos, AnotherUsersChangeIsNotOverwritten)
{
    inserta(TablaDescuentos, {{QStringLiteral("C11"), 3}});
    frmTablaDescuentos* v = abre_tabla();
    escribe_caja(v->caja(1, 1), QStringLiteral("4"));
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Tabla Descuentos\" SET \"C22\" = 8"));

    g().responde(Respuesta::No);
    EXPECT_FALSE(v->actualizar());
    ASSERT_EQ(g().mostrados.size(), 1);
    EXPECT_EQ(g().mostrados[0].icono, Icono::Exclamacion);
    EXPECT_EQ(celda(1, 1).toDouble(), 3.0);
    EXPECT_EQ(v->caja(1, 1)->text(), "4");  // the input stays
    EXPECT_TRUE(v->Modificado());

    g().responde(Respuesta::Si);  // show the stored row
    EXPECT_FALSE(v->actualizar());
    EXPECT_EQ(v->caja(1, 1)->text(), "3,00");
    EXPECT_EQ(v->caja(2, 2)->text(), "8,00");
    EXPECT_FALSE(v->Modificado());
    escribe_caja(v->caja(1, 1), QStringLiteral("4"));
    EXPECT_TRUE(v->actualizar());
    EXPECT_EQ(celda(1, 1).toDouble(), 4.0);
    EXPECT_EQ(celda(2, 2).toDouble(), 8.0);
}

TEST_F(VentanaDescuentos, AnEmptyTableStoresNothingAndAWindowThatCannotLoadSaysSoAndGoes)
{
    // Without the row the boxes stay empty and a save stores nothing.
    frmTablaDescuentos* v = abre_tabla();
    ASSERT_TRUE(v->Cargado());
    escribe_caja(v->caja(0, 0), QStringLiteral("1"));
    EXPECT_FALSE(v->actualizar());
    ASSERT_EQ(g().mostrados.size(), 1);
    EXPECT_TRUE(g().mostrados[0].texto.startsWith(QStringLiteral("Se ha producido el error nº 3021.")));
    EXPECT_TRUE(v->Modificado());
    EXPECT_TRUE(valor_unico(base_datos(), QStringLiteral("SELECT count(*) FROM \"Tabla Descuentos\"")).toInt() == 0);

    // A window that cannot open the company reports it and goes.
    principal->area()->closeAllSubWindows();
    procesa();
    cierra_base_datos();
    vp().FicheroEmpresa = QStringLiteral("77.MDB");
    g().mostrados.clear();
    // Its load is tried as it is shown; it closes, and is deleted, once the events run.
    const QPointer<frmTablaDescuentos> w =
        qobject_cast<frmTablaDescuentos*>(crea_ventana(QStringLiteral("frmTablaDescuentos")));
    ASSERT_FALSE(w.isNull());
    principal->muestra_hija(w);
    EXPECT_FALSE(w->Cargado());
    procesa();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(principal->area()->subWindowList().isEmpty());
    EXPECT_EQ(g().mostrados.size(), 1);
}

TEST_F(VentanaDescuentos, TheMenuEntryOpensAWindowEachTime)
{
    principal->actualiza_disponibles();
    QAction* entrada = principal->accion(QStringLiteral("mnuFicTablaDescuentos"));
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->text(), "&Tabla de Descuentos");
    EXPECT_TRUE(entrada->isEnabled());
    for (int i = 0; i < 2; ++i)  // several at once
        EXPECT_TRUE(principal->ejecuta_entrada(QStringLiteral("mnuFicTablaDescuentos")));
    procesa();
    const QList<QMdiSubWindow*> hijas = principal->area()->subWindowList();
    ASSERT_EQ(hijas.size(), 2);
    EXPECT_NE(qobject_cast<frmTablaDescuentos*>(hijas[0]->widget()), nullptr);
}

}  // namespace

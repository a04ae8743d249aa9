// The boxes of every record window take what is typed after a click: the click that brings the
// focus into a number, amount, code or date box keeps the whole text the window selected on
// entry, wherever in the box it lands, so what is typed replaces what the operator saw (15 over
// a price showing "0,00" is 15, never 150,00).

#include "support/ficha_prueba.h"

#include "base/variables.h"
#include "companyfile/registro_empresa.h"
#include "rules/impresos/formatos_impresion.h"
#include "masters/registro_empresas.h"
#include "masters/tabla_descuentos.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

using namespace tpv;
using namespace tpv::prueba;

namespace {

class CajasNumero : public FichaPrueba {
protected:
    static bool es_caja_numero(const ControlFicha& c)
    {
        switch (c.clase) {
        case ClaseCampo::Largo:
        case ClaseCampo::Entero:
        case ClaseCampo::EnteroUno:
        case ClaseCampo::CodigoPostal:
        case ClaseCampo::Numero:
        case ClaseCampo::Importe:
        case ClaseCampo::Fecha:
            return c.es_campo();
        default:
            return false;
        }
    }
    // The record window in front.
    FicheroMaestro* activa() const
    {
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        return s ? qobject_cast<FicheroMaestro*>(s->widget()) : nullptr;
    }
    // With the focus on `fuera`, a click into the box near its left edge (where the caret would go
    // before a right-aligned "0") and one near its right edge (after a left-aligned text), each
    // followed by typing `tecleado`: what went wrong, "" when the typed text replaced what the box
    // showed both times. The box gets its text back after each.
    static QString clic_y_teclea(QWidget* fuera, QLineEdit* caja, const QString& tecleado)
    {
        const QString antes = caja->text();
        QStringList mal;
        for (int x : {3, caja->width() - 4}) {
            fuera->setFocus(Qt::OtherFocusReason);
            procesa();
            QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, QPoint(x, caja->height() / 2));
            procesa();
            if (QApplication::focusWidget() != caja)
                return QStringLiteral("no focus");
            const QString elegido = caja->selectedText();
            QTest::keyClicks(caja, tecleado);
            if (elegido != antes || caja->text() != tecleado)
                mal << QStringLiteral("at %1: \"%2\" selected, \"%3\" after typing").arg(x).arg(elegido, caja->text());
            caja->setText(antes);
        }
        fuera->setFocus(Qt::OtherFocusReason);
        return mal.join(QStringLiteral("; "));
    }
    static void pagina_de(FicheroMaestro* v, QWidget* w)
    {
        for (int p = 0; p < v->tabFichero()->count(); ++p)
            if (v->tabFichero()->widget(p)->isAncestorOf(w))
                v->tabFichero()->setCurrentIndex(p);
        procesa();
    }
};

TEST_F(CajasNumero, AClickThatGivesTheFocusKeepsTheWholeTextAndTheTypedNumberReplacesIt)
{
    registra_ventana_empresas(principal.get());
    struct Caso {
        const char* ventana;
        std::function<void()> registro;  // the record the window opens on
    };
    auto parte = [](const char* tabla) { return [tabla] { inserta_parte(QString::fromUtf8(tabla), 1, QStringLiteral("Uno")); }; };
    const Caso casos[] = {
        {"frmClientes", parte("Clientes")},
        {"frmProveedores", parte("Proveedores")},
        {"frmTiposImpuestos", parte("Tipos de Impuestos")},
        {"frmFormasPago", [] { inserta(QStringLiteral("Formas de Pago"), {{"Codigo", 1}, {"Nombre", "Contado"}}); }},
        {"frmRepresentantes", parte("Representantes")},
        {"frmDependientes", parte("Dependientes")},
        {"frmCajas", parte("Cajas")},
        {"frmOfertas", parte("Ofertas")},
        {"frmArticulos", [] { inserta(QStringLiteral("Articulos"), {{"Referencia", "A1"}, {"Descripcion", "Uno"}}); }},
        {"frmFormatosImpresion",
         [] { inserta(TablaFormatos, {{"Codigo", 1}, {"Descripcion", "Factura"}, {"Fichero", "Facturas de Venta"}}); }},
        {"frmEmpresas",
         [] { inserta(TablaDatosEmpresa, {{"Codigo", 1}, {"Nombre", "Tienda"}, {"Año", 2020}, {"Moneda Principal", 2}}); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        c.registro();
        principal->abre_ventana(QString::fromUtf8(c.ventana));
        procesa();
        FicheroMaestro* v = activa();
        ASSERT_NE(v, nullptr);
        QStringList probadas;
        QStringList malas;  // caption and field number: what went wrong
        for (const ControlFicha& k : v->descripcion().controles) {
            auto* caja = qobject_cast<QLineEdit*>(es_caja_numero(k) ? v->bdCampo(k.indice) : nullptr);
            if (!caja)
                continue;
            pagina_de(v, caja);
            if (!caja->isEnabled() || !caja->isVisible())
                continue;
            const QString mal = clic_y_teclea(v->tabFichero(), caja, k.largo == 1 ? QStringLiteral("5") : QStringLiteral("15"));
            if (!mal.isEmpty())
                malas << QStringLiteral("%1%2 %3").arg(k.etiqueta).arg(k.indice).arg(mal);
            probadas << k.etiqueta;
        }
        EXPECT_EQ(malas, QStringList());
        EXPECT_FALSE(probadas.isEmpty());
        v->cancela_registro();
        v->parentWidget()->close();
        procesa();
    }
    EXPECT_EQ(mostrados(), QStringList());
}

TEST_F(CajasNumero, TheDiscountTableBoxesTakeWhatIsTypedAfterAClick)
{
    auto* v = qobject_cast<frmTablaDescuentos*>(crea_ventana(QStringLiteral("frmTablaDescuentos")));
    ASSERT_NE(v, nullptr);
    principal->muestra_hija(v);
    procesa();
    for (auto [p, a] : {std::pair{0, 0}, std::pair{4, 7}, std::pair{9, 9}})
        EXPECT_EQ(clic_y_teclea(v->findChild<QPushButton*>(), v->caja(p, a), QStringLiteral("15")), QString()) << p << a;
}

TEST_F(CajasNumero, ASecondClickPutsTheCaretWhereItLandsAndADragSelectsFromThePress)
{
    vp().MonedaPrincipal = 2;
    vp().DecimalesEuros = 2;
    inserta_parte(QStringLiteral("Cajas"), 1, QStringLiteral("Uno"), {{QStringLiteral("Saldo Inicial"), 1234.5}});
    FicheroMaestro* v = abre(QStringLiteral("frmCajas"));
    auto* caja = linea(v, 4);
    ASSERT_NE(caja, nullptr);
    const QString texto = caja->text();
    ASSERT_EQ(texto, QStringLiteral("1.234,50"));
    const QPoint fin(caja->width() - 4, caja->height() / 2);
    QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, fin);
    EXPECT_EQ(caja->selectedText(), texto);
    QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, fin, 300);
    EXPECT_FALSE(caja->hasSelectedText());
    EXPECT_EQ(caja->cursorPosition(), texto.size());

    // From another field, a press at the end dragged back to the comma selects what it passed
    // over, as in any box.
    v->tabFichero()->setFocus(Qt::OtherFocusReason);
    procesa();
    QTest::mousePress(caja, Qt::LeftButton, Qt::NoModifier, fin, 300);
    EXPECT_EQ(caja->selectedText(), texto);
    int coma = 0;
    while (coma < caja->width() && caja->cursorPositionAt(QPoint(coma, 0)) < 5)
        ++coma;
    const QPoint destino(coma, caja->height() / 2);
    QTest::mouseMove(caja, destino);
    QTest::mouseRelease(caja, Qt::LeftButton, Qt::NoModifier, destino);
    EXPECT_EQ(caja->selectedText(), QStringLiteral(",50"));
}

}  // namespace

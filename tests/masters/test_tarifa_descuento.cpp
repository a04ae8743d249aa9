// The price, discount and size picker against a small company: the nine prices with and
// without tax, the discounts of the customer's group with the article's group highlighted, the
// sizes with the price each carries, "[Ninguno]" and empty choices, a tax type that does not
// exist, sorting by values, the keys, and the calling protocol through the dialog service.

#include "support/ficha_prueba.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "masters/tarifa_descuento.h"
#include "platform/dialogos.h"
#include "rules/maestros/descuentos.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include <memory>

using namespace tpv;
using namespace tpv::prueba;

namespace {

const QString Tallas = QStringLiteral("Articulos por Tallas");

class Selector : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        vp().MonedaPrincipal = 2;
        inserta_parte(QStringLiteral("Tipos de Impuestos"), 1, QStringLiteral("General"),
                      {{QStringLiteral("IVA"), 16}, {QStringLiteral("Recargo"), 4}});
        QVariantMap art{{QStringLiteral("Referencia"), QStringLiteral("A")},
                        {QStringLiteral("Descripcion"), QStringLiteral("Camisa")},
                        {QStringLiteral("Tipo Impuesto"), 1},
                        {CampoGrupoDescuento, 3}};
        for (int i = 1; i <= 9; ++i)
            art.insert(QStringLiteral("PVP %1").arg(i), i == 1 ? 20.0 : i == 2 ? 10.0 : i == 3 ? 2.005 : 0.0);
        inserta(QStringLiteral("Articulos"), art);
        art[QStringLiteral("Referencia")] = QStringLiteral("SINIVA");
        art[QStringLiteral("Tipo Impuesto")] = 7;  // no such tax type
        inserta(QStringLiteral("Articulos"), art);
        art[QStringLiteral("Referencia")] = QStringLiteral("G7");
        art[QStringLiteral("Tipo Impuesto")] = 1;
        art[CampoGrupoDescuento] = 7;
        inserta(QStringLiteral("Articulos"), art);
    }
    void TearDown() override
    {
        ventana_.reset();
        FichaPrueba::TearDown();
    }
    frmTarifaDescuento* abre_selector(const QString& modo, const QString& ref, bool tickets = false, int cliente = 0,
                                      const QString& impuestos = QStringLiteral("I"))
    {
        ventana_ = std::make_unique<frmTarifaDescuento>(principal.get());
        // The members as a caller writes them, by name.
        pon_miembro(ventana_.get(), QStringLiteral("modelo"), modo);
        pon_miembro(ventana_.get(), QStringLiteral("RefArticulo"), ref);
        pon_miembro(ventana_.get(), QStringLiteral("CodCliente"), cliente);
        pon_miembro(ventana_.get(), QStringLiteral("PreciosTickets"), tickets);
        pon_miembro(ventana_.get(), QStringLiteral("ImpuestosCliente"), impuestos);
        ventana_->show();
        procesa();
        return ventana_.get();
    }
    static QStringList columna(const frmTarifaDescuento* v, int c)
    {
        QStringList r;
        for (int f = 0; f < v->filas(); ++f)
            r << v->celda(f, c);
        return r;
    }
    static QStringList resultados(const frmTarifaDescuento* v)
    {
        return {v->Eleccion ? QStringLiteral("Si") : QStringLiteral("No"), v->Resultado1, v->Resultado2, v->Resultado3};
    }
    static void resalta(frmTarifaDescuento* v, int fila)
    {
        v->lvRegistros()->setCurrentIndex(v->modelo_lista()->index(fila, 0));
    }
    static void talla(int linea, const char* t, double cantidad, double exacto, double porcentaje, double importe)
    {
        inserta(Tallas, {{QStringLiteral("Articulo"), QStringLiteral("A")},
                         {QStringLiteral("Linea"), linea},
                         {QStringLiteral("Talla"), QString::fromUtf8(t)},
                         {QStringLiteral("Color"), QStringLiteral("Rojo")},
                         {QStringLiteral("Cantidad"), cantidad},
                         {QStringLiteral("Precio Exacto"), exacto},
                         {QStringLiteral("Porcentaje Diferencia Precio"), porcentaje},
                         {QStringLiteral("Importe Diferencia Precio"), importe},
                         {QStringLiteral("Notas"), QStringLiteral("n")}});
    }

    std::unique_ptr<frmTarifaDescuento> ventana_;
};

TEST_F(Selector, PricesShowWithOrWithoutTax)
{
    struct Caso {
        bool tickets;
        QStringList precios;
    };
    const Caso casos[] = {
        {false, {"20,00", "10,00", "2,01", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}},
        // Each price rounded to the currency first, then the tax: 2,01 + 16 % = 2,33.
        {true, {"23,20", "11,60", "2,33", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}},
    };
    for (const Caso& c : casos) {
        frmTarifaDescuento* v = abre_selector("1", "A", c.tickets);
        EXPECT_EQ(v->windowTitle(), "Tarifa del artículo A - Camisa");
        EXPECT_EQ(v->modelo_lista()->headerData(0, Qt::Horizontal).toString(), "Tarifa");
        EXPECT_EQ(v->modelo_lista()->headerData(1, Qt::Horizontal).toString(), "Precio");
        EXPECT_EQ(columna(v, 0), QStringList({"PVP 1", "PVP 2", "PVP 3", "PVP 4", "PVP 5", "PVP 6", "PVP 7", "PVP 8", "PVP 9"}));
        EXPECT_EQ(columna(v, 1), c.precios);
        EXPECT_EQ(v->fila_resaltada(), 0);
        resalta(v, 1);
        v->btnSeleccionar()->click();
        EXPECT_EQ(resultados(v), QStringList({"Si", "PVP 2", c.precios[1], ""}));
        EXPECT_EQ(v->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(Selector, AnArticleOrATaxTypeThatDoesNotExistOffersNoPrice)
{
    // An article that does not exist: one row "[Ninguno]", and choosing it returns nothing.
    for (const char* modo : {"1", "3"}) {
        frmTarifaDescuento* v = abre_selector(modo, "NOEX", true);
        EXPECT_TRUE(v->windowTitle().endsWith(QStringLiteral("NOEX -  ¡¡ NO EXISTE !! "))) << v->windowTitle().toStdString();
        EXPECT_EQ(columna(v, 0), QStringList({"[Ninguno]"}));
        v->elige();
        EXPECT_EQ(resultados(v), QStringList({"Si", "", "", ""}));
    }
    EXPECT_TRUE(g().mostrados.isEmpty());

    // Without tax the prices need no rate; with tax an unknown tax type is said, and no price
    // at a made-up rate is listed.
    frmTarifaDescuento* v = abre_selector("1", "SINIVA", false);
    EXPECT_EQ(v->celda(1, 1), "10,00");
    EXPECT_TRUE(g().mostrados.isEmpty());
    v = abre_selector("1", "SINIVA", true);
    ASSERT_EQ(g().mostrados.size(), 1);
    EXPECT_TRUE(g().mostrados[0].texto.contains(QStringLiteral("El tipo de impuesto 7 del artículo SINIVA no existe")));
    EXPECT_EQ(v->filas(), 0);
    v->elige();
    EXPECT_EQ(resultados(v), QStringList({"Si", "", "", ""}));

    // A mode that does not exist: no columns, the design caption, and the failure reported.
    g().mostrados.clear();
    v = abre_selector("4", "A");
    EXPECT_EQ(v->windowTitle(), TituloTarifaDescuento);
    EXPECT_EQ(v->modelo_lista()->columnCount(), 0);
    EXPECT_EQ(g().mostrados.size(), 1);
}

TEST_F(Selector, TheDiscountsAreThoseOfTheCustomersGroup)
{
    QVariantMap fila;
    for (int g = 0; g <= 9; ++g)
        for (int a = 0; a <= 9; ++a)
            fila.insert(QStringLiteral("C%1%2").arg(g).arg(a), g * 10 + a + 0.5);
    inserta(TablaDescuentos, fila);
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Tabla Descuentos\" SET \"C34\" = NULL"));
    inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Sin grupo"), {{CampoGrupoDescuento, 0}});
    inserta_parte(QStringLiteral("Clientes"), 3, QStringLiteral("Grupo 3"), {{CampoGrupoDescuento, 3}});
    struct Caso {
        int cliente;
        const char* articulo;
        QStringList descuentos;
        int resaltada;
    };
    const Caso casos[] = {
        {1, "A", {"11,50", "12,50", "13,50", "14,50", "15,50"}, 2},    // group 0 sees group 1; article group 3
        {999, "A", {"11,50", "12,50", "13,50", "14,50", "15,50"}, 2},  // no such customer
        {3, "G7", {"31,50", "32,50", "33,50", "", "35,50"}, 0},        // article group 7 has no row; a Null cell
        {3, "NOEX", {"31,50", "32,50", "33,50", "", "35,50"}, 0},
    };
    for (const Caso& c : casos) {
        frmTarifaDescuento* v = abre_selector("2", c.articulo, false, c.cliente);
        EXPECT_EQ(columna(v, 0), QStringList({"1", "2", "3", "4", "5"}));
        EXPECT_EQ(columna(v, 1), c.descuentos) << c.cliente;
        EXPECT_EQ(v->fila_resaltada(), c.resaltada) << c.cliente;
        v->elige();
        EXPECT_EQ(resultados(v), QStringList({"Si", QString::number(c.resaltada + 1), c.descuentos[c.resaltada], ""}));
    }
    EXPECT_EQ(abre_selector("2", "A")->windowTitle(), "Descuentos del artículo A - Camisa");
}

TEST_F(Selector, EachSizeCarriesItsPrice)
{
    talla(1, "S", 10, 11.60, 0, 0);   // an exact price, kept with tax
    talla(2, "M", 2, 0, 10, 0);       // 10 % over "PVP 1"
    talla(3, "L", 5, 0, 0, 2.50);     // 2,50 over "PVP 1"
    talla(4, "XL", 1, 11.60, 10, 2.50);  // all three: the exact price wins
    talla(5, "XXL", 0, 0, 0, 0);      // none
    struct Caso {
        bool tickets;
        QStringList exactos, precios;
    };
    const Caso casos[] = {
        {false, {"10,00", "0,00", "0,00", "10,00", "0,00"}, {"10,00", "22,00", "22,50", "10,00", ""}},
        {true, {"11,60", "0,00", "0,00", "11,60", "0,00"}, {"11,60", "25,52", "25,70", "11,60", ""}},
    };
    for (const Caso& c : casos) {
        frmTarifaDescuento* v = abre_selector("3", "A", c.tickets);
        EXPECT_EQ(v->windowTitle(), "Tallas y Colores del artículo A - Camisa");
        EXPECT_EQ(v->modelo_lista()->columnCount(), 7);
        EXPECT_EQ(columna(v, 0), QStringList({"S", "M", "L", "XL", "XXL"}));
        EXPECT_EQ(columna(v, 2), QStringList({"10,00", "2,00", "5,00", "1,00", "0,00"}));
        EXPECT_EQ(columna(v, 3), c.exactos);
        EXPECT_EQ(columna(v, 4), QStringList({"0", "10", "0", "10", "0"}));
        EXPECT_EQ(columna(v, 5), QStringList({"0,00", "0,00", "2,50", "2,50", "0,00"}));
        for (int f = 0; f < 5; ++f) {
            v = abre_selector("3", "A", c.tickets);
            resalta(v, f);
            v->elige();
            EXPECT_EQ(resultados(v), QStringList({"Si", v->celda(f, 0), "Rojo", c.precios[f]})) << c.tickets << f;
        }
    }
}

// Tax-inclusive prices carry the tax the customer pays, as the lines the ticket loads for that
// customer do: an exempt customer is offered the prices without tax (the size's exact price,
// kept with tax, with it taken off); a customer with recargo the prices with IVA, the recargo
// going on the line beside the price.
TEST_F(Selector, PricesCarryTheTaxTheCustomerPays)
{
    talla(1, "S", 10, 11.60, 0, 0);
    talla(2, "M", 2, 0, 10, 0);
    const struct {
        const char* regimen;
        bool tickets;
        const char* pvp2;
        const char* exacto;        // the size's exact price as listed
        const char* precio_talla;  // "M": 10 % over "PVP 1"
    } casos[] = {
        {"I", true, "11,60", "11,60", "25,52"},
        {"R", true, "11,60", "11,60", "25,52"},
        {"E", true, "10,00", "10,00", "22,00"},
        {"E", false, "10,00", "10,00", "22,00"},
        {"", true, "11,60", "11,60", "25,52"},  // no regime: IVA only
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.regimen) + (c.tickets ? " con impuestos" : ""));
        frmTarifaDescuento* v = abre_selector("1", "A", c.tickets, 0, QString::fromUtf8(c.regimen));
        EXPECT_EQ(v->celda(1, 1), c.pvp2);
        resalta(v, 1);
        v->elige();
        EXPECT_EQ(resultados(v), QStringList({"Si", "PVP 2", c.pvp2, ""}));
        v = abre_selector("3", "A", c.tickets, 0, QString::fromUtf8(c.regimen));
        EXPECT_EQ(v->celda(0, 3), c.exacto);
        resalta(v, 1);
        v->elige();
        EXPECT_EQ(v->Resultado3, c.precio_talla);
    }
    EXPECT_TRUE(g().mostrados.isEmpty());
}

// The price of a size from "% Dif. Precio": on "PVP 1" as stored, a half cent going up (a
// single-precision reading of 4,35 as 4,3499999 took 4,785 down to 4,78).
TEST_F(Selector, TheSizesPercentageRoundsOnTheStoredDecimal)
{
    struct Caso {
        const char* que;
        double pvp;
        double porcentaje;
        const char* mostrado;  // the "% Dif. Precio" cell
        const char* precio;
    };
    const Caso casos[] = {
        {"4,35 + 10 %", 4.35, 10, "10", "4,79"},
        {"2,05 + 50 %", 2.05, 50, "50", "3,08"},
        {"2,05 - 50 %", 2.05, -50, "-50", "1,03"},
        {"a rate of more digits shows the 7 a rate shows", 4.35, 100.0 / 3, "33,33333", "5,80"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QString ref = QStringLiteral("B%1").arg(++n);
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), ref},
                                              {QStringLiteral("Tipo Impuesto"), 1},
                                              {QStringLiteral("PVP 1"), c.pvp}});
        inserta(Tallas, {{QStringLiteral("Articulo"), ref},
                         {QStringLiteral("Linea"), 1},
                         {QStringLiteral("Talla"), QStringLiteral("M")},
                         {QStringLiteral("Color"), QStringLiteral("Rojo")},
                         {QStringLiteral("Porcentaje Diferencia Precio"), c.porcentaje}});
        frmTarifaDescuento* v = abre_selector("3", ref);
        EXPECT_EQ(v->celda(0, 4), QString::fromUtf8(c.mostrado));
        resalta(v, 0);
        v->elige();
        EXPECT_EQ(v->Resultado3, QString::fromUtf8(c.precio));
    }
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_F(Selector, SortsByValueWithNumbersAsNumbers)
{
    talla(1, "S", 10, 0, 0, 0);
    talla(2, "M", 2, 0, 0, 0);
    talla(3, "L", 5, 0, 0, 0);
    talla(4, "XL", 1, 0, 0, 0);
    frmTarifaDescuento* v = abre_selector("3", "A");
    QHeaderView* cabecera = v->lvRegistros()->header();
    const auto pulsa_cabecera = [&](int c) {
        Q_EMIT cabecera->sectionClicked(c);
        procesa();
    };
    pulsa_cabecera(2);  // "Cantidad": 1 before 2 before 10
    EXPECT_EQ(columna(v, 0), QStringList({"XL", "M", "L", "S"}));
    pulsa_cabecera(2);
    EXPECT_EQ(columna(v, 0), QStringList({"S", "L", "M", "XL"}));
    pulsa_cabecera(0);  // "Talla", as text
    EXPECT_EQ(columna(v, 0), QStringList({"L", "M", "S", "XL"}));
    // The highlighted row is the one chosen, in the order shown.
    resalta(v, 2);
    v->elige();
    EXPECT_EQ(v->Resultado1, "S");
}

TEST_F(Selector, KeysAndTheProtocolWithTheCaller)
{
    talla(1, "S", 10, 0, 0, 0);
    // Esc cancels with empty results.
    frmTarifaDescuento* v = abre_selector("3", "A");
    v->Resultado1 = QStringLiteral("x");
    v->lvRegistros()->setFocus();
    pulsa(Qt::Key_Escape);
    EXPECT_EQ(resultados(v), QStringList({"No", "", "", ""}));
    EXPECT_EQ(v->result(), QDialog::Rejected);

    // F5 lists again what is stored now, in the same columns; Enter in the list chooses.
    v = abre_selector("3", "A");
    talla(2, "M", 3, 0, 0, 0);
    v->lvRegistros()->setFocus();
    pulsa(Qt::Key_F5);
    EXPECT_EQ(columna(v, 0), QStringList({"S", "M"}));
    EXPECT_EQ(v->modelo_lista()->columnCount(), 7);
    resalta(v, 1);
    pulsa(Qt::Key_Return);
    EXPECT_EQ(resultados(v), QStringList({"Si", "M", "Rojo", ""}));

    // A caller: a new instance by name, members written, shown modally, results read after.
    QWidget* w = crea_ventana(QStringLiteral("frmTarifaDescuento"));
    ASSERT_NE(w, nullptr);
    std::unique_ptr<QDialog> d(qobject_cast<QDialog*>(w));
    ASSERT_NE(d, nullptr);
    escribe_miembros(d.get(), {{QStringLiteral("modelo"), 1}, {QStringLiteral("RefArticulo"), QStringLiteral("A")},
                               {QStringLiteral("PreciosTickets"), true}});
    g().en_modal([](QDialog& dlg) {
        dlg.show();
        procesa();
        auto& sel = static_cast<frmTarifaDescuento&>(dlg);
        resalta(&sel, 1);
        sel.lvRegistros()->doubleClicked(sel.modelo_lista()->index(1, 1));
        return dlg.result();
    });
    EXPECT_EQ(dialogos().ejecuta(*d), QDialog::Accepted);
    EXPECT_EQ(d->property("Eleccion").toBool(), true);
    EXPECT_EQ(d->property("Resultado1").toString(), "PVP 2");
    EXPECT_EQ(d->property("Resultado2").toString(), "11,60");
    EXPECT_EQ(d->property("Resultado3").toString(), "");
}

}  // namespace

// Print formats without a window: the names offered for each kind and band, the colour names,
// and the element rows of a band written from cell texts and read back.
#include "rules/impresos/formatos_impresion.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "support/empresa_prueba.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace tpv {
namespace {

using namespace campos_virtuales;

// The tail expected after the catalogue names in each case below, fixed text before line. The
// lists are compared whole, so the order of these two matters.
const QStringList Final{TextoFijo, Linea};

// Each case expects the table's own fields F unchanged at the front, then the catalogue names for
// that kind and band, then Final. Order and repeats count as much as presence.
TEST(OfertaCampos, EachKindAndBandOffersItsTableThenTheCatalogueThenTheTwoKinds)
{
    const QStringList F{QStringLiteral("Numero"), QStringLiteral("Fecha")};
    // The order matters beyond the sales headers: the payments to agents and to employees take
    // S.at(0) and S.at(1) as their single name, so a name inserted at the front would change what
    // those two cases expect.
    const QStringList S{QStringLiteral("Nombre Representante"), QStringLiteral("Nombre Dependiente"),
                        QStringLiteral("Nombre Forma de Pago"), QStringLiteral("Numero Pagina")};
    const QStringList P{QStringLiteral("Nombre Obra"), QStringLiteral("Nombre Forma de Pago"),
                        QStringLiteral("Numero Pagina")};
    const QStringList con_iva{QStringLiteral("Precio con IVA"), QStringLiteral("Importe con IVA")};
    const QStringList tesoreria{QStringLiteral("Importe en Letra"), QStringLiteral("Importe en Euros"),
                                QStringLiteral("Nombre Obra"), QStringLiteral("Nombre Caja")};
    const struct {
        const char* fichero;
        Banda banda;
        QStringList catalogo;
    } casos[] = {
        {"Tickets de Venta", Banda::Cabecera, empresa() + cliente() + S},
        {"Tickets de Venta", Banda::Detalle,
         linea() + QStringList{QStringLiteral("Precio Base"), QStringLiteral("Importe Base")} + articulo()},
        {"Tickets de Venta", Banda::Pie, totales()},
        {"Albaranes de Venta", Banda::Detalle, linea() + con_iva + articulo()},
        {"Facturas de Venta", Banda::Cabecera, empresa() + cliente() + S},
        {"Facturas de Venta", Banda::Pie, totales() + cliente()},
        {"Presupuestos de Venta", Banda::Pie, totales() + cliente()},
        {"Facturas de Compra", Banda::Cabecera, empresa() + proveedor() + P},
        {"Facturas de Compra", Banda::Detalle, linea() + con_iva + articulo()},
        {"Facturas de Compra", Banda::Pie, totales()},
        {"Partes de Trabajo", Banda::Cabecera,
         empresa() + QStringList{QStringLiteral("Nombre Dependiente"), QStringLiteral("Nombre Obra"),
                                 QStringLiteral("Nombre Tipo de Trabajo"), QStringLiteral("Importe Parte")}},
        {"Recibos de Clientes", Banda::Cabecera, empresa() + tesoreria + cliente()},
        {"Cobros de Notas de Venta", Banda::Cabecera, empresa() + tesoreria + cliente()},
        {"Pagos a Proveedores", Banda::Cabecera, empresa() + tesoreria + proveedor()},
        {"Pagos a Representantes", Banda::Cabecera, empresa() + tesoreria + QStringList{S.at(0)}},
        {"Pagos a Dependientes", Banda::Cabecera, empresa() + tesoreria + QStringList{S.at(1)}},
        {"Gastos", Banda::Cabecera,
         empresa() + QStringList{QStringLiteral("Importe en Letra"), QStringLiteral("Importe en Euros"),
                                 QStringLiteral("Nombre Caja")}},
        {"Ingresos", Banda::Detalle, linea() + con_iva + articulo()},
        {"Ingresos", Banda::Pie, totales()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(oferta_campos(QString::fromUtf8(c.fichero), c.banda, F), F + c.catalogo + Final)
            << c.fichero << " " << int(c.banda);
}

TEST(OfertaCampos, TheCatalogueListsHoldTheirNamesInOrder)
{
    EXPECT_EQ(empresa().size(), 17);
    EXPECT_EQ(empresa().at(15), "Registro Mercantil Empresa");
    EXPECT_EQ(cliente().size(), 24);
    EXPECT_EQ(cliente().last(), "Cuenta Banco Cliente");
    EXPECT_EQ(proveedor().size(), 12);
    EXPECT_EQ(articulo().size(), 11);
    EXPECT_EQ(linea().size(), 8);
    // The size is asserted before positions are read, because at(34) on a shorter list would be
    // out of range. The count splits into 35 names in positions 0 to 34 and the eight listed from
    // position 35: 35 + 8 = 43.
    ASSERT_EQ(totales().size(), 43);
    EXPECT_EQ(totales().at(10), "Base Imponible 1");
    EXPECT_EQ(totales().at(34), "Importe RE 5");
    EXPECT_EQ(totales().mid(35), (QStringList{"Total Base Imponible", "Total Euros", "Total Cantidad",
                                              "Nombre Forma de Pago", "Cambio", "Entrega Euros", "Cambio Euros",
                                              "Numero Lineas"}));
    // contains compares whole strings, so the "Entrega Euros" found above does not count as
    // "Entrega".
    EXPECT_FALSE(totales().contains("Entrega"));
}

TEST(FicherosFormato, TwentyKindsOfWhichElevenAreDocuments)
{
    ASSERT_EQ(ficheros_formato().size(), 20);
    EXPECT_EQ(ficheros_formato().first(), "Tickets de Venta");
    EXPECT_EQ(ficheros_formato().at(10), "Notas de Compra");
    EXPECT_EQ(ficheros_formato().last(), "Gastos");
    // The two calls show the split between kinds: a document prints from its "Cabecera " table, a
    // receipt from the table that bears its own name.
    EXPECT_EQ(tabla_impresa("Facturas de Venta"), "Cabecera Facturas de Venta");
    EXPECT_EQ(tabla_impresa("Recibos de Clientes"), "Recibos de Clientes");
    EXPECT_TRUE(fichero_valido("Ingresos"));
    // A kind is recognised by its exact name: lower case is refused, and so is the name of the
    // table that a valid kind prints from.
    for (const char* malo : {"Clientes", "ingresos", "", "Cabecera Tickets de Venta"})
        EXPECT_FALSE(fichero_valido(QString::fromUtf8(malo))) << malo;
    EXPECT_TRUE(admite_detalle_albaranes("Notas de Venta"));
    EXPECT_FALSE(admite_detalle_albaranes("Albaranes de Venta"));
}

TEST(ColoresImpresion, NamesAreComparedExactly)
{
    // Letter case decides the result: "Azul Claro" is 9 but "Azul claro" is 0, while the green is
    // spelt with a small c. An unknown name gives 0, the same value as "Negro", so the result
    // alone does not tell a caller that the name was wrong.
    const struct {
        const char* nombre;
        int valor;
    } casos[] = {{"Negro", 0}, {"Azul", 1}, {"Azul Claro", 9}, {"Verde claro", 10}, {"Blanco brillante", 15},
                 {"azul", 0}, {"Azul claro", 0}, {"", 0}, {"Morado", 0}};
    for (const auto& c : casos)
        EXPECT_EQ(indice_color(QString::fromUtf8(c.nombre)), c.valor) << c.nombre;
}

TEST(LongitudDescripcion, KeptWithinOneAndFortyAndSixteenWhenNotInUse)
{
    // In use, the number is held within 1 to 40: "0" rises to 1, "16" stays and "99" drops to 40.
    // Not in use, the text is ignored, so "5" still gives 16.
    const struct {
        bool enUso;
        const char* texto;
        int valor;
    } casos[] = {{true, "", 1}, {true, "0", 1}, {true, "16", 16}, {true, "99", 40}, {false, "5", 16}};
    for (const auto& c : casos)
        EXPECT_EQ(longitud_descripcion(c.enUso, QString::fromUtf8(c.texto)), c.valor) << c.texto;
}

// Fixture for the tests that need a company database. Its helpers read the stored rows with plain
// SQL, so that writing is checked without relying on lee_elementos.
class ElementosFormato : public prueba::EmpresaAbierta {
protected:
    // Builds one grid row of thirteen cells in the grid's column order. The cells without a
    // parameter are fixed, and the test looks for some of them again after storage, such as
    // "Derecha" and "3,25".
    static QStringList celdas(const char* campo, const char* texto = "", const char* horizontal = "",
                              const char* tamano = "", const char* negrita = "", const char* color = "")
    {
        return {QString::fromUtf8(campo), QString::fromUtf8(texto), QString::fromUtf8(horizontal), "1", "Derecha",
                "Arial", QString::fromUtf8(tamano), QString::fromUtf8(negrita), "No", "Si", "", "3,25",
                QString::fromUtf8(color)};
    }
    // Finds a row by format code, band and line number. The band is stored as text, "Pie" for
    // Banda::Pie, and a missing row gives an empty map.
    static QVariantMap fila_guardada(int codigo, const char* banda, int linea)
    {
        return primera_fila("SELECT * FROM \"Campos Impresion Documentos\" WHERE Codigo=? AND Ubicacion=? AND Linea=?",
                            {codigo, QString::fromUtf8(banda), linea});
    }
    static int elementos(int codigo)
    {
        return valor_unico(base_datos(), "SELECT COUNT(*) FROM \"Campos Impresion Documentos\" WHERE Codigo=?",
                           {codigo})
            .toInt();
    }
};

TEST_F(ElementosFormato, ABandIsRewrittenFromItsRowsSkippingRowsWithoutField)
{
    QSqlDatabase db = base_datos();
    // Rows in the same footer, in another band and in another format. The next footer write may
    // remove just the first two, so its deletion must be limited by both code and band.
    escribe_elementos(db, 12, Banda::Pie, {celdas("Viejo"), celdas("Otro")});
    escribe_elementos(db, 12, Banda::Cabecera, {celdas("Nombre Empresa")});
    escribe_elementos(db, 13, Banda::Pie, {celdas("Ajeno")});
    // The new footer replaces the old one; an empty row is skipped and numbering has no gap.
    escribe_elementos(db, 12, Banda::Pie,
                      {celdas("Registro Mercantil Empresa", "", "2,5", "300", "Si"), celdas(""),
                       celdas("Texto Fijo", "Un texto fijo de más de cuarenta caracteres, cortado", "", "", "",
                              "Azul Claro")});
    const QVariantMap uno = fila_guardada(12, "Pie", 1);
    // The 26-character name is stored as its first 25 characters.
    EXPECT_EQ(uno.value("Campo"), "Registro Mercantil Empres");
    EXPECT_FLOAT_EQ(uno.value("Horizontal").toFloat(), 2.5f);
    EXPECT_EQ(uno.value("Tamaño").toInt(), 0);  // "300" is no byte: left at its default
    EXPECT_EQ(uno.value("Negrita").toInt(), 1);
    EXPECT_EQ(uno.value("Cursiva").toInt(), 0);
    EXPECT_EQ(uno.value("Subrayado").toInt(), 1);
    EXPECT_EQ(uno.value("Alineacion"), "Derecha");
    EXPECT_FLOAT_EQ(uno.value("FinVertical").toFloat(), 3.25f);
    const QVariantMap dos = fila_guardada(12, "Pie", 2);
    // The limit of 40 counts characters, not UTF-8 bytes, so the expected text is decoded before
    // left(40) cuts it; an accented letter takes two bytes but one place.
    EXPECT_EQ(dos.value("Texto").toString(), QString::fromUtf8("Un texto fijo de más de cuarenta caracteres, cortado").left(40));
    EXPECT_EQ(dos.value("Color"), "Azul Claro");
    EXPECT_TRUE(fila_guardada(12, "Pie", 3).isEmpty());
    EXPECT_EQ(elementos(12), 3);
    EXPECT_EQ(elementos(13), 1);

    // Read back as the grid shows it.
    const QList<QStringList> pie = lee_elementos(db, 12, Banda::Pie);
    ASSERT_EQ(pie.size(), 2);
    // The cells come back in a normal form: the refused size "300" as "0", the flags as "Si" or
    // "No", and decimals with a comma.
    EXPECT_EQ(pie.at(0), (QStringList{"Registro Mercantil Empres", "", "2,5", "1", "Derecha", "Arial", "0", "Si",
                                      "No", "Si", "0", "3,25", "Negro"}));
    EXPECT_EQ(pie.at(1).at(ColTamano), "0");
    EXPECT_EQ(pie.at(1).at(ColColor), "Azul Claro");

    // A band of one empty row keeps nothing; deleting the format takes every band.
    escribe_elementos(db, 12, Banda::Cabecera, {celdas("")});
    EXPECT_TRUE(lee_elementos(db, 12, Banda::Cabecera).isEmpty());
    borra_elementos(db, 12);
    EXPECT_EQ(elementos(12), 0);
    EXPECT_EQ(elementos(13), 1);
}

TEST(ElementoDeCeldas, SizeAndMarksAsStored)
{
    // The size must fit in a byte: 255 is kept, while 300 and "abc" leave the key out of the map.
    // The `guardado` check is needed because a missing key also reads as 0, which the value check
    // could not tell from a stored 0.
    const struct {
        const char* tamano;
        bool guardado;
        int valor;
    } casos[] = {{"", true, 0}, {"12", true, 12}, {"255", true, 255}, {"300", false, 0}, {"abc", false, 0}};
    for (const auto& c : casos) {
        QStringList celdas(ColumnasElemento, QString());
        celdas[ColCampo] = "Total";
        celdas[ColTamano] = QString::fromUtf8(c.tamano);
        celdas[ColNegrita] = "si";
        const QVariantMap m = elemento_de_celdas(celdas);
        EXPECT_EQ(m.contains("Tamaño"), c.guardado) << c.tamano;
        EXPECT_EQ(m.value("Tamaño").toInt(), c.valor) << c.tamano;
        EXPECT_EQ(m.value("Negrita"), false);  // only "Si" exactly is yes
        EXPECT_FLOAT_EQ(m.value("Horizontal").toFloat(), 0.0f);
    }
}

}  // namespace
}  // namespace tpv

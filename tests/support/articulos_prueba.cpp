/*
 * Fills the test company with a small, fixed catalogue and sets the currency and decimals that
 * amounts depend on. SetUp writes tax types and offers first, then the articles that refer to them
 * by number, then barcodes and discounts that refer to articles or their groups; a few references
 * lead nowhere on purpose of the data described in the header. The articles go through a helper
 * that completes the fields each row shares. Scale labels are not part of SetUp: a test that needs
 * them calls etiquetas_balanza itself.
 */
#include "support/articulos_prueba.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "output/claves_dispositivos.h"

namespace tpv::prueba {

namespace {

// Completes `otros`, a copy, with the common fields. Reference, descriptions and tax type
// overwrite whatever the caller put in the map, while "PVP 1" and "Precio Medio Compra" are filled
// in only when absent.
QVariantMap articulo(const char* ref, const char* descripcion, double pvp1, int tipo, QVariantMap otros = {})
{
    otros.insert(QStringLiteral("Referencia"), QString::fromUtf8(ref));
    otros.insert(QStringLiteral("Descripcion"), QString::fromUtf8(descripcion));
    otros.insert(QStringLiteral("Descripcion Corta"), QString::fromUtf8(descripcion).left(3));
    if (!otros.contains(QStringLiteral("PVP 1")))
        otros.insert(QStringLiteral("PVP 1"), pvp1);
    otros.insert(QStringLiteral("Tipo Impuesto"), tipo);
    // The default cost is half of the `pvp1` argument, not of a "PVP 1" found in the map: "Bollo"
    // at 10 costs 5. Keep both prices equal when passing the two.
    if (!otros.contains(QStringLiteral("Precio Medio Compra")))
        otros.insert(QStringLiteral("Precio Medio Compra"), pvp1 / 2);
    return otros;
}

}  // namespace

void EmpresaArticulos::SetUp()
{
    EmpresaAbierta::SetUp();
    // A reference to the shared settings, so these assignments change what the rest of the program
    // reads.
    VariablesPublicas& v = vp();
    v.MonedaPrincipal = 2;
    v.DecimalesEuros = 2;
    v.DecimalesPesetas = 0;
    v.DecimalesCantidades = 2;
    v.DecimalesDescuento = 2;
    v.MonedaDual = false;

    inserta_parte(QStringLiteral("Tipos de Impuestos"), 1, QStringLiteral("General"),
                  {{QStringLiteral("IVA"), 21}, {QStringLiteral("Recargo"), 5.2}});
    inserta_parte(QStringLiteral("Tipos de Impuestos"), 2, QStringLiteral("Dieciseis"),
                  {{QStringLiteral("IVA"), 16}, {QStringLiteral("Recargo"), 4}});

    inserta_parte(QStringLiteral("Ofertas"), 1, QStringLiteral("Tres por dos"),
                  {{QStringLiteral("Cantidad 1"), 3}, {QStringLiteral("Cantidad 2"), 2}});
    inserta_parte(QStringLiteral("Ofertas"), 2, QStringLiteral("Precio y descuento"),
                  {{QStringLiteral("Importe"), 10},
                   {QStringLiteral("Descuento"), 10},
                   {QStringLiteral("Mensaje Oferta"), true},
                   {QStringLiteral("Texto Mensaje"), QStringLiteral("Oferta del café")}});
    // The period ends one day before HoyPrueba, so a comparison that is a day out would bring this
    // offer into force. The other two offers set no period.
    inserta_parte(QStringLiteral("Ofertas"), 3, QStringLiteral("Acabada"),
                  {{QStringLiteral("Descuento"), 50},
                   {QStringLiteral("Validez"), true},
                   {QStringLiteral("Desde"), HoyPrueba.addDays(-10)},
                   {QStringLiteral("Hasta"), HoyPrueba.addDays(-1)}});

    QVariantMap a1 = {{QStringLiteral("Tabla Descuento"), 7},
                      {QStringLiteral("Stock"), 5},
                      {QStringLiteral("Stock Minimo"), 2}};
    // Each price equals its own number, so an amount shows which of the nine was used. "PVP 1" is
    // included, and the helper keeps it.
    for (int n = 1; n <= 9; ++n)
        a1.insert(QStringLiteral("PVP %1").arg(n), n);
    const QString articulos = QStringLiteral("Articulos");
    inserta(articulos, articulo("A1", "Agua", 1, 1, a1));
    inserta(articulos, articulo("B2", "Bollo", 10, 2, {{QStringLiteral("Oferta"), 1}, {QStringLiteral("Stock"), 100}}));
    inserta(articulos, articulo("C3", "Cafe", 20, 1, {{QStringLiteral("Oferta"), 2}, {QStringLiteral("Stock"), 100}}));
    inserta(articulos, articulo("D4", "Dulce", 10, 1, {{QStringLiteral("Oferta"), 3}, {QStringLiteral("Stock"), 100}}));
    // No tax type 99 is inserted above; adding one would take away the case of an article with an
    // unknown tax.
    inserta(articulos, articulo("E5", "Especia", 4, 99, {{QStringLiteral("Stock"), 100}}));
    inserta(articulos, articulo("F6", "Fruta", 2, 1,
                                {{QStringLiteral("Minimo Vender"), 0.5}, {QStringLiteral("No Avisar Stock"), true}}));
    inserta(articulos, articulo("23", "Peso", 3, 1, {{QStringLiteral("Stock"), 100}}));
    inserta(articulos, articulo("31", "Queso", 8, 1,
                                {{QStringLiteral("Articulo Bascula"), true}, {QStringLiteral("Stock"), 100}}));
    inserta(articulos, articulo("P7", "Pan", 1, 1,
                                {{QStringLiteral("Preguntar Precio"), true},
                                 {QStringLiteral("Modificar Descripcion"), true},
                                 {QStringLiteral("Stock"), 100}}));

    const QString barras = QStringLiteral("Articulos por Codigos de Barras");
    // The line number is fixed at 1, so this suits one extra barcode per article; a second one for
    // the same article would repeat its article and line.
    const auto barra = [&](const char* articulo, const char* codigo) {
        inserta(barras, {{QStringLiteral("Articulo"), QString::fromUtf8(articulo)},
                         {QStringLiteral("Linea"), 1},
                         {QStringLiteral("Codigo Barras"), QString::fromUtf8(codigo)}});
    };
    barra("A1", "8400000000017");
    barra("F6", "777");
    barra("C3", "777");
    barra("B2", "A1");
    barra("ZZ", "999");

    // Both discounts are columns of a single row. Only "A1" sets a discount group, the 7 that ends
    // "C37".
    inserta(QStringLiteral("Tabla Descuentos"), {{QStringLiteral("C37"), 5}, {QStringLiteral("C00"), 2}});
}

// Positions count from 1. In "2300000001500", two digits from position 1 give "23", which matches
// the identifier set last, and five from position 8 give "00150", read with two decimals as 1,50.
// The thirteenth digit lies outside both fields.
void EmpresaArticulos::etiquetas_balanza()
{
    escribe_ajuste(dispositivo::ActivarBascula, QStringLiteral("Si"));
    escribe_ajuste(dispositivo::Longitud1Bascula, QStringLiteral("13"));
    escribe_ajuste(dispositivo::Digito2Bascula, QStringLiteral("1"));
    escribe_ajuste(dispositivo::Longitud2Bascula, QStringLiteral("2"));
    escribe_ajuste(dispositivo::Digito3Bascula, QStringLiteral("8"));
    escribe_ajuste(dispositivo::Longitud3Bascula, QStringLiteral("5"));
    escribe_ajuste(dispositivo::DecimalesBascula, QStringLiteral("2"));
    escribe_ajuste(dispositivo::Id1Bascula, QStringLiteral("23"));
}

}  // namespace tpv::prueba

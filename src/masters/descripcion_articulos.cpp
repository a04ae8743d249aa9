/*
 * Describes the article window as data plus small callbacks that the window base runs. Controls
 * are appended in keyboard order, with their places given by page, frame and row. Box 15 holds the
 * stored first price and box 60 the same price with tax; each is recomputed from the other through
 * the tax type in box 3, when a box is left or a record is shown. The callbacks keep no state of
 * their own: they read the current texts from the window they are given.
 */
#include "masters/descripcion_articulos.h"

#include "masters/controles_ficha.h"
#include "masters/ficha_maestra.h"
#include "masters/referencias_ficha.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/lecturas.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/codigos.h"
#include "shell/formularios.h"

#include <QAbstractButton>
#include <cmath>
#include <QCheckBox>
#include <QLabel>

namespace tpv {

using namespace controles;

namespace {

// A number box's value as the operator typed it (empty is 0).
double valor(const FicheroMaestro& v, int indice)
{
    return a_doble(v.texto(indice));
}

// A non-empty box rewritten in the display form of the kind.
void reformatea(FicheroMaestro& v, int indice, int tipo)
{
    // An empty box stays empty; without the test it would turn into a formatted zero, since an
    // empty text reads as 0.
    if (!v.texto(indice).trimmed().isEmpty())
        v.pon_texto(indice, formatea(QVariant(valor(v, indice)), tipo));
}

// A stored number in the display form of a kind (no value is 0).
QString en_forma(const QVariant& v, int tipo)
{
    return formatea(QVariant(v.isNull() ? 0.0 : v.toDouble()), tipo);
}

// "PVP 1" as its box shows it: with the main currency's decimals, as every price box, unless it
// holds more, as a price worked back from the price with tax does. Those digits (up to the 7
// significant ones its single-precision field keeps) stay, so that the price the customer pays
// comes back whole: 100,00 with 21 % is 82,64463, where 82,64 would sell at 99,99.
QString texto_pvp1(const QVariant& v)
{
    const double x = v.isNull() ? 0.0 : v.toDouble();
    const int m = int(vp().MonedaPrincipal);
    // The tolerance absorbs binary rounding noise, so a price that already fits the currency's
    // decimals takes the normal form. With two decimals, 82,64463 differs from 82,64 by 0,00463
    // and goes to the longer form below.
    if (std::abs(redondea_como(x, m) - x) < 1e-9)
        return formatea(QVariant(x), m);
    return formatea_simple(QVariant(x));
}

// An amount of the main currency: shown with its decimals, the other currency beside it.
ControlFicha moneda(int indice, const char* nombre, const char* etiqueta, Posicion pos)
{
    ControlFicha c = campo(indice, nombre, etiqueta, ClaseCampo::Importe, 14, pos);
    // The currency is read each time the callback runs, not when the description is built, so a
    // later change of MonedaPrincipal is followed.
    c.forma = [](const QVariant& v) { return en_forma(v, int(vp().MonedaPrincipal)); };
    c.conversion = true;
    // campo gave this class the general number rewriting on exit. It is switched off because the
    // rule below formats with the currency's decimals; returning true there lets the focus move
    // on.
    c.al_salir = AlSalir::Nada;
    c.regla_salida = [](FicheroMaestro& v, int i) {
        reformatea(v, i, int(vp().MonedaPrincipal));
        return true;
    };
    return c;
}

// A quantity: shown with the company's decimals of quantities.
ControlFicha cantidad(int indice, const char* nombre, const char* etiqueta, int largo, Posicion pos)
{
    // The Importe class is used for its decimal storage, which keeps the digits typed. Unlike
    // moneda, no conversion into the other currency is asked for.
    ControlFicha c = campo(indice, nombre, etiqueta, ClaseCampo::Importe, largo, pos);
    c.forma = [](const QVariant& v) { return en_forma(v, int(TipoFormato::Cantidades)); };
    // Replaces the exit action set by campo, so that only the quantity format is applied.
    c.al_salir = AlSalir::Nada;
    c.regla_salida = [](FicheroMaestro& v, int i) {
        reformatea(v, i, int(TipoFormato::Cantidades));
        return true;
    };
    return c;
}

// The price with tax of the record shown.
void muestra_importes(FicheroMaestro& v)
{
    calcula_pvp_iva(v);
}

}  // namespace

double iva_de_tipo(const QString& codigo)
{
    // A blank code means no tax and skips the look-up, so the price with tax equals the price
    // without it.
    if (codigo.trimmed().isEmpty())
        return 0;
    return a_doble(descripcion_codigo(QStringLiteral("Tipos de Impuestos"), a_largo(codigo), QStringLiteral("IVA"), false,
                                      false));
}

void calcula_pvp_iva(FicheroMaestro& v)
{
    // Works on the texts on screen, not on the stored record, so unsaved typing counts. A price of
    // 50 with a rate of 21 gives 50 + 50 * 21 / 100 = 60,50. The result is rounded to the main
    // currency for display.
    const double p = valor(v, 15);
    const double t = iva_de_tipo(v.texto(3));
    v.pon_texto(CampoPvpIva, formatea(QVariant(p + p * t / 100.0), int(vp().MonedaPrincipal)));
}

void calcula_pvp_sin_iva(FicheroMaestro& v)
{
    // Inverse of calcula_pvp_iva: 100 with a rate of 21 gives 100 / 1,21 = 82,64463. It goes
    // through texto_pvp1 because rounding to 82,64 here would lose the typed total. Exit rules
    // follow real focus moves, so writing box 15 does not set off its rule and the two
    // calculations do not chase each other.
    const double con = valor(v, CampoPvpIva);
    const double t = iva_de_tipo(v.texto(3));
    v.pon_texto(15, texto_pvp1(QVariant(con / (t / 100.0 + 1.0))));
}

void borra_filas_articulo(QSqlDatabase db, const QVariant& codigo)
{
    // All three tables name their owner in the column "Articulo". The function is installed as
    // borra_hijas, so it works on the connection it receives, inside the deletion's transaction.
    for (const char* tabla : {"Articulos por Tallas", "Articulos Compuestos", "Articulos por Codigos de Barras"}) {
        borra_filas(db, QString::fromUtf8(tabla), QStringLiteral("Articulo"), codigo);
    }
}

DescripcionFicha descripcion_articulos()
{
    DescripcionFicha d;
    d.nombre = QStringLiteral("frmArticulos");
    d.titulo = TituloArticulos;
    // The table name has no accent while the caption does. The shared descripcion() builder takes
    // one text for both, so the members are filled here one by one.
    d.palabras = palabras(QStringLiteral("Articulos"), QStringLiteral("articulo "), false);
    // Replaces word 10, "Codigo": campo_codigo() reads it, and this table's key field is
    // "Referencia".
    d.palabras.last() = QStringLiteral("Referencia");
    d.mensaje_modificado = QStringLiteral("El artículo actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    // Words 3, 9 and 2 give "del nuevo articulo ", each bringing its own blank.
    d.pregunta_duplicar = QStringLiteral("Introduzca la referencia ") + d.palabra(3) + d.palabra(9) + d.palabra(2);
    d.nivel_modificar = 4;
    d.ayuda = 2005;
    d.paginas = {QStringLiteral("Datos &Generales"), QStringLiteral("&Varios"), QStringLiteral("&Estadísticas"),
                 QStringLiteral("&Acumulados"), QStringLiteral("&Documentos")};
    // Only the first two captions above hold record fields; the other three pages count as
    // statistics.
    d.paginas_registro = 2;
    d.documentos = {QStringLiteral("[Todos]"),
                    QString::fromLatin1(TipoTickets),
                    TipoPresupuestosVenta,
                    TipoFacturasProForma,
                    TipoPedidosClientes,
                    TipoAlbaranesVenta,
                    TipoFacturasVenta,
                    TipoPedidosProveedores,
                    TipoAlbaranesCompra,
                    TipoFacturasCompra};
    d.documentos_b = {TipoNotasVenta, TipoNotasCompra};
    // Page 0: suppliers, price with tax and notes; the store; the nine prices. Page 1: purchase
    // prices and margins; the characteristics.
    d.marcos = {{0, QString(), 0},
                {0, QStringLiteral("Almacén"), 0},
                {0, QStringLiteral("Precios de Venta"), 1},
                {1, QString(), 0},
                {1, QStringLiteral("Características"), 1}};
    d.imagen = QStringLiteral("ImagenArticulo");
    d.pagina_imagen = 1;
    d.columna_imagen = 1;
    d.lado_imagen = 130;
    d.tamano = QSize(860, 640);

    // A reference, so what is appended lands in the description. In en(page, frame, row, column)
    // the frame number counts within its page: en(0, 2, ...) is the third frame of page 0, the
    // sale prices. Reordering d.marcos would therefore move controls.
    QList<ControlFicha>& r = d.controles;
    ControlFicha referencia = texto(0, "Referencia", "Referencia:", 13, Posicion{});
    referencia.al_salir = AlSalir::Codigo;
    // The tax type must stay last in this chain, because r.last() below hangs its exit rule on it.
    r << referencia << texto(1, "Descripcion", "Descripción:", 40, Posicion{-1, 0, 0, 1})
      << busqueda(2, "Familia", "Familia:", 4, "Familias", "Familia", Posicion{-1, 0, 0, 2})
      << busqueda(3, "Tipo Impuesto", "T. Impuesto:", 2, "Tipos de Impuestos", "Tipo de Impuesto",
                  Posicion{-1, 0, 0, 3});
    // Leaving the tax type gives the price with tax its rate.
    r.last().regla_salida = [](FicheroMaestro& v, int) {
        // Box 15 is kept and box 60 follows the new rate. This runs after the fixed look-up of the
        // code.
        calcula_pvp_iva(v);
        return true;
    };
    // Suppliers 1 to 3 become boxes 4 to 6 on rows 0 to 2.
    for (int n = 1; n <= 3; ++n) {
        // These byte arrays live for one pass only, which is enough because the builder copies
        // them into QString.
        const QByteArray campoProveedor = "Proveedor " + QByteArray::number(n);
        const QByteArray etiqueta = campoProveedor + ':';
        ControlFicha p = busqueda(3 + n, campoProveedor.constData(), etiqueta.constData(), 6, "Proveedores", "Proveedor",
                                  fila_entera(0, 0, n - 1));
        // Suppliers show their "Razon Social"; the default would be "Nombre".
        p.campo_nombre = QStringLiteral("Razon Social");
        r << p;
    }
    // Box 47 follows the margins, which take 38 to 46. Box numbers identify fields; keyboard order
    // comes from the position in this list.
    r << texto(47, "Descripcion Corta", "Descripción Corta:", 25, fila_entera(0, 1, 0))
      << casilla("chkNoActualizar", "No Actualizar Stock", "No actualizar stock", en(0, 1, 6, 0))
      << texto(7, "Ubicacion", "Ubicación:", 40, fila_entera(0, 1, 1))
      << cantidad(8, "Stock", "Stock:", 14, en(0, 1, 2, 0)) << cantidad(9, "Stock Minimo", "Stock Mínimo:", 10, en(0, 1, 2, 1))
      << cantidad(10, "Stock Maximo", "Stock Máximo:", 14, en(0, 1, 3, 0))
      << cantidad(11, "Stock Optimo", "Stock Optimo:", 10, en(0, 1, 3, 1))
      << cantidad(12, "Minimo Vender", "Mínimo a Vender:", 10, en(0, 1, 4, 0))
      << cantidad(13, "Minimo Comprar", "Mínimo a Comprar:", 10, en(0, 1, 4, 1))
      << texto(14, "Referencia Proveedor", "Ref. Proveedor:", 13, en(0, 1, 5, 0))
      << casilla("chkNoAvisar", "No Avisar Stock", "No avisar stock bajo mínimo", en(0, 1, 6, 1))
      << casilla("chkPreguntarPrecio", "Preguntar Precio", "Preguntar Precio en Tickets", en(0, 1, 7, 0))
      << casilla("chkArticuloBascula", "Articulo Bascula", "Artículo de Báscula", en(0, 1, 7, 1))
      << casilla("chkModificarDescripcion", "Modificar Descripcion", "Permitir Modificar Descripción en Tickets",
                          fila_entera(0, 1, 8));
    ControlFicha pvp1 = moneda(15, "PVP 1", "Precio 1:", en(0, 2, 0, 0));
    // Overrides the form set by moneda, which would cut a price worked back from the total to the
    // currency's decimals.
    pvp1.forma = texto_pvp1;
    pvp1.regla_salida = [](FicheroMaestro& v, int i) {
        if (!v.texto(i).trimmed().isEmpty())
            v.pon_texto(i, texto_pvp1(QVariant(valor(v, i))));
        // Outside the test on purpose of the total: an emptied price reads as 0 and box 60 must
        // follow it too.
        calcula_pvp_iva(v);
        return true;
    };
    // The empty field name leaves this box unbound, so its content is always derived or typed and
    // the record keeps only "PVP 1".
    ControlFicha conIva = campo(CampoPvpIva, "", "PVP 1 IVA INCLUIDO:", ClaseCampo::Importe, 14, en(0, 0, 3, 0));
    conIva.conversion = true;
    conIva.al_salir = AlSalir::Nada;
    conIva.regla_salida = [](FicheroMaestro& v, int i) {
        // The order matters: the total is first rounded to the currency and the price is then
        // worked back from the rounded text, so both boxes agree.
        reformatea(v, i, int(vp().MonedaPrincipal));
        calcula_pvp_sin_iva(v);
        return true;
    };
    r << pvp1 << conIva;
    // Prices 2 to 9 become boxes 16 to 23 on rows 1 to 8 of the price frame, below price 1. They
    // have no counterpart with tax, so the plain rule of moneda is enough.
    for (int n = 2; n <= 9; ++n) {
        static QByteArray nombres[10], etiquetas[10];
        nombres[n] = "PVP " + QByteArray::number(n);
        etiquetas[n] = "Precio " + QByteArray::number(n) + ':';
        r << moneda(14 + n, nombres[n].constData(), etiquetas[n].constData(), en(0, 2, n - 1, 0));
    }
    r << campo(24, "Observaciones", "Observaciones:", ClaseCampo::Memo, 0, fila_entera(0, 0, 4));

    ControlFicha imagen = texto(25, "Archivo Imagen", "Archivo Imagen:", 100, fila_entera(1, 0, 13));
    imagen.al_salir = AlSalir::Imagen;
    ControlFicha oferta = busqueda(26, "Oferta", "Oferta:", 2, "Ofertas", "Oferta", fila_entera(1, 0, 12));
    // No offer (0) shows as an empty box.
    oferta.forma = [](const QVariant& v) {
        const QString t = formatea(v);
        return t == QLatin1String("0") ? QString() : t;
    };
    r << imagen << oferta << moneda(30, "Ultimo Precio Compra", "Ult. Pr. Compra:", fila_entera(1, 0, 0))
      << moneda(37, "Precio Medio Compra", "Pr. Medio Compra:", fila_entera(1, 0, 1));
    // The margins one under another, as the prices they give: two to a row, their long captions
    // made the page, beside the barcode and the characteristics, wider than a 1024 x 768 screen.
    for (int n = 1; n <= 9; ++n) {
        static QByteArray nombres[10], etiquetas[10];
        nombres[n] = "Beneficio PVP " + QByteArray::number(n);
        etiquetas[n] = "% Beneficio PVP " + QByteArray::number(n) + ':';
        // Margin 1 is box 38 on row 2, under the two purchase prices; margin 9 is box 46 on row
        // 10. The check box, offer and image file take rows 11 to 13.
        ControlFicha m = campo(37 + n, nombres[n].constData(), etiquetas[n].constData(), ClaseCampo::Numero, 7,
                               en(1, 0, 1 + n, 0));
        // These bounds bring up the up-down; no rango is set, so they add no range check on
        // leaving.
        m.minimo = 0;
        m.maximo = 9999;
        r << m;
    }
    ControlFicha compuesto = casilla("chkCompuesto", "Compuesto", "Comp&uesto", en(1, 0, 11, 0));
    // Also runs while a record is being shown, so the button follows each article and not just the
    // operator's clicks. The button is looked up by name and skipped when it is not found.
    compuesto.al_cambiar = [](FicheroMaestro& v) {
        if (auto* b = v.findChild<QAbstractButton*>(QStringLiteral("btnComposicion")))
            b->setEnabled(v.casilla(QStringLiteral("chkCompuesto"))->isChecked());
    };
    r << compuesto;
    r << campo(27, "Medida", "Medida:", ClaseCampo::Numero, 10, en(1, 1, 0, 0))
      << texto(28, "Unidad Medida", "U. Medida:", 15, en(1, 1, 1, 0))
      << campo(29, "Peso", "Peso:", ClaseCampo::Numero, 10, en(1, 1, 2, 0))
      << pequeno(32, "Tabla Descuento", "Tabla Dto. (0-9):", ClaseCampo::Entero, 0, 9, "0", en(1, 1, 3, 0));
    ControlFicha alta = campo(33, "Fecha Alta", "Fec. Alta:", ClaseCampo::Fecha, 10, en(1, 1, 4, 0));
    // A marker, not a text to show: a new record gets today's date in its place.
    alta.nuevo = NuevoHoy;
    r << alta << campo(34, "Fecha Caducidad", "Fec. Caducidad:", ClaseCampo::Fecha, 10, en(1, 1, 5, 0))
      << campo(35, "Dias Garantia", "Dias Garantía:", ClaseCampo::Largo, 9, en(1, 1, 6, 0))
      << campo(36, "Unidades Bulto", "Uds. por Bulto:", ClaseCampo::Largo, 9, en(1, 1, 7, 0));
    // Runs once the list is complete, and by reference so that the stored control changes. A new
    // article thus starts with tax type 1.
    for (ControlFicha& c : r)
        if (c.es_campo() && c.indice == 3)
            c.nuevo = QStringLiteral("1");

    // Box 60 has no field to be filled from, so it must be computed for every record shown.
    d.al_mostrar = muestra_importes;
    // Runs after the starting texts are in. The code 1 was put there by the program and not by
    // leaving the field, so the name beside it is fetched here; the literal 1 must match the
    // starting text of box 3.
    d.al_nuevo = [](FicheroMaestro& v) {
        if (QLabel* l = v.etiNombre(3))
            l->setText(descripcion_codigo(QStringLiteral("Tipos de Impuestos"), 1, QStringLiteral("Nombre"), false, true));
    };
    d.borra_hijas = borra_filas_articulo;
    // Document lines name the article by "Articulo", composites their components by
    // "Referencia"; its own sizes, components and barcodes go with it.
    d.referencias =
        referencias_ficha({QStringLiteral("Articulo"), QStringLiteral("Referencia")},
                          {QStringLiteral("Este artículo"), QStringLiteral("lo"), QStringLiteral("ese artículo")});
    return d;
}

}  // namespace tpv

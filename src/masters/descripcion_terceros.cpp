/*
 * Builds the descriptions of the customer and supplier windows as plain data, without opening a
 * window or reading a record. Each public function starts from comun, which fills in the wording,
 * pages and frames, then appends its controls to the description's own list through the shared
 * helpers. Every control carries its place (page, frame, row, column), so the helpers agree only
 * through the row numbers passed to them, and a field added on the first page means shifting the
 * rows below it. Control indices must stay unique within a window, though 14 and 17 stand for
 * different fields in the two windows.
 */
#include "masters/descripcion_terceros.h"

#include "masters/controles_ficha.h"
#include "masters/referencias_ficha.h"

#include "rules/documentos/tipos_documento.h"

namespace tpv {

using namespace controles;

namespace {

// Code and name above the pages.
void cabecera(QList<ControlFicha>& r)
{
    // The list takes a copy of the control, so what happens on leaving the box has to be set
    // before it is appended; the same holds for the controls adjusted in the helpers below.
    ControlFicha codigo = campo(0, "Codigo", "Código:", ClaseCampo::Largo, 6, Posicion{});
    codigo.al_salir = AlSalir::Codigo;
    r << codigo << texto(1, "Razon Social", "Razón Social:", 40, Posicion{-1, 0, 0, 1});
}

// The address of the party on the first page, from "Domicilio" to "Web" and "N.I.F:", from row
// `fila` on. The customers' page runs the fields on two to a row; the suppliers' keeps the fax on
// a row of its own, then "E-Mail:" beside "Web:", and leaves the place beside "N.I.F:" free.
void direccion(QList<ControlFicha>& r, int fila, bool faxAparte = false)
{
    // As a number, the flag shifts both rows and columns. With fila 1 and f 0, fax and e-mail
    // share row 5, web and N.I.F. row 6. With fila 2 and f 1, the fax is alone on row 6, e-mail
    // and web share row 7, and the N.I.F. opens row 8. The block thus takes six rows or seven.
    const int f = faxAparte ? 1 : 0;
    r << texto(3, "Domicilio", "Domicilio:", 40, fila_entera(0, 0, fila))
      << postal(4, "Codigo Postal", 6, en(0, 0, fila + 1, 0)) << texto(5, "Poblacion", "Población:", 40, en(0, 0, fila + 1, 1))
      << texto(6, "Provincia", "Provincia:", 25, en(0, 0, fila + 2, 0)) << texto(7, "Pais", "País:", 25, en(0, 0, fila + 2, 1))
      << texto(8, "Telefono 1", "Telefono 1:", 17, en(0, 0, fila + 3, 0))
      << texto(9, "Telefono 2", "Telefono 2:", 17, en(0, 0, fila + 3, 1))
      << texto(10, "Fax", "Fax:", 17, en(0, 0, fila + 4, 0));
    ControlFicha correo = texto(11, "E-Mail", "E-Mail:", 50, en(0, 0, fila + 4 + f, 1 - f));
    correo.apertura = Apertura::Correo;
    ControlFicha web = texto(12, "Web", "Web:", 50, en(0, 0, fila + 5, f));
    web.apertura = Apertura::Web;
    ControlFicha nif = texto(13, "NIF", "N.I.F:", 15, en(0, 0, fila + 5 + f, 1 - f));
    nif.al_salir = AlSalir::Nif;
    r << correo << web << nif;
}

// Picture and remarks, the end of the first page.
void imagen_observaciones(QList<ControlFicha>& r, int fila)
{
    // Uses two full rows, `fila` and the one after it, so the caller passes the first row left
    // free by its own fields.
    ControlFicha imagen = texto(18, "Archivo Imagen", "Archivo Imagen:", 100, fila_entera(0, 0, fila));
    imagen.al_salir = AlSalir::Imagen;
    r << imagen << campo(19, "Observaciones", "Observaciones:", ClaseCampo::Memo, 0, fila_entera(0, 0, fila + 1));
}

// The place is a parameter because the billing frame is laid out differently in each window: row
// 1, left, for customers and row 0, right, for suppliers.
ControlFicha descuento_pp(Posicion pos)
{
    return porcentaje(22, "Descuento PP", "Descuento P.P.", 6, pos);
}

// Each entry pairs the text shown with the letter that stands for it in the field, so a caption
// can be reworded freely, but changing a letter would no longer match the records already stored.
ControlFicha impuestos(Posicion pos)
{
    return lista("comImpuestos", "Impuestos", "Impuestos:",
                 {{QStringLiteral("Exento"), QStringLiteral("E")},
                  {QStringLiteral("Solo I.V.A."), QStringLiteral("I")},
                  {QStringLiteral("I.V.A. + R.E."), QStringLiteral("R")}},
                 1, -1, pos);
}

// The bank frame of the second page.
void banco(QList<ControlFicha>& r)
{
    // Fills rows 0 to 7 of the second frame of page 1. The postal code is given 31, the index of
    // the bank's province box, so the two must be renumbered together. The account is split into
    // four boxes of 4, 4, 2 and 10 characters, 20 in all, each tagged with its part.
    r << busqueda(24, "Forma de Pago", "Forma de Pago:", 2, "Formas de Pago", "Forma de Pago", fila_entera(1, 1, 0))
      << dia_mes(25, "Dia Pago 1", "Dia Pago 1:", en(1, 1, 1, 0))
      << dia_mes(26, "Dia Pago 2", "Dia Pago 2:", en(1, 1, 1, 1))
      << texto(27, "Banco", "Banco:", 40, fila_entera(1, 1, 2))
      << texto(28, "Domicilio Banco", "Domicilio:", 40, fila_entera(1, 1, 3))
      << postal(29, "Codigo Postal Banco", 31, en(1, 1, 4, 0))
      << texto(30, "Poblacion Banco", "Población:", 40, en(1, 1, 4, 1))
      << texto(31, "Provincia Banco", "Provincia:", 25, en(1, 1, 5, 0))
      << texto(32, "Pais Banco", "País:", 25, en(1, 1, 5, 1))
      << cuenta(33, "Entidad", "Entidad:", 4, ParteCuenta::Entidad, en(1, 1, 6, 0))
      << cuenta(34, "Sucursal", "Sucursal:", 4, ParteCuenta::Sucursal, en(1, 1, 6, 1))
      << cuenta(35, "DC", "D.C:", 2, ParteCuenta::DigitosControl, en(1, 1, 7, 0))
      << cuenta(36, "Cuenta", "Cuenta:", 10, ParteCuenta::Cuenta, en(1, 1, 7, 1));
}

// The third page: shipping address and the rest.
void varios(QList<ControlFicha>& r)
{
    // Shipping goes in frame 0 of page 2 and the rest in frame 1. Captions such as "Domicilio:"
    // repeat those of the other pages; the field name and the index tell the boxes apart.
    r << lista("comPortes", "Portes", "Portes:",
               {{QStringLiteral("Debidos"), QStringLiteral("D")}, {QStringLiteral("Pagados"), QStringLiteral("P")}}, 0,
               1, en(2, 0, 0, 0))
      << texto(37, "Domicilio Envio", "Domicilio:", 40, fila_entera(2, 0, 1))
      << postal(38, "Codigo Postal Envio", -1, en(2, 0, 2, 0))
      << texto(39, "Poblacion Envio", "Población:", 40, en(2, 0, 2, 1))
      << texto(40, "Provincia Envio", "Provincia:", 25, en(2, 0, 3, 0))
      << texto(41, "Pais Envio", "País:", 25, en(2, 0, 3, 1));
    ControlFicha antiguedad = campo(42, "Antiguedad", "Antigüedad:", ClaseCampo::Fecha, 10, en(2, 1, 0, 0));
    antiguedad.nuevo = NuevoHoy;
    ControlFicha riesgo = campo(43, "Riesgo", "Riesgo Máximo:", ClaseCampo::Importe, 14, en(2, 1, 0, 1));
    riesgo.conversion = true;
    r << antiguedad << riesgo << texto(44, "Aviso", "Mensaje Aviso:", 40, fila_entera(2, 1, 1));
}

// `sustantivo` must end in a blank, because it is joined directly to the words around it. The
// articles and adjectives here are masculine, so a feminine noun would read wrongly.
DescripcionFicha comun(const QString& nombre, const QString& titulo, const QString& sustantivo, const char* campoDocumentos)
{
    DescripcionFicha d;
    d.nombre = nombre;
    d.titulo = titulo;
    d.palabras = {titulo,           sustantivo,          QStringLiteral("del "),     QStringLiteral("un "),
                  QStringLiteral("el "), QStringLiteral("mostrado "), QStringLiteral("primer "), QStringLiteral("ultimo "),
                  QStringLiteral("nuevo "), QStringLiteral("Codigo")};
    // The noun's own blank separates it from "actual": "El " + "cliente " + "actual ha sufrido..."
    // gives "El cliente actual ha sufrido...".
    d.mensaje_modificado = QStringLiteral("El ") + sustantivo +
                           QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    // 0 is the index that cabecera gives to "Codigo".
    d.protegidos = {0};
    d.nivel_modificar = 4;
    d.referencias = referencias_ficha({QString::fromLatin1(campoDocumentos)}, texto_referencias(sustantivo, false));
    d.paginas = {QStringLiteral("Datos &Generales"), QStringLiteral("Datos &Comerciales"), QStringLiteral("&Varios"),
                 QStringLiteral("&Estadísticas"),    QStringLiteral("&Acumulados"),        QStringLiteral("&Documentos")};
    // The order matters: controls name a frame by its position among those of the same page, so on
    // page 1 "Facturación" is frame 0 and "Datos Bancarios" frame 1. Swapping two entries would
    // put the fields under the wrong title.
    d.marcos = {{0, QString()},
                {1, QStringLiteral("Facturación")},
                {1, QStringLiteral("Datos Bancarios")},
                {2, QStringLiteral("Datos de Envío")},
                {2, QStringLiteral("Varios")}};
    return d;
}

}  // namespace

DescripcionFicha descripcion_clientes()
{
    DescripcionFicha d = comun(QStringLiteral("frmClientes"), QStringLiteral("Clientes"), QStringLiteral("cliente "), "Cliente");
    d.ayuda = 2002;
    d.imagen = QStringLiteral("ImagenCliente");
    d.documentos = {QStringLiteral("[Todos]"),  QString::fromLatin1(TipoTickets), TipoPresupuestosVenta,
                    TipoFacturasProForma,       TipoPedidosClientes,              TipoAlbaranesVenta,
                    TipoFacturasVenta,          QStringLiteral("Recibos de Clientes")};
    d.documentos_b = {TipoNotasVenta, QStringLiteral("Cobros de Notas de Venta")};

    // A reference, so whatever the helpers append lands in the description that is returned.
    QList<ControlFicha>& r = d.controles;
    cabecera(r);
    r << texto(2, "Titular", "Titular:", 40, fila_entera(0, 0, 0));
    // "Titular" takes row 0, so the address runs from row 1 to row 6 and the zone starts at row 7.
    direccion(r, 1);
    // The lookup widths, 2 for the zone and 6 for the agent, match the code widths in the
    // descriptions of those two files; widening a code there means widening it here.
    r << busqueda(14, "Zona", "Zona:", 2, "Zonas", "Zona", en(0, 0, 7, 0))
      << texto(15, "Persona Contacto", "P. Contacto:", 40, en(0, 0, 7, 1))
      << texto(16, "Telefono Contacto", "Tel. Contacto:", 17, en(0, 0, 8, 0))
      << busqueda(17, "Representante", "Representante:", 6, "Representantes", "Representante", en(0, 0, 8, 1));
    imagen_observaciones(r, 9);
    // The limits 1 to 9 and 0 to 9 are repeated in the captions, so a change of range has to be
    // made in both places.
    r << pequeno(20, "Tarifa", "Tarifa (1-9):", ClaseCampo::EnteroUno, 1, 9, "1", en(1, 0, 0, 0))
      << pequeno(21, "Tabla Descuento", "Tabla Dto. (0-9):", ClaseCampo::Entero, 0, 9, "0", en(1, 0, 0, 1))
      << descuento_pp(en(1, 0, 1, 0)) << impuestos(en(1, 0, 1, 1))
      << pequeno(23, "Copias", "Copias Impresora (1-9):", ClaseCampo::EnteroUno, 1, 9, "1", en(1, 0, 2, 0));
    banco(r);
    varios(r);
    return d;
}

DescripcionFicha descripcion_proveedores()
{
    DescripcionFicha d =
        comun(QStringLiteral("frmProveedores"), QStringLiteral("Proveedores"), QStringLiteral("proveedor "), "Proveedor");
    d.ayuda = 2003;
    d.imagen = QStringLiteral("ImagenProveedor");
    d.documentos = {QStringLiteral("[Todos]"), TipoPedidosProveedores, TipoAlbaranesCompra, TipoFacturasCompra,
                    QStringLiteral("Pagos a Proveedores")};
    d.documentos_b = {TipoNotasCompra, QStringLiteral("Pagos de Notas de Compra")};

    QList<ControlFicha>& r = d.controles;
    cabecera(r);
    // One row more than the customers' page has above the address, which is why the address starts
    // at row 2 here.
    r << texto(17, "Tipo Proveedor", "Tipo Proveedor:", 40, fila_entera(0, 0, 0))
      << texto(2, "Titular", "Titular:", 40, fila_entera(0, 0, 1));
    // With the fax apart, the address ends on row 8 with the N.I.F. at the left; "Codigo Cliente"
    // below takes the free place at its right, in column 1 of that row.
    direccion(r, 2, true);
    r << texto(14, "Codigo Cliente", "Codigo de Cliente:", 12, en(0, 0, 8, 1))
      << texto(15, "Persona Contacto", "P. Contacto:", 40, en(0, 0, 9, 0))
      << texto(16, "Telefono Contacto", "Tel. Contacto:", 17, en(0, 0, 9, 1));
    imagen_observaciones(r, 10);
    // Without tariff and copies, the billing frame needs two rows instead of three, and indices 20
    // and 23 stay unused in this window.
    r << pequeno(21, "Tabla Descuento", "Tabla Dto. (0-9):", ClaseCampo::Entero, 0, 9, "0", en(1, 0, 0, 0))
      << descuento_pp(en(1, 0, 0, 1)) << impuestos(en(1, 0, 1, 0));
    banco(r);
    varios(r);
    return d;
}

}  // namespace tpv

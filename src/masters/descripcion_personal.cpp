#include "masters/descripcion_personal.h"

#include "masters/controles_ficha.h"
#include "masters/ficha_maestra.h"
#include "masters/formulario_ficha.h"
#include "masters/referencias_ficha.h"

#include "base/variables.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/tipos_documento.h"

namespace tpv {

using namespace controles;

namespace {

// Caption, words, pages and documents of the three windows. `femenino` gives the words of a
// feminine noun ("la caja", "una caja", "la primera caja"); `cita` is the field by which
// documents and other records name the record.
DescripcionFicha comun(const char* nombre, const char* titulo, const char* sustantivo, bool femenino, int ayuda,
                       const char* cita)
{
    DescripcionFicha d;
    d.nombre = QString::fromUtf8(nombre);
    d.titulo = QString::fromUtf8(titulo);
    const QString n = QString::fromUtf8(sustantivo);
    auto genero = [femenino](const char* m, const char* f) { return QString::fromUtf8(femenino ? f : m); };
    d.palabras = {d.titulo,
                  n,
                  genero("del ", "de la "),
                  genero("un ", "una "),
                  genero("el ", "la "),
                  genero("mostrado ", "mostrada "),
                  genero("primer ", "primera "),
                  genero("ultimo ", "ultima "),
                  genero("nuevo ", "nueva "),
                  QStringLiteral("Codigo")};
    d.mensaje_modificado = genero("El ", "La ") + n +
                           QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    d.protegidos = {0};
    d.referencias = referencias_ficha({QString::fromUtf8(cita)}, texto_referencias(n, femenino));
    d.ayuda = ayuda;
    d.paginas = {QStringLiteral("Datos &Generales"), QStringLiteral("&Estadísticas"), QStringLiteral("&Acumulados"),
                 QStringLiteral("&Documentos")};
    d.paginas_registro = 1;
    ControlFicha codigo = campo(0, "Codigo", "Código:", ClaseCampo::Largo, 6, Posicion{});
    codigo.al_salir = AlSalir::Codigo;
    d.controles << codigo << texto(1, "Nombre", "Nombre:", 40, Posicion{-1, 0, 0, 1});
    return d;
}

// The person's address on the left of the first page, rows 0 to 4, up to the e-mail address,
// which opens a new message on a double click.
void direccion(QList<ControlFicha>& r)
{
    ControlFicha correo = texto(11, "E-Mail", "E-Mail:", 50, en(0, 0, 4, 1));
    correo.apertura = Apertura::Correo;
    r << texto(3, "Domicilio", "Domicilio:", 40, fila_entera(0, 0, 0))
      << postal(4, "Codigo Postal", 6, en(0, 0, 1, 0)) << texto(5, "Poblacion", "Población:", 40, en(0, 0, 1, 1))
      << texto(6, "Provincia", "Provincia:", 25, en(0, 0, 2, 0)) << texto(7, "Pais", "País:", 25, en(0, 0, 2, 1))
      << texto(8, "Telefono 1", "Telefono 1:", 17, en(0, 0, 3, 0))
      << texto(9, "Telefono 2", "Telefono 2:", 17, en(0, 0, 3, 1))
      << texto(10, "Fax", "Fax:", 17, en(0, 0, 4, 0)) << correo;
}

ControlFicha nif(int indice, Posicion pos)
{
    ControlFicha c = texto(indice, "NIF", "N.I.F:", 15, pos);
    c.al_salir = AlSalir::Nif;
    return c;
}

ControlFicha antiguedad(int indice, Posicion pos)
{
    ControlFicha c = campo(indice, "Antiguedad", "Antigüedad:", ClaseCampo::Fecha, 10, pos);
    c.nuevo = NuevoHoy;
    return c;
}

ControlFicha imagen(const char* etiqueta, Posicion pos)
{
    ControlFicha c = texto(18, "Archivo Imagen", etiqueta, 100, pos);
    c.al_salir = AlSalir::Imagen;
    return c;
}

// The bank frame on the right of the first page, from box `primero` on: name, address, postal
// code and town, with `provincia` also the bank's province and country, then the account.
void banco(QList<ControlFicha>& r, int primero, bool provincia)
{
    const int i = primero;
    r << texto(i, "Banco", "Banco:", 40, fila_entera(0, 1, 0))
      << texto(i + 1, "Domicilio Banco", "Domicilio:", 40, fila_entera(0, 1, 1))
      << postal(i + 2, "Codigo Postal Banco", provincia ? i + 4 : -1, en(0, 1, 2, 0))
      << texto(i + 3, "Poblacion Banco", "Población:", 40, en(0, 1, 2, 1));
    int f = 3;
    int k = i + 4;
    if (provincia) {
        r << texto(k, "Provincia Banco", "Provincia:", 25, en(0, 1, 3, 0))
          << texto(k + 1, "Pais Banco", "País:", 25, en(0, 1, 3, 1));
        k += 2;
        ++f;
    }
    r << cuenta(k, "Entidad", "Entidad:", 4, ParteCuenta::Entidad, en(0, 1, f, 0))
      << cuenta(k + 1, "Sucursal", "Sucursal:", 4, ParteCuenta::Sucursal, en(0, 1, f, 1))
      << cuenta(k + 2, "DC", "D.C:", 2, ParteCuenta::DigitosControl, en(0, 1, f + 1, 0))
      << cuenta(k + 3, "Cuenta", "Cuenta:", 10, ParteCuenta::Cuenta, en(0, 1, f + 1, 1));
}

// The person's two frames and picture: the address and the rest on the left, the bank on the
// right with the picture below it.
void persona(DescripcionFicha& d, const char* imagen)
{
    d.marcos = {{0, QString(), 0}, {0, QStringLiteral("Datos Bancarios"), 1}};
    d.imagen = QString::fromUtf8(imagen);
    d.columna_imagen = 1;
    d.lado_imagen = 150;
}

ControlFicha observaciones(int indice, Posicion pos)
{
    return campo(indice, "Observaciones", "Observaciones:", ClaseCampo::Memo, 0, pos);
}

}  // namespace

DescripcionFicha descripcion_representantes()
{
    DescripcionFicha d = comun("frmRepresentantes", "Representantes", "representante ", false, 2004, "Representante");
    persona(d, "ImagenRepresentante");
    d.documentos = {QStringLiteral("[Todos]"), TipoFacturasVenta, QStringLiteral("Pagos a Representantes")};
    d.documentos_b = {TipoNotasVenta};

    QList<ControlFicha>& r = d.controles;
    direccion(r);
    // A stored base that is neither entry shows no choice and is written back as it was.
    r << nif(13, en(0, 0, 5, 0)) << campo(14, "Comision", "% Comisión:", ClaseCampo::Numero, 6, en(0, 0, 5, 1))
      << lista("comAplicar", "Aplicar Comision", "Aplicar comisión a:",
               {{QStringLiteral("Total"), QStringLiteral("Total")},
                {QStringLiteral("Base Imponible"), QStringLiteral("Base Imponible")}},
               0, -1, en(0, 0, 6, 0))
      << antiguedad(15, en(0, 0, 6, 1)) << imagen("Arch. Imagen:", fila_entera(0, 0, 7));
    banco(r, 20, false);
    r << observaciones(19, fila_entera(0, 0, 8));
    return d;
}

DescripcionFicha descripcion_dependientes()
{
    DescripcionFicha d = comun("frmDependientes", "Dependientes", "dependiente ", false, 3002, "Dependiente");
    persona(d, "ImagenDependiente");
    d.documentos = {QStringLiteral("[Todos]"), QString::fromLatin1(TipoTickets), QStringLiteral("Pagos a Dependientes")};

    QList<ControlFicha>& r = d.controles;
    direccion(r);
    // The hourly rate is shown in the general number form, not with the currency's decimals,
    // and in the other currency beside it as it is typed.
    ControlFicha precio = campo(16, "Precio Hora", "Pr. Hora:", ClaseCampo::Numero, 14, fila_entera(0, 0, 6));
    precio.conversion = true;
    r << nif(12, en(0, 0, 5, 0)) << antiguedad(13, en(0, 0, 5, 1)) << imagen("Archivo Imagen:", fila_entera(0, 0, 8))
      << precio << texto(17, "Afiliacion", "N. Afiliación:", 15, en(0, 0, 7, 0))
      << texto(15, "Registro", "Registro:", 25, en(0, 0, 7, 1));
    banco(r, 20, true);
    r << observaciones(19, fila_entera(0, 0, 9));
    return d;
}

DescripcionFicha descripcion_cajas()
{
    DescripcionFicha d = comun("frmCajas", "Cajas", "caja ", true, 6001, "Caja");
    d.marcos = {{0, QString(), 0}};
    d.documentos = {QStringLiteral("[Todos]"),
                    QString::fromLatin1(TipoTickets),
                    QStringLiteral("Recibos de Clientes"),
                    QStringLiteral("Ingresos"),
                    QStringLiteral("Pagos a Proveedores"),
                    QStringLiteral("Pagos a Representantes"),
                    QStringLiteral("Pagos a Dependientes"),
                    QStringLiteral("Gastos")};
    d.documentos_b = {QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Pagos de Notas de Compra")};
    d.tamano = QSize(640, 440);

    // The opening balance is money in the main currency: shown and put into that currency's
    // form when left (with its cents, a whole amount too), and shown in the other currency as it
    // is typed. The till opening writes it too, so a save writes it only when it was changed here.
    ControlFicha saldo = campo(4, "Saldo Inicial", "Saldo Inicial:", ClaseCampo::Importe, 14, en(0, 0, 0, 0));
    saldo.conversion = true;
    saldo.solo_cambiado = true;
    saldo.forma = [](const QVariant& v) {
        return formatea(QVariant(v.isNull() ? 0.0 : v.toDouble()), int(vp().MonedaPrincipal));
    };
    saldo.al_salir = AlSalir::Nada;
    saldo.regla_salida = [](FicheroMaestro& v, int indice) {
        const QString t = v.texto(indice);
        if (!t.isEmpty())
            v.pon_texto(indice, formatea(QVariant(lee_numero(t)), int(vp().MonedaPrincipal)));
        return true;
    };
    d.controles << saldo << texto(2, "Ubicacion", "Ubicación:", 40, fila_entera(0, 0, 1))
                << observaciones(3, fila_entera(0, 0, 2));
    return d;
}

}  // namespace tpv

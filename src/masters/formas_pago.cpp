/*
 * Describes the payment-method window and keeps its twelve pairs of days and percentage in step
 * with the number of instalments. `habilita_pagos` does that work, called when a record is shown,
 * when the number is left and just before the checks of a save. `comprueba_forma` then accepts or
 * rejects what is on screen. The box numbers are computed from the instalment, so the functions
 * here share one numbering.
 */
#include "masters/formas_pago.h"

#include "masters/controles_ficha.h"
#include "masters/referencias_ficha.h"
#include "masters/relacionados.h"
#include "shell/formularios.h"

#include "rules/numeros/conversiones.h"
#include "rules/tesoreria/plazos.h"

#include <QLabel>

namespace tpv {

using namespace controles;

namespace {

constexpr int CampoPagos = 1;
constexpr int CampoNombre = 2;

// Boxes 0 to 2 are the code, the number and the name, so the pairs start at 3. Instalment 1 has
// boxes 3 and 4, and instalment 12 has 25 and 26.
int campo_dias(int k)
{
    return 2 * k + 1;
}

int campo_porcentaje(int k)
{
    return 2 * k + 2;
}

// The names count from 0 while instalments count from 1: instalment 1 has "Label23_0" and
// instalment 12 "Label23_11".
QString nombre_label23(int k)
{
    return QStringLiteral("Label23_%1").arg(k - 1);
}

// The instalments up to the number typed in "Num. Pagos:" open, the others emptied, as leaving
// that field does; an empty number changes nothing.
void sigue_numero_pagos(FicheroMaestro& v)
{
    if (!v.texto(CampoPagos).isEmpty())
        habilita_pagos(v, a_entero(v.texto(CampoPagos)));
}

// The first failure found is the one reported, together with the box it concerns.
std::optional<Rechazo> comprueba_forma(const FicheroMaestro& v)
{
    if (v.texto(CampoNombre).isEmpty())
        return Rechazo{texto_campo_obligatorio(v.etiCampo(CampoNombre)), CampoNombre};
    const int pagos = a_entero(v.texto(CampoPagos));
    // The limit is tested before the percentages because just twelve of them are collected for
    // `porcentajes_validos`.
    if (pagos > MaximoPagos)
        return Rechazo{QStringLiteral("El número de pagos no puede ser mayor de 12."), CampoPagos};
    std::vector<double> porcentajes;
    for (int k = 1; k <= MaximoPagos; ++k)
        porcentajes.push_back(lee_numero(v.texto(campo_porcentaje(k))));
    if (!porcentajes_validos(pagos, porcentajes))
        return Rechazo{QStringLiteral("Los porcentajes de los pagos han de sumar el 100%."), CampoPagos, true};
    return std::nullopt;
}

}  // namespace

DescripcionFicha descripcion_formas_pago()
{
    DescripcionFicha d = descripcion("frmFormasPago", TituloFormasPago, QStringLiteral("forma de pago "), true);
    d.protegidos = {0};
    d.referencias = referencias_ficha({QStringLiteral("Forma de Pago")}, texto_referencias(d.palabra(2), true));
    d.ayuda = 2007;
    d.paginas = {QStringLiteral("Datos &Generales"), QStringLiteral("&Clientes"), QStringLiteral("&Proveedores")};
    d.paginas_registro = 1;
    d.marcos = {{0, QString()}};
    d.indice_nombre = CampoNombre;
    d.tamano = QSize(640, 520);

    ControlFicha codigo = campo(0, "Codigo", "Código:", ClaseCampo::Largo, 2, Posicion{});
    codigo.al_salir = AlSalir::Codigo;
    ControlFicha pagos = campo(CampoPagos, "Numero Pagos", "Num. Pagos:", ClaseCampo::Entero, 2, Posicion{});
    pagos.regla_salida = [](FicheroMaestro& v, int) {
        sigue_numero_pagos(v);
        return true;
    };
    d.controles << codigo << pagos << texto(CampoNombre, "Nombre", "Nombre:", 40, Posicion{});
    for (int k = 1; k <= MaximoPagos; ++k) {
        // The names are kept in local arrays because `campo` is given character pointers. The
        // captions with the colon are temporaries that last until the end of each statement.
        const QByteArray n = QByteArray::number(k);
        const QByteArray dias = "Dias Pago " + n, porcentaje = "Porcentaje Pago " + n;
        // Each instalment takes one row, `k - 1`, with the days in the first column and the
        // percentage in the second.
        ControlFicha cd = campo(campo_dias(k), dias.constData(), (dias + ":").constData(), ClaseCampo::Entero, 3,
                                en(0, 0, k - 1, 0));
        cd.derecha = true;
        ControlFicha cp = campo(campo_porcentaje(k), porcentaje.constData(), (porcentaje + ":").constData(),
                                ClaseCampo::Numero, 6, en(0, 0, k - 1, 1));
        cp.sufijo = QStringLiteral("%");
        // Left, a percentage shows the decimals of discounts ("50,00").
        cp.al_salir = AlSalir::Nada;
        cp.regla_salida = [](FicheroMaestro& v, int indice) {
            const QString t = v.texto(indice);
            if (!t.isEmpty())
                v.pon_texto(indice, formatea(QVariant(a_simple(t)), int(TipoFormato::Descuento)));
            return true;
        };
        d.controles << cd << cp;
    }

    // The percent labels get their names here, found by their text inside the cell of each box.
    // Until this has run, `etiqueta_porcentaje` finds nothing and `habilita_pagos` skips the
    // label.
    d.al_iniciar = [](FicheroMaestro& v) {
        for (int k = 1; k <= MaximoPagos; ++k) {
            QWidget* celda = v.bdCampo(campo_porcentaje(k))->parentWidget();
            for (QLabel* l : celda->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (l->text() == QLatin1String("%"))
                    l->setObjectName(nombre_label23(k));
        }
    };
    // Unlike `sigue_numero_pagos`, this also acts when the number is blank, so the boxes do not
    // keep the state of the record shown before.
    d.al_mostrar = [](FicheroMaestro& v) {
        habilita_pagos(v, a_entero(v.texto(CampoPagos)));
    };
    // A save with the focus still in "Num. Pagos:" stores no instalment the method no longer has.
    d.al_comprobar = sigue_numero_pagos;
    // This check sees the window as const and changes nothing; emptying the surplus instalments is
    // left to the step set just above.
    d.antes_de_guardar = comprueba_forma;
    return d;
}

frmFormasPago::frmFormasPago(QWidget* padre) : FicheroMaestro(descripcion_formas_pago(), padre)
{
    // The print titles carry the method's name, from box 2.
    anade_relacionados(*this, 1, relacionados_clientes(QStringLiteral("Forma de Pago"),
                                                       QStringLiteral("Clientes de la Forma de Pago: "), 2));
    // Pages 1 and 2 are free for these lists because `paginas_registro` gives the record page 0
    // alone.
    anade_relacionados(*this, 2, relacionados_proveedores(QStringLiteral("Forma de Pago"),
                                                          QStringLiteral("Proveedores de la Forma de Pago: "), 2));
}

QLabel* etiqueta_porcentaje(const FicheroMaestro& v, int k)
{
    return v.findChild<QLabel*>(nombre_label23(k));
}

// With `n` at 3, boxes 3 to 8 are enabled, and boxes 9 to 26 are emptied and disabled. With 0 or
// less all the instalments are emptied. The emptied text is not kept, so raising the number again
// opens blank boxes.
void habilita_pagos(FicheroMaestro& v, int n)
{
    for (int k = 1; k <= MaximoPagos; ++k) {
        const bool activo = k <= n;
        for (int indice : {campo_dias(k), campo_porcentaje(k)}) {
            if (!activo)
                v.pon_texto(indice, QString());
            v.bdCampo(indice)->setEnabled(activo);
            if (QLabel* l = v.etiCampo(indice))
                l->setEnabled(activo);
        }
        if (QLabel* l = etiqueta_porcentaje(v, k))
            l->setEnabled(activo);
    }
}

}  // namespace tpv

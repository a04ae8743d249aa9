/*
 * Describes the tax-type window as data for the master-record template and adds the two behaviours
 * that data alone cannot express. The description lists pages, fields and hooks; the template
 * receives it in the constructor and calls the hooks with the window itself. One hook renames the
 * rate captions from the settings, the other refuses a deletion while articles still use the code.
 * The page of related articles is attached afterwards, since it needs the constructed window.
 */
#include "masters/tipos_impuestos.h"

#include "masters/controles_ficha.h"
#include "masters/relacionados.h"

#include "base/ajustes.h"
#include "data/conexion.h"
#include "data/referencias.h"

#include <QLabel>

namespace tpv {

using namespace controles;

namespace {

// A rate caption from the settings: the default unless the setting names another tax.
void pon_etiqueta_tasa(FicheroMaestro& v, int indice, ClaveAjuste clave, const char* comun)
{
    // An empty setting, or one equal to the usual name, leaves the caption as described below, so
    // "IVA" keeps its "I.V.A:" while another name, say "IGIC", becomes "IGIC:". A field without a
    // label is passed over.
    const QString texto = lee_ajuste(clave);
    if (QLabel* l = v.etiCampo(indice); l && !texto.isEmpty() && texto != QLatin1String(comun))
        l->setText(texto + QLatin1Char(':'));
}

}  // namespace

int articulos_con_tipo_impuesto(const QVariant& codigo)
{
    // The articles alone: a document line keeps its own rate, not the type it came from.
    const Cita articulos{catalogo().tabla(QStringLiteral("Articulos")), QStringLiteral("Tipo Impuesto")};
    return static_cast<int>(cuenta_referencias(base_datos(), {articulos}, codigo).total());
}

DescripcionFicha descripcion_tipos_impuestos()
{
    DescripcionFicha d =
        descripcion("frmTiposImpuestos", TituloTiposImpuestos, QStringLiteral("tipo de impuesto "), false);
    d.protegidos = {1};
    d.ayuda = 2008;
    d.paginas = {QStringLiteral("Datos &Generales"), QStringLiteral("Artí&culos"), QStringLiteral("&Estadisticas"),
                 QStringLiteral("&Acumulados")};
    d.paginas_registro = 1;
    d.marcos = {{0, QString()}};
    d.tamano = QSize(560, 400);

    ControlFicha codigo = campo(0, "Codigo", "Código:", ClaseCampo::Largo, 2, Posicion{});
    codigo.al_salir = AlSalir::Codigo;
    ControlFicha iva = campo(2, "IVA", "I.V.A:", ClaseCampo::Numero, 6, en(0, 0, 0, 0));
    iva.sufijo = QStringLiteral("%");
    // The recargo keeps what was typed until the record is shown again.
    ControlFicha recargo = campo(3, "Recargo", "Recargo Equivalencia:", ClaseCampo::Numero, 6, en(0, 0, 1, 0));
    recargo.sufijo = QStringLiteral("%");
    recargo.al_salir = AlSalir::Nada;
    d.controles << codigo << texto(1, "Nombre", "Nombre:", 40, Posicion{-1, 0, 0, 1}) << iva << recargo
                << campo(4, "Observaciones", "Observaciones:", ClaseCampo::Memo, 0, fila_entera(0, 0, 2));

    d.al_iniciar = [](FicheroMaestro& v) {
        // The indices 2 and 3 are the numbers given to the two rate fields above and must change
        // together with them.
        pon_etiqueta_tasa(v, 2, ajuste::TextoImpuesto1, "IVA");
        pon_etiqueta_tasa(v, 3, ajuste::TextoImpuesto2, "RE");
    };
    // An empty result lets the deletion go ahead; a rejection carries the text to show, with
    // singular and plural worded apart.
    d.antes_de_eliminar = [](const FicheroMaestro& v, const QVariant& codigo) -> std::optional<Rechazo> {
        const int n = articulos_con_tipo_impuesto(codigo);
        if (n == 0)
            return std::nullopt;
        return Rechazo{QStringLiteral("Imposible eliminar ") + v.Palabras(5) + v.Palabras(2).trimmed() +
                       (n == 1 ? QStringLiteral(": lo usa 1 artículo.")
                               : QStringLiteral(": lo usan %1 artículos.").arg(n))};
    };
    return d;
}

frmTiposImpuestos::frmTiposImpuestos(QWidget* padre) : FicheroMaestro(descripcion_tipos_impuestos(), padre)
{
    // Page 1, counted from 0, is the "Artí&culos" page of the description, so the order of that
    // list matters here.
    anade_relacionados(*this, 1, relacionados_articulos(QStringLiteral("Tipo Impuesto"),
                                                        QStringLiteral("Artículos del Tipo de Impuesto: ")));
}

}  // namespace tpv

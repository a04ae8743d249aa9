#include "documents/reglas_lineas.h"

#include "base/ajustes.h"
#include "documents/lineas_ticket.h"
#include "documents/rejilla_lineas.h"
#include "shell/codigos.h"


namespace tpv {

QString ReglasLineas::referencia_articulo(const QString& texto)
{
    return tpv::referencia_articulo(texto);
}

void conecta_reglas_ticket(RejillaLineas* rejilla, ReglasLineas* reglas, const BanderasLinea* banderas)
{
    using Motivo = RejillaLineas::Motivo;
    QObject::connect(rejilla, &RejillaLineas::celda_dejada, rejilla,
                     [rejilla, reglas, banderas](int fila, int columna, const QString& texto, Motivo motivo) {
        switch (columna) {
        case columna_ticket::Articulo: {
            QString codigo = texto;
            if (ajuste_si(ajuste::UsarRefProveedor) && !codigo.isEmpty()) {
                codigo = reglas->referencia_articulo(codigo);
                if (motivo != Motivo::Escape)
                    rejilla->modelo()->pon_texto(fila, columna, codigo);
            }
            if (codigo.isEmpty() || motivo != Motivo::Intro || !reglas->carga_articulo(fila, codigo))
                return;
            reglas->calcula_totales();
            if (!(banderas && (banderas->pide_talla || banderas->preguntar_precio)))
                rejilla->nueva_linea(true);
            return;
        }
        case columna_ticket::Talla:
        case columna_ticket::Color:
            if (motivo != Motivo::Escape && !reglas->comprueba_talla_color(fila, columna, texto))
                rejilla->rechaza_celda();
            return;
        case columna_ticket::Cantidad:
            reglas->busca_stock(fila, texto);
            reglas->calcula_totales();
            return;
        case columna_ticket::Precio:
        case columna_ticket::Dto:
        case columna_ticket::Iva:
            reglas->calcula_totales();
            return;
        default:
            return;
        }
    });
    QObject::connect(rejilla, &RejillaLineas::lineas_cambiadas, rejilla, [reglas] { reglas->calcula_totales(); });
}

}  // namespace tpv

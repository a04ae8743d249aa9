#include "documents/cargador_lineas.h"

#include "documents/rejilla_lineas.h"

namespace tpv {

CargadorLineas::CargadorLineas(RejillaLineas* rejilla, ColumnasCargador columnas, PoliticaArticulo politica,
                               BanderasLinea* banderas, QObject* padre)
    : QObject(padre), rejilla_(rejilla), col_(columnas), politica_(std::move(politica)), banderas_(banderas)
{
}

bool CargadorLineas::carga_articulo(int, const QString&) { return false; }
void CargadorLineas::busca_stock(int, const QString&) {}
void CargadorLineas::elimina_linea(int) {}
QString CargadorLineas::texto_precio(double, int) { return {}; }
FormatoBalanza formato_balanza_ajustes() { return {}; }

}  // namespace tpv

#include "masters/descripcion_grupos.h"

#include "masters/controles_ficha.h"
#include "masters/referencias_ficha.h"

namespace tpv {

using namespace controles;

namespace {

// `tabla` the caption and table, `sustantivo` its noun with its blank, `cifras` the code's
// width, `pagina` the caption of the page of the group's members, `cita` the field by which the
// members (and anything else) name the group.
DescripcionFicha grupo(const char* nombre, const char* tabla, const char* sustantivo, int cifras, int ayuda,
                       const char* pagina, const char* cita)
{
    DescripcionFicha d = descripcion(nombre, QString::fromUtf8(tabla), QString::fromUtf8(sustantivo), true);
    d.protegidos = {0};
    d.referencias =
        referencias_ficha({QString::fromUtf8(cita)}, texto_referencias(QString::fromUtf8(sustantivo), true));
    d.ayuda = ayuda;
    d.paginas = {QStringLiteral("Datos &Generales"), QString::fromUtf8(pagina), QStringLiteral("&Estadisticas"),
                 QStringLiteral("&Acumulados")};
    // The record is the first page; the members' page and the statistics follow it.
    d.paginas_registro = 1;
    d.marcos = {{0, QString()}};
    d.tamano = QSize(640, 430);

    ControlFicha codigo = campo(0, "Codigo", "Código:", ClaseCampo::Largo, cifras, Posicion{});
    codigo.al_salir = AlSalir::Codigo;
    d.controles << codigo << texto(1, "Nombre", "Nombre:", 40, Posicion{-1, 0, 0, 1})
                << campo(3, "Observaciones", "Observaciones:", ClaseCampo::Memo, 0, fila_entera(0, 0, 0));
    return d;
}

}  // namespace

DescripcionFicha descripcion_familias()
{
    return grupo("frmFamilias", "Familias", "familia ", 4, 2005, "Artí&culos", "Familia");
}

DescripcionFicha descripcion_zonas()
{
    return grupo("frmZonas", "Zonas", "zona ", 2, 2009, "&Clientes", "Zona");
}

}  // namespace tpv

#pragma once
// The articles of the bulk maintenance of stock and prices: the listing read a page at a time in
// code order, and the save of what was changed, written only over articles nobody else changed
// since they were listed.

#include "rules/busqueda/consulta_busqueda.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace tpv {

struct ArticuloMantenimiento {
    QString referencia;
    QVariant descripcion, stock, pvp;  // as stored
    QVariant iva;                      // rate of the article's tax type; null when it has none
};

// The page query of a listing: the filter's values, then the last code read.
struct ListadoMantenimiento {
    QString sql;
    QVariantList valores;
    int filas_pagina = 0;
};

// The listing of the articles the request picks (its `modo` and fields; "Articulos" whatever its
// `tabla` says). Throws ErrorTPV for a field the catalogue lacks or a bound that does not suit
// its field.
ListadoMantenimiento listado_mantenimiento(QSqlDatabase db, const PeticionBusqueda& p, int filas_pagina);
// The next page of the listing: the articles after `despues` in code order ("" for the first).
std::vector<ArticuloMantenimiento> pagina_mantenimiento(QSqlDatabase db, const ListadoMantenimiento& l,
                                                        const QString& despues);

// A changed article: its values as they were listed, and the ones to store.
struct CambioMantenimiento {
    ArticuloMantenimiento leido;
    QVariant descripcion, stock, pvp;
};
struct ResultadoMantenimiento {
    int guardados = 0;
    QStringList desaparecidos;  // deleted since they were listed: not written
    QStringList alterados;      // changed by someone else: nothing at all was written
};
// Writes the changes in one transaction. With any article changed meanwhile nothing is written.
// Throws ErrorTPV on a database failure, with nothing written.
ResultadoMantenimiento guarda_mantenimiento(QSqlDatabase db, const std::vector<CambioMantenimiento>& cambios);

}  // namespace tpv

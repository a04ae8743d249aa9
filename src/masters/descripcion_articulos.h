#pragma once
// The description of the article window frmArticulos (caption "Artículos") over the table
// "Articulos": its fields and check boxes on the pages "Datos &Generales" and "&Varios", the
// three statistics pages (empty and off until the statistics come), the prices shown in the
// main currency with the other currency beside them, the first price with its tax included and
// back, level 4 guarding changes and deletions, and the article's sizes, components and extra
// barcodes deleted with it.

#include "masters/descripcion_ficha.h"

#include <QString>

namespace tpv {

class FicheroMaestro;

inline const QString TituloArticulos = QStringLiteral("Artículos");

// Box 60: "PVP 1" with the tax of the article's tax type, bound to no field.
inline constexpr int CampoPvpIva = 60;

DescripcionFicha descripcion_articulos();

// The tax rate ("IVA") of the tax type whose code the box holds; 0 when there is none.
double iva_de_tipo(const QString& codigo);
// Box 60 from box 15 ("PVP 1") and the tax type in box 3; and box 15 back from box 60.
void calcula_pvp_iva(FicheroMaestro& v);
void calcula_pvp_sin_iva(FicheroMaestro& v);

// Deletes the rows of the article `codigo` in the sizes, components and extra-barcodes tables.
void borra_filas_articulo(QSqlDatabase db, const QVariant& codigo);

}  // namespace tpv

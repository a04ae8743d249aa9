#pragma once
// A company with a few articles for the line-entry tests: tax types, offers, the discount table,
// extra barcodes and scale articles, in euros with two decimals for amounts, quantities and
// discounts. The offers are in force on `HoyPrueba` (a Wednesday) unless their name says
// otherwise.
//
//   "A1"   "Agua"       PVP 1..9 = 1..9; tax 1 (21 %); discount group 7; stock 5, minimum 2
//   "B2"   "Bollo"      PVP 1 10; tax 2 (16 %); offer 1: 3 for 2; stock 100
//   "C3"   "Cafe"       PVP 1 20; tax 1; offer 2: "Importe" 10 and "Descuento" 10 %, message
//   "D4"   "Dulce"      PVP 1 10; tax 1; offer 3: out of force (period ended the day before)
//   "E5"   "Especia"    PVP 1 4; tax 99 (does not exist)
//   "F6"   "Fruta"      PVP 1 2; tax 1; "Minimo Vender" 0,5; no stock warning
//   "23"   "Peso"       PVP 1 3; tax 1; an article a default scale identifier names
//   "31"   "Queso"      PVP 1 8; tax 1; "Articulo Bascula"
//   "P7"   "Pan"        PVP 1 1; tax 1; asks its price, may edit its description
// Extra barcodes: "8400000000017" -> "A1"; "777" -> "F6" and "C3" (shared); "A1" -> "B2"
// (an article's code that is another's barcode); "999" -> "ZZ" (no such article).
// Discount table: "C37" 5 (party group 3, article group 7), "C00" 2.

#include "support/empresa_prueba.h"

#include <QDate>

namespace tpv::prueba {

inline const QDate HoyPrueba = QDate(2005, 3, 2);  // a Wednesday

class EmpresaArticulos : public EmpresaAbierta {
protected:
    void SetUp() override;
    // Scale labels on: 13 digits, identifier "23", the article's code in digits 1-2 and the price
    // in digits 8-12 with two decimals ("2300000001500": article "23" at 1,50).
    static void etiquetas_balanza();
};

}  // namespace tpv::prueba

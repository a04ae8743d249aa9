#pragma once
// Generated company data: fills a company file with plausible data of realistic size, for the
// benchmarks of the set-based paths and for trying the program by hand.
//
// What is written, all of it consistent with what the windows read:
// - "Datos Empresa" (one row), tax types (IVA 21/10/4/0 with their recargo), payment methods
//   (cash, 30, 30-60, 30-60-90 days, direct debit), families, zones, offers, the discount
//   table (its one row), sales agents, shop assistants, tills;
// - suppliers and customers with Spanish-looking names, NIFs with their check letter (CIFs
//   with their check character for companies), postal codes of the province they name, phones
//   of that province, bank accounts with their check digits;
// - articles with nine prices that follow their margins over the last purchase price, sizes
//   and colours for the clothing and footwear families (the article's stock is the sum of its
//   sizes), EAN-13 barcodes with a valid check digit, composite articles;
// - tickets over the last two years (Monday to Saturday, shop hours, prices with tax, the
//   amount given at least the total for cash), and documents of every other type with lines;
// - receipts and payments of invoices and notes, one per instalment of the party's payment
//   method, adding up exactly to the document total (the last takes the difference);
// - income and expenses of the tills.
// The same seed and the same day give the same file.

#include "base/variables.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace tpv {

struct VolumenesGenerador {
    int articulos = 100000;
    int clientes = 10000;      // customers 1 and 2 are the cash and card customers of tickets
    int proveedores = 500;
    int representantes = 15;
    int dependientes = 12;
    int cajas = 4;
    int ofertas = 20;
    int tickets = 200000;
    int lineas_por_ticket_media = 5;
    int documentos_por_tipo = 3000;  // each of the ten document types besides tickets
    int lineas_por_documento_media = 5;
    int ingresos = 500;
    int gastos = 1000;
    unsigned semilla = 20240601;
    QDate hoy;                  // last day of the generated history; invalid: today
    bool sobrescribe = false;   // replace a company file that already holds data

    // Small volumes for quick tries: 2,000 articles, 300 customers, 3,000 tickets.
    static VolumenesGenerador pequenos();
};

// The decimals and principal currency written in the generated "Datos Empresa": the receipts and
// the kept document totals are computed with them.
OpcionesEmpresa opciones_generadas();

// Creates the company file from the catalogue when it does not exist and fills it. An
// existing file that holds data is refused unless `sobrescribe` is set, in which case it is
// replaced by a new one; a blank company (no rows but the template's discount row, print
// formats and updates) is completed to the catalogue and filled in place, keeping its print
// formats. Progress messages go to `progreso`. Throws ErrorTPV on failure; a
// file made by this call is removed again when the generation fails.
void genera_empresa(const QString& ruta, const VolumenesGenerador& volumenes = {},
                    const std::function<void(const QString&)>& progreso = {});

// The "genera" subcommand of the data tool: `genera <carpeta> [empresa] [--pequeno]
// [--sobrescribe] [--semilla=N]`. `argumentos` are the words after the subcommand's name (a
// leading "genera" is skipped too). The company is a number from 1 to 99 (default 1), the file
// "<carpeta>/NN.MDB"; the folder is made when missing. Prints progress, the time taken and the
// file size; returns 0 on success, 1 on failure and 2 for wrong arguments.
int orden_genera(const QStringList& argumentos);

}  // namespace tpv

#pragma once
// The documents tabs of the record windows (articles, customers, suppliers, sales agents, shop
// assistants, tills) as one engine over a descriptor per window: the kinds of rows the window
// lists (a document type's headers, a treasury table, or for an article the lines that carry it),
// its columns, its print title, and how each kind counts in the figure under the list.
//
// Rows come from the row form of the statistics sources (rules/informes/fuentes_estadistica.h), so that a
// documents tab and the statistics tab of one window take every amount from one definition: one
// ordered query per kind and company file (highest number first), every code and date bound. A
// fill keeps its rows compact, as numbers (`FilaDocumento`); texts are made when a view or the
// printer asks for a cell (`TablaDocumentos` is the list's source of rows).
//
// The figure of all rows and the figure of the selected rows follow one rule:
//  - with one kind chosen ("Suma:"), the plain sum of the rows' figures: a row's amount (an
//    article's line: its quantity; a customer's ticket: its total less what it collected);
//  - with "[Todos]" ("Saldo:", an article's "Cantidad:"), what the window's statistics balance
//    counts: each kind adds, subtracts or counts nothing, and a receipt or payment that is not
//    paid is listed but counts nothing.
// So selecting every row gives the figure of all rows. A fill alone shows, for its first row,
// that row's own figure (what it adds with its kind chosen alone), even when "[Todos]" counts it
// nothing or subtracts it; selecting a row counts it by the rule above.
//
// Amounts are in the principal currency (documents kept in the other one converted, a ticket
// line's price without tax); the other-currency figure is the figure converted at the other
// currency's decimals.

#include "rules/informes/columnas_listado.h"
#include "rules/informes/fuentes_estadistica.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tpv {

// The first entry of every documents combo: every kind of the window.
inline const QString EntradaTodos = QStringLiteral("[Todos]");
// The one row of a fill that found nothing.
inline const QString FilaNinguna = QStringLiteral("[Ninguno]");

// What a column of the documents list shows.
enum class DatoDocumento {
    Documento,   // the kind ("Facturas de Venta")
    Numero,      // the number, plain digits
    Fecha,       // the date (due date of receipts and payments), "dd-mm-yyyy"
    Tercero,     // an article's line: its party, "code - name" from the row's own company file
    Cantidad,    // an article's line: its quantity
    Precio,      // an article's line: its unit price without tax
    Porcentaje,  // an agent's document: its commission percentage
    Importe,     // the row's amount
    Entrega,     // a customer's ticket: what was handed over
    Total,       // an agent's document: its total (a payment: its amount)
    Empresa,     // the company file the row comes from
};

struct ColumnaDocumentos {
    QString titulo;
    int ancho = 1000;    // as `ColumnaListado::ancho`: one width on screen and on paper
    int ancho_dual = 0;  // the width while the company works in two currencies; 0: `ancho`
    bool derecha = false;
    DatoDocumento dato = DatoDocumento::Documento;
};

// One kind of row: a document type or a treasury table, where its rows come from and how they
// count.
struct ClaseDocumentos {
    QString nombre;             // as the window's combo lists it: the type or the table
    bool serie_b = false;       // offered only while serie B documents are on
    FuenteEstadistica fuente;   // every row of the record, paid or not
    int signo = 0;              // under "[Todos]": +1 adds the row's figure, -1 subtracts it, 0 none
    bool solo_pagados = false;  // under "[Todos]" a row counts only when paid
    bool resta_cobrado = false; // the row's figure is its total less what it collected
};

struct DescripcionDocumentos {
    QString ventana;         // "frmClientes"
    QString titulo;          // the print title before "code - name": "Documentos del Cliente: "
    bool cantidades = false; // the figures are quantities (an article's lines): no other currency
    QList<ColumnaDocumentos> columnas;  // "Empresa" is added after them when other files are read
    QList<ClaseDocumentos> clases;      // in the combo's order, after "[Todos]"
};

// The descriptor of window `ventana`; nullptr for a window without a documents tab.
const DescripcionDocumentos* descripcion_documentos(const QString& ventana);
QStringList ventanas_con_documentos();
// "[Todos]" and the kinds offered, in order (the serie B ones only with `serie_b`).
QStringList entradas_documentos(const DescripcionDocumentos& d, bool serie_b);
// The print title: the descriptor's words, the record's code, " - " and its name.
QString titulo_documentos(const DescripcionDocumentos& d, const QString& codigo, const QString& nombre);
// The captions of the figure of all rows and of the selected rows, for "[Todos]" or one kind.
QString rotulo_total(const DescripcionDocumentos& d, bool todos);
QString rotulo_seleccion(const DescripcionDocumentos& d, bool todos);
// The record's code as the kinds compare it (`codigo_fuente`).
QVariant codigo_documentos(const DescripcionDocumentos& d, const QString& codigo);

// One row, kept as numbers.
struct FilaDocumento {
    std::int32_t numero = 0;
    std::int32_t dia = 0;        // Julian day of its date; 0 none
    std::int32_t tercero = -1;   // an article's line: its party's text in the table; -1 none
    std::uint16_t empresa = 0;   // the file it was read from, among the fill's files
    std::uint8_t clase = 0;      // its kind, among the descriptor's
    bool pagado = false;         // a receipt or payment whose "Estado" is "Pagado"
    double importe = 0;          // its amount; an article's line: its quantity as shown
    double segundo = 0;          // "Entrega" of a customer's ticket, "Imp. Total" of an agent's
                                 // document, "Precio" of an article's line
    double cobrado = 0;          // a customer's ticket: what it collected
    double porcentaje = 0;       // an agent's document: its commission percentage
};

// A company file read by a fill.
struct EmpresaDocumentos {
    QString texto;        // the "Empresa" cell: "2 - Otra (02.MDB)"
    bool propia = true;   // the open company's own file
};

// The rows of one fill, and what is made of them: their texts per column, the values numbers and
// dates sort by, the figures. It is the list's source of rows, so a view holds no copy of them.
class TablaDocumentos : public OrigenFilas {
public:
    TablaDocumentos(const DescripcionDocumentos& d, bool todos, bool con_empresa);

    const DescripcionDocumentos& descripcion() const { return *d_; }
    bool todos() const { return todos_; }
    // The columns of the list: the descriptor's at their widths (two currencies or one) and
    // "Empresa" when other files were read.
    QList<ColumnaListado> columnas(bool dual) const;
    QList<DatoDocumento> datos() const;

    // ---- OrigenFilas: the rows, and "[Ninguno]" alone after a fill that found nothing
    int filas() const override;
    QString celda(int fila, int columna) const override;
    // The row's place in `registros()`; invalid for "[Ninguno]".
    QVariant clave(int fila) const override;
    QVariant valor_orden(int fila, int columna) const override;
    // The text of the widest value of a column of numbers (the largest, sign aside), to size the
    // column by; "" for a column of texts or an empty table.
    QString celda_mayor(int columna) const;

    const std::vector<FilaDocumento>& registros() const { return filas_; }
    bool ninguno() const { return ninguno_; }
    void pon_ninguno(bool si) { ninguno_ = si; }
    // The kind of a row, and its company.
    const ClaseDocumentos& clase(const FilaDocumento& f) const { return d_->clases.at(f.clase); }
    const EmpresaDocumentos& empresa(const FilaDocumento& f) const { return empresas_.at(f.empresa); }
    // The files read, in order.
    const QList<EmpresaDocumentos>& empresas() const { return empresas_; }

    // What row `i` of `registros()` adds to the figure (signed under "[Todos]").
    double cifra(std::size_t i) const;
    // The row's own figure, as its kind chosen alone counts it, whatever "[Todos]" makes of it:
    // what a fill shows for its first row.
    double cifra_propia(std::size_t i) const;
    // The figure of every row, kept as the rows came.
    double total() const { return total_; }
    // The figure of the rows at these places of `registros()` (invalid keys count nothing).
    double suma(const QList<QVariant>& claves) const;
    // A figure as shown: with the decimals of quantities or of the principal currency; and its
    // value in the other currency with that currency's decimals ("" for quantities).
    QString texto_cifra(double x) const;
    QString texto_otra_moneda(double x) const;

private:
    friend class CalculoDocumentos;
    QString texto_celda(const FilaDocumento& f, DatoDocumento dato) const;

    const DescripcionDocumentos* d_;
    bool todos_;
    bool conEmpresa_;
    bool ninguno_ = false;
    std::vector<FilaDocumento> filas_;
    QList<EmpresaDocumentos> empresas_;
    QStringList terceros_;  // party texts, each once per file and code
    double total_ = 0;
};

// One fill of a window's documents tab: the kinds of the combo's choice, read file by file.
class CalculoDocumentos {
public:
    // `entrada`: the combo's text ("[Todos]" or a kind); `serie_b`: whether the serie B kinds
    // are read under "[Todos]"; `con_empresa`: other files are read, the "Empresa" column shown.
    CalculoDocumentos(const DescripcionDocumentos& d, const QString& entrada, bool serie_b, bool con_empresa);

    // The kinds read in each file, in order (places in the descriptor).
    const QList<int>& clases() const { return clases_; }
    int consultas_por_fichero() const { return static_cast<int>(clases_.size()); }

    // Adds the rows of every kind read in file `esquema` ("" the connection's own), described by
    // `empresa`. `avance` is called after each kind; `cancelado` is asked before each. A failing
    // query throws; the rows added before it stay, and so does their figure.
    void suma_fichero(QSqlDatabase db, const FiltroEstadistica& filtro, const QString& esquema,
                      const EmpresaDocumentos& empresa, const std::function<void()>& avance = {},
                      const std::function<bool()>& cancelado = {});

    TablaDocumentos& tabla() { return *tabla_; }
    // The table, for the list to keep; the fill is over.
    std::shared_ptr<TablaDocumentos> toma() { return tabla_; }

private:
    const DescripcionDocumentos& d_;
    QList<int> clases_;
    std::shared_ptr<TablaDocumentos> tabla_;
};

}  // namespace tpv

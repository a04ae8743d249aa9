#pragma once
// A company file as an earlier version left it, written with plain SQL, and snapshots of a
// file's structure and rows to compare before and after a change.
//
// The earlier file lacks what later versions added: the fields "Texto Mensaje" and "Mensaje
// Oferta" of "Ofertas"; the price fields of "Articulos por Tallas"; "Articulo Bascula",
// "Modificar Descripcion", "Preguntar Precio" and the index "ART_ZRPRO" of "Articulos"; "Pedido
// Recibido" of the purchase invoices and delivery notes and "Pedido Servido" of the sales ones
// (with their indexes); "Longitud Descripcion" and "Pagina Predeterminada" of the print formats;
// the 75 discount fields beyond "C11" to "C55"; "Contraseña" and "Cliente Tarjeta" of "Datos
// Empresa"; "Forma de Pago" and "Aplazado" of the ticket headers; "Saldo Inicial" of the tills;
// and the tables "Articulos por Codigos de Barras" and "Actualizaciones". Its "NIF" fields are
// ten characters wide, and the party index of each document header holds the party alone,
// without the number. Every other table is as it is now.

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace tpv::prueba {

// The tables whose "NIF" the earlier version had narrower, with the place "NIF" holds.
struct PosicionNif {
    const char* tabla;
    int posicion;
};
inline constexpr PosicionNif TablasNif[] = {
    {"Representantes", 11}, {"Proveedores", 14}, {"Datos Empresa", 15}, {"Dependientes", 11}, {"Clientes", 13},
};

// Writes the earlier file at `ruta` (which must not exist), with a few rows in the tables the
// later versions changed: the company record, three customers (one without NIF), a supplier,
// an agent, a shop assistant, a till, two articles with a size, an offer, the discount row, a
// print format with two elements, a ticket and one header of each of the four changed
// document tables.
void crea_fichero_antiguo(const QString& ruta);

// A company file of the present form with a few rows: the company record, a family, a zone, a
// payment method and a tax type, customers and a supplier that name them, an article, a sales
// invoice whose kept total is 10,5 (two units at 5,25, no tax) and a deferred ticket.
void crea_fichero_actual(const QString& ruta);

// One form of company file that an earlier version of the program wrote, and how to write it at
// a path (which must not exist) with a few rows.
struct FormaAnterior {
    QString nombre;
    std::function<void(const QString&)> crea;
};
// Every form the program wrote before the present one, newest first: the present file taken back
// step by step through the history of its structure (without the deferred tickets' index, the
// indexes of the kept total, with the kept total's old default, without the kept total, with the
// indexes of tax types, families, zones and payment methods before they took the key), then the
// file before the structure upgrade (`crea_fichero_antiguo`) and that file with a widening of
// "NIF" cut off midway, in both ways.
QList<FormaAnterior> formas_anteriores();

// Plain SQL on a file (a private connection of the program's kind, for the text collation).
void ejecuta_sql(const QString& ruta, const QStringList& sentencias);

// Every row of every table, by table name, then rowid, then field (lower-case) -> value as stored.
using DatosFichero = QMap<QString, QMap<qint64, QVariantMap>>;
DatosFichero datos_fichero(QSqlDatabase db);
DatosFichero datos_fichero(const QString& ruta);

// The file's stored definitions (type, name and SQL of every table and index), in name order.
QStringList estructura_fichero(QSqlDatabase db);
QStringList estructura_fichero(const QString& ruta);

// Failures found comparing two snapshots: every field of every row of `antes` must read the
// same in `despues` (which may have more fields and more tables). Empty when nothing differs.
QStringList datos_perdidos(const DatosFichero& antes, const DatosFichero& despues);

}  // namespace tpv::prueba

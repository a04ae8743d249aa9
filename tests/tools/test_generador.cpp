// The data generator at small volumes: what it writes must be what the windows and the rules
// expect (counts, identifiers with their check characters, barcodes, references between
// tables, instalments that add up to the document totals) and the same for the same seed.

#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "tools/generador.h"
#include "data/valores.h"
#include "platform/errores.h"
#include "support/entorno.h"
#include "rules/numeros/redondeo.h"
#include "rules/documentos/totales.h"
#include "base/variables.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace tpv {
namespace {

// The fixed "today" that volumenes_prueba hands to the generator, so that the dates written do not
// depend on the day the tests run. The ticket test counts its two-year window back from this same
// value.
const QDate kHoy(2024, 6, 15);

// Every call with the same seed returns equal values. The tests rely on that: they call it again
// to learn what the shared file should hold, instead of keeping the structure used to generate it.
VolumenesGenerador volumenes_prueba(unsigned semilla = 7)
{
    VolumenesGenerador v;
    v.articulos = 800;
    v.clientes = 60;
    v.proveedores = 12;
    v.representantes = 3;
    v.dependientes = 3;
    v.cajas = 2;
    v.ofertas = 4;
    v.tickets = 150;
    // The mean also sets the range RowsAsAskedFor accepts: with 4, a ticket may have from 1 to 2 *
    // 4 - 1 = 7 lines.
    v.lineas_por_ticket_media = 4;
    v.documentos_por_tipo = 25;
    v.lineas_por_documento_media = 4;
    v.ingresos = 10;
    v.gastos = 12;
    v.semilla = semilla;
    v.hoy = kHoy;
    return v;
}

using Filas = std::vector<QVariantList>;

// Reads the whole result into memory, one QVariantList per row. Callers take the values by
// position, so f[0] is the first column of their SELECT, and changing the order of the columns
// means changing the indexes too. A query without rows gives an empty vector.
Filas filas(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q = ejecuta(db, sql);
    Filas r;
    while (q.next()) {
        QVariantList f;
        for (int i = 0; i < q.record().count(); ++i)
            f << q.value(i);
        r.push_back(f);
    }
    return r;
}

// The table name is quoted by nombre_sql, but `donde` goes into the statement as it comes, so it
// must already be valid SQL. Left empty, no WHERE is written and the whole table is counted.
long long cuenta(QSqlDatabase db, const QString& tabla, const QString& donde = {})
{
    return valor_unico(db, QStringLiteral("SELECT count(*) FROM %1%2")
                               .arg(nombre_sql(tabla), donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde))
        .toLongLong();
}

// Rounds to two decimals with the program's own redondea, so that the totals worked out here treat
// halves as the program does.
double centimos(double x)
{
    return redondea(x, 2);
}

// ---- independent checks of the identifiers ----

bool dni_valido(const QString& nif)
{
    // The letter is picked by the remainder of the eight digits divided by 23. For 12345678 the
    // remainder is 14, and the letter at index 14, counting from zero, is Z.
    static const QString letras = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
    if (nif.size() != 9)
        return false;
    bool ok = false;
    const qint64 n = nif.left(8).toLongLong(&ok);
    // `ok` comes first: when the eight characters are not a number, the result is false without
    // looking at the letter.
    return ok && nif.at(8) == letras.at(static_cast<qsizetype>(n % 23));
}

// Checks a leading letter, seven digits and a control character. With the digits 1234567, the odd
// positions give 2 + 6 + 1 + 5 = 14 and the even ones 2 + 4 + 6 = 12; the sum 26 leaves a control
// of 4, written as "4" or as "D".
bool cif_valido(const QString& cif)
{
    if (cif.size() != 9 || !QStringLiteral("ABCDEFGHJNPQRSUVW").contains(cif.at(0)))
        return false;
    int suma = 0;
    for (int i = 1; i <= 7; ++i) {
        if (!cif.at(i).isDigit())
            return false;
        const int d = cif.at(i).digitValue();
        if (i % 2 == 1) {  // odd positions are doubled and their digits added
            // Doubling a digit gives 18 at most, so tens plus units is the full sum of its digits:
            // 7 becomes 14 and adds 1 + 4 = 5.
            suma += (2 * d) / 10 + (2 * d) % 10;
        } else {
            suma += d;
        }
    }
    // The outer remainder turns 10 into 0 when the sum ends in 0. It also keeps the value between
    // 0 and 9, the valid indexes of the ten letters below.
    const int control = (10 - suma % 10) % 10;
    const QChar c = cif.at(8);
    // Either form of the control is accepted, whatever the first letter is.
    return c == QChar(u'0' + control) || c == QChar::fromLatin1("JABCDEFGHI"[control]);
}

// The weights 1 and 3 alternate from the left and the check digit is added with the rest, so a
// right code sums to a multiple of 10. 8400000000017 gives 8 + 12 + 3 + 7 = 30.
bool ean13_valido(const QString& codigo)
{
    if (codigo.size() != 13)
        return false;
    int suma = 0;
    for (int i = 0; i < 13; ++i) {
        if (!codigo.at(i).isDigit())
            return false;
        suma += codigo.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    }
    return suma % 10 == 0;
}

// One check digit of a Spanish bank account, from exactly ten digits: the loop reads ten places,
// so shorter text must be padded before the call. "0000012345" sums 10 + 18 + 21 + 12 + 30 = 91;
// 91 % 11 is 3, and 11 - 3 gives 8.
int digito_cuenta(const QString& diez)
{
    static const int pesos[] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += diez.at(i).digitValue() * pesos[i];
    // The subtraction gives 1 to 11. The two results that do not fit in one digit are replaced: 11
    // by 0 and 10 by 1.
    const int d = 11 - suma % 11;
    return d == 11 ? 0 : (d == 10 ? 1 : d);
}

// The file generated once for the whole suite.
class Generador : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite. The file must be generated
    // before the connection to it is opened, and all the TEST_F tests below then read that one
    // file.
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        ruta_ = QDir(dir_->path()).filePath(QStringLiteral("01.MDB"));
        // The list is static and outlives a run of the suite, so with --gtest_repeat it would
        // still hold the messages of the run before.
        mensajes_.clear();
        genera_empresa(ruta_, volumenes_prueba(), [](const QString& m) { mensajes_ << m; });
        con_ = std::make_unique<ConexionPrivada>(ruta_);
    }
    static void TearDownTestSuite()
    {
        // The connection goes first, because destroying the QTemporaryDir deletes the folder with
        // the database file in it.
        con_.reset();
        dir_.reset();
    }
    // Usable only between SetUpTestSuite and TearDownTestSuite: outside them con_ is null.
    static QSqlDatabase db() { return con_->db(); }

    // Static because GoogleTest builds a new fixture object for each test; ordinary members would
    // not carry the generated file from one test to the next.
    static std::unique_ptr<QTemporaryDir> dir_;
    static std::unique_ptr<ConexionPrivada> con_;
    static QString ruta_;
    static QStringList mensajes_;
};

std::unique_ptr<QTemporaryDir> Generador::dir_;
std::unique_ptr<ConexionPrivada> Generador::con_;
QString Generador::ruta_;
QStringList Generador::mensajes_;

// These names are the ends of table names: the tests put "Cabecera " or "Lineas " before them.
// Tickets are not in the list because they have volumes of their own, and the tests add them where
// needed.
const QStringList kTiposVenta = {"Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes",
                                 "Albaranes de Venta", "Facturas de Venta", "Notas de Venta"};
// Kept apart from the sales types because the headers of these documents name a "Proveedor", not a
// "Cliente".
const QStringList kTiposCompra = {"Pedidos a Proveedores", "Albaranes de Compra", "Facturas de Compra",
                                  "Notas de Compra"};

TEST_F(Generador, RowsAsAskedFor)
{
    const VolumenesGenerador v = volumenes_prueba();
    struct Caso {
        QString tabla;
        long long filas;
    };
    // Rows given as plain numbers are tables whose size does not depend on the volumes asked for;
    // the others must match the volumes exactly.
    std::vector<Caso> casos = {
        {"Datos Empresa", 1},       {"Tabla Descuentos", 1},       {"Tipos de Impuestos", 4},
        {"Formas de Pago", 6},      {"Clientes", v.clientes},      {"Proveedores", v.proveedores},
        {"Articulos", v.articulos}, {"Representantes", v.representantes}, {"Dependientes", v.dependientes},
        {"Cajas", v.cajas},         {"Ofertas", v.ofertas},        {"Zonas", 12},
        {"Cabecera Tickets de Venta", v.tickets}, {"Ingresos", v.ingresos}, {"Gastos", v.gastos},
    };
    for (const QString& t : kTiposVenta + kTiposCompra)
        casos.push_back({QStringLiteral("Cabecera ") + t, v.documentos_por_tipo});
    for (const Caso& c : casos)
        EXPECT_EQ(cuenta(db(), c.tabla), c.filas) << c.tabla.toStdString();
    EXPECT_GT(cuenta(db(), "Familias"), 10);

    // Lines: between one and twice the mean less one per header, about the mean on average.
    struct Lineas {
        QString tipo;
        int media;
    };
    std::vector<Lineas> lineas = {{"Tickets de Venta", v.lineas_por_ticket_media}};
    for (const QString& t : kTiposVenta + kTiposCompra)
        lineas.push_back({t, v.lineas_por_documento_media});
    for (const Lineas& l : lineas) {
        // The inner query counts the lines of each document and the outer one sums them up in a
        // single row. A header without lines does not show here; UniqueKeysAndReferencesThatExist
        // looks for those.
        const Filas f = filas(db(), QStringLiteral("SELECT min(n), max(n), avg(n) FROM (SELECT count(*) AS n FROM %1 "
                                                   "GROUP BY \"Numero\")")
                                        .arg(nombre_sql(QStringLiteral("Lineas ") + l.tipo)));
        ASSERT_EQ(f.size(), 1u);
        EXPECT_GE(f[0][0].toInt(), 1) << l.tipo.toStdString();
        EXPECT_LE(f[0][1].toInt(), 2 * l.media - 1) << l.tipo.toStdString();
        // With a mean of 4, the average over the documents of a type may lie between 3 and 5,
        // since the number of lines varies from one document to another.
        EXPECT_NEAR(f[0][2].toDouble(), l.media, 1.0) << l.tipo.toStdString();
    }
    EXPECT_GT(cuenta(db(), "Articulos por Tallas"), 0);
    EXPECT_GT(cuenta(db(), "Articulos por Codigos de Barras"), v.articulos / 2);
    EXPECT_GT(cuenta(db(), "Articulos Compuestos"), 0);
    // A lower bound only, one instalment per document on average.
    // InstalmentsAddUpToTheDocumentTotal checks the exact number for each document.
    for (const char* t : {"Recibos de Clientes", "Cobros de Notas de Venta", "Pagos a Proveedores", "Pagos de Notas de Compra"})
        EXPECT_GE(cuenta(db(), t), v.documentos_por_tipo) << t;
    // The generator must have reported its progress through the callback given in SetUpTestSuite.
    EXPECT_FALSE(mensajes_.isEmpty());
}

// Recomputes each check character with the functions above instead of calling the program's own,
// so an error in the generator's arithmetic cannot hide behind the same error here.
TEST_F(Generador, IdentifiersWithTheirCheckCharacters)
{
    struct Caso {
        const char* tabla;
        int vacios;  // rows allowed without NIF
    };
    const Caso casos[] = {{"Clientes", 2}, {"Proveedores", 0}, {"Representantes", 0}, {"Dependientes", 0}, {"Datos Empresa", 0}};
    for (const Caso& c : casos) {
        int vacios = 0;
        for (const QVariantList& f : filas(db(), QStringLiteral("SELECT \"NIF\" FROM %1").arg(nombre_sql(c.tabla)))) {
            const QString nif = f[0].toString();
            if (nif.isEmpty()) {
                ++vacios;
                continue;
            }
            EXPECT_TRUE(dni_valido(nif) || cif_valido(nif)) << c.tabla << " " << nif.toStdString();
        }
        // The number of blanks must match exactly, so one blank too many fails, and so does a
        // customer table where every row has a NIF.
        EXPECT_EQ(vacios, c.vacios) << c.tabla;
    }
    // Customers 1 and 2 are the cash and card customers the company record names.
    EXPECT_EQ(valor_unico(db(), "SELECT \"Cliente Tickets\" FROM \"Datos Empresa\"").toInt(), 1);
    EXPECT_EQ(valor_unico(db(), "SELECT \"Cliente Tarjeta\" FROM \"Datos Empresa\"").toInt(), 2);

    // Bank accounts: both check digits right, in the parties and in the instalments.
    int cuentas = 0;
    for (const char* t : {"Clientes", "Proveedores", "Representantes", "Dependientes", "Recibos de Clientes", "Pagos a Proveedores"}) {
        for (const QVariantList& f :
             filas(db(), QStringLiteral("SELECT \"Entidad\", \"Sucursal\", \"DC\", \"Cuenta\" FROM %1 WHERE \"Cuenta\" <> ''")
                             .arg(nombre_sql(t)))) {
            const QString entidad = f[0].toString(), sucursal = f[1].toString(), dc = f[2].toString(), cuenta = f[3].toString();
            // The lengths are asserted before the digits are computed, because digito_cuenta reads
            // ten positions without checking the size of its text.
            ASSERT_EQ(entidad.size(), 4);
            ASSERT_EQ(sucursal.size(), 4);
            ASSERT_EQ(cuenta.size(), 10);
            // The first digit covers bank and branch, eight digits that "00" pads to ten; the
            // second covers the ten digits of the account.
            EXPECT_EQ(dc, QString::number(digito_cuenta("00" + entidad + sucursal)) + QString::number(digito_cuenta(cuenta)))
                << t;
            ++cuentas;
        }
    }
    // Rows without an account are left out by the query, so this makes sure that enough accounts
    // were really checked.
    EXPECT_GT(cuentas, 20);

    // Postal codes of the province they name, in every address of the parties.
    const std::map<int, QString> provincias = {{3, "Alicante"},   {8, "Barcelona"}, {15, "A Coruña"}, {19, "Guadalajara"},
                                               {28, "Madrid"},    {29, "Málaga"},   {30, "Murcia"},   {41, "Sevilla"},
                                               {45, "Toledo"},    {46, "Valencia"}, {48, "Vizcaya"},  {50, "Zaragoza"}};
    // Each query must return the postal code first and the province second, the order in which the
    // loop reads them.
    const QStringList direcciones = {"SELECT \"Codigo Postal\", \"Provincia\" FROM \"Clientes\"",
                                     "SELECT \"Codigo Postal Envio\", \"Provincia Envio\" FROM \"Clientes\"",
                                     "SELECT \"Codigo Postal\", \"Provincia\" FROM \"Proveedores\"",
                                     "SELECT \"Codigo Postal\", \"Provincia\" FROM \"Representantes\"",
                                     "SELECT \"Codigo Postal\", \"Provincia\" FROM \"Dependientes\"",
                                     "SELECT \"Codigo Postal\", \"Provincia\" FROM \"Datos Empresa\""};
    for (const QString& sql : direcciones) {
        for (const QVariantList& f : filas(db(), sql)) {
            // As a number the code loses its leading zero, and dividing by 1000 leaves the
            // province: "08001" becomes 8001 and then 8, Barcelona; 28013 gives 28, Madrid.
            const int cp = f[0].toInt();
            ASSERT_TRUE(cp >= 1000 && cp <= 52999) << cp;
            const auto p = provincias.find(cp / 1000);
            // A province missing from the map fails here, so one added to the generator's
            // addresses needs its entry above. The assertion also guards the use of p->second
            // below.
            ASSERT_NE(p, provincias.end()) << cp;
            EXPECT_EQ(f[1].toString(), p->second) << sql.toStdString() << " " << cp;
        }
    }
}

// The codes must be distinct over the whole table, not just within one article, since a barcode
// read at the till has to lead to a single article.
TEST_F(Generador, Ean13BarcodesValidAndDistinct)
{
    QSet<QString> vistos;
    const Filas f = filas(db(), "SELECT \"Codigo Barras\" FROM \"Articulos por Codigos de Barras\"");
    for (const QVariantList& r : f) {
        const QString c = r[0].toString();
        EXPECT_TRUE(ean13_valido(c)) << c.toStdString();
        // 84 is the GS1 prefix of Spain.
        EXPECT_TRUE(c.startsWith(QLatin1String("84"))) << c.toStdString();
        EXPECT_FALSE(vistos.contains(c)) << c.toStdString();
        vistos.insert(c);
    }
}

TEST_F(Generador, UniqueKeysAndReferencesThatExist)
{
    // Keys: no two rows share the key of their table.
    for (const Tabla* t : catalogo().del_fichero({})) {
        // A table may have no key in the catalogue; there is nothing to check for it.
        const Indice* k = t->clave();
        if (!k)
            continue;
        QStringList campos;
        // A field name in a key can carry a leading "-", which is not part of the column's name
        // and must go before quoting.
        for (const QString& c : k->campos)
            campos << nombre_sql(c.startsWith('-') ? c.mid(1) : c);
        // Counts the groups of rows with equal key values, so 0 means no repeats. GROUP BY puts
        // nulls together, so two rows with the same null key also count as a repeat.
        const QString sql = QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 GROUP BY %2 HAVING count(*) > 1)")
                                .arg(nombre_sql(t->nombre), campos.join(QStringLiteral(", ")));
        EXPECT_EQ(valor_unico(db(), sql).toInt(), 0) << t->nombre.toStdString();
    }

    // Every reference names an existing row ("cero": 0 means none and is allowed).
    struct Referencia {
        // Each value of `campo` in `tabla` must be found in the column `clave` of `destino`.
        QString tabla, campo, destino, clave;
        bool cero;
    };
    std::vector<Referencia> refs = {
        {"Articulos", "Familia", "Familias", "Codigo", false},
        {"Articulos", "Tipo Impuesto", "Tipos de Impuestos", "Codigo", false},
        {"Articulos", "Proveedor 1", "Proveedores", "Codigo", false},
        {"Articulos", "Proveedor 2", "Proveedores", "Codigo", true},
        {"Articulos", "Oferta", "Ofertas", "Codigo", true},
        {"Articulos por Tallas", "Articulo", "Articulos", "Referencia", false},
        {"Articulos por Codigos de Barras", "Articulo", "Articulos", "Referencia", false},
        {"Articulos Compuestos", "Articulo", "Articulos", "Referencia", false},
        {"Articulos Compuestos", "Referencia", "Articulos", "Referencia", false},
        {"Clientes", "Zona", "Zonas", "Codigo", false},
        {"Clientes", "Representante", "Representantes", "Codigo", true},
        {"Clientes", "Forma de Pago", "Formas de Pago", "Codigo", false},
        {"Proveedores", "Forma de Pago", "Formas de Pago", "Codigo", false},
        {"Cabecera Tickets de Venta", "Cliente", "Clientes", "Codigo", false},
        {"Cabecera Tickets de Venta", "Caja", "Cajas", "Codigo", false},
        {"Cabecera Tickets de Venta", "Dependiente", "Dependientes", "Codigo", false},
        {"Recibos de Clientes", "Factura", "Cabecera Facturas de Venta", "Numero", false},
        {"Recibos de Clientes", "Cliente", "Clientes", "Codigo", false},
        {"Cobros de Notas de Venta", "Factura", "Cabecera Notas de Venta", "Numero", false},
        {"Pagos a Proveedores", "Factura", "Cabecera Facturas de Compra", "Numero", false},
        {"Pagos de Notas de Compra", "Factura", "Cabecera Notas de Compra", "Numero", false},
        {"Ingresos", "Caja", "Cajas", "Codigo", false},
        {"Gastos", "Caja", "Cajas", "Codigo", false},
    };
    for (const QString& t : kTiposVenta) {
        refs.push_back({"Cabecera " + t, "Cliente", "Clientes", "Codigo", false});
        refs.push_back({"Cabecera " + t, "Forma de Pago", "Formas de Pago", "Codigo", false});
        refs.push_back({"Cabecera " + t, "Representante", "Representantes", "Codigo", true});
    }
    for (const QString& t : kTiposCompra)
        refs.push_back({"Cabecera " + t, "Proveedor", "Proveedores", "Codigo", false});
    // Lines and headers are checked in both directions: a line must belong to a header, and a
    // header must have a line.
    for (const QString& t : QStringList{"Tickets de Venta"} + kTiposVenta + kTiposCompra) {
        refs.push_back({"Lineas " + t, "Articulo", "Articulos", "Referencia", false});
        refs.push_back({"Lineas " + t, "Numero", "Cabecera " + t, "Numero", false});
        refs.push_back({"Cabecera " + t, "Numero", "Lineas " + t, "Numero", false});  // no header without lines
    }
    for (const Referencia& r : refs) {
        // Counts the rows whose value is not in the target table. Where 0 is allowed, the
        // condition grows: for the representative of a customer it ends in AND h."Representante"
        // <> 0, so customers without one are not counted.
        const QString sql =
            QStringLiteral("SELECT count(*) FROM %1 AS h WHERE %2 NOT IN (SELECT %3 FROM %4)%5")
                .arg(nombre_sql(r.tabla), QStringLiteral("h.") + nombre_sql(r.campo), nombre_sql(r.clave),
                     nombre_sql(r.destino), r.cero ? QStringLiteral(" AND h.") + nombre_sql(r.campo) + " <> 0" : QString());
        EXPECT_EQ(valor_unico(db(), sql).toInt(), 0)
            << r.tabla.toStdString() << "." << r.campo.toStdString() << " -> " << r.destino.toStdString();
    }
    // A line's size and colour is one the article has.
    EXPECT_EQ(valor_unico(db(), "SELECT count(*) FROM \"Lineas Tickets de Venta\" AS l WHERE l.\"Talla\" <> '' AND NOT EXISTS "
                                "(SELECT 1 FROM \"Articulos por Tallas\" AS t WHERE t.\"Articulo\" = l.\"Articulo\" "
                                "AND t.\"Talla\" = l.\"Talla\" AND t.\"Color\" = l.\"Color\")")
                  .toInt(),
              0);
    // Composites are flagged, and only they have components.
    EXPECT_EQ(valor_unico(db(), "SELECT count(*) FROM \"Articulos\" WHERE \"Compuesto\" <> 0 AND \"Referencia\" NOT IN "
                                "(SELECT \"Articulo\" FROM \"Articulos Compuestos\")")
                  .toInt(),
              0);
    EXPECT_EQ(valor_unico(db(), "SELECT count(*) FROM \"Articulos Compuestos\" WHERE \"Articulo\" NOT IN "
                                "(SELECT \"Referencia\" FROM \"Articulos\" WHERE \"Compuesto\" <> 0)")
                  .toInt(),
              0);
}

// Totals of a document whose prices exclude tax: net of line and prompt-payment discounts,
// plus expenses and carriage, plus the IVA and RE of each rate on its base less its share of
// the prompt-payment amount (so the bases add up to the net).
double total_aparte(QSqlDatabase db, const QString& tipo, int numero)
{
    // `numero` must be that of an existing document: at(0) throws if the header is not found.
    const Filas cab = filas(db, QStringLiteral("SELECT \"Descuento PP\", \"Gastos\", \"Portes\" FROM %1 WHERE \"Numero\" = %2")
                                    .arg(nombre_sql("Cabecera " + tipo))
                                    .arg(numero));
    const double pp = cab.at(0)[0].toDouble(), gastos = cab.at(0)[1].toDouble(), portes = cab.at(0)[2].toDouble();
    double bruto = 0, dtos = 0;
    // The bases are gathered by rate because tax is worked out on the sum of the lines that share
    // a rate, not line by line. IVA and RE are kept apart, as one line can add to both.
    std::map<double, double> base_iva, base_re;
    for (const QVariantList& l :
         filas(db, QStringLiteral("SELECT \"Cantidad\", \"Precio\", \"Descuento\", \"IVA\", \"RE\" FROM %1 WHERE \"Numero\" = %2")
                       .arg(nombre_sql("Lineas " + tipo))
                       .arg(numero))) {
        const double importe = l[0].toDouble() * l[1].toDouble();
        const double dto = importe * l[2].toDouble() / 100;
        bruto += importe;
        dtos += dto;
        // A line with a zero rate still counts in the gross amount and the discounts; it just has
        // no base to tax.
        if (l[3].toDouble() != 0)
            base_iva[l[3].toDouble()] += importe - dto;
        if (l[4].toDouble() != 0)
            base_re[l[4].toDouble()] += importe - dto;
    }
    // With a gross of 100, a line discount of 10 and 2 % for prompt payment, this is 90 * 2 / 100
    // = 1.80 and `parte` is 0.02. The base drops from 90 to 88.20, IVA at 21 % is 18.52, and the
    // total is 106.72.
    const double importe_pp = centimos((bruto - dtos) * pp / 100);
    // The share comes from the rounded amount, not from the percentage, so that the bases go down
    // by exactly what was discounted. A document with a net of zero has no share, which avoids
    // dividing by zero.
    const double parte = bruto - dtos != 0 ? importe_pp / (bruto - dtos) : 0.0;
    double iva = 0, re = 0;
    for (const auto& [tipo_iva, base] : base_iva)
        iva += (base - base * parte) * tipo_iva / 100;
    for (const auto& [tipo_re, base] : base_re)
        re += (base - base * parte) * tipo_re / 100;
    // The order of rounding matters to the cent: first the net with expenses and carriage, then
    // the IVA of all rates together, then the RE, and last their sum.
    return centimos(centimos(bruto - dtos - importe_pp + centimos(gastos) + centimos(portes)) + centimos(iva) + centimos(re));
}

TEST_F(Generador, InstalmentsAddUpToTheDocumentTotal)
{
    // A document type, the table with its instalments, and the column naming the other party,
    // which has the same name in the header and in the instalments.
    struct Caso {
        const char* tipo;
        const char* plazos;
        const char* tercero;
    };
    const Caso casos[] = {{"Facturas de Venta", "Recibos de Clientes", "Cliente"},
                          {"Notas de Venta", "Cobros de Notas de Venta", "Cliente"},
                          {"Facturas de Compra", "Pagos a Proveedores", "Proveedor"},
                          {"Notas de Compra", "Pagos de Notas de Compra", "Proveedor"}};
    int varios_plazos = 0;
    for (const Caso& c : casos) {
        const QString tipo = QString::fromUtf8(c.tipo);
        const Filas docs = filas(db(), QStringLiteral("SELECT h.\"Numero\", h.\"Fecha\", h.%1, f.\"Numero Pagos\" FROM %2 AS h "
                                                      "JOIN \"Formas de Pago\" AS f ON f.\"Codigo\" = h.\"Forma de Pago\"")
                                           .arg(nombre_sql(c.tercero), nombre_sql("Cabecera " + tipo)));
        // The join drops a header whose payment method does not exist and repeats it if the
        // method's code is duplicated; either would change this count.
        ASSERT_EQ(docs.size(), static_cast<std::size_t>(volumenes_prueba().documentos_por_tipo)) << c.tipo;
        for (const QVariantList& d : docs) {
            const int numero = d[0].toInt();
            const Filas p = filas(db(), QStringLiteral("SELECT \"Orden\", \"Importe\", %1, \"Fecha Libramiento\", \"Vencimiento\", "
                                                       "\"Estado\" FROM %2 WHERE \"Factura\" = %3 ORDER BY \"Orden\"")
                                            .arg(nombre_sql(c.tercero), nombre_sql(c.plazos))
                                            .arg(numero));
            // The payment method says how many instalments there must be. They are read by
            // "Orden", so the loop can ask for 1, 2, 3 and so on without gaps.
            ASSERT_EQ(p.size(), static_cast<std::size_t>(d[3].toInt())) << c.tipo << " " << numero;
            double suma = 0;
            for (std::size_t k = 0; k < p.size(); ++k) {
                EXPECT_EQ(p[k][0].toInt(), static_cast<int>(k + 1));
                EXPECT_EQ(p[k][2].toInt(), d[2].toInt());
                // The dates are compared as text, so both tables must hold them in the same
                // format.
                EXPECT_EQ(p[k][3].toString(), d[1].toString());
                EXPECT_TRUE(QDate::fromString(p[k][4].toString(), Qt::ISODate).isValid());
                EXPECT_TRUE(p[k][5].toString() == "Pagado" || p[k][5].toString() == "Pendiente");
                suma += p[k][1].toDouble();
            }
            varios_plazos += p.size() > 1;
            // The sum is rounded to clear the tiny errors of adding decimals in binary; after that
            // it must match the total worked out from the header and lines, with no cent left over
            // from the split.
            EXPECT_DOUBLE_EQ(centimos(suma), total_aparte(db(), tipo, numero)) << c.tipo << " " << numero;
        }
    }
    // If every document had a single instalment, the sums would match without any splitting having
    // been tested.
    EXPECT_GT(varios_plazos, 0);
}

// Every total kept in a header is what the totals engine gives for that document, one by one
// and in one pass over the type.
TEST_F(Generador, EveryKeptTotalIsTheEngines)
{
    // Assigns only the OpcionesEmpresa part of vp(), leaving its other variables alone. It is done
    // before any total is computed, so the engine works with the options that belong to the
    // generated data.
    static_cast<OpcionesEmpresa&>(vp()) = opciones_generadas();
    for (const QString& tipo : tipos_documento()) {
        // Sorted by number, because the loop pairs each row with the entry at the same position in
        // totales_de_tipo; the check on `first` confirms that the two stay in step.
        const Filas guardados =
            filas(db(), QStringLiteral("SELECT \"Numero\", \"Total Documento\" FROM %1 ORDER BY \"Numero\"")
                            .arg(nombre_sql("Cabecera " + tipo)));
        // An empty type would go through the loop without checking anything.
        ASSERT_FALSE(guardados.empty()) << tipo.toStdString();
        const QList<QPair<std::int32_t, double>> juntos = totales_de_tipo(db(), tipo);
        ASSERT_EQ(juntos.size(), static_cast<qsizetype>(guardados.size())) << tipo.toStdString();
        for (std::size_t k = 0; k < guardados.size(); ++k) {
            const int numero = guardados[k][0].toInt();
            const double guardado = guardados[k][1].toDouble();
            EXPECT_FALSE(guardados[k][1].isNull()) << tipo.toStdString() << " " << numero;
            EXPECT_DOUBLE_EQ(guardado, total_documento(db(), tipo, numero)) << tipo.toStdString() << " " << numero;
            EXPECT_EQ(juntos[static_cast<qsizetype>(k)].first, numero);
            EXPECT_DOUBLE_EQ(juntos[static_cast<qsizetype>(k)].second, guardado) << tipo.toStdString() << " " << numero;
        }
    }
}

TEST_F(Generador, ConsistentArticlesAndTickets)
{
    // The stock of an article with sizes is the sum of its sizes.
    EXPECT_EQ(valor_unico(db(), "SELECT count(*) FROM \"Articulos\" AS a JOIN (SELECT \"Articulo\", sum(\"Cantidad\") AS s "
                                "FROM \"Articulos por Tallas\" GROUP BY \"Articulo\") AS t ON t.\"Articulo\" = a.\"Referencia\" "
                                "WHERE abs(a.\"Stock\" - t.s) > 0.001")
                  .toInt(),
              0);
    // Each price follows its margin over the last purchase price.
    for (const QVariantList& f : filas(db(), "SELECT \"Ultimo Precio Compra\", \"PVP 1\", \"Beneficio PVP 1\", \"PVP 9\", "
                                             "\"Beneficio PVP 9\" FROM \"Articulos\"")) {
        const double coste = f[0].toDouble();
        // A cost of 10 with a margin of 35 must give 13.50. The tolerance is just over half a
        // cent, to allow for rounding.
        EXPECT_NEAR(f[1].toDouble(), centimos(coste * (1 + f[2].toDouble() / 100)), 0.0051);
        EXPECT_NEAR(f[3].toDouble(), centimos(coste * (1 + f[4].toDouble() / 100)), 0.0051);
        EXPECT_LE(f[3].toDouble(), f[1].toDouble());
    }

    // Ticket lines carry the price with the IVA of the article's tax type, and no RE.
    EXPECT_EQ(valor_unico(db(), "SELECT count(*) FROM \"Lineas Tickets de Venta\" AS l "
                                "JOIN \"Articulos\" AS a ON a.\"Referencia\" = l.\"Articulo\" "
                                "JOIN \"Tipos de Impuestos\" AS t ON t.\"Codigo\" = a.\"Tipo Impuesto\" "
                                "WHERE l.\"IVA\" <> t.\"IVA\" OR l.\"RE\" <> 0 "
                                "OR abs(l.\"Precio\" - a.\"PVP 1\" * (1 + t.\"IVA\" / 100.0)) > 0.0051")
                  .toInt(),
              0);

    // The amount given covers the total for cash, equals it for cards; dates over the last two
    // years, never on a Sunday; the time alone in "Hora".
    const Filas t = filas(db(), "SELECT h.\"Numero\", h.\"Fecha\", h.\"Hora\", h.\"Forma de Pago\", h.\"Entrega\", "
                                "(SELECT sum(l.\"Cantidad\" * l.\"Precio\" * (1 - l.\"Descuento\" / 100.0)) "
                                " FROM \"Lineas Tickets de Venta\" AS l WHERE l.\"Numero\" = h.\"Numero\") "
                                "FROM \"Cabecera Tickets de Venta\" AS h ORDER BY h.\"Numero\"");
    QString anterior;
    for (const QVariantList& f : t) {
        const QDate fecha = QDate::fromString(f[1].toString(), Qt::ISODate);
        ASSERT_TRUE(fecha.isValid()) << f[1].toString().toStdString();
        // 729 days back plus the day itself make 730 days, so the first date allowed is
        // 2022-06-17.
        EXPECT_GE(fecha, kHoy.addDays(-729));
        EXPECT_LE(fecha, kHoy);
        EXPECT_NE(fecha.dayOfWeek(), 7);
        // Dates in ISO format sort as text in the order of time. Tickets of the same day are
        // equal, which is allowed.
        EXPECT_GE(f[1].toString(), anterior);  // numbers follow the dates
        anterior = f[1].toString();
        // 1899-12-30 is the zero date of Access, the one it gives to a value that holds only a
        // time.
        EXPECT_TRUE(f[2].toString().startsWith("1899-12-30T")) << f[2].toString().toStdString();
        const double total = centimos(f[5].toDouble());
        if (f[3].toString() == "Tarjeta") {
            EXPECT_DOUBLE_EQ(f[4].toDouble(), total);
        } else {
            // Cards were handled above, so cash is the only other way of paying a ticket may have.
            EXPECT_EQ(f[3].toString(), "Efectivo");
            EXPECT_GE(f[4].toDouble(), total - 0.001);
        }
    }
}

TEST_F(Generador, EachTextFitsItsField)
{
    for (const Tabla* t : catalogo().del_fichero({})) {
        for (const Campo& c : t->campos) {
            // Only text fields with a declared size have a limit to check.
            if (c.tipo != TipoCampo::Texto || c.tamano <= 0)
                continue;
            // One query finds the longest value of the field. length() counts characters, not
            // bytes, so "Málaga" counts 6 despite its accent. In an empty table max() is null, and
            // coalesce turns it into 0.
            const int largo = valor_unico(db(), QStringLiteral("SELECT coalesce(max(length(%1)), 0) FROM %2")
                                                    .arg(nombre_sql(c.nombre), nombre_sql(t->nombre)))
                                  .toInt();
            EXPECT_LE(largo, c.tamano) << t->nombre.toStdString() << "." << c.nombre.toStdString();
        }
    }
}

// Every row of every table, in order, as one digest.
QByteArray huella(const QString& ruta)
{
    // The function opens a connection of its own and drops it on returning, so a caller can
    // generate the file again afterwards.
    ConexionPrivada con(ruta);
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const Tabla* t : catalogo().del_fichero({})) {
        h.addData(t->nombre.toUtf8());
        // In rowid order, so the same rows inserted in a different order give a different digest.
        for (const QVariantList& f : filas(con.db(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(nombre_sql(t->nombre)))) {
            // Each value ends in a separator, so "ab" and "c" do not hash like "a" and "bc", and a
            // null has a mark of its own that tells it from an empty text.
            for (const QVariant& v : f)
                h.addData((v.isNull() ? QStringLiteral("<nulo>") : v.toString()).toUtf8() + '\x1f');
            h.addData("\n");
        }
    }
    return h.result();
}

TEST(GeneradorSemilla, TheSameSeedGivesTheSameData)
{
    QTemporaryDir dir1, dir2, dir3;
    // The three files share a name but not a folder: the company number is taken from the name and
    // stored in the data, so different names would give different digests even with the same seed.
    const QString a = dir1.filePath("02.MDB"), b = dir2.filePath("02.MDB"), c = dir3.filePath("02.MDB");
    genera_empresa(a, volumenes_prueba(11));
    genera_empresa(b, volumenes_prueba(11));
    genera_empresa(c, volumenes_prueba(12));
    const QByteArray ha = huella(a);
    EXPECT_EQ(ha, huella(b));
    // Without this, a generator that ignored the seed would pass.
    EXPECT_NE(ha, huella(c));
    // The company number comes from the file name.
    ConexionPrivada con(b);
    EXPECT_EQ(valor_unico(con.db(), "SELECT \"Codigo\" FROM \"Datos Empresa\"").toInt(), 2);
}

TEST(GeneradorSemilla, AFileWithDataIsOverwrittenOnlyWhenAsked)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("05.MDB");
    VolumenesGenerador v = volumenes_prueba();
    v.tickets = 10;
    genera_empresa(ruta, v);
    const QByteArray antes = huella(ruta);

    VolumenesGenerador otra = v;
    // Another seed makes the new data differ, so the digest shows whether the file was written
    // again.
    otra.semilla = 99;
    try {
        genera_empresa(ruta, otra);
        // Reached only if genera_empresa did not throw. FAIL returns from the test, so nothing
        // after it runs.
        FAIL() << "se esperaba un error";
    } catch (const ErrorTPV& e) {
        EXPECT_TRUE(e.descripcion().contains("--sobrescribe")) << e.descripcion().toStdString();
    }
    // The refusal must come before anything is changed: the digest covers every row of every
    // table.
    EXPECT_EQ(huella(ruta), antes);

    otra.sobrescribe = true;
    genera_empresa(ruta, otra);
    EXPECT_NE(huella(ruta), antes);
    ConexionPrivada con(ruta);
    // Both runs asked for 10 tickets, so a count of 10 shows that the second replaced the first
    // and did not add to it.
    EXPECT_EQ(valor_unico(con.db(), "SELECT count(*) FROM \"Cabecera Tickets de Venta\"").toInt(), 10);
}

TEST(GeneradorSemilla, ABlankCompanyIsFilledKeepingItsPrintFormats)
{
    // What a company made from the template holds: the discount row and print formats.
    QTemporaryDir dir;
    const QString ruta = dir.filePath("04.MDB");
    crea_fichero(ruta, catalogo());
    {
        // The inner block closes this connection before the generator works on the same file.
        ConexionPrivada con(ruta);
        ejecuta(con.db(), "INSERT INTO \"Tabla Descuentos\" (\"C11\") VALUES (0)");
        ejecuta(con.db(), "INSERT INTO \"Formatos Impresion Documentos\" (\"Codigo\", \"Descripcion\", \"Fichero\") "
                          "VALUES (1, 'Factura', 'Facturas de Venta')");
    }
    VolumenesGenerador v = volumenes_prueba();
    v.tickets = 5;
    genera_empresa(ruta, v);
    ConexionPrivada con(ruta);
    // One row, not two: the generator must not add a second discount row to the one already there.
    // Neither the row nor the print format counts as data that would make it refuse the file.
    EXPECT_EQ(valor_unico(con.db(), "SELECT count(*) FROM \"Tabla Descuentos\"").toInt(), 1);
    EXPECT_EQ(valor_unico(con.db(), "SELECT \"Descripcion\" FROM \"Formatos Impresion Documentos\"").toString(), "Factura");
    EXPECT_EQ(valor_unico(con.db(), "SELECT count(*) FROM \"Cabecera Tickets de Venta\"").toInt(), 5);
    EXPECT_EQ(valor_unico(con.db(), "SELECT \"Codigo\" FROM \"Datos Empresa\"").toInt(), 4);
}

// The command returns 0 when the file was made, 1 when it refuses a company that already has data,
// and 2 when the arguments are wrong.
TEST(GeneradorOrden, ArgumentsAndTheCompanyFile)
{
    struct Caso {
        QStringList argumentos;
        int resultado;
    };
    // In order: no arguments, the command's name without a folder, a company number too large, one
    // that is not a number, an argument too many, an unknown option and a seed that is not a
    // number.
    const Caso erroneos[] = {
        {{}, 2},
        {{"genera"}, 2},
        {{"/tmp/x", "100"}, 2},
        {{"/tmp/x", "abc"}, 2},
        {{"/tmp/x", "1", "2"}, 2},
        {{"/tmp/x", "--desconocida"}, 2},
        {{"/tmp/x", "--semilla=xx"}, 2},
    };
    for (const Caso& c : erroneos)
        EXPECT_EQ(orden_genera(c.argumentos), c.resultado) << c.argumentos.join(' ').toStdString();

    QTemporaryDir dir;
    const QString carpeta = dir.filePath("datos");
    // The folder "datos" does not exist yet, so the command has to create it. The name "genera"
    // may come first, as here, or be left out, as in the second call below.
    ASSERT_EQ(orden_genera({"genera", carpeta, "7", "--pequeno"}), 0);
    // The company number is padded to two digits: 7 gives 07.MDB.
    const QString ruta = QDir(carpeta).filePath("07.MDB");
    ASSERT_TRUE(QFileInfo::exists(ruta));
    {
        ConexionPrivada con(ruta);
        EXPECT_EQ(valor_unico(con.db(), "SELECT \"Codigo\" FROM \"Datos Empresa\"").toInt(), 7);
        EXPECT_EQ(valor_unico(con.db(), "SELECT count(*) FROM \"Articulos\"").toInt(), VolumenesGenerador::pequenos().articulos);
    }
    const QByteArray antes = huella(ruta);
    // "07" and "7" name the same company, so this call finds the file already filled. Without
    // --sobrescribe it must fail, and the different seed would show in the digest if anything had
    // been written.
    EXPECT_EQ(orden_genera({carpeta, "07", "--pequeno", "--semilla=3"}), 1);
    EXPECT_EQ(huella(ruta), antes);
}

}  // namespace
}  // namespace tpv

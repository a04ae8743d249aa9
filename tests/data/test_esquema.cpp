// Consistency of the schema declarations: the tables every subsystem relies on, their keys and
// orders by position, the upgrade's fields and the document and treasury layouts.

#include "data/catalogo.h"

#include <QSet>
#include <gtest/gtest.h>

namespace tpv {
namespace {

// The whole schema is built once, on the first call, and every test in the file reads that one
// copy. It is handed out const, so no test can change what a later one sees, and pointers taken
// from it stay valid for the rest of the run.
const Catalogo& esquema()
{
    // declara_esquema fills a catalogue it is given, so the filling happens in a lambda called on
    // the spot and the finished result becomes the const static.
    static const Catalogo c = [] {
        Catalogo nuevo;
        declara_esquema(nuevo);
        return nuevo;
    }();
    return c;
}

// Looks up a table that a test takes for granted. A wrong name throws with that name in the
// message, so callers can chain on the reference without a null check. Tests that check whether a
// table exists ask esquema().tabla() and assert on the pointer instead.
const Tabla& tabla(const QString& nombre)
{
    const Tabla* t = esquema().tabla(nombre);
    if (!t)
        throw std::runtime_error(("no table " + nombre).toStdString());
    return *t;
}

// An index may list a field with a leading "-", which is not part of the field's name. "-Fecha"
// gives "Fecha", and a name without the sign comes back as it is.
QString sin_signo(const QString& campo)
{
    return campo.startsWith(QLatin1Char('-')) ? campo.mid(1) : campo;
}

// Endings of table names: the tests put "Cabecera " or "Lineas " in front, so the spelling must be
// that of the tables. The last word matters too, as it tells a purchase document from a sales one.
const QStringList kTiposDocumento = {
    "Presupuestos de Venta", "Facturas ProForma",     "Pedidos de Clientes", "Albaranes de Venta",
    "Facturas de Venta",     "Notas de Venta",        "Tickets de Venta",    "Pedidos a Proveedores",
    "Albaranes de Compra",   "Facturas de Compra",    "Notas de Compra"};

TEST(Esquema, TheCatalogueHasNoProblems)
{
    // Comparing with an empty list, rather than asking isEmpty(), lets a failure print the
    // problems found. catalogo() is then called separately because esquema() fills its own copy
    // without going through it.
    EXPECT_EQ(esquema().problemas(), QStringList());
    EXPECT_NO_THROW(catalogo());
}

// The check runs both ways: each row must be found in the catalogue, and the count at the end
// catches a table declared there but not listed here. A new table therefore needs a row in this
// list.
TEST(Esquema, DeclaresEachTableInItsFile)
{
    // An empty "fichero" stands for a table declared without a file name of its own; the value is
    // compared with the declaration as it is.
    struct Caso {
        const char* tabla;
        const char* fichero;
    };
    const Caso casos[] = {
        {"Datos Empresa", ""},
        {"Actualizaciones", ""},
        {"Clientes", ""},
        {"Proveedores", ""},
        {"Articulos", ""},
        {"Articulos por Tallas", ""},
        {"Articulos Compuestos", ""},
        {"Articulos por Codigos de Barras", ""},
        {"Tipos de Impuestos", ""},
        {"Formas de Pago", ""},
        {"Familias", ""},
        {"Zonas", ""},
        {"Representantes", ""},
        {"Dependientes", ""},
        {"Cajas", ""},
        {"Ofertas", ""},
        {"Tabla Descuentos", ""},
        {"Formatos Impresion Documentos", ""},
        {"Campos Impresion Documentos", ""},
        {"Cabecera Tickets de Venta", ""},
        {"Lineas Tickets de Venta", ""},
        {"Cabecera Facturas de Venta", ""},
        {"Lineas Facturas de Venta", ""},
        {"Cabecera Notas de Venta", ""},
        {"Lineas Notas de Venta", ""},
        {"Recibos de Clientes", ""},
        {"Cobros de Notas de Venta", ""},
        {"Cabecera Presupuestos de Venta", ""},
        {"Lineas Presupuestos de Venta", ""},
        {"Cabecera Facturas ProForma", ""},
        {"Lineas Facturas ProForma", ""},
        {"Cabecera Pedidos de Clientes", ""},
        {"Lineas Pedidos de Clientes", ""},
        {"Cabecera Albaranes de Venta", ""},
        {"Lineas Albaranes de Venta", ""},
        {"Cabecera Pedidos a Proveedores", ""},
        {"Lineas Pedidos a Proveedores", ""},
        {"Cabecera Albaranes de Compra", ""},
        {"Lineas Albaranes de Compra", ""},
        {"Cabecera Facturas de Compra", ""},
        {"Lineas Facturas de Compra", ""},
        {"Cabecera Notas de Compra", ""},
        {"Lineas Notas de Compra", ""},
        {"Pagos a Proveedores", ""},
        {"Pagos de Notas de Compra", ""},
        {"Pagos a Representantes", ""},
        {"Pagos a Dependientes", ""},
        {"Ingresos", ""},
        {"Gastos", ""},
        {"Tickets en Facturas de Venta", ""},
        {"Agenda", "AGENDA.MDB"},
        {"Telefonos", "AGENDA.MDB"},
    };
    for (const Caso& k : casos) {
        // The assertions are the same lines for every row, so without the trace a failure would
        // not tell which table it belongs to.
        SCOPED_TRACE(k.tabla);
        const Tabla* t = esquema().tabla(k.tabla);
        // The next lines read through the pointer. ASSERT leaves the whole test, not just this
        // turn of the loop, so the rows after a missing table go unchecked until it is put right.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->nombre, QString::fromUtf8(k.tabla));  // exact spelling, not just a match
        EXPECT_EQ(t->fichero, QString::fromLatin1(k.fichero));
    }
    EXPECT_EQ(esquema().tablas().size(), int(std::size(casos)));
}

// Every table is sound on its own: fields unique, texts sized, indexes on its own fields, the
// key first and primary, no other index primary.
TEST(Esquema, EachTableIsConsistent)
{
    for (const Tabla& t : esquema().tablas()) {
        SCOPED_TRACE(t.nombre.toStdString());
        // Names are kept in lower case because SQLite does not tell column names apart by case:
        // "Saldo" and "SALDO" in one table would clash.
        QSet<QString> vistos;
        for (const Campo& c : t.campos) {
            // The look-up has to come before the insert; the other way round each field would find
            // itself and fail.
            EXPECT_FALSE(vistos.contains(c.nombre.toLower())) << c.nombre.toStdString();
            vistos.insert(c.nombre.toLower());
            if (c.tipo == TipoCampo::Texto)
                EXPECT_GT(c.tamano, 0) << c.nombre.toStdString();
            EXPECT_FALSE(c.requerido) << c.nombre.toStdString();
        }
        // The one table declared without any index. It must leave the loop here, since what
        // follows takes the first index of the list and needs one to be there.
        if (t.nombre == QLatin1String("Tabla Descuentos")) {
            EXPECT_TRUE(t.indices.isEmpty());
            continue;
        }
        ASSERT_FALSE(t.indices.isEmpty());
        EXPECT_TRUE(t.indices.first().primario);
        EXPECT_TRUE(t.indices.first().unico);
        for (int i = 0; i < t.indices.size(); ++i) {
            const Indice& ix = t.indices[i];
            SCOPED_TRACE(ix.nombre.toStdString());
            EXPECT_FALSE(ix.campos.isEmpty());
            // Ties the primary mark to the position: index 0 must have it and the others must not.
            // A second primary index at position 2, say, compares true with false and fails.
            EXPECT_EQ(ix.primario, i == 0);
            // The sign is removed first, as the field list holds the bare name only.
            for (const QString& f : ix.campos)
                EXPECT_NE(t.campo(sin_signo(f)), nullptr) << f.toStdString();
        }
        // Key fields come first, in the key's order.
        const QStringList clave = t.indices.first().campos;
        // For a key of "Numero" and "Linea", "Numero" must be field 0 and "Linea" field 1. The
        // names are used without removing a sign, so key fields are expected to be written plain.
        for (int i = 0; i < clave.size(); ++i)
            EXPECT_EQ(t.posicion(clave[i]), i) << clave[i].toStdString();
    }
}

// An SQLite index name belongs to the whole database: no two indexes of one file may share it.
TEST(Esquema, IndexNamesUniqueInEachFile)
{
    for (const QString& fichero : esquema().ficheros()) {
        // The set starts empty for each file but is shared by all the tables of that file. Two
        // separate databases may use the same index name; two tables of one database may not,
        // whatever the case of the letters.
        QSet<QString> vistos;
        for (const Tabla* t : esquema().del_fichero(fichero))
            for (const Indice& ix : t->indices) {
                EXPECT_FALSE(vistos.contains(ix.nombre.toLower()))
                    << ix.nombre.toStdString() << " in " << t->nombre.toStdString();
                vistos.insert(ix.nombre.toLower());
            }
    }
}

// Windows, search and import reach the code and the name by position.
TEST(Esquema, MastersWithCodeFirstAndNameOrderSecond)
{
    // "posicionNombre" is the place of the name among the fields, counted from 0. It is given
    // apart from the order index because the name can be second in the orders without being the
    // second field.
    struct Caso {
        const char* tabla;
        const char* codigo;
        const char* nombre;
        int posicionNombre;
    };
    const Caso casos[] = {
        {"Clientes", "Codigo", "Razon Social", 1},
        {"Proveedores", "Codigo", "Razon Social", 1},
        {"Articulos", "Referencia", "Descripcion", 1},
        {"Tipos de Impuestos", "Codigo", "Nombre", 1},
        {"Formas de Pago", "Codigo", "Nombre", 2},  // "Numero Pagos" is its second field
        {"Familias", "Codigo", "Nombre", 1},
        {"Zonas", "Codigo", "Nombre", 1},
        {"Representantes", "Codigo", "Nombre", 1},
        {"Dependientes", "Codigo", "Nombre", 1},
        {"Cajas", "Codigo", "Nombre", 1},
        {"Ofertas", "Codigo", "Nombre", 1},
        {"Formatos Impresion Documentos", "Codigo", "Descripcion", 1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tabla);
        const Tabla& t = tabla(k.tabla);
        // Both pointers are read just below, so a table lacking either index must end the test
        // here.
        ASSERT_NE(t.clave(), nullptr);
        ASSERT_NE(t.orden_nombre(), nullptr);
        // The whole list is compared, so a key that gained a second field would fail even if the
        // code were still its first.
        EXPECT_EQ(t.clave()->campos, QStringList{k.codigo});
        EXPECT_EQ(t.orden_nombre()->campos, QStringList{k.nombre});
        EXPECT_EQ(t.posicion(k.codigo), 0);
        EXPECT_EQ(t.posicion(k.nombre), k.posicionNombre);
    }
    EXPECT_EQ(tabla("Clientes").clave()->nombre, "CLI_COD");
    EXPECT_EQ(tabla("Formas de Pago").posicion("Numero Pagos"), 1);
}

// Holds every document type to one common layout, so that code working from the type's name can
// treat them alike. Fields that only some types have are left to the tests that follow.
TEST(Esquema, EachDocumentTypeHasHeaderAndLines)
{
    for (const QString& tipo : kTiposDocumento) {
        SCOPED_TRACE(tipo.toStdString());
        // Looked up through the catalogue and not through tabla(), so a missing half of the pair
        // shows as a failed assertion instead of an exception.
        const Tabla* cab = esquema().tabla("Cabecera " + tipo);
        const Tabla* lin = esquema().tabla("Lineas " + tipo);
        ASSERT_NE(cab, nullptr);
        ASSERT_NE(lin, nullptr);

        // The ending decides the party: "Facturas de Compra" and "Pedidos a Proveedores" have a
        // supplier, while "Pedidos de Clientes" matches neither ending and has a customer. A new
        // purchase type with another ending would be tested as a sale.
        const bool compra = tipo.endsWith(QLatin1String("Compra")) || tipo.endsWith(QLatin1String("Proveedores"));
        const QString tercero = compra ? QStringLiteral("Proveedor") : QStringLiteral("Cliente");
        EXPECT_EQ(cab->clave()->campos, QStringList{"Numero"});
        EXPECT_EQ(cab->posicion("Fecha"), 1);  // listed by the search window beside the number
        EXPECT_EQ(cab->orden_nombre()->campos, QStringList{"Fecha"});
        // Matches the full field list in its order. An index on "Cliente" alone, or on "Numero"
        // and then "Cliente", does not count as one on "Cliente" and "Numero".
        const auto tieneIndice = [](const Tabla* t, const QStringList& campos) {
            for (const Indice& ix : t->indices)
                if (ix.campos == campos)
                    return true;
            return false;
        };
        // The party, then the number: the list sorted by party reads it in order.
        EXPECT_TRUE(tieneIndice(cab, {tercero, QStringLiteral("Numero")}));
        for (const char* campo : {"Moneda", "Facturado", "Documento", "Observaciones"})
            EXPECT_NE(cab->campo(campo), nullptr) << campo;
        ASSERT_NE(cab->campo(tercero), nullptr);
        EXPECT_EQ(cab->campo(tercero)->tipo, TipoCampo::Largo);

        // Line numbers are unique only within their document, so the key needs both fields. The
        // extra parentheses keep the macro from splitting the braced list at its comma.
        EXPECT_EQ(lin->clave()->campos, (QStringList{"Numero", "Linea"}));
        EXPECT_TRUE(tieneIndice(lin, {"Articulo"}));
        // Only the first twelve fields are compared, and in this order. A line table may have more
        // after them, as those with "Obra" do, but a field put in between would shift the shared
        // positions and fail.
        const QStringList comunes = {"Numero", "Linea",  "Articulo", "Descripcion", "Coste", "Talla",
                                     "Color",  "Cantidad", "Precio", "Descuento",   "IVA",   "RE"};
        EXPECT_EQ(lin->nombres_campos().mid(0, comunes.size()), comunes);
        EXPECT_EQ(lin->campo("Articulo")->tamano, 13);  // an article's "Referencia"
        EXPECT_EQ(lin->campo("Cantidad")->tipo, TipoCampo::Simple);
    }
}

// Order receiving writes the job number into these lines; the other line tables lack it.
TEST(Esquema, ProjectFieldInTheLinesThatReceiveOrders)
{
    const QSet<QString> conObra = {"Pedidos a Proveedores", "Albaranes de Compra", "Facturas de Compra"};
    for (const QString& tipo : kTiposDocumento) {
        SCOPED_TRACE(tipo.toStdString());
        const Campo* obra = tabla("Lineas " + tipo).campo("Obra");
        // Absence is tested as well as presence, so adding "Obra" to a further line table means
        // adding its type to the set.
        if (conObra.contains(tipo)) {
            ASSERT_NE(obra, nullptr);
            EXPECT_EQ(obra->tipo, TipoCampo::Largo);
            EXPECT_EQ(obra->defecto, QVariant(0));
        } else {
            EXPECT_EQ(obra, nullptr);
        }
    }
}

// The links written by order fulfilment and the cash-close mark exist only where they belong.
TEST(Esquema, FieldsOfCertainHeadersOnly)
{
    // A row with "existe" false fixes that the field is not there, so a field copied by mistake to
    // a sister table is noticed.
    struct Caso {
        const char* tabla;
        const char* campo;
        bool existe;
    };
    const Caso casos[] = {
        {"Cabecera Facturas de Venta", "Pedido Servido", true},
        {"Cabecera Albaranes de Venta", "Pedido Servido", true},
        {"Cabecera Pedidos de Clientes", "Pedido Servido", false},
        {"Cabecera Notas de Venta", "Pedido Servido", false},
        {"Cabecera Facturas de Compra", "Pedido Recibido", true},
        {"Cabecera Albaranes de Compra", "Pedido Recibido", true},
        {"Cabecera Notas de Compra", "Pedido Recibido", false},
        {"Cabecera Facturas de Venta", "Cierre Caja", true},
        {"Cabecera Notas de Venta", "Cierre Caja", false},
        {"Cabecera Pedidos a Proveedores", "Su Pedido", true},
        {"Cabecera Albaranes de Compra", "Su Albaran", true},
        {"Cabecera Facturas de Compra", "Su Factura", true},
        {"Cabecera Notas de Compra", "Su Nota", true},
        {"Cabecera Tickets de Venta", "Dependiente", true},
        {"Cabecera Tickets de Venta", "Caja", true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.tabla) + " / " + k.campo);
        // tabla() throws on an unknown name; a mistyped table therefore cannot pass as a table
        // that merely lacks the field.
        EXPECT_EQ(tabla(k.tabla).campo(k.campo) != nullptr, k.existe);
    }
}

// The fields and tables that the structure upgrade adds to older files, as it defines them.
TEST(Esquema, TheUpgradeDefinesTheFieldsItAddsWithTheirTypeSizeAndDefault)
{
    // "tamano" is 0 for the types that take no size, and an invalid "defecto" means the field is
    // declared without a default.
    struct Caso {
        const char* tabla;
        const char* campo;
        TipoCampo tipo;
        int tamano;
        QVariant defecto;
    };
    const QVariant cero(0), falso(false), ninguno;
    const Caso casos[] = {
        {"Ofertas", "Texto Mensaje", TipoCampo::Texto, 40, QVariant(QStringLiteral(""))},
        {"Ofertas", "Mensaje Oferta", TipoCampo::Booleano, 0, falso},
        {"Articulos por Tallas", "Precio Exacto", TipoCampo::Simple, 0, cero},
        {"Articulos por Tallas", "Porcentaje Diferencia Precio", TipoCampo::Simple, 0, cero},
        {"Articulos por Tallas", "Importe Diferencia Precio", TipoCampo::Simple, 0, cero},
        {"Articulos", "Articulo Bascula", TipoCampo::Booleano, 0, falso},
        {"Articulos", "Modificar Descripcion", TipoCampo::Booleano, 0, falso},
        {"Articulos", "Preguntar Precio", TipoCampo::Booleano, 0, falso},
        {"Cabecera Facturas de Compra", "Pedido Recibido", TipoCampo::Largo, 0, cero},
        {"Cabecera Albaranes de Compra", "Pedido Recibido", TipoCampo::Largo, 0, cero},
        {"Cabecera Facturas de Venta", "Pedido Servido", TipoCampo::Largo, 0, cero},
        {"Cabecera Albaranes de Venta", "Pedido Servido", TipoCampo::Largo, 0, cero},
        {"Formatos Impresion Documentos", "Longitud Descripcion", TipoCampo::Largo, 0, cero},
        {"Formatos Impresion Documentos", "Pagina Predeterminada", TipoCampo::Booleano, 0, falso},
        {"Datos Empresa", "Contraseña", TipoCampo::Texto, 25, QVariant(QStringLiteral(""))},
        {"Datos Empresa", "Cliente Tarjeta", TipoCampo::Largo, 0, cero},
        {"Cabecera Tickets de Venta", "Forma de Pago", TipoCampo::Texto, 10, QVariant(QStringLiteral(""))},
        {"Cajas", "Saldo Inicial", TipoCampo::Simple, 0, cero},
        {"Cabecera Tickets de Venta", "Aplazado", TipoCampo::Booleano, 0, falso},
        {"Articulos por Codigos de Barras", "Codigo Barras", TipoCampo::Texto, 13, ninguno},
        {"Articulos por Codigos de Barras", "Articulo", TipoCampo::Texto, 13, ninguno},
        {"Articulos por Codigos de Barras", "Linea", TipoCampo::Largo, 0, cero},
        {"Actualizaciones", "Numero Actualizacion", TipoCampo::Texto, 25, ninguno},
        {"Actualizaciones", "Fecha", TipoCampo::Fecha, 0, ninguno},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.tabla) + " / " + k.campo);
        const Campo* c = tabla(k.tabla).campo(k.campo);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->nombre, QString::fromUtf8(k.campo));
        EXPECT_EQ(c->tipo, k.tipo);
        EXPECT_EQ(c->tamano, k.tamano);
        // Validity is compared first because an invalid variant also turns into an empty text, and
        // "no default" would then look the same as the empty text.
        EXPECT_EQ(c->defecto.isValid(), k.defecto.isValid());
        if (k.defecto.isValid()) {
            // Compared as text, so the kind of default shows: 0 gives "0" but false gives "false",
            // and a Boolean declared with a default of 0 would fail.
            EXPECT_EQ(c->defecto.toString(), k.defecto.toString());
            // Qt holds a null QString equal to an empty one, so the comparison above would accept
            // either; only isNull() tells them apart.
            EXPECT_FALSE(c->defecto.toString().isNull());  // the empty text, not "no default"
        }
    }
    EXPECT_EQ(tabla("Articulos por Codigos de Barras").clave()->nombre, "ART_CBA");
    EXPECT_EQ(tabla("Actualizaciones").clave()->nombre, "ACT_NUM");
    const Indice* zrpro = tabla("Articulos").indice("ART_ZRPRO");
    ASSERT_NE(zrpro, nullptr);
    EXPECT_EQ(zrpro->campos, QStringList{"Referencia Proveedor"});
    EXPECT_FALSE(zrpro->unico);
    // The position is tested by address. The size is checked first, as elements 0 and 1 must exist
    // before they are read; "ART_ZRPRO" may then stand at position 2 or later.
    const QList<Indice>& indices = tabla("Articulos").indices;
    EXPECT_TRUE(indices.size() > 2 && &indices[0] != zrpro && &indices[1] != zrpro)
        << "key and name order stay first";
}

// The upgrade widens "NIF" in place: it must stand at this position.
TEST(Esquema, NifOfFifteenInItsPosition)
{
    // Positions count from 0, so 13 in "Clientes" is its fourteenth field. A field added or
    // removed before "NIF" in any of these tables breaks the test.
    const std::pair<const char*, int> casos[] = {
        {"Representantes", 11}, {"Proveedores", 14}, {"Datos Empresa", 15}, {"Dependientes", 11}, {"Clientes", 13}};
    for (const auto& [nombre, posicion] : casos) {
        SCOPED_TRACE(nombre);
        const Tabla& t = tabla(nombre);
        EXPECT_EQ(t.posicion("NIF"), posicion);
        ASSERT_NE(t.campo("NIF"), nullptr);
        EXPECT_EQ(t.campo("NIF")->tamano, 15);
        EXPECT_EQ(t.campo("NIF2"), nullptr);
    }
}

// Two layouts share this test: receipts and payments, which have a party and a reference, and
// plain income and expenses, which have neither. The number and date checks apply to both.
TEST(Esquema, TreasuryWithNumberAndDateFirstAndLookUpIndexes)
{
    struct Caso {
        const char* tabla;
        const char* numero;
        const char* fecha;
        const char* tercero;     // "" for income and expenses
        const char* referencia;  // ""
    };
    const Caso casos[] = {
        {"Recibos de Clientes", "Numero Recibo", "Vencimiento", "Cliente", "Factura"},
        {"Cobros de Notas de Venta", "Numero Cobro", "Vencimiento", "Cliente", "Factura"},
        {"Pagos a Proveedores", "Numero Pago", "Vencimiento", "Proveedor", "Factura"},
        {"Pagos de Notas de Compra", "Numero Pago", "Vencimiento", "Proveedor", "Factura"},
        {"Pagos a Representantes", "Numero Pago", "Vencimiento", "Representante", "Factura"},
        {"Pagos a Dependientes", "Numero Pago", "Vencimiento", "Dependiente", "Parte Trabajo"},
        {"Ingresos", "Numero Ingreso", "Fecha", "", ""},
        {"Gastos", "Numero Gasto", "Fecha", "", ""},
    };
    // Only the presence of these fields is required; their order and types are not tested.
    const QStringList recibo = {"Moneda",  "Importe",   "Caja",      "Fecha Libramiento", "Estado",
                                "Lugar Libramiento", "Orden", "Descripcion", "Clausulas", "Banco",
                                "Domicilio Banco", "Codigo Postal Banco", "Poblacion Banco",
                                "Provincia Banco", "Pais Banco", "Entidad", "Sucursal", "DC", "Cuenta",
                                "Observaciones"};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tabla);
        const Tabla& t = tabla(k.tabla);
        EXPECT_EQ(t.posicion(k.numero), 0);
        EXPECT_EQ(t.posicion(k.fecha), 1);
        EXPECT_EQ(t.clave()->campos, QStringList{k.numero});
        EXPECT_EQ(t.orden_nombre()->campos, QStringList{k.fecha});
        // Tests the first character, so it is true for the empty text. These tables get a shorter
        // list of their own and skip the party and reference checks, whose names would be empty.
        if (!*k.tercero) {
            for (const char* campo : {"Moneda", "Importe", "Caja", "Causante", "Descripcion", "Observaciones"})
                EXPECT_NE(t.campo(campo), nullptr) << campo;
            continue;
        }
        for (const QString& campo : recibo)
            EXPECT_NE(t.campo(campo), nullptr) << campo.toStdString();
        for (const char* campo : {k.tercero, k.referencia}) {
            ASSERT_NE(t.campo(campo), nullptr) << campo;
            EXPECT_EQ(t.campo(campo)->tipo, TipoCampo::Largo);
            // The field needs an index made of it alone. One that merely begins with it is not
            // accepted here, unlike in the barcode test below.
            bool indexado = false;
            for (const Indice& ix : t.indices)
                indexado = indexado || ix.campos == QStringList{campo};
            EXPECT_TRUE(indexado) << campo;
        }
    }
    EXPECT_EQ(tabla("Recibos de Clientes").clave()->nombre, "RDC_NUM");
}

TEST(Esquema, BarcodesLookedUpByCode)
{
    const Tabla& t = tabla("Articulos por Codigos de Barras");
    EXPECT_EQ(t.clave()->campos, (QStringList{"Articulo", "Linea"}));
    bool porCodigo = false;
    // Here it is enough that the index begins with the barcode, whatever follows. The key cannot
    // serve, since it starts with "Articulo". The isEmpty() test must come before first(), which
    // needs an element.
    for (const Indice& ix : t.indices)
        porCodigo = porCodigo || (!ix.campos.isEmpty() && ix.campos.first() == QLatin1String("Codigo Barras"));
    EXPECT_TRUE(porCodigo);
}

// 100 discount fields: the 25 of older files ("C11" to "C55") first, then the 75 that the upgrade
// appends, in its order.
TEST(Esquema, DiscountTableWithItsHundredFields)
{
    const QStringList campos = tabla("Tabla Descuentos").nombres_campos();
    QStringList plantilla, añadidos;
    // Runs from "C00" to "C99" in numeric order and shares the names out between two lists. Both
    // digits from 1 to 5 give the 5 x 5 = 25 of the first; the other 75 go to the second, still in
    // order.
    for (int p = 0; p <= 9; ++p)
        for (int a = 0; a <= 9; ++a) {
            const QString n = QStringLiteral("C%1%2").arg(p).arg(a);
            (p >= 1 && p <= 5 && a >= 1 && a <= 5 ? plantilla : añadidos) << n;
        }
    // The order counts as well as the names: "C00" must be field 25, after "C55", and not field 0.
    EXPECT_EQ(campos, plantilla + añadidos);
    // Checks the list built above against names written by hand. After "C10" comes "C16", because
    // "C11" to "C15" went to the other list.
    EXPECT_EQ(añadidos.mid(0, 12), (QStringList{"C00", "C01", "C02", "C03", "C04", "C05", "C06", "C07",
                                                 "C08", "C09", "C10", "C16"}));
    for (const Campo& c : tabla("Tabla Descuentos").campos) {
        EXPECT_EQ(c.tipo, TipoCampo::Simple);
        EXPECT_EQ(c.defecto, QVariant(0));
    }
}

// The one default rule: numbers 0, Booleans False, texts, memos and dates none, but for the
// texts whose defining table gives the empty text.
TEST(Esquema, DefaultValuesFollowTheRule)
{
    // Written as table, full stop and field, the form built in the loop below; an entry spelt
    // otherwise would match nothing.
    const QSet<QString> textoVacio = {"Datos Empresa.Contraseña", "Ofertas.Texto Mensaje",
                                      "Cabecera Tickets de Venta.Forma de Pago"};
    for (const Tabla& t : esquema().tablas())
        for (const Campo& c : t.campos) {
            const QString id = t.nombre + "." + c.nombre;
            SCOPED_TRACE(id.toStdString());
            switch (c.tipo) {
            case TipoCampo::Byte:
            case TipoCampo::Entero:
            case TipoCampo::Largo:
            case TipoCampo::Simple:
            case TipoCampo::Doble:
            case TipoCampo::Moneda:
                // The kept total of a document header is empty until the totals engine writes it.
                EXPECT_EQ(c.defecto, c.nombre == QLatin1String("Total Documento") ? QVariant() : QVariant(0));
                break;
            case TipoCampo::Booleano:
                EXPECT_EQ(c.defecto, QVariant(false));
                break;
            case TipoCampo::Texto:
                // Works in both directions: a text with a default that is not in the set fails,
                // and so does one in the set without a default. That the default is really the
                // empty text is checked in the upgrade's test, which has a row for each of the
                // three.
                EXPECT_EQ(c.defecto.isValid(), textoVacio.contains(id));
                break;
            // Memos and dates arrive here, and so would a field type added later: until it gets a
            // case of its own, it is expected to have no default.
            default:
                EXPECT_FALSE(c.defecto.isValid());
            }
        }
}

}  // namespace
}  // namespace tpv

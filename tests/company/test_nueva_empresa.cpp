// Creating a new company file: from the template alone with no company open, with the master
// files of the open company, a number already taken, failures that leave nothing behind, and
// the password stored as a verifier.

#include "companyfile/datos_iniciales.h"
#include "companyfile/empresas.h"
#include "companyfile/espera.h"
#include "companyfile/lectura_opciones.h"
#include "companyfile/nueva_empresa.h"
#include "companyfile/plantilla.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/valores.h"
#include "support/empresa_prueba.h"
#include "fichero_antiguo.h"
#include "base/ajustes.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"
#include "shell/contrasenas.h"
#include "support/dialogos_guion.h"
#include "support/documento_prueba.h"
#include "support/entorno.h"
#include "rules/etiquetas_banco/norma19.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace tpv {
namespace {

// Runs crea_empresa against a fresh data folder and judges it by what is on disk afterwards. A
// test prepares the folder, the template and perhaps an open company, changes the window values
// from datos_ventana where it needs to, makes the call, then reads the new file through a
// connection of its own. The open company lives in process-wide state, the database connection and
// vp(), so the fixture closes and clears both after each test. Failure tests compare folder
// listings taken before and after the call, which also shows up stray temporary files.
const QString kAbierta = QStringLiteral("01.MDB");

// Rows that follow their master into the new company.
const QStringList kDependientes = {"Articulos Compuestos", "Articulos por Tallas", "Campos Impresion Documentos"};

// Shows whether a creation went as far as saving the user's settings: "3" after a success with
// datos_ventana, empty after a refusal or a failure.
QString decimales_total()
{
    return lee_ajuste(SeccionOpciones, QStringLiteral("DecimalesTotalDocumento"));
}

// What the window hands over: entry texts for the number fields, as typed.
DatosEmpresa datos_ventana()
{
    DatosEmpresa d;
    // Texts and typed values are mixed on purpose: "2025" has to reach the record as the number
    // 2025 and the empty postal code as 0, while the currency and "Dual" come already typed.
    d.campos = {
        {"Codigo", "77"},  // the number given to crea_empresa wins
        {"Nombre", "Sucursal Norte"},
        {"Razon Social", "Ruiz e Hijos SL"},
        {"Año", "2025"},
        {"Codigo Postal", ""},
        {"Decimales Euros", "2"},
        {"Decimales Pesetas", "0"},
        {"Moneda Principal", 2},
        {"Dual", true},
        {"Cliente Tickets", "1"},
        {"Estado", "Pendiente"},
    };
    // Kept apart from campos because it goes to the user's settings and not into the company
    // record.
    d.totales = QStringLiteral("3");
    return d;
}

// A row of a table of the catalogue for the n-th test row: its key fields (and any required
// one) with values of their type, so masters and the rows that follow them match.
QVariantMap fila_prueba(const Tabla& t, int n)
{
    // A leading '-' in an index field is not part of the column name, so it is cut off before the
    // field is looked up.
    QStringList campos;
    if (const Indice* clave = t.clave())
        for (const QString& f : clave->campos)
            campos << (f.startsWith('-') ? f.mid(1) : f);
    // Required fields outside the key are added too, or the insert would be rejected; the contains
    // check keeps a field that is both from being listed twice.
    for (const Campo& c : t.campos)
        if (c.requerido && !campos.contains(c.nombre))
            campos << c.nombre;
    // With neither key nor required fields the first field stands in, so the row has at least one
    // column to insert.
    if (campos.isEmpty())
        campos << t.campos.first().nombre;
    QVariantMap fila;
    for (const QString& nombre : campos) {
        // The lookup is dereferenced unchecked, which holds because the names were taken from this
        // same table.
        switch (t.campo(nombre)->tipo) {
        case TipoCampo::Texto:
        case TipoCampo::Memo:
            fila.insert(nombre, QStringLiteral("K%1").arg(n));
            break;
        case TipoCampo::Fecha:
            // n is used as the day of January 2024, so it must stay between 1 and 31; row 2 gets
            // 2024-01-02.
            fila.insert(nombre, QDate(2024, 1, n));
            break;
        case TipoCampo::Booleano:
            // Odd rows are true and even rows false, so rows 1 and 2 still differ when a boolean
            // is part of the key.
            fila.insert(nombre, n % 2 == 1);
            break;
        default:
            fila.insert(nombre, n);
        }
    }
    return fila;
}

qint64 filas(QSqlDatabase db, const QString& tabla)
{
    return valor_unico(db, "SELECT count(*) FROM " + nombre_sql(tabla)).toLongLong();
}

// The members are public because the failure cases call abre_empresa_prueba through a plain
// NuevaEmpresa reference, which protected access would not allow from the classes TEST_F derives.
// GoogleTest builds a new fixture object for each test, so every test has its own folder.
class NuevaEmpresa : public ::testing::Test {
public:
    // Runs before the members are destroyed, so the database is closed while its folder still
    // exists. Two tests also call it between their cases to get back to "no company open", so it
    // must bear being run more than once, with or without an open database.
    void TearDown() override
    {
        cierra_base_datos();
        vp().FicheroEmpresa.clear();
    }

    // Everything the data folder holds, hidden files and folders included.
    QStringList contenido() const
    {
        // Sorting by name makes the result comparable with a literal list and with an earlier
        // listing.
        return QDir(carpeta_.ruta()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                               QDir::Name);
    }

    // The open company "01.MDB": its record (with this stored password), two rows in every table
    // of the company file, its own discount row; open as the program leaves it.
    QString abre_empresa_prueba(const QString& contrasena = {})
    {
        prueba::EmpresaPrueba e;
        e.nombre = QStringLiteral("Ruiz Centro");
        e.contrasena = contrasena;
        // A value the window never supplies; if it turns up in a new company, the record was
        // copied from the open one.
        e.campos.insert(QStringLiteral("Archivo Imagen"), QStringLiteral("logo.jpg"));
        const QString ruta = prueba::crea_empresa_prueba(kAbierta, e);
        for (const Tabla* t : catalogo().del_fichero(QString())) {
            // The record was already written by crea_empresa_prueba above, and a company has just
            // one.
            if (t->nombre == TablaDatosEmpresa)
                continue;
            // This table also holds a single row. C11 and C55 get values that can be recognised
            // later in the new file, where 7.5 and 12.0 prove the row came from here.
            if (t->nombre == QLatin1String("Tabla Descuentos")) {
                QVariantMap descuentos = fila_prueba(*t, 1);
                descuentos.insert("C11", 7.5);
                descuentos.insert("C55", 12.0);
                prueba::inserta_filas(ruta, t->nombre, {descuentos});
                continue;
            }
            prueba::inserta_filas(ruta, t->nombre, {fila_prueba(*t, 1), fila_prueba(*t, 2)});
        }
        // A third customer beside keys 1 and 2, with a name to look for, which is why the copy
        // test expects three rows in this table.
        prueba::inserta_filas(ruta, "Clientes", {{{"Codigo", 9}, {"Razon Social", "Cliente Nueve"}}});
        // Both halves of "open" are set: the file name in vp() and the live connection. Tests that
        // want a broken state change only one of them.
        vp().FicheroEmpresa = kAbierta;
        abre_base_datos(ruta);
        return ruta;
    }

    prueba::CarpetaTemporal carpeta_;
    prueba::GuionInstalado guion_;
};

TEST_F(NuevaEmpresa, WithoutAnOpenCompanyItComesFromTheTemplateWithItsDayOneRows)
{
    DatosEmpresa ventana = datos_ventana();
    // An empty entry counts as not given, so the till of the day-one rows, 1, is expected in its
    // place further down.
    ventana.campos.insert("Caja Pagos", "");  // as the empty window leaves it
    ASSERT_EQ(crea_empresa(3, ventana), ResultadoNuevaEmpresa::Creada);

    // The template was made for it; the company file is the only other one, nothing temporary.
    EXPECT_EQ(contenido(), QStringList({"03.MDB", "MODELO.MDB"}));
    EXPECT_TRUE(modelo_al_dia(carpeta_.fichero(FicheroModelo)));

    // A separate connection leaves the program's own one closed, which the hay_base_datos check at
    // the end relies on.
    ConexionPrivada con(carpeta_.fichero("03.MDB"));
    const DiferenciasFichero dif = compara_con_catalogo(con.db(), catalogo());
    EXPECT_TRUE(dif.vacia()) << dif.texto().toStdString();
    // Number of day-one rows by table. A table missing from the map reads as 0, so the loop below
    // also demands that tables without day-one rows are empty.
    QHash<QString, qint64> iniciales;
    for (const FilasIniciales& f : datos_iniciales())
        iniciales.insert(f.tabla, f.filas.size());
    for (const Tabla* t : catalogo().del_fichero(QString())) {
        SCOPED_TRACE(t->nombre.toStdString());
        // The record and the discount row are expected once each, whatever the day-one list says.
        const qint64 espera = (t->nombre == TablaDatosEmpresa || t->nombre == QLatin1String("Tabla Descuentos"))
                                  ? 1
                                  : iniciales.value(t->nombre);
        EXPECT_EQ(filas(con.db(), t->nombre), espera);
    }
    EXPECT_TRUE(datos_iniciales_al_dia(con.db()));

    const std::optional<DatosEmpresa> d = lee_datos_empresa(con.db());
    ASSERT_TRUE(d.has_value());
    // The number passed to the call, 3, replaces the "77" in the window's fields.
    EXPECT_EQ(d->campos.value("Codigo"), QVariant(3));
    EXPECT_EQ(d->campos.value("Nombre").toString(), QStringLiteral("Sucursal Norte"));
    EXPECT_EQ(d->campos.value("Razon Social").toString(), QStringLiteral("Ruiz e Hijos SL"));
    EXPECT_EQ(d->campos.value("Año"), QVariant(2025));
    EXPECT_EQ(d->campos.value("Codigo Postal"), QVariant(0));
    EXPECT_EQ(d->campos.value("Moneda Principal"), QVariant(2));
    EXPECT_EQ(d->campos.value("Dual"), QVariant(true));
    // The counter customers and the till of the day-one rows, where the window left none.
    EXPECT_EQ(d->campos.value("Cliente Tickets"), QVariant(1));
    // The window did not send this field at all, unlike "Caja Pagos", which it sent empty; both
    // ways end in the day-one value.
    EXPECT_EQ(d->campos.value("Cliente Tarjeta"), QVariant(2));
    EXPECT_EQ(d->campos.value("Caja Recibos"), QVariant(1));
    EXPECT_EQ(d->campos.value("Caja Pagos"), QVariant(1));
    EXPECT_EQ(d->campos.value("Estado").toString(), QStringLiteral("Pendiente"));
    EXPECT_FALSE(d->clave.marcada);

    // The setting is the user's; nothing was opened.
    EXPECT_EQ(decimales_total(), QStringLiteral("3"));
    EXPECT_TRUE(vp().FicheroEmpresa.isEmpty());
    EXPECT_FALSE(hay_base_datos());
    EXPECT_TRUE(texto_panel(1).isEmpty());
    EXPECT_EQ(mensaje_empresa_creada("03", "Sucursal Norte"),
              QStringLiteral("Nueva Empresa 03 - Sucursal Norte creada correctamente."));
}

// The first month of a new shop: an invoice paid by bank direct debit, with the company's
// receipts "Pagado" by default, leaves its receipt pending at 30 days, and the bank file takes it.
TEST_F(NuevaEmpresa, ANewCompanysDirectDebitInvoiceLeavesAPendingReceiptForTheBankFile)
{
    DatosEmpresa ventana = datos_ventana();
    ventana.campos.insert("Estado", "Pagado");  // the window's first choice
    ASSERT_EQ(crea_empresa(3, ventana), ResultadoNuevaEmpresa::Creada);
    const QString ruta = carpeta_.fichero("03.MDB");
    vp().FicheroEmpresa = QStringLiteral("03.MDB");
    // Copies just the OpcionesEmpresa part of the globals so it can be put back at the end;
    // otherwise this company's options would leak into later tests in the same process.
    const OpcionesEmpresa antes = vp();
    static_cast<OpcionesEmpresa&>(vp()) = lee_opciones_empresa(ruta).opciones;
    abre_base_datos(ruta);
    // The premise of the test: were the default not "Pagado", a pending receipt further down would
    // prove nothing about the payment method.
    ASSERT_EQ(vp().EstadoRecibos, QStringLiteral("Pagado"));

    // Pins the day-one payment methods, since FormaDomiciliacion is a fixed code that has to match
    // row 3: one payment, at 30 days, for 100 percent.
    EXPECT_EQ(prueba::filas_texto("SELECT \"Codigo\", \"Nombre\", \"Numero Pagos\", \"Dias Pago 1\", \"Porcentaje Pago 1\" "
                                  "FROM \"Formas de Pago\" ORDER BY 1"),
              QStringList({"1|Efectivo|1|0|100", "2|Tarjeta|1|0|100", "3|Domiciliación 30 Días|1|30|100"}));
    EXPECT_EQ(FormaDomiciliacion, 3);

    // The customer the invoice is made out to, with the bank account that a direct debit is
    // charged to.
    ejecuta(base_datos(), "INSERT INTO \"Clientes\" (\"Codigo\", \"Razon Social\", \"Entidad\", \"Sucursal\", \"DC\", "
                          "\"Cuenta\") VALUES (5, 'BAR CENTRAL', '3008', '0101', '12', '0123456789')");
    // Saved as the invoice window saves it, with the receipts of its payment method.
    Documento factura = prueba::DocumentoPrueba(TipoFacturasVenta, 5)
                            .fecha(QDate(2025, 3, 14))
                            .campo(QStringLiteral("Forma de Pago"), FormaDomiciliacion)
                            .linea(QStringLiteral("A"), 2, 50, 21)
                            .documento();
    // The Plazos option makes the save create the receipts from the instalments of the payment
    // method.
    AlmacenDocumentos(base_datos(), tipo_documento(TipoFacturasVenta))
        .guarda(factura, true, OpcionesGuardado{.recibos = RecibosGuardado::Plazos}, QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    const QStringList recibos = prueba::filas_texto(
        "SELECT \"Numero Recibo\", \"Vencimiento\", \"Importe\", \"Estado\" FROM \"Recibos de Clientes\"");
    // Two units at 50 make 100, plus 21 percent is 121, in a single instalment. Thirty days after
    // 14 March is 13 April. The state is "Pendiente" although the company's default is "Pagado".
    EXPECT_EQ(recibos, QStringList({"1|2025-04-13|121|Pendiente"}));

    OrdenNorma19 orden;
    orden.desde = 1;
    orden.hasta = 1;
    // The order asks for pending receipts, so the state checked above decides whether this one is
    // taken.
    orden.estado = QStringLiteral("Pendiente");
    orden.fecha = QDate(2025, 4, 1);
    orden.cuenta = {"2100", "0001", "22", "0200000001"};
    const FicheroNorma19 fichero = compone_norma19(base_datos(), orden);
    EXPECT_TRUE(fichero.valido()) << fichero.error.toStdString();
    EXPECT_EQ(fichero.recibos, 1);
    // The sum is in cents: 121.00 euros give 12100.
    EXPECT_EQ(fichero.suma, 12100);
    EXPECT_TRUE(fichero.bytes.contains("BAR CENTRAL")) << fichero.bytes.toStdString();
    cierra_base_datos();
    static_cast<OpcionesEmpresa&>(vp()) = antes;
}

// A template made before the day-one rows (not renewed by the creation, which never writes the
// template it finds): the new company gains them all the same; customers and tills the window
// names stay as given.
TEST_F(NuevaEmpresa, FromATemplateOlderThanTheDayOneRowsTheNewCompanyStillGetsThem)
{
    escribe_modelo(carpeta_.ruta(), false);
    const QString modelo = carpeta_.fichero(FicheroModelo);
    // Emptying every table that has day-one rows turns a current template into one made before
    // they existed, with its structure intact.
    QStringList vacia;
    for (const FilasIniciales& f : datos_iniciales())
        vacia << "DELETE FROM " + nombre_sql(f.tabla);
    prueba::ejecuta_sql(modelo, vacia);
    // Fingerprint of the template after it was emptied, compared at the end to show that the
    // missing rows went into the copy and not into the template.
    const QByteArray antes = prueba::huella(modelo);

    DatosEmpresa ventana = datos_ventana();
    // Both values differ from the day-one ones, 1 and 1, so finding 2 and 7 afterwards shows they
    // were not overwritten. "Cliente Tarjeta" is left out and must still be filled with 2.
    ventana.campos.insert("Cliente Tickets", "2");
    ventana.campos.insert("Caja Recibos", "7");
    ASSERT_EQ(crea_empresa(4, ventana), ResultadoNuevaEmpresa::Creada);

    ConexionPrivada con(carpeta_.fichero("04.MDB"));
    EXPECT_TRUE(datos_iniciales_al_dia(con.db()));
    const DatosEmpresa d = *lee_datos_empresa(con.db());
    EXPECT_EQ(d.campos.value("Cliente Tickets"), QVariant(2));
    EXPECT_EQ(d.campos.value("Cliente Tarjeta"), QVariant(2));
    EXPECT_EQ(d.campos.value("Caja Recibos"), QVariant(7));
    EXPECT_EQ(prueba::huella(modelo), antes);
}

TEST_F(NuevaEmpresa, WithAnOpenCompanyItCopiesItsMasterFilesAndNothingElse)
{
    const QString abierta = abre_empresa_prueba();
    ASSERT_EQ(crea_empresa(2, datos_ventana()), ResultadoNuevaEmpresa::Creada);

    ConexionPrivada con(carpeta_.fichero("02.MDB"));
    const QSet<QString> copiadas(tablas_nueva_empresa().cbegin(), tablas_nueva_empresa().cend());
    // Pins the size of the list, so adding or removing a copied table makes this test fail until
    // its expectations are looked at again.
    ASSERT_EQ(copiadas.size(), 13);
    for (const Tabla* t : catalogo().del_fichero(QString())) {
        SCOPED_TRACE(t->nombre.toStdString());
        // The record comes from the window and the discount row from the open company, but either
        // way the template's row is filled in and no second one added. The other counts follow
        // abre_empresa_prueba: two rows per table, three for the customers, none where nothing is
        // copied.
        if (t->nombre == TablaDatosEmpresa || t->nombre == QLatin1String("Tabla Descuentos"))
            EXPECT_EQ(filas(con.db(), t->nombre), 1);
        else if (t->nombre == QLatin1String("Clientes"))
            EXPECT_EQ(filas(con.db(), t->nombre), 3);
        else if (copiadas.contains(t->nombre) || kDependientes.contains(t->nombre))
            EXPECT_EQ(filas(con.db(), t->nombre), 2);
        else
            EXPECT_EQ(filas(con.db(), t->nombre), 0);  // documents, treasury, barcodes, updates
    }
    EXPECT_EQ(valor_unico(con.db(), "SELECT \"Razon Social\" FROM \"Clientes\" WHERE \"Codigo\" = ?", {9}).toString(),
              QStringLiteral("Cliente Nueve"));
    // The open company's masters in place of the template's day-one rows, not mixed with them.
    EXPECT_EQ(valor_unico(con.db(), "SELECT count(*) FROM \"Tipos de Impuestos\" WHERE Nombre = 'IVA General'").toInt(), 0);
    // False is the right answer here: the masters are those of the open company, so they do not
    // match the day-one rows.
    EXPECT_FALSE(datos_iniciales_al_dia(con.db()));
    // The template's discount row now holds the open company's.
    EXPECT_DOUBLE_EQ(valor_unico(con.db(), "SELECT \"C11\" FROM \"Tabla Descuentos\"").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(valor_unico(con.db(), "SELECT \"C55\" FROM \"Tabla Descuentos\"").toDouble(), 12.0);

    // Its record is the window's, not the open company's.
    const DatosEmpresa d = *lee_datos_empresa(con.db());
    EXPECT_EQ(d.campos.value("Codigo"), QVariant(2));
    EXPECT_EQ(d.campos.value("Nombre").toString(), QStringLiteral("Sucursal Norte"));
    // The open company has "logo.jpg" in this field, and the window gave none.
    EXPECT_TRUE(d.campos.value("Archivo Imagen").toString().isEmpty());

    // The open company stays open, untouched.
    EXPECT_EQ(vp().FicheroEmpresa, kAbierta);
    // An assertion, because the next line uses the open database.
    ASSERT_TRUE(hay_base_datos());
    EXPECT_EQ(QFileInfo(base_datos().databaseName()).fileName(), kAbierta);
    EXPECT_EQ(prueba::primera_fila(abierta, TablaDatosEmpresa).value("Nombre").toString(), QStringLiteral("Ruiz Centro"));
    EXPECT_TRUE(texto_panel(1).isEmpty());
}

// The wait window is up for the whole import, shown before the new file is begun and hidden
// once it is in place or the failure has cleaned up; a refused number shows none.
TEST_F(NuevaEmpresa, TheWaitWindowSurroundsTheImport)
{
    QStringList pasos;
    const QString nueva = carpeta_.fichero("02.MDB");
    // Evaluated inside each callback, so every recorded step tells whether 02.MDB existed at that
    // very moment.
    const auto hay = [&] { return QFileInfo::exists(nueva) ? QStringLiteral(" con fichero") : QStringLiteral(" sin fichero"); };
    registra_espera([&](const QString& texto) { pasos << QStringLiteral("muestra ") + texto + hay(); },
                    [&] { pasos << QStringLiteral("oculta") + hay(); });
    // The callbacks hold references to locals of this test. Removing them in a destructor covers
    // an early return from an ASSERT as well, and since quita is declared last it goes before the
    // variables they refer to.
    struct Quita {
        ~Quita() { registra_espera({}, {}); }
    } quita;

    abre_empresa_prueba();
    ASSERT_EQ(crea_empresa(2, datos_ventana()), ResultadoNuevaEmpresa::Creada);
    EXPECT_EQ(pasos, QStringList({QStringLiteral("muestra Creando la nueva empresa. sin fichero"),
                                  QStringLiteral("oculta con fichero")}));

    pasos.clear();
    // The file made by the first call takes number 2, so the refusal has to come before the wait
    // window is shown.
    EXPECT_EQ(crea_empresa(2, datos_ventana()), ResultadoNuevaEmpresa::CodigoExiste);
    EXPECT_TRUE(pasos.isEmpty());

    // Frees number 2 again, so the next call gets past the refusal and into the import.
    QFile::remove(nueva);
    // The connection is closed before the table is dropped from its file. vp() still names 01.MDB,
    // so the import goes on to that company and fails on the missing "Cajas".
    cierra_base_datos();
    prueba::quita_tabla(carpeta_.fichero(kAbierta), "Cajas");
    EXPECT_THROW(crea_empresa(2, datos_ventana()), ErrorTPV);
    // Hiding has to happen on the way out of an exception too, and after the cleanup: by then the
    // half-made file is already gone.
    EXPECT_EQ(pasos, QStringList({QStringLiteral("muestra Creando la nueva empresa. sin fichero"),
                                  QStringLiteral("oculta sin fichero")}));
}

TEST_F(NuevaEmpresa, ANumberWithAFileIsRefusedWithoutTouchingAnything)
{
    // The extension is tried in both cases, since a file named either way takes the number.
    for (const QString& existente : {QStringLiteral("04.MDB"), QStringLiteral("04.mdb")}) {
        SCOPED_TRACE(existente.toStdString());
        prueba::EmpresaPrueba e;
        e.codigo = 4;
        e.nombre = QStringLiteral("La de antes");
        const QString ruta = prueba::crea_empresa_prueba(existente, e);
        const QStringList antes = contenido();

        EXPECT_EQ(crea_empresa(4, datos_ventana()), ResultadoNuevaEmpresa::CodigoExiste);
        EXPECT_EQ(contenido(), antes);
        EXPECT_EQ(prueba::primera_fila(ruta, TablaDatosEmpresa).value("Nombre").toString(), QStringLiteral("La de antes"));
        // The refusal comes before the user's setting is saved, so it is still empty.
        EXPECT_TRUE(decimales_total().isEmpty());
        // Removed so the second spelling is tested alone and not beside the first.
        QFile::remove(ruta);
    }
    EXPECT_EQ(MensajeCodigoExiste, QStringLiteral("Este código ya existe."));
}

TEST_F(NuevaEmpresa, ANumberOutsideOneToNinetyNineIsAnError)
{
    // 0 and 100 are the nearest values outside the range on each side. They throw, unlike a number
    // already taken, which is an ordinary result.
    for (int numero : {0, 100, -1}) {
        SCOPED_TRACE(numero);
        EXPECT_THROW(crea_empresa(numero, datos_ventana()), ErrorTPV);
        // Not even the template is made, so the number is checked before anything is written.
        EXPECT_TRUE(contenido().isEmpty());
    }
}

TEST_F(NuevaEmpresa, AFailureHalfWayLeavesNoFile)
{
    // prepara breaks the state before the call, and campos_extra is added to the window's fields
    // for the case where the data itself is at fault.
    struct Caso {
        const char* nombre;
        std::function<void(NuevaEmpresa&)> prepara;
        QVariantMap campos_extra;
    };
    const Caso casos[] = {
        {"modelo dañado",
         [](NuevaEmpresa&) {
             // Overwrites the template just written with 8192 bytes that are no database: the file
             // is present, so it is not made anew, but it cannot be used.
             QFile f(QDir::current().filePath(FicheroModelo));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(8192, 'x'));
         },
         {}},
        {"a la empresa abierta le falta una tabla maestra",
         [](NuevaEmpresa& p) { prueba::quita_tabla(p.abre_empresa_prueba(), "Cajas"); },
         {}},
        {"la empresa abierta no tiene fichero",
         [](NuevaEmpresa&) { vp().FicheroEmpresa = QStringLiteral("05.MDB"); },
         {}},
        {"un campo que el registro no tiene", [](NuevaEmpresa& p) { p.abre_empresa_prueba(); }, {{"Sucursal", "Norte"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Written before each case so the template is already in the folder; otherwise the call
        // could create it and the listings would differ for a reason that is no failure. It has to
        // come before prepara, which may damage it.
        escribe_modelo(carpeta_.ruta(), false);
        c.prepara(*this);
        // Taken after prepara, so the files it made belong to the expected state.
        const QStringList antes = contenido();
        DatosEmpresa d = datos_ventana();
        for (auto it = c.campos_extra.cbegin(); it != c.campos_extra.cend(); ++it)
            d.campos.insert(it.key(), it.value());

        EXPECT_THROW(crea_empresa(2, d), ErrorTPV);
        // The whole listing is compared, so a temporary file left under another name fails as
        // well.
        EXPECT_EQ(contenido(), antes);
        EXPECT_FALSE(QFileInfo::exists(carpeta_.fichero("02.MDB")));
        EXPECT_TRUE(decimales_total().isEmpty());
        EXPECT_TRUE(texto_panel(1).isEmpty());

        // The next case starts from an empty folder.
        TearDown();
        // The database has just been closed, so its file can be deleted; the template goes too and
        // is written again for the next case.
        for (const QString& f : contenido())
            QFile::remove(carpeta_.fichero(f));
    }
}

TEST_F(NuevaEmpresa, ThePasswordIsStoredAsAVerifier)
{
    // Made once and kept, so the inherited password can be compared as the exact stored text.
    const QString verificador = crea_verificador(QStringLiteral("de la abierta"));
    struct Caso {
        const char* nombre;
        bool abierta;
        ClaveEmpresa clave;
        enum { Vacia, Tecleada, DeLaAbierta } espera;
    };
    // Marking decides first: unmarked drops even a typed text. Marked and typed stores a new
    // verifier; marked and empty takes the open company's, or stays empty when none is open.
    const Caso casos[] = {
        {"sin marcar", true, {false, QStringLiteral("ignorada")}, Caso::Vacia},
        {"tecleada", true, {true, QStringLiteral("Nueva clave")}, Caso::Tecleada},
        {"marcada sin teclear toma la de la abierta", true, {true, QString()}, Caso::DeLaAbierta},
        {"tecleada sin empresa abierta", false, {true, QStringLiteral("Primera")}, Caso::Tecleada},
        {"marcada sin teclear ni empresa abierta", false, {true, QString()}, Caso::Vacia},
    };
    // Incremented before use, so the five cases take numbers 11 to 15 and none meets the file of
    // an earlier one.
    int numero = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The first three cases share one open company, created only on the first pass.
        if (c.abierta && !hay_base_datos())
            abre_empresa_prueba(verificador);
        // Closes the company for the last two cases. Its file stays in the folder, so they also
        // show that a company which is merely present lends no password.
        if (!c.abierta)
            TearDown();
        DatosEmpresa d = datos_ventana();
        d.clave = c.clave;
        ASSERT_EQ(crea_empresa(++numero, d), ResultadoNuevaEmpresa::Creada);

        const QVariant valor =
            prueba::primera_fila(carpeta_.fichero(nombre_fichero_empresa(numero)), TablaDatosEmpresa)
                .value(CampoContrasenaEmpresa);
        EXPECT_FALSE(valor.isNull());  // no password is the empty text, not null
        const QString guardada = valor.toString();
        switch (c.espera) {
        case Caso::Vacia:
            EXPECT_TRUE(guardada.isEmpty());
            break;
        case Caso::DeLaAbierta:
            // Copied as it stands, not computed again from anything.
            EXPECT_EQ(guardada, verificador);
            break;
        case Caso::Tecleada:
            // Three checks together: the stored text has the form of a verifier, is not the
            // password itself, and accepts that password.
            EXPECT_TRUE(es_verificador(guardada)) << guardada.toStdString();
            EXPECT_NE(guardada, c.clave.tecleada);
            EXPECT_TRUE(coincide_contrasena(guardada, c.clave.tecleada));
            break;
        }
    }
}

TEST_F(NuevaEmpresa, ATemplateWithoutThePasswordFieldGetsItInTheCopyAndStaysUntouched)
{
    escribe_modelo(carpeta_.ruta(), false);
    const QString modelo = carpeta_.fichero(FicheroModelo);
    // Makes a template whose record table lacks the very column the password has to be written to.
    prueba::quita_campo(modelo, TablaDatosEmpresa, CampoContrasenaEmpresa);
    QFile f(modelo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    // Closed before the creation reads the template; the same object is opened again at the end to
    // compare the bytes.
    f.close();

    DatosEmpresa d = datos_ventana();
    d.clave = {true, QStringLiteral("clave")};
    ASSERT_EQ(crea_empresa(6, d), ResultadoNuevaEmpresa::Creada);

    const QString guardada = prueba::primera_fila(carpeta_.fichero("06.MDB"), TablaDatosEmpresa)
                                 .value(CampoContrasenaEmpresa)
                                 .toString();
    EXPECT_TRUE(coincide_contrasena(guardada, QStringLiteral("clave")));
    {
        // The inner block ends this connection before the folder is listed below.
        ConexionPrivada con(carpeta_.fichero("06.MDB"));
        // No differences from the catalogue means the column was added as the catalogue defines
        // it, not merely under the right name.
        EXPECT_TRUE(compara_con_catalogo(con.db(), catalogo()).vacia());
    }

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_EQ(contenido(), QStringList({"06.MDB", "MODELO.MDB"}));
}

}  // namespace
}  // namespace tpv

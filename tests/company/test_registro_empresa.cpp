// The company record read for the company window and written back from it: the stored values,
// the password box that never shows the stored password, the entry texts read back as numbers,
// an older file without "Contraseña", and the setting of the totals' decimals.

#include "companyfile/registro_empresa.h"
#include "data/conexion.h"
#include "support/empresa_prueba.h"
#include "base/ajustes.h"
#include "base/variables.h"
#include "data/consulta.h"
#include "platform/errores.h"
#include "shell/contrasenas.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tpv {
namespace {

// Checks lee_datos_empresa and escribe_datos_empresa, which move the company row between its file
// and a DatosEmpresa. Most tests build a company file, save a DatosEmpresa into it and read the
// raw row back, so that the writer is not judged by the reader alone. The totals' decimals travel
// in the same DatosEmpresa but are kept in a program setting, so the refused saves also check that
// this setting stayed unwritten. The last test follows a change of decimals into the totals kept
// in the documents.
const QString kFichero = QStringLiteral("01.MDB");

// Supplies a company file with known values and a direct look at its row. Each test has its own
// temporary folder, so a test starts without a file from another one.
class RegistroEmpresa : public ::testing::Test {
protected:
    // Creates the company file and returns its path. The three fixed fields are inserted after the
    // caller's, so they win: a "Codigo Postal" passed in campos would still end up as 28013.
    QString crea(const QString& contrasena = {}, const QVariantMap& campos = {})
    {
        prueba::EmpresaPrueba e;
        e.nombre = QStringLiteral("Ferretería Ruiz");
        e.contrasena = contrasena;
        e.campos = campos;
        e.campos.insert(QStringLiteral("Codigo Postal"), 28013);
        e.campos.insert(QStringLiteral("Razon Social"), QStringLiteral("Ruiz e Hijos SL"));
        e.campos.insert(QStringLiteral("Caja Recibos"), 3);
        return prueba::crea_empresa_prueba(kFichero, e);
    }

    // Reads the row straight from the table, without lee_datos_empresa, so the stored password
    // text is included and nulls can be told from empty texts.
    QVariantMap fila(const QString& ruta) { return prueba::primera_fila(ruta, TablaDatosEmpresa); }

    prueba::CarpetaTemporal carpeta_;
    prueba::GuionInstalado guion_;
};

// The mark depends on whether something is stored, not on its form: a verifier and a plain old
// password both set it, and neither text is handed back.
TEST_F(RegistroEmpresa, ReadsTheStoredFieldsAndMarksAStoredPassword)
{
    struct Caso {
        const char* nombre;
        QString guardada;
        bool marcada;
    };
    const Caso casos[] = {
        {"sin contraseña", QString(), false},
        {"verificador", crea_verificador(QStringLiteral("clave")), true},
        {"tecleada por una version antigua", QStringLiteral("antigua"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // All cases use the same file name, so the company of the case before is removed first.
        QFile::remove(carpeta_.fichero(kFichero));
        const QString ruta = crea(c.guardada);
        const std::optional<DatosEmpresa> d = lee_datos_empresa(ruta);
        // Stops before the optional is dereferenced, which is undefined when it is empty.
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->clave.marcada, c.marcada);
        EXPECT_TRUE(d->clave.tecleada.isEmpty());
        // The password must not come through the general fields either, where a caller could show
        // it by going over them all.
        EXPECT_FALSE(d->campos.contains(CampoContrasenaEmpresa));
        EXPECT_EQ(d->campos.value("Codigo"), QVariant(1));
        EXPECT_EQ(d->campos.value("Nombre").toString(), QStringLiteral("Ferretería Ruiz"));
        EXPECT_EQ(d->campos.value("Codigo Postal"), QVariant(28013));
        EXPECT_EQ(d->campos.value("Dual"), QVariant(true));
        EXPECT_EQ(d->campos.value("Estado").toString(), QStringLiteral("Pendiente"));
    }
}

TEST_F(RegistroEmpresa, TotalsShowTheSettingOrTwoWhenEmpty)
{
    const QString ruta = crea();
    // No setting has been written yet, so the "2" is the reader's default. After the setting is
    // written, the same untouched file gives "3", which shows that the value does not come from
    // the company row.
    EXPECT_EQ(lee_datos_empresa(ruta)->totales, QStringLiteral("2"));
    escribe_ajuste(SeccionOpciones, QStringLiteral("DecimalesTotalDocumento"), QStringLiteral("3"));
    EXPECT_EQ(lee_datos_empresa(ruta)->totales, QStringLiteral("3"));
}

TEST_F(RegistroEmpresa, ATableWithoutARowGivesNoRecord)
{
    prueba::EmpresaPrueba e;
    // The table exists but has no row, which the reader reports as an empty optional and not as an
    // error.
    e.con_registro = false;
    const QString ruta = prueba::crea_empresa_prueba(kFichero, e);
    EXPECT_FALSE(lee_datos_empresa(ruta).has_value());

    // Nothing to save into: refused, and the setting is left alone.
    DatosEmpresa d;
    d.totales = QStringLiteral("4");
    try {
        escribe_datos_empresa(ruta, d);
        FAIL() << "se esperaba un error";
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), nerror::SinRegistroActual);
    }
    // An empty text means the setting was not written: the save has to find out that there is no
    // row before it stores the "4".
    EXPECT_TRUE(lee_ajuste(SeccionOpciones, QStringLiteral("DecimalesTotalDocumento")).isEmpty());
}

// The mark decides first and the typed text second: unmarked removes the password even if
// something was typed, marked with a text stores a new verifier, and marked without a text keeps
// what was there.
TEST_F(RegistroEmpresa, ThePasswordIsStoredAsAVerifierOrLeftAlone)
{
    // Made once and shared, so that the cases that keep the password can compare the stored text
    // character by character.
    const QString verificador = crea_verificador(QStringLiteral("vieja"));
    struct Caso {
        const char* nombre;
        QString guardada;
        ClaveEmpresa clave;
        enum { Vacia, Nueva, Guardada } espera;
    };
    const Caso casos[] = {
        {"sin marcar la quita", verificador, {false, QString()}, Caso::Vacia},
        {"sin marcar aunque se teclee", verificador, {false, QStringLiteral("x")}, Caso::Vacia},
        {"marcada y tecleada", verificador, {true, QStringLiteral("Nueva 1")}, Caso::Nueva},
        {"marcada y tecleada sin tener", QString(), {true, QStringLiteral("Nueva 1")}, Caso::Nueva},
        {"marcada sin teclear conserva el verificador", verificador, {true, QString()}, Caso::Guardada},
        {"marcada sin teclear conserva la antigua", QStringLiteral("antigua"), {true, QString()}, Caso::Guardada},
        {"tecleada reemplaza la antigua", QStringLiteral("antigua"), {true, QStringLiteral("otra")}, Caso::Nueva},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(carpeta_.fichero(kFichero));
        const QString ruta = crea(c.guardada);
        // Starts from what was read and replaces just the password part, so the outcome depends on
        // the mark and the typed text alone.
        DatosEmpresa d = *lee_datos_empresa(ruta);
        d.clave = c.clave;
        escribe_datos_empresa(ruta, d);

        const QVariant valor = fila(ruta).value(CampoContrasenaEmpresa);
        EXPECT_FALSE(valor.isNull());  // no password is the empty text, not null
        const QString guardada = valor.toString();
        switch (c.espera) {
        case Caso::Vacia:
            EXPECT_TRUE(guardada.isEmpty());
            break;
        case Caso::Guardada:
            // An old password kept this way stays as the plain text it was; saving does not turn
            // it into a verifier.
            EXPECT_EQ(guardada, c.guardada);
            break;
        case Caso::Nueva:
            EXPECT_TRUE(es_verificador(guardada)) << guardada.toStdString();
            EXPECT_LE(guardada.size(), 25);
            // A verifier is not the password's own text, so it is checked by matching against what
            // was typed, not by comparing strings.
            EXPECT_TRUE(coincide_contrasena(guardada, c.clave.tecleada));
            // In the first of these cases the file held a verifier for "vieja", so this shows that
            // the old password stops working once replaced.
            EXPECT_FALSE(coincide_contrasena(guardada, QStringLiteral("vieja")));
            break;
        }
        // Read back, the box says only that there is one.
        const DatosEmpresa leido = *lee_datos_empresa(ruta);
        // Closes the circle with the reader: after a removal the stored text is empty and the box
        // comes back unmarked.
        EXPECT_EQ(leido.clave.marcada, !guardada.isEmpty());
        EXPECT_TRUE(leido.clave.tecleada.isEmpty());
    }
}

TEST_F(RegistroEmpresa, TheWindowsTextsAreStoredAsTheirFields)
{
    const QString ruta = crea();
    DatosEmpresa d;
    // Numbers arrive as the texts of their entry boxes. An empty or unreadable one, such as "abc",
    // is stored as 0 instead of being refused, while a null for a text field is stored as the
    // empty text.
    d.campos = {
        {"Codigo", "7"},               // never changes after creation
        {"Nombre", "Ruiz Centro"},
        {"Año", ""},
        {"Codigo Postal", ""},
        {"Cliente Tickets", "12"},
        {"Cliente Tarjeta", "abc"},
        {"Decimales Euros", "3"},
        {"Decimales Pesetas", ""},
        {"Moneda Principal", 1},
        {"Dual", false},
        {"Tickets Rapidos", true},
        {"Observaciones", "Primera línea\nSegunda"},
        {"Fax", QVariant()},
        {"Estado", "Pagado"},
    };
    d.totales = QString();
    escribe_datos_empresa(ruta, d);

    const QVariantMap f = fila(ruta);
    // The "7" given for Codigo is ignored without an error, and the row keeps its 1.
    EXPECT_EQ(f.value("Codigo"), QVariant(1));
    EXPECT_EQ(f.value("Nombre").toString(), QStringLiteral("Ruiz Centro"));
    EXPECT_EQ(f.value("Año"), QVariant(0));
    EXPECT_EQ(f.value("Codigo Postal"), QVariant(0));
    EXPECT_EQ(f.value("Cliente Tickets"), QVariant(12));
    EXPECT_EQ(f.value("Cliente Tarjeta"), QVariant(0));
    EXPECT_EQ(f.value("Decimales Euros"), QVariant(3));
    EXPECT_EQ(f.value("Decimales Pesetas"), QVariant(0));
    EXPECT_EQ(f.value("Moneda Principal"), QVariant(1));
    EXPECT_EQ(f.value("Dual"), QVariant(false));
    EXPECT_EQ(f.value("Tickets Rapidos"), QVariant(true));
    EXPECT_EQ(f.value("Observaciones").toString(), QStringLiteral("Primera línea\nSegunda"));
    EXPECT_FALSE(f.value("Fax").isNull());
    EXPECT_EQ(f.value("Fax").toString(), QString());
    EXPECT_EQ(f.value("Estado").toString(), QStringLiteral("Pagado"));
    // Fields the window did not give keep their values.
    EXPECT_EQ(f.value("Razon Social").toString(), QStringLiteral("Ruiz e Hijos SL"));
    EXPECT_EQ(f.value("Caja Recibos"), QVariant(3));
    // An empty "Totales:" writes 2.
    EXPECT_EQ(lee_ajuste(SeccionOpciones, QStringLiteral("DecimalesTotalDocumento")), QStringLiteral("2"));

    // The same fields are saved a second time with a value for the totals, which now replaces the
    // default of 2 in the setting.
    d.totales = QStringLiteral("3");
    escribe_datos_empresa(ruta, d);
    EXPECT_EQ(lee_ajuste(SeccionOpciones, QStringLiteral("DecimalesTotalDocumento")), QStringLiteral("3"));
}

TEST_F(RegistroEmpresa, WritingBackWhatWasReadLeavesTheRowUnchanged)
{
    // The round trip includes a password: it is read as marked with nothing typed, the combination
    // that keeps the stored verifier, so this field must come back unchanged too.
    const QString ruta = crea(crea_verificador(QStringLiteral("clave")),
                              {{"Observaciones", "Notas"}, {"Archivo Imagen", "logo.jpg"}, {"Avisar Riesgo", true}});
    const QVariantMap antes = fila(ruta);
    escribe_datos_empresa(ruta, *lee_datos_empresa(ruta));
    const QVariantMap despues = fila(ruta);
    // The loop below looks up each old key in the new row, so it is stopped here if the two do not
    // have the same fields.
    ASSERT_EQ(despues.keys(), antes.keys());
    for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // A text never written reads as empty in the window and is stored as the empty text.
        if (it.value().isNull())
            EXPECT_EQ(despues.value(it.key()), QVariant(QStringLiteral("")));
        else
            EXPECT_EQ(despues.value(it.key()), it.value());
    }
}

// Uses the overloads that take an open database. The new name must be visible through that same
// connection and still be there once it is closed and the file is read afresh.
TEST_F(RegistroEmpresa, TheSharedConnectionSeesWhatWasWritten)
{
    const QString ruta = crea();
    QSqlDatabase db = abre_base_datos(ruta);
    DatosEmpresa d = *lee_datos_empresa(db);
    d.campos.insert("Nombre", "Otro Nombre");
    escribe_datos_empresa(db, d);
    EXPECT_EQ(lee_datos_empresa(db)->campos.value("Nombre").toString(), QStringLiteral("Otro Nombre"));
    // Closed before the last check, so that the name is read from the file and not through the
    // connection that wrote it.
    cierra_base_datos();
    EXPECT_EQ(fila(ruta).value("Nombre").toString(), QStringLiteral("Otro Nombre"));
}

TEST_F(RegistroEmpresa, AFileWithoutThePasswordFieldIsReadAndWrittenWithoutIt)
{
    const QString ruta = crea();
    // Drops the column to imitate an older file. The reader must then report no password instead
    // of failing.
    prueba::quita_campo(ruta, TablaDatosEmpresa, CampoContrasenaEmpresa);
    DatosEmpresa d = *lee_datos_empresa(ruta);
    EXPECT_FALSE(d.clave.marcada);
    // A password is typed although there is no column to hold it. It is left out without an error,
    // and the rest of the save goes ahead.
    d.clave = {true, QStringLiteral("nueva")};
    d.campos.insert("Nombre", "Con Nombre Nuevo");
    escribe_datos_empresa(ruta, d);
    const QVariantMap f = fila(ruta);
    EXPECT_EQ(f.value("Nombre").toString(), QStringLiteral("Con Nombre Nuevo"));
    EXPECT_FALSE(f.contains(CampoContrasenaEmpresa));
}

// A refused save is all or nothing: the error carries the right number, the row stays equal to its
// earlier copy and the setting stays unwritten.
TEST_F(RegistroEmpresa, WhatCannotBeStoredChangesNothing)
{
    struct Caso {
        const char* nombre;
        QVariantMap campos;
        int error;
    };
    // Each case pairs the bad field with a valid Nombre, so a save that wrote some fields before
    // failing would show up as a changed row. 300 does not fit a byte, whose largest value is 255.
    const Caso casos[] = {
        {"un campo que la tabla no tiene", {{"Nombre", "X"}, {"Sucursal", "Norte"}}, nerror::ArgumentoNoValido},
        {"decimales fuera de un byte", {{"Nombre", "X"}, {"Decimales Euros", "300"}}, nerror::Desbordamiento},
    };
    // One file serves all the cases, since none of them may change it.
    const QString ruta = crea();
    const QVariantMap antes = fila(ruta);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosEmpresa d;
        d.campos = c.campos;
        d.totales = QStringLiteral("5");
        try {
            escribe_datos_empresa(ruta, d);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "se esperaba un error";
        } catch (const ErrorTPV& e) {
            EXPECT_EQ(e.numero(), c.error);
        }
        EXPECT_EQ(fila(ruta), antes);
        EXPECT_TRUE(lee_ajuste(SeccionOpciones, QStringLiteral("DecimalesTotalDocumento")).isEmpty());
    }
}

// New decimals change what every kept document total rounds to: the save computes them again
// with the new decimals in its own transaction; other changes leave them alone; a failure
// leaves the record and every total as they were, and the program's decimals as they were.
TEST_F(RegistroEmpresa, NewDecimalsComputeTheKeptTotalsAgain)
{
    struct Caso {
        const char* nombre;
        QVariantMap campos;
        double factura;  // the kept totals afterwards; 999 is the stale mark left alone
        double ticket;
        bool falla = false;
    };
    // Euros rounds prices and amounts, Cantidades the quantities: with no euro decimals 10,05
    // becomes 10 and 35 + 6 gives 41, and with no quantity decimals 1,5 becomes 2 and 40,10 + 6,42
    // gives 46,52. The ticket line has an IVA of 21, yet its totals, 11 and 13,40, add nothing for
    // it.
    const Caso casos[] = {
        {"otro nombre: los totales no se tocan", {{"Nombre", "Otro"}}, 999, 999},
        {"los mismos decimales, escritos de nuevo", {{"Decimales Euros", "2"}, {"Decimales Cantidades", "2"}}, 999, 999},
        // 1,5 x 10 + 2 x 10 = 35 and 16 % of it, 5,6, each to whole euros; 1,5 x 7 = 10,5 -> 11
        {"euros sin decimales", {{"Decimales Euros", "0"}}, 41, 11},
        // 2 x 10,05 + 2 x 10 = 40,10 and 6,42 of IVA; 2 x 6,70
        {"cantidades sin decimales", {{"Decimales Cantidades", "0"}}, 46.52, 13.40},
        {"un fallo al guardar un total", {{"Nombre", "Otro"}, {"Decimales Euros", "0"}}, 999, 999, true},
    };
    // vp() is shared by the whole program and outlives this test, so its decimals are kept here
    // and put back at the end.
    const std::uint8_t euros = vp().DecimalesEuros;
    const std::uint8_t cantidades = vp().DecimalesCantidades;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(carpeta_.fichero(kFichero));
        // The file starts with 2 decimals for both, so writing the text "2" again is no change and
        // must not set off a new calculation.
        const QString ruta = crea({}, {{"Decimales Euros", 2}, {"Decimales Cantidades", 2}, {"Decimales Pesetas", 0},
                                       {"Decimales Descuento", 2}});
        {
            // The connection lives in its own block so that it is gone before the save opens the
            // file.
            ConexionPrivada con(ruta);
            const QString total = QStringLiteral("\"Total Documento\"");
            // 999 does not match the lines inserted below, so a total that was computed again can
            // be told from one left alone.
            ejecuta(con.db(), QStringLiteral("INSERT INTO \"Cabecera Facturas de Venta\" (Numero, Moneda, ") + total +
                                  QStringLiteral(") VALUES (1, 2, 999)"));
            ejecuta(con.db(), QStringLiteral("INSERT INTO \"Lineas Facturas de Venta\" (Numero, Linea, Cantidad, Precio, IVA) "
                                             "VALUES (1, 1, 1.5, 10.05, 16), (1, 2, 2, 10, 16)"));
            ejecuta(con.db(), QStringLiteral("INSERT INTO \"Cabecera Tickets de Venta\" (Numero, Moneda, ") + total +
                                  QStringLiteral(") VALUES (1, 2, 999)"));
            ejecuta(con.db(), QStringLiteral("INSERT INTO \"Lineas Tickets de Venta\" (Numero, Linea, Cantidad, Precio, IVA) "
                                             "VALUES (1, 1, 1.5, 6.7, 21)"));
            // The trigger makes any update of a ticket total fail in the middle of the save. An
            // invoice total computed before that point must also return to 999.
            if (c.falla)
                ejecuta(con.db(), QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE OF ") + total +
                                      QStringLiteral(" ON \"Cabecera Tickets de Venta\" BEGIN SELECT RAISE(ABORT, 'no'); END"));
        }
        const QVariantMap antes = fila(ruta);
        // Differs from both the file's 2 and the new 0, so a calculation that used the program's
        // decimals would give itself away: the ticket would be 1,5 x 6,7 = 10,05 instead of 11.
        vp().DecimalesEuros = 4;  // the program's own, not the file's
        vp().DecimalesCantidades = 4;
        DatosEmpresa d;
        // Holds just the changed fields, so the decimals not mentioned have to be taken from the
        // file's row.
        d.campos = c.campos;
        if (c.falla)
            EXPECT_THROW(escribe_datos_empresa(ruta, d), ErrorTPV);
        else
            escribe_datos_empresa(ruta, d);
        // Holds after a failed save as well as after a good one, so it is checked for every case.
        EXPECT_EQ(vp().DecimalesEuros, 4);
        EXPECT_EQ(vp().DecimalesCantidades, 4);
        ConexionPrivada con(ruta);
        const auto guardado = [&](const char* tabla) {
            return valor_unico(con.db(), QStringLiteral("SELECT \"Total Documento\" FROM \"Cabecera %1\"").arg(QLatin1String(tabla)))
                .toDouble();
        };
        EXPECT_DOUBLE_EQ(guardado("Facturas de Venta"), c.factura);
        EXPECT_DOUBLE_EQ(guardado("Tickets de Venta"), c.ticket);
        // The failing case also changes Nombre, so an equal row shows that the record was rolled
        // back together with the totals.
        if (c.falla)
            EXPECT_EQ(fila(ruta), antes);
    }
    vp().DecimalesEuros = euros;
    vp().DecimalesCantidades = cantidades;
}

}  // namespace
}  // namespace tpv

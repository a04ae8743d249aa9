// Opening a company: the password before anything is written, the options read after the
// upgrade, the caption, the exchange rate, and a refused company that changes nothing.
#include "companyfile/apertura.h"
#include "platform/ventana_raiz.h"
#include "data/conexion.h"
#include "base/ajustes.h"
#include "base/variables.h"
#include "rules/maestros/verificador.h"
#include "shell/contrasenas.h"
#include "shell/pregunta_contrasena.h"
#include "support/dialogos_guion.h"
#include "support/disco_que_falla.h"
#include "support/entorno.h"

#include "support/empresa_prueba.h"
#include "company/acceso_empresa.h"

#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// The number in each name matches the code of the company record made in it, which the caption
// shows: "1 - Tienda Sol", "2 - Segunda". In the tests of refusals company 1 is usually the one
// already open and company 2 the one tried.
const QString Fichero1 = QStringLiteral("01.MDB");
const QString Fichero2 = QStringLiteral("02.MDB");

// Everything an opening may change, as one text per item.
QStringList estado()
{
    // The snapshots are compared whole, so a new option that an opening loads has to be added to
    // this list too, or a refused opening could change it unnoticed.
    const VariablesPublicas& v = vp();
    QStringList r;
    // The file name has to stay the first item: AFailedOpeningKeepsThePreviousCompany reads it as
    // `antes.value(0)`. Without a main window the caption counts as empty text. Booleans go in as
    // 0 or 1.
    r << v.FicheroEmpresa << (ventana_raiz() ? ventana_raiz()->windowTitle() : QString())
      << QString::number(double(v.RelacionMonedas)) << QString::number(v.MonedaDual)
      << QString::number(v.AvisarRiesgo) << QString::number(v.ActualizarPVP) << QString::number(v.PreguntarTalla)
      << QString::number(v.TicketsRapidos) << QString::number(v.ClienteTickets) << QString::number(v.ClienteTarjeta)
      << QString::number(v.CajaRecibos) << QString::number(v.CajaPagos) << v.EstadoRecibos
      << QString::number(v.DecimalesPesetas) << QString::number(v.DecimalesEuros)
      << QString::number(v.DecimalesCantidades) << QString::number(v.DecimalesDescuento)
      << QString::number(v.DecimalesTotal) << QString::number(v.MonedaPrincipal);
    return r;
}

// Answers the next password prompt with `texto`, or cancels it when there is none.
void contesta(DialogosGuion& guion, std::optional<QString> texto, QString* pregunta = nullptr)
{
    // The answer is only registered here; the dialog appears later, inside the opening. So `texto`
    // is captured by value, while `pregunta` is a bare pointer whose string must outlive the call
    // to `abre_empresa_elegida`.
    guion.en_modal([texto, pregunta](QDialog& d) {
        // The cast is to a reference, so a dialog of another class throws std::bad_cast instead of
        // being answered as if it were the password prompt.
        auto& p = dynamic_cast<frmPreguntaContrasena&>(d);
        // The question is copied before the answer is chosen, so a cancelled prompt has its
        // wording checked as well.
        if (pregunta)
            *pregunta = p.pregunta();
        // No value means cancel. An empty string is still an answer: it is typed and accepted,
        // which the row "verifier, empty answer" relies on.
        if (!texto)
            return int(QDialog::Rejected);
        p.texRespuesta()->setText(*texto);
        return int(QDialog::Accepted);
    });
}

int modales(const DialogosGuion& g)
{
    // Message boxes and dialogs go into the same list, so only the entries of type Modal are
    // added, each comparison counting 0 or 1. A refusal told in a box with no password asked
    // therefore gives 0 here and 1 in `textos()`.
    int n = 0;
    for (const auto& d : g.mostrados)
        n += d.tipo == DialogoMostrado::Tipo::Modal;
    return n;
}

class Apertura : public ::testing::Test {
protected:
    // The main window is a member of the fixture and is registered by address, so `TearDown` has
    // to take it back before the members are destroyed.
    void SetUp() override { pon_ventana_raiz(&principal); }
    void TearDown() override
    {
        // Members are destroyed only after `TearDown`, so the shared connection is closed while
        // the temporary folder that holds its file still exists.
        cierra_base_datos();
        pon_ventana_raiz(nullptr);
    }

    // Company 1 open, with options unlike those of the company tried afterwards.
    void abre_primera()
    {
        EmpresaPrueba e;
        e.nombre = QStringLiteral("Primera");
        // These values are the opposite of those the tests give company 2: 3 decimals against 2,
        // main currency 1 against 2, receipts till 7 against 0, risk warning on against off. An
        // option that leaks from one company into the other shows as a difference.
        e.campos = {{QStringLiteral("Decimales Euros"), 3},
                    {QStringLiteral("Moneda Principal"), 1},
                    {QStringLiteral("Caja Recibos"), 7},
                    {QStringLiteral("Avisar Riesgo"), true}};
        crea_empresa_prueba(Fichero1, e);
        // A failed ASSERT leaves only this helper, and the calling test goes on. A test that
        // depends on company 1 being open can check it for itself, as
        // AFailedOpeningKeepsThePreviousCompany does with the first item of its snapshot.
        ASSERT_TRUE(abre_empresa_elegida(Fichero1));
        // What the first opening showed is dropped, so the later counts of messages and dialogs
        // belong to the second opening alone.
        guion->mostrados.clear();
    }

    // In the fresh data folder the caller has just made: the main window's caption back to the
    // application's, company 1 open, and company 2 made from `e`. Returns company 2's path.
    QString segunda_tras_la_primera(EmpresaPrueba e)
    {
        pon_ventana_raiz(&principal);
        // The test window outlives the cases of a loop, so without this a caption left by the case
        // before would still be there when company 1 opens.
        principal.setWindowTitle(TituloAplicacion);
        abre_primera();
        // `e` is a copy, so the code is forced to 2 here whatever the caller put in it, and the
        // caller's own record stays as it was.
        e.codigo = 2;
        return crea_empresa_prueba(Fichero2, e);
    }

    // Declared first so that it is destroyed last, after the dialog script and the window.
    CarpetaTemporal carpeta;
    GuionInstalado guion;
    QMainWindow principal;
};

TEST_F(Apertura, OptionsLoadedInOrderAndCaptionWithCodeAndName)
{
    EmpresaPrueba e;
    e.nombre = QStringLiteral("Tienda Sol");
    // The customers and tills take 11 to 14 and the decimals 1, 3, 4 and 5, so two fields read
    // into each other's variable would be noticed. "Tickets Rapidos" is stored as null on purpose.
    e.campos = {{QStringLiteral("Dual"), false},
                {QStringLiteral("Avisar Riesgo"), true},
                {QStringLiteral("Actualizar PVP"), true},
                {QStringLiteral("Preguntar Talla"), true},
                {QStringLiteral("Tickets Rapidos"), QVariant()},
                {QStringLiteral("Cliente Tickets"), 11},
                {QStringLiteral("Cliente Tarjeta"), 12},
                {QStringLiteral("Caja Recibos"), 13},
                {QStringLiteral("Caja Pagos"), 14},
                {QStringLiteral("Estado"), QStringLiteral("Pagado")},
                {QStringLiteral("Decimales Pesetas"), 1},
                {QStringLiteral("Decimales Euros"), 3},
                {QStringLiteral("Decimales Cantidades"), 4},
                {QStringLiteral("Decimales Descuento"), 5},
                {QStringLiteral("Moneda Principal"), 1}};
    crea_empresa_prueba(Fichero1, e);
    // The options are loaded directly, without the opening that would choose the file, so the test
    // has to name the current company itself.
    vp().FicheroEmpresa = Fichero1;
    // Set to true first, so that finding false afterwards proves that the null was read as false
    // and not merely skipped.
    vp().TicketsRapidos = true;
    // The rate in force (200) and the setting (150,5) differ, so a load that took the setting
    // would end with 150.5.
    vp().RelacionMonedas = 200.0f;
    escribe_ajuste(ajuste::RelacionPrincipalSecundaria, QStringLiteral("150,5"));

    carga_opciones_empresa();

    EXPECT_TRUE(guion->mostrados.isEmpty()) << qPrintable(guion->textos().join(" | "));
    const VariablesPublicas& v = vp();
    EXPECT_FALSE(v.MonedaDual);
    EXPECT_TRUE(v.AvisarRiesgo);
    EXPECT_TRUE(v.ActualizarPVP);
    EXPECT_TRUE(v.PreguntarTalla);
    EXPECT_FALSE(v.TicketsRapidos) << "a null Boolean reads as false";
    EXPECT_EQ(v.ClienteTickets, 11);
    EXPECT_EQ(v.ClienteTarjeta, 12);
    EXPECT_EQ(v.CajaRecibos, 13);
    EXPECT_EQ(v.CajaPagos, 14);
    EXPECT_EQ(v.EstadoRecibos, QStringLiteral("Pagado"));
    EXPECT_EQ(v.DecimalesPesetas, 1);
    EXPECT_EQ(v.DecimalesEuros, 3);
    EXPECT_EQ(v.DecimalesCantidades, 4);
    EXPECT_EQ(v.DecimalesDescuento, 5);
    EXPECT_EQ(v.DecimalesTotal, 2) << "setting missing";
    EXPECT_EQ(v.MonedaPrincipal, 1);
    // The caption names the company as the opening does, with its code.
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Tavorino TPV. Empresa: 1 - Tienda Sol"));
    EXPECT_FLOAT_EQ(v.RelacionMonedas, 200.0f) << "only the opening takes the exchange rate";
}

TEST_F(Apertura, TotalDecimalsFromTheSetting)
{
    crea_empresa_prueba(Fichero1);
    vp().FicheroEmpresa = Fichero1;
    for (const char* texto : {"3", "3.0", "3,0", "4", "2.6"}) {
        SCOPED_TRACE(texto);
        escribe_ajuste(ajuste::DecimalesTotalDocumento, QString::fromUtf8(texto));
        carga_opciones_empresa();
        // The expected value is worked out from the text: a comma becomes a point and the number
        // is rounded to the nearest whole. "3,0" gives 3 and "2.6" also gives 3, so a fraction is
        // neither an error nor cut down to 2.
        EXPECT_EQ(vp().DecimalesTotal, qRound(QString::fromUtf8(texto).replace(',', '.').toDouble()));
        EXPECT_TRUE(guion->mostrados.isEmpty());
    }
    // A good load first fixes the value at 3. The failed load below must leave that 3 and not go
    // back to the 2 used when the setting is missing.
    escribe_ajuste(ajuste::DecimalesTotalDocumento, QStringLiteral("3"));
    carga_opciones_empresa();

    // Not a number: reported once; no option of the record is taken.
    escribe_ajuste(ajuste::DecimalesTotalDocumento, QStringLiteral("x"));
    // 9 serves as a mark: had the failed load taken the main currency from the record, it would
    // have been overwritten.
    vp().MonedaPrincipal = 9;
    carga_opciones_empresa();
    EXPECT_EQ(guion->textos().size(), 1);
    EXPECT_TRUE(guion->textos().value(0).startsWith(QStringLiteral("Se ha producido el error nº 13.")));
    EXPECT_EQ(vp().DecimalesTotal, 3);
    EXPECT_EQ(vp().MonedaPrincipal, 9);
}

// Ways a company record can hold an option that cannot be read.
struct OpcionIlegible {
    const char* nombre;
    // Runs after the company file has been made at `ruta`. It is a plain function pointer, so the
    // lambdas given to it cannot capture anything. A case may ignore the path and spoil a setting
    // instead of the file.
    void (*prepara)(const QString& ruta);
};

// Runs one statement on a connection of its own, which is gone on return, so the opening under
// test does not find the file held by it. It also serves to drop an index and to change the
// journal mode. SQLite records WAL mode in the file itself, so leaving it lasts beyond this
// connection.
void pon_en_registro(const QString& ruta, const char* sql)
{
    ConexionPrivada con(ruta);
    QSqlQuery q(con.db());
    ASSERT_TRUE(q.exec(QString::fromUtf8(sql)));
}

// Two tests share these rows. AFailedOpeningKeepsThePreviousCompany loops over the whole array,
// but FailureWhileReadingChangesNoOption names its four rows by index, so a row added here must be
// added there too. The null in the last option matters because by then the others could already
// have been read: nothing may be taken until all have been.
const OpcionIlegible OpcionesIlegibles[] = {
    {"null in Caja Pagos", [](const QString& r) { pon_en_registro(r, "UPDATE \"Datos Empresa\" SET \"Caja Pagos\" = NULL"); }},
    {"Decimales Euros out of range",
     [](const QString& r) { pon_en_registro(r, "UPDATE \"Datos Empresa\" SET \"Decimales Euros\" = 300"); }},
    {"the last option null",
     [](const QString& r) { pon_en_registro(r, "UPDATE \"Datos Empresa\" SET \"Moneda Principal\" = NULL"); }},
    {"total decimals setting not a number", [](const QString&) { escribe_ajuste(ajuste::DecimalesTotalDocumento, "x"); }},
};

TEST_F(Apertura, FailureWhileReadingChangesNoOption)
{
    // The missing field belongs only in this test, which loads the options without the upgrade. In
    // a full opening the upgrade would add "Cliente Tarjeta" and the company would open.
    const OpcionIlegible casos[] = {
        {"older file without Cliente Tarjeta",
         [](const QString& r) { quita_campo(r, QStringLiteral("Datos Empresa"), QStringLiteral("Cliente Tarjeta")); }},
        OpcionesIlegibles[0], OpcionesIlegibles[1], OpcionesIlegibles[2], OpcionesIlegibles[3],
    };
    for (const OpcionIlegible& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaTemporal otra;
        pon_ventana_raiz(&principal);
        principal.setWindowTitle(QStringLiteral("antes"));
        guion->mostrados.clear();
        EmpresaPrueba e;
        e.campos = {{QStringLiteral("Dual"), false},           {QStringLiteral("Avisar Riesgo"), true},
                    {QStringLiteral("Actualizar PVP"), true},  {QStringLiteral("Preguntar Talla"), true},
                    {QStringLiteral("Tickets Rapidos"), true}, {QStringLiteral("Cliente Tickets"), 21},
                    {QStringLiteral("Cliente Tarjeta"), 22},   {QStringLiteral("Caja Recibos"), 23},
                    {QStringLiteral("Caja Pagos"), 24},        {QStringLiteral("Estado"), QStringLiteral("Pagado")},
                    {QStringLiteral("Decimales Pesetas"), 1},  {QStringLiteral("Decimales Euros"), 3}};
        // The file is spoiled after it is made and before the snapshot, so the preparation itself
        // cannot count as a change made by the load.
        c.prepara(crea_empresa_prueba(Fichero1, e));
        vp().FicheroEmpresa = Fichero1;
        // Taken after the current file is set, because the file name is part of the snapshot and
        // would otherwise differ without any option having changed.
        const QStringList antes = estado();

        carga_opciones_empresa();

        ASSERT_EQ(guion->textos().size(), 1) << qPrintable(guion->textos().join(" | "));
        EXPECT_TRUE(guion->textos().value(0).startsWith(QStringLiteral("Se ha producido el error")));
        EXPECT_EQ(estado(), antes) << "no option of the record is taken when one cannot be read";
    }
}

TEST_F(Apertura, AFailedOpeningKeepsThePreviousCompany)
{
    struct Caso {
        const char* nombre;
        void (*prepara)(const QString& ruta);
    };
    // A vector, because the unreadable options are appended below to the two cases of a failed
    // upgrade.
    std::vector<Caso> casos = {
        {"the upgrade fails",
         [](const QString& r) {
             // Two customers with one code: the key the upgrade makes cannot be made.
             quita_campo(r, QStringLiteral("Datos Empresa"), QStringLiteral("Cliente Tarjeta"));
             // The index has to go before the rows are added: while it is there, the second
             // customer with code 1 would be rejected.
             pon_en_registro(r, "DROP INDEX \"Clientes.CLI_COD\"");
             inserta_filas(r, QStringLiteral("Clientes"),
                           {{{QStringLiteral("Codigo"), 1}, {QStringLiteral("Razon Social"), QStringLiteral("Uno")}},
                            {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Razon Social"), QStringLiteral("Otro")}}});
         }},
        {"the upgrade fails on a file whose options read",
         [](const QString& r) {
             // Here "Cliente Tarjeta" is left in place, so the options alone would not stop the
             // opening. It has to be refused for the failed upgrade, and without having taken
             // those options.
             pon_en_registro(r, "DROP INDEX \"Clientes.CLI_COD\"");
             inserta_filas(r, QStringLiteral("Clientes"),
                           {{{QStringLiteral("Codigo"), 1}, {QStringLiteral("Razon Social"), QStringLiteral("Uno")}},
                            {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Razon Social"), QStringLiteral("Otro")}}});
         }},
    };
    for (const OpcionIlegible& o : OpcionesIlegibles)
        casos.push_back({o.nombre, o.prepara});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaTemporal otra;
        pon_ventana_raiz(&principal);
        principal.setWindowTitle(TituloAplicacion);
        // Company 1 opens with a rate of 150.5, and the setting becomes 120 before the second try.
        // If the refused opening took the rate too early, the snapshot would show 120.
        escribe_ajuste(ajuste::RelacionPrincipalSecundaria, QStringLiteral("150,5"));
        abre_primera();
        EmpresaPrueba e;
        e.codigo = 2;
        e.nombre = QStringLiteral("Segunda");
        e.campos = {{QStringLiteral("Decimales Euros"), 2}, {QStringLiteral("Moneda Principal"), 2},
                    {QStringLiteral("Caja Recibos"), 0}, {QStringLiteral("Avisar Riesgo"), false}};
        const QString ruta = crea_empresa_prueba(Fichero2, e);
        // Spoiled only once company 1 is open. One of the cases writes a total decimals setting
        // that is not a number, which is not tied to a company file and would stop the first
        // opening as well.
        c.prepara(ruta);
        escribe_ajuste(ajuste::RelacionPrincipalSecundaria, QStringLiteral("120"));
        const QStringList antes = estado();
        // Makes sure that company 1 really is the open one. Otherwise the comparison at the end
        // could hold with no previous company to keep.
        ASSERT_EQ(antes.value(0), Fichero1);

        EXPECT_FALSE(abre_empresa_elegida(Fichero2));

        EXPECT_EQ(guion->textos().size(), 1) << qPrintable(guion->textos().join(" | "));
        EXPECT_EQ(estado(), antes) << "the previous company stays open with its own options and caption";
    }
}

TEST_F(Apertura, CompanyWithoutPasswordOpensWithoutAQuestion)
{
    EmpresaPrueba e;
    e.codigo = 3;
    e.nombre = QStringLiteral("Tres");
    e.campos = {{QStringLiteral("Decimales Euros"), 3}};
    crea_empresa_prueba(QStringLiteral("03.MDB"), e);
    EmpresaPrueba nula;
    nula.codigo = 4;
    crea_empresa_prueba(QStringLiteral("04.MDB"), nula);
    {
        // The null password is written with plain SQL, in a block of its own so that the private
        // connection is closed before the company is opened.
        ConexionPrivada con(ruta_prueba(QStringLiteral("04.MDB")));
        QSqlQuery q(con.db());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE \"Datos Empresa\" SET \"Contraseña\" = NULL")));
    }
    // The shared connection is left open on another company on purpose, so that finding none after
    // the opening proves that the opening closed it.
    abre_base_datos(ruta_prueba(QStringLiteral("04.MDB")));

    ASSERT_TRUE(abre_empresa_elegida(QStringLiteral("03.MDB")));
    EXPECT_EQ(modales(*guion), 0);
    EXPECT_TRUE(guion->mostrados.isEmpty()) << qPrintable(guion->textos().join(" | "));
    EXPECT_EQ(vp().FicheroEmpresa, QStringLiteral("03.MDB"));
    EXPECT_EQ(vp().DecimalesEuros, 3);
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Tavorino TPV. Empresa: 3 - Tres"));
    EXPECT_FALSE(hay_base_datos()) << "the next window opens the shared connection on the new company";

    ASSERT_TRUE(abre_empresa_elegida(QStringLiteral("04.MDB"))) << "a null password is no password";
    EXPECT_EQ(modales(*guion), 0);
}

TEST_F(Apertura, ExchangeRateTakenOnlyWhenSet)
{
    crea_empresa_prueba(Fichero1);
    // A rate that no setting in this test contains, so finding it again means that the opening did
    // not touch it.
    vp().RelacionMonedas = 170.0f;
    ASSERT_TRUE(abre_empresa_elegida(Fichero1));
    EXPECT_FLOAT_EQ(vp().RelacionMonedas, 170.0f) << "an empty setting leaves the rate";

    // Written with either mark for the decimals, never read as thousands.
    for (const char* texto : {"150,5", "150.5", "166.386", " 166,386 "}) {
        SCOPED_TRACE(texto);
        escribe_ajuste(ajuste::RelacionPrincipalSecundaria, QString::fromUtf8(texto));
        ASSERT_TRUE(abre_empresa_elegida(Fichero1));
        // The expected rate comes from the text without its outer blanks and with a point for the
        // comma. " 166,386 " and "166.386" must both give 166.386, not 166386.
        EXPECT_FLOAT_EQ(vp().RelacionMonedas, QString::fromUtf8(texto).trimmed().replace(',', '.').toFloat());
    }

    // Not a rate: the rate in force stays rather than dividing by nothing.
    for (const char* texto : {"x", "0", "-3"}) {
        SCOPED_TRACE(texto);
        // Put back in every round, since the loop above left 166.386. Unlike a bad total decimals
        // setting, which refuses the company, a bad rate still lets it open.
        vp().RelacionMonedas = 170.0f;
        escribe_ajuste(ajuste::RelacionPrincipalSecundaria, QString::fromUtf8(texto));
        ASSERT_TRUE(abre_empresa_elegida(Fichero1));
        EXPECT_FLOAT_EQ(vp().RelacionMonedas, 170.0f);
    }
}

TEST_F(Apertura, PasswordAnswers)
{
    struct Caso {
        const char* nombre;
        QString guardada;             // as stored in the record
        // No value cancels the prompt; an empty string accepts it with nothing typed.
        std::optional<QString> respuesta;
        bool abre;
    };
    const QString verificador = crea_verificador(QStringLiteral("Secreta"));
    // The record may hold either a verifier or the password as it was typed, and both are compared
    // with letter case and blanks taken into account. Only two rows open the company, one for each
    // way of keeping the password.
    const Caso casos[] = {
        {"verifier, right answer", verificador, QStringLiteral("Secreta"), true},
        {"verifier, other letter case", verificador, QStringLiteral("secreta"), false},
        {"verifier, trailing blank", verificador, QStringLiteral("Secreta "), false},
        {"verifier, empty answer", verificador, QString(), false},
        {"verifier, cancelled", verificador, std::nullopt, false},
        {"as typed, right answer", QStringLiteral("Clave"), QStringLiteral("Clave"), true},
        {"as typed, other letter case", QStringLiteral("Clave"), QStringLiteral("clave"), false},
        {"as typed, cancelled", QStringLiteral("Clave"), std::nullopt, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaTemporal otra;
        EmpresaPrueba e;
        e.nombre = QStringLiteral("Segunda");
        e.contrasena = c.guardada;
        e.campos = {{QStringLiteral("Decimales Euros"), 2}, {QStringLiteral("Moneda Principal"), 2}};
        const QString ruta = segunda_tras_la_primera(e);
        // An older file: the upgrade, which runs only once the password is accepted, adds it.
        quita_campo(ruta, QStringLiteral("Datos Empresa"), QStringLiteral("Cliente Tarjeta"));
        const QStringList antes = estado();

        QString pregunta;
        // Has to come before the opening, which shows the prompt and waits for its answer within
        // the same call.
        contesta(*guion, c.respuesta, &pregunta);
        EXPECT_EQ(abre_empresa_elegida(Fichero2), c.abre);
        EXPECT_EQ(pregunta, QStringLiteral("Introduzca la contraseña para la empresa \n2 - Segunda"));
        // The scripted answer must have been used up, which shows that the prompt did appear.
        EXPECT_FALSE(guion->pendiente());

        const QString guardada = primera_fila(ruta, QStringLiteral("Datos Empresa")).value(QStringLiteral("Contraseña")).toString();
        if (c.abre) {
            EXPECT_EQ(vp().FicheroEmpresa, Fichero2);
            EXPECT_EQ(principal.windowTitle(), QStringLiteral("Tavorino TPV. Empresa: 2 - Segunda"));
            EXPECT_EQ(vp().DecimalesEuros, 2);
            EXPECT_TRUE(es_verificador(guardada)) << "only the verifier is kept";
            // The answer can be dereferenced because both rows that open the company carry one;
            // the cancelled rows expect a refusal. For "Clave", stored as typed, this also shows
            // that the verifier put in its place matches the same password.
            EXPECT_TRUE(coincide_contrasena(guardada, *c.respuesta));
        } else {
            EXPECT_EQ(estado(), antes) << "a refused company changes nothing";
            // A password stored as typed is still so after a refusal: it is replaced by a verifier
            // only when the company opens.
            EXPECT_EQ(guardada, c.guardada);
            EXPECT_FALSE(campos_tabla(ruta, QStringLiteral("Datos Empresa")).contains(QStringLiteral("Cliente Tarjeta")))
                << "nothing was written to the refused file";
            EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Contraseña de empresa incorrecta.")});
        }
    }
}

TEST_F(Apertura, OptionsAreReadAfterTheUpgrade)
{
    abre_primera();
    ASSERT_EQ(vp().DecimalesEuros, 3);
    EmpresaPrueba e;
    e.codigo = 2;
    e.nombre = QStringLiteral("Antigua");
    e.campos = {{QStringLiteral("Decimales Euros"), 2},
                {QStringLiteral("Moneda Principal"), 2},
                {QStringLiteral("Caja Recibos"), 0},
                {QStringLiteral("Avisar Riesgo"), false}};
    const QString ruta = crea_empresa_prueba(Fichero2, e);
    // Without this field the options cannot be read, as FailureWhileReadingChangesNoOption shows.
    // The opening can therefore succeed only if the upgrade adds it before they are read.
    quita_campo(ruta, QStringLiteral("Datos Empresa"), QStringLiteral("Cliente Tarjeta"));

    ASSERT_TRUE(abre_empresa_elegida(Fichero2));
    EXPECT_TRUE(guion->textos().isEmpty()) << qPrintable(guion->textos().join(" | "));
    EXPECT_TRUE(campos_tabla(ruta, QStringLiteral("Datos Empresa")).contains(QStringLiteral("Cliente Tarjeta")));
    EXPECT_EQ(vp().DecimalesEuros, 2) << "the previous company's decimals do not stay";
    EXPECT_EQ(vp().MonedaPrincipal, 2);
    EXPECT_EQ(vp().CajaRecibos, 0);
    EXPECT_FALSE(vp().AvisarRiesgo);
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Tavorino TPV. Empresa: 2 - Antigua"));
}

TEST_F(Apertura, UnreadableOrForeignFilesAreNotOpened)
{
    abre_primera();
    EmpresaPrueba vacia;
    // A file with the right structure but no company record, which must be told apart from one
    // that does not exist.
    vacia.con_registro = false;
    crea_empresa_prueba(Fichero2, vacia);
    // The file does exist, so its refusal comes from its name and not from a missing file.
    crea_empresa_prueba(QStringLiteral("MODELO.MDB"));
    const QStringList antes = estado();

    struct Caso {
        const char* fichero;
        QString texto;  // the whole message, or how the common error box begins
    };
    const Caso casos[] = {
        {"02.MDB", QStringLiteral("El fichero 02.MDB no es un fichero de empresa.")},
        {"05.MDB", QStringLiteral("No se encuentra el fichero de empresa 05.MDB.")},
        // Names the list never offers: a fault of the caller, in the common box.
        {"MODELO.MDB", QStringLiteral("Se ha producido el error nº 5.")},
        {"../01.MDB", QStringLiteral("Se ha producido el error nº 5.")},
        {"", QStringLiteral("Se ha producido el error nº 5.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        guion->mostrados.clear();
        EXPECT_FALSE(abre_empresa_elegida(QString::fromUtf8(c.fichero)));
        ASSERT_EQ(guion->textos().size(), 1) << "reported once";
        // Comparing only the beginning serves both kinds of row: the first two give the whole
        // message, the others just the start of the common error box.
        EXPECT_TRUE(guion->textos().value(0).startsWith(c.texto)) << qPrintable(guion->textos().value(0));
        EXPECT_EQ(modales(*guion), 0);
        EXPECT_EQ(estado(), antes);
    }
}

// Every way a company file can be refused, each told once in plain words: the previous company
// stays open as it was, and the refused file is as it was.
TEST_F(Apertura, ARefusedOpeningSaysWhatIsWrongWithTheFile)
{
    EsperaCorta espera;
    // `Entero` makes the writer hold the whole file, so that it cannot even be read. `Transaccion`
    // holds only a write under way, which leaves reading possible.
    enum class Escritor { Ninguno, Entero, Transaccion };
    struct Caso {
        const char* nombre;
        void (*prepara)(const QString& ruta);  // on a company file with a password
        Escritor escritor;                      // another program writing to it meanwhile
        QString texto;
        bool pregunta = false;                  // the password is asked
    };
    const QString danado = QStringLiteral(
        "El fichero 02.MDB está dañado y no se puede abrir. Recupere la empresa de una copia de seguridad.");
    const QString ocupado = QStringLiteral("El fichero 02.MDB está ocupado: otro programa lo está modificando. "
                                           "Espere un momento y vuelva a intentarlo.");
    const QString ajeno = QStringLiteral("El fichero 02.MDB no es un fichero de empresa.");
    // Whether the password is asked shows how far the opening got. A file that cannot be read or
    // is not a company is refused before the question. The one that needs an upgrade is read,
    // asked about and answered rightly, and fails only when the upgrade has to write. The writer
    // that holds the whole file needs the rollback journal, because in WAL mode SQLite lets others
    // read while one writes.
    const Caso casos[] = {
        {"zero bytes", [](const QString& r) { escribe_fichero(r, {}); }, Escritor::Ninguno, ajeno},
        {"random bytes", [](const QString& r) { escribe_fichero(r, bytes_al_azar(16384)); }, Escritor::Ninguno, ajeno},
        {"a database of another program", [](const QString& r) { quita_tabla(r, QStringLiteral("Datos Empresa")); },
         Escritor::Ninguno, ajeno},
        {"cut off by a copy",
         [](const QString& r) {
             QFile f(r);
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         Escritor::Ninguno, danado},
        {"held whole by a writer", [](const QString& r) { pon_en_registro(r, "PRAGMA journal_mode = DELETE"); },
         Escritor::Entero, ocupado},
        {"written by another till while it needs an upgrade",
         [](const QString& r) { quita_campo(r, QStringLiteral("Datos Empresa"), QStringLiteral("Cliente Tarjeta")); },
         Escritor::Transaccion, ocupado, true},
        {"wrong password", [](const QString&) {}, Escritor::Ninguno, QStringLiteral("Contraseña de empresa incorrecta."),
         true},
        {"wrong password, rollback journal", [](const QString& r) { pon_en_registro(r, "PRAGMA journal_mode = DELETE"); },
         Escritor::Ninguno, QStringLiteral("Contraseña de empresa incorrecta."), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaTemporal otra;
        EmpresaPrueba e;
        e.contrasena = crea_verificador(QStringLiteral("Secreta"));
        const QString ruta = segunda_tras_la_primera(e);
        c.prepara(ruta);
        const QStringList antes = estado();
        const QStringList ficheros = foto_carpeta(otra.ruta());
        // Optional, so that the cases without another program have no writer, and so that it can
        // be let go before the folder is compared.
        std::optional<EscritorRetenido> escritor;
        if (c.escritor != Escritor::Ninguno)
            escritor.emplace(ruta, c.escritor == Escritor::Entero);
        // The answer follows from the expected message: where that is the wrong password text the
        // prompt gets "Otra", and otherwise the right "Secreta", so that the opening goes on to
        // the fault under test.
        if (c.pregunta)
            contesta(*guion, c.texto.startsWith(QStringLiteral("Contraseña")) ? QStringLiteral("Otra")
                                                                              : QStringLiteral("Secreta"));

        EXPECT_FALSE(abre_empresa_elegida(Fichero2));

        EXPECT_EQ(guion->textos(), QStringList{c.texto});
        EXPECT_EQ(modales(*guion), c.pregunta ? 1 : 0);
        EXPECT_FALSE(guion->pendiente());
        EXPECT_EQ(estado(), antes) << "the previous company stays open with its own options and caption";
        // The writer goes first, because the snapshot of the folder was taken before it existed
        // and files of its own could make the two differ.
        escritor.reset();
        EXPECT_EQ(foto_carpeta(otra.ruta()), ficheros) << "the refused file is as it was";
    }
}

// A disk with no room left is told as a full disk, whichever write of the opening meets it first
// (the "-shm" grown at the first read of a file in WAL mode, the journal of a file left in the
// rollback journal): the previous company stays open as it was, and the refused file is as it
// was.
TEST_F(Apertura, AFullDiskIsToldAsAFullDisk)
{
    const struct {
        const char* nombre;
        void (*prepara)(const QString& ruta);
    } casos[] = {
        {"a file to upgrade",
         [](const QString& r) { quita_campo(r, QStringLiteral("Datos Empresa"), QStringLiteral("Cliente Tarjeta")); }},
        {"a file in the rollback journal", [](const QString& r) { pon_en_registro(r, "PRAGMA journal_mode = DELETE"); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaTemporal otra;
        const QString ruta = segunda_tras_la_primera({});
        c.prepara(ruta);
        const QStringList antes = estado();
        const QStringList ficheros = foto_carpeta(otra.ruta());
        {
            // The disk fails only inside this block, once both companies are made and the
            // snapshots taken, and works again before the folder is looked at. A failure here can
            // come only from the opening.
            DiscoQueFalla disco(FalloDisco::SinEspacio);
            disco.falla = true;
            EXPECT_FALSE(abre_empresa_elegida(Fichero2));
        }
        EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("No queda espacio en el disco para el fichero 02.MDB; "
                                                              "libere espacio y vuelva a intentarlo.")});
        EXPECT_EQ(estado(), antes);
        // A real full disk leaves the engine's empty journal and its index beside the file too,
        // which hold nothing of the company.
        QStringList despues = foto_carpeta(otra.ruta());
        // Only a "-wal" entry of size 0 is left out. A journal with anything in it stays in the
        // list and makes the comparison fail, because it could hold changes to the company.
        despues.removeIf([](const QString& f) {
            return f.startsWith(QLatin1String("02.MDB-wal 0 ")) || f.startsWith(QLatin1String("02.MDB-shm "));
        });
        EXPECT_EQ(despues, ficheros);
    }
}

// An up-to-date company needs no write lock to open: another till writing to it is no hindrance.
TEST_F(Apertura, AnUpToDateCompanyOpensWhileAnotherTillWrites)
{
    EsperaCorta espera;
    const QString ruta = crea_empresa_prueba(Fichero1);
    // The writer lives until the end of the test, so the whole opening runs while its transaction
    // is open. The same kind of writer makes the opening fail when the file needs an upgrade.
    EscritorRetenido escritor(ruta, false);

    ASSERT_TRUE(abre_empresa_elegida(Fichero1));
    EXPECT_TRUE(guion->mostrados.isEmpty()) << qPrintable(guion->textos().join(" | "));
    EXPECT_EQ(vp().FicheroEmpresa, Fichero1);
}

// A file or folder that cannot be written is refused before the password is asked: a till whose
// first sale could not be saved is worse than a clear refusal.
TEST_F(Apertura, AFileOrFolderThatCannotBeWrittenIsRefused)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes whatever the permissions say";
    struct Caso {
        const char* nombre;
        bool carpeta;
    };
    for (const Caso c : {Caso{"read-only file", false}, Caso{"read-only folder", true}}) {
        SCOPED_TRACE(c.nombre);
        CarpetaTemporal otra;
        pon_ventana_raiz(&principal);
        guion->mostrados.clear();
        EmpresaPrueba e;
        e.contrasena = crea_verificador(QStringLiteral("Secreta"));
        const QString ruta = crea_empresa_prueba(Fichero1, e);
        const QString destino = c.carpeta ? otra.ruta() : ruta;
        // Kept so that they can be put back at the end of the round.
        const QFileDevice::Permissions permisos = QFile::permissions(destino);
        // The folder keeps its execute permission, without which the files in it could not be
        // reached at all and the case would no longer be one of a read-only folder.
        ASSERT_TRUE(QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                                       (c.carpeta ? QFileDevice::ExeOwner | QFileDevice::ExeUser
                                                                  : QFileDevice::Permissions())));
        const QStringList ficheros = foto_carpeta(otra.ruta());

        // An EXPECT and not an ASSERT, so that a failure still reaches the line that gives the
        // permissions back.
        EXPECT_FALSE(abre_empresa_elegida(Fichero1));

        EXPECT_EQ(guion->textos(),
                  QStringList{QStringLiteral("El fichero 01.MDB o su carpeta son de solo lectura: no se podría guardar "
                                             "ningún cambio. Compruebe sus permisos y vuelva a intentarlo.")});
        EXPECT_EQ(modales(*guion), 0) << "no password is asked of a file that cannot be opened";
        EXPECT_TRUE(vp().FicheroEmpresa.isEmpty());
        EXPECT_EQ(foto_carpeta(otra.ruta()), ficheros);
        // Has to happen before `otra` goes out of scope, because the files of a folder without
        // write permission cannot be deleted.
        QFile::setPermissions(destino, permisos);
    }
}

}  // namespace

// Instances on one data folder: the locks, with two holders in this process standing for two
// instances; repair, restore and deletion refused while another instance has the company open;
// runs killed half-way whose leftovers the next run removes; archives tampered with before a
// restore; two instances opening one older file at once, as two processes.

#include "companyfile/apertura.h"
#include "companyfile/bloqueo.h"
#include "companyfile/copias.h"
#include "companyfile/eliminacion.h"
#include "companyfile/empresas.h"
#include "companyfile/importacion.h"
#include "companyfile/reparacion.h"
#include "company/reparar_bd.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "fichero_antiguo.h"
#include "base/variables.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "shell/auxiliares.h"
#include "support/dialogos_guion.h"
#include "support/empresa_prueba.h"
#include "support/entorno.h"
#include "support/otra_instancia.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tpv {
namespace {

using prueba::CarpetaTemporal;
using prueba::GuionInstalado;
using prueba::huella;

const QString kEmpresa = QStringLiteral("01.MDB");
const QString kEnUso = QStringLiteral("El fichero 01.MDB está en uso por otra conexión");

QStringList entradas(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString descripcion_error(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErrorTPV& e) {
        return e.descripcion();
    }
    return {};
}

class Instancias : public ::testing::Test {
protected:
    void SetUp() override
    {
        ruta_ = prueba::crea_empresa_prueba(kEmpresa);
        prueba::inserta_filas(ruta_, QStringLiteral("Clientes"),
                              {{{QStringLiteral("Codigo"), 1}, {QStringLiteral("Razon Social"), QStringLiteral("Uno")}},
                               {{QStringLiteral("Codigo"), 2}, {QStringLiteral("Razon Social"), QStringLiteral("Dos")}}});
        vp().FicheroEmpresa = kEmpresa;
        copias_ = carpeta_.fichero(QStringLiteral("copias"));
        ASSERT_TRUE(QDir().mkpath(copias_));
    }
    void TearDown() override
    {
        cierra_base_datos();
        oculta_mensaje();
    }

    qint64 clientes() const
    {
        ConexionPrivada con(ruta_);
        return valor_unico(con.db(), QStringLiteral("SELECT count(*) FROM \"Clientes\"")).toLongLong();
    }
    static bool hay_arj() { return !Archivador::programa_sistema().isEmpty(); }
    void archiva_con(const QStringList& sql);

    CarpetaTemporal carpeta_;
    GuionInstalado guion_;
    QString ruta_;
    QString copias_;
};

// ---- the locks ------------------------------------------------------------------------------

TEST(Bloqueos, TwoHoldersInOneProcessConflictAsTwoInstancesDo)
{
    CarpetaTemporal carpeta;
    const QString lck = ruta_bloqueo(carpeta.fichero(kEmpresa));
    EXPECT_EQ(QFileInfo(lck).fileName(), QStringLiteral("01.LCK"));
    EXPECT_EQ(QFileInfo(ruta_bloqueo(carpeta.fichero(QStringLiteral("repara.mdb")))).fileName(),
              QStringLiteral("repara.LCK"));

    struct Caso {
        const char* nombre;
        bool primeroExclusivo;
        bool segundoExclusivo;
        bool segundoLoToma;
    };
    const Caso casos[] = {
        {"compartido y compartido", false, false, true},
        {"compartido y exclusivo", false, true, false},
        {"exclusivo y compartido", true, false, false},
        {"exclusivo y exclusivo", true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Bloqueo a(lck), b(lck);
        ASSERT_TRUE(c.primeroExclusivo ? a.exclusivo() : a.comparte());
        EXPECT_EQ(c.segundoExclusivo ? b.exclusivo() : b.comparte(), c.segundoLoToma);
        a.suelta();
        b.suelta();
        // Let go, it blocks nothing; the lock file is still there, held by nobody.
        EXPECT_TRUE(QFileInfo::exists(lck));
        Bloqueo d(lck);
        EXPECT_TRUE(d.exclusivo());
    }

    // A shared lock turned exclusive: refused while another shares it, and then still shared.
    Bloqueo a(lck), b(lck), c(lck);
    ASSERT_TRUE(a.comparte());
    ASSERT_TRUE(b.comparte());
    EXPECT_FALSE(a.exclusivo());
    EXPECT_FALSE(c.exclusivo());  // a's shared lock stayed
    b.suelta();
    EXPECT_TRUE(a.exclusivo());
    EXPECT_FALSE(c.comparte());

    // A lock file deleted by its exclusive holder: whoever comes next locks the new file, and
    // two such holders meet on it.
    a.borra();
    EXPECT_FALSE(QFileInfo::exists(lck));
    Bloqueo e(lck), f(lck);
    EXPECT_TRUE(e.exclusivo());
    EXPECT_FALSE(f.comparte());
}

// ---- another instance, as a process of its own --------------------------------------------------

// While this instance has the company open, it opens and closes connections of its own to the
// same file (the statistics pages on a worker, the import, the company list, a backup); another
// instance then opens the file, reads and leaves. The engine's locks of this process stay as they
// were, so the other instance never takes itself for the file's only user: the journal this
// instance writes into stays, and each instance sees what the other saves, also after this one
// has left.
TEST_F(Instancias, AConnectionOfOurOwnOpenedAndClosedLeavesTheOtherInstanceSharingTheFile)
{
    const QString origen = prueba::crea_empresa_prueba(QStringLiteral("02.MDB"));
    prueba::inserta_filas(origen, QStringLiteral("Zonas"),
                          {{{QStringLiteral("Codigo"), 7}, {QStringLiteral("Descripcion"), QStringLiteral("Norte")}}});
    const auto lee_clientes = [](QSqlDatabase db) {
        valor_unico(db, QStringLiteral("SELECT count(*) FROM \"Clientes\""));
    };
    struct Caso {
        const char* nombre;
        std::function<void()> abre_y_cierra;
    };
    const Caso casos[] = {
        {"una conexión privada", [&] { lee_clientes(ConexionPrivada(ruta_).db()); }},
        {"una conexión de solo lectura", [&] { lee_clientes(ConexionPrivada(ruta_, Acceso::Lectura).db()); }},
        {"una lectura sin conexión abierta", [&] { lee_fichero(ruta_, lee_clientes); }},
        {"la lista de empresas", [&] { EXPECT_TRUE(lee_identificacion(kEmpresa).leida); }},
        {"una conexión en otro hilo, como las estadísticas",
         [&] {
             std::thread hilo([&] { lee_clientes(ConexionPrivada(ruta_, Acceso::Lectura).db()); });
             hilo.join();
         }},
        {"la importación", [&] { EXPECT_TRUE(importa_tabla(origen, ruta_, QStringLiteral("Zonas"))); }},
        {"la copia de seguridad",
         [&] {
             if (hay_arj())
                 hace_copia_seguridad(kEmpresa, copias_, Volumenes::Unico);
         }},
    };
    ASSERT_TRUE(abre_empresa(kEmpresa));
    asegura_base_datos();  // as the first window does
    int vez = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++vez;
        lee_clientes(base_datos());
        c.abre_y_cierra();

        const prueba::SalidaInstancia leida =
            prueba::otra_instancia(ruta_, {QStringLiteral("SELECT count(*) FROM \"Clientes\"")});
        ASSERT_TRUE(leida.bien) << leida.error.toStdString();
        EXPECT_EQ(leida.filas, QStringList{QStringLiteral("2")});
        EXPECT_TRUE(QFileInfo::exists(ruta_ + QStringLiteral("-wal"))) << "the journal this instance writes into";
        EXPECT_TRUE(QFileInfo::exists(ruta_ + QStringLiteral("-shm")));

        // What this instance saves afterwards, the other one sees; and the other way round.
        const QString domicilio = QStringLiteral("Calle %1").arg(vez);
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Clientes\" SET \"Domicilio\" = ? WHERE \"Codigo\" = 1"),
                {domicilio});
        EXPECT_EQ(prueba::otra_instancia(ruta_, {QStringLiteral("SELECT \"Domicilio\" FROM \"Clientes\" WHERE "
                                                                "\"Codigo\" = 1")})
                      .filas,
                  QStringList{domicilio});
        const QString nota = QStringLiteral("Nota %1").arg(vez);
        const prueba::SalidaInstancia escrita = prueba::otra_instancia(
            ruta_, {QStringLiteral("UPDATE \"Clientes\" SET \"Observaciones\" = '%1' WHERE \"Codigo\" = 2").arg(nota)});
        ASSERT_TRUE(escrita.bien) << escrita.error.toStdString();
        EXPECT_EQ(valor_unico(base_datos(), QStringLiteral("SELECT \"Observaciones\" FROM \"Clientes\" WHERE "
                                                           "\"Codigo\" = 2"))
                      .toString(),
                  nota);
    }

    // This instance leaves: the file holds what both saved.
    cierra_base_datos();
    suelta_bloqueo_empresa();
    const prueba::SalidaInstancia final = prueba::otra_instancia(
        ruta_, {QStringLiteral("SELECT \"Domicilio\", \"Observaciones\" FROM \"Clientes\" ORDER BY \"Codigo\"")});
    EXPECT_EQ(final.filas, (QStringList{QStringLiteral("Calle %1|").arg(vez), QStringLiteral("|Nota %1").arg(vez)}));
}

// ---- refusals -----------------------------------------------------------------------------

TEST_F(Instancias, RepairRestoreAndDeletionRefuseWhileAnotherInstanceHasTheCompanyOpen)
{
    if (hay_arj())
        hace_copia_seguridad(kEmpresa, copias_, Volumenes::Unico);
    struct Caso {
        const char* nombre;
        std::function<void()> operacion;
    };
    const Caso casos[] = {
        {"reparación", [&] { repara_fichero(ruta_, carpeta_.fichero(FicheroReparacion)); }},
        {"restauración", [&] { restaura_copia_seguridad(kEmpresa, copias_); }},
        {"eliminación", [&] { borra_empresa(kEmpresa); }},
    };
    const QByteArray antes = huella(ruta_);
    Bloqueo otra(ruta_bloqueo(ruta_));
    ASSERT_TRUE(otra.comparte());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (QString::fromLatin1(c.nombre) == QLatin1String("restauración") && !hay_arj())
            continue;
        EXPECT_EQ(descripcion_error(c.operacion), kEnUso);
        EXPECT_EQ(huella(ruta_), antes);
        EXPECT_EQ(entradas(carpeta_.ruta()), QStringList({QStringLiteral("01.LCK"), kEmpresa, QStringLiteral("copias")}));
    }

    // The other instance lets the company go: each of them goes through.
    otra.suelta();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (QString::fromLatin1(c.nombre) == QLatin1String("restauración") && !hay_arj())
            continue;
        EXPECT_EQ(descripcion_error(c.operacion), QString());
    }
    // Deleted last: the company and its lock file are gone.
    EXPECT_EQ(entradas(carpeta_.ruta()), QStringList({QStringLiteral("copias")}));
}

TEST_F(Instancias, TheOpenCompanyIsRepairedByItsOwnInstanceAndStaysOpenThere)
{
    ASSERT_TRUE(abre_empresa(kEmpresa));
    ASSERT_FALSE(bloqueo_empresa_abierta().isEmpty());
    repara_fichero(ruta_, carpeta_.fichero(FicheroReparacion));
    EXPECT_EQ(clientes(), 2);
    // Shared again: another instance may open it too, but not take it alone.
    Bloqueo otra(ruta_bloqueo(ruta_));
    EXPECT_FALSE(otra.exclusivo());
    EXPECT_TRUE(otra.comparte());
    EXPECT_EQ(descripcion_error([&] { borra_empresa(kEmpresa); }), kEnUso);
}

TEST_F(Instancias, ACompanyHeldAloneByAnotherInstanceDoesNotOpen)
{
    Bloqueo otra(ruta_bloqueo(ruta_));
    ASSERT_TRUE(otra.exclusivo());
    vp().FicheroEmpresa.clear();
    EXPECT_FALSE(abre_empresa(kEmpresa));
    EXPECT_EQ(guion_->textos(), QStringList({QStringLiteral("Se ha producido el error nº 3001.\n") + kEnUso +
                                             QLatin1Char('.')}));
    EXPECT_TRUE(vp().FicheroEmpresa.isEmpty());
    otra.suelta();
    EXPECT_TRUE(abre_empresa(kEmpresa));
}

// ---- leftovers ----------------------------------------------------------------------------

TEST_F(Instancias, LeftoversNobodyHoldsAreRemovedAndHeldOnesStay)
{
    const QDir dir(carpeta_.ruta());
    const auto fichero = [&](const QString& nombre) {
        QFile f(dir.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("resto");
    };
    FicheroProvisional enUso(dir.filePath(QStringLiteral(".restauracion-enuso")));
    enUso.crea_carpeta();
    fichero(QStringLiteral(".restauracion-enuso/01.MDB"));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".restauracion-muerta")));
    fichero(QStringLiteral(".restauracion-muerta/01.MDB"));
    fichero(FicheroReparacion);
    fichero(FicheroReparacion + QStringLiteral("-wal"));
    fichero(QStringLiteral(".02.MDB.4242.nuevo"));
    fichero(QStringLiteral("03.LCK"));
    fichero(QStringLiteral("notas.txt"));
    Bloqueo abierta(ruta_bloqueo(ruta_));
    ASSERT_TRUE(abierta.comparte());

    EXPECT_EQ(limpia_restos(carpeta_.ruta()),
              QStringList({QStringLiteral(".02.MDB.4242.nuevo"), QStringLiteral(".restauracion-muerta"),
                           FicheroReparacion, QStringLiteral("03.LCK")}));
    EXPECT_EQ(entradas(carpeta_.ruta()),
              QStringList({QStringLiteral(".restauracion-enuso"), QStringLiteral(".restauracion-enuso.LCK"),
                           QStringLiteral("01.LCK"), kEmpresa, QStringLiteral("copias"), QStringLiteral("notas.txt")}));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral(".restauracion-enuso/01.MDB"))));
}

// An instance of its own: a child process that waits for the start signal on `arranque`, runs
// `trabajo` and writes what it gives into a pipe that the parent reads to its end.
struct OtraInstancia {
    pid_t pid = -1;
    int salida = -1;
};

OtraInstancia lanza_instancia(int arranque, const std::function<QByteArray()>& trabajo)
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        return {};
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        char c = 0;
        QByteArray r;
        if (::read(arranque, &c, 1) == 1) {
            try {
                r = trabajo();
            } catch (const std::exception& e) {
                r = QByteArray("excepción: ") + e.what();
            }
        }
        (void)::write(tubo[1], r.constData(), size_t(r.size()));
        ::_exit(0);
    }
    ::close(tubo[1]);
    return {hijo, tubo[0]};
}

QByteArray espera_instancia(const OtraInstancia& i)
{
    QByteArray r;
    char bloque[4096];
    ssize_t n = 0;
    while ((n = ::read(i.salida, bloque, sizeof bloque)) > 0)
        r.append(bloque, n);
    ::close(i.salida);
    int estado = 0;
    ::waitpid(i.pid, &estado, 0);
    return r;
}

// Two instances open the same file of an earlier version at the same moment: the upgrade runs
// once, the other instance waits for it and opens the upgraded file, and neither shows anything.
TEST_F(Instancias, TwoInstancesOpeningAnOlderFileAtOnceUpgradeItOnce)
{
    ASSERT_TRUE(QFile::remove(ruta_));
    prueba::crea_fichero_antiguo(ruta_);
    // The update file, whose print formats go into the company once.
    const QString actualizacion = carpeta_.fichero(QStringLiteral("ACT324.MDB"));
    crea_fichero(actualizacion, catalogo());
    prueba::inserta_filas(actualizacion, QStringLiteral("Formatos Impresion Documentos"),
                          {{{QStringLiteral("Codigo"), 50}, {QStringLiteral("Descripcion"), QStringLiteral("Ticket 80")}}});
    const int espera = fija_espera_ocupado_ms(60000);
    vp().FicheroEmpresa.clear();

    int arranque[2];
    ASSERT_EQ(::pipe(arranque), 0);
    const auto abre = [&] {
        const bool abierta = abre_empresa(kEmpresa);
        return QByteArray(abierta ? "abierta" : "no abierta") + '\n' + guion_->textos().join('\n').toUtf8();
    };
    const OtraInstancia una = lanza_instancia(arranque[0], abre);
    const OtraInstancia otra = lanza_instancia(arranque[0], abre);
    ASSERT_GT(una.pid, 0);
    ASSERT_GT(otra.pid, 0);
    ASSERT_EQ(::write(arranque[1], "xx", 2), 2);  // both at once
    ::close(arranque[0]);
    ::close(arranque[1]);
    EXPECT_EQ(espera_instancia(una).toStdString(), "abierta\n");
    EXPECT_EQ(espera_instancia(otra).toStdString(), "abierta\n");
    fija_espera_ocupado_ms(espera);

    ConexionPrivada con(ruta_);
    EXPECT_EQ(compara_con_catalogo(con.db(), catalogo()).texto().toStdString(), "");
    EXPECT_EQ(valor_unico(con.db(), QStringLiteral("SELECT count(*) FROM \"Actualizaciones\"")).toInt(), 1);
    EXPECT_EQ(valor_unico(con.db(), QStringLiteral("SELECT \"Descripcion\" FROM \"Formatos Impresion Documentos\" "
                                                   "WHERE \"Codigo\" = 50"))
                  .toString(),
              QStringLiteral("Ticket 80"));
    EXPECT_EQ(valor_unico(con.db(), QStringLiteral("SELECT count(*) FROM \"Clientes\"")).toInt(), 3);
}

TEST_F(Instancias, ARepairKilledHalfWayIsToldAndTheNextRepairSucceeds)
{
    const QString copia = carpeta_.fichero(FicheroReparacion);
    prueba::mata_a_medias([&](int senal) {
        repara_fichero(ruta_, copia, [&](const QString&) {
            prueba::llega_al_punto(senal);
        });
    });
    ASSERT_TRUE(QFileInfo::exists(copia));
    EXPECT_EQ(clientes(), 2);

    guion_->responde(Respuesta::Si);
    repararBD();
    EXPECT_EQ(guion_->textos(), QStringList({PreguntaReparar, MensajeRestoReparacion, MensajeReparada}));
    EXPECT_EQ(clientes(), 2);
    EXPECT_EQ(entradas(carpeta_.ruta()), QStringList({kEmpresa, QStringLiteral("copias")}));
}

TEST_F(Instancias, ABackupKilledHalfWayLeavesAFolderThatTheNextBackupRemoves)
{
    if (!hay_arj())
        GTEST_SKIP() << "arj no está instalado";
    // An archiver that tells it has started, through the pipe it inherits, then waits to be
    // stopped with its program.
    const QString programa = carpeta_.fichero(QStringLiteral("arj-espera.sh"));
    prueba::mata_a_medias([&](int senal) {
        QFile f(programa);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(QStringLiteral("#!/bin/sh\nprintf x >&%1\nexec sleep 600\n").arg(senal).toUtf8());
        f.close();
        QFile::setPermissions(programa, QFile::permissions(programa) | QFile::ExeOwner);
        hace_copia_seguridad(kEmpresa, copias_, Volumenes::Unico, Archivador(programa));
    });
    QStringList antes = entradas(copias_);
    ASSERT_EQ(antes.size(), 2) << antes.join(' ').toStdString();
    EXPECT_TRUE(antes[0].startsWith(PrefijoCopia));

    EXPECT_EQ(hace_copia_seguridad(kEmpresa, copias_, Volumenes::Unico), QStringList({QStringLiteral("01.ARJ")}));
    EXPECT_EQ(entradas(copias_), QStringList({QStringLiteral("01.ARJ")}));
    QFile::remove(programa);
}

// ---- archives tampered with ------------------------------------------------------------------

// An archive of the company file as it is with `sql` run on it: what another program, or a hand
// with an SQL tool, may have made of a backup.
void Instancias::archiva_con(const QStringList& sql)
{
    const QString trabajo = carpeta_.fichero(QStringLiteral("trabajo"));
    ASSERT_TRUE(QDir().mkpath(trabajo));
    const QString fichero = QDir(trabajo).filePath(kEmpresa);
    QFile::remove(fichero);
    ASSERT_TRUE(QFile::copy(ruta_, fichero));
    prueba::ejecuta_sql(fichero, sql);
    const QString archivo = QDir(copias_).filePath(QStringLiteral("01.ARJ"));
    QFile::remove(archivo);
    Archivador().comprime(archivo, kEmpresa, trabajo, Volumenes::Unico);
}

// What a restored file holds of the archive is its rows: triggers, views, indexes and checks of
// the archived file never reach the company, which then saves as the program's own file does.
TEST_F(Instancias, NothingOfAnArchiveButItsRowsReachesTheCompany)
{
    if (!hay_arj())
        GTEST_SKIP() << "arj no está instalado";
    const QString modelo = carpeta_.fichero(QStringLiteral("modelo"));
    crea_fichero(modelo, catalogo());
    const QStringList estructura = prueba::estructura_fichero(modelo);
    QFile::remove(modelo);
    // "Clientes" made again with a check that refuses every customer but the two it has.
    const Tabla& tabla = *catalogo().tabla(QStringLiteral("Clientes"));
    QString conCondicion = sql_crea_tabla(tabla);
    conCondicion.chop(1);
    conCondicion += QStringLiteral(", CHECK (\"Codigo\" IN (1, 2)))");
    QStringList reconstruida{QStringLiteral("ALTER TABLE \"Clientes\" RENAME TO \"Viejos\""), conCondicion,
                             QStringLiteral("INSERT INTO \"Clientes\" SELECT * FROM \"Viejos\""),
                             QStringLiteral("DROP TABLE \"Viejos\"")};
    for (const Indice& i : tabla.indices)
        reconstruida << sql_crea_indice(tabla, i);
    struct Caso {
        const char* nombre;
        QStringList sql;
    };
    const Caso casos[] = {
        {"disparador",
         {QStringLiteral("CREATE TRIGGER borra AFTER INSERT ON \"Clientes\" BEGIN "
                         "DELETE FROM \"Clientes\" WHERE \"Codigo\" <> NEW.\"Codigo\"; END")}},
        {"vista", {QStringLiteral("CREATE VIEW todos AS SELECT * FROM \"Clientes\"")}},
        {"índice propio", {QStringLiteral("CREATE UNIQUE INDEX propio ON \"Clientes\" (\"Razon Social\")")}},
        {"índice del programa de otra forma",
         {QStringLiteral("DROP INDEX \"Clientes.CLI_ZON\""),
          QStringLiteral("CREATE INDEX \"Clientes.CLI_ZON\" ON \"Clientes\" (\"Zona\" DESC)")}},
        {"condición que rechaza los clientes nuevos", reconstruida},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        archiva_con(c.sql);

        EXPECT_EQ(descripcion_error([&] { restaura_copia_seguridad(kEmpresa, copias_); }), QString());

        EXPECT_EQ(prueba::estructura_fichero(ruta_), estructura);
        prueba::inserta_filas(ruta_, QStringLiteral("Clientes"),
                              {{{QStringLiteral("Codigo"), 3}, {QStringLiteral("Razon Social"), QStringLiteral("Nuevo")}}});
        EXPECT_EQ(clientes(), 3);
        EXPECT_EQ(entradas(carpeta_.ruta()), QStringList({kEmpresa, QStringLiteral("copias"), QStringLiteral("trabajo")}));
        ConexionPrivada con(ruta_);
        ejecuta(con.db(), QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Codigo\" = 3"));
    }
}

// A restore that would lose rows, or change what they mean, is refused in words, and the company
// stays as it was.
TEST_F(Instancias, AnArchiveWithRowsTheCompanyHasNoPlaceForIsRefused)
{
    if (!hay_arj())
        GTEST_SKIP() << "arj no está instalado";
    struct Caso {
        const char* nombre;
        QStringList sql;
        QString texto;  // the reason the refusal gives
    };
    const Caso casos[] = {
        {"campo de más", {QStringLiteral("ALTER TABLE \"Zonas\" ADD COLUMN \"Extra\" TEXT")},
         QStringLiteral("la tabla \"Zonas\" tiene el campo \"Extra\", que el programa no crea")},
        {"tabla de más", {QStringLiteral("CREATE TABLE extra (a)")},
         QStringLiteral("contiene la tabla \"extra\", que el programa no crea")},
        {"tabla virtual", {QStringLiteral("CREATE VIRTUAL TABLE \"Textos\" USING fts5(a)")},
         QStringLiteral("contiene la tabla virtual \"Textos\"")},
        {"texto donde hay números",
         {QStringLiteral("DROP INDEX \"Cabecera Facturas de Venta.CFAV_TOT\""),
          QStringLiteral("ALTER TABLE \"Cabecera Facturas de Venta\" DROP COLUMN \"Total Documento\""),
          QStringLiteral("ALTER TABLE \"Cabecera Facturas de Venta\" ADD COLUMN \"Total Documento\" TEXT")},
         QStringLiteral("el campo \"Total Documento\" de la tabla \"Cabecera Facturas de Venta\" es de otro tipo (TEXT)")},
        {"clave repetida",
         {QStringLiteral("DROP INDEX \"Clientes.CLI_COD\""),
          QStringLiteral("INSERT INTO \"Clientes\" (\"Codigo\", \"Razon Social\") VALUES (1, 'Repetido')")},
         QStringLiteral("la tabla \"Clientes\" tiene registros repetidos en \"Codigo\"")},
        {"sin registro de la empresa", {QStringLiteral("DELETE FROM \"Datos Empresa\"")},
         QStringLiteral("la tabla \"Datos Empresa\" no tiene ningún registro")},
        {"dos registros de la empresa",
         {QStringLiteral("INSERT INTO \"Datos Empresa\" (\"Codigo\", \"Nombre\") VALUES (2, 'Otra Empresa')")},
         QStringLiteral("la tabla \"Datos Empresa\" tiene 2 registros, y una empresa tiene uno solo")},
    };
    const QByteArray empresa = huella(ruta_);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        archiva_con(c.sql);

        const QString e = descripcion_error([&] { restaura_copia_seguridad(kEmpresa, copias_); });

        EXPECT_EQ(e.toStdString(), QStringLiteral("El fichero 01.MDB de la copia de seguridad %1 no es una base de "
                                                  "datos de empresa válida (%2)")
                                       .arg(QDir(copias_).filePath(QStringLiteral("01.ARJ")), c.texto)
                                       .toStdString());
        EXPECT_EQ(huella(ruta_), empresa);
        EXPECT_EQ(entradas(carpeta_.ruta()), QStringList({kEmpresa, QStringLiteral("copias"), QStringLiteral("trabajo")}));
    }
}

TEST_F(Instancias, ARestoredFileHasTheModeOfAFileTheProgramMakes)
{
    if (!hay_arj())
        GTEST_SKIP() << "arj no está instalado";
    ASSERT_EQ(::chmod(QFile::encodeName(ruta_).constData(), 0777), 0);
    hace_copia_seguridad(kEmpresa, copias_, Volumenes::Unico);
    restaura_copia_seguridad(kEmpresa, copias_);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(ruta_).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, modo_fichero_nuevo());
    EXPECT_NE(st.st_mode & 0111, 0111u);
    EXPECT_EQ(clientes(), 2);
}

}  // namespace
}  // namespace tpv

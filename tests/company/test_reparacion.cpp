// Repair and compaction of the open company: the question, the compacted file with every row,
// the damaged copy, original or "REPARA.MDB" that stop it with the company file as it was.

#include "companyfile/bloqueo.h"
#include "companyfile/reparacion.h"
#include "platform/ventana_raiz.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "support/empresa_prueba.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "base/variables.h"
#include "shell/auxiliares.h"
#include "support/dialogos_guion.h"
#include "support/disco_que_falla.h"
#include "support/entorno.h"
#include "support/hilos.h"
#include "company/reparar_bd.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace tpv {
namespace {

using prueba::CarpetaTemporal;
using prueba::GuionInstalado;
using prueba::huella;

const QString kEmpresa = QStringLiteral("01.MDB");

// Overwrites `n` bytes from `desde` with a pattern that is no page of any database.
void estropea(const QString& ruta, qint64 desde, qint64 n)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(desde));
    f.write(QByteArray(n, '\xA5'));
}

class Reparacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ruta_ = prueba::crea_empresa_prueba(kEmpresa);
        vp().FicheroEmpresa = kEmpresa;
        // Customers enough to fill pages, then most of them deleted: the file has room to lose.
        ConexionPrivada con(ruta_);
        Transaccion tr(con.db());
        for (int i = 1; i <= 600; ++i)
            ejecuta(con.db(), QStringLiteral("INSERT INTO \"Clientes\" (\"Codigo\", \"Razon Social\", \"Observaciones\") "
                                             "VALUES (?, ?, ?)"),
                    {i, QStringLiteral("Cliente %1").arg(i), QString(1500, QLatin1Char('a' + i % 26))});
        ejecuta(con.db(), QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Codigo\" > 100"));
        tr.confirma();
        filas_ = cuenta_filas(con.db());
    }

    void TearDown() override
    {
        cierra_base_datos();
        oculta_mensaje();
    }

    RecuentoTablas filas_actuales() const
    {
        ConexionPrivada con(ruta_);
        return cuenta_filas(con.db());
    }
    bool integra() const
    {
        ConexionPrivada con(ruta_);
        return comprueba_integridad(con.db());
    }
    QString copia() const { return carpeta_.fichero(FicheroReparacion); }

    CarpetaTemporal carpeta_;
    GuionInstalado guion_;
    QString ruta_;
    RecuentoTablas filas_;
};

TEST_F(Reparacion, YesCompactsTheFileWithAllItsRowsAndClosesTheConnection)
{
    QMainWindow principal;
    principal.setWindowTitle(QStringLiteral("Tavorino TPV. Empresa: Mi Empresa"));
    pon_ventana_raiz(&principal);
    abre_base_datos(ruta_);
    const qint64 antes = QFileInfo(ruta_).size();

    guion_->responde(Respuesta::Si);
    repararBD();
    EXPECT_EQ(guion_->esperas, QStringList({QLatin1Char('+') + MensajeReparando + QStringLiteral(" 1"),
                                            QStringLiteral("- 1")}));
    pon_ventana_raiz(nullptr);

    ASSERT_EQ(guion_->textos(), QStringList({PreguntaReparar, MensajeReparada}));
    EXPECT_EQ(guion_->mostrados[0].titulo, principal.windowTitle());
    EXPECT_EQ(guion_->mostrados[0].botones, Botones::SiNoCancelar);
    EXPECT_EQ(guion_->mostrados[1].titulo, TituloAplicacion);
    EXPECT_FALSE(guion_->mostrados[1].reloj);  // the closing message comes without the hourglass
    EXPECT_FALSE(hay_base_datos());
    EXPECT_EQ(ventana_mensaje(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(copia()));
    EXPECT_LT(QFileInfo(ruta_).size(), antes);
    EXPECT_TRUE(integra());
    EXPECT_EQ(filas_actuales(), filas_);
    EXPECT_FALSE(filas_.isEmpty());

    // The next window opens the shared connection on the repaired file.
    QSqlDatabase db = asegura_base_datos();
    EXPECT_EQ(valor_unico(db, QStringLiteral("SELECT \"Razon Social\" FROM \"Clientes\" WHERE \"Codigo\" = 42")).toString(),
              QStringLiteral("Cliente 42"));
    EXPECT_EQ(valor_unico(db, QStringLiteral("SELECT \"Nombre\" FROM \"Datos Empresa\"")).toString(),
              QStringLiteral("Mi Empresa"));
}

TEST_F(Reparacion, AnyAnswerButYesChangesNothing)
{
    const QByteArray antes = huella(ruta_);
    for (Respuesta r : {Respuesta::No, Respuesta::Cancelar, Respuesta::Ninguna}) {
        GuionInstalado guion;
        abre_base_datos(ruta_);
        guion->responde(r);
        repararBD();
        EXPECT_EQ(guion->textos(), QStringList({PreguntaReparar}));
        EXPECT_TRUE(hay_base_datos());  // left as it was
        EXPECT_EQ(ventana_mensaje(), nullptr);
        cierra_base_datos();
        EXPECT_EQ(huella(ruta_), antes);
        EXPECT_FALSE(QFileInfo::exists(copia()));
    }
}

// A "REPARA.MDB" nobody holds is what a killed repair left: told, removed, and the repair goes
// on. One that a repair of another instance holds stops this one at once, and stays.
TEST_F(Reparacion, AnEarlierReparaMdbIsRemovedUnlessAnotherRepairHoldsIt)
{
    {
        QFile f(copia());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("de una reparación anterior");
    }
    {
        Bloqueo otraReparacion(ruta_bloqueo(copia()));
        ASSERT_TRUE(otraReparacion.exclusivo());
        const QByteArray empresa = huella(ruta_);
        const QByteArray anterior = huella(copia());
        guion_->responde(Respuesta::Si);
        repararBD();
        EXPECT_TRUE(guion_->esperas.isEmpty());  // refused before the wait window
        const QStringList textos = guion_->textos();
        ASSERT_EQ(textos.size(), 2);
        EXPECT_EQ(textos[1], QStringLiteral("Se ha producido el error nº 3001.\n"
                                            "El fichero REPARA.MDB está en uso por otra conexión."));
        EXPECT_EQ(huella(ruta_), empresa);
        EXPECT_EQ(huella(copia()), anterior);
    }
    guion_->mostrados.clear();
    guion_->esperas.clear();

    guion_->responde(Respuesta::Si);
    repararBD();
    const QStringList textos = guion_->textos();
    ASSERT_EQ(textos.size(), 3);
    EXPECT_EQ(textos[1], MensajeRestoReparacion);
    EXPECT_EQ(textos[2], MensajeReparada);
    EXPECT_EQ(filas_actuales(), filas_);
    EXPECT_TRUE(integra());
    EXPECT_FALSE(QFileInfo::exists(copia()));
    EXPECT_FALSE(QFileInfo::exists(ruta_bloqueo(copia())));
}

// A compacted copy that does not pass its check never takes the company's place, and does not
// stay behind.
TEST_F(Reparacion, ACopyThatFailsItsCheckIsDiscardedAndTheFileStays)
{
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> dana;
    };
    const Caso casos[] = {
        {"cortada", [](const QString& c) { QFile::resize(c, QFileInfo(c).size() / 2); }},
        {"paginas estropeadas", [](const QString& c) { estropea(c, QFileInfo(c).size() / 3, 8192); }},
        {"filas que faltan",
         [](const QString& c) {
             ConexionPrivada con(c);
             ejecuta(con.db(), QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Codigo\" < 10"));
         }},
        {"no es una base de datos",
         [](const QString& c) {
             QFile f(c);
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write(QByteArray(4096, 'x'));
         }},
    };
    const QByteArray antes = huella(ruta_);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        try {
            repara_fichero(ruta_, copia(), caso.dana);
            ADD_FAILURE() << "la reparación no ha fallado";
        } catch (const ErrorTPV& e) {
            EXPECT_TRUE(e.descripcion().startsWith(QStringLiteral("La copia compactada no ha superado"))) << e.descripcion().toStdString();
        }
        EXPECT_EQ(huella(ruta_), antes);
        EXPECT_FALSE(QFileInfo::exists(copia()));
        EXPECT_FALSE(QFileInfo::exists(copia() + QStringLiteral("-wal")));
    }
}

TEST_F(Reparacion, AnUnreadableFileIsDeclaredDamagedAndKept)
{
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> dana;
    };
    const Caso casos[] = {
        {"no es una base de datos",
         [](const QString& r) {
             QFile f(r);
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write("esto no es una base de datos, aunque lo parezca por el nombre");
         }},
        {"esquema estropeado", [](const QString& r) { estropea(r, 100, 3000); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.dana(ruta_);
        const QByteArray antes = huella(ruta_);
        try {
            repara_fichero(ruta_, copia());
            ADD_FAILURE() << "la reparación no ha fallado";
        } catch (const ErrorTPV& e) {
            EXPECT_TRUE(e.descripcion().contains(QStringLiteral("01.MDB está dañada y no se puede reparar"))) << e.descripcion().toStdString();
        }
        EXPECT_EQ(huella(ruta_), antes);
        EXPECT_FALSE(QFileInfo::exists(copia()));
    }
}

// A disk with no room left, met at the file's first read (the "-shm" the engine grows beside it),
// is told as a full disk, not as a damaged file: the file stays as it was and no copy is left.
TEST_F(Reparacion, AFullDiskIsToldAsAFullDiskAndTheFileIsKept)
{
    const QByteArray antes = huella(ruta_);
    try {
        prueba::DiscoQueFalla disco(prueba::FalloDisco::SinEspacio);
        disco.falla = true;
        repara_fichero(ruta_, copia());
        ADD_FAILURE() << "la reparación no ha fallado";
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.descripcion(), QStringLiteral("No queda espacio en el disco para reparar la base de datos 01.MDB, "
                                                  "que se conserva tal como estaba; libere espacio y vuelva a intentarlo"));
    }
    EXPECT_EQ(huella(ruta_), antes);
    EXPECT_FALSE(QFileInfo::exists(copia()));
}

// An index that no longer matches its table fails the integrity check; the copy has it made
// again from the table, and the copy with every row replaces the file.
TEST_F(Reparacion, ABrokenIndexIsRepaired)
{
    {
        ConexionPrivada con(ruta_);
        ejecuta(con.db(), QStringLiteral("CREATE TABLE \"Prueba\" (a INTEGER, b INTEGER)"));
        ejecuta(con.db(), QStringLiteral("CREATE INDEX \"Prueba.A\" ON \"Prueba\" (a)"));
        for (int i = 0; i < 200; ++i)
            ejecuta(con.db(), QStringLiteral("INSERT INTO \"Prueba\" VALUES (?, ?)"), {i, 1000 - i});
        ejecuta(con.db(), QStringLiteral("PRAGMA writable_schema = ON"));
        ejecuta(con.db(), QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX \"Prueba.A\" ON \"Prueba\" (b)' "
                                         "WHERE name = 'Prueba.A'"));
    }
    ASSERT_FALSE(integra());
    const RecuentoTablas antes = filas_actuales();

    repara_fichero(ruta_, copia());

    EXPECT_TRUE(integra());
    EXPECT_EQ(filas_actuales(), antes);
    EXPECT_FALSE(QFileInfo::exists(copia()));
    ConexionPrivada con(ruta_);
    EXPECT_EQ(valor_unico(con.db(), QStringLiteral("SELECT a FROM \"Prueba\" WHERE b = 990")).toInt(), 10);
}

// The compaction is one long statement: it runs on a worker, while the window thread runs its
// events (a timer fires between the compaction and the check).
TEST_F(Reparacion, TheWorkRunsOffTheWindowThreadWhileItsEventsRun)
{
    std::atomic<bool> tic{false};
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { tic = true; });
    reloj.start(0);
    QThread* hilo = nullptr;
    bool vioTic = false;
    repara_fichero(ruta_, copia(), [&](const QString&) {
        hilo = QThread::currentThread();
        vioTic = prueba::espera_senal(tic);
    });
    EXPECT_NE(hilo, nullptr);
    EXPECT_NE(hilo, QThread::currentThread());
    EXPECT_TRUE(vioTic);
    EXPECT_TRUE(integra());
    EXPECT_EQ(filas_actuales(), filas_);
}

TEST_F(Reparacion, AFileInUseByAnotherConnectionIsLeftAlone)
{
    ConexionPrivada otra(ruta_);
    valor_unico(otra.db(), QStringLiteral("SELECT count(*) FROM \"Clientes\""));
    try {
        repara_fichero(ruta_, copia());
        ADD_FAILURE() << "la reparación no ha fallado";
    } catch (const ErrorTPV& e) {
        EXPECT_TRUE(e.descripcion().contains(QStringLiteral("en uso"))) << e.descripcion().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(copia()));
    EXPECT_EQ(cuenta_filas(otra.db()), filas_);
}

}  // namespace
}  // namespace tpv

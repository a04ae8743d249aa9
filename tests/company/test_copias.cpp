// Backup and restore of the open company with the real `arj`: one file and diskette volumes,
// the restore that replaces the company, backups of every earlier form of company file, archives
// that are refused with the company file as it was, a failing archiver reported as a failure,
// and the window "Copias de Seguridad".

#include "companyfile/contenido.h"
#include "companyfile/copias.h"
#include "companyfile/fallos_empresa.h"
#include "companyfile/reparacion.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "fichero_antiguo.h"
#include "support/empresa_prueba.h"
#include "base/ajustes.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "base/variables.h"
#include "support/dialogos_guion.h"
#include "support/disco_que_falla.h"
#include "support/entorno.h"
#include "support/globales.h"
#include "company/ventana_copias.h"
#include "shell/auxiliares.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace tpv {
namespace {

using prueba::CarpetaTemporal;
using prueba::GuionInstalado;
using prueba::huella;

const QString kEmpresa = QStringLiteral("01.MDB");
constexpr int kClientes = 1800;
constexpr qint64 kDisquete144 = 1457664;
constexpr qint64 kDisquete720 = 737280;

void escribe_fichero(const QString& ruta, const QByteArray& contenido)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
}

// A stand-in for the archiver that fails as arj does when the disk is full.
QString archivador_que_falla(const QString& carpeta)
{
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("arj-falla.sh"));
    escribe_fichero(ruta, "#!/bin/sh\necho 'ARJ32 v 3.10'\necho 'Error (2): disco lleno' >&2\nexit 2\n");
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFile::ExeOwner);
    return ruta;
}

// A stand-in for arj that cannot write what it extracts, as arj fails on a full disk (status 5,
// its words, an error number that is not the disk's), and lists the archive's company file as
// `largo` bytes; it archives as the real arj.
QString archivador_sin_escritura(const QString& carpeta, qint64 largo)
{
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("arj-sin-escritura-%1.sh").arg(largo));
    escribe_fichero(ruta, QStringLiteral("#!/bin/sh\ncase \"$1\" in\n"
                                         "l) echo 'ARJ32 v 3.10'; echo '01.MDB %1 %1 1.000 26-12-28 16:24:46 -rw-r--r-- ---   0'; "
                                         "exit 0;;\n"
                                         "e) echo 'ARJ32 v 3.10'; echo 'Error (25): Inappropriate ioctl for device'; "
                                         "echo \"Can't write file. Disk full?\"; exit 5;;\n"
                                         "*) exec %2 \"$@\";;\nesac\n")
                              .arg(largo)
                              .arg(Archivador::programa_sistema())
                              .toUtf8());
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFile::ExeOwner);
    return ruta;
}

// Files of a folder other than the archive's own: what a run must not leave behind.
QStringList restos(const QString& carpeta, const QStringList& propios)
{
    QStringList r = QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& p : propios)
        r.removeAll(p);
    return r;
}

// A stand-in for a disk that spoils what is written to it: the real arj, then the archive it has
// made with a run of its bytes overwritten, and a good exit status all the same.
QString archivador_que_estropea(const QString& carpeta)
{
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("arj-estropea.sh"));
    escribe_fichero(ruta, QStringLiteral("#!/bin/sh\n%1 \"$@\" || exit $?\n"
                                         "if [ \"$1\" = a ]; then\n"
                                         "  for f in \"$@\"; do case \"$f\" in *.ARJ) archivo=\"$f\";; esac; done\n"
                                         "  largo=$(stat -c %s \"$archivo\")\n"
                                         "  dd if=/dev/zero of=\"$archivo\" bs=1 seek=$((largo / 2)) count=512 conv=notrunc "
                                         "2>/dev/null\n"
                                         "fi\nexit 0\n")
                              .arg(Archivador::programa_sistema())
                              .toUtf8());
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFile::ExeOwner);
    return ruta;
}

// One big company, made once: customers with notes of random text, so that the archive is
// still larger than two diskettes of 720 KB once compressed.
class Copias : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plantilla_ = new QTemporaryDir;
        const QString anterior = QDir::currentPath();
        QDir::setCurrent(plantilla_->path());
        vp().CarpetaDatos = plantilla_->path();
        const QString ruta = prueba::crea_empresa_prueba(kEmpresa);
        ConexionPrivada con(ruta);
        Transaccion tr(con.db());
        QRandomGenerator azar(20240501);
        for (int i = 1; i <= kClientes; ++i) {
            QByteArray notas(1200, Qt::Uninitialized);
            for (char& c : notas)
                c = static_cast<char>(azar.bounded(33, 127));
            ejecuta(con.db(), QStringLiteral("INSERT INTO \"Clientes\" (\"Codigo\", \"Razon Social\", \"Observaciones\") "
                                             "VALUES (?, ?, ?)"),
                    {i, QStringLiteral("Cliente %1").arg(i), QString::fromLatin1(notas)});
        }
        tr.confirma();
        QDir::setCurrent(anterior);
        vp() = {};
    }
    static void TearDownTestSuite()
    {
        delete plantilla_;
        plantilla_ = nullptr;
    }

    void SetUp() override
    {
        if (Archivador::programa_sistema().isEmpty())
            GTEST_SKIP() << "arj no está instalado";
        ruta_ = carpeta_.fichero(kEmpresa);
        ASSERT_TRUE(QFile::copy(QDir(plantilla_->path()).filePath(kEmpresa), ruta_));
        vp().FicheroEmpresa = kEmpresa;
        // A folder with a blank and switch-like text, which must reach arj as one path.
        destino_ = carpeta_.fichero(QStringLiteral("copias -v50K"));
        ASSERT_TRUE(QDir().mkpath(destino_));
    }
    void TearDown() override { cierra_base_datos(); }

    qint64 clientes() const
    {
        ConexionPrivada con(ruta_);
        return valor_unico(con.db(), QStringLiteral("SELECT count(*) FROM \"Clientes\"")).toLongLong();
    }
    void borra_clientes()
    {
        ConexionPrivada con(ruta_);
        ejecuta(con.db(), QStringLiteral("DELETE FROM \"Clientes\""));
    }

    static QTemporaryDir* plantilla_;
    CarpetaTemporal carpeta_;
    GuionInstalado guion_;
    QString ruta_;
    QString destino_;
};
QTemporaryDir* Copias::plantilla_ = nullptr;

TEST(ArgumentosArchivador, EachPathIsOneArgumentAndOnlyVolumesTakeTheSwitch)
{
    const QString archivo = QStringLiteral("/tmp/mis copias/-v720 x/01.ARJ");
    EXPECT_EQ(Archivador::argumentos_copia(archivo, kEmpresa, Volumenes::Unico),
              QStringList({"a", "-y", "-i", archivo, kEmpresa}));
    EXPECT_EQ(Archivador::argumentos_copia(archivo, kEmpresa, Volumenes::Disquete144),
              QStringList({"a", "-v1440", "-y", "-i", archivo, kEmpresa}));
    EXPECT_EQ(Archivador::argumentos_copia(archivo, kEmpresa, Volumenes::Disquete720),
              QStringList({"a", "-v720", "-y", "-i", archivo, kEmpresa}));
    EXPECT_EQ(Archivador::argumentos_extraccion(archivo, kEmpresa), QStringList({"e", "-v", "-y", "-i", archivo, kEmpresa}));

    // With or without a final separator, the same archive.
    EXPECT_EQ(archivo_copia(QStringLiteral("/tmp/mis copias"), kEmpresa), QStringLiteral("/tmp/mis copias/01.ARJ"));
    EXPECT_EQ(archivo_copia(QStringLiteral("/tmp/mis copias/"), QStringLiteral("12.MDB")),
              QStringLiteral("/tmp/mis copias/12.ARJ"));
    EXPECT_TRUE(QFileInfo(archivo_copia(QStringLiteral("rel"), kEmpresa)).isAbsolute());
}

TEST_F(Copias, BackupAndRestoreInOneFileAndInVolumes)
{
    struct Caso {
        Volumenes v;
        int minimo;       // volumes at least
        qint64 maximo;    // bytes of each volume at most
    };
    const Caso casos[] = {
        {Volumenes::Unico, 1, 0},
        {Volumenes::Disquete144, 2, kDisquete144},
        {Volumenes::Disquete720, 3, kDisquete720},
    };
    ASSERT_GT(QFileInfo(ruta_).size(), 2 * kDisquete720);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.v));
        const QString carpeta = destino_ + QStringLiteral("/%1").arg(static_cast<int>(caso.v));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QStringList ficheros = hace_copia_seguridad(kEmpresa, carpeta, caso.v);
        ASSERT_FALSE(ficheros.isEmpty());
        EXPECT_EQ(ficheros.first(), QStringLiteral("01.ARJ"));
        if (caso.v == Volumenes::Unico)
            EXPECT_EQ(ficheros.size(), 1);
        else
            EXPECT_GE(ficheros.size(), caso.minimo) << ficheros.join(' ').toStdString();
        for (int i = 1; i < ficheros.size(); ++i)
            EXPECT_EQ(ficheros[i], QStringLiteral("01.A%1").arg(i, 2, 10, QLatin1Char('0')));
        for (const QString& f : ficheros) {
            const QFileInfo info(QDir(carpeta).filePath(f));
            if (caso.maximo)
                EXPECT_LE(info.size(), caso.maximo) << f.toStdString();
            // The whole company (customers' NIF, bank accounts): its owner's alone, 0600.
            const QFileDevice::Permissions usuario = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
            EXPECT_EQ(info.permissions() & ~usuario, QFileDevice::ReadOwner | QFileDevice::WriteOwner) << f.toStdString();
        }
        EXPECT_EQ(restos(carpeta, ficheros), QStringList());

        // The company changes, and the restore brings the archived one back over it.
        borra_clientes();
        ASSERT_EQ(clientes(), 0);
        abre_base_datos(ruta_);
        restaura_copia_seguridad(kEmpresa, carpeta);
        EXPECT_FALSE(hay_base_datos());
        EXPECT_EQ(clientes(), kClientes);
        {
            ConexionPrivada con(ruta_);
            EXPECT_TRUE(comprueba_integridad(con.db()));
            EXPECT_EQ(valor_unico(con.db(), QStringLiteral("SELECT \"Razon Social\" FROM \"Clientes\" "
                                                           "WHERE \"Codigo\" = 777"))
                          .toString(),
                      QStringLiteral("Cliente 777"));
        }
        EXPECT_EQ(restos(carpeta_.ruta(), {kEmpresa, QStringLiteral("copias -v50K")}), QStringList());
    }
}

// The journal of an open connection is written back first: what the archive holds is the
// whole company, rows just saved on the shared connection among them.
TEST_F(Copias, TheBackupHoldsWhatWasSavedOnTheSharedConnection)
{
    QSqlDatabase db = abre_base_datos(ruta_);
    ejecuta(db, QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Codigo\" > 10"));
    hace_copia_seguridad(kEmpresa, destino_, Volumenes::Unico);
    cierra_base_datos();
    QFile::remove(ruta_);
    restaura_copia_seguridad(kEmpresa, destino_);
    EXPECT_EQ(clientes(), 10);
}

// A good backup leaves no volume of an earlier one of the same company: a one-file backup
// after one in volumes, and after volumes left by another program in other letter case. Files
// of other companies and anything else of the folder stay.
TEST_F(Copias, TheBackupRemovesTheCompanysOlderVolumesAndNothingElse)
{
    const QStringList ajenos = {QStringLiteral("02.A01"), QStringLiteral("02.ARJ"), QStringLiteral("101.A01"),
                                QStringLiteral("01.A1"),  QStringLiteral("01.TXT"), QStringLiteral("x01.A02"),
                                QStringLiteral("01.A01.bak")};
    for (const QString& f : ajenos)
        escribe_fichero(QDir(destino_).filePath(f), "ajeno");
    ASSERT_TRUE(QDir(destino_).mkdir(QStringLiteral("01.A09")));  // a folder is never a volume

    const QStringList volumenes = hace_copia_seguridad(kEmpresa, destino_, Volumenes::Disquete720);
    ASSERT_GE(volumenes.size(), 3);
    for (const QString& f : {QStringLiteral("01.a07"), QStringLiteral("01.arj")})
        escribe_fichero(QDir(destino_).filePath(f), "otra copia");

    EXPECT_EQ(hace_copia_seguridad(kEmpresa, destino_, Volumenes::Unico), QStringList({"01.ARJ"}));
    QStringList quedan = QDir(destino_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList esperados = ajenos + QStringList{QStringLiteral("01.A09"), QStringLiteral("01.ARJ")};
    quedan.sort();
    esperados.sort();
    EXPECT_EQ(quedan, esperados);
    for (const QString& f : ajenos)
        EXPECT_EQ(huella(QDir(destino_).filePath(f)), QCryptographicHash::hash("ajeno", QCryptographicHash::Sha256));

    // A failed backup removes nothing: the earlier one stays whole.
    hace_copia_seguridad(kEmpresa, destino_, Volumenes::Disquete720);
    const QStringList antes = QDir(destino_).entryList(QDir::Files);
    EXPECT_THROW(hace_copia_seguridad(kEmpresa, destino_, Volumenes::Unico,
                                      Archivador(archivador_que_falla(carpeta_.ruta()))),
                 ErrorTPV);
    EXPECT_EQ(QDir(destino_).entryList(QDir::Files), antes);

    // What is left restores.
    borra_clientes();
    restaura_copia_seguridad(kEmpresa, destino_);
    EXPECT_EQ(clientes(), kClientes);
}

// A backup made by any earlier version restores: each form of company file the program ever
// wrote, archived as those versions archived the file itself, comes back with every row, with the
// structure of a file the program makes now and nothing of the old one's, and with its kept
// totals worked out where its headers had none.
TEST_F(Copias, ABackupOfEachFormTheProgramEverWroteRestores)
{
    const QString trabajo = carpeta_.fichero(QStringLiteral("trabajo"));
    ASSERT_TRUE(QDir().mkpath(trabajo));
    const QString modelo = carpeta_.fichero(QStringLiteral("modelo"));
    crea_fichero(modelo, catalogo());
    const QStringList estructura = prueba::estructura_fichero(modelo);
    const QString fichero = QDir(trabajo).filePath(kEmpresa);
    const QString archivo = QDir(destino_).filePath(QStringLiteral("01.ARJ"));

    for (const prueba::FormaAnterior& forma : prueba::formas_anteriores()) {
        SCOPED_TRACE(forma.nombre.toStdString());
        QFile::remove(fichero);
        forma.crea(fichero);
        prueba::DatosFichero antes = prueba::datos_fichero(fichero);
        // What a widening cut off midway kept in "NIF2" is the customer's "NIF".
        for (auto& filas : antes)
            for (QVariantMap& fila : filas)
                if (fila.contains(QStringLiteral("nif2"))) {
                    const QVariant nif2 = fila.take(QStringLiteral("nif2"));
                    if (fila.value(QStringLiteral("nif")).isNull())
                        fila.insert(QStringLiteral("nif"), nif2);
                }
        QFile::remove(archivo);
        Archivador().comprime(archivo, kEmpresa, trabajo, Volumenes::Unico);

        restaura_copia_seguridad(kEmpresa, destino_);

        EXPECT_EQ(prueba::estructura_fichero(ruta_), estructura);
        EXPECT_EQ(prueba::datos_perdidos(antes, prueba::datos_fichero(ruta_)).join('\n').toStdString(), "");
        ConexionPrivada con(ruta_);
        EXPECT_EQ(diferencia_con_programa(con.db()).toStdString(), "");
        const QString factura = QStringLiteral(" FROM \"Cabecera Facturas de Venta\" WHERE \"Numero\" = 1");
        if (valor_unico(con.db(), QStringLiteral("SELECT count(*)") + factura).toInt() == 1)
            EXPECT_DOUBLE_EQ(valor_unico(con.db(), QStringLiteral("SELECT \"Total Documento\"") + factura).toDouble(), 10.5);
    }
}

// Another instance adds 300 customers, one transaction each, while the backup runs (its journal
// written back into the file after every one, as a busy instance's is): whatever the copy caught
// of it, the archive restores, sound, with every customer saved before the copy began.
TEST_F(Copias, ABackupTakenWhileAnotherInstanceSavesHoldsAllThatWasSavedBeforeIt)
{
    constexpr int kNuevos = 300;
    std::atomic<int> confirmados{0};
    QString falloOtra;
    std::thread otra([&] {
        try {
            ConexionPrivada con(ruta_);
            ejecuta(con.db(), QStringLiteral("PRAGMA wal_autocheckpoint = 1"));
            for (int i = 1; i <= kNuevos; ++i) {
                Transaccion tr(con.db());
                ejecuta(con.db(), QStringLiteral("INSERT INTO \"Clientes\" (\"Codigo\", \"Razon Social\") VALUES (?, ?)"),
                        {kClientes + i, QStringLiteral("Nuevo %1").arg(i)});
                tr.confirma();
                confirmados = i;
            }
        } catch (const std::exception& e) {
            falloOtra = QString::fromUtf8(e.what());
        }
    });
    while (confirmados < 10 && falloOtra.isEmpty())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int antes = confirmados;  // saved before the copy began

    QString falloCopia;
    try {
        hace_copia_seguridad(kEmpresa, destino_, Volumenes::Unico);
    } catch (const ErrorTPV& e) {
        falloCopia = e.descripcion();
    }
    otra.join();
    ASSERT_EQ(falloOtra.toStdString(), "");
    ASSERT_EQ(falloCopia.toStdString(), "");

    borra_clientes();
    restaura_copia_seguridad(kEmpresa, destino_);
    ConexionPrivada con(ruta_);
    EXPECT_TRUE(comprueba_integridad(con.db()));
    EXPECT_EQ(diferencia_con_programa(con.db()).toStdString(), "");
    EXPECT_EQ(valor_unico(con.db(), QStringLiteral("SELECT count(*) FROM \"Clientes\" WHERE \"Codigo\" <= ?"),
                          {kClientes + antes})
                  .toInt(),
              kClientes + antes);
}

// A backup is done only when its archive restores: an archive spoilt as it was written, or a
// company whose file a restore would refuse, is a failure in words, and the earlier backup stays.
TEST_F(Copias, AnUnsoundBackupIsAFailureAndTheEarlierOneStays)
{
    hace_copia_seguridad(kEmpresa, destino_, Volumenes::Unico);
    const QString archivo = QDir(destino_).filePath(QStringLiteral("01.ARJ"));
    const QByteArray anterior = huella(archivo);
    struct Caso {
        const char* nombre;
        QStringList sql;  // what the company file has
        QString archivador;
        QString texto;  // the beginning of the failure's description
    };
    const Caso casos[] = {
        {"archivo estropeado al escribirlo", {}, archivador_que_estropea(carpeta_.ruta()),
         QStringLiteral("La copia de seguridad no ha superado la comprobación y no se ha guardado; la copia anterior "
                        "se conserva (El archivador ha terminado con el código ")},
        {"empresa con una tabla que el programa no crea", {QStringLiteral("CREATE TABLE extra (a)")},
         Archivador::programa_sistema(),
         QStringLiteral("No se ha hecho la copia de seguridad: el fichero 01.MDB no se podría restaurar (contiene la "
                        "tabla \"extra\", que el programa no crea)")},
        {"empresa con dos registros de la empresa",
         {QStringLiteral("INSERT INTO \"Datos Empresa\" (\"Codigo\", \"Nombre\") VALUES (2, 'Otra')")},
         Archivador::programa_sistema(),
         QStringLiteral("No se ha hecho la copia de seguridad: el fichero 01.MDB no se podría restaurar (la tabla "
                        "\"Datos Empresa\" tiene 2 registros, y una empresa tiene uno solo)")},
    };
    const QString original = carpeta_.fichero(QStringLiteral("original"));
    ASSERT_TRUE(QFile::copy(ruta_, original));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::ejecuta_sql(ruta_, c.sql);
        try {
            hace_copia_seguridad(kEmpresa, destino_, Volumenes::Unico, Archivador(c.archivador));
            ADD_FAILURE() << "la copia no ha fallado";
        } catch (const ErrorTPV& e) {
            EXPECT_TRUE(e.descripcion().startsWith(c.texto)) << e.descripcion().toStdString();
        }
        EXPECT_EQ(huella(archivo), anterior);
        EXPECT_EQ(restos(destino_, {QStringLiteral("01.ARJ")}), QStringList());
        ASSERT_TRUE(QFile::remove(ruta_));
        ASSERT_TRUE(QFile::copy(original, ruta_));
    }
}

TEST_F(Copias, SwitchesFromTheEnvironmentNeverReachTheArchiver)
{
    QStringList ficheros;
    {
        const prueba::Restaura entorno = prueba::usa_variable_entorno("ARJ_SW", "-v50K");
        ficheros = hace_copia_seguridad(kEmpresa, destino_, Volumenes::Unico);
    }
    EXPECT_EQ(ficheros, QStringList({"01.ARJ"}));
}

TEST_F(Copias, AFailingArchiverIsReportedAndThePreviousBackupStays)
{
    hace_copia_seguridad(kEmpresa, destino_, Volumenes::Unico);
    const QString archivo = QDir(destino_).filePath(QStringLiteral("01.ARJ"));
    const QByteArray anterior = huella(archivo);

    try {
        hace_copia_seguridad(kEmpresa, destino_, Volumenes::Unico, Archivador(archivador_que_falla(carpeta_.ruta())));
        ADD_FAILURE() << "la copia no ha fallado";
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), ErrorArchivador);
        EXPECT_EQ(e.descripcion(), QStringLiteral("El archivador ha terminado con el código 2: Error (2): disco lleno"));
    }
    EXPECT_EQ(huella(archivo), anterior);
    EXPECT_EQ(restos(destino_, {QStringLiteral("01.ARJ")}), QStringList());

    // The real arj, told to write where it cannot, fails in its own words.
    try {
        Archivador().comprime(carpeta_.fichero(QStringLiteral("no existe/01.ARJ")), kEmpresa, carpeta_.ruta(),
                              Volumenes::Unico);
        ADD_FAILURE() << "arj no ha fallado";
    } catch (const ErrorTPV& e) {
        EXPECT_TRUE(e.descripcion().startsWith(QStringLiteral("El archivador ha terminado con el código ")))
            << e.descripcion().toStdString();
        EXPECT_TRUE(e.descripcion().contains(QStringLiteral("no existe/01.ARJ"))) << e.descripcion().toStdString();
    }

    // A folder that cannot be written (not for the superuser, who writes anywhere).
    if (::geteuid() != 0) {
        const QString cerrada = carpeta_.fichero(QStringLiteral("cerrada"));
        ASSERT_TRUE(QDir().mkpath(cerrada));
        QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_THROW(hace_copia_seguridad(kEmpresa, cerrada, Volumenes::Unico), ErrorTPV);
        QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(restos(cerrada, {}), QStringList());
    }
}

// A disk with no room left, whichever writer meets it (the engine making the copy or the new
// company file, the archiver extracting), is told as a full disk naming the folder, never in the
// archiver's words; the archiver's failure to write into a folder with room is its own failure.
// The earlier backup and the company stay as they were.
TEST_F(Copias, AFullDiskIsToldAsAFullDiskNamingTheFolder)
{
    hace_copia_seguridad(kEmpresa, destino_, Volumenes::Unico);
    const QString archivo = QDir(destino_).filePath(QStringLiteral("01.ARJ"));
    const QByteArray copia = huella(archivo);
    const QByteArray empresa = huella(ruta_);
    const QString enCopia = QStringLiteral("No queda espacio en el disco para la copia de seguridad en la carpeta %1; "
                                           "libere espacio y vuelva a intentarlo")
                                .arg(QDir(destino_).absolutePath());
    const QString enDatos = QStringLiteral("No queda espacio en el disco para restaurar la empresa en la carpeta %1; "
                                           "libere espacio y vuelva a intentarlo")
                                .arg(carpeta_.ruta());
    const qint64 sinSitio = qint64(1) << 50;  // more than any disk holds
    const struct {
        const char* nombre;
        bool restaura;
        bool discoLleno;  // the engine's writes find no room
        qint64 largo;     // of the company file, as the archiver lists it; 0 for the real arj
        QString texto;    // the start of the description
        int numero;
    } casos[] = {
        {"backup, the engine's copy", false, true, 0, enCopia, ErrorDiscoLleno},
        {"backup, the archive's check", false, false, sinSitio, enCopia, ErrorDiscoLleno},
        {"restore, the new company file", true, true, 0, enDatos, ErrorDiscoLleno},
        {"restore, the extraction", true, false, sinSitio, enDatos, ErrorDiscoLleno},
        {"restore, the extraction into a folder with room", true, false, 100,
         QStringLiteral("El archivador ha terminado con el código 5"), ErrorArchivador},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        abre_base_datos(ruta_);  // the "-shm" beside the company, which the engine takes up as it is
        const Archivador arj = c.largo ? Archivador(archivador_sin_escritura(carpeta_.ruta(), c.largo)) : Archivador();
        try {
            prueba::DiscoQueFalla disco(prueba::FalloDisco::SinEspacio);
            disco.falla = c.discoLleno;
            if (c.restaura)
                restaura_copia_seguridad(kEmpresa, destino_, arj);
            else
                hace_copia_seguridad(kEmpresa, destino_, Volumenes::Unico, arj);
            ADD_FAILURE() << "nothing failed";
        } catch (const ErrorTPV& e) {
            EXPECT_EQ(e.numero(), c.numero);
            EXPECT_TRUE(e.descripcion().startsWith(c.texto)) << e.descripcion().toStdString();
            if (c.numero == ErrorDiscoLleno)
                EXPECT_EQ(e.descripcion(), c.texto);
        }
        cierra_base_datos();
        EXPECT_EQ(huella(archivo), copia);
        EXPECT_EQ(huella(ruta_), empresa);
        EXPECT_EQ(restos(destino_, {QStringLiteral("01.ARJ")}), QStringList());
    }
}

// Whatever the archive holds, nothing but a sound company file takes the company's place.
TEST_F(Copias, AnArchiveWithoutTheCompanyIsRefusedAndTheCompanyStaysIntact)
{
    const QString trabajo = carpeta_.fichero(QStringLiteral("trabajo"));
    ASSERT_TRUE(QDir().mkpath(trabajo));
    const QString archivo = QDir(destino_).filePath(QStringLiteral("01.ARJ"));
    // An archive holding `nombre` with this content.
    const auto archiva = [&](const QString& nombre, const std::function<void(const QString&)>& llena) {
        QFile::remove(archivo);
        const QString ruta = QDir(trabajo).filePath(nombre);
        QFile::remove(ruta);
        llena(ruta);
        Archivador().comprime(archivo, nombre, trabajo, Volumenes::Unico);
    };
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        QString texto;  // part of the failure's description
    };
    const Caso casos[] = {
        {"otro fichero",
         [&] { archiva(QStringLiteral("02.MDB"), [](const QString& r) { QFile::copy(QStringLiteral("01.MDB"), r); }); },
         QStringLiteral("no contiene el fichero 01.MDB")},
        {"texto con el nombre de la empresa",
         [&] { archiva(kEmpresa, [](const QString& r) { escribe_fichero(r, "no soy una base de datos"); }); },
         QStringLiteral("no es un fichero de base de datos")},
        {"base de datos sin Datos Empresa",
         [&] {
             archiva(kEmpresa, [](const QString& r) {
                 ConexionPrivada con(r, true);
                 ejecuta(con.db(), QStringLiteral("CREATE TABLE \"Clientes\" (\"Codigo\" INTEGER)"));
             });
         },
         QStringLiteral("no tiene la tabla \"Datos Empresa\"")},
        {"un valor que su campo no admite",
         [&] {
             archiva(kEmpresa, [](const QString& r) {
                 QFile::copy(QStringLiteral("01.MDB"), r);
                 prueba::ejecuta_sql(r, {"INSERT INTO \"Clientes\" (\"Codigo\", \"Razon Social\") VALUES ('abc', 'Hostil')"});
             });
         },
         QStringLiteral("el campo \"Codigo\" del registro \"abc\" de la tabla \"Clientes\" tiene el texto \"abc\", que no "
                        "es un número")},
        {"no es un archivo de arj", [&] { escribe_fichero(archivo, QByteArray(2000, 'z')); },
         QStringLiteral("El archivador ha terminado con el código")},
        {"no hay archivo", [&] { QFile::remove(archivo); }, QStringLiteral("No se encuentra la copia de seguridad")},
    };
    const QByteArray empresa = huella(ruta_);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.prepara();
        abre_base_datos(ruta_);
        try {
            restaura_copia_seguridad(kEmpresa, destino_);
            ADD_FAILURE() << "la restauración no ha fallado";
        } catch (const ErrorTPV& e) {
            EXPECT_TRUE(e.descripcion().contains(caso.texto)) << e.descripcion().toStdString();
        }
        EXPECT_TRUE(hay_base_datos());  // nothing was replaced, so nothing was closed
        cierra_base_datos();
        EXPECT_EQ(huella(ruta_), empresa);
        EXPECT_EQ(restos(carpeta_.ruta(), {kEmpresa, QStringLiteral("copias -v50K"), QStringLiteral("trabajo")}),
                  QStringList());
    }
}

// ---- the window -------------------------------------------------------------------------------

class VentanaCopias : public Copias {};

TEST_F(VentanaCopias, LoadsTheCompanyTheRememberedFolderAndTheVolumes)
{
    frmCopiaSeguridad v;
    EXPECT_TRUE(v.Cargado);
    EXPECT_EQ(v.windowTitle(), TituloCopias);
    EXPECT_EQ(v.etiNombre(0)->text(), kEmpresa);
    EXPECT_EQ(v.etiNombre(1)->text(), QStringLiteral("Mi Empresa"));
    // A fresh installation proposes the home folder.
    EXPECT_EQ(v.bdCampo(0)->text(), QDir::homePath());
    EXPECT_EQ(v.bdCampo(1)->text(), QDir::homePath());
    ASSERT_EQ(v.comTamanoMaximo()->count(), 2);
    EXPECT_EQ(v.comTamanoMaximo()->itemText(0), QStringLiteral("1.44 MB."));
    EXPECT_EQ(v.comTamanoMaximo()->itemText(1), QStringLiteral("720 KB."));
    // One file unless volumes are asked for.
    EXPECT_TRUE(v.optUnicoFichero()->isChecked());
    EXPECT_FALSE(v.comTamanoMaximo()->isEnabled());
    EXPECT_EQ(v.volumenes(), Volumenes::Unico);
    v.optVariosFicheros()->setChecked(true);
    EXPECT_TRUE(v.comTamanoMaximo()->isEnabled());
    EXPECT_EQ(v.volumenes(), Volumenes::Disquete144);
    v.comTamanoMaximo()->setCurrentIndex(1);
    EXPECT_EQ(v.volumenes(), Volumenes::Disquete720);
    v.optUnicoFichero()->setChecked(true);
    EXPECT_FALSE(v.comTamanoMaximo()->isEnabled());
    EXPECT_EQ(v.volumenes(), Volumenes::Unico);  // whatever the list shows
    v.optVariosFicheros()->setChecked(true);
    EXPECT_TRUE(v.comTamanoMaximo()->isEnabled());

    // Leaving the origin field remembers its folder for both fields of the next window.
    v.bdCampo(1)->setText(destino_);
    QFocusEvent fuera(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(v.bdCampo(1), &fuera);
    EXPECT_EQ(lee_ajuste(QStringLiteral("Gestion"), QStringLiteral("CarpetaSeguridad")), destino_);
    frmCopiaSeguridad otra;
    EXPECT_EQ(otra.bdCampo(0)->text(), destino_);
    EXPECT_EQ(otra.bdCampo(1)->text(), destino_);
    EXPECT_EQ(guion_->mostrados.size(), 0);
}

TEST_F(VentanaCopias, BackupAsksCopiesAndSaysItIsDone)
{
    frmCopiaSeguridad v;
    v.optUnicoFichero()->setChecked(true);

    // No folder, or one that does not exist: said, and nothing asked.
    for (const QString& carpeta : {QString(), carpeta_.fichero(QStringLiteral("no existe"))}) {
        GuionInstalado guion;
        v.bdCampo(0)->setText(carpeta);
        v.btnComando(0)->click();
        EXPECT_EQ(guion->textos(), QStringList({MensajeSinDestino}));
        EXPECT_EQ(guion->mostrados[0].titulo, TituloCopias);
    }

    v.bdCampo(0)->setText(destino_);
    const QString archivo = QDir(destino_).filePath(QStringLiteral("01.ARJ"));
    {
        GuionInstalado guion;
        guion->responde(Respuesta::No);
        v.btnComando(0)->click();
        EXPECT_EQ(guion->textos(), QStringList({pregunta_copia(destino_)}));
        EXPECT_FALSE(QFileInfo::exists(archivo));
    }
    {
        GuionInstalado guion;
        guion->responde(Respuesta::Si);
        v.btnComando(0)->click();
        EXPECT_EQ(guion->textos(), QStringList({pregunta_copia(destino_), MensajeCopiaHecha}));
        // Up after the question, down before the message.
        EXPECT_EQ(guion->esperas, QStringList({QStringLiteral("+Realizando copia de seguridad. 1"), QStringLiteral("- 1")}));
        EXPECT_EQ(ventana_mensaje(), nullptr);
        EXPECT_EQ(guion->mostrados[0].botones, Botones::SiNo);
        EXPECT_EQ(guion->mostrados[1].titulo, TituloCopias);
        EXPECT_TRUE(QFileInfo(archivo).isFile());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // The folder typed and never left is where the backup went: the restore proposes it,
        // here and in the next window.
        EXPECT_EQ(v.bdCampo(1)->text(), destino_);
        frmCopiaSeguridad otra;
        EXPECT_EQ(otra.bdCampo(1)->text(), destino_);
    }
    {
        // A failing archiver is a failure, never "Copia realizada correctamente.".
        GuionInstalado guion;
        v.archivador = Archivador(archivador_que_falla(carpeta_.ruta()));
        guion->responde(Respuesta::Si);
        v.btnComando(0)->click();
        EXPECT_EQ(guion->esperas, QStringList({QStringLiteral("+Realizando copia de seguridad. 1"), QStringLiteral("- 1")}));
        const QStringList textos = guion->textos();
        ASSERT_EQ(textos.size(), 2);
        EXPECT_TRUE(textos[1].startsWith(QStringLiteral("Se ha producido el error nº 75.\nEl archivador ha terminado"))) << textos[1].toStdString();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_F(VentanaCopias, RestoreReplacesTheCompanyAndReadsItsOptionsAgain)
{
    hace_copia_seguridad(kEmpresa, destino_, Volumenes::Disquete720);
    borra_clientes();
    frmCopiaSeguridad v;
    v.bdCampo(1)->setText(destino_);
    {
        GuionInstalado guion;
        guion->responde(Respuesta::No);
        v.btnComando(1)->click();
        EXPECT_EQ(guion->textos(), QStringList({pregunta_restauracion(destino_)}));
        EXPECT_EQ(clientes(), 0);
    }
    vp().DecimalesEuros = 5;  // not what the company says
    abre_base_datos(ruta_);
    {
        GuionInstalado guion;
        guion->responde(Respuesta::Si);
        v.btnComando(1)->click();
        EXPECT_EQ(guion->textos(), QStringList({pregunta_restauracion(destino_), MensajeRestauracionHecha}));
        EXPECT_EQ(guion->esperas, QStringList({QStringLiteral("+Restaurando copia de seguridad. 1"), QStringLiteral("- 1")}));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(guion->mostrados[1].titulo, TituloCopias);
    }
    EXPECT_FALSE(hay_base_datos());
    EXPECT_EQ(clientes(), kClientes);
    EXPECT_EQ(vp().DecimalesEuros, 2);

    GuionInstalado guion;
    v.bdCampo(1)->setText(QString());
    v.btnComando(1)->click();
    EXPECT_EQ(guion->textos(), QStringList({MensajeSinOrigen}));
}

}  // namespace
}  // namespace tpv

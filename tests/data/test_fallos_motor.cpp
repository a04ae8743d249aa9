// The engine's own failures as the person reads them: a full disk, a disk that fails, a file
// that is read-only, cannot be opened or is damaged, each provoked for real and told in a short
// Spanish text under the error number; the engine's English text goes to the log only.

#include "catalogo_prueba.h"
#include "data/consulta.h"
#include "support/disco_que_falla.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace tpv {
namespace {

// What the log received while the object lived.
class Registro {
public:
    Registro() { anterior_ = qInstallMessageHandler(&recibe); }
    ~Registro() { qInstallMessageHandler(anterior_); }
    QString texto() const
    {
        QMutexLocker l(&cerrojo());
        return lineas().join(QLatin1Char('\n'));
    }
    static void limpia()
    {
        QMutexLocker l(&cerrojo());
        lineas().clear();
    }

private:
    static QMutex& cerrojo()
    {
        static QMutex m;
        return m;
    }
    static QStringList& lineas()
    {
        static QStringList l;
        return l;
    }
    static void recibe(QtMsgType, const QMessageLogContext&, const QString& texto)
    {
        QMutexLocker l(&cerrojo());
        lineas() << texto;
    }
    QtMessageHandler anterior_ = nullptr;
};

void sobrescribe(const QString& ruta, qint64 desde, const QByteArray& bytes)
{
    QFile fichero(ruta);
    ASSERT_TRUE(fichero.open(QIODevice::ReadWrite));
    ASSERT_TRUE(fichero.seek(desde));
    ASSERT_EQ(fichero.write(bytes), bytes.size());
}

const QString InsertaCliente = QStringLiteral(R"(INSERT INTO "Clientes" ("Codigo", "Razon Social") VALUES (?, ?))");

TEST(FallosMotor, EachCommonFailureIsToldInSpanishWithItsNumber)
{
    struct Caso {
        const char* nombre;
        int codigo;  // the engine's primary result code it must really give
        QString texto;  // what the common error box shows; %1 the company file
        // Meets the failure on the company file at `ruta`, to which no connection is open.
        std::function<void(const QString& ruta)> provoca;
    };
    const Caso casos[] = {
        {"a full disk", SQLITE_FULL,
         QStringLiteral("No queda espacio en el disco para el fichero de la empresa; libere espacio y vuelva a "
                        "intentarlo."),
         [](const QString& ruta) {
             ConexionPrivada c(ruta);
             // No page beyond those the file has: what a disk with no room left gives.
             ejecuta(c, QStringLiteral("PRAGMA max_page_count = %1").arg(valor_unico(c, "PRAGMA page_count").toInt()));
             Transaccion tr(c);
             for (int i = 1; i <= 100; ++i)
                 ejecuta(c, InsertaCliente, {i, QString(2000, QLatin1Char('x'))});
             tr.confirma();
         }},
        {"a disk that fails to write", SQLITE_IOERR,
         QStringLiteral("El disco ha fallado al leer o escribir el fichero de la empresa; compruebe el disco y "
                        "vuelva a intentarlo."),
         [](const QString& ruta) {
             prueba::DiscoQueFalla disco;
             ConexionPrivada c(ruta);
             Transaccion tr(c);
             ejecuta(c, InsertaCliente, {1, QStringLiteral("Uno")});
             disco.falla = true;
             try {
                 tr.confirma();
             } catch (...) {
                 disco.falla = false;
                 throw;
             }
         }},
        {"a file opened read-only", SQLITE_READONLY,
         QStringLiteral("El fichero de la empresa o su carpeta son de solo lectura; compruebe sus permisos y vuelva "
                        "a intentarlo."),
         [](const QString& ruta) {
             ConexionPrivada c(ruta, Acceso::Lectura);
             ejecuta(c, InsertaCliente, {1, QStringLiteral("Uno")});
         }},
        {"a file in a folder that is not there", SQLITE_CANTOPEN,
         QStringLiteral("No se puede abrir el fichero %1; compruebe su carpeta y sus permisos."),
         [](const QString& ruta) { ConexionPrivada c(ruta, Acceso::Creacion); }},
        {"a file whose header is damaged", SQLITE_NOTADB,
         QStringLiteral("El fichero %1 está dañado; recupere la empresa de una copia de seguridad."),
         [](const QString& ruta) {
             sobrescribe(ruta, 16, QByteArray::fromHex("0003"));  // a page size no file has
             ConexionPrivada c(ruta);
         }},
        {"a file whose pages are damaged", SQLITE_CORRUPT,
         QStringLiteral("El fichero de la empresa está dañado; recupere la empresa de una copia de seguridad."),
         [](const QString& ruta) {
             const qint64 pagina = 4096;
             sobrescribe(ruta, pagina, QByteArray(int(QFileInfo(ruta).size() - pagina), '\x5a'));
             ConexionPrivada c(ruta);
             valor_unico(c, R"(SELECT count(*) FROM "Clientes")");
         }},
    };
    const Catalogo cat = prueba::catalogo_prueba();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::CarpetaTemporal carpeta;
        QString ruta = carpeta.fichero(QStringLiteral("01.MDB"));
        if (c.codigo == SQLITE_CANTOPEN)
            ruta = carpeta.fichero(QStringLiteral("No existe/01.MDB"));
        else
            crea_fichero(ruta, cat);
        const QString esperado = texto_error(nerror::BaseDatos, c.texto.contains(QLatin1String("%1")) ? c.texto.arg(ruta) : c.texto);
        Registro registro;
        Registro::limpia();
        try {
            c.provoca(ruta);
            ADD_FAILURE() << "nothing failed";
        } catch (const ErrorTPV& e) {
            ASSERT_EQ(e.motor() & 0xff, c.codigo) << e.descripcion().toStdString();
            EXPECT_EQ(e.numero(), nerror::BaseDatos);
            const QString visto = texto_error(e.numero(), e.descripcion());
            EXPECT_EQ(visto, esperado);
            const QString ingles = QString::fromUtf8(sqlite3_errstr(c.codigo));
            EXPECT_FALSE(visto.contains(ingles, Qt::CaseInsensitive)) << visto.toStdString();
            EXPECT_TRUE(registro.texto().contains(ingles, Qt::CaseInsensitive))
                << "the engine's words are kept for whoever looks after the machine: "
                << registro.texto().toStdString();
        }
    }
}

// The first read of a file in WAL mode grows the "-shm" beside it, which a disk with no room
// refuses: the engine gives an input/output failure then, with the system's ENOSPC, and it is
// told as the full disk it is; a disk that fails there is told as a failing disk.
TEST(FallosMotor, NoRoomForTheIndexBesideAFileIsAFullDisk)
{
    const struct {
        const char* nombre;
        prueba::FalloDisco fallo;
        int codigo;
        QString texto;  // %1 the company file
    } casos[] = {
        {"no room left", prueba::FalloDisco::SinEspacio, SQLITE_FULL,
         QStringLiteral("No queda espacio en el disco para el fichero %1; libere espacio y vuelva a intentarlo")},
        {"a disk that fails", prueba::FalloDisco::Escritura, SQLITE_IOERR,
         QStringLiteral("El disco ha fallado al leer o escribir el fichero %1; compruebe el disco y vuelva a intentarlo")},
    };
    const Catalogo cat = prueba::catalogo_prueba();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::CarpetaTemporal carpeta;
        const QString ruta = carpeta.fichero(QStringLiteral("01.MDB"));
        crea_fichero(ruta, cat);
        ASSERT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-shm")));
        Registro registro;
        Registro::limpia();
        try {
            prueba::DiscoQueFalla disco(c.fallo);
            disco.falla = true;
            ConexionPrivada con(ruta);
            ADD_FAILURE() << "nothing failed";
        } catch (const ErrorTPV& e) {
            EXPECT_EQ(e.motor() & 0xff, c.codigo);
            EXPECT_EQ(e.descripcion(), c.texto.arg(ruta));
            EXPECT_TRUE(registro.texto().contains(QLatin1String("4874"))) << registro.texto().toStdString();
        }
    }
}

// Every code of a family (the engine tells a failed read from a failed write, a file that
// cannot be locked from one opened read-only) is told as its family; what is not one of these
// failures keeps the engine's description (the text of a constraint is read by the layers above),
// and a busy company its own text.
TEST(FallosMotor, TheExtendedCodesAreToldAsTheirFamily)
{
    const QString disco = QStringLiteral("El disco ha fallado al leer o escribir el fichero de la empresa; compruebe "
                                         "el disco y vuelva a intentarlo");
    const QString lectura = QStringLiteral("El fichero de la empresa o su carpeta son de solo lectura; compruebe sus "
                                           "permisos y vuelva a intentarlo");
    const QString abrir = QStringLiteral("No se puede abrir el fichero de la empresa; compruebe su carpeta y sus permisos");
    const QString danado = QStringLiteral("El fichero de la empresa está dañado; recupere la empresa de una copia de "
                                          "seguridad");
    const struct {
        int codigo;
        int numero;
        QString texto;  // empty: the engine's own
    } casos[] = {
        {SQLITE_IOERR_READ, nerror::BaseDatos, disco},
        {SQLITE_IOERR_SHORT_READ, nerror::BaseDatos, disco},
        {SQLITE_IOERR_FSYNC, nerror::BaseDatos, disco},
        {SQLITE_IOERR_SHMMAP, nerror::BaseDatos, disco},
        {SQLITE_READONLY_CANTLOCK, nerror::BaseDatos, lectura},
        {SQLITE_READONLY_DBMOVED, nerror::BaseDatos, lectura},
        {SQLITE_CANTOPEN_ISDIR, nerror::BaseDatos, abrir},
        {SQLITE_CORRUPT_INDEX, nerror::BaseDatos, danado},
        {SQLITE_BUSY_SNAPSHOT, nerror::EmpresaOcupada, TextoEmpresaOcupada},
        {SQLITE_LOCKED_SHAREDCACHE, nerror::EmpresaOcupada, TextoEmpresaOcupada},
        {SQLITE_CONSTRAINT_UNIQUE, nerror::BaseDatos, {}},
        {SQLITE_ERROR, nerror::BaseDatos, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString ingles = QString::fromUtf8(sqlite3_errstr(c.codigo));
        const ErrorTPV e = error_motor(ingles, c.codigo);
        EXPECT_EQ(e.numero(), c.numero);
        EXPECT_EQ(e.descripcion(), c.texto.isEmpty() ? ingles : c.texto);
        EXPECT_EQ(e.motor(), c.codigo);
    }
}

}  // namespace
}  // namespace tpv

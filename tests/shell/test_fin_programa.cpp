// The program's end after "Salir": the windows in the area go, then every connection closes, and
// the company file alone holds the day's work (nothing of it left in the WAL journal).
#include "data/conexion.h"
#include "data/consulta.h"
#include "shell/inicio.h"
#include "shell/ventana_principal.h"
#include "support/dialogos_guion.h"
#include "support/empresa_prueba.h"
#include "support/entorno.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// A window whose list is still reading its rows, as a listing left open on the screen.
class ListaAbierta : public QWidget {
public:
    explicit ListaAbierta(QSqlDatabase db) : lectura_(db, QStringLiteral(R"(SELECT "Codigo" FROM "Zonas")"))
    {
        lectura_.siguiente();
    }

private:
    Sentencia lectura_;
};

// The zones in the file alone: a copy of it without its journal, as a shop that copies its data
// file takes it.
int zonas_en_el_fichero_solo(const QString& ruta, const QString& carpeta)
{
    const QString copia = QDir(carpeta).filePath(QStringLiteral("01.MDB"));
    if (!QFile::copy(ruta, copia))
        return -1;
    ConexionPrivada c(copia);
    return valor_unico(c, QStringLiteral(R"(SELECT count(*) FROM "Zonas")")).toInt();
}

TEST(FinPrograma, LeavingLeavesTheCompanyFileAloneHoldingTheDaysWork)
{
    CarpetaTemporal carpeta;
    QTemporaryDir copia;
    GuionInstalado guion;
    const QString ruta = crea_empresa_prueba(QStringLiteral("01.MDB"));
    abre_base_datos(ruta);
    auto* principal = new frmTPV;
    carga_ventana_principal(principal, {1024, 768});
    // Written through the shared connection and through a private one that something still holds.
    ejecuta(base_datos(), QStringLiteral(R"(INSERT INTO "Zonas" ("Codigo", "Nombre") VALUES (1, 'Norte'))"));
    auto privada = std::make_unique<ConexionPrivada>(ruta);
    ejecuta(privada->db(), QStringLiteral(R"(INSERT INTO "Zonas" ("Codigo", "Nombre") VALUES (2, 'Sur'))"));
    QPointer<QWidget> lista = new ListaAbierta(base_datos());
    principal->muestra_hija(lista);

    guion->responde(Respuesta::Si);
    QCloseEvent salir;
    QApplication::sendEvent(principal, &salir);
    ASSERT_TRUE(salir.isAccepted());
    termina_programa(principal);

    EXPECT_TRUE(lista.isNull());
    EXPECT_FALSE(hay_base_datos());
    EXPECT_LE(QFileInfo(ruta + QStringLiteral("-wal")).size(), 0) << "the journal is empty or gone";
    EXPECT_EQ(zonas_en_el_fichero_solo(ruta, copia.path()), 2);
    privada.reset();  // its owner ends after the program: it finds its connection closed
}

}  // namespace

// Other company files attached under aliases the program makes.

#include "catalogo_prueba.h"
#include "data/adjunto.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "support/empresa_prueba.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

namespace tpv {
namespace {

TEST(Adjunto, OnlyCompanyFileNames)
{
    struct Caso {
        const char* nombre;
        bool acepta;
    } casos[] = {
        {"01.MDB", true},   {"ab.mdb", true},      {"/datos/07.MDB", true}, {"MODELO.MDB", true},
        {"act324.mdb", true}, {"AGENDA.MDB", true}, {"REPARA.MDB", true},   {"1.MDB", false},
        {"123.MDB", false}, {"01.MDBX", false},    {"01.DB", false},        {"x'; DROP.MDB", false},
        {"../secreto", false}, {"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(acepta_fichero_adjunto(QString::fromUtf8(c.nombre)), c.acepta) << c.nombre;
}

TEST(Adjunto, MoreThanTenFilesOneAfterAnother)
{
    prueba::FicheroPrueba f;
    const Catalogo& cat = f.cat;
    constexpr int Empresas = 14;  // more than the engine's ten at once
    for (int n = 2; n <= Empresas; ++n) {
        const QString nombre = QStringLiteral("%1.MDB").arg(n, 2, 10, QLatin1Char('0'));
        crea_fichero(f.carpeta.fichero(nombre), cat);
        ConexionPrivada c(f.carpeta.fichero(nombre));
        Escritor(c, *cat.tabla("Clientes")).inserta(QVariantMap{{"Codigo", n}, {"Razon Social", "Empresa " + nombre}});
    }
    double total = 0;
    QStringList alias;
    for (int n = 2; n <= Empresas; ++n) {
        // Relative names are taken from the data folder.
        FicheroAdjunto a(f.db(), QStringLiteral("%1.MDB").arg(n, 2, 10, QLatin1Char('0')));
        alias << a.alias();
        total += valor_unico(f.db(), "SELECT sum(\"Codigo\") FROM " + a.tabla("Clientes")).toDouble();
        EXPECT_EQ(columnas(f.db(), "Clientes", a.alias()).size(), cat.tabla("Clientes")->campos.size());
        Cursor cur(f.db(), *cat.tabla("Clientes"), 1, a.alias());
        ASSERT_TRUE(cur.busca(QStringLiteral("empresa"), Busqueda::MayorIgual));
        EXPECT_EQ(cur.valor("Codigo").toInt(), n);
    }
    EXPECT_EQ(total, (2 + Empresas) * (Empresas - 1) / 2.0);
    EXPECT_EQ(alias.removeDuplicates(), 0);
    EXPECT_EQ(valor_unico(f.db(), "SELECT count(*) FROM pragma_database_list").toInt(), 1);  // all detached
}

TEST(Adjunto, RefusedNamesAndMissingFiles)
{
    prueba::FicheroPrueba f;
    try {
        FicheroAdjunto a(f.db(), QStringLiteral("datos.db"));
        ADD_FAILURE();
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), nerror::ArgumentoNoValido);
    }
    try {
        FicheroAdjunto a(f.db(), QStringLiteral("77.MDB"));
        ADD_FAILURE();
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), nerror::FicheroNoEncontrado);
    }
    EXPECT_FALSE(QFile::exists(f.carpeta.fichero(QStringLiteral("77.MDB"))));  // never created
    EXPECT_EQ(valor_unico(f.db(), "SELECT count(*) FROM pragma_database_list").toInt(), 1);
}

TEST(Adjunto, WritingToTheAttachedFile)
{
    prueba::FicheroPrueba f;
    crea_fichero(f.carpeta.fichero(QStringLiteral("02.MDB")), f.cat);
    {
        FicheroAdjunto a(f.db(), QStringLiteral("02.MDB"));
        Transaccion tr(f.db());
        Escritor(f.db(), f.tabla("Clientes"), a.alias()).inserta(QVariantMap{{"Codigo", 1}, {"Razon Social", "Copia"}});
        ejecuta(f.db(), R"(INSERT INTO "Clientes" SELECT * FROM )" + a.tabla("Clientes"));
        tr.confirma();
    }
    EXPECT_EQ(valor_unico(f.db(), R"(SELECT "Razon Social" FROM "Clientes")").toString(), QStringLiteral("Copia"));
}

// The engine does not say which file a damaged page it met belongs to: the attached file is
// named as the one at fault when it is, whether attaching it or reading it failed, through a
// statement run once or one kept; a page of the connection's own file is told as the company's,
// with a sound file attached beside it, and before the attached one when both are damaged.
TEST(Adjunto, ADamagedFileIsToldAsTheFileAtFault)
{
    const QString propio = QStringLiteral("El fichero de la empresa está dañado; recupere la empresa de una copia de "
                                          "seguridad");
    const QString ajeno = QStringLiteral("El fichero %1 está dañado; recupere esa empresa de una copia de seguridad");
    const auto una_vez = [](QSqlDatabase db, const QString& tabla) {
        valor_unico(db, QStringLiteral("SELECT count(*) FROM ") + tabla);
    };
    const auto guardada = [](QSqlDatabase db, const QString& tabla) {
        Sentencia s(db, QStringLiteral("SELECT \"Razon Social\" FROM ") + tabla);
        while (s.siguiente()) {
        }
    };
    const struct {
        const char* nombre;
        bool adjunto;  // the damaged file is the one attached, not the connection's own
        prueba::Dano dano;
        std::function<void(QSqlDatabase, const QString& tabla)> lee;  // reads the damaged file's table
        bool ambos = false;  // the other file is damaged too
    } casos[] = {
        {"the attached file's header", true, prueba::Dano::Cabecera, una_vez},
        {"the attached file cut in half", true, prueba::Dano::Cortado, una_vez},
        {"the attached file's pages", true, prueba::Dano::Tabla, una_vez},
        {"the attached file's pages, a kept statement", true, prueba::Dano::Tabla, guardada},
        {"the own file's pages", false, prueba::Dano::Tabla, una_vez},
        {"the own file's pages, a kept statement", false, prueba::Dano::Tabla, guardada},
        {"both files' pages", false, prueba::Dano::Tabla, una_vez, true},
        {"both files' pages, a kept statement", false, prueba::Dano::Tabla, guardada, true},
    };
    const Catalogo cat = prueba::catalogo_prueba();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::CarpetaTemporal carpeta;
        for (const QString nombre : {QStringLiteral("01.MDB"), QStringLiteral("02.MDB")}) {
            crea_fichero(carpeta.fichero(nombre), cat);
            ConexionPrivada con(carpeta.fichero(nombre));
            Escritor(con, *cat.tabla("Clientes")).inserta(QVariantMap{{"Codigo", 1}, {"Razon Social", nombre}});
        }
        const QString otro = QFileInfo(carpeta.fichero(QStringLiteral("02.MDB"))).absoluteFilePath();
        prueba::dana_fichero(c.adjunto ? otro : carpeta.fichero(QStringLiteral("01.MDB")), c.dano,
                             QStringLiteral("Clientes"));
        if (c.ambos)
            prueba::dana_fichero(c.adjunto ? carpeta.fichero(QStringLiteral("01.MDB")) : otro, c.dano,
                                 QStringLiteral("Clientes"));
        ConexionPrivada con(carpeta.fichero(QStringLiteral("01.MDB")));
        QString visto;
        try {
            FicheroAdjunto a(con.db(), QStringLiteral("02.MDB"), true);
            c.lee(con.db(), c.adjunto ? a.tabla(QStringLiteral("Clientes")) : nombre_sql(QStringLiteral("Clientes")));
            ADD_FAILURE() << "nothing failed";
        } catch (const ErrorTPV& e) {
            visto = e.descripcion();
        }
        EXPECT_EQ(visto, c.ambos     ? propio + QStringLiteral(". ") + ajeno.arg(otro)
                         : c.adjunto ? ajeno.arg(otro)
                                     : propio);
        EXPECT_EQ(valor_unico(con.db(), "SELECT count(*) FROM pragma_database_list").toInt(), 1);  // let go
        if (c.adjunto) {
            // The connection's own file is as sound as it was, and goes on being read.
            EXPECT_TRUE(comprueba_integridad(con.db()));
            EXPECT_EQ(valor_unico(con.db(), R"(SELECT "Razon Social" FROM "Clientes")").toString(), "01.MDB");
        }
    }
}

}  // namespace
}  // namespace tpv

// The next-record step, the same for every window of the record template: nothing without
// records, the save question first (Cancel keeps everything, No drops the input, Yes saves and
// goes on from the saved record, a refused save stops with the input kept), the next record in
// the order shown, the last one again past the end, and a quick creation that ends in the
// save closes the window with nothing further done.

#include "support/ficha_prueba.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "data/valores.h"

#include <QApplication>
#include <QPointer>

using namespace tpv;
using namespace tpv::prueba;

namespace {

struct Plantilla {
    const char* ventana;
    const char* tabla;
    int nombre;   // the name field
    int otro;     // a further required field of a new record, -1 none
    const char* valor;
};

const Plantilla Plantillas[] = {
    {"frmClientes", "Clientes", 1, -1, ""},
    {"frmProveedores", "Proveedores", 1, -1, ""},
    {"frmTiposImpuestos", "Tipos de Impuestos", 1, -1, ""},
    {"frmFormasPago", "Formas de Pago", 2, 1, "0"},
};

class Siguiente : public FichaPrueba, public ::testing::WithParamInterface<Plantilla> {
protected:
    QString tabla() const { return QString::fromUtf8(GetParam().tabla); }
    FicheroMaestro* ventana(const Miembros& m = {}) { return abre(QString::fromUtf8(GetParam().ventana), m); }
    int nombre() const { return GetParam().nombre; }
    void filas_de(std::initializer_list<std::pair<int, const char*>> f)
    {
        for (const auto& [codigo, n] : f)
            inserta_parte(tabla(), codigo, QString::fromUtf8(n));
    }
    // A new record with that name (and the window's further required field).
    void nuevo(FicheroMaestro* v, const QString& n)
    {
        pulsa(Qt::Key_D, Qt::ControlModifier);
        if (GetParam().otro >= 0)
            v->pon_texto(GetParam().otro, QString::fromUtf8(GetParam().valor));
        v->pon_texto(nombre(), n);
    }
    void siguiente() { pulsa(Qt::Key_Right, Qt::ControlModifier); }
};

TEST_P(Siguiente, WithoutRecordsNothingIsAskedNorShown)
{
    FicheroMaestro* v = ventana();
    nuevo(v, QStringLiteral("Nuevo"));
    siguiente();
    v->mueve_siguiente();
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(nombre()), QStringLiteral("Nuevo"));
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_P(Siguiente, MovesInTheOrderShownAndStaysOnTheLast)
{
    filas_de({{3, "Beta"}, {1, "Gamma"}, {2, "Alfa"}});
    FicheroMaestro* v = ventana();
    v->mueve_primero();
    QStringList vistos;
    for (int i = 0; i < 3; ++i) {
        siguiente();
        vistos << v->texto(0);
    }
    EXPECT_EQ(vistos, (QStringList{"2", "3", "3"}));
    pulsa(Qt::Key_R, Qt::ControlModifier);
    vistos.clear();
    for (int i = 0; i < 3; ++i) {
        siguiente();
        vistos << v->texto(nombre());
    }
    EXPECT_EQ(vistos, (QStringList{"Beta", "Gamma", "Gamma"}));
    pulsa(Qt::Key_O, Qt::ControlModifier);
    siguiente();
    EXPECT_EQ(v->texto(0), "2");
    // Past the end the last record is read anew: a change stored meanwhile shows.
    v->mueve_ultimo();
    const QString campo = v->descripcion().control(nombre())->campo;
    ejecuta(base_datos(),
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = 3")
                .arg(nombre_sql(tabla()), nombre_sql(campo), nombre_sql(QStringLiteral("Codigo"))),
            {QStringLiteral("Beta nueva")});
    siguiente();
    EXPECT_EQ(v->texto(0), "3");
    EXPECT_EQ(v->texto(nombre()), QStringLiteral("Beta nueva"));
    EXPECT_TRUE(g().mostrados.isEmpty());
}

TEST_P(Siguiente, TheSaveQuestionComesFirst)
{
    filas_de({{1, "Uno"}, {2, "Dos"}, {3, "Tres"}});
    FicheroMaestro* v = ventana();
    v->mueve_primero();
    escribe(v, nombre(), QStringLiteral("Cambiado"));
    ASSERT_TRUE(v->Modificado());

    // Cancel: nothing moves, the change stays.
    g().responde(Respuesta::Cancelar);
    siguiente();
    EXPECT_EQ(g().textos(), QStringList{v->MensajeModificado()});
    EXPECT_EQ(g().ultimo()->botones, Botones::SiNoCancelar);
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(v->texto(nombre()), QStringLiteral("Cambiado"));
    EXPECT_TRUE(v->Modificado());

    // No: the change is dropped and the next record shown.
    g().responde(Respuesta::No);
    siguiente();
    EXPECT_EQ(v->texto(0), "2");
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(fila(tabla(), 1).value(v->descripcion().control(nombre())->campo).toString(), "Uno");

    // While adding, No abandons the new record and moves on from the one shown before.
    nuevo(v, QStringLiteral("Cuatro"));
    g().responde(Respuesta::No);
    siguiente();
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "3");
    EXPECT_EQ(filas(tabla()), 3);

    // Yes saves it; the next record after the new one, the last, is the new one itself.
    v->mueve_primero();
    nuevo(v, QStringLiteral("Cuatro"));
    g().responde(Respuesta::Si);
    siguiente();
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "4");
    EXPECT_EQ(filas(tabla()), 4);
}

TEST_P(Siguiente, ARefusedSaveStopsTheStepWithTheInputKept)
{
    filas_de({{1, "Uno"}, {2, "Dos"}});
    FicheroMaestro* v = ventana();
    v->mueve_primero();
    nuevo(v, QString());
    const QString codigo = v->texto(0);
    g().responde(Respuesta::Si);
    siguiente();
    ASSERT_EQ(g().textos().size(), 2);
    EXPECT_TRUE(g().textos().at(1).endsWith(QStringLiteral(". Campo a rellenar obligatorio.")));
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), codigo);
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(nombre()));
}

TEST_P(Siguiente, AQuickCreationSavedByTheQuestionClosesTheWindow)
{
    filas_de({{1, "Uno"}});
    FicheroMaestro* v = ventana({{QStringLiteral("AltaRapida"), QStringLiteral("8")}});
    QPointer<FicheroMaestro> viva(v);
    if (GetParam().otro >= 0)
        v->pon_texto(GetParam().otro, QString::fromUtf8(GetParam().valor));
    v->pon_texto(nombre(), QStringLiteral("Rápido"));
    g().responde(Respuesta::Si);
    v->mueve_siguiente();
    procesa();
    EXPECT_TRUE(viva.isNull());
    EXPECT_FALSE(fila(tabla(), 8).isEmpty());
    EXPECT_EQ(g().mostrados.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Plantilla, Siguiente, ::testing::ValuesIn(Plantillas),
                         [](const ::testing::TestParamInfo<Plantilla>& i) {
                             return std::string(i.param.ventana).substr(3);
                         });

}  // namespace

// "Cerrar todas" over record windows: a window with unsaved changes asks whether to save them;
// cancelling keeps it open while every other window closes.

#include "support/ficha_prueba.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace tpv;
using namespace tpv::prueba;

namespace {

class CerrarTodas : public FichaPrueba {};

TEST_F(CerrarTodas, CancellingTheSaveQuestionKeepsThatWindowOpen)
{
    inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("García"));
    FicheroMaestro* intacta = clientes();
    FicheroMaestro* cambiada = abre(QStringLiteral("frmProveedores"));
    ASSERT_NE(intacta, nullptr);
    ASSERT_NE(cambiada, nullptr);
    enfoca(cambiada);
    principal->ejecuta_entrada(QStringLiteral("mnuVenOrganizar"));
    procesa();
    // Nothing was changed yet: both close without a question.
    EXPECT_TRUE(principal->area()->subWindowList().isEmpty());
    EXPECT_TRUE(g().textos().isEmpty());

    intacta = clientes();
    cambiada = clientes();
    escribe(cambiada, 1, QStringLiteral("Nombre cambiado"));
    ASSERT_TRUE(cambiada->Modificado());
    g().responde(Respuesta::Cancelar);
    principal->ejecuta_entrada(QStringLiteral("mnuVenOrganizar"));
    procesa();
    const auto quedan = principal->area()->subWindowList();
    ASSERT_EQ(quedan.size(), 1) << mostrados().join(" / ").toStdString();
    EXPECT_EQ(quedan.first()->widget(), cambiada);
    EXPECT_EQ(g().textos().size(), 1) << "one save question, for the changed window";
    EXPECT_EQ(fila(QStringLiteral("Clientes"), 1).value(QStringLiteral("Razon Social")).toString(), QStringLiteral("García"));
}

}  // namespace

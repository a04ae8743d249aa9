// The dialog service before the windows install theirs (the command-line tools, a program that
// has not started its windows yet): nothing is shown on a screen, nothing waits for an answer,
// and every question reads as refused.

#include "platform/dialogos.h"

#include <gtest/gtest.h>

using namespace tpv;

namespace {

TEST(ScreenlessDialogService, NothingWaitsAndEveryQuestionIsRefused)
{
    // Taking the installed service away leaves the screenless one, never none.
    std::unique_ptr<Dialogos> previo = instala_dialogos(nullptr);
    EXPECT_FALSE(pregunta_si(QStringLiteral("¿Desea eliminar la empresa 01?")));
    EXPECT_EQ(mensaje(QStringLiteral("Empresa creada."), Icono::Informacion, Botones::AceptarCancelar),
              Respuesta::Ninguna);
    EXPECT_EQ(dialogos().entrada(QStringLiteral("Contraseña:"), QString(), QStringLiteral("x"), true), std::nullopt);
    EXPECT_EQ(dialogos().guardar_fichero(QString(), QString(), QStringLiteral("PDF (*.pdf)")), QString());
    EXPECT_EQ(dialogos().abrir_fichero(QString(), QString(), QString()), QString());
    instala_dialogos(std::move(previo));
}

}  // namespace

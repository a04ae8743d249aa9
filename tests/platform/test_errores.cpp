// The common error box: its text through the dialog service, with one full stop at the end
// whether or not the description brings its own.

#include "base/error.h"
#include "platform/errores.h"
#include "support/dialogos_guion.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tpv;
using namespace tpv::prueba;

namespace {

TEST(InformaError, OneFullStopEndsTheDescriptionWhetherItBringsOneOrNot)
{
    const struct {
        const char* descripcion;
        const char* mostrada;
    } casos[] = {
        {"El fichero 01.MDB está en uso por otra conexión", "El fichero 01.MDB está en uso por otra conexión."},
        {"El ticket nº 7 ha sido modificado en otro puesto. Vuelva a mostrarlo antes de cambiarlo.",
         "El ticket nº 7 ha sido modificado en otro puesto. Vuelva a mostrarlo antes de cambiarlo."},
        {"¿Existe el fichero?", "¿Existe el fichero?"},
        {"Se ha cancelado…", "Se ha cancelado…"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descripcion);
        GuionInstalado guion;
        informa_error(ErrorTPV(3021, QString::fromUtf8(c.descripcion)));
        ASSERT_EQ(guion->mostrados.size(), 1);
        EXPECT_EQ(guion->mostrados.first().texto,
                  QStringLiteral("Se ha producido el error nº 3021.\n") + QString::fromUtf8(c.mostrada));
        EXPECT_EQ(guion->mostrados.first().icono, Icono::Informacion);
    }
    // Any other failure goes through the same frame.
    GuionInstalado guion;
    informa_error(std::runtime_error("Fallo del sistema."));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se ha producido el error nº 5.\nFallo del sistema.")});
}

}  // namespace

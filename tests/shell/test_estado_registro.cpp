// The record state shared by the record and document windows: the changes it records, and the
// question asked before leaving a record with changes.
#include "shell/estado_registro.h"
#include "support/dialogos_guion.h"

#include <gtest/gtest.h>
#include <optional>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Takes a record's edit state through viewing, adding and changing, then tries to leave it under
// each answer to the save question. The state starts as stored. One call marks it changed, another
// starts a new record, and leaving may ask, save or discard. The second test runs a table of
// cases, each with a fresh state and a fresh dialog script, and compares the stop flag, the save
// call, the final mode and the dialog shown.
TEST(EstadoRegistro, OnlyARecordShownAsStoredBecomesChanged)
{
    EstadoRegistro e;
    EXPECT_FALSE(e.hay_cambios());
    EXPECT_TRUE(e.cambia());
    EXPECT_FALSE(e.cambia()) << "already changed";
    EXPECT_TRUE(e.modificado());
    e.alta();
    EXPECT_FALSE(e.cambia()) << "a record being added is not changed as well";
    EXPECT_TRUE(e.anadiendo());
    EXPECT_FALSE(e.modificado());
    e.consulta();
    EXPECT_FALSE(e.hay_cambios());
}

TEST(EstadoRegistro, LeavingWithChangesAsksAndEachAnswerDecides)
{
    const struct {
        const char* caso;
        ModoRegistro modo;
        // A changed record marked empty is still asked about: emptiness spares only a new record
        // the question.
        bool vacio;                     // a new record holding nothing to keep
        std::optional<Respuesta> respuesta;  // nullopt: no question
        bool guardado;                  // what the save comes to
        // Stopping follows Cancel or a save that returns false. After a successful save the mode
        // stays Cambio, so leaving does not itself mark the record as stored; answering No does
        // return it to Consulta.
        bool para;                      // the caller stops
        bool guarda;                    // the save was asked for
        ModoRegistro despues;
    } casos[] = {
        {"as stored", ModoRegistro::Consulta, false, std::nullopt, true, false, false, ModoRegistro::Consulta},
        {"empty new record", ModoRegistro::Alta, true, std::nullopt, true, false, false, ModoRegistro::Consulta},
        {"changed, yes, stored", ModoRegistro::Cambio, false, Respuesta::Si, true, false, true, ModoRegistro::Cambio},
        {"new, yes, refused", ModoRegistro::Alta, false, Respuesta::Si, false, true, true, ModoRegistro::Alta},
        {"changed, yes, refused", ModoRegistro::Cambio, true, Respuesta::Si, false, true, true, ModoRegistro::Cambio},
        {"changed, no", ModoRegistro::Cambio, false, Respuesta::No, true, false, false, ModoRegistro::Consulta},
        {"new, no", ModoRegistro::Alta, false, Respuesta::No, true, false, false, ModoRegistro::Consulta},
        {"changed, cancel", ModoRegistro::Cambio, false, Respuesta::Cancelar, true, true, false, ModoRegistro::Cambio},
        {"new, cancel", ModoRegistro::Alta, false, Respuesta::Cancelar, true, true, false, ModoRegistro::Alta},
    };
    for (const auto& c : casos) {
        GuionInstalado guion;
        // An answer is scripted only where a question is expected.
        if (c.respuesta)
            guion->responde(*c.respuesta);
        EstadoRegistro e;
        if (c.modo == ModoRegistro::Alta)
            e.alta();
        else if (c.modo == ModoRegistro::Cambio)
            e.cambia();
        bool guarda = false;
        const bool para = e.pregunta_salida(
            QStringLiteral("¿Guardar?"), QStringLiteral("Prueba"),
            [&] {
                guarda = true;
                return c.guardado;
            },
            [&] { return c.vacio; });
        EXPECT_EQ(para, c.para) << c.caso;
        EXPECT_EQ(guarda, c.guarda) << c.caso;
        EXPECT_EQ(e.modo(), c.despues) << c.caso;
        // This must be an ASSERT, because first() below needs a non-empty list.
        ASSERT_EQ(guion->mostrados.size(), c.respuesta ? 1 : 0) << c.caso;
        if (c.respuesta) {
            EXPECT_EQ(guion->mostrados.first().texto, QStringLiteral("¿Guardar?")) << c.caso;
            EXPECT_EQ(guion->mostrados.first().titulo, QStringLiteral("Prueba")) << c.caso;
            EXPECT_EQ(guion->mostrados.first().botones, Botones::SiNoCancelar) << c.caso;
        }
    }
}

}  // namespace

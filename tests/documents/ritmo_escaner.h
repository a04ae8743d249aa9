#pragma once
// Short article codes ("2002", "7501234", "12") scanned into a line's quantity and price, and
// numbers typed there by a person: one table of cases that every window with the line grid goes
// through, each with its own article of sizes and colours on each case's line, with 2 and with 0
// quantity decimals.

#include "data/conexion.h"
#include "data/escritor.h"
#include "documents/rejilla_lineas.h"
#include "support/dialogos_guion.h"
#include "support/documento_prueba.h"
#include "support/ritmo_teclas.h"

#include <QApplication>
#include <QTableView>
#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tpv::prueba {

// Where the keys go on a line whose sized article was just scanned.
enum class LugarRitmo {
    CantidadConfirmada,   // Enter on the quantity, which opens its editor on the quantity
    PrecioConfirmado,     // Enter on the quantity and on the price, then Enter on the price again
    CantidadTrasElColor,  // the quantity the cursor stands on after the colour, its editor closed
    PrecioActual,         // Enter on the quantity and on the price: the cursor on the price, closed
    TrasRechazo,          // Enter on the quantity, "4004" scanned there, asked and answered "No"
    TrasEscape,           // Enter on the quantity, "20" scanned there and Esc: the cursor on it
};

// How the cell is left once typed into.
enum class SalidaRitmo { Intro, Abajo, IzquierdaArriba, Tab, Escape };

struct CasoRitmo {
    LugarRitmo lugar;
    Ritmo ritmo;
    const char* tecleado;
    const char* articulo;  // the article of the next line it makes; nullptr: no line
    bool preguntado;       // asked as the code of no article and left alone in the editor
    // The cell typed into afterwards with 2 and with 0 quantity decimals; nullptr: as before.
    const char* celda[2];
    const char* antes = nullptr;  // typed at a person's pace before, in the same editor
    SalidaRitmo salida = SalidaRitmo::Intro;
};

inline std::string nombre_lugar(LugarRitmo l)
{
    switch (l) {
    case LugarRitmo::CantidadConfirmada: return "after Enter on the quantity";
    case LugarRitmo::PrecioConfirmado: return "after Enter on the price";
    case LugarRitmo::CantidadTrasElColor: return "on the quantity after the colour";
    case LugarRitmo::PrecioActual: return "on the price the cursor stands on";
    case LugarRitmo::TrasRechazo: return "over a refused code";
    case LugarRitmo::TrasEscape: return "after an Esc in the middle of a scan";
    }
    return {};
}

// Articles "2002", "7501234", "30303", "12", "404", "600006", "4", "6116", "5005", "8008",
// "900009", "3113", "4114", "5115" and "6226" exist; "4004", "7007", "02" and "3" are no
// article's. Each article is scanned once: the ticket adds the same article again to its first
// line. What is typed goes with the characters X11 sends (ritmo_teclas.h): "\b" Backspace,
// "\x7f" Delete, "\x01" Ctrl+A.
inline const std::vector<CasoRitmo>& casos_ritmo()
{
    using L = LugarRitmo;
    static const std::vector<CasoRitmo> casos{
        // A scan is the next line, whatever its length, and the cell keeps its value.
        {L::CantidadConfirmada, Ritmo::Escaner, "2002", "2002", false, {nullptr, nullptr}},
        {L::CantidadConfirmada, Ritmo::Escaner, "7501234", "7501234", false, {nullptr, nullptr}},
        {L::PrecioConfirmado, Ritmo::Escaner, "30303", "30303", false, {nullptr, nullptr}},
        {L::PrecioConfirmado, Ritmo::Escaner, "12", "12", false, {nullptr, nullptr}},
        {L::CantidadTrasElColor, Ritmo::Escaner, "404", "404", false, {nullptr, nullptr}},
        {L::CantidadTrasElColor, Ritmo::Escaner, "600006", "600006", false, {nullptr, nullptr}},
        // A doubled character of a burst comes flagged auto-repeat: it is still a scan.
        {L::CantidadConfirmada, Ritmo::RafagaX11, "6116", "6116", false, {nullptr, nullptr}},
        {L::PrecioConfirmado, Ritmo::RafagaX11, "5005", "5005", false, {nullptr, nullptr}},
        {L::CantidadTrasElColor, Ritmo::RafagaX11, "8008", "8008", false, {nullptr, nullptr}},
        // A code of no article is asked about and stays in view, whatever state the cell was
        // in: after the value, on a cell its first key opens, over a refused code (the same
        // label again), after an Esc that broke a scan in two.
        {L::CantidadConfirmada, Ritmo::Escaner, "4004", nullptr, true, {nullptr, nullptr}},
        {L::PrecioConfirmado, Ritmo::Escaner, "4004", nullptr, true, {nullptr, nullptr}},
        {L::CantidadTrasElColor, Ritmo::Escaner, "7007", nullptr, true, {nullptr, nullptr}},
        {L::CantidadTrasElColor, Ritmo::RafagaX11, "7007", nullptr, true, {nullptr, nullptr}},
        {L::PrecioActual, Ritmo::RafagaX11, "7007", nullptr, true, {nullptr, nullptr}},
        {L::TrasRechazo, Ritmo::RafagaX11, "4004", nullptr, true, {nullptr, nullptr}},
        {L::TrasEscape, Ritmo::Escaner, "02", nullptr, true, {nullptr, nullptr}},
        // An article's code scanned over a refused one is its next line.
        {L::TrasRechazo, Ritmo::RafagaX11, "900009", "900009", false, {nullptr, nullptr}},
        // A single fast character of no article is the number: a quick person's digit and Enter.
        {L::CantidadTrasElColor, Ritmo::Escaner, "3", nullptr, false, {"3,00", "3"}},
        // A person's number is the number, also where an article has that code: typed on the
        // cell, or corrected over its value.
        {L::CantidadTrasElColor, Ritmo::Persona, "4", nullptr, false, {"4,00", "4"}},
        {L::CantidadConfirmada, Ritmo::Persona, "\b\b\b\b\b4", nullptr, false, {"4,00", "4"}},
        {L::PrecioConfirmado, Ritmo::Persona, "\b\b\b\b\b\b12", nullptr, false, {"12,00", "12,00"}},
        // Typed after the value, it is read with it, as typed.
        {L::CantidadConfirmada, Ritmo::Persona, "2", nullptr, false, {"1,00", "12"}},
        {L::PrecioActual, Ritmo::Persona, "12", nullptr, false, {"12,00", "12,00"}},
        {L::TrasRechazo, Ritmo::Persona, "5", nullptr, false, {"5,00", "5"}},
        // A scan after other keys in the same editor is the keys of its own burst, from three
        // characters: what was typed before it is dropped, and the cell keeps its value.
        {L::CantidadConfirmada, Ritmo::RafagaX11, "3113", "3113", false, {nullptr, nullptr}, "\b\b\b\b"},
        {L::CantidadTrasElColor, Ritmo::RafagaX11, "4114", "4114", false, {nullptr, nullptr}, "3"},
        {L::CantidadConfirmada, Ritmo::RafagaX11, "5115", "5115", false, {nullptr, nullptr}, "\x01"},
        {L::PrecioConfirmado, Ritmo::RafagaX11, "6226", "6226", false, {nullptr, nullptr}, "\x7f"},
        {L::PrecioActual, Ritmo::RafagaX11, "7007", nullptr, true, {nullptr, nullptr}, "5"},
        // A burst of one or two after a person's keys is their last keys: the number typed,
        // also where an article has that code ("12").
        {L::PrecioActual, Ritmo::RafagaX11, "12", nullptr, false, {"312,00", "312,00"}, "3"},
        {L::CantidadConfirmada, Ritmo::RafagaX11, "15", nullptr, false, {"15,00", "15"}, "\b\b\b\b\b"},
        // A refused code left in view is no number: Enter asks again, any other way out leaves
        // the cell as it was, without a word.
        {L::TrasRechazo, Ritmo::Persona, "", nullptr, true, {nullptr, nullptr}},
        {L::TrasRechazo, Ritmo::Persona, "", nullptr, false, {nullptr, nullptr}, nullptr, SalidaRitmo::Abajo},
        {L::TrasRechazo, Ritmo::Persona, "", nullptr, false, {nullptr, nullptr}, nullptr, SalidaRitmo::IzquierdaArriba},
        {L::TrasRechazo, Ritmo::Persona, "", nullptr, false, {nullptr, nullptr}, nullptr, SalidaRitmo::Tab},
        // Esc gives the cell back as it was: nothing of the editor's text is read, a refused
        // code's nor a person's.
        {L::TrasRechazo, Ritmo::Persona, "", nullptr, false, {nullptr, nullptr}, nullptr, SalidaRitmo::Escape},
        {L::CantidadTrasElColor, Ritmo::Persona, "9", nullptr, false, {nullptr, nullptr}, nullptr, SalidaRitmo::Escape},
    };
    return casos;
}

// An article of the table or a shirt of sizes, priced in `precio`, with tax type 2.
inline void articulo_ritmo(const QString& ref, const QString& descripcion, const QString& precio, double pvp,
                           double stock)
{
    Escritor(base_datos(), QStringLiteral("Articulos"))
        .inserta(QVariantMap{{QStringLiteral("Referencia"), ref},
                             {QStringLiteral("Descripcion"), descripcion},
                             {precio, pvp},
                             {QStringLiteral("Stock"), stock},
                             {QStringLiteral("Tipo Impuesto"), 2}});
}

inline constexpr const char* CodigosRitmo[] = {"2002", "7501234", "30303", "12",   "404",  "600006",
                                               "4",    "6116",    "5005",  "8008", "900009", "3113",
                                               "4114", "5115",    "6226"};

// The articles of the table, priced 1 in `precio`, the field the document's line
// takes its price from.
inline void articulos_ritmo(const QString& precio)
{
    for (const char* ref : CodigosRitmo)
        articulo_ritmo(QString::fromUtf8(ref), QStringLiteral("Codigo corto"), precio, 1, 50);
}

// A shirt of its own for a case's line, "CAM`n`" in size M red, priced 10 in `precio`.
inline QString camisa_ritmo(int n, const QString& precio)
{
    const QString camisa = QStringLiteral("CAM%1").arg(n);
    articulo_ritmo(camisa, QStringLiteral("Camisa"), precio, 10, 20);
    inserta_talla(camisa, QStringLiteral("M"), QStringLiteral("Rojo"), 10);
    return camisa;
}

// What a window's test gives the table.
struct BancoRitmo {
    RejillaLineas* rejilla = nullptr;
    int articulo = 0, cantidad = 0, precio = 0;  // the grid's columns
    // A sized article of its own scanned on the current empty line with its size and colour:
    // the cursor on its quantity.
    std::function<void()> linea_con_talla;
    std::function<QStringList()> mostrados;  // the texts shown since the last `olvida`
    std::function<void()> olvida;
    std::function<void()> no_al_alta;  // the next question answered "No"
    std::function<void()> procesa;
};

// The table on a document's line grid (columns `articulo`, `cantidad` and `precio`) that takes
// the price of its lines from the article's `campo_precio`: its articles made, each case's line
// a shirt of its own typed in with `escribe` (a text and Enter), its messages from `guion`.
inline BancoRitmo banco_en_rejilla(RejillaLineas* rejilla, int articulo, int cantidad, int precio,
                                   const QString& campo_precio, DialogosGuion* guion,
                                   std::function<void(const QString&)> escribe)
{
    articulos_ritmo(campo_precio);
    BancoRitmo b;
    b.rejilla = rejilla;
    b.articulo = articulo;
    b.cantidad = cantidad;
    b.precio = precio;
    auto camisas = std::make_shared<int>(0);
    b.linea_con_talla = [camisas, campo_precio, escribe] {
        for (const QString& t : {camisa_ritmo(++*camisas, campo_precio), QStringLiteral("M"), QStringLiteral("Rojo")})
            escribe(t);
    };
    b.mostrados = [guion] { return guion->textos(); };
    b.olvida = [guion] { guion->mostrados.clear(); };
    b.no_al_alta = [guion] { guion->responde(Respuesta::No); };
    b.procesa = [] { QCoreApplication::processEvents(); };
    return b;
}

// Every case of the table on a line of its own, with `decimales` quantity decimals (2 or 0).
inline void recorre_casos_ritmo(const BancoRitmo& b, int decimales)
{
    RejillaLineas* r = b.rejilla;
    ModeloLineas& m = *r->modelo();
    const QString uno = decimales == 0 ? QStringLiteral("1") : QStringLiteral("1,00");
    const auto intro = [&](Ritmo ritmo) {
        pulsa_al_ritmo(Qt::Key_Return, ritmo);
        b.procesa();
    };
    for (const CasoRitmo& c : casos_ritmo()) {
        const auto legible = [](const char* t) {
            return QString::fromUtf8(t)
                .replace(QLatin1Char('\b'), QStringLiteral("<BS>"))
                .replace(QChar(0x7f), QStringLiteral("<DEL>"))
                .replace(QChar(0x01), QStringLiteral("<Ctrl+A>"))
                .toStdString();
        };
        static const char* const salidas[] = {"Enter", "Down", "Left, Up", "Tab", "Esc"};
        SCOPED_TRACE((c.antes ? "typed " + legible(c.antes) + ", then " : std::string()) +
                     std::string(c.ritmo == Ritmo::Escaner     ? "scanned "
                                 : c.ritmo == Ritmo::RafagaX11 ? "scanned through X11 "
                                                               : "typed ") +
                     legible(c.tecleado) + " and " + salidas[int(c.salida)] + " " + nombre_lugar(c.lugar) + ", " +
                     std::to_string(decimales) + " quantity decimals");
        // An empty line at the end for the case.
        if (r->editor_abierto())
            r->cierra_editor(false);
        r->ir_a(m.rowCount() - 1, b.articulo);
        if (!m.texto(r->fila(), b.articulo).isEmpty())
            r->nueva_linea(true);
        r->vista()->setFocus(Qt::OtherFocusReason);
        b.procesa();
        b.linea_con_talla();
        const int f = r->fila();
        ASSERT_EQ(r->columna(), b.cantidad);
        const QString articulo = m.texto(f, b.articulo);
        ASSERT_FALSE(articulo.isEmpty());
        ASSERT_EQ(m.texto(f, b.cantidad), uno);
        const bool al_precio = c.lugar == LugarRitmo::PrecioConfirmado || c.lugar == LugarRitmo::PrecioActual;
        const bool abierto = c.lugar == LugarRitmo::CantidadConfirmada || c.lugar == LugarRitmo::PrecioConfirmado;
        int columna = b.cantidad;
        if (al_precio) {
            columna = b.precio;
            while (r->columna() < columna) {
                intro(Ritmo::Persona);
                intro(Ritmo::Persona);
            }
            ASSERT_EQ(r->columna(), columna);
        }
        if (c.lugar == LugarRitmo::TrasRechazo || c.lugar == LugarRitmo::TrasEscape) {
            intro(Ritmo::Persona);
            const bool rechazo = c.lugar == LugarRitmo::TrasRechazo;
            if (rechazo)
                b.no_al_alta();
            teclea_al_ritmo(rechazo ? QStringLiteral("4004") : QStringLiteral("20"), Ritmo::Escaner);
            if (rechazo)
                intro(Ritmo::Escaner);
            else
                pulsa_al_ritmo(Qt::Key_Escape, Ritmo::Escaner);
            b.procesa();
            ASSERT_EQ(r->editor_abierto(), rechazo);
            ASSERT_EQ(r->fila(), f);
            ASSERT_EQ(r->columna(), columna);
        } else if (abierto) {
            intro(Ritmo::Persona);
            ASSERT_TRUE(r->editor_abierto());
            ASSERT_EQ(r->editor()->text(), m.texto(f, columna));
        } else {
            ASSERT_FALSE(r->editor_abierto());
        }
        const QString cantidad = m.texto(f, b.cantidad);
        const QString precio = m.texto(f, b.precio);
        b.olvida();
        if (c.preguntado)
            b.no_al_alta();
        if (c.antes)
            teclea_al_ritmo(QString::fromUtf8(c.antes), Ritmo::Persona);
        const QString tecleado = QString::fromUtf8(c.tecleado);
        teclea_al_ritmo(tecleado, c.ritmo);
        switch (c.salida) {
        case SalidaRitmo::Intro: intro(c.ritmo); break;
        case SalidaRitmo::Abajo: pulsa_al_ritmo(Qt::Key_Down, Ritmo::Persona); break;
        case SalidaRitmo::IzquierdaArriba:
            pulsa_al_ritmo(Qt::Key_Left, Ritmo::Persona);
            pulsa_al_ritmo(Qt::Key_Up, Ritmo::Persona);
            break;
        case SalidaRitmo::Tab: teclea_al_ritmo(QStringLiteral("\t"), Ritmo::Persona); break;
        case SalidaRitmo::Escape: pulsa_al_ritmo(Qt::Key_Escape, Ritmo::Persona); break;
        }
        b.procesa();

        // Nothing typed over a refused code: it is that code again.
        const QString codigo = tecleado.isEmpty() ? QStringLiteral("4004") : tecleado;
        if (c.preguntado) {
            EXPECT_EQ(b.mostrados(), QStringList{QStringLiteral("El artículo con referencia ") + codigo +
                                                 QStringLiteral(" no existe.\n¿Desea darlo de alta?")});
            EXPECT_TRUE(r->editor_abierto());
            EXPECT_EQ(r->editor()->text(), codigo);
            EXPECT_EQ(r->fila(), f);
        } else {
            EXPECT_TRUE(b.mostrados().isEmpty()) << b.mostrados().join('\n').toStdString();
        }
        if (c.salida != SalidaRitmo::Intro)
            EXPECT_FALSE(r->editor_abierto());
        EXPECT_EQ(m.texto(f, b.articulo), articulo);
        const char* esperada = c.celda[decimales == 0 ? 1 : 0];
        const QString antes = columna == b.cantidad ? cantidad : precio;
        EXPECT_EQ(m.texto(f, columna), esperada ? QString::fromUtf8(esperada) : antes);
        EXPECT_EQ(m.texto(f, columna == b.cantidad ? b.precio : b.cantidad), columna == b.cantidad ? precio : cantidad);
        if (c.articulo) {
            EXPECT_EQ(f + 1 < m.rowCount() ? m.texto(f + 1, b.articulo) : QStringLiteral("(no line)"),
                      QString::fromUtf8(c.articulo));
            EXPECT_EQ(f + 1 < m.rowCount() ? m.texto(f + 1, b.cantidad) : QString(), uno);
        } else {
            EXPECT_TRUE(f + 1 >= m.rowCount() || m.texto(f + 1, b.articulo).isEmpty()) << "a line was added";
        }
    }
    if (r->editor_abierto())
        r->cierra_editor(false);
}

}  // namespace tpv::prueba

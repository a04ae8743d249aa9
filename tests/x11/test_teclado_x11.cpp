// The ticket's line grid fed by the X server's own keys: a scanner's burst and a person's typing
// sent through XTEST, each in one batch whose pauses the server itself keeps, so that a loaded
// machine cannot spread or squeeze the stamps Qt's X11 plugin gives them. In such a burst the
// plugin flags the second of two equal characters as auto-repeat ("2002"): the burst is still a
// scan.
#include "support/ficha_prueba.h"
#include "teclado_x.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "documents/rejilla_lineas.h"
#include "output/claves_dispositivos.h"
#include "pos/ticket_venta.h"
#include "shell/registro_ventanas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>
#include <vector>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// The keys that reached the program from the window system, as Qt's X11 plugin gave them.
class TeclasRecibidas : public QObject {
public:
    int pulsaciones = 0, repetidas = 0, intros = 0;
    std::vector<quint64> instantes;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Once each, as the window gets it: the widgets it then goes to see it again.
        if (e->type() == QEvent::KeyPress && e->spontaneous() && o->isWindowType()) {
            const auto* k = static_cast<QKeyEvent*>(e);
            ++pulsaciones;
            repetidas += k->isAutoRepeat() ? 1 : 0;
            intros += k->key() == Qt::Key_Return ? 1 : 0;
            instantes.push_back(k->timestamp());
        }
        return QObject::eventFilter(o, e);
    }
};

class TecladoX11 : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        vp().DecimalesCantidades = 2;
        vp().ClienteTickets = 1;
        vp().TicketsRapidos = false;
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Clientes Contado"));
        inserta_parte(QStringLiteral("Cajas"), 1, QStringLiteral("Caja Principal"));
        inserta_parte(QStringLiteral("Dependientes"), 3, QStringLiteral("Ana"));
        inserta(QStringLiteral("Tipos de Impuestos"),
                {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nombre"), QStringLiteral("General")}, {QStringLiteral("IVA"), 21}});
        inserta(QStringLiteral("Tabla Descuentos"), {});
        for (const char* ref : {"1001", "2002", "22"})
            inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QString::fromUtf8(ref)},
                                                  {QStringLiteral("Descripcion"), QStringLiteral("Articulo")},
                                                  {QStringLiteral("PVP 1"), 1.0},
                                                  {QStringLiteral("Tipo Impuesto"), 1},
                                                  {QStringLiteral("Stock"), 100},
                                                  {QStringLiteral("No Avisar Stock"), true}});
        escribe_ajuste(ajuste::UltimoDependiente, QStringLiteral("3"));
        escribe_ajuste(dispositivo::ImprimirTickets, QStringLiteral("No"));
        registra_ventana_tickets(principal.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        QWidget* w = crea_ventana(QStringLiteral("frmTicketVentas"));
        ventana_ = qobject_cast<frmTicketVentas*>(w);
        ASSERT_NE(ventana_, nullptr);
        escribe_miembros(w, {{QStringLiteral("CajaActual"), 1}});
        principal->muestra_hija(w);
        procesa();
        qApp->installEventFilter(&recibidas_);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&recibidas_);
        for (int i = 0; ventana_ && ventana_->hay_cambios() && i < 3; ++i)
            ventana_->cancela_registro();
        FichaPrueba::TearDown();
    }

    RejillaLineas* rejilla() const { return ventana_->gridArticulos(); }
    QString celda(int f, int c) const { return rejilla()->modelo()->texto(f, c); }
    // The lines of article `codigo`, each as its quantity.
    QStringList lineas_de(const QString& codigo) const
    {
        QStringList r;
        for (int f = 0; f < rejilla()->modelo()->rowCount(); ++f)
            if (celda(f, columna_ticket::Articulo) == codigo)
                r << celda(f, columna_ticket::Cantidad);
        return r;
    }
    // The cursor on (f, c) with the grid focused, its editor closed.
    void en_celda(int f, int c)
    {
        if (rejilla()->editor_abierto())
            rejilla()->cierra_editor(false);
        rejilla()->ir_a(f, c);
        rejilla()->vista()->setFocus(Qt::OtherFocusReason);
        procesa();
    }
    // `teclas` through the X server, and the events run until all their keys have come.
    void envia(const char* teclas, unsigned long pausa, unsigned long antes = 0)
    {
        const int esperadas = recibidas_.pulsaciones + int(qstrlen(teclas));
        teclado_.envia(teclas, pausa, antes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return recibidas_.pulsaciones >= esperadas; }, 10'000)) << teclas;
        procesa();
    }
    // The milk on line 1, its quantity confirmed.
    void leche()
    {
        en_celda(0, columna_ticket::Articulo);
        envia("1001\r", 0);
        ASSERT_EQ(celda(0, columna_ticket::Articulo), "1001");
        ASSERT_EQ(celda(1, columna_ticket::Articulo), "");
    }

    TecladoX teclado_;
    TeclasRecibidas recibidas_;
    frmTicketVentas* ventana_ = nullptr;
};

TEST_F(TecladoX11, ABurstWithADoubledCharacterIsAScanAndAPersonsTypingIsTheNumber)
{
    ASSERT_TRUE(teclado_.valido()) << "no XTEST on the display";
    leche();
    // Scanned after Enter on the confirmed quantity, five times: each time the bread is the next
    // line, and the milk's quantity stays.
    const int repetidas = recibidas_.repetidas;
    for (int vez = 1; vez <= 5; ++vez) {
        SCOPED_TRACE(vez);
        en_celda(0, columna_ticket::Cantidad);
        envia("\r", 0);
        ASSERT_TRUE(rejilla()->editor_abierto());
        ASSERT_EQ(rejilla()->editor()->text(), "1,00");
        envia("2002\r", 0);
        EXPECT_FALSE(rejilla()->editor_abierto());
        EXPECT_EQ(celda(0, columna_ticket::Cantidad), "1,00");
        EXPECT_EQ(celda(1, columna_ticket::Articulo), "2002");
        EXPECT_EQ(lineas_de(QStringLiteral("2002")), QStringList(vez, QStringLiteral("1,00")));
    }
    // The window system did flag the doubled characters: what this test is about.
    EXPECT_GT(recibidas_.repetidas, repetidas) << "no key of the bursts came flagged auto-repeat";

    // A person's "22" on the milk's quantity, its keys 150 ms apart: the number, although an
    // article has that code; no key of it is flagged.
    const int antes = recibidas_.repetidas;
    const size_t primera = recibidas_.instantes.size();
    en_celda(0, columna_ticket::Cantidad);
    envia("22\r", 150);
    EXPECT_EQ(recibidas_.repetidas, antes);
    ASSERT_EQ(recibidas_.instantes.size(), primera + 3);
    for (size_t i = primera + 1; i < recibidas_.instantes.size(); ++i)
        EXPECT_GE(recibidas_.instantes[i] - recibidas_.instantes[i - 1], 150u) << "the server kept the pauses";
    EXPECT_EQ(celda(0, columna_ticket::Cantidad), "22,00");
    EXPECT_EQ(lineas_de(QStringLiteral("2002")).size(), 5);
    EXPECT_TRUE(lineas_de(QStringLiteral("22")).isEmpty());
}

// A person's keys and then a scan in the same editor: the scan is the keys of its own burst,
// whatever came before it; and a code refused and left in view is no number when the cashier
// moves on with the arrow down.
TEST_F(TecladoX11, AScanAfterAPersonsKeysIsItsOwnBurstAndARefusedCodeLeftWithDownIsNoNumber)
{
    ASSERT_TRUE(teclado_.valido()) << "no XTEST on the display";
    leche();
    const struct {
        const char* que;
        const char* persona;  // at a person's pace, in the editor opened on the cell's value when
        bool intro_antes;     // Enter opens it first, or else on the person's first key
    } casos[] = {
        {"a person's 3 on the quantity", "3", false},
        {"Enter and four Backspaces", "\b\b\b\b", true},
    };
    int panes = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        en_celda(0, columna_ticket::Cantidad);
        if (c.intro_antes)
            envia("\r", 0);
        envia(c.persona, 150);
        // The scanner's burst after the cashier's pause, all in one batch with the keys before.
        envia("2002\r", 0, 400);
        EXPECT_TRUE(g().textos().isEmpty()) << g().textos().join('\n').toStdString();
        EXPECT_FALSE(rejilla()->editor_abierto());
        EXPECT_EQ(celda(0, columna_ticket::Cantidad), "1,00");
        EXPECT_EQ(celda(1, columna_ticket::Articulo), "2002");
        EXPECT_EQ(lineas_de(QStringLiteral("2002")).size(), ++panes);
    }

    // "7007" is no article's: asked about, refused, and left in view; the arrow down leaves the
    // milk's quantity as it was, with no word.
    const QString total = ventana_->etiImportes(8)->text();
    en_celda(0, columna_ticket::Cantidad);
    envia("\r", 0);
    g().mostrados.clear();
    g().responde(Respuesta::No);
    envia("7007\r", 0);
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("El artículo con referencia 7007 no existe.\n¿Desea darlo de alta?")});
    ASSERT_TRUE(rejilla()->editor_abierto());
    ASSERT_EQ(rejilla()->editor()->text(), "7007");
    g().mostrados.clear();
    envia("\x1f", 0, 150);
    EXPECT_TRUE(g().textos().isEmpty()) << g().textos().join('\n').toStdString();
    EXPECT_FALSE(rejilla()->editor_abierto());
    EXPECT_EQ(celda(0, columna_ticket::Cantidad), "1,00");
    EXPECT_EQ(ventana_->etiImportes(8)->text(), total);
    EXPECT_TRUE(lineas_de(QStringLiteral("7007")).isEmpty());
}

}  // namespace

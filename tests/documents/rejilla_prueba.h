#pragma once
// Fixture of the line-grid tests: the ticket's line grid in a shown, active window with a button
// to move the focus to, the grid's signals recorded, and keys sent to the focused control.

#include "documents/lineas_ticket.h"
#include "documents/rejilla_lineas.h"
#include "support/ritmo_teclas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

namespace tpv::prueba {

struct Dejada {
    int fila, columna;
    QString texto;
    RejillaLineas::Motivo motivo;
    bool operator==(const Dejada&) const = default;
};

inline void PrintTo(const Dejada& d, std::ostream* os)
{
    *os << "{" << d.fila << "," << d.columna << ",\"" << d.texto.toStdString() << "\"," << int(d.motivo) << "}";
}

// A key pressed on the focused control, its events run.
inline void pulsa_tecla(int tecla, const QString& texto = {})
{
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(foco, &e);
    QCoreApplication::processEvents();
}
inline void teclea_texto(const QString& texto)
{
    for (QChar c : texto)
        pulsa_tecla(c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : c.unicode(), QString(c));
}
inline void pulsa_intro() { pulsa_tecla(Qt::Key_Return, QStringLiteral("\r")); }
// The keys above carry no time, as a scanner's come; these come at a person's pace.
inline void teclea_a_mano(const QString& texto)
{
    teclea_al_ritmo(texto, Ritmo::Persona);
    QCoreApplication::processEvents();
}
inline void intro_a_mano()
{
    pulsa_al_ritmo(Qt::Key_Return, Ritmo::Persona);
    QCoreApplication::processEvents();
}

// The window shown and active, with the grid's table focused and the events run.
inline void muestra_activa(QWidget& ventana, RejillaLineas& rejilla)
{
    ventana.show();
    ventana.activateWindow();
    QApplication::setActiveWindow(&ventana);
    rejilla.vista()->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

// A window holding the ticket's line grid and a button to move the focus to, shown and active.
class RejillaPrueba : public ::testing::Test {
protected:
    void abre()
    {
        ventana = std::make_unique<QWidget>();
        ventana->setWindowTitle(QStringLiteral("Tickets de Venta"));
        auto* capa = new QVBoxLayout(ventana.get());
        rejilla = new RejillaLineas(politica_lineas_ticket(&banderas), ventana.get());
        boton = new QPushButton(QStringLiteral("F5 Nuevo Artículo"), ventana.get());
        capa->addWidget(rejilla);
        capa->addWidget(boton);
        QObject::connect(rejilla, &RejillaLineas::celda_dejada, [this](int f, int c, const QString& t, RejillaLineas::Motivo m) {
            dejadas.push_back({f, c, t, m});
        });
        QObject::connect(rejilla, &RejillaLineas::intro_fin_linea, [this](int c) { salidas.push_back(c); });
        QObject::connect(rejilla, &RejillaLineas::busqueda_pedida, [this](int f, int c) {
            busquedas.push_back({f, c});
            if (respuesta_busqueda)
                rejilla->pon_texto_editor(*respuesta_busqueda);
        });
        QObject::connect(rejilla, &RejillaLineas::linea_terminada, [this](int f) { terminadas.push_back(f); });
        QObject::connect(rejilla, &RejillaLineas::editor_cambiado, [this] { ++cambios; });
        muestra_activa(*ventana, *rejilla);
    }
    void TearDown() override { ventana.reset(); }

    // Lines given as the texts of their columns, from column 0.
    void lineas(const std::vector<QStringList>& filas)
    {
        ModeloLineas& m = *rejilla->modelo();
        while (m.rowCount() < int(filas.size()))
            m.inserta_linea(m.rowCount());
        for (int f = 0; f < int(filas.size()); ++f)
            for (int c = 0; c < filas[size_t(f)].size(); ++c)
                m.pon_texto(f, c, filas[size_t(f)].at(c));
    }
    QString celda(int f, int c) const { return rejilla->modelo()->texto(f, c); }
    QStringList columna(int c) const
    {
        QStringList r;
        for (int f = 0; f < rejilla->modelo()->rowCount(); ++f)
            r << celda(f, c);
        return r;
    }

    static void pulsa(int tecla, const QString& texto = {}) { pulsa_tecla(tecla, texto); }
    static void teclea(const QString& texto) { teclea_texto(texto); }
    static void intro() { pulsa_intro(); }

    BanderasLinea banderas;
    std::unique_ptr<QWidget> ventana;
    RejillaLineas* rejilla = nullptr;
    QPushButton* boton = nullptr;
    std::vector<Dejada> dejadas;
    std::vector<int> salidas;
    std::vector<std::pair<int, int>> busquedas;
    std::optional<QString> respuesta_busqueda;
    std::vector<int> terminadas;
    int cambios = 0;
};

}  // namespace tpv::prueba

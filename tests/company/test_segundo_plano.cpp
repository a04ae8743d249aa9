// Long steps on a worker thread: the step runs away from the window thread, which runs its
// events meanwhile but drops every input and refuses to close; what the step throws reaches the
// caller as it was thrown; an open transaction of the window thread stops it before it starts.

#include "companyfile/segundo_plano.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "support/empresa_prueba.h"
#include "support/entorno.h"
#include "support/hilos.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcutEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <stdexcept>
#include <gtest/gtest.h>

namespace tpv {
namespace {

using prueba::espera_senal;

// A main window with a button, a text field and a command with a shortcut, each counting what
// reaches it.
struct Principal {
    Principal()
    {
        auto* centro = new QWidget;
        auto* capa = new QVBoxLayout(centro);
        boton = new QPushButton(QStringLiteral("Otra orden"));
        campo = new QLineEdit;
        capa->addWidget(boton);
        capa->addWidget(campo);
        ventana.setCentralWidget(centro);
        orden = new QAction(QStringLiteral("Reparar"), &ventana);
        orden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
        ventana.addAction(orden);
        QObject::connect(boton, &QPushButton::clicked, [this] { ++pulsaciones; });
        QObject::connect(orden, &QAction::triggered, [this] { ++ordenes; });
        ventana.resize(400, 200);
        ventana.show();
    }

    // A click on the button, a key into the field and the command's shortcut, sent as the
    // window system delivers them; and a click posted to arrive later.
    void intenta_entrada()
    {
        const QPointF centro = QRectF(boton->rect()).center();
        QMouseEvent pulsa(QEvent::MouseButtonPress, centro, boton->mapToGlobal(centro), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent suelta(QEvent::MouseButtonRelease, centro, boton->mapToGlobal(centro), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(boton, &pulsa);
        QApplication::sendEvent(boton, &suelta);
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(campo, &tecla);
        QShortcutEvent atajo(orden->shortcut(), 0);
        QApplication::sendEvent(orden, &atajo);
        QApplication::postEvent(boton, new QMouseEvent(QEvent::MouseButtonPress, centro, boton->mapToGlobal(centro),
                                                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QApplication::postEvent(boton, new QMouseEvent(QEvent::MouseButtonRelease, centro, boton->mapToGlobal(centro),
                                                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }

    QMainWindow ventana;
    QPushButton* boton = nullptr;
    QLineEdit* campo = nullptr;
    QAction* orden = nullptr;
    int pulsaciones = 0;
    int ordenes = 0;
};

TEST(SegundoPlano, TheStepRunsOnAWorkerWhileTheWindowThreadRunsItsEvents)
{
    QThread* const ventanas = QThread::currentThread();
    std::atomic<bool> tic{false};
    QThread* hiloDelPaso = nullptr;
    bool enTrabajo = false;
    bool vioTic = false;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { tic = true; });
    reloj.start(0);

    en_segundo_plano([&] {
        hiloDelPaso = QThread::currentThread();
        enTrabajo = en_hilo_de_trabajo();
        // Only a window thread that runs its events lets the timer fire now.
        vioTic = espera_senal(tic);
    });

    EXPECT_NE(hiloDelPaso, nullptr);
    EXPECT_NE(hiloDelPaso, ventanas);
    EXPECT_TRUE(enTrabajo);
    EXPECT_TRUE(vioTic) << "the window thread ran no events during the step";
    EXPECT_FALSE(en_hilo_de_trabajo());
}

TEST(SegundoPlano, ANestedStepRunsOnTheSameWorker)
{
    QThread* fuera = nullptr;
    QThread* dentro = nullptr;
    en_segundo_plano([&] {
        fuera = QThread::currentThread();
        en_segundo_plano([&] { dentro = QThread::currentThread(); });
    });
    EXPECT_NE(fuera, QThread::currentThread());
    EXPECT_EQ(dentro, fuera);
}

TEST(SegundoPlano, InputIsDroppedAndClosingRefusedWhileItRuns)
{
    Principal p;
    std::atomic<bool> intentado{false};
    bool cerrada = true;
    bool visible = false;
    QTimer::singleShot(0, [&] {
        p.intenta_entrada();
        cerrada = p.ventana.close();
        visible = p.ventana.isVisible();
        intentado = true;
    });

    bool vioIntento = false;
    en_segundo_plano([&] { vioIntento = espera_senal(intentado); });
    ASSERT_TRUE(vioIntento);
    EXPECT_FALSE(cerrada);
    EXPECT_TRUE(visible);
    // Dropped, not held back for later.
    QApplication::processEvents();
    EXPECT_EQ(p.pulsaciones, 0);
    EXPECT_EQ(p.ordenes, 0);
    EXPECT_EQ(p.campo->text(), QString());
    EXPECT_TRUE(p.ventana.isVisible());

    // Once the step is over the same input does its work: the events above were real ones.
    p.intenta_entrada();
    QApplication::processEvents();
    EXPECT_EQ(p.pulsaciones, 2);
    EXPECT_EQ(p.ordenes, 1);
    EXPECT_EQ(p.campo->text(), QStringLiteral("a"));
    EXPECT_TRUE(p.ventana.close());
}

TEST(SegundoPlano, WhatTheStepThrowsReachesTheCallerAsThrown)
{
    try {
        en_segundo_plano([] { throw ErrorTPV(nerror::BaseDatos, QStringLiteral("disco lleno")); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), nerror::BaseDatos);
        EXPECT_EQ(e.descripcion(), QStringLiteral("disco lleno"));
    }
    try {
        en_segundo_plano([] { throw std::out_of_range("fuera"); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const ErrorTPV&) {
        ADD_FAILURE() << "another error became an ErrorTPV";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "fuera");
    }

    // After a failure the windows take input again.
    Principal p;
    p.intenta_entrada();
    QApplication::processEvents();
    EXPECT_EQ(p.pulsaciones, 2);
}

TEST(SegundoPlano, AnOpenTransactionOfTheWindowThreadStopsItBeforeItStarts)
{
    prueba::CarpetaTemporal carpeta;
    ConexionPrivada con(prueba::crea_empresa_prueba(QStringLiteral("01.MDB")));
    bool corrio = false;
    {
        Transaccion tr(con.db());
        try {
            en_segundo_plano([&] { corrio = true; });
            ADD_FAILURE() << "the step started";
        } catch (const ErrorTPV& e) {
            EXPECT_TRUE(e.descripcion().contains(con.nombre())) << e.descripcion().toStdString();
        }
        EXPECT_FALSE(corrio);
    }
    en_segundo_plano([&] { corrio = true; });
    EXPECT_TRUE(corrio);
}

TEST(SegundoPlano, PanelTextsOfTheStepAreShownByTheWindowThread)
{
    QLabel etiqueta;
    registra_panel(1, &etiqueta);
    en_segundo_plano([] {
        escribe_panel(1, QStringLiteral("Importando Articulos ... "));
        pinta_panel(1);  // nothing to do from here
    });
    EXPECT_EQ(etiqueta.text(), QStringLiteral("Importando Articulos ... "));
    EXPECT_EQ(texto_panel(1), QStringLiteral("Importando Articulos ... "));
    registra_panel(1, nullptr);
    escribe_panel(1, QString());
}

}  // namespace
}  // namespace tpv

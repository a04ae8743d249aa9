// Entry procedure: splash, then the main window; an error that reaches here ends the program.
#include "platform/dialogos_qt.h"
#include "platform/errores.h"
#include "base/variables.h"
#include "shell/inicio.h"
#include "shell/ventana_principal.h"
#include "app/arranque.h"
#include "rules/numeros/funciones_sql.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

// The main window is a bare pointer that outlives the event loop and is handed to termina_programa
// once exec returns.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tpv::instala_dialogos(std::make_unique<tpv::DialogosQt>());
    tpv::instala_reglas_sql();
    tpv::carga_traducciones();
    tpv::elige_tema_iconos();
    QApplication::setApplicationName(tpv::TituloAplicacion);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tpv.png")));
    try {
        // One override is pushed here and popped once: after the window is shown, or in the
        // handler if start-up throws.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        {
            // The inner block destroys the splash before the main window is built.
            tpv::frmInicio inicio;
            inicio.exec();
        }
        auto* principal = new tpv::frmTPV;
        const QSize pantalla = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize();
        tpv::carga_ventana_principal(principal, pantalla);
        tpv::conecta_subsistemas(principal);
        if (QScreen* s = QGuiApplication::primaryScreen())
            principal->setGeometry(s->availableGeometry());
        principal->showMaximized();
        // The call needs a running event loop, so it waits for exec. With principal as context it
        // is dropped if the window is destroyed first.
        QTimer::singleShot(300, principal, [principal] { principal->primera_activacion(); });
        QGuiApplication::restoreOverrideCursor();
        const int r = app.exec();
        tpv::termina_programa(principal);
        return r;
    } catch (const std::exception& e) {
        QGuiApplication::restoreOverrideCursor();
        tpv::informa_error(e);
        return 1;
    }
}

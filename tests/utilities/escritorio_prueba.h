#pragma once
// Fixture of the desk tools' window tests: the main window with the desk tools registered, an
// empty data folder (no "AGENDA.MDB" until a window makes it), and the operator's way of typing
// into a grid cell.

#include "support/ficha_prueba.h"

#include "utilities/registro_escritorio.h"
#include "utilities/rejilla_notas.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace tpv::prueba {

class EscritorioPrueba : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        registra_ventanas_escritorio();
        principal->actualiza_disponibles();
    }

    // A new window of the menu entry, loaded and shown.
    template <class V>
    V* abre_mesa(const QString& entrada)
    {
        const int antes = int(principal->area()->subWindowList().size());
        EXPECT_TRUE(principal->ejecuta_entrada(entrada));
        procesa();
        const auto hijas = principal->area()->subWindowList();
        if (int(hijas.size()) != antes + 1)
            return nullptr;
        return qobject_cast<V*>(hijas.last()->widget());
    }

    // Types the text over the cell (a first printable key opens the edit box) and Enter.
    static void escribe_celda(RejillaNotas* r, int fila, int columna, const QString& texto)
    {
        r->setCurrentCell(fila, columna);
        enfoca(r);
        if (texto.isEmpty()) {
            pulsa(Qt::Key_Space);
            r->txtEdit()->clear();
        } else {
            teclea(texto);
        }
        pulsa(Qt::Key_Return);
    }

    // Closes the window through its frame, as the close box does; true when it closed.
    static bool cierra(QWidget* v)
    {
        QPointer<QMdiSubWindow> marco = qobject_cast<QMdiSubWindow*>(v->parentWidget());
        const bool cerrada = marco ? marco->close() : v->close();
        procesa();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return cerrada;
    }
};

}  // namespace tpv::prueba

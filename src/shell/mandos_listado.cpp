/*
 * Gives list windows their common handling of keys, loading and printer choice. tecla_listado
 * classes a key event and atiende_tecla_listado carries it out through the callbacks of
 * MandosListado. The current printer is state shared with the rest of the program:
 * carga_impresoras selects one while filling the combo box, and propiedades_impresora starts from
 * it and replaces it when its dialog is accepted.
 */
#include "shell/mandos_listado.h"

#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/impresoras.h"
#include "platform/reloj_arena.h"
#include "shell/formularios.h"

#include <QGuiApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tpv {

TeclaListado tecla_listado(const QKeyEvent* e)
{
    // The keypad flag is removed so that it cannot spoil the comparison with Ctrl alone.
    // Ctrl+Shift+S still differs and gives Ninguna, while the function keys count whatever
    // modifiers are held.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_F5: return TeclaListado::Pantalla;
    case Qt::Key_F8: return TeclaListado::Impresora;
    case Qt::Key_F9: return TeclaListado::Seleccion;
    case Qt::Key_F: return mods == Qt::ControlModifier ? TeclaListado::Tragada : TeclaListado::Ninguna;
    case Qt::Key_S: return mods == Qt::ControlModifier ? TeclaListado::Salir : TeclaListado::Ninguna;
    default: break;
    }
    const int codigo = codigo_tecla(e);
    // The focus move is requested here, not by the caller, so classing a key has an effect: call
    // this once for each key event.
    if (codigo == 13 || codigo == 27) {
        tecla_intro(codigo);
        return TeclaListado::Tragada;
    }
    return TeclaListado::Ninguna;
}

bool atiende_tecla_listado(const QKeyEvent* e, const MandosListado& m)
{
    // A command without a callback still returns true, so its key is reported as handled although
    // nothing runs.
    const auto corre = [](const std::function<void()>& f) {
        if (f)
            f();
        return true;
    };
    switch (tecla_listado(e)) {
    case TeclaListado::Pantalla: return corre(m.pantalla);
    case TeclaListado::Impresora: return corre(m.impresora);
    case TeclaListado::Seleccion: return corre(m.seleccion);
    case TeclaListado::Salir:
        if (m.ventana)
            m.ventana->close();
        return true;
    case TeclaListado::Tragada: return true;
    case TeclaListado::Ninguna: break;
    }
    return false;
}

// Tells the operator leaving a field by Tab, Shift+Tab, mouse or shortcut from a focus loss with
// another reason, such as a popup menu opening or a switch to another window, which gives false.
bool salida_real(const QFocusEvent* e)
{
    const Qt::FocusReason r = e->reason();
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
           r == Qt::ShortcutFocusReason;
}

bool propiedades_impresora(QWidget* padre)
{
    QPrinter impresora;
    // ImpresoraPdf is a name that stands for an output format, so it is translated here for
    // QPrinter and back again when the chosen printer is selected.
    if (impresora_actual() == ImpresoraPdf)
        impresora.setOutputFormat(QPrinter::PdfFormat);
    else
        impresora.setPrinterName(impresora_actual());
    // The lists' page as chosen before, upright until then.
    const auto antes = orientacion_listas();
    impresora.setPageOrientation(antes.value_or(QPageLayout::Portrait));
    // Printing to a file stays one of the system dialog's choices: it is the PDF file here.
    QPrintDialog dialogo(&impresora, padre);
    dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // Cancelling leaves both the current printer and the stored orientation as they were.
    if (dialogos().ejecuta(dialogo) != QDialog::Accepted)
        return false;
    // An orientation turned there, or one chosen before, holds for the lists from now on; left
    // as offered, each list keeps taking the page its columns fit.
    const QPageLayout::Orientation ahora = impresora.pageLayout().orientation();
    // With no earlier choice, accepting Portrait stores nothing and Landscape is stored; after an
    // earlier Landscape, going back to Portrait is stored as well.
    if (antes || ahora != QPageLayout::Portrait)
        elige_orientacion_listas(ahora);
    return selecciona_impresora(impresora.outputFormat() == QPrinter::PdfFormat ? ImpresoraPdf
                                                                                : impresora.printerName());
}

bool carga_ventana_listado(QWidget* ventana, QSize minimo, const std::function<void()>& prepara)
{
    RelojArena reloj;
    try {
        // Runs before the sizing, so an exception from it leaves the frame's size and place
        // untouched.
        prepara();
        if (auto* marco = qobject_cast<QMdiSubWindow*>(ventana->parentWidget())) {
            constexpr int MargenAncho = 13, MargenAlto = 127;  // pixels
            const QRect pantalla = ventana->screen() ? ventana->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
            // An available area of 1920 by 1040 gives 1907 by 913; on a small screen the minimum
            // wins, even if it is larger than the screen. Centring follows because it works from
            // the final size.
            marco->resize(std::max(minimo.width(), pantalla.width() - MargenAncho),
                          std::max(minimo.height(), pantalla.height() - MargenAlto));
            centra_formulario(marco);
        }
        return true;
    } catch (const std::exception& ex) {
        // The message is read with the pointer as it is, whatever the set-up left.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        informa_error(ex);
        return false;
    }
}

void carga_impresoras(QComboBox* lista, QWidget* propiedades)
{
    lista->clear();
    const QStringList nombres = impresoras_disponibles();
    lista->addItems(nombres);
    propiedades->setEnabled(!nombres.isEmpty());
    // Without printers the current selection is left alone and the properties control stays
    // disabled.
    if (nombres.isEmpty())
        return;
    // lastIndexOf gives -1 when the current printer is not in the list; that becomes 0, so the
    // first printer is shown and then made the current one.
    const int i = std::max<int>(0, int(nombres.lastIndexOf(impresora_actual())));
    lista->setCurrentIndex(i);
    selecciona_impresora(nombres[i]);
}

}  // namespace tpv

#include "shell/mandos_listado.h"

#include "platform/dialogos.h"
#include "platform/impresoras.h"
#include "shell/formularios.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include <algorithm>

namespace tpv {

TeclaListado tecla_listado(const QKeyEvent* e)
{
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
    if (codigo == 13 || codigo == 27) {
        tecla_intro(codigo);
        return TeclaListado::Tragada;
    }
    return TeclaListado::Ninguna;
}

bool atiende_tecla_listado(const QKeyEvent* e, const MandosListado& m)
{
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

bool propiedades_impresora(QWidget* padre)
{
    QPrinter impresora;
    if (impresora_actual() == ImpresoraPdf)
        impresora.setOutputFormat(QPrinter::PdfFormat);
    else
        impresora.setPrinterName(impresora_actual());
    // Printing to a file stays one of the system dialog's choices: it is the PDF file here.
    QPrintDialog dialogo(&impresora, padre);
    dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialogos().ejecuta(dialogo) != QDialog::Accepted)
        return false;
    return selecciona_impresora(impresora.outputFormat() == QPrinter::PdfFormat ? ImpresoraPdf
                                                                                : impresora.printerName());
}

void carga_impresoras(QComboBox* lista, QWidget* propiedades)
{
    lista->clear();
    const QStringList impresoras = impresoras_disponibles();
    lista->addItems(impresoras);
    propiedades->setEnabled(!impresoras.isEmpty());
    if (impresoras.isEmpty())
        return;
    const int i = std::max<int>(0, int(impresoras.lastIndexOf(impresora_actual())));
    lista->setCurrentIndex(i);
    selecciona_impresora(impresoras[i]);
}

}  // namespace tpv

/*
 * Carries out the dialog service's requests with blocking Qt dialogs and turns their outcome into
 * the service's own answers. Message, input and file boxes are made anew for a call, placed over
 * the window that `padre` finds, and show the application title when given none. The class keeps
 * no state between calls.
 */
#include "platform/dialogos_qt.h"

#include "platform/ancho_titulo.h"
#include "platform/ventana_raiz.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

namespace tpv {

namespace {

// The innermost modal window comes first, so that a box raised from a dialog stands over that
// dialog and not over the window it blocks. The root window serves when no window of the program
// is active.
QWidget* padre()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return ventana_raiz();
}

}  // namespace

Respuesta DialogosQt::mensaje(const QString& texto, const QString& titulo, Icono icono, Botones botones)
{
    QMessageBox caja(padre());
    caja.setWindowTitle(titulo_o_aplicacion(titulo));
    caja.setText(texto);
    switch (icono) {
    case Icono::Ninguno: caja.setIcon(QMessageBox::NoIcon); break;
    case Icono::Informacion: caja.setIcon(QMessageBox::Information); break;
    case Icono::Pregunta: caja.setIcon(QMessageBox::Question); break;
    case Icono::Exclamacion: caja.setIcon(QMessageBox::Warning); break;
    case Icono::Critico: caja.setIcon(QMessageBox::Critical); break;
    }
    struct Boton { QMessageBox::StandardButton b; Respuesta r; const char* texto; };
    // Adding the standard button first and then changing its label keeps its Qt identity, which
    // the mapping after `exec` relies on. The labels are UTF-8 because of "Sí".
    auto pon = [&](std::initializer_list<Boton> lista) {
        for (const auto& b : lista) {
            QAbstractButton* boton = caja.addButton(b.b);
            boton->setText(QString::fromUtf8(b.texto));
        }
    };
    switch (botones) {
    case Botones::Aceptar: pon({{QMessageBox::Ok, Respuesta::Aceptar, "Aceptar"}}); break;
    case Botones::AceptarCancelar:
        pon({{QMessageBox::Ok, Respuesta::Aceptar, "Aceptar"}, {QMessageBox::Cancel, Respuesta::Cancelar, "Cancelar"}});
        break;
    case Botones::SiNo: pon({{QMessageBox::Yes, Respuesta::Si, "&Sí"}, {QMessageBox::No, Respuesta::No, "&No"}}); break;
    case Botones::SiNoCancelar:
        pon({{QMessageBox::Yes, Respuesta::Si, "&Sí"},
             {QMessageBox::No, Respuesta::No, "&No"},
             {QMessageBox::Cancel, Respuesta::Cancelar, "Cancelar"}});
        break;
    case Botones::ReintentarCancelar:
        pon({{QMessageBox::Retry, Respuesta::Reintentar, "&Reintentar"},
             {QMessageBox::Cancel, Respuesta::Cancelar, "Cancelar"}});
        break;
    }
    // Must come after the title, text and buttons, which decide the measure and the layout, and
    // before `exec` shows the box.
    a_lo_ancho_del_titulo(caja);
    caja.exec();
    // The answer is read from the button pressed, not from the result of `exec`. With no standard
    // button to read, a box that only informs counts as accepted and a question as cancelled, so
    // `pregunta_si` gives false.
    switch (caja.standardButton(caja.clickedButton())) {
    case QMessageBox::Ok: return Respuesta::Aceptar;
    case QMessageBox::Yes: return Respuesta::Si;
    case QMessageBox::No: return Respuesta::No;
    case QMessageBox::Retry: return Respuesta::Reintentar;
    case QMessageBox::Cancel: return Respuesta::Cancelar;
    default: return botones == Botones::Aceptar ? Respuesta::Aceptar : Respuesta::Cancelar;
    }
}

std::optional<QString> DialogosQt::entrada(const QString& pregunta, const QString& titulo, const QString& inicial,
                                           bool oculta)
{
    QInputDialog d(padre());
    d.setWindowTitle(titulo_o_aplicacion(titulo));
    d.setLabelText(pregunta);
    d.setTextValue(inicial);
    d.setTextEchoMode(oculta ? QLineEdit::Password : QLineEdit::Normal);
    d.setOkButtonText(QStringLiteral("Aceptar"));
    d.setCancelButtonText(QStringLiteral("Cancelar"));
    a_lo_ancho_del_titulo(d);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    // Accepting an empty field gives an empty text, which callers must tell apart from the nullopt
    // of a cancelled box.
    return d.textValue();
}

int DialogosQt::ejecuta(QDialog& dialogo)
{
    return dialogo.exec();
}

QString DialogosQt::abrir_fichero(const QString& titulo, const QString& carpeta, const QString& filtro)
{
    return QFileDialog::getOpenFileName(padre(), titulo_o_aplicacion(titulo), carpeta, filtro);
}

QString DialogosQt::guardar_fichero(const QString& titulo, const QString& carpeta, const QString& filtro)
{
    // Qt itself asks before an existing file is chosen for overwriting.
    return QFileDialog::getSaveFileName(padre(), titulo_o_aplicacion(titulo), carpeta, filtro);
}

void DialogosQt::pitido()
{
    QApplication::beep();
}

}  // namespace tpv

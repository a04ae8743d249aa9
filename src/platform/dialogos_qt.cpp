#include "platform/dialogos_qt.h"

#include "platform/ancho_titulo.h"
#include "platform/ventana_raiz.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>

namespace tpv {

namespace {

QWidget* padre()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return ventana_raiz();
}

// Every box the service builds is at least as wide as its whole title needs, within the screen's
// free room: a box sized by its text alone leaves a short message under a long title cut
// ("Presu…Venta"). Qt's boxes size themselves from their layout when shown, so the width goes in
// as a strut of the layout (a minimum width set on the window would not hold), in a row of its
// own that takes no height.
void a_lo_ancho_del_titulo(QDialog& caja)
{
    // An input box builds its layout when it is first measured.
    if (!caja.layout())
        caja.sizeHint();
    int ancho = ancho_para_titulo(&caja, caja.windowTitle());
    if (const QScreen* pantalla = caja.screen())
        ancho = std::min(ancho, pantalla->availableGeometry().width());
    QLayout* l = caja.layout();
    if (!l) {
        caja.setMinimumWidth(std::max(caja.minimumWidth(), ancho));
        return;
    }
    const QMargins m = l->contentsMargins();
    auto* puntal = new QSpacerItem(std::max(0, ancho - m.left() - m.right()), 0, QSizePolicy::Fixed,
                                   QSizePolicy::Minimum);
    if (auto* rejilla = qobject_cast<QGridLayout*>(l))
        rejilla->addItem(puntal, rejilla->rowCount(), 0, 1, std::max(1, rejilla->columnCount()));
    else
        l->addItem(puntal);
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
    a_lo_ancho_del_titulo(caja);
    caja.exec();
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
    return QFileDialog::getSaveFileName(padre(), titulo_o_aplicacion(titulo), carpeta, filtro);
}

void DialogosQt::pitido()
{
    QApplication::beep();
}

}  // namespace tpv

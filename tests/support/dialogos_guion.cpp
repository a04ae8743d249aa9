#include "support/dialogos_guion.h"

namespace tpv::prueba {

Respuesta DialogosGuion::mensaje(const QString& texto, const QString& titulo, Icono icono, Botones botones)
{
    mostrados.push_back({DialogoMostrado::Tipo::Mensaje, texto, titulo, icono, botones});
    if (!mensajes_.empty()) {
        Respuesta r = mensajes_.front();
        mensajes_.pop_front();
        return r;
    }
    if (botones != Botones::Aceptar)
        ++sin_guion;
    switch (botones) {
    case Botones::Aceptar: return Respuesta::Aceptar;
    case Botones::SiNo: return Respuesta::No;
    default: return Respuesta::Cancelar;
    }
}

std::optional<QString> DialogosGuion::entrada(const QString& pregunta, const QString& titulo, const QString&, bool)
{
    mostrados.push_back({DialogoMostrado::Tipo::Entrada, pregunta, titulo});
    if (!entradas_.empty()) {
        auto r = entradas_.front();
        entradas_.pop_front();
        return r;
    }
    ++sin_guion;
    return std::nullopt;
}

int DialogosGuion::ejecuta(QDialog& dialogo)
{
    mostrados.push_back({DialogoMostrado::Tipo::Modal, QString::fromUtf8(dialogo.metaObject()->className()),
                         dialogo.windowTitle()});
    if (!modales_.empty()) {
        auto f = std::move(modales_.front());
        modales_.pop_front();
        int r = f(dialogo);
        dialogo.setResult(r);
        return r;
    }
    ++sin_guion;
    dialogo.setResult(QDialog::Rejected);
    return QDialog::Rejected;
}

QString DialogosGuion::abrir_fichero(const QString& titulo, const QString&, const QString&)
{
    mostrados.push_back({DialogoMostrado::Tipo::AbrirFichero, {}, titulo});
    if (ficheros_.empty()) {
        ++sin_guion;
        return {};
    }
    QString r = ficheros_.front();
    ficheros_.pop_front();
    return r;
}

QString DialogosGuion::guardar_fichero(const QString& titulo, const QString&, const QString&)
{
    mostrados.push_back({DialogoMostrado::Tipo::GuardarFichero, {}, titulo});
    if (ficheros_.empty()) {
        ++sin_guion;
        return {};
    }
    QString r = ficheros_.front();
    ficheros_.pop_front();
    return r;
}

QStringList DialogosGuion::textos() const
{
    QStringList r;
    for (const auto& d : mostrados)
        if (d.tipo == DialogoMostrado::Tipo::Mensaje)
            r << d.texto;
    return r;
}

GuionInstalado::GuionInstalado()
{
    auto nuevo = std::make_unique<DialogosGuion>();
    guion_ = nuevo.get();
    anterior_ = instala_dialogos(std::move(nuevo));
}

GuionInstalado::~GuionInstalado()
{
    instala_dialogos(std::move(anterior_));
}

}  // namespace tpv::prueba

#include "platform/dialogos.h"

#include "base/variables.h"

#include <cstdio>

namespace tpv {

namespace {

// With no screen to ask on: what would be shown is written to the error output, and nothing is
// answered (a question reads as refused, a modal window as cancelled, a file dialog as empty).
class DialogosSinPantalla : public Dialogos {
public:
    Respuesta mensaje(const QString& texto, const QString& titulo, Icono, Botones) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
        return Respuesta::Ninguna;
    }
    std::optional<QString> entrada(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
    int ejecuta(QDialog&) override { return 0; }  // QDialog::Rejected
    QString abrir_fichero(const QString&, const QString&, const QString&) override { return {}; }
    QString guardar_fichero(const QString&, const QString&, const QString&) override { return {}; }
};

std::unique_ptr<Dialogos>& servicio()
{
    static std::unique_ptr<Dialogos> s = std::make_unique<DialogosSinPantalla>();
    return s;
}

}  // namespace

QString titulo_o_aplicacion(const QString& t)
{
    return t.isEmpty() ? TituloAplicacion : t;
}

Dialogos& dialogos()
{
    return *servicio();
}

std::unique_ptr<Dialogos> instala_dialogos(std::unique_ptr<Dialogos> nuevo)
{
    auto viejo = std::move(servicio());
    servicio() = nuevo ? std::move(nuevo) : std::make_unique<DialogosSinPantalla>();
    return viejo;
}

Respuesta mensaje(const QString& texto, Icono icono, Botones botones, const QString& titulo)
{
    return dialogos().mensaje(texto, titulo_o_aplicacion(titulo), icono, botones);
}

}  // namespace tpv

#include "platform/panel_mensaje.h"

#include <QLabel>
#include <QPointer>
#include <array>

namespace tpv {

namespace {
struct Panel {
    QPointer<QLabel> etiqueta;
    QString texto;
};
std::array<Panel, NumeroPaneles + 1>& paneles()
{
    static std::array<Panel, NumeroPaneles + 1> p;
    return p;
}
bool valido(int n) { return n >= 1 && n <= NumeroPaneles; }
}  // namespace

void registra_panel(int numero, QLabel* etiqueta)
{
    if (valido(numero))
        paneles()[numero].etiqueta = etiqueta;
}

void escribe_panel(int numero, const QString& texto)
{
    if (!valido(numero))
        return;
    auto& p = paneles()[numero];
    p.texto = texto;
    if (p.etiqueta)
        p.etiqueta->setText(texto);
}

void pinta_panel(int numero)
{
    if (valido(numero) && paneles()[numero].etiqueta)
        paneles()[numero].etiqueta->repaint();
}

QString texto_panel(int numero)
{
    if (!valido(numero))
        return {};
    auto& p = paneles()[numero];
    return p.etiqueta ? p.etiqueta->text() : p.texto;
}

}  // namespace tpv

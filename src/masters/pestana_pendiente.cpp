/*
 * Adds a disabled toolbar and a disabled list to one page of a record window, naming both so that
 * they can be found later.
 */
#include "masters/pestana_pendiente.h"

#include "masters/ficha_maestra.h"

#include <QBoxLayout>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

namespace tpv {

void pon_pestana_pendiente(FicheroMaestro& ventana, int pagina, const char* barra, const char* lista)
{
    QWidget* hoja = ventana.tabFichero()->widget(pagina);
    // A page number out of range, or a page without a box layout, gives null here and nothing is
    // added.
    auto* v = qobject_cast<QBoxLayout*>(hoja ? hoja->layout() : nullptr);
    if (!v)
        return;
    auto* herramientas = new QToolBar(hoja);
    herramientas->setObjectName(QString::fromUtf8(barra));
    herramientas->setEnabled(false);
    auto* vista = new QTreeView(hoja);
    vista->setObjectName(QString::fromUtf8(lista));
    vista->setRootIsDecorated(false);
    vista->setEnabled(false);
    v->insertWidget(0, herramientas);
    v->insertWidget(1, vista, 1);
}

}  // namespace tpv

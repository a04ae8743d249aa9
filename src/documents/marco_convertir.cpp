/*
 * Builds the conversion frame and hands back pointers to the parts its window must fill and
 * connect; the widgets belong to the frame, and the frame to its parent.
 */
#include "documents/marco_convertir.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tpv {

MarcoConvertir crea_marco_convertir(QWidget* padre, const QString& texto_boton, const QStringList& ayudas)
{
    MarcoConvertir m;
    m.marco = new QGroupBox(QStringLiteral("Convertir a:"), padre);
    auto* capa = new QVBoxLayout(m.marco);
    for (int i = 0; i < ayudas.size(); ++i) {
        auto* ayuda = new QLabel(ayudas[i], m.marco);
        // Numbered from 0, so two texts give etiAyuda0 and etiAyuda1.
        ayuda->setObjectName(QStringLiteral("etiAyuda%1").arg(i));
        ayuda->setWordWrap(true);
        capa->addWidget(ayuda);
    }
    auto* fila = new QHBoxLayout;
    m.destinos = new QComboBox(m.marco);
    m.destinos->setObjectName(QStringLiteral("comConvertir"));
    m.destinos->setMinimumContentsLength(22);
    m.boton = new QPushButton(texto_boton, m.marco);
    m.boton->setObjectName(QStringLiteral("btnConvertir"));
    fila->addWidget(m.destinos, 1);
    fila->addWidget(m.boton);
    // The row was created without a parent; adding it here gives it to the frame's layout.
    capa->addLayout(fila);
    return m;
}

}  // namespace tpv

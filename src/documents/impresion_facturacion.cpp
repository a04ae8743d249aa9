/*
 * Tells the operator that an invoice exists and prints it if wanted. `carga` fills the lists of
 * choices and formats, and `anuncia` reads both at the moment of the call, so `carga` has to come
 * first: with no format selected the invoice is announced but not printed.
 */
#include "documents/impresion_facturacion.h"

#include "data/conexion.h"
#include "output/impresion_documento.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/impresoras.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/numeros/conversiones.h"

#include <QComboBox>

#include <algorithm>

namespace tpv {

namespace {

const QString ImprimirSi = QStringLiteral("Si");
const QString ImprimirNo = QStringLiteral("No");
const QString ImprimirPreguntar = QStringLiteral("Preguntar");

}  // namespace

ImpresionFacturacion::ImpresionFacturacion(QWidget* padre)
    : opciones_(new QComboBox(padre)), formatos_(new QComboBox(padre))
{
    opciones_->setObjectName(QStringLiteral("comOpcionesImpresion"));
    opciones_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    formatos_->setObjectName(QStringLiteral("comFormatoImpresion"));
}

void ImpresionFacturacion::carga(QSqlDatabase db, const QString& tipo)
{
    opciones_->clear();
    opciones_->addItems({ImprimirSi, ImprimirNo, ImprimirPreguntar});
    // Position 2 is "Preguntar" in the order just added; reordering the entries changes the
    // default.
    opciones_->setCurrentIndex(2);
    formatos_->clear();
    formatos_->addItems(entradas_formatos(db, tipo));
    formatos_->setCurrentIndex(formatos_->count() > 0 ? 0 : -1);
}

void ImpresionFacturacion::anuncia(std::int32_t numero, int copias, const QString& titulo) const
{
    const QString creada = QStringLiteral("Factura nº %1 creada correctamente.").arg(numero);
    bool imprimir = false;
    // The question carries the announcement itself, so only one message appears in either branch.
    if (opciones_->currentText() == ImprimirPreguntar) {
        imprimir = pregunta_si(creada + QStringLiteral("\n¿Desea imprimirla ahora?"), titulo);
    } else {
        informa(creada, titulo);
        imprimir = opciones_->currentText() == ImprimirSi;
    }
    if (!imprimir || formatos_->currentIndex() < 0)
        return;
    // The format's code is taken back out of the entry's text, so the entries must keep the form
    // `codigo_de_lista` reads.
    const std::int32_t formato = codigo_de_lista(formatos_->currentText());
    ejecuta_comando([&] {
        TandaImpresion tanda;
        // At least one copy: 0 or a negative count prints once, 3 prints three times.
        for (int i = 0; i < std::max(copias, 1); ++i)
            imprime_documento(base_datos(), formato, numero);
    });
}

}  // namespace tpv

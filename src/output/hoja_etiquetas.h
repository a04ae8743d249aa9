#pragma once
// Placeholder of the label run until its own branch is merged.
#include "rules/hoja_etiquetas.h"

#include <QFont>
#include <QRectF>
#include <functional>

namespace tpv {

class SuperficieImpresion;

class LineasEtiqueta {
public:
    LineasEtiqueta(SuperficieImpresion& s, QRectF interior, QFont fuente, double arriba_cm, bool primera_siempre);
    bool linea(const QString& texto);
    double arriba() const { return arriba_; }

private:
    SuperficieImpresion& s_;
    QRectF interior_;
    QFont fuente_;
    double arriba_;
    bool primera_;
    bool llena_ = false;
};

int imprime_hoja_etiquetas(SuperficieImpresion& s, const HojaEtiquetas& h, int fila, int columna, int etiquetas,
                           const std::function<void(int i, const QRectF& interior)>& pinta, bool termina = true);

}  // namespace tpv

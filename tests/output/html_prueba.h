#pragma once
// Text measuring for HTML pages in tests: every character 0.25 cm wide, no picture file.

#include "output/html_marcado.h"

namespace tpv::prueba {

inline MedidasHtml medidas_html_prueba()
{
    MedidasHtml m;
    m.ancho_cm = [](const QString& t) { return 0.25 * static_cast<double>(t.size()); };
    m.existe_fichero = [](const QString&) { return false; };
    return m;
}

}  // namespace tpv::prueba

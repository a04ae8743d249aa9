#pragma once
// What the tests of the analysis tabs share: a month counted back from the current one, the
// rows of a tab's list as "caption=value=..." texts, a window's tab shown with its list
// focused, and the list printed to a PDF that is read back.

#include "platform/impresoras.h"
#include "shell/vista_listado.h"
#include "stats/marco_estadisticas.h"
#include "support/entorno.h"
#include "support/ficha_prueba.h"

#include <QDate>
#include <QStringList>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <optional>

namespace tpv::prueba {

// The first day of the month `atras` months before the current one.
inline QDate mes_atras(int atras)
{
    const QDate hoy = QDate::currentDate();
    return QDate(hoy.year(), hoy.month(), 1).addMonths(-atras);
}

// Each row of the tab's list, its cells joined by "=".
inline QStringList filas_lista(const MarcoEstadisticas* p)
{
    QStringList r;
    for (int i = 0; i < p->lista()->filas(); ++i)
        r << p->lista()->celdas(i).join(QLatin1Char('='));
    return r;
}

class PestanasPrueba : public FichaPrueba {
protected:
    // The window's tab of kind `T`, its page shown and its list focused; null when it has none.
    template <class T>
    static T* muestra_pestana(FicheroMaestro* v)
    {
        auto* p = v ? v->findChild<T*>() : nullptr;
        EXPECT_NE(p, nullptr);
        if (!p)
            return nullptr;
        v->tabFichero()->setCurrentWidget(p->parentWidget());
        procesa();
        p->lista()->setFocus();
        return p;
    }

    // The key (F8 every row, F9 the selected ones) pressed with the PDF printer chosen and the
    // file `nombre` given: the text printed, or nothing when pdftotext is not installed.
    std::optional<QString> imprime_pdf(const QString& nombre, int tecla = Qt::Key_F8)
    {
        const QString pdf = carpeta.fichero(nombre);
        g().elige_fichero(pdf);
        EXPECT_TRUE(selecciona_impresora(ImpresoraPdf));
        pulsa(tecla);
        return texto_pdf(pdf);
    }
};

}  // namespace tpv::prueba

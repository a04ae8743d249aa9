/*
 * Keeps a register of tab kinds and puts their tabs into record windows as those are made.
 * Start-up fills the register and replaces the factories of the windows concerned; from then on a
 * factory makes its window, looks up by caption the page of each kind the window takes and calls
 * the kind's function, which builds the tab if the window has a descriptor. Registration must come
 * before wrapping, because the names to wrap are taken from the register.
 */
#include "stats/pestanas_estadisticas.h"

#include "masters/ficha_maestra.h"
#include "rules/informes/acumulados.h"
#include "rules/informes/documentos_ficha.h"
#include "rules/informes/estadisticas.h"
#include "shell/registro_ventanas.h"
#include "stats/pestana_acumulados.h"
#include "stats/pestana_documentos.h"
#include "stats/pestana_estadisticas.h"

#include <QBoxLayout>
#include <QList>
#include <QSet>
#include <QTabWidget>

namespace tpv {

namespace {

struct ClasePestana {
    QString pagina;
    QStringList ventanas;
    AnadePestana anade;
};

// A local static is built on first use, so the register exists whenever a registration reaches it.
QList<ClasePestana>& clases()
{
    static QList<ClasePestana> c;
    return c;
}

// Decomposing splits an accented letter into its base letter and a mark, and the marks are
// dropped: "&Estadísticas" becomes "estadisticas".
QString sin_marcas(QString s)
{
    s.remove(QLatin1Char('&'));
    QString r;
    for (const QChar c : s.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r.toLower();
}

void anade_estadisticas(FicheroMaestro& ventana, const QString& nombre, int pagina)
{
    const DescripcionEstadisticas* d = descripcion_estadisticas(nombre);
    if (!d)
        return;
    pon_pestana(ventana, pagina, new PestanaEstadisticas(ventana, *d));
}

void anade_acumulados(FicheroMaestro& ventana, const QString& nombre, int pagina)
{
    if (const DescripcionAcumulados* d = descripcion_acumulados(nombre))
        pon_pestana(ventana, pagina, new PestanaAcumulados(ventana, *d));
}

void anade_documentos(FicheroMaestro& ventana, const QString& nombre, int pagina)
{
    if (const DescripcionDocumentos* d = descripcion_documentos(nombre))
        pon_pestana(ventana, pagina, new PestanaDocumentos(ventana, *d));
}

}  // namespace

void pon_pestana(FicheroMaestro& ventana, int pagina, MarcoEstadisticas* pestana)
{
    ventana.anexa_pagina(pagina, pestana, pestana);
    // The page's filler gives way: the list takes the height.
    if (QWidget* hoja = ventana.tabFichero()->widget(pagina))
        if (auto* l = qobject_cast<QBoxLayout*>(hoja->layout()))
            for (int i = 0; i < l->count(); ++i)
                if (l->itemAt(i)->spacerItem())
                    l->setStretch(i, 0);
}

void registra_pestana(const QString& pagina, const QStringList& ventanas, AnadePestana anade)
{
    clases().append({pagina, ventanas, std::move(anade)});
}

int busca_pagina(const FicheroMaestro& ventana, const QString& pagina)
{
    const QTabWidget* t = ventana.tabFichero();
    if (!t)
        return -1;
    const QString buscada = sin_marcas(pagina);
    for (int i = 0; i < t->count(); ++i)
        if (sin_marcas(t->tabText(i)) == buscada)
            return i;
    return -1;
}

void anade_pestanas(FicheroMaestro& ventana, const QString& nombre)
{
    for (const ClasePestana& c : clases()) {
        if (!c.ventanas.contains(nombre, Qt::CaseInsensitive))
            continue;
        // A window without that page is skipped quietly: -1 adds no tab.
        const int p = busca_pagina(ventana, c.pagina);
        if (p >= 0)
            c.anade(ventana, nombre, p);
    }
}

void registra_pestanas_estadisticas()
{
    clases().clear();
    registra_pestana(QStringLiteral("&Estadísticas"), ventanas_con_estadisticas(), anade_estadisticas);
    registra_pestana(QStringLiteral("&Acumulados"), ventanas_con_acumulados(), anade_acumulados);
    registra_pestana(QStringLiteral("&Documentos"), ventanas_con_documentos(), anade_documentos);

    // The set names a window once even when it takes three kinds. Wrapping it once per kind would
    // run anade_pestanas several times and repeat its tabs.
    QSet<QString> nombres;
    for (const ClasePestana& c : clases())
        for (const QString& v : c.ventanas)
            nombres.insert(v);
    for (const QString& nombre : nombres) {
        const FabricaVentana fabrica = fabrica_ventana(nombre);
        if (!fabrica)
            continue;
        // The old factory is captured by value and called first, so the new one extends it; a
        // window of another class passes through without tabs.
        registra_ventana(nombre, [fabrica, nombre]() -> QWidget* {
            QWidget* w = fabrica();
            if (auto* f = qobject_cast<FicheroMaestro*>(w))
                anade_pestanas(*f, nombre);
            return w;
        });
    }
}

}  // namespace tpv

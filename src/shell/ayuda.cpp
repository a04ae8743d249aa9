/*
 * Finds, shows and searches help pages stored as HTML files under the resource folder :/ayuda/. A
 * page's path is built from its context number, and the viewer receives it as a qrc URL.
 * muestra_ayuda and busca_ayuda share the window held by ventana_ayuda, so each reuses what the
 * other opened. contexto_activo reads the number from a dynamic property of the window in front.
 */
#include "shell/ayuda.h"

#include "platform/ventana_raiz.h"
#include "base/variables.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tpv {

namespace {

const QString CarpetaAyuda = QStringLiteral(":/ayuda/");

// Context 12 gives ":/ayuda/12.html"; 0 or a negative number gives ":/ayuda/indice.html".
QString ruta_pagina(int contexto)
{
    return CarpetaAyuda + (contexto > 0 ? QString::number(contexto) : QStringLiteral("indice")) +
           QStringLiteral(".html");
}

QString texto_de(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString titulo_de(const QString& html)
{
    // The dot does not match a line break, so the title element must stand on one line; without a
    // match the result is empty.
    static const QRegularExpression re(QStringLiteral("<title>(.*)</title>"));
    return re.match(html).captured(1);
}

}  // namespace

bool existe_ayuda(int contexto)
{
    // Zero is ruled out first because ruta_pagina would turn it into the path of the index.
    return contexto > 0 && QFile::exists(ruta_pagina(contexto));
}

frmAyuda::frmAyuda(QWidget* padre) : QDialog(padre, Qt::Window)
{
    setObjectName(QStringLiteral("frmAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de ") + TituloAplicacion);
    auto* raiz = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Buscar:"), this));
    busqueda_ = new QLineEdit(this);
    busqueda_->setObjectName(QStringLiteral("texBuscar"));
    fila->addWidget(busqueda_);
    raiz->addLayout(fila);
    auto* cuerpo = new QHBoxLayout;
    resultados_ = new QListWidget(this);
    resultados_->setObjectName(QStringLiteral("lvResultados"));
    resultados_->setMaximumWidth(220);
    resultados_->hide();
    cuerpo->addWidget(resultados_);
    visor_ = new QTextBrowser(this);
    visor_->setObjectName(QStringLiteral("visor"));
    visor_->setSearchPaths({CarpetaAyuda});
    visor_->setOpenExternalLinks(false);
    cuerpo->addWidget(visor_, 1);
    raiz->addLayout(cuerpo, 1);
    connect(busqueda_, &QLineEdit::textChanged, this, &frmAyuda::busca);
    connect(resultados_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* it) {
        // The current item can be null, as when busca clears the list. Otherwise its data, such as
        // ":/ayuda/12.html", becomes "qrc:/ayuda/12.html".
        if (it)
            visor_->setSource(QUrl(QStringLiteral("qrc") + it->data(Qt::UserRole).toString()));
    });
    resize(640, 480);
}

void frmAyuda::muestra_contexto(int contexto)
{
    const QString ruta = existe_ayuda(contexto) ? ruta_pagina(contexto) : ruta_pagina(0);
    resultados_->hide();
    visor_->setSource(QUrl(QStringLiteral("qrc") + ruta));
}

void frmAyuda::muestra_busqueda()
{
    resultados_->show();
    // Called directly because textChanged does not fire when the box still holds its earlier text.
    busca(busqueda_->text());
    busqueda_->setFocus();
}

void frmAyuda::busca(const QString& texto)
{
    resultados_->show();
    resultados_->clear();
    QDirIterator it(CarpetaAyuda, {QStringLiteral("*.html")});
    QStringList rutas;
    while (it.hasNext())
        rutas << it.next();
    // QDirIterator promises no order. The sort goes by text, so 10.html comes before 2.html.
    rutas.sort();
    for (const QString& r : rutas) {
        const QString html = texto_de(r);
        QString llano = html;
        // Tags go first so that a search does not match markup; the words of the title stay
        // searchable. A blank search text keeps every page.
        llano.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        if (!texto.trimmed().isEmpty() && !llano.contains(texto.trimmed(), Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(titulo_de(html), resultados_);
        item->setData(Qt::UserRole, r);
    }
}

QString frmAyuda::pagina_actual() const
{
    return visor_->documentTitle();
}

int contexto_activo()
{
    // A modal dialog is asked before the main window's active child. A window without the property
    // yields 0, which leads to the contents page.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal->property("HelpContextID").toInt();
    auto* principal = qobject_cast<QMainWindow*>(ventana_raiz());
    if (!principal)
        return 0;
    if (auto* area = qobject_cast<QMdiArea*>(principal->centralWidget()))
        if (QMdiSubWindow* s = area->activeSubWindow(); s && s->widget())
            return s->widget()->property("HelpContextID").toInt();
    return 0;
}

namespace {
frmAyuda* ventana_ayuda()
{
    // QPointer turns null when the window is destroyed, for instance along with its parent, and
    // the next call then builds a new one.
    static QPointer<frmAyuda> v;
    if (!v)
        v = new frmAyuda(ventana_raiz());
    return v;
}
}  // namespace

void muestra_ayuda(int contexto)
{
    frmAyuda* v = ventana_ayuda();
    v->muestra_contexto(contexto);
    v->show();
    v->raise();
}

void busca_ayuda()
{
    frmAyuda* v = ventana_ayuda();
    v->muestra_busqueda();
    v->show();
    v->raise();
}

}  // namespace tpv

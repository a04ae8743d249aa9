/*
 * Brings the program up: a timed splash dialog, Qt's Spanish texts, the shared settings reached
 * through vp() and the main window's first appearance. carga_ventana_principal calls
 * inicializa_programa before anything else, so the settings and number format are in place when
 * the menus are hidden and the background is loaded. The splash and the translations keep no state
 * in common with that sequence.
 */
#include "shell/inicio.h"

#include "platform/ventana_raiz.h"
#include "base/ajustes.h"
#include "base/formato_numerico.h"
#include "platform/impresoras.h"
#include "base/variables.h"
#include "shell/ventana_principal.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace tpv {

QString texto_version()
{
    return QStringLiteral("Versión %1.%2.%3").arg(TPV_VERSION_MAJOR).arg(TPV_VERSION_MINOR).arg(TPV_VERSION_PATCH);
}

bool carga_traducciones()
{
    auto* app = QCoreApplication::instance();
    // The application object must exist first: it becomes the parent of the translators and so
    // keeps them alive after this call, as Qt holds only a pointer to an installed one.
    if (!app)
        return false;
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale espanol(QLocale::Spanish, QLocale::Spain);
    bool alguna = false;
    for (const char* modulo : {"qtbase"}) {
        auto* t = new QTranslator(app);
        // Qt tries the full locale name first and then shorter ones, so a file for qtbase_es
        // serves when there is none for qtbase_es_ES.
        if (t->load(espanol, QString::fromLatin1(modulo), QStringLiteral("_"), carpeta)) {
            QCoreApplication::installTranslator(t);
            alguna = true;
        } else {
            delete t;
        }
    }
    return alguna;
}

frmInicio::frmInicio(QWidget* padre) : QDialog(padre, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmInicio"));
    setWindowTitle(TituloAplicacion);
    setStyleSheet(QStringLiteral("frmInicio, QDialog { background: #f9fada; border: 2px solid #2a6f97; }"));
    auto* fila = new QHBoxLayout(this);
    auto* foto = new QLabel(this);
    foto->setPixmap(QPixmap(QStringLiteral(":/tpv.png")).scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    foto->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    foto->setContentsMargins(8, 8, 24, 8);
    fila->addWidget(foto);
    auto* col = new QVBoxLayout;
    // Adds one line to the text column and names it, so that findChild can reach it later as
    // version() does with lblVersion.
    auto etiqueta = [&](const QString& t, int puntos, bool negrita, const char* nombre) {
        auto* l = new QLabel(t, this);
        l->setObjectName(QString::fromLatin1(nombre));
        QFont f = l->font();
        f.setPointSize(puntos);
        f.setBold(negrita);
        l->setFont(f);
        col->addWidget(l);
        return l;
    };
    etiqueta(QStringLiteral("Sistema profesional"), 12, false, "lblLinea1");
    etiqueta(QStringLiteral("para la gestión de un"), 12, false, "lblLinea2");
    etiqueta(QStringLiteral("terminal punto de venta"), 12, false, "lblLinea3");
    auto* tpv = etiqueta(QStringLiteral("TPV"), 36, true, "lblTPV");
    tpv->setStyleSheet(QStringLiteral("color: #2a6f97;"));
    etiqueta(QStringLiteral("software de gestión"), 10, false, "lblLinea4");
    col->addStretch();
    etiqueta(texto_version(), 9, false, "lblVersion");
    fila->addLayout(col);
    fila->addStretch();
    // The size hint is read once every label is in place, and 420 by 260 is only the minimum: a
    // hint of 450 by 240 gives a window of 450 by 260.
    setFixedSize(sizeHint().expandedTo(QSize(420, 260)));
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        // The screen's own origin is added because it need not be 0,0; on a screen 1920 wide at x
        // 0, a window 420 wide goes to x 750.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    temporizador_ = new QTimer(this);
    temporizador_->setSingleShot(true);
    connect(temporizador_, &QTimer::timeout, this, &QDialog::accept);
    temporizador_->start(5000);
}

QString frmInicio::version() const
{
    // The name must match the one given in the constructor, since the label found is used without
    // a check.
    return findChild<QLabel*>(QStringLiteral("lblVersion"))->text();
}

void frmInicio::mousePressEvent(QMouseEvent*)
{
    // Stopped first so that the timeout cannot call accept() again after the click has closed the
    // dialog.
    temporizador_->stop();
    accept();
}

// Events are not passed on to QDialog, so Esc does not reject the splash: its text is a control
// character, which isPrint() refuses. A space does count as printable and closes it.
void frmInicio::keyPressEvent(QKeyEvent* e)
{
    // Only a key that types a character closes it; function and arrow keys do not.
    if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
        temporizador_->stop();
        accept();
    }
}

void inicializa_programa(frmTPV* principal)
{
    auto& v = vp();
    pon_ventana_raiz(principal);
    v.CarpetaDatos = QDir::currentPath();
    v.RelacionMonedas = 166.386f;
    v.DecimalesTotal = 2;
    v.PedirEmpresa = true;
    v.TicketsAbiertos = false;
    const QString modo = lee_ajuste(ajuste::ModoB);
    // An empty setting counts as "Si", so the mode is on until the setting holds some other text.
    v.ModoBActivo = modo == QLatin1String("Si") || modo.isEmpty();
    // The program keeps its own separators; the user's system settings are left alone.
    if (ajuste_si(ajuste::NoConfiguracionRegional))
        usa_formato_sistema();
    else
        usa_formato_programa();
    menus_serie_b();
    v.MonedaDual = true;
    v.DecimalesPesetas = 0;
    v.DecimalesEuros = 2;
    v.DecimalesCantidades = 2;
    v.DecimalesDescuento = 2;
    v.FuentesImpresora = fuentes_impresora();
    // The list is left with at least one entry, an empty name, even when no printer font is found.
    if (v.FuentesImpresora.isEmpty())
        v.FuentesImpresora = QStringList{QString()};
}

void carga_ventana_principal(frmTPV* principal, QSize pantalla)
{
    inicializa_programa(principal);
    oculta_menus();
    // Lets the window show itself without the menus before the picture is read from disk.
    QCoreApplication::processEvents();
    // Both sides must be over the limit: 1024 by 768 gets the picture, 800 by 600 does not.
    if (pantalla.height() > 600 && pantalla.width() > 800) {
        const QString fondo = QDir::current().filePath(QStringLiteral("fondo1024.jpg"));
        QImage img;
        // A missing or unreadable picture is passed over silently and the window keeps the
        // background it has.
        if (QFile::exists(fondo) && img.load(fondo)) {
            principal->pon_fondo(img);
        }
        QCoreApplication::processEvents();
    }
}

}  // namespace tpv

/*
 * Builds the shell's small windows and the actions around them. The wait window and its hourglass
 * live in one shared state, which muestra_mensaje fills and oculta_mensaje empties; con_mensaje
 * pairs the two around a command, also when it throws. The serie B dialog passes through guarda on
 * closing, which writes the setting, updates the live flag and then calls the hook left by
 * registra_menus_serie_b. The printout grabs the main window and sends the image to a printer
 * surface.
 */
#include "shell/auxiliares.h"

#include "platform/ventana_raiz.h"
#include "base/ajustes.h"
#include "platform/ancho_titulo.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/host_dispositivos.h"
#include "platform/impresoras.h"
#include "platform/sistema.h"
#include "base/variables.h"
#include "shell/carpetas.h"
#include "shell/formularios.h"
#include "shell/registro_ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace tpv {

namespace {

// Centres a top-level window on its screen.
void centra_en_pantalla(QWidget* w)
{
    // A widget without a screen falls back to the primary one; with no screen at all the window
    // stays where it is.
    QScreen* pantalla = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect p = pantalla->geometry();
    // The frame's size counts the title bar and borders. A frame 400 wide on a screen 1920 wide
    // lands 760 from the screen's left edge; adding p.x() keeps it on the right monitor when there
    // are several.
    const QSize t = w->frameGeometry().size();
    w->move(p.x() + (p.width() - t.width()) / 2, p.y() + (p.height() - t.height()) / 2);
}

// One wait window for the whole program. The QPointer turns null when the window is deleted, so a
// stale pointer is never read. The cursor flag is kept apart because the hourglass belongs to the
// application, not to the window.
struct EstadoMensaje {
    QPointer<frmMensaje> ventana;
    bool cursor = false;  // whether muestra_mensaje pushed the hourglass
};
EstadoMensaje& estado_mensaje()
{
    static EstadoMensaje e;
    return e;
}

// Holds the menu callback, empty until one is registered; guarda tests it before calling.
std::function<void()>& gancho_serie_b()
{
    static std::function<void()> g;
    return g;
}

QIcon icono_programa()
{
    QIcon i(QStringLiteral(":/tpv.png"));
    // A QIcon made from a file that cannot be found gives no sizes, and the application's icon is
    // used instead.
    return i.availableSizes().isEmpty() ? QApplication::windowIcon() : i;
}

}  // namespace

// ---- Wait window ----------------------------------------------------------------------------

frmMensaje::frmMensaje(QWidget* padre)
    : QWidget(padre, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMensaje"));
    setWindowTitle(TituloAplicacion);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);

    auto* icono = new QLabel(this);
    icono->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Espere un momento por favor ..."), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    auto* textos = new QVBoxLayout;
    textos->addWidget(Label1);
    textos->addWidget(Label2);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(16, 16, 24, 16);
    fila->setSpacing(16);
    fila->addWidget(icono, 0, Qt::AlignTop);
    fila->addLayout(textos);
    // Ties the window to the layout's size hint, so it grows or shrinks with the message and the
    // user cannot resize it.
    fila->setSizeConstraint(QLayout::SetFixedSize);
}

void muestra_mensaje(const QString& texto)
{
    EstadoMensaje& e = estado_mensaje();
    // Override cursors form a stack. Pushing just once, however often the message changes, lets
    // the single restore in oculta_mensaje bring the old pointer back.
    if (!e.cursor) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        e.cursor = true;
    }
    // Has no parent, so nothing else deletes it: oculta_mensaje does.
    if (!e.ventana)
        e.ventana = new frmMensaje;
    e.ventana->Label1->setText(texto);
    e.ventana->adjustSize();
    // A window of its own, but kept above the main window by the window manager: a click on the
    // main window while the work runs (the click itself goes nowhere) must not hide it.
    if (QMainWindow* principal = ventana_raiz(); principal && principal->windowHandle()) {
        // Forces the native window into existence; before that windowHandle() may be null and the
        // next line would fail.
        e.ventana->winId();
        e.ventana->windowHandle()->setTransientParent(principal->windowHandle());
    }
    e.ventana->show();
    // Comes after show so that the frame's size can be known when centring.
    centra_en_pantalla(e.ventana);
    e.ventana->raise();
    // Paints now instead of queueing a paint event, because the caller's work may keep the event
    // loop from running.
    e.ventana->repaint();
    dialogos().espera_mostrada(texto);
    // Lets the window system's pending events through, while clicks and keys stay queued until
    // normal processing resumes.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void oculta_mensaje()
{
    EstadoMensaje& e = estado_mensaje();
    if (e.cursor) {
        QGuiApplication::restoreOverrideCursor();
        e.cursor = false;
    }
    // Without a window nothing is deleted or announced, so a second call is harmless; con_mensaje
    // relies on this.
    if (e.ventana) {
        e.ventana->close();
        // close() merely hides the window here. Deleting it clears the QPointer, and the next
        // muestra_mensaje builds a new one.
        delete e.ventana;
        dialogos().espera_cerrada();
    }
}

frmMensaje* ventana_mensaje()
{
    return estado_mensaje().ventana;
}

bool con_mensaje(const QString& texto, const std::function<void()>& cuerpo)
{
    muestra_mensaje(texto);
    const bool hecho = ejecuta_comando([&] {
        try {
            cuerpo();
        } catch (...) {
            // Hides the window and hourglass before the exception reaches ejecuta_comando;
            // otherwise the error box would open beneath them. The rethrow keeps the failure
            // visible to it, and the later call to oculta_mensaje then finds nothing to do.
            oculta_mensaje();
            throw;
        }
    });
    oculta_mensaje();
    return hecho;
}

// ---- About window ---------------------------------------------------------------------------

frmAcerca::frmAcerca(QWidget* padre)
    : QDialog(padre ? padre : ventana_raiz(),
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                  Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmAcerca"));
    setWindowTitle(QStringLiteral("Acerca de ") + TituloAplicacion);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(icono_programa().pixmap(48, 48));

    lblVersion = new QLabel(QStringLiteral("Versión %1.%2.%3")
                                .arg(TPV_VERSION_MAJOR)
                                .arg(TPV_VERSION_MINOR)
                                .arg(TPV_VERSION_PATCH),
                            this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    // The bare name of the program's own file, or nothing when it is no longer where it ran from.
    lblTitle = new QLabel(existe_fichero(QCoreApplication::applicationFilePath()), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont grande = lblTitle->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    grande.setBold(true);
    lblTitle->setFont(grande);

    lblDescription =
        new QLabel(QStringLiteral("Sistema Profesional para gestión de un terminal punto de venta."), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);

    lblDisclaimer = new QLabel(QStringList{QStringLiteral("Programas para Comercio Minorista, S.L."),
                                           QStringLiteral("Calle del Comercio, 12 - 28000 Madrid"),
                                           QStringLiteral("Teléfono: 910 000 000"),
                                           QStringLiteral("Correo: soporte@programas-comercio.example"),
                                           QStringLiteral("Web: www.programas-comercio.example"),
                                           QStringLiteral("Atención de lunes a viernes, de 9 a 18 horas.")}
                                   .join(QLatin1Char('\n')),
                               this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));

    // Used in the layout alone, so it has no member; the dialog owns it as its parent.
    auto* Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setLineWidth(1);

    cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    // Enter presses it as the default button; Escape closes the dialog the same way.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // Inner layouts start without a parent and pass to the dialog's layout when added to it.
    auto* textos = new QVBoxLayout;
    textos->addWidget(lblTitle);
    textos->addWidget(lblVersion);
    textos->addSpacing(8);
    textos->addWidget(lblDescription);
    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(picIcon, 0, Qt::AlignTop);
    cabecera->addSpacing(12);
    cabecera->addLayout(textos, 1);

    auto* pie = new QHBoxLayout;
    pie->addWidget(lblDisclaimer, 1);
    pie->addWidget(cmdOK, 0, Qt::AlignBottom);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->addLayout(cabecera);
    disposicion->addSpacing(8);
    disposicion->addWidget(Line1);
    disposicion->addSpacing(8);
    disposicion->addLayout(pie);
    disposicion->setSizeConstraint(QLayout::SetFixedSize);
}

void frmAcerca::showEvent(QShowEvent* e)
{
    // The base class runs first, as it may place the dialog itself; centring afterwards has the
    // last word.
    QDialog::showEvent(e);
    centra_en_pantalla(this);
}

// ---- Serie B switch -------------------------------------------------------------------------

frmModoB::frmModoB(QWidget* padre)
    : QDialog(padre ? padre : ventana_raiz(),
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                  Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmModoB"));
    setWindowTitle(QStringLiteral("Documentos serie B"));

    chkModoB = new QCheckBox(QStringLiteral("Activar Documentos serie &B"), this);
    chkModoB->setObjectName(QStringLiteral("chkModoB"));
    // Anything other than exactly "Si" leaves the box unchecked.
    chkModoB->setChecked(lee_ajuste(ajuste::ModoB) == QLatin1String("Si"));

    btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setToolTip(QStringLiteral("Aceptar los valores marcados y abandona esta ventana"));
    btnAceptar->setDefault(true);
    connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->addWidget(chkModoB);
    disposicion->addSpacing(8);
    disposicion->addWidget(btnAceptar, 0, Qt::AlignRight);
    disposicion->setSizeConstraint(QLayout::SetFixedSize);
    // Sized by the box and the button alone, the window manager's bar showed "Docum… serie B".
    a_lo_ancho_del_titulo(*this);
}

void frmModoB::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    centra_formulario(this);
}

void frmModoB::guarda()
{
    // Closing runs guarda through done, and muestra_modo_b calls it again; this test makes the
    // second call do nothing.
    if (guardado_)
        return;
    // Set before the work, so a hook that leads back here cannot store or apply twice.
    guardado_ = true;
    const bool activo = chkModoB->isChecked();
    escribe_ajuste(ajuste::ModoB, activo ? QStringLiteral("Si") : QStringLiteral("No"));
    // Must precede the hook, which receives no argument and has to read the new state from here.
    vp().ModoBActivo = activo;
    if (gancho_serie_b())
        gancho_serie_b()();
}

void frmModoB::done(int r)
{
    // Accepting and rejecting both arrive here, so the title bar's close button and Escape store
    // the box too. Storing goes first, so the setting is in place before the dialog reports that
    // it finished.
    guarda();
    QDialog::done(r);
}

void muestra_modo_b()
{
    // Lives on the stack, so its check box can still be read after the dialog service returns.
    frmModoB dialogo;
    dialogos().ejecuta(dialogo);
    // However the dialog ended (a window destroyed without being closed included).
    dialogo.guarda();
}

void registra_menus_serie_b(std::function<void()> aplica)
{
    // Replaces any earlier callback; an empty function switches the hook off.
    gancho_serie_b() = std::move(aplica);
}

// ---- Screen printout ------------------------------------------------------------------------

void imprime_pantalla()
{
    ejecuta_comando([] {
        QMainWindow* principal = ventana_raiz();
        // With no main window nothing is printed and no error is raised.
        if (!principal)
            return;
        HostDispositivos& host = host_dispositivos();
        // The image stays in the device host after this function ends. grab() renders the widget
        // itself, without the title bar.
        host.picVentana = principal->grab().toImage();
        // Its size on the screen, in centimetres.
        const double ancho = principal->width() / double(principal->logicalDpiX()) * 2.54;
        // Pixels divided by dots per inch give inches, and 2.54 turns them into centimetres: 480
        // pixels at 96 dpi are 5 inches, or 12.7 cm. The widget's size is used, not the image's,
        // which can hold more pixels on a scaled display.
        const double alto = principal->height() / double(principal->logicalDpiY()) * 2.54;
        auto superficie = nueva_superficie();
        superficie->imagen(0, 0, host.picVentana, ancho, alto);
        superficie->fin();
    });
}

void registra_ventanas_auxiliares()
{
    // Registers factories, not windows. The main window is looked up as parent when a factory
    // runs, so it need not exist yet at registration.
    registra_ventana(QStringLiteral("frmAcerca"), [] { return new frmAcerca; });
    registra_ventana(QStringLiteral("frmModoB"), [] { return new frmModoB; });
    registra_ventana(QStringLiteral("frmCarpetas"), [] { return new frmCarpetas(ventana_raiz()); });
}

}  // namespace tpv

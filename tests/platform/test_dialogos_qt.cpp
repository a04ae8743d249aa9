// The dialog service on Qt's boxes: every box it shows is wide enough for its whole title under a
// window manager's bar (the title in bold beside an icon and three buttons), however short its
// text. Each box is looked at from a timer while it waits for the operator, then dismissed.

#include "platform/dialogos_qt.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace tpv;

namespace {

struct CajaVista {
    QString titulo;
    int ancho = 0;
    int alto = 0;
    bool vista = false;
};

// Runs `muestra`, which waits on a box; notes the box's title and size and dismisses it.
CajaVista mira_caja(const std::function<void()>& muestra)
{
    CajaVista r;
    QTimer::singleShot(0, [&r] {
        auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!caja)
            return;
        r.vista = true;
        r.titulo = caja->windowTitle();
        r.ancho = caja->frameGeometry().width();
        r.alto = caja->frameGeometry().height();
        caja->reject();
    });
    muestra();
    return r;
}

// What a window manager's bar takes for `titulo`, measured apart from the service: the text in
// the application's font made bold, an icon and three buttons no narrower than Qt's own bar is
// high.
int ancho_barra_gestor(const QString& titulo)
{
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    return QFontMetrics(negrita).horizontalAdvance(titulo) +
           4 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

TEST(QtDialogService, EveryKindOfBoxIsAsWideAsItsWholeTitle)
{
    DialogosQt servicio;
    const QString largo = QStringLiteral("Emisión de Recibos para Banco según norma 19 - Facturación General");
    const struct {
        const char* caso;
        std::function<void()> muestra;
    } casos[] = {
        {"message", [&] { servicio.mensaje(QStringLiteral("Proceso terminado."), largo, Icono::Informacion,
                                           Botones::Aceptar); }},
        {"question", [&] { servicio.mensaje(QStringLiteral("¿Finalizar el ticket?"), largo, Icono::Pregunta,
                                            Botones::SiNo); }},
        {"three answers", [&] { servicio.mensaje(QStringLiteral("¿Guardar?"), largo, Icono::Exclamacion,
                                                 Botones::SiNoCancelar); }},
        {"input", [&] { servicio.entrada(QStringLiteral("Caja:"), largo, QStringLiteral("1"), false); }},
        {"password", [&] { servicio.entrada(QStringLiteral("Contraseña:"), largo, QString(), true); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const CajaVista caja = mira_caja(c.muestra);
        ASSERT_TRUE(caja.vista);
        EXPECT_EQ(caja.titulo, largo);
        EXPECT_GE(caja.ancho, ancho_barra_gestor(largo));
        EXPECT_LE(caja.ancho, QApplication::primaryScreen()->availableGeometry().width());
    }
}

TEST(QtDialogService, AShortTitleLeavesTheBoxAsItsTextMakesIt)
{
    // The strut takes no height, and a title narrower than the text widens nothing: the box is
    // the size of the same box Qt makes with no strut.
    const QString texto = QStringLiteral("La generación del fichero fue completada correctamente.");
    const QString titulo = QStringLiteral("TPV");
    QMessageBox propia;
    propia.setWindowTitle(titulo);
    propia.setText(texto);
    propia.setIcon(QMessageBox::Information);
    propia.addButton(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    propia.show();
    QCoreApplication::processEvents();
    const QSize qt = propia.frameGeometry().size();
    propia.hide();

    DialogosQt servicio;
    const CajaVista caja = mira_caja([&] { servicio.mensaje(texto, titulo, Icono::Informacion, Botones::Aceptar); });
    ASSERT_TRUE(caja.vista);
    EXPECT_EQ(QSize(caja.ancho, caja.alto), qt);
}

}  // namespace

// The folder chooser and elige_carpeta.
#include "base/variables.h"
#include "shell/carpetas.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Drives the folder chooser both directly and through elige_carpeta, on real directories. SetUp
// builds copias/2024 inside a temporary folder for each test; the tests put a path in the dialog's
// carpeta, bring it up with prepara or show, press buttons or keys, and read Resultado and
// Eleccion back. The elige_carpeta tests do not own the dialog, so they register a handler with
// en_modal before the call. guion also records the messages shown, which lets a test demand
// silence or exactly one notice.
class Carpetas : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir d(carpeta.ruta());
        // mkpath creates missing parents as well, so one call makes both copias and copias/2024.
        d.mkpath(QStringLiteral("copias/2024"));
        copias = carpeta.fichero(QStringLiteral("copias"));
        anyo = carpeta.fichero(QStringLiteral("copias/2024"));
    }
    CarpetaTemporal carpeta;
    GuionInstalado guion;
    QString copias, anyo;
};

TEST_F(Carpetas, WindowTextsAndButtons)
{
    frmCarpetas d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Seleccionar Carpeta"));
    EXPECT_NE(d.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(d.findChild<QLabel*>()->text(), QStringLiteral("Seleccione una carpeta:"));
    EXPECT_EQ(d.btnAceptar()->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(d.btnAceptar()->toolTip(), QStringLiteral("Selecciona la carpeta resaltada de la lista"));
    EXPECT_TRUE(d.btnAceptar()->isDefault());
    EXPECT_EQ(d.btnCancelar()->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(d.btnCancelar()->toolTip(), QStringLiteral("Abandona esta ventana sin seleccionar ninguna carpeta"));
    EXPECT_TRUE(d.carpeta.isEmpty());
    EXPECT_TRUE(d.Resultado.isEmpty());
    EXPECT_FALSE(d.Eleccion);
}

TEST_F(Carpetas, OpensOnItsFolderAndAceptarAnswersTheHighlightedOne)
{
    frmCarpetas d;
    d.carpeta = copias;
    d.prepara();
    EXPECT_EQ(d.carpeta_resaltada(), copias);

    ASSERT_TRUE(d.muestra_carpeta(anyo));
    // A missing folder is refused with false, and the highlight must stay on anyo rather than be
    // lost.
    EXPECT_FALSE(d.muestra_carpeta(carpeta.fichero(QStringLiteral("no_existe"))));
    EXPECT_EQ(d.carpeta_resaltada(), anyo);
    d.btnAceptar()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.Eleccion);
    EXPECT_EQ(d.Resultado, anyo);
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(Carpetas, EmptyOrMissingFolderOpensOnHome)
{
    {
        frmCarpetas d;
        d.prepara();
        EXPECT_EQ(d.carpeta_resaltada(), QDir::homePath());
        EXPECT_TRUE(guion->mostrados.isEmpty());
    }
    frmCarpetas d;
    // A folder that is named but not found also falls back to the home folder, but with one
    // message quoting the path; the empty folder above falls back in silence.
    d.carpeta = QStringLiteral("C:\\Copias");
    d.prepara();
    EXPECT_EQ(d.carpeta_resaltada(), QDir::homePath());
    ASSERT_EQ(guion->textos().size(), 1);
    EXPECT_TRUE(guion->textos()[0].contains(QStringLiteral("C:\\Copias")));
}

TEST_F(Carpetas, HiddenFoldersShowOnlyWhenTheFolderLiesInOne)
{
    // The leading dot hides the parent folder on Unix-like systems, while datos itself has an
    // ordinary name.
    QDir(carpeta.ruta()).mkpath(QStringLiteral(".oculta/datos"));
    frmCarpetas d;
    d.carpeta = carpeta.fichero(QStringLiteral(".oculta/datos"));
    d.prepara();
    EXPECT_EQ(d.carpeta_resaltada(), d.carpeta);
}

TEST_F(Carpetas, CancelarEscAndEnter)
{
    struct Caso {
        const char* como;
        bool eleccion;
    } casos[] = {{"cancelar", false}, {"esc", false}, {"intro", true}};
    for (const Caso& c : casos) {
        frmCarpetas d;
        d.carpeta = copias;
        // prepara is not called here. The intro case still expects copias as its result, so
        // showing the dialog has to place it on carpeta.
        d.show();
        const QString como = QString::fromUtf8(c.como);
        if (como == QLatin1String("cancelar")) {
            d.btnCancelar()->click();
        } else {
            // The key goes straight to the dialog, so the outcome does not depend on which child
            // has the focus.
            QKeyEvent tecla(QEvent::KeyPress, como == QLatin1String("esc") ? Qt::Key_Escape : Qt::Key_Return,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(&d, &tecla);
        }
        EXPECT_FALSE(d.isVisible()) << c.como;
        EXPECT_EQ(d.Eleccion, c.eleccion) << c.como;
        EXPECT_EQ(d.Resultado, c.eleccion ? copias : QString()) << c.como;
    }
}

TEST_F(Carpetas, EligeCarpetaFillsTheFieldWithTheChosenFolder)
{
    QLineEdit campo;
    campo.setText(copias);
    QString abierta;
    // The handler must be in place before elige_carpeta opens its dialog. It plays the user, and
    // what it returns stands for the dialog's result.
    guion->en_modal([&](QDialog& dlg) {
        auto& d = dynamic_cast<frmCarpetas&>(dlg);
        abierta = d.carpeta_resaltada();
        d.muestra_carpeta(anyo);
        d.btnAceptar()->click();
        return d.result();
    });
    // Moves the current directory away first, so the last check proves that elige_carpeta set it
    // to the data folder.
    QDir::setCurrent(QDir::tempPath());
    elige_carpeta(&campo);
    EXPECT_EQ(abierta, copias);
    EXPECT_EQ(campo.text(), anyo);
    EXPECT_EQ(QDir::currentPath(), QDir(vp().CarpetaDatos).absolutePath());
}

TEST_F(Carpetas, EligeCarpetaCancelledLeavesTheFieldAndReturnsToTheDataFolder)
{
    QLineEdit campo;
    campo.setText(copias);
    // Case 0 presses Cancelar and case 1 presses nothing. Both move the highlight to anyo first,
    // so a field still holding copias shows that a mere highlight is not taken as a choice.
    for (int caso = 0; caso < 2; ++caso) {
        guion->en_modal([&](QDialog& dlg) {
            auto& d = dynamic_cast<frmCarpetas&>(dlg);
            d.muestra_carpeta(anyo);
            if (caso == 0)
                d.btnCancelar()->click();
            // caso 1: closed by its close box, without an answer
            return int(QDialog::Rejected);
        });
        QDir::setCurrent(QDir::tempPath());
        elige_carpeta(&campo);
        EXPECT_EQ(campo.text(), copias) << caso;
        EXPECT_EQ(QDir::currentPath(), QDir(vp().CarpetaDatos).absolutePath()) << caso;
    }
}

}  // namespace

// Qt's own texts in Spanish: what a person sees in a file dialog or a standard button.
#include "shell/inicio.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace tpv {
namespace {

TEST(Traducciones, QtDialogsSpeakSpanish)
{
    ASSERT_TRUE(carga_traducciones()) << "Qt's Spanish translations (qt6-translations-l10n) are missing";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Abrir"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("&Nombre de fichero:"));
    // The other tests see Qt's texts as they were.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Open"));
}

}  // namespace
}  // namespace tpv

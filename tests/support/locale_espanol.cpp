#include "support/locale_espanol.h"

#include <QProcess>
#include <QStringList>

#include <clocale>
#include <cstring>

#include <gtest/gtest.h>

namespace tpv::prueba {

namespace {

constexpr const char* Nombre = "es_ES.UTF-8";

bool pon()
{
    if (!std::setlocale(LC_ALL, Nombre))
        return false;
    const std::lconv* l = std::localeconv();
    return l && std::strcmp(l->decimal_point, ",") == 0;
}

}  // namespace

LocaleEspanol::LocaleEspanol()
{
    const char* antes = std::setlocale(LC_ALL, nullptr);
    anterior_ = antes ? antes : "C";
    puesto_ = pon();
    if (!puesto_) {
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("es_ES"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                           QString::fromLatin1(Nombre)});
        puesto_ = pon();
    }
    if (!puesto_)
        ADD_FAILURE() << "the locale " << Nombre
                      << " cannot be set; build it with: localedef -i es_ES -f UTF-8 " << Nombre;
}

LocaleEspanol::~LocaleEspanol()
{
    std::setlocale(LC_ALL, anterior_.c_str());
}

}  // namespace tpv::prueba

#include "support/locale_espanol.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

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

// The C library reads LOCPATH at each setlocale call and searches it before its own folder, so
// the build's locale is found only while the variable names it; what the variable held before
// is put back at once.
bool pon_desde(const char* carpeta)
{
    const char* antes = std::getenv("LOCPATH");
    const std::optional<std::string> guardado = antes ? std::optional<std::string>(antes) : std::nullopt;
    ::setenv("LOCPATH", carpeta, 1);
    const bool puesto = pon();
    if (guardado)
        ::setenv("LOCPATH", guardado->c_str(), 1);
    else
        ::unsetenv("LOCPATH");
    return puesto;
}

}  // namespace

LocaleEspanol::LocaleEspanol()
{
    const char* antes = std::setlocale(LC_ALL, nullptr);
    anterior_ = antes ? antes : "C";
    puesto_ = pon_desde(TPV_LOCALES_PRUEBA) || pon();
    if (!puesto_)
        ADD_FAILURE() << "the locale " << Nombre << " cannot be set: the build makes it in " << TPV_LOCALES_PRUEBA
                      << " with localedef (package \"locales\")";
}

LocaleEspanol::~LocaleEspanol()
{
    std::setlocale(LC_ALL, anterior_.c_str());
}

}  // namespace tpv::prueba

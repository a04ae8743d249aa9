#pragma once
// The C library's locale set to Spain's while the object lives, as Qt leaves it on a Spanish
// desktop (QCoreApplication calls setlocale(LC_ALL, "")): printf writes "19301,00" there. The
// locale is built with localedef when the machine lacks it (as root, with the "locales" package),
// and the one before is put back at the end. A test that cannot have it fails, naming why.

#include <string>

namespace tpv::prueba {

class LocaleEspanol {
public:
    LocaleEspanol();
    ~LocaleEspanol();
    LocaleEspanol(const LocaleEspanol&) = delete;
    LocaleEspanol& operator=(const LocaleEspanol&) = delete;

    // The locale is in force and its decimal mark is the comma.
    bool puesto() const { return puesto_; }

private:
    std::string anterior_;
    bool puesto_ = false;
};

}  // namespace tpv::prueba

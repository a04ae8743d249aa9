#pragma once
// The C library's locale set to Spain's while the object lives, as Qt leaves it on a Spanish
// desktop (QCoreApplication calls setlocale(LC_ALL, "")): printf writes "19301,00" there. The build
// makes the locale in a folder of its own (tests/CMakeLists.txt, before any test runs), so no test
// needs the machine's locale archive nor what another test did first; the machine's own es_ES is
// the fallback. The locale before is put back at the end. A test that cannot have it fails, naming
// why.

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

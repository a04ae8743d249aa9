#pragma once
// Opening a company: its password, the structure upgrade, its options into the global
// variables and the main window's caption.
//
// The password is checked before anything is written to the file. A refused company changes
// nothing: the company open before stays open, with its options and the caption as they were.
// Only an accepted company has its shared connection closed, its file upgraded and then its
// options read, so an older file never leaves the previous company's decimals or currency in
// place.
//
// Every procedure here works on a private connection of its own to the company file and leaves
// the shared connection "BaseDatos" alone, but for the opening, which closes it (the next window
// to load opens it on the new company).

#include <QString>
#include <QVariant>

namespace tpv {

// What the opening reads of a company record before its password is answered.
struct RegistroEmpresa {
    QVariant codigo;
    QVariant nombre;
    QString contrasena;  // as stored: "" none, a verifier, or a password stored as typed
};

// The first row of "Datos Empresa" of the company file at `ruta`. Throws ErrorTPV when the file
// cannot be opened, the table is missing or has no row. A file without the field "Contraseña"
// (older than the password) has no password.
RegistroEmpresa lee_registro_empresa(const QString& ruta);

// "Tavorino TPV. Empresa: " + code + " - " + name.
QString titulo_empresa(const QVariant& codigo, const QVariant& nombre);
// "Tavorino TPV. Empresa: " + name (a null name adds nothing).
QString titulo_empresa(const QVariant& nombre);

// The question of the company password: "Introduzca la contraseña para la empresa " + line
// feed + code + " - " + name.
QString pregunta_contrasena_empresa(const RegistroEmpresa& r);

// A password stored as typed by an older version and answered right: the file at `ruta` keeps
// only its verifier from now on (when it still holds `guardada`). A failure is logged and leaves
// the old stored form: the answer was right all the same.
void guarda_verificador_empresa(const QString& ruta, const QString& guardada, const QString& respuesta);

// Opens the company named by `FicheroEmpresa`, whose password has been accepted: closes the
// shared connection, upgrades the file, reads the company options and the caption (the name
// without the code) and takes the exchange rate from "Opciones"/"RelacionPrincipalSecundaria"
// when that setting is not empty. A failure while reading is reported once; the options not yet
// read, the caption and the exchange rate keep their values.
void abre_empresa();

// Reads the company options of `FicheroEmpresa` again and sets the caption to the name without
// the code (the company record window, after a save). Neither the exchange rate nor the upgrade
// is touched. The first failure is reported once; the options not yet read keep their values.
void carga_opciones_empresa();

// The reading of both: the options of the company file at `ruta` into the global variables, in
// their fixed order, then the caption with the name. Throws ErrorTPV at the first failure,
// leaving what was read before it.
void lee_opciones_empresa(const QString& ruta);

}  // namespace tpv

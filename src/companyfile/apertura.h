#pragma once
// Opening a company: its password, the structure upgrade, its options into the global
// variables and the main window's caption.
//
// The password is checked before anything is written to the file. A refused company changes
// nothing: the company open before stays open, with its options and the caption as they were.
// Only an accepted company has its shared connection closed, its file upgraded and then its
// options read. The options are read whole before any of them is applied: a company whose
// upgrade fails or whose options cannot all be read is not opened, and the company open before
// keeps its name, its options and the caption; never a mixture of the two.
//
// Every procedure here works on a private connection of its own to the company file and leaves
// the shared connection "BaseDatos" alone, but for the opening, which closes it (the next window
// to load opens it on the new company). What is only read (the record before the password, the
// options) is read on connections that write nothing, so that asking a password, even a wrong
// one, leaves the file as it was; the journal mode is set by the upgrade, once the password has
// been accepted.
//
// A company file that cannot be opened is refused with one message that says what is wrong with
// the file in plain words (`texto_fallo_empresa`); the engine's own text goes to the log. A file
// or folder that cannot be written is refused too, rather than opened for a till whose first
// sale could not be saved.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <exception>

#include "base/error.h"
#include "base/variables.h"
#include "companyfile/fallos_empresa.h"
#include "companyfile/lectura_opciones.h"

namespace tpv {

// What the opening reads of a company record before its password is answered.
struct RegistroEmpresa {
    QVariant codigo;
    QVariant nombre;
    QString contrasena;  // as stored: "" none, a verifier, or a password stored as typed
};

// The first row of "Datos Empresa" of the company file at `ruta`, read without writing anything.
// Throws ErrorTPV when the file cannot be opened, or the table is missing or has no row (then
// the file is no company file, FalloFichero::NoEsBaseDatos). A file without the field
// "Contraseña" (older than the password) has no password.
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

// The company passwords answered right in this run, kept in process memory only (never in the
// settings store): the file's name (letter case aside) with its password as stored then (a
// verifier). The statistics tabs read another company's file only when it has no password or
// its password was given in the run; a password changed since no longer counts as given.
void recuerda_contrasena_empresa(const QString& fichero, const QString& guardada);
bool contrasena_empresa_dada(const QString& fichero, const QString& guardada);
void olvida_contrasenas_empresas();

// Opens the company file `fichero`, whose password has been accepted: refuses a file or folder
// that cannot be written, closes the shared connection, upgrades the file and reads the company
// options. Only when both succeed does it
// make `fichero` the open company (`FicheroEmpresa`), set the options and the caption (the name
// without the code) and take the exchange rate from "Opciones"/"RelacionPrincipalSecundaria"
// when that setting holds a rate. A failure is reported once and changes none of them: the
// company open before stays open as it was. Returns whether the company was opened.
bool abre_empresa(const QString& fichero);

// Reads the company options of `FicheroEmpresa` again and sets the caption to the name without
// the code (the company record window, after a save). Neither the exchange rate nor the upgrade
// is touched. A failure is reported once and changes no option.
void carga_opciones_empresa();

}  // namespace tpv

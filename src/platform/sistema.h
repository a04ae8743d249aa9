#pragma once
// Services that go straight to the operating system: a short wait, file tests, the bare name of
// a file, whole files written for others, and the barcode font made available to the program.

#include <QByteArray>
#include <QString>

#include <functional>

namespace tpv {

// Waits `ms` milliseconds while the windows keep painting: timers and paint events run, user
// input waits until the pause is over (so no command can be started again meanwhile).
// Never call it while a transaction is open: the events that run may reach the database.
// A value of 0 or less only lets the pending events run once.
void espera(int ms);

// The name, without its folder, of the first file (in name order) that matches `patron`; the
// wildcards "*" and "?" are allowed in the file-name part only. Hidden files, folders and
// special files (devices, sockets) never match. Names are compared without regard to case,
// as the names of the program's data files come from Windows; the answer is the name as it is
// on disk. An empty text when nothing matches.
QString existe_fichero(const QString& patron);

// True when `ruta` names a regular file, or a link to one: never a folder, a pipe, a socket or a
// device, whose opening or reading may wait for ever. Nothing is opened; never reports a failure.
bool es_fichero(const QString& ruta);
// True when the name `ruta` itself is taken by something that is not a regular file: a folder, a
// link (not followed), a pipe, a socket, a device. Nothing is opened; never reports a failure.
bool es_otra_cosa(const QString& ruta);

// The file name without folder and without its last extension: "C:\a.b\3OF9.TTF" and
// "/a.b/3OF9.TTF" give "3OF9", "a.tar.gz" gives "a.tar", ".ttf" gives "". Both "/" and "\"
// separate folders here, so that paths written on either system give their file name.
QString nombre_sin_extension(const QString& ruta);

// Writes `bytes` as the whole file `ruta`, for a file the program hands to others (the bank, the
// accounting program): under a temporary name in the same folder, synced to the disk, then
// renamed into place. A failure leaves the file that stood there untouched and no temporary
// file behind. The temporary ("." + the name + "." + six letters or digits) is held locked while
// it is written, and the temporaries of the same file that nobody holds, left by a run that was
// killed, are removed first. With `privado` (bank or personal data) the file is readable and
// writable by its owner only, 0600, from its first byte; otherwise it gets the usual mode the
// umask leaves. False on any failure.
bool escribe_fichero_entero(const QString& ruta, const QByteArray& bytes, bool privado);

// The same in two steps, for files that others read together and that must reach their places
// one after the other: the constructor does all but the rename (the temporaries left by a
// killed run removed, the whole file written under its temporary name and synced to the disk),
// `pon` renames it into place. A temporary not put in place goes with the object.
class EscrituraEntera {
public:
    EscrituraEntera(QString ruta, const QByteArray& bytes, bool privado);
    ~EscrituraEntera();
    EscrituraEntera(const EscrituraEntera&) = delete;
    EscrituraEntera& operator=(const EscrituraEntera&) = delete;

    const QString& ruta() const { return ruta_; }
    // The whole file is on the disk under its temporary name.
    bool escrita() const { return fd_ >= 0; }
    // Puts the file in place. False when it was not written or the rename fails: the file that
    // stood there is untouched, and the temporary gone.
    bool pon();

private:
    QString ruta_;
    QByteArray temporal_;
    int fd_ = -1;
};

// Removes the temporaries of the file `ruta` that a killed writer left (those no running writer
// holds), as the two writers above do before they write. Never reports a failure.
void quita_temporales_dejados(const QString& ruta);

// Renames the file `de` to `a` in the same folder, replacing in one step a file that stands at
// `a`; needs no new space on the disk. False on any failure, with nothing moved.
bool renombra_fichero(const QString& de, const QString& a);
// Removes the file `ruta`. False when it stands and cannot be removed.
bool borra_fichero(const QString& ruta);
// For tests of what a run does when the disk refuses it: `falla` is asked before every rename and
// removal of the two functions above and of `EscrituraEntera::pon` (`a` empty for a removal);
// when it answers true that one fails as the system's would, with nothing changed. An empty
// function lets every one run.
void falla_cambios_de_fichero(std::function<bool(const QString& de, const QString& a)> falla);

// Holds a folder against the other runs of a command that rearranges files in it (in this
// process or another); the hold goes with the object, or with the process when it dies. While
// another run holds it, waits up to `esperaMs` milliseconds with the windows painted (`espera`:
// never inside a transaction), then gives up, holding nothing: `ocupada`. On a file system
// without such locks nothing is held and nothing waits.
class CarpetaRetenida {
public:
    CarpetaRetenida(const QString& carpeta, int esperaMs);
    ~CarpetaRetenida();
    CarpetaRetenida(const CarpetaRetenida&) = delete;
    CarpetaRetenida& operator=(const CarpetaRetenida&) = delete;

    // Another run still held the folder when the wait was over.
    bool ocupada() const { return ocupada_; }

private:
    int fd_ = -1;
    bool ocupada_ = false;
};

// Makes the font face in `fichero` (a bare file name in the data folder, "3OF9.TTF") available
// to this program only, as an application font; nothing is written into the system's folders.
// True when the file gave exactly one face and that face is now among the program's fonts.
// Each failure is told in an error box: "No existe el fichero " + the file name when it is
// missing; "ERROR n al intentar instalar el tipo de letra:" + the face when it cannot be read;
// "ERROR al añadir la fuente al sistema" when it holds no usable face or more than one.
// A second call for the same file answers true without adding the face again.
bool instala_fuente(const QString& cara, const QString& fichero);

}  // namespace tpv

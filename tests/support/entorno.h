#pragma once
// Test environment: every test program runs with its settings in a temporary file, the
// program's own number format and fresh global variables, all reset before each test (and the
// current folder put back), so that nothing one test leaves behind reaches the next, even when
// it fails half-way. `CarpetaTemporal` gives a test a data folder of its own and makes it the
// current folder, as the program's data folder is.

#include <QDir>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace tpv::prueba {

class EntornoGlobal : public ::testing::Environment {
public:
    void SetUp() override;

private:
    QTemporaryDir ajustes_;
};

// Resets the program's state before every test (installed by the tests' main).
class EstadoPorPrueba : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override;
};

// Resets the globals, the number format and the settings store to a start-up state, then runs
// the steps added for the layers the test program links (the window tests let go the company's
// lock).
void reinicia_estado();
void anade_reinicio(void (*paso)());

// What every test program's main does once its application object is made: the SQL rules, the
// cheapest password verifiers, the environment above, and every test run.
int ejecuta_pruebas(int argc, char** argv);

// The digest of a file's bytes: equal digests, the file unchanged. Empty when it cannot be read.
QByteArray huella(const QString& ruta);

// A fresh data folder, current while the object lives; globals and settings reset.
class CarpetaTemporal {
public:
    CarpetaTemporal();
    ~CarpetaTemporal();
    QString ruta() const { return dir_.path(); }
    QString fichero(const QString& nombre) const { return QDir(dir_.path()).filePath(nombre); }

private:
    QTemporaryDir dir_;
    QString anterior_;
};

// Every entry of a folder as one line: its name, size, time of change and a digest of its bytes.
// Two photos compare equal only when nothing in the folder was written, made or removed.
QStringList foto_carpeta(const QString& carpeta);  // empty lock files left out

// A socket bound at `ruta`, which the socket's name then takes; its descriptor, to be closed by
// the test (the name stays until removed). The test fails when it cannot be made.
int crea_zocalo(const QString& ruta);

// A file of random bytes (seeded: the same every run for each seed), or of zero bytes.
void escribe_fichero(const QString& ruta, const QByteArray& bytes);
QByteArray bytes_al_azar(int n, quint32 semilla = 12);

// The text of a PDF file as `pdftotext` (poppler-utils) reads it in layout order; nullopt when
// pdftotext is not installed, "" when the file cannot be read.
std::optional<QString> texto_pdf(const QString& pdf);
// The same page by page, each page's text with its white space folded; blank pages (and the
// empty end after the last page break) left out.
std::optional<QStringList> paginas_pdf_texto(const QString& pdf);

// Where a word of a PDF stands, as `pdftotext -bbox` reads it.
struct Palabra {
    int pagina;
    double x, y;  // points from the page's top left corner to the top left of the word's box
};
// The words of a PDF, each with its page and place (the last one when a word repeats); the page
// count in `paginas`. Empty when pdftotext cannot run.
QMap<QString, Palabra> palabras_pdf(const QString& pdf, int* paginas = nullptr);

}  // namespace tpv::prueba

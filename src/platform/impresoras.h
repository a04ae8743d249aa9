#pragma once
// Page printers: the list of installed printers (through a provider that tests replace), the
// no-printer notice, the fonts a printout can use, and the printer surface every printout draws
// on: a Qt backend on the system's printers (or a PDF file) and a recording backend for tests.

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace tpv {

// ---- Printer list -------------------------------------------------------------------------

class ProveedorImpresoras {
public:
    virtual ~ProveedorImpresoras() = default;
    virtual QStringList impresoras() const = 0;   // names of the installed printers
    virtual QString predeterminada() const = 0;   // the default printer, "" when none
};

// The system's printers (CUPS), through QPrinterInfo.
class ImpresorasQt : public ProveedorImpresoras {
public:
    QStringList impresoras() const override;
    QString predeterminada() const override;
};

// A fixed list, for tests: the first one is the default.
class ImpresorasFijas : public ProveedorImpresoras {
public:
    explicit ImpresorasFijas(QStringList nombres = {}) : nombres_(std::move(nombres)) {}
    QStringList impresoras() const override { return nombres_; }
    QString predeterminada() const override { return nombres_.isEmpty() ? QString() : nombres_.first(); }

private:
    QStringList nombres_;
};

ProveedorImpresoras& proveedor_impresoras();
// Replaces the provider (tests); returns the previous one.
std::unique_ptr<ProveedorImpresoras> instala_proveedor_impresoras(std::unique_ptr<ProveedorImpresoras> nuevo);

// True when at least one printer is installed.
bool hay_impresoras();
// The information box "No existe ninguna impresora instalada en este equipo.".
void aviso_sin_impresora();
// The font families a printout can use, in name order. On Linux a printer prints with the
// system's fonts, so these are the system's families together with the program's own
// application fonts (the barcode face once added). The caller asks `hay_impresoras` first.
QStringList fuentes_impresora();

// ---- Printer surface ----------------------------------------------------------------------
// Positions and sizes in centimetres from the top left corner of the printable area.

class SuperficieImpresion {
public:
    virtual ~SuperficieImpresion() = default;
    // Text whose top left corner stands at (x, y).
    virtual void texto(double x, double y, const QString& texto, const QFont& fuente) = 0;
    virtual void linea(double x1, double y1, double x2, double y2) = 0;
    virtual void rectangulo(double x, double y, double ancho, double alto, bool relleno = false) = 0;
    // A picture at (x, y). With no size given (0) it is printed at its own size: its pixels at
    // the resolution recorded in the picture (96 dots per inch when it records none).
    virtual void imagen(double x, double y, const QImage& imagen, double ancho = 0, double alto = 0) = 0;
    virtual void nueva_pagina() = 0;
    // Ends the job: the pages go to the printer (or the file is written).
    virtual void fin() = 0;
};

// The size in centimetres of a picture printed at its own size.
QSizeF tamano_propio_cm(const QImage& imagen);

// Qt backend: a printer of the system (the default one when `impresora` is empty) or, when
// `fichero_pdf` is given, a PDF file. The job starts with the first thing drawn; a printer that
// cannot start raises ErrorTPV.
class ImpresionQt : public SuperficieImpresion {
public:
    explicit ImpresionQt(const QString& impresora = {}, const QString& fichero_pdf = {});
    ~ImpresionQt() override;

    void texto(double x, double y, const QString& texto, const QFont& fuente) override;
    void linea(double x1, double y1, double x2, double y2) override;
    void rectangulo(double x, double y, double ancho, double alto, bool relleno = false) override;
    void imagen(double x, double y, const QImage& imagen, double ancho = 0, double alto = 0) override;
    void nueva_pagina() override;
    void fin() override;

    QPrinter& impresora() { return *impresora_; }

private:
    QPainter& pintor();
    double px(double cm) const;

    std::unique_ptr<QPrinter> impresora_;
    std::unique_ptr<QPainter> pintor_;
};

// One call made on a recording surface.
struct LlamadaImpresion {
    enum class Tipo { Texto, Linea, Rectangulo, Imagen, NuevaPagina, Fin };
    Tipo tipo = Tipo::Fin;
    double x = 0, y = 0;
    double x2 = 0, y2 = 0;  // Linea: the end point; Rectangulo and Imagen: width and height
    QString texto;          // Texto
    QString fuente;         // Texto: family
    double tamano = 0;      // Texto: point size
    bool relleno = false;   // Rectangulo
    QSize pixeles;          // Imagen: the picture's size in pixels
};
using RegistroImpresion = std::vector<LlamadaImpresion>;

// Recording backend for tests: every call is appended to a record shared with the test, which
// outlives the surface.
class ImpresionGrabada : public SuperficieImpresion {
public:
    explicit ImpresionGrabada(std::shared_ptr<RegistroImpresion> registro = std::make_shared<RegistroImpresion>())
        : registro_(std::move(registro))
    {
    }
    void texto(double x, double y, const QString& texto, const QFont& fuente) override;
    void linea(double x1, double y1, double x2, double y2) override;
    void rectangulo(double x, double y, double ancho, double alto, bool relleno = false) override;
    void imagen(double x, double y, const QImage& imagen, double ancho = 0, double alto = 0) override;
    void nueva_pagina() override;
    void fin() override;

    const RegistroImpresion& llamadas() const { return *registro_; }

private:
    std::shared_ptr<RegistroImpresion> registro_;
};

// Where printouts are drawn: by default a new ImpresionQt on the default printer. Tests install
// a factory of recording surfaces; returns the previous factory.
using FabricaSuperficie = std::function<std::unique_ptr<SuperficieImpresion>()>;
std::unique_ptr<SuperficieImpresion> nueva_superficie();
FabricaSuperficie instala_fabrica_superficie(FabricaSuperficie nueva);

}  // namespace tpv

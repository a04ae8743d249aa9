#pragma once
// Page printers: the list of installed printers (through a provider that tests replace), the
// PDF file that every printer list offers beside them, the fonts a printout can use, and the
// printer surface every printout draws on: a Qt backend on the system's printers (or a PDF
// file) and a recording backend for tests.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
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

// The entry of every printer list that prints into a PDF file (Qt's PDF output), so that a shop
// with no printer installed can still print and keep its documents. A printout made on it asks
// for the file's name through the dialog service ("Imprimir en PDF"), once for a whole printout
// run (`TandaImpresion`); a name without an extension gets ".pdf", and a question cancelled
// prints nothing and says nothing.
inline const QString ImpresoraPdf = QStringLiteral("PDF (archivo)");
// The printers a printout can go to, in the order every printer list shows them: the installed
// ones (the provider's), then the PDF file.
QStringList impresoras_disponibles();

// The program's current printer: the system's default one (the first installed printer when
// the system names none, the PDF file when none is installed) until a printout or a print
// dialog makes another current for the rest of the run. Selecting a name that is not in the
// list leaves the current one and returns false.
QString impresora_actual();
bool selecciona_impresora(const QString& nombre);
// The page orientation of the printed lists that the operator chose in the printer set-up, for
// the rest of the run; none until a choice is made (each list then takes the page its columns
// fit). Empty again puts the choice back to the lists.
std::optional<QPageLayout::Orientation> orientacion_listas();
void elige_orientacion_listas(std::optional<QPageLayout::Orientation> orientacion);
// Replaces the provider (tests); returns the previous one.
std::unique_ptr<ProveedorImpresoras> instala_proveedor_impresoras(std::unique_ptr<ProveedorImpresoras> nuevo);

// The font families a printout can use, in name order. On Linux a printer prints with the
// system's fonts, so these are the system's families together with the program's own
// application fonts (the barcode face once added).
QStringList fuentes_impresora();

// ---- Printer surface ----------------------------------------------------------------------
// Positions and sizes in centimetres from the top left corner of the printable area (of the
// paper itself once a printout asks for the whole page).
//
// Besides the drawing calls, a surface keeps what a printout sets as it goes, as on a printer:
// the font (name, size, bold, italic, underline), the text colour, the paper and the current
// position. `imprime` prints a text at the current position in that font and moves down one
// line; `linea_hasta` draws from the current position. A job starts only with the first thing
// drawn: a printout that draws nothing sends no page.

class SuperficieImpresion {
public:
    virtual ~SuperficieImpresion() = default;
    // Text whose top left corner stands at (x, y).
    virtual void texto(double x, double y, const QString& texto, const QFont& fuente,
                       const QColor& color = Qt::black) = 0;
    virtual void linea(double x1, double y1, double x2, double y2) = 0;
    virtual void rectangulo(double x, double y, double ancho, double alto, bool relleno = false) = 0;
    // A picture at (x, y). With no size given (0) it is printed at its own size: its pixels at
    // the resolution recorded in the picture (96 dots per inch when it records none).
    virtual void imagen(double x, double y, const QImage& imagen, double ancho = 0, double alto = 0) = 0;
    // Ends the page and begins the next; the position goes back to the top left corner.
    virtual void nueva_pagina() = 0;
    // Ends the job: the pages go to the printer (or the file is written).
    virtual void fin() = 0;

    // The height of one line of text in a font.
    virtual double alto_linea(const QFont& fuente) const = 0;
    // The width and the height of the printable area.
    virtual double ancho_imprimible() const = 0;
    virtual double alto_imprimible() const = 0;
    // The page size, in 1440ths of an inch (567 to the centimetre). Before the first drawing.
    virtual void tamano_pagina(int ancho, int alto) = 0;
    // The paper, as a driver's paper code (9 A4, 1 Letter, 5 Legal, 8 A3, 11 A5). Before the
    // first drawing; an unknown code keeps the paper.
    virtual void papel(int codigo) = 0;
    // The page turned on its side (landscape) or upright. Before the first drawing; the
    // printable width and height follow it.
    virtual void apaisada(bool si) = 0;
    // The whole page: positions from the paper's top left corner, none of the printer's own
    // margins kept (a sheet of labels measures its margins and cells so). Before the first
    // drawing; the printable width and height are then the paper's.
    virtual void pagina_entera() = 0;

    // What the printout has set.
    QFont fuente{QStringLiteral("Courier New"), 10};
    QColor color{Qt::black};
    double x_actual = 0;
    double y_actual = 0;

    void situa(double x, double y)
    {
        x_actual = x;
        y_actual = y;
    }
    // Prints the text at the current position in the current font and colour; then the position
    // is at the left edge, one line lower. An empty text prints nothing and still moves down.
    void imprime(const QString& texto);
    // A straight line from the current position to (x, y), which becomes the current position.
    void linea_hasta(double x, double y);

protected:
    // Each backend's nueva_pagina calls this.
    void vuelve_al_origen() { situa(0, 0); }
};

// The size in centimetres of a picture printed at its own size.
QSizeF tamano_propio_cm(const QImage& imagen);

class TrabajoImpresion;

// Qt backend: a printer of the system (the default one when `impresora` is empty) or, when
// `fichero_pdf` is given, a PDF file. The job starts with the first thing drawn; a printer that
// cannot start raises ErrorTPV.
class ImpresionQt : public SuperficieImpresion {
public:
    explicit ImpresionQt(const QString& impresora = {}, const QString& fichero_pdf = {});
    // One printout of a run's shared job (`TandaImpresion`): it begins on a page of its own, after
    // the pages of the printouts before it, with its own page size (the job's first one unless it
    // sets another); its `fin` ends the printout, not the job.
    explicit ImpresionQt(std::shared_ptr<TrabajoImpresion> trabajo);
    ~ImpresionQt() override;

    void texto(double x, double y, const QString& texto, const QFont& fuente,
               const QColor& color = Qt::black) override;
    void linea(double x1, double y1, double x2, double y2) override;
    void rectangulo(double x, double y, double ancho, double alto, bool relleno = false) override;
    void imagen(double x, double y, const QImage& imagen, double ancho = 0, double alto = 0) override;
    void nueva_pagina() override;
    void fin() override;
    double alto_linea(const QFont& fuente) const override;
    double ancho_imprimible() const override;
    double alto_imprimible() const override;
    void tamano_pagina(int ancho, int alto) override;
    void papel(int codigo) override;
    void apaisada(bool si) override;
    void pagina_entera() override;

    QPrinter& impresora();

private:
    QPainter& pintor();
    double px(double cm) const;
    QRectF rect_imprimible() const;  // in millimetres
    void pon_tamano(const QPageSize& tamano);

    std::shared_ptr<TrabajoImpresion> trabajo_;
    bool compartido_ = false;
    bool empezada_ = false;          // this printout has drawn: its first page is begun
    int paginas_pendientes_ = 0;     // new pages asked for before anything was drawn
    std::optional<QPageSize> tamano_;  // the page size this printout asked for
    std::optional<QPageLayout::Orientation> orientacion_;  // the one it asked for
    bool entera_ = false;            // it asked for the whole page
};

// One call made on a recording surface.
struct LlamadaImpresion {
    enum class Tipo { Texto, Linea, Rectangulo, Imagen, NuevaPagina, Fin, TamanoPagina, Papel, Apaisada, PaginaEntera };
    Tipo tipo = Tipo::Fin;
    double x = 0, y = 0;
    double x2 = 0, y2 = 0;  // Linea: the end point; Rectangulo and Imagen: width and height;
                            // TamanoPagina: width and height in 1440ths of an inch; Papel: x2 the code;
                            // Apaisada: x2 1 turned, 0 upright
    QString texto;          // Texto
    QString fuente;         // Texto: family
    double tamano = 0;      // Texto: point size
    bool negrita = false, cursiva = false, subrayado = false;  // Texto
    QColor color;           // Texto
    bool relleno = false;   // Rectangulo
    QSize pixeles;          // Imagen: the picture's size in pixels
};
using RegistroImpresion = std::vector<LlamadaImpresion>;

// Recording backend for tests: every call is appended to a record shared with the test, which
// outlives the surface. Lines are 0.05 cm a point high (10 points: 0.5 cm); the printable area
// is `ancho` by `alto` (the two change places when the page is turned).
class ImpresionGrabada : public SuperficieImpresion {
public:
    explicit ImpresionGrabada(std::shared_ptr<RegistroImpresion> registro = std::make_shared<RegistroImpresion>())
        : registro_(std::move(registro))
    {
    }
    void texto(double x, double y, const QString& texto, const QFont& fuente,
               const QColor& color = Qt::black) override;
    void linea(double x1, double y1, double x2, double y2) override;
    void rectangulo(double x, double y, double ancho, double alto, bool relleno = false) override;
    void imagen(double x, double y, const QImage& imagen, double ancho = 0, double alto = 0) override;
    void nueva_pagina() override;
    void fin() override;
    double alto_linea(const QFont& fuente) const override;
    double ancho_imprimible() const override { return ancho; }
    double alto_imprimible() const override { return alto; }
    void tamano_pagina(int ancho, int alto) override;
    void papel(int codigo) override;
    void apaisada(bool si) override;
    void pagina_entera() override;

    const RegistroImpresion& llamadas() const { return *registro_; }
    double ancho = 19.0;
    double alto = 27.7;

private:
    std::shared_ptr<RegistroImpresion> registro_;
    bool apaisada_ = false;
};

// Where printouts are drawn: by default a new ImpresionQt on the current printer, or on the PDF
// file the operator names when the current printer is `ImpresoraPdf` (a surface that draws
// nowhere when the question is cancelled; within a run, a printout of the run's one file).
// Tests install a factory of recording surfaces; returns the previous factory.
using FabricaSuperficie = std::function<std::unique_ptr<SuperficieImpresion>()>;
std::unique_ptr<SuperficieImpresion> nueva_superficie();
FabricaSuperficie instala_fabrica_superficie(FabricaSuperficie nueva);

// One printout run: the documents and copies of one press of "Imprimir", a receipt and its
// copies. While it lives, every printout the default factory makes on the PDF file goes into
// one file, asked for once, with the first printout that draws on it; each printout begins on a
// new page, one after another as a printer would print them, and the file is written when the
// run ends. Cancelling that question makes every printout of the run draw into nothing, with no
// further question. A run that prints nothing on the PDF file asks nothing. Printouts on a
// printer of the system are left alone: each stays a job of its own. A run made while another
// lives joins it. The surfaces made in a run are done with before it ends.
class TandaImpresion {
public:
    TandaImpresion();
    ~TandaImpresion();
    TandaImpresion(const TandaImpresion&) = delete;
    TandaImpresion& operator=(const TandaImpresion&) = delete;

private:
    bool propia_ = false;  // false: it joined a run already alive
};

}  // namespace tpv

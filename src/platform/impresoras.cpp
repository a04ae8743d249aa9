#include "platform/impresoras.h"

#include "platform/dialogos.h"
#include "platform/errores.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <QPageSize>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace tpv {

namespace {

// The number the common error box shows with "Error de impresora".
constexpr int ErrorImpresora = 482;

std::unique_ptr<ProveedorImpresoras>& proveedor()
{
    static std::unique_ptr<ProveedorImpresoras> p = std::make_unique<ImpresorasQt>();
    return p;
}

std::unique_ptr<SuperficieImpresion> superficie_actual();

FabricaSuperficie& fabrica()
{
    static FabricaSuperficie f = superficie_actual;
    return f;
}

LlamadaImpresion llamada(LlamadaImpresion::Tipo tipo)
{
    LlamadaImpresion l;
    l.tipo = tipo;
    return l;
}

// The page sizes behind the drivers' paper codes the formats store.
std::optional<QPageSize::PageSizeId> tamano_de_papel(int codigo)
{
    switch (codigo) {
    case 1:
        return QPageSize::Letter;
    case 5:
        return QPageSize::Legal;
    case 8:
        return QPageSize::A3;
    case 9:
        return QPageSize::A4;
    case 11:
        return QPageSize::A5;
    default:
        return std::nullopt;
    }
}

QSizeF tamano_pedido(const QImage& imagen, double ancho, double alto)
{
    if (ancho > 0 && alto > 0)
        return {ancho, alto};
    return tamano_propio_cm(imagen);
}

}  // namespace

// ---- Printer list -------------------------------------------------------------------------

QStringList ImpresorasQt::impresoras() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString ImpresorasQt::predeterminada() const
{
    return QPrinterInfo::defaultPrinterName();
}

ProveedorImpresoras& proveedor_impresoras()
{
    return *proveedor();
}

std::unique_ptr<ProveedorImpresoras> instala_proveedor_impresoras(std::unique_ptr<ProveedorImpresoras> nuevo)
{
    auto viejo = std::move(proveedor());
    proveedor() = nuevo ? std::move(nuevo) : std::make_unique<ImpresorasQt>();
    return viejo;
}

namespace {
QString& impresora_elegida()
{
    static QString nombre;
    return nombre;
}
}  // namespace

QStringList impresoras_disponibles()
{
    QStringList lista = proveedor_impresoras().impresoras();
    if (!lista.contains(ImpresoraPdf))
        lista << ImpresoraPdf;
    return lista;
}

QString impresora_actual()
{
    const QStringList lista = impresoras_disponibles();
    const QString& elegida = impresora_elegida();
    if (!elegida.isEmpty() && lista.contains(elegida))
        return elegida;
    const QString predeterminada = proveedor_impresoras().predeterminada();
    return predeterminada.isEmpty() ? lista.first() : predeterminada;
}

bool selecciona_impresora(const QString& nombre)
{
    if (!nombre.isEmpty() && !impresoras_disponibles().contains(nombre))
        return false;
    impresora_elegida() = nombre;
    return true;
}

namespace {
std::optional<QPageLayout::Orientation>& orientacion_elegida()
{
    static std::optional<QPageLayout::Orientation> o;
    return o;
}
}  // namespace

std::optional<QPageLayout::Orientation> orientacion_listas()
{
    return orientacion_elegida();
}

void elige_orientacion_listas(std::optional<QPageLayout::Orientation> orientacion)
{
    orientacion_elegida() = orientacion;
}

QStringList fuentes_impresora()
{
    // The database's families already include the application fonts added in this run.
    QStringList f = QFontDatabase::families();
    f.removeDuplicates();
    std::sort(f.begin(), f.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return f;
}

// ---- Printer surface ----------------------------------------------------------------------

void SuperficieImpresion::imprime(const QString& t)
{
    if (!t.isEmpty())
        texto(x_actual, y_actual, t, fuente, color);
    situa(0, y_actual + alto_linea(fuente));
}

void SuperficieImpresion::linea_hasta(double x, double y)
{
    linea(x_actual, y_actual, x, y);
    situa(x, y);
}

QSizeF tamano_propio_cm(const QImage& imagen)
{
    const double ppm_x = imagen.dotsPerMeterX() > 0 ? imagen.dotsPerMeterX() : 96.0 / 0.0254;
    const double ppm_y = imagen.dotsPerMeterY() > 0 ? imagen.dotsPerMeterY() : 96.0 / 0.0254;
    return {imagen.width() / ppm_x * 100.0, imagen.height() / ppm_y * 100.0};
}

// The printer and the painter of one job: a surface's own, or the one a run's printouts share.
class TrabajoImpresion {
public:
    TrabajoImpresion(const QString& nombre, const QString& fichero_pdf) : impresora(QPrinter::HighResolution)
    {
        if (!fichero_pdf.isEmpty()) {
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(fichero_pdf);
        } else if (!nombre.isEmpty()) {
            impresora.setPrinterName(nombre);
        }
        inicial = impresora.pageLayout().pageSize();
        orientacion_inicial = impresora.pageLayout().orientation();
    }
    ~TrabajoImpresion() { termina(); }

    bool empezado() const { return pintor != nullptr; }

    // The job starts here, with the first thing drawn.
    void empieza()
    {
        auto p = std::make_unique<QPainter>();
        if (terminado || !p->begin(&impresora)) {
            terminado = true;
            const QString destino = impresora.outputFormat() == QPrinter::PdfFormat ? impresora.outputFileName()
                                                                                     : impresora.printerName();
            throw ErrorTPV(ErrorImpresora, QStringLiteral("No se puede imprimir en ") + destino);
        }
        p->setPen(QPen(Qt::black, std::max(1.0, impresora.resolution() / 150.0)));
        pintor = std::move(p);
    }

    // The pages go to the printer (or the file is written).
    void termina()
    {
        if (pintor && pintor->isActive())
            pintor->end();
        pintor.reset();
    }

    QPrinter impresora;
    std::unique_ptr<QPainter> pintor;
    QPageSize inicial;       // the page size of a printout that sets none
    QPageLayout::Orientation orientacion_inicial = QPageLayout::Portrait;  // and its orientation
    // It takes no more pages: it could not start, or it is the job of a run that ended.
    bool terminado = false;
};

ImpresionQt::ImpresionQt(const QString& impresora, const QString& fichero_pdf)
    : trabajo_(std::make_shared<TrabajoImpresion>(impresora, fichero_pdf))
{
}

ImpresionQt::ImpresionQt(std::shared_ptr<TrabajoImpresion> trabajo) : trabajo_(std::move(trabajo)), compartido_(true)
{
}

ImpresionQt::~ImpresionQt()
{
    if (!compartido_)
        trabajo_->termina();
}

QPrinter& ImpresionQt::impresora()
{
    return trabajo_->impresora;
}

QPainter& ImpresionQt::pintor()
{
    TrabajoImpresion& t = *trabajo_;
    if (!empezada_) {
        if (t.empezado()) {
            // A later printout of a run: on a page of its own, in its own size, orientation and
            // margins.
            t.impresora.setPageSize(tamano_ ? *tamano_ : t.inicial);
            t.impresora.setPageOrientation(orientacion_ ? *orientacion_ : t.orientacion_inicial);
            t.impresora.setFullPage(entera_);
            t.impresora.newPage();
        } else {
            t.empieza();
        }
        empezada_ = true;
        for (; paginas_pendientes_ > 0; --paginas_pendientes_)
            t.impresora.newPage();
    }
    return *t.pintor;
}

double ImpresionQt::px(double cm) const
{
    return cm / 2.54 * trabajo_->impresora.resolution();
}

void ImpresionQt::texto(double x, double y, const QString& texto, const QFont& fuente, const QColor& color)
{
    if (texto.isEmpty())
        return;
    QPainter& p = pintor();
    p.setFont(fuente);
    const QPen antes = p.pen();
    p.setPen(QPen(color, antes.widthF()));
    const QFontMetricsF m(p.font(), p.device());
    p.drawText(QPointF(px(x), px(y) + m.ascent()), texto);
    p.setPen(antes);
}

void ImpresionQt::linea(double x1, double y1, double x2, double y2)
{
    pintor().drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

void ImpresionQt::rectangulo(double x, double y, double ancho, double alto, bool relleno)
{
    QPainter& p = pintor();
    const QRectF r(px(x), px(y), px(ancho), px(alto));
    if (relleno)
        p.fillRect(r, Qt::black);
    else
        p.drawRect(r);
}

void ImpresionQt::imagen(double x, double y, const QImage& imagen, double ancho, double alto)
{
    if (imagen.isNull())
        return;
    const QSizeF t = tamano_pedido(imagen, ancho, alto);
    pintor().drawImage(QRectF(px(x), px(y), px(t.width()), px(t.height())), imagen);
}

void ImpresionQt::nueva_pagina()
{
    vuelve_al_origen();
    if (empezada_)
        trabajo_->impresora.newPage();
    else
        ++paginas_pendientes_;
}

double ImpresionQt::alto_linea(const QFont& fuente) const
{
    const QFontMetricsF m(fuente, &trabajo_->impresora);
    return m.height() / trabajo_->impresora.resolution() * 2.54;
}

QRectF ImpresionQt::rect_imprimible() const
{
    QPageLayout disposicion = trabajo_->impresora.pageLayout();
    // A later printout of a run takes its size only when its first page begins.
    if (trabajo_->empezado() && !empezada_) {
        disposicion.setPageSize(tamano_ ? *tamano_ : trabajo_->inicial);
        disposicion.setOrientation(orientacion_ ? *orientacion_ : trabajo_->orientacion_inicial);
        disposicion.setMode(entera_ ? QPageLayout::FullPageMode : QPageLayout::StandardMode);
    }
    return disposicion.paintRect(QPageLayout::Millimeter);
}

double ImpresionQt::ancho_imprimible() const
{
    return rect_imprimible().width() / 10.0;
}

double ImpresionQt::alto_imprimible() const
{
    return rect_imprimible().height() / 10.0;
}

void ImpresionQt::pon_tamano(const QPageSize& tamano)
{
    tamano_ = tamano;
    if (!trabajo_->empezado())
        trabajo_->impresora.setPageSize(tamano);
}

void ImpresionQt::tamano_pagina(int ancho, int alto)
{
    if (ancho > 0 && alto > 0)
        pon_tamano(QPageSize(QSizeF(ancho / 1440.0, alto / 1440.0), QPageSize::Inch));
}

void ImpresionQt::papel(int codigo)
{
    if (const auto id = tamano_de_papel(codigo))
        pon_tamano(QPageSize(*id));
}

void ImpresionQt::apaisada(bool si)
{
    orientacion_ = si ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (!trabajo_->empezado())
        trabajo_->impresora.setPageOrientation(*orientacion_);
}

void ImpresionQt::pagina_entera()
{
    entera_ = true;
    if (!trabajo_->empezado())
        trabajo_->impresora.setFullPage(true);
}

void ImpresionQt::fin()
{
    // Nothing drawn: no job was started, and nothing is sent. In a run the job goes on, and the
    // next printout begins on a new page.
    if (!compartido_)
        trabajo_->termina();
    empezada_ = false;
    paginas_pendientes_ = 0;
    tamano_.reset();
    orientacion_.reset();
    entera_ = false;
}

void ImpresionGrabada::texto(double x, double y, const QString& texto, const QFont& fuente, const QColor& color)
{
    LlamadaImpresion l = llamada(LlamadaImpresion::Tipo::Texto);
    l.x = x;
    l.y = y;
    l.texto = texto;
    l.fuente = fuente.family();
    l.tamano = fuente.pointSizeF();
    l.negrita = fuente.bold();
    l.cursiva = fuente.italic();
    l.subrayado = fuente.underline();
    l.color = color;
    registro_->push_back(l);
}

void ImpresionGrabada::linea(double x1, double y1, double x2, double y2)
{
    LlamadaImpresion l = llamada(LlamadaImpresion::Tipo::Linea);
    l.x = x1;
    l.y = y1;
    l.x2 = x2;
    l.y2 = y2;
    registro_->push_back(l);
}

void ImpresionGrabada::rectangulo(double x, double y, double ancho, double alto, bool relleno)
{
    LlamadaImpresion l = llamada(LlamadaImpresion::Tipo::Rectangulo);
    l.x = x;
    l.y = y;
    l.x2 = ancho;
    l.y2 = alto;
    l.relleno = relleno;
    registro_->push_back(l);
}

void ImpresionGrabada::imagen(double x, double y, const QImage& imagen, double ancho, double alto)
{
    const QSizeF t = tamano_pedido(imagen, ancho, alto);
    LlamadaImpresion l = llamada(LlamadaImpresion::Tipo::Imagen);
    l.x = x;
    l.y = y;
    l.x2 = t.width();
    l.y2 = t.height();
    l.pixeles = imagen.size();
    registro_->push_back(l);
}

void ImpresionGrabada::nueva_pagina()
{
    vuelve_al_origen();
    registro_->push_back(llamada(LlamadaImpresion::Tipo::NuevaPagina));
}

double ImpresionGrabada::alto_linea(const QFont& fuente) const
{
    return fuente.pointSizeF() * 0.05;
}

void ImpresionGrabada::tamano_pagina(int ancho, int alto)
{
    LlamadaImpresion l = llamada(LlamadaImpresion::Tipo::TamanoPagina);
    l.x2 = ancho;
    l.y2 = alto;
    registro_->push_back(l);
}

void ImpresionGrabada::papel(int codigo)
{
    LlamadaImpresion l = llamada(LlamadaImpresion::Tipo::Papel);
    l.x2 = codigo;
    registro_->push_back(l);
}

void ImpresionGrabada::apaisada(bool si)
{
    if (si != apaisada_)
        std::swap(ancho, alto);
    apaisada_ = si;
    LlamadaImpresion l = llamada(LlamadaImpresion::Tipo::Apaisada);
    l.x2 = si ? 1 : 0;
    registro_->push_back(l);
}

void ImpresionGrabada::pagina_entera()
{
    registro_->push_back(llamada(LlamadaImpresion::Tipo::PaginaEntera));
}

void ImpresionGrabada::fin()
{
    registro_->push_back(llamada(LlamadaImpresion::Tipo::Fin));
}

namespace {

// The folder the last PDF file went to in this run: the next question opens there.
QString& carpeta_pdf()
{
    static QString carpeta;
    return carpeta;
}

// Where the question opens: the last folder used while it still exists, else the user's
// documents folder when there is one, else the home folder. A folder that does not exist would
// leave the file dialog in another and offer the folder's name as the file's.
QString carpeta_pregunta()
{
    if (!carpeta_pdf().isEmpty() && QFileInfo(carpeta_pdf()).isDir())
        return carpeta_pdf();
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QFileInfo(documentos).isDir())
        return documentos;
    return QDir::homePath();
}

// The PDF file a printout goes to, asked of the operator; "" when the question is cancelled.
// The name offered is new each time (the moment of the question), so that a receipt accepted as
// offered never writes over the one before.
QString pide_fichero_pdf()
{
    const QString propuesto =
        QDir(carpeta_pregunta())
            .filePath(QStringLiteral("Impresión %1.pdf")
                          .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HH.mm.ss"))));
    QString fichero = dialogos().guardar_fichero(QStringLiteral("Imprimir en PDF"), propuesto,
                                                 QStringLiteral("Documentos PDF (*.pdf)"));
    if (fichero.isEmpty())
        return {};
    if (QFileInfo(fichero).suffix().isEmpty())
        fichero += QStringLiteral(".pdf");
    carpeta_pdf() = QFileInfo(fichero).absolutePath();
    return fichero;
}

// The run alive: its question and the job of its one PDF file.
struct EstadoTanda {
    bool preguntada = false;
    std::shared_ptr<TrabajoImpresion> trabajo;  // none: not asked yet, or the question cancelled
};

std::optional<EstadoTanda>& tanda()
{
    static std::optional<EstadoTanda> t;
    return t;
}

std::unique_ptr<SuperficieImpresion> superficie_actual()
{
    const QString actual = impresora_actual();
    if (actual != ImpresoraPdf)
        return std::make_unique<ImpresionQt>(actual);
    if (std::optional<EstadoTanda>& t = tanda()) {
        if (!t->preguntada) {
            t->preguntada = true;
            const QString fichero = pide_fichero_pdf();
            if (!fichero.isEmpty())
                t->trabajo = std::make_shared<TrabajoImpresion>(QString(), fichero);
        }
        // Cancelled, or the file could not be written (said once, by the printout that met it).
        if (!t->trabajo || t->trabajo->terminado)
            return std::make_unique<ImpresionGrabada>();
        return std::make_unique<ImpresionQt>(t->trabajo);
    }
    const QString fichero = pide_fichero_pdf();
    // Cancelled: the printout goes on drawing, into nothing.
    if (fichero.isEmpty())
        return std::make_unique<ImpresionGrabada>();
    return std::make_unique<ImpresionQt>(QString(), fichero);
}

}  // namespace

std::unique_ptr<SuperficieImpresion> nueva_superficie()
{
    return fabrica()();
}

FabricaSuperficie instala_fabrica_superficie(FabricaSuperficie nueva)
{
    FabricaSuperficie vieja = std::move(fabrica());
    fabrica() = nueva ? std::move(nueva) : FabricaSuperficie(superficie_actual);
    return vieja;
}

TandaImpresion::TandaImpresion()
{
    if (tanda())
        return;
    tanda().emplace();
    propia_ = true;
}

TandaImpresion::~TandaImpresion()
{
    if (!propia_)
        return;
    if (const std::shared_ptr<TrabajoImpresion>& t = tanda()->trabajo) {
        t->termina();
        t->terminado = true;
    }
    tanda().reset();
}

}  // namespace tpv

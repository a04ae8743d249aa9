#include "masters/piezas_ficha.h"

#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/escritorio.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"
#include "shell/formularios.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QValidator>
#include <algorithm>
#include <QVBoxLayout>

namespace tpv {

namespace {

// A picture drawn for the buttons the style has none for.
QIcon icono_dibujado(const QString& clave)
{
    QPixmap px(24, 24);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tinta(40, 70, 110);
    if (clave == QLatin1String("imprimir")) {
        p.setPen(QPen(tinta, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(QColor(170, 185, 205));
        p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 14, 10, 7));
    } else if (clave == QLatin1String("duplicar")) {
        p.setPen(QPen(tinta, 1.2));
        p.setBrush(QColor(220, 228, 240));
        p.drawRect(QRectF(3, 3, 11, 14));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 7, 11, 14));
    } else if (clave == QLatin1String("ayuda")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(52, 101, 164));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(15);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
    } else if (clave == QLatin1String("salir")) {
        // A door with an arrow going out.
        p.setPen(QPen(tinta, 1.4));
        p.setBrush(QColor(225, 232, 242));
        p.drawRect(QRectF(4, 3, 10, 18));
        p.setPen(QPen(QColor(180, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(10, 12), QPointF(21, 12));
        p.drawLine(QPointF(17, 8), QPointF(21, 12));
        p.drawLine(QPointF(17, 16), QPointF(21, 12));
    } else {
        // The two orders: digits or letters.
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(clave == QLatin1String("orden codigo") ? 10 : 11);
        p.setFont(f);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(225, 232, 242));
        p.drawRoundedRect(QRectF(1, 3, 22, 18), 3, 3);
        p.setPen(tinta);
        p.drawText(QRectF(0, 3, 24, 18), Qt::AlignCenter,
                   clave == QLatin1String("orden codigo") ? QStringLiteral("123") : QStringLiteral("A-Z"));
    }
    return QIcon(px);
}

class LimiteTecleo : public QValidator {
public:
    LimiteTecleo(QLineEdit* campo, int largo, bool digitos) : QValidator(campo), largo_(largo), digitos_(digitos)
    {
        // The length before an edit: the field's text already holds the edit while it is checked.
        previo_ = campo->text().size();
        connect(campo, &QLineEdit::textChanged, this, [this](const QString& t) { previo_ = t.size(); });
    }

    State validate(QString& texto, int&) const override
    {
        if (digitos_)
            for (QChar c : texto)
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return Invalid;
        // No edit makes the text longer than the limit, or than it already was.
        const qsizetype tope = std::max<qsizetype>(largo_, previo_);
        return largo_ <= 0 || texto.size() <= tope ? Acceptable : Invalid;
    }

private:
    int largo_;
    bool digitos_;
    qsizetype previo_ = 0;
};

void vuelve_a_carpeta_datos()
{
    if (!vp().CarpetaDatos.isEmpty())
        QDir::setCurrent(vp().CarpetaDatos);
}

}  // namespace

VigiaActivacion::VigiaActivacion(QWidget* ventana, std::function<void()> al_activar)
    : ventana_(ventana), alActivar_(std::move(al_activar))
{
}

void VigiaActivacion::conecta(QMdiSubWindow* marco)
{
    QMdiArea* area = marco ? marco->mdiArea() : nullptr;
    if (marco_ || !area)
        return;
    marco_ = marco;
    QObject::connect(area, &QMdiArea::subWindowActivated, ventana_, [this](QMdiSubWindow* w) {
        if (!w)
            return;
        if (w != marco_)
            activa_ = false;
        else
            activada();
    });
    if (area->activeSubWindow() == marco_)
        activada();
}

void VigiaActivacion::activada()
{
    if (activa_ || pendiente_)
        return;
    activa_ = true;
    pendiente_ = true;
    QTimer::singleShot(0, ventana_, [this] {
        pendiente_ = false;
        alActivar_();
    });
}

QIcon icono_boton(const QString& clave, const QStyle* estilo)
{
    static const QHash<QString, QStyle::StandardPixmap> estandar{
        {QStringLiteral("guardar"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("cancelar"), QStyle::SP_DialogCancelButton},
        {QStringLiteral("añadir"), QStyle::SP_FileIcon},
        {QStringLiteral("eliminar"), QStyle::SP_TrashIcon},
        {QStringLiteral("primero"), QStyle::SP_MediaSkipBackward},
        {QStringLiteral("anterior"), QStyle::SP_MediaSeekBackward},
        {QStringLiteral("siguiente"), QStyle::SP_MediaSeekForward},
        {QStringLiteral("ultimo"), QStyle::SP_MediaSkipForward},
        {QStringLiteral("actualizar"), QStyle::SP_BrowserReload},
        {QStringLiteral("buscar"), QStyle::SP_FileDialogContentsView},
    };
    if (estandar.contains(clave))
        return estilo->standardIcon(estandar.value(clave));
    return icono_dibujado(clave);
}

QString pista_boton(const QString& clave, const QStringList& palabras)
{
    auto palabra = [&palabras](int n) { return n >= 1 && n <= palabras.size() ? palabras.at(n - 1) : QString(); };
    const QString p2 = palabra(2), p3 = palabra(3), p4 = palabra(4), p5 = palabra(5);
    if (clave == QLatin1String("guardar"))
        return QStringLiteral("Guarda los datos ") + p3 + p2 + QStringLiteral("actual en disco.");
    if (clave == QLatin1String("cancelar"))
        return QStringLiteral("Cancela el proceso de añadir o modificar ") + p4 + p2;
    if (clave == QStringLiteral("añadir"))
        return QStringLiteral("Permite añadir ") + p4 + p2 + QStringLiteral("nuevo.");
    if (clave == QLatin1String("eliminar"))
        return QStringLiteral("Elimina ") + p5 + p2 + palabra(6) + QStringLiteral("actualmente.");
    if (clave == QLatin1String("primero"))
        return QStringLiteral("Muestra los datos ") + p3 + palabra(7) + p2 + QStringLiteral("del fichero.");
    if (clave == QLatin1String("anterior"))
        return QStringLiteral("Muestra los datos ") + p3 + p2 + QStringLiteral("anterior.");
    if (clave == QLatin1String("siguiente"))
        return QStringLiteral("Muestra los datos ") + p3 + QStringLiteral("siguiente ") + p2;
    if (clave == QLatin1String("ultimo"))
        return QStringLiteral("Muestra los datos ") + p3 + palabra(8) + p2 + QStringLiteral("del fichero.");
    if (clave == QLatin1String("actualizar"))
        return QStringLiteral("Actualizar.");
    if (clave == QLatin1String("buscar"))
        return QStringLiteral("Buscar.");
    if (clave == QLatin1String("orden codigo"))
        return QStringLiteral("Orden por código.");
    if (clave == QLatin1String("orden nombre"))
        return QStringLiteral("Orden por nombre.");
    if (clave == QLatin1String("imprimir"))
        return QStringLiteral("Imprime los datos ") + p3 + p2 + QStringLiteral("según el formato de impresión elegido.");
    if (clave == QLatin1String("duplicar"))
        return QStringLiteral("Guarda los datos ") + p3 + p2 + QStringLiteral("actual con otro código.");
    if (clave == QLatin1String("ayuda"))
        return QStringLiteral("Ayuda.");
    if (clave == QLatin1String("salir"))
        return QStringLiteral("Cierra esta ventana y vuelve al menu principal.");
    return {};
}

bool pista_bajo_raton(const QEvent* evento, QWidget* sobre, const QToolBar* barra,
                      const std::function<QString(int)>& pista)
{
    if (!sobre || (sobre != barra && sobre->parentWidget() != barra))
        return false;
    const int x = evento->type() == QEvent::MouseMove
                      ? static_cast<const QMouseEvent*>(evento)->position().toPoint().x()
                      : sobre->width() / 2;
    const int enBarra = sobre == barra ? x : sobre->mapTo(barra, QPoint(x, 0)).x();
    const QString texto = pista(boton_bajo_cursor(barra, enBarra));
    if (texto.isEmpty())
        limpia_mensaje();
    else
        escribe_panel(1, texto);
    return true;
}

void limita_tecleo(QLineEdit* campo, int largo, bool digitos)
{
    campo->setValidator(new LimiteTecleo(campo, largo, digitos));
}

QWidget* crea_flechas(QWidget* padre, const QWidget* editor, std::function<void(int)> paso,
                      QList<QAbstractButton*>* botones)
{
    auto* flechas = new QWidget(padre);
    auto* v = new QVBoxLayout(flechas);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    const int alto = editor->sizeHint().height() / 2;
    for (int sentido : {1, -1}) {
        auto* b = new QToolButton(flechas);
        b->setArrowType(sentido > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(16, alto);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        v->addWidget(b);
        if (botones)
            *botones << b;
        QObject::connect(b, &QToolButton::clicked, flechas, [paso, sentido] { paso(sentido); });
    }
    return flechas;
}

QLabel* crea_marco_imagen(QWidget* padre, const QString& nombre, int lado)
{
    auto* marco = new QLabel(padre);
    marco->setObjectName(nombre);
    marco->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    marco->setAlignment(Qt::AlignCenter);
    marco->setFixedSize(lado, lado);
    marco->setBackgroundRole(QPalette::Base);
    marco->setAutoFillBackground(true);
    return marco;
}

QToolButton* crea_boton_abrir_imagen(QWidget* padre, int indice)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(QStringLiteral("btnAbrir%1").arg(indice));
    b->setIcon(padre->style()->standardIcon(QStyle::SP_DirOpenIcon));
    b->setToolTip(QStringLiteral("Abrir imagen"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QToolButton* crea_boton_ver_imagen(QWidget* padre, int indice)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(QStringLiteral("btnEditar%1").arg(indice));
    b->setIcon(padre->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    b->setToolTip(QStringLiteral("Ver imagen"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

bool carga_imagen(QLabel* marco, const QString& ruta, bool informar)
{
    if (!marco)
        return false;
    if (ruta.isEmpty()) {
        marco->clear();
        return true;
    }
    QImage img;
    int numero = 0;
    QString descripcion;
    if (!QFileInfo(ruta).isFile()) {
        numero = nerror::FicheroNoEncontrado;
        descripcion = QStringLiteral("No se ha encontrado el archivo ") + ruta;
    } else if (!img.load(ruta)) {
        numero = 481;
        descripcion = QStringLiteral("Imagen no válida");
    }
    if (numero) {
        if (informar)
            informa_error(numero, descripcion);
        return false;
    }
    marco->setPixmap(QPixmap::fromImage(
        img.scaled(marco->size() - QSize(6, 6), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return true;
}

void elige_imagen(QLineEdit* campo)
{
    if (!campo)
        return;
    const QString fichero = dialogos().abrir_fichero(QStringLiteral("Abrir imagen"), campo->text(),
                                                     QStringLiteral("Archivos de imagen (*.bmp *.gif *.jpg *.png)"));
    if (!fichero.isEmpty()) {
        campo->setText(fichero);
        campo->setFocus(Qt::OtherFocusReason);
        QCoreApplication::postEvent(campo, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    }
    vuelve_a_carpeta_datos();
}

void abre_imagen(const QString& ruta)
{
    abre_con_windows(ruta, QStringLiteral("open"));
    vuelve_a_carpeta_datos();
}

}  // namespace tpv

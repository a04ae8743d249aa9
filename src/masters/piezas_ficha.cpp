/*
 * Builds and runs the small parts that record windows share. Some functions only create widgets or
 * texts: button icons and hints, field captions, arrows, the picture frame and its buttons. Others
 * act on them: the typing limit is a validator that lives with its field, the activation watcher
 * turns the signals of the window area into one delayed call, and the picture functions load,
 * choose or open a file. Choosing a picture does not load it directly; it fills the field and
 * sends a Tab, so that the field's own leaving does the work.
 */
#include "masters/piezas_ficha.h"

#include "masters/descripcion_ficha.h"

#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/escritorio.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"
#include "shell/formularios.h"
#include "shell/ventana_principal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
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

// Limits typing without cutting texts that the program sets. It is a child of the field, which
// deletes it.
class LimiteTecleo : public QValidator {
public:
    LimiteTecleo(QLineEdit* campo, int largo, bool digitos) : QValidator(campo), largo_(largo), digitos_(digitos)
    {
        // The length before an edit: the field's text already holds the edit while it is checked.
        previo_ = campo->text().size();
        // `textChanged` also comes when the program sets the text, so a long stored value raises
        // the ceiling. With a limit of 10 and a stored text of 15, the operator may edit up to 15;
        // once it is cut to 14, the ceiling is 14, and so on down to 10.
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
        // A limit of 0 or less means no limit on the length.
        return largo_ <= 0 || texto.size() <= tope ? Acceptable : Invalid;
    }

private:
    int largo_;
    bool digitos_;
    qsizetype previo_ = 0;
};

// Puts the process back in the data folder after a file dialog or an opened file; relative paths
// depend on the current folder. With no data folder set, nothing changes.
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
    // `marco_` is set only once the frame is in an area, so a call made too early has no effect
    // and can be repeated.
    if (marco_ || !area)
        return;
    marco_ = marco;
    // The connection ends with `ventana_`, but the lambda uses this object, which must therefore
    // stay alive as long as the window can receive the signal.
    QObject::connect(area, &QMdiArea::subWindowActivated, ventana_, [this](QMdiSubWindow* w) {
        // A null window means that no frame is active now. `activa_` is kept, so coming back to
        // the same frame does not count as a new activation.
        if (!w)
            return;
        if (w != marco_)
            activa_ = false;
        else
            activada();
    });
    // The frame may already be active when the connection is made; its signal has then passed and
    // will not come again.
    if (area->activeSubWindow() == marco_)
        activada();
}

// `activa_` drops repeated signals until another frame takes over. `pendiente_` keeps a second
// call from being queued while one is waiting, as when the focus goes to another frame and back
// before the event loop runs.
void VigiaActivacion::activada()
{
    if (activa_ || pendiente_)
        return;
    activa_ = true;
    pendiente_ = true;
    QTimer::singleShot(0, ventana_, [this] {
        // Cleared before the callback, which may itself cause activations.
        pendiente_ = false;
        alActivar_();
    });
}

QIcon icono_boton(const QString& clave)
{
    // The theme's picture of each command, and the letters of its tile where the theme is missing.
    static const QHash<QString, std::pair<QString, QString>> iconos{
        {QStringLiteral("guardar"), {QStringLiteral("document-save"), QStringLiteral("G")}},
        {QStringLiteral("cancelar"), {QStringLiteral("dialog-cancel"), QStringLiteral("C")}},
        {QStringLiteral("añadir"), {QStringLiteral("list-add"), QStringLiteral("+")}},
        {QStringLiteral("eliminar"), {QStringLiteral("edit-delete"), QStringLiteral("X")}},
        {QStringLiteral("primero"), {QStringLiteral("go-first"), QStringLiteral("|<")}},
        {QStringLiteral("anterior"), {QStringLiteral("go-previous"), QStringLiteral("<")}},
        {QStringLiteral("siguiente"), {QStringLiteral("go-next"), QStringLiteral(">")}},
        {QStringLiteral("ultimo"), {QStringLiteral("go-last"), QStringLiteral(">|")}},
        {QStringLiteral("actualizar"), {QStringLiteral("view-refresh"), QStringLiteral("Ac")}},
        {QStringLiteral("buscar"), {QStringLiteral("edit-find"), QStringLiteral("Bu")}},
        {QStringLiteral("orden codigo"), {QStringLiteral("view-sort-ascending"), QStringLiteral("123")}},
        {QStringLiteral("orden nombre"), {QStringLiteral("view-sort-ascending-name"), QStringLiteral("A-Z")}},
        {QStringLiteral("imprimir"), {QStringLiteral("document-print"), QStringLiteral("Im")}},
        {QStringLiteral("imprimir seleccion"), {QStringLiteral("document-print-preview"), QStringLiteral("Is")}},
        {QStringLiteral("duplicar"), {QStringLiteral("edit-copy"), QStringLiteral("Du")}},
        {QStringLiteral("banco"), {QStringLiteral("document-send"), QStringLiteral("Bc")}},
        {QStringLiteral("ayuda"), {QStringLiteral("help-contents"), QStringLiteral("?")}},
        {QStringLiteral("salir"), {QStringLiteral("window-close"), QStringLiteral("S")}},
    };
    const auto i = iconos.constFind(clave);
    // An unknown key gives an empty icon, not an error.
    return i == iconos.constEnd() ? QIcon() : icono_tema(i->first, i->second);
}

QHash<QString, QString> rotulos_campos(const DescripcionFicha& d)
{
    // Where a control stands, for a caption that needs it: its frame's title, or its page's name.
    auto lugar = [&d](const ControlFicha& c) -> QString {
        // `pos.marco` counts frames within their own page, so `n` advances only on frames of that
        // page: marco 1 on page 2 is the second frame of page 2, wherever it stands in the full
        // list. A frame without a title falls back to the page's name, and a page out of range to
        // the empty text.
        int n = 0;
        for (const MarcoFicha& m : d.marcos) {
            if (m.pagina != c.pos.pagina)
                continue;
            if (n++ == c.pos.marco && !m.titulo.isEmpty())
                return m.titulo;
        }
        return c.pos.pagina >= 0 && c.pos.pagina < d.paginas.size() ? rotulo(d.paginas.at(c.pos.pagina)) : QString();
    };
    // The captions are counted first, because the first of two equal ones must already know that
    // it is repeated. Controls without a field count too, so a field sharing its caption with one
    // of them also gets its place added.
    QHash<QString, int> veces;
    for (const ControlFicha& c : d.controles)
        ++veces[rotulo(c.etiqueta)];
    QHash<QString, QString> r;
    for (const ControlFicha& c : d.controles) {
        QString t = rotulo(c.etiqueta);
        if (t.isEmpty() || c.campo.isEmpty())
            continue;
        if (veces.value(t) > 1) {
            const QString donde = lugar(c);
            if (!donde.isEmpty())
                t += QStringLiteral(" (") + donde + QLatin1Char(')');
        }
        // When two controls show the same field, the caption of the later one stays.
        r.insert(c.campo, t);
    }
    return r;
}

QString pista_boton(const QString& clave, const QStringList& palabras)
{
    // Positions count from 1, and a word the table lacks is empty. The pieces are joined without
    // adding spaces, so the words must bring their own: "del " as word 3 and "cliente " as word 2
    // give "Guarda los datos del cliente actual en disco."
    auto palabra = [&palabras](int n) { return n >= 1 && n <= palabras.size() ? palabras.at(n - 1) : QString(); };
    const QString p2 = palabra(2), p3 = palabra(3), p4 = palabra(4), p5 = palabra(5);
    if (clave == QLatin1String("guardar"))
        return QStringLiteral("Guarda los datos ") + p3 + p2 + QStringLiteral("actual en disco.");
    if (clave == QLatin1String("cancelar"))
        return QStringLiteral("Cancela el proceso de añadir o modificar ") + p4 + p2;
    // QStringLiteral and not QLatin1String, which would read the two UTF-8 bytes of "ñ" as two
    // characters and never match.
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
    // Keys such as "banco" and "imprimir seleccion" have an icon but no hint; `pista_bajo_raton`
    // clears the panel for an empty text.
    return {};
}

bool pista_bajo_raton(const QEvent* evento, QWidget* sobre, const QToolBar* barra,
                      const std::function<QString(int)>& pista)
{
    if (!sobre || (sobre != barra && sobre->parentWidget() != barra))
        return false;
    // Only a mouse move is read for its position, which is relative to `sobre`; for other events
    // the middle of the widget stands in.
    const int x = evento->type() == QEvent::MouseMove
                      ? static_cast<const QMouseEvent*>(evento)->position().toPoint().x()
                      : sobre->width() / 2;
    // The button is looked up in toolbar coordinates: for a button that starts at 60 and is 24
    // wide, its middle, 12, becomes 72.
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
    // Half the editor's preferred height for each arrow: 24 gives two buttons of 12.
    const int alto = editor->sizeHint().height() / 2;
    // Up comes first, both in the layout and in `botones`, so callers find the +1 button before
    // the -1 one.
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
    // The size is fixed because `carga_imagen` scales the picture to the size the label has at
    // that moment.
    marco->setFixedSize(lado, lado);
    marco->setBackgroundRole(QPalette::Base);
    marco->setAutoFillBackground(true);
    return marco;
}

QToolButton* crea_boton_abrir_imagen(QWidget* padre, int indice)
{
    auto* b = new QToolButton(padre);
    // The object name carries the index, so several picture fields can share a window: index 1
    // gives "btnAbrir1".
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
    // `isFile` is also false for a folder, which is reported as a file not found.
    if (!QFileInfo(ruta).isFile()) {
        numero = nerror::FicheroNoEncontrado;
        descripcion = QStringLiteral("No se ha encontrado el archivo ") + ruta;
    } else if (!img.load(ruta)) {
        numero = 481;
        descripcion = QStringLiteral("Imagen no válida");
    }
    // `numero` is still 0 only when the image was loaded. On failure the function returns before
    // touching the label, so the previous picture stays.
    if (numero) {
        if (informar)
            informa_error(numero, descripcion);
        return false;
    }
    // The picture keeps its proportions within a box 6 pixels smaller than the label. In a label
    // of 96, a picture of 180 x 90 becomes 90 x 45, and one of 45 x 45 is enlarged to 90 x 90.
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
        // The focus must be in the field before the Tab is handled, or there would be nothing to
        // leave.
        campo->setFocus(Qt::OtherFocusReason);
        // Posted, not sent: the key is handled after this function returns, and the event queue
        // owns and deletes the event.
        QCoreApplication::postEvent(campo, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    }
    // Runs after a cancelled dialog too, since browsing alone can change the current folder.
    vuelve_a_carpeta_datos();
}

void abre_imagen(const QString& ruta)
{
    abre_con_windows(ruta, QStringLiteral("open"));
    vuelve_a_carpeta_datos();
}

}  // namespace tpv

#include "shell/formularios.h"

#include "platform/ventana_raiz.h"
#include "base/ajustes.h"
#include "platform/dialogos.h"
#include "base/formato_numerico.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"
#include "rules/numeros/conversiones.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionToolButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <optional>

namespace tpv {

namespace {

constexpr int TeclaEnter = 13;
constexpr int TeclaEsc = 27;

// The text an entry field holds, whatever its kind.
QString texto_de(const QWidget* campo)
{
    if (auto* e = qobject_cast<const QLineEdit*>(campo))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(campo))
        return c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(campo))
        return s->text();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(campo))
        return t->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(campo))
        return t->toPlainText();
    return campo ? campo->property("text").toString() : QString();
}

// The caption as the label shows it: a label with a buddy shows its "&" as an underline.
QString texto_etiqueta(const QLabel* etiqueta)
{
    if (!etiqueta)
        return {};
    const QString t = etiqueta->text();
    if (!etiqueta->buddy())
        return t;
    QString r;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char('&')) {
            if (i + 1 < t.size() && t.at(i + 1) == QLatin1Char('&'))
                r += t.at(++i);
            continue;
        }
        r += t.at(i);
    }
    return r;
}

}  // namespace

// ---------------------------------------------------------------- message panel

void limpia_mensaje()
{
    escribe_panel(1, QString());
}

// ---------------------------------------------------------------- record toolbar

void habilita_botones(QToolBar* barra, int grupo, bool habilitado)
{
    if (!barra)
        return;
    QStringList claves;
    if (grupo == 1)
        claves = {BotonAnadir, BotonAyuda, BotonSalir};
    else if (grupo == 2)
        claves = {BotonGuardar, BotonCancelar};
    else
        return;
    for (QAction* a : barra->actions())
        if (claves.contains(a->objectName()))
            a->setEnabled(habilitado);
}

int boton_bajo_cursor(const QToolBar* barra, double x)
{
    if (!barra)
        return 0;
    const QList<QAction*> acciones = barra->actions();
    for (qsizetype i = 0; i < acciones.size(); ++i) {
        const QWidget* w = barra->widgetForAction(acciones.at(i));
        if (!w || !w->isVisibleTo(barra))
            continue;
        const double izquierda = w->x();
        if (izquierda < x && x <= izquierda + w->width())
            return static_cast<int>(i) + 1;
    }
    return 0;
}

namespace {

// The application's style, but a tool button with its caption under its picture drops the space
// Qt adds at either side of the caption, as far as the caption stays wider than the picture.
class EstiloBotonJusto : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType tipo, const QStyleOption* opcion, const QSize& contenido,
                           const QWidget* w) const override
    {
        QSize t = QProxyStyle::sizeFromContents(tipo, opcion, contenido, w);
        const auto* o = qstyleoption_cast<const QStyleOptionToolButton*>(opcion);
        if (tipo != CT_ToolButton || !o || o->toolButtonStyle != Qt::ToolButtonTextUnderIcon || o->text.isEmpty())
            return t;
        const QFontMetrics fm(o->fontMetrics);
        const int espacios = 2 * fm.horizontalAdvance(QLatin1Char(' '));
        const int texto = fm.size(Qt::TextShowMnemonic, o->text).width();
        t.rwidth() -= std::clamp(texto + espacios - o->iconSize.width(), 0, espacios);
        return t;
    }
};

}  // namespace

void botones_justos(QToolBar* barra)
{
    // One for the whole program, gone with the application.
    static QPointer<QStyle> estilo;
    if (!estilo) {
        estilo = new EstiloBotonJusto;
        estilo->setParent(qApp);
    }
    if (!barra)
        return;
    for (QToolButton* b : barra->findChildren<QToolButton*>())
        if (b->style() != estilo)
            b->setStyle(estilo);
}

bool clic_que_suelta(const QWidget* campo)
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        return false;
    // The toolbars of the field's own window: up to its MDI frame or its top-level window.
    for (const QWidget* p = campo; p; p = p->parentWidget()) {
        for (const QToolBar* barra : p->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            for (QAction* a : barra->actions()) {
                if (a->objectName() != BotonCancelar && a->objectName() != BotonSalir)
                    continue;
                const QWidget* boton = barra->widgetForAction(a);
                if (a->isEnabled() && boton && boton->underMouse())
                    return true;
            }
        if (p->isWindow() || qobject_cast<const QMdiSubWindow*>(p))
            break;
    }
    return false;
}

// ---------------------------------------------------------------- entry fields

QString texto_campo_obligatorio(const QString& rotulo)
{
    // The message names the field, so the colon that ends its caption goes: "Desde:" reads
    // "Desde. Campo a rellenar obligatorio.", not "Desde:. Campo ...".
    QString nombre = rotulo;
    while (!nombre.isEmpty() && (nombre.back() == QLatin1Char(':') || nombre.back().isSpace()))
        nombre.chop(1);
    return nombre + QStringLiteral(". Campo a rellenar obligatorio.");
}

void ancho_de_sus_opciones(QComboBox* lista)
{
    lista->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lista->setSizePolicy(QSizePolicy::Minimum, lista->sizePolicy().verticalPolicy());
}

QString texto_campo_obligatorio(const QLabel* etiqueta)
{
    return texto_campo_obligatorio(texto_etiqueta(etiqueta));
}

bool campo_obligatorio(QWidget* campo, const QString& etiqueta, const QString& titulo)
{
    if (!texto_de(campo).isEmpty())
        return false;
    mensaje(texto_campo_obligatorio(etiqueta), Icono::Informacion, Botones::Aceptar, titulo);
    if (campo)
        campo->setFocus();
    return true;
}

bool campo_obligatorio(QWidget* campo, const QLabel* etiqueta, const QString& titulo)
{
    return campo_obligatorio(campo, texto_etiqueta(etiqueta), titulo);
}

QString titulo_ventana(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* sub = qobject_cast<const QMdiSubWindow*>(p))
            return sub->windowTitle();
        if (p->isWindow())
            return p->windowTitle();
    }
    return {};
}

bool valida_fecha(QLineEdit* campo)
{
    if (!campo)
        return true;
    const QString texto = campo->text();
    if (texto.isEmpty())
        return true;
    std::optional<QDate> fecha = lee_fecha(texto);
    if (!fecha && texto.size() >= 6) {
        // The dashes only try the digits typed together as day, month and year; the box is
        // rewritten only when that gives a date, so a wrong one stays as the operator typed it
        // and another try adds no more dashes.
        fecha = lee_fecha(texto.left(2) + QLatin1Char('-') + texto.mid(2, 2) + QLatin1Char('-') + texto.mid(4));
    }
    if (!fecha) {
        mensaje(QStringLiteral("Fecha incorrecta."), Icono::Informacion, Botones::Aceptar, titulo_ventana(campo));
        campo->setFocus();
        return false;
    }
    campo->setText(formatea(*fecha));
    return true;
}

int tecla_decimal(int tecla, bool negativos, const QString& texto_campo)
{
    if (tecla == '-' && !negativos)
        return 0;
    if ((tecla >= 32 && tecla <= 43) || tecla > 57 || tecla == '/')
        return 0;
    if (tecla == '.' && !ajuste_si(ajuste::NoConfiguracionRegional))
        tecla = ',';
    const QChar decimal = formato_numerico().decimal;
    if (tecla == decimal.unicode() && texto_campo.contains(decimal))
        return 0;
    return tecla;
}

int tecla_decimal(int tecla, bool negativos)
{
    return tecla_decimal(tecla, negativos, texto_de(QApplication::focusWidget()));
}

int tecla_entero(int tecla)
{
    return (tecla < 32 || (tecla >= '0' && tecla <= '9')) ? tecla : 0;
}

bool filtra_tecla(QLineEdit* campo, const QKeyEvent* evento, FiltroTeclas filtro)
{
    const int codigo = codigo_tecla(evento);
    if (!campo || codigo == 0 || (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (filtro == FiltroTeclas::Digitos)
        return tecla_entero(codigo) == 0;
    const int r = tecla_decimal(codigo, filtro == FiltroTeclas::DecimalConSigno, campo->text());
    if (r == 0)
        return true;
    if (r != codigo) {
        campo->insert(QString(QChar(r)));
        return true;
    }
    return false;
}

bool supera_largo(const QLineEdit* campo, const QKeyEvent* evento, int largo)
{
    if (!campo || largo <= 0 || codigo_tecla(evento) < 32 ||
        (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    return campo->text().size() - campo->selectedText().size() >= largo;
}

void tecla_intro(int tecla)
{
    if (tecla != TeclaEnter && tecla != TeclaEsc)
        return;
    QCoreApplication::processEvents();
    QWidget* foco = QApplication::focusWidget();
    if (!foco)
        return;
    // Posted, not sent: the caller is still handling the Enter or Esc key.
    if (tecla == TeclaEnter)
        QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    else
        QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier));
}

bool filtra_tecla_decimal(const QKeyEvent* evento, QLineEdit* campo, bool negativos)
{
    return filtra_tecla(campo, evento, negativos ? FiltroTeclas::DecimalConSigno : FiltroTeclas::Decimal);
}

int codigo_tecla(const QKeyEvent* evento)
{
    if (!evento)
        return 0;
    switch (evento->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return TeclaEnter;
    case Qt::Key_Escape: return TeclaEsc;
    default: break;
    }
    const QString texto = evento->text();
    if (texto.isEmpty())
        return 0;
    const int c = texto.at(0).unicode();
    return (c < 32 || c == 127) ? 0 : c;
}

void selecciona_texto(QWidget* campo)
{
    if (!campo)
        return;
    QComboBox* combo = qobject_cast<QComboBox*>(campo);
    if (!combo && qobject_cast<QLineEdit*>(campo))
        combo = qobject_cast<QComboBox*>(campo->parentWidget());
    if (combo) {
        if (combo->isEditable() && combo->lineEdit()) {
            combo->lineEdit()->deselect();
            combo->lineEdit()->setCursorPosition(0);
        }
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        e->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(campo))
        s->selectAll();
    else if (auto* t = qobject_cast<QPlainTextEdit*>(campo))
        t->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(campo))
        t->selectAll();
}

void selecciona_texto()
{
    selecciona_texto(QApplication::focusWidget());
}

// ---------------------------------------------------------------- calendar

bool es_bisiesto(int anyo)
{
    return (anyo % 4 == 0 && anyo % 100 != 0) || anyo % 400 == 0;
}

int dias_mes(int mes, int anyo)
{
    switch (mes) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 2: return es_bisiesto(anyo) ? 29 : 28;
    default: return 30;
    }
}

// ---------------------------------------------------------------- windows and lists

namespace {

// The window inside the frame has a fixed size.
bool de_tamano_fijo(const QMdiSubWindow* marco)
{
    const QWidget* interior = marco->widget();
    return interior && interior->minimumSize() == interior->maximumSize();
}

// A frame fits the fixed size of its window: sized to the window's size hint, as Qt sizes a
// frame, it was wider than a window that keeps a smaller size, and larger than the area for it.
void ajusta_a_ventana_fija(QMdiSubWindow* marco)
{
    if (!de_tamano_fijo(marco) || marco->isMaximized() || marco->isMinimized())
        return;
    const QMargins m = marco->contentsMargins();
    const QSize justo = marco->widget()->size().grownBy(m);
    if (marco->size() != justo)
        marco->resize(justo);
}

// Where `entera_en_area` last left a child window, kept on its frame: while the frame stands
// there, its place is still the one the program gave it as it opened.
const char* const SitioDado = "tpvSitioDado";

// The place nearest `sitio` where a window of size `tamano` lies whole in an area of size
// `libre`; one larger than the area keeps its top left at the area's, its title bar in sight.
QPoint dentro_de(QPoint sitio, QSize tamano, QSize libre)
{
    return {std::clamp(sitio.x(), 0, std::max(0, libre.width() - tamano.width())),
            std::clamp(sitio.y(), 0, std::max(0, libre.height() - tamano.height()))};
}

// Where and at what size a window that fits the area goes from `propio` so that it covers the
// title bar of no other window open there, of its kind or another: a second one, centred as the
// first was, stood just on it and hid it, and windows of one size of different kinds did the
// same. It steps down and right of the title bar it covers by the height of a title bar, as
// cascaded windows do, and again from the next it covers; at each place, where the area has no
// room for the window, it takes that place shrunk by what does not fit, as far as its layout
// lets it. Failing every step it cascades from the area's top left to the first place that
// covers no title bar; failing that it takes the step whole past the last title bar it covers,
// its lower edge for the area to scroll to. Minimised and maximised windows are left out.
QRect libre_de_otras(const QMdiSubWindow* marco, const QRect& propio, QSize libre)
{
    const QMdiArea* area = marco->mdiArea();
    if (!area)
        return propio;
    const int paso = std::max(marco->contentsMargins().top(), 1);
    QList<QRect> barras;
    for (const QMdiSubWindow* s : area->subWindowList())
        if (s != marco && s->isVisible() && !s->isMinimized() && !s->isMaximized())
            barras << QRect(s->pos(), QSize(s->width(), paso));
    // The highest title bar the place covers: the step from it is the shortest that clears it.
    const auto tapada = [&](const QRect& r) -> const QRect* {
        const QRect* b = nullptr;
        for (const QRect& x : barras)
            if (r.intersects(x) && (!b || x.y() < b->y()))
                b = &x;
        return b;
    };
    const QRect zona(QPoint(0, 0), libre);
    const QSize minimo =
        de_tamano_fijo(marco) ? marco->size() : marco->minimumSizeHint().expandedTo(marco->minimumSize());
    // The place whole in the area, or shrunk to what of it lies there, covering no title bar.
    const auto cabe = [&](const QRect& r) -> std::optional<QRect> {
        if (zona.contains(r) && !tapada(r))
            return r;
        const QRect menor(r.topLeft(), r.size().boundedTo(libre - QSize(r.x(), r.y())));
        if (menor.width() >= minimo.width() && menor.height() >= minimo.height() && !tapada(menor))
            return menor;
        return std::nullopt;
    };
    if (!tapada(propio))
        return propio;

    // Each step clears the title bar it starts from, so the top goes down at every one and the
    // steps end past the last title bar.
    const QPoint escalon(paso, paso);
    QRect r = propio;
    while (const QRect* b = tapada(r)) {
        r = QRect(b->topLeft() + escalon, propio.size());
        if (const auto sitio = cabe(r))
            return *sitio;
    }
    for (QRect c(QPoint(0, 0), propio.size()); zona.contains(c.topLeft()); c.translate(escalon))
        if (const auto sitio = cabe(c))
            return *sitio;
    return r;
}

}  // namespace

void centra_formulario(QWidget* ventana, bool centrar)
{
    if (!centrar || !ventana)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(ventana);
    if (!sub)
        sub = qobject_cast<QMdiSubWindow*>(ventana->parentWidget());
    if (sub) {
        ajusta_a_ventana_fija(sub);
        const QWidget* zona = sub->mdiArea() ? sub->mdiArea()->viewport() : sub->parentWidget();
        if (zona)
            sub->move((zona->width() - sub->width()) / 2, (zona->height() - sub->height()) / 2);
        // Centred in an area it does not fit, its title bar would go up under the toolbar.
        entera_en_area(sub);
        return;
    }
    if (ventana->isWindow()) {
        QMainWindow* principal = ventana_raiz();
        if (!principal || principal == ventana)
            return;
        QWidget* zona = principal->centralWidget() ? principal->centralWidget() : principal;
        if (auto* area = qobject_cast<QMdiArea*>(zona))
            zona = area->viewport();
        const QPoint origen = zona->mapToGlobal(QPoint(0, 0));
        const QSize exterior = ventana->frameGeometry().size();
        ventana->move(origen.x() + (zona->width() - exterior.width()) / 2,
                      origen.y() + (zona->height() - exterior.height()) / 2);
        return;
    }
    if (const QWidget* padre = ventana->parentWidget())
        ventana->move((padre->width() - ventana->width()) / 2, (padre->height() - ventana->height()) / 2);
}

void entera_en_area(QMdiSubWindow* marco)
{
    if (!marco || marco->isMaximized() || marco->isMinimized())
        return;
    const QWidget* zona = marco->mdiArea() ? marco->mdiArea()->viewport() : marco->parentWidget();
    if (!zona || !zona->isVisible())
        return;
    ajusta_a_ventana_fija(marco);
    const QSize libre = zona->size();
    if (marco->width() > libre.width() || marco->height() > libre.height()) {
        // Maximised it takes the whole area and can still be restored or closed from the menu
        // bar, whatever its size; what its contents need beyond the area, the area scrolls to.
        // A window of a fixed size keeps it there, at the area's top left rather than floating
        // in the middle of the room it cannot fill.
        if (de_tamano_fijo(marco) && marco->layout())
            marco->layout()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        marco->showMaximized();
        return;
    }
    const QPoint dentro = dentro_de(marco->pos(), marco->size(), libre);
    const QRect sitio = libre_de_otras(marco, QRect(dentro, marco->size()), libre);
    if (sitio.size() != marco->size())
        marco->resize(sitio.size());
    if (sitio.topLeft() != marco->pos())
        marco->move(sitio.topLeft());
    marco->setProperty(SitioDado, marco->geometry());
}

void ajusta_en_area(QMdiSubWindow* marco, QSize tamano)
{
    if (!marco)
        return;
    // Read before the frame changes: the operator may have moved or sized it since it opened.
    const bool en_su_sitio = !marco->isMaximized() && !marco->isMinimized() &&
                             marco->property(SitioDado).toRect() == marco->geometry();
    if (const QMdiArea* area = marco->mdiArea()) {
        const QSize libre = area->viewport()->size();
        tamano = tamano.boundedTo(libre.expandedTo(marco->minimumSizeHint()));
        marco->move(dentro_de(marco->pos(), tamano, libre));
    }
    marco->resize(tamano);
    if (en_su_sitio)
        entera_en_area(marco);
}

void ordena_lista(QAbstractItemView* lista, int columna)
{
    if (!lista || columna < 0)
        return;
    auto* arbol = qobject_cast<QTreeView*>(lista);
    auto* tabla = qobject_cast<QTableView*>(lista);
    QHeaderView* cabecera = arbol ? arbol->header() : tabla ? tabla->horizontalHeader() : nullptr;
    if (!cabecera) {
        if (lista->model())
            lista->model()->sort(columna, Qt::AscendingOrder);
        return;
    }
    // The order last set is kept on the header itself: a clickable header flips its own sort
    // indicator on a mouse click before it says which section was clicked, so the indicator
    // cannot tell what this procedure set the time before.
    const QVariant anterior = cabecera->property("tpvOrdenColumna");
    const bool era_ascendente = anterior.isValid() && anterior.toInt() == columna &&
                                cabecera->property("tpvOrdenAscendente").toBool();
    const Qt::SortOrder orden = era_ascendente ? Qt::DescendingOrder : Qt::AscendingOrder;
    cabecera->setProperty("tpvOrdenColumna", columna);
    cabecera->setProperty("tpvOrdenAscendente", orden == Qt::AscendingOrder);
    cabecera->setSortIndicatorShown(true);
    if (arbol)
        arbol->sortByColumn(columna, orden);
    else
        tabla->sortByColumn(columna, orden);
}

// ---------------------------------------------------------------- wording

QString singular(const QString& palabra)
{
    if (palabra.isEmpty())
        return {};
    QString r = palabra.left(palabra.size() - 1);
    if (r.endsWith(QLatin1Char('e'), Qt::CaseInsensitive))
        r.chop(1);
    return r;
}

QString singular_documento(const QString& nombre)
{
    const qsizetype espacio = nombre.indexOf(QLatin1Char(' '));
    if (espacio < 0)
        return {};
    return singular(nombre.left(espacio)) + QLatin1Char(' ') + nombre.mid(espacio + 1);
}

bool es_masculino(const QString& nombre)
{
    // A name of several words takes the gender of its first, the noun the others qualify:
    // "Formas de Pago" is feminine, "Tipos de Impuestos" masculine.
    const QString s = singular(nombre.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty));
    return s.isEmpty() || s.back().toLower() != QLatin1Char('a');
}

}  // namespace tpv

#include "documents/rejilla_lineas.h"

#include "platform/dialogos.h"
#include "rules/maestros/linea_articulo.h"
#include "rules/numeros/conversiones.h"
#include "shell/formularios.h"
#include "shell/medidas.h"
#include "shell/textos_enteros.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace tpv {

namespace {

constexpr int EspacioTecla = 32;
constexpr int TeclaTab = 9;
constexpr int TeclaEnter = 13;
constexpr int TeclaEsc = 27;

const QString SoloNumeros = QStringLiteral("Solo se permiten números");

}  // namespace

RejillaLineas::RejillaLineas(PoliticaLineas politica, QWidget* padre) : QWidget(padre)
{
    modelo_ = new ModeloLineas(std::move(politica), this);
    vista_ = new QTableView(this);
    vista_->setObjectName(QStringLiteral("gridArticulos"));
    vista_->setModel(modelo_);
    vista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista_->setSelectionMode(QAbstractItemView::SingleSelection);
    vista_->setSelectionBehavior(QAbstractItemView::SelectItems);
    vista_->setTabKeyNavigation(false);
    vista_->verticalHeader()->hide();
    vista_->horizontalHeader()->setMinimumSectionSize(0);
    vista_->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < modelo_->columnCount(); ++c)
        vista_->horizontalHeader()->resizeSection(c, ancho_columna(c));
    // A size, a colour or an amount longer than its column was designed for widens it.
    sigue_contenido(vista_);
    vista_->installEventFilter(this);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(vista_);

    editor_ = new QLineEdit(this);
    editor_->setObjectName(QStringLiteral("txtEdit"));
    editor_->setFrame(false);
    editor_->hide();
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Typed over, a refused code is what the person typed.
        if (t != codigo_en_vista_)
            codigo_en_vista_.clear();
        if (abierto_ && t != modelo_->texto(fila_editor_, columna_editor_))
            Q_EMIT editor_cambiado();
    });
    connect(vista_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && editable(i.row(), i.column()))
            abre_editor(EspacioTecla);
    });
    connect(vista_->selectionModel(), &QItemSelectionModel::currentChanged, this, &RejillaLineas::cambio_celda);
    // The editor follows its cell when the lines scroll under it.
    for (QScrollBar* barra : {vista_->horizontalScrollBar(), vista_->verticalScrollBar()})
        connect(barra, &QScrollBar::valueChanged, this, [this] {
            if (abierto_)
                coloca_editor();
        });
    ir_a(0, 0);
}

int RejillaLineas::ancho_columna(int c) const
{
    const ColumnaLinea& col = modelo_->columna(c);
    const int ancho = px(col.ancho);
    if (ancho <= 1)
        return ancho;  // a hidden column stays hidden
    // A shown column is at least as wide as its title and the digits it must show whole, so that
    // the cashier reads them at a glance whatever the screen's font.
    const QFontMetrics medidas(vista_->font());
    const int margen = 2 * vista_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    return std::max({ancho, medidas.horizontalAdvance(col.titulo) + margen,
                     col.cifras * medidas.horizontalAdvance(QLatin1Char('0')) + margen});
}

int RejillaLineas::fila() const
{
    return vista_->currentIndex().row();
}

int RejillaLineas::columna() const
{
    return vista_->currentIndex().column();
}

void RejillaLineas::ir_a(int f, int c)
{
    vista_->setCurrentIndex(modelo_->index(f, c));
}

bool RejillaLineas::editable(int f, int c) const
{
    if (c < 0 || c >= modelo_->columnCount() || modelo_->fija(f))
        return false;
    const auto& regla = modelo_->columna(c).editable;
    return regla && regla();
}

void RejillaLineas::cambio_celda(const QModelIndex&, const QModelIndex&)
{
    // Leaving a cell with the editor open stores what was typed in the cell left (or, refused,
    // brings the current cell back to it).
    if (abierto_)
        termina(Motivo::Otro);
    const QModelIndex i = vista_->currentIndex();
    const QString p = i.isValid() ? modelo_->columna(i.column()).pista : QString();
    if (p != pista_) {
        pista_ = p;
        Q_EMIT pista_cambiada(pista_);
    }
}

void RejillaLineas::coloca_editor()
{
    const QRect celda = vista_->visualRect(modelo_->index(fila_editor_, columna_editor_));
    editor_->setGeometry(QRect(vista_->viewport()->mapTo(this, celda.topLeft()), celda.size()));
}

void RejillaLineas::abre_editor(int tecla)
{
    const QModelIndex i = vista_->currentIndex();
    if (!i.isValid())
        return;
    const ColumnaLinea& c = modelo_->columna(i.column());
    fila_editor_ = i.row();
    columna_editor_ = i.column();
    // Emptied first, so that opening on the same text as the last edit still tells the window.
    editor_->clear();
    olvida_ritmo();
    abierto_ = true;
    prepara_caja(editor_, c.regla());
    if (tecla >= 0 && tecla <= EspacioTecla) {
        abre_sobre(modelo_->texto(i.row(), i.column()));
    } else {
        texto_abierto_.clear();
        editor_->setText(QString(QChar(tecla)));
        editor_->setCursorPosition(1);
    }
    coloca_editor();
    editor_->show();
    editor_->raise();
    editor_->setFocus(Qt::OtherFocusReason);
}

void RejillaLineas::abre_sobre(const QString& texto)
{
    texto_abierto_ = texto;
    olvida_ritmo();
    // A code scanned after what the cell holds must fit whole beside it.
    const ColumnaLinea& c = modelo_->columna(columna_editor_);
    const int codigo = modelo_->politica().columna_codigo;
    if (c.toma_codigo && c.longitud > 0 && codigo >= 0)
        editor_->setMaxLength(int(texto.size()) + std::max(c.longitud, modelo_->columna(codigo).longitud));
    editor_->setText(texto);
    editor_->end(false);
}

void RejillaLineas::pon_texto_editor(const QString& texto)
{
    if (!abierto_)
        abre_editor(EspacioTecla);
    abre_sobre(texto);
    editor_->setFocus(Qt::OtherFocusReason);
}

QString RejillaLineas::escaneado(quint64 intro) const
{
    // The scan is the burst that ends with this Enter: the keys since the last pause and the last
    // key that edits, the Enter no pause after them.
    std::vector<quint64> ritmo = ritmo_;
    ritmo.push_back(intro);
    const QString rafaga = rafaga_.trimmed();
    if (rafaga.isEmpty() || !al_ritmo_de_escaner(ritmo))
        return {};
    // After other keys in the same editor only a burst longer than a person's last keys is a
    // scan. A burst that is all the editor got (it opened on the cell's value, on the scan's
    // first key, over a refused code) is one from two characters; one character alone only where
    // an article has it: a quick person's digit and Enter come as fast.
    if (tras_otras_teclas_)
        return rafaga.size() >= CaracteresCodigoTrasTeclas ? rafaga : QString();
    if (rafaga.size() > 1 || (articulo_conocido_ && articulo_conocido_(rafaga)))
        return rafaga;
    return {};
}

QString RejillaLineas::codigo_escrito(const QString& texto, const QString& escaneo) const
{
    // A scan is a code whatever the editor held, however it opened: the code is the keys of its
    // burst, never the editor's text read as a number.
    if (!escaneo.isEmpty())
        return escaneo;
    // At a person's pace only what cannot be a number is a code. The editor opened on the
    // cell's text with the caret after it: what came after that text is judged alone, so that a
    // code typed there is never read together with the old value.
    const bool tras_texto =
        !texto_abierto_.isEmpty() && texto.size() > texto_abierto_.size() && texto.startsWith(texto_abierto_);
    const QString anadido = tras_texto ? texto.mid(texto_abierto_.size()).trimmed() : QString();
    if (tras_texto && es_codigo_en_numero(anadido))
        return anadido;
    if (es_codigo_en_numero(texto))
        return texto.trimmed();
    return {};
}

quint64 RejillaLineas::instante(const QKeyEvent* k)
{
    if (k->timestamp() != 0)
        ultima_tecla_ = k->timestamp();
    return ultima_tecla_;
}

void RejillaLineas::anota_tecla(const QKeyEvent* k)
{
    const quint64 t = instante(k);
    if (!abierto_ || k->type() != QEvent::KeyPress)
        return;
    // A modifier alone is no key of its own: a scanner presses Shift for a capital in its burst.
    switch (k->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return;
    default:
        break;
    }
    // The window system's auto-repeat flag tells nothing here: Qt's X11 plugin flags the second
    // of two equal characters that came in one burst ("2002"), and a key held down repeats only
    // after the keyboard's delay, a pause that is already a person's.
    const QString texto = k->text();
    const bool escribe = !texto.isEmpty() && std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isPrint(); });
    if (!rafaga_.isEmpty() && (!escribe || pausa_entre_teclas(ritmo_.back(), t))) {
        // A pause, or a key that edits: what came before is no part of the next burst.
        tras_otras_teclas_ = true;
        ritmo_.clear();
        rafaga_.clear();
    }
    if (escribe) {
        ritmo_.push_back(t);
        rafaga_ += texto;
    } else {
        // A correction, a caret move, a selection or a paste: no scanner sends one.
        tras_otras_teclas_ = true;
    }
}

void RejillaLineas::olvida_ritmo()
{
    ritmo_.clear();
    rafaga_.clear();
    tras_otras_teclas_ = false;
}

bool RejillaLineas::cierra_editor(bool escribe)
{
    return termina(escribe ? Motivo::Otro : Motivo::Escape);
}

void RejillaLineas::reabre(int f, int c, const QString& texto)
{
    avanzar_ = false;
    ir_a(f, c);
    abre_editor(EspacioTecla);
    texto_abierto_.clear();
    editor_->setText(texto);
    editor_->selectAll();
    olvida_ritmo();
}

bool RejillaLineas::termina(Motivo motivo, const QString& escaneo)
{
    if (!abierto_)
        return true;
    const QString texto = editor_->text();
    const int f = fila_editor_;
    const int c = columna_editor_;
    const ModeloLineas::Celda antes = modelo_->celda(f, c);
    // A code refused and left in view is no number: Enter asks about it again, and leaving the
    // cell any other way closes the editor as Esc does, the cell keeping its value.
    const bool en_vista = !codigo_en_vista_.isEmpty();
    codigo_en_vista_.clear();
    if (en_vista && motivo == Motivo::Otro)
        motivo = Motivo::Escape;
    const bool toma_codigo = modelo_->columna(c).toma_codigo && motivo != Motivo::Escape;
    // A scan: the cell keeps its number, the code goes to the window.
    QString escaneado;
    if (toma_codigo && motivo == Motivo::Intro)
        escaneado = en_vista ? texto.trimmed() : codigo_escrito(texto, escaneo);
    const bool codigo = !escaneado.isEmpty();
    texto_abierto_.clear();
    olvida_ritmo();
    if (toma_codigo && motivo != Motivo::Intro && !es_numero_tecleado(texto)) {
        // Only Enter ends a code; what is left otherwise would be written as 0.
        abierto_ = false;
        editor_->hide();
        vista_->setFocus(Qt::OtherFocusReason);
        en_dialogo_ = true;
        mensaje(SoloNumeros, Icono::Informacion, Botones::Aceptar, titulo_ventana(this));
        en_dialogo_ = false;
        reabre(f, c, texto);
        return false;
    }
    abierto_ = false;
    editor_->hide();
    if (motivo != Motivo::Escape && !codigo)
        modelo_->pon_valor(f, c, modelo_->valor_tecleado(c, texto));
    // Hidden, the editor hands the focus to the grid; but where it is losing it to another
    // control (a click there, a window command such as F12 moving on), that control keeps it.
    if (!perdiendo_foco_)
        vista_->setFocus(Qt::OtherFocusReason);
    rechazada_ = false;
    if (codigo) {
        avanzar_ = false;
        Q_EMIT codigo_en_numero(f, c, escaneado);
        if (rechazada_) {
            rechazada_ = false;
            reabre(f, c, escaneado);
            codigo_en_vista_ = escaneado;
            return false;
        }
        return true;
    }
    Q_EMIT celda_dejada(f, c, texto, motivo);
    if (rechazada_) {
        rechazada_ = false;
        modelo_->pon_celda(f, c, antes);
        reabre(f, c, texto);
        return false;
    }
    if (motivo == Motivo::Intro && avanzar_)
        avanza();
    if (motivo == Motivo::Intro)
        avanzar_ = false;
    return true;
}

void RejillaLineas::avanza()
{
    const int c = columna();
    if (c < 0 || c + 1 >= modelo_->columnCount())
        return;
    int destino = modelo_->columna(c).siguiente;
    if (destino < 0)
        destino = c + 1;
    while (destino + 1 < modelo_->columnCount() && modelo_->columna(destino).saltada &&
           modelo_->columna(destino).saltada())
        ++destino;
    ir_a(fila(), destino);
}

bool RejillaLineas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == editor_) {
        if (evento->type() == QEvent::KeyPress)
            return tecla_editor(static_cast<QKeyEvent*>(evento));
        if (evento->type() == QEvent::FocusOut && abierto_ && !en_dialogo_) {
            // A popup or another window taking the focus is no leaving of the cell, nor a click
            // on the window's "Cancelar" or "Salir": what is dropped is not checked.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(evento)->reason();
            const auto pierde = [this] {
                perdiendo_foco_ = true;
                const bool dejado = termina(Motivo::Otro);
                perdiendo_foco_ = false;
                return dejado;
            };
            if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason && editor_->isVisible() &&
                !clic_que_suelta(editor_) && !pierde()) {
                // Refused: the control that is taking the focus gets it after this event; the
                // editor takes it back once that is done.
                QTimer::singleShot(0, editor_, [this] {
                    if (abierto_) {
                        editor_->setFocus(Qt::OtherFocusReason);
                        editor_->selectAll();
                    }
                });
            }
        }
        return false;
    }
    if (objeto == vista_ && evento->type() == QEvent::KeyPress)
        return tecla_rejilla(static_cast<QKeyEvent*>(evento));
    return QWidget::eventFilter(objeto, evento);
}

bool RejillaLineas::tecla_rejilla(QKeyEvent* k)
{
    // Keys that reach the grid while the editor is open (a scanner types faster than the focus
    // moves: the first key opened the editor, the next ones were already on their way to the
    // grid) belong to the editor, in the order they came.
    if (abierto_ && editor_->isVisible()) {
        QKeyEvent copia(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
        copia.setTimestamp(k->timestamp());
        QCoreApplication::sendEvent(editor_, &copia);
        return true;
    }
    instante(k);
    const int c = columna();
    if (c < 0)
        return false;
    const ColumnaLinea& col = modelo_->columna(c);
    const bool fija = modelo_->fija(fila());
    if (k->key() == Qt::Key_F12 && col.f12) {
        Q_EMIT fin_lineas(c);
        return true;
    }
    if (!fija && ((k->key() == Qt::Key_F4 && col.f4) || (k->key() == Qt::Key_F9 && col.f9))) {
        abre_editor(EspacioTecla);
        return tecla_editor(k);
    }
    const int codigo = codigo_tecla(k);
    if (codigo == 0 || codigo == TeclaEsc || codigo == TeclaTab)
        return false;  // navigation, and keys the window handles
    // A character a cell refuses is refused aloud: a scan that lands on it is never lost unheard.
    const auto rehusa = [codigo] {
        if (codigo >= 32)
            dialogos().pitido();
        return true;
    };
    if (fija)
        return rehusa();
    if (codigo == TeclaEnter) {
        if (col.intro == ColumnaLinea::Intro::Salida) {
            Q_EMIT intro_fin_linea(c);
            return true;
        }
        if (editable(fila(), c))
            abre_editor(codigo);
        else if (col.intro == ColumnaLinea::Intro::Derecha && c + 1 < modelo_->columnCount())
            ir_a(fila(), c + 1);
        return true;
    }
    if (!editable(fila(), c) || !col.por_teclado)
        return rehusa();
    // A key the filter refuses opens the editor on the cell's text; a letter where a code may
    // land opens it with the letter, the first of the code.
    int abre = col.decimal ? tecla_decimal(codigo, true, QString()) : codigo;
    if (abre == 0 && col.toma_codigo && QChar(codigo).isLetter())
        abre = codigo;
    if (abre == 0)
        rehusa();
    abre_editor(abre);
    if (abre > EspacioTecla)
        anota_tecla(k);
    return true;
}

bool RejillaLineas::tecla_editor(QKeyEvent* k)
{
    const int c = columna_editor_;
    const SalidaCelda salida = salida_de_tecla(k);
    if (salida == SalidaCelda::Ninguna)
        anota_tecla(k);
    switch (salida) {
    case SalidaCelda::Intro:
        avanzar_ = true;
        termina(Motivo::Intro, escaneado(instante(k)));
        return true;
    case SalidaCelda::Escape:
        termina(Motivo::Escape);
        return true;
    case SalidaCelda::Arriba:
    case SalidaCelda::Abajo: {
        const int paso = k->key() == Qt::Key_Up ? -1 : 1;
        if (!termina(Motivo::Otro))
            return true;
        const int destino = fila() + paso;
        if (destino >= 0 && destino < modelo_->rowCount())
            ir_a(destino, columna());
        return true;
    }
    case SalidaCelda::Ninguna:
        break;
    }
    switch (k->key()) {
    case Qt::Key_F4:
        avanzar_ = false;
        if (c >= 0 && modelo_->columna(c).f4) {
            en_dialogo_ = true;
            Q_EMIT busqueda_pedida(fila_editor_, c);
            en_dialogo_ = false;
        }
        return true;
    case Qt::Key_F9:
        pide_cantidad();
        termina(Motivo::Otro);
        return true;
    case Qt::Key_F12:
        if (c >= 0 && modelo_->columna(c).f12 && termina(Motivo::Otro))
            Q_EMIT fin_lineas(c);
        return true;
    default:
        break;
    }
    return c >= 0 && filtra_tecla_celda(k, editor_, modelo_->columna(c).regla());
}

void RejillaLineas::pide_cantidad()
{
    const int destino = modelo_->politica().columna_cantidad;
    if (destino < 0)
        return;
    const QString titulo = titulo_ventana(this);
    en_dialogo_ = true;
    for (;;) {
        const std::optional<QString> r = dialogos().entrada(QStringLiteral("Introduzca Cantidad: "), titulo, {}, false);
        const QString cantidad = r ? r->left(9) : QString();
        if (cantidad.isEmpty())
            break;
        if (!es_numerico(cantidad)) {
            mensaje(SoloNumeros, Icono::Informacion, Botones::Aceptar, titulo);
            continue;
        }
        // The editor open over the quantity itself takes the answer, so that leaving it keeps it.
        if (abierto_ && columna_editor_ == destino)
            editor_->setText(cantidad);
        modelo_->pon_texto(fila(), destino, cantidad);
        break;
    }
    en_dialogo_ = false;
}

bool RejillaLineas::nueva_linea(bool al_final)
{
    if (!termina(Motivo::Otro))
        return false;
    vista_->setFocus(Qt::OtherFocusReason);
    const bool sin_codigo = modelo_->politica().lineas_sin_codigo;
    if (cerrado_ || (sin_codigo ? modelo_->vacia(fila())
                                : modelo_->texto(fila(), modelo_->politica().columna_codigo).isEmpty()))
        return false;
    const bool fija = modelo_->fija(fila());
    if (!fija)
        Q_EMIT linea_terminada(fila());
    int nueva = al_final || fija ? modelo_->rowCount() : fila() + 1;
    // At the end, an empty last line is the new one: lines scanned in the middle leave one there.
    if (nueva == modelo_->rowCount() && modelo_->vacia(nueva - 1) && !modelo_->fija(nueva - 1))
        --nueva;
    else
        modelo_->inserta_linea(nueva);
    ir_a(nueva, 0);
    avanzar_ = false;
    return true;
}

void RejillaLineas::copia_anterior(bool abono)
{
    if (!termina(Motivo::Otro))
        return;
    vista_->setFocus(Qt::OtherFocusReason);
    if (cerrado_ || modelo_->fija(fila()))
        return;
    int destino = fila();
    if (!modelo_->vacia(destino))
        modelo_->inserta_linea(++destino);
    // A document without lines has nothing to repeat.
    if (destino == 0) {
        return;
    }
    modelo_->copia_linea(destino - 1, destino);
    const int cc = modelo_->politica().columna_cantidad;
    if (abono && cc >= 0) {
        // The refund of a refund is a refund too; the quantity keeps every decimal it has.
        const double q = std::fabs(modelo_->numero(destino, cc));
        modelo_->pon_valor(destino, cc, q == 0 ? 0.0 : -q);
    }
    ir_a(destino, 0);
    avanzar_ = false;
    Q_EMIT lineas_cambiadas();
    Q_EMIT linea_terminada(destino);
    modelo_->inserta_linea(destino + 1);
    ir_a(destino + 1, 0);
    vista_->setFocus(Qt::OtherFocusReason);
}

void RejillaLineas::repite_linea()
{
    copia_anterior(false);
}

void RejillaLineas::abona_linea()
{
    copia_anterior(true);
}

void RejillaLineas::elimina_linea()
{
    if (cerrado_ || modelo_->fija(fila()))
        return;
    // What was being typed goes with its line: no rule runs on a line about to go.
    if (abierto_) {
        abierto_ = false;
        editor_->hide();
        vista_->setFocus(Qt::OtherFocusReason);
    }
    const int f = fila();
    const int c = columna();
    modelo_->elimina_linea(f);
    ir_a(std::min(f, modelo_->rowCount() - 1), std::max(c, 0));
    Q_EMIT lineas_cambiadas();
}

}  // namespace tpv

/*
 * Turns what is typed in a grid cell into a value and back into text, and runs the edit box laid
 * over the cell. A key reaches `eventFilter` first, which offers it to the window, then looks for
 * a leaving key, then applies the column's filters. A key that leaves with a write emits
 * `commitData`, on which the view calls `setModelData`. The two methods talk through the mutable
 * flags: `intro_` goes in with the commit and `rechazada_` comes back, so it must be emitted
 * before the box closes.
 */
#include "shell/editor_celda.h"

#include "platform/dialogos.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/totales_ticket.h"
#include "shell/formularios.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace tpv {

namespace {

// The display kind of a number form; amounts in `moneda`.
int tipo_formato(FormaCelda forma, int moneda)
{
    switch (forma) {
    case FormaCelda::Cantidad: return Cantidades;
    case FormaCelda::Importe: return moneda == Pesetas ? Pesetas : Euros;
    case FormaCelda::Descuento: return Descuento;
    // 0 means no display kind: `como_se_muestra` then returns the number unrounded.
    default: return 0;
    }
}

}  // namespace

bool es_forma_numero(FormaCelda forma)
{
    return forma != FormaCelda::Texto;
}

double como_se_muestra(FormaCelda forma, double valor, int moneda)
{
    const int tipo = tipo_formato(forma, moneda);
    return tipo == 0 ? valor : redondea_como(valor, tipo);
}

QVariant valor_tecleado(FormaCelda forma, const QString& texto, int moneda)
{
    switch (forma) {
    case FormaCelda::Texto: return texto.isEmpty() ? QVariant() : QVariant(texto);
    // A rate is typed as a single-precision field takes it ("-" gives 0), kept as the decimal typed.
    case FormaCelda::Numero: return QVariant(a_numero(texto));
    // Rounded on reading, so the value kept is the one on screen: with two decimals shown, 1,239
    // is kept as 1.24.
    default: return QVariant(como_se_muestra(forma, a_doble(texto), moneda));
    }
}

QString texto_de_valor(FormaCelda forma, const QVariant& valor, int moneda)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    if (forma == FormaCelda::Texto)
        return valor.toString();
    if (forma == FormaCelda::Numero)
        return formatea(QVariant(valor.toDouble()));
    return formatea(QVariant(valor.toDouble()), tipo_formato(forma, moneda));
}

SalidaCelda salida_de_tecla(const QKeyEvent* k, bool solas_flechas)
{
    // The keypad modifier is not among these, so arrows on the numeric keypad count as plain ones.
    const bool modificada = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return SalidaCelda::Intro;
    case Qt::Key_Escape: return SalidaCelda::Escape;
    case Qt::Key_Up: return solas_flechas && modificada ? SalidaCelda::Ninguna : SalidaCelda::Arriba;
    case Qt::Key_Down: return solas_flechas && modificada ? SalidaCelda::Ninguna : SalidaCelda::Abajo;
    default: return SalidaCelda::Ninguna;
    }
}

void prepara_caja(QLineEdit* caja, const ReglaCelda& regla)
{
    // 32767 is the line edit's own default; setting it lifts a shorter limit when one box serves
    // several columns.
    caja->setMaxLength(regla.longitud > 0 ? regla.longitud : 32767);
}

bool filtra_tecla_celda(const QKeyEvent* k, QLineEdit* caja, const ReglaCelda& regla)
{
    // With "12" in the box, "A" passes unfiltered, and from then on "." does too, since the text
    // holds a letter. Ctrl and Alt combinations skip this test.
    if (regla.decimal && regla.codigo && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QString t = k->text();
        const QString antes = caja->text();
        const auto letra = [](QChar c) { return c.isLetter(); };
        if (codigo_tecla(k) >= 32 && !t.isEmpty() &&
            (letra(t.front()) || std::any_of(antes.cbegin(), antes.cend(), letra)))
            return false;
    }
    if (regla.decimal) {
        // Dropped, not typed in another form: the box says so with the system's beep, and keeps
        // its text.
        const QString antes = caja->text();
        // The filter returns true both for a dropped key and for one it replaced, so the text is
        // compared: "." entered as "," changes it and stays silent, a dropped letter does not and
        // beeps.
        const bool filtrada = filtra_tecla_decimal(k, caja, true);
        if (filtrada && caja->text() == antes && codigo_tecla(k) >= 32)
            dialogos().pitido();
        // A decimal column ends here, so `mayusculas` has no effect on it.
        return filtrada;
    }
    if (regla.mayusculas && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QString t = k->text();
        if (!t.isEmpty() && t != t.toUpper() && codigo_tecla(k) >= 32) {
            // Typed here in upper case; returning true keeps the original letter from being added
            // as well.
            caja->insert(t.toUpper());
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- the delegate

EditorCelda::EditorCelda(Config config, QObject* padre) : QStyledItemDelegate(padre), config_(std::move(config)) {}

ReglaCelda EditorCelda::regla(const QModelIndex& i) const
{
    return config_.regla ? config_.regla(i) : ReglaCelda{};
}

QString EditorCelda::texto_escrito(const ReglaCelda& regla, const QString& texto)
{
    const int moneda = tipo_moneda_principal();
    return texto_de_valor(regla.forma, valor_tecleado(regla.forma, texto, moneda), moneda);
}

QWidget* EditorCelda::createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex& i) const
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QStringLiteral("txtEdit"));
    e->setFrame(false);
    prepara_caja(e, regla(i));
    const QVariant alineacion = i.data(Qt::TextAlignmentRole);
    if (alineacion.isValid())
        e->setAlignment(Qt::Alignment::fromInt(alineacion.toInt()) & Qt::AlignHorizontal_Mask);
    return e;
}

void EditorCelda::setEditorData(QWidget* editor, const QModelIndex& i) const
{
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        // Starts from the text shown, not the edit role, so the operator corrects what the cell
        // displays.
        e->setText(i.data(Qt::DisplayRole).toString());
        e->end(false);
    }
}

void EditorCelda::setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& i) const
{
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e)
        return;
    // Taken and cleared at once: a write that comes without Enter, such as Tab's, must not find it
    // still set.
    const bool intro = intro_;
    intro_ = false;
    const QString texto = e->text();
    if (config_.acepta && !config_.acepta(i, texto)) {
        rechazada_ = true;
        // Open again over the cell once this box has gone, with the refused text to correct.
        auto* vista = qobject_cast<QAbstractItemView*>(editor->parentWidget() ? editor->parentWidget()->parentWidget()
                                                                               : nullptr);
        // The box's parent is the viewport and the viewport's parent is the view.
        if (vista) {
            // The row may move or go before the timer fires, and the view may be destroyed; the
            // persistent index and the guarded pointer cover both.
            const QPersistentModelIndex celda(i);
            QTimer::singleShot(0, vista, [vista = QPointer<QAbstractItemView>(vista), celda, texto] {
                if (!vista || !celda.isValid())
                    return;
                vista->setCurrentIndex(celda);
                vista->edit(celda);
                if (auto* caja = qobject_cast<QLineEdit*>(vista->indexWidget(celda))) {
                    // `edit` has just filled the new box from the model, so the refused text is
                    // put back over it.
                    caja->setText(texto);
                    caja->selectAll();
                }
            });
        }
        return;
    }
    // `escribe` gets the raw text; only the default write puts it in the column's form.
    if (config_.escribe)
        config_.escribe(i, texto, intro);
    else
        modelo->setData(i, texto_escrito(regla(i), texto), Qt::EditRole);
}

bool EditorCelda::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* editor = qobject_cast<QWidget*>(objeto);
    if (!editor || evento->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    auto* caja = qobject_cast<QLineEdit*>(editor);
    if (config_.previa && config_.previa(k, caja))
        return true;
    auto* vista = qobject_cast<QAbstractItemView*>(editor->parentWidget() ? editor->parentWidget()->parentWidget()
                                                                          : nullptr);
    // Read before the box closes, so that `tras_salida` gets the cell being left.
    const QModelIndex celda = vista ? vista->currentIndex() : QModelIndex();
    const SalidaCelda salida = salida_de_tecla(k, config_.solas_flechas);
    switch (salida) {
    case SalidaCelda::Ninguna:
        break;
    case SalidaCelda::Escape:
        // No `commitData` here, so `setModelData` is not asked to write and the typed text is
        // dropped.
        Q_EMIT closeEditor(editor, RevertModelCache);
        if (config_.tras_salida)
            config_.tras_salida(celda, salida);
        return true;
    default:
        intro_ = salida == SalidaCelda::Intro;
        rechazada_ = false;
        Q_EMIT commitData(editor);
        // `NoHint` keeps the view from choosing the next cell; that is left to `tras_salida`.
        Q_EMIT closeEditor(editor, NoHint);
        // A refused text stays to be corrected: nothing that leaving the cell does follows.
        if (!rechazada_ && config_.tras_salida)
            config_.tras_salida(celda, salida);
        rechazada_ = false;
        return true;
    }
    if (caja && filtra_tecla_celda(k, caja, regla(celda)))
        return true;
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

}  // namespace tpv

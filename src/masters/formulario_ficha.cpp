/*
 * Turns the description of a record form into widgets and carries values between a record and
 * those widgets. The building functions record each control in a map, fields under their index and
 * lists and check boxes under their name, and the value functions find it there, so building comes
 * first. rellena_listas must then fill the combo boxes before muestra can select an entry, since
 * building leaves them empty. muestra puts a stored value on show and valor reads it back in the
 * type of its field. Changes by the operator or the program are passed on through avisos_, and
 * habilita and sigue_casilla decide which controls can be used.
 */
#include "masters/formulario_ficha.h"

#include "masters/piezas_ficha.h"

#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/cursor.h"
#include "base/variables.h"
#include "rules/numeros/conversiones.h"
#include "shell/caja_texto.h"
#include "shell/codigos.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace tpv {

namespace {

// A check box that looks and clicks like an option button (see ControlFicha::opcion).
class CasillaOpcion : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // A click can only mark the option, where a plain check box would toggle. Clicking a marked
    // one changes nothing, so toggled is not emitted; only setChecked(false) from the program
    // clears it.
    void nextCheckState() override { setChecked(true); }
    // The option filled for a check box already carries the marked, enabled and focus states, and
    // the radio button drawing reads the same ones, so only the shape differs.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton o;
        initStyleOption(&o);
        p.drawControl(QStyle::CE_RadioButton, o);
    }
};

// Room for that many digits plus one spare, and 14 fixed pixels. With a "0" 7 pixels wide, 12
// characters give 7 * 13 + 14 = 105 pixels.
int ancho_caracteres(const QWidget* w, int caracteres)
{
    return w->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (caracteres + 1) + 14;
}

// Accepts null, because the image frame and the document list exist only when the description asks
// for them.
void habilita_si(QWidget* w, bool si)
{
    if (w)
        w->setEnabled(si);
}

}  // namespace

double lee_numero(const QString& texto)
{
    return a_numero(texto);
}

namespace {

// Refuses the codes below 0x20 and 0x7f. In a text of several lines the tab, the line feed and the
// paragraph separator stay, the last being what QTextDocument reports at the end of each block. A
// carriage return is refused in both cases.
bool es_control(QChar c, bool variasLineas)
{
    const char16_t u = c.unicode();
    if (variasLineas && (u == u'\t' || u == u'\n' || u == QChar::ParagraphSeparator))
        return false;
    return u < 0x20 || u == 0x7f;
}

// Removes what `es_control` refuses from what the operator typed or pasted into the field,
// keeping the cursor where it was in the remaining text.
void quita_controles(QLineEdit* linea)
{
    const QString t = linea->text();
    const QString limpio = sin_controles(t, false);
    // Leaves early when there is nothing to remove, since setText would drop the selection and the
    // undo history at every keystroke.
    if (limpio == t)
        return;
    const int cursor = linea->cursorPosition();
    // Counts the characters to be removed that lie before the cursor. In "ab", tab, "cd" with the
    // cursor at 3, one is counted and the cursor lands at 2, still right after "ab".
    int antes = 0;
    for (int i = 0; i < cursor && i < t.size(); ++i)
        if (es_control(t.at(i), false))
            ++antes;
    // setText emits textChanged but not textEdited, so the handler that calls this function is not
    // entered again.
    linea->setText(limpio);
    linea->setCursorPosition(cursor - antes);
}

// Works through a cursor of its own instead of setPlainText, which would reset the operator's
// cursor and the undo history. Each removal makes the memo emit textChanged again, so the caller
// must hold limpiando_ meanwhile.
void quita_controles(QPlainTextEdit* memo)
{
    QTextDocument* doc = memo->document();
    // From the end, one character at a time: the operator's cursor keeps its place.
    for (int i = doc->characterCount() - 1; i >= 0; --i) {
        if (!es_control(doc->characterAt(i), true))
            continue;
        QTextCursor c(doc);
        c.setPosition(i);
        c.setPosition(i + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
}

}  // namespace

// Copies the text without its control characters, in the same order. "a\r\nb" becomes "a\nb" with
// variasLineas and "ab" without it.
QString sin_controles(const QString& texto, bool variasLineas)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (!es_control(c, variasLineas))
            r += c;
    return r;
}

// Creates no widget; the maps stay empty until construye has run.
FormularioFicha::FormularioFicha(QWidget& ventana, AvisosFormulario& avisos, const DescripcionFicha& descripcion)
    : v_(ventana), avisos_(avisos), d_(descripcion)
{
}

// ============================================================================ building

void FormularioFicha::construye(QVBoxLayout* raiz)
{
    // A description with frames above the pages lays its general fields out there as on a page;
    // otherwise the code and the name stand above the pages, in one row.
    const bool enMarcos = std::any_of(d_.marcos.cbegin(), d_.marcos.cend(), [](const MarcoFicha& m) { return m.pagina < 0; });
    // Page -1 stands for the area above the pages. construye_pagina compares page numbers for
    // equality, so frames and controls meant for this area must carry exactly -1.
    if (enMarcos) {
        auto* arriba = new QWidget(&v_);
        arriba->setObjectName(QStringLiteral("Generales"));
        construye_pagina(-1, arriba);
        raiz->addWidget(arriba);
    }
    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(6);
    for (const ControlFicha& c : d_.controles) {
        // With frames above the pages, construye_pagina has already built these fields. Building
        // them here as well would register a second editor under the same index.
        if (c.pos.pagina >= 0 || !c.es_campo() || enMarcos)
            continue;
        auto* etiqueta = new QLabel(c.etiqueta, &v_);
        etiqueta->setObjectName(QStringLiteral("etiCampo%1").arg(c.indice));
        etiquetas_.insert(c.indice, etiqueta);
        if (!cabecera->isEmpty())
            cabecera->addSpacing(12);
        cabecera->addWidget(etiqueta);
        QWidget* celda = construye_control(c, &v_);
        // A field of more than 12 characters takes the width left over in the row; shorter ones
        // keep their own.
        cabecera->addWidget(celda, c.largo > 12 ? 1 : 0);
        // The editor can be looked up by index only now, after construye_control has registered
        // it.
        QFont f = campo(c.indice)->font();
        f.setBold(true);
        campo(c.indice)->setFont(f);
    }
    raiz->addLayout(cabecera);

    paginas_ = new QTabWidget(&v_);
    paginas_->setObjectName(QStringLiteral("tabFichero"));
    raiz->addWidget(paginas_, 1);

    for (int p = 0; p < d_.paginas.size(); ++p) {
        auto* hoja = new QWidget;
        hoja->setObjectName(QStringLiteral("Pagina%1").arg(p));
        paginas_->addTab(hoja, d_.paginas.at(p));
        if (p >= d_.paginas_registro) {
            // The statistics pages: filled by the statistics of the program, here empty and off.
            auto* v = new QVBoxLayout(hoja);
            // The third page after the record pages gets the document list: with 4 record pages
            // these are indexes 0 to 3, and the list goes on index 6. On a form without such a
            // page or without documents, documentos_ stays null, which rellena_listas and habilita
            // allow for.
            if (p == d_.paginas_registro + 2 && !d_.documentos.isEmpty()) {
                auto* fila = new QHBoxLayout;
                auto* etiqueta = new QLabel(QStringLiteral("Mostrar Documentos:"), hoja);
                etiqueta->setObjectName(QStringLiteral("Label6"));
                fila->addWidget(etiqueta);
                documentos_ = new QComboBox(hoja);
                documentos_->setObjectName(QStringLiteral("comTipDocumentos"));
                fila->addWidget(documentos_);
                fila->addStretch(1);
                v->addLayout(fila);
            }
            v->addStretch(1);
            // The page goes without construye_pagina, so a control that the description places on
            // it is not built.
            paginas_->setTabEnabled(p, false);
            continue;
        }
        construye_pagina(p, hoja);
    }
}

// Lays out one page in two passes: first its frames, each with a grid, then its controls, each put
// into the grid of the frame it names. The second column of frames is created only when a frame
// asks for it, so a page without one gives its whole width to the first.
void FormularioFicha::construye_pagina(int p, QWidget* hoja)
{
    auto* horizontal = new QHBoxLayout(hoja);
    horizontal->setContentsMargins(8, 8, 8, 8);
    horizontal->setSpacing(10);
    QVBoxLayout* columnas[2] = {new QVBoxLayout, nullptr};
    columnas[0]->setSpacing(8);
    horizontal->addLayout(columnas[0], 1);

    // The frames of the page, each a grid of label / control pairs in two halves.
    QHash<int, QGridLayout*> rejillas;
    QHash<int, int> columnaDeMarco;
    // Frames are numbered from 0 within their page, in the order of the description, and pos.marco
    // refers to that number. With frames on pages 0, 0 and 1, the third is number 0 of page 1.
    // Reordering the frames of a page therefore moves its controls.
    int numeroMarco = 0;
    for (const MarcoFicha& m : d_.marcos) {
        if (m.pagina != p)
            continue;
        const int col = m.columna == 1 ? 1 : 0;
        if (!columnas[col]) {
            columnas[col] = new QVBoxLayout;
            columnas[col]->setSpacing(8);
            horizontal->addLayout(columnas[col], 1);
        }
        QWidget* caja = m.titulo.isEmpty() ? new QWidget(hoja) : new QGroupBox(m.titulo, hoja);
        auto* rejilla = new QGridLayout(caja);
        if (m.titulo.isEmpty())
            rejilla->setContentsMargins(0, 0, 0, 0);
        rejilla->setHorizontalSpacing(6);
        rejilla->setVerticalSpacing(5);
        // Grid columns 0 and 2 hold labels, 1 and 3 hold controls; only the controls share out
        // spare width.
        rejilla->setColumnStretch(1, 1);
        rejilla->setColumnStretch(3, 1);
        columnaDeMarco.insert(numeroMarco, col);
        rejillas.insert(numeroMarco++, rejilla);
        columnas[col]->addWidget(caja);
    }
    // A column whose frames hold a field of several lines grows with it; the other one keeps its
    // rows together at the top.
    bool conMemo[2] = {false, false};
    for (const ControlFicha& c : d_.controles) {
        if (c.pos.pagina != p)
            continue;
        // A control naming a frame number that this page lacks is left out: no widget is made or
        // registered for it.
        QGridLayout* rejilla = rejillas.value(c.pos.marco);
        if (!rejilla)
            continue;
        // Turns the half and the width into grid cells. A field in the left half with ancho 2 has
        // its label in cell 0 and its control over cells 1 to 3; one in the right half with ancho
        // 1 uses cells 2 and 3. A check box has no separate label, hence its one extra cell.
        const int col = c.pos.columna == 1 ? 2 : 0;
        const int celdas = c.pos.ancho == 2 ? 3 : 1;
        QWidget* celda = construye_control(c, hoja);
        if (c.es_casilla()) {
            // A check box is its own caption: it takes the label's place too.
            rejilla->addWidget(celda, c.pos.fila, col, 1, celdas + 1);
            continue;
        }
        auto* etiqueta = new QLabel(c.etiqueta, hoja);
        if (c.pos.columna == 1)
            etiqueta->setContentsMargins(14, 0, 0, 0);
        if (c.es_campo()) {
            etiqueta->setObjectName(QStringLiteral("etiCampo%1").arg(c.indice));
            etiquetas_.insert(c.indice, etiqueta);
        }
        if (c.clase == ClaseCampo::Memo) {
            etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            rejilla->setRowStretch(c.pos.fila, 1);
            conMemo[columnaDeMarco.value(c.pos.marco)] = true;
        }
        rejilla->addWidget(etiqueta, c.pos.fila, col);
        rejilla->addWidget(celda, c.pos.fila, col + 1, 1, celdas);
    }
    if (p == d_.pagina_imagen && !d_.imagen.isEmpty()) {
        imagen_ = crea_marco_imagen(hoja, d_.imagen, d_.lado_imagen);
        // Column 1 falls back to the first column when no frame has created the second. A negative
        // columna_imagen gives the image a column of its own to the right of the frames.
        const int col = d_.columna_imagen == 1 && columnas[1] ? 1 : 0;
        if (d_.columna_imagen < 0) {
            auto* v = new QVBoxLayout;
            v->addWidget(imagen_);
            v->addStretch(1);
            horizontal->addLayout(v);
        } else {
            columnas[col]->addWidget(imagen_, 0, Qt::AlignHCenter);
        }
    }
    // Done last, so that the stretch lies below the frames and the image and pushes them to the
    // top. A column with a memo gets none, as it would compete with the memo's row for the height.
    for (int col = 0; col < 2; ++col)
        if (columnas[col] && !conMemo[col])
            columnas[col]->addStretch(1);
}

// Returns a cell holding the control and whatever stands beside it: arrows, suffix, search button,
// name, image buttons or converted amount. The caller places only the cell; the parts are reached
// later through the maps they are registered in here.
QWidget* FormularioFicha::construye_control(const ControlFicha& c, QWidget* padre)
{
    auto* celda = new QWidget(padre);
    auto* h = new QHBoxLayout(celda);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(3);

    if (c.es_lista()) {
        auto* combo = new QComboBox(celda);
        combo->setObjectName(c.lista);
        // Measured over the fixed entries of the description only. Entries that rellena_listas
        // takes from a function or a table do not widen this minimum.
        int ancho = 0;
        for (const EntradaLista& e : c.entradas)
            ancho = std::max(ancho, combo->fontMetrics().horizontalAdvance(e.texto));
        combo->setMinimumWidth(ancho + 40);
        listas_.insert(c.lista, combo);
        h->addWidget(combo);
        h->addStretch(1);
        const QString nombre = c.lista;
        // A choice of the operator, or of the program (also one that leaves the index as it was).
        QObject::connect(combo, &QComboBox::activated, &v_, [this, nombre] { avisos_.lista_cambiada(nombre); });
        // Picking a different entry by hand emits both signals, so lista_cambiada is called twice
        // for one choice and has to bear repetition.
        QObject::connect(combo, &QComboBox::currentIndexChanged, &v_, [this, nombre] { avisos_.lista_cambiada(nombre); });
        return celda;
    }
    if (c.es_casilla()) {
        auto* caja = c.opcion ? new CasillaOpcion(c.etiqueta, celda) : new QCheckBox(c.etiqueta, celda);
        caja->setObjectName(c.casilla);
        casillas_.insert(c.casilla, caja);
        h->addWidget(caja);
        h->addStretch(1);
        const QString nombre = c.casilla;
        // toggled also follows setChecked, so showing or clearing a record reports every box whose
        // state it changes.
        QObject::connect(caja, &QCheckBox::toggled, &v_, [this, nombre] { avisos_.casilla_cambiada(nombre); });
        return celda;
    }

    QWidget* editor = construye_editor(c, celda);
    // Only a real range gets arrows; equal limits mean none.
    if (c.maximo > c.minimo) {
        // The up-down beside a small number.
        const int indice = c.indice, minimo = c.minimo, maximo = c.maximo;
        QWidget* flechas = crea_flechas(celda, editor, [this, indice, minimo, maximo](int paso) {
            const QString t = texto(indice);
            // An empty field starts one step short of the minimum, so the first click in either
            // direction gives the minimum itself. With minimum 1, up is 0 + 1 and down is 2 - 1.
            // Otherwise the result is held within the limits: with maximum 9, a step up from 9
            // stays at 9, and a typed 50 goes to 9.
            int valor = t.isEmpty() ? minimo - paso : a_entero(t);
            valor = std::clamp(valor + paso, minimo, maximo);
            pon_texto(indice, QString::number(valor));
        }, &flechas_);
        flechas->setObjectName(QStringLiteral("updownCampo%1").arg(c.indice));
        h->addWidget(flechas);
    }
    if (!c.sufijo.isEmpty()) {
        auto* sufijo = new QLabel(c.sufijo, celda);
        sufijo->setObjectName(QStringLiteral("etiSufijo%1").arg(c.indice));
        h->addWidget(sufijo);
    }
    const int indice = c.indice;
    if (!c.tabla.isEmpty()) {
        auto* b = new QToolButton(celda);
        b->setObjectName(QStringLiteral("btnBuscar%1").arg(c.indice));
        b->setIcon(v_.style()->standardIcon(QStyle::SP_FileDialogContentsView));
        b->setToolTip(QStringLiteral("Buscar ") + c.tabla);
        // Clicking the button leaves the keyboard focus in the editor, so a search does not count
        // as leaving the field.
        b->setFocusPolicy(Qt::NoFocus);
        buscar_.insert(c.indice, b);
        h->addWidget(b);
        auto* nombre = new QLabel(celda);
        nombre->setObjectName(QStringLiteral("etiNombre%1").arg(c.indice));
        nombre->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        nombre->setMinimumWidth(120);
        nombres_.insert(c.indice, nombre);
        h->addWidget(nombre, 1);
        QObject::connect(b, &QToolButton::clicked, &v_, [this, indice] { avisos_.busqueda_campo(indice); });
    }
    if (c.al_salir == AlSalir::Imagen) {
        QToolButton* abrir = crea_boton_abrir_imagen(celda, c.indice);
        QToolButton* editar = crea_boton_ver_imagen(celda, c.indice);
        abrir_.insert(c.indice, abrir);
        editar_.insert(c.indice, editar);
        h->addWidget(abrir);
        h->addWidget(editar);
        QObject::connect(abrir, &QToolButton::clicked, &v_, [this, indice] { avisos_.elige_imagen(indice); });
        QObject::connect(editar, &QToolButton::clicked, &v_, [this, indice] { avisos_.abre_imagen(indice); });
    }
    if (c.conversion) {
        auto* euro = new QLabel(celda);
        euro->setObjectName(QStringLiteral("etiEuro%1").arg(c.indice));
        euro->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        euro->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        euro->setMinimumWidth(ancho_caracteres(euro, 12));
        // As high as the amount's box beside it, never the height of the row.
        euro->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        euro->setFixedHeight(QLineEdit().sizeHint().height());
        euros_.insert(c.indice, euro);
        h->addWidget(euro);
        auto* pe = new QLabel(QStringLiteral("€"), celda);
        pe->setObjectName(QStringLiteral("picEuro%1").arg(c.indice));
        auto* pp = new QLabel(QStringLiteral("Pts"), celda);
        pp->setObjectName(QStringLiteral("picPts%1").arg(c.indice));
        picEuro_.insert(c.indice, pe);
        picPts_.insert(c.indice, pp);
        h->addWidget(pe);
        h->addWidget(pp);
    }
    // Position 0 is the editor, which construye_editor added first. A narrow one does not grow, so
    // the trailing stretch takes the rest of the row and keeps the arrows and the suffix close to
    // it. A field with a table needs none, as its name label takes that room.
    if (h->stretch(0) == 0 && (c.clase != ClaseCampo::Memo) &&
        (c.largo > 0 && c.largo <= 12 && c.tabla.isEmpty()))
        h->addStretch(1);
    return celda;
}

// Creates the editor, adds it to the cell's layout and registers it. The cell must already have a
// QHBoxLayout, because the cast is not checked, and nothing may be added to it before this call,
// because construye_control expects the editor at position 0.
QWidget* FormularioFicha::construye_editor(const ControlFicha& c, QWidget* celda)
{
    auto* h = static_cast<QHBoxLayout*>(celda->layout());
    const int indice = c.indice;
    QWidget* editor = nullptr;
    if (c.clase == ClaseCampo::Memo) {
        auto* memo = new QPlainTextEdit(celda);
        // Tab goes to the next control, as in the other fields. A tab character can still arrive
        // by pasting, and es_control lets it stay.
        memo->setTabChangesFocus(true);
        memo->setMinimumHeight(memo->fontMetrics().lineSpacing() * 3 + 12);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QObject::connect(memo, &QPlainTextEdit::textChanged, &v_, [this, memo, indice] {
            // What the operator types or pastes loses its control characters; a stored text is
            // shown as it is.
            if (!avisos_.rellenando() && !limpiando_) {
                // Each character removed emits textChanged and enters this handler again. The flag
                // keeps the nested calls from starting another clean-up over a document that is
                // being edited; they still report campo_cambiado.
                limpiando_ = true;
                quita_controles(memo);
                limpiando_ = false;
            }
            avisos_.campo_cambiado(indice);
        });
        editor = memo;
        h->addWidget(memo, 1);
    } else {
        // Without a positive largo the box has neither a typing limit nor a fixed width.
        auto* linea = new CajaTexto(celda);
        if (c.largo > 0)
            limita_tecleo(linea, c.largo);
        if (c.derecha)
            linea->setAlignment(Qt::AlignRight);
        if (c.oculta) {
            linea->setEchoMode(QLineEdit::Password);
            linea->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
        }
        // textChanged comes from texts set by the program too, so campo_cambiado hears of every
        // change, while campo_tecleado below hears only of the operator's.
        QObject::connect(linea, &QLineEdit::textChanged, &v_, [this, indice] { avisos_.campo_cambiado(indice); });
        // Only the operator's edits (typed, pasted, dropped) lose their control characters.
        QObject::connect(linea, &QLineEdit::textEdited, &v_, [this, linea, indice] {
            quita_controles(linea);
            avisos_.campo_tecleado(indice);
        });
        if (c.apertura != Apertura::Ninguna) {
            QPalette pal = linea->palette();
            pal.setColor(QPalette::Text, QColor(0, 0, 192));
            linea->setPalette(pal);
            linea->setCursor(Qt::PointingHandCursor);
        }
        editor = linea;
        // Narrow means 1 to 12 characters and no table. Length 5 gets a fixed width, with or
        // without a table; length 40 grows with the row, but is fixed at 40 characters when a
        // table name follows it. Length 1 still gets room for 2.
        const bool estrecho = c.largo > 0 && c.largo <= 12 && c.tabla.isEmpty();
        if (c.largo > 0 && (c.largo <= 12 || !c.tabla.isEmpty()))
            linea->setFixedWidth(ancho_caracteres(linea, std::max(c.largo, 2)));
        // An amount keeps room for "300.000,01" however narrow its row is.
        if (c.clase == ClaseCampo::Importe && !estrecho)
            linea->setMinimumWidth(ancho_caracteres(linea, 11));
        h->addWidget(linea, estrecho || !c.tabla.isEmpty() ? 0 : 1);
    }
    editor->setObjectName(QStringLiteral("bdCampo%1").arg(c.indice));
    pon_indice_campo(editor, c.indice);  // what a quick creation records in CreandoAlta
    // Reading, writing and indice_de go through this entry. Indexes must be unique within a
    // description, since a second editor under the same one would replace the first.
    campos_.insert(c.indice, editor);
    return editor;
}

// ============================================================================ controls

int FormularioFicha::indice_de(const QWidget* w) const
{
    // The map leads from index to editor, so the search goes by value. Only the editor itself
    // matches; a list, a check box or a child widget of an editor gives -1.
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
        if (it.value() == w)
            return it.key();
    return -1;
}

QWidget* FormularioFicha::control(const ControlFicha& c) const
{
    if (c.es_lista())
        return lista(c.lista);
    if (c.es_casilla())
        return casilla(c.casilla);
    return campo(c.indice);
}

// The order of the description is the keyboard order. The result has one entry per control of the
// description, at the same position, and pagina_de relies on that to get from a widget back to its
// control.
QList<QWidget*> FormularioFicha::orden_teclado() const
{
    QList<QWidget*> r;
    for (const ControlFicha& c : d_.controles)
        r << control(c);
    return r;
}

// -1 has two meanings: the widget is no control of this form, or its control stands above the
// pages.
int FormularioFicha::pagina_de(QWidget* w) const
{
    const qsizetype i = orden_teclado().indexOf(w);
    return i < 0 ? -1 : d_.controles.at(i).pos.pagina;
}

// ============================================================================ values

QString FormularioFicha::texto(int indice) const
{
    return valor_control(campo(indice));
}

// An index without an editor is ignored. A memo is rewritten only when the text differs, since
// setPlainText would move the cursor to the start, drop the undo history and report a change.
void FormularioFicha::pon_texto(int indice, const QString& t)
{
    if (QWidget* w = campo(indice)) {
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            if (memo->toPlainText() != t)
                memo->setPlainText(t);
        } else {
            pon_valor_control(w, t);
        }
    }
}

void FormularioFicha::muestra(const ControlFicha& c, const QVariant& valor)
{
    if (c.es_casilla()) {
        casilla(c.casilla)->setChecked(valor.toBool());
        return;
    }
    if (c.es_lista()) {
        QComboBox* combo = lista(c.lista);
        const QString codigo = valor.toString();
        const QList<EntradaLista> lista = entradas(c.lista);
        int encontrado = -1;
        for (int k = 0; k < lista.size(); ++k)
            if (lista.at(k).codigo == codigo) {
                encontrado = k;
                break;
            }
        // Forgets the value kept for the previous record first; otherwise valor could return it
        // for this one.
        valorOriginal_.remove(c.lista);
        // With codes "0" and "1" and a stored "7", a negative desconocido shows no choice and
        // valor gives "7" back. With desconocido 0 the first entry is shown and valor gives "0",
        // so the "7" is not kept.
        if (encontrado < 0 && c.desconocido < 0) {
            // A value of no entry: shown as no choice and written back as it was.
            combo->setCurrentIndex(-1);
            valorOriginal_.insert(c.lista, codigo);
        } else {
            combo->setCurrentIndex(encontrado >= 0 ? encontrado : c.desconocido);
        }
        return;
    }
    QString t;
    // A formatter in the description takes precedence over the field's class. Without one, dates
    // go to forma_numero as well, together with the numbers.
    if (c.forma) {
        t = c.forma(valor);
    } else {
        switch (c.clase) {
        case ClaseCampo::CodigoPostal:
            t = formatea(valor.isNull() ? QVariant(0) : valor, int(TipoFormato::CodigoPostal));
            break;
        case ClaseCampo::Texto:
        case ClaseCampo::Memo:
            t = valor.isNull() ? QString() : valor.toString();
            break;
        default:
            t = avisos_.forma_numero(c, valor);
            break;
        }
    }
    pon_texto(c.indice, t);
    if (QLabel* nombre = this->nombre(c.indice)) {
        // The name of the code looked up; none for an empty code or a 0 that means none, nor
        // before the first company.
        if (t.trimmed().isEmpty() || (d_.cero_ninguno(c) && valor.toLongLong() == 0) || !hay_base_datos())
            nombre->clear();
        else
            nombre->setText(descripcion_codigo(c.tabla, valor, c.campo_nombre, false, true));
    }
}

// Writes the starting values of a new record over what is shown. Fields without a preset keep
// their text, and lists go to their default only when listas is set. NuevoHoy is replaced by the
// date at the moment of the call.
void FormularioFicha::pon_presets(bool listas)
{
    for (const ControlFicha& c : d_.controles) {
        if (c.es_lista()) {
            if (listas)
                lista(c.lista)->setCurrentIndex(c.defecto);
            continue;
        }
        if (c.nuevo.isEmpty() || !c.es_campo())
            continue;
        pon_texto(c.indice, c.nuevo == NuevoHoy ? formatea(QDate::currentDate()) : c.nuevo);
    }
}

// The counterpart of muestra. An invalid QVariant tells the caller to leave the field out of the
// record, which is different from an empty value.
QVariant FormularioFicha::valor(const ControlFicha& c) const
{
    if (c.es_casilla())
        return casilla(c.casilla)->isChecked();
    if (c.es_lista()) {
        const int i = lista(c.lista)->currentIndex();
        const QList<EntradaLista> lista = entradas(c.lista);
        // A valid choice wins over the remembered value, so once the operator picks an entry the
        // unknown code is no longer returned.
        if (i >= 0 && i < lista.size())
            return lista.at(i).codigo;
        if (valorOriginal_.contains(c.lista))
            return valorOriginal_.value(c.lista);
        return {};  // no entry: the field is not written
    }
    const QString t = texto(c.indice);
    switch (c.clase) {
    case ClaseCampo::Texto:
    case ClaseCampo::Memo:
        return t;
    case ClaseCampo::Largo:
    case ClaseCampo::CodigoPostal:
        return a_largo(t);
    case ClaseCampo::Entero:
        return int(a_entero(t));
    case ClaseCampo::EnteroUno: {
        // 0 (also from an empty or unreadable text) is its first value.
        const int v = a_entero(t);
        return v == 0 ? 1 : v;
    }
    case ClaseCampo::Numero:
    case ClaseCampo::Importe:
        return lee_numero(t);
    case ClaseCampo::Fecha: {
        // An empty box gives a null date, which is still a valid QVariant of type QDate, unlike
        // the invalid one returned for text that is not a date.
        if (t.trimmed().isEmpty())
            return QVariant(QMetaType::fromType<QDate>());
        const std::optional<QDate> f = lee_fecha(t);
        if (!f)
            return {};  // not a date: not written
        return *f;
    }
    }
    return {};
}

void FormularioFicha::limpia()
{
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
        pon_texto(it.key(), QString());
    for (QLabel* l : nombres_)
        l->clear();
    for (const ControlFicha& c : d_.controles)
        if (c.es_lista())
            lista(c.lista)->setCurrentIndex(c.defecto);
    for (QCheckBox* b : casillas_)
        b->setChecked(false);
    // Needed for lists whose default is no choice: valor would otherwise find the value remembered
    // from the last record and return it for the empty form.
    valorOriginal_.clear();
    if (imagen_)
        imagen_->clear();
}

void FormularioFicha::rellena_listas()
{
    for (const ControlFicha& c : d_.controles) {
        if (!c.es_lista())
            continue;
        // Entries come from up to three sources: the fixed ones, replaced by those of entradas_de
        // if it is given, followed by the rows of the table. Without an open database the table
        // adds nothing. A refill ends on the default entry, so the choice on show is lost.
        QList<EntradaLista> lista = c.entradas;
        if (c.entradas_de)
            lista = c.entradas_de();
        if (!c.tabla.isEmpty() && hay_base_datos()) {
            // The rows of the table, in name order when it has one: its key stored, its name shown.
            const Tabla& t = tabla_catalogo(c.tabla);
            const Indice* clave = t.clave();
            if (clave && !clave->campos.isEmpty()) {
                Cursor filas(base_datos(), t, t.orden_nombre() ? 1 : 0);
                for (bool hay = filas.primero(); hay; hay = filas.siguiente())
                    lista << EntradaLista{formatea(filas.valor(c.campo_nombre)), filas.valor(clave->campos.first()).toString()};
            }
        }
        // Stored before the box is touched, because clear and addItem can change the current index
        // and so call lista_cambiada, where the new entries should already be found.
        entradas_.insert(c.lista, lista);
        QComboBox* combo = this->lista(c.lista);
        combo->clear();
        for (const EntradaLista& e : lista)
            combo->addItem(e.texto, e.codigo);
        // addItem selects the first entry of an empty box by itself, so the default is set after
        // the loop. A default past the end, such as 2 in a list of 2, becomes no choice.
        combo->setCurrentIndex(c.defecto < lista.size() ? c.defecto : -1);
    }
    if (documentos_) {
        documentos_->clear();
        documentos_->addItems(d_.documentos);
        // Read when the list is filled; a later change of ModoBActivo shows only after another
        // call.
        if (vp().ModoBActivo)
            documentos_->addItems(d_.documentos_b);
        documentos_->setCurrentIndex(0);
    }
}

void FormularioFicha::habilita(bool si)
{
    // Controls with conserva_estado are not switched here. The exception covers the control
    // itself; the labels and buttons beside it follow si like the rest.
    QList<const ControlFicha*> propios;
    for (const ControlFicha& c : d_.controles)
        if (c.conserva_estado)
            propios << &c;
    auto propio = [&](QWidget* w) {
        for (const ControlFicha* c : propios)
            if (control(*c) == w)
                return true;
        return false;
    };
    for (QWidget* w : campos_)
        if (!propio(w))
            w->setEnabled(si);
    for (QLabel* l : nombres_)
        l->setEnabled(si);
    for (auto* b : buscar_)
        b->setEnabled(si);
    for (auto* b : abrir_)
        b->setEnabled(si);
    for (auto* b : editar_)
        b->setEnabled(si);
    for (auto* b : flechas_)
        b->setEnabled(si);
    for (QComboBox* c : listas_)
        if (!propio(c))
            c->setEnabled(si);
    for (QCheckBox* c : casillas_)
        if (!propio(c))
            c->setEnabled(si);
    habilita_si(imagen_, si);
    habilita_si(documentos_, si);
    // Everything has just been enabled, including fields whose check box is unmarked, so each box
    // is applied again. Nothing is emptied, as the values on show belong to the record.
    // sigue_casilla does not look at conserva_estado, so a control with both settings still
    // follows its box.
    if (si)
        for (auto it = casillas_.cbegin(); it != casillas_.cend(); ++it)
            sigue_casilla(it.key(), false);
}

// Enables the fields and lists tied to a check box while it is marked and disables them otherwise.
// With vaciar, unmarking also empties the fields and returns the lists to their default: a "15" is
// gone and does not come back when the box is marked again. Check boxes are not switched by other
// boxes, so there are no chains to follow.
void FormularioFicha::sigue_casilla(const QString& nombre, bool vaciar)
{
    const QCheckBox* caja = casilla(nombre);
    if (!caja)
        return;
    const bool marcada = caja->isChecked();
    for (const ControlFicha& c : d_.controles) {
        if (c.activo_con != nombre || c.es_casilla())
            continue;
        if (c.es_lista()) {
            if (!marcada && vaciar)
                lista(c.lista)->setCurrentIndex(c.defecto);
            habilita_si(lista(c.lista), marcada);
            continue;
        }
        if (!marcada && vaciar)
            pon_texto(c.indice, QString());
        habilita_si(campo(c.indice), marcada);
    }
}

}  // namespace tpv

/*
 * Edits print formats: a record of page measures and options, plus three grids of printed
 * elements, one for each band of the page. The description ties the grids to the record, since its
 * handlers load, write, fingerprint and delete the element rows by the format's code.
 * `aplica_estado` decides what can be edited from the document kind and the receipt tick. A grid's
 * text counts once its editor has been closed, so the window closes open editors before a page
 * change, a toolbar button or a Ctrl key acts. Grids signal edits to the window, and filling them
 * from code is silenced by `cargando_`.
 */
#include "masters/formatos_impresion.h"

#include "masters/controles_ficha.h"

#include "base/variables.h"
#include "data/consulta.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/formularios.h"
#include "shell/medidas.h"
#include "shell/textos_enteros.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace tpv {

using namespace controles;

namespace {

constexpr int CampoCodigo = 0;
constexpr int CampoDescripcion = 1;
constexpr int CampoImagen = 6;
constexpr int CampoLongitud = 9;
// These four boxes are treated as a group: `aplica_estado` disables them together for receipt
// formats.
const int CamposPagina[] = {2, 3, 4, 5};  // Ancho, Alto, Alto Cabecera, Alto Pie
// The numeric value of each band is also its tab index and its place in the window's arrays, so
// header, detail and footer must stay 0, 1 and 2.
const Banda Bandas[] = {Banda::Cabecera, Banda::Detalle, Banda::Pie};

// The captions follow the order of the `Col...` constants, one for each column. `modo_ticket`
// takes two of them from here when it restores the page wording.
const QStringList& rotulos_pagina()
{
    static const QStringList r{QStringLiteral("Campo"),      QStringLiteral("Texto"),     QStringLiteral("Horizontal"),
                               QStringLiteral("Vertical"),   QStringLiteral("Alineacion"), QStringLiteral("Fuente"),
                               QStringLiteral("Tamaño"),     QStringLiteral("Negrita"),   QStringLiteral("Cursiva"),
                               QStringLiteral("Subrayado"),  QStringLiteral("Fin Horizontal"),
                               QStringLiteral("Fin Vertical"), QStringLiteral("Color")};
    return r;
}

// Column widths in fifteenths of a pixel; the header grid's bold and italic columns are narrower.
int ancho_columna(Banda banda, int columna)
{
    // The first column's 1800 stands for 120 pixels. Bold and italic take 850 in the detail and
    // footer grids and 750 in the header's.
    static const int anchos[ColumnasElemento] = {1800, 1650, 850, 750, 900, 1500, 700, 850, 850, 850, 1050, 1000, 1300};
    if (banda == Banda::Cabecera && (columna == ColNegrita || columna == ColCursiva))
        return 750;
    return anchos[columna];
}

// The size is aligned as a number here, although `EditorElemento::es_numero` leaves it out because
// it is written back as text.
bool a_la_derecha(int columna)
{
    return columna == ColHorizontal || columna == ColVertical || columna == ColTamano || columna == ColFinHorizontal ||
           columna == ColFinVertical;
}

// Unchecked cast: the handlers of this description may serve no window class but
// `frmFormatosImpresion`.
frmFormatosImpresion& formatos(FicheroMaestro& v)
{
    return static_cast<frmFormatosImpresion&>(v);
}

const frmFormatosImpresion& formatos(const FicheroMaestro& v)
{
    return static_cast<const frmFormatosImpresion&>(v);
}

// The page of the grid and its row buttons: emptied with every record shown, enabled with the
// record's controls.
class PaginaElementos : public PaginaAnexa {
public:
    // The three pointers are borrowed from the window, which keeps the widgets; this object
    // deletes none of them.
    PaginaElementos(RejillaElementos* r, QAbstractButton* nuevo, QAbstractButton* elimina)
        : r_(r), nuevo_(nuevo), elimina_(elimina)
    {
    }
    void limpia() override { r_->limpia(); }
    void habilita(bool si) override
    {
        r_->setEnabled(si);
        nuevo_->setEnabled(si);
        elimina_->setEnabled(si);
    }
    // No key is handled here; Ctrl+N is dealt with in the window's `eventFilter`.
    bool tecla(int) override { return false; }

private:
    RejillaElementos* r_;
    QAbstractButton* nuevo_;
    QAbstractButton* elimina_;
};

DescripcionFicha descripcion_formatos()
{
    DescripcionFicha d = descripcion("frmFormatosImpresion", TituloFormatosImpresion, QStringLiteral("formato "), false);
    // The words are made again because the messages use the table's name, while the description
    // above was made with the window's title.
    d.palabras = palabras(TablaFormatos, QStringLiteral("formato "), false);
    d.ayuda = 9001;
    // No print button: a format is printed by the documents that use it.
    d.barra = barra_completa();
    const qsizetype imprimir = d.barra.indexOf(QStringLiteral("imprimir"));
    // The entry that follows "imprimir" goes with it, hence the 2. The check covers a toolbar list
    // without that button, where the index would be -1.
    if (imprimir >= 0)
        d.barra.remove(imprimir, 2);
    d.barra << QString();
    d.paginas = {QStringLiteral("Cabecera"), QStringLiteral("Detalle"), QStringLiteral("Pie")};
    // All three tabs belong to the record. Only the general part and the first two tabs get a
    // frame, as the footer has no option of its own below its grid.
    d.paginas_registro = 3;
    d.marcos = {{-1, QString()}, {0, QString()}, {1, QString()}};
    d.tamano = QSize(900, 600);
    d.abre_en_primero = true;

    ControlFicha codigo = campo(CampoCodigo, "Codigo", "Código:", ClaseCampo::Largo, 6, en(-1, 0, 0, 0));
    codigo.al_salir = AlSalir::Codigo;
    ControlFicha fichero = lista("comFichero", "Fichero", "Fichero:", {}, 0, -1, en(-1, 0, 1, 0));
    for (const QString& f : ficheros_formato())
        fichero.entradas << EntradaLista{f, f};
    // The argument is false while the user is choosing: the options that do not apply are disabled
    // but keep their values, so passing through another kind in the list loses nothing.
    fichero.al_cambiar = [](FicheroMaestro& v) { formatos(v).aplica_estado(false); };
    ControlFicha ticket = casilla("chkTicket", "Ticket", "Ticket", en(-1, 0, 1, 1));
    ticket.al_cambiar = [](FicheroMaestro& v) { formatos(v).aplica_estado(false); };
    d.controles << codigo << texto(CampoDescripcion, "Descripcion", "Descripción:", 40, en(-1, 0, 0, 1)) << fichero
                << ticket;
    const char* medidas[][2] = {{"Ancho", "Ancho:"}, {"Alto", "Alto:"}, {"Alto Cabecera", "Alto Cabecera:"},
                                {"Alto Pie", "Alto Pie:"}};
    // The four measures fill two rows of two: `k` from 0 to 3 gives rows 2, 2, 3, 3 and columns 0,
    // 1, 0, 1.
    for (int k = 0; k < 4; ++k) {
        ControlFicha c = campo(CamposPagina[k], medidas[k][0], medidas[k][1], ClaseCampo::Numero, 12,
                               en(-1, 0, 2 + k / 2, k % 2));
        c.sufijo = QStringLiteral("cm.");
        d.controles << c;
    }
    ControlFicha imagen = texto(CampoImagen, "Archivo Imagen", "Arch. Imagen:", 100, fila_entera(-1, 0, 4));
    imagen.al_salir = AlSalir::Imagen;
    d.controles << imagen;
    // These are boxes 7 and 8, between the image file in 6 and the description length in 9.
    for (int k = 0; k < 2; ++k) {
        ControlFicha c = campo(7 + k, k == 0 ? "Horizontal Imagen" : "Vertical Imagen", k == 0 ? "Horizontal:" : "Vertical:",
                               ClaseCampo::Numero, 12, en(-1, 0, 5, k));
        c.sufijo = QStringLiteral("cm.");
        d.controles << c;
    }
    d.controles << casilla("chkTamaño", "Pagina Predeterminada", "Tamaño Página según Impresora", en(0, 0, 0, 0));
    ControlFicha longitud = campo(CampoLongitud, "Longitud Descripcion", "Longitud Descripción en Tickets (1-40):",
                                  ClaseCampo::Largo, 2, en(1, 0, 0, 0));
    // The length is limited to 1 to 40, and 16 is its value for a new record.
    // `aplica_estado(true)` blanks it again unless the kind is the one that uses it.
    longitud.minimo = 1;
    longitud.maximo = 40;
    longitud.nuevo = QStringLiteral("16");
    d.controles << longitud;
    d.controles << casilla("chkDetalle", "Detalle", "Detalle de Albaranes en Factura", en(1, 0, 1, 0));

    d.al_nuevo = [](FicheroMaestro& v) { formatos(v).aplica_estado(true); };
    // The state is set before the grids are filled; both steps read boxes that already hold the
    // new record.
    d.al_mostrar = [](FicheroMaestro& v) {
        formatos(v).aplica_estado(true);
        formatos(v).muestra_elementos();
    };
    d.antes_de_guardar = [](const FicheroMaestro& v) -> std::optional<Rechazo> {
        // A stored format always names one of the kinds it can print.
        const ControlFicha* c = v.descripcion().control_lista(QStringLiteral("comFichero"));
        if (c && !fichero_valido(v.valor(*c).toString()))
            return Rechazo{QStringLiteral("Elija el tipo de documento del formato."), -1};
        return std::nullopt;
    };
    // The three bands are written, even those whose tab is disabled for the current kind. The rows
    // come from the grids' cells, so an open editor must have been closed before. The connection
    // used is the one handed in, not the window's.
    d.filas_hijas = [](FicheroMaestro& v, QSqlDatabase db, const QVariant& codigo, bool) {
        for (Banda b : Bandas)
            escribe_elementos(db, codigo.toInt(), b, formatos(v).rejilla(b)->filas());
    };
    // The fingerprint is the stored rows of the bands in a fixed order, read from the database and
    // not from the grids, so two calls differ when the stored rows have changed in between.
    d.huella_hijas = [](QSqlDatabase db, const QVariant& codigo) {
        QVariantList r;
        for (Banda b : Bandas)
            for (const QStringList& fila : lee_elementos(db, codigo.toInt(), b))
                r << QVariant(fila);
        return QVariant(r);
    };
    d.borra_hijas = [](QSqlDatabase db, const QVariant& codigo) { borra_elementos(db, codigo.toInt()); };
    return d;
}

}  // namespace

// ============================================================================ grid

RejillaElementos::RejillaElementos(Banda banda, std::function<QStringList()> oferta, QWidget* padre)
    : QTableWidget(0, ColumnasElemento, padre), banda_(banda), oferta_(std::move(oferta))
{
    setObjectName(QStringLiteral("grid") + nombre_banda(banda));
    setHorizontalHeaderLabels(rotulos_pagina());
    // Each column at least as wide as its caption needs.
    for (int c = 0; c < ColumnasElemento; ++c)
        setColumnWidth(c, std::max(px(ancho_columna(banda, c)), horizontalHeader()->sectionSizeHint(c)));
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setVisible(false);
    // A longer text in the rows (a colour name, a font) widens its column, and the window then
    // asks for the room.
    sigue_contenido(this);
    // A new column width changes what `sizeHint` returns, and `updateGeometry` makes the layout
    // ask for it again.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The view does not take ownership of a delegate; passing the grid as its parent is what gets
    // it deleted.
    setItemDelegate(new EditorElemento(this));
    // Filling the grid changes items too. The flag keeps a record that was just loaded from being
    // marked as modified.
    connect(this, &QTableWidget::itemChanged, this, [this] {
        if (!cargando_)
            Q_EMIT cambiado();
    });
    limpia();
}

// The width covers all the columns, the frame on both sides and a vertical scroll bar, whether or
// not the bar is showing. The height is left to the base class.
QSize RejillaElementos::sizeHint() const
{
    const QSize base = QTableWidget::sizeHint();
    const int ancho = horizontalHeader()->length() + 2 * frameWidth() +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return {std::max(base.width(), ancho), base.height()};
}

// A cell that has no item yet reads as blank, so callers need not test for null.
QString RejillaElementos::celda(int fila, int columna) const
{
    const QTableWidgetItem* i = item(fila, columna);
    return i ? i->text() : QString();
}

// The alignment is set once, when the item is made; later calls change just the text. The table
// owns the item after `setItem`.
void RejillaElementos::pon_celda(int fila, int columna, const QString& texto)
{
    QTableWidgetItem* i = item(fila, columna);
    if (!i) {
        i = new QTableWidgetItem;
        i->setTextAlignment((a_la_derecha(columna) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        setItem(fila, columna, i);
    }
    i->setText(texto);
}

// Every row is returned, blank ones included. Text still in an open editor is missing until
// `cierra_editor` has written it.
QList<QStringList> RejillaElementos::filas() const
{
    QList<QStringList> r;
    for (int f = 0; f < rowCount(); ++f) {
        QStringList fila;
        for (int c = 0; c < ColumnasElemento; ++c)
            fila << celda(f, c);
        r << fila;
    }
    return r;
}

// At least one row is left, so an empty list gives a single blank line to type on. The rows are
// rebuilt from zero, and a stored row with too few fields is completed with blanks.
void RejillaElementos::pon_filas(const QList<QStringList>& filas)
{
    cargando_ = true;
    // An editor still open belongs to the rows being replaced. It is closed without writing, or
    // its text could land in a cell of the new record.
    if (state() == QAbstractItemView::EditingState)
        if (QWidget* e = indexWidget(currentIndex()))
            closeEditor(e, QAbstractItemDelegate::RevertModelCache);
    setRowCount(0);
    setRowCount(std::max<int>(1, int(filas.size())));
    for (int f = 0; f < rowCount(); ++f)
        for (int c = 0; c < ColumnasElemento; ++c)
            pon_celda(f, c, f < filas.size() ? filas.at(f).value(c) : QString());
    setCurrentCell(0, 0);
    cargando_ = false;
}

// Just the captions change: positions keep their values and are read as column and line instead of
// distances. `setHorizontalHeaderItem` replaces and deletes the previous item, so repeated calls
// leave nothing behind.
void RejillaElementos::modo_ticket(bool ticket)
{
    setHorizontalHeaderItem(ColHorizontal, new QTableWidgetItem(ticket ? QStringLiteral("Columna") : rotulos_pagina().at(ColHorizontal)));
    setHorizontalHeaderItem(ColVertical, new QTableWidgetItem(ticket ? QStringLiteral("Linea") : rotulos_pagina().at(ColVertical)));
}

void RejillaElementos::nueva_linea()
{
    const int f = std::max(0, currentRow());
    // A line without a field is still free, so no other is added after it and the grid just takes
    // the focus. This keeps repeated presses from piling up blank lines.
    if (!celda(f, ColCampo).isEmpty()) {
        // The editor writes into its own row before the insertion moves the rows below. The flag
        // then silences the blank cells, so marking the change is up to the caller.
        cierra_editor();
        cargando_ = true;
        insertRow(f + 1);
        for (int c = 0; c < ColumnasElemento; ++c)
            pon_celda(f + 1, c, QString());
        cargando_ = false;
        setCurrentCell(f + 1, 0);
    }
    setFocus(Qt::OtherFocusReason);
}

// The last remaining line is blanked rather than removed, which keeps the rule of `pon_filas` that
// the grid has at least one row.
void RejillaElementos::elimina_linea()
{
    cierra_editor();
    const int f = std::max(0, currentRow());
    cargando_ = true;
    if (rowCount() <= 1) {
        for (int c = 0; c < ColumnasElemento; ++c)
            pon_celda(0, c, QString());
    } else {
        removeRow(f);
    }
    cargando_ = false;
    // The selection stays at the same index, now the following line, or steps back at the end:
    // removing row 4 of five leaves four rows and selects row 3.
    setCurrentCell(std::min(f, rowCount() - 1), 0);
    setFocus(Qt::OtherFocusReason);
}

void RejillaElementos::cierra_editor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // `commitData` must come first, as it stores the text through the delegate; `closeEditor`
    // alone would discard it. `NoHint` keeps the view from opening another cell by itself.
    if (QWidget* e = indexWidget(currentIndex())) {
        commitData(e);
        closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

// The target is held inside the grid: Enter in the last column, 12, stays at 12, and Up in row 0
// stays at 0. The focus returns to the grid because the editor that had it is closing.
void RejillaElementos::tras_editor(int filas, int columnas)
{
    const int f = std::clamp(currentRow() + filas, 0, rowCount() - 1);
    const int c = std::clamp(currentColumn() + columnas, 0, ColumnasElemento - 1);
    setCurrentCell(f, c);
    setFocus(Qt::OtherFocusReason);
}

void RejillaElementos::keyPressEvent(QKeyEvent* e)
{
    const int columna = currentColumn();
    const int codigo = codigo_tecla(e);
    // Shift is left out on purpose, so capitals and shifted signs still start an edit.
    const bool sinModificador = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (state() != QAbstractItemView::EditingState && sinModificador && currentIndex().isValid()) {
        // Space and Enter open the cell's editor on its text, as a double click does.
        if (codigo == 32 || codigo == 13) {
            edit(currentIndex());
            return;
        }
        // Codes above 32 are printable characters. Such a key ends its handling here in each case,
        // so it does not reach the table's search by typed letters.
        if (codigo > 32) {
            if (EditorElemento::es_lista(columna)) {
                // A list opens on the cell's entry; the key typed is not passed on.
                edit(currentIndex());
                return;
            }
            // A character a number refuses opens the box on the cell's text.
            if (EditorElemento::es_numero(columna) && tecla_decimal(codigo, true, QString()) == 0) {
                edit(currentIndex());
                return;
            }
            // The key is passed to the editor as its first input. If the cell refuses an editor,
            // as the text column does on an element that is not fixed text, the key is dropped,
            // hence the return on both paths.
            if (edit(currentIndex(), QAbstractItemView::AnyKeyPressed, e))
                return;
            return;
        }
    }
    // What is left goes to the table itself: arrows and other keys without a printable code, Ctrl
    // and Alt combinations, and keys that arrive while an editor is open.
    QTableWidget::keyPressEvent(e);
}

// ============================================================================ editors

namespace {

// Enter writes and moves one column right, Up and Down (without Shift, Ctrl or Alt) one row, Esc
// writes nothing and gives the grid the focus. Positions, ends and sizes are typed as numbers
// with the decimal comma; positions and ends are written back in general number form.
EditorCelda::Config editor_elementos(RejillaElementos* rejilla)
{
    EditorCelda::Config c;
    c.solas_flechas = true;
    // Each cell accepts up to 40 characters. The size is typed with the decimal rule but kept as
    // text, so it is not rewritten in general number form as positions and ends are.
    c.regla = [](const QModelIndex& i) {
        ReglaCelda r;
        r.longitud = 40;
        r.decimal = EditorElemento::es_numero(i.column()) || i.column() == ColTamano;
        r.forma = EditorElemento::es_numero(i.column()) ? FormaCelda::Numero : FormaCelda::Texto;
        return r;
    };
    // The grid pointer stays valid for as long as this can run, since the grid is the parent of
    // the editor object that holds it.
    c.tras_salida = [rejilla](const QModelIndex&, SalidaCelda s) {
        switch (s) {
        case SalidaCelda::Intro: rejilla->tras_editor(0, 1); break;
        case SalidaCelda::Arriba: rejilla->tras_editor(-1, 0); break;
        case SalidaCelda::Abajo: rejilla->tras_editor(1, 0); break;
        default: rejilla->setFocus(Qt::OtherFocusReason); break;
        }
    };
    return c;
}

}  // namespace

EditorElemento::EditorElemento(RejillaElementos* rejilla)
    : EditorCelda(editor_elementos(rejilla), rejilla), rejilla_(rejilla)
{
}

// `createEditor` and `keyPressEvent` both rely on this answer. A column added here also needs its
// case in `entradas`, or its list would open empty.
bool EditorElemento::es_lista(int columna)
{
    return columna == ColCampo || columna == ColAlineacion || columna == ColFuente || columna == ColNegrita ||
           columna == ColCursiva || columna == ColSubrayado || columna == ColColor;
}

bool EditorElemento::es_numero(int columna)
{
    return columna == ColHorizontal || columna == ColVertical || columna == ColFinHorizontal || columna == ColFinVertical;
}

// The list is asked for each time an editor opens, so the fields on offer can follow the document
// kind chosen at that moment.
QStringList EditorElemento::entradas(int columna) const
{
    switch (columna) {
    case ColCampo:
        return rejilla_->oferta();
    case ColAlineacion:
        return {QStringLiteral("Izquierda"), QStringLiteral("Derecha")};
    case ColFuente:
        return vp().FuentesImpresora;
    case ColNegrita:
    case ColCursiva:
    case ColSubrayado:
        return {QStringLiteral("No"), QStringLiteral("Si")};
    case ColColor:
        return colores_impresion();
    default:
        return {};
    }
}

// List columns get a combo box, the others the text box of the base class. A null result means the
// cell cannot be edited: that is the case of the text column unless the row's field is
// `TextoFijo`.
QWidget* EditorElemento::createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const
{
    const int columna = indice.column();
    if (es_lista(columna)) {
        auto* lista = new QComboBox(padre);
        lista->setObjectName(QStringLiteral("comLista"));
        lista->addItems(entradas(columna));
        // The change is announced as soon as the user picks an entry, before the cell is written.
        // `activated` answers to the user alone, so filling the list from code does not mark the
        // record.
        connect(lista, &QComboBox::activated, rejilla_, &RejillaElementos::cambiado);
        return lista;
    }
    // Text is typed only on a fixed-text element.
    if (columna == ColTexto && rejilla_->celda(indice.row(), ColCampo) != TextoFijo)
        return nullptr;
    QWidget* caja = EditorCelda::createEditor(padre, opcion, indice);
    // `textEdited` is sent for typing and not for text set by the program, so opening a cell marks
    // nothing while the first character typed does.
    if (auto* e = qobject_cast<QLineEdit*>(caja))
        connect(e, &QLineEdit::textEdited, rejilla_, &RejillaElementos::cambiado);
    return caja;
}

// The entry must match in full and in case. A text that is not offered, or a blank cell, opens on
// the first entry, and closing the editor then writes it: a blank bold cell opened and committed
// becomes "No".
void EditorElemento::setEditorData(QWidget* editor, const QModelIndex& indice) const
{
    if (auto* lista = qobject_cast<QComboBox*>(editor)) {
        const int i = lista->findText(indice.data().toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        lista->setCurrentIndex(i >= 0 ? i : 0);
        return;
    }
    EditorCelda::setEditorData(editor, indice);
}

// A list stores the text of its entry, not its index, so the rows stay readable as text when
// `filas` collects them.
void EditorElemento::setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const
{
    if (auto* lista = qobject_cast<QComboBox*>(editor)) {
        modelo->setData(indice, lista->currentText());
        return;
    }
    EditorCelda::setModelData(editor, modelo, indice);
}

// ============================================================================ window

frmFormatosImpresion::frmFormatosImpresion(QWidget* padre) : FicheroMaestro(descripcion_formatos(), padre)
{
    const char* sufijos[] = {"Cab", "Det", "Pie"};
    for (Banda b : Bandas) {
        // The band's number picks the button names, the array slots and the tab, so the three stay
        // together.
        const int p = int(b);
        // The offer is computed when it is asked for, with the document kind selected then, so
        // changing the list needs no refresh of the grids.
        auto* r = new RejillaElementos(b, [this, b] { return oferta_campos(Fichero()->conexion(), comFichero()->currentText(), b); });
        connect(r, &RejillaElementos::cambiado, this, [this] { marca_cambio(); });
        auto* contenido = new QWidget;
        auto* fila = new QHBoxLayout(contenido);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->addWidget(r, 1);
        auto* botones = new QVBoxLayout;
        auto* nuevo = new QToolButton(contenido);
        nuevo->setObjectName(QStringLiteral("btn%1Nuevo").arg(QLatin1String(sufijos[p])));
        nuevo->setToolTip(QStringLiteral("Nueva Línea (Ctrl+N)"));
        nuevo->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
        nuevo->setText(QStringLiteral("+"));
        auto* elimina = new QToolButton(contenido);
        elimina->setObjectName(QStringLiteral("btn%1Eliminar").arg(QLatin1String(sufijos[p])));
        elimina->setToolTip(QStringLiteral("Eliminar Línea"));
        elimina->setIcon(QIcon::fromTheme(QStringLiteral("list-remove")));
        elimina->setText(QStringLiteral("-"));
        botones->addWidget(nuevo);
        botones->addWidget(elimina);
        botones->addStretch(1);
        fila->addLayout(botones);
        // The change is marked here because `nueva_linea` silences the grid's own signal. It is
        // marked also when the press just moved the focus to a line still free. The delete button
        // follows the same pattern.
        connect(nuevo, &QAbstractButton::clicked, this, [this, r] {
            r->nueva_linea();
            marca_cambio();
        });
        connect(elimina, &QAbstractButton::clicked, this, [this, r] {
            r->elimina_linea();
            marca_cambio();
        });
        rejillas_[p] = r;
        nuevos_[p] = nuevo;
        eliminar_[p] = elimina;
        // `paginas_` owns the page objects while `anexa_pagina` receives a plain pointer. The
        // pointer survives the growth of the vector because each object lives on the heap.
        paginas_.push_back(std::make_unique<PaginaElementos>(r, nuevo, elimina));
        anexa_pagina(p, paginas_.back().get(), contenido);
        // The grid above, the page's options below it.
        if (auto* v = qobject_cast<QBoxLayout*>(tabFichero()->widget(p)->layout())) {
            v->setDirection(QBoxLayout::TopToBottom);
            v->setStretch(0, 4);
        }
    }
    // An editor left open on another page writes its cell first.
    connect(tabFichero(), &QTabWidget::currentChanged, this, [this] { cierra_editores(); });
    // So does one open when a toolbar button is pressed.
    for (QAction* a : toolFichero()->actions())
        if (QWidget* w = toolFichero()->widgetForAction(a))
            w->installEventFilter(this);
}

frmFormatosImpresion::~frmFormatosImpresion() = default;

// The tab index is held between 0 and 2, so the -1 of a tab widget without a current page reads as
// the header band.
QStringList frmFormatosImpresion::comCampo() const
{
    return rejilla(Banda(std::clamp(tabFichero()->currentIndex(), 0, 2)))->oferta();
}

// All the grids are visited because the editor may be on a page no longer in view; a grid without
// an open editor returns at once.
void frmFormatosImpresion::cierra_editores()
{
    for (RejillaElementos* r : rejillas_)
        r->cierra_editor();
}

// Children count as well, since while a cell is being edited the focus is in the editor and not in
// the grid. A null widget gives false.
bool frmFormatosImpresion::en_rejilla(QWidget* w) const
{
    for (RejillaElementos* r : rejillas_)
        if (w && (w == r || r->isAncestorOf(w)))
            return true;
    return false;
}

// With `mostrando` true, values that the kind does not admit are also cleared; with false they are
// just disabled, and `valores_registro` decides what is stored. It works from the current controls
// alone, so it can be repeated after any change.
void frmFormatosImpresion::aplica_estado(bool mostrando)
{
    const QString fichero = comFichero()->currentText();
    // The document list is enabled together with the record's controls, so its state tells whether
    // the record can be edited at all.
    const bool activo = comFichero()->isEnabled();
    // Receipt formats place their elements in columns and lines: the page sizes do not apply.
    const bool ticket = chkTicket()->isChecked();
    for (int i : CamposPagina) {
        bdCampo(i)->setEnabled(activo && !ticket);
        etiCampo(i)->setEnabled(activo && !ticket);
        // The labels beside the box, such as "cm.", have no accessor here, so they are reached
        // through the cell they share with it.
        for (QLabel* l : bdCampo(i)->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            l->setEnabled(activo && !ticket);
    }
    for (RejillaElementos* r : rejillas_)
        if (r)
            r->modo_ticket(ticket);
    // Only documents print lines and a footer.
    const bool documento = es_tipo_documento(fichero);
    tabFichero()->setTabEnabled(int(Banda::Detalle), documento);
    tabFichero()->setTabEnabled(int(Banda::Pie), documento);
    const bool detalle = admite_detalle_albaranes(fichero);
    if (mostrando && !detalle)
        chkDetalle()->setChecked(false);
    chkDetalle()->setEnabled(activo && detalle);
    // The length depends on the document kind being `TipoTickets`, not on the receipt tick, which
    // governs just the page measures and the grid captions.
    const bool longitud = fichero == QLatin1String(TipoTickets);
    if (mostrando && !longitud)
        pon_texto(CampoLongitud, QString());
    bdCampo(CampoLongitud)->setEnabled(activo && longitud);
    etiCampo(CampoLongitud)->setEnabled(activo && longitud);
    for (QAbstractButton* b : bdCampo(CampoLongitud)->parentWidget()->findChildren<QAbstractButton*>())
        b->setEnabled(activo && longitud);
}

// The code is read from its box, so the record must already be on screen. A format without stored
// elements leaves one blank line in each grid.
void frmFormatosImpresion::muestra_elementos()
{
    const std::int32_t codigo = a_largo(texto(CampoCodigo));
    for (Banda b : Bandas)
        rejilla(b)->pon_filas(lee_elementos(Fichero()->conexion(), codigo, b));
}

// An option that is disabled is stored as off whatever its box shows. A detail tick left on after
// switching to a kind that does not admit it is therefore saved as false.
QVariantMap frmFormatosImpresion::valores_registro() const
{
    QVariantMap m = FicheroMaestro::valores_registro();
    m.insert(QStringLiteral("Ticket"), chkTicket()->isEnabled() && chkTicket()->isChecked());
    m.insert(QStringLiteral("Detalle"), chkDetalle()->isEnabled() && chkDetalle()->isChecked());
    m.insert(QStringLiteral("Longitud Descripcion"),
             longitud_descripcion(bdCampo(CampoLongitud)->isEnabled(), texto(CampoLongitud)));
    return m;
}

bool frmFormatosImpresion::eventFilter(QObject* objeto, QEvent* evento)
{
    // The press is seen before the button reacts, so a save started from the toolbar finds the
    // cell already written. The event is not consumed and goes on to the button.
    if (evento->type() == QEvent::MouseButtonPress && objeto->parent() == toolFichero())
        cierra_editores();
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        QWidget* foco = QApplication::focusWidget();
        // Just the widget with the focus counts, because the same key press can pass through this
        // filter again for its parents.
        if (objeto == foco) {
            // The mask drops other flags, such as the numeric keypad's, so Ctrl+N is recognised by
            // Ctrl alone and not with Shift or Alt added.
            const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
            if (k->key() == Qt::Key_N && mods == Qt::ControlModifier) {
                // A new element row in the band on show, when its button may be pressed; unlike
                // the button, the key alone marks nothing.
                const int p = tabFichero()->currentIndex();
                // The button's state stands for whether the record can be edited. True consumes
                // the key; if the button is disabled, the key continues on its way without passing
                // through the base filter.
                if (p >= 0 && p < 3 && nuevos_[p]->isEnabled()) {
                    rejillas_[p]->nueva_linea();
                    return true;
                }
                return false;
            }
            if (en_rejilla(foco)) {
                // The window's Ctrl keys act on what the grid's editor holds; the other keys are
                // the grid's own.
                if (!(mods & Qt::ControlModifier))
                    return false;
                cierra_editores();
            }
        }
    }
    // A Ctrl key pressed in a grid gets here with the cell already written, so the window's
    // command works on the complete rows.
    return FicheroMaestro::eventFilter(objeto, evento);
}

}  // namespace tpv

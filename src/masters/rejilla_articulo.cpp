/*
 * Runs the dialog that edits the lines belonging to one article in a grid whose columns, table and
 * texts come from a description. The first show loads the lines of ArticuloPadre into the item
 * model; edits pass through the cell delegate to edita_celda, which reformats the text and raises
 * modificado_. Saving replaces all stored lines of the article in one transaction and then reloads
 * the grid. rellenando_ keeps program-made cell changes from counting as edits, and the methods
 * here keep at least one row, so there is a line to type in.
 */
#include "masters/rejilla_articulo.h"

#include "shell/medidas.h"
#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "data/lecturas.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "shell/editor_celda.h"
#include "shell/formularios.h"
#include "shell/textos_enteros.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/totales_ticket.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace tpv {

namespace {

using Tipo = ColumnaRejilla::Tipo;

// Calculada is left out: its cells are aligned like numbers in pon_celda, but they are neither
// typed nor stored.
bool es_numero(Tipo t) { return t == Tipo::Cantidad || t == Tipo::Importe || t == Tipo::Numero; }

// The narrowest width that holds a column title in at most two lines broken between words.
int ancho_titulo(const QString& titulo, const QFontMetrics& fm)
{
    const QStringList palabras = titulo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int mejor = fm.horizontalAdvance(titulo);
    // Tries each break between words and keeps the one whose wider half is narrowest. With words
    // 10, 25 and 40 wide and spaces of 4, the whole title takes 83; breaking after the first gives
    // max(10, 69) = 69, after the second max(39, 40) = 40, so 40 wins. A single word keeps its
    // full width.
    for (int corte = 1; corte < palabras.size(); ++corte) {
        const int a = fm.horizontalAdvance(palabras.mid(0, corte).join(QLatin1Char(' ')));
        const int b = fm.horizontalAdvance(palabras.mid(corte).join(QLatin1Char(' ')));
        mejor = std::min(mejor, std::max(a, b));
    }
    return mejor;
}


// The form a column's typed text is written back in.
FormaCelda forma_columna(Tipo t)
{
    // Numero falls into the default: its typed text takes the plain text form, although
    // editor_rejilla marks the cell as decimal.
    switch (t) {
    case Tipo::Cantidad: return FormaCelda::Cantidad;
    case Tipo::Importe: return FormaCelda::Importe;
    default: return FormaCelda::Texto;
    }
}

}  // namespace

// The edit box over the current cell: its length and the amounts filter by column; the window's
// keys first, Enter commits and moves on, Up and Down commit and move a line, Esc drops what was
// typed.
EditorCelda* editor_rejilla(RejillaArticulo* v)
{
    EditorCelda::Config c;
    // The rule is worked out per cell from the live description, so the delegate needs no column
    // data of its own.
    c.regla = [v](const QModelIndex& i) {
        const ColumnaRejilla& col = v->descripcion().columnas.at(size_t(i.column()));
        ReglaCelda r;
        r.longitud = col.longitud;
        r.decimal = es_numero(col.tipo);
        r.forma = forma_columna(col.tipo);
        return r;
    };
    // The order matters: a window shortcut is consumed before the derived window's tecla_edicion
    // sees the key, and that hook is skipped when there is no edit box.
    c.previa = [v](QKeyEvent* k, QLineEdit* caja) { return v->tecla_ventana(k) || (caja && v->tecla_edicion(k, caja)); };
    c.tras_salida = [v](const QModelIndex&, SalidaCelda s) {
        if (s == SalidaCelda::Intro)
            v->tras_intro();
        else if (s == SalidaCelda::Arriba || s == SalidaCelda::Abajo)
            v->mueve_linea(s == SalidaCelda::Arriba ? -1 : 1);
    };
    // Committed text goes through edita_celda rather than straight into the model, so that
    // formatting, the modified mark and the celda_editada hook all apply.
    c.escribe = [v](const QModelIndex& i, const QString& texto, bool con_intro) {
        v->edita_celda(i.row(), i.column(), texto, con_intro);
    };
    return new EditorCelda(std::move(c), v);
}

// The body reads d_, since the parameter has been moved from. Controls are created before
// limpia_rejilla and pinta_botones run at the end, because those use the model, the view and the
// toolbar actions. No lines are read here: ArticuloPadre is not a constructor argument, so loading
// waits for the first show.
RejillaArticulo::RejillaArticulo(DescripcionRejilla descripcion, QWidget* padre)
    : QDialog(padre), d_(std::move(descripcion))
{
    setWindowTitle(d_.titulo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* raiz = new QVBoxLayout(this);
    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("toolFichero"));
    auto boton = [this](const char* clave, const char* tema, const QString& pista, auto metodo) {
        QAction* a = barra_->addAction(QIcon::fromTheme(QString::fromLatin1(tema)), pista);
        // The object name doubles as the action's key: accion() finds it by this name and
        // pista_boton() picks the hover text from it.
        a->setObjectName(QString::fromUtf8(clave));
        a->setToolTip(pista);
        connect(a, &QAction::triggered, this, metodo);
        connect(a, &QAction::hovered, this, [this, a] { escribe_panel(1, pista_boton(a->objectName())); });
        return a;
    };
    barra_->addSeparator();
    boton("guardar", "document-save", QStringLiteral("Guardar (Ctrl+G)"), [this] { guarda_registro(); });
    boton("cancelar", "edit-undo", QStringLiteral("Cancelar (Ctrl+C)"), [this] { cancela_registro(); });
    barra_->addSeparator();
    boton("ayuda", "help-contents", QStringLiteral("Ayuda (F1)"), [] {});
    boton("salir", "application-exit", QStringLiteral("Salir (Ctrl+S)"), [this] { salir(); });
    barra_->addSeparator();
    raiz->addWidget(barra_);

    auto* cabecera = new QGridLayout;
    auto etiqueta_dato = [this](const char* nombre) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nombre));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAutoFillBackground(true);
        l->setStyleSheet(QStringLiteral("background-color: #d3d3d3"));
        return l;
    };
    etiCodigo_ = etiqueta_dato("etiNombre0");
    etiDescripcion_ = etiqueta_dato("etiNombre1");
    cabecera->addWidget(new QLabel(QStringLiteral("Artículo:"), this), 0, 0);
    cabecera->addWidget(etiCodigo_, 0, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Descripción:"), this), 1, 0);
    cabecera->addWidget(etiDescripcion_, 1, 1, 1, 2);
    cabecera->setColumnStretch(2, 1);
    raiz->addLayout(cabecera);

    auto* titulo = new QLabel(d_.titulo_rejilla, this);
    titulo->setObjectName(QStringLiteral("etiCampo0"));
    QFont ft = titulo->font();
    ft.setUnderline(true);
    titulo->setFont(ft);
    raiz->addWidget(titulo);

    auto* centro = new QHBoxLayout;
    modelo_ = new QStandardItemModel(0, int(d_.columnas.size()), this);
    for (int c = 0; c < int(d_.columnas.size()); ++c)
        modelo_->setHeaderData(c, Qt::Horizontal, d_.columnas[size_t(c)].titulo);
    vista_ = new QTableView(this);
    vista_->setObjectName(QStringLiteral("gridArticulos"));
    vista_->setModel(modelo_);
    // The view does not take ownership of a delegate, so editor_rejilla hands it the window as
    // well.
    vista_->setItemDelegate(editor_rejilla(this));
    vista_->setSelectionMode(QAbstractItemView::SingleSelection);
    vista_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing, a double click or the platform's edit key opens the editor. Enter is added by
    // eventFilter.
    vista_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed);
    vista_->verticalHeader()->setVisible(false);
    // Titles wrap into the two lines the header row has room for; a column is never narrower than
    // its title needs, in bold as the header shows the current column's, nor than the digits of a
    // code, whatever its designed width. Longer texts in the rows widen their column.
    QHeaderView* cabeceraRejilla = vista_->horizontalHeader();
    cabeceraRejilla->setDefaultAlignment(Qt::Alignment::fromInt(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
    QFont negrita = cabeceraRejilla->font();
    negrita.setBold(true);
    const QFontMetrics fm(negrita);
    const QFontMetrics celdas(vista_->font());
    // Room for the header's margin on both sides plus six pixels; a style margin of 4 gives 14.
    const int margen = 2 * cabeceraRejilla->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabeceraRejilla) + 6;
    cabeceraRejilla->setMinimumHeight(std::max(px(500), 2 * fm.lineSpacing() + margen));
    for (int c = 0; c < int(d_.columnas.size()); ++c) {
        const ColumnaRejilla& col = d_.columnas[size_t(c)];
        // The widest of three needs wins. With a designed width of 60, a title of 40 plus margin
        // 14, and 13 digits of 7 pixels plus 10, the choice is among 60, 54 and 101, so the column
        // gets 101.
        vista_->setColumnWidth(c, std::max({px(col.ancho), ancho_titulo(col.titulo, fm) + margen,
                                            col.cifras * celdas.horizontalAdvance(QLatin1Char('0')) + 10}));
    }
    // Called once by hand because the signal is connected after the columns have been sized; later
    // resizes arrive through sectionResized.
    ajusta_ancho_rejilla();
    connect(cabeceraRejilla, &QHeaderView::sectionResized, this, [this] { ajusta_ancho_rejilla(); });
    sigue_contenido(vista_);
    // The view gets its filter here, which is why showEvent leaves it out when it installs the
    // others.
    vista_->installEventFilter(this);
    centro->addWidget(vista_, 1);
    auto* botones = new QVBoxLayout;
    btnNuevo_ = new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), QString(), this);
    btnNuevo_->setObjectName(QStringLiteral("btnArtNuevo"));
    btnNuevo_->setToolTip(QStringLiteral("Nuevo Artículo (Ctrl+N, F5, +)"));
    btnEliminar_ = new QPushButton(QIcon::fromTheme(QStringLiteral("list-remove")), QString(), this);
    btnEliminar_->setObjectName(QStringLiteral("btnArtEliminar"));
    btnEliminar_->setToolTip(QStringLiteral("Eliminar Artículo (Ctrl+E, F11)"));
    // Without an icon theme the buttons still say what they do.
    if (btnNuevo_->icon().isNull())
        btnNuevo_->setText(QStringLiteral("+"));
    if (btnEliminar_->icon().isNull())
        btnEliminar_->setText(QStringLiteral("−"));
    for (QPushButton* b : {btnNuevo_, btnEliminar_}) {
        // An auto-default button in a dialog is clicked by Enter when it has focus; here Enter is
        // meant for moving between controls.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    botones->addStretch();
    connect(btnNuevo_, &QPushButton::clicked, this, [this] { nuevo_articulo(); });
    connect(btnEliminar_, &QPushButton::clicked, this, [this] { eliminar_articulo(); });
    centro->addLayout(botones);
    raiz->addLayout(centro, 1);
    inferior_ = new QVBoxLayout;
    raiz->addLayout(inferior_);

    limpia_rejilla();
    pinta_botones();
}

void RejillaArticulo::ajusta_ancho_rejilla()
{
    // Asks for the full header length, both frame edges and a vertical scroll bar, so that the
    // columns fit without scrolling sideways. A header of 300, a frame of 1 and a bar of 16 give
    // 318.
    const QHeaderView* h = vista_->horizontalHeader();
    vista_->setMinimumWidth(h->length() + 2 * vista_->frameWidth() +
                            vista_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vista_));
}

// Finds the action by its object name and returns null for an unknown key. pinta_botones uses the
// result directly, so the "guardar" and "cancelar" names must stay as the constructor sets them.
QAction* RejillaArticulo::accion(const QString& clave) const { return barra_->findChild<QAction*>(clave); }

QString RejillaArticulo::pista_boton(const QString& clave) const
{
    if (clave == QLatin1String("guardar"))
        return QStringLiteral("Guarda los datos ") + QStringLiteral("del ") + d_.nombre + QStringLiteral("actual en disco.");
    if (clave == QLatin1String("cancelar"))
        return QStringLiteral("Cancela el proceso de añadir o modificar ") + QStringLiteral("un ") + d_.nombre;
    if (clave == QLatin1String("ayuda"))
        return QStringLiteral("Ayuda.");
    if (clave == QLatin1String("salir"))
        return QStringLiteral("Cierra esta ventana.");
    return {};
}

// Index 0 is the code label; any other index gives the description label.
QLabel* RejillaArticulo::etiqueta_nombre(int indice) const { return indice == 0 ? etiCodigo_ : etiDescripcion_; }
QVBoxLayout* RejillaArticulo::zona_inferior() const { return inferior_; }

int RejillaArticulo::lineas() const { return modelo_->rowCount(); }

QString RejillaArticulo::celda(int linea, int columna) const
{
    // A cell that has no item yet reads as empty text.
    const QStandardItem* it = modelo_->item(linea, columna);
    return it ? it->text() : QString();
}

// Writes a cell with its alignment and flags, creating the item if needed. The earlier value of
// rellenando_ is saved and put back instead of being cleared, so a call made inside
// muestra_registro leaves the flag raised for the rest of the load.
void RejillaArticulo::pon_celda(int linea, int columna, const QString& texto)
{
    const bool antes = rellenando_;
    rellenando_ = true;
    QStandardItem* it = modelo_->item(linea, columna);
    if (!it) {
        it = new QStandardItem;
        modelo_->setItem(linea, columna, it);
    }
    const ColumnaRejilla& c = d_.columnas.at(size_t(columna));
    it->setTextAlignment(es_numero(c.tipo) || c.tipo == Tipo::Calculada ? Qt::AlignRight | Qt::AlignVCenter
                                                                        : Qt::AlignLeft | Qt::AlignVCenter);
    // The flags are rebuilt on each write; without ItemIsEditable no trigger opens an editor on a
    // calculated cell.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (c.tipo != Tipo::Calculada)
        f |= Qt::ItemIsEditable;
    it->setFlags(f);
    it->setText(texto);
    rellenando_ = antes;
}

// Gives typed text the form its column is shown in, so edita_celda compares like with like.
QString RejillaArticulo::texto_celda(const ColumnaRejilla& columna, const QString& tecleado)
{
    return EditorCelda::texto_escrito({0, false, false, forma_columna(columna.tipo)}, tecleado);
}

// Turns a stored value into cell text, the counterpart of valor_guardado. A null would read as 0
// in the numeric branches, so muestra_registro leaves nulls blank instead of calling this.
QString RejillaArticulo::texto_guardado(const ColumnaRejilla& columna, const QVariant& valor)
{
    switch (columna.tipo) {
    case Tipo::Cantidad:
    case Tipo::Importe:
        return texto_de_valor(forma_columna(columna.tipo), QVariant(valor.toDouble()), tipo_moneda_principal());
    case Tipo::Numero:
        // A rate kept in single precision ("% Dif. Precio"): the digits such a field shows.
        return formatea_simple(QVariant(valor.toDouble()));
    default:
        return valor.toString();
    }
}

QVariant RejillaArticulo::valor_guardado(const ColumnaRejilla& columna, const QString& texto)
{
    // Numbers are kept at the precision they were typed with: 0,1 stays 0,1, not its
    // single-precision neighbour.
    if (es_numero(columna.tipo))
        return a_doble(texto);
    // Codes and other texts are stored as they stand in the cell.
    return texto;
}

// Takes the text committed by the editor. The comparison uses the formatted text, so typing the
// same value again does not mark the window as modified. The hook runs even when nothing changed,
// after the cell holds its new text, and learns both facts through its arguments.
void RejillaArticulo::edita_celda(int linea, int columna, const QString& texto, bool con_intro)
{
    const QString nuevo = texto_celda(d_.columnas.at(size_t(columna)), texto);
    const bool cambiada = nuevo != celda(linea, columna);
    if (cambiada)
        marca_modificado();
    pon_celda(linea, columna, nuevo);
    celda_editada(linea, columna, con_intro, cambiada);
}

void RejillaArticulo::celda_editada(int, int, bool, bool) {}

void RejillaArticulo::marca_modificado()
{
    // Cells being filled by the program are not changes by the user.
    if (rellenando_)
        return;
    modificado_ = true;
    pinta_botones();
}

// Save and cancel follow modificado_, so whoever changes that flag has to call this afterwards.
void RejillaArticulo::pinta_botones()
{
    accion(QStringLiteral("guardar"))->setEnabled(modificado_);
    accion(QStringLiteral("cancelar"))->setEnabled(modificado_);
}

int RejillaArticulo::linea_actual() const
{
    const QModelIndex i = vista_->currentIndex();
    // Without a current cell the first line is taken, which exists because the grid keeps at least
    // one row.
    return i.isValid() ? i.row() : 0;
}

void RejillaArticulo::pon_actual(int linea, int columna)
{
    vista_->setCurrentIndex(modelo_->index(linea, columna));
}

// Dropping to zero rows discards the old items; the one blank row added back gives the user
// somewhere to type. Its cells go through pon_celda to get their alignment and flags.
void RejillaArticulo::limpia_rejilla()
{
    modelo_->setRowCount(0);
    modelo_->setRowCount(1);
    for (int c = 0; c < modelo_->columnCount(); ++c)
        pon_celda(0, c, QString());
    pon_actual(0, 0);
    limpia_mensaje();
}

// The first two columns decide whether a line counts. A line filled just in a later column is
// taken as empty, both for adding a new line and for saving.
bool RejillaArticulo::hay_texto(int linea) const
{
    return !celda(linea, 0).isEmpty() || !celda(linea, 1).isEmpty();
}

// Loads once per window. Hiding and showing it again must not reload, since that would throw away
// unsaved lines.
void RejillaArticulo::carga()
{
    if (cargada_)
        return;
    cargada_ = true;
    muestra_registro();
}

void RejillaArticulo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Placement is done on the first show, so a window the user has moved stays where it was put.
    // The flag is raised before moving, which also lets resizeEvent begin keeping the window on
    // the screen.
    if (!colocada_) {
        // Centred in the main window, then a little below the top of the article window that
        // opened it, so that the article's code and description stay in sight above it.
        colocada_ = true;
        centra_formulario(this, true);
        if (auto* articulo = qobject_cast<QWidget*>(property("VentanaArticulo").value<QObject*>())) {
            // Inside an MDI area the article window is wrapped in a subwindow; the top is then
            // measured from that frame, title bar included. Without the VentanaArticulo property
            // the dialog stays centred.
            QWidget* marco = qobject_cast<QMdiSubWindow*>(articulo->parentWidget()) ? articulo->parentWidget() : articulo;
            move(x(), marco->mapToGlobal(QPoint(0, 0)).y() + px(1250));
        }
    }
    // The window sees its keys before its controls (the edit box has its own filter).
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && w != vista_)
            w->installEventFilter(this);
    // The filters above are installed on each show; Qt moves a filter that is already installed
    // instead of adding it twice. carga does its work on the first show alone.
    carga();
    vista_->setFocus();
}

void RejillaArticulo::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Grown to a longer title or to wider columns: still wholly on the screen.
    if (colocada_)
        dentro_de_pantalla(this);
}

// Rebuilds the window from the database and drops whatever the grid held. It serves the first
// load, cancelling and the refresh after saving.
void RejillaArticulo::muestra_registro()
{
    // Stays raised until the grid is complete, so that filling it does not enable save and cancel.
    rellenando_ = true;
    limpia_rejilla();
    etiCodigo_->setText(ArticuloPadre);
    etiDescripcion_->setText(DescripcionPadre);
    setWindowTitle(d_.prefijo + ArticuloPadre + QStringLiteral(" - ") + DescripcionPadre);
    ajusta_a_titulo(this);
    ejecuta_comando([&] {
        const FilasLeidas filas = lee_filas(base_datos(), d_.tabla, QStringLiteral("Articulo"), ArticuloPadre,
                                            QStringLiteral("Linea"));
        int fila = 0;
        for (const QVariantList& leida : filas.filas) {
            // Row 0 is already there from limpia_rejilla, so rows are added from the second record
            // on. Three records end with three rows, and an article with no lines keeps the blank
            // one.
            if (fila > 0)
                modelo_->setRowCount(fila + 1);
            for (int c = 0; c < int(d_.columnas.size()); ++c) {
                const ColumnaRejilla& col = d_.columnas[size_t(c)];
                // A column without a stored field gets -1 and so starts blank.
                const int k = col.campo.isEmpty() ? -1 : filas.columna(col.campo);
                const QVariant v = k < 0 ? QVariant() : leida[k];
                QString texto;
                if (!v.isNull()) {
                    texto = texto_guardado(col, v);
                }
                pon_celda(fila, c, texto);
            }
            ++fila;
        }
    });
    pon_actual(0, 0);
    // Both flags are settled before the buttons are painted and the hook below runs, so a
    // marca_modificado made from that hook takes effect.
    modificado_ = false;
    rellenando_ = false;
    pinta_botones();
    lineas_mostradas();
}

// Returns true when there is nothing to save or the save succeeded, and false when the lines are
// rejected or the database work fails. In both failing cases the grid is not reloaded, so the
// typed lines stay in view.
bool RejillaArticulo::guarda_registro()
{
    confirma_edicion();  // the text typed last is saved too
    if (!modificado_)
        return true;
    // Validation comes before any write, so rejected lines leave the stored ones untouched.
    if (!lineas_validas())
        return false;
    const bool bien = ejecuta_comando([&] {
        QSqlDatabase db = base_datos();
        Transaccion t(db);
        Escritor w(db, d_.tabla);
        // The article's old lines are all deleted and the grid is written anew, so removed or
        // shifted lines need no matching. The delete and the inserts share one transaction,
        // confirmed after the last insert, because the delete alone would lose the lines.
        w.borra({{QStringLiteral("Articulo"), ArticuloPadre}});
        for (int r = 0; r < lineas(); ++r) {
            if (!hay_texto(r))
                continue;
            // The number comes from the grid row, blank rows included: with the third of four rows
            // empty, the others are stored as 1, 2 and 4. Loading sorts by this field, so gaps do
            // not alter the order.
            ListaValores valores{{QStringLiteral("Articulo"), ArticuloPadre}, {QStringLiteral("Linea"), r + 1}};
            for (int c = 0; c < int(d_.columnas.size()); ++c) {
                const ColumnaRejilla& col = d_.columnas[size_t(c)];
                // Calculated columns and those without a field have nowhere to be stored.
                if (col.tipo != Tipo::Calculada && !col.campo.isEmpty())
                    valores.append({col.campo, valor_guardado(col, celda(r, c))});
            }
            w.inserta(valores);
        }
        t.confirma();
    });
    if (!bien)
        return false;
    // Reading back removes skipped blank rows from view and clears modificado_, before the hook is
    // told that the lines are stored.
    muestra_registro();
    lineas_guardadas();
    return true;
}

void RejillaArticulo::cancela_registro()
{
    if (!modificado_)
        return;
    // Cancelling means loading the stored lines again; no copy of the earlier state is kept.
    muestra_registro();
}

// Returns true when the window must stay open, so callers close it on false.
bool RejillaArticulo::pregunta_guardar()
{
    if (!modificado_)
        return false;
    switch (mensaje(d_.pregunta_salir, Icono::Pregunta, Botones::SiNoCancelar, windowTitle())) {
    case Respuesta::Si:
        return !guarda_registro();  // a save that fails keeps the window open with its lines
    case Respuesta::No:
        // The changes are given up, and clearing the flag keeps a later call from asking again.
        modificado_ = false;
        pinta_botones();
        return false;
    default:
        return true;  // Cancel: the window stays open with its changes
    }
}

void RejillaArticulo::salir()
{
    if (!pregunta_guardar())
        done(QDialog::Accepted);
}

// Adds a blank line under the given one and makes its first cell current. It does not raise
// modificado_, because an empty line is not stored anyway.
void RejillaArticulo::inserta_linea_vacia(int debajo_de)
{
    modelo_->insertRow(debajo_de + 1);
    for (int c = 0; c < modelo_->columnCount(); ++c)
        pon_celda(debajo_de + 1, c, QString());
    pon_actual(debajo_de + 1, 0);
}

// Commits text still in an open editor, so that callers work on what the user sees. Taking focus
// from the edit box may already finish the edit. If the current cell still has an editor, the
// delegate's signals are emitted by hand, the same ones the view listens to for committing and
// closing; NoHint keeps the view from opening a neighbouring cell.
void RejillaArticulo::confirma_edicion()
{
    if (QWidget* w = QApplication::focusWidget(); w && w->objectName() == QLatin1String("txtEdit"))
        vista_->setFocus();
    if (QWidget* e = vista_->indexWidget(vista_->currentIndex())) {
        auto* d = vista_->itemDelegate();
        Q_EMIT d->commitData(e);
        Q_EMIT d->closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

void RejillaArticulo::nuevo_articulo()
{
    confirma_edicion();
    const int r = linea_actual();
    // An empty current line is reused instead of adding a second one.
    if (hay_texto(r))
        inserta_linea_vacia(r);
    vista_->setFocus();
}

void RejillaArticulo::eliminar_articulo()
{
    confirma_edicion();
    const int r = linea_actual();
    // The last remaining line is blanked, not removed, which keeps a row to type in.
    if (lineas() == 1) {
        for (int c = 0; c < modelo_->columnCount(); ++c)
            pon_celda(0, c, QString());
    } else {
        modelo_->removeRow(r);
    }
    marca_modificado();
    // Selects the line that moved into the gap, or the new last one. Deleting row 3 of four leaves
    // three, and min(3, 2) gives 2.
    pon_actual(std::min(r, lineas() - 1), 0);
    lineas_cambiadas();
    vista_->setFocus();
}

// Moves right after Enter, passing over calculated columns. From the last editable column focus
// goes to the new-line button, so a line is added when that button is used and not by Enter in the
// cell.
void RejillaArticulo::tras_intro()
{
    const QModelIndex i = vista_->currentIndex();
    int c = i.column() + 1;
    while (c < int(d_.columnas.size()) && d_.columnas[size_t(c)].tipo == Tipo::Calculada)
        ++c;
    if (c >= int(d_.columnas.size()))
        btnNuevo_->setFocus();
    else
        pon_actual(i.row(), c);
}

void RejillaArticulo::mueve_linea(int paso)
{
    const QModelIndex i = vista_->currentIndex();
    const int r = i.row() + paso;
    // A step above the first line or below the last leaves the current cell where it is.
    if (r >= 0 && r < lineas())
        pon_actual(r, i.column());
    vista_->setFocus();
}

bool RejillaArticulo::tecla_edicion(QKeyEvent*, QLineEdit*) { return false; }
bool RejillaArticulo::tecla_rejilla(QKeyEvent*) { return false; }

// Handles the window's shortcuts and tells the caller whether the key was consumed. The event
// filter and the cell editor both come here, so a shortcut works wherever focus is.
bool RejillaArticulo::tecla_ventana(QKeyEvent* k)
{
    // The keypad bit is masked out, so it does not spoil the comparison with Ctrl alone. The plus
    // key is tested for that bit separately: from the main keyboard it remains ordinary text.
    const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    const int t = k->key();
    if (ctrl && t == Qt::Key_G)
        guarda_registro();
    else if (ctrl && t == Qt::Key_C)
        cancela_registro();
    else if (ctrl && t == Qt::Key_S)
        salir();
    else if ((ctrl && t == Qt::Key_N) || t == Qt::Key_F5 || (t == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier))) {
        // With the button disabled the key does nothing, yet it still counts as consumed and does
        // not reach the cell as text.
        if (btnNuevo_->isEnabled())
            nuevo_articulo();
    } else if ((ctrl && t == Qt::Key_E) || t == Qt::Key_F11) {
        if (btnEliminar_->isEnabled())
            eliminar_articulo();
    } else {
        return false;
    }
    return true;
}

bool RejillaArticulo::eventFilter(QObject* o, QEvent* e)
{
    // Shortcuts come first for each filtered control. Returning true stops the event, so the
    // control does not act on the same key.
    if (e->type() == QEvent::KeyPress && o != this && tecla_ventana(static_cast<QKeyEvent*>(e)))
        return true;
    if (o == vista_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The derived window can claim a grid key before Enter and Esc get their default meaning.
        if (tecla_rejilla(k))
            return true;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            // Enter on the grid opens the current cell for editing; once the editor is open, its
            // own exit handling calls tras_intro.
            vista_->edit(vista_->currentIndex());
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Receives the keys that the focused control left unhandled. QDialog's own handling would click
// the default button on Enter and reject the dialog on Esc, so both are taken here before it.
void RejillaArticulo::keyPressEvent(QKeyEvent* e)
{
    // Enter and Esc move between the window's controls; Esc never closes the window.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        focusPreviousChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace tpv

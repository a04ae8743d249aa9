/*
 * Builds the listing window, turns its controls into a request for the listing engine, and shows
 * and prints the result. Set-up fills the lists from `tabla` and `tabla2` before a report model is
 * applied, because a preset can only choose items that are already there. Rows 0 to 2 of `filas_`
 * bound stored fields and row 3 a calculated name, and that split decides the length, the key
 * filter and the check on leaving. The list and the sums strip below it are separate views, kept
 * aligned by signals, and printing reads what they hold from the last listing.
 */
#include "lists/listados.h"

#include "base/ajustes.h"
#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "output/lista_impresa.h"
#include "platform/errores.h"
#include "platform/reloj_arena.h"
#include "rules/numeros/conversiones.h"
#include "rules/informes/modelos_listado.h"
#include "rules/impresos/textos_salida.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/mandos_listado.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"
#include "shell/vista_listado.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tpv {

namespace {

// The captions of the labels etiCampo(0) to (6) at design.
const char* const CaptionEtiqueta[7] = {"Campos a listar:", "Selección de Registros:", "Orden:", "Copias:",
                                        "Opciones:", "Registros listados:", "Calculados:"};

// The sums strip holds two rows, the dashes and the sums, and no more.
constexpr int AltoSumas = 40;  // pixels

// Chooses the item with that text, as the operator's choice would; a text the list lacks is a
// failure of the set-up.
void elige(QComboBox* lista, const QString& texto)
{
    // MatchFixedString alone ignores case; the second flag makes the comparison exact.
    const int i = lista->findText(texto, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0)
        throw ErrorTPV(5, QStringLiteral("La lista no contiene \"") + texto + QStringLiteral("\""));
    // Setting the index from code does not emit `activated`, so a caller that changes a range's
    // field must call campo_elegido itself.
    lista->setCurrentIndex(i);
}

}  // namespace

frmListados::frmListados(QWidget* padre) : VentanaListado(padre)
{
    setObjectName(QStringLiteral("frmListados"));
    setWindowTitle(TituloListados);
    construye();
}

frmListados::~frmListados() = default;

// ============================================================================ the controls

void frmListados::construye()
{
    for (int i = 0; i < 7; ++i) {
        // Label 5 is the counter that the base window supplies. It is only stored here, so that
        // etiCampo(5) reaches it, and its caption in the table is not used.
        if (i == 5) {
            etiquetas_[i] = contador();
            continue;
        }
        etiquetas_[i] = new QLabel(QString::fromUtf8(CaptionEtiqueta[i]), this);
        etiquetas_[i]->setObjectName(QStringLiteral("etiCampo%1").arg(i));
    }
    campos_ = new QListWidget(this);
    campos_->setObjectName(QStringLiteral("listaCampos"));
    campos_->setFixedWidth(170);

    auto* rangos = new QGridLayout;
    rangos->setHorizontalSpacing(6);
    rangos->setVerticalSpacing(4);
    rangos->addWidget(etiquetas_[1], 0, 0, 1, 7);
    for (int k = 0; k < 4; ++k) {
        FilaRango& f = filas_[k];
        f.marca = new QCheckBox(this);
        f.marca->setObjectName(QStringLiteral("chkSeleccion%1").arg(k));
        f.campo = new QComboBox(this);
        f.campo->setObjectName(QStringLiteral("comSeleccion%1").arg(k));
        f.campo->setMinimumWidth(k == 3 ? 150 : 160);
        f.campo->setMaxVisibleItems(20);
        f.etiDesde = new QLabel(QStringLiteral("Desde:"), this);
        f.etiDesde->setObjectName(QStringLiteral("etiDesde%1").arg(k));
        f.etiHasta = new QLabel(QStringLiteral("Hasta:"), this);
        f.etiHasta->setObjectName(QStringLiteral("etiHasta%1").arg(k));
        f.desde = new QLineEdit(this);
        f.desde->setObjectName(QStringLiteral("txtDesde%1").arg(k));
        f.hasta = new QLineEdit(this);
        f.hasta->setObjectName(QStringLiteral("txtHasta%1").arg(k));
        for (QLineEdit* caja : {f.desde, f.hasta})
            caja->setFixedWidth(k == 3 ? 90 : 112);
        // An unticked row shows only its check box; marca_rango shows and hides these five
        // controls together.
        for (QWidget* w : std::initializer_list<QWidget*>{f.campo, f.etiDesde, f.desde, f.etiHasta, f.hasta})
            w->hide();
        const int fila = k + 1;
        if (k == 3) {
            auto* calculados = new QHBoxLayout;
            calculados->addWidget(etiquetas_[6]);
            calculados->addWidget(f.marca);
            rangos->addLayout(calculados, fila, 0);
        } else {
            rangos->addWidget(f.marca, fila, 0, Qt::AlignRight);
        }
        rangos->addWidget(f.campo, fila, 1);
        rangos->addWidget(f.etiDesde, fila, 2);
        rangos->addWidget(f.desde, fila, 3);
        rangos->addWidget(f.etiHasta, fila, 4);
        rangos->addWidget(f.hasta, fila, 5);
        // The rows keep their height while hidden, so the window does not jump.
        rangos->setRowMinimumHeight(fila, f.campo->sizeHint().height());
        // `toggled` also fires when code ticks the box, so a preset makes its row appear without
        // further calls. `activated` fires only on the operator's choice, which is why set-up and
        // presets call campo_elegido directly.
        connect(f.marca, &QCheckBox::toggled, this, [this, k](bool si) { marca_rango(k, si); });
        connect(f.campo, &QComboBox::activated, this, [this, k] { ejecuta_comando([&] { campo_elegido(k); }); });
    }
    rangos->setColumnStretch(6, 1);

    orden_ = new QComboBox(this);
    orden_->setObjectName(QStringLiteral("comOrden"));
    orden_->setMinimumWidth(130);
    orden_->setMaxVisibleItems(20);

    cabecera_ = new QCheckBox(QStringLiteral("Cabecera Emp."), this);
    cabecera_->setObjectName(QStringLiteral("chkCabecera"));
    asociados_ = new QCheckBox(QStringLiteral("Mostrar campos asociados"), this);
    asociados_->setObjectName(QStringLiteral("chkAsociados"));
    asociados_->setChecked(true);
    sumas_ = new QCheckBox(QStringLiteral("Mostrar sumas"), this);
    sumas_->setObjectName(QStringLiteral("chkSumas"));
    dual_ = new QCheckBox(QStringLiteral("Importes en Pts. y Euros"), this);
    dual_->setObjectName(QStringLiteral("chkDual"));

    // The commands, the order, the printer, the copies and the counter under the ranges; the
    // options at their right.
    auto* mandos = new QGridLayout;
    mandos->setHorizontalSpacing(6);
    mandos->addWidget(toolListados(), 0, 0);
    auto* ordenCaja = new QHBoxLayout;
    ordenCaja->addWidget(etiquetas_[2]);
    ordenCaja->addWidget(orden_, 1);
    mandos->addLayout(ordenCaja, 0, 1);
    mandos->addLayout(caja_impresora(), 1, 0);
    QHBoxLayout* copiasCaja = caja_copias(etiquetas_[3]);
    copiasCaja->addStretch(1);
    mandos->addLayout(copiasCaja, 1, 1);
    mandos->addWidget(pbListados(), 2, 0);
    mandos->addWidget(etiquetas_[5], 2, 1);
    auto* opciones = new QGridLayout;
    opciones->setVerticalSpacing(1);
    opciones->addWidget(etiquetas_[4], 0, 0);
    opciones->addWidget(cabecera_, 0, 1);
    opciones->addWidget(asociados_, 1, 0, 1, 2);
    opciones->addWidget(sumas_, 2, 0, 1, 2);
    opciones->addWidget(dual_, 3, 0, 1, 2);
    auto* abajo = new QHBoxLayout;
    abajo->addLayout(mandos);
    abajo->addSpacing(12);
    abajo->addLayout(opciones);
    abajo->addStretch(1);

    auto* derecha = new QVBoxLayout;
    derecha->addLayout(rangos);
    derecha->addLayout(abajo);
    derecha->addStretch(1);
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(etiquetas_[0]);
    izquierda->addWidget(campos_, 1);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(izquierda);
    arriba->addLayout(derecha, 1);

    VistaListado* lista = lvListados();
    listaSumas_ = new VistaListado(this);
    listaSumas_->setObjectName(QStringLiteral("lvSumas"));
    listaSumas_->setFont(lista->font());
    listaSumas_->header()->hide();
    listaSumas_->setFixedHeight(AltoSumas);
    listaSumas_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listaSumas_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listaSumas_->setSelectionMode(QAbstractItemView::NoSelection);
    listaSumas_->setFocusPolicy(Qt::NoFocus);
    listaSumas_->hide();
    // The sums stay under their columns when the list scrolls sideways or a column is widened; a
    // sum that needs more room than its column widens the column in the list as well.
    connect(lista->horizontalScrollBar(), &QScrollBar::valueChanged, listaSumas_->horizontalScrollBar(),
            &QScrollBar::setValue);
    // Example: the operator drags a column to 50 and its sum needs 80. The list column is set to
    // 80, which raises this signal again; now 80 is not above 80, so the strip's column gets 80
    // too. A list column of width 0 or 1 counts as collapsed and is copied as it is, or the sum
    // would force it open. The cast reaches sizeHintForColumn through the base class, where it is
    // public.
    connect(lista->header(), &QHeaderView::sectionResized, this, [this, lista](int c, int, int ancho) {
        if (c >= listaSumas_->columnas().size())
            return;
        const int necesario = ancho > 1 ? static_cast<const QAbstractItemView*>(listaSumas_)->sizeHintForColumn(c) : 0;
        if (necesario > ancho)
            lista->setColumnWidth(c, necesario);
        else
            listaSumas_->setColumnWidth(c, ancho);
    });
    // The opposite direction: a strip column wider than the list's widens the list, and a narrower
    // one is put back to the list's width. Equal widths do nothing, which ends the exchange of
    // signals between the two headers. A collapsed list column stays collapsed, and the strip
    // follows it.
    connect(listaSumas_->header(), &QHeaderView::sectionResized, this, [this, lista](int c, int, int ancho) {
        if (c >= lista->columnas().size())
            return;
        const int ancho_lista = lista->columnWidth(c);
        if (ancho > ancho_lista && ancho_lista > 1)
            lista->setColumnWidth(c, ancho);
        else if (ancho != ancho_lista)
            listaSumas_->setColumnWidth(c, ancho_lista);
    });

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(3, 3, 3, 3);
    raiz->setSpacing(4);
    raiz->addLayout(arriba);
    raiz->addWidget(lista, 1);
    raiz->addWidget(listaSumas_);

    vigila_controles();
}

// ============================================================================ load and set-up

void frmListados::prepara()
{
    prepara_listado();
}

void frmListados::activada()
{
    // The field list is hidden in the size detail: the focus then stays where it is.
    if (campos_->isVisibleTo(this))
        campos_->setFocus(Qt::OtherFocusReason);
}

// Fills the whole window for the table. The order matters: the lists first, then the first item of
// each with its length, then the printers and options, and the report model last, because it
// overrides these defaults.
void frmListados::prepara_listado()
{
    lvListados()->vacia();
    listaSumas_->vacia();
    // The document type names the listing when there is one; the title, the caption of the ranges,
    // the counter and the file name all follow this choice.
    const QString nombre = tabla2.isEmpty() ? tabla : tabla2;
    setWindowTitle(QStringLiteral("Listado de ") + nombre);
    etiquetas_[1]->setText(QStringLiteral("Selección de ") + nombre + QStringLiteral(":"));

    campos_->clear();
    for (int k = 0; k < 3; ++k)
        filas_[k].campo->clear();
    orden_->clear();

    QSqlDatabase db = asegura_base_datos();
    const QStringList guardados = campos_listado(db, tabla);
    const QStringList calculados = calculados_listado(tabla, tabla2);
    // Stored fields come before calculated names, and peticion hands the entries to the engine in
    // this same order. Each item belongs to the list, its parent, which deletes it on clear().
    for (const QString& c : guardados + calculados) {
        auto* item = new QListWidgetItem(c, campos_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // The checkable flag alone draws no box; the item needs a check state before one appears.
        item->setCheckState(Qt::Unchecked);
    }
    for (int k = 0; k < 3; ++k)
        filas_[k].campo->addItems(guardados);
    orden_->addItems(guardados);
    // Row 3 takes only calculated names, while the three rows above and the order take only stored
    // fields.
    filas_[3].campo->clear();
    filas_[3].campo->addItems(calculados);

    // Without calculated names the box of row 3 is disabled, and peticion then counts the row as
    // unticked.
    const bool hay_calculados = filas_[3].campo->count() > 0;
    etiquetas_[6]->setVisible(hay_calculados);
    filas_[3].marca->setEnabled(hay_calculados);
    if (hay_calculados) {
        filas_[3].campo->setCurrentIndex(0);
        campo_elegido(3);
    }
    etiquetas_[5]->setText(nombre + QStringLiteral(" listados: "));
    // The first field is chosen by code, so its length has to be fetched by an explicit call. A
    // combo with no items keeps the length the row already had.
    for (int k = 0; k < 3; ++k)
        if (filas_[k].campo->count() > 0) {
            filas_[k].campo->setCurrentIndex(0);
            campo_elegido(k);
        }
    if (orden_->count() > 0)
        orden_->setCurrentIndex(0);

    carga_impresoras();

    // Hiding the option also removes it from the request, since peticion counts a hidden box as
    // unticked.
    dual_->setVisible(vp().MonedaDual);
    dual_->setText(texto_importes_duales());
    cabecera_->setChecked(lee_ajuste(ajuste::CabeceraEmpresa) == QStringLiteral("Si"));

    if (modelo != 0)
        aplica_modelo();
}

void frmListados::aplica_modelo()
{
    // When no model comes back for the number, the window stays as the plain listing set up
    // before.
    const std::optional<ModeloInforme> m = modelo_informe(modelo, tabla2, QDate::currentDate(), vp().ClienteTarjeta);
    if (!m)
        return;
    setWindowTitle(m->titulo);
    // A marked name that the list lacks is passed over, whereas a range field or an order that is
    // missing makes elige throw.
    for (int i = 0; i < campos_->count(); ++i)
        if (m->marcados.contains(campos_->item(i)->text()))
            campos_->item(i)->setCheckState(Qt::Checked);
    for (const RangoInforme& r : m->rangos) {
        FilaRango& f = filas_.at(r.fila);
        // Ticking shows the row through marca_rango, which leaves the focus alone because `modelo`
        // is not 0 here.
        f.marca->setChecked(true);
        elige(f.campo, r.campo);
        // campo_elegido writes the field's own length into `largo`, so the model's length must be
        // set after it. The bounds go in with setText, which the key filter and the length limit
        // do not see.
        campo_elegido(r.fila);
        f.largo = r.largo;
        f.desde->setText(r.desde);
        f.hasta->setText(r.hasta);
    }
    if (!m->orden.isEmpty())
        elige(orden_, m->orden);
    sumas_->setChecked(m->sumas);
    // Disabling only stops the operator from changing the order; peticion still reads the one
    // chosen above.
    if (m->orden_bloqueado) {
        etiquetas_[2]->setEnabled(false);
        orden_->setEnabled(false);
    }
    // The ticks of a hidden list still go into the request. activada looks at this same state
    // before it moves the focus.
    if (m->campos_ocultos) {
        campos_->hide();
        etiquetas_[0]->hide();
    }
    if (!m->titulo_seleccion.isEmpty())
        etiquetas_[1]->setText(m->titulo_seleccion);
}

// ============================================================================ selection rows

void frmListados::marca_rango(int k, bool marcado)
{
    // Unticking hides the boxes but keeps their texts, so ticking the row again brings back the
    // same bounds.
    const FilaRango& f = filas_[k];
    for (QWidget* w : std::initializer_list<QWidget*>{f.campo, f.etiDesde, f.desde, f.etiHasta, f.hasta})
        w->setVisible(marcado);
    // A report model leaves the focus where it is.
    if (marcado && modelo == 0)
        f.desde->setFocus(Qt::OtherFocusReason);
}

// Sets how many characters the bounds of row k take from the keyboard: for row 3 by the kind of
// the calculated name, 10 for a date and 9 for the rest, and for the others by the length of the
// stored field. Texts already in the boxes are not cut.
void frmListados::campo_elegido(int k)
{
    FilaRango& f = filas_[k];
    if (k == 3) {
        f.largo = tipo_campo_calculado(f.campo->currentText()) == QStringLiteral("fecha") ? 10 : 9;
        return;
    }
    if (f.campo->currentText().isEmpty())
        return;
    f.largo = longitud_campo(base_datos(), tabla, f.campo->currentText());
}

// Worked out anew at each call, so a change of field takes effect at the next key. Row 3 needs no
// database; the other rows need a chosen field and a database, and without them fall back to
// Libre, which neither filters keys nor checks on leaving.
frmListados::Forma frmListados::forma_rango(int k) const
{
    const QString campo = filas_[k].campo->currentText();
    if (k == 3) {
        const QString tipo = tipo_campo_calculado(campo);
        return tipo == QStringLiteral("fecha") ? Forma::Fecha : Forma::Numero;
    }
    if (campo.isEmpty() || !hay_base_datos())
        return Forma::Libre;
    switch (tipo_campo_rango(base_datos(), tabla, campo)) {
    case TipoCampoRango::Fecha: return Forma::Fecha;
    case TipoCampoRango::Entero: return Forma::Entero;
    case TipoCampoRango::Decimal: return Forma::Numero;
    default: return Forma::Libre;
    }
}

void frmListados::sale_rango(QLineEdit* caja, int k)
{
    switch (forma_rango(k)) {
    case Forma::Fecha:
        valida_fecha(caja);
        break;
    // An empty box stays empty instead of being turned into a number. Whole-number fields fall to
    // the default and are not rewritten on leaving, as their filter works on the keys.
    case Forma::Numero:
        if (!caja->text().isEmpty())
            caja->setText(formatea_simple(QVariant(a_numero(caja->text()))));
        break;
    default:
        break;
    }
    // Qt keeps override cursors on a stack, so a single restore could leave an older one showing;
    // the loop empties the stack.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// Returns the row that owns a bound box, or -1 for any other object. A row number also proves that
// the object is a QLineEdit, which is what makes the static casts in filtra valid.
int frmListados::rango_de(const QObject* objeto) const
{
    for (int k = 0; k < 4; ++k)
        if (objeto == filas_[k].desde || objeto == filas_[k].hasta)
            return k;
    return -1;
}

// ============================================================================ the listing

PeticionListado frmListados::peticion() const
{
    PeticionListado p;
    p.tabla = tabla;
    p.tabla2 = tabla2;
    p.modelo = modelo;
    // `entradas` and `marcadas` run in parallel: the tick at position i belongs to the name at
    // position i, so both must grow together.
    for (int i = 0; i < campos_->count(); ++i) {
        p.entradas << campos_->item(i)->text();
        p.marcadas << (campos_->item(i)->checkState() == Qt::Checked);
    }
    for (int k = 0; k < 4; ++k) {
        const FilaRango& f = filas_[k];
        // The field and both bounds are sent for unticked rows too; the first member tells whether
        // the row counts.
        p.rangos[k] = {f.marca->isEnabled() && f.marca->isChecked(), f.campo->currentText(), f.desde->text(),
                       f.hasta->text()};
    }
    p.orden = orden_->currentText();
    p.asociados = asociados_->isChecked();
    p.sumas = sumas_->isChecked();
    // isHidden reports only an explicit hide. isVisible would also be false whenever the window
    // itself is not on screen.
    p.dual = !dual_->isHidden() && dual_->isChecked();
    return p;
}

void frmListados::lista_en_pantalla()
{
    // A call made while a listing is running returns at once. The flag is cleared after an engine
    // error and at the normal end, so a new early return below must clear it as well.
    if (enMarcha_)
        return;
    enMarcha_ = true;
    VistaListado* lista = lvListados();
    std::optional<ResultadoListado> r;
    {
        RelojArena reloj;
        // Both views are emptied before the engine runs, so after an error no rows of the earlier
        // listing remain.
        lista->vacia();
        listaSumas_->vacia();
        const PeticionListado p = peticion();
        // Widths measured in the list's font, in centimetres.
        const QFontMetricsF medida(lista->font(), lista);
        // Dots per inch divided by 2.54 gives dots per centimetre. At 96 dpi that is about 37.8,
        // so a text 189 pixels wide measures about 5 cm. `mide` holds references to these locals
        // and must not be used after this call.
        const double puntos_cm = medida.fontDpi() / 2.54;
        const MideTexto mide = [&](const QString& t) { return medida.horizontalAdvance(t) / puntos_cm; };
        empieza_progreso();
        try {
            r = ejecuta_listado(base_datos(), p, mide, [this](int v) { avanza_progreso(v); });
        } catch (const std::exception& ex) {
            // `reloj` is still alive in this block, so the progress and the override cursors are
            // ended by hand before the error is reported.
            termina_progreso();
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
            informa_error(ex);
            enMarcha_ = false;
            return;
        }
        termina_progreso();
        const bool sumas = p.sumas;
        // The strip copies the columns before the list takes them: `r->filas` is moved away below
        // and must not be read after that. The icon is set to 0 in the copy only.
        if (sumas) {
            FilasListado s;
            s.columnas = r->filas.columnas;
            for (ColumnaListado& c : s.columnas)
                c.icono = 0;
            s.filas = {r->guiones, r->sumas};
            listaSumas_->pon(std::move(s));
        }
        lista->pon(std::move(r->filas));
        // A negative column names nothing to sort by; the rows then stay in the order the engine
        // gave them.
        if (r->ordenada && r->columna_orden >= 0)
            lista->ordena(r->columna_orden, r->descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
        etiquetas_[5]->setText(r->contador);
        listaSumas_->setVisible(sumas);
        // The strip follows the list's scroll bar only when its value changes, so the starting
        // position is copied once after both are filled.
        listaSumas_->horizontalScrollBar()->setValue(lista->horizontalScrollBar()->value());
    }
    lista->setFocus(Qt::OtherFocusReason);
    enMarcha_ = false;
}

// ============================================================================ output

QString frmListados::pie_fichero() const
{
    // isVisibleTo tells whether the counter would show along with its window, so the answer does
    // not depend on the window being on screen. A hidden counter gives an empty footer.
    return etiquetas_[5]->isVisibleTo(this) ? etiquetas_[5]->text() : QString();
}

QString frmListados::nombre_fichero() const
{
    return QStringLiteral("Listado de ") + (tabla2.isEmpty() ? tabla : tabla2);
}

QList<ListaImpresa> frmListados::impreso(bool solo_seleccion) const
{
    // A printed selection is a single list, with no range subtitle, counter or sums added here.
    if (solo_seleccion)
        return {lvListados()->lista_impresa(windowTitle(), true)};
    QString subtitulo;
    // Only row 0 reaches the subtitle. With the field "Codigo" and the bounds 1 and 9 it reads
    // "Codigo Desde:1 Hasta:9".
    const FilaRango& f = filas_[0];
    if (f.marca->isChecked())
        subtitulo = f.campo->currentText() + QStringLiteral(" ") + f.etiDesde->text() + f.desde->text() +
                    QStringLiteral(" ") + f.etiHasta->text() + f.hasta->text();
    ListaImpresa filas = lvListados()->lista_impresa(windowTitle(), false);
    filas.subtitulo1 = subtitulo;
    filas.pie1 = pie_fichero();
    filas.cabecera_empresa = cabecera_->isChecked();
    // The sums follow the counter in the same job, without a header of their own.
    const bool con_sumas = !listaSumas_->isHidden();
    // Just one list of the job may carry the end mark: the rows when they go alone, the strip when
    // it follows. What counts is whether the strip is showing from the last listing, not how the
    // sums box is ticked now.
    filas.fin_trabajo = !con_sumas;
    if (!con_sumas)
        return {filas};
    ListaImpresa sumas = listaSumas_->lista_impresa(windowTitle(), false);
    sumas.cabecera = false;
    sumas.fin_trabajo = true;
    return {filas, sumas};
}

// The strip got the list's font when it was built and does not follow later changes by itself;
// with different fonts its sums would be measured differently from the values above.
void frmListados::fuente_cambiada(const QFont& fuente)
{
    listaSumas_->setFont(fuente);
}

void frmListados::abre_fila(int fila)
{
    // A row outside the list, or one without a key below, is ignored without a message.
    if (fila < 0 || fila >= lvListados()->filas())
        return;
    const QVariant clave = lvListados()->clave(fila);
    if (!clave.isValid() || clave.toString().isEmpty())
        return;
    // A document type's window, a treasury kind's, or the record window of a master table.
    QString ventana;
    QString tipo;
    // The document type decides first. Without one, the table itself is tried as a document, and
    // the assignment inside the condition keeps the window found. The last resort is the table's
    // record window, the only case that leaves `tipo` empty.
    if (!tabla2.isEmpty()) {
        ventana = formulario_documento(tabla2);
        tipo = tabla2;
    } else if (!(ventana = formulario_documento(tabla)).isEmpty()) {
        tipo = tabla;
    } else {
        ventana = ventana_alta(tabla);
    }
    // The name is checked against the registered windows, so a table without a window makes the
    // double click do nothing.
    if (ventana.isEmpty() || !existe_ventana(ventana))
        return;
    abre_ficha(ventana, clave.toString(), tipo);
}

// ============================================================================ keys

bool frmListados::filtra(QObject* objeto, QEvent* evento)
{
    // Returning true swallows the event and false lets the control handle it, so only refused keys
    // end here with true.
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evento);
        const int k = rango_de(objeto);
        if (k < 0)
            break;
        auto* caja = static_cast<QLineEdit*>(objeto);
        // Length is checked before kind, so a key that would overfill the box is refused whatever
        // character it is.
        if (supera_largo(caja, e, filas_[k].largo))
            return true;
        // Dates and free fields take any key within the length; a date is checked when the box is
        // left.
        switch (forma_rango(k)) {
        case Forma::Entero: return filtra_tecla(caja, e, FiltroTeclas::Digitos);
        case Forma::Numero:
            // Row 3 filters only amounts and quantities; a name of no kind takes any key.
            if (k == 3 && tipo_campo_calculado(filas_[k].campo->currentText()).isEmpty())
                break;
            return filtra_tecla(caja, e, FiltroTeclas::DecimalConSigno);
        default: break;
        }
        break;
    }
    case QEvent::FocusIn:
        // Selecting waits for the next turn of the event loop, because the mouse press that gives
        // the focus would undo a selection made now. The box is the timer's context, so nothing
        // runs if it is destroyed first.
        if (rango_de(objeto) >= 0)
            QTimer::singleShot(0, static_cast<QLineEdit*>(objeto), [c = static_cast<QLineEdit*>(objeto)] { c->selectAll(); });
        break;
    case QEvent::FocusOut: {
        // By the time FocusOut arrives, focusWidget() is already the control that takes over. The
        // bound is checked only when that is another control inside this window, so switching to a
        // different window does not rewrite a half-typed bound.
        const int k = rango_de(objeto);
        QWidget* nuevo = QApplication::focusWidget();
        if (k >= 0 && salida_real(static_cast<QFocusEvent*>(evento)) && nuevo && isAncestorOf(nuevo))
            ejecuta_comando([&] { sale_rango(static_cast<QLineEdit*>(objeto), k); });
        break;
    }
    default: break;
    }
    return false;
}

void registra_ventana_listados()
{
    // The main window is looked up at each opening and not at registration, so it need not exist
    // yet when this runs. As parent it owns the new window.
    registra_ventana(QStringLiteral("frmListados"), [] { return new frmListados(ventana_principal()); });
}

}  // namespace tpv

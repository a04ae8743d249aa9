/*
 * Lists the documents of one record within a date range, shows the figure of the selected rows and
 * that of the whole list at the foot, and opens the document of a row. A fill reads the boxes
 * first, walks the company files through the frame, and takes a finished table that the tab and
 * the list then share. Rows lead back to records through the list's key, an index into the table's
 * records, because a row's position changes with sorting. Choosing another entry in the combo
 * empties the tab and renames the captions; the new rows wait for the next fill.
 */
#include "stats/pestana_documentos.h"

#include "base/error.h"
#include "base/variables.h"
#include "companyfile/empresas.h"
#include "masters/moneda_secundaria.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/vista_listado.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace tpv {

namespace {

// `derecha` makes the sunken box of a figure, with a minimum width so that it keeps its place
// while blank; without it the label is a plain caption.
QLabel* etiqueta(QWidget* padre, const QString& nombre, bool derecha = false)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    if (derecha) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(90);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
    }
    return l;
}

}  // namespace

QList<BotonMarco> botones_documentos()
{
    return {{QStringLiteral("actualizar"), QStringLiteral("Actualizar (F5)"), QStringLiteral("view-refresh"), QStringLiteral("F5")},
            {QStringLiteral("ver"), QStringLiteral("Ver Documento (F6)"), QStringLiteral("document-open"), QStringLiteral("F6")},
            {QStringLiteral("imprimir"), QStringLiteral("Imprimir  (F8)"), QStringLiteral("document-print"), QStringLiteral("F8")},
            {QStringLiteral("imprimir seleccion"), QStringLiteral("Imprimir Selección (F9)"),
             QStringLiteral("document-print-preview"), QStringLiteral("F9")}};
}

// The descriptor is kept by reference, so it must outlive the tab.
PestanaDocumentos::PestanaDocumentos(FicheroMaestro& ventana, const DescripcionDocumentos& descripcion, QWidget* padre)
    : MarcoEstadisticas(ventana, true, 2, botones_documentos(), padre), d_(descripcion)
{
    lista()->setObjectName(QStringLiteral("lvDocumentos"));
    barra()->setObjectName(QStringLiteral("toolDocumentos"));

    // The window's combo and its caption stand first among the filters.
    combo_ = ventana.comTipDocumentos();
    // Searched before the combo goes into the filter row, since a layout gives its widgets a new
    // parent and the window's caption would no longer be found beside it.
    QLabel* rotuloCombo = combo_ && combo_->parentWidget()
                              ? combo_->parentWidget()->findChild<QLabel*>(QStringLiteral("Label6"))
                              : nullptr;
    // A window without the combo gets one made here, so `combo_` is not null in the code that
    // follows.
    if (!combo_) {
        combo_ = new QComboBox(this);
        combo_->setObjectName(QStringLiteral("comTipDocumentos"));
        combo_->addItems(entradas_documentos(d_, vp().ModoBActivo));
    }
    if (!rotuloCombo) {
        rotuloCombo = new QLabel(QStringLiteral("Mostrar Documentos:"), this);
        rotuloCombo->setObjectName(QStringLiteral("Label6"));
    }
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    filtros()->insertWidget(0, rotuloCombo);
    filtros()->insertWidget(1, combo_);
    filtros()->insertSpacing(2, 12);
    // Connected once the entries are in: filling a new combo moves its index from -1 to 0, and the
    // slot would then use foot labels that do not exist yet.
    connect(combo_, &QComboBox::currentIndexChanged, this, [this] {
        limpia();
        pon_rotulos();
    });

    // The figures on one line at the foot: the selected rows', then all rows'.
    auto* pie = new QHBoxLayout;
    rotuloSeleccion_ = etiqueta(this, QStringLiteral("Label51"));
    seleccion_ = etiqueta(this, QStringLiteral("etiNombre51"), true);
    seleccionOtra_ = etiqueta(this, QStringLiteral("etiEuro51"), true);
    rotuloTotal_ = etiqueta(this, QStringLiteral("Label50"));
    total_ = etiqueta(this, QStringLiteral("etiNombre50"), true);
    totalOtra_ = etiqueta(this, QStringLiteral("etiEuro50"), true);
    // The second figure is in the currency that is not the main one: with pesetas as main currency
    // the sign beside the selection is named "picEuro51", otherwise "picPts51".
    const bool pesetas = vp().MonedaPrincipal == Pesetas;
    const bool otra = vp().MonedaDual && !d_.cantidades;
    pie->addStretch(1);
    for (int n : {51, 50}) {
        QLabel* rotulo = n == 51 ? rotuloSeleccion_ : rotuloTotal_;
        pie->addWidget(rotulo);
        pie->addWidget(n == 51 ? seleccion_ : total_);
        QLabel* enOtra = n == 51 ? seleccionOtra_ : totalOtra_;
        auto* signo = etiqueta(this, (pesetas ? QStringLiteral("picEuro%1") : QStringLiteral("picPts%1")).arg(n));
        signo->setText(simbolo_moneda_secundaria(pesetas));
        pie->addWidget(enOtra);
        pie->addWidget(signo);
        // Hidden rather than left out, so `pon_cifra` can write to both labels without asking
        // whether a second currency is in use.
        enOtra->setVisible(otra);
        signo->setVisible(otra);
        if (n == 51)
            pie->addSpacing(24);
    }
    cuerpo()->addLayout(pie);

    // The selection's figure follows the selection, also when sorting the list lets it go.
    connect(lista()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { pon_seleccion(); });
    // A model reset clears the selection without emitting `selectionChanged`, so it needs a
    // connection of its own.
    connect(lista()->model(), &QAbstractItemModel::modelReset, this, [this] { pon_seleccion(); });
    connect(lista(), &VistaListado::abre, this, [this] { pulsa(QStringLiteral("ver")); });
    pon_rotulos();
    vacia();
}

// Compares the text and not the index, so the entry may stand anywhere in the combo.
bool PestanaDocumentos::todos() const
{
    return combo_->currentText() == EntradaTodos;
}

void PestanaDocumentos::pon_rotulos()
{
    rotuloTotal_->setText(rotulo_total(d_, todos()));
    rotuloSeleccion_->setText(rotulo_seleccion(d_, todos()));
}

// A missing figure, or no table to format it, leaves both labels blank instead of showing a zero
// that was never calculated.
void PestanaDocumentos::pon_cifra(QLabel* principal, QLabel* otra, const std::optional<double>& x)
{
    principal->setText(x && tabla_ ? tabla_->texto_cifra(*x) : QString());
    otra->setText(x && tabla_ ? tabla_->texto_otra_moneda(*x) : QString());
}

void PestanaDocumentos::pon_seleccion()
{
    // `vacia` drops the table before it empties the list, so a reset signal arriving from there
    // ends here.
    if (!tabla_)
        return;
    QList<QVariant> claves;
    const QList<int> filas = lista()->seleccionadas();
    // The sum is asked for by key, which stays with its record when the list is sorted; a row
    // number would point to another record.
    for (int f : filas)
        claves << lista()->clave(f);
    cifraSeleccion_ = tabla_->suma(claves);
    pon_cifra(seleccion_, seleccionOtra_, cifraSeleccion_);
}

void PestanaDocumentos::vacia()
{
    // The columns stay; the rows and the figures go.
    tabla_.reset();
    cifraTotal_.reset();
    cifraSeleccion_.reset();
    FilasListado f;
    // Taken from the list itself, since the table is already gone. On the first call, from the
    // constructor, the list has none and a temporary table supplies them.
    f.columnas = lista()->columnas();
    if (f.columnas.isEmpty())
        f.columnas = TablaDocumentos(d_, true, false).columnas(vp().MonedaDual);
    lista()->pon(std::move(f));
    pon_cifra(total_, totalOtra_, cifraTotal_);
    pon_cifra(seleccion_, seleccionOtra_, cifraSeleccion_);
}

void PestanaDocumentos::muestra(std::shared_ptr<TablaDocumentos> t)
{
    // Replaced before the list is refilled: the reset can call `pon_seleccion`, which must not
    // look up the keys of the new rows in the old table.
    tabla_ = std::move(t);
    FilasListado f;
    f.columnas = tabla_->columnas(vp().MonedaDual);
    f.origen = tabla_;
    lista()->pon(std::move(f));
    ajusta_anchos();
    cifraTotal_ = tabla_->total();
    pon_cifra(total_, totalOtra_, cifraTotal_);
    // A fill leaves its first row selected, and that row's own figure as the selection's, also
    // for a row "[Todos]" counts nothing or subtracts; a click counts it by its kind. "[Ninguno]"
    // is not selected, its figure stays empty until it is clicked.
    cifraSeleccion_.reset();
    pon_cifra(seleccion_, seleccionOtra_, cifraSeleccion_);
    if (!tabla_->registros().empty()) {
        const QModelIndex primeraFila = lista()->model()->index(0, 0);
        // Selecting the row calls `pon_seleccion` at once through the signal, and that writes the
        // figure counted by kind. The row's own figure is therefore set afterwards; in the
        // opposite order it would be overwritten.
        lista()->selectionModel()->setCurrentIndex(primeraFila, QItemSelectionModel::ClearAndSelect |
                                                                    QItemSelectionModel::Rows);
        bool ok = false;
        // The first row shown need not be record 0, so its key is asked for. A key that is no
        // number, or outside the records, leaves the figure as it is.
        const int i = lista()->clave(0).toInt(&ok);
        if (ok && i >= 0 && static_cast<std::size_t>(i) < tabla_->registros().size())
            cifraSeleccion_ = tabla_->cifra_propia(static_cast<std::size_t>(i));
        pon_cifra(seleccion_, seleccionOtra_, cifraSeleccion_);
    }
}

void PestanaDocumentos::ajusta_anchos()
{
    // No text is cut in the list's font: the kinds' names, the dates, the numbers, the largest
    // amounts, the titles and the companies widen their columns where they need it. A cell needs
    // its text and the room the view leaves around it (its margins, a header's sort arrow).
    constexpr int MargenCelda = 16;  // pixels
    const QFontMetrics m(lista()->font());
    // Column widths are in twips and the font measures in pixels: a text of 60 pixels needs (60 +
    // 16) * `TwipsPorPixel`.
    const auto ancho = [&m](const QString& t) { return (m.horizontalAdvance(t) + MargenCelda) * TwipsPorPixel; };
    const QList<DatoDocumento> datos = tabla_->datos();
    for (int c = 0; c < datos.size(); ++c) {
        ColumnaListado col = lista()->columnas().value(c);
        int hace_falta = ancho(col.titulo);
        switch (datos.at(c)) {
        case DatoDocumento::Documento:
            // Measures the names of the descriptor's kinds, also those that no row shows, so this
            // width does not depend on what the fill found.
            for (const ClaseDocumentos& k : d_.clases)
                hace_falta = qMax(hace_falta, ancho(k.nombre));
            break;
        case DatoDocumento::Fecha: hace_falta = qMax(hace_falta, ancho(QStringLiteral("00-00-0000"))); break;
        // Leaves room for seven digits, whatever numbers the rows hold.
        case DatoDocumento::Numero: hace_falta = qMax(hace_falta, ancho(QStringLiteral("0000000"))); break;
        case DatoDocumento::Empresa:
            for (const EmpresaDocumentos& e : tabla_->empresas())
                hace_falta = qMax(hace_falta, ancho(e.texto));
            break;
        default: hace_falta = qMax(hace_falta, ancho(tabla_->celda_mayor(c))); break;
        }
        // Columns only grow here: one of 1200 that needs 1100 stays at 1200, one that needs 1500
        // becomes 1500. `muestra` puts the table's own columns back before each call, so the
        // widening does not add up from fill to fill.
        if (hace_falta > col.ancho) {
            col.ancho = hace_falta;
            lista()->pon_columna(c, col);
        }
    }
}

void PestanaDocumentos::rellena()
{
    FiltroEstadistica filtro;
    // `filtro` throws when the range is ticked and a box holds no date. The error is told here,
    // before any worker starts, and the tab is left empty.
    try {
        filtro = this->filtro();
    } catch (const ErrorTPV& e) {
        vacia();
        informa_error(e);
        return;
    }
    // Set after the boxes are read, because that assignment replaces the whole filter and would
    // lose the code.
    filtro.codigo = codigo_documentos(d_, codigo());
    // Copied before the walk: the step runs on the worker, where widgets must not be touched.
    const bool otras = otras_empresas();
    CalculoDocumentos calculo(d_, combo_->currentText(), vp().ModoBActivo, otras);
    const ResultadoRelleno r = ejecuta(calculo.consultas_por_fichero(), [&](const PasoRelleno& p) {
        EmpresaDocumentos e;
        // An empty schema marks the open company's own file. `abre_documento` relies on this mark
        // to decide whether a row can be opened.
        e.propia = p.empresa.esquema.isEmpty();
        if (otras)
            e.texto = datos_empresa(p.db, p.empresa.esquema, p.empresa.fichero, 0);
        calculo.suma_fichero(p.db, filtro, p.empresa.esquema, e, p.avance, p.cancelado);
    });
    // After a refusal the previous table and figures stay as they were.
    if (!r.acceso)
        return;
    // Taken only once `ejecuta` has returned, when no step is adding to it. A cancelled or failed
    // fill gets this far too and shows the rows read until then.
    std::shared_ptr<TablaDocumentos> t = calculo.toma();
    // "[Ninguno]" only when a whole fill found nothing.
    t->pon_ninguno(r.completo() && t->registros().empty());
    muestra(std::move(t));
    lista()->setFocus(Qt::OtherFocusReason);
}

void PestanaDocumentos::abre_documento()
{
    if (!tabla_)
        return;
    // The current row comes before the selection: with rows 2 to 5 selected and 5 current, row 5
    // opens. Only without a current row does the first selected one serve, and with neither `fila`
    // stays at -1.
    int fila = lista()->currentIndex().isValid() ? lista()->currentIndex().row() : -1;
    if (fila < 0) {
        const QList<int> s = lista()->seleccionadas();
        fila = s.isEmpty() ? -1 : s.first();
    }
    const QVariant clave = lista()->clave(fila);
    if (!clave.isValid())
        return;  // no row, or "[Ninguno]"
    const FilaDocumento& f = tabla_->registros().at(static_cast<std::size_t>(clave.toInt()));
    const EmpresaDocumentos& empresa = tabla_->empresa(f);
    if (!empresa.propia) {
        // The document windows work on the open company: a row of another file would open the
        // open company's document of the same number.
        informa(QStringLiteral("El documento pertenece a la empresa %1. Seleccione esa empresa para verlo.")
                    .arg(empresa.texto),
                titulo_ventana(&ventana()));
        return;
    }
    // The name of the kind chooses the window and also goes along with the number, which alone
    // would not tell one kind of document from another.
    const QString tipo = tabla_->clase(f).nombre;
    abre_ficha(formulario_documento(tipo), QString::number(f.numero), tipo);
}

void PestanaDocumentos::imprime(bool seleccion)
{
    imprime_lista(titulo_documentos(d_, codigo(), nombre()), seleccion);
}

bool PestanaDocumentos::tecla_propia(int tecla)
{
    if (tecla != Qt::Key_F6)
        return false;
    // F6, the button and the list's `abre` signal all pass through `pulsa`, so opening a document
    // has one path, ending in `boton_propio`.
    pulsa(QStringLiteral("ver"));
    return true;
}

void PestanaDocumentos::boton_propio(const QString& clave)
{
    if (clave == QLatin1String("ver"))
        abre_documento();
}

}  // namespace tpv

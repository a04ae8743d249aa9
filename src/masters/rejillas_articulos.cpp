/*
 * Builds the three grid windows that edit one article's sizes and colours, extra barcodes or
 * components on top of the shared grid editor. Each window hands the base a description of its
 * table and columns, then reacts through the base's virtual hooks; the barcode window needs no
 * reaction of its own. An edit reaches `celda_editada`, which looks up a code or recomputes
 * totals, while the hooks for shown, deleted and saved lines keep those totals in step with the
 * grid. The code works on cells by column number, so the order of the columns in the descriptions
 * and the numbers used in the methods must change together.
 */
#include "masters/rejillas_articulos.h"

#include "masters/moneda_secundaria.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/lecturas.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "shell/formularios.h"
#include "rules/maestros/composicion.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"
#include "shell/buscar.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTableView>
#include <QVBoxLayout>

namespace tpv {

namespace {

using Tipo = ColumnaRejilla::Tipo;

const QString Articulo = QStringLiteral("articulo ");

// The label belongs to `padre`; the caller still has to put it in a layout. The bold face and the
// minimum width keep short totals readable and right-aligned.
QLabel* etiqueta_total(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Column 2 (Cantidad) is the one `calcula_totales` adds up, and columns 0 to 2 decide whether a
// total is shown at all, so a column inserted before them means changing those numbers too. Widths
// are in fifteenths of a pixel: 1500 is 100 pixels.
DescripcionRejilla tallas()
{
    return {QStringLiteral("Articulos por Tallas"),
            QStringLiteral("Artículos por Tallas y Colores"),
            QStringLiteral("Tallas y Colores del Artículo "),
            QStringLiteral("Tallas y Colores"),
            QStringLiteral("Las tallas y colores del artículo actual han sufrido modificaciones. ¿Desea guardar los cambios?"),
            Articulo,
            {{QStringLiteral("Talla"), QStringLiteral("Talla"), Tipo::Texto, 15, 1500},
             {QStringLiteral("Color"), QStringLiteral("Color"), Tipo::Texto, 15, 1500},
             {QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), Tipo::Cantidad, 14, 900},
             {QStringLiteral("Precio Exacto (IVA Incluido)"), QStringLiteral("Precio Exacto"), Tipo::Importe, 14, 1250},
             {QStringLiteral("% Difefencia Precio"), QStringLiteral("Porcentaje Diferencia Precio"), Tipo::Numero, 14, 1250},
             {QStringLiteral("Importe Dif. Precio"), QStringLiteral("Importe Diferencia Precio"), Tipo::Importe, 14, 1250},
             {QStringLiteral("Notas"), QStringLiteral("Notas"), Tipo::Texto, 40, 2000}}};
}

// The last 13 of the barcode column is `cifras`: the column shows 13 digits whole even where its
// width of 1500 would be too narrow for them.
DescripcionRejilla codigos_barras()
{
    return {QStringLiteral("Articulos por Codigos de Barras"),
            QStringLiteral("Otros Códigos de Barras"),
            QStringLiteral("Otros Códigos de Barras del Artículo "),
            QStringLiteral("Otros Códigos de Barras"),
            QStringLiteral("Los códigos de barras del artículo actual han sufrido modificaciones. ¿Desea guardar los cambios?"),
            Articulo,
            {{QStringLiteral("Código Barras"), QStringLiteral("Codigo Barras"), Tipo::Texto, 13, 1500, 13},
             {QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), Tipo::Texto, 40, 3000},
             {QStringLiteral("Notas"), QStringLiteral("Notas"), Tipo::Texto, 40, 2400}}};
}

// The methods of the composite window rely on this order: 0 code, 1 description, 2 quantity, 3
// price, 4 amount. The amount has no table field because it is computed from columns 2 and 3 and
// is not stored.
DescripcionRejilla compuestos()
{
    return {QStringLiteral("Articulos Compuestos"),
            QStringLiteral("Artículos Compuestos"),
            QStringLiteral("Composición del Artículo "),
            QStringLiteral("Composición"),
            QStringLiteral("El artículo compuesto actual ha sufrido modificaciones. ¿Desea guardar los cambios?"),
            QStringLiteral("articulo compuesto "),
            {{QStringLiteral("Referencia"), QStringLiteral("Referencia"), Tipo::Texto, 13, 1500, 13},
             {QStringLiteral("Descripción"), QStringLiteral("Descripcion"), Tipo::Texto, 40, 2800},
             {QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), Tipo::Cantidad, 14, 1000},
             {QStringLiteral("Precio"), QStringLiteral("Precio"), Tipo::Importe, 14, 1000},
             {QStringLiteral("Importe"), QString(), Tipo::Calculada, 0, 1000}}};
}

}  // namespace

// ---- sizes and colours

frmArticulosTallas::frmArticulosTallas(QWidget* padre) : RejillaArticulo(tallas(), padre)
{
    setObjectName(QStringLiteral("frmArticulosTallas"));
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(new QLabel(QStringLiteral("Suma:"), this));
    suma_ = etiqueta_total(this, "etiNombre7");
    fila->addWidget(suma_);
    fila->addSpacing(360);
    zona_inferior()->addLayout(fila);
}

// Adds the quantities of all lines. The label stays empty while no line has text in its first
// three columns, so an empty grid differs from one whose quantities add up to zero;
// `lineas_guardadas` relies on that difference.
void frmArticulosTallas::calcula_totales()
{
    double suma = 0;
    bool alguna = false;
    for (int r = 0; r < lineas(); ++r) {
        if (!celda(r, 0).isEmpty() || !celda(r, 1).isEmpty() || !celda(r, 2).isEmpty())
            alguna = true;
        suma += a_doble(celda(r, 2));
    }
    suma_->setText(alguna ? formatea(suma, TipoFormato::Cantidades) : QString());
}

// Only the quantity takes part in the sum, so edits of other columns leave the label as it is.
void frmArticulosTallas::celda_editada(int, int columna, bool, bool)
{
    if (columna == 2)
        calcula_totales();
}

// Hands over the formatted text of the label, not a number. An empty label becomes a formatted
// zero, so an article left without lines still reports a stock.
void frmArticulosTallas::lineas_guardadas()
{
    // The lines were read back from the table: the total is that of the rows stored.
    vp().StockTallas = suma_->text().isEmpty() ? formatea(0.0, TipoFormato::Cantidades) : suma_->text();
}

// ---- extra barcodes

frmArticulosCodigoBarras::frmArticulosCodigoBarras(QWidget* padre) : RejillaArticulo(codigos_barras(), padre)
{
    setObjectName(QStringLiteral("frmArticulosCodigoBarras"));
}

// ---- composite articles

frmArticulosCompuestos::frmArticulosCompuestos(QWidget* padre) : RejillaArticulo(compuestos(), padre)
{
    setObjectName(QStringLiteral("frmArticulosCompuestos"));
    auto* fila = new QHBoxLayout;
    auto* ajustar = new QPushButton(QStringLiteral("&Ajustar Precio"), this);
    ajustar->setObjectName(QStringLiteral("btnAjustar"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press this
    // one while the operator is working in the grid.
    ajustar->setAutoDefault(false);
    connect(ajustar, &QPushButton::clicked, this, [this] { ajusta_precio(); });
    pvp_ = new QComboBox(this);
    pvp_->setObjectName(QStringLiteral("comPVP"));
    // `ajusta_precio` takes the tariff number from the last character of these texts, so each must
    // end in its single digit.
    for (int n = 1; n <= 9; ++n)
        pvp_->addItem(QStringLiteral("PVP %1").arg(n));
    fila->addWidget(ajustar);
    fila->addWidget(pvp_);
    fila->addWidget(new QLabel(QStringLiteral("según Total."), this));
    fila->addStretch();
    fila->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    total_ = etiqueta_total(this, "etiNombre7");
    euro_ = etiqueta_total(this, "etiEuro7");
    moneda_ = new QLabel(this);
    moneda_->setObjectName(QStringLiteral("picEuro7"));
    fila->addWidget(total_);
    fila->addWidget(euro_);
    fila->addWidget(moneda_);
    zona_inferior()->addLayout(fila);
    // The code column's keys, in the status bar while it is current: written again every 250 ms,
    // so that the hint comes back after any other message.
    timerBuscar_ = new QTimer(this);
    timerBuscar_->setObjectName(QStringLiteral("timerBuscar9"));
    timerBuscar_->setInterval(250);
    connect(timerBuscar_, &QTimer::timeout, this, [] { escribe_panel(1, QStringLiteral("  F4  Buscar Referencia")); });
    // The hint is written at once and the timer then keeps it there; without the first write it
    // would appear 250 ms late.
    connect(rejilla()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex&) {
                if (actual.column() == 0) {
                    escribe_panel(1, QStringLiteral("  F4  Buscar Referencia"));
                    timerBuscar_->start();
                } else {
                    // The timer stops before the message is cleared, as a running timer would soon
                    // write the hint back.
                    timerBuscar_->stop();
                    limpia_mensaje();
                }
            });
}

// Sets the secondary currency's labels each time the lines are shown, then the totals. Column 4 is
// left out of the search for text because it is computed. With no text in any line both totals are
// blank rather than zero.
void frmArticulosCompuestos::lineas_mostradas()
{
    const bool dual = vp().MonedaDual;
    euro_->setVisible(dual);
    moneda_->setVisible(dual);
    moneda_->setText(simbolo_moneda_secundaria(vp().MonedaPrincipal == TipoFormato::Pesetas));
    bool alguna = false;
    for (int r = 0; r < lineas() && !alguna; ++r)
        for (int c = 0; c < 4; ++c)
            alguna = alguna || !celda(r, c).isEmpty();
    if (alguna)
        calcula_totales();
    else {
        total_->clear();
        euro_->clear();
    }
}

void frmArticulosCompuestos::calcula_totales()
{
    const int moneda = vp().MonedaPrincipal;
    double total = 0;
    for (int r = 0; r < lineas(); ++r) {
        const double importe = a_doble(celda(r, 2)) * a_doble(celda(r, 3));
        pon_celda(r, 4, formatea(importe, moneda));
        total += importe;
    }
    total_->setText(formatea(total, moneda));
    // The other currency from the total as shown, so both labels tell the same amount.
    const double mostrado = redondea_como(total, moneda);
    // Pesetas convert to euros; any other principal currency converts to pesetas.
    const int otra = moneda == Pesetas ? Euros : Pesetas;
    euro_->setText(formatea(convierte(mostrado, moneda, otra), otra));
}

// Joins the codes with commas, so one text serves both a single code refused on entry and several
// found on saving.
QString frmArticulosCompuestos::texto_ciclo(const QStringList& codigos) const
{
    return QStringLiteral("El artículo ") + codigos.join(QStringLiteral(", ")) +
           QStringLiteral(" no puede formar parte de la composición del artículo ") + ArticuloPadre +
           QStringLiteral(", porque es el mismo artículo o lo contiene.");
}

bool frmArticulosCompuestos::carga_componente(int linea, const QString& codigo)
{
    if (codigo.isEmpty())
        return false;
    // Set only at the end of the lambda, so an empty result, a circular code or a failure before
    // that point all report false.
    bool bien = false;
    ejecuta_comando([&] {
        QSqlDatabase db = base_datos();
        const std::optional<QVariantList> articulo =
            lee_registro(db, QStringLiteral("Articulos"), QStringLiteral("Referencia"), codigo,
                         {QStringLiteral("Descripcion"), QStringLiteral("PVP 1")});
        if (!articulo) {
            QApplication::beep();
            return;
        }
        const QString descripcion = articulo->at(0).toString();
        const double precio = articulo->at(1).toDouble();
        if (forma_ciclo(db, ArticuloPadre, codigo)) {
            // The code is taken out before the message is shown, so the refused text is no longer
            // in the line while the operator reads it.
            pon_celda(linea, 0, QString());
            informa(texto_ciclo({codigo}), windowTitle());
            return;
        }
        pon_celda(linea, 1, descripcion);
        // A quantity already in the line survives a new lookup; the description and price are
        // always replaced.
        if (celda(linea, 2).isEmpty())
            pon_celda(linea, 2, QStringLiteral("1"));
        pon_celda(linea, 3, formatea(precio, int(vp().MonedaPrincipal)));
        bien = true;
    });
    return bien;
}

// Tests the codes of all lines together before a save, whatever was accepted on entry. A check
// that could not be run refuses the save as well, so an unchecked composition is not stored.
bool frmArticulosCompuestos::lineas_validas()
{
    QStringList codigos;
    for (int r = 0; r < lineas(); ++r)
        codigos.append(celda(r, 0));
    QStringList malos;
    if (!ejecuta_comando([&] { malos = componentes_en_ciclo(base_datos(), ArticuloPadre, codigos); }))
        return false;
    if (malos.isEmpty())
        return true;
    informa(texto_ciclo(malos), windowTitle());
    return false;
}

void frmArticulosCompuestos::celda_editada(int linea, int columna, bool con_intro, bool cambiada)
{
    if (columna == 0) {
        // A code is checked when committed with Enter (again, to take the article's current
        // description and price) and whenever it changed, however it was committed (Tab, a
        // click elsewhere, Up or Down): a line never keeps the description of another article.
        referenciaAceptada_ = false;
        // The flag was reset just above, so it is true only when this very commit was looked up
        // and taken; `tras_intro` reads it to choose the next cell.
        if ((con_intro || cambiada) && carga_componente(linea, celda(linea, 0))) {
            referenciaAceptada_ = true;
            calcula_totales();
        }
    } else if (columna == 2 || columna == 3) {
        calcula_totales();
    }
}

// Replaces the base's move so that the cursor stays in the line: column 3 goes on to 4, and 4
// stays at 4.
void frmArticulosCompuestos::tras_intro()
{
    // Enter on a code taken goes on to its quantity, so that the next number typed is the
    // quantity and not a new code; on a code refused the cell stays, to be put right.
    const QModelIndex i = rejilla()->currentIndex();
    if (i.column() == 0)
        pon_actual(i.row(), referenciaAceptada_ ? 2 : 0);
    else
        pon_actual(i.row(), std::min(i.column() + 1, 4));
}

// While a cell is being edited, F4 is consumed in every column but searches only from the code
// column; F9 asks for the quantity from any column.
bool frmArticulosCompuestos::tecla_edicion(QKeyEvent* e, QLineEdit*)
{
    if (e->key() == Qt::Key_F4) {
        if (rejilla()->currentIndex().column() == 0)
            busca_componentes();
        return true;
    }
    if (e->key() == Qt::Key_F9) {
        pide_cantidad();
        return true;
    }
    return false;
}

// With no edit box open, both keys act only on the code column; elsewhere they are left to the
// grid.
bool frmArticulosCompuestos::tecla_rejilla(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_F4 || e->key() == Qt::Key_F9) && rejilla()->currentIndex().column() == 0) {
        if (e->key() == Qt::Key_F4)
            busca_componentes();
        else
            pide_cantidad();
        return true;
    }
    return false;
}

void frmArticulosCompuestos::busca_componentes()
{
    const std::optional<QStringList> codigos = elige_articulos(this, true);
    if (!codigos)
        return;
    const int linea = rejilla()->currentIndex().row();
    // An open edit box is closed before the chosen codes are written, otherwise its text could
    // later overwrite them.
    confirma_edicion();
    if (codigos->size() == 1) {
        // One code: it goes into the line, looked up as a typed code.
        edita_celda(linea, 0, codigos->first(), true);
    } else {
        int r = linea;
        for (int k = 0; k < codigos->size(); ++k) {
            if (k > 0) {
                inserta_linea_vacia(r);
                ++r;
            }
            // Compared before the cell is written, because `pon_celda` leaves no change mark.
            if (codigos->at(k) != celda(r, 0))
                marca_modificado();
            pon_celda(r, 0, codigos->at(k));
            carga_componente(r, codigos->at(k));
        }
        calcula_totales();
    }
    rejilla()->setFocus();
}

// Asks again until the text is a number; cancelling or an empty answer leaves the line untouched.
void frmArticulosCompuestos::pide_cantidad()
{
    const int linea = rejilla()->currentIndex().row();
    for (;;) {
        std::optional<QString> r = dialogos().entrada(QStringLiteral("Introduzca Cantidad: "), windowTitle(), {}, false);
        if (!r)
            return;
        const QString texto = r->left(9);
        if (texto.isEmpty())
            return;
        if (es_numerico(texto)) {
            // Closing the edit box first makes the comparison below use the committed text, and
            // keeps that text from replacing the new quantity.
            confirma_edicion();
            if (texto != celda(linea, 2))
                marca_modificado();
            pon_celda(linea, 2, texto);
            rejilla()->setFocus();
            return;
        }
        informa(QStringLiteral("Solo se permiten números"), windowTitle());
    }
}

// "PVP 3" gives 3 and so the property "ActualizaPVP3", which receives the total as displayed text.
// `articulo_` is a QPointer, so it reads as null once that window is destroyed and the parent is
// used instead; with neither, nothing happens.
void frmArticulosCompuestos::ajusta_precio()
{
    const int n = a_entero(pvp_->currentText().right(1));
    QObject* destino = articulo_ ? articulo_.data() : parent();
    if (destino && n >= 1 && n <= 9)
        destino->setProperty(QStringLiteral("ActualizaPVP%1").arg(n).toLatin1().constData(), total_->text());
}

}  // namespace tpv

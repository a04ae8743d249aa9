/*
 * Fills a modal list with prices, discounts or sizes for one article and hands the row picked back
 * through public text fields. The mode text set before the first show drives everything: it
 * selects the column set, the loader that fills the model and how the choice is read. Showing the
 * window runs `carga` once for columns and caption, then `carga_lista` for the rows, which F5 can
 * repeat. The model is the only store of the rows, so choosing reads the displayed texts back and,
 * for a size, works out its price from them. Failures while loading or pricing are caught by
 * `ejecuta_comando`, whose result tells a failed command from an empty list.
 */
#include "masters/tarifa_descuento.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/lecturas.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "rules/maestros/descuentos.h"
#include "rules/maestros/linea_articulo.h"
#include "rules/numeros/moneda.h"
#include "rules/numeros/redondeo.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/medidas.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace tpv {

namespace {

// What the list sorts by: the value of a number column, the text of the others.
constexpr int RolOrden = Qt::UserRole + 1;

// One column of a mode. The flag `numero` decides both the right alignment and whether the cell
// sorts as a number or as text.
struct Columna {
    const char* titulo;
    int ancho;  // fifteenths of a pixel
    bool numero;
};

// The column set of a mode; an unknown mode gives an empty set, so the list has no columns. The
// sets are static, which is why callers may keep the returned reference. Their order must match
// the order in which the loaders pass their texts, because `fila_lista` pairs the two by position.
const std::vector<Columna>& columnas_modo(const QString& modo)
{
    static const std::vector<Columna> precios = {{"Tarifa", 900, false}, {"Precio", 1500, true}};
    static const std::vector<Columna> descuentos = {{"Tipo", 1000, true}, {"% Descuento", 1400, true}};
    static const std::vector<Columna> tallas = {
        {"Talla", 950, false},         {"Color", 950, false},           {"Cantidad", 900, true},
        {"Precio Exacto", 1250, true}, {"% Dif. Precio", 1200, true}, {"Imp. Dif. Precio", 1300, true},
        {"Notas", 1500, false}};
    static const std::vector<Columna> ninguna;
    if (modo == QLatin1String("1"))
        return precios;
    if (modo == QLatin1String("2"))
        return descuentos;
    if (modo == QLatin1String("3"))
        return tallas;
    return ninguna;
}

// Sizes columns.
enum { ColTalla, ColColor, ColCantidad, ColExacto, ColPorcentaje, ColImporte, ColNotas };

const QString Articulos = QStringLiteral("Articulos");

// The result is text for display, yet `precio_talla` reads such cells back with `a_doble`, so the
// format written here and that parser have to agree.
QString en_moneda(double importe)
{
    return formatea(QVariant(importe), int(vp().MonedaPrincipal));
}

// An amount rounded to the principal currency's decimals, as shown.
double redondeado(const QVariant& importe)
{
    return redondea(importe.toDouble(), decimales_moneda(vp().MonedaPrincipal));
}

}  // namespace

// Builds the widgets without touching the database or the columns: the caller writes the mode and
// the article after construction, so anything that depends on them waits for the first show.
frmTarifaDescuento::frmTarifaDescuento(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTarifaDescuento"));
    setWindowTitle(TituloTarifaDescuento);
    setModal(true);

    lista_ = new QTreeView(this);
    lista_->setObjectName(QStringLiteral("lvRegistros"));
    lista_->setRootIsDecorated(false);
    lista_->setUniformRowHeights(true);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setAllColumnsShowFocus(true);
    modelo_ = new QStandardItemModel(this);
    // Without a sort role of its own the model would compare the displayed texts, and "10" would
    // come before "9".
    modelo_->setSortRole(RolOrden);
    lista_->setModel(modelo_);
    lista_->header()->setSectionsClickable(true);
    lista_->header()->setSortIndicatorShown(false);
    lista_->setMinimumSize(px(3660), px(2355));

    btnSeleccionar_ = new QPushButton(QStringLiteral("&Seleccionar"), this);
    btnSeleccionar_->setObjectName(QStringLiteral("btnSeleccionar"));
    btnSeleccionar_->setToolTip(QStringLiteral("Selecciona el elemento resaltado de la lista"));
    btnCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar_->setToolTip(QStringLiteral("Abandona esta ventana sin seleccionar ningún elemento"));
    for (QPushButton* b : {btnSeleccionar_, btnCancelar_}) {
        b->setMinimumWidth(px(1230));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press
        // one of them. Here Enter in the list has its own handling in `eventFilter`.
        b->setAutoDefault(false);
    }

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnSeleccionar_);
    botones->addSpacing(px(255));
    botones->addWidget(btnCancelar_);
    botones->addStretch();
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(lista_);
    todo->addLayout(botones);

    connect(btnSeleccionar_, &QPushButton::clicked, this, &frmTarifaDescuento::elige);
    connect(btnCancelar_, &QPushButton::clicked, this, &frmTarifaDescuento::cancela);
    connect(lista_, &QTreeView::doubleClicked, this, [this](const QModelIndex&) { elige(); });
    connect(lista_->header(), &QHeaderView::sectionClicked, this, [this](int columna) { ordena_lista(lista_, columna); });

    // The window sees every key first.
    installEventFilter(this);
    // Only widgets that already exist receive the filter, so this stays after all the others are
    // created. The list is among them, which lets `eventFilter` recognise it as the source of an
    // Enter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

frmTarifaDescuento::~frmTarifaDescuento() = default;

// ---------------------------------------------------------------- load

void frmTarifaDescuento::prepara_columnas()
{
    // Clearing the model also drops its headers and column count, so both are rebuilt below from
    // the mode.
    modelo_->clear();
    const std::vector<Columna>& cols = columnas_modo(modelo);
    modelo_->setColumnCount(int(cols.size()));
    int total = 0;
    for (int i = 0; i < int(cols.size()); ++i) {
        auto* cabecera = new QStandardItem(QString::fromUtf8(cols[std::size_t(i)].titulo));
        // The first column keeps to the left even when it holds numbers, as "Tipo" does in mode
        // "2"; `fila_lista` applies the same test to the cells, so captions and values line up.
        cabecera->setTextAlignment(cols[std::size_t(i)].numero && i > 0 ? Qt::AlignRight : Qt::AlignLeft);
        modelo_->setHorizontalHeaderItem(i, cabecera);
        // Never narrower than its caption needs.
        const int ancho = std::max(px(cols[std::size_t(i)].ancho),
                                   lista_->header()->fontMetrics().horizontalAdvance(cabecera->text()) + 16);
        lista_->setColumnWidth(i, ancho);
        total += ancho;
    }
    // The sizes list is wider: its seven columns in sight.
    lista_->setMinimumWidth(std::max(modelo == QLatin1String("3") ? px(8310) : px(3660), total + 4));
}

// Runs once per instance. The mode and the article must be set by then, since a later change would
// alter neither the columns nor the caption.
void frmTarifaDescuento::carga()
{
    if (cargada_)
        return;
    cargada_ = true;
    prepara_columnas();
    QString prefijo;
    if (modelo == QLatin1String("1"))
        prefijo = QStringLiteral("Tarifa del artículo ");
    else if (modelo == QLatin1String("2"))
        prefijo = QStringLiteral("Descuentos del artículo ");
    else if (modelo == QLatin1String("3"))
        prefijo = QStringLiteral("Tallas y Colores del artículo ");
    // An unknown mode leaves the prefix empty and keeps the caption given by the constructor, as
    // does a database that cannot be opened. In both cases the window still appears.
    if (!prefijo.isEmpty() && ejecuta_comando([] { asegura_base_datos(); }))
        setWindowTitle(prefijo + descripcion_codigo(Articulos, RefArticulo, QStringLiteral("Descripcion"), true, true));
    adjustSize();
    centra_formulario(this);
}

// Columns, caption and size are settled before the base class handles the event, so the window
// does not appear without them. The rows are loaded after it and on the first show only: hiding
// and showing the window again does not fill the list anew.
void frmTarifaDescuento::showEvent(QShowEvent* e)
{
    carga();
    QDialog::showEvent(e);
    if (!activada_) {
        activada_ = true;
        carga_lista();
        QCoreApplication::processEvents();
        lista_->setFocus(Qt::OtherFocusReason);
    }
}

// ---------------------------------------------------------------- the list

namespace {

// Turns one row of texts into items, each carrying a second value under `RolOrden` for sorting.
// `textos` must not be longer than `cols`, because the column is indexed without a bounds check.
QList<QStandardItem*> fila_lista(const QStringList& textos, const std::vector<Columna>& cols)
{
    QList<QStandardItem*> fila;
    for (int i = 0; i < textos.size(); ++i) {
        auto* item = new QStandardItem(textos[i]);
        const bool numero = cols[std::size_t(i)].numero;
        if (numero && i > 0)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setData(numero ? QVariant(a_doble(textos[i])) : QVariant(textos[i]), RolOrden);
        fila << item;
    }
    return fila;
}

}  // namespace

// Empties and refills the rows. An unknown mode raises an error inside the command, so it is
// reported like any other loading failure.
void frmTarifaDescuento::carga_lista()
{
    // Removing the rows, unlike clearing the model, keeps the headers and widths that
    // `prepara_columnas` set.
    modelo_->removeRows(0, modelo_->rowCount());
    const bool llena = ejecuta_comando([&] {
        asegura_base_datos();
        if (modelo == QLatin1String("1"))
            carga_precios();
        else if (modelo == QLatin1String("2"))
            carga_descuentos();
        else if (modelo == QLatin1String("3"))
            carga_tallas();
        else
            throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("La lista \"%1\" no existe").arg(modelo));
    });
    // The placeholder row appears only when loading succeeded and found nothing; after a failure
    // none is added, so an error is not passed off as an empty list. `elige` recognises the row by
    // the text of its first cell.
    if (llena && modelo_->rowCount() == 0) {
        QList<QStandardItem*> ninguno;
        ninguno << new QStandardItem(TextoNinguno);
        for (int i = 1; i < modelo_->columnCount(); ++i)
            ninguno << new QStandardItem;
        modelo_->appendRow(ninguno);
    }
    // The first row is highlighted only if no row is yet: `carga_descuentos` may already have put
    // the highlight on the article's own group.
    if (modelo_->rowCount() > 0 && !lista_->currentIndex().isValid())
        lista_->setCurrentIndex(modelo_->index(0, 0));
    lista_->setFocus(Qt::OtherFocusReason);
}

double frmTarifaDescuento::tasa_articulo(const QString& regimen) const
{
    const std::optional<ImpuestoArticulo> i = impuesto_articulo(base_datos(), RefArticulo, regimen);
    return i ? i->iva : 0.0;
}

double frmTarifaDescuento::tasa_mostrada() const
{
    // Without ticket prices the rate is 0 and no tax lookup takes place, so an article with a
    // missing tax type can still be listed then.
    return PreciosTickets ? tasa_articulo(ImpuestosCliente) : 0.0;
}

// Lists the nine prices, each rounded first and then raised by the rate shown. With two decimals
// and a rate of 21, a stored 10.004 becomes 10.00 and then 12.10. An article that is not found
// adds no rows, and `carga_lista` then puts in the placeholder.
void frmTarifaDescuento::carga_precios()
{
    QStringList campos;
    for (int i = 1; i <= 9; ++i)
        campos << QStringLiteral("PVP %1").arg(i);
    const std::optional<QVariantList> pvp =
        lee_registro(base_datos(), Articulos, QStringLiteral("Referencia"), RefArticulo, campos);
    if (!pvp)
        return;
    const double r = tasa_mostrada();
    const std::vector<Columna>& cols = columnas_modo(modelo);
    for (int i = 1; i <= 9; ++i) {
        // The record returns the fields in the order asked for, so "PVP 1" is at position 0.
        double p = redondeado(pvp->at(i - 1));
        p += p * r / 100.0;
        modelo_->appendRow(fila_lista({QStringLiteral("PVP %1").arg(i), en_moneda(p)}, cols));
    }
}

void frmTarifaDescuento::carga_descuentos()
{
    QSqlDatabase db = base_datos();
    // The article's group only decides which row is highlighted at the end. The percentages come
    // from the party's group, looked up in the table named by `TablaCliente`.
    const std::int32_t a = grupo_descuento(db, Articulos, RefArticulo);
    std::int32_t g = grupo_descuento(db, TablaCliente, CodCliente);
    // A party without a group sees the cells of group 1.
    if (g == 0)
        g = 1;
    const std::optional<FilaDescuentos> tabla = lee_fila_descuentos(db);
    if (!tabla)
        return;
    const std::vector<Columna>& cols = columnas_modo(modelo);
    for (int i = 1; i <= 5; ++i) {
        // The result is not used: the call is made for its check, and it has to precede the line
        // below, which indexes the cells with the same group.
        campo_descuento(g, i);  // a group outside 0..9 names no cell
        // The cells lie in tens by party group, with the article group as the unit: party group 2
        // and article group 3 read cell 23.
        const QVariant v = tabla->celdas[std::size_t(g * 10 + i)];
        // A cell without a value is shown blank, so it can be told from a discount of 0.
        const QString texto = v.isNull() ? QString() : formatea(QVariant(v.toDouble()), Descuento);
        modelo_->appendRow(fila_lista({QString::number(i), texto}, cols));
    }
    // Rows were added in the order 1 to 5, so group 3 is row 2. An article group outside that
    // range leaves the highlight to `carga_lista`.
    if (a >= 1 && a <= 5)
        lista_->setCurrentIndex(modelo_->index(a - 1, 0));
}

void frmTarifaDescuento::carga_tallas()
{
    const FilasLeidas tallas = lee_filas(base_datos(), QStringLiteral("Articulos por Tallas"), QStringLiteral("Articulo"),
                                         RefArticulo, QStringLiteral("Linea"));
    // Positions of the fields within each row read, looked up once before the loop. They follow
    // the order of the list's columns, so `valor(3)` is the exact price, the same place
    // `ColExacto` names.
    QList<int> lugares;
    for (const char* campo : {"Talla", "Color", "Cantidad", "Precio Exacto", "Porcentaje Diferencia Precio",
                              "Importe Diferencia Precio", "Notas"})
        lugares << tallas.columna(QString::fromUtf8(campo));
    const std::vector<Columna>& cols = columnas_modo(modelo);
    // Both rates are looked up at most once, and only when a size with an exact price needs them.
    // A list without exact prices therefore loads even if the article's tax type does not exist.
    std::optional<double> r;
    std::optional<double> mostrada;
    for (const QVariantList& fila : tallas.filas) {
        // A field with a negative position yields a null value, which then reads as empty text or
        // as 0 instead of indexing the row out of range.
        auto valor = [&](int i) { return lugares[i] < 0 ? QVariant() : fila[lugares[i]]; };
        // The exact price is kept with the article's tax: shown without it when the prices carry
        // none (no tax-inclusive prices, or a party that pays none), taken off at the article's rate.
        double exacto = redondeado(valor(3));
        if (exacto != 0) {
            if (!mostrada)
                mostrada = tasa_mostrada();
            if (*mostrada == 0) {
                if (!r)
                    r = tasa_articulo(QStringLiteral("I"));
                // Takes the included tax off: at a rate of 21, a price of 12.10 is divided by 1.21
                // and shown as 10.00.
                exacto /= (*r / 100.0 + 1.0);
            }
        }
        const QVariant porcentaje = de_valor_sql(valor(4), TipoCampo::Simple);
        modelo_->appendRow(fila_lista({valor(0).toString(), valor(1).toString(),
                                       formatea(QVariant(valor(2).toDouble()), Cantidades), en_moneda(exacto),
                                       formatea_simple(porcentaje), en_moneda(valor(5).toDouble()), valor(6).toString()},
                                      cols));
    }
}

// ---------------------------------------------------------------- choosing

int frmTarifaDescuento::filas() const
{
    return modelo_->rowCount();
}

QString frmTarifaDescuento::celda(int fila, int columna) const
{
    const QStandardItem* item = modelo_->item(fila, columna);
    return item ? item->text() : QString();
}

int frmTarifaDescuento::fila_resaltada() const
{
    const QModelIndex i = lista_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Works from the texts in the list, where `carga_tallas` has already settled the tax of an exact
// price, so that one is returned without a further tax step. Otherwise the base is "PVP 1" plus
// the rate shown: 10 at 21 % gives 12.10, and a difference of 10 % makes it 13.31. An empty result
// means the size carries no price of its own.
QString frmTarifaDescuento::precio_talla(int fila) const
{
    // An exact price wins over a percentage, which wins over an amount.
    const double exacto = a_doble(celda(fila, ColExacto));
    if (exacto != 0)
        return en_moneda(exacto);
    const double porcentaje = a_doble(celda(fila, ColPorcentaje));
    const double importe = a_doble(celda(fila, ColImporte));
    if (porcentaje == 0 && importe == 0)
        return {};
    const std::optional<QVariantList> pvp =
        lee_registro(base_datos(), Articulos, QStringLiteral("Referencia"), RefArticulo, {QStringLiteral("PVP 1")});
    double base = pvp ? pvp->front().toDouble() : 0.0;
    base += base * tasa_mostrada() / 100.0;
    if (porcentaje != 0)
        return en_moneda(base + base * porcentaje / 100.0);
    return en_moneda(base + importe);
}

// Takes the highlighted row as the choice and closes the window. The placeholder, or no highlight
// at all, still closes it as accepted, with the three results empty.
void frmTarifaDescuento::elige()
{
    const int fila = fila_resaltada();
    QString r1, r2, r3;
    if (fila >= 0 && celda(fila, 0) != TextoNinguno) {
        r1 = celda(fila, 0);
        r2 = celda(fila, 1);
        if (modelo == QLatin1String("3") && !ejecuta_comando([&] { r3 = precio_talla(fila); }))
            return;  // the price could not be worked out: nothing chosen yet
    }
    // The results are written only once all are known, so a size whose price fails leaves the
    // earlier values and the open window as they were.
    Resultado1 = r1;
    Resultado2 = r2;
    Resultado3 = r3;
    Eleccion = true;
    accept();
}

void frmTarifaDescuento::cancela()
{
    Resultado1.clear();
    Resultado2.clear();
    Resultado3.clear();
    Eleccion = false;
    reject();
}

// Handles the window's keys before the focused widget does; returning true stops the key there.
// Enter counts as a choice only when it comes from the list, so on a button it goes on to the
// normal handling.
bool frmTarifaDescuento::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evento);
        // The keypad flag is masked out along with any other modifier not named here, so only
        // Shift, Ctrl and Alt keep F5 from refilling the list.
        const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (e->key() == Qt::Key_F5 && mods == Qt::NoModifier) {
            carga_lista();
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            // Goes through `cancela` rather than the dialog's own Esc handling so that the results
            // are emptied as well.
            cancela();
            return true;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && objeto == lista_) {
            elige();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

}  // namespace tpv

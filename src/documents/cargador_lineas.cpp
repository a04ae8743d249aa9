/*
 * Turns a code entered in a document's line grid into a complete line, and checks lines edited
 * afterwards. `carga_articulo` is the main path: it resolves the code, reads the article, then
 * either adds to an earlier line through `acumula` or has the line computed and writes its cells.
 * An unknown code goes to `sin_articulo`, which offers to register it. `busca_stock` prices the
 * line again when its quantity changes, and the two `comprueba` methods accept or refuse what was
 * typed. The flags of the article last looked at are kept in `estado_` and copied to the shared
 * `banderas_` when there is one.
 */
#include "documents/cargador_lineas.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "documents/rejilla_lineas.h"
#include "output/claves_dispositivos.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"
#include "shell/codigos.h"
#include "shell/formularios.h"

#include <QApplication>
#include <QTableView>

namespace tpv {

namespace {

const QString VentanaArticulos = QStringLiteral("frmArticulos");

QString importe(double v) { return formatea(QVariant(v), vp().MonedaPrincipal); }

int numero_ajuste(ClaveAjuste c) { return a_entero(lee_ajuste(c)); }

}  // namespace

FormatoBalanza formato_balanza_ajustes()
{
    using namespace dispositivo;
    FormatoBalanza f;
    f.activa = ajuste_si(ActivarBascula);
    // With the scale switched off, the other settings are not read and the struct keeps its
    // initial values.
    if (!f.activa)
        return f;
    f.longitud = numero_ajuste(Longitud1Bascula);
    f.inicioReferencia = numero_ajuste(Digito2Bascula);
    f.largoReferencia = numero_ajuste(Longitud2Bascula);
    f.inicioPrecio = numero_ajuste(Digito3Bascula);
    f.largoPrecio = numero_ajuste(Longitud3Bascula);
    f.decimales = numero_ajuste(DecimalesBascula);
    // Emptied first so that the list holds exactly the ten settings, in their order, whatever the
    // struct starts with.
    f.identificadores.clear();
    for (const ClaveAjuste& id : {Id1Bascula, Id2Bascula, Id3Bascula, Id4Bascula, Id5Bascula, Id6Bascula, Id7Bascula,
                                  Id8Bascula, Id9Bascula, Id10Bascula})
        f.identificadores << lee_ajuste(id);
    return f;
}

// The grid and the flags are kept as plain pointers and are not deleted here. The grid is used
// without a null test and must outlive this object; `banderas` may be null.
CargadorLineas::CargadorLineas(RejillaLineas* rejilla, ColumnasCargador columnas, PoliticaArticulo politica,
                               BanderasLinea* banderas, QObject* padre)
    : QObject(padre), rejilla_(rejilla), col_(columnas), politica_(std::move(politica)), banderas_(banderas)
{
}

// A negative column means this grid does not have that cell. Skipping it here lets the loading
// code write the same list of cells for every kind of document.
void CargadorLineas::escribe(int fila, int columna, const QString& t)
{
    if (columna >= 0)
        rejilla_->modelo()->pon_texto(fila, columna, t);
}

void CargadorLineas::escribe_numero(int fila, int columna, double valor)
{
    if (columna >= 0)
        rejilla_->modelo()->pon_valor_mostrado(fila, columna, valor);
}

QString CargadorLineas::texto(int fila, int columna) const
{
    return columna >= 0 ? rejilla_->modelo()->texto(fila, columna) : QString();
}

// A missing column reads as 0, so `comprueba_rango` can multiply by a discount the grid does not
// have and get the undiscounted amount.
double CargadorLineas::numero(int fila, int columna) const
{
    return columna >= 0 ? rejilla_->modelo()->numero(fila, columna) : 0.0;
}

void CargadorLineas::pon_estado(const std::optional<ArticuloLinea>& a, QSqlDatabase db)
{
    // Reset before anything is copied, so no flag of the previous article survives when there is
    // no article now.
    estado_ = {};
    if (a) {
        estado_.minimo_vender = a->minimo_vender;
        estado_.avisar_stock = a->avisar_stock;
        estado_.preguntar_precio = a->preguntar_precio;
        estado_.modificar_descripcion = a->modificar_descripcion;
        estado_.stock = a->stock;
        estado_.stock_minimo = a->stock_minimo;
    }
    if (banderas_) {
        banderas_->preguntar_precio = estado_.preguntar_precio;
        banderas_->modificar_descripcion = estado_.modificar_descripcion;
    }
    // The article is tested first, so clearing the state needs no connection: `sin_linea` passes
    // none.
    pon_pide_talla(a && pide_talla(db, a->referencia));
}

bool CargadorLineas::pide_talla(QSqlDatabase db, const QString& articulo) const
{
    // The cheap conditions come first; the database is asked about sizes only if the setting is on
    // and the grid has a size column.
    return vp().PreguntarTalla && col_.talla >= 0 && tiene_tallas(db, articulo);
}

// Sets both copies together; writing only one would leave the grid's flags out of step with this
// object.
void CargadorLineas::pon_pide_talla(bool si)
{
    estado_.pide_talla = si;
    if (banderas_)
        banderas_->pide_talla = si;
}

QString CargadorLineas::texto_precio(double precio, int moneda)
{
    const VariablesPublicas& v = vp();
    const QString p = importe(precio);
    const bool pesetas = moneda == Pesetas;
    const QString s = pesetas ? QStringLiteral(" pts.") : QStringLiteral(" eu.");
    // With one currency the text is "PVP: ", the price and its unit. With two, the prefix goes and
    // the converted price follows in brackets.
    if (!v.MonedaDual)
        return QStringLiteral("PVP: ") + p + s;
    const QString otra = pesetas ? formatea(QVariant(convierte(precio, Pesetas, Euros)), Euros) + QStringLiteral(" eu.")
                                 : formatea(QVariant(convierte(precio, Euros, Pesetas)), Pesetas) + QStringLiteral(" pts.");
    return p + s + QStringLiteral(" (") + otra + QLatin1Char(')');
}

CodigoResuelto CargadorLineas::resuelve(QSqlDatabase db, const QString& codigo) const
{
    // A policy without scale labels passes a default format instead of the configured one. The
    // format is built anew on each call.
    return resuelve_codigo(db, codigo, politica_.etiquetas_balanza ? formato_balanza_ajustes() : FormatoBalanza{},
                           politica_.referencia_proveedor);
}

// Also false when the lookup itself fails, since `existe` is then never set.
bool CargadorLineas::es_articulo(const QString& codigo)
{
    bool existe = false;
    ejecuta_comando([&] { existe = resuelve(base_datos(), codigo).existe; });
    return existe;
}

// True only when a new line was written. An empty code, an unknown article, a failure and a
// quantity added to an earlier line all give false; `acumulado_` tells the last one apart.
bool CargadorLineas::carga_articulo(int fila, const QString& codigo)
{
    acumulado_ = false;
    if (codigo.isEmpty()) {
        escribe(fila, col_.talla, {});
        escribe(fila, col_.color, {});
        return false;
    }
    const QDate dia = fecha_.isValid() ? fecha_ : QDate::currentDate();
    bool cargado = false;
    const bool bien = ejecuta_comando([&] {
        QSqlDatabase db = base_datos();
        const CodigoResuelto r = resuelve(db, codigo);
        // The cell takes the resolved reference in place of what was typed. `acumula` and
        // `busca_stock` later read the article from this cell, so they depend on it.
        escribe(fila, col_.codigo, r.articulo);
        const std::optional<ArticuloLinea> a = r.existe ? lee_articulo_linea(db, r.articulo, politica_) : std::nullopt;
        if (!a) {
            sin_articulo(fila, r.articulo);
            return;
        }
        // A weighed article's lines each carry their label's price: never added together.
        const bool balanza = r.precio_balanza.has_value();
        if (!balanza && !a->bascula && acumula(fila, *a)) {
            acumulado_ = true;
            return;
        }

        // A quantity typed beforehand (or of a line entered again) is kept as it stands.
        const std::optional<double> dada =
            texto(fila, col_.cantidad).isEmpty() ? std::nullopt : std::optional<double>(numero(fila, col_.cantidad));
        // Everything is computed before a cell changes: a refused article leaves no half line.
        const LineaCargada l = carga_linea(db, *a, parte_, politica_, dada, dia, r.precio_balanza);

        // Has to run before the next cell is chosen below, which reads `estado_.pide_talla`.
        pon_estado(a, db);
        escribe(fila, col_.descripcion, politica_.descripcion_corta ? a->descripcion_corta : a->descripcion);
        escribe_numero(fila, col_.coste, en_moneda(a->coste));
        escribe(fila, col_.talla, {});
        escribe(fila, col_.color, {});
        if (!dada || l.cantidad != *dada)  // a purchase raises it to the article's minimum
            escribe_numero(fila, col_.cantidad, l.cantidad);
        escribe_numero(fila, col_.iva, l.iva);
        escribe_numero(fila, col_.recargo, l.recargo);
        escribe_numero(fila, col_.precio, en_moneda(l.precio));
        escribe_numero(fila, col_.descuento, l.descuento);
        escribe(fila, col_.importe, {});
        // Inserted below, so `fila` still points at the article's line for the cursor move that
        // follows.
        if (l.mensaje) {
            // The offer's message line right below the article's line; it carries no code.
            rejilla_->modelo()->inserta_linea(fila + 1);
            escribe(fila + 1, col_.descripcion, *l.mensaje);
        }
        Q_EMIT textos_articulo(a->descripcion, texto_precio(en_moneda(l.precio), moneda_));
        if (l.aviso_stock)
            avisa(*a);
        // The cursor goes to the first thing still to be filled in: the size, then the
        // description, then the price, and otherwise the quantity.
        int siguiente = col_.cantidad;
        if (estado_.pide_talla)
            siguiente = col_.talla;
        else if (politica_.banderas_articulo && a->modificar_descripcion)
            siguiente = col_.descripcion;
        else if (politica_.banderas_articulo && a->preguntar_precio)
            siguiente = col_.precio;
        // A chosen column this grid lacks is negative, and the cursor then stays on the code.
        rejilla_->ir_a(fila, siguiente >= 0 ? siguiente : col_.codigo);
        rejilla_->pon_avanzar(false);
        cargado = true;
    });
    if (!bien) {
        // A refused or failed entry leaves no code that a save would store without its price.
        sin_linea(fila);
    }
    return cargado;
}

// Adds the entry line to an earlier line of the same article and returns true when it did; on
// false nothing has been touched and the caller loads the line normally.
bool CargadorLineas::acumula(int fila, const ArticuloLinea& a)
{
    if (!politica_.acumula || ajuste_si(ajuste::NoAcumularCantidades))
        return false;
    const ModeloLineas& m = *rejilla_->modelo();
    // Applies only to the last row, with at least one above it, so entering a code again in the
    // middle of a document does not merge lines.
    if (fila == 0 || fila != m.rowCount() - 1)
        return false;
    int l = 0;
    // The first match from the top takes the quantity; reaching `fila` means there was none.
    while (l < fila && texto(l, col_.codigo) != a.referencia)
        ++l;
    if (l == fila)
        return false;
    // A quantity typed on the entry line beforehand is what is added; else the article's step.
    const double paso = texto(fila, col_.cantidad).isEmpty() ? a.paso() : numero(fila, col_.cantidad);
    escribe_numero(l, col_.cantidad, numero(l, col_.cantidad) + paso);
    // The new total sets the price, not the amount added: a line of 3 with 2 more is priced for 5.
    const double q = numero(l, col_.cantidad);
    reprecia(l, a, q);
    // The entry line is emptied but not removed, ready for the next code. Its quantity must go
    // too, or it would be taken as typed beforehand for that code.
    escribe(fila, col_.codigo, {});
    escribe(fila, col_.cantidad, {});
    rejilla_->ir_a(fila, col_.codigo);
    rejilla_->pon_avanzar(false);
    Q_EMIT totales_pedidos();
    return true;
}

void CargadorLineas::reprecia(int fila, const ArticuloLinea& a, double q)
{
    const QDate dia = fecha_.isValid() ? fecha_ : QDate::currentDate();
    // An empty result leaves the price in the cell as it is. Both callers run inside
    // `ejecuta_comando`, which a new caller should also do for the database access.
    if (const std::optional<double> p = reprecia_linea(base_datos(), a, parte_, politica_, q, dia))
        escribe_numero(fila, col_.precio, en_moneda(*p));
}

double CargadorLineas::en_moneda(double importe) const
{
    // The article's prices and cost are kept in the principal currency; a stored document keeps
    // the currency it was typed in, so a line added to one in the other currency is priced in it.
    const int principal = vp().MonedaPrincipal == 1 ? 1 : 2;
    // Equal currencies skip the conversion, so the price passes through unchanged. Any principal
    // currency other than 1 is taken as 2.
    return moneda_ == principal ? importe : convierte(importe, principal, moneda_);
}

// The quantity is not in the list: one typed beforehand stays and is used for the next code
// entered on the line.
void CargadorLineas::sin_linea(int fila)
{
    for (int c : {col_.codigo, col_.descripcion, col_.coste, col_.talla, col_.color, col_.precio, col_.descuento,
                  col_.importe, col_.iva, col_.recargo})
        escribe(fila, c, {});
    pon_estado(std::nullopt);
}

void CargadorLineas::sin_articulo(int fila, const QString& codigo)
{
    // Clearing comes first, since it also empties the code. The code is put back below only when
    // the registration window was opened, with `alta_pendiente_` marking the line as waiting for
    // it.
    sin_linea(fila);
    QApplication::beep();
    if (alta_rapida(codigo)) {
        alta_pendiente_ = true;
        escribe(fila, col_.codigo, codigo);
        return;
    }
    rejilla_->ir_a(fila, col_.codigo);
    rejilla_->pon_avanzar(false);
    rejilla_->vista()->setFocus(Qt::OtherFocusReason);
}

// True means the window was opened, not that the article now exists; `alta_abierta` hands over the
// window and the code to whoever follows it up.
bool CargadorLineas::alta_rapida(const QString& codigo)
{
    const QString pregunta = QStringLiteral("El artículo con referencia ") + codigo + QStringLiteral(" no existe.") +
                             QChar(10) + QStringLiteral("¿Desea darlo de alta?");
    if (mensaje(pregunta, Icono::Pregunta, Botones::SiNo, QStringLiteral("Artículos")) != Respuesta::Si)
        return false;
    QWidget* w = abre_alta_rapida(VentanaArticulos, codigo, ventana_de(rejilla_));
    Q_EMIT alta_abierta(w, codigo);
    return true;
}

void CargadorLineas::avisa(const ArticuloLinea& a)
{
    mensaje(QStringLiteral("Stock inferior al mínimo."), Icono::Informacion, Botones::Aceptar,
            QStringLiteral("Artículo ") + a.referencia + QStringLiteral(" - ") + a.descripcion);
    // The message box takes the keyboard focus, so it is given back to the grid for typing to go
    // on.
    rejilla_->vista()->setFocus(Qt::OtherFocusReason);
}

// Works from the text passed in, not from the quantity cell. The article is read again, so stock
// and prices are those of this moment.
void CargadorLineas::busca_stock(int fila, const QString& texto_cantidad)
{
    const QString codigo = texto(fila, col_.codigo);
    if (codigo.isEmpty())
        return;
    ejecuta_comando([&] {
        QSqlDatabase db = base_datos();
        const std::optional<ArticuloLinea> a = lee_articulo_linea(db, codigo, politica_);
        pon_estado(a, db);
        if (!a)
            return;
        double q = a_doble(texto_cantidad);
        const double minima = cantidad_minima(*a, q, politica_);
        // The cell is rewritten only when the quantity changes. If 4 was typed and the minimum
        // comes back as 6, the cell, the price and the stock warning all use 6.
        if (minima != q) {
            q = minima;
            escribe_numero(fila, col_.cantidad, q);
        }
        reprecia(fila, *a, q);
        if (avisa_stock(*a, q, politica_))
            avisa(*a);
    });
}

bool CargadorLineas::comprueba_talla_color(int fila, int columna, const QString& texto_celda)
{
    // The negative test is needed because a missing size or colour column is negative too, and
    // would match a `columna` of -1.
    if (columna < 0 || (columna != col_.talla && columna != col_.color))
        return true;
    QString motivo;
    const bool bien = ejecuta_comando([&] {
        QSqlDatabase db = base_datos();
        const QString articulo = texto(fila, col_.codigo);
        // A colour is checked together with the size already in the line, so the size has to be
        // entered first.
        motivo = columna == col_.talla ? motivo_talla(db, articulo, texto_celda)
                                       : motivo_talla_color(db, articulo, texto(fila, col_.talla), texto_celda);
        // The line being entered is this one now: Enter on its size goes on to its colour only
        // when its article has sizes.
        pon_pide_talla(pide_talla(db, articulo));
    });
    // A failed check refuses the cell, as there is no answer to accept it on.
    if (!bien)
        return false;
    if (motivo.isEmpty())
        return true;
    mensaje(motivo, Icono::Informacion, Botones::Aceptar, titulo_ventana(rejilla_));
    return false;
}

bool CargadorLineas::comprueba_rango(int fila)
{
    const ModeloLineas& m = *rejilla_->modelo();
    // Every number of a line is kept in a real field.
    const auto fuera = [&](int columna, double valor) {
        if (columna < 0 || real_representable(valor))
            return false;
        // The message names the field, or the column's title when the column has no field.
        const QString campo = m.columna(columna).campo;
        mensaje(texto_fuera_de_rango(campo.isEmpty() ? m.columna(columna).titulo : campo, TipoCampo::Simple),
                Icono::Informacion, Botones::Aceptar, titulo_ventana(rejilla_));
        return true;
    };
    // Stops at the first number out of range, so one message is shown at a time.
    for (int c : {col_.cantidad, col_.precio, col_.descuento, col_.iva, col_.recargo})
        if (fuera(c, numero(fila, c)))
            return false;
    // Factors within range can still give an amount beyond it: 10,000,000 units at 10,000,000 is
    // 100,000,000,000,000. The discount is a percentage, so 3 at 10 with 20 gives 24.
    const double importe = numero(fila, col_.cantidad) * numero(fila, col_.precio) * (1 - numero(fila, col_.descuento) / 100);
    return !fuera(col_.importe, importe);
}

void CargadorLineas::elimina_linea(int fila)
{
    if (!cerrado_) {
        // The grid deletes its current line, so the cursor is moved to `fila` first; a negative
        // `fila` deletes the line the cursor is on. The column is raised to 0 when the grid has
        // none current.
        if (fila >= 0)
            rejilla_->ir_a(fila, std::max(rejilla_->columna(), 0));
        rejilla_->elimina_linea();
        rejilla_->ir_a(rejilla_->modelo()->rowCount() - 1, col_.codigo);
    }
    // Runs for a closed document too: nothing is deleted, but the focus still returns to the grid.
    rejilla_->vista()->setFocus(Qt::OtherFocusReason);
}

}  // namespace tpv

/*
 * Runs the document window both sides share: it builds the totals and line controls, wires the
 * grid to line entry and the header controller, and moves a document between its stored form and
 * the screen. An amount box left, loaded lines or a request from the controller lead to
 * calcula_totales, which reads boxes and rows, has the side work out the figures through
 * totales_pantalla, writes them back and then calls totales_calculados. The party's discount group
 * and tax regime reach line entry through pon_parte, which must follow a change in the controller.
 * Both entrada_ and controlador_ are empty until construida has run.
 */
#include "documents/ventana_tercero.h"

#include "base/error.h"
#include "base/variables.h"
#include "documents/cargador_lineas.h"
#include "documents/lineas_factura.h"
#include "documents/rejilla_bases.h"
#include "documents/rejilla_lineas.h"
#include "documents/selector_rejilla.h"
#include "masters/moneda_secundaria.h"
#include "platform/dialogos.h"
#include "rules/numeros/conversiones.h"
#include "rules/operaciones/vista_factura.h"
#include "shell/codigos.h"
#include "shell/medidas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tpv {

namespace {

// The header boxes both sides have, by their index.
enum Campo : int {
    Numero = 0,
    Fecha = 1,
    DtoPP = 20,
    Gastos = 21,
    Portes = 22,
};

}  // namespace

// Only the side's configuration is kept here. Line entry and the controller wait for construida,
// because crea_entrada is virtual and a call from this constructor would not reach the side's
// class.
VentanaTercero::VentanaTercero(DescripcionesDocumento descripciones, const QString& nombre, ConfiguracionCabecera lado,
                               QWidget* padre)
    : VentanaDocumento(descripciones, nombre, padre), lado_(std::move(lado))
{
}

VentanaTercero::~VentanaTercero() = default;

// A button registered with pon_boton wins over a child widget found by its object name; the result
// is null when neither exists for that index.
QToolButton* VentanaTercero::btnBuscar(int i) const
{
    if (QToolButton* b = botones_.value(i))
        return b;
    return findChild<QToolButton*>(QStringLiteral("btnBuscar%1").arg(i));
}

// ============================================================================ construction

void VentanaTercero::construida()
{
    // Line entry comes first: the connection below needs its loader, and the controller's
    // callbacks reach the same loader through pon_parte.
    entrada_ = crea_entrada();
    connect(entrada_.cargador, &CargadorLineas::alta_abierta, this, [this] { altaArticuloPendiente_ = true; });
    connect(rejilla_, &RejillaLineas::fin_lineas, this, [this] { bdCampo(DtoPP)->setFocus(Qt::OtherFocusReason); });
    connect(rejilla_, &RejillaLineas::intro_fin_linea, this, [this] { btnNuevo_->setFocus(Qt::OtherFocusReason); });
    connect(rejilla_, &RejillaLineas::busqueda_pedida, this, [this](int f, int c) { busqueda_rejilla(f, c); });
    // The party, agent, payment method and postal code boxes the side has.
    ConfiguracionCabecera cabecera = lado_;
    // The callbacks go into a copy, so lado_ stays as the side gave it and parte_selector can go
    // on reading casilla_tercero from it. The loader gets the party's values before the totals are
    // recomputed.
    cabecera.recalcula = [this] {
        pon_parte();
        calcula_totales();
    };
    // A change that touches only the due dates skips the amounts and goes straight to the hook.
    cabecera.recalcula_plazos = [this] { totales_calculados(); };
    controlador_ = std::make_unique<ControladorCabecera>(*this, std::move(cabecera));
}

void VentanaTercero::activada()
{
    // Back from the quick creation of an article: the editor again on its code.
    CargadorLineas* c = entrada_.cargador;
    // Either sign of a pending creation is enough. Both are cleared before the focus moves, so a
    // later activation does not pull the user back to the code cell again.
    if (c->alta_pendiente() || altaArticuloPendiente_) {
        c->limpia_alta_pendiente();
        altaArticuloPendiente_ = false;
        rejilla_->ir_a(rejilla_->fila(), columna_factura::Articulo);
        rejilla_->vista()->setFocus(Qt::OtherFocusReason);
        rejilla_->abre_editor(32);
    }
}

ParteSelector VentanaTercero::parte_selector() const
{
    // The party's number is read from its box as it stands now, whereas the tax regime is the one
    // the controller holds.
    return {.precios_tickets = false, .impuestos = controlador_->impuestos(),
            .cliente = a_largo(bdCampo(lado_.casilla_tercero)->text())};
}

void VentanaTercero::busqueda_rejilla(int fila, int columna)
{
    // Articles have the window's own search; the other columns go to the grid pickers.
    if (columna == columna_factura::Articulo) {
        busca_articulos();
        return;
    }
    // No value means nothing was chosen, and the totals stay as they are. A choice with
    // talla_color set recomputes them here.
    const std::optional<EleccionRejilla> e = elige_en_rejilla(*rejilla_, fila, columna, parte_selector(), this);
    if (e && e->talla_color)
        calcula_totales();
}

void VentanaTercero::completa_cabecera(QGridLayout* generales)
{
    // The boxes keep to the left; the spare width goes beyond the last of them.
    generales->setColumnStretch(6, 1);
}

void VentanaTercero::completa_totales(QHBoxLayout* h, QGridLayout* totales)
{
    QWidget* marco = h->parentWidget();
    bases_ = new RejillaBases(marco);
    bases_->setObjectName(QStringLiteral("gridBases"));
    bases_->setMaximumHeight(px(1500));
    h->insertWidget(0, bases_, 1);
    bdCampo(Portes)->setProperty("Tag", QStringLiteral("ULTIMO"));
    QFont f = etiImportes(8)->font();
    // The size is taken relative to the label's own font, so a 10 point label becomes 13 points.
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    etiImportes(8)->setFont(f);
    auto* otra = new QHBoxLayout;
    otra->addWidget(etiEuro(8));
    otra->addWidget(picEuro(8));
    otra->addWidget(picPts(8));
    totales->addLayout(otra, 3, 5);
}

void VentanaTercero::completa_bajo_rejilla(QVBoxLayout* capa)
{
    auto* botones = new QHBoxLayout;
    btnNuevo_ = new QPushButton(QStringLiteral("&Nuevo Artículo"), this);
    btnNuevo_->setObjectName(QStringLiteral("btnArtNuevo"));
    btnEliminar_ = new QPushButton(QStringLiteral("&Eliminar Artículo"), this);
    btnEliminar_->setObjectName(QStringLiteral("btnArtEliminar"));
    botones->addWidget(btnNuevo_);
    botones->addWidget(btnEliminar_);
    botones->addStretch(1);
    capa->addLayout(botones);
    connect(btnNuevo_, &QPushButton::clicked, this, [this] { nuevo_articulo(false); });
    connect(btnEliminar_, &QPushButton::clicked, this, [this] { elimina_articulo(); });
}

QList<QWidget*> VentanaTercero::controles_documento() const
{
    QList<QWidget*> r{bases_, btnNuevo_, btnEliminar_};
    for (const ListaDocumento& l : descripcion().listas)
        r << lista(l.indice);
    for (QToolButton* b : botones_)
        r << b;
    for (const CasillaDocumento& c : descripcion().casillas)
        if (c.busqueda)
            r << findChild<QToolButton*>(QStringLiteral("btnBuscar%1").arg(c.indice));
    // A look-up box without a search button gives a null from findChild, and a caller walking this
    // list would otherwise meet it.
    r.removeAll(nullptr);
    return r;
}

// ============================================================================ the party's policy

void VentanaTercero::prepara_documento()
{
    // Currency code 2 is the principal currency and 1 the secondary. The names are needed before
    // pon_moneda or en_pesetas is used, since both work through them.
    monedaPrincipal_ = nombre_moneda(2);
    monedaSecundaria_ = nombre_moneda(1);
    if (tabFichero())
        tabFichero()->setCurrentIndex(0);
    muestra_pictures(vp().MonedaPrincipal);
    rejilla_->pon_avanzar(false);
}

QString VentanaTercero::moneda_mostrada() const
{
    return etiNombre(1)->text();
}

bool VentanaTercero::en_pesetas() const
{
    // The label is where the window keeps the currency on screen: pon_moneda writes the name there
    // and this reads it back, so changing that text elsewhere would change how amounts are
    // formatted and totalled.
    return moneda_mostrada() == monedaSecundaria_;
}

void VentanaTercero::pon_moneda(int moneda)
{
    // Code 1 selects the secondary currency and any other code the principal one. Amounts already
    // typed are formatted again for that currency but not converted: a 12 stays a 12.
    etiNombre(1)->setText(moneda == 1 ? monedaSecundaria_ : monedaPrincipal_);
    muestra_pictures(moneda);
    // Expenses and carriage are amounts of the document's currency.
    for (int i : {Gastos, Portes})
        if (!bdCampo(i)->text().isEmpty())
            bdCampo(i)->setText(formatea(QVariant(a_doble(bdCampo(i)->text())), moneda == 1 ? Pesetas : Euros));
    entrada_.cargador->pon_moneda(moneda == 1 ? 1 : 2);
}

void VentanaTercero::limpia_propio()
{
    for (QLabel* l : std::as_const(euros_))
        l->clear();
    bases_->limpia();
}

ParteLinea VentanaTercero::parte_linea() const
{
    return {1, int(controlador_->grupo_descuento()), controlador_->impuestos()};
}

void VentanaTercero::pon_parte()
{
    // parte_linea is virtual, so a side that overrides it has its own tariff passed to the loader.
    entrada_.cargador->pon_parte(parte_linea());
}

void VentanaTercero::muestra_filas(const std::vector<FilaFactura>& filas, int moneda, bool con_lineas)
{
    // The rows are replaced in either case; con_lineas only decides whether the totals are worked
    // out from them.
    pon_filas_factura(*rejilla_->modelo(), filas, moneda);
    if (con_lineas)
        calcula_totales();
}

void VentanaTercero::muestra_documento(const Documento& d)
{
    // The currency goes in before the rows, because calcula_totales asks en_pesetas which one to
    // use.
    const int moneda = moneda_documento(d.cabecera.moneda);
    pon_moneda(moneda);
    std::vector<FilaFactura> filas;
    for (const LineaDocumento& l : d.lineas)
        filas.push_back({TipoFilaFactura::Linea, 0, l});
    // A document stored without lines clears the grid rows but does not trigger a recomputation
    // here.
    muestra_filas(filas, moneda, !d.lineas.empty());
}

void VentanaTercero::documento_mostrado(const Documento& d)
{
    fecha_lineas(d.cabecera.fecha);
    // New lines price with the shown document's own party, not the one last typed.
    controlador_->documento_mostrado(d.cabecera.tercero);
    // Has to come after the controller has taken the party, since parte_linea reads the discount
    // group and tax regime from it.
    pon_parte();
}

void VentanaTercero::rellena_nuevo()
{
    pon_casilla(Fecha, QDate::currentDate());
    pon_moneda(vp().MonedaPrincipal);
}

void VentanaTercero::nuevo_empezado()
{
    rejilla_->pon_avanzar(false);
    fecha_lineas(QDate::currentDate());
    controlador_->nuevo_empezado();
    // The loader takes over whatever the controller holds for the new document, so the controller
    // must be told first.
    pon_parte();
    if (tabFichero())
        tabFichero()->setCurrentIndex(0);
    bdCampo(Numero)->setFocus(Qt::OtherFocusReason);
}

Documento VentanaTercero::documento_de_pantalla() const
{
    // Only the currency and the lines are filled in here; the remaining header fields keep their
    // default values.
    Documento d;
    // A stored document keeps its currency; a new one takes the principal currency.
    d.cabecera.moneda = leido_ && !estado_.anadiendo() ? leido_->cabecera.moneda : vp().MonedaPrincipal;
    // The rows of the delivery notes fold back into their "ALBARAN<n>" lines.
    d.lineas = lineas_a_guardar(filas_factura(*rejilla_->modelo()), leido_ ? leido_->lineas : std::vector<LineaDocumento>{});
    return d;
}

bool VentanaTercero::comprueba_antes_de_guardar()
{
    // A date that is no date is never stored as an empty one.
    for (const CasillaDocumento& casilla : descripcion().casillas) {
        if (!casilla.fecha)
            continue;
        QLineEdit* c = bdCampo(casilla.indice);
        // An empty date is accepted. The first box whose text lee_fecha cannot read stops the
        // save, gets the focus and leaves later boxes unchecked.
        if (!c->text().trimmed().isEmpty() && !lee_fecha(c->text())) {
            informa(QStringLiteral("Fecha incorrecta."), windowTitle());
            c->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

QCheckBox* VentanaTercero::casilla_facturado() const
{
    // The box is found by the field it shows, ignoring case, not by a fixed index. Null means the
    // window has no such box, and callers must allow for it.
    for (const VerificacionDocumento& v : descripcion().verificaciones)
        if (v.campo.compare(QStringLiteral("Facturado"), Qt::CaseInsensitive) == 0)
            return verificacion(v.indice);
    return nullptr;
}

QString VentanaTercero::motivo_no_modificable(const AlmacenDocumentos& almacen) const
{
    const QCheckBox* marca = casilla_facturado();
    // The box unticked over a stored mark: the save releases the document.
    const bool libera = marca && leido_ && leido_->cabecera.facturado && !marca->isChecked();
    return almacen.motivo_no_modificable(numero_mostrado(), libera);
}

ResultadoGuardado VentanaTercero::guarda_documento(AlmacenDocumentos& almacen, Documento& documento, bool nuevo,
                                                   const std::optional<Documento>& leido)
{
    // The option says whether the window has the box at all, not whether it is ticked.
    OpcionesGuardado opciones;
    opciones.marca_de_ventana = casilla_facturado() != nullptr;
    return almacen.guarda(documento, nuevo, opciones, QDateTime::currentDateTime(), leido);
}

// ============================================================================ totals

void VentanaTercero::calcula_totales()
{
    // The earlier value is restored at the end instead of false, so a call made while the window
    // is already being filled does not end that outer filling.
    const bool antes = llenando_;
    llenando_ = true;
    CabeceraTotales c;
    c.moneda = en_pesetas() ? 1 : 2;
    c.descuento_pp = a_doble(bdCampo(DtoPP)->text());
    c.gastos = a_doble(bdCampo(Gastos)->text());
    c.portes = a_doble(bdCampo(Portes)->text());
    const TotalesFactura t = totales_pantalla(c, filas_factura(*rejilla_->modelo()));
    // Each row's amount goes back into the grid, from the same rows the totals were added up from.
    muestra_importes_factura(*rejilla_->modelo(), t.importes);
    etiImportes(1)->setText(t.suma_bruto);
    etiImportes(2)->setText(t.dtos_lineales);
    // When the percentage comes from the delivery notes it replaces what the box held, and the
    // next recomputation reads that new text as its input.
    if (t.porcentaje_de_albaranes)
        bdCampo(DtoPP)->setText(t.porcentaje_pronto_pago);
    etiImportes(3)->setText(t.importe_pronto_pago);
    etiImportes(4)->setText(t.suma_neto);
    bases_->muestra(t.bases);
    etiImportes(5)->setText(t.suma_bases);
    etiImportes(6)->setText(t.suma_iva);
    etiImportes(7)->setText(t.suma_re);
    pon_total(t.texto_total, t.total_otra_moneda);
    muestra_totales_propios(t);
    llenando_ = antes;
    // Runs after the flag is restored, so an override sees the finished totals on screen and the
    // caller's own filling state.
    totales_calculados();
}

// ============================================================================ boxes and keys

bool VentanaTercero::casilla_dejada(int indice)
{
    QLineEdit* c = bdCampo(indice);
    // Date boxes are recognised by the description's mark, so this search comes before the switch
    // on fixed indexes.
    const auto fecha = std::find_if(descripcion().casillas.begin(), descripcion().casillas.end(),
                                    [indice](const CasillaDocumento& k) { return k.indice == indice && k.fecha; });
    if (fecha != descripcion().casillas.end()) {
        valida_fecha(c);
        if (indice == Fecha) {
            // The text is read again after valida_fecha, which may have completed it. An empty or
            // unreadable date makes line entry work with today's.
            fecha_lineas(lee_fecha(c->text()).value_or(QDate::currentDate()));
            totales_calculados();
        }
        return true;
    }
    switch (indice) {
    case DtoPP:
        // An empty box stays empty instead of gaining a formatted zero.
        if (!c->text().isEmpty())
            c->setText(formatea(QVariant(a_doble(c->text())), Descuento));
        calcula_totales();
        return true;
    case Gastos:
    case Portes:
        if (!c->text().isEmpty())
            c->setText(formatea(QVariant(a_doble(c->text())), en_pesetas() ? Pesetas : Euros));
        calcula_totales();
        return true;
    default:
        // Whatever is neither a date nor one of these amounts belongs to the controller.
        return controlador_->casilla_dejada(indice);
    }
}

bool VentanaTercero::intro_en_casilla(int indice)
{
    // Enter in the last box offers to save what is pending; the focus stays there.
    if (indice != Portes)
        return true;
    // The question appears only with changes pending; answering no leaves them pending.
    if (estado_.hay_cambios() &&
        mensaje(mensaje_guardar(), Icono::Pregunta, Botones::SiNo, windowTitle()) == Respuesta::Si)
        guarda_registro();
    return false;
}

bool VentanaTercero::tecla_propia(QObject* objeto, QKeyEvent* e)
{
    // Combinations with Ctrl or Alt are not taken here; Shift does not prevent the handling below.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Esc in the date of a stored document drops its changes, as in the number box.
    if (e->key() == Qt::Key_Escape && objeto == bdCampo(Fecha) && !estado_.anadiendo()) {
        cancela_registro();
        return true;
    }
    return false;
}

// ============================================================================ lines

bool VentanaTercero::carga_linea(int fila, const QString& codigo)
{
    // The values are refreshed for each article, so a line is priced with the party the controller
    // holds at that moment.
    pon_parte();
    return entrada_.reglas->carga_articulo(fila, codigo);
}

void VentanaTercero::quita_linea()
{
    entrada_.cargador->elimina_linea(-1);
    // Totals are added up from the rows in the grid, so the removed line counts until this runs.
    calcula_totales();
}

void VentanaTercero::admite_tipos(const QStringList& tipos) const
{
    // The comparison is exact, case included. A name outside the list leaves by exception, so the
    // rest of the caller's load does not run.
    if (!tipos.contains(NombreDocumento))
        throw ErrorTPV(nerror::ArgumentoNoValido,
                       QStringLiteral("\"%1\" no es un tipo de documento de esta ventana").arg(NombreDocumento));
}

QString VentanaTercero::sin_documento_fijo() const
{
    const QString s = descripcion().singular;
    return QStringLiteral("No existe ningun ") + s + QStringLiteral(" activa.\nDebe de guardar la ") + s +
           QStringLiteral(" que se está creando.");
}

// ============================================================================ deleting

bool VentanaTercero::confirma_eliminacion()
{
    // The number is that of the document shown, not the text of the editable number box, while the
    // date is the box's text. Any answer but yes counts as a refusal.
    return mensaje(QStringLiteral("Confirma la eliminación  ") + descripcion().textos.del + descripcion().singular +
                       QStringLiteral("\n nº ") + QString::number(mostrado_) + QStringLiteral(" de fecha ") +
                       bdCampo(Fecha)->text(),
                   Icono::Pregunta, Botones::SiNo, windowTitle()) == Respuesta::Si;
}

}  // namespace tpv

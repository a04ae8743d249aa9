/*
 * Shows the receipts or payments of an invoice or note in a tab of its window, with their sum and
 * the pending amount, and opens, prints or proposes them. One part describes the list and the
 * totals 9 and 10, and the `PestanaRecibos` object fills them in the window. Stored rows enter
 * through `muestra`; `propone` works out a plan from the header boxes and hands it to the same
 * method. The rows stay in `recibos_`, so the sums can be made again without reading them anew.
 * Opening and printing take the key of the row chosen in the window's list.
 */
#include "documents/pestana_recibos.h"

#include "base/ajustes.h"
#include "base/error.h"
#include "data/conexion.h"
#include "documents/dialogo_imprimir.h"
#include "documents/ventana_documento.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/tesoreria/recibos_documento.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/codigos.h"
#include "shell/registro_ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>

namespace tpv {

namespace {

// The header boxes the schedule reads, by their index (the same in every invoice window).
enum Campo : int { Numero = 0, Fecha = 1, Tercero = 4, FormaDePago = 8 };

// The list's column widths, in the order of `columnas_recibos`.
constexpr int AnchosRecibos[] = {55, 90, 90, 80, 130, 130, 50, 50, 35, 100};
// Counts in the same order as `AnchosRecibos`, from 0, so a column added before the amount moves
// both.
constexpr int ColumnaImporte = 2;

const QString VentanaRecibos = QStringLiteral("frmRecibosPagos");

}  // namespace

PalabrasRecibos palabras_recibos(const TipoDocumento& tipo)
{
    // The purchase side is tested first, so a purchase note with `serie_b` also speaks of "pagos"
    // and never reaches the next case.
    if (tipo.lado == LadoDocumento::Compra)
        return {QStringLiteral("pago"), QStringLiteral("pagos"), QStringLiteral("lvPagos"), QStringLiteral("Pte. Pago:")};
    if (tipo.serie_b)
        return {QStringLiteral("cobro"), QStringLiteral("cobros"), QStringLiteral("lvRecibos"), QStringLiteral("Pte. Cobro:")};
    return {QStringLiteral("recibo"), QStringLiteral("recibos"), QStringLiteral("lvRecibos"), QStringLiteral("Pte. Cobro:")};
}

void pon_pestana_recibos(DescripcionDocumento& d, const TipoDocumento& tipo, int lista, int pestana)
{
    const auto en = [pestana](int fila, int columna, int columnas = 1) {
        return LugarDocumento{ZonaDocumento::Cabecera, fila, columna, columnas, pestana};
    };
    const PalabrasRecibos p = palabras_recibos(tipo);
    FilasDocumento f{.indice = lista, .nombre = p.lista, .columnas = {}, .lugar = en(0, 0, 6)};
    const QStringList& titulos = columnas_recibos();
    // The loop runs over the titles but reads a width for each, so `columnas_recibos` must not
    // give more than the ten entries of `AnchosRecibos`.
    for (int i = 0; i < titulos.size(); ++i)
        f.columnas.push_back({titulos.at(i), AnchosRecibos[i], i == ColumnaImporte});
    d.filas.push_back(std::move(f));
    // The indexes 9 and 10 are the ones `PestanaRecibos::suma` writes to; changing them here means
    // changing them there.
    d.totales.push_back({.indice = 9, .rotulo = QStringLiteral("Suma:"), .lugar = en(1, 3)});
    d.totales.push_back({.indice = 10, .rotulo = p.pendiente, .lugar = en(1, 5)});
}

std::function<AlmacenDocumentos(QSqlDatabase)> almacen_factura(const QString& tipo)
{
    // The type is captured by copy, so the function can outlive the argument. The setting is read
    // each time a store is made, so a change applies from the next store on.
    return [tipo](QSqlDatabase db) {
        AlmacenDocumentos a(db, tipo);
        a.permite_modificar_con_albaranes(ajuste_si(ajuste::ModificarFacturasAlbaranes));
        return a;
    };
}

QString texto_facturado(const CabeceraDocumento& cabecera)
{
    return cabecera.facturado ? campo(cabecera, QStringLiteral("Documento")).toString() : QStringLiteral("NO FACTURADO");
}

// ============================================================================ the window's tab

PestanaRecibos::PestanaRecibos(VentanaDocumento& ventana, int lista, SumaDeRecibos suma,
                               std::function<QString()> sin_documento, QObject* padre)
    : QObject(padre), ventana_(ventana), lista_(lista), suma_(std::move(suma)), sinDocumento_(std::move(sin_documento))
{
}

const TipoDocumento& PestanaRecibos::tipo() const
{
    return tipo_documento(ventana_.descripcion().tipo);
}

std::pair<QToolButton*, QToolButton*> PestanaRecibos::pon_botones(QWidget* hoja, QGridLayout* capa, int fila)
{
    const QString uno = palabras_recibos(tipo()).singular;
    auto* botones = new QHBoxLayout;
    QToolButton* b[2];
    for (int i : {0, 1}) {
        b[i] = new QToolButton(hoja);
        // The loop index gives the names btnBuscar9 for opening and btnBuscar10 for printing.
        b[i]->setObjectName(QStringLiteral("btnBuscar%1").arg(9 + i));
        b[i]->setText(i == 0 ? QStringLiteral("Ver") : QStringLiteral("Imprimir"));
        b[i]->setToolTip(i == 0 ? QStringLiteral("Muestra el %1 seleccionado (F6)").arg(uno)
                                : QStringLiteral("Imprime el %1 seleccionado (F8)").arg(uno));
        // Without a focus policy, a click on the button does not take the focus away from the box
        // or list that has it.
        b[i]->setFocusPolicy(Qt::NoFocus);
        botones->addWidget(b[i]);
    }
    botones->addStretch(1);
    capa->addLayout(botones, fila, 0, 1, 2);
    connect(b[0], &QToolButton::clicked, this, [this] { abre_elegido(); });
    connect(b[1], &QToolButton::clicked, this, [this] { imprime_elegido(); });
    return {b[0], b[1]};
}

void PestanaRecibos::muestra(std::vector<FilaReciboFactura> recibos, double total, int moneda)
{
    // The rows must be kept before `suma` is called at the end, because it adds up `recibos_` and
    // not the texts of the list.
    recibos_ = std::move(recibos);
    std::vector<QStringList> filas;
    for (const FilaReciboFactura& r : recibos_)
        filas.push_back(r.textos());
    ventana_.pon_filas(lista_, filas);
    suma(total, moneda);
}

void PestanaRecibos::suma(double total, int moneda)
{
    // Works on the rows already kept, so a new total needs only this call and leaves the list
    // untouched.
    const SumaRecibos s = suma_(recibos_, total, moneda);
    ventana_.etiImportes(9)->setText(s.texto_suma);
    ventana_.etiImportes(10)->setText(s.texto_pendiente);
}

void PestanaRecibos::propone(Documento d, double total, int moneda)
{
    // The document came by value, so filling in its header from the screen does not touch the
    // caller's copy.
    d.tipo = tipo().nombre;
    d.cabecera.numero = a_largo(ventana_.bdCampo(Numero)->text());
    // A date that cannot be read gives way to today's, so the plan still has a day to start from.
    d.cabecera.fecha = lee_fecha(ventana_.bdCampo(Fecha)->text()).value_or(QDate::currentDate());
    d.cabecera.tercero = a_largo(ventana_.bdCampo(Tercero)->text());
    pon_campo(d.cabecera, QStringLiteral("Forma de Pago"), a_largo(ventana_.bdCampo(FormaDePago)->text()));
    std::vector<FilaReciboFactura> filas;
    try {
        for (const MovimientoTesoreria& m : plan_recibos(base_datos(), d, total))
            filas.push_back(fila_recibo(m));
    } catch (const ErrorTPV&) {
        // The schedule cannot be read now: none is shown, the save still lays it out.
    }
    // This also runs after a failed read, so rows of an earlier plan do not stay listed beside the
    // new total.
    muestra(std::move(filas), total, moneda);
}

void PestanaRecibos::abre(const QString& clave)
{
    // A window this program does not have yet opens nothing.
    if (!clave.isEmpty() && existe_ventana(VentanaRecibos))
        abre_ficha(VentanaRecibos, clave, tipo().tabla_tesoreria);
}

void PestanaRecibos::abre_elegido()
{
    // An empty key needs no test here, as `abre` ignores it.
    abre(ventana_.fila_elegida(lista_));
}

void PestanaRecibos::imprime_elegido()
{
    if (ventana_.numero_filas(lista_) == 0)
        return;
    const QString tabla = tipo().tabla_tesoreria;
    QStringList entradas;
    try {
        // The formats are read before any question is put to the operator: a failure is reported,
        // and a table without formats ends the command silently.
        entradas = entradas_formatos(base_datos(), tabla);
    } catch (const ErrorTPV& e) {
        informa_error(e);
        return;
    }
    if (entradas.isEmpty())
        return;
    const QString titulo = ventana_.windowTitle();
    // A document still being added is turned away before the question about saving, with the text
    // the window supplied.
    if (ventana_.Anadiendo()) {
        informa(sinDocumento_(), titulo);
        return;
    }
    // A true result stops the printing. The chosen key is read only afterwards, so it belongs to
    // the list as it stands once the question is settled.
    if (ventana_.pregunta_guardar())
        return;
    const QString recibo = ventana_.fila_elegida(lista_);
    // The first entry serves twice: its code picks the format, and the whole entry is passed along
    // with it.
    ejecuta_comando([&] { imprime_documentos(&ventana_, tabla, codigo_de_lista(entradas.first()), entradas.first(), recibo); });
}

bool PestanaRecibos::tecla(QKeyEvent* e)
{
    // Shift is not tested, so Shift+F6 works like F6, while combinations with Ctrl or Alt are left
    // to the caller.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (e->key() == Qt::Key_F6) {
        abre_elegido();
        return true;
    }
    if (e->key() == Qt::Key_F8) {
        imprime_elegido();
        return true;
    }
    return false;
}

void PestanaRecibos::pregunta_eliminar()
{
    // The answer only says whether the receipts go too; the document goes either way.
    const TipoDocumento& t = tipo();
    // For a sales note the question reads "los cobros de la nota". Each call overwrites the
    // earlier answer, and anything other than yes leaves `eliminar_` false.
    eliminar_ = mensaje(QStringLiteral("¿Desea eliminar también los %1 de la %2?")
                            .arg(palabras_recibos(t).plural, t.serie_b ? QStringLiteral("nota") : QStringLiteral("factura")),
                        Icono::Pregunta, Botones::SiNo, ventana_.windowTitle()) == Respuesta::Si;
}

}  // namespace tpv

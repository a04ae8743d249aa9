/*
 * Defines the window for editing special offers, where an offer is priced by one of three kinds:
 * an amount, a discount or a pair of quantities. A description built once per window lists the
 * controls and hooks, and the base class FicheroMaestro is constructed from it. The chosen kind
 * has no stored field of its own here: loading infers it from which values are not zero, and
 * saving writes zeros for the kinds not ticked. Both directions, and the typing handlers, share
 * one table of kinds and field numbers, so they must stay in step.
 */
#include "masters/ofertas.h"

#include "masters/controles_ficha.h"
#include "masters/referencias_ficha.h"

#include "base/variables.h"
#include "rules/numeros/conversiones.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace tpv {

using namespace controles;

namespace {

// The option buttons of the three kinds, with the fields each kind stores.
struct Clase {
    const char* opcion;
    QList<int> campos;
};
// The order matters: muestra_oferta pairs entry k with its own flags for amount, discount and
// quantity. Each number must belong to a control of the description, since valores_registro
// dereferences that control unchecked.
const Clase clases[] = {{"optImporte", {2}}, {"optDto", {3}}, {"optCantidades", {4, 5}}};

// A box that does not exist counts as unticked.
bool marcada(const FicheroMaestro& v, const char* casilla)
{
    const QCheckBox* c = v.casilla(QString::fromLatin1(casilla));
    return c && c->isChecked();
}

// One kind at a time: ticking one option button unticks the other two.
ControlFicha opcion(const char* nombre, const char* etiqueta, Posicion pos)
{
    ControlFicha c = casilla(nombre, "", etiqueta, pos);
    c.opcion = true;
    // The handler keeps the bare pointer, so the name must outlive the window; the callers pass
    // string literals.
    c.al_cambiar = [nombre](FicheroMaestro& v) {
        // A change that leaves this button unticked stops here, so clearing the others does not
        // set off a further round. It also means that unticking a button selects no other.
        if (!marcada(v, nombre))
            return;
        for (const Clase& k : clases)
            if (qstrcmp(k.opcion, nombre) != 0)
                v.casilla(QString::fromLatin1(k.opcion))->setChecked(false);
    };
    return c;
}

// Days are numbered from 1, so "Miercoles" at index 2 gets "3". That leaves 0 free to mean no
// weekday, as muestra_oferta and valores_registro use it.
QList<EntradaLista> dias_semana()
{
    const char* dias[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
    QList<EntradaLista> r;
    for (int i = 0; i < 7; ++i)
        r << EntradaLista{QString::fromUtf8(dias[i]), QString::number(i + 1)};
    return r;
}

QStringList barra_ofertas()
{
    QStringList b = barra_completa();
    // No print and no duplicate command, nor their separators.
    for (const char* fuera : {"imprimir", "duplicar"}) {
        const qsizetype i = b.indexOf(QString::fromUtf8(fuera));
        // Removes the entry and the one before it: found at 4, entries 3 and 4 go. The position is
        // looked up again for each name because the first removal shifts the rest. Both names must
        // be present with an entry ahead of them.
        b.remove(i - 1, 2);
    }
    return b;
}

// The stored row as the window shows it: only the stored kind is selected, with its values;
// the fields of a kind, a period, a weekday or a message not stored are empty.
void muestra_oferta(FicheroMaestro& v)
{
    const OrigenFicha* o = v.Fichero();
    const double importe = o->valor(QStringLiteral("Importe")).toDouble();
    const double descuento = o->valor(QStringLiteral("Descuento")).toDouble();
    const double cantidad = o->valor(QStringLiteral("Cantidad 1")).toDouble();
    // The quantity kind is judged by "Cantidad 1" alone; when that is zero, field 5 is blanked
    // too, whatever "Cantidad 2" holds.
    const bool hay[] = {importe != 0, descuento != 0, cantidad != 0};
    for (int k = 0; k < 3; ++k) {
        v.casilla(QString::fromLatin1(clases[k].opcion))->setChecked(hay[k]);
        if (!hay[k])
            for (int i : clases[k].campos)
                v.pon_texto(i, QString());
    }
    // The amount is rewritten in the main currency's format. Without an amount, the label beside
    // it is cleared as well, so no converted figure from the previous offer remains.
    if (hay[0])
        v.pon_texto(2, formatea(o->valor(QStringLiteral("Importe")), int(vp().MonedaPrincipal)));
    else if (QLabel* e = v.etiEuro(2))
        e->clear();
    if (!o->valor(QStringLiteral("Validez")).toBool()) {
        v.pon_texto(6, QString());
        v.pon_texto(7, QString());
    }
    v.casilla(QStringLiteral("chkDiaSemana"))->setChecked(o->valor(QStringLiteral("Dia Semana")).toInt() != 0);
    if (!o->valor(QStringLiteral("Mensaje Oferta")).toBool())
        v.pon_texto(8, QString());
}

}  // namespace

DescripcionFicha descripcion_ofertas()
{
    DescripcionFicha d = descripcion("frmOfertas", TituloOfertas, QStringLiteral("oferta "), true);
    d.barra = barra_ofertas();
    // Articles name their offer; one whose offer is gone is priced without it.
    d.referencias = referencias_ficha({QStringLiteral("Oferta")}, texto_referencias(d.palabra(2), true));
    d.paginas = {QStringLiteral("Datos &Generales")};
    d.paginas_registro = 1;
    d.marcos = {{0, QString(), 0}, {0, QString(), 1}};
    d.tamano = QSize(640, 300);

    // The field numbers given here are the ones used by clases (2 to 5) and muestra_oferta (2 to
    // 8); renumbering a control means changing those too.
    ControlFicha codigo = campo(0, "Codigo", "Código:", ClaseCampo::Largo, 2, Posicion{});
    codigo.al_salir = AlSalir::Codigo;
    ControlFicha importe = campo(2, "Importe", "", ClaseCampo::Importe, 14, en(0, 0, 0, 1));
    importe.conversion = true;
    ControlFicha validez = casilla("chkValidez", "Validez", "Validez desde", en(0, 1, 0, 0));
    ControlFicha desde = campo(6, "Desde", "", ClaseCampo::Fecha, 10, en(0, 1, 0, 1));
    ControlFicha hasta = campo(7, "Hasta", "hasta", ClaseCampo::Fecha, 10, en(0, 1, 1, 1));
    desde.activo_con = hasta.activo_con = validez.casilla;
    ControlFicha diaSemana = casilla("chkDiaSemana", "", "Dia de la Semana:", en(0, 1, 2, 0));
    ControlFicha dias = lista("comDiaSemana", "Dia Semana", "", dias_semana(), 0, 0, en(0, 1, 2, 1));
    dias.activo_con = diaSemana.casilla;
    ControlFicha mensaje = casilla("chkMensaje", "Mensaje Oferta", "Mensaje de Oferta en Ventas", fila_entera(0, 1, 3));
    ControlFicha texto_mensaje = texto(8, "Texto Mensaje", "", 40, fila_entera(0, 1, 4));
    texto_mensaje.activo_con = mensaje.casilla;

    // The list takes copies, so settings such as activo_con and conversion have to be made before
    // this point to have effect.
    d.controles << codigo << texto(1, "Nombre", "Nombre:", 40, Posicion{-1, 0, 0, 1})
                << opcion("optImporte", "Importe:", en(0, 0, 0, 0)) << importe
                << opcion("optDto", "% Dto:", en(0, 0, 1, 0))
                << campo(3, "Descuento", "", ClaseCampo::Numero, 6, en(0, 0, 1, 1))
                << opcion("optCantidades", "Por cantidades:", en(0, 0, 2, 0))
                << campo(4, "Cantidad 1", "", ClaseCampo::Numero, 10, en(0, 0, 2, 1))
                << campo(5, "Cantidad 2", "x", ClaseCampo::Numero, 10, en(0, 0, 3, 1)) << validez << desde << hasta
                << diaSemana << dias << mensaje << texto_mensaje;

    // A new offer starts as an amount, so one kind is ticked before anything is typed.
    d.al_nuevo = [](FicheroMaestro& v) { v.casilla(QStringLiteral("optImporte"))->setChecked(true); };
    d.al_mostrar = muestra_oferta;
    return d;
}

frmOfertas::frmOfertas(QWidget* padre) : FicheroMaestro(descripcion_ofertas(), padre)
{
    // One page: no tab to choose.
    tabFichero()->tabBar()->hide();
    // The option buttons take only their captions' width: the kinds' fields and the amount in
    // the other currency beside it take the rest.
    if (QWidget* celda = bdCampo(2)->parentWidget())
        if (auto* rejilla = qobject_cast<QGridLayout*>(celda->parentWidget()->layout()))
            rejilla->setColumnStretch(1, 0);
    // Typing a value into a kind's field chooses that kind.
    for (const Clase& k : clases)
        for (int i : k.campos)
            if (auto* l = qobject_cast<QLineEdit*>(bdCampo(i))) {
                const QString opcion = QString::fromLatin1(k.opcion);
                // textEdited comes from the user's editing and not from setText, so filling a
                // field by program does not choose a kind here. Emptying a field leaves the choice
                // as it was.
                connect(l, &QLineEdit::textEdited, this, [this, opcion](const QString& t) {
                    if (!t.isEmpty())
                        casilla(opcion)->setChecked(true);
                });
            }
}

// Starts from the base class's values and overwrites those whose option is unticked, because
// unticking does not itself clear the text. With an amount of 5 left in its field and "optDto"
// ticked with 10, "Importe" is stored as 0 and "Descuento" keeps its 10, so the next load ticks
// only the discount.
QVariantMap frmOfertas::valores_registro() const
{
    QVariantMap m = FicheroMaestro::valores_registro();
    for (const Clase& k : clases)
        if (!marcada(*this, k.opcion))
            for (int i : k.campos)
                m.insert(descripcion().control(i)->campo, 0.0);
    // A null that still carries the date type, so an offer without a validity period stores no
    // date rather than an invented one.
    const QVariant sinFecha(QMetaType::fromType<QDate>());
    if (!marcada(*this, "chkValidez")) {
        m.insert(QStringLiteral("Desde"), sinFecha);
        m.insert(QStringLiteral("Hasta"), sinFecha);
    }
    // Zero is what muestra_oferta reads back as no weekday, whatever day the list still shows.
    if (!marcada(*this, "chkDiaSemana"))
        m.insert(QStringLiteral("Dia Semana"), 0);
    if (!marcada(*this, "chkMensaje"))
        m.insert(QStringLiteral("Texto Mensaje"), QString());
    return m;
}

}  // namespace tpv

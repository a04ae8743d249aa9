/*
 * Shows the pages of the telephone book in one grid per tab and keeps beside each grid, in
 * `mostradas_`, the page as last read or saved. That copy tells whether the tab has changes and
 * goes along with each save, so that a save made meanwhile by another window can be noticed. The
 * base class calls `muestra_datos` on loading and `cambiado` and `guarda` on closing; a change of
 * tab goes through `elige_pestana`, which saves first. Unsaved input therefore belongs to the tab
 * in `actual_`.
 */
#include "utilities/telefonos.h"

#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "shell/buscar.h"
#include "utilities/rejilla_notas.h"

#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tpv {

namespace {

// The position in this list is the page number used to read and save, so changing the order would
// put stored entries under other letters.
const std::array<const char*, PestanasTelefonos> Pestanas{"&A-B", "&C-D", "&E-F", "&G-H", "&I-J", "&K-L",
                                                          "&M-N-Ñ", "&O-P-Q", "&R-S", "&T-U", "&V-W-X", "&Y-Z"};

}  // namespace

frmTelefonos::frmTelefonos(QWidget* padre) : VentanaMesa(true, padre)
{
    setObjectName(QStringLiteral("frmTelefonos"));
    setWindowTitle(TituloTelefonos);

    // The hints count the buttons from 1 with the separators included: "buscar" is 2, "ayuda" 4
    // and "salir" 5.
    construye_barra({QString(), QStringLiteral("buscar"), QString(), QStringLiteral("ayuda"), QStringLiteral("salir")},
                    [](int posicion) -> QString {
                        switch (posicion) {
                        case 2: return QStringLiteral("Buscar.");
                        case 4: return QStringLiteral("Ayuda.");
                        case 5: return QStringLiteral("Cierra esta ventana y vuelve al menu principal.");
                        default: return {};
                        }
                    });

    pestanas_ = new QTabWidget(this);
    pestanas_->setObjectName(QStringLiteral("tabFichero"));
    pestanas_->setUsesScrollButtons(false);
    pestanas_->setDocumentMode(false);
    for (int i = 0; i < PestanasTelefonos; ++i) {
        auto* r = new RejillaNotas({{QStringLiteral("Nombre"), 3500, Qt::AlignLeft | Qt::AlignVCenter, 40},
                                    {QStringLiteral("Teléfono"), 1200, Qt::AlignLeft | Qt::AlignVCenter, 10},
                                    {QStringLiteral("E-Mail"), 3000, Qt::AlignLeft | Qt::AlignVCenter, 40}},
                                   LineasTelefonos, pestanas_);
        r->setObjectName(QStringLiteral("gridTelefonos%1").arg(i));
        r->setMinimumSize(560, 238);
        // With a current cell from the start, typing can open the edit box without a click first.
        r->setCurrentCell(0, 0);
        rejillas_[std::size_t(i)] = r;
        pestanas_->addTab(r, QString::fromUtf8(Pestanas[std::size_t(i)]));
    }

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(toolFichero());
    todo->addWidget(pestanas_);
    todo->setSizeConstraint(QLayout::SetFixedSize);

    // Connected after the tabs are added, since adding the first one already emits
    // `currentChanged`.
    connect(pestanas_, &QTabWidget::currentChanged, this, [this](int i) { elige_pestana(i); });
    // Comes last because it reaches only widgets that exist by now, the grids' edit boxes among
    // them. Qt calls the filter installed last first, so `tecla` sees a key before the grid's own
    // filter does.
    filtra_hijos();
}

void frmTelefonos::muestra_datos()
{
    for (int i = 0; i < PestanasTelefonos; ++i) {
        // Emptied first, as `muestra_personales` writes only the lines that the file has.
        rejillas_[std::size_t(i)]->vacia();
        muestra_personales(i);
    }
}

void frmTelefonos::muestra_personales(int pestana)
{
    RejillaNotas* r = rejillas_[std::size_t(pestana)];
    // An open edit is dropped here; otherwise moving to the first cell below could write it over
    // the text just read.
    r->cancela();
    PaginaTelefonos& mostrada = mostradas_[std::size_t(pestana)];
    mostrada = fichero()->lee_pagina(pestana);
    for (const EntradaTelefono& e : mostrada) {
        if (e.linea < 1 || e.linea > LineasTelefonos)
            continue;
        r->pon_texto(e.linea - 1, 0, e.nombre);
        r->pon_texto(e.linea - 1, 1, e.telefono);
        r->pon_texto(e.linea - 1, 2, e.correo);
    }
    r->setCurrentCell(0, 0);
}

PaginaTelefonos frmTelefonos::entradas(int pestana) const
{
    const RejillaNotas* r = rejillas_[std::size_t(pestana)];
    PaginaTelefonos p;
    for (int f = 0; f < LineasTelefonos; ++f)
        p.push_back({f + 1, r->texto(f, 0), r->texto(f, 1), r->texto(f, 2)});
    return p;
}

bool frmTelefonos::cambiado() const
{
    // An open box counts as a change whatever it holds, because its text is not in the cells yet;
    // `guarda` settles it.
    return rejillas_[std::size_t(actual_)]->editando() ||
           entradas_a_guardar(entradas(actual_)) != mostradas_[std::size_t(actual_)];
}

FinGuardado frmTelefonos::guarda()
{
    const int p = actual_;
    // Must come before `entradas`, which reads the cells and not the box.
    rejillas_[std::size_t(p)]->confirma();
    const PaginaTelefonos nuevas = entradas(p);
    const FinGuardado r = guarda_con(
        [&] { return fichero()->guarda_pagina(p, mostradas_[std::size_t(p)], nuevas); },
        QStringLiteral("Esta página de teléfonos ha sido modificada en otra ventana desde que se mostró."),
        [this, p] {
            // The grid is emptied before reading so that unsaved lines without a stored entry do
            // not stay among the stored ones.
            rejillas_[std::size_t(p)]->vacia();
            muestra_personales(p);
        });
    // Only a save that worked makes the new lines the basis for the next comparison. After a
    // refusal the old basis stays, unless the operator chose to read the page again.
    if (r == FinGuardado::Guardado)
        mostradas_[std::size_t(p)] = entradas_a_guardar(nuevas);
    return r;
}

bool frmTelefonos::elige_pestana(int pestana)
{
    if (pestana < 0 || pestana >= PestanasTelefonos)
        return false;
    // Nothing to save when the tab is the current one or the window is not loaded; only the number
    // is noted.
    if (pestana == actual_ || !Cargado()) {
        actual_ = pestana;
        return true;
    }
    if (guarda() != FinGuardado::Guardado) {
        // When the operator clicked a tab, the widget has already moved to it, so it is put back,
        // with its signals blocked to keep this method from being entered again.
        const QSignalBlocker b(pestanas_);
        pestanas_->setCurrentIndex(actual_);
        return false;
    }
    actual_ = pestana;
    {
        // Needed when the call comes from `busca_registro`, where the widget still shows the old
        // tab; after a click it changes nothing.
        const QSignalBlocker b(pestanas_);
        pestanas_->setCurrentIndex(pestana);
    }
    RejillaNotas* r = rejillas_[std::size_t(pestana)];
    r->setCurrentCell(0, 0);
    r->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmTelefonos::busca_registro()
{
    frmBuscar b(this);
    b.tabla = TablaTelefonos;
    b.Campo1 = QStringLiteral("Nombre");
    b.Campo2 = QStringLiteral("Telefono");
    b.CampoBusqueda = QStringLiteral("Nombre");
    b.Actualiza = false;
    dialogos().ejecuta(b);
    if (!b.Eleccion)
        return;
    const int pestana = a_entero(b.Resultado2);
    // A number outside the tabs is ignored. If the tab being left cannot be saved, `elige_pestana`
    // keeps it in view.
    if (pestana >= 0 && pestana < PestanasTelefonos)
        elige_pestana(pestana);
}

void frmTelefonos::boton(const QString& clave)
{
    if (clave == QLatin1String("buscar"))
        busca_registro();
    else
        VentanaMesa::boton(clave);
}

bool frmTelefonos::es_fondo(const QWidget* w) const
{
    // The tab strip too.
    return VentanaMesa::es_fondo(w) || w == pestanas_ || w == pestanas_->tabBar();
}

bool frmTelefonos::tecla(QKeyEvent* e)
{
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_B && m == Qt::ControlModifier) {
        busca_registro();
        return true;
    }
    if (e->key() == Qt::Key_F5 && m == Qt::NoModifier) {
        // Reading again through `muestra_personales` also drops an open edit, and the comparison
        // basis becomes what was just read.
        ejecuta_comando([this] { muestra_personales(actual_); });
        return true;
    }
    return VentanaMesa::tecla(e);
}

}  // namespace tpv

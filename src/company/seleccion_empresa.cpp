/*
 * Lists the company files of the data folder in a modal dialog and opens or deletes the selected
 * one, depending on modelo_. A run goes through carga, activa and then the dialog service; acepta
 * branches to selecciona_empresa, which ends the dialog on success, or to elimina_fila, which
 * keeps it open with a fresh list. showEvent does the load and the activation itself when cargado_
 * and activado_ say they are pending, and done clears both flags for the next showing. The list
 * model holds the rows, with the real file name as hidden data beside the upper-cased text.
 */
#include "company/seleccion_empresa.h"

#include "platform/ventana_raiz.h"
#include "companyfile/apertura.h"
#include "companyfile/avisos_dia.h"
#include "companyfile/bloqueo.h"
#include "companyfile/eliminacion.h"
#include "companyfile/empresas.h"
#include "companyfile/espera.h"
#include "data/conexion.h"
#include "base/ajustes.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"
#include "shell/auxiliares.h"
#include "shell/formularios.h"
#include "shell/ventana_principal.h"
#include "company/acceso_empresa.h"
#include "company/reparar_bd.h"
#include "companyfile/reparacion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace tpv {

namespace {

const QString TituloSeleccion = QStringLiteral("Selección de Empresa");
const QString TituloEliminar = QStringLiteral("Eliminar Empresa");

// Lets pending repaints and timers run between two steps. User input stays in the queue, so a
// click or key cannot start a second command in the middle of the current one.
void deja_pasar_eventos()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Override cursors form a stack, so one restore would uncover the cursor below it. The loop
// empties the stack, however many wait cursors the callers have pushed.
void cursor_normal()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// One row while the list is being sorted. fichero keeps the letter case siguiente_empresa
// returned; the upper-cased form is made later, for display.
struct FilaEmpresa {
    QString codigo, nombre, anyo, fichero;
};

// The same file as the open company's (letter case aside, or the same file by another name).
bool es_empresa_activa(const QString& fichero)
{
    const QString activa = vp().FicheroEmpresa;
    if (activa.isEmpty())
        return false;
    if (fichero.compare(activa, Qt::CaseInsensitive) == 0)
        return true;
    // canonicalFilePath resolves links and gives an empty string for a file that does not exist.
    // Without the test for empty, two missing files would count as the same one.
    const QString a = QFileInfo(ruta_datos(fichero)).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(ruta_datos(activa)).canonicalFilePath();
}

}  // namespace

frmSeleccionEmpresa::frmSeleccionEmpresa(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSeleccionEmpresa"));
    setWindowTitle(TituloSeleccion);
    setModal(true);
    // With tracking on, here and on both buttons, moves arrive with no mouse button pressed; the
    // panel hints depend on that.
    setMouseTracking(true);

    lista_ = new QStandardItemModel(0, 4, this);
    lvEmpresas = new QTreeView(this);
    lvEmpresas->setObjectName(QStringLiteral("lvEmpresas"));
    lvEmpresas->setModel(lista_);
    lvEmpresas->setRootIsDecorated(false);
    lvEmpresas->setUniformRowHeights(true);
    lvEmpresas->setItemsExpandable(false);
    lvEmpresas->setSelectionMode(QAbstractItemView::SingleSelection);
    lvEmpresas->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvEmpresas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvEmpresas->setSortingEnabled(false);
    lvEmpresas->setAllColumnsShowFocus(true);
    lvEmpresas->setMinimumSize(371, 127);

    etiSinEmpresas = new QLabel(AyudaSinEmpresas, this);
    etiSinEmpresas->setObjectName(QStringLiteral("etiSinEmpresas"));
    etiSinEmpresas->setWordWrap(true);
    etiSinEmpresas->hide();

    btnAceptar = new QPushButton(QStringLiteral("&Seleccionar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setDefault(true);
    btnAceptar->setFixedSize(73, 22);
    btnAceptar->setMouseTracking(true);
    btnAceptar->installEventFilter(this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    // Without auto-default, btnCancelar does not take over as the default button when it gets the
    // focus; btnAceptar keeps that role.
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    btnCancelar->setFixedSize(73, 22);
    btnCancelar->setMouseTracking(true);
    btnCancelar->installEventFilter(this);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addSpacing(20);
    botones->addWidget(btnCancelar);
    botones->addStretch();
    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(15, 13, 15, 8);
    caja->addWidget(lvEmpresas);
    caja->addWidget(etiSinEmpresas);
    caja->addLayout(botones);
    // The dialog follows its size hint, so it grows and shrinks by itself when etiSinEmpresas is
    // shown or hidden.
    caja->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnAceptar, &QPushButton::clicked, this, &frmSeleccionEmpresa::acepta);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The handler passes no row on: acepta works on the selection, which the first click of the
    // double click has already set.
    connect(lvEmpresas, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            acepta();
    });
}

QString frmSeleccionEmpresa::pista_aceptar() const
{
    return modo_eliminar() ? QStringLiteral("Elimina la empresa resaltada de la lista.")
                           : QStringLiteral("Seleciona los datos de la empresa resaltada de la lista.");
}

QString frmSeleccionEmpresa::pista_cancelar() const
{
    return modo_eliminar() ? QStringLiteral("Abandona esta ventana.")
                           : QStringLiteral("Finaliza este cuadro de diálogo sin seleccionar ninguna empresa.");
}

// Can run many times on one instance. Both branches set the title and both button texts, because
// nothing may be assumed about the mode of the previous load. Changing modelo_ afterwards does not
// refresh the texts, so it has to be set first.
void frmSeleccionEmpresa::carga()
{
    if (modo_eliminar()) {
        setWindowTitle(TituloEliminar);
        btnAceptar->setText(QStringLiteral("&Eliminar"));
        btnCancelar->setText(QStringLiteral("&Salir"));
    } else {
        setWindowTitle(TituloSeleccion);
        btnAceptar->setText(QStringLiteral("&Seleccionar"));
        btnCancelar->setText(QStringLiteral("&Cancelar"));
    }
    // What killed operations of earlier runs left in the data folder goes first.
    if (limpia_restos(carpeta_datos()).contains(FicheroReparacion, Qt::CaseInsensitive))
        informa(MensajeRestoReparacionCarpeta, TituloAplicacion);
    llena_lista();
    cargado_ = true;
    // The rows are new, so any earlier activation no longer counts; if the caller does not run
    // activa, showEvent will.
    activado_ = false;
    vp().PedirEmpresa = false;
    cursor_normal();
}

// Rebuilds the list from the data folder and drops the selection. Both carga and elimina_fila use
// it, and each selects a row afterwards, directly or through activa.
void frmSeleccionEmpresa::llena_lista()
{
    // clear also removes the header captions and the columns, which is why both are set again on
    // each fill, before the widths are worked out from the captions.
    lista_->clear();
    lista_->setColumnCount(4);
    lista_->setHorizontalHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Año"),
                                       QStringLiteral("Fichero")});
    lvEmpresas->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The usual widths, or the caption's own at a font that needs more: "Año" is never cut.
    const int anchos[] = {46, 226, 36, 53};  // pixels
    // For example, if the caption "Año" needs 40 pixels at the current font, its column gets 40
    // instead of 36; if it needs 30, it stays at 36.
    for (int i = 0; i < 4; ++i)
        lvEmpresas->setColumnWidth(i, std::max(anchos[i], ancho_cabecera(i)));

    // The list reads every company file on connections of its own: the shared connection is
    // closed, and the next window to load opens it on the company open by then.
    cierra_base_datos();

    std::vector<FilaEmpresa> filas;
    // The index goes back to 0 before the walk starts, and the walk ends at the first empty name.
    // Rows are collected in a vector first because the order of the files need not be that of the
    // codes.
    vp().IndiceEmpresas = 0;
    for (QString f = siguiente_empresa(); !f.isEmpty(); f = siguiente_empresa()) {
        const IdentificacionEmpresa id = lee_identificacion(f);
        const QString etiqueta = f.toUpper();
        filas.push_back({texto_identificacion(id, etiqueta, 1), texto_identificacion(id, etiqueta, 2),
                         texto_identificacion(id, etiqueta, 3), f});
    }
    // Rows in ascending text order of the code ("10" before "2").
    std::stable_sort(filas.begin(), filas.end(),
                     [](const FilaEmpresa& a, const FilaEmpresa& b) { return a.codigo < b.codigo; });
    // The sort above is stable, so companies with the same code keep the order in which they were
    // found.
    for (const FilaEmpresa& f : filas) {
        QList<QStandardItem*> celdas;
        for (const QString& t : {f.codigo, f.nombre, f.anyo, f.fichero.toUpper()}) {
            auto* item = new QStandardItem(t);
            item->setEditable(false);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            celdas << item;
        }
        // Opening and deleting use this name, not the visible text: on a file system that tells
        // letter cases apart, the upper-cased name could miss the file.
        celdas[ColFichero]->setData(f.fichero, Qt::UserRole);
        lista_->appendRow(celdas);
    }
    // The short columns also fit what they hold ("2026", "10.MDB"); a long name may still be cut.
    for (int i : {0, 2, 3}) {
        // resizeColumnToContents can also make a column narrower, so the width set above is kept
        // as a minimum. With 36 set, contents of 30 end at 36 and contents of 44 end at 44.
        const int usual = lvEmpresas->columnWidth(i);
        lvEmpresas->resizeColumnToContents(i);
        if (lvEmpresas->columnWidth(i) < usual)
            lvEmpresas->setColumnWidth(i, usual);
    }
    etiSinEmpresas->setVisible(filas.empty() && !modo_eliminar());
}

// With a caption 30 pixels wide and a header margin of 4, the result is 30 + 12 + 2 = 44. The
// caption is read from the model, so the header labels must be set before this is called.
int frmSeleccionEmpresa::ancho_cabecera(int columna) const
{
    QHeaderView* cabecera = lvEmpresas->header();
    const int margen = cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
    const QString texto = lista_->headerData(columna, Qt::Horizontal).toString();
    // Both margins, and one more for the frame between sections.
    return cabecera->fontMetrics().horizontalAdvance(texto) + 3 * margen + 2;
}

void frmSeleccionEmpresa::activa()
{
    try {
        // With five rows, select mode starts on row 4 and delete mode on row 0. An empty list is
        // left without a selection, which acepta then reports.
        if (filas() > 0)
            selecciona(modelo_ == 0 ? filas() - 1 : 0);
        lvEmpresas->viewport()->update();
        lvEmpresas->setFocus();
        activado_ = true;
        deja_pasar_eventos();
    } catch (const std::exception& e) {
        informa_error(e);
    }
}

int frmSeleccionEmpresa::filas() const
{
    return lista_->rowCount();
}

// A position outside the list gives an empty string, since the model returns no item there;
// fichero does the same.
QString frmSeleccionEmpresa::celda(int fila, int columna) const
{
    const QStandardItem* item = lista_->item(fila, columna);
    return item ? item->text() : QString();
}

QString frmSeleccionEmpresa::fichero(int fila) const
{
    const QStandardItem* item = lista_->item(fila, ColFichero);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// selectedRows lists a row when all its columns are selected, and the view allows one row at a
// time, so the first entry is the whole answer.
int frmSeleccionEmpresa::fila_seleccionada() const
{
    const QModelIndexList sel = lvEmpresas->selectionModel()->selectedRows();
    return sel.isEmpty() ? -1 : sel.first().row();
}

// A row out of range, such as -1, clears the selection instead of failing. The Rows flag matters:
// with a single cell selected, fila_seleccionada would answer -1.
void frmSeleccionEmpresa::selecciona(int fila)
{
    if (fila < 0 || fila >= filas()) {
        lvEmpresas->clearSelection();
        return;
    }
    const QModelIndex i = lista_->index(fila, 0);
    lvEmpresas->setCurrentIndex(i);
    lvEmpresas->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvEmpresas->scrollTo(i);
}

void frmSeleccionEmpresa::acepta()
{
    const int fila = fila_seleccionada();
    if (filas() == 0 || fila < 0) {
        // Also with rows but none selected (a click on an empty part of the list). With no
        // company at all, selecting cannot help: the text says where a company is created.
        QString texto = QStringLiteral("Debe seleccionar alguna empresa.");
        if (filas() == 0 && !modo_eliminar())
            texto += QLatin1Char('\n') + AyudaSinEmpresas;
        mensaje(texto, Icono::Critico, Botones::Aceptar, windowTitle());
        return;
    }
    if (modo_eliminar())
        elimina_fila(fila);
    else
        selecciona_empresa(fila);
}

void frmSeleccionEmpresa::selecciona_empresa(int fila)
{
    // A refusal has been told (a wrong password, or what is wrong with the file): the dialog stays.
    if (!abre_empresa_elegida(fichero(fila), windowTitle()))
        return;
    // Gives the windows a chance to repaint after the opening, before the day notices come up.
    // Each notice has its own setting, and the dialog is accepted after both.
    deja_pasar_eventos();
    if (ajuste_si(ajuste::MostrarAgendaInicio)) {
        chequea_agenda_dia();
        deja_pasar_eventos();
    }
    if (ajuste_si(ajuste::MostrarRecibosPagosInicio)) {
        chequea_recibospagos_dia();
        deja_pasar_eventos();
    }
    accept();
}

// Refuses the open company, asks, deletes and reloads. The file and the caption are copied out of
// the list at the start, because the final message still needs the caption and the reload follows
// it.
void frmSeleccionEmpresa::elimina_fila(int fila)
{
    const QString f = fichero(fila);
    const QString empresa = celda(fila, ColCodigo) + QStringLiteral(" - ") + celda(fila, ColNombre);
    if (es_empresa_activa(f)) {
        mensaje(QStringLiteral("Imposible eliminar la empresa activa."), Icono::Informacion, Botones::Aceptar,
                windowTitle());
        return;
    }
    if (mensaje(QStringLiteral("¿Está seguro de que quiere eliminar la empresa ") + empresa + QStringLiteral("?") +
                    QLatin1Char('\n') + QStringLiteral("Se borrará el fichero ") + f.toUpper() + QStringLiteral("."),
                Icono::Pregunta, Botones::SiNo, windowTitle()) != Respuesta::Si)
        return;
    // Two failures are told apart: an error inside the command has already been shown by
    // ejecuta_comando, while borra_empresa returning false is silent and gets its own message
    // below.
    bool borrada = false;
    // Open in another instance: the common error box with the file-in-use error, nothing deleted.
    if (!ejecuta_comando([&] { borrada = borra_empresa(f); }))
        return;
    if (!borrada) {
        mensaje(QStringLiteral("No se ha podido eliminar el fichero ") + f.toUpper() + QStringLiteral("."),
                Icono::Exclamacion, Botones::Aceptar, windowTitle());
        return;
    }
    mensaje(QStringLiteral("Empresa ") + empresa + QStringLiteral(" eliminada correctamente."), Icono::Informacion,
            Botones::Aceptar, windowTitle());
    // The row numbers from before the deletion are void after this reload. The first row is
    // selected so that another company can be deleted straight away.
    llena_lista();
    if (filas() > 0)
        selecciona(0);
    lvEmpresas->viewport()->update();
    deja_pasar_eventos();
}

void frmSeleccionEmpresa::chequea_agenda_dia()
{
    // The tpv:: prefix is needed: without it the name would resolve to this same method, which
    // would call itself without end. The next method needs it for the same reason.
    tpv::chequea_agenda_dia();
}

void frmSeleccionEmpresa::chequea_recibospagos_dia()
{
    tpv::chequea_recibospagos_dia();
}

// A caller that has already run carga and activa finds both flags set, and nothing is done twice.
// Centring comes after the load, when the list has its final widths and the help text is shown or
// hidden.
void frmSeleccionEmpresa::showEvent(QShowEvent* e)
{
    if (!cargado_)
        carga();
    QDialog::showEvent(e);
    centra_formulario(this);
    if (!activado_)
        activa();
}

// accept and reject both end here, so the shared instance loads again at its next showing however
// it was closed.
void frmSeleccionEmpresa::done(int r)
{
    cargado_ = false;
    activado_ = false;
    QDialog::done(r);
}

// Empties the hint panel when the pointer is on the bare surface of the dialog, where childAt
// finds no widget. Over a button the hint written by eventFilter stays.
void frmSeleccionEmpresa::mouseMoveEvent(QMouseEvent* e)
{
    // Moves over a button reach the dialog too, once the button has let them pass.
    if (!childAt(e->position().toPoint()))
        limpia_mensaje();
    QDialog::mouseMoveEvent(e);
}

// Writes the hint of the button under the pointer and passes the event on, so the buttons keep
// their normal behaviour.
bool frmSeleccionEmpresa::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseMove) {
        if (objeto == btnAceptar)
            escribe_panel(1, pista_aceptar());
        else if (objeto == btnCancelar)
            escribe_panel(1, pista_cancelar());
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---- the commands ------------------------------------------------------------------------

frmSeleccionEmpresa* seleccion_empresa()
{
    // QPointer turns null when the parent window destroys its child dialog. The next call then
    // creates a new one instead of using a dangling pointer.
    static QPointer<frmSeleccionEmpresa> compartida;
    if (!compartida)
        compartida = new frmSeleccionEmpresa(ventana_raiz());
    return compartida;
}

void muestra_seleccion_empresa()
{
    frmSeleccionEmpresa* d = seleccion_empresa();
    // Loaded on each call, so files added or removed since the last showing are reflected. carga
    // has to come before activa, which picks among the loaded rows.
    d->carga();
    d->activa();
    dialogos().ejecuta(*d);
}

void elimina_empresa()
{
    // The count includes the main window: 1 means it stands alone and the command goes on, 2 or
    // more refuses. With no main window at all there is nothing to check.
    if (frmTPV* principal = ventana_principal(); principal && principal->ventanas_cargadas() > 1) {
        informa(QStringLiteral("Debe salir primero de todas las ventanas abiertas."));
        return;
    }
    // There is no matching restore here: cursor_normal, at the end of carga, takes this cursor off
    // before the dialog is shown.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    frmSeleccionEmpresa d(ventana_raiz());
    d.setModelo(1);
    d.carga();
    d.activa();
    dialogos().ejecuta(d);
}

void conecta_seleccion_empresa(frmTPV* principal)
{
    principal->comandos().conecta(ComandoSeleccionEmpresa, [](frmTPV&) { muestra_seleccion_empresa(); });
    principal->comandos().conecta(ComandoEliminaEmpresa, [](frmTPV&) { elimina_empresa(); });
    // The engine's long work (a new company's import) shows the shell's wait window.
    registra_espera(muestra_mensaje, oculta_mensaje);
}

}  // namespace tpv

/*
 * Builds a tab that shows a statistics listing under a toolbar, an optional date range and a check
 * box for taking in other companies, with a notice line below. Buttons and function keys meet in
 * pulsa, which lets one action run at a time and shows the errors it catches. The long
 * calculations go through ejecuta: a worker thread with its own connection walks the companies
 * while the calling thread runs a progress dialog and can ask it to stop. What was cancelled,
 * failed or left out ends in the notice, which imprime_lista also puts on the printout. A change
 * to the filter by the operator goes through limpia, so that old figures do not stay beside new
 * conditions.
 */
#include "stats/marco_estadisticas.h"

#include "base/error.h"
#include "base/variables.h"
#include "companyfile/empresas.h"
#include "data/conexion.h"
#include "output/lista_impresa.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "rules/informes/estadisticas.h"
#include "shell/contrasenas.h"
#include "shell/formularios.h"
#include "shell/ventana_principal.h"
#include "shell/vista_listado.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <atomic>
#include <exception>
#include <memory>

namespace tpv {

namespace {

// Rethrows the stored exception to get its type back; p must hold one, since rethrowing a null
// pointer is undefined. The program's own error is caught first, for its description, and the
// general handler reads what() as UTF-8.
QString texto_fallo(const std::exception_ptr& p)
{
    try {
        std::rethrow_exception(p);
    } catch (const ErrorTPV& e) {
        return e.descripcion();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

}  // namespace

// The first text of each entry is the key that pulsa compares and tecla sends, so a change to one
// here must be made there too.
QList<BotonMarco> botones_estadisticas()
{
    return {{QStringLiteral("actualizar"), QStringLiteral("Actualizar (F5)"), QStringLiteral("view-refresh"), QStringLiteral("F5")},
            {QStringLiteral("imprimir"), QStringLiteral("Imprimir (F8)"), QStringLiteral("document-print"), QStringLiteral("F8")},
            {QStringLiteral("imprimir seleccion"), QStringLiteral("Imprimir Selección  (F9)"),
             QStringLiteral("document-print-preview"), QStringLiteral("F9")}};
}

MarcoEstadisticas::MarcoEstadisticas(FicheroMaestro& ventana, bool con_fechas, int indice,
                                     const QList<BotonMarco>& botones, QWidget* padre)
    : QWidget(padre), ventana_(ventana), conFechas_(con_fechas)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    barra_ = new QToolBar(this);
    barra_->setIconSize(QSize(20, 20));
    for (const BotonMarco& b : botones) {
        QAction* a = barra_->addAction(icono_tema(b.icono, b.letras), b.consejo);
        a->setObjectName(b.clave);
        a->setToolTip(b.consejo);
        // The slot keeps its own copy of the key, because b refers to an element of the caller's
        // list, which may be gone when the button is pressed.
        const QString clave = b.clave;
        connect(a, &QAction::triggered, this, [this, clave] { pulsa(clave); });
    }
    v->addWidget(barra_);

    auto* filtros = filtros_ = new QHBoxLayout;
    if (con_fechas) {
        chkFecha_ = new QCheckBox(this);
        // The object names depend on indice: 2 gives chkFecha0 with texFecha0 and texFecha1, and
        // any other value gives chkFecha1 with texFecha2 and texFecha3.
        chkFecha_->setObjectName(QStringLiteral("chkFecha%1").arg(indice == 2 ? 0 : 1));
        etiDesde_ = new QLabel(QStringLiteral("Desde"), this);
        etiHasta_ = new QLabel(QStringLiteral("Hasta"), this);
        texDesde_ = new QLineEdit(this);
        texHasta_ = new QLineEdit(this);
        const int primero = indice == 2 ? 0 : 2;
        texDesde_->setObjectName(QStringLiteral("texFecha%1").arg(primero));
        texHasta_->setObjectName(QStringLiteral("texFecha%1").arg(primero + 1));
        for (QLineEdit* t : {texDesde_, texHasta_}) {
            t->setMaxLength(10);
            t->setFixedWidth(90);
            t->installEventFilter(this);
            connect(t, &QLineEdit::textChanged, this, [this] { limpia(); });
        }
        filtros->addWidget(chkFecha_);
        filtros->addWidget(etiDesde_);
        filtros->addWidget(texDesde_);
        filtros->addWidget(etiHasta_);
        filtros->addWidget(texHasta_);
        connect(chkFecha_, &QCheckBox::clicked, this, [this] {
            // limpia comes first because it enables the date boxes through sigue_fecha, and a
            // disabled box cannot take the focus.
            limpia();
            if (chkFecha_->isChecked())
                texDesde_->setFocus(Qt::OtherFocusReason);
        });
    }
    chkIncluir_ = new QCheckBox(QStringLiteral("Incluir &otras empresas."), this);
    chkIncluir_->setObjectName(QStringLiteral("chkIncluir%1").arg(indice));
    connect(chkIncluir_, &QCheckBox::clicked, this, [this] { limpia(); });
    filtros->addSpacing(12);
    filtros->addWidget(chkIncluir_);
    filtros->addStretch(1);
    v->addLayout(filtros);

    cuerpo_ = new QVBoxLayout;
    lista_ = new VistaListado(this);
    cuerpo_->addWidget(lista_, 1);
    v->addLayout(cuerpo_, 1);
    aviso_ = new QLabel(this);
    aviso_->setObjectName(QStringLiteral("etiAviso%1").arg(indice));
    aviso_->setWordWrap(true);
    aviso_->hide();
    v->addWidget(aviso_);
    // The check box starts unticked, so this leaves the date boxes disabled from the beginning.
    sigue_fecha();
}

MarcoEstadisticas::~MarcoEstadisticas() = default;

void MarcoEstadisticas::sigue_fecha()
{
    // Without dates the constructor makes none of these widgets, so their pointers must not be
    // used.
    if (!conFechas_)
        return;
    const bool si = chkFecha_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(etiDesde_), static_cast<QWidget*>(etiHasta_),
                       static_cast<QWidget*>(texDesde_), static_cast<QWidget*>(texHasta_)})
        w->setEnabled(si);
}

void MarcoEstadisticas::limpia()
{
    vacia();
    aviso_->clear();
    aviso_->hide();
    sigue_fecha();
}

void MarcoEstadisticas::habilita(bool si)
{
    barra_->setEnabled(si);
    lista_->setEnabled(si);
}

// Returns true when the key was one of the three common ones, even if pulsa ignored it for being
// busy; for the rest tecla_propia decides.
bool MarcoEstadisticas::tecla(int tecla)
{
    switch (tecla) {
    case Qt::Key_F5: pulsa(QStringLiteral("actualizar")); return true;
    case Qt::Key_F8: pulsa(QStringLiteral("imprimir")); return true;
    case Qt::Key_F9: pulsa(QStringLiteral("imprimir seleccion")); return true;
    default: return tecla_propia(tecla);
    }
}

void MarcoEstadisticas::pulsa(const QString& clave)
{
    // A key pressed again while a fill or a printout runs starts nothing.
    if (ocupado_)
        return;
    // ejecuta runs an event loop inside this call, so another press can arrive before it returns;
    // the flag turns it away. Errors are caught below, and so the flag is cleared after them as
    // well.
    ocupado_ = true;
    try {
        if (clave == QLatin1String("actualizar"))
            rellena();
        else if (clave == QLatin1String("imprimir"))
            imprime(false);
        else if (clave == QLatin1String("imprimir seleccion"))
            imprime(true);
        else
            boton_propio(clave);
    } catch (const std::exception& e) {
        informa_error(e);
    }
    ocupado_ = false;
}

bool MarcoEstadisticas::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    // The test for a null caja matters: without dates both members point to no box, and an object
    // that is not a line edit must not match them.
    if (caja && (caja == texDesde_ || caja == texHasta_)) {
        if (evento->type() == QEvent::FocusIn) {
            // The selection waits for the next turn of the event loop, because the mouse press
            // that gave the focus would otherwise place the cursor and undo it. With caja as
            // context, the call is dropped if the box is destroyed first.
            QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
        } else if (evento->type() == QEvent::FocusOut) {
            // Only a real move checks the date: not a popup, nor the window losing the focus.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(evento)->reason();
            if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason)
                valida_fecha(caja);
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

QString MarcoEstadisticas::codigo() const
{
    return ventana_.texto(0).trimmed();
}

QString MarcoEstadisticas::nombre() const
{
    return ventana_.texto(1);
}

// With the dates unticked the filter stays as constructed. With them ticked both must be readable,
// or it throws, so a half-filled range never becomes a filter.
FiltroEstadistica MarcoEstadisticas::filtro() const
{
    FiltroEstadistica f;
    if (conFechas_ && chkFecha_->isChecked()) {
        const std::optional<QDate> desde = lee_fecha(texDesde_->text());
        const std::optional<QDate> hasta = lee_fecha(texHasta_->text());
        if (!desde || !hasta)
            throw ErrorTPV(nerror::TipoNoCoincide, QStringLiteral("Fecha incorrecta."));
        f.con_fechas = true;
        f.desde = *desde;
        f.hasta = *hasta;
    }
    return f;
}

bool MarcoEstadisticas::otras_empresas() const
{
    return chkIncluir_->isChecked();
}

QString MarcoEstadisticas::subtitulo() const
{
    return conFechas_ ? subtitulo_fechas(chkFecha_->isChecked(), texDesde_->text(), texHasta_->text()) : QString();
}

// Calls paso once for each company the walk delivers. With an application running, paso runs on
// the worker thread, so it must not touch widgets; it reports each finished query and can ask
// whether to stop through the PasoRelleno. A failure inside the walk is not thrown on: the caller
// finds it in r.fallo, with whatever was calculated before it.
ResultadoRelleno MarcoEstadisticas::ejecuta(int consultas, const std::function<void(const PasoRelleno&)>& paso)
{
    ResultadoRelleno r;
    if (!comprueba_acceso(0, titulo_ventana(&ventana_))) {
        r.acceso = false;
        return r;
    }
    // The check box and the data path are read here, before the thread starts, so that the worker
    // uses only these copies.
    const bool otras = otras_empresas();
    const QString ruta = ruta_datos(vp().FicheroEmpresa);
    // These three are shared while both threads run, hence atomic. r and fallo are plain, because
    // they are read only once the worker has ended.
    std::atomic<int> hecho{0};
    std::atomic<int> total{consultas > 0 ? consultas : 1};
    std::atomic<bool> cancelar{false};
    std::exception_ptr fallo;

    const auto trabajo = [&] {
        try {
            // Opened inside the job, so the connection is created, used and closed on the thread
            // that does the work.
            ConexionPrivada conexion(ruta, Acceso::Lectura);
            r.recorrido = recorre_empresas(
                conexion.db(), otras,
                [&](const EmpresaRecorrida& e) {
                    // The number of companies is known only once the walk is under way: 3 queries
                    // over 4 companies make 12 steps. Until then the bar counts on a single
                    // company.
                    total = (consultas > 0 ? consultas : 1) * e.total;
                    PasoRelleno p{conexion.db(), e, [&hecho] { ++hecho; }, [&cancelar] { return cancelar.load(); }};
                    paso(p);
                },
                [&cancelar] { return cancelar.load(); });
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is kept and
            // dealt with after the wait.
            fallo = std::current_exception();
        }
    };

    if (!QCoreApplication::instance()) {
        trabajo();
    } else {
        QProgressDialog progreso(QStringLiteral("Calculando..."), QStringLiteral("Cancelar"), 0, total, this);
        progreso.setWindowTitle(titulo_ventana(&ventana_));
        progreso.setWindowModality(Qt::ApplicationModal);
        progreso.setMinimumDuration(400);
        // Left on, these would reset and hide the dialog when the value reached the maximum, which
        // can happen before the worker has finished.
        progreso.setAutoClose(false);
        progreso.setAutoReset(false);
        // Cancelling only raises the flag; the event loop goes on until the worker notices it and
        // ends.
        connect(&progreso, &QProgressDialog::canceled, &progreso, [&cancelar] { cancelar = true; });
        QTimer reloj;
        reloj.setInterval(100);
        // The worker only counts, and this timer carries the count to the dialog on the dialog's
        // own thread. The value is capped in case a step reports more queries than announced.
        connect(&reloj, &QTimer::timeout, &progreso, [&] {
            progreso.setMaximum(total);
            progreso.setValue(qMin(hecho.load(), total.load()));
        });
        const std::unique_ptr<QThread> hilo(QThread::create(trabajo));
        hilo->setObjectName(QStringLiteral("tpv-estadisticas"));
        QEventLoop bucle;
        // Connected before the start and queued, so a worker that ends before exec still leaves
        // its quit waiting for the loop.
        connect(hilo.get(), &QThread::finished, &bucle, &QEventLoop::quit, Qt::QueuedConnection);
        hilo->start();
        reloj.start();
        bucle.exec();
        // The finished signal comes slightly before the thread is really over, and a QThread must
        // not be destroyed while running. After this wait the worker's results can be read.
        hilo->wait();
        reloj.stop();
    }
    // A cancel that came too late for the walk to see still marks the result as cancelled.
    r.cancelado = r.recorrido.cancelado || cancelar;
    if (fallo) {
        r.fallo = texto_fallo(fallo);
        try {
            std::rethrow_exception(fallo);
        } catch (const std::exception& e) {
            informa_error(e);
        }
    }
    pon_aviso(r);
    return r;
}

// A failure hides the cancel message, as both say that the figures are incomplete; skipped
// companies are added in either case. With nothing to say, the label is hidden.
void MarcoEstadisticas::pon_aviso(const ResultadoRelleno& r)
{
    QStringList partes;
    if (!r.fallo.isEmpty())
        partes << QStringLiteral("Las cifras están incompletas: ") + r.fallo;
    else if (r.cancelado)
        partes << QStringLiteral("Cálculo cancelado: las cifras están incompletas.");
    const QString omitidas = texto_empresas_omitidas(r.recorrido.omitidas);
    if (!omitidas.isEmpty())
        partes << omitidas;
    aviso_->setText(partes.join(QLatin1Char('\n')));
    aviso_->setVisible(!partes.isEmpty());
}

void MarcoEstadisticas::imprime_lista(const QString& titulo, bool seleccion)
{
    ListaImpresa l = lista_->lista_impresa(titulo, seleccion);
    l.subtitulo1 = subtitulo();
    // text() returns a copy, so joining the notice into one line for the printout leaves the label
    // as it was.
    l.subtitulo2 = aviso_->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    l.fin_trabajo = true;
    l.cabecera = true;
    l.cabecera_empresa = false;
    // The qualifier is needed: inside the class the plain name finds this method, not the function
    // that prints.
    tpv::imprime_lista(l);
}

}  // namespace tpv

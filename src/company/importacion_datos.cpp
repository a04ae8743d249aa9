/*
 * Runs the window that imports one table from another company's file into the open company. The
 * controls are built at construction, while their lists and the database check wait for the first
 * show; if that load throws, the window closes at its first activation. A source name, browsed or
 * typed, is read into the labels, and the start button packs the choices into a request for
 * importa_datos, with callbacks for the password and the progress bar. The process-wide current
 * folder is shared state: dialogs and focus changes are followed by a return to the data folder.
 */
#include "company/importacion_datos.h"

#include "base/variables.h"
#include "companyfile/empresas.h"
#include "companyfile/importacion_maestros.h"
#include "data/conexion.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "shell/contrasenas.h"
#include "shell/formularios.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tpv {

namespace {

// Two characters before the extension: "01.MDB" is listed and "001.MDB" is not. Both cases are
// given because file systems may tell them apart.
const QString FiltroEmpresas = QStringLiteral("Archivos de empresa (??.mdb ??.MDB)");

// Back to the data folder, where bare company names are found; a failure changes nothing.
void vuelve_a_datos()
{
    if (!vp().CarpetaDatos.isEmpty())
        QDir::setCurrent(vp().CarpetaDatos);
}

// Turns the position in comSobreescribir into the import's option, so the cases must keep the
// order in which carga() adds the texts: 0 "Si", 1 "No", 2 "Preguntar". Any other index, such as
// -1 for no selection, counts as Si.
Sobreescritura eleccion_sobreescribir(int indice)
{
    switch (indice) {
    case 1: return Sobreescritura::No;
    case 2: return Sobreescritura::Preguntar;
    default: return Sobreescritura::Si;
    }
}

}  // namespace

frmImportacionDatos::frmImportacionDatos(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmImportacionDatos"));
    setWindowTitle(TituloImportacion);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    construye();
}

// Creates and connects the controls but leaves the combo boxes empty for carga(). New controls
// must be created before the loop at the end, since the event filter reaches only the children
// that exist by then.
void frmImportacionDatos::construye()
{
    auto* origen = new QGroupBox(QStringLiteral("Empresa de origen"), this);
    auto* rejilla = new QGridLayout(origen);
    auto* rotuloFichero = new QLabel(QStringLiteral("Fichero:"), origen);
    bdCampo_ = new QLineEdit(origen);
    bdCampo_->setObjectName(QStringLiteral("bdCampo0"));
    bdCampo_->setMinimumWidth(300);
    rotuloFichero->setBuddy(bdCampo_);
    btnAbrir_ = new QToolButton(origen);
    btnAbrir_->setObjectName(QStringLiteral("btnAbrir0"));
    btnAbrir_->setText(QStringLiteral("..."));
    btnAbrir_->setToolTip(QStringLiteral("Busca un archivo de empresa"));
    rejilla->addWidget(rotuloFichero, 0, 0);
    rejilla->addWidget(bdCampo_, 0, 1, 1, 3);
    rejilla->addWidget(btnAbrir_, 0, 4);
    const QString rotulos[4] = {QStringLiteral("Código:"), QStringLiteral("Nombre:"), QStringLiteral("R.Social:"),
                                QStringLiteral("Año:")};
    // Row and column of each caption, in the order of rotulos. Code and year share row 1: the
    // code's value takes column 1, and the year's caption column 2 with its value over columns 3
    // and 4. The two names have a row each, their values spanning columns 1 to 4.
    const int filas[4] = {1, 2, 3, 1};
    const int columnas[4] = {0, 0, 0, 2};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(rotulos[i], origen);
        etiNombre_[size_t(i)] = new QLabel(origen);
        etiNombre_[size_t(i)]->setObjectName(QStringLiteral("etiNombre%1").arg(i));
        etiNombre_[size_t(i)]->setFrameShape(QFrame::Panel);
        etiNombre_[size_t(i)]->setFrameShadow(QFrame::Sunken);
        rejilla->addWidget(l, filas[i], columnas[i], Qt::AlignRight);
        if (i == 0 || i == 3)
            rejilla->addWidget(etiNombre_[size_t(i)], filas[i], columnas[i] + 1, 1, i == 3 ? 2 : 1);
        else
            rejilla->addWidget(etiNombre_[size_t(i)], filas[i], 1, 1, 4);
    }
    rejilla->setColumnStretch(1, 1);

    auto* datos = new QGroupBox(QStringLiteral("Datos a importar"), this);
    auto* cajaDatos = new QVBoxLayout(datos);
    comFichero_ = new QComboBox(datos);
    comFichero_->setObjectName(QStringLiteral("comFichero"));
    cajaDatos->addWidget(comFichero_);

    auto* opciones = new QGroupBox(QStringLiteral("Opciones"), this);
    auto* rejillaOpciones = new QGridLayout(opciones);
    auto* rotuloSobre = new QLabel(QStringLiteral("Sobreescribir si el código del fichero de origen coincide:"), opciones);
    comSobreescribir_ = new QComboBox(opciones);
    comSobreescribir_->setObjectName(QStringLiteral("comSobreescribir"));
    rotuloSobre->setBuddy(comSobreescribir_);
    chkPrecios_ = new QCheckBox(QStringLiteral("Solo actualizar Precios de Venta"), opciones);
    chkPrecios_->setObjectName(QStringLiteral("chkPrecios"));
    chkResumen_ = new QCheckBox(QStringLiteral("Mostrar resumen al finalizar"), opciones);
    chkResumen_->setObjectName(QStringLiteral("chkResumen"));
    rejillaOpciones->addWidget(rotuloSobre, 0, 0);
    rejillaOpciones->addWidget(comSobreescribir_, 0, 1);
    rejillaOpciones->addWidget(chkPrecios_, 1, 0, 1, 2);
    rejillaOpciones->addWidget(chkResumen_, 2, 0, 1, 2);

    btnProcesar_ = new QPushButton(QStringLiteral("&Procesar"), this);
    btnProcesar_->setObjectName(QStringLiteral("btnProcesar"));
    btnCerrar_ = new QPushButton(QStringLiteral("&Salir"), this);
    btnCerrar_->setObjectName(QStringLiteral("btnCerrar"));
    for (QPushButton* b : {btnProcesar_, btnCerrar_})
        b->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(btnProcesar_);
    botones->addWidget(btnCerrar_);

    pbTraspaso_ = new QProgressBar(this);
    pbTraspaso_->setObjectName(QStringLiteral("pbTraspaso"));
    pbTraspaso_->setRange(0, 100);
    // Kept in the layout while hidden, so that the window keeps its size during a run.
    QSizePolicy sitio = pbTraspaso_->sizePolicy();
    sitio.setRetainSizeWhenHidden(true);
    pbTraspaso_->setSizePolicy(sitio);
    pbTraspaso_->hide();

    auto* caja = new QVBoxLayout(this);
    caja->addWidget(origen);
    caja->addWidget(datos);
    caja->addWidget(opciones);
    caja->addLayout(botones);
    caja->addWidget(pbTraspaso_);
    // The window keeps the size its layout asks for and the user cannot resize it, so a control
    // that changes its size hint resizes the window.
    caja->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnAbrir_, &QToolButton::clicked, this, &frmImportacionDatos::abre_fichero);
    connect(btnProcesar_, &QPushButton::clicked, this, &frmImportacionDatos::procesa);
    connect(btnCerrar_, &QPushButton::clicked, this, &QWidget::close);
    connect(comFichero_, &QComboBox::currentIndexChanged, this, &frmImportacionDatos::tabla_elegida);

    // The window sees every key before its controls.
    for (QWidget* hijo : findChildren<QWidget*>())
        hijo->installEventFilter(this);
}

// ---------------------------------------------------------------- load and activation

void frmImportacionDatos::carga()
{
    try {
        comFichero_->addItems(tablas_importables());
        // The selection may already be 0 after the items are added, and then this emits no signal;
        // hence the direct call to tabla_elegida() below.
        comFichero_->setCurrentIndex(0);
        comSobreescribir_->addItems({QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Preguntar")});
        comSobreescribir_->setCurrentIndex(0);
        chkResumen_->setChecked(true);
        tabla_elegida();
        if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            // Inside the MDI area the title bar belongs to the frame, so the buttons removed from
            // the widget in the constructor are removed here too. The size is adjusted before
            // centring, which depends on it, and after the lists are filled, as their texts can
            // widen the window.
            marco->setWindowFlags(marco->windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
            marco->adjustSize();
            centra_formulario(marco);
        }
        asegura_base_datos();
        // Reached only when every step above has ended without an exception; activada() relies on
        // this flag to keep the window open.
        Cargado = true;
    } catch (const std::exception& e) {
        Cargado = false;
        informa_error(e);
    }
}

void frmImportacionDatos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Show events come again whenever the window is hidden and shown; the lists must be filled
    // only once, or their items would be duplicated.
    if (cargaHecha_)
        return;
    // Set before the load, so that a show event arriving while carga() is still running, for
    // instance during its error box, does not start a second one.
    cargaHecha_ = true;
    carga();
    bdCampo_->setFocus(Qt::OtherFocusReason);
    auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (marco && marco->mdiArea()) {
        // Runs activada() each time this frame becomes the active one. The connection ends with
        // this window, because it is the context object.
        connect(marco->mdiArea(), &QMdiArea::subWindowActivated, this, [this, marco](QMdiSubWindow* activa) {
            if (activa == marco)
                activada();
        });
        // The frame may have been activated before the connection existed, and that signal is
        // lost, so the first activation is made up here. The timer delays it until the show event
        // has returned, because activada() may close the window.
        if (marco->mdiArea()->activeSubWindow() == marco)
            QTimer::singleShot(0, this, [this] { activada(); });
    } else {
        // Without an MDI frame there is no activation signal, so activada() runs just once, after
        // the show.
        QTimer::singleShot(0, this, [this] { activada(); });
    }
}

void frmImportacionDatos::activada()
{
    // A window whose load failed closes at its first activation.
    if (!Cargado) {
        close();
        return;
    }
    // Other windows may have changed the current folder while this one was inactive.
    vuelve_a_datos();
}

// ---------------------------------------------------------------- source company

void frmImportacionDatos::actualiza_emp_origen()
{
    // Cleared before reading, so a file that cannot be read leaves the labels blank instead of
    // showing the previous company.
    for (QLabel* l : etiNombre_)
        l->clear();
    const QString ruta = bdCampo_->text();
    // Noted before the read, so a name that fails is remembered too: leaving the field again with
    // the same text does not repeat the error.
    leido_ = ruta;
    try {
        const EmpresaOrigen e = lee_empresa_origen(ruta);
        const QVariant valores[4] = {e.codigo, e.nombre, e.razonSocial, e.anio};
        for (int i = 0; i < 4; ++i)
            etiNombre_[size_t(i)]->setText(formatea(valores[i]));
    } catch (const std::exception& ex) {
        informa_error(ex);
    }
}

void frmImportacionDatos::abre_fichero()
{
    const QFileInfo actual(bdCampo_->text());
    // A relative name is completed from the current folder: with "/datos" current, "02.MDB" opens
    // the dialog at "/datos/02.MDB".
    const QString carpeta = bdCampo_->text().isEmpty() ? QDir::currentPath() : actual.absoluteFilePath();
    const QString elegido = dialogos().abrir_fichero(QStringLiteral("Abrir Empresa"), carpeta, FiltroEmpresas);
    if (!elegido.isEmpty()) {
        bdCampo_->setText(elegido);
        actualiza_emp_origen();
        // focusNextChild() starts from the focused control, so the field takes the focus first.
        // The move then reaches eventFilter() as a Tab departure, where leido_ equal to the text
        // prevents a second read.
        bdCampo_->setFocus(Qt::OtherFocusReason);
        focusNextChild();
    }
    // Done after a cancelled dialog as well, since browsing can change the current folder.
    vuelve_a_datos();
}

void frmImportacionDatos::tabla_elegida()
{
    const bool articulos = comFichero_->currentText() == QLatin1String("Articulos");
    chkPrecios_->setEnabled(articulos);
    // The tick is dropped when another table is chosen and does not come back on returning to
    // "Articulos".
    if (!articulos)
        chkPrecios_->setChecked(false);
}

// ---------------------------------------------------------------- the run

void frmImportacionDatos::procesa()
{
    const QString titulo = windowTitle();
    if (bdCampo_->text().isEmpty()) {
        informa(MensajeSinOrigenImportacion, titulo);
        return;
    }
    if (!pregunta_si(PreguntaInicioImportacion, titulo))
        return;

    PeticionImportacion p;
    p.origen = bdCampo_->text();
    // The destination is the company open at the moment of the start; the window offers no choice
    // of it.
    p.destino = ruta_datos(vp().FicheroEmpresa);
    p.tabla = comFichero_->currentText();
    p.sobreescribir = eleccion_sobreescribir(comSobreescribir_->currentIndex());
    p.soloPrecios = chkPrecios_->isEnabled() && chkPrecios_->isChecked();

    DialogoImportacion d;
    d.titulo = titulo;
    d.contrasena = [titulo](const QString& pregunta) -> std::optional<QString> {
        const RespuestaContrasena r = pide_contrasena(pregunta, titulo);
        // A cancelled box gives no value, which keeps it distinct from an accepted but empty
        // password.
        if (!r.aceptada)
            return std::nullopt;
        return r.texto;
    };
    d.progreso = [this](int porcentaje) { pbTraspaso_->setValue(porcentaje); };

    pbTraspaso_->setValue(0);
    pbTraspaso_->show();
    const std::optional<ResultadoImportacion> r = importa_datos(p, d);
    // Hidden before the result is examined, so a run that ends without one leaves no bar behind;
    // such a run also shows no closing message here.
    pbTraspaso_->hide();
    limpia_mensaje();
    if (!r)
        return;
    QString texto = MensajeImportacionHecha;
    // With 12 records of "Articulos" the added line reads "Total de Articulos importados: 12".
    if (chkResumen_->isChecked())
        texto += QStringLiteral("\nTotal de ") + p.tabla + QStringLiteral(" importados: ") + QString::number(r->importados);
    // Told even when the summary is switched off, because data of the source has been left out.
    if (!r->camposSinDestino.isEmpty())
        texto += QStringLiteral("\nNo se han importado estos campos, que la empresa de destino no tiene: ") +
                 r->camposSinDestino.join(QStringLiteral(", ")) + QLatin1Char('.');
    informa(texto, titulo);
}

// ---------------------------------------------------------------- keys and focus

bool frmImportacionDatos::tecla(QKeyEvent* e)
{
    // Combinations with Ctrl or Alt stay with the controls; Shift is not excluded, so Shift+Enter
    // counts as Enter.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        // Both Enter keys are passed on as 13 and Escape as 27. Returning true then consumes the
        // key.
        tecla_intro(e->key() == Qt::Key_Escape ? 27 : 13);
        return true;
    }
    return false;
}

// Handles keys that arrive at the window itself, which has no filter installed on it, and those
// its controls leave unhandled.
void frmImportacionDatos::keyPressEvent(QKeyEvent* e)
{
    if (!tecla(e))
        QWidget::keyPressEvent(e);
}

bool frmImportacionDatos::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
        // A consumed key never reaches the control, so Enter on a focused button does not press
        // it.
        if (tecla(static_cast<QKeyEvent*>(evento)))
            return true;
        break;
    case QEvent::FocusIn:
        if (objeto == bdCampo_)
            selecciona_texto(bdCampo_);
        break;
    case QEvent::FocusOut:
        if (objeto == bdCampo_) {
            // Only a real move of the focus, not a popup or the window losing the activation.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(evento)->reason();
            // A name just read (chosen in the file dialog) is not read twice.
            if ((r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason) &&
                !bdCampo_->text().isEmpty() && bdCampo_->text() != leido_)
                actualiza_emp_origen();
            // Done for every loss of focus, whatever its reason, and after the read.
            vuelve_a_datos();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- registry

void registra_ventana_importacion()
{
    // Registers a function that makes the window, not a window: each call builds a new one, and
    // its data is loaded only when it is first shown.
    registra_ventana(QStringLiteral("frmImportacionDatos"), [] { return new frmImportacionDatos(ventana_principal()); });
}

}  // namespace tpv

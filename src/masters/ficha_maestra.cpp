/*
 * Drives a window that shows one row at a time and edits, adds, deletes, prints and browses rows,
 * following a description of fields and commands. Buttons and keys reach the methods here through
 * comandos_; these move origen_, the row source, and muestra_registro() copies its row into the
 * controls and keeps a copy of what was read. Saving runs the pending field's exit rules and the
 * checks, then compares the stored row with that copy before writing. construye() must run before
 * the first show, which opens the source. estado_, rellenando_ and pendiente_ are shared by nearly
 * all these paths.
 */
#include "masters/ficha_maestra.h"

#include "masters/moneda_secundaria.h"
#include "masters/piezas_ficha.h"

#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "base/ajustes.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/escritorio.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"
#include "shell/auxiliares.h"
#include "shell/ayuda.h"
#include "shell/buscar.h"
#include "shell/codigos.h"
#include "shell/contrasenas.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"
#include "shell/formularios.h"
#include "shell/identificadores.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace tpv {

namespace {

// Character codes to compare with codigo_tecla() and to pass to tecla_intro(); they are not
// Qt::Key values.
constexpr int TeclaEnter = 13;
constexpr int TeclaEsc = 27;

// Only the characters 0 to 9 count, so "007" passes while "-1", "1,5" and an inner or outer space
// fail. Empty text fails too. Callers trim first where outer spaces are to be tolerated.
bool solo_digitos(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The refusal of a value outside the field's range, or of a number its column (of type `tipo`)
// cannot keep, in the writer's words; nothing when it is inside or empty.
std::optional<QString> fuera_de_rango(const ControlFicha& c, const QString& texto, std::optional<TipoCampo> tipo)
{
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    // The conversion for the column is tried and its result thrown away: what matters is whether
    // it throws. The error's own description then becomes the refusal, so the operator reads about
    // the column's limit before a write is attempted.
    if (tipo && (c.clase == ClaseCampo::Numero || c.clase == ClaseCampo::Importe)) {
        try {
            valor_para_campo(Campo{c.campo, *tipo}, lee_numero(texto));
        } catch (const ErrorTPV& e) {
            return e.descripcion() + QLatin1Char('.');
        }
    }
    if (!c.rango)
        return std::nullopt;
    const RangoValores& r = *c.rango;
    const double v = lee_numero(texto);
    // Both ends belong to the range. With limits 10 and 20 and cero_es_ninguno set, 10, 20 and 0
    // pass, while 9.99 and 21 are refused and the message mentions the 0.
    if ((v >= r.minimo && v <= r.maximo) || (r.cero_es_ninguno && v == 0))
        return std::nullopt;
    QString m = rotulo(c.etiqueta) + QStringLiteral(": el valor debe estar entre ") + formatea(QVariant(r.minimo)) +
                QStringLiteral(" y ") + formatea(QVariant(r.maximo));
    if (r.cero_es_ninguno)
        m += QStringLiteral(", o ser 0 si no hay ninguno");
    return m + QLatin1Char('.');
}

// A real move of the focus: the keyboard or the mouse, not a window change or a popup.
bool razon_real(Qt::FocusReason r)
{
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
           r == Qt::ShortcutFocusReason;
}

// elimina_registro() recognises this error by its number and empties the page instead of reporting
// it, so the number matters more than the text.
[[noreturn]] void sin_registro()
{
    throw ErrorTPV(nerror::SinRegistroActual, QStringLiteral("No hay registro activo"));
}

// The digits a whole-number code field takes; 0 for a text code or a field without a limit.
int cifras_codigo(const DescripcionFicha& d)
{
    const ControlFicha* c = d.control(0);
    return c && (c->clase == ClaseCampo::Largo || c->clase == ClaseCampo::Entero) ? c->largo : 0;
}

}  // namespace

// An empty key becomes a separator in construye_barra(). pista_posicion() counts separators too,
// from 1: position 1 is the leading separator and 2 is "guardar". Inserting or removing an entry
// therefore shifts the hints of the positions after it.
const QStringList& barra_completa()
{
    static const QStringList c{QString(),
                               QStringLiteral("guardar"),
                               QStringLiteral("cancelar"),
                               QString(),
                               QStringLiteral("añadir"),
                               QStringLiteral("eliminar"),
                               QString(),
                               QStringLiteral("primero"),
                               QStringLiteral("anterior"),
                               QStringLiteral("siguiente"),
                               QStringLiteral("ultimo"),
                               QString(),
                               QStringLiteral("actualizar"),
                               QString(),
                               QStringLiteral("buscar"),
                               QString(),
                               QStringLiteral("orden codigo"),
                               QStringLiteral("orden nombre"),
                               QString(),
                               QStringLiteral("imprimir"),
                               QString(),
                               QStringLiteral("duplicar"),
                               QString(),
                               QStringLiteral("ayuda"),
                               QStringLiteral("salir")};
    return c;
}

// ============================================================================ construction

FicheroMaestro::FicheroMaestro(DescripcionFicha descripcion, QWidget* padre) : FicheroMaestro(Diferida{}, padre)
{
    construye(std::move(descripcion));
}

// Leaves the window without toolbar, pages, timer or row source until construye() is called. d_ is
// still empty when f_ receives it; construye() fills it before f_ builds anything. closeEvent()
// allows for a window closed in this half-made state.
FicheroMaestro::FicheroMaestro(Diferida, QWidget* padre)
    : QWidget(padre), f_(*this, *this, d_), vigia_(this, [this] { al_activar(); })
{
}

// Builds the window once; a second call returns at once and keeps the first description. d_ has to
// be in place before the row source, the toolbar and the fields, as all of them are made from it.
void FicheroMaestro::construye(DescripcionFicha descripcion)
{
    if (construida_)
        return;
    construida_ = true;
    d_ = std::move(descripcion);
    // A description may supply its own row source; without one, the rows come straight from its
    // table, with the digit limit of a whole-number code.
    origen_ = d_.origen ? d_.origen() : std::make_unique<OrigenTabla>(d_.tabla(), cifras_codigo(d_));
    // A value outside its field's range never reaches the file, also when the save comes with
    // the focus still in the field; the window's own check comes after.
    d_.antes_de_guardar = [propio = std::move(d_.antes_de_guardar)](const FicheroMaestro& v) -> std::optional<Rechazo> {
        // The fields are tried in the description's order and the first one out of range stops the
        // search, so the operator gets one message and the focus goes to that field.
        // duplica_registro() passes through this check as well.
        for (const ControlFicha& c : v.descripcion().controles)
            if (c.es_campo())
                if (const std::optional<QString> m = fuera_de_rango(c, v.texto(c.indice), v.origen_->tipo(c.campo)))
                    return Rechazo{*m, c.indice};
        // The description's own check was moved into this function before the member was replaced
        // by it, so this call reaches the original check and not itself.
        return propio ? propio(v) : std::nullopt;
    };
    setObjectName(d_.nombre);
    setWindowTitle(d_.titulo);
    setProperty("HelpContextID", d_.ayuda);
    timerBuscar_ = new QTimer(this);
    timerBuscar_->setObjectName(QStringLiteral("timerBuscar"));
    // The timer repeats: while the focus stays in a field with a hint, the hint is written again
    // every quarter of a second. That brings it back after a mouse movement has cleared the panel.
    // entra_campo() starts it and the loss of focus stops it.
    timerBuscar_->setInterval(250);
    connect(timerBuscar_, &QTimer::timeout, this, [this] {
        if (const ControlFicha* c = d_.control(campoTemporizador_))
            escribe_panel(1, c->pista);
    });

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 4, 6, 6);
    raiz->setSpacing(6);
    construye_barra();
    raiz->addWidget(toolFichero_);
    f_.construye(raiz);

    // Connected after the pages exist, because a tab widget already emits this signal when its
    // first page is added.
    connect(tabFichero(), &QTabWidget::currentChanged, this, [this](int p) {
        // The signal comes when the page has already changed, so the page left is known only from
        // pagina_. For a refusal while going from page 0 to page 2, pagina_ becomes 2 here, and
        // cambia_pagina(0) below runs this function again and sets it back to 0.
        const int anterior = std::exchange(pagina_, p);
        // The operator's change of page takes what the field being typed holds first, as
        // leaving it would: Qt moves the focus off the hidden page without a real move. A field
        // that refuses brings its page back; a quick creation it opened stays in front.
        if (enfocarPestana_ && pendiente_ >= 0) {
            const int campo = pendiente_;
            if (!sale_pendiente()) {
                // A false result has two causes: the field refused, or another window came forward
                // or this one closed. In the second case the page and the focus are left alone, or
                // this window would pull the focus back.
                if (!sigue_activa())
                    return;
                cambia_pagina(anterior);
                if (QWidget* w = bdCampo(campo); w && w->isEnabled())
                    w->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        // A page brought forward gives the focus to its first field.
        if (enfocarPestana_) {
            QWidget* destino = nullptr;
            // Pages from paginas_registro onwards hold no fields of the record, so destino stays
            // null for them and the focus is not moved here.
            if (p < d_.paginas_registro) {
                for (QWidget* w : orden_teclado())
                    if (pagina_de(w) == p) {
                        destino = w;
                        break;
                    }
            }
            if (destino && destino->isEnabled())
                destino->setFocus(Qt::OtherFocusReason);
        }
        // The suppression lasts for one change of page only; the next click on a tab moves the
        // focus again.
        enfocarPestana_ = true;
    });

    // Keys, focus and mouse of every control reach the window first.
    installEventFilter(this);
    // This list holds only the widgets that exist now. Anything added later needs instala_filtro()
    // of its own, as anexa_pagina() does, or its keys and focus changes bypass the window.
    const QList<QWidget*> hijos = findChildren<QWidget*>();
    for (QWidget* w : hijos)
        instala_filtro(w);
    // Without mouse tracking Qt sends move events only while a button is held down, and
    // eventFilter() would not clear the hint as the pointer crosses the form.
    for (QWidget* w : f_.campos())
        w->setMouseTracking(true);
    for (QLabel* l : f_.etiquetas())
        l->setMouseTracking(true);
    tabFichero()->setMouseTracking(true);
    for (int p = 0; p < tabFichero()->count(); ++p)
        tabFichero()->widget(p)->setMouseTracking(true);
    for (QGroupBox* marco : findChildren<QGroupBox*>())
        marco->setMouseTracking(true);
    setMouseTracking(true);
    resize(d_.tamano);
}

FicheroMaestro::~FicheroMaestro() = default;

void FicheroMaestro::instala_filtro(QWidget* control)
{
    if (control)
        control->installEventFilter(this);
}

void FicheroMaestro::construye_comandos()
{
    // Every command of the record protocol; a window runs those whose buttons its toolbar
    // holds, by button or by key.
    struct Fila {
        const char* clave;
        const char* pista;
        QList<TeclaComando> teclas;
        void (FicheroMaestro::*accion)();
    };
    const auto ctrl = [](Qt::Key k) { return TeclaComando::con(k, Qt::ControlModifier); };
    const auto ctrl_mayus = [](Qt::Key k) { return TeclaComando::con(k, Qt::ControlModifier | Qt::ShiftModifier); };
    // Where the toolbar holds the button, these keys act even inside a text field: Ctrl+C cancels
    // the record and Ctrl+Z refreshes, instead of copying and undoing, because eventFilter() tries
    // the commands before the field sees the key.
    const Fila filas[] = {
        {"guardar", "Guardar (Ctrl+G)", {ctrl(Qt::Key_G)}, &FicheroMaestro::guarda_y_sigue},
        {"cancelar", "Cancelar (Ctrl+C)", {ctrl(Qt::Key_C)}, &FicheroMaestro::cancela_registro},
        {"añadir", "Añadir (Ctrl+D)", {ctrl(Qt::Key_D)}, &FicheroMaestro::nuevo_registro},
        {"eliminar", "Eliminar (Ctrl+M)", {ctrl(Qt::Key_M)}, &FicheroMaestro::elimina_registro},
        {"primero", "Primero (Ctrl+Mayus+flecha izq.)", {ctrl_mayus(Qt::Key_Left)}, &FicheroMaestro::mueve_primero},
        {"anterior", "Anterior (Ctrl+flecha izq.)", {ctrl(Qt::Key_Left)}, &FicheroMaestro::mueve_anterior},
        {"siguiente", "Siguiente (Ctrl+flecha der.)", {ctrl(Qt::Key_Right)}, &FicheroMaestro::mueve_siguiente},
        {"ultimo", "Ultimo (Ctrl+Mayus+flecha der.)", {ctrl_mayus(Qt::Key_Right)}, &FicheroMaestro::mueve_ultimo},
        {"actualizar", "Actualizar (Ctrl+Z)", {ctrl(Qt::Key_Z)}, &FicheroMaestro::actualiza_fichero},
        {"buscar", "Buscar (Ctrl+B)", {ctrl(Qt::Key_B)}, &FicheroMaestro::busca_registro},
        {"orden codigo", "Orden por código (Ctrl+O)", {ctrl(Qt::Key_O)}, &FicheroMaestro::ordena_codigo},
        {"orden nombre", "Orden por nombre (Ctrl+R)", {ctrl(Qt::Key_R)}, &FicheroMaestro::ordena_nombre},
        {"imprimir", "Imprimir (Ctrl+I)", {ctrl(Qt::Key_I)}, &FicheroMaestro::imprime},
        {"duplicar", "Duplicar", {}, &FicheroMaestro::duplica_registro},
        {"ayuda", "Ayuda (F1)", {}, &FicheroMaestro::ayuda},
        {"salir", "Salir (Ctrl+S)", {ctrl(Qt::Key_S)}, &FicheroMaestro::salir},
    };
    for (const Fila& f : filas) {
        // The keys are compared with those of the toolbar lists, so "añadir" must be decoded as
        // UTF-8 to match.
        const QString clave = QString::fromUtf8(f.clave);
        ComandoVentana c;
        c.clave = clave;
        c.pista = QString::fromUtf8(f.pista);
        c.teclas = f.teclas;
        // The member pointer is copied into the function, since the table is a local array that is
        // gone once this method returns.
        c.accion = [this, a = f.accion] { (this->*a)(); };
        // A key works only for a button the toolbar holds.
        c.permitido = [this, clave] { return tiene_boton(clave); };
        // Only the two order buttons can stay pressed; construye_barra() puts every checkable
        // button into one exclusive group, so a new checkable command would join them.
        c.marcable = clave.startsWith(QLatin1String("orden"));
        if (d_.consejos.contains(clave))
            c.pista = d_.consejos.value(clave);
        comandos_.anade(std::move(c));
    }
    for (const ComandoPropio& p : d_.comandos) {
        ComandoVentana c;
        c.clave = p.clave;
        // An own command has two texts: consejo goes with the button, while pista is what
        // pista_boton() returns for the hint panel.
        c.pista = p.consejo;
        c.teclas = p.teclas;
        c.accion = [this, accion = p.accion] {
            if (accion)
                accion(*this);
        };
        // With sin_boton set, the command's key works although the toolbar has no button for it;
        // otherwise the rule is that of the standard commands.
        c.permitido = [this, clave = p.clave, siempre = p.sin_boton] { return siempre || tiene_boton(clave); };
        comandos_.anade(std::move(c));
    }
}

void FicheroMaestro::construye_barra()
{
    construye_comandos();
    toolFichero_ = new QToolBar(this);
    toolFichero_->setObjectName(QStringLiteral("toolFichero"));
    toolFichero_->setIconSize(QSize(22, 22));
    toolFichero_->setMovable(false);
    toolFichero_->setFloatable(false);
    grupoOrden_ = new QActionGroup(this);
    grupoOrden_->setExclusive(true);
    for (const QString& clave : d_.barra) {
        if (clave.isEmpty()) {
            toolFichero_->addSeparator();
            continue;
        }
        QAction* a = comandos_.anade_boton(toolFichero_, clave, icono_boton(clave), this);
        if (a && a->isCheckable())
            grupoOrden_->addAction(a);
    }
    // Matches carga(), which opens the source in order 0. If the two differed, the pressed button
    // would tell the wrong order until the first change.
    if (QAction* codigo = boton(QStringLiteral("orden codigo")))
        codigo->setChecked(true);
    // The menu is created empty and filled by carga_formatos(). An entry's text is also what
    // identifies the format when it is chosen. Without formats the button stays plain and
    // imprime() prints the screen.
    if (QAction* imprimir = boton(QStringLiteral("imprimir")); imprimir && d_.formatos) {
        // A drop-down of the table's print formats: the button prints with the first one.
        menuImprimir_ = new QMenu(this);
        menuImprimir_->setObjectName(QStringLiteral("menuImprimir"));
        imprimir->setMenu(menuImprimir_);
        if (auto* b = qobject_cast<QToolButton*>(toolFichero_->widgetForAction(imprimir)))
            b->setPopupMode(QToolButton::MenuButtonPopup);
        connect(menuImprimir_, &QMenu::triggered, this, [this](QAction* a) { imprime_registro(a->text()); });
    }
    for (QAction* a : toolFichero_->actions())
        if (QWidget* w = toolFichero_->widgetForAction(a)) {
            // Clicking a button leaves the focus in the field being typed, so no focus-out event
            // runs that field's exit rules. This is why guarda_registro() and duplica_registro()
            // begin with sale_pendiente().
            w->setFocusPolicy(Qt::NoFocus);
            w->setMouseTracking(true);
        }
    toolFichero_->setMouseTracking(true);
}

// ============================================================================ state helpers

QTimer* FicheroMaestro::timerBuscar(int indice) const
{
    // One timer serves all the fields; campoTemporizador_ tells whose hint it writes. A field
    // without a hint gets null.
    const ControlFicha* c = d_.control(indice);
    return c && !c->pista.isEmpty() ? timerBuscar_ : nullptr;
}

// A toolbar without the name-order button gives false, so such a window works in code order
// throughout.
bool FicheroMaestro::orden_nombre() const
{
    QAction* a = boton(QStringLiteral("orden nombre"));
    return a && a->isChecked();
}

// Changes the page for the program, without the focus jump and the exit rules that follow an
// operator's click. The flag is set back here as well because the signal does not come when the
// page is already the current one.
void FicheroMaestro::cambia_pagina(int pagina)
{
    enfocarPestana_ = false;
    tabFichero()->setCurrentIndex(pagina);
    enfocarPestana_ = true;
}

// Turns the code as typed into the type its column is searched by. For a numeric code "0012" looks
// for 12; for a text code the same characters are looked up as they stand.
QVariant FicheroMaestro::clave_codigo(const QString& t) const
{
    const ControlFicha* c = d_.control(0);
    if (c && c->clase != ClaseCampo::Texto && c->clase != ClaseCampo::Memo)
        return a_largo(t);
    return t;
}

bool FicheroMaestro::codigo_existe(const QString& codigo) const
{
    return origen_->existe(codigo);
}

// An empty result means that no code is free, and the operator has been told. duplica_registro()
// gives up on it; nuevo_registro() goes on with an empty code box.
QString FicheroMaestro::propuesta_codigo()
{
    const QString p = origen_->propuesta();
    if (p.isEmpty())
        informa(QStringLiteral("No queda ningún código libre de %1 cifras para ").arg(cifras_codigo(d_)) + Palabras(4) +
                    Palabras(9) + Palabras(2).trimmed() + QLatin1Char('.'),
                d_.titulo);
    return p;
}

// Puts contenido at the top of an existing page, with the stretch, and enables its tab. If the
// page number does not exist or anexa is null, nothing is done and contenido is left where it was.
void FicheroMaestro::anexa_pagina(int pagina, PaginaAnexa* anexa, QWidget* contenido)
{
    QWidget* hoja = tabFichero()->widget(pagina);
    if (!hoja || !anexa)
        return;
    if (auto* v = qobject_cast<QBoxLayout*>(hoja->layout()))
        v->insertWidget(0, contenido, 1);
    tabFichero()->setTabEnabled(pagina, true);
    // Kept under the page number because tecla_ventana() finds the receiver of a function key by
    // the current page. A second one for the same page would replace the first.
    anexas_.insert(pagina, anexa);
    instala_filtro(contenido);
    for (QWidget* w : contenido->findChildren<QWidget*>())
        instala_filtro(w);
}

// The single entry for "the operator changed something". Values set by the program under
// rellenando_ do not count. Once the record counts as modified its code is locked, since the code
// tells which stored row the save belongs to.
void FicheroMaestro::marca_modificado()
{
    if (rellenando_)
        return;
    if (estado_.cambia()) {
        if (QWidget* c = bdCampo(0))
            c->setEnabled(false);
        habilita_botones(toolFichero_, 2, true);
    }
}

void FicheroMaestro::campo_tecleado(int indice)
{
    // The code's own rule (an existing code shows that record) is for a real move only: a save
    // refuses a taken code with its own message.
    const ControlFicha* c = d_.control(indice);
    // pendiente_ is the one field that was typed in and has not yet run its exit rules.
    // sale_pendiente() runs them before a save, a duplicate or a change of page, which may come
    // with the focus still there.
    if (!rellenando_ && c && c->al_salir != AlSalir::Codigo)
        pendiente_ = indice;
}

void FicheroMaestro::campo_cambiado(int indice)
{
    const ControlFicha* c = d_.control(indice);
    // The converted amount is also refreshed while a record is being filled in, so the label
    // belongs to the record shown; marca_modificado() is what tells filling from typing.
    if (c && c->conversion)
        conversion_riesgo(indice);
    marca_modificado();
}

void FicheroMaestro::lista_cambiada(const QString& nombre)
{
    const ControlFicha* c = d_.control_lista(nombre);
    if (!rellenando_) {
        f_.olvida_original(nombre);
        // entradaTocada_ records that the new record holds data beyond its code. salida_fija()
        // then asks before an existing record replaces it on screen.
        if (estado_.anadiendo())
            entradaTocada_ = true;
        marca_modificado();
    }
    // Runs during filling as well, so whatever depends on the list also follows a record that has
    // just been loaded.
    if (c && c->al_cambiar)
        c->al_cambiar(*this);
}

void FicheroMaestro::casilla_cambiada(const QString& nombre)
{
    const ControlFicha* c = d_.control_casilla(nombre);
    // The flag tells f_ whether the change came from the operator or from filling the form.
    f_.sigue_casilla(nombre, !rellenando_);
    if (!rellenando_) {
        if (estado_.anadiendo())
            entradaTocada_ = true;
        marca_modificado();
    }
    if (c && c->al_cambiar)
        c->al_cambiar(*this);
}

// Shows the field's amount in the other of the two currencies. The amount is taken to be in the
// description's own currency where it names one, and otherwise in the company's main currency.
// Fields without such a label are skipped.
void FicheroMaestro::conversion_riesgo(int indice)
{
    QLabel* etiqueta = etiEuro(indice);
    if (!etiqueta)
        return;
    const double valor = lee_numero(texto(indice));
    const int propia = d_.moneda_importes ? d_.moneda_importes(*this) : vp().MonedaPrincipal;
    const int otra = propia == Pesetas ? Euros : Pesetas;
    // With no rate there is nothing to convert by, and an empty label is clearer than a figure
    // from a zero rate.
    if (relacion_monedas() == 0.0)
        etiqueta->clear();
    else
        etiqueta->setText(formatea(QVariant(convierte(valor, propia, otra)), otra));
}

QString FicheroMaestro::forma_numero(const ControlFicha& c, const QVariant& valor) const
{
    // A rate kept in single precision shows the digits the column keeps; money keeps its cents.
    if (c.clase == ClaseCampo::Numero && origen_->tipo(c.campo) == TipoCampo::Simple)
        return formatea_simple(valor);
    return formatea(valor);
}

void FicheroMaestro::carga_imagen(const QString& ruta, bool informar)
{
    // A window without a picture frame ignores the call. The tpv:: prefix is needed because this
    // member hides the free function of the same name.
    if (QLabel* marco = imagen())
        tpv::carga_imagen(marco, ruta, informar);
}

// ============================================================================ record protocol

void FicheroMaestro::inicio_formulario()
{
    // Prepared once here for the question that Enter on the last field asks in caracter_ventana().
    mensajeGuardar_ = QStringLiteral("¿Guardar los datos ") + Palabras(3) + Palabras(2) + QStringLiteral("actual?");
    // The earlier value is put back rather than false, so that a fill started inside another fill
    // does not end the outer one's protection.
    const bool antes = rellenando_;
    rellenando_ = true;
    f_.rellena_listas();
    rellenando_ = antes;
    if (d_.al_iniciar)
        d_.al_iniciar(*this);
}

void FicheroMaestro::limpia_pestana_general()
{
    // The typed text is about to go, so its exit rules must not run later on an emptied box.
    pendiente_ = -1;
    const bool antes = rellenando_;
    rellenando_ = true;
    f_.limpia();
    rellenando_ = antes;
}

void FicheroMaestro::limpia_todo()
{
    limpia_pestana_general();
    limpia_estadisticas();
    for (PaginaAnexa* a : anexas_)
        a->limpia();
}

// Enables every button, save and cancel included. Both callers correct this afterwards:
// nuevo_registro() through habilita_botones() and actualiza_fichero() through muestra_registro().
void FicheroMaestro::habilita_todo()
{
    for (QAction* a : comandos_.botones())
        a->setEnabled(true);
    f_.habilita(true);
    for (PaginaAnexa* a : anexas_)
        a->habilita(true);
}

// Disables every button, exit included, so each caller follows it with habilita_botones() to give
// back what an empty table still allows.
void FicheroMaestro::inhabilita_todo()
{
    for (QAction* a : comandos_.botones())
        a->setEnabled(false);
    f_.habilita(false);
    for (PaginaAnexa* a : anexas_)
        a->habilita(false);
}

// True means that the caller must not go on. The save inside counts as successful only if it wrote
// the record and left the window open, because a quick creation closes it on saving.
bool FicheroMaestro::pregunta_guardar()
{
    // A save that refuses (or a quick creation that closes the window) stops the caller.
    return estado_.pregunta_salida(d_.mensaje_modificado, d_.titulo, [this] { return guarda_registro() && !cerrada_; });
}

void FicheroMaestro::rellena_desde_origen()
{
    rellenando_ = true;
    pendiente_ = -1;
    // Resets the flag on every way out, also when reading a value throws. A flag left on would
    // make marca_modificado() ignore all later typing, and the changes would not be offered for
    // saving.
    struct Fin {
        bool& r;
        ~Fin() { r = false; }
    } fin{rellenando_};
    for (const ControlFicha& c : d_.controles)
        if (!c.campo.isEmpty())  // a field of no column is the description's to fill
            f_.muestra(c, origen_->valor(c.campo));
    for (const ControlFicha& c : d_.controles)
        if (c.es_casilla())
            f_.sigue_casilla(c.casilla, false);
    // Remembers what the control gives back, not what the column holds. If a box shows 12.3456 as
    // 12.35, both this value and the later one are 12.35, and an untouched field is recognised as
    // unchanged.
    mostrados_.clear();
    for (const ControlFicha& c : d_.controles)
        if (c.solo_cambiado)
            mostrados_.insert(c.campo, f_.valor(c));
    // Still under the filling flag, so whatever the description sets here does not mark the record
    // as modified.
    if (d_.al_mostrar)
        d_.al_mostrar(*this);
}

// Shows the row the source stands on and returns the window to consulting. Callers position
// origen_ first. With no records it empties and disables the form instead. Anything typed and not
// saved is replaced, so the save question has to come before this call.
void FicheroMaestro::muestra_registro()
{
    if (!estado_.hay_registros()) {
        limpia_todo();
        inhabilita_todo();
        estado_.consulta();
        habilita_botones(toolFichero_, 1, true);
        return;
    }
    QString imagen;
    const bool hecho = ejecuta_comando([&] {
        if (!origen_->abierto() || !origen_->hay_registro())
            sin_registro();
        // The statistics and attached pages belong to the record shown before; they are emptied
        // first so that they cannot stand beside the new one.
        limpia_estadisticas();
        for (PaginaAnexa* a : anexas_)
            a->limpia();
        rellena_desde_origen();
        for (const ControlFicha& c : d_.controles)
            if (c.al_salir == AlSalir::Imagen)
                imagen = texto(c.indice);
        // These three values are the reference of the next save: the bookmark finds the row again,
        // and the row and the child-row fingerprint are compared with the file in
        // escribe_registro(). They must be taken together, from the same row that fills the form.
        marca_ = origen_->marcador();
        leido_ = origen_->registro();
        hijasLeidas_ = huella_hijas(origen_->conexion(), leido_.value(d_.campo_codigo()));
        altaDeBorrado_ = false;
        estado_.consulta();
        entradaTocada_ = false;
        // The code of a stored record cannot be changed here; nuevo_registro() and
        // registro_eliminado() are what open the box again.
        if (QWidget* codigo = bdCampo(0))
            codigo->setEnabled(false);
        habilita_botones(toolFichero_, 2, false);
    });
    // The picture comes last: a file that was moved leaves the record fully shown, and a report.
    if (hecho)
        carga_imagen(imagen, true);
}

// Collects the values to write, keyed by column. A control without a column, or one whose value is
// not valid, is left out, and its column is then not part of the write.
QVariantMap FicheroMaestro::valores_registro() const
{
    QVariantMap m;
    for (const ControlFicha& c : d_.controles) {
        const QVariant v = c.campo.isEmpty() ? QVariant() : f_.valor(c);
        if (v.isValid())
            m.insert(c.campo, v);
    }
    return m;
}

// Gives an empty value when the window has no child rows to watch or the connection is not open.
// Two empty values are equal, so the comparison in escribe_registro() then finds no difference.
QVariant FicheroMaestro::huella_hijas(QSqlDatabase db, const QVariant& codigo) const
{
    if (!d_.huella_hijas || !db.isValid() || !db.isOpen())
        return {};
    return d_.huella_hijas(db, codigo);
}

// Writes the screen as a new row, or over the row under bookmark `fila`, which a new record does
// not use. Any state other than Hecha means refusal: the method returns before confirming the
// transaction and leaves the message to its caller.
FicheroMaestro::Escrito FicheroMaestro::escribe_registro(bool nuevo, qint64 fila)
{
    QVariantMap valores = valores_registro();
    // A field written only when changed, and unchanged here, is neither written nor compared:
    // what another instance wrote there meanwhile stays.
    QStringList sinEscribir;
    // A new row takes every field: mostrados_ describes the record shown earlier, so equality with
    // it says nothing about the new one.
    if (!nuevo)
        for (auto it = mostrados_.cbegin(); it != mostrados_.cend(); ++it)
            if (valores.value(it.key()) == it.value()) {
                valores.remove(it.key());
                sinEscribir << it.key();
            }
    const ControlFicha* codigo = d_.control(0);
    // The check of the code or of the stored row and the writes that follow are one transaction
    // (BEGIN IMMEDIATE: the file's write lock first), so that no other instance can come between.
    QSqlDatabase db = origen_->conexion();
    std::optional<Transaccion> t;
    // A modification on an open connection has its transaction because it reads before it writes.
    // A creation needs one only if the source asks for it or child rows are written along with it.
    if (d_.filas_hijas || (db.isValid() && db.isOpen() && (!nuevo || origen_->alta_en_transaccion())))
        t.emplace(db);
    Escrito r{Escritura::Hecha, fila};
    if (nuevo) {
        // A negative row number is the source's way of saying that the code is already in use.
        r.fila = origen_->inserta(valores);
        if (r.fila < 0)
            return {Escritura::CodigoTomado};
    } else {
        std::optional<QVariantMap> ahora = origen_->relee(fila);
        const QString campoCodigo = d_.campo_codigo();
        // A row of another code under the same bookmark is a new row where the shown one was.
        if (!ahora || ahora->value(campoCodigo) != leido_.value(campoCodigo))
            return {Escritura::Eliminado};
        // The skipped columns are taken out of both copies, so they cannot cause a conflict. Say a
        // row was read with name A and stock 10, and another instance sets the stock to 12: if
        // stock is such a column and untouched here, the save goes on and 12 stays; if it was
        // edited here, the rows differ and the result is Modificado.
        QVariantMap antes = leido_;
        for (const QString& campo : sinEscribir) {
            ahora->remove(campo);
            antes.remove(campo);
        }
        // The child rows count as part of the record: a change to them by another instance refuses
        // the save even when the main row is identical.
        if (*ahora != antes || huella_hijas(db, leido_.value(campoCodigo)) != hijasLeidas_)
            return {Escritura::Modificado};
        origen_->actualiza(fila, valores);
    }
    // Written before the confirmation, so that an error here also abandons the main row just
    // written.
    if (d_.filas_hijas)
        d_.filas_hijas(*this, db, codigo ? f_.valor(*codigo) : QVariant(), nuevo);
    if (t)
        t->confirma();
    return r;
}

// The page comes forward through cambia_pagina(), which keeps the focus from going to its first
// field instead. The focus reason is not one that razon_real() accepts, so leaving the previous
// field this way does not start its checks.
void FicheroMaestro::enfoca_campo(int indice)
{
    QWidget* w = bdCampo(indice);
    if (!w)
        return;
    for (int p = 0; p < tabFichero()->count(); ++p)
        if (tabFichero()->widget(p)->isAncestorOf(w))
            cambia_pagina(p);
    w->setFocus(Qt::OtherFocusReason);
}

bool FicheroMaestro::campos_validos()
{
    for (const ControlFicha& c : d_.controles) {
        if (!c.es_campo())
            continue;
        const QString t = texto(c.indice).trimmed();
        if (t.isEmpty())
            continue;  // the empty date; a count or tariff of its first value
        if (c.clase == ClaseCampo::Fecha) {
            // Digits alone are completed as leaving the field does; any other text that is no
            // date is refused as typed.
            auto* linea = qobject_cast<QLineEdit*>(bdCampo(c.indice));
            // Six or more digits, such as 010224, go to valida_fecha(), which works on the box
            // itself. Shorter digits, such as 0102, and texts with separators go to lee_fecha()
            // and must already be a date as they stand.
            const bool completa = linea && solo_digitos(t) && t.size() >= 6;
            const bool valida = completa ? valida_fecha(linea) : lee_fecha(t).has_value();
            if (!valida) {
                if (!completa)
                    informa(QStringLiteral("Fecha incorrecta."), d_.titulo);
                enfoca_campo(c.indice);
                return false;
            }
        } else if (c.clase == ClaseCampo::EnteroUno) {
            // 0 is stored as the first value, 1, whatever the row held.
            const int v = a_entero(t) == 0 ? 1 : a_entero(t);
            const bool tope = c.maximo > c.minimo;
            // The lower limit is at least 1, since 0 has just been turned into 1. With limits 0
            // and 6, a typed 0 counts as 1 and passes and 7 is refused; without an upper limit
            // only values below 1 are refused.
            const int minimo = tope ? std::max(c.minimo, 1) : 1;
            // A value out of range that the row holds already (an imported 12) is written back as
            // it is; only what the operator types is refused.
            const QVariant guardado = estado_.anadiendo() && !altaDeBorrado_ ? QVariant() : leido_.value(c.campo);
            const bool comoEstaba = guardado.isValid() && !guardado.isNull() && guardado.toInt() == v;
            if (!comoEstaba && (v < minimo || (tope && v > c.maximo))) {
                QString nombre = c.etiqueta;
                if (nombre.endsWith(QLatin1Char(':')))
                    nombre.chop(1);
                informa(nombre + (tope ? QStringLiteral(": el valor debe estar entre %1 y %2.").arg(minimo).arg(c.maximo)
                                       : QStringLiteral(": el valor debe ser mayor que 0.")),
                        d_.titulo);
                enfoca_campo(c.indice);
                return false;
            }
        }
    }
    return true;
}

bool FicheroMaestro::codigo_valido(const QString& codigo)
{
    const ControlFicha* c = d_.control(0);
    const bool numerico = c && c->clase != ClaseCampo::Texto && c->clase != ClaseCampo::Memo;
    if (numerico && !solo_digitos(codigo.trimmed())) {
        // A pasted text would be stored as the number 0.
        informa(QStringLiteral("Solo se permiten códigos numéricos"), d_.titulo);
        return false;
    }
    // A protected code (0) may be created: its row is the "none" and the default of tickets,
    // and the company template has none. Only deleting it is refused.
    return true;
}

// Yes drops the input and shows the row as stored now. No keeps the input, but leido_ stays as it
// was, so saving again leads to the same question as long as the stored row still differs.
void FicheroMaestro::registro_cambiado()
{
    const QString aviso = QStringLiteral("El registro ha sido modificado por otro usuario desde que se mostró.") +
                          QLatin1Char('\n') +
                          QStringLiteral("¿Desea ver los datos guardados? Si responde No, sus cambios siguen en "
                                         "pantalla sin guardar.");
    if (mensaje(aviso, Icono::Exclamacion, Botones::SiNo, d_.titulo) != Respuesta::Si)
        return;
    origen_->ve_a(marca_);
    muestra_registro();
}

void FicheroMaestro::registro_eliminado()
{
    informa(QStringLiteral("El registro ha sido eliminado por otro usuario desde que se mostró.") + QLatin1Char('\n') +
                QStringLiteral("Sus datos siguen en pantalla como ") + Palabras(4) + Palabras(9) +
                Palabras(2).trimmed() + QStringLiteral(": guárdelo para darlo de alta otra vez, o cancele."),
            d_.titulo);
    // What is on screen becomes a new record under its code; a cancel shows a neighbour.
    const bool enLaFila = origen_->hay_registro() && origen_->marcador() == marca_;
    if (!(enLaFila && origen_->anterior()) && !origen_->vacio())
        origen_->primero();
    estado_.pon_hay_registros(!origen_->vacio());
    // marca_ now names the neighbour, which is where cancela_registro() goes back to.
    if (estado_.hay_registros() && origen_->hay_registro())
        marca_ = origen_->marcador();
    estado_.alta();
    // The screen holds data worth keeping, so typing a code that already exists must ask before
    // replacing it.
    entradaTocada_ = true;
    altaDeBorrado_ = true;
    if (QWidget* w = bdCampo(0))
        w->setEnabled(true);
    habilita_botones(toolFichero_, 2, true);
}

// Returns true only when the record was written; with nothing to save it returns false as well.
// The checks run from the field still being typed to the whole record, and each one stops the save
// before the file is touched.
bool FicheroMaestro::guarda_registro()
{
    bool guardado = false;
    ejecuta_comando([&] {
        // Comes first because exit rules can change what is on screen, completing a date or
        // filling in another field, and all later checks must see the result.
        if (!sale_pendiente())
            return;
        if (estado_.anadiendo() && campo_obligatorio(bdCampo(0), etiCampo(0), d_.titulo))
            return;
        if (campo_obligatorio(bdCampo(d_.indice_obligatorio), etiCampo(d_.indice_obligatorio), d_.titulo))
            return;
        if (!estado_.hay_cambios())
            return;
        if (estado_.anadiendo() && !codigo_valido(texto(0))) {
            enfoca_campo(0);
            return;
        }
        if (d_.al_comprobar)
            d_.al_comprobar(*this);
        if (!campos_validos())
            return;
        // The password is asked for modifying only, not for creating, and after the field checks,
        // so it is not requested for input that would be refused anyway.
        if (!estado_.anadiendo() && d_.nivel_modificar >= 0 && !comprueba_acceso(d_.nivel_modificar, d_.titulo))
            return;
        if (rechaza_guardar())
            return;
        if (estado_.anadiendo()) {
            const Escrito e = escribe_registro(true, 0);
            if (e.estado == Escritura::CodigoTomado) {
                informa(QStringLiteral("Este código ya existe."), d_.titulo);
                // The proposed code can be taken by another instance while the form is being
                // filled in. A source that proposes again puts a fresh code in the box and the
                // operator only has to save once more.
                if (origen_->repropone())
                    pon_texto(0, propuesta_codigo());
                enfoca_campo(0);
                return;
            }
            // Set as soon as the row is written: a failure while showing it again must not tell
            // the caller that the save was refused.
            guardado = true;
            if (!altaRapida_.isEmpty()) {
                // The end of a quick creation: the window goes.
                estado_.consulta();
                habilita_botones(toolFichero_, 2, false);
                if (d_.tras_guardar)
                    d_.tras_guardar(*this, true);
                cierra_ventana();
                return;
            }
            // Needed when this is the first row of an empty table; otherwise muestra_registro()
            // would empty and disable the form.
            estado_.pon_hay_registros(true);
            if (d_.tras_guardar)
                d_.tras_guardar(*this, true);
            origen_->ve_a(e.fila);
            muestra_registro();
            return;
        }
        const Escrito e = escribe_registro(false, marca_);
        if (e.estado == Escritura::Modificado)
            return registro_cambiado();
        if (e.estado == Escritura::Eliminado)
            return registro_eliminado();
        guardado = true;
        estado_.consulta();
        habilita_botones(toolFichero_, 2, false);
        if (d_.tras_guardar)
            d_.tras_guardar(*this, false);
        origen_->ve_a(marca_);
        muestra_registro();
    });
    return guardado;
}

bool FicheroMaestro::rechaza_guardar()
{
    if (!d_.antes_de_guardar)
        return false;
    const std::optional<Rechazo> r = d_.antes_de_guardar(*this);
    if (!r)
        return false;
    muestra_rechazo(*r);
    return true;
}

// Also used for refusals of a deletion. The message comes before the focus, so that closing its
// box does not take the focus from the field again.
void FicheroMaestro::muestra_rechazo(const Rechazo& r)
{
    if (r.critico)
        mensaje(r.mensaje, Icono::Critico, Botones::Aceptar, d_.titulo);
    else
        informa(r.mensaje, d_.titulo);
    enfoca_campo(r.campo);
}

// A new record is dropped in favour of the row at marca_, which nuevo_registro() leaves pointing
// at the record shown before. On an empty table there is no such row, and the form goes back to
// empty and disabled. While merely consulting nothing happens.
void FicheroMaestro::cancela_registro()
{
    ejecuta_comando([&] {
        if (estado_.anadiendo()) {
            if (!estado_.hay_registros()) {
                limpia_todo();
                inhabilita_todo();
                estado_.consulta();
                habilita_botones(toolFichero_, 1, true);
                return;
            }
            origen_->ve_a(marca_);
            estado_.consulta();
            muestra_registro();
        } else if (estado_.modificado()) {
            estado_.consulta();
            origen_->ve_a(marca_);
            muestra_registro();
        }
    });
}

void FicheroMaestro::restablece()
{
    // After a "No" to the save question with nothing else shown: the row as stored again, so
    // that no later save writes the dropped input over it.
    if (!estado_.hay_registros()) {
        limpia_todo();
        inhabilita_todo();
        habilita_botones(toolFichero_, 1, true);
        return;
    }
    ejecuta_comando([&] {
        origen_->ve_a(marca_);
        muestra_registro();
    });
}

// Steps to the previous or next row are relative to the source's position, which may have moved
// since the record was shown. The source is moved only when it is not already on the shown row.
void FicheroMaestro::reposiciona()
{
    if (origen_->abierto() && (!origen_->hay_registro() || origen_->marcador() != marca_))
        origen_->ve_a(marca_);
}

void FicheroMaestro::nuevo_registro()
{
    if (estado_.anadiendo())
        return;
    if (pregunta_guardar())
        return;
    ejecuta_comando([&] {
        // An empty table left all controls disabled, and they must work again before the new
        // record is prepared.
        if (!estado_.hay_registros())
            habilita_todo();
        if (d_.alta_conserva && estado_.hay_registros()) {
            // The new record starts from the one shown: only its code and name are new.
            limpia_estadisticas();
            rellenando_ = true;
            pon_texto(1, QString());
            rellenando_ = false;
        } else {
            limpia_todo();
        }
        // The state changes before the code and the presets are written, so those writes fall on a
        // record being added and not on the stored one shown before.
        estado_.alta();
        entradaTocada_ = false;
        altaDeBorrado_ = false;
        // With alta_conserva the form is not cleared, so a field typed in earlier could still be
        // waiting for its exit rules.
        pendiente_ = -1;
        bdCampo(0)->setEnabled(true);
        habilita_botones(toolFichero_, 2, true);
        pon_texto(0, propuesta_codigo());
        f_.pon_presets(!d_.alta_conserva);
        // Comes after the proposed code and the presets, so the description has the last word on a
        // new record's values.
        if (d_.al_nuevo)
            d_.al_nuevo(*this);
        cambia_pagina(0);
        bdCampo(0)->setFocus(Qt::OtherFocusReason);
    });
}

// Catches errors itself, unlike the other commands, because a missing current record should empty
// the page and not produce a report. Changes not yet saved go with the record, without the save
// question.
void FicheroMaestro::elimina_registro()
{
    if (estado_.anadiendo())
        return;
    try {
        if (!origen_->abierto())
            sin_registro();
        // The code, the question and the deletion must all concern the row on screen, so the
        // source is brought back to it first.
        reposiciona();
        const QVariant codigo = origen_->valor(d_.campo_codigo());
        for (std::int32_t protegido : d_.protegidos) {
            // The check for null matters because a null code converts to 0 and would otherwise
            // pass for a protected code 0.
            if (!codigo.isNull() && codigo.toLongLong() == protegido) {
                informa(QStringLiteral("Imposible eliminar ") + Palabras(5) + Palabras(2) +
                            QStringLiteral("con este código."),
                        d_.titulo);
                return;
            }
        }
        if (d_.antes_de_eliminar) {
            if (const std::optional<Rechazo> r = d_.antes_de_eliminar(*this, codigo)) {
                muestra_rechazo(*r);
                return;
            }
        }
        // Deleting is the largest change: the password that guards a modification guards it too.
        if (d_.nivel_modificar >= 0 && !comprueba_acceso(d_.nivel_modificar, d_.titulo))
            return;
        QString pregunta = QStringLiteral("Confirma la eliminación ") + Palabras(3) + Palabras(2) + QLatin1Char('\n') +
                           texto(0) + QStringLiteral(" - ") + texto(d_.indice_nombre);
        // What still names the record comes first, in the same box.
        const QString aviso = d_.referencias ? d_.referencias(*this, codigo) : QString();
        if (!aviso.isEmpty())
            pregunta = aviso + QStringLiteral("\n\n") + pregunta;
        if (mensaje(pregunta, aviso.isEmpty() ? Icono::Pregunta : Icono::Exclamacion, Botones::SiNo, d_.titulo) !=
            Respuesta::Si)
            return;
        {
            // The record and its own rows elsewhere go together, or nothing goes.
            std::optional<Transaccion> t;
            // A record without child rows is deleted in a single step and needs no transaction
            // here. With them, an error in borra_hijas leaves before the confirmation.
            if (d_.borra_hijas)
                t.emplace(origen_->conexion());
            origen_->borra(origen_->marcador());
            if (d_.borra_hijas) {
                d_.borra_hijas(origen_->conexion(), codigo);
                t->confirma();
            }
        }
        // With codes 1, 2 and 3, deleting 2 shows 1, and deleting 1 finds nothing before it and
        // shows 2. When the last row goes, the window passes to its empty state through
        // muestra_registro().
        if (!origen_->anterior() && !origen_->vacio())
            origen_->primero();
        if (origen_->vacio())
            estado_.pon_hay_registros(false);
        estado_.consulta();
        muestra_registro();
    } catch (const ErrorTPV& e) {
        if (e.numero() == nerror::SinRegistroActual)
            limpia_todo();
        else
            informa_error(e);
    } catch (const std::exception& e) {
        informa_error(e);
    }
}

// ---------------------------------------------------------------------------- browsing

// The four browsing steps share one course: nothing without records; the save question first,
// whose Cancel, refused save or quick creation closed by the save ends the step with the window
// as it was; then the move in the current order and the record shown, read anew.
void FicheroMaestro::navega(const std::function<void()>& mueve)
{
    if (!estado_.hay_registros() || pregunta_guardar())
        return;
    ejecuta_comando([&] {
        mueve();
        muestra_registro();
    });
}

void FicheroMaestro::mueve_primero()
{
    navega([this] { origen_->primero(); });
}

void FicheroMaestro::mueve_anterior()
{
    navega([this] {
        // Done inside the step, that is after the save question, because a save also moves the
        // source.
        reposiciona();
        if (!origen_->anterior())
            origen_->primero();
    });
}

void FicheroMaestro::mueve_siguiente()
{
    // Past the end it stays on the last record.
    navega([this] {
        reposiciona();
        if (!origen_->siguiente())
            origen_->ultimo();
    });
}

void FicheroMaestro::mueve_ultimo()
{
    navega([this] { origen_->ultimo(); });
}

// Closes and reopens the source to see the rows other instances have written, then looks for the
// record that was on screen. If reopening fails the window closes, since without a source no
// command could work.
void FicheroMaestro::actualiza_fichero()
{
    if (pregunta_guardar())
        return;
    const bool estabaVacia = !estado_.hay_registros();
    const int indice = orden_nombre() ? 1 : 0;
    try {
        origen_->cierra();
        origen_->abre(indice, !altaRapida_.isEmpty());
    } catch (const std::exception& e) {
        informa_error(e);
        cierra_ventana();
        return;
    }
    try {
        estado_.pon_hay_registros(!origen_->vacio());
    } catch (const std::exception&) {
        // A source that cannot even tell whether it is empty is treated as empty, which disables
        // editing.
        estado_.pon_hay_registros(false);
    }
    if (estado_.hay_registros()) {
        try {
            const ControlFicha* orden = d_.control(d_.indice_orden);
            // The key is taken from the screen because the old bookmark belonged to the source
            // just closed. In name order it is the value of the ordering field, or the name where
            // the description sets no such field.
            const QVariant clave = indice == 0 ? clave_codigo(texto(0))
                                   : orden     ? f_.valor(*orden)
                                               : QVariant(texto(d_.indice_nombre));
            // The shown record may have been deleted meanwhile, so the next one serves. If code 5
            // is gone from 1, 3, 5 and 7, the search stops at 7; if only 1 and 3 are left it finds
            // nothing, and the first is shown.
            if (!origen_->busca(clave, Busqueda::MayorIgual))
                origen_->primero();
        } catch (const std::exception&) {
            try {
                origen_->primero();
            } catch (const std::exception&) {
            }
        }
    }
    // Lists read from tables take the rows added meanwhile.
    const bool antes = rellenando_;
    // Refilling a list can change its selection, and that must not count as an edit.
    rellenando_ = true;
    ejecuta_comando([&] { f_.rellena_listas(); });
    rellenando_ = antes;
    carga_formatos();
    estado_.consulta();
    // A table that was empty and now has rows: the editing controls come back.
    if (estabaVacia && estado_.hay_registros())
        habilita_todo();
    muestra_registro();
}

void FicheroMaestro::busca_registro()
{
    // Noted before the question, because afterwards the state no longer tells whether there was
    // input to lose. It decides at the end whether the stored row has to be shown again.
    const bool pendiente = estado_.hay_cambios();
    if (pregunta_guardar())
        return;
    bool mostrado = false;
    ejecuta_comando([&] {
        const Tabla* t = catalogo().tabla(d_.tabla());
        if (!t || t->campos.size() < 2)
            throw ErrorTPV(nerror::TablaNoEncontrada, QStringLiteral("No se encuentra la tabla ") + d_.tabla());
        frmBuscar b(this);
        b.tabla = d_.tabla();
        // The search shows the first two columns of the table as the catalogue lists them, which
        // is why a table with fewer is refused.
        b.Campo1 = t->campos.at(0).nombre;
        b.Campo2 = t->campos.at(1).nombre;
        const ControlFicha* nombre = d_.control(d_.indice_orden >= 0 ? d_.indice_orden : d_.indice_nombre);
        b.CampoBusqueda = nombre ? nombre->campo : t->campos.at(1).nombre;
        b.Actualiza = false;
        b.Rotulos = rotulos_campos(d_);
        dialogos().ejecuta(b);
        if (!b.Eleccion)
            return;
        // In name order Resultado2 can serve as key only if the second column is also the one the
        // rows are ordered by. Otherwise it would be looked up in an order built on another
        // column.
        if (orden_nombre() && (d_.indice_nombre != 1 || d_.indice_orden >= 0)) {
            // The search's second column is not the name: the chosen row is found by its code.
            const std::optional<qint64> fila =
                b.Resultado1.isEmpty() ? std::nullopt : origen_->marca_de(clave_codigo(b.Resultado1));
            if (fila && origen_->ve_a(*fila)) {
                muestra_registro();
                mostrado = true;
            } else {
                origen_->ve_a(marca_);
            }
            return;
        }
        const QString elegido = orden_nombre() ? b.Resultado2 : b.Resultado1;
        if (elegido.isEmpty())
            return;
        const QVariant clave = orden_nombre() ? QVariant(elegido) : clave_codigo(elegido);
        if (origen_->busca(clave, Busqueda::Igual)) {
            muestra_registro();
            mostrado = true;
        } else {
            // A failed search may have moved the source; this returns it to the record still on
            // screen.
            origen_->ve_a(marca_);
        }
    });
    // The operator answered No to saving and then chose nothing: the form still shows the dropped
    // input and must go back to the stored row.
    if (!mostrado && pendiente)
        restablece();
}

void FicheroMaestro::ordena_codigo()
{
    ordena(0);
}

void FicheroMaestro::ordena_nombre()
{
    ordena(1);
}

// Key order (0) or name order (1), from its toolbar button.
void FicheroMaestro::ordena(int indice)
{
    QAction* pulsado = boton(indice == 0 ? QStringLiteral("orden codigo") : QStringLiteral("orden nombre"));
    if (!pulsado)
        return;
    const bool pendiente = estado_.hay_cambios();
    // The click has already pressed the other button, so a cancelled question has to put back the
    // one that matches the source. The group releases the wrong one by itself.
    if (pregunta_guardar()) {
        // The pressed button keeps telling the order shown.
        if (origen_->abierto())
            if (QAction* a = boton(origen_->indice() == 0 ? QStringLiteral("orden codigo") : QStringLiteral("orden nombre")))
                a->setChecked(true);
        return;
    }
    // Choosing the order already in use changes nothing, but input given up at the question still
    // has to be replaced by the stored row.
    if (!pulsado->isChecked() || !origen_->abierto() || origen_->indice() == indice) {
        if (pendiente)
            restablece();
        return;
    }
    ejecuta_comando([&] { origen_->cambia_indice(indice); });
    // Moving to the first record redraws the form, which also removes any dropped input; only an
    // empty table needs restablece() for that.
    if (estado_.hay_registros())
        mueve_primero();
    else if (pendiente)
        restablece();
}

// Inserts what is on screen under another code. Edits not yet saved go into the copy and the
// original row is not written. The same checks as in a save come first, without the modification
// password, and the copy ends up as the record shown.
void FicheroMaestro::duplica_registro()
{
    ejecuta_comando([&] {
        if (!sale_pendiente())
            return;
        if (estado_.anadiendo() && campo_obligatorio(bdCampo(0), etiCampo(0), d_.titulo))
            return;
        if (campo_obligatorio(bdCampo(d_.indice_obligatorio), etiCampo(d_.indice_obligatorio), d_.titulo))
            return;
        if (d_.al_comprobar)
            d_.al_comprobar(*this);
        if (!campos_validos() || rechaza_guardar())
            return;
        const ControlFicha* codigo = d_.control(0);
        const int largo = codigo && codigo->largo > 0 ? codigo->largo : 6;
        const QString pregunta = !d_.pregunta_duplicar.isEmpty()
                                     ? d_.pregunta_duplicar
                                     : QStringLiteral("Introduzca el código ") + Palabras(3) + Palabras(9) + Palabras(2);
        const QString propuesta = propuesta_codigo();
        if (propuesta.isEmpty())
            return;
        QString respuesta;
        // Cancel or an empty answer ends the command. The answer is cut to the code's length
        // before it is trimmed, so with a length of 4 "12345" becomes "1234". Letters in a numeric
        // code bring the question back with the original proposal.
        for (;;) {
            const std::optional<QString> r = dialogos().entrada(pregunta, d_.titulo, propuesta, false);
            if (!r)
                return;
            respuesta = r->left(largo).trimmed();
            if (respuesta.isEmpty())
                return;
            // A text code (an article's reference) takes any text.
            const bool numerico = codigo && codigo->clase != ClaseCampo::Texto && codigo->clase != ClaseCampo::Memo;
            if (!numerico || solo_digitos(respuesta))
                break;
            informa(QStringLiteral("Solo se permiten códigos numéricos"), d_.titulo);
        }
        if (!codigo_valido(respuesta))
            return;
        // The code goes into the field for the write; a refused write puts the shown one back.
        const QString mostrado = texto(0);
        // The code is swapped only to let escribe_registro() read it from the form; under the
        // filling flag this does not mark the record as modified.
        rellenando_ = true;
        pon_texto(0, respuesta);
        rellenando_ = false;
        Escrito e;
        // The shown code goes back before the error travels on; otherwise the form would show the
        // original record under a code it does not have.
        try {
            e = escribe_registro(true, 0);
        } catch (...) {
            rellenando_ = true;
            pon_texto(0, mostrado);
            rellenando_ = false;
            throw;
        }
        if (e.estado != Escritura::Hecha) {
            rellenando_ = true;
            pon_texto(0, mostrado);
            rellenando_ = false;
            informa(QStringLiteral("Ya existe ") + Palabras(4) + Palabras(2) + QStringLiteral("con ese código."),
                    d_.titulo);
            return;
        }
        estado_.pon_hay_registros(true);
        origen_->ve_a(e.fila);
        muestra_registro();
    });
}

void FicheroMaestro::salir()
{
    if (!cerrada_ && !pregunta_guardar())
        cierra_ventana();
}

// The flag is set before closing, so that closeEvent() does not ask about changes again. In the
// main window's area the frame has to be closed, because closing only the inner widget would not
// be the same as closing the window.
void FicheroMaestro::cierra_ventana()
{
    cerrada_ = true;
    if (subventana_)
        subventana_->close();
    else
        close();
}

void FicheroMaestro::ejecuta_boton(const QString& clave)
{
    comandos_.ejecuta(clave);
}

// Gives the save the void signature that the command table needs; the result has no use for a
// button.
void FicheroMaestro::guarda_y_sigue()
{
    guarda_registro();
}

void FicheroMaestro::imprime()
{
    if (!d_.formatos) {
        imprime_pantalla();
        return;
    }
    // With formats defined but none available there is nothing to print, and the button does
    // nothing.
    const QList<QAction*> entradas = menuImprimir_ ? menuImprimir_->actions() : QList<QAction*>{};
    if (!entradas.isEmpty())
        imprime_registro(entradas.constFirst()->text());
}

void FicheroMaestro::imprime_registro(const QString& entrada)
{
    if (entrada.isEmpty() || !d_.imprime)
        return;
    // A new record has no stored row to print from, so it must be saved first. Pending changes to
    // an existing one are settled by the question below, so that paper and file agree.
    if (estado_.anadiendo()) {
        informa(QStringLiteral("No existe ninguna ") + Palabras(2) + QStringLiteral("activa.") + QLatin1Char('\n') +
                    QStringLiteral("Debe de guardar la ") + Palabras(2) + QStringLiteral("que se está creando."),
                d_.titulo);
        return;
    }
    if (pregunta_guardar())
        return;
    ejecuta_comando([&] { d_.imprime(*this, entrada); });
}

void FicheroMaestro::carga_formatos()
{
    if (!menuImprimir_ || !d_.formatos)
        return;
    QStringList entradas;
    // The list is read before the menu is emptied, but the emptying happens in any case: if the
    // reading fails the menu ends up without entries.
    ejecuta_comando([&] { entradas = d_.formatos(); });
    menuImprimir_->clear();
    for (const QString& e : entradas)
        menuImprimir_->addAction(e);
}

void FicheroMaestro::ayuda()
{
    muestra_ayuda(d_.ayuda);
}

// The description's text for the key wins, then the text of an own command, then the general
// wording built with the record's nouns. A key without a button gives no text.
QString FicheroMaestro::pista_boton(const QString& clave) const
{
    if (!tiene_boton(clave))
        return {};
    if (d_.pistas.contains(clave))
        return d_.pistas.value(clave);
    for (const ComandoPropio& p : d_.comandos)
        if (p.clave == clave)
            return p.pista;
    return tpv::pista_boton(clave, d_.palabras);
}

QString FicheroMaestro::pista_posicion(int numero) const
{
    if (numero < 1 || numero > d_.barra.size())
        return {};
    // Positions start at 1 and the list at 0, so position 3 reads entry 2.
    return pista_boton(d_.barra.at(numero - 1));
}

// ============================================================================ load, activation, unload

void FicheroMaestro::carga()
{
    // Set before anything can fail, so that a later show does not load again. cargado_ tells
    // whether the load succeeded, and al_activar() closes the window when it did not.
    cargaHecha_ = true;
    try {
        inicio_formulario();
        centra_formulario(this, true);
        cargado_ = true;
        enfocarPestana_ = true;
        origen_->abre(0, !altaRapida_.isEmpty());
        estado_.pon_hay_registros(!origen_->vacio());
        // Amounts in the other currency: only for a company with two; the picture of the
        // secondary currency beside them.
        const QString simbolo = simbolo_moneda_secundaria(vp().MonedaPrincipal == 1);
        for (auto it = f_.euros().cbegin(); it != f_.euros().cend(); ++it) {
            const int i = it.key();
            const bool dual = vp().MonedaDual;
            picEuro(i)->setText(simbolo);
            picPts(i)->setText(simbolo);
            it.value()->setVisible(dual);
            // With two currencies exactly one of the two pictures is visible beside each converted
            // amount, depending on the main currency; with one currency neither is.
            picEuro(i)->setVisible(dual && vp().MonedaPrincipal == 1);
            picPts(i)->setVisible(dual && vp().MonedaPrincipal != 1);
        }
        carga_formatos();
        inicio_estadisticas();
        if (estado_.hay_registros() && d_.abre_en_primero)
            origen_->primero();
        else if (estado_.hay_registros())
            origen_->ultimo();
        muestra_registro();
    } catch (const std::exception& e) {
        cargado_ = false;
        origen_->cierra();
        informa_error(e);
    }
}

// Sizes the frame, so subventana_ must be set; both callers check it. pedido_ keeps the largest
// width and height asked for so far. If it is 600 by 400 and the form now asks for 700 by 380, the
// frame is widened to at least 700 and pedido_ becomes 700 by 400, so the same request does not
// resize it twice.
void FicheroMaestro::ajusta_a_la_zona(bool solo_crecer)
{
    const QSize pide = subventana_->sizeHint();
    QSize t = pide.expandedTo(d_.tamano);
    if (solo_crecer) {
        // Only what the form asks for beyond anything it asked before: a size the operator gave
        // the window stays until the content wants more.
        if (pide.width() <= pedido_.width() && pide.height() <= pedido_.height())
            return;
        t = subventana_->size().expandedTo(pide);
    }
    pedido_ = pedido_.expandedTo(pide);
    // Within the main window's area where the layout allows it, its caption and its lower edge in
    // sight; grown once shown, clear of the other windows' title bars as it opened.
    ajusta_en_area(subventana_, t);
}

void FicheroMaestro::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The frame is looked for at the time of showing, because the main area puts the window into
    // it only after construction.
    if (!subventana_)
        subventana_ = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!cargaHecha_) {
        if (subventana_)
            ajusta_a_la_zona(false);
        carga();
    }
    vigia_.conecta(subventana_);
}

bool FicheroMaestro::event(QEvent* e)
{
    // A window of its own (not in the main window's area) is activated by the system.
    if (e->type() == QEvent::WindowActivate && !subventana_ && isWindow())
        vigia_.activada();
    const bool hecho = QWidget::event(e);
    // A form that asks for more room once shown (a grid's columns widened to its texts) gets it
    // while the main window's area has it.
    if (e->type() == QEvent::LayoutRequest && cargaHecha_ && subventana_)
        ajusta_a_la_zona(true);
    return hecho;
}

// Runs at each activation of the window and decides where the focus goes. The cases are tried in
// order: a failed load, the return from a quick creation, this window being a quick creation
// itself, a record asked for, and the plain opening.
void FicheroMaestro::al_activar()
{
    if (cerrada_)
        return;
    if (!cargado_) {
        cierra_ventana();
        return;
    }
    const bool primera = primeraActivacion_;
    primeraActivacion_ = false;
    try {
        if (creandoAlta_ != 0) {
            // Back from a quick creation started in this window: to the field that started it.
            const int indice = creandoAlta_;
            creandoAlta_ = 0;
            if (QWidget* c = bdCampo(indice); c && c->isEnabled())
                c->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!altaRapida_.isEmpty()) {
            // The pages after the record's own describe stored records and have nothing to show
            // for one that does not exist yet.
            for (int p = d_.paginas_registro; p < tabFichero()->count(); ++p) {
                tabFichero()->setTabEnabled(p, false);
                if (d_.alta_oculta_estadisticas)
                    tabFichero()->setTabVisible(p, false);
            }
            // A record being entered is not started again: what was typed stays.
            const bool yaAnadiendo = estado_.anadiendo();
            nuevo_registro();
            QCoreApplication::processEvents();
            // Handling the waiting events can close the window or end the new record, so both are
            // checked again before the form is touched.
            if (cerrada_ || !estado_.anadiendo() || yaAnadiendo)
                return;
            // Replaces the code that nuevo_registro() proposed by the one the caller asked for;
            // the focus then goes to the next thing to type, field 1.
            pon_texto(0, altaRapida_);
            if (QWidget* nombre = bdCampo(1))
                nombre->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!codigoBusqueda_.isEmpty() && primera && origen_->abierto()) {
            // Only the first activation shows the record asked for: a later one would
            // overwrite what the operator is changing.
            if (origen_->busca(clave_codigo(codigoBusqueda_), Busqueda::Igual)) {
                muestra_registro();
            } else {
                informa(QStringLiteral("No se encontró ") + Palabras(5) + Palabras(2) + QStringLiteral(" con código ") +
                            codigoBusqueda_,
                        d_.titulo);
                reposiciona();
            }
        }
        if (estado_.hay_registros()) {
            if (QWidget* nombre = bdCampo(1))
                nombre->setFocus(Qt::OtherFocusReason);
        } else {
            tabFichero()->setFocus(Qt::OtherFocusReason);
        }
    } catch (const std::exception&) {
        // Activation skips what fails.
    }
}

void FicheroMaestro::closeEvent(QCloseEvent* e)
{
    // Closing by any other way than "salir" (the close box, "Cerrar todas") asks about pending
    // changes too, so that they are never dropped unseen; Cancel keeps the window open.
    // A quick creation saved by that question has closed the window already.
    if (!construida_) {
        e->accept();
        return;
    }
    if (!cerrada_ && pregunta_guardar() && !cerrada_) {
        e->ignore();
        return;
    }
    cerrada_ = true;
    timerBuscar_->stop();
    origen_->cierra();
    e->accept();
}

// ============================================================================ keys and focus

bool FicheroMaestro::tecla_ventana(QObject* objeto, QKeyEvent* e)
{
    (void)objeto;
    // The commands come before anything else, so their keys mean the same in every field and on
    // every page.
    if (comandos_.tecla(e))
        return true;
    switch (e->key()) {
    case Qt::Key_F4: {
        // F4 in a look-up field, with any shift: its search. The key goes on to the field.
        const int i = f_.indice_de(QApplication::focusWidget());
        const ControlFicha* c = d_.control(i);
        if (i >= 0 && c && !c->tabla.isEmpty())
            busqueda_campo(i);
        return false;
    }
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F8:
    case Qt::Key_F9:
        if ((e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != Qt::NoModifier)
            return false;
        // The page in front receives the function key: its attached part if it has one, otherwise
        // the statistics. The result tells whether the key was used up, and if not it goes on to
        // the control.
        if (PaginaAnexa* a = anexas_.value(tabFichero()->currentIndex()))
            return a->tecla(e->key());
        return tecla_estadisticas(tabFichero()->currentIndex(), e->key());
    default:
        break;
    }
    return false;
}

bool FicheroMaestro::caracter_ventana(QWidget* foco, QKeyEvent* e)
{
    const int codigo = codigo_tecla(e);
    if (codigo != TeclaEnter && codigo != TeclaEsc)
        return false;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int i = f_.indice_de(foco);
    if (codigo == TeclaEsc) {
        // Escape cancels in the first field the operator can reach: the code, or field 1 while the
        // code is locked, that is whenever no record is being added. Elsewhere it is left to
        // tecla_intro().
        if (i == 0 || (i == 1 && !estado_.anadiendo())) {
            cancela_registro();
            return true;
        }
        tecla_intro(TeclaEsc);
        return true;
    }
    if (i >= 0) {
        const ControlFicha* c = d_.control(i);
        // A length of 0 marks a field of several lines: Enter makes a new line there once it holds
        // text, and moves on while it is empty. In a quick creation with alta_intro_avanza it
        // moves on in either case.
        if (c && c->largo == 0 && !texto(i).isEmpty() && (altaRapida_.isEmpty() || !d_.alta_intro_avanza))
            return false;  // a new line in a field of several lines
        // Compares addresses, which works because control() hands out pointers into this same
        // list; a copy would not be recognised as the last field.
        if (!d_.controles.isEmpty() && &d_.controles.constLast() == c) {
            // Enter on the last field of the record saves it, after asking.
            if (estado_.hay_cambios() &&
                mensaje(mensajeGuardar_, Icono::Pregunta, Botones::SiNo, d_.titulo) == Respuesta::Si &&
                guarda_registro() && !cerrada_) {
                cambia_pagina(0);
                for (QWidget* w : orden_teclado())
                    if (pagina_de(w) == 0) {
                        if (w->isEnabled())
                            w->setFocus(Qt::OtherFocusReason);
                        break;
                    }
            }
            return true;
        }
    }
    tecla_intro(TeclaEnter);
    return true;
}

// Returns true when the key must not reach the field. Codes of 0 and combinations with Ctrl or Alt
// pass, so that arrows and editing keys keep working.
bool FicheroMaestro::caracter_campo(int indice, QKeyEvent* e)
{
    const ControlFicha* c = d_.control(indice);
    if (!c || c->teclas == Teclas::Todas)
        return false;
    const int codigo = codigo_tecla(e);
    if (codigo == 0 || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (c->teclas == Teclas::Digitos)
        return tecla_entero(codigo) == 0;
    const int r = tecla_decimal(codigo, true, texto(indice));
    if (r == 0)
        return true;
    // tecla_decimal() may answer with another character than the one typed. That one is inserted
    // by hand and the original key is swallowed, or both would appear.
    if (r != codigo) {
        if (auto* linea = qobject_cast<QLineEdit*>(bdCampo(indice)))
            linea->insert(QString(QChar(r)));
        return true;
    }
    return false;
}

void FicheroMaestro::entra_campo(int indice)
{
    selecciona_texto(bdCampo(indice));
    const ControlFicha* c = d_.control(indice);
    if (c && !c->pista.isEmpty()) {
        campoTemporizador_ = indice;
        timerBuscar_->start();
    }
}

// Runs the rules for leaving a field and returns false if the field must keep the focus. The
// built-in rule goes first because it may rewrite the text, the range is then checked on the
// result, and the description's own rule comes last.
bool FicheroMaestro::sale_campo(int indice)
{
    const ControlFicha* c = d_.control(indice);
    if (!c)
        return true;
    if (pendiente_ == indice)
        pendiente_ = -1;
    // A refusal keeps the field as typed, still to be left (the code's question is the real
    // move's only).
    const auto rechaza = [&] {
        if (c->al_salir != AlSalir::Codigo)
            pendiente_ = indice;
        return false;
    };
    if (!salida_fija(*c, indice))
        return rechaza();
    if (const std::optional<QString> m = fuera_de_rango(*c, texto(indice), origen_->tipo(c->campo))) {
        informa(*m, d_.titulo);
        if (QWidget* w = bdCampo(indice)) {
            w->setFocus(Qt::OtherFocusReason);
            selecciona_texto(w);
        }
        return rechaza();
    }
    if (c->regla_salida && !c->regla_salida(*this, indice))
        return rechaza();
    return true;
}

// With nothing pending it succeeds at once. It also fails when the rules opened another window
// that is now in front, so a save stops until the operator comes back.
bool FicheroMaestro::sale_pendiente()
{
    if (pendiente_ < 0)
        return true;
    return sale_campo(pendiente_) && sigue_activa();
}

// A window outside the main area has no active neighbour to compare with, so for it only the
// closed flag counts.
bool FicheroMaestro::sigue_activa() const
{
    return !cerrada_ && !(subventana_ && subventana_->mdiArea() && subventana_->mdiArea()->activeSubWindow() != subventana_);
}

bool FicheroMaestro::salida_fija(const ControlFicha& c, int indice)
{
    auto* linea = qobject_cast<QLineEdit*>(bdCampo(indice));
    switch (c.al_salir) {
    case AlSalir::Nada:
        break;
    case AlSalir::Codigo: {
        if (!estado_.anadiendo())
            break;
        // A new record's code that is free, or still empty, needs no action; only a code already
        // in the file goes on from here.
        const QString codigo = texto(indice);
        if (codigo.isEmpty() || !codigo_existe(codigo))
            break;
        if (entradaTocada_) {
            // What was typed for the new record would be lost: ask first.
            const QString pregunta = QStringLiteral("Ya existe ") + Palabras(4) + Palabras(2) +
                                     QStringLiteral("con ese código.") + QLatin1Char('\n') +
                                     QStringLiteral("¿Desea ver sus datos? Se perderán los datos introducidos.");
            if (mensaje(pregunta, Icono::Pregunta, Botones::SiNo, d_.titulo) != Respuesta::Si) {
                if (QWidget* w = bdCampo(indice)) {
                    w->setFocus(Qt::OtherFocusReason);
                    selecciona_texto(w);
                }
                return false;
            }
        }
        ejecuta_comando([&] {
            // The row is found before the state changes: if it has vanished since the test above,
            // the new record stays as it is.
            const std::optional<qint64> fila = origen_->marca_de(clave_codigo(codigo));
            if (!fila)
                return;
            estado_.consulta();
            origen_->ve_a(*fila);
            muestra_registro();
        });
        break;
    }
    case AlSalir::Provincia:
        if (linea && ajuste_si(ajuste::ComprobarProvincia))
            provincia_codigo_postal(linea, qobject_cast<QLineEdit*>(bdCampo(c.destino)));
        break;
    case AlSalir::Nif:
        if (linea && ajuste_si(ajuste::ComprobarNIF))
            calcula_letra_nif(linea);
        break;
    case AlSalir::CuentaBancaria:
        if (ajuste_si(ajuste::ComprobarDC)) {
            // Leaving any field with this rule recalculates the control digits from all the parts,
            // found by their role and not by position. Short parts are filled with zeros on the
            // left: "12" becomes "0012" in the bank and branch, and "1234567" becomes "0001234567"
            // in the account.
            QString entidad, sucursal, cuenta;
            QLineEdit* dc = nullptr;
            for (const ControlFicha& k : d_.controles) {
                if (k.cuenta == ParteCuenta::Entidad)
                    entidad = texto(k.indice).rightJustified(4, QLatin1Char('0'));
                else if (k.cuenta == ParteCuenta::Sucursal)
                    sucursal = texto(k.indice).rightJustified(4, QLatin1Char('0'));
                else if (k.cuenta == ParteCuenta::Cuenta)
                    cuenta = texto(k.indice).rightJustified(10, QLatin1Char('0'));
                else if (k.cuenta == ParteCuenta::DigitosControl)
                    dc = qobject_cast<QLineEdit*>(bdCampo(k.indice));
            }
            if (dc)
                calcula_digitos_control(dc, entidad + sucursal, cuenta);
        }
        break;
    case AlSalir::Numero: {
        const QString t = texto(indice);
        // An emptied number stays empty instead of turning into a written 0.
        if (!t.isEmpty())
            pon_texto(indice, forma_numero(c, QVariant(lee_numero(t))));
        break;
    }
    case AlSalir::Fecha:
        if (linea)
            return valida_fecha(linea);
        break;
    case AlSalir::Imagen:
        carga_imagen(texto(indice), true);
        break;
    case AlSalir::Busqueda:
        // The first company of an installation has nothing to look up yet.
        if (!hay_base_datos())
            break;
        // Where 0 means "none", looking it up would search for a record the operator did not name;
        // the name beside the field is cleared instead.
        if (d_.cero_ninguno(c) && !texto(indice).trimmed().isEmpty() && a_largo(texto(indice)) == 0) {
            etiNombre(indice)->clear();
            limpia_mensaje();
            break;
        }
        comprueba_codigo_alta(bdCampo(indice), etiNombre(indice), c.tabla, c.campo_nombre);
        limpia_mensaje();
        break;
    }
    return true;
}

void FicheroMaestro::busqueda_campo(int indice)
{
    const ControlFicha* c = d_.control(indice);
    if (!c || c->tabla.isEmpty() || !hay_base_datos())
        return;
    abre_busqueda(bdCampo(indice), etiNombre(indice), c->tabla, QStringLiteral("Codigo"), c->campo_nombre, true,
                  QString(), false);
}

void FicheroMaestro::elige_imagen(int indice)
{
    tpv::elige_imagen(qobject_cast<QLineEdit*>(bdCampo(indice)));
}

void FicheroMaestro::abre_imagen(int indice)
{
    tpv::abre_imagen(texto(indice));
}

void FicheroMaestro::doble_clic(int indice)
{
    const ControlFicha* c = d_.control(indice);
    if (!c)
        return;
    if (c->apertura == Apertura::Correo)
        abre_con_windows(QStringLiteral("mailto:") + texto(indice), QStringLiteral("open"));
    else if (c->apertura == Apertura::Web)
        abre_con_windows(texto(indice), QStringLiteral("open"));
}

// Returns false only when the focus is outside the record's keyboard order, and Qt then handles
// Tab itself. In all other cases the key is used up, even if the focus cannot move.
bool FicheroMaestro::mueve_foco(QWidget* foco, bool siguiente)
{
    const QList<QWidget*> orden = orden_teclado();
    const int i = int(orden.indexOf(foco));
    if (i < 0)
        return false;
    const int n = int(orden.size());
    for (int k = 1; k < n; ++k) {
        // Wraps round in both directions. With 5 controls, going back from index 0 gives -1, which
        // the second addition turns into 4. Starting k at 1 and stopping before n leaves out the
        // control itself.
        QWidget* w = orden.at(((i + (siguiente ? k : -k)) % n + n) % n);
        if (!w || !w->isEnabled())
            continue;
        const int pagina = pagina_de(w);
        const Qt::FocusReason razon = siguiente ? Qt::TabFocusReason : Qt::BacktabFocusReason;
        if (pagina >= 0 && pagina != tabFichero()->currentIndex()) {
            // The field is left before its page goes away; then the next page comes forward
            // with the focus already in its field.
            const int indice = f_.indice_de(foco);
            if (indice >= 0) {
                if (!sale_campo(indice) || !sigue_activa())
                    return true;
                // The exit rules have just run; the flag stops the focus-out event caused by
                // setFocus() from running them, and their messages, a second time.
                salidaHecha_ = true;
            }
            cambia_pagina(pagina);
            w->setFocus(razon);
            salidaHecha_ = false;
            return true;
        }
        // On the same page the exit rules are left to the focus-out event, which accepts Tab as a
        // real move.
        w->setFocus(razon);
        return true;
    }
    return true;
}

bool FicheroMaestro::eventFilter(QObject* objeto, QEvent* e)
{
    switch (e->type()) {
    case QEvent::ShortcutOverride: {
        // The window's keys win over the main window's shortcuts and the fields' own.
        auto* k = static_cast<QKeyEvent*>(e);
        if (objeto != QApplication::focusWidget())
            break;
        if (comandos_.de_tecla(k)) {
            // Accepting this event makes Qt deliver the key as an ordinary key press instead of
            // firing a shortcut; the command itself runs when that press arrives below.
            k->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        QWidget* foco = QApplication::focusWidget();
        // Only once per key: not again as the key travels to the parents of the control.
        if (objeto != foco && !(objeto == this && !foco))
            break;
        // The order matters: commands, then Tab, then Enter and Escape, and last the field's own
        // filter of characters. Each step sees only the keys that the earlier ones left.
        if (tecla_ventana(objeto, k))
            return true;
        // Tab and Shift+Tab walk the record's own keyboard order, across its pages.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            mueve_foco(foco, k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier)))
            return true;
        if (caracter_ventana(foco, k))
            return true;
        const int i = f_.indice_de(foco);
        if (i >= 0) {
            if (caracter_campo(i, k))
                return true;
            // Only printable characters outside the code field count as data typed for the new
            // record; moving about with the arrows or typing the code does not.
            if (estado_.anadiendo() && i > 0 && codigo_tecla(k) >= 32)
                entradaTocada_ = true;
        }
        break;
    }
    case QEvent::FocusIn: {
        const int i = f_.indice_de(static_cast<QWidget*>(objeto));
        if (i >= 0)
            entra_campo(i);
        break;
    }
    case QEvent::FocusOut: {
        auto* w = objeto->isWidgetType() ? static_cast<QWidget*>(objeto) : nullptr;
        const int i = f_.indice_de(w);
        if (i < 0)
            break;
        // The hint stops on every loss of focus, also on a change of window, so this comes before
        // the tests that decide on the exit rules.
        if (i == campoTemporizador_) {
            timerBuscar_->stop();
            campoTemporizador_ = -1;
            limpia_mensaje();
        }
        if (salidaHecha_)
            break;
        const auto* f = static_cast<QFocusEvent*>(e);
        QWidget* nuevo = QApplication::focusWidget();
        // Only a real move inside this window checks the field: not a window change, not a popup.
        if (razon_real(f->reason()) && nuevo && isAncestorOf(nuevo))
            sale_campo(i);
        break;
    }
    case QEvent::MouseButtonDblClick: {
        const int i = f_.indice_de(static_cast<QWidget*>(objeto));
        if (i >= 0)
            doble_clic(i);
        else if (objeto == imagen()) {
            for (const ControlFicha& c : d_.controles)
                if (c.al_salir == AlSalir::Imagen)
                    abre_imagen(c.indice);
        }
        break;
    }
    case QEvent::MouseMove:
    case QEvent::Enter: {
        auto* w = objeto->isWidgetType() ? static_cast<QWidget*>(objeto) : nullptr;
        if (!w)
            break;
        if (pista_bajo_raton(e, w, toolFichero_, [this](int posicion) { return pista_posicion(posicion); }))
            break;
        QTabWidget* paginas = tabFichero();
        auto* etiqueta = qobject_cast<QLabel*>(w);
        // Moving over the form's background, its pages, frames, fields or labels clears the hint
        // of the button just left. The focused field's hint, if it has one, returns with the next
        // tick of the timer.
        if (e->type() == QEvent::MouseMove &&
            (w == this || w == paginas || paginas->indexOf(w) >= 0 || qobject_cast<QGroupBox*>(w) ||
             f_.indice_de(w) >= 0 || (etiqueta && f_.etiquetas().key(etiqueta, -1) >= 0))) {
            limpia_mensaje();
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, e);
}

}  // namespace tpv

/*
 * Builds a two-tab options window from tables that pair controls with their settings keys, so the
 * constructor, carga() and guarda() walk the same rows. The constructor creates the controls, puts
 * the event filter on them and then calls carga(), which fills them from the settings. Closing
 * goes through closeEvent() to guarda(), and a refused save cancels the close. relacionGuardada_
 * links loading and saving: it remembers the rate text as stored, so that lee_relacion() knows
 * which way to parse it. eventFilter() carries the key limits, the reformatting of the rate and
 * the label that works as a link.
 */
#include "options/opciones_generales.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "options/cabeceras.h"
#include "options/imagenes_moneda.h"
#include "options/opciones_tpv.h"
#include "rules/numeros/conversiones.h"
#include "shell/auxiliares.h"
#include "shell/caja_texto.h"
#include "shell/formularios.h"
#include "shell/ventana_contrasenas.h"
#include "platform/dialogos.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tpv {

namespace {

// Compared exactly when a switch is read, so a missing key or another spelling such as "si" leaves
// the box unchecked.
const QString Si = QStringLiteral("Si");

// The switches in the order they are read and stored.
struct Casilla {
    // A pointer to member, not to a box: the table is shared by every instance and is resolved
    // with this->* on the window at hand.
    QCheckBox* frmOpcionesGenerales::*control;
    ClaveAjuste clave;
    const char* nombre;
    const char* texto;
};

// A row added here is created on the first tab, loaded and stored by the loops below; it also
// needs its member in the class and a larger array size. chkRegional is the exception, placed by
// hand on the second tab.
const std::array<Casilla, 13>& casillas()
{
    using F = frmOpcionesGenerales;
    static const std::array<Casilla, 13> lista{{
        {&F::chkNIF, ajuste::ComprobarNIF, "chkNIF", "Comprobar letra en el N.I.F."},
        {&F::chkDC, ajuste::ComprobarDC, "chkDC", "Comprobar DC en las cuentas bancarias."},
        {&F::chkProvincia, ajuste::ComprobarProvincia, "chkProvincia", "Comprobar nombre provincia en Cod. Postal."},
        {&F::chkCabecera, ajuste::CabeceraEmpresa, "chkCabecera", "Encabezar los listados con los Datos de Empresa."},
        {&F::chkIVA, ajuste::MostrarIVA, "chkIVA", "Mostrar datos de IVA en Tickets."},
        {&F::chkEntrega, ajuste::PedirEntregaTickets, "chkEntrega", "Pedir Entrega al pinchar Terminar en Tickets."},
        {&F::chkRefProveedor, ajuste::UsarRefProveedor, "chkRefProveedor",
         "Usar Referencia Proveedor de Artículos en Ventas."},
        {&F::chkNoAcumularCantidades, ajuste::NoAcumularCantidades, "chkNoAcumularCantidades",
         "No acumular cantidades en Tickets."},
        {&F::chkMostrarAgenda, ajuste::MostrarAgendaInicio, "chkMostrarAgenda", "Mostrar agenda del día al iniciar programa."},
        {&F::chkMostrarRecibos, ajuste::MostrarRecibosPagosInicio, "chkMostrarRecibos",
         "Mostrar recibos y pagos del día al iniciar programa."},
        {&F::chkModificarFacturas, ajuste::ModificarFacturasAlbaranes, "chkModificarFacturas",
         "Permitir modificar facturas hechas a partir de albaranes."},
        {&F::chkAbrir, ajuste::AbrirTicketsInicio, "chkAbrir", "Abrir ventana de Tickets al inicio."},
        {&F::chkRegional, ajuste::NoConfiguracionRegional, "chkRegional", "No actualizar configuración regional"},
    }};
    return lista;
}

// The four names, fields 7 to 10, with the name each stands for when left empty.
struct Nombre {
    // Field and label numbers run independently: field 8 has label 3, so neither can be worked out
    // from the other.
    int campo;
    int etiqueta;
    ClaveAjuste clave;
    const char* texto;
    const char* defecto;
};

// The default is shown for an empty setting and also written for an emptied field: clearing field
// 7 stores "IVA", not an empty text.
constexpr std::array<Nombre, 4> Nombres{{
    {7, 9, ajuste::TextoImpuesto1, "Texto Impuesto 1:", "IVA"},
    {8, 3, ajuste::TextoImpuesto2, "Texto Impuesto 2:", "RE"},
    {9, 10, ajuste::TextoMonedaPrincipal, "Texto Moneda Principal:", "Euros"},
    {10, 11, ajuste::TextoMonedaSecundaria, "Texto Moneda Secundaria:", "Pesetas"},
}};

// The highest field number. campos_ holds fields 7 to 11 in slots 0 to 4, so a field beyond this
// one needs a larger array.
constexpr int CampoRelacion = 11;
constexpr int EntradasImagen = 9;  // 1..8 the pictures, 9 "Ninguno"
constexpr int EntradaPesetas = 2;

}  // namespace

frmOpcionesGenerales::frmOpcionesGenerales(QWidget* padre)
    : QWidget(padre)
{
    setObjectName(QStringLiteral("frmOpcionesGenerales"));
    setWindowTitle(TituloOpcionesGenerales);
    // The flags are taken out of the current ones, so the rest of the window's type stays as it
    // was.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(fondo);
    // Without tracking, Qt reports mouse moves only while a button is held, and the hover effects
    // in eventFilter() would not work.
    setMouseTracking(true);
    // The loop at the end of the constructor covers the children only, so the window has to filter
    // itself here.
    installEventFilter(this);

    tabFichero = new QTabWidget(this);
    tabFichero->setObjectName(QStringLiteral("tabFichero"));

    auto* general = new QWidget;
    general->setMouseTracking(true);
    auto* rejilla = new QGridLayout(general);
    int fila = 0;
    for (const Casilla& c : casillas()) {
        // Skipped before the row counter advances, so no empty row is left in the grid.
        if (c.control == &frmOpcionesGenerales::chkRegional)
            continue;
        auto* caja = new QCheckBox(QString::fromUtf8(c.texto));
        caja->setObjectName(QString::fromLatin1(c.nombre));
        // Every pointer in the table must be set before carga() runs, because it dereferences them
        // without a check.
        this->*c.control = caja;
        rejilla->addWidget(caja, fila, 0);
        if (c.control == &frmOpcionesGenerales::chkCabecera) {
            auto* enlace = new QLabel(QStringLiteral("Configuración ..."));
            enlace->setObjectName(QStringLiteral("etiCampo0"));
            enlace->setCursor(Qt::PointingHandCursor);
            enlace->setMouseTracking(true);
            etiquetas_[0] = enlace;
            rejilla->addWidget(enlace, fila, 1);
        }
        ++fila;
    }
    // The row below the last box takes the spare height, which keeps the boxes together at the
    // top.
    rejilla->setRowStretch(fila, 1);
    tabFichero->addTab(general, QStringLiteral("&General"));

    auto* region = new QWidget;
    region->setMouseTracking(true);
    auto* formulario = new QFormLayout(region);
    // The label is kept under its own number. etiquetas_ has 15 slots, so 14 is the highest number
    // that fits.
    auto etiqueta = [this](int indice, const QString& texto) {
        auto* l = new QLabel(texto);
        l->setObjectName(QStringLiteral("etiCampo%1").arg(indice));
        l->setMouseTracking(true);
        etiquetas_[indice] = l;
        return l;
    };
    // Builds the entry for a field number from 7 to 11; field 11 goes to slot 4. The length is
    // kept as the property "limite", which eventFilter() reads at each key press.
    auto campo = [this](int indice, int largo) {
        auto* e = new CajaTexto;
        e->setObjectName(QStringLiteral("bdCampo%1").arg(indice));
        e->setProperty("limite", largo);
        e->setFrame(false);
        e->installEventFilter(this);
        campos_[indice - 7] = e;
        return e;
    };
    for (const Nombre& n : Nombres)
        formulario->addRow(etiqueta(n.etiqueta, QString::fromUtf8(n.texto)), campo(n.campo, 10));
    formulario->addRow(etiqueta(12, QStringLiteral("Relación Principal - Secundaria:")), campo(CampoRelacion, 14));
    imagenSecundaria = new QComboBox;
    imagenSecundaria->setObjectName(QStringLiteral("imagenSecundaria"));
    formulario->addRow(etiqueta(14, QStringLiteral("Imagen Moneda Secundaria:")), imagenSecundaria);
    chkRegional = new QCheckBox(QStringLiteral("No actualizar configuración regional"));
    chkRegional->setObjectName(QStringLiteral("chkRegional"));
    formulario->addRow(chkRegional);
    tabFichero->addTab(region, QStringLiteral("&Región / País"));

    btnContrasenas = new QPushButton(QStringLiteral("Accesos y &Contraseñas ..."));
    btnContrasenas->setObjectName(QStringLiteral("btnContraseñas"));
    btnAceptar = new QPushButton(QStringLiteral("&Aceptar"));
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setToolTip(QStringLiteral("Aceptar los valores marcados y abandona esta ventana"));
    btnTPV = new QPushButton(QStringLiteral("&Dipositivos ..."));
    btnTPV->setObjectName(QStringLiteral("btnTPV"));
    connect(btnContrasenas, &QPushButton::clicked, this, &frmOpcionesGenerales::pulsa_contrasenas);
    // Accepting only closes the window; the saving is done by closeEvent(), the same as for the
    // close box.
    connect(btnAceptar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnTPV, &QPushButton::clicked, this, &frmOpcionesGenerales::pulsa_dispositivos);

    auto* arriba = new QHBoxLayout;
    arriba->addStretch();
    arriba->addWidget(btnContrasenas);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(btnAceptar);
    abajo->addStretch();
    abajo->addWidget(btnTPV);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(tabFichero);
    todo->addLayout(arriba);
    todo->addLayout(abajo);

    // The window sees every key and every mouse move over its labels before the controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Last, since it writes into controls from both tabs.
    carga();
}

QLineEdit* frmOpcionesGenerales::bdCampo(int indice) const
{
    // Numbers outside 7 to 11 give null, which also keeps the subtraction inside the array.
    return indice >= 7 && indice <= CampoRelacion ? campos_[indice - 7] : nullptr;
}

QLabel* frmOpcionesGenerales::etiCampo(int indice) const
{
    // A number inside the array that no label uses, such as 1, also gives null.
    return indice >= 0 && indice < int(etiquetas_.size()) ? etiquetas_[indice] : nullptr;
}

// Meant to run once per window: a second call would append the nine pictures to the list again.
void frmOpcionesGenerales::carga()
{
    for (const Casilla& c : casillas())
        (this->*c.control)->setChecked(lee_ajuste(c.clave) == Si);

    // Picture n sits at index n - 1, a shift that guarda() undoes when it stores the number.
    // Entries carry an icon and no text.
    for (int n = 1; n <= EntradasImagen; ++n)
        imagenSecundaria->addItem(QIcon(imagen_moneda(n)), QString());
    imagenSecundaria->setCurrentIndex(EntradaPesetas - 1);

    for (const Nombre& n : Nombres) {
        const QString valor = lee_ajuste(n.clave);
        bdCampo(n.campo)->setText(valor.isEmpty() ? QString::fromLatin1(n.defecto) : valor);
    }
    // The raw text is remembered before anything is shown. With nothing stored, the field shows
    // the rate in memory instead, already in the program's format.
    const QString relacion = lee_ajuste(ajuste::RelacionPrincipalSecundaria);
    relacionGuardada_ = relacion;
    bdCampo(CampoRelacion)->setText(relacion.isEmpty() ? formatea(vp().RelacionMonedas, Tasa) : relacion);

    const QString imagen = lee_ajuste(ajuste::ImagenMonedaSecundaria);
    if (!imagen.isEmpty()) {
        // A number outside the entries chooses none; the key then keeps what it holds.
        const int n = a_entero(imagen);
        imagenSecundaria->setCurrentIndex(n >= 1 && n <= EntradasImagen ? n - 1 : -1);
    }
}

// The rate is checked before the first write, so a refusal cannot leave half of the options
// stored. An empty rate field is accepted and stands for the rate already in memory.
bool frmOpcionesGenerales::guarda()
{
    QLineEdit* campoRelacion = bdCampo(CampoRelacion);
    const QString textoRelacion = campoRelacion->text();
    float relacion = vp().RelacionMonedas;
    if (!textoRelacion.isEmpty()) {
        // Every conversion divides by the rate: zero or less would make every amount wrong.
        relacion = lee_relacion(textoRelacion);
        // Written as a negation so that a value that is not a number is refused as well.
        if (!(relacion > 0.0f)) {
            mensaje(MensajeRelacionNoValida, Icono::Exclamacion, Botones::Aceptar, windowTitle());
            // The page comes to the front first, because a field on a hidden page cannot show the
            // focus.
            tabFichero->setCurrentIndex(1);
            campoRelacion->setFocus();
            return false;
        }
    }

    for (const Casilla& c : casillas())
        escribe_ajuste(c.clave, (this->*c.control)->isChecked() ? Si : QStringLiteral("No"));
    for (const Nombre& n : Nombres) {
        const QString valor = bdCampo(n.campo)->text();
        escribe_ajuste(n.clave, valor.isEmpty() ? QString::fromLatin1(n.defecto) : valor);
    }
    // Memory keeps the number as parsed, while the setting receives its formatted text.
    vp().RelacionMonedas = relacion;
    escribe_ajuste(ajuste::RelacionPrincipalSecundaria, formatea(relacion, Tasa));
    if (imagenSecundaria->currentIndex() >= 0)
        escribe_ajuste(ajuste::ImagenMonedaSecundaria, QString::number(imagenSecundaria->currentIndex() + 1));
    return true;
}

// After this the text may no longer equal relacionGuardada_. It is then read as typed text, which
// works because formatea() has just written it in the program's format.
void frmOpcionesGenerales::formatea_relacion()
{
    QLineEdit* campo = bdCampo(CampoRelacion);
    if (!campo->text().isEmpty())
        campo->setText(formatea(lee_relacion(campo->text()), Tasa));
}

// Text equal to the stored one goes through the settings parser, and an unreadable one counts as
// 0, which guarda() then refuses. Any other text is read as typed.
float frmOpcionesGenerales::lee_relacion(const QString& texto) const
{
    // The stored text, still untouched, may have been written with either decimal mark.
    if (texto == relacionGuardada_)
        return float(numero_de_ajuste(texto).value_or(0.0));
    return a_simple(texto);
}

void frmOpcionesGenerales::pulsa_contrasenas()
{
    muestra_contrasenas(windowTitle());
}

void frmOpcionesGenerales::pulsa_dispositivos()
{
    muestra_opciones_tpv();
}

void frmOpcionesGenerales::pulsa_cabeceras()
{
    muestra_cabeceras();
}

bool frmOpcionesGenerales::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // The keypad flag is dropped because the modifiers are compared for equality; Alt held as
        // well would not match.
        const auto modificadores = tecla->modifiers() & ~Qt::KeypadModifier;
        if (tecla->key() == Qt::Key_F10 && modificadores == (Qt::ShiftModifier | Qt::ControlModifier)) {
            muestra_modo_b();
            return true;
        }
        // The length is checked before the rate's character filter, so a key that would make the
        // text too long is swallowed first.
        if (auto* e = qobject_cast<QLineEdit*>(objeto); e && supera_largo(e, tecla, e->property("limite").toInt()))
            return true;
        if (objeto == bdCampo(CampoRelacion))
            return filtra_tecla(bdCampo(CampoRelacion), tecla, FiltroTeclas::DecimalConSigno);
        break;
    }
    case QEvent::FocusIn:
        if (auto* e = qobject_cast<QLineEdit*>(objeto); e && std::find(campos_.begin(), campos_.end(), e) != campos_.end())
            selecciona_texto(e);
        break;
    case QEvent::FocusOut:
        if (objeto == bdCampo(CampoRelacion))
            formatea_relacion();
        break;
    case QEvent::MouseMove: {
        auto* l = qobject_cast<QLabel*>(objeto);
        // The null test matters: unused slots of etiquetas_ are null, so a search for a null label
        // would succeed.
        const bool etiqueta = l && std::find(etiquetas_.begin(), etiquetas_.end(), l) != etiquetas_.end();
        const bool fondo = objeto == this || objeto == tabFichero->widget(0) || objeto == tabFichero->widget(1);
        if (etiqueta || fondo)
            limpia_mensaje();
        // The link turns blue under the mouse and goes back to black when the mouse reaches the
        // window or a page background.
        if (l == etiquetas_[0])
            l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
        else if (fondo)
            etiquetas_[0]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
        break;
    }
    case QEvent::MouseButtonRelease:
        // A label has no click signal, so the release of the button is taken as the click and goes
        // no further.
        if (objeto == etiquetas_[0]) {
            pulsa_cabeceras();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmOpcionesGenerales::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps the window open, with the focus that guarda() has put on the rate.
    if (!guarda()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void frmOpcionesGenerales::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    centra_formulario(this);
}

}  // namespace tpv

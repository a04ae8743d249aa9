/*
 * Edits the settings of receipt printer, cash drawer, scales and pole display in one tabbed
 * dialog. Two parallel tables, claves_dispositivos and controles(), pair key and control by
 * position, so loading and storing address a value by a single index. construye() makes the
 * controls and connects the model lists to their presets; carga() then selects the stored models,
 * which runs the presets, and lays the stored values over them. Closing, destruction and the
 * device tests store through guarda_opciones_tpv(), which checks typed ports against
 * puertos_cargados_. The device path of each logical port is loaded and stored apart from the
 * tables.
 */
#include "options/opciones_tpv.h"
#include "rules/documentos/tipos_documento.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "options/modelos_dispositivos.h"
#include "output/canal_tickets.h"
#include "output/claves_dispositivos.h"
#include "output/dispositivos_tpv.h"
#include "platform/dialogos.h"
#include "platform/dispositivos_sistema.h"
#include "platform/host_dispositivos.h"
#include "platform/impresoras.h"
#include "platform/ventana_raiz.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/formatos_impresion.h"
#include "shell/formularios.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace tpv {

namespace {

using namespace dispositivo;

// Switches are compared with this text exactly; any other content reads as unchecked.
const QString Si = QStringLiteral("Si");
constexpr int TeclaEnter = 13;
constexpr int TeclaEsc = 27;

// How each of the 59 keys is shown, in the order of `claves_dispositivos`.
struct Control {
    // One of the three is set and the others stay null or 0. Code that stores looks at the list
    // first, then the box, and takes the field number when both are null.
    QComboBox* frmOpcionesTPV::*lista = nullptr;
    QCheckBox* frmOpcionesTPV::*casilla = nullptr;
    int campo = 0;
};

using F = frmOpcionesTPV;
// These three helpers fill one member each, so a row of the table cannot name two controls by
// mistake.
Control lista(QComboBox* F::*l) { return {l, nullptr, 0}; }
Control casilla(QCheckBox* F::*c) { return {nullptr, c, 0}; }
Control campo(int n) { return {nullptr, nullptr, n}; }

// The position is the contract here: entry i shows key i of claves_dispositivos, and carga() uses
// literal positions. Position 5 is the printer port, 6 to 18 are fields 51 to 63, 22 is the drawer
// port, 28 to 43 are fields 3 to 18. Inserting a row shifts the later ones and needs the same
// change in the keys and in carga().
const std::array<Control, 59>& controles()
{
    static const std::array<Control, 59> c{{
        lista(&F::comTicketModelo), campo(50), casilla(&F::chkTicketInmediato), lista(&F::comFormato1),
        lista(&F::comImprimirTickets), lista(&F::comTicketPuerto), campo(51), campo(52), campo(53), campo(54),
        campo(55), campo(56), campo(57), campo(58), campo(59), campo(60), campo(61), campo(62), campo(63),
        lista(&F::comModelo), casilla(&F::chkAbrirTickets), campo(40), lista(&F::comPuerto), campo(41), campo(42),
        campo(43), campo(44),
        casilla(&F::chkBasculas), campo(3), campo(4), campo(5), campo(6), campo(7), campo(8), campo(9), campo(10),
        campo(11), campo(12), campo(13), campo(14), campo(15), campo(16), campo(17), campo(18),
        lista(&F::comVisorModelo), casilla(&F::chkVisor), lista(&F::comVisor), campo(31), campo(32), campo(33),
        campo(34), campo(35), campo(36), campo(37), campo(71), campo(38), campo(39), campo(72), campo(73),
    }};
    return c;
}

// The entry fields: caption, longest text, digits only.
struct CampoDispositivo {
    // The number names the field and its label and is the key in campos_ and etiquetas_, so it
    // must be unique over the whole dialog, not just within its tab.
    int indice;
    const char* etiqueta;
    int largo;
    bool digitos;
};

// Longest texts that can be typed, in characters. They end up in the property "limite" of the
// field.
constexpr int LargoCodigo = 40;
constexpr int LargoSerie = 4;
constexpr int LargoIdentificador = 13;

// Gives the four serial fields in a block of consecutive numbers: serie(51) makes speed 51, stop
// 52, data 53 and parity 54. Parity is the one not limited to digits. regla_puerto() relies on the
// block being consecutive.
constexpr std::array<CampoDispositivo, 4> serie(int primero)
{
    return {{{primero, "Velocidad:", LargoSerie, true},
             {primero + 1, "Parada:", LargoSerie, true},
             {primero + 2, "Datos:", LargoSerie, true},
             {primero + 3, "Paridad:", LargoSerie, false}}};
}

// The order of rows here decides the layout on screen only; which key a field belongs to is
// settled in controles().
constexpr std::array<CampoDispositivo, 9> CodigosImpresora{{
    {55, "Inicio de Datos:", LargoCodigo, false},
    {56, "Fin de Datos:", LargoCodigo, false},
    {57, "Corte de Papel:", LargoCodigo, false},
    {58, "Activa Letra Grande:", LargoCodigo, false},
    {59, "Quita Letra Grande:", LargoCodigo, false},
    {60, "Activa Color:", LargoCodigo, false},
    {61, "Quita Color:", LargoCodigo, false},
    {62, "Activa Subrayado:", LargoCodigo, false},
    {63, "Quita Subrayado:", LargoCodigo, false},
}};

constexpr std::array<CampoDispositivo, 6> CamposBascula{{
    {3, "Longitud Cod. Barras:", 2, true},
    {4, "Dígito inicio Referencia:", 2, true},
    {5, "Longitud Referencia:", 2, true},
    {6, "Dígito inicio Precio:", 2, true},
    {7, "Longitud Precio:", 2, true},
    {8, "Nº Decimales Precio:", 2, true},
}};

// Field 71 breaks the run of numbers, as 72 and 73 do below, so these fields are reached through
// controles() and not by counting.
constexpr std::array<CampoDispositivo, 4> CodigosVisor{{
    {35, "Inicio de Datos:", LargoCodigo, false},
    {36, "Fin de Datos:", LargoCodigo, false},
    {37, "Borrado del Visor:", LargoCodigo, false},
    {71, "Juego Caracteres:", LargoCodigo, false},
}};

constexpr std::array<CampoDispositivo, 4> ComposicionVisor{{
    {38, "Nº de líneas:", LargoCodigo, true},
    {39, "Caracteres por línea:", LargoCodigo, true},
    {72, "Posicionar 1ª línea:", LargoCodigo, false},
    {73, "Posicionar 2ª línea:", LargoCodigo, false},
}};

// The ten identifiers occupy fields 9 to 18, and both the construction and
// limita_identificadores() walk this range.
constexpr int PrimerIdentificador = 9;
constexpr int UltimoIdentificador = 18;
constexpr int CampoLongitudReferencia = 5;
constexpr int CampoColumnas = 50;
// Port labels have numbers of their own, outside those of the fields, because a port list has no
// field number to share.
constexpr int EtiquetaPuertoImpresora = 90;
constexpr int EtiquetaPuertoCajon = 91;
constexpr int EtiquetaPuertoVisor = 92;

// The order matters: index 0 is the port selected at first, and puertos_visor() removes the two
// parallel ports by position.
const QStringList& puertos_impresora()
{
    static const QStringList p{QStringLiteral("LPT1"),  QStringLiteral("LPT2"),  QStringLiteral("COM 1"),
                               QStringLiteral("COM 2"), QStringLiteral("COM 3"), QStringLiteral("COM 4"),
                               QStringLiteral("COM 5"), QStringLiteral("COM 6")};
    return p;
}

QStringList puertos_visor()
{
    // Drops LPT1 and LPT2, which leaves COM 1 to COM 6 for the display.
    return puertos_impresora().mid(2);
}

// Selects the entry that carries exactly the text; a text no entry carries changes nothing.
void selecciona(QComboBox* lista, const QString& texto)
{
    // The whole text and its case must agree: "com 1" does not select "COM 1", and the current
    // selection then stays.
    const int i = lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        lista->setCurrentIndex(i);
}

// A port written as a device file: the parallel ones, and a device path not named as serial.
bool es_paralelo(const QString& texto)
{
    // Spaces around the text are ignored, since it may come from typing. "LPT2" is parallel at
    // once; a device path is parallel unless es_puerto_serie() recognises it.
    const QString puerto = texto.trimmed();
    return puerto == QLatin1String("LPT1") || puerto == QLatin1String("LPT2") || puerto == QLatin1String("Impresora") ||
           (es_ruta_dispositivo(puerto) && !es_puerto_serie(puerto));
}

// The entries of a port list: its logical ports, then the USB devices plugged in.
QStringList entradas_puerto(const QStringList& logicos, const QStringList& dispositivos)
{
    // Logical ports come first so that index 0 keeps its meaning whatever is plugged in. Devices
    // that are not USB are left out, and a path already in the list is not repeated.
    QStringList r = logicos;
    for (const QString& d : dispositivos)
        if (es_dispositivo_usb(d) && !r.contains(d))
            r << d;
    return r;
}

// Selects a stored port: a device path that is not plugged in now is added, so that it stays.
void selecciona_puerto(QComboBox* lista, const QString& puerto)
{
    // A path is added only when it passes as a device and is not listed yet. Other unknown text
    // adds nothing, and selecciona() then leaves the list on its current port.
    if (es_ruta_dispositivo(puerto) && puede_ser_dispositivo(puerto) &&
        lista->findText(puerto, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        lista->addItem(puerto);
    selecciona(lista, puerto);
}

// Positions are not checked; callers pass literals or indexes below the size of controles().
const ClaveDispositivo& clave_de(int posicion)
{
    return claves_dispositivos[std::size_t(posicion)];
}

// The value a key shows: what the store holds (or, for a code never stored, its model's
// sequence), else the value shown when missing or empty.
QString valor_mostrado(const ClaveDispositivo& c)
{
    // The replacement is for display and is not written here; it reaches the settings when the
    // dialog stores what its controls show.
    const QString v = lee_dispositivo(c.clave);
    if (v.isEmpty() && c.mostrado)
        return QString::fromUtf8(c.mostrado);
    return v;
}

}  // namespace

// Returned as a modifiable reference, so a caller can put other functions in place of the real
// device tests. The object is created on first use and lives until the program ends.
PruebasDispositivos& pruebas_dispositivos()
{
    static PruebasDispositivos pruebas{[] { prueba_impresora_tickets(); }, [] { abre_cajon(); }, [] { visor_prueba(); }};
    return pruebas;
}

// Also replaceable by the caller. The function is called anew for each dialog that loads, so the
// list follows what is connected at that moment.
std::function<QStringList()>& dispositivos_ofrecidos()
{
    static std::function<QStringList()> lista = [] { return dispositivos_sistema(); };
    return lista;
}

frmOpcionesTPV::frmOpcionesTPV(QWidget* padre)
    : QDialog(padre ? padre : static_cast<QWidget*>(ventana_raiz()),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmOpcionesTPV"));
    setWindowTitle(TituloOpcionesTPV);
    construye();
    // After construye(), because the filter is installed on the widgets that exist at this point;
    // one added later would miss the key limits and the Enter and Esc handling.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    carga();
}

frmOpcionesTPV::~frmOpcionesTPV()
{
    // A window that goes without having been closed stores too: there is no way out without it.
    if (!guardada_)
        guarda_opciones_tpv();
}

// Creates the tabs, then makes the connections at the end, once the controls they use exist. No
// value is read from the settings here.
void frmOpcionesTPV::construye()
{
    auto nueva_lista = [this](const char* nombre) {
        auto* l = new QComboBox;
        l->setObjectName(QString::fromLatin1(nombre));
        l->setEditable(false);
        return l;
    };
    // Field and label are registered under the same number. Limit and digit rule travel as
    // properties of the widget, so eventFilter() needs no table to apply them.
    auto nuevo_campo = [this](QFormLayout* forma, const CampoDispositivo& c) {
        auto* e = new QLineEdit;
        e->setObjectName(QStringLiteral("bdCampo%1").arg(c.indice));
        e->setProperty("limite", c.largo);
        e->setProperty("digitos", c.digitos);
        auto* l = new QLabel(QString::fromUtf8(c.etiqueta));
        l->setObjectName(QStringLiteral("etiCampo%1").arg(c.indice));
        l->setBuddy(e);
        campos_[c.indice] = e;
        etiquetas_[c.indice] = l;
        forma->addRow(l, e);
    };
    auto etiqueta_puerto = [this](QFormLayout* forma, int indice, QComboBox* lista) {
        // A port list also takes a device path typed by hand.
        lista->setEditable(true);
        // Without this, pressing Enter in the editable list could add the typed text as an entry
        // before it has been checked.
        lista->setInsertPolicy(QComboBox::NoInsert);
        lista->setToolTip(QStringLiteral("Elija un puerto o escriba la ruta del dispositivo (por ejemplo /dev/ttyACM0)"));
        auto* l = new QLabel(QStringLiteral("Puerto:"));
        l->setObjectName(QStringLiteral("etiCampo%1").arg(indice));
        etiquetas_[indice] = l;
        forma->addRow(l, lista);
    };
    auto marco = [](const char* nombre, const char* titulo) {
        auto* g = new QGroupBox(QString::fromUtf8(titulo));
        g->setObjectName(QString::fromLatin1(nombre));
        return g;
    };

    tabTPV = new QTabWidget(this);
    tabTPV->setObjectName(QStringLiteral("tabTPV"));

    // Receipt printer.
    {
        auto* pagina = new QWidget;
        auto* arriba = new QFormLayout;
        comTicketModelo = nueva_lista("comTicketModelo");
        comFormato1 = nueva_lista("comFormato1");
        comImprimirTickets = nueva_lista("comImprimirTickets");
        arriba->addRow(QStringLiteral("Modelo:"), comTicketModelo);
        arriba->addRow(QStringLiteral("Formato Impresión:"), comFormato1);
        arriba->addRow(QStringLiteral("Imprimir al finalizar tickets:"), comImprimirTickets);
        nuevo_campo(arriba, {CampoColumnas, "Num. Columnas:", 3, true});
        chkTicketInmediato = new QCheckBox(QStringLiteral("Impresión Inmediata"));
        chkTicketInmediato->setObjectName(QStringLiteral("chkTicketInmediato"));
        btnProbarImpresora = new QPushButton(QStringLiteral("Probar Impresora"));
        btnProbarImpresora->setObjectName(QStringLiteral("btnProbarImpresora"));
        btnProbarImpresora->setToolTip(QStringLiteral("Pinche aquí para probar la impresora de tickets"));
        arriba->addRow(chkTicketInmediato, btnProbarImpresora);

        frameComTicket = marco("frameComTicket", "Comunicación");
        auto* com = new QFormLayout(frameComTicket);
        comTicketPuerto = nueva_lista("comTicketPuerto");
        etiqueta_puerto(com, EtiquetaPuertoImpresora, comTicketPuerto);
        // One call per device supplies its serial fields: 51 to 54 here, 41 to 44 for the drawer
        // and 31 to 34 for the display.
        for (const CampoDispositivo& c : serie(51))
            nuevo_campo(com, c);
        frameTicket = marco("frameTicket", "Códigos de Control para Impresora de Tickets");
        auto* codigos = new QFormLayout(frameTicket);
        for (const CampoDispositivo& c : CodigosImpresora)
            nuevo_campo(codigos, c);

        auto* marcos = new QHBoxLayout;
        marcos->addWidget(frameComTicket, 0, Qt::AlignTop);
        marcos->addWidget(frameTicket);
        auto* v = new QVBoxLayout(pagina);
        v->addLayout(arriba);
        v->addLayout(marcos);
        tabTPV->addTab(pagina, QStringLiteral("&Impresora Tickets"));
    }
    // Cash drawer.
    {
        auto* pagina = new QWidget;
        auto* arriba = new QFormLayout;
        comModelo = nueva_lista("comModelo");
        arriba->addRow(QStringLiteral("Modelo:"), comModelo);
        chkAbrirTickets = new QCheckBox(QStringLiteral("Abrir el cajón al finalizar tickets."));
        chkAbrirTickets->setObjectName(QStringLiteral("chkAbrirTickets"));
        btnProbar = new QPushButton(QStringLiteral("&Probar Cajón"));
        btnProbar->setObjectName(QStringLiteral("btnProbar"));
        btnProbar->setToolTip(QStringLiteral("Pinche aquí para probar la apertura del cajón"));
        arriba->addRow(chkAbrirTickets, btnProbar);
        frameCajon = marco("frameCajon", "Códigos de control para Cajón");
        nuevo_campo(new QFormLayout(frameCajon), {CampoAperturaCajon, "Apertura:", LargoCodigo, false});
        frameComCajon = marco("frameComCajon", "Comunicación");
        auto* com = new QFormLayout(frameComCajon);
        comPuerto = nueva_lista("comPuerto");
        etiqueta_puerto(com, EtiquetaPuertoCajon, comPuerto);
        for (const CampoDispositivo& c : serie(41))
            nuevo_campo(com, c);
        auto* v = new QVBoxLayout(pagina);
        v->addLayout(arriba);
        v->addWidget(frameCajon);
        v->addWidget(frameComCajon);
        v->addStretch();
        tabTPV->addTab(pagina, QStringLiteral("&Cajón Portamonedas"));
    }
    // Scales.
    {
        auto* pagina = new QWidget;
        chkBasculas = new QCheckBox(QStringLiteral("Activar códigos de barras de básculas."));
        chkBasculas->setObjectName(QStringLiteral("chkBasculas"));
        auto* forma = new QFormLayout;
        for (const CampoDispositivo& c : CamposBascula)
            nuevo_campo(forma, c);
        auto* ids = marco("frameIdentificadores", "Identificadores Básculas");
        auto* formaIds = new QFormLayout(ids);
        for (int i = PrimerIdentificador; i <= UltimoIdentificador; ++i) {
            // The caption is built at run time: field 9 reads "1:" and field 18 "10:". The row
            // holds a bare pointer into this array, which lives to the end of the pass, and
            // nuevo_campo() copies the text before that.
            const QByteArray texto = QByteArray::number(i - PrimerIdentificador + 1) + ':';
            nuevo_campo(formaIds, {i, texto.constData(), LargoIdentificador, false});
        }
        auto* h = new QHBoxLayout;
        h->addLayout(forma);
        h->addWidget(ids);
        auto* v = new QVBoxLayout(pagina);
        v->addWidget(chkBasculas);
        v->addLayout(h);
        tabTPV->addTab(pagina, QStringLiteral("&Básculas"));
    }
    // Pole display.
    {
        auto* pagina = new QWidget;
        auto* arriba = new QFormLayout;
        comVisorModelo = nueva_lista("comVisorModelo");
        arriba->addRow(QStringLiteral("Modelo:"), comVisorModelo);
        chkVisor = new QCheckBox(QStringLiteral("Activar Visor"));
        chkVisor->setObjectName(QStringLiteral("chkVisor"));
        btnVisor = new QPushButton(QStringLiteral("Probar Visor"));
        btnVisor->setObjectName(QStringLiteral("btnVisor"));
        arriba->addRow(chkVisor, btnVisor);
        frameComVisor = marco("frameComVisor", "Comunicación");
        auto* com = new QFormLayout(frameComVisor);
        comVisor = nueva_lista("comVisor");
        etiqueta_puerto(com, EtiquetaPuertoVisor, comVisor);
        for (const CampoDispositivo& c : serie(31))
            nuevo_campo(com, c);
        frameVisor = marco("frameVisor", "Códigos de control para Visor ");
        auto* codigos = new QFormLayout(frameVisor);
        for (const CampoDispositivo& c : CodigosVisor)
            nuevo_campo(codigos, c);
        auto* composicion = marco("frameComposicion", "Composición del Visor ");
        auto* formaComposicion = new QFormLayout(composicion);
        for (const CampoDispositivo& c : ComposicionVisor)
            nuevo_campo(formaComposicion, c);
        auto* marcos = new QVBoxLayout;
        marcos->addWidget(frameVisor);
        marcos->addWidget(composicion);
        auto* h = new QHBoxLayout;
        h->addWidget(frameComVisor, 0, Qt::AlignTop);
        h->addLayout(marcos);
        auto* v = new QVBoxLayout(pagina);
        v->addLayout(arriba);
        v->addLayout(h);
        tabTPV->addTab(pagina, QStringLiteral("&Visor"));
    }
    // Which device each logical port is on this machine.
    {
        auto* pagina = new QWidget;
        auto* forma = new QFormLayout(pagina);
        // One list per logical port, found again by its name in rutas_. These lists are not
        // editable, so a path can be chosen from the entries but not typed.
        for (const QString& puerto : puertos_logicos()) {
            auto* l = new QComboBox;
            l->setObjectName(QStringLiteral("comRuta ") + puerto);
            rutas_.insert(puerto, l);
            forma->addRow(puerto + QLatin1Char(':'), l);
        }
        tabTPV->addTab(pagina, QStringLiteral("P&uertos"));
    }

    btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setToolTip(QStringLiteral("Aceptar los valores marcados y abandona esta ventana"));
    btnAceptar->setAutoDefault(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(tabTPV);
    v->addWidget(btnAceptar, 0, Qt::AlignRight);

    // Buttons in a dialog are auto-default in Qt, and Enter could press one of them while the
    // operator moves through the fields.
    for (QPushButton* b : {btnProbarImpresora, btnProbar, btnVisor})
        b->setAutoDefault(false);
    connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnProbarImpresora, &QPushButton::clicked, this, &frmOpcionesTPV::prueba_impresora);
    connect(btnProbar, &QPushButton::clicked, this, &frmOpcionesTPV::prueba_cajon);
    connect(btnVisor, &QPushButton::clicked, this, &frmOpcionesTPV::prueba_visor);
    // Connected before carga() fills the lists, so that selecting a stored system printer there
    // already disables the control code frames. The signal comes only when the index changes:
    // choosing the same model again does not overwrite codes edited by hand.
    connect(comTicketModelo, &QComboBox::currentIndexChanged, this,
            [this] { elige_modelo_impresora(comTicketModelo->currentText()); });
    connect(comModelo, &QComboBox::currentIndexChanged, this, [this] { elige_modelo_cajon(comModelo->currentText()); });
    connect(comVisorModelo, &QComboBox::currentIndexChanged, this,
            [this] { elige_modelo_visor(comVisorModelo->currentText()); });
    // The port rules follow a port chosen and a path typed alike.
    connect(comTicketPuerto, &QComboBox::currentTextChanged, this, [this](const QString& p) { regla_puerto(p, 51); });
    connect(comPuerto, &QComboBox::currentTextChanged, this, [this](const QString& p) { regla_puerto(p, 41); });
}

QLineEdit* frmOpcionesTPV::bdCampo(int indice) const
{
    // An unknown number gives null. The calls inside this class use the result unchecked, because
    // their numbers come from the tables that built the fields.
    auto it = campos_.find(indice);
    return it == campos_.end() ? nullptr : it->second;
}

QLabel* frmOpcionesTPV::etiCampo(int indice) const
{
    auto it = etiquetas_.find(indice);
    return it == etiquetas_.end() ? nullptr : it->second;
}

QComboBox* frmOpcionesTPV::comRuta(const QString& puerto) const
{
    // A port without a list yields a null pointer, the default value of the map.
    return rutas_.value(puerto);
}

// Within a device the order is fixed: ports first, so that a preset can find its port; then the
// model, which writes the preset; then the stored port and codes, which replace it. Loading the
// model last would overwrite the operator's own values.
void frmOpcionesTPV::carga()
{
    // Each key's value by its position in `claves_dispositivos`.
    auto valor = [](int posicion) { return valor_mostrado(clave_de(posicion)); };
    // Both ends are included, and the range may cover text fields only: a list or a box has field
    // number 0, for which bdCampo() returns null. Positions 6 to 18 fill fields 51 to 63.
    auto pon_campos = [this, &valor](int desde, int hasta) {
        for (int i = desde; i <= hasta; ++i)
            bdCampo(controles()[std::size_t(i)].campo)->setText(valor(i));
    };
    auto pon_casilla = [this](int posicion) {
        const Control& c = controles()[std::size_t(posicion)];
        (this->*c.casilla)->setChecked(lee_ajuste(clave_de(posicion).clave) == Si);
    };

    // The USB devices plugged in, which every port list offers beside its logical ports.
    const QStringList dispositivos = dispositivos_ofrecidos()();

    // Receipt printer: ports, models (the stored one runs its preset), then the stored values.
    comTicketPuerto->addItems(entradas_puerto(puertos_impresora(), dispositivos));
    comTicketPuerto->setCurrentIndex(0);
    for (const auto& m : ModelosImpresoraTickets)
        comTicketModelo->addItem(QString::fromUtf8(m.nombre));
    // Printers of the system follow the built-in models under a common prefix, by which
    // elige_modelo_impresora() recognises them.
    for (const QString& impresora : impresoras_disponibles())
        comTicketModelo->addItem(QString::fromLatin1(PrefijoImpresoraSistema) + QStringLiteral(". ") + impresora);
    comTicketModelo->setCurrentIndex(0);
    if (const QString modelo = lee_ajuste(TicketModelo); !modelo.isEmpty())
        selecciona(comTicketModelo, modelo);
    bdCampo(CampoColumnas)->setText(valor(1));
    pon_casilla(2);
    try {
        // The formats come from the database, so they are requested only when one is open or a
        // company file is named.
        if (hay_base_datos() || !vp().FicheroEmpresa.isEmpty())
            comFormato1->addItems(entradas_formatos(asegura_base_datos(), QString::fromLatin1(TipoTickets)));
    } catch (const std::exception&) {
        // Without the formats the list stays empty and the key is written empty.
    }
    if (comFormato1->count() > 0) {
        comFormato1->setCurrentIndex(0);
        if (const QString formato = lee_ajuste(FormatoImpresora1); !formato.isEmpty())
            selecciona(comFormato1, formato);
    }
    comImprimirTickets->addItems({Si, QStringLiteral("No"), QStringLiteral("Preguntar")});
    selecciona(comImprimirTickets, valor(4));
    // Comes after the model, whose preset may have moved the list to another port.
    selecciona_puerto(comTicketPuerto, valor(5));
    pon_campos(6, 18);

    // Cash drawer. "Impresora" is the first parallel port, which the list names "LPT1".
    comPuerto->addItems(entradas_puerto(puertos_impresora(), dispositivos));
    comPuerto->setCurrentIndex(0);
    for (const auto& m : ModelosCajon)
        comModelo->addItem(QString::fromUtf8(m.nombre));
    comModelo->setCurrentIndex(0);
    selecciona(comModelo, valor(19));
    pon_casilla(20);
    pon_campos(21, 21);
    const QString puertoCajon = lee_ajuste(PuertoCajon);
    // Index 0 is set even when nothing is stored, which undoes the port that the drawer's preset
    // may have chosen.
    if (puertoCajon.isEmpty() || puertoCajon == QLatin1String("Impresora"))
        comPuerto->setCurrentIndex(0);
    else
        selecciona_puerto(comPuerto, puertoCajon);
    pon_campos(23, 26);

    // Scales.
    pon_casilla(27);
    // Positions 28 to 43 are fields 3 to 18: the six barcode positions and lengths and the ten
    // identifiers.
    pon_campos(28, 43);

    // Pole display.
    comVisor->addItems(entradas_puerto(puertos_visor(), dispositivos));
    comVisor->setCurrentIndex(0);
    for (const auto& m : ModelosVisor)
        comVisorModelo->addItem(QString::fromUtf8(m.nombre));
    comVisorModelo->setCurrentIndex(0);
    if (const QString modelo = lee_ajuste(VisorModelo); !modelo.isEmpty())
        selecciona(comVisorModelo, modelo);
    pon_casilla(45);
    selecciona_puerto(comVisor, valor(46));
    // Positions 47 to 58 cover the serial fields 31 to 34, the codes 35, 36, 37 and 71, and the
    // layout fields 38, 39, 72 and 73.
    pon_campos(47, 58);

    // The devices each logical port may stand for: its default path, every device the machine
    // has, and the path stored for it, plugged in or not (never an ordinary file or a folder).
    for (const QString& puerto : puertos_logicos()) {
        QComboBox* l = rutas_.value(puerto);
        // The default path goes first and is selected at index 0. If the stored path is missing
        // from the list, or was refused as not being a device, the default stays selected.
        QStringList opciones{ruta_puerto_defecto(puerto)};
        for (const QString& d : dispositivos)
            if (!opciones.contains(d))
                opciones << d;
        const QString guardada = lee_ajuste(SeccionPuertos, puerto).trimmed();
        if (!guardada.isEmpty() && !opciones.contains(guardada) && puede_ser_dispositivo(guardada))
            opciones << guardada;
        l->addItems(opciones);
        l->setCurrentIndex(0);
        selecciona(l, guardada);
    }

    // What each port list shows now is what a port typed wrongly gives way to.
    for (QComboBox* l : {comTicketPuerto, comPuerto, comVisor})
        puertos_cargados_.insert(l, l->currentText());
}

// Walks the two tables together by index and can run several times in the life of the dialog: at
// each device test and again on closing. It may show a message, since a wrongly typed port is
// corrected on the way.
void frmOpcionesTPV::guarda_opciones_tpv()
{
    for (std::size_t i = 0; i < controles().size(); ++i) {
        const Control& c = controles()[i];
        const ClaveDispositivo& clave = claves_dispositivos[i];
        QString valor;
        // Port lists must be tested before the general case. Their text can be typed, so the
        // current index may still point to an entry that is no longer what the list shows.
        if (c.lista && puertos_cargados_.contains(this->*c.lista))
            valor = puerto_escrito(this->*c.lista);
        else if (c.lista)
            valor = (this->*c.lista)->currentIndex() >= 0 ? (this->*c.lista)->currentText() : QString();
        else if (c.casilla)
            valor = (this->*c.casilla)->isChecked() ? Si : QStringLiteral("No");
        else {
            valor = bdCampo(c.campo)->text();
            // An emptied field is stored as the key's own replacement when it has one. The field
            // on screen is left empty.
            if (valor.isEmpty() && clave.escrito)
                valor = QString::fromUtf8(clave.escrito);
        }
        escribe_ajuste(clave.clave, valor);
    }
    for (auto it = rutas_.cbegin(); it != rutas_.cend(); ++it) {
        const QString ruta = it.value()->currentText();
        // The default is represented by the absence of the key, which is how carga() reads it, so
        // going back to the default removes what was stored.
        if (ruta == ruta_puerto_defecto(it.key()))
            borra_ajuste(SeccionPuertos, it.key());
        else
            escribe_ajuste(SeccionPuertos, it.key(), ruta);
    }
}

QString frmOpcionesTPV::puerto_escrito(QComboBox* lista)
{
    // Returns the port to store. The text is trimmed, so " COM 1 " is stored as "COM 1".
    const QString texto = lista->currentText().trimmed();
    // The display has its own list of logical names: "LPT1" is accepted for printer and drawer but
    // is not one of the display's ports.
    const QStringList logicos = lista == comVisor ? puertos_visor() : puertos_impresora();
    if (logicos.contains(texto) || (es_ruta_dispositivo(texto) && puede_ser_dispositivo(texto)))
        return texto;
    // Nothing typed is taken for a port it is not: the operator is told, and the port shown
    // when the window opened stays.
    const QString antes = puertos_cargados_.value(lista);
    const QString dispositivo = lista == comVisor   ? NombreVisor
                                : lista == comPuerto ? NombreCajon
                                                     : NombreImpresoraTickets;
    // The reason depends on which test failed: the text looks like a device path but cannot be a
    // device, or it is not a path at all.
    const QString por_que = es_ruta_dispositivo(texto)
                                ? QStringLiteral(" es un fichero o una carpeta, no un dispositivo")
                                : QStringLiteral(" no es ninguno de los puertos ni la ruta de un dispositivo (/dev/...)");
    mensaje(dispositivo + QStringLiteral(". \"") + texto + QLatin1Char('"') + por_que + QStringLiteral(": se conserva \"") +
                antes + QStringLiteral("\"."),
            Icono::Exclamacion);
    // The list is put back as well, so the screen agrees with the value returned for storing.
    lista->setEditText(antes);
    return antes;
}

void frmOpcionesTPV::habilita_impresora_tickets(bool habilitado)
{
    // Disabling a frame disables what it contains. The state that regla_puerto() gives to single
    // fields is separate: a serial field it has disabled stays so when the frame is enabled again.
    frameComTicket->setEnabled(habilitado);
    frameTicket->setEnabled(habilitado);
}

void frmOpcionesTPV::elige_modelo_impresora(const QString& modelo)
{
    // A built-in model enables the frames and overwrites port and codes with its preset. A system
    // printer disables the frames but leaves their texts, which are still stored. Any other text
    // changes nothing.
    for (const auto& m : ModelosImpresoraTickets) {
        if (modelo != QString::fromUtf8(m.nombre))
            continue;
        habilita_impresora_tickets(true);
        // If the list lacks the preset's port, the current one stays.
        selecciona(comTicketPuerto, QString::fromUtf8(m.puerto));
        // CamposModeloImpresora gives the field for each preset value by position, so both must
        // keep the same order and length.
        for (std::size_t i = 0; i < m.campos.size(); ++i)
            bdCampo(CamposModeloImpresora[i])->setText(QString::fromUtf8(m.campos[i]));
        return;
    }
    if (modelo.startsWith(QLatin1String(PrefijoImpresoraSistema)))
        habilita_impresora_tickets(false);
}

void frmOpcionesTPV::elige_modelo_cajon(const QString& modelo)
{
    for (const auto& m : ModelosCajon) {
        if (modelo != QString::fromUtf8(m.nombre))
            continue;
        // Changing the port here also runs regla_puerto() through the list's signal, so the serial
        // fields follow the preset.
        selecciona(comPuerto, QString::fromUtf8(m.puerto));
        bdCampo(CampoAperturaCajon)->setText(QString::fromUtf8(m.apertura));
        return;
    }
}

void frmOpcionesTPV::elige_modelo_visor(const QString& modelo)
{
    for (const auto& m : ModelosVisor) {
        if (modelo != QString::fromUtf8(m.nombre))
            continue;
        selecciona(comVisor, QString::fromUtf8(m.puerto));
        // Same pairing by position as for the printer, here through CamposModeloVisor.
        for (std::size_t i = 0; i < m.campos.size(); ++i)
            bdCampo(CamposModeloVisor[i])->setText(QString::fromUtf8(m.campos[i]));
        return;
    }
}

void frmOpcionesTPV::regla_puerto(const QString& puerto, int primer_campo)
{
    // Whatever is not recognised as parallel counts as serial, a half-typed path included, so the
    // fields may change state while the operator writes. With "LPT1" and 41 as first field, 41 to
    // 44 are disabled; with "COM 1" they are enabled.
    const bool serie = !es_paralelo(puerto);
    for (int i = primer_campo; i < primer_campo + 4; ++i) {
        bdCampo(i)->setEnabled(serie);
        etiCampo(i)->setEnabled(serie);
    }
}

void frmOpcionesTPV::limita_identificadores()
{
    // Each identifier may be as long as the reference: a length of 5 allows five characters. Until
    // the focus first leaves the length field, the limit of 13 from construction applies. The new
    // limit does not shorten texts already entered.
    const int limite = a_entero(bdCampo(CampoLongitudReferencia)->text());
    for (int i = PrimerIdentificador; i <= UltimoIdentificador; ++i)
        bdCampo(i)->setProperty("limite", limite > 0 ? limite : 0);
}

void frmOpcionesTPV::ejecuta_prueba(const std::function<void()>& prueba)
{
    // The test functions take no arguments, so what is on screen is stored first. A test therefore
    // saves the whole dialog, not just the device under test, and closing afterwards does not
    // bring the earlier values back.
    guarda_opciones_tpv();
    // Pending events are handled before and after the test, which lets the window repaint around a
    // call that may hold the thread.
    QCoreApplication::processEvents();
    if (prueba)
        prueba();
    QCoreApplication::processEvents();
}

void frmOpcionesTPV::prueba_impresora()
{
    ejecuta_prueba(pruebas_dispositivos().impresora);
}

void frmOpcionesTPV::prueba_cajon()
{
    ejecuta_prueba(pruebas_dispositivos().cajon);
}

void frmOpcionesTPV::prueba_visor()
{
    ejecuta_prueba(pruebas_dispositivos().visor);
}

// Accepting and rejecting both end here in Qt, so either way stores. It happens before the base
// call closes the dialog, while a message about a wrong port can still appear over it.
void frmOpcionesTPV::done(int resultado)
{
    guarda_opciones_tpv();
    guardada_ = true;
    QDialog::done(resultado);
}

bool frmOpcionesTPV::eventFilter(QObject* objeto, QEvent* evento)
{
    // Null for anything that is not an entry field, so the tests below double as a check of the
    // widget's type.
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const int codigo = codigo_tecla(tecla);
        // Consumed before the control or the dialog sees it: QDialog would otherwise press a
        // default button on Enter and reject on Esc.
        if (codigo == TeclaEnter || codigo == TeclaEsc) {
            tecla_intro(codigo);
            return true;
        }
        // Limits hold for what is typed: a longer stored value is shown and written back whole.
        if (campo && supera_largo(campo, tecla, campo->property("limite").toInt()))
            return true;
        // The filter's answer is returned as it is: true stops the key, false lets the field take
        // it.
        if (campo && campo->property("digitos").toBool())
            return filtra_tecla(campo, tecla, FiltroTeclas::Digitos);
    } else if (campo && evento->type() == QEvent::FocusIn) {
        selecciona_texto(campo);
    } else if (campo && evento->type() == QEvent::FocusOut && campo == bdCampo(CampoLongitudReferencia)) {
        limita_identificadores();
    }
    return QDialog::eventFilter(objeto, evento);
}

// The event filter sits on the children and not on the dialog, so an Esc delivered to the dialog
// itself arrives here, where the base class would reject.
void frmOpcionesTPV::keyPressEvent(QKeyEvent* e)
{
    // Esc moves back; it never closes the window.
    if (e->key() == Qt::Key_Escape) {
        tecla_intro(TeclaEsc);
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmOpcionesTPV::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    centra_formulario(this);
}

// The dialog lives on the stack for the length of the call. If it is left without passing through
// done(), the destructor stores the values on return.
void muestra_opciones_tpv()
{
    frmOpcionesTPV dialogo;
    dialogos().ejecuta(dialogo);
}

}  // namespace tpv

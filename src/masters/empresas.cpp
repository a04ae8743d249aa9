#include "masters/empresas.h"

#include "masters/piezas_ficha.h"

#include "companyfile/apertura.h"
#include "companyfile/empresas.h"
#include "companyfile/nueva_empresa.h"
#include "data/conexion.h"
#include "base/ajustes.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/escritorio.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"
#include "shell/buscar.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/identificadores.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tpv {

namespace {

// The most decimals the up-down of the frame "Decimales" offers; a digit typed goes as typed.
constexpr int MaximoDecimales = 4;

enum class Forma { Texto, Memo, Numero, Postal, Clave };

struct CampoEmpresa {
    int indice;
    const char* campo;     // field of "Datos Empresa"; nullptr for "Totales:" and the password
    const char* etiqueta;
    int pagina;            // -1 above the pages
    int largo;             // 0: no limit
    bool digitos;
    Forma forma;
    const char* tabla = nullptr;       // look-up table
    const char* campoNombre = nullptr; // its name field
};

// In keyboard order.
const CampoEmpresa Campos[] = {
    {0, "Codigo", "Código:", -1, 2, true, Forma::Numero},
    {1, "Nombre", "Nombre:", -1, 40, false, Forma::Texto},
    {2, "Razon Social", "Razon Social:", 0, 40, false, Forma::Texto},
    {28, "Año", "Año:", 0, 4, false, Forma::Numero},
    {27, "Actividad", "Actividad:", 0, 40, false, Forma::Texto},
    {3, "Domicilio", "Domicilio:", 0, 40, false, Forma::Texto},
    {4, "Codigo Postal", "Cod. Postal:", 0, 5, true, Forma::Postal},
    {5, "Poblacion", "Población:", 0, 40, false, Forma::Texto},
    {6, "Provincia", "Provincia:", 0, 25, false, Forma::Texto},
    {7, "Pais", "País:", 0, 25, false, Forma::Texto},
    {8, "Telefono 1", "Telefono 1:", 0, 17, false, Forma::Texto},
    {9, "Telefono 2", "Telefono 2:", 0, 17, false, Forma::Texto},
    {10, "Fax", "Fax:", 0, 17, false, Forma::Texto},
    {11, "E-Mail", "E-Mail:", 0, 50, false, Forma::Texto},
    {12, "Web", "Web:", 0, 50, false, Forma::Texto},
    {13, "NIF", "N.I.F:", 0, 15, false, Forma::Texto},
    {14, "Afiliacion", "Afiliación Seg. Social:", 0, 15, false, Forma::Texto},
    {15, "Registro Mercantil", "Reg. Mercantil:", 0, 80, false, Forma::Texto},
    {16, "Observaciones", "Observaciones:", 0, 0, false, Forma::Memo},
    {17, "Decimales Pesetas", "Pesetas:", 1, 1, true, Forma::Numero},
    {18, "Decimales Euros", "Euros:", 1, 1, true, Forma::Numero},
    {19, "Decimales Cantidades", "Cantidades:", 1, 1, true, Forma::Numero},
    {20, "Decimales Descuento", "Descuento:", 1, 1, true, Forma::Numero},
    {29, nullptr, "Totales:", 1, 1, true, Forma::Numero},
    {21, "Cliente Tickets", "Cliente Tickets Efectivo:", 1, 6, true, Forma::Numero, "Clientes", "Razon Social"},
    {25, "Cliente Tarjeta", "Cliente Tickets Tarjeta:", 1, 6, true, Forma::Numero, "Clientes", "Razon Social"},
    {22, "Caja Recibos", "Caja Predet. Recibos:", 1, 2, true, Forma::Numero, "Cajas", "Nombre"},
    {23, "Caja Pagos", "Caja Predet. Pagos:", 1, 2, true, Forma::Numero, "Cajas", "Nombre"},
    {26, nullptr, "", 1, 25, false, Forma::Clave},
    {24, "Archivo Imagen", "Archivo Imagen:", 1, 100, false, Forma::Texto},
};

const CampoEmpresa* campo_de(int indice)
{
    for (const CampoEmpresa& c : Campos)
        if (c.indice == indice)
            return &c;
    return nullptr;
}

const QStringList& palabras()
{
    static const QStringList p{QStringLiteral("Datos Empresa"), QStringLiteral("empresa "), QStringLiteral("de la "),
                               QStringLiteral("una "),          QStringLiteral("la "),      QStringLiteral("mostrada "),
                               QStringLiteral("primera "),      QStringLiteral("ultima "),  QStringLiteral("nueva "),
                               QString()};
    return p;
}

QString formatea_valor(const CampoEmpresa& c, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return c.forma == Forma::Postal ? QStringLiteral("00000") : QString();
    if (c.forma == Forma::Postal)
        return QStringLiteral("%1").arg(v.toLongLong(), 5, 10, QLatin1Char('0'));
    if (c.forma == Forma::Numero)
        return QString::number(v.toLongLong());
    return v.toString();
}

// A real move of the focus: the keyboard or the mouse, not a window change or a popup.
bool razon_real(Qt::FocusReason r)
{
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
           r == Qt::ShortcutFocusReason;
}

}  // namespace

frmEmpresas::frmEmpresas(QWidget* padre) : QWidget(padre), vigia_(this, [this] { al_activar(); })
{
    setObjectName(QStringLiteral("frmEmpresas"));
    setWindowTitle(TituloEmpresas);
    setProperty("HelpContextID", 1002);
    construye();
}

frmEmpresas::~frmEmpresas() = default;

QString frmEmpresas::Palabras(int n) const
{
    return n >= 1 && n <= palabras().size() ? palabras().at(n - 1) : QString();
}

QString frmEmpresas::MensajeModificado() const
{
    return QStringLiteral("Los datos de la empresa han sufrido modificaciones. ¿Desea guardar los cambios?");
}

QString frmEmpresas::MensajeGuardar() const
{
    return QStringLiteral("¿Guardar los datos ") + Palabras(3) + Palabras(2) + QStringLiteral("actual?");
}

// ============================================================================ building

void frmEmpresas::construye()
{
    auto* raiz = new QVBoxLayout(this);

    toolFichero_ = new QToolBar(this);
    toolFichero_->setObjectName(QStringLiteral("toolFichero"));
    toolFichero_->setIconSize(QSize(22, 22));
    toolFichero_->setMovable(false);
    toolFichero_->setFloatable(false);
    struct Boton {
        const char* clave;
        const char* texto;
        const char* ayuda;
    };
    const Boton lista[] = {{"guardar", "Guardar", "Guardar (Ctrl+G)"},
                           {"cancelar", "Cancelar", "Cancelar (Ctrl+C)"},
                           {nullptr, nullptr, nullptr},
                           {"actualizar", "Actualizar", "Actualizar (Ctrl+Z)"},
                           {nullptr, nullptr, nullptr},
                           {"ayuda", "Ayuda", "Ayuda (F1)"},
                           {"salir", "Salir", "Salir (Ctrl+S)"}};
    toolFichero_->addSeparator();
    for (const Boton& b : lista) {
        if (!b.clave) {
            toolFichero_->addSeparator();
            continue;
        }
        const QString clave = QString::fromUtf8(b.clave);
        QAction* a = toolFichero_->addAction(icono_boton(clave, style()), QString::fromUtf8(b.texto));
        a->setObjectName(clave);
        a->setToolTip(QString::fromUtf8(b.ayuda));
        connect(a, &QAction::triggered, this, [this, clave] { ejecuta_boton(clave); });
        botones_.insert(clave, a);
    }
    raiz->addWidget(toolFichero_);

    auto crea_linea = [this](const CampoEmpresa& c, QWidget* padre) -> QWidget* {
        QWidget* w;
        if (c.forma == Forma::Memo) {
            auto* m = new QPlainTextEdit(padre);
            m->setTabChangesFocus(true);
            connect(m, &QPlainTextEdit::textChanged, this, &frmEmpresas::marca_modificado);
            w = m;
        } else {
            auto* l = new QLineEdit(padre);
            if (c.largo > 0 || c.digitos)
                limita_tecleo(l, c.largo, c.digitos);
            if (c.forma == Forma::Clave) {
                l->setEchoMode(QLineEdit::Password);
                l->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
            }
            connect(l, &QLineEdit::textChanged, this, &frmEmpresas::marca_modificado);
            w = l;
        }
        w->setObjectName(QStringLiteral("bdCampo%1").arg(c.indice));
        pon_indice_campo(w, c.indice);  // what a quick creation records in CreandoAlta
        campos_.insert(c.indice, w);
        return w;
    };
    auto crea_etiqueta = [this](const CampoEmpresa& c, QWidget* padre) {
        auto* e = new QLabel(QString::fromUtf8(c.etiqueta), padre);
        e->setObjectName(QStringLiteral("etiCampo%1").arg(c.indice));
        etiquetas_.insert(c.indice, e);
        return e;
    };

    // Code and name, above the pages.
    auto* cabecera = new QFormLayout;
    for (int i : {0, 1}) {
        const CampoEmpresa& c = *campo_de(i);
        cabecera->addRow(crea_etiqueta(c, this), crea_linea(c, this));
    }
    raiz->addLayout(cabecera);

    tabFichero_ = new QTabWidget(this);
    tabFichero_->setObjectName(QStringLiteral("tabFichero"));
    auto* general = new QWidget;
    auto* configuracion = new QWidget;
    tabFichero_->addTab(general, QStringLiteral("&General"));
    tabFichero_->addTab(configuracion, QStringLiteral("&Configuración"));
    // The statistics and accumulations of the whole company: present, not available yet.
    tabFichero_->addTab(new QWidget, QStringLiteral("&Estadísticas"));
    tabFichero_->addTab(new QWidget, QStringLiteral("&Acumulados"));
    tabFichero_->setTabEnabled(2, false);
    tabFichero_->setTabEnabled(3, false);
    connect(tabFichero_, &QTabWidget::currentChanged, this, &frmEmpresas::pulsa_pestana);
    raiz->addWidget(tabFichero_);

    auto* fGeneral = new QGridLayout(general);
    int fila = 0, col = 0;
    for (const CampoEmpresa& c : Campos) {
        if (c.pagina != 0)
            continue;
        QWidget* w = crea_linea(c, general);
        if (c.forma == Forma::Memo) {
            if (col)
                ++fila;
            fGeneral->addWidget(crea_etiqueta(c, general), fila, 0, Qt::AlignTop);
            fGeneral->addWidget(w, fila, 1, 1, 3);
            ++fila;
            col = 0;
            continue;
        }
        fGeneral->addWidget(crea_etiqueta(c, general), fila, col * 2);
        fGeneral->addWidget(w, fila, col * 2 + 1);
        if (++col == 2) {
            col = 0;
            ++fila;
        }
    }

    auto* fConf = new QGridLayout(configuracion);
    auto* decimales = new QGroupBox(QStringLiteral("Decimales"), configuracion);
    auto* fDec = new QFormLayout(decimales);
    for (int i : {17, 18, 19, 20, 29}) {
        const CampoEmpresa& c = *campo_de(i);
        auto* celda = new QWidget(decimales);
        auto* h = new QHBoxLayout(celda);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        QWidget* linea = crea_linea(c, celda);
        linea->setFixedWidth(linea->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 3 + 14);
        h->addWidget(linea);
        // The up-down steps the field between no decimals and the most any amount uses.
        QWidget* flechas = crea_flechas(celda, linea, [this, i](int paso) {
            const QString t = texto(i);
            const int valor = std::clamp((t.isEmpty() ? -paso : t.toInt()) + paso, 0, MaximoDecimales);
            pon_texto(i, QString::number(valor));
        }, &flechas_);
        flechas->setObjectName(QStringLiteral("updownCampo%1").arg(i));
        h->addWidget(flechas);
        h->addStretch(1);
        fDec->addRow(crea_etiqueta(c, decimales), celda);
    }
    fConf->addWidget(decimales, 0, 0, 3, 1);

    auto* opciones = new QFormLayout;
    comMoneda_ = new QComboBox(configuracion);
    comMoneda_->setObjectName(QStringLiteral("comMonedaPrincipal"));
    opciones->addRow(new QLabel(QStringLiteral("Moneda Principal:"), configuracion), comMoneda_);
    auto caja = [&](QCheckBox*& destino, const char* nombre, const QString& texto) {
        destino = new QCheckBox(texto, configuracion);
        destino->setObjectName(QString::fromUtf8(nombre));
        connect(destino, &QCheckBox::toggled, this, &frmEmpresas::marca_modificado);
        opciones->addRow(destino);
    };
    caja(chkDual_, "chkDual", QString());
    caja(chkRiesgo_, "chkRiesgo", QStringLiteral("Avisar cuando un cliente supere su riesgo máximo"));
    caja(chkBeneficio_, "chkBeneficio", QStringLiteral("Actualizar PVP's según Beneficio al comprar"));
    caja(chkTalla_, "chkTalla", QStringLiteral("Preguntar Talla y Color en Ventas y Compras"));
    caja(chkRapidos_, "chkRapidos", QStringLiteral("Tickets Rapidos"));
    comEstado_ = new QComboBox(configuracion);
    comEstado_->setObjectName(QStringLiteral("comEstado"));
    opciones->addRow(new QLabel(QStringLiteral("Predet. Rec. y Pagos:"), configuracion), comEstado_);
    chkContrasena_ = new QCheckBox(QStringLiteral("Contraseña:"), configuracion);
    chkContrasena_->setObjectName(QStringLiteral("chkContraseña"));
    connect(chkContrasena_, &QCheckBox::clicked, this, &frmEmpresas::pulsa_contrasena);
    opciones->addRow(chkContrasena_, crea_linea(*campo_de(26), configuracion));
    fConf->addLayout(opciones, 0, 1);

    auto* busquedas = new QGridLayout;
    int f = 0;
    for (int i : {21, 25, 22, 23}) {
        const CampoEmpresa& c = *campo_de(i);
        busquedas->addWidget(crea_etiqueta(c, configuracion), f, 0);
        busquedas->addWidget(crea_linea(c, configuracion), f, 1);
        auto* b = new QToolButton(configuracion);
        b->setObjectName(QStringLiteral("btnBuscar%1").arg(i));
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        b->setToolTip(QStringLiteral("Buscar ") + QString::fromUtf8(c.tabla));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] { busqueda_campo(i); });
        buscar_.insert(i, b);
        busquedas->addWidget(b, f, 2);
        auto* n = new QLabel(configuracion);
        n->setObjectName(QStringLiteral("etiNombre%1").arg(i));
        n->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        n->setMinimumWidth(120);
        nombres_.insert(i, n);
        busquedas->addWidget(n, f, 3);
        ++f;
    }
    const CampoEmpresa& imagen = *campo_de(24);
    busquedas->addWidget(crea_etiqueta(imagen, configuracion), f, 0);
    auto* celdaImagen = new QHBoxLayout;
    celdaImagen->addWidget(crea_linea(imagen, configuracion), 1);
    btnAbrir_ = crea_boton_abrir_imagen(configuracion, 24);
    btnEditar_ = crea_boton_ver_imagen(configuracion, 24);
    connect(btnAbrir_, &QToolButton::clicked, this, [this] { elige_imagen(qobject_cast<QLineEdit*>(bdCampo(24))); });
    connect(btnEditar_, &QToolButton::clicked, this, [this] { abre_imagen(texto(24)); });
    celdaImagen->addWidget(btnAbrir_);
    celdaImagen->addWidget(btnEditar_);
    busquedas->addLayout(celdaImagen, f, 1, 1, 3);
    fConf->addLayout(busquedas, 1, 1);
    imagenEmpresa_ = crea_marco_imagen(configuracion, QStringLiteral("ImagenEmpresa"), 150);
    fConf->addWidget(imagenEmpresa_, 3, 0, Qt::AlignTop | Qt::AlignHCenter);
    fConf->setRowStretch(4, 1);

    // While a look-up field has the focus its timer writes the search hint every 250 ms; the
    // two customer fields share one.
    for (int t : {21, 22, 23}) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("timerBuscar%1").arg(t));
        timer->setInterval(250);
        const QString pista = t == 21 ? QStringLiteral("  F4 Buscar Cliente ") : QStringLiteral("  F4 Buscar Caja ");
        connect(timer, &QTimer::timeout, this, [pista] { escribe_panel(1, pista); });
        timers_.insert(t, timer);
    }

    inicio_formulario();

    // Keys, focus and mouse of every control reach the window before the control.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    for (QWidget* w : std::as_const(campos_))
        w->setMouseTracking(true);
    for (QLabel* l : findChildren<QLabel*>())
        l->setMouseTracking(true);
    for (QAction* a : toolFichero_->actions())
        if (QWidget* w = toolFichero_->widgetForAction(a)) {
            w->setFocusPolicy(Qt::NoFocus);
            w->setMouseTracking(true);
        }
    toolFichero_->setMouseTracking(true);
    tabFichero_->setMouseTracking(true);
    for (int p = 0; p < tabFichero_->count(); ++p)
        tabFichero_->widget(p)->setMouseTracking(true);
    for (QGroupBox* marco : findChildren<QGroupBox*>())
        marco->setMouseTracking(true);
    setMouseTracking(true);
    resize(760, 560);
}

void frmEmpresas::inicio_formulario()
{
    rellenando_ = true;
    comEstado_->clear();
    comEstado_->addItems({QStringLiteral("Pagado"), QStringLiteral("Pendiente")});
    comEstado_->setCurrentIndex(0);
    connect(comEstado_, &QComboBox::currentIndexChanged, this, &frmEmpresas::marca_modificado, Qt::UniqueConnection);

    comMoneda_->clear();
    monedaUno_ = lee_ajuste(SeccionOpciones, QStringLiteral("TextoMonedaSecundaria"));
    if (monedaUno_.isEmpty())
        monedaUno_ = QStringLiteral("Pesetas");
    etiCampo(17)->setText(monedaUno_ + QLatin1Char(':'));
    comMoneda_->addItem(monedaUno_);
    monedaDos_ = lee_ajuste(SeccionOpciones, QStringLiteral("TextoMonedaPrincipal"));
    if (monedaDos_.isEmpty())
        monedaDos_ = QStringLiteral("Euros");
    etiCampo(18)->setText(monedaDos_ + QLatin1Char(':'));
    comMoneda_->addItem(monedaDos_);
    comMoneda_->setCurrentIndex(0);
    chkDual_->setText(QStringLiteral("Informacion Dual (") + monedaDos_ + QStringLiteral(" y ") + monedaUno_ + QLatin1Char(')'));
    connect(comMoneda_, &QComboBox::currentIndexChanged, this, &frmEmpresas::pulsa_moneda, Qt::UniqueConnection);
    rellenando_ = false;
}

// ============================================================================ load and activation

void frmEmpresas::carga()
{
    cargaHecha_ = true;
    cargado_ = true;
    if (!hay_base_datos() && !vp().FicheroEmpresa.isEmpty()) {
        try {
            asegura_base_datos();
        } catch (const ErrorTPV& e) {
            cargado_ = false;
            informa_error(e);
            return;
        }
    }
    if (!hay_base_datos()) {
        if (altaRapida_.isEmpty()) {
            // Only a new company can start without an open company.
            cargado_ = false;
            informa_error(91, QStringLiteral("No hay ninguna empresa abierta."));
            return;
        }
        sinEmpresa_ = true;
        registro_.reset();
        muestra_registro();
        return;
    }
    try {
        registro_ = lee_datos_empresa(base_datos());
    } catch (const ErrorTPV& e) {
        cargado_ = false;
        informa_error(e);
        return;
    }
    muestra_registro();
}

void frmEmpresas::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!subventana_)
        subventana_ = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!cargaHecha_) {
        centra_formulario(subventana_ ? static_cast<QWidget*>(subventana_.data()) : this);
        carga();
    }
    vigia_.conecta(subventana_);
}

void frmEmpresas::al_activar()
{
    if (cerrada_)
        return;
    if (!cargado_) {
        cierra_ventana();
        return;
    }
    if (creandoAlta_ != 0) {
        if (QWidget* w = bdCampo(creandoAlta_); w && w->isEnabled())
            w->setFocus();
        creandoAlta_ = 0;
        return;
    }
    if (!altaRapida_.isEmpty()) {
        // A creation in progress keeps what the operator typed, as in every record window; it
        // starts again only after a cancel.
        if (anadiendo_)
            return;
        tabFichero_->setTabVisible(2, false);
        tabFichero_->setTabVisible(3, false);
        if (!HayRegistros())
            habilita_todo();
        anadiendo_ = true;
        bdCampo(0)->setEnabled(true);
        habilita_botones(toolFichero_, 2, true);
        rellenando_ = true;
        pon_texto(28, QString::number(QDate::currentDate().year()));
        if (!HayRegistros()) {
            // The first company of an installation starts from the program's own defaults:
            // euros as the main currency, 0 decimals for pesetas and 2 for the rest.
            pon_texto(17, QStringLiteral("0"));
            pon_texto(18, QStringLiteral("2"));
            pon_texto(19, QStringLiteral("2"));
            pon_texto(20, QStringLiteral("2"));
            comMoneda_->setCurrentIndex(1);
            chkDual_->setChecked(true);
        }
        pon_texto(0, altaRapida_);
        pon_texto(1, QString());
        rellenando_ = false;
        bdCampo(1)->setFocus();
        return;
    }
    if (HayRegistros())
        bdCampo(1)->setFocus();
    else
        tabFichero_->setFocus();
}

void frmEmpresas::cierra_ventana()
{
    cerrada_ = true;
    if (subventana_)
        subventana_->close();
    else
        close();
}

void frmEmpresas::closeEvent(QCloseEvent* e)
{
    // As every record window: closing by the close box or "Cerrar todas" asks about pending
    // changes, so that they are never dropped unseen; Cancel keeps the window open.
    if (!cerrada_ && cargado_ && pregunta_guardar()) {
        e->ignore();
        return;
    }
    cerrada_ = true;
    for (QTimer* t : std::as_const(timers_))
        t->stop();
    QWidget::closeEvent(e);
}

// ============================================================================ fields

QString frmEmpresas::texto(int indice) const
{
    QWidget* w = bdCampo(indice);
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    return {};
}

void frmEmpresas::pon_texto(int indice, const QString& t)
{
    QWidget* w = bdCampo(indice);
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->setText(t);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(t);
}

void frmEmpresas::limpia_pestana_general()
{
    const bool antes = rellenando_;
    rellenando_ = true;
    for (const CampoEmpresa& c : Campos)
        pon_texto(c.indice, QString());
    for (QCheckBox* b : {chkDual_, chkRiesgo_, chkBeneficio_, chkTalla_, chkRapidos_})
        b->setChecked(false);
    comEstado_->setCurrentIndex(0);
    imagenEmpresa_->clear();
    rellenando_ = antes;
}

void frmEmpresas::limpia_todo()
{
    limpia_pestana_general();
}

void frmEmpresas::habilita_todo()
{
    for (QAction* a : std::as_const(botones_))
        a->setEnabled(true);
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
        it.value()->setEnabled(it.key() != 26 || chkContrasena_->isChecked());
    for (QCheckBox* b : {chkDual_, chkRiesgo_, chkBeneficio_, chkTalla_, chkRapidos_})
        b->setEnabled(true);
    for (QToolButton* b : std::as_const(buscar_))
        b->setEnabled(true);
    for (QAbstractButton* b : std::as_const(flechas_))
        b->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(btnAbrir_), static_cast<QWidget*>(btnEditar_),
                       static_cast<QWidget*>(imagenEmpresa_)})
        w->setEnabled(true);
}

void frmEmpresas::inhabilita_todo()
{
    for (QAction* a : std::as_const(botones_))
        a->setEnabled(false);
    for (QWidget* w : std::as_const(campos_))
        w->setEnabled(false);
    for (QCheckBox* b : {chkDual_, chkRiesgo_, chkBeneficio_, chkTalla_, chkRapidos_})
        b->setEnabled(false);
    for (QToolButton* b : std::as_const(buscar_))
        b->setEnabled(false);
    for (QAbstractButton* b : std::as_const(flechas_))
        b->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(btnAbrir_), static_cast<QWidget*>(btnEditar_),
                       static_cast<QWidget*>(imagenEmpresa_)})
        w->setEnabled(false);
}

void frmEmpresas::marca_modificado()
{
    if (rellenando_ || modificado_ || anadiendo_)
        return;
    modificado_ = true;
    bdCampo(0)->setEnabled(false);
    habilita_botones(toolFichero_, 2, true);
}

void frmEmpresas::pulsa_contrasena()
{
    marca_modificado();
    QWidget* clave = bdCampo(26);
    if (!chkContrasena_->isChecked()) {
        pon_texto(26, QString());
        clave->setEnabled(false);
    } else {
        clave->setEnabled(true);
    }
}

void frmEmpresas::pulsa_moneda()
{
    QString uno = lee_ajuste(SeccionOpciones, QStringLiteral("TextoMonedaSecundaria"));
    if (uno.isEmpty())
        uno = QStringLiteral("Pesetas");
    QString dos = lee_ajuste(SeccionOpciones, QStringLiteral("TextoMonedaPrincipal"));
    if (dos.isEmpty())
        dos = QStringLiteral("Euros");
    const int i = comMoneda_->currentIndex();
    if (i == 0)
        chkDual_->setText(QStringLiteral("Información Dual (") + uno + QStringLiteral(" y ") + dos + QLatin1Char(')'));
    else if (i == 1)
        chkDual_->setText(QStringLiteral("Información Dual (") + dos + QStringLiteral(" y ") + uno + QLatin1Char(')'));
    marca_modificado();
}

void frmEmpresas::pulsa_pestana(int pagina)
{
    QWidget* destino = pagina == 0 ? bdCampo(2) : pagina == 1 ? bdCampo(17) : nullptr;
    if (destino && destino->isEnabled())
        destino->setFocus(Qt::OtherFocusReason);
}

void frmEmpresas::muestra_nombre_codigo(int indice)
{
    const CampoEmpresa* c = campo_de(indice);
    QLabel* n = etiNombre(indice);
    if (!c || !c->tabla || !n)
        return;
    const QString codigo = texto(indice);
    if (codigo.isEmpty() || !hay_base_datos()) {
        n->clear();
        return;
    }
    n->setText(descripcion_codigo(QString::fromUtf8(c->tabla), codigo, QString::fromUtf8(c->campoNombre), false, true));
}

void frmEmpresas::sale_campo(int indice)
{
    const CampoEmpresa* c = campo_de(indice);
    if (!c)
        return;
    auto* linea = qobject_cast<QLineEdit*>(bdCampo(indice));
    if (c->tabla) {
        // The first company of an installation has no customers or tills to look up yet.
        if (!hay_base_datos())
            return;
        comprueba_codigo_alta(bdCampo(indice), etiNombre(indice), QString::fromUtf8(c->tabla),
                              QString::fromUtf8(c->campoNombre));
        limpia_mensaje();
    } else if (indice == 4) {
        if (linea && ajuste_si(ajuste::ComprobarProvincia))
            provincia_codigo_postal(linea, qobject_cast<QLineEdit*>(bdCampo(6)));
    } else if (indice == 13) {
        if (linea && ajuste_si(ajuste::ComprobarNIF))
            calcula_letra_nif(linea);
    } else if (indice == 24) {
        carga_imagen(imagenEmpresa_, texto(24), true);
    }
}

void frmEmpresas::busqueda_campo(int indice)
{
    const CampoEmpresa* c = campo_de(indice);
    if (!c || !c->tabla || !hay_base_datos())
        return;
    abre_busqueda(bdCampo(indice), etiNombre(indice), QString::fromUtf8(c->tabla), QStringLiteral("Codigo"),
                  QString::fromUtf8(c->campoNombre), true, QString(), false);
}

void frmEmpresas::doble_clic(int indice)
{
    if (indice == 11)
        abre_con_windows(QStringLiteral("mailto:") + texto(indice), QStringLiteral("open"));
    else if (indice == 12)
        abre_con_windows(texto(indice), QStringLiteral("open"));
}

// ============================================================================ showing

void frmEmpresas::pon_modo_mostrar()
{
    modificado_ = false;
    anadiendo_ = false;
    bdCampo(0)->setEnabled(false);
    habilita_botones(toolFichero_, 2, false);
}

void frmEmpresas::muestra_vacia()
{
    limpia_todo();
    inhabilita_todo();
    modificado_ = false;
    anadiendo_ = false;
    habilita_botones(toolFichero_, 1, true);  // "ayuda" and "salir"; this window has no "añadir"
}

void frmEmpresas::muestra_registro()
{
    if (!registro_) {
        muestra_vacia();
        return;
    }
    habilita_todo();
    const QVariantMap& v = registro_->campos;
    rellenando_ = true;
    for (const CampoEmpresa& c : Campos)
        if (c.campo)
            pon_texto(c.indice, formatea_valor(c, v.value(QString::fromUtf8(c.campo))));
    pon_texto(29, registro_->totales.isEmpty() ? QStringLiteral("2") : registro_->totales);
    const int moneda = v.value(QStringLiteral("Moneda Principal")).toInt();
    rellenando_ = false;
    // The caption of the dual box follows the selection, also when it is the program's. A value
    // the list does not hold shows no entry and is written back as it was.
    comMoneda_->setCurrentIndex(moneda == 1 || moneda == 2 ? moneda - 1 : -1);
    pulsa_moneda();
    rellenando_ = true;
    chkDual_->setChecked(v.value(QStringLiteral("Dual")).toBool());
    chkRiesgo_->setChecked(v.value(QStringLiteral("Avisar Riesgo")).toBool());
    chkBeneficio_->setChecked(v.value(QStringLiteral("Actualizar PVP")).toBool());
    chkTalla_->setChecked(v.value(QStringLiteral("Preguntar Talla")).toBool());
    chkRapidos_->setChecked(v.value(QStringLiteral("Tickets Rapidos")).toBool());
    chkContrasena_->setChecked(registro_->clave.marcada);
    pon_texto(26, QString());
    bdCampo(26)->setEnabled(registro_->clave.marcada);
    comEstado_->setCurrentIndex(comEstado_->findText(v.value(QStringLiteral("Estado")).toString()));
    rellenando_ = false;
    for (int i : {21, 25, 22, 23})
        muestra_nombre_codigo(i);
    pon_modo_mostrar();
    // The picture comes last: a file that was moved leaves the record fully shown, and a report.
    carga_imagen(imagenEmpresa_, texto(24), true);
}

// ============================================================================ saving

DatosEmpresa frmEmpresas::datos_ventana() const
{
    DatosEmpresa d;
    for (const CampoEmpresa& c : Campos)
        if (c.campo)
            d.campos.insert(QString::fromUtf8(c.campo), texto(c.indice));
    // A list showing no entry keeps the stored value.
    const QVariantMap guardado = registro_ ? registro_->campos : QVariantMap();
    d.campos.insert(QStringLiteral("Moneda Principal"), comMoneda_->currentIndex() >= 0
                                                            ? QVariant(comMoneda_->currentIndex() + 1)
                                                            : guardado.value(QStringLiteral("Moneda Principal"), 0));
    d.campos.insert(QStringLiteral("Dual"), chkDual_->isChecked());
    d.campos.insert(QStringLiteral("Avisar Riesgo"), chkRiesgo_->isChecked());
    d.campos.insert(QStringLiteral("Actualizar PVP"), chkBeneficio_->isChecked());
    d.campos.insert(QStringLiteral("Preguntar Talla"), chkTalla_->isChecked());
    d.campos.insert(QStringLiteral("Tickets Rapidos"), chkRapidos_->isChecked());
    d.campos.insert(QStringLiteral("Estado"), comEstado_->currentIndex() >= 0
                                                  ? QVariant(comEstado_->currentText())
                                                  : guardado.value(QStringLiteral("Estado"), QString()));
    d.clave.marcada = chkContrasena_->isChecked();
    d.clave.tecleada = texto(26);
    d.totales = texto(29);
    return d;
}

bool frmEmpresas::guarda_registro()
{
    if (anadiendo_ && campo_obligatorio(bdCampo(0), etiCampo(0), TituloEmpresas))
        return false;
    if (campo_obligatorio(bdCampo(1), etiCampo(1), TituloEmpresas))
        return false;
    if (anadiendo_)
        return crea_nueva_empresa();
    if (modificado_)
        return guarda_existente();
    return false;
}

bool frmEmpresas::crea_nueva_empresa()
{
    const QString codigo = texto(0);
    auto ya_existe = [this] {
        mensaje(MensajeCodigoExiste, Icono::Informacion, Botones::Aceptar, TituloEmpresas);
        bdCampo(0)->setFocus();
        return false;
    };
    if (existe_empresa(codigo))
        return ya_existe();
    bool numerico = false;
    const int numero = codigo.toInt(&numerico);
    try {
        if (!numerico)
            throw ErrorTPV(13, QStringLiteral("No coinciden los tipos"));
        if (crea_empresa(numero, datos_ventana()) == ResultadoNuevaEmpresa::CodigoExiste)
            return ya_existe();
    } catch (const ErrorTPV& e) {
        informa_error(e);
        return false;
    } catch (const std::exception& e) {
        informa_error(e);
        return false;
    }
    pon_modo_mostrar();
    mensaje(mensaje_empresa_creada(codigo, texto(1)), Icono::Informacion, Botones::Aceptar, TituloCrearEmpresa);
    QTimer::singleShot(0, this, &frmEmpresas::salir);
    return true;
}

bool frmEmpresas::guarda_existente()
{
    try {
        escribe_datos_empresa(base_datos(), datos_ventana());
    } catch (const ErrorTPV& e) {
        informa_error(e);
        return false;
    }
    modificado_ = false;
    habilita_botones(toolFichero_, 2, false);
    carga_opciones_empresa();
    try {
        registro_ = lee_datos_empresa(base_datos());
    } catch (const ErrorTPV& e) {
        informa_error(e);
    }
    muestra_registro();
    return true;
}

bool frmEmpresas::pregunta_guardar()
{
    if (!modificado_ && !anadiendo_)
        return false;
    switch (mensaje(MensajeModificado(), Icono::Pregunta, Botones::SiNoCancelar, TituloEmpresas)) {
    case Respuesta::Si:
        return !guarda_registro();
    case Respuesta::No:
        return false;
    default:
        return true;
    }
}

void frmEmpresas::cancela_registro()
{
    if (anadiendo_ && HayRegistros()) {
        anadiendo_ = false;
        muestra_registro();
    } else if (anadiendo_) {
        muestra_vacia();
    } else if (modificado_) {
        modificado_ = false;
        muestra_registro();
    }
}

void frmEmpresas::actualiza_fichero()
{
    if (pregunta_guardar())
        return;
    if (!sinEmpresa_) {
        try {
            registro_ = lee_datos_empresa(base_datos());
        } catch (const ErrorTPV& e) {
            informa_error(e);
            cierra_ventana();
            return;
        }
    }
    muestra_registro();
}

void frmEmpresas::salir()
{
    if (cerrada_ || pregunta_guardar())
        return;
    cierra_ventana();
}

void frmEmpresas::ejecuta_boton(const QString& clave)
{
    if (clave == BotonGuardar)
        guarda_registro();
    else if (clave == BotonCancelar)
        cancela_registro();
    else if (clave == QLatin1String("actualizar"))
        actualiza_fichero();
    else if (clave == BotonAyuda) {
        QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(foco, &f1);
    } else if (clave == BotonSalir)
        salir();
}

// ============================================================================ keys

QTimer* frmEmpresas::timer_de(int indice) const
{
    return timers_.value(indice == 25 ? 21 : indice);
}

QString frmEmpresas::pista_boton(const QString& clave) const
{
    return botones_.contains(clave) ? tpv::pista_boton(clave, palabras()) : QString();
}

bool frmEmpresas::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::FocusIn: {
        auto* w = objeto->isWidgetType() ? static_cast<QWidget*>(objeto) : nullptr;
        const int i = w ? campos_.key(w, -1) : -1;
        if (i < 0)
            break;
        selecciona_texto(w);
        if (QTimer* t = timer_de(i))
            t->start();
        break;
    }
    case QEvent::FocusOut: {
        auto* w = objeto->isWidgetType() ? static_cast<QWidget*>(objeto) : nullptr;
        const int i = w ? campos_.key(w, -1) : -1;
        if (i < 0)
            break;
        if (QTimer* t = timer_de(i); t && t->isActive()) {
            t->stop();
            limpia_mensaje();
        }
        // Only a real move inside this window checks the field: not a window change, not a popup.
        // Tab from the last field passes through the frame of the window on its way to the first.
        QWidget* nuevo = QApplication::focusWidget();
        if (razon_real(static_cast<QFocusEvent*>(evento)->reason()) && nuevo &&
            (isAncestorOf(nuevo) || (subventana_ && nuevo == subventana_)))
            sale_campo(i);
        break;
    }
    case QEvent::MouseButtonDblClick: {
        auto* w = objeto->isWidgetType() ? static_cast<QWidget*>(objeto) : nullptr;
        const int i = w ? campos_.key(w, -1) : -1;
        if (i >= 0)
            doble_clic(i);
        else if (w && w == imagenEmpresa_ && w->isEnabled())
            abre_imagen(texto(24));
        break;
    }
    case QEvent::MouseMove:
    case QEvent::Enter: {
        auto* w = objeto->isWidgetType() ? static_cast<QWidget*>(objeto) : nullptr;
        if (!w)
            break;
        const auto pista = [this](int posicion) {
            const QList<QAction*> acciones = toolFichero_->actions();
            return posicion >= 1 && posicion <= acciones.size() ? pista_boton(acciones.at(posicion - 1)->objectName())
                                                                : QString();
        };
        if (pista_bajo_raton(evento, w, toolFichero_, pista))
            break;
        if (evento->type() == QEvent::MouseMove &&
                   (w == this || w == tabFichero_ || tabFichero_->indexOf(w) >= 0 || qobject_cast<QGroupBox*>(w) ||
                    campos_.key(w, -1) >= 0 ||
                    (qobject_cast<QLabel*>(w) && nombres_.key(static_cast<QLabel*>(w), -1) < 0))) {
            limpia_mensaje();
        }
        break;
    }
    default:
        break;
    }
    if (evento->type() == QEvent::ShortcutOverride || evento->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evento);
        const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const bool ctrl = mods == Qt::ControlModifier;
        const int k = e->key();
        const bool propia = ctrl && (k == Qt::Key_G || k == Qt::Key_C || k == Qt::Key_Z || k == Qt::Key_S);
        if (evento->type() == QEvent::ShortcutOverride) {
            if (propia) {
                e->accept();
                return true;
            }
        } else if (auto* w = qobject_cast<QWidget*>(objeto);
                   w && (w == QApplication::focusWidget() || (w == this && !QApplication::focusWidget())) &&
                   tecla(w, e)) {
            // Once per key: not again as the key travels up to the control's parents.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

bool frmEmpresas::tecla(QWidget* foco, QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4) {
        // F4 in a look-up field, with any shift: its search. The key goes on to the field.
        const int i = campos_.key(foco, -1);
        const CampoEmpresa* c = campo_de(i);
        if (foco == QApplication::focusWidget() && c && c->tabla)
            busqueda_campo(i);
        return false;
    }
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier) {
        switch (e->key()) {
        case Qt::Key_G: guarda_registro(); return true;
        case Qt::Key_C: cancela_registro(); return true;
        case Qt::Key_Z: actualiza_fichero(); return true;
        case Qt::Key_S: salir(); return true;
        default: return false;
        }
    }
    if (mods & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const bool intro = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    if (!intro && !esc)
        return false;
    if (esc) {
        if (foco == bdCampo(0) || (foco == bdCampo(1) && !anadiendo_))
            cancela_registro();
        else
            focusNextPrevChild(false);
        return true;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(foco); m && !m->toPlainText().isEmpty())
        return false;
    if (foco == bdCampo(24)) {
        if ((anadiendo_ || modificado_) && pregunta_si(MensajeGuardar(), TituloEmpresas)) {
            if (guarda_registro() && altaRapida_.isEmpty()) {
                tabFichero_->setCurrentIndex(0);
                if (bdCampo(2)->isEnabled())
                    bdCampo(2)->setFocus();
            }
        }
        return true;
    }
    focusNextPrevChild(true);
    return true;
}

}  // namespace tpv

#include "masters/ficha_maestra.h"

#include "masters/piezas_ficha.h"

#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/cursor.h"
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
#include "rules/conversiones.h"
#include "shell/formularios.h"
#include "shell/identificadores.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tpv {

namespace {

constexpr int TeclaEnter = 13;
constexpr int TeclaEsc = 27;

// The toolbar: 25 positions, separators as "".
const QStringList& claves_barra()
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

QString tooltip_boton(const QString& clave)
{
    static const QHash<QString, QString> t{
        {QStringLiteral("guardar"), QStringLiteral("Guardar (Ctrl+G)")},
        {QStringLiteral("cancelar"), QStringLiteral("Cancelar (Ctrl+C)")},
        {QStringLiteral("añadir"), QStringLiteral("Añadir (Ctrl+D)")},
        {QStringLiteral("eliminar"), QStringLiteral("Eliminar (Ctrl+M)")},
        {QStringLiteral("primero"), QStringLiteral("Primero (Ctrl+Mayus+flecha izq.)")},
        {QStringLiteral("anterior"), QStringLiteral("Anterior (Ctrl+flecha izq.)")},
        {QStringLiteral("siguiente"), QStringLiteral("Siguiente (Ctrl+flecha der.)")},
        {QStringLiteral("ultimo"), QStringLiteral("Ultimo (Ctrl+Mayus+flecha der.)")},
        {QStringLiteral("actualizar"), QStringLiteral("Actualizar (Ctrl+Z)")},
        {QStringLiteral("buscar"), QStringLiteral("Buscar (Ctrl+B)")},
        {QStringLiteral("orden codigo"), QStringLiteral("Orden por código (Ctrl+O)")},
        {QStringLiteral("orden nombre"), QStringLiteral("Orden por nombre (Ctrl+R)")},
        {QStringLiteral("imprimir"), QStringLiteral("Imprimir (Ctrl+I)")},
        {QStringLiteral("duplicar"), QStringLiteral("Duplicar")},
        {QStringLiteral("ayuda"), QStringLiteral("Ayuda (F1)")},
        {QStringLiteral("salir"), QStringLiteral("Salir (Ctrl+S)")},
    };
    return t.value(clave);
}

bool solo_digitos(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A real move of the focus: the keyboard or the mouse, not a window change or a popup.
bool razon_real(Qt::FocusReason r)
{
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
           r == Qt::ShortcutFocusReason;
}

int ancho_caracteres(const QWidget* w, int caracteres)
{
    return w->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (caracteres + 1) + 14;
}

}  // namespace

// ============================================================================ construction

FicheroMaestro::FicheroMaestro(DescripcionFicha descripcion, QWidget* padre)
    : QWidget(padre), d_(std::move(descripcion)), vigia_(this, [this] { al_activar(); })
{
    setObjectName(d_.nombre);
    setWindowTitle(d_.titulo);
    setProperty("HelpContextID", d_.ayuda);
    timerBuscar_ = new QTimer(this);
    timerBuscar_->setInterval(250);
    connect(timerBuscar_, &QTimer::timeout, this, [this] {
        if (const ControlFicha* c = d_.control(campoTemporizador_))
            escribe_panel(1, c->pista);
    });
    construye();
    resize(d_.tamano);
}

FicheroMaestro::~FicheroMaestro() = default;

void FicheroMaestro::construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 4, 6, 6);
    raiz->setSpacing(6);

    construye_barra();
    raiz->addWidget(toolFichero_);

    // The code and the name stand above the pages.
    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(6);
    for (const ControlFicha& c : d_.controles) {
        if (c.pos.pagina >= 0)
            continue;
        auto* etiqueta = new QLabel(c.etiqueta, this);
        etiquetas_.insert(c.indice, etiqueta);
        if (!cabecera->isEmpty())
            cabecera->addSpacing(12);
        cabecera->addWidget(etiqueta);
        QWidget* celda = construye_control(c, this);
        cabecera->addWidget(celda, c.largo > 12 ? 1 : 0);
        QFont f = bdCampo(c.indice)->font();
        f.setBold(true);
        bdCampo(c.indice)->setFont(f);
    }
    raiz->addLayout(cabecera);

    tabFichero_ = new QTabWidget(this);
    tabFichero_->setObjectName(QStringLiteral("tabFichero"));
    raiz->addWidget(tabFichero_, 1);

    for (int p = 0; p < d_.paginas.size(); ++p) {
        auto* pagina = new QWidget;
        pagina->setObjectName(QStringLiteral("Pagina%1").arg(p));
        tabFichero_->addTab(pagina, d_.paginas.at(p));
        if (p >= d_.paginas_registro) {
            // The statistics pages: filled by the statistics of the program, here empty and off.
            auto* v = new QVBoxLayout(pagina);
            if (p == d_.paginas_registro + 2 && !d_.documentos.isEmpty()) {
                auto* fila = new QHBoxLayout;
                fila->addWidget(new QLabel(QStringLiteral("Mostrar Documentos:"), pagina));
                comTipDocumentos_ = new QComboBox(pagina);
                comTipDocumentos_->setObjectName(QStringLiteral("comTipDocumentos"));
                fila->addWidget(comTipDocumentos_);
                fila->addStretch(1);
                v->addLayout(fila);
            }
            v->addStretch(1);
            tabFichero_->setTabEnabled(p, false);
            continue;
        }
        auto* horizontal = new QHBoxLayout(pagina);
        horizontal->setContentsMargins(8, 8, 8, 8);
        horizontal->setSpacing(10);
        auto* columna = new QVBoxLayout;
        columna->setSpacing(8);
        horizontal->addLayout(columna, 1);

        // The frames of the page, each a grid of label / control pairs in two halves.
        QHash<int, QGridLayout*> rejillas;
        int numeroMarco = 0;
        for (const MarcoFicha& m : d_.marcos) {
            if (m.pagina != p)
                continue;
            QWidget* caja = nullptr;
            if (m.titulo.isEmpty()) {
                caja = new QWidget(pagina);
            } else {
                caja = new QGroupBox(m.titulo, pagina);
            }
            auto* rejilla = new QGridLayout(caja);
            if (m.titulo.isEmpty())
                rejilla->setContentsMargins(0, 0, 0, 0);
            rejilla->setHorizontalSpacing(6);
            rejilla->setVerticalSpacing(5);
            rejilla->setColumnStretch(1, 1);
            rejilla->setColumnStretch(3, 1);
            rejillas.insert(numeroMarco++, rejilla);
            columna->addWidget(caja);
        }
        bool conMemo = false;
        for (const ControlFicha& c : d_.controles) {
            if (c.pos.pagina != p)
                continue;
            QGridLayout* rejilla = rejillas.value(c.pos.marco);
            if (!rejilla)
                continue;
            auto* etiqueta = new QLabel(c.etiqueta, pagina);
            if (c.pos.columna == 1)
                etiqueta->setContentsMargins(14, 0, 0, 0);
            if (c.es_lista())
                etiquetasListas_.insert(c.lista, etiqueta);
            else
                etiquetas_.insert(c.indice, etiqueta);
            QWidget* celda = construye_control(c, pagina);
            const int col = c.pos.columna == 1 ? 2 : 0;
            if (c.clase == ClaseCampo::Memo) {
                etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                rejilla->setRowStretch(c.pos.fila, 1);
                conMemo = true;
            }
            rejilla->addWidget(etiqueta, c.pos.fila, col);
            rejilla->addWidget(celda, c.pos.fila, col + 1, 1, c.pos.ancho == 2 ? 3 : 1);
        }
        if (!conMemo)
            columna->addStretch(1);

        if (p == 0 && !d_.imagen.isEmpty()) {
            imagen_ = crea_marco_imagen(pagina, d_.imagen, 170);
            auto* v = new QVBoxLayout;
            v->addWidget(imagen_);
            v->addStretch(1);
            horizontal->addLayout(v);
        }
    }
    connect(tabFichero_, &QTabWidget::currentChanged, this, [this](int p) {
        if (enfocarPestana_) {
            QWidget* destino = nullptr;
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
        enfocarPestana_ = true;
    });

    // Keys, focus and mouse of every control reach the window first.
    installEventFilter(this);
    const QList<QWidget*> hijos = findChildren<QWidget*>();
    for (QWidget* w : hijos)
        instala_filtro(w);
    for (QWidget* w : campos_)
        w->setMouseTracking(true);
    for (QLabel* l : etiquetas_)
        l->setMouseTracking(true);
    tabFichero_->setMouseTracking(true);
    for (int p = 0; p < tabFichero_->count(); ++p)
        tabFichero_->widget(p)->setMouseTracking(true);
    for (QGroupBox* marco : findChildren<QGroupBox*>())
        marco->setMouseTracking(true);
    setMouseTracking(true);
}

void FicheroMaestro::instala_filtro(QWidget* control)
{
    if (control)
        control->installEventFilter(this);
}

void FicheroMaestro::construye_barra()
{
    toolFichero_ = new QToolBar(this);
    toolFichero_->setObjectName(QStringLiteral("toolFichero"));
    toolFichero_->setIconSize(QSize(22, 22));
    toolFichero_->setMovable(false);
    toolFichero_->setFloatable(false);
    grupoOrden_ = new QActionGroup(this);
    grupoOrden_->setExclusive(true);
    posiciones_ = claves_barra();
    for (const QString& clave : posiciones_) {
        if (clave.isEmpty()) {
            toolFichero_->addSeparator();
            continue;
        }
        QAction* a = toolFichero_->addAction(icono_boton(clave, style()), tooltip_boton(clave));
        a->setObjectName(clave);
        a->setToolTip(tooltip_boton(clave));
        if (clave.startsWith(QLatin1String("orden"))) {
            a->setCheckable(true);
            grupoOrden_->addAction(a);
        }
        botones_.insert(clave, a);
        connect(a, &QAction::triggered, this, [this, clave] { ejecuta_boton(clave); });
    }
    boton(QStringLiteral("orden codigo"))->setChecked(true);
    for (QAction* a : toolFichero_->actions())
        if (QWidget* w = toolFichero_->widgetForAction(a)) {
            w->setFocusPolicy(Qt::NoFocus);
            w->setMouseTracking(true);
        }
    toolFichero_->setMouseTracking(true);
}

QWidget* FicheroMaestro::construye_control(const ControlFicha& c, QWidget* padre)
{
    auto* celda = new QWidget(padre);
    auto* h = new QHBoxLayout(celda);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(3);

    if (c.es_lista()) {
        auto* combo = new QComboBox(celda);
        combo->setObjectName(c.lista);
        int ancho = 0;
        for (const EntradaLista& e : c.entradas)
            ancho = std::max(ancho, combo->fontMetrics().horizontalAdvance(e.texto));
        combo->setMinimumWidth(ancho + 40);
        listas_.insert(c.lista, combo);
        h->addWidget(combo);
        h->addStretch(1);
        const QString nombre = c.lista;
        connect(combo, &QComboBox::activated, this, [this, nombre] { lista_pulsada(nombre); });
        return celda;
    }

    QWidget* editor = nullptr;
    if (c.clase == ClaseCampo::Memo) {
        auto* memo = new QPlainTextEdit(celda);
        memo->setTabChangesFocus(true);
        memo->setMinimumHeight(memo->fontMetrics().lineSpacing() * 3 + 12);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        connect(memo, &QPlainTextEdit::textChanged, this, [this] { marca_modificado(); });
        editor = memo;
        h->addWidget(memo, 1);
    } else {
        auto* linea = new QLineEdit(celda);
        if (c.largo > 0)
            limita_tecleo(linea, c.largo);
        if (c.derecha)
            linea->setAlignment(Qt::AlignRight);
        const int indice = c.indice;
        const bool conversion = c.conversion;
        connect(linea, &QLineEdit::textChanged, this, [this, indice, conversion] {
            if (conversion)
                conversion_riesgo(indice);
            marca_modificado();
        });
        if (c.apertura != Apertura::Ninguna) {
            QPalette pal = linea->palette();
            pal.setColor(QPalette::Text, QColor(0, 0, 192));
            linea->setPalette(pal);
            linea->setCursor(Qt::PointingHandCursor);
        }
        editor = linea;
        const bool estrecho = c.largo > 0 && c.largo <= 12 && c.tabla.isEmpty();
        if (c.largo > 0 && (c.largo <= 12 || !c.tabla.isEmpty()))
            linea->setFixedWidth(ancho_caracteres(linea, std::max(c.largo, 2)));
        h->addWidget(linea, estrecho || !c.tabla.isEmpty() ? 0 : 1);
    }
    editor->setObjectName(QStringLiteral("bdCampo%1").arg(c.indice));
    pon_indice_campo(editor, c.indice);
    campos_.insert(c.indice, editor);

    if (c.maximo > c.minimo) {
        // The up-down beside a small number.
        const int indice = c.indice, minimo = c.minimo, maximo = c.maximo;
        QWidget* flechas = crea_flechas(celda, editor, [this, indice, minimo, maximo](int paso) {
            const QString t = texto(indice);
            int valor = t.isEmpty() ? minimo - paso : a_entero(t);
            valor = std::clamp(valor + paso, minimo, maximo);
            pon_texto(indice, QString::number(valor));
        }, &flechas_);
        h->addWidget(flechas);
    }
    if (!c.sufijo.isEmpty())
        h->addWidget(new QLabel(c.sufijo, celda));
    if (!c.tabla.isEmpty()) {
        auto* b = new QToolButton(celda);
        b->setObjectName(QStringLiteral("btnBuscar%1").arg(c.indice));
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        b->setToolTip(QStringLiteral("Buscar ") + c.tabla);
        b->setFocusPolicy(Qt::NoFocus);
        buscar_.insert(c.indice, b);
        h->addWidget(b);
        auto* nombre = new QLabel(celda);
        nombre->setObjectName(QStringLiteral("etiNombre%1").arg(c.indice));
        nombre->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        nombre->setMinimumWidth(120);
        nombres_.insert(c.indice, nombre);
        h->addWidget(nombre, 1);
        const int indice = c.indice;
        connect(b, &QToolButton::clicked, this, [this, indice] { busqueda_campo(indice); });
    }
    if (c.al_salir == AlSalir::Imagen) {
        QToolButton* abrir = crea_boton_abrir_imagen(celda, c.indice);
        QToolButton* editar = crea_boton_ver_imagen(celda, c.indice);
        abrir_.insert(c.indice, abrir);
        editar_.insert(c.indice, editar);
        h->addWidget(abrir);
        h->addWidget(editar);
        const int indice = c.indice;
        connect(abrir, &QToolButton::clicked, this, [this, indice] { elige_imagen(indice); });
        connect(editar, &QToolButton::clicked, this, [this, indice] { abre_imagen(indice); });
    }
    if (c.conversion) {
        auto* euro = new QLabel(celda);
        euro->setObjectName(QStringLiteral("etiEuro%1").arg(c.indice));
        euro->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        euro->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        euro->setMinimumWidth(ancho_caracteres(euro, 12));
        euros_.insert(c.indice, euro);
        h->addWidget(euro);
        auto* pe = new QLabel(QStringLiteral("€"), celda);
        pe->setObjectName(QStringLiteral("picEuro%1").arg(c.indice));
        auto* pp = new QLabel(QStringLiteral("Pts"), celda);
        pp->setObjectName(QStringLiteral("picPts%1").arg(c.indice));
        picEuro_.insert(c.indice, pe);
        picPts_.insert(c.indice, pp);
        h->addWidget(pe);
        h->addWidget(pp);
    }
    if (h->stretch(0) == 0 && (c.clase != ClaseCampo::Memo) &&
        (c.largo > 0 && c.largo <= 12 && c.tabla.isEmpty()))
        h->addStretch(1);
    return celda;
}

// ============================================================================ state helpers

QString FicheroMaestro::texto(int indice) const
{
    return valor_control(bdCampo(indice));
}

void FicheroMaestro::pon_texto(int indice, const QString& t)
{
    if (QWidget* w = bdCampo(indice)) {
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            if (memo->toPlainText() != t)
                memo->setPlainText(t);
        } else {
            pon_valor_control(w, t);
        }
    }
}

bool FicheroMaestro::orden_nombre() const
{
    QAction* a = boton(QStringLiteral("orden nombre"));
    return a && a->isChecked();
}

QList<QWidget*> FicheroMaestro::orden_teclado() const
{
    QList<QWidget*> r;
    for (const ControlFicha& c : d_.controles)
        r << (c.es_lista() ? static_cast<QWidget*>(lista(c.lista)) : bdCampo(c.indice));
    return r;
}

int FicheroMaestro::pagina_de(QWidget* control) const
{
    const QList<QWidget*> orden = orden_teclado();
    const qsizetype i = orden.indexOf(control);
    return i < 0 ? -1 : d_.controles.at(i).pos.pagina;
}

void FicheroMaestro::cambia_pagina(int pagina)
{
    enfocarPestana_ = false;
    tabFichero_->setCurrentIndex(pagina);
    enfocarPestana_ = true;
}

QVariant FicheroMaestro::clave_codigo(const QString& t) const
{
    const ControlFicha* c = d_.control(0);
    if (c && c->clase != ClaseCampo::Texto && c->clase != ClaseCampo::Memo)
        return a_largo(t);
    return t;
}

bool FicheroMaestro::codigo_existe(const QString& codigo) const
{
    return existe_codigo(d_.tabla(), codigo);
}

void FicheroMaestro::marca_modificado()
{
    if (rellenando_)
        return;
    if (!modificado_ && !anadiendo_) {
        modificado_ = true;
        if (QWidget* c = bdCampo(0))
            c->setEnabled(false);
        habilita_botones(toolFichero_, 2, true);
    }
}

void FicheroMaestro::lista_pulsada(const QString& nombre)
{
    valorOriginal_.remove(nombre);
    if (anadiendo_)
        entradaTocada_ = true;
    marca_modificado();
}

void FicheroMaestro::conversion_riesgo(int indice)
{
    QLabel* etiqueta = etiEuro(indice);
    if (!etiqueta)
        return;
    const float valor = a_simple(texto(indice));
    const float relacion = vp().RelacionMonedas;
    if (vp().MonedaPrincipal == 1)
        etiqueta->setText(formatea(QVariant(valor / relacion), int(TipoFormato::Euros)));
    else
        etiqueta->setText(formatea(QVariant(valor * relacion), int(TipoFormato::Pesetas)));
}

void FicheroMaestro::carga_imagen(const QString& ruta, bool informar)
{
    if (imagen_)
        tpv::carga_imagen(imagen_, ruta, informar);
}

// ============================================================================ record protocol

void FicheroMaestro::inicio_formulario()
{
    mensajeGuardar_ = QStringLiteral("¿Guardar los datos ") + Palabras(3) + Palabras(2) + QStringLiteral("actual?");
    for (const ControlFicha& c : d_.controles) {
        if (!c.es_lista())
            continue;
        QComboBox* combo = lista(c.lista);
        combo->clear();
        for (const EntradaLista& e : c.entradas)
            combo->addItem(e.texto, e.codigo);
        combo->setCurrentIndex(c.defecto);
    }
    if (comTipDocumentos_) {
        comTipDocumentos_->clear();
        comTipDocumentos_->addItems(d_.documentos);
        if (vp().ModoBActivo)
            comTipDocumentos_->addItems(d_.documentos_b);
        comTipDocumentos_->setCurrentIndex(0);
    }
}

void FicheroMaestro::limpia_pestana_general()
{
    const bool antes = rellenando_;
    rellenando_ = true;
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
        pon_texto(it.key(), QString());
    for (QLabel* l : nombres_)
        l->clear();
    for (const ControlFicha& c : d_.controles)
        if (c.es_lista())
            lista(c.lista)->setCurrentIndex(c.defecto);
    valorOriginal_.clear();
    if (imagen_)
        imagen_->clear();
    rellenando_ = antes;
}

void FicheroMaestro::limpia_todo()
{
    limpia_pestana_general();
    limpia_estadisticas();
}

static void habilita(QWidget* w, bool si)
{
    if (w)
        w->setEnabled(si);
}

void FicheroMaestro::habilita_todo()
{
    for (QAction* a : botones_)
        a->setEnabled(true);
    for (QWidget* w : campos_)
        w->setEnabled(true);
    for (QLabel* l : nombres_)
        l->setEnabled(true);
    for (auto* b : buscar_)
        b->setEnabled(true);
    for (auto* b : abrir_)
        b->setEnabled(true);
    for (auto* b : editar_)
        b->setEnabled(true);
    for (auto* b : flechas_)
        b->setEnabled(true);
    for (QComboBox* c : listas_)
        c->setEnabled(true);
    habilita(imagen_, true);
    habilita(comTipDocumentos_, true);
}

void FicheroMaestro::inhabilita_todo()
{
    for (QAction* a : botones_)
        a->setEnabled(false);
    for (QWidget* w : campos_)
        w->setEnabled(false);
    for (QLabel* l : nombres_)
        l->setEnabled(false);
    for (auto* b : buscar_)
        b->setEnabled(false);
    for (auto* b : abrir_)
        b->setEnabled(false);
    for (auto* b : editar_)
        b->setEnabled(false);
    for (auto* b : flechas_)
        b->setEnabled(false);
    for (QComboBox* c : listas_)
        c->setEnabled(false);
    habilita(imagen_, false);
    habilita(comTipDocumentos_, false);
}

bool FicheroMaestro::pregunta_guardar()
{
    if (!anadiendo_ && !modificado_)
        return false;
    const Respuesta r = mensaje(d_.mensaje_modificado, Icono::Pregunta, Botones::SiNoCancelar, d_.titulo);
    if (r == Respuesta::Si) {
        // A save that refuses (or a quick creation that closes the window) stops the caller.
        return !guarda_registro() || cerrada_;
    }
    if (r != Respuesta::No)
        return true;
    anadiendo_ = false;
    modificado_ = false;
    return false;
}

void FicheroMaestro::muestra_valor(const ControlFicha& c, const QVariant& valor)
{
    if (c.es_lista()) {
        QComboBox* combo = lista(c.lista);
        const QString codigo = valor.toString();
        int encontrado = -1;
        for (int k = 0; k < c.entradas.size(); ++k)
            if (c.entradas.at(k).codigo == codigo) {
                encontrado = k;
                break;
            }
        valorOriginal_.remove(c.lista);
        if (encontrado < 0 && c.desconocido < 0) {
            // A value of no entry: shown as no choice and written back as it was.
            combo->setCurrentIndex(-1);
            valorOriginal_.insert(c.lista, codigo);
        } else {
            combo->setCurrentIndex(encontrado >= 0 ? encontrado : c.desconocido);
        }
        return;
    }
    QString t;
    switch (c.clase) {
    case ClaseCampo::CodigoPostal:
        t = formatea(valor, int(TipoFormato::CodigoPostal));
        break;
    case ClaseCampo::Texto:
    case ClaseCampo::Memo:
        t = valor.isNull() ? QString() : valor.toString();
        break;
    default:
        t = formatea(valor);
        break;
    }
    pon_texto(c.indice, t);
    if (!c.tabla.isEmpty())
        if (QLabel* nombre = etiNombre(c.indice))
            nombre->setText(descripcion_codigo(c.tabla, valor, QStringLiteral("Nombre"), false, true));
}

void FicheroMaestro::muestra_registro()
{
    if (!hayRegistros_) {
        limpia_todo();
        inhabilita_todo();
        modificado_ = false;
        anadiendo_ = false;
        habilita_botones(toolFichero_, 1, true);
        return;
    }
    QString imagen;
    const bool hecho = ejecuta_comando([&] {
        if (!fichero_)
            throw ErrorTPV(nerror::SinRegistroActual, QStringLiteral("No hay registro activo"));
        limpia_estadisticas();
        rellenando_ = true;
        struct Fin {
            bool& r;
            ~Fin() { r = false; }
        } fin{rellenando_};
        for (const ControlFicha& c : d_.controles) {
            muestra_valor(c, fichero_->valor(c.campo));
            if (c.al_salir == AlSalir::Imagen)
                imagen = texto(c.indice);
        }
        marca_ = fichero_->marcador();
        modificado_ = false;
        anadiendo_ = false;
        entradaTocada_ = false;
        if (QWidget* codigo = bdCampo(0))
            codigo->setEnabled(false);
        habilita_botones(toolFichero_, 2, false);
    });
    if (hecho)
        carga_imagen(imagen, true);
}

void FicheroMaestro::pon_presets()
{
    for (const ControlFicha& c : d_.controles) {
        if (c.es_lista()) {
            lista(c.lista)->setCurrentIndex(c.defecto);
            continue;
        }
        if (c.nuevo.isEmpty())
            continue;
        pon_texto(c.indice, c.nuevo == NuevoHoy ? formatea(QDate::currentDate()) : c.nuevo);
    }
}

QVariant FicheroMaestro::valor_de(const ControlFicha& c) const
{
    if (c.es_lista()) {
        const QComboBox* combo = lista(c.lista);
        const int i = combo->currentIndex();
        if (i >= 0 && i < c.entradas.size())
            return c.entradas.at(i).codigo;
        if (valorOriginal_.contains(c.lista))
            return valorOriginal_.value(c.lista);
        return {};  // no entry: the field is not written
    }
    const QString t = texto(c.indice);
    switch (c.clase) {
    case ClaseCampo::Texto:
    case ClaseCampo::Memo:
        return t;
    case ClaseCampo::Largo:
    case ClaseCampo::CodigoPostal:
        return a_largo(t);
    case ClaseCampo::Entero:
        return int(a_entero(t));
    case ClaseCampo::EnteroUno: {
        const int v = a_entero(t);
        return v == 0 ? 1 : v;
    }
    case ClaseCampo::Numero:
        return a_simple(t);
    case ClaseCampo::Fecha: {
        if (t.trimmed().isEmpty())
            return QVariant(QMetaType::fromType<QDate>());
        const std::optional<QDate> f = lee_fecha(t);
        if (!f)
            return {};  // not a date: not written
        return *f;
    }
    }
    return {};
}

QVariantMap FicheroMaestro::valores_registro() const
{
    QVariantMap m;
    for (const ControlFicha& c : d_.controles) {
        const QVariant v = valor_de(c);
        if (v.isValid())
            m.insert(c.campo, v);
    }
    return m;
}

qint64 FicheroMaestro::escribe_registro(bool nuevo, qint64 fila)
{
    Escritor e(base_datos(), d_.tabla());
    const QVariantMap valores = valores_registro();
    if (nuevo)
        return e.inserta(valores);
    // A row deleted meanwhile (from another window) is not taken as saved.
    if (e.actualiza_fila(fila, valores) == 0)
        throw ErrorTPV(nerror::SinRegistroActual, QStringLiteral("No hay registro activo"));
    return fila;
}

bool FicheroMaestro::guarda_registro()
{
    bool guardado = false;
    ejecuta_comando([&] {
        if (anadiendo_ && campo_obligatorio(bdCampo(0), etiCampo(0), d_.titulo))
            return;
        if (campo_obligatorio(bdCampo(1), etiCampo(1), d_.titulo))
            return;
        if (anadiendo_) {
            if (codigo_existe(texto(0))) {
                informa(QStringLiteral("Este código ya existe."), d_.titulo);
                pon_texto(0, siguiente_codigo(d_.tabla()));
                bdCampo(0)->setFocus();
                return;
            }
            const qint64 fila = escribe_registro(true, 0);
            hayRegistros_ = true;
            fichero_->ve_a(fila);
            muestra_registro();
            guardado = true;
            if (!altaRapida_.isEmpty())
                cierra_ventana();
            return;
        }
        if (!modificado_)
            return;
        if (d_.nivel_modificar >= 0 && !comprueba_acceso(d_.nivel_modificar, d_.titulo))
            return;
        escribe_registro(false, marca_);
        modificado_ = false;
        habilita_botones(toolFichero_, 2, false);
        fichero_->ve_a(marca_);
        muestra_registro();
        guardado = true;
    });
    return guardado;
}

void FicheroMaestro::cancela_registro()
{
    ejecuta_comando([&] {
        if (anadiendo_) {
            if (!hayRegistros_) {
                limpia_todo();
                inhabilita_todo();
                modificado_ = false;
                anadiendo_ = false;
                habilita_botones(toolFichero_, 1, true);
                return;
            }
            fichero_->ve_a(marca_);
            anadiendo_ = false;
            muestra_registro();
        } else if (modificado_) {
            modificado_ = false;
            fichero_->ve_a(marca_);
            muestra_registro();
        }
    });
}

void FicheroMaestro::restablece()
{
    // After a "No" to the save question with nothing else shown: the row as stored again, so
    // that no later save writes the dropped input over it.
    if (!hayRegistros_) {
        limpia_todo();
        inhabilita_todo();
        habilita_botones(toolFichero_, 1, true);
        return;
    }
    ejecuta_comando([&] {
        fichero_->ve_a(marca_);
        muestra_registro();
    });
}

void FicheroMaestro::reposiciona()
{
    if (fichero_ && (!fichero_->hay_registro() || fichero_->marcador() != marca_))
        fichero_->ve_a(marca_);
}

void FicheroMaestro::nuevo_registro()
{
    if (anadiendo_)
        return;
    if (pregunta_guardar())
        return;
    ejecuta_comando([&] {
        if (!hayRegistros_)
            habilita_todo();
        limpia_todo();
        modificado_ = false;
        anadiendo_ = true;
        entradaTocada_ = false;
        bdCampo(0)->setEnabled(true);
        habilita_botones(toolFichero_, 2, true);
        pon_texto(0, siguiente_codigo(d_.tabla()));
        pon_presets();
        cambia_pagina(0);
        bdCampo(0)->setFocus(Qt::OtherFocusReason);
    });
}

void FicheroMaestro::elimina_registro()
{
    if (anadiendo_)
        return;
    try {
        if (!fichero_)
            throw ErrorTPV(nerror::SinRegistroActual, QStringLiteral("No hay registro activo"));
        reposiciona();
        const QVariant codigo = fichero_->valor(d_.campo_codigo());
        for (std::int32_t protegido : d_.protegidos) {
            if (!codigo.isNull() && codigo.toLongLong() == protegido) {
                informa(QStringLiteral("Imposible eliminar ") + Palabras(5) + Palabras(2) +
                            QStringLiteral("con este código."),
                        d_.titulo);
                return;
            }
        }
        const QString pregunta = QStringLiteral("Confirma la eliminación ") + Palabras(3) + Palabras(2) +
                                 QLatin1Char('\n') + texto(0) + QStringLiteral(" - ") + texto(1);
        if (mensaje(pregunta, Icono::Pregunta, Botones::SiNo, d_.titulo) != Respuesta::Si)
            return;
        Escritor(base_datos(), d_.tabla()).borra_fila(fichero_->marcador());
        if (!fichero_->anterior() && !fichero_->vacio())
            fichero_->primero();
        if (fichero_->vacio())
            hayRegistros_ = false;
        modificado_ = false;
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

void FicheroMaestro::mueve_primero()
{
    if (!hayRegistros_ || pregunta_guardar())
        return;
    ejecuta_comando([&] {
        fichero_->primero();
        muestra_registro();
    });
}

void FicheroMaestro::mueve_anterior()
{
    if (!hayRegistros_ || pregunta_guardar())
        return;
    ejecuta_comando([&] {
        reposiciona();
        if (!fichero_->anterior())
            fichero_->primero();
        muestra_registro();
    });
}

void FicheroMaestro::mueve_siguiente()
{
    if (!hayRegistros_ || pregunta_guardar())
        return;
    ejecuta_comando([&] {
        reposiciona();
        if (!fichero_->siguiente())
            fichero_->ultimo();
        muestra_registro();
    });
}

void FicheroMaestro::mueve_ultimo()
{
    if (!hayRegistros_ || pregunta_guardar())
        return;
    ejecuta_comando([&] {
        fichero_->ultimo();
        muestra_registro();
    });
}

void FicheroMaestro::actualiza_fichero()
{
    if (pregunta_guardar())
        return;
    const bool estabaVacia = !hayRegistros_;
    const int indice = orden_nombre() ? 1 : 0;
    try {
        fichero_.reset();
        fichero_ = std::make_unique<Cursor>(asegura_base_datos(), d_.tabla(), indice);
    } catch (const std::exception& e) {
        informa_error(e);
        cierra_ventana();
        return;
    }
    try {
        hayRegistros_ = !fichero_->vacio();
    } catch (const std::exception&) {
        hayRegistros_ = false;
    }
    if (hayRegistros_) {
        try {
            const QVariant clave = indice == 0 ? clave_codigo(texto(0)) : QVariant(texto(1));
            if (!fichero_->busca(clave, Busqueda::MayorIgual))
                fichero_->primero();
        } catch (const std::exception&) {
            try {
                fichero_->primero();
            } catch (const std::exception&) {
            }
        }
    }
    modificado_ = false;
    anadiendo_ = false;
    // A table that was empty and now has rows: the editing controls come back.
    if (estabaVacia && hayRegistros_)
        habilita_todo();
    muestra_registro();
}

void FicheroMaestro::busca_registro()
{
    const bool pendiente = anadiendo_ || modificado_;
    if (pregunta_guardar())
        return;
    bool mostrado = false;
    ejecuta_comando([&] {
        const Tabla* t = catalogo().tabla(d_.tabla());
        if (!t || t->campos.size() < 2)
            throw ErrorTPV(nerror::TablaNoEncontrada, QStringLiteral("No se encuentra la tabla ") + d_.tabla());
        frmBuscar b(this);
        b.tabla = d_.tabla();
        b.Campo1 = t->campos.at(0).nombre;
        b.Campo2 = t->campos.at(1).nombre;
        b.CampoBusqueda = t->campos.at(1).nombre;
        b.Actualiza = false;
        dialogos().ejecuta(b);
        if (!b.Eleccion)
            return;
        const QString elegido = orden_nombre() ? b.Resultado2 : b.Resultado1;
        if (elegido.isEmpty())
            return;
        const QVariant clave = orden_nombre() ? QVariant(elegido) : clave_codigo(elegido);
        if (fichero_->busca(clave, Busqueda::Igual)) {
            muestra_registro();
            mostrado = true;
        } else {
            fichero_->ve_a(marca_);
        }
    });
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
    const QString boton_orden = indice == 0 ? QStringLiteral("orden codigo") : QStringLiteral("orden nombre");
    const bool pendiente = anadiendo_ || modificado_;
    if (pregunta_guardar()) {
        // The pressed button keeps telling the order shown.
        if (fichero_)
            boton(fichero_->indice() == 0 ? QStringLiteral("orden codigo") : QStringLiteral("orden nombre"))
                ->setChecked(true);
        return;
    }
    if (!boton(boton_orden)->isChecked() || !fichero_ || fichero_->indice() == indice) {
        if (pendiente)
            restablece();
        return;
    }
    ejecuta_comando([&] { fichero_->cambia_indice(indice); });
    if (hayRegistros_)
        mueve_primero();
    else if (pendiente)
        restablece();
}

void FicheroMaestro::duplica_registro()
{
    ejecuta_comando([&] {
        if (anadiendo_ && campo_obligatorio(bdCampo(0), etiCampo(0), d_.titulo))
            return;
        if (campo_obligatorio(bdCampo(1), etiCampo(1), d_.titulo))
            return;
        const ControlFicha* codigo = d_.control(0);
        const int largo = codigo && codigo->largo > 0 ? codigo->largo : 6;
        const QString pregunta = QStringLiteral("Introduzca el código ") + Palabras(3) + Palabras(9) + Palabras(2);
        QString respuesta;
        for (;;) {
            const std::optional<QString> r =
                dialogos().entrada(pregunta, d_.titulo, siguiente_codigo(d_.tabla()), false);
            if (!r)
                return;
            respuesta = r->left(largo).trimmed();
            if (respuesta.isEmpty())
                return;
            if (solo_digitos(respuesta))
                break;
            informa(QStringLiteral("Solo se permiten códigos numéricos"), d_.titulo);
        }
        if (codigo_existe(respuesta)) {
            informa(QStringLiteral("Ya existe ") + Palabras(4) + Palabras(2) + QStringLiteral("con ese código."),
                    d_.titulo);
            return;
        }
        pon_texto(0, respuesta);
        const qint64 fila = escribe_registro(true, 0);
        hayRegistros_ = true;
        fichero_->ve_a(fila);
        muestra_registro();
    });
}

void FicheroMaestro::salir()
{
    if (!pregunta_guardar())
        cierra_ventana();
}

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
    if (clave == QLatin1String("guardar"))
        guarda_registro();
    else if (clave == QLatin1String("cancelar"))
        cancela_registro();
    else if (clave == QStringLiteral("añadir"))
        nuevo_registro();
    else if (clave == QLatin1String("eliminar"))
        elimina_registro();
    else if (clave == QLatin1String("primero"))
        mueve_primero();
    else if (clave == QLatin1String("anterior"))
        mueve_anterior();
    else if (clave == QLatin1String("siguiente"))
        mueve_siguiente();
    else if (clave == QLatin1String("ultimo"))
        mueve_ultimo();
    else if (clave == QLatin1String("actualizar"))
        actualiza_fichero();
    else if (clave == QLatin1String("buscar"))
        busca_registro();
    else if (clave == QLatin1String("orden codigo"))
        ordena_codigo();
    else if (clave == QLatin1String("orden nombre"))
        ordena_nombre();
    else if (clave == QLatin1String("imprimir"))
        imprime_pantalla();
    else if (clave == QLatin1String("duplicar"))
        duplica_registro();
    else if (clave == QLatin1String("ayuda"))
        muestra_ayuda(d_.ayuda);
    else if (clave == QLatin1String("salir"))
        salir();
}

QString FicheroMaestro::pista_boton(const QString& clave) const
{
    return tpv::pista_boton(clave, d_.palabras);
}

QString FicheroMaestro::pista_posicion(int numero) const
{
    if (numero < 1 || numero > posiciones_.size())
        return {};
    return pista_boton(posiciones_.at(numero - 1));
}

// ============================================================================ load, activation, unload

void FicheroMaestro::carga()
{
    cargaHecha_ = true;
    try {
        inicio_formulario();
        centra_formulario(this, true);
        cargado_ = true;
        enfocarPestana_ = true;
        fichero_ = std::make_unique<Cursor>(asegura_base_datos(), d_.tabla(), 0);
        hayRegistros_ = !fichero_->vacio();
        // Amounts in the other currency: only for a company with two; the picture of the
        // currency the amount is converted into.
        for (auto it = euros_.cbegin(); it != euros_.cend(); ++it) {
            const int i = it.key();
            const bool dual = vp().MonedaDual;
            it.value()->setVisible(dual);
            picEuro_.value(i)->setVisible(dual && vp().MonedaPrincipal == 1);
            picPts_.value(i)->setVisible(dual && vp().MonedaPrincipal != 1);
        }
        inicio_estadisticas();
        if (hayRegistros_)
            fichero_->ultimo();
        muestra_registro();
    } catch (const std::exception& e) {
        cargado_ = false;
        fichero_.reset();
        informa_error(e);
    }
}

void FicheroMaestro::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!subventana_)
        subventana_ = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!cargaHecha_) {
        if (subventana_)
            subventana_->resize(subventana_->sizeHint().expandedTo(d_.tamano));
        carga();
    }
    vigia_.conecta(subventana_);
}

bool FicheroMaestro::event(QEvent* e)
{
    // A window of its own (not in the main window's area) is activated by the system.
    if (e->type() == QEvent::WindowActivate && !subventana_ && isWindow())
        vigia_.activada();
    return QWidget::event(e);
}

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
            if (QWidget* c = bdCampo(indice))
                c->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!altaRapida_.isEmpty()) {
            for (int p = d_.paginas_registro; p < tabFichero_->count(); ++p)
                tabFichero_->setTabEnabled(p, false);
            // A record being entered is not started again: what was typed stays.
            const bool yaAnadiendo = anadiendo_;
            nuevo_registro();
            QCoreApplication::processEvents();
            if (cerrada_ || !anadiendo_ || yaAnadiendo)
                return;
            pon_texto(0, altaRapida_);
            if (QWidget* nombre = bdCampo(1))
                nombre->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!codigoBusqueda_.isEmpty() && primera && fichero_) {
            // Only the first activation shows the record asked for: a later one would
            // overwrite what the operator is changing.
            if (fichero_->busca(clave_codigo(codigoBusqueda_), Busqueda::Igual)) {
                muestra_registro();
            } else {
                informa(QStringLiteral("No se encontró ") + Palabras(5) + Palabras(2) + QStringLiteral(" con código ") +
                            codigoBusqueda_,
                        d_.titulo);
                reposiciona();
            }
        }
        if (hayRegistros_) {
            if (QWidget* nombre = bdCampo(1))
                nombre->setFocus(Qt::OtherFocusReason);
        } else {
            tabFichero_->setFocus(Qt::OtherFocusReason);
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
    if (!cerrada_ && pregunta_guardar() && !cerrada_) {
        e->ignore();
        return;
    }
    cerrada_ = true;
    timerBuscar_->stop();
    if (cargado_)
        fichero_.reset();
    e->accept();
}

// ============================================================================ keys and focus

bool FicheroMaestro::tecla_ventana(QObject* objeto, QKeyEvent* e)
{
    (void)objeto;
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    const bool ctrlMayus = mods == (Qt::ControlModifier | Qt::ShiftModifier);
    const bool ninguna = mods == Qt::NoModifier;
    switch (e->key()) {
    case Qt::Key_G: if (ctrl) { guarda_registro(); return true; } break;
    case Qt::Key_C: if (ctrl) { cancela_registro(); return true; } break;
    case Qt::Key_D: if (ctrl) { nuevo_registro(); return true; } break;
    case Qt::Key_M: if (ctrl) { elimina_registro(); return true; } break;
    case Qt::Key_Z: if (ctrl) { actualiza_fichero(); return true; } break;
    case Qt::Key_B: if (ctrl) { busca_registro(); return true; } break;
    case Qt::Key_I: if (ctrl) { imprime_pantalla(); return true; } break;
    case Qt::Key_S: if (ctrl) { salir(); return true; } break;
    case Qt::Key_O:
        if (ctrl) {
            boton(QStringLiteral("orden codigo"))->setChecked(true);
            ordena_codigo();
            return true;
        }
        break;
    case Qt::Key_R:
        if (ctrl) {
            boton(QStringLiteral("orden nombre"))->setChecked(true);
            ordena_nombre();
            return true;
        }
        break;
    case Qt::Key_Left:
        if (ctrl) { mueve_anterior(); return true; }
        if (ctrlMayus) { mueve_primero(); return true; }
        break;
    case Qt::Key_Right:
        if (ctrl) { mueve_siguiente(); return true; }
        if (ctrlMayus) { mueve_ultimo(); return true; }
        break;
    case Qt::Key_F4: {
        const int i = campos_.key(QApplication::focusWidget(), -1);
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
        return ninguna && tecla_estadisticas(tabFichero_->currentIndex(), e->key());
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
    const int i = campos_.key(foco, -1);
    if (codigo == TeclaEsc) {
        if (i == 0 || (i == 1 && !anadiendo_)) {
            cancela_registro();
            return true;
        }
        tecla_intro(TeclaEsc);
        return true;
    }
    if (i >= 0) {
        const ControlFicha* c = d_.control(i);
        if (c && c->largo == 0 && !texto(i).isEmpty() && altaRapida_.isEmpty())
            return false;  // a new line in a field of several lines
        if (!d_.controles.isEmpty() && &d_.controles.constLast() == c) {
            // Enter on the last field of the record saves it, after asking.
            if ((anadiendo_ || modificado_) &&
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

bool FicheroMaestro::sale_campo(int indice)
{
    const ControlFicha* c = d_.control(indice);
    if (!c)
        return true;
    auto* linea = qobject_cast<QLineEdit*>(bdCampo(indice));
    switch (c->al_salir) {
    case AlSalir::Nada:
        break;
    case AlSalir::Codigo: {
        if (!anadiendo_)
            break;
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
            Cursor porCodigo(base_datos(), d_.tabla(), 0);
            if (!porCodigo.busca(clave_codigo(codigo), Busqueda::Igual))
                return;
            anadiendo_ = false;
            modificado_ = false;
            fichero_->ve_a(porCodigo.marcador());
            muestra_registro();
        });
        break;
    }
    case AlSalir::Provincia:
        if (linea && ajuste_si(ajuste::ComprobarProvincia))
            provincia_codigo_postal(linea, qobject_cast<QLineEdit*>(bdCampo(c->destino)));
        break;
    case AlSalir::Nif:
        if (linea && ajuste_si(ajuste::ComprobarNIF))
            calcula_letra_nif(linea);
        break;
    case AlSalir::CuentaBancaria:
        if (ajuste_si(ajuste::ComprobarDC)) {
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
        if (!t.isEmpty())
            pon_texto(indice, formatea(QVariant(a_simple(t))));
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
        comprueba_codigo_alta(bdCampo(indice), etiNombre(indice), c->tabla, QStringLiteral("Nombre"));
        limpia_mensaje();
        break;
    }
    return true;
}

void FicheroMaestro::busqueda_campo(int indice)
{
    const ControlFicha* c = d_.control(indice);
    if (!c || c->tabla.isEmpty())
        return;
    abre_busqueda(bdCampo(indice), etiNombre(indice), c->tabla, QStringLiteral("Codigo"), QStringLiteral("Nombre"),
                  true, QString(), false);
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

bool FicheroMaestro::mueve_foco(QWidget* foco, bool siguiente)
{
    const QList<QWidget*> orden = orden_teclado();
    const int i = int(orden.indexOf(foco));
    if (i < 0)
        return false;
    const int n = int(orden.size());
    for (int k = 1; k < n; ++k) {
        QWidget* w = orden.at(((i + (siguiente ? k : -k)) % n + n) % n);
        if (!w || !w->isEnabled())
            continue;
        const int pagina = pagina_de(w);
        const Qt::FocusReason razon = siguiente ? Qt::TabFocusReason : Qt::BacktabFocusReason;
        if (pagina >= 0 && pagina != tabFichero_->currentIndex()) {
            // The field is left before its page goes away; then the next page comes forward
            // with the focus already in its field.
            const int indice = campos_.key(foco, -1);
            if (indice >= 0) {
                if (!sale_campo(indice))
                    return true;
                if (cerrada_ || (subventana_ && subventana_->mdiArea() &&
                                 subventana_->mdiArea()->activeSubWindow() != subventana_))
                    return true;
                salidaHecha_ = true;
            }
            cambia_pagina(pagina);
            w->setFocus(razon);
            salidaHecha_ = false;
            return true;
        }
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
        const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        static const QList<int> letras{Qt::Key_G, Qt::Key_C, Qt::Key_D, Qt::Key_M, Qt::Key_Z, Qt::Key_B,
                                       Qt::Key_O, Qt::Key_R, Qt::Key_I, Qt::Key_S};
        const bool mapa = (mods == Qt::ControlModifier && (letras.contains(k->key()) || k->key() == Qt::Key_Left ||
                                                           k->key() == Qt::Key_Right)) ||
                          (mods == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right));
        if (mapa) {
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
        if (tecla_ventana(objeto, k))
            return true;
        // Tab and Shift+Tab walk the record's own keyboard order, across its pages.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            mueve_foco(foco, k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier)))
            return true;
        if (caracter_ventana(foco, k))
            return true;
        const int i = campos_.key(foco, -1);
        if (i >= 0) {
            if (caracter_campo(i, k))
                return true;
            if (anadiendo_ && i > 0 && codigo_tecla(k) >= 32)
                entradaTocada_ = true;
        }
        break;
    }
    case QEvent::FocusIn: {
        const int i = campos_.key(static_cast<QWidget*>(objeto), -1);
        if (i >= 0)
            entra_campo(i);
        break;
    }
    case QEvent::FocusOut: {
        auto* w = objeto->isWidgetType() ? static_cast<QWidget*>(objeto) : nullptr;
        const int i = campos_.key(w, -1);
        if (i < 0)
            break;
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
        const int i = campos_.key(static_cast<QWidget*>(objeto), -1);
        if (i >= 0)
            doble_clic(i);
        else if (objeto == imagen_) {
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
        if (e->type() == QEvent::MouseMove &&
            (w == this || w == tabFichero_ || tabFichero_->indexOf(w) >= 0 || qobject_cast<QGroupBox*>(w) ||
             campos_.key(w, -1) >= 0 || etiquetas_.key(static_cast<QLabel*>(w), -1) >= 0)) {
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

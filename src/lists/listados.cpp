#include "lists/listados.h"

#include "base/ajustes.h"
#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "output/lista_impresa.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/impresoras.h"
#include "platform/reloj_arena.h"
#include "rules/conversiones.h"
#include "rules/modelos_listado.h"
#include "rules/textos_salida.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/mandos_listado.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"
#include "shell/vista_listado.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tpv {

namespace {

// The captions of the labels etiCampo(0) to (6) at design.
const char* const CaptionEtiqueta[7] = {"Campos a listar:", "Selección de Registros:", "Orden:", "Copias:",
                                        "Opciones:", "Registros listados:", "Calculados:"};

struct BotonBarra {
    const char* clave;  // "" for a separator
    const char* consejo;
    const char* icono;
    const char* letras;  // the tile shown where the icon theme lacks the picture
};
const BotonBarra BotonesBarra[] = {
    {"", "", "", ""},
    {"pantalla", "Imprimir en Pantalla (F5)", "document-print-preview", "Pa"},
    {"impresora", "Imprimir en Impresora (F8)", "document-print", "Im"},
    {"archivo", "Imprimir en archivo", "document-save-as", "Ar"},
    {"", "", "", ""},
    {"fuente", "Tipo de letra", "preferences-desktop-font", "Fu"},
    {"seleccion", "Imprimir Selección (F9)", "edit-select-all", "Se"},
    {"", "", "", ""},
    {"salir", "salir", "application-exit", "Sa"},
};

// The sums strip holds two rows, the dashes and the sums, and no more.
constexpr int AltoSumas = 40;  // pixels

// A focus move the operator made inside the window, not a change of window or a popup.
bool salida_real(const QFocusEvent* e)
{
    const Qt::FocusReason r = e->reason();
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
           r == Qt::ShortcutFocusReason;
}

// Chooses the item with that text, as the operator's choice would; a text the list lacks is a
// failure of the set-up.
void elige(QComboBox* lista, const QString& texto)
{
    const int i = lista->findText(texto, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0)
        throw ErrorTPV(5, QStringLiteral("La lista no contiene \"") + texto + QStringLiteral("\""));
    lista->setCurrentIndex(i);
}

}  // namespace

frmListados::frmListados(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmListados"));
    setWindowTitle(TituloListados);
    construye();
}

frmListados::~frmListados() = default;

// ============================================================================ the controls

void frmListados::construye()
{
    for (int i = 0; i < 7; ++i) {
        etiquetas_[i] = new QLabel(QString::fromUtf8(CaptionEtiqueta[i]), this);
        etiquetas_[i]->setObjectName(QStringLiteral("etiCampo%1").arg(i));
    }
    campos_ = new QListWidget(this);
    campos_->setObjectName(QStringLiteral("listaCampos"));
    campos_->setFixedWidth(170);

    auto* rangos = new QGridLayout;
    rangos->setHorizontalSpacing(6);
    rangos->setVerticalSpacing(4);
    rangos->addWidget(etiquetas_[1], 0, 0, 1, 7);
    for (int k = 0; k < 4; ++k) {
        FilaRango& f = filas_[k];
        f.marca = new QCheckBox(this);
        f.marca->setObjectName(QStringLiteral("chkSeleccion%1").arg(k));
        f.campo = new QComboBox(this);
        f.campo->setObjectName(QStringLiteral("comSeleccion%1").arg(k));
        f.campo->setMinimumWidth(k == 3 ? 150 : 160);
        f.campo->setMaxVisibleItems(20);
        f.etiDesde = new QLabel(QStringLiteral("Desde:"), this);
        f.etiDesde->setObjectName(QStringLiteral("etiDesde%1").arg(k));
        f.etiHasta = new QLabel(QStringLiteral("Hasta:"), this);
        f.etiHasta->setObjectName(QStringLiteral("etiHasta%1").arg(k));
        f.desde = new QLineEdit(this);
        f.desde->setObjectName(QStringLiteral("txtDesde%1").arg(k));
        f.hasta = new QLineEdit(this);
        f.hasta->setObjectName(QStringLiteral("txtHasta%1").arg(k));
        for (QLineEdit* caja : {f.desde, f.hasta})
            caja->setFixedWidth(k == 3 ? 90 : 112);
        for (QWidget* w : std::initializer_list<QWidget*>{f.campo, f.etiDesde, f.desde, f.etiHasta, f.hasta})
            w->hide();
        const int fila = k + 1;
        if (k == 3) {
            auto* calculados = new QHBoxLayout;
            calculados->addWidget(etiquetas_[6]);
            calculados->addWidget(f.marca);
            rangos->addLayout(calculados, fila, 0);
        } else {
            rangos->addWidget(f.marca, fila, 0, Qt::AlignRight);
        }
        rangos->addWidget(f.campo, fila, 1);
        rangos->addWidget(f.etiDesde, fila, 2);
        rangos->addWidget(f.desde, fila, 3);
        rangos->addWidget(f.etiHasta, fila, 4);
        rangos->addWidget(f.hasta, fila, 5);
        // The rows keep their height while hidden, so the window does not jump.
        rangos->setRowMinimumHeight(fila, f.campo->sizeHint().height());
        connect(f.marca, &QCheckBox::toggled, this, [this, k](bool si) { marca_rango(k, si); });
        connect(f.campo, &QComboBox::activated, this, [this, k] { ejecuta_comando([&] { campo_elegido(k); }); });
    }
    rangos->setColumnStretch(6, 1);

    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("toolListados"));
    barra_->setIconSize(QSize(20, 20));
    for (const BotonBarra& b : BotonesBarra) {
        if (!*b.clave) {
            barra_->addSeparator();
            continue;
        }
        const QString clave = QString::fromUtf8(b.clave);
        QAction* a = barra_->addAction(icono_tema(QString::fromLatin1(b.icono), QString::fromLatin1(b.letras)),
                                       QString::fromUtf8(b.consejo));
        a->setObjectName(clave);
        a->setToolTip(QString::fromUtf8(b.consejo));
        connect(a, &QAction::triggered, this, [this, clave] { pulsa_boton(clave); });
    }
    orden_ = new QComboBox(this);
    orden_->setObjectName(QStringLiteral("comOrden"));
    orden_->setMinimumWidth(130);
    orden_->setMaxVisibleItems(20);

    impresora_ = new QComboBox(this);
    impresora_->setObjectName(QStringLiteral("comImpresora"));
    impresora_->setMinimumWidth(150);
    connect(impresora_, &QComboBox::activated, this, &frmListados::elige_impresora);
    propiedades_ = new QToolButton(this);
    propiedades_->setObjectName(QStringLiteral("btnPropiedades"));
    propiedades_->setIcon(QIcon::fromTheme(QStringLiteral("document-properties")));
    if (propiedades_->icon().isNull())
        propiedades_->setText(QStringLiteral("..."));
    propiedades_->setToolTip(QStringLiteral("Propiedades de la impresora"));
    propiedades_->setEnabled(false);
    connect(propiedades_, &QToolButton::clicked, this, &frmListados::propiedades_impresora);

    copias_ = new QLineEdit(QStringLiteral("1"), this);
    copias_->setObjectName(QStringLiteral("bdCampo0"));
    copias_->setMaxLength(1);
    copias_->setFixedWidth(22);
    copias_->setAlignment(Qt::AlignCenter);
    auto* giro = new QWidget(this);
    giro->setObjectName(QStringLiteral("UpDown1"));
    auto* giroCaja = new QVBoxLayout(giro);
    giroCaja->setContentsMargins(0, 0, 0, 0);
    giroCaja->setSpacing(0);
    for (int paso : {1, -1}) {
        auto* b = new QToolButton(giro);
        b->setArrowType(paso > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(16, 11);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, paso] {
            copias_->setText(QString::number(std::clamp(int(a_entero(copias_->text())) + paso, 1, 9)));
        });
        giroCaja->addWidget(b);
    }

    cabecera_ = new QCheckBox(QStringLiteral("Cabecera Emp."), this);
    cabecera_->setObjectName(QStringLiteral("chkCabecera"));
    asociados_ = new QCheckBox(QStringLiteral("Mostrar campos asociados"), this);
    asociados_->setObjectName(QStringLiteral("chkAsociados"));
    asociados_->setChecked(true);
    sumas_ = new QCheckBox(QStringLiteral("Mostrar sumas"), this);
    sumas_->setObjectName(QStringLiteral("chkSumas"));
    dual_ = new QCheckBox(QStringLiteral("Importes en Pts. y Euros"), this);
    dual_->setObjectName(QStringLiteral("chkDual"));

    progreso_ = new QProgressBar(this);
    progreso_->setObjectName(QStringLiteral("pbListados"));
    progreso_->setRange(0, 100);
    progreso_->setMaximumHeight(16);
    progreso_->hide();

    // The commands, the order, the printer, the copies and the counter under the ranges; the
    // options at their right.
    auto* mandos = new QGridLayout;
    mandos->setHorizontalSpacing(6);
    mandos->addWidget(barra_, 0, 0);
    auto* ordenCaja = new QHBoxLayout;
    ordenCaja->addWidget(etiquetas_[2]);
    ordenCaja->addWidget(orden_, 1);
    mandos->addLayout(ordenCaja, 0, 1);
    auto* impresoraCaja = new QHBoxLayout;
    impresoraCaja->addWidget(impresora_, 1);
    impresoraCaja->addWidget(propiedades_);
    mandos->addLayout(impresoraCaja, 1, 0);
    auto* copiasCaja = new QHBoxLayout;
    copiasCaja->addWidget(etiquetas_[3]);
    copiasCaja->addWidget(copias_);
    copiasCaja->addWidget(giro);
    copiasCaja->addStretch(1);
    mandos->addLayout(copiasCaja, 1, 1);
    mandos->addWidget(progreso_, 2, 0);
    mandos->addWidget(etiquetas_[5], 2, 1);
    auto* opciones = new QGridLayout;
    opciones->setVerticalSpacing(1);
    opciones->addWidget(etiquetas_[4], 0, 0);
    opciones->addWidget(cabecera_, 0, 1);
    opciones->addWidget(asociados_, 1, 0, 1, 2);
    opciones->addWidget(sumas_, 2, 0, 1, 2);
    opciones->addWidget(dual_, 3, 0, 1, 2);
    auto* abajo = new QHBoxLayout;
    abajo->addLayout(mandos);
    abajo->addSpacing(12);
    abajo->addLayout(opciones);
    abajo->addStretch(1);

    auto* derecha = new QVBoxLayout;
    derecha->addLayout(rangos);
    derecha->addLayout(abajo);
    derecha->addStretch(1);
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(etiquetas_[0]);
    izquierda->addWidget(campos_, 1);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(izquierda);
    arriba->addLayout(derecha, 1);

    lista_ = new VistaListado(this);
    lista_->setObjectName(QStringLiteral("lvListados"));
    lista_->setFont(QFont(QStringLiteral("Courier New"), 9));
    connect(lista_, &VistaListado::abre, this, &frmListados::abre_fila);
    listaSumas_ = new VistaListado(this);
    listaSumas_->setObjectName(QStringLiteral("lvSumas"));
    listaSumas_->setFont(lista_->font());
    listaSumas_->header()->hide();
    listaSumas_->setFixedHeight(AltoSumas);
    listaSumas_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listaSumas_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listaSumas_->setSelectionMode(QAbstractItemView::NoSelection);
    listaSumas_->setFocusPolicy(Qt::NoFocus);
    listaSumas_->hide();
    // The sums stay under their columns when the list scrolls sideways or a column is widened.
    connect(lista_->horizontalScrollBar(), &QScrollBar::valueChanged, listaSumas_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(lista_->header(), &QHeaderView::sectionResized, this, [this](int c, int, int ancho) {
        if (c < listaSumas_->columnas().size())
            listaSumas_->setColumnWidth(c, ancho);
    });

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(3, 3, 3, 3);
    raiz->setSpacing(4);
    raiz->addLayout(arriba);
    raiz->addWidget(lista_, 1);
    raiz->addWidget(listaSumas_);

    // The window sees every key before its controls.
    for (QWidget* hijo : findChildren<QWidget*>())
        hijo->installEventFilter(this);
}

QAction* frmListados::boton(const QString& clave) const
{
    return barra_->findChild<QAction*>(clave, Qt::FindDirectChildrenOnly);
}

// ============================================================================ load and set-up

void frmListados::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (cargaHecha_)
        return;
    cargaHecha_ = true;
    RelojArena reloj;
    try {
        prepara_listado();
        if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            // As large as the screen allows, leaving the main window's menu, toolbar and status
            // bar in sight above and below it.
            constexpr int MargenAncho = 13, MargenAlto = 127;  // pixels
            const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
            marco->resize(std::max(640, pantalla.width() - MargenAncho), std::max(420, pantalla.height() - MargenAlto));
            centra_formulario(marco);
        }
        cargado_ = true;
    } catch (const std::exception& ex) {
        cargado_ = false;
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        informa_error(ex);
    }
    QTimer::singleShot(0, this, &frmListados::primera_activacion);
}

void frmListados::primera_activacion()
{
    if (!cargado_) {
        close();
        return;
    }
    // The field list is hidden in the size detail: the focus then stays where it is.
    if (campos_->isVisibleTo(this))
        campos_->setFocus(Qt::OtherFocusReason);
}

void frmListados::prepara_listado()
{
    lista_->vacia();
    listaSumas_->vacia();
    const QString nombre = tabla2.isEmpty() ? tabla : tabla2;
    setWindowTitle(QStringLiteral("Listado de ") + nombre);
    etiquetas_[1]->setText(QStringLiteral("Selección de ") + nombre + QStringLiteral(":"));

    campos_->clear();
    for (int k = 0; k < 3; ++k)
        filas_[k].campo->clear();
    orden_->clear();
    copias_->setText(QStringLiteral("1"));

    QSqlDatabase db = asegura_base_datos();
    const QStringList guardados = campos_listado(db, tabla);
    const QStringList calculados = calculados_listado(tabla, tabla2);
    for (const QString& c : guardados + calculados) {
        auto* item = new QListWidgetItem(c, campos_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    for (int k = 0; k < 3; ++k)
        filas_[k].campo->addItems(guardados);
    orden_->addItems(guardados);
    filas_[3].campo->clear();
    filas_[3].campo->addItems(calculados);

    const bool hay_calculados = filas_[3].campo->count() > 0;
    etiquetas_[6]->setVisible(hay_calculados);
    filas_[3].marca->setEnabled(hay_calculados);
    if (hay_calculados) {
        filas_[3].campo->setCurrentIndex(0);
        campo_elegido(3);
    }
    etiquetas_[5]->setText(nombre + QStringLiteral(" listados: "));
    for (int k = 0; k < 3; ++k)
        if (filas_[k].campo->count() > 0) {
            filas_[k].campo->setCurrentIndex(0);
            campo_elegido(k);
        }
    if (orden_->count() > 0)
        orden_->setCurrentIndex(0);

    // The printers, the current one chosen (the last of its name), which stays current.
    impresora_->clear();
    propiedades_->setEnabled(false);
    const QStringList impresoras = impresoras_disponibles();
    if (!impresoras.isEmpty()) {
        impresora_->addItems(impresoras);
        impresora_->setCurrentIndex(std::max<int>(0, int(impresoras.lastIndexOf(impresora_actual()))));
        elige_impresora(impresora_->currentIndex());
        propiedades_->setEnabled(true);
    }

    dual_->setVisible(vp().MonedaDual);
    dual_->setText(texto_importes_duales());
    cabecera_->setChecked(lee_ajuste(ajuste::CabeceraEmpresa) == QStringLiteral("Si"));

    if (modelo != 0)
        aplica_modelo();
}

void frmListados::aplica_modelo()
{
    const std::optional<ModeloInforme> m = modelo_informe(modelo, tabla2, QDate::currentDate(), vp().ClienteTarjeta);
    if (!m)
        return;
    setWindowTitle(m->titulo);
    for (int i = 0; i < campos_->count(); ++i)
        if (m->marcados.contains(campos_->item(i)->text()))
            campos_->item(i)->setCheckState(Qt::Checked);
    for (const RangoInforme& r : m->rangos) {
        FilaRango& f = filas_.at(r.fila);
        f.marca->setChecked(true);
        elige(f.campo, r.campo);
        campo_elegido(r.fila);
        f.largo = r.largo;
        f.desde->setText(r.desde);
        f.hasta->setText(r.hasta);
    }
    if (!m->orden.isEmpty())
        elige(orden_, m->orden);
    sumas_->setChecked(m->sumas);
    if (m->orden_bloqueado) {
        etiquetas_[2]->setEnabled(false);
        orden_->setEnabled(false);
    }
    if (m->campos_ocultos) {
        campos_->hide();
        etiquetas_[0]->hide();
    }
    if (!m->titulo_seleccion.isEmpty())
        etiquetas_[1]->setText(m->titulo_seleccion);
}

// ============================================================================ selection rows

void frmListados::marca_rango(int k, bool marcado)
{
    const FilaRango& f = filas_[k];
    for (QWidget* w : std::initializer_list<QWidget*>{f.campo, f.etiDesde, f.desde, f.etiHasta, f.hasta})
        w->setVisible(marcado);
    // A report model leaves the focus where it is.
    if (marcado && modelo == 0)
        f.desde->setFocus(Qt::OtherFocusReason);
}

void frmListados::campo_elegido(int k)
{
    FilaRango& f = filas_[k];
    if (k == 3) {
        f.largo = tipo_campo_calculado(f.campo->currentText()) == QStringLiteral("fecha") ? 10 : 9;
        return;
    }
    if (f.campo->currentText().isEmpty())
        return;
    f.largo = longitud_campo(base_datos(), tabla, f.campo->currentText());
}

frmListados::Forma frmListados::forma_rango(int k) const
{
    const QString campo = filas_[k].campo->currentText();
    if (k == 3) {
        const QString tipo = tipo_campo_calculado(campo);
        return tipo == QStringLiteral("fecha") ? Forma::Fecha : Forma::Numero;
    }
    if (campo.isEmpty() || !hay_base_datos())
        return Forma::Libre;
    switch (tipo_campo_rango(base_datos(), tabla, campo)) {
    case TipoCampoRango::Fecha: return Forma::Fecha;
    case TipoCampoRango::Entero: return Forma::Entero;
    case TipoCampoRango::Decimal: return Forma::Numero;
    default: return Forma::Libre;
    }
}

void frmListados::sale_rango(QLineEdit* caja, int k)
{
    switch (forma_rango(k)) {
    case Forma::Fecha:
        valida_fecha(caja);
        break;
    case Forma::Numero:
        if (!caja->text().isEmpty())
            caja->setText(formatea_simple(QVariant(a_numero(caja->text()))));
        break;
    default:
        break;
    }
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

int frmListados::rango_de(const QObject* objeto) const
{
    for (int k = 0; k < 4; ++k)
        if (objeto == filas_[k].desde || objeto == filas_[k].hasta)
            return k;
    return -1;
}

// ============================================================================ printers

void frmListados::elige_impresora(int indice)
{
    if (indice >= 0)
        selecciona_impresora(impresora_->itemText(indice));
}

void frmListados::propiedades_impresora()
{
    if (tpv::propiedades_impresora(this)) {
        const int i = impresora_->findText(impresora_actual());
        if (i >= 0)
            impresora_->setCurrentIndex(i);
    }
}

// ============================================================================ the listing

PeticionListado frmListados::peticion() const
{
    PeticionListado p;
    p.tabla = tabla;
    p.tabla2 = tabla2;
    p.modelo = modelo;
    for (int i = 0; i < campos_->count(); ++i) {
        p.entradas << campos_->item(i)->text();
        p.marcadas << (campos_->item(i)->checkState() == Qt::Checked);
    }
    for (int k = 0; k < 4; ++k) {
        const FilaRango& f = filas_[k];
        p.rangos[k] = {f.marca->isEnabled() && f.marca->isChecked(), f.campo->currentText(), f.desde->text(),
                       f.hasta->text()};
    }
    p.orden = orden_->currentText();
    p.asociados = asociados_->isChecked();
    p.sumas = sumas_->isChecked();
    p.dual = !dual_->isHidden() && dual_->isChecked();
    return p;
}

void frmListados::lista_en_pantalla()
{
    if (enMarcha_)
        return;
    enMarcha_ = true;
    std::optional<ResultadoListado> r;
    {
        RelojArena reloj;
        lista_->vacia();
        listaSumas_->vacia();
        const PeticionListado p = peticion();
        // Widths measured in the list's font, in centimetres.
        const QFontMetricsF medida(lista_->font(), lista_);
        const double puntos_cm = medida.fontDpi() / 2.54;
        const MideTexto mide = [&](const QString& t) { return medida.horizontalAdvance(t) / puntos_cm; };
        progreso_->setValue(0);
        progreso_->show();
        try {
            r = ejecuta_listado(base_datos(), p, mide, [this](int v) { progreso_->setValue(v); });
        } catch (const std::exception& ex) {
            progreso_->hide();
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
            informa_error(ex);
            enMarcha_ = false;
            return;
        }
        progreso_->hide();
        const bool sumas = p.sumas;
        if (sumas) {
            FilasListado s;
            s.columnas = r->filas.columnas;
            for (ColumnaListado& c : s.columnas)
                c.icono = 0;
            s.filas = {r->guiones, r->sumas};
            listaSumas_->pon(std::move(s));
        }
        lista_->pon(std::move(r->filas));
        if (r->ordenada && r->columna_orden >= 0)
            lista_->ordena(r->columna_orden, r->descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
        etiquetas_[5]->setText(r->contador);
        listaSumas_->setVisible(sumas);
        listaSumas_->horizontalScrollBar()->setValue(lista_->horizontalScrollBar()->value());
    }
    lista_->setFocus(Qt::OtherFocusReason);
    enMarcha_ = false;
}

// ============================================================================ output

int frmListados::copias() const
{
    return a_entero(copias_->text());
}

QString frmListados::pie() const
{
    return etiquetas_[5]->isVisibleTo(this) ? etiquetas_[5]->text() : QString();
}

void frmListados::imprime_listado()
{
    const int n = copias();
    if (n <= 0)
        return;
    QString subtitulo;
    const FilaRango& f = filas_[0];
    if (f.marca->isChecked())
        subtitulo = f.campo->currentText() + QStringLiteral(" ") + f.etiDesde->text() + f.desde->text() +
                    QStringLiteral(" ") + f.etiHasta->text() + f.hasta->text();
    ListaImpresa filas = lista_->lista_impresa(windowTitle(), false);
    filas.subtitulo1 = subtitulo;
    filas.pie1 = pie();
    filas.cabecera_empresa = cabecera_->isChecked();
    // The sums follow the counter in the same job, without a header of their own.
    const bool con_sumas = !listaSumas_->isHidden();
    filas.fin_trabajo = !con_sumas;
    ListaImpresa sumas;
    if (con_sumas) {
        sumas = listaSumas_->lista_impresa(windowTitle(), false);
        sumas.cabecera = false;
        sumas.fin_trabajo = true;
    }
    // One run: on the PDF file the copies go into the one file asked for; on a printer each
    // copy is a job of its own.
    TandaImpresion tanda;
    for (int i = 0; i < n; ++i) {
        imprime_lista(filas);
        if (con_sumas)
            imprime_lista(sumas);
    }
}

void frmListados::imprime_seleccion()
{
    const int n = copias();
    if (n <= 0)
        return;
    const ListaImpresa l = lista_->lista_impresa(windowTitle(), true);
    TandaImpresion tanda;
    for (int i = 0; i < n; ++i)
        imprime_lista(l);
}

void frmListados::listado_a_fichero()
{
    const QString nombre = tabla2.isEmpty() ? tabla : tabla2;
    const QString carpeta = vp().CarpetaDatos.isEmpty() ? QDir::currentPath() : vp().CarpetaDatos;
    QString ruta = dialogos().guardar_fichero(QStringLiteral("Listado en Fichero"),
                                              QDir(carpeta).filePath(QStringLiteral("Listado de ") + nombre +
                                                                     QStringLiteral(".txt")),
                                              QStringLiteral("Archivos de texto (*.txt)"));
    if (!ruta.isEmpty()) {
        if (QFileInfo(ruta).suffix().isEmpty())
            ruta += QStringLiteral(".txt");
        ListaImpresa l = lista_->lista_impresa(windowTitle(), false);
        l.pie1 = pie();
        exporta_lista_texto(l, ruta);
    }
    if (!vp().CarpetaDatos.isEmpty())
        QDir::setCurrent(vp().CarpetaDatos);
}

void frmListados::elige_fuente()
{
    QFontDialog dialogo(lista_->font(), this);
    dialogo.setWindowTitle(QStringLiteral("Tipo de letra"));
    if (dialogos().ejecuta(dialogo) != QDialog::Accepted)
        return;
    const QFont fuente = dialogo.selectedFont() == QFont() ? dialogo.currentFont() : dialogo.selectedFont();
    listaSumas_->setFont(fuente);
    lista_->setFont(fuente);
    lista_->setFocus(Qt::OtherFocusReason);
}

void frmListados::abre_fila(int fila)
{
    if (fila < 0 || fila >= lista_->filas())
        return;
    const QVariant clave = lista_->clave(fila);
    if (!clave.isValid() || clave.toString().isEmpty())
        return;
    // A document type's window, a treasury kind's, or the record window of a master table.
    QString ventana;
    QString tipo;
    if (!tabla2.isEmpty()) {
        ventana = formulario_documento(tabla2);
        tipo = tabla2;
    } else if (!(ventana = formulario_documento(tabla)).isEmpty()) {
        tipo = tabla;
    } else {
        ventana = ventana_alta(tabla);
    }
    if (ventana.isEmpty() || !existe_ventana(ventana))
        return;
    abre_ficha(ventana, clave.toString(), tipo);
}

// ============================================================================ commands and keys

void frmListados::pulsa_boton(const QString& clave)
{
    if (clave == QStringLiteral("pantalla"))
        lista_en_pantalla();
    else if (clave == QStringLiteral("impresora"))
        imprime_listado();
    else if (clave == QStringLiteral("archivo"))
        listado_a_fichero();
    else if (clave == QStringLiteral("fuente"))
        elige_fuente();
    else if (clave == QStringLiteral("seleccion"))
        imprime_seleccion();
    else if (clave == QStringLiteral("salir"))
        close();
}

bool frmListados::tecla(QKeyEvent* e)
{
    return atiende_tecla_listado(e, {this, [this] { lista_en_pantalla(); }, [this] { imprime_listado(); },
                                     [this] { imprime_seleccion(); }});
}

void frmListados::keyPressEvent(QKeyEvent* e)
{
    if (!tecla(e))
        QWidget::keyPressEvent(e);
}

bool frmListados::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evento);
        if (tecla(e))
            return true;
        if (objeto == copias_)
            return filtra_tecla(copias_, e, FiltroTeclas::Digitos);
        const int k = rango_de(objeto);
        if (k < 0)
            break;
        auto* caja = static_cast<QLineEdit*>(objeto);
        if (supera_largo(caja, e, filas_[k].largo))
            return true;
        switch (forma_rango(k)) {
        case Forma::Entero: return filtra_tecla(caja, e, FiltroTeclas::Digitos);
        case Forma::Numero:
            // Row 3 filters only amounts and quantities; a name of no kind takes any key.
            if (k == 3 && tipo_campo_calculado(filas_[k].campo->currentText()).isEmpty())
                break;
            return filtra_tecla(caja, e, FiltroTeclas::DecimalConSigno);
        default: break;
        }
        break;
    }
    case QEvent::FocusIn:
        if (rango_de(objeto) >= 0)
            QTimer::singleShot(0, static_cast<QLineEdit*>(objeto), [c = static_cast<QLineEdit*>(objeto)] { c->selectAll(); });
        break;
    case QEvent::FocusOut: {
        const int k = rango_de(objeto);
        QWidget* nuevo = QApplication::focusWidget();
        if (k >= 0 && salida_real(static_cast<QFocusEvent*>(evento)) && nuevo && isAncestorOf(nuevo))
            ejecuta_comando([&] { sale_rango(static_cast<QLineEdit*>(objeto), k); });
        break;
    }
    case QEvent::Enter: limpia_mensaje(); break;
    default: break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void registra_ventana_listados()
{
    registra_ventana(QStringLiteral("frmListados"), [] { return new frmListados(ventana_principal()); });
}

}  // namespace tpv

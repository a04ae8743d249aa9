#include "lists/seleccion_talla.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "output/lista_impresa.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/impresoras.h"
#include "platform/reloj_arena.h"
#include "rules/conversiones.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/mandos_listado.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"
#include "shell/vista_listado.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tpv {

namespace {

const char* const TitulosFila[] = {"Cliente", "Artículo", "Fecha", "Talla", "Color"};
constexpr int LargosFila[] = {6, 13, 10, 35, 35};

const QString TituloVentas = QStringLiteral("Detalle de Ventas por Talla y Color");
const QString TituloCompras = QStringLiteral("Detalle de Compras por Talla y Color");

struct Boton {
    const char* clave;
    const char* ayuda;
    const char* icono;
};
const Boton BotonesBarra[] = {
    {"pantalla", "Imprimir en Pantalla (F5)", "document-preview"},
    {"impresora", "Imprimir en Impresora (F8)", "document-print"},
    {"archivo", "Imprimir en archivo", "document-save-as"},
    {"fuente", "Tipo de letra", "preferences-desktop-font"},
    {"seleccion", "Imprimir Selección (F9)", "edit-select-all"},
    {"salir", "salir", "application-exit"},
};

bool es_foco_real(const QEvent* e)
{
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(e)->reason();
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason;
}

QLabel* etiqueta(const QString& texto, const QString& nombre, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

}  // namespace

frmSeleccionTalla::frmSeleccionTalla(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmSeleccionTalla"));
    setWindowTitle(TituloVentas);
    construye();
}

void frmSeleccionTalla::construye()
{
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    raiz->addLayout(arriba);

    // The five selection rows.
    auto* rejilla = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        FilaSeleccion& f = filas_[size_t(i)];
        f.marca = new QCheckBox(this);
        f.marca->setObjectName(QStringLiteral("chkSeleccion%1").arg(i));
        f.titulo = etiqueta(QString::fromUtf8(TitulosFila[i]), QStringLiteral("txtSeleccion%1").arg(i), this);
        f.etiDesde = etiqueta(QStringLiteral("Desde:"), QStringLiteral("etiDesde%1").arg(i), this);
        f.etiHasta = etiqueta(QStringLiteral("Hasta:"), QStringLiteral("etiHasta%1").arg(i), this);
        f.desde = new QLineEdit(this);
        f.desde->setObjectName(QStringLiteral("txtDesde%1").arg(i));
        f.hasta = new QLineEdit(this);
        f.hasta->setObjectName(QStringLiteral("txtHasta%1").arg(i));
        for (QLineEdit* caja : {f.desde, f.hasta}) {
            caja->setMaxLength(LargosFila[i]);
            caja->setMinimumWidth(i >= 3 ? 180 : 100);
            caja->hide();
        }
        f.etiDesde->hide();
        f.etiHasta->hide();
        rejilla->addWidget(f.marca, i, 0);
        rejilla->addWidget(f.titulo, i, 1);
        rejilla->addWidget(f.etiDesde, i, 2);
        rejilla->addWidget(f.desde, i, 3);
        rejilla->addWidget(f.etiHasta, i, 4);
        rejilla->addWidget(f.hasta, i, 5);
        connect(f.marca, &QCheckBox::toggled, this, [this, i] { marca_fila(i); });
    }
    rejilla->setColumnStretch(6, 1);
    arriba->addLayout(rejilla, 1);

    // The document kinds.
    auto* docs = new QVBoxLayout;
    docs->addWidget(etiqueta(QStringLiteral("Documentos a Incluir:"), QStringLiteral("etiCampo0"), this));
    for (int i = 0; i < 6; ++i) {
        documentos_[size_t(i)] = new QCheckBox(this);
        documentos_[size_t(i)]->setObjectName(QStringLiteral("chkDocumentos%1").arg(i));
        docs->addWidget(documentos_[size_t(i)]);
    }
    docs->addStretch(1);
    arriba->addLayout(docs);

    // Options, copies and the quantity sum at the right edge.
    auto* opciones = new QGridLayout;
    opciones->addWidget(etiqueta(QStringLiteral("Opciones:"), QStringLiteral("etiCampo4"), this), 0, 0, 1, 3);
    subtotales_ = new QCheckBox(QStringLiteral("Solo Subtotales de Artículos"), this);
    subtotales_->setObjectName(QStringLiteral("chkSubtotales"));
    opciones->addWidget(subtotales_, 1, 0, 1, 3);
    cabecera_ = new QCheckBox(QStringLiteral("Cabecera Emp."), this);
    cabecera_->setObjectName(QStringLiteral("chkCabecera"));
    opciones->addWidget(cabecera_, 2, 0, 1, 3);
    opciones->addWidget(etiqueta(QStringLiteral("Copias:"), QStringLiteral("etiCampo3"), this), 3, 0);
    copias_ = new QLineEdit(QStringLiteral("1"), this);
    copias_->setObjectName(QStringLiteral("bdCampo0"));
    copias_->setMaxLength(1);
    copias_->setFixedWidth(28);
    opciones->addWidget(copias_, 3, 1);
    auto* flechas = new QVBoxLayout;
    flechas->setSpacing(0);
    for (const auto& [texto, paso] : {std::pair{"▲", 1}, std::pair{"▼", -1}}) {
        auto* b = new QToolButton(this);
        b->setObjectName(paso > 0 ? QStringLiteral("UpDown1Arriba") : QStringLiteral("UpDown1Abajo"));
        b->setText(QString::fromUtf8(texto));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, p = paso] { paso_copias(p); });
        flechas->addWidget(b);
    }
    opciones->addLayout(flechas, 3, 2);
    opciones->addWidget(etiqueta(QStringLiteral("Suma Cantidad:"), QStringLiteral("etiCampo50"), this), 4, 0);
    suma_ = etiqueta(QString(), QStringLiteral("etiNombre50"), this);
    suma_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    suma_->setMinimumWidth(90);
    opciones->addWidget(suma_, 4, 1, 1, 2);
    opciones->setRowStretch(5, 1);
    arriba->addLayout(opciones);

    // The toolbar, the printer list and its properties.
    auto* tira = new QHBoxLayout;
    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("toolListados"));
    for (const Boton& b : BotonesBarra) {
        QAction* a = barra_->addAction(QIcon::fromTheme(QString::fromLatin1(b.icono)), QString::fromUtf8(b.ayuda));
        a->setObjectName(QString::fromLatin1(b.clave));
        a->setToolTip(QString::fromUtf8(b.ayuda));
        connect(a, &QAction::triggered, this, [this, clave = QString::fromLatin1(b.clave)] { pulsa(clave); });
    }
    tira->addWidget(barra_);
    impresora_ = new QComboBox(this);
    impresora_->setObjectName(QStringLiteral("comImpresora"));
    impresora_->setMinimumWidth(220);
    connect(impresora_, &QComboBox::activated, this, [this](int i) { selecciona_impresora(impresora_->itemText(i)); });
    tira->addWidget(impresora_);
    propiedades_ = new QToolButton(this);
    propiedades_->setObjectName(QStringLiteral("btnPropiedades"));
    propiedades_->setIcon(QIcon::fromTheme(QStringLiteral("document-properties")));
    propiedades_->setToolTip(QStringLiteral("Propiedades de la impresora"));
    connect(propiedades_, &QToolButton::clicked, this, &frmSeleccionTalla::propiedades_impresora);
    tira->addWidget(propiedades_);
    tira->addStretch(1);
    raiz->addLayout(tira);

    auto* estado = new QHBoxLayout;
    progreso_ = new QProgressBar(this);
    progreso_->setObjectName(QStringLiteral("pbListados"));
    progreso_->setRange(0, 100);
    progreso_->hide();
    estado->addWidget(progreso_, 1);
    contador_ = etiqueta(QStringLiteral("Registros listados:"), QStringLiteral("etiCampo5"), this);
    estado->addWidget(contador_);
    raiz->addLayout(estado);

    lista_ = new VistaListado(this);
    lista_->setObjectName(QStringLiteral("lvListados"));
    lista_->setFont(QFont(QStringLiteral("Courier New"), 9));
    connect(lista_, &VistaListado::abre, this, qOverload<int>(&frmSeleccionTalla::abre_documento));
    // Rows come a page at a time; the subtotal rows among them come selected.
    connect(lista_->modelo(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int desde, int hasta) { selecciona_subtotales(desde, hasta); });
    raiz->addWidget(lista_, 1);

    // The window sees every key before its controls.
    for (QWidget* hijo : findChildren<QWidget*>())
        hijo->installEventFilter(this);
}

// ---------------------------------------------------------------- set-up, load and activation

void frmSeleccionTalla::prepara_seleccion()
{
    lista_->vacia();
    filas_subtotal_.clear();
    const bool compras = tipo == QLatin1String("Compras");
    setWindowTitle(compras ? TituloCompras : TituloVentas);
    filas_[RangoTercero].titulo->setText(compras ? QStringLiteral("Prov.") : QStringLiteral("Cliente"));
    filas_[RangoArticulo].titulo->setText(modelo.isEmpty() ? QStringLiteral("Artículo") : modelo);
    const std::vector<CasillaTallas>& casillas = casillas_tallas(tipo);
    for (size_t i = 0; i < documentos_.size(); ++i) {
        const bool hay = i < casillas.size();
        documentos_[i]->setText(hay ? casillas[i].titulo : QString());
        documentos_[i]->setChecked(hay && casillas[i].marcada);
        documentos_[i]->setVisible(hay);
    }
    copias_->setText(QStringLiteral("1"));
    lista_->pon(FilasListado{columnas_tallas(tipo), {}, {}});
    asegura_base_datos();
    carga_impresoras();
    cabecera_->setChecked(lee_ajuste(ajuste::CabeceraEmpresa) == QLatin1String("Si"));
}

void frmSeleccionTalla::carga_impresoras()
{
    impresora_->clear();
    const QStringList lista = impresoras_disponibles();
    impresora_->addItems(lista);
    propiedades_->setEnabled(!lista.isEmpty());
    if (lista.isEmpty())
        return;
    // The current printer's entry (the last of several of that name), else the first, which
    // becomes the current one as choosing it would.
    const int i = std::max<int>(0, int(lista.lastIndexOf(impresora_actual())));
    impresora_->setCurrentIndex(i);
    selecciona_impresora(lista[i]);
}

void frmSeleccionTalla::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (cargaHecha_)
        return;
    cargaHecha_ = true;
    RelojArena reloj;
    try {
        prepara_seleccion();
        if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
            marco->resize(std::max(760, pantalla.width() - 13), std::max(480, pantalla.height() - 127));
            centra_formulario(marco);
        }
        cargado_ = true;
    } catch (const std::exception& ex) {
        cargado_ = false;
        informa_error(ex);
    }
    // A window whose load failed closes at its first activation.
    QTimer::singleShot(0, this, [this] {
        if (!cargado_)
            close();
    });
}

void frmSeleccionTalla::marca_fila(int i)
{
    const FilaSeleccion& f = filas_[size_t(i)];
    const bool visible = f.marca->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{f.etiDesde, f.desde, f.etiHasta, f.hasta})
        w->setVisible(visible);
    if (visible)
        f.desde->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- the listing

PeticionTallas frmSeleccionTalla::peticion() const
{
    PeticionTallas p;
    p.tipo = tipo;
    p.modelo = modelo;
    for (size_t i = 0; i < filas_.size(); ++i)
        p.rangos[i] = {filas_[i].marca->isChecked(), filas_[i].desde->text(), filas_[i].hasta->text()};
    for (size_t i = 0; i < documentos_.size(); ++i)
        p.documentos[i] = documentos_[i]->isChecked();
    p.solo_subtotales = subtotales_->isChecked();
    return p;
}

void frmSeleccionTalla::lista_tallas_colores()
{
    RelojArena reloj;
    // The rows go, and the order a click chose with them; the arrows stay in the titles.
    QList<ColumnaListado> columnas = lista_->columnas();
    filas_subtotal_.clear();
    lista_->pon(FilasListado{columnas, {}, {}});
    suma_->clear();
    progreso_->setValue(0);
    progreso_->show();
    progreso_->repaint();
    ejecuta_comando([&] {
        // The fill yields to no event: the bar is painted at once each time it moves.
        ResultadoTallas r = tpv::lista_tallas_colores(base_datos(), peticion(), [this](int v) {
            progreso_->setValue(v);
            progreso_->repaint();
        });
        for (int c = 0; c < std::min(columnas.size(), r.filas.columnas.size()); ++c)
            r.filas.columnas[c].icono = columnas[c].icono;
        filas_subtotal_ = std::move(r.subtotales);
        lista_->pon(std::move(r.filas));
        selecciona_subtotales(0, lista_->modelo()->rowCount() - 1);
        suma_->setText(r.suma);
        contador_->setText(r.contador);
        lista_->setFocus();
    });
    progreso_->hide();
}

void frmSeleccionTalla::selecciona_subtotales(int desde, int hasta)
{
    if (lista_->ordenada() || filas_subtotal_.empty() || !lista_->selectionModel())
        return;
    QAbstractItemModel* m = lista_->modelo();
    const int ultima = m->columnCount() - 1;
    QItemSelection seleccion;
    for (auto it = std::lower_bound(filas_subtotal_.begin(), filas_subtotal_.end(), desde);
         it != filas_subtotal_.end() && *it <= hasta; ++it)
        seleccion.select(m->index(*it, 0), m->index(*it, ultima));
    if (!seleccion.isEmpty())
        lista_->selectionModel()->select(seleccion, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// ---------------------------------------------------------------- output

int frmSeleccionTalla::copias() const
{
    return a_entero(copias_->text());
}

void frmSeleccionTalla::paso_copias(int paso)
{
    copias_->setText(QString::number(std::clamp(copias() + paso, 1, 9)));
}

void frmSeleccionTalla::imprime(bool solo_seleccion)
{
    const int n = copias();
    if (n <= 0)
        return;
    ListaImpresa l = lista_->lista_impresa(windowTitle(), solo_seleccion);
    if (!solo_seleccion) {
        const FilaSeleccion& f = filas_[RangoTercero];
        l.subtitulo1 = f.titulo->text() + QStringLiteral(" Desde:") + f.desde->text() + QStringLiteral(" Hasta:") + f.hasta->text();
        l.pie1 = QStringLiteral("Suma Cantidad: ") + suma_->text();
        l.cabecera_empresa = cabecera_->isChecked();
    }
    l.fin_trabajo = true;
    l.cabecera = true;
    // Each copy is a job of its own, its pages numbered from 1.
    for (int i = 0; i < n; ++i)
        imprime_lista(l);
}

void frmSeleccionTalla::imprime_listado()
{
    imprime(false);
}

void frmSeleccionTalla::imprime_seleccion()
{
    imprime(true);
}

void frmSeleccionTalla::exporta_listado()
{
    // The count line is always shown: before any run it reads "Registros listados:".
    const QString pie = contador_->text();
    const QString propuesto = QDir(vp().CarpetaDatos.isEmpty() ? QDir::currentPath() : vp().CarpetaDatos)
                                  .filePath(QStringLiteral("Seleccion de ") + tipo + QStringLiteral(".txt"));
    const QString ruta =
        dialogos().guardar_fichero(QStringLiteral("Listado en Fichero"), propuesto, QStringLiteral("Archivos de texto (*.txt)"));
    if (!ruta.isEmpty()) {
        ListaImpresa l = lista_->lista_impresa(windowTitle(), false);
        l.pie1 = pie;
        exporta_lista_texto(l, ruta);
    }
    // The dialog may have moved the current folder.
    if (!vp().CarpetaDatos.isEmpty())
        QDir::setCurrent(vp().CarpetaDatos);
}

void frmSeleccionTalla::cambia_fuente()
{
    QFontDialog dialogo(lista_->font(), this);
    dialogo.setWindowTitle(QStringLiteral("Tipo de letra"));
    if (dialogos().ejecuta(dialogo) == QDialog::Accepted)
        lista_->setFont(dialogo.selectedFont());
    lista_->setFocus();
}

void frmSeleccionTalla::propiedades_impresora()
{
    QPrinter impresora;
    if (impresora_actual() != ImpresoraPdf)
        impresora.setPrinterName(impresora_actual());
    QPageSetupDialog dialogo(&impresora, this);
    dialogos().ejecuta(dialogo);
}

void frmSeleccionTalla::abre_documento()
{
    const QModelIndex actual = lista_->currentIndex();
    if (actual.isValid())
        abre_documento(actual.row());
}

void frmSeleccionTalla::abre_documento(int fila)
{
    if (fila < 0 || fila >= lista_->filas())
        return;
    // A subtotal row names no document type: no window is found and nothing opens.
    const QStringList c = lista_->celdas(fila);
    abre_ficha(formulario_documento(c.value(0)), c.value(1), c.value(0));
}

void frmSeleccionTalla::pulsa(const QString& boton)
{
    if (boton == QLatin1String("pantalla"))
        lista_tallas_colores();
    else if (boton == QLatin1String("impresora"))
        imprime_listado();
    else if (boton == QLatin1String("archivo"))
        exporta_listado();
    else if (boton == QLatin1String("fuente"))
        cambia_fuente();
    else if (boton == QLatin1String("seleccion"))
        imprime_seleccion();
    else if (boton == QLatin1String("salir"))
        close();
}

// ---------------------------------------------------------------- keys

bool frmSeleccionTalla::tecla(QKeyEvent* e)
{
    return atiende_tecla_listado(e, {this, [this] { lista_tallas_colores(); }, [this] { imprime_listado(); },
                                     [this] { imprime_seleccion(); }});
}

void frmSeleccionTalla::keyPressEvent(QKeyEvent* e)
{
    if (!tecla(e))
        QWidget::keyPressEvent(e);
}

bool frmSeleccionTalla::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    const auto de_fila = [&](int i) { return caja && (caja == filas_[size_t(i)].desde || caja == filas_[size_t(i)].hasta); };
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evento);
        if (tecla(e))
            return true;
        // The party code and the copies take digits only.
        if ((de_fila(RangoTercero) || caja == copias_) && filtra_tecla(caja, e, FiltroTeclas::Digitos))
            return true;
        break;
    }
    case QEvent::FocusIn:
        if (caja && caja != copias_)
            selecciona_texto(caja);
        break;
    case QEvent::FocusOut:
        if (de_fila(RangoFecha) && es_foco_real(evento)) {
            RelojArena reloj;
            valida_fecha(caja);
        }
        break;
    case QEvent::Enter:
        // The pointer over the window empties the main window's message.
        limpia_mensaje();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- registry

void registra_ventana_seleccion_talla()
{
    registra_ventana(QStringLiteral("frmSeleccionTalla"), [] { return new frmSeleccionTalla(ventana_principal()); });
}

}  // namespace tpv

#include "lists/seleccion_ventas.h"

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
#include "rules/ventas_compras.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/mandos_listado.h"
#include "shell/registro_ventanas.h"
#include "shell/vista_listado.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tpv {

namespace {

constexpr int Fila0 = 0, FilaFecha = 2;
constexpr int LargoRango[3] = {6, 13, 10};

}  // namespace

frmSeleccionVentas::frmSeleccionVentas(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmSeleccionVentas"));
    setAttribute(Qt::WA_DeleteOnClose);
    construye();
}

frmSeleccionVentas::~frmSeleccionVentas()
{
    QApplication::restoreOverrideCursor();
}

QLabel* frmSeleccionVentas::etiCampo(int i) const
{
    if (i == 5)
        return contador_;
    if (i == 4)
        return opciones_;
    return captions_.at(i - 50);
}

QLabel* frmSeleccionVentas::etiNombre(int i) const
{
    return sumas_.at(i - 50);
}

void frmSeleccionVentas::construye()
{
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    auto* rangos = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        seleccion_[i] = new QCheckBox(this);
        etiquetas_[i] = new QLabel(this);
        etiDesde_[i] = new QLabel(QStringLiteral("Desde:"), this);
        etiHasta_[i] = new QLabel(QStringLiteral("Hasta:"), this);
        desde_[i] = new QLineEdit(this);
        hasta_[i] = new QLineEdit(this);
        desde_[i]->setObjectName(QStringLiteral("txtDesde%1").arg(i));
        hasta_[i]->setObjectName(QStringLiteral("txtHasta%1").arg(i));
        rangos->addWidget(seleccion_[i], i, 0);
        rangos->addWidget(etiquetas_[i], i, 1);
        rangos->addWidget(etiDesde_[i], i, 2);
        rangos->addWidget(desde_[i], i, 3);
        rangos->addWidget(etiHasta_[i], i, 4);
        rangos->addWidget(hasta_[i], i, 5);
        for (QWidget* w : {static_cast<QWidget*>(etiDesde_[i]), static_cast<QWidget*>(desde_[i]),
                           static_cast<QWidget*>(etiHasta_[i]), static_cast<QWidget*>(hasta_[i])})
            w->setVisible(false);
        connect(seleccion_[i], &QCheckBox::toggled, this, [this, i](bool marcado) {
            for (QWidget* w : {static_cast<QWidget*>(etiDesde_[i]), static_cast<QWidget*>(desde_[i]),
                               static_cast<QWidget*>(etiHasta_[i]), static_cast<QWidget*>(hasta_[i])})
                w->setVisible(marcado);
            if (marcado)
                desde_[i]->setFocus();
        });
    }
    arriba->addLayout(rangos);
    auto* opciones = new QVBoxLayout;
    opciones_ = new QLabel(QStringLiteral("Opciones:"), this);
    subtotales_ = new QCheckBox(QStringLiteral("Solo Subtotales de Artículos"), this);
    cabecera_ = new QCheckBox(QStringLiteral("Cabecera Emp."), this);
    opciones->addWidget(opciones_);
    opciones->addWidget(subtotales_);
    opciones->addWidget(cabecera_);
    arriba->addLayout(opciones);
    auto* sumas = new QGridLayout;
    const char* titulos[] = {"Suma Cantidad:", "Suma Importe:", "Suma Imp. Coste:", "Suma Beneficio:"};
    for (int i = 0; i < 4; ++i) {
        captions_[i] = new QLabel(QString::fromUtf8(titulos[i]), this);
        sumas_[i] = new QLabel(this);
        sumas_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sumas_[i]->setMinimumWidth(120);
        sumas->addWidget(captions_[i], i, 0);
        sumas->addWidget(sumas_[i], i, 1);
    }
    arriba->addStretch(1);
    arriba->addLayout(sumas);
    raiz->addLayout(arriba);

    auto* mandos = new QHBoxLayout;
    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("toolListados"));
    struct Boton {
        const char* clave;
        const char* consejo;
        const char* icono;
        void (frmSeleccionVentas::*orden)();
    };
    const Boton botones[] = {
        {"pantalla", "Imprimir en Pantalla (F5)", "view-refresh", &frmSeleccionVentas::lista_en_pantalla},
        {"impresora", "Imprimir en Impresora (F8)", "document-print", &frmSeleccionVentas::imprime_listado},
        {"archivo", "Imprimir en archivo", "document-save", &frmSeleccionVentas::listado_a_fichero},
        {nullptr, nullptr, nullptr, nullptr},
        {"fuente", "Tipo de letra", "preferences-desktop-font", &frmSeleccionVentas::elige_fuente},
        {"seleccion", "Imprimir Selección (F9)", "edit-select-all", &frmSeleccionVentas::imprime_seleccion},
        {nullptr, nullptr, nullptr, nullptr},
        {"salir", "salir", "application-exit", nullptr},
    };
    barra_->addSeparator();
    for (const Boton& b : botones) {
        if (!b.clave) {
            barra_->addSeparator();
            continue;
        }
        QAction* a = barra_->addAction(QIcon::fromTheme(QString::fromLatin1(b.icono)), QString::fromUtf8(b.consejo));
        a->setObjectName(QString::fromLatin1(b.clave));
        a->setToolTip(QString::fromUtf8(b.consejo));
        const auto orden = b.orden;
        connect(a, &QAction::triggered, this, [this, orden] {
            if (orden)
                (this->*orden)();
            else
                close();
        });
    }
    mandos->addWidget(barra_);
    impresora_ = new QComboBox(this);
    impresora_->setObjectName(QStringLiteral("comImpresora"));
    connect(impresora_, &QComboBox::activated, this,
            [this](int indice) { selecciona_impresora(impresora_->itemText(indice)); });
    mandos->addWidget(impresora_, 1);
    propiedades_ = new QToolButton(this);
    propiedades_->setIcon(QIcon::fromTheme(QStringLiteral("document-properties")));
    propiedades_->setToolTip(QStringLiteral("Propiedades de la impresora"));
    connect(propiedades_, &QToolButton::clicked, this, [this] {
        QPrinter impresora;
        if (impresora_actual() != ImpresoraPdf)
            impresora.setPrinterName(impresora_actual());
        QPageSetupDialog dialogo(&impresora, this);
        dialogos().ejecuta(dialogo);
    });
    mandos->addWidget(propiedades_);
    mandos->addWidget(new QLabel(QStringLiteral("Copias:"), this));
    copias_ = new QLineEdit(this);
    copias_->setObjectName(QStringLiteral("bdCampo0"));
    copias_->setMaxLength(1);
    copias_->setMaximumWidth(30);
    mandos->addWidget(copias_);
    arriba_ = new QSpinBox(this);
    arriba_->setRange(0, 9);
    arriba_->setMaximumWidth(20);
    connect(arriba_, &QSpinBox::valueChanged, this, [this](int v) { copias_->setText(QString::number(v)); });
    mandos->addWidget(arriba_);
    mandos->addStretch(1);
    raiz->addLayout(mandos);

    auto* estado = new QHBoxLayout;
    progreso_ = new QProgressBar(this);
    progreso_->setRange(0, 100);
    progreso_->setVisible(false);
    contador_ = new QLabel(QStringLiteral("Registros listados:"), this);
    estado->addWidget(contador_);
    estado->addWidget(progreso_, 1);
    raiz->addLayout(estado);

    lista_ = new VistaListado(this);
    lista_->setObjectName(QStringLiteral("lvListados"));
    lista_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista_->setFont(QFont(QStringLiteral("Courier New"), 9));
    connect(lista_, &VistaListado::abre, this, &frmSeleccionVentas::abre_documento);
    raiz->addWidget(lista_, 1);

    // The window sees every key before its controls.
    for (QWidget* hijo : findChildren<QWidget*>())
        hijo->installEventFilter(this);
}

// ---------------------------------------------------------------- set-up

void frmSeleccionVentas::prepara_seleccion()
{
    lista_->vacia();
    for (int i = 0; i < 3; ++i) {
        desde_[i]->setMaxLength(LargoRango[i]);
        hasta_[i]->setMaxLength(LargoRango[i]);
    }
    const bool venta = es_informe_ventas(tipo);
    etiquetas_[0]->setText(venta ? QStringLiteral("Cliente") : QStringLiteral("Prov."));
    etiquetas_[1]->setText(modelo.isEmpty() ? QStringLiteral("Artículo") : modelo);
    etiquetas_[2]->setText(QStringLiteral("Fecha"));
    setWindowTitle(QStringLiteral("Selección de ") + tipo);
    copias_->setText(QStringLiteral("1"));
    FilasListado vacia;
    vacia.columnas = columnas_ventas_compras(tipo);
    lista_->pon(std::move(vacia));
    asegura_base_datos();
    impresora_->clear();
    const QStringList impresoras = impresoras_disponibles();
    impresora_->addItems(impresoras);
    const int actual = impresoras.indexOf(impresora_actual());
    impresora_->setCurrentIndex(actual < 0 ? 0 : actual);
    propiedades_->setEnabled(!proveedor_impresoras().impresoras().isEmpty());
    cabecera_->setChecked(ajuste_si(ajuste::CabeceraEmpresa));
}

void frmSeleccionVentas::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (cargaHecha_)
        return;
    cargaHecha_ = true;
    try {
        prepara_seleccion();
        if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            if (const QScreen* pantalla = screen()) {
                const QSize s = pantalla->availableSize();
                marco->resize(std::max(400, s.width() - 200 / 15), std::max(300, s.height() - 1900 / 15));
            }
        }
        centra_formulario(this);
        cargado_ = true;
    } catch (const std::exception& ex) {
        QApplication::restoreOverrideCursor();
        informa_error(ex);
    }
    QApplication::restoreOverrideCursor();
    if (!cargado_)
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- the run

void frmSeleccionVentas::lista_en_pantalla()
{
    RelojArena reloj;
    for (QLabel* s : sumas_)
        s->clear();
    FilasListado vacia;
    vacia.columnas = lista_->columnas();
    lista_->pon(std::move(vacia));
    PeticionVentas p;
    p.tipo = tipo;
    p.modelo = modelo;
    RangoVentas* rangos[] = {&p.tercero, &p.articulo, &p.fecha};
    for (int i = 0; i < 3; ++i)
        *rangos[i] = {seleccion_[i]->isChecked(), desde_[i]->text(), hasta_[i]->text()};
    p.solo_subtotales = subtotales_->isChecked();
    ResultadoVentas r;
    const bool bien = ejecuta_comando([&] {
        r = ventas_compras(base_datos(), p, [this](int v) {
            progreso_->setVisible(v < 100);
            progreso_->setValue(v);
        });
    });
    progreso_->setVisible(false);
    if (!bien)
        return;
    // The columns stay as they stand (a title may keep its arrow); the rows come unsorted.
    r.filas.columnas = lista_->columnas();
    lista_->pon(std::move(r.filas));
    const QString* valores[] = {&r.suma_cantidad, &r.suma_importe, &r.suma_coste, &r.suma_beneficio};
    for (int i = 0; i < 4; ++i)
        sumas_[i]->setText(*valores[i]);
    contador_->setText(r.contador);
    marca_subtotales();
    lista_->setFocus();
}

void frmSeleccionVentas::marca_subtotales()
{
    // The subtotal rows are the selection until the operator picks others; the rows the view
    // has not fetched yet are taken as selected when the selection is printed.
    QItemSelectionModel* s = lista_->selectionModel();
    QItemSelection sel;
    ModeloListado* m = lista_->modelo();
    for (int f = 0; f < m->rowCount(); ++f)
        if (m->celdas(f).value(0) == TextoSubtotalArticulo)
            sel.select(m->index(f, 0), m->index(f, m->columnCount() - 1));
    s->select(sel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    seleccion_consulta_ = true;
    connect(s, &QItemSelectionModel::selectionChanged, this, [this] { seleccion_consulta_ = false; },
            Qt::SingleShotConnection);
}

// ---------------------------------------------------------------- output

int frmSeleccionVentas::copias() const
{
    return a_entero(copias_->text());
}

void frmSeleccionVentas::imprime(bool solo_seleccion)
{
    const int n = copias();
    if (n <= 0)
        return;
    ListaImpresa l = lista_->lista_impresa(windowTitle(), solo_seleccion && !seleccion_consulta_);
    if (solo_seleccion) {
        if (seleccion_consulta_) {
            // Only the subtotal rows, one an article: few enough to be printed as texts.
            QList<QStringList> filas;
            for (int f = 0; f < l.cuenta(); ++f)
                if ((l.origen ? l.origen->celda(f, 0) : l.filas.at(f).value(0)) == TextoSubtotalArticulo)
                    filas.append(l.celdas(f));
            l.origen.reset();
            l.filas = filas;
        }
    } else {
        l.subtitulo1 = etiquetas_[Fila0]->text() + QStringLiteral(" Desde:") + desde_[Fila0]->text() +
                       QStringLiteral(" Hasta:") + hasta_[Fila0]->text();
        l.pie1 = captions_[0]->text() + QLatin1Char(' ') + sumas_[0]->text() + QStringLiteral("    ") +
                 captions_[1]->text() + QLatin1Char(' ') + sumas_[1]->text();
        l.pie2 = captions_[2]->text() + QLatin1Char(' ') + sumas_[2]->text() + QStringLiteral("    ") +
                 captions_[3]->text() + QLatin1Char(' ') + sumas_[3]->text();
        l.cabecera_empresa = cabecera_->isChecked();
    }
    l.fin_trabajo = true;
    for (int i = 0; i < n; ++i)
        imprime_lista(l);
}

void frmSeleccionVentas::imprime_listado()
{
    imprime(false);
}

void frmSeleccionVentas::imprime_seleccion()
{
    imprime(true);
}

void frmSeleccionVentas::listado_a_fichero()
{
    const QString carpeta = vp().CarpetaDatos;
    const QString propuesto = QDir(carpeta).filePath(QStringLiteral("Seleccion de ") + tipo + QStringLiteral(".txt"));
    const QString ruta =
        dialogos().guardar_fichero(QStringLiteral("Listado en Fichero"), propuesto, QStringLiteral("Archivos de texto (*.txt)"));
    if (!ruta.isEmpty()) {
        ListaImpresa l = lista_->lista_impresa(windowTitle(), false);
        l.pie1 = contador_->text();
        exporta_lista_texto(l, ruta);
    }
    if (!carpeta.isEmpty())
        QDir::setCurrent(carpeta);
}

void frmSeleccionVentas::elige_fuente()
{
    QFontDialog dialogo(lista_->font(), this);
    if (dialogos().ejecuta(dialogo) != QDialog::Accepted)
        return;
    lista_->setFont(dialogo.selectedFont());
    lista_->setFocus();
}

void frmSeleccionVentas::abre_documento(int fila)
{
    if (fila < 0 || fila >= lista_->filas())
        return;
    const QStringList celdas = lista_->celdas(fila);
    const QString ventana = formulario_documento(celdas.value(0));
    if (ventana.isEmpty())
        return;
    abre_ficha(ventana, celdas.value(1), celdas.value(0));
}

// ---------------------------------------------------------------- keys

bool frmSeleccionVentas::tecla(QKeyEvent* e)
{
    // Enter on a row of the list opens its document, as the list view does.
    if (QApplication::focusWidget() == lista_ && codigo_tecla(e) == 13)
        return false;
    return atiende_tecla_listado(e, {this, [this] { lista_en_pantalla(); }, [this] { imprime_listado(); },
                                     [this] { imprime_seleccion(); }});
}

void frmSeleccionVentas::keyPressEvent(QKeyEvent* e)
{
    if (!tecla(e))
        QWidget::keyPressEvent(e);
}

bool frmSeleccionVentas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (tecla(k))
            return true;
        // The party codes and the copies take digits only.
        if (objeto == desde_[Fila0] || objeto == hasta_[Fila0] || objeto == copias_)
            if (filtra_tecla(static_cast<QLineEdit*>(objeto), k, FiltroTeclas::Digitos))
                return true;
    } else if (evento->type() == QEvent::FocusIn) {
        for (int i = 0; i < 3; ++i)
            if (objeto == desde_[i] || objeto == hasta_[i])
                QMetaObject::invokeMethod(this, [c = static_cast<QLineEdit*>(objeto)] { c->selectAll(); }, Qt::QueuedConnection);
    } else if (evento->type() == QEvent::FocusOut) {
        auto* f = static_cast<QFocusEvent*>(evento);
        const bool real = f->reason() == Qt::TabFocusReason || f->reason() == Qt::BacktabFocusReason ||
                          f->reason() == Qt::MouseFocusReason;
        if (real && (objeto == desde_[FilaFecha] || objeto == hasta_[FilaFecha]))
            valida_fecha(static_cast<QLineEdit*>(objeto));
    } else if (evento->type() == QEvent::Enter) {
        limpia_mensaje();
    }
    return QWidget::eventFilter(objeto, evento);
}

// ============================================================================ registry

void registra_ventana_seleccion_ventas(frmTPV*)
{
    registra_ventana(QStringLiteral("frmSeleccionVentas"), [] { return new frmSeleccionVentas(); });
}

}  // namespace tpv

/*
 * Lets the user choose which documents of a table to print, how many copies and on which printer,
 * and runs the printing; the current document can also be mailed or viewed as a web page. The
 * constructor builds the controls without data, and `carga` fills them once, after the caller has
 * set `tabla`, the format and the record code. On printing, the chosen scope is turned into a list
 * of record numbers, which goes through the print loop with a progress window. The flag
 * `enMarcha_` keeps a second task from starting while one is running, since the loop lets events
 * through.
 */
#include "documents/dialogo_imprimir.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "documents/facturar_ticket.h"
#include "output/envio_documento.h"
#include "output/impresion_documento.h"
#include "output/impresion_seleccion.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/impresoras.h"
#include "rules/numeros/conversiones.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/mandos_listado.h"
#include "shell/registro_ventanas.h"
#include "shell/textos_enteros.h"
#include "shell/ventana_principal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tpv {

namespace {

// Limits both the condition values and the search text, and gives the width of the value boxes.
constexpr int LargoValor = 13;
constexpr int LargoCopias = 2;
// Upper end for the arrows; it is also the largest number that fits in the two digits the box
// accepts, so the two constants change together.
constexpr int MaximoCopias = 99;

// The parent owns the label, so nobody has to delete it. The object name is what tells otherwise
// equal labels apart.
QLabel* rotulo(const QString& texto, const QString& nombre, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

// Fits widget classes that can be built from a parent alone; those that need a caption, such as
// the radio buttons, are made by hand and named in a separate step.
template <class W>
W* control(const QString& nombre, QWidget* padre)
{
    auto* w = new W(padre);
    w->setObjectName(nombre);
    return w;
}

}  // namespace

// Nothing here may depend on `tabla`, which is still unset: captions that name the document type
// are placeholders until `carga`, and the field and printer lists stay empty.
frmImprimirDocumentos::frmImprimirDocumentos(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmImprimirDocumentos"));
    setWindowTitle(TituloImprimirDocumentos);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* raiz = new QVBoxLayout(this);
    // Ties the dialog's size to what its contents ask for, so it grows when a condition row
    // appears. `coloca` lifts this when the screen is too small.
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    // First item: a strut that `carga` makes as wide as the title needs.
    raiz->addItem(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));

    auto* lineaFormato = new QHBoxLayout;
    lineaFormato->addWidget(rotulo(QStringLiteral("Formato:"), QStringLiteral("etiFormato1"), this));
    formato_ = rotulo(QStringLiteral("Formato de Prueba"), QStringLiteral("etiFormato2"), this);
    // Without this a label does not paint its background, and the grey set in the palette would
    // not show.
    formato_->setAutoFillBackground(true);
    QPalette gris = formato_->palette();
    gris.setColor(QPalette::Window, QColor(192, 192, 192));
    formato_->setPalette(gris);
    formato_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lineaFormato->addWidget(formato_, 1);
    raiz->addLayout(lineaFormato);

    actual_ = new QRadioButton(QStringLiteral("Registro actual"), this);
    actual_->setObjectName(QStringLiteral("optActual"));
    // Checked before the signals are connected, so this change calls nothing; the call at the end
    // of the constructor sets the matching state.
    actual_->setChecked(true);
    raiz->addWidget(actual_);

    seleccion_ = new QRadioButton(QStringLiteral("Selección de registros"), this);
    seleccion_->setObjectName(QStringLiteral("optSeleccion"));
    raiz->addWidget(seleccion_);
    marcoSeleccion_ = control<QGroupBox>(QStringLiteral("frameSeleccion"), this);
    auto* rejillaSel = new QGridLayout(marcoSeleccion_);
    // The index goes into the object names, as in "chkSeleccion(0)" and "chkSeleccion(1)", and is
    // also the grid row.
    for (int i = 0; i < 2; ++i) {
        FilaSeleccion& f = filas_.at(i);
        const QString n = QStringLiteral("(%1)").arg(i);
        f.marca = control<QCheckBox>(QStringLiteral("chkSeleccion") + n, marcoSeleccion_);
        // Unticked, the box is all its row shows: its caption says what ticking it gives.
        f.marca->setText(QStringLiteral("Condición %1").arg(i + 1));
        f.campo = control<QComboBox>(QStringLiteral("comCampoSeleccion") + n, marcoSeleccion_);
        f.operador = control<QComboBox>(QStringLiteral("comOperador1") + n, marcoSeleccion_);
        f.operador->addItems(OperadoresSeleccion);
        f.valor = control<QLineEdit>(QStringLiteral("texSeleccion") + n, marcoSeleccion_);
        f.valor->setMaxLength(LargoValor);
        // Room for thirteen zeros in the current font, plus 12 pixels for frame and margins.
        f.valor->setFixedWidth(f.valor->fontMetrics().horizontalAdvance(QString(LargoValor, QLatin1Char('0'))) + 12);
        rejillaSel->addWidget(f.marca, i, 0);
        rejillaSel->addWidget(f.campo, i, 1);
        rejillaSel->addWidget(f.operador, i, 2);
        rejillaSel->addWidget(f.valor, i, 3);
        // The rows start folded: an unticked row shows its tick box and nothing else until
        // `fila_marcada` opens it.
        for (QWidget* w : {static_cast<QWidget*>(f.campo), static_cast<QWidget*>(f.operador),
                           static_cast<QWidget*>(f.valor)})
            w->setVisible(false);
        // `i` is captured by value, because the loop variable is gone by the time the box is
        // ticked.
        connect(f.marca, &QCheckBox::toggled, this, [this, i] { fila_marcada(i); });
    }
    // Joins the two conditions with "Y" or "O". It stands at the end of the first row and appears
    // with it.
    union_ = control<QComboBox>(QStringLiteral("comOperador2(0)"), marcoSeleccion_);
    union_->addItems({QStringLiteral("Y"), QStringLiteral("O")});
    union_->setVisible(false);
    rejillaSel->addWidget(union_, 0, 4);
    // The rows' controls keep their place while hidden, so that the frame does not jump.
    rejillaSel->setColumnMinimumWidth(1, 110);
    rejillaSel->setColumnMinimumWidth(4, 40);
    raiz->addWidget(marcoSeleccion_);

    busqueda_ = new QRadioButton(QStringLiteral("Busqueda de registros"), this);
    busqueda_->setObjectName(QStringLiteral("optBusqueda"));
    raiz->addWidget(busqueda_);
    marcoBusqueda_ = control<QGroupBox>(QStringLiteral("frameBusqueda"), this);
    auto* rejillaBus = new QGridLayout(marcoBusqueda_);
    campoBusqueda_ = control<QComboBox>(QStringLiteral("comCampoBusqueda"), marcoBusqueda_);
    // The three modes have the frame as parent and the four scopes have the dialog. Radio buttons
    // exclude each other within one parent, so choosing a mode does not uncheck the scope.
    empieza_ = new QRadioButton(QStringLiteral("Empieza por"), marcoBusqueda_);
    empieza_->setObjectName(QStringLiteral("optBusEmpieza"));
    empieza_->setChecked(true);
    contiene_ = new QRadioButton(QStringLiteral("Contiene"), marcoBusqueda_);
    contiene_->setObjectName(QStringLiteral("optBusContiene"));
    termina_ = new QRadioButton(QStringLiteral("Termina por"), marcoBusqueda_);
    termina_->setObjectName(QStringLiteral("optBusTermina"));
    textoBusqueda_ = control<QLineEdit>(QStringLiteral("texBusqueda"), marcoBusqueda_);
    textoBusqueda_->setMaxLength(LargoValor);
    mayusculas_ = new QCheckBox(QStringLiteral("Mayus/Minus"), marcoBusqueda_);
    mayusculas_->setObjectName(QStringLiteral("chkBusMayusculas"));
    rejillaBus->addWidget(campoBusqueda_, 0, 0, 1, 3);
    rejillaBus->addWidget(empieza_, 1, 0);
    rejillaBus->addWidget(contiene_, 1, 1);
    rejillaBus->addWidget(termina_, 1, 2);
    rejillaBus->addWidget(textoBusqueda_, 2, 0, 1, 2);
    rejillaBus->addWidget(mayusculas_, 2, 2);
    raiz->addWidget(marcoBusqueda_);

    todos_ = new QRadioButton(QStringLiteral("Todos los registros"), this);
    todos_->setObjectName(QStringLiteral("optTodos"));
    raiz->addWidget(todos_);

    auto* lineaCopias = new QHBoxLayout;
    lineaCopias->addWidget(rotulo(QStringLiteral("Copias:"), QStringLiteral("etiCampo(27)"), this));
    copias_ = control<QLineEdit>(QStringLiteral("texCopias"), this);
    copias_->setMaxLength(LargoCopias);
    copias_->setAlignment(Qt::AlignRight);
    // Accepts an empty box too, so that the number can be deleted and retyped; whoever reads the
    // text has to cope with that.
    copias_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), copias_));
    copias_->setFixedWidth(copias_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 14);
    // Sends the box's events through `eventFilter`, which adds the selecting on focus and the Up
    // and Down keys.
    copias_->installEventFilter(this);
    lineaCopias->addWidget(copias_);
    auto* flechas = new QVBoxLayout;
    flechas->setSpacing(0);
    masCopias_ = control<QToolButton>(QStringLiteral("updownCopias+"), this);
    masCopias_->setArrowType(Qt::UpArrow);
    menosCopias_ = control<QToolButton>(QStringLiteral("updownCopias-"), this);
    menosCopias_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {masCopias_, menosCopias_}) {
        b->setFixedSize(16, 11);
        // A click on an arrow leaves the focus where it was, so the user can go on typing.
        b->setFocusPolicy(Qt::NoFocus);
        flechas->addWidget(b);
    }
    connect(masCopias_, &QToolButton::clicked, this, [this] { cambia_copias(1); });
    connect(menosCopias_, &QToolButton::clicked, this, [this] { cambia_copias(-1); });
    lineaCopias->addLayout(flechas);
    lineaCopias->addStretch(1);
    raiz->addLayout(lineaCopias);

    raiz->addWidget(rotulo(QStringLiteral("Impresora"), QStringLiteral("Label1"), this));
    auto* lineaImpresora = new QHBoxLayout;
    impresora_ = control<QComboBox>(QStringLiteral("comImpresora"), this);
    impresora_->setMinimumWidth(220);
    lineaImpresora->addWidget(impresora_, 1);
    propiedades_ = control<QToolButton>(QStringLiteral("btnPropiedades"), this);
    propiedades_->setIcon(QIcon::fromTheme(QStringLiteral("document-properties")));
    // A theme without this icon gives a null one, and the button would be blank without the dots.
    if (propiedades_->icon().isNull())
        propiedades_->setText(QStringLiteral("..."));
    propiedades_->setToolTip(QStringLiteral("Propiedades de la impresora"));
    // Stays off until `carga_impresoras` has filled the list.
    propiedades_->setEnabled(false);
    lineaImpresora->addWidget(propiedades_);
    raiz->addLayout(lineaImpresora);

    auto* botones = new QHBoxLayout;
    imprimir_ = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir_->setObjectName(QStringLiteral("btnImprimir"));
    // Enter prints. The other buttons have autoDefault off, otherwise the one with the focus would
    // become the default and take Enter for itself.
    imprimir_->setDefault(true);
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setObjectName(QStringLiteral("btnSalir"));
    salir_->setAutoDefault(false);
    email_ = new QPushButton(QStringLiteral("e-mail"), this);
    email_->setObjectName(QStringLiteral("btnEmail"));
    email_->setAutoDefault(false);
    web_ = new QPushButton(QStringLiteral("web"), this);
    web_->setObjectName(QStringLiteral("btnWeb"));
    web_->setAutoDefault(false);
    botones->addWidget(imprimir_);
    botones->addWidget(salir_);
    botones->addStretch(1);
    botones->addWidget(email_);
    botones->addWidget(web_);
    raiz->addLayout(botones);

    // Changing scope emits `toggled` twice, once for the button that goes off and once for the one
    // that comes on; the test on `marcado` leaves one update per change.
    for (QRadioButton* o : {actual_, seleccion_, busqueda_, todos_})
        connect(o, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                alcance_cambiado();
        });
    // `activated` comes from the user's choice and not from setCurrentIndex, so filling the list
    // or following the system dialog does not select a printer again.
    connect(impresora_, &QComboBox::activated, this, [this](int i) { impresora_elegida(i); });
    connect(propiedades_, &QToolButton::clicked, this, [this] { propiedades(); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { imprime(); });
    connect(salir_, &QPushButton::clicked, this, [this] {
        if (!enMarcha_)
            reject();
    });
    connect(email_, &QPushButton::clicked, this, [this] { email(); });
    connect(web_, &QPushButton::clicked, this, [this] { web(); });

    // Brings the frames into line with "Registro actual", so both start disabled.
    alcance_cambiado();
}

frmImprimirDocumentos::~frmImprimirDocumentos() = default;

// Needs `tabla` set beforehand. It is reached from three places, the showing of the dialog,
// `imprime` and `imprime_documentos`, and the first call does the work; a later change of `tabla`
// does not refresh the captions or lists.
void frmImprimirDocumentos::carga()
{
    if (cargado_)
        return;
    // Set before the work starts, so that a nested call returns at once and resizes caused by the
    // loading already keep the dialog on the screen.
    cargado_ = true;

    const QString tipo = tipo_de_tabla(tabla);
    const QString minusculas = tipo.toLower();
    setWindowTitle(QStringLiteral("Imprimir ") + tipo);
    actual_->setText(tipo + QStringLiteral(" actual"));
    seleccion_->setText(QStringLiteral("Selección de ") + minusculas);
    busqueda_->setText(QStringLiteral("Búsqueda de ") + minusculas);
    // The article follows the gender of the first word alone: for "Facturas de Venta" the word
    // tested is "Facturas", and a feminine answer gives "Todas las facturas de venta".
    todos_->setText((es_masculino(tipo.section(QLatin1Char(' '), 0, 0)) ? QStringLiteral("Todos los ")
                                                                        : QStringLiteral("Todas las ")) +
                    minusculas);

    // The three field lists offer the fields of the same table, so a condition and a search can
    // name the same ones.
    carga_campos_tabla(filas_[0].campo, tabla);
    carga_campos_tabla(filas_[1].campo, tabla);
    carga_campos_tabla(campoBusqueda_, tabla);
    for (FilaSeleccion& f : filas_)
        f.operador->setCurrentIndex(0);
    union_->setCurrentIndex(0);

    carga_impresoras();
    copias_->setText(QStringLiteral("1"));
    // The dialog keeps the size its contents ask for: a strut as wide as the title needs.
    if (QSpacerItem* puntal = layout()->itemAt(0)->spacerItem()) {
        // Works because the strut is the first item of the layout. The layout does not notice a
        // changed spacer by itself, hence the invalidate after it.
        puntal->changeSize(ancho_para_titulo(this, windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout()->invalidate();
    }
    // Last, because the size depends on the captions, the lists and the strut set above.
    coloca();
}

void frmImprimirDocumentos::coloca()
{
    // The size its contents ask for now that the captions and lists are in, not the size of a
    // dialog never laid out, so that centring it leaves it wholly in sight.
    layout()->activate();
    if (const QScreen* pantalla = screen()) {
        const QSize libre = pantalla->availableGeometry().size();
        // With a dialog 700 pixels high and 600 free, the fixed size is given up and the height
        // becomes 600. The constraint has to go first, as the layout would otherwise force its own
        // size back.
        if (width() > libre.width() || height() > libre.height()) {
            layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
            setMaximumSize(libre);
            resize(size().boundedTo(libre));
        }
    }
    // Centring may leave an edge outside when the parent is near a border; the second call has the
    // last word on the position.
    centra_formulario(this);
    dentro_de_pantalla(this);
}

// The `cargado_` test leaves the early resizes alone, when the dialog has no final size or place
// yet.
void frmImprimirDocumentos::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    // A condition row ticked widens the dialog: it stays on the screen.
    if (cargado_)
        dentro_de_pantalla(this);
}

// Loading comes before the base class so that the dialog appears with its final captions and size.
// This also serves a dialog shown without an earlier call to `carga`, such as one made by the
// registered factory.
void frmImprimirDocumentos::showEvent(QShowEvent* evento)
{
    carga();
    QDialog::showEvent(evento);
}

bool frmImprimirDocumentos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == copias_) {
        // The selection waits for the event loop's next turn: a mouse click that gives the focus
        // also places the cursor, which would undo a selection made right now. With the box as the
        // timer's context, nothing runs if it has been destroyed.
        if (evento->type() == QEvent::FocusIn)
            QTimer::singleShot(0, copias_, [c = copias_] { c->selectAll(); });
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
                // Up adds a copy and Down takes one away. Returning true keeps the key from the
                // box and from the dialog, where it could do something else.
                cambia_copias(tecla == Qt::Key_Up ? 1 : -1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Enables the controls of the chosen scope and disables those of the others. What was typed or
// ticked in a disabled frame is kept and comes back when its scope is chosen again.
void frmImprimirDocumentos::alcance_cambiado()
{
    const bool sel = seleccion_->isChecked();
    const bool bus = busqueda_->isChecked();
    marcoSeleccion_->setEnabled(sel);
    for (FilaSeleccion& f : filas_)
        f.marca->setEnabled(sel);
    marcoBusqueda_->setEnabled(bus);
    for (QWidget* w : {static_cast<QWidget*>(campoBusqueda_), static_cast<QWidget*>(empieza_),
                       static_cast<QWidget*>(contiene_), static_cast<QWidget*>(termina_),
                       static_cast<QWidget*>(textoBusqueda_), static_cast<QWidget*>(mayusculas_)})
        w->setEnabled(bus);
}

// Opening a row puts its field and operator back to the first entry, but the value typed before
// stays. The joining operator follows the first row, whatever the state of the second.
void frmImprimirDocumentos::fila_marcada(int fila)
{
    FilaSeleccion& f = filas_.at(fila);
    const bool marcada = f.marca->isChecked();
    if (marcada) {
        // An empty list has no entry 0 to go to, which is the case when the fields have not been
        // loaded.
        if (f.campo->count() > 0)
            f.campo->setCurrentIndex(0);
        f.operador->setCurrentIndex(0);
        if (fila == 0)
            union_->setCurrentIndex(0);
    }
    f.campo->setVisible(marcada);
    f.operador->setVisible(marcada);
    f.valor->setVisible(marcada);
    if (fila == 0)
        union_->setVisible(marcada);
}

// Clears first, so it can run again without doubling the entries.
void frmImprimirDocumentos::carga_impresoras()
{
    impresora_->clear();
    const QStringList lista = impresoras_disponibles();
    impresora_->addItems(lista);
    const QString actual = impresora_actual();
    // A printer missing from the list gives -1, which becomes 0, the first entry. On an empty
    // list, index 0 does not exist and the box stays without a selection.
    impresora_->setCurrentIndex(std::max<int>(0, static_cast<int>(lista.lastIndexOf(actual))));
    propiedades_->setEnabled(true);
}

// The choice takes effect for the program at once, not when printing starts. A negative index
// means no entry and is ignored.
void frmImprimirDocumentos::impresora_elegida(int indice)
{
    if (indice >= 0)
        selecciona_impresora(impresora_->itemText(indice));
}

void frmImprimirDocumentos::propiedades()
{
    // The printer picked in the system's dialog becomes the current one, here as everywhere.
    if (propiedades_impresora(this)) {
        // When the printer is not in the list, findText gives -1 and the box keeps its entry, as
        // setting -1 would blank it.
        const int i = impresora_->findText(impresora_actual());
        if (i >= 0)
            impresora_->setCurrentIndex(i);
    }
}

// An empty box counts as 0, so Up gives 1; Down gives -1, which is raised to 1. From 99, Up stays
// at 99.
void frmImprimirDocumentos::cambia_copias(int paso)
{
    const int n = std::clamp(copias_->text().toInt() + paso, 1, MaximoCopias);
    copias_->setText(QString::number(n));
}

// Each call with true needs one with false on the way out, or the dialog stays locked. The flag
// stops the handlers themselves, while the disabled buttons show it to the user.
void frmImprimirDocumentos::ocupado(bool si)
{
    enMarcha_ = si;
    for (QPushButton* b : {imprimir_, salir_, email_, web_})
        b->setEnabled(!si);
}

// Turns the chosen scope into record numbers. An empty result stands both for a failed connection
// and for no match, and `imprime` then ends without a message of its own.
std::vector<std::int32_t> frmImprimirDocumentos::registros_elegidos() const
{
    QSqlDatabase db;
    // Opening the database is wrapped so that a failure comes back as false instead of leaving
    // this method as an exception.
    if (!ejecuta_comando([&] { db = base_datos(); }))
        return {};
    if (seleccion_->isChecked()) {
        // Takes the ticked rows from top to bottom. With just the second one ticked, the list
        // holds one condition; with none, it goes out empty.
        std::vector<CondicionSeleccion> condiciones;
        for (const FilaSeleccion& f : filas_)
            if (f.marca->isChecked())
                condiciones.push_back({f.campo->currentText(), f.operador->currentText(), f.valor->text()});
        // The last argument is true for "O"; "Y" gives false.
        return registros_seleccion(db, tabla, condiciones, union_->currentText() == QLatin1String("O"));
    }
    if (busqueda_->isChecked()) {
        // "Empieza por" is what remains when neither of the other two is checked, so it needs no
        // test.
        const ModoBusqueda modo = contiene_->isChecked()  ? ModoBusqueda::Contiene
                                  : termina_->isChecked() ? ModoBusqueda::TerminaPor
                                                          : ModoBusqueda::EmpiezaPor;
        return registros_busqueda(db, tabla, campoBusqueda_->currentText(), textoBusqueda_->text(), modo,
                                  mayusculas_->isChecked());
    }
    if (todos_->isChecked())
        return registros_seleccion(db, tabla);
    // The record code is kept as text, and text that is not a number has no record to print, so
    // the list comes back empty.
    if (!es_numerico(CodigoRegistro))
        return {};
    return {a_largo(CodigoRegistro)};
}

// Early returns stand before `ocupado(true)`; from there on the method runs to its end, where the
// buttons are enabled again.
void frmImprimirDocumentos::imprime()
{
    if (enMarcha_)
        return;
    carga();
    const int copias = copias_de_texto(copias_->text());
    const std::vector<std::int32_t> numeros = registros_elegidos();
    if (numeros.empty())
        return;
    const int registros = static_cast<int>(numeros.size());
    // The limit applies to printed documents, not records: 30 records with 2 copies count as 60.
    // The question then gives both figures, "30 documentos, 2 copias de cada uno". The current
    // record is exempt whatever its copies.
    if (!actual_->isChecked() && registros * copias > PocosDocumentos) {
        QString texto = QStringLiteral("Se van a imprimir %1 documentos").arg(registros);
        if (copias > 1)
            texto += QStringLiteral(", %1 copias de cada uno").arg(copias);
        if (!pregunta_si(texto + QStringLiteral(". ¿Desea continuar?")))
            return;
    }

    QSqlDatabase db;
    // Asked for before the dialog is locked, so a failed connection can simply return.
    if (!ejecuta_comando([&] { db = base_datos(); }))
        return;
    ocupado(true);
    const int total = registros * copias;
    std::unique_ptr<QProgressDialog> progreso;
    // A single document gets no progress window, and therefore no Cancel button; the callback
    // below allows for the null pointer.
    if (total > 1) {
        progreso = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancelar"), 0, total, this);
        progreso->setObjectName(QStringLiteral("progreso"));
        progreso->setWindowTitle(windowTitle());
        progreso->setWindowModality(Qt::WindowModal);
        // Shows the window at once; by default it would wait to see whether the job takes long.
        progreso->setMinimumDuration(0);
        // Reaching the maximum would otherwise reset and hide the window by itself; here it stays
        // until it is destroyed after the loop.
        progreso->setAutoClose(false);
        progreso->setAutoReset(false);
        progreso->show();
    }
    // A local copy, so the run keeps one format even if the public member changes while events are
    // being processed.
    const std::int32_t formato = CodigoFormato;
    // The whole run is one printout: on the PDF file, one question and one file.
    const TandaImpresion tanda;
    // The first callback prints one record, the second reports progress and says whether to go on:
    // true continues, false stops.
    imprime_registros(
        numeros, copias, [&](std::int32_t numero) { imprime_documento(db, formato, numero); },
        [&](int hechas, int todas) {
            if (!progreso)
                return true;
            if (progreso->wasCanceled())
                return false;
            // `hechas` counts finished documents, so with 2 of 6 done the text says "3 de 6" while
            // the bar stands at 2. At 6 of 6 there is no next one, and the text stays.
            if (hechas < todas)
                progreso->setLabelText(QStringLiteral("Imprimiendo documento %1 de %2").arg(hechas + 1).arg(todas));
            progreso->setValue(hechas);
            // Lets the windows repaint and the Cancel button be pressed between two documents.
            QCoreApplication::processEvents();
            // Asked again because Cancel may have been pressed while the events above were
            // handled; the stop then takes effect before the next document.
            return !progreso->wasCanceled();
        });
    // The progress window goes before the buttons are enabled, so the dialog is not usable beneath
    // it.
    progreso.reset();
    ocupado(false);
}

// Works on the current record, whatever scope is marked, and ignores copies and printer. The
// connection is opened inside the wrapped call, so its failure is handled like any other.
void frmImprimirDocumentos::web()
{
    if (enMarcha_)
        return;
    ocupado(true);
    ejecuta_comando([&] { vista_web_documento(base_datos(), CodigoFormato, CodigoRegistro, vp().CarpetaDatos); });
    ocupado(false);
}

// Like `web`, it takes the current record whatever the scope; it hands over the table as well.
void frmImprimirDocumentos::email()
{
    if (enMarcha_)
        return;
    ocupado(true);
    ejecuta_comando(
        [&] { correo_documento(base_datos(), tabla, CodigoFormato, CodigoRegistro, vp().CarpetaDatos); });
    ocupado(false);
}

// Opens the dialog for one document. The fields are filled before `carga`, which reads `tabla` for
// the captions and field lists; the dialog is a local, so it is gone when the function returns.
void imprime_documentos(QWidget* padre, const QString& tabla, std::int32_t formato, const QString& texto_formato,
                        const QString& codigo_registro)
{
    frmImprimirDocumentos dialogo(padre);
    dialogo.tabla = tabla;
    dialogo.CodigoFormato = formato;
    dialogo.CodigoRegistro = codigo_registro;
    dialogo.etiFormato2()->setText(texto_formato);
    dialogo.carga();
    dialogos().ejecuta(dialogo);
}

// The factory runs when the window is asked for, not at registration, so the main window is looked
// up at that moment and becomes the dialog's parent. A dialog made this way has no table set by
// the factory.
void registra_ventanas_documentos()
{
    registra_facturar_ticket();
    registra_ventana(QStringLiteral("frmImprimirDocumentos"),
                     [] { return new frmImprimirDocumentos(ventana_principal()); });
}

}  // namespace tpv

/*
 * Adds to the master-record window what only articles need: a barcode picture, a price calculation
 * and buttons that open the article's own windows. Fields are reached by box number through texto
 * and pon_texto, so the numbers here must agree with the article description. A change of code
 * only marks the picture, which pon_barras draws when the label paints or picBarras is called.
 * abre_ventana_articulo writes the current code and name into the other window, lets it run and
 * then has recoge_devoluciones put any returned stock or prices into the boxes.
 */
#include "masters/articulos.h"

#include "base/variables.h"
#include "output/codigo_barras.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "shell/codigos.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

namespace tpv {

namespace {

// Used both to cut the short name and to recognise one that was cut; the two must agree or the
// short name would stop following the description.
constexpr int LargoCorta = 25;

// The text is read as UTF-8 because captions carry accents; the & in it marks the shortcut letter.
QPushButton* crea_boton(const char* nombre, const char* texto, QWidget* padre)
{
    auto* b = new QPushButton(QString::fromUtf8(texto), padre);
    b->setObjectName(QString::fromUtf8(nombre));
    return b;
}

}  // namespace

QPixmap dibuja_codigo_barras(const QString& texto, QSize tamano)
{
    // The same encoder as the labels, so the picture shows the bars a label would print: none for
    // a code Code 39 cannot carry as it stands.
    return QPixmap::fromImage(imagen_barras(codifica_barras(Simbologia::Code39, texto), tamano));
}

namespace {

// Runs `antes` before its widget paints.
class AntesDePintar : public QObject {
public:
    // The parent owns the filter, so it lives exactly as long as the label it watches.
    AntesDePintar(std::function<void()> antes, QObject* padre) : QObject(padre), antes_(std::move(antes)) {}

protected:
    // Returns false so that the widget still paints after the callback.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            antes_();
        return false;
    }

private:
    std::function<void()> antes_;
};

}  // namespace

// The base constructor has already built the pages and boxes from the description, so they can be
// looked up here.
frmArticulos::frmArticulos(QWidget* padre) : FicheroMaestro(descripcion_articulos(), padre)
{
    // The barcode, the article's own windows and the price adjustment stand beside the purchase
    // prices and margins of the page "&Varios".
    QWidget* hoja = tabFichero()->widget(1);
    auto* columna = new QVBoxLayout;
    picBarras_ = new QLabel(hoja);
    picBarras_->setObjectName(QStringLiteral("picBarras"));
    picBarras_->setFixedSize(300, 60);
    picBarras_->setFrameShape(QFrame::Box);
    picBarras_->installEventFilter(new AntesDePintar([this] { pon_barras(); }, picBarras_));
    btnOtros_ = crea_boton("btnOtros", "&Otros Códigos de Barras", hoja);
    btnTallas_ = crea_boton("btnTallas", "&Tallas y Colores", hoja);
    btnComposicion_ = crea_boton("btnComposicion", "Co&mposición", hoja);
    btnComposicion_->setEnabled(false);
    comPVP_ = new QComboBox(hoja);
    comPVP_->setObjectName(QStringLiteral("comPVP"));
    // ajusta_precio reads the price number back from this text, so the wording "PVP n" is part of
    // the logic.
    for (int n = 1; n <= 9; ++n)
        comPVP_->addItem(QStringLiteral("PVP %1").arg(n));
    btnAjustar_ = crea_boton("btnAjustar", "&Ajustar Precio", hoja);
    auto* ajuste = new QHBoxLayout;
    ajuste->addWidget(comPVP_);
    ajuste->addWidget(btnAjustar_);
    columna->addWidget(picBarras_);
    columna->addWidget(btnOtros_);
    columna->addWidget(btnTallas_);
    columna->addWidget(btnComposicion_);
    columna->addLayout(ajuste);
    columna->addStretch(1);
    // Index 1 puts the column right after the first item of the page's layout.
    if (auto* h = qobject_cast<QBoxLayout*>(hoja->layout()))
        h->insertLayout(1, columna);
    // These controls are made after the base constructor has finished, so each is handed to
    // instala_filtro here. The casts give the braced list a single pointer type.
    for (QWidget* w : {static_cast<QWidget*>(btnOtros_), static_cast<QWidget*>(btnTallas_),
                       static_cast<QWidget*>(btnComposicion_), static_cast<QWidget*>(comPVP_),
                       static_cast<QWidget*>(btnAjustar_)})
        instala_filtro(w);

    connect(btnAjustar_, &QPushButton::clicked, this, &frmArticulos::ajusta_precio);
    connect(btnTallas_, &QPushButton::clicked, this, [this] { abre_ventana_articulo(VentanaTallas); });
    connect(btnComposicion_, &QPushButton::clicked, this, [this] {
        // The tick is read at the click, so the state of the button alone does not decide.
        if (casilla(QStringLiteral("chkCompuesto"))->isChecked())
            abre_ventana_articulo(VentanaCompuestos);
    });
    connect(btnOtros_, &QPushButton::clicked, this, [this] { abre_ventana_articulo(VentanaCodigosBarras); });

    // textChanged also fires when code sets the text, so loading another record updates the
    // picture as typing does.
    if (auto* codigo = qobject_cast<QLineEdit*>(bdCampo(0)))
        connect(codigo, &QLineEdit::textChanged, this, &frmArticulos::dibuja_barras);
    if (auto* nombre = qobject_cast<QLineEdit*>(bdCampo(1)))
        connect(nombre, &QLineEdit::textChanged, this, &frmArticulos::descripcion_cambiada);
    // Marks the first picture as due; otherwise the label would stay without one until the code
    // changed.
    dibuja_barras();
}

// Each move through the records changes the code: the picture is only marked, and drawn when
// the label is painted (the page that holds it shown) or asked for.
void frmArticulos::dibuja_barras()
{
    barrasPendientes_ = true;
    // Only asks for a paint. While the page is hidden none comes, so moving through a hundred
    // records there encodes no barcode.
    picBarras_->update();
}

void frmArticulos::pon_barras() const
{
    // The method is const so that picBarras can call it; that is why the flag is mutable.
    if (!barrasPendientes_)
        return;
    // Lowered before setPixmap, which asks for another paint: that one finds nothing due and the
    // cycle ends.
    barrasPendientes_ = false;
    picBarras_->setPixmap(dibuja_codigo_barras(texto(0), picBarras_->size()));
}

QLabel* frmArticulos::picBarras() const
{
    pon_barras();
    return picBarras_;
}

void frmArticulos::descripcion_cambiada(const QString& nueva)
{
    // A short name typed by hand stays; one still following the name follows it.
    const QString corta = texto(47);
    // With "Camisa" in both boxes, typing on to "Camisa azul" finds the short name equal to the
    // old description and renews it; a short name "Cam. az." differs and is kept.
    if (corta.isEmpty() || corta == descripcionAnterior_.left(LargoCorta))
        pon_texto(47, nueva.left(LargoCorta));
    // Stored even when the short name was kept, as the next change compares against it.
    descripcionAnterior_ = nueva;
}

void frmArticulos::ajusta_precio()
{
    const QString elegido = comPVP_->currentText();
    if (!elegido.startsWith(QLatin1String("PVP ")))
        return;
    // toInt gives 0 for text that is not a number, which the range check below rejects.
    const int n = elegido.mid(4).toInt();
    if (n < 1 || n > 9)
        return;
    // Box 30 holds the cost, boxes 38 to 46 the margins and boxes 15 to 23 the prices. For PVP 3
    // the margin comes from box 40 and the result goes to box 17.
    const double coste = a_doble(texto(30));
    const double margen = a_doble(texto(37 + n));
    // The margin is a percentage of the cost, not of the selling price: cost 10 and margin 25 give
    // 12.5.
    pon_texto(14 + n, formatea(QVariant(coste + coste * margen / 100.0), int(vp().MonedaPrincipal)));
}

// True says only that the name is registered; the window pointer may still be null, which
// recoge_devoluciones accepts.
bool frmArticulos::abre_ventana_articulo(const QString& nombre)
{
    if (!existe_ventana(nombre)) {
        informa_error(ErrorTPV(nerror::SinObjeto, QStringLiteral("La ventana %1 no está disponible").arg(nombre)));
        return false;
    }
    const Miembros miembros = {{QStringLiteral("ArticuloPadre"), texto(0)},
                               {QStringLiteral("DescripcionPadre"), texto(1)},
                               {QStringLiteral("VentanaArticulo"), QVariant::fromValue<QObject*>(this)}};
    // QPointer turns null if the window is deleted while it runs, so no dangling pointer is passed
    // on afterwards.
    QPointer<QWidget> w;
    if (frmTPV* principal = ventana_principal()) {
        w = principal->abre_ventana(nombre, miembros, true);
    } else {
        w = crea_ventana(nombre);
        if (w) {
            // The members are written before the dialog runs, so it finds the article in place
            // when it opens.
            escribe_miembros(w, miembros);
            if (auto* d = qobject_cast<QDialog*>(w.data()))
                dialogos().ejecuta(*d);
        }
    }
    recoge_devoluciones(w);
    return true;
}

void frmArticulos::recoge_devoluciones(QObject* ventana)
{
    // What the window handed back, on itself or on this window; each value is taken once.
    auto toma = [&](const char* miembro, QString& propio) {
        // The window's own value wins over the one written on this window, and both are emptied.
        // With "9" here and "10" there, 10 is used and the 9 is dropped.
        QString v = propio;
        if (ventana) {
            const QString suyo = ventana->property(miembro).toString();
            if (!suyo.isEmpty())
                v = suyo;
            ventana->setProperty(miembro, QString());
        }
        propio.clear();
        return v;
    };
    // The sizes window hands its total through the global, and it is taken once.
    const QString stock = vp().StockTallas;
    // Emptied at once, so the total cannot reach the stock of the next article.
    vp().StockTallas.clear();
    // A total of "0" is not an empty text, so it does set the stock to zero.
    if (!stock.isEmpty())
        pon_texto(8, formatea(QVariant(a_doble(stock)), int(TipoFormato::Cantidades)));
    // actualiza_ has ten places so that the index equals the price number; place 0 is unused.
    for (int n = 1; n <= 9; ++n) {
        const QByteArray miembro = "ActualizaPVP" + QByteArray::number(n);
        const QString precio = toma(miembro.constData(), actualiza_[n]);
        // The price goes in as the text received, without formatting; an empty one leaves the box
        // as it is.
        if (!precio.isEmpty())
            pon_texto(14 + n, precio);
    }
}

}  // namespace tpv

/*
 * Builds and runs the modal window for the label sheet's lengths and font. Two fixed tables, the
 * arrow ranges and the frames, shape the window, and the settings' key table drives loading and
 * saving, so field numbers, frame rows and key order must stay in step. After loading, the widgets
 * hold the only copy of the values until accepting checks the sheet and writes the keys. One event
 * filter shared by the widgets handles Enter, Escape, key filtering, selection on entry and
 * rewriting on exit.
 */
#include "options/opciones_etiquetas.h"

#include "base/ajustes.h"
#include "platform/dialogos.h"
#include "platform/impresoras.h"
#include "rules/numeros/conversiones.h"
#include "rules/etiquetas_banco/hoja_etiquetas.h"
#include "shell/formularios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tpv {

namespace {

constexpr int TeclaEnter = 13;

// The style keys hold these exact texts: a box is written as one of them, and any stored text
// other than "Si" reads back as unchecked.
const QString Si = QStringLiteral("Si");
const QString No = QStringLiteral("No");

// Each field's spin range and the spin button's own starting value.
struct Rango {
    int minimo, maximo, inicial;
};
// The tests run upwards, so each branch covers what the earlier ones left: page size 0-1, page
// margins 2-5, label size 6-7, label margins 8-11, gaps 12-13, font size 14. Sizes start at 1
// while margins and gaps may be 0. These limits bind only the arrows; a typed number can lie
// outside them.
Rango rango(int i)
{
    if (i <= 1)
        return {1, 999, i == 0 ? 210 : 297};
    if (i <= 5)
        return {0, 99, 0};
    if (i <= 7)
        return {1, 999, 1};
    if (i <= 11)
        return {0, 99, 0};
    if (i <= 13)
        return {0, 999, 0};
    return {6, 99, 10};
}

// One framed group of rows. Each field from 0 to 14 must appear in exactly one frame, because a
// field gets its caption, its arrows' place and its own place in the layout from here alone.
struct Marco {
    const char* titulo;
    std::vector<std::pair<int, const char*>> campos;  // index and caption
    int columna;                                      // 0 left, 1 right
};

// The order here is the frame number given by frameCampo and also the order from top to bottom
// within a column. There must be six, the size of the window's own array of frames.
const std::array<Marco, 6>& marcos()
{
    static const std::array<Marco, 6> m{{
        {"Tamaño de la página", {{0, "Ancho:"}, {1, "Alto:"}}, 0},
        {"Márgenes de la página", {{2, "Superior:"}, {3, "Izquierdo:"}, {4, "Derecho:"}, {5, "Inferior:"}}, 0},
        {"Tamaño de la etiqueta", {{6, "Ancho:"}, {7, "Alto:"}}, 1},
        {"Márgenes de la etiqueta", {{8, "Superior:"}, {9, "Izquierdo:"}, {10, "Derecho:"}, {11, "Inferior:"}}, 1},
        {"Distancia entre etiquetas", {{12, "Horizontal:"}, {13, "Vertical:"}}, 0},
        {"Tipo de letra", {{14, "Tamaño:"}}, 0},
    }};
    return m;
}

// A length as leaving its field writes it: the number read, in the general form.
QString texto_medida(double valor)
{
    // Narrowing to single precision first keeps only about seven significant digits, so tiny
    // remainders of a sum in double are dropped before the text is made.
    return formatea(QVariant(static_cast<float>(valor)));
}

}  // namespace

// ---- spin button ----

FlechasCampo::FlechasCampo(QLineEdit* campo, int minimo, int maximo, int inicial, QWidget* padre)
    : QWidget(padre), campo_(campo), minimo_(minimo), maximo_(maximo), inicial_(inicial)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    arriba_ = new QToolButton(this);
    abajo_ = new QToolButton(this);
    arriba_->setArrowType(Qt::UpArrow);
    abajo_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {arriba_, abajo_}) {
        // A click must leave the focus in the field: taking it would fire the field's focus-out
        // handling, which rewrites the text.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setFixedSize(16, 10);
        l->addWidget(b);
    }
    connect(arriba_, &QToolButton::clicked, this, &FlechasCampo::sube);
    connect(abajo_, &QToolButton::clicked, this, &FlechasCampo::baja);
}

void FlechasCampo::sube() { paso(1); }
void FlechasCampo::baja() { paso(-1); }

void FlechasCampo::paso(int n)
{
    const QString t = campo_->text().trimmed();
    // The decimals typed are kept: 12,9 steps to 13,9 and 7,2 down to 6,2.
    const double actual = t.isEmpty() ? inicial_ : medida_etiquetas(t).value_or(0.0);
    // Clamped before and after the step. With a range of 1 to 999, "1500" becomes 999 and a step
    // down gives 998, while a step up stays at 999. Text that is no number counts as 0, is raised
    // to 1 and steps up to 2. An empty page width starts from 210, so its first step up gives 211.
    const double dentro = std::clamp(actual, double(minimo_), double(maximo_));
    campo_->setText(texto_medida(std::clamp(dentro + n, double(minimo_), double(maximo_))));
}

// ---- the window ----

frmOpcionesEtiquetas::frmOpcionesEtiquetas(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmOpcionesEtiquetas"));
    setWindowTitle(TituloOpcionesEtiquetas);
    setModal(true);
    // The order matters: the widgets must exist before the font list is filled, and the list must
    // be filled before the stored font can be found in it.
    construye();
    carga_fuentes();
    lee_opciones();
}

void frmOpcionesEtiquetas::construye()
{
    for (int i = 0; i < Campos; ++i) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QStringLiteral("bdCampo(%1)").arg(i));
        c->setAlignment(Qt::AlignRight);
        c->setMaximumWidth(70);
        // Without tracking, move events arrive only while a button is held, and the filter could
        // not clear the message on a plain hover.
        c->setMouseTracking(true);
        c->installEventFilter(this);
        campos_[i] = c;
        const Rango r = rango(i);
        flechas_[i] = new FlechasCampo(c, r.minimo, r.maximo, r.inicial, this);
        flechas_[i]->setObjectName(QStringLiteral("updownCampo(%1)").arg(i));
    }
    comFuente = new QComboBox(this);
    comFuente->setObjectName(QStringLiteral("comFuente"));
    comFuente->setEditable(false);
    chkNegrita = new QCheckBox(QStringLiteral("Negrita"), this);
    chkCursiva = new QCheckBox(QStringLiteral("Cursiva"), this);
    chkSubrayado = new QCheckBox(QStringLiteral("Subrayado"), this);
    btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton* b : {btnAceptar, btnCancelar}) {
        // Push buttons in a dialog are automatic defaults, so Enter in a field could press one;
        // here Enter belongs to the event filter.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* columnas = new QHBoxLayout(this);
    QVBoxLayout* columna[2] = {new QVBoxLayout, new QVBoxLayout};
    int n = 0;
    for (const Marco& m : marcos()) {
        auto* marco = new QGroupBox(QString::fromUtf8(m.titulo), this);
        marco->setObjectName(QStringLiteral("frameCampo(%1)").arg(n));
        marco->setMouseTracking(true);
        marco->installEventFilter(this);
        marcos_[n++] = marco;
        auto* rejilla = new QGridLayout(marco);
        int fila = 0;
        // The font frame is recognised by its first field. It gets an extra row for the font list,
        // which pushes the size down to row 1, and its size carries no "mm." label.
        const bool letra = m.campos.front().first == CampoFuente;
        if (letra) {
            auto* e = new QLabel(QStringLiteral("Fuente:"), marco);
            e->setMouseTracking(true);
            e->installEventFilter(this);
            rejilla->addWidget(e, fila, 0);
            rejilla->addWidget(comFuente, fila++, 1, 1, 3);
        }
        for (const auto& [i, titulo] : m.campos) {
            auto* e = new QLabel(QString::fromUtf8(titulo), marco);
            e->setMouseTracking(true);
            e->installEventFilter(this);
            etiquetas_[i] = e;
            rejilla->addWidget(e, fila, 0);
            rejilla->addWidget(campos_[i], fila, 1);
            rejilla->addWidget(flechas_[i], fila, 2);
            if (!letra) {
                auto* mm = new QLabel(QStringLiteral("mm."), marco);
                mm->setMouseTracking(true);
                mm->installEventFilter(this);
                rejilla->addWidget(mm, fila, 3);
            }
            ++fila;
        }
        if (letra) {
            auto* estilos = new QHBoxLayout;
            for (QCheckBox* c : {chkNegrita, chkCursiva, chkSubrayado})
                estilos->addWidget(c);
            rejilla->addLayout(estilos, fila, 0, 1, 4);
        }
        columna[m.columna]->addWidget(marco);
    }
    columna[1]->addWidget(btnAceptar);
    columna[1]->addWidget(btnCancelar);
    columna[0]->addStretch();
    columna[1]->addStretch();
    columnas->addLayout(columna[0]);
    columnas->addLayout(columna[1]);

    // Focus order: the fourteen lengths, the font, its size, the styles, the buttons.
    QList<QWidget*> orden;
    for (int i = 0; i < 14; ++i)
        orden << campos_[i];
    orden << comFuente << campos_[CampoFuente] << chkNegrita << chkCursiva << chkSubrayado << btnAceptar << btnCancelar;
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    // The line edits received the filter when they were created; the list, the boxes and the
    // buttons get it here, so Enter and Escape are handled alike wherever the focus is.
    for (QWidget* w : orden)
        if (!qobject_cast<QLineEdit*>(w))
            w->installEventFilter(this);

    connect(btnAceptar, &QPushButton::clicked, this, [this] {
        if (guarda_opciones())
            accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmOpcionesEtiquetas::carga_fuentes()
{
    comFuente->clear();
    comFuente->addItems(fuentes_impresora());
    if (comFuente->count() > 0)
        comFuente->setCurrentIndex(0);
}

void frmOpcionesEtiquetas::selecciona_fuente(const QString& nombre)
{
    // Qt's fixed-string match ignores case unless told otherwise, so a name stored in other
    // capitals still finds its entry.
    int i = comFuente->findText(nombre, Qt::MatchFixedString);
    if (i < 0) {
        // Not every system has every family: take the one the system would print in its place.
        const QString sustituta = QFontInfo(QFont(nombre)).family();
        i = comFuente->findText(sustituta, Qt::MatchFixedString);
    }
    if (i < 0 && comFuente->count() > 0)
        i = 0;
    // With an empty list the index is still -1, which leaves nothing selected; saving then stores
    // an empty font name.
    comFuente->setCurrentIndex(i);
}

void frmOpcionesEtiquetas::lee_opciones()
{
    // Keys 0 to 13 match the fields of the same number, but key 14 is the font name, which has no
    // line edit. The font size is therefore field 14 and key 15, and the styles are keys 16 to 18.
    const auto& claves = claves_etiquetas();
    auto leido = [&](int i) { return lee_ajuste(SeccionEtiquetas, claves[i].clave); };
    for (int i = 0; i < 14; ++i)
        campos_[i]->setText(leido(i));
    const QString fuente = leido(14);
    campos_[CampoFuente]->setText(leido(15));
    chkNegrita->setChecked(leido(16) == Si);
    chkCursiva->setChecked(leido(17) == Si);
    chkSubrayado->setChecked(leido(18) == Si);
    // Defaults fill only what came back empty, for the lengths, the font and its size. The styles
    // take none: a missing key leaves the box unchecked.
    for (int i = 0; i < 14; ++i)
        if (campos_[i]->text().isEmpty())
            campos_[i]->setText(claves[i].defecto);
    selecciona_fuente(fuente.isEmpty() ? claves[14].defecto : fuente);
    if (campos_[CampoFuente]->text().isEmpty())
        campos_[CampoFuente]->setText(claves[15].defecto);
}

void frmOpcionesEtiquetas::formatea_campo(int i)
{
    // Callers pass whatever indice_campo gives, so -1 for a widget that is no field ends here, as
    // does 14: the font size is never rewritten as a length.
    if (i < 0 || i >= 14)
        return;
    QLineEdit* c = campos_[i];
    if (c->text().isEmpty())
        return;
    // Read as the label printers read it: a length the settings kept with a point stays itself.
    c->setText(texto_medida(medida_etiquetas(c->text()).value_or(0.0)));
}

bool frmOpcionesEtiquetas::guarda_opciones()
{
    // A field still being typed in is rewritten as leaving it would.
    formatea_campo(indice_campo(focusWidget()));

    // The texts are gathered in exactly the order of the key table, since the lookup below and the
    // final writing both pair them by position.
    const auto& claves = claves_etiquetas();
    std::vector<QString> textos;
    for (int i = 0; i < 14; ++i)
        textos.push_back(campos_[i]->text());
    textos.push_back(comFuente->currentText());
    textos.push_back(campos_[CampoFuente]->text());
    for (QCheckBox* c : {chkNegrita, chkCursiva, chkSubrayado})
        textos.push_back(c->isChecked() ? Si : No);
    auto texto = [&](const QString& clave) {
        for (std::size_t i = 0; i < claves.size(); ++i)
            if (claves[i].clave == clave)
                return textos[i];
        return QString();
    };

    // What was typed (a zero is a zero), then the sheet as the label printers will read it (a
    // zero margin there takes its default).
    QString motivo = comprueba_hoja(hoja_de_textos(texto, false));
    if (motivo.isEmpty())
        motivo = comprueba_hoja(hoja_de_textos(texto, true));
    if (!motivo.isEmpty()) {
        mensaje(motivo, Icono::Exclamacion, Botones::Aceptar, windowTitle());
        return false;
    }
    // Reached only after both checks pass, so a refused sheet leaves every stored key as it was.
    for (std::size_t i = 0; i < claves.size(); ++i)
        escribe_ajuste(SeccionEtiquetas, claves[i].clave, textos[i]);
    return true;
}

int frmOpcionesEtiquetas::indice_campo(const QObject* o) const
{
    for (int i = 0; i < Campos; ++i)
        if (campos_[i] == o)
            return i;
    return -1;
}

bool frmOpcionesEtiquetas::eventFilter(QObject* objeto, QEvent* evento)
{
    const int i = indice_campo(objeto);
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Escape) {
            btnCancelar->click();
            return true;
        }
        if (codigo_tecla(tecla) == TeclaEnter) {
            tecla_intro(TeclaEnter);
            return true;
        }
        // The signed filter lets a negative length be typed; it is refused on accepting, not here.
        // The result is returned as it is: true keeps the key from the field.
        if (i >= 0)
            return filtra_tecla(campos_[i], tecla, i == CampoFuente ? FiltroTeclas::Digitos : FiltroTeclas::DecimalConSigno);
        break;
    }
    case QEvent::FocusIn:
        if (i >= 0)
            selecciona_texto(campos_[i]);
        break;
    case QEvent::FocusOut: {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        // Only a real move out of the field rewrites it, not a popup or the window going inactive.
        if (razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason)
            formatea_campo(i);
        break;
    }
    case QEvent::MouseMove:
        if (i >= 0 || qobject_cast<QLabel*>(objeto))
            limpia_mensaje();
        break;
    default:
        break;
    }
    // Events not consumed above continue to their widget, so focus changes still get Qt's normal
    // handling after the selection or rewriting.
    return QDialog::eventFilter(objeto, evento);
}

void frmOpcionesEtiquetas::keyPressEvent(QKeyEvent* e)
{
    // For an Escape that reaches the window itself. It goes through the button, like the filter's,
    // so cancelling has one route.
    if (e->key() == Qt::Key_Escape) {
        btnCancelar->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmOpcionesEtiquetas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    centra_formulario(this);
}

void abre_opciones_etiquetas(QWidget* padre)
{
    // The window lives only for this call, so each opening reads the settings afresh. No result is
    // returned: a caller that needs the new sheet must read the settings again.
    frmOpcionesEtiquetas ventana(padre);
    dialogos().ejecuta(ventana);
}

}  // namespace tpv

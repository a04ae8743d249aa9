/*
 * Looks records up by code, reads and writes the controls that show them, and opens the windows
 * that create or display them. The look-ups open a cursor on the table's first index and seek the
 * key; most run inside ejecuta_comando(), so a failure leaves their initial result.
 * comprueba_codigo_alta() joins both halves: it names the code typed or offers to create it
 * through abre_alta_rapida(), and the label is refreshed when that window closes. Windows are made
 * by name and receive their data through named members before being shown, so those names must
 * match what each window declares.
 */
#include "shell/codigos.h"

#include "data/columnas.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/maestros/codigos_nuevos.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_ficha.h"
#include "shell/ventana_principal.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cmath>
#include <optional>

namespace tpv {

namespace {

// The hourglass while a window is made; put back however the procedure ends.
class Reloj {
public:
    Reloj() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Reloj() { QGuiApplication::restoreOverrideCursor(); }
    // Qt keeps the override cursors on a stack. A copy would take off two for the one put on, so
    // copying is barred.
    Reloj(const Reloj&) = delete;
    Reloj& operator=(const Reloj&) = delete;
};

[[noreturn]] void sin_miembro(const QString& ventana, const char* miembro)
{
    throw ErrorTPV(nerror::MiembroNoAdmitido, QStringLiteral("El objeto no admite esta propiedad o método (%1.%2)")
                                                  .arg(ventana, QString::fromLatin1(miembro)));
}

[[noreturn]] void sin_ventana(const QString& ventana)
{
    // An empty name appears as "?", which is what a table without an entry in ventana_alta() leads
    // to.
    throw ErrorTPV(nerror::SinObjeto,
                   QStringLiteral("La ventana %1 no está disponible").arg(ventana.isEmpty() ? QStringLiteral("?") : ventana));
}

// Writes a member the window must have; a window without it is a failure.
void escribe_miembro(QWidget* w, const char* miembro, const QVariant& valor)
{
    // A null window also fails here, since tiene_miembro() answers false for it; the message then
    // carries an empty window name.
    if (!tiene_miembro(w, miembro))
        sin_miembro(w ? w->objectName() : QString(), miembro);
    pon_miembro(w, QString::fromLatin1(miembro), valor);
}

// The record window shown as a child window of the main window; the caller keeps no reference.
void muestra_como_hija(QWidget* w, const QString& nombre)
{
    frmTPV* principal = ventana_principal();
    if (!principal) {
        // The window has no owner yet, so it is deleted before throwing. A caller that gets the
        // exception must not delete it again.
        delete w;
        sin_ventana(nombre);
    }
    principal->muestra_hija(w);
}

// Key seek "=" on the table's first index.
bool busca_clave(Cursor& c, const QVariant& clave)
{
    // The seek runs on the index the cursor is on at that moment: the one it was opened with, or
    // ART_ZRPRO after the change made in referencia_articulo().
    return c.busca(clave, Busqueda::Igual);
}

// The name of the record whose key is `texto`, or nothing when there is none.
std::optional<QString> nombre_registro(const Tabla& t, const QString& campoNombre, const QString& texto)
{
    QSqlDatabase db = base_datos();
    const QString nombre = campo_fichero(db, t.nombre, campoNombre);
    Cursor c(db, t, 0);
    // No value means that no record has the key; a record whose name is blank still answers a
    // value.
    if (!busca_clave(c, texto))
        return std::nullopt;
    return formatea(c.valor(nombre));
}

// A quick creation asked from a modal dialog: a child window of the main window could not be
// reached while the dialog holds the input, so the record window opens as a window of its
// own over the dialog, modal to the application. When it closes, saved or not, the dialog
// comes back.
void muestra_sobre_modal(QWidget* w, QWidget* padre)
{
    // setParent() hides the widget and makes it a separate window, so it has to come before
    // show(). The modality must be set before showing as well, as it has no effect on a window
    // already visible.
    w->setParent(padre, Qt::Window);
    // Closing has to destroy the window, because the destroyed signal is what brings the dialog
    // back, and what nombra_al_cerrar() waits for.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::ApplicationModal);
    QPointer<QWidget> origen(padre);
    QObject::connect(w, &QObject::destroyed, padre, [origen] {
        if (origen) {
            origen->activateWindow();
            origen->raise();
        }
    });
    w->show();
    w->activateWindow();
    w->raise();
}

// When the quick creation's window closes, the label names the record created, if one was.
void nombra_al_cerrar(QWidget* w, QWidget* codigo, QWidget* etiqueta, const Tabla& t, const QString& campoNombre)
{
    QPointer<QWidget> caja(codigo);
    QPointer<QWidget> rotulo(etiqueta);
    // The table is kept by address until the window closes, so the caller must pass one that lives
    // that long, such as the catalogue's own, and not a local copy.
    const Tabla* tabla = &t;
    QObject::connect(w, &QObject::destroyed, etiqueta, [caja, rotulo, tabla, campoNombre] {
        if (!caja || !rotulo)
            return;
        // The code is read from the box at closing time, so a code changed in the meantime is the
        // one looked up. Exceptions stop here because Qt does not let them pass through a signal's
        // delivery.
        try {
            if (auto nombre = nombre_registro(*tabla, campoNombre, valor_control(caja)))
                pon_valor_control(rotulo, *nombre);
        } catch (const std::exception&) {
            // The label keeps what it showed; leaving the box looks the code up again.
        }
    });
}

}  // namespace

// ---------------------------------------------------------------- look-ups

QString siguiente_codigo(const QString& tabla, std::int32_t numero)
{
    QString resultado = QStringLiteral("1");
    // A numero other than 0 answers "1" without reading the table.
    if (numero != 0)
        return resultado;
    try {
        const Tabla& t = tabla_catalogo(tabla);
        if (t.campos.isEmpty() || !t.clave())
            return resultado;
        QSqlDatabase db = base_datos();
        const Campo& primero = t.campos.first();
        if (primero.tipo == TipoCampo::Texto || primero.tipo == TipoCampo::Memo) {
            // The last text key in index order need not be the highest number, since "9" sorts
            // after "10", so the highest is asked for separately. An answer of 41 proposes "42";
            // with none, "1" stays.
            if (const std::optional<qint64> mayor = mayor_codigo_en_cifras(db, t.nombre, primero.nombre))
                resultado = QString::number(*mayor + 1);
            return resultado;
        }
        Cursor c(db, t, 0);
        // For the other types the last record of the first index has the highest key. An empty
        // table leaves "1".
        if (c.ultimo()) {
            const QString texto = formatea(c.valor(primero.nombre));
            resultado = texto;
            // A last key of 12 gives "13", and 12.5 gives 13.5, rounded to "14". A key that is not
            // numeric is proposed unchanged.
            if (es_numerico(texto))
                resultado = QString::number(static_cast<qint64>(std::llround(a_doble(texto) + 1)));
        }
    } catch (const std::exception&) {
        // Proposes what it has: every caller checks the code again before saving.
    }
    return resultado;
}

bool existe_codigo(const QString& tabla, const QVariant& clave)
{
    // False stands both for a key not found and for a reading that failed, as the value is only
    // set after the seek.
    bool existe = false;
    ejecuta_comando([&] {
        Cursor c(base_datos(), tabla_catalogo(tabla), 0);
        existe = busca_clave(c, clave);
    });
    return existe;
}

// An empty key (no value, or a text of blanks only: an entry field never filled) names no
// record: it shows no name, whatever the options, and nothing is read.
QString descripcion_codigo(const QString& tabla, const QVariant& clave, const QString& campo, bool conCodigo,
                           bool conAviso)
{
    QString resultado;
    // Only texts are tested for blanks, so a numeric key of 0 is looked up like any other.
    if (clave.isNull() || (clave.typeId() == QMetaType::QString && clave.toString().trimmed().isEmpty()))
        return resultado;
    ejecuta_comando([&] {
        const Tabla& t = tabla_catalogo(tabla);
        QSqlDatabase db = base_datos();
        const QString real = campo_fichero(db, t.nombre, campo);
        const QString codigo = formatea(clave);
        // For code 5 with the value "Caja" the result is "5 - Caja" with conCodigo and "Caja"
        // without it. When there is no record, both options give "5 - " and TextoNoExiste,
        // conCodigo alone gives "5", conAviso alone gives TextoNoExiste, and neither gives an
        // empty text.
        if (const std::optional<QVariant> v = busca_valor(db, t, clave, real)) {
            const QString valor = formatea(*v);
            resultado = conCodigo ? codigo + QStringLiteral(" - ") + valor : valor;
        } else if (conCodigo) {
            resultado = conAviso ? codigo + QStringLiteral(" - ") + TextoNoExiste : codigo;
        } else if (conAviso) {
            resultado = TextoNoExiste;
        }
    });
    return resultado;
}

void actualiza_campo(const QString& tabla, const QVariant& clave, const QString& campo, const QVariant& valor)
{
    ejecuta_comando([&] {
        const Tabla& t = tabla_catalogo(tabla);
        QSqlDatabase db = base_datos();
        if (!t.campo(campo))
            campo_fichero(db, t.nombre, campo);  // not declared: the file must have it
        Cursor c(db, t, 0);
        // A key without a record ends the command quietly: nothing is written and no error is
        // raised.
        if (!busca_clave(c, clave))
            return;
        // The cursor only finds the row; its bookmark tells the writer which one to change, and
        // the map limits the change to this field.
        Escritor(db, t).actualiza_fila(c.marcador(), QVariantMap{{campo, valor}});
    });
}

// Turns what was typed into an article's reference. The text is tried as a reference first, so a
// code that is also found through ART_ZRPRO answers itself. When neither index finds it, it comes
// back unchanged; a failure gives an empty text.
QString referencia_articulo(const QString& codigo)
{
    QString resultado;
    ejecuta_comando([&] {
        const Tabla& t = tabla_catalogo(QStringLiteral("Articulos"));
        QSqlDatabase db = base_datos();
        Cursor c(db, t, 0);
        if (busca_clave(c, codigo)) {
            resultado = codigo;
            return;
        }
        // The index is found by name, ignoring case, because cambia_indice() takes its position in
        // the table's list.
        int indice = -1;
        for (int i = 0; i < t.indices.size(); ++i)
            if (t.indices[i].nombre.compare(QLatin1String("ART_ZRPRO"), Qt::CaseInsensitive) == 0)
                indice = i;
        if (indice < 0)
            throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("La tabla \"Articulos\" no tiene el índice ART_ZRPRO"));
        c.cambia_indice(indice);
        resultado = busca_clave(c, codigo) ? formatea(c.valor(QStringLiteral("Referencia"))) : codigo;
    });
    return resultado;
}

void carga_campos_tabla(QComboBox* combo, const QString& tabla)
{
    // If the connection cannot be had, db stays a default, invalid one. The combo is then emptied
    // so that it does not keep the fields of another table.
    QSqlDatabase db;
    ejecuta_comando([&] { db = base_datos(); });
    if (!db.isValid()) {
        if (combo)
            combo->clear();
        return;
    }
    carga_campos_tabla(combo, tabla, db);
}

void carga_campos_tabla(QComboBox* combo, const QString& tabla, QSqlDatabase db)
{
    if (!combo)
        return;
    // Emptied before the reading, so a failure leaves no fields from the previous table.
    combo->clear();
    ejecuta_comando([&] {
        tabla_catalogo(tabla);
        const QStringList campos = columnas(db, tabla);
        // A table has at least one column, so an empty list is reported as a table that was not
        // found.
        if (campos.isEmpty())
            throw ErrorTPV(nerror::TablaNoEncontrada, QStringLiteral("No se encuentra la tabla \"%1\"").arg(tabla));
        combo->addItems(campos);
        combo->setCurrentIndex(0);
    });
}

// ---------------------------------------------------------------- code boxes and windows

void pon_indice_campo(QWidget* campo, int indice)
{
    if (campo)
        campo->setProperty(PropiedadIndice, indice);
}

int indice_campo(const QWidget* campo)
{
    if (!campo)
        return -1;
    // A missing property does not convert to a number, so -1 means that no index was set and 0
    // remains a valid one.
    bool ok = false;
    const int i = campo->property(PropiedadIndice).toInt(&ok);
    return ok ? i : -1;
}

QString valor_control(const QWidget* control)
{
    // The casts also accept a null control, which falls through them all and gives an empty text,
    // as does a kind of control not listed.
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(control))
        return s->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control))
        return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(control))
        return t->toPlainText();
    return {};
}

void pon_valor_control(QWidget* control, const QString& valor)
{
    // A box that already shows the text is left alone: its layout is the dearest part of
    // showing a record.
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        if (e->text() != valor)
            e->setText(valor);
    } else if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(valor);
    else if (auto* c = qobject_cast<QComboBox*>(control)) {
        // In a combo that is not editable, setCurrentText() selects the matching item and changes
        // nothing when there is none.
        if (c->isEditable())
            c->setEditText(valor);
        else
            c->setCurrentText(valor);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        p->setPlainText(valor);
    else if (auto* t = qobject_cast<QTextEdit*>(control))
        t->setPlainText(valor);
}

// Climbs to the window that holds the control. For a child of the main window this is the widget
// inside the QMdiSubWindow, not the subwindow itself, because the members such as CreandoAlta are
// on that widget.
QWidget* ventana_de(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            return w;
    }
    return nullptr;
}

bool tiene_miembro(const QObject* objeto, const char* nombre)
{
    if (!objeto)
        return false;
    // A record window may have members that are not Qt properties, so its own list is asked before
    // the declared and the dynamic properties.
    if (dynamic_cast<const VentanaFicha*>(objeto) && es_miembro_ficha(QString::fromLatin1(nombre)))
        return true;
    return objeto->metaObject()->indexOfProperty(nombre) >= 0 || objeto->dynamicPropertyNames().contains(nombre);
}

QString ventana_alta(const QString& tabla)
{
    static const QHash<QString, QString> ventanas{
        {QStringLiteral("Articulos"), QStringLiteral("frmArticulos")},
        {QStringLiteral("Clientes"), QStringLiteral("frmClientes")},
        {QStringLiteral("Proveedores"), QStringLiteral("frmProveedores")},
        {QStringLiteral("Representantes"), QStringLiteral("frmRepresentantes")},
        {QStringLiteral("Familias"), QStringLiteral("frmFamilias")},
        {QStringLiteral("Ofertas"), QStringLiteral("frmOfertas")},
        {QStringLiteral("Formas de Pago"), QStringLiteral("frmFormasPago")},
        {QStringLiteral("Tipos de Impuestos"), QStringLiteral("frmTiposImpuestos")},
        {QStringLiteral("Zonas"), QStringLiteral("frmZonas")},
        {QStringLiteral("Dependientes"), QStringLiteral("frmDependientes")},
        {QStringLiteral("Cajas"), QStringLiteral("frmCajas")},
    };
    // Names are matched exactly, capitals included. A table without a window gives an empty text,
    // which abre_alta_rapida() turns into an error.
    return ventanas.value(tabla);
}

void comprueba_codigo_alta(QWidget* codigo, QWidget* etiqueta, const QString& tabla, const QString& campoNombre)
{
    // Cleared first, so an empty code leaves a blank label and the check at the end can tell
    // whether a name has been written.
    pon_valor_control(etiqueta, QString());
    const QString texto = valor_control(codigo);
    if (texto.isEmpty())
        return;
    ejecuta_comando([&] {
        const Tabla& t = tabla_catalogo(tabla);
        if (auto nombre = nombre_registro(t, campoNombre, texto)) {
            pon_valor_control(etiqueta, *nombre);
            return;
        }
        const QString pregunta = QStringLiteral("El código ") + texto + QStringLiteral(" no existe.") + QChar(10) +
                                 QStringLiteral("¿Desea darlo de alta?");
        if (mensaje(pregunta, Icono::Pregunta, Botones::SiNo, tabla) == Respuesta::Si) {
            QWidget* llamante = ventana_de(codigo);
            // The caller is told which of its boxes asked before the new window exists; the value
            // is -1 when the box has no index.
            escribe_miembro(llamante, "CreandoAlta", QVariant::fromValue<qint16>(static_cast<qint16>(indice_campo(codigo))));
            QWidget* w = abre_alta_rapida(ventana_alta(tabla), texto, llamante);
            // The new window is shown without waiting for it, so the name can only be filled in
            // when it closes.
            nombra_al_cerrar(w, codigo, etiqueta, t, campoNombre);
        }
        // Reached with either answer. After a yes the label shows TextoNoExiste until the new
        // window closes and a record is found.
        if (valor_control(etiqueta).isEmpty())
            pon_valor_control(etiqueta, TextoNoExiste);
    });
}

// Opens a record window ready to create the given code. It is created, checked and given the code
// while still hidden, then shown over a modal dialog if one holds the input, or as a child of the
// main window otherwise. Failures are thrown, so callers run it inside ejecuta_comando().
QWidget* abre_alta_rapida(const QString& nombreVentana, const QString& codigo, QWidget* llamante)
{
    if (nombreVentana.isEmpty() || !existe_ventana(nombreVentana))
        sin_ventana(nombreVentana);
    Reloj reloj;
    QWidget* w = crea_ventana(nombreVentana);
    if (!w)
        sin_ventana(nombreVentana);
    // Checked before the code is written, and the window is deleted here because nothing owns it
    // yet.
    if (!tiene_miembro(w, "AltaRapida")) {
        delete w;
        sin_miembro(nombreVentana, "AltaRapida");
    }
    pon_miembro(w, QStringLiteral("AltaRapida"), codigo);
    QCoreApplication::processEvents();
    auto* dialogo = qobject_cast<QDialog*>(llamante);
    if (dialogo && dialogo->isModal()) {
        muestra_sobre_modal(w, dialogo);
        return w;
    }
    // The caller may not be modal itself while another dialog is; a child window could not be
    // reached then either.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        muestra_sobre_modal(w, modal);
        return w;
    }
    muestra_como_hija(w, nombreVentana);
    // When the new window closes, saved or not, the window that asked for it comes back to the
    // front, whatever other windows are open; its activation returns the focus.
    QPointer<QMdiSubWindow> origen = llamante ? qobject_cast<QMdiSubWindow*>(llamante->parentWidget()) : nullptr;
    if (origen)
        QObject::connect(w, &QObject::destroyed, origen, [origen] {
            // Put off to the next turn of the event loop, so the activation runs once the
            // destruction of the window has finished. By then the origin may have been closed or
            // hidden, hence the second check.
            QTimer::singleShot(0, origen, [origen] {
                if (origen && origen->mdiArea() && origen->isVisible())
                    origen->mdiArea()->setActiveSubWindow(origen);
            });
        });
    return w;
}

void abre_ficha(const QString& ventana, const QString& codigo, const QString& tipo)
{
    static const QStringList fichas{
        QStringLiteral("frmArticulos"),   QStringLiteral("frmClientes"),    QStringLiteral("frmProveedores"),
        QStringLiteral("frmRepresentantes"), QStringLiteral("frmTicketVentas"), QStringLiteral("frmDocVentas"),
        QStringLiteral("frmFacVentas"),   QStringLiteral("frmDocCompras"),  QStringLiteral("frmFacCompras"),
        QStringLiteral("frmCajas"),       QStringLiteral("frmRecibosPagos"), QStringLiteral("frmIngresosGastos"),
    };
    // A window outside the list, or the "none" text as type, is ignored without a message.
    if (tipo == TextoNinguno || !fichas.contains(ventana))
        return;
    ejecuta_comando([&] {
        Reloj reloj;
        QWidget* w = crea_ventana(ventana);
        if (!w)
            sin_ventana(ventana);
        // Both members are written before the window is shown. Until then it belongs to this
        // function, so a failure deletes it and passes the error on.
        try {
            escribe_miembro(w, "CodigoBusqueda", codigo);
            if (!tipo.isEmpty())
                escribe_miembro(w, "NombreDocumento", tipo);
        } catch (...) {
            delete w;
            throw;
        }
        // Kept outside the try block because muestra_como_hija() deletes the window itself when
        // there is no main window; inside, it would be deleted twice.
        muestra_como_hija(w, ventana);
    });
}

namespace {

// The window of a document type follows from the table: the counter keeps the tickets, the
// invoice windows the types that take delivery notes in, the document windows the rest, on the
// sales or the purchase side.
QString ventana_de_tipo(const TipoDocumento& t)
{
    const bool venta = t.lado == LadoDocumento::Venta;
    // Tested first, so a type with a till and an assistant goes to the counter even if it also
    // takes in delivery notes. A purchase type that takes them in gets frmFacCompras.
    if (t.caja_y_dependiente)
        return QStringLiteral("frmTicketVentas");
    if (t.incluye_albaranes)
        return venta ? QStringLiteral("frmFacVentas") : QStringLiteral("frmFacCompras");
    return venta ? QStringLiteral("frmDocVentas") : QStringLiteral("frmDocCompras");
}

}  // namespace

QString formulario_documento(const QString& tipo)
{
    // Built once, on the first call, and kept for the rest of the run.
    static const QHash<QString, QString> ventanas = [] {
        QHash<QString, QString> r{
            {QStringLiteral("Pagos a Representantes"), QStringLiteral("frmRecibosPagos")},
            {QStringLiteral("Pagos a Dependientes"), QStringLiteral("frmRecibosPagos")},
            {QStringLiteral("Ingresos"), QStringLiteral("frmIngresosGastos")},
            {QStringLiteral("Gastos"), QStringLiteral("frmIngresosGastos")},
        };
        for (const TipoDocumento& t : tabla_tipos_documento()) {
            // insert() replaces an earlier entry, so a document type named like one of the fixed
            // names above would take its place, and a treasury table's name goes to
            // frmRecibosPagos whatever it had before.
            r.insert(t.nombre, ventana_de_tipo(t));
            if (!t.tabla_tesoreria.isEmpty())
                r.insert(t.tabla_tesoreria, QStringLiteral("frmRecibosPagos"));
        }
        return r;
    }();
    // An unknown type gives an empty name, which abre_ficha() ignores.
    return ventanas.value(tipo);
}

QString fecha_sql(const QString& fecha)
{
    const QDate d = a_fecha(fecha);
    // The literal puts the month first whatever the local order: 31 January 2024 becomes
    // #01/31/2024#.
    return QLatin1Char('#') + d.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('#');
}

}  // namespace tpv

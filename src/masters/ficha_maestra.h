#pragma once
// The master-record window base `FicheroMaestro`: one child window per master file, made from
// that file's description (descripcion_ficha.h) as a form (formulario_ficha.h) over a record
// source (origen_ficha.h): a cursor over a table in code or name order, or a single row read
// and written whole. It keeps the bookmark of the record shown, the flags Modificado /
// Añadiendo / Cargado / HayRegistros and the word table `Palabras`, and gives every master
// window the same record protocol (save, cancel, add, delete, browse, refresh, search, order,
// duplicate, exit) over the buttons its toolbar `toolFichero` holds, the same key map, page set
// `tabFichero`, field checks and the quick-creation hand-shake with other windows.
//
// Keys reach the window before its controls (an event filter on each of them). The checks run
// when a field is left by a real move of the focus (Tab, Shift+Tab, Enter/Esc, a click inside
// the window), never when the window is deactivated or a popup opens. A save that refuses
// (a required field, a taken code, a refused password, the window's own check) stops the
// command that asked for it, and what was typed stays on screen. A save writes the record and
// its child rows in one transaction, and only over the row as it was shown: another instance of
// the program may have the same company open, and a row it changed or deleted meanwhile is
// told to the operator, never written over.
//
// Public members, written by name before the window is shown (Qt properties over the record
// window interface, shell/ventana_ficha.h): `AltaRapida` (quick creation of a record with that
// code), `CodigoBusqueda` (the record to show at the first activation) and `CreandoAlta` (the
// entry field that started a quick creation here).

#include "masters/descripcion_ficha.h"
#include "masters/formulario_ficha.h"
#include "masters/origen_ficha.h"
#include "masters/piezas_ficha.h"
#include "shell/comandos_ventana.h"
#include "shell/estado_registro.h"
#include "shell/ventana_ficha.h"

#include <QHash>
#include <QPointer>
#include <QSqlDatabase>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;

namespace tpv {

// A page of the record window that lists records of its own (the articles of a family, the
// customers of a zone), attached with `anexa_pagina`. The window tells it when it empties its
// pages (every record shown, and `limpia_todo`), when its controls are enabled or disabled
// together, and of the keys F5, F6, F8 and F9 (no Shift, Ctrl or Alt) while the page is shown.
class PaginaAnexa {
public:
    virtual ~PaginaAnexa() = default;
    virtual void limpia() = 0;
    virtual void habilita(bool si) = 0;
    // True when the key was acted on and is to be dropped.
    virtual bool tecla(int tecla) = 0;
};

class FicheroMaestro : public QWidget, public VentanaFicha, private AvisosFormulario {
    Q_OBJECT
    Q_PROPERTY(QString AltaRapida READ AltaRapida WRITE setAltaRapida)
    Q_PROPERTY(int CreandoAlta READ CreandoAlta WRITE setCreandoAlta)
    Q_PROPERTY(QString CodigoBusqueda READ CodigoBusqueda WRITE setCodigoBusqueda)

public:
    explicit FicheroMaestro(DescripcionFicha descripcion, QWidget* padre = nullptr);
    ~FicheroMaestro() override;

    // ---- public members (VentanaFicha)
    QString AltaRapida() const override { return altaRapida_; }
    void setAltaRapida(const QString& codigo) override { altaRapida_ = codigo; }
    int CreandoAlta() const override { return creandoAlta_; }
    void setCreandoAlta(int indice) override { creandoAlta_ = indice; }
    QString CodigoBusqueda() const override { return codigoBusqueda_; }
    void setCodigoBusqueda(const QString& codigo) override { codigoBusqueda_ = codigo; }
    bool hay_cambios() const override { return estado_.hay_cambios(); }
    // True when the operator cancelled, or the save asked for refused: the caller stops.
    bool pregunta_guardar() override;

    // ---- record protocol
    void inicio_formulario();
    void limpia_pestana_general();
    void limpia_todo();
    void habilita_todo();
    void inhabilita_todo();
    void muestra_registro();
    // True when the record was stored.
    bool guarda_registro();
    void cancela_registro();
    void nuevo_registro();
    void elimina_registro();
    void mueve_primero();
    void mueve_anterior();
    void mueve_siguiente();
    void mueve_ultimo();
    void actualiza_fichero();
    void busca_registro();
    void ordena_codigo();
    void ordena_nombre();
    void ordena(int indice);
    void duplica_registro();
    void salir();
    // The toolbar's dispatch on a button key ("guardar", "orden nombre" ...).
    void ejecuta_boton(const QString& clave);
    // Prints the record with the format of a print-menu entry ("3 - Recibo"); nothing for "".
    void imprime_registro(const QString& entrada);

    // Puts `contenido` on page `pagina` (one of the pages after the record's own, built empty and
    // switched off) and switches that page on; `anexa` then hears the window as described above.
    // The page stays off in quick creation, as every page after the record's. On a page of the
    // record itself (rows of the record edited in place) `contenido` goes before the page's frames.
    // Call it before the window is shown.
    void anexa_pagina(int pagina, PaginaAnexa* anexa, QWidget* contenido);

    // The change rule, for a control the window adds beside its description's (a grid of child
    // rows): the record shown becomes modified; nothing while the program fills the controls.
    void marca_cambio() { marca_modificado(); }
    // The amount of a field in the other currency computed again (its currency changed).
    void actualiza_conversion(int indice) { conversion_riesgo(indice); }

    // ---- state
    bool Modificado() const { return estado_.modificado(); }
    bool Anadiendo() const { return estado_.anadiendo(); }
    bool Cargado() const { return cargado_; }
    bool HayRegistros() const { return estado_.hay_registros(); }
    bool EnfocarPestana() const { return enfocarPestana_; }
    QString Palabras(int n) const { return d_.palabra(n); }
    QString MensajeModificado() const { return d_.mensaje_modificado; }
    QString MensajeGuardar() const { return mensajeGuardar_; }
    const QList<std::int32_t>& CodigosProtegidos() const { return d_.protegidos; }
    qint64 MarcaRegistro() const { return marca_; }
    const DescripcionFicha& descripcion() const { return d_; }
    // The record set: a cursor over the table, or the single row.
    OrigenFicha* Fichero() const { return origen_.get(); }
    // True when the current index is the name order (the button "orden nombre" pressed).
    bool orden_nombre() const;

    // ---- controls
    QWidget* bdCampo(int indice) const { return f_.campo(indice); }
    QLabel* etiCampo(int indice) const { return f_.etiqueta(indice); }
    QLabel* etiNombre(int indice) const { return f_.nombre(indice); }
    QAbstractButton* btnBuscar(int indice) const { return f_.buscar(indice); }
    QAbstractButton* btnAbrir(int indice) const { return f_.abrir(indice); }
    QAbstractButton* btnEditar(int indice) const { return f_.editar(indice); }
    QComboBox* lista(const QString& nombre) const { return f_.lista(nombre); }
    QCheckBox* casilla(const QString& nombre) const { return f_.casilla(nombre); }
    QLabel* etiEuro(int indice) const { return f_.euro(indice); }
    QLabel* picEuro(int indice) const { return f_.pic_euro(indice); }
    QLabel* picPts(int indice) const { return f_.pic_pts(indice); }
    QLabel* imagen() const { return f_.imagen(); }
    QToolBar* toolFichero() const { return toolFichero_; }
    QAction* boton(const QString& clave) const { return comandos_.boton(clave); }
    QTabWidget* tabFichero() const { return f_.paginas(); }
    QComboBox* comTipDocumentos() const { return f_.documentos(); }
    // The drop-down of the "imprimir" button, for a window that prints through formats.
    QMenu* menuImprimir() const { return menuImprimir_; }
    // The up and down buttons beside small numbers, two a field in the fields' order.
    const QList<QAbstractButton*>& flechas() const { return f_.flechas(); }
    // The hint timer of a look-up field (one for the window); nullptr for a field without a hint.
    QTimer* timerBuscar(int indice) const;

    QString texto(int indice) const { return f_.texto(indice); }
    void pon_texto(int indice, const QString& texto) { f_.pon_texto(indice, texto); }
    // The value a control of the record would store now (as the save writes it).
    QVariant valor(const ControlFicha& control) const { return f_.valor(control); }
    // The hint of a toolbar button in the main window's message panel; "" for none, and for a
    // button this window's toolbar does not hold.
    QString pista_boton(const QString& clave) const;
    // The hint of the toolbar position under the pointer (from 1, separators included).
    QString pista_posicion(int numero) const;

protected:
    // A window whose description depends on members written after it is created (the treasury
    // kind): it is made empty, and `construye` makes it from its description before it is shown.
    struct Diferida {};
    FicheroMaestro(Diferida, QWidget* padre);
    void construye(DescripcionFicha descripcion);
    bool construida() const { return construida_; }

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

    // ---- what a window of the base may add
    // The values of the record as the window shows them (what the save stores).
    virtual QVariantMap valores_registro() const;
    // The statistics pages; the base leaves them empty and switched off.
    virtual void inicio_estadisticas() {}
    virtual void limpia_estadisticas() {}
    // A key of the statistics pages; true when acted on and the key is to be dropped.
    virtual bool tecla_estadisticas(int pagina, int tecla)
    {
        (void)pagina, (void)tecla;
        return false;
    }

    // Instals the key filter on a control made after the window was built.
    void instala_filtro(QWidget* control);

private:
    void construye_comandos();
    void construye_barra();
    // The commands whose table entries need a member without a result.
    void guarda_y_sigue();
    void imprime();
    void ayuda();
    void carga();
    void al_activar();
    // The window's first size and place inside the main window's area; with `solo_crecer`, only
    // the room a form asks for beyond its present size.
    void ajusta_a_la_zona(bool solo_crecer);
    void cierra_ventana();

    // ---- what the form's controls report (AvisosFormulario)
    void campo_cambiado(int indice) override;
    void campo_tecleado(int indice) override;
    void lista_cambiada(const QString& nombre) override;
    void casilla_cambiada(const QString& nombre) override;
    void busqueda_campo(int indice) override;
    void elige_imagen(int indice) override;
    void abre_imagen(int indice) override;
    bool rellenando() const override { return rellenando_; }

    // What a save's write came to: stored (with the record's bookmark), or refused because its
    // code is taken, or because another instance changed or deleted the row since it was shown.
    enum class Escritura { Hecha, CodigoTomado, Modificado, Eliminado };
    struct Escrito {
        Escritura estado = Escritura::Hecha;
        qint64 fila = -1;
    };
    Escrito escribe_registro(bool nuevo, qint64 fila);
    // The child rows of the record with that code as stored (the description's fingerprint).
    QVariant huella_hijas(QSqlDatabase db, const QVariant& codigo) const;
    // The date and whole-number fields hold what they can store; false after saying which not.
    bool campos_validos();
    // The code of a new record is a code the window may create; false after saying why not.
    bool codigo_valido(const QString& codigo);
    // The page of the field forward and the focus in it.
    void enfoca_campo(int indice);
    // A save found the row changed, or gone, since it was shown: the operator is told.
    void registro_cambiado();
    void registro_eliminado();
    void navega(const std::function<void()>& mueve);
    // The description's own check before a save or a duplicate; true when it refused (its
    // message shown, the focus on its field).
    bool rechaza_guardar();
    void muestra_rechazo(const Rechazo& r);
    // The form shows the source's current record.
    void rellena_desde_origen();
    void marca_modificado();
    void restablece();
    void reposiciona();
    void conversion_riesgo(int indice);
    void carga_imagen(const QString& ruta, bool informar);
    // The print menu filled again from the description's formats.
    void carga_formatos();
    // A number field's text in its display form, as its column keeps the value.
    QString forma_numero(const ControlFicha& c, const QVariant& valor) const override;
    // True when the toolbar holds the button (its key shortcut works).
    bool tiene_boton(const QString& clave) const { return comandos_.boton(clave) != nullptr; }

    // Keys and focus.
    bool tecla_ventana(QObject* objeto, QKeyEvent* e);
    bool caracter_ventana(QWidget* foco, QKeyEvent* e);
    bool caracter_campo(int indice, QKeyEvent* e);
    void entra_campo(int indice);
    bool sale_campo(int indice);  // false: the focus stays in the field
    // The field the operator typed into and has not left by a real move of the focus yet is left
    // now, through its own rule, so that a save or a page change takes what it holds as leaving
    // it would; false when the rule refused (the focus stays in the field) or took the operator
    // to another window (a quick creation), and the command stops.
    bool sale_pendiente();
    // The window is still open and the active one of the main window's area.
    bool sigue_activa() const;
    bool salida_fija(const ControlFicha& c, int indice);
    void doble_clic(int indice);
    void cambia_pagina(int pagina);
    // Moves the focus from a control of the record to the next (previous) enabled one; false
    // when the control is not one of the record's.
    bool mueve_foco(QWidget* foco, bool siguiente);
    QList<QWidget*> orden_teclado() const { return f_.orden_teclado(); }
    int pagina_de(QWidget* control) const { return f_.pagina_de(control); }

    bool codigo_existe(const QString& codigo) const;
    // The code proposed for a new record; "" after telling the operator that no free code fits
    // the code field.
    QString propuesta_codigo();
    QVariant clave_codigo(const QString& texto) const;

    DescripcionFicha d_;
    FormularioFicha f_;
    std::unique_ptr<OrigenFicha> origen_;
    QString mensajeGuardar_;
    QString altaRapida_;
    QString codigoBusqueda_;
    int creandoAlta_ = 0;

    qint64 marca_ = 0;
    // The row as stored when it was shown, and its child rows: what a save may write over.
    QVariantMap leido_;
    QVariant hijasLeidas_;
    bool altaDeBorrado_ = false;  // the record being added is the shown row that another instance deleted
    QVariantMap mostrados_;  // the shown values of the fields written only when changed
    EstadoRegistro estado_;
    bool cargado_ = false;
    bool enfocarPestana_ = true;

    bool cargaHecha_ = false;
    bool primeraActivacion_ = true;
    bool cerrada_ = false;
    bool entradaTocada_ = false;  // the operator typed in a field of the record being added
    bool rellenando_ = false;     // the program is filling the fields (no change is marked)
    bool salidaHecha_ = false;    // the field was left already by the focus move in course
    int pendiente_ = -1;          // the field typed into whose leaving rule has not run since
    int pagina_ = 0;              // the page shown, until a change of page is over
    int campoTemporizador_ = -1;
    QPointer<QMdiSubWindow> subventana_;
    QSize pedido_;  // the most room the form has asked for since it was shown
    VigiaActivacion vigia_;

    bool construida_ = false;
    QToolBar* toolFichero_ = nullptr;
    QMenu* menuImprimir_ = nullptr;
    QActionGroup* grupoOrden_ = nullptr;
    ComandosVentana comandos_;
    QTimer* timerBuscar_ = nullptr;
    QHash<int, PaginaAnexa*> anexas_;  // by page
};

}  // namespace tpv

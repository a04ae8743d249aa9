#pragma once
// The document window base: one window of a document type built from its description
// (descripcion_documento.h) over the one store (rules/operaciones/almacen_documentos.h) and the record state
// (shell/estado_registro.h). It builds the toolbar and keys from the command table, the header
// boxes and the totals panel from theirs, the line grid, the message panel and its key hints,
// and runs the whole record flow: the first activation (`CodigoBusqueda`, `PrimeraVez`,
// `CreandoAlta`), showing, a new document with the next number proposed, saving (required boxes,
// the type's guard, the access password for a stored one, the "changed by another till"
// refusal, a typed number taken), cancelling, deleting with its confirmation, browsing, the
// search window, the print entries, and leaving or closing with the save question.
//
// What differs per type is the window class's policy, its hooks: the document onto the screen
// and back, what a new document starts with, what "holds nothing to keep" means, checks before
// a save, when a save needs the access password, and what comes after showing, saving or
// leaving. The window computes nothing itself: totals and rules stay in rules/.
//
// The class that derives calls `construye()` at the end of its constructor (the hooks that
// build its extras are its own by then). A window that serves several types, chosen by its
// `NombreDocumento` after it is created (the menus and `abre_ficha` write it before showing it),
// is given its descriptions by name instead: the base builds it when it is first shown, from the
// description of the type written by then, and calls `construida()` after.

#include "documents/descripcion_documento.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/documentos/documento.h"
#include "shell/estado_registro.h"
#include "shell/ventana_ficha.h"

#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QStandardItemModel;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeView;
class QVBoxLayout;

namespace tpv {

class CargadorLineas;
class ErrorTPV;
class RejillaLineas;
class VigiaActivacion;

// The description of the document type of a given name ("Facturas de Venta").
using DescripcionesDocumento = const DescripcionDocumento& (*)(const QString& nombre_documento);

class VentanaDocumento : public QWidget, public VentanaFicha {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento MEMBER NombreDocumento)
    Q_PROPERTY(QString CodigoBusqueda READ CodigoBusqueda WRITE setCodigoBusqueda)
    Q_PROPERTY(bool PrimeraVez MEMBER PrimeraVez)
    Q_PROPERTY(int CreandoAlta READ CreandoAlta WRITE setCreandoAlta)

public:
    VentanaDocumento(const DescripcionDocumento& descripcion, QWidget* padre = nullptr);
    // Built when first shown, for the type its `NombreDocumento` names then (`nombre` until it is
    // written).
    VentanaDocumento(DescripcionesDocumento descripciones, const QString& nombre, QWidget* padre = nullptr);
    ~VentanaDocumento() override;

    // The description the window is built from (until it is built, the one of the type its
    // `NombreDocumento` names now).
    const DescripcionDocumento& descripcion() const;
    bool construida_ya() const { return construido_; }

    // ---- public members
    QString NombreDocumento;
    bool PrimeraVez = true;

    // ---- VentanaFicha
    QString AltaRapida() const override { return {}; }
    void setAltaRapida(const QString&) override {}
    QString CodigoBusqueda() const override { return codigoBusqueda_; }
    void setCodigoBusqueda(const QString& c) override { codigoBusqueda_ = c; }
    int CreandoAlta() const override { return creandoAlta_; }
    void setCreandoAlta(int i) override { creandoAlta_ = i; }
    bool hay_cambios() const override { return estado_.hay_cambios(); }
    // Yes saves (`guarda_para_salir`), No drops, Cancel keeps everything as it was. True when the
    // caller must stop: Cancel, or a save that refused.
    bool pregunta_guardar() override;

    // ---- record operations
    void muestra_registro();
    // True when the document was stored.
    virtual bool guarda_registro();
    void cancela_registro();
    virtual void nuevo_registro();
    void elimina_registro();
    void mueve_primero();
    void mueve_anterior();
    void mueve_siguiente();
    void mueve_ultimo();
    void busca_registro();
    // The search window on the type's header table (number and the second field); the number
    // chosen, nullopt when none. `actualiza`: the list is filled as it shows.
    std::optional<QString> elige_documento(bool actualiza);
    // Copies the stored document shown under a number the operator gives, into a document of
    // its own type (rules/operaciones/conversion.h), and offers to open the copy. What is typed and not
    // saved is not part of it.
    void duplica_registro();
    // Converts the stored document shown into a new document of type `tipo_destino`
    // (rules/operaciones/conversion.h, one transaction), then says where it is and offers to open it when its
    // window exists; the document shown is shown again with the marks the conversion wrote on
    // it (with changes pending, only its marks are taken up, on screen and in the copy as read,
    // so that a later save neither writes the old marks back nor is taken for another till's
    // change). Refused while a new document is being entered.
    void convierte_registro(const QString& tipo_destino);
    // Reads the type's documents again and shows the one of the number shown, as stored, or the
    // next one after it, or the first (what is on screen is asked about first).
    void actualiza_fichero();
    void salir();
    // The print command: by default the first print entry.
    virtual void imprime();
    void imprime_registro(const QString& entrada);

    // ---- line commands: refused by the grid and the loader while the document shown is closed
    // (`cerrado`, passed on to them before each), the focus back on the grid
    void nuevo_articulo(bool al_final);
    void elimina_articulo();
    void repite_articulo();
    void abona_articulo();

    void habilita_todo();
    void inhabilita_todo();
    void limpia_todo();

    // ---- state
    bool Cargado() const { return cargado_; }
    bool HayRegistros() const { return estado_.hay_registros(); }
    bool Anadiendo() const { return estado_.anadiendo(); }
    bool Modificado() const { return estado_.modificado(); }
    // The number of the stored document shown; 0 none.
    std::int32_t numero_mostrado() const { return mostrado_; }
    // A command that writes (a save, a deletion, a conversion) is running. Whatever arrives
    // meanwhile (an event processed inside one of its dialogs) is refused: every command that
    // changes or leaves the document, the line commands, the close and every key.
    bool ocupada() const { return ocupada_ > 0; }

    // ---- controls
    QLineEdit* bdCampo(int i) const { return campos_.value(i); }
    QLabel* etiNombre(int i) const { return nombres_.value(i); }
    QLabel* etiImportes(int i) const { return importes_.value(i); }
    QLabel* etiCampo(int i) const { return rotulos_.value(i); }
    QLabel* etiEuro(int i) const { return euros_.value(i); }
    QLabel* picEuro(int i) const { return picEuro_.value(i); }
    QLabel* picPts(int i) const { return picPts_.value(i); }
    QComboBox* lista(int i) const { return listas_.value(i); }
    QCheckBox* verificacion(int i) const { return verificaciones_.value(i); }
    QTreeView* lista_filas(int i) const { return vistasFilas_.value(i); }
    // The header's tabs; nullptr for a header without them.
    QTabWidget* tabFichero() const { return pestanas_; }
    QTimer* timerBuscar(int i) const { return timers_.value(i); }
    RejillaLineas* gridArticulos() const { return rejilla_; }
    QToolBar* toolFichero() const { return barra_; }
    QAction* boton(const QString& clave) const { return comandos_.boton(clave); }
    QStatusBar* panel() const { return panel_; }
    // The print formats' entries of the "imprimir" button as the formats are now, each once,
    // first the one used without asking (`formato_preferido`); the button's menu is filled with
    // them each time it opens.
    QStringList entradas_impresion() const;

    // ---- lists of rows
    // The rows of list `indice`, replacing what it held.
    void pon_filas(int indice, const std::vector<QStringList>& filas);
    int numero_filas(int indice) const;
    // The text of column `columna` of row `fila`.
    QString texto_fila(int indice, int fila, int columna) const;
    // The key (first column) of the row chosen in the list; empty when it has none.
    QString fila_elegida(int indice) const;

    // ---- the type's words
    // "El Ticket de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?"
    QString mensaje_modificado() const;
    // "¿Guardar los datos del Ticket de Venta actual?"
    QString mensaje_guardar() const;

    // ---- header fields on screen, by the header table's field name (any case); the header-field
    // controller (controlador_cabecera.h) fills the header through them
    // The value the box or list that shows `campo` holds, as the field keeps it; null when none
    // shows it.
    QVariant campo_en_pantalla(const QString& campo) const;
    // Shows `valor` in the box or list of `campo` as a stored header would (a box's look-up
    // name too); false when none shows it.
    bool pon_en_pantalla(const QString& campo, const QVariant& valor);

    // The toolbar's dispatch on a button key.
    void ejecuta_boton(const QString& clave);
    // The command table the toolbar and the keys were built from.
    const ComandosVentana& comandos() const { return comandos_; }

protected:
    // Builds the window from the description; the class that derives calls it once, last in its
    // constructor.
    void construye();

    // ---- the type's policy
    // Extras of the layout, after the base put its parts in: the header grid, the totals panel
    // (its grid already in the row `pie`), under the line grid (the window's column).
    virtual void completa_cabecera(QGridLayout*) {}
    virtual void completa_totales(QHBoxLayout* pie, QGridLayout* totales) { (void)pie; (void)totales; }
    virtual void completa_bajo_rejilla(QVBoxLayout*) {}
    // Once, before the first document is shown (settings, lists, devices).
    virtual void prepara_documento() {}
    // The stored document onto the screen (the number box is filled; `llenando_` is set and the
    // hook may clear it for what must react), and after the window took it as the one shown.
    virtual void muestra_documento(const Documento& documento) = 0;
    virtual void documento_mostrado(const Documento&) {}
    // Nothing stored to show.
    virtual void sin_documento() {}
    // What a new document starts with (while `llenando_`), and after the filling is over.
    virtual void rellena_nuevo() {}
    virtual void nuevo_empezado() {}
    // The screen as the document to store (its number and type are the base's).
    virtual Documento documento_de_pantalla() const = 0;
    // A new document holds nothing to keep: leaving it asks nothing. By default: no line, and
    // nothing typed into its header (`cabecera_tecleada`).
    virtual bool vacio() const { return !hay_lineas() && !cabecera_tecleada(); }
    // A shown document is saved even without changes (one that is completed, like a deferred
    // ticket).
    virtual bool guarda_sin_cambios() const { return false; }
    // Saving a stored document asks the access password first.
    virtual bool pide_acceso_al_cambiar() const { return true; }
    // The type's own checks before a save; false stops it (the operator was told why).
    virtual bool comprueba_antes_de_guardar() { return true; }
    virtual void documento_guardado(const Documento&, bool nuevo) { (void)nuevo; }
    // The save that the leaving question's Yes makes.
    virtual bool guarda_para_salir() { return guarda_registro(); }
    // Closing the window asks about a changed document first; false: it closes at once, what was
    // typed dropped (a window whose lines are only a proposal, never a stored document).
    virtual bool pregunta_al_cerrar() const { return true; }
    // Each activation after the first document was settled (a quick creation come back).
    virtual void activada() {}
    virtual void al_salir() {}
    // A box left by a real move of the focus, before the base's own (the number, the look-ups);
    // true when the policy took it.
    virtual bool casilla_dejada(int) { return false; }
    // A key seen before the controls, after the command table; true when taken.
    virtual bool tecla_propia(QObject*, QKeyEvent*) { return false; }
    // Enter in a box: false keeps the key from moving on.
    virtual bool intro_en_casilla(int) { return true; }
    // The controls enabled and disabled with the document, beyond boxes, grid and buttons.
    virtual QList<QWidget*> controles_documento() const { return {}; }
    // Empties what only the type shows.
    virtual void limpia_propio() {}
    // A box or control changed by the operator.
    virtual void casilla_cambiada(int) {}
    // Once the window of a type chosen by name is built (connections to its controls).
    virtual void construida() {}
    // The window may open now (a serie B type only while serie B is on); false: it closes on its
    // first activation, showing nothing.
    virtual bool disponible() const { return true; }
    // The number box is locked while a stored document is shown; a window whose number box
    // chooses what it shows, whatever is on screen, keeps it open (its `casilla_dejada` loads).
    virtual bool numero_fijo() const { return true; }
    // The caption, set when the window loads; by default the type's name (`NombreDocumento`).
    virtual QString titulo_ventana() const { return NombreDocumento; }
    // Asks before the document shown is deleted; false keeps it. By default the one question.
    virtual bool confirma_eliminacion();
    // Deletes the document through the store; the document to show next (see
    // `AlmacenDocumentos::elimina`).
    virtual std::optional<std::int32_t> elimina_documento(AlmacenDocumentos& almacen, std::int32_t numero)
    {
        return almacen.elimina(numero);
    }
    // Stores the document through the store (see `AlmacenDocumentos::guarda`); `leido` is the
    // stored document as it was read, for a stored one.
    virtual ResultadoGuardado guarda_documento(AlmacenDocumentos& almacen, Documento& documento, bool nuevo,
                                               const std::optional<Documento>& leido)
    {
        return almacen.guarda(documento, nuevo, QDateTime::currentDateTime(), leido);
    }
    // A row of a list of rows opened (double click): its index and key.
    virtual void abre_fila(int indice, const QString& clave) { (void)indice; (void)clave; }
    // The print format used without asking; nullopt none.
    virtual std::optional<std::int32_t> formato_preferido() const { return std::nullopt; }
    // A window that only enters new documents (the invoicing runs) never shows a stored one: it
    // opens with none shown and goes back to none after each save.
    virtual bool solo_nuevos() const { return false; }
    // A refusal of the save that is the operator's to mend, not a fault: said in its own words
    // rather than through the common error box.
    virtual bool rechazo_de_guardado(const ErrorTPV& e) const;

    // The document shown is closed: its lines take no command. The base passes it on to the
    // grid and the loader when a document is shown or started and before each line command.
    virtual bool cerrado() const { return false; }
    // The type's line loader, told the closed state with the grid; nullptr none.
    virtual CargadorLineas* cargador_lineas() const { return nullptr; }
    // Removes the grid's current line (a type whose lines carry more lets it go with them).
    virtual void quita_linea();

    // An article code put into line `fila` as if typed there; false when nothing was loaded.
    virtual bool carga_linea(int fila, const QString& codigo) = 0;
    // Lines were loaded together (a multiple choice of the article search).
    virtual void lineas_cargadas() {}

    // ---- header boxes by field
    // The value of box `indice` as its field holds it (see `CasillaDocumento::formato`).
    QVariant valor_casilla(int indice) const;
    // Shows `valor` in box `indice` as its kind shows it, and the name of the code in the label
    // of its look-up.
    void pon_casilla(int indice, const QVariant& valor);

    // ---- the total and the other currency
    // The total and its amount in the other currency.
    void pon_total(const QString& total, const QString& otra_moneda);
    // The other currency's pictures for a document in currency `moneda` (1 pesetas).
    void muestra_pictures(int moneda);

    // ---- for the policy
    // The article search of the line grid's code column: one article chosen goes into the
    // editor; several, one line each, loaded as if typed.
    void busca_articulos();
    AlmacenDocumentos almacen() const;
    // A row of the grid holds a line.
    bool hay_lineas() const;
    // The operator changed something of the new document being entered beyond its number (a
    // box, a list, a check box, a cell being typed): leaving it asks first, lines or none.
    bool cabecera_tecleada() const { return tecleado_; }
    const TipoDocumento& tipo() const { return *tipo_; }
    void marca_modificado();
    void campo_cambiado(int indice);
    void habilita_edicion(bool si);
    void pon_pista(const QString& pista);
    void pista_de_foco(QWidget* foco);
    QString texto_pista(int indice) const;
    // The "no document shown" refusal of a print while a new one is entered; true when refused.
    bool rechaza_impresion();
    // The refusal of a command on the stored document shown (a conversion, a re-pricing) while a
    // new one is being entered; true when refused.
    bool rechaza_sin_guardar();
    // What the print's refusal says; by default in the type's words.
    virtual QString texto_sin_documento() const;
    // What a conversion's refusal (rules/operaciones/conversion.h `es_rechazo_conversion`) says; by default
    // the conversion's own words.
    virtual QString texto_rechazo_conversion(const ErrorTPV& e) const;
    // Why the stored document shown may not be saved as it is on screen (the store's guard,
    // asked before the access password); empty when it may.
    virtual QString motivo_no_modificable(const AlmacenDocumentos& almacen) const
    {
        return almacen.motivo_no_modificable(mostrado_);
    }
    // Says that document `numero` of `tipo_destino` was made, once it is committed: `pregunta`
    // offers to open it in its window (Yes opens it), `aviso` only says where it is when no
    // window shows that type.
    void ofrece_documento(const QString& tipo_destino, std::int32_t numero, const QString& pregunta, const QString& aviso);
    // The look-up of a box (F4, "...").
    void abre_busqueda_casilla(int indice);
    void carga_formatos();

    QMdiSubWindow* marco() const { return marco_; }
    // A caption before a box or label, right-aligned; a label the program fills, framed and grey
    // as a box that takes no typing.
    static QLabel* rotulo(const QString& texto, QWidget* padre);
    // Box `indice` shows its value and takes nothing: read-only, out of the focus chain, grey.
    // For as long as the window lives; the boxes whose value a save would not keep (a stored
    // document's date) are made so by the base with each document shown or started.
    void caja_solo_lectura(int indice);
    static QLabel* valor(QWidget* padre, const QString& nombre, Qt::Alignment a);

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

    const DescripcionDocumento* d_;
    const TipoDocumento* tipo_;
    EstadoRegistro estado_;
    bool llenando_ = false;  // the program fills the controls: no change is the operator's
    bool cerrada_ = false;
    std::int32_t mostrado_ = 0;
    std::int32_t marcador_ = 0;  // the document shown before a new one was started
    std::int32_t propuesto_ = 0;  // the number a new document was proposed
    std::optional<Documento> leido_;  // the stored document as it was read, for its save

    QHash<int, QLineEdit*> campos_;
    QHash<int, QLabel*> rotulos_;
    QHash<int, QComboBox*> listas_;
    QHash<int, QCheckBox*> verificaciones_;
    QHash<int, QTreeView*> vistasFilas_;
    QHash<int, QStandardItemModel*> modelosFilas_;
    QTabWidget* pestanas_ = nullptr;
    QHash<int, QLabel*> nombres_;
    QHash<int, QLabel*> importes_;
    QHash<int, QLabel*> euros_;
    QHash<int, QLabel*> picEuro_;
    QHash<int, QLabel*> picPts_;
    QHash<int, QTimer*> timers_;
    RejillaLineas* rejilla_ = nullptr;
    QToolBar* barra_ = nullptr;
    QMenu* menuImprimir_ = nullptr;
    QStatusBar* panel_ = nullptr;
    ComandosVentana comandos_;

private:
    // Every button, box and the grid enabled or disabled.
    void habilita_controles(bool si);
    QWidget* construye_zona(ZonaDocumento zona, QGridLayout*& grid);
    void construye_barra();
    void construye_pistas();
    void construye_otra_moneda();
    void carga();
    void al_activar();
    void aplica_cerrado();
    // Each box with a field takes typing only when the save of the document on screen keeps
    // what is typed there (`guarda_lo_tecleado`); the window's own read-only boxes stay so.
    void aplica_casillas_guardadas();
    void pon_solo_lectura(QLineEdit* caja, bool si);
    // The party the party box names exists (the store's `motivo_tercero`, asked of 0 too: the
    // box is required, and an empty one is the required check's); false when it does not, the
    // operator told and the box focused.
    bool comprueba_tercero(const AlmacenDocumentos& almacen);
    // Every box with a field but the number's, from the stored header and back into the one
    // to store.
    void muestra_cabecera(const CabeceraDocumento& cabecera);
    void lee_cabecera(CabeceraDocumento& cabecera) const;
    void campo_enfocado(int indice);
    void campo_dejado(int indice);
    // The header box the operator typed into and has not left since is left now, as a move of
    // the focus would leave it, so that a save takes what it holds (the party's data, a date
    // completed); false when that took the operator to another window (a quick creation) and
    // the save stops there.
    bool deja_pendiente();
    void deja_numero();
    bool tecla_ventana(QObject* objeto, QKeyEvent* e);
    bool tecla_caracter(QObject* objeto, QKeyEvent* e);
    void pista_activa(int indice);
    const CasillaDocumento* casilla(int indice) const;
    QString singular() const;
    void mueve(const std::function<std::optional<std::int32_t>(const AlmacenDocumentos&, std::int32_t)>& destino);

    void pestana_cambiada(int pestana);
    // Copies or converts the stored document shown into type `tipo_destino` under number
    // `numero` (0: the next free one), then says so; false when it was refused (and told).
    bool convierte_a(const QString& tipo_destino, std::int32_t numero);
    // The marks the stored document shown has now, taken up by the screen and the copy as read.
    void toma_marcas();

    DescripcionesDocumento descripciones_ = nullptr;
    bool construido_ = false;
    std::unique_ptr<VigiaActivacion> vigia_;
    QPointer<QMdiSubWindow> marco_;
    mutable QStringList entradas_;  // the print list as last read
    QString codigoBusqueda_;
    int creandoAlta_ = 0;
    bool cargado_ = false;
    bool cargaHecha_ = false;
    bool activadaAntes_ = false;
    bool buscandoArticulo_ = false;  // the number box is left for the article search
    bool tecleado_ = false;          // `cabecera_tecleada`
    int pendiente_ = -1;             // the box typed into that was not left since (`deja_pendiente`)
    QSet<int> soloLectura_;          // the boxes `caja_solo_lectura` made so
    int ocupada_ = 0;                // commands that write, running (`ocupada`)
};

}  // namespace tpv

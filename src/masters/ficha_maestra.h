#pragma once
// The master-record window template `FicheroMaestro`: one child window per master file, made
// from that file's description (descripcion_ficha.h). It keeps the record set `Fichero` (a
// keyset cursor over the table in code or name order), the bookmark of the row shown, the
// flags Modificado / Añadiendo / Cargado / HayRegistros and the word table `Palabras`, and
// gives every master window the same record protocol (save, cancel, add, delete, browse,
// refresh, search, order, duplicate, exit), toolbar `toolFichero`, key map, page set
// `tabFichero`, field checks and the quick-creation hand-shake with other windows.
//
// Keys reach the window before its controls (an event filter on each of them). The checks run
// when a field is left by a real move of the focus (Tab, Shift+Tab, Enter/Esc, a click inside
// the window), never when the window is deactivated or a popup opens. A save that refuses
// (a required field, a taken code, a refused password) stops the command that asked for it,
// and what was typed stays on screen.
//
// Public members, written by name before the window is shown (Qt properties): `AltaRapida`
// (quick creation of a record with that code), `CodigoBusqueda` (the record to show at the
// first activation) and `CreandoAlta` (the entry field that started a quick creation here).

#include "masters/descripcion_ficha.h"
#include "masters/piezas_ficha.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>
#include <memory>

class QAbstractButton;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMdiSubWindow;
class QTabWidget;
class QTimer;
class QToolBar;

namespace tpv {

class Cursor;

class FicheroMaestro : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString AltaRapida READ AltaRapida WRITE setAltaRapida)
    Q_PROPERTY(int CreandoAlta READ CreandoAlta WRITE setCreandoAlta)
    Q_PROPERTY(QString CodigoBusqueda READ CodigoBusqueda WRITE setCodigoBusqueda)

public:
    explicit FicheroMaestro(DescripcionFicha descripcion, QWidget* padre = nullptr);
    ~FicheroMaestro() override;

    // ---- public members
    QString AltaRapida() const { return altaRapida_; }
    void setAltaRapida(const QString& codigo) { altaRapida_ = codigo; }
    int CreandoAlta() const { return creandoAlta_; }
    void setCreandoAlta(int indice) { creandoAlta_ = indice; }
    QString CodigoBusqueda() const { return codigoBusqueda_; }
    void setCodigoBusqueda(const QString& codigo) { codigoBusqueda_ = codigo; }

    // ---- record protocol
    void inicio_formulario();
    void limpia_pestana_general();
    void limpia_todo();
    void habilita_todo();
    void inhabilita_todo();
    // True when the operator cancelled, or the save asked for refused: the caller stops.
    bool pregunta_guardar();
    void muestra_registro();
    // True when the row was stored.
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

    // ---- state
    bool Modificado() const { return modificado_; }
    bool Anadiendo() const { return anadiendo_; }
    bool Cargado() const { return cargado_; }
    bool HayRegistros() const { return hayRegistros_; }
    bool EnfocarPestana() const { return enfocarPestana_; }
    QString Palabras(int n) const { return d_.palabra(n); }
    QString MensajeModificado() const { return d_.mensaje_modificado; }
    QString MensajeGuardar() const { return mensajeGuardar_; }
    const QList<std::int32_t>& CodigosProtegidos() const { return d_.protegidos; }
    Cursor* Fichero() const { return fichero_.get(); }
    qint64 MarcaRegistro() const { return marca_; }
    const DescripcionFicha& descripcion() const { return d_; }
    // True when the current index is the name order (the button "orden nombre" pressed).
    bool orden_nombre() const;

    // ---- controls
    QWidget* bdCampo(int indice) const { return campos_.value(indice); }
    QLabel* etiCampo(int indice) const { return etiquetas_.value(indice); }
    QLabel* etiNombre(int indice) const { return nombres_.value(indice); }
    QAbstractButton* btnBuscar(int indice) const { return buscar_.value(indice); }
    QAbstractButton* btnAbrir(int indice) const { return abrir_.value(indice); }
    QAbstractButton* btnEditar(int indice) const { return editar_.value(indice); }
    QComboBox* lista(const QString& nombre) const { return listas_.value(nombre); }
    QLabel* etiEuro(int indice) const { return euros_.value(indice); }
    QLabel* picEuro(int indice) const { return picEuro_.value(indice); }
    QLabel* picPts(int indice) const { return picPts_.value(indice); }
    QLabel* imagen() const { return imagen_; }
    QToolBar* toolFichero() const { return toolFichero_; }
    QAction* boton(const QString& clave) const { return botones_.value(clave); }
    QTabWidget* tabFichero() const { return tabFichero_; }
    QComboBox* comTipDocumentos() const { return comTipDocumentos_; }

    QString texto(int indice) const;
    void pon_texto(int indice, const QString& texto);
    // The hint of a toolbar button in the main window's message panel; "" for none.
    QString pista_boton(const QString& clave) const;
    // The hint of the toolbar position under the pointer (1 to 25, separators included).
    QString pista_posicion(int numero) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

    // ---- what a window of the template may add
    // The values of the row as the window shows them (what escribe_registro stores).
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
    void construye();
    QWidget* construye_control(const ControlFicha& c, QWidget* padre);
    void construye_barra();
    void carga();
    void al_activar();
    void cierra_ventana();

    qint64 escribe_registro(bool nuevo, qint64 fila);
    QVariant valor_de(const ControlFicha& c) const;
    void muestra_valor(const ControlFicha& c, const QVariant& valor);
    void marca_modificado();
    void pon_presets();
    void restablece();
    void reposiciona();
    void lista_pulsada(const QString& nombre);
    void conversion_riesgo(int indice);
    void carga_imagen(const QString& ruta, bool informar);

    // Keys and focus.
    bool tecla_ventana(QObject* objeto, QKeyEvent* e);
    bool caracter_ventana(QWidget* foco, QKeyEvent* e);
    bool caracter_campo(int indice, QKeyEvent* e);
    void entra_campo(int indice);
    bool sale_campo(int indice);  // false: the focus stays in the field
    void busqueda_campo(int indice);
    void elige_imagen(int indice);
    void abre_imagen(int indice);
    void doble_clic(int indice);
    void cambia_pagina(int pagina);
    // Moves the focus from a control of the record to the next (previous) enabled one; false
    // when the control is not one of the record's.
    bool mueve_foco(QWidget* foco, bool siguiente);
    QList<QWidget*> orden_teclado() const;
    int pagina_de(QWidget* control) const;

    bool codigo_existe(const QString& codigo) const;
    QVariant clave_codigo(const QString& texto) const;

    DescripcionFicha d_;
    QString mensajeGuardar_;
    QString altaRapida_;
    QString codigoBusqueda_;
    int creandoAlta_ = 0;

    std::unique_ptr<Cursor> fichero_;
    qint64 marca_ = 0;
    bool modificado_ = false;
    bool anadiendo_ = false;
    bool cargado_ = false;
    bool hayRegistros_ = false;
    bool enfocarPestana_ = true;

    bool cargaHecha_ = false;
    bool primeraActivacion_ = true;
    bool cerrada_ = false;
    bool entradaTocada_ = false;  // the operator typed in a field of the record being added
    bool rellenando_ = false;     // the program is filling the fields (no change is marked)
    bool salidaHecha_ = false;    // the field was left already by the focus move in course
    int campoTemporizador_ = -1;
    QPointer<QMdiSubWindow> subventana_;
    VigiaActivacion vigia_;
    QHash<QString, QString> valorOriginal_;  // a list's stored value that matches no entry

    QToolBar* toolFichero_ = nullptr;
    QActionGroup* grupoOrden_ = nullptr;
    QHash<QString, QAction*> botones_;
    QStringList posiciones_;  // toolbar keys by position from 1 ("" for separators)
    QTabWidget* tabFichero_ = nullptr;
    QHash<int, QWidget*> campos_;
    QHash<int, QLabel*> etiquetas_;
    QHash<int, QLabel*> nombres_;
    QHash<int, QAbstractButton*> buscar_;
    QHash<int, QAbstractButton*> abrir_;
    QHash<int, QAbstractButton*> editar_;
    QHash<int, QLabel*> euros_;
    QHash<int, QLabel*> picEuro_;
    QHash<int, QLabel*> picPts_;
    QHash<QString, QComboBox*> listas_;
    QHash<QString, QLabel*> etiquetasListas_;
    QList<QAbstractButton*> flechas_;
    QComboBox* comTipDocumentos_ = nullptr;
    QLabel* imagen_ = nullptr;
    QTimer* timerBuscar_ = nullptr;
};

}  // namespace tpv

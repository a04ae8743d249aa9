#pragma once
// The company window frmEmpresas ("Datos de Empresa"): the open company's own record, the one
// row of "Datos Empresa", and the creation of new companies ("Crear Nueva Empresa").
//
// It is the one-record variant of the master-record template: the same states (Cargado,
// HayRegistros, Modificado, Añadiendo), word table, questions and toolbar keys, but no adding,
// deleting, browsing, searching or ordering. The template's window works on a keyset cursor
// over a many-row table and knows no check boxes; this record is read and written whole through
// company/registro_empresa.h, so the window is a small one of its own.
//
// `AltaRapida` not empty: new-company mode, the value is the proposed number. With a company
// open the new company starts from the open company's record; with none open (the first
// company of a fresh installation) it starts from an empty record. The save creates the file
// (company/nueva_empresa.h) and closes the window; the new company is never opened.
//
// The stored password never reaches the screen: the box "Contraseña:" says whether there is
// one, and the masked field only takes a new one.

#include "companyfile/registro_empresa.h"
#include "masters/piezas_ficha.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace tpv {

inline const QString TituloEmpresas = QStringLiteral("Datos de Empresa");

class frmEmpresas : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString AltaRapida READ AltaRapida WRITE setAltaRapida)
    Q_PROPERTY(int CreandoAlta READ CreandoAlta WRITE setCreandoAlta)
    Q_PROPERTY(QString CodigoBusqueda READ CodigoBusqueda WRITE setCodigoBusqueda)

public:
    explicit frmEmpresas(QWidget* padre = nullptr);
    ~frmEmpresas() override;

    // ---- public members
    QString AltaRapida() const { return altaRapida_; }
    void setAltaRapida(const QString& codigo) { altaRapida_ = codigo; }
    int CreandoAlta() const { return creandoAlta_; }
    void setCreandoAlta(int indice) { creandoAlta_ = indice; }
    QString CodigoBusqueda() const { return codigoBusqueda_; }
    void setCodigoBusqueda(const QString& codigo) { codigoBusqueda_ = codigo; }

    // ---- record protocol
    void limpia_pestana_general();
    void limpia_todo();
    void habilita_todo();
    void inhabilita_todo();
    // True when the operator cancelled, or the save asked for refused: the caller stops.
    bool pregunta_guardar();
    void muestra_registro();
    // True when the record was stored or the company created.
    bool guarda_registro();
    void cancela_registro();
    void actualiza_fichero();
    void salir();
    void ejecuta_boton(const QString& clave);

    // ---- state
    bool Cargado() const { return cargado_; }
    bool HayRegistros() const { return registro_.has_value(); }
    bool Modificado() const { return modificado_; }
    bool Anadiendo() const { return anadiendo_; }
    QString Palabras(int n) const;
    QString MensajeModificado() const;
    QString MensajeGuardar() const;

    // ---- controls
    QWidget* bdCampo(int indice) const { return campos_.value(indice); }
    QLabel* etiCampo(int indice) const { return etiquetas_.value(indice); }
    QLabel* etiNombre(int indice) const { return nombres_.value(indice); }
    QToolButton* btnBuscar(int indice) const { return buscar_.value(indice); }
    QString texto(int indice) const;
    void pon_texto(int indice, const QString& texto);
    QCheckBox* chkDual() const { return chkDual_; }
    QCheckBox* chkRiesgo() const { return chkRiesgo_; }
    QCheckBox* chkBeneficio() const { return chkBeneficio_; }
    QCheckBox* chkTalla() const { return chkTalla_; }
    QCheckBox* chkRapidos() const { return chkRapidos_; }
    QCheckBox* chkContrasena() const { return chkContrasena_; }
    QComboBox* comEstado() const { return comEstado_; }
    QComboBox* comMonedaPrincipal() const { return comMoneda_; }
    QToolBar* toolFichero() const { return toolFichero_; }
    QAction* boton(const QString& clave) const { return botones_.value(clave); }
    QTabWidget* tabFichero() const { return tabFichero_; }
    QLabel* ImagenEmpresa() const { return imagenEmpresa_; }
    QToolButton* btnAbrir() const { return btnAbrir_; }
    QToolButton* btnEditar() const { return btnEditar_; }
    QTimer* timerBuscar(int indice) const { return timers_.value(indice); }
    // The up and down buttons of the frame "Decimales", two a field in the fields' order.
    const QList<QAbstractButton*>& updownCampo() const { return flechas_; }
    // The hint of a toolbar button in the message panel; the empty text for a separator.
    QString pista_boton(const QString& clave) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void construye();
    void inicio_formulario();
    void carga();
    void al_activar();
    void cierra_ventana();
    void marca_modificado();
    void pon_modo_mostrar();
    // The window of a table without a row: emptied, disabled, only help and exit available.
    void muestra_vacia();
    void pulsa_contrasena();
    void pulsa_moneda();
    // A page brought forward moves the focus into it.
    void pulsa_pestana(int pagina);
    void muestra_nombre_codigo(int indice);
    // What leaving a field does: the look-up of a customer or till code, the province of the
    // postal code, the check letter of the NIF.
    void sale_campo(int indice);
    // The search window for the look-up field of that index.
    void busqueda_campo(int indice);
    // A double click on "E-Mail:" or "Web:".
    void doble_clic(int indice);
    DatosEmpresa datos_ventana() const;
    bool crea_nueva_empresa();
    bool guarda_existente();
    bool tecla(QWidget* foco, QKeyEvent* e);
    // The hint timer a field runs while it has the focus; none for fields without a look-up.
    QTimer* timer_de(int indice) const;

    QString altaRapida_;
    QString codigoBusqueda_;
    int creandoAlta_ = 0;

    std::optional<DatosEmpresa> registro_;  // the record as shown; none when the table is empty
    bool cargado_ = false;
    bool cargaHecha_ = false;
    bool modificado_ = false;
    bool anadiendo_ = false;
    bool rellenando_ = false;
    bool cerrada_ = false;
    bool sinEmpresa_ = false;  // no company open: a new company starts from an empty record
    QString monedaUno_, monedaDos_;

    QPointer<QMdiSubWindow> subventana_;
    VigiaActivacion vigia_;
    QToolBar* toolFichero_ = nullptr;
    QHash<QString, QAction*> botones_;
    QTabWidget* tabFichero_ = nullptr;
    QHash<int, QWidget*> campos_;
    QHash<int, QLabel*> etiquetas_;
    QHash<int, QLabel*> nombres_;
    QHash<int, QToolButton*> buscar_;
    QCheckBox* chkDual_ = nullptr;
    QCheckBox* chkRiesgo_ = nullptr;
    QCheckBox* chkBeneficio_ = nullptr;
    QCheckBox* chkTalla_ = nullptr;
    QCheckBox* chkRapidos_ = nullptr;
    QCheckBox* chkContrasena_ = nullptr;
    QComboBox* comEstado_ = nullptr;
    QComboBox* comMoneda_ = nullptr;
    QLabel* imagenEmpresa_ = nullptr;
    QToolButton* btnAbrir_ = nullptr;
    QToolButton* btnEditar_ = nullptr;
    QList<QAbstractButton*> flechas_;
    QHash<int, QTimer*> timers_;
};

}  // namespace tpv

#pragma once
// The company window frmEmpresas ("Datos de Empresa"): the open company's own record, the one
// row of "Datos Empresa", and the creation of new companies ("Crear Nueva Empresa").
//
// A description on the master-record base over a single row, read and written whole through
// companyfile/registro_empresa.h: the same states, questions, keys and hints as every master
// window, with a toolbar of its own (save, cancel, refresh, help, exit: no adding, deleting,
// browsing, searching or ordering).
//
// `AltaRapida` not empty: new-company mode, the value is the proposed number. With a company
// open the new company starts from the open company's record; with none open (the first
// company of a fresh installation) it starts from an empty record. The save creates the file
// (companyfile/nueva_empresa.h) and closes the window; the new company is never opened.
//
// The stored password never reaches the screen: the box "Contraseña:" says whether there is
// one, and the masked field only takes a new one.

#include "masters/ficha_maestra.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace tpv {

inline const QString TituloEmpresas = QStringLiteral("Datos de Empresa");

class frmEmpresas : public FicheroMaestro {
    Q_OBJECT
public:
    explicit frmEmpresas(QWidget* padre = nullptr);

    QCheckBox* chkDual() const { return casilla(QStringLiteral("chkDual")); }
    QCheckBox* chkRiesgo() const { return casilla(QStringLiteral("chkRiesgo")); }
    QCheckBox* chkBeneficio() const { return casilla(QStringLiteral("chkBeneficio")); }
    QCheckBox* chkTalla() const { return casilla(QStringLiteral("chkTalla")); }
    QCheckBox* chkRapidos() const { return casilla(QStringLiteral("chkRapidos")); }
    QCheckBox* chkContrasena() const { return casilla(QStringLiteral("chkContraseña")); }
    QComboBox* comEstado() const { return lista(QStringLiteral("comEstado")); }
    QComboBox* comMonedaPrincipal() const { return lista(QStringLiteral("comMonedaPrincipal")); }
    QLabel* ImagenEmpresa() const { return imagen(); }
    // The picture file's buttons, beside "Archivo Imagen:".
    using FicheroMaestro::btnAbrir;
    using FicheroMaestro::btnEditar;
    QAbstractButton* btnAbrir() const { return btnAbrir(24); }
    QAbstractButton* btnEditar() const { return btnEditar(24); }
    // The up and down buttons of the frame "Decimales", two a field in the fields' order.
    const QList<QAbstractButton*>& updownCampo() const { return flechas(); }
};

}  // namespace tpv

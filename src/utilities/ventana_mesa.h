#pragma once
// What the agenda and the telephone book share: a child window on "AGENDA.MDB" through a
// connection of its own, loaded when first shown (a window whose load failed reports it and
// closes itself, touching nothing), with a toolbar whose buttons write their hint in the message
// panel, Ctrl+S to close, and a save when it closes.
//
// The save writes what the window shows only when the file still holds what it read (see
// companyfile/agenda.h). When another window saved first, the operator is told and chooses to
// see the stored data (what was typed is dropped) or to keep the input on screen; either way the
// step that asked for the save (a change of day or tab, the closing) does not happen. At the
// program's end a window with unsaved input saves it as it closes (the main window asks it
// through `pregunta_guardar`), and a refused save keeps the program running.

#include "companyfile/agenda.h"
#include "shell/ventana_ficha.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QToolBar;

namespace tpv {

// Once the window is up in its frame: a fixed size, no maximise box and, unless
// `con_minimizar`, no minimise box either.
void marco_fijo(QWidget* ventana, bool con_minimizar);

// How a save ended.
enum class FinGuardado {
    Guardado,
    Fallo,       // the file failed (reported)
    Modificado,  // another window saved first: nothing written
};

class VentanaMesa : public QWidget, public VentanaFicha {
    Q_OBJECT
public:
    // `con_minimizar`: the frame keeps its minimise box.
    explicit VentanaMesa(bool con_minimizar, QWidget* padre = nullptr);
    ~VentanaMesa() override;

    // Opens the file and shows its data; false (reported) when it failed.
    bool carga();
    bool Cargado() const { return cargado_; }
    // Closes the window (its closing saves).
    void salir();
    void ayuda();

    QToolBar* toolFichero() const { return toolFichero_; }
    FicheroMesa* fichero() const { return fichero_.get(); }

    // VentanaFicha: only the exit hand-shake means anything here.
    QString AltaRapida() const override { return {}; }
    void setAltaRapida(const QString&) override {}
    QString CodigoBusqueda() const override { return {}; }
    void setCodigoBusqueda(const QString&) override {}
    int CreandoAlta() const override { return -1; }
    void setCreandoAlta(int) override {}
    bool hay_cambios() const override;
    bool pregunta_guardar() override;

protected:
    // The toolbar's buttons by key ("" a separator) and the hint of each position (from 1).
    void construye_barra(const QStringList& claves, std::function<QString(int)> pistas);
    // The data shown once the file is open (throws on failure).
    virtual void muestra_datos() = 0;
    // True when what the window shows differs from what it read.
    virtual bool cambiado() const = 0;
    // Writes what the window shows.
    virtual FinGuardado guarda() = 0;
    // The window's own keys, before its controls; true when consumed.
    virtual bool tecla(QKeyEvent* e);
    // What runs a toolbar button.
    virtual void boton(const QString& clave);
    // The window's background, over which the pointer clears the message panel.
    virtual bool es_fondo(const QWidget* w) const { return w == this; }

    // Runs one save of `escribe`; on `Modificado` tells the operator `aviso` and, when asked,
    // `relee` shows the stored data.
    FinGuardado guarda_con(const std::function<GuardadoMesa()>& escribe, const QString& aviso,
                    const std::function<void()>& relee);
    // Every child widget made so far sees its keys and mouse moves go through the window first.
    void filtra_hijos();

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<FicheroMesa> fichero_;
    QToolBar* toolFichero_ = nullptr;
    std::function<QString(int)> pistas_;
    bool cargado_ = false;
    bool intentada_ = false;
    bool con_minimizar_ = false;
};

}  // namespace tpv

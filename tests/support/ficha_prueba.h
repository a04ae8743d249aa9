#pragma once
// Fixture of the record-window tests: an open company (`EmpresaAbierta`), the master windows
// registered, the main window frmTPV as `ventana_raiz()`, the scripted dialog service, the
// customer window, and helpers to type, press keys and move the focus the way the operator does.

#include "masters/ficha_maestra.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"
#include "support/dialogos_guion.h"
#include "support/empresa_prueba.h"
#include "support/globales.h"

#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>

class QLineEdit;
class QToolBar;

namespace tpv {
class VistaListado;
}

namespace tpv::prueba {

class FichaPrueba : public EmpresaAbierta {
protected:
    void SetUp() override;
    void TearDown() override;

    // ---- windows
    // A new window of the registry as a child of the main window, with its members written
    // first, loaded and activated.
    FicheroMaestro* abre(const QString& ventana, const Miembros& miembros = {});
    // The customer window ("frmClientes"), opened the same way.
    FicheroMaestro* clientes(const Miembros& miembros = {}) { return abre(QStringLiteral("frmClientes"), miembros); }
    // Runs the pending events (activations, posted keys) until nothing is left.
    static void procesa();
    // Makes another child window active and then this one again.
    void reactiva(QWidget* v);
    // The page of the window's tab of class `P` (an analysis tab) shown and the tab's list
    // focused; nullptr, with a failure, when the window is missing or has no such tab.
    template <class P>
    static P* muestra_pestana(FicheroMaestro* v)
    {
        EXPECT_NE(v, nullptr);
        P* p = v ? v->findChild<P*>() : nullptr;
        EXPECT_NE(p, nullptr) << (v ? v->objectName().toStdString() : std::string());
        if (!p)
            return nullptr;
        v->tabFichero()->setCurrentWidget(p->parentWidget());
        procesa();
        p->lista()->setFocus();
        return p;
    }
    // The window `ventana` opened (into `v`) on its members, its tab of class `P` shown.
    template <class P>
    P* abre_pestana(const QString& ventana, const Miembros& miembros, FicheroMaestro*& v)
    {
        v = abre(ventana, miembros);
        procesa();
        return muestra_pestana<P>(v);
    }
    // Every row of a list in the order shown, its cells joined by `separador`.
    static QStringList filas_lista(const VistaListado* lista, QChar separador);

    // ---- keyboard
    static QLineEdit* linea(FicheroMaestro* v, int indice);
    // Gives the field the focus (as a click would) and types the text after selecting it all.
    static void escribe(FicheroMaestro* v, int indice, const QString& texto);
    // Types characters into the field that has the focus, one key at a time.
    static void teclea(const QString& texto);
    // Presses a key in the control that has the focus.
    static void pulsa(int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // Both send keys with no pause between them, as a scanner does (support/ritmo_teclas.h).
    // Leaves the focused field with Tab.
    static void tab();
    static void enfoca(QWidget* w);
    // Types the text into the control, as the operator does, and confirms it with Enter.
    static void confirma_en(QWidget* control, const QString& texto);
    // The same at a person's pace: a number of two keys or more typed as fast as a scan is a
    // code in a line's quantity or price.
    static void confirma_a_mano(QWidget* control, const QString& texto);
    // Presses the key `veces` times, and the code shown after each press.
    static QStringList recorrido(FicheroMaestro* v, int tecla, Qt::KeyboardModifiers mods, int veces);
    // The keys of the enabled toolbar buttons, in toolbar order.
    static QStringList botones_activos(FicheroMaestro* v);

    // ---- mouse
    // A click on the toolbar button of the command `clave`, as the operator's mouse gives it:
    // the press moves the focus as Qt moves it for a click there, the release runs the command.
    static void clic_en_barra(QToolBar* barra, const QString& clave);
    // The window `v` (a child window's widget, its record toolbar `barra`) left with "No" to the
    // question about its changes: by a click on "Salir", or else by its frame's close. What was
    // shown meanwhile.
    QStringList sale_sin_guardar(QWidget* v, QToolBar* barra, bool por_marco);

    // ---- company
    // Euros as the principal currency with pesetas beside them: 2 and 0 decimals, 166,386
    // pesetas the euro.
    static void euros_y_pesetas();

    // ---- dialogs
    DialogosGuion& g() { return *guion; }
    // The texts of every dialog shown (messages, input boxes, modal windows), in order.
    QStringList mostrados();
    // The next search window chooses (code, name), or is cancelled when `elige` is false.
    void busqueda(const QString& codigo, const QString& nombre, bool elige = true);

    GuionInstalado guion;
    std::unique_ptr<frmTPV> principal;

private:
    Restaura raiz_;
};

}  // namespace tpv::prueba

#pragma once
// The program's own help: short HTML pages, one per help context number, shown in a help
// window. F1 shows the page of the active window's context ("HelpContextID" property) or the
// contents; "Buscar ..." opens the same window on its search box.

#include <QDialog>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace tpv {

class frmAyuda : public QDialog {
    Q_OBJECT
public:
    explicit frmAyuda(QWidget* padre = nullptr);
    void muestra_contexto(int contexto);  // 0 or an unknown number: the contents
    void muestra_busqueda();
    QString pagina_actual() const;        // the page's title
    QTextBrowser* visor() const { return visor_; }
    QListWidget* resultados() const { return resultados_; }
    QLineEdit* busqueda() const { return busqueda_; }

private:
    void busca(const QString& texto);
    QTextBrowser* visor_;
    QLineEdit* busqueda_;
    QListWidget* resultados_;
};

// True when a page exists for the context number.
bool existe_ayuda(int contexto);
// The help window (one shared instance) on the given context.
void muestra_ayuda(int contexto);
void busca_ayuda();
// The context of the active window: the active child window, or the active dialog.
int contexto_activo();

}  // namespace tpv

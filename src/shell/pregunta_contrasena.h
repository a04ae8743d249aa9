#pragma once
// frmPreguntaContraseña: the masked question prompt. The caller creates a new instance, writes
// `pregunta`, `titulo` and `defecto`, runs `carga`, shows it modally through the dialog service
// and reads `Eleccion` and `Resultado1` once it has closed. `pide_contrasena` does all of that.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tpv {

class frmPreguntaContrasena : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString pregunta READ pregunta WRITE setPregunta)
    Q_PROPERTY(QString titulo READ titulo WRITE setTitulo)
    Q_PROPERTY(QString defecto READ defecto WRITE setDefecto)
    Q_PROPERTY(QString Resultado1 READ Resultado1)
    Q_PROPERTY(bool Eleccion READ Eleccion)

public:
    explicit frmPreguntaContrasena(QWidget* padre = nullptr);

    QString pregunta() const { return pregunta_; }
    void setPregunta(const QString& t) { pregunta_ = t; }
    QString titulo() const { return titulo_; }
    void setTitulo(const QString& t) { titulo_ = t; }
    QString defecto() const { return defecto_; }
    void setDefecto(const QString& t) { defecto_ = t; }
    // The answer: empty unless the user accepted.
    QString Resultado1() const { return resultado_; }
    // True only when the user pressed "&Aceptar".
    bool Eleccion() const { return eleccion_; }

    // Empties the question label and the answer box.
    void limpia_todo();
    // The load: question, caption and default answer from the members. Shown windows load
    // themselves when the caller has not done it.
    void carga();

    QLabel* etiPregunta() const { return etiPregunta_; }
    QLineEdit* texRespuesta() const { return texRespuesta_; }
    QPushButton* btnAceptar() const { return btnAceptar_; }
    QPushButton* btnCancelar() const { return btnCancelar_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void acepta();
    void cancela();

    QLabel* etiPregunta_;
    QLineEdit* texRespuesta_;
    QPushButton* btnAceptar_;
    QPushButton* btnCancelar_;
    QString pregunta_;
    QString titulo_;
    QString defecto_;
    QString resultado_;
    bool eleccion_ = false;
    bool cargado_ = false;
};

}  // namespace tpv

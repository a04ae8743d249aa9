#pragma once
// Fixture of the counter's dialog tests: the record-window fixture with one dialog shown as the
// active window, the way the operator finds it.

#include "support/ficha_prueba.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

namespace tpv::prueba {

template <class D>
class DialogoPrueba : public FichaPrueba {
protected:
    void TearDown() override
    {
        dialogo_.reset();
        FichaPrueba::TearDown();
    }
    D* abre_dialogo()
    {
        dialogo_ = std::make_unique<D>(principal.get());
        dialogo_->show();
        dialogo_->activateWindow();
        QApplication::setActiveWindow(dialogo_.get());
        procesa();
        return dialogo_.get();
    }
    // Types a code into the code box and leaves it with Tab.
    static void teclea_codigo(D* d, const QString& codigo)
    {
        enfoca(d->bdCampo1());
        d->bdCampo1()->selectAll();
        if (codigo.isEmpty())
            pulsa(Qt::Key_Backspace);
        teclea(codigo);
        tab();
    }

    // The next modal window is this dialog, shown and active; `antes` acts in it, then it is
    // accepted and its result is the answer.
    void acepta_modal(std::function<void(D*)> antes)
    {
        guion->en_modal([antes = std::move(antes)](QDialog& w) {
            auto* d = qobject_cast<D*>(&w);
            EXPECT_NE(d, nullptr);
            if (!d)
                return int(QDialog::Rejected);
            d->show();
            QApplication::setActiveWindow(d);
            procesa();
            antes(d);
            d->btnAceptar()->click();
            procesa();
            return d->result();
        });
    }

    std::unique_ptr<D> dialogo_;
};

}  // namespace tpv::prueba

#pragma once
// The record state of a record or document window, one for the master base and the document
// windows: a stored record browsed as it is (or none), a new record being entered, or the record
// shown being changed. Adding and changing exclude each other: a record being added is not also
// "changed", and its first keystroke changes nothing here.
//
// Leaving a record with changes (another record, a search, closing the window) asks first
// whether to save them: Yes saves, and a save that refuses stops the leaving with everything
// on screen; No drops the changes and the leaving goes on; Cancel, or closing the question,
// stops it with everything as it was. A new record that holds nothing to keep (the window says
// what that is) is left without a question.

#include <QString>
#include <functional>

namespace tpv {

enum class ModoRegistro { Consulta, Alta, Cambio };

class EstadoRegistro {
public:
    ModoRegistro modo() const { return modo_; }
    bool anadiendo() const { return modo_ == ModoRegistro::Alta; }
    bool modificado() const { return modo_ == ModoRegistro::Cambio; }
    bool hay_cambios() const { return modo_ != ModoRegistro::Consulta; }
    // The table (or the document type) holds a stored record.
    bool hay_registros() const { return hayRegistros_; }
    void pon_hay_registros(bool si) { hayRegistros_ = si; }

    // The record shown is as stored, or the changes were dropped.
    void consulta() { modo_ = ModoRegistro::Consulta; }
    // A new record is being entered.
    void alta() { modo_ = ModoRegistro::Alta; }
    // The operator changed the record shown: true when it was as stored until now (the window
    // then offers saving and cancelling); nothing while adding or already changed.
    bool cambia();

    // The leaving question above, `pregunta` in a Yes/No/Cancel box titled `titulo`; `guarda`
    // saves and is true when the record was stored (and the window is still there to go on);
    // `vacio`, when given, is true for a new record that holds nothing to keep. True when the
    // caller must stop.
    bool pregunta_salida(const QString& pregunta, const QString& titulo, const std::function<bool()>& guarda,
                         const std::function<bool()>& vacio = {});

private:
    ModoRegistro modo_ = ModoRegistro::Consulta;
    bool hayRegistros_ = false;
};

}  // namespace tpv

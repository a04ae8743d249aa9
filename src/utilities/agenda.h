#pragma once
// frmUtiAgenda, "Agenda": notes against the half-hour slots (7:00 to 24:00) of any day chosen on
// a month calendar, kept in "Agenda" of "AGENDA.MDB" (companyfile/agenda.h). Every use of the
// menu entry opens another window.
//
// The window shows today when it opens. A day is saved when the calendar moves to another day
// and when the window closes: each filled note as a row, with the hour label as it stands on its
// line (a label typed over is kept only on a line that has a note). When another window saved
// the day first, the operator is told, the calendar stays on the day and the input stays.

#include "utilities/ventana_mesa.h"

#include <QDate>

class QCalendarWidget;

namespace tpv {

class RejillaNotas;

inline const QString TituloAgenda = QStringLiteral("Agenda");

class frmUtiAgenda : public VentanaMesa {
    Q_OBJECT
public:
    explicit frmUtiAgenda(QWidget* padre = nullptr);

    QDate DiaActual() const { return dia_; }
    QCalendarWidget* mvAgenda() const { return calendario_; }
    RejillaNotas* gridAgenda() const { return rejilla_; }

    // The 35 slot labels in the hour column, every note emptied.
    void inicio_entradas();
    // The stored notes of the day over the grid.
    void muestra_dia(const QDate& dia);
    // Moves to the day (as choosing it on the calendar does): saves the day shown first; false
    // when that save did not happen and the day shown stays.
    bool elige_dia(const QDate& dia);

    // What the grid shows, as notes of the day (every line).
    DiaAgenda notas() const;

protected:
    void muestra_datos() override;
    bool cambiado() const override;
    FinGuardado guarda() override;

private:
    QCalendarWidget* calendario_ = nullptr;
    RejillaNotas* rejilla_ = nullptr;
    QDate dia_;
    DiaAgenda mostrado_;  // what the file held for the day when it was shown
};

}  // namespace tpv

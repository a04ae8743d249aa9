#pragma once
// The desk tools' reads and writes of "AGENDA.MDB", the file of the data folder that every
// company shares: the notes of a day of the agenda ("Agenda") and the entries of a tab of the
// telephone book ("Telefonos").
//
// Each window holds a `FicheroMesa` of its own (its own connection). A day or a tab is written
// whole, in one transaction, and only when what the file holds for it is still what the window
// read and showed: when another window (of this or another program) saved it meanwhile, nothing
// is written and the caller tells the operator, whose input stays on screen.
//
// Failures throw ErrorTPV.

#include "data/conexion.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tpv {

// One filled half-hour slot of a day: "Linea" 1 ("7:00") to 35 ("24:00").
struct NotaAgenda {
    int linea = 0;
    QString hora;
    QString texto;
    bool operator==(const NotaAgenda&) const = default;
};
using DiaAgenda = std::vector<NotaAgenda>;  // in "Linea" order

inline constexpr int LineasAgenda = 35;
// The label of slot `linea` (1..35): every half hour from "7:00" to "24:00".
QString hora_agenda(int linea);

// One filled line (1..50) of a tab (0..11) of the telephone book.
struct EntradaTelefono {
    int linea = 0;
    QString nombre;
    QString telefono;
    QString correo;
    bool operator==(const EntradaTelefono&) const = default;
};
using PaginaTelefonos = std::vector<EntradaTelefono>;  // in "Linea" order

inline constexpr int PestanasTelefonos = 12;
inline constexpr int LineasTelefonos = 50;

enum class GuardadoMesa {
    Guardado,    // written (or nothing to write: the file already held it)
    Modificado,  // the file changed since it was read: nothing written
};

class FicheroMesa {
public:
    // Opens "AGENDA.MDB" of the data folder; a missing file is first made from the catalogue,
    // empty, as the data-folder tool makes it.
    FicheroMesa();
    // The file at `ruta` (which must exist).
    explicit FicheroMesa(const QString& ruta);

    // The stored notes of the day.
    DiaAgenda lee_dia(const QDate& dia);
    // Writes the notes of `nuevo` whose text is not empty (blanks alone count as empty) as the
    // rows of the day, in place of its stored ones, when the file still holds `mostrado` for it.
    GuardadoMesa guarda_dia(const QDate& dia, const DiaAgenda& mostrado, const DiaAgenda& nuevo);

    // The stored entries of tab `pestana` (0..11).
    PaginaTelefonos lee_pagina(int pestana);
    // Writes the entries of `nueva` with a name, a telephone or an e-mail address as the rows of
    // the tab, in place of its stored ones, when the file still holds `mostrada` for it.
    GuardadoMesa guarda_pagina(int pestana, const PaginaTelefonos& mostrada, const PaginaTelefonos& nueva);

    QSqlDatabase db() const { return con_.db(); }

private:
    ConexionPrivada con_;
};

// The notes and entries that a save keeps (as `guarda_dia` and `guarda_pagina` write them).
DiaAgenda notas_a_guardar(const DiaAgenda& notas);
PaginaTelefonos entradas_a_guardar(const PaginaTelefonos& entradas);

}  // namespace tpv

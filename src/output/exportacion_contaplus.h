#pragma once
// The export to the accounting program: the entries of a range of one source
// (rules/contabilidad/asientos_contables.h) written as its two dBASE tables, the journal "XDIARIO.DBF" and the
// sub-accounts "XSUBCTA.DBF", and put in the link folder.
//
// All or nothing: the range is read and every entry made before anything is written; both
// tables are written whole in a temporary folder of the data folder (held by the run, removed
// by the next run if the process was killed); the invoices are marked in one transaction of
// the company file, which is committed only once both files stand in the link folder.
//
// The accounting program may import the link folder at any moment, and each run's files hold
// only that run's rows: at every instant the folder holds the earlier pair, or the new pair, or
// the new sub-accounts with no journal, never a journal beside sub-accounts that lack any of its
// accounts. Both new files are first written whole beside their places under temporary names
// (platform/sistema.h), readable by their owner only (the sub-accounts hold customers' NIF and
// addresses); then the earlier journal and the earlier sub-accounts are renamed aside (kept as
// ".XDIARIO.anterior.DBF" and ".XSUBCTA.anterior.DBF"), the new sub-accounts go in, the new
// journal after them, the marks are committed and the kept files removed. A failure puts the
// earlier files back by renames alone, which need no space on a full disk, the new journal
// going first; where even that fails, the message says what the folder holds. A run holds the
// folder while it rearranges it, and another waits for it only a while. A run killed half-way
// leaves temporaries, which the next run removes first, and kept files, which it mends: with a
// journal in place (the new one, put there last beside its sub-accounts) they go, otherwise they
// go back to their places, the journal only beside sub-accounts that hold its accounts; one that
// cannot (or that is no sound table) stays kept until the run's own pair is in place, and goes
// then. Nothing a killed run leaves stops the next, and the next removes it, even when the
// killed run held the folder while the next waited for it. Under the names of the two files and
// of the kept ones, only regular files are opened, renamed or removed: anything else there stops
// the run.
//
// The layout: when the data folder holds a table "XDIARIO.DBF" or "XSUBCTA.DBF" (the accounting
// program's own), its fields, types and widths rule, and it must carry every field written and
// be a sound table (tabla_dbase_sana); otherwise the layout below. With no link folder the
// tables are put in the data folder.

#include "output/tabla_dbase.h"
#include "rules/contabilidad/asientos_contables.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace tpv {

inline constexpr const char* FicheroDiarioContable = "XDIARIO.DBF";
inline constexpr const char* FicheroSubcuentasContable = "XSUBCTA.DBF";

// The journal's fields when no template gives them: ASIEN N(6), FECHA D, SUBCTA C(12),
// CONTRA C(12), PTADEBE N(16,2), PTAHABER N(16,2), CONCEPTO C(25), FACTURA N(8), BASEIMPO
// N(16,2), IVA N(5,2), RECEQUIV N(5,2), DOCUMENTO C(10), MONEDAUSO C(1), EURODEBE N(16,2),
// EUROHABER N(16,2), BASEEURO N(16,2): the accounting program's own types and widths.
const QList<CampoDbase>& campos_diario_contable();
// The sub-accounts' fields: COD C(12), TITULO C(30), NIF C(15), DOMICILIO C(35), POBLACION
// C(25), PROVINCIA C(20), CODPOSTAL C(5).
const QList<CampoDbase>& campos_subcuentas_contable();

// What the window hands over, as typed.
struct PeticionContable {
    QString fuente;
    QString desde;
    QString hasta;
    QString carpeta_enlace;  // "" puts the tables in the data folder
    CuentasContables cuentas;
};

// The steps of a run that put its work where others see it, in their order: both files written
// beside their places, the earlier journal kept aside, the earlier sub-accounts kept aside, the
// new sub-accounts in place, the new journal in place (the marks still to be committed), the
// marks committed (the kept files still to be removed).
enum class PasoContable { Escritos, DiarioApartado, SubcuentasApartadas, SubcuentasPuestas, DiarioPuesto, Confirmado };

// Runs the export; returns the records booked. Throws ErrorTPV with the message to show, with
// nothing changed: a range that is not a whole number, a link folder that does not exist, a
// record the entries refuse, another run that holds the folder beyond the wait a write gives a
// busy company (espera_ocupado_ms), a name of the folder's files taken by something that is not
// a file, a template that lacks a field or is no sound table, a file that cannot be written.
// `trasPaso` runs right after each step.
int exporta_contable(QSqlDatabase db, const PeticionContable& p,
                     const std::function<void(PasoContable)>& trasPaso = {});

// The closing message: "Proceso teminado con éxito." and, on the next line, the count, two
// blanks, the source and " traspasados.".
QString mensaje_fin_contable(int registros, const QString& fuente);

}  // namespace tpv

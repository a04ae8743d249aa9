#pragma once
// The import of master data from another company, as the operator runs it from "Utilidades":
// one master table (with the rows that follow it) from another company's file, chosen anywhere,
// into the open company, on the copy of companyfile/importacion.h. The source is only read: it is
// attached for reading only and checked first (companyfile/contenido.h, `impide_importar`: its
// rows have their places in the program's tables, and it keeps no trigger and no view). Rows go
// by field name; a field of the source that the target lacks is named in the result.
// A source row whose key the target lacks is added; one whose key the target has is overwritten,
// skipped, or overwritten only when the operator says so, by the overwrite choice; nothing is
// deleted but the components of a composite article that is written: it takes the source's
// composition whole. With "Solo actualizar Precios de Venta" only the sale prices ("PVP ...") of
// the articles the target has change; nothing else, no new article, no size, no component. The
// discount table follows the overwrite choice too. One transaction: a failure leaves the target
// as it was.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace tpv {

enum class Sobreescritura { Si, No, Preguntar };

// The tables offered, in the window's order.
const QStringList& tablas_importables();

// "El registro con código " + code + " ya existe." + line feed + "¿Lo desea sobreescribir?"
QString pregunta_sobreescribir(const QVariant& codigo);
// The same question for the discount table, which has no code.
QString pregunta_sobreescribir_descuentos();
inline const QString MensajeContrasenaOrigenIncorrecta = QStringLiteral("Contraseña de empresa incorrecta.");

// The source company as the window shows it, and its stored password ("" none).
struct EmpresaOrigen {
    QVariant codigo;
    QVariant nombre;
    QVariant razonSocial;
    QVariant anio;
    QString contrasena;
};

// Reads the company record of the file at `ruta` without writing anything, after the check of the
// source. Throws ErrorTPV: the file's form or name, a missing file, or the reason of the refusal.
EmpresaOrigen lee_empresa_origen(const QString& ruta);

struct PeticionImportacion {
    QString origen;   // path of the other company's file
    QString destino;  // path of the open company's file
    QString tabla;    // one of `tablas_importables`
    Sobreescritura sobreescribir = Sobreescritura::Si;
    bool soloPrecios = false;  // only with "Articulos"
    // With `Preguntar`: the source keys whose target rows the operator allowed to overwrite, and
    // whether the discount table may be.
    QVariantList confirmados;
    bool descuentosConfirmados = false;
};

struct ResultadoImportacion {
    int importados = 0;              // rows of the chosen table written (added or overwritten)
    QStringList camposSinDestino;    // "\"Campo\" de \"Tabla\"" of the source, not in the target
};

// The keys of the source rows of a keyed table that the target has too, in key order; read only.
// Throws ErrorTPV as the copy would refuse the source (its values among them), before anything
// is asked.
QVariantList claves_coincidentes(const PeticionImportacion& p);

// The copy itself, on connections of its own, in one transaction; `progreso` gets the percent of
// the chosen table's rows written (on the thread it runs on). Throws ErrorTPV, the target left as
// it was.
ResultadoImportacion ejecuta_importacion(const PeticionImportacion& p, const std::function<void(int)>& progreso = {});

// What the window hands the whole run: the caption that titles its boxes, the question of the
// source's password (the answer, or nullopt when cancelled) and where the progress goes (the
// window thread calls it).
struct DialogoImportacion {
    QString titulo;
    std::function<std::optional<QString>(const QString& pregunta)> contrasena;
    std::function<void(int)> progreso;
};

// The run of the window's "&Procesar" after its confirmation: checks and reads the source, asks
// its password when it has one (a wrong answer is told and nothing is done), asks with
// `Preguntar` about each row the target has (before the transaction, which yields to nothing),
// then copies on a worker thread with the hourglass and "Importando " + table + " ... " in the
// first panel. A failure is reported once with the common error box. Returns the result, or
// nullopt when nothing was imported.
std::optional<ResultadoImportacion> importa_datos(PeticionImportacion p, const DialogoImportacion& d);

}  // namespace tpv

/*
 * Reads and writes the record of a master window from two kinds of source. The table source
 * browses with one cursor, made on opening and dropped on closing, and uses short-lived cursors
 * for rereads and code lookups so that the window keeps its place. Its writes go through a writer
 * made for each call. The single-row source keeps a copy of its row, filled on opening and read
 * again after a successful write. Asking either for field values when it has no cursor or no row
 * throws the same "no current record" error.
 */
#include "masters/origen_ficha.h"

#include "data/conexion.h"
#include "data/escritor.h"
#include "platform/errores.h"
#include "shell/codigos.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/maestros/codigos_nuevos.h"

#include <cmath>

#include <algorithm>

namespace tpv {

namespace {

[[noreturn]] void sin_registro()
{
    throw ErrorTPV(nerror::SinRegistroActual, QStringLiteral("No hay registro activo"));
}

}  // namespace

// ============================================================================ a table

OrigenTabla::OrigenTabla(const QString& tabla, int cifras) : tabla_(tabla_catalogo(tabla)), cifras_(cifras) {}

// Moves, seeks and reads go through here, so a call before `abre` or after `cierra` ends in an
// ErrorTPV instead of a null dereference. `indice` and `hay_registro` test the pointer themselves
// and answer 0 and false while the source is closed.
Cursor& OrigenTabla::cursor() const
{
    if (!cursor_)
        sin_registro();
    return *cursor_;
}

void OrigenTabla::abre(int orden, bool alta)
{
    (void)alta;
    // The old cursor goes first: if opening the new one throws, the source is left closed and not
    // on the previous order.
    cursor_.reset();
    cursor_ = std::make_unique<Cursor>(asegura_base_datos(), tabla_, orden);
}

bool OrigenTabla::vacio() const
{
    return cursor().vacio();
}

bool OrigenTabla::primero()
{
    return cursor().primero();
}

bool OrigenTabla::ultimo()
{
    return cursor().ultimo();
}

bool OrigenTabla::siguiente()
{
    return cursor().siguiente();
}

bool OrigenTabla::anterior()
{
    return cursor().anterior();
}

bool OrigenTabla::busca(const QVariant& clave, Busqueda modo)
{
    return cursor().busca(clave, modo);
}

int OrigenTabla::indice() const
{
    return cursor_ ? cursor_->indice() : 0;
}

void OrigenTabla::cambia_indice(int indice)
{
    cursor().cambia_indice(indice);
}

bool OrigenTabla::hay_registro() const
{
    return cursor_ && cursor_->hay_registro();
}

qint64 OrigenTabla::marcador() const
{
    return cursor().marcador();
}

bool OrigenTabla::ve_a(qint64 marcador)
{
    return cursor().ve_a(marcador);
}

QVariant OrigenTabla::valor(const QString& campo) const
{
    return cursor().valor(campo);
}

QVariantMap OrigenTabla::registro() const
{
    return cursor().registro();
}

std::optional<QVariantMap> OrigenTabla::relee(qint64 marcador)
{
    // A cursor of its own: the window's cursor keeps its row, from which it moves on when that
    // row has gone.
    Cursor fila(base_datos(), tabla_, 0);
    if (!fila.ve_a(marcador))
        return std::nullopt;
    return fila.registro();
}

std::optional<qint64> OrigenTabla::marca_de(const QVariant& codigo) const
{
    // Order 0 is the code index, whatever order the window is browsing in.
    Cursor porCodigo(base_datos(), tabla_, 0);
    if (!porCodigo.busca(codigo, Busqueda::Igual))
        return std::nullopt;
    return porCodigo.marcador();
}

bool OrigenTabla::existe(const QString& codigo) const
{
    return existe_codigo(tabla_.nombre, codigo);
}

QString OrigenTabla::propuesta() const
{
    const QString siguiente = siguiente_codigo(tabla_.nombre);
    // With 3 digits, a next code of "999" is returned as it is. "1000" has 4 characters, so the
    // free code is sought with 10^3 = 1000 as the limit.
    if (cifras_ <= 0 || cifras_ > 9 || siguiente.size() <= cifras_ || tabla_.campos.isEmpty())
        return siguiente;
    // The highest code is the last that fits: the lowest free one, when there is any.
    const qint64 limite = static_cast<qint64>(std::pow(10, cifras_));
    const std::optional<qint64> libre =
        menor_codigo_libre(base_datos(), tabla_.nombre, tabla_.campos.first().nombre, limite);
    return libre ? QString::number(*libre) : QString();
}

qint64 OrigenTabla::inserta(const QVariantMap& valores)
{
    // The code is looked for on the connection that inserts, in the caller's transaction: no
    // other instance can take it between the look and the insert.
    if (const Indice* clave = tabla_.clave()) {
        QVariantList codigo;
        for (QString campo : clave->campos) {
            // A leading "-" in an index field is not part of the field's name and would make the
            // lookup in `valores` fail.
            if (campo.startsWith(QLatin1Char('-')))
                campo.remove(0, 1);
            codigo << valores.value(campo);
        }
        // The check needs the whole key: if a key field is missing from `valores`, its QVariant is
        // invalid and the row goes to the writer unchecked.
        if (!codigo.isEmpty() && std::all_of(codigo.cbegin(), codigo.cend(), [](const QVariant& v) { return v.isValid(); })) {
            Cursor existente(base_datos(), tabla_, 0);
            if (existente.busca(codigo, Busqueda::Igual))
                return -1;
        }
    }
    return Escritor(base_datos(), tabla_).inserta(valores);
}

void OrigenTabla::actualiza(qint64 marcador, const QVariantMap& valores)
{
    // A row deleted meanwhile (from another window) is not taken as saved.
    if (Escritor(base_datos(), tabla_).actualiza_fila(marcador, valores) == 0)
        sin_registro();
}

void OrigenTabla::borra(qint64 marcador)
{
    Escritor(base_datos(), tabla_).borra_fila(marcador);
}

QSqlDatabase OrigenTabla::conexion() const
{
    return base_datos();
}

std::optional<TipoCampo> OrigenTabla::tipo(const QString& campo) const
{
    if (const Campo* c = tabla_.campo(campo))
        return c->tipo;
    return std::nullopt;
}

// ============================================================================ a single row

void OrigenFila::abre(int orden, bool alta)
{
    (void)orden;
    // Kept because the later rereads must call `lee` with the same mode.
    alta_ = alta;
    fila_.reset();
    fila_ = lee(alta);
    // Open does not mean that there is a row: `lee` may have found none, and then `vacio` is true.
    abierto_ = true;
}

QVariant OrigenFila::valor(const QString& campo) const
{
    if (!fila_)
        sin_registro();
    return fila_->value(campo);
}

QVariantMap OrigenFila::registro() const
{
    if (!fila_)
        sin_registro();
    return *fila_;
}

std::optional<QVariantMap> OrigenFila::relee(qint64 marcador)
{
    (void)marcador;
    // The reread replaces the held row even when it finds nothing; from then on `valor` and
    // `registro` throw.
    fila_ = lee(alta_);
    return fila_;
}

qint64 OrigenFila::inserta(const QVariantMap& valores)
{
    // When `crea` refuses, the held row stays as it was.
    if (!crea(valores))
        return -1;
    fila_ = lee(alta_);
    return marcador();
}

void OrigenFila::actualiza(qint64 marcador, const QVariantMap& valores)
{
    (void)marcador;
    if (!fila_)
        sin_registro();
    escribe(valores);
    // Read back so that the window shows what was stored, which need not equal the values passed
    // in.
    fila_ = lee(alta_);
}

}  // namespace tpv

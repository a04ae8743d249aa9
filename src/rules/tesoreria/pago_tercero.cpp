/*
 * Reads a party's payment days and bank fields, keeping the latest result of each thread in a
 * single slot. A lookup first tries that slot, which counts only while the table's mark is
 * unchanged, then runs a prepared narrow read and refills the slot. Code that has just read the
 * whole party can fill the slot itself.
 */
#include "rules/tesoreria/pago_tercero.h"

#include "base/error.h"
#include "data/catalogo.h"
#include "data/seleccion.h"
#include "data/valores.h"
#include "rules/tesoreria/tesoreria.h"

#include <map>

namespace tpv {

namespace {

// The party read last, with the mark of its table from before the read.
struct Recordado {
    QString tabla;
    std::int32_t codigo = 0;
    MarcaTabla marca;
    std::optional<PagoTercero> pago;
};
thread_local std::optional<Recordado> recordado;

}  // namespace

const QStringList& banco_copiado()
{
    static const QStringList c{QStringLiteral("Banco"),    QStringLiteral("Domicilio Banco"), QStringLiteral("Entidad"),
                               QStringLiteral("Sucursal"), QStringLiteral("DC"),              QStringLiteral("Cuenta")};
    return c;
}

void recuerda_pago_tercero(const QString& tabla, std::int32_t codigo, const MarcaTabla& antes_de_leer,
                           std::optional<PagoTercero> pago)
{
    // The one slot is overwritten, so any pointer handed out by pago_recordado in this thread must
    // not be kept past this call.
    recordado = Recordado{tabla, codigo, antes_de_leer, std::move(pago)};
}

const std::optional<PagoTercero>* pago_recordado(QSqlDatabase db, const QString& tabla, std::int32_t codigo)
{
    // The mark is compared last, so it is looked up only when code and table already match.
    if (!recordado || recordado->codigo != codigo || recordado->tabla.compare(tabla, Qt::CaseInsensitive) != 0 ||
        recordado->marca != marca_tabla(db, tabla))
        return nullptr;
    return &recordado->pago;
}

std::optional<PagoTercero> lee_pago_tercero(QSqlDatabase db, const QString& tabla, std::int32_t codigo)
{
    // A remembered absence also returns here: the pointer is set while the optional it points to
    // is empty.
    if (const std::optional<PagoTercero>* p = pago_recordado(db, tabla, codigo))
        return *p;
    const Tabla* t = catalogo().tabla(tabla);
    if (!t)
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("No se encuentra la tabla \"%1\"").arg(tabla));
    if (!t->clave())
        return std::nullopt;
    // One narrow statement per party table, worked out once.
    thread_local std::map<QString, LecturaCampos> lecturas;
    // Keyed by the catalogue's spelling of the name, so differently cased requests share one
    // reader.
    auto l = lecturas.find(t->nombre);
    if (l == lecturas.end())
        l = lecturas
                .emplace(t->nombre, LecturaCampos(t->nombre, QStringList{QStringLiteral("Dia Pago 1"), QStringLiteral("Dia Pago 2")} +
                                                             banco_copiado(),
                                                  QStringLiteral("WHERE t.%1 = ?").arg(nombre_sql(t->clave()->campos.first()))))
                .first;
    // Taken before the read: a write that lands in between leaves an older mark in the slot, and
    // the next lookup reads again.
    const MarcaTabla antes = marca_tabla(db, t->nombre);
    PagoTercero p;
    std::optional<PagoTercero> r;
    if (l->second.lee(db, {codigo}, [&p](const FilaLeida& fila) {
            p.dia_pago1 = static_cast<int>(fila.entero(0));
            p.dia_pago2 = static_cast<int>(fila.entero(1));
            static const std::vector<qsizetype> orden = orden_de_mapa(banco_copiado());
            // Each b is a position in banco_copiado, and its column is 2 + b because the two
            // payment days come first: "Entidad", at position 2, is column 4.
            for (const qsizetype b : orden)
                p.banco.insert(p.banco.cend(), banco_copiado()[b], fila.texto(2 + static_cast<int>(b)));
        }))
        r = std::move(p);
    recuerda_pago_tercero(t->nombre, codigo, antes, r);
    return r;
}

}  // namespace tpv

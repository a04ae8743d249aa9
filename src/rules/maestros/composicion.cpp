/*
 * Walks down the stored compositions from each proposed component and reports those that reach the
 * composite, judging them against what is stored and not against each other.
 */
#include "rules/maestros/composicion.h"

#include "data/consulta.h"

#include <QSet>

namespace tpv {

namespace {

QString clave(const QString& codigo) { return codigo.toCaseFolded(); }

}  // namespace

bool forma_ciclo(const QSqlDatabase& db, const QString& compuesto, const QString& componente)
{
    const QString buscado = clave(compuesto);
    QStringList pendientes{componente};
    QSet<QString> vistos;
    while (!pendientes.isEmpty()) {
        // With B stored as holding A, a check of B for A queues B, reads its child A and then
        // answers true.
        const QString actual = pendientes.takeLast();
        if (clave(actual) == buscado)
            return true;
        // Each code is expanded once, so a stored loop such as B, C, B ends.
        if (vistos.contains(clave(actual)))
            continue;
        vistos.insert(clave(actual));
        Sentencia s(db, QStringLiteral("SELECT \"Referencia\" FROM \"Articulos Compuestos\" WHERE \"Articulo\" = ?"));
        s.enlaza(0, actual);
        while (s.siguiente()) {
            const QString hijo = s.valor(0).toString();
            if (!hijo.isEmpty())
                pendientes.append(hijo);
        }
    }
    return false;
}

QStringList componentes_en_ciclo(const QSqlDatabase& db, const QString& compuesto, const QStringList& componentes)
{
    QStringList malos;
    for (const QString& c : componentes)
        if (!c.isEmpty() && forma_ciclo(db, compuesto, c))
            malos.append(c);
    return malos;
}

}  // namespace tpv

#pragma once
// The text of a statement a save runs many times, worked out once: texts made of declarations
// alone (a table's and its fields' names, a function's name), not of the file's columns or of
// values. Putting one together again for every run (its names quoted, its pieces joined) cost
// more than running it; and the same QString each time is what the kept statements find again
// by its characters, with no hash of the whole text (consulta.h).

#include <QString>

#include <map>
#include <utility>

namespace tpv {

// The text `hace()` gives for `clave` (what the text is made of: names, the addresses of literal
// texts), made the first time in the thread and kept. Each place that calls it, with a lambda of
// its own, has texts of its own.
template <typename Clave, typename F>
const QString& texto_sql(const Clave& clave, F&& hace)
{
    thread_local std::map<Clave, QString> textos;
    auto it = textos.find(clave);
    if (it == textos.end())
        it = textos.emplace(clave, std::forward<F>(hace)()).first;
    return it->second;
}

}  // namespace tpv

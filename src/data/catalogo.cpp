// The catalogue mechanism: the builder the schema files declare through, the look-ups, and the
// program's one catalogue. The tables themselves are declared in the schema files.

#include "data/catalogo.h"

#include "base/error.h"

#include <QSet>

#include <algorithm>

namespace tpv {

namespace {

QString sin_signo(const QString& campo)
{
    // Index field entries may carry one leading "-"; without it the entry can be looked up as a
    // field name. "-Fecha" gives "Fecha", and a name with no mark comes back unchanged.
    return campo.startsWith(QLatin1Char('-')) ? campo.mid(1) : campo;
}

}  // namespace

// ---- Tabla ---------------------------------------------------------------------------------

const Campo* Tabla::campo(const QString& nombreCampo) const
{
    const int i = posicion(nombreCampo);
    // The pointer goes into the table's own list, so it must not be kept across a change to
    // `campos`. An unknown name gives null.
    return i < 0 ? nullptr : &campos[i];
}

int Tabla::posicion(const QString& nombreCampo) const
{
    // Names come as declared nearly always (a row read by name asks for each of its fields):
    // that comparison first, the one without case after.
    const auto en = [this](int i) { return i >= 0 && i < campos.size(); };
    // The lambda confirms each candidate place against the real field name, because two names can
    // share a hash. `en` keeps a place outside the current list from being read.
    if (const int i = porNombre.busca(nombreCampo, [&](int l) { return en(l) && campos[l].nombre == nombreCampo; }); i >= 0)
        return i;
    // A miss in the folded map is final only when both look-ups hold one entry per field. With
    // "Codigo" and "CODIGO" declared, the folded map has one entry for two fields, the sizes
    // differ and the searches below decide.
    const bool indexada = porNombre.size() == campos.size() && porNombrePlegado.size() == campos.size();
    if (indexada) {
        const auto i = porNombrePlegado.constFind(nombreCampo.toCaseFolded());
        if (i == porNombrePlegado.cend())
            return -1;
        // The place found is checked again; if the field there bears another name, control falls
        // through to the plain searches instead of returning the wrong field.
        if (en(*i) && campos[*i].nombre.compare(nombreCampo, Qt::CaseInsensitive) == 0)
            return *i;
    }
    // The exact pass runs over the whole list before the pass without case, so asking for "CODIGO"
    // finds that field even when "Codigo" stands before it.
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].nombre == nombreCampo)
            return i;
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].nombre.compare(nombreCampo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList Tabla::nombres_campos() const
{
    QStringList r;
    r.reserve(campos.size());
    for (const Campo& c : campos)
        r << c.nombre;
    return r;
}

const Indice* Tabla::clave() const
{
    // Goes by position and does not look at `primario`: a table declared without a key gives its
    // first ordinary index here.
    return indices.isEmpty() ? nullptr : &indices.first();
}

const Indice* Tabla::orden_nombre() const
{
    // Also by position: once the key is in front, this is the first index declared through
    // `indice` or `indice_parcial`, so the order of those declarations matters. Null with fewer
    // than two indexes.
    return indices.size() < 2 ? nullptr : &indices[1];
}

const Indice* Tabla::indice(const QString& nombreIndice) const
{
    for (const Indice& i : indices)
        if (i.nombre.compare(nombreIndice, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

std::uint32_t Tabla::LugaresPorNombre::hash(QStringView nombre)
{
    // FNV-1a over the UTF-16 units.
    std::uint32_t h = 2166136261u;
    for (const QChar c : nombre) {
        h ^= c.unicode();
        // Unsigned arithmetic wraps modulo 2^32, which the hash relies on.
        h *= 16777619u;
    }
    return h;
}

void Tabla::LugaresPorNombre::inserta(QStringView nombre, int lugar)
{
    // At most half of the slots are ever taken, so the probing loops always meet a free one and
    // end. The first insertion (2 > 0) makes 16 slots, and the ninth (18 > 16) makes 32.
    if (static_cast<std::size_t>(cuantos + 1) * 2 > ranuras.size()) {
        std::vector<Ranura> antes = std::move(ranuras);
        ranuras.assign(std::max<std::size_t>(16, antes.size() * 2), Ranura{});
        // The sizes are 16 and its doublings, so size minus one works as a mask in place of a
        // remainder.
        const std::size_t m = ranuras.size() - 1;
        for (const Ranura& x : antes)
            if (x.lugar >= 0) {
                // Entries are placed anew from their stored hash, without needing the names: hash
                // 21 starts at slot 5 of 16 and at slot 21 of 32.
                std::size_t r = x.hash & m;
                while (ranuras[r].lugar >= 0)
                    r = (r + 1) & m;
                ranuras[r] = x;
            }
    }
    const std::uint32_t h = hash(nombre);
    const std::size_t m = ranuras.size() - 1;
    std::size_t r = h & m;
    // A taken slot passes the entry on to the next, going round from the last to the first. Equal
    // names are not detected here; the callers look the name up before inserting.
    while (ranuras[r].lugar >= 0)
        r = (r + 1) & m;
    ranuras[r] = Ranura{h, lugar};
    ++cuantos;
}

// ---- DeclaraTabla --------------------------------------------------------------------------

DeclaraTabla& DeclaraTabla::campo(const QString& nombre, TipoCampo tipo, int tamano, QVariant defecto,
                                  bool requerido)
{
    Campo c;
    c.nombre = nombre;
    c.tipo = tipo;
    // The size is kept for text fields only; for other types the argument is dropped.
    c.tamano = tipo == TipoCampo::Texto ? tamano : 0;
    c.defecto = std::move(defecto);
    c.requerido = requerido;
    // The first of two names alike keeps the place, as the search through the fields finds the
    // first (and the counts then tell `posicion` to search).
    const int i = static_cast<int>(t_.campos.size());
    if (t_.porNombre.busca(nombre, [&](int l) { return t_.campos[l].nombre == nombre; }) < 0)
        t_.porNombre.inserta(nombre, i);
    if (const QString plegado = nombre.toCaseFolded(); !t_.porNombrePlegado.contains(plegado))
        t_.porNombrePlegado.insert(plegado, i);
    // Appended last: `i` was taken as the size before this, which is the place the field gets now.
    t_.campos.append(std::move(c));
    return *this;
}

DeclaraTabla& DeclaraTabla::clave(const QString& nombre, const QStringList& campos)
{
    Indice i;
    i.nombre = nombre;
    i.campos = campos;
    i.primario = true;
    i.unico = true;
    // The key is the first index; declaring it later puts it first all the same (the
    // catalogue's check reports a table with two keys).
    t_.indices.prepend(std::move(i));
    return *this;
}

DeclaraTabla& DeclaraTabla::indice(const QString& nombre, const QStringList& campos, bool unico)
{
    Indice i;
    i.nombre = nombre;
    i.campos = campos;
    i.unico = unico;
    t_.indices.append(std::move(i));
    return *this;
}

DeclaraTabla& DeclaraTabla::indice_parcial(const QString& nombre, const QStringList& campos,
                                           const QString& condicion)
{
    indice(nombre, campos);
    // `indice` has just appended its entry at the end, so the last one is the index to put the
    // condition on.
    t_.indices.last().condicion = condicion;
    return *this;
}

DeclaraTabla& DeclaraTabla::fichero(const QString& nombreFichero)
{
    t_.fichero = nombreFichero;
    return *this;
}

// ---- Catalogo ------------------------------------------------------------------------------

DeclaraTabla Catalogo::declara(const QString& nombre)
{
    Tabla t;
    t.nombre = nombre;
    // The first of two tables alike keeps the name, as the search through them finds the first.
    if (porNombre_.busca(nombre, [&](int i) { return tablas_[i].nombre == nombre; }) < 0)
        porNombre_.inserta(nombre, static_cast<int>(tablas_.size()));
    tablas_.append(std::move(t));
    // The builder fills in the table just appended. Finish its chain of calls before declaring
    // another table, since growing the list may move the tables.
    return DeclaraTabla(tablas_.last());
}

const Tabla* Catalogo::tabla(const QString& nombre) const
{
    // Spelt as declared nearly always (every save asks for its tables by name): that look-up
    // first, the search without case after.
    if (const int i = porNombre_.busca(nombre, [&](int l) { return l < tablas_.size() && tablas_[l].nombre == nombre; }); i >= 0)
        return &tablas_[i];
    // Among names that differ only in case the first declared wins. An unknown name goes through
    // every table before giving null.
    for (const Tabla& t : tablas_)
        if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QList<const Tabla*> Catalogo::del_fichero(const QString& fichero) const
{
    // The pointers go into the catalogue's own list, in order of declaration, and hold only while
    // no more tables are declared.
    QList<const Tabla*> r;
    for (const Tabla& t : tablas_)
        if (t.fichero.compare(fichero, Qt::CaseInsensitive) == 0)
            r.append(&t);
    return r;
}

QStringList Catalogo::ficheros() const
{
    QStringList r;
    for (const Tabla& t : tablas_) {
        bool visto = false;
        // File names are compared without case and the first spelling is kept: "AGENDA.MDB"
        // followed by "Agenda.mdb" gives one entry.
        for (const QString& f : r)
            visto = visto || f.compare(t.fichero, Qt::CaseInsensitive) == 0;
        if (!visto)
            r << t.fichero;
    }
    return r;
}

QStringList Catalogo::problemas() const
{
    // Problems are gathered instead of stopping at the first, so one run tells them all. An empty
    // list means the catalogue is valid.
    QStringList r;
    QSet<QString> tablasVistas;
    for (const Tabla& t : tablas_) {
        // Lower case, because the look-ups fall back to ignoring case: "Clientes" and "CLIENTES"
        // count as repeated.
        const QString tn = t.nombre.toLower();
        if (t.nombre.trimmed().isEmpty())
            r << QStringLiteral("Tabla sin nombre");
        if (tablasVistas.contains(tn))
            r << QStringLiteral("Tabla repetida: ") + t.nombre;
        tablasVistas.insert(tn);
        if (t.campos.isEmpty())
            r << QStringLiteral("Tabla sin campos: ") + t.nombre;

        QSet<QString> camposVistos;
        for (const Campo& c : t.campos) {
            if (c.nombre.trimmed().isEmpty())
                r << QStringLiteral("Campo sin nombre en ") + t.nombre;
            if (camposVistos.contains(c.nombre.toLower()))
                r << QStringLiteral("Campo repetido: ") + t.nombre + QStringLiteral(".") + c.nombre;
            camposVistos.insert(c.nombre.toLower());
            // Only an invalid QVariant counts as no default; a zero or an empty text is a default.
            if (c.requerido && !c.defecto.isValid())
                r << QStringLiteral("Campo requerido sin valor por defecto: ") + t.nombre +
                         QStringLiteral(".") + c.nombre;
        }

        // Made anew for each table, so two tables may use the same index name.
        QSet<QString> indicesVistos;
        for (int i = 0; i < t.indices.size(); ++i) {
            const Indice& ix = t.indices[i];
            // A second call to `clave` pushes the earlier key to position 1, where its `primario`
            // mark gives it away.
            if (ix.primario && i != 0)
                r << QStringLiteral("Clave que no es el primer índice: ") + t.nombre + QStringLiteral(".") +
                         ix.nombre;
            if (ix.campos.isEmpty())
                r << QStringLiteral("Índice sin campos: ") + t.nombre + QStringLiteral(".") + ix.nombre;
            const QString in = ix.nombre.toLower();
            if (indicesVistos.contains(in))
                r << QStringLiteral("Índice repetido: ") + t.nombre + QStringLiteral(".") +
                         ix.nombre;
            indicesVistos.insert(in);
            for (const QString& f : ix.campos)
                if (!t.campo(sin_signo(f)))
                    r << QStringLiteral("Índice sobre un campo que no existe: ") + t.nombre +
                             QStringLiteral(".") + ix.nombre + QStringLiteral(" (") + f + QStringLiteral(")");
        }
    }
    return r;
}

const Catalogo& catalogo()
{
    // Built on the first call, once even if several threads arrive together. If the check throws,
    // nothing is kept and the next call builds and checks again.
    static const Catalogo c = [] {
        Catalogo nuevo;
        declara_esquema(nuevo);
        const QStringList p = nuevo.problemas();
        if (!p.isEmpty())
            throw ErrorTPV(nerror::ArgumentoNoValido,
                           QStringLiteral("El catálogo de tablas no es válido: ") + p.join(QStringLiteral("; ")));
        return nuevo;
    }();
    return c;
}

}  // namespace tpv

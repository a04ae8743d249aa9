#pragma once
// The schema catalogue: every table of the program, declared once in code.
// Fields keep their fixed order; indexes keep theirs (the first is the key, the second the
// name order: windows, search and import reach them by position). The template company file,
// new companies, the structure upgrade and the tests are all made from it.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace tpv {

// Field types of the stored format, and how they are kept in SQLite:
// Byte, Entero, Largo, Contador -> INTEGER; Simple, Doble, Moneda -> REAL;
// Booleano -> INTEGER 0/1 (any non-zero reads as true); Texto, Memo -> TEXT;
// Fecha -> ISO text ("yyyy-MM-dd" or "yyyy-MM-ddTHH:mm:ss").
enum class TipoCampo { Byte, Entero, Largo, Contador, Simple, Doble, Moneda, Booleano, Fecha, Texto, Memo };

struct Campo {
    QString nombre;
    TipoCampo tipo = TipoCampo::Texto;
    int tamano = 0;        // characters for Texto (0 = no limit); unused otherwise
    QVariant defecto;      // invalid QVariant: no default
    bool requerido = false;  // NOT NULL
};

struct Indice {
    QString nombre;        // the index's own name ("PrimaryKey", "ART_ZRPRO", ...)
    QStringList campos;    // in order; a leading '-' marks a descending field
    bool primario = false; // only the first index of a table may be primary
    bool unico = false;
    // A partial index: the condition its rows meet (SQL over the table's own fields, fixed text
    // of the declarations, never outside input); empty for an index of every row. A partial
    // index answers only the queries whose condition holds it, so no window orders by one.
    QString condicion;
};

// Two names of fields (or tables) are one name: the same letters, whatever their case. The
// lengths first, which tells most names apart with no comparison.
inline bool mismo_nombre(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}
inline bool mismo_nombre(QStringView a, QLatin1StringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}
// Whether `nombre` is one of `nombres`.
inline bool entre_nombres(const QStringList& nombres, QStringView nombre)
{
    for (const QString& n : nombres)
        if (mismo_nombre(n, nombre))
            return true;
    return false;
}

struct Tabla {
    QString nombre;
    QString fichero;       // "" for the company file; "AGENDA.MDB" for the desk tools' file
    QList<Campo> campos;
    QList<Indice> indices;
    // Each field's place by its name as declared and by its name folded to one case, filled in
    // as the fields are declared (DeclaraTabla): a save looks its fields up by name by the dozen.
    // `posicion` checks a place found here against `campos` and looks through them itself for a
    // table whose fields were put together some other way.
    // By the name as declared, an open table of each name's hash and place (no string hashed
    // twice over, no allocation): a save asks it for each field of its rows.
    struct LugaresPorNombre {
        static std::uint32_t hash(QStringView nombre);
        void inserta(QStringView nombre, int lugar);
        // The place of the first name inserted whose hash is `nombre`'s and for which `es` holds.
        template <typename Es>
        int busca(QStringView nombre, Es&& es) const
        {
            if (ranuras.empty())
                return -1;
            const std::uint32_t h = hash(nombre);
            const std::size_t m = ranuras.size() - 1;
            for (std::size_t r = h & m;; r = (r + 1) & m) {
                const Ranura& x = ranuras[r];
                if (x.lugar < 0)
                    return -1;
                if (x.hash == h && es(x.lugar))
                    return x.lugar;
            }
        }
        int size() const { return cuantos; }

    private:
        struct Ranura {
            std::uint32_t hash = 0;
            int lugar = -1;
        };
        std::vector<Ranura> ranuras;  // a power of two, never more than half full
        int cuantos = 0;
    };
    LugaresPorNombre porNombre;
    QHash<QString, int> porNombrePlegado;

    const Campo* campo(const QString& nombreCampo) const;   // case-insensitive, nullptr if absent
    int posicion(const QString& nombreCampo) const;         // -1 if absent
    QStringList nombres_campos() const;
    const Indice* clave() const;          // first index, nullptr when the table has none
    const Indice* orden_nombre() const;   // second index, nullptr when there is none
    const Indice* indice(const QString& nombreIndice) const;  // by name, case-insensitive
};

class Catalogo;

// Builder used by the declarations: c.declara("Clientes").largo("Codigo").texto("Razon Social", 50)...
class DeclaraTabla {
public:
    explicit DeclaraTabla(Tabla& t) : t_(t) {}
    DeclaraTabla& campo(const QString& nombre, TipoCampo tipo, int tamano = 0, QVariant defecto = {},
                        bool requerido = false);
    DeclaraTabla& byte(const QString& n, QVariant def = 0) { return campo(n, TipoCampo::Byte, 0, def); }
    DeclaraTabla& entero(const QString& n, QVariant def = 0) { return campo(n, TipoCampo::Entero, 0, def); }
    DeclaraTabla& largo(const QString& n, QVariant def = 0) { return campo(n, TipoCampo::Largo, 0, def); }
    DeclaraTabla& contador(const QString& n) { return campo(n, TipoCampo::Contador); }
    DeclaraTabla& simple(const QString& n, QVariant def = 0) { return campo(n, TipoCampo::Simple, 0, def); }
    DeclaraTabla& doble(const QString& n, QVariant def = 0) { return campo(n, TipoCampo::Doble, 0, def); }
    DeclaraTabla& moneda(const QString& n, QVariant def = 0) { return campo(n, TipoCampo::Moneda, 0, def); }
    DeclaraTabla& booleano(const QString& n, QVariant def = false) { return campo(n, TipoCampo::Booleano, 0, def); }
    DeclaraTabla& fecha(const QString& n, QVariant def = {}) { return campo(n, TipoCampo::Fecha, 0, def); }
    DeclaraTabla& texto(const QString& n, int tamano, QVariant def = {}) { return campo(n, TipoCampo::Texto, tamano, def); }
    DeclaraTabla& memo(const QString& n) { return campo(n, TipoCampo::Memo); }
    // The key is always the table's first index (declared later, it is put first).
    DeclaraTabla& clave(const QString& nombre, const QStringList& campos);
    DeclaraTabla& indice(const QString& nombre, const QStringList& campos, bool unico = false);
    // An index of only the rows that meet `condicion` (see Indice::condicion); declared after the
    // table's other indexes, so that their positions stay.
    DeclaraTabla& indice_parcial(const QString& nombre, const QStringList& campos, const QString& condicion);
    DeclaraTabla& fichero(const QString& nombreFichero);

private:
    Tabla& t_;
};

// A value type. Keep no DeclaraTabla across a later call of declara(): adding a table may move the
// earlier ones.
class Catalogo {
public:
    // Adds a table to the catalogue.
    DeclaraTabla declara(const QString& nombre);

    const QList<Tabla>& tablas() const { return tablas_; }
    const Tabla* tabla(const QString& nombre) const;  // case-insensitive, nullptr if absent
    // Tables of one file: "" the company file, "AGENDA.MDB" the agenda.
    QList<const Tabla*> del_fichero(const QString& fichero) const;
    // The files the catalogue declares tables for, in order of first appearance ("" first).
    QStringList ficheros() const;
    // Faults of the declarations (repeated tables or fields, indexes on undeclared fields, a key
    // that is not the first index ...); empty when the catalogue is sound. `catalogo()` refuses
    // to start with a faulty one.
    QStringList problemas() const;

private:
    QList<Tabla> tablas_;
    Tabla::LugaresPorNombre porNombre_;  // each table's place by its name as declared
};

// A treasury table: the six of receipts and payments (one row per instalment of a document,
// with its party, due date and "Estado") and income and expenses (one row per movement of a
// till). The table's name is also the name of its kind. Declared with the tables themselves
// (esquema_tesoreria.cpp), so that what reads treasury takes its fields from one place.
struct TablaTesoreria {
    QString tabla;           // "Recibos de Clientes", ..., "Ingresos", "Gastos"
    QString numero;          // the number field: the key and the first field
    QString fecha;           // the second field and the date order: "Vencimiento" or "Fecha"
    QString tercero;         // the party field ("Cliente", ...); empty for income and expenses
    QString tabla_tercero;   // the table the party code points to ("Clientes", ...)
    QString nombre_tercero;  // the party table's name field ("Razon Social" or "Nombre")
    QString referencia;      // the source document's number ("Factura", "Parte Trabajo"); empty for
                             // income and expenses
    bool serie_b = false;    // the collections and payments of serie B notes

    // Receipts and payments carry a party, a source document and a state; income and expenses
    // do not.
    bool de_plazos() const { return !tercero.isEmpty(); }
};

// The eight treasury tables: the six of receipts and payments, then "Ingresos" and "Gastos".
const QList<TablaTesoreria>& tablas_tesoreria();
// The treasury table of that name (case-insensitive), nullptr for any other.
const TablaTesoreria* tabla_tesoreria(const QString& nombre);

// The program's catalogue, built once from the declarations of every subsystem.
const Catalogo& catalogo();

// Declares every table of the program (the schema files call into this).
void declara_esquema(Catalogo& c);

}  // namespace tpv

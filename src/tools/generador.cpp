/*
 * Fills a company file with invented but coherent shop data, from a command line or through
 * genera_empresa. The file is created or checked for existing rows, tuned for bulk writing, filled
 * by one Generador and set back to normal. The generator writes the master tables first and keeps
 * their records in vectors, from which tickets, sales, purchases and their instalments then draw,
 * so the steps must run in that order. Randomness comes from one seeded stream per step, and rows
 * go through prepared inserts inside batched transactions. The kept document totals are worked out
 * last.
 */
#include "tools/generador.h"

#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/valores.h"
#include "base/error.h"
#include "base/variables.h"
#include "rules/tesoreria/plazos.h"
#include "rules/numeros/redondeo.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QTime>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace tpv {

// Only the volumes set here differ from a default object; the seed, the fixed day and the average
// lines per document keep the defaults of the struct.
VolumenesGenerador VolumenesGenerador::pequenos()
{
    VolumenesGenerador v;
    v.articulos = 2000;
    v.clientes = 300;
    v.proveedores = 50;
    v.representantes = 6;
    v.dependientes = 5;
    v.cajas = 2;
    v.ofertas = 8;
    v.tickets = 3000;
    v.documentos_por_tipo = 100;
    v.ingresos = 50;
    v.gastos = 100;
    return v;
}

namespace {

// ---- deterministic random numbers ----------------------------------------------------------
// splitmix64: the same sequence on every platform and library (the standard distributions are
// not specified bit for bit, so they are not used).
class Azar {
public:
    // The seed and the stream number are mixed into one starting state, so one seed gives a
    // separate sequence for each step. A step can then draw more or fewer numbers without shifting
    // what the other steps draw. The first value is thrown away.
    Azar(std::uint64_t semilla, std::uint64_t flujo) : s_(semilla * 0x9E3779B97F4A7C15ull ^ (flujo + 0x632BE59BD9B4E019ull))
    {
        siguiente();
    }
    // The arithmetic is unsigned, so it wraps modulo 2^64 by definition and gives the same bits
    // everywhere. The state moves by a fixed odd step, which takes it through all 2^64 values
    // before it repeats; the two multiplications only scramble the output.
    std::uint64_t siguiente()
    {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from a to b, both included.
    int entero(int a, int b)
    {
        // An empty or one-value range returns without drawing, so the sequence does not advance.
        // Changing a volume from 1 to 2 therefore moves the later draws of the same stream.
        if (b <= a)
            return a;
        return a + static_cast<int>(siguiente() % static_cast<std::uint64_t>(b - a + 1));
    }
    // The top 53 bits times 2^-53 fill a double exactly and give 0 <= x < 1. As 1 is never
    // reached, prob(1) always holds, prob(0) never does, and u * u * n stays below n.
    double real() { return static_cast<double>(siguiente() >> 11) * (1.0 / 9007199254740992.0); }
    double real(double a, double b) { return a + (b - a) * real(); }
    bool prob(double p) { return real() < p; }
    // The list must not be empty, since its size is the divisor. The result is a reference into
    // the list: when the list is a temporary, as in a.elige(QList<double>{5, 10, 15}), it must be
    // copied within the same expression, as the callers do.
    template <typename L>
    const auto& elige(const L& lista)
    {
        return lista[static_cast<qsizetype>(siguiente() % static_cast<std::uint64_t>(lista.size()))];
    }
    // An index 0..n-1 chosen by the weights.
    template <typename L>
    int por_pesos(const L& pesos)
    {
        int total = 0;
        for (int p : pesos)
            total += p;
        // The draw walks along the weights laid end to end. With {50, 25, 15, 10} and x = 60, the
        // first weight is taken off, 10 is left, and 10 < 25 gives index 1. The weights must add
        // up to more than 0.
        int x = entero(0, total - 1);
        int i = 0;
        for (int p : pesos) {
            if (x < p)
                return i;
            x -= p;
            ++i;
        }
        // Reached only when the weights add up to nothing; it then gives the last index.
        return i - 1;
    }
    // The digits stay text so that leading zeros survive, which account numbers, bank branches and
    // check digits depend on.
    QString cifras(int n)
    {
        QString s;
        s.reserve(n);
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + entero(0, 9));
        return s;
    }

private:
    std::uint64_t s_;
};

template <typename L>
QStringList lista_de(const L& textos)
{
    QStringList r;
    r.reserve(static_cast<qsizetype>(textos.size()));
    for (const char* t : textos)
        r << QString::fromUtf8(t);
    return r;
}

QStringList lista(std::initializer_list<const char*> textos)
{
    return lista_de(textos);
}

// ---- word lists ------------------------------------------------------------------------

const QStringList& nombres()
{
    static const QStringList l = lista({
        "Antonio", "José", "Manuel", "Francisco", "David", "Juan", "Javier", "Daniel", "Carlos",
        "Jesús", "Alejandro", "Miguel", "Rafael", "Pedro", "Pablo", "Ángel", "Sergio", "Fernando",
        "Jorge", "Luis", "Alberto", "Álvaro", "Diego", "Adrián", "Raúl", "Enrique", "Ramón",
        "María", "Carmen", "Ana", "Isabel", "Laura", "Cristina", "Marta", "Lucía", "Pilar",
        "Elena", "Sara", "Paula", "Raquel", "Rosa", "Beatriz", "Silvia", "Patricia", "Nuria",
        "Mercedes", "Rocío", "Julia", "Inés", "Teresa", "Concepción", "Montserrat", "Begoña",
        "Íñigo", "Begoña", "Nerea", "Jordi", "Xavier", "Iker", "Ainhoa"});
    return l;
}

const QStringList& apellidos()
{
    static const QStringList l = lista({
        "García", "Rodríguez", "González", "Fernández", "López", "Martínez", "Sánchez", "Pérez",
        "Gómez", "Martín", "Jiménez", "Ruiz", "Hernández", "Díaz", "Moreno", "Muñoz", "Álvarez",
        "Romero", "Alonso", "Gutiérrez", "Navarro", "Torres", "Domínguez", "Vázquez", "Ramos",
        "Gil", "Ramírez", "Serrano", "Blanco", "Molina", "Morales", "Suárez", "Ortega", "Delgado",
        "Castro", "Ortiz", "Rubio", "Marín", "Sanz", "Núñez", "Iglesias", "Medina", "Garrido",
        "Cortés", "Castillo", "Santos", "Lozano", "Guerrero", "Cano", "Prieto", "Méndez", "Cruz",
        "Calvo", "Gallego", "Vidal", "León", "Herrera", "Márquez", "Peña", "Flores", "Cabrera",
        "Campos", "Vega", "Fuentes", "Carrasco", "Diez", "Caballero", "Reyes", "Nieto", "Aguilar",
        "Pascual", "Santana", "Herrero", "Lorenzo", "Montero", "Hidalgo", "Giménez", "Ibáñez",
        "Ferrer", "Durán", "Santiago", "Benítez", "Mora", "Vicente", "Arias", "Vargas", "Carmona",
        "Crespo", "Román", "Pastor", "Soto", "Sáez", "Velasco", "Moya", "Soler", "Parra",
        "Esteban", "Bravo", "Gallardo", "Rojas", "Echeverría", "Urrutia"});
    return l;
}

const QStringList& vias()
{
    // Repeating an entry raises its chance: "Calle" fills three of the nine places, so about a
    // third of the addresses use it.
    static const QStringList l = lista({"Calle", "Calle", "Calle", "Avenida", "Plaza", "Paseo",
                                        "Camino", "Ronda", "Travesía"});
    return l;
}

const QStringList& nombres_via()
{
    static const QStringList l = lista({
        "Mayor", "Real", "de la Constitución", "de España", "San Juan", "del Sol", "Nueva",
        "de Alcalá", "Gran Vía", "de Cervantes", "de la Paz", "del Carmen", "de Goya", "del Pilar",
        "de Colón", "de la Libertad", "San Francisco", "de los Reyes Católicos", "del Mar",
        "de Andalucía", "de la Estación", "del Río", "de las Flores", "Santa Ana", "del Prado",
        "de la Iglesia", "de Galicia", "de Valencia", "del Castillo", "de Velázquez",
        "de Blasco Ibáñez", "de Miguel Hernández", "de Antonio Machado", "de la Rosaleda",
        "de la Fuente", "de los Olivos", "del Parque", "de Zurbarán", "Doctor Fleming",
        "de Ramón y Cajal"});
    return l;
}

const QStringList& formas_empresa()
{
    // %1 a surname, %2 a town
    static const QStringList l = lista({
        "Comercial %1 S.L.", "Distribuciones %1 S.A.", "%1 e Hijos S.L.", "Hermanos %1 C.B.",
        "Suministros %1 S.L.", "Talleres %1 S.L.", "Autoservicio %1", "Supermercados %2 S.A.",
        "Bazar %1", "Construcciones %1 S.L.", "Restaurante Casa %1", "Bar %1", "Farmacia %1",
        "Papelería %1", "Colegio %2 S.Coop.", "Hostal %2", "Ferretería %1 S.L.",
        "Electricidad %1 S.L.", "Asesoría %1 y Asociados", "Clínica Dental %1"});
    return l;
}

const QStringList& formas_proveedor()
{
    // The same marks as in the customers' forms: %1 takes a surname and %2 a town, both filled in
    // by tercero().
    static const QStringList l = lista({
        "Distribuciones %1 S.A.", "Mayorista %1 S.L.", "Importaciones %1 S.L.",
        "Almacenes %1 S.A.", "Industrias %1 S.A.", "Fabricados %1 S.L.", "Logística %1 S.L.",
        "Grupo %1 Distribución S.A.", "Comercial %1 y Cía S.L.", "Suministros %2 S.L.",
        "Cooperativa %2 S.Coop.", "Conservas %1 S.A.", "Textiles %1 S.L.",
        "Calzados %1 S.L.", "Papeles %2 S.A."});
    return l;
}

const QStringList& tipos_proveedor()
{
    static const QStringList l = lista({"Mayorista", "Fabricante", "Distribuidor", "Importador",
                                        "Cooperativa", "Servicios"});
    return l;
}

const QStringList& dominios()
{
    static const QStringList l = lista({"correo.es", "gmail.com", "hotmail.com", "yahoo.es",
                                        "telefonica.net", "outlook.es"});
    return l;
}

const QStringList& marcas()
{
    static const QStringList l = lista({"Del Valle", "Sol de Oro", "El Molino", "La Huerta",
                                        "Brisa", "Nórdica", "Alba", "Sierra Alta", "Mediterránea",
                                        "Aurora", "Castilla", "Costa Azul", "El Roble", "Atlántica",
                                        "Montaña", "Prisma", "Vértice", "Nova"});
    return l;
}

const QStringList& colores()
{
    static const QStringList l = lista({"Blanco", "Negro", "Azul marino", "Gris", "Rojo", "Verde",
                                        "Beige", "Marrón", "Rosa", "Azul celeste", "Amarillo",
                                        "Burdeos"});
    return l;
}

const QStringList& transportistas()
{
    static const QStringList l = lista({"SEUR", "MRW", "Correos Express", "Nacex", "GLS",
                                        "Transportes Hermanos Ruiz", "Medios propios"});
    return l;
}

// Postal codes are held as numbers, so 08001 in Barcelona is written 8001 here and its leading
// zero exists only when shown. Equal limits mean a town with a single code, such as 28850.
struct Poblacion {
    const char* nombre;
    int cp_desde;  // postal codes of the town, both included
    int cp_hasta;
};

struct Provincia {
    const char* nombre;  // as the postal-code table of the program spells it
    const char* prefijo_telefono;
    int zona;            // code of its zone
    // Relative weight among the provinces. The weights add up to 93, so Madrid with 45 receives
    // nearly half of the addresses.
    int peso;
    std::vector<Poblacion> poblaciones;
};

// Provinces whose postal codes start with their official number (Madrid 28, Barcelona 08 ...).
const std::vector<Provincia>& provincias()
{
    static const std::vector<Provincia> p = {
        {"Madrid", "91", 1, 45,
         {{"Madrid", 28001, 28055}, {"Alcalá de Henares", 28801, 28807}, {"Getafe", 28901, 28909},
          {"Móstoles", 28931, 28938}, {"Leganés", 28911, 28919}, {"Alcobendas", 28100, 28109},
          {"Torrejón de Ardoz", 28850, 28850}}},
        {"Barcelona", "93", 5, 10,
         {{"Barcelona", 8001, 8042}, {"Badalona", 8911, 8918}, {"Terrassa", 8221, 8228},
          {"Sabadell", 8201, 8208}}},
        {"Valencia", "96", 6, 6, {{"Valencia", 46001, 46026}, {"Gandia", 46701, 46702}, {"Torrent", 46900, 46900}}},
        {"Alicante", "96", 6, 4, {{"Alicante", 3001, 3016}, {"Elche", 3201, 3208}, {"Benidorm", 3501, 3503}}},
        {"Sevilla", "95", 7, 5, {{"Sevilla", 41001, 41020}, {"Dos Hermanas", 41700, 41704}}},
        {"Málaga", "95", 8, 4, {{"Málaga", 29001, 29018}, {"Marbella", 29600, 29604}}},
        {"Zaragoza", "976", 9, 4, {{"Zaragoza", 50001, 50018}, {"Calatayud", 50300, 50300}}},
        {"Vizcaya", "94", 10, 4, {{"Bilbao", 48001, 48015}, {"Barakaldo", 48900, 48903}, {"Getxo", 48990, 48993}}},
        {"A Coruña", "981", 11, 3,
         {{"A Coruña", 15001, 15011}, {"Santiago de Compostela", 15701, 15707}, {"Ferrol", 15401, 15406}}},
        {"Murcia", "968", 12, 3, {{"Murcia", 30001, 30012}, {"Cartagena", 30201, 30205}, {"Lorca", 30800, 30800}}},
        {"Toledo", "925", 4, 3, {{"Toledo", 45001, 45007}, {"Talavera de la Reina", 45600, 45600}}},
        {"Guadalajara", "949", 4, 2, {{"Guadalajara", 19001, 19005}, {"Azuqueca de Henares", 19200, 19200}}},
    };
    return p;
}

// The position plus one is the zone's code, and provincias() refers to these codes. The Madrid
// rows carry only code 1; direccion() moves towns outside the capital to 2 or 3. Inserting a name
// in the middle would shift the codes after it.
const char* const kZonas[] = {"Madrid Capital", "Madrid Norte", "Madrid Sur", "Castilla-La Mancha",
                               "Cataluña", "Levante", "Andalucía Occidental", "Andalucía Oriental",
                               "Aragón", "País Vasco", "Galicia", "Región de Murcia"};
// Must equal the number of names above, because auxiliares() uses it as the limit when it reads
// them.
constexpr int kNumZonas = 12;

// The bank code is text because several begin with zeros ("0049"), and four characters are needed
// when the check digits are worked out.
struct Banco {
    const char* nombre;
    const char* entidad;
};
const Banco kBancos[] = {{"CaixaBank", "2100"},        {"Banco Santander", "0049"}, {"BBVA", "0182"},
                         {"Banco Sabadell", "0081"},   {"Ibercaja", "2085"},        {"Cajamar", "3058"},
                         {"Bankinter", "0128"},        {"Unicaja Banco", "2103"},   {"Kutxabank", "2095"},
                         {"Abanca", "2080"}};

// Article families: name, code prefix, tax type, sizes kind, cost range, products, variants.
enum class Tallas { Ninguna, Ropa, Pantalon, Calzado, Infantil };
struct Familia {
    const char* nombre;
    const char* prefijo;
    // Code in kTiposImpuesto, counted from 1. Articles of the first family may be moved to code 3
    // when they are made.
    int tipo_impuesto;
    Tallas tallas;
    // Limits of the purchase cost before tax. The family of composites has 0 and 0, because its
    // cost is replaced by the sum of the components.
    double coste_min, coste_max;
    // Relative share of the articles. The weights add up to 109, so a family with 10 gets about 9
    // % of them and the composites, with 1, fewer than one in a hundred.
    int peso;
    const char* unidad;  // unit of the measure
    bool caduca;         // some of its articles carry an expiry date
    std::vector<const char*> productos;
    std::vector<const char*> variantes;
};

// The order matters: an article stores the index, the table "Familias" stores the index plus one,
// and articulos() treats index 0 as the basic foods. New families belong at the end, or the codes
// and the generated articles change.
const std::vector<Familia>& familias()
{
    static const std::vector<Familia> f = {
        {"Alimentación", "ALI", 2, Tallas::Ninguna, 0.4, 9, 10, "g", true,
         {"Aceite de oliva virgen", "Arroz redondo", "Azúcar blanco", "Café molido natural",
          "Galletas María", "Harina de trigo", "Macarrones", "Atún en aceite", "Tomate frito",
          "Lentejas", "Garbanzos cocidos", "Mermelada de fresa", "Chocolate negro", "Cacao soluble"},
         {"250 g", "500 g", "1 kg", "pack 3", "pack 6", "frasco", "lata", "bolsa"}},
        {"Lácteos y Huevos", "LAC", 3, Tallas::Ninguna, 0.3, 6, 5, "l", true,
         {"Leche entera", "Leche semidesnatada", "Yogur natural", "Queso fresco", "Queso curado",
          "Mantequilla", "Nata para cocinar", "Huevos camperos"},
         {"1 l", "pack 6", "pack 4", "250 g", "docena", "media docena"}},
        {"Bebidas", "BEB", 1, Tallas::Ninguna, 0.2, 15, 8, "l", true,
         {"Agua mineral", "Zumo de naranja", "Refresco de cola", "Cerveza", "Vino tinto crianza",
          "Vino blanco verdejo", "Cava brut", "Tónica", "Sidra natural"},
         {"33 cl", "50 cl", "75 cl", "1,5 l", "pack 6", "caja 12"}},
        {"Frutería", "FRU", 3, Tallas::Ninguna, 0.5, 4, 3, "kg", false,
         {"Manzana golden", "Plátano de Canarias", "Naranja de zumo", "Tomate pera", "Patata",
          "Cebolla", "Pimiento rojo", "Fresón", "Pera conferencia", "Limón"},
         {"granel", "categoría I", "ecológico", "extra"}},
        {"Droguería", "DRO", 1, Tallas::Ninguna, 0.5, 8, 7, "l", false,
         {"Detergente líquido", "Suavizante", "Lavavajillas", "Lejía", "Limpiacristales",
          "Friegasuelos", "Bolsas de basura", "Estropajo", "Papel higiénico"},
         {"1 l", "2 l", "750 ml", "pack 3", "30 lavados", "rollo"}},
        {"Perfumería", "PER", 1, Tallas::Ninguna, 0.8, 25, 6, "ml", false,
         {"Champú", "Gel de baño", "Desodorante", "Crema hidratante", "Pasta de dientes", "Colonia",
          "Jabón de manos", "Espuma de afeitar"},
         {"100 ml", "250 ml", "400 ml", "750 ml", "sin perfume", "piel sensible"}},
        {"Papelería", "PAP", 1, Tallas::Ninguna, 0.2, 12, 6, "ud", false,
         {"Cuaderno A4", "Bolígrafo azul", "Lápiz HB", "Carpeta de anillas", "Folios A4",
          "Rotulador fluorescente", "Sobres", "Agenda escolar", "Pegamento en barra"},
         {"80 hojas", "caja 50", "pack 10", "500 hojas", "tapa dura", "cuadrícula"}},
        {"Librería", "LIB", 3, Tallas::Ninguna, 4, 25, 3, "ud", false,
         {"Novela de bolsillo", "Libro de cocina", "Diccionario", "Guía de viaje", "Libro infantil",
          "Atlas", "Cuento ilustrado"},
         {"tapa blanda", "edición especial", "vol. I", "vol. II", "ilustrado"}},
        {"Ferretería", "FER", 1, Tallas::Ninguna, 0.5, 30, 6, "ud", false,
         {"Martillo", "Destornillador", "Juego de llaves", "Tornillos", "Tacos de nailon",
          "Cinta métrica", "Alicates", "Candado", "Bisagra"},
         {"pequeño", "grande", "5 m", "caja 100", "acero", "latón"}},
        {"Bricolaje", "BRI", 1, Tallas::Ninguna, 1, 60, 4, "l", false,
         {"Taladro percutor", "Pintura plástica blanca", "Brocha", "Rodillo", "Cinta de carrocero",
          "Silicona", "Masilla", "Lija"},
         {"750 ml", "4 l", "15 l", "profesional", "doméstico", "50 mm"}},
        {"Menaje", "MEN", 1, Tallas::Ninguna, 0.8, 35, 6, "ud", false,
         {"Sartén antiadherente", "Olla", "Juego de cubiertos", "Vaso de cristal", "Plato llano",
          "Taza de desayuno", "Fiambrera", "Cuchillo de cocina"},
         {"20 cm", "24 cm", "28 cm", "pack 6", "inoxidable", "cerámica"}},
        {"Textil Hogar", "TEX", 1, Tallas::Ninguna, 3, 40, 4, "ud", false,
         {"Toalla de baño", "Juego de sábanas", "Mantel", "Cojín", "Edredón nórdico", "Cortina"},
         {"90 cm", "135 cm", "150 cm", "algodón", "microfibra", "estampado"}},
        {"Camisetas", "CAM", 1, Tallas::Ropa, 2.5, 15, 6, "ud", false,
         {"Camiseta manga corta", "Camiseta manga larga", "Polo", "Camiseta técnica",
          "Camiseta estampada", "Sudadera"},
         {"algodón", "básica", "rayas", "cuello pico", "slim", "unisex"}},
        {"Pantalones", "PAN", 1, Tallas::Pantalon, 6, 30, 4, "ud", false,
         {"Pantalón vaquero", "Pantalón chino", "Bermuda", "Pantalón de chándal", "Falda"},
         {"regular", "slim", "recto", "elástico", "lino"}},
        {"Calzado", "CAL", 1, Tallas::Calzado, 8, 45, 4, "par", false,
         {"Zapatilla deportiva", "Zapato de piel", "Sandalia", "Bota", "Zapatilla de casa"},
         {"caballero", "señora", "running", "casual", "impermeable"}},
        {"Moda Infantil", "INF", 1, Tallas::Infantil, 3, 20, 3, "ud", false,
         {"Pijama infantil", "Chándal infantil", "Vestido", "Sudadera infantil", "Pantalón corto"},
         {"algodón", "estampado", "liso", "felpa"}},
        {"Juguetes", "JUG", 1, Tallas::Ninguna, 2, 40, 5, "ud", false,
         {"Puzle", "Muñeca", "Coche teledirigido", "Juego de mesa", "Peluche", "Pelota",
          "Bloques de construcción"},
         {"500 piezas", "1000 piezas", "grande", "mediano", "+3 años", "+8 años"}},
        {"Electrónica", "ELE", 1, Tallas::Ninguna, 1.5, 60, 5, "ud", false,
         {"Auriculares", "Cargador USB", "Cable HDMI", "Altavoz portátil", "Ratón inalámbrico",
          "Memoria USB", "Pilas alcalinas", "Bombilla LED"},
         {"1,5 m", "3 m", "32 GB", "64 GB", "pack 4", "bluetooth", "E27"}},
        {"Deportes", "DEP", 1, Tallas::Ninguna, 2, 50, 3, "ud", false,
         {"Balón de fútbol", "Raqueta de pádel", "Esterilla de yoga", "Mancuernas",
          "Botella deportiva", "Gorra"},
         {"talla 5", "1 kg", "2 kg", "750 ml", "junior", "profesional"}},
        {"Mascotas", "MAS", 1, Tallas::Ninguna, 1, 30, 3, "kg", true,
         {"Pienso para perro", "Comida para gato", "Arena para gatos", "Correa", "Juguete para perro"},
         {"3 kg", "10 kg", "lata", "pequeño", "grande"}},
        {"Jardinería", "JAR", 1, Tallas::Ninguna, 0.8, 25, 3, "l", false,
         {"Maceta", "Tierra universal", "Abono", "Manguera", "Tijeras de podar", "Semillas"},
         {"20 l", "50 l", "15 m", "25 m", "sobre", "terracota"}},
        {"Bisutería", "BIS", 1, Tallas::Ninguna, 1, 25, 2, "ud", false,
         {"Pendientes", "Collar", "Pulsera", "Anillo", "Reloj"},
         {"plata", "dorado", "acero", "perlas", "cuero"}},
        {"Cestas y Lotes", "LOT", 1, Tallas::Ninguna, 0, 0, 1, "ud", false,
         {"Lote gourmet", "Cesta de Navidad", "Lote de limpieza", "Caja regalo", "Lote desayuno"},
         {"básico", "especial", "premium", "familiar"}},
        {"Varios", "VAR", 1, Tallas::Ninguna, 0.1, 6, 2, "ud", false,
         {"Bolsa de papel", "Envoltorio regalo", "Paraguas", "Mechero", "Llavero", "Tarjeta regalo"},
         {"pequeño", "grande", "surtido", "plegable"}},
    };
    return f;
}

// Sizes run from small to large, because articulos() gives an article a run of neighbours such as
// 38, 40, 42. An empty list is the sign that the family has no sizes. The lists are static, so the
// reference stays valid.
const QStringList& tallas_de(Tallas t)
{
    static const QStringList ropa = lista({"XS", "S", "M", "L", "XL", "XXL"});
    static const QStringList pantalon = lista({"36", "38", "40", "42", "44", "46", "48"});
    static const QStringList calzado = lista({"36", "37", "38", "39", "40", "41", "42", "43", "44", "45", "46"});
    static const QStringList infantil = lista({"2 años", "4 años", "6 años", "8 años", "10 años", "12 años", "14 años"});
    static const QStringList ninguna;
    switch (t) {
    case Tallas::Ropa:
        return ropa;
    case Tallas::Pantalon:
        return pantalon;
    case Tallas::Calzado:
        return calzado;
    case Tallas::Infantil:
        return infantil;
    case Tallas::Ninguna:
        break;
    }
    return ninguna;
}

// The comparison is byte by byte, accents and capitals included. A name that is not found gives
// -1, which the callers only compare with valid indices, so their special case would simply never
// apply.
int indice_familia(const char* nombre)
{
    const auto& f = familias();
    for (std::size_t i = 0; i < f.size(); ++i)
        if (qstrcmp(f[i].nombre, nombre) == 0)
            return static_cast<int>(i);
    return -1;
}

struct TipoImpuesto {
    int codigo;
    const char* nombre;
    double iva, recargo;
};
// Rows must stay in the order of their codes, as articulos() reads them with code - 1. The IVA
// rates must also differ from one another, because an article keeps only its rate and its code is
// found again from it.
const TipoImpuesto kTiposImpuesto[] = {
    {1, "IVA General", 21, 5.2}, {2, "IVA Reducido", 10, 1.4}, {3, "IVA Superreducido", 4, 0.5}, {4, "Exento", 0, 0}};

// Only the first `pagos` places of both arrays count, and their percentages must add up to 100
// (33, 33 and 34 for three instalments). The arrays limit a method to three instalments.
struct FormaPago {
    int codigo;
    const char* nombre;
    int pagos;
    std::array<int, 3> dias;
    std::array<double, 3> porcentajes;
};
// The position is the code minus one, which is how plazos() finds the method of a customer or
// supplier.
const FormaPago kFormasPago[] = {
    {1, "Contado", 1, {0, 0, 0}, {100, 0, 0}},
    {2, "Recibo a 30 días", 1, {30, 0, 0}, {100, 0, 0}},
    {3, "Giro 30-60 días", 2, {30, 60, 0}, {50, 50, 0}},
    {4, "Giro 30-60-90 días", 3, {30, 60, 90}, {33, 33, 34}},
    {5, "Transferencia a 15 días", 1, {15, 0, 0}, {100, 0, 0}},
    {6, "Domiciliación a 60 días", 1, {60, 0, 0}, {100, 0, 0}},
};
// Must match the rows above: it limits the lookup in plazos() and sizes the weights with which
// tercero() chooses a method.
constexpr int kNumFormasPago = 6;

// ---- small helpers -----------------------------------------------------------------------

// Amounts of the generated data are in euros: cents unless told otherwise.
double centimos(double x, int decimales = 2)
{
    return redondea(x, decimales);
}

// Gives yyyy-MM-dd, a form in which the order of the texts is the order of the dates.
QString iso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// The remainder of dividing by 23 chooses the letter: 12345678 leaves 14, which is Z.
QChar letra_dni(qint64 numero)
{
    static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    return QChar::fromLatin1(letras[numero % 23]);
}

// CIF: organisation letter, province and number (7 digits), check character.
QString cif(Azar& a, const QString& letra)
{
    const QString cifras = a.cifras(7);
    int pares = 0, impares = 0;
    // Counting from one, the digits in odd places are doubled and the digits of the product added;
    // the others are added as they are. For 1234567 the odd places give 2 + 6 + 1 + 5 = 14 and the
    // even ones 2 + 4 + 6 = 12.
    for (int i = 0; i < 7; ++i) {
        const int d = cifras.at(i).unicode() - '0';
        if (i % 2 == 0) {
            const int doble = d * 2;
            impares += doble / 10 + doble % 10;
        } else {
            pares += d;
        }
    }
    // The outer remainder turns 10 into 0. With the sum 26 of the example above the control is 10
    // - 6 = 4, written "4" or, for the letters that want one, "D".
    const int control = (10 - (pares + impares) % 10) % 10;
    // Letters A, B, E, H take a digit; P, Q, S, K a letter; the rest either (digit here).
    static const char letras_control[] = "JABCDEFGHI";
    // N and W take a letter as well. The callers here pass A or B, so the numbers they get end in
    // a digit.
    const bool con_letra = QStringLiteral("PQSKNW").contains(letra);
    return letra + cifras + (con_letra ? QChar::fromLatin1(letras_control[control]) : QChar(u'0' + control));
}

QString nif_persona(Azar& a)
{
    // The number may have seven digits, so it is padded to eight: 1000000 becomes 01000000. The
    // letter is worked out from the number, which padding does not alter.
    const qint64 numero = a.entero(1000000, 79999999);
    return QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')) + letra_dni(numero);
}

// EAN-13 check digit of the first twelve digits.
QChar digito_ean13(const QString& doce)
{
    // Places alternate the weights 1 and 3 from the left, and the check digit completes the sum to
    // a multiple of ten. For 841234567890 the sum is 33 + 3 * 24 = 105, so the digit is 5. The
    // text must hold at least twelve digits.
    int suma = 0;
    for (int i = 0; i < 12; ++i)
        suma += (doce.at(i).unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    return QChar(u'0' + (10 - suma % 10) % 10);
}

// Check digit of a bank account part (CCC): weights 1, 2, 4, 8, 5, 10, 9, 7, 3, 6.
int digito_ccc(const QString& diez)
{
    static const int pesos[] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += (diez.at(i).unicode() - '0') * pesos[i];
    // The subtraction gives 1 to 11, and the two results that do not fit in one digit become 1
    // (from 10) and 0 (from 11). For 0021000418 the weighted sum is 95, the remainder 7 and the
    // digit 4.
    const int d = 11 - suma % 11;
    return d == 11 ? 0 : (d == 10 ? 1 : d);
}

// Lower-case ASCII for mail addresses and web names: accents dropped, blanks and signs out.
QString ascii(const QString& texto)
{
    // The decomposed form separates the accent from its letter, so the letter itself is kept:
    // "Íñigo" becomes "inigo". Dots, commas and blanks vanish too, which joins words: "Hermanos
    // Ruiz" gives "hermanosruiz".
    const QString d = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (QChar c : d) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isLetterOrNumber() && c.unicode() < 128)
            r += c.toLower();
    }
    return r;
}

QString corta(const QString& texto, int tamano)
{
    // The result never exceeds `tamano`, the width of the field it is meant for. The cut goes back
    // to the last blank so that no word is split, but only when that blank lies past the middle;
    // otherwise too much text would go. "Calle Mayor" cut to 8 is first "Calle Ma" and then
    // "Calle".
    if (texto.size() <= tamano)
        return texto;
    QString r = texto.left(tamano);
    const qsizetype blanco = r.lastIndexOf(QLatin1Char(' '));
    if (blanco > tamano / 2)
        r.truncate(blanco);
    return r.trimmed();
}

QString telefono(Azar& a, const QString& prefijo)
{
    // Nine digits: the province prefix and the rest, written in groups.
    const QString resto = a.cifras(9 - static_cast<int>(prefijo.size()));
    const QString n = prefijo + resto;
    // The grouping depends on the length of the prefix: 91 gives "91 234 56 78" and 976 gives "976
    // 23 45 67". Both make nine digits.
    if (prefijo.size() == 2)
        return n.left(2) + QLatin1Char(' ') + n.mid(2, 3) + QLatin1Char(' ') + n.mid(5, 2) + QLatin1Char(' ') + n.mid(7, 2);
    return n.left(3) + QLatin1Char(' ') + n.mid(3, 2) + QLatin1Char(' ') + n.mid(5, 2) + QLatin1Char(' ') + n.mid(7, 2);
}

QString movil(Azar& a)
{
    // The first digit is 6 or 7 and eight random digits follow, grouped like the numbers with a
    // three-digit prefix.
    const QString n = QString::number(a.entero(6, 7)) + a.cifras(8);
    return n.left(3) + QLatin1Char(' ') + n.mid(3, 2) + QLatin1Char(' ') + n.mid(5, 2) + QLatin1Char(' ') + n.mid(7, 2);
}

// ---- generated records kept in memory -------------------------------------------------

struct Direccion {
    QString domicilio;
    int codigo_postal = 0;
    QString poblacion, provincia, pais;
    QString prefijo;  // of the phones
    int zona = 0;
};

// Codes and account are texts because their leading zeros count. An object left as it is stands
// for a party without a bank and writes empty texts and postal code 0.
struct DatosBanco {
    QString banco, domicilio, entidad, sucursal, dc, cuenta;
    int codigo_postal = 0;
    QString poblacion, provincia, pais;
};

// The values given here are the ones a cash customer keeps: tariff 1, no discount group, cash
// payment and no payment days. tercero() replaces them for the other customers and for suppliers.
struct Tercero {
    int codigo = 0;
    QString razon, titular;
    Direccion dir;
    QString telefono;
    int tarifa = 1, grupo = 0;
    // "R" adds the equivalence surcharge to the lines of documents, "E" takes the IVA off sales,
    // and "I" leaves the article's IVA alone.
    QString impuestos = QStringLiteral("I");
    // Payment days of the month; 0 means none. tercero() sets the second only together with the
    // first, and always later than it.
    int forma_pago = 1, dia1 = 0, dia2 = 0;
    int representante = 0;
    QString portes = QStringLiteral("D");
    double dto_pp = 0;
    std::optional<DatosBanco> banco;
};

struct Agente {
    QString nombre;
    double comision = 0;
    QString aplicar;
};

// One generated article as the later steps need it. It is completed in stages: first pass without
// prices, then the cost of composites, and the nine prices only while the rows are written.
struct Articulo {
    QString referencia, descripcion;
    int familia = 0;   // index in familias()
    double iva = 0, recargo = 0;
    double coste = 0;
    // Prices of the nine tariffs before tax. Sales documents use them as they are, with the IVA in
    // its own column; tickets add the IVA to the first one.
    std::array<double, 9> pvp{};
    int grupo = 0;
    bool bascula = false;
    // `tallas` is 0 for an article without sizes, and `talla_desde` then means nothing.
    int talla_desde = 0, tallas = 0;  // rows in Generador::tallas_
    // Set only when components were found; an article of the composites' family can therefore
    // remain a plain one.
    bool compuesto = false;
};

// ---- inserts -------------------------------------------------------------------------

// One prepared INSERT reused for every row: values are bound by position, in the order of the
// field list given (names checked against the catalogue).
class Insercion {
public:
    Insercion(QSqlDatabase db, const QString& tabla, const QStringList& campos) : q_(db), n_(static_cast<int>(campos.size()))
    {
        // Checking the names here makes a misspelt table or field fail when the insert is built,
        // with its name in the message, and before any row is written.
        const Tabla* t = catalogo().tabla(tabla);
        if (!t)
            throw ErrorTPV(nerror::BaseDatos, QStringLiteral("El catálogo no declara la tabla ") + tabla);
        QStringList columnas, marcas;
        for (const QString& c : campos) {
            if (!t->campo(c))
                throw ErrorTPV(nerror::BaseDatos, QStringLiteral("La tabla %1 no tiene el campo %2").arg(tabla, c));
            columnas << nombre_sql(c);
            marcas << QStringLiteral("?");
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(nombre_sql(t->nombre), columnas.join(QStringLiteral(", ")),
                                     marcas.join(QStringLiteral(", ")));
        if (!q_.prepare(sql))
            lanza_error_bd(q_.lastError(), sql);
    }
    // Binds at the next position and moves on. Nothing compares the value with the field it lands
    // in, so the order of the values must be that of the field list.
    Insercion& operator<<(const QVariant& v)
    {
        q_.bindValue(pos_++, v);
        return *this;
    }
    // Texts the windows read are never NULL: a null text goes in as the empty text.
    Insercion& operator<<(const QString& v) { return *this << (v.isNull() ? QVariant(QStringLiteral("")) : QVariant(v)); }
    // Needed because a text literal would otherwise prefer the bool overload: a pointer turns into
    // bool by a built-in conversion, which wins over one to QString or QVariant, and the field
    // would receive 1.
    Insercion& operator<<(const char* v) { return *this << QVariant(QString::fromUtf8(v)); }
    Insercion& operator<<(int v) { return *this << QVariant(v); }
    Insercion& operator<<(double v) { return *this << QVariant(v); }
    Insercion& operator<<(bool v) { return *this << QVariant(v ? 1 : 0); }
    void ejecuta()
    {
        // A missing or extra value is caught here by its count, before the row is written. Two
        // values in the wrong order are not, as the count is the same.
        if (pos_ != n_)
            throw ErrorTPV(nerror::ArgumentoNoValido,
                           QStringLiteral("Se han dado %1 valores para %2 campos").arg(pos_).arg(n_));
        if (!q_.exec())
            lanza_error_bd(q_.lastError(), QStringLiteral("Generando datos"));
        // Only now does the next row start at the first field. The prepared statement is kept, and
        // since the count must be complete, no value of the last row can slip into the next.
        pos_ = 0;
    }

private:
    QSqlQuery q_;
    int n_ = 0;
    int pos_ = 0;
};

// A transaction that is committed and begun again every so many rows.
class Lote {
public:
    // The first transaction is open from construction on, so rows inserted before the first call
    // of fila() belong to it too.
    explicit Lote(QSqlDatabase db, int filas = 50000) : db_(db), filas_(filas) { tr_ = std::make_unique<Transaccion>(db_); }
    void fila()
    {
        // Counts rows, not documents, so a commit can fall between the lines of a document and its
        // header. With the default, rows 50000, 100000 and so on close a transaction and open the
        // next.
        if (++cuenta_ % filas_ == 0) {
            tr_->confirma();
            tr_ = std::make_unique<Transaccion>(db_);
        }
    }
    // Must end each step: rows since the last full batch are committed here. No new transaction is
    // opened afterwards, so the object takes no further rows.
    void confirma() { tr_->confirma(); }

private:
    QSqlDatabase db_;
    int filas_;
    long long cuenta_ = 0;
    std::unique_ptr<Transaccion> tr_;
};

// The due date moved to the party's payment days.
QDate ajusta_dia_pago(const QDate& fecha, int dia1, int dia2)
{
    // A payment day the month does not have becomes the 28th, whatever the month's length: day 30
    // in February and day 31 in April both give the 28th.
    auto dia_de = [](int anyo, int mes, int dia) {
        const QDate primero(anyo, mes, 1);
        return dia > primero.daysInMonth() ? QDate(anyo, mes, 28) : QDate(anyo, mes, dia);
    };
    // Only its year and month are used. Adding a month shortens the day where needed, so 31
    // January leads to February and does not jump to March.
    const QDate siguiente = fecha.addMonths(1);
    const int dia = fecha.day();
    // The next payment day on or after the date is taken, which needs dia1 < dia2. With 10 and 25,
    // the 8th moves to the 10th, the 15th to the 25th, and the 28th to the 10th of the following
    // month.
    if (dia1 != 0) {
        if (dia <= dia1)
            return dia_de(fecha.year(), fecha.month(), dia1);
        if (dia2 != 0 && dia <= dia2)
            return dia_de(fecha.year(), fecha.month(), dia2);
        return dia_de(siguiente.year(), siguiente.month(), dia1);
    }
    // A party with only the second day set is treated as having that single day; with neither, the
    // date stays as it came.
    if (dia2 != 0) {
        if (dia <= dia2)
            return dia_de(fecha.year(), fecha.month(), dia2);
        return dia_de(siguiente.year(), siguiente.month(), dia2);
    }
    return fecha;
}

// ---- the generator ----------------------------------------------------------------------

// What the generator puts in each type beside what the table of types says of it (its tables
// and the treasury table of its instalments).
struct TipoVenta {
    const QString& tipo;
    const char* numero_recibo; // of its treasury table's rows, nullptr when it has none
    const char* palabra;       // "Factura" / "Nota" in the receipt's description
    bool factura;              // "Cierre Caja" and "Pedido Servido"
    bool albaran;              // "Pedido Servido"
    int dias_caducidad;        // 0: no expiry date
};

// ventas() runs once per row in this order, and the position decides the random stream. Adding a
// row in the middle changes the data of the types after it for the same seed.
const TipoVenta kTiposVenta[] = {
    {TipoPresupuestosVenta, nullptr, nullptr, false, false, 30},
    {TipoFacturasProForma, nullptr, nullptr, false, false, 15},
    {TipoPedidosClientes, nullptr, nullptr, false, false, 0},
    {TipoAlbaranesVenta, nullptr, nullptr, false, true, 0},
    {TipoFacturasVenta, "Numero Recibo", "Factura", true, false, 0},
    {TipoNotasVenta, "Numero Cobro", "Nota", false, false, 0},
};

// One kind of purchase document. `palabra` is read only for types with a treasury table, which is
// why orders and delivery notes can leave it null.
struct TipoCompra {
    const QString& tipo;
    const char* referencia;  // the supplier's own number of the document
    const char* prefijo;     // of that number
    const char* palabra;     // "Factura" / "Nota" in the payment's description
};

const TipoCompra kTiposCompra[] = {
    {TipoPedidosProveedores, "Su Pedido", "PED", nullptr},
    {TipoAlbaranesCompra, "Su Albaran", "ALB", nullptr},
    {TipoFacturasCompra, "Su Factura", "FRA", "Factura"},
    {TipoNotasCompra, "Su Nota", "NT", "Nota"},
};

class Generador {
public:
    Generador(QSqlDatabase db, const VolumenesGenerador& v, const std::function<void(const QString&)>& progreso, int empresa)
        : db_(db), v_(v), progreso_(progreso), empresa_(empresa)
    {
        // Without a fixed day the data hang on today's date, so the same seed gives the same file
        // only on the same day or when `hoy` is set.
        hoy_ = v.hoy.isValid() ? v.hoy : QDate::currentDate();
        // With today included this covers 730 days, about two years.
        const QDate desde = hoy_.addDays(-729);
        for (QDate d = desde; d <= hoy_; d = d.addDays(1)) {
            const bool festivo = (d.month() == 1 && d.day() == 1) || (d.month() == 12 && d.day() == 25);
            // Sundays, 1 January and 25 December are left out, so tickets, documents and cash
            // movements never carry those dates. The list cannot come out empty, which dia_de()
            // depends on.
            if (d.dayOfWeek() != 7 && !festivo)
                dias_.push_back(d);
        }
        // The texts are made once and shared by index with dias_, as tickets would otherwise
        // format the same day many times.
        for (const QDate& d : dias_)
            dias_iso_.push_back(iso(d));
    }

    // The order is a chain of needs: customers refer to representatives, articles to suppliers and
    // offers, and the documents read the vectors the master steps filled. The articles must exist
    // before any ticket, sale or purchase.
    void genera()
    {
        // The totals of receipts and of the kept document totals follow the options written in
        // "Datos Empresa" below, whatever company's options are in use; those are put back.
        const OpcionesEmpresa enUso = vp();
        // The destructor puts the options back however the function ends, an exception included.
        // The copy is declared before this object because it is held by reference and must outlive
        // it.
        struct Repone {
            const OpcionesEmpresa& o;
            ~Repone() { static_cast<OpcionesEmpresa&>(vp()) = o; }
        } repone{enUso};
        // Assigning through the base type replaces only the company's options and leaves whatever
        // else vp() holds untouched.
        static_cast<OpcionesEmpresa&>(vp()) = opciones_generadas();
        empresa();
        auxiliares();
        agentes();
        proveedores();
        clientes();
        articulos();
        tickets();
        // Sales take the streams 101 to 106 and purchases 107 to 110. The smaller numbers belong
        // to the master steps, the tickets and the cash movements.
        std::uint64_t flujo = 100;
        for (const TipoVenta& t : kTiposVenta)
            ventas(t, ++flujo);
        for (const TipoCompra& t : kTiposCompra)
            compras(t, ++flujo);
        movimientos(QStringLiteral("Ingresos"), QStringLiteral("Numero Ingreso"), v_.ingresos, 71);
        movimientos(QStringLiteral("Gastos"), QStringLiteral("Numero Gasto"), v_.gastos, 72);
        // Must follow every step that writes documents, because it is handed only the connection
        // and works over what the file holds by then.
        guarda_totales_todos(db_);
        avisa(QStringLiteral("Totales de los documentos guardados"));
    }

private:
    void avisa(const QString& texto)
    {
        if (progreso_)
            progreso_(texto);
    }

    // Two steps given the same number would draw the same sequence. The numbers in use are 1 to 7,
    // 71, 72 and 101 to 110.
    Azar azar(std::uint64_t flujo) const { return Azar(v_.semilla, flujo); }

    // Day of the k-th of n items spread evenly over the shop's open days, oldest first.
    int dia_de(long long k, long long n) const
    {
        if (n <= 0)
            return static_cast<int>(dias_.size()) - 1;
        // Multiplying before dividing keeps the spread even, and 64 bits keep the product from
        // overflowing. With 620 days and 100 documents, number 0 falls on day 0, number 50 on day
        // 310 and number 99 on day 613. For k < n the index is always valid, and it never goes
        // back as k grows.
        return static_cast<int>(k * static_cast<long long>(dias_.size()) / n);
    }

    Direccion direccion(Azar& a)
    {
        const auto& ps = provincias();
        std::vector<int> pesos;
        for (const Provincia& p : ps)
            pesos.push_back(p.peso);
        const Provincia& p = ps[static_cast<std::size_t>(a.por_pesos(pesos))];
        const std::vector<Poblacion>& pobs = p.poblaciones;
        const Poblacion& pob = pobs[static_cast<std::size_t>(a.entero(0, static_cast<int>(pobs.size()) - 1))];
        Direccion d;
        QString dom = a.elige(vias()) + QLatin1Char(' ') + a.elige(nombres_via()) + QStringLiteral(", ") +
                      QString::number(a.entero(1, 180));
        // Half of the addresses get a floor from 1 to 9 and a door from A to F.
        if (a.prob(0.5))
            dom += QStringLiteral(", %1º %2").arg(a.entero(1, 9)).arg(QChar(u'A' + a.entero(0, 5)));
        d.domicilio = corta(dom, 40);
        // Any number between the limits is taken, so the postal code always agrees with the town
        // and the province.
        d.codigo_postal = a.entero(pob.cp_desde, pob.cp_hasta);
        d.poblacion = QString::fromUtf8(pob.nombre);
        d.provincia = QString::fromUtf8(p.nombre);
        d.pais = QStringLiteral("España");
        d.prefijo = QString::fromLatin1(p.prefijo_telefono);
        d.zona = p.zona;
        // Only the capital stays in zone 1. Another town of the province is sent to zone 2 or 3 by
        // chance, so two addresses in the same town can lie in different zones.
        if (d.zona == 1 && d.poblacion != QLatin1String("Madrid"))
            d.zona = a.prob(0.5) ? 2 : 3;
        return d;
    }

    DatosBanco banco(Azar& a, const Direccion& dir)
    {
        const Banco& b = kBancos[a.entero(0, static_cast<int>(std::size(kBancos)) - 1)];
        DatosBanco r;
        r.banco = QString::fromUtf8(b.nombre);
        r.domicilio = corta(a.elige(vias()) + QLatin1Char(' ') + a.elige(nombres_via()) + QStringLiteral(", ") +
                                QString::number(a.entero(1, 90)),
                            40);
        r.entidad = QString::fromLatin1(b.entidad);
        r.sucursal = a.cifras(4);
        r.cuenta = a.cifras(10);
        // The two check digits guard different parts: the first covers bank and branch, filled
        // with two zeros to reach the ten digits digito_ccc() reads, the second the account
        // number. Bank 2100 with branch 0418 has 4 as its first digit.
        r.dc = QString::number(digito_ccc(QStringLiteral("00") + r.entidad + r.sucursal)) +
               QString::number(digito_ccc(r.cuenta));
        // The branch is placed in the party's own town, so only its street is drawn.
        r.codigo_postal = dir.codigo_postal;
        r.poblacion = dir.poblacion;
        r.provincia = dir.provincia;
        r.pais = dir.pais;
        return r;
    }

    struct Persona {
        QString nombre, apellido1, apellido2;
        QString completo() const { return nombre + QLatin1Char(' ') + apellido1 + QLatin1Char(' ') + apellido2; }
        QString ordenado() const { return apellido1 + QLatin1Char(' ') + apellido2 + QStringLiteral(", ") + nombre; }
    };
    Persona persona(Azar& a)
    {
        Persona p{a.elige(nombres()), a.elige(apellidos()), a.elige(apellidos())};
        // Draws again until both surnames differ; the list has many different ones, so this ends
        // quickly.
        while (p.apellido2 == p.apellido1)
            p.apellido2 = a.elige(apellidos());
        return p;
    }

    QString correo(Azar& a, const Persona& p)
    {
        // ascii() removes accents and signs first, so that "José García" can become jose.garcia
        // before the domain. Four in ten carry a number from 1 to 99. Addresses can still repeat,
        // as nothing compares them.
        return corta(ascii(p.nombre) + QLatin1Char('.') + ascii(p.apellido1) +
                         (a.prob(0.4) ? QString::number(a.entero(1, 99)) : QString()) + QLatin1Char('@') +
                         a.elige(dominios()),
                     50);
    }

    // The limits are days counted back from hoy_, with the larger one first: fecha_pasada(a, 3650,
    // 100) lies between 100 days and about ten years ago.
    QDate fecha_pasada(Azar& a, int dias_max, int dias_min = 0) const { return hoy_.addDays(-a.entero(dias_min, dias_max)); }

    // ---- company and small masters ----

    void empresa()
    {
        Azar a = azar(1);
        const OpcionesEmpresa o = opciones_generadas();
        Lote lote(db_);
        // The table keeps a single company row, so one that came with the file is removed before
        // the new one goes in, inside the same transaction.
        ejecuta(db_, QStringLiteral("DELETE FROM \"Datos Empresa\""));
        Insercion ins(db_, QStringLiteral("Datos Empresa"),
                      {"Codigo", "Nombre", "Razon Social", "Año", "Actividad", "Domicilio", "Codigo Postal",
                       "Poblacion", "Provincia", "Pais", "Telefono 1", "Telefono 2", "Fax", "E-Mail", "Web", "NIF",
                       "Afiliacion", "Registro Mercantil", "Observaciones", "Decimales Pesetas", "Decimales Euros",
                       "Decimales Cantidades", "Decimales Descuento", "Moneda Principal", "Dual", "Avisar Riesgo",
                       "Actualizar PVP", "Preguntar Talla", "Contraseña", "Tickets Rapidos", "Cliente Tickets",
                       "Cliente Tarjeta", "Caja Recibos", "Caja Pagos", "Estado", "Archivo Imagen"});
        // The numbers near the end tie in with other steps: customers 1 and 2 are the cash and
        // card customers that clientes() writes first, and till 1 serves receipts and payments.
        // The decimals and the currency come from the same options genera() puts in force, so
        // stored and computed amounts agree.
        ins << empresa_ << "Empresa de Pruebas" << "Empresa de Pruebas S.L." << hoy_.year()
            << "Comercio al por menor" << "Calle Mayor, 12" << 28013 << "Madrid" << "Madrid" << "España"
            << "91 547 12 30" << "91 547 12 31" << "91 547 12 32" << "info@empresadepruebas.es"
            << "www.empresadepruebas.es" << cif(a, QStringLiteral("B")) << "28/10234567/85"
            << "Registro Mercantil de Madrid, Tomo 12345, Folio 67, Hoja M-198765"
            << "Datos generados para pruebas y medidas." << o.DecimalesPesetas << o.DecimalesEuros
            << o.DecimalesCantidades << o.DecimalesDescuento << o.MonedaPrincipal << true << true << false
            << true << "" << false << 1 << 2 << 1 << 1 << "Pendiente" << "";
        ins.ejecuta();
        lote.confirma();
        avisa(QStringLiteral("Datos Empresa: 1"));
    }

    void auxiliares()
    {
        Azar a = azar(2);
        Lote lote(db_);
        {
            Insercion ins(db_, QStringLiteral("Tipos de Impuestos"), {"Codigo", "Nombre", "IVA", "Recargo", "Observaciones"});
            for (const TipoImpuesto& t : kTiposImpuesto) {
                ins << t.codigo << t.nombre << t.iva << t.recargo << "";
                ins.ejecuta();
            }
        }
        {
            // The table has twelve pairs of days and percentage for each method, while kFormasPago
            // knows three; the rest are written as 0 so that no field stays empty.
            QStringList campos = {"Codigo", "Numero Pagos", "Nombre"};
            for (int k = 1; k <= 12; ++k)
                campos << QStringLiteral("Dias Pago %1").arg(k) << QStringLiteral("Porcentaje Pago %1").arg(k);
            Insercion ins(db_, QStringLiteral("Formas de Pago"), campos);
            for (const FormaPago& f : kFormasPago) {
                ins << f.codigo << f.pagos << f.nombre;
                for (int k = 0; k < 12; ++k) {
                    if (k < 3)
                        ins << f.dias[static_cast<std::size_t>(k)] << f.porcentajes[static_cast<std::size_t>(k)];
                    else
                        ins << 0 << 0.0;
                }
                ins.ejecuta();
            }
        }
        {
            Insercion ins(db_, QStringLiteral("Familias"), {"Codigo", "Nombre", "Observaciones"});
            int codigo = 0;
            for (const Familia& f : familias()) {
                // The code follows from the position in familias(), and articulos() writes the
                // same number as index plus one.
                ins << ++codigo << f.nombre << "";
                ins.ejecuta();
            }
        }
        {
            Insercion ins(db_, QStringLiteral("Zonas"), {"Codigo", "Nombre", "Observaciones"});
            for (int z = 0; z < kNumZonas; ++z) {
                ins << z + 1 << kZonas[z] << "";
                ins.ejecuta();
            }
        }
        {
            Insercion ins(db_, QStringLiteral("Ofertas"),
                          {"Codigo", "Nombre", "Importe", "Descuento", "Cantidad 1", "Cantidad 2", "Validez", "Desde",
                           "Hasta", "Dia Semana", "Mensaje Oferta", "Texto Mensaje"});
            // The index is the weekday from 1, Monday, to 7, Sunday; 0 stands for no particular
            // day.
            static const char* const kDias[] = {"", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
            for (int o = 1; o <= v_.ofertas; ++o) {
                double importe = 0, descuento = 0, c1 = 0, c2 = 0;
                QString nombre;
                // The four kinds take turns: offers 1 and 5 are percentages, 2 and 6 three for
                // two, 3 and 7 two for one, 4 and 8 a fixed price. Each kind fills its own fields
                // and leaves the others at 0.
                switch (o % 4) {
                case 0:
                    importe = a.elige(QList<double>{0.99, 1.5, 2.95, 4.99, 9.95});
                    nombre = QStringLiteral("Precio especial %1 €").arg(QString::number(importe, 'f', 2).replace('.', ','));
                    break;
                case 1:
                    descuento = a.elige(QList<double>{10, 15, 20, 25, 30});
                    nombre = QStringLiteral("Descuento del %1 %").arg(descuento);
                    break;
                case 2:
                    c1 = 3;
                    c2 = 2;
                    nombre = QStringLiteral("Oferta 3x2");
                    break;
                default:
                    c1 = 2;
                    c2 = 1;
                    nombre = QStringLiteral("Oferta 2x1");
                    break;
                }
                // An offer is limited by dates or by weekday, never by both. About 60 % have
                // dates, 16 % a weekday (0.4 of the rest), and the others no limit.
                const bool validez = a.prob(0.6);
                int dia_semana = 0;
                QVariant desde, hasta;
                if (validez) {
                    // Starting between 120 days ago and 10 days ahead and lasting 14 to 90 days,
                    // offers come out expired, running and still to begin. Without dates both
                    // variants stay invalid and are stored as NULL.
                    const QDate d = hoy_.addDays(a.entero(-120, 10));
                    desde = iso(d);
                    hasta = iso(d.addDays(a.entero(14, 90)));
                } else if (a.prob(0.4)) {
                    // Stops at 6, Saturday, because dias_ holds no Sundays and such an offer would
                    // meet no ticket.
                    dia_semana = a.entero(1, 6);
                    nombre += QStringLiteral(" los ") + QString::fromUtf8(kDias[dia_semana]);
                }
                const bool mensaje = a.prob(0.3);
                ins << o << corta(nombre, 40) << importe << descuento << c1 << c2 << validez << desde << hasta
                    << dia_semana << mensaje << (mensaje ? corta(QStringLiteral("¡") + nombre + QStringLiteral("!"), 40) : QString(""));
                ins.ejecuta();
            }
        }
        {
            // One row: a discount for each customer group by article group; groups 1 to 5 of both.
            ejecuta(db_, QStringLiteral("DELETE FROM \"Tabla Descuentos\""));
            // In a field's name the first digit is the customer's group and the second the
            // article's, and the nested loops below must give the values in this same order.
            QStringList campos;
            for (int p = 0; p <= 9; ++p)
                for (int ar = 0; ar <= 9; ++ar)
                    campos << QStringLiteral("C%1%2").arg(p).arg(ar);
            Insercion ins(db_, QStringLiteral("Tabla Descuentos"), campos);
            for (int p = 0; p <= 9; ++p) {
                for (int ar = 0; ar <= 9; ++ar) {
                    double d = 0;
                    // Groups outside 1 to 5 get no discount. Inside, the sum of both groups
                    // decides: 1 and 1 give 2.5 * (2 + 1) = 7.5, 1 and 2 give 0 because 3 divides
                    // by three, and 2 and 2 give 2.5. The highest value is 10.
                    if (p >= 1 && p <= 5 && ar >= 1 && ar <= 5)
                        d = (p + ar) % 3 == 0 ? 0 : 2.5 * ((p + ar) % 4 + 1);
                    // Kept in memory under the same two digits, so the discount ventas() puts on a
                    // line is the one the table shows.
                    descuentos_[static_cast<std::size_t>(p * 10 + ar)] = d;
                    ins << d;
                }
            }
            // One execution for the whole table: the hundred values above form a single row.
            ins.ejecuta();
        }
        lote.confirma();
        avisa(QStringLiteral("Tipos de impuestos, formas de pago, familias, zonas, ofertas y tabla de descuentos"));
    }

    void agentes()
    {
        Azar a = azar(3);
        Lote lote(db_);
        {
            Insercion ins(db_, QStringLiteral("Representantes"),
                          {"Codigo", "Nombre", "Domicilio", "Codigo Postal", "Poblacion", "Provincia", "Pais",
                           "Telefono 1", "Telefono 2", "Fax", "E-Mail", "NIF", "Comision", "Aplicar Comision",
                           "Antiguedad", "Archivo Imagen", "Banco", "Domicilio Banco", "Codigo Postal Banco",
                           "Poblacion Banco", "Entidad", "Sucursal", "DC", "Cuenta", "Observaciones"});
            for (int r = 1; r <= v_.representantes; ++r) {
                const Persona p = persona(a);
                const Direccion d = direccion(a);
                const DatosBanco b = banco(a, d);
                // Halving a whole number from 4 to 16 gives commissions from 2 to 8 % in steps of
                // a half. The second draw decides whether the base or the total is the amount they
                // apply to.
                Agente ag{p.completo(), static_cast<double>(a.entero(4, 16)) / 2,
                          a.prob(0.5) ? QStringLiteral("Base Imponible") : QStringLiteral("Total")};
                ins << r << corta(ag.nombre, 40) << d.domicilio << d.codigo_postal << d.poblacion << d.provincia
                    << d.pais << telefono(a, d.prefijo) << movil(a) << "" << correo(a, p) << nif_persona(a)
                    << ag.comision << ag.aplicar << iso(fecha_pasada(a, 3650, 100)) << "" << b.banco << b.domicilio
                    << b.codigo_postal << b.poblacion << b.entidad << b.sucursal << b.dc << b.cuenta << "";
                ins.ejecuta();
                // Stored in the order of the codes, so representative r is found at r - 1, as
                // ventas() does.
                representantes_.push_back(ag);
            }
        }
        {
            Insercion ins(db_, QStringLiteral("Dependientes"),
                          {"Codigo", "Nombre", "Domicilio", "Codigo Postal", "Poblacion", "Provincia", "Pais",
                           "Telefono 1", "Telefono 2", "Fax", "E-Mail", "NIF", "Antiguedad", "Archivo Imagen",
                           "Precio Hora", "Afiliacion", "Registro", "Banco", "Domicilio Banco",
                           "Codigo Postal Banco", "Poblacion Banco", "Provincia Banco", "Pais Banco", "Entidad",
                           "Sucursal", "DC", "Cuenta", "Observaciones"});
            for (int n = 1; n <= v_.dependientes; ++n) {
                const Persona p = persona(a);
                Direccion d = direccion(a);
                const DatosBanco b = banco(a, d);
                const QString afiliacion = QStringLiteral("28/%1/%2").arg(a.cifras(8), a.cifras(2));
                // The hourly price is also half of a whole number, which gives 9 to 15 in steps of
                // 0.50.
                ins << n << corta(p.completo(), 40) << d.domicilio << d.codigo_postal << d.poblacion << d.provincia
                    << d.pais << movil(a) << "" << "" << correo(a, p) << nif_persona(a)
                    << iso(fecha_pasada(a, 4000, 60)) << "" << static_cast<double>(a.entero(18, 30)) / 2
                    << afiliacion << QStringLiteral("EMP-%1").arg(n, 4, 10, QLatin1Char('0')) << b.banco
                    << b.domicilio << b.codigo_postal << b.poblacion << b.provincia << b.pais << b.entidad
                    << b.sucursal << b.dc << b.cuenta << "";
                ins.ejecuta();
                // The name is kept exactly as stored, shortened to the field, because ventas()
                // writes it as the person who made the document.
                dependientes_ << corta(p.completo(), 40);
            }
        }
        {
            Insercion ins(db_, QStringLiteral("Cajas"), {"Codigo", "Nombre", "Saldo Inicial", "Ubicacion", "Observaciones"});
            static const char* const kUbicaciones[] = {"Entrada principal", "Mostrador central", "Planta primera",
                                                       "Almacén", "Sección textil", "Sección alimentación"};
            for (int c = 1; c <= v_.cajas; ++c) {
                // The first till is the main one and opens with more change than the others. The
                // places are reused from the start after the sixth till.
                const QString nombre = c == 1 ? QStringLiteral("Caja Principal") : QStringLiteral("Caja %1").arg(c);
                ins << c << nombre << (c == 1 ? 150.0 : 100.0) << kUbicaciones[(c - 1) % 6] << "";
                ins.ejecuta();
            }
        }
        lote.confirma();
        avisa(QStringLiteral("Representantes: %1, dependientes: %2, cajas: %3")
                  .arg(v_.representantes)
                  .arg(v_.dependientes)
                  .arg(v_.cajas));
    }

    // ---- customers and suppliers ----

    static QStringList campos_terceros(bool cliente)
    {
        // Customers and suppliers share most fields but not all. tercero() repeats these same
        // conditions when it gives the values, so a field added here needs its value at the
        // matching point there.
        QStringList c = {"Codigo", "Razon Social"};
        if (!cliente)
            c << "Tipo Proveedor";
        c << "Titular" << "Domicilio" << "Codigo Postal" << "Poblacion" << "Provincia" << "Pais" << "Telefono 1"
          << "Telefono 2" << "Fax" << "E-Mail" << "Web" << "NIF";
        if (cliente)
            c << "Zona";
        else
            c << "Codigo Cliente";
        c << "Persona Contacto" << "Telefono Contacto";
        if (cliente)
            c << "Representante";
        c << "Archivo Imagen" << "Observaciones";
        if (cliente)
            c << "Tarifa";
        c << "Tabla Descuento" << "Descuento PP" << "Impuestos";
        if (cliente)
            c << "Copias";
        c << "Forma de Pago" << "Dia Pago 1" << "Dia Pago 2" << "Banco" << "Domicilio Banco" << "Codigo Postal Banco"
          << "Poblacion Banco" << "Provincia Banco" << "Pais Banco" << "Entidad" << "Sucursal" << "DC" << "Cuenta"
          << "Portes" << "Domicilio Envio" << "Codigo Postal Envio" << "Poblacion Envio" << "Provincia Envio"
          << "Pais Envio" << "Antiguedad" << "Riesgo" << "Aviso";
        return c;
    }

    // One customer or supplier row; `generico` for the cash and card customers of tickets.
    void tercero(Insercion& ins, Azar& a, Tercero& t, bool cliente, const QString& generico)
    {
        // Suppliers are always companies, customers three times in ten, and the cash and card
        // customers never. The condition stops early, so the chance is drawn only for ordinary
        // customers.
        const bool es_empresa = generico.isEmpty() && (!cliente || a.prob(0.3));
        const Persona titular = persona(a);
        t.dir = direccion(a);
        QString web, email, nif, contacto, tel_contacto;
        if (!generico.isEmpty()) {
            // The two generic customers keep a real address and the default conditions, but get no
            // holder, tax number, mail, phone or bank.
            t.razon = generico;
            t.titular = QString();
        } else if (es_empresa) {
            const QString forma = a.elige(cliente ? formas_empresa() : formas_proveedor());
            // The marks are replaced one by one because a form holds either the surname or the
            // town; arg() would fill the lowest mark present, whatever its number, with the first
            // text.
            t.razon = corta(QString(forma)
                                .replace(QLatin1String("%1"), titular.apellido1)
                                .replace(QLatin1String("%2"), t.dir.poblacion),
                            40);
            t.titular = corta(titular.completo(), 40);
            // The first two words of the trade name make the web name and the mail address, so
            // both agree: "Comercial García S.L." gives comercialgarcia. It is taken from the
            // shortened name, the one that is stored.
            const QString nombre_web = ascii(t.razon.section(QLatin1Char(' '), 0, 1)).left(30);
            web = QStringLiteral("www.") + nombre_web + QStringLiteral(".es");
            email = QStringLiteral("info@") + nombre_web + QStringLiteral(".es");
            nif = cif(a, a.prob(0.8) ? QStringLiteral("B") : QStringLiteral("A"));
            const Persona c = persona(a);
            contacto = corta(c.completo(), 40);
            tel_contacto = movil(a);
        } else {
            // Private persons are filed surname first ("García López, Ana"), while the holder's
            // name is in natural order.
            t.razon = corta(titular.ordenado(), 40);
            t.titular = corta(titular.completo(), 40);
            email = a.prob(0.7) ? correo(a, titular) : QString();
            nif = nif_persona(a);
        }
        t.telefono = generico.isEmpty() ? telefono(a, t.dir.prefijo) : QString();
        const QString telefono2 = generico.isEmpty() && a.prob(0.5) ? movil(a) : QString();
        const QString fax = es_empresa && a.prob(0.5) ? telefono(a, t.dir.prefijo) : QString();
        if (!generico.isEmpty()) {
            t.forma_pago = 1;
        } else if (cliente) {
            // The drawn index plus one is the code of the method: just over half of the customers
            // pay cash. The array must have as many weights as there are methods.
            t.forma_pago = 1 + a.por_pesos(std::array<int, kNumFormasPago>{55, 15, 10, 5, 10, 5});
            t.tarifa = 1 + a.por_pesos(std::array<int, 4>{80, 10, 7, 3});
            // Group 0 has no discounts in the table; 1 to 5 are the groups that do.
            t.grupo = a.por_pesos(std::array<int, 6>{60, 10, 10, 8, 7, 5});
            // One draw in twenty gives "E" and two give "R"; the rest are "I".
            t.impuestos = QString(QChar(u"IIIIIIIIIIIIIIIIIRRE"[a.entero(0, 19)]));
            t.dto_pp = a.prob(0.85) ? 0.0 : static_cast<double>(a.entero(1, 4));
            if (a.prob(0.2)) {
                // The second day is fifteen days after the first, for example 10 and 25, which
                // keeps the order ajusta_dia_pago() relies on.
                t.dia1 = a.elige(QList<int>{5, 10, 15});
                t.dia2 = a.prob(0.5) ? t.dia1 + 15 : 0;
            }
            // The zone decides the representative, so a zone's customers share one. With 6
            // representatives zone 8 goes to (8 - 1) % 6 + 1 = 2. The remaining three in ten, or
            // all of them when there are no representatives, get 0.
            t.representante = v_.representantes > 0 && a.prob(0.7)
                                  ? (t.dir.zona - 1) % v_.representantes + 1
                                  : 0;
        } else {
            t.forma_pago = 1 + a.por_pesos(std::array<int, kNumFormasPago>{10, 30, 25, 15, 15, 5});
            t.grupo = a.por_pesos(std::array<int, 4>{70, 15, 10, 5});
            t.impuestos = a.prob(0.9) ? QStringLiteral("I") : QStringLiteral("R");
            t.dto_pp = a.prob(0.7) ? 0.0 : static_cast<double>(a.entero(1, 3));
        }
        t.portes = a.prob(0.6) ? QStringLiteral("D") : QStringLiteral("P");
        // Whoever does not pay cash always has a bank, since the instalments copy its data; of
        // those who do, three in ten have one.
        if (generico.isEmpty() && (t.forma_pago != 1 || a.prob(0.3)))
            t.banco = banco(a, t.dir);
        const DatosBanco b = t.banco.value_or(DatosBanco{});
        const bool otra_entrega = generico.isEmpty() && a.prob(0.15);
        // Without a separate delivery address the main one is repeated, so the delivery fields are
        // never left empty.
        const Direccion envio = otra_entrega ? direccion(a) : t.dir;

        ins << t.codigo << t.razon;
        if (!cliente)
            ins << a.elige(tipos_proveedor());
        ins << t.titular << t.dir.domicilio << t.dir.codigo_postal << t.dir.poblacion << t.dir.provincia << t.dir.pais
            << t.telefono << telefono2 << fax << email << web << nif;
        // At the same place in the row a customer has the zone and a supplier the code under which
        // the supplier knows this shop.
        if (cliente)
            ins << t.dir.zona;
        else
            ins << QStringLiteral("C-%1").arg(a.cifras(6));
        ins << contacto << tel_contacto;
        if (cliente)
            ins << t.representante;
        ins << "" << (generico.isEmpty() && a.prob(0.03) ? QStringLiteral("Cliente preferente") : QString(""));
        if (cliente)
            ins << t.tarifa;
        ins << t.grupo << t.dto_pp << t.impuestos;
        if (cliente)
            ins << 1;
        // Six in ten have 0 as their credit limit; the others get a multiple of 500 between 1000
        // and 10000.
        ins << t.forma_pago << t.dia1 << t.dia2 << b.banco << b.domicilio << b.codigo_postal << b.poblacion
            << b.provincia << b.pais << b.entidad << b.sucursal << b.dc << b.cuenta << t.portes << envio.domicilio
            << envio.codigo_postal << envio.poblacion << envio.provincia << envio.pais
            << iso(fecha_pasada(a, 3650, 30)) << (a.prob(0.6) ? 0.0 : 500.0 * a.entero(2, 20))
            << (generico.isEmpty() && a.prob(0.02) ? QStringLiteral("Solicitar pago al contado") : QString(""));
        ins.ejecuta();
    }

    void proveedores()
    {
        Azar a = azar(4);
        Lote lote(db_);
        Insercion ins(db_, QStringLiteral("Proveedores"), campos_terceros(false));
        for (int p = 1; p <= v_.proveedores; ++p) {
            Tercero t;
            t.codigo = p;
            tercero(ins, a, t, false, {});
            // Moved into memory after its row was written; the position is the code minus one.
            proveedores_.push_back(std::move(t));
            lote.fila();
        }
        lote.confirma();
        avisa(QStringLiteral("Proveedores: %1").arg(v_.proveedores));
    }

    void clientes()
    {
        Azar a = azar(5);
        Lote lote(db_);
        Insercion ins(db_, QStringLiteral("Clientes"), campos_terceros(true));
        for (int c = 1; c <= v_.clientes; ++c) {
            Tercero t;
            t.codigo = c;
            // Codes 1 and 2 are reserved: the company row names them as ticket and card customers,
            // tickets() charges to them, and ventas() draws only from the third on.
            const QString generico = c == 1 ? QStringLiteral("CLIENTES CONTADO")
                                            : (c == 2 ? QStringLiteral("CLIENTES TARJETA") : QString());
            tercero(ins, a, t, true, generico);
            clientes_.push_back(std::move(t));
            lote.fila();
        }
        lote.confirma();
        avisa(QStringLiteral("Clientes: %1").arg(v_.clientes));
    }

    // ---- articles ----

    void articulos()
    {
        // Works in three passes. The first invents the articles in memory, the second gives the
        // composites their components and cost, and the third works out prices and writes the
        // rows. Writing earlier would store composites with a cost that is not known yet.
        Azar a = azar(6);
        const auto& fams = familias();
        std::vector<int> pesos;
        int total_pesos = 0;
        for (const Familia& f : fams) {
            pesos.push_back(f.peso);
            total_pesos += f.peso;
        }
        const int lotes = indice_familia("Cestas y Lotes");
        const int fruteria = indice_familia("Frutería");
        std::vector<QStringList> productos, variantes;
        for (const Familia& f : fams) {
            productos.push_back(lista_de(f.productos));
            variantes.push_back(lista_de(f.variantes));
        }

        articulos_.reserve(static_cast<std::size_t>(v_.articulos));
        for (int i = 0; i < v_.articulos; ++i) {
            // The same weighted choice as por_pesos(), with the sum worked out once before the
            // loop. The index moves on only after the weight it points to has been taken off.
            int x = a.entero(0, total_pesos - 1);
            int f = 0;
            while (x >= pesos[static_cast<std::size_t>(f)])
                x -= pesos[static_cast<std::size_t>(f++)];
            // A composite can therefore not appear before index 50, which gives the second pass a
            // range of earlier articles to choose from.
            if (f == lotes && i < 50)  // a composite needs plain articles made before it
                f = 0;
            const Familia& fam = fams[static_cast<std::size_t>(f)];
            Articulo art;
            art.familia = f;
            // The running number makes the reference unique whatever the family: the first
            // article, if it is food, is ALI000001.
            art.referencia = QString::fromLatin1(fam.prefijo) + QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            art.descripcion = corta(a.elige(productos[static_cast<std::size_t>(f)]) + QLatin1Char(' ') +
                                        a.elige(variantes[static_cast<std::size_t>(f)]) + QLatin1Char(' ') + a.elige(marcas()),
                                    40);
            int tipo = fam.tipo_impuesto;
            // Index 0 is the food family. Its articles otherwise keep the family's reduced rate.
            if (f == 0 && a.prob(0.3))
                tipo = 3;  // basic foods at 4 %
            const TipoImpuesto& ti = kTiposImpuesto[tipo - 1];
            art.iva = ti.iva;
            art.recargo = ti.recargo;
            // Most articles of a family are cheap, a few dear.
            const double u = a.real();
            // Squaring a number between 0 and 1 pulls it towards 0. For food, between 0.4 and 9,
            // the middle draw u = 0.5 gives 0.4 + 8.6 * 0.25 = 2.55 and not 4.70.
            art.coste = centimos(fam.coste_min + (fam.coste_max - fam.coste_min) * u * u);
            art.grupo = a.por_pesos(std::array<int, 6>{50, 15, 12, 10, 8, 5});
            art.bascula = f == fruteria;
            const QStringList& tallas = tallas_de(fam.tallas);
            if (!tallas.isEmpty()) {
                // The article's rows in tallas_ are consecutive and begin here, so a start and a
                // count are enough to find them.
                art.talla_desde = static_cast<int>(tallas_.size());
                const int n_colores = a.entero(1, 3);
                const int n_tallas = a.entero(3, std::min<int>(6, static_cast<int>(tallas.size())));
                // The start is limited so that the run fits: with seven sizes and a run of four it
                // lies between 0 and 3.
                const int primera = a.entero(0, static_cast<int>(tallas.size()) - n_tallas);
                QStringList usados;
                for (int c = 0; c < n_colores; ++c) {
                    QString color = a.elige(colores());
                    // Colours must differ, or the article would have the same size and colour
                    // twice. At most three are taken from twelve, so the search ends.
                    while (usados.contains(color))
                        color = a.elige(colores());
                    usados << color;
                    for (int t = primera; t < primera + n_tallas; ++t)
                        tallas_.push_back({tallas.at(t), color});
                }
                // The number of size and colour pairs: two colours in four sizes make 8.
                art.tallas = static_cast<int>(tallas_.size()) - art.talla_desde;
            }
            articulos_.push_back(std::move(art));
        }

        // Composites take their components among earlier articles; their cost is the sum.
        for (int i = 0; i < v_.articulos; ++i) {
            Articulo& art = articulos_[static_cast<std::size_t>(i)];
            if (art.familia != lotes)
                continue;
            // The number of components aimed at; fewer may be found.
            const int n = a.entero(2, 5);
            double coste = 0;
            std::vector<std::pair<int, int>> partes;
            for (int k = 0; k < n; ++k) {
                // A plain article: neither composite, nor with sizes, nor sold by weight.
                for (int intento = 0; intento < 40; ++intento) {
                    // Only earlier articles are tried. Up to 40 attempts look for a suitable one,
                    // and if none is found that component is left out.
                    const int c = a.entero(0, i - 1);
                    const Articulo& comp = articulos_[static_cast<std::size_t>(c)];
                    if (comp.familia == lotes || comp.tallas > 0 || comp.bascula)
                        continue;
                    const int q = a.entero(1, 3);
                    // The index and the quantity are kept, not the article's data, because its
                    // price is still unknown at this point.
                    partes.push_back({c, q});
                    coste += q * comp.coste;
                    break;
                }
            }
            // Without components the article gets a cost of its own between 5 and 30 and remains a
            // plain one, as `compuesto` stays false.
            if (partes.empty()) {
                art.coste = centimos(a.real(5, 30));
                continue;
            }
            art.coste = centimos(coste);
            art.compuesto = true;
            // Entries are added in the order of the articles, which the third pass needs to walk
            // through them with a single index.
            componentes_.push_back({i, partes});
        }

        Lote lote(db_);
        QStringList campos = {"Referencia", "Descripcion", "Familia", "Tipo Impuesto", "Proveedor 1", "Proveedor 2",
                              "Proveedor 3", "Descripcion Corta", "No Actualizar Stock", "Ubicacion", "Stock",
                              "Stock Minimo", "Stock Maximo", "Stock Optimo", "Minimo Vender", "Minimo Comprar",
                              "Referencia Proveedor", "No Avisar Stock", "Preguntar Precio", "Articulo Bascula",
                              "Modificar Descripcion"};
        for (int n = 1; n <= 9; ++n)
            campos << QStringLiteral("PVP %1").arg(n);
        campos << "Observaciones" << "Archivo Imagen" << "Oferta" << "Precio Medio Compra" << "Ultimo Precio Compra";
        for (int n = 1; n <= 9; ++n)
            campos << QStringLiteral("Beneficio PVP %1").arg(n);
        campos << "Medida" << "Unidad Medida" << "Peso" << "Tabla Descuento" << "Fecha Alta" << "Fecha Caducidad"
               << "Dias Garantia" << "Unidades Bulto" << "Compuesto";
        Insercion ins(db_, QStringLiteral("Articulos"), campos);
        Insercion ins_talla(db_, QStringLiteral("Articulos por Tallas"),
                            {"Articulo", "Linea", "Talla", "Color", "Cantidad", "Notas", "Precio Exacto",
                             "Porcentaje Diferencia Precio", "Importe Diferencia Precio"});
        Insercion ins_barras(db_, QStringLiteral("Articulos por Codigos de Barras"),
                             {"Articulo", "Linea", "Codigo Barras", "Descripcion", "Notas"});
        Insercion ins_comp(db_, QStringLiteral("Articulos Compuestos"),
                           {"Articulo", "Linea", "Referencia", "Descripcion", "Cantidad", "Precio"});

        const int varios = indice_familia("Varios");
        const int electronica = indice_familia("Electrónica");
        // Indexed directly by supplier code, so place 0 is not used. Only an article's first
        // supplier lists it.
        articulos_de_proveedor_.resize(static_cast<std::size_t>(std::max(0, v_.proveedores) + 1));
        std::size_t siguiente_compuesto = 0;
        long long filas_tallas = 0, filas_barras = 0, filas_comp = 0;
        // The counter starts at a point that depends on the seed, so files with different seeds
        // usually have different barcodes.
        std::uint64_t ean = a.siguiente() % 10000000000ull;
        for (int i = 0; i < v_.articulos; ++i) {
            Articulo& art = articulos_[static_cast<std::size_t>(i)];
            const Familia& fam = fams[static_cast<std::size_t>(art.familia)];
            const bool compuesto = art.compuesto;
            const int prov1 = v_.proveedores > 0 ? a.entero(1, v_.proveedores) : 0;
            const int prov2 = v_.proveedores > 1 && a.prob(0.3) ? a.entero(1, v_.proveedores) : 0;
            // A third supplier is possible only when there is a second.
            const int prov3 = prov2 != 0 && a.prob(0.3) ? a.entero(1, v_.proveedores) : 0;
            if (prov1 > 0)
                articulos_de_proveedor_[static_cast<std::size_t>(prov1)].push_back(i);
            // Margins fall from tariff 1 to tariff 9; each price follows its margin over the cost.
            std::array<double, 9> beneficio{};
            // With 50 % for tariff 1 the margin falls by 4 points a tariff, to 18 % for tariff 9.
            // It never goes below 5: starting from 30, tariff 8 would have 2 and gets 5. A cost of
            // 10 with a margin of 50 sells at 15.
            beneficio[0] = a.entero(30, 90);
            for (int n = 1; n < 9; ++n)
                beneficio[static_cast<std::size_t>(n)] = std::max(5.0, beneficio[0] - 4.0 * n);
            for (int n = 0; n < 9; ++n)
                art.pvp[static_cast<std::size_t>(n)] = centimos(art.coste * (1 + beneficio[static_cast<std::size_t>(n)] / 100));

            // Stock: the sum of the sizes where the article has them.
            QVector<double> cantidades;
            double stock = 0;
            for (int t = 0; t < art.tallas; ++t) {
                // The quantities are remembered so that the rows by size written below add up to
                // the stock in the article's row.
                const double q = a.entero(0, 12);
                cantidades << q;
                stock += q;
            }
            // Articles sold by weight have a stock with two decimals; the others count whole
            // units.
            if (art.tallas == 0)
                stock = art.bascula ? centimos(a.real(0, 80)) : static_cast<double>(a.entero(0, 250));
            const bool sin_stock = art.familia == varios && a.prob(0.3);  // gift wrapping and the like
            // Three of the six choices are 1, so half of the articles come singly.
            const int bulto = a.elige(QList<int>{1, 1, 1, 6, 12, 24});
            double medida = 1;
            // The string_view makes this a comparison of the text; two plain pointers would only
            // compare addresses.
            if (fam.unidad == std::string_view("g"))
                medida = a.elige(QList<double>{250, 500, 1000});
            else if (fam.unidad == std::string_view("l") || fam.unidad == std::string_view("ml"))
                medida = a.elige(QList<double>{0.33, 0.75, 1, 1.5, 2});
            const bool caduca = fam.caduca && a.prob(0.5);
            const int oferta = v_.ofertas > 0 && a.prob(0.03) ? a.entero(1, v_.ofertas) : 0;

            // The values follow the field list above in groups: the plain fields, the nine prices,
            // five more fields, the nine margins and the rest. A field added to the list needs its
            // value in the same group.
            ins << art.referencia << art.descripcion << art.familia + 1
                << [&] {
                       // Finds the tax code again from the rate, because a food article may have
                       // been moved away from its family's type.
                       for (const TipoImpuesto& t : kTiposImpuesto)
                           if (t.iva == art.iva)
                               return t.codigo;
                       return 1;
                   }()
                << prov1 << prov2 << prov3 << corta(art.descripcion, 25) << sin_stock
                << QStringLiteral("Pasillo %1 - Estante %2").arg(a.entero(1, 20)).arg(QChar(u'A' + a.entero(0, 5)))
                << stock << static_cast<double>(a.entero(0, 10)) << static_cast<double>(a.entero(100, 400))
                << static_cast<double>(a.entero(20, 80)) << (art.bascula ? 0.1 : 1.0) << static_cast<double>(bulto)
                << QStringLiteral("P%1-%2").arg(prov1, 4, 10, QLatin1Char('0')).arg(a.cifras(6)) << a.prob(0.1)
                << (art.familia == varios && a.prob(0.2)) << art.bascula << a.prob(0.02);
            for (double p : art.pvp)
                ins << p;
            // The average purchase price lies between 95 and 103 % of the cost, while the last
            // price is the cost itself.
            ins << "" << "" << oferta << centimos(art.coste * a.real(0.95, 1.03)) << art.coste;
            for (double b : beneficio)
                ins << b;
            // The weight keeps three decimals. An expiry date lies 10 to 400 days ahead and is
            // NULL for articles that have none; electronics carry 730 days of guarantee.
            ins << medida << QString::fromLatin1(fam.unidad) << centimos(a.real(0.05, 3), 3) << art.grupo
                << iso(fecha_pasada(a, 1800, 0))
                << (caduca ? QVariant(iso(hoy_.addDays(a.entero(10, 400)))) : QVariant())
                << (art.familia == electronica ? 730 : 0) << bulto << compuesto;
            ins.ejecuta();
            lote.fila();

            for (int t = 0; t < art.tallas; ++t) {
                const auto& tc = tallas_[static_cast<std::size_t>(art.talla_desde + t)];
                // The largest sizes cost 10 % more. The texts are compared, so 46 counts in
                // trousers and in footwear alike.
                const bool grande = tc.first == QLatin1String("XXL") || tc.first == QLatin1String("48") ||
                                    tc.first == QLatin1String("46");
                ins_talla << art.referencia << t + 1 << tc.first << tc.second << cantidades[t] << "" << 0.0
                          << (grande ? 10.0 : 0.0) << 0.0;
                ins_talla.ejecuta();
                lote.fila();
                ++filas_tallas;
            }

            // Articles sold by weight have no barcode. Of the others, a quarter have none, about
            // 66 % have one and 9 % have two.
            const int codigos = art.bascula ? 0 : (a.prob(0.75) ? (a.prob(0.12) ? 2 : 1) : 0);
            for (int k = 1; k <= codigos; ++k) {
                // "84" and ten digits taken from a counter run through a bijection of 10^10 (an odd
                // factor not divisible by 5), so that no two barcodes repeat.
                ean = (ean + 1) % 10000000000ull;
                // The product must not pass 2^64, or the numbers would no longer be distinct: the
                // counter is below 10^10 and the two factors make 829,348,951, so it stays near
                // 8.3 * 10^18 at most.
                const std::uint64_t mezcla = (ean * 7919ull * 104729ull + 1234567ull) % 10000000000ull;
                const QString doce = QStringLiteral("84%1").arg(static_cast<qulonglong>(mezcla), 10, 10, QLatin1Char('0'));
                // The second code is the one of the box. Its text names at least six units, even
                // when the article comes singly.
                ins_barras << art.referencia << k << doce + digito_ean13(doce)
                           << (k == 1 ? QStringLiteral("Unidad") : QStringLiteral("Caja de %1 unidades").arg(std::max(bulto, 6)))
                           << "";
                ins_barras.ejecuta();
                lote.fila();
                ++filas_barras;
            }

            // The list and the articles are in the same order, so one index that moves forward
            // finds the components without a search.
            if (compuesto && siguiente_compuesto < componentes_.size() && componentes_[siguiente_compuesto].first == i) {
                int linea = 0;
                for (const auto& [c, q] : componentes_[siguiente_compuesto].second) {
                    const Articulo& comp = articulos_[static_cast<std::size_t>(c)];
                    // The component's price is ready because it stands earlier in the list and
                    // this same loop has already worked out its prices. The first tariff is the
                    // one stored.
                    ins_comp << art.referencia << ++linea << comp.referencia << comp.descripcion
                             << static_cast<double>(q) << comp.pvp[0];
                    ins_comp.ejecuta();
                    lote.fila();
                    ++filas_comp;
                }
                ++siguiente_compuesto;
            }
        }
        lote.confirma();
        avisa(QStringLiteral("Artículos: %1 (tallas y colores: %2, códigos de barras: %3, componentes: %4)")
                  .arg(v_.articulos)
                  .arg(filas_tallas)
                  .arg(filas_barras)
                  .arg(filas_comp));
    }

    // A popular article more often than another; the order of popularity is scattered over
    // the codes.
    int articulo_al_azar(Azar& a) const
    {
        // Squaring favours the low ranks: half of the draws fall in the first quarter of them. The
        // vector must not be empty, since its size is the divisor below; the callers leave
        // beforehand in that case.
        const double u = a.real();
        const auto n = static_cast<std::uint64_t>(articulos_.size());
        const auto k = static_cast<std::uint64_t>(u * u * static_cast<double>(n));
        // Turns the rank into an index by a multiplication, so that popular articles are not
        // simply the first codes. Two ranks cannot meet in one index as long as the number of
        // articles shares no factor with the multiplier.
        return static_cast<int>((k * 2654435761ull + 12345ull) % n);
    }

    // ---- tickets ----

    void tickets()
    {
        if (articulos_.empty() || v_.tickets <= 0)
            return;
        Azar a = azar(7);
        Lote lote(db_);
        const TipoDocumento& td = tipo_documento(QString::fromLatin1(TipoTickets));
        Insercion cab(db_, td.cabecera,
                      {"Numero", "Fecha", "Hora", "Moneda", "Cliente", "Caja", "Dependiente", "Cuenta",
                       "Forma de Pago", "Entrega", "Observaciones", "Descuento PP", "Aplazado", "Facturado",
                       "Documento"});
        Insercion lin(db_, td.lineas,
                      {"Numero", "Linea", "Articulo", "Descripcion", "Coste", "Talla", "Color", "Cantidad", "Precio",
                       "Descuento", "IVA", "RE"});
        const QString efectivo = QStringLiteral("Efectivo"), tarjeta = QStringLiteral("Tarjeta"), vacio = QStringLiteral("");
        // Drawing evenly between 1 and 2m - 1 gives the average m: for 3 lines the range is 1 to
        // 5. The lower bound of 1 covers an average of 0.
        const int max_lineas = std::max(1, 2 * v_.lineas_por_ticket_media - 1);
        const long long n = v_.tickets;
        const long long dias = static_cast<long long>(dias_.size());
        long long total_lineas = 0;
        for (long long i = 0; i < n; ++i) {
            const int numero = static_cast<int>(i + 1);
            // One product gives both the day and the time: the quotient is the day, the remainder
            // the part of the day gone by. With 3000 tickets over 620 days, i = 7 gives 4340: day
            // 1, remainder 1340, minute 570 + 308 = 878, that is 14:38. Tickets thus advance with
            // their numbers.
            const long long posicion = i * dias;
            const int dia = static_cast<int>(posicion / n);
            const double fraccion = static_cast<double>(posicion % n) / static_cast<double>(n);
            const int minutos = 570 + static_cast<int>(fraccion * 690);  // 9:30 to 21:00
            // A time alone is stored as a date and time on 30 December 1899, the day zero of
            // Access dates.
            const QString hora = QStringLiteral("1899-12-30T%1:%2:%3")
                                     .arg(minutos / 60, 2, 10, QLatin1Char('0'))
                                     .arg(minutos % 60, 2, 10, QLatin1Char('0'))
                                     .arg(a.entero(0, 59), 2, 10, QLatin1Char('0'));
            const bool con_tarjeta = a.prob(0.35);
            int cliente = con_tarjeta ? 2 : 1;
            // One ticket in eight or so goes to a named customer. With fewer customers than the
            // generic code needs, customer 1 is used, or 0 when there are none.
            if (v_.clientes > 2 && a.prob(0.12))
                cliente = a.entero(3, v_.clientes);
            else if (v_.clientes < cliente)
                cliente = v_.clientes > 0 ? 1 : 0;
            // Four weights are folded onto the tills there are: with two, the first takes 50 + 15
            // and the second 25 + 10. With more than four, only the first four are used.
            const int caja = v_.cajas > 0 ? 1 + a.por_pesos(std::array<int, 4>{50, 25, 15, 10}) % v_.cajas : 0;
            const int dependiente = v_.dependientes > 0 ? a.entero(1, v_.dependientes) : 0;

            const int lineas = a.entero(1, max_lineas);
            double total = 0;
            for (int l = 1; l <= lineas; ++l) {
                const Articulo& art = articulos_[static_cast<std::size_t>(articulo_al_azar(a))];
                QString talla = vacio, color = vacio;
                if (art.tallas > 0) {
                    // Any row of the article's own block in tallas_ will do, so size and colour
                    // always exist for that article.
                    const auto& tc = tallas_[static_cast<std::size_t>(art.talla_desde + a.entero(0, art.tallas - 1))];
                    talla = tc.first;
                    color = tc.second;
                }
                double cantidad = 1;
                if (art.bascula)
                    cantidad = centimos(a.real(0.2, 2.5));
                else if (a.prob(0.15))
                    cantidad = a.entero(2, 4);
                // Never on the first line, so a ticket of one line is always a sale. With more
                // lines the total can still reach 0 or less, which is why the payment below asks
                // for a positive one.
                if (l > 1 && a.prob(0.004))
                    cantidad = -1;  // a unit given back
                // Ticket prices include the IVA and are rounded to cents per unit: 10.00 at 21 %
                // is 12.10. The line keeps the rate and always has 0 as surcharge.
                const double precio = centimos(art.pvp[0] * (1 + art.iva / 100));
                const double descuento = a.prob(0.03) ? a.elige(QList<double>{5, 10, 15}) : 0.0;
                const double importe = cantidad * precio;
                // The sum is built with full precision and rounded once after the last line.
                total += importe - importe * descuento / 100;
                lin << numero << l << art.referencia << art.descripcion << art.coste << talla << color << cantidad
                    << precio << descuento << art.iva << 0.0;
                lin.ejecuta();
                lote.fila();
            }
            total_lineas += lineas;
            total = centimos(total);
            double entrega = total;
            if (!con_tarjeta && total > 0) {
                // Cash: the exact amount or the next note or coin up.
                static const double billetes[] = {1, 2, 5, 10, 20, 50, 100};
                // 0 pays the exact amount; 1 to 3 take the first, second or third value above the
                // total. For 12.35 and 2 the values above are 20 and 50, so 50 is handed over.
                const int eleccion = a.entero(0, 3);
                if (eleccion > 0) {
                    int vistos = 0;
                    for (double b : billetes) {
                        if (b > total && ++vistos == eleccion) {
                            entrega = b;
                            break;
                        }
                    }
                    // Too few values lie above the total, so it is rounded up to tens: 123.40 is
                    // paid with 130, and a total of 60 with 60.
                    if (vistos < eleccion)
                        entrega = std::ceil(total / 10) * 10;
                }
            }
            // Only the last twenty tickets can be left to be paid later, which keeps older ones
            // settled.
            const bool aplazado = i >= n - 20 && a.prob(0.15);
            // The header comes after the lines because the amount handed over depends on their
            // total.
            cab << numero << dias_iso_[static_cast<std::size_t>(dia)] << hora << 2 << cliente << caja << dependiente
                << false << (con_tarjeta ? tarjeta : efectivo) << entrega << vacio << 0.0 << aplazado << false << vacio;
            cab.ejecuta();
            lote.fila();
            if (numero % 50000 == 0)
                avisa(QStringLiteral("Tickets: %1 de %2").arg(numero).arg(n));
        }
        lote.confirma();
        avisa(QStringLiteral("Tickets: %1 (líneas: %2)").arg(n).arg(total_lineas));
    }

    // ---- documents ----

    // Instalments of a document: one row per instalment of the payment method, the last one
    // taking what the rounding of the others left.
    void plazos(Insercion& ins, Azar& a, const Tercero& t, int numero, const QDate& fecha, double total,
                const QString& descripcion, int& siguiente, long long& filas, Lote& lote)
    {
        // The limits keep the index inside the table whatever the party holds. A party without a
        // bank writes empty bank fields.
        const FormaPago& f = kFormasPago[std::clamp(t.forma_pago, 1, kNumFormasPago) - 1];
        const DatosBanco b = t.banco.value_or(DatosBanco{});
        const std::vector<double> importes =
            reparte_plazos(total, std::vector<double>(f.porcentajes.begin(), f.porcentajes.begin() + f.pagos), 2);
        for (int k = 1; k <= f.pagos; ++k) {
            const double importe = importes[static_cast<std::size_t>(k - 1)];
            // The days of the method are counted first and the result then moves to the party's
            // payment day: 10 March plus 30 days is 9 April, which becomes 10 April for someone
            // who pays on the 10th.
            QDate vence = fecha.addDays(f.dias[static_cast<std::size_t>(k - 1)]);
            if (t.dia1 != 0 || t.dia2 != 0)
                vence = ajusta_dia_pago(vence, t.dia1, t.dia2);
            // Old instalments are nearly always paid, those due between five days ago and today
            // half of the time, and future ones never.
            const bool pagado = vence < hoy_.addDays(-5) ? a.prob(0.97) : (vence <= hoy_ && a.prob(0.5));
            // The running number belongs to the caller and goes on from document to document, so
            // it is unique in the table. The document's number and the instalment's order follow
            // further on in the row.
            ins << siguiente++ << iso(vence) << 2 << importe << t.codigo << 1 << iso(fecha)
                << (pagado ? QStringLiteral("Pagado") : QStringLiteral("Pendiente")) << "Madrid" << numero << k
                << descripcion << " " << b.banco << b.domicilio << b.entidad << b.sucursal << b.dc << b.cuenta;
            ins.ejecuta();
            lote.fila();
            ++filas;
        }
    }

    static QStringList campos_plazos(const QString& numero, const QString& tercero)
    {
        // The order is the one in which plazos() gives its values; only the names of the number
        // and of the party vary. The document's number goes into "Factura" for notes as well.
        return {numero, "Vencimiento", "Moneda", "Importe", tercero, "Caja", "Fecha Libramiento", "Estado",
                "Lugar Libramiento", "Factura", "Orden", "Descripcion", "Clausulas", "Banco", "Domicilio Banco",
                "Entidad", "Sucursal", "DC", "Cuenta"};
    }

    void ventas(const TipoVenta& tv, std::uint64_t flujo)
    {
        // Three customers are needed because the first two are the generic ones, which get no
        // sales documents.
        if (articulos_.empty() || clientes_.size() < 3 || v_.documentos_por_tipo <= 0)
            return;
        const TipoDocumento& td = tipo_documento(tv.tipo);
        const QString& tipo = td.nombre;
        Azar a = azar(flujo);
        Lote lote(db_);
        QStringList campos = {"Numero", "Fecha", "Moneda", "Cliente", "Observaciones", "Representante", "Comision",
                              "Aplicar Comision", "Forma de Pago", "Fecha Caducidad", "Realizado por", "Razon Social",
                              "Domicilio", "Codigo Postal", "Poblacion", "Provincia", "Pais", "Telefono", "Notas",
                              "Transportista", "Tipo Portes", "Descuento PP", "Gastos", "Portes", "Facturado",
                              "Documento"};
        // Added at the end of the list, so its value must also be the last one given for the
        // header.
        if (tv.factura)
            campos << "Cierre Caja";
        Insercion cab(db_, td.cabecera, campos);
        Insercion lin(db_, td.lineas,
                      {"Numero", "Linea", "Articulo", "Descripcion", "Coste", "Talla", "Color", "Cantidad", "Precio",
                       "Descuento", "IVA", "RE"});
        // Exists only for types with a treasury table, and serves below as the test of whether
        // instalments are written.
        std::unique_ptr<Insercion> rec;
        if (!td.tabla_tesoreria.isEmpty())
            rec = std::make_unique<Insercion>(
                db_, td.tabla_tesoreria,
                campos_plazos(QString::fromUtf8(tv.numero_recibo), QStringLiteral("Cliente")));
        const int max_lineas = std::max(1, 2 * v_.lineas_por_documento_media - 1);
        const int n = v_.documentos_por_tipo;
        int siguiente_recibo = 1;
        long long filas_lineas = 0, filas_recibos = 0;
        for (int d = 0; d < n; ++d) {
            const int numero = d + 1;
            const QDate fecha = dias_[static_cast<std::size_t>(dia_de(d, n))];
            // Skips indices 0 and 1. Several documents can fall to the same customer.
            const Tercero& c = clientes_[static_cast<std::size_t>(a.entero(2, static_cast<int>(clientes_.size()) - 1))];
            // A customer without a representative leaves this object as it is: commission 0 and an
            // empty text.
            Agente ag;
            if (c.representante > 0)
                ag = representantes_[static_cast<std::size_t>(c.representante - 1)];
            const bool con_portes = a.prob(0.25);
            const double portes = con_portes ? a.elige(QList<double>{6.95, 9.9, 12, 15.5}) : 0.0;
            const double gastos = a.prob(0.08) ? a.elige(QList<double>{3, 5, 10}) : 0.0;
            const int lineas = a.entero(1, max_lineas);
            for (int l = 1; l <= lineas; ++l) {
                const Articulo& art = articulos_[static_cast<std::size_t>(articulo_al_azar(a))];
                QString talla, color;
                if (art.tallas > 0) {
                    const auto& tc = tallas_[static_cast<std::size_t>(art.talla_desde + a.entero(0, art.tallas - 1))];
                    talla = tc.first;
                    color = tc.second;
                }
                const double cantidad = art.bascula ? centimos(a.real(0.5, 10)) : static_cast<double>(a.entero(1, 12));
                // The customer's tariff, counted from 1, chooses the price before tax, which is
                // the one the line carries.
                const double precio = art.pvp[static_cast<std::size_t>(std::clamp(c.tarifa, 1, 9) - 1)];
                // Customer's group and article's group are the two digits of the index: 2 and 2
                // read place 22, a discount of 2.5.
                const double descuento = descuentos_[static_cast<std::size_t>(c.grupo * 10 + art.grupo)];
                // An exempt customer pays no IVA at all, and only one with "R" pays the surcharge
                // on top.
                const double iva = c.impuestos == QLatin1String("E") ? 0.0 : art.iva;
                const double re = c.impuestos == QLatin1String("R") ? art.recargo : 0.0;
                lin << numero << l << art.referencia << art.descripcion << art.coste << talla << color << cantidad
                    << precio << descuento << iva << re;
                lin.ejecuta();
                lote.fila();
            }
            filas_lineas += lineas;
            // The header copies name, address and phone from the customer, so the document carries
            // them itself. The expiry date is NULL for types that have none.
            cab << numero << iso(fecha) << 2 << c.codigo << "" << c.representante << ag.comision << ag.aplicar
                << c.forma_pago
                << (tv.dias_caducidad > 0 ? QVariant(iso(fecha.addDays(tv.dias_caducidad))) : QVariant())
                << (dependientes_.isEmpty() ? QString("") : a.elige(dependientes_)) << c.razon << c.dir.domicilio
                << c.dir.codigo_postal << c.dir.poblacion << c.dir.provincia << c.dir.pais << c.telefono << ""
                << (con_portes ? a.elige(transportistas()) : QString("")) << c.portes << c.dto_pp << gastos << portes
                << false << "";
            if (tv.factura)
                cab << false;
            cab.ejecuta();
            lote.fila();
            if (rec) {
                const QString descripcion = QStringLiteral("Cobro %1 nº %2 del %3")
                                                .arg(QString::fromUtf8(tv.palabra))
                                                .arg(numero)
                                                .arg(fecha.toString(QStringLiteral("dd-MM-yyyy")));
                // The total is asked for by number over the connection, so lines and header must
                // already be inserted at this point; before that there would be nothing to split
                // into instalments.
                plazos(*rec, a, c, numero, fecha, total_documento(db_, tipo, numero), descripcion, siguiente_recibo,
                       filas_recibos, lote);
            }
        }
        lote.confirma();
        QString texto = QStringLiteral("%1: %2 (líneas: %3").arg(tipo).arg(n).arg(filas_lineas);
        if (rec)
            texto += QStringLiteral(", %1: %2").arg(td.tabla_tesoreria).arg(filas_recibos);
        avisa(texto + QLatin1Char(')'));
    }

    void compras(const TipoCompra& tc, std::uint64_t flujo)
    {
        if (articulos_.empty() || proveedores_.empty() || v_.documentos_por_tipo <= 0)
            return;
        const TipoDocumento& td = tipo_documento(tc.tipo);
        const QString& tipo = td.nombre;
        Azar a = azar(flujo);
        Lote lote(db_);
        Insercion cab(db_, td.cabecera,
                      {"Numero", "Fecha", "Proveedor", QString::fromUtf8(tc.referencia), "Forma de Pago",
                       "Observaciones", "Transportista", "Tipo Portes", "Descuento PP", "Gastos", "Portes", "Moneda",
                       "Facturado", "Documento"});
        Insercion lin(db_, td.lineas,
                      {"Numero", "Linea", "Articulo", "Descripcion", "Coste", "Talla", "Color", "Cantidad", "Precio",
                       "Descuento", "IVA", "RE"});
        std::unique_ptr<Insercion> pag;
        if (!td.tabla_tesoreria.isEmpty())
            pag = std::make_unique<Insercion>(db_, td.tabla_tesoreria,
                                              campos_plazos(QStringLiteral("Numero Pago"), QStringLiteral("Proveedor")));
        const int max_lineas = std::max(1, 2 * v_.lineas_por_documento_media - 1);
        const int n = v_.documentos_por_tipo;
        int siguiente_pago = 1;
        long long filas_lineas = 0, filas_pagos = 0;
        for (int d = 0; d < n; ++d) {
            const int numero = d + 1;
            const QDate fecha = dias_[static_cast<std::size_t>(dia_de(d, n))];
            const Tercero& p = proveedores_[static_cast<std::size_t>(a.entero(0, static_cast<int>(proveedores_.size()) - 1))];
            // The list is indexed by supplier code, and the size is checked first so that a code
            // beyond it means no articles of its own.
            const std::vector<int>* propios = static_cast<std::size_t>(p.codigo) < articulos_de_proveedor_.size()
                                                  ? &articulos_de_proveedor_[static_cast<std::size_t>(p.codigo)]
                                                  : nullptr;
            const double portes = a.prob(0.2) ? a.elige(QList<double>{15, 25, 40}) : 0.0;
            const int lineas = a.entero(1, max_lineas);
            for (int l = 1; l <= lineas; ++l) {
                // Four lines in five are articles this supplier is the first to provide; the rest,
                // and all lines of a supplier without any, come from the popular ones.
                const int indice = propios && !propios->empty() && a.prob(0.8)
                                       ? (*propios)[static_cast<std::size_t>(a.entero(0, static_cast<int>(propios->size()) - 1))]
                                       : articulo_al_azar(a);
                const Articulo& art = articulos_[static_cast<std::size_t>(indice)];
                QString talla, color;
                if (art.tallas > 0) {
                    const auto& t = tallas_[static_cast<std::size_t>(art.talla_desde + a.entero(0, art.tallas - 1))];
                    talla = t.first;
                    color = t.second;
                }
                // Goods arrive in box quantities; 12 stands twice and is chosen twice as often as
                // the others. Articles sold by weight come in whole kilos or similar units from 5
                // to 50.
                const double cantidad = art.bascula ? static_cast<double>(a.entero(5, 50))
                                                    : static_cast<double>(a.elige(QList<int>{6, 12, 12, 24, 36, 48, 60}));
                const double descuento = a.prob(0.3) ? a.elige(QList<double>{2, 3, 5}) : 0.0;
                const double re = p.impuestos == QLatin1String("R") ? art.recargo : 0.0;
                // The purchase price is the article's cost, so "Coste" and "Precio" hold the same
                // value and the discount is taken from it.
                lin << numero << l << art.referencia << art.descripcion << art.coste << (talla.isNull() ? QString("") : talla)
                    << (color.isNull() ? QString("") : color) << cantidad << art.coste << descuento << art.iva << re;
                lin.ejecuta();
                lote.fila();
            }
            filas_lineas += lineas;
            // The supplier's own number, for instance FRA, the year and 00042. It is drawn at
            // random, so it does not grow with the document's number.
            const QString su_numero = QStringLiteral("%1-%2/%3")
                                          .arg(QString::fromLatin1(tc.prefijo))
                                          .arg(fecha.year())
                                          .arg(a.entero(1, 99999), 5, 10, QLatin1Char('0'));
            cab << numero << iso(fecha) << p.codigo << su_numero << p.forma_pago << ""
                << (portes > 0 ? a.elige(transportistas()) : QString("")) << p.portes << p.dto_pp << 0.0 << portes
                << 2 << false << "";
            cab.ejecuta();
            lote.fila();
            if (pag) {
                const QString descripcion = QStringLiteral("Pago %1 nº %2 del %3")
                                                .arg(QString::fromUtf8(tc.palabra))
                                                .arg(numero)
                                                .arg(fecha.toString(QStringLiteral("dd-MM-yyyy")));
                // As in sales, the lines and the header must be in the tables before the total is
                // asked for.
                plazos(*pag, a, p, numero, fecha, total_documento(db_, tipo, numero), descripcion, siguiente_pago,
                       filas_pagos, lote);
            }
        }
        lote.confirma();
        QString texto = QStringLiteral("%1: %2 (líneas: %3").arg(tipo).arg(n).arg(filas_lineas);
        if (pag)
            texto += QStringLiteral(", %1: %2").arg(td.tabla_tesoreria).arg(filas_pagos);
        avisa(texto + QLatin1Char(')'));
    }

    void movimientos(const QString& tabla, const QString& campo_numero, int n, std::uint64_t flujo)
    {
        if (n <= 0)
            return;
        Azar a = azar(flujo);
        // The name of the table decides the concepts and the range of the amounts: 20 to 300 for
        // income and 3 to 150 for expenses. Any other name would be treated as expenses.
        const bool ingreso = tabla == QLatin1String("Ingresos");
        static const QStringList conceptos_ingreso =
            lista({"Cambio para caja", "Ingreso de efectivo", "Devolución de proveedor", "Cobro de deuda antigua",
                   "Venta de material usado"});
        static const QStringList conceptos_gasto =
            lista({"Compra de material de oficina", "Limpieza del local", "Reparación de la persiana",
                   "Mensajería urgente", "Café y agua para el personal", "Pago de aparcamiento",
                   "Gasolina de la furgoneta", "Bolsas para la tienda", "Propinas de reparto"});
        static const QStringList causantes =
            lista({"Encargado de tienda", "Gerencia", "Limpiezas Brillante S.L.", "Cerrajería Rápida",
                   "Mensajeros Urbanos", "Estación de servicio", "Papelería del barrio"});
        Lote lote(db_);
        Insercion ins(db_, tabla, {campo_numero, "Fecha", "Moneda", "Importe", "Caja", "Causante", "Descripcion", "Observaciones"});
        for (int i = 0; i < n; ++i) {
            // The index runs evenly over the open days, so the movements are in date order by
            // number. Without tills the movement carries 0.
            ins << i + 1 << dias_iso_[static_cast<std::size_t>(dia_de(i, n))] << 2
                << centimos(a.real(ingreso ? 20 : 3, ingreso ? 300 : 150)) << (v_.cajas > 0 ? a.entero(1, v_.cajas) : 0)
                << a.elige(causantes) << a.elige(ingreso ? conceptos_ingreso : conceptos_gasto) << "";
            ins.ejecuta();
            lote.fila();
        }
        lote.confirma();
        avisa(QStringLiteral("%1: %2").arg(tabla).arg(n));
    }

    QSqlDatabase db_;
    VolumenesGenerador v_;
    std::function<void(const QString&)> progreso_;
    int empresa_ = 1;
    QDate hoy_;
    // The open days, oldest first. dia_de() gives positions in this list, and dias_iso_ holds the
    // same days as texts in the same places.
    std::vector<QDate> dias_;
    std::vector<QString> dias_iso_;
    // Discount by customer's group times ten plus article's group; filled by auxiliares() and read
    // by ventas().
    std::array<double, 100> descuentos_{};
    std::vector<Agente> representantes_;
    QStringList dependientes_;
    std::vector<Tercero> proveedores_, clientes_;
    std::vector<Articulo> articulos_;
    // Size and colour of the articles that have them, one block per article.
    std::vector<std::pair<QString, QString>> tallas_;
    // The composite's index, then the index and quantity of each component, in ascending order of
    // composites.
    std::vector<std::pair<int, std::vector<std::pair<int, int>>>> componentes_;
    std::vector<std::vector<int>> articulos_de_proveedor_;
};

// Data of a company: rows of any table but those a blank company made from the template already
// holds (the discount table's one row, print formats, one-time updates), which stay as they are.
bool tiene_datos(QSqlDatabase db)
{
    static const QStringList de_plantilla = {QStringLiteral("Tabla Descuentos"), QStringLiteral("Actualizaciones"),
                                             QStringLiteral("Formatos Impresion Documentos"),
                                             QStringLiteral("Campos Impresion Documentos")};
    for (const QString& t : tablas_fichero(db)) {
        if (de_plantilla.contains(t, Qt::CaseInsensitive))
            continue;
        // One row is enough to decide, so no table is read any further than that.
        QSqlQuery q = ejecuta(db, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(nombre_sql(t)));
        if (q.next())
            return true;
    }
    return false;
}

void borra_fichero(const QString& ruta)
{
    // SQLite keeps its log, shared index and journal beside the file. One left over must not meet
    // a new database of the same name. A file that is not there is no failure, and the result is
    // not looked at: the caller checks whether the main file is gone.
    QFile::remove(ruta);
    QFile::remove(ruta + QStringLiteral("-wal"));
    QFile::remove(ruta + QStringLiteral("-shm"));
    QFile::remove(ruta + QStringLiteral("-journal"));
}

// The company number a file name carries ("07.MDB" -> 7), 1 when it carries none.
int numero_de_fichero(const QString& ruta)
{
    bool ok = false;
    const int n = QFileInfo(ruta).completeBaseName().toInt(&ok);
    // A name that is not a number, or one outside 1 to 99, falls back to 1; a file called
    // "ventas.MDB" gets company 1.
    return ok && n >= 1 && n <= 99 ? n : 1;
}

}  // namespace

// Used both for the stored company row and for the options in force while totals are computed.
// Keeping them in one place stops the two from drifting apart.
OpcionesEmpresa opciones_generadas()
{
    OpcionesEmpresa o;
    o.DecimalesPesetas = 0;
    o.DecimalesEuros = 2;
    o.DecimalesCantidades = 2;
    o.DecimalesDescuento = 2;
    o.MonedaPrincipal = 2;
    return o;
}

void genera_empresa(const QString& ruta, const VolumenesGenerador& volumenes,
                    const std::function<void(const QString&)>& progreso)
{
    // Remembers whether this call made the file, because only then may a failure delete it.
    bool creado = false;
    if (QFileInfo::exists(ruta)) {
        bool con_datos = false;
        {
            // The inner block closes the connection before the file may be deleted; on Windows an
            // open file cannot be removed.
            ConexionPrivada con(ruta);
            con_datos = tiene_datos(con.db());
        }
        if (con_datos) {
            // A file with rows is refused unless overwriting was asked for. A blank one is not
            // deleted but completed and filled.
            if (!volumenes.sobrescribe)
                throw ErrorTPV(nerror::ArgumentoNoValido,
                               QStringLiteral("El fichero %1 ya tiene datos; no se sobrescribe sin --sobrescribe").arg(ruta));
            borra_fichero(ruta);
            if (QFileInfo::exists(ruta))
                throw ErrorTPV(nerror::BaseDatos, QStringLiteral("No se puede borrar el fichero ") + ruta);
        }
    }
    // Also reached after an old file was deleted above, so a replaced file starts from an empty
    // one.
    if (!QFileInfo::exists(ruta)) {
        crea_fichero(ruta, catalogo());
        creado = true;
        if (progreso)
            progreso(QStringLiteral("Creado el fichero ") + ruta);
    }
    try {
        // When something throws, this connection is closed on leaving the block, before the
        // handler below tries to delete the file.
        ConexionPrivada con(ruta);
        QSqlDatabase db = con.db();
        if (!creado)
            completa_fichero(db, catalogo());
        // Only this private connection writes while the data is generated: no journal on disk,
        // no waits for the disk, a large page cache. The file goes back to WAL at the end.
        ejecuta(db, QStringLiteral("PRAGMA journal_mode = MEMORY")).finish();
        // With this setting SQLite does not wait for the disk, so a power cut during generation
        // can damage the file. It is set back to NORMAL once the data is in.
        ejecuta(db, QStringLiteral("PRAGMA synchronous = OFF"));
        // A negative size is in KiB: 262144 KiB are 256 MiB.
        ejecuta(db, QStringLiteral("PRAGMA cache_size = -262144"));
        ejecuta(db, QStringLiteral("PRAGMA temp_store = MEMORY"));
        {
            // The block ends the generator and its copy of the connection before the journal mode
            // changes. By then the steps have committed, and SQLite changes to WAL only outside a
            // transaction.
            Generador g(db, volumenes, progreso, numero_de_fichero(ruta));
            g.genera();
        }
        ejecuta(db, QStringLiteral("PRAGMA synchronous = NORMAL"));
        ejecuta(db, QStringLiteral("PRAGMA journal_mode = WAL")).finish();
        vuelca_diario(db);
    } catch (...) {
        // A file that existed before is kept even if it is half filled, since it was not made
        // here. The error goes on to the caller in both cases.
        if (creado)
            borra_fichero(ruta);
        throw;
    }
}

// Returns 0 when the file was generated, 2 for wrong arguments and 1 when the work itself failed.
// Arguments are checked in full before anything is created on disk.
int orden_genera(const QStringList& argumentos)
{
    QStringList args = argumentos;
    // The command's own name may come first or be missing already.
    if (!args.isEmpty() && args.first() == QLatin1String("genera"))
        args.removeFirst();
    VolumenesGenerador v;
    bool pequeno = false, sobrescribe = false;
    std::optional<unsigned> semilla;
    QStringList posicionales;
    for (const QString& a : args) {
        if (a == QLatin1String("--pequeno") || a == QStringLiteral("--pequeño")) {
            pequeno = true;
        } else if (a == QLatin1String("--sobrescribe")) {
            sobrescribe = true;
        } else if (a.startsWith(QLatin1String("--semilla="))) {
            bool ok = false;
            // The ten characters skipped are "--semilla=". Text, an empty value or a negative
            // number is refused.
            const unsigned s = a.mid(10).toUInt(&ok);
            if (!ok) {
                std::fprintf(stderr, "Semilla no válida: %s\n", qPrintable(a.mid(10)));
                return 2;
            }
            semilla = s;
        } else if (a.startsWith(QLatin1String("--"))) {
            std::fprintf(stderr, "Opción desconocida: %s\n", qPrintable(a));
            return 2;
        } else {
            posicionales << a;
        }
    }
    if (posicionales.isEmpty() || posicionales.size() > 2) {
        std::fprintf(stderr, "Uso: tpv-datos genera <carpeta> [empresa] [--pequeno] [--sobrescribe] [--semilla=N]\n"
                             "  empresa: número de 1 a 99 (01 por omisión); el fichero es <carpeta>/NN.MDB\n");
        return 2;
    }
    int empresa = 1;
    if (posicionales.size() == 2) {
        bool ok = false;
        empresa = posicionales.at(1).toInt(&ok);
        if (!ok || empresa < 1 || empresa > 99) {
            std::fprintf(stderr, "Número de empresa no válido: %s (de 1 a 99)\n", qPrintable(posicionales.at(1)));
            return 2;
        }
    }
    // The preset must come first: it replaces the whole object and would wipe out the overwrite
    // flag and the seed set after it.
    if (pequeno)
        v = VolumenesGenerador::pequenos();
    v.sobrescribe = sobrescribe;
    if (semilla)
        v.semilla = *semilla;

    const QString carpeta = posicionales.at(0);
    if (!QDir().mkpath(carpeta)) {
        std::fprintf(stderr, "No se puede crear la carpeta %s\n", qPrintable(carpeta));
        return 1;
    }
    // The number is padded to two digits, so company 7 is 07.MDB, from which numero_de_fichero()
    // reads the 7 again.
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("%1.MDB").arg(empresa, 2, 10, QLatin1Char('0')));
    QElapsedTimer reloj;
    reloj.start();
    try {
        genera_empresa(ruta, v, [&reloj](const QString& texto) {
            std::printf("[%6.1f s] %s\n", static_cast<double>(reloj.elapsed()) / 1000.0, qPrintable(texto));
            // Sends the line out at once, so progress is visible even when the output goes to a
            // file or a pipe.
            std::fflush(stdout);
        });
    } catch (const ErrorTPV& e) {
        std::fprintf(stderr, "Error %d: %s\n", e.numero(), qPrintable(e.descripcion()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    }
    const double mb = static_cast<double>(QFileInfo(ruta).size()) / (1024.0 * 1024.0);
    std::printf("Generado %s en %.1f s (%.1f MB)\n", qPrintable(QDir::toNativeSeparators(ruta)),
                static_cast<double>(reloj.elapsed()) / 1000.0, mb);
    return 0;
}

}  // namespace tpv

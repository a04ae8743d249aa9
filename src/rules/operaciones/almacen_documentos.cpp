#include "rules/operaciones/almacen_documentos.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/texto_sql.h"
#include "data/escritor.h"
#include "data/lector_filas.h"
#include "data/valores.h"
#include "rules/maestros/linea_articulo.h"
#include "rules/numeros/moneda.h"
#include "rules/existencias/precios_compra.h"
#include "rules/tesoreria/pago_tercero.h"
#include "rules/tesoreria/recibos_documento.h"
#include "rules/numeros/redondeo.h"
#include "rules/documentos/totales.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace tpv {

namespace {

const QString Numero = QStringLiteral("Numero");
const QString Fecha = QStringLiteral("Fecha");
const QString Hora = QStringLiteral("Hora");
const QString Moneda = QStringLiteral("Moneda");
const QString Caja = QStringLiteral("Caja");
const QString Dependiente = QStringLiteral("Dependiente");
const QString DescuentoPP = QStringLiteral("Descuento PP");
const QString Facturado = QStringLiteral("Facturado");
const QString TotalDocumento = QString::fromLatin1(CampoTotalDocumento);

const QString Linea = QStringLiteral("Linea");
const QString Articulo = QStringLiteral("Articulo");
const QString Descripcion = QStringLiteral("Descripcion");
const QString Coste = QStringLiteral("Coste");
const QString Talla = QStringLiteral("Talla");
const QString Color = QStringLiteral("Color");
const QString Cantidad = QStringLiteral("Cantidad");
const QString Precio = QStringLiteral("Precio");
const QString Descuento = QStringLiteral("Descuento");
const QString Iva = QStringLiteral("IVA");
const QString Re = QStringLiteral("RE");

std::optional<std::int32_t> numero_de(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return static_cast<std::int32_t>(v.toLongLong());
}

// A field read by name (`c` its field in the catalogue, null for a column the catalogue does not
// know): as the value layer gives it for the field's type, NULL as the type's
// empty value (an empty text, 0, false) so that a document read twice compares equal whatever
// the file holds; a date stays null.
QVariant por_campo(const Campo* c, const QVariant& almacenado)
{
    if (!c)
        return almacenado;
    const QVariant v = de_valor_sql(almacenado, c->tipo);
    if (!v.isNull())
        return v;
    switch (c->tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return QString();
    case TipoCampo::Booleano:
        return false;
    case TipoCampo::Fecha:
        return v;
    case TipoCampo::Simple:
    case TipoCampo::Doble:
    case TipoCampo::Moneda:
        return 0.0;
    default:
        return 0;
    }
}

// Whether `v` reads back from field `c` as it is (`por_campo` of what `valor_para_campo` writes
// gives it again): a text into a text, a whole number in the field's range into a whole number's
// field, a figure into a single or double, one at a currency's four places into a currency, a
// yes or no into a yes/no field. False for anything else, which is converted.
bool se_lee_como_es(const Campo& c, const QVariant& v)
{
    const int tipo = v.typeId();
    switch (c.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo: return tipo == QMetaType::QString && !v.isNull();
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo:
    case TipoCampo::Contador: return tipo == QMetaType::Int && entero_cabe(c.tipo, *static_cast<const int*>(v.constData()));
    case TipoCampo::Simple:
    case TipoCampo::Doble:
    case TipoCampo::Moneda: {
        const double d = tipo == QMetaType::Double ? *static_cast<const double*>(v.constData()) : 0.0;
        return tipo == QMetaType::Double && real_representable(d) &&
               (c.tipo != TipoCampo::Moneda || std::round(d * 10000.0) / 10000.0 == d);
    }
    case TipoCampo::Booleano: return tipo == QMetaType::Bool;
    case TipoCampo::Fecha: return false;
    }
    return false;
}

// The columns of a row read by place that are none of its typed fields: each one's place, its
// name and its field in the catalogue, found once for the statement rather than for every row.
struct OtraColumna {
    int posicion;
    QString nombre;
    const Campo* campo;
};

std::vector<OtraColumna> otras_columnas(const Sentencia& s, const LectorFilas& f, const Tabla& t)
{
    std::vector<OtraColumna> r;
    for (int i : f.otras_columnas()) {
        QString nombre = s.nombre_columna(i);
        const Campo* c = t.campo(nombre);
        r.push_back({i, std::move(nombre), c});
    }
    return r;
}

void lee_otras(const Sentencia& s, const std::vector<OtraColumna>& otras, QVariantMap& destino)
{
    for (const OtraColumna& o : otras)
        destino.insert(o.nombre, por_campo(o.campo, s.valor(o.posicion)));
}

// The by-name fields of `leido` hold the same values in `guardado`.
bool mismos_por_nombre(const QVariantMap& leido, const QVariantMap& guardado)
{
    for (auto i = leido.cbegin(); i != leido.cend(); ++i)
        if (guardado.value(i.key()) != i.value())
            return false;
    return true;
}

bool misma_linea(const LineaDocumento& a, const LineaDocumento& b)
{
    return a.linea == b.linea && a.articulo == b.articulo && a.descripcion == b.descripcion && a.coste == b.coste &&
           a.talla == b.talla && a.color == b.color && a.cantidad == b.cantidad && a.precio == b.precio &&
           a.descuento == b.descuento && a.iva == b.iva && a.re == b.re && mismos_por_nombre(a.otros, b.otros);
}

// What another till may have changed since `leido` was read: every typed field but the kept
// total (the store's own), every line, and the by-name fields the reader holds.
bool mismo_documento(const Documento& leido, const Documento& guardado)
{
    const CabeceraDocumento& a = leido.cabecera;
    const CabeceraDocumento& b = guardado.cabecera;
    if (a.numero != b.numero || a.fecha != b.fecha || a.hora != b.hora || a.moneda != b.moneda ||
        a.tercero != b.tercero || a.caja != b.caja || a.dependiente != b.dependiente ||
        a.descuento_pp != b.descuento_pp || a.facturado != b.facturado || !mismos_por_nombre(a.otros, b.otros) ||
        leido.lineas.size() != guardado.lineas.size())
        return false;
    for (std::size_t i = 0; i < leido.lineas.size(); ++i)
        if (!misma_linea(leido.lineas[i], guardado.lineas[i]))
            return false;
    return true;
}

bool fila_vacia(const LineaDocumento& l)
{
    return l.articulo.trimmed().isEmpty() && l.descripcion.trimmed().isEmpty();
}

QString mayuscula_inicial(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

const Tabla& tabla_de(const QString& nombre)
{
    const Tabla* t = catalogo().tabla(nombre);
    if (!t)
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("No se encuentra la tabla \"%1\"").arg(nombre));
    return *t;
}

}  // namespace

QString texto_documento_cambiado(const TipoDocumento& tipo, std::int32_t numero)
{
    const QChar o = tipo.femenino ? QLatin1Char('a') : QLatin1Char('o');
    return QStringLiteral("%1 nº %2 ha sido modificad%3 en otro puesto. Vuelva a mostrarl%3 antes de cambiarl%3.")
        .arg(mayuscula_inicial(tipo.texto_el()), QString::number(numero), o);
}

AlmacenDocumentos::AlmacenDocumentos(QSqlDatabase db, const TipoDocumento& tipo) : db_(std::move(db)), tipo_(tipo) {}

AlmacenDocumentos::AlmacenDocumentos(QSqlDatabase db, const QString& tipo)
    : AlmacenDocumentos(std::move(db), tipo_documento(tipo))
{
}

// ---------------------------------------------------------------- reading

std::optional<Documento> AlmacenDocumentos::lee(std::int32_t numero) const
{
    const Tabla& tc = tabla_de(tipo_.cabecera);
    const Tabla& tl = tabla_de(tipo_.lineas);
    Documento d;
    d.tipo = tipo_.nombre;
    {
        Sentencia s(db_, QStringLiteral("SELECT * FROM ") + nombre_sql(tipo_.cabecera) + QStringLiteral(" WHERE ") +
                             nombre_sql(tipo_.campo_numero) + QStringLiteral(" = ?"));
        s.enlaza(0, numero);
        if (!s.siguiente())
            return std::nullopt;
        CabeceraDocumento& c = d.cabecera;
        // The typed fields by place (a field the file lacks reads empty); the till's fields are
        // typed only in the types that have them; the rest go by name.
        enum { PNumero, PFecha, PMoneda, PTercero, PDescuentoPP, PFacturado, PTotal, PHora, PCaja, PDependiente };
        QStringList tipados{tipo_.campo_numero, Fecha, Moneda, tipo_.campo_tercero, DescuentoPP, Facturado, TotalDocumento};
        if (tipo_.caja_y_dependiente)
            tipados << Hora << Caja << Dependiente;
        const LectorFilas f(s, tipados);
        c.numero = static_cast<std::int32_t>(f.entero(PNumero));
        if (f.tiene(PFecha))
            c.fecha = momento_guardado(f.valor(PFecha)).date();
        c.moneda = static_cast<int>(f.entero(PMoneda));
        c.tercero = static_cast<std::int32_t>(f.entero(PTercero));
        c.descuento_pp = f.real(PDescuentoPP);
        c.facturado = f.entero(PFacturado) != 0;
        c.total = f.real(PTotal);
        if (tipo_.caja_y_dependiente) {
            if (f.tiene(PHora))
                c.hora = momento_guardado(f.valor(PHora)).time();
            c.caja = static_cast<std::int32_t>(f.entero(PCaja));
            c.dependiente = static_cast<std::int32_t>(f.entero(PDependiente));
        }
        lee_otras(s, otras_columnas(s, f, tc), c.otros);
    }
    Sentencia s(db_, QStringLiteral("SELECT * FROM ") + nombre_sql(tipo_.lineas) + QStringLiteral(" WHERE ") +
                         nombre_sql(Numero) + QStringLiteral(" = ? ORDER BY ") + nombre_sql(Linea));
    s.enlaza(0, numero);
    // The place of each typed field, found once; the rest go by name.
    enum { PLinea, PArticulo, PDescripcion, PCoste, PTalla, PColor, PCantidad, PPrecio, PDescuento, PIva, PRe, PNumero };
    static const QStringList Tipados{Linea, Articulo, Descripcion, Coste, Talla, Color, Cantidad,
                                     Precio, Descuento, Iva, Re, Numero};
    const LectorFilas f(s, Tipados);
    const std::vector<OtraColumna> otros = otras_columnas(s, f, tl);
    while (s.siguiente()) {
        LineaDocumento l;
        l.linea = static_cast<int>(f.entero(PLinea));
        l.articulo = f.texto(PArticulo);
        l.descripcion = f.texto(PDescripcion);
        l.coste = f.real(PCoste);
        l.talla = f.texto(PTalla);
        l.color = f.texto(PColor);
        l.cantidad = f.real(PCantidad);
        l.precio = f.real(PPrecio);
        l.descuento = f.real(PDescuento);
        l.iva = f.real(PIva);
        l.re = f.real(PRe);
        lee_otras(s, otros, l.otros);
        d.lineas.push_back(std::move(l));
    }
    return d;
}

bool AlmacenDocumentos::existe(std::int32_t numero) const
{
    Sentencia s(db_, QStringLiteral("SELECT 1 FROM ") + nombre_sql(tipo_.cabecera) + QStringLiteral(" WHERE ") +
                         nombre_sql(tipo_.campo_numero) + QStringLiteral(" = ?"));
    s.enlaza(0, numero);
    return s.siguiente();
}

std::int32_t AlmacenDocumentos::siguiente_numero() const
{
    const std::optional<std::int32_t> u = ultimo();
    if (!u)
        return 1;
    if (*u == std::numeric_limits<std::int32_t>::max())
        throw ErrorTPV(nerror::Desbordamiento,
                       QStringLiteral("No quedan números de %1 libres").arg(tipo_.singular));
    return std::max(*u, 0) + 1;
}

namespace {

std::optional<std::int32_t> extremo(const QSqlDatabase& db, const TipoDocumento& t, const char* funcion,
                                    const char* condicion, const std::optional<std::int32_t>& numero)
{
    const QString& sql = texto_sql(std::make_tuple(t.cabecera, t.campo_numero, funcion, numero ? condicion : nullptr), [&] {
        QString r = QStringLiteral("SELECT %1(%2) FROM %3")
                        .arg(QLatin1String(funcion), nombre_sql(t.campo_numero), nombre_sql(t.cabecera));
        if (numero)
            r += QStringLiteral(" WHERE %1 %2 ?").arg(nombre_sql(t.campo_numero), QLatin1String(condicion));
        return r;
    });
    Sentencia s(db, sql);
    if (numero)
        s.enlaza(0, *numero);
    return s.siguiente() ? numero_de(s.valor(0)) : std::nullopt;
}

}  // namespace

std::optional<std::int32_t> AlmacenDocumentos::primero() const
{
    return extremo(db_, tipo_, "MIN", "", std::nullopt);
}

std::optional<std::int32_t> AlmacenDocumentos::ultimo() const
{
    return extremo(db_, tipo_, "MAX", "", std::nullopt);
}

std::optional<std::int32_t> AlmacenDocumentos::anterior(std::int32_t numero) const
{
    return extremo(db_, tipo_, "MAX", "<", numero);
}

std::optional<std::int32_t> AlmacenDocumentos::siguiente(std::int32_t numero) const
{
    return extremo(db_, tipo_, "MIN", ">", numero);
}

// ---------------------------------------------------------------- guards

std::optional<std::int32_t> AlmacenDocumentos::incluido_en(std::int32_t numero) const
{
    const GuardaFacturado& g = tipo_.guarda;
    if (g.enlace) {
        Sentencia s(db_, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
                             .arg(nombre_sql(g.enlace->campo_incluyente), nombre_sql(g.enlace->tabla),
                                  nombre_sql(g.enlace->campo_documento)));
        s.enlaza(0, numero);
        if (s.siguiente())
            return numero_de(s.valor(0));
    }
    // The line that stands for the delivery note is written "ALBARAN" and its number; the
    // article column compares without case, as every key text of the file.
    for (const QString& tipo : g.incluido_por_lineas) {
        Sentencia s(db_, QStringLiteral("SELECT \"Numero\" FROM %1 WHERE \"Articulo\" = ? ORDER BY \"Numero\" LIMIT 1")
                             .arg(nombre_sql(tipo_documento(tipo).lineas)));
        s.enlaza(0, QStringLiteral("ALBARAN") + QString::number(numero));
        if (s.siguiente())
            return numero_de(s.valor(0));
    }
    return std::nullopt;
}

namespace {

bool marcado(const QSqlDatabase& db, const TipoDocumento& t, std::int32_t numero)
{
    if (t.guarda.marca.isEmpty())
        return false;
    Sentencia s(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                        .arg(nombre_sql(t.guarda.marca), nombre_sql(t.cabecera), nombre_sql(t.campo_numero)));
    s.enlaza(0, numero);
    return s.siguiente() && s.entero(0) != 0;
}

}  // namespace

QString AlmacenDocumentos::motivo_no_modificable(std::int32_t numero) const
{
    return motivo_no_modificable(numero, false);
}

QString AlmacenDocumentos::motivo_no_modificable(std::int32_t numero, bool libera_marca) const
{
    const GuardaFacturado& g = tipo_.guarda;
    if ((!(libera_marca && g.casilla_libera) && marcado(db_, tipo_, numero)) || incluido_en(numero))
        return g.texto_no_modificable;
    if (!g.texto_con_albaranes.isEmpty() && !modificar_con_albaranes_ && existe(numero) &&
        tiene_albaranes(db_, tipo_.lineas, numero))
        return g.texto_con_albaranes;
    return {};
}

QString AlmacenDocumentos::motivo_no_eliminable(std::int32_t numero) const
{
    const GuardaFacturado& g = tipo_.guarda;
    if (const std::optional<std::int32_t> incluyente = incluido_en(numero)) {
        if (g.enlace && !g.texto_incluido.isEmpty()) {
            const TipoDocumento& ti = tipo_documento(g.enlace->tipo_incluyente);
            Sentencia s(db_, QStringLiteral("SELECT \"Fecha\" FROM %1 WHERE %2 = ?")
                                 .arg(nombre_sql(ti.cabecera), nombre_sql(ti.campo_numero)));
            s.enlaza(0, *incluyente);
            QString fecha;
            if (s.siguiente()) {
                const QDate d = momento_guardado(s.valor(0)).date();
                if (!es_fecha_vacia(d))
                    fecha = d.toString(QStringLiteral("dd-MM-yyyy"));
            }
            return g.texto_incluido.arg(QString::number(*incluyente), fecha);
        }
        return g.texto_no_eliminable;
    }
    if (marcado(db_, tipo_, numero))
        return g.texto_no_eliminable;
    return {};
}

// ---------------------------------------------------------------- writing

namespace {

// `marca`: the header's "Facturado" is written as given (a window's check box); otherwise a new
// document is unmarked and an edited one keeps its stored mark.
// `total`: the kept total, written with the new header instead of by a second write.
void escribe_cabecera(const QSqlDatabase& db, const TipoDocumento& t, const CabeceraDocumento& c, bool nuevo, bool marca,
                      std::optional<double> total = std::nullopt)
{
    ListaValores v{{t.campo_numero, c.numero}, {Fecha, c.fecha}};
    v.reserve(c.otros.size() + 12);
    if (t.caja_y_dependiente)
        // A time of day is kept on the empty date, as every time field of the file.
        v.append({Hora, QDateTime(FechaVacia, c.hora)});
    v.append({Moneda, c.moneda});
    v.append({t.campo_tercero, c.tercero});
    if (t.caja_y_dependiente) {
        v.append({Caja, c.caja});
        v.append({Dependiente, c.dependiente});
    }
    v.append({DescuentoPP, c.descuento_pp});
    // The typed fields and the store's own are written from the typed values only.
    static const QStringList Propios{Numero, Fecha, Hora, Moneda, Caja, Dependiente, DescuentoPP, Facturado,
                                     TotalDocumento, QStringLiteral("Cliente"), QStringLiteral("Proveedor")};
    const Tabla& tabla = tabla_de(t.cabecera);
    for (auto i = c.otros.cbegin(); i != c.otros.cend(); ++i)
        if (!entre_nombres(Propios, i.key()) && tabla.campo(i.key()))
            v.append({i.key(), i.value()});
    Escritor e(db, tabla);
    if (marca)
        v.append({Facturado, c.facturado});
    if (total)
        v.append({TotalDocumento, *total});
    if (nuevo) {
        // The marks are set by whatever takes the document in, never by its own save.
        if (!marca)
            v.append({Facturado, false});
        e.inserta(v);
    } else {
        e.actualiza(QVariantMap{{t.campo_numero, c.numero}}, v);
    }
}

void escribe_lineas(const QSqlDatabase& db, const TipoDocumento& t, std::int32_t numero,
                    const std::vector<LineaDocumento>& lineas)
{
    static const QStringList Propios{Numero, Linea, Articulo, Descripcion, Coste, Talla,
                                     Color, Cantidad, Precio, Descuento, Iva, Re};
    const Tabla& tabla = tabla_de(t.lineas);
    Escritor e(db, tabla);
    for (const LineaDocumento& l : lineas) {
        ListaValores v{{Numero, numero},       {Linea, l.linea},     {Articulo, l.articulo},
                       {Descripcion, l.descripcion}, {Coste, l.coste}, {Talla, l.talla},
                       {Color, l.color},       {Cantidad, l.cantidad}, {Precio, l.precio},
                       {Descuento, l.descuento}, {Iva, l.iva},       {Re, l.re}};
        for (auto i = l.otros.cbegin(); i != l.otros.cend(); ++i)
            if (!entre_nombres(Propios, i.key()) && tabla.campo(i.key()))
                v.append({i.key(), i.value()});
        e.inserta(v);
    }
}

void borra_filas(const QSqlDatabase& db, const QString& tabla, const QString& campo, std::int32_t numero)
{
    Sentencia s(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(nombre_sql(tabla), nombre_sql(campo)));
    s.enlaza(0, numero);
    s.ejecuta();
}

// Every line's size and colour is one its article has.
void comprueba_tallas(const QSqlDatabase& db, const std::vector<LineaDocumento>& lineas)
{
    for (const LineaDocumento& l : lineas) {
        const QString motivo = motivo_talla_color(db, l.articulo, l.talla, l.color);
        if (!motivo.isEmpty())
            throw ErrorTPV(ErrorDocumentoTalla, QStringLiteral("Línea %1: %2").arg(QString::number(l.linea), motivo));
    }
}

// The total from the document alone, without reading a row: none when some line brings in a
// note that `albaranes` does not give.
std::optional<double> total_sin_leer(const Documento& d, const QList<AlbaranTotales>* albaranes)
{
    QList<LineaTotales> lineas;
    lineas.reserve(static_cast<qsizetype>(d.lineas.size()));
    std::set<std::int32_t> dados;
    bool con_albaranes = false;
    for (const LineaDocumento& l : d.lineas) {
        if (es_linea_albaran(l.articulo)) {
            if (!albaranes)
                return std::nullopt;
            if (!con_albaranes)
                for (const AlbaranTotales& a : *albaranes)
                    dados.insert(a.numero);
            con_albaranes = true;
            if (!dados.count(numero_albaran_linea(l.articulo)))
                return std::nullopt;
        }
        lineas.append({l.articulo, l.cantidad, l.precio, l.descuento, l.iva, l.re});
    }
    return totales_de_lineas(d.tipo, cabecera_totales(d.cabecera), lineas,
                             con_albaranes ? *albaranes : QList<AlbaranTotales>{})
        .total;
}

// The total the engine gives for the stored document, from the header and lines as they read
// back. A document whose lines bring in delivery notes is totalled with those notes: from
// `albaranes` when every note it names is among them, else by the engine over the stored rows,
// which reads them; any other needs no row beyond its own.
double total_guardado(const QSqlDatabase& db, const Documento& d, const QList<AlbaranTotales>* albaranes = nullptr)
{
    if (const std::optional<double> t = total_sin_leer(d, albaranes))
        return *t;
    return calcula_totales_documento(db, d.tipo, d.cabecera.numero).total;
}

// The types whose documents a document of type `tipo` takes in through a link table (the
// tickets of a closing invoice).
std::vector<const TipoDocumento*> tomados_por_enlace(const TipoDocumento& tipo)
{
    std::vector<const TipoDocumento*> r;
    for (const TipoDocumento& t : tabla_tipos_documento())
        if (t.guarda.enlace && t.guarda.enlace->tipo_incluyente == tipo.nombre)
            r.push_back(&t);
    return r;
}

// What the header fields of the payment schedule say: when one changed, the pending receipts
// are laid out again.
bool mismo_plan(const Documento& a, double total_a, const Documento& b, double total_b)
{
    const auto forma = [](const Documento& d) { return campo(d.cabecera, QStringLiteral("Forma de Pago")).toLongLong(); };
    const int decimales = decimales_moneda(b.cabecera.moneda);
    return a.cabecera.fecha == b.cabecera.fecha && a.cabecera.tercero == b.cabecera.tercero && forma(a) == forma(b) &&
           redondea(total_a, decimales) == redondea(total_b, decimales);
}

}  // namespace

bool AlmacenDocumentos::toma_documentos(std::int32_t numero) const
{
    for (const TipoDocumento* t : tomados_por_enlace(tipo_)) {
        const EnlaceInclusion& e = *t->guarda.enlace;
        Sentencia s(db_, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                             .arg(nombre_sql(e.tabla), nombre_sql(e.campo_incluyente)));
        s.enlaza(0, numero);
        if (s.siguiente())
            return true;
    }
    return false;
}

bool guarda_lo_tecleado(const TipoDocumento& tipo, const QString& campo, bool nuevo)
{
    const auto es = [&campo](const QString& nombre) { return campo.compare(nombre, Qt::CaseInsensitive) == 0; };
    if (nuevo)
        return !(tipo.fecha_del_guardado && (es(Fecha) || es(Hora)));
    return !(es(Fecha) || es(Hora) || es(Moneda) || es(Caja));
}

QString AlmacenDocumentos::motivo_tercero(std::int32_t codigo) const
{
    if (!tipo_.comprueba_tercero)
        return {};
    bool existe = false;
    // The party read a moment ago (the window's conditions, a schedule) while its table stays.
    if (const std::optional<PagoTercero>* p = pago_recordado(db_, tipo_.tabla_tercero, codigo)) {
        existe = p->has_value();
    } else {
        Sentencia s(db_, texto_sql(tipo_.tabla_tercero, [this] {
                        return QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                            .arg(nombre_sql(tipo_.tabla_tercero), nombre_sql(QStringLiteral("Codigo")));
                    }));
        s.enlaza(0, codigo);
        existe = s.siguiente();
    }
    if (existe)
        return {};
    return QStringLiteral("%1. El código %2 no existe.").arg(tipo_.campo_tercero).arg(codigo);
}

ResultadoGuardado AlmacenDocumentos::guarda(Documento& documento, bool nuevo, const std::optional<QDateTime>& ahora,
                                            const std::optional<Documento>& como_se_leyo)
{
    return guarda(documento, nuevo, OpcionesGuardado{}, ahora, como_se_leyo);
}

ResultadoGuardado AlmacenDocumentos::guarda(Documento& documento, bool nuevo, const OpcionesGuardado& opciones,
                                            const std::optional<QDateTime>& ahora,
                                            const std::optional<Documento>& como_se_leyo)
{
    if (opciones.recibos == RecibosGuardado::Propios && !nuevo)
        throw ErrorTPV(nerror::ArgumentoNoValido,
                       QStringLiteral("Solo un documento nuevo se guarda con recibos dados"));
    // Rows with neither article nor description are not stored; the others keep their row.
    Documento d;
    d.tipo = tipo_.nombre;
    d.cabecera = documento.cabecera;
    for (std::size_t i = 0; i < documento.lineas.size(); ++i) {
        LineaDocumento l = documento.lineas[i];
        if (l.linea <= 0)
            l.linea = static_cast<int>(i) + 1;
        if (!fila_vacia(l))
            d.lineas.push_back(std::move(l));
    }
    CabeceraDocumento& c = d.cabecera;
    // The clock read once, and only when the save stamps the moment (a new invoice of a dated
    // header takes none of it).
    std::optional<QDateTime> momento = ahora;
    const auto reloj = [&]() -> const QDateTime& {
        if (!momento)
            momento = QDateTime::currentDateTime();
        return *momento;
    };
    const auto hora = [&] {
        const QTime t = reloj().time();
        return QTime(t.hour(), t.minute(), t.second());
    };

    std::optional<Transaccion> tr;
    if (opciones.punto_propio || !en_transaccion(db_))
        tr.emplace(db_);
    ResultadoGuardado r;
    std::optional<Documento> previo;
    if (nuevo) {
        if (c.numero <= 0 || existe(c.numero)) {
            r.numero_cambiado = c.numero > 0;
            c.numero = siguiente_numero();
        }
        if (tipo_.fecha_del_guardado || !c.fecha.isValid())
            c.fecha = reloj().date();
        if (tipo_.fecha_del_guardado)
            c.hora = hora();
        if (!opciones.marca_de_ventana)
            c.facturado = false;
    } else {
        const std::optional<Documento> guardado = lee(c.numero);
        const QString el = mayuscula_inicial(tipo_.texto_el());
        if (!guardado)
            throw ErrorTPV(ErrorDocumentoNoExiste, QStringLiteral("%1 nº %2 ya no existe.").arg(el).arg(c.numero));
        // The operator releases a mark on purpose only by unticking the one the window showed.
        const bool libera = opciones.marca_de_ventana && !c.facturado && como_se_leyo && como_se_leyo->cabecera.facturado;
        const QString motivo = motivo_no_modificable(c.numero, libera);
        if (!motivo.isEmpty())
            throw ErrorTPV(ErrorDocumentoFacturado, motivo);
        if (como_se_leyo && !mismo_documento(*como_se_leyo, *guardado))
            throw ErrorTPV(ErrorDocumentoCambiado, texto_documento_cambiado(tipo_, c.numero));
        const bool como_nuevo = reglas_.sella_como_nuevo && reglas_.sella_como_nuevo(*guardado, d);
        const CabeceraDocumento& g = guardado->cabecera;
        c.moneda = g.moneda;  // its amounts stay in the currency they were typed in
        if (como_nuevo) {
            c.fecha = reloj().date();
            c.hora = hora();
        } else {
            c.fecha = g.fecha;
            c.hora = g.hora;
            c.caja = g.caja;
        }
        if (!opciones.marca_de_ventana)
            c.facturado = g.facturado;
        previo = std::move(guardado);
    }
    // Before anything is written: no document for a party that does not exist.
    if (opciones.comprueba_tercero && c.tercero != 0)
        if (const QString motivo = motivo_tercero(c.tercero); !motivo.isEmpty())
            throw ErrorTPV(ErrorDocumentoSinTercero, motivo);
    r.numero = c.numero;
    // A document that took others in moves no stock: what it took in already did.
    const bool mueve_stock = opciones.mueve_stock && !toma_documentos(c.numero);
    // The stored total, before the lines change (a delivery note's lines are totalled from the
    // stored rows): whether the receipts must be laid out again.
    const bool replanifica = !nuevo && opciones.recibos == RecibosGuardado::Plazos && !tipo_.tabla_tesoreria.isEmpty();
    const double total_antes = replanifica ? total_guardado(db_, *previo) : 0.0;

    comprueba_tallas(db_, d.lineas);
    // What is stored, as a later read gives it (single-precision fields hold 7 digits), so that
    // the caller can compare it with the stored document before its next save; the kept total
    // from those same values. A new document taken as given needs no read: its total is worked
    // out before its header is written and goes in with it, when no line asks for stored rows.
    std::optional<Documento> guardado;
    std::optional<double> total_escrito;
    const bool con_total = tiene_columna(db_, tipo_.cabecera, TotalDocumento);
    const bool sin_releer = nuevo && !opciones.releer;
    if (sin_releer) {
        guardado = d;
        // Its header's fields by name as the file gives them back (a code given as text reads
        // as its number, an amount at the places its field keeps).
        // Only the values that read back otherwise are written again, so that the fields shared
        // with the document given are not copied.
        const Tabla& tc = tabla_de(tipo_.cabecera);
        QVariantMap& otros = guardado->cabecera.otros;
        std::vector<std::pair<QString, QVariant>> leidos;
        for (auto i = otros.cbegin(); i != otros.cend(); ++i)
            if (const Campo* k = tc.campo(i.key()); k && !se_lee_como_es(*k, i.value()))
                leidos.emplace_back(i.key(), por_campo(k, valor_para_campo(*k, i.value())));
        for (auto& [campo, valor] : leidos)
            otros.insert(campo, std::move(valor));
        if (con_total && es_tipo_documento(tipo_.nombre))
            total_escrito = total_sin_leer(*guardado, opciones.albaranes);
    }
    escribe_cabecera(db_, tipo_, c, nuevo, opciones.marca_de_ventana, total_escrito);
    if (!nuevo)
        borra_filas(db_, tipo_.lineas, Numero, c.numero);
    escribe_lineas(db_, tipo_, c.numero, d.lineas);
    // Stock and purchase prices together: the stored lines' taken back, the new ones' taken in.
    if (mueve_stock)
        mueve_documento_compra(db_, tipo_.nombre, opciones.camino, previo ? previo->lineas : std::vector<LineaDocumento>{},
                               previo ? previo->cabecera.moneda : c.moneda, d.lineas, c.moneda);
    if (!sin_releer)
        guardado = lee(c.numero);
    double total = 0;
    if (total_escrito) {
        total = *total_escrito;
    } else {
        total = total_guardado(db_, *guardado, opciones.albaranes);
        guarda_total_documento(db_, tipo_.nombre, c.numero, total);
    }
    if (con_total)
        guardado->cabecera.total = total;
    // The receipts last: they share out the kept total.
    if (!tipo_.tabla_tesoreria.isEmpty()) {
        if (opciones.recibos == RecibosGuardado::Propios)
            r.recibos = escribe_recibos(db_, tipo_, c.numero, opciones.recibos_propios);
        else if (opciones.recibos == RecibosGuardado::Plazos && nuevo) {
            std::vector<MovimientoTesoreria> plan = plan_recibos(db_, *guardado, total);
            if (!opciones.documento_recibos.isEmpty())
                for (MovimientoTesoreria& m : plan)
                    m.descripcion = descripcion_recibo(tipo_, c.numero, guardado->cabecera.fecha, opciones.documento_recibos);
            // Numbered by the plan inside this transaction, after the header took the write lock.
            r.recibos = escribe_recibos(db_, tipo_, c.numero, std::move(plan), true);
        }
        else if (replanifica && !mismo_plan(*previo, total_antes, *guardado, total))
            r.recibos = reescribe_recibos_pendientes(db_, tipo_, *guardado, total);
    }
    if (tr)
        tr->confirma();

    documento = std::move(*guardado);
    return r;
}

namespace {

// "Facturado" False and an empty "Documento" for the stored document `numero` of type `t`.
void libera(const QSqlDatabase& db, const TipoDocumento& t, std::int32_t numero)
{
    Escritor(db, tabla_de(t.cabecera))
        .actualiza(QVariantMap{{t.campo_numero, numero}},
                   ListaValores{{Facturado, false}, {QStringLiteral("Documento"), QString()}});
}

}  // namespace

void AlmacenDocumentos::marca(std::int32_t numero, const QString& documento, std::optional<bool> facturado)
{
    marca(std::vector<std::int32_t>{numero}, documento, facturado);
}

void AlmacenDocumentos::marca(const std::vector<std::int32_t>& numeros, const QString& documento,
                              std::optional<bool> facturado)
{
    ListaValores v{{QStringLiteral("Documento"), documento}};
    if (facturado)
        v.append({Facturado, *facturado});
    Escritor e(db_, tabla_de(tipo_.cabecera));
    for (const std::int32_t numero : numeros)
        // The row the update finds is the one that exists: no look-up of its own first.
        if (e.actualiza(tipo_.campo_numero, numero, v) == 0)
            throw ErrorTPV(ErrorDocumentoNoExiste,
                           QStringLiteral("%1 nº %2 ya no existe.").arg(mayuscula_inicial(tipo_.texto_el())).arg(numero));
}

std::optional<std::int32_t> AlmacenDocumentos::elimina(std::int32_t numero)
{
    return elimina(numero, false);
}

std::optional<std::int32_t> AlmacenDocumentos::elimina(std::int32_t numero, bool con_recibos)
{
    return elimina(numero, con_recibos, std::nullopt);
}

std::optional<std::int32_t> AlmacenDocumentos::elimina(std::int32_t numero, bool con_recibos,
                                                       const std::optional<std::vector<MovimientoTesoreria>>& recibos_mostrados)
{
    Transaccion tr(db_);
    const std::optional<Documento> guardado = lee(numero);
    if (!guardado)
        throw ErrorTPV(ErrorDocumentoNoExiste,
                       QStringLiteral("%1 nº %2 ya no existe.").arg(mayuscula_inicial(tipo_.texto_el())).arg(numero));
    const QString motivo = motivo_no_eliminable(numero);
    if (!motivo.isEmpty())
        throw ErrorTPV(ErrorDocumentoFacturado, motivo);
    // Receipts are deleted only as they were shown: one collected since then is not the
    // operator's to delete unseen.
    if (con_recibos && recibos_mostrados && !tipo_.tabla_tesoreria.isEmpty() &&
        recibos_documento(db_, tipo_.tabla_tesoreria, numero) != *recibos_mostrados)
        throw ErrorTPV(ErrorDocumentoCambiado, texto_documento_cambiado(tipo_, numero));
    if (!toma_documentos(numero))
        mueve_documento_compra(db_, tipo_.nombre, CaminoCompra::GuardadoDocumento, guardado->lineas,
                               guardado->cabecera.moneda, {}, guardado->cabecera.moneda);
    // What it took in is free again: its delivery notes, and the documents its link rows list.
    if (tipo_.incluye_albaranes && !tipo_.albaran_lineas.isEmpty()) {
        const TipoDocumento& albaranes = tipo_documento(tipo_.albaran_lineas);
        for (const LineaDocumento& l : guardado->lineas)
            if (es_linea_albaran(l.articulo))
                libera(db_, albaranes, numero_albaran_linea(l.articulo));
    }
    for (const TipoDocumento* t : tomados_por_enlace(tipo_)) {
        const EnlaceInclusion& e = *t->guarda.enlace;
        std::vector<std::int32_t> tomados;
        {
            Sentencia s(db_, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                 .arg(nombre_sql(e.campo_documento), nombre_sql(e.tabla), nombre_sql(e.campo_incluyente)));
            s.enlaza(0, numero);
            while (s.siguiente())
                tomados.push_back(static_cast<std::int32_t>(s.entero(0)));
        }
        for (std::int32_t n : tomados)
            libera(db_, *t, n);
        borra_filas(db_, e.tabla, e.campo_incluyente, numero);
    }
    if (con_recibos && !tipo_.tabla_tesoreria.isEmpty())
        elimina_recibos_documento(db_, tipo_.tabla_tesoreria, numero);
    borra_filas(db_, tipo_.lineas, Numero, numero);
    borra_filas(db_, tipo_.cabecera, tipo_.campo_numero, numero);
    std::optional<std::int32_t> siguiente_ = anterior(numero);
    if (!siguiente_)
        siguiente_ = primero();
    tr.confirma();
    return siguiente_;
}

}  // namespace tpv

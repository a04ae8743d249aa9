#include "rules/busqueda/consulta_busqueda.h"

#include "base/variables.h"
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/comodines.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/nombres.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/fecha_guardada.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"
#include "rules/busqueda/totales_busqueda.h"

#include <QDir>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>

namespace tpv {

namespace {

// ---------------------------------------------------------------- the tables' extra columns

enum class Clase {
    Campo,      // one field of the row, as `formatea` shows it
    Cantidad,   // one field with the decimals of quantities
    PrecioIVA,  // "PVP 1" plus the IVA of the article's tax type
    Tercero,    // code - name of the row's party
    Total,      // the document's total
    Importe,    // "Importe" with the decimals of the row's "Moneda"
};

struct Extra {
    QString cabecera;
    int ancho;
    bool derecha;
    Clase clase;
    QString campo;
};

struct Grupo {
    QList<Extra> extras;
    int ancho1 = 1000;
    int ancho2 = 3700;
    int ensanche = 0;
};

Grupo grupo_de(const QString& tabla)
{
    auto campo = [](const char* c, int ancho, bool derecha = false) {
        return Extra{QString::fromUtf8(c), ancho, derecha, Clase::Campo, QString::fromUtf8(c)};
    };
    auto tercero = [](const QString& cabecera) { return Extra{cabecera, 2700, false, Clase::Tercero, cabecera}; };
    const Extra total{QStringLiteral("Total"), 1400, true, Clase::Total, {}};
    const Extra vencimiento = campo("Vencimiento", 1100);

    if (tabla == QLatin1String("Articulos"))
        return {{Extra{QStringLiteral("PVP1 con IVA"), 1200, true, Clase::PrecioIVA, {}},
                 Extra{QStringLiteral("Stock"), 600, true, Clase::Cantidad, QStringLiteral("Stock")},
                 campo("Ubicacion", 1050)},
                1300, 3000, 900};
    if (tabla == QLatin1String("Clientes") || tabla == QLatin1String("Proveedores"))
        return {{campo("Domicilio", 1400), campo("Telefono 1", 1050), campo("Poblacion", 1050)}, 700, 2300};
    if (tabla == QLatin1String("Representantes"))
        return {{Extra{QStringLiteral("% Comisión"), 1000, true, Clase::Campo, QStringLiteral("Comision")},
                 Extra{QStringLiteral("Aplicar Comisión"), 1400, false, Clase::Campo, QStringLiteral("Aplicar Comision")}},
                900, 2700};
    if (tabla == QLatin1String("Formas de Pago"))
        return {{campo("Nombre", 3300)}, 1000, 1300};
    if (es_cabecera_venta(tabla) || es_cabecera_compra(tabla))
        return {{tercero(tercero_de_tabla(tabla).campo), total}, 1000, 1100};
    const TerceroFila t = tercero_de_tabla(tabla);
    if (!t.campo.isEmpty())  // receipts and payments
        return {{tercero(t.campo), vencimiento}, 1000, 1400};
    if (tabla == QLatin1String("Gastos") || tabla == QLatin1String("Ingresos"))
        return {{Extra{QStringLiteral("Importe"), 1400, true, Clase::Importe, QStringLiteral("Importe")},
                 campo("Causante", 2700)},
                1000, 1100};
    if (tabla == TablaTelefonos)
        return {{campo("Correo", 1500), campo("Letra", 300)}, 2000, 1200};
    return {};
}

// The table's group for a list whose first two columns show `campo1` and `campo2`: an extra
// column of a field already among them is left out (the name of a payment method asked for as
// the second column is not listed twice), and that column takes the extra's width.
Grupo grupo_de(const QString& tabla, const QString& campo1, const QString& campo2)
{
    Grupo g = grupo_de(tabla);
    g.extras.removeIf([&](const Extra& e) {
        if (e.clase != Clase::Campo)
            return false;
        const bool primero = e.campo.compare(campo1, Qt::CaseInsensitive) == 0;
        const bool segundo = e.campo.compare(campo2, Qt::CaseInsensitive) == 0;
        if (primero)
            g.ancho1 = std::max(g.ancho1, e.ancho);
        else if (segundo)
            g.ancho2 = std::max(g.ancho2, e.ancho);
        return primero || segundo;
    });
    return g;
}

// The type of a field: the catalogue's, or for a column only the file has, its declared type.
TipoCampo tipo_campo(QSqlDatabase db, const Tabla& t, const QString& campo)
{
    if (const Campo* c = t.campo(campo))
        return c->tipo;
    for (const ColumnaFichero& c : columnas_fichero(db, t.nombre))
        if (c.nombre.compare(campo, Qt::CaseInsensitive) == 0) {
            const QString tipo = c.tipo.toUpper();
            if (tipo.startsWith(QLatin1String("INT")))
                return TipoCampo::Largo;
            if (tipo.startsWith(QLatin1String("REAL")) || tipo.startsWith(QLatin1String("FLOA")) ||
                tipo.startsWith(QLatin1String("DOUB")))
                return TipoCampo::Doble;
            return TipoCampo::Texto;
        }
    return TipoCampo::Texto;
}

bool es_texto(TipoCampo t)
{
    return t == TipoCampo::Texto || t == TipoCampo::Memo;
}

[[noreturn]] void cota_no_valida(const QString& texto)
{
    throw ErrorTPV(nerror::TipoNoCoincide, QStringLiteral("No coinciden los tipos (\"%1\")").arg(texto));
}

// A typed bound as the value of its field's type.
QVariant valor_cota(const QString& texto, TipoCampo tipo)
{
    if (es_texto(tipo))
        return texto;
    if (tipo == TipoCampo::Fecha) {
        const std::optional<QDate> d = lee_fecha(texto);
        if (!d)
            cota_no_valida(texto);
        return texto_fecha_sql(*d);
    }
    if (!es_numerico(texto))
        cota_no_valida(texto);
    return a_doble(texto);
}

// The select list being built: each expression gets its position in the result row.
class Seleccion {
public:
    // An expression already selected is read once (the document number serves its column and
    // its total); one with values to bind is always its own.
    int anade(const QString& expresion)
    {
        if (!expresion.contains(QLatin1Char('?')))
            if (const qsizetype i = expresiones_.indexOf(expresion); i >= 0)
                return static_cast<int>(i);
        expresiones_ << expresion;
        return static_cast<int>(expresiones_.size()) - 1;
    }
    QString sql() const { return expresiones_.join(QStringLiteral(", ")); }

private:
    QStringList expresiones_;
};

using TextoCelda = std::function<QString(const QVariantList&)>;

// Above every character under the collation: a text that begins with t sorts below t + this.
constexpr char32_t MayorCaracter = 0x10FFFF;

// True when one of the table's indexes begins with the field.
bool encabeza_indice(const Tabla& t, const QString& campo)
{
    for (const Indice& i : t.indices)
        if (!i.campos.isEmpty() && (i.campos.first().compare(campo, Qt::CaseInsensitive) == 0 ||
                                    i.campos.first().compare(QLatin1Char('-') + campo, Qt::CaseInsensitive) == 0))
            return true;
    return false;
}

// A pattern no index can answer is tried on every row, by one of two plans with the same rows in
// the same order: walking the index of the list's order, which gives the first page as soon as it
// has met a page of matches, or reading the table in its own order and sorting the matches, which
// costs one pass over the table however many match. A row read through the walk costs some five
// times one read in table order, so the walk is the quicker only while a page of matches stands
// within the first part of its order.
//
// A sample of the table in its own order (not the first rows of an index, whose order may follow
// the very text searched for) tells whether the pattern is common. When the sample meets no match
// the table is read in its own order. Otherwise the walk goes first, with a budget of rows: when
// it has not found a page of matches within it, the table is read in its own order instead. A
// pattern the sample found common gets a budget worth a good part of the pass over the table; one
// it found rare still gets a small one, since its matches may all stand early in the list's order.
constexpr int FilasMuestra = 500;
constexpr int CoincidenciasParaRecorrerLaTabla = 6 * FilasPaginaBusqueda;
// The share of the table a walk may read for its first page: a twelfth for a pattern the sample
// found common, a forty-eighth for one it found rare.
constexpr int PresupuestoComun = 12;
constexpr int PresupuestoRaro = 48;

// What a sample of a large table tells about a condition.
struct Muestra {
    bool grande = false;    // the table has more rows than the sample: the plan matters
    double filas = 0;       // about how many rows it has
    int coincidencias = 0;  // matches in the sample, counted up to `bastantes`
    int bastantes = 0;      // this many in the sample mean that many rows of the table match
};

// The sample of `tabla` for `condicion` (read through the alias "m" from the columns `usados`).
Muestra muestra_tabla(QSqlDatabase db, const QString& tabla, const QStringList& usados, const QString& condicion,
                      const QVariantList& valores)
{
    Muestra r;
    Sentencia filas(db, QStringLiteral("SELECT max(rowid) FROM ") + nombre_sql(tabla));
    r.filas = filas.siguiente() ? filas.valor(0).toDouble() : 0;
    if (r.filas <= FilasMuestra)
        return r;  // a small table: either way is quick
    r.grande = true;
    r.bastantes = static_cast<int>(CoincidenciasParaRecorrerLaTabla * FilasMuestra / r.filas) + 1;
    QStringList columnas;
    for (const QString& c : usados)
        columnas << nombre_sql(c);
    Sentencia muestra(db, QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM (SELECT %1 FROM %2 NOT INDEXED LIMIT %3) "
                                         "AS m WHERE %4 LIMIT ?)")
                              .arg(columnas.join(QStringLiteral(", ")), nombre_sql(tabla))
                              .arg(FilasMuestra)
                              .arg(condicion));
    muestra.enlaza(valores);
    muestra.enlaza(static_cast<int>(valores.size()), r.bastantes);
    r.coincidencias = muestra.siguiente() ? muestra.valor(0).toInt() : 0;
    return r;
}

// The distinct values of a column that leads an index, the NULL first when there is one: each
// found by one seek of the index.
QVariantList valores_distintos(QSqlDatabase db, const QString& tabla, const QString& columna)
{
    const QString c = nombre_sql(columna), t = nombre_sql(tabla);
    QVariantList r;
    Sentencia nulo(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL LIMIT 1").arg(t, c));
    if (nulo.siguiente())
        r << QVariant();
    Sentencia primero(db, QStringLiteral("SELECT min(%2) FROM %1").arg(t, c));
    QVariant v = primero.siguiente() ? primero.valor(0) : QVariant();
    while (!v.isNull()) {
        r << v;
        Sentencia siguiente(db, QStringLiteral("SELECT min(%2) FROM %1 WHERE %2 > ?").arg(t, c));
        siguiente.enlaza(0, v);
        v = siguiente.siguiente() ? siguiente.valor(0) : QVariant();
    }
    return r;
}

// Compares two values of the order's columns as SQLite orders them here: NULL first, numbers by
// value.
int compara_valores(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

QVariantList fila_de(const Sentencia& q)
{
    QVariantList fila;
    const int columnas = q.columnas();
    fila.reserve(columnas);
    for (int c = 0; c < columnas; ++c)
        fila << q.valor(c);
    return fila;
}

}  // namespace


// ---------------------------------------------------------------- columns

QString nombre_visible_tabla(const QString& tabla)
{
    return tipo_documento_cabecera(tabla).isEmpty() ? tabla : tabla.mid(9);
}

ColumnasBusqueda columnas_busqueda(const QString& tabla, const QString& campo1, const QString& campo2)
{
    const Grupo g = grupo_de(tabla, campo1, campo2);
    ColumnasBusqueda d;
    d.columnas << ColumnaLista{campo1, g.ancho1, false} << ColumnaLista{campo2, g.ancho2, false};
    for (const Extra& e : g.extras)
        d.columnas << ColumnaLista{e.cabecera, e.ancho, e.derecha};
    d.ensanche = g.ensanche;
    return d;
}

int columna_resultado2(const QString& tabla)
{
    return tabla == TablaTelefonos ? 3 : 1;
}

// ---------------------------------------------------------------- the listing

PeticionBusqueda peticion_tickets_aplazados()
{
    PeticionBusqueda p;
    p.tabla = tipo_documento(QString::fromLatin1(TipoTickets)).cabecera;
    p.campo1 = QStringLiteral("Numero");
    p.campo2 = QStringLiteral("Fecha");
    p.modo = ModoListado::Seleccion;
    p.campo_seleccion = QStringLiteral("Aplazado");
    p.desde = p.hasta = QStringLiteral("-1");
    return p;
}

QString patron_busqueda(const QString& texto, FormaBusqueda forma)
{
    const QString literal = escapa_comodines(texto);
    switch (forma) {
    case FormaBusqueda::EmpiezaPor: return literal + QLatin1Char('*');
    case FormaBusqueda::TerminaPor: return QLatin1Char('*') + literal;
    case FormaBusqueda::Contiene: break;
    }
    return QLatin1Char('*') + literal + QLatin1Char('*');
}

OrigenBusqueda::OrigenBusqueda(const QString& tabla)
{
    if (tabla == TablaTelefonos) {
        const QString carpeta = vp().CarpetaDatos.isEmpty() ? QDir::currentPath() : vp().CarpetaDatos;
        agenda_ = std::make_unique<ConexionPrivada>(QDir(carpeta).filePath(FicheroAgenda));
    }
}

OrigenBusqueda::~OrigenBusqueda() = default;

QSqlDatabase OrigenBusqueda::db() const
{
    return agenda_ ? agenda_->db() : asegura_base_datos();
}

namespace {

// The condition of the request, and for a pattern that no index answers on a large table, what
// the sample of the table told.
CondicionListado condicion_con_muestra(QSqlDatabase db, const PeticionBusqueda& p, std::optional<Muestra>& muestra)
{
    const Tabla& t = tabla_catalogo(p.tabla);
    auto campo_m = [&](const QString& real) { return QStringLiteral("m") + QLatin1Char('.') + nombre_sql(real); };
    CondicionListado c;
    if (p.modo == ModoListado::Seleccion && t.nombre != TablaTelefonos) {
        const QString real = campo_fichero(db, t.nombre, p.campo_seleccion);
        const TipoCampo tipo = tipo_campo(db, t, real);
        const QVariant desde = valor_cota(p.desde, tipo), hasta = valor_cota(p.hasta, tipo);
        if (tipo == TipoCampo::Booleano) {
            // A yes/no field is compared as -1 (true) / 0, so the range asks for the true rows,
            // the false ones, both or none: written as the field's own condition, the one a
            // partial index is declared with (the deferred tickets': "Aplazado" <> 0), so that
            // the engine reads the rows from that index instead of going through the table.
            const double d = desde.toDouble(), h = hasta.toDouble();
            const bool si = d <= -1 && -1 <= h, no = d <= 0 && 0 <= h;
            const QString campo = campo_m(real);
            c.donde = QStringLiteral(" WHERE ") + (si && no ? campo + QStringLiteral(" IS NOT NULL")
                                                   : si     ? campo + QStringLiteral(" <> 0")
                                                   : no     ? campo + QStringLiteral(" = 0")
                                                            : QStringLiteral("0"));
        } else {
            c.donde = QStringLiteral(" WHERE ") + campo_m(real) + QStringLiteral(" BETWEEN ? AND ?");
            c.valores << desde << hasta;
        }
    } else if (p.modo == ModoListado::Busqueda) {
        const QString real = campo_fichero(db, t.nombre, p.campo_busqueda);
        QStringList usados{real};
        // A date is matched as its cell shows it ("16-01-2027"), not as the file keeps it.
        const QString valor = tipo_campo(db, t, real) == TipoCampo::Fecha
                                  ? QStringLiteral("texto_fecha(") + campo_m(real) + QLatin1Char(')')
                                  : campo_m(real);
        QString condicion = QStringLiteral("COINCIDE(") + valor + QStringLiteral(", ?)");
        QVariantList valores{patron_busqueda(p.texto, p.forma)};
        if (p.no_compuestos) {
            const QString compuesto = campo_fichero(db, t.nombre, QStringLiteral("Compuesto"));
            usados << compuesto;
            condicion += QStringLiteral(" AND ") + campo_m(compuesto) + QStringLiteral(" = 0");
        }
        if (p.forma == FormaBusqueda::EmpiezaPor && !p.texto.isEmpty() && es_texto(tipo_campo(db, t, real)) &&
            encabeza_indice(t, real)) {
            // The texts that begin with it are one range of the field's index under the
            // program's collation; the pattern stays as the filter, exact as ever.
            c.donde = QStringLiteral(" WHERE %1 COLLATE TPV >= ? AND %1 COLLATE TPV < ? AND ").arg(campo_m(real));
            c.valores << p.texto << p.texto + QString::fromUcs4(&MayorCaracter, 1);
        } else {
            c.donde = QStringLiteral(" WHERE ");
            const Muestra m = muestra_tabla(db, t.nombre, usados, condicion, valores);
            c.por_tabla = m.grande && m.coincidencias < m.bastantes;
            if (m.grande)
                muestra = m;
        }
        c.donde += condicion;
        c.valores << valores;
    }
    return c;
}

}  // namespace

CondicionListado condicion_listado(QSqlDatabase db, const PeticionBusqueda& p)
{
    std::optional<Muestra> muestra;
    return condicion_con_muestra(db, p, muestra);
}

namespace {

// The text of a field's cell: a date from its stored text (no moment in local time made for each
// row; what is no day shown as stored), any other field as the data layer reads and the program
// formats it.
TextoCelda celda_campo(int i, TipoCampo tipo)
{
    if (tipo == TipoCampo::Fecha)
        return [i](const QVariantList& f) { return texto_fecha_guardada(f[i]); };
    return [i, tipo](const QVariantList& f) { return formatea_campo(de_valor_sql(f[i], tipo), tipo); };
}

}  // namespace

ConsultaBusqueda construye_consulta(QSqlDatabase db, const PeticionBusqueda& p, int orden, bool descendente)
{
    const Tabla& t = tabla_catalogo(p.tabla);
    const QString m = QStringLiteral("m");
    auto campo_m = [&](const QString& real) { return m + QLatin1Char('.') + nombre_sql(real); };

    Seleccion sel;
    QString uniones;
    QList<TextoCelda> celdas;
    QStringList ordenes;  // the value each list column sorts by
    QStringList camposOrden;  // the field of the table it is, when it is one ("" otherwise)
    ConsultaBusqueda r;
    QVariantList valoresSeleccion;  // the values of the select list, bound before every other
    bool ordenTotal = false;
    int columnaTotal = -1, columnaNumero = -1;  // in the result row, when ordered by the total

    // Columns 1 and 2: the caller's code and name fields.
    for (const QString& nombre : {p.campo1, p.campo2}) {
        const QString real = campo_fichero(db, t.nombre, nombre);
        const TipoCampo tipo = tipo_campo(db, t, real);
        const int i = sel.anade(campo_m(real));
        celdas << celda_campo(i, tipo);
        ordenes << campo_m(real);
        camposOrden << real;
    }

    const Grupo g = grupo_de(t.nombre, p.campo1, p.campo2);
    for (const Extra& e : g.extras) {
        switch (e.clase) {
        case Clase::Campo:
        case Clase::Cantidad: {
            const QString real = columna_real(db, t.nombre, e.campo);
            const QString expr = real.isEmpty() ? QStringLiteral("NULL") : campo_m(real);
            const TipoCampo tipo = real.isEmpty() ? TipoCampo::Texto : tipo_campo(db, t, real);
            const int i = sel.anade(expr);
            if (e.clase == Clase::Cantidad)
                celdas << [i, tipo](const QVariantList& f) {
                    const QVariant v = de_valor_sql(f[i], tipo);
                    return v.isNull() ? QString() : formatea(v, TipoFormato::Cantidades);
                };
            else
                celdas << celda_campo(i, tipo);
            ordenes << expr;
            camposOrden << real;
            break;
        }
        case Clase::PrecioIVA: {
            const Tabla& tipos = tabla_catalogo(QStringLiteral("Tipos de Impuestos"));
            const QString clave = campo_fichero(db, tipos.nombre, tipos.clave()->campos.first());
            const QString pvp = campo_m(campo_fichero(db, t.nombre, QStringLiteral("PVP 1")));
            const QString iva = QStringLiteral("ti.") + nombre_sql(campo_fichero(db, tipos.nombre, QStringLiteral("IVA")));
            uniones += QStringLiteral(" LEFT JOIN %1 AS ti ON ti.%2 = %3")
                           .arg(nombre_sql(tipos.nombre), nombre_sql(clave),
                                campo_m(campo_fichero(db, t.nombre, QStringLiteral("Tipo Impuesto"))));
            const int ip = sel.anade(pvp);
            const int iv = sel.anade(iva);
            const TipoCampo tipoPvp = tipo_campo(db, t, QStringLiteral("PVP 1"));
            const TipoCampo tipoIva = tipo_campo(db, tipos, QStringLiteral("IVA"));
            celdas << [ip, iv, tipoPvp, tipoIva](const QVariantList& f) {
                if (f[ip].isNull())
                    return QString();
                const double precio = de_valor_sql(f[ip], tipoPvp).toDouble();
                const double tasa = f[iv].isNull() ? 0.0 : de_valor_sql(f[iv], tipoIva).toDouble();
                return formatea(QVariant(precio + precio * tasa / 100.0), vp().MonedaPrincipal);
            };
            ordenes << QStringLiteral("(COALESCE(%1, 0) * (1 + COALESCE(%2, 0) / 100.0))").arg(pvp, iva);
            camposOrden << QString();
            break;
        }
        case Clase::Tercero: {
            const UnionTercero u = une_tercero(db, t.nombre, m, tercero_de_tabla(t.nombre), QStringLiteral("jt"));
            uniones += u.union_sql;
            const int ic = sel.anade(u.codigo);
            const int in = sel.anade(u.nombre);
            const int ie = sel.anade(u.existe);
            celdas << [ic, in, ie](const QVariantList& f) {
                return texto_tercero(de_valor_sql(f[ic], TipoCampo::Largo), f[ie].toInt() != 0,
                                     de_valor_sql(f[in], TipoCampo::Texto));
            };
            ordenes << u.codigo;
            camposOrden << QString();
            break;
        }
        case Clase::Total: {
            const QString numero = campo_m(campo_fichero(db, t.nombre, t.campos.first().nombre));
            const int in = sel.anade(numero);
            const QString tipo = tipo_documento_cabecera(t.nombre);
            // The total kept in each row, read by the listing's own query. Its values are the first
            // of the listing's (no other select expression holds a "?"), and the order names the
            // result column, so that no "?" stands after the condition. A header whose total was
            // never kept is totalled by the engine when its row is shown.
            const int it = sel.anade(sql_total_cabecera(db, tipo, m, valoresSeleccion) +
                                     QStringLiteral(" AS total_documento"));
            celdas << [it, in, db, tipo](const QVariantList& f) {
                const bool sinGuardar = f[it].isNull() && vp().MonedaPrincipal >= 1 && vp().MonedaPrincipal <= 2;
                return texto_total(sinGuardar ? total_sin_guardar(db, tipo, f[in].toLongLong()) : f[it]);
            };
            if (orden == static_cast<int>(ordenes.size())) {
                ordenTotal = true;
                columnaTotal = it;
                columnaNumero = in;
            }
            ordenes << QStringLiteral("total_documento");
            camposOrden << QString();
            break;
        }
        case Clase::Importe: {
            const QString importe = campo_m(campo_fichero(db, t.nombre, e.campo));
            const QString real = columna_real(db, t.nombre, QStringLiteral("Moneda"));
            const int ii = sel.anade(importe);
            const int im = sel.anade(real.isEmpty() ? QStringLiteral("NULL") : campo_m(real));
            const TipoCampo tipo = tipo_campo(db, t, e.campo);
            celdas << [ii, im, tipo](const QVariantList& f) {
                const QVariant v = de_valor_sql(f[ii], tipo);
                return v.isNull() ? QString() : formatea(v, f[im].toInt());
            };
            ordenes << importe;
            camposOrden << campo_fichero(db, t.nombre, e.campo);
            break;
        }
        }
    }

    // The condition: none in the first listing of a window opened with Actualiza.
    std::optional<Muestra> muestra;
    const CondicionListado cond = p.con_condicion ? condicion_con_muestra(db, p, muestra) : CondicionListado{};
    const QString& donde = cond.donde;
    r.valores = valoresSeleccion + r.valores;
    r.valores << cond.valores;

    const QString sentido = descendente ? QStringLiteral(" DESC") : QString();
    const int columna = orden >= 0 && orden < ordenes.size() ? orden : 0;
    QString orden_sql = ordenes[columna] + sentido;
    if (columna != 0)
        orden_sql += QStringLiteral(", ") + ordenes[0] + sentido;
    orden_sql += QStringLiteral(", m.rowid") + sentido;

    // Every row sorted by its total: the table read in its own order, not through an index the
    // engine would pick for the joins, which reads the rows scattered. A pattern no index answers:
    // the plan the sample chose, unless walking the list's index, tried within its budget, says
    // otherwise.
    const bool porTabla = cond.por_tabla || (ordenTotal && donde.isEmpty());
    auto listado = [&](bool enSuOrden) {
        return QStringLiteral("SELECT ") + sel.sql() + QStringLiteral(" FROM ") + nombre_sql(t.nombre) +
               QStringLiteral(" AS m") + (enSuOrden ? QStringLiteral(" NOT INDEXED") : QString()) + uniones + donde +
               QStringLiteral(" ORDER BY ") + orden_sql;
    };
    if (muestra && muestra->coincidencias > 0 && !camposOrden[columna].isEmpty() &&
        encabeza_indice(t, camposOrden[columna])) {
        const int parte = muestra->coincidencias < muestra->bastantes ? PresupuestoRaro : PresupuestoComun;
        r.presupuesto = std::max<qint64>(FilasMuestra, static_cast<qint64>(muestra->filas / parte));
        r.sql = listado(false);
        r.sql_por_tabla = listado(true);
    } else {
        r.sql = listado(porTabla);
    }
    // Every row by its total, the list's own tie order being the number: read through the index
    // on the currency and the kept total, one query per currency, in place of sorting the table.
    const bool porIndice = ordenTotal && donde.isEmpty() && vp().MonedaPrincipal >= 1 && vp().MonedaPrincipal <= 2;
    const QString moneda = porIndice ? columna_real(db, t.nombre, QStringLiteral("Moneda")) : QString();
    const QString total = porIndice ? columna_real(db, t.nombre, QLatin1String(CampoTotalDocumento)) : QString();
    const QString numero = porIndice ? campo_fichero(db, t.nombre, t.campos.first().nombre) : QString();
    if (!moneda.isEmpty() && !total.isEmpty() &&
        campo_fichero(db, t.nombre, p.campo1).compare(numero, Qt::CaseInsensitive) == 0) {
        r.clave_total = columnaTotal;
        r.clave_numero = columnaNumero;
        r.clave_rowid = sel.anade(QStringLiteral("m.rowid"));
        r.descendente = descendente;
        const QString parte = QStringLiteral("SELECT ") + sel.sql() + QStringLiteral(" FROM ") + nombre_sql(t.nombre) +
                              QStringLiteral(" AS m") + uniones + QStringLiteral(" WHERE ") + campo_m(moneda) +
                              QStringLiteral(" IS ? ORDER BY ") + campo_m(total) + sentido + QStringLiteral(", ") +
                              campo_m(numero) + sentido + QStringLiteral(", m.rowid") + sentido;
        for (const QVariant& v : valores_distintos(db, t.nombre, moneda))
            r.partes.push_back({parte, valoresSeleccion + QVariantList{v}});
    }
    r.textos = [celdas](const QVariantList& fila) {
        QStringList textos;
        textos.reserve(celdas.size());
        for (const TextoCelda& c : celdas)
            textos << c(fila);
        return textos;
    };
    return r;
}

// ---------------------------------------------------------------- the reading

LecturaBusqueda::LecturaBusqueda(QSqlDatabase db, const ConsultaBusqueda& plan)
    : claves_{plan.clave_total, plan.clave_numero, plan.clave_rowid}, descendente_(plan.descendente)
{
    if (plan.partes.empty() && plan.presupuesto > 0) {
        recorre_o_lee_en_su_orden(db, plan);
    } else if (plan.partes.empty()) {
        partes_.push_back(std::make_unique<Sentencia>(db, plan.sql));
        partes_.back()->enlaza(plan.valores);
    } else {
        for (const ConsultaBusqueda::Parte& p : plan.partes) {
            partes_.push_back(std::make_unique<Sentencia>(db, p.sql));
            partes_.back()->enlaza(p.valores);
        }
    }
    filas_.resize(partes_.size());
    for (std::size_t i = 0; i < partes_.size(); ++i)
        avanza(i);
}

LecturaBusqueda::~LecturaBusqueda() = default;

bool LecturaBusqueda::siguiente(QVariantList& fila)
{
    if (!adelantadas_.empty()) {
        fila = std::move(adelantadas_.front());
        adelantadas_.pop_front();
        return true;
    }
    int mejor = -1;
    for (std::size_t i = 0; i < filas_.size(); ++i)
        if (filas_[i] && (mejor < 0 || antes(*filas_[i], *filas_[mejor])))
            mejor = static_cast<int>(i);
    if (mejor < 0)
        return false;
    fila = std::move(*filas_[mejor]);
    avanza(static_cast<std::size_t>(mejor));
    return true;
}

// The walk reads ahead until it has a page, within its budget; when it runs out first, the rows it
// found are let go and the table is read in its own order, which gives them again in the same order
// with the rest.
void LecturaBusqueda::recorre_o_lee_en_su_orden(QSqlDatabase db, const ConsultaBusqueda& plan)
{
    auto recorrido = std::make_unique<Sentencia>(db, plan.sql);
    recorrido->enlaza(plan.valores);
    recorrido->limita_filas(plan.presupuesto);
    bool acabado = false;
    while (static_cast<int>(adelantadas_.size()) < FilasPaginaBusqueda) {
        if (!recorrido->siguiente()) {
            acabado = true;
            break;
        }
        adelantadas_.push_back(fila_de(*recorrido));
    }
    if (recorrido->agotada()) {
        adelantadas_.clear();
        recorrido.reset();
        partes_.push_back(std::make_unique<Sentencia>(db, plan.sql_por_tabla));
        partes_.back()->enlaza(plan.valores);
        return;
    }
    por_indice_ = true;
    if (acabado)
        return;  // every row is read already: the statement is not stepped again
    recorrido->limita_filas(0);
    partes_.push_back(std::move(recorrido));
}

void LecturaBusqueda::avanza(std::size_t i)
{
    Sentencia& q = *partes_[i];
    if (!q.siguiente()) {
        filas_[i].reset();
        return;
    }
    filas_[i] = fila_de(q);
}

bool LecturaBusqueda::antes(const QVariantList& a, const QVariantList& b) const
{
    for (int c : claves_) {
        const int d = compara_valores(a[c], b[c]);
        if (d != 0)
            return descendente_ ? d > 0 : d < 0;
    }
    return false;
}

std::vector<QStringList> lee_listado(QSqlDatabase db, const ConsultaBusqueda& plan)
{
    LecturaBusqueda lectura(db, plan);
    std::vector<QStringList> filas;
    QVariantList fila;
    while (lectura.siguiente(fila))
        filas.push_back(plan.textos(fila));
    return filas;
}

}  // namespace tpv

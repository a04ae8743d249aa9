/*
 * Rewrites one numeric field in a chosen set of records and returns a list of the values before
 * and after. modifica_registros checks the fields and operands, builds one SELECT with everything
 * the calculation needs, reads it whole into memory, and then computes and updates record by
 * record inside a transaction. The models that convert to euros also leave a mark in
 * "Actualizaciones" in that same transaction; precios_en_euros looks for it, and a later run on a
 * marked field is refused. Errors are thrown as ErrorTPV, and those raised while updating come
 * before the commit.
 */
#include "rules/informes/modificacion_registros.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "data/nombres.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"

#include <cmath>

namespace tpv {

namespace {

namespace nerror_mod {
// Raised for a function that divides by an operand of zero.
inline constexpr int DivisionPorCero = 11;
// Raised when a record has no value to calculate from and the result has to be rounded.
inline constexpr int UsoNoValidoNulo = 94;
}  // namespace nerror_mod

const QString TablaActualizaciones = QStringLiteral("Actualizaciones");
const QString CampoActualizacion = QStringLiteral("Numero Actualizacion");
constexpr int LargoActualizacion = 25;  // the key field's size in the catalogue

// Only these numeric types are offered, because the run does its arithmetic in double and writes
// the result back to the field.
bool es_modificable(TipoCampo t)
{
    return t == TipoCampo::Entero || t == TipoCampo::Largo || t == TipoCampo::Simple || t == TipoCampo::Doble;
}

// These models may write only fields whose name starts with PVP. ComponentesEuros is not among
// them, so it can take other numeric fields.
bool solo_precios(int modelo)
{
    using namespace modelo_modificacion;
    return modelo == Tarifas || modelo == Compuestos || modelo == ArticulosEuros || modelo == Beneficios;
}

// Dates count as text here, which keeps them from being aligned to the right in the result list.
bool es_texto_campo(TipoCampo t)
{
    return t == TipoCampo::Texto || t == TipoCampo::Memo || t == TipoCampo::Fecha;
}

// The catalogue's field, refused when the table does not declare it.
const Campo& campo_declarado(const Tabla& t, const QString& nombre)
{
    // The reference returned points into the catalogue's table, so it is valid only as long as
    // that table is.
    const Campo* c = t.campo(nombre);
    if (!c)
        throw ErrorTPV(nerror::CampoNoEncontrado,
                       QStringLiteral("El campo \"%1\" no existe en la tabla \"%2\"").arg(nombre, t.nombre));
    return *c;
}

// The field written or read by an operation: one the window offers for this model.
const Campo& campo_modificable(const Tabla& t, const QString& nombre, int modelo)
{
    const Campo& c = campo_declarado(t, nombre);
    // Checks against the same list the window offers, so the table's first field, a text field, or
    // a non-PVP field in a price model is refused even if the request names it.
    if (!campos_modificables(t.nombre, modelo).contains(c.nombre))
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("El campo \"%1\" no se puede modificar").arg(c.nombre));
    return c;
}

// The number of an operand box; an empty box or one with no number stops the run.
double operando(const QString& texto)
{
    // Tested before converting, so that a box without a number raises an error and is not taken
    // for some value.
    if (!es_numerico(texto))
        throw ErrorTPV(nerror::TipoNoCoincide,
                       QStringLiteral("El valor \"%1\" no es un número").arg(texto.trimmed()));
    return a_numero(texto);
}

// The mark a euro run leaves for the field in "Actualizaciones".
QString marca_euros(const QString& tabla, const QString& campo)
{
    // For field "PVP 1" of "Articulos" the mark is "EUR PVP 1 Articulos", 19 characters; a longer
    // one is cut to 25. Writing and looking up must both use this function, or a cut mark would
    // not be found again.
    return (QStringLiteral("EUR ") + campo + QLatin1Char(' ') + tabla).left(LargoActualizacion);
}

// The exchange rate a conversion to euros divides by; a run without one stops before anything
// is read.
double relacion_conversion()
{
    // Written as a negation so that it refuses NaN as well as zero and negative rates.
    const double r = relacion_monedas();
    if (!(r > 0))
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("La relación entre monedas no es válida"));
    return r;
}

// The currency kind the run rounds to: the main currency's, euros unless it is pesetas.
int moneda_redondeo()
{
    return vp().MonedaPrincipal == TipoFormato::Pesetas ? TipoFormato::Pesetas : TipoFormato::Euros;
}

// The WHERE condition of one range line, without its "WHERE".
CondicionListado condicion_rango(QSqlDatabase db, const QString& tabla, const RangoModificacion& r)
{
    // Reuses the listing's own condition, so a range selects here what it selects there. The text
    // must contain "WHERE ", since the cut goes up to its six characters; the values stay in the
    // order of their placeholders.
    PeticionBusqueda b;
    b.tabla = tabla;
    b.modo = ModoListado::Seleccion;
    b.campo_seleccion = r.campo;
    b.desde = r.desde;
    b.hasta = r.hasta;
    CondicionListado c = condicion_listado(db, b);
    c.donde.remove(0, c.donde.indexOf(QLatin1String("WHERE ")) + 6);
    return c;
}

}  // namespace

bool modelo_a_euros(int modelo)
{
    return modelo == modelo_modificacion::ArticulosEuros || modelo == modelo_modificacion::ComponentesEuros;
}

QStringList campos_modificables(const QString& tabla, int modelo)
{
    const Tabla& t = tabla_catalogo(tabla);
    QStringList r;
    // Starts at 1 because the first field names the record in the list and in the errors, and is
    // never offered for change.
    for (qsizetype i = 1; i < t.campos.size(); ++i) {
        const Campo& c = t.campos[i];
        if (!es_modificable(c.tipo))
            continue;
        if (solo_precios(modelo) && !c.nombre.startsWith(QLatin1String("PVP")))
            continue;
        r << c.nombre;
    }
    return r;
}

// Selecting only reads, so the whole catalogue is offered, including the first field and the
// texts.
QStringList campos_seleccion_modificacion(const QString& tabla)
{
    return tabla_catalogo(tabla).nombres_campos();
}

// Tells whether a field was already converted, and when. nullopt means there is no mark; a mark
// without a valid date gives FechaVacia, so the caller still sees the conversion as done.
std::optional<QDate> precios_en_euros(QSqlDatabase db, const QString& tabla, const QString& campo)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(nombre_sql(campo_fichero(db, TablaActualizaciones, QStringLiteral("Fecha"))),
                                 nombre_sql(TablaActualizaciones),
                                 nombre_sql(campo_fichero(db, TablaActualizaciones, CampoActualizacion)));
    Sentencia s(db, sql);
    s.enlaza(0, marca_euros(tabla, campo));
    if (!s.siguiente())
        return std::nullopt;
    const QVariant f = de_valor_sql(s.valor(0), TipoCampo::Fecha);
    return f.toDate().isValid() ? f.toDate() : FechaVacia;
}

ResultadoModificacion modifica_registros(QSqlDatabase db, const PeticionModificacion& p, const MideTexto& mide,
                                         const std::function<void(int)>& progreso)
{
    using namespace modelo_modificacion;
    const Tabla& t = tabla_catalogo(p.tabla);
    // The result list shows the first two fields of each record, so a table with fewer cannot be
    // handled.
    if (t.campos.size() < 2)
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("La tabla \"%1\" no se puede modificar").arg(t.nombre));
    const bool aEuros = modelo_a_euros(p.modelo);
    // These two models calculate the price from other data, so they ignore the operation and
    // operand of the request.
    const bool porModelo = p.modelo == Compuestos || p.modelo == Beneficios;
    const Campo& modificado = campo_modificable(t, p.campo, p.modelo);
    // Stays null unless the result is calculated from another field; the query, the reading and
    // the error text all depend on that.
    const Campo* funcion = nullptr;
    if (aEuros || (!porModelo && p.operacion == OperacionModificacion::Funcion))
        funcion = &campo_modificable(t, p.campo_funcion, p.modelo);

    // The operation's numbers first: a box with no number stops the run before anything is read.
    double x = 0;
    QChar operador = QLatin1Char('+');
    if (aEuros) {
        // The conversion is a division by the rate: with 166.386, a price of 1000 becomes about
        // 6.01.
        x = relacion_conversion();
        operador = QLatin1Char('/');
    } else if (!porModelo) {
        x = operando(p.operando);
        if (p.operacion == OperacionModificacion::Funcion) {
            // The length is tested too because contains looks for a substring: an empty text or
            // "+-" would otherwise pass.
            if (p.operador.size() != 1 || !QStringLiteral("+-*/").contains(p.operador))
                throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("Operador no válido: \"%1\"").arg(p.operador));
            operador = p.operador.front();
        }
    }
    // Checks the source as well as the target, since dividing an already converted source would
    // shrink the prices again.
    if (aEuros)
        for (const Campo* c : {&modificado, funcion})
            if (const std::optional<QDate> d = precios_en_euros(db, t.nombre, c->nombre))
                throw ErrorTPV(nerror::ArgumentoNoValido,
                               QStringLiteral("Los valores del campo \"%1\" ya se pasaron a euros el %2; no se dividen "
                                              "dos veces")
                                   .arg(c->nombre, formatea(QVariant(*d))));

    // The selection, in one query.
    auto campo_m = [&](const QString& nombre) {
        return QStringLiteral("m.") + nombre_sql(campo_fichero(db, t.nombre, nombre));
    };
    const Campo& primero = t.campos[0];
    const Campo& segundo = t.campos[1];
    // The reading loop takes these columns by position: 0 rowid, 1 and 2 the first fields, 3 the
    // current value, 4 the source field, then 5 and 6 for the data of the model.
    QStringList columnas{QStringLiteral("m.rowid"), campo_m(primero.nombre), campo_m(segundo.nombre),
                         campo_m(modificado.nombre)};
    QVariantList valores;
    const Campo* ultimoCoste = nullptr;
    const Campo* margen = nullptr;
    // The NULL holds position 4 when there is no source field, so that the cost or the component
    // sum is still at 5.
    if (funcion)
        columnas << campo_m(funcion->nombre);
    else
        columnas << QStringLiteral("NULL");
    if (p.modelo == Beneficios) {
        ultimoCoste = &campo_declarado(t, QStringLiteral("Ultimo Precio Compra"));
        // The margin is found by name: for "PVP 1" the field is "Beneficio PVP 1", and a table
        // without it stops the run.
        margen = &campo_declarado(t, QStringLiteral("Beneficio ") + modificado.nombre);
        columnas << campo_m(ultimoCoste->nombre) << campo_m(margen->nombre);
    } else if (p.modelo == Compuestos) {
        // The sum of the component rows kept with the composite, read with the article's row.
        const Tabla& c = tabla_catalogo(QStringLiteral("Articulos Compuestos"));
        auto campo_c = [&](const char* nombre) {
            return QStringLiteral("c.") + nombre_sql(campo_fichero(db, c.nombre, QString::fromUtf8(nombre)));
        };
        // The m and c prefixes tie each component to the outer article. Components of 2 at 3.00
        // and 1 at 4.00 add up to 10.00.
        columnas << QStringLiteral("(SELECT SUM(%1 * %2) FROM %3 AS c WHERE %4 = %5)")
                        .arg(campo_c("Cantidad"), campo_c("Precio"), nombre_sql(c.nombre), campo_c("Articulo"),
                             campo_m(QStringLiteral("Referencia")));
    }

    QStringList condiciones;
    // With any other mode, or with no active range, no condition is added here and the run covers
    // the whole table, or all the composites in that model.
    if (p.modo == ModoListado::Seleccion) {
        for (const RangoModificacion& r : p.rangos) {
            if (!r.activo)
                continue;
            campo_declarado(t, r.campo);
            const CondicionListado c = condicion_rango(db, t.nombre, r);
            // The parentheses keep a condition that contains OR from mixing with the AND that
            // joins them. Values are added in the same order as conditions, because they are bound
            // by position.
            condiciones << QLatin1Char('(') + c.donde + QLatin1Char(')');
            valores << c.valores;
        }
    } else if (p.modo == ModoListado::Busqueda) {
        campo_declarado(t, p.campo_busqueda);
        PeticionBusqueda b;
        b.tabla = t.nombre;
        b.modo = ModoListado::Busqueda;
        b.campo_busqueda = p.campo_busqueda;
        b.forma = p.forma;
        b.texto = p.texto;
        CondicionListado c = condicion_listado(db, b);
        c.donde.remove(0, c.donde.indexOf(QLatin1String("WHERE ")) + 6);
        condiciones << QLatin1Char('(') + c.donde + QLatin1Char(')');
        valores << c.valores;
    }
    if (p.modelo == Compuestos)
        condiciones << campo_m(QStringLiteral("Compuesto")) + QStringLiteral(" <> 0");
    QString sql = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  nombre_sql(t.nombre) + QStringLiteral(" AS m");
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    // The rowid settles the order between records that repeat the first field.
    sql += QStringLiteral(" ORDER BY ") + campo_m(primero.nombre) + QStringLiteral(", m.rowid");

    struct Leido {
        qint64 rowid;
        QVariant primero, segundo, valor, funcion, coste, margen;
    };
    std::vector<Leido> leidos;
    {
        // Everything is read before the first UPDATE, so the writes cannot disturb a cursor still
        // moving over the same table.
        QSqlQuery q = ejecuta(db, sql, valores);
        while (q.next()) {
            Leido l;
            l.rowid = q.value(0).toLongLong();
            l.primero = de_valor_sql(q.value(1), primero.tipo);
            l.segundo = de_valor_sql(q.value(2), segundo.tipo);
            l.valor = de_valor_sql(q.value(3), modificado.tipo);
            if (funcion)
                l.funcion = de_valor_sql(q.value(4), funcion->tipo);
            if (p.modelo == Beneficios) {
                l.coste = de_valor_sql(q.value(5), ultimoCoste->tipo);
                l.margen = de_valor_sql(q.value(6), margen->tipo);
            } else if (p.modelo == Compuestos) {
                // SUM over no rows is NULL, so a composite without components gets a price of 0.
                l.coste = q.value(5).isNull() ? QVariant(0.0) : QVariant(q.value(5).toDouble());
            }
            leidos.push_back(std::move(l));
        }
    }

    // The list's columns: the two first fields, the value before and after.
    const MideTexto medida = mide ? mide : MideTexto([](const QString& s) { return s.size() * 0.2; });
    ResultadoModificacion r;
    // Numbers go to the right, except the fields that identify a record by number or code.
    auto alineado_derecha = [](const Campo& c) {
        static const QStringList codigos{QStringLiteral("Numero Ingreso"), QStringLiteral("Numero"),
                                         QStringLiteral("Codigo")};
        return !es_texto_campo(c.tipo) && !codigos.contains(c.nombre);
    };
    for (const Campo* c : {&primero, &segundo})
        r.filas.columnas << ColumnaListado{c->nombre, ancho_columna(medida(c->nombre)), alineado_derecha(*c)};
    for (const QString& titulo : {modificado.nombre + QStringLiteral(" (Antes)"), QStringLiteral("(Despues)")})
        r.filas.columnas << ColumnaListado{titulo, ancho_columna(medida(titulo)), false};
    // Leaves before the transaction, so a conversion to euros that selects nothing writes no mark
    // and can be run again.
    if (leidos.empty())
        return r;

    const int redondeo = aEuros ? int(TipoFormato::Euros) : moneda_redondeo();
    // Converted and model-calculated prices are rounded whatever the request says.
    const bool redondea = aEuros || porModelo || p.redondear;
    const QString actualiza = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                  .arg(nombre_sql(t.nombre), nombre_sql(campo_fichero(db, t.nombre, modificado.nombre)));
    auto sin_valor = [&](const Leido& l, const Campo& c) {
        return ErrorTPV(nerror_mod::UsoNoValidoNulo, QStringLiteral("El registro \"%1\" no tiene valor en el campo \"%2\"")
                                                         .arg(formatea_campo(l.primero, primero.tipo), c.nombre));
    };

    Transaccion tr(db);
    // Starts at -1 so that a first step of 0% is also reported; after that progreso is called only
    // when the whole percentage changes.
    int hecho = -1;
    for (std::size_t i = 0; i < leidos.size(); ++i) {
        const Leido& l = leidos[i];
        // Left empty when the record has nothing to calculate from: without rounding the field is
        // then stored as null, with rounding the run stops.
        std::optional<double> nuevo;
        const double v = l.valor.toDouble();
        if (p.modelo == Compuestos) {
            nuevo = l.coste.toDouble();
        } else if (p.modelo == Beneficios) {
            // A missing cost or margin counts as 0. A cost of 50 with a margin of 20 gives 60.
            const double coste = l.coste.toDouble();
            nuevo = coste + coste * l.margen.toDouble() / 100.0;
        } else if (aEuros || p.operacion == OperacionModificacion::Funcion) {
            if (!l.funcion.isNull()) {
                const double f = l.funcion.toDouble();
                switch (operador.toLatin1()) {
                case '+': nuevo = f + x; break;
                case '-': nuevo = f - x; break;
                case '*': nuevo = f * x; break;
                // Only the slash gets here, because the operator was checked before the reading.
                default:
                    if (x == 0)
                        throw ErrorTPV(nerror_mod::DivisionPorCero, QStringLiteral("División por cero"));
                    nuevo = f / x;
                }
            }
        } else if (p.operacion == OperacionModificacion::EstableceFijo) {
            nuevo = x;
        } else if (!l.valor.isNull()) {
            switch (p.operacion) {
            // With x = 15 a value of 200 rises to 230, and the matching decrease gives 170.
            case OperacionModificacion::AumentaPorcentaje: nuevo = v + x * v / 100.0; break;
            case OperacionModificacion::AumentaFijo: nuevo = v + x; break;
            case OperacionModificacion::DisminuyePorcentaje: nuevo = v - x * v / 100.0; break;
            default: nuevo = v - x; break;
            }
        }
        if (nuevo && redondea)
            nuevo = redondea_como(*nuevo, redondeo);
        // Names the field that was empty: the source when the operation reads one, otherwise the
        // modified field.
        if (!nuevo && redondea)
            throw sin_valor(l, funcion && (aEuros || p.operacion == OperacionModificacion::Funcion) ? *funcion : modificado);
        const QVariant guardado = nuevo ? valor_para_campo(modificado, QVariant(*nuevo)) : QVariant();
        Sentencia u(db, actualiza);
        u.enlaza({guardado, l.rowid});
        u.ejecuta();

        // Without rounding, the last cell is made from the value converted for the field, so it
        // shows what is stored and not the raw result.
        QStringList celdas{formatea_campo(l.primero, primero.tipo), formatea_campo(l.segundo, segundo.tipo),
                           formatea_campo(l.valor, modificado.tipo),
                           !nuevo     ? QString()
                           : redondea ? formatea(QVariant(*nuevo), redondeo)
                                      : formatea_campo(de_valor_sql(guardado, modificado.tipo), modificado.tipo)};
        // Must run before celdas is moved into the list. Only the first two columns grow with
        // their contents.
        for (int c = 0; c < 2; ++c)
            r.filas.columnas[c].ancho = std::max(r.filas.columnas[c].ancho, ancho_columna(medida(celdas[c])));
        r.filas.filas.push_back(std::move(celdas));
        const int pct = int((i + 1) * 100 / leidos.size());
        if (progreso && pct != hecho)
            progreso(pct);
        hecho = pct;
    }
    // Written in the same transaction as the prices, so neither is committed without the other.
    // Only the modified field is marked, not the source.
    if (aEuros)
        Escritor(db, TablaActualizaciones)
            .inserta(ListaValores{{CampoActualizacion, marca_euros(t.nombre, modificado.nombre)},
                                  {QStringLiteral("Fecha"), QDate::currentDate()}});
    tr.confirma();
    r.modificados = int(leidos.size());
    return r;
}

}  // namespace tpv

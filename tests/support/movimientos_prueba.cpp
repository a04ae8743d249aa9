/*
 * Each helper makes one row as a map from field name to value and hands it to inserta_filas, with
 * the path that ruta_prueba gives for the file. The options instead go into the object behind
 * vp(), so they outlast the call. A document's header and its lines are separate calls, tied only
 * by passing the same type and number.
 */
#include "support/movimientos_prueba.h"

#include "support/empresa_prueba.h"

#include "base/variables.h"
#include "companyfile/apertura.h"

namespace tpv::prueba {

// Also forgets the company passwords, so one given earlier in the run does not carry over.
void opciones_estadisticas()
{
    VariablesPublicas& v = vp();
    v.MonedaPrincipal = 2;
    v.DecimalesEuros = 2;
    v.DecimalesPesetas = 0;
    v.DecimalesTotal = 2;
    v.DecimalesCantidades = 2;
    v.RelacionMonedas = 166.386f;
    v.MonedaDual = false;
    v.ModoBActivo = false;
    olvida_contrasenas_empresas();
}

void cabecera_documento(const QString& fichero, const QString& tipo, int numero, const QDate& fecha, int moneda,
                        const QVariant& total, QVariantMap otros)
{
    // Inserting replaces a key already present, so the named parameters win over the same fields
    // in `otros`.
    otros.insert(QStringLiteral("Numero"), numero);
    otros.insert(QStringLiteral("Fecha"), fecha);
    otros.insert(QStringLiteral("Moneda"), moneda);
    // A null total adds no key at all; a "Total Documento" that came in `otros` then stays as it
    // was.
    if (!total.isNull())
        otros.insert(QStringLiteral("Total Documento"), total);
    inserta_filas(ruta_prueba(fichero), QStringLiteral("Cabecera ") + tipo, {otros});
}

void linea_documento(const QString& fichero, const QString& tipo, int numero, int n, const QString& articulo,
                     double cantidad, double precio, double descuento, double iva)
{
    inserta_filas(ruta_prueba(fichero), QStringLiteral("Lineas ") + tipo,
                  {{{QStringLiteral("Numero"), numero},
                    {QStringLiteral("Linea"), n},
                    {QStringLiteral("Articulo"), articulo},
                    {QStringLiteral("Cantidad"), cantidad},
                    {QStringLiteral("Precio"), precio},
                    {QStringLiteral("Descuento"), descuento},
                    {QStringLiteral("IVA"), iva}}});
}

void plazo_tesoreria(const QString& fichero, const QString& tabla, const QString& numero, int n, const QString& parte,
                     int codigo, const QDate& vence, double importe, int moneda, const QString& estado,
                     QVariantMap otros)
{
    otros.insert(numero, n);
    otros.insert(QStringLiteral("Vencimiento"), vence);
    // With an empty `parte` the row gets no party field and `codigo` is ignored.
    if (!parte.isEmpty())
        otros.insert(parte, codigo);
    otros.insert(QStringLiteral("Importe"), importe);
    otros.insert(QStringLiteral("Moneda"), moneda);
    // An empty state leaves the field out of the row rather than writing empty text.
    if (!estado.isEmpty())
        otros.insert(QStringLiteral("Estado"), estado);
    inserta_filas(ruta_prueba(fichero), tabla, {otros});
}

}  // namespace tpv::prueba

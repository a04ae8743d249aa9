/*
 * Duplicates a stored sales document under a new number, within its own type. The pair of types is
 * checked first; then, inside one transaction, the source is read, refused if it is missing, empty
 * or built from delivery notes, and the target number is settled. A fresh document is assembled
 * from the copied header and lines and saved as new through the document store. A separate
 * function words the closing question for the user.
 */
#include "rules/conversion.h"

#include "base/error.h"
#include "data/consulta.h"
#include "rules/almacen_documentos.h"
#include "rules/documento.h"
#include "rules/tipos_documento.h"
#include "rules/totales.h"

#include <algorithm>

namespace tpv {

namespace {

// The header fields a sales document copies from its source, besides the typed ones (currency,
// customer, prompt-payment discount).
const QStringList& copiados_venta()
{
    // A field missing from this list does not reach the copy; currency, customer and discount
    // travel as typed members instead.
    static const QStringList c{
        QStringLiteral("Observaciones"), QStringLiteral("Representante"), QStringLiteral("Comision"),
        QStringLiteral("Aplicar Comision"), QStringLiteral("Forma de Pago"), QStringLiteral("Fecha Caducidad"),
        QStringLiteral("Realizado por"), QStringLiteral("Razon Social"), QStringLiteral("Domicilio"),
        QStringLiteral("Codigo Postal"), QStringLiteral("Poblacion"), QStringLiteral("Provincia"),
        QStringLiteral("Pais"), QStringLiteral("Telefono"), QStringLiteral("Notas"),
        QStringLiteral("Transportista"), QStringLiteral("Tipo Portes"), QStringLiteral("Gastos"),
        QStringLiteral("Portes")};
    return c;
}

// The sales types whose copies take their stock again, line by line.
bool copia_con_stock(const QString& tipo)
{
    return tipo == TipoAlbaranesVenta || tipo == TipoFacturasVenta || tipo == TipoNotasVenta;
}

// Used where the document's text opens a sentence. The empty check matters because s[0] on an
// empty string is out of range.
QString con_mayuscula(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

// The new document's header from the source's: what the source gives, the rest as new.
CabeceraDocumento cabecera_copiada(const CabeceraDocumento& origen, std::int32_t numero, const QDate& hoy)
{
    CabeceraDocumento c;
    c.numero = numero;
    c.fecha = hoy;
    c.moneda = origen.moneda;
    c.tercero = origen.tercero;
    c.descuento_pp = origen.descuento_pp;
    // A field the source does not hold stays absent from the copy, rather than being inserted as
    // an empty value.
    for (const QString& nombre : copiados_venta())
        if (origen.otros.contains(nombre))
            c.otros.insert(nombre, origen.otros.value(nombre));
    // The source's "Documento" belongs to that document alone, so the copy starts with it blank.
    c.otros.insert(QStringLiteral("Documento"), QString());
    return c;
}

// The source's lines as they stand; only the line table's own fields travel.
std::vector<LineaDocumento> lineas_copiadas(const std::vector<LineaDocumento>& origen)
{
    std::vector<LineaDocumento> r = origen;
    for (LineaDocumento& l : r)
        l.otros.clear();
    return r;
}

}  // namespace

bool conversion_admitida(const QString& tipo_origen, const QString& tipo_destino)
{
    // Both conditions must hold: a delivery note to an invoice gives false because the types
    // differ, and a type outside the three gives false even when copied to itself.
    return tipo_origen == tipo_destino && copia_con_stock(tipo_destino);
}

// Throws ErrorTPV with a separate code for each refusal, and returns the number of the saved copy.
std::int32_t convierte_documento(QSqlDatabase db, const QString& tipo_origen, std::int32_t numero_origen,
                                 const QString& tipo_destino, std::int32_t numero_destino, const QDateTime& ahora)
{
    // Checked before the transaction opens, so a refused pair never takes the write lock.
    if (!conversion_admitida(tipo_origen, tipo_destino))
        throw ErrorTPV(ErrorConversionTipos,
                       QStringLiteral("No se puede convertir un documento de %1 en %2.").arg(tipo_origen, tipo_destino));
    const TipoDocumento& origen_t = tipo_documento(tipo_origen);
    const TipoDocumento& destino_t = tipo_documento(tipo_destino);

    // The write lock first: the source read, the number checked and the copy written all see the
    // same file.
    Transaccion tr(db);
    const AlmacenDocumentos origenes(db, origen_t);
    const std::optional<Documento> origen = origenes.lee(numero_origen);
    if (!origen)
        throw ErrorTPV(ErrorConversionSinOrigen,
                       QStringLiteral("No existe %1 nº %2.").arg(origen_t.texto_el()).arg(numero_origen));
    if (origen->lineas.empty())
        throw ErrorTPV(ErrorConversionSinLineas, QStringLiteral("%1 nº %2 no tiene líneas: no hay nada que copiar.")
                                                     .arg(con_mayuscula(origen_t.texto_el()))
                                                     .arg(numero_origen));
    // One delivery-note line is enough to refuse the whole document, but only for types that can
    // include them.
    if (origen_t.incluye_albaranes &&
        std::any_of(origen->lineas.begin(), origen->lineas.end(),
                    [](const LineaDocumento& l) { return es_linea_albaran(l.articulo); }))
        throw ErrorTPV(ErrorConversionAlbaranes, QStringLiteral("Imposible duplicar %1 hecha a partir de albaranes.")
                                                     .arg((origen_t.femenino ? QStringLiteral("una ")
                                                                             : QStringLiteral("un ")) +
                                                          origen_t.singular));

    AlmacenDocumentos destinos(db, destino_t);
    std::int32_t numero = numero_destino;
    // Zero or a negative number asks for the next free one; a positive one, say 57, is used as
    // given and refused if already taken.
    if (numero <= 0)
        numero = destinos.siguiente_numero();
    else if (destinos.existe(numero))
        throw ErrorTPV(ErrorConversionNumero, QStringLiteral("Ya existe %1 %2 con el número %3.")
                                                  .arg(destino_t.femenino ? QStringLiteral("una") : QStringLiteral("un"),
                                                       destino_t.singular, QString::number(numero)));

    Documento copia;
    copia.tipo = destino_t.nombre;
    // The header date and the save both come from the same `ahora`, so they cannot fall on
    // different days.
    copia.cabecera = cabecera_copiada(origen->cabecera, numero, ahora.date());
    copia.lineas = lineas_copiadas(origen->lineas);
    const ResultadoGuardado r = destinos.guarda(copia, true, ahora);
    // Reached only once the save has returned; an exception above leaves the copy unconfirmed.
    tr.confirma();
    return r.numero;
}

QString mensaje_conversion(const QString& tipo_destino, std::int32_t numero)
{
    // Picks the Spanish article by type: sales and pro forma invoices take "la", the rest "el".
    const bool la = tipo_destino == TipoFacturasProForma || tipo_destino == TipoFacturasVenta;
    return QStringLiteral("Proceso terminado con éxito.\nSe ha generado") +
           (la ? QStringLiteral(" la ") : QStringLiteral(" el ")) + tipo_destino + QStringLiteral(" con número ") +
           QString::number(numero) + QStringLiteral(".\n¿Desea comprobarlo ahora?");
}

}  // namespace tpv

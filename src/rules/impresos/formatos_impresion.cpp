/*
 * Supplies the designer of print formats with its choices and moves a format's elements between
 * grid cells and database rows. The offer for a band joins the printed table's fields with the
 * fixed lists of campos_virtuales, chosen by the traits of the document type. An element travels
 * from cell texts through elemento_de_celdas to a field map that escribe_elementos inserts, and
 * comes back through lee_elementos and celdas_de_elemento. Both directions depend on the column
 * order of ColumnaElemento, and the band names link the rows to their band. The lists are built
 * once, on first use, and shared by reference.
 */
#include "rules/impresos/formatos_impresion.h"

#include "base/error.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/tipos_documento.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace tpv {

namespace {

// The prefix brings its own trailing space, so "IVA " gives "IVA 1" to "IVA 5".
QStringList numerados(const QString& prefijo)
{
    QStringList r;
    for (int k = 1; k <= 5; ++k)
        r << prefijo + QString::number(k);
    return r;
}

// The names the header band adds after the company's for a kind of format.
QStringList cabecera_de(const QString& f)
{
    using namespace campos_virtuales;
    const QString representante = QStringLiteral("Nombre Representante"), dependiente = QStringLiteral("Nombre Dependiente"),
                  formaPago = QStringLiteral("Nombre Forma de Pago"), pagina = QStringLiteral("Numero Pagina"),
                  obra = QStringLiteral("Nombre Obra"), caja = QStringLiteral("Nombre Caja"),
                  letra = QStringLiteral("Importe en Letra"), euros = QStringLiteral("Importe en Euros");
    // Document types are settled first, by their side: a sale gets the customer's names, any other
    // side the supplier's. The comparisons below deal with the kinds that are not document types.
    if (const TipoDocumento* t = busca_tipo_documento(f))
        return t->lado == LadoDocumento::Venta ? cliente() + QStringList{representante, dependiente, formaPago, pagina}
                                               : proveedor() + QStringList{obra, formaPago, pagina};
    if (f == QLatin1String("Partes de Trabajo"))
        return {dependiente, obra, QStringLiteral("Nombre Tipo de Trabajo"), QStringLiteral("Importe Parte")};
    // Shared start of the treasury kinds that have a counterparty; each adds its own party after
    // it. "Ingresos" and "Gastos" have none and also go without the "Nombre Obra" item.
    const QStringList tesoreria{letra, euros, obra, caja};
    if (f == QLatin1String("Recibos de Clientes") || f == QLatin1String("Cobros de Notas de Venta"))
        return tesoreria + cliente();
    if (f == QLatin1String("Pagos a Proveedores") || f == QLatin1String("Pagos de Notas de Compra"))
        return tesoreria + proveedor();
    if (f == QLatin1String("Pagos a Representantes"))
        return tesoreria + QStringList{representante};
    if (f == QLatin1String("Pagos a Dependientes"))
        return tesoreria + QStringList{dependiente};
    if (f == QLatin1String("Ingresos") || f == QLatin1String("Gastos"))
        return {letra, euros, caja};
    // A kind with no extra names still gets the company's, which oferta_campos puts in front.
    return {};
}

QString corta(const QString& texto, int largo)
{
    // A text shorter than the limit comes back whole; the length counts QString's 16-bit units, so
    // an accented letter in composed form counts as one.
    return texto.left(largo);
}

bool es_si(const QString& texto)
{
    // The comparison is exact: "SI", "si" or an empty cell all read as false.
    return texto == QLatin1String("Si");
}

// A position or size of the element, kept in single precision: the digits such a field shows.
QString forma_simple(const QVariant& v)
{
    // A null position is shown in the same form as zero, not as an empty cell.
    return formatea_simple(v.isNull() ? QVariant(0.0) : v);
}

}  // namespace

const QStringList& ficheros_formato()
{
    // The counter's documents first, then the others in the table's order.
    static const QStringList documentos = [] {
        // Two passes over the type table, first the types with caja_y_dependiente and then the
        // rest, keep the table's order within each group. A type added to the table thus appears
        // here by itself.
        QStringList d;
        for (bool mostrador : {true, false})
            for (const TipoDocumento& t : tabla_tipos_documento())
                if (t.caja_y_dependiente == mostrador)
                    d << t.nombre;
        return d;
    }();
    // Initialised after documentos, whose value it copies; the order of these two statics matters.
    static const QStringList r = documentos + QStringList{QStringLiteral("Partes de Trabajo"),
                                             QStringLiteral("Recibos de Clientes"),
                                             QStringLiteral("Cobros de Notas de Venta"),
                                             QStringLiteral("Pagos a Proveedores"),
                                             QStringLiteral("Pagos a Representantes"),
                                             QStringLiteral("Pagos a Dependientes"),
                                             QStringLiteral("Pagos de Notas de Compra"),
                                             QStringLiteral("Ingresos"),
                                             QStringLiteral("Gastos")};
    return r;
}

bool fichero_valido(const QString& fichero)
{
    // Case and spaces count, since the list is searched for the exact text.
    return ficheros_formato().contains(fichero);
}

// Each row becomes one "code - description" entry. While reading, the position of the preferred
// format is remembered, and it is moved to the front at the end, so the others stay in code order.
QStringList entradas_formatos(QSqlDatabase db, const QString& fichero, std::optional<std::int32_t> primero)
{
    // The statement is the same for any kind of format, so its text is built once; the kind itself
    // is bound as a parameter.
    static const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                                   .arg(nombre_sql(QStringLiteral("Codigo")), nombre_sql(QStringLiteral("Descripcion")),
                                        nombre_sql(TablaFormatos), nombre_sql(QStringLiteral("Fichero")));
    Sentencia s(db, sql);
    s.enlaza({fichero});
    QStringList r;
    int elegido = -1;
    while (s.siguiente()) {
        // The index is taken before the entry is appended, so the current size of the list is the
        // place the entry is about to get.
        if (primero && s.valor(0).toLongLong() == *primero && elegido < 0)
            elegido = int(r.size());
        r << formatea(s.valor(0)) + QStringLiteral(" - ") + formatea(s.valor(1));
    }
    // Nothing moves at -1 (no preferred format, or not of this kind) or at 0 (already first). With
    // codes 2, 5, 9 and 9 preferred, elegido is 2 and the list becomes 9, 2, 5.
    if (elegido > 0)
        r.move(elegido, 0);
    return r;
}

QString tabla_impresa(const QString& fichero)
{
    // "Ingresos" is its own table, while a document type prints the record of its "Cabecera "
    // table.
    return es_tipo_documento(fichero) ? QStringLiteral("Cabecera ") + fichero : fichero;
}

bool admite_detalle_albaranes(const QString& fichero)
{
    const TipoDocumento* t = busca_tipo_documento(fichero);
    // A kind that is no document type finds no entry and gives false, as do the purchase types
    // even when they include delivery notes.
    return t && t->incluye_albaranes && t->lado == LadoDocumento::Venta;
}

QString nombre_banda(Banda banda)
{
    // These texts are stored in "Ubicacion" and searched for on reading and deleting, so changing
    // one would leave the rows already saved under the old name unfound.
    switch (banda) {
    case Banda::Cabecera:
        return QStringLiteral("Cabecera");
    case Banda::Detalle:
        return QStringLiteral("Detalle");
    case Banda::Pie:
        return QStringLiteral("Pie");
    }
    // Reached just by a value outside the enumeration, for instance one cast from an integer.
    return {};
}

namespace campos_virtuales {

const QStringList& empresa()
{
    // The order here is the order in which the designer offers the names; the same holds for the
    // lists below.
    static const QStringList r{
        QStringLiteral("Nombre Empresa"),        QStringLiteral("Razon Social Empresa"),
        QStringLiteral("Actividad Empresa"),     QStringLiteral("Domicilio Empresa"),
        QStringLiteral("Codigo Postal Empresa"), QStringLiteral("Poblacion Empresa"),
        QStringLiteral("Provincia Empresa"),     QStringLiteral("Pais Empresa"),
        QStringLiteral("Telefono 1 Empresa"),    QStringLiteral("Telefono 2 Empresa"),
        QStringLiteral("Fax Empresa"),           QStringLiteral("E-Mail Empresa"),
        QStringLiteral("Web Empresa"),           QStringLiteral("NIF Empresa"),
        QStringLiteral("Afiliacion Empresa"),    QStringLiteral("Registro Mercantil Empresa"),
        QStringLiteral("Observaciones Empresa")};
    return r;
}

const QStringList& cliente()
{
    static const QStringList r{
        QStringLiteral("Razon Social Cliente"),      QStringLiteral("Titular Cliente"),
        QStringLiteral("Domicilio Cliente"),         QStringLiteral("Codigo Postal Cliente"),
        QStringLiteral("Poblacion Cliente"),         QStringLiteral("Provincia Cliente"),
        QStringLiteral("Pais Cliente"),              QStringLiteral("Telefono 1 Cliente"),
        QStringLiteral("Telefono 2 Cliente"),        QStringLiteral("Fax Cliente"),
        QStringLiteral("E-Mail Cliente"),            QStringLiteral("Web Cliente"),
        QStringLiteral("NIF Cliente"),               QStringLiteral("Zona Cliente"),
        QStringLiteral("Persona Contacto Cliente"),  QStringLiteral("Telefono Contacto Cliente"),
        QStringLiteral("Banco Cliente"),             QStringLiteral("Domicilio Banco Cliente"),
        QStringLiteral("Poblacion Banco Cliente"),   QStringLiteral("Provincia Banco Cliente"),
        QStringLiteral("Entidad Banco Cliente"),     QStringLiteral("Sucursal Banco Cliente"),
        QStringLiteral("DC Banco Cliente"),          QStringLiteral("Cuenta Banco Cliente")};
    return r;
}

const QStringList& proveedor()
{
    static const QStringList r{
        QStringLiteral("Razon Social Proveedor"), QStringLiteral("Domicilio Proveedor"),
        QStringLiteral("Codigo Postal Proveedor"), QStringLiteral("Poblacion Proveedor"),
        QStringLiteral("Provincia Proveedor"),    QStringLiteral("Pais Proveedor"),
        QStringLiteral("Telefono 1 Proveedor"),   QStringLiteral("Telefono 2 Proveedor"),
        QStringLiteral("Fax Proveedor"),          QStringLiteral("E-Mail Proveedor"),
        QStringLiteral("Web Proveedor"),          QStringLiteral("NIF Proveedor")};
    return r;
}

const QStringList& articulo()
{
    static const QStringList r{
        QStringLiteral("Familia Articulo"),         QStringLiteral("Nombre Familia Articulo"),
        QStringLiteral("Ubicacion Articulo"),       QStringLiteral("Ref. Proveedor Articulo"),
        QStringLiteral("Medida Articulo"),          QStringLiteral("Unidad Medida Articulo"),
        QStringLiteral("Peso Articulo"),            QStringLiteral("Fecha Alta Articulo"),
        QStringLiteral("Fecha Caducidad Articulo"), QStringLiteral("Dias Garantia Articulo"),
        QStringLiteral("Unidades Bulto Articulo")};
    return r;
}

const QStringList& linea()
{
    // Names of the printed line, which oferta_campos follows with two price items that depend on
    // whether the type's prices include tax.
    static const QStringList r{QStringLiteral("Articulo"), QStringLiteral("Descripcion"), QStringLiteral("Talla"),
                               QStringLiteral("Color"),    QStringLiteral("Cantidad"),    QStringLiteral("Precio"),
                               QStringLiteral("Descuento"), QStringLiteral("Importe")};
    return r;
}

const QStringList& totales()
{
    // The total is 10 names, then 5 groups of 5 numbered ones, then 8 more: 43.
    static const QStringList r = [] {
        QStringList t{QStringLiteral("Suma Bruto"), QStringLiteral("Dtos. Lineales"), QStringLiteral("% Dto. PP."),
                      QStringLiteral("Importe Dto. PP."), QStringLiteral("Suma Neto"), QStringLiteral("Total IVA"),
                      QStringLiteral("Total RE"), QStringLiteral("Gastos"), QStringLiteral("Portes"),
                      QStringLiteral("Total")};
        // The numbered names run group by group, not rate by rate: "Base Imponible 1" to "Base
        // Imponible 5" come before "IVA 1".
        t << numerados(QStringLiteral("Base Imponible ")) << numerados(QStringLiteral("IVA "))
          << numerados(QStringLiteral("Importe IVA ")) << numerados(QStringLiteral("RE "))
          << numerados(QStringLiteral("Importe RE "));
        t << QStringLiteral("Total Base Imponible") << QStringLiteral("Total Euros") << QStringLiteral("Total Cantidad")
          << QStringLiteral("Nombre Forma de Pago") << QStringLiteral("Cambio") << QStringLiteral("Entrega Euros")
          << QStringLiteral("Cambio Euros") << QStringLiteral("Numero Lineas");
        return t;
    }();
    return r;
}

}  // namespace campos_virtuales

// Appends in a fixed sequence: the table's fields, the band's catalogue items, and last the two
// items that belong to no data. The table's fields open the list in all three bands. An unknown
// kind is not rejected; it gets the general items of the band.
QStringList oferta_campos(const QString& fichero, Banda banda, const QStringList& camposTabla)
{
    using namespace campos_virtuales;
    QStringList r = camposTabla;
    switch (banda) {
    case Banda::Cabecera:
        r << empresa() << cabecera_de(fichero);
        break;
    case Banda::Detalle:
        r << linea();
        // Ticket prices include tax; the other documents' leave it out.
        if (const TipoDocumento* t = busca_tipo_documento(fichero); t && t->precios_con_impuestos)
            r << QStringLiteral("Precio Base") << QStringLiteral("Importe Base");
        else
            r << QStringLiteral("Precio con IVA") << QStringLiteral("Importe con IVA");
        r << articulo();
        break;
    case Banda::Pie:
        r << totales();
        // The customer's documents beyond the counter's tickets repeat the customer at the foot.
        if (const TipoDocumento* t = busca_tipo_documento(fichero);
            t && t->lado == LadoDocumento::Venta && !t->caja_y_dependiente)
            r << cliente();
        break;
    }
    // Fixed text and line are drawn elements, available in any band.
    r << TextoFijo << Linea;
    return r;
}

QStringList oferta_campos(QSqlDatabase db, const QString& fichero, Banda banda)
{
    // A kind whose table the file lacks ("Partes de Trabajo") offers the catalogue alone.
    return oferta_campos(fichero, banda, columnas(db, tabla_impresa(fichero)));
}

const QStringList& colores_impresion()
{
    // The position of a name is its palette value, which indice_color returns, so reordering the
    // list would change the colour of stored elements. The spelling counts too, including the
    // capital in "Azul Claro" against "Verde claro".
    static const QStringList r{QStringLiteral("Negro"),           QStringLiteral("Azul"),
                               QStringLiteral("Verde"),           QStringLiteral("Aguamarina"),
                               QStringLiteral("Rojo"),            QStringLiteral("Fucsia"),
                               QStringLiteral("Amarillo"),        QStringLiteral("Blanco"),
                               QStringLiteral("Gris"),            QStringLiteral("Azul Claro"),
                               QStringLiteral("Verde claro"),     QStringLiteral("Aguamarina claro"),
                               QStringLiteral("Rojo claro"),      QStringLiteral("Fucsia claro"),
                               QStringLiteral("Amarillo claro"),  QStringLiteral("Blanco brillante")};
    return r;
}

int indice_color(const QString& nombre)
{
    const qsizetype i = colores_impresion().indexOf(nombre);
    // indexOf gives -1 for an unknown or empty name, which becomes 0, "Negro".
    return i < 0 ? 0 : int(i);
}

QVariantMap elemento_de_celdas(const QStringList& c)
{
    // A row shorter than the thirteen columns reads as empty cells from its end on, instead of
    // indexing past it.
    auto celda = [&](int i) { return i < c.size() ? c.at(i) : QString(); };
    // The lengths 25, 40 and 10 cut the texts before they reach the database. The colour is passed
    // on uncut.
    QVariantMap m{{QStringLiteral("Campo"), corta(celda(ColCampo), 25)},
                  {QStringLiteral("Texto"), corta(celda(ColTexto), 40)},
                  {QStringLiteral("Horizontal"), a_simple(celda(ColHorizontal))},
                  {QStringLiteral("Vertical"), a_simple(celda(ColVertical))},
                  {QStringLiteral("Alineacion"), corta(celda(ColAlineacion), 10)},
                  {QStringLiteral("Fuente"), corta(celda(ColFuente), 25)},
                  {QStringLiteral("Negrita"), es_si(celda(ColNegrita))},
                  {QStringLiteral("Cursiva"), es_si(celda(ColCursiva))},
                  {QStringLiteral("Subrayado"), es_si(celda(ColSubrayado))},
                  {QStringLiteral("FinHorizontal"), a_simple(celda(ColFinHorizontal))},
                  {QStringLiteral("FinVertical"), a_simple(celda(ColFinVertical))},
                  {QStringLiteral("Color"), celda(ColColor)}};
    try {
        // Inserted apart from the rest because the conversion can throw; the key is then absent
        // from the map, not zero. "12" is stored as 12, while "300" leaves the field out.
        m.insert(QStringLiteral("Tamaño"), int(a_byte(celda(ColTamano))));
    } catch (const ErrorTPV&) {
        // A size that is no byte is not stored; the element's other fields are.
    }
    return m;
}

QStringList celdas_de_elemento(const QVariantMap& f)
{
    // These three readers look a field up by name, so a missing field gives an empty text, a zero
    // or a no, without failing.
    auto texto = [&](const char* n) { return f.value(QString::fromUtf8(n)).toString(); };
    auto numero = [&](const char* n) { return forma_simple(f.value(QString::fromUtf8(n))); };
    // Any value other than 0 counts as yes, so a flag stored as -1 or as 1 shows the same.
    auto marca = [&](const char* n) { return formatea(QVariant(f.value(QString::fromUtf8(n)).toLongLong() != 0)); };
    // Kept as a variant to tell a size never stored, shown as an empty cell, from a stored 0,
    // shown as "0".
    const QVariant tamano = f.value(QStringLiteral("Tamaño"));
    QString color = texto("Color");
    if (color.isEmpty())
        color = colores_impresion().first();
    // The cells must stand in the order of ColumnaElemento, because elemento_de_celdas reads them
    // back by those indices.
    return {texto("Campo"),         texto("Texto"),       numero("Horizontal"), numero("Vertical"),
            texto("Alineacion"),    texto("Fuente"),      tamano.isNull() ? QString() : QString::number(tamano.toInt()),
            marca("Negrita"),       marca("Cursiva"),     marca("Subrayado"),   numero("FinHorizontal"),
            numero("FinVertical"),  color};
}

void escribe_elementos(QSqlDatabase db, std::int32_t codigo, Banda banda, const QList<QStringList>& filas)
{
    const QString ubicacion = nombre_banda(banda);
    Escritor escritor(db, TablaElementos);
    // The old rows of this band go first, so a shorter grid leaves no leftovers and the new
    // numbers meet no old ones; the format's other bands stay as they are. If a later insert
    // fails, the caller's rollback is what brings the deleted rows back.
    escritor.borra({{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Ubicacion"), ubicacion}});
    int linea = 0;
    for (const QStringList& fila : filas) {
        // value() gives an empty text for a row without cells, so such a row is skipped as well.
        if (fila.value(ColCampo).isEmpty())
            continue;
        // The map carries the element's own fields; the three that place it in the format are
        // added here.
        QVariantMap m = elemento_de_celdas(fila);
        m.insert(QStringLiteral("Codigo"), codigo);
        m.insert(QStringLiteral("Ubicacion"), ubicacion);
        // The number rises after the skip above, so it has no gaps: rows "Total", "" and "Portes"
        // are stored as 1 and 2.
        m.insert(QStringLiteral("Linea"), ++linea);
        escritor.inserta(m);
    }
}

QList<QStringList> lee_elementos(QSqlDatabase db, std::int32_t codigo, Banda banda)
{
    // The order by "Linea" restores the order of the grid as it was written; a band without
    // elements gives an empty list.
    QSqlQuery q = ejecuta(db,
                          QStringLiteral("SELECT * FROM ") + nombre_sql(TablaElementos) +
                              QStringLiteral(" WHERE \"Codigo\" = ? AND \"Ubicacion\" = ? ORDER BY \"Linea\""),
                          {codigo, nombre_banda(banda)});
    QList<QStringList> r;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        QVariantMap m;
        // All columns are copied under their field names, since celdas_de_elemento looks them up
        // by name. It ignores "Codigo", "Ubicacion" and "Linea", so they do not reach the grid.
        for (int i = 0; i < rec.count(); ++i)
            m.insert(rec.fieldName(i), rec.value(i));
        r << celdas_de_elemento(m);
    }
    return r;
}

void borra_elementos(QSqlDatabase db, std::int32_t codigo)
{
    // Without a condition on "Ubicacion" the deletion covers the three bands at once.
    Escritor(db, TablaElementos).borra({{QStringLiteral("Codigo"), codigo}});
}

std::int32_t longitud_descripcion(bool enUso, const QString& texto)
{
    // The typed text is not even read while the box is off, so whatever it holds has no effect.
    if (!enUso)
        return 16;
    // Out of range values move to the nearest limit: "0" gives 1 and "60" gives 40.
    return std::clamp<std::int32_t>(a_largo(texto), 1, 40);
}

}  // namespace tpv

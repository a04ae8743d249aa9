#include "output/html_documento.h"

#include "base/variables.h"
#include "data/catalogo.h"
#include "data/valores.h"
#include "output/items_formato.h"
#include "rules/campos_calculados.h"
#include "rules/conversiones.h"
#include "rules/formatos_impresion.h"
#include "rules/importe_letra.h"
#include "rules/moneda.h"
#include "rules/redondeo.h"
#include "rules/textos_salida.h"
#include "rules/totales.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <optional>

namespace tpv {

namespace {

// A record of a table the catalogue declares, its values read by their declared types (dates,
// yes/no values, single-precision numbers); a field the file has and the catalogue does not is
// read as stored.
struct RegistroHtml {
    const Tabla* tabla = nullptr;
    std::optional<QSqlRecord> fila;

    bool existe() const { return fila.has_value(); }
    bool tiene(const QString& campo) const { return fila && fila->indexOf(campo) >= 0; }
    QVariant valor(const QString& campo) const
    {
        const int i = fila ? fila->indexOf(campo) : -1;
        if (i < 0)
            return {};
        const Campo* c = tabla ? tabla->campo(fila->fieldName(i)) : nullptr;
        return c ? de_valor_sql(fila->value(i), c->tipo) : fila->value(i);
    }
    // The field as `formatea_campo` shows it with no kind; empty without a record or field.
    QString texto(const QString& campo) const
    {
        const Campo* c = tabla ? tabla->campo(campo) : nullptr;
        return c ? formatea_campo(valor(campo), c->tipo) : formatea(valor(campo));
    }
    // The field printed by its name: an amount with the decimals of the record's currency
    // `moneda`, anything else as `texto` shows it.
    QString impreso(const QString& campo, int moneda) const
    {
        const QVariant v = valor(campo);
        if (es_campo_importe(campo) && !v.isNull())
            return formatea(QVariant(v.toDouble()), moneda);
        return texto(campo);
    }
    bool memo(const QString& campo) const
    {
        const Campo* c = tabla ? tabla->campo(campo) : nullptr;
        return c && c->tipo == TipoCampo::Memo;
    }
};

// The row of `nombre` whose key (the first field of its first index) is `clave`; no row for a
// null key or a table the catalogue lacks.
RegistroHtml busca_registro(QSqlDatabase db, const QString& nombre, const QVariant& clave)
{
    RegistroHtml r;
    r.tabla = catalogo().tabla(nombre);
    if (!r.tabla || !r.tabla->clave() || r.tabla->clave()->campos.isEmpty() || clave.isNull() || !clave.isValid())
        return r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.prepare(QStringLiteral("SELECT * FROM [%1] WHERE [%2]=?")
                      .arg(r.tabla->nombre, r.tabla->clave()->campos.first()))) {
        q.addBindValue(clave);
        if (q.exec() && q.next())
            r.fila = q.record();
    }
    return r;
}

RegistroHtml primer_registro(QSqlDatabase db, const QString& nombre)
{
    RegistroHtml r;
    r.tabla = catalogo().tabla(nombre);
    if (!r.tabla)
        return r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT * FROM [%1] LIMIT 1").arg(r.tabla->nombre)) && q.next())
        r.fila = q.record();
    return r;
}

QList<ElementoHtml> elementos(QSqlDatabase db, std::int32_t formato, Banda banda)
{
    QList<ElementoHtml> lista;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT * FROM [%1] WHERE [Codigo]=? AND [Ubicacion]=? ORDER BY [Linea]")
                       .arg(TablaElementos)))
        return lista;
    q.addBindValue(formato);
    q.addBindValue(nombre_banda(banda));
    if (q.exec())
        while (q.next())
            lista << ElementoHtml::de_registro(q.record());
    return lista;
}

// Runs one item's computation; a value that cannot be worked out gives the empty text.
template <typename F>
QString seguro(F&& f)
{
    try {
        return f();
    } catch (...) {
        return {};
    }
}

QString codigo_postal(const QString& texto) { return formatea(QVariant(a_largo(texto)), CodigoPostal); }

// ---- named items

// Footer totals that are a component of the engine: the item's name and the component's.
const std::pair<const char*, const char*> ComponentesPie[] = {
    {"Suma Bruto", "Suma Bruto"},       {"Dtos. Lineales", "Dtos. Lineales"},
    {"Importe Dto. PP.", "Importe Dto. PP"}, {"Suma Neto", "Suma Neto"},
    {"Total IVA", "Importe IVA"},       {"Total RE", "Importe RE"},
    {"Gastos", "Gastos"},               {"Portes", "Portes"},
    {"Total", "Total"},                 {"Total Base Imponible", "Base Imponible"},
};

// The receipt names of the footer: "Numero 1º Recibo" ... "Vencimiento 6º Recibo".
bool es_item_recibo(const QString& nombre)
{
    static const QStringList nombres = [] {
        QStringList r;
        for (int k = 1; k <= 6; ++k)
            for (const char* forma : {"Numero %1º Recibo", "Importe %1º Recibo", "Importe Letra %1º Recibo",
                                      "Vencimiento %1º Recibo"})
                r << QString::fromUtf8(forma).arg(k);
        return r;
    }();
    return nombres.contains(nombre);
}

// The value of a header or footer element that carries markup of the format: rules and boxes.
std::optional<QString> marcado_propio(const PaginaHtml& p, const ElementoHtml& e)
{
    if (e.campo == Linea)
        return p.valor_linea(e);
    if (e.campo == QLatin1String("Cuadro"))
        return p.valor_cuadro(e, false);
    if (e.campo == QLatin1String("Cuadro Sombreado"))
        return p.valor_cuadro(e, true);
    return std::nullopt;
}

// ---- detail band

// The net of a line from its quantity, price and discount as they are shown.
double importe_neto(const RegistroHtml& l, int moneda)
{
    const double q = redondea_como(l.valor(QStringLiteral("Cantidad")).toDouble(), Cantidades);
    const double p = redondea_como(l.valor(QStringLiteral("Precio")).toDouble(), moneda);
    const double d = redondea_como(l.valor(QStringLiteral("Descuento")).toDouble(), Descuento);
    const double bruto = q * p;
    return bruto - bruto * d / 100;
}

QString vacio_si_cero(const QString& t) { return a_doble(t) == 0 ? QString() : t; }

QString detalle(QSqlDatabase db, const ElementoHtml& e, const RegistroHtml& l, int moneda)
{
    const QString& n = e.campo;
    if (n == TextoFijo)
        return e.texto;
    const double cantidad = l.valor(QStringLiteral("Cantidad")).toDouble();
    const double precio = l.valor(QStringLiteral("Precio")).toDouble();
    auto articulo = [&] { return busca_registro(db, QStringLiteral("Articulos"), l.valor(QStringLiteral("Articulo"))); };
    if (n == QLatin1String("Cantidad"))
        return cantidad == 0 ? QString() : formatea(l.valor(n), Cantidades);
    if (n == QLatin1String("Cantidad Cajas")) {
        const RegistroHtml a = articulo();
        const std::int32_t unidades = a_largo(a.texto(QStringLiteral("Unidades Bulto")));
        if (cantidad == 0 || unidades == 0 || !a.existe())
            return {};
        return formatea(QVariant(cantidad / unidades), Cantidades);
    }
    if (n == QLatin1String("Precio") || n == QLatin1String("Precio Base"))
        return precio == 0 ? QString() : formatea(l.valor(QStringLiteral("Precio")), moneda);
    if (n == QLatin1String("Precio con IVA")) {
        const double p = redondea_como(l.valor(QStringLiteral("Precio")).toDouble(), moneda);
        const double r = a_doble(l.texto(QStringLiteral("IVA")));
        const double t = p + p * r / 100;
        return t == 0 ? QString() : formatea(QVariant(t), moneda);
    }
    if (n == QLatin1String("Descuento")) {
        if (cantidad == 0 && precio == 0)
            return {};
        return vacio_si_cero(formatea(l.valor(n), Descuento));
    }
    if (n == QLatin1String("Importe") || n == QLatin1String("Importe Base"))
        return vacio_si_cero(formatea(QVariant(importe_neto(l, moneda)), moneda));
    if (n == QLatin1String("Importe con IVA")) {
        // A rate left empty adds no tax.
        const double neto = importe_neto(l, moneda);
        const double tasas = l.valor(QStringLiteral("IVA")).toDouble() + l.valor(QStringLiteral("RE")).toDouble();
        return vacio_si_cero(formatea(QVariant(neto + tasas * neto / 100), moneda));
    }
    if (n == QLatin1String("Nombre Familia Articulo")) {
        const std::int32_t familia = a_largo(articulo().texto(QStringLiteral("Familia")));
        return busca_registro(db, QStringLiteral("Familias"), familia).texto(QStringLiteral("Nombre"));
    }
    if (const char* c = campo_articulo(n))
        return articulo().texto(QString::fromUtf8(c));
    return l.impreso(n, moneda);
}

// ---- the page

class EscritorPagina {
public:
    EscritorPagina(QSqlDatabase db, std::int32_t formato, std::int32_t numero, const QSqlRecord& f,
                   const MedidasHtml& medidas)
        : db_(std::move(db)), formato_(formato), numero_(numero), f_(f),
          fichero_(f.value(QStringLiteral("Fichero")).toString()), ancho_(ancho_partido_html()), p_(medidas)
    {
    }

    PaginaHtml escribe()
    {
        const QString nombre = nombre_fichero_html(fichero_, numero_);
        for (const QString& l : {QStringLiteral("<html>"), QStringLiteral("<head>"),
                                 "<title>" + escapa_html(nombre) + "</title>", QStringLiteral("</head>"),
                                 QStringLiteral("<body>")})
            p_.linea(l);
        if (fichero_valido(fichero_))
            cabecera_ = busca_registro(db_, tabla_impresa(fichero_), numero_);
        cabecera_documento_html();
        if (tipos_documento().contains(fichero_)) {
            detalle_documento_html();
            pie_documento_html();
        }
        p_.linea(QStringLiteral("</body>"));
        p_.linea(QStringLiteral("</html>"));
        return p_;
    }

private:
    int moneda() const { return cabecera_.valor(QStringLiteral("Moneda")).toInt(); }

    // ---- header band: the logo, then every element at its "Vertical".
    void cabecera_documento_html()
    {
        p_.escribe_logotipo({f_.value(QStringLiteral("Archivo Imagen")).toString(),
                             f_.value(QStringLiteral("Horizontal Imagen")),
                             f_.value(QStringLiteral("Vertical Imagen"))});
        const QList<ElementoHtml> lista = elementos(db_, formato_, Banda::Cabecera);
        if (lista.isEmpty())
            return;
        const RegistroHtml empresa = primer_registro(db_, QStringLiteral("Datos Empresa"));
        for (const ElementoHtml& e : lista) {
            const QVariant arriba(e.vertical.toFloat());
            if (const auto marcado = marcado_propio(p_, e)) {
                p_.escribe_marcado(e, *marcado, arriba);
                continue;
            }
            if (const auto v = item_cabecera(e, empresa)) {
                p_.escribe_elemento(e, *v, arriba);
                continue;
            }
            campo_html(e, 0.0f, false);
        }
    }

    std::optional<QString> item_cabecera(const ElementoHtml& e, const RegistroHtml& empresa) const
    {
        const QString& n = e.campo;
        if (n == TextoFijo)
            return e.texto;
        if (const char* c = campo_empresa(n)) {
            const QString campo = QString::fromUtf8(c);
            return campo == QLatin1String("Codigo Postal") ? formatea(empresa.valor(campo), CodigoPostal)
                                                           : empresa.texto(campo);
        }
        // The job of purchase and treasury records: none of their headers holds it.
        if (n == QLatin1String("Nombre Obra"))
            return QString();
        if (const auto v = item_tercero(n, false))
            return v;
        if (const auto v = item_portes(n))
            return v;
        if (n == QLatin1String("Codigo Postal")) {
            const QVariant v = cabecera_.valor(n);
            return v.isNull() ? QString() : formatea(v, CodigoPostal);
        }
        // The page has no paging: it is always the first.
        if (n == QLatin1String("Numero Pagina"))
            return cabecera_.existe() ? QStringLiteral("1") : QString();
        if (n == QLatin1String("Importe"))
            return importe();
        if (n == QLatin1String("Importe en Letra"))
            return seguro([&] {
                const QVariant i = cabecera_.valor(QStringLiteral("Importe"));
                const QVariant m = cabecera_.valor(QStringLiteral("Moneda"));
                if (i.isNull() || m.isNull())
                    return QString();
                return QLatin1Char('#') + importe_en_letra(i.toDouble(), std::int16_t(m.toInt())) +
                       QLatin1Char('#');
            });
        if (n == QLatin1String("Importe en Euros"))
            return importe_otra_moneda();
        return std::nullopt;
    }

    // "Importe" of a treasury record with the decimals of its own currency.
    QString importe() const
    {
        if (!cabecera_.tiene(QStringLiteral("Importe")))
            return {};
        return formatea(cabecera_.valor(QStringLiteral("Importe")), moneda());
    }

    // The record's amount in the other currency: a record kept in pesetas in euros and one kept
    // in euros in pesetas; a record without a currency is taken in the principal one. The
    // conversion starts from the amount as shown with its currency's decimals.
    QString importe_otra_moneda() const
    {
        if (!cabecera_.tiene(QStringLiteral("Importe")))
            return {};
        if (relacion_monedas() == 0)
            return importe();
        const int m = moneda() == Pesetas || moneda() == Euros ? moneda() : vp().MonedaPrincipal;
        const int otra = m == Pesetas ? Euros : Pesetas;
        const double v = redondea(cabecera_.valor(QStringLiteral("Importe")).toDouble(), decimales_moneda(m));
        return formatea(QVariant(convierte(v, m, otra)), otra);
    }

    // A party item of either band: the master record whose code the header holds, or nothing
    // for a name that is no party item (of the footer, with `pie`).
    std::optional<QString> item_tercero(const QString& n, bool pie) const
    {
        const ItemTercero* i = tpv::item_tercero(n);
        if (!i || (pie && !i->pie))
            return std::nullopt;
        const QString codigo = QString::fromUtf8(i->cabecera);
        if (!cabecera_.existe() || !cabecera_.tiene(codigo))
            return QString();
        const RegistroHtml r = busca_registro(db_, QString::fromUtf8(i->tabla), cabecera_.valor(codigo));
        const QString campo = QString::fromUtf8(i->campo);
        const QString t = r.texto(campo);
        if (campo == QLatin1String("Codigo Postal"))
            return codigo_postal(t);
        if (campo == QLatin1String("Zona")) {
            const RegistroHtml z = busca_registro(db_, QStringLiteral("Zonas"), r.valor(campo));
            return t + QStringLiteral(" - ") +
                   (z.existe() ? z.texto(QStringLiteral("Nombre")) : QStringLiteral(" ¡¡ NO EXISTE !! "));
        }
        return t;
    }

    std::optional<QString> item_portes(const QString& n) const
    {
        if (n != QLatin1String("Tipo Portes"))
            return std::nullopt;
        if (!cabecera_.tiene(n))
            return QString();
        return cabecera_.texto(n) == QLatin1String("P") ? QStringLiteral("PAGADOS") : QStringLiteral("DEBIDOS");
    }

    // A plain field of the header record: a long text in pieces from the band's top, anything
    // else one element; the footer writes a value that reads as the number 0 empty.
    void campo_html(const ElementoHtml& e, float banda, bool pie)
    {
        const QString valor = cabecera_.impreso(e.campo, moneda());
        if (cabecera_.existe() && cabecera_.memo(e.campo)) {
            p_.escribe_texto_partido(e, valor, ancho_, banda);
            return;
        }
        escribe_valor(e, valor, banda, pie);
    }

    void escribe_valor(const ElementoHtml& e, const QString& valor, float banda, bool pie)
    {
        const bool cero = pie && es_numerico(valor) && a_doble(valor) == 0;
        p_.escribe_elemento(e, cero ? QString() : valor, QVariant(banda + e.vertical.toFloat()));
    }

    // ---- detail band: one row per line, all of a line's elements at the row's top.
    void detalle_documento_html()
    {
        if (!cabecera_.existe() || !cabecera_.tabla)
            return;
        const QString clave = cabecera_.tabla->clave()->campos.first();
        const Tabla* lineas = catalogo().tabla(QStringLiteral("Lineas ") + fichero_);
        QSqlQuery l(db_);
        l.setForwardOnly(true);
        if (!lineas || !l.prepare(QStringLiteral("SELECT * FROM [%1] WHERE [%2]=? ORDER BY [Linea]")
                                      .arg(lineas->nombre, clave)))
            return;
        l.addBindValue(numero_);
        detalle_ = elementos(db_, formato_, Banda::Detalle);
        alto_cabecera_ = f_.value(QStringLiteral("Alto Cabecera")).toFloat();
        // The row is as high as its largest font: 1.4 times it.
        int tamano = 0;
        for (const ElementoHtml& e : detalle_)
            tamano = std::max(tamano, e.tamano.toInt());
        paso_fila_ = static_cast<float>(tamano > 0 ? tamano : 10) * 28.0f / 567.0f;
        if (!l.exec())
            return;
        while (l.next()) {
            const RegistroHtml linea{lineas, l.record()};
            if (!es_linea_albaran(linea.valor(QStringLiteral("Articulo"))))
                fila_detalle(linea, moneda());
            else
                albaran(numero_albaran_linea(linea.texto(QStringLiteral("Articulo"))));
        }
    }

    QVariant arriba_fila() const
    {
        return QVariant(alto_cabecera_ + static_cast<float>(fila_ - 1) * paso_fila_);
    }

    void fila_detalle(const RegistroHtml& linea, int moneda_linea)
    {
        for (const ElementoHtml& e : detalle_)
            p_.escribe_elemento(e, quita_saltos_linea(seguro([&] { return detalle(db_, e, linea, moneda_linea); })),
                                arriba_fila());
        ++fila_;
    }

    // A line that stands for a whole delivery note: one heading row with the note's number,
    // date and total, or, for a format that shows the notes in detail, a bold heading and the
    // note's own lines in the note's currency. A note that no longer exists takes no row.
    void albaran(std::int32_t n)
    {
        const QString tipo = fichero_.endsWith(QLatin1String("ta")) ? QStringLiteral("Albaranes de Venta")
                                                                    : QStringLiteral("Albaranes de Compra");
        const RegistroHtml nota = busca_registro(db_, QStringLiteral("Cabecera ") + tipo, n);
        if (!nota.existe())
            return;
        const QString titulo = QStringLiteral("Albarán nº ") + formatea(n) + QStringLiteral(" del ") +
                               nota.texto(QStringLiteral("Fecha"));
        if (f_.value(QStringLiteral("Detalle")).toInt() == 0) {
            for (const ElementoHtml& e : detalle_) {
                QString valor;
                if (e.campo == TextoFijo)
                    valor = e.texto;
                else if (e.campo == QLatin1String("Descripcion"))
                    valor = titulo;
                else if (e.campo == QLatin1String("Importe"))
                    valor = seguro([&] { return componente_total(db_, tipo, n, QStringLiteral("Total")); });
                p_.escribe_elemento(e, valor, arriba_fila());
            }
            ++fila_;
            return;
        }
        const Tabla* tabla = catalogo().tabla(QStringLiteral("Lineas ") + tipo);
        QSqlQuery l(db_);
        l.setForwardOnly(true);
        if (!l.prepare(QStringLiteral("SELECT * FROM [Lineas %1] WHERE [Numero]=? ORDER BY [Linea]").arg(tipo)))
            return;
        l.addBindValue(n);
        if (!l.exec() || !l.next())
            return;
        const int sin_cabecera = f_.indexOf(QStringLiteral("Sin Cabecera"));
        if (sin_cabecera < 0 || f_.value(sin_cabecera).toInt() == 0) {
            for (const ElementoHtml& e : detalle_) {
                if (e.campo != QLatin1String("Descripcion"))
                    continue;
                ElementoHtml titular = e;
                titular.negrita = true;
                titular.cursiva = titular.subrayado = false;
                titular.alineacion.clear();
                // The heading's text stands on a line of its own between the opening and the closing.
                PaginaHtml marca(p_.medidas());
                marca.escribe_elemento(titular, titulo, arriba_fila());
                p_.linea(marca.lineas().value(0));
                p_.linea(escapa_html(titulo));
                p_.linea(QStringLiteral("</div></b></font>"));
                ++fila_;
                break;
            }
        }
        const int moneda_nota = nota.valor(QStringLiteral("Moneda")).toInt();
        do
            fila_detalle(RegistroHtml{tabla, l.record()}, moneda_nota);
        while (l.next());
    }

    // ---- footer band, at the bottom of one page height.
    void pie_documento_html()
    {
        const QList<ElementoHtml> lista = elementos(db_, formato_, Banda::Pie);
        const float banda = f_.value(QStringLiteral("Alto")).toFloat() - f_.value(QStringLiteral("Alto Pie")).toFloat();
        for (const ElementoHtml& e : lista) {
            if (const auto marcado = marcado_propio(p_, e)) {
                p_.escribe_marcado(e, *marcado, QVariant(banda + e.vertical.toFloat()));
                continue;
            }
            std::optional<QString> v = e.campo == TextoFijo ? std::optional<QString>(e.texto) : item_total(e.campo);
            if (!v && es_item_recibo(e.campo))
                v = seguro([&] {
                    return valor_campo_calculado(db_, QStringLiteral("Cabecera ") + fichero_, numero_, e.campo);
                });
            if (!v)
                v = item_tercero(e.campo, true);
            if (!v)
                v = item_portes(e.campo);
            if (v)
                escribe_valor(e, *v, banda, true);
            else
                campo_html(e, banda, true);
        }
    }

    QString componente(const char* nombre) const
    {
        return seguro([&] { return componente_total(db_, fichero_, numero_, QString::fromUtf8(nombre)); });
    }

    // The totals items of the footer: components in the principal currency, the tax slots in
    // the document's own currency, the total in the other currency.
    std::optional<QString> item_total(const QString& n) const
    {
        for (const auto& [item, nombre] : ComponentesPie)
            if (n == QLatin1String(item))
                return componente(nombre);
        if (n == QLatin1String("% Dto. PP."))
            return formatea(cabecera_.valor(QStringLiteral("Descuento PP")), Descuento);
        if (n == QLatin1String("% IRPF"))
            return cabecera_.texto(QStringLiteral("Gastos"));
        if (n == QLatin1String("Importe IRPF"))
            return formatea(cabecera_.valor(QStringLiteral("Portes")), moneda());
        if (n == QLatin1String("Total Euros")) {
            const double v = a_doble(componente("Total"));
            // No rate, no conversion: nothing is shown rather than a figure out of nothing.
            if (relacion_monedas() == 0)
                return QString();
            const int mp = vp().MonedaPrincipal;
            const int otra = mp == Pesetas ? Euros : Pesetas;
            return formatea(QVariant(convierte(v, mp, otra)), otra);
        }
        if (n == QLatin1String("Total Cantidad"))
            return seguro([&] {
                return valor_campo_calculado(db_, QStringLiteral("Cabecera ") + fichero_, numero_, n);
            });
        // Two figures the engine keeps but names no component for: the gross less the line
        // discounts, and the prompt-payment discount worked out, both in the principal currency.
        if (n == QLatin1String("Bruto menos Dto.Lin.") || n == QLatin1String("Dto. PP. Calculado"))
            return seguro([&] {
                componente_total(db_, fichero_, numero_, QStringLiteral("Total"));
                const TotalesDocumento& t = ultimos_totales();
                const double x = n.startsWith(QLatin1String("Bruto")) ? t.suma_bruto - t.dtos_lineales : t.importe_dto_pp;
                bool valido = true;
                const double principal = a_moneda_principal(x, t.moneda, &valido);
                return valido ? formatea(QVariant(principal), vp().MonedaPrincipal) : QString();
            });
        return ranura(n);
    }

    // "Base Imponible k", "IVA k", "Importe IVA k", "RE k", "Importe RE k" (k 1 to 5).
    std::optional<QString> ranura(const QString& n) const
    {
        const auto r = item_ranura(n);
        if (!r)
            return std::nullopt;
        return seguro([&] {
            componente_total(db_, fichero_, numero_, QStringLiteral("Total"));
            const TotalesDocumento& t = ultimos_totales();
            const TramoImpuesto x = r->iva ? t.ranura_iva(r->ranura) : t.ranura_re(r->ranura);
            // Rates are kept in single precision.
            if (r->figura == ItemRanura::Tipo)
                return formatea_simple(QVariant(x.tipo));
            return formatea(QVariant(r->figura == ItemRanura::Base ? x.base : x.cuota), t.moneda);
        });
    }

    QSqlDatabase db_;
    std::int32_t formato_, numero_;
    QSqlRecord f_;
    QString fichero_;
    int ancho_;
    PaginaHtml p_;
    RegistroHtml cabecera_;
    QList<ElementoHtml> detalle_;
    float alto_cabecera_ = 0, paso_fila_ = 0;
    int fila_ = 1;
};

struct PaginaEscrita {
    QString fichero;
    PaginaHtml pagina;
};

std::optional<PaginaEscrita> escribe_pagina(QSqlDatabase db, std::int32_t formato, std::int32_t numero,
                                            const MedidasHtml& medidas)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT * FROM [%1] WHERE [Codigo]=?").arg(TablaFormatos)))
        return std::nullopt;
    q.addBindValue(formato);
    if (!q.exec() || !q.next())
        return std::nullopt;
    const QSqlRecord f = q.record();
    EscritorPagina escritor(db, formato, numero, f, medidas);
    return PaginaEscrita{f.value(QStringLiteral("Fichero")).toString(), escritor.escribe()};
}

}  // namespace

QString texto_detalle_html(QSqlDatabase db, const ElementoHtml& e, const QSqlRecord& linea,
                           const QString& tabla_lineas, int moneda)
{
    const RegistroHtml l{catalogo().tabla(tabla_lineas), linea};
    return quita_saltos_linea(seguro([&] { return detalle(db, e, l, moneda); }));
}

QString pagina_documento_html(QSqlDatabase db, std::int32_t formato, std::int32_t numero,
                              const MedidasHtml& medidas)
{
    const auto r = escribe_pagina(db, formato, numero, medidas);
    return r ? r->pagina.texto() : QString();
}

QString genera_documento_html(QSqlDatabase db, std::int32_t formato, std::int32_t numero,
                              const QString& carpeta, const MedidasHtml& medidas)
{
    const auto r = escribe_pagina(db, formato, numero, medidas);
    if (!r)
        return {};
    const QString ruta = QDir(carpeta).filePath(nombre_fichero_html(r->fichero, numero));
    return r->pagina.guarda(ruta) ? ruta : QString();
}

}  // namespace tpv

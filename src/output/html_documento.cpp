#include "output/html_documento.h"

#include "data/catalogo.h"
#include "rules/conversiones.h"
#include "rules/formatos_impresion.h"
#include "rules/textos_salida.h"
#include "rules/totales.h"

#include <QDate>
#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace tpv {

namespace {

// A record of a table the catalogue declares, found by its key; the table's declaration rides
// along for the field types.
struct RegistroHtml {
    const Tabla* tabla = nullptr;
    std::optional<QSqlRecord> fila;
};

RegistroHtml busca_registro(QSqlDatabase db, const QString& nombre, std::int32_t numero)
{
    RegistroHtml r;
    r.tabla = catalogo().tabla(nombre);
    if (!r.tabla || r.tabla->indices.isEmpty() || r.tabla->indices.first().campos.isEmpty())
        return r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.prepare(QStringLiteral("SELECT * FROM [%1] WHERE [%2]=?")
                      .arg(r.tabla->nombre, r.tabla->indices.first().campos.first())) ) {
        q.addBindValue(numero);
        if (q.exec() && q.next())
            r.fila = q.record();
    }
    return r;
}

bool es_memo(const Tabla* tabla, const QString& nombre)
{
    if (!tabla)
        return false;
    for (const Campo& c : tabla->campos)
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return c.tipo == TipoCampo::Memo;
    return false;
}

// A stored value as its declared type reads it: dates and yes/no values come back as text and
// numbers from the file.
QVariant valor_declarado(const Tabla* tabla, const QString& nombre, const QVariant& v)
{
    if (!tabla || v.isNull())
        return v;
    for (const Campo& c : tabla->campos) {
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) != 0)
            continue;
        if (c.tipo == TipoCampo::Fecha) {
            const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
            return d.isValid() ? QVariant(d) : v;
        }
        if (c.tipo == TipoCampo::Booleano)
            return QVariant(v.toInt() != 0);
        return v;
    }
    return v;
}

// A column of the record by name, as `formatea` shows it; empty without a record or column.
QString texto_campo(const std::optional<QSqlRecord>& fila, const QString& nombre,
                    const Tabla* tabla = nullptr)
{
    if (!fila)
        return {};
    const int i = fila->indexOf(nombre);
    return i < 0 ? QString() : formatea(valor_declarado(tabla, nombre, fila->value(i)));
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

// The value of a header or footer element that is no data item: fixed texts, rules and boxes
// carry markup or text of the format; anything else is written by the caller as a field.
std::optional<QString> marcado_propio(const PaginaHtml& p, const ElementoHtml& e, bool& es_marcado)
{
    es_marcado = false;
    if (e.campo == TextoFijo)
        return e.texto;
    es_marcado = true;
    if (e.campo == Linea)
        return p.valor_linea(e);
    if (e.campo == QLatin1String("Cuadro"))
        return p.valor_cuadro(e, false);
    if (e.campo == QLatin1String("Cuadro Sombreado"))
        return p.valor_cuadro(e, true);
    es_marcado = false;
    return std::nullopt;
}

// One header or footer band: each element at banda + "Vertical"; a long-text field in pieces.
// The footer writes a value that reads as the number 0 as an empty element.
void escribe_banda(PaginaHtml& p, const QList<ElementoHtml>& lista, const RegistroHtml& r,
                   float banda, bool pie, int ancho)
{
    for (const ElementoHtml& e : lista) {
        const QVariant arriba(banda + e.vertical.toFloat());
        bool es_marcado = false;
        if (const auto propio = marcado_propio(p, e, es_marcado)) {
            if (es_marcado)
                p.escribe_marcado(e, *propio, arriba);
            else
                p.escribe_elemento(e, pie && es_numerico(*propio) && a_doble(*propio) == 0 ? QString() : *propio,
                                   arriba);
            continue;
        }
        const QString valor = texto_campo(r.fila, e.campo, r.tabla);
        if (r.fila && es_memo(r.tabla, e.campo)) {
            p.escribe_texto_partido(e, valor, ancho, banda);
            continue;
        }
        p.escribe_elemento(e, pie && es_numerico(valor) && a_doble(valor) == 0 ? QString() : valor,
                           arriba);
    }
}

// The top of a detail row: rows step down from the header's height by 1.4 times the element's
// own font size.
float arriba_fila(float alto_cabecera, int fila, const ElementoHtml& e)
{
    return alto_cabecera + static_cast<float>(fila - 1) * e.tamano.toFloat() * 28.0f / 567.0f;
}

// A line that stands for a whole delivery note: one heading row with the note's number, date
// and total, or, for a format that shows the notes in detail, a bold heading and the note's own
// lines. A note that no longer exists takes no row.
template <typename EscribeFila>
void escribe_albaran(QSqlDatabase db, PaginaHtml& p, const QSqlRecord& formato, const QString& fichero,
                     const QSqlRecord& linea, const QList<ElementoHtml>& detalle, float alto_cabecera,
                     int& fila, EscribeFila&& escribe_fila)
{
    const std::int32_t n = numero_albaran_linea(linea.value(QStringLiteral("Articulo")).toString());
    const QString tipo = fichero.endsWith(QLatin1String("ta")) ? QStringLiteral("Albaranes de Venta")
                                                                : QStringLiteral("Albaranes de Compra");
    const RegistroHtml nota = busca_registro(db, QStringLiteral("Cabecera ") + tipo, n);
    if (!nota.fila)
        return;
    const QString titulo = QStringLiteral("Albarán nº ") + formatea(n) + QStringLiteral(" del ") +
                           texto_campo(nota.fila, QStringLiteral("Fecha"), nota.tabla);
    if (formato.value(QStringLiteral("Detalle")).toInt() == 0) {
        for (const ElementoHtml& e : detalle) {
            QString valor;
            if (e.campo == TextoFijo)
                valor = e.texto;
            else if (e.campo == QLatin1String("Descripcion"))
                valor = titulo;
            else if (e.campo == QLatin1String("Importe")) {
                try {
                    valor = componente_total(db, tipo, n, QStringLiteral("Total"));
                } catch (...) {
                    // A total that cannot be worked out shows empty, like any failed step.
                }
            }
            p.escribe_elemento(e, valor, QVariant(arriba_fila(alto_cabecera, fila, e)));
        }
        ++fila;
        return;
    }
    QSqlQuery l(db);
    l.setForwardOnly(true);
    if (!l.prepare(QStringLiteral("SELECT * FROM [Lineas %1] WHERE [Numero]=? ORDER BY [Linea]").arg(tipo)))
        return;
    l.addBindValue(n);
    if (!l.exec() || !l.next())
        return;
    const int sin_cabecera = formato.indexOf(QStringLiteral("Sin Cabecera"));
    if (sin_cabecera < 0 || formato.value(sin_cabecera).toInt() == 0) {
        for (const ElementoHtml& e : detalle) {
            if (e.campo != QLatin1String("Descripcion"))
                continue;
            ElementoHtml titular = e;
            titular.negrita = true;
            titular.cursiva = titular.subrayado = false;
            titular.alineacion.clear();
            // The heading's text stands on a line of its own between the opening and the closing.
            PaginaHtml marca(p.medidas());
            marca.escribe_elemento(titular, titulo, QVariant(arriba_fila(alto_cabecera, fila, e)));
            p.linea(marca.lineas().value(0));
            p.linea(escapa_html(titulo));
            p.linea(QStringLiteral("</div></b></font>"));
            ++fila;
            break;
        }
    }
    do
        escribe_fila(l.record());
    while (l.next());
}

struct PaginaEscrita {
    QString fichero;
    PaginaHtml pagina;
};

std::optional<PaginaEscrita> escribe_pagina(QSqlDatabase db, std::int32_t formato,
                                            std::int32_t numero, const MedidasHtml& medidas)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT * FROM [%1] WHERE [Codigo]=?").arg(TablaFormatos)))
        return std::nullopt;
    q.addBindValue(formato);
    if (!q.exec() || !q.next())
        return std::nullopt;
    const QSqlRecord f = q.record();
    const QString fichero = f.value(QStringLiteral("Fichero")).toString();
    const int ancho = ancho_partido_html();

    PaginaEscrita r{fichero, PaginaHtml(medidas)};
    PaginaHtml& p = r.pagina;
    const QString nombre = nombre_fichero_html(fichero, numero);
    for (const QString& l : {QStringLiteral("<html>"), QStringLiteral("<head>"),
                             "<title>" + escapa_html(nombre) + "</title>", QStringLiteral("</head>"),
                             QStringLiteral("<body>")})
        p.linea(l);

    const RegistroHtml cabecera = fichero_valido(fichero)
                                      ? busca_registro(db, tabla_impresa(fichero), numero)
                                      : RegistroHtml{};
    // Header band.
    p.escribe_logotipo({f.value(QStringLiteral("Archivo Imagen")).toString(),
                        f.value(QStringLiteral("Horizontal Imagen")),
                        f.value(QStringLiteral("Vertical Imagen"))});
    escribe_banda(p, elementos(db, formato, Banda::Cabecera), cabecera, 0.0f, false, ancho);

    if (tipos_documento().contains(fichero)) {
        // Detail rows: one per line, stepping down from the header's height by 1.4 times each
        // element's own font size.
        if (cabecera.fila && cabecera.tabla) {
            const QString clave = cabecera.tabla->indices.first().campos.first();
            const Tabla* lineas = catalogo().tabla(QStringLiteral("Lineas ") + fichero);
            QSqlQuery l(db);
            l.setForwardOnly(true);
            if (lineas &&
                l.prepare(QStringLiteral("SELECT * FROM [%1] WHERE [%2]=? ORDER BY [Linea]")
                              .arg(lineas->nombre, clave))) {
                l.addBindValue(numero);
                const QList<ElementoHtml> detalle = elementos(db, formato, Banda::Detalle);
                const float alto_cabecera = f.value(QStringLiteral("Alto Cabecera")).toFloat();
                int fila = 1;
                auto escribe_fila = [&](const QSqlRecord& linea) {
                    for (const ElementoHtml& e : detalle)
                        p.escribe_elemento(e, e.campo == TextoFijo ? e.texto : texto_campo(linea, e.campo),
                                           QVariant(arriba_fila(alto_cabecera, fila, e)));
                    ++fila;
                };
                if (l.exec())
                    while (l.next()) {
                        const QSqlRecord linea = l.record();
                        if (!es_linea_albaran(linea.value(QStringLiteral("Articulo")))) {
                            escribe_fila(linea);
                            continue;
                        }
                        escribe_albaran(db, p, f, fichero, linea, detalle, alto_cabecera, fila,
                                        escribe_fila);
                    }
            }
        }
        // Footer band, at the bottom of one page height.
        const float banda = f.value(QStringLiteral("Alto")).toFloat() -
                            f.value(QStringLiteral("Alto Pie")).toFloat();
        escribe_banda(p, elementos(db, formato, Banda::Pie), cabecera, banda, true, ancho);
    }
    p.linea(QStringLiteral("</body>"));
    p.linea(QStringLiteral("</html>"));
    return r;
}

}  // namespace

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

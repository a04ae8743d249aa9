#include "output/html_documento.h"

#include "data/catalogo.h"
#include "rules/conversiones.h"
#include "rules/formatos_impresion.h"
#include "rules/textos_salida.h"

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

// A column of the record by name, as `formatea` shows it; empty without a record or column.
QString texto_campo(const std::optional<QSqlRecord>& fila, const QString& nombre)
{
    if (!fila)
        return {};
    const int i = fila->indexOf(nombre);
    return i < 0 ? QString() : formatea(fila->value(i));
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
        const QString valor = texto_campo(r.fila, e.campo);
        if (r.fila && es_memo(r.tabla, e.campo)) {
            p.escribe_texto_partido(e, valor, ancho, banda);
            continue;
        }
        p.escribe_elemento(e, pie && es_numerico(valor) && a_doble(valor) == 0 ? QString() : valor,
                           arriba);
    }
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
                if (l.exec())
                    while (l.next()) {
                        const QSqlRecord linea = l.record();
                        if (es_linea_albaran(linea.value(QStringLiteral("Articulo"))))
                            continue;
                        for (const ElementoHtml& e : detalle) {
                            const float arriba = alto_cabecera + static_cast<float>(fila - 1) *
                                                                     e.tamano.toFloat() * 28.0f / 567.0f;
                            const QString valor = e.campo == TextoFijo
                                                      ? e.texto
                                                      : texto_campo(linea, e.campo);
                            p.escribe_elemento(e, valor, QVariant(arriba));
                        }
                        ++fila;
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

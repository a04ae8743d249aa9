/*
 * Writes one database record as an HTML page by walking the rows of a print format band by band.
 * escribe_pagina reads the format row and hands it to an EscritorPagina, which takes values from a
 * VistaDocumento and adds positioned blocks to a single PaginaHtml. The detail pass stores its
 * elements, the header height and the row step in members that fila and arriba_fila then read, so
 * it fills them before the first row. pagina_documento_html returns the finished text, while
 * genera_documento_html saves it.
 */
#include "output/html_documento.h"

#include "output/vista_documento.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/impresos/textos_salida.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <optional>

namespace tpv {

namespace {

// A query that cannot be prepared or run gives an empty list, so that band is left blank and the
// rest of the page is still written. The Linea order is also the painting order: where absolute
// blocks overlap, the later one covers the earlier.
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

// The text of one item; a value that cannot be worked out gives the empty text.
template <typename F>
ValorImpreso seguro(F&& f)
{
    try {
        return f();
    } catch (...) {
        return {};
    }
}

// The value of a header or footer element that carries markup of the format: rules and boxes.
std::optional<QString> marcado_propio(const PaginaHtml& p, const ElementoHtml& e)
{
    // An empty optional means ordinary text. An empty string inside it, as valor_linea gives for a
    // slanted rule, still counts as markup and is written as an empty block.
    if (e.campo == Linea)
        return p.valor_linea(e);
    if (e.campo == QLatin1String("Cuadro"))
        return p.valor_cuadro(e, false);
    if (e.campo == QLatin1String("Cuadro Sombreado"))
        return p.valor_cuadro(e, true);
    return std::nullopt;
}

// A detail item as the page writes it: on one line.
QString texto_detalle(VistaDocumento& vista, const ElementoHtml& e, const recibo::Registro& linea, int moneda)
{
    if (e.campo == TextoFijo)
        return e.texto;
    return quita_saltos_linea(
        texto_impreso(seguro([&] { return vista.item_detalle(e.campo, linea, moneda, SalidaDocumento::Html); })));
}

// ---- the page

class EscritorPagina {
public:
    EscritorPagina(QSqlDatabase db, std::int32_t formato, std::int32_t numero, const QSqlRecord& f,
                   const MedidasHtml& medidas)
        : db_(std::move(db)), formato_(formato), numero_(numero), f_(f),
          fichero_(f.value(QStringLiteral("Fichero")).toString()), ancho_(ancho_partido_html()), p_(medidas),
          vista_(db_, fichero_, numero_)
    {
    }

    // Call it once per object: lines pile up in p_ and fila_ keeps counting, so a second call
    // would append a second page whose rows start further down.
    PaginaHtml escribe()
    {
        const QString nombre = nombre_fichero_html(fichero_, numero_);
        for (const QString& l : {QStringLiteral("<html>"), QStringLiteral("<head>"), QString::fromLatin1(MetaCodificacionHtml),
                                 "<title>" + escapa_html(nombre) + "</title>", QStringLiteral("</head>"),
                                 QStringLiteral("<body>")})
            p_.linea(l);
        cabecera_documento_html();
        if (vista_.es_documento()) {
            detalle_documento_html();
            pie_documento_html();
        }
        p_.linea(QStringLiteral("</body>"));
        p_.linea(QStringLiteral("</html>"));
        return p_;
    }

private:
    // ---- header band: the logo, then every element at its "Vertical".
    void cabecera_documento_html()
    {
        p_.escribe_logotipo({f_.value(QStringLiteral("Archivo Imagen")).toString(),
                             f_.value(QStringLiteral("Horizontal Imagen")),
                             f_.value(QStringLiteral("Vertical Imagen"))});
        for (const ElementoHtml& e : elementos(db_, formato_, Banda::Cabecera)) {
            const QVariant arriba(e.vertical.toFloat());
            if (const auto marcado = marcado_propio(p_, e)) {
                p_.escribe_marcado(e, *marcado, arriba);
                continue;
            }
            if (e.campo == TextoFijo) {
                p_.escribe_elemento(e, e.texto, arriba);
                continue;
            }
            // The page has no paging: it is always the first.
            escribe_valor(e, seguro([&] { return vista_.item_cabecera(e.campo, 1); }), 0.0f, false);
        }
    }

    // A value of the header or footer: a long text in pieces from the band's top, anything else
    // one element; the footer writes a value that reads as the number 0 empty.
    void escribe_valor(const ElementoHtml& e, const ValorImpreso& v, float banda, bool pie)
    {
        const QString valor = texto_impreso(v);
        if (v.memo && vista_.cabecera().existe) {
            p_.escribe_texto_partido(e, valor, ancho_, banda);
            return;
        }
        escribe_texto(e, valor, banda, pie);
    }

    void escribe_texto(const ElementoHtml& e, const QString& valor, float banda, bool pie)
    {
        // Footer fixed texts also come through here, so one that reads as 0 is blanked like a
        // computed zero. The header passes false and keeps its zeros.
        const bool cero = pie && es_numerico(valor) && a_doble(valor) == 0;
        p_.escribe_elemento(e, cero ? QString() : valor, QVariant(banda + e.vertical.toFloat()));
    }

    // ---- detail band: one row per line, all of a line's elements at the row's top.
    void detalle_documento_html()
    {
        if (!vista_.cabecera().existe)
            return;
        detalle_ = elementos(db_, formato_, Banda::Detalle);
        alto_cabecera_ = f_.value(QStringLiteral("Alto Cabecera")).toFloat();
        // The row is as high as its largest font: 1.4 times it.
        int tamano = 0;
        for (const ElementoHtml& e : detalle_)
            tamano = std::max(tamano, tamano_letra(e.tamano.toInt()));
        // 28 is 1.4 × 20, the 1440ths of an inch in a point, and 567 of those make a centimetre: a
        // largest font of 10 points gives rows 0.494 cm apart. With no detail elements the size
        // falls back to TamanoLetraNormal.
        paso_fila_ = static_cast<float>(tamano > 0 ? tamano : TamanoLetraNormal) * 28.0f / 567.0f;
        const int sin_cabecera = f_.indexOf(QStringLiteral("Sin Cabecera"));
        const bool con_titulo = sin_cabecera < 0 || f_.value(sin_cabecera).toInt() == 0;
        for (const FilaDetalle& f : vista_.filas_detalle(f_.value(QStringLiteral("Detalle")).toInt() != 0, con_titulo))
            fila(f);
    }

    // fila_ counts from 1, so the first row stands right at the header height: with 5 cm of header
    // and a step of 0.494, row 3 is at 5.988 cm.
    QVariant arriba_fila() const
    {
        return QVariant(alto_cabecera_ + static_cast<float>(fila_ - 1) * paso_fila_);
    }

    // Every call uses up one row step, even for a title when the format has no Descripcion
    // element, because fila_ advances after the switch.
    void fila(const FilaDetalle& f)
    {
        switch (f.clase) {
        case FilaDetalle::Clase::Linea:
            for (const ElementoHtml& e : detalle_)
                p_.escribe_elemento(e, texto_detalle(vista_, e, f.linea, f.moneda), arriba_fila());
            break;
        case FilaDetalle::Clase::ResumenAlbaran:
            for (const ElementoHtml& e : detalle_)
                p_.escribe_elemento(
                    e, e.campo == TextoFijo ? e.texto : texto_impreso(seguro([&] { return vista_.item_resumen_albaran(e.campo, f); })),
                    arriba_fila());
            break;
        case FilaDetalle::Clase::TituloAlbaran:
            for (const ElementoHtml& e : detalle_) {
                if (e.campo != QLatin1String("Descripcion"))
                    continue;
                // The title borrows position, font and colour from the first Descripcion element.
                // Its alignment is cleared so that izquierda does not shift it left by its width,
                // and italic and underline are dropped to match the closing tags written by hand
                // below.
                ElementoHtml titular = e;
                titular.negrita = true;
                titular.cursiva = titular.subrayado = false;
                titular.alineacion.clear();
                // The heading's text stands on a line of its own between the opening and the closing.
                PaginaHtml marca(p_.medidas());
                // A scratch page builds the markup. escribe_elemento adds two lines, the opening
                // tags and then the content with its closing; only the first is copied.
                marca.escribe_elemento(titular, f.titulo, arriba_fila());
                p_.linea(marca.lineas().value(0));
                p_.linea(escapa_html(f.titulo));
                // Closes div, b and font in the reverse of the order in which the copied line
                // opened them; a change to the tags of PaginaHtml::escribe has to be repeated
                // here.
                p_.linea(QStringLiteral("</div></b></font>"));
                break;
            }
            break;
        }
        ++fila_;
    }

    // ---- footer band, at the bottom of one page height.
    void pie_documento_html()
    {
        // With Alto 29.7 and Alto Pie 4 the band starts at 25.7 cm, and an element whose Vertical
        // is 1.5 stands at 27.2.
        const float banda = f_.value(QStringLiteral("Alto")).toFloat() - f_.value(QStringLiteral("Alto Pie")).toFloat();
        for (const ElementoHtml& e : elementos(db_, formato_, Banda::Pie)) {
            if (const auto marcado = marcado_propio(p_, e)) {
                p_.escribe_marcado(e, *marcado, QVariant(banda + e.vertical.toFloat()));
                continue;
            }
            if (e.campo == TextoFijo) {
                escribe_texto(e, e.texto, banda, true);
                continue;
            }
            escribe_valor(e, seguro([&] { return vista_.item_pie(e.campo); }), banda, true);
        }
    }

    // Members are built in this order whatever the constructor lists: vista_ takes db_, fichero_
    // and numero_, so all three must stay declared above it.
    QSqlDatabase db_;
    std::int32_t formato_, numero_;
    QSqlRecord f_;
    QString fichero_;
    int ancho_;
    PaginaHtml p_;
    VistaDocumento vista_;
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
    // The type is the table name without its first seven characters, so "Lineas Facturas" gives
    // "Facturas"; the prefix is cut by length, not looked for. The record number is 0 and the line
    // itself comes from the caller.
    VistaDocumento vista(db, tabla_lineas.mid(QStringLiteral("Lineas ").size()), 0);
    return texto_detalle(vista, e, VistaDocumento::registro(tabla_lineas, linea), moneda);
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

/*
 * Turns a stored record and a print format into drawing calls on a printer surface or into text
 * lines for a receipt printer. imprime_documento builds one Motor per call and runs imprime, which
 * loads the format, picks the output, then works through header, detail rows and footer before
 * termina closes what was opened. Item texts come from vista_ and are computed inside seguro, so
 * that one unreadable value leaves a blank instead of stopping the printout. The page path shares
 * fila_, fondo_ and pagina_ between rows and page breaks, so rows have to be emitted in print
 * order.
 */
#include "output/impresion_documento.h"

#include "base/variables.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "output/bandas_recibo.h"
#include "output/canal_tickets.h"
#include "output/claves_dispositivos.h"
#include "output/items_formato.h"
#include "output/vista_documento.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/host_dispositivos.h"
#include "platform/impresoras.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/impresos/textos_salida.h"
#include "rules/documentos/totales.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QSqlRecord>
#include <QThread>
#include <QThreadPool>

#include <cmath>
#include <memory>
#include <optional>

namespace tpv {

namespace {

using namespace dispositivo;
using namespace recibo;

const QString TextoContinua = QStringLiteral("Continua en la siguiente pagina ....");

// Line spacing in centimetres for a font size, at 567 units to the centimetre and 28 units per
// size step: size 10 gives 280 / 567, about 0.49 cm.
double pitch(int tamano) { return tamano * 28.0 / 567.0; }

// The height above the baseline of a font, in centimetres, at printer resolution.
double ascenso(const QFont& f)
{
    // Built once and kept, because it serves purely as the device the metrics are measured
    // against. 1200 dots per inch is 1200 / 0.0254, or 47244 dots per metre, fine enough that
    // rounding to whole pixels hardly shows.
    static const QImage referencia = [] {
        QImage i(1, 1, QImage::Format_Mono);
        const int ppm = qRound(1200 / 0.0254);
        i.setDotsPerMeterX(ppm);
        i.setDotsPerMeterY(ppm);
        return i;
    }();
    const QFontMetricsF m(f, &referencia);
    // Pixels to inches to centimetres: an ascent of 150 pixels at 1200 dpi is 0.125 inch, or
    // 0.3175 cm.
    return m.ascent() / referencia.logicalDpiY() * 2.54;
}

// ---- the engine ----

class Motor {
public:
    Motor(QSqlDatabase db, std::int32_t codigo, std::int32_t numero, bool sin_corte, bool continuacion)
        : db_(std::move(db)), codigo_(codigo), numero_(numero), sin_corte_(sin_corte), continuacion_(continuacion)
    {
    }

    // Runs the whole printout once; the page counters and outputs are not reset, so a Motor serves
    // a single call. With cabecera_impresa set, header and detail are both skipped and the footer
    // is all that goes out.
    void imprime(bool cabecera_impresa)
    {
        const QList<Registro> f = lee_filas(db_, TablaFormatos, QStringLiteral("Codigo"), codigo_);
        if (f.isEmpty())
            return;
        formato_ = f.first();
        fichero_ = formato_.texto(QStringLiteral("Fichero"));
        if (!fichero_valido(fichero_))
            return;
        ticket_ = formato_.si(QStringLiteral("Ticket"));
        documento_ = es_tipo_documento(fichero_);
        const QString modelo = lee_ajuste(TicketModelo);
        // A page format always draws through a Windows printer; a receipt format does so when its
        // model is a Windows one, and otherwise writes to the port, which is checked before
        // anything is read or sent.
        const bool driver = !ticket_ || es_impresora_windows(modelo);
        // Whatever happens while printing, the printer chosen for a receipt is given back.
        std::optional<ImpresoraRecibo> elegida;
        // The receipt printer has to be chosen before nueva_superficie below, since the surface is
        // opened on the current printer. A page format leaves the current printer as it is.
        if (driver) {
            if (ticket_)
                elegida.emplace(modelo);
        } else if (!comprueba_impresora_tickets()) {
            informa(QStringLiteral("Impresora de tickets no conectada o fuera de línea."));
            return;
        }
        vista_.emplace(db_, fichero_, numero_);
        if (driver) {
            superficie_ = nueva_superficie();
            if (!ticket_ && !formato_.si(QStringLiteral("Pagina Predeterminada")))
                superficie_->tamano_pagina(qRound(formato_.numero(QStringLiteral("Ancho")) * 567),
                                           qRound(formato_.numero(QStringLiteral("Alto")) * 567));
        }
        // A null surface makes the receipt go to the port. Page formats leave salida_ empty, which
        // termina relies on.
        if (ticket_)
            salida_.emplace(driver ? superficie_.get() : nullptr);

        if (!cabecera_impresa) {
            cabecera(continuacion_);
            // A record that is not a document has no detail or footer to print: its header band is
            // the whole printout.
            if (!documento_) {
                termina();
                return;
            }
            longitud_ = a_largo(formato_.texto(QStringLiteral("Longitud Descripcion")));
            if (longitud_ == 0)
                longitud_ = 16;
            detalle_ = lee_banda(db_, codigo_, Banda::Detalle);
            // The empty check also protects emite_fila, which takes the last element of the list
            // it is given.
            if (!detalle_.isEmpty())
                for (const FilaDetalle& f : vista_->filas_detalle(formato_.si(QStringLiteral("Detalle")), true))
                    fila_documento(f);
        }
        pie();
        termina();
    }

private:
    // Closes whichever outputs imprime opened. A receipt on a Windows printer has both, and its
    // surface is ended before salida_.
    void termina()
    {
        if (superficie_)
            superficie_->fin();
        if (salida_)
            salida_->termina();
    }

    // The height in centimetres where the footer band begins, used both as the lowest point a
    // detail row may reach and as the origin of the footer elements. A page of 29.7 with a footer
    // of 4 gives 25.7.
    double limite() const
    {
        return formato_.numero(QStringLiteral("Alto")) - formato_.numero(QStringLiteral("Alto Pie"));
    }

    // Runs one element's computation; a value that cannot be read gives the empty text.
    template <typename F>
    static QString seguro(F&& f)
    {
        // The empty result still takes its place in a row's list of texts, so the later texts stay
        // matched to their elements by index.
        try {
            return f();
        } catch (const std::exception&) {
            return {};
        }
    }

    // ---- page drawing

    void estilo(const Elemento& e)
    {
        superficie_->fuente = e.letra();
        superficie_->color = e.tinta();
    }

    // Prints `texto` with its top at `y`, starting at the element's column or ending there.
    void texto_en(const Elemento& e, double y, const QString& texto)
    {
        double x = e.h;
        if (e.derecha() && !texto.isEmpty())
            x -= host_dispositivos().ancho_texto(texto, superficie_->fuente.family(), e.tamano_o_normal(), e.negrita,
                                                  e.cursiva);
        superficie_->situa(x, y);
        superficie_->imprime(texto);
    }

    // One element of the header or footer: `base` is the top of its band.
    void elemento_pagina(const Elemento& e, double base, const QString& texto, bool memo, bool cero_vacio)
    {
        estilo(e);
        // Both ends of a ruled line are relative to the band, so base is added to each vertical
        // position. No text is printed for it.
        if (e.campo == Linea) {
            superficie_->situa(e.h, base + e.v);
            superficie_->linea_hasta(e.fh, base + e.fv);
            return;
        }
        // Each piece goes one line pitch below the previous one; at size 10 the third piece starts
        // about 0.99 cm below the first.
        if (memo) {
            const QStringList piezas = trocea_memo(texto);
            for (int i = 0; i < piezas.size(); ++i)
                texto_en(e, base + e.v + i * pitch(e.tamano_o_normal()), piezas[i]);
            return;
        }
        QString t = texto;
        // The footer asks for this so that amounts of zero stay blank. Texts that are not numeric
        // are left alone.
        if (cero_vacio && es_numerico(t) && a_simple(t) == 0)
            t.clear();
        texto_en(e, base + e.v, t);
    }

    // One detail row: the elements with their texts on one baseline, on a new page first when
    // the row would reach the footer. A row is as high as its largest font and begins where the
    // row above it ends: rows differ in height (the title of an included delivery note has only
    // the description's font), so no row can be placed from its own height alone.
    void fila_pagina(const QList<Elemento>& elementos, const QStringList& textos)
    {
        if (!superficie_)
            return;
        // The tallest line and the largest ascent must both be known before the first text is
        // placed, hence a separate pass over the elements.
        double alto = 0, arriba = 0;
        for (const Elemento& e : elementos) {
            alto = std::max(alto, pitch(e.tamano_o_normal()));
            arriba = std::max(arriba, ascenso(e.letra()));
        }
        // Without a height the next row would be printed on top of this one, so the height of size
        // 10 stands in.
        if (alto == 0)
            alto = pitch(10);
        const double inicio = formato_.numero(QStringLiteral("Alto Cabecera"));
        double y = fila_ > 1 ? fondo_ : inicio;
        // The first row of a page is never moved, as a row too tall for the page would otherwise
        // leave an empty page behind it. With a limit of 25.7, a second or later row starting at
        // 25.4 and 0.49 high would end at 25.89 and goes to a new page.
        if (fila_ > 1 && y + alto > limite()) {
            salto_pagina();
            y = inicio;
        }
        for (int i = 0; i < elementos.size(); ++i) {
            const Elemento& e = elementos[i];
            estilo(e);
            // Lowers smaller fonts so that baselines meet: with ascents of 0.40 and 0.25, the
            // smaller text starts 0.15 cm further down.
            texto_en(e, y + arriba - ascenso(e.letra()), textos.value(i));
        }
        fondo_ = y + alto;
        ++fila_;
    }

    void salto_pagina()
    {
        // The notice hangs 2 cm below the last row, so it must be written before the page changes.
        // The footer band is free on this page, because pie runs once after all rows.
        superficie_->situa(superficie_->ancho_imprimible() - 8, fondo_ + 2);
        superficie_->imprime(TextoContinua);
        superficie_->nueva_pagina();
        // Counted before the header is drawn, since item_cabecera passes pagina_ to the view.
        // Resetting fila_ makes the next row start at the top of the detail area.
        ++pagina_;
        fila_ = 1;
        cabecera(false);
    }

    // ---- header band

    void cabecera(bool continuacion)
    {
        const bool dibuja = superficie_ != nullptr;
        if (dibuja) {
            const QString imagen = formato_.texto(QStringLiteral("Archivo Imagen"));
            QImage logo;
            if (!imagen.isEmpty() && QFileInfo(imagen).isFile() && logo.load(imagen))
                superficie_->imagen(formato_.numero(QStringLiteral("Horizontal Imagen")),
                                    formato_.numero(QStringLiteral("Vertical Imagen")), logo);
        }
        const QList<Elemento> elementos = lee_banda(db_, codigo_, Banda::Cabecera);
        if (elementos.isEmpty())
            return;
        if (!ticket_) {
            for (const Elemento& e : elementos) {
                bool memo = false;
                const QString t = seguro([&] { return item_cabecera(e, memo); });
                elemento_pagina(e, 0, t, memo, false);
            }
            return;
        }
        QList<LineaTicket> lineas = compone(elementos, [&](const Elemento& e) {
            bool memo = false;
            return seguro([&] { return item_cabecera(e, memo); });
        });
        if (continuacion) {
            // The short heading is a blank line, the number and date, and another blank line; if
            // the document record does not exist, the two blank lines remain.
            QStringList corto{QString()};
            const Registro& c = vista_->cabecera();
            if (c.existe)
                corto << QStringLiteral("Numero: ") + QString::number(c.valor(QStringLiteral("Numero")).toLongLong()) +
                             QStringLiteral("  Fecha: ") + c.texto(QStringLiteral("Fecha"));
            corto << QString();
            salida_->seccion(lineas, false, &corto);
        } else {
            salida_->seccion(lineas, false);
        }
    }


    // What a receipt cuts to its columns: in the header the customer and the shop assistant to
    // 20 characters, in the detail the description to the format's "Longitud Descripcion".
    QString corta_recibo(Banda banda, const QString& item, const QString& texto) const
    {
        if (!ticket_)
            return texto;
        const struct {
            Banda banda;
            const char* item;
            int ancho;
        } cortes[] = {{Banda::Cabecera, "Razon Social Cliente", 20},
                      {Banda::Cabecera, "Nombre Dependiente", 20},
                      {Banda::Detalle, "Descripcion", longitud_}};
        for (const auto& c : cortes)
            if (c.banda == banda && item == QLatin1String(c.item))
                return texto.left(c.ancho);
        return texto;
    }

    // Sets memo as a side result for the page path, which then breaks the text into pieces.
    // Receipts never set it, and if the lookup throws, the caller's false stays in place.
    QString item_cabecera(const Elemento& e, bool& memo)
    {
        const QString& n = e.campo;
        if (n == TextoFijo)
            return e.texto;
        if (n == Linea)
            return {};
        const ValorImpreso v = vista_->item_cabecera(n, pagina_);
        memo = !ticket_ && v.memo;
        return corta_recibo(Banda::Cabecera, n, texto_impreso(v));
    }

    // ---- detail band

    void fila_documento(const FilaDetalle& f)
    {
        if (f.clase == FilaDetalle::Clase::Linea) {
            QStringList textos;
            for (const Elemento& e : detalle_)
                textos << seguro([&] { return item_detalle(e, f); });
            emite_fila(detalle_, textos);
            return;
        }
        if (f.clase == FilaDetalle::Clase::TituloAlbaran) {
            for (const Elemento& e : detalle_)
                if (e.campo == QLatin1String("Descripcion")) {
                    // The title borrows position and font from the first "Descripcion" element,
                    // made bold and left-aligned on a copy so that the following rows keep the
                    // original style. A format without that element prints no title.
                    Elemento t = e;
                    t.negrita = true;
                    t.alineacion.clear();
                    emite_fila({t}, {f.titulo});
                    break;
                }
            return;
        }
        QStringList textos;
        for (const Elemento& e : detalle_)
            textos << (e.campo == TextoFijo
                           ? e.texto
                           : seguro([&] { return texto_impreso(vista_->item_resumen_albaran(e.campo, f)); }));
        emite_fila(detalle_, textos);
    }

    // A row of the detail band: a page row, or one receipt line.
    void emite_fila(const QList<Elemento>& elementos, const QStringList& textos)
    {
        if (!ticket_) {
            fila_pagina(elementos, textos);
            return;
        }
        QString linea;
        for (int i = 0; i < elementos.size(); ++i)
            linea = coloca_en_linea(linea, textos.value(i), elementos[i].h, elementos[i].alineacion);
        salida_->linea(linea, elementos.last());
    }

    QString item_detalle(const Elemento& e, const FilaDetalle& f)
    {
        if (e.campo == TextoFijo)
            return e.texto;
        const ValorImpreso v = vista_->item_detalle(e.campo, f.linea, f.moneda,
                                                    ticket_ ? SalidaDocumento::Recibo : SalidaDocumento::Pagina);
        return corta_recibo(Banda::Detalle, e.campo, texto_impreso(v));
    }

    // ---- footer band

    QString item_pie(const Elemento& e)
    {
        const QString& n = e.campo;
        if (n == TextoFijo)
            return e.texto;
        if (n == Linea)
            return {};
        return texto_impreso(vista_->item_pie(n));
    }

    void pie()
    {
        const QList<Elemento> elementos = lee_banda(db_, codigo_, Banda::Pie);
        if (!ticket_) {
            // Footer elements are positioned from the top of the footer band, not from the top of
            // the page.
            const double base = limite();
            for (const Elemento& e : elementos)
                elemento_pagina(e, base, seguro([&] { return item_pie(e); }), false, true);
            return;
        }
        QList<LineaTicket> lineas;
        if (!elementos.isEmpty())
            lineas = compone(elementos, [&](const Elemento& e) { return seguro([&] { return item_pie(e); }); });
        // Called even when the band has no elements, because this is also where the paper cut is
        // requested.
        salida_->seccion(lineas, !sin_corte_);
    }

    QSqlDatabase db_;
    std::int32_t codigo_, numero_;
    bool sin_corte_, continuacion_;
    Registro formato_;
    QString fichero_;
    bool ticket_ = false, documento_ = false;
    std::optional<VistaDocumento> vista_;
    QList<Elemento> detalle_;
    int longitud_ = 16;
    int pagina_ = 1;
    int fila_ = 1;
    // Bottom of the last printed row in centimetres; it has a meaning only while fila_ is above 1.
    double fondo_ = 0;
    // Declared before salida_, which is given a raw pointer to this surface, so that salida_ is
    // destroyed first.
    std::unique_ptr<SuperficieImpresion> superficie_;
    std::optional<SalidaTicket> salida_;
};

}  // namespace

// Cuts piece after piece from the front; the pieces joined again give the original text. With a
// width of 10, "hola buenos dias" becomes "hola ", "buenos " and "dias". The width must be at
// least 1, since every pass has to shorten the rest.
QStringList trocea_memo(const QString& texto, int ancho)
{
    QStringList r;
    QString resto = texto;
    while (resto.size() > ancho) {
        const int blanco = resto.left(ancho).lastIndexOf(QLatin1Char(' '));
        // The blank stays at the end of its piece. With no blank in reach the cut falls exactly at
        // the width.
        const int corte = blanco >= 0 ? blanco + 1 : ancho;
        r << resto.left(corte);
        resto = resto.mid(corte);
    }
    // The rest is added even when empty, so an empty text gives one empty piece rather than none.
    r << resto;
    return r;
}

void imprime_documento(QSqlDatabase db, std::int32_t formato, std::int32_t numero, bool cabecera_impresa,
                       bool sin_corte, bool continuacion)
{
    ejecuta_comando([&] { Motor(db, formato, numero, sin_corte, continuacion).imprime(cabecera_impresa); });
}

void imprime_documento(std::int32_t formato, std::int32_t numero, bool cabecera_impresa, bool sin_corte,
                       bool continuacion)
{
    imprime_documento(base_datos(), formato, numero, cabecera_impresa, sin_corte, continuacion);
}

void espera_tickets_enviados()
{
    cola_tickets().espera();
}

}  // namespace tpv

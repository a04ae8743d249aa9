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
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/host_dispositivos.h"
#include "platform/impresoras.h"
#include "rules/conversiones.h"
#include "rules/formatos_impresion.h"
#include "rules/importe_letra.h"
#include "rules/textos_salida.h"
#include "rules/totales.h"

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

const QString TipoTickets = QStringLiteral("Tickets de Venta");
const QString TextoContinua = QStringLiteral("Continua en la siguiente pagina ....");

double pitch(int tamano) { return tamano * 28.0 / 567.0; }

// The height above the baseline of a font, in centimetres, at printer resolution.
double ascenso(const QFont& f)
{
    static const QImage referencia = [] {
        QImage i(1, 1, QImage::Format_Mono);
        const int ppm = qRound(1200 / 0.0254);
        i.setDotsPerMeterX(ppm);
        i.setDotsPerMeterY(ppm);
        return i;
    }();
    const QFontMetricsF m(f, &referencia);
    return m.ascent() / referencia.logicalDpiY() * 2.54;
}

// ---- data items shared by the bands (their names: output/items_formato.h) ----

double redondeado(double x, int tipo) { return a_doble(formatea(QVariant(x), tipo)); }

// An amount in the company's other currency: principal pesetas gives euros, else pesetas.
QString en_otra_moneda(double importe, int de)
{
    const double r = vp().RelacionMonedas;
    return de == Pesetas ? formatea(QVariant(importe / r), Euros) : formatea(QVariant(importe * r), Pesetas);
}

// ---- the engine ----

class Motor {
public:
    Motor(QSqlDatabase db, std::int32_t codigo, std::int32_t numero, bool sin_corte, bool continuacion)
        : db_(std::move(db)), codigo_(codigo), numero_(numero), sin_corte_(sin_corte), continuacion_(continuacion)
    {
    }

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
        const bool driver = !ticket_ || es_impresora_windows(modelo);
        // Whatever happens while printing, the printer chosen for a receipt is given back.
        std::optional<ImpresoraRecibo> elegida;
        if (driver) {
            if (ticket_)
                elegida.emplace(modelo);
        } else if (!comprueba_impresora_tickets()) {
            informa(QStringLiteral("Impresora de tickets no conectada o fuera de línea."));
            return;
        }
        cabecera_ = busca(db_, tabla_impresa(fichero_), numero_);
        if (documento_ && cabecera_.existe)
            lineas_ = lee_filas(db_, QStringLiteral("Lineas ") + fichero_, QStringLiteral("Numero"), numero_,
                                QStringLiteral("Linea"));
        const QList<Registro> empresa = lee_filas(db_, QStringLiteral("Datos Empresa"));
        if (!empresa.isEmpty())
            empresa_ = empresa.first();
        if (driver) {
            superficie_ = nueva_superficie();
            if (!ticket_ && !formato_.si(QStringLiteral("Pagina Predeterminada")))
                superficie_->tamano_pagina(qRound(formato_.numero(QStringLiteral("Ancho")) * 567),
                                           qRound(formato_.numero(QStringLiteral("Alto")) * 567));
        }
        if (ticket_)
            salida_.emplace(driver ? superficie_.get() : nullptr);

        if (!cabecera_impresa) {
            cabecera(continuacion_);
            if (!documento_) {
                termina();
                return;
            }
            longitud_ = a_largo(formato_.texto(QStringLiteral("Longitud Descripcion")));
            if (longitud_ == 0)
                longitud_ = 16;
            detalle_ = lee_banda(db_, codigo_, Banda::Detalle);
            for (const Registro& l : lineas_)
                linea_documento(l);
        }
        pie();
        termina();
    }

private:
    void termina()
    {
        if (superficie_)
            superficie_->fin();
        if (salida_)
            salida_->termina();
    }

    double limite() const
    {
        return formato_.numero(QStringLiteral("Alto")) - formato_.numero(QStringLiteral("Alto Pie"));
    }

    int moneda() const { return int(cabecera_.numero(QStringLiteral("Moneda"))); }

    // Runs one element's computation; a value that cannot be read gives the empty text.
    template <typename F>
    static QString seguro(F&& f)
    {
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
        if (e.campo == Linea) {
            superficie_->situa(e.h, base + e.v);
            superficie_->linea_hasta(e.fh, base + e.fv);
            return;
        }
        if (memo) {
            const QStringList piezas = trocea_memo(texto);
            for (int i = 0; i < piezas.size(); ++i)
                texto_en(e, base + e.v + i * pitch(e.tamano_o_normal()), piezas[i]);
            return;
        }
        QString t = texto;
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
        double alto = 0, arriba = 0;
        for (const Elemento& e : elementos) {
            alto = std::max(alto, pitch(e.tamano_o_normal()));
            arriba = std::max(arriba, ascenso(e.letra()));
        }
        if (alto == 0)
            alto = pitch(10);
        const double inicio = formato_.numero(QStringLiteral("Alto Cabecera"));
        double y = fila_ > 1 ? fondo_ : inicio;
        if (fila_ > 1 && y + alto > limite()) {
            salto_pagina();
            y = inicio;
        }
        for (int i = 0; i < elementos.size(); ++i) {
            const Elemento& e = elementos[i];
            estilo(e);
            texto_en(e, y + arriba - ascenso(e.letra()), textos.value(i));
        }
        fondo_ = y + alto;
        ++fila_;
    }

    void salto_pagina()
    {
        superficie_->situa(superficie_->ancho_imprimible() - 8, fondo_ + 2);
        superficie_->imprime(TextoContinua);
        superficie_->nueva_pagina();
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
            QStringList corto{QString()};
            if (cabecera_.existe)
                corto << QStringLiteral("Numero: ") + QString::number(cabecera_.valor(QStringLiteral("Numero")).toLongLong()) +
                             QStringLiteral("  Fecha: ") + cabecera_.texto(QStringLiteral("Fecha"));
            corto << QString();
            salida_->seccion(lineas, false, &corto);
        } else {
            salida_->seccion(lineas, false);
        }
    }


    // The text of a party's field: `tabla` looked up by the header's `campo_cabecera`.
    QString de_tercero(const QString& tabla, const QString& campo_cabecera, const QString& campo) const
    {
        if (!cabecera_.existe)
            return {};
        const Registro r = busca(db_, tabla, cabecera_.valor(campo_cabecera));
        return r.existe ? r.texto(campo) : QString();
    }

    QString cliente(const QString& item) const
    {
        const char* c = campo_tercero(item, QStringLiteral("Clientes"));
        const QString campo = QString::fromUtf8(c);
        const Registro r = cabecera_.existe ? busca(db_, QStringLiteral("Clientes"), cabecera_.valor(QStringLiteral("Cliente")))
                                            : Registro{};
        if (campo == QLatin1String("Codigo Postal"))
            return codigo_postal(r.valor(campo));
        if (campo == QLatin1String("Zona")) {
            if (!r.existe)
                return {};
            const QString zona = r.texto(campo);
            const Registro z = busca(db_, QStringLiteral("Zonas"), r.valor(campo));
            return zona + QStringLiteral(" - ") + (z.existe ? z.texto(QStringLiteral("Nombre")) : QStringLiteral(" ¡¡ NO EXISTE !! "));
        }
        return r.texto(campo);
    }

    QString campo_de_cabecera(const QString& nombre) const
    {
        if (!cabecera_.existe || !cabecera_.tiene(nombre))
            return {};
        return de_registro(cabecera_, nombre, moneda());
    }

    // A field of a record by its name; an amount with the decimals of `moneda_registro`.
    static QString de_registro(const Registro& r, const QString& nombre, int moneda_registro)
    {
        const QVariant v = r.valor(nombre);
        if (es_campo_importe(nombre) && !v.isNull())
            return formatea(QVariant(v.toDouble()), moneda_registro);
        return r.texto(nombre);
    }

    QString item_cabecera(const Elemento& e, bool& memo) const
    {
        const QString& n = e.campo;
        if (n == TextoFijo)
            return e.texto;
        if (n == Linea)
            return {};
        if (const char* c = campo_empresa(n)) {
            const QString campo = QString::fromUtf8(c);
            return campo == QLatin1String("Codigo Postal") ? codigo_postal(empresa_.valor(campo)) : empresa_.texto(campo);
        }
        if (campo_tercero(n, QStringLiteral("Clientes"))) {
            const QString t = cliente(n);
            return ticket_ && n == QLatin1String("Razon Social Cliente") ? t.left(20) : t;
        }
        if (const char* c = campo_tercero(n, QStringLiteral("Proveedores"))) {
            const QString campo = QString::fromUtf8(c);
            if (campo == QLatin1String("Codigo Postal")) {
                const Registro r = cabecera_.existe
                                       ? busca(db_, QStringLiteral("Proveedores"), cabecera_.valor(QStringLiteral("Proveedor")))
                                       : Registro{};
                return codigo_postal(r.valor(campo));
            }
            return de_tercero(QStringLiteral("Proveedores"), QStringLiteral("Proveedor"), campo);
        }
        const struct {
            const char* item;
            const char* campo;
            const char* tabla;
        } nombres[] = {{"Nombre Caja", "Caja", "Cajas"},
                       {"Nombre Dependiente", "Dependiente", "Dependientes"},
                       {"Nombre Representante", "Representante", "Representantes"},
                       {"Nombre Forma de Pago", "Forma de Pago", "Formas de Pago"}};
        for (const auto& x : nombres)
            if (n == QLatin1String(x.item)) {
                const QString t = de_tercero(QString::fromUtf8(x.tabla), QString::fromUtf8(x.campo), QStringLiteral("Nombre"));
                return ticket_ && n == QLatin1String("Nombre Dependiente") ? t.left(20) : t;
            }
        if (n == QLatin1String("Numero Pagina"))
            return QString::number(pagina_);
        if (!cabecera_.existe)
            return {};
        if (n == QLatin1String("Hora")) {
            const QVariant h = cabecera_.valor(n);
            const QTime t = h.typeId() == QMetaType::QDateTime ? h.toDateTime().time() : h.toTime();
            return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
        }
        if (n == QLatin1String("Tipo Portes"))
            return cabecera_.texto(n) == QLatin1String("P") ? QStringLiteral("PAGADOS") : QStringLiteral("DEBIDOS");
        if (n == QLatin1String("Codigo Postal"))
            return codigo_postal(cabecera_.valor(n));
        if (n == QLatin1String("Importe"))
            return formatea(cabecera_.valor(n).toDouble(), moneda());
        if (n == QLatin1String("Importe en Letra"))
            return QLatin1Char('#') +
                   importe_en_letra(cabecera_.valor(QStringLiteral("Importe")).toDouble(), std::int16_t(moneda())) +
                   QLatin1Char('#');
        if (n == QLatin1String("Importe en Euros"))
            return en_otra_moneda(a_doble(formatea(cabecera_.valor(QStringLiteral("Importe")).toDouble(), moneda())),
                                  vp().MonedaPrincipal);
        memo = !ticket_ && cabecera_.memo(n);
        return campo_de_cabecera(n);
    }

    // ---- detail band

    void linea_documento(const Registro& l)
    {
        const QVariant articulo = l.valor(QStringLiteral("Articulo"));
        if (es_linea_albaran(articulo)) {
            albaran(numero_albaran_linea(articulo.toString()));
            return;
        }
        if (detalle_.isEmpty())
            return;
        fila_detalle(l, moneda());
    }

    void fila_detalle(const Registro& l, int moneda_linea)
    {
        QStringList textos;
        for (const Elemento& e : detalle_)
            textos << seguro([&] { return item_detalle(e, l, moneda_linea); });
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

    // The amount of a price: quantity x price less the line discount, shown when not 0.
    static QString importe(const Registro& l, double precio, int moneda_linea)
    {
        const double b = redondeado(l.numero(QStringLiteral("Cantidad")), Cantidades) * redondeado(precio, moneda_linea);
        const double d = redondeado(l.numero(QStringLiteral("Descuento")), Descuento);
        const QString t = formatea(QVariant(b - b * d / 100), moneda_linea);
        return a_simple(t) == 0 ? QString() : t;
    }

    QString item_detalle(const Elemento& e, const Registro& l, int moneda_linea) const
    {
        const QString& n = e.campo;
        if (n == TextoFijo)
            return e.texto;
        const double cantidad = l.numero(QStringLiteral("Cantidad"));
        const double precio = l.numero(QStringLiteral("Precio"));
        const double p = redondeado(precio, moneda_linea);
        const double tasa = l.numero(QStringLiteral("IVA"));
        // The stored price of a ticket includes the tax; every other document's excludes it.
        const bool incluido = fichero_ == TipoTickets;
        const double con_iva = incluido ? p : p + p * tasa / 100;
        const double sin_iva = incluido ? p / (tasa / 100 + 1) : p;
        auto precio_o_nada = [&](double x) { return x == 0 ? QString() : formatea(QVariant(x), moneda_linea); };
        if (n == QLatin1String("Cantidad"))
            return cantidad == 0 ? QString() : formatea(QVariant(cantidad), Cantidades);
        if (n == QLatin1String("Precio"))
            return precio == 0 ? QString() : formatea(QVariant(precio), moneda_linea);
        if (n == QLatin1String("Precio Base"))
            return precio_o_nada(sin_iva);
        if (n == QLatin1String("Precio con IVA"))
            return precio_o_nada(con_iva);
        if (n == QLatin1String("Descuento")) {
            if (cantidad == 0 && precio == 0)
                return {};
            const QString t = formatea(l.numero(QStringLiteral("Descuento")), Descuento);
            return a_simple(t) == 0 ? QString() : t;
        }
        if (n == QLatin1String("Importe"))
            return importe(l, precio, moneda_linea);
        if (n == QLatin1String("Importe Base"))
            return importe(l, sin_iva, moneda_linea);
        if (n == QLatin1String("Importe con IVA"))
            return importe(l, con_iva, moneda_linea);
        if (n == QLatin1String("Nombre Familia Articulo")) {
            const Registro a = busca(db_, QStringLiteral("Articulos"), l.valor(QStringLiteral("Articulo")));
            const Registro f = busca(db_, QStringLiteral("Familias"), a_largo(a.texto(QStringLiteral("Familia"))));
            return f.texto(QStringLiteral("Nombre"));
        }
        if (const char* c = campo_articulo(n))
            return busca(db_, QStringLiteral("Articulos"), l.valor(QStringLiteral("Articulo"))).texto(QString::fromUtf8(c));
        const QString t = de_registro(l, n, moneda_linea);
        return ticket_ && n == QLatin1String("Descripcion") ? t.left(longitud_) : t;
    }

    // An included delivery note: one summary row, or its title and its lines.
    void albaran(std::int32_t n)
    {
        const QString tipo = fichero_.endsWith(QLatin1String("ta")) ? QStringLiteral("Albaranes de Venta")
                                                                    : QStringLiteral("Albaranes de Compra");
        const Registro nota = busca(db_, QStringLiteral("Cabecera ") + tipo, n);
        if (!nota.existe || detalle_.isEmpty())
            return;
        const QString titulo = QStringLiteral("Albarán nº ") + QString::number(n) + QStringLiteral(" del ") +
                               nota.texto(QStringLiteral("Fecha"));
        if (!formato_.si(QStringLiteral("Detalle"))) {
            QStringList textos;
            for (const Elemento& e : detalle_) {
                if (e.campo == TextoFijo)
                    textos << e.texto;
                else if (e.campo == QLatin1String("Descripcion"))
                    textos << titulo;
                else if (e.campo == QLatin1String("Importe"))
                    textos << seguro([&] { return componente_total(db_, tipo, n, QStringLiteral("Total")); });
                else
                    textos << QString();
            }
            emite_fila(detalle_, textos);
            return;
        }
        const QList<Registro> lineas =
            lee_filas(db_, QStringLiteral("Lineas ") + tipo, QStringLiteral("Numero"), n, QStringLiteral("Linea"));
        if (lineas.isEmpty())
            return;
        for (const Elemento& e : detalle_)
            if (e.campo == QLatin1String("Descripcion")) {
                Elemento t = e;
                t.negrita = true;
                t.alineacion.clear();
                emite_fila({t}, {titulo});
                break;
            }
        const int moneda_nota = int(nota.numero(QStringLiteral("Moneda")));
        for (const Registro& l : lineas)
            fila_detalle(l, moneda_nota);
    }

    // ---- footer band

    const TotalesDocumento& totales()
    {
        if (!totales_)
            totales_ = calcula_totales_documento(db_, fichero_, numero_);
        return *totales_;
    }

    QString principal(double importe, int tipo)
    {
        bool valido = true;
        const double x = a_moneda_principal(importe, totales().moneda, &valido);
        return valido ? formatea(QVariant(x), tipo) : QString();
    }

    QString item_pie(const Elemento& e)
    {
        const QString& n = e.campo;
        if (n == TextoFijo)
            return e.texto;
        if (n == Linea)
            return {};
        const int mp = vp().MonedaPrincipal;
        const TotalesDocumento& t = totales();
        const std::pair<const char*, double> figuras[] = {
            {"Suma Bruto", t.suma_bruto},       {"Dtos. Lineales", t.dtos_lineales},
            {"Importe Dto. PP.", t.importe_dto_pp}, {"Suma Neto", t.suma_neto},
            {"Total IVA", t.importe_iva},       {"Total RE", t.importe_re},
            {"Gastos", t.gastos},               {"Portes", t.portes},
            {"Total Base Imponible", t.base_imponible},
        };
        for (const auto& [nombre, valor] : figuras)
            if (n == QString::fromUtf8(nombre))
                return principal(valor, mp);
        if (n == QLatin1String("Total"))
            return principal(t.total, TotalDocumento);
        if (n == QLatin1String("% Dto. PP."))
            return formatea(cabecera_.valor(QStringLiteral("Descuento PP")).toDouble(), Descuento);
        if (n == QLatin1String("Total Euros"))
            return en_otra_moneda(a_doble(principal(t.total, TotalDocumento)), mp);
        if (n == QLatin1String("Total Cantidad") || n == QLatin1String("Numero Lineas")) {
            double suma = 0;
            for (const Registro& l : lineas_)
                suma += n == QLatin1String("Numero Lineas") ? 1 : l.numero(QStringLiteral("Cantidad"));
            return formatea(QVariant(suma), Cantidades);
        }
        // The tax slots, in the principal currency like the totals.
        if (const auto r = item_ranura(n)) {
            const TramoImpuesto x = r->iva ? t.ranura_iva(r->ranura) : t.ranura_re(r->ranura);
            // A slot the document does not use prints nothing, on a receipt too: only rates in
            // use take a slot, so its zeros stand for no rate at all.
            if (x.tipo == 0)
                return {};
            if (r->figura == ItemRanura::Tipo)
                return formatea(QVariant(x.tipo));
            return principal(r->figura == ItemRanura::Base ? x.base : x.cuota, mp);
        }
        const double entrega = cabecera_.numero(QStringLiteral("Entrega"));
        const int mt = moneda();
        if (n == QLatin1String("Entrega"))
            return cabecera_.tiene(QStringLiteral("Entrega")) ? formatea(QVariant(entrega), TotalDocumento) : QString();
        if (n == QLatin1String("Entrega Euros"))
            return en_otra_moneda(a_doble(formatea(QVariant(entrega), mt)), mt);
        if (n == QLatin1String("Cambio") || n == QLatin1String("Cambio Euros")) {
            // The change is worked out and shown in the ticket's own currency.
            const bool euros = n == QLatin1String("Cambio Euros");
            QString c = formatea(QVariant(entrega - t.total), mt);
            if (a_simple(c) < 0 || cabecera_.si(QStringLiteral("Cuenta")))
                c = formatea(QVariant(0), mt);
            return euros ? en_otra_moneda(a_doble(c), mt) : c;
        }
        if (n == QLatin1String("Nombre Forma de Pago"))
            return de_tercero(QStringLiteral("Formas de Pago"), QStringLiteral("Forma de Pago"), QStringLiteral("Nombre"));
        if (campo_tercero(n, QStringLiteral("Clientes")))
            return cliente(n);
        return campo_de_cabecera(n);
    }

    void pie()
    {
        const QList<Elemento> elementos = lee_banda(db_, codigo_, Banda::Pie);
        if (!ticket_) {
            const double base = limite();
            for (const Elemento& e : elementos)
                elemento_pagina(e, base, seguro([&] { return item_pie(e); }), false, true);
            return;
        }
        QList<LineaTicket> lineas;
        if (!elementos.isEmpty())
            lineas = compone(elementos, [&](const Elemento& e) { return seguro([&] { return item_pie(e); }); });
        salida_->seccion(lineas, !sin_corte_);
    }

    QSqlDatabase db_;
    std::int32_t codigo_, numero_;
    bool sin_corte_, continuacion_;
    Registro formato_, cabecera_, empresa_;
    QString fichero_;
    bool ticket_ = false, documento_ = false;
    QList<Registro> lineas_;
    QList<Elemento> detalle_;
    int longitud_ = 16;
    int pagina_ = 1;
    int fila_ = 1;
    double fondo_ = 0;
    std::unique_ptr<SuperficieImpresion> superficie_;
    std::optional<SalidaTicket> salida_;
    std::optional<TotalesDocumento> totales_;
};

}  // namespace

QString coloca_en_linea(const QString& linea, const QString& texto, double columna, const QString& alineacion)
{
    const double l = linea.size();
    if (columna < 1 || l >= columna)
        return linea;
    const int espacios = int(std::nearbyint(alineacion == Derecha ? columna - l - texto.size() : columna - 1 - l));
    if (espacios < 0)
        return linea;
    return linea + QString(espacios, QLatin1Char(' ')) + texto;
}

QStringList trocea_memo(const QString& texto, int ancho)
{
    QStringList r;
    QString resto = texto;
    while (resto.size() > ancho) {
        const int blanco = resto.left(ancho).lastIndexOf(QLatin1Char(' '));
        const int corte = blanco >= 0 ? blanco + 1 : ancho;
        r << resto.left(corte);
        resto = resto.mid(corte);
    }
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

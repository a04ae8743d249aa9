/*
 * Prints the head and the single lines of a ticket while it is still being entered, and skips
 * quietly whatever step throws. Each printing call reads the format afresh, composes its text from
 * the values passed in and a few lookups, and hands the lines to a short-lived Inmediata, which
 * chooses between port and Windows printer and ends its job when destroyed. Nothing is kept
 * between calls, so the order on paper is the order in which the caller makes them. Neither head
 * nor line asks for a paper cut, because the ticket goes on.
 */
#include "output/impresion_inmediata.h"

#include "data/conexion.h"
#include "output/bandas_recibo.h"
#include "output/items_formato.h"

#include <QFileInfo>
#include <QImage>

#include <memory>
#include <optional>

namespace tpv {

namespace {

using namespace recibo;

// Runs one step; a step that fails is skipped, with nothing said.
template <typename F>
void en_silencio(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

// The assignment never happens when f throws, so the result stays empty and the other elements of
// the band still print.
template <typename F>
QString valor_o_nada(F&& f)
{
    QString r;
    en_silencio([&] { r = f(); });
    return r;
}

// The customer items of an immediate head and the fields they print.
const struct {
    const char* item;
    const char* campo;
} ItemsCliente[] = {
    {"Razon Social Cliente", "Razon Social"}, {"Domicilio Cliente", "Domicilio"},
    {"Codigo Postal Cliente", "Codigo Postal"}, {"Poblacion Cliente", "Poblacion"},
    {"Provincia Cliente", "Provincia"},       {"Telefono 1 Cliente", "Telefono 1"},
    {"NIF Cliente", "NIF"},                   {"Zona Cliente", "Zona"},
};

// Where the lines of one immediate printout go: the receipt printer's channel, with the
// Windows printer's job (for the logo, or for the lines on a "[Windows]" model) ended at the
// end of the printout, so that nothing is left waiting in the spooler for a ticket that may
// never be finished.
class Inmediata {
public:
    // Opens a surface in two cases: on the receipt printer for a Windows model, or on the current
    // printer when a logo has to be drawn beside a port receipt. In both, a PDF destination leaves
    // superficie_ null.
    explicit Inmediata(bool logo_en_impresora) : modelo_(lee_ajuste(TicketModelo))
    {
        windows_ = es_impresora_windows(modelo_);
        // Nothing goes at once to the PDF file, where every printout would ask a file's name.
        const QString destino = windows_ ? impresora_de_recibo(modelo_) : impresora_actual();
        if ((windows_ || logo_en_impresora) && destino != ImpresoraPdf) {
            // Chosen before the surface is created, as the surface belongs to the printer that is
            // current at that moment.
            if (windows_)
                elegida_.emplace(modelo_);
            superficie_ = nueva_superficie();
        }
    }
    // Ends the job only if something asked for the surface. The failure is swallowed here because
    // an exception leaving a destructor would end the program.
    ~Inmediata()
    {
        if (superficie_ && usada_)
            en_silencio([&] { superficie_->fin(); });
    }

    // Asking for the surface marks it as used, so call this only when about to draw. It returns
    // null when none was opened.
    SuperficieImpresion* superficie()
    {
        usada_ = superficie_ != nullptr;
        return superficie_.get();
    }

    void envia(const QList<LineaTicket>& lineas)
    {
        // A Windows model without a surface is the PDF case: the lines are dropped, since a null
        // surface below would send them to the port instead.
        if (windows_ && !superficie_)
            return;
        // On a port the lines ignore any surface opened for the logo: the logo goes to the Windows
        // printer and the text to the port.
        SalidaTicket salida(windows_ ? superficie() : nullptr);
        salida.seccion(lineas, false);
        salida.termina(false);
    }

private:
    QString modelo_;
    bool windows_ = false;
    bool usada_ = false;
    // Declared before superficie_ so that it is destroyed after it: the surface is gone before the
    // printer choice is given back.
    std::optional<ImpresoraRecibo> elegida_;
    std::unique_ptr<SuperficieImpresion> superficie_;
};

// Lets the callers tell a missing format from one with blank fields; if several rows match, the
// first is used.
std::optional<Registro> formato_de(QSqlDatabase db, std::int32_t formato)
{
    const QList<Registro> f = lee_filas(db, TablaFormatos, QStringLiteral("Codigo"), formato);
    if (f.isEmpty())
        return std::nullopt;
    return f.first();
}

// Supplies the texts of the head from the company and customer records, read once at construction,
// and from the number, codes and time given by the caller. No stored ticket is read, as the values
// come from the ticket being entered.
class Cabecera {
public:
    Cabecera(QSqlDatabase db, const Registro& formato, const QString& numero, std::int32_t cliente,
             std::int32_t dependiente, const QDateTime& ahora)
        : db_(std::move(db)), ticket_(formato.si(QStringLiteral("Ticket"))), numero_(numero), cliente_(cliente),
          dependiente_(dependiente), ahora_(ahora)
    {
        // The two reads are guarded separately, so a failure in the company data does not cost the
        // customer data. A failed read leaves its record as default-built.
        en_silencio([&] {
            const QList<Registro> e = lee_filas(db_, QStringLiteral("Datos Empresa"));
            if (!e.isEmpty())
                empresa_ = e.first();
        });
        en_silencio([&] { cliente_r_ = busca(db_, QStringLiteral("Clientes"), cliente_); });
    }

    // Tries fixed text, then company items, then customer items, then the ticket's own values. A
    // name that matches none gives an empty text.
    QString valor(const Elemento& e) const
    {
        const QString& n = e.campo;
        if (n == TextoFijo)
            return e.texto;
        if (const char* c = campo_empresa(n)) {
            const QString campo = QString::fromUtf8(c);
            // The postal code is formatted from the raw field value; the other company fields are
            // taken as text.
            return campo == QLatin1String("Codigo Postal") ? codigo_postal(empresa_.valor(campo)) : empresa_.texto(campo);
        }
        for (const auto& i : ItemsCliente)
            if (n == QString::fromUtf8(i.item))
                return de_cliente(QString::fromUtf8(i.campo));
        if (n == QLatin1String("Nombre Dependiente")) {
            const QString t = busca(db_, QStringLiteral("Dependientes"), dependiente_).texto(QStringLiteral("Nombre"));
            return ticket_ ? t.left(20) : t;
        }
        if (n == QLatin1String("Numero"))
            return numero_;
        if (n == QLatin1String("Cliente"))
            return QString::number(cliente_);
        if (n == QLatin1String("Dependiente"))
            return QString::number(dependiente_);
        // Date and time come from the same stored moment, so they cannot fall on different sides
        // of midnight.
        if (n == QLatin1String("Fecha"))
            return ahora_.date().toString(QStringLiteral("dd-MM-yyyy"));
        if (n == QLatin1String("Hora"))
            return ahora_.time().toString(QStringLiteral("HH:mm:ss"));
        return {};
    }

private:
    // Takes the field name from ItemsCliente, not the name of the format element. Postal code and
    // zone need their own treatment; the rest is plain text, with the name cut to 20 characters on
    // a receipt.
    QString de_cliente(const QString& campo) const
    {
        if (campo == QLatin1String("Codigo Postal"))
            return codigo_postal(cliente_r_.valor(campo));
        if (campo == QLatin1String("Zona")) {
            if (!cliente_r_.existe)
                return {};
            // A customer in zone 3 named Norte prints "3 - Norte"; if the zone has no record, the
            // code is kept and followed by the notice.
            const Registro z = busca(db_, QStringLiteral("Zonas"), cliente_r_.valor(campo));
            return cliente_r_.texto(campo) + QStringLiteral(" - ") +
                   (z.existe ? z.texto(QStringLiteral("Nombre")) : QStringLiteral(" ¡¡ NO EXISTE !! "));
        }
        const QString t = cliente_r_.texto(campo);
        return ticket_ && campo == QLatin1String("Razon Social") ? t.left(20) : t;
    }

    QSqlDatabase db_;
    bool ticket_;
    QString numero_;
    std::int32_t cliente_, dependiente_;
    QDateTime ahora_;
    Registro empresa_, cliente_r_;
};

// The value of a detail element for a line as shown.
QString valor_linea(const Elemento& e, const LineaTicketMostrada& l)
{
    const QString& n = e.campo;
    if (n == TextoFijo)
        return e.texto;
    // Pointers avoid copying the six texts for every element. They point into l, so they are valid
    // just for this call.
    const std::pair<const char*, const QString*> items[] = {
        {"Articulo", &l.articulo}, {"Descripcion", &l.descripcion}, {"Cantidad", &l.cantidad},
        {"Precio", &l.precio},     {"Descuento", &l.descuento},     {"Importe", &l.importe},
    };
    for (const auto& [nombre, texto] : items)
        if (n == QLatin1String(nombre))
            return *texto;
    return {};
}

}  // namespace

bool impresion_inmediata_activa()
{
    if (!ajuste_si(TicketInmediato))
        return false;
    const QString modelo = lee_ajuste(TicketModelo);
    // A port is always accepted here; the destination is looked up only for a Windows model.
    return !es_impresora_windows(modelo) || impresora_de_recibo(modelo) != ImpresoraPdf;
}

void imprime_cabecera_ticket(QSqlDatabase db, std::int32_t formato, const QString& numero, std::int32_t cliente,
                             std::int32_t dependiente, const QDateTime& ahora)
{
    en_silencio([&] {
        const std::optional<Registro> f = formato_de(db, formato);
        if (!f)
            return;
        const QString imagen = f->texto(QStringLiteral("Archivo Imagen"));
        const bool ticket = f->si(QStringLiteral("Ticket"));
        const bool windows = es_impresora_windows(lee_ajuste(TicketModelo));
        QImage logo;
        // The tests run from cheapest to dearest, so the image is loaded only when there is a
        // printer to draw it on and the file exists.
        const bool con_logo = (!ticket || windows) && !imagen.isEmpty() && QFileInfo(imagen).isFile() && logo.load(imagen);
        Inmediata salida(con_logo);
        // Comes before the band is read, so the logo prints even if the band is empty or cannot be
        // read; the destructor of salida then ends the job.
        if (con_logo && salida.superficie())
            en_silencio([&] {
                salida.superficie()->imagen(f->numero(QStringLiteral("Horizontal Imagen")),
                                            f->numero(QStringLiteral("Vertical Imagen")), logo);
            });
        QList<Elemento> elementos;
        en_silencio([&] { elementos = lee_banda(db, formato, Banda::Cabecera); });
        if (elementos.isEmpty())
            return;
        // Built after the empty check, which spares the company and customer lookups when there is
        // nothing to fill in.
        const Cabecera cabecera(db, *f, numero, cliente, dependiente, ahora);
        const QList<LineaTicket> lineas =
            compone(elementos, [&](const Elemento& e) { return valor_o_nada([&] { return cabecera.valor(e); }); });
        salida.envia(lineas);
    });
}

void imprime_cabecera_ticket(std::int32_t formato, const QString& numero, std::int32_t cliente,
                             std::int32_t dependiente)
{
    // Without an open company the call does nothing, so the sale can go on.
    if (hay_base_datos())
        imprime_cabecera_ticket(base_datos(), formato, numero, cliente, dependiente);
}

void imprime_linea_ticket(QSqlDatabase db, std::int32_t formato, const LineaTicketMostrada& linea)
{
    en_silencio([&] {
        if (!formato_de(db, formato))
            return;
        const QList<Elemento> elementos = lee_banda(db, formato, Banda::Detalle);
        if (elementos.isEmpty())
            return;
        LineaTicket l;
        // Elements are added from left to right in list order: "12,50" right-aligned at column 40
        // takes columns 36 to 40, provided the line so far ends before 36.
        for (const Elemento& e : elementos)
            l.texto = coloca_en_linea(l.texto, valor_linea(e, linea), e.h, e.alineacion);
        // The line takes the font and decorations of the last element, placed or not.
        const Elemento& estilo = elementos.last();
        // An empty font name or a size of zero means the element sets none, so the defaults of
        // LineaTicket stay.
        if (!estilo.fuente.isEmpty())
            l.fuente = estilo.fuente;
        if (estilo.tamano > 0)
            l.tamano = estilo.tamano;
        l.negrita = estilo.negrita;
        l.cursiva = estilo.cursiva;
        l.subrayado = estilo.subrayado;
        l.color = estilo.en_color();
        // The temporary lives until the end of this statement, so on a Windows printer each line
        // is a job of its own, ended at once.
        Inmediata(false).envia({l});
    });
}

void imprime_linea_ticket(std::int32_t formato, const LineaTicketMostrada& linea)
{
    if (hay_base_datos())
        imprime_linea_ticket(base_datos(), formato, linea);
}

}  // namespace tpv

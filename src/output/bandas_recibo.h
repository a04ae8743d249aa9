#pragma once
// What the receipt printouts share: the records they read, the elements of a print format's
// band, a band laid out in character lines, and the receipt printer's channel (a "[Windows]"
// printer, or a port fed by the receipt printer's worker, `cola_tickets`, so that receipts,
// immediate lines and whatever else goes to the printer leave in the order they were printed).
// Used by the document print engine and by the immediate printing of a ticket.

#include "data/catalogo.h"
#include "data/valores.h"
#include "output/canal_tickets.h"
#include "output/claves_dispositivos.h"
#include "output/items_formato.h"
#include "platform/host_dispositivos.h"
#include "platform/impresoras.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/impresos/textos_salida.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QThread>
#include <QThreadPool>
#include <QVariantMap>

#include <cmath>
#include <cstdint>
#include <functional>

namespace tpv::recibo {

using namespace ::tpv::dispositivo;

inline const QString Derecha = QStringLiteral("Derecha");
// The pause a receipt printer gets before each detail line of a printed document (on the port
// worker).
constexpr int PausaLineaMs = 100;

// Puts `texto` into a receipt line at column `columna` (from 1): left-aligned it starts there,
// "Derecha" it ends there. A line only grows to the right: a column at or before the end of the
// line, a right-aligned text that would reach back over it, and a column below 1 leave the line
// unchanged.
QString coloca_en_linea(const QString& linea, const QString& texto, double columna, const QString& alineacion);

// A line or column number of a receipt format: the nearest whole number, halves to the even one.
inline int linea_de(double vertical) { return int(std::nearbyint(vertical)); }

// ---- records ----

// A record with its values typed by the catalogue. Fields are found by name whatever the
// capitals, as the file's columns are.
struct Registro {
    bool existe = false;
    QVariantMap valores;
    QHash<QString, TipoCampo> tipos;

    bool tiene(const QString& c) const { return !nombre(c).isEmpty(); }
    QVariant valor(const QString& c) const { return valores.value(nombre(c)); }
    // The field's type; a field the catalogue does not declare counts as text.
    TipoCampo tipo(const QString& c) const { return tipos.value(nombre(c), TipoCampo::Texto); }
    QString texto(const QString& c) const { return formatea_campo(valor(c), tipo(c)); }
    double numero(const QString& c) const { return valor(c).toDouble(); }
    bool si(const QString& c) const { return valor(c).toLongLong() != 0; }
    bool memo(const QString& c) const { return tipo(c) == TipoCampo::Memo; }

private:
    // The field's name as the record holds it; empty when it has none of that name.
    QString nombre(const QString& c) const
    {
        if (valores.contains(c))
            return c;
        for (auto i = valores.keyBegin(); i != valores.keyEnd(); ++i)
            if (i->compare(c, Qt::CaseInsensitive) == 0)
                return *i;
        return {};
    }
};

// A row already read from catalogue table `tabla` as a record.
Registro registro_de(const QString& tabla, const QSqlRecord& fila);

// The rows of a catalogue table whose `campo` equals `valor` (every row when `campo` is empty),
// converted by the catalogue's field types.
QList<Registro> lee_filas(QSqlDatabase db, const QString& tabla, const QString& campo = {},
                          const QVariant& valor = {}, const QString& orden = {});
// The first key field of a catalogue table.
QString campo_clave(const QString& tabla);
// The record of `tabla` whose key is `clave`.
Registro busca(QSqlDatabase db, const QString& tabla, const QVariant& clave);

// A postal code shown with at least five digits, zeros in front ("" counts as 0).
QString codigo_postal(const QVariant& v);

// ---- elements ----

struct Elemento {
    QString campo, texto, alineacion, fuente, color;
    bool color_nulo = true;
    double h = 0, v = 0, fh = 0, fv = 0;
    int tamano = 0;
    bool negrita = false, cursiva = false, subrayado = false;

    bool derecha() const { return alineacion == Derecha; }
    // The element asks for colour: any colour but "Negro".
    bool en_color() const { return !color_nulo && color != QLatin1String("Negro"); }
    int tamano_o_normal() const { return tamano_letra(tamano); }
    QFont letra() const
    {
        QFont f(fuente.isEmpty() ? QStringLiteral("Courier New") : fuente);
        f.setPointSizeF(tamano_o_normal());
        f.setBold(negrita);
        f.setItalic(cursiva);
        f.setUnderline(subrayado);
        return f;
    }
    QColor tinta() const
    {
        const std::uint32_t c = color_de_nombre(color);  // 0xBBGGRR
        return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
    }
};

// The elements of one band of a format, in "Linea" order.
QList<Elemento> lee_banda(QSqlDatabase db, std::int32_t codigo, Banda banda);

// ---- receipt lines and their channel ----

struct LineaTicket {
    QString texto;
    QString fuente = QStringLiteral("Courier New");
    int tamano = 8;
    bool negrita = false, cursiva = false, subrayado = false, color = false;
};

// A receipt band laid out in its lines: as many as its highest element's line (none when every
// element stands on a line below 1), each element placed by its column and alignment; a line's
// font and size are those of its last element that gives one, and a decoration of any element
// holds for its whole line. An element below line 1 is left out, attributes included.
QList<LineaTicket> compone(const QList<Elemento>& elementos, const std::function<QString(const Elemento&)>& texto);

// The printer a "[Windows]" receipt model prints on: the installed one it names, else the
// current one.
QString impresora_de_recibo(const QString& modelo);

// The installed printer a "[Windows]" receipt model names, chosen for the life of the object;
// the printer that was current before is given back then, whatever happened meanwhile.
class ImpresoraRecibo {
public:
    explicit ImpresoraRecibo(const QString& modelo);
    ~ImpresoraRecibo();
    ImpresoraRecibo(const ImpresoraRecibo&) = delete;
    ImpresoraRecibo& operator=(const ImpresoraRecibo&) = delete;

private:
    QString antes_;
};

class SalidaTicket {
public:
    // `driver`: the printer of a "[Windows]" model; none: the port of the settings.
    explicit SalidaTicket(SuperficieImpresion* driver) : driver_(driver)
    {
        if (driver_)
            return;
        puerto_ = puerto_logico(lee_ajuste(TicketPuerto));
        serie_ = es_puerto_serie(puerto_);
        try {
            destino_ = destino_puerto(puerto_, configuracion_puerto(QString::fromLatin1(PrefijoImpresora)));
        } catch (const std::exception&) {
            destino_.ruta.clear();  // a port that cannot be reached sends nothing
        }
    }

    // A header or footer band: every line from 1 to the last; `corto` replaces them by the
    // short heading.
    void seccion(const QList<LineaTicket>& lineas, bool corte, const QStringList* corto = nullptr)
    {
        QList<LineaTicket> salida = lineas;
        if (corto) {
            const LineaTicket modelo = lineas.value(0);
            salida.clear();
            for (const QString& t : *corto) {
                LineaTicket l = modelo;  // the font of line 1, no decorations
                l.texto = t;
                l.subrayado = l.color = false;
                salida << l;
            }
        }
        if (driver_) {
            for (const LineaTicket& l : salida) {
                driver_->fuente = QFont(l.fuente);
                driver_->fuente.setPointSize(l.tamano > 0 ? l.tamano : 8);
                driver_->fuente.setBold(l.negrita);
                driver_->fuente.setItalic(l.cursiva);
                driver_->fuente.setUnderline(l.subrayado);
                driver_->imprime(l.texto);
            }
            return;
        }
        SalidaPuerto s(puerto_);
        if (serie_)
            s.control(secuencia_ticket(TicketInicioDatos));
        for (const LineaTicket& l : salida)
            s.bytes(decora(l.texto, l.tamano, l.subrayado, l.color));
        // On a port file the cut is a line of its own, an empty one when no cut code is set.
        if (corte)
            s.control(secuencia_ticket(TicketCortePapel));
        if (serie_)
            s.control(secuencia_ticket(TicketFinDatos));
        envios_.append({s.datos(), false});
    }

    // One detail line, in the attributes of the band's last element.
    void linea(const QString& texto, const Elemento& ultimo)
    {
        if (driver_) {
            driver_->fuente = ultimo.letra();
            driver_->imprime(texto);
            return;
        }
        SalidaPuerto s(puerto_);
        if (serie_)
            s.control(secuencia_ticket(TicketInicioDatos));
        s.bytes(decora(texto, ultimo.tamano, false, false));
        if (serie_)
            s.control(secuencia_ticket(TicketFinDatos));
        envios_.append({s.datos(), true});
    }

    // Hands what the port is to get to the worker. A failure there is told to the operator
    // afterwards, naming the receipt printer and its port; `avisa` false drops it.
    void termina(bool avisa = true)
    {
        if (driver_ || envios_.isEmpty() || destino_.ruta.isEmpty())
            return;
        cola_tickets().encola(
            [envios = envios_, destino = destino_] {
                QSerialPort com;
                // The first transmission the printer does not take ends this printout: each
                // of the rest would only wait out the time limit again, ahead of whatever
                // follows it on the queue (the drawer of the next sale among them).
                for (const Envio& e : envios) {
                    if (e.pausa)
                        QThread::msleep(PausaLineaMs);
                    destino.envia(com, e.datos);
                }
            },
            avisa ? NombreImpresoraTickets : QString());
        envios_.clear();
    }

private:
    struct Envio {
        QByteArray datos;
        bool pausa = false;
    };

    // A line in its control sequences with its line end, as one write.
    QByteArray decora(const QString& texto, int tamano, bool subrayado, bool color) const
    {
        QByteArray antes, despues;
        if (tamano > 10) {
            antes = secuencia_ticket(TicketActivaGrande);
            despues = secuencia_ticket(TicketQuitaGrande);
        }
        if (subrayado) {
            antes = secuencia_ticket(TicketActivaSubrayado) + antes;
            despues += secuencia_ticket(TicketQuitaSubrayado);
        }
        if (color) {
            antes = secuencia_ticket(TicketActivaColor) + antes;
            despues += secuencia_ticket(TicketQuitaColor);
        }
        return antes + codifica_dispositivo(texto) + despues + (serie_ ? QByteArray("\n\r") : QByteArray("\r\n"));
    }

    SuperficieImpresion* driver_ = nullptr;
    QString puerto_;
    bool serie_ = false;
    DestinoPuerto destino_;
    QList<Envio> envios_;
};


}  // namespace tpv::recibo

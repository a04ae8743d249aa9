#pragma once
// The receipt-printer families of the device presets, with their control codes, for the tests
// that check what a receipt printer gets byte for byte.

#include "base/ajustes.h"
#include "output/claves_dispositivos.h"

#include <QByteArray>
#include <QString>

namespace tpv::prueba {

// The control codes of one receipt-printer family, in the order of their keys.
struct Familia {
    const char* modelo;
    const char* inicio;
    const char* fin;
    const char* corte;
    const char* activa_grande;
    const char* quita_grande;
    const char* activa_color;
    const char* quita_color;
    const char* activa_subrayado;
    const char* quita_subrayado;
};

inline const Familia Familias[] = {
    {"Epson TM-U200", "", "", "", "27,33,49", "27,33,1", "27,114,1", "27,114,0", "27,33,129", "27,33,01"},
    {"Epson TM-U300", "", "", "27,105", "27,33,49", "27,33,1", "27,114,1", "27,114,0", "27,33,129", "27,33,01"},
    {"BPM", "13", "", "", "14", "15", "19", "", "", ""},
    {"PosElite", "27,64", "", "27,105", "27,33,49", "27,33,1", "27,114,1", "27,114,0", "", ""},
    {"Personalizado", "27,64", "27,74", "27,105", "27,33,49", "27,33,1", "27,114,1", "27,114,0", "27,33,129",
     "27,33,01"},
};

inline void guarda_familia(const Familia& f)
{
    auto pon = [](ClaveAjuste c, const char* valor) { escribe_ajuste(c, QString::fromUtf8(valor)); };
    pon(dispositivo::TicketModelo, f.modelo);
    pon(dispositivo::TicketInicioDatos, f.inicio);
    pon(dispositivo::TicketFinDatos, f.fin);
    pon(dispositivo::TicketCortePapel, f.corte);
    pon(dispositivo::TicketActivaGrande, f.activa_grande);
    pon(dispositivo::TicketQuitaGrande, f.quita_grande);
    pon(dispositivo::TicketActivaColor, f.activa_color);
    pon(dispositivo::TicketQuitaColor, f.quita_color);
    pon(dispositivo::TicketActivaSubrayado, f.activa_subrayado);
    pon(dispositivo::TicketQuitaSubrayado, f.quita_subrayado);
}

// The bytes of a code list.
inline QByteArray c(const char* codigos)
{
    QByteArray r;
    if (*codigos)
        for (const QByteArray& p : QByteArray(codigos).split(','))
            r.append(char(p.toInt()));
    return r;
}

}  // namespace tpv::prueba

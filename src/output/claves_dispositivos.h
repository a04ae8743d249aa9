#pragma once
// The device settings of section "OpcionesTPV": the receipt printer and the printing of
// tickets, the cash drawer, the scale labels and the pole display. The device settings window
// writes them; the device outputs and the ticket window read them. Key names are
// case-sensitive: use these constants, never a spelled-out key.

#include "base/ajustes.h"

#include <array>

namespace tpv::dispositivo {

inline constexpr const char* Seccion = "OpcionesTPV";

// Receipt printer and printing of tickets.
inline constexpr ClaveAjuste TicketModelo{Seccion, "TicketModelo"};
inline constexpr ClaveAjuste TicketNumeroColumnas{Seccion, "TicketNumeroColumnas"};
inline constexpr ClaveAjuste TicketInmediato{Seccion, "TicketInmediato"};
inline constexpr ClaveAjuste FormatoImpresora1{Seccion, "FormatoImpresora1"};
inline constexpr ClaveAjuste ImprimirTickets{Seccion, "ImprimirTickets"};
inline constexpr ClaveAjuste TicketPuerto{Seccion, "TicketPuerto"};
inline constexpr ClaveAjuste TicketVelocidadPuerto{Seccion, "TicketVelocidadPuerto"};
inline constexpr ClaveAjuste TicketParadaPuerto{Seccion, "TicketParadaPuerto"};
inline constexpr ClaveAjuste TicketDatosPuerto{Seccion, "TicketDatosPuerto"};
inline constexpr ClaveAjuste TicketParidadPuerto{Seccion, "TicketParidadPuerto"};
inline constexpr ClaveAjuste TicketInicioDatos{Seccion, "TicketInicioDatos"};
inline constexpr ClaveAjuste TicketFinDatos{Seccion, "TicketFinDatos"};
inline constexpr ClaveAjuste TicketCortePapel{Seccion, "TicketCortePapel"};
inline constexpr ClaveAjuste TicketActivaGrande{Seccion, "TicketActivaGrande"};
inline constexpr ClaveAjuste TicketQuitaGrande{Seccion, "TicketQuitaGrande"};
inline constexpr ClaveAjuste TicketActivaColor{Seccion, "TicketActivaColor"};
inline constexpr ClaveAjuste TicketQuitaColor{Seccion, "TicketQuitaColor"};
inline constexpr ClaveAjuste TicketActivaSubrayado{Seccion, "TicketActivaSubrayado"};
inline constexpr ClaveAjuste TicketQuitaSubrayado{Seccion, "TicketQuitaSubrayado"};

// Cash drawer (its serial settings carry no prefix).
inline constexpr ClaveAjuste ModeloCajon{Seccion, "ModeloCajon"};
inline constexpr ClaveAjuste AbrirTickets{Seccion, "AbrirTickets"};
inline constexpr ClaveAjuste Texto{Seccion, "Texto"};
inline constexpr ClaveAjuste PuertoCajon{Seccion, "PuertoCajon"};
inline constexpr ClaveAjuste VelocidadPuerto{Seccion, "VelocidadPuerto"};
inline constexpr ClaveAjuste ParadaPuerto{Seccion, "ParadaPuerto"};
inline constexpr ClaveAjuste DatosPuerto{Seccion, "DatosPuerto"};
inline constexpr ClaveAjuste ParidadPuerto{Seccion, "ParidadPuerto"};

// Scale-label barcodes.
inline constexpr ClaveAjuste ActivarBascula{Seccion, "ActivarBascula"};
inline constexpr ClaveAjuste Longitud1Bascula{Seccion, "Longitud1Bascula"};
inline constexpr ClaveAjuste Digito2Bascula{Seccion, "Digito2Bascula"};
inline constexpr ClaveAjuste Longitud2Bascula{Seccion, "Longitud2Bascula"};
inline constexpr ClaveAjuste Digito3Bascula{Seccion, "Digito3Bascula"};
inline constexpr ClaveAjuste Longitud3Bascula{Seccion, "Longitud3Bascula"};
inline constexpr ClaveAjuste DecimalesBascula{Seccion, "DecimalesBascula"};
inline constexpr ClaveAjuste Id1Bascula{Seccion, "Id1Bascula"};
inline constexpr ClaveAjuste Id2Bascula{Seccion, "Id2Bascula"};
inline constexpr ClaveAjuste Id3Bascula{Seccion, "Id3Bascula"};
inline constexpr ClaveAjuste Id4Bascula{Seccion, "Id4Bascula"};
inline constexpr ClaveAjuste Id5Bascula{Seccion, "Id5Bascula"};
inline constexpr ClaveAjuste Id6Bascula{Seccion, "Id6Bascula"};
inline constexpr ClaveAjuste Id7Bascula{Seccion, "Id7Bascula"};
inline constexpr ClaveAjuste Id8Bascula{Seccion, "Id8Bascula"};
inline constexpr ClaveAjuste Id9Bascula{Seccion, "Id9Bascula"};
inline constexpr ClaveAjuste Id10Bascula{Seccion, "Id10Bascula"};

// Pole display (always on a serial port).
inline constexpr ClaveAjuste VisorModelo{Seccion, "VisorModelo"};
inline constexpr ClaveAjuste ActivarVisor{Seccion, "ActivarVisor"};
inline constexpr ClaveAjuste PuertoVisor{Seccion, "PuertoVisor"};
inline constexpr ClaveAjuste VisorVelocidadPuerto{Seccion, "VisorVelocidadPuerto"};
inline constexpr ClaveAjuste VisorParadaPuerto{Seccion, "VisorParadaPuerto"};
inline constexpr ClaveAjuste VisorDatosPuerto{Seccion, "VisorDatosPuerto"};
inline constexpr ClaveAjuste VisorParidadPuerto{Seccion, "VisorParidadPuerto"};
inline constexpr ClaveAjuste VisorInicioDatos{Seccion, "VisorInicioDatos"};
inline constexpr ClaveAjuste VisorFinDatos{Seccion, "VisorFinDatos"};
inline constexpr ClaveAjuste VisorBorrado{Seccion, "VisorBorrado"};
inline constexpr ClaveAjuste VisorJuegoCaracteres{Seccion, "VisorJuegoCaracteres"};
inline constexpr ClaveAjuste VisorNumLineas{Seccion, "VisorNumLineas"};
inline constexpr ClaveAjuste VisorCaracteresLinea{Seccion, "VisorCaracteresLinea"};
inline constexpr ClaveAjuste VisorPosicionar1{Seccion, "VisorPosicionar1"};
inline constexpr ClaveAjuste VisorPosicionar2{Seccion, "VisorPosicionar2"};

// The prefixes of the serial settings keys: prefix + "VelocidadPuerto", "ParidadPuerto",
// "DatosPuerto", "ParadaPuerto".
inline constexpr const char* PrefijoImpresora = "Ticket";
inline constexpr const char* PrefijoVisor = "Visor";
inline constexpr const char* PrefijoCajon = "";

// Every device key with the value the settings window shows when it is missing or empty and
// the value it writes when the field is left empty (nullptr: none; the field is written as it
// stands). Listed in the order the window reads and writes them.
//
// A code that was never stored reads as the sequence of the model the window starts with
// ("Epson TM-U200", "Impresora Epson", "Visor BPM 2 líneas"), so that a fresh settings file
// drives the devices; a code the operator emptied is stored empty and stays empty.
struct ClaveDispositivo {
    ClaveAjuste clave;
    const char* mostrado;     // shown when missing or empty (nullptr: the list's first entry, or empty)
    const char* escrito;      // written when the field is empty (nullptr: written as it stands)
    const char* sin_guardar;  // a code's value while the key was never stored (nullptr: "")
};

inline constexpr std::array<ClaveDispositivo, 59> claves_dispositivos{{
    {TicketModelo, "Epson TM-U200", nullptr, nullptr},
    {TicketNumeroColumnas, "40", "40", nullptr},
    {TicketInmediato, nullptr, nullptr, nullptr},
    {FormatoImpresora1, nullptr, nullptr, nullptr},
    {ImprimirTickets, "Si", nullptr, nullptr},
    {TicketPuerto, "LPT1", nullptr, nullptr},
    {TicketVelocidadPuerto, "9600", "9600", nullptr},
    {TicketParadaPuerto, "1", "1", nullptr},
    {TicketDatosPuerto, "8", "8", nullptr},
    {TicketParidadPuerto, "N", "N", nullptr},
    {TicketInicioDatos, nullptr, nullptr, nullptr},
    {TicketFinDatos, nullptr, nullptr, nullptr},
    {TicketCortePapel, nullptr, nullptr, "29,86,66,0"},
    {TicketActivaGrande, nullptr, nullptr, "27,33,49"},
    {TicketQuitaGrande, nullptr, nullptr, "27,33,1"},
    {TicketActivaColor, nullptr, nullptr, "27,114,1"},
    {TicketQuitaColor, nullptr, nullptr, "27,114,0"},
    {TicketActivaSubrayado, nullptr, nullptr, "27,33,129"},
    {TicketQuitaSubrayado, nullptr, nullptr, "27,33,01"},
    {ModeloCajon, "Impresora Epson", nullptr, nullptr},
    {AbrirTickets, nullptr, nullptr, nullptr},
    {Texto, nullptr, nullptr, "27,112,0,25,250"},
    {PuertoCajon, "LPT1", nullptr, nullptr},
    {VelocidadPuerto, "9600", "9600", nullptr},
    {ParadaPuerto, "1", "1", nullptr},
    {DatosPuerto, "8", "8", nullptr},
    {ParidadPuerto, "N", "N", nullptr},
    {ActivarBascula, nullptr, nullptr, nullptr},
    {Longitud1Bascula, "13", "13", nullptr},
    {Digito2Bascula, "1", "1", nullptr},
    {Longitud2Bascula, "2", "2", nullptr},
    {Digito3Bascula, "8", "8", nullptr},
    {Longitud3Bascula, "5", "5", nullptr},
    {DecimalesBascula, "2", "2", nullptr},
    {Id1Bascula, "23", nullptr, nullptr},
    {Id2Bascula, "24", nullptr, nullptr},
    {Id3Bascula, nullptr, nullptr, nullptr},
    {Id4Bascula, nullptr, nullptr, nullptr},
    {Id5Bascula, nullptr, nullptr, nullptr},
    {Id6Bascula, nullptr, nullptr, nullptr},
    {Id7Bascula, nullptr, nullptr, nullptr},
    {Id8Bascula, nullptr, nullptr, nullptr},
    {Id9Bascula, nullptr, nullptr, nullptr},
    {Id10Bascula, nullptr, nullptr, nullptr},
    {VisorModelo, "Visor BPM 2 líneas", nullptr, nullptr},
    {ActivarVisor, nullptr, nullptr, nullptr},
    {PuertoVisor, "COM 1", nullptr, nullptr},
    {VisorVelocidadPuerto, "9600", "9600", nullptr},
    {VisorParadaPuerto, "1", "1", nullptr},
    {VisorDatosPuerto, "8", "8", nullptr},
    {VisorParidadPuerto, "N", "N", nullptr},
    {VisorInicioDatos, nullptr, nullptr, "4,1"},
    {VisorFinDatos, nullptr, nullptr, "23"},
    {VisorBorrado, nullptr, nullptr, "67,49,88"},
    {VisorJuegoCaracteres, nullptr, nullptr, "73,55"},
    {VisorNumLineas, nullptr, nullptr, "2"},
    {VisorCaracteresLinea, nullptr, nullptr, "20"},
    {VisorPosicionar1, nullptr, nullptr, "80,49"},
    {VisorPosicionar2, nullptr, nullptr, "80,69"},
}};

// The value of a device key: the stored text, or `sin_guardar` while the key was never stored.
QString lee_dispositivo(ClaveAjuste clave);

}  // namespace tpv::dispositivo

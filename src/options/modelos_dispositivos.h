#pragma once
// The device models the device settings window offers, with the values each one puts into the
// window: the port and the control codes (decimal byte values separated by commas, kept as
// text: "27,33,01" keeps its zero). An empty text empties the field. No model touches the
// serial settings. "Personalizado" is an ordinary model holding the first model's values.

#include <array>

namespace tpv {

// Receipt printers: the port, then "Num. Columnas:" and the nine codes in field order (start
// and end of data, paper cut, large print on and off, colour on and off, underline on and off).
struct ModeloDeImpresora {
    const char* nombre;
    const char* puerto;
    std::array<const char*, 10> campos;  // fields 50, 55 .. 63
};

// Cash drawers: the port and the opening sequence.
struct ModeloDeCajon {
    const char* nombre;
    const char* puerto;
    const char* apertura;  // field 40
};

// Pole displays: the port, then start and end of data, clearing, character set, lines,
// characters per line, cursor to line 1 and to line 2.
struct ModeloDeVisor {
    const char* nombre;
    const char* puerto;
    std::array<const char*, 8> campos;  // fields 35, 36, 37, 71, 38, 39, 72, 73
};

inline constexpr std::array<int, 10> CamposModeloImpresora{50, 55, 56, 57, 58, 59, 60, 61, 62, 63};
inline constexpr std::array<int, 8> CamposModeloVisor{35, 36, 37, 71, 38, 39, 72, 73};
inline constexpr int CampoAperturaCajon = 40;

// The paper cut of each family: ESC/POS "GS V 66 0" (feed to the cutter, then a partial cut)
// where the printer takes it, the older "ESC i" (partial cut) on the models that keep to it.
#define TPV_CORTE_ESCPOS "29,86,66,0"
#define TPV_CORTE_ESC_I "27,105"
#define TPV_CODIGOS_EPSON "27,33,49", "27,33,1", "27,114,1", "27,114,0", "27,33,129", "27,33,01"
inline constexpr std::array<ModeloDeImpresora, 8> ModelosImpresoraTickets{{
    {"Epson TM-U200", "LPT1", {"40", "", "", TPV_CORTE_ESCPOS, TPV_CODIGOS_EPSON}},
    {"Epson TM-U210", "LPT1", {"40", "", "", TPV_CORTE_ESCPOS, TPV_CODIGOS_EPSON}},
    {"Epson TM-U300", "LPT1", {"40", "", "", TPV_CORTE_ESC_I, TPV_CODIGOS_EPSON}},
    {"Samsung SRP-250", "LPT1", {"40", "", "", TPV_CORTE_ESCPOS, TPV_CODIGOS_EPSON}},
    {"Samsung SRP-270", "LPT1", {"40", "", "", TPV_CORTE_ESC_I, TPV_CODIGOS_EPSON}},
    {"BPM", "COM 1", {"40", "13", "", TPV_CORTE_ESCPOS, "14", "15", "19", "", "", ""}},
    {"PosElite", "COM 1", {"40", "27,64", "", TPV_CORTE_ESC_I, "27,33,49", "27,33,1", "27,114,1", "27,114,0", "", ""}},
    {"Personalizado", "LPT1", {"40", "", "", TPV_CORTE_ESCPOS, TPV_CODIGOS_EPSON}},
}};
#undef TPV_CODIGOS_EPSON
#undef TPV_CORTE_ESC_I
#undef TPV_CORTE_ESCPOS

// A drawer hung from an ESC/POS printer opens with the printer's pulse, all five bytes of it:
// ESC p m t1 t2 (pin 2, 50 ms on, 500 ms off). Three bytes alone would leave the printer
// waiting for the pulse's times and swallowing the next two bytes it is sent.
inline constexpr std::array<ModeloDeCajon, 9> ModelosCajon{{
    {"Impresora Epson", "LPT1", "27,112,0,25,250"},
    {"Serie Epson", "COM 1", "27,112,0,25,250"},
    {"Impresora Samsung", "LPT1", "27,112,0,10,100"},
    {"Serie Samsung", "COM 1", "0,0,0,0,0,0,0,0,0,0"},
    {"BPM (Gigant Line)", "COM 1", "27,81,48"},
    {"IBM", "COM 1", "28,30,30,30,30"},
    {"Serie IGT", "COM 1", "127"},
    {"Serie PosElite", "COM 1", "27,112,0,60,240"},
    {"Personalizado", "LPT1", "27,112,0,25,250"},
}};

inline constexpr std::array<ModeloDeVisor, 3> ModelosVisor{{
    {"Visor BPM 2 líneas", "COM 2", {"4,1", "23", "67,49,88", "73,55", "2", "20", "80,49", "80,69"}},
    {"Visor BPM 1 línea", "COM 2", {"4,1", "23", "67,49,88", "73,55", "1", "16", "80,49", ""}},
    {"Personalizado", "COM 2", {"4,1", "23", "67,49,88", "73,55", "2", "20", "80,49", "80,69"}},
}};

// An entry of the receipt printer's model list that names an installed printer: the model
// text begins with it.
inline constexpr const char* PrefijoImpresoraSistema = "[Windows]";

}  // namespace tpv

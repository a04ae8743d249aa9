#pragma once
// Global state of the program: the public variables every window reads.
// One instance lives for the whole run; tests reset it with `vp() = {}`.

#include <QString>
#include <QStringList>
#include <cstdint>


namespace tpv {

inline const QString TituloAplicacion = QStringLiteral("Tavorino TPV");

// The options of the open company: read from its record "Datos Empresa" (and the total decimals
// from the settings) when it opens, and set all together.
struct OpcionesEmpresa {
    std::uint8_t DecimalesTotal = 2;
    bool MonedaDual = true;
    bool AvisarRiesgo = false;
    bool ActualizarPVP = false;
    bool PreguntarTalla = false;
    bool TicketsRapidos = false;
    std::int32_t ClienteTickets = 0;
    std::int32_t ClienteTarjeta = 0;
    std::int32_t CajaRecibos = 0;
    std::int32_t CajaPagos = 0;
    QString EstadoRecibos;
    std::int16_t MonedaPrincipal = 0;
    std::uint8_t DecimalesPesetas = 0;
    std::uint8_t DecimalesEuros = 2;
    std::uint8_t DecimalesCantidades = 2;
    std::uint8_t DecimalesDescuento = 2;
};

struct VariablesPublicas : OpcionesEmpresa {
    QString CarpetaDatos;          // data folder: the process's current folder at start
    QString FicheroEmpresa;        // "01.MDB" ... ; empty while no company is open

    float RelacionMonedas = 166.386f;
    bool PedirEmpresa = true;
    bool TicketsAbiertos = false;
    bool ModoBActivo = true;

    QStringList FuentesImpresora{QString()};  // printer fonts; one empty entry without printer
    QStringList CodigosSeleccionados;          // codes ticked in the search window
    QString StockTallas;                       // sizes total handed to the article window; "" none
    QStringList FicherosEmpresas;              // company files of the data folder
    int IndiceEmpresas = 0;
    int NumeroPagina = 0;
};

VariablesPublicas& vp();

}  // namespace tpv

#pragma once
// Per-user settings store: INI file under the application title, all values text.
// A missing key reads as "". Key names are case-sensitive: use the constants below.

#include <QString>

namespace tpv {

struct ClaveAjuste {
    const char* seccion;
    const char* clave;
};

namespace ajuste {
// Opciones
inline constexpr ClaveAjuste ModoB{"Opciones", "ModoB"};
inline constexpr ClaveAjuste DecimalesTotalDocumento{"Opciones", "DecimalesTotalDocumento"};
inline constexpr ClaveAjuste RelacionPrincipalSecundaria{"Opciones", "RelacionPrincipalSecundaria"};
inline constexpr ClaveAjuste ComprobarProvincia{"Opciones", "ComprobarProvincia"};
inline constexpr ClaveAjuste ComprobarNIF{"Opciones", "ComprobarNIF"};
inline constexpr ClaveAjuste ComprobarDC{"Opciones", "ComprobarDC"};
inline constexpr ClaveAjuste TextoImpuesto1{"Opciones", "TextoImpuesto1"};
inline constexpr ClaveAjuste TextoImpuesto2{"Opciones", "TextoImpuesto2"};
inline constexpr ClaveAjuste CabeceraEmpresa{"Opciones", "CabeceraEmpresa"};
inline constexpr ClaveAjuste ModificarFacturasAlbaranes{"Opciones", "ModificarFacturasAlbaranes"};
inline constexpr ClaveAjuste TextoMonedaPrincipal{"Opciones", "TextoMonedaPrincipal"};
inline constexpr ClaveAjuste TextoMonedaSecundaria{"Opciones", "TextoMonedaSecundaria"};
inline constexpr ClaveAjuste ImagenMonedaSecundaria{"Opciones", "ImagenMonedaSecundaria"};
inline constexpr ClaveAjuste RazonSocialCabeceraEmpresa{"Opciones", "RazonSocialCabeceraEmpresa"};
inline constexpr ClaveAjuste DomicilioCabeceraEmpresa{"Opciones", "DomicilioCabeceraEmpresa"};
inline constexpr ClaveAjuste PoblacionCabeceraEmpresa{"Opciones", "PoblacionCabeceraEmpresa"};
inline constexpr ClaveAjuste TelefonoCabeceraEmpresa{"Opciones", "TelefonoCabeceraEmpresa"};
inline constexpr ClaveAjuste NIFCabeceraEmpresa{"Opciones", "NIFCabeceraEmpresa"};
inline constexpr ClaveAjuste ImprimirCaracteresLinea{"Opciones", "ImprimirCaracteresLinea"};
// OpcionesTPV
inline constexpr ClaveAjuste NoConfiguracionRegional{"OpcionesTPV", "NoConfiguracionRegional"};
inline constexpr ClaveAjuste AbrirTicketsInicio{"OpcionesTPV", "AbrirTicketsInicio"};
inline constexpr ClaveAjuste MostrarAgendaInicio{"OpcionesTPV", "MostrarAgendaInicio"};
inline constexpr ClaveAjuste MostrarRecibosPagosInicio{"OpcionesTPV", "MostrarRecibosPagosInicio"};
inline constexpr ClaveAjuste UsarRefProveedor{"OpcionesTPV", "UsarRefProveedor"};
inline constexpr ClaveAjuste MostrarIVA{"OpcionesTPV", "MostrarIVA"};
inline constexpr ClaveAjuste PedirEntregaTickets{"OpcionesTPV", "PedirEntregaTickets"};
inline constexpr ClaveAjuste NoAcumularCantidades{"OpcionesTPV", "NoAcumularCantidades"};
// Tickets
inline constexpr ClaveAjuste UltimaCaja{"Tickets", "UltimaCaja"};
inline constexpr ClaveAjuste UltimoCliente{"Tickets", "UltimoCliente"};
inline constexpr ClaveAjuste UltimoDependiente{"Tickets", "UltimoDependiente"};
// Gestion
inline constexpr ClaveAjuste CarpetaSeguridad{"Gestion", "CarpetaSeguridad"};
// Empresa
inline constexpr ClaveAjuste CarpetaBanco{"Empresa", "CarpetaBanco"};
// ContaPlus: the accounting link
inline constexpr ClaveAjuste ContaPlusDirectorio{"ContaPlus", "Directorio"};
inline constexpr ClaveAjuste ContaPlusClientes{"ContaPlus", "Clientes"};
inline constexpr ClaveAjuste ContaPlusProveedores{"ContaPlus", "Proveedores"};
inline constexpr ClaveAjuste ContaPlusIVARepercutido{"ContaPlus", "IVA Repercutido"};
inline constexpr ClaveAjuste ContaPlusIVASoportado{"ContaPlus", "IVA Soportado"};
inline constexpr ClaveAjuste ContaPlusRecargo{"ContaPlus", "Recargo"};
inline constexpr ClaveAjuste ContaPlusNivel{"ContaPlus", "Nivel"};
inline constexpr ClaveAjuste ContaPlusVentas{"ContaPlus", "Ventas"};
inline constexpr ClaveAjuste ContaPlusCompras{"ContaPlus", "Compras"};
inline constexpr ClaveAjuste ContaPlusTesoreria{"ContaPlus", "Tesoreria"};
inline constexpr ClaveAjuste ContaPlusCaja{"ContaPlus", "Caja"};
// Actualizaciones
inline constexpr ClaveAjuste Actualizacion324{"Actualizaciones", "Actualizacion324"};
}  // namespace ajuste

// Section names for keys built at run time ("Contraseña" + n, "UltimaPwd" + n, ...), or kept
// as a table of their own beside their defaults (the label sheet's nineteen keys).
inline const QString SeccionOpciones = QStringLiteral("Opciones");
inline const QString SeccionEtiquetas = QStringLiteral("Etiquetas");

QString lee_ajuste(const QString& seccion, const QString& clave);
void escribe_ajuste(const QString& seccion, const QString& clave, const QString& valor);
void borra_ajuste(const QString& seccion, const QString& clave);

QString lee_ajuste(ClaveAjuste c);
void escribe_ajuste(ClaveAjuste c, const QString& valor);
void borra_ajuste(ClaveAjuste c);
// "Si" exactly, case-sensitive.
bool ajuste_si(ClaveAjuste c);
// True when the key is stored, even as an empty text.
bool hay_ajuste(ClaveAjuste c);

// The file behind the store. By default the user's INI file under the application title;
// tests point it at a temporary file.
void usa_fichero_ajustes(const QString& ruta);
QString fichero_ajustes();

}  // namespace tpv

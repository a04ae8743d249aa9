#pragma once
// The analysis tabs put into the record windows, without the record windows knowing them: each
// tab kind registers which windows take it and on which of their pages ("&Estadísticas",
// "&Acumulados", "&Documentos": the pages their descriptions already have); at start-up, after
// the record windows are registered, their factories are wrapped so that every new window gets
// its tabs on those pages.

#include <QString>
#include <QStringList>

#include <functional>

namespace tpv {

class FicheroMaestro;
class MarcoEstadisticas;

// Puts a tab of one kind on page `pagina` of a window just made (`nombre` its registered name).
using AnadePestana = std::function<void(FicheroMaestro& ventana, const QString& nombre, int pagina)>;

// Registers a tab kind for the windows `ventanas`, on the page captioned `pagina` (compared
// without "&" and accents, so "&Estadisticas" of the zones is "&Estadísticas").
void registra_pestana(const QString& pagina, const QStringList& ventanas, AnadePestana anade);

// The tabs of every registered kind that window `nombre` takes, put on it now.
void anade_pestanas(FicheroMaestro& ventana, const QString& nombre);

// Puts the tab on page `pagina` of the window (`FicheroMaestro::anexa_pagina`), taking the
// page's whole height.
void pon_pestana(FicheroMaestro& ventana, int pagina, MarcoEstadisticas* pestana);

// The page of the window whose caption is `pagina` (as above); -1 when it has none.
int busca_pagina(const FicheroMaestro& ventana, const QString& pagina);

// Registers the statistics tab (and the other kinds, where marked in its body) and wraps the
// factories of the windows that take any. Call once, after the record windows are registered.
void registra_pestanas_estadisticas();

}  // namespace tpv

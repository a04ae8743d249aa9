/*
 * Keeps the settings as text in one QSettings object, which the functions here reach through
 * almacen(). Section and key are joined into one path, and the ClaveAjuste overloads convert to
 * QString and call the text versions. Writes and removals are synced at once.
 */
#include "base/ajustes.h"

#include "base/variables.h"

#include <QSettings>
#include <memory>

namespace tpv {

namespace {

std::unique_ptr<QSettings>& almacen()
{
    // Created on first use, unless usa_fichero_ajustes has put another store in place before.
    static std::unique_ptr<QSettings> s;
    if (!s)
        s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, TituloAplicacion,
                                        TituloAplicacion);
    return s;
}

QString ruta(const QString& seccion, const QString& clave)
{
    // "Tickets" and "UltimaCaja" give "Tickets/UltimaCaja"; QSettings takes the slash as the group
    // separator.
    return seccion + QLatin1Char('/') + clave;
}

}  // namespace

void usa_fichero_ajustes(const QString& r)
{
    almacen() = std::make_unique<QSettings>(r, QSettings::IniFormat);
}

QString fichero_ajustes()
{
    return almacen()->fileName();
}

QString lee_ajuste(const QString& seccion, const QString& clave)
{
    return almacen()->value(ruta(seccion, clave)).toString();
}

void escribe_ajuste(const QString& seccion, const QString& clave, const QString& valor)
{
    almacen()->setValue(ruta(seccion, clave), valor);
    almacen()->sync();
}

void borra_ajuste(const QString& seccion, const QString& clave)
{
    almacen()->remove(ruta(seccion, clave));
    almacen()->sync();
}

QString lee_ajuste(ClaveAjuste c) { return lee_ajuste(QString::fromUtf8(c.seccion), QString::fromUtf8(c.clave)); }
void escribe_ajuste(ClaveAjuste c, const QString& v) { escribe_ajuste(QString::fromUtf8(c.seccion), QString::fromUtf8(c.clave), v); }
void borra_ajuste(ClaveAjuste c) { borra_ajuste(QString::fromUtf8(c.seccion), QString::fromUtf8(c.clave)); }
bool ajuste_si(ClaveAjuste c) { return lee_ajuste(c) == QLatin1String("Si"); }
bool hay_ajuste(ClaveAjuste c)
{
    return almacen()->contains(ruta(QString::fromUtf8(c.seccion), QString::fromUtf8(c.clave)));
}

}  // namespace tpv

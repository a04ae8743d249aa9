/*
 * Keeps agenda days and telephone tabs as rows found by date or by tab number, over the connection
 * each object holds. A save filters and sorts the new lines, opens a transaction, reads the stored
 * rows again with the same reader a window uses, and compares before it replaces anything. Lists
 * are compared element by element, so both sides must be in line order: the readers get it from
 * the query, the filters by sorting.
 */
#include "companyfile/agenda.h"

#include "companyfile/empresas.h"
#include "companyfile/plantilla.h"
#include "data/consulta.h"
#include "data/valores.h"

#include <QFileInfo>
#include <algorithm>

namespace tpv {

namespace {

bool vacio(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

// Runs while con_ is being initialised, so the file is in place before the connection opens it.
QString ruta_agenda()
{
    const QString ruta = ruta_datos(FicheroAgenda);
    try {
        escribe_agenda(carpeta_datos(), false);
    } catch (const ErrorTPV&) {
        // Another window or program made it at the same moment: it is there all the same. A file
        // that is there but cannot be opened fails on the opening itself.
        if (!QFileInfo::exists(ruta))
            throw;
    }
    return ruta;
}

// The key is the tab number in decimal, "0" for the first tab and "11" for the last; another
// format would no longer match rows already stored.
QString letra(int pestana)
{
    return QString::number(pestana);
}

}  // namespace

QString hora_agenda(int linea)
{
    // Slot 4 gives 420 + 90 = 510 minutes, "8:30"; slot 35 gives 1440, "24:00". Only the minutes
    // are padded to two digits.
    const int minutos = 7 * 60 + (linea - 1) * 30;
    return QStringLiteral("%1:%2").arg(minutos / 60).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// Trimming serves only the test: a kept note retains its surrounding blanks.
DiaAgenda notas_a_guardar(const DiaAgenda& notas)
{
    DiaAgenda r;
    for (const NotaAgenda& n : notas)
        if (!vacio(n.texto))
            r.push_back(n);
    std::sort(r.begin(), r.end(), [](const NotaAgenda& a, const NotaAgenda& b) { return a.linea < b.linea; });
    return r;
}

PaginaTelefonos entradas_a_guardar(const PaginaTelefonos& entradas)
{
    PaginaTelefonos r;
    // One filled field is enough, so an entry with just an e-mail address stays.
    for (const EntradaTelefono& e : entradas)
        if (!vacio(e.nombre) || !vacio(e.telefono) || !vacio(e.correo))
            r.push_back(e);
    std::sort(r.begin(), r.end(), [](const EntradaTelefono& a, const EntradaTelefono& b) { return a.linea < b.linea; });
    return r;
}

FicheroMesa::FicheroMesa() : con_(ruta_agenda())
{
}

FicheroMesa::FicheroMesa(const QString& ruta) : con_(ruta)
{
}

DiaAgenda FicheroMesa::lee_dia(const QDate& dia)
{
    DiaAgenda r;
    QSqlQuery q = ejecuta(con_.db(),
                          QStringLiteral("SELECT \"Linea\", \"Hora\", \"Texto\" FROM \"Agenda\" WHERE \"Fecha\" = ? "
                                         "ORDER BY \"Linea\""),
                          {texto_fecha_sql(dia)});
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return r;
}

GuardadoMesa FicheroMesa::guarda_dia(const QDate& dia, const DiaAgenda& mostrado, const DiaAgenda& nuevo)
{
    const DiaAgenda filas = notas_a_guardar(nuevo);
    // Opened before the second read, so that the comparison and the write belong to one
    // transaction.
    Transaccion t(con_.db());
    const DiaAgenda guardado = lee_dia(dia);
    // Expects the list as lee_dia returned it; an added blank slot would count as a change.
    if (guardado != mostrado)
        return GuardadoMesa::Modificado;
    if (guardado == filas)
        return GuardadoMesa::Guardado;
    const QString fecha = texto_fecha_sql(dia);
    // When every note was blanked, filas is empty and the day simply ends up without rows.
    ejecuta(con_.db(), QStringLiteral("DELETE FROM \"Agenda\" WHERE \"Fecha\" = ?"), {fecha});
    for (const NotaAgenda& n : filas)
        ejecuta(con_.db(),
                QStringLiteral("INSERT INTO \"Agenda\" (\"Fecha\", \"Linea\", \"Hora\", \"Texto\") VALUES (?, ?, ?, ?)"),
                {fecha, n.linea, n.hora, n.texto});
    t.confirma();
    return GuardadoMesa::Guardado;
}

PaginaTelefonos FicheroMesa::lee_pagina(int pestana)
{
    PaginaTelefonos r;
    QSqlQuery q = ejecuta(con_.db(),
                          QStringLiteral("SELECT \"Linea\", \"Nombre\", \"Telefono\", \"Correo\" FROM \"Telefonos\" "
                                         "WHERE \"Letra\" = ? ORDER BY \"Linea\""),
                          {letra(pestana)});
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return r;
}

GuardadoMesa FicheroMesa::guarda_pagina(int pestana, const PaginaTelefonos& mostrada, const PaginaTelefonos& nueva)
{
    const PaginaTelefonos filas = entradas_a_guardar(nueva);
    Transaccion t(con_.db());
    const PaginaTelefonos guardada = lee_pagina(pestana);
    if (guardada != mostrada)
        return GuardadoMesa::Modificado;
    if (guardada == filas)
        return GuardadoMesa::Guardado;
    // Removing the old rows first also drops lines the operator has cleared, which the inserts
    // alone would leave behind.
    ejecuta(con_.db(), QStringLiteral("DELETE FROM \"Telefonos\" WHERE \"Letra\" = ?"), {letra(pestana)});
    for (const EntradaTelefono& e : filas)
        ejecuta(con_.db(),
                QStringLiteral("INSERT INTO \"Telefonos\" (\"Letra\", \"Linea\", \"Nombre\", \"Telefono\", \"Correo\") "
                               "VALUES (?, ?, ?, ?, ?)"),
                {letra(pestana), e.linea, e.nombre, e.telefono, e.correo});
    t.confirma();
    return GuardadoMesa::Guardado;
}

}  // namespace tpv

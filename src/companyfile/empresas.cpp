/*
 * Finds company files by number or by name in the data folder, lists them, and turns the first
 * "Datos Empresa" row of one into a label. A number becomes a file name, which is then matched
 * against what the folder really holds. The listing and its cursor live in the shared public
 * variables, so there is one pass at a time for the whole program. Both ways of reading an
 * identification end in the same row reader and turn a failure into an unread identification,
 * which the text functions show as the bare file name in brackets.
 */
#include "companyfile/empresas.h"

#include "data/conexion.h"
#include "data/cursor.h"
#include "base/variables.h"
#include "rules/numeros/conversiones.h"

#include <QDir>
#include <QFileInfo>

namespace tpv {

namespace {

const QString TablaEmpresa = QStringLiteral("Datos Empresa");

QString sin_blancos_finales(QString texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1).isSpace())
        --n;
    texto.truncate(n);
    return texto;
}

// Without a row the default comes back with `leida` false, which is how an empty table is told
// from a row whose fields are blank.
IdentificacionEmpresa lee(const Cursor& c)
{
    IdentificacionEmpresa id;
    if (!c.hay_registro())
        return id;
    id.codigo = c.valor(QStringLiteral("Codigo"));
    id.nombre = c.valor(QStringLiteral("Nombre"));
    id.anyo = c.valor(QStringLiteral("Año"));
    id.leida = true;
    return id;
}

}  // namespace

QString carpeta_datos()
{
    return vp().CarpetaDatos.isEmpty() ? QDir::currentPath() : vp().CarpetaDatos;
}

QString ruta_datos(const QString& fichero)
{
    return QDir(carpeta_datos()).filePath(fichero);
}

bool es_fichero_empresa(const QString& nombre)
{
    const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
    // Positions count from 0, so 2 means two characters before the first dot: "1.MDB" gives 1 and
    // a name without a dot gives -1.
    if (punto != 2)
        return false;
    const QString antes = nombre.left(2);
    if (antes.contains(QLatin1Char('/')) || antes.contains(QLatin1Char('\\')))
        return false;
    return nombre.mid(punto + 1).toUpper() == QLatin1String("MDB");
}

QString nombre_fichero_empresa(int numero)
{
    // The width is a minimum: 100 would give "100.MDB", which `es_fichero_empresa` rejects.
    return QStringLiteral("%1.MDB").arg(numero, 2, 10, QLatin1Char('0'));
}

QString fichero_real(const QString& nombre)
{
    // The name is used below as a name filter, where these characters would act as wildcards and
    // match some other file.
    if (nombre.isEmpty() || nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('*')) ||
        nombre.contains(QLatin1Char('?')) || nombre.contains(QLatin1Char('[')))
        return {};
    const QDir carpeta(carpeta_datos());
    if (QFileInfo::exists(carpeta.filePath(nombre)))
        return nombre;
    // Name filters compare without letter case.
    const QStringList hallados = carpeta.entryList({nombre}, QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                 QDir::NoDotAndDotDot);
    return hallados.isEmpty() ? QString() : hallados.first();
}

bool existe_empresa(int numero)
{
    return !fichero_real(nombre_fichero_empresa(numero)).isEmpty();
}

bool existe_empresa(const QString& numero)
{
    // " 5 " and "05" both look for "05.MDB"; an empty text or "abc" leaves `ok` false.
    bool ok = false;
    const int n = numero.trimmed().toInt(&ok);
    return ok && existe_empresa(n);
}

QString primera_empresa_libre()
{
    for (int n = 1; n <= UltimaEmpresa; ++n)
        if (!existe_empresa(n))
            return QString::number(n);
    // This "1" belongs to a company that exists, so a caller about to create a file cannot take
    // the result as proof that the number is free.
    return QStringLiteral("1");
}

void lista_empresas()
{
    QStringList& lista = vp().FicherosEmpresas;
    lista.clear();
    const QDir carpeta(carpeta_datos());
    const QStringList nombres =
        carpeta.entryList({QStringLiteral("*.MDB")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& n : nombres) {
        if (!es_fichero_empresa(n))
            continue;
        // The limit counts accepted names only; "MODELO.MDB" takes no place.
        if (lista.size() < MaximoEmpresas)
            lista << n;
    }
}

QString siguiente_empresa()
{
    VariablesPublicas& v = vp();
    if (v.IndiceEmpresas == 0)
        lista_empresas();
    // The cursor counts from 1. With two files the calls leave it at 1, 2 and 3, and the third
    // returns "". It then stays past the end until someone sets it to 0 again.
    ++v.IndiceEmpresas;
    if (v.IndiceEmpresas >= 1 && v.IndiceEmpresas <= v.FicherosEmpresas.size())
        return v.FicherosEmpresas.at(v.IndiceEmpresas - 1);
    return {};
}

IdentificacionEmpresa lee_identificacion(const QString& fichero)
{
    if (!es_fichero_empresa(fichero))
        return {};
    // Listing the companies writes nothing: not even an empty file is touched.
    IdentificacionEmpresa id;
    try {
        lee_fichero(ruta_datos(fichero), [&id](QSqlDatabase db) { id = lee(Cursor(db, TablaEmpresa)); });
    } catch (const std::exception&) {
        return {};
    }
    return id;
}

IdentificacionEmpresa lee_identificacion(QSqlDatabase db, const QString& esquema)
{
    try {
        Cursor c(db, TablaEmpresa, 0, esquema);
        return lee(c);
    } catch (const std::exception&) {
        return {};
    }
}

QString texto_identificacion(const IdentificacionEmpresa& id, const QString& fichero, int modo)
{
    const QString etiqueta = QLatin1Char('(') + fichero + QLatin1Char(')');
    if (!id.leida)
        return etiqueta;
    switch (modo) {
    case 1: return formatea(id.codigo);
    case 2: return formatea(id.nombre);
    case 3: return formatea(id.anyo);
    default: return formatea(id.codigo) + QStringLiteral(" - ") + formatea(id.nombre) + QLatin1Char(' ') + etiqueta;
    }
}

QString datos_empresa(const QString& fichero, int modo)
{
    // A trailing blank would make "01.MDB " fail the company-file check, since its ending would be
    // "MDB ".
    const QString nombre = sin_blancos_finales(fichero);
    if (nombre.isEmpty())
        return {};
    return texto_identificacion(lee_identificacion(nombre), nombre, modo);
}

QString datos_empresa(QSqlDatabase db, const QString& esquema, const QString& fichero, int modo)
{
    // Here the name only labels the result; the row comes from the file attached under `esquema`.
    const QString nombre = sin_blancos_finales(fichero);
    if (nombre.isEmpty())
        return {};
    return texto_identificacion(lee_identificacion(db, esquema), nombre, modo);
}

}  // namespace tpv

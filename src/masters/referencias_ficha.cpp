/*
 * Builds the question text shown before a record is deleted while rows of other tables still name
 * it. referencias_ficha returns a hook that takes the key field of the window's table, gathers the
 * places that can hold such a code, has them counted and passes the result to aviso_referencias.
 * That function splits the counted tables into masters, told by their noun, and documents, added
 * up into one part. An empty string means there is nothing to warn about.
 */
#include "masters/referencias_ficha.h"

#include "masters/ficha_maestra.h"

#include "data/conexion.h"
#include "rules/numeros/conversiones.h"

#include <QStringList>

namespace tpv {

namespace {

// The masters whose rows are told by their noun; every other table holds documents.
struct Maestro {
    const char* tabla;
    const char* uno;
    const char* varios;
    bool codigos = false;  // the rows are named by their codes (the composites of a component)
};

// A table missing here is treated as a document table by aviso_referencias, so a new master needs
// its entry with both noun forms.
const Maestro maestros[] = {
    {"Clientes", "cliente", "clientes"},
    {"Proveedores", "proveedor", "proveedores"},
    {"Articulos", "artículo", "artículos"},
    {"Articulos Compuestos", "artículo compuesto", "artículos compuestos", true},
};

const Maestro* maestro(const QString& tabla)
{
    // The comparison ignores case, so "clientes" also finds the entry "Clientes".
    for (const Maestro& m : maestros)
        if (tabla.compare(QLatin1String(m.tabla), Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

// At most this many codes are written out; the rest are counted.
constexpr int CodigosMostrados = 10;

QString lista_codigos(const QStringList& codigos)
{
    if (codigos.size() <= CodigosMostrados)
        return codigos.join(QStringLiteral(", "));
    // With 12 codes the first ten are written, followed by " y 2 más".
    return codigos.mid(0, CodigosMostrados).join(QStringLiteral(", ")) + QStringLiteral(" y ") +
           formatea(QVariant(codigos.size() - CodigosMostrados)) + QStringLiteral(" más");
}

// "a", "a y b", "a, b y c".
QString enumera(const QStringList& partes)
{
    if (partes.size() <= 1)
        return partes.join(QString());
    return partes.mid(0, partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + partes.last();
}

QString tipo_documento(QString tabla)
{
    // At most one prefix is cut, and the match is case-sensitive; any other table name comes back
    // whole.
    for (const char* prefijo : {"Cabecera ", "Lineas "})
        if (tabla.startsWith(QLatin1String(prefijo)))
            return tabla.mid(int(qstrlen(prefijo)));
    return tabla;
}

}  // namespace

TextoReferencias texto_referencias(const QString& sustantivo, bool femenino)
{
    const QString s = sustantivo.trimmed();
    return {(femenino ? QStringLiteral("Esta ") : QStringLiteral("Este ")) + s,
            femenino ? QStringLiteral("la") : QStringLiteral("lo"), s};
}

QString aviso_referencias(const Referencias& r, const TextoReferencias& t)
{
    // donde collects what goes after "figura en" and quienes the subjects of the second sentence;
    // both grow together, so the two lists keep the same order.
    QStringList donde, quienes;
    qint64 ultimo = 0;
    QStringList documentos;
    qint64 enDocumentos = 0;
    for (const ReferenciasTabla& d : r.tablas) {
        if (const Maestro* m = maestro(d.tabla)) {
            const bool uno = d.filas == 1;
            const QString nombre = QString::fromUtf8(uno ? m->uno : m->varios);
            QString parte = formatea(QVariant(d.filas)) + QLatin1Char(' ') + nombre;
            if (m->codigos && !d.claves.isEmpty())
                parte += QStringLiteral(" (") + lista_codigos(d.claves) + QLatin1Char(')');
            donde << parte;
            quienes << (uno ? QStringLiteral("ese ") : QStringLiteral("esos ")) + nombre;
            // Holds the count of the latest part; it matters for the verb below when that part is
            // the sole one.
            ultimo = d.filas;
        } else {
            documentos << tipo_documento(d.tabla) + QStringLiteral(": ") + formatea(QVariant(d.filas));
            enDocumentos += d.filas;
        }
    }
    // Documents form a single part after the masters: tables with 9 and 3 rows give "12 documentos
    // (...)" with both counts inside the brackets.
    if (enDocumentos > 0) {
        const bool uno = enDocumentos == 1;
        donde << formatea(QVariant(enDocumentos)) +
                     (uno ? QStringLiteral(" documento (") : QStringLiteral(" documentos (")) +
                     documentos.join(QStringLiteral(", ")) + QLatin1Char(')');
        quienes << (uno ? QStringLiteral("ese documento") : QStringLiteral("esos documentos"));
        ultimo = enDocumentos;
    }
    if (donde.isEmpty())
        return {};
    // The verb is singular just for one part with one row. One customer plus one supplier are two
    // parts, so they take "quedarán".
    const bool singular = donde.size() == 1 && ultimo == 1;
    return t.sujeto + QStringLiteral(" figura en ") + enumera(donde) + QStringLiteral(".\nSi ") + t.pronombre +
           QStringLiteral(" elimina, ") + enumera(quienes) +
           (singular ? QStringLiteral(" quedará sin ") : QStringLiteral(" quedarán sin ")) + t.falta +
           QLatin1Char('.');
}

std::function<QString(const FicheroMaestro&, const QVariant&)> referencias_ficha(QStringList campos,
                                                                                 TextoReferencias texto)
{
    // The lambda owns its field names and texts, because the hook outlives this call.
    return [campos = std::move(campos), texto = std::move(texto)](const FicheroMaestro& v, const QVariant& codigo) {
        // A record without a code yet, or no open database, gives no warning.
        if (codigo.isNull() || !hay_base_datos())
            return QString();
        // The places that name a code of the kind of the window's own key.
        const Tabla* propia = catalogo().tabla(v.descripcion().tabla());
        const Indice* clave = propia ? propia->clave() : nullptr;
        // The first field of the key stands for the record's code; its type narrows the places
        // that citas returns. A table without a key yields no warning.
        const Campo* campoClave = clave && !clave->campos.isEmpty() ? propia->campo(clave->campos.first()) : nullptr;
        if (!campoClave)
            return QString();
        QList<Cita> lugares;
        for (const QString& campo : campos)
            for (Cita c : citas(catalogo(), campo, campoClave->tipo)) {
                const Maestro* m = maestro(c.tabla->nombre);
                // Each Cita is a copy, so the flag can be set here: codes are requested just for
                // masters that are told by them, the rest need a count.
                c.lista = m && m->codigos;
                lugares << c;
            }
        return aviso_referencias(cuenta_referencias(base_datos(), lugares, codigo), texto);
    };
}

}  // namespace tpv

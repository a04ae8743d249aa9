#include "masters/referencias_ficha.h"

#include "data/conexion.h"
#include "rules/conversiones.h"

#include <QStringList>

namespace tpv {

QString aviso_referencias(const Referencias& r, const TextoReferencias& t)
{
    const qint64 total = r.total();
    if (total <= 0)
        return {};
    QStringList partes;
    for (const ReferenciasTabla& d : r.tablas) {
        QString tipo = d.tabla;
        if (tipo.startsWith(QLatin1String("Cabecera ")))
            tipo = tipo.mid(9);
        partes << tipo + QStringLiteral(": ") + formatea(QVariant(d.filas));
    }
    const bool uno = total == 1;
    return t.sujeto + QStringLiteral(" figura en ") + formatea(QVariant(total)) +
           (uno ? QStringLiteral(" documento (") : QStringLiteral(" documentos (")) + partes.join(QStringLiteral(", ")) +
           QStringLiteral(").\nSi ") + t.pronombre + QStringLiteral(" elimina, ") +
           (uno ? QStringLiteral("ese documento quedará sin ") : QStringLiteral("esos documentos quedarán sin ")) +
           t.falta + QLatin1Char('.');
}

std::function<QString(const FicheroMaestro&, const QVariant&)> referencias_documentos(const QString& campo,
                                                                                       TextoReferencias texto)
{
    return [campo, texto = std::move(texto)](const FicheroMaestro&, const QVariant& codigo) {
        if (codigo.isNull() || !hay_base_datos())
            return QString();
        return aviso_referencias(cuenta_referencias(base_datos(), campo, codigo), texto);
    };
}

}  // namespace tpv

#include "rules/tesoreria/saldo_tercero.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"
#include "rules/tesoreria/tesoreria.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"

#include <QStringList>
#include <QVariantList>

#include <vector>

namespace tpv {

namespace {

// What a party's balance is made of: its document types and, for each, the treasury table whose
// paid rows it takes off.
struct Grupo {
    QString tipo;
    QString tesoreria;  // empty: the documents collect on their own (tickets)
};

std::vector<Grupo> grupos_de(const QString& tabla)
{
    if (tabla.compare(QStringLiteral("Clientes"), Qt::CaseInsensitive) == 0)
        return {{QString::fromLatin1(TipoTickets), {}},
                {TipoFacturasVenta, tipo_documento(TipoFacturasVenta).tabla_tesoreria},
                {TipoNotasVenta, tipo_documento(TipoNotasVenta).tabla_tesoreria}};
    if (tabla.compare(QStringLiteral("Proveedores"), Qt::CaseInsensitive) == 0)
        return {{TipoFacturasCompra, tipo_documento(TipoFacturasCompra).tabla_tesoreria},
                {TipoNotasCompra, tipo_documento(TipoNotasCompra).tabla_tesoreria}};
    throw ErrorTPV(nerror::ArgumentoNoValido,
                   QStringLiteral("\"%1\" no es una tabla de clientes ni de proveedores").arg(tabla));
}

QString q(const QString& nombre)
{
    return nombre_sql(nombre);
}

// Builds the one query: a row per part (key, amount, collected, headers without a kept total),
// each part a sum over the party's rows of one table.
class Consulta {
public:
    Consulta(QSqlDatabase db, std::int32_t codigo) : db_(std::move(db)), codigo_(codigo) {}

    // The documents of `tipo` of the party; with `entrega`, what each ticket collected beside:
    // what was handed over, never more than its total. As rounding keeps the order of amounts,
    // the smaller of the two is taken before it is converted and rounded. Each expression is
    // written where it is used, its values bound in the order of the text.
    void documentos(int clave, const TipoDocumento& t, bool entrega)
    {
        const QString total = campo(t, QLatin1String(CampoTotalDocumento));
        QString sql = QStringLiteral("SELECT %1, TOTAL(%2), ").arg(clave).arg(en_principal(t, total));
        if (entrega) {
            const QString e = campo(t, QStringLiteral("Entrega"));
            sql += QStringLiteral("TOTAL(%1)").arg(en_principal(t, QStringLiteral("MIN(IFNULL(%1, 0), %2)").arg(e, total)));
        } else {
            sql += QStringLiteral("0");
        }
        sql += QStringLiteral(", COUNT(*) - COUNT(%1) FROM %2 AS d WHERE d.%3 = ?").arg(total, q(t.cabecera), q(t.campo_tercero));
        valores_ << codigo_;
        partes_ << sql;
    }

    // The paid rows of a receipt or payment table of the party, each rounded to its own currency
    // and then brought into the principal one.
    void pagados(int clave, const QString& tabla)
    {
        const TablaTesoreria& t = tabla_tesoreria_de(tabla);
        const VariablesPublicas& v = vp();
        const QVariant pesetas = v.DecimalesPesetas, euros = v.DecimalesEuros;
        // Between the currencies the amount is divided or multiplied by the rate, as the one
        // conversion does; without a rate the quotient is NULL and the row adds nothing.
        QString fila;
        if (v.MonedaPrincipal == Pesetas) {
            fila = QStringLiteral("CASE WHEN d.\"Moneda\" = 1 THEN redondea(redondea(d.\"Importe\", ?), ?) "
                                  "ELSE redondea(redondea(d.\"Importe\", ?) * ?, ?) END");
            valores_ << pesetas << pesetas << euros << relacion_monedas() << pesetas;
        } else {
            fila = QStringLiteral("CASE WHEN d.\"Moneda\" = 1 THEN redondea(redondea(d.\"Importe\", ?) / ?, ?) "
                                  "ELSE redondea(redondea(d.\"Importe\", ?), ?) END");
            valores_ << pesetas << relacion_monedas() << euros << euros << euros;
        }
        partes_ << QStringLiteral("SELECT %1, TOTAL(%2), 0, 0 FROM %3 AS d WHERE d.%4 = ? AND d.\"Estado\" = '%5'")
                       .arg(clave)
                       .arg(fila, q(t.tabla), q(t.tercero), QLatin1String(EstadoPagado));
        valores_ << codigo_;
    }

    QString sql() const { return partes_.join(QStringLiteral(" UNION ALL ")); }
    const QVariantList& valores() const { return valores_; }

private:
    // The header's field, NULL when the file's header lacks it.
    QString campo(const TipoDocumento& t, const QString& nombre) const
    {
        const QString real = columna_real(db_, t.cabecera, nombre);
        return real.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("d.") + q(real);
    }

    // An amount of the header row in the principal currency at the decimals of document totals,
    // as the one conversion of the totals engine gives it (`a_moneda_principal`); NULL stays NULL.
    QString en_principal(const TipoDocumento& t, const QString& importe)
    {
        const QString moneda = columna_real(db_, t.cabecera, QStringLiteral("Moneda"));
        const QString pesetas = moneda.isEmpty() ? QStringLiteral("0") : QStringLiteral("d.%1 = 1").arg(q(moneda));
        const int principal = vp().MonedaPrincipal;
        valores_ << factor_moneda(Pesetas, principal) << factor_moneda(Euros, principal) << vp().DecimalesTotal;
        return QStringLiteral("redondea(%1 * CASE WHEN %2 THEN ? ELSE ? END, ?)").arg(importe, pesetas);
    }

    QSqlDatabase db_;
    std::int32_t codigo_;
    QStringList partes_;
    QVariantList valores_;
};

double principal_motor(QSqlDatabase db, const QString& tipo, std::int32_t numero)
{
    const TotalesDocumento t = calcula_totales_documento(std::move(db), tipo, numero);
    return cifra_principal(t.total, t.moneda, TotalDocumento);
}

struct Parte {
    double total = 0;
    double cobrado = 0;
};

// The documents of the party whose header keeps no total, totalled by the engine; a ticket
// collects what was handed over, never more than that total.
Parte sin_total(QSqlDatabase db, const TipoDocumento& t, std::int32_t codigo, bool entrega)
{
    const QString cobro = entrega && tiene_columna(db, t.cabecera, QStringLiteral("Entrega"))
                              ? QStringLiteral("d.\"Entrega\"")
                              : QStringLiteral("0");
    const QString moneda = tiene_columna(db, t.cabecera, QStringLiteral("Moneda")) ? QStringLiteral("d.\"Moneda\"")
                                                                                   : QStringLiteral("2");
    QString sql = QStringLiteral("SELECT d.%1, %2, %3 FROM %4 AS d WHERE d.%5 = ?")
                      .arg(q(t.campo_numero), cobro, moneda, q(t.cabecera), q(t.campo_tercero));
    if (tiene_columna(db, t.cabecera, QLatin1String(CampoTotalDocumento)))
        sql += QStringLiteral(" AND d.%1 IS NULL").arg(q(QLatin1String(CampoTotalDocumento)));
    struct Fila {
        std::int32_t numero;
        double entrega;
        int moneda;
    };
    std::vector<Fila> filas;
    {
        Sentencia s(db, sql);
        s.enlaza({codigo});
        while (s.siguiente())
            filas.push_back({static_cast<std::int32_t>(s.entero(0)), s.real(1), static_cast<int>(s.entero(2))});
    }
    Parte p;
    for (const Fila& f : filas) {
        const double total = principal_motor(db, t.nombre, f.numero);
        const double e = cifra_principal(f.entrega, f.moneda, TotalDocumento);
        p.total += total;
        p.cobrado += e > total ? total : e;
    }
    return p;
}

}  // namespace

double saldo_tercero(QSqlDatabase db, const QString& tabla, std::int32_t codigo)
{
    const std::vector<Grupo> grupos = grupos_de(tabla);
    const int principal = vp().MonedaPrincipal;
    if (principal != Pesetas && principal != Euros)
        return 0;
    Consulta c(db, codigo);
    for (int i = 0; i < static_cast<int>(grupos.size()); ++i) {
        const Grupo& g = grupos[i];
        const TipoDocumento& t = tipo_documento(g.tipo);
        c.documentos(2 * i, t, g.tesoreria.isEmpty());
        if (!g.tesoreria.isEmpty())
            c.pagados(2 * i + 1, g.tesoreria);
    }
    std::vector<Parte> partes(2 * grupos.size());
    std::vector<qint64> sin_guardar(grupos.size(), 0);
    {
        Sentencia s(db, c.sql());
        s.enlaza(c.valores());
        while (s.siguiente()) {
            const auto k = static_cast<std::size_t>(s.entero(0));
            partes[k].total += s.real(1);
            partes[k].cobrado += s.real(2);
            if (k % 2 == 0)
                sin_guardar[k / 2] += s.entero(3);
        }
    }
    double saldo = 0;
    for (std::size_t i = 0; i < grupos.size(); ++i) {
        const TipoDocumento& t = tipo_documento(grupos[i].tipo);
        const bool entrega = grupos[i].tesoreria.isEmpty();
        Parte& d = partes[2 * i];
        if (sin_guardar[i] > 0) {
            const Parte m = sin_total(db, t, codigo, entrega);
            d.total += m.total;
            d.cobrado += m.cobrado;
        }
        // Each sum as the party's figures show it, then added.
        saldo += redondea_como(d.total, principal) - redondea_como(d.cobrado, principal) -
                 redondea_como(partes[2 * i + 1].total, principal);
    }
    return redondea_como(saldo, principal);
}

}  // namespace tpv

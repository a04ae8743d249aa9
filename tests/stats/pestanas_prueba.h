#pragma once
// What the tests of the analysis tabs of the record windows start from: the tabs put on the
// record windows, euros beside pesetas shown in one currency, serie B off, no access level or
// company password given in the run, customers 7 "Bar Central" and 8 "Zapatería Ana"; and the
// rows and companies they add.

#include "base/variables.h"
#include "companyfile/apertura.h"
#include "rules/tipos_documento.h"
#include "shell/contrasenas.h"
#include "stats/pestanas_estadisticas.h"
#include "support/ficha_prueba.h"

#include <QDate>

namespace tpv::prueba {

class PestanaPrueba : public FichaPrueba {
protected:
    // After the windows a test registers itself, which the tabs then go onto.
    void prepara_pestanas()
    {
        registra_pestanas_estadisticas();
        euros_y_pesetas();
        vp().MonedaDual = false;
        vp().ModoBActivo = false;
        olvida_accesos();
        olvida_contrasenas_empresas();
        inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Bar Central"));
        inserta_parte(QStringLiteral("Clientes"), 8, QStringLiteral("Zapatería Ana"));
    }

    // A ticket in euros of the open company, dated day `numero` of March 2025 unless `fecha`.
    static void ticket(int numero, int cliente, double total, double entrega, const QDate& fecha = {})
    {
        inserta(QStringLiteral("Cabecera ") + QString::fromLatin1(TipoTickets),
                {{QStringLiteral("Numero"), numero},
                 {QStringLiteral("Fecha"), fecha.isValid() ? fecha : QDate(2025, 3, numero)},
                 {QStringLiteral("Moneda"), 2},
                 {QStringLiteral("Cliente"), cliente},
                 {QStringLiteral("Total Documento"), total},
                 {QStringLiteral("Entrega"), entrega}});
    }

    // Company 2 "Otra" beside the open one; its path.
    static QString otra_empresa(const QString& contrasena = {})
    {
        EmpresaPrueba otra;
        otra.codigo = 2;
        otra.nombre = QStringLiteral("Otra");
        otra.contrasena = contrasena;
        return crea_empresa_prueba(QStringLiteral("02.MDB"), otra);
    }
};

}  // namespace tpv::prueba

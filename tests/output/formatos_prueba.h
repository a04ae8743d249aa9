#pragma once
// Print formats for the printing tests: a company open with a recording printer surface (and two
// installed printers, "Oficina" and "TICKETS-1"), the scripted dialog service, and a helper
// that stores a format with its elements band by band.

#include "output/impresion_documento.h"
#include "platform/impresoras.h"
#include "rules/impresos/formatos_impresion.h"
#include "support/dialogos_guion.h"
#include "support/empresa_prueba.h"
#include "support/globales.h"

#include <QByteArray>
#include <QVariantMap>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tpv::prueba {

// One element: band, field, column, row (or line), and what else it sets.
struct El {
    Banda banda;
    const char* campo;
    double h = 0;
    double v = 0;
    QVariantMap otros = {};
};

// Bytes from their codes.
inline QByteArray b(std::initializer_list<int> codigos)
{
    QByteArray r;
    for (int c : codigos)
        r.append(char(c));
    return r;
}

class ConFormatos : public EmpresaAbierta {
protected:
    // The current printer is the run's (a printout or a print dialog makes one current for the
    // rest of it): every test starts and leaves with the system's default one.
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        selecciona_impresora(QString());
    }
    void TearDown() override
    {
        espera_tickets_enviados();
        selecciona_impresora(QString());
        EmpresaAbierta::TearDown();
    }

    // A format with its elements, numbered in the order given within each band; elements get
    // size 10, "DejaVu Sans" and "Negro" unless they say otherwise.
    static void formato(int codigo, const QString& fichero, bool ticket, const std::vector<El>& elementos,
                        QVariantMap campos = {})
    {
        campos.insert(QStringLiteral("Codigo"), codigo);
        campos.insert(QStringLiteral("Descripcion"), QStringLiteral("Formato"));
        campos.insert(QStringLiteral("Fichero"), fichero);
        campos.insert(QStringLiteral("Ticket"), ticket);
        for (const char* c : {"Ancho", "Alto", "Alto Cabecera", "Alto Pie"})
            if (!campos.contains(QString::fromUtf8(c)))
                campos.insert(QString::fromUtf8(c), QVariantMap{{"Ancho", 21.0}, {"Alto", 29.7}, {"Alto Cabecera", 9.5},
                                                                {"Alto Pie", 5.0}}
                                                        .value(QString::fromUtf8(c)));
        inserta(TablaFormatos, campos);
        int linea[3] = {0, 0, 0};
        for (const El& e : elementos) {
            QVariantMap f = e.otros;
            f.insert(QStringLiteral("Codigo"), codigo);
            f.insert(QStringLiteral("Ubicacion"), nombre_banda(e.banda));
            f.insert(QStringLiteral("Linea"), ++linea[int(e.banda)]);
            f.insert(QStringLiteral("Campo"), QString::fromUtf8(e.campo));
            f.insert(QStringLiteral("Horizontal"), e.h);
            f.insert(QStringLiteral("Vertical"), e.v);
            if (!f.contains(QStringLiteral("Tamaño")))
                f.insert(QStringLiteral("Tamaño"), 10);
            if (!f.contains(QStringLiteral("Fuente")))
                f.insert(QStringLiteral("Fuente"), QStringLiteral("DejaVu Sans"));
            f.insert(QStringLiteral("Color"), f.value(QStringLiteral("Color"), QStringLiteral("Negro")));
            inserta(TablaElementos, f);
        }
    }

    GuionInstalado guion;
    std::shared_ptr<RegistroImpresion> registro = std::make_shared<RegistroImpresion>();
    Restaura impresoras_ = sustituye(
        instala_proveedor_impresoras,
        std::make_unique<ImpresorasFijas>(QStringList{QStringLiteral("Oficina"), QStringLiteral("TICKETS-1")}));
    Restaura superficie_ =
        sustituye(instala_fabrica_superficie, [r = registro] { return std::make_unique<ImpresionGrabada>(r); });
};

}  // namespace tpv::prueba

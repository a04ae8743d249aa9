// What the counter reads of its till and the ticket's customer, and the related rows of a master
// read a step at a time in either order.
#include "rules/maestros/filas_relacionadas.h"
#include "rules/maestros/mostrador.h"

#include "data/conexion.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

class Mostrador : public prueba::EmpresaAbierta {};

TEST_F(Mostrador, CopiesAndOpeningBalance)
{
    inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Bar Central"), {{"Copias", 3}});
    inserta_parte(QStringLiteral("Clientes"), 2, QStringLiteral("Sin copias"), {{"Copias", QVariant()}});
    inserta_parte(QStringLiteral("Cajas"), 1, QStringLiteral("Caja 1"), {{"Saldo Inicial", 150.25}});
    inserta_parte(QStringLiteral("Cajas"), 2, QStringLiteral("Caja 2"), {{"Saldo Inicial", QVariant()}});
    const struct {
        int codigo;
        int copias;
        double saldo;
    } casos[] = {{1, 3, 150.25}, {2, 0, 0}, {9, 0, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(copias_cliente(base_datos(), c.codigo), c.copias);
        EXPECT_NEAR(saldo_inicial_caja(base_datos(), c.codigo), c.saldo, 1e-4);
    }
}

// Steps of two rows go on after the last one read, in the key's order or by a column's text both
// ways, the key breaking ties; the customers of another zone never come.
TEST_F(Mostrador, RelatedRowsStepAfterTheLastRead)
{
    for (const auto& [codigo, nombre, zona] :
         {std::tuple{5, "beta", 1}, std::tuple{1, "Alfa", 1}, std::tuple{9, "Beta", 1}, std::tuple{3, "gamma", 2},
          std::tuple{10, "delta", 1}, std::tuple{2, "", 1}})
        inserta_parte(QStringLiteral("Clientes"), codigo, QString::fromUtf8(nombre), {{"Zona", zona}});
    PeticionRelacionadas p;
    p.tabla = QStringLiteral("Clientes");
    p.enlace = QStringLiteral("Zona");
    p.clave = QStringLiteral("Codigo");
    p.codigo = 1;
    p.campos = {QStringLiteral("Codigo"), QStringLiteral("Razon Social")};
    p.filas = 2;
    const struct {
        const char* caso;
        bool por_columna;
        ClaseColumna clase;
        bool ascendente;
        QStringList codigos;
    } casos[] = {
        {"por clave", false, ClaseColumna::Texto, true, {"1", "2", "5", "9", "10"}},
        {"por nombre", true, ClaseColumna::Texto, true, {"2", "1", "5", "9", "10"}},
        {"por nombre desde el último", true, ClaseColumna::Texto, false, {"10", "9", "5", "1", "2"}},
        {"por código como texto", true, ClaseColumna::Numero, true, {"1", "10", "2", "5", "9"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        p.por_columna = c.por_columna;
        p.columna = {c.por_columna && c.clase == ClaseColumna::Numero ? QStringLiteral("Codigo")
                                                                      : QStringLiteral("Razon Social"),
                     c.clase};
        p.ascendente = c.ascendente;
        QStringList leidos;
        std::optional<FilaRelacionada> ultima;
        for (int paso = 0; paso < 10; ++paso) {
            const std::vector<FilaRelacionada> filas = paso_relacionadas(base_datos(), p, ultima ? &*ultima : nullptr);
            for (const FilaRelacionada& f : filas)
                leidos << f.valores.at(0).toString();
            if (int(filas.size()) < p.filas)
                break;
            ultima = filas.back();
        }
        EXPECT_EQ(leidos, c.codigos);
    }
}

}  // namespace
}  // namespace tpv

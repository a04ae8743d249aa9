#pragma once
// A small catalogue of our own for the data layer's tests, and a fresh file made from it.

#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/ddl.h"
#include "base/error.h"
#include "support/entorno.h"

#include <memory>

namespace tpv::prueba {

inline Catalogo catalogo_prueba()
{
    Catalogo c;
    c.declara("Clientes")
        .largo("Codigo")
        .texto("Razon Social", 40)
        .texto("Poblacion", 30)
        .fecha("Fecha Alta")
        .booleano("Activo")
        .moneda("Saldo")
        .simple("Descuento")
        .texto("NIF", 15, QStringLiteral(""))
        .clave("CLI_COD", {"Codigo"})
        .indice("CLI_NOM", {"Razon Social"});
    c.declara("Lineas Facturas")
        .largo("Numero")
        .largo("Linea")
        .texto("Articulo", 13)
        .doble("Cantidad", 1)
        .fecha("Fecha")
        .clave("LFA_NUM", {"Numero", "Linea"})
        .indice("LFA_FEC", {"-Fecha", "Numero"})
        .indice("LFA_ART", {"Articulo"});
    c.declara("Telefonos")
        .fichero("AGENDA.MDB")
        .texto("Letra", 2)
        .entero("Linea")
        .texto("Nombre", 40)
        .clave("TEL_LET", {"Letra", "Linea"});
    return c;
}

// A data folder with a company file made from the test catalogue, open on a private connection.
struct FicheroPrueba {
    CarpetaTemporal carpeta;
    Catalogo cat = catalogo_prueba();
    QString ruta = carpeta.fichero(QStringLiteral("01.MDB"));
    std::unique_ptr<ConexionPrivada> con;

    FicheroPrueba()
    {
        crea_fichero(ruta, cat);
        con = std::make_unique<ConexionPrivada>(ruta);
    }
    QSqlDatabase db() const { return con->db(); }
    const Tabla& tabla(const QString& n) const { return *cat.tabla(n); }
};

}  // namespace tpv::prueba

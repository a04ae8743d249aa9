#include "companyfile/nueva_empresa.h"

#include "companyfile/bloqueo.h"
#include "companyfile/datos_iniciales.h"
#include "companyfile/espera.h"
#include "companyfile/segundo_plano.h"

#include "companyfile/empresas.h"
#include "companyfile/importacion.h"
#include "companyfile/plantilla.h"
#include "data/adjunto.h"
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "data/ddl.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "platform/errores.h"
#include "platform/reloj_arena.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <optional>

namespace tpv {

namespace {

const QString TablaDescuentos = QStringLiteral("Tabla Descuentos");

// The password the open company's record holds ("" when it has none or no such field).
QString contrasena_abierta(QSqlDatabase db, const FicheroAdjunto& abierta)
{
    if (!tiene_columna(db, TablaDatosEmpresa, CampoContrasenaEmpresa, abierta.alias()))
        return QString();
    Cursor c(db, TablaDatosEmpresa, 0, abierta.alias());
    return c.hay_registro() ? c.valor(CampoContrasenaEmpresa).toString() : QString();
}

// The template's one row of the discount table, every field 0, when the copy lacks it: the
// open company's row is written over it.
void asegura_fila_descuentos(QSqlDatabase db)
{
    if (valor_unico(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + nombre_sql(TablaDescuentos) +
                            QLatin1Char(')'))
            .toInt() != 0)
        return;
    const Tabla* t = catalogo().tabla(TablaDescuentos);
    if (!t)
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("El catálogo no declara \"Tabla Descuentos\""));
    QVariantMap fila;
    for (const Campo& c : t->campos)
        fila.insert(c.nombre, 0);
    Escritor(db, *t).inserta(fila);
}

// The template's rows of the tables a new company takes from the open company, and of the rows
// that follow them: the open company's master files replace them whole, so that the new
// company's record, which starts from the open company's, names the customers and tills it had.
// The one row of the discount table is written over instead.
void vacia_tablas_copiadas(QSqlDatabase db)
{
    QStringList tablas = tablas_nueva_empresa();
    tablas << QStringLiteral("Articulos Compuestos") << QStringLiteral("Articulos por Tallas")
           << QStringLiteral("Campos Impresion Documentos");
    for (const QString& t : std::as_const(tablas))
        if (t != TablaDescuentos)
            ejecuta(db, QStringLiteral("DELETE FROM ") + nombre_sql(t));
}

// Fills the copy of the template at `ruta`: brought to the catalogue, the company record, the
// master tables of the open company `abierta`. With no company open the template's day-one rows
// stay (those an older template lacks are written) and the record's customers and tills left at
// 0 name them. One transaction; the journal is written back into the file before it closes.
void rellena(const QString& ruta, int numero, const DatosEmpresa& datos, const QString& abierta)
{
    ConexionPrivada con(ruta);
    // Attached before the transaction and let go after it: the engine refuses to detach a file
    // that a transaction has read.
    std::optional<FicheroAdjunto> origen;
    if (!abierta.isEmpty()) {
        if (!es_fichero_empresa(abierta))
            throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es un fichero de empresa").arg(abierta));
        origen.emplace(con.db(), ruta_datos(abierta));
    }
    {
        Transaccion tr(con.db());
        // A template older than the program (without "Contraseña", say) gains what it lacks.
        completa_fichero(con.db(), catalogo(), QString(), true, true);
        // The template holds no company record; should it hold one, it is not the new company's.
        ejecuta(con.db(), QStringLiteral("DELETE FROM ") + nombre_sql(TablaDatosEmpresa));
        asegura_fila_descuentos(con.db());
        if (origen)
            vacia_tablas_copiadas(con.db());
        else
            escribe_datos_iniciales(con.db());

        QVariantMap fila = fila_datos_empresa(datos.campos);
        fila.insert(QStringLiteral("Codigo"), numero);
        if (!origen)
            for (auto it = empresa_inicial().cbegin(); it != empresa_inicial().cend(); ++it)
                if (fila.value(it.key()).toLongLong() == 0)
                    fila.insert(it.key(), it.value());
        const bool guardada = datos.clave.marcada && datos.clave.tecleada.isEmpty();
        fila.insert(CampoContrasenaEmpresa,
                    contrasena_a_guardar(datos.clave, guardada && origen ? contrasena_abierta(con.db(), *origen)
                                                                          : QString()));
        Escritor(con.db(), TablaDatosEmpresa).inserta(fila);

        if (origen)
            for (const QString& tabla : tablas_nueva_empresa())
                copia_tabla(con.db(), *origen, tabla);
        tr.confirma();
    }
    if (origen) {
        origen->separa();
        origen.reset();
    }
    vuelca_diario(con.db());
    con.cierra();
}

// The new file made under its temporary name and given its own, on the worker thread.
void crea_en_segundo_plano(const QString& carpeta, const QString& temporal, const QString& destino, int numero,
                           const DatosEmpresa& datos, const QString& abierta)
{
    escribe_modelo(carpeta, false);
    // Held by this run until it has its name; what killed runs left goes first.
    limpia_restos(carpeta);
    FicheroProvisional provisional(temporal);
    {
        ConexionPrivada modelo(QDir(carpeta).filePath(FicheroModelo));
        compacta_en(modelo.db(), temporal);
    }
    rellena(temporal, numero, datos, abierta);
    // The last connection has written the journal back; what is left of it is empty.
    QFile::remove(temporal + QStringLiteral("-wal"));
    QFile::remove(temporal + QStringLiteral("-shm"));
    // Refused, not replaced, when a file of that name has appeared meanwhile.
    if (!QFile::rename(temporal, destino))
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("No se pudo escribir el fichero ") +
                                              nombre_fichero_empresa(numero));
}

}  // namespace

const QStringList& tablas_nueva_empresa()
{
    static const QStringList tablas = {
        QStringLiteral("Articulos"),
        QStringLiteral("Clientes"),
        QStringLiteral("Proveedores"),
        QStringLiteral("Representantes"),
        QStringLiteral("Familias"),
        QStringLiteral("Ofertas"),
        QStringLiteral("Formas de Pago"),
        QStringLiteral("Tipos de Impuestos"),
        QStringLiteral("Zonas"),
        QStringLiteral("Tabla Descuentos"),
        QStringLiteral("Dependientes"),
        QStringLiteral("Cajas"),
        QStringLiteral("Formatos Impresion Documentos"),
    };
    return tablas;
}

ResultadoNuevaEmpresa crea_empresa(int numero, const DatosEmpresa& datos)
{
    if (numero < 1 || numero > UltimaEmpresa)
        throw ErrorTPV(nerror::ArgumentoNoValido,
                       QStringLiteral("El código de empresa debe estar entre 1 y %1").arg(UltimaEmpresa));
    if (existe_empresa(numero))
        return ResultadoNuevaEmpresa::CodigoExiste;

    const QString carpeta = carpeta_datos();
    const QString destino = QDir(carpeta).filePath(nombre_fichero_empresa(numero));
    const QString temporal = nombre_temporal(destino);
    const QString abierta = vp().FicheroEmpresa;
    {
        // Before any transaction of the import: the wait window is painted while it runs.
        Espera espera(MensajeCreandoEmpresa);
        RelojArena reloj;
        try {
            // The copy of the open company's masters is one transaction of many seconds.
            en_segundo_plano([&] { crea_en_segundo_plano(carpeta, temporal, destino, numero, datos, abierta); });
        } catch (...) {
            quita_fichero(temporal);
            escribe_panel(1, QString());
            throw;
        }
    }
    escribe_panel(1, QString());
    escribe_decimales_total(datos.totales);
    return ResultadoNuevaEmpresa::Creada;
}

QString mensaje_empresa_creada(const QString& codigo, const QString& nombre)
{
    return QStringLiteral("Nueva Empresa ") + codigo + QStringLiteral(" - ") + nombre +
           QStringLiteral(" creada correctamente.");
}

}  // namespace tpv

// tpv-datos: the data-folder tool.
//
//   tpv-datos plantilla <carpeta>   writes "MODELO.MDB" and "AGENDA.MDB" into the folder when
//                                   they are missing or out of date against the catalogue
//
// Each subcommand is one line of the table `ordenes` below: its name, its usage line and the
// function that runs it with the arguments that follow the name. The function writes its own
// report and answers the exit status (0 done, 1 failed, 2 wrong arguments).

#include "companyfile/plantilla.h"
#include "tools/generador.h"
#include "platform/errores.h"
#include "rules/numeros/funciones_sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

using tpv::EstadoPlantilla;

QTextStream& salida()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& errores()
{
    static QTextStream s(stderr);
    return s;
}

// "MODELO.MDB" is made again when out of date (it is only ever copied); "AGENDA.MDB" holds the
// users' agenda and telephone book, so when out of date it is completed in place, never made
// again.
int orden_plantilla(const QStringList& argumentos)
{
    if (argumentos.size() != 1) {
        errores() << "Uso: tpv-datos plantilla <carpeta>\n";
        return 2;
    }
    const QString carpeta = argumentos.first();
    if (!QFileInfo(carpeta).isDir()) {
        errores() << "No existe la carpeta " << carpeta << "\n";
        return 1;
    }
    int estado = 0;
    const struct {
        const QString& nombre;
        EstadoPlantilla (*escribe)(const QString&, bool);
    } ficheros[] = {
        {tpv::FicheroModelo, tpv::escribe_modelo},
        {tpv::FicheroAgenda, tpv::escribe_agenda},
    };
    for (const auto& f : ficheros) {
        try {
            salida() << f.nombre << ": " << tpv::texto_estado(f.escribe(carpeta, true)) << "\n";
        } catch (const tpv::ErrorTPV& e) {
            errores() << f.nombre << ": " << tpv::texto_error(e.numero(), e.descripcion()) << "\n";
            estado = 1;
        }
        salida().flush();
    }
    return estado;
}

struct Orden {
    const char* nombre;
    const char* uso;
    int (*ejecuta)(const QStringList& argumentos);
};

const Orden ordenes[] = {
    {"plantilla", "plantilla <carpeta>", orden_plantilla},
    {"genera", "genera <carpeta> [empresa] [--pequeno] [--sobrescribe] [--semilla=N]", tpv::orden_genera},
};

int uso()
{
    errores() << "Uso:\n";
    for (const Orden& o : ordenes)
        errores() << "  tpv-datos " << o.uso << "\n";
    errores().flush();
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tpv::instala_reglas_sql();
    QStringList argumentos = QCoreApplication::arguments().mid(1);
    if (argumentos.isEmpty())
        return uso();
    const QString nombre = argumentos.takeFirst();
    for (const Orden& o : ordenes) {
        if (nombre == QLatin1String(o.nombre)) {
            const int r = o.ejecuta(argumentos);
            salida().flush();
            errores().flush();
            return r;
        }
    }
    errores() << "Orden desconocida: " << nombre << "\n";
    return uso();
}

// Another instance of the program, as a process of its own: it opens a company file with the
// engine as the program does, runs each statement given after the file, prints the rows of each
// query (one a line, the values joined by "|"), and closes the file as an instance closes it when
// it ends. Exit status 0, or 1 with the failure on standard error.
//
//     tpv-otra-instancia <fichero> <sentencia>...

#include "data/conexion.h"
#include "data/consulta.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() < 2) {
        std::fputs("Uso: tpv-otra-instancia <fichero> <sentencia>...\n", stderr);
        return 2;
    }
    try {
        tpv::ConexionPrivada con(argumentos.at(1));
        for (const QString& sentencia : argumentos.mid(2)) {
            QSqlQuery q = tpv::ejecuta(con.db(), sentencia);
            while (q.isSelect() && q.next()) {
                QStringList valores;
                for (int i = 0; i < q.record().count(); ++i)
                    valores << q.value(i).toString();
                std::puts(valores.join(QLatin1Char('|')).toUtf8().constData());
            }
        }
    } catch (const tpv::ErrorTPV& e) {
        std::fputs((e.descripcion() + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 1;
    }
    return 0;
}

#pragma once
// Another instance of the program on a company file: a process of its own (tests/otra_instancia)
// that opens the file with the engine, runs the statements, prints what the queries give and
// closes the file as an instance does when it ends. For what two processes do to each other
// and a second connection of this process cannot show: the engine's locks are the process's.

#include <QString>
#include <QStringList>

namespace tpv::prueba {

struct SalidaInstancia {
    bool bien = false;   // exit status 0
    QStringList filas;   // the queries' rows, the values joined by "|"
    QString error;       // what it wrote on standard error
};

SalidaInstancia otra_instancia(const QString& ruta, const QStringList& sentencias);

}  // namespace tpv::prueba

#pragma once
// The walk of the statistics, accumulations and documents tabs over company files: once over the
// open company, or once over every company file of the data folder (`siguiente_empresa`, the
// open company's own among them, in the folder's order).
//
// The open company's file is read through the connection handed in (the shared one, or a
// read-only connection of a worker to the same file); every other file is attached to it read
// only, under an alias the program makes (data/adjunto.h), and let go before the next. A
// company with a password of its own is read only when that password was given in this run
// (`contrasena_empresa_dada`); the others are not read and are named in the result. The walk
// can be cancelled between files; a failure of a step ends it, thrown as it came.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace tpv {

// One file of the walk, as a step sees it.
struct EmpresaRecorrida {
    QString fichero;   // "01.MDB", as the data folder names it
    QString esquema;   // the alias it is attached under; "" for the connection's own file
    int indice = 0;    // 0 for the first file read
    int total = 1;     // how many files the walk may read
};

struct ResultadoRecorrido {
    QStringList leidas;    // the files read, in order
    QStringList omitidas;  // the companies left out for their password: "1 - Mi Empresa (01.MDB)"
    bool cancelado = false;
};

// Runs `paso` once over the open company (`otras` false) or once per company file. `cancelado`,
// when given, is asked before each file: true ends the walk there (`cancelado` in the result).
// A file that cannot be attached or read throws ErrorTPV, as does whatever `paso` throws.
ResultadoRecorrido recorre_empresas(QSqlDatabase db, bool otras,
                                    const std::function<void(const EmpresaRecorrida&)>& paso,
                                    const std::function<bool()>& cancelado = {});

// The text that names the companies left out, for the tabs to show under their figures:
// "No se han incluido las empresas con contraseña: " + the names joined by ", "; "" for none.
QString texto_empresas_omitidas(const QStringList& omitidas);

}  // namespace tpv

#pragma once
// Company files for tests, made in the current data folder from the program's catalogue: a
// company with its record (options and password as stored), rows of any table, the desk
// agenda, and older files that lack a field; and `EmpresaAbierta`, the fixture of a test that
// works on an open company.

#include "support/entorno.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace tpv::prueba {

// A test company's record. `campos` override the usual options of `opciones_habituales`.
struct EmpresaPrueba {
    int codigo = 1;
    QString nombre = QStringLiteral("Mi Empresa");
    int anyo = 2024;
    QString contrasena;       // as stored: "" none, a verifier (crea_verificador) or plain text
    QVariantMap campos;       // any other field of "Datos Empresa"
    bool con_registro = true; // false: the file has an empty "Datos Empresa"
};

// Options of a usual company: euros as principal currency with 2 decimals, pesetas with 0,
// 2 for quantities and discounts, dual currency, receipts "Pendiente", nothing else set.
QVariantMap opciones_habituales();

// Creates the company file `fichero` ("01.MDB") with every table and its record; returns its
// path. The file must not exist.
QString crea_empresa_prueba(const QString& fichero, const EmpresaPrueba& empresa = {});
// Adds rows to a table of a file (its catalogue types convert the values).
void inserta_filas(const QString& ruta, const QString& tabla, const QList<QVariantMap>& filas);
// Makes the file older: drops a field, or a whole table.
void quita_campo(const QString& ruta, const QString& tabla, const QString& campo);
void quita_tabla(const QString& ruta, const QString& tabla);
// Damages a company file that no connection of the process has open, as a failing disk or a copy
// cut short leaves it: its header (a page size no file has: the engine takes it for no database),
// its second half cut off, or the first page of a table and of each of its indexes overwritten
// (the rest of the file, its list of tables included, stays sound).
enum class Dano { Cabecera, Cortado, Tabla };
void dana_fichero(const QString& ruta, Dano dano, const QString& tabla = {});
// The columns of a table in the file, in order.
QStringList campos_tabla(const QString& ruta, const QString& tabla);
// The stored values of the first row of a table (empty when none).
QVariantMap primera_fila(const QString& ruta, const QString& tabla);
// "AGENDA.MDB" of the data folder with these rows of "Agenda"; returns its path.
QString crea_agenda_prueba(const QList<QVariantMap>& filas);
// The path of a file of the data folder.
QString ruta_prueba(const QString& fichero);

// Another program in the middle of a write to the file at `ruta`, on a plain connection of its
// own: BEGIN IMMEDIATE and a change, which in WAL mode lets readers go on; or, `exclusivo`, the
// file put in the rollback journal and held whole, which keeps every reader out. Rolled back
// and closed when the object goes.
class EscritorRetenido {
public:
    EscritorRetenido(const QString& ruta, bool exclusivo);
    ~EscritorRetenido();
    EscritorRetenido(const EscritorRetenido&) = delete;
    EscritorRetenido& operator=(const EscritorRetenido&) = delete;

private:
    QString nombre_;
};

// A short wait for a busy file while the object lives, so that a refusal comes at once.
class EsperaCorta {
public:
    EsperaCorta();
    ~EsperaCorta();

private:
    int anterior_;
};

// A company open for the test: a data folder of its own holding "01.MDB", made from the
// catalogue with every table empty, open on the shared connection as the program's company;
// closed again at the end. The helpers write and read rows through the shared connection.
class EmpresaAbierta : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void inserta(const QString& tabla, const QVariantMap& valores);
    // A row of a master table with its code and its name ("Razon Social" for customers and
    // suppliers, "Nombre" for the others), and any other fields.
    static void inserta_parte(const QString& tabla, int codigo, const QString& nombre, const QVariantMap& otros = {});
    // The stored row with that code ("Codigo"), empty when there is none.
    static QVariantMap fila(const QString& tabla, int codigo);
    static int filas(const QString& tabla);
    // The first row a query gives, by field name; empty when it gives none.
    static QVariantMap primera_fila(const QString& sql, const QVariantList& valores = {});

    CarpetaTemporal carpeta;
};

}  // namespace tpv::prueba

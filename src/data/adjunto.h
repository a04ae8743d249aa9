#pragma once
// Another company file reached from an open connection (a query over a table of another file):
// the file is attached under an alias the program makes, its path bound as a
// parameter, and detached when the object goes. Only company files are accepted: a name of two
// characters and ".MDB" ("01.MDB"), or "MODELO.MDB", "ACT324.MDB", "AGENDA.MDB", "REPARA.MDB";
// a name without a folder is taken from the data folder (the current folder). The file must
// exist (attaching never creates one).
//
// SQLite allows ten attached files at once per connection: passes over many companies attach
// one, use it and let it go before the next.

#include <QSqlDatabase>
#include <QString>

namespace tpv {

// True when the file name (the part after the last folder separator) has an accepted form.
bool acepta_fichero_adjunto(const QString& ruta);

class FicheroAdjunto {
public:
    // Throws ErrorTPV 5 for a name of another form, 53 when the file is missing, 3001 when the
    // engine refuses (a file it cannot open or finds damaged named as the file at fault, not as
    // the connection's own). `soloLectura`: the file is attached for reading only (a file from outside,
    // such as a backup's): the engine refuses every write to it.
    FicheroAdjunto(QSqlDatabase db, const QString& ruta, bool soloLectura = false);
    ~FicheroAdjunto();
    FicheroAdjunto(const FicheroAdjunto&) = delete;
    FicheroAdjunto& operator=(const FicheroAdjunto&) = delete;

    const QString& alias() const { return alias_; }
    const QString& ruta() const { return ruta_; }
    // A table of the attached file, quoted and qualified for SQL: "adj_3"."Clientes".
    QString tabla(const QString& nombre) const;
    // Detaches now (the destructor does it otherwise); throws when the engine refuses (a
    // statement still reading it, a transaction writing it).
    void separa();

private:
    QSqlDatabase db_;
    QString alias_;
    QString ruta_;
};

}  // namespace tpv

#pragma once
// dBASE tables for other programs (the accounting program's journal and sub-account files),
// through shapelib. A table is created with the fields given, or with the fields of a template
// table (its types and widths rule), in a folder of the caller's; rows are appended by field
// name. Texts are written in Windows-1252 and the file declares that code page in its header
// (language driver 0x03, Windows ANSI), so the reader shows accents as typed; no ".cpg" file is
// made. The files are dBASE III/IV tables without memo (version byte 0x03), with fields of types
// C, N, D and L and the end-of-file mark 0x1A. Numbers are written and read with "." before the
// decimals whatever locale the desktop gives the C library.
//
// Every failure throws ErrorTPV with the file named: a file that cannot be created or opened, a
// table to read whose header does not agree with the file (tabla_dbase_sana), a field the row
// names that the table lacks, a number too wide for its field. A text longer than its field is
// cut to the field, except in the fields the caller names as whole (an account code cut would
// book to another account): there it throws.

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace tpv {

// Error number of a failure of a dBASE file.
inline constexpr int ErrorFicheroDbase = 3401;

// One field: its name (at most 10 characters), its type ('C', 'N', 'D' or 'L'), its width and
// decimals (a date takes 8, a logical 1).
struct CampoDbase {
    QString nombre;
    char tipo = 'C';
    int ancho = 0;
    int decimales = 0;

    bool operator==(const CampoDbase&) const = default;
};

class TablaDbase {
public:
    // A new, empty table `ruta` with these fields, replacing any file of that name.
    static TablaDbase crea(const QString& ruta, const QList<CampoDbase>& campos);
    // A new, empty table `ruta` with the fields (and code page) of the table `plantilla`.
    static TablaDbase como_plantilla(const QString& ruta, const QString& plantilla);

    TablaDbase(TablaDbase&&) noexcept;
    TablaDbase& operator=(TablaDbase&&) noexcept;
    ~TablaDbase();

    const QList<CampoDbase>& campos() const { return campos_; }
    // The fields of this list are written whole or not at all (see above).
    void campos_enteros(const QSet<QString>& nombres) { enteros_ = nombres; }

    // Appends one row: each value by its field's name (a QString, a number, a QDate or a bool);
    // a field not named stays empty. A field the table lacks throws.
    void anade(const QVariantMap& fila);
    // Writes the header and closes the file; the destructor does it too, without throwing.
    void cierra();

private:
    TablaDbase(void* h, QString ruta);
    struct Manejador;
    std::unique_ptr<Manejador> h_;
    QString ruta_;
    QList<CampoDbase> campos_;
    QSet<QString> enteros_;
    int filas_ = 0;
};

// Whether the file `ruta` is a table that may be read: a dBASE III or IV header (version 0x03,
// 0x83 or 0x8B) whose field list ends inside the header, whose record length is the fields'
// widths and the deletion mark, and whose records all lie inside the file. Checked on the bytes
// before the dBASE library reads them, which it believes as they stand. False when it cannot
// be read.
bool tabla_dbase_sana(const QString& ruta);
// The fields of an existing table, in order. Throws when it cannot be opened or is not sound
// (tabla_dbase_sana).
QList<CampoDbase> campos_dbase(const QString& ruta);
// Every row of an existing table, by field name: texts (right blanks removed, decoded from
// Windows-1252), numbers as doubles, dates as QDate, logicals as bool; an empty field is null.
// Throws as campos_dbase.
QList<QVariantMap> filas_dbase(const QString& ruta);

}  // namespace tpv

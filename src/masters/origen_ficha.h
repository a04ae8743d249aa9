#pragma once
// Where a record window's record comes from and goes to. A master window shows one record at a
// time from its source: a cursor over a table, browsed in code or name order (customers,
// suppliers, and every master file to come), or a single row read and written whole (the
// company record). The window's form knows neither; the window's protocol (ficha_maestra.h)
// asks the source to move, seek, read and write, and the source throws ErrorTPV on failure.

#include "data/catalogo.h"
#include "data/cursor.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace tpv {

class OrigenFicha {
public:
    virtual ~OrigenFicha() = default;

    // Opens the source in order `orden` (0 code, 1 name) on the shared connection. `alta`: the
    // window was opened to add a record (quick creation).
    virtual void abre(int orden, bool alta) = 0;
    // Lets the connection go (the window closes).
    virtual void cierra() = 0;
    virtual bool abierto() const = 0;
    // No record at all.
    virtual bool vacio() const = 0;

    // Moves, as the record cursor moves: false when there is no such row.
    virtual bool primero() = 0;
    virtual bool ultimo() = 0;
    virtual bool siguiente() = 0;
    virtual bool anterior() = 0;
    // Seeks on the leading field of the current order.
    virtual bool busca(const QVariant& clave, Busqueda modo) = 0;
    virtual int indice() const = 0;
    // The current order (0 code, 1 name), and another one, moving to its first row.
    virtual void cambia_indice(int indice) = 0;

    virtual bool hay_registro() const = 0;
    virtual qint64 marcador() const = 0;
    virtual bool ve_a(qint64 marcador) = 0;
    // The current record's value of a field, as stored.
    virtual QVariant valor(const QString& campo) const = 0;
    // Every field of the current record, as read when it became current.
    virtual QVariantMap registro() const = 0;
    // The row of that bookmark as stored now (nullopt when it is gone), read again on the
    // connection of `conexion()`, so that inside a save's transaction it is what the save would
    // write over. A table's current record stays as it was; a single row takes what it read.
    virtual std::optional<QVariantMap> relee(qint64 marcador) = 0;

    // The bookmark of the record with that code (as the key stores it), when there is one.
    virtual std::optional<qint64> marca_de(const QVariant& codigo) const = 0;
    // True when a record with that code (as typed) exists.
    virtual bool existe(const QString& codigo) const = 0;
    // The code proposed for a new record; "" when no free code fits the code field.
    virtual QString propuesta() const = 0;
    // True when a taken code typed while adding is replaced by a new proposal.
    virtual bool repropone() const = 0;

    // Adds the record; its bookmark, or -1 when its code is taken (inside the save's transaction
    // the check and the insert are one step, also against another instance on the same file).
    virtual qint64 inserta(const QVariantMap& valores) = 0;
    // True when adding a record runs in the save's transaction on `conexion()`; false for a source
    // whose addition is a procedure of its own that must not run inside one.
    virtual bool alta_en_transaccion() const { return true; }
    // Stores the record of that bookmark; ErrorTPV 3021 when it is gone.
    virtual void actualiza(qint64 marcador, const QVariantMap& valores) = 0;
    virtual void borra(qint64 marcador) = 0;

    // The connection a save's transaction runs on; invalid when there is none open.
    virtual QSqlDatabase conexion() const = 0;
    // The stored type of a field, when the source knows it.
    virtual std::optional<TipoCampo> tipo(const QString& campo) const = 0;
};

// A keyset cursor over a table of the catalogue, in the order of its first (code) or second
// (name) index. Rows are written by field name through the writer, which skips fields the open
// file lacks.
class OrigenTabla final : public OrigenFicha {
public:
    // `cifras`: the digits the window's code field takes (0 no limit): a proposed code never has
    // more, nor is it a taken one.
    explicit OrigenTabla(const QString& tabla, int cifras = 0);

    void abre(int orden, bool alta) override;
    void cierra() override { cursor_.reset(); }
    bool abierto() const override { return bool(cursor_); }
    bool vacio() const override;
    bool primero() override;
    bool ultimo() override;
    bool siguiente() override;
    bool anterior() override;
    bool busca(const QVariant& clave, Busqueda modo) override;
    int indice() const override;
    void cambia_indice(int indice) override;
    bool hay_registro() const override;
    qint64 marcador() const override;
    bool ve_a(qint64 marcador) override;
    QVariant valor(const QString& campo) const override;
    QVariantMap registro() const override;
    std::optional<QVariantMap> relee(qint64 marcador) override;
    std::optional<qint64> marca_de(const QVariant& codigo) const override;
    bool existe(const QString& codigo) const override;
    QString propuesta() const override;
    bool repropone() const override { return true; }
    qint64 inserta(const QVariantMap& valores) override;
    void actualiza(qint64 marcador, const QVariantMap& valores) override;
    void borra(qint64 marcador) override;
    QSqlDatabase conexion() const override;
    std::optional<TipoCampo> tipo(const QString& campo) const override;

private:
    Cursor& cursor() const;

    Tabla tabla_;
    int cifras_ = 0;
    std::unique_ptr<Cursor> cursor_;
};

// A single row, read and written whole: no browsing (every move stays on the row, and a seek
// finds it when there is one). A subclass reads, writes and adds it.
class OrigenFila : public OrigenFicha {
public:
    void abre(int orden, bool alta) override;
    void cierra() override { abierto_ = false; }
    bool abierto() const override { return abierto_; }
    bool vacio() const override { return !fila_.has_value(); }
    bool primero() override { return hay_registro(); }
    bool ultimo() override { return hay_registro(); }
    bool siguiente() override { return hay_registro(); }
    bool anterior() override { return hay_registro(); }
    bool busca(const QVariant&, Busqueda) override { return hay_registro(); }
    int indice() const override { return 0; }
    void cambia_indice(int) override {}
    bool hay_registro() const override { return fila_.has_value(); }
    qint64 marcador() const override { return 1; }
    bool ve_a(qint64) override { return hay_registro(); }
    QVariant valor(const QString& campo) const override;
    QVariantMap registro() const override;
    std::optional<QVariantMap> relee(qint64 marcador) override;
    std::optional<qint64> marca_de(const QVariant&) const override { return std::nullopt; }
    bool repropone() const override { return false; }
    qint64 inserta(const QVariantMap& valores) override;
    // A new single row is made by `crea`, which may show a wait window: never in a transaction.
    bool alta_en_transaccion() const override { return false; }
    void actualiza(qint64 marcador, const QVariantMap& valores) override;
    void borra(qint64) override {}
    std::optional<TipoCampo> tipo(const QString&) const override { return std::nullopt; }

protected:
    // The row; nullopt when there is none. `alta` as in `abre`.
    virtual std::optional<QVariantMap> lee(bool alta) = 0;
    // Stores the window's values over the row.
    virtual void escribe(const QVariantMap& valores) = 0;
    // Adds a new record from the window's values; false when its code was taken meanwhile.
    virtual bool crea(const QVariantMap& valores) = 0;

private:
    std::optional<QVariantMap> fila_;
    bool alta_ = false;
    bool abierto_ = false;
};

}  // namespace tpv

#include "data/escritor.h"

#include "data/columnas.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "data/texto_sql.h"
#include "data/valores.h"
#include "base/error.h"

#include <QDate>
#include <QHash>

#include <cmath>
#include <cstdint>
#include <string_view>

namespace tpv {

// An insert or an update of one list of fields into one table of a connection's file: which of
// the fields the file has, as it spells them, which it lacks, and the statement's text. A save
// writes the same shapes again and again (every line of every ticket), so each is worked out once
// per connection and kept, and worked out again when the file's column list changes (a structure
// upgrade, another file opened under the same connection name).
struct FormaEscritura {
    QStringList columnas;   // the file's columns it was worked out against
    QStringList campos;     // the fields as given
    bool actualizacion = false;
    quint64 generacion = 0;  // of the column lists when `columnas` was last found to hold
    QList<int> presentes;   // places in `campos` of the fields the file has, in order
    QStringList omitidos;   // the others
    QString sql;            // "INSERT ... VALUES (...)", or "UPDATE ... SET a = ?, b = ? WHERE "
    // Whose shape it is: the connection, the attached file and the table as written in SQL.
    QString conexion, esquema, destino;
    // The catalogue's own table it was used with last, and the field of each present value in it
    // (filled in by the first writer of that table that uses it; a shape serves one thread).
    mutable const Tabla* tabla = nullptr;
    mutable QList<const Campo*> tipos;
    // An update's text with the condition it was last used with.
    mutable QString donde, sqlDonde;
};

namespace {

// Runs one change on a statement kept on the connection; the rows it changed, and the rowid of
// the row it added.
int escribe(const QSqlDatabase& db, const QString& sql, const QVariantList& params, qint64* rowid = nullptr)
{
    Sentencia q(db, sql);
    q.enlaza(params);
    const int n = q.ejecuta();
    if (rowid)
        *rowid = q.ultimo_rowid();
    return n;
}

ListaValores a_lista(const QVariantMap& m)
{
    ListaValores l;
    l.reserve(m.size());
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        l.append({it.key(), it.value()});
    return l;
}

// The shapes of this thread's connections (a connection belongs to the thread that opened it).
// Connections come and go, so past this many the kept shapes are let go and worked out again.
constexpr int MaximoFormas = 500;
thread_local QHash<QString, std::shared_ptr<const FormaEscritura>> formas;

std::shared_ptr<FormaEscritura> nueva_forma(const QStringList& columnasFichero, const QStringList& campos,
                                                  const QString& destino, bool actualizacion)
{
    auto f = std::make_shared<FormaEscritura>();
    f->columnas = columnasFichero;
    f->campos = campos;
    f->actualizacion = actualizacion;
    QStringList nombres;
    for (int i = 0; i < campos.size(); ++i) {
        QString real;
        for (const QString& c : columnasFichero)
            if (c.compare(campos[i], Qt::CaseInsensitive) == 0) {
                real = c;
                break;
            }
        if (real.isEmpty()) {
            f->omitidos << campos[i];
            continue;
        }
        f->presentes << i;
        nombres << nombre_sql(real);
    }
    if (actualizacion) {
        if (!nombres.isEmpty())
            f->sql = QStringLiteral("UPDATE ") + destino + QStringLiteral(" SET ") +
                     nombres.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? WHERE ");
    } else if (nombres.isEmpty()) {
        f->sql = QStringLiteral("INSERT INTO ") + destino + QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList marcas;
        for (qsizetype i = 0; i < nombres.size(); ++i)
            marcas << QStringLiteral("?");
        f->sql = QStringLiteral("INSERT INTO ") + destino + QStringLiteral(" (") + nombres.join(QStringLiteral(", ")) +
                 QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return f;
}

// The same text: the same characters, found first by the data they share (the names of a save's
// fields are the same literals every time).
bool mismo_texto(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// The shapes this thread used last, tried before the shapes' table: a save writes a few shapes
// over and over (a header, its lines, its receipts, its marks), and finding one among them costs
// less than putting its key together.
constexpr int FormasRecientes = 16;
thread_local std::shared_ptr<const FormaEscritura> recientes[FormasRecientes];
thread_local int siguiente_reciente = 0;

}  // namespace

namespace {

// The table's quoted name, put together once: a save writes through a writer of its own each time.
const QString& destino_de(const QString& esquema, const QString& tabla)
{
    return texto_sql(std::make_pair(esquema, tabla), [&] { return nombre_sql(esquema, tabla); });
}

}  // namespace

Escritor::Escritor(QSqlDatabase db, const Tabla& tabla, const QString& esquema)
    : db_(std::move(db)), catalogada_(true), esquema_(esquema), destino_(destino_de(esquema, tabla.nombre))
{
    // The catalogue's own declaration is kept by reference; any other one is copied.
    if (catalogo().tabla(tabla.nombre) == &tabla) {
        tabla_ = &tabla;
    } else {
        propia_ = std::make_shared<const Tabla>(tabla);
        tabla_ = propia_.get();
    }
}

Escritor::Escritor(QSqlDatabase db, const QString& tabla, const QString& esquema)
    : db_(std::move(db)), esquema_(esquema), destino_(destino_de(esquema, tabla))
{
    if (const Tabla* t = catalogo().tabla(tabla)) {
        tabla_ = t;
        catalogada_ = true;
    } else {
        auto propia = std::make_shared<Tabla>();
        propia->nombre = tabla;
        propia_ = std::move(propia);
        tabla_ = propia_.get();
    }
}

QVariant valor_para_campo(const Campo& campo, const QVariant& valor)
{
    try {
        return a_valor_sql(valor, campo.tipo);
    } catch (const ErrorTPV& e) {
        if (e.numero() != nerror::Desbordamiento)
            throw;
        throw ErrorTPV(nerror::Desbordamiento, texto_fuera_de_rango(campo.nombre, campo.tipo));
    }
}

QString texto_fuera_de_rango(const QString& nombre, TipoCampo tipo)
{
    return QStringLiteral("El campo \"%1\" admite números entre %2").arg(nombre, rango_tipo(tipo));
}

QVariant Escritor::convierte(const QString& campo, const QVariant& v) const
{
    if (catalogada_)
        if (const Campo* c = tabla_->campo(campo))
            return valor_para_campo(*c, v);
    return a_valor_sql(v);
}

const FormaEscritura& Escritor::forma(const ListaValores& valores, bool actualizacion)
{
    // Read before the file's columns: a list forgotten meanwhile is read again at the next call.
    const quint64 generacion = generacion_columnas();
    const auto mismos_campos = [&](const FormaEscritura& f) {
        if (f.actualizacion != actualizacion || f.campos.size() != valores.size())
            return false;
        for (qsizetype i = 0; i < valores.size(); ++i)
            if (!mismo_texto(f.campos[i], valores[i].first))
                return false;
        return true;
    };
    // The lines of a document are written one after another in the same shape.
    if (!forma_ || forma_->generacion != generacion || !mismos_campos(*forma_)) {
        const QString conexion = db_.connectionName();
        std::shared_ptr<const FormaEscritura> hallada;
        for (const auto& r : recientes)
            if (r && r->generacion == generacion && mismo_texto(r->destino, destino_) && r->conexion == conexion &&
                r->esquema == esquema_ && mismos_campos(*r)) {
                hallada = r;
                break;
            }
        if (!hallada) {
            QStringList campos;
            campos.reserve(valores.size());
            for (const auto& [campo, valor] : valores)
                campos << campo;
            const QChar s(0x1F);
            const QString clave = conexion + s + esquema_ + s + destino_ + s +
                                  (actualizacion ? QLatin1Char('U') : QLatin1Char('I')) + s + campos.join(s);
            auto it = formas.find(clave);
            if (it == formas.end() || (*it)->generacion != generacion) {
                // Some column list was forgotten since: the shape stands if this table's columns are
                // as they were.
                const QStringList cols = columnas(db_, tabla_->nombre, esquema_);
                std::shared_ptr<FormaEscritura> f = it != formas.end() && (*it)->columnas == cols
                                                        ? std::make_shared<FormaEscritura>(**it)
                                                        : nueva_forma(cols, campos, destino_, actualizacion);
                f->generacion = generacion;
                f->conexion = conexion;
                f->esquema = esquema_;
                f->destino = destino_;
                if (it == formas.end() && formas.size() >= MaximoFormas)
                    formas.clear();
                it = formas.insert(clave, std::move(f));
            }
            hallada = *it;
            recientes[siguiente_reciente] = hallada;
            siguiente_reciente = (siguiente_reciente + 1) % FormasRecientes;
        }
        forma_ = std::move(hallada);
        // The fields' types: kept with the shape for the catalogue's own table.
        if (catalogada_ && !propia_ && forma_->tabla == tabla_) {
            campos_ = forma_->tipos;
        } else {
            campos_.clear();
            for (int i : forma_->presentes)
                campos_ << (catalogada_ ? tabla_->campo(forma_->campos[i]) : nullptr);
            if (catalogada_ && !propia_) {
                forma_->tabla = tabla_;
                forma_->tipos = campos_;
            }
        }
    }
    omitidos_ = forma_->omitidos;
    return *forma_;
}

namespace {

// Binds a value of the kinds a save writes nearly always straight for its field, as
// `valor_para_campo` converts it and `Sentencia::enlaza` binds what comes out; false for any
// other, left to them (their conversions and refusals).
// The value a variant of type `T` holds, read where it lies (the type checked by the caller).
template <typename T>
const T& dato(const QVariant& v)
{
    return *static_cast<const T*>(v.constData());
}

// The variant's whole number when it holds an int or a qint64.
bool entero_de(const QVariant& v, int tipo, qint64& n)
{
    if (tipo == QMetaType::Int)
        n = dato<int>(v);
    else if (tipo == QMetaType::LongLong)
        n = dato<qlonglong>(v);
    else
        return false;
    return true;
}

// "yyyy-MM-dd" of a year from 0 to 9999 into `iso`; its length.
int dia_iso(const QDate& d, char* iso)
{
    int anio = 0, mes = 0, dia = 0;
    d.getDate(&anio, &mes, &dia);
    const auto cifra = [](int x) { return static_cast<char>('0' + x); };
    iso[0] = cifra(anio / 1000);
    iso[1] = cifra(anio / 100 % 10);
    iso[2] = cifra(anio / 10 % 10);
    iso[3] = cifra(anio % 10);
    iso[4] = '-';
    iso[5] = cifra(mes / 10);
    iso[6] = cifra(mes % 10);
    iso[7] = '-';
    iso[8] = cifra(dia / 10);
    iso[9] = cifra(dia % 10);
    return 10;
}

bool enlaza_directo(Sentencia& s, int posicion, const Campo& c, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        s.enlaza_nulo(posicion);
        return true;
    }
    const int tipo = v.typeId();
    switch (c.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        if (tipo != QMetaType::QString)
            return false;
        s.enlaza_texto(posicion, dato<QString>(v));
        return true;
    case TipoCampo::Simple:
    case TipoCampo::Doble:
    case TipoCampo::Moneda: {
        double d = 0;
        qint64 n = 0;
        if (tipo == QMetaType::Double)
            d = dato<double>(v);
        else if (entero_de(v, tipo, n))
            d = static_cast<double>(n);
        else
            return false;
        if (!real_representable(d))
            return false;
        s.enlaza_real(posicion, c.tipo == TipoCampo::Moneda ? std::round(d * 10000.0) / 10000.0 : d);
        return true;
    }
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo:
    case TipoCampo::Contador: {
        qint64 n = 0;
        if (!entero_de(v, tipo, n) || !entero_cabe(c.tipo, n))
            return false;
        s.enlaza_entero(posicion, n);
        return true;
    }
    case TipoCampo::Booleano:
        if (tipo != QMetaType::Bool)
            return false;
        s.enlaza_entero(posicion, dato<bool>(v) ? 1 : 0);
        return true;
    case TipoCampo::Fecha: {
        // A day alone, as `a_valor_sql` writes one: NULL for the empty date, else its ISO text.
        if (tipo != QMetaType::QDate)
            return false;
        const QDate& d = dato<QDate>(v);
        if (es_fecha_vacia(d)) {
            s.enlaza_nulo(posicion);
            return true;
        }
        if (d.year() < 0 || d.year() > 9999)
            return false;
        char iso[10];
        const int n = dia_iso(d, iso);
        s.enlaza_utf8(posicion, std::string_view(iso, static_cast<std::size_t>(n)));
        return true;
    }
    }
    return false;
}

}  // namespace

void Escritor::enlaza(Sentencia& s, const FormaEscritura& f, const ListaValores& valores)
{
    for (qsizetype k = 0; k < f.presentes.size(); ++k) {
        const QVariant& v = valores[f.presentes[k]].second;
        const int n = static_cast<int>(k);
        if (const Campo* c = campos_[k]) {
            if (!enlaza_directo(s, n, *c, v))
                s.enlaza(n, valor_para_campo(*c, v));
        } else {
            s.enlaza(n, a_valor_sql(v));
        }
    }
}

namespace {

// The conditions on a key that this thread made last: the same key fields, the same of them
// NULL, on the same table of the same connection's file, give the same text.
struct CondicionReciente {
    quint64 generacion = 0;
    QString conexion, esquema, destino;
    QStringList campos;
    quint64 nulos = 0;
    QString texto;
};
constexpr int CondicionesRecientes = 8;
thread_local CondicionReciente condiciones[CondicionesRecientes];
thread_local int siguiente_condicion = 0;

}  // namespace

QString Escritor::condicion_clave(const QVariantMap& clave, QVariantList& params)
{
    if (clave.isEmpty())
        throw ErrorTPV(nerror::ArgumentoNoValido,
                       QStringLiteral("Falta la clave del registro de \"%1\"").arg(tabla_->nombre));
    // Read before the file's columns, as for the shapes.
    const quint64 generacion = generacion_columnas();
    // The values converted first; a value that does not convert is refused below, in the order
    // the fields are checked.
    QVariantList valores;
    quint64 nulos = 0;
    bool convertidos = clave.size() <= 64;
    if (convertidos) {
        try {
            for (auto it = clave.cbegin(); it != clave.cend(); ++it) {
                QVariant v = convierte(it.key(), it.value());
                if (v.isNull())
                    nulos |= std::uint64_t(1) << valores.size();
                valores << std::move(v);
            }
        } catch (const ErrorTPV&) {
            convertidos = false;
        }
    }
    if (convertidos) {
        const QString conexion = db_.connectionName();
        for (const CondicionReciente& r : condiciones) {
            if (r.generacion != generacion || r.nulos != nulos || r.campos.size() != clave.size() ||
                !mismo_texto(r.destino, destino_) || r.conexion != conexion || r.esquema != esquema_)
                continue;
            qsizetype i = 0;
            for (auto it = clave.cbegin(); it != clave.cend() && mismo_texto(r.campos[i], it.key()); ++it)
                ++i;
            if (i != clave.size())
                continue;
            for (const QVariant& v : std::as_const(valores))
                if (!v.isNull())
                    params << v;
            return r.texto;
        }
    }
    QStringList partes;
    QVariantList propios;
    for (auto it = clave.cbegin(); it != clave.cend(); ++it) {
        const QString real = columna_real(db_, tabla_->nombre, it.key(), esquema_);
        if (real.isEmpty())
            throw ErrorTPV(ErrorElementoNoEncontrado,
                           QStringLiteral("No se encontró el campo \"%1\" en la tabla \"%2\"").arg(it.key(), tabla_->nombre));
        const QVariant v = convierte(it.key(), it.value());
        if (v.isNull()) {
            partes << nombre_sql(real) + QStringLiteral(" IS NULL");
        } else {
            partes << nombre_sql(real) + QStringLiteral(" = ?");
            propios << v;
        }
    }
    params << propios;
    CondicionReciente& r = condiciones[siguiente_condicion];
    siguiente_condicion = (siguiente_condicion + 1) % CondicionesRecientes;
    r = {generacion, db_.connectionName(), esquema_, destino_, clave.keys(), nulos, partes.join(QStringLiteral(" AND "))};
    if (!convertidos)
        r.generacion = 0;  // never found: its null fields were not told
    return r.texto;
}

qint64 Escritor::inserta(const ListaValores& valores)
{
    const FormaEscritura& f = forma(valores, false);
    Sentencia s(db_, f.sql);
    enlaza(s, f, valores);
    s.ejecuta();
    return s.ultimo_rowid();
}

qint64 Escritor::inserta(const QVariantMap& valores)
{
    return inserta(a_lista(valores));
}

int Escritor::actualiza_donde(const ListaValores& valores, const QString& donde, const QVariantList& paramsDonde)
{
    const FormaEscritura& f = forma(valores, true);
    if (f.presentes.isEmpty())
        return 0;
    // The same condition as last time (the same text a key's condition gives): the same text.
    if (!mismo_texto(f.donde, donde) || f.sqlDonde.isEmpty()) {
        f.donde = donde;
        f.sqlDonde = f.sql + donde;
    }
    Sentencia s(db_, f.sqlDonde);
    enlaza(s, f, valores);
    for (qsizetype i = 0; i < paramsDonde.size(); ++i)
        s.enlaza(static_cast<int>(f.presentes.size() + i), paramsDonde[i]);
    return s.ejecuta();
}

int Escritor::actualiza(const QVariantMap& clave, const ListaValores& valores)
{
    QVariantList paramsClave;
    const QString donde = condicion_clave(clave, paramsClave);
    return actualiza_donde(valores, donde, paramsClave);
}

int Escritor::actualiza(const QString& campo, const QVariant& valor, const ListaValores& valores)
{
    const quint64 generacion = generacion_columnas();
    if (generacionClave_ == 0 || generacionClave_ != generacion || campoClave_ != campo) {
        QVariantList params;
        const QString donde = condicion_clave(QVariantMap{{campo, valor}}, params);
        if (params.size() != 1)  // a null key, compared as IS NULL: nothing to keep
            return actualiza_donde(valores, donde, params);
        campoClave_ = campo;
        dondeClave_ = donde;
        generacionClave_ = generacion;
        return actualiza_donde(valores, dondeClave_, params);
    }
    const QVariant v = convierte(campo, valor);
    if (v.isNull())
        return actualiza(QVariantMap{{campo, valor}}, valores);
    return actualiza_donde(valores, dondeClave_, {v});
}

int Escritor::actualiza(const QVariantMap& clave, const QVariantMap& valores)
{
    return actualiza(clave, a_lista(valores));
}

int Escritor::actualiza_fila(qint64 marcador, const QVariantMap& valores)
{
    return actualiza_donde(a_lista(valores), QStringLiteral("rowid = ?"), {marcador});
}

bool Escritor::guarda(const QVariantMap& clave, const QVariantMap& valores)
{
    QVariantList params;
    const QString donde = condicion_clave(clave, params);
    const bool existe =
        !valor_unico(db_, QStringLiteral("SELECT 1 FROM ") + destino_ + QStringLiteral(" WHERE ") + donde +
                              QStringLiteral(" LIMIT 1"),
                     params)
             .isNull();
    if (existe) {
        actualiza(clave, valores);
        return false;
    }
    ListaValores todo = a_lista(clave);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        bool esClave = false;
        for (auto k = clave.cbegin(); k != clave.cend() && !esClave; ++k)
            esClave = k.key().compare(it.key(), Qt::CaseInsensitive) == 0;
        if (!esClave)
            todo.append({it.key(), it.value()});
    }
    inserta(todo);
    return true;
}

int Escritor::borra(const QVariantMap& clave)
{
    omitidos_.clear();
    QVariantList params;
    const QString donde = condicion_clave(clave, params);
    return escribe(db_, QStringLiteral("DELETE FROM ") + destino_ + QStringLiteral(" WHERE ") + donde, params);
}

int Escritor::borra_fila(qint64 marcador)
{
    omitidos_.clear();
    return escribe(db_, QStringLiteral("DELETE FROM ") + destino_ + QStringLiteral(" WHERE rowid = ?"), {marcador});
}

}  // namespace tpv

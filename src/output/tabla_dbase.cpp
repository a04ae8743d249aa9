#include "output/tabla_dbase.h"

#include "base/error.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <shapefil.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace tpv {

namespace {

// Language driver 0x03: Windows ANSI, code page 1252.
constexpr const char* PaginaCodigos = "LDID/3";

[[noreturn]] void falla(const QString& ruta, const QString& que)
{
    throw ErrorTPV(ErrorFicheroDbase, QStringLiteral("%1 (%2)").arg(que, QDir::toNativeSeparators(ruta)));
}

QByteArray en_1252(const QString& texto)
{
    QStringEncoder e("windows-1252");
    return e.encode(texto);
}

QString de_1252(const char* bytes)
{
    QStringDecoder d("windows-1252");
    return d.decode(QByteArray(bytes));
}

QList<CampoDbase> lee_campos(DBFHandle h)
{
    QList<CampoDbase> r;
    const int n = DBFGetFieldCount(h);
    for (int i = 0; i < n; ++i) {
        char nombre[XBASE_FLDNAME_LEN_READ + 1] = {};
        int ancho = 0;
        int decimales = 0;
        DBFGetFieldInfo(h, i, nombre, &ancho, &decimales);
        r.append(CampoDbase{QString::fromLatin1(nombre), DBFGetNativeFieldType(h, i), ancho, decimales});
    }
    return r;
}

// A number as a numeric field holds it: "." before the decimals and no grouping, right-aligned in
// the field's width, whatever locale the desktop set for the C library (shapelib formats through
// printf, which would write a decimal comma under LC_NUMERIC=es_ES). Nothing when it does not fit.
std::optional<QByteArray> cifra_dbase(double valor, int ancho, int decimales)
{
    char buf[400];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed, std::max(decimales, 0));
    const qsizetype largo = r.ptr - buf;
    if (r.ec != std::errc() || largo > ancho)
        return std::nullopt;
    return QByteArray(ancho - largo, ' ') + QByteArray(buf, largo);
}

// A numeric field's text read back the same way: blanks around it, "." before the decimals.
double lee_cifra(const char* texto)
{
    std::string_view t(texto ? texto : "");
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    double x = 0;
    std::from_chars(t.data(), t.data() + t.size(), x);
    return x;
}

void fecha_de_hoy(DBFHandle h)
{
    const QDate hoy = QDate::currentDate();
    DBFSetLastModifiedDate(h, hoy.year() - 1900, hoy.month(), hoy.day());
}

// The file shapelib makes for `ruta`: its name with the extension ".dbf" in lower case, which
// the table takes back once closed.
QString ruta_creada(const QString& ruta)
{
    const QFileInfo i(ruta);
    return i.dir().filePath(i.completeBaseName() + QStringLiteral(".dbf"));
}

// The file DBFOpen reads for `ruta`: its name with the extension ".dbf" when that stands,
// otherwise with ".DBF".
QString ruta_leida(const QString& ruta)
{
    const QString minusculas = ruta_creada(ruta);
    if (QFileInfo::exists(minusculas))
        return minusculas;
    const QFileInfo i(ruta);
    return i.dir().filePath(i.completeBaseName() + QStringLiteral(".DBF"));
}

quint32 entero_le(const QByteArray& b, int desde, int bytes)
{
    quint32 r = 0;
    for (int i = bytes - 1; i >= 0; --i)
        r = r << 8 | quint8(b[desde + i]);
    return r;
}

DBFHandle abre_lectura(const QString& ruta)
{
    if (!tabla_dbase_sana(ruta))
        falla(ruta, QStringLiteral("La tabla dBASE está dañada o no se puede leer"));
    DBFHandle h = DBFOpen(QFile::encodeName(ruta).constData(), "rb");
    if (!h)
        falla(ruta, QStringLiteral("No se puede abrir la tabla dBASE"));
    return h;
}

}  // namespace

struct TablaDbase::Manejador {
    DBFHandle h = nullptr;
    ~Manejador()
    {
        if (h)
            DBFClose(h);
    }
};

TablaDbase::TablaDbase(void* h, QString ruta) : h_(std::make_unique<Manejador>()), ruta_(std::move(ruta))
{
    h_->h = static_cast<DBFHandle>(h);
    fecha_de_hoy(h_->h);
    campos_ = lee_campos(h_->h);
}

TablaDbase::TablaDbase(TablaDbase&&) noexcept = default;
TablaDbase& TablaDbase::operator=(TablaDbase&&) noexcept = default;
TablaDbase::~TablaDbase() = default;

TablaDbase TablaDbase::crea(const QString& ruta, const QList<CampoDbase>& campos)
{
    QFile::remove(ruta);
    QFile::remove(ruta_creada(ruta));
    DBFHandle h = DBFCreateEx(QFile::encodeName(ruta_creada(ruta)).constData(), PaginaCodigos);
    if (!h)
        falla(ruta, QStringLiteral("No se puede crear la tabla dBASE"));
    TablaDbase t(h, ruta);
    for (const CampoDbase& c : campos) {
        if (DBFAddNativeFieldType(h, c.nombre.toLatin1().constData(), c.tipo, c.ancho, c.decimales) < 0)
            falla(ruta, QStringLiteral("No se puede declarar el campo %1").arg(c.nombre));
    }
    t.campos_ = lee_campos(h);
    return t;
}

TablaDbase TablaDbase::como_plantilla(const QString& ruta, const QString& plantilla)
{
    DBFHandle p = abre_lectura(plantilla);
    QFile::remove(ruta);
    QFile::remove(ruta_creada(ruta));
    DBFHandle h = DBFCloneEmpty(p, QFile::encodeName(ruta_creada(ruta)).constData());
    DBFClose(p);
    if (!h)
        falla(ruta, QStringLiteral("No se puede crear la tabla dBASE"));
    return TablaDbase(h, ruta);
}

void TablaDbase::anade(const QVariantMap& fila)
{
    DBFHandle h = h_->h;
    const int n = filas_;
    if (fila.isEmpty() && !campos_.isEmpty() && !DBFWriteNULLAttribute(h, n, 0))
        falla(ruta_, QStringLiteral("No se puede escribir la fila %1").arg(n + 1));
    // A field the row does not name keeps what shapelib puts in a new record: blanks, which a
    // reader takes as empty.
    for (auto it = fila.cbegin(); it != fila.cend(); ++it) {
        const int i = DBFGetFieldIndex(h, it.key().toLatin1().constData());
        if (i < 0)
            falla(ruta_, QStringLiteral("La tabla no tiene el campo %1").arg(it.key()));
        const CampoDbase& c = campos_[i];
        const QVariant& v = it.value();
        if (v.isNull())
            continue;
        bool bien = true;
        switch (c.tipo) {
        case 'N':
        case 'F': {
            const std::optional<QByteArray> b = cifra_dbase(v.toDouble(), c.ancho, c.decimales);
            if (!b)
                falla(ruta_, QStringLiteral("El importe %1 no cabe en el campo %2").arg(v.toDouble()).arg(c.nombre));
            bien = DBFWriteAttributeDirectly(h, n, i, const_cast<char*>(b->constData()));
            break;
        }
        case 'D': {
            const QDate d = v.toDate();
            // shapelib writes a date field as a number: its eight digits go in as they stand.
            if (d.isValid()) {
                const QByteArray b = d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
                bien = DBFWriteAttributeDirectly(h, n, i, const_cast<char*>(b.constData()));
            }
            break;
        }
        case 'L':
            bien = DBFWriteLogicalAttribute(h, n, i, v.toBool() ? 'T' : 'F');
            break;
        default: {
            QString texto = v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd-MM-yyyy")) : v.toString();
            QByteArray b = en_1252(texto);
            if (b.size() > c.ancho) {
                if (enteros_.contains(c.nombre))
                    falla(ruta_, QStringLiteral("El texto \"%1\" no cabe en el campo %2 (%3 caracteres)")
                                     .arg(texto, c.nombre)
                                     .arg(c.ancho));
                b.truncate(c.ancho);
            }
            // shapelib reports a cut text as a failure; the text is already cut to the field here.
            DBFWriteStringAttribute(h, n, i, b.constData());
            break;
        }
        }
        if (!bien)
            falla(ruta_, QStringLiteral("No se puede escribir el campo %1 de la fila %2").arg(c.nombre).arg(n + 1));
    }
    ++filas_;
}

void TablaDbase::cierra()
{
    if (!h_ || !h_->h)
        return;
    DBFHandle h = h_->h;
    h_->h = nullptr;
    DBFClose(h);
    const QString creada = ruta_creada(ruta_);
    if (creada != ruta_ && (!QFile::rename(creada, ruta_)))
        falla(ruta_, QStringLiteral("No se ha podido completar la tabla dBASE"));
    // shapelib reports no failure of the close: the file read back tells whether it is whole.
    DBFHandle l = DBFOpen(QFile::encodeName(ruta_).constData(), "rb");
    const bool bien = l && DBFGetRecordCount(l) == filas_;
    if (l)
        DBFClose(l);
    if (!bien)
        falla(ruta_, QStringLiteral("No se ha podido completar la tabla dBASE"));
}

bool tabla_dbase_sana(const QString& ruta)
{
    QFile f(ruta_leida(ruta));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 talla = f.size();
    const QByteArray cabecera = f.read(32);
    if (cabecera.size() < 32)
        return false;
    // dBASE III and IV, with or without memo: what the accounting program and this writer make.
    const quint8 version = quint8(cabecera[0]);
    if (version != 0x03 && version != 0x83 && version != 0x8B)
        return false;
    const qint64 filas = entero_le(cabecera, 4, 4);
    const qint64 largo_cabecera = entero_le(cabecera, 8, 2);
    const qint64 largo_fila = entero_le(cabecera, 10, 2);
    if (largo_cabecera < 32 + 1 || largo_cabecera > talla)
        return false;
    // The fields' descriptors, 32 bytes each, up to the end mark: all of them inside the header.
    const QByteArray descriptores = f.read(largo_cabecera - 32);
    if (descriptores.size() != largo_cabecera - 32)
        return false;
    qint64 anchos = 0;
    int campos = 0;
    for (qsizetype i = 0;; i += 32, ++campos) {
        if (i >= descriptores.size())
            return false;
        if (quint8(descriptores[i]) == 0x0D)
            break;
        if (i + 32 > descriptores.size())
            return false;
        anchos += quint8(descriptores[i + 16]);
    }
    // Each row: the deletion mark and the fields; every row the header counts is in the file.
    return campos > 0 && largo_fila == anchos + 1 && largo_cabecera + filas * largo_fila <= talla;
}

QList<CampoDbase> campos_dbase(const QString& ruta)
{
    DBFHandle h = abre_lectura(ruta);
    QList<CampoDbase> r = lee_campos(h);
    DBFClose(h);
    return r;
}

QList<QVariantMap> filas_dbase(const QString& ruta)
{
    DBFHandle h = abre_lectura(ruta);
    const QList<CampoDbase> campos = lee_campos(h);
    QList<QVariantMap> r;
    const int n = DBFGetRecordCount(h);
    for (int f = 0; f < n; ++f) {
        QVariantMap fila;
        for (int i = 0; i < campos.size(); ++i) {
            const CampoDbase& c = campos[i];
            const char* crudo = DBFReadStringAttribute(h, f, i);
            // A logical field never written holds a blank (or "?"): empty, as the others.
            const bool vacio_logico = c.tipo == 'L' && (!crudo || *crudo == 0 || *crudo == ' ' || *crudo == '?');
            if (vacio_logico || DBFIsAttributeNULL(h, f, i)) {
                fila.insert(c.nombre, QVariant());
                continue;
            }
            switch (c.tipo) {
            case 'N':
            case 'F':
                fila.insert(c.nombre, lee_cifra(DBFReadStringAttribute(h, f, i)));
                break;
            case 'D':
                fila.insert(c.nombre, QDate::fromString(QString::fromLatin1(DBFReadStringAttribute(h, f, i)),
                                                        QStringLiteral("yyyyMMdd")));
                break;
            case 'L': {
                const char* l = DBFReadLogicalAttribute(h, f, i);
                fila.insert(c.nombre, l && (*l == 'T' || *l == 't' || *l == 'Y' || *l == 'y'));
                break;
            }
            default:
                fila.insert(c.nombre, de_1252(DBFReadStringAttribute(h, f, i)));
                break;
            }
        }
        r.append(fila);
    }
    DBFClose(h);
    return r;
}

}  // namespace tpv

#include "banco_norma19.h"

#include "data/consulta.h"
#include "rules/etiquetas_banco/norma19.h"

#include <sqlite3.h>

#include <QDate>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace tpv::banco {

namespace {

std::uint64_t leido = 0;  // what was written, so that nothing is optimised away

// Windows-1252 as a plain program writes it: the bytes 0x80 to 0x9f stand for these characters
// (0 where the code page has none); every other byte stands for the character of its own value.
constexpr std::array<char16_t, 32> Altos{
    0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};

// The byte of `u`, or -1 when the file cannot hold it (outside the code page, or a control).
int byte_1252(char32_t u)
{
    if ((u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u <= 0xff))
        return static_cast<int>(u);
    for (std::size_t i = 0; i < Altos.size(); ++i)
        if (Altos[i] != 0 && Altos[i] == u)
            return static_cast<int>(0x80 + i);
    return -1;
}

// A field of the record: the UTF-8 text `t` (`n` bytes) in Windows-1252, cut to `ancho` and
// filled with blanks. False for a character the file cannot hold.
bool campo(std::string& linea, const unsigned char* t, int n, std::size_t ancho)
{
    std::size_t puestos = 0;
    for (int i = 0; i < n && puestos < ancho;) {
        char32_t u = t[i];
        int largo = 1;
        if (u >= 0xf0) {
            u &= 0x07;
            largo = 4;
        } else if (u >= 0xe0) {
            u &= 0x0f;
            largo = 3;
        } else if (u >= 0xc0) {
            u &= 0x1f;
            largo = 2;
        }
        for (int k = 1; k < largo && i + k < n; ++k)
            u = (u << 6) | (t[i + k] & 0x3f);
        i += largo;
        const int b = byte_1252(u);
        if (b < 0)
            return false;
        linea += static_cast<char>(b);
        ++puestos;
    }
    linea.append(ancho - puestos, ' ');
    return true;
}

void cifras(std::string& linea, long long n, int ancho)
{
    char b[24];
    std::snprintf(b, sizeof b, "%0*lld", ancho, n);
    linea += b;
}

// The plain program: the same records, in the same order, through one ordered join.
struct Norma19Plano {
    sqlite3_stmt* empresa;
    sqlite3_stmt* recibos;
    std::string bytes;

    explicit Norma19Plano(Plano& p)
        : empresa(p.prepara("SELECT \"Nombre\", \"NIF\" FROM \"Datos Empresa\" ORDER BY rowid LIMIT 1")),
          recibos(p.prepara("SELECT r.\"Numero Recibo\", r.\"Cliente\", r.\"Entidad\", r.\"Sucursal\", r.\"DC\", "
                            "r.\"Cuenta\", r.\"Importe\", r.\"Moneda\", r.\"Factura\", c.\"Razon Social\" "
                            "FROM \"Recibos de Clientes\" AS r LEFT JOIN \"Clientes\" AS c ON c.\"Codigo\" = r.\"Cliente\" "
                            "ORDER BY r.\"Numero Recibo\""))
    {
    }

    static const unsigned char* texto(sqlite3_stmt* s, int c) { return sqlite3_column_text(s, c); }

    void hace()
    {
        bytes.clear();
        std::string nombre, id;
        if (paso(empresa)) {
            campo(nombre, texto(empresa, 0), sqlite3_column_bytes(empresa, 0), 40);
            std::string nif;
            campo(nif, texto(empresa, 1), std::min(sqlite3_column_bytes(empresa, 1), 9), 9);
            while (!nif.empty() && nif.back() == ' ')
                nif.pop_back();
            nif += "000";
            campo(id, reinterpret_cast<const unsigned char*>(nif.data()), static_cast<int>(nif.size()), 12);
        }
        sqlite3_reset(empresa);
        const std::string fecha = "010524";
        const std::string cuenta = "0049123412";
        auto fin = [&](std::string& l) {
            l += "\r\n";
            bytes += l;
        };
        std::string l;
        l = "5180" + id + fecha + std::string(6, ' ') + nombre + std::string(20, ' ') + "00491234" + std::string(66, ' ');
        fin(l);
        l = "5380" + id + fecha + fecha + nombre + "004912341212345678" + std::string(8, ' ') + "02" + std::string(64, ' ');
        fin(l);
        long long suma = 0, n = 0;
        while (paso(recibos)) {
            l = "5680" + id + "000000";
            cifras(l, sqlite3_column_int64(recibos, 1), 6);
            bool bien = campo(l, texto(recibos, 9), sqlite3_column_bytes(recibos, 9), 40);
            for (int c = 2; c <= 5; ++c)
                bien = campo(l, texto(recibos, c), sqlite3_column_bytes(recibos, c), c == 4 ? 2 : c == 5 ? 10 : 4) && bien;
            // Euro cents of an amount kept in euros (2) or pesetas (1), halves away from zero.
            double x = sqlite3_column_double(recibos, 6);
            if (sqlite3_column_int(recibos, 7) == 1)
                x /= 166.386;
            const long long centimos = static_cast<long long>(std::llround(x * 100.0));
            cifras(l, centimos, 10);
            l.append(16, ' ');
            char concepto[48];
            const long long factura = sqlite3_column_int64(recibos, 8);
            const int largo = factura != 0 ? std::snprintf(concepto, sizeof concepto, "FACTURA N. %lld", factura)
                                           : std::snprintf(concepto, sizeof concepto, "FACTURA N. ");
            campo(l, reinterpret_cast<const unsigned char*>(concepto), largo, 48);
            if (!bien)
                throw std::runtime_error("un recibo lleva un carácter que el fichero no admite");
            suma += centimos;
            ++n;
            fin(l);
        }
        sqlite3_reset(recibos);
        // The two totals: the sum, the debits and the records counted to there.
        for (const auto& [inicio, registros] : {std::pair{"5880" + id + std::string(72, ' '), n + 2},
                                                std::pair{"5980" + id + std::string(52, ' ') + "0001" + std::string(16, ' '), n + 4}}) {
            l = inicio;
            cifras(l, suma, 10);
            l.append(6, ' ');
            cifras(l, n, 10);
            cifras(l, registros, 10);
            l.append(38, ' ');
            fin(l);
        }
        leido += bytes.size();
    }
};

}  // namespace

ParejaNorma19 fichero_norma19(QSqlDatabase db, Plano& p)
{
    OrdenNorma19 orden;
    orden.desde = 0;
    orden.hasta = valor_unico(db, QStringLiteral("SELECT MAX(\"Numero Recibo\") FROM \"Recibos de Clientes\"")).toInt();
    orden.estado = QStringLiteral("Todos");
    orden.pesetas = false;
    orden.fecha = QDate(2024, 5, 1);
    orden.cuenta = {QStringLiteral("0049"), QStringLiteral("1234"), QStringLiteral("12"), QStringLiteral("1234567890")};
    auto plano = std::make_shared<Norma19Plano>(p);
    ParejaNorma19 r;
    r.recibos = valor_unico(db, QStringLiteral("SELECT COUNT(*) FROM \"Recibos de Clientes\"")).toLongLong();
    r.fichero = {[db, orden] {
                     const FicheroNorma19 f = compone_norma19(db, orden);
                     if (!f.valido())
                         throw std::runtime_error(f.error.toStdString());
                     leido += static_cast<std::uint64_t>(f.bytes.size());
                 },
                 [plano] { plano->hace(); }};
    return r;
}

}  // namespace tpv::banco

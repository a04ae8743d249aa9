/*
 * Talks the operator through writing the direct-debit file: the folder is checked, the four parts
 * of the account are asked for in order, and only then is the file composed from the database and
 * written. Cancel or a failure at one stage ends the run there, so the later stages can count on a
 * complete order. A failed composing or writing comes back as a text, and an empty text means
 * success.
 */
#include "lists/fichero_banco.h"

#include "base/error.h"
#include "data/conexion.h"
#include "platform/dialogos.h"
#include "platform/reloj_arena.h"
#include "output/fichero_norma19.h"
#include "rules/etiquetas_banco/norma19.h"

#include <QDate>

#include <array>
#include <optional>

namespace tpv {

namespace {

// One of the four parts of the company's account: asked until it is exactly `cifras` digits;
// nullopt when the operator cancels.
std::optional<QString> pide_cifras(const QString& pregunta, int cifras, const QString& titulo)
{
    for (;;) {
        const std::optional<QString> r = dialogos().entrada(pregunta, titulo, QString(), false);
        if (!r)
            return std::nullopt;
        // Outer blanks are dropped before counting, so " 1234 " passes as four digits. An empty
        // answer starts as not numeric and gets the first message, not the one about length.
        const QString t = r->trimmed();
        bool digitos = !t.isEmpty();
        for (const QChar c : t)
            digitos = digitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digitos)
            mensaje(QStringLiteral("Introduzca solo valores numéricos."), Icono::Ninguno);
        else if (t.size() != cifras)
            mensaje(QStringLiteral("Introduzca exactamente %1 dígitos.").arg(cifras), Icono::Ninguno);
        else
            return t;
    }
}

}  // namespace

void emite_fichero_banco(QWidget* /*ventana*/, const PeticionBanco& p)
{
    // The folder first: nothing is asked for a file that could not be written.
    if (const QString m = comprueba_carpeta_norma19(p.carpeta); !m.isEmpty()) {
        mensaje(m, Icono::Informacion, Botones::Aceptar, p.titulo);
        return;
    }

    OrdenNorma19 orden;
    orden.desde = p.desde;
    orden.hasta = p.hasta;
    orden.estado = p.estado;
    orden.pesetas = norma19_en_pesetas();
    orden.fecha = QDate::currentDate();
    struct Parte {
        const char* pregunta;
        int cifras;
        QString* destino;
    };
    // Each entry points into `orden`, so the loop below fills the order directly and needs no
    // further copying.
    const std::array<Parte, 4> partes{{
        {"Introduzca los 4 dígitos de la entidad: ", 4, &orden.cuenta.entidad},
        {"Introduzca los 4 dígitos de la sucursal: ", 4, &orden.cuenta.sucursal},
        {"Introduzca los 2 dígitos del dígito de control: ", 2, &orden.cuenta.dc},
        {"Introduzca los 10 dígitos del número de cuenta: ", 10, &orden.cuenta.cuenta},
    }};
    for (const Parte& parte : partes) {
        const std::optional<QString> r = pide_cifras(QString::fromUtf8(parte.pregunta), parte.cifras, p.titulo);
        if (!r)
            return;
        *parte.destino = *r;
    }

    // The inner block ends before the messages, so `reloj` is already destroyed when the operator
    // has to answer one.
    QString fallo;
    {
        RelojArena reloj;
        try {
            const FicheroNorma19 f = compone_norma19(base_datos(), orden);
            fallo = f.valido() ? escribe_norma19(p.carpeta, f.bytes) : f.error;
        } catch (const std::exception&) {
            fallo = QStringLiteral("No se han podido leer los recibos o la empresa; no se ha escrito el fichero.");
        }
    }
    if (!fallo.isEmpty()) {
        mensaje(fallo, Icono::Exclamacion, Botones::Aceptar, p.titulo);
        return;
    }
    mensaje(QStringLiteral("La generación del fichero fue completada correctamente."), Icono::Ninguno);
}

}  // namespace tpv

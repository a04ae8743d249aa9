/*
 * Reacts to the user leaving a header box of a document window and keeps the party values that
 * line entry prices with. `casilla_dejada` sends the box index to a handler. The party and agent
 * handlers compare the code with the last settled one and go on only when there is something new
 * to settle, then write the dependent fields through `copia` or `pon_en_pantalla`.
 * `documento_mostrado` and `nuevo_empezado` reset that memory, so one of them has to run whenever
 * the window changes document; otherwise codes are compared with the previous document's.
 */
#include "documents/controlador_cabecera.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "documents/ventana_documento.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "rules/maestros/identificadores.h"
#include "rules/tesoreria/saldo_tercero.h"
#include "shell/codigos.h"
#include "shell/formularios.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tpv {

ControladorCabecera::ControladorCabecera(VentanaDocumento& ventana, ConfiguracionCabecera configuracion)
    : v_(ventana), c_(std::move(configuracion))
{
}

bool ControladorCabecera::casilla_dejada(int indice)
{
    // True is returned even when the handler finds nothing changed. An index that matches no
    // configured box gives false and is left to the base.
    if (indice == c_.casilla_tercero)
        ejecuta_comando([this] { deja_tercero(); });
    else if (indice == c_.casilla_representante)
        ejecuta_comando([this] { deja_representante(); });
    else if (indice == c_.casilla_forma_pago)
        deja_forma_pago();
    else if (indice == c_.casilla_codigo_postal)
        deja_codigo_postal();
    else
        return false;
    return true;
}

void ControladorCabecera::documento_mostrado(std::int32_t codigo)
{
    // Settling the code here is what keeps a later tab through the party box silent. The agent is
    // read from its box, so the document must already be on screen.
    tercero_ = codigo;
    faltaba_ = false;
    representante_ = c_.casilla_representante >= 0 ? codigo_en(c_.casilla_representante) : 0;
    // Emptied before the read, so that a read that throws leaves the defaults and not the previous
    // party's tariff and discounts.
    condiciones_ = {};
    ejecuta_comando([&] { condiciones_ = lee_condiciones_tercero(base_datos(), c_.tabla_tercero, codigo); });
}

void ControladorCabecera::nuevo_empezado()
{
    tercero_ = 0;
    faltaba_ = false;
    representante_ = 0;
    condiciones_ = {};
}

std::int32_t ControladorCabecera::codigo_en(int indice) const
{
    const QLineEdit* e = v_.bdCampo(indice);
    // A box the window lacks counts as code 0, the same as no code.
    return e ? a_largo(e->text()) : 0;
}

void ControladorCabecera::busca(int indice)
{
    for (const CasillaDocumento& c : v_.descripcion().casillas)
        if (c.indice == indice && c.busqueda) {
            comprueba_codigo_alta(v_.bdCampo(indice), v_.etiNombre(c.busqueda->etiqueta), c.busqueda->tabla,
                                  c.busqueda->campo_nombre);
            break;
        }
    limpia_mensaje();
}

void ControladorCabecera::deja_tercero()
{
    const std::int32_t codigo = codigo_en(c_.casilla_tercero);
    // The same code as settled changes nothing, unless no party had it then (a quick creation
    // may have stored it since).
    if (codigo == tercero_ && !faltaba_)
        return;
    CondicionesTercero c;
    if (codigo != 0)
        c = lee_condiciones_tercero(base_datos(), c_.tabla_tercero, codigo);
    // Reached with the settled code only when it was missing before. Example: 25 is not stored, so
    // `faltaba_` becomes true; leaving the box again with 25 stops here while it is still missing,
    // and goes on to copy its data once it has been stored.
    if (codigo == tercero_ && !c.existe)
        return;
    busca(c_.casilla_tercero);
    // State changes only after the reads above: if one throws, the old code stays settled and
    // leaving the box again retries.
    tercero_ = codigo;
    faltaba_ = codigo != 0 && !c.existe;
    condiciones_ = c;
    if (!c.existe) {
        copia(campos_cabecera_sin_tercero());
        representante_ = 0;
    } else {
        avisa(c, v_.bdCampo(c_.casilla_tercero)->text());
        copia(campos_cabecera_tercero(c));
        // The party's agent becomes the settled one, so tabbing through the agent box afterwards
        // does not replace the commission with the agent's own.
        representante_ = c.representante;
    }
    // Runs last, when `condiciones_` and the boxes already hold the new party's values.
    if (c_.recalcula)
        c_.recalcula();
}

void ControladorCabecera::avisa(const CondicionesTercero& c, const QString& codigo)
{
    const QString titulo = c_.titulo_aviso + codigo + QStringLiteral(". ") + c.razon_social;
    if (!c.aviso.isEmpty())
        mensaje(QStringLiteral("AVISO: ") + c.aviso, Icono::Informacion, Botones::Aceptar, titulo);
    if (!c_.avisa_riesgo || !vp().AvisarRiesgo)
        return;
    // The two notices are independent: a party without a notice text still has its balance
    // checked. A balance equal to the limit gives no warning; with a limit of 0, any positive
    // balance does.
    const double saldo = saldo_tercero(base_datos(), c_.tabla_tercero, c.codigo);
    if (saldo > c.riesgo) {
        const int moneda = vp().MonedaPrincipal;
        mensaje(QStringLiteral("Riesgo máximo superado.") + QChar(10) + QStringLiteral("Riesgo máximo del ") + c_.quien_riesgo +
                    QStringLiteral(": ") + formatea(QVariant(c.riesgo), moneda) + QChar(10) +
                    QStringLiteral("Saldo actual del ") + c_.quien_riesgo + QStringLiteral(": ") +
                    formatea(QVariant(saldo), moneda),
                Icono::Informacion, Botones::Aceptar, titulo);
    }
}

void ControladorCabecera::copia(const CamposCabecera& campos)
{
    for (const auto& [campo, valor] : campos) {
        // A code of none shows an empty box and no name.
        bool vacio = valor.isNull();
        // Only a box with a look-up treats 0 as none: an agent code of 0 empties its box and name,
        // while a 0 for a field without look-up is written as 0.
        for (const CasillaDocumento& c : v_.descripcion().casillas)
            if (c.busqueda && c.campo.compare(campo, Qt::CaseInsensitive) == 0 && valor.toLongLong() == 0)
                vacio = true;
        if (vacio)
            vacia(campo);
        else
            v_.pon_en_pantalla(campo, valor);
    }
}

void ControladorCabecera::vacia(const QString& campo)
{
    // Boxes are searched before lists and the first match ends the search. A list goes back to its
    // first entry, and a field the window does not show is ignored.
    for (const CasillaDocumento& c : v_.descripcion().casillas)
        if (c.campo.compare(campo, Qt::CaseInsensitive) == 0) {
            v_.bdCampo(c.indice)->clear();
            if (c.busqueda)
                if (QLabel* nombre = v_.etiNombre(c.busqueda->etiqueta))
                    nombre->clear();
            return;
        }
    for (const ListaDocumento& l : v_.descripcion().listas)
        if (l.campo.compare(campo, Qt::CaseInsensitive) == 0) {
            v_.lista(l.indice)->setCurrentIndex(0);
            return;
        }
}

void ControladorCabecera::deja_representante()
{
    const std::int32_t codigo = codigo_en(c_.casilla_representante);
    if (codigo == representante_)
        return;
    busca(c_.casilla_representante);
    representante_ = codigo;
    // An agent that does not exist (yet) leaves the commission as it was.
    const RepresentanteDocumento r = lee_representante(base_datos(), codigo);
    if (!r.existe)
        return;
    v_.pon_en_pantalla(QStringLiteral("Comision"), r.comision);
    v_.pon_en_pantalla(QStringLiteral("Aplicar Comision"), r.aplicar_comision);
}

void ControladorCabecera::deja_forma_pago()
{
    busca(c_.casilla_forma_pago);
    // No code is compared here; a stored document without changes keeps its schedule when the box
    // is merely tabbed through.
    if ((v_.Anadiendo() || v_.Modificado()) && c_.recalcula_plazos)
        c_.recalcula_plazos();
}

void ControladorCabecera::deja_codigo_postal()
{
    if (!ajuste_si(ajuste::ComprobarProvincia))
        return;
    const QLineEdit* e = v_.bdCampo(c_.casilla_codigo_postal);
    const QString provincia = e ? provincia_de_codigo_postal(e->text()) : QString();
    // A postal code that yields no province leaves the present one alone, and an equal province is
    // not written again.
    if (!provincia.isEmpty() && v_.campo_en_pantalla(c_.campo_provincia).toString() != provincia)
        v_.pon_en_pantalla(c_.campo_provincia, provincia);
}

}  // namespace tpv

/*
 * Guards access levels with one stored password each. A check reads the stored value, and unless
 * it is empty or already remembered, asks in a modal dialog and compares the answer. The memory
 * lasts for the run and holds stored values, not typed text, so a changed password is asked again.
 */
#include "shell/contrasenas.h"

#include "platform/ventana_raiz.h"
#include "base/ajustes.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "base/variables.h"
#include "shell/pregunta_contrasena.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>

#include <array>

namespace tpv {

namespace {

// Must pass before the level indexes the memory array, whose subscript does not check its range.
bool nivel_valido(int nivel)
{
    return nivel >= 0 && nivel < NivelesAcceso;
}

// Run memory: per level, the stored value it held when it was last answered correctly.
std::array<QString, NivelesAcceso>& memoria()
{
    static std::array<QString, NivelesAcceso> m;
    return m;
}

}  // namespace

QString clave_contrasena(int nivel)
{
    return QStringLiteral("Contraseña") + QString::number(nivel);
}

QString lee_contrasena(int nivel)
{
    return lee_ajuste(SeccionOpciones, clave_contrasena(nivel));
}

void escribe_contrasena(int nivel, const QString& valor_guardado)
{
    escribe_ajuste(SeccionOpciones, clave_contrasena(nivel), valor_guardado);
}

RespuestaContrasena pide_contrasena(const QString& pregunta, const QString& titulo, const QString& defecto)
{
    RespuestaContrasena r;
    try {
        frmPreguntaContrasena dlg(ventana_raiz());
        dlg.setPregunta(pregunta);
        dlg.setTitulo(titulo);
        dlg.setDefecto(defecto);
        dlg.carga();
        if (dialogos().ejecuta(dlg) == QDialog::Accepted) {
            r.aceptada = true;
            r.texto = dlg.Eleccion() ? dlg.Resultado1() : dlg.texRespuesta()->text();
        }
    } catch (const std::exception& e) {
        informa_error(e);
        // Drops a half-filled answer, so callers see a failure as a cancelled question.
        r = {};
    }
    // Lets pending repaints through once the dialog has closed, while clicks and keys stay queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return r;
}

bool comprueba_acceso(int nivel, const QString& titulo, const QString& pregunta, bool usar_memoria)
{
    if (!nivel_valido(nivel))
        return false;
    // This level neither uses nor records an earlier answer, so a stored password is asked for
    // every time.
    if (nivel == NivelVentanaContrasenas)
        usar_memoria = false;

    QString guardado = lee_contrasena(nivel);
    // A level without a stored password is open, and no question appears.
    if (guardado.isEmpty())
        return true;
    if (usar_memoria && memoria()[nivel] == guardado)
        return true;

    const RespuestaContrasena respuesta = pide_contrasena(pregunta, titulo, QString());
    if (!respuesta.aceptada || !coincide_contrasena(guardado, respuesta.texto)) {
        mensaje(MensajeAccesoDenegado, Icono::Informacion, Botones::Aceptar, titulo);
        return false;
    }
    // Only here is the typed text known to be right, so the stored value can be rebuilt from it.
    // This comes before remembering, because the old value would no longer match the next read and
    // the user would be asked again.
    if (debe_renovarse(guardado)) {
        guardado = crea_verificador(respuesta.texto);
        escribe_contrasena(nivel, guardado);
    }
    if (usar_memoria)
        memoria()[nivel] = guardado;
    return true;
}

void olvida_accesos()
{
    for (QString& m : memoria())
        m.clear();
    for (int n = 0; n < NivelesAcceso; ++n) {
        const QString clave = QStringLiteral("UltimaPwd") + QString::number(n);
        // Missing or empty entries are skipped, so a removal is requested only where there is
        // something to remove.
        if (!lee_ajuste(SeccionOpciones, clave).isEmpty())
            borra_ajuste(SeccionOpciones, clave);
    }
}

}  // namespace tpv

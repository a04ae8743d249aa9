/*
 * Stands in for the operator's dialogs during a test, so no window waits for input. Each dialog
 * method first records what would be seen, then takes the oldest answer from the queue for its
 * kind, or falls back to a default when that queue is empty. The wait window's text is kept
 * between calls so that every record can include it. GuionInstalado puts the service in place and,
 * on destruction, reports unused answers and a leftover hourglass.
 */
#include "support/dialogos_guion.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace tpv::prueba {

namespace {

// Sees only the cursor on top of Qt's override stack, which is null when there is none; an
// hourglass under another override cursor does not count.
bool reloj_visible()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// Searches nested widgets too, and any echo mode other than Normal counts as masked.
bool enmascara(const QDialog& dialogo)
{
    for (const QLineEdit* l : dialogo.findChildren<QLineEdit*>())
        if (l->echoMode() != QLineEdit::Normal)
            return true;
    return false;
}

QString lugar(const std::source_location& donde)
{
    return QStringLiteral(" (%1:%2)").arg(QFileInfo(QString::fromUtf8(donde.file_name())).fileName()).arg(donde.line());
}

}  // namespace

QString nombre_respuesta(Respuesta r)
{
    switch (r) {
    case Respuesta::Ninguna: return QStringLiteral("Ninguna");
    case Respuesta::Aceptar: return QStringLiteral("Aceptar");
    case Respuesta::Cancelar: return QStringLiteral("Cancelar");
    case Respuesta::Si: return QStringLiteral("Si");
    case Respuesta::No: return QStringLiteral("No");
    case Respuesta::Reintentar: return QStringLiteral("Reintentar");
    }
    // Reached only by a value outside the named answers, which is then shown as its number.
    return QString::number(int(r));
}

// Captures the pointer and wait message at the moment of the call, so it has to run before any
// answer or handler can change them.
DialogoMostrado DialogosGuion::visto(DialogoMostrado::Tipo tipo, const QString& texto, const QString& titulo) const
{
    DialogoMostrado d{tipo, texto, titulo};
    d.reloj = reloj_visible();
    d.espera = espera_;
    return d;
}

Respuesta DialogosGuion::mensaje(const QString& texto, const QString& titulo, Icono icono, Botones botones)
{
    DialogoMostrado d = visto(DialogoMostrado::Tipo::Mensaje, texto, titulo);
    d.icono = icono;
    d.botones = botones;
    mostrados.push_back(d);
    if (!mensajes_.empty()) {
        // The scripted answer is returned as it is, without comparing it with the buttons on
        // offer.
        Respuesta r = mensajes_.front().valor;
        mensajes_.pop_front();
        return r;
    }
    // An OK-only box leaves nothing to choose, so going unscripted does not add to the count.
    if (botones != Botones::Aceptar)
        ++sin_guion;
    switch (botones) {
    case Botones::Aceptar: return Respuesta::Aceptar;
    case Botones::SiNo: return Respuesta::No;
    default: return Respuesta::Cancelar;
    }
}

std::optional<QString> DialogosGuion::entrada(const QString& pregunta, const QString& titulo, const QString& inicial,
                                              bool oculta)
{
    DialogoMostrado d = visto(DialogoMostrado::Tipo::Entrada, pregunta, titulo);
    d.inicial = inicial;
    d.oculta = oculta;
    mostrados.push_back(d);
    if (!entradas_.empty()) {
        // A scripted nullopt also cancels the box, but being scripted it is not counted in
        // sin_guion.
        auto r = entradas_.front().valor;
        entradas_.pop_front();
        return r;
    }
    ++sin_guion;
    return std::nullopt;
}

// Never calls exec(): the handler works directly on the dialog object and its return value becomes
// the result.
int DialogosGuion::ejecuta(QDialog& dialogo)
{
    DialogoMostrado d =
        visto(DialogoMostrado::Tipo::Modal, QString::fromUtf8(dialogo.metaObject()->className()), dialogo.windowTitle());
    d.oculta = enmascara(dialogo);
    mostrados.push_back(d);
    if (!modales_.empty()) {
        // Moved out and removed before it runs, so a modal window opened from inside the handler
        // takes the next one in the queue.
        auto f = std::move(modales_.front().valor);
        modales_.pop_front();
        int r = f(dialogo);
        // Keeps dialogo.result() equal to the returned code, replacing any result the handler set
        // through accept() or reject().
        dialogo.setResult(r);
        return r;
    }
    ++sin_guion;
    dialogo.setResult(QDialog::Rejected);
    return QDialog::Rejected;
}

QString DialogosGuion::abrir_fichero(const QString& titulo, const QString& carpeta, const QString& filtro)
{
    DialogoMostrado d = visto(DialogoMostrado::Tipo::AbrirFichero, {}, titulo);
    d.inicial = carpeta;
    d.filtro = filtro;
    mostrados.push_back(d);
    // Open and save dialogs share this queue, so paths must be scripted in the order the two kinds
    // appear. The empty path stands for a cancelled dialog.
    if (ficheros_.empty()) {
        ++sin_guion;
        return {};
    }
    QString r = ficheros_.front().valor;
    ficheros_.pop_front();
    return r;
}

QString DialogosGuion::guardar_fichero(const QString& titulo, const QString& carpeta, const QString& filtro)
{
    DialogoMostrado d = visto(DialogoMostrado::Tipo::GuardarFichero, {}, titulo);
    d.inicial = carpeta;
    d.filtro = filtro;
    mostrados.push_back(d);
    if (ficheros_.empty()) {
        ++sin_guion;
        return {};
    }
    QString r = ficheros_.front().valor;
    ficheros_.pop_front();
    return r;
}

void DialogosGuion::espera_mostrada(const QString& texto)
{
    // The number is how many dialogs had been recorded by then, which places the wait window among
    // them.
    esperas << QStringLiteral("+%1 %2").arg(texto).arg(mostrados.size());
    espera_ = texto;
}

void DialogosGuion::espera_cerrada()
{
    esperas << QStringLiteral("- %1").arg(mostrados.size());
    espera_.clear();
}

QStringList DialogosGuion::textos() const
{
    QStringList r;
    for (const auto& d : mostrados)
        if (d.tipo == DialogoMostrado::Tipo::Mensaje)
            r << d.texto;
    return r;
}

// Lists leftovers queue by queue, not in the order they were scripted, and removes nothing.
QStringList DialogosGuion::sin_usar() const
{
    QStringList r;
    for (const auto& m : mensajes_)
        r << QStringLiteral("responde(%1)").arg(nombre_respuesta(m.valor)) + lugar(m.donde);
    for (const auto& e : entradas_)
        r << (e.valor ? QStringLiteral("escribe(\"%1\")").arg(*e.valor) : QStringLiteral("escribe(cancelled)")) +
                 lugar(e.donde);
    for (const auto& m : modales_)
        r << QStringLiteral("en_modal(...)") + lugar(m.donde);
    for (const auto& f : ficheros_)
        r << QStringLiteral("elige_fichero(\"%1\")").arg(f.valor) + lugar(f.donde);
    return r;
}

GuionInstalado::GuionInstalado() : reloj_al_instalar_(reloj_visible())
{
    auto nuevo = std::make_unique<DialogosGuion>();
    // Taken before the move, which leaves `nuevo` empty. From then on the installed service owns
    // the object and guion_ only points to it.
    guion_ = nuevo.get();
    anterior_ = instala_dialogos(std::move(nuevo));
}

GuionInstalado::~GuionInstalado()
{
    // Must be read before the previous service is put back: the scripted one is handed back by
    // that call and destroyed at once, leaving guion_ dangling.
    const QStringList sobran = guion_->sin_usar();
    // An hourglass already showing at installation is not blamed on this test.
    const bool reloj = !reloj_al_instalar_ && reloj_visible();
    instala_dialogos(std::move(anterior_));
    if (!sobran.isEmpty())
        ADD_FAILURE() << "Scripted answers no dialog asked for:\n  " << sobran.join(QStringLiteral("\n  ")).toStdString();
    if (reloj) {
        ADD_FAILURE() << "The hourglass pointer is still showing at the end of the test.";
        // Each call removes one override cursor, so nested ones need the loop; otherwise the
        // hourglass would carry over into the next test.
        while (reloj_visible())
            QGuiApplication::restoreOverrideCursor();
    }
}

}  // namespace tpv::prueba

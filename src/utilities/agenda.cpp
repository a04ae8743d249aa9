/*
 * Shows the notes of one day in a grid beside a month calendar, and saves that day before another
 * takes its place. The state that matters is `dia_`, the day on screen, and `mostrado_`, the notes
 * as last read or saved, against which the grid is compared to find changes. A change of day runs
 * in a fixed order: save under the old `dia_`, set the new one, lay out the empty slots, then read
 * the stored notes over them.
 */
#include "utilities/agenda.h"

#include "platform/errores.h"
#include "utilities/rejilla_notas.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolBar>
#include <QVBoxLayout>

namespace tpv {

frmUtiAgenda::frmUtiAgenda(QWidget* padre) : VentanaMesa(false, padre)
{
    setObjectName(QStringLiteral("frmUtiAgenda"));
    setWindowTitle(TituloAgenda);

    construye_barra({QString(), QStringLiteral("ayuda"), QStringLiteral("salir")}, [](int posicion) -> QString {
        switch (posicion) {
        case 2: return QStringLiteral("Ayuda.");
        case 3: return QStringLiteral("Cierra esta ventana y vuelve al menu principal.");
        default: return {};
        }
    });

    calendario_ = new QCalendarWidget(this);
    calendario_->setObjectName(QStringLiteral("mvAgenda"));
    calendario_->setFirstDayOfWeek(Qt::Monday);
    calendario_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendario_->setGridVisible(false);
    calendario_->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    calendario_->setSelectedDate(QDate::currentDate());

    rejilla_ = new RejillaNotas({{QStringLiteral("Hora"), 600, Qt::AlignCenter, 5},
                                 {QStringLiteral("Descripción"), 3715, Qt::AlignLeft | Qt::AlignVCenter, 0}},
                                LineasAgenda, this);
    rejilla_->setObjectName(QStringLiteral("gridAgenda"));
    rejilla_->setMinimumSize(320, 230);
    inicio_entradas();

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(toolFichero());
    izquierda->addWidget(calendario_);
    izquierda->addStretch();
    auto* todo = new QHBoxLayout(this);
    todo->addLayout(izquierda);
    todo->addWidget(rejilla_, 1);
    todo->setSizeConstraint(QLayout::SetFixedSize);

    connect(calendario_, &QCalendarWidget::selectionChanged, this, [this] { elige_dia(calendario_->selectedDate()); });
    filtra_hijos();
}

void frmUtiAgenda::muestra_datos()
{
    dia_ = QDate::currentDate();
    {
        // With signals blocked, setting the date does not enter `elige_dia`, which would start by
        // trying to save.
        const QSignalBlocker b(calendario_);
        calendario_->setSelectedDate(dia_);
    }
    inicio_entradas();
    muestra_dia(dia_);
}

void frmUtiAgenda::inicio_entradas()
{
    rejilla_->cancela();
    for (int f = 0; f < LineasAgenda; ++f) {
        rejilla_->pon_texto(f, 0, hora_agenda(f + 1));
        rejilla_->pon_texto(f, 1, QString());
    }
    rejilla_->setCurrentCell(0, 1);
}

void frmUtiAgenda::muestra_dia(const QDate& dia)
{
    mostrado_ = fichero()->lee_dia(dia);
    for (const NotaAgenda& n : mostrado_) {
        if (n.linea < 1 || n.linea > LineasAgenda)
            continue;
        if (!n.hora.isEmpty())
            rejilla_->pon_texto(n.linea - 1, 0, n.hora);
        rejilla_->pon_texto(n.linea - 1, 1, n.texto);
    }
}

DiaAgenda frmUtiAgenda::notas() const
{
    DiaAgenda r;
    for (int f = 0; f < LineasAgenda; ++f)
        r.push_back({f + 1, rejilla_->texto(f, 0), rejilla_->texto(f, 1)});
    return r;
}

// An edit still open counts as a change. Otherwise the grid is reduced by `notas_a_guardar` to the
// form in which `mostrado_` is kept, so the two can be compared.
bool frmUtiAgenda::cambiado() const
{
    return rejilla_->editando() || notas_a_guardar(notas()) != mostrado_;
}

FinGuardado frmUtiAgenda::guarda()
{
    // Confirmed before the grid is read, so that text still being typed enters `nuevas`.
    rejilla_->confirma();
    const DiaAgenda nuevas = notas();
    const FinGuardado r = guarda_con(
        [&] { return fichero()->guarda_dia(dia_, mostrado_, nuevas); },
        QStringLiteral("La agenda de este día ha sido modificada en otra ventana desde que se mostró."),
        [this] {
            inicio_entradas();
            muestra_dia(dia_);
        });
    // Only a completed save moves the base of comparison; after any other result the input still
    // counts as changed.
    if (r == FinGuardado::Guardado)
        mostrado_ = notas_a_guardar(nuevas);
    return r;
}

bool frmUtiAgenda::elige_dia(const QDate& dia)
{
    if (!Cargado() || !dia.isValid() || dia == dia_)
        return false;
    // `dia_` has not moved yet, so it serves to put the calendar back on the day still shown.
    if (guarda() != FinGuardado::Guardado) {
        const QSignalBlocker b(calendario_);
        calendario_->setSelectedDate(dia_);
        return false;
    }
    dia_ = dia;
    inicio_entradas();
    // Emptied before reading: if the read does not complete, the notes of the previous day are not
    // taken as those of the new one.
    mostrado_.clear();
    ejecuta_comando([this] { muestra_dia(dia_); });
    return true;
}

}  // namespace tpv

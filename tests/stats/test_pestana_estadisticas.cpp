// The statistics tab in the customer window: F5 fills it on a worker, the level-0 guard asks
// once per run, another record or a filter change empties it, F8 prints it and F9 its selected
// rows (to PDF, read back), a cancel keeps what was read, and a date box holding no date stops
// the fill with the rows' captions alone; the company window's tab; every window's tab on its
// page.
#include "stats/pestana_acumulados.h"
#include "stats/pestana_documentos.h"
#include "stats/pestana_estadisticas.h"
#include "stats/pestanas_estadisticas.h"

#include "base/error.h"
#include "base/variables.h"
#include "company/acceso_empresa.h"
#include "companyfile/apertura.h"
#include "companyfile/registro_empresa.h"
#include "data/conexion.h"
#include "masters/registro_empresas.h"
#include "platform/impresoras.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/maestros/verificador.h"
#include "shell/contrasenas.h"
#include "shell/pregunta_contrasena.h"
#include "shell/vista_listado.h"
#include "support/empresa_prueba.h"
#include "support/entorno.h"
#include "support/ficha_prueba.h"
#include "support/otra_instancia.h"
#include "pestanas_prueba.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace tpv {
namespace {

class PestanaCliente : public prueba::PestanasPrueba {
protected:
    void SetUp() override
    {
        PestanasPrueba::SetUp();
        registra_ventana_empresas(principal.get());
        prepara_pestanas();
        ticket(1, 7, 10.0, 20.0);
        ticket(2, 7, 8.0, 5.0);
    }

    // The customer window on customer 7, its statistics tab shown.
    PestanaEstadisticas* abre_tab()
    {
        return abre_pestana<PestanaEstadisticas>(QStringLiteral("frmClientes"),
                                                 {{QStringLiteral("CodigoBusqueda"), QStringLiteral("7")}}, v_);
    }

    static QStringList filas(const PestanaEstadisticas* p) { return filas_lista(p->lista(), QLatin1Char('=')); }

    // The masked password prompt answers `texto`.
    void contrasena(const QString& texto)
    {
        g().en_modal([texto](QDialog& d) {
            auto* p = qobject_cast<frmPreguntaContrasena*>(&d);
            EXPECT_NE(p, nullptr);
            if (!p)
                return int(QDialog::Rejected);
            p->texRespuesta()->setText(texto);
            p->btnAceptar()->click();
            return int(QDialog::Accepted);
        });
    }

    FicheroMaestro* v_ = nullptr;
};

TEST_F(PestanaCliente, F5FillsTheListOnceAndAnotherRecordOrAFilterChangeEmptiesIt)
{
    PestanaEstadisticas* p = abre_tab();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lista()->filas(), 0);
    EXPECT_EQ(p->lista()->objectName(), "lvEstadisticas");
    pulsa(Qt::Key_F5);
    const QStringList r = filas(p);
    ASSERT_EQ(r.size(), 12);
    EXPECT_EQ(r.mid(0, 4), QStringList({"Saldo Actual=3,00", "Nº Total Tickets=2", "Importe Total Tickets=18,00",
                                        "Importe Cobrado en Tickets=15,00"}));
    // With Ctrl held F5 does nothing.
    p->chkIncluir()->click();
    EXPECT_EQ(p->lista()->filas(), 0);
    p->lista()->setFocus();
    pulsa(Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(p->lista()->filas(), 0);
    pulsa(Qt::Key_F5);
    EXPECT_EQ(p->lista()->filas(), 12);

    // The date boxes follow their check box; typing in one empties the list.
    EXPECT_FALSE(p->texDesde()->isEnabled());
    p->chkFecha()->click();
    EXPECT_TRUE(p->texDesde()->isEnabled());
    pulsa(Qt::Key_F5);
    EXPECT_EQ(p->lista()->filas(), 12);
    p->texDesde()->setText(QStringLiteral("0"));
    EXPECT_EQ(p->lista()->filas(), 0);

    p->chkFecha()->click();
    pulsa(Qt::Key_F5);
    EXPECT_EQ(p->lista()->filas(), 12);
    v_->mueve_siguiente();
    procesa();
    EXPECT_EQ(v_->texto(0), "8");
    EXPECT_EQ(p->lista()->filas(), 0);
}

// Another instance of the program, a process of its own, beside the window whose tab was just
// filled on a connection of the worker's own: the journal this instance writes into stays, each
// instance sees what the other saves, and a change the other made to the record shown is not
// written over.
TEST_F(PestanaCliente, AfterAFillAnotherInstanceSeesOurSavesAndOurSaveSeesItsChanges)
{
    PestanaEstadisticas* p = abre_tab();
    ASSERT_NE(p, nullptr);
    pulsa(Qt::Key_F5);
    ASSERT_EQ(p->lista()->filas(), 12);
    const QString ruta = carpeta.fichero(QStringLiteral("01.MDB"));
    const QString consulta = QStringLiteral("SELECT \"Domicilio\", \"Observaciones\" FROM \"Clientes\" WHERE \"Codigo\" = 7");
    const prueba::SalidaInstancia leida = prueba::otra_instancia(ruta, {consulta});
    ASSERT_TRUE(leida.bien) << leida.error.toStdString();
    EXPECT_EQ(leida.filas, QStringList{QStringLiteral("|")});
    EXPECT_TRUE(QFileInfo::exists(ruta + QStringLiteral("-wal")));

    escribe(v_, 3, QStringLiteral("Calle Mayor 1"));
    ASSERT_TRUE(v_->guarda_registro());
    EXPECT_EQ(prueba::otra_instancia(ruta, {consulta}).filas, QStringList{QStringLiteral("Calle Mayor 1|")});

    const prueba::SalidaInstancia cambio = prueba::otra_instancia(
        ruta, {QStringLiteral("UPDATE \"Clientes\" SET \"Observaciones\" = 'Paga los viernes' WHERE \"Codigo\" = 7")});
    ASSERT_TRUE(cambio.bien) << cambio.error.toStdString();
    escribe(v_, 1, QStringLiteral("Bar Central S.L."));
    g().responde(Respuesta::No);
    EXPECT_FALSE(v_->guarda_registro());
    ASSERT_FALSE(g().textos().isEmpty());
    EXPECT_TRUE(g().textos().constLast().startsWith(
        QStringLiteral("El registro ha sido modificado por otro usuario desde que se mostró.")))
        << g().textos().constLast().toStdString();
    EXPECT_EQ(fila(QStringLiteral("Clientes"), 7).value(QStringLiteral("Razon Social")), QStringLiteral("Bar Central"));
    EXPECT_EQ(prueba::otra_instancia(ruta, {consulta}).filas,
              QStringList{QStringLiteral("Calle Mayor 1|Paga los viernes")});
}

TEST_F(PestanaCliente, ADateRangeWithoutADateStopsWithTheCaptionsAlone)
{
    PestanaEstadisticas* p = abre_tab();
    ASSERT_NE(p, nullptr);
    p->chkFecha()->click();
    p->texDesde()->setText(QStringLiteral("01-03-2025"));
    p->pulsa(QStringLiteral("actualizar"));
    const QStringList r = filas(p);
    ASSERT_EQ(r.size(), 12);
    EXPECT_EQ(r.at(1), "Nº Total Tickets=");
    EXPECT_TRUE(mostrados().join(QLatin1Char('|')).contains(QStringLiteral("Fecha incorrecta.")));
    // With both dates the range holds the first ticket only.
    p->texHasta()->setText(QStringLiteral("01-03-2025"));
    p->pulsa(QStringLiteral("actualizar"));
    EXPECT_EQ(filas(p).at(1), "Nº Total Tickets=1");
}

TEST_F(PestanaCliente, TheLevelZeroGuardAsksOncePerRunAndARefusalLeavesTheListAsItWas)
{
    escribe_contrasena(0, crea_verificador(QStringLiteral("uno")));
    PestanaEstadisticas* p = abre_tab();
    ASSERT_NE(p, nullptr);
    contrasena(QStringLiteral("mal"));
    p->pulsa(QStringLiteral("actualizar"));
    EXPECT_EQ(p->lista()->filas(), 0);
    EXPECT_TRUE(mostrados().contains(QStringLiteral("Contraseña incorrecta. Acceso denegado.")));
    contrasena(QStringLiteral("uno"));
    p->pulsa(QStringLiteral("actualizar"));
    EXPECT_EQ(p->lista()->filas(), 12);
    const int antes = static_cast<int>(mostrados().size());
    p->pulsa(QStringLiteral("actualizar"));
    EXPECT_EQ(static_cast<int>(mostrados().size()), antes);
    EXPECT_EQ(p->lista()->filas(), 12);
}

TEST_F(PestanaCliente, F8PrintsTheListWithTheRecordInTheTitleToPdf)
{
    PestanaEstadisticas* p = abre_tab();
    ASSERT_NE(p, nullptr);
    pulsa(Qt::Key_F5);
    const std::optional<QString> texto = imprime_pdf(QStringLiteral("estadisticas.pdf"));
    if (!texto)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(texto->contains(QStringLiteral("Estadísticas del cliente : 7 - Bar Central"))) << texto->toStdString();
    EXPECT_TRUE(texto->contains(QStringLiteral("Importe Cobrado en Tickets")));
    EXPECT_TRUE(texto->contains(QStringLiteral("15,00")));
}

TEST_F(PestanaCliente, CompaniesLeftOutForTheirPasswordAreNamedUnderTheList)
{
    otra_empresa(crea_verificador(QStringLiteral("clave")));
    PestanaEstadisticas* p = abre_tab();
    ASSERT_NE(p, nullptr);
    p->chkIncluir()->click();
    p->pulsa(QStringLiteral("actualizar"));
    EXPECT_EQ(filas(p).at(1), "Nº Total Tickets=2");
    EXPECT_FALSE(p->etiAviso()->isHidden());
    EXPECT_EQ(p->etiAviso()->text(), "No se han incluido las empresas con contraseña: 2 - Otra (02.MDB)");
    // Emptied with the list.
    p->chkIncluir()->click();
    EXPECT_TRUE(p->etiAviso()->isHidden());
}

TEST_F(PestanaCliente, ACompanyPasswordAnsweredInTheRunLetsItsFileBeIncluded)
{
    const QString guardada = crea_verificador(QStringLiteral("clave"));
    otra_empresa(guardada);
    contrasena(QStringLiteral("mala"));
    EXPECT_FALSE(pide_contrasena_empresa(QStringLiteral("02.MDB")));
    EXPECT_FALSE(contrasena_empresa_dada(QStringLiteral("02.MDB"), guardada));
    contrasena(QStringLiteral("clave"));
    EXPECT_TRUE(pide_contrasena_empresa(QStringLiteral("02.MDB")));
    EXPECT_TRUE(contrasena_empresa_dada(QStringLiteral("02.MDB"), guardada));

    PestanaEstadisticas* p = abre_tab();
    ASSERT_NE(p, nullptr);
    p->chkIncluir()->click();
    p->pulsa(QStringLiteral("actualizar"));
    EXPECT_TRUE(p->etiAviso()->isHidden()) << p->etiAviso()->text().toStdString();
}

TEST_F(PestanaCliente, AFailingQueryIsReportedAndTheNoteSaysTheFiguresAreIncomplete)
{
    prueba::quita_tabla(otra_empresa(), QStringLiteral("Recibos de Clientes"));
    PestanaEstadisticas* p = abre_tab();
    ASSERT_NE(p, nullptr);
    p->chkIncluir()->click();
    p->pulsa(QStringLiteral("actualizar"));
    // The open company was read whole; the other one up to its receipts.
    const QStringList r = filas(p);
    ASSERT_EQ(r.size(), 12);
    EXPECT_EQ(r.at(2), "Importe Total Tickets=18,00");
    EXPECT_EQ(r.at(9), "Importe Ultima Factura=");
    EXPECT_FALSE(p->etiAviso()->isHidden());
    EXPECT_TRUE(p->etiAviso()->text().startsWith(QStringLiteral("Las cifras están incompletas: ")))
        << p->etiAviso()->text().toStdString();
    EXPECT_TRUE(mostrados().join(QLatin1Char('|')).contains(QStringLiteral("Recibos de Clientes")))
        << mostrados().join(QLatin1Char('|')).toStdString();
}

// Another company's file that is damaged is named as the file at fault, whether its fault shows
// when it is attached or while its rows are read; the open company is not called damaged and
// reads on as before.
TEST_F(PestanaCliente, ADamagedOtherCompanyIsNamedAndTheOpenOneReadsOn)
{
    const struct {
        const char* nombre;
        prueba::Dano dano;
    } casos[] = {
        {"its header", prueba::Dano::Cabecera},
        {"cut in half", prueba::Dano::Cortado},
        {"the pages of its receipts", prueba::Dano::Tabla},
    };
    PestanaEstadisticas* p = abre_tab();
    ASSERT_NE(p, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(carpeta.fichero(QStringLiteral("02.MDB")));
        const QString otra = otra_empresa();
        prueba::dana_fichero(otra, c.dano, QStringLiteral("Recibos de Clientes"));
        g().mostrados.clear();
        p->chkIncluir()->setChecked(true);
        p->pulsa(QStringLiteral("actualizar"));
        EXPECT_EQ(mostrados(),
                  QStringList{texto_error(nerror::BaseDatos,
                                          QStringLiteral("El fichero %1 está dañado; recupere esa empresa de una copia "
                                                         "de seguridad")
                                              .arg(QFileInfo(otra).absoluteFilePath()))});
        EXPECT_TRUE(p->etiAviso()->text().startsWith(QStringLiteral("Las cifras están incompletas: El fichero ")))
            << p->etiAviso()->text().toStdString();

        g().mostrados.clear();
        p->chkIncluir()->setChecked(false);
        p->pulsa(QStringLiteral("actualizar"));
        EXPECT_EQ(mostrados(), QStringList());
        EXPECT_EQ(filas(p).value(2), "Importe Total Tickets=18,00");
        EXPECT_TRUE(comprueba_integridad(base_datos()));
    }
}

TEST_F(PestanaCliente, EveryWindowWithStatisticsGetsItsTabOnItsOwnPage)
{
    const struct {
        const char* ventana;
        int pagina;
    } casos[] = {{"frmClientes", 3}, {"frmProveedores", 3}, {"frmArticulos", 2}, {"frmFamilias", 2},
                 {"frmTiposImpuestos", 2}, {"frmZonas", 2}, {"frmDependientes", 1}, {"frmCajas", 1},
                 {"frmRepresentantes", 1}};
    for (const auto& c : casos) {
        FicheroMaestro* v = abre(QString::fromLatin1(c.ventana));
        ASSERT_NE(v, nullptr) << c.ventana;
        auto* p = v->findChild<PestanaEstadisticas*>();
        ASSERT_NE(p, nullptr) << c.ventana;
        EXPECT_EQ(v->tabFichero()->indexOf(p->parentWidget()), c.pagina) << c.ventana;
        EXPECT_TRUE(v->tabFichero()->isTabEnabled(c.pagina)) << c.ventana;
        EXPECT_EQ(p->descripcion().ventana, QString::fromLatin1(c.ventana));
    }
    // The agent window: statistics on page 1, accumulations on page 2, the documents tab on the
    // documents page.
    FicheroMaestro* r = abre(QStringLiteral("frmRepresentantes"));
    ASSERT_NE(r, nullptr);
    auto* a = r->findChild<PestanaAcumulados*>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(r->tabFichero()->indexOf(a->parentWidget()), 2);
    EXPECT_TRUE(r->tabFichero()->isTabEnabled(2));
    EXPECT_EQ(r->tabFichero()->tabText(3), "&Documentos");
    auto* d = r->tabFichero()->widget(3)->findChild<MarcoEstadisticas*>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d, static_cast<MarcoEstadisticas*>(r->findChild<PestanaDocumentos*>()));
}

TEST_F(PestanaCliente, F9PrintsOnlyTheSelectedRows)
{
    PestanaEstadisticas* p = abre_tab();
    ASSERT_NE(p, nullptr);
    pulsa(Qt::Key_F5);
    ASSERT_EQ(p->lista()->filas(), 12);
    // "Nº Total Tickets" and "Importe Cobrado en Tickets"
    for (int fila : {1, 3})
        p->lista()->selectionModel()->select(p->lista()->model()->index(fila, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(p->lista()->seleccionadas(), (QList<int>{1, 3}));
    p->lista()->setFocus();
    const std::optional<QString> texto = imprime_pdf(QStringLiteral("seleccion.pdf"), Qt::Key_F9);
    if (!texto)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(texto->contains(QStringLiteral("Estadísticas del cliente : 7 - Bar Central"))) << texto->toStdString();
    EXPECT_TRUE(texto->contains(QStringLiteral("Nº Total Tickets"))) << texto->toStdString();
    EXPECT_TRUE(texto->contains(QStringLiteral("Importe Cobrado en Tickets")));
    EXPECT_TRUE(texto->contains(QStringLiteral("15,00")));
    for (const char* fuera : {"Saldo Actual", "Importe Total Tickets", "18,00", "Nº Total Facturas"})
        EXPECT_FALSE(texto->contains(QString::fromUtf8(fuera))) << fuera;
}

// Cancelling a fill that is under way: the figures read so far stand, the rest of the walk is not
// read, and the note says the figures are incomplete.
TEST_F(PestanaCliente, CancellingAFillKeepsWhatWasReadAndSaysTheFiguresAreIncomplete)
{
    // The other company holds a ticket of customer 7 too.
    const QString otra = otra_empresa();
    prueba::inserta_filas(otra, QStringLiteral("Cabecera ") + QString::fromLatin1(TipoTickets),
                          {{{QStringLiteral("Numero"), 1},
                            {QStringLiteral("Fecha"), QDate(2025, 3, 9)},
                            {QStringLiteral("Moneda"), 2},
                            {QStringLiteral("Cliente"), 7},
                            {QStringLiteral("Total Documento"), 100.0}}});
    PestanaEstadisticas* p = abre_tab();
    ASSERT_NE(p, nullptr);
    p->chkIncluir()->click();
    const int porFichero = CalculoEstadisticas(p->descripcion(), false).consultas_por_fichero();
    // Another program holds the other file whole: the walk, having read the open company, waits
    // on it. Then the operator cancels, and the file is let go.
    auto otroPrograma = std::make_unique<prueba::EscritorRetenido>(otra, true);
    bool cancelado = false;
    QElapsedTimer espera;
    espera.start();
    QTimer reloj;
    reloj.setInterval(10);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        auto* d = p->findChild<QProgressDialog*>();
        const bool leidaLaPrimera = d && d->value() >= porFichero;
        if (!leidaLaPrimera && espera.elapsed() < 10000)
            return;
        reloj.stop();
        if (leidaLaPrimera) {
            const QList<QPushButton*> botones = d->findChildren<QPushButton*>();
            EXPECT_EQ(botones.size(), 1);
            if (!botones.isEmpty()) {
                EXPECT_EQ(botones.constFirst()->text(), "Cancelar");
                botones.constFirst()->click();
                cancelado = true;
            }
        }
        otroPrograma.reset();
    });
    reloj.start();
    p->pulsa(QStringLiteral("actualizar"));
    reloj.stop();
    otroPrograma.reset();
    ASSERT_TRUE(cancelado);
    // The open company's figures, without the other file's ticket.
    const QStringList r = filas(p);
    ASSERT_EQ(r.size(), 12);
    EXPECT_EQ(r.mid(0, 4), QStringList({"Saldo Actual=3,00", "Nº Total Tickets=2", "Importe Total Tickets=18,00",
                                        "Importe Cobrado en Tickets=15,00"}));
    EXPECT_FALSE(p->etiAviso()->isHidden());
    EXPECT_EQ(p->etiAviso()->text(), "Cálculo cancelado: las cifras están incompletas.");
    // A cancel is no failure: no error box.
    EXPECT_FALSE(mostrados().join(QLatin1Char('|')).contains(QStringLiteral("error"))) << mostrados().join(QLatin1Char('|')).toStdString();
    // The next fill reads both files whole again.
    p->pulsa(QStringLiteral("actualizar"));
    EXPECT_EQ(filas(p).at(1), "Nº Total Tickets=3");
    EXPECT_TRUE(p->etiAviso()->isHidden());
}

// The company window's own tab: every document and treasury table of the file, its two balances,
// the title naming the company alone.
TEST_F(PestanaCliente, TheCompanyWindowFillsItsTabAndPrintsItUnderTheCompanysName)
{
    inserta(TablaDatosEmpresa, {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nombre"), QStringLiteral("Tienda Uno")}});
    inserta(QStringLiteral("Cabecera ") + TipoFacturasVenta, {{QStringLiteral("Numero"), 1},
                                                              {QStringLiteral("Fecha"), QDate(2025, 3, 4)},
                                                              {QStringLiteral("Moneda"), 1},
                                                              {QStringLiteral("Cliente"), 7},
                                                              {QStringLiteral("Total Documento"), 16638.6}});
    inserta(QStringLiteral("Cabecera ") + TipoFacturasCompra, {{QStringLiteral("Numero"), 1},
                                                               {QStringLiteral("Fecha"), QDate(2025, 3, 5)},
                                                               {QStringLiteral("Moneda"), 2},
                                                               {QStringLiteral("Total Documento"), 30.0}});
    inserta(QStringLiteral("Gastos"), {{QStringLiteral("Numero Gasto"), 1},
                                       {QStringLiteral("Fecha"), QDate(2025, 3, 6)},
                                       {QStringLiteral("Importe"), 12.5},
                                       {QStringLiteral("Moneda"), 2}});
    principal->abre_ventana(QStringLiteral("frmEmpresas"));
    procesa();
    QMdiSubWindow* s = principal->area()->activeSubWindow();
    auto* v = s ? qobject_cast<FicheroMaestro*>(s->widget()) : nullptr;
    ASSERT_NE(v, nullptr);
    auto* p = muestra_pestana<PestanaEstadisticas>(v);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(v->tabFichero()->tabText(v->tabFichero()->currentIndex()), "&Estadísticas");
    pulsa(Qt::Key_F5);
    const QStringList r = filas(p);
    ASSERT_EQ(r.size(), 22);
    // 16.638,6 pts. are 100,00; the tickets are no part of the company's figures.
    EXPECT_EQ(r.mid(0, 4), QStringList({"Saldo Actual=70,00", "Saldo Tesoreria=-12,50", "Fecha Ultima Factura=04-03-2025",
                                        "Importe Ultima Factura=100,00"}));
    EXPECT_EQ(r.at(21), "Importe Total Gastos=12,50");
    EXPECT_EQ(p->lista()->columnas().at(0).titulo, "Concepto");
    EXPECT_EQ(p->lista()->columnas().at(1).titulo, "Importe");

    const std::optional<QString> texto = imprime_pdf(QStringLiteral("empresa.pdf"));
    if (!texto)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(texto->contains(QStringLiteral("Estadísticas de la empresa : Tienda Uno"))) << texto->toStdString();
    EXPECT_TRUE(texto->contains(QStringLiteral("Saldo Tesoreria")));
}

TEST_F(PestanaCliente, ValuesSortByTheirValueNotTheirText)
{
    for (int n = 3; n <= 11; ++n)
        ticket(n, 7, 1.0, 1.0);
    PestanaEstadisticas* p = abre_tab();
    ASSERT_NE(p, nullptr);
    p->pulsa(QStringLiteral("actualizar"));
    p->lista()->ordena(1, Qt::DescendingOrder);
    // 27,00 of tickets before the 11 tickets (as text "9,00" would come first), the empty date
    // rows last.
    EXPECT_EQ(p->lista()->celdas(0), QStringList({"Importe Total Tickets", "27,00"}));
    EXPECT_EQ(p->lista()->celdas(1), QStringList({"Importe Cobrado en Tickets", "24,00"}));
    EXPECT_EQ(p->lista()->celdas(2), QStringList({"Nº Total Tickets", "11"}));
    EXPECT_EQ(p->lista()->celdas(11).at(1), "");
}

// Run by hand with TPV_CAPTURAS set to a folder, to look at the tab.
TEST_F(PestanaCliente, DISABLED_Screenshots)
{
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    PestanaEstadisticas* p = abre_tab();
    ASSERT_NE(p, nullptr);
    v_->window()->resize(1100, 720);
    v_->window()->show();
    p->pulsa(QStringLiteral("actualizar"));
    procesa();
    v_->window()->grab().save(carpeta + QStringLiteral("/estadisticas_cliente.png"));
}

}  // namespace
}  // namespace tpv

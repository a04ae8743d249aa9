// The statistics tab in the customer window: F5 fills it on a worker, the level-0 guard asks
// once per run, another record or a filter change empties it, F8 prints it (to PDF, read back),
// and a date box holding no date stops the fill with the rows' captions alone.
#include "stats/pestana_estadisticas.h"
#include "stats/pestanas_estadisticas.h"

#include "base/variables.h"
#include "company/acceso_empresa.h"
#include "companyfile/apertura.h"
#include "data/conexion.h"
#include "platform/impresoras.h"
#include "rules/tipos_documento.h"
#include "rules/verificador.h"
#include "shell/contrasenas.h"
#include "shell/pregunta_contrasena.h"
#include "shell/vista_listado.h"
#include "support/entorno.h"
#include "support/ficha_prueba.h"
#include "pestanas_prueba.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace tpv {
namespace {

class PestanaCliente : public prueba::PestanaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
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
    const QString pdf = carpeta.fichero(QStringLiteral("estadisticas.pdf"));
    g().elige_fichero(pdf);
    ASSERT_TRUE(selecciona_impresora(ImpresoraPdf));
    pulsa(Qt::Key_F8);
    const std::optional<QString> texto = prueba::texto_pdf(pdf);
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

TEST_F(PestanaCliente, EveryWindowWithStatisticsGetsItsTabOnItsOwnPage)
{
    const struct {
        const char* ventana;
        int pagina;
    } casos[] = {{"frmClientes", 3}, {"frmProveedores", 3}, {"frmArticulos", 2}, {"frmFamilias", 2},
                 {"frmTiposImpuestos", 2}, {"frmZonas", 2}, {"frmDependientes", 1}, {"frmCajas", 1}};
    for (const auto& c : casos) {
        FicheroMaestro* v = abre(QString::fromLatin1(c.ventana));
        ASSERT_NE(v, nullptr) << c.ventana;
        auto* p = v->findChild<PestanaEstadisticas*>();
        ASSERT_NE(p, nullptr) << c.ventana;
        EXPECT_EQ(v->tabFichero()->indexOf(p->parentWidget()), c.pagina) << c.ventana;
        EXPECT_TRUE(v->tabFichero()->isTabEnabled(c.pagina)) << c.ventana;
        EXPECT_EQ(p->descripcion().ventana, QString::fromLatin1(c.ventana));
    }
    // The sales agents' figures are not built: their page stays off.
    FicheroMaestro* r = abre(QStringLiteral("frmRepresentantes"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->findChild<PestanaEstadisticas*>(), nullptr);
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

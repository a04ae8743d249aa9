// The accounting link window: its settings and defaults, the checks before a run, a whole run
// through the scripted dialogs, the descriptions of the range as the first window of a company,
// and a picture of it for a person to look at.
#include "options/enlace_contaplus.h"

#include "base/ajustes.h"
#include "data/conexion.h"
#include "options/registro_opciones.h"
#include "output/tabla_dbase.h"
#include "support/dialogos_guion.h"
#include "shell/ventana_principal.h"
#include "support/empresa_prueba.h"
#include "support/ficha_prueba.h"
#include "support/textos_cortados.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tpv {
namespace {

using prueba::EmpresaAbierta;

// Each test gets its own open company from the base, plus a fresh dialog script, because
// googletest builds a new fixture object for every test. Records and settings written by a test go
// to that company.
class EnlaceContaplus : public EmpresaAbierta {
protected:
    // Stands in for the person at the dialogs. Answers are queued with responde before the click
    // that raises the dialogs, in the order in which they will appear; ultimo and textos then tell
    // what was shown.
    prueba::GuionInstalado guion;
};

TEST_F(EnlaceContaplus, OpensWithTheDefaultAccountsAndAFolderUnderTheHome)
{
    frmEnlaceContaplus v;
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Enlace con Contaplus"));
    EXPECT_EQ(v.comFichero->count(), 6);
    EXPECT_EQ(v.comFichero->currentText(), QStringLiteral("Facturas de Venta"));
    EXPECT_EQ(v.bdCampo(0)->text(), QDir(QDir::homePath()).filePath(QStringLiteral("CONTA/TMP")));
    // Indexed by field number, so it needs an entry for each value below Campos. Entry 0 is a
    // filler: the folder depends on the home directory and is checked on the line above.
    const QStringList esperado{"", "430", "400", "477", "472", "475", "7", "7000001", "6000001", "5700001", "", "", "5700001"};
    for (int i = 1; i < frmEnlaceContaplus::Campos; ++i)
        EXPECT_EQ(v.bdCampo(i)->text(), esperado[i]) << i;
    EXPECT_EQ(v.bdCampo(7)->maxLength(), 7);  // the sub-account length of "Nivel Subcuenta:"

    // Written after v was built and read by a second window, since the fields are filled on
    // construction. A level of 9 shows in field 6 and also becomes the maximum length of the
    // sub-account fields, such as field 12.
    escribe_ajuste(QStringLiteral("ContaPlus"), QStringLiteral("Nivel"), QStringLiteral("9"));
    escribe_ajuste(QStringLiteral("ContaPlus"), QStringLiteral("Clientes"), QString());  // empty: the default
    frmEnlaceContaplus otra;
    EXPECT_EQ(otra.bdCampo(6)->text(), QStringLiteral("9"));
    EXPECT_EQ(otra.bdCampo(1)->text(), QStringLiteral("430"));
    EXPECT_EQ(otra.bdCampo(12)->maxLength(), 9);
}

TEST_F(EnlaceContaplus, OpensCentredInTheWorkArea)
{
    // Centred while it was built, before it had a frame in the area, it opened at the top left.
    frmTPV principal;
    principal.preguntar_al_cerrar = false;
    principal.resize(1280, 800);
    principal.show();
    QApplication::processEvents();
    QMdiSubWindow* marco = principal.muestra_hija(new frmEnlaceContaplus);
    // Showing a child window posts layout and move events, and handling those can post more, so a
    // single round may leave the frame short of its final place.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const QRect area = principal.area()->viewport()->rect();
    // Stops here if the frame does not fit the area: the centring sums below would give negative
    // offsets and prove nothing.
    ASSERT_LT(marco->width(), area.width());
    ASSERT_LT(marco->height(), area.height());
    EXPECT_TRUE(area.contains(marco->geometry()));
    // The one pixel of tolerance absorbs the halving of an odd difference, as in 801 / 2 = 400.
    EXPECT_NEAR(marco->x(), (area.width() - marco->width()) / 2, 1);
    EXPECT_NEAR(marco->y(), (area.height() - marco->height()) / 2, 1);
}

TEST_F(EnlaceContaplus, TheDocumentDescribedStaysInsideItsFrameWithALongName)
{
    // An invoice's date, total and customer ran past the frame of "Selección de datos".
    inserta(QStringLiteral("Clientes"), QVariantMap{{"Codigo", 27800}, {"Razon Social", QStringLiteral("Farmacia Ramírez y Hermanos del Ensanche")}});
    // Cliente matches the Codigo inserted above, which is how the description finds the long name.
    // A five-digit code and a total with decimals make the line longer still.
    inserta(QStringLiteral("Cabecera Facturas de Venta"),
            QVariantMap{{"Numero", 1}, {"Fecha", QDate(2024, 12, 19)}, {"Cliente", 27800}, {"Total", 1822.11}});
    frmTPV principal;
    principal.preguntar_al_cerrar = false;
    principal.resize(1024, 768);
    principal.show();
    QApplication::processEvents();
    auto* v = new frmEnlaceContaplus;
    principal.muestra_hija(v);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    for (int campo : {frmEnlaceContaplus::CampoDesde, frmEnlaceContaplus::CampoHasta}) {
        // Setting the text from code does not take the focus out of the field, so the description
        // is asked for directly.
        v->bdCampo(campo)->setText(QStringLiteral("1"));
        v->describe(campo);
    }
    QApplication::processEvents();
    // Guards the check that follows: an empty label would never be cut off, and the test would
    // pass without having measured the long name.
    ASSERT_TRUE(v->etiNombre(frmEnlaceContaplus::CampoDesde)->text().contains(QStringLiteral("Ensanche")));
    EXPECT_EQ(prueba::controles_cortados(v), QStringList());
}

TEST_F(EnlaceContaplus, AnEmptyRangeOrANoStopsTheRunWithNothingWritten)
{
    frmEnlaceContaplus v;
    // Both ends of the range are still empty, so the run stops at the first one with a message and
    // does not reach the confirmation.
    v.btnProcesar->click();
    ASSERT_NE(guion->ultimo(), nullptr);
    EXPECT_EQ(guion->ultimo()->texto, QStringLiteral("Desde Número. Campo a rellenar obligatorio."));
    v.bdCampo(frmEnlaceContaplus::CampoDesde)->setText(QStringLiteral("1"));
    v.bdCampo(frmEnlaceContaplus::CampoHasta)->setText(QStringLiteral("9"));
    guion->responde(Respuesta::No);
    v.btnProcesar->click();
    EXPECT_EQ(guion->ultimo()->texto, QStringLiteral("¿Confirma el inicio del proceso?"));
    EXPECT_EQ(guion->ultimo()->titulo, QStringLiteral("Enlace con Contaplus"));
    // The window shows a level of 7 by default, yet the stored setting is still empty: settings
    // are written after the confirmation, not while the window opens or the range is checked.
    EXPECT_EQ(lee_ajuste(QStringLiteral("ContaPlus"), QStringLiteral("Nivel")), QString());
}

TEST_F(EnlaceContaplus, AConfirmedRunStoresTheSettingsWritesTheFilesAndSaysHowMany)
{
    inserta(QStringLiteral("Ingresos"), QVariantMap{{"Numero Ingreso", 15}, {"Fecha", QDate(2004, 12, 20)}, {"Importe", 10.0}});
    frmEnlaceContaplus v;
    // The folder is made beforehand because a typed folder has to exist for the run to go on.
    ASSERT_TRUE(QDir(carpeta.ruta()).mkpath(QStringLiteral("enlace")));
    v.comFichero->setCurrentText(QStringLiteral("Ingresos"));
    v.bdCampo(0)->setText(carpeta.fichero(QStringLiteral("enlace")));
    v.bdCampo(frmEnlaceContaplus::CampoDesde)->setText(QStringLiteral("1"));
    v.bdCampo(frmEnlaceContaplus::CampoHasta)->setText(QStringLiteral("20"));
    // No receipt has the number 20, so the description keeps its captions with an empty date, a
    // zero amount and no payer. An unknown number is not an error.
    v.describe(frmEnlaceContaplus::CampoHasta);
    EXPECT_EQ(v.etiNombre(frmEnlaceContaplus::CampoHasta)->text(), QStringLiteral("Fecha:  Importe: 0 Causante: "));
    v.bdCampo(frmEnlaceContaplus::CampoHasta)->setText(QStringLiteral("15"));
    v.describe(frmEnlaceContaplus::CampoHasta);
    // The check ends at the caption of the amount, leaving the way the number is formatted out of
    // this test.
    EXPECT_TRUE(v.etiNombre(frmEnlaceContaplus::CampoHasta)->text().startsWith(QStringLiteral("Fecha: 20-12-2004 Importe: ")));
    // Two dialogs are expected, in this order: the question that starts the run and the closing
    // message with the count.
    guion->responde(Respuesta::Si);
    guion->responde(Respuesta::Aceptar);
    v.btnProcesar->click();
    ASSERT_NE(guion->ultimo(), nullptr);
    // The range 1 to 15 holds the single receipt 15, hence a count of 1. The text is compared
    // character by character, the double space included.
    EXPECT_EQ(guion->ultimo()->texto, QStringLiteral("Proceso teminado con éxito.\n1  Ingresos traspasados."));
    // The treasury account was not touched in the window, so a confirmed run stores the defaults
    // shown as well as what was typed.
    EXPECT_EQ(lee_ajuste(QStringLiteral("ContaPlus"), QStringLiteral("Tesoreria")), QStringLiteral("5700001"));
    // One receipt produces two rows in the journal file.
    EXPECT_EQ(filas_dbase(QDir(carpeta.fichero(QStringLiteral("enlace"))).filePath(QStringLiteral("XDIARIO.DBF"))).size(), 2);
}

TEST_F(EnlaceContaplus, TheDefaultLinkFolderIsMadeOnFirstUseAndATypedOneMustExist)
{
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    // The default folder hangs from the home directory, so HOME is pointed at a temporary one to
    // keep the test out of the real home.
    const QByteArray antes = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(casa.path()));
    // Puts HOME back from a destructor, so that it happens even when an ASSERT leaves the test
    // early. Being declared after casa, it runs before the temporary directory is removed.
    struct DevuelveCasa {
        QByteArray casa;
        ~DevuelveCasa() { qputenv("HOME", casa); }
    } devuelve{antes};
    inserta(QStringLiteral("Ingresos"), QVariantMap{{"Numero Ingreso", 15}, {"Fecha", QDate(2004, 12, 20)}, {"Importe", 10.0}});
    const QString defecto = QDir(casa.path()).filePath(QStringLiteral("CONTA/TMP"));

    // Built after HOME was changed, since the default folder is worked out on construction.
    frmEnlaceContaplus v;
    ASSERT_EQ(v.bdCampo(0)->text(), defecto);
    v.comFichero->setCurrentText(QStringLiteral("Ingresos"));
    v.bdCampo(frmEnlaceContaplus::CampoDesde)->setText(QStringLiteral("15"));
    v.bdCampo(frmEnlaceContaplus::CampoHasta)->setText(QStringLiteral("15"));
    // Three answers this time: the confirmation, the notice that the folder was made, and the
    // closing message.
    guion->responde(Respuesta::Si);
    guion->responde(Respuesta::Aceptar);
    guion->responde(Respuesta::Aceptar);
    v.btnProcesar->click();
    EXPECT_EQ(guion->textos(),
              (QStringList{QStringLiteral("¿Confirma el inicio del proceso?"),
                           QStringLiteral("Se ha creado la carpeta de enlace \"%1\".").arg(QDir::toNativeSeparators(defecto)),
                           QStringLiteral("Proceso teminado con éxito.\n1  Ingresos traspasados.")}));
    EXPECT_EQ(filas_dbase(QDir(defecto).filePath(QStringLiteral("XDIARIO.DBF"))).size(), 2);

    // Once it stands, nothing more is said about it.
    guion->mostrados.clear();
    // The list of dialogs was emptied above, so the count of two covers this run alone: the
    // question and the closing message, without the notice.
    guion->responde(Respuesta::Si);
    guion->responde(Respuesta::Aceptar);
    v.btnProcesar->click();
    EXPECT_EQ(guion->textos().size(), 2);

    // A folder the operator typed is never made: a slip of the keyboard would scatter the files.
    const QString tecleada = QDir(casa.path()).filePath(QStringLiteral("CONTA/TPM"));
    // By now CONTA exists, made by the first run, and just its last folder is missing. It would be
    // easy to create, which makes the refusal a matter of the folder not being the default.
    v.bdCampo(0)->setText(tecleada);
    guion->mostrados.clear();
    guion->responde(Respuesta::Si);
    guion->responde(Respuesta::Aceptar);
    v.btnProcesar->click();
    ASSERT_EQ(guion->textos().size(), 2);
    // Message 0 is the confirmation, so the folder is checked after the operator says yes. The
    // ASSERT on the size keeps this index within the list.
    EXPECT_TRUE(guion->textos()[1].contains(QStringLiteral("No existe la carpeta de enlace"))) << guion->textos()[1].toStdString();
    EXPECT_FALSE(QFileInfo::exists(tecleada));
}

// Opened from its menu entry as the company's first window: the choice of the company left its
// shared connection closed, which only a window's load opens again.
class EnlacePrimeraVentana : public prueba::FichaPrueba {};

TEST_F(EnlacePrimeraVentana, TheFirstWindowOfACompanyDescribesTheFirstAndLastDocument)
{
    inserta_parte(QStringLiteral("Clientes"), 12, QStringLiteral("Ultramarinos Pérez"));
    inserta(QStringLiteral("Cabecera Facturas de Venta"),
            QVariantMap{{"Numero", 1}, {"Fecha", QDate(2024, 12, 19)}, {"Cliente", 12}, {"Total", 10.0}});
    inserta(QStringLiteral("Cabecera Facturas de Venta"),
            QVariantMap{{"Numero", 2}, {"Fecha", QDate(2024, 12, 20)}, {"Cliente", 12}, {"Total", 20.0}});
    registra_ventanas_opciones();
    // Comes after the inserts, which need the connection, and before the window opens, so that its
    // load has to open the connection again.
    cierra_base_datos();
    principal->abre_ventana(QStringLiteral("frmEnlaceContaplus"));
    procesa();
    QMdiSubWindow* marco = principal->area()->activeSubWindow();
    // Without an active child window v ends up null as well, and the ASSERT reports it instead of
    // a crash.
    auto* v = marco ? qobject_cast<frmEnlaceContaplus*>(marco->widget()) : nullptr;
    ASSERT_NE(v, nullptr);
    enfoca(v->bdCampo(frmEnlaceContaplus::CampoDesde));
    teclea(QStringLiteral("1"));
    // Moving the focus to the second field leaves the first, and the tab below leaves the second.
    // The descriptions must come from that alone, as describe is not called here.
    enfoca(v->bdCampo(frmEnlaceContaplus::CampoHasta));
    teclea(QStringLiteral("2"));
    tab();
    // A closed connection would have to show up here as an error dialog or below as a description
    // without data.
    EXPECT_EQ(g().textos(), QStringList());
    for (const auto& [campo, fecha] : {std::pair{frmEnlaceContaplus::CampoDesde, "19-12-2024"},
                                       std::pair{frmEnlaceContaplus::CampoHasta, "20-12-2024"}}) {
        const QString texto = v->etiNombre(campo)->text();
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Fecha: ") + QString::fromLatin1(fecha) + QStringLiteral(" Total: ")))
            << campo << " " << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(QStringLiteral(" Cliente: 12 - Ultramarinos Pérez"))) << campo << " " << texto.toStdString();
    }
}

// Runs when disabled tests are asked for and TPV_CAPTURAS names a folder, which must already exist
// because saving a picture does not create it.
TEST_F(EnlaceContaplus, DISABLED_Screenshots)
{
    const QString carpeta_capturas = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta_capturas.isEmpty())
        GTEST_SKIP();
    frmEnlaceContaplus v;
    v.bdCampo(frmEnlaceContaplus::CampoDesde)->setText(QStringLiteral("1"));
    v.bdCampo(frmEnlaceContaplus::CampoHasta)->setText(QStringLiteral("20"));
    // The description is written straight into the label, so the picture needs no invoice or
    // customer in the company.
    v.etiNombre(frmEnlaceContaplus::CampoDesde)->setText(QStringLiteral("Fecha: 15-03-2004 Total: 116,00 Cliente: 12 - Ñandú"));
    v.show();
    v.grab().save(carpeta_capturas + QStringLiteral("/enlace_contaplus.png"));
}

}  // namespace
}  // namespace tpv

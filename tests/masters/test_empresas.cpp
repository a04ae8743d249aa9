// The company window "Datos de Empresa": editing the open company's record and creating new
// companies, with and without a company open.

#include "ficha_prueba.h"

#include "company/empresas.h"
#include "company/nueva_empresa.h"
#include "company/registro_empresa.h"
#include "data/conexion.h"
#include "data/cursor.h"
#include "masters/empresas.h"
#include "masters/registro_empresas.h"
#include "platform/variables.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolBar>

namespace tpv::prueba {
namespace {

class EmpresasPrueba : public FichaPrueba {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        registra_ventana_empresas(principal.get());
        inserta(TablaDatosEmpresa, {{"Codigo", 1},
                                    {"Nombre", "Tienda Uno"},
                                    {"Razon Social", "Tienda Uno S.L."},
                                    {"Año", 2020},
                                    {"Codigo Postal", 8001},
                                    {"Decimales Pesetas", 0},
                                    {"Decimales Euros", 2},
                                    {"Decimales Cantidades", 2},
                                    {"Decimales Descuento", 2},
                                    {"Moneda Principal", 2},
                                    {"Dual", true},
                                    {"Estado", "Pendiente"},
                                    {"Contraseña", ""}});
    }

    // The company window that is in front.
    frmEmpresas* activa()
    {
        QMdiSubWindow* s = principal->area()->activeSubWindow();
        return s ? qobject_cast<frmEmpresas*>(s->widget()) : nullptr;
    }
    frmEmpresas* abre_datos()
    {
        principal->abre_ventana(QStringLiteral("frmEmpresas"));
        procesa();
        return activa();
    }
    frmEmpresas* abre_nueva()
    {
        principal->ganchos().nueva_empresa();
        procesa();
        return activa();
    }
    static QLineEdit* campo(frmEmpresas* v, int i) { return qobject_cast<QLineEdit*>(v->bdCampo(i)); }
    void escribe_en(frmEmpresas* v, int i, const QString& texto)
    {
        for (int p = 0; p < v->tabFichero()->count(); ++p)
            if (v->tabFichero()->widget(p)->isAncestorOf(v->bdCampo(i)))
                v->tabFichero()->setCurrentIndex(p);
        enfoca(v->bdCampo(i));
        campo(v, i)->selectAll();
        pulsa(Qt::Key_Backspace);
        teclea(texto);
    }
    void sin_empresa()
    {
        cierra_base_datos();
        vp().FicheroEmpresa.clear();
        ASSERT_TRUE(QFile::remove(carpeta.fichero(QStringLiteral("01.MDB"))));
    }
    bool ventana_abierta() { return !principal->area()->findChildren<frmEmpresas*>().isEmpty(); }
};

TEST_F(EmpresasPrueba, MuestraEditaYGuardaElRegistroAbierto)
{
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->Cargado());
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(v->texto(1), "Tienda Uno");
    EXPECT_EQ(v->texto(4), "08001");
    EXPECT_EQ(v->comMonedaPrincipal()->currentIndex(), 1);
    EXPECT_EQ(v->chkDual()->text(), "Información Dual (Euros y Pesetas)");
    EXPECT_EQ(v->comEstado()->currentText(), "Pendiente");
    EXPECT_FALSE(v->Modificado());
    EXPECT_FALSE(v->bdCampo(0)->isEnabled());
    EXPECT_FALSE(v->boton("guardar")->isEnabled());
    EXPECT_FALSE(v->tabFichero()->isTabEnabled(2));
    EXPECT_FALSE(v->tabFichero()->isTabEnabled(3));

    escribe_en(v, 1, QStringLiteral("Tienda Nueva"));
    EXPECT_TRUE(v->Modificado());
    EXPECT_TRUE(v->boton("guardar")->isEnabled());
    escribe_en(v, 18, QStringLiteral("3"));
    EXPECT_EQ(v->texto(18), "3");
    EXPECT_FALSE(v->chkContrasena()->isChecked());
    EXPECT_FALSE(v->bdCampo(26)->isEnabled());
    v->chkContrasena()->click();  // tick and type a password
    EXPECT_TRUE(v->bdCampo(26)->isEnabled());
    escribe_en(v, 26, QStringLiteral("secreta"));
    pulsa(Qt::Key_G, Qt::ControlModifier);

    EXPECT_TRUE(g().textos().isEmpty()) << g().textos().join('|').toStdString();
    const QVariantMap f = fila(TablaDatosEmpresa, 1);
    EXPECT_EQ(f.value("Nombre").toString(), "Tienda Nueva");
    EXPECT_EQ(f.value("Decimales Euros").toInt(), 3);
    const QString guardada = f.value("Contraseña").toString();
    EXPECT_FALSE(guardada.isEmpty());
    EXPECT_NE(guardada, "secreta");
    // Options reloaded, caption without the code.
    EXPECT_EQ(vp().DecimalesEuros, 3);
    EXPECT_EQ(principal->windowTitle(), "Tavorino TPV. Empresa: Tienda Nueva");
    // Shown again unchanged; the stored password is never shown.
    EXPECT_FALSE(v->Modificado());
    EXPECT_TRUE(v->chkContrasena()->isChecked());
    EXPECT_EQ(v->texto(26), "");
    EXPECT_FALSE(v->boton("guardar")->isEnabled());
}

TEST_F(EmpresasPrueba, NombreVacioYCancelarNoGuardanNada)
{
    frmEmpresas* v = abre_datos();
    ASSERT_NE(v, nullptr);
    escribe_en(v, 1, QString());
    v->guarda_registro();
    EXPECT_EQ(g().textos(), QStringList{"Nombre:. Campo a rellenar obligatorio."});
    EXPECT_EQ(fila(TablaDatosEmpresa, 1).value("Nombre").toString(), "Tienda Uno");
    EXPECT_TRUE(v->Modificado());

    escribe_en(v, 2, QStringLiteral("Otra"));
    pulsa(Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(v->texto(1), "Tienda Uno");
    EXPECT_EQ(v->texto(2), "Tienda Uno S.L.");
    EXPECT_EQ(fila(TablaDatosEmpresa, 1).value("Razon Social").toString(), "Tienda Uno S.L.");
}

TEST_F(EmpresasPrueba, CreaEmpresaDesdeLaAbiertaConSusMaestros)
{
    inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Cliente Siete"));
    QFile(carpeta.fichero(QStringLiteral("02.MDB"))).open(QIODevice::WriteOnly);  // taken number
    const QString titulo = principal->windowTitle();

    frmEmpresas* v = abre_nueva();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "3");
    EXPECT_TRUE(v->bdCampo(0)->isEnabled());
    EXPECT_EQ(v->texto(1), "");
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    EXPECT_EQ(v->texto(28), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(v->texto(2), "Tienda Uno S.L.");  // starts from the open company's record
    EXPECT_FALSE(v->tabFichero()->isTabVisible(2));
    EXPECT_FALSE(v->tabFichero()->isTabVisible(3));
    EXPECT_TRUE(v->boton("guardar")->isEnabled());

    teclea(QStringLiteral("Tienda Tres"));
    pulsa(Qt::Key_G, Qt::ControlModifier);

    EXPECT_EQ(g().textos(), QStringList{mensaje_empresa_creada("3", "Tienda Tres")});
    ASSERT_TRUE(QFile::exists(carpeta.fichero(QStringLiteral("03.MDB"))));
    const auto nueva = lee_datos_empresa(carpeta.fichero(QStringLiteral("03.MDB")));
    ASSERT_TRUE(nueva.has_value());
    EXPECT_EQ(nueva->campos.value("Codigo").toInt(), 3);
    EXPECT_EQ(nueva->campos.value("Nombre").toString(), "Tienda Tres");
    EXPECT_EQ(nueva->campos.value("Razon Social").toString(), "Tienda Uno S.L.");
    EXPECT_EQ(nueva->campos.value("Año").toInt(), QDate::currentDate().year());
    EXPECT_EQ(datos_empresa(QStringLiteral("03.MDB"), 2), "Tienda Tres");
    // The masters came along; the open company stays open and unchanged.
    {
        ConexionPrivada nueva_db(carpeta.fichero(QStringLiteral("03.MDB")));
        Cursor clientes(nueva_db, QStringLiteral("Clientes"), 0);
        ASSERT_TRUE(clientes.busca(7));
        EXPECT_EQ(clientes.registro().value("Razon Social").toString(), "Cliente Siete");
    }
    EXPECT_EQ(vp().FicheroEmpresa, "01.MDB");
    EXPECT_EQ(principal->windowTitle(), titulo);
    EXPECT_EQ(fila(TablaDatosEmpresa, 1).value("Nombre").toString(), "Tienda Uno");
    procesa();
    EXPECT_FALSE(ventana_abierta());
}

TEST_F(EmpresasPrueba, NumeroExistenteSeRechazaYSigueAnadiendo)
{
    frmEmpresas* v = abre_nueva();
    ASSERT_NE(v, nullptr);
    escribe_en(v, 0, QStringLiteral("01"));
    escribe_en(v, 1, QStringLiteral("Repetida"));
    v->guarda_registro();
    EXPECT_EQ(g().textos(), QStringList{MensajeCodigoExiste});
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(1), "Repetida");
    EXPECT_EQ(fila(TablaDatosEmpresa, 1).value("Nombre").toString(), "Tienda Uno");
    procesa();
    EXPECT_TRUE(ventana_abierta());

    // A number that can make no company file: reported, nothing created, still adding.
    g().mostrados.clear();
    escribe_en(v, 0, QStringLiteral("00"));
    v->guarda_registro();
    ASSERT_EQ(g().mostrados.size(), 1);
    EXPECT_NE(g().mostrados.first().titulo, TituloCrearEmpresa);
    EXPECT_FALSE(QFile::exists(carpeta.fichero(QStringLiteral("00.MDB"))));
    EXPECT_TRUE(v->Anadiendo());
    procesa();
    EXPECT_TRUE(ventana_abierta());

    // Cancel: the open company's record again.
    pulsa(Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(v->texto(1), "Tienda Uno");
}

TEST_F(EmpresasPrueba, PrimeraEmpresaSinNingunaAbierta)
{
    sin_empresa();
    frmEmpresas* v = abre_nueva();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->Cargado());
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(0), "1");
    EXPECT_EQ(v->texto(2), "");
    EXPECT_TRUE(v->bdCampo(2)->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(1));
    EXPECT_FALSE(v->tabFichero()->isTabVisible(2));
    EXPECT_TRUE(g().textos().isEmpty()) << g().textos().join('|').toStdString();

    teclea(QStringLiteral("Primera"));
    escribe_en(v, 2, QStringLiteral("Primera S.A."));
    pulsa(Qt::Key_G, Qt::ControlModifier);

    EXPECT_EQ(g().textos(), QStringList{mensaje_empresa_creada("1", "Primera")});
    const auto nueva = lee_datos_empresa(carpeta.fichero(QStringLiteral("01.MDB")));
    ASSERT_TRUE(nueva.has_value());
    EXPECT_EQ(nueva->campos.value("Codigo").toInt(), 1);
    EXPECT_EQ(nueva->campos.value("Razon Social").toString(), "Primera S.A.");
    EXPECT_TRUE(vp().FicheroEmpresa.isEmpty());  // never opened
    EXPECT_FALSE(hay_base_datos());
    procesa();
    EXPECT_FALSE(ventana_abierta());
}

TEST_F(EmpresasPrueba, DatosEmpresaSinEmpresaAbiertaInformaYSeCierra)
{
    sin_empresa();
    principal->abre_ventana(QStringLiteral("frmEmpresas"));
    procesa();
    EXPECT_EQ(g().mostrados.size(), 1);
    procesa();
    EXPECT_FALSE(ventana_abierta());
}

}  // namespace
}  // namespace tpv::prueba

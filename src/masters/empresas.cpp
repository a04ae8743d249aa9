#include "masters/empresas.h"

#include "masters/controles_ficha.h"

#include "companyfile/apertura.h"
#include "companyfile/empresas.h"
#include "companyfile/nueva_empresa.h"
#include "companyfile/registro_empresa.h"
#include "data/conexion.h"
#include "base/ajustes.h"
#include "base/variables.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/ventana_raiz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>

namespace tpv {

using namespace controles;

namespace {

// The most decimals the up-down of the frame "Decimales" offers; a digit typed goes as typed.
constexpr int MaximoDecimales = 4;

// What the window holds beside the fields of "Datos Empresa": the password typed in the masked
// field and "Totales:", the setting of the decimals of document totals. The box "Contraseña:"
// goes as the field "Contraseña" (ticked when a password is stored).
const QString CampoClaveTecleada = QStringLiteral("Contraseña tecleada");
const QString CampoTotales = QStringLiteral("Totales");

// The names of the two currencies: the settings', or the program's when they are empty.
QString moneda_uno()
{
    const QString t = lee_ajuste(SeccionOpciones, QStringLiteral("TextoMonedaSecundaria"));
    return t.isEmpty() ? QStringLiteral("Pesetas") : t;
}

QString moneda_dos()
{
    const QString t = lee_ajuste(SeccionOpciones, QStringLiteral("TextoMonedaPrincipal"));
    return t.isEmpty() ? QStringLiteral("Euros") : t;
}

// The company record of the open company, or none while the first company is being created.
class OrigenEmpresa final : public OrigenFila {
public:
    bool existe(const QString& codigo) const override { return existe_empresa(codigo); }
    QString propuesta() const override { return primera_empresa_libre(); }
    QSqlDatabase conexion() const override { return hay_base_datos() ? base_datos() : QSqlDatabase(); }

protected:
    std::optional<QVariantMap> lee(bool alta) override
    {
        if (!hay_base_datos() && !vp().FicheroEmpresa.isEmpty())
            asegura_base_datos();
        if (!hay_base_datos()) {
            // Only a new company can start without an open company, from an empty record.
            if (!alta)
                throw ErrorTPV(91, QStringLiteral("No hay ninguna empresa abierta."));
            return std::nullopt;
        }
        const std::optional<DatosEmpresa> d = lee_datos_empresa(base_datos());
        if (!d)
            return std::nullopt;
        QVariantMap fila = d->campos;
        fila.insert(CampoContrasenaEmpresa, d->clave.marcada);
        fila.insert(CampoClaveTecleada, QString());
        fila.insert(CampoTotales, d->totales.isEmpty() ? QStringLiteral("2") : d->totales);
        return fila;
    }
    void escribe(const QVariantMap& valores) override { escribe_datos_empresa(base_datos(), datos(valores)); }
    bool crea(const QVariantMap& valores) override
    {
        return crea_empresa(valores.value(QStringLiteral("Codigo")).toInt(), datos(valores)) !=
               ResultadoNuevaEmpresa::CodigoExiste;
    }

private:
    static DatosEmpresa datos(QVariantMap valores)
    {
        DatosEmpresa d;
        d.clave.marcada = valores.take(CampoContrasenaEmpresa).toBool();
        d.clave.tecleada = valores.take(CampoClaveTecleada).toString();
        d.totales = valores.take(CampoTotales).toString();
        d.campos = valores;
        return d;
    }
};

QList<ControlFicha> controles_empresa()
{
    QList<ControlFicha> r;
    // Code and name above the pages.
    r << campo(0, "Codigo", "Código:", ClaseCampo::Largo, 2, Posicion{})
      << texto(1, "Nombre", "Nombre:", 40, Posicion{-1, 0, 0, 1});

    // "General": the identity of the company.
    ControlFicha correo = texto(11, "E-Mail", "E-Mail:", 50, en(0, 0, 5, 1));
    correo.apertura = Apertura::Correo;
    ControlFicha web = texto(12, "Web", "Web:", 50, en(0, 0, 6, 0));
    web.apertura = Apertura::Web;
    ControlFicha nif = texto(13, "NIF", "N.I.F:", 15, en(0, 0, 6, 1));
    nif.al_salir = AlSalir::Nif;
    r << texto(2, "Razon Social", "Razon Social:", 40, en(0, 0, 0, 0)) << texto(28, "Año", "Año:", 4, en(0, 0, 0, 1))
      << texto(27, "Actividad", "Actividad:", 40, en(0, 0, 1, 0)) << texto(3, "Domicilio", "Domicilio:", 40, en(0, 0, 1, 1))
      << postal(4, "Codigo Postal", 6, en(0, 0, 2, 0)) << texto(5, "Poblacion", "Población:", 40, en(0, 0, 2, 1))
      << texto(6, "Provincia", "Provincia:", 25, en(0, 0, 3, 0)) << texto(7, "Pais", "País:", 25, en(0, 0, 3, 1))
      << texto(8, "Telefono 1", "Telefono 1:", 17, en(0, 0, 4, 0))
      << texto(9, "Telefono 2", "Telefono 2:", 17, en(0, 0, 4, 1)) << texto(10, "Fax", "Fax:", 17, en(0, 0, 5, 0))
      << correo << web << nif
      << texto(14, "Afiliacion", "Afiliación Seg. Social:", 15, en(0, 0, 7, 0))
      << texto(15, "Registro Mercantil", "Reg. Mercantil:", 80, en(0, 0, 7, 1))
      << campo(16, "Observaciones", "Observaciones:", ClaseCampo::Memo, 0, fila_entera(0, 0, 8));

    // "Configuración", the frame "Decimales": the up-down steps each between no decimals and
    // the most any amount uses. The digits go as typed; the record reads them back.
    const struct {
        int indice;
        const char* campo;
        const char* etiqueta;
    } decimales[] = {{17, "Decimales Pesetas", "Pesetas:"},
                     {18, "Decimales Euros", "Euros:"},
                     {19, "Decimales Cantidades", "Cantidades:"},
                     {20, "Decimales Descuento", "Descuento:"},
                     {29, "Totales", "Totales:"}};
    int fila = 0;
    for (const auto& d : decimales) {
        ControlFicha c = pequeno(d.indice, d.campo, d.etiqueta, ClaseCampo::Texto, 0, MaximoDecimales, "",
                                 en(1, 0, fila++, 0));
        c.derecha = false;
        r << c;
    }

    // The options of the whole company. The currency list and "Estado" keep their state when
    // the record's controls are enabled or disabled, as does the password box.
    ControlFicha moneda = lista("comMonedaPrincipal", "Moneda Principal", "Moneda Principal:", {}, 0, -1, en(1, 1, 0, 0));
    moneda.entradas_de = [] {
        return QList<EntradaLista>{{moneda_uno(), QStringLiteral("1")}, {moneda_dos(), QStringLiteral("2")}};
    };
    moneda.conserva_estado = true;
    // The caption of the dual box follows the choice, also when it is the program's.
    moneda.al_cambiar = [](FicheroMaestro& v) {
        const int i = v.lista(QStringLiteral("comMonedaPrincipal"))->currentIndex();
        QCheckBox* dual = v.casilla(QStringLiteral("chkDual"));
        if (i == 0)
            dual->setText(QStringLiteral("Información Dual (") + moneda_uno() + QStringLiteral(" y ") + moneda_dos() + QLatin1Char(')'));
        else if (i == 1)
            dual->setText(QStringLiteral("Información Dual (") + moneda_dos() + QStringLiteral(" y ") + moneda_uno() + QLatin1Char(')'));
    };
    ControlFicha estado = lista("comEstado", "Estado", "Predet. Rec. y Pagos:",
                                {{QStringLiteral("Pagado"), QStringLiteral("Pagado")},
                                 {QStringLiteral("Pendiente"), QStringLiteral("Pendiente")}},
                                0, -1, en(1, 1, 6, 0));
    estado.conserva_estado = true;
    ControlFicha contrasena = casilla("chkContraseña", "Contraseña", "Contraseña:", en(1, 1, 7, 0));
    contrasena.conserva_estado = true;
    ControlFicha clave = texto(26, "Contraseña tecleada", "", 25, en(1, 1, 7, 1));
    clave.oculta = true;
    clave.activo_con = contrasena.casilla;
    r << moneda << casilla("chkDual", "Dual", "", fila_entera(1, 1, 1))
      << casilla("chkRiesgo", "Avisar Riesgo", "Avisar cuando un cliente supere su riesgo máximo", fila_entera(1, 1, 2))
      << casilla("chkBeneficio", "Actualizar PVP", "Actualizar PVP's según Beneficio al comprar", fila_entera(1, 1, 3))
      << casilla("chkTalla", "Preguntar Talla", "Preguntar Talla y Color en Ventas y Compras", fila_entera(1, 1, 4))
      << casilla("chkRapidos", "Tickets Rapidos", "Tickets Rapidos", fila_entera(1, 1, 5)) << estado << contrasena
      << clave;

    // The customers and tills the sales and the treasury take by default, and the picture.
    auto cliente = [](int indice, const char* nombre, const char* etiqueta, int fila) {
        ControlFicha c = busqueda(indice, nombre, etiqueta, 6, "Clientes", "Cliente", fila_entera(1, 2, fila));
        c.campo_nombre = QStringLiteral("Razon Social");
        return c;
    };
    ControlFicha imagen = texto(24, "Archivo Imagen", "Archivo Imagen:", 100, fila_entera(1, 2, 4));
    imagen.al_salir = AlSalir::Imagen;
    r << cliente(21, "Cliente Tickets", "Cliente Tickets Efectivo:", 0)
      << cliente(25, "Cliente Tarjeta", "Cliente Tickets Tarjeta:", 1)
      << busqueda(22, "Caja Recibos", "Caja Predet. Recibos:", 2, "Cajas", "Caja", fila_entera(1, 2, 2))
      << busqueda(23, "Caja Pagos", "Caja Predet. Pagos:", 2, "Cajas", "Caja", fila_entera(1, 2, 3)) << imagen;
    return r;
}

DescripcionFicha descripcion_empresas()
{
    DescripcionFicha d;
    d.nombre = QStringLiteral("frmEmpresas");
    d.titulo = TituloEmpresas;
    d.palabras = {QStringLiteral("Datos Empresa"), QStringLiteral("empresa "), QStringLiteral("de la "),
                  QStringLiteral("una "),          QStringLiteral("la "),      QStringLiteral("mostrada "),
                  QStringLiteral("primera "),      QStringLiteral("ultima "),  QStringLiteral("nueva "),
                  QString()};
    d.mensaje_modificado =
        QStringLiteral("Los datos de la empresa han sufrido modificaciones. ¿Desea guardar los cambios?");
    d.ayuda = 1002;
    d.barra = {QString(),
               QStringLiteral("guardar"),
               QStringLiteral("cancelar"),
               QString(),
               QStringLiteral("actualizar"),
               QString(),
               QStringLiteral("ayuda"),
               QStringLiteral("salir")};
    // The statistics and accumulations of the whole company: present, not available yet.
    d.paginas = {QStringLiteral("&General"), QStringLiteral("&Configuración"), QStringLiteral("&Estadísticas"),
                 QStringLiteral("&Acumulados")};
    d.paginas_registro = 2;
    d.marcos = {{0, QString()}, {1, QStringLiteral("Decimales"), 0}, {1, QString(), 1}, {1, QString(), 1}};
    d.controles = controles_empresa();
    d.imagen = QStringLiteral("ImagenEmpresa");
    d.pagina_imagen = 1;
    d.columna_imagen = 0;
    d.lado_imagen = 150;
    d.tamano = QSize(760, 560);

    d.origen = [] { return std::make_unique<OrigenEmpresa>(); };
    d.alta_conserva = true;
    d.alta_oculta_estadisticas = true;
    d.alta_intro_avanza = false;
    d.al_iniciar = [](FicheroMaestro& v) {
        v.etiCampo(17)->setText(moneda_uno() + QLatin1Char(':'));
        v.etiCampo(18)->setText(moneda_dos() + QLatin1Char(':'));
    };
    d.al_nuevo = [](FicheroMaestro& v) {
        v.pon_texto(28, QString::number(QDate::currentDate().year()));
        if (!v.HayRegistros()) {
            // The first company of an installation starts from the program's own defaults:
            // euros as the main currency, 0 decimals for pesetas and 2 for the rest.
            v.pon_texto(17, QStringLiteral("0"));
            v.pon_texto(18, QStringLiteral("2"));
            v.pon_texto(19, QStringLiteral("2"));
            v.pon_texto(20, QStringLiteral("2"));
            v.lista(QStringLiteral("comMonedaPrincipal"))->setCurrentIndex(1);
        }
        // A new company shows its amounts in its main currency alone; the other one beside
        // them is the operator's choice.
        v.casilla(QStringLiteral("chkDual"))->setChecked(false);
    };
    d.tras_guardar = [](FicheroMaestro& v, bool nuevo) {
        if (nuevo)
            mensaje(mensaje_empresa_creada(v.texto(0), v.texto(1)), Icono::Informacion, Botones::Aceptar,
                    TituloCrearEmpresa);
        else {
            carga_opciones_empresa();  // the options of the company, read back
            // The caption keeps the company's code, as when the company was opened.
            pon_titulo_principal(titulo_empresa(v.texto(0), v.texto(1)));
        }
    };
    return d;
}

}  // namespace

frmEmpresas::frmEmpresas(QWidget* padre) : FicheroMaestro(descripcion_empresas(), padre) {}

}  // namespace tpv

// Field entry of the customer and supplier windows: key filters, the Spanish checks under their
// settings, numbers and dates put into their display form, the risk in the other currency,
// e-mail, web and picture fields, how values are stored and shown, the tax list with a value of
// no entry, and an existing code typed while adding.

#include "support/ficha_prueba.h"
#include "support/globales.h"

#include "base/ajustes.h"
#include "platform/escritorio.h"
#include "base/variables.h"
#include "rules/numeros/conversiones.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QUrl>
#include <QMouseEvent>

using namespace tpv;
using namespace tpv::prueba;

namespace {

struct Ventana {
    const char* nombre;
    const char* tabla;
};

class Campos : public FichaPrueba, public ::testing::WithParamInterface<Ventana> {
protected:
    void SetUp() override
    {
        FichaPrueba::SetUp();
        inserta_parte(tabla(), 1, QStringLiteral("Uno"));
        v = abre(QString::fromUtf8(GetParam().nombre));
    }
    QString tabla() const { return QString::fromUtf8(GetParam().tabla); }
    // Types into a field and leaves it with Tab.
    void deja(int indice, const QString& texto)
    {
        escribe(v, indice, texto);
        tab();
    }
    FicheroMaestro* v = nullptr;
};

TEST_P(Campos, EntryLimitsStopTypingButNeverCutAStoredOrReformattedValue)
{
    // Typing stops at the limit.
    escribe(v, 1, QString(45, QLatin1Char('a')));
    EXPECT_EQ(v->texto(1).size(), 40);
    v->cancela_registro();

    // A stored value longer than its entry field is shown whole and written back unchanged.
    const QString larga = QStringLiteral("/srv/fotos/") + QString(140, QLatin1Char('x')) + QStringLiteral(".jpg");
    inserta_parte(tabla(), 2, QStringLiteral("Dos"), {{"Archivo Imagen", larga}, {"Descuento PP", 99.12346}});
    v->actualiza_fichero();
    v->mueve_ultimo();
    ASSERT_EQ(v->texto(0), "2");
    g().mostrados.clear();  // the picture file does not exist
    EXPECT_EQ(v->texto(18), larga);
    EXPECT_EQ(v->texto(22), "99,12346");  // longer than its six characters
    escribe(v, 2, QStringLiteral("Otro"));
    ASSERT_TRUE(v->guarda_registro());
    EXPECT_EQ(fila(tabla(), 2).value("Archivo Imagen").toString(), larga);
    EXPECT_FLOAT_EQ(fila(tabla(), 2).value("Descuento PP").toFloat(), 99.12346f);

    // The operator may shorten it, not lengthen it.
    auto* imagen = linea(v, 18);
    enfoca(imagen);
    imagen->end(false);
    pulsa(Qt::Key_Backspace);
    EXPECT_EQ(v->texto(18).size(), larga.size() - 1);
    teclea(QStringLiteral("gz"));
    EXPECT_EQ(v->texto(18).size(), larga.size() - 1);
    v->cancela_registro();
}

TEST_P(Campos, KeyFiltersDropWhatAFieldDoesNotTake)
{
    const struct {
        int campo;
        const char* tecleado;
        const char* queda;
    } casos[] = {
        {4, "08a,-001", "08001"},   {24, "1x2", "12"},      {25, "3.1", "31"},
        {22, "a-1 +", "-1"},        {22, "2.5", "2,5"},     {22, "1,2,3", "1,23"},
        {43, "-1500.75", "-1500,75"}, {13, "12345678z", "12345678z"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        escribe(v, c.campo, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(v->texto(c.campo), QString::fromUtf8(c.queda));
    }
    // Typing in a shown record marks it modified at the first key.
    EXPECT_TRUE(v->Modificado());
    EXPECT_TRUE(v->boton("guardar")->isEnabled());
    EXPECT_TRUE(v->boton("cancelar")->isEnabled());
}

TEST_P(Campos, ChoosingInAListMarksTheRecordModifiedButNotWhileAdding)
{
    QComboBox* impuestos = v->lista("comImpuestos");
    v->tabFichero()->setCurrentIndex(1);
    Q_EMIT impuestos->activated(2);
    EXPECT_TRUE(v->Modificado());
    v->cancela_registro();
    v->nuevo_registro();
    escribe(v, 2, QStringLiteral("x"));
    Q_EMIT impuestos->activated(0);
    EXPECT_FALSE(v->Modificado());
    EXPECT_TRUE(v->Anadiendo());
}

TEST_P(Campos, SpanishChecksRunOnlyWhenTheirSettingIsSi)
{
    struct Caso {
        ClaveAjuste ajuste;
        const char* valor;  // nullptr: absent
        int campo;
        const char* tecleado;
        int destino;
        const char* antes;
        const char* despues;
    };
    const Caso casos[] = {
        {ajuste::ComprobarProvincia, "Si", 4, "08001", 6, "Gerona", "Barcelona"},
        {ajuste::ComprobarProvincia, "Si", 4, "8001", 6, "", "Barcelona"},
        {ajuste::ComprobarProvincia, "Si", 4, "28001", 6, "", "Madrid"},
        {ajuste::ComprobarProvincia, "Si", 4, "52001", 6, "Melilla", "Melilla"},
        {ajuste::ComprobarProvincia, "Si", 29, "50001", 31, "", "Zaragoza"},
        {ajuste::ComprobarProvincia, "Si", 38, "08001", 40, "", ""},
        {ajuste::ComprobarProvincia, "si", 4, "08001", 6, "", ""},
        {ajuste::ComprobarProvincia, nullptr, 4, "08001", 6, "", ""},
        {ajuste::ComprobarNIF, "Si", 13, "12345678", 13, "", "12345678Z"},
        {ajuste::ComprobarNIF, "Si", 13, "12345678A", 13, "", "12345678Z"},
        {ajuste::ComprobarNIF, "Si", 13, "X1234567", 13, "", "X1234567"},
        {ajuste::ComprobarNIF, "No", 13, "12345678", 13, "", "12345678"},
        // Entity 2077, office 0024, account 3102575766: check digits 00.
        {ajuste::ComprobarDC, "Si", 36, "3102575766", 35, "99", "00"},
        {ajuste::ComprobarDC, nullptr, 36, "3102575766", 35, "99", "99"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ajuste.clave) + " " + c.tecleado);
        if (c.valor)
            escribe_ajuste(c.ajuste, QString::fromUtf8(c.valor));
        else
            borra_ajuste(c.ajuste);
        linea(v, 33)->setText(QStringLiteral("2077"));
        linea(v, 34)->setText(QStringLiteral("0024"));
        if (c.destino != c.campo)
            linea(v, c.destino)->setText(QString::fromUtf8(c.antes));
        deja(c.campo, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(v->texto(c.destino), QString::fromUtf8(c.despues));
        if (c.campo == 4 || c.campo == 29 || c.campo == 38) {
            EXPECT_EQ(v->texto(c.campo), QString::fromUtf8(c.tecleado));  // the postal code stays as typed
        }
        v->cancela_registro();
    }
    // The bank digits come from the padded entity and office, whichever part is left; a D.C.
    // typed by the operator is overwritten.
    escribe_ajuste(ajuste::ComprobarDC, QStringLiteral("Si"));
    linea(v, 36)->setText(QStringLiteral("95"));
    deja(33, QStringLiteral("49"));
    linea(v, 34)->setText(QStringLiteral("1500"));
    deja(35, QStringLiteral("11"));
    EXPECT_EQ(v->texto(35), QStringLiteral("09"));
    EXPECT_EQ(v->texto(33), QStringLiteral("49"));
}

TEST_P(Campos, NumbersAndDatesTakeTheirDisplayFormWhenLeft)
{
    const struct {
        int campo;
        const char* tecleado;
        const char* queda;
    } casos[] = {
        {22, "2.5", "2,5"},          {43, "1500", "1.500"},      {43, "1500,5", "1500,5"},
        {43, "-", "0"},              {22, "", ""},               {42, "01022005", "01-02-2005"},
        {42, "1-2-05", "01-02-2005"}, {42, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        deja(c.campo, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(v->texto(c.campo), QString::fromUtf8(c.queda));
    }
    EXPECT_TRUE(g().mostrados.isEmpty());
    v->guarda_registro();
    const QVariantMap r = fila(tabla(), 1);
    EXPECT_TRUE(r.value("Antiguedad").isNull());
    EXPECT_FLOAT_EQ(r.value("Riesgo").toFloat(), 0.0f);
    EXPECT_TRUE(v->texto(42).isEmpty());

    // Not a date: said, the focus stays, nothing else moves.
    deja(42, QStringLiteral("31022005"));
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Fecha incorrecta.")});
    EXPECT_EQ(g().ultimo()->titulo, tabla());
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(42));
}

TEST_P(Campos, ValuesAreStoredAndShownInTheirForms)
{
    escribe(v, 4, QStringLiteral("8001"));
    linea(v, 29)->clear();
    linea(v, 21)->clear();
    linea(v, 22)->setText(QStringLiteral("2,5"));
    linea(v, 43)->setText(QStringLiteral("1500,5"));
    linea(v, 42)->setText(QStringLiteral("31-12-2004"));
    const bool clientes = tabla() == QLatin1String("Clientes");
    // The zone takes two digits; the supplier's customer code is a free text of twelve.
    linea(v, 14)->setText(clientes ? QStringLiteral("07") : QStringLiteral("00042"));
    if (clientes) {
        linea(v, 20)->clear();
        linea(v, 23)->clear();
    }
    v->guarda_registro();
    const QVariantMap r = fila(tabla(), 1);
    EXPECT_EQ(r.value("Codigo Postal").toInt(), 8001);
    EXPECT_EQ(r.value("Codigo Postal Banco").toInt(), 0);
    EXPECT_EQ(r.value("Tabla Descuento").toInt(), 0);
    EXPECT_FLOAT_EQ(r.value("Descuento PP").toFloat(), 2.5f);
    EXPECT_FLOAT_EQ(r.value("Riesgo").toFloat(), 1500.5f);
    EXPECT_EQ(r.value("Antiguedad").toDate(), QDate(2004, 12, 31));
    if (clientes) {
        EXPECT_EQ(r.value("Zona").toInt(), 7);
        EXPECT_EQ(r.value("Tarifa").toInt(), 1);
        EXPECT_EQ(r.value("Copias").toInt(), 1);
    } else {
        // A free text, kept as typed.
        EXPECT_EQ(r.value("Codigo Cliente").toString(), "00042");
    }
    EXPECT_EQ(v->texto(4), "08001");
    EXPECT_EQ(v->texto(29), "00000");
    EXPECT_EQ(v->texto(21), "0");
    EXPECT_EQ(v->texto(22), "2,5");
    EXPECT_EQ(v->texto(43), "1500,5");
    EXPECT_EQ(v->texto(42), "31-12-2004");
    EXPECT_EQ(v->texto(14), clientes ? QStringLiteral("7") : QStringLiteral("00042"));
    if (clientes) {
        EXPECT_EQ(v->texto(20), "1");
        EXPECT_EQ(v->texto(23), "1");
    }
}

TEST_P(Campos, ATaxValueOfNoEntryShowsNoChoiceAndIsWrittenBackUnchanged)
{
    inserta_parte(tabla(), 2, QStringLiteral("Dos"), {{"Impuestos", "R"}, {"Portes", "P"}});
    inserta_parte(tabla(), 3, QStringLiteral("Tres"), {{"Impuestos", "X"}, {"Portes", ""}});
    QComboBox* impuestos = v->lista("comImpuestos");
    QComboBox* portes = v->lista("comPortes");
    v->mueve_ultimo();
    ASSERT_EQ(v->texto(0), "3");
    EXPECT_EQ(impuestos->currentIndex(), -1);
    EXPECT_EQ(impuestos->currentText(), QString());
    EXPECT_EQ(portes->currentText(), QStringLiteral("Pagados"));
    escribe(v, 2, QStringLiteral("Titular"));
    v->guarda_registro();
    EXPECT_EQ(fila(tabla(), 3).value("Impuestos").toString(), "X");
    EXPECT_EQ(fila(tabla(), 3).value("Portes").toString(), "P");
    EXPECT_EQ(impuestos->currentIndex(), -1);
    // Duplicated, the copy keeps it too.
    g().escribe(QStringLiteral("9"));
    v->duplica_registro();
    EXPECT_EQ(fila(tabla(), 9).value("Impuestos").toString(), "X");
    // The other rows show their own entry, and an entry chosen is what is stored.
    v->mueve_primero();
    v->mueve_siguiente();
    EXPECT_EQ(impuestos->currentText(), QStringLiteral("I.V.A. + R.E."));
    EXPECT_EQ(portes->currentText(), QStringLiteral("Pagados"));
    v->mueve_siguiente();
    impuestos->setCurrentIndex(0);
    Q_EMIT impuestos->activated(0);
    v->guarda_registro();
    EXPECT_EQ(fila(tabla(), 3).value("Impuestos").toString(), "E");
}

TEST_P(Campos, AnExistingCodeLeftWhileAddingShowsThatRecordAfterAskingIfSomethingWasTyped)
{
    inserta_parte(tabla(), 5, QStringLiteral("Cinco"));
    // Nothing typed yet: that record is shown at once.
    v->nuevo_registro();
    deja(0, QStringLiteral("5"));
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->texto(1), QStringLiteral("Cinco"));
    EXPECT_TRUE(g().mostrados.isEmpty());

    // Something typed: asked first; No keeps the entry and the focus in the code.
    v->nuevo_registro();
    escribe(v, 1, QStringLiteral("Nuevo"));
    escribe(v, 3, QStringLiteral("Calle"));
    g().responde(Respuesta::No);
    deja(0, QStringLiteral("1"));
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Ya existe un ") +
                                        (tabla() == QLatin1String("Clientes") ? QStringLiteral("cliente ")
                                                                              : QStringLiteral("proveedor ")) +
                                        QStringLiteral("con ese código.\n¿Desea ver sus datos? Se perderán los "
                                                       "datos introducidos.")});
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(v->texto(1), QStringLiteral("Nuevo"));
    EXPECT_EQ(v->texto(3), QStringLiteral("Calle"));
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(0));
    // Yes shows the existing record.
    g().responde(Respuesta::Si);
    tab();
    EXPECT_FALSE(v->Anadiendo());
    EXPECT_EQ(v->texto(1), QStringLiteral("Uno"));
    EXPECT_EQ(filas(tabla()), 2);
}

TEST_P(Campos, EMailWebAndPictureOpenThroughTheDesktop)
{
    AbridorGrabado abridor;
    const QList<QUrl>& abiertas = abridor.abiertas;
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString foto = carpeta.fichero(QStringLiteral("foto.png"));
    ASSERT_TRUE(img.save(foto));

    auto doble_clic = [&](int campo) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(v->bdCampo(campo), &e);
        procesa();
    };
    linea(v, 11)->setText(QStringLiteral("ventas@ejemplo.es"));
    doble_clic(11);
    linea(v, 12)->setText(QStringLiteral("www.ejemplo.es"));
    doble_clic(12);
    ASSERT_EQ(abiertas.size(), 2);
    EXPECT_EQ(abiertas.at(0), QUrl(QStringLiteral("mailto:ventas@ejemplo.es")));
    EXPECT_EQ(abiertas.at(1).host(), QStringLiteral("www.ejemplo.es"));

    // The picture: chosen with the file dialog, shown when the field is left, opened on request.
    g().elige_fichero(foto);
    v->btnAbrir(18)->click();
    procesa();
    EXPECT_EQ(v->texto(18), foto);
    EXPECT_FALSE(v->imagen()->pixmap().isNull());
    EXPECT_EQ(g().ultimo()->titulo, QStringLiteral("Abrir imagen"));
    EXPECT_EQ(g().ultimo()->filtro, QStringLiteral("Archivos de imagen (*.bmp *.gif *.jpg *.png)"));
    v->btnEditar(18)->click();
    ASSERT_EQ(abiertas.size(), 3);
    EXPECT_EQ(abiertas.at(2), QUrl::fromLocalFile(foto));
    v->guarda_registro();

    // A missing file: the common error box, and the picture shown stays.
    deja(18, carpeta.fichero(QStringLiteral("no_existe.jpg")));
    ASSERT_EQ(g().textos().size(), 1);
    EXPECT_TRUE(g().textos().at(0).startsWith(QStringLiteral("Se ha producido el error nº 53.")));
    EXPECT_FALSE(v->imagen()->pixmap().isNull());
    // Emptied: no picture.
    deja(18, QString());
    EXPECT_TRUE(v->imagen()->pixmap().isNull());
    // A stored record shows its picture when shown.
    v->cancela_registro();
    EXPECT_FALSE(v->imagen()->pixmap().isNull());
}

TEST_P(Campos, APercentageOrAPaymentDayOutsideItsRangeIsRefusedWhenLeftAndWhenSaved)
{
    const QString porcentaje = QStringLiteral("Descuento P.P.: el valor debe estar entre 0 y 100.");
    auto dia = [](int n) {
        return QStringLiteral("Dia Pago %1: el valor debe estar entre 1 y 31, o ser 0 si no hay ninguno.").arg(n);
    };
    const struct {
        int campo;
        const char* tecleado;
        QString mensaje;  // "" accepted
    } casos[] = {
        {22, "150", porcentaje}, {22, "100,5", porcentaje}, {22, "-1", porcentaje},
        {22, "100", {}},         {22, "0", {}},             {22, "12,5", {}},
        {22, "", {}},            {25, "32", dia(1)},        {25, "99", dia(1)},
        {25, "31", {}},          {25, "1", {}},             {25, "0", {}},
        {25, "", {}},            {26, "40", dia(2)},        {26, "15", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.campo) + " " + c.tecleado);
        g().mostrados.clear();
        deja(c.campo, QString::fromUtf8(c.tecleado));
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(g().mostrados.isEmpty()) << g().textos().join('|').toStdString();
            EXPECT_NE(QApplication::focusWidget(), v->bdCampo(c.campo));
        } else {
            EXPECT_EQ(g().textos(), QStringList{c.mensaje});
            EXPECT_EQ(g().ultimo()->titulo, tabla());
            EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(c.campo));
            EXPECT_EQ(v->texto(c.campo), QString::fromUtf8(c.tecleado));
        }
    }
    // Saved with the value still in the field (Ctrl+G moves no focus): refused the same way, and
    // nothing is written.
    v->cancela_registro();
    g().mostrados.clear();
    escribe(v, 22, QStringLiteral("250"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(g().textos(), QStringList{porcentaje});
    EXPECT_TRUE(v->Modificado());
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(22));
    EXPECT_EQ(fila(tabla(), 1).value("Descuento PP").toDouble(), 0.0);
    escribe(v, 22, QStringLiteral("25"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(fila(tabla(), 1).value("Descuento PP").toDouble(), 25.0);
}

TEST_P(Campos, ASaveOrAPageChangeLeavesTheFieldBeingTypedByItsOwnRule)
{
    // The NIF's letter is worked out when the box is left: a save straight from the box stores it.
    escribe_ajuste(ajuste::ComprobarNIF, QStringLiteral("Si"));
    escribe(v, 13, QStringLiteral("12345678"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(v->Modificado());
    EXPECT_EQ(fila(tabla(), 1).value("NIF").toString(), QStringLiteral("12345678Z"));
    EXPECT_EQ(v->texto(13), QStringLiteral("12345678Z"));

    // A page left with a value its field refuses: told, and the page stays with the focus in it.
    g().mostrados.clear();
    escribe(v, 22, QStringLiteral("150"));
    ASSERT_EQ(v->tabFichero()->currentIndex(), 1);
    v->tabFichero()->setCurrentIndex(0);
    procesa();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Descuento P.P.: el valor debe estar entre 0 y 100.")});
    EXPECT_EQ(v->tabFichero()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(22));
    EXPECT_EQ(v->texto(22), QStringLiteral("150"));
    // Corrected there, the page changes and the value shows in its form.
    escribe(v, 22, QStringLiteral("12,50"));
    v->tabFichero()->setCurrentIndex(0);
    procesa();
    EXPECT_EQ(v->tabFichero()->currentIndex(), 0);
    EXPECT_EQ(v->texto(22), QStringLiteral("12,5"));
    EXPECT_EQ(g().mostrados.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Terceros, Campos,
                         ::testing::Values(Ventana{"frmClientes", "Clientes"}, Ventana{"frmProveedores", "Proveedores"}),
                         [](const ::testing::TestParamInfo<Ventana>& i) { return std::string(i.param.tabla); });

}  // namespace

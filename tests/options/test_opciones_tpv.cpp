// The device settings window "Dipositivos", driven headless: what it shows, what it writes,
// its models, its port rules and the port mapping.
#include "base/ajustes.h"
#include "options/modelos_dispositivos.h"
#include "options/opciones_tpv.h"
#include "output/puertos_prueba.h"
#include "output/canal_tickets.h"
#include "output/claves_dispositivos.h"
#include "platform/errores.h"
#include "platform/host_dispositivos.h"
#include "platform/impresoras.h"
#include "support/dialogos_guion.h"
#include "support/empresa_prueba.h"
#include "support/entorno.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <map>

namespace tpv {
namespace {

using namespace dispositivo;

QString clave_texto(ClaveAjuste c)
{
    return QString::fromUtf8(c.clave);
}

// The events carry text but no key code, so a field's filter has to judge the characters
// themselves. A key such as Backspace needs an event of its own.
void teclea(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        QKeyEvent pulsa(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &pulsa);
    }
}

// The match is exact, case included. setCurrentIndex() signals nothing when the entry is already
// the current one, which is why tests that need a model to run choose a different one first. A
// failed ASSERT here leaves only this helper; the test goes on.
void elige(QComboBox* lista, const QString& texto)
{
    const int i = lista->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    lista->setCurrentIndex(i);
}

// Every key as the window stores it with nothing stored before: the models' sequences for
// the codes that were never stored, the defaults for the rest.
std::map<QString, QString> escritos_sin_nada()
{
    std::map<QString, QString> e;
    for (const ClaveDispositivo& c : claves_dispositivos) {
        // Two sources in order: the value for a key never stored, then the value shown. A key with
        // neither is expected as an empty text, not as a missing key.
        QString v = c.sin_guardar ? QString::fromUtf8(c.sin_guardar) : QString();
        if (v.isEmpty() && c.mostrado)
            v = QString::fromUtf8(c.mostrado);
        e[clave_texto(c.clave)] = v;
    }
    // These assignments come after the loop so that they win over whatever the table gave for the
    // same keys.
    for (ClaveAjuste c : {TicketInmediato, AbrirTickets, ActivarBascula, ActivarVisor})
        e[clave_texto(c)] = QStringLiteral("No");
    e[clave_texto(FormatoImpresora1)] = QString();  // no company, no formats
    return e;
}

// Replaces the installed printers and the offered devices, which are shared by the whole process,
// with fixed ones, so that no result depends on the computer running the tests. Everything
// replaced is put back in TearDown().
class OpcionesTPV : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installing a provider hands back the previous one, and the fixture owns it until
        // TearDown() returns it.
        anteriorImpresoras = instala_proveedor_impresoras(std::make_unique<ImpresorasFijas>(QStringList{"Caja"}));
        anteriorDispositivos = dispositivos_ofrecidos();
        dispositivos_ofrecidos() = [] { return QStringList{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/usb/lp0", "/dev/usb/lp1"}; };
    }
    void TearDown() override
    {
        instala_proveedor_impresoras(std::move(anteriorImpresoras));
        dispositivos_ofrecidos() = anteriorDispositivos;
        // Put back after every test, including those that never changed them, so a test that
        // replaces them need not clean up.
        pruebas_dispositivos() = pruebasReales;
    }

    // Copied when the fixture is built, before any test body can replace the tests.
    PruebasDispositivos pruebasReales = pruebas_dispositivos();

    std::unique_ptr<ProveedorImpresoras> anteriorImpresoras;
    std::function<QStringList()> anteriorDispositivos;
    prueba::CarpetaTemporal carpeta;
    prueba::GuionInstalado guion;
};

TEST_F(OpcionesTPV, WithNothingStoredItShowsTheStartingValuesAndWritesThemAllOnClosing)
{
    {
        frmOpcionesTPV w;
        EXPECT_EQ(w.windowTitle(), "Dipositivos");
        EXPECT_EQ(w.tabTPV->currentIndex(), 0);
        // The entry each list shows with nothing stored; the ticket format list is apart because
        // it has no entry at all.
        const std::pair<QComboBox*, const char*> listas[] = {
            {w.comTicketModelo, "Epson TM-U200"}, {w.comImprimirTickets, "Si"}, {w.comTicketPuerto, "LPT1"},
            {w.comModelo, "Impresora Epson"},   {w.comPuerto, "LPT1"},         {w.comVisorModelo, "Visor BPM 2 líneas"},
            {w.comVisor, "COM 1"},
        };
        for (const auto& [lista, texto] : listas)
            EXPECT_EQ(lista->currentText(), QString::fromUtf8(texto)) << lista->objectName().toStdString();
        EXPECT_EQ(w.comFormato1->currentIndex(), -1);
        // Box number and expected text. Several of these are filled by the starting models and the
        // rest are defaults of their own; the operator sees no difference.
        const std::pair<int, const char*> campos[] = {
            {50, "40"}, {51, "9600"}, {52, "1"},  {53, "8"},  {54, "N"},  {55, ""},       {57, "29,86,66,0"},
            {58, "27,33,49"}, {63, "27,33,01"}, {40, "27,112,0,25,250"}, {41, "9600"}, {44, "N"}, {3, "13"},
            {4, "1"},   {5, "2"},    {6, "8"},  {7, "5"},  {8, "2"},  {9, "23"},     {10, "24"},
            {11, ""},   {18, ""},    {31, "9600"}, {34, "N"}, {35, "4,1"}, {38, "2"}, {39, "20"}, {73, "80,69"},
        };
        for (const auto& [indice, texto] : campos)
            EXPECT_EQ(w.bdCampo(indice)->text(), QString::fromUtf8(texto)) << indice;
        for (QCheckBox* c : {w.chkTicketInmediato, w.chkAbrirTickets, w.chkBasculas, w.chkVisor})
            EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        // A parallel port: its serial settings cannot be used; the display's always can.
        for (int i : {51, 52, 53, 54, 41, 42, 43, 44})
            EXPECT_FALSE(w.bdCampo(i)->isEnabled()) << i;
        for (int i : {31, 32, 33, 34})
            EXPECT_TRUE(w.bdCampo(i)->isEnabled()) << i;
        EXPECT_TRUE(w.frameTicket->isEnabled());
        w.btnAceptar->click();
    }
    for (const auto& [clave, valor] : escritos_sin_nada()) {
        // Presence is checked apart from the value, because a key that was never stored also reads
        // as empty and some of these are expected to be empty.
        EXPECT_TRUE(hay_ajuste({Seccion, clave.toUtf8().constData()})) << clave.toStdString();
        EXPECT_EQ(lee_ajuste(QString::fromLatin1(Seccion), clave), valor) << clave.toStdString();
    }
}

TEST_F(OpcionesTPV, EveryStoredKeyComesBackTheSameOnClosing)
{
    // Values that differ from every default and every model, as an operator could leave them.
    const std::map<QString, QString> guardados = [] {
        // Built in a lambda that is called at once, so that the finished map can be const. The
        // loop gives every key a number and the lines below replace those that need an entry of a
        // list, a switch or a special case.
        std::map<QString, QString> g;
        int n = 0;
        for (const ClaveDispositivo& c : claves_dispositivos)
            g[clave_texto(c.clave)] = QString::number(10 + n++);  // two digits: every field takes them
        g["TicketModelo"] = "BPM";
        g["TicketInmediato"] = "Si";
        g["FormatoImpresora1"] = "";
        g["ImprimirTickets"] = "Preguntar";
        g["TicketPuerto"] = "COM 3";
        g["TicketParidadPuerto"] = "E";
        g["TicketVelocidadPuerto"] = "115200";  // longer than can be typed: kept whole
        g["TicketInicioDatos"] = "27,64";
        g["ModeloCajon"] = "Serie IGT";
        g["AbrirTickets"] = "Si";
        g["Texto"] = "";  // emptied by the operator: stays empty
        g["PuertoCajon"] = "COM 6";
        g["ActivarBascula"] = "Si";
        g["Id1Bascula"] = "";
        g["Id5Bascula"] = "2100000000000";
        g["VisorModelo"] = "Personalizado";
        g["ActivarVisor"] = "Si";
        g["PuertoVisor"] = "COM 4";
        g["VisorPosicionar2"] = "";
        return g;
    }();
    for (const auto& [clave, valor] : guardados)
        escribe_ajuste(QString::fromLatin1(Seccion), clave, valor);
    // The expected result is the stored one with a single exception, so a key that changes
    // unnoticed makes the test fail.
    std::map<QString, QString> esperados = guardados;
    esperados["Id1Bascula"] = "23";  // an empty identifier shows its default again
    {
        frmOpcionesTPV w;
        // "COM 3" and "COM 6" are serial ports, so the stored values must also leave the serial
        // fields of both devices usable, with no list touched.
        EXPECT_TRUE(w.bdCampo(51)->isEnabled());
        EXPECT_TRUE(w.bdCampo(41)->isEnabled());
        // Loading the drawer's model must not refill a sequence that was stored as empty.
        EXPECT_EQ(w.bdCampo(40)->text(), "");
        w.close();
    }
    for (const auto& [clave, valor] : esperados)
        EXPECT_EQ(lee_ajuste(QString::fromLatin1(Seccion), clave), valor) << clave.toStdString();
}

TEST_F(OpcionesTPV, EachPrinterModelFillsItsPortAndItsCodes)
{
    frmOpcionesTPV w;
    // Marks that no model contains: if choosing a model touched the serial settings, the mark
    // would be gone. setText() gets them in although they could not be typed.
    for (int i : {51, 52, 53, 54})
        w.bdCampo(i)->setText(QStringLiteral("x%1").arg(i));
    for (const ModeloDeImpresora& m : ModelosImpresoraTickets) {
        // Start from another model so that the chosen one always runs.
        elige(w.comTicketModelo, QString::fromUtf8(m.nombre) == "BPM" ? "PosElite" : "BPM");
        elige(w.comTicketModelo, QString::fromUtf8(m.nombre));
        SCOPED_TRACE(m.nombre);
        EXPECT_EQ(w.comTicketPuerto->currentText(), QString::fromUtf8(m.puerto));
        // The model lists its codes by position and CamposModeloImpresora gives the box for each
        // position, so both must keep the same order and length.
        for (std::size_t i = 0; i < m.campos.size(); ++i)
            EXPECT_EQ(w.bdCampo(CamposModeloImpresora[i])->text(), QString::fromUtf8(m.campos[i]));
        // The model's port decides: one beginning with "COM" makes the four serial fields usable,
        // and "LPT1" greys them out.
        const bool serie = QString::fromUtf8(m.puerto).startsWith("COM");
        for (int i : {51, 52, 53, 54}) {
            EXPECT_EQ(w.bdCampo(i)->text(), QStringLiteral("x%1").arg(i));
            EXPECT_EQ(w.bdCampo(i)->isEnabled(), serie);
        }
        EXPECT_TRUE(w.frameTicket->isEnabled());
        EXPECT_TRUE(w.bdCampo(57)->isEnabled());
    }
    // Choosing "Epson TM-U300" shows the paper cut; a system printer greys the port and codes
    // out but keeps what they hold; a model again makes them usable.
    elige(w.comTicketModelo, "Epson TM-U300");
    EXPECT_EQ(w.bdCampo(57)->text(), "27,105");
    // Chosen in between so that box 55 holds "13", the value looked for once the fields are greyed
    // out.
    elige(w.comTicketModelo, "BPM");
    elige(w.comTicketModelo, "[Windows]. Caja");
    EXPECT_FALSE(w.comTicketPuerto->isEnabled());
    EXPECT_FALSE(w.bdCampo(55)->isEnabled());
    EXPECT_FALSE(w.bdCampo(51)->isEnabled());
    EXPECT_EQ(w.bdCampo(55)->text(), "13");
    // These stay usable with a system printer, since they do not depend on a port. The list type
    // is spelled out because the pointers are of different classes.
    for (QWidget* siempre : std::initializer_list<QWidget*>{w.bdCampo(50), w.comFormato1, w.comImprimirTickets,
                                                             w.chkTicketInmediato, w.btnProbarImpresora})
        EXPECT_TRUE(siempre->isEnabled()) << siempre->objectName().toStdString();
    elige(w.comTicketModelo, "BPM");
    EXPECT_TRUE(w.bdCampo(55)->isEnabled());
    EXPECT_TRUE(w.bdCampo(51)->isEnabled());
}

TEST_F(OpcionesTPV, EachDrawerAndDisplayModelFillsItsFields)
{
    frmOpcionesTPV w;
    // Marks for the serial fields of the drawer and of the display; they are checked once, after
    // all the models of both have run.
    for (int i : {41, 42, 43, 44, 31, 32, 33, 34})
        w.bdCampo(i)->setText(QStringLiteral("x%1").arg(i));
    for (const ModeloDeCajon& m : ModelosCajon) {
        // Another model first, as with the printers: choosing the entry already shown would run
        // nothing.
        elige(w.comModelo, QString::fromUtf8(m.nombre) == "IBM" ? "Serie IGT" : "IBM");
        elige(w.comModelo, QString::fromUtf8(m.nombre));
        SCOPED_TRACE(m.nombre);
        EXPECT_EQ(w.comPuerto->currentText(), QString::fromUtf8(m.puerto));
        EXPECT_EQ(w.bdCampo(40)->text(), QString::fromUtf8(m.apertura));
        // As with the printer, the drawer's serial fields follow the port that its model has just
        // chosen.
        for (int i : {41, 42, 43, 44})
            EXPECT_EQ(w.bdCampo(i)->isEnabled(), QString::fromUtf8(m.puerto).startsWith("COM"));
    }
    for (const ModeloDeVisor& m : ModelosVisor) {
        elige(w.comVisorModelo, QString::fromUtf8(m.nombre) == "Visor BPM 1 línea" ? "Personalizado" : "Visor BPM 1 línea");
        elige(w.comVisorModelo, QString::fromUtf8(m.nombre));
        SCOPED_TRACE(m.nombre);
        EXPECT_EQ(w.comVisor->currentText(), QString::fromUtf8(m.puerto));
        // CamposModeloVisor pairs each position of the model with its box, as the printer's table
        // does.
        for (std::size_t i = 0; i < m.campos.size(); ++i)
            EXPECT_EQ(w.bdCampo(CamposModeloVisor[i])->text(), QString::fromUtf8(m.campos[i]));
    }
    for (int i : {41, 42, 43, 44, 31, 32, 33, 34})
        EXPECT_EQ(w.bdCampo(i)->text(), QStringLiteral("x%1").arg(i)) << i;
}

// What the presets send is what the devices expect: every printer cuts its paper, and a drawer
// opened through an ESC/POS printer gets the whole pulse, ESC p m t1 t2, so that the printer
// swallows nothing that follows it.
TEST_F(OpcionesTPV, TheModelsSendWhatTheDevicesExpect)
{
    // Position 3 of a printer model is its paper cut. It is converted to bytes first, so a text
    // that yields no codes fails as well as an empty one.
    for (const ModeloDeImpresora& m : ModelosImpresoraTickets)
        EXPECT_FALSE(codigos_a_texto(QString::fromUtf8(m.campos[3])).isEmpty()) << m.nombre << ": no paper cut";
    for (const ModeloDeCajon& m : ModelosCajon) {
        const QByteArray apertura = codigos_a_texto(QString::fromUtf8(m.apertura));
        // Only sequences beginning with the codes 27,112 are held to the length. "27,112,0,25,250"
        // gives five bytes; "27,112,0" would give three, and the printer would take the next two
        // characters as the pulse times.
        if (apertura.startsWith("\x1b\x70"))
            EXPECT_EQ(apertura.size(), 5) << m.nombre;
    }

    prueba::PuertoParalelo lpt("LPT1");
    prueba::PuertoSerie com("COM 1");
    if (!lpt.valido() || !com.valido())
        GTEST_SKIP() << "no FIFO or pseudo-terminal to stand in for the devices";
    frmOpcionesTPV w;
    // The lengths are given because the third byte is zero and a plain literal would end there.
    // "27,112,0,25,250" becomes 1b 70 00 19 fa: five bytes on the serial port, and seven on the
    // parallel one with the line end added.
    const struct {
        const char* modelo;
        QByteArray bytes;  // what "&Probar Cajón" sends
    } casos[] = {
        {"Impresora Epson", QByteArray("\x1b\x70\x00\x19\xfa\r\n", 7)},
        {"Serie Epson", QByteArray("\x1b\x70\x00\x19\xfa", 5)},
        {"Personalizado", QByteArray("\x1b\x70\x00\x19\xfa\r\n", 7)},
    };
    for (const auto& c : casos) {
        // "IBM" in between makes sure that the model under test really runs and sets its port and
        // its sequence.
        elige(w.comModelo, "IBM");
        elige(w.comModelo, QString::fromUtf8(c.modelo));
        w.btnProbar->click();
        const QByteArray recibido = w.comPuerto->currentText() == "LPT1" ? lpt.recibido(int(c.bytes.size()))
                                                                          : com.recibido(int(c.bytes.size()));
        // Compared as hexadecimal so that a failure can be read: most of these bytes cannot be
        // printed.
        EXPECT_EQ(recibido.toHex(), c.bytes.toHex()) << c.modelo;
    }
    EXPECT_TRUE(guion->textos().isEmpty()) << guion->textos().join("|").toStdString();
}

// The receipt printer may be any printer of the program's list: the installed ones and the PDF
// file, which is there with no printer installed too.
TEST_F(OpcionesTPV, TheModelsEndWithThePrintersAndThePdf)
{
    // Skips the built-in models, which come first in the list, and returns what follows them: the
    // system printers.
    auto modelos = [](const frmOpcionesTPV& w) {
        QStringList r;
        for (int i = int(ModelosImpresoraTickets.size()); i < w.comTicketModelo->count(); ++i)
            r << w.comTicketModelo->itemText(i);
        return r;
    };
    {
        frmOpcionesTPV w;
        EXPECT_EQ(modelos(w), QStringList({"[Windows]. Caja", "[Windows]. PDF (archivo)"}));
    }
    // Now no printer is installed at all. The provider returned here is the fixture's own and can
    // be dropped; the one to restore is still kept in anteriorImpresoras.
    instala_proveedor_impresoras(std::make_unique<ImpresorasFijas>());
    escribe_ajuste(TicketModelo, "[Windows]. PDF (archivo)");
    {
        frmOpcionesTPV w;
        EXPECT_EQ(modelos(w), QStringList{"[Windows]. PDF (archivo)"});
        EXPECT_EQ(w.comTicketModelo->currentText(), "[Windows]. PDF (archivo)");
        // The PDF file counts as a system printer: it has no port or codes to set.
        EXPECT_FALSE(w.frameTicket->isEnabled());
    }
    EXPECT_EQ(lee_ajuste(TicketModelo), "[Windows]. PDF (archivo)");
}

TEST_F(OpcionesTPV, ValuesThatNoEntryCarriesAreWrittenAsTheyShow)
{
    struct Caso {
        const char* clave;
        const char* guardado;
        const char* escrito;
    };
    // Each stored text matches no entry exactly, so the list shows another one and that is what
    // gets written. For example "COM 9" is not offered, the display's model has already put "COM
    // 2", and "COM 2" is stored.
    const Caso casos[] = {
        {"TicketModelo", "[Windows]. Otra", "Epson TM-U200"},  // a printer no longer installed
        {"ImprimirTickets", "si", "Si"},
        {"PuertoCajon", "Impresora", "LPT1"},
        {"TicketPuerto", "Impresora", "LPT1"},
        {"PuertoVisor", "COM 9", "COM 2"},  // the display model's port stays
    };
    for (const Caso& c : casos)
        escribe_ajuste(QString::fromLatin1(Seccion), c.clave, c.guardado);
    {
        // Nothing closes this window explicitly: the settings are written by the time it is
        // destroyed at the end of the block.
        frmOpcionesTPV w;
        EXPECT_TRUE(w.frameComTicket->isEnabled());
        // "Impresora" has become "LPT1", a parallel port, so the drawer's serial fields are greyed
        // out.
        EXPECT_FALSE(w.bdCampo(41)->isEnabled());
    }
    for (const Caso& c : casos)
        EXPECT_EQ(lee_ajuste(QString::fromLatin1(Seccion), c.clave), c.escrito) << c.clave;

    // An installed printer keeps the port and codes as stored, greyed out.
    escribe_ajuste(TicketModelo, "[Windows]. Caja");
    escribe_ajuste(TicketPuerto, "COM 2");
    // A value unlike the models' own, so it would be noticed if loading the printer put a model's
    // codes over it.
    escribe_ajuste(TicketCortePapel, "1,2");
    {
        frmOpcionesTPV w;
        // Greyed out does not mean left out: disabled controls are still written, so going back to
        // a model later finds the old port and codes.
        EXPECT_FALSE(w.frameTicket->isEnabled());
        EXPECT_FALSE(w.frameComTicket->isEnabled());
        EXPECT_EQ(w.comTicketPuerto->currentText(), "COM 2");
    }
    EXPECT_EQ(lee_ajuste(TicketModelo), "[Windows]. Caja");
    EXPECT_EQ(lee_ajuste(TicketPuerto), "COM 2");
    EXPECT_EQ(lee_ajuste(TicketCortePapel), "1,2");
}

TEST_F(OpcionesTPV, EmptiedFieldsTheKeysAndTheIdentifierLimit)
{
    {
        frmOpcionesTPV w;
        // Three boxes are emptied and each ends differently: the column count goes back to "40",
        // the identifier is stored empty but shows "23" next time, and the paper cut stays empty.
        w.bdCampo(50)->clear();
        w.bdCampo(9)->clear();
        w.bdCampo(57)->clear();
        // Digit-only fields drop letters, blanks, commas and minus signs; Backspace works.
        w.bdCampo(31)->clear();
        // Of the six characters only the digits 1 and 9 pass, which leaves "19".
        teclea(w.bdCampo(31), "1a ,-9");
        EXPECT_EQ(w.bdCampo(31)->text(), "19");
        // Backspace carries the control character 8 as its text, which is not a digit, so the
        // filter must let it through explicitly.
        QKeyEvent atras(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
        QApplication::sendEvent(w.bdCampo(31), &atras);
        EXPECT_EQ(w.bdCampo(31)->text(), "1");
        // The text already there counts towards the limit of three: after "1" only 2 and 3 fit,
        // and 4 and 5 are dropped.
        w.bdCampo(50)->setText("1");
        teclea(w.bdCampo(50), "2345");
        EXPECT_EQ(w.bdCampo(50)->text(), "123");
        w.bdCampo(50)->clear();
        w.bdCampo(40)->clear();
        // A field of codes takes commas, unlike the digit-only ones.
        teclea(w.bdCampo(40), "27,112,48");
        EXPECT_EQ(w.bdCampo(40)->text(), "27,112,48");
        // Leaving "Longitud Referencia:" with 3 limits what is typed into the identifiers.
        w.bdCampo(10)->setText("24");
        w.bdCampo(5)->setText("3");
        // The limit is taken when the length box is left, so the event is needed after setting its
        // text. The same event object is sent again below.
        QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.bdCampo(5), &sale);
        w.bdCampo(11)->clear();
        teclea(w.bdCampo(11), "12345");
        EXPECT_EQ(w.bdCampo(11)->text(), "123");
        w.bdCampo(12)->setText("999999");  // already longer: not cut
        EXPECT_EQ(w.bdCampo(12)->text(), "999999");
        // An empty length lifts the limit: all 17 digits go in.
        w.bdCampo(5)->clear();
        QApplication::sendEvent(w.bdCampo(5), &sale);
        w.bdCampo(11)->clear();
        teclea(w.bdCampo(11), "12345678901234567");
        EXPECT_EQ(w.bdCampo(11)->text(), "12345678901234567");
        // Enter moves to the next control, Esc back to the previous one, and neither closes.
        w.show();
        QApplication::setActiveWindow(&w);
        // The page holding boxes 3 and 4 must be in front, because a hidden control cannot take
        // the focus.
        w.tabTPV->setCurrentIndex(2);
        w.bdCampo(3)->setFocus();
        QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w.bdCampo(3), &intro);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w.bdCampo(4));
        QKeyEvent atrasEsc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w.bdCampo(4), &atrasEsc);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w.bdCampo(3));
        EXPECT_TRUE(w.isVisible());
        // Sent to a box that does not have the focus: wherever Esc arrives, the window must stay
        // open.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w.bdCampo(31), &esc);
        QApplication::processEvents();
        EXPECT_TRUE(w.isVisible());
        w.close();
    }
    EXPECT_EQ(lee_ajuste(TicketNumeroColumnas), "40");
    EXPECT_EQ(lee_ajuste(Id1Bascula), "");
    EXPECT_EQ(lee_ajuste(TicketCortePapel), "");
    // A second window, because what is stored and what is shown differ: the identifier is stored
    // empty and shows "23", while the empty paper cut shows as empty.
    frmOpcionesTPV otra;
    EXPECT_EQ(otra.bdCampo(9)->text(), "23");
    EXPECT_EQ(otra.bdCampo(57)->text(), "");
}

TEST_F(OpcionesTPV, EachTestUsesWhatTheWindowShows)
{
    QStringList vistos;
    // The replacements read the settings at the moment of the click, so they see the new value
    // only if the window stores it before running the test. They hold a reference to vistos and
    // must not outlive this test; TearDown() puts the real ones back.
    pruebas_dispositivos() = {
        [&] { vistos << "impresora " + lee_ajuste(TicketPuerto); },
        [&] { vistos << "cajon " + lee_ajuste(Texto); },
        [&] { vistos << "visor " + lee_ajuste(PuertoVisor); },
    };
    frmOpcionesTPV w;
    w.bdCampo(40)->setText("27,112,0");
    // Clicked before the other lists are changed: each test is run with the values on screen at
    // that moment, without closing the window.
    w.btnProbar->click();
    elige(w.comTicketPuerto, "COM 5");
    w.btnProbarImpresora->click();
    elige(w.comVisor, "COM 3");
    w.btnVisor->click();
    EXPECT_EQ(vistos, QStringList({"cajon 27,112,0", "impresora COM 5", "visor COM 3"}));
}

TEST_F(OpcionesTPV, TheTestButtonsReachTheDevices)
{
    prueba::PuertoParalelo lpt("LPT2");
    prueba::PuertoSerie com("COM 4");
    if (!lpt.valido() || !com.valido())
        GTEST_SKIP() << "no FIFO or pseudo-terminal to stand in for the devices";
    dispositivos_ofrecidos() = [&] { return QStringList{lpt.ruta, com.ruta}; };
    frmOpcionesTPV w;
    // The drawer on the parallel port: its sequence and a line end; on the serial port: bare.
    elige(w.comPuerto, "LPT2");
    w.bdCampo(40)->setText("27,112,48");
    w.btnProbar->click();
    // "27,112,48" becomes 1b 70 30, and the parallel port adds the line end: five bytes in all.
    EXPECT_EQ(lpt.recibido(5), QByteArray("\x1b\x70\x30\r\n"));
    elige(w.comPuerto, "COM 4");
    // A single code, 127, makes a single byte, so anything added after it on the serial port would
    // show.
    w.bdCampo(40)->setText("127");
    w.btnProbar->click();
    EXPECT_EQ(com.recibido(1), QByteArray("\x7f"));
    // The display's test starts with its character set and clearing, each framed.
    elige(w.comVisor, "COM 4");
    w.btnVisor->click();
    // Only the start is compared; the rest of the display's test is left open.
    EXPECT_TRUE(com.recibido(5).startsWith(QByteArray("\x04\x01\x49\x37\x17")));
    // The test ticket on the parallel port.
    elige(w.comTicketModelo, "Epson TM-U200");
    elige(w.comTicketPuerto, "LPT2");
    w.btnProbarImpresora->click();
    // One byte is asked for just to wait until something arrives. What is checked is that the
    // ticket finishes with a line end.
    EXPECT_TRUE(lpt.recibido(1).endsWith("\r\n"));
    // Only the display's test tells its result: the drawer and the receipt show theirs.
    ASSERT_EQ(guion->textos().size(), 1) << guion->textos().join("|").toStdString();
    EXPECT_TRUE(guion->textos()[0].startsWith("Visor. Enviado el texto de prueba a " + com.ruta + " (COM 4): "));
}

QStringList entradas(const QComboBox* lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->itemText(i);
    return r;
}

// Types into an editable list as the operator does: what it held is replaced.
void escribe_puerto(QComboBox* lista, const QString& texto)
{
    // The typing helper only adds characters, so the old text is removed first. The window then
    // sees each partial path as it grows, as with a real operator, and must not complain halfway.
    lista->lineEdit()->selectAll();
    lista->lineEdit()->del();
    teclea(lista->lineEdit(), texto);
}

// Each test button that fails says which device, on which path and why; the drawer's speaks of
// the drawer alone.
TEST_F(OpcionesTPV, EachFailingTestSaysTheDeviceThePathAndWhy)
{
    // A path inside the test's own folder where nothing exists, so opening it fails in the same
    // way on any computer.
    const QString falta = carpeta.fichero("usb-lp9");
    const QString causa = QStringLiteral(": el dispositivo no existe o no está conectado");
    // List, button and expected messages for each device, as pointers to members because the
    // window is created afterwards. The printer tells two messages, the cause and then its own
    // notice; the drawer and the display tell one.
    const struct {
        QComboBox* frmOpcionesTPV::*lista;
        QPushButton* frmOpcionesTPV::*boton;
        QStringList textos;
    } casos[] = {
        {&frmOpcionesTPV::comPuerto, &frmOpcionesTPV::btnProbar,
         {texto_error(68, "Cajón portamonedas. No se puede abrir " + falta + causa)}},
        {&frmOpcionesTPV::comTicketPuerto, &frmOpcionesTPV::btnProbarImpresora,
         {"Impresora de tickets. No se puede abrir " + falta + causa,
          "Impresora de tickets no conectada o fuera de línea."}},
        {&frmOpcionesTPV::comVisor, &frmOpcionesTPV::btnVisor, {texto_error(68, "Visor. No se puede abrir " + falta + causa)}},
    };
    frmOpcionesTPV w;
    // A model with a port of its own: with a system printer the port list would be greyed out and
    // the path would play no part.
    elige(w.comTicketModelo, "Epson TM-U200");
    for (const auto& c : casos) {
        escribe_puerto(w.*c.lista, falta);
        // Cleared after the path is typed, so that only the messages of the click are compared.
        guion->mostrados.clear();
        (w.*c.boton)->click();
        EXPECT_EQ(guion->textos(), c.textos) << (w.*c.boton)->text().toStdString();
    }
    // Trying a wrong path must not leave a file behind, which opening it for writing with
    // permission to create would do.
    EXPECT_FALSE(QFile::exists(falta));
}

TEST_F(OpcionesTPV, EachLogicalPortIsMappedToADeviceOfTheComputer)
{
    const QString fichero = carpeta.fichero("fichero");
    prueba::escribe_fichero(fichero, "datos");
    escribe_ajuste(SeccionPuertos, "LPT2", "/dev/usb/lp1");
    escribe_ajuste(SeccionPuertos, "COM 2", fichero);         // an ordinary file: no device, not offered
    escribe_ajuste(SeccionPuertos, "COM 3", "/dev/ttyUSB7");  // not plugged in now: kept
    {
        frmOpcionesTPV w;
        EXPECT_EQ(w.comRuta("LPT2")->currentText(), "/dev/usb/lp1");
        // The stored path is not accepted as a device, so the list shows the default path for that
        // port instead.
        EXPECT_EQ(w.comRuta("COM 2")->currentText(), ruta_puerto_defecto("COM 2"));
        EXPECT_EQ(w.comRuta("COM 3")->currentText(), "/dev/ttyUSB7");
        // These lists only offer choices; a path typed by hand belongs in the port lists of the
        // devices.
        EXPECT_FALSE(w.comRuta("COM 1")->isEditable());
        QStringList ofrecidos;
        for (int i = 0; i < w.comRuta("COM 1")->count(); ++i)
            ofrecidos << w.comRuta("COM 1")->itemText(i);
        EXPECT_EQ(ofrecidos, QStringList({"/dev/ttyS0", "/dev/ttyUSB0", "/dev/usb/lp0", "/dev/usb/lp1"}));
        elige(w.comRuta("COM 1"), "/dev/ttyUSB0");
        // Going back to the default path is stored as no mapping at all: the key checked below is
        // gone, not rewritten.
        elige(w.comRuta("LPT2"), ruta_puerto_defecto("LPT2"));
    }
    EXPECT_EQ(lee_ajuste(SeccionPuertos, "COM 1"), "/dev/ttyUSB0");
    // The new mapping is already in use here, with no restart in between.
    EXPECT_EQ(ruta_puerto("COM 1"), "/dev/ttyUSB0");
    EXPECT_EQ(lee_ajuste(SeccionPuertos, "COM 3"), "/dev/ttyUSB7");
    EXPECT_FALSE(hay_ajuste({"Puertos", "LPT2"}));
    // The ordinary file was replaced by the default on screen, so its key is removed although
    // nobody touched that list.
    EXPECT_FALSE(hay_ajuste({"Puertos", "COM 2"}));
}

TEST_F(OpcionesTPV, ThePortListsOfferTheUsbDevicesAndKeepATypedPath)
{
    const QStringList usb{"/dev/ttyUSB0", "/dev/usb/lp0", "/dev/usb/lp1"};  // not /dev/ttyS0: that is COM 1
    {
        frmOpcionesTPV w;
        EXPECT_EQ(entradas(w.comTicketPuerto), QStringList({"LPT1", "LPT2", "COM 1", "COM 2", "COM 3", "COM 4", "COM 5",
                                                            "COM 6"}) + usb);
        EXPECT_EQ(entradas(w.comPuerto), entradas(w.comTicketPuerto));
        // The display is offered no parallel port, unlike the printer and the drawer.
        EXPECT_EQ(entradas(w.comVisor), QStringList({"COM 1", "COM 2", "COM 3", "COM 4", "COM 5", "COM 6"}) + usb);
        // A path typed by hand is a port; a serial one ("/dev/tty...") enables the serial fields.
        const struct {
            QComboBox* lista;
            int serie;  // first serial field; 0: none
            const char* texto;
            bool habilitados;
        } casos[] = {
            {w.comTicketPuerto, 51, "/dev/ttyACM0", true},
            {w.comTicketPuerto, 51, "/dev/usb/lp3", false},
            {w.comPuerto, 41, "/dev/serial/by-id/usb-Cajon-if00", true},
            {w.comPuerto, 41, "/dev/usb/lp0", false},
            {w.comVisor, 0, "/dev/ttyACM1", true},
        };
        // The loop covers the four serial boxes from the first one, so 51 means 51 to 54. The
        // display has 0 and skips it, but its row still matters: the path it leaves typed is the
        // one stored below.
        for (const auto& c : casos) {
            escribe_puerto(c.lista, QString::fromUtf8(c.texto));
            for (int i = c.serie; c.serie && i < c.serie + 4; ++i)
                EXPECT_EQ(w.bdCampo(i)->isEnabled(), c.habilitados) << c.texto << " " << i;
        }
        // The blanks around the path are dropped when it is stored.
        escribe_puerto(w.comTicketPuerto, " /dev/ttyACM0 ");
        elige(w.comPuerto, "/dev/usb/lp1");
        EXPECT_FALSE(w.bdCampo(41)->isEnabled());
        w.btnAceptar->click();
    }
    EXPECT_EQ(lee_ajuste(TicketPuerto), "/dev/ttyACM0");
    EXPECT_EQ(lee_ajuste(PuertoCajon), "/dev/usb/lp1");
    EXPECT_EQ(lee_ajuste(PuertoVisor), "/dev/ttyACM1");
    // None of these devices need exist: a path under /dev is accepted without a warning.
    EXPECT_TRUE(guion->mostrados.isEmpty());

    // Opened again with none of them plugged in, each still shows and is written as it was.
    dispositivos_ofrecidos() = [] { return QStringList{}; };
    {
        frmOpcionesTPV w;
        EXPECT_EQ(w.comTicketPuerto->currentText(), "/dev/ttyACM0");
        // The kind of port is judged from the path alone, so an unplugged serial device still
        // leaves its fields usable.
        EXPECT_TRUE(w.bdCampo(51)->isEnabled());
        EXPECT_EQ(w.comPuerto->currentText(), "/dev/usb/lp1");
        EXPECT_FALSE(w.bdCampo(41)->isEnabled());
        EXPECT_EQ(w.comVisor->currentText(), "/dev/ttyACM1");
    }
    EXPECT_EQ(lee_ajuste(TicketPuerto), "/dev/ttyACM0");
    EXPECT_EQ(lee_ajuste(PuertoCajon), "/dev/usb/lp1");
    EXPECT_EQ(lee_ajuste(PuertoVisor), "/dev/ttyACM1");
}

TEST_F(OpcionesTPV, AMistypedPortIsToldAndTheOneBeforeIsKept)
{
    const QString fichero = carpeta.fichero("notas.txt");
    prueba::escribe_fichero(fichero, "no tocar");
    escribe_ajuste(TicketPuerto, "COM 3");
    escribe_ajuste(PuertoCajon, "/dev/usb/lp0");
    {
        frmOpcionesTPV w;
        // The port names have a blank, as in "COM 3", so "COM7" is neither a known name nor a
        // path.
        escribe_puerto(w.comTicketPuerto, "COM7");
        escribe_puerto(w.comPuerto, fichero);
        // Nothing was stored for the display, so the port to keep is the one it showed on opening,
        // "COM 1".
        escribe_puerto(w.comVisor, "");
        w.btnAceptar->click();
    }
    // One message for each device, in the order printer, drawer and display. An existing file has
    // a text of its own; the other two share one, with the refused text and the port kept filled
    // in.
    EXPECT_EQ(guion->textos(),
              QStringList({"Impresora de tickets. \"COM7\" no es ninguno de los puertos ni la ruta de un dispositivo "
                           "(/dev/...): se conserva \"COM 3\".",
                           "Cajón portamonedas. \"" + fichero +
                               "\" es un fichero o una carpeta, no un dispositivo: se conserva \"/dev/usb/lp0\".",
                           "Visor. \"\" no es ninguno de los puertos ni la ruta de un dispositivo (/dev/...): se "
                           "conserva \"COM 1\"."}));
    EXPECT_EQ(lee_ajuste(TicketPuerto), "COM 3");
    EXPECT_EQ(lee_ajuste(PuertoCajon), "/dev/usb/lp0");
    EXPECT_EQ(lee_ajuste(PuertoVisor), "COM 1");
    // The file's contents are read back to make sure that a refused path was not written to.
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "no tocar");
}

// A fixture of its own because the ticket formats come from the tables of an open company; the
// fixed printers and devices of OpcionesTPV are not installed here.
class OpcionesTPVEmpresa : public prueba::EmpresaAbierta {};

TEST_F(OpcionesTPVEmpresa, TheFormatListBringsTheTicketFormatsInCodeOrder)
{
    // Code 7 is inserted before code 2 so that the order of insertion cannot pass for the order by
    // code. Code 3 belongs to the invoices and must not be listed.
    inserta("Formatos Impresion Documentos", {{"Codigo", 7}, {"Descripcion", "Ticket corto"}, {"Fichero", "Tickets de Venta"}});
    inserta("Formatos Impresion Documentos", {{"Codigo", 2}, {"Descripcion", "Ticket largo"}, {"Fichero", "Tickets de Venta"}});
    inserta("Formatos Impresion Documentos", {{"Codigo", 3}, {"Descripcion", "Factura"}, {"Fichero", "Facturas de Venta"}});
    prueba::GuionInstalado guion;
    {
        frmOpcionesTPV w;
        QStringList entradas;
        for (int i = 0; i < w.comFormato1->count(); ++i)
            entradas << w.comFormato1->itemText(i);
        EXPECT_EQ(entradas, QStringList({"2 - Ticket largo", "7 - Ticket corto"}));
        // With nothing stored the first format is selected, and it is written when the window
        // goes.
        EXPECT_EQ(w.comFormato1->currentText(), "2 - Ticket largo");
    }
    EXPECT_EQ(lee_ajuste(FormatoImpresora1), "2 - Ticket largo");
    escribe_ajuste(FormatoImpresora1, "7 - Ticket corto");
    { frmOpcionesTPV w; EXPECT_EQ(w.comFormato1->currentText(), "7 - Ticket corto"); }
    // A format that is no longer in the table cannot be shown, so the window falls back to the
    // first one and overwrites the setting with it.
    escribe_ajuste(FormatoImpresora1, "9 - Ya no existe");
    { frmOpcionesTPV w; }
    EXPECT_EQ(lee_ajuste(FormatoImpresora1), "2 - Ticket largo");
}

}  // namespace
}  // namespace tpv

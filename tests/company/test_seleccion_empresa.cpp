// The company dialog: the list of company files, selecting and opening a company, the day
// notices after it, and deleting company files.
#include "company/seleccion_empresa.h"
#include "companyfile/bloqueo.h"
#include "platform/ventana_raiz.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/maestros/verificador.h"
#include "base/ajustes.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"
#include "shell/contrasenas.h"
#include "shell/pregunta_contrasena.h"
#include "shell/ventana_principal.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include "support/empresa_prueba.h"

#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Pads the code to two digits for the file name, so 1 gives "01.MDB" and 10 gives "10.MDB", and
// returns what crea_empresa_prueba returns, the path of the new file. The contrasena argument is
// stored as given: callers pass the result of crea_verificador, not the plain password.
QString empresa(int codigo, const QString& nombre, const QString& contrasena = {})
{
    EmpresaPrueba e;
    e.codigo = codigo;
    e.nombre = nombre;
    e.contrasena = contrasena;
    return crea_empresa_prueba(QStringLiteral("%1.MDB").arg(codigo, 2, 10, QLatin1Char('0')), e);
}

// Gathers column c from top to bottom through celda, so comparing the result with a list checks
// the order of the rows as well as their texts.
QStringList columna(const frmSeleccionEmpresa& d, int c)
{
    QStringList r;
    for (int i = 0; i < d.filas(); ++i)
        r << d.celda(i, c);
    return r;
}

// Finds a row by the name fichero() gives, compared exactly, letter case included. Returns -1 when
// no row has it, and selecciona(-1) then leaves nothing selected, so a wrong name ends in the
// "Debe seleccionar" message and not on another row.
int fila_de(const frmSeleccionEmpresa& d, const QString& fichero)
{
    for (int i = 0; i < d.filas(); ++i)
        if (d.fichero(i) == fichero)
            return i;
    return -1;
}

// The results the dialog finished with, in order.
struct Cierres {
    // The dialog is the context of the connection, which lasts as long as the dialog does, while
    // the lambda holds a pointer to this object. Declare it after the dialog and keep it in scope
    // until the last acepta(); create it before the acepta() whose result it has to record.
    explicit Cierres(QDialog* d)
    {
        QObject::connect(d, &QDialog::finished, d, [this](int r) { resultados << r; });
    }
    qsizetype size() const { return resultados.size(); }
    QList<int> resultados;
};

// Leaves the password answer ready for a modal dialog that opens later, so it has to be called
// before acepta(). The text is captured by value because the lambda runs after this function has
// returned. If the modal dialog turns out to be another one, the dynamic_cast to a reference
// throws std::bad_cast instead of typing into the wrong window.
void contesta(DialogosGuion& guion, const QString& texto)
{
    guion.en_modal([texto](QDialog& d) {
        dynamic_cast<frmPreguntaContrasena&>(d).texRespuesta()->setText(texto);
        return int(QDialog::Accepted);
    });
}

// Each test gets its own temporary folder, scripted dialogs and main window. Dialogs made by a
// test are locals of its body, so they are gone before TearDown destroys the main window they were
// built on.
class SeleccionEmpresa : public ::testing::Test {
protected:
    void SetUp() override
    {
        principal = std::make_unique<frmTPV>();
        pon_ventana_raiz(principal.get());
    }
    void TearDown() override
    {
        // The shared connection is closed first, while the main window and the folder still exist.
        // The folder is a member, so it goes only after TearDown has ended, when this connection
        // no longer holds a file.
        cierra_base_datos();
        principal.reset();
    }
    // A loaded and activated dialog, as the commands show it.
    std::unique_ptr<frmSeleccionEmpresa> dialogo(int modelo = 0)
    {
        // Built on the main window but owned by the caller, so the returned pointer must not
        // outlive principal.
        auto d = std::make_unique<frmSeleccionEmpresa>(principal.get());
        // The mode is set before loading because the result depends on it: 0 selects a company and
        // starts on the last row, 1 deletes and starts on the first.
        d->setModelo(modelo);
        d->carga();
        d->activa();
        return d;
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the script
    // and the main window.
    CarpetaTemporal carpeta;
    GuionInstalado guion;
    std::unique_ptr<frmTPV> principal;
};

TEST_F(SeleccionEmpresa, ListsCompaniesInTextOrderOfTheCode)
{
    empresa(1, QStringLiteral("Uno"));
    empresa(2, QStringLiteral("Dos"));
    empresa(10, QStringLiteral("Diez"));
    // Opened on purpose: without a shared connection beforehand, the check below that listing
    // closes it would prove nothing. The same goes for PedirEmpresa, set to true so that its
    // clearing can be seen.
    abre_base_datos(ruta_prueba(QStringLiteral("01.MDB")));
    vp().PedirEmpresa = true;

    auto d = dialogo();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Selección de Empresa"));
    EXPECT_EQ(d->btnAceptar->text(), QStringLiteral("&Seleccionar"));
    EXPECT_EQ(d->btnCancelar->text(), QStringLiteral("&Cancelar"));
    QStringList cabeceras;
    for (int c = 0; c < 4; ++c)
        cabeceras << d->lvEmpresas->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(cabeceras, (QStringList{"Codigo", "Nombre", "Año", "Fichero"}));
    // Codes are compared as text, character by character: "10" comes before "2" because '1' sorts
    // before '2'. Number order would give 1, 2, 10.
    EXPECT_EQ(columna(*d, frmSeleccionEmpresa::ColCodigo), (QStringList{"1", "10", "2"}));
    EXPECT_EQ(columna(*d, frmSeleccionEmpresa::ColNombre), (QStringList{"Uno", "Diez", "Dos"}));
    EXPECT_EQ(columna(*d, frmSeleccionEmpresa::ColAnyo), (QStringList{"2024", "2024", "2024"}));
    EXPECT_EQ(columna(*d, frmSeleccionEmpresa::ColFichero), (QStringList{"01.MDB", "10.MDB", "02.MDB"}));
    // The year and the file name are shown whole.
    QStyleOptionViewItem opcion;
    // Takes font and style from the list, so that sizeHint measures the cell as the list itself
    // would draw it. Only the first row is measured.
    opcion.initFrom(d->lvEmpresas);
    for (int c : {frmSeleccionEmpresa::ColAnyo, frmSeleccionEmpresa::ColFichero}) {
        const QModelIndex i = d->lvEmpresas->model()->index(0, c);
        EXPECT_GE(d->lvEmpresas->columnWidth(c), d->lvEmpresas->itemDelegate()->sizeHint(opcion, i).width()) << c;
    }
    EXPECT_EQ(d->fila_seleccionada(), 2) << "select mode preselects the last row: company 2";
    EXPECT_FALSE(vp().PedirEmpresa);
    EXPECT_FALSE(hay_base_datos()) << "listing the files closes the shared connection";
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(SeleccionEmpresa, UnreadableFilesAndLetterCase)
{
    EmpresaPrueba sin_registro;
    // A database without the company's own record: the row is still listed, with the file name in
    // parentheses in place of the data that could not be read.
    sin_registro.con_registro = false;
    crea_empresa_prueba(QStringLiteral("03.MDB"), sin_registro);
    EmpresaPrueba minusculas;
    minusculas.codigo = 5;
    minusculas.nombre = QStringLiteral("Cinco");
    crea_empresa_prueba(QStringLiteral("ab.mdb"), minusculas);

    auto d = dialogo();
    ASSERT_EQ(d->filas(), 2);
    // The unreadable file comes first because its code cell starts with '(', which sorts before
    // the digits.
    EXPECT_EQ(d->celda(0, 0), QStringLiteral("(03.MDB)"));
    EXPECT_EQ(d->celda(0, 1), QStringLiteral("(03.MDB)"));
    EXPECT_EQ(d->celda(0, 2), QStringLiteral("(03.MDB)"));
    EXPECT_EQ(d->celda(1, 0), QStringLiteral("5"));
    // The cell shows the name in capitals, while fichero() keeps it as it is on disk. Opening has
    // to use the second one: where file names are case-sensitive, "AB.MDB" would not be found.
    EXPECT_EQ(d->celda(1, 3), QStringLiteral("AB.MDB"));
    EXPECT_EQ(d->fichero(1), QStringLiteral("ab.mdb"));

    // The company in the lower-case file opens.
    d->selecciona(1);
    Cierres fin(d.get());
    d->acepta();
    EXPECT_EQ(fin.size(), 1);
    EXPECT_EQ(vp().FicheroEmpresa, QStringLiteral("ab.mdb"));
    EXPECT_EQ(principal->windowTitle(), QStringLiteral("Tavorino TPV. Empresa: 5 - Cinco"));
}

// Listing the companies and a refused password leave every file as it was: not a byte, not a
// time of change, no journal file beside them; not even an empty file becomes a database.
TEST_F(SeleccionEmpresa, ListingAndARefusedPasswordWriteNothing)
{
    empresa(1, QStringLiteral("Uno"));
    empresa(2, QStringLiteral("Dos"), crea_verificador(QStringLiteral("abc")));
    const QString antigua = empresa(3, QStringLiteral("Tres"), crea_verificador(QStringLiteral("abc")));
    {
        // A file with the rollback journal, as older copies are: opening it for writing would
        // change its header.
        ConexionPrivada con(antigua);
        // The enclosing block closes this connection before the folder is recorded below, so
        // nothing the connection does on closing is mistaken for a change made by the dialog.
        ejecuta(con, QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    // Two files that hold no company: one with no bytes at all and one with random bytes. Both
    // must be listed by name, in parentheses, and stay as they are.
    escribe_fichero(ruta_prueba(QStringLiteral("05.MDB")), {});
    escribe_fichero(ruta_prueba(QStringLiteral("06.MDB")), bytes_al_azar(4096));
    // Taken once, after the last file is prepared and before the dialog exists. Later checks
    // compare with this same record, so a change left by an earlier step would also show.
    const QStringList antes = foto_carpeta(carpeta.ruta());

    auto d = dialogo();
    EXPECT_EQ(columna(*d, frmSeleccionEmpresa::ColCodigo), (QStringList{"(05.MDB)", "(06.MDB)", "1", "2", "3"}));
    EXPECT_EQ(foto_carpeta(carpeta.ruta()), antes) << "listing";

    // One file with the journal mode it was created with and one with the rollback journal, since
    // each could be altered in its own way when opened.
    for (const char* f : {"02.MDB", "03.MDB"}) {
        SCOPED_TRACE(f);
        // Empties the record of boxes, so that the exact comparison below sees only this round.
        guion->mostrados.clear();
        d->selecciona(fila_de(*d, QString::fromUtf8(f)));
        // Differs from "abc" in letter case alone, which is enough to be refused.
        contesta(*guion, QStringLiteral("ABC"));
        d->acepta();
        EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Contraseña de empresa incorrecta.")});
        EXPECT_EQ(foto_carpeta(carpeta.ruta()), antes) << "a refused password";
    }
    EXPECT_TRUE(vp().FicheroEmpresa.isEmpty());
}

TEST_F(SeleccionEmpresa, NothingToChoose)
{
    // A value to lose: it must still be there at the end, after two acceptances with nothing
    // selected.
    vp().FicheroEmpresa = QStringLiteral("07.MDB");
    auto d = dialogo();
    Cierres fin(d.get());
    // No company at all: the dialog and its message say how to create one.
    EXPECT_FALSE(d->etiSinEmpresas->isHidden());
    EXPECT_TRUE(d->etiSinEmpresas->text().contains(QStringLiteral("\"Crear Nueva Empresa\" en el menú \"Empresa\"")));
    d->acepta();
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->ultimo()->texto, QStringLiteral("Debe seleccionar alguna empresa.\n") + AyudaSinEmpresas);
    EXPECT_EQ(guion->ultimo()->icono, Icono::Critico);
    EXPECT_EQ(guion->ultimo()->titulo, QStringLiteral("Selección de Empresa"));
    EXPECT_EQ(fin.size(), 0);

    // Rows, but none selected: only the first line, and the help goes.
    empresa(1, QStringLiteral("Uno"));
    // Loading the same dialog again reads the folder anew, so the company just created appears and
    // the help label goes.
    d->carga();
    EXPECT_TRUE(d->etiSinEmpresas->isHidden());
    // Loading preselects a row, so the selection has to be removed by hand to reach the message.
    d->selecciona(-1);
    d->acepta();
    EXPECT_EQ(guion->textos().size(), 2);
    EXPECT_EQ(guion->textos().last(), QStringLiteral("Debe seleccionar alguna empresa."));
    EXPECT_EQ(fin.size(), 0);
    EXPECT_EQ(vp().FicheroEmpresa, QStringLiteral("07.MDB"));
}

// Every column is at least as wide as its caption, at the default font and at a larger one.
TEST_F(SeleccionEmpresa, ColumnsAreNotNarrowerThanTheirCaptions)
{
    empresa(1, QStringLiteral("Uno"));
    // 0 stands for the default font, left untouched; 16 is a point size set on the dialog before
    // loading.
    for (const qreal puntos : {0.0, 16.0}) {
        SCOPED_TRACE(puntos);
        frmSeleccionEmpresa d(principal.get());
        if (puntos > 0) {
            QFont f = d.font();
            f.setPointSizeF(puntos);
            d.setFont(f);
        }
        d.carga();
        QHeaderView* cabecera = d.lvEmpresas->header();
        for (int c = 0; c < 4; ++c) {
            const QString texto = d.lvEmpresas->model()->headerData(c, Qt::Horizontal).toString();
            const int margen = cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
            // A caption needs its text width plus the header margin on both sides: a text of 40
            // pixels with a margin of 4 needs a section of at least 48.
            EXPECT_GE(cabecera->sectionSize(c), cabecera->fontMetrics().horizontalAdvance(texto) + 2 * margen)
                << texto.toStdString();
        }
        if (puntos == 0)
            EXPECT_EQ(cabecera->sectionSize(frmSeleccionEmpresa::ColNombre), 226) << "wide enough already";
    }
}

TEST_F(SeleccionEmpresa, RightPasswordOpensAndCloses)
{
    empresa(1, QStringLiteral("Uno"));
    empresa(2, QStringLiteral("Dos"), crea_verificador(QStringLiteral("abc")));
    auto d = dialogo();
    // Makes sure the preselected row is the company with a password; otherwise the scripted answer
    // would have no password dialog to go to.
    ASSERT_EQ(d->fichero(d->fila_seleccionada()), QStringLiteral("02.MDB"));
    Cierres fin(d.get());
    contesta(*guion, QStringLiteral("abc"));
    d->acepta();
    ASSERT_EQ(fin.size(), 1);
    EXPECT_EQ(fin.resultados.first(), int(QDialog::Accepted));
    EXPECT_EQ(vp().FicheroEmpresa, QStringLiteral("02.MDB"));
    EXPECT_EQ(principal->windowTitle(), QStringLiteral("Tavorino TPV. Empresa: 2 - Dos"));
    // textos() holds the message boxes and not the password dialog answered through en_modal, so
    // an empty list means the company opened without any notice.
    EXPECT_TRUE(guion->textos().isEmpty()) << qPrintable(guion->textos().join(" | "));
}

TEST_F(SeleccionEmpresa, WrongPasswordKeepsTheDialogAndTheOpenCompany)
{
    empresa(1, QStringLiteral("Uno"));
    empresa(2, QStringLiteral("Dos"), crea_verificador(QStringLiteral("abc")));
    auto d = dialogo();
    // The dialog starts on the last row, 02.MDB, so the company without a password is selected by
    // hand. Opening it first gives the refused password something it could wrongly replace.
    d->selecciona(fila_de(*d, QStringLiteral("01.MDB")));
    d->acepta();
    ASSERT_EQ(vp().FicheroEmpresa, QStringLiteral("01.MDB"));
    const QString titulo = principal->windowTitle();

    // The new dialog starts on the last row again, the protected company, which is why no row is
    // selected here.
    d = dialogo();
    Cierres fin(d.get());
    contesta(*guion, QStringLiteral("ABC"));
    d->acepta();
    EXPECT_EQ(fin.size(), 0) << "the dialog stays open";
    ASSERT_EQ(guion->textos().size(), 1);
    EXPECT_EQ(guion->ultimo()->texto, QStringLiteral("Contraseña de empresa incorrecta."));
    EXPECT_EQ(guion->ultimo()->icono, Icono::Informacion);
    EXPECT_EQ(guion->ultimo()->titulo, QStringLiteral("Selección de Empresa"));
    EXPECT_EQ(vp().FicheroEmpresa, QStringLiteral("01.MDB"));
    EXPECT_EQ(principal->windowTitle(), titulo);
    EXPECT_EQ(d->filas(), 2);
}

TEST_F(SeleccionEmpresa, DayNoticesBySettings)
{
    struct Caso {
        const char* agenda;
        const char* recibos;
        QStringList avisos;  // headings of the boxes shown, in order
    };
    // Only the exact text "Si" brings up a box: "si" in the fourth case shows none. With both
    // settings on, the agenda comes before the receipts.
    const Caso casos[] = {
        {"Si", "Si", {"AGENDA DEL DIA:", "RECIBOS DE CLIENTE CON VENCIMIENTO HOY:"}},
        {"Si", "No", {"AGENDA DEL DIA:"}},
        {"", "Si", {"RECIBOS DE CLIENTE CON VENCIMIENTO HOY:"}},
        {"si", "", {}},
        {"No", "No", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.agenda) + "/" + c.recibos);
        // A new folder for each case, so that files written by one case are not found by the next.
        CarpetaTemporal otra;
        pon_ventana_raiz(principal.get());
        const QString ruta = empresa(1, QStringLiteral("Uno"));
        // The receipt and the agenda line both carry today's date, so both notices have something
        // to tell in each case and the settings alone decide which are shown.
        const QDate hoy = QDate::currentDate();
        inserta_filas(ruta, QStringLiteral("Recibos de Clientes"),
                      {{{QStringLiteral("Numero Recibo"), 1}, {QStringLiteral("Vencimiento"), hoy},
                        {QStringLiteral("Importe"), 10}, {QStringLiteral("Moneda"), 2}}});
        crea_agenda_prueba({{{QStringLiteral("Fecha"), hoy}, {QStringLiteral("Linea"), 1},
                             {QStringLiteral("Hora"), QStringLiteral("7:00")}, {QStringLiteral("Texto"), QStringLiteral("Abrir")}}});
        // Tests the first character: a case without text leaves the setting unwritten, which
        // checks what happens when it was never chosen. The receipts setting below works the same
        // way.
        if (*c.agenda)
            escribe_ajuste(ajuste::MostrarAgendaInicio, QString::fromUtf8(c.agenda));
        if (*c.recibos)
            escribe_ajuste(ajuste::MostrarRecibosPagosInicio, QString::fromUtf8(c.recibos));

        guion->mostrados.clear();
        auto d = dialogo();
        d->acepta();
        QStringList avisos;
        // Keeps what comes before the first line break, the heading of the box, so the comparison
        // does not depend on how the rows are laid out under it.
        for (const QString& t : guion->textos())
            avisos << t.section(QLatin1Char('\n'), 0, 0);
        EXPECT_EQ(avisos, c.avisos);
        EXPECT_EQ(vp().FicheroEmpresa, QStringLiteral("01.MDB"));
    }
}

TEST_F(SeleccionEmpresa, DeleteModeRefusesTheOpenCompany)
{
    empresa(1, QStringLiteral("Uno"));
    empresa(2, QStringLiteral("Dos"));
    // Naming the file here is enough to make it the active company; no connection is opened, so
    // the refusal below comes from this name and not from a file in use.
    vp().FicheroEmpresa = QStringLiteral("01.MDB");
    auto d = dialogo(1);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Eliminar Empresa"));
    EXPECT_EQ(d->btnAceptar->text(), QStringLiteral("&Eliminar"));
    EXPECT_EQ(d->btnCancelar->text(), QStringLiteral("&Salir"));
    EXPECT_EQ(d->fila_seleccionada(), 0) << "delete mode preselects the first row";
    ASSERT_EQ(d->fichero(0), QStringLiteral("01.MDB"));

    d->acepta();
    ASSERT_EQ(guion->mostrados.size(), 1) << "no confirmation is asked";
    EXPECT_EQ(guion->ultimo()->texto, QStringLiteral("Imposible eliminar la empresa activa."));
    EXPECT_EQ(guion->ultimo()->titulo, QStringLiteral("Eliminar Empresa"));
    EXPECT_TRUE(QFile::exists(ruta_prueba(QStringLiteral("01.MDB"))));
    EXPECT_EQ(d->filas(), 2);
}

TEST_F(SeleccionEmpresa, DeletionAsksFirst)
{
    empresa(1, QStringLiteral("Uno"));
    const QString ruta2 = empresa(2, QStringLiteral("Dos"));
    vp().FicheroEmpresa = QStringLiteral("01.MDB");
    auto d = dialogo(1);
    Cierres fin(d.get());
    d->selecciona(fila_de(*d, QStringLiteral("02.MDB")));

    // The answer is scripted before acepta(), because the question is asked and answered inside
    // that call.
    guion->responde(Respuesta::No);
    d->acepta();
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->ultimo()->icono, Icono::Pregunta);
    EXPECT_EQ(guion->ultimo()->botones, Botones::SiNo);
    EXPECT_TRUE(guion->ultimo()->texto.contains(QStringLiteral("2 - Dos")));
    EXPECT_TRUE(QFile::exists(ruta2)) << "No keeps the file";
    EXPECT_EQ(d->filas(), 2);

    // Open in another instance: refused with the file-in-use error, the file stays.
    {
        // A shared hold, as opposed to exclusivo(), is already enough to stop the deletion. The
        // refusal comes after the Yes, unlike that of the active company, which asks nothing.
        // Leaving the block releases the hold, and the deletion further down depends on that.
        Bloqueo otraInstancia(ruta_bloqueo(ruta2));
        ASSERT_TRUE(otraInstancia.comparte());
        guion->responde(Respuesta::Si);
        d->acepta();
        EXPECT_EQ(guion->textos().last(), QStringLiteral("Se ha producido el error nº 3001.\n"
                                                         "El fichero 02.MDB está en uso por otra conexión."));
        EXPECT_TRUE(QFile::exists(ruta2));
        EXPECT_EQ(d->filas(), 2);
    }

    // Journal files left beside the company go with it.
    for (const char* extra : {"-wal", "-shm"}) {
        QFile f(ruta2 + QLatin1String(extra));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    guion->responde(Respuesta::Si);
    // The signal is emitted by hand to cover the double click, which must lead to the same
    // deletion as acepta(). It points at the row still selected, 02.MDB, since neither the No nor
    // the refusal moved the selection.
    Q_EMIT d->lvEmpresas->doubleClicked(d->lvEmpresas->model()->index(d->fila_seleccionada(), 0));
    EXPECT_FALSE(QFile::exists(ruta2));
    EXPECT_FALSE(QFile::exists(ruta2 + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(ruta2 + QStringLiteral("-shm")));
    EXPECT_EQ(guion->textos().last(), QStringLiteral("Empresa 2 - Dos eliminada correctamente."));
    EXPECT_EQ(columna(*d, frmSeleccionEmpresa::ColFichero), QStringList{"01.MDB"});
    // Company 2 was on row 1, which no longer exists; the selection moves to the row that is left,
    // so the next acceptance has a company to act on.
    EXPECT_EQ(d->fila_seleccionada(), 0);
    EXPECT_EQ(fin.size(), 0) << "the dialog stays open for more deletions";
    EXPECT_EQ(vp().FicheroEmpresa, QStringLiteral("01.MDB"));
}

TEST_F(SeleccionEmpresa, DeletingTheLastRowLeavesAnEmptyList)
{
    empresa(3, QStringLiteral("Tres"));
    auto d = dialogo(1);
    guion->responde(Respuesta::Si);
    d->acepta();
    EXPECT_EQ(d->filas(), 0);
    EXPECT_FALSE(QFile::exists(ruta_prueba(QStringLiteral("03.MDB"))));
    // With the list empty there is nothing to confirm, so no answer is scripted. In delete mode
    // the message is the single line, without the help on creating a company that select mode adds
    // when there are none.
    d->acepta();
    EXPECT_EQ(guion->textos().last(), QStringLiteral("Debe seleccionar alguna empresa."));
}

TEST_F(SeleccionEmpresa, SharedInstanceForSelectionNewOneForDeletion)
{
    empresa(1, QStringLiteral("Uno"));
    conecta_seleccion_empresa(principal.get());
    principal->actualiza_disponibles();

    QList<QDialog*> vistos;
    QList<int> modelos;
    QStringList titulos;
    // Notes mode and title while the dialog is open, because it may be gone once the command
    // returns; the stored pointers are later compared and not followed. Returning Rejected acts as
    // a cancel.
    auto registra = [&](QDialog& d) {
        vistos << &d;
        // Read by property name because the script hands over a plain QDialog. An unknown property
        // would give 0, so it is the 1 expected from the delete command that shows the mode is
        // really read.
        modelos << d.property("modelo").toInt();
        titulos << d.windowTitle();
        return int(QDialog::Rejected);
    };
    guion->en_modal(registra);
    principal->ejecuta_entrada(QStringLiteral("mnuEmpSeleccion"));
    guion->en_modal(registra);
    muestra_seleccion_empresa();
    guion->en_modal(registra);
    principal->ejecuta_entrada(QStringLiteral("mnuEmpEliminar"));

    ASSERT_EQ(vistos.size(), 3);
    // Same address twice: the menu entry and the direct call show one shared dialog, the one
    // seleccion_empresa() returns.
    EXPECT_EQ(vistos[0], vistos[1]);
    EXPECT_EQ(vistos[0], seleccion_empresa());
    EXPECT_EQ(modelos, (QList<int>{0, 0, 1}));
    EXPECT_EQ(titulos, (QStringList{"Selección de Empresa", "Selección de Empresa", "Eliminar Empresa"}));
    EXPECT_TRUE(vp().FicheroEmpresa.isEmpty()) << "cancelling chooses nothing";

    // Deleting refuses while another window is loaded.
    QWidget oculta;
    // Registering is what makes the window count as loaded; it is never shown.
    principal->registra_ventana_oculta(&oculta);
    elimina_empresa();
    EXPECT_EQ(guion->textos().last(), QStringLiteral("Debe salir primero de todas las ventanas abiertas."));
    EXPECT_EQ(vistos.size(), 3);
}

TEST_F(SeleccionEmpresa, ButtonHints)
{
    for (int modelo : {0, 1}) {
        auto d = dialogo(modelo);
        d->layout()->activate();  // the geometry it has once shown
        // Sends a move with no button pressed straight to the widget. sendEvent returns once the
        // event has been handled, so the panel text can be read on the next line without running
        // the event loop.
        auto mueve = [](QWidget* w) {
            QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        };
        mueve(d->btnAceptar);
        EXPECT_EQ(texto_panel(1), modelo ? QStringLiteral("Elimina la empresa resaltada de la lista.")
                                         : QStringLiteral("Seleciona los datos de la empresa resaltada de la lista."));
        mueve(d->btnCancelar);
        EXPECT_EQ(texto_panel(1), modelo ? QStringLiteral("Abandona esta ventana.")
                                         : QStringLiteral("Finaliza este cuadro de diálogo sin seleccionar ninguna empresa."));
        // Moving over the dialog itself, outside the buttons, must clear the hint of the last
        // button.
        mueve(d.get());
        EXPECT_EQ(texto_panel(1), QString());
    }
}

}  // namespace

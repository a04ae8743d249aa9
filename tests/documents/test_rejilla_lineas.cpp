// The line grid and its cell editor as the ticket window configures them: which keys each
// column takes and the form its text is written back in, where Enter goes, Esc, Up and Down,
// the F4 and F9 keys, the hints, leaving a cell, and the operations on whole lines.
#include "documents/rejilla_prueba.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "support/dialogos_guion.h"

#include <QLineEdit>

namespace tpv {
namespace {

namespace col = columna_ticket;
using Motivo = RejillaLineas::Motivo;
using Rejilla = prueba::RejillaPrueba;
using prueba::Dejada;

// Drives the line grid through simulated keys and checks the cells, the cursor and what the grid
// reports to its window. A test sets flags or settings first, then calls abre(), fills rows with
// lineas(), places the cursor with ir_a() and types. The fixture records what the grid reports in
// logs such as dejadas (cells left), salidas, terminadas and busquedas, in the order it happens.
// Tests compare a whole log at once, so a loop that fills one has to clear it before its next
// case. Dialogs are answered by a script installed beforehand.
TEST_F(Rejilla, EachColumnFiltersItsKeysAndWritesItsForm)
{
    // The fields are filled by position, and the three flags stand side by side as bools, so two
    // swapped values would still compile and test another configuration.
    struct Caso {
        const char* nombre;
        int columna;
        bool tallas, descripcion, precio;
        QString teclas;
        QString editor;  // what the editor holds before Enter; "-" when it never opened
        QString celda;
        int despues;  // current column after Enter
        int pitidos = 0;  // keys refused aloud
    };
    // Enter leads to the next column that applies: a description goes to the size when the article
    // has sizes and to the quantity when it has none. The rate is the last column, so the cursor
    // stays there. In "2,5,+/3" the second comma, the + and the / are refused, which leaves "2,53"
    // and three beeps.
    const Caso casos[] = {
        {"cantidad con punto", col::Cantidad, false, false, false, "2.5", "2,5", "2,50", col::Precio},
        {"segunda coma, + y / rechazadas", col::Cantidad, false, false, false, "2,5,+/3", "2,53", "2,53", col::Precio, 3},
        {"cantidad negativa", col::Cantidad, false, false, false, "-1", "-1", "-1,00", col::Precio},
        {"un signo rechazado abre el editor con el texto de la celda", col::Cantidad, false, false, false, "+", "", "0,00", col::Precio, 1},
        {"descuento", col::Dto, false, false, false, "12.5", "12,5", "12,50", col::Importe},
        {"tipo entero", col::Iva, false, false, false, "16", "16", "16", col::Iva},
        {"tipo con decimales, ultima columna", col::Iva, false, false, false, "7.5", "7,5", "7,5", col::Iva},
        {"precio preguntado", col::Precio, false, false, true, "3.5", "3,5", "3,50", col::Dto},
        {"precio sin preguntar", col::Precio, false, false, false, "35", "-", "", col::Precio, 2},
        {"codigo del articulo", col::Articulo, false, false, false, "ab1", "ab1", "ab1", col::Descripcion},
        {"descripcion sin tallas va a la cantidad", col::Descripcion, false, true, false, "Pan", "Pan", "Pan", col::Cantidad},
        {"descripcion con tallas va a la talla", col::Descripcion, true, true, false, "Pan", "Pan", "Pan", col::Talla},
        {"descripcion que no se modifica", col::Descripcion, false, false, false, "Pan", "-", "", col::Descripcion, 3},
        {"talla", col::Talla, true, false, false, "XL", "XL", "XL", col::Color},
        {"talla de un articulo sin tallas: ni color", col::Talla, false, false, false, "XL", "XL", "XL", col::Cantidad},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::GuionInstalado guion;
        vp().PreguntarTalla = c.tallas;
        // The order here is description, price, sizes, which differs from the order in Caso, where
        // sizes come first.
        banderas = {c.descripcion, c.precio, c.tallas};
        abre();
        rejilla->ir_a(0, c.columna);
        prueba::teclea_a_mano(c.teclas);
        EXPECT_EQ(guion->pitidos, c.pitidos);
        if (QString(c.editor) == "-") {
            EXPECT_FALSE(rejilla->editor_abierto());
        } else {
            // Fatal on purpose, because editor() is dereferenced on the next line.
            ASSERT_TRUE(rejilla->editor_abierto());
            EXPECT_EQ(rejilla->editor()->text(), c.editor);
            prueba::intro_a_mano();
            EXPECT_FALSE(rejilla->editor_abierto());
            // The text reported is the one the editor held, such as "2,5", while the cell below
            // gets the written form "2,50".
            EXPECT_EQ(dejadas, (std::vector<Dejada>{{0, c.columna, c.editor, Motivo::Intro}}));
        }
        EXPECT_EQ(celda(0, c.columna), c.celda);
        EXPECT_EQ(rejilla->columna(), c.despues);
        EXPECT_FALSE(rejilla->avanzar());
        // The log belongs to the fixture and outlives the case; without this the next comparison
        // would also find this case's entry.
        dejadas.clear();
    }
}

// The quantity and the price take a scanned code: its letters are typed as they come, and a
// code left with Enter goes to the window instead of into the cell; a number stays a number.
TEST_F(Rejilla, ACodeLeftWithEnterOnTheQuantityGoesToTheWindowAndNeverIntoTheCell)
{
    // Both variables stand outside the loops and the slot below takes them by reference, so
    // setting rechaza later still changes what an already connected slot does.
    std::vector<Dejada> codigos;
    bool rechaza = false;
    const struct {
        const char* teclas;
        const char* editor;
        bool codigo;
        const char* celda;
    } casos[] = {
        {"3", "3", false, "3,00"},
        {"2.5", "2,5", false, "2,50"},
        {"1234567", "1234567", false, "1.234.567,00"},  // seven whole digits: a quantity
        {"-", "-", false, "0,00"},
        {"TIJ001", "TIJ001", true, "1,00"},
        {"A.1/2+B", "A.1/2+B", true, "1,00"},  // once a letter came, every key goes in as typed
        {"12345678", "12345678", true, "1,00"},  // an EAN-8
        {"00001234", "00001234", true, "1,00"},
        {"8412345678905", "8412345678905", true, "1,00"},
        {"-8412345678905", "-8412345678905", true, "1,00"},
    };
    // Numbers run in both rounds too, which shows that a window refusing codes has no effect on a
    // quantity. Eight digits make a code and seven do not, and the digits count as typed:
    // "00001234" is a code although its value has only four.
    for (bool refusing : {false, true}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.teclas) + (refusing ? " refused" : ""));
            prueba::GuionInstalado guion;
            abre();
            lineas({{"A1", "Pan", "", "", "", "1,00"}});
            // Connected again in each case, after abre(). The check for exactly one code relies on
            // the grid having no connection left from the case before. Inside the slot, col is the
            // column number and hides the namespace alias.
            QObject::connect(rejilla, &RejillaLineas::codigo_en_numero, [&](int f, int col, const QString& t) {
                // The signal carries no reason; Motivo::Intro is filled in here so that a code can
                // be compared as a Dejada.
                codigos.push_back({f, col, t, Motivo::Intro});
                if (rechaza)
                    rejilla->rechaza_celda();
            });
            rechaza = refusing;
            rejilla->ir_a(0, col::Cantidad);
            prueba::teclea_a_mano(QString::fromUtf8(c.teclas));
            ASSERT_TRUE(rejilla->editor_abierto());
            EXPECT_EQ(rejilla->editor()->text(), QString::fromUtf8(c.editor));
            // No key of any case is refused aloud, letters included, unlike the second comma or
            // the + after a plain number in the first test.
            EXPECT_EQ(guion->pitidos, 0);
            prueba::intro_a_mano();
            if (c.codigo) {
                EXPECT_EQ(codigos, (std::vector<Dejada>{{0, col::Cantidad, c.editor, Motivo::Intro}}));
                // A code is reported through codigo_en_numero alone; it must not also count as a
                // cell left, or the window would handle the same Enter twice.
                EXPECT_TRUE(dejadas.empty());
                // Refused, it stays in the editor over the cell to correct; taken, the window
                // says where the cursor goes.
                EXPECT_EQ(rejilla->editor_abierto(), refusing);
                if (refusing)
                    EXPECT_EQ(rejilla->editor()->text(), QString::fromUtf8(c.editor));
                EXPECT_EQ(rejilla->columna(), col::Cantidad);
            } else {
                EXPECT_TRUE(codigos.empty());
                EXPECT_EQ(dejadas, (std::vector<Dejada>{{0, col::Cantidad, c.editor, Motivo::Intro}}));
                EXPECT_EQ(rejilla->columna(), col::Precio);
            }
            // A code leaves the "1,00" that was there before, whether the window took it or
            // refused it. A lone "-" is no code and is stored as "0,00".
            EXPECT_EQ(celda(0, col::Cantidad), QString::fromUtf8(c.celda));
            EXPECT_TRUE(guion->mostrados.isEmpty());
            codigos.clear();
            dejadas.clear();
        }
    }
}

// Only Enter ends a code: a text that is no number, left any other way, is refused aloud and stays.
TEST_F(Rejilla, ATextThatIsNoNumberLeftWithoutEnterIsRefusedAndStays)
{
    // Both keys would store a valid number and move a line, so they are the ways out that need the
    // refusal.
    for (int salida : {int(Qt::Key_Up), int(Qt::Key_Down)}) {
        SCOPED_TRACE(salida);
        prueba::GuionInstalado guion;
        abre();
        lineas({{"A1", "Pan", "", "", "", "1,00"}, {"A2", "Sal", "", "", "", "2,00"}});
        // Up starts on the second line and Down on the first, so that there is a line to move to;
        // from the edge the cursor would stay anyway and the check on fila() would prove nothing.
        rejilla->ir_a(salida == Qt::Key_Up ? 1 : 0, col::Cantidad);
        teclea("2x");
        pulsa(salida);
        EXPECT_EQ(guion->textos(), QStringList{"Solo se permiten números"});
        ASSERT_TRUE(rejilla->editor_abierto());
        EXPECT_EQ(rejilla->editor()->text(), "2x");
        EXPECT_EQ(rejilla->fila(), salida == Qt::Key_Up ? 1 : 0);
        EXPECT_EQ(columna(col::Cantidad), (QStringList{"1,00", "2,00"}));
        EXPECT_TRUE(dejadas.empty());
        // Closing it for a save writes nothing either.
        EXPECT_FALSE(rejilla->cierra_editor(true));
        EXPECT_TRUE(rejilla->editor_abierto());
    }
}

TEST_F(Rejilla, NoConfiguracionRegionalLeavesThePointAsTyped)
{
    // Written before the grid opens. Without this setting the same keys give "2,5", as the first
    // case of EachColumnFiltersItsKeysAndWritesItsForm shows.
    escribe_ajuste(ajuste::NoConfiguracionRegional, QStringLiteral("Si"));
    abre();
    rejilla->ir_a(0, col::Cantidad);
    teclea("2.5");
    EXPECT_EQ(rejilla->editor()->text(), "2.5");
}

// Here no editor is open when Enter arrives, so the column alone decides: move right, open the
// editor, hand the focus on, or do nothing. One Enter moves one column, even onto the cost column
// from a fixed description.
TEST_F(Rejilla, EnterWithTheGridFocusedMovesOrOpensTheEditorByColumn)
{
    struct Caso {
        const char* nombre;
        int columna;
        bool descripcion;
        int despues;
        bool editor;
        // The columns from which the grid reported that the focus should go on; the current column
        // does not change when that happens.
        std::vector<int> salidas;
    };
    const Caso casos[] = {
        {"descripcion fija: a la derecha", col::Descripcion, false, col::Coste, false, {}},
        {"descripcion modificable: abre el editor", col::Descripcion, true, col::Descripcion, true, {}},
        {"coste oculto: a la derecha", col::Coste, false, col::Talla, false, {}},
        {"importe: el foco sigue", col::Importe, false, col::Importe, false, {col::Importe}},
        {"tipo: el foco sigue", col::Iva, false, col::Iva, false, {col::Iva}},
        {"precio sin preguntar: nada", col::Precio, false, col::Precio, false, {}},
        {"cantidad: abre el editor con su texto", col::Cantidad, false, col::Cantidad, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Only the first two flags are given, description and price; the flag for sizes keeps its
        // default.
        banderas = {c.descripcion, false};
        abre();
        lineas({{"A1", "Pan", "", "", "", "3,00"}});
        rejilla->ir_a(0, c.columna);
        intro();
        EXPECT_EQ(rejilla->columna(), c.despues);
        EXPECT_EQ(rejilla->editor_abierto(), c.editor);
        if (c.editor)
            EXPECT_EQ(rejilla->editor()->text(), celda(0, c.columna));
        EXPECT_EQ(salidas, c.salidas);
        salidas.clear();
    }
}

// The steps build on each other: each starts from the line and texts the one before left, and the
// log is compared once at the end, so a new step in the middle also needs its entry there.
TEST_F(Rejilla, EscUpDownAndMovingToAnotherCell)
{
    abre();
    lineas({{"A1", "", "", "", "", "1,00"}, {"A2", "", "", "", "", "2,00"}, {}});

    // Esc keeps the old text; the window still hears what the editor held.
    rejilla->ir_a(1, col::Cantidad);
    // The first key opens the editor with the typed text in place of the cell's own, so "7" stands
    // alone and not after "2,00".
    teclea("7");
    pulsa(Qt::Key_Escape, QString(QChar(27)));
    EXPECT_FALSE(rejilla->editor_abierto());
    EXPECT_EQ(celda(1, col::Cantidad), "2,00");

    // Up and Down store the cell and move one line, never past the first or the last.
    teclea("4");
    pulsa(Qt::Key_Up);
    EXPECT_EQ(celda(1, col::Cantidad), "4,00");
    EXPECT_EQ(rejilla->fila(), 0);
    teclea("5");
    // Already on the first line: the text is stored all the same and only the move is dropped.
    // Down on the last line behaves alike below.
    pulsa(Qt::Key_Up);
    EXPECT_EQ(celda(0, col::Cantidad), "5,00");
    EXPECT_EQ(rejilla->fila(), 0);
    rejilla->ir_a(2, col::Cantidad);
    teclea("6");
    pulsa(Qt::Key_Down);
    EXPECT_EQ(rejilla->fila(), 2);

    // Another cell made current, or the focus going to another control, stores the cell left.
    rejilla->ir_a(0, col::Dto);
    teclea("10");
    rejilla->ir_a(1, col::Articulo);
    EXPECT_EQ(celda(0, col::Dto), "10,00");
    teclea("B");
    boton->setFocus(Qt::TabFocusReason);
    // Lets the pending focus events run, so that the editor has closed and stored its text before
    // the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(rejilla->editor_abierto());
    EXPECT_EQ(celda(1, col::Articulo), "B");

    // Esc is the only way out here with a reason of its own; Up, Down, another cell and lost focus
    // all give Motivo::Otro. Texts are as typed, "10" and not "10,00".
    EXPECT_EQ(dejadas, (std::vector<Dejada>{{1, col::Cantidad, "7", Motivo::Escape},
                                           {1, col::Cantidad, "4", Motivo::Otro},
                                           {0, col::Cantidad, "5", Motivo::Otro},
                                           {2, col::Cantidad, "6", Motivo::Otro},
                                           {0, col::Dto, "10", Motivo::Otro},
                                           {1, col::Articulo, "B", Motivo::Otro}}));
}

TEST_F(Rejilla, F4AsksForTheColumnsPicker)
{
    abre();
    lineas({{"A1", "Pan", "", "", "", "1,00", "2,00"}});
    // The text the fixture gives back when the grid asks for a picker; it lands in the editor and
    // reaches the cell only with Enter.
    respuesta_busqueda = QStringLiteral("3,75");
    // The price column opens its picker even when the article does not ask its price.
    rejilla->ir_a(0, col::Precio);
    pulsa(Qt::Key_F4);
    ASSERT_TRUE(rejilla->editor_abierto());
    EXPECT_EQ(rejilla->editor()->text(), "3,75");
    intro();
    EXPECT_EQ(celda(0, col::Precio), "3,75");

    // F4 inside the editor, and columns without a picker.
    respuesta_busqueda.reset();
    rejilla->ir_a(0, col::Articulo);
    teclea("X");
    pulsa(Qt::Key_F4);
    EXPECT_TRUE(rejilla->editor_abierto());
    EXPECT_FALSE(rejilla->avanzar());
    // Esc drops the "X" before the cursor moves on; moving with the editor open would store it in
    // the article cell.
    pulsa(Qt::Key_Escape, QString(QChar(27)));
    rejilla->ir_a(0, col::Cantidad);
    pulsa(Qt::Key_F4);
    EXPECT_FALSE(rejilla->editor_abierto());

    // F4 is pressed three times but asks twice: the quantity column has no picker and reports
    // nothing.
    const std::vector<std::pair<int, int>> esperadas = {{0, col::Precio}, {0, col::Articulo}};
    EXPECT_EQ(busquedas, esperadas);
}

// F9 asks in a dialog and writes the quantity straight into the cell, without the editor and
// without moving the cursor. That is why the cell reads "3" here and not "3,00".
TEST_F(Rejilla, F9AsksForTheQuantity)
{
    struct Caso {
        const char* nombre;
        std::vector<std::optional<QString>> respuestas;
        QString cantidad;
        int avisos;
    };
    const Caso casos[] = {
        {"once cifras se cortan a nueve", {"12345678901"}, "123456789", 0},
        {"letras: aviso y otra vez", {"abc", "3"}, "3", 1},
        {"respuesta vacia", {""}, "1,00", 0},
        {"cancelada", {std::nullopt}, "1,00", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::GuionInstalado guion;
        // The answers are used in order: "abc" brings the notice and a second question, which
        // takes "3". An empty optional stands for a cancelled dialog, which like an empty answer
        // leaves "1,00".
        for (const auto& r : c.respuestas)
            guion->escribe(r);
        // The notice is a dialog as well and needs its own answer in the script.
        if (c.avisos)
            guion->responde(Respuesta::Aceptar);
        abre();
        lineas({{"A1", "Pan", "", "", "", "1,00"}});
        rejilla->ir_a(0, col::Articulo);
        pulsa(Qt::Key_F9);
        EXPECT_EQ(celda(0, col::Cantidad), c.cantidad);
        EXPECT_EQ(rejilla->columna(), col::Articulo);
        EXPECT_FALSE(rejilla->editor_abierto());
        EXPECT_EQ(celda(0, col::Articulo), "A1");
        ASSERT_FALSE(guion->mostrados.isEmpty());
        EXPECT_EQ(guion->mostrados.first().texto, "Introduzca Cantidad: ");
        EXPECT_EQ(guion->mostrados.first().titulo, "Tickets de Venta");
        EXPECT_EQ(guion->textos().count("Solo se permiten números"), c.avisos);
    }
}

TEST_F(Rejilla, EachColumnHasItsHint)
{
    abre();
    const QString final = QStringLiteral("  F7 Aplazar Ticket   F12 Terminar Ticket ");
    const std::pair<int, QString> casos[] = {
        {col::Articulo, "  F4 Buscar Artículo   F9 Cantidad   F7 Aplazar Ticket   F12 Terminar Ticket "},
        {col::Talla, "  F4 Buscar Talla y Color   F7 Aplazar Ticket   F12 Terminar Ticket "},
        {col::Color, "  F4 Buscar Talla y Color   F7 Aplazar Ticket   F12 Terminar Ticket "},
        {col::Precio, "  F4 Buscar Tarifa   F7 Aplazar Ticket   F12 Terminar Ticket "},
        {col::Dto, "  F4 Buscar Descuentos   F7 Aplazar Ticket   F12 Terminar Ticket "},
        {col::Descripcion, final}, {col::Coste, final}, {col::Cantidad, final}, {col::Importe, final}, {col::Iva, final},
    };
    QString vista;
    QObject::connect(rejilla, &RejillaLineas::pista_cambiada, [&vista](const QString& p) { vista = p; });
    // Starts away from the first case's column, so that going there is a real move and
    // pista_cambiada has to fire for vista to be filled.
    rejilla->ir_a(0, col::Iva);
    for (const auto& [c, pista] : casos) {
        rejilla->ir_a(0, c);
        EXPECT_EQ(rejilla->pista(), pista) << c;
        EXPECT_EQ(vista, pista) << c;
    }
}

TEST_F(Rejilla, EditorChangesMarkTheLine)
{
    abre();
    lineas({{"A1", "", "", "", "", "1,00"}});
    rejilla->ir_a(0, col::Cantidad);
    pulsa(Qt::Key_F2);  // no key of the grid
    rejilla->abre_editor();
    EXPECT_EQ(cambios, 0);  // opened on the cell's own text
    // How many times a change is reported for one key is left open; the check asks only for at
    // least one.
    teclea("5");
    EXPECT_GT(cambios, 0);
}

TEST_F(Rejilla, ALineIsAddedRepeatedAndRefunded)
{
    abre();
    // Reads the model again at each call, so totals taken before and after an operation can be
    // compared.
    auto total = [this] {
        return calcula_totales_ticket(lineas_de_totales(*rejilla->modelo()), {}, false).texto_total;
    };
    // A new line after a filled line in the middle; none on the empty line.
    lineas({{"A1", "Uno", "", "", "", "2,00", "1,50", "", "", "16"}, {"A2", "Dos", "", "", "", "1,00", "4,00"}, {}});
    rejilla->ir_a(2, col::Precio);
    EXPECT_FALSE(rejilla->nueva_linea(false));
    EXPECT_EQ(rejilla->modelo()->rowCount(), 3);
    rejilla->ir_a(0, col::Precio);
    EXPECT_TRUE(rejilla->nueva_linea(false));
    EXPECT_EQ(columna(col::Articulo), (QStringList{"A1", "", "A2", ""}));
    EXPECT_EQ(rejilla->fila(), 1);
    EXPECT_EQ(rejilla->columna(), col::Articulo);
    EXPECT_EQ(terminadas, (std::vector<int>{0}));

    // Repeat on the empty line copies the line above it; an empty line follows the copy.
    EXPECT_EQ(total(), "7,00");
    rejilla->repite_linea();
    EXPECT_EQ(columna(col::Articulo), (QStringList{"A1", "A1", "", "A2", ""}));
    EXPECT_EQ(rejilla->fila(), 2);
    EXPECT_EQ(total(), "10,00");

    // Repeat on a filled line in the middle inserts the copy after it; no line is lost.
    rejilla->ir_a(3, col::Cantidad);
    rejilla->repite_linea();
    EXPECT_EQ(columna(col::Articulo), (QStringList{"A1", "A1", "", "A2", "A2", "", ""}));
    EXPECT_EQ(rejilla->fila(), 5);

    // A refund is negative, from a positive line and from a refund alike.
    rejilla->ir_a(0, col::Articulo);
    rejilla->abona_linea();
    rejilla->ir_a(1, col::Articulo);
    rejilla->abona_linea();
    // Each refund goes in below its line with an empty line after it. From row 0 the copy lands on
    // row 1 and pushes the old second A1 to row 3; the refund of row 1 lands on row 2 and pushes
    // it on to row 5.
    EXPECT_EQ(columna(col::Cantidad).mid(0, 6), (QStringList{"2,00", "-2,00", "-2,00", "", "", "2,00"}));
    // Only the quantity changes sign; a negative price as well would make the amount positive
    // again.
    EXPECT_EQ(celda(1, col::Precio), "1,50");
    // Row 0 is the line finished by nueva_linea; the others are the rows where the copies landed:
    // 1 and 4 from repeating, 1 and 2 from refunding.
    EXPECT_EQ(terminadas, (std::vector<int>{0, 1, 4, 1, 2}));

    // A closed document takes no line.
    const QStringList antes = columna(col::Articulo);
    rejilla->pon_cerrado(true);
    rejilla->repite_linea();
    rejilla->abona_linea();
    EXPECT_FALSE(rejilla->nueva_linea(true));
    EXPECT_EQ(columna(col::Articulo), antes);
}

// Editing by double click follows the same flags as typing: the price opens only when it is asked,
// and the fixed description, the cost and the amount stay closed.
TEST_F(Rejilla, ADoubleClickOpensTheEditorOnlyWhereTheCellIsEdited)
{
    struct Caso {
        int columna;
        bool precio;
        bool abre;
    };
    const Caso casos[] = {
        {col::Articulo, false, true}, {col::Cantidad, false, true}, {col::Iva, false, true},
        {col::Coste, false, false},   {col::Importe, false, false}, {col::Descripcion, false, false},
        {col::Precio, false, false},  {col::Precio, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.columna);
        banderas = {false, c.precio};
        abre();
        lineas({{"A1", "Pan", "0,5", "", "", "1,00", "2,00", "", "2,00", "16"}});
        rejilla->ir_a(0, c.columna);
        // The view's signal is emitted directly, so the result does not depend on where the cell
        // is drawn.
        Q_EMIT rejilla->vista()->doubleClicked(rejilla->modelo()->index(0, c.columna));
        EXPECT_EQ(rejilla->editor_abierto(), c.abre);
        if (c.abre)
            EXPECT_EQ(rejilla->editor()->text(), celda(0, c.columna));
    }
}

TEST_F(Rejilla, DeletingALineAlwaysLeavesOne)
{
    abre();
    int cambiadas = 0;
    QObject::connect(rejilla, &RejillaLineas::lineas_cambiadas, [&cambiadas] { ++cambiadas; });
    lineas({{"A1"}, {"A2"}, {"A3"}});
    rejilla->ir_a(2, col::Cantidad);
    teclea("9");
    rejilla->elimina_linea();  // the edit in progress is dropped with its line
    EXPECT_EQ(columna(col::Articulo), (QStringList{"A1", "A2"}));
    // With the last line gone the cursor goes to the line that is now last and keeps its column.
    EXPECT_EQ(rejilla->fila(), 1);
    EXPECT_EQ(rejilla->columna(), col::Cantidad);
    rejilla->ir_a(0, col::Articulo);
    rejilla->elimina_linea();
    // The first deletion brings A2 up to row 0 and this one removes it, which leaves a single
    // empty line rather than a grid without rows.
    rejilla->elimina_linea();
    EXPECT_EQ(columna(col::Articulo), (QStringList{""}));
    EXPECT_EQ(columna(col::Cantidad), (QStringList{""}));
    EXPECT_EQ(cambiadas, 3);
    // The "9" being typed was never reported as left, so the window does not act on a line that is
    // gone.
    EXPECT_TRUE(dejadas.empty());
}

// A grid just opened has one empty line with none above it to copy, so both operations leave it as
// it is and report no finished line.
TEST_F(Rejilla, WithoutLinesThereIsNothingToRepeat)
{
    abre();
    rejilla->repite_linea();
    rejilla->abona_linea();
    EXPECT_EQ(rejilla->modelo()->rowCount(), 1);
    EXPECT_TRUE(terminadas.empty());
}

}  // namespace
}  // namespace tpv

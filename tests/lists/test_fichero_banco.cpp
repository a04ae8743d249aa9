// The bank-file run as the operator meets it: the folder checked before anything is asked, the
// company's account asked in four boxes that take only their exact digits and can be cancelled
// at each, and the earlier file kept whenever the run does not end with a whole new one.
#include "lists/fichero_banco.h"

#include "base/variables.h"
#include "support/dialogos_guion.h"
#include "support/empresa_prueba.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tpv {
namespace {

using prueba::DialogoMostrado;

// Goes into the request as its last value and is expected back as the title of the prompts and of
// the messages whose title is checked.
const QString Titulo = QStringLiteral("Disco para Bancos según norma 19");
// Kept in the order of asking: the cancel test takes the first k + 1 of them as the prompts that
// must have appeared.
const QStringList Preguntas{
    QStringLiteral("Introduzca los 4 dígitos de la entidad: "),
    QStringLiteral("Introduzca los 4 dígitos de la sucursal: "),
    QStringLiteral("Introduzca los 2 dígitos del dígito de control: "),
    QStringLiteral("Introduzca los 10 dígitos del número de cuenta: "),
};
// One answer per question, in the same order. Joined they make 4 + 4 + 2 + 10 = 20 digits, the run
// of digits looked for in the second line of the file.
const QStringList Cuenta{QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("45"),
                         QStringLiteral("0200051332")};
const QString Completada = QStringLiteral("La generación del fichero fue completada correctamente.");

class FicheroBanco : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        // The base set-up goes first, as the settings and rows below are added to the company it
        // opens.
        EmpresaAbierta::SetUp();
        vp().MonedaPrincipal = 2;
        vp().DecimalesEuros = 2;
        inserta(QStringLiteral("Datos Empresa"),
                {{QStringLiteral("Nombre"), QStringLiteral("Mi Tienda")}, {QStringLiteral("NIF"), QStringLiteral("B1234567")}});
        inserta_parte(QStringLiteral("Clientes"), 3, QStringLiteral("Ana"));
        recibo(1, 20);
    }
    // The customer is number 3, the one SetUp inserts, and the currency is 2, the same as
    // MonedaPrincipal, so an amount reaches the file with no conversion to reckon with.
    static void recibo(int numero, double importe)
    {
        inserta(QStringLiteral("Recibos de Clientes"), {{QStringLiteral("Numero Recibo"), numero},
                                                        {QStringLiteral("Cliente"), 3},
                                                        {QStringLiteral("Importe"), importe},
                                                        {QStringLiteral("Moneda"), 2},
                                                        {QStringLiteral("Estado"), QStringLiteral("Pendiente")}});
    }
    PeticionBanco peticion() const
    {
        // Filled by position, so these values must keep the order of the members of PeticionBanco.
        // A test that needs another folder changes carpeta in its own copy.
        return {1, 9, QStringLiteral("Todos"), destino.path(), Titulo};
    }
    QString fichero() const { return QDir(destino.path()).filePath(QStringLiteral("CSB19_80")); }
    QByteArray lee() const
    {
        QFile f(fichero());
        // A file that cannot be opened reads as empty, so a lost file fails the comparison with
        // "ANTERIOR" instead of passing unnoticed.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // An earlier file in the folder, which a run that does not finish must leave as it was.
    void anterior() const
    {
        QFile f(fichero());
        // A failed ASSERT leaves only this method, not the test that called it. The file is closed
        // when f goes out of scope, so the text is on disk before the run starts.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTERIOR");
    }
    QStringList entradas() const
    {
        // Hidden and system entries count too, so a temporary file left behind shows up even if
        // its name starts with a dot.
        return QDir(destino.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // Collects the texts of the input boxes, skipping other dialogs, and on the way checks that
    // each box has the run's title and starts empty.
    static QStringList preguntas(const prueba::DialogosGuion& g)
    {
        QStringList r;
        for (const DialogoMostrado& d : g.mostrados)
            if (d.tipo == DialogoMostrado::Tipo::Entrada) {
                EXPECT_EQ(d.titulo, Titulo);
                EXPECT_TRUE(d.inicial.isEmpty());
                r << d.texto;
            }
        return r;
    }

    // Each test has its own fixture object and so its own empty folder, deleted with its contents
    // when the fixture goes.
    QTemporaryDir destino;
};

TEST_F(FicheroBanco, AsksTheAccountThenWritesThePrivateFileAndSaysSoLast)
{
    // The answers are queued before the call, since the prompts come up and are answered inside
    // it.
    prueba::GuionInstalado g;
    for (const QString& c : Cuenta)
        g->escribe(c);
    emite_fichero_banco(nullptr, peticion());

    EXPECT_EQ(preguntas(*g), Preguntas);
    EXPECT_EQ(g->textos(), QStringList{Completada});
    EXPECT_FALSE(g->ultimo()->reloj);
    const QList<QByteArray> l = lee().split('\n');
    // Stops the test here if the file is short or missing, because l[1] and l[2] are indexed
    // below.
    ASSERT_EQ(l.size(), 6);
    // Six digits, expected twice. The 28 characters compared are 4 of "5380", 12 of the padded NIF
    // and 6 + 6 of the dates.
    const QByteArray hoy = QDate::currentDate().toString(QStringLiteral("ddMMyy")).toLatin1();
    // An eight-character NIF: its eight, "000" and a blank.
    EXPECT_EQ(l[1].left(28), "5380B1234567000 " + hoy + hoy);
    EXPECT_EQ(l[1].mid(68, 20), "21000418450200051332");
    // The 20 of receipt 1 with two decimals is 2000 hundredths, padded with zeros to ten digits.
    EXPECT_EQ(l[2].mid(88, 10), "0000002000");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fichero()).constData(), &st), 0);
    // The mask keeps the permission bits and the setuid, setgid and sticky bits, so the mode must
    // be exactly read and write for the owner.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(entradas(), QStringList{QStringLiteral("CSB19_80")});
}

TEST_F(FicheroBanco, CancelAtAnyPromptEndsTheRunWithNothingWritten)
{
    anterior();
    // k is the number of boxes answered before the cancel. With k = 2 the entity and the branch
    // are typed, the third box is cancelled and three questions must have been shown.
    for (int k = 0; k < 4; ++k) {
        prueba::GuionInstalado g;
        for (int i = 0; i < k; ++i)
            g->escribe(Cuenta[i]);
        // A missing value stands for Cancel, which differs from accepting an empty box: the next
        // test sends "" and is asked again.
        g->escribe(std::nullopt);
        emite_fichero_banco(nullptr, peticion());
        EXPECT_EQ(preguntas(*g), Preguntas.mid(0, k + 1)) << k;
        EXPECT_TRUE(g->textos().isEmpty()) << k;
        EXPECT_EQ(lee(), "ANTERIOR") << k;
        EXPECT_EQ(entradas(), QStringList{QStringLiteral("CSB19_80")}) << k;
    }
}

TEST_F(FicheroBanco, APromptTakesOnlyItsExactDigitsAndAsksAgain)
{
    prueba::GuionInstalado g;
    // The first two fail as numbers, the empty one included. The other two are all digits but
    // three and five long, so they get the message about the length.
    for (const char* mal : {"21a0", "", "210", "21000"})
        g->escribe(QString::fromLatin1(mal));
    for (const QString& c : Cuenta)
        g->escribe(c);
    emite_fichero_banco(nullptr, peticion());

    // Four refusals and one good answer show the first question five times; the other three follow
    // once each.
    EXPECT_EQ(preguntas(*g), QStringList(5, Preguntas[0]) + Preguntas.mid(1));
    const QString solo = QStringLiteral("Introduzca solo valores numéricos.");
    const QString cuatro = QStringLiteral("Introduzca exactamente 4 dígitos.");
    EXPECT_EQ(g->textos(), (QStringList{solo, solo, cuatro, cuatro, Completada}));
    EXPECT_EQ(lee().split('\n')[1].mid(68, 4), "2100");
}

TEST_F(FicheroBanco, ARefusedReceiptKeepsTheEarlierFile)
{
    // Receipt 1 is still valid, so the run has one good receipt and one it must refuse, and a file
    // with only the good one would be wrong.
    recibo(2, -1);
    anterior();
    prueba::GuionInstalado g;
    for (const QString& c : Cuenta)
        g->escribe(c);
    emite_fichero_banco(nullptr, peticion());

    ASSERT_EQ(g->textos().size(), 1);
    EXPECT_TRUE(g->textos()[0].startsWith(QStringLiteral("El recibo 2 tiene un importe negativo"))) << g->textos()[0].toStdString();
    EXPECT_EQ(g->ultimo()->titulo, Titulo);
    EXPECT_FALSE(g->ultimo()->reloj);
    EXPECT_EQ(lee(), "ANTERIOR");
    EXPECT_EQ(entradas(), QStringList{QStringLiteral("CSB19_80")});
}

TEST_F(FicheroBanco, AnEmptyOrMissingFolderIsToldBeforeAnyPrompt)
{
    const QString falta = QDir(destino.path()).filePath(QStringLiteral("no_esta"));
    const struct {
        QString carpeta;
        QString dice;
    } casos[] = {
        {QString(), QStringLiteral("Debe especificar una carpeta de destino.")},
        {falta, QStringLiteral("No existe la carpeta de destino \"%1\".").arg(falta)},
    };
    for (const auto& c : casos) {
        prueba::GuionInstalado g;
        PeticionBanco p = peticion();
        p.carpeta = c.carpeta;
        emite_fichero_banco(nullptr, p);
        // One dialog in all, the message itself, proves that no box was opened. No answers are
        // queued here.
        ASSERT_EQ(g->mostrados.size(), 1);
        EXPECT_EQ(g->mostrados[0].texto, c.dice);
        EXPECT_EQ(g->mostrados[0].titulo, Titulo);
        EXPECT_EQ(g->mostrados[0].icono, Icono::Informacion);
    }
    // The missing folder would lie inside destino, so this also shows that the run did not create
    // it.
    EXPECT_TRUE(entradas().isEmpty());
}

}  // namespace
}  // namespace tpv

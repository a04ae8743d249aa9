// The one cell editor: the keys that leave a cell's edit box do the same on the document line
// grid and on a master's grid (the print-format designer's element grid), each writing back in
// its column's form; the delegate's refusal, upper case and length on a grid of its own.
#include "documents/rejilla_prueba.h"

#include "masters/formatos_impresion.h"
#include "shell/editor_celda.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tpv {
namespace {

using prueba::pulsa_tecla;
using prueba::teclea_texto;

void pulsa_salida(int tecla)
{
    pulsa_tecla(tecla, tecla == Qt::Key_Return ? QStringLiteral("\r")
                       : tecla == Qt::Key_Escape ? QString(QChar(27))
                                                 : QString());
}

// A person's number and the key that leaves it: a number of two keys or more typed as fast as a
// scan is a code on the document grid.
void sale_a_mano(int tecla)
{
    prueba::pulsa_al_ritmo(tecla, prueba::Ritmo::Persona);
    QCoreApplication::processEvents();
}

// One grid under test: two lines, a number column whose cells start at 1, the column Enter
// moves on to.
class Rejilla {
public:
    virtual ~Rejilla() = default;
    virtual void prepara(int fila) = 0;  // the two lines, the editor's cell current and focused
    virtual QString celda(int fila) const = 0;
    virtual int fila() const = 0;
    virtual int columna() const = 0;
    virtual bool editor_abierto() const = 0;
    virtual QString texto_editor() const = 0;
    int columna_numero = 0;
    int siguiente = 0;
};

class RejillaDocumento : public Rejilla {
public:
    explicit RejillaDocumento(QWidget* ventana) : r_(new RejillaLineas(politica_lineas_ticket(&banderas_), ventana))
    {
        columna_numero = columna_ticket::Cantidad;
        siguiente = columna_ticket::Precio;
    }
    QWidget* widget() const { return r_; }
    void prepara(int fila) override
    {
        ModeloLineas& m = *r_->modelo();
        m.vacia_todo();
        m.inserta_linea(1);
        for (int f : {0, 1}) {
            m.pon_texto(f, columna_ticket::Articulo, QStringLiteral("A%1").arg(f));
            m.pon_valor(f, columna_numero, 1.0);
        }
        r_->ir_a(fila, columna_numero);
        r_->vista()->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    QString celda(int f) const override { return r_->modelo()->texto(f, columna_numero); }
    int fila() const override { return r_->fila(); }
    int columna() const override { return r_->columna(); }
    bool editor_abierto() const override { return r_->editor_abierto(); }
    QString texto_editor() const override { return r_->editor()->text(); }

private:
    BanderasLinea banderas_;
    RejillaLineas* r_;
};

class RejillaMaestro : public Rejilla {
public:
    explicit RejillaMaestro(QWidget* ventana)
        : r_(new RejillaElementos(Banda::Cabecera, [] { return QStringList{QStringLiteral("Nombre Empresa")}; }, ventana))
    {
        columna_numero = ColHorizontal;
        siguiente = ColVertical;
    }
    QWidget* widget() const { return r_; }
    void prepara(int fila) override
    {
        QStringList linea;
        for (int c = 0; c < ColumnasElemento; ++c)
            linea << QString();
        linea[ColCampo] = QStringLiteral("Nombre Empresa");
        linea[columna_numero] = QStringLiteral("1");
        r_->pon_filas({linea, linea});
        r_->setCurrentCell(fila, columna_numero);
        r_->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    QString celda(int f) const override { return r_->celda(f, columna_numero); }
    int fila() const override { return r_->currentRow(); }
    int columna() const override { return r_->currentColumn(); }
    bool editor_abierto() const override { return r_->indexWidget(r_->currentIndex()) != nullptr; }
    QString texto_editor() const override
    {
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return e ? e->text() : QStringLiteral("-");
    }

private:
    RejillaElementos* r_;
};

TEST(CellEditor, TheKeysThatLeaveACellDoTheSameOnADocumentGridAndAMasterGrid)
{
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Rejillas"));
    auto* capa = new QVBoxLayout(&ventana);
    RejillaDocumento documento(&ventana);
    RejillaMaestro maestro(&ventana);
    capa->addWidget(documento.widget());
    capa->addWidget(maestro.widget());
    ventana.show();
    ventana.activateWindow();
    QApplication::setActiveWindow(&ventana);

    struct Caso {
        const char* nombre;
        int fila;
        QString teclas;
        QString editor;  // what the box holds before it is left
        int salida;
        int fila_tras;
        bool a_la_siguiente;  // the current column moved on to the next one
        // The cell written, or its 1 kept: on the document grid (quantity decimals) and the
        // master grid (general number form).
        QString documento, maestro;
    };
    const Caso casos[] = {
        {"Enter writes in the column's form and moves on", 0, "2.5", "2,5", Qt::Key_Return, 0, true, "2,50", "2,5"},
        {"the filter drops signs and a second comma", 0, "1+,5,", "1,5", Qt::Key_Return, 0, true, "1,50", "1,5"},
        {"Esc writes nothing and stays", 1, "7", "7", Qt::Key_Escape, 1, false, "1,00", "1"},
        {"Up writes and moves a line up", 1, "4", "4", Qt::Key_Up, 0, false, "4,00", "4"},
        {"Down writes and moves a line down", 0, "-3", "-3", Qt::Key_Down, 1, false, "-3,00", "-3"},
        {"Up on the first line writes and stays", 0, "5", "5", Qt::Key_Up, 0, false, "5,00", "5"},
        {"Down on the last line writes and stays", 1, "6", "6", Qt::Key_Down, 1, false, "6,00", "6"},
    };
    for (Rejilla* r : std::initializer_list<Rejilla*>{&documento, &maestro}) {
        const bool es_documento = r == &documento;
        SCOPED_TRACE(es_documento ? "document grid" : "master grid");
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            r->prepara(c.fila);
            prueba::teclea_a_mano(c.teclas);
            ASSERT_TRUE(r->editor_abierto());
            EXPECT_EQ(r->texto_editor(), c.editor);
            sale_a_mano(c.salida);
            EXPECT_FALSE(r->editor_abierto());
            EXPECT_EQ(r->celda(c.fila), es_documento ? c.documento : c.maestro);
            EXPECT_EQ(r->fila(), c.fila_tras);
            EXPECT_EQ(r->columna(), c.a_la_siguiente ? r->siguiente : r->columna_numero);
            // The other line is never touched.
            EXPECT_EQ(r->celda(1 - c.fila), es_documento ? "1,00" : "1");
        }
    }
}

TEST(CellEditor, ARefusedTextReopensTheBoxForCorrectionAndNothingFollows)
{
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    QStandardItemModel modelo(2, 2);
    auto* vista = new QTableView(&ventana);
    vista->setModel(&modelo);
    vista->setEditTriggers(QAbstractItemView::AnyKeyPressed);
    capa->addWidget(vista);
    std::vector<std::pair<int, SalidaCelda>> salidas;
    EditorCelda::Config config;
    config.regla = [](const QModelIndex&) { return ReglaCelda{4, false, true, FormaCelda::Texto}; };
    config.acepta = [](const QModelIndex&, const QString& t) { return !t.startsWith(QLatin1String("MAL")); };
    config.tras_salida = [&salidas](const QModelIndex& i, SalidaCelda s) { salidas.push_back({i.row(), s}); };
    vista->setItemDelegate(new EditorCelda(config, vista));
    ventana.show();
    ventana.activateWindow();
    QApplication::setActiveWindow(&ventana);
    modelo.setItem(0, 0, new QStandardItem(QStringLiteral("S")));
    vista->setCurrentIndex(modelo.index(0, 0));
    vista->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();

    auto caja = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };
    for (int salida : {Qt::Key_Return, Qt::Key_Down}) {
        SCOPED_TRACE(salida);
        teclea_texto(QStringLiteral("malas"));  // upper case, four characters at most
        ASSERT_NE(caja(), nullptr);
        EXPECT_EQ(caja()->text(), "MALA");
        pulsa_salida(salida);
        QCoreApplication::processEvents();
        EXPECT_EQ(modelo.item(0, 0)->text(), "S") << "the refused text is not kept";
        ASSERT_NE(caja(), nullptr) << "the box is open again";
        EXPECT_EQ(caja()->text(), "MALA");
        EXPECT_EQ(caja()->selectedText(), "MALA") << "typing replaces it";
        EXPECT_EQ(vista->currentIndex(), modelo.index(0, 0));
        EXPECT_TRUE(salidas.empty());
        pulsa_salida(Qt::Key_Escape);
        salidas.clear();
    }
    // Corrected, it is written and Enter moves on as the grid says.
    teclea_texto(QStringLiteral("m"));
    pulsa_salida(Qt::Key_Return);
    EXPECT_EQ(modelo.item(0, 0)->text(), "M");
    EXPECT_EQ(salidas, (std::vector<std::pair<int, SalidaCelda>>{{0, SalidaCelda::Intro}}));
}

}  // namespace
}  // namespace tpv

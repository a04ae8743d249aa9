// The supplier orders and purchase delivery notes window against a small company, the two types
// through one table: each type's caption, labels, tabs and tools, the menu entries and
// `abre_ficha`, a new document typed through the grid (by code, extra barcode and supplier's
// reference, at the last purchase price), the supplier's notice and risk warning, saved,
// changed and deleted with stock, last price and average cost moved by delivery notes alone, the
// required boxes, the number box refusing pasted text, duplicate
// and the moves, the conversion order -> delivery note -> invoice from the window with its marks
// and the locks of a registered delivery note, a save that cannot be re-entered from inside one
// of its own dialogs, the grid's empty row, the supplier's group and regime of a shown document,
// and the quick creation of a supplier.

#include "documents/compra_prueba.h"

#include "rules/operaciones/almacen_documentos.h"
#include "rules/operaciones/conversion.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/maestros/verificador.h"
#include "shell/codigos.h"
#include "shell/contrasenas.h"
#include "shell/pregunta_contrasena.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

#include <tuple>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// The two types of the window.
struct TipoVentana {
    QString tipo;
    const char* singular;
    const char* su_numero;        // box 3's caption
    const char* campo_su_numero;  // its header field
    bool mueve_stock;             // and prices
    int ayuda;
    const char* convertir;        // the conversion button's caption
    QStringList destinos;
    const char* menu;             // the main menu's entry
};

const TipoVentana tipos[] = {
    {TipoPedidosProveedores, "Pedido a Proveedores", "Su Num. Pedido:", "Su Pedido", false, 5001, "Convertir",
     {TipoAlbaranesCompra, TipoFacturasCompra}, "mnuComPedidos"},
    {TipoAlbaranesCompra, "Albaran de Compra", "Su Num. Albarán:", "Su Albaran", true, 5002, "Registrar",
     {TipoFacturasCompra}, "mnuComAlbaranes"},
};

const QString Hoy = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));

class DocumentosCompra : public CompraPrueba {
protected:
    void TearDown() override
    {
        cierra();
        CompraPrueba::TearDown();
    }

    frmDocCompras* abre_documentos(const QString& tipo, Miembros miembros = {}, bool primera_vez = false)
    {
        cierra();
        ventana_ = qobject_cast<frmDocCompras*>(abre_compra(QStringLiteral("frmDocCompras"), tipo, std::move(miembros), primera_vez));
        return ventana_;
    }
    void precio(int fila, const QString& texto)
    {
        activa();
        ventana_->gridArticulos()->ir_a(fila, columna_factura::Precio);
        confirma_en(ventana_->gridArticulos()->vista(), texto);
    }

    QPointer<frmDocCompras> ventana_;
};

// ---------------------------------------------------------------- the two types

TEST_F(DocumentosCompra, EachTypeShowsItsCaptionLabelsTabsAndTools)
{
    for (const TipoVentana& t : tipos) {
        SCOPED_TRACE(t.tipo.toStdString());
        DocumentoPrueba(t.tipo).numero(1).campo(QString::fromUtf8(t.campo_su_numero), QStringLiteral("S-77")).linea(QStringLiteral("1001"), 1, 1).guarda();
        frmDocCompras* v = abre_documentos(t.tipo);
        ASSERT_TRUE(v->Cargado());
        const QString s = QString::fromUtf8(t.singular);
        EXPECT_EQ(v->windowTitle(), t.tipo);
        EXPECT_EQ(v->descripcion().singular, s);
        EXPECT_EQ(v->property("HelpContextID").toInt(), t.ayuda);
        EXPECT_EQ(v->etiCampo(0)->text(), "Numero:");
        EXPECT_EQ(v->etiCampo(3)->text(), QString::fromUtf8(t.su_numero));
        EXPECT_EQ(v->etiCampo(4)->text(), "Proveedor:");
        // The supplier's own number shows the type's field.
        EXPECT_EQ(v->bdCampo(3)->text(), "S-77");
        EXPECT_EQ(v->etiNombre(4)->text(), "Almacenes Norte");
        EXPECT_EQ(v->mensaje_modificado(), QStringLiteral("El ") + s + QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
        EXPECT_EQ(v->boton(QStringLiteral("añadir"))->statusTip(), QStringLiteral("Permite añadir un ") + s + QStringLiteral(" nuevo."));
        QTabWidget* pestanas = v->tabFichero();
        QStringList rotulos;
        for (int i = 0; i < pestanas->count(); ++i)
            rotulos << pestanas->tabText(i);
        EXPECT_EQ(rotulos, (QStringList{QStringLiteral("Datos &Generales"), QStringLiteral("Datos &Comerciales"), QStringLiteral("&Utiles")}));
        QWidget* generales = pestanas->widget(0);
        QWidget* comerciales = pestanas->widget(1);
        for (int i : {0, 1, 3, 4, 5})
            EXPECT_TRUE(generales->isAncestorOf(v->bdCampo(i))) << i;
        for (int i : {8, 19, 23})
            EXPECT_TRUE(comerciales->isAncestorOf(v->bdCampo(i))) << i;
        EXPECT_TRUE(comerciales->isAncestorOf(v->lista(1)));
        ASSERT_NE(v->chkFacturado(), nullptr);
        EXPECT_EQ(v->chkFacturado()->text(), "Facturado");
        EXPECT_TRUE(comerciales->isAncestorOf(v->chkFacturado()));
        // The tools: the targets of the type and the button's word.
        QWidget* utiles = pestanas->widget(2);
        EXPECT_TRUE(utiles->isAncestorOf(v->comConvertir()));
        QStringList destinos;
        for (int i = 0; i < v->comConvertir()->count(); ++i)
            destinos << v->comConvertir()->itemText(i);
        EXPECT_EQ(destinos, t.destinos);
        EXPECT_EQ(v->btnConvertir()->text(), QString::fromUtf8(t.convertir));
        auto* ayuda = v->findChild<QLabel*>(QStringLiteral("etiAyuda0"));
        ASSERT_NE(ayuda, nullptr);
        EXPECT_EQ(ayuda->text(), "Esta opción convierte el documento actual en el seleccionado de la lista.");
        pestanas->setCurrentIndex(2);
        procesa();
        EXPECT_EQ(QApplication::focusWidget(), v->comConvertir());
        // The labels' button, after the print's.
        QStringList barra;
        for (QAction* a : v->toolFichero()->actions())
            if (!a->isSeparator())
                barra << a->toolTip();
        const auto i = barra.indexOf(QStringLiteral("Imprimir (Ctrl+I)"));
        ASSERT_GE(i, 0);
        EXPECT_EQ(barra.value(i + 1), "Etiquetas (Ctrl+T)");
        EXPECT_EQ(v->boton(QStringLiteral("etiquetas"))->statusTip(), QStringLiteral("Imprime etiquetas del ") + s + QStringLiteral(" actual."));
        // While a new one is entered there is no stored document to label, in these windows' words.
        v->nuevo_registro();
        g().mostrados.clear();
        v->ejecuta_boton(QStringLiteral("etiquetas"));
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("No existe ningun ") + s + QStringLiteral(" activa.\nDebe de guardar la ") + s +
                                            QStringLiteral(" que se está creando.")});
        v->cancela_registro();
        // On a stored document, without the article-label window the command says it is not there yet.
        g().mostrados.clear();
        v->ejecuta_boton(QStringLiteral("etiquetas"));
        ASSERT_EQ(g().textos().size(), 1);
        EXPECT_TRUE(g().textos().front().contains(QStringLiteral("aún no está disponible"))) << g().textos().front().toStdString();
        // No agent, no commission, no shipping tab.
        EXPECT_EQ(v->bdCampo(6), nullptr);
        EXPECT_EQ(v->bdCampo(7), nullptr);
    }
}

TEST_F(DocumentosCompra, TheMenuEntriesOpenTheirTypeAndAbreFichaTheDocumentAskedFor)
{
    for (const TipoVentana& t : tipos) {
        SCOPED_TRACE(t.tipo.toStdString());
        for (int n : {1, 2})
            DocumentoPrueba(t.tipo).numero(n).linea(QStringLiteral("1001"), 1, 1).guarda();
        principal->actualiza_disponibles();
        // From the menu, on the last document; by `abre_ficha`, on the one asked for.
        EXPECT_EQ(formulario_documento(t.tipo), "frmDocCompras");
        const std::function<void()> aperturas[] = {
            [&] { ASSERT_TRUE(principal->ejecuta_entrada(QString::fromUtf8(t.menu))); },
            [&] { abre_ficha(QStringLiteral("frmDocCompras"), QStringLiteral("1"), t.tipo); },
        };
        for (int i = 0; i < 2; ++i) {
            aperturas[i]();
            procesa();
            activa();
            auto* v = activa_como<frmDocCompras>();
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->NombreDocumento, t.tipo);
            EXPECT_EQ(v->windowTitle(), t.tipo);
            EXPECT_EQ(v->property("HelpContextID").toInt(), t.ayuda);
            EXPECT_FALSE(v->Anadiendo());
            EXPECT_EQ(v->numero_mostrado(), i == 0 ? 2 : 1);
            v->parentWidget()->close();
            procesa();
        }
    }
    // A type the window does not keep fails its load, said once.
    g().mostrados.clear();
    QPointer<frmDocCompras> v = abre_documentos(TipoFacturasCompra);
    procesa();
    ASSERT_EQ(g().textos().size(), 1);
    EXPECT_TRUE(g().textos().at(0).contains(QStringLiteral("no es un tipo de documento de esta ventana")));
    EXPECT_TRUE(v.isNull() || !v->Cargado());
}

// ---------------------------------------------------------------- typing, saving, stock, prices

TEST_F(DocumentosCompra, ANewDocumentIsTypedSavedChangedAndDeletedWithStockAndPricesMovedByDeliveryNotesAlone)
{
    for (const TipoVentana& t : tipos) {
        SCOPED_TRACE(t.tipo.toStdString());
        DocumentoPrueba(t.tipo).numero(4).linea(QStringLiteral("2002"), 1, 0.4).guarda();
        // The articles as the company had them, whatever document 4 did.
        for (const auto& [ref, coste, existencias] : {std::tuple{"1001", 0.6, 20}, std::tuple{"2002", 0.4, 50}})
            ejecuta(base_datos(),
                    QStringLiteral("UPDATE \"Articulos\" SET \"Stock\" = ?, \"Precio Medio Compra\" = ?, "
                                   "\"Ultimo Precio Compra\" = ? WHERE \"Referencia\" = ?"),
                    {existencias, coste, coste, QString::fromUtf8(ref)});
        frmDocCompras* v = abre_documentos(t.tipo);
        v->nuevo_registro();
        procesa();
        ASSERT_TRUE(v->Anadiendo());
        EXPECT_EQ(v->bdCampo(0)->text(), "5");
        EXPECT_EQ(v->bdCampo(1)->text(), Hoy);
        EXPECT_EQ(v->lista(1)->currentText(), "Debidos");
        EXPECT_EQ(v->moneda_mostrada(), "Euros");
        // The supplier's terms are copied into the header.
        en_casilla(4, QStringLiteral("1"));
        EXPECT_EQ(v->etiNombre(4)->text(), "Almacenes Norte");
        EXPECT_EQ(v->lista(1)->currentText(), "Pagados");
        EXPECT_EQ(v->bdCampo(20)->text(), "2,00");
        EXPECT_EQ(v->bdCampo(8)->text(), "1");
        EXPECT_EQ(v->etiNombre(8)->text(), "Contado");
        en_casilla(3, QStringLiteral("P-2024/17"));
        // Lines by the article's code, its extra barcode and the supplier's reference, each at
        // the last purchase price.
        ModeloLineas& m = *v->gridArticulos()->modelo();
        escanea(QStringLiteral("1001"));
        EXPECT_EQ(m.texto(0, columna_factura::Descripcion), "Artículo 1001");
        EXPECT_EQ(m.texto(0, columna_factura::Precio), "0,60");
        cantidad(0, QStringLiteral("3"));
        precio(0, QStringLiteral("1"));
        const struct {
            const char* codigo;
            const char* articulo;
            const char* precio;
        } lineas[] = {{"8410000010012", "1001", "0,60"}, {"N-2002", "2002", "0,40"}};
        for (int f = 1; f <= 2; ++f) {
            v->btnArtNuevo()->click();
            procesa();
            escanea(QString::fromUtf8(lineas[f - 1].codigo));
            EXPECT_EQ(m.texto(f, columna_factura::Articulo), QString::fromUtf8(lineas[f - 1].articulo));
            EXPECT_EQ(m.texto(f, columna_factura::Precio), QString::fromUtf8(lineas[f - 1].precio));
        }
        // 3 x 1,00 + 0,60 + 0,40 less 2 % at 21 %.
        EXPECT_EQ(v->etiImportes(4)->text(), "3,92");
        EXPECT_EQ(v->etiImportes(8)->text(), "4,74");
        ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
        EXPECT_EQ(v->numero_mostrado(), 5);
        const std::optional<Documento> d = AlmacenDocumentos(base_datos(), t.tipo).lee(5);
        ASSERT_TRUE(d.has_value());
        ASSERT_EQ(d->lineas.size(), 3u);
        EXPECT_EQ(d->cabecera.tercero, 1);
        EXPECT_EQ(cabecera(t.tipo, 5).value(QString::fromUtf8(t.campo_su_numero)).toString(), "P-2024/17");
        EXPECT_EQ(cabecera(t.tipo, 5).value(QStringLiteral("Tipo Portes")).toString(), "P");
        // Received: 4 more in stock; the last price is the last line's, the average takes both.
        EXPECT_EQ(stock(QStringLiteral("1001")), t.mueve_stock ? 24 : 20);
        EXPECT_EQ(stock(QStringLiteral("2002")), t.mueve_stock ? 51 : 50);
        EXPECT_NEAR(de_articulo(QStringLiteral("1001"), QStringLiteral("Ultimo Precio Compra")), 0.6, 1e-6);
        EXPECT_NEAR(de_articulo(QStringLiteral("1001"), QStringLiteral("Precio Medio Compra")),
                    t.mueve_stock ? (20 * 0.6 + 3 * 1.0 + 0.6) / 24 : 0.6, 1e-5);

        // 3 -> 5: the first save taken back, the second put in.
        cantidad(0, QStringLiteral("5"));
        ASSERT_TRUE(v->Modificado());
        ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
        EXPECT_EQ(AlmacenDocumentos(base_datos(), t.tipo).lee(5)->lineas.at(0).cantidad, 5);
        EXPECT_EQ(stock(QStringLiteral("1001")), t.mueve_stock ? 26 : 20);
        EXPECT_NEAR(de_articulo(QStringLiteral("1001"), QStringLiteral("Precio Medio Compra")),
                    t.mueve_stock ? (20 * 0.6 + 5 * 1.0 + 0.6) / 26 : 0.6, 1e-5);

        // Deleted: stock and average given back; the window shows the one before.
        g().mostrados.clear();
        g().responde(Respuesta::Si);
        v->ejecuta_boton(QStringLiteral("eliminar"));
        EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Confirma la eliminación  del ") + QString::fromUtf8(t.singular) +
                                            QStringLiteral("\n nº 5 de fecha ") + Hoy});
        EXPECT_FALSE(AlmacenDocumentos(base_datos(), t.tipo).existe(5));
        EXPECT_EQ(stock(QStringLiteral("1001")), 20);
        EXPECT_EQ(stock(QStringLiteral("2002")), 50);
        EXPECT_NEAR(de_articulo(QStringLiteral("1001"), QStringLiteral("Precio Medio Compra")), 0.6, 1e-5);
        EXPECT_EQ(v->numero_mostrado(), 4);
    }
}

TEST_F(DocumentosCompra, TheSupplierTypedShowsItsNoticeAndItsRiskInTheSuppliersWords)
{
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Proveedores\" SET \"Aviso\" = 'Pagar al contado', \"Riesgo\" = 1 "
                                         "WHERE \"Codigo\" = 1"));
    // What is owed to the supplier: an invoice of 12,10 with nothing paid.
    DocumentoPrueba(TipoFacturasCompra).numero(1).linea(QStringLiteral("2002"), 10, 1).guarda();
    vp().AvisarRiesgo = true;
    frmDocCompras* v = abre_documentos(TipoPedidosProveedores, {}, true);
    g().mostrados.clear();
    en_casilla(4, QStringLiteral("1"));
    EXPECT_EQ(g().textos(), (QStringList{QStringLiteral("AVISO: Pagar al contado"),
                                         QStringLiteral("Riesgo máximo superado.\nRiesgo máximo del proveedor: 1,00\n"
                                                        "Saldo actual del proveedor: 12,10")}));
    for (const DialogoMostrado& d : g().mostrados)
        EXPECT_EQ(d.titulo, "Proveedor 1. Almacenes Norte");
}

TEST_F(DocumentosCompra, EveryRequiredBoxStopsTheSaveWithTheInputKept)
{
    for (const TipoVentana& t : tipos) {
        SCOPED_TRACE(t.tipo.toStdString());
        frmDocCompras* v = abre_documentos(t.tipo, {}, true);
        ASSERT_TRUE(v->Anadiendo());
        escanea(QStringLiteral("1001"));
        const struct {
            int vacia;
            const char* mensaje;
        } casos[] = {
            {1, "Fecha. Campo a rellenar obligatorio."},
            {4, "Proveedor. Campo a rellenar obligatorio."},
            {0, "Numero. Campo a rellenar obligatorio."},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.vacia);
            en_casilla(4, QStringLiteral("1"));
            v->bdCampo(1)->setText(Hoy);
            v->bdCampo(0)->setText(QStringLiteral("1"));
            v->bdCampo(c.vacia)->clear();
            g().mostrados.clear();
            EXPECT_FALSE(v->guarda_registro());
            EXPECT_EQ(g().textos(), QStringList{QString::fromUtf8(c.mensaje)});
            EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(c.vacia));
            EXPECT_TRUE(v->Anadiendo());
            EXPECT_EQ(filas(tipo_documento(t.tipo).cabecera), 0);
        }
    }
}

TEST_F(DocumentosCompra, TextPastedIntoTheNumberBoxFindsNothingAndChangesNothing)
{
    DocumentoPrueba(TipoAlbaranesCompra).numero(1).linea(QStringLiteral("1001"), 2, 1).guarda();
    DocumentoPrueba(TipoAlbaranesCompra).numero(2).linea(QStringLiteral("2002"), 2, 1).guarda();
    const QStringList antes = estado_documentos(tipo_documento(TipoAlbaranesCompra));
    frmDocCompras* v = abre_documentos(TipoAlbaranesCompra);
    v->nuevo_registro();
    procesa();
    for (int i : {0, 4, 8}) {
        SCOPED_TRACE(i);
        QLineEdit* e = v->bdCampo(i);
        const QString previo = e->text();
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("1 or 1"));
        e->paste();
        EXPECT_EQ(e->text(), previo);
    }
    // Typed, only its digits reach the box: no document is shown in place of the new one,
    // nothing is written.
    en_casilla(0, QStringLiteral("1 or 1"));
    EXPECT_EQ(v->bdCampo(0)->text(), "11");
    EXPECT_TRUE(v->Anadiendo());
    EXPECT_EQ(estado_documentos(tipo_documento(TipoAlbaranesCompra)), antes);
}

TEST_F(DocumentosCompra, TheMovesDuplicateAndTheGridsEmptyRowStoreNoEmptyLine)
{
    for (const TipoVentana& t : tipos) {
        SCOPED_TRACE(t.tipo.toStdString());
        for (int n : {1, 3, 5})
            DocumentoPrueba(t.tipo).numero(n).linea(QStringLiteral("1001"), 2, 1).guarda();
        frmDocCompras* v = abre_documentos(t.tipo);
        EXPECT_EQ(v->numero_mostrado(), 5);
        const struct {
            const char* boton;
            int numero;
        } pasos[] = {{"primero", 1}, {"anterior", 1}, {"siguiente", 3}, {"ultimo", 5}, {"siguiente", 5}, {"anterior", 3}};
        for (const auto& p : pasos) {
            v->ejecuta_boton(QString::fromUtf8(p.boton));
            EXPECT_EQ(v->numero_mostrado(), p.numero) << p.boton;
        }
        // Duplicated under the next number: a delivery note's copy takes stock in again.
        const double antes = stock(QStringLiteral("1001"));
        g().mostrados.clear();
        g().escribe(QStringLiteral("0"));
        v->ejecuta_boton(QStringLiteral("duplicar"));
        EXPECT_EQ(g().textos(), QStringList{mensaje_conversion(t.tipo, 6)});
        ASSERT_TRUE(AlmacenDocumentos(base_datos(), t.tipo).existe(6));
        EXPECT_EQ(stock(QStringLiteral("1001")), t.mueve_stock ? antes + 2 : antes);
        EXPECT_EQ(v->numero_mostrado(), 3);

        // A new document whose only row is the grid's empty one stores no line, nor does an
        // empty row left after a line.
        for (bool con_linea : {false, true}) {
            SCOPED_TRACE(con_linea ? "one line and an empty row" : "the empty row alone");
            v->nuevo_registro();
            procesa();
            en_casilla(4, QStringLiteral("1"));
            if (con_linea) {
                escanea(QStringLiteral("2002"));
                v->btnArtNuevo()->click();
                procesa();
                ASSERT_EQ(v->gridArticulos()->modelo()->rowCount(), 2);
            }
            ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
            const std::optional<Documento> d = AlmacenDocumentos(base_datos(), t.tipo).lee(v->numero_mostrado());
            ASSERT_TRUE(d.has_value());
            EXPECT_EQ(d->lineas.size(), con_linea ? 1u : 0u);
        }
    }
}

// ---------------------------------------------------------------- converting and the locks

TEST_F(DocumentosCompra, AnOrderBecomesADeliveryNoteAndThatAnInvoiceFromTheWindowWithTheirMarksShown)
{
    DocumentoPrueba(TipoPedidosProveedores).numero(7).linea(QStringLiteral("1001"), 4, 1).guarda();
    frmDocCompras* v = abre_documentos(TipoPedidosProveedores);
    v->comConvertir()->setCurrentIndex(v->comConvertir()->findText(TipoAlbaranesCompra));
    g().mostrados.clear();
    // The new delivery note is offered in its window, this same one's: Yes opens it there.
    g().responde(Respuesta::Si);
    v->btnConvertir()->click();
    procesa();
    EXPECT_EQ(g().textos(), QStringList{mensaje_conversion(TipoAlbaranesCompra, 1)});
    EXPECT_EQ(stock(QStringLiteral("1001")), 24);
    auto* albaran = activa_como<frmDocCompras>();
    ASSERT_NE(albaran, nullptr);
    EXPECT_NE(albaran, v);
    EXPECT_EQ(albaran->NombreDocumento, TipoAlbaranesCompra);
    EXPECT_EQ(albaran->numero_mostrado(), 1);
    albaran->parentWidget()->close();
    procesa();
    // The order, received, shows where it went and is not received a second time.
    EXPECT_EQ(v->bdCampo(23)->text(), "En Albaranes de Compra nº 1");
    EXPECT_TRUE(v->chkFacturado()->isChecked());
    EXPECT_FALSE(v->Modificado());
    g().mostrados.clear();
    v->convierte();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("El pedido ya se ha recibido en Albaranes de Compra nº 1.")});
    EXPECT_EQ(filas(tipo_documento(TipoAlbaranesCompra).cabecera), 1);
    EXPECT_EQ(stock(QStringLiteral("1001")), 24);

    // The delivery note registered into an invoice: its window does not exist here, so where it is.
    v = abre_documentos(TipoAlbaranesCompra);
    ASSERT_EQ(v->numero_mostrado(), 1);
    g().mostrados.clear();
    v->btnConvertir()->click();
    procesa();
    EXPECT_EQ(g().textos(), QStringList{mensaje_conversion(TipoFacturasCompra, 1, false)});
    EXPECT_TRUE(AlmacenDocumentos(base_datos(), TipoFacturasCompra).existe(1));
    EXPECT_EQ(stock(QStringLiteral("1001")), 24) << "registering moves no stock";
    EXPECT_TRUE(v->chkFacturado()->isChecked());
    EXPECT_EQ(v->bdCampo(23)->text(), "En Facturas de Compra nº 1");

    // While a new document is entered there is nothing stored to convert.
    v->nuevo_registro();
    g().mostrados.clear();
    v->convierte();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("No existe ningún Albaran de Compra activo. Debe de guardar el Albaran de "
                                                       "Compra que se está añadiendo.")});
}

TEST_F(DocumentosCompra, ARegisteredDeliveryNoteIsNeitherChangedDeletedNorRegisteredAgainWhateverItsBoxShows)
{
    const QString a = TipoAlbaranesCompra;
    DocumentoPrueba(a).numero(1).linea(QStringLiteral("1001"), 2, 1).guarda();
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Albaranes de Compra\" SET \"Facturado\" = 1"));
    const QStringList antes = estado_documentos(tipo_documento(a));
    frmDocCompras* v = abre_documentos(a);
    ASSERT_TRUE(v->chkFacturado()->isChecked());
    const struct {
        const char* que;
        std::function<void()> orden;
        const char* mensaje;
    } casos[] = {
        {"changed", [&] { en_casilla(5, QStringLiteral("Otra")); v->guarda_registro(); },
         "Imposible modificar un albarán de compra ya registrado."},
        // Refused before the confirmation.
        {"deleted", [&] { v->elimina_registro(); }, "Imposible eliminar un albarán de compra ya registrado."},
        {"registered", [&] { v->convierte(); }, "Imposible registrar un albarán de compra ya registrado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        g().mostrados.clear();
        c.orden();
        EXPECT_EQ(g().textos(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(estado_documentos(tipo_documento(a)), antes);
        EXPECT_EQ(filas(tipo_documento(TipoFacturasCompra).cabecera), 0);
        v->cancela_registro();
    }
    // Unticked on screen, with another quantity: the lock reads the stored mark whatever the box
    // shows. It is not registered again, the save is refused and no stock moves.
    v->chkFacturado()->click();
    ASSERT_FALSE(v->chkFacturado()->isChecked());
    cantidad(0, QStringLiteral("7"));
    g().mostrados.clear();
    v->convierte();
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Imposible registrar un albarán de compra ya registrado.")});
    ASSERT_TRUE(v->Modificado());
    g().mostrados.clear();
    EXPECT_FALSE(v->guarda_registro());
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("Imposible modificar un albarán de compra ya registrado.")});
    EXPECT_EQ(estado_documentos(tipo_documento(a)), antes);
    EXPECT_TRUE(cabecera(a, 1).value(QStringLiteral("Facturado")).toBool());
    EXPECT_EQ(filas(tipo_documento(TipoFacturasCompra).cabecera), 0);
    v->cancela_registro();
}

// ---------------------------------------------------------------- decisions of the window

TEST_F(DocumentosCompra, NothingReentersASaveFromInsideItsOwnDialog)
{
    DocumentoPrueba(TipoAlbaranesCompra).numero(1).linea(QStringLiteral("1001"), 1, 1).guarda();
    DocumentoPrueba(TipoAlbaranesCompra).numero(2).linea(QStringLiteral("1001"), 2, 1).guarda();
    // A stored document's save asks the access password: the dialog inside the save.
    escribe_contrasena(2, crea_verificador(QStringLiteral("clave")));
    frmDocCompras* v = abre_documentos(TipoAlbaranesCompra);
    ASSERT_EQ(v->numero_mostrado(), 2);
    cantidad(0, QStringLiteral("3"));
    ASSERT_TRUE(v->Modificado());
    const double antes = stock(QStringLiteral("1001"));
    QStringList dentro;
    g().en_modal([&](QDialog& d) {
        // Every command and key that would change or leave the document waits for the save.
        EXPECT_TRUE(v->ocupada());
        EXPECT_FALSE(v->guarda_registro());
        for (const char* b : {"guardar", "anterior", "primero", "añadir", "eliminar", "cancelar", "duplicar", "salir"})
            v->ejecuta_boton(QString::fromUtf8(b));
        for (Qt::Key k : {Qt::Key_G, Qt::Key_D, Qt::Key_M, Qt::Key_Left, Qt::Key_S}) {
            QKeyEvent e(QEvent::KeyPress, k, Qt::ControlModifier);
            QApplication::sendEvent(v->bdCampo(5), &e);
        }
        v->btnArtNuevo()->click();
        v->parentWidget()->close();
        v->convierte();
        dentro << QString::number(v->numero_mostrado()) << QString::number(g().mostrados.size());
        auto* p = qobject_cast<frmPreguntaContrasena*>(&d);
        EXPECT_NE(p, nullptr);
        if (!p)
            return int(QDialog::Rejected);
        p->texRespuesta()->setText(QStringLiteral("clave"));
        p->btnAceptar()->click();
        return int(QDialog::Accepted);
    });
    g().mostrados.clear();
    ASSERT_TRUE(v->guarda_registro()) << g().textos().join('\n').toStdString();
    // Inside: still document 2, and only the password's dialog shown.
    EXPECT_EQ(dentro, (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(g().mostrados.size(), 1);
    EXPECT_FALSE(v->ocupada());
    EXPECT_EQ(v->numero_mostrado(), 2);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->gridArticulos()->modelo()->rowCount(), 1);
    EXPECT_EQ(stock(QStringLiteral("1001")), antes + 1);
    EXPECT_EQ(filas(tipo_documento(TipoAlbaranesCompra).cabecera), 2);
    EXPECT_FALSE(v->Modificado());
}

TEST_F(DocumentosCompra, AShownDocumentPricesNewLinesWithItsOwnSuppliersGroupAndRegime)
{
    DocumentoPrueba(TipoAlbaranesCompra, 2).numero(1).linea(QStringLiteral("2002"), 1, 1).guarda();
    DocumentoPrueba(TipoAlbaranesCompra, 1).numero(2).linea(QStringLiteral("2002"), 1, 1).guarda();
    frmDocCompras* v = abre_documentos(TipoAlbaranesCompra);
    ASSERT_EQ(v->numero_mostrado(), 2);
    EXPECT_EQ(v->ImpuestosProveedor(), "I");
    EXPECT_EQ(v->GrupoDescuento(), 0);
    // Supplier 2 typed and dropped: the document shown again prices with its own supplier.
    en_casilla(4, QStringLiteral("2"));
    EXPECT_EQ(v->ImpuestosProveedor(), "R");
    v->cancela_registro();
    EXPECT_EQ(v->bdCampo(4)->text(), "1");
    EXPECT_EQ(v->ImpuestosProveedor(), "I");
    EXPECT_EQ(v->GrupoDescuento(), 0);
    // Document 1 is supplier 2's: a new line there takes the recargo.
    v->mueve_primero();
    EXPECT_EQ(v->ImpuestosProveedor(), "R");
    EXPECT_EQ(v->GrupoDescuento(), 2);
    v->btnArtNuevo()->click();
    procesa();
    escanea(QStringLiteral("1001"));
    ModeloLineas& m = *v->gridArticulos()->modelo();
    EXPECT_EQ(m.texto(1, columna_factura::Articulo), "1001");
    EXPECT_EQ(m.valor(1, columna_factura::Iva).toDouble(), 21);
    EXPECT_NEAR(m.valor(1, columna_factura::Re).toDouble(), 5.2, 1e-6);
}

TEST_F(DocumentosCompra, ASupplierThatDoesNotExistOffersItsQuickCreationWithNoPasswordAsItsWindowAsksNoneToAdd)
{
    for (int nivel = 0; nivel < NivelesAcceso; ++nivel)
        escribe_contrasena(nivel, crea_verificador(QStringLiteral("clave")));
    frmDocCompras* v = abre_documentos(TipoPedidosProveedores, {}, true);
    g().mostrados.clear();
    g().responde(Respuesta::Si);
    en_casilla(4, QStringLiteral("77"));
    EXPECT_EQ(g().textos(), QStringList{QStringLiteral("El código 77 no existe.\n¿Desea darlo de alta?")});
    EXPECT_EQ(g().ultimo()->titulo, "Proveedores");
    // The supplier window, adding code 77, without a password asked: adding a supplier in its
    // own window asks none either.
    QMdiSubWindow* s = principal->area()->activeSubWindow();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->widget()->objectName(), "frmProveedores");
    EXPECT_EQ(s->widget()->property("AltaRapida").toString(), "77");
    for (const DialogoMostrado& d : g().mostrados)
        EXPECT_NE(d.tipo, DialogoMostrado::Tipo::Modal) << d.texto.toStdString();
    EXPECT_EQ(v->CreandoAlta(), 4);
    // Back in the purchase window, its activation gives the supplier box the focus back.
    principal->area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(v->parentWidget()));
    procesa();
    EXPECT_EQ(v->CreandoAlta(), 0);
    EXPECT_EQ(QApplication::focusWidget(), v->bdCampo(4));
    s->close();
    procesa();
}

}  // namespace

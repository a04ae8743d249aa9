#pragma once
// The related-records page of a record window: the records of another master file that point
// at the record shown (the customers and suppliers of a payment method, the articles of a
// family, the customers of a zone), in a list under a small toolbar.
//
// The list is filled only when the operator asks (F5 or "actualizar") and is emptied whenever
// the window shows another record, empties its pages or starts a new record, so browsing the
// window's records never reads the related table. The code is read from the window's code field
// and passed to the query as a bound value. From the list the operator opens the record of the
// current row in its own window (F6, "ver", a double click), sorts by any column (a click on its
// header: numbers compare as text there) and prints the whole list (F8) or the selected rows (F9).
//
// The list is a model over an indexed query read a screenful at a time (in the default order the
// rows come straight from the index on the link field and the key), so the first screen of a
// family of 100,000 articles comes as fast as one of ten. Attach a page with one call:
//
//     anade_relacionados(*this, 1, relacionados_clientes(QStringLiteral("Zona"),
//                                                        QStringLiteral("Clientes de la Zona: ")));

#include "masters/ficha_maestra.h"
#include "rules/maestros/filas_relacionadas.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>

class QAction;
class QToolBar;
class QTreeView;

namespace tpv {


struct ColumnaRelacionada {
    QString titulo;
    int ancho = 1000;  // width in 1440ths of an inch, on screen and on paper
    QString campo;
    ClaseColumna clase = ClaseColumna::Texto;
};

// One instance of the page.
struct Relacionados {
    QString tabla;          // the related table ("Clientes")
    QString campo;          // its link field ("Zona"): the host's code
    QString orden;          // the key of the related table, the field of the first column
    QString ventana;        // the window a row opens ("frmClientes")
    QString ver;            // tooltip of "ver" ("Ver Cliente (F6)")
    QString titulo;         // print title, before "code - name" ("Clientes de la Zona: ")
    QString lista;          // object names of the list and its toolbar ("lvClientes")
    QString barra;
    int campo_nombre = 1;   // the host's name field
    QList<ColumnaRelacionada> columnas;
};

// The customers, suppliers or articles whose field `campo` holds the host's code. `nombre`: the
// host's name field (2 in the payment-method window).
Relacionados relacionados_clientes(const QString& campo, const QString& titulo, int nombre = 1);
Relacionados relacionados_proveedores(const QString& campo, const QString& titulo, int nombre = 1);
Relacionados relacionados_articulos(const QString& campo, const QString& titulo, int nombre = 1);

// The rows of the related table whose link field holds one code, a page at a time, in the order
// of one column (as text, ascending or descending) or in the key's own order.
class ModeloRelacionados : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloRelacionados(Relacionados r, QObject* padre = nullptr);

    // Rows read per step; the first step is the first screen.
    static constexpr int Paso = 100;

    // Lists the rows of that code from the first; throws ErrorTPV on a database failure, leaving
    // the rows read before it.
    void rellena(qint64 codigo);
    void vacia();
    // Reads every row left (printing the whole list).
    void lee_todo();
    // The first cell of a row: the record's key as text.
    QString clave(int fila) const;
    QStringList celdas(int fila) const { return filas_.value(fila).celdas; }
    int columna_orden() const { return columna_; }
    bool ascendente() const { return ascendente_; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    bool canFetchMore(const QModelIndex& padre) const override;
    void fetchMore(const QModelIndex& padre) override;
    // A header click: the rows by the texts of that column (read again from the first).
    void sort(int columna, Qt::SortOrder orden) override;

private:
    struct Fila {
        QStringList celdas;
        QVariant orden;  // the value the rows are sorted by
        QVariant clave;  // the key, which breaks ties
    };
    void lee_paso();

    Relacionados r_;
    QVector<Fila> filas_;
    qint64 codigo_ = 0;
    bool lleno_ = false;     // a code is listed
    bool completo_ = true;   // every row of the code is read
    int columna_ = 0;
    bool ascendente_ = true;
    bool porTexto_ = false;  // after a header click; before it, the key's own order
};

class PestanaRelacionados : public QWidget, public PaginaAnexa {
    Q_OBJECT
public:
    PestanaRelacionados(FicheroMaestro& ventana, Relacionados r);

    void inicio_relacionados();
    void limpia_relacionados();
    void muestra_relacionados();
    void abre_relacionado();
    void imprime_relacionados(bool solo_seleccion);

    QTreeView* lista() const { return lista_; }
    QToolBar* barra() const { return barra_; }
    ModeloRelacionados* modelo() const { return modelo_; }
    QAction* boton(const QString& clave) const;
    const Relacionados& definicion() const { return r_; }

    // ---- PaginaAnexa
    void limpia() override { limpia_relacionados(); }
    void habilita(bool si) override;
    bool tecla(int tecla) override;

private:
    FicheroMaestro& v_;
    Relacionados r_;
    ModeloRelacionados* modelo_;
    QTreeView* lista_;
    QToolBar* barra_;
};

// Puts a related-records page on page `pagina` of the window and returns it.
PestanaRelacionados* anade_relacionados(FicheroMaestro& ventana, int pagina, Relacionados r);

}  // namespace tpv

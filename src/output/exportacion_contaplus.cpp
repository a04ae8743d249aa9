#include "output/exportacion_contaplus.h"

#include "base/error.h"
#include "companyfile/bloqueo.h"
#include "companyfile/empresas.h"
#include "data/consulta.h"
#include "platform/sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace tpv {

namespace {

// Fields whose text is written whole or not at all: an account cut would book to another
// account, a reference cut would name another document.
const QSet<QString> CamposEnteros{QStringLiteral("SUBCTA"), QStringLiteral("CONTRA"), QStringLiteral("COD"),
                                  QStringLiteral("CONCEPTO"), QStringLiteral("DOCUMENTO")};

[[noreturn]] void falla(const QString& texto)
{
    throw ErrorTPV(ErrorFicheroDbase, texto);
}

QVariantMap fila_diario(const ApunteContable& a)
{
    QVariantMap f{{QStringLiteral("ASIEN"), a.asiento},
                  {QStringLiteral("FECHA"), a.fecha},
                  {QStringLiteral("SUBCTA"), a.subcuenta},
                  {QStringLiteral("CONTRA"), a.contrapartida},
                  {QStringLiteral("PTADEBE"), a.pta_debe},
                  {QStringLiteral("PTAHABER"), a.pta_haber},
                  {QStringLiteral("CONCEPTO"), a.concepto},
                  {QStringLiteral("DOCUMENTO"), a.documento},
                  {QStringLiteral("MONEDAUSO"), QStringLiteral("2")},
                  {QStringLiteral("EURODEBE"), a.euro_debe},
                  {QStringLiteral("EUROHABER"), a.euro_haber}};
    if (a.factura)
        f.insert(QStringLiteral("FACTURA"), *a.factura);
    if (a.base_pta)
        f.insert(QStringLiteral("BASEIMPO"), *a.base_pta);
    if (a.iva)
        f.insert(QStringLiteral("IVA"), *a.iva);
    if (a.recargo)
        f.insert(QStringLiteral("RECEQUIV"), *a.recargo);
    if (a.base_euro)
        f.insert(QStringLiteral("BASEEURO"), *a.base_euro);
    return f;
}

QVariantMap fila_subcuenta(const SubcuentaContable& s)
{
    QVariantMap f{{QStringLiteral("COD"), s.codigo}};
    if (!s.titulo.isEmpty() || s.tercero)
        f.insert(QStringLiteral("TITULO"), s.titulo.left(30));
    if (s.tercero) {
        f.insert(QStringLiteral("NIF"), s.tercero->nif);
        f.insert(QStringLiteral("DOMICILIO"), s.tercero->domicilio.left(35));
        f.insert(QStringLiteral("POBLACION"), s.tercero->poblacion.left(25));
        f.insert(QStringLiteral("PROVINCIA"), s.tercero->provincia.left(20));
        f.insert(QStringLiteral("CODPOSTAL"), s.tercero->codigo_postal);
    }
    return f;
}

// The template of that name in the data folder, as the accounting program names it or in
// lower case; "" when there is none.
QString plantilla(const QString& nombre)
{
    const QDir datos(carpeta_datos());
    for (const QString& n : {nombre, nombre.toLower()}) {
        const QString r = datos.filePath(n);
        if (QFileInfo(r).isFile())
            return r;
    }
    return {};
}

// Writes the rows as the table `nombre` in `carpeta`, in the template's layout or the given one.
QString escribe_tabla(const QString& carpeta, const QString& nombre, const QList<CampoDbase>& campos,
                      const QList<QVariantMap>& filas)
{
    const QString ruta = QDir(carpeta).filePath(nombre);
    const QString p = plantilla(nombre);
    TablaDbase t = p.isEmpty() ? TablaDbase::crea(ruta, campos) : TablaDbase::como_plantilla(ruta, p);
    for (const CampoDbase& c : campos) {
        bool esta = false;
        for (const CampoDbase& d : t.campos())
            esta = esta || d.nombre.compare(c.nombre, Qt::CaseInsensitive) == 0;
        if (!esta)
            falla(QStringLiteral("La tabla \"%1\" de la carpeta de datos no tiene el campo %2.")
                      .arg(QDir::toNativeSeparators(p), c.nombre));
    }
    t.campos_enteros(CamposEnteros);
    for (const QVariantMap& f : filas)
        t.anade(f);
    t.cierra();
    return ruta;
}

QByteArray lee_entero(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        falla(QStringLiteral("No se puede leer el fichero \"%1\".").arg(QDir::toNativeSeparators(ruta)));
    return f.readAll();
}

// A file of the link folder as it stood before the run, to put back if the run fails after it
// was replaced.
struct Anterior {
    QString ruta;
    std::optional<QByteArray> bytes;

    explicit Anterior(QString r) : ruta(std::move(r))
    {
        if (QFileInfo(ruta).isFile())
            bytes = lee_entero(ruta);
    }
    void restituye() const
    {
        if (bytes)
            escribe_fichero_entero(ruta, *bytes, true);
        else
            QFile::remove(ruta);
    }
};

}  // namespace

const QList<CampoDbase>& campos_diario_contable()
{
    static const QList<CampoDbase> c{
        {QStringLiteral("ASIEN"), 'N', 6, 0},      {QStringLiteral("FECHA"), 'D', 8, 0},
        {QStringLiteral("SUBCTA"), 'C', 12, 0},    {QStringLiteral("CONTRA"), 'C', 12, 0},
        {QStringLiteral("PTADEBE"), 'N', 16, 2},   {QStringLiteral("PTAHABER"), 'N', 16, 2},
        {QStringLiteral("CONCEPTO"), 'C', 25, 0},  {QStringLiteral("FACTURA"), 'N', 8, 0},
        {QStringLiteral("BASEIMPO"), 'N', 16, 2},  {QStringLiteral("IVA"), 'N', 5, 2},
        {QStringLiteral("RECEQUIV"), 'N', 5, 2},   {QStringLiteral("DOCUMENTO"), 'C', 10, 0},
        {QStringLiteral("MONEDAUSO"), 'C', 1, 0},  {QStringLiteral("EURODEBE"), 'N', 16, 2},
        {QStringLiteral("EUROHABER"), 'N', 16, 2}, {QStringLiteral("BASEEURO"), 'N', 16, 2}};
    return c;
}

const QList<CampoDbase>& campos_subcuentas_contable()
{
    static const QList<CampoDbase> c{
        {QStringLiteral("COD"), 'C', 12, 0},       {QStringLiteral("TITULO"), 'C', 30, 0},
        {QStringLiteral("NIF"), 'C', 15, 0},       {QStringLiteral("DOMICILIO"), 'C', 35, 0},
        {QStringLiteral("POBLACION"), 'C', 25, 0}, {QStringLiteral("PROVINCIA"), 'C', 20, 0},
        {QStringLiteral("CODPOSTAL"), 'C', 5, 0}};
    return c;
}

int exporta_contable(QSqlDatabase db, const PeticionContable& p, const std::function<void(PasoContable)>& trasPaso)
{
    const std::int32_t desde = limite_rango_contable(p.desde, QStringLiteral("Desde Número:"));
    const std::int32_t hasta = limite_rango_contable(p.hasta, QStringLiteral("Hasta Número:"));
    const QString enlace = p.carpeta_enlace.trimmed();
    const QString carpeta = enlace.isEmpty() ? carpeta_datos() : enlace;
    if (!QFileInfo(carpeta).isDir())
        falla(QStringLiteral("No existe la carpeta de enlace \"%1\".").arg(QDir::toNativeSeparators(carpeta)));

    const AsientosContables a = asientos_contables(db, p.fuente, desde, hasta, p.cuentas);

    // The tables are filled in a folder of this run in the data folder, private to its owner
    // (they hold customers' data) and held while it lasts; what a killed run left there goes
    // first, as before a restore.
    limpia_restos(carpeta_datos());
    FicheroProvisional temporal(FicheroProvisional::nombre_libre(carpeta_datos(), PrefijoContable));
    temporal.crea_carpeta();
    QList<QVariantMap> diario;
    for (const ApunteContable& x : a.diario)
        diario.append(fila_diario(x));
    QList<QVariantMap> subcuentas;
    for (const SubcuentaContable& x : a.subcuentas)
        subcuentas.append(fila_subcuenta(x));
    const QString nombre_diario = QString::fromLatin1(FicheroDiarioContable);
    const QString nombre_subcuentas = QString::fromLatin1(FicheroSubcuentasContable);
    const QByteArray bytes_diario =
        lee_entero(escribe_tabla(temporal.ruta(), nombre_diario, campos_diario_contable(), diario));
    const QByteArray bytes_subcuentas =
        lee_entero(escribe_tabla(temporal.ruta(), nombre_subcuentas, campos_subcuentas_contable(), subcuentas));

    Transaccion tx(db);
    marca_facturas_contables(db, p.fuente, a.marcas);

    const Anterior diario_antes(QDir(carpeta).filePath(nombre_diario));
    const Anterior subcuentas_antes(QDir(carpeta).filePath(nombre_subcuentas));
    auto no_escrito = [](const QString& ruta) {
        falla(QStringLiteral("No se ha podido escribir el fichero \"%1\"; se conservan los anteriores.")
                  .arg(QDir::toNativeSeparators(ruta)));
    };
    auto paso = [&](PasoContable x) {
        if (trasPaso)
            trasPaso(x);
    };
    // The accounting program may import the pair at any moment: both files are whole on the disk
    // beside their places before either is put there, and the sub-accounts go first, so that a
    // run stopped in between leaves at worst extra sub-accounts beside the earlier journal, never
    // a journal whose sub-accounts are missing. The sub-accounts hold the customers' NIF and
    // address: both files are private to their owner.
    EscrituraEntera subcuentas_nuevas(subcuentas_antes.ruta, bytes_subcuentas, true);
    EscrituraEntera diario_nuevo(diario_antes.ruta, bytes_diario, true);
    for (const EscrituraEntera* e : {&subcuentas_nuevas, &diario_nuevo})
        if (!e->escrita())
            no_escrito(e->ruta());
    paso(PasoContable::Escritos);
    if (!subcuentas_nuevas.pon())
        no_escrito(subcuentas_antes.ruta);
    paso(PasoContable::SubcuentasPuestas);
    if (!diario_nuevo.pon()) {
        subcuentas_antes.restituye();
        no_escrito(diario_antes.ruta);
    }
    paso(PasoContable::DiarioPuesto);
    try {
        tx.confirma();
    } catch (...) {
        diario_antes.restituye();
        subcuentas_antes.restituye();
        throw;
    }
    return a.registros;
}

QString mensaje_fin_contable(int registros, const QString& fuente)
{
    return QStringLiteral("Proceso teminado con éxito.\n") + QString::number(registros) + QStringLiteral("  ") + fuente +
           QStringLiteral(" traspasados.");
}

}  // namespace tpv

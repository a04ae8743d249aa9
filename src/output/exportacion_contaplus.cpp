#include "output/exportacion_contaplus.h"

#include "base/error.h"
#include "companyfile/bloqueo.h"
#include "companyfile/empresas.h"
#include "data/conexion.h"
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

// The name under which a run keeps a file of the folder as it stood before, while it replaces it:
// hidden, beside it, not a name of the writer's temporaries (so that no cleaner of those takes
// it), and still a table's name, which the dBASE reader needs: "XDIARIO.DBF" is kept as
// ".XDIARIO.anterior.DBF".
QString apartado(const QString& ruta)
{
    const QFileInfo fi(ruta);
    return fi.dir().filePath(QStringLiteral(".") + fi.completeBaseName() + QStringLiteral(".anterior.") + fi.suffix());
}

QString nombre_de(const QString& ruta)
{
    return QStringLiteral("\"") + QFileInfo(ruta).fileName() + QStringLiteral("\"");
}

// Every account the journal books to or against is a row of the sub-account file. A file that is
// no sound table shows nothing of the kind: a journal that is none is not covered, sub-accounts
// that are none cover nothing.
bool cubre(const QString& subcuentas, const QString& diario)
{
    if (!tabla_dbase_sana(diario))
        return false;
    QSet<QString> cuentas;
    if (es_fichero(subcuentas)) {
        if (!tabla_dbase_sana(subcuentas))
            return false;
        for (const QVariantMap& s : filas_dbase(subcuentas))
            cuentas.insert(s.value(QStringLiteral("COD")).toString());
    }
    for (const QVariantMap& d : filas_dbase(diario))
        for (const QString& campo : {QStringLiteral("SUBCTA"), QStringLiteral("CONTRA")})
            if (!cuentas.contains(d.value(campo).toString()))
                return false;
    return true;
}

// The two files of the folder and the names their earlier versions are kept under while a run
// replaces them.
struct ParContable {
    QString diario, subcuentas;
    QString diario_apartado = apartado(diario), subcuentas_apartadas = apartado(subcuentas);
};

// The four names the run reads, renames or removes are a regular file or nothing: a pipe under
// one would keep its opening waiting for ever, a folder or a link is none of the program's files.
void comprueba_nombres(const ParContable& f)
{
    for (const QString* r : {&f.diario, &f.subcuentas, &f.diario_apartado, &f.subcuentas_apartadas})
        if (es_otra_cosa(*r))
            falla(QStringLiteral("En la carpeta de enlace, %1 no es un fichero: retírelo y vuelva a intentarlo.")
                      .arg(nombre_de(*r)));
}

// What a killed run left kept aside, mended before the run rearranges the folder (which it holds,
// so that a kept file found there is no running run's). A journal in place was put there last,
// beside its own sub-accounts: the pair in place is whole, and what it replaced goes, as a
// finished run's would. With no journal in place the killed run never got that far: the
// earlier sub-accounts go back over whatever it put there, then the earlier journal, but only
// beside sub-accounts that hold all its accounts. Where they do not (the journal stood alone, or
// beside sub-accounts that lacked some of its accounts, or files were moved by hand, or either is
// no sound table), the journal stays kept until this run's own pair is in place, and goes then,
// as a finished run's kept files do: true.
bool recobra_apartados(const ParContable& f)
{
    if (!es_fichero(f.diario_apartado) && !es_fichero(f.subcuentas_apartadas))
        return false;
    if (es_fichero(f.diario)) {
        borra_fichero(f.diario_apartado);
        borra_fichero(f.subcuentas_apartadas);
        return false;
    }
    auto devuelve = [](const QString& de, const QString& a) {
        if (!renombra_fichero(de, a))
            falla(QStringLiteral("No se ha podido devolver a su sitio el fichero %1 que dejó un traspaso interrumpido.")
                      .arg(nombre_de(de)));
    };
    if (es_fichero(f.subcuentas_apartadas))
        devuelve(f.subcuentas_apartadas, f.subcuentas);
    if (!es_fichero(f.diario_apartado))
        return false;
    if (!cubre(f.subcuentas, f.diario_apartado))
        return true;
    devuelve(f.diario_apartado, f.diario);
    return false;
}

// A text that ends a sentence, and on the next line another.
QString une(const QString& texto, const QString& siguiente)
{
    return texto + (texto.endsWith(QLatin1Char('.')) ? QStringLiteral("\n") : QStringLiteral(".\n")) + siguiente;
}

// The replacement of the pair in the folder, step by step, and its undoing. The accounting
// program may import the folder at any moment, so it holds at every instant the earlier pair, or
// the new pair, or the new sub-accounts with no journal (or nothing), never a journal beside
// sub-accounts that lack any of its accounts: the earlier journal is kept aside before the
// sub-accounts change, the new journal goes in last. Every step is a rename or a removal, so
// undoing needs no space on a full disk.
class Sustitucion {
public:
    // `diarioDejado`: an earlier run's journal that is kept aside and cannot go back
    // (recobra_apartados); it goes with the files this run keeps, and stays when it is undone.
    Sustitucion(ParContable f, bool diarioDejado) : f_(std::move(f)), diario_dejado_(diarioDejado) {}

    bool aparta_diario() { return aparta(f_.diario, f_.diario_apartado, diario_apartado_); }
    bool aparta_subcuentas() { return aparta(f_.subcuentas, f_.subcuentas_apartadas, subcuentas_apartadas_); }
    bool pon_subcuentas(EscrituraEntera& e) { return subcuentas_puestas_ = e.pon(); }
    bool pon_diario(EscrituraEntera& e) { return diario_puesto_ = e.pon(); }
    // Done: the earlier files go.
    void termina()
    {
        if (diario_apartado_ || diario_dejado_)
            borra_fichero(f_.diario_apartado);
        if (subcuentas_apartadas_)
            borra_fichero(f_.subcuentas_apartadas);
    }
    // Puts the earlier files back: the new journal goes first, then the sub-accounts are
    // swapped back, then the journal joins them. "" when the folder holds the earlier files
    // again; otherwise, stopped at the first step that fails, what it holds now.
    QString deshaz()
    {
        if (diario_puesto_ && !borra_fichero(f_.diario))
            return queda();
        diario_puesto_ = false;
        if (subcuentas_apartadas_) {
            if (!renombra_fichero(f_.subcuentas_apartadas, f_.subcuentas))
                return queda();
            subcuentas_apartadas_ = subcuentas_puestas_ = false;
        } else if (subcuentas_puestas_) {
            if (!borra_fichero(f_.subcuentas))
                return queda();
            subcuentas_puestas_ = false;
        }
        if (diario_apartado_) {
            if (!renombra_fichero(f_.diario_apartado, f_.diario))
                return queda();
            diario_apartado_ = false;
        }
        return {};
    }

private:
    static bool aparta(const QString& de, const QString& a, bool& hecho)
    {
        if (!es_fichero(de))
            return true;
        return hecho = renombra_fichero(de, a);
    }

    QString queda() const
    {
        QString hay;
        if (diario_puesto_)
            hay = QStringLiteral("con el diario y las subcuentas nuevos, aunque el traspaso no se ha completado");
        else if (subcuentas_puestas_)
            hay = QStringLiteral("con las subcuentas nuevas y sin diario");
        else if (subcuentas_apartadas_)
            hay = QStringLiteral("sin diario ni subcuentas");
        else
            hay = es_fichero(f_.subcuentas) ? QStringLiteral("con las subcuentas anteriores y sin diario")
                                            : QStringLiteral("sin diario ni subcuentas");
        QStringList guardados;
        if (diario_apartado_)
            guardados << nombre_de(f_.diario_apartado);
        if (subcuentas_apartadas_)
            guardados << nombre_de(f_.subcuentas_apartadas);
        QString texto = QStringLiteral("La carpeta de enlace queda ") + hay;
        if (!guardados.isEmpty())
            texto += (guardados.size() == 1 ? QStringLiteral("; el fichero anterior se guarda como ")
                                            : QStringLiteral("; los anteriores se guardan como ")) +
                     guardados.join(QStringLiteral(" y ")) +
                     (diario_puesto_                ? QStringLiteral(" hasta el próximo traspaso")
                      : guardados.size() == 1 ? QStringLiteral(" y el próximo traspaso lo devolverá a su sitio")
                                              : QStringLiteral(" y el próximo traspaso los devolverá a su sitio"));
        return texto + QLatin1Char('.');
    }

    ParContable f_;
    bool diario_dejado_;
    bool diario_apartado_ = false, subcuentas_apartadas_ = false, subcuentas_puestas_ = false, diario_puesto_ = false;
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

    const QString nombre_diario = QString::fromLatin1(FicheroDiarioContable);
    const QString nombre_subcuentas = QString::fromLatin1(FicheroSubcuentasContable);
    const ParContable par{QDir(carpeta).filePath(nombre_diario), QDir(carpeta).filePath(nombre_subcuentas)};

    // A template of the data folder (the accounting program's own table) that is no sound table
    // stops the run before anything is done.
    for (const QString& nombre : {nombre_diario, nombre_subcuentas}) {
        const QString p = plantilla(nombre);
        if (!p.isEmpty() && !tabla_dbase_sana(p))
            falla(QStringLiteral("La tabla \"%1\" de la carpeta de datos está dañada: cópiela de nuevo desde ContaPlus y "
                                 "vuelva a intentarlo.")
                      .arg(QDir::toNativeSeparators(p)));
    }

    // What a killed run left that nobody holds goes before anything else can stop this one: the
    // folder where it filled its tables, in the data folder, as before a restore, and its
    // temporaries beside the two files.
    auto limpia = [&] {
        limpia_restos(carpeta_datos());
        quita_temporales_dejados(par.diario);
        quita_temporales_dejados(par.subcuentas);
    };
    limpia();

    const AsientosContables a = asientos_contables(db, p.fuente, desde, hasta, p.cuentas);

    // One run at a time rearranges the folder, and before it opens its transaction: a run that
    // waits must not hold the company file that the holder needs to commit. It waits as long as
    // a write waits for a busy company, then stops with nothing changed.
    const CarpetaRetenida retenida(carpeta, espera_ocupado_ms());
    if (retenida.ocupada())
        falla(QStringLiteral("Otra exportación a la carpeta de enlace \"%1\" está en curso. Espere a que termine y "
                             "vuelva a intentarlo.")
                  .arg(QDir::toNativeSeparators(carpeta)));
    // A holder killed while this run waited left what it held then, which the cleaning above
    // had to leave: it goes now.
    limpia();
    comprueba_nombres(par);
    const bool diario_dejado = recobra_apartados(par);

    // The tables are filled in a folder of this run in the data folder, private to its owner
    // (they hold customers' data) and held while it lasts.
    FicheroProvisional temporal(FicheroProvisional::nombre_libre(carpeta_datos(), PrefijoContable));
    temporal.crea_carpeta();
    QList<QVariantMap> diario;
    for (const ApunteContable& x : a.diario)
        diario.append(fila_diario(x));
    QList<QVariantMap> subcuentas;
    for (const SubcuentaContable& x : a.subcuentas)
        subcuentas.append(fila_subcuenta(x));
    const QByteArray bytes_diario =
        lee_entero(escribe_tabla(temporal.ruta(), nombre_diario, campos_diario_contable(), diario));
    const QByteArray bytes_subcuentas =
        lee_entero(escribe_tabla(temporal.ruta(), nombre_subcuentas, campos_subcuentas_contable(), subcuentas));

    Transaccion tx(db);
    marca_facturas_contables(db, p.fuente, a.marcas);

    auto paso = [&](PasoContable x) {
        if (trasPaso)
            trasPaso(x);
    };
    // Both files whole on the disk beside their places before either goes there. The sub-accounts
    // hold the customers' NIF and address: both files are private to their owner.
    EscrituraEntera subcuentas_nuevas(par.subcuentas, bytes_subcuentas, true);
    EscrituraEntera diario_nuevo(par.diario, bytes_diario, true);
    for (const EscrituraEntera* e : {&subcuentas_nuevas, &diario_nuevo})
        if (!e->escrita())
            falla(QStringLiteral("No se ha podido escribir el fichero \"%1\"; se conservan los anteriores.")
                      .arg(QDir::toNativeSeparators(e->ruta())));
    paso(PasoContable::Escritos);

    Sustitucion sustitucion(par, diario_dejado);
    auto no_escrito = [&](const QString& ruta) {
        const QString queda = sustitucion.deshaz();
        const QString texto = QStringLiteral("No se ha podido escribir el fichero \"%1\"").arg(QDir::toNativeSeparators(ruta));
        falla(queda.isEmpty() ? texto + QStringLiteral("; se conservan los anteriores.") : une(texto, queda));
    };
    if (!sustitucion.aparta_diario())
        no_escrito(par.diario);
    paso(PasoContable::DiarioApartado);
    if (!sustitucion.aparta_subcuentas())
        no_escrito(par.subcuentas);
    paso(PasoContable::SubcuentasApartadas);
    if (!sustitucion.pon_subcuentas(subcuentas_nuevas))
        no_escrito(par.subcuentas);
    paso(PasoContable::SubcuentasPuestas);
    if (!sustitucion.pon_diario(diario_nuevo))
        no_escrito(par.diario);
    paso(PasoContable::DiarioPuesto);
    try {
        tx.confirma();
    } catch (const ErrorTPV& e) {
        const QString queda = sustitucion.deshaz();
        if (queda.isEmpty())
            throw;
        throw ErrorTPV(e.numero(), une(e.descripcion(), queda), e.motor());
    }
    paso(PasoContable::Confirmado);
    sustitucion.termina();
    return a.registros;
}

QString mensaje_fin_contable(int registros, const QString& fuente)
{
    return QStringLiteral("Proceso teminado con éxito.\n") + QString::number(registros) + QStringLiteral("  ") + fuente +
           QStringLiteral(" traspasados.");
}

}  // namespace tpv

#pragma once
// The markup of one print-format element in a document's HTML page: a positioned block in
// centimetres with its font tags, rules and boxes as bordered one-cell tables, the format's logo
// and a long text split into positioned lines. Every text taken from the data (values, font
// names, picture paths) is HTML-escaped; only the rule and box markup built here goes in as it is.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QSqlRecord;

namespace tpv {

// The fields of one element row that the markup reads.
struct ElementoHtml {
    QString campo;
    QString texto;
    QVariant horizontal, vertical, fin_horizontal, fin_vertical;  // cm, single precision
    QString alineacion;
    QString fuente;
    QVariant tamano;  // points
    bool negrita = false, cursiva = false, subrayado = false;
    QString color;

    static ElementoHtml de_registro(const QSqlRecord& fila);
};

// The logo fields of a format row.
struct LogotipoHtml {
    QString archivo;
    QVariant horizontal, vertical;
};

// What the markup needs from the screen and from text measuring.
struct MedidasHtml {
    // How many 1440ths of an inch make one screen pixel (15 at 96 dots per inch); format
    // positions in centimetres are 567 of them each.
    double unidades_pixel_x = 15;
    double unidades_pixel_y = 15;
    // Width of a text in centimetres, in the font the measuring uses.
    std::function<double(const QString&)> ancho_cm;
    // Whether a picture file exists.
    std::function<bool(const QString&)> existe_fichero;

    // The screen's metrics and the application's default font; 96 dots per inch when no screen
    // is known (a page written without a display still gets sensible sizes).
    static MedidasHtml del_sistema();
};

// The head line that declares the character set the page is written in (`PaginaHtml::guarda`).
inline constexpr const char* MetaCodificacionHtml =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">";

// Text for HTML: "&", "<", ">", '"' and "'" become entities, and so does every character that
// the page's single-byte character set (Windows-1252) cannot hold.
QString escapa_html(const QString& texto);

// "#" digits of an element's colour name: six upper-case hexadecimal digits, red, green, blue.
QString color_html(const QString& nombre);

// The wrap width of split texts: the setting, 70 when it is empty.
int ancho_partido_html();

// The lines of one page; each line is ended by CR LF when saved.
class PaginaHtml {
public:
    explicit PaginaHtml(MedidasHtml medidas = MedidasHtml::del_sistema());

    const MedidasHtml& medidas() const { return medidas_; }
    void linea(const QString& texto) { lineas_ << texto; }
    const QStringList& lineas() const { return lineas_; }
    QString texto() const;  // the lines joined, each ended by CR LF
    // Writes the page in Windows-1252; false when the file cannot be written.
    bool guarda(const QString& ruta) const;

    // The value of a rule: a horizontal or vertical one-cell table, empty for a slanted line.
    QString valor_linea(const ElementoHtml& e) const;
    // The value of a box, shaded in light grey or not.
    QString valor_cuadro(const ElementoHtml& e, bool sombreado) const;

    // One positioned element with a text from the data (escaped).
    void escribe_elemento(const ElementoHtml& e, const QString& valor, const QVariant& arriba);
    // One positioned element with markup built by valor_linea or valor_cuadro (not escaped).
    void escribe_marcado(const ElementoHtml& e, const QString& marcado, const QVariant& arriba);
    // The text in pieces of at most `ancho` characters, broken after the last space, one line
    // step ("Tamaño" × 28 / 567 cm) apart below banda + "Vertical".
    void escribe_texto_partido(const ElementoHtml& e, const QString& valor, int ancho,
                               float banda);
    // The logo line, or nothing for an empty path or a missing file.
    void escribe_logotipo(const LogotipoHtml& logo);

private:
    void escribe(const ElementoHtml& e, const QString& medido, const QString& contenido,
                 const QVariant& arriba);
    QString izquierda(const ElementoHtml& e, const QString& medido) const;

    MedidasHtml medidas_;
    QStringList lineas_;
};

}  // namespace tpv

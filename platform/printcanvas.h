#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;

// Colours as the reports give them: 0xAARRGGBB.
using AlphaColor = quint32;
constexpr AlphaColor claBlack = 0xFF000000;

enum class BrushKind { None, Solid };
enum class StrokeDash { Solid, Dot };
enum class FontStyle { Normal, Bold };

// The family the reports fall back on when the one they ask for is not installed: a
// Japanese serif, so that no printed character is missing. The copy of it that
// PrintSerifFamily() loads is printed with instead wherever the build could make it.
inline const QString kPrintFallbackFamily = QStringLiteral("Noto Serif CJK JP");

// What the reports print on: a printer's pages with a font, a fill for text and a stroke
// for lines. Lengths are in the printer's pixels at the resolution chosen with SelectDPI.
class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;

    virtual void SelectDPI(int xDpi, int yDpi) = 0;
    // The printable area of a page.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;

    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // Gives up the document begun: nothing of it reaches the printer.
    virtual void Abort() = 0;

    // In device-independent pixels of 1/96 inch, the unit of the platform the reports
    // were laid out for, never points.
    virtual void SetFontSize(double size) = 0;
    virtual void SetFontFamily(const QString& family) = 0;
    virtual void SetFontStyle(FontStyle style) = 0;
    // Texts drawn condensed to this share of their width, as high as ever; 1 as designed.
    virtual void SetFontStretch(double stretch) = 0;
    virtual void SetFillColor(AlphaColor color) = 0;
    virtual void SetFillKind(BrushKind kind) = 0;
    virtual void SetStrokeThickness(double thickness) = 0;
    virtual void SetStrokeDash(StrokeDash dash) = 0;
    virtual void SetStrokeColor(AlphaColor color) = 0;
    virtual void SetStrokeKind(BrushKind kind) = 0;

    // The width of the text in the current font.
    virtual double TextWidth(const QString& text) = 0;
    // The text on one line, centred both ways in the rectangle, in the current font and fill.
    virtual void FillText(const QRectF& rect, const QString& text) = 0;
    virtual void DrawLine(const QPointF& from, const QPointF& to) = 0;
};

// How a report lays its print grid on a page, in printer pixels.
struct PrintGrid {
    QPoint LP0;     // where the line grid starts
    int PW = 0;     // usable width
    int PH = 0;     // usable height
    int Cw = 0;     // column width
    int Lh = 0;     // row height
    int margin = 0;
};

// Selects the resolution and divides the page as the reports do: a margin of the page
// width / marginDivisor (truncated), six margins off the width and, also measured from the
// width, off the height; that area split into whole-pixel columns and rows. LP0 is left to
// the report.
PrintGrid LayPrintGrid(PrintCanvas& canvas, int dpi, double marginDivisor, int columns, int rows);

// Makes the canvas for the printer the print dialog set up and points current at it while
// print() runs, so that a report's drawing routines reach it; afterwards, an error
// included, current points nowhere again.
void WithPrintCanvas(QPrinter& printer, PrintCanvas*& current, const std::function<void()>& print);

// Runs a whole document: BeginDoc, the pages that print() draws, EndDoc. When anything
// fails on the way the document is given up (Abort) and the error goes on to the caller.
void PrintDocument(PrintCanvas& canvas, const std::function<void()>& print);

// Rounds to the nearest integer, a half to the even neighbour.
int RoundHalfEven(double value);

// The reports' rule for a text in a print cell: the rectangle starts at (x, y), is as wide
// as the text (rounded) but at least minWidth, and height high; the text is centred in it.
// A text wider than its cell thus starts at the cell's left line and runs on to the right.
void PlaceText(PrintCanvas& canvas, int x, int y, int minWidth, int height, const QString& text);

// A text in a print cell, never over a line or into the next text: by the rule of PlaceText
// when it fits inside its area's lines (a fortieth of the area kept clear on either side);
// a wider one is drawn narrower so that it fits, condensed down to kMostCondensed of its
// width, and beyond that at a smaller size as well. The area of an amount is its cell, in
// which it is centred; a name's area runs on from the cell over the columns after it
// (area wide in all), and one drawn narrower still starts at the cell's left line. size is
// the canvas's font size now; afterwards the canvas draws at that size, not condensed.
void PlaceFitted(PrintCanvas& canvas, int x, int y, int width, int height, const QString& text, double size,
                 int area = 0);
constexpr double kMostCondensed = 0.6;

// The canvas of a real printer, as the print dialog set it up. Pages are composed in
// memory and go to the printer only when the document ends, so a print that fails on the
// way never leaves half a job at the printer. Only the pages chosen in the dialog go.
class PrinterCanvas final : public PrintCanvas {
public:
    explicit PrinterCanvas(QPrinter& printer);
    ~PrinterCanvas() override;

    void SelectDPI(int xDpi, int yDpi) override;
    int PageWidth() const override;
    int PageHeight() const override;
    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    void SetFontSize(double size) override;
    void SetFontFamily(const QString& family) override;
    void SetFontStyle(FontStyle style) override;
    void SetFontStretch(double stretch) override;
    void SetFillColor(AlphaColor color) override;
    void SetFillKind(BrushKind kind) override;
    void SetStrokeThickness(double thickness) override;
    void SetStrokeDash(StrokeDash dash) override;
    void SetStrokeColor(AlphaColor color) override;
    void SetStrokeKind(BrushKind kind) override;
    double TextWidth(const QString& text) override;
    void FillText(const QRectF& rect, const QString& text) override;
    void DrawLine(const QPointF& from, const QPointF& to) override;

    // The font text is drawn in now, fallback family included.
    QFont CurrentFont() const;

private:
    struct Style;
    struct Op;
    // A setting changed: texts and lines drawn from now on take it; font ones measure anew.
    template <typename T>
    void Change(T& setting, T value, bool font);
    int StyleNow();
    void Send();
    void Discard();

    QPrinter& printer_;
    int xDpi_ = 0;
    int yDpi_ = 0;
    bool begun_ = false;

    double fontSize_ = 12;
    QString fontFamily_;
    FontStyle fontStyle_ = FontStyle::Normal;
    double fontStretch_ = 1;
    AlphaColor fillColor_ = claBlack;
    BrushKind fillKind_ = BrushKind::Solid;
    double strokeThickness_ = 1;
    StrokeDash strokeDash_ = StrokeDash::Solid;
    AlphaColor strokeColor_ = claBlack;
    BrushKind strokeKind_ = BrushKind::Solid;

    bool styleChanged_ = true;
    std::vector<Style> styles_;
    std::vector<Op> ops_;
    std::optional<QFontMetricsF> metrics_;
};

// Makes the canvas for a printer the print dialog set up: a PrinterCanvas, unless a test
// has installed a factory of its own.
using PrintCanvasFactory = std::function<std::unique_ptr<PrintCanvas>(QPrinter&)>;
std::unique_ptr<PrintCanvas> MakePrintCanvas(QPrinter& printer);
// Installs a factory (an empty one restores the real canvas) and returns the one in use.
PrintCanvasFactory InstallPrintCanvasFactory(PrintCanvasFactory factory);

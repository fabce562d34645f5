#include "platform/printcanvas.h"

#include "platform/errors.h"
#include "platform/printfont.h"

#include <QColor>
#include <QFile>
#include <QPageRanges>
#include <QPainter>
#include <QPen>
#include <QPrintEngine>
#include <QPrinter>

#include <algorithm>
#include <cmath>

// ---- Shared rules ---------------------------------------------------------------------

void PrintDocument(PrintCanvas& canvas, const std::function<void()>& print)
{
    canvas.BeginDoc();
    try {
        print();
        canvas.EndDoc();
    } catch (...) {
        canvas.Abort();
        throw;
    }
}

PrintGrid LayPrintGrid(PrintCanvas& canvas, int dpi, double marginDivisor, int columns, int rows)
{
    canvas.SelectDPI(dpi, dpi);
    const int width = canvas.PageWidth();
    const int height = canvas.PageHeight();
    PrintGrid grid;
    grid.margin = int(width / marginDivisor);
    grid.PW = width - 6 * grid.margin;
    grid.PH = height - 6 * grid.margin;
    grid.Cw = grid.PW / columns;
    grid.Lh = grid.PH / rows;
    return grid;
}

void WithPrintCanvas(QPrinter& printer, PrintCanvas*& current, const std::function<void()>& print)
{
    const std::unique_ptr<PrintCanvas> canvas = MakePrintCanvas(printer);
    current = canvas.get();
    struct Release {
        PrintCanvas*& current;
        ~Release() { current = nullptr; }
    } release{current};
    print();
}

int RoundHalfEven(double value)
{
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction > 0.5) return int(down) + 1;
    if (fraction < 0.5) return int(down);
    return std::fmod(down, 2.0) == 0 ? int(down) : int(down) + 1;
}

void PlaceText(PrintCanvas& canvas, int x, int y, int minWidth, int height, const QString& text)
{
    int w = RoundHalfEven(canvas.TextWidth(text));
    if (w < minWidth) w = minWidth;
    canvas.FillText(QRectF(x, y, w, height), text);
}

namespace {
// A text is never drawn narrower than at this size; only a cell far too small for any
// report comes near it.
constexpr double kSmallestFittedSize = 1;
} // namespace

void PlaceFitted(PrintCanvas& canvas, int x, int y, int width, int height, const QString& text, double size, int area)
{
    if (area < width) area = width;
    const double room = area - 2.0 * area / 40;
    // Widths are computed: a text made exactly as wide as the room may miss it by a rounding.
    const auto tooWide = [&] { return canvas.TextWidth(text) > room * (1 + 1e-9); };
    if (!tooWide()) {
        PlaceText(canvas, x, y, width, height, text);
        return;
    }
    // Condensed, a text keeps the height of the texts beside it.
    canvas.SetFontStretch(std::max(room / canvas.TextWidth(text), kMostCondensed));
    double fitted = size;
    if (tooWide()) {
        // Widths follow the size closely but not exactly (a font is drawn at whole device
        // pixels): from the size in proportion, step down until the text fits.
        fitted = std::max(size * room / canvas.TextWidth(text), kSmallestFittedSize);
        canvas.SetFontSize(fitted);
        while (tooWide() && fitted > kSmallestFittedSize) {
            fitted = std::max(fitted * 0.98, kSmallestFittedSize);
            canvas.SetFontSize(fitted);
        }
    }
    PlaceText(canvas, x, y, width, height, text);
    canvas.SetFontStretch(1);
    if (fitted != size) canvas.SetFontSize(size);
}

// ---- PrinterCanvas --------------------------------------------------------------------

struct PrinterCanvas::Style {
    QFont font;
    double stretch;
    QPen text;
    QPen line;
    bool textOn;
    bool lineOn;
};

struct PrinterCanvas::Op {
    enum Kind : quint8 { Page, Text, Line } kind;
    int style;
    double x1, y1, x2, y2; // a text's rectangle, or a line's two ends
    QString text;
};

namespace {
class PrintError : public AppError {
public:
    using AppError::AppError;
};

QString Target(const QPrinter& printer)
{
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

// Qt's points are 1/72 inch; the reports' sizes 1/96 inch.
double PointsOf(double size) { return size * 72.0 / 96.0; }

// The CUPS options Qt's print dialog gives a printer of the print server, as name and
// value in turn (the print engine's property 0xfe00).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The pages chosen in the print dialog, from 1; none for all of them. The "Pages" field
// of a CUPS printer hands its choice to the print server as well ("page-ranges"), which
// then picks the pages from the whole document: it gets all of them.
QPageRanges ChosenPages(const QPrinter& printer)
{
    if (printer.printRange() != QPrinter::PageRange) return {};
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        const QStringList options = printer.printEngine()->property(kCupsOptions).toStringList();
        for (qsizetype i = 0; i + 1 < options.size(); i += 2)
            if (options[i] == QLatin1String("page-ranges")) return {};
    }
    return printer.pageRanges();
}
} // namespace

PrinterCanvas::PrinterCanvas(QPrinter& printer) : printer_(printer) {}

PrinterCanvas::~PrinterCanvas() = default;

void PrinterCanvas::SelectDPI(int xDpi, int yDpi)
{
    xDpi_ = xDpi;
    yDpi_ = yDpi;
    printer_.setResolution(yDpi);
    metrics_.reset();
}

int PrinterCanvas::PageWidth() const
{
    const int dpi = xDpi_ > 0 ? xDpi_ : printer_.logicalDpiX();
    const QPageLayout layout = printer_.pageLayout();
    return (printer_.fullPage() ? layout.fullRectPixels(dpi) : layout.paintRectPixels(dpi)).width();
}

int PrinterCanvas::PageHeight() const
{
    const int dpi = yDpi_ > 0 ? yDpi_ : printer_.logicalDpiY();
    const QPageLayout layout = printer_.pageLayout();
    return (printer_.fullPage() ? layout.fullRectPixels(dpi) : layout.paintRectPixels(dpi)).height();
}

void PrinterCanvas::BeginDoc()
{
    ops_.clear();
    styles_.clear();
    styleChanged_ = true;
    begun_ = true;
}

void PrinterCanvas::NewPage()
{
    if (!begun_) throw PrintError(QStringLiteral("印刷が始まっていません"));
    ops_.push_back(Op{Op::Page, -1, 0, 0, 0, 0, QString()});
}

void PrinterCanvas::Abort() { Discard(); }

void PrinterCanvas::Discard()
{
    ops_.clear();
    ops_.shrink_to_fit();
    styles_.clear();
    begun_ = false;
}

template <typename T>
void PrinterCanvas::Change(T& setting, T value, bool font)
{
    setting = value;
    styleChanged_ = true;
    if (font) metrics_.reset();
}

void PrinterCanvas::SetFontSize(double size) { Change(fontSize_, size, true); }
void PrinterCanvas::SetFontFamily(const QString& family) { Change(fontFamily_, family, true); }
void PrinterCanvas::SetFontStyle(FontStyle style) { Change(fontStyle_, style, true); }
void PrinterCanvas::SetFontStretch(double stretch) { Change(fontStretch_, stretch, false); }
void PrinterCanvas::SetFillColor(AlphaColor color) { Change(fillColor_, color, false); }
void PrinterCanvas::SetFillKind(BrushKind kind) { Change(fillKind_, kind, false); }
void PrinterCanvas::SetStrokeThickness(double thickness) { Change(strokeThickness_, thickness, false); }
void PrinterCanvas::SetStrokeDash(StrokeDash dash) { Change(strokeDash_, dash, false); }
void PrinterCanvas::SetStrokeColor(AlphaColor color) { Change(strokeColor_, color, false); }
void PrinterCanvas::SetStrokeKind(BrushKind kind) { Change(strokeKind_, kind, false); }

QFont PrinterCanvas::CurrentFont() const
{
    QFont font;
    // The family asked for first; where it is not installed, the Japanese serif.
    QStringList families;
    if (!fontFamily_.isEmpty()) families.append(fontFamily_);
    families.append(PrintSerifFamily());
    font.setFamilies(families);
    // Sizes are points at the resolution chosen; the device may draw at another one.
    const int dpi = yDpi_ > 0 ? yDpi_ : printer_.logicalDpiY();
    font.setPointSizeF(PointsOf(fontSize_) * dpi / printer_.logicalDpiY());
    font.setBold(fontStyle_ == FontStyle::Bold);
    return font;
}

double PrinterCanvas::TextWidth(const QString& text)
{
    if (!metrics_) metrics_.emplace(CurrentFont(), &printer_);
    return metrics_->horizontalAdvance(text) * fontStretch_;
}

int PrinterCanvas::StyleNow()
{
    if (styleChanged_ || styles_.empty()) {
        QPen line(QColor::fromRgba(strokeColor_), strokeThickness_,
                  strokeDash_ == StrokeDash::Dot ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap);
        styles_.push_back(Style{CurrentFont(), fontStretch_, QPen(QColor::fromRgba(fillColor_)), line,
                                fillKind_ != BrushKind::None, strokeKind_ != BrushKind::None});
        styleChanged_ = false;
    }
    return int(styles_.size()) - 1;
}

void PrinterCanvas::FillText(const QRectF& rect, const QString& text)
{
    if (!begun_) throw PrintError(QStringLiteral("印刷が始まっていません"));
    ops_.push_back(Op{Op::Text, StyleNow(), rect.left(), rect.top(), rect.right(), rect.bottom(), text});
}

void PrinterCanvas::DrawLine(const QPointF& from, const QPointF& to)
{
    if (!begun_) throw PrintError(QStringLiteral("印刷が始まっていません"));
    ops_.push_back(Op{Op::Line, StyleNow(), from.x(), from.y(), to.x(), to.y(), QString()});
}

void PrinterCanvas::EndDoc()
{
    if (!begun_) throw PrintError(QStringLiteral("印刷が始まっていません"));
    Send();
    Discard();
}

void PrinterCanvas::Send()
{
    const QPageRanges chosen = ChosenPages(printer_);
    const auto taken = [&chosen](int page) { return chosen.isEmpty() || chosen.contains(page); };
    const auto pageBreak = [](const Op& op) { return op.kind == Op::Page; };
    const int pages = 1 + int(std::count_if(ops_.begin(), ops_.end(), pageBreak));
    // As Qt prints its own documents: a range wholly past the last page prints nothing.
    bool any = false;
    for (int page = 1; page <= pages && !any; ++page) any = taken(page);
    if (!any) return;

    QPainter painter;
    if (!painter.begin(&printer_))
        throw PrintError(QStringLiteral("「%1」に印刷できませんでした").arg(Target(printer_)));
    try {
        const double sx = xDpi_ > 0 ? printer_.logicalDpiX() / double(xDpi_) : 1.0;
        const double sy = yDpi_ > 0 ? printer_.logicalDpiY() / double(yDpi_) : 1.0;
        painter.scale(sx, sy);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The printer begins its first page itself; each further page taken needs a new one.
        bool begun = false;
        const auto enter = [&](int page) {
            if (!taken(page)) return false;
            if (begun && !printer_.newPage())
                throw PrintError(QStringLiteral("「%1」で次のページに進めませんでした").arg(Target(printer_)));
            begun = true;
            return true;
        };
        int page = 1;
        bool drawing = enter(page);
        int current = -1;
        for (const Op& op : ops_) {
            if (op.kind == Op::Page) {
                drawing = enter(++page);
                continue;
            }
            if (!drawing) continue;
            const Style& style = styles_[std::size_t(op.style)];
            if (op.style != current) {
                painter.setFont(style.font);
                current = op.style;
            }
            if (op.kind == Op::Text) {
                if (!style.textOn) continue;
                painter.setPen(style.text);
                const QRectF rect(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2));
                if (style.stretch == 1) {
                    painter.drawText(rect, Qt::AlignCenter | Qt::TextDontClip, op.text);
                    continue;
                }
                // Condensed about the rectangle's middle, where a centred text stands.
                painter.save();
                painter.translate(rect.center().x(), 0);
                painter.scale(style.stretch, 1);
                painter.translate(-rect.center().x(), 0);
                painter.drawText(rect, Qt::AlignCenter | Qt::TextDontClip, op.text);
                painter.restore();
            } else {
                if (!style.lineOn) continue;
                painter.setPen(style.line);
                painter.drawLine(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2));
            }
        }
    } catch (...) {
        // Given up at the printer; a file printed to keeps nothing of it.
        printer_.abort();
        painter.end();
        if (!printer_.outputFileName().isEmpty()) QFile::remove(printer_.outputFileName());
        throw;
    }
    if (!painter.end()) throw PrintError(QStringLiteral("「%1」への印刷を終えられませんでした").arg(Target(printer_)));
}

// ---- Factory --------------------------------------------------------------------------

namespace {
PrintCanvasFactory& Factory()
{
    static PrintCanvasFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<PrintCanvas> MakePrintCanvas(QPrinter& printer)
{
    if (Factory()) return Factory()(printer);
    return std::make_unique<PrinterCanvas>(printer);
}

PrintCanvasFactory InstallPrintCanvasFactory(PrintCanvasFactory factory)
{
    PrintCanvasFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

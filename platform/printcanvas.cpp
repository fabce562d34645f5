#include "platform/printcanvas.h"

#include "platform/errors.h"

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QPen>
#include <QPrinter>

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

// ---- PrinterCanvas --------------------------------------------------------------------

struct PrinterCanvas::Style {
    QFont font;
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
    families.append(kPrintFallbackFamily);
    font.setFamilies(families);
    // Sizes are points at the resolution chosen; the device may draw at another one.
    const int dpi = yDpi_ > 0 ? yDpi_ : printer_.logicalDpiY();
    font.setPointSizeF(fontSize_ * dpi / printer_.logicalDpiY());
    font.setBold(fontStyle_ == FontStyle::Bold);
    return font;
}

double PrinterCanvas::TextWidth(const QString& text)
{
    if (!metrics_) metrics_.emplace(CurrentFont(), &printer_);
    return metrics_->horizontalAdvance(text);
}

int PrinterCanvas::StyleNow()
{
    if (styleChanged_ || styles_.empty()) {
        QPen line(QColor::fromRgba(strokeColor_), strokeThickness_,
                  strokeDash_ == StrokeDash::Dot ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap);
        styles_.push_back(Style{CurrentFont(), QPen(QColor::fromRgba(fillColor_)), line, fillKind_ != BrushKind::None,
                                strokeKind_ != BrushKind::None});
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
    QPainter painter;
    if (!painter.begin(&printer_))
        throw PrintError(QStringLiteral("「%1」に印刷できませんでした").arg(Target(printer_)));
    try {
        const double sx = xDpi_ > 0 ? printer_.logicalDpiX() / double(xDpi_) : 1.0;
        const double sy = yDpi_ > 0 ? printer_.logicalDpiY() / double(yDpi_) : 1.0;
        painter.scale(sx, sy);
        painter.setRenderHint(QPainter::TextAntialiasing);
        int current = -1;
        for (const Op& op : ops_) {
            if (op.kind == Op::Page) {
                if (!printer_.newPage())
                    throw PrintError(QStringLiteral("「%1」で次のページに進めませんでした").arg(Target(printer_)));
                continue;
            }
            const Style& style = styles_[std::size_t(op.style)];
            if (op.style != current) {
                painter.setFont(style.font);
                current = op.style;
            }
            if (op.kind == Op::Text) {
                if (!style.textOn) continue;
                painter.setPen(style.text);
                painter.drawText(QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)), Qt::AlignCenter | Qt::TextDontClip, op.text);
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

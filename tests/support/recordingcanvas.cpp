/*
 * Implements a print canvas that records every call into a shared CanvasRecording, together with
 * the settings current at the time, and adds queries and width checks on that recording. Setting
 * calls update state_, and every later call copies state_, so each recorded text carries its page,
 * DPI, font and stroke. RecordPrints installs a factory so that each print makes a RecordingCanvas
 * bound to one static recording; PrintToPrinter removes that factory. Text widths follow the fixed
 * rule in RecordedWidth, so a test can predict where fitted text ends.
 */
#include "tests/support/recordingcanvas.h"

#include "platform/errors.h"

#include <QTest>

#include <algorithm>

namespace testsupport {

QStringList CanvasRecording::Ops() const
{
    QStringList ops;
    for (const CanvasCall& c : calls) ops.append(c.op);
    return ops;
}

int CanvasRecording::Pages() const
{
    const QStringList ops = Ops();
    if (!ops.contains(QStringLiteral("EndDoc")) || ops.contains(QStringLiteral("Abort"))) return 0;
    // A document that was ended and not aborted has one page plus one per NewPage; e.g. BeginDoc,
    // NewPage, NewPage, EndDoc gives 3.
    return int(Ops().count(QStringLiteral("NewPage"))) + 1;
}

namespace {
QList<CanvasCall> Of(const QList<CanvasCall>& calls, const char* op, int page)
{
    QList<CanvasCall> found;
    for (const CanvasCall& c : calls)
        if (c.op == QLatin1String(op) && (page == 0 || c.page == page)) found.append(c);
    return found;
}
} // namespace

QList<CanvasCall> CanvasRecording::Texts(int page) const { return Of(calls, "FillText", page); }
QList<CanvasCall> CanvasRecording::Lines(int page) const { return Of(calls, "DrawLine", page); }

QStringList CanvasRecording::TextStrings(int page) const
{
    QStringList texts;
    for (const CanvasCall& c : Texts(page)) texts.append(c.text);
    return texts;
}

CanvasCall CanvasRecording::Text(const QString& text, int page) const
{
    for (const CanvasCall& c : Texts(page))
        if (c.text == text) return c;
    // qFail only records the failure; the caller still gets a default CanvasCall with no numbers.
    QTest::qFail(qPrintable(QStringLiteral("no text \"%1\" printed on page %2").arg(text).arg(page)), __FILE__, __LINE__);
    return {};
}

void RecordingCanvas::Record(const QString& op, const QList<double>& numbers, const QString& text)
{
    CanvasCall call = state_;
    call.op = op;
    call.numbers = numbers;
    call.text = text;
    r_.calls.append(call);
    // The call is recorded before the throw, so the failing call is the last entry in calls.
    if (op == r_.failOn) throw AppError(r_.failText);
}

void RecordingCanvas::SelectDPI(int xDpi, int yDpi)
{
    // Only the vertical resolution is kept, and RecordedWidth scales by it.
    state_.dpi = yDpi;
    Record(QStringLiteral("SelectDPI"), {double(xDpi), double(yDpi)});
}

void RecordingCanvas::BeginDoc()
{
    // Pages count from 1 at BeginDoc and NewPage increments the count, so each call is tagged with
    // the page it draws on.
    state_.page = 1;
    Record(QStringLiteral("BeginDoc"));
}

void RecordingCanvas::NewPage()
{
    ++state_.page;
    Record(QStringLiteral("NewPage"));
}

void RecordingCanvas::EndDoc() { Record(QStringLiteral("EndDoc")); }
void RecordingCanvas::Abort() { Record(QStringLiteral("Abort")); }

template <typename T>
void RecordingCanvas::Set(T CanvasCall::*setting, T value, const char* op, double number, const QString& text)
{
    state_.*setting = value;
    // A setting given as text, such as the font family, is recorded with its text and no numbers;
    // every other setting is recorded with its value as the single number.
    Record(QString::fromLatin1(op), text.isNull() ? QList<double>{number} : QList<double>{}, text);
}

void RecordingCanvas::SetFontSize(double size) { Set(&CanvasCall::fontSize, size, "FontSize", size); }
void RecordingCanvas::SetFontFamily(const QString& family) { Set(&CanvasCall::fontFamily, family, "FontFamily", 0, family); }
void RecordingCanvas::SetFontStyle(FontStyle style) { Set(&CanvasCall::fontStyle, style, "FontStyle", double(style)); }
void RecordingCanvas::SetFontStretch(double stretch) { Set(&CanvasCall::fontStretch, stretch, "FontStretch", stretch); }
void RecordingCanvas::SetFillColor(AlphaColor color) { Set(&CanvasCall::fillColor, color, "FillColor", double(color)); }
void RecordingCanvas::SetFillKind(BrushKind kind) { Set(&CanvasCall::fillKind, kind, "FillKind", double(kind)); }
void RecordingCanvas::SetStrokeThickness(double thickness)
{
    Set(&CanvasCall::strokeThickness, thickness, "StrokeThickness", thickness);
}
void RecordingCanvas::SetStrokeDash(StrokeDash dash) { Set(&CanvasCall::strokeDash, dash, "StrokeDash", double(dash)); }
void RecordingCanvas::SetStrokeColor(AlphaColor color) { Set(&CanvasCall::strokeColor, color, "StrokeColor", double(color)); }
void RecordingCanvas::SetStrokeKind(BrushKind kind) { Set(&CanvasCall::strokeKind, kind, "StrokeKind", double(kind)); }

double RecordedWidth(const QString& text, double fontSize, int dpi, double stretch)
{
    // em is the font size scaled from 96 per inch to the selected DPI. Example: size 10 at 192 DPI
    // gives em 20, so "A1" is 20 wide and a single kanji is also 20 wide, before stretch is
    // applied.
    const double em = fontSize * dpi / 96.0;
    double width = 0;
    for (const QChar c : text) width += c.unicode() < 0x80 ? em / 2 : em;
    return width * stretch;
}

std::pair<double, double> DrawnSpan(const CanvasCall& text)
{
    const double width = RecordedWidth(text.text, text.fontSize, text.dpi, text.fontStretch);
    // The text is centred between the rectangle's left and right edges. Example: a rectangle from
    // 100 to 300 holding a text 80 wide gives 160 to 240.
    const double middle = (text.numbers[0] + text.numbers[2]) / 2;
    return {middle - width / 2, middle + width / 2};
}

void VerifyFitted(const CanvasCall& text, double x, int cellWidth, int area, double size)
{
    // Example: an area 400 wide leaves room of 380.
    const double room = area - area / 20.0; // a fortieth kept clear on either side
    const double width = RecordedWidth(text.text, size, text.dpi);
    QCOMPARE(text.numbers[0], x);
    // A text that fits is drawn at full size without stretch, and its rectangle reaches at least
    // cellWidth, or its rounded width when that is wider.
    if (width <= room) {
        QCOMPARE(text.fontStretch, 1.0);
        QCOMPARE(text.fontSize, size);
        QCOMPARE(text.numbers[2], x + std::max(cellWidth, RoundHalfEven(width)));
        return;
    }
    // Drawn within a pixel of its rounded rectangle.
    const auto [left, right] = DrawnSpan(text);
    QVERIFY2(left > x - 1 && right < x + room + 1, qPrintable(QStringLiteral("%1 to %2").arg(left).arg(right)));
    QVERIFY2(text.fontStretch >= kMostCondensed && text.fontStretch < 1, qPrintable(QString::number(text.fontStretch)));
    // The size may shrink exactly when the most condensed text at full size is still wider than
    // room.
    QCOMPARE(text.fontSize < size, RecordedWidth(text.text, size, text.dpi, kMostCondensed) > room);
    QVERIFY(text.fontSize <= size);
}

double RecordingCanvas::TextWidth(const QString& text)
{
    // Uses the current settings, so a report that measures a text sees the size and stretch it has
    // just set.
    return RecordedWidth(text, state_.fontSize, state_.dpi, state_.fontStretch);
}

void RecordingCanvas::FillText(const QRectF& rect, const QString& text)
{
    Record(QStringLiteral("FillText"), {rect.left(), rect.top(), rect.right(), rect.bottom()}, text);
}

void RecordingCanvas::DrawLine(const QPointF& from, const QPointF& to)
{
    Record(QStringLiteral("DrawLine"), {from.x(), from.y(), to.x(), to.y()});
}

CanvasRecording& RecordPrints()
{
    // One recording lives for the whole run. Each call empties it and returns the same object, so
    // references taken earlier see the new contents.
    static CanvasRecording recording;
    recording.Reset();
    // Each print creates a fresh canvas, but every canvas writes into this one recording; the
    // printer argument is ignored.
    InstallPrintCanvasFactory([](QPrinter&) { return std::make_unique<RecordingCanvas>(recording); });
    return recording;
}

// With an empty factory, prints go to the printer again.
void PrintToPrinter() { InstallPrintCanvasFactory({}); }

} // namespace testsupport

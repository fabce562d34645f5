#pragma once

#include "platform/printcanvas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace testsupport {

// One call on a recording canvas with the canvas's settings when it was made.
struct CanvasCall {
    QString op;            // the call: "BeginDoc", "NewPage", "FillText", "DrawLine", "FontSize", ...
    QList<double> numbers; // FillText: left, top, right, bottom; DrawLine: x1, y1, x2, y2;
                           // SelectDPI: x, y; a setting: its value
    QString text;          // FillText: the text; FontFamily: the family asked for
    int page = 0;          // the page the call was made on, from 1 (0 before BeginDoc)
    int dpi = 72;          // the resolution selected
    double fontSize = 0;
    QString fontFamily;
    FontStyle fontStyle = FontStyle::Normal;
    double fontStretch = 1;
    AlphaColor fillColor = 0;
    BrushKind fillKind = BrushKind::None;
    double strokeThickness = 0;
    StrokeDash strokeDash = StrokeDash::Solid;
    AlphaColor strokeColor = 0;
    BrushKind strokeKind = BrushKind::None;
};

// Everything a recording canvas was asked to do, and how it answers.
struct CanvasRecording {
    int pageWidth = 4800;  // at the resolution selected
    int pageHeight = 6800;
    QString failOn;        // the call that fails with failText ("NewPage", "EndDoc", ...); "" none
    QString failText = QStringLiteral("プリンタの用紙がありません");
    QList<CanvasCall> calls;

    void Reset() { *this = CanvasRecording(); }
    QStringList Ops() const;
    // The pages of the document, as ended; 0 when it was not ended or was given up.
    int Pages() const;
    // The texts and lines drawn, of one page or (page 0) of all.
    QList<CanvasCall> Texts(int page = 0) const;
    QList<CanvasCall> Lines(int page = 0) const;
    QStringList TextStrings(int page = 0) const;
    // The first text drawn with this string on the page; a failure when there is none.
    CanvasCall Text(const QString& text, int page = 0) const;
};

// How wide a text is on a recording canvas: the font's size is 1/96 inch, a character
// below U+0080 half as wide as that, any other as wide; condensed, stretch of that.
double RecordedWidth(const QString& text, double fontSize, int dpi, double stretch = 1);
// Where a text drawn on a recording canvas reaches from and to: as wide as it is at its
// size and stretch, centred in its rectangle.
std::pair<double, double> DrawnSpan(const CanvasCall& text);

// Checks a text that a report fits into an area of its print grid (PlaceFitted): the area
// starts at x, its first cell is cellWidth wide and the whole area is area wide. A text
// that fits is where the reports put any text, at the size given and not condensed; a
// wider one starts at x and stays inside the area's lines, condensed, and smaller only
// when even the most condensed is too wide.
void VerifyFitted(const CanvasCall& text, double x, int cellWidth, int area, double size);

// A canvas that prints nothing and records every call; its texts are as wide as
// RecordedWidth says.
class RecordingCanvas final : public PrintCanvas {
public:
    explicit RecordingCanvas(CanvasRecording& recording) : r_(recording) {}

    void SelectDPI(int xDpi, int yDpi) override;
    int PageWidth() const override { return r_.pageWidth; }
    int PageHeight() const override { return r_.pageHeight; }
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

private:
    void Record(const QString& op, const QList<double>& numbers = {}, const QString& text = QString());
    // A setting: kept for the calls that follow and recorded with its number, or its text.
    template <typename T>
    void Set(T CanvasCall::*setting, T value, const char* op, double number, const QString& text = QString());

    CanvasRecording& r_;
    CanvasCall state_;
};

// From now on prints go to the returned recording, emptied, instead of a printer.
CanvasRecording& RecordPrints();
// Prints go to the printer the print dialog set up again.
void PrintToPrinter();

} // namespace testsupport

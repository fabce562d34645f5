/*
 * Helpers for forms built by hand: named widgets at fixed geometry, unchecking an exclusive radio
 * button, handing focus on when a widget is disabled, keeping children anchored to their parent's
 * edges, and the Japanese font, Qt texts and calendar. Anchoring keeps one event filter per
 * parent, holding each child's geometry and the parent's size at the time it was anchored; every
 * resize places each child afresh from that snapshot.
 */
#include "platform/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>
#include <QTranslator>
#include <QVector>

void SetChecked(QAbstractButton* button, bool checked)
{
    // Qt refuses setChecked(false) on the checked button of an auto-exclusive group, so only that
    // case takes the detour below.
    if (checked || !button->isChecked() || !button->autoExclusive()) {
        button->setChecked(checked);
        return;
    }
    button->setAutoExclusive(false);
    // setChecked emits toggled, whose slots could delete the button; the guard then skips
    // restoring the flag.
    QPointer<QAbstractButton> guard(button);
    button->setChecked(false);
    if (guard) guard->setAutoExclusive(true);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& text)
{
    auto* label = MakeWidget<QLabel>(parent, name, geometry);
    label->setText(text);
    return label;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QRect& geometry, const QString& text)
{
    auto* radio = MakeWidget<QRadioButton>(parent, name, geometry);
    radio->setText(text);
    return radio;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QRect& geometry, const QString& text)
{
    auto* button = MakeWidget<QPushButton>(parent, name, geometry);
    button->setText(text);
    // Only a dialog's buttons take Return on their own.
    button->setAutoDefault(true);
    return button;
}

void DisableHandingFocusOn(QWidget* widget)
{
    QWidget* focus = widget->window()->focusWidget();
    // Focus on the widget or on any of its descendants counts as inside; otherwise disabling is
    // all that happens.
    const bool inside = focus && (focus == widget || widget->isAncestorOf(focus));
    widget->setEnabled(false);
    if (!inside) return;
    // Walks the focus chain forward from the old focus and stops after one full round, leaving
    // focus to Qt if nothing qualifies; widgets under the disabled widget are disabled now and so
    // are skipped.
    for (QWidget* w = focus->nextInFocusChain(); w != focus; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisible() &&
            w->window() == focus->window() && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

QFrame* MakePanel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* panel = MakeWidget<QFrame>(parent, name, geometry);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    return panel;
}

namespace {
struct Anchored {
    QPointer<QWidget> widget;
    int edges;
    QRect geometry;   // as laid out
    QSize parentSize; // the parent's size at that time
};

// One filter per parent widget re-places its anchored children on every resize.
class AnchorFilter : public QObject {
public:
    explicit AnchorFilter(QWidget* parent) : QObject(parent) {}
    QVector<Anchored> children;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const QSize now = static_cast<QWidget*>(watched)->size();
            for (const Anchored& a : children) {
                // Children deleted since they were anchored are skipped.
                if (!a.widget) continue;
                // Deltas are taken against the snapshot, not the previous size, so successive
                // resizes never add up: a child at x 300 anchored right in a 400-wide parent moves
                // to x 400 when the parent is 500 wide; anchored left and right it grows 100 wider
                // instead.
                const int dw = now.width() - a.parentSize.width();
                const int dh = now.height() - a.parentSize.height();
                QRect g = a.geometry;
                if (a.edges & AnchorRight) {
                    // qMax(0) keeps a parent shrunk below its first size from giving a negative
                    // size.
                    if (a.edges & AnchorLeft) g.setWidth(qMax(0, g.width() + dw));
                    else g.moveLeft(g.left() + dw);
                }
                if (a.edges & AnchorBottom) {
                    if (a.edges & AnchorTop) g.setHeight(qMax(0, g.height() + dh));
                    else g.moveTop(g.top() + dh);
                }
                // Edges that are not anchored keep the snapshot, so a child anchored only left and
                // top is set back to where it was laid out.
                a.widget->setGeometry(g);
            }
        }
        // Returns false so the parent still handles its own resize.
        return false;
    }
};
} // namespace

void SetAnchors(QWidget* widget, int edges)
{
    // The widget must already have a parent widget and its place in it, because both are recorded
    // now.
    QWidget* parent = widget->parentWidget();
    AnchorFilter* filter = nullptr;
    // Reuses a filter already on the parent, so each parent keeps one.
    for (QObject* child : parent->children())
        if ((filter = dynamic_cast<AnchorFilter*>(child))) break;
    if (!filter) {
        filter = new AnchorFilter(parent);
        parent->installEventFilter(filter);
    }
    filter->children.append({widget, edges, widget->geometry(), parent->size()});
}

void UseApplicationFont()
{
    const QStringList families = QFontDatabase::families();
    // The first installed family in this order wins, always at 12 pixels.
    for (const char* name : {"Noto Sans CJK JP", "Noto Sans JP", "IPAexGothic", "IPAGothic"}) {
        if (families.contains(QString::fromLatin1(name))) {
            QFont font(QString::fromLatin1(name));
            font.setPixelSize(12);
            QApplication::setFont(font);
            return;
        }
    }
    QFont font = QApplication::font();
    font.setPixelSize(12);
    QApplication::setFont(font);
}

void UseJapaneseQtTexts()
{
    // Owned by qApp, so the application must exist; deleted again when no translation file loads.
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void UseJapaneseCalendar(QCalendarWidget* calendar)
{
    calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    calendar->setFirstDayOfWeek(Qt::Sunday);
    QTextCharFormat sunday = calendar->weekdayTextFormat(Qt::Sunday);
    sunday.setForeground(Qt::red);
    calendar->setWeekdayTextFormat(Qt::Sunday, sunday);
    QTextCharFormat saturday = calendar->weekdayTextFormat(Qt::Saturday);
    saturday.setForeground(Qt::blue);
    calendar->setWeekdayTextFormat(Qt::Saturday, saturday);

    // Qt lays out its header as month then year; a Japanese date reads year then month.
    // The header's parts are Qt's own named children.
    auto* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    auto* year = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* yearEdit = calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    auto* layout = bar ? qobject_cast<QBoxLayout*>(bar->layout()) : nullptr;
    // If Qt's named children or the layout are not as expected, only the locale and colors are
    // applied.
    if (!layout || !month || !year || !yearEdit || layout->indexOf(year) < 0) return;
    // The year button shows the year edit's text: the suffix reaches both.
    yearEdit->setSuffix(QStringLiteral("年"));
    // Sets the page already shown again; the month and year stay the same.
    calendar->setCurrentPage(calendar->yearShown(), calendar->monthShown());
    layout->removeWidget(month);
    // Puts the month button right after the year button.
    layout->insertWidget(layout->indexOf(year) + 1, month);
}

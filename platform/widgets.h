#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QCalendarWidget;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

// Sets a radio button's checked state, also to unchecked when it is the checked one of its
// group (which Qt refuses on its own); its toggled handler runs synchronously either way.
void SetChecked(QAbstractButton* button, bool checked);

// Makes a child widget with its name and layout geometry.
template <typename W, typename... Args>
W* MakeWidget(QWidget* parent, const char* name, const QRect& geometry, Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// The controls the windows are laid out with, each with its name, geometry and text.
// The sizes of a button and a label that keep their class's default size in the layouts.
inline constexpr QSize kDefaultButtonSize{80, 22};
inline constexpr QSize kDefaultLabelSize{120, 17};

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& text);
QRadioButton* MakeRadio(QWidget* parent, const char* name, const QRect& geometry, const QString& text);
// A push button that Return and Enter press when it has the focus, as Space does, in a main
// window as in a dialog.
QPushButton* MakeButton(QWidget* parent, const char* name, const QRect& geometry, const QString& text);

// Disables a widget. When the focus is on it or inside it, the focus goes on to the next
// control that Tab reaches, so that the keyboard goes on working: Qt would let it go.
void DisableHandingFocusOn(QWidget* widget);
// A panel: a raised frame that holds other controls.
QFrame* MakePanel(QWidget* parent, const char* name, const QRect& geometry);

// Which edges of its parent a widget keeps its distance to when the parent is resized.
enum AnchorEdge { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };

// Keeps the widget's distances to the anchored edges of its parent as laid out now.
void SetAnchors(QWidget* widget, int edges);

// A calendar as a Japanese user reads one, whatever the system's locale: Japanese names,
// the year before the month in its header ("2019年 8月"), weeks from Sunday, Sunday red
// and Saturday blue.
void UseJapaneseCalendar(QCalendarWidget* calendar);

// Qt's own texts (dialog buttons, file dialogs) in Japanese, like the rest of the program.
void UseJapaneseQtTexts();

// The font every window uses: a Japanese sans-serif of the size the layouts are made for.
void UseApplicationFont();

// The main window as laid out: controls, grids, menu, page setup, About, and the windows
// made at start.
#include "tests/support/testsupport.h"

#include "app/startup.h"
#include "datamodule/unitDM.h"
#include "main/unitMain.h"
#include "masterdata/unitHimoku.h"
#include "masterdata/unitSisan.h"
#include "platform/stringgrid.h"
#include "reports/unitNenjiReport.h"
#include "reports/unitSisanReport.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QRadioButton>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

using namespace testsupport;

// Test case for the main window; QtTest calls init before and cleanup after every test function
// and every data row, so each check starts from a freshly built database and a freshly started
// program.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Clears what Script recorded, then rebuilds the default database with one account row whose
    // initial amount and balance are both zero, so the grids that read accounts have exactly one
    // row to show.
    void init()
    {
        Script().Reset();
        MakeDatabase(DefaultDb(), QStringLiteral("INSERT INTO Sisan(Namae, SyokiKingaku, Zankin) VALUES ('現金', 0, 0);"));
    }
    // Stopping the program after each test means the next StartProgram creates new window globals
    // instead of reusing ones changed by an earlier test.
    void cleanup() { StopProgram(); }

    void windowsMadeAtStart();
    void controls_data();
    void controls();
    void stateAfterCreation();
    void accountGridColumns();
    void entryGridColumns();
    void gridOptions();
    void menu();
    void aboutMessage();
    void pageSetupIsA4WithMargins();
    void panelsGrowWithTheWindow();
    void japaneseTextFitsItsControls();
    void japaneseDateWhateverTheLocale_data();
    void japaneseDateWhateverTheLocale();
};

// StartProgram creates the main window, both master-data windows, the data module and both report
// windows; each is checked by object name and, except the data module, by window title.
void TestMainWindow::windowsMadeAtStart()
{
    StartProgram();
    QCOMPARE(frmMain->objectName(), QStringLiteral("frmMain"));
    QCOMPARE(frmMain->windowTitle(), QString(QChar(0x90)));
    // The central widget's size is pinned exactly, since the control geometries checked elsewhere
    // assume this fixed client area.
    QCOMPARE(frmMain->centralWidget()->size(), QSize(1046, 830));
    QCOMPARE(frmSisan->objectName(), QStringLiteral("frmSisan"));
    QCOMPARE(frmSisan->windowTitle(), QStringLiteral("資産管理"));
    QCOMPARE(frmHimoku->objectName(), QStringLiteral("frmHimoku"));
    QCOMPARE(frmHimoku->windowTitle(), QStringLiteral("費目項目管理"));
    QCOMPARE(DM->objectName(), QStringLiteral("DM"));
    QCOMPARE(frmNenjiReport->objectName(), QStringLiteral("frmNenjiReport"));
    QCOMPARE(frmNenjiReport->windowTitle(), QStringLiteral("年次レポート"));
    QCOMPARE(frmSisanReport->objectName(), QStringLiteral("frmSisanReport"));
    QCOMPARE(frmSisanReport->windowTitle(), QStringLiteral("資産の収支明細"));
    // The data module filled the windows made before it.
    QCOMPARE(frmSisan->grdSisanKanri->Cell(frmSisan->clm1Namae, 0), QStringLiteral("現金"));
}

// One row per control: object name, expected geometry and expected caption, where an empty caption
// means the caption is not checked. QWidget::geometry is relative to the widget's own parent, so
// rows for controls placed inside a panel or group box hold offsets within that container.
void TestMainWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("lblToday") << "lblToday" << QRect(850, 8, 105, 17) << QString();
    QTest::newRow("grdSisan") << "grdSisan" << QRect(8, 32, 265, 401) << QString();
    QTest::newRow("grdItem") << "grdItem" << QRect(288, 32, 721, 481) << QString();
    QTest::newRow("Label1") << "Label1" << QRect(88, 446, 57, 17) << "資産合計";
    QTest::newRow("lblSisanGoikei") << "lblSisanGoikei" << QRect(152, 446, 105, 17) << "0";
    QTest::newRow("panel1") << "panel1" << QRect(104, 528, 929, 249) << QString();
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(96, 32, 105, 153) << "データの";
    QTest::newRow("rgbSinki") << "rgbSinki" << QRect(16, 32, 85, 19) << "新規作成";
    QTest::newRow("rgbHenshuu") << "rgbHenshuu" << QRect(16, 72, 85, 19) << "編集";
    QTest::newRow("rgbSakujyo") << "rgbSakujyo" << QRect(16, 112, 85, 19) << "削除";
    QTest::newRow("pnlDatas") << "pnlDatas" << QRect(232, 8, 681, 233) << QString();
    QTest::newRow("rgbSisyutu") << "rgbSisyutu" << QRect(168, 16, 64, 19) << "支出";
    QTest::newRow("rgbSyunyuu") << "rgbSyunyuu" << QRect(240, 16, 60, 19) << "収入";
    QTest::newRow("rgbIdou") << "rgbIdou" << QRect(304, 16, 64, 19) << "移動";
    QTest::newRow("cldData") << "cldData" << QRect(8, 64, 180, 160) << QString();
    QTest::newRow("Label2") << "Label2" << QRect(224, 72, 60, 17) << "費目";
    QTest::newRow("Label3") << "Label3" << QRect(224, 112, 60, 17) << "金額";
    QTest::newRow("Label4") << "Label4" << QRect(224, 152, 60, 17) << "備考";
    QTest::newRow("cmbHimoku") << "cmbHimoku" << QRect(288, 72, 201, 22) << QString();
    QTest::newRow("edtKingaku") << "edtKingaku" << QRect(288, 112, 161, 22) << QString();
    QTest::newRow("edtBikou") << "edtBikou" << QRect(288, 152, 345, 22) << QString();
    QTest::newRow("btnTouroku") << "btnTouroku" << QRect(288, 200, 153, 22) << "このデータを新規作成する";
    QTest::newRow("btnTorikesi") << "btnTorikesi" << QRect(496, 200, 80, 22) << "取消";
}

// findChild searches all descendants of frmMain, so a control nested in a panel is found by name
// alone; if two widgets shared a name, only the first one found would be compared.
void TestMainWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    StartProgram();
    auto* w = frmMain->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->geometry(), geometry);
    // Grids, edits, the combo box and the calendar have no caption row, so for them only the
    // geometry is verified.
    if (text.isEmpty()) return;
    // The casts are tried in order: label text, then button text (radio and push buttons both
    // derive from QAbstractButton), then group box title; a widget of any other type with a
    // non-empty expected caption passes without a caption check.
    if (auto* label = qobject_cast<QLabel*>(w)) QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) QCOMPARE(button->text(), text);
    else if (auto* box = qobject_cast<QGroupBox*>(w)) QCOMPARE(box->title(), text);
}

// The database file is removed before starting, so the window must come up with no data: empty
// grids, no current account row, both editing panels disabled and every input blank.
void TestMainWindow::stateAfterCreation()
{
    QFile::remove(DefaultDb());
    StartProgram();
    // Whatever Script recorded while starting without a database is discarded; nothing below reads
    // it.
    Script().Reset();
    // The label follows the current date in zero-padded yyyy/MM/dd form, so the ninth day of
    // January shows month and day as 01/09.
    QCOMPARE(frmMain->lblToday->text(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    QCOMPARE(frmMain->grdSisan->RowCount(), 0);
    QCOMPARE(frmMain->grdItem->RowCount(), 0);
    QCOMPARE(frmMain->grdSisan->Row(), -1);
    QVERIFY(!frmMain->panel1->isEnabled());
    QVERIFY(!frmMain->pnlDatas->isEnabled());
    // Of the three entry-kind radios, the expense one starts checked; none of the new, edit and
    // delete mode radios is checked.
    QVERIFY(frmMain->rgbSisyutu->isChecked());
    QVERIFY(!frmMain->rgbSyunyuu->isChecked() && !frmMain->rgbIdou->isChecked());
    QVERIFY(!frmMain->rgbSinki->isChecked() && !frmMain->rgbHenshuu->isChecked() && !frmMain->rgbSakujyo->isChecked());
    QCOMPARE(frmMain->cmbHimoku->count(), 0);
    QCOMPARE(frmMain->edtKingaku->text(), QString());
    QCOMPARE(frmMain->edtBikou->text(), QString());
    // Only the horizontal part of the alignment is compared, because vertical flags may also be
    // set on the edit.
    QCOMPARE(frmMain->edtKingaku->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The calendar's selected date is fixed at creation, unlike lblToday, which follows the
    // current date.
    QCOMPARE(frmMain->cldData->selectedDate(), QDate(2019, 8, 10));
    QCOMPARE(frmMain->lblSisanNamae->text(), QString());
}

// The account grid has four columns. Headers are padded with ideographic spaces. The ID and
// initial-amount columns have width 0, while the balance column keeps the header's default section
// size.
void TestMainWindow::accountGridColumns()
{
    StartProgram();
    StringGrid* grid = frmMain->grdSisan;
    QCOMPARE(grid->ColumnCount(), 4);
    const QStringList names = {"clm0ID", "clm1Namae", "clm2Syokikingaku", "clm3Zankin"};
    const QStringList headers = {"ID", "　　資産名", "　初期金額", "　　残金"};
    const QList<int> widths = {0, 140, 0, grid->horizontalHeader()->defaultSectionSize()};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(grid->Columns(i)->objectName(), names[i]);
        QCOMPARE(grid->Columns(i)->Header(), headers[i]);
        QCOMPARE(grid->Columns(i)->Width(), widths[i]);
        // The model's horizontal header data must equal each column's Header(), so a header set on
        // a StringGrid column has to reach the underlying model.
        QCOMPARE(grid->model()->headerData(i, Qt::Horizontal).toString(), headers[i]);
    }
}

// The entry grid holds 18 columns. The first five are visible display columns with fixed widths.
// The remaining 13 carry the raw record fields and are hidden, with width 0 and Visible() false.
void TestMainWindow::entryGridColumns()
{
    StartProgram();
    StringGrid* grid = frmMain->grdItem;
    const QStringList names = {"clm00Hizuke", "clm01Himokumei", "clm02Syuunyuu", "clm03Sisyutu", "clm04Zankin",
                               "clm100ID", "clm101Hizuke", "clm102Nen", "clm103Tuki", "clm104Hi", "clm105SisanNo",
                               "clm106SybetuNo", "clm107HimokuNo", "clm108IdouSisanNo", "clm109IdouId",
                               "clm110Nyuukin", "clm111Syukkin", "clm112Bikou"};
    const QStringList headers = {"　　日付", "　　費目", "　　収入", "　　支出", "　　残金", "ID", "Hizuke", "Nen",
                                 "Tuki", "Hi", "SisanNo", "SyubetuNo", "Himokuno", "IdouSisanNo", "IdouId",
                                 "Nyuukin", "Syukkin", "Bikou"};
    const QList<int> widths = {90, 210, 130, 130, 130};
    QCOMPARE(grid->ColumnCount(), 18);
    for (int i = 0; i < 18; ++i) {
        QCOMPARE(grid->Columns(i)->objectName(), names[i]);
        QCOMPARE(grid->Columns(i)->Header(), headers[i]);
        QCOMPARE(grid->Columns(i)->Width(), i < 5 ? widths[i] : 0);
        QCOMPARE(grid->Columns(i)->Visible(), i < 5);
    }
}

// Both grids share the same view options: whole-row single selection, movable header sections, an
// interactive second column, alternating row colours, a drawn grid and a visible header.
void TestMainWindow::gridOptions()
{
    StartProgram();
    for (StringGrid* grid : {frmMain->grdSisan, frmMain->grdItem}) {
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(grid->horizontalHeader()->sectionsMovable());
        QCOMPARE(grid->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
        QVERIFY(grid->alternatingRowColors());
        QVERIFY(grid->showGrid());
        QVERIFY(grid->horizontalHeader()->isVisible());
    }
    // The entry grid only has to accept some edit trigger; which ones it uses is not fixed here.
    QVERIFY(frmMain->grdItem->editTriggers() != QAbstractItemView::NoEditTriggers);
    // Nothing typed into the account list could be stored: it takes no typing.
    QCOMPARE(frmMain->grdSisan->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// The menu bar must hold exactly three top-level menus in the listed order. In each item list, an
// empty caption stands for a separator action, which still has its own object name.
void TestMainWindow::menu()
{
    StartProgram();
    QCOMPARE(frmMain->menuBar()->objectName(), QStringLiteral("MainMenu1"));
    struct Item {
        const char* menu;
        const char* caption;
        QStringList actions;
        QStringList captions;
    };
    const QList<Item> items = {
        {"mnu0File", "ファイル", {"mnu00About", "MenuItem1", "mnu1OpenDB", "MenuItem2", "mnuExit"},
         {"dPurnavoについて", "", "データベースを開く", "", "終了"}},
        {"mnu1Tool", "処理", {"mnu1SisanKanri", "mnu2HimokuKoumokuKanri", "mnu3"}, {"資産管理", "費目項目管理", ""}},
        {"mnu2Report", "レポート", {"mnu4SisanReport", "mnu5NenjiReport", "mnu6", "mnu7PageSetup"},
         {"資産収支明細レポート", "費目別年度レポート", "", "ページ設定"}},
    };
    const QList<QAction*> top = frmMain->menuBar()->actions();
    QCOMPARE(top.size(), items.size());
    for (int m = 0; m < items.size(); ++m) {
        QCOMPARE(top[m]->objectName(), QString::fromLatin1(items[m].menu));
        QCOMPARE(top[m]->text(), QString::fromUtf8(items[m].caption));
        const QList<QAction*> actions = top[m]->menu()->actions();
        QCOMPARE(actions.size(), items[m].actions.size());
        for (int i = 0; i < actions.size(); ++i) {
            QCOMPARE(actions[i]->objectName(), items[m].actions[i]);
            // A separator is expected exactly where the caption is empty, and text is compared
            // only for real items, since a separator's text is not meaningful.
            QCOMPARE(actions[i]->isSeparator(), items[m].captions[i].isEmpty());
            if (!actions[i]->isSeparator()) QCOMPARE(actions[i]->text(), items[m].captions[i]);
        }
    }
}

// The About text is captured in Script().messages. It is split on "\n\r", a newline followed by a
// carriage return, and must yield exactly three parts: the middle one begins with the version
// string and the outer two are simply non-empty.
void TestMainWindow::aboutMessage()
{
    StartProgram();
    frmMain->mnu00About->trigger();
    QCOMPARE(Script().messages.size(), 1);
    const QStringList lines = Script().messages.first().split(QStringLiteral("\n\r"));
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[1].startsWith(QStringLiteral("ver 0.5(2019/09)")));
    QVERIFY(!lines[0].isEmpty() && !lines[2].isEmpty());
}

// Triggering page setup must record exactly one call together with the layout it used: A4 in
// millimetres with 25 mm on every side and zero minimum margins.
void TestMainWindow::pageSetupIsA4WithMargins()
{
    StartProgram();
    frmMain->mnu7PageSetup->trigger();
    QCOMPARE(Script().pageSetupCalls, 1);
    const QPageLayout layout = Script().lastPageLayout;
    QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    QCOMPARE(layout.units(), QPageLayout::Millimeter);
    QCOMPARE(layout.margins(), QMarginsF(25, 25, 25, 25));
    QCOMPARE(layout.minimumMargins(), QMarginsF(0, 0, 0, 0));
}

// After growing the window by 200 wide and 100 high, the two panels keep their position and width
// and grow only in height, by 100 each (249 to 349 and 233 to 333). Both grids keep their original
// geometry.
void TestMainWindow::panelsGrowWithTheWindow()
{
    StartProgram();
    frmMain->resize(frmMain->width() + 200, frmMain->height() + 100);
    // QTRY_COMPARE keeps processing events until the resize has reached the panels; once that
    // first check passes, the rest can be compared directly.
    QTRY_COMPARE(frmMain->panel1->geometry(), QRect(104, 528, 929, 349));
    QCOMPARE(frmMain->pnlDatas->geometry(), QRect(232, 8, 681, 333));
    QCOMPARE(frmMain->grdItem->geometry(), QRect(288, 32, 721, 481));
    QCOMPARE(frmMain->grdSisan->geometry(), QRect(8, 32, 265, 401));
}

// Japanese captions must fit their controls. Label text width may not exceed the label's width,
// and font height may exceed the label height by at most 1 pixel. A button's preferred width may
// exceed its width by at most 4 pixels, and buttons without text are skipped.
void TestMainWindow::japaneseTextFitsItsControls()
{
    StartProgram();
    // Every caption is drawn whole: its text needs no more room than its control offers.
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
        auto* label = frmMain->findChild<QLabel*>(QString::fromLatin1(name));
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), name);
        QVERIFY2(label->fontMetrics().height() <= label->height() + 1, name);
    }
    for (QAbstractButton* button : frmMain->findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty()) continue;
        QVERIFY2(button->sizeHint().width() <= button->width() + 4, qPrintable(button->objectName()));
    }
    // qt_calendar_calendarview is the internal name QCalendarWidget gives its day table; finding
    // it confirms the calendar built its usual parts before its size hint is compared.
    auto* calendarDays = frmMain->cldData->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(calendarDays);
    QVERIFY(frmMain->cldData->minimumSizeHint().width() <= frmMain->cldData->width());
    QVERIFY(frmMain->cldData->minimumSizeHint().height() <= frmMain->cldData->height());
}

// Default locales under which the program is started; the displayed dates must come out the same
// for each.
void TestMainWindow::japaneseDateWhateverTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan);
}

// The default locale is set only while the program is being constructed and is restored right
// after. The label must still use zero-padded decimal digits: arg with width 4 or 2, base 10 and
// fill '0' turns month 3 into "03".
void TestMainWindow::japaneseDateWhateverTheLocale()
{
    QFETCH(QLocale, locale);
    const QLocale before;
    QLocale::setDefault(locale);
    StartProgram();
    QLocale::setDefault(before);
    const QDate today = QDate::currentDate();
    QCOMPARE(frmMain->lblToday->text(), QStringLiteral("%1/%2/%3")
                                             .arg(today.year(), 4, 10, QLatin1Char('0'))
                                             .arg(today.month(), 2, 10, QLatin1Char('0'))
                                             .arg(today.day(), 2, 10, QLatin1Char('0')));

    QCalendarWidget* calendar = frmMain->cldData;
    // Weeks start on Sunday. Sunday is drawn red and Saturday blue, and an ordinary weekday such
    // as Monday must be neither.
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Sunday);
    QCOMPARE(calendar->weekdayTextFormat(Qt::Sunday).foreground().color(), QColor(Qt::red));
    QCOMPARE(calendar->weekdayTextFormat(Qt::Saturday).foreground().color(), QColor(Qt::blue));
    const QColor weekday = calendar->weekdayTextFormat(Qt::Monday).foreground().color();
    QVERIFY(weekday != QColor(Qt::red) && weekday != QColor(Qt::blue));
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    QStringList dayNames;
    // Row 0 of the day table's model holds the weekday header, which must read as Japanese
    // single-character names from Sunday to Saturday whatever the locale.
    for (int column = 0; column < 7; ++column) dayNames.append(days->model()->index(0, column).data().toString());
    QCOMPARE(dayNames, QStringList({"日", "月", "火", "水", "木", "金", "土"}));

    // The header reads year, then month, also after paging to another month.
    auto* year = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(year && month);
    // Two pages in different years and months are shown in turn. Each time, the year button must
    // read the year followed by 年 and the month button the unpadded month followed by 月, with both
    // visible and the year placed left of the month.
    for (const QDate& page : {QDate(2019, 8, 10), QDate(2020, 1, 5)}) {
        calendar->setSelectedDate(page);
        QCOMPARE(year->text(), QStringLiteral("%1年").arg(page.year()));
        QCOMPARE(month->text(), QStringLiteral("%1月").arg(page.month()));
        QVERIFY(year->isVisible() && month->isVisible());
        QVERIFY(year->geometry().right() < month->geometry().left());
    }
    // Paging must not move or resize the calendar from its designed geometry.
    QCOMPARE(calendar->geometry(), QRect(8, 64, 180, 160));
}

DP_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

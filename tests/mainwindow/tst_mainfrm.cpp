/*
 * Qt Test suite for MainFrm, the device-list window, driven through a FakeLink, a FakeMessageBoxes
 * and a ConfigFixture so that every frame sent, every bind and close, and every message box can be
 * checked afterwards. Each test builds a fresh Fixture, calls Load, usually lists devices with
 * ListTwoDevices, then clicks controls or delivers reply frames. It then calls MainTimTick, the
 * point at which the window handles what arrived, and compares the list model, the selection, the
 * buttons, the sent frames and the boxes. Modal dialogs are watched through InspectModal or
 * WhenModal callbacks registered before the click or tick that opens them, because an open modal
 * dialog blocks that call until it closes. Slots ending in _data feed rows to the test of the same
 * name.
 */
#include "ConfigFixture.h"
#include "FakeLink.h"
#include "FakeMessageBoxes.h"
#include "Modal.h"
#include "config/Configuration.h"
#include "config/Translations.h"
#include "core/Version.h"
#include "dialogs/Ch2Frm.h"
#include "dialogs/ChFrm.h"
#include "dialogs/MailFrm.h"
#include "mainwindow/BundledFont.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/WrappingButton.h"
#include "protocol/Protocol.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeView>
#include <QVersionNumber>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Frames a reply the way the window expects it: "[:]", the family prefix, the keyword with its
// payload, then "[#]". For example, Reply(p, "NMOK%" + MacA) gives "[:]" + p +
// "NMOK%10.0.0.1.2.3[#]". A text without the closing "[#]" is a half frame;
// searchEmptiesListAndSelection delivers one of those on purpose.
QString Reply(const QString &prefix, const QString &keywordAndPayload)
{
    return QStringLiteral("[:]") + prefix + keywordAndPayload + QStringLiteral("[#]");
}

// The three device MACs differ only in their last part. ListTwoDevices delivers A then B, so they
// land on rows 0 and 1 with device numbers 1 and 2, and C is added third where a test needs it.
const QString MacA = QStringLiteral("10.0.0.1.2.3");
const QString MacB = QStringLiteral("10.0.0.1.2.4");
const QString MacC = QStringLiteral("10.0.0.1.2.5");

} // namespace

// Registers Language as a metatype so QTest::addColumn<Language> and QFETCH can carry it in data
// rows.
Q_DECLARE_METATYPE(Language)

class TestMainFrm : public QObject
{
    Q_OBJECT

private:
    // Per-test setup that wires a MainFrm to its configuration, link and message boxes. Members
    // are built in declaration order, so state, link and messages already exist when the
    // constructor makes the window from them; window is declared last, so it is destroyed first,
    // while the objects it refers to still exist.
    struct Fixture
    {
        // The family, 1 unless a test asks for 2, goes into both the configuration file and the
        // Configuration before the window is built, because MainFrm takes the state at
        // construction.
        explicit Fixture(int family = 1) : config(family)
        {
            state.ApplicationType = static_cast<qint16>(family);
            state.FamilyPrefix = Protocol::FamilyPrefixFor(family);
            // The window receives the configuration file's path from ConfigFixture rather than a
            // path of its own.
            window = std::make_unique<MainFrm>(state, link, messages, config.Path());
        }

        // Search, then devices A and B answer and are listed at the next tick.
        void ListTwoDevices()
        {
            // Search comes first because it empties the list; the two I AM replies only reach the
            // list model on the MainTimTick that follows.
            window->Search();
            link.Deliver(Reply(
                state.FamilyPrefix, QStringLiteral("I AM%") + MacA + QStringLiteral(",192.168.1.50,FW1,SW1,Caldaia")));
            link.Deliver(Reply(
                state.FamilyPrefix, QStringLiteral("I AM%") + MacB + QStringLiteral(",192.168.1.51,FW1,SW1,Pompa")));
            window->MainTimTick();
            // Clears the record of sent frames, including the search request, so each test's
            // checks see only the frames its own actions send.
            link.sent.clear();
        }

        // Clicks the centre of the given zero-based row in column 1, the MAC column. The click
        // goes to the viewport, because that is the widget a QTreeView receives its mouse events
        // on. Tests expect SelectedDevice to be row + 1 afterwards, so ClickRow(1) selects device
        // 2.
        void ClickRow(int row)
        {
            QTreeView *list = window->Elenco();
            const QRect rect = list->visualRect(window->ListIndex(row, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        }

        // Supplies the configuration file; declared first so it exists before state and window are
        // built from it.
        ConfigFixture config;
        Configuration state;
        // Tests read its sent, destination, bindCalls and closeCalls, and set failBind and
        // adapterNames to steer what the window meets.
        FakeLink link;
        // Tests read the shown boxes, and set ConfirmAnswer to choose how yes/no questions are
        // answered.
        FakeMessageBoxes messages;
        // Held by pointer so the Fixture constructor can build the window after setting
        // ApplicationType and FamilyPrefix in state.
        std::unique_ptr<MainFrm> window;
    };

private Q_SLOTS:
    // QtTest runs each private slot below as one test, and feeds every _data slot's rows to the
    // test of the same name through QFETCH.
    void layoutAfterLoad_data();
    void layoutAfterLoad();
    void searchSendsOneRequestAndBindsOnce();
    void searchEmptiesListAndSelection();
    void portTakenIsReportedAndRetried();
    void rowClickSelects();
    void adapterColumnFitsBesideScrollBar();
    void headersFitInEveryStyle_data();
    void headersFitInEveryStyle();
    void highlightedRowIsTheDevice_data();
    void highlightedRowIsTheDevice();
    void tickListsDevicesAndRefreshesAfterSuccess();
    void answerToldAsItsSettingSays_data();
    void answerToldAsItsSettingSays();
    void awaitedAnswerOpensOnceForDeviceAsked_data();
    void awaitedAnswerOpensOnceForDeviceAsked();
    void refreshWaitsForOpenChangeDialog();
    void singleChangeShownOnItsRow();
    void changeButtonsOpenTheirDialogs_data();
    void changeButtonsOpenTheirDialogs();
    void mailAndAlarmButtons_data();
    void mailAndAlarmButtons();
    void alarmNameReplyOpensDialog();
    void answerDuringOpenDialogWaitsForIt_data();
    void answerDuringOpenDialogWaitsForIt();
    void alarmNameDialogEditsDeviceThatAnswered();
    void mailReplyOpensDialogForReplyingDevice();
    void closeStopsTimerAndClosesSocket_data();
    void closeStopsTimerAndClosesSocket();
};

namespace {

// Where a header's style draws the caption of a column, with the sort indicator when sortedBy is it.
QRect CaptionLabel(QHeaderView *header, int column, int sortedBy)
{
    // Builds the style option the way a header paints a section, so the style's idea of the label
    // area can be asked for. initFrom takes the header's font, palette and state, and the rect is
    // the section's current place in the header viewport.
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Horizontal;
    option.section = column;
    option.text = header->model()->headerData(column, Qt::Horizontal).toString();
    option.rect = QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
    // When the column is the sorted one, its option also carries the indicator so the style takes
    // room for it. As coded here, ascending maps to SortDown and descending to SortUp.
    if (column == sortedBy)
        option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                  : QStyleOptionHeader::SortUp;
    // SE_HeaderLabel is the rectangle the style leaves for the text, after its margins and any
    // sort indicator have been taken out of the section.
    return header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
}

QString Caption(QHeaderView *header, int column)
{
    return header->model()->headerData(column, Qt::Horizontal).toString();
}

// A caption fits when its width in the header's own font is no more than the label area's width.
// The default of -1 matches no column, so no section is measured with an indicator.
bool CaptionFits(QHeaderView *header, int column, int sortedBy = -1)
{
    return header->fontMetrics().horizontalAdvance(Caption(header, column))
        <= CaptionLabel(header, column, sortedBy).width();
}

// Builds the failure message for CaptionFits, for example "\"Network adapter\" in 90 pixels", so a
// failing run shows both the text and the room it had.
QString CaptionRoom(QHeaderView *header, int column, int sortedBy = -1)
{
    return QStringLiteral("\"%1\" in %2 pixels")
        .arg(Caption(header, column))
        .arg(CaptionLabel(header, column, sortedBy).width());
}

} // namespace

void TestMainFrm::layoutAfterLoad_data()
{
    // Language is the translation installed before the window is built; both rows must give
    // captions and headers in that language.
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("captions"); // search, name, IP, login, mail, alarm name
    // The seven column headers, in model order: number, MAC, IP, name, firmware, software, network
    // adapter.
    QTest::addColumn<QStringList>("headers");

    QTest::newRow("Italian") << Language::Italian
                             << QStringList { QStringLiteral("Cerca Dispositivi"), QStringLiteral("Cambia Nome"),
                                    QStringLiteral("Cambia IP"), QStringLiteral("Cambia UserName e Password"),
                                    QStringLiteral("Gestione E-Mail"), QStringLiteral("Nome Allarme") }
                             << QStringList { QStringLiteral("N."), QStringLiteral("MAC Address"),
                                    QStringLiteral("IP Address"), QStringLiteral("NOME"), QStringLiteral("FirmWare"),
                                    QStringLiteral("SoftWare"), QStringLiteral("Scheda di rete") };
    QTest::newRow("English") << Language::English
                             << QStringList { QStringLiteral("Search Devices"), QStringLiteral("Change Name"),
                                    QStringLiteral("Change IP"), QStringLiteral("Change UserName and Password"),
                                    QStringLiteral("E-Mail Settings"), QStringLiteral("Alarm Name") }
                             << QStringList { QStringLiteral("No."), QStringLiteral("MAC Address"),
                                    QStringLiteral("IP Address"), QStringLiteral("NAME"), QStringLiteral("FirmWare"),
                                    QStringLiteral("SoftWare"), QStringLiteral("Network adapter") };
}

void TestMainFrm::layoutAfterLoad()
{
    QFETCH(Language, language);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, headers);
    // Installed before the Fixture so the window's captions and headers are created in the
    // language under test.
    Translations translations;
    translations.Install(language);

    Fixture f;
    QVERIFY(f.window->Load());
    MainFrm &w = *f.window;

    QCOMPARE(w.windowTitle(), QStringLiteral("Lumiscan"));
    // A fixed 708x222 window: equal minimum and maximum sizes stop resizing, and the maximize
    // button is absent while minimize stays.
    QCOMPARE(w.size(), QSize(708, 222));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);

    // Expected geometry, enabled state and caption for each control. The five change buttons start
    // disabled because no device is selected after Load.
    const struct
    {
        QWidget *widget;
        QRect geometry;
        QString caption;
        bool enabled;
    } controls[] = {
        { w.BtnSearch(), { 602, 6, 98, 24 }, captions.at(0), true },
        { w.Elenco(), { 7, 5, 590, 210 }, QString(), true },
        { w.BtnName(), { 602, 32, 98, 24 }, captions.at(1), false },
        { w.BtnIP(), { 602, 58, 98, 24 }, captions.at(2), false },
        { w.BtnLogin(), { 602, 84, 98, 36 }, captions.at(3), false },
        { w.Label1(), { 603, 197, 97, 22 }, QString(), true },
        { w.BtnMail(), { 602, 157, 98, 36 }, captions.at(4), false },
        { w.BtnIO(), { 602, 121, 98, 36 }, captions.at(5), false },
    };
    for (const auto &c : controls) {
        QCOMPARE(c.widget->geometry(), c.geometry);
        QCOMPARE(c.widget->isEnabled(), c.enabled);
        // Only push buttons have a caption to compare; qobject_cast returns null for the list and
        // the label, so their empty captions are never checked.
        if (auto *button = qobject_cast<QPushButton *>(c.widget))
            QCOMPARE(button->text(), c.caption);
    }
    // The release the program reports everywhere (--version, the package, the installer), major
    // and minor: "Rel 2.7" for 2.7.0.
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(LUMISCAN_VERSION));
    // Requiring three parts makes sure the label's major.minor text is built from a real
    // three-part version, for example "Rel 2.7" from 2.7.0.
    QCOMPARE(version.segmentCount(), 3);
    QCOMPARE(w.Label1()->text(), QStringLiteral("Rel %1.%2").arg(version.majorVersion()).arg(version.minorVersion()));
    QVERIFY(w.Label1()->font().bold());

    // The window's face is the one built into the program, whatever fonts this machine has, and
    // every caption fits its button whole in it, in either language (the login caption on two lines).
    QVERIFY(!BundledFont::Family().isEmpty());
    // QFontInfo reports the family actually resolved, so a fall-back to a system font would fail
    // here even when the requested family is right.
    QCOMPARE(QFontInfo(w.font()).family(), BundledFont::Family());
    // Each button must be a WrappingButton. The text is laid out word-wrapped and centred inside
    // the button's CaptionArea, and the test fails if the needed rectangle spills past it, naming
    // the caption.
    for (QPushButton *button : { w.BtnSearch(), w.BtnName(), w.BtnIP(), w.BtnLogin(), w.BtnMail(), w.BtnIO() }) {
        auto *b = qobject_cast<WrappingButton *>(button);
        QVERIFY(b);
        const QRect room = b->CaptionArea();
        const QRect needed = b->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, b->text());
        QVERIFY2(room.contains(needed), qPrintable(b->text()));
    }

    QTreeView *list = w.Elenco();
    // The header list must match the model's column count exactly, which also stops the loop from
    // asking for a header that does not exist.
    QCOMPARE(list->model()->columnCount(), headers.size());
    for (int column = 0; column < headers.size(); ++column) {
        QCOMPARE(list->model()->headerData(column, Qt::Horizontal).toString(), headers.at(column));
        // The version columns may give pixels up to the adapter's caption (English's "Network
        // adapter" takes 16 of each in Fusion, 19 in Windows' own style), never their own captions.
        if (column < DeviceTable::FirmwareColumn)
            QCOMPARE(list->columnWidth(column), column == 0 ? 33 : 96);
        else if (column < DeviceTable::AdapterColumn)
            QVERIFY(list->columnWidth(column) <= 96);
        // Checked with no sort indicator, the state right after Load.
        QVERIFY2(CaptionFits(list->header(), column), qPrintable(CaptionRoom(list->header(), column)));
    }
    QVERIFY(!list->rootIsDecorated());
    // Sorted by a click on a header; until then in order of arrival, without an indicator.
    QVERIFY(list->isSortingEnabled());
    // The indicator sits on the number column, ascending, but is hidden, so arrival order shows
    // until the operator clicks a header.
    QCOMPARE(list->header()->sortIndicatorSection(), int(DeviceTable::NumberColumn));
    QCOMPARE(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    QVERIFY(!list->header()->isSortIndicatorShown());
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list->model()->rowCount(), 0);

    // Tab order: search, list, name, IP, login, mail, alarm name.
    const QList<QWidget *> order { w.BtnSearch(), w.Elenco(), w.BtnName(), w.BtnIP(), w.BtnLogin(), w.BtnMail(),
        w.BtnIO() };
    // Steps along the focus chain at least once, skipping widgets that do not take Tab focus, such
    // as the version label, so each pair compares real tab stops.
    const auto nextTabStop = [](QWidget *widget) {
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus));
        return widget;
    };
    for (int i = 0; i + 1 < order.size(); ++i)
        QCOMPARE(nextTabStop(order.at(i)), order.at(i + 1));

    // The 1000 ms main timer starts with Load; the tests call MainTimTick themselves rather than
    // waiting for it.
    QVERIFY(w.MainTim().isActive());
    QCOMPARE(w.MainTim().interval(), 1000);
    // -1 means no device selected; selected devices are numbered from 1.
    QCOMPARE(f.window->SelectedDevice(), qint16(-1));
    // The link stays closed and nothing is sent until the first search.
    QVERIFY(f.link.IsClosed()); // no search at start-up
    QVERIFY(f.link.sent.isEmpty());
}

void TestMainFrm::searchSendsOneRequestAndBindsOnce()
{
    Fixture f;
    QVERIFY(f.window->Load());
    QTest::mouseClick(f.window->BtnSearch(), Qt::LeftButton);
    QCOMPARE(f.link.sent, QStringList { QStringLiteral("[:]LUMS|?WHORU[#]") });
    QCOMPARE(f.link.destination, QStringLiteral("255.255.255.255"));
    QCOMPARE(f.link.bindCalls, 1);

    // A second search sends a second request over the same link: bindCalls stays at 1 and no box
    // is shown.
    QTest::mouseClick(f.window->BtnSearch(), Qt::LeftButton);
    QCOMPARE(f.link.sent.size(), 2);
    QCOMPARE(f.link.bindCalls, 1);
    QVERIFY(f.messages.shown.isEmpty());
}

void TestMainFrm::searchEmptiesListAndSelection()
{
    Fixture f;
    QVERIFY(f.window->Load());
    f.ListTwoDevices();
    // Row 1 selected gives device 2, so the later -1 proves the search cleared the selection.
    f.ClickRow(1);
    QCOMPARE(f.window->SelectedDevice(), qint16(2));
    // A frame without its "[#]" end stays in the receive buffer; the search must drop it, shown by
    // ReceiveBuffer().Size() being 0, so it cannot join the next reply.
    f.link.Deliver(QStringLiteral("[:]K7341|I AM%10.0.0.9")); // half a frame, dropped by the search

    f.window->Search();
    QCOMPARE(f.window->Session().Devices().DeviceCount(), 0);
    QCOMPARE(f.window->Elenco()->model()->rowCount(), 0);
    QCOMPARE(f.window->ReceiveBuffer().Size(), 0);
    QCOMPARE(f.window->SelectedDevice(), qint16(-1));
    // With no selection the change buttons go back to disabled.
    QVERIFY(!f.window->BtnName()->isEnabled());
    QVERIFY(!f.window->BtnIO()->isEnabled());
}

void TestMainFrm::portTakenIsReportedAndRetried()
{
    Fixture f;
    QVERIFY(f.window->Load());
    f.ListTwoDevices();
    // Closing the link first makes the next Search bind again, so failBind takes effect.
    f.link.Close();
    f.link.failBind = true;

    // A failed bind shows one critical box naming UDP port 65530, sends nothing, and leaves the
    // two listed devices in place.
    f.window->Search();
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first().icon, FakeMessageBoxes::Icon::Critical);
    QVERIFY(f.messages.LastText().startsWith(QStringLiteral("Impossibile usare la porta UDP 65530: ")));
    QVERIFY(f.link.sent.isEmpty());
    QCOMPARE(f.window->Session().Devices().DeviceCount(), 2); // the list the operator had stays

    // Once bind works again, the next Search sends the request and shows no further box, so the
    // error state does not stick.
    f.link.failBind = false;
    f.window->Search();
    QCOMPARE(f.link.sent, QStringList { QStringLiteral("[:]LUMS|?WHORU[#]") });
    QCOMPARE(f.messages.shown.size(), 1);
}

void TestMainFrm::rowClickSelects()
{
    Fixture f;
    QVERIFY(f.window->Load());
    f.ListTwoDevices();
    QCOMPARE(f.window->Elenco()->model()->rowCount(), 2);

    // Clicking row 1 selects device 2 and enables all five change buttons.
    f.ClickRow(1);
    QCOMPARE(f.window->SelectedDevice(), qint16(2));
    for (QPushButton *b :
        { f.window->BtnName(), f.window->BtnIP(), f.window->BtnLogin(), f.window->BtnMail(), f.window->BtnIO() })
        QVERIFY(b->isEnabled());

    // Below the last row: nothing changes.
    QTreeView *list = f.window->Elenco();
    // With only two rows, a point 5 pixels above the viewport's bottom edge hits no row, so the
    // click must leave the selection and buttons as they were.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 5));
    QCOMPARE(f.window->SelectedDevice(), qint16(2));
    QVERIFY(f.window->BtnName()->isEnabled());

    // Clicking another row moves the selection to it: row 0 gives device 1.
    f.ClickRow(0);
    QCOMPARE(f.window->SelectedDevice(), qint16(1));
}

void TestMainFrm::adapterColumnFitsBesideScrollBar()
{
    Fixture f;
    QVERIFY(f.window->Load());
    // Registers a long adapter name under key 2, and each Deliver below passes 2 as its second
    // argument; the test then expects that name in the adapter column.
    f.link.adapterNames.insert(2, QStringLiteral("Connessione alla rete locale (LAN) 2"));
    f.window->Search();
    // More devices than the list shows at once: the vertical scroll bar appears.
    for (int i = 1; i <= 40; ++i)
        f.link.Deliver(
            Reply(f.state.FamilyPrefix, QStringLiteral("I AM%10.0.0.1.2.%1,192.168.1.%1,FW1,SW1,Nodo %1").arg(i)), 2);
    f.window->MainTimTick();
    f.window->show();
    // Shown and exposed so the viewport and scroll bars have real sizes to check.
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));

    QTreeView *list = f.window->Elenco();
    QCOMPARE(list->model()->rowCount(), 40);
    QVERIFY(list->verticalScrollBar()->isVisible());
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    // The columns together must fit beside the vertical scroll bar with no horizontal scroll bar,
    // while the adapter column keeps at least 40 pixels.
    QVERIFY(list->header()->length() <= list->viewport()->width());
    QVERIFY(list->columnWidth(DeviceTable::AdapterColumn) >= 40);
    const QModelIndex adapter = f.window->Session().Devices().index(0, DeviceTable::AdapterColumn);
    QCOMPARE(adapter.data().toString(), QStringLiteral("Connessione alla rete locale (LAN) 2"));
    // The tooltip repeats the full adapter name, so it can still be read when the column is too
    // narrow to show it all.
    QCOMPARE(adapter.data(Qt::ToolTipRole).toString(), QStringLiteral("Connessione alla rete locale (LAN) 2"));

    // Without the scroll bar, the columns take its room back: the adapter's, or the version
    // columns' that gave some up for the adapter's caption.
    const auto lastThree = [list] {
        return list->columnWidth(DeviceTable::FirmwareColumn) + list->columnWidth(DeviceTable::SoftwareColumn)
            + list->columnWidth(DeviceTable::AdapterColumn);
    };
    const int besideScrollBar = lastThree();
    // A new search with one device removes the vertical scroll bar. QTRY_ waits, processing
    // events, until the layout catches up.
    f.window->Search();
    f.link.Deliver(Reply(f.state.FamilyPrefix, QStringLiteral("I AM%10.0.0.1.2.3,192.168.1.3,FW1,SW1,Nodo")), 2);
    f.window->MainTimTick();
    QTRY_VERIFY(!list->verticalScrollBar()->isVisible());
    // The columns must then fill the viewport exactly, and the last three together grow by the
    // room the scroll bar gave back.
    QTRY_COMPARE(list->header()->length(), list->viewport()->width());
    QVERIFY(lastThree() > besideScrollBar);
    QVERIFY(!list->horizontalScrollBar()->isVisible());
}

void TestMainFrm::headersFitInEveryStyle_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("devices");
    QTest::addColumn<int>("sortedBy"); // -1: in order of arrival, no indicator

    // Fusion, and the one Windows draws by default, as Wine shows it (Qt's "Windows"): wider
    // margins and frame. A few devices, or enough for the scroll bar; sorted by a column, whose
    // header then holds the indicator too. In Italian, and in English, whose "Network adapter" is
    // the longer caption.
    for (const Language language : { Language::Italian, Language::English }) {
        const char *code = language == Language::Italian ? "it" : "en";
        for (const char *style : { "Fusion", "Windows" }) {
            const QString name = QString::fromLatin1(style);
            // 3 devices leave the vertical scroll bar hidden and 40 show it; sortedBy -1 leaves
            // the indicator off.
            QTest::addRow("%s, %s, a few devices", code, style) << language << name << 3 << -1;
            QTest::addRow("%s, %s, beside the scroll bar", code, style) << language << name << 40 << -1;
            QTest::addRow("%s, %s, sorted by adapter", code, style)
                << language << name << 40 << int(DeviceTable::AdapterColumn);
            QTest::addRow("%s, %s, sorted by firmware", code, style)
                << language << name << 3 << int(DeviceTable::FirmwareColumn);
        }
    }
}

void TestMainFrm::headersFitInEveryStyle()
{
    QFETCH(Language, language);
    QFETCH(QString, style);
    QFETCH(int, devices);
    QFETCH(int, sortedBy);

    Translations translations;
    translations.Install(language);
    // The previous style is restored by the scope guard whenever the test leaves, including
    // through a failed QVERIFY, so later tests keep their style. setStyle returns null for a style
    // this machine lacks, which fails the row.
    const QString previous = QApplication::style()->name();
    const auto restore = qScopeGuard([&] { QApplication::setStyle(previous); });
    QVERIFY(QApplication::setStyle(style));

    Fixture f;
    QVERIFY(f.window->Load());
    f.window->Search();
    for (int i = 1; i <= devices; ++i)
        f.link.Deliver(
            Reply(f.state.FamilyPrefix, QStringLiteral("I AM%10.0.0.1.2.%1,192.168.1.%1,FW1,SW1,Nodo %1").arg(i)));
    f.window->MainTimTick();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTreeView *list = f.window->Elenco();
    QHeaderView *header = list->header();
    // One click at the centre of the column's header section sorts by it and shows the indicator,
    // which then takes room from that caption.
    if (sortedBy >= 0)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(
                header->sectionViewportPosition(sortedBy) + header->sectionSize(sortedBy) / 2, header->height() / 2));
    // Waits until the scroll bar matches the device count: hidden for 3, shown for 40.
    QTRY_COMPARE(list->verticalScrollBar()->isVisible(), devices > 10);
    QCOMPARE(header->isSortIndicatorShown(), sortedBy >= 0);

    // Every caption whole in the room its style leaves for it, without a horizontal scroll bar.
    QTRY_COMPARE(header->length(), list->viewport()->width());
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    // Each caption is measured with the indicator only on the sorted column, as the header draws
    // it.
    for (int column = 0; column < list->model()->columnCount(); ++column)
        QVERIFY2(CaptionFits(header, column, sortedBy), qPrintable(CaptionRoom(header, column, sortedBy)));
    // Only the version columns give room up.
    QCOMPARE(list->columnWidth(DeviceTable::NumberColumn), 33);
    for (int column = DeviceTable::MacColumn; column <= DeviceTable::NameColumn; ++column)
        QCOMPARE(list->columnWidth(column), 96);
}

void TestMainFrm::highlightedRowIsTheDevice_data()
{
    // Each step is "verb" or "verb:argument", split on spaces. click, ctrlclick, empty,
    // emptydouble, emptydrag, tab, type, search and reply are handled by name, and any other verb
    // must be a key from the test's key table.
    QTest::addColumn<QStringList>("steps");
    // The MAC expected in the title of the dialog "Cambia Nome" opens. The rows are A, B, C, so
    // for example "click:2 Up" ends on row 1 and expects MacB.
    QTest::addColumn<QString>("mac"); // the device "Cambia Nome" opens for; empty when nothing is selected

    const auto steps = [](const char *text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); };
    QTest::newRow("click") << steps("click:1") << MacB;
    QTest::newRow("click, Down") << steps("click:0 Down") << MacB;
    QTest::newRow("click, Up") << steps("click:2 Up") << MacB;
    QTest::newRow("click, End") << steps("click:0 End") << MacC;
    QTest::newRow("click, Home") << steps("click:2 Home") << MacA;
    // PageDown from row 0 goes to the last of the three rows, C.
    QTest::newRow("click, PageDown") << steps("click:0 PageDown") << MacC;
    QTest::newRow("click, PageUp") << steps("click:2 PageUp") << MacA;
    // Typing searches the clicked column (here the MAC) for the next row that starts with it.
    QTest::newRow("click, typing") << steps("click:0 type:1") << MacB;
    QTest::newRow("click, click below the rows") << steps("click:1 empty") << MacB;
    QTest::newRow("click, double click below the rows") << steps("click:1 emptydouble") << MacB;
    QTest::newRow("click, drag from below the rows") << steps("click:1 emptydrag:0") << MacB;
    QTest::newRow("click, click another") << steps("click:1 click:2") << MacC;
    // Tab gives the list focus but selects nothing, so no dialog is expected.
    QTest::newRow("Tab into the list") << steps("tab") << QString();
    QTest::newRow("Tab, click below the rows") << steps("tab empty") << QString();
    QTest::newRow("Tab, Space") << steps("tab Space") << MacA;
    QTest::newRow("Tab, Enter") << steps("tab Enter") << MacA;
    QTest::newRow("Tab, Down") << steps("tab Down") << MacB;
    // After Tab the current cell is in the "N." column.
    QTest::newRow("Tab, typing") << steps("tab type:3") << MacC;
    // Ctrl+clicking the selected row deselects it, leaving nothing selected.
    QTest::newRow("click, Ctrl+click the same row") << steps("click:1 ctrlclick:1") << QString();
    // Enter after the deselecting Ctrl+click selects the current row again, which is still row 1,
    // B.
    QTest::newRow("Ctrl+click deselected, Enter") << steps("click:1 ctrlclick:1 Enter") << MacB;
    QTest::newRow("click, search") << steps("click:1 search") << QString();
    // The search empties the list and the selection; after relisting, Down from no selection lands
    // on row 0, A.
    QTest::newRow("click, search, Down") << steps("click:1 search Down") << MacA;
    QTest::newRow("click, a later reply") << steps("click:1 reply") << MacB;
    // The late reply adds 10.0.0.1.2.6 as a fourth row without moving the selection; End then
    // reaches it.
    QTest::newRow("click, a later reply, End") << steps("click:1 reply End") << QStringLiteral("10.0.0.1.2.6");
}

void TestMainFrm::highlightedRowIsTheDevice()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, mac);

    Fixture f;
    QVERIFY(f.window->Load());
    // Shown and active so focus, Tab and key clicks reach the list.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QTreeView *list = f.window->Elenco();
    // Lists A and B, then C on a further tick; reused by the search step so the list is rebuilt
    // the same way.
    const auto listDevices = [&] {
        f.ListTwoDevices();
        f.link.Deliver(Reply(
            f.state.FamilyPrefix, QStringLiteral("I AM%") + MacC + QStringLiteral(",192.168.1.52,FW1,SW1,Scala")));
        f.window->MainTimTick();
    };
    listDevices();
    QCOMPARE(list->model()->rowCount(), 3);
    const auto rowCentre = [&](int row) { return list->visualRect(f.window->ListIndex(row, 1)).center(); };
    // Five pixels above the viewport's bottom edge; the next line proves no row lies there.
    const QPoint belowRows(20, list->viewport()->height() - 5);
    QVERIFY(!list->indexAt(belowRows).isValid());

    const QHash<QString, Qt::Key> keys { { QStringLiteral("Down"), Qt::Key_Down }, { QStringLiteral("Up"), Qt::Key_Up },
        { QStringLiteral("Home"), Qt::Key_Home }, { QStringLiteral("End"), Qt::Key_End },
        { QStringLiteral("PageDown"), Qt::Key_PageDown }, { QStringLiteral("PageUp"), Qt::Key_PageUp },
        { QStringLiteral("Space"), Qt::Key_Space }, { QStringLiteral("Enter"), Qt::Key_Return } };
    for (const QString &step : steps) {
        // For "click:1" the verb is "click" and the argument is "1"; for "tab" the argument is
        // empty.
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        const QString argument = step.section(QLatin1Char(':'), 1);
        if (verb == QLatin1String("click")) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(argument.toInt()));
        } else if (verb == QLatin1String("ctrlclick")) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(argument.toInt()));
        } else if (verb == QLatin1String("empty")) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, belowRows);
        } else if (verb == QLatin1String("emptydouble")) {
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, belowRows);
        } else if (verb == QLatin1String("emptydrag")) {
            // Pressed below the rows, dragged onto a row, released there: still no click on the row.
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, belowRows);
            // A move with LeftButton in its buttons field tells the view the button is held while
            // the pointer reaches the row, so press, move and release form a drag that started
            // below the rows.
            QMouseEvent move(QEvent::MouseMove, QPointF(rowCentre(argument.toInt())),
                QPointF(list->viewport()->mapToGlobal(rowCentre(argument.toInt()))), Qt::NoButton, Qt::LeftButton,
                Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &move);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowCentre(argument.toInt()));
        } else if (verb == QLatin1String("tab")) {
            // Tab from the search button must land on the list, the order layoutAfterLoad checks.
            f.window->BtnSearch()->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(f.window->BtnSearch(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), list);
        } else if (verb == QLatin1String("type")) {
            QTest::keyClicks(list, argument);
        } else if (verb == QLatin1String("search")) {
            f.window->Search();
            listDevices();
        } else if (verb == QLatin1String("reply")) {
            f.link.Deliver(
                Reply(f.state.FamilyPrefix, QStringLiteral("I AM%10.0.0.1.2.6,192.168.1.53,FW1,SW1,Garage")));
            f.window->MainTimTick();
        } else {
            // An unknown verb fails the row with the step text, so a misspelled step cannot pass
            // as doing nothing.
            QVERIFY2(keys.contains(verb), qPrintable(step));
            QTest::keyClick(list, keys.value(verb));
        }
    }

    // The highlight, SelectedDevice and the five buttons agree.
    const QModelIndexList highlighted = list->selectionModel()->selectedRows();
    const int selected = f.window->SelectedDevice();
    QCOMPARE(highlighted.size(), selected > 0 ? 1 : 0);
    if (selected > 0)
        QCOMPARE(highlighted.first().row(), selected - 1);
    else
        QCOMPARE(selected, -1);
    for (QPushButton *b :
        { f.window->BtnName(), f.window->BtnIP(), f.window->BtnLogin(), f.window->BtnMail(), f.window->BtnIO() })
        QCOMPARE(b->isEnabled(), selected > 0);

    // The data's mac is empty exactly when nothing is selected; in that case there is no dialog to
    // open.
    QCOMPARE(selected > 0, !mac.isEmpty());
    if (mac.isEmpty())
        return;
    QString caption;
    // Registered before the click, because the click opens a modal dialog and does not return
    // until it closes; the callback reads the title while it is open.
    InspectModal([&](QWidget *modal) {
        QVERIFY(modal);
        caption = modal->windowTitle();
    });
    QTest::mouseClick(f.window->BtnName(), Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("Modifica nome di MAC: ") + mac);
}

void TestMainFrm::tickListsDevicesAndRefreshesAfterSuccess()
{
    Fixture f;
    QVERIFY(f.window->Load());
    f.ListTwoDevices();
    // Column 3 is the name and column 0 the device number: B, in row 1, shows "2".
    QCOMPARE(f.window->Session().Devices().index(0, 3).data().toString(), QStringLiteral("Caldaia"));
    QCOMPARE(f.window->Session().Devices().index(1, 0).data().toString(), QStringLiteral("2"));
    QVERIFY(f.window->MainTim().isActive()); // the tick switched it on again

    // The answer to a name change that was sent to A.
    f.window->Session().Changes().Sent(Setting::Name, { MacA });
    f.link.Deliver(Reply(f.state.FamilyPrefix, QStringLiteral("NMOK%") + MacA));
    f.window->MainTimTick();
    QCOMPARE(f.messages.LastText(), QStringLiteral("Variazione eseguita"));
    // A successful name change shows "Variazione eseguita" and marks a refresh, but the refresh
    // waits for the next tick: nothing is sent yet.
    QVERIFY(f.window->RefreshPending());
    QVERIFY(f.link.sent.isEmpty()); // not at once: at the next tick

    // That tick sends the search request and empties the list.
    f.window->MainTimTick();
    QVERIFY(!f.window->RefreshPending());
    QCOMPARE(f.link.sent, QStringList { QStringLiteral("[:]LUMS|?WHORU[#]") });
    QCOMPARE(f.window->Session().Devices().DeviceCount(), 0);
}

void TestMainFrm::answerToldAsItsSettingSays_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("answer");
    // Icons are carried as int because the data columns are not declared for
    // FakeMessageBoxes::Icon.
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    // Whether a successful answer marks a refresh: login success does not, and no failure does.
    QTest::addColumn<bool>("refresh");

    const QString done = QStringLiteral("Variazione eseguita");
    const QString doneWait = QStringLiteral("Variazione eseguita: attendere qualche secondo ed eseguire un refresh");
    const QString failed = QStringLiteral("Variazione fallita");
    const int information = int(FakeMessageBoxes::Icon::Information);
    const int exclamation = int(FakeMessageBoxes::Icon::Exclamation);
    QTest::newRow("NMOK%") << 1 << int(Setting::Name) << QStringLiteral("NMOK%") << information << done << true;
    QTest::newRow("NMNK%") << 1 << int(Setting::Name) << QStringLiteral("NMNK%") << exclamation << failed << false;
    QTest::newRow("IPOK%") << 1 << int(Setting::Ip) << QStringLiteral("IPOK%") << information << doneWait << true;
    QTest::newRow("IPNK%") << 1 << int(Setting::Ip) << QStringLiteral("IPNK%") << exclamation << failed << false;
    QTest::newRow("LGOK% asks no refresh")
        << 1 << int(Setting::Login) << QStringLiteral("LGOK%") << information << done << false;
    QTest::newRow("LGNK%") << 1 << int(Setting::Login) << QStringLiteral("LGNK%") << exclamation << failed << false;
    // Mail and alarm-name rows use family 2.
    QTest::newRow("SMOK%") << 2 << int(Setting::Mail) << QStringLiteral("SMOK%") << information << doneWait << true;
    QTest::newRow("SMNK%") << 2 << int(Setting::Mail) << QStringLiteral("SMNK%") << exclamation << failed << false;
    QTest::newRow("IOOK%") << 2 << int(Setting::AlarmName) << QStringLiteral("IOOK%") << information << done << true;
    QTest::newRow("IONK%") << 2 << int(Setting::AlarmName) << QStringLiteral("IONK%") << exclamation << failed << false;
}

void TestMainFrm::answerToldAsItsSettingSays()
{
    QFETCH(int, family);
    QFETCH(int, setting);
    QFETCH(QString, answer);
    QFETCH(int, icon);
    QFETCH(QString, text);
    QFETCH(bool, refresh);

    Fixture f(family);
    QVERIFY(f.window->Load());
    f.ListTwoDevices();
    f.window->Session().Changes().Sent(Setting(setting), { MacA });
    // A batch's own changes are the batch's to tell: no box for them.
    f.window->Session().Changes().Sent(Setting(setting), { MacB }, ChangeOrigin::Batch);
    // B's answer comes first, yet exactly one box appears, for A's answer, with the icon, text and
    // refresh given by the setting.
    f.link.Deliver(Reply(f.state.FamilyPrefix, answer + MacB));
    f.link.Deliver(Reply(f.state.FamilyPrefix, answer + MacA));
    f.window->MainTimTick();

    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(int(f.messages.shown.first().icon), icon);
    QCOMPARE(f.messages.shown.first().text, text);
    QCOMPARE(f.window->RefreshPending(), refresh);
}

void TestMainFrm::awaitedAnswerOpensOnceForDeviceAsked_data()
{
    // Chooses which request is tested: mail settings with SMTP% answers, or the alarm name with
    // IONM% answers.
    QTest::addColumn<bool>("mail");
    QTest::addColumn<bool>("searchMeanwhile"); // a search while a dialog is open takes the answer's device
    QTest::newRow("mail settings") << true << false;
    QTest::newRow("alarm name") << false << false;
    QTest::newRow("mail settings, a search while a dialog was open") << true << true;
    QTest::newRow("alarm name, a search while a dialog was open") << false << true;
}

void TestMainFrm::awaitedAnswerOpensOnceForDeviceAsked()
{
    QFETCH(bool, mail);
    QFETCH(bool, searchMeanwhile);

    Fixture f(2);
    QVERIFY(f.window->Load());
    f.ListTwoDevices();
    // Builds an answer from mac carrying value. For mail, value is the field after the MAC, which
    // stored() reads as ServerAddress; for the alarm name, value is the whole payload.
    const auto answer = [&](const QString &mac, const QString &value) {
        const QString payload = mail ? QStringLiteral(",%1,allarmi,,,,,192.168.1.1,255.255.255.0,1,0,Imp").arg(value)
                                     : QLatin1Char(',') + value;
        f.link.Deliver(
            Reply(f.state.FamilyPrefix, (mail ? QStringLiteral("SMTP%") : QStringLiteral("IONM%")) + mac + payload));
    };
    // Reads back where the answer's value was stored for the device at the given index: its mail
    // server address or its alarm name.
    const auto stored = [&](int index) {
        const DeviceRecord *record = f.window->Session().Devices().Record(index);
        return mail ? record->Mail.ServerAddress : record->AlarmName;
    };
    const auto pending = [&] { return mail ? f.window->MailRequestPending() : f.window->AlarmNameRequestPending(); };
    int opened = 0;
    // Counts dialogs of the kind the answer should open, MailFrm for mail and ChFrm for the alarm
    // name. Each cast result is turned into a QWidget pointer so both arms of the conditional have
    // one type.
    const auto countDialogs = [&] {
        InspectModal([&](QWidget *modal) {
            if (mail ? qobject_cast<QWidget *>(qobject_cast<MailFrm *>(modal))
                     : qobject_cast<QWidget *>(qobject_cast<ChFrm *>(modal)))
                ++opened;
        });
    };

    // Not asked for: stored with the device that sent it, no dialog.
    answer(MacB, QStringLiteral("1.1.1.1"));
    f.window->MainTimTick();
    QCOMPARE(stored(1), QStringLiteral("1.1.1.1"));
    QCOMPARE(opened, 0);

    // B is asked; A answers first: stored with A, nothing opens, B's request stands.
    f.ClickRow(1);
    // Family 2 asks before requesting mail settings, so the question is answered yes for the
    // request to be sent.
    f.messages.ConfirmAnswer = true;
    QTest::mouseClick(mail ? f.window->BtnMail() : f.window->BtnIO(), Qt::LeftButton);
    QVERIFY(pending());
    // A answers while B's request is pending: A's value is stored on row 0, but nothing opens and
    // B's request still waits.
    answer(MacA, QStringLiteral("2.2.2.2"));
    f.window->MainTimTick();
    QCOMPARE(stored(0), QStringLiteral("2.2.2.2"));
    QCOMPARE(opened, 0);
    QVERIFY(pending());

    if (searchMeanwhile) {
        // B answers while another dialog is open, and a search empties the list before it closes.
        InspectModal([&](QWidget *) {
            answer(MacB, QStringLiteral("3.3.3.3"));
            f.window->MainTimTick();
            f.window->Session().Devices().ClearDevices();
        });
        QTest::mouseClick(f.window->BtnName(), Qt::LeftButton);
        countDialogs();
        f.window->MainTimTick();
        QCoreApplication::processEvents(); // the check runs, on no dialog
        // The answer's device is gone: nothing opens, and the request stays as one never answered.
        QCOMPARE(opened, 0);
        QVERIFY(pending());
        return;
    }

    // B's answer opens the dialog, once: a second answer to one request opens nothing.
    answer(MacB, QStringLiteral("3.3.3.3"));
    answer(MacB, QStringLiteral("4.4.4.4"));
    countDialogs();
    f.window->MainTimTick();
    QCOMPARE(opened, 1);
    QVERIFY(!pending());
    QCOMPARE(stored(1), QStringLiteral("4.4.4.4"));
}

void TestMainFrm::refreshWaitsForOpenChangeDialog()
{
    Fixture f;
    QVERIFY(f.window->Load());
    f.ListTwoDevices();
    f.ClickRow(0);

    bool checked = false;
    // Everything below runs while the name dialog for A is open.
    InspectModal([&](QWidget *modal) {
        QVERIFY(qobject_cast<ChFrm *>(modal));
        QVERIFY(f.window->ButtonModalOpen());
        f.window->Session().Changes().Sent(Setting::Ip, { MacA }); // an earlier change of A's address
        f.link.Deliver(Reply(f.state.FamilyPrefix, QStringLiteral("IPOK%") + MacA));
        f.window->MainTimTick(); // shows the success, asks for a refresh
        // The second tick would run the refresh, but an open change dialog holds it off, so the
        // list and the selection stay as they were.
        f.window->MainTimTick(); // the refresh must wait: the dialog still needs its device
        QVERIFY(f.window->RefreshPending());
        QCOMPARE(f.window->Session().Devices().DeviceCount(), 2);
        QCOMPARE(f.window->SelectedDevice(), qint16(1));
        checked = true;
    });
    QTest::mouseClick(f.window->BtnName(), Qt::LeftButton);
    QVERIFY(checked);
    // Once the dialog closes, the refresh is still only pending: nothing has been sent.
    QVERIFY(!f.window->ButtonModalOpen());
    QVERIFY(f.link.sent.isEmpty());

    // The first tick after the dialog closes sends the search request and clears the pending flag.
    f.window->MainTimTick();
    QVERIFY(!f.window->RefreshPending());
    QCOMPARE(f.link.sent, QStringList { QStringLiteral("[:]LUMS|?WHORU[#]") });
}

void TestMainFrm::singleChangeShownOnItsRow()
{
    Fixture f;
    QVERIFY(f.window->Load());
    // A 100 ms change time-out lets the no-answer state arrive well within QTRY_COMPARE's wait.
    f.window->SetChangeTimeout(100);
    f.ListTwoDevices();
    QAbstractItemModel *list = f.window->Elenco()->model();
    // Looks the device up by MAC each time, so the checks follow the device to whatever row it is
    // on.
    const auto cell = [&](const QString &mac, int column, int role) {
        const int device = f.window->Session().Devices().FindDevice(mac, 0);
        return list->data(f.window->ListIndex(device, column), role);
    };
    // Selects the row, then opens "Cambia Nome". The WhenModal callback types the new name and
    // presses OK, which sends the change.
    const auto rename = [&](int row, const QString &name) {
        f.ClickRow(row);
        WhenModal([name](QWidget *modal) {
            auto *dialog = qobject_cast<ChFrm *>(modal);
            QVERIFY(dialog);
            QTest::keyClicks(dialog->TxtNew(), name);
            QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);
        });
        QTest::mouseClick(f.window->BtnName(), Qt::LeftButton);
    };

    // On its way: an icon, and the state in every cell's tooltip and accessible description.
    rename(0, QStringLiteral("Centrale"));
    // While the change is on its way, only A's number cell carries an icon; B's row stays plain,
    // and no box appears.
    QVERIFY(!cell(MacA, DeviceTable::NumberColumn, Qt::DecorationRole).isNull());
    QCOMPARE(cell(MacA, DeviceTable::NameColumn, Qt::ToolTipRole).toString(), QStringLiteral("nome: Inviato"));
    QCOMPARE(
        cell(MacA, DeviceTable::MacColumn, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("nome: Inviato"));
    QVERIFY(cell(MacB, DeviceTable::NumberColumn, Qt::DecorationRole).isNull());
    QVERIFY(f.messages.shown.isEmpty());

    // Answered: the seed's box, exactly as before, and the row says no more.
    f.link.Deliver(Reply(f.state.FamilyPrefix, QStringLiteral("NMOK%") + MacA));
    f.window->MainTimTick();
    // The answer shows the same box a change made without this row marking gets, and the icon and
    // tooltip go away.
    QCOMPARE(f.messages.LastText(), QStringLiteral("Variazione eseguita"));
    QVERIFY(cell(MacA, DeviceTable::NumberColumn, Qt::DecorationRole).isNull());
    QVERIFY(cell(MacA, DeviceTable::NameColumn, Qt::ToolTipRole).isNull());

    // Silent: no box at all, and after the time-out the row says so, until the next search.
    f.messages.Clear();
    // Runs the refresh the success asked for, then relists so B can be renamed with a clean list.
    f.window->MainTimTick(); // the refresh the success asked for
    f.ListTwoDevices();
    rename(1, QStringLiteral("Pozzo"));
    // Waits until the time-out marks B as unanswered; the icon stays and no box is shown, even
    // after a further tick.
    QTRY_COMPARE(
        cell(MacB, DeviceTable::NameColumn, Qt::ToolTipRole).toString(), QStringLiteral("nome: Nessuna risposta"));
    QVERIFY(!cell(MacB, DeviceTable::NumberColumn, Qt::DecorationRole).isNull());
    f.window->MainTimTick();
    QVERIFY(f.messages.shown.isEmpty());
    // Relisting is a new search, which clears B's unanswered mark.
    f.ListTwoDevices();
    QVERIFY(cell(MacB, DeviceTable::NumberColumn, Qt::DecorationRole).isNull());
    QVERIFY(cell(MacB, DeviceTable::NameColumn, Qt::ToolTipRole).isNull());

    // A batch's change is the batch's to show.
    f.window->Session().SendChange(Setting::Name, 0, { QStringLiteral("Lotto") }, ChangeOrigin::Batch);
    QVERIFY(cell(MacA, DeviceTable::NumberColumn, Qt::DecorationRole).isNull());
}

void TestMainFrm::changeButtonsOpenTheirDialogs_data()
{
    QTest::addColumn<int>("button");
    // changeMode 3 is the login change, which opens a Ch2Frm; modes 1 and 2 open a ChFrm.
    QTest::addColumn<int>("changeMode");
    QTest::addColumn<QString>("caption");
    // button indexes the name, IP and login buttons in that order. Row 1 is clicked in every case,
    // so each title ends with B's MAC.
    QTest::newRow("name") << 0 << 1 << QStringLiteral("Modifica nome di MAC: 10.0.0.1.2.4");
    QTest::newRow("ip") << 1 << 2 << QStringLiteral("Modifica IP di MAC: 10.0.0.1.2.4");
    QTest::newRow("login") << 2 << 3 << QStringLiteral("Modifica dei parametri di accesso di MAC: 10.0.0.1.2.4");
}

void TestMainFrm::changeButtonsOpenTheirDialogs()
{
    QFETCH(int, button);
    QFETCH(int, changeMode);
    QFETCH(QString, caption);

    Fixture f;
    QVERIFY(f.window->Load());
    f.ListTwoDevices();
    f.ClickRow(1);

    QString seen;
    InspectModal([&](QWidget *modal) {
        QVERIFY(modal);
        seen = modal->windowTitle();
        // Checks the dialog class that matches the change mode while the dialog is still open.
        QVERIFY(changeMode == 3 ? qobject_cast<Ch2Frm *>(modal) != nullptr : qobject_cast<ChFrm *>(modal) != nullptr);
    });
    QPushButton *buttons[] = { f.window->BtnName(), f.window->BtnIP(), f.window->BtnLogin() };
    QTest::mouseClick(buttons[button], Qt::LeftButton);
    QCOMPARE(seen, caption);
    QVERIFY(f.link.sent.isEmpty()); // cancelled: nothing sent
}

void TestMainFrm::mailAndAlarmButtons_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("mailButton");
    QTest::addColumn<bool>("confirm");
    // Texts of the boxes the click must show, in order; empty when none is expected.
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("pending");

    const QString mailQuestion = QStringLiteral("Invio MAIL attivabile solo per il modello con soglia");
    // Family 1 asks nothing before requesting mail settings from B, the device on the clicked row.
    QTest::newRow("family 1 mail: sent at once")
        << 1 << true << true << QStringList() << QStringList { QStringLiteral("[:]LUMS|?WSMTP10.0.0.1.2.4[#]") }
        << true;
    QTest::newRow("family 2 mail confirmed") << 2 << true << true << QStringList { mailQuestion }
                                             << QStringList { QStringLiteral("[:]LUMS|?WSMTP10.0.0.1.2.4[#]") } << true;
    // In family 2, answering no to the question sends nothing and leaves no request pending.
    QTest::newRow("family 2 mail cancelled")
        << 2 << true << false << QStringList { mailQuestion } << QStringList() << false;
    // Family 1 has no alarm-name option: a box says so and nothing is sent.
    QTest::newRow("family 1 alarm: not available")
        << 1 << false << true << QStringList { QStringLiteral("Opzione non prevista") } << QStringList() << false;
    QTest::newRow("family 2 alarm") << 2 << false << true << QStringList()
                                    << QStringList { QStringLiteral("[:]LUMS|?WIONM10.0.0.1.2.4[#]") } << true;
}

void TestMainFrm::mailAndAlarmButtons()
{
    QFETCH(int, family);
    QFETCH(bool, mailButton);
    QFETCH(bool, confirm);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, sent);
    QFETCH(bool, pending);

    Fixture f(family);
    QVERIFY(f.window->Load());
    f.ListTwoDevices();
    f.ClickRow(1);
    // Sets how the yes/no question is answered before the click that may ask it.
    f.messages.ConfirmAnswer = confirm;

    QTest::mouseClick(mailButton ? f.window->BtnMail() : f.window->BtnIO(), Qt::LeftButton);
    QCOMPARE(f.messages.Texts(), messages);
    QCOMPARE(f.link.sent, sent);
    // A request counts as pending only when its frame was actually sent.
    QCOMPARE(mailButton ? f.window->MailRequestPending() : f.window->AlarmNameRequestPending(), pending);
}

void TestMainFrm::alarmNameReplyOpensDialog()
{
    Fixture f(2);
    QVERIFY(f.window->Load());
    f.ListTwoDevices();
    f.ClickRow(1);
    QTest::mouseClick(f.window->BtnIO(), Qt::LeftButton);

    // The alarm name arrives with spaces on both sides; the dialog must show it trimmed, as "Porta
    // nord".
    f.link.Deliver(Reply(f.state.FamilyPrefix, QStringLiteral("IONM%") + MacB + QStringLiteral(",  Porta nord  ")));
    QString caption;
    QString current;
    // Registered before the tick, because the tick is what opens the dialog for the answer.
    InspectModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<ChFrm *>(modal);
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        current = dialog->findChild<QLabel *>(QStringLiteral("OldName"))->text();
    });
    f.window->MainTimTick();
    QCOMPARE(caption, QStringLiteral("Modifica Nome IO di MAC: 10.0.0.1.2.4"));
    QCOMPARE(current, QStringLiteral("Porta nord"));
    QVERIFY(!f.window->AlarmNameRequestPending());
}

void TestMainFrm::answerDuringOpenDialogWaitsForIt_data()
{
    QTest::addColumn<int>("family");
    // The answer without a MAC; the test inserts A's MAC before the first comma.
    QTest::addColumn<QString>("answer"); // keyword and payload after A's MAC
    QTest::addColumn<QString>("opener"); // what is open when it comes: name, export, other
    const QString mail = QStringLiteral("SMTP%,192.168.1.20,allarmi,,,,,192.168.1.1,255.255.255.0,1,0,Imp");
    // Three openers times two answers make six rows; alarm-name rows use family 2 and mail rows
    // family 1.
    for (const char *opener : { "name", "export", "other" }) {
        QTest::addRow("alarm name, %s", opener) << 2 << QStringLiteral("IONM%,Sirena") << QString::fromLatin1(opener);
        QTest::addRow("mail settings, %s", opener) << 1 << mail << QString::fromLatin1(opener);
    }
}

void TestMainFrm::answerDuringOpenDialogWaitsForIt()
{
    QFETCH(int, family);
    QFETCH(QString, answer);
    QFETCH(QString, opener);
    const bool mail = answer.startsWith(QLatin1String("SMTP%"));
    const auto pending = [&](MainFrm &w) { return mail ? w.MailRequestPending() : w.AlarmNameRequestPending(); };

    Fixture f(family);
    QVERIFY(f.window->Load());
    f.ListTwoDevices();
    // A is selected and asked, so A's answer is the awaited one.
    f.ClickRow(0);
    QTest::mouseClick(mail ? f.window->BtnMail() : f.window->BtnIO(), Qt::LeftButton);
    QVERIFY(pending(*f.window));

    // A late answer while a modal window is open, "Cambia Nome", the export's file dialog or any
    // other: nothing opens on top of it.
    QWidget *openDialog = nullptr;
    QWidget *modalAfterTick = nullptr;
    InspectModal([&](QWidget *modal) {
        openDialog = modal;
        // The MAC goes in front of the first comma: "IONM%,Sirena" becomes "IONM%" + MacA +
        // ",Sirena".
        const qsizetype comma = answer.indexOf(QLatin1Char(','));
        f.link.Deliver(Reply(f.state.FamilyPrefix, answer.left(comma) + MacA + answer.mid(comma)));
        // Two ticks with the answer already received: the active modal widget must still be the
        // dialog that was open, with the request still pending.
        f.window->MainTimTick();
        f.window->MainTimTick();
        modalAfterTick = QApplication::activeModalWidget();
        // The open dialog keeps its own setting: still "Cambia Nome".
        if (opener == QLatin1String("name"))
            QVERIFY(modal->windowTitle().startsWith(QStringLiteral("Modifica nome di MAC: ")));
        QVERIFY(pending(*f.window));
    });
    if (opener == QLatin1String("name")) {
        QTest::mouseClick(f.window->BtnName(), Qt::LeftButton);
    } else if (opener == QLatin1String("export")) {
        // The chooser used by the export opens a real file dialog and returns an empty path, so
        // the export is the modal window open while the answer arrives.
        f.window->SetExportFileChooser([&](const QString &) {
            QFileDialog dialog(f.window.get());
            dialog.exec();
            return QString();
        });
        f.window->ListMenu()->findChild<QAction *>(QStringLiteral("ExportList"))->trigger();
    } else {
        // Any modal dialog at all must also hold the answer back.
        QDialog other(f.window.get());
        other.exec();
    }
    QVERIFY(openDialog);
    // No new modal window took the place of the one that was open.
    QCOMPARE(modalAfterTick, openDialog);

    // Closed: the next tick opens the answer's dialog, for the device that answered.
    QString caption;
    // Registered before the tick that follows the close; that tick opens the held answer's dialog,
    // and its title must end with A's MAC.
    InspectModal([&](QWidget *modal) {
        QVERIFY(mail ? qobject_cast<QWidget *>(qobject_cast<MailFrm *>(modal))
                     : qobject_cast<QWidget *>(qobject_cast<ChFrm *>(modal)));
        caption = modal->windowTitle();
    });
    f.window->MainTimTick();
    QVERIFY2(caption.endsWith(MacA), qPrintable(caption));
    QVERIFY(!pending(*f.window));
    if (!mail)
        QVERIFY(caption.startsWith(QStringLiteral("Modifica Nome IO di MAC: ")));
}

void TestMainFrm::alarmNameDialogEditsDeviceThatAnswered()
{
    Fixture f(2);
    QVERIFY(f.window->Load());
    f.ListTwoDevices();
    f.ClickRow(1);
    QTest::mouseClick(f.window->BtnIO(), Qt::LeftButton); // B is asked
    // The selection moves to A after B was asked, so the dialog must follow the request, not the
    // selection.
    f.ClickRow(0); // and the operator moves on to A
    // Clears B's request frame so only the frame sent by the dialog's OK is compared.
    f.link.sent.clear();

    // A answers first (it was not asked), then B.
    f.link.Deliver(Reply(f.state.FamilyPrefix, QStringLiteral("IONM%") + MacA + QStringLiteral(",Sirena A")));
    f.link.Deliver(Reply(f.state.FamilyPrefix, QStringLiteral("IONM%") + MacB + QStringLiteral(",Sirena B")));
    QString caption;
    QString current;
    // Types the new name into the dialog and presses OK, so the change is sent from the dialog
    // opened for B.
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<ChFrm *>(modal);
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        current = dialog->findChild<QLabel *>(QStringLiteral("OldName"))->text();
        QTest::keyClicks(dialog->TxtNew(), QStringLiteral("Sirena nord"));
        QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);
    });
    f.window->MainTimTick();

    // The dialog opened for B with B's alarm name; the IOCNG frame goes to B, and A's unrequested
    // answer only updated A's record.
    QCOMPARE(caption, QStringLiteral("Modifica Nome IO di MAC: ") + MacB);
    QCOMPARE(current, QStringLiteral("Sirena B"));
    QCOMPARE(f.link.sent, QStringList { QStringLiteral("[:]LUMS|IOCNG%") + MacB + QStringLiteral(",Sirena nord[#]") });
    QCOMPARE(f.window->Session().Devices().Record(0)->AlarmName, QStringLiteral("Sirena A"));
    QVERIFY(!f.window->AlarmNameRequestPending());
}

void TestMainFrm::mailReplyOpensDialogForReplyingDevice()
{
    Fixture f;
    QVERIFY(f.window->Load());
    f.ListTwoDevices();
    f.ClickRow(0);
    QTest::mouseClick(f.window->BtnMail(), Qt::LeftButton);
    QVERIFY(f.window->MailRequestPending());

    // A family 1 mail answer from A, whose server address field the dialog must show.
    f.link.Deliver(Reply(f.state.FamilyPrefix,
        QStringLiteral("SMTP%") + MacA
            + QStringLiteral(",192.168.1.20,allarmi,,,,,192.168.1.1,255.255.255.0,1,0,Impianto")));
    QString caption;
    QString server;
    InspectModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<MailFrm *>(modal);
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        server = dialog->TxtServer()->text();
    });
    f.window->MainTimTick();
    QCOMPARE(caption, QStringLiteral("Parametri SMTP di MAC: 10.0.0.1.2.3"));
    QCOMPARE(server, QStringLiteral("192.168.1.20"));
    QVERIFY(!f.window->MailRequestPending());
    // Only the answering device's record takes the mail settings; B's still equals a default
    // MailSettings.
    QCOMPARE(f.window->Session().Devices().Record(1)->Mail, MailSettings()); // the other device is untouched
}

void TestMainFrm::closeStopsTimerAndClosesSocket_data()
{
    QTest::addColumn<bool>("searched");
    // Without a search the link was never opened, so closing the window must not close it.
    QTest::newRow("never searched") << false;
    QTest::newRow("after a search") << true;
}

void TestMainFrm::closeStopsTimerAndClosesSocket()
{
    QFETCH(bool, searched);
    Fixture f;
    QVERIFY(f.window->Load());
    f.window->show();
    if (searched)
        f.window->Search();
    // close() returns true when the window accepts closing; after it the timer must be stopped and
    // the link closed, with one close call only after a search.
    QVERIFY(f.window->close());
    QVERIFY(!f.window->MainTim().isActive());
    QCOMPARE(f.link.closeCalls, searched ? 1 : 0);
    QVERIFY(f.link.IsClosed());
}

// QTEST_MAIN creates the application and runs every test slot. The moc include is needed because
// TestMainFrm, a Q_OBJECT class, is defined in this file.
QTEST_MAIN(TestMainFrm)
#include "tst_mainfrm.moc"

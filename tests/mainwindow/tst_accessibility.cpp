// What a screen reader finds: every control that the keyboard reaches is named by its caption
// or by the label above it, and the device list exposes its cells with their column headers.

#include "ConfigFixture.h"
#include "FakeLink.h"
#include "FakeMessageBoxes.h"
#include "config/Configuration.h"
#include "dialogs/Ch2Frm.h"
#include "dialogs/ChFrm.h"
#include "dialogs/CommissioningFrm.h"
#include "dialogs/MailFrm.h"
#include "mainwindow/MainFrm.h"
#include "protocol/DeviceSession.h"
#include "protocol/Protocol.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Pairs a widget with the name the accessible tree gave it, so the name can be checked against the
// widget's own caption or label.
struct Control
{
    QWidget *widget = nullptr;
    QString name;
};

// Every widget in window's accessible tree that Tab can reach, with the name the tree gives it.
QList<Control> FocusableControls(QWidget *window)
{
    QList<Control> controls;
    // A std::function is used because the lambda calls itself through walk, captured by reference.
    // A plain auto lambda cannot name itself inside its own body.
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            if (!child)
                continue;
            auto *widget = qobject_cast<QWidget *>(child->object());
            // isVisibleTo(window) ignores whether window itself is shown. Testing the TabFocus bit
            // keeps StrongFocus and TabFocus widgets but drops ClickFocus and NoFocus ones.
            if (widget && widget->isVisibleTo(window) && (widget->focusPolicy() & Qt::TabFocus))
                controls.append({ widget, child->text(QAccessible::Name) });
            // A table's children are its cells, checked on their own.
            if (!child->tableInterface())
                walk(child);
        }
    };
    walk(QAccessible::queryAccessibleInterface(window));
    return controls;
}

// The label that names a box: the one whose buddy it is. It must stand above the box.
QLabel *LabelOf(QWidget *box)
{
    // Every label in the top-level window is scanned and the first whose buddy is box wins. Null
    // leads the caller to report "has no label".
    const QList<QLabel *> labels = box->window()->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->buddy() == box)
            return label;
    }
    return nullptr;
}

// Checks every focusable control of window: a button or check box is named by its caption, a
// text box by the label above it, and any other control by what others lists for it.
void CheckNames(QWidget *window, const QHash<QString, QString> &others = {})
{
    // The window is shown first so that layouts place the widgets before their geometries are
    // compared.
    window->show();
    const QList<Control> controls = FocusableControls(window);
    QVERIFY(!controls.isEmpty());
    for (const Control &control : controls) {
        const QString what = window->objectName() + QLatin1Char('.') + control.widget->objectName();
        QVERIFY2(!control.name.isEmpty(), qPrintable(what + QStringLiteral(" has no accessible name")));
        QString expected;
        // Push buttons and check boxes both derive from QAbstractButton, so both are expected to
        // carry their text as their name.
        if (auto *button = qobject_cast<QAbstractButton *>(control.widget)) {
            expected = button->text();
        } else if (qobject_cast<QLineEdit *>(control.widget)) {
            const QLabel *label = LabelOf(control.widget);
            QVERIFY2(label, qPrintable(what + QStringLiteral(" has no label")));
            // The label's bottom must lie strictly above the box's top. Geometries are relative to
            // each widget's parent, so the comparison only means something when label and box
            // share one.
            QVERIFY2(label->geometry().bottom() < control.widget->geometry().top(),
                qPrintable(what + QStringLiteral(": its label is not above it")));
            expected = label->text();
        } else {
            // Any control that is neither a button nor a line edit must be listed by object name
            // in others, or it fails as unexpected.
            QVERIFY2(others.contains(control.widget->objectName()), qPrintable(what + QStringLiteral(" unexpected")));
            expected = others.value(control.widget->objectName());
        }
        QVERIFY2(control.name == expected,
            qPrintable(what + QStringLiteral(": \"%1\", not \"%2\"").arg(control.name, expected)));
    }
}

// Every field is derived from number. For example, number 2 gives MAC 10.20.30.40.50.62 and IP
// 192.168.1.52.
DeviceRecord Device(int number)
{
    DeviceRecord record;
    record.Mac = QStringLiteral("10.20.30.40.50.%1").arg(60 + number);
    record.IpAddress = QStringLiteral("192.168.1.%1").arg(50 + number);
    record.Name = QStringLiteral("Impianto %1").arg(number);
    record.Firmware = QStringLiteral("1.0%1").arg(number);
    record.Software = QStringLiteral("2.1%1").arg(number);
    record.AlarmName = QStringLiteral("Sirena %1").arg(number);
    return record;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private:
    struct Rig
    {
        // session and link are built before this body runs, so the three devices go straight into
        // the session's table. state gets type and prefix 2 here, matching config and session.
        Rig()
        {
            state.ApplicationType = 2;
            state.FamilyPrefix = Protocol::FamilyPrefixFor(2);
            for (int number = 1; number <= 3; ++number)
                session.Devices().AddDevice(Device(number));
        }

        ConfigFixture config { 2 };
        FakeLink link;
        FakeMessageBoxes messages;
        DeviceSession session { link, Protocol::FamilyPrefixFor(2) };
        Configuration state;
    };

private Q_SLOTS:
    void mainWindowControlsAreNamed();
    void dialogControlsAreNamed_data();
    void dialogControlsAreNamed();
    void listExposesItsCells();
};

void TestAccessibility::mainWindowControlsAreNamed()
{
    Rig rig;
    // The window keeps its own session. The rig's three devices are not in its list.
    MainFrm window(rig.state, rig.link, rig.messages, rig.config.Path());
    QVERIFY(window.Load());
    // Elenco is the only control allowed that is neither a button nor a text box.
    CheckNames(&window, { { QStringLiteral("Elenco"), QStringLiteral("Elenco dispositivi") } });
    QCOMPARE(FocusableControls(&window).size(), 7); // the six buttons and the list
}

void TestAccessibility::dialogControlsAreNamed_data()
{
    // The mode indexes settings in dialogControlsAreNamed: 0 Mail, 1 Name, 2 Ip, 3 Login, 4
    // AlarmName. Only ChFrm reads it.
    QTest::addColumn<int>("changeMode");
    QTest::addColumn<QString>("dialogClass");
    QTest::addColumn<int>("controls");
    QTest::newRow("ChFrm, name") << 1 << QStringLiteral("ChFrm") << 3;
    QTest::newRow("ChFrm, IP address") << 2 << QStringLiteral("ChFrm") << 3;
    QTest::newRow("ChFrm, alarm name") << 4 << QStringLiteral("ChFrm") << 3;
    QTest::newRow("Ch2Frm") << 3 << QStringLiteral("Ch2Frm") << 6;
    QTest::newRow("MailFrm") << 0 << QStringLiteral("MailFrm") << 14;
    // The table, "Tutti i dispositivi", the two fill helpers (five controls), the four credentials,
    // the mail defaults and the seven buttons.
    QTest::newRow("CommissioningFrm") << 0 << QStringLiteral("CommissioningFrm") << 19;
}

void TestAccessibility::dialogControlsAreNamed()
{
    QFETCH(int, changeMode);
    QFETCH(QString, dialogClass);
    QFETCH(int, controls);
    Rig rig;
    const Setting settings[] = { Setting::Mail, Setting::Name, Setting::Ip, Setting::Login, Setting::AlarmName };
    std::unique_ptr<QDialog> dialog;
    // Any class name not matched here falls through to CommissioningFrm.
    if (dialogClass == QLatin1String("ChFrm"))
        dialog = std::make_unique<ChFrm>(settings[changeMode], rig.session, rig.messages, 1, nullptr);
    else if (dialogClass == QLatin1String("Ch2Frm"))
        dialog = std::make_unique<Ch2Frm>(rig.session, rig.messages, 1, nullptr);
    else if (dialogClass == QLatin1String("MailFrm"))
        dialog = std::make_unique<MailFrm>(rig.session, rig.state.MailDefaults, rig.messages, 1, nullptr);
    else
        dialog = std::make_unique<CommissioningFrm>(rig.session, rig.messages, 2, rig.state.MailDefaults, nullptr);

    // One map serves every dialog. An entry for a control that a dialog lacks is simply never
    // looked up.
    CheckNames(dialog.get(),
        { { QStringLiteral("Table"), QStringLiteral("Dispositivi da mettere in servizio") },
            { QStringLiteral("NameStart"), QStringLiteral("dal numero") } });
    // Nothing the keyboard reaches is missing from the tree.
    QCOMPARE(FocusableControls(dialog.get()).size(), controls);
}

void TestAccessibility::listExposesItsCells()
{
    Rig rig;
    MainFrm window(rig.state, rig.link, rig.messages, rig.config.Path());
    // These go into the window's own session, which is the table the list shows.
    for (int number = 1; number <= 3; ++number)
        window.Session().Devices().AddDevice(Device(number));
    window.show();
    const DeviceTable &devices = window.Session().Devices();

    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(window.Elenco());
    QVERIFY(list);
    QAccessibleTableInterface *table = list->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), devices.rowCount());
    QCOMPARE(table->columnCount(), int(DeviceTable::ColumnCount));

    const QStringList headers
        = { QStringLiteral("N."), QStringLiteral("MAC Address"), QStringLiteral("IP Address"), QStringLiteral("NOME"),
              QStringLiteral("FirmWare"), QStringLiteral("SoftWare"), QStringLiteral("Scheda di rete") };
    // The headers are compared in column order, so the list's columns must keep this order.
    for (int column = 0; column < DeviceTable::ColumnCount; ++column)
        QCOMPARE(table->columnDescription(column), headers.at(column));

    for (int row = 0; row < devices.rowCount(); ++row) {
        for (int column = 0; column < DeviceTable::ColumnCount; ++column) {
            QAccessibleInterface *cell = table->cellAt(row, column);
            QVERIFY(cell);
            // index(row, column).data() reads the display role, so each cell's accessible name
            // must equal the text the model shows.
            QCOMPARE(cell->text(QAccessible::Name), devices.index(row, column).data().toString());
            QAccessibleTableCellInterface *position = cell->tableCellInterface();
            QVERIFY(position);
            QCOMPARE(position->rowIndex(), row);
            QCOMPARE(position->columnIndex(), column);
            const QList<QAccessibleInterface *> header = position->columnHeaderCells();
            // Each cell must report exactly one header cell: the one for its own column.
            QCOMPARE(header.size(), 1);
            QCOMPARE(header.first()->text(QAccessible::Name), headers.at(column));
        }
    }
    // Row 1 holds the second device added, Device(2), whose MAC ends in 60 + 2 = 62.
    QCOMPARE(table->cellAt(1, DeviceTable::MacColumn)->text(QAccessible::Name), QStringLiteral("10.20.30.40.50.62"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

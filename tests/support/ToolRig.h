#pragma once

#include "ConfigFixture.h"
#include "FakeMessageBoxes.h"
#include "Modal.h"
#include "config/Configuration.h"
#include "dialogs/ChFrm.h"
#include "mainwindow/MainFrm.h"
#include "protocol/Protocol.h"
#include "protocol/UdpLink.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <memory>

// The tool as it runs, on a real socket, with recording message boxes and ticks driven by the
// test one at a time, so that each step can be checked.
struct ToolRig
{
    explicit ToolRig(int family = 1) : config(family)
    {
        state.ApplicationType = static_cast<qint16>(family);
        state.FamilyPrefix = Protocol::FamilyPrefixFor(family);
        window = std::make_unique<MainFrm>(state, link, messages, config.Path());
    }

    bool Load()
    {
        if (!window->Load())
            return false;
        window->MainTim().stop();
        return true;
    }

    void Tick()
    {
        window->MainTimTick();
        window->MainTim().stop();
    }

    // Waits until the receive buffer holds `frames` complete frames.
    bool WaitForFrames(int frames, int timeoutMs = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        while (window->ReceiveBuffer().Pending().count(Protocol::EndMarker) < frames) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    // "Cambia Nome" on the selected row, the name typed and sent; true once the answer is handled.
    bool Rename(const QString &name)
    {
        WhenModal([name](QWidget *modal) {
            auto *dialog = qobject_cast<ChFrm *>(modal);
            QVERIFY(dialog);
            QTest::keyClicks(dialog->TxtNew(), name);
            QTest::mouseClick(dialog->OKButton(), Qt::LeftButton);
        });
        QTest::mouseClick(window->BtnName(), Qt::LeftButton);
        if (!WaitForFrames(1))
            return false;
        Tick();
        return true;
    }

    QString Cell(int row, int column) const { return window->Session().Devices().index(row, column).data().toString(); }

    // "MAC adapter" of every row, sorted: what is listed, whatever the order of the answers.
    QStringList Listed() const
    {
        QStringList listed;
        for (int row = 0; row < window->Session().Devices().DeviceCount(); ++row)
            listed << Cell(row, DeviceTable::MacColumn) + QLatin1Char(' ') + Cell(row, DeviceTable::AdapterColumn);
        listed.sort();
        return listed;
    }

    void ClickRow(int row)
    {
        QTreeView *list = window->Elenco();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(window->ListIndex(row, 1)).center());
    }

    ConfigFixture config;
    Configuration state;
    UdpLink link;
    FakeMessageBoxes messages;
    std::unique_ptr<MainFrm> window;
};

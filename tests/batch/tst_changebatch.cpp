// The batch engine against simulated devices: it never blocks, tells every outcome, and a device
// whose adapter has gone since the search gets nothing while the others get theirs.

#include "DevSim.h"
#include "batch/ChangeBatch.h"
#include "batch/DeviceLookup.h"
#include "protocol/DeviceSession.h"
#include "protocol/Protocol.h"
#include "protocol/UdpLink.h"

#include <QSignalSpy>
#include <QtTest>

class TestChangeBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goneAdapterStopsOnlyItsDevice();
};

void TestChangeBatch::goneAdapterStopsOnlyItsDevice()
{
    DevSim sim;
    QVERIFY(sim.Start({ QStringLiteral("--devices"), QStringLiteral("3") }));
    UdpLink link;
    DeviceSession session(link, Protocol::FamilyPrefixFor(1));
    DeviceLookup lookup(session);
    QSignalSpy looked(&lookup, &DeviceLookup::Finished);
    QVERIFY(lookup.Start({ { SimMac(1), {} }, { SimMac(2), {} }, { SimMac(3), {} } }, 5000));
    QVERIFY(looked.wait(6000));
    QCOMPARE(session.Devices().DeviceCount(), 3);

    // The second device answered on an adapter that has been unplugged since.
    DeviceRecord &unplugged = *session.Devices().Record(1);
    unplugged.AdapterIndex = 99999;
    unplugged.AdapterName = QStringLiteral("eth9");

    ChangeBatch::Settings settings;
    settings.Retries = 0;
    ChangeBatch batch(session, settings);
    for (int i = 0; i < 3; ++i) {
        ChangeJob job;
        job.Row = i + 2;
        job.Mac = session.Devices().Record(i)->Mac;
        job.AdapterIndex = session.Devices().Record(i)->AdapterIndex;
        job.Kind = Setting::Name;
        job.Values = { QStringLiteral("Nodo %1").arg(i + 1) };
        batch.Add(job);
    }
    QSignalSpy finished(&batch, &ChangeBatch::Finished);
    QSignalSpy changed(&batch, &ChangeBatch::JobChanged);
    batch.Start();
    QVERIFY(batch.IsRunning()); // nothing waited for inside Start
    QVERIFY(finished.wait(5000));

    QCOMPARE(finished.first().first().toBool(), false); // the command ends with the network's status
    const QList<ChangeJob> &jobs = batch.Jobs();
    QCOMPARE(jobs.at(0).Result, ChangeJob::Outcome::Ok);
    QCOMPARE(jobs.at(1).Result, ChangeJob::Outcome::NotSent);
    QCOMPARE(jobs.at(1).Attempts, 0);
    QCOMPARE(jobs.at(2).Result, ChangeJob::Outcome::Ok);
    // Each told as it left and as it ended: the unplugged one only ended.
    QCOMPARE(changed.size(), 5);
}

QTEST_GUILESS_MAIN(TestChangeBatch)
#include "tst_changebatch.moc"

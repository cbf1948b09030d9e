// A batch of changes where one device's adapter has gone since the search: that device gets
// nothing, the others get theirs.

#include "DevSim.h"
#include "cli/ChangeBatch.h"
#include "cli/Console.h"
#include "cli/SessionLoop.h"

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
    Console console;
    SessionLoop loop(1, console);
    QVERIFY(loop.Search());
    loop.RunUntil([&] { return loop.State().Devices.DeviceCount() == 3; }, 5000);
    QCOMPARE(loop.State().Devices.DeviceCount(), 3);

    // The second device answered on an adapter that has been unplugged since.
    DeviceRecord &unplugged = *loop.State().Devices.Record(1);
    unplugged.AdapterIndex = 99999;
    unplugged.AdapterName = QStringLiteral("eth9");

    ChangeBatch::Settings settings;
    settings.Retries = 0;
    ChangeBatch batch(loop, settings);
    for (int i = 0; i < 3; ++i) {
        ChangeJob job;
        job.Row = i + 2;
        job.Mac = loop.State().Devices.Record(i)->Mac;
        job.AdapterIndex = loop.State().Devices.Record(i)->AdapterIndex;
        job.Kind = ChangeKind::Name;
        job.ChangeMode = 1;
        job.Text4 = QStringLiteral("Nodo %1").arg(i + 1);
        batch.Add(job);
    }

    QVERIFY(!batch.Run()); // the command ends with the network's status, after the others
    QVERIFY(!loop.LinkFailed());
    const QList<ChangeJob> &jobs = batch.Jobs();
    QCOMPARE(jobs.at(0).Result, ChangeJob::Outcome::Ok);
    QCOMPARE(jobs.at(1).Result, ChangeJob::Outcome::NotSent);
    QCOMPARE(jobs.at(1).Attempts, 0);
    QCOMPARE(jobs.at(2).Result, ChangeJob::Outcome::Ok);
}

QTEST_GUILESS_MAIN(TestChangeBatch)
#include "tst_changebatch.moc"

#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// How the simulated devices are made and how their replies travel.
struct SimOptions
{
    static constexpr int MaxDevices = 1000;
    // The highest device number: MACs stay distinct, and every address formula stays in range.
    static constexpr int MaxNumber = 60000;
    // Addresses given out per third number of an address, from .10 to .249.
    static constexpr int AddressesPerPrefix = 240;

    int Devices = 3;
    int First = 1; // number of the first device; the others follow
    QString IpPrefix; // "A.B.C": device k of this simulator claims A.B.C.(9+k); empty: 192.168.x.y by number
    int Family = 1;
    int DelayMs = 0;
    int Pack = 1; // frames per datagram
    bool Split = false; // every frame cut over two datagrams
    bool Junk = false; // stray text before and between frames
    bool MixOtherFamily = false;
    bool FailChanges = false;
    QSet<int> Silent; // device numbers that never answer
    QSet<int> Foreign; // device numbers that claim an address on a foreign subnet
    QSet<int> SameIp; // device numbers that all claim the address the lowest of them would have
    QSet<int> Refuse; // device numbers that refuse every change
    QSet<int> Ignore; // device numbers that answer searches and reads, never a change
    bool ReplyToSender = false;
    bool EmptyMail = false;
    bool LongNameToView = false;
    QString User = QStringLiteral("admin");
    QString Password = QStringLiteral("admin123");
    // Datagrams of its own, each sent as it is to the tool's port every SendEveryMs from the start:
    // a host on the LAN that speaks for devices that are not its own.
    QStringList Send;
    int SendEveryMs = 200;
    quint16 Port = 65531;
    quint16 ToolPort = 65530;
    bool Verbose = false;

    int Last() const { return First + Devices - 1; }

    // Parses the command line; on a bad value returns nullopt and a one-line message in error.
    // Exits the process itself for --help and --version, as QCommandLineParser does.
    static std::optional<SimOptions> Parse(const QStringList &arguments, QString *error);
};

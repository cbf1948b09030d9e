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

    int Devices = 3;
    int Family = 1;
    int DelayMs = 0;
    int Pack = 1; // frames per datagram
    bool Split = false; // every frame cut over two datagrams
    bool Junk = false; // stray text before and between frames
    bool MixOtherFamily = false;
    bool FailChanges = false;
    QSet<int> Silent; // device numbers, from 1, that never answer
    bool ReplyToSender = false;
    bool EmptyMail = false;
    bool LongNameToView = false;
    QString User = QStringLiteral("admin");
    QString Password = QStringLiteral("admin123");
    quint16 Port = 65531;
    quint16 ToolPort = 65530;
    bool Verbose = false;

    // Parses the command line; on a bad value returns nullopt and a one-line message in error.
    // Exits the process itself for --help and --version, as QCommandLineParser does.
    static std::optional<SimOptions> Parse(const QStringList &arguments, QString *error);
};

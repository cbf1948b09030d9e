#pragma once

#include "Configuration.h"
#include "core/MailSettings.h"

#include <QString>

// The two ways config.ini can stop the program.
struct ConfigError
{
    enum class Kind { None, ReadError, ParameterError };

    Kind kind = Kind::None;
    QString path;

    bool IsError() const { return kind != Kind::None; }
    // "Impossibile leggere il file " / "Errore nei parametri del file " + the full path.
    QString Message() const;

    static ConfigError Read(const QString &path) { return { Kind::ReadError, path }; }
    static ConfigError Parameter(const QString &path) { return { Kind::ParameterError, path }; }
};

// config.ini in workingDirectory, joined with the platform's own separator.
QString ConfigPath(const QString &workingDirectory);

// "Type" of section "application": rounded half to even, 1 or 2; the family and its prefix go
// into configuration.
ConfigError ReadFamily(const QString &path, Configuration &configuration);

// The eleven keys of section "mail_" + applicationType, in their order, each checked.
ConfigError LoadMailDefaults(const QString &path, qint16 applicationType, MailSettings &defaults);

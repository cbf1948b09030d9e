/*
 * Sets up a temporary working directory holding a config.ini: an application section with the
 * given type, two identical mail sections, and then any extra bytes appended after them. The
 * directory lives as long as the fixture object, and QTemporaryDir removes it by default when the
 * fixture is destroyed. Path gives the file's name with native separators.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A working directory holding a valid config.ini for one device family.
class ConfigFixture
{
public:
    explicit ConfigFixture(int applicationType = 1, const QByteArray &extra = QByteArray())
    {
        QFile file(Path());
        // If the file cannot be opened, nothing is written and the directory holds no config.ini.
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("[application]\nType=" + QByteArray::number(applicationType) + "\n");
        for (const char *section : { "mail_1", "mail_2" }) {
            file.write(QByteArray("[") + section + "]\n");
            file.write("SendYes=1\nServerAddress=192.168.1.20\nAccount=allarmi\nDomain=esempio.it\n"
                       "nametoview=Impianto\nPassword=segreta1\nGatewayAddress=192.168.1.1\n"
                       "Mask=255.255.255.0\nSenderAddress=impianto@esempio.it\n"
                       "ReceiverAddress=custode@esempio.it\nAuthentication=0\n");
        }
        file.write(extra);
    }

    QString Directory() const { return m_dir.path(); }
    QString Path() const { return QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("config.ini"))); }

private:
    QTemporaryDir m_dir;
};

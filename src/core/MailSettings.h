#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A device's e-mail (SMTP) settings. The member order is the wire order in both directions.
struct MailSettings
{
    QString ServerAddress;
    QString Account;
    QString Domain;
    QString Password;
    QString SenderAddress;
    QString ReceiverAddress;
    QString GatewayAddress;
    QString Mask;
    bool SendYes = false;
    bool Authentication = false;
    QString NameToView;

    static constexpr int FieldCount = 11;

    // Reads payload fields 2 to 12 of an "SMTP%" reply (field 1 is the MAC); fields after the
    // twelfth are ignored. A flag is true only for exactly "1". nullopt for fewer than twelve fields.
    static std::optional<MailSettings> FromReplyFields(const QStringList &payloadFields);

    // The eleven texts in wire order, flags written "1"/"0".
    QStringList ToWireFields() const;
    // The same, as the mail dialog would send them.
    struct MailSettingsTexts Texts() const;

    friend bool operator==(const MailSettings &a, const MailSettings &b);
    friend bool operator!=(const MailSettings &a, const MailSettings &b) { return !(a == b); }
};

// The eleven texts that the mail dialog sends, in wire order.
struct MailSettingsTexts
{
    QString ServerAddress;
    QString Account;
    QString Domain;
    QString Password;
    QString SenderAddress;
    QString ReceiverAddress;
    QString GatewayAddress;
    QString Mask;
    QString SendYes;
    QString Authentication;
    QString NameToView;
};

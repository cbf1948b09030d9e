/*
 * Builds the texts of the change and read requests: each looks up the setting's row in the setting
 * table, gathers the fields, joins them with commas and hands the keyword and fields to
 * Protocol::BuildRequest.
 */
#include "ChangeSender.h"

#include "Protocol.h"
#include "core/MailSettings.h"
#include "devices/DeviceRecord.h"

QString BuildChangeRequest(Setting setting, const DeviceRecord &record, const QStringList &values)
{
    const SettingRow &row = Settings::Row(setting);
    QStringList fields { record.Mac };
    // The listed current value goes directly after the MAC, so a name change reads MAC, old name,
    // new name.
    switch (row.Current) {
    case CurrentValue::Name:
        fields.append(record.Name);
        break;
    case CurrentValue::IpAddress:
        fields.append(record.IpAddress);
        break;
    case CurrentValue::None:
        break;
    }
    if (row.Fields.size() == 1)
        fields.append(Settings::Prepared(setting, values.value(0)));
    else
        fields.append(values);
    return Protocol::BuildRequest(QLatin1String(row.ChangeKeyword), fields.join(QLatin1Char(',')));
}

QString BuildMailChangeRequest(const QString &mac, const MailSettingsTexts &t)
{
    const QStringList fields { mac, t.ServerAddress, t.Account, t.Domain, t.Password, t.SenderAddress,
        t.ReceiverAddress, t.GatewayAddress, t.Mask, t.SendYes, t.Authentication, t.NameToView };
    return Protocol::BuildRequest(
        QLatin1String(Settings::Row(Setting::Mail).ChangeKeyword), fields.join(QLatin1Char(',')));
}

QString BuildReadRequest(Setting setting, const QString &mac)
{
    return Protocol::BuildRequest(QLatin1String(Settings::Row(setting).ReadRequest), mac);
}

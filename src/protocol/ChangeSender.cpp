#include "ChangeSender.h"

#include "DeviceLink.h"
#include "Protocol.h"
#include "RequestSender.h"
#include "core/AppState.h"
#include "core/MailSettings.h"
#include "core/PlainText.h"
#include "validation/Validation.h"

QString PreparedNewValue(qint16 changeMode, const QString &text4)
{
    switch (changeMode) {
    case 1:
        return TrimSpaces(text4).left(20);
    case 2:
        return NormalizeDotted(TrimSpaces(text4), 4);
    case 4:
        return TrimSpaces(text4).left(40);
    default:
        return QString();
    }
}

std::optional<QString> BuildChangeRequest(qint16 changeMode, const DeviceRecord &record, const QString &text1,
    const QString &text2, const QString &text3, const QString &text4)
{
    const QChar comma = QLatin1Char(',');
    switch (changeMode) {
    case 1:
        return Protocol::BuildRequest(
            Protocol::ChangeName, record.Mac + comma + record.Name + comma + PreparedNewValue(changeMode, text4));
    case 2:
        return Protocol::BuildRequest(
            Protocol::ChangeIp, record.Mac + comma + record.IpAddress + comma + PreparedNewValue(changeMode, text4));
    case 3:
        return Protocol::BuildRequest(
            Protocol::ChangeLogin, record.Mac + comma + text1 + comma + text2 + comma + text3 + comma + text4);
    case 4:
        return Protocol::BuildRequest(
            Protocol::ChangeAlarmName, record.Mac + comma + PreparedNewValue(changeMode, text4));
    default:
        return std::nullopt;
    }
}

void SendChange(const AppState &state, RequestSender &sender, int deviceIndex, const QString &text1,
    const QString &text2, const QString &text3, const QString &text4)
{
    const DeviceRecord *record = state.Devices.Record(deviceIndex);
    if (!record)
        return;
    const std::optional<QString> request = BuildChangeRequest(state.ChangeMode, *record, text1, text2, text3, text4);
    ChangeKind kind;
    if (!request || !ChangeKindOfMode(state.ChangeMode, kind)) {
        // An unknown mode sends nothing, but the socket is still prepared as for any change.
        sender.Link().SetDestination(QLatin1String(Protocol::BroadcastAddress));
        sender.EnsureBound();
        return;
    }
    sender.SendChange(kind, *record, *request);
}

void SendMailSettings(RequestSender &sender, const DeviceRecord &device, const MailSettingsTexts &texts)
{
    sender.SendChange(ChangeKind::Mail, device, BuildMailChangeRequest(device.Mac, texts));
}

QString BuildMailChangeRequest(const QString &mac, const MailSettingsTexts &t)
{
    const QStringList fields { mac, t.ServerAddress, t.Account, t.Domain, t.Password, t.SenderAddress,
        t.ReceiverAddress, t.GatewayAddress, t.Mask, t.SendYes, t.Authentication, t.NameToView };
    return Protocol::BuildRequest(Protocol::ChangeMail, fields.join(QLatin1Char(',')));
}

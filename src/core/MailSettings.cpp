/*
 * Converts a device's mail settings between a reply's fields, the wire's field list and the
 * dialog's texts, and compares two of them. FromReplyFields reads by fixed index, and ToWireFields
 * and Texts write the members in declaration order. The indexes, the member order and the two
 * brace lists must therefore change together.
 */
#include "MailSettings.h"

std::optional<MailSettings> MailSettings::FromReplyFields(const QStringList &payloadFields)
{
    // FieldCount + 1 = 12: index 0 holds the MAC and indexes 1 to 11 hold the settings, so a reply
    // of only eleven fields is refused.
    if (payloadFields.size() < FieldCount + 1)
        return std::nullopt;

    // Any other text, such as "true" or " 1", reads as false.
    const auto flag = [](const QString &text) { return text == QLatin1String("1"); };
    MailSettings settings;
    settings.ServerAddress = payloadFields.at(1);
    settings.Account = payloadFields.at(2);
    settings.Domain = payloadFields.at(3);
    settings.Password = payloadFields.at(4);
    settings.SenderAddress = payloadFields.at(5);
    settings.ReceiverAddress = payloadFields.at(6);
    settings.GatewayAddress = payloadFields.at(7);
    settings.Mask = payloadFields.at(8);
    settings.SendYes = flag(payloadFields.at(9));
    settings.Authentication = flag(payloadFields.at(10));
    settings.NameToView = payloadFields.at(11);
    return settings;
}

QStringList MailSettings::ToWireFields() const
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return { ServerAddress, Account, Domain, Password, SenderAddress, ReceiverAddress, GatewayAddress, Mask,
        flag(SendYes), flag(Authentication), NameToView };
}

MailSettingsTexts MailSettings::Texts() const
{
    // Aggregate initialisation fills MailSettingsTexts in member order, so these values line up
    // with its fields only while both structs keep the wire order.
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return { ServerAddress, Account, Domain, Password, SenderAddress, ReceiverAddress, GatewayAddress, Mask,
        flag(SendYes), flag(Authentication), NameToView };
}

bool operator==(const MailSettings &a, const MailSettings &b)
{
    // Every member counts, the password included.
    return a.ServerAddress == b.ServerAddress && a.Account == b.Account && a.Domain == b.Domain
        && a.Password == b.Password && a.SenderAddress == b.SenderAddress && a.ReceiverAddress == b.ReceiverAddress
        && a.GatewayAddress == b.GatewayAddress && a.Mask == b.Mask && a.SendYes == b.SendYes
        && a.Authentication == b.Authentication && a.NameToView == b.NameToView;
}

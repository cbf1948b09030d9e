#pragma once

#include <QString>

// What the device operations tell the operator before anything is sent, shared by the window's
// buttons and the command line.
namespace DeviceTexts {
// Asked before the mail settings are read from a device of family 2.
inline const QString MailConfirm = QStringLiteral("Invio MAIL attivabile solo per il modello con soglia");
// The alarm name exists only on devices of family 2.
inline const QString NotAvailable = QStringLiteral("Opzione non prevista");
} // namespace DeviceTexts

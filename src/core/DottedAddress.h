#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Texts of dot-separated decimal numbers: the devices' IPv4 addresses (four numbers) and their
// MACs (six), as the dialogs, the devices' replies and config.ini write them.

// Dot-separated decimal numbers 0..255, exactly fieldCount of them, not all 0 and not all 255.
// Nothing is trimmed; leading zeros do not count. Never fails: any text at all yields true or false.
bool IsDottedAddress(QStringView text, int fieldCount);

// Reads each piece as a decimal number and writes it back plainly: "192.168.001.010" gives
// "192.168.1.10". Only the first n pieces are kept; spaces around a piece are ignored and a piece
// that is no number reads as 0 (callers check the text first).
QString NormalizeDotted(const QString &text, qint16 n);

// The numbers of a dotted address (IsDottedAddress with fieldCount fields) as one number, the
// first field the most significant: addresses sorted by it are in the order of their fields.
// nullopt for a text that is no such address.
std::optional<quint64> DottedValue(QStringView text, int fieldCount);

#pragma once

#include <QString>

// A MAC as typed by the operator and a MAC as a device reported it are the same device when they
// name the same six numbers: "10.20.30.40.0.07" finds the device that says "10.20.30.40.0.7".
// The device's own text is still what every request carries.
QString CanonicalMac(const QString &mac);

#pragma once

#include <QString>
#include <optional>

// Names for several devices at once, from a pattern with a counter:
//   {n}      the counter: Sensore {n} gives Sensore 1, Sensore 2 ...
//   {n:03}   the counter written with at least 3 digits, zeros in front: Nodo {n:03} gives Nodo 001
//   {{ }}    a brace itself
// Anything else is copied as it stands; every name is then checked as the name dialog checks it.
namespace NamePattern {

// The name for this counter; nullopt, with error saying why, for a pattern that is not one.
std::optional<QString> Expand(const QString &pattern, int counter, QString *error = nullptr);

} // namespace NamePattern

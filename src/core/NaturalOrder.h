#pragma once

#include <QStringView>

// The order people expect of names and version texts, whatever the machine's locale: runs of
// digits by their value ("Nodo2" before "Nodo10"), the rest without regard to case, and the case
// only to part texts equal otherwise. Negative, zero or positive, as a comparison.
int NaturalCompare(QStringView a, QStringView b);

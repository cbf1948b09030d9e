#pragma once

#include "DiagnosisReport.h"

#include <QStringList>

// The sections the program reads and their keys: "application" with "Type" and the optional
// "Language", and one mail section per family ("mail_1", "mail_2") with the eleven mail defaults,
// in the order they are read.
QStringList ReadSections();
QStringList KeysOfSection(const QString &section);

// config.ini at path as the program reads it at start-up: whether it is there, the family it
// names, the message that would stop the program, the keys missing from the mail section of
// mailFamily (the file's own family when 0), and every line the program never reads.
// Family and Source are left for the caller, who knows which family is in force.
ConfigReport CheckConfig(const QString &path, int mailFamily = 0);

#pragma once

#include "Language.h"

#include <QString>
#include <QStringList>
#include <QTranslator>

// The texts of a run in one language, installed in the application for as long as this lives: the
// programs' own, built into them (":/i18n/lumiscan_<code>.qm"), and Qt's own (the file dialog, the
// input fields' context menu, the standard buttons) from qtbase_<code>.qm.
class Translations
{
public:
    Translations() = default;
    Translations(const Translations &) = delete;
    Translations &operator=(const Translations &) = delete;
    ~Translations();

    // Both for language, in place of what an earlier call installed. Needs the QCoreApplication.
    void Install(Language language);

    // The file Qt's own texts come from; empty when none was found, and Qt then speaks English.
    QString QtFile() const { return m_qtFile; }

    // Where Qt's own texts are looked for, in this order: beside the program (the Windows deploy
    // folder), its translations folder (as windeployqt lays them out), then Qt's own translations
    // folder (QLibraryInfo's; on Debian, qt6-translations-l10n's).
    static QStringList QtFolders();

private:
    void Remove();

    QTranslator m_program;
    QTranslator m_qt;
    bool m_programInstalled = false;
    QString m_qtFile;
};

#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

Translations::~Translations()
{
    Remove();
}

void Translations::Install(Language language)
{
    Remove();
    const QString code = LanguageCode(language);
    // Italian is the texts' own language: its file holds only what the source cannot say, the
    // forms of a number's plural.
    if (m_program.load(QStringLiteral(":/i18n/lumiscan_") + code + QStringLiteral(".qm")))
        m_programInstalled = QCoreApplication::installTranslator(&m_program);

    // Only the exact file: QTranslator's own search would settle for qtbase.qm or another language's.
    const QString name = QStringLiteral("qtbase_") + code + QStringLiteral(".qm");
    for (const QString &folder : QtFolders()) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile() && m_qt.load(path) && QCoreApplication::installTranslator(&m_qt)) {
            m_qtFile = path;
            break;
        }
    }
}

QStringList Translations::QtFolders()
{
    const QString program = QCoreApplication::applicationDirPath();
    return { program, QDir(program).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) };
}

void Translations::Remove()
{
    if (m_programInstalled)
        QCoreApplication::removeTranslator(&m_program);
    m_programInstalled = false;
    if (!m_qtFile.isEmpty())
        QCoreApplication::removeTranslator(&m_qt);
    m_qtFile.clear();
}

/*
 * Registers the two bundled font files once, then hands out fonts of that family, with Arial and
 * Helvetica as fallbacks, to single widgets and to the whole application.
 */
#include "BundledFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

QString BundledFont::Family()
{
    // Loaded once: the database keeps the faces for the life of the program.
    static const QString family = [] {
        QString name;
        for (const QString &file :
            { QStringLiteral(":/fonts/LumiscanSans-Regular.ttf"), QStringLiteral(":/fonts/LumiscanSans-Bold.ttf") }) {
            const QStringList families
                = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file));
            // The first file that yields a family names it. A file that fails to load gives an
            // empty list and is skipped, so the name stays empty only when neither file loaded.
            if (name.isEmpty() && !families.isEmpty())
                name = families.first();
        }
        return name;
    }();
    return family;
}

QFont BundledFont::Font(double pointSize)
{
    QFont font;
    font.setFamilies({ Family(), QStringLiteral("Arial"), QStringLiteral("Helvetica") });
    font.setPointSizeF(pointSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void BundledFont::UseForApplication()
{
    // Without the bundled face the platform's default font is left as it is.
    if (!Family().isEmpty())
        QApplication::setFont(Font(ApplicationPointSize));
}

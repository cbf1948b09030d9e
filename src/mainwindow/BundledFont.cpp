#include "BundledFont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

QString BundledFont::Family()
{
    // Loaded once: the database keeps the faces for the life of the program.
    static const QString family = [] {
        QString name;
        for (const QString &file : { QStringLiteral(":/fonts/LiberationSans-Regular.ttf"),
                 QStringLiteral(":/fonts/LiberationSans-Bold.ttf") }) {
            const QStringList families
                = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file));
            if (name.isEmpty() && !families.isEmpty())
                name = families.first();
        }
        return name;
    }();
    return family;
}

void BundledFont::UseForApplication()
{
    const QString family = Family();
    if (family.isEmpty())
        return;
    QFont font(family);
    font.setPointSizeF(ApplicationPointSize);
    QApplication::setFont(font);
}

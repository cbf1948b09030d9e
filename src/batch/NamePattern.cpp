/*
 * Expands a name pattern left to right for one counter value. Doubled braces give one brace. A {n}
 * or {n:0D} field gives the counter padded with zeros to D digits. Any other character is copied
 * as it stands. A stray "}" or a malformed field fails with a translated reason.
 */
#include "NamePattern.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace NamePattern {

std::optional<QString> Expand(const QString &pattern, int counter, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The match is anchored at the brace. The width digit must be 1 to 9, so {n:00} and {n:10} are
    // refused.
    static const QRegularExpression field(QStringLiteral("^\\{n(?::0([1-9]))?\\}"));
    QString name;
    for (qsizetype i = 0; i < pattern.size();) {
        const QStringView rest = QStringView(pattern).mid(i);
        // Doubled braces are tested before a field, so "{{n}}" gives the text "{n}".
        if (rest.startsWith(QLatin1String("{{")) || rest.startsWith(QLatin1String("}}"))) {
            name += rest.at(0);
            i += 2;
            continue;
        }
        if (rest.startsWith(QLatin1Char('{'))) {
            const QRegularExpressionMatch match = field.match(rest);
            if (!match.hasMatch())
                return fail(QCoreApplication::translate("NamePattern",
                    "schema non valido: dopo \"{\" si scrive n, n:02, n:03 ... e \"}\" (\"{{\" per la parentesi "
                    "stessa)"));
            const int width = match.captured(1).isEmpty() ? 0 : match.captured(1).toInt();
            // For counter 7, {n:03} gives width 3 and the text "007". For plain {n} the width is 0
            // and no zeros are added.
            name += QStringLiteral("%1").arg(counter, width, 10, QLatin1Char('0'));
            i += match.capturedLength();
            continue;
        }
        if (rest.startsWith(QLatin1Char('}')))
            return fail(QCoreApplication::translate(
                "NamePattern", "schema non valido: \"}\" senza \"{\" (\"}}\" per la parentesi stessa)"));
        name += rest.at(0);
        ++i;
    }
    return name;
}

} // namespace NamePattern

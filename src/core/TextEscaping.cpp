#include "TextEscaping.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

bool IsControl(char32_t c)
{
    // U+0000 to U+001F and U+007F to U+009F.
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

// Characters that show nothing, or move the text about, when printed as they are.
bool NeedsEscape(char32_t c)
{
    // Wider than IsControl: format characters such as U+200E and the separators U+2028 and U+2029
    // are escaped too.
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate: // a lone one: a pair is read as one character
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// Walks text character by character: a surrogate pair is one character, a lone surrogate too.
template<typename Visit> void ForEachCharacter(QStringView text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        // A high surrogate pairs only with a low one right after it; otherwise it goes to the
        // callback alone.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // The callback returns false to stop the walk.
            if (!visit(QChar::surrogateToUcs4(unit, text.at(i + 1)), text.mid(i, 2)))
                return;
            ++i;
        } else if (!visit(char32_t(unit.unicode()), text.mid(i, 1))) {
            return;
        }
    }
}

QString Escape(char32_t c)
{
    switch (c) {
    case '\t':
        return QStringLiteral("\\t");
    case '\n':
        return QStringLiteral("\\n");
    case '\r':
        return QStringLiteral("\\r");
    default:
        break;
    }
    return c > 0xffff ? QStringLiteral("\\U") + QString::number(uint(c), 16).rightJustified(8, QLatin1Char('0'))
                      : QStringLiteral("\\u") + QString::number(uint(c), 16).rightJustified(4, QLatin1Char('0'));
}

} // namespace

QString EscapedText(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    ForEachCharacter(text, [&](char32_t c, QStringView units) {
        if (NeedsEscape(c))
            shown += Escape(c);
        else
            shown += units;
        return true;
    });
    return shown;
}

QString EscapedControlCharacters(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    ForEachCharacter(text, [&](char32_t c, QStringView units) {
        if (IsControl(c))
            shown += Escape(c);
        else
            shown += units;
        return true;
    });
    return shown;
}

int ControlCharacterPosition(QStringView text)
{
    int position = 0;
    bool found = false;
    ForEachCharacter(text, [&](char32_t c, QStringView) {
        // position counts every character seen, so when the walk stops it is the control
        // character's position from 1.
        ++position;
        found = IsControl(c);
        return !found;
    });
    // When the walk ends without a control character, position is only the count, hence the 0.
    return found ? position : 0;
}

QString CheckControlCharacters(QStringView text, bool secret)
{
    const int position = ControlCharacterPosition(text);
    if (position == 0)
        return QString();
    QString where = QCoreApplication::translate("TextEscaping", "carattere %1").arg(position);
    // A secret's characters are never shown, not even one that cannot be typed.
    if (!secret) {
        int at = 0;
        ForEachCharacter(text, [&](char32_t c, QStringView) {
            // A second walk finds the character at that position to show its escape.
            if (++at == position)
                where += QStringLiteral(": ") + Escape(c);
            return at < position;
        });
    }
    return QCoreApplication::translate("TextEscaping", "Valore non valido: caratteri di controllo non consentiti (%1)")
        .arg(where);
}

QString OneLine(const QString &text)
{
    // A run of CR and LF, with the white space around it, becomes one space: "a \r\n\r\n b" gives
    // "a b".
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return QString(text).replace(breaks, QStringLiteral(" "));
}

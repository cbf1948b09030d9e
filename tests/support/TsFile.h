#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// A Qt Linguist .ts file as lupdate writes it: its languages and every message, with what a
// translator left in it.
struct TsMessage
{
    QString Context;
    QString Source;
    QString Comment;
    bool Numerus = false;
    QStringList Translations; // one per plural form; one for an ordinary message
    QString Type; // "unfinished", "vanished", "obsolete"; empty when finished
};

struct TsFile
{
    QString Language;
    QString SourceLanguage;
    QList<TsMessage> Messages;
    QString Error; // empty when the file was read whole

    static TsFile Read(const QString &path)
    {
        TsFile ts;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ts.Error = path + QStringLiteral(": ") + file.errorString();
            return ts;
        }
        QXmlStreamReader xml(&file);
        QString context;
        TsMessage message;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const auto name = xml.name();
            if (name == QLatin1String("TS")) {
                ts.Language = xml.attributes().value(QLatin1String("language")).toString();
                ts.SourceLanguage = xml.attributes().value(QLatin1String("sourcelanguage")).toString();
            } else if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                message = TsMessage();
                message.Context = context;
                message.Numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            } else if (name == QLatin1String("source")) {
                message.Source = ReadText(xml);
            } else if (name == QLatin1String("comment")) {
                message.Comment = ReadText(xml);
            } else if (name == QLatin1String("translation")) {
                message.Type = xml.attributes().value(QLatin1String("type")).toString();
                if (!message.Numerus)
                    message.Translations << ReadText(xml);
                else
                    ReadForms(xml, message.Translations);
                ts.Messages << message;
            }
        }
        if (xml.hasError())
            ts.Error = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
        return ts;
    }

private:
    // The element's text, with the characters XML cannot hold, which lupdate writes as
    // <byte value="xd"/> (a carriage return), put back.
    static QString ReadText(QXmlStreamReader &xml)
    {
        QString text;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isCharacters()) {
                text += xml.text();
            } else if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("byte")) {
                    const QString value = xml.attributes().value(QLatin1String("value")).toString();
                    bool ok = false;
                    const uint code
                        = value.startsWith(QLatin1Char('x')) ? value.mid(1).toUInt(&ok, 16) : value.toUInt(&ok);
                    if (ok)
                        text += QChar(char16_t(code));
                }
                xml.skipCurrentElement();
            } else if (xml.isEndElement()) {
                break;
            }
        }
        return text;
    }

    static void ReadForms(QXmlStreamReader &xml, QStringList &forms)
    {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("numerusform"))
                forms << ReadText(xml);
            else
                xml.skipCurrentElement();
        }
    }
};

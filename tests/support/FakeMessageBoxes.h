#pragma once

#include "core/MessageBoxes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Records every message instead of showing it; Confirm answers ConfirmAnswer.
class FakeMessageBoxes : public MessageBoxes
{
public:
    enum class Icon { Critical, Information, Exclamation, Question };
    struct Shown
    {
        Icon icon;
        QString text;
    };

    void Critical(const QString &text) override { Record(Icon::Critical, text); }
    void Information(const QString &text) override { Record(Icon::Information, text); }
    void Exclamation(const QString &text) override { Record(Icon::Exclamation, text); }
    bool Confirm(const QString &text) override
    {
        Record(Icon::Question, text);
        return ConfirmAnswer;
    }

    QString LastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    QStringList Texts() const
    {
        QStringList texts;
        for (const Shown &one : shown)
            texts << one.text;
        return texts;
    }
    void Clear() { shown.clear(); }

    QList<Shown> shown;
    bool ConfirmAnswer = true;
    // Runs while a message "is on screen", as a modal box would let events run.
    std::function<void()> WhileShown;

private:
    void Record(Icon icon, const QString &text)
    {
        shown.append({ icon, text });
        if (WhileShown)
            WhileShown();
    }
};

#pragma once

#include <QString>

// Everything the operator is told goes through here: the Qt implementation shows a modal box
// titled "LUM"; tests put a recording fake in its place.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;

    virtual void Critical(const QString &text) = 0;
    virtual void Information(const QString &text) = 0;
    virtual void Exclamation(const QString &text) = 0;
    // OK/Cancel question with the information icon, OK the default; true for OK.
    virtual bool Confirm(const QString &text) = 0;
};

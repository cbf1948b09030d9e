#pragma once

#include "core/MessageBoxes.h"

// Modal QMessageBox titled "LUM", over whichever of the tool's windows is active.
class QtMessageBoxes : public MessageBoxes
{
public:
    void Critical(const QString &text) override;
    void Information(const QString &text) override;
    void Exclamation(const QString &text) override;
    bool Confirm(const QString &text) override;
};

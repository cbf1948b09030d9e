#pragma once

#include "DeviceLink.h"
#include "PendingChanges.h"

#include <QString>
#include <functional>

struct AppState;
class MessageBoxes;

// The answers to read requests the main window is waiting for: set when a request goes out,
// cleared when the answer opens its dialog. Only the device that was asked, its MAC on the adapter
// the request left by, can answer: another device's reply is stored, but opens nothing. An answer
// that comes while a dialog is open waits until it has closed, then opens.
struct PendingRequests
{
    bool MailRequestPending = false;
    DeviceKey MailRequestDevice;
    bool MailAnswerWaiting = false;
    bool AlarmNameRequestPending = false;
    DeviceKey AlarmNameRequestDevice;
    bool AlarmNameAnswerWaiting = false;

    void AskedMailSettings(const DeviceKey &device)
    {
        MailRequestPending = true;
        MailRequestDevice = device;
        MailAnswerWaiting = false;
    }
    void AskedAlarmName(const DeviceKey &device)
    {
        AlarmNameRequestPending = true;
        AlarmNameRequestDevice = device;
        AlarmNameAnswerWaiting = false;
    }
};

// Recognises one reply frame and acts on it: lists new devices, reports the outcome of changes,
// stores the answers to read requests and opens the dialogs that follow them.
class ReplyDispatcher
{
public:
    // What the dispatcher needs from the window that owns it.
    struct Hooks
    {
        // A dialog or message box opened by a button is on screen: the answers to read requests
        // wait until it has closed, so that no dialog opens on top of it.
        std::function<bool()> IsModalOpen;
        // Shows the alarm-name dialog modally for the device at this table index (ChangeMode is already 4).
        std::function<void(int)> ShowAlarmNameDialog;
        // Shows the mail dialog modally for the device at this table index.
        std::function<void(int)> ShowMailDialog;
        // When set, told of every acknowledgement that answers a change sent (the device at this
        // table index accepted it or not) in place of the operator's message boxes.
        std::function<void(ChangeKind, int, bool)> ChangeAnswered;
    };

    ReplyDispatcher(
        AppState &state, MessageBoxes &messages, PendingRequests &pending, PendingChanges &changes, Hooks hooks = {});

    // adapterIndex: the adapter the frame arrived on. With the MAC it names the device: a device it
    // lists keeps it, and only frames that arrive there are that device's.
    void HandleFrame(const QString &frame, int adapterIndex = 0);

    // Opens the dialog of an answer that came while another dialog was open, once none is.
    void OpenWaitingAnswers();

    // A new search began: a full table may be reported once more.
    void SearchStarted() { m_fullTableReported = false; }

    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // How an adapter index reads for people ("eth0", "Ethernet 2"): kept with each new device.
    void SetAdapterNames(std::function<QString(int)> names) { m_adapterNames = std::move(names); }
    // An adapter's IPv4 subnets: kept with each new device, to tell an address no subnet holds.
    void SetAdapterSubnets(std::function<QList<AdapterSubnet>(int)> subnets) { m_adapterSubnets = std::move(subnets); }
    // The adapters the current search went out of: a device is listed only from there. Unset, or
    // unscoped, every adapter is.
    void SetSearchScope(std::function<SearchScope()> scope) { m_searchScope = std::move(scope); }

private:
    void HandleUnlisted(const QString &head, const QStringList &fields, int adapterIndex);
    void HandleListed(const QString &head, const QStringList &fields, int index);
    void Acknowledged(ChangeKind kind, int index, bool accepted);
    bool ModalOpen() const { return m_hooks.IsModalOpen && m_hooks.IsModalOpen(); }
    void OpenMailDialog(int index);
    void OpenAlarmNameDialog(int index);

    AppState &m_state;
    MessageBoxes &m_messages;
    PendingRequests &m_pending;
    PendingChanges &m_changes;
    Hooks m_hooks;
    std::function<QString(int)> m_adapterNames;
    std::function<QList<AdapterSubnet>(int)> m_adapterSubnets;
    std::function<SearchScope()> m_searchScope;
    bool m_fullTableReported = false;
};

namespace ReplyTexts {
inline const QString ChangeDone = QStringLiteral("Variazione eseguita");
inline const QString ChangeDoneRefresh
    = QStringLiteral("Variazione eseguita: attendere qualche secondo ed eseguire un refresh");
inline const QString ChangeFailed = QStringLiteral("Variazione fallita");
inline const QString TableFull
    = QStringLiteral("Impossibile visualizzare pi\u00f9 di 255 dispositivi: scollegarne qualcuno per vederne di nuovi");
} // namespace ReplyTexts

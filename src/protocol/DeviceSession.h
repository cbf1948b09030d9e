#pragma once

#include "FrameCutter.h"
#include "ReplyDispatcher.h"
#include "RequestSender.h"

struct AppState;
class DeviceLink;
class MessageBoxes;

// The tool's side of the conversation with the devices, without any window: the search, the
// receive buffer and what its frames cause, the read requests and the changes awaiting their
// answers. The main window drives it from its buttons and its tick; the command line from its
// own loop.
class DeviceSession
{
public:
    DeviceSession(AppState &state, DeviceLink &link, MessageBoxes &messages);
    DeviceSession(const DeviceSession &) = delete;
    DeviceSession &operator=(const DeviceSession &) = delete;

    // Binds the port if it is still closed, empties the table, the receive buffer and the
    // selection, and broadcasts "?WHORU". False, with nothing emptied, when the port could not be
    // bound: without it no reply can ever be heard.
    bool Search();

    // Opens what an answer that waited for a dialog to close opens; then cuts every complete frame
    // out of the receive buffer and handles it, in order. The buffer is re-read after every frame:
    // text arriving while a frame waits in a dialog is kept.
    void HandleReceived();

    // "?WSMTP" / "?WIONM" to the device at deviceIndex; only a request that really left makes the
    // device's answer open its dialog.
    bool AskMailSettings(int deviceIndex);
    bool AskAlarmName(int deviceIndex);

    RequestSender &Sender() { return m_sender; }
    FrameCutter &ReceiveBuffer() { return m_receiveBuffer; }
    PendingRequests &Pending() { return m_pending; }
    ReplyDispatcher &Dispatcher() { return m_dispatcher; }

private:
    AppState &m_state;
    RequestSender m_sender;
    FrameCutter m_receiveBuffer;
    PendingRequests m_pending;
    ReplyDispatcher m_dispatcher;
};

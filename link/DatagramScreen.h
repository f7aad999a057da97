#pragma once

struct _ENetHost;
struct _ENetEvent;

namespace kf::link {

// Sees every datagram a host receives before ENet does (ENet's intercept hook).
// ENet hands the hook only the host, so screens are found by their host here.
class DatagramScreen {
public:
    DatagramScreen() = default;
    virtual ~DatagramScreen();
    DatagramScreen(const DatagramScreen&) = delete;
    DatagramScreen& operator=(const DatagramScreen&) = delete;

    // Screens what `host` receives from now on, until detach() or the end of this screen.
    // The host may be destroyed before its screen.
    void attach(_ENetHost* host);
    void detach();

protected:
    // The datagram is in host.receivedData / receivedDataLength, from host.receivedAddress.
    // True: it was handled here and ENet must not see it.
    virtual bool screen(_ENetHost& host) = 0;

private:
    friend int screenDatagram(_ENetHost* host, _ENetEvent* event);

    _ENetHost* host_ = nullptr;
};

}  // namespace kf::link

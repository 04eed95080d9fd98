#pragma once
// Whether the machine is connected to a network beyond itself: some
// interface other than loopback is up and running with an address. Tests
// replace the probe, since the answer depends on the machine.
namespace Platform {

bool InternetGetConnectedState();

using ConnectedStateProbe = bool (*)();
// Null restores the probe of the interfaces.
void SetConnectedStateProbe(ConnectedStateProbe pfnProbe);

} // namespace Platform

#pragma once
// The menu "Simulation": one checkable action per source of the simulated instrument, so one run
// of the program can measure several samples. Only a transport with simulation controls gets it.
#include <QMenuBar>

#include "link/usb_transport.h"

namespace ztmca {

// Adds the menu when the transport is simulated; does nothing otherwise.
void AddSimulationMenu(QMenuBar& menuBar, UsbTransport& transport);

}  // namespace ztmca

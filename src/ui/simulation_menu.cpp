/*
 * Adds a Simulation menu, but only when the transport offers a simulation control. The menu has
 * one checkable item per source, with the current source checked. The exclusive action group keeps
 * a single item checked, and triggering an item switches the simulation to that source.
 */
#include "ui/simulation_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace ztmca {

void AddSimulationMenu(QMenuBar& menuBar, UsbTransport& transport) {
    SimulationControl* simulation = transport.Simulation();
    if (!simulation) return;
    QMenu* menu = menuBar.addMenu(QStringLiteral("Simulation"));
    menu->setObjectName(QStringLiteral("Simulation"));
    menu->menuAction()->setObjectName(QStringLiteral("SimulationAction"));
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    const std::string current = simulation->CurrentSource();
    for (const std::string& name : simulation->SourceNames()) {
        QAction* action = menu->addAction(QStringLiteral("Source: %1").arg(QString::fromStdString(name)));
        action->setObjectName(QStringLiteral("Source_%1").arg(QString::fromStdString(name)));
        action->setCheckable(true);
        action->setChecked(name == current);
        group->addAction(action);
        // name is captured by copy so each action keeps its own source after the loop. Using menu
        // as the context object ends the connection when the menu is destroyed.
        QObject::connect(action, &QAction::triggered, menu, [simulation, name] { simulation->ChooseSource(name); });
    }
}

}  // namespace ztmca

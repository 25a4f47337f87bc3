// TVNP_ProducerGui: the GUIs of the producer's screens ("Producer" and
// "ProducerButtonBar") are made in code, not read from a GUI file: a screen
// attaches its own GUI to the manager and removes and deletes it again.
// They are made only for a producer (the program started with the switch
// "producer"), whose game shows the broadcast picture on a second screen
// (the renderer's second screen wanted); every other match keeps its HUD
// and only the producer's commands. Headless (no monitor, no second screen)
// the producer's control room takes the one screen, so that its checks run
// headless; such a producer spectates all units from the match's start.
//
// Main thread only.
#pragma once

class QG_Gui;
class QG_Manager;

// The switch "producer" is given and the renderer's set-up asks for the
// producer's second screen (headless too).
bool TVNP_IsProducerSetup();
// A new empty GUI of that name in the manager's stack (null when the
// manager is null, holds one of that name already or it cannot be made).
QG_Gui* TVNP_AttachProducerGui(QG_Manager* aManager, const char* aName);
// Deactivates, removes and deletes a GUI made by TVNP_AttachProducerGui;
// aGui becomes null.
void TVNP_DetachProducerGui(QG_Manager* aManager, QG_Gui*& aGui);

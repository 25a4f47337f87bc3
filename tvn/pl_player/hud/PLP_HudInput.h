// PLP_HudInput: what the combat screen and the order palette do alike with
// the pointer: take the mouse from the world for the frame, fill the
// pointer's information box from an entry of the information texts, and
// leave an order mode on a right press. The UI handler is the process's
// (PLP_UIHandler::GetInstance); without it nothing happens. Main thread
// only.
#pragma once

#include "QC_Types.h"

class Ice;
class PLP_UnitSelection;
class QG_Device;

// The screen took the mouse this frame: the world's click is dropped.
void PLP_HudTakeMouse();
// A replay is playing (screens then change no order mode).
bool PLP_HudIsReplaying();
// The strategic map has the screen.
bool PLP_HudIsStrategicMapOpen();
// aPointer's information box shows "myHeadline" and "myDescription" of the
// entry anEntry of aTexts (each text a format given aNumber when aNumber is
// 0 or more) and the key-binding reference aShortcut (null: the entry's
// "myShortcutKey").
void PLP_HudInformationBox(QG_Device* aPointer, const Ice* aTexts, const char* anEntry, s32 aNumber = -1,
	const char* aShortcut = nullptr);
// The order mode goes back to none (not in a replay), is left, the GUIs'
// input marks are reset, the pointer takes its default look and the
// selection's observers are told; an aimed tactical aid is dropped.
void PLP_HudCancelOrderMode(PLP_UnitSelection* aSelection);

/*
 * Each function here looks up the player view, the UI handler or the cursor at the moment of the
 * call and keeps no state between calls. An absent object skips the step that needs it.
 */
#include "PLP_HudInput.h"

#include "PLP_Cursor.h"
#include "PLP_Player.h"
#include "PLP_TextFormat.h"
#include "PLP_UIHandler.h"
#include "PLP_UnitSelection.h"

#include "Ice.h"
#include "QG_Device.h"

#include <string>

void PLP_HudTakeMouse()
{
	// The UI handler's capture is the fallback, used when there is no current player view.
	if (PLP_Player* view = PLP_Player::GetCurrent())
		view->CancelWorldMouseInput();
	else if (PLP_UIHandler* ui = PLP_UIHandler::GetInstance())
		ui->CaptureMouse();
}

bool PLP_HudIsReplaying()
{
	const PLP_Player* view = PLP_Player::GetCurrent();
	return view && view->IsReplay();
}

bool PLP_HudIsStrategicMapOpen()
{
	// The strategic map does not take the screen yet.
	return false;
}

void PLP_HudInformationBox(QG_Device* aPointer, const Ice* aTexts, const char* anEntry, s32 aNumber, const char* aShortcut)
{
	QG_ToolTipInfo* info = aPointer ? aPointer->GetToolTipInfo() : nullptr;
	if (!info)
		return;
	const Ice* entry = Ice::GetMember(aTexts, anEntry, Ice::FAIL_SILENT);
	std::u16string headline = PLP_LocText(entry, "myHeadline");
	std::u16string description = PLP_LocText(entry, "myDescription");
	// Zero counts as a number to fill in; a negative one, the default, leaves both texts
	// unformatted.
	if (aNumber >= 0)
	{
		headline = PLP_FormatText(headline, { PLP_TextArg(aNumber) });
		description = PLP_FormatText(description, { PLP_TextArg(aNumber) });
	}
	const char* shortcut = aShortcut ? aShortcut : Ice::GetMemberValue(entry, "myShortcutKey", Ice::FAIL_SILENT);
	info->SetTexts(headline.c_str(), description.c_str(), shortcut ? shortcut : "");
}

void PLP_HudCancelOrderMode(PLP_UnitSelection* aSelection)
{
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	if (!ui)
		return;
	if (!PLP_HudIsReplaying())
		ui->ForceOrderMode(PLP_UIHandler::ORDER_NONE);
	// Leaving the mode resets the GUIs' input marks and drops an aimed aid.
	ui->ClearOrderMode();
	// A locked cursor keeps its look, even though the order mode has been left.
	if (PLP_Cursor* cursor = PLP_Cursor::GetInstance(); cursor && !cursor->IsLocked())
		cursor->SetCursor(-1, 0, true);
	if (aSelection)
		(void)aSelection->UpdateObservers();
}

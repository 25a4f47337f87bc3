/*
 * Lists the mods and turns a button press into a request to switch. Activate finds the widgets
 * once and fills the list; Update keeps the two buttons in step with the selection and the active
 * mod. HandleEvent passes the chosen id, or 0 for no mod, to PrivPostSwitch, which checks it and
 * leaves it with the navigator.
 */
#include "PL_OptionsModHandler.h"

#include "PL_AppStateNavigator.h"
#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"

#include "PLCO_ModList.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_MultiColumnTextList.h"
#include "TVNO_Mod.h"

#include <string>

using namespace PL_FrontEndWidgets;

PL_OptionsModHandler::PL_OptionsModHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Options_SelectMod")
	, myContext(aContext)
{
}

bool PL_OptionsModHandler::Activate()
{
	if (mySetUpFlag)
		return true;
	bool foundFlag = Find(myGui, "myButton_SetMod", mySetModButton) != nullptr;
	foundFlag = Find(myGui, "myButton_NoMod", myNoModButton) && foundFlag;
	foundFlag = Find(myGui, "myMultiColumn_ModList", myModList) && foundFlag;
	if (!foundFlag)
		return false;
	mySetUpFlag = true;
	// Column types are set once, before the first rows are added; FillModList later replaces only
	// the rows.
	for (s32 column = 0; column < myModList->GetColumnCount(); ++column)
		myModList->SetColumnType(column, QG_MultiColumnTextList::COLUMN_TEXT, 0);
	FillModList();
	return true;
}

void PL_OptionsModHandler::FillModList()
{
	if (!myModList)
		return;
	myModList->Clear();
	const PLCO_ModList* mods = PLCO_ModList::GetInstance();
	if (!mods)
		return;
	const TVNO_Mod* current = mods->GetCurrentMod();
	for (s32 i = 0; i < mods->GetCount(); ++i)
	{
		const TVNO_Mod* mod = mods->GetMod(i);
		// Id 0 means "no mod" to PrivPostSwitch, so an entry with that id cannot be offered as a
		// choice.
		if (!mod || mod->GetId() == 0)
			continue;
		std::u16string row;
		// The cast through u8 keeps a char above 127 from being sign-extended: byte 0xE9 becomes
		// 0x00E9, not 0xFFE9.
		for (const char* c = mod->GetName() ? mod->GetName() : ""; *c; ++c)
			row += char16_t(u8(*c));
		// The row carries the mod's id as item data, because skipped entries make row numbers
		// differ from indices in the mod list.
		row += current == mod ? u"\\*" : u"\\";
		(void)myModList->AddItem(0xFFFFFFFFu, intptr_t(mod->GetId()), row.c_str());
	}
}

bool PL_OptionsModHandler::Update()
{
	if (!mySetUpFlag)
		return true;
	const PLCO_ModList* mods = PLCO_ModList::GetInstance();
	const TVNO_Mod* current = mods ? mods->GetCurrentMod() : nullptr;
	myNoModButton->SetState(!current || current->GetId() == 0 ? STATE_DISABLED : STATE_NORMAL);
	const s32 selected = myModList->GetSelectedIndex();
	mySetModButton->SetState(selected < 0 || selected >= myModList->GetItemCount() ? STATE_DISABLED : STATE_NORMAL);
	return true;
}

bool PL_OptionsModHandler::PrivPostSwitch(u32 aModId)
{
	const PLCO_ModList* mods = PLCO_ModList::GetInstance();
	if (!mods || (aModId != 0 && !mods->HasMod(aModId)))
		return false;
	const TVNO_Mod* current = mods->GetCurrentMod();
	// Choosing the mod that is already active counts as success but posts nothing, so no needless
	// reload follows.
	if ((current ? current->GetId() : 0u) == aModId)
		return true;
	if (!myContext.myNavigator)
		return false;
	// The number goes in before the event, so the id is in place when the event is handled.
	myContext.myNavigator->myNumber = aModId;
	myContext.myNavigator->SetEvent(EVENT_SET_ACTIVE_MOD);
	return true;
}

bool PL_OptionsModHandler::HandleEvent(QG_Event& anEvent)
{
	if (!mySetUpFlag || !(anEvent.myFlags & FLAG_ACTIVATED))
		return true;
	if (anEvent.myWidgetId == mySetModButton->GetId())
	{
		const s32 selected = myModList->GetSelectedIndex();
		// The selection is tested again here, since the button state dates from the last Update.
		if (selected < 0 || selected >= myModList->GetItemCount())
			return true;
		const u32 id = u32(myModList->GetItemData(selected));
		if (!PrivPostSwitch(id))
		{
			QC_ERROR("Failed to run mod %u", id);
			return false;
		}
	}
	else if (anEvent.myWidgetId == myNoModButton->GetId())
	{
		if (!PrivPostSwitch(0))
		{
			QC_ERROR("Failed to remove mod");
			return false;
		}
	}
	return true;
}

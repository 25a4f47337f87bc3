/*
 * Lets the user build two teams of bots in myEditedOptions and copies that set to the shared
 * options on confirmation. PrivFill takes a fresh working copy on activation; role and bot buttons
 * then change it through PrivHandleFurther. After a change, PrivRefreshSelectedBots redraws the
 * slots from the copy and PrivRefreshEnabling recounts the bots to decide which controls may still
 * add one. The limit on bots is kept by those control states, so each change of a slot's enabled
 * flag must be followed by the recount.
 */
#include "PL_LanCreateBots_AdvancedHandler.h"

#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_MultiplayerCombo.h"

#include "QC_Str.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "TVNO_RoleManager.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace PL_FrontEndWidgets;

namespace
{
	// These names are part of the role buttons' widget names, and their order gives the role index
	// passed to locRole and stored in a slot.
	const char* const locRoleNames[PL_LanCreateBots_AdvancedHandler::ourNumRoles] = {"Infantry", "Support", "Armor", "Air"};

	// Null covers a missing role manager as well as a bad index, so callers need one test for
	// both.
	const TVNO_RoleManager::PlayerRole* locRole(s32 anIndex)
	{
		const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
		return roles && anIndex >= 0 && anIndex < s32(PL_LanCreateBots_AdvancedHandler::ourNumRoles)
			? roles->GetSelectableRole(anIndex)
			: nullptr;
	}

	const TVNO_RoleManager::AIRoleDescription* locDescription(s32 anIndex)
	{
		const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
		if (!roles || anIndex < 0 || anIndex >= roles->GetAIRoleDescriptions().Count())
			return nullptr;
		// Points into the role manager's own list; it is used at once here and not kept.
		return &roles->GetAIRoleDescriptions()[anIndex];
	}

	// The role's icon (a skin prefab) is the button's look; none for a role
	// that does not exist.
	void locShowIcon(QG_Button* aButton, const TVNO_RoleManager::PlayerRole* aRole)
	{
		const char* icon = aRole ? aRole->myUIIcon.GetText() : nullptr;
		(void)aButton->SetPrefab(icon, icon, icon);
	}
}

PL_LanCreateBots_AdvancedHandler::PL_LanCreateBots_AdvancedHandler(const PL_FrontEndContext& aContext)
	: PL_LanCreateBotsScreen(aContext, TVNO_BotOptions::BOT_MODE_ADVANCED)
{
}

u32 PL_LanCreateBots_AdvancedHandler::PrivColour(s32 aDifficulty)
{
	// Anything outside 0 to 2 takes the normal colour, such as the -1 of a combo without a
	// selection.
	return ourDifficultyColours[aDifficulty >= 0 && aDifficulty < 3 ? aDifficulty : 1];
}

bool PL_LanCreateBots_AdvancedHandler::PrivFindFurtherWidgets()
{
	char name[64];
	for (u32 team = 0; team < ourNumTeams; ++team)
	{
		// Widget names count teams and slots from 1, the arrays from 0.
		std::snprintf(name, sizeof(name), "myCombo_BotDifficulty_Team%u", team + 1);
		if (!Find(myGui, name, myTeamDifficultyCombos[team]))
			return false;
		// The 01 is literal text after the team number: team 0 looks for
		// "myCombo_AiTraits_Team101", team 1 for "myCombo_AiTraits_Team201".
		std::snprintf(name, sizeof(name), "myCombo_AiTraits_Team%u01", team + 1);
		if (!Find(myGui, name, myTeamAIRoleCombos[team]))
			return false;
		for (u32 role = 0; role < ourNumRoles; ++role)
		{
			std::snprintf(name, sizeof(name), "myButton_%s_Team%u", locRoleNames[role], team + 1);
			if (!Find(myGui, name, myRoleButtons[team][role]))
				return false;
		}
		for (u32 slot = 0; slot < ourSlotsPerTeam; ++slot)
		{
			std::snprintf(name, sizeof(name), "myButton_SelectedBot%u_Team%u", slot + 1, team + 1);
			if (!Find(myGui, name, mySelectedBotButtons[team][slot]))
				return false;
		}
	}
	return true;
}

void PL_LanCreateBots_AdvancedHandler::PrivFill()
{
	const std::vector<std::u16string> difficulties = {PrivDifficultyText(0), PrivDifficultyText(1), PrivDifficultyText(2)};
	std::vector<std::u16string> descriptions;
	// A description without a name still adds an empty line, because the combo's index must stay
	// equal to the index into the AI role descriptions.
	if (const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance())
		for (const TVNO_RoleManager::AIRoleDescription& description : roles->GetAIRoleDescriptions())
			descriptions.push_back(description.mySelectionName.GetText() ? description.mySelectionName.GetText() : u"");
	for (u32 team = 0; team < ourNumTeams; ++team)
	{
		// The choices survive the refill after the first activation.
		const s32 difficulty = myFirstActivationFlag ? 1 : myTeamDifficultyCombos[team]->GetSelectedIndex();
		// Both selections must be read before Fill, which clears the lists.
		const s32 description = myFirstActivationFlag ? 0 : myTeamAIRoleCombos[team]->GetSelectedIndex();
		PL_MultiplayerCombo::Fill(myTeamDifficultyCombos[team], difficulties, difficulty);
		PL_MultiplayerCombo::Fill(myTeamAIRoleCombos[team], descriptions, description);
		if (const TVNO_RoleManager::AIRoleDescription* chosen = locDescription(myTeamAIRoleCombos[team]->GetSelectedIndex()))
			myTeamAIRoleCombos[team]->SetToolTip(chosen->myDescription.GetText());
		for (u32 role = 0; role < ourNumRoles; ++role)
			locShowIcon(myRoleButtons[team][role], locRole(s32(role)));
	}
	myFirstActivationFlag = false;
	// Edits that were not confirmed end here: each activation starts again from the stored
	// options. The two refreshes below read this copy and must follow it.
	myEditedOptions = *myBotOptions;
	PrivRefreshSelectedBots();
	PrivRefreshEnabling();
}

void PL_LanCreateBots_AdvancedHandler::PrivWriteOptions()
{
	// The copy's mode dates from the activation, so the stored one is kept across the assignment;
	// PrivSetBotMode sets the new mode afterwards.
	const s32 mode = myBotOptions->myBotMode;
	*myBotOptions = myEditedOptions;
	myBotOptions->myBotMode = mode;
}

void PL_LanCreateBots_AdvancedHandler::PrivRefreshSelectedBots()
{
	for (u32 team = 0; team < ourNumTeams; ++team)
		for (u32 slot = 0; slot < ourSlotsPerTeam; ++slot)
		{
			// Slots are drawn at their own place, so a removed bot leaves a gap rather than moving
			// the others up.
			const TVNO_BotOptions::AdvancedEntry& entry = myEditedOptions.myAdvancedOptions.myEntries[team][slot];
			QG_Button* button = mySelectedBotButtons[team][slot];
			button->myColor = PrivColour(entry.myFirstValue);
			if (!entry.myEnabledFlag)
			{
				button->SetState(STATE_HIDDEN);
				continue;
			}
			// A stored index beyond the role list or the descriptions shows
			// nothing rather than reading past them.
			locShowIcon(button, locRole(entry.mySecondValue));
			const TVNO_RoleManager::AIRoleDescription* description = locDescription(entry.myThirdValue);
			button->SetToolTip(description && description->mySelectionName.GetText() ? description->mySelectionName.GetText() : u"");
			button->SetState(STATE_NORMAL);
		}
}

void PL_LanCreateBots_AdvancedHandler::PrivRefreshEnabling()
{
	// Counted afresh from the enabled flags each time, so there is no running total to keep in
	// step.
	u32 counts[ourNumTeams] = {};
	for (u32 team = 0; team < ourNumTeams; ++team)
		for (u32 slot = 0; slot < ourSlotsPerTeam; ++slot)
			counts[team] += myEditedOptions.myAdvancedOptions.myEntries[team][slot].myEnabledFlag ? 1 : 0;
	// Adds up exactly two teams; a change of ourNumTeams has to be followed here.
	const bool fullFlag = counts[0] + counts[1] >= ourMaxBots;
	for (u32 team = 0; team < ourNumTeams; ++team)
	{
		// Both limits apply: with 8 and 6 bots the first team is full while the second may add one
		// more; at 8 and 7 the total of 15 stops both.
		const bool mayAddFlag = !fullFlag && counts[team] < ourSlotsPerTeam;
		myTeamDifficultyCombos[team]->SetState(mayAddFlag ? STATE_NORMAL : STATE_DISABLED);
		myTeamAIRoleCombos[team]->SetState(mayAddFlag ? STATE_NORMAL : STATE_DISABLED);
		const u32 colour = PrivColour(myTeamDifficultyCombos[team]->GetSelectedIndex());
		for (u32 role = 0; role < ourNumRoles; ++role)
		{
			QG_Button* button = myRoleButtons[team][role];
			// A role that does not exist stays disabled whatever room the team has.
			if (!locRole(s32(role)))
			{
				button->SetState(STATE_DISABLED);
				continue;
			}
			button->myColor = colour;
			button->SetState(mayAddFlag ? STATE_NORMAL : STATE_DISABLED);
		}
	}
}

// Checks for a free slot but not for the total; the caller's test of the button state covers that.
// With no free slot nothing is added.
void PL_LanCreateBots_AdvancedHandler::PrivAddBot(u32 aTeam, u32 aRole)
{
	for (u32 slot = 0; slot < ourSlotsPerTeam; ++slot)
	{
		TVNO_BotOptions::AdvancedEntry& entry = myEditedOptions.myAdvancedOptions.myEntries[aTeam][slot];
		if (entry.myEnabledFlag)
			continue;
		entry.myEnabledFlag = 1;
		const s32 difficulty = myTeamDifficultyCombos[aTeam]->GetSelectedIndex();
		// The combo choices are copied into the slot, so changing a combo later affects the next
		// bot and not those already placed.
		entry.myFirstValue = difficulty >= 0 && difficulty < 3 ? difficulty : 1;
		entry.mySecondValue = s32(aRole);
		const s32 description = myTeamAIRoleCombos[aTeam]->GetSelectedIndex();
		entry.myThirdValue = description >= 0 ? description : 0;
		break;
	}
	PrivRefreshSelectedBots();
	PrivRefreshEnabling();
}

bool PL_LanCreateBots_AdvancedHandler::PrivHandleFurther(QG_Event& anEvent)
{
	const s32 widget = anEvent.myWidgetId;
	if (anEvent.myFlags & QG_Event::FLAG_SELECTION_CHANGED)
		for (u32 team = 0; team < ourNumTeams; ++team)
		{
			if (widget == myTeamAIRoleCombos[team]->GetId())
			{
				// The tooltip follows the chosen line; an empty text replaces the previous one
				// when the description has none.
				const TVNO_RoleManager::AIRoleDescription* chosen = locDescription(myTeamAIRoleCombos[team]->GetSelectedIndex());
				myTeamAIRoleCombos[team]->SetToolTip(chosen && chosen->myDescription.GetText() ? chosen->myDescription.GetText() : u"");
			}
			else if (widget == myTeamDifficultyCombos[team]->GetId())
				PrivRefreshEnabling();
		}
	if (!(anEvent.myFlags & FLAG_ACTIVATED))
		return true;
	for (u32 team = 0; team < ourNumTeams; ++team)
	{
		// PrivRefreshEnabling disables these buttons when the team or the match is full, so the
		// state test is what enforces the limits.
		for (u32 role = 0; role < ourNumRoles; ++role)
			if (widget == myRoleButtons[team][role]->GetId() && myRoleButtons[team][role]->GetState() == STATE_NORMAL)
			{
				PrivAddBot(team, role);
				return true;
			}
		for (u32 slot = 0; slot < ourSlotsPerTeam; ++slot)
			if (widget == mySelectedBotButtons[team][slot]->GetId())
			{
				// Clearing the flag is the whole removal; the slot's other values stay until
				// PrivAddBot reuses it. With slots 0 to 2 taken, removing slot 1 makes it the next
				// one filled.
				myEditedOptions.myAdvancedOptions.myEntries[team][slot].myEnabledFlag = 0;
				mySelectedBotButtons[team][slot]->SetState(STATE_HIDDEN);
				PrivRefreshEnabling();
				return true;
			}
	}
	return true;
}

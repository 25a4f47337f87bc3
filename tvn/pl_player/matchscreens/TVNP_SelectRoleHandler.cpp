// TVNP_SelectRoleHandler: the role choice of a multiplayer match (see the
// header).
#include "TVNP_SelectRoleHandler.h"

#include "TVNP_ScreenWidget.h"
#include "PLP_CombatGuiHandler.h"
#include "PLP_Player.h"
#include "PLP_TextFormat.h"
#include "PLP_UIHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"
#include "TVNO_GameSetup.h"
#include "TVNO_RoleManager.h"

#include <cstdio>

// aTextData is kept as a bare pointer and has to stay valid as long as the handler uses it. The
// widgets are looked up at each activation; a click then only sends a request to the game, and the
// screen is closed separately through Close.
TVNP_SelectRoleHandler::TVNP_SelectRoleHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTextData)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, myTextData(aTextData)
{
}

// Tries every name even after a failure, so one attempt logs all that is missing. The pointers may
// be used only when this returned true.
bool TVNP_SelectRoleHandler::PrivFindWidgets()
{
	bool foundFlag = true;
	auto find = [this, &foundFlag]<typename W>(W*& aWidget, const char* aName) {
		TVNP_FindScreenWidget(myGui, aName, aWidget, foundFlag);
	};
	// The longest name, "myLabel_DescriptionRole009", takes 26 characters and the terminator. A
	// longer one would be cut by snprintf and then not be found.
	char name[48];
	for (s32 i = 0; i < ourNumSlots; ++i)
	{
		Slot& slot = mySlots[i];
		// The slot number is padded to three digits: slot 7 looks for "myButton_RoleBG007".
		std::snprintf(name, sizeof(name), "myButton_RoleBG%03d", i);
		find(slot.myBackground, name);
		std::snprintf(name, sizeof(name), "myButton_Role%03d", i);
		find(slot.myRoleButton, name);
		std::snprintf(name, sizeof(name), "myLabel_Role%03d", i);
		find(slot.myName, name);
		std::snprintf(name, sizeof(name), "myLabel_DescriptionRole%03d", i);
		find(slot.myDescription, name);
		std::snprintf(name, sizeof(name), "myLabel_RecommendedRole%03d", i);
		find(slot.myRecommended, name);
	}
	find(mySelectTeamPlate, "myPlate_SelectTeam");
	find(mySelectTeamButton, "myButton_SelectTeam");
	// The panel clears the same flag, so a missing widget of the server panel also fails the
	// activation.
	myServerPanel.Find(myGui, foundFlag);
	find(myFreeRoleBox, "myCheckBox_ESLFreeRole");
	find(myFreeRoleLabel, "myLabel_ESLFreeRole");
	return foundFlag;
}

bool TVNP_SelectRoleHandler::PrivIsOffered() const
{
	if (myView.IsReplay() || !myView.IsMultiplayer())
		return false;
	// When there is a UI handler its answer is final; the player table is consulted only without
	// one.
	if (const PLP_UIHandler* handler = myView.GetUIHandler())
		return handler->HasJoinedTeam();
	// A view without its UI handler: the own record's team tells.
	const PLCO_PlayerInfo* own = myView.GetPlayerTable().GetPlayer(myView.GetPlayerIndex());
	const PLCO_TeamPair& teams = myView.GetPlayingTeams();
	// A missing record, a spectator or a team that is neither of the two playing ones counts as
	// not offered.
	return own && !own->mySpectatorFlag && (own->myTeam == teams.myFirstTeam || own->myTeam == teams.mySecondTeam);
}

bool TVNP_SelectRoleHandler::Activate()
{
	// The test comes before any change, so a refused activation leaves layout, camera and widgets
	// as they were.
	if (!PrivIsOffered())
		return false;
	// Deactivate switches the play layout on again.
	if (PLP_UIHandler* handler = myView.GetUIHandler())
		handler->SetPlayLayout(false);
	myWidgetsFoundFlag = PrivFindWidgets();
	if (!myWidgetsFoundFlag)
		return false;
	// The limit has to be read before the slots are filled, because PrivFillSlots compares each
	// role's team-mates with it.
	PrivReadPlayersAllowedPerRole();
	PrivFillSlots();
	// The way back to the team choice is closed to a match of fixed sides
	// (the team plate keeps the prefab of its GUI).
	const bool fixedFlag = myView.IsFPMMatch() || myView.IsClanMatch() || myView.IsTournamentMatch();
	mySelectTeamButton->SetState(fixedFlag ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_NORMAL);
	myServerPanel.Show(myTextData, myMessageOfTheDay);
	PrivShowFreeRole();
	// The sweep may still be running when the screen opens, so it is started only when it is off.
	if (!myView.IsCameraSweepOn())
		(void)myView.SetCameraSweep(true);
	QC_LOG("Role choice shown (%d roles)", myNumRoles);
	return true;
}

void TVNP_SelectRoleHandler::PrivReadPlayersAllowedPerRole()
{
	// The match settings' value when positive, else the game data's.
	const TVNO_GameSetup* settings = myView.GetPlayerTable().myGameSetup;
	if (settings && settings->myRoleSelectionValue > 0)
	{
		myPlayersAllowedPerRole = settings->myRoleSelectionValue;
		return;
	}
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* root = directory ? directory->GetDataRoot() : nullptr;
	// The number is read as a float and cut to a whole one: 3.7 gives 3. Values below 1 or from
	// 100 up, such as 0.5 or 100, give 0, which means no limit.
	const f32 value = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myNumAllowedPlayersPerRole", root);
	myPlayersAllowedPerRole = value >= 1.0f && value < 100.0f ? s32(value) : 0;
}

void TVNP_SelectRoleHandler::PrivFillSlots()
{
	// All slots lose their texts first, so a slot that is passed over further down does not show a
	// role name from an earlier opening.
	for (Slot& slot : mySlots)
	{
		slot.myBackground->ClearText();
		slot.myRoleButton->ClearText();
		slot.myName->SetText(u" ");
		slot.myDescription->SetText(u" ");
	}
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	const s32 count = roles ? roles->GetNumRoles() : 0;
	// With 12 roles the first 10 are shown; with 3 the slots 3 to 9 are hidden. HandleEvent uses
	// the same count as the bound of its click search.
	myNumRoles = count < ourNumSlots ? count : ourNumSlots;
	const std::u16string format = PLP_LocText(myTextData, "myTUIText.myTeamPlayersText");
	for (s32 i = 0; i < ourNumSlots; ++i)
	{
		Slot& slot = mySlots[i];
		// The slot's index serves as the role's id in this lookup, while the slot remembers the id
		// the role itself reports.
		const TVNO_RoleManager::PlayerRole* role = i < myNumRoles ? roles->GetRoleById(i) : nullptr;
		if (!role)
		{
			// The id -1 is what makes HandleEvent pass over this slot.
			slot.myRoleId = -1;
			// The casts bring buttons, labels and the plain widget to one pointer type, which the
			// braced list needs for its elements.
			for (QG_Widget* widget : { static_cast<QG_Widget*>(slot.myBackground), static_cast<QG_Widget*>(slot.myRoleButton),
					 static_cast<QG_Widget*>(slot.myName), static_cast<QG_Widget*>(slot.myDescription), slot.myRecommended })
				widget->SetState(QG_Widget::STATE_HIDDEN);
			continue;
		}
		if (role->mySinglePlayerFlag || role->myFPMFlag)
		{
			// Such a slot keeps what it showed and takes no click.
			QC_LOG(role->mySinglePlayerFlag ? "DESIGNTEAM: Please put single player role further down in zadiv"
											: "DESIGNTEAM: Please put FPM role further down in zadiv");
			slot.myRoleId = -1;
			continue;
		}
		slot.myRoleId = role->myId;
		const char* prefab = role->myUISelectRoleIcon.GetText();
		// A role without an icon name leaves the button with the prefab it has.
		if (prefab && prefab[0])
			(void)slot.myRoleButton->SetPrefab(prefab, prefab, prefab);
		// Players' records hold a role's key, not its id, so the count goes by myKey. The id is
		// used only towards the role manager.
		const s32 mates = CountTeamMatesInRole(role->myKey);
		const char16_t* roleName = role->myUIName.GetText();
		// Without the format text the line is the bare role name, without the number of
		// team-mates.
		const std::u16string line = format.empty() ? std::u16string(roleName ? roleName : u"")
			: PLP_FormatText(format, { PLP_TextArg(roleName ? roleName : u""), PLP_TextArg(mates) });
		slot.myName->SetText(line.c_str());
		const char16_t* description = role->myDescription.GetText();
		slot.myDescription->SetText(description && description[0] ? description : u" ");
		// Clickable unless the role is full already.
		const bool fullFlag = myPlayersAllowedPerRole > 0 && mates >= myPlayersAllowedPerRole;
		// With a limit of 2, one team-mate leaves the slot clickable and two disable it; a limit
		// of 0 never does. The local player is not counted, so the own role is not filled by the
		// player's own place in it.
		const s32 state = fullFlag ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_NORMAL;
		slot.myBackground->SetState(state);
		slot.myRoleButton->SetState(state);
		slot.myName->SetState(state);
		slot.myDescription->SetState(state);
		slot.myRecommended->SetState(QG_Widget::STATE_HIDDEN);
	}
}

// Works from the two flags of SetRoleFlags, which may have arrived before the screen was open. A
// match without free roles hides both the box and its label.
void TVNP_SelectRoleHandler::PrivShowFreeRole()
{
	if (!myView.HasFreeRoles())
	{
		myFreeRoleBox->SetState(QG_Widget::STATE_HIDDEN);
		myFreeRoleLabel->SetState(QG_Widget::STATE_HIDDEN);
		return;
	}
	// Another player of the side holding the option closes it to this one.
	myFreeRoleBox->SetState(myFreeRoleAllowedFlag || myFreeRoleChosenFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	myFreeRoleLabel->SetState(QG_Widget::STATE_NORMAL);
	myFreeRoleBox->SetChecked(false);
}

bool TVNP_SelectRoleHandler::Deactivate()
{
	const PLP_UIHandler* handler = myView.GetUIHandler();
	const PLCO_PlayerInfo* own = myView.GetPlayerTable().GetPlayer(myView.GetPlayerIndex());
	const bool spectatorFlag = own && own->mySpectatorFlag;
	// The sweep ends only once the player has a team and either a role or a spectator's place.
	// Going back to the team choice without a role therefore keeps the camera sweeping.
	const bool doneFlag = handler && handler->HasJoinedTeam() && (handler->HasChosenRole() || spectatorFlag);
	if (myView.IsCameraSweepOn() && doneFlag)
		(void)myView.SetCameraSweep(false);
	// Undoes what Activate did to the layout, whether or not a choice was made.
	if (PLP_UIHandler* ui = myView.GetUIHandler())
		ui->SetPlayLayout(true);
	return true;
}

bool TVNP_SelectRoleHandler::HandleEvent(QG_Event& anEvent)
{
	// Only a button's release counts here. The widget test comes first, since the comparisons
	// below read the ids through the widget pointers.
	if (!myWidgetsFoundFlag || !(anEvent.myFlags & QG_Event::FLAG_BUTTON_UP))
		return true;
	const s32 id = anEvent.myWidgetId;
	if (id == mySelectTeamButton->GetId())
	{
		if (PLP_UIHandler* handler = myView.GetUIHandler())
			handler->RequestLayout(PLP_UIHandler::LAYOUT_TEAM);
		return true;
	}
	if (id == myFreeRoleBox->GetId())
	{
		// The tick is only passed on to the game; the handler's own free-role flags change in
		// SetRoleFlags alone.
		if (PLCO_IGame* game = myView.GetGame())
			(void)game->PlayerSetESLFreeRole(&myView, myFreeRoleBox->IsChecked());
		return true;
	}
	for (s32 i = 0; i < myNumRoles; ++i)
	{
		// Only the background button is compared, so the id of the icon button on top selects
		// nothing. The id test keeps out slots within the count that were passed over.
		if (id == mySlots[i].myBackground->GetId() && mySlots[i].myRoleId >= 0)
		{
			// The role is looked up again at the click because the slot stores an id and no
			// pointer; if it is not found the click has no effect.
			const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
			const TVNO_RoleManager::PlayerRole* role = roles ? roles->GetRoleById(mySlots[i].myRoleId) : nullptr;
			if (role)
				SelectRole(role->myId);
			return true;
		}
	}
	return true;
}

bool TVNP_SelectRoleHandler::Update()
{
	// Nothing is requested for the player: the screen waits for a role or
	// the team button.
	return true;
}

// The role is checked before anything else, so an unknown id is logged and leaves modes, camera
// and combat screen untouched. The request to the game comes last, and this screen is not closed
// here.
void TVNP_SelectRoleHandler::SelectRole(s32 aRoleId)
{
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	const TVNO_RoleManager::PlayerRole* role = roles ? roles->GetRoleById(aRoleId) : nullptr;
	if (!role)
	{
		QC_ERROR("TVNP_SelectRoleHandler::SelectRole(): no role %d", aRoleId);
		return;
	}
	PLP_UIHandler* handler = myView.GetUIHandler();
	if (handler)
	{
		handler->ClearOrderMode();
		handler->ClearModesAndCloseMenus(false);
		(void)handler->UpdateObservers();
	}
	(void)myView.SetCameraSweep(false);
	if (PLP_CombatGuiHandler* combat = myView.GetCombatScreen())
	{
		// Without a drop zone they wait for its placing.
		combat->ClearPendingMatchStart();
		// With a drop zone already set both systems become available at once. Without one, or
		// without a UI handler to ask, they are held.
		if (handler && handler->HasSetDropZone())
		{
			combat->SetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_REINFORCEMENTS, PLP_CombatGuiHandler::SYSTEM_AVAILABLE);
			combat->SetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_TACTICAL_AIDS, PLP_CombatGuiHandler::SYSTEM_AVAILABLE);
		}
		else
			combat->HoldForDropZone();
	}
	QC_LOG("Role chosen: %d", aRoleId);
	if (PLCO_IGame* game = myView.GetGame())
		(void)game->PlayerSetRole(&myView, role->myKey, 0);
}

void TVNP_SelectRoleHandler::Close()
{
	// Closing a screen that is not active does nothing, so Close may be called at any time and
	// more than once.
	if (myManager && myManager->FindActiveGui(myGuiId))
		TVNP_CloseScreenGui(myManager, myGuiId);
}

// The flags are stored even while the screen is closed, and PrivShowFreeRole applies them at the
// next opening.
void TVNP_SelectRoleHandler::SetRoleFlags(bool anAllowFlag, bool aChosenFlag)
{
	myFreeRoleAllowedFlag = anAllowFlag;
	myFreeRoleChosenFlag = aChosenFlag;
	// The box is touched only while its GUI is active. The test for free roles matters too:
	// without it this call would bring back a box that PrivShowFreeRole had hidden.
	if (myWidgetsFoundFlag && myManager && myManager->FindActiveGui(myGuiId) && myView.HasFreeRoles())
		myFreeRoleBox->SetState(anAllowFlag || aChosenFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
}

s32 TVNP_SelectRoleHandler::CountTeamMatesInRole(u32 aRoleKey) const
{
	const PLCO_PlayerInfoTable& table = myView.GetPlayerTable();
	const PLCO_PlayerInfo* own = table.GetPlayer(myView.GetPlayerIndex());
	// Without an own record there is no team to compare with; the 0 returned then makes no role
	// look full.
	if (!own)
		return 0;
	s32 count = 0;
	for (u32 slot = 0; slot < PLCO_PlayerInfoTable::ourNumPlayers; ++slot)
	{
		const PLCO_PlayerInfo* record = table.GetPlayer(slot);
		// All conditions must hold: of three other players with this role, one a team-mate in the
		// game, one a spectator and one on the other team, only the first is counted.
		if (slot != myView.GetPlayerIndex() && record && record->myInGameFlag && !record->mySpectatorFlag &&
			record->myTeam == own->myTeam && record->myRoleId == aRoleKey)
			++count;
	}
	return count;
}

// TVNP_SelectRoleHandler: the role choice of a multiplayer match (GUI
// "SelectRole"), offered once the player is on a team: up to ten role slots
// (the role manager's roles in their order, each with its name, the number
// of team-mates in that role and its description), a button back to the
// team choice, the server's message of the day and the free-role check box.
//
// Refused while a replay plays, outside a multiplayer match and before the
// player joined a team. Every widget of the screen must exist with its type,
// else Activate fails ("Failed to find widget '%s'", every name tried). A
// role slot stays clickable unless its role already has as many team-mates
// as one role allows (state 1 then); a click on a slot's background button
// takes that role (SelectRole). The screen stays open until a role is
// chosen, the team button is pressed (layout request 7) or the UI handler
// changes the layout: its per-frame update requests nothing.
//
// Main thread only.
#pragma once

#include "TVNP_ServerPanel.h"

#include "QC_Types.h"
#include "QG_Handler.h"

#include <string>

class Ice;
class PLP_Player;
class QG_Button;
class QG_CheckBox;
class QG_TextLabel;
class QG_Widget;

class TVNP_SelectRoleHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "SelectRole";
	static constexpr s32 ourNumSlots = 10;

	// aTextData: the node holding "myTUIText" (not owned; may be null).
	TVNP_SelectRoleHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTextData);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// Takes a role (its id in the role manager): the UI handler leaves its
	// modes, the camera sweep ends, the combat HUD's reinforcements and
	// tactical aids wait for the drop zone, and PlayerSetRole goes to the
	// game.
	void SelectRole(s32 aRoleId);
	// The game's answer to the own role: the screen closes when it is open.
	void Close();
	// The free-role holders changed: aAllowFlag, the option may be taken;
	// aChosenFlag, the own slot holds it.
	void SetRoleFlags(bool anAllowFlag, bool aChosenFlag);

	// The team-mates (present, no spectator, on the own team, other than
	// the local player) whose role is aRoleKey.
	s32 CountTeamMatesInRole(u32 aRoleKey) const;
	// The most players of a side one role takes (0: no limit): the match
	// settings' value when positive, else the game data's
	// "myNumAllowedPlayersPerRole"; read as the screen opens.
	s32 GetPlayersAllowedPerRole() const { return myPlayersAllowedPerRole; }

	void SetMessageOfTheDay(const char* aText) { myMessageOfTheDay = aText ? aText : ""; }
	const std::string& GetMessageOfTheDay() const { return myMessageOfTheDay; }
	// The server's downloaded banner file for the panel's banner plate,
	// which the panel keeps hidden.
	void SetServerBanner(const char* aFileName) { myServerBannerFile = aFileName ? aFileName : ""; }
	const std::string& GetServerBanner() const { return myServerBannerFile; }
	bool AreWidgetsFound() const { return myWidgetsFoundFlag; }
	bool IsFreeRoleAllowed() const { return myFreeRoleAllowedFlag; }
	bool IsFreeRoleChosen() const { return myFreeRoleChosenFlag; }

private:
	struct Slot
	{
		QG_Button* myBackground = nullptr;
		QG_Button* myRoleButton = nullptr;
		QG_TextLabel* myName = nullptr;
		QG_TextLabel* myDescription = nullptr;
		QG_Widget* myRecommended = nullptr;
		// The role the slot shows (its id), -1 none.
		s32 myRoleId = -1;
	};

	bool PrivFindWidgets();
	bool PrivIsOffered() const;
	void PrivReadPlayersAllowedPerRole();
	void PrivFillSlots();
	void PrivShowFreeRole();

	PLP_Player& myView;
	const Ice* myTextData;
	Slot mySlots[ourNumSlots];
	QG_Widget* mySelectTeamPlate = nullptr;
	QG_Button* mySelectTeamButton = nullptr;
	TVNP_ServerPanel myServerPanel;
	QG_CheckBox* myFreeRoleBox = nullptr;
	QG_TextLabel* myFreeRoleLabel = nullptr;
	s32 myPlayersAllowedPerRole = 0;
	s32 myNumRoles = 0;
	bool myWidgetsFoundFlag = false;
	bool myFreeRoleAllowedFlag = true;
	bool myFreeRoleChosenFlag = false;
	std::string myMessageOfTheDay;
	std::string myServerBannerFile;
};

// TVNP_TacticalAidHandler: the tactical-aid menu (GUI "TacticalAids"), from
// which the local player buys support things with tactical-aid points: three
// category tabs, up to ten aid buttons a tab, each with three level buttons
// (one, two or three placements) showing their cumulative prices, a recharge
// bar and a tooltip. Choosing an aid and a level puts the UI handler into
// placement; each placement the UI handler reports (UsePlacement) shows the
// aid's marker and is paid from the points; after the last one the aid
// recharges and the game hears of it (StartSupportThingCooldown).
//
// The screen keeps its own table of the aids the local player may use: 30
// slots, one per support thing of the player's team in the catalogue's order
// (RebuildSlots on joining a team or choosing a role), changed by the game's
// events (used, not used, added, removed, ready times). The view keeps the
// player's points in it (SetPoints).
//
// An aid whose category lies outside the three tabs is logged and never
// shown; an eleventh aid of one tab is logged and not shown. A missing widget
// logs "Failed to find widget '%s'" and the first activation fails (tried
// again at the next). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QG_Handler.h"
#include "TVNP_TacticalAidSlot.h"

#include <functional>
#include <memory>
#include <string>

class Ice;
class PLCO_ControllerOptions;
class PLCO_IGame;
class PLCO_IPlayer;
class PLCO_SupportThing;
class QG_Button;
class QG_ProgressBar;
class QG_TextLabel;
class QG_Widget;
class TVNP_SupportMarkerContainer;

class TVNP_TacticalAidHandler : public QG_ShortcutHandler
{
public:
	static constexpr const char* ourGuiName = "TacticalAids";
	enum : s32
	{
		NUM_SLOTS = 30,
		NUM_BUTTONS = 10,
		NUM_CATEGORIES = 3,
		NUM_LEVELS = 3,
		// The key binding of aid button i is action FIRST_KEY_ACTION + i.
		FIRST_KEY_ACTION = 28,
		// The player actions the screen reports.
		ACTION_MENU_OPENED = 47,
	};
	static constexpr u32 ourDisabledColor = 0xFF7F7F7F;
	static constexpr f32 ourUnaffordableAlpha = 0.3f;

	// What the screen reads of the match; every hook may be empty.
	struct Links
	{
		PLCO_IGame* myGame = nullptr;
		// The local player as the game's commands name it.
		PLCO_IPlayer* myPlayer = nullptr;
		// The local player's team, role (name hash, 0 none) and slot.
		std::function<s32()> myTeam;
		std::function<u32()> myRole;
		std::function<u32()> mySlot;
		// The recharge factor of the match (PLCO_MissionInfo::
		// GetSupportRechargeFactor; 1 when empty).
		std::function<f32()> myRechargeFactor;
		// The team's aNumber-th support thing in the catalogue's order, and
		// a thing by id (the support manager's when empty).
		std::function<const PLCO_SupportThing*(s32 aTeam, s32 aNumber)> myThingOfTeam;
		std::function<const PLCO_SupportThing*(u32 anId)> myThingById;
		// A replay plays.
		std::function<bool()> myIsReplaying;
		// The view allows the menu: not a spectator, the menus not blocked,
		// the game information there and open, the input not blocked.
		std::function<bool()> myMayOpen;
		// The markers of placed aids (none when empty or null).
		std::function<TVNP_SupportMarkerContainer*()> myMarkers;
		// The directory data's root ("myPlayState.myPlayer.myTacticalAidMenu")
		// and the key bindings (may be null).
		const Ice* myData = nullptr;
		const PLCO_ControllerOptions* myKeys = nullptr;
	};

	TVNP_TacticalAidHandler(QG_Manager* aManager, const Links& someLinks);
	~TVNP_TacticalAidHandler() override;

	// False during a replay, for a spectator, while the view blocks the
	// menus or the game is closed, or while "SelectTeam" or "SelectRole"
	// is active.
	bool CanOpen() const;
	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// The shortcuts: an aid button (index 0..9; aSecondaryFlag: a right
	// press), the next or previous tab, a tab by index (clamped to the tabs).
	void OnShortcutSlot(s32 anIndex, bool aSecondaryFlag) override { SelectButtonByKey(anIndex, aSecondaryFlag); }
	void OnShortcutCycle(bool aBackwardsFlag) override { CycleCategory(aBackwardsFlag); }
	void OnShortcutSelect(s32 anIndex) override { SelectCategoryByKey(anIndex); }
	void SelectButtonByKey(s32 anIndex, bool aSecondaryFlag);
	void CycleCategory(bool aBackwardsFlag);
	void SelectCategoryByKey(s32 anIndex);

	// Shows the tab aCategory (0..2) on the buttons; drops a choice.
	void SetCategory(s32 aCategory);
	// Opens the menu on the aid with that id, level 0, and starts its
	// placement; false (logged for an unknown id) when it cannot be used.
	bool StartUsingSupportThing(u32 anId);
	// The slot table for the player's team and role; aRestrictedFlag: only
	// the things with their availability flag.
	void RebuildSlots(bool aRestrictedFlag);
	// The game's add and remove events (the aid shows on the first tab).
	void AddSupportThing(u32 anId);
	void RemoveSupportThing(u32 anId);
	// Every slot goes and the menu closes.
	void Reset();
	// The game's answers to a use.
	void OnSupportThingUsed(u32 anId);
	void OnSupportThingNotUsed(u32 anId);
	// The first slot of the id: its ready time; ready, not placed.
	bool SetReadyTime(u32 anId, f32 aTime);
	void SetReady(u32 anId);
	// The seconds of a paused match are added to every slot's ready time.
	void ShiftReadyTimes(f32 aSeconds);
	// The thing of the first slot holding that id; null when the player has
	// no such aid (the aim's chosen aid).
	const PLCO_SupportThing* FindOwnSupportThing(u32 anId) const;
	// Ready slots the role may use whose first placement the points pay.
	s32 CountAffordable() const;
	// A placement of the chosen aid at aPosition (the UI handler's click):
	// its marker shows, the placement is paid; false when no chosen aid
	// holds that thing.
	bool UsePlacement(u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection);

	void SetPoints(f32 aPoints) { myPoints = aPoints; }
	f32 GetPoints() const { return myPoints; }

	// The price of aLevel's placements together (p(0) + ... + p(aLevel)).
	f32 GetLevelPrice(const PLCO_SupportThing& aThing, s32 aLevel) const;
	// The largest p(0) - p(i), i = 1..aLevel, never negative.
	f32 GetRefundAllowance(const PLCO_SupportThing& aThing, s32 aLevel) const;
	f32 GetRechargeFactor() const;

	// Read access for the view and the tests.
	bool AreWidgetsFound() const { return myWidgetsFoundFlag; }
	const TVNP_TacticalAidSlot* GetSlot(s32 anIndex) const
	{
		return anIndex >= 0 && anIndex < NUM_SLOTS ? mySlots[anIndex].get() : nullptr;
	}
	s32 GetButtonSlot(s32 aButton) const { return aButton >= 0 && aButton < NUM_BUTTONS ? myButtonSlots[aButton] : -1; }
	s32 GetVisibleButtonCount() const { return myVisibleButtons; }
	s32 GetCurrentCategory() const { return myCurrentCategory; }
	s32 GetSelectedButton() const { return mySelectedButton; }
	bool IsMarkerPending() const { return myMarkerPendingFlag; }
	bool IsPlacementStarted() const { return myPlacementStartedFlag; }
	QG_Button* GetAidButton(s32 aButton) const { return PrivButtonWidgets(aButton).myAid; }
	QG_Button* GetLevelButton(s32 aButton, s32 aLevel) const;
	QG_TextLabel* GetLevelText(s32 aButton, s32 aLevel) const;
	QG_ProgressBar* GetBar(s32 aButton) const { return PrivButtonWidgets(aButton).myBar; }
	QG_Button* GetCategoryButton(s32 aCategory) const;

	// The choice of a level on a button (-1: none) as a press chooses it.
	void SelectLevel(s32 aButton, s32 aLevel, f32 anExtraPoints);

private:
	struct ButtonWidgets
	{
		QG_Widget* myBackground = nullptr;
		QG_Button* myAid = nullptr;
		QG_Widget* myPlate = nullptr;
		QG_ProgressBar* myBar = nullptr;
		QG_Button* myLevels[NUM_LEVELS] = {};
		QG_TextLabel* myTexts[NUM_LEVELS] = {};
	};
	const ButtonWidgets& PrivButtonWidgets(s32 aButton) const;
	bool PrivSetupButtons();
	void PrivReadTexts();
	const PLCO_SupportThing* PrivThing(u32 anId) const;
	const PLCO_SupportThing* PrivThingOfTeam(s32 aNumber) const;
	s32 PrivTeam() const;
	u32 PrivRole() const;
	bool PrivReplaying() const;
	f32 PrivBasePrice(const PLCO_SupportThing& aThing) const;
	std::unique_ptr<TVNP_TacticalAidSlot> PrivNewSlot(const PLCO_SupportThing& aThing) const;
	// The slot on a visible button and its thing (null when none).
	TVNP_TacticalAidSlot* PrivButtonSlot(s32 aButton) const;
	bool PrivAffordable(const TVNP_TacticalAidSlot& aSlot, const PLCO_SupportThing& aThing, s32 aLevel) const;
	void PrivBeginPlacement();
	void PrivEndPlacement(bool aRestoreFlag);
	void PrivClearUiPlacement();
	void PrivShowTooltip(s32 aButton, const PLCO_SupportThing& aThing, s32 aLevel);
	void PrivPress(QG_Widget* aWidget, u32 aFlags);
	void PrivStartCooldown(TVNP_TacticalAidSlot& aSlot, const PLCO_SupportThing& aThing, u32 anId);
	void PrivUpdateButton(s32 aButton);
	// A button's widgets all in aState.
	void PrivSetButtonState(ButtonWidgets& aButton, s32 aState);
	TVNP_SupportMarkerContainer* PrivMarkers() const { return myLinks.myMarkers ? myLinks.myMarkers() : nullptr; }

	Links myLinks;
	bool myWidgetsFoundFlag = false;
	const Ice* myToolTips = nullptr;
	std::u16string myPriceText;
	std::u16string myDeploymentText;
	std::u16string myRechargeText;
	std::u16string myPlacementTexts[NUM_LEVELS];
	s32 myCategoryCount = 0;
	s32 myVisibleButtons = 0;
	s32 myCurrentCategory = 0;
	s32 mySelectedButton = -1;
	bool myPlacementStartedFlag = false;
	bool myMarkerPendingFlag = false;
	QG_Button* myCategoryButtons[NUM_CATEGORIES] = {};
	QG_Widget* myCategoryPlates[NUM_CATEGORIES] = {};
	ButtonWidgets myButtons[NUM_BUTTONS];
	std::unique_ptr<TVNP_TacticalAidSlot> mySlots[NUM_SLOTS];
	s32 myButtonSlots[NUM_BUTTONS];
	f32 myPoints = 0.0f;
};

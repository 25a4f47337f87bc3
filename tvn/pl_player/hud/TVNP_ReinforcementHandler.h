// TVNP_ReinforcementHandler: the screen of the GUI "Reinforcements_Menu",
// where the local player buys reinforcements during a match. Each category
// (a role, shown as a tab) offers up to ten unit types in buy slots; a
// click on a slot adds one unit to the order (TVNP_ReinforcementOrder, kept
// beside the UI handler's reinforcement list and held-back credits), a
// right click or a shifted shortcut takes one away; the order shows in
// nine ordered slots with their unit counts. The command buttons open the
// drop-zone choice on the strategic map, deploy the order
// (PLP_UIHandler::DeployOrder), and ask for the role and side screens.
//
// Made once per match by the player view with the other in-game screens;
// the UI handler's layout requests 9 and 10 open and close it, and the
// numbered shortcut keys reach it. The widgets are looked up on the first
// activation; a missing widget is logged "Failed to find widget '%s'"; the
// menu does not open while one of the six command widgets is missing.
// The order survives closing; it is emptied by a deployment, a role change
// and a fall of the credits. Main thread only.
#pragma once

#include "QG_Handler.h"
#include "QC_Types.h"
#include "TVNP_ReinforcementOrder.h"

#include <array>
#include <functional>

class PLCO_ControllerOptions;
class PLCO_IPlayer;
class PLCO_PlayerInfo;
class PLCO_UnitType;
class PLCO_UnitTypeSet;
class QG_Button;
class QG_Device;
class QG_TextLabel;
class QG_Widget;

class TVNP_ReinforcementHandler : public QG_ShortcutHandler
{
public:
	static constexpr s32 ourNumTabs = 10;
	static constexpr s32 ourNumBuySlots = 10;
	static constexpr s32 ourNumOrderedSlots = 9;
	static constexpr u32 ourNormalButtonColor = 0xff7f7f7f;
	static constexpr u32 ourForbiddenButtonColor = 0xff7f0000;
	static constexpr f32 ourDimmedAlpha = 0.3f;
	// The game's player action when the menu opens.
	static constexpr u32 ourActionReinforcementsActivated = 42;

	// What the menu works with; none of it owned, each may be null.
	struct Setup
	{
		QG_Manager* myGuiManager = nullptr;
		// The pointer whose information box the slots fill.
		QG_Device* myCursor = nullptr;
		// The names of the keys bound to the shortcuts.
		const PLCO_ControllerOptions* myKeyBindings = nullptr;
		const PLCO_UnitTypeSet* myUnitTypes = nullptr;
		// The local player: credits (action points), its record.
		PLCO_IPlayer* myPlayer = nullptr;
		// The faction (the unit types' team) the local player's team plays;
		// without it the team's own number.
		std::function<s32()> myOwnFaction;
		bool myMultiplayerFlag = false;
		bool myFPMFlag = false;
	};

	explicit TVNP_ReinforcementHandler(const Setup& aSetup);
	~TVNP_ReinforcementHandler() override;

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	// The shortcut keys: a buy slot (shift: one unit less), the next tab
	// (shift: the previous one), a tab by number.
	void OnShortcutSlot(s32 anIndex, bool aShiftFlag) override { OnShortcut(anIndex, aShiftFlag); }
	void OnShortcutCycle(bool aShiftFlag) override { OnTab(aShiftFlag); }
	void OnShortcutSelect(s32 anIndex) override { OnCategory(anIndex); }
	void OnShortcut(s32 anIndex, bool aShiftFlag);
	void OnTab(bool aShiftFlag);
	void OnCategory(s32 anIndex);

	// The menu may open (no replay, no spectator, the combat screen offers
	// reinforcements, no team or role choice shown).
	bool CanOpen() const;
	// The local player's role changed: its category, the tabs' looks, the
	// order emptied.
	void RoleChanged();
	// The order emptied (its list and held-back credits with it).
	void ClearOrder();
	// The UI handler sent the order to the spawner: the entries go.
	void OnOrderDeployed();
	void AddUnit(PLCO_UnitType* aType);
	void RemoveUnit(PLCO_UnitType* aType);
	// The buy slots are evaluated again at the next update.
	void Refresh() { myRefreshFlag = true; }

	// The tab roles: index among all roles of a role (-1: none) and the
	// role key of a tab (0 past the end).
	static s32 GetCategoryOfRole(u32 aRoleKey);
	static u32 GetRoleOfCategory(s32 anIndex);
	// The number of tab roles (the first roles, up to ten).
	static s32 GetNumTabRoles();

	// Read access for the view and the tests.
	const TVNP_ReinforcementOrder& GetOrder() const { return myOrder; }
	PLCO_UnitType* GetSlotUnitType(s32 aSlot) const { return mySlotUnitTypes[size_t(aSlot)]; }
	// The first buy slot whose unit type's key (its name hash) is aKey, by
	// which the scripts' flashes find a button; -1 when none.
	s32 FindBuySlot(u32 aKey) const;
	s32 GetCategory() const { return myCategory; }
	u32 GetRole() const { return myRole; }
	bool AreWidgetsFound() const { return myWidgetsFoundFlag; }
	QG_Button* GetBuyButton(s32 aSlot) const { return myBuySlots[size_t(aSlot)].myButton; }
	QG_Button* GetDeployButton() const { return myDeployButton; }

private:
	struct BuySlot
	{
		QG_Button* myButton = nullptr;
		QG_Widget* myPlate = nullptr;
		QG_TextLabel* myPrice = nullptr;
		QG_TextLabel* myLimit = nullptr;
	};
	struct OrderedSlot
	{
		QG_Button* myButton = nullptr;
		QG_Widget* myPlate = nullptr;
		QG_TextLabel* myCount = nullptr;
	};

	bool PrivFindWidgets();
	void SelectCategory(s32 anIndex);
	void RefreshBuySlots();
	void FillBuySlot(s32 aSlot);
	void ClearBuySlot(s32 aSlot, bool aClearFlag);
	void RebuildOrderedList();
	// The faction plate shows the "myIconPrefab" of the local player's side:
	// team 1's when the player plays the first team, else team 2's.
	void SetFactionPlate();
	void SetBuyButtonColour(s32 aSlot, bool aForbiddenFlag);
	void PrivDimSlot(const BuySlot& aSlot);
	bool PrivMayBuy(const PLCO_UnitType& aType) const;
	s32 PrivCredits() const;
	const PLCO_PlayerInfo* PrivLocalRecord() const;
	void PrivFillInfoBox(const PLCO_UnitType& aType, s32 aShortcutSlot);
	void PrivSynthetic(const QG_Widget* aWidget, u32 someFlags);
	void PrivCombatRedraw() const;

	Setup mySetup;
	bool myWidgetsFoundFlag = false;
	u32 myRole = 0;
	s32 myCategory = 0;
	s32 myLastCredits = 0;
	bool myRefreshFlag = false;
	bool myShortcutEventFlag = false;

	QG_Button* mySetDropzoneButton = nullptr;
	QG_Button* myDeployButton = nullptr;
	QG_Button* myChangeRoleButton = nullptr;
	QG_Widget* myChangeRolePlate = nullptr;
	QG_Button* myFactionButton = nullptr;
	QG_Widget* myFactionPlate = nullptr;
	std::array<QG_Button*, ourNumTabs> myTabButtons{};
	std::array<QG_Widget*, ourNumTabs> myTabPlates{};
	std::array<BuySlot, ourNumBuySlots> myBuySlots{};
	std::array<OrderedSlot, ourNumOrderedSlots> myOrderedSlots{};
	std::array<PLCO_UnitType*, ourNumBuySlots> mySlotUnitTypes{};
	TVNP_ReinforcementOrder myOrder;
};

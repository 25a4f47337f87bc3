// PLP_OrderPaletteHandler: the screen of the GUI "OrderPalette", the panel
// of eleven order buttons (stop, attack ground, hold fire, move, move
// backwards, unload, repair, stack, follow, enter transport, enter building),
// the two special-ability buttons of the selection's active unit type with
// their recharge bars and ready counts, the previous and next unit-type
// buttons and the resupply button. It shows what the selection can do,
// dims what it cannot (alpha 0.3, state disabled, order id 19) and turns
// clicks into the order modes and quick orders the keys give. With
// garrisoned buildings selected in the world it offers only unloading and
// their garrison's fire behaviour.
//
// Made once per match by the player view with the other in-game screens;
// the widgets are bound on the first activation that finds them all (a
// missing one is logged "Failed to find widget '%s'" and the activation
// answers false, so the GUI does not open); between activation and
// deactivation the palette is an observer of the selection. The UI handler
// and the in-world interface are reached through their process-wide
// pointers; without them the palette shows every order disabled. Main
// thread only, inside the GUI manager's update.
#pragma once

#include "PLP_UnitSelection.h"
#include "QC_Types.h"
#include "QG_Handler.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class Ice;
class PLP_Building;
class PLCO_IPlayer;
class PLCO_UnitType;
class PLP_PredefinedSquad;
class PLP_Unit;
class QG_Button;
class QG_Device;
class QG_ProgressBar;
class QG_TextLabel;
class QG_Widget;
class TVNP_AbstractAbility;

class PLP_OrderPaletteHandler : public QG_Handler, public PLP_UnitSelection::Observer
{
public:
	static constexpr s32 ourOrderCount = 11;
	// The order id of a disabled button.
	static constexpr s32 ourNoOrder = 19;
	static constexpr f32 ourDimmedAlpha = 0.3f;

	// One order button: the button, its plate and the order a click gives
	// (ourNoOrder while disabled).
	struct OrderButton
	{
		QG_Button* myButton = nullptr;
		QG_Widget* myPlate = nullptr;
		s32 myOrder = ourNoOrder;
	};

	// aTextData holds "myInformationBoxes"; aPlayState holds
	// "myOrderPaletteIcons" and "myPlayer.myTangibleUI"; aPointer is the
	// device whose tooltip the palette fills; aPlayer the local player
	// whose credits the resupply button weighs (each may be null). Never
	// null.
	static PLP_OrderPaletteHandler* Create(QG_Manager* aManager, PLP_UnitSelection* aSelection, const Ice* aTextData,
		QG_Device* aPointer, const Ice* aPlayState, PLCO_IPlayer* aPlayer);
	// Unregisters from the selection and the GUI manager.
	~PLP_OrderPaletteHandler() override;

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	void OnGuisReloaded() override {}
	bool OnSelectionChanged() override;

	// Read access for the view and the tests.
	const OrderButton& GetOrderButton(s32 anIndex) const { return myOrderButtons[size_t(anIndex)]; }
	// The name the scripts give order anOrder (0 to 10: "ORDER_STOP",
	// "ORDER_ATTACK_GROUND", "ORDER_HOLD_FIRE", "ORDER_MOVE",
	// "ORDER_MOVE_BACKWARDS", "ORDER_UNLOAD", "ORDER_REPAIR", "ORDER_STACK",
	// "ORDER_FOLLOW", "ORDER_ENTER_TRANSPORT", "ORDER_ENTER_BUILDING"); its
	// hash is the order's key. Null for any other order.
	static const char* GetOrderName(s32 anOrder);
	// The first order button in use (its order not ourNoOrder) whose order's
	// key is aKey, by which the scripts' flashes find a button (0 to 10:
	// widget number minus 1); -1 when none.
	s32 FindOrderButton(u32 aKey) const;
	bool AreWidgetsFound() const { return myWidgetsFoundFlag; }
	bool IsObserving() const { return myObservingFlag; }
	const std::string& GetOrderPrefab(s32 anIndex) const { return myOrderPrefabs[size_t(anIndex)]; }
	QG_Button* GetResupplyButton() const { return myResupplyButton; }
	QG_Button* GetAbilityButton(s32 anIndex) const { return myAbilityButtons[size_t(anIndex)]; }
	QG_TextLabel* GetAbilityCountText(s32 anIndex) const { return myAbilityCounts[size_t(anIndex)]; }
	QG_Widget* GetAbilityStatePlate(s32 anIndex) const { return myAbilityStatePlates[size_t(anIndex)]; }
	QG_ProgressBar* GetAbilityBar(s32 anIndex) const { return myAbilityBars[size_t(anIndex)]; }
	// The selection marks of the selected buildings of the last Update (the
	// building and its colour: green for the local garrison, red for
	// another team's, white otherwise); drawn by the world's renderer.
	using BuildingMark = std::pair<const PLP_Building*, u32>;
	const std::vector<BuildingMark>& GetBuildingMarks() const { return myBuildingMarks; }

	// The order-button refresh (the selection's observer call, and Update
	// while no building is selected).
	void RefreshOrderButtons();

private:
	PLP_OrderPaletteHandler(QG_Manager* aManager, PLP_UnitSelection* aSelection, const Ice* aTextData, QG_Device* aPointer,
		const Ice* aPlayState, PLCO_IPlayer* aPlayer);

	bool PrivBindWidgets();
	void PrivDisableAll();
	void PrivSetButton(s32 anIndex, bool anEnabledFlag, bool aPressedFlag, s32 anOrder);
	// The unloading test of button 5 for a transport: it holds units and
	// stands outside the obstacles of its first passenger's movement class;
	// anOwnerFlag also asks transport and passenger to have one owner.
	bool PrivCanUnload(const PLP_Unit& aTransport, bool anOwnerFlag) const;
	void PrivUpdateBuildings();
	void PrivUpdateResupply();
	void PrivUpdateAbilities();
	void PrivShowAbility(s32 anIndex, const PLP_PredefinedSquad& aChosen);
	// The first selected squad of the local player of the active unit type.
	PLP_PredefinedSquad* PrivAbilitySquad() const;
	void PrivAbilityClick(s32 anIndex, QG_Event& anEvent);
	void PrivAbilityTooltip(s32 anIndex, const TVNP_AbstractAbility& anAbility);

	PLP_UnitSelection* mySelection;
	QG_Device* myPointer;
	const Ice* myTextData;
	const Ice* myPlayState;
	PLCO_IPlayer* myPlayer;

	std::array<OrderButton, ourOrderCount> myOrderButtons{};
	std::array<std::string, ourOrderCount> myOrderPrefabs;
	std::string myAbilityOverlayCooldown;
	std::string myAbilityOverlayProcessing;
	std::string myAbilityOverlayPending;
	std::u16string myRechargeTimeText;
	std::u16string myDurationTimeText;

	QG_Widget* myUnitAbilityPlate = nullptr;
	QG_Button* myPrevAbilityButton = nullptr;
	QG_Button* myNextAbilityButton = nullptr;
	// Offensive (0) and defensive (1).
	std::array<QG_Button*, 2> myAbilityButtons{};
	std::array<QG_Widget*, 2> myAbilityPlates{};
	std::array<QG_Widget*, 2> myAbilityStatePlates{};
	std::array<QG_TextLabel*, 2> myAbilityCounts{};
	std::array<QG_ProgressBar*, 2> myAbilityBars{};
	QG_Button* myResupplyButton = nullptr;
	bool myWidgetsFoundFlag = false;
	bool myObservingFlag = false;

	std::vector<BuildingMark> myBuildingMarks;
	bool myOffensiveProcessingFlag = false;
	bool myDefensiveProcessingFlag = false;
};

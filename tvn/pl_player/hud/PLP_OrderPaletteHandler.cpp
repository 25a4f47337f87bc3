/*
 * Runs the palette of order and ability buttons for the selected squads or buildings. Activate
 * finds the widgets and starts observing the selection. Update then works out from the selection
 * which buttons are enabled, which order each one gives and how the two abilities stand.
 * HandleEvent acts on what the last refresh stored, the order ids in myOrderButtons and the two
 * processing flags, and does not work the order buttons out again. Much of the update code uses
 * widget pointers unchecked and relies on binding having succeeded first.
 */
#include "PLP_OrderPaletteHandler.h"

#include "PLP_Building.h"
#include "PLP_CombatGuiHandler.h"
#include "PLP_Container.h"
#include "PLP_Formation.h"
#include "PLP_HudInput.h"
#include "PLP_Player.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_TangibleUI.h"
#include "PLP_TextFormat.h"
#include "PLP_UIHandler.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitRelations.h"
#include "TVNP_GameMode.h"
#include "TVNP_SpecialAbility.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Device.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_ProgressBar.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// Per order id: the plate prefab key of "myOrderPaletteIcons" and the
	// information box of "myInformationBoxes".
	struct OrderRow
	{
		const char* myPrefabKey;
		const char* myInformationBox;
	};
	// The row's position is the order id. The same index picks the widgets myButton_Order and
	// myPlate_Order and the name in GetOrderName, so a row moved here has to move there too.
	const OrderRow locOrders[PLP_OrderPaletteHandler::ourOrderCount] = {
		{ "myStopPrefab", "myInformationBoxes.myPaletteStop" },
		{ "myAttackGroundPrefab", "myInformationBoxes.myPaletteAttackGround" },
		{ "myHoldFirePrefab", "myInformationBoxes.myPaletteHoldFire" },
		{ "myMovePrefab", "myInformationBoxes.myPaletteMove" },
		{ "myMoveBackwardsPrefab", "myInformationBoxes.myPaletteMoveBackwards" },
		{ "myUnloadPrefab", "myInformationBoxes.myPaletteUnloadAll" },
		{ "myRepairPrefab", "myInformationBoxes.myPaletteRepair" },
		{ "myWaypointPrefab", "myInformationBoxes.myPaletteStack" },
		{ "myFollowPrefab", "myInformationBoxes.myPaletteFollow" },
		{ "myEnterTransportPrefab", "myInformationBoxes.myPaletteEnterTransport" },
		{ "myEnterBuildingPrefab", "myInformationBoxes.myPaletteEnterBuilding" },
	};
	// Names only the ids that the code below treats apart from the others; these values are also
	// positions in locOrders where the table reaches that far.
	enum : s32
	{
		ORDER_STOP = 0,
		ORDER_HOLD_FIRE = 2,
		ORDER_UNLOAD = 5,
		ORDER_ENTER_TRANSPORT = 9,
		ORDER_ENTER_BUILDING = 10,
		ORDER_BLOW = 11,
	};
	// Indexed as all the ability arrays are: 0 offensive, 1 defensive.
	const char* const locAbilityShortcuts[2] = { "OFFENSIVE_RECHARGABLE", "DEFENSIVE_RECHARGABLE" };
	const char* const locBarColors[2][2] = { { "myOffensiveAbilityBarStartColor", "myOffensiveAbilityBarEndColor" },
		{ "myDefensiveAbilityBarStartColor", "myDefensiveAbilityBarEndColor" } };
	// The building marks: the local garrison's, another team's.
	constexpr u32 locOwnBuildingColor = 0xFF3CAA14;
	constexpr u32 locOtherBuildingColor = 0xFFFF0000;
	constexpr u32 locNeutralBuildingColor = 0xFFFFFFFF;

	// A missing member becomes an empty string, so callers can use the result without a null test.
	std::string locText(const Ice* aNode, const char* aMember)
	{
		const char* value = Ice::GetMemberValue(aNode, aMember, Ice::FAIL_SILENT);
		return value ? value : "";
	}

	// Packs four decimal members as 0xAARRGGBB. Each is limited to 0..255, since a larger number
	// would spill into the next channel. With myA missing, myR 300, myG 16 and myB -5 the result
	// is 0xFFFF1000.
	u32 locColor(const Ice* aNode)
	{
		auto part = [aNode](const char* aMember, u32 aDefault) {
			const char* value = Ice::GetMemberValue(aNode, aMember, Ice::FAIL_SILENT);
			// The default is for a missing member only; text that does not begin with a number
			// parses as 0.
			const long number = value ? std::strtol(value, nullptr, 10) : long(aDefault);
			return u32(number < 0 ? 0 : (number > 255 ? 255 : number));
		};
		return part("myA", 255) << 24 | part("myR", 255) << 16 | part("myG", 255) << 8 | part("myB", 255);
	}

	// The id is compared with the content of each slot; the slot's own position has no meaning
	// here.
	bool locListsOrder(const PLP_Unit& aUnit, s32 anOrder)
	{
		for (s32 i = 0; i < PLCO_UnitType::NUM_ORDER_SLOTS; ++i)
			if (aUnit.GetOrderSlot(i) == anOrder)
				return true;
		return false;
	}

	// The squad's first living unit when its type is one the palette orders
	// (type flag bit 0: selectable).
	PLP_Unit* locOrderUnit(const PLP_PredefinedSquad& aSquad)
	{
		PLP_Unit* unit = aSquad.GetFirstAliveUnit();
		return unit && unit->myUnitType && unit->myUnitType->IsSelectable() ? unit : nullptr;
	}

	// The unit's first ability of that kind (0 offensive, 1 defensive).
	TVNP_AbstractAbility* locAbility(const PLP_PredefinedSquad& aSquad, s32 anIndex)
	{
		// Member 0 speaks for the whole squad, and an empty squad has no ability.
		const PLP_Unit* unit = aSquad.GetMemberCount() > 0 ? aSquad.GetMemberUnit(0) : nullptr;
		// The cast is not checked at run time, so GetSpecialAbility has to deliver a
		// TVNP_SpecialAbility or null.
		const TVNP_SpecialAbility* abilities = unit ? static_cast<const TVNP_SpecialAbility*>(unit->GetSpecialAbility()) : nullptr;
		for (s32 i = 0; abilities && i < abilities->Count(); ++i)
			if (TVNP_AbstractAbility* ability = abilities->GetAt(i); ability && ability->IsDefensive() == (anIndex == 1))
				return ability;
		return nullptr;
	}

	void locSetState(QG_Widget* aWidget, s32 aState)
	{
		if (aWidget)
			aWidget->SetState(aState);
	}

	// Buildings list their occupants by id, so each use resolves the id anew and has to skip a
	// null result.
	const PLP_Unit* locUnit(u16 anId)
	{
		const PLP_UnitContainer* units = PLP_UnitContainer::GetCurrent();
		return units ? units->GetUnit(anId) : nullptr;
	}

	// The unit stands in a pair of that relation list of its owner's store.
	bool locBound(const PLP_Unit& aUnit, u32 aList)
	{
		// The unit is looked for on both sides of the pair, with ANY_UNIT standing for the
		// partner. A unit without a relations store counts as unbound.
		const PLP_UnitRelations* relations = aUnit.myRelations;
		return relations
			&& (relations->Has(aList, aUnit.myId, PLP_UnitRelations::ANY_UNIT) || relations->Has(aList, PLP_UnitRelations::ANY_UNIT, aUnit.myId));
	}
	// The container relations: leaving a carrier, carried.
	constexpr u32 locLeavingList = 1;
	constexpr u32 locCarriedList = 2;

}

// Reads the prefab and overlay names that later steps hand to the plates, so they are in place
// before Activate binds any widget. The handler is allocated with new and no pointer to it is kept
// here.
PLP_OrderPaletteHandler* PLP_OrderPaletteHandler::Create(QG_Manager* aManager, PLP_UnitSelection* aSelection,
	const Ice* aTextData, QG_Device* aPointer, const Ice* aPlayState, PLCO_IPlayer* aPlayer)
{
	PLP_OrderPaletteHandler* handler = new PLP_OrderPaletteHandler(aManager, aSelection, aTextData, aPointer, aPlayState, aPlayer);
	const Ice* icons = Ice::GetMember(aPlayState, "myOrderPaletteIcons", Ice::FAIL_SILENT);
	// A missing key leaves an empty name, and a long one is cut to its first 255 characters.
	for (s32 i = 0; i < ourOrderCount; ++i)
		handler->myOrderPrefabs[size_t(i)] = locText(icons, locOrders[i].myPrefabKey).substr(0, 255);
	handler->myAbilityOverlayCooldown = locText(icons, "myAbilityOverlayCooldown");
	handler->myAbilityOverlayProcessing = locText(icons, "myAbilityOverlayProcessing");
	handler->myAbilityOverlayPending = locText(icons, "myAbilityOverlayPending");
	return handler;
}

PLP_OrderPaletteHandler::PLP_OrderPaletteHandler(QG_Manager* aManager, PLP_UnitSelection* aSelection, const Ice* aTextData,
	QG_Device* aPointer, const Ice* aPlayState, PLCO_IPlayer* aPlayer)
	: QG_Handler(aManager, "OrderPalette")
	, mySelection(aSelection)
	, myPointer(aPointer)
	, myTextData(aTextData)
	, myPlayState(aPlayState)
	, myPlayer(aPlayer)
{
	myRechargeTimeText = PLP_LocText(aPlayState, "myOrderPaletteIcons.myRechargeTime");
	myDurationTimeText = PLP_LocText(aPlayState, "myOrderPaletteIcons.myDurationTime");
}

PLP_OrderPaletteHandler::~PLP_OrderPaletteHandler()
{
	// Without this a handler destroyed while active would leave the selection with a dangling
	// observer. The selection therefore has to outlive a handler that still observes it.
	if (myObservingFlag && mySelection)
		mySelection->RemoveObserver(this);
}

// Fills all widget pointers first and changes widgets only when every one was found. After a miss
// Activate fails and the next Activate searches again from the start.
bool PLP_OrderPaletteHandler::PrivBindWidgets()
{
	QG_Gui* gui = myGui;
	if (!gui)
		return false;
	bool foundFlag = true;
	// Every missing widget is named in the log, not only the first.
	auto find = [gui, &foundFlag]<typename T>(T*& aWidget, const char* aName) {
		// The lookup is a statement of its own; inside the && below, one miss would skip all later
		// lookups. T follows from the member being filled, so that member's type decides which
		// widget class is asked for.
		aWidget = gui->GetWidget<T>(aName, false);
		foundFlag = foundFlag && aWidget;
	};
	for (s32 i = 0; i < ourOrderCount; ++i)
	{
		char name[32];
		// Widget names count from 1 and order ids from 0: id 0 is myButton_Order1, id 10 is
		// myButton_Order11.
		std::snprintf(name, sizeof(name), "myButton_Order%d", i + 1);
		find(myOrderButtons[size_t(i)].myButton, name);
		std::snprintf(name, sizeof(name), "myPlate_Order%d", i + 1);
		find(myOrderButtons[size_t(i)].myPlate, name);
	}
	find(myUnitAbilityPlate, "myPlate_UnitAbility");
	find(myPrevAbilityButton, "myButton_PrevAbility");
	find(myNextAbilityButton, "myButton_NextAbility");
	find(myAbilityButtons[0], "myButton_OffensiveAbility");
	find(myAbilityPlates[0], "myPlate_OffensiveAbility");
	find(myAbilityStatePlates[0], "myPlate_OffensiveAbilityState");
	find(myAbilityCounts[0], "myText_OffensiveSpecialAbilityCount");
	find(myAbilityButtons[1], "myButton_DefensiveAbility");
	find(myAbilityPlates[1], "myPlate_DefensiveAbility");
	find(myAbilityStatePlates[1], "myPlate_DefensiveAbilityState");
	find(myAbilityCounts[1], "myText_DefensiveSpecialAbilityCount");
	find(myAbilityBars[0], "myProgressBar_OffensiveRechargableReload");
	find(myAbilityBars[1], "myProgressBar_DefensiveRechargableReload");
	find(myResupplyButton, "myButton_ResuplyInfantrySquad");
	// Past this point every widget pointer is set, which the lines below and the update steps
	// depend on.
	if (!foundFlag)
		return false;
	for (s32 i = 0; i < ourOrderCount; ++i)
		myOrderButtons[size_t(i)].myPlate->SetPrefab(myOrderPrefabs[size_t(i)].c_str());
	const Ice* tangible = Ice::GetMember(myPlayState, "myPlayer.myTangibleUI", Ice::FAIL_SILENT);
	const char* range = Ice::GetMemberValue(tangible, "myAbilityBarMaxRange", Ice::FAIL_SILENT);
	// A missing or non-numeric range gives 0, and the bars then keep the limits they already have.
	const s32 maxRange = range ? std::atoi(range) : 0;
	for (s32 i = 0; i < 2; ++i)
	{
		QG_ProgressBar* bar = myAbilityBars[size_t(i)];
		bar->myPieStartColor = locColor(Ice::GetMember(tangible, locBarColors[i][0], Ice::FAIL_SILENT));
		bar->myPieEndColor = locColor(Ice::GetMember(tangible, locBarColors[i][1], Ice::FAIL_SILENT));
		if (maxRange > 0)
		{
			bar->myMinValue = 0;
			bar->myMaxValue = maxRange;
		}
	}
	// The arrows stay disabled until PrivUpdateAbilities finds several unit kinds in the
	// selection.
	myPrevAbilityButton->SetState(QG_Widget::STATE_DISABLED);
	myNextAbilityButton->SetState(QG_Widget::STATE_DISABLED);
	return true;
}

bool PLP_OrderPaletteHandler::Activate()
{
	// Binding succeeds once and its pointers are reused by later activations, so the GUI must keep
	// the same widgets for as long as this handler is used.
	if (!myWidgetsFoundFlag)
	{
		if (!PrivBindWidgets())
			return false;
		myWidgetsFoundFlag = true;
	}
	// The flag keeps a repeated Activate from registering the observer twice.
	if (mySelection && !myObservingFlag)
	{
		mySelection->AddObserver(this);
		myObservingFlag = true;
	}
	return true;
}

bool PLP_OrderPaletteHandler::Deactivate()
{
	// Only the observer is removed. The widgets stay bound, so the next Activate has no search to
	// do, and an Update called meanwhile still runs in full.
	if (mySelection && myObservingFlag)
		mySelection->RemoveObserver(this);
	myObservingFlag = false;
	return true;
}

bool PLP_OrderPaletteHandler::OnSelectionChanged()
{
	// Refreshes at once, so a click that comes before the next Update already meets orders that
	// fit the new selection.
	RefreshOrderButtons();
	return true;
}

// ---------------------------------------------------------------------------
// The order buttons

void PLP_OrderPaletteHandler::PrivSetButton(s32 anIndex, bool anEnabledFlag, bool aPressedFlag, s32 anOrder)
{
	OrderButton& entry = myOrderButtons[size_t(anIndex)];
	// A disabled button gives no order.
	const bool enabledFlag = anEnabledFlag;
	// HandleEvent switches on this stored id, so a click that still reaches a disabled button ends
	// in the ourNoOrder case.
	entry.myOrder = enabledFlag ? anOrder : ourNoOrder;
	if (entry.myButton)
	{
		entry.myButton->mySelectedFlag = aPressedFlag;
		entry.myButton->SetState(enabledFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	}
	// The plate is a separate widget and does not follow the button's state, so it is dimmed by
	// hand.
	if (entry.myPlate)
		entry.myPlate->myAlpha = enabledFlag ? 1.0f : ourDimmedAlpha;
}

void PLP_OrderPaletteHandler::PrivDisableAll()
{
	for (s32 j = 0; j < ourOrderCount; ++j)
		PrivSetButton(j, false, false, ourNoOrder);
}

// The first passenger stands for the whole load: its owner and its mover class decide, and the
// others are not looked at. An empty carrier, or a unit that carries nobody by design, gives
// false.
bool PLP_OrderPaletteHandler::PrivCanUnload(const PLP_Unit& aTransport, bool anOwnerFlag) const
{
	PLP_Container* container = aTransport.GetContainer();
	if (!container)
		return false;
	const std::vector<PLP_Unit*>& passengers = container->CollectUnits();
	if (passengers.empty() || !passengers.front())
		return false;
	const PLP_Unit& first = *passengers.front();
	// The owner is compared only for a single selected squad; the check over several squads passes
	// false and skips it.
	if (anOwnerFlag && aTransport.myOwner != first.myOwner)
		return false;
	// Without ground data the blocking test is dropped and unloading is allowed. Otherwise the
	// passenger must be able to stand where the transport is.
	const PLP_FormationGround* ground = mySelection ? mySelection->GetContext().myGround : nullptr;
	return !ground || !ground->IsBlocked(first.myMoverClass, *aTransport.GetPosition());
}

// Sets every order button on each path, so no button keeps an order from an earlier selection. It
// runs from Update while no building is selected, and from the selection's observer call.
void PLP_OrderPaletteHandler::RefreshOrderButtons()
{
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	PLP_TangibleUI* tangible = ui ? ui->GetTangibleUI() : nullptr;
	// This is null when there is no selection object, so the test of squads below also covers the
	// later uses of mySelection.
	PLP_SquadContainer* squads = mySelection ? mySelection->GetContext().mySquads : nullptr;
	// 1. Nothing to order.
	if (!ui || !squads || mySelection->GetCurrentSelection().IsEmpty() || (tangible && tangible->GetPointerBusyFlag())
		|| PLP_HudIsStrategicMapOpen())
	{
		PrivDisableAll();
		return;
	}
	// 2. and 3. The current mode presses its button.
	const s32 mode = ui->GetOrderMode();
	std::vector<PLP_PredefinedSquad*> selected;
	for (s32 id : mySelection->GetCurrentSelection().mySquads)
		if (PLP_PredefinedSquad* squad = squads->GetSquad(id))
			selected.push_back(squad);
	if (selected.size() > 1)
	{
		// 4. Several squads: the last orderable one decides; every one must
		// list the order, one is enough to board or enter.
		std::vector<PLP_Unit*> units;
		// Squads without a living, selectable unit are left out, so they neither allow nor veto an
		// order.
		for (PLP_PredefinedSquad* squad : selected)
			if (PLP_Unit* unit = locOrderUnit(*squad))
				units.push_back(unit);
		if (units.empty())
		{
			PrivDisableAll();
			return;
		}
		// One carrier able to unload is enough for the group, though each unit must still list the
		// order.
		bool unloadFlag = false;
		for (PLP_Unit* unit : units)
			unloadFlag = unloadFlag || PrivCanUnload(*unit, false);
		for (s32 j = 0; j < ourOrderCount; ++j)
		{
			// Example: the first squad lists orders 0, 3 and 4, the last one 0, 3 and 9. Orders 0
			// and 3 pass. Order 4 fails because the last squad lacks it, and 9 passes because
			// boarding needs only one squad that lists it.
			bool allFlag = true;
			bool anyFlag = false;
			for (PLP_Unit* unit : units)
			{
				const bool listsFlag = locListsOrder(*unit, j);
				allFlag = allFlag && listsFlag;
				anyFlag = anyFlag || listsFlag;
			}
			// The current mode's button is pressed, and so enabled, unless an
			// amendment takes it away.
			bool enabledFlag = (locListsOrder(*units.back(), j) || j == mode) && allFlag;
			if (j == ORDER_ENTER_TRANSPORT || j == ORDER_ENTER_BUILDING)
				enabledFlag = anyFlag;
			else if (j == ORDER_UNLOAD)
				enabledFlag = enabledFlag && unloadFlag;
			PrivSetButton(j, enabledFlag, enabledFlag && j == mode, j);
		}
		return;
	}
	// 5. One squad of the active unit type.
	PLP_Unit* unit = locOrderUnit(*selected.front());
	// The palette speaks for the active unit type, so a lone squad of another type gets no orders.
	if (!unit || selected.front()->myUnitType != mySelection->GetActiveUnitType())
	{
		PrivDisableAll();
		return;
	}
	const bool foreignFlag = mySelection->HasForeignUnits();
	for (s32 j = 0; j < ourOrderCount; ++j)
	{
		// The current mode keeps its button enabled even if the unit does not list it; the tests
		// below can still take it away.
		bool enabledFlag = locListsOrder(*unit, j) || j == mode;
		// Unload is tested first and so is not subject to the foreign-units rule below. For a
		// carrier, PrivCanUnload asks instead that it share its owner with the first passenger. A
		// unit without a container goes by its order list alone.
		if (j == ORDER_UNLOAD)
		{
			if (unit->GetContainer())
				enabledFlag = enabledFlag && PrivCanUnload(*unit, true);
		}
		else if (foreignFlag)
			enabledFlag = false;
		else if (j == ORDER_HOLD_FIRE && !mySelection->myFireBehaviourChangeFlag)
			enabledFlag = false;
		PrivSetButton(j, enabledFlag, enabledFlag && j == mode, j);
	}
}

// ---------------------------------------------------------------------------
// Update

bool PLP_OrderPaletteHandler::Update()
{
	// Before a successful Activate the widget pointers are not all set, and the steps below use
	// several of them unchecked.
	if (!myWidgetsFoundFlag)
		return true;
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	PLP_TangibleUI* tangible = ui ? ui->GetTangibleUI() : nullptr;
	// 1. and 2. The selected squads, or the selected buildings.
	if (tangible && tangible->HasSelectedBuildings())
		PrivUpdateBuildings();
	else
		RefreshOrderButtons();
	// 3. to 5.
	PrivUpdateResupply();
	PrivUpdateAbilities();
	s32 behaviour = 0;
	// This has to follow the refresh above, because PrivSetButton writes the same flag. The button
	// is unpressed only when the selection shares behaviour 0; a mixed selection, or none, shows
	// it pressed.
	const bool commonFlag = mySelection && mySelection->GetCommonFireBehaviour(behaviour);
	if (QG_Button* holdFire = myOrderButtons[ORDER_HOLD_FIRE].myButton)
		holdFire->mySelectedFlag = !(commonFlag && behaviour == 0);
	return true;
}

// Precondition: the UI handler and its tangible UI exist. Update has just tested both, so the
// chain of calls here is not checked again.
void PLP_OrderPaletteHandler::PrivUpdateBuildings()
{
	PLP_TangibleUI* tangible = PLP_UIHandler::GetInstance()->GetTangibleUI();
	const PLCO_PlayerInfo* local = mySelection ? mySelection->GetContext().myLocalPlayer : nullptr;
	const s32 localTeam = local ? local->myTeam : 0;
	bool ownResidentsFlag = false;
	// The marks are rebuilt from nothing on each pass, because the selected buildings and their
	// occupants can differ from the last one.
	myBuildingMarks.clear();
	for (const PLP_Building* building : tangible->GetSelectedBuildings())
	{
		// Reset for each building, as it decides that building's colour, while ownResidentsFlag
		// gathers over all buildings and decides the buttons.
		bool selectableResidentFlag = false;
		for (u16 id : building->GetOccupants())
		{
			const PLP_Unit* resident = locUnit(id);
			if (!resident)
				continue;
			selectableResidentFlag = selectableResidentFlag || (resident->myUnitType && resident->myUnitType->IsSelectable());
			ownResidentsFlag = ownResidentsFlag || (local && resident->myOwner == local);
		}
		// Example with local team 1: a building of team 2 gets the other-team colour, one of team
		// 1 with a selectable resident the own colour, and an empty one of team 1 or any of team 0
		// stays neutral.
		u32 color = locNeutralBuildingColor;
		if (building->GetOwnerTeam() != localTeam && building->GetOwnerTeam() != 0)
			color = locOtherBuildingColor;
		else if (selectableResidentFlag && building->GetOwnerTeam() == localTeam)
			color = locOwnBuildingColor;
		myBuildingMarks.push_back({ building, color });
	}
	for (s32 j = 0; j < ourOrderCount; ++j)
	{
		// One unit of the local player in any selected building enables both orders. The pressed
		// flag given here does not last for hold fire, since Update sets it afterwards.
		if (j == ORDER_UNLOAD || j == ORDER_HOLD_FIRE)
			PrivSetButton(j, ownResidentsFlag, false, ownResidentsFlag ? j : ourNoOrder);
		else
			PrivSetButton(j, false, false, ourNoOrder);
	}
}

void PLP_OrderPaletteHandler::PrivUpdateResupply()
{
	// (The reinforcements are never hidden while the combat screen is not
	// there to hide them.)
	if (PLP_CombatGuiHandler::GetInstance() && PLP_CombatGuiHandler::GetInstance()->AreReinforcementsHidden())
	{
		myResupplyButton->SetState(QG_Widget::STATE_HIDDEN);
		return;
	}
	// One squad that qualifies and can be paid for enables the button; the prices of several
	// squads are not added up.
	bool enabledFlag = false;
	PLP_SquadContainer* squads = mySelection ? mySelection->GetContext().mySquads : nullptr;
	if (squads && !mySelection->GetCurrentSelection().IsEmpty() && !mySelection->HasForeignUnits())
	{
		const PLCO_PlayerInfo* local = mySelection->GetContext().myLocalPlayer;
		const s32 credits = myPlayer ? myPlayer->GetAP() : 0;
		for (s32 id : mySelection->GetCurrentSelection().mySquads)
		{
			const PLP_PredefinedSquad* squad = squads->GetSquad(id);
			const PLCO_UnitType* type = squad ? squad->myUnitType : nullptr;
			const s32 fullSize = squad ? squad->myInitialMemberCount : 0;
			const s32 size = squad ? s32(squad->GetMemberCount()) : 0;
			// Since the size is never negative, passing this test also means fullSize is above 0,
			// which the division below needs.
			if (!type || type->GetCombinedType() != COMBINED_INFANTRY || size >= fullSize || squad->myIsResupplying)
				continue;
			// The price of one member is cut to a whole number before it is multiplied. A squad of
			// 6 that costs 1000 gives 166 each, so two missing members need 332 credits.
			const s32 price = type->GetCostForRole(local ? local->myRoleId : 0) / fullSize;
			if (price * (fullSize - size) <= credits)
				enabledFlag = true;
		}
	}
	myResupplyButton->SetState(enabledFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
}

// ---------------------------------------------------------------------------
// The ability display

PLP_PredefinedSquad* PLP_OrderPaletteHandler::PrivAbilitySquad() const
{
	PLP_SquadContainer* squads = mySelection ? mySelection->GetContext().mySquads : nullptr;
	if (!squads)
		return nullptr;
	// Takes the first match in selection order. The display and the click both ask this method, so
	// they work on the same squad as long as the selection stands unchanged.
	for (s32 id : mySelection->GetCurrentSelection().mySquads)
	{
		PLP_PredefinedSquad* squad = squads->GetSquad(id);
		const PLP_Unit* unit = squad ? squad->GetFirstAliveUnit() : nullptr;
		if (unit && unit->IsLocalPlayers() && squad->myUnitType == mySelection->GetActiveUnitType())
			return squad;
	}
	return nullptr;
}

void PLP_OrderPaletteHandler::PrivUpdateAbilities()
{
	// 1. Everything hidden.
	locSetState(myUnitAbilityPlate, QG_Widget::STATE_HIDDEN);
	// Hiding everything first means that each early return below leaves no plate, count or bar of
	// an earlier selection on screen.
	for (s32 i = 0; i < 2; ++i)
	{
		locSetState(myAbilityPlates[size_t(i)], QG_Widget::STATE_HIDDEN);
		locSetState(myAbilityStatePlates[size_t(i)], QG_Widget::STATE_HIDDEN);
		locSetState(myAbilityCounts[size_t(i)], QG_Widget::STATE_HIDDEN);
		locSetState(myAbilityBars[size_t(i)], QG_Widget::STATE_HIDDEN);
	}
	// PrivShowAbility alone sets these again. If they were not cleared, a later click could deploy
	// an ability that is no longer processing.
	myOffensiveProcessingFlag = false;
	myDefensiveProcessingFlag = false;
	myPrevAbilityButton->SetState(QG_Widget::STATE_DISABLED);
	myNextAbilityButton->SetState(QG_Widget::STATE_DISABLED);
	// 2. The chosen squad.
	TVNP_GameMode* mode = PLP_Player::GetCurrent() ? PLP_Player::GetCurrent()->GetClientGameMode() : nullptr;
	// With no game mode the state test is passed over and the abilities are still shown.
	if (!mySelection || mySelection->GetCurrentSelection().IsEmpty() || PLP_HudIsStrategicMapOpen() || (mode && mode->GetGameState() > 1))
		return;
	const PLP_PredefinedSquad* chosen = PrivAbilitySquad();
	if (!chosen)
	{
		myAbilityButtons[0]->SetState(QG_Widget::STATE_DISABLED);
		myAbilityButtons[1]->SetState(QG_Widget::STATE_DISABLED);
		return;
	}
	const PLCO_UnitType* type = mySelection->GetActiveUnitType();
	// The temporary string lives until the end of this statement, which covers the call. Its c_str
	// must not be put in a variable first, as the pointer would then dangle.
	myUnitAbilityPlate->SetPrefab(type && type->GetNode() ? locText(type->GetNode(), "myIconWorldPrefab").c_str() : "");
	myUnitAbilityPlate->SetState(QG_Widget::STATE_NORMAL);
	if (mySelection->HasSeveralUnitKinds())
	{
		myPrevAbilityButton->SetState(QG_Widget::STATE_NORMAL);
		myNextAbilityButton->SetState(QG_Widget::STATE_NORMAL);
	}
	PrivShowAbility(0, *chosen);
	PrivShowAbility(1, *chosen);
}

void PLP_OrderPaletteHandler::PrivShowAbility(s32 anIndex, const PLP_PredefinedSquad& aChosen)
{
	QG_Button* button = myAbilityButtons[size_t(anIndex)];
	QG_ProgressBar* bar = myAbilityBars[size_t(anIndex)];
	// The chosen squad's ability supplies the key, the icon and the durations; the states and end
	// times are gathered from all selected squads that share the key.
	const TVNP_AbstractAbility* own = locAbility(aChosen, anIndex);
	if (!own)
	{
		button->SetState(QG_Widget::STATE_DISABLED);
		return;
	}
	// 3. Every selected squad with an ability of that key.
	const u32 key = own->GetId();
	const f32 now = QI_Time::ourCurrentTime;
	s32 total = 0;
	s32 ready = 0;
	f32 rechargeEnd = 0.0f;
	f32 processingEnd = 0.0f;
	bool rechargeNotedFlag = false;
	bool processingNotedFlag = false;
	// Counts by state id, compared with total below to learn whether all squads agree. An id
	// outside 0..4 raises total only, so it prevents any such agreement.
	s32 inState[5] = {};
	PLP_SquadContainer* squads = mySelection->GetContext().mySquads;
	for (s32 id : mySelection->GetCurrentSelection().mySquads)
	{
		const PLP_PredefinedSquad* squad = squads->GetSquad(id);
		const TVNP_AbstractAbility* ability = squad ? locAbility(*squad, anIndex) : nullptr;
		if (!ability || ability->GetId() != key)
			continue;
		const s32 state = ability->GetState();
		++total;
		if (state >= 0 && state < 5)
			++inState[state];
		// A pending ability counts as ready: with two squads ready, one pending and one recharging
		// the label reads 3/4.
		ready += state == TVNP_AbstractAbility::STATE_READY || state == TVNP_AbstractAbility::STATE_PENDING ? 1 : 0;
		if (state == TVNP_AbstractAbility::STATE_PROCESSING)
		{
			// Keeps the earliest end. The noted flag lets the first value in, because the starting
			// 0 would otherwise win every comparison.
			if (!processingNotedFlag || ability->GetProcessingEndTime() < processingEnd)
				processingEnd = ability->GetProcessingEndTime();
			processingNotedFlag = true;
		}
		else if (!rechargeNotedFlag || ability->GetReadyTime() < rechargeEnd)
		{
			// Every state but processing comes here, ready ones too, but the value moves the bar
			// only when all counted squads are recharging.
			rechargeEnd = ability->GetReadyTime();
			rechargeNotedFlag = true;
		}
	}
	if (total == 0)
	{
		button->SetState(QG_Widget::STATE_DISABLED);
		return;
	}
	const std::string* overlay = nullptr;
	button->mySelectedFlag = false;
	const f32 barRange = f32(bar->myMaxValue);
	// A value outside the bar's limits is dropped, not clamped, so the bar keeps its last value,
	// for example when the clock has run past the ready time.
	auto barValue = [bar](s32 aValue) {
		if (aValue >= bar->myMinValue && aValue <= bar->myMaxValue)
			bar->myValue = aValue;
	};
	if (inState[TVNP_AbstractAbility::STATE_RECHARGING] == total || inState[TVNP_AbstractAbility::STATE_DISABLED] == total)
	{
		// 4. Recharging.
		button->SetState(QG_Widget::STATE_DISABLED);
		const f32 rechargeTime = own->GetRechargeDuration();
		// The bar fills as time passes: with 15 of 60 s left the fraction is 0.75, or 75 on a bar
		// that ends at 100. A recharge time of 0 counts as full and avoids a division by zero.
		const f32 fraction = rechargeTime > 0.0f ? 1.0f - (rechargeEnd - now) / rechargeTime : 1.0f;
		bar->SetState(QG_Widget::STATE_NORMAL);
		// When all the abilities are disabled there is no progress to show, so the bar rests at
		// its minimum.
		if (inState[TVNP_AbstractAbility::STATE_RECHARGING] == total)
			barValue(s32(barRange * fraction));
		else
			bar->myValue = bar->myMinValue;
		overlay = &myAbilityOverlayCooldown;
	}
	else if (inState[TVNP_AbstractAbility::STATE_PROCESSING] == total
		|| (processingNotedFlag && inState[TVNP_AbstractAbility::STATE_READY] == 0))
	{
		// 5. Processing: a click deploys.
		button->SetState(QG_Widget::STATE_NORMAL);
		(anIndex == 0 ? myOffensiveProcessingFlag : myDefensiveProcessingFlag) = true;
		// Two squads processing and one recharging end up here, but one processing and one ready
		// go to the ready branch, so that the ready squad can still be used.
		overlay = &myAbilityOverlayProcessing;
		const f32 duration = own->GetDuration();
		// Past the end time, or with no duration, the bar stays hidden as PrivUpdateAbilities left
		// it.
		if (now <= processingEnd && duration > 0.0f)
		{
			bar->SetState(QG_Widget::STATE_NORMAL);
			// This bar empties as time passes: with 5 of 20 s left, a bar that ends at 100 stands
			// at 25.
			barValue(s32(barRange * (processingEnd - now) / duration));
		}
	}
	else
	{
		// 6. Ready.
		button->SetState(QG_Widget::STATE_NORMAL);
		// The button looks pressed while the UI handler is in the order mode that PrivAbilityClick
		// enters for this ability.
		const s32 mode = PLP_UIHandler::GetInstance() ? PLP_UIHandler::GetInstance()->GetOrderMode() : PLP_UIHandler::ORDER_NONE;
		button->mySelectedFlag = mode == (anIndex == 0 ? PLP_UIHandler::ORDER_OFFENSIVE_ABILITY : PLP_UIHandler::ORDER_DEFENSIVE_ABILITY);
		if (inState[TVNP_AbstractAbility::STATE_PENDING] == total)
			overlay = &myAbilityOverlayPending;
	}
	// 7. The icon, the overlay and the count.
	QG_Widget* plate = myAbilityPlates[size_t(anIndex)];
	plate->SetPrefab(own->GetIconPrefab().c_str());
	plate->SetState(QG_Widget::STATE_NORMAL);
	QG_Widget* state = myAbilityStatePlates[size_t(anIndex)];
	state->SetPrefab(overlay ? overlay->c_str() : "");
	state->SetState(QG_Widget::STATE_NORMAL);
	const std::u16string text = PLP_FormatText(u"%i/%i", { PLP_TextArg(ready), PLP_TextArg(total) });
	QG_TextLabel* label = myAbilityCounts[size_t(anIndex)];
	// The label's present colour is passed back in, so only the text changes.
	label->SetTextAndColor(text.c_str(), label->GetTextColor());
	label->SetState(QG_Widget::STATE_NORMAL);
}

// ---------------------------------------------------------------------------
// Input

bool PLP_OrderPaletteHandler::HandleEvent(QG_Event& anEvent)
{
	// Every path returns true, also for a widget that matches nothing here. The widget id is
	// compared with one button after another, and the first match ends the search.
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	PLP_TangibleUI* tangible = ui ? ui->GetTangibleUI() : nullptr;
	// 1. The in-world interface owns the pointer.
	if (!ui || (tangible && tangible->GetPointerBusyFlag()))
		return true;
	// Comes after the busy test, so the in-world interface does not lose the mouse while it is
	// using it.
	PLP_HudTakeMouse();
	// 2. A right press cancels an order mode the palette or a key entered.
	const u32 rightHeld = QG_Event::FLAG_BUTTON_HELD << 1;
	// The right button's bit lies one above FLAG_BUTTON_HELD. Without blocked GUI input a right
	// press is handled like any other event below.
	if (ui->AreGuisInputBlocked() && (anEvent.myFlags & rightHeld))
	{
		PLP_HudCancelOrderMode(mySelection);
		return true;
	}
	// The order buttons act on FLAG_PRESS_TAKEN, while the arrows, the abilities and resupply act
	// on FLAG_BUTTON_DOWN.
	const bool clickFlag = (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) != 0;
	const bool leftClickFlag = (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN) != 0;
	// 3. The order buttons.
	for (s32 j = 0; j < ourOrderCount; ++j)
	{
		const OrderButton& entry = myOrderButtons[size_t(j)];
		if (!entry.myButton || entry.myButton->GetId() != anEvent.myWidgetId)
			continue;
		// Filled before the click test, so pointing at the button is enough. It goes by the
		// button's place and not by its stored order, so a disabled button explains itself too.
		PLP_HudInformationBox(myPointer, myTextData, locOrders[j].myInformationBox);
		if (!clickFlag)
			return true;
		// The named orders take effect at once on the selection; the default case enters a mode
		// instead.
		switch (entry.myOrder)
		{
		case ORDER_STOP:
			ui->StopSelection();
			break;
		case ORDER_HOLD_FIRE:
			ui->CycleFireBehaviour();
			break;
		case ORDER_UNLOAD:
			// The same button serves both kinds of selection, and this test matches the one by
			// which Update chose how to enable it.
			if (tangible && tangible->HasSelectedBuildings())
			{
				// (A copy: the evacuation may change the selection.)
				const std::vector<PLP_Building*> buildings = tangible->GetSelectedBuildings();
				for (PLP_Building* building : buildings)
				{
					// A building is evacuated when one of its residents belongs to the building's
					// own player. The null test on myOwner keeps an ownerless resident from
					// matching an ownerless building.
					bool controlledFlag = false;
					for (u16 id : building->GetOccupants())
						if (const PLP_Unit* resident = locUnit(id); resident && resident->myOwner && resident->myOwner == building->GetOwnerPlayer())
							controlledFlag = true;
					if (controlledFlag)
						(void)tangible->EvacuateBuilding(*building);
				}
			}
			else
				ui->UnloadSelectedContainers();
			break;
		case ORDER_ENTER_TRANSPORT:
			ui->AutoLoadIntoTransports();
			break;
		case ORDER_ENTER_BUILDING:
			ui->AutoEnterBuildings();
			break;
		case ORDER_BLOW:
			ui->BlowSelectedSquads();
			break;
		case ourNoOrder:
			break;
		case PLP_UIHandler::ORDER_LANDING_ZONE:
		case PLP_UIHandler::ORDER_DROP_ZONE:
			ui->SetOrderMode(PLP_UIHandler::ORDER_LANDING_ZONE);
			break;
		default:
			ui->ForceOrderMode(entry.myOrder);
			// Blocking GUI input here is what lets a later right press reach the cancel step
			// above.
			ui->BlockGuisInput();
			break;
		}
		return true;
	}
	// 4. The unit-type buttons and the unit-ability plate.
	if (myPrevAbilityButton && anEvent.myWidgetId == myPrevAbilityButton->GetId())
	{
		PLP_HudInformationBox(myPointer, myTextData, "myInformationBoxes.myAbilityPrev");
		if (leftClickFlag && mySelection)
			mySelection->CycleActiveUnitType(false);
		return true;
	}
	if (myNextAbilityButton && anEvent.myWidgetId == myNextAbilityButton->GetId())
	{
		PLP_HudInformationBox(myPointer, myTextData, "myInformationBoxes.myAbilityNext");
		if (leftClickFlag && mySelection)
			mySelection->CycleActiveUnitType(true);
		return true;
	}
	if (myUnitAbilityPlate && anEvent.myWidgetId == myUnitAbilityPlate->GetId())
	{
		PLP_HudInformationBox(myPointer, myTextData, "myInformationBoxes.myAbilityCurrent");
		return true;
	}
	// 5. and 6. The ability buttons.
	for (s32 i = 0; i < 2; ++i)
	{
		if (myAbilityButtons[size_t(i)] && anEvent.myWidgetId == myAbilityButtons[size_t(i)]->GetId())
		{
			// Called for every event on the button, so the method itself tells pointing from
			// pressing.
			PrivAbilityClick(i, anEvent);
			return true;
		}
	}
	// 7. Resupply.
	if (myResupplyButton && anEvent.myWidgetId == myResupplyButton->GetId() && leftClickFlag && mySelection
		&& !mySelection->HasForeignUnits())
		PLP_UIHandler::GetInstance()->ResupplySelectedSquads();
	return true;
}

void PLP_OrderPaletteHandler::PrivAbilityClick(s32 anIndex, QG_Event& anEvent)
{
	PLP_PredefinedSquad* squad = PrivAbilitySquad();
	if (!squad)
		return;
	// A unit bound in its owner's container relations (the second one only
	// for the defensive ability) uses none.
	for (u32 m = 0; m < squad->GetMemberCount(); ++m)
	{
		const PLP_Unit* unit = squad->GetMemberUnit(m);
		// One bound member refuses the ability for the whole squad, and since this comes before
		// the information box, that is not filled either.
		if (unit && ((anIndex == 0 && locBound(*unit, locLeavingList)) || locBound(*unit, locCarriedList)))
			return;
	}
	TVNP_AbstractAbility* ability = locAbility(*squad, anIndex);
	if (!ability)
		return;
	// Placed before the press test so that pointing at the button already shows the text.
	PrivAbilityTooltip(anIndex, *ability);
	if (!(anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN))
		return;
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	const bool allTypesFlag = ability->IsForAllTypes();
	// The flag dates from the last PrivUpdateAbilities, so the click does what the button was
	// showing.
	const bool processingFlag = anIndex == 0 ? myOffensiveProcessingFlag : myDefensiveProcessingFlag;
	// Processing is asked first, so a second press deploys and does not start the ability again.
	// An ability without a target is used at once; any other waits in an order mode, which a
	// replay never enters. A squad was found above, so mySelection is not null.
	if (processingFlag)
		mySelection->DeployAbilities(ability->GetId(), allTypesFlag);
	else if (ability->NeedsNoTarget())
		mySelection->UseAbility(ability->GetId(), allTypesFlag);
	else if (!PLP_HudIsReplaying())
		ui->ForceOrderMode(anIndex == 0 ? PLP_UIHandler::ORDER_OFFENSIVE_ABILITY : PLP_UIHandler::ORDER_DEFENSIVE_ABILITY);
	// Only a press on the offensive ability that does not deploy is reported.
	if (anIndex == 0 && !processingFlag)
		ui->ReportPlayerAction(PLP_UIHandler::ACTION_CLICKED_SPECIAL_ABILITY);
}

void PLP_OrderPaletteHandler::PrivAbilityTooltip(s32 anIndex, const TVNP_AbstractAbility& anAbility)
{
	QG_ToolTipInfo* info = myPointer ? myPointer->GetToolTipInfo() : nullptr;
	if (!info)
		return;
	char line[64];
	// Seconds are rounded to whole numbers, so 7.6 shows as 8.
	std::snprintf(line, sizeof(line), " %.0f", double(anAbility.GetRechargeDuration()));
	// The buffer is widened character by character, which is correct because it holds only plain
	// ASCII from the number format.
	std::u16string description = myRechargeTimeText + std::u16string(line, line + std::strlen(line));
	// An ability without a duration gets the recharge line alone.
	if (anAbility.GetDuration() > 0.0f)
	{
		std::snprintf(line, sizeof(line), " %.0f", double(anAbility.GetDuration()));
		description += u"\n" + myDurationTimeText + std::u16string(line, line + std::strlen(line));
	}
	info->SetTexts(anAbility.GetName().c_str(), description.c_str(), locAbilityShortcuts[anIndex]);
}

const char* PLP_OrderPaletteHandler::GetOrderName(s32 anOrder)
{
	// The position is the order id. FindOrderButton hashes these strings, so renaming one changes
	// the key it answers to.
	static const char* const names[ourOrderCount] = { "ORDER_STOP", "ORDER_ATTACK_GROUND", "ORDER_HOLD_FIRE", "ORDER_MOVE",
		"ORDER_MOVE_BACKWARDS", "ORDER_UNLOAD", "ORDER_REPAIR", "ORDER_STACK", "ORDER_FOLLOW", "ORDER_ENTER_TRANSPORT",
		"ORDER_ENTER_BUILDING" };
	return anOrder >= 0 && anOrder < ourOrderCount ? names[anOrder] : nullptr;
}

s32 PLP_OrderPaletteHandler::FindOrderButton(u32 aKey) const
{
	for (s32 i = 0; i < ourOrderCount; ++i)
	{
		// Goes by the order a button gives now, not by its place, so the answer changes with each
		// refresh. An order without a name is skipped, and -1 means that no button gives the order
		// asked for.
		const char* name = GetOrderName(myOrderButtons[size_t(i)].myOrder);
		if (name && QC_HashString(name) == aKey)
			return i;
	}
	return -1;
}

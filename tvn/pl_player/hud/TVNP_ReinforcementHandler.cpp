/*
 * Runs the reinforcement menu: a role tab decides which unit types fill the buy slots, and clicks
 * on slots put units into the order or take them out. The player's own role (myRole) sets prices
 * and permissions, while the open tab (myCategory) sets what is listed. The credits reserved for
 * the order are kept in the UI handler, so each change to the order is followed by writing them
 * back and telling the observers. Changes raise myRefreshFlag, and the next Update redraws the buy
 * slots once. Shortcuts are turned into synthetic clicks, so keys and mouse share the path through
 * HandleEvent.
 */
#include "TVNP_ReinforcementHandler.h"

#include "PLCO_IGame.h"
#include "PLP_CombatGuiHandler.h"
#include "PLP_HudInput.h"
#include "PLP_MegaMapState.h"
#include "PLP_Player.h"
#include "PLP_UIHandler.h"

#include "PLCO_ControllerOptions.h"
#include "PLCO_IGame.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamDefinitions.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "QC_Debug.h"
#include "QC_GrowingArray.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Device.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "TVNO_RoleManager.h"
#include "TVNP_Root.h"

#include <cstdio>
#include <string>

namespace
{
	constexpr u32 locMenuLeftDown = QG_Event::FLAG_BUTTON_DOWN;
	// The bit next to the left button's; in a buy slot it removes a unit where the left one adds.
	constexpr u32 locMenuRightDown = QG_Event::FLAG_BUTTON_DOWN << 1;
	constexpr u32 locMenuPriceColor = 0xFFFFFFFF;

	// A price's colour: its availability kind's in the role data (the kinds
	// in order), white for a kind the data gives no colour.
	u32 locMenuPriceColorOf(PLCO_PriceType aKind)
	{
		const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
		const s32 kind = s32(aKind);
		if (!roles || kind < 0 || kind >= roles->GetRoleColors().Count())
			return locMenuPriceColor;
		return roles->GetRoleColors()[kind].myColor;
	}

	std::u16string locMenuNumber(s32 aValue)
	{
		// Enough for any s32: "-2147483648" takes 11 characters and the terminator. The text is
		// plain ASCII, so widening it character by character is exact.
		char text[16];
		std::snprintf(text, sizeof(text), "%d", aValue);
		return std::u16string(text, text + std::char_traits<char>::length(text));
	}

	// This and the next helpers skip null widgets, because PrivFindWidgets accepts a GUI in which
	// tab or slot widgets are missing.
	void locMenuState(QG_Widget* aWidget, s32 aState)
	{
		if (aWidget)
			aWidget->SetState(aState);
	}

	void locMenuAlpha(QG_Widget* aWidget, f32 anAlpha)
	{
		if (aWidget)
			aWidget->myAlpha = anAlpha;
	}

	void locMenuText(QG_TextLabel* aLabel, const std::u16string& aText)
	{
		if (aLabel)
			aLabel->SetText(aText.c_str());
	}

	bool locMenuIs(const QG_Widget* aWidget, s32 anId)
	{
		return aWidget && aWidget->GetId() == anId;
	}
}

// The price functions capture this and read myRole when called, so the order follows a role change
// without being rebuilt. They also tie the order to this object's address, so the handler must not
// be copied or moved.
TVNP_ReinforcementHandler::TVNP_ReinforcementHandler(const Setup& aSetup)
	: QG_ShortcutHandler(aSetup.myGuiManager, "Reinforcements_Menu")
	, mySetup(aSetup)
	, myOrder(TVNP_ReinforcementOrder::Prices{
		  [this](const PLCO_UnitType& aType) { return aType.GetCostForRole(myRole); },
		  [this](const PLCO_UnitType& aType) { return aType.IsLimitedForRole(myRole); },
		  [](const PLCO_UnitType& aType) { return aType.GetLimitedPurchasesLeft(); } })
{
}

TVNP_ReinforcementHandler::~TVNP_ReinforcementHandler() = default;

// ---------------------------------------------------------------------------
// Roles

s32 TVNP_ReinforcementHandler::GetNumTabRoles()
{
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	// The cap makes every index below the result valid for both the roles and the tab arrays.
	return roles ? std::min(roles->GetNumRoles(), ourNumTabs) : 0;
}

// A category is the role's index in the role manager. It is not capped to the number of tabs, so
// the result can lie beyond the last tab; -1 means the key is unknown.
s32 TVNP_ReinforcementHandler::GetCategoryOfRole(u32 aRoleKey)
{
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	for (s32 i = 0; roles && i < roles->GetNumRoles(); ++i)
		if (const TVNO_RoleManager::PlayerRole* role = roles->GetRoleById(i); role && role->myKey == aRoleKey)
			return i;
	return -1;
}

u32 TVNP_ReinforcementHandler::GetRoleOfCategory(s32 anIndex)
{
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	const TVNO_RoleManager::PlayerRole* role = roles ? roles->GetRoleById(anIndex) : nullptr;
	// 0 stands for "no role", for a missing manager as well as for an unknown index.
	return role ? role->myKey : 0;
}

const PLCO_PlayerInfo* TVNP_ReinforcementHandler::PrivLocalRecord() const
{
	const PLCO_IPlayer* player = mySetup.myPlayer;
	return player ? player->GetPlayerTable().GetPlayer(player->GetPlayerIndex()) : nullptr;
}

s32 TVNP_ReinforcementHandler::PrivCredits() const
{
	return mySetup.myPlayer ? mySetup.myPlayer->GetAP() : 0;
}

// ---------------------------------------------------------------------------
// Screen

bool TVNP_ReinforcementHandler::CanOpen() const
{
	// Neither a replay nor a spectator can order units, so both are refused before the combat
	// screen is asked.
	PLP_Player* view = PLP_Player::GetCurrent();
	if (PLP_HudIsReplaying() || (view && view->IsSpectator()))
		return false;
	const PLP_CombatGuiHandler* combat = PLP_CombatGuiHandler::GetInstance();
	if (!combat || combat->GetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_REINFORCEMENTS) != PLP_CombatGuiHandler::SYSTEM_AVAILABLE
		|| combat->AreReinforcementsHidden())
		return false;
	// The menu stays closed while the team or role screen is active.
	for (const char* gui : { "SelectTeam", "SelectRole" })
		if (myManager && myManager->FindActiveGui(s32(QC_HashString(gui))))
			return false;
	return true;
}

// Fails only when one of the six single widgets is missing, as Activate uses most of those
// unchecked. Tabs and slots may stay null and are tested wherever they are used.
bool TVNP_ReinforcementHandler::PrivFindWidgets()
{
	QG_Gui* gui = myGui;
	if (!gui)
		return false;
	// The widget class is deduced from the member, so each lookup asks for the type that member
	// holds.
	auto find = [gui]<typename T>(T*& aWidget, const char* aName) { aWidget = gui->GetWidget<T>(aName, false); };
	find(mySetDropzoneButton, "myButton_SetDropzone");
	find(myDeployButton, "myButton_Deploy");
	find(myChangeRoleButton, "myButton_ChangeRole");
	find(myChangeRolePlate, "myPlate_ChangeRole");
	find(myFactionButton, "myButton_Faction");
	find(myFactionPlate, "myPlate_Faction");
	// The longest name, that of the limit label, takes 36 characters and the terminator.
	char name[48];
	for (s32 i = 0; i < ourNumTabs; ++i)
	{
		std::snprintf(name, sizeof(name), "myButton_Tab%d", i);
		find(myTabButtons[size_t(i)], name);
		std::snprintf(name, sizeof(name), "myPlate_Tab%d", i);
		find(myTabPlates[size_t(i)], name);
	}
	for (s32 i = 0; i < ourNumBuySlots; ++i)
	{
		BuySlot& slot = myBuySlots[size_t(i)];
		std::snprintf(name, sizeof(name), "myButton_Buy%d", i);
		find(slot.myButton, name);
		std::snprintf(name, sizeof(name), "myPlate_Buy%d", i);
		find(slot.myPlate, name);
		std::snprintf(name, sizeof(name), "myText_AllUnitsPrices%d", i);
		find(slot.myPrice, name);
		// Only this name pads its number: slot 7 has "myTextLabel_LimitedUnitAmountLeft007" but
		// "myButton_Buy7".
		std::snprintf(name, sizeof(name), "myTextLabel_LimitedUnitAmountLeft%03d", i);
		find(slot.myLimit, name);
	}
	for (s32 i = 0; i < ourNumOrderedSlots; ++i)
	{
		OrderedSlot& slot = myOrderedSlots[size_t(i)];
		std::snprintf(name, sizeof(name), "myButton_Ordered%d", i);
		find(slot.myButton, name);
		std::snprintf(name, sizeof(name), "myPlate_Ordered%d", i);
		find(slot.myPlate, name);
		std::snprintf(name, sizeof(name), "myTextLabel_OrderedUnitCount%d", i);
		find(slot.myCount, name);
	}
	// Slots and tabs report the pointer also while disabled (the
	// information box explains why a unit cannot be bought).
	for (QG_Button* button : myTabButtons)
		if (button)
			button->myReportHoverFlag = true;
	for (const BuySlot& slot : myBuySlots)
		if (slot.myButton)
			slot.myButton->myReportHoverFlag = true;
	for (const OrderedSlot& slot : myOrderedSlots)
		if (slot.myButton)
			slot.myButton->myReportHoverFlag = true;
	return mySetDropzoneButton && myDeployButton && myChangeRoleButton && myChangeRolePlate && myFactionButton && myFactionPlate;
}

bool TVNP_ReinforcementHandler::Activate()
{
	// CanOpen decides only once the widgets have been found; before that, the activation goes on
	// to bind them.
	if (!CanOpen() && myWidgetsFoundFlag)
		return false;
	if (!myWidgetsFoundFlag)
	{
		if (!PrivFindWidgets())
			return false;
		myWidgetsFoundFlag = true;
		// Both calls need the bound plates and tabs. RoleChanged also sets myRole, on which the
		// category choice below depends.
		SetFactionPlate();
		RoleChanged();
	}
	// (A single-player game offers the player's own role's units, whatever
	// the category.)
	if (mySetup.myFPMFlag)
		SelectCategory(0);
	else if (const s32 category = GetCategoryOfRole(myRole); category >= 0 || !mySetup.myMultiplayerFlag)
		SelectCategory(std::max(category, 0));
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	if (mySetup.myMultiplayerFlag)
	{
		PLP_Player* view = PLP_Player::GetCurrent();
		const bool spectatorFlag = view && view->IsSpectator();
		const bool roleLockedFlag = mySetup.myFPMFlag || spectatorFlag;
		myChangeRoleButton->SetState(roleLockedFlag ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_NORMAL);
		myChangeRolePlate->myAlpha = roleLockedFlag ? ourDimmedAlpha : 1.0f;
		const bool sidesFixedFlag = view && view->HasPresetTeams();
		myFactionButton->SetState(sidesFixedFlag ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_NORMAL);
		myFactionPlate->myAlpha = sidesFixedFlag ? ourDimmedAlpha : 1.0f;
		const s32 tabRoles = GetNumTabRoles();
		for (s32 i = 0; i < ourNumTabs; ++i)
		{
			// Tabs past the last role get null here and are hidden.
			const TVNO_RoleManager::PlayerRole* role = i < tabRoles && roles ? roles->GetRoleById(i) : nullptr;
			if (!role)
			{
				locMenuState(myTabButtons[size_t(i)], QG_Widget::STATE_HIDDEN);
				locMenuState(myTabPlates[size_t(i)], QG_Widget::STATE_HIDDEN);
				continue;
			}
			// The role's index is also its tab's index, so a special role among the first ones
			// uses up a tab: at index 1 of 3, only tabs 0 and 2 are set up for player roles.
			if (role->mySinglePlayerFlag || role->myFPMFlag)
			{
				QC_LOG(role->mySinglePlayerFlag ? "DESIGNTEAM: Please put single player role further down in zadiv"
												: "DESIGNTEAM: Please put FPM role further down in zadiv");
				continue;
			}
			locMenuState(myTabButtons[size_t(i)], QG_Widget::STATE_NORMAL);
			locMenuState(myTabPlates[size_t(i)], QG_Widget::STATE_NORMAL);
			if (myTabPlates[size_t(i)])
				myTabPlates[size_t(i)]->SetPrefab(role->myUIIcon.GetText());
		}
	}
	else
	{
		for (QG_Button* button : { myChangeRoleButton, myFactionButton })
		{
			button->SetState(QG_Widget::STATE_DISABLED);
			button->SetState(QG_Widget::STATE_HIDDEN);
		}
		myChangeRolePlate->myAlpha = ourDimmedAlpha;
		myFactionPlate->myAlpha = ourDimmedAlpha;
		for (s32 i = 0; i < ourNumTabs; ++i)
		{
			locMenuState(myTabButtons[size_t(i)], QG_Widget::STATE_HIDDEN);
			locMenuState(myTabPlates[size_t(i)], QG_Widget::STATE_HIDDEN);
		}
	}
	// Called on opening and closing alike, so the combat screen can redraw for the changed state
	// of the menu.
	PrivCombatRedraw();
	const PLCO_PlayerInfo* record = PrivLocalRecord();
	// Tells the game that the menu was opened, unless the record marks a spectator; a player
	// without a record counts as none.
	if (PLP_Player* view = PLP_Player::GetCurrent(); view && view->GetGame() && !(record && record->mySpectatorFlag))
		(void)view->GetGame()->PlayerAction(view, ourActionReinforcementsActivated);
	myRefreshFlag = true;
	return true;
}

bool TVNP_ReinforcementHandler::Deactivate()
{
	PrivCombatRedraw();
	return true;
}

void TVNP_ReinforcementHandler::PrivCombatRedraw() const
{
	PLP_CombatGuiHandler* combat = PLP_CombatGuiHandler::GetInstance();
	// Reuses the combat screen's selection call as a redraw, and only while that GUI is active.
	if (combat && myManager && myManager->FindActiveGui(s32(QC_HashString("Combat"))))
		(void)combat->OnSelectionChanged();
}

void TVNP_ReinforcementHandler::SetFactionPlate()
{
	const PLCO_PlayerInfo* record = PrivLocalRecord();
	const PLCO_TeamDefinitions* definitions = TVNP_Root::GetTeamDefinitions();
	if (!record || !definitions || !myFactionPlate)
		return;
	// The record names a team of the match, while the icons hang on the team definitions, so the
	// first playing team maps to team 1 and any other to team 2. The player pointer cannot be null
	// here, since the record was read through it.
	const bool firstFlag = record->myTeam == mySetup.myPlayer->GetPlayingTeams().myFirstTeam;
	const PLCO_TeamDefinitions::Team* team = definitions->GetTeam(firstFlag ? definitions->GetTeam1Id() : definitions->GetTeam2Id());
	if (team && team->myIconPrefab)
		myFactionPlate->SetPrefab(team->myIconPrefab);
}

void TVNP_ReinforcementHandler::RoleChanged()
{
	const PLCO_PlayerInfo* record = PrivLocalRecord();
	myRole = record ? record->myRoleId : 0;
	// In multiplayer an unknown role (-1) keeps the present category; in single player it becomes
	// category 0.
	if (const s32 category = GetCategoryOfRole(myRole); category >= 0 || !mySetup.myMultiplayerFlag)
		SelectCategory(std::max(category, 0));
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	const s32 tabRoles = GetNumTabRoles();
	for (s32 i = 0; roles && i < tabRoles; ++i)
	{
		const TVNO_RoleManager::PlayerRole* role = roles->GetRoleById(i);
		QG_Button* tab = myTabButtons[size_t(i)];
		if (!role || role->mySinglePlayerFlag || role->myFPMFlag || !tab)
			continue;
		// Relies on SelectCategory having set myCategory above. These prefabs mark the tab of the
		// player's own role; a later click on another tab changes only the tabs' mySelectedFlag.
		const bool currentFlag = i == myCategory;
		if (currentFlag && myChangeRolePlate)
			myChangeRolePlate->SetPrefab(role->myUIChangeRoleIcon.GetText());
		const char* normal = currentFlag ? "InGame_TabCurrentDefault" : "InGame_TabClosedDefault";
		const char* over = currentFlag ? "InGame_TabCurrentMouseOver" : "InGame_TabClosedMouseOver";
		(void)tab->SetPrefab(normal, over, over);
		tab->SetText(role->myUIName.GetText());
	}
	// Units picked under the former role do not carry over, as prices and permissions depend on
	// the role.
	ClearOrder();
	myRefreshFlag = true;
}

void TVNP_ReinforcementHandler::SelectCategory(s32 anIndex)
{
	const u32 categoryRole = GetRoleOfCategory(anIndex);
	// Single player ignores the tab's role and lists the units of the player's own.
	const u32 role = mySetup.myMultiplayerFlag ? categoryRole : myRole;
	// Emptied first, so that a category with fewer units leaves none of the former one's behind,
	// even on the path without a record.
	mySlotUnitTypes.fill(nullptr);
	const PLCO_PlayerInfo* record = PrivLocalRecord();
	if (mySetup.myUnitTypes && record)
	{
		QC_GrowingArray<PLCO_UnitType*> types;
		// The unit types name their faction, the record its team of the match.
		const s32 faction = mySetup.myOwnFaction ? mySetup.myOwnFaction() : record->myTeam;
		mySetup.myUnitTypes->CollectPurchasableUnitTypes(record, faction, role, !mySetup.myMultiplayerFlag, types);
		// Slots advance only for accepted types, so skipped ones leave no hole: with A, B and C,
		// and B sold out, A takes slot 0 and C slot 1. Types beyond the last slot are dropped.
		s32 slot = 0;
		for (s32 i = 0; i < types.Count() && slot < ourNumBuySlots; ++i)
		{
			PLCO_UnitType* type = types[i];
			bool entryFlag = false;
			// A type is listed only if it has a cost entry for this role.
			for (s32 k = 0; k < type->GetRoleCosts().Count(); ++k)
				entryFlag = entryFlag || type->GetRoleCosts()[k].myRoleHash == role;
			if (!entryFlag)
				continue;
			// Limited units with no purchases left are not listed at all, rather than dimmed.
			if (type->GetPriceTypeForRole(role) == REBATE_LIMITED && type->GetLimitedPurchasesLeft() <= 0)
				continue;
			mySlotUnitTypes[size_t(slot++)] = type;
		}
	}
	myCategory = anIndex;
	for (s32 i = 0; i < ourNumTabs; ++i)
		if (myTabButtons[size_t(i)])
			myTabButtons[size_t(i)]->mySelectedFlag = i == anIndex;
	myRefreshFlag = true;
}

bool TVNP_ReinforcementHandler::PrivMayBuy(const PLCO_UnitType& aType) const
{
	// Tests the player's own role, not the open tab's. Units of another role's tab can therefore
	// be listed and still be forbidden.
	return aType.IsRoleAllowed(myRole);
}

void TVNP_ReinforcementHandler::SetBuyButtonColour(s32 aSlot, bool aForbiddenFlag)
{
	if (aSlot < 0 || aSlot >= ourNumBuySlots || !myBuySlots[size_t(aSlot)].myButton)
		return;
	myBuySlots[size_t(aSlot)].myButton->myColor = aForbiddenFlag ? ourForbiddenButtonColor : ourNormalButtonColor;
}

// Leaves picture, price and limit text in place, so a unit that cannot be bought remains
// recognisable.
void TVNP_ReinforcementHandler::PrivDimSlot(const BuySlot& aSlot)
{
	locMenuState(aSlot.myButton, QG_Widget::STATE_DISABLED);
	locMenuAlpha(aSlot.myPlate, ourDimmedAlpha);
	locMenuAlpha(aSlot.myPrice, ourDimmedAlpha);
	locMenuAlpha(aSlot.myLimit, ourDimmedAlpha);
}

// Without aClearFlag the slot is only dimmed. The index is not checked here, so it must be a valid
// slot.
void TVNP_ReinforcementHandler::ClearBuySlot(s32 aSlot, bool aClearFlag)
{
	const BuySlot& slot = myBuySlots[size_t(aSlot)];
	PrivDimSlot(slot);
	if (!aClearFlag)
		return;
	if (slot.myPlate)
		slot.myPlate->SetPrefab("");
	locMenuText(slot.myPrice, u"");
	locMenuText(slot.myLimit, u"");
}

// The slot must hold a unit type, since it is dereferenced unchecked; RefreshBuySlots tests that
// first.
void TVNP_ReinforcementHandler::FillBuySlot(s32 aSlot)
{
	const BuySlot& slot = myBuySlots[size_t(aSlot)];
	const PLCO_UnitType& type = *mySlotUnitTypes[size_t(aSlot)];
	locMenuState(slot.myButton, QG_Widget::STATE_NORMAL);
	locMenuAlpha(slot.myPlate, 1.0f);
	locMenuAlpha(slot.myPrice, 1.0f);
	locMenuAlpha(slot.myLimit, 1.0f);
	if (slot.myPlate)
		slot.myPlate->SetPrefab(type.GetMenuIconPrefab() ? type.GetMenuIconPrefab() : "");
	const s32 price = type.GetCostForRole(myRole);
	const bool limitedFlag = type.IsLimitedForRole(myRole);
	// A price of 0 reads "N/A" unless the unit is limited, when the 0 is shown. The temporary
	// string behind c_str() lives until the call ends, so the pointer must not be kept in a
	// variable.
	if (slot.myPrice)
		slot.myPrice->SetTextAndColor(price != 0 || limitedFlag ? locMenuNumber(price).c_str() : u"N/A",
			locMenuPriceColorOf(type.GetPriceTypeForRole(myRole)));
	// Counts the units already in the order as taken: 5 purchases left and 2 ordered show 3.
	locMenuText(slot.myLimit, limitedFlag ? locMenuNumber(type.GetLimitedPurchasesLeft() - myOrder.GetUnitsInOrder(&type)) : u"");
}

void TVNP_ReinforcementHandler::RefreshBuySlots()
{
	myRefreshFlag = false;
	const PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	const s32 reserved = ui ? ui->GetReservedCredits() : 0;
	for (s32 i = 0; i < ourNumBuySlots; ++i)
	{
		// Slots are reused between categories, so the forbidden colour of an earlier unit is taken
		// back first.
		SetBuyButtonColour(i, false);
		PLCO_UnitType* type = mySlotUnitTypes[size_t(i)];
		if (!type)
		{
			ClearBuySlot(i, true);
			continue;
		}
		// Filling sets the slot to normal and full alpha, so any dimming has to come after it. A
		// unit forbidden to the role is coloured and dimmed; one that merely cannot be added now,
		// for instance for lack of credits, is only dimmed.
		FillBuySlot(i);
		if (!PrivMayBuy(*type))
		{
			SetBuyButtonColour(i, true);
			PrivDimSlot(myBuySlots[size_t(i)]);
		}
		else if (!myOrder.CanAdd(type, PrivCredits(), reserved))
			PrivDimSlot(myBuySlots[size_t(i)]);
	}
}

void TVNP_ReinforcementHandler::RebuildOrderedList()
{
	for (s32 i = 0; i < ourNumOrderedSlots; ++i)
	{
		const OrderedSlot& slot = myOrderedSlots[size_t(i)];
		const TVNP_ReinforcementOrder::Entry& entry = myOrder.GetEntry(i);
		if (!entry.IsEmpty())
		{
			locMenuState(slot.myButton, QG_Widget::STATE_NORMAL);
			locMenuAlpha(slot.myPlate, 1.0f);
			if (slot.myPlate)
				slot.myPlate->SetPrefab(entry.myType->GetMenuIconPrefab() ? entry.myType->GetMenuIconPrefab() : "");
			locMenuAlpha(slot.myCount, 1.0f);
			locMenuText(slot.myCount, locMenuNumber(entry.myCount));
		}
		else
		{
			locMenuState(slot.myButton, QG_Widget::STATE_DISABLED);
			locMenuAlpha(slot.myPlate, ourDimmedAlpha);
			if (slot.myPlate)
				slot.myPlate->SetPrefab("");
			locMenuAlpha(slot.myCount, ourDimmedAlpha);
			locMenuText(slot.myCount, u"");
		}
	}
	// The buy slots depend on the order too, through the remaining limits and through what can
	// still be added, so they are redrawn with the next Update.
	myRefreshFlag = true;
}

// ---------------------------------------------------------------------------
// The order

void TVNP_ReinforcementHandler::AddUnit(PLCO_UnitType* aType)
{
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	if (!ui || !aType)
		return;
	// Add works on this copy of the reserve. It is written back only on success, so a refused unit
	// leaves the UI handler's value as it was.
	s32 reserved = ui->GetReservedCredits();
	if (!myOrder.Add(aType, PrivCredits(), ui->GetReinforcementList(), reserved))
		return;
	ui->SetReservedCredits(reserved);
	(void)ui->UpdateObservers();
	RebuildOrderedList();
}

void TVNP_ReinforcementHandler::RemoveUnit(PLCO_UnitType* aType)
{
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	// Nothing to do while the order holds no unit type.
	if (!ui || !aType || myOrder.GetOrderedTypeCount() < 1)
		return;
	s32 reserved = ui->GetReservedCredits();
	if (myOrder.Remove(aType, ui->GetReinforcementList(), reserved))
	{
		ui->SetReservedCredits(reserved);
		(void)ui->UpdateObservers();
	}
	// The list is redrawn even if the type was not in the order.
	RebuildOrderedList();
}

void TVNP_ReinforcementHandler::ClearOrder()
{
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	// The reinforcement list and the reserve belong to the UI handler; without it only the menu's
	// own order can be dropped.
	if (ui)
	{
		s32 reserved = ui->GetReservedCredits();
		myOrder.Clear(ui->GetReinforcementList(), reserved);
		ui->SetReservedCredits(reserved);
		(void)ui->UpdateObservers();
	}
	else
		myOrder.Forget();
	RebuildOrderedList();
}

void TVNP_ReinforcementHandler::OnOrderDeployed()
{
	// The menu is asked to close first, then the order is emptied for the next use.
	if (PLP_CombatGuiHandler* combat = PLP_CombatGuiHandler::GetInstance())
		combat->SetOpenReinforcements(false);
	ClearOrder();
}

// ---------------------------------------------------------------------------
// Input

void TVNP_ReinforcementHandler::PrivFillInfoBox(const PLCO_UnitType& aType, s32 aShortcutSlot)
{
	QG_ToolTipInfo* info = mySetup.myCursor ? mySetup.myCursor->GetToolTipInfo() : nullptr;
	if (!info)
		return;
	// Holds the action's name, not the key itself: the information box looks up the bound key when
	// it draws. It stays empty for a slot of -1, as the ordered list passes, and without bindings.
	std::string key;
	if (aShortcutSlot >= 0 && mySetup.myKeyBindings)
		if (const PLCO_ControllerOptions::Action* action =
				mySetup.myKeyBindings->FindActionById(PLCO_ControllerOptions::GetShortcutAction(aShortcutSlot)))
			key = action->myName ? action->myName : "";
	info->SetTexts(aType.GetUIName() ? aType.GetUIName() : u"", aType.GetToolTipText() ? aType.GetToolTipText() : u"", key.c_str());
}

bool TVNP_ReinforcementHandler::HandleEvent(QG_Event& anEvent)
{
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	// While the pointer is busy with something else, the event is taken and dropped.
	if (ui && ui->IsPointerBusy())
		return true;
	PLP_HudTakeMouse();
	const s32 widget = anEvent.myWidgetId;
	const bool clickFlag = (anEvent.myFlags & locMenuLeftDown) != 0;
	for (s32 i = 0; i < ourNumTabs; ++i)
		if (clickFlag && locMenuIs(myTabButtons[size_t(i)], widget))
		{
			SelectCategory(i);
			return true;
		}
	for (s32 i = 0; i < ourNumBuySlots; ++i)
	{
		PLCO_UnitType* type = mySlotUnitTypes[size_t(i)];
		if (!type || !locMenuIs(myBuySlots[size_t(i)].myButton, widget))
			continue;
		// Runs on hovering as well as on clicks, because the information record has to be filled
		// anew each frame. A shortcut leaves it alone, as the pointer may be elsewhere.
		if (!myShortcutEventFlag)
			PrivFillInfoBox(*type, i);
		// A left click on a forbidden unit adds nothing. Besides the event's flag, the device is
		// asked for a press of button 1, so such a press over the slot removes a unit even when
		// the event does not carry it; shortcuts skip that test.
		if (clickFlag && PrivMayBuy(*type))
			AddUnit(type);
		else if (anEvent.myFlags & locMenuRightDown)
			RemoveUnit(type);
		else if (!myShortcutEventFlag && mySetup.myCursor && mySetup.myCursor->WasButtonPressed(1))
			RemoveUnit(type);
		return true;
	}
	for (s32 i = 0; i < ourNumOrderedSlots; ++i)
	{
		const TVNP_ReinforcementOrder::Entry& entry = myOrder.GetEntry(i);
		if (entry.IsEmpty() || !locMenuIs(myOrderedSlots[size_t(i)].myButton, widget))
			continue;
		// Has to come before RemoveUnit, which may empty the entry this reference points to.
		PrivFillInfoBox(*entry.myType, -1);
		if (anEvent.myFlags & (locMenuLeftDown | locMenuRightDown))
			RemoveUnit(entry.myType);
		return true;
	}
	// The remaining buttons react to left clicks only, and most of them hand their request to the
	// UI handler.
	if (!clickFlag || !ui)
		return true;
	if (locMenuIs(myDeployButton, widget))
	{
		// Update enables the deploy button only with units ordered and the spawner ready, so a
		// refusal is merely logged.
		if (!ui->DeployOrder())
			QC_LOG("PLP_UIHandler::DeployOrder(): returned false. This should never occur here.");
	}
	else if (locMenuIs(myFactionButton, widget))
	{
		if (!PLP_HudIsReplaying())
			ui->RequestLayout(PLP_UIHandler::LAYOUT_TEAM);
	}
	else if (locMenuIs(myChangeRoleButton, widget))
		ui->RequestLayout(PLP_UIHandler::LAYOUT_ROLE);
	else if (locMenuIs(mySetDropzoneButton, widget))
	{
		if (PLP_Player* view = PLP_Player::GetCurrent())
			PLP_MegaMapChooseDropZone(view->GetMegaMap(), false);
	}
	return true;
}

// Calls HandleEvent directly, past the state of the button: a key for a disabled slot still
// arrives there, and PrivMayBuy and the order's own test decide. A missing widget makes the key do
// nothing.
void TVNP_ReinforcementHandler::PrivSynthetic(const QG_Widget* aWidget, u32 someFlags)
{
	if (!aWidget)
		return;
	QG_Event event(myManager, nullptr);
	event.myWidgetId = aWidget->GetId();
	event.myFlags = someFlags;
	(void)HandleEvent(event);
}

void TVNP_ReinforcementHandler::OnShortcut(s32 anIndex, bool aShiftFlag)
{
	if (anIndex < 0 || anIndex >= ourNumBuySlots)
		return;
	// Set only around the call, which handles the event before it returns; left on, it would stop
	// later pointer events from filling the information box.
	myShortcutEventFlag = true;
	PrivSynthetic(myBuySlots[size_t(anIndex)].myButton, aShiftFlag ? locMenuRightDown : locMenuLeftDown);
	myShortcutEventFlag = false;
}

void TVNP_ReinforcementHandler::OnTab(bool aShiftFlag)
{
	const s32 tabs = GetNumTabRoles();
	if (!mySetup.myMultiplayerFlag || tabs <= 0)
		return;
	// Wraps at both ends: with 3 tabs, tab 2 is followed by 0, and with shift 0 is followed by 2.
	const s32 next = aShiftFlag ? (myCategory <= 0 ? tabs - 1 : myCategory - 1) : (myCategory + 1 >= tabs ? 0 : myCategory + 1);
	PrivSynthetic(myTabButtons[size_t(next)], locMenuLeftDown);
}

void TVNP_ReinforcementHandler::OnCategory(s32 anIndex)
{
	// Without a tab there is nothing to choose.
	const s32 tabs = GetNumTabRoles();
	if (tabs <= 0)
		return;
	// The early return above is needed, as std::clamp must not get an upper bound below the lower
	// one. With 4 tabs an index of 9 chooses tab 3.
	const s32 index = std::clamp(anIndex, 0, tabs - 1);
	PrivSynthetic(myTabButtons[size_t(index)], locMenuLeftDown);
}

// ---------------------------------------------------------------------------
// Frame

bool TVNP_ReinforcementHandler::Update()
{
	const s32 credits = PrivCredits();
	if (credits != myLastCredits)
	{
		// Any fall in credits empties the order, whatever caused it: 500 to 450 clears it, 500 to
		// 550 only redraws the slots.
		if (credits < myLastCredits)
			ClearOrder();
		myLastCredits = credits;
		myRefreshFlag = true;
	}
	// However many changes raised the flag since the last frame, the slots are redrawn once here.
	if (myRefreshFlag)
		RefreshBuySlots();
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	const PLP_Player* view = PLP_Player::GetCurrent();
	const bool spawnerFlag = view && view->IsSpawnerEnabled();
	// The view is dereferenced only when spawnerFlag is true, which implies that there is one.
	const bool readyFlag = spawnerFlag && view->IsSpawnerAvailable();
	// Any one of these allows choosing a drop zone: an enabled spawner, a multiplayer game, a
	// pending match-ready state or the second assault round.
	const bool dropZoneFlag = spawnerFlag || (ui && mySetup.myMultiplayerFlag) || (ui && ui->IsMatchReadyPending())
		|| (ui && ui->IsAssaultRound2());
	if (mySetDropzoneButton)
		mySetDropzoneButton->SetState(dropZoneFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	// Deploying needs more than the drop zone button does: also at least one ordered unit type and
	// an available spawner.
	if (myDeployButton)
		myDeployButton->SetState(dropZoneFlag && myOrder.GetOrderedTypeCount() > 0 && readyFlag ? QG_Widget::STATE_NORMAL
																							 : QG_Widget::STATE_DISABLED);
	return true;
}

// Searches only the units listed at the moment, so one that belongs to a category not open gives
// -1.
s32 TVNP_ReinforcementHandler::FindBuySlot(u32 aKey) const
{
	for (s32 slot = 0; slot < ourNumBuySlots; ++slot)
	{
		const PLCO_UnitType* type = mySlotUnitTypes[size_t(slot)];
		if (type && type->GetNameHash() == aKey)
			return slot;
	}
	return -1;
}

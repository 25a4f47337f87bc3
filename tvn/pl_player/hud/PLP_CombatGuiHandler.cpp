/*
 * Runs the in-match combat screen: it binds the GUI's widgets, refreshes them from player, match
 * and selection data, and turns clicks into requests to the UI handler. Activate loads the sounds,
 * binds the widgets, copies both into the two counters, starts observing the selection and opens
 * the companion screens; Deactivate undoes this. Between the two, Update calls the PrivUpdate
 * steps in a fixed order, since a later step can override a widget state set by an earlier one.
 * SetCoreSystemState changes the reinforcement, tactical-aid and minimap states, which the updates
 * read back as widget states.
 */
#include "PLP_CombatGuiHandler.h"

#include "PLP_Container.h"
#include "PLP_HudInput.h"
#include "PLP_Player.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_TextFormat.h"
#include "PLP_UIHandler.h"
#include "PLP_UnitBar.h"
#include "PLP_UnitWorldIcons.h"
#include "PLP_Unit.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_GameEventsHandler.h"
#include "TVNP_GameMode.h"

#include "Ice.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_GameActions.h"
#include "PLCO_IGame.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_ProgressBar.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"

#include <cmath>
#include <cstdio>
#include <string>

PLP_CombatGuiHandler* PLP_CombatGuiHandler::ourInstance = nullptr;

namespace
{
	// The five sounds in their load order: credits down, credits up, TA up,
	// TA down, new support available (whose failure is not one).
	const char* const locSoundKeys[] = { "myGuiSounds.myCreditsDownSound", "myGuiSounds.myCreditsUpSound",
		"myGuiSounds.myBhUpSound", "myGuiSounds.myBhDownSound", "myGuiSounds.myNewSupportAvailableSound" };
	// The screens that live beside the combat screen, opened and closed with
	// it.
	const char* const locSideScreens[] = { "GameChat", "GameEvents", "InformationBox", "HelpBox", "FirstTimeTips" };
	// PrivUpdateReinforcementWidgets gives these widgets the reinforcement system's state on each
	// update. A name the GUI lacks is skipped by PrivSetState.
	const char* const locReinforcementWidgets[] = { "myPlate_BGTop", "myText_CurrentAP", "myPlate_TopArrow", "myText_MaxAP",
		"myButton_Reinforcements", "myText_DropShipTime", "myPlate_DropShip", "myProgress_DropShipProgress" };
	const char* const locTacticalAidWidgets[] = { "myPlate_TAButton", "myPlate_BGTop01", "myButton_TacticalAids",
		"myProgress_TacticalAidProgress", "myText_TacticalAids" };
	// While any of these screens is up, PrivUpdateSquadButtons hides the squad buttons.
	const char* const locMatchEndGuis[] = { "GameEnd", "MissionEnd", "MissionEnd_Objectives" };
	// The game-mode kinds of the client game mode.
	constexpr s32 locModeAssault = 1;
	// Like assault, this mode lights no domination plates, but Activate still opens the
	// DominationBar screen for it.
	constexpr s32 locModeTugOfWar = 2;
	constexpr u32 locBlinkColor = 0xFFFF0000;
	constexpr f32 locBlinkSeconds = 5.0f;
	constexpr f32 locBlinkPeriod = 0.5f;
	// The whole showing of the picture, including one second of fading in and one of fading out,
	// so PrivUpdatePicture needs it to be at least two.
	constexpr f32 locPictureSeconds = 5.0f;
	// The key-binding action of squad button n is this + n.
	constexpr s32 locSquadBindingBase = 14;

	// Widens byte by byte, so only single-byte characters come out right; a UTF-8 sequence would
	// become several characters. The cast through unsigned char stops sign extension: byte 0xE9
	// becomes 0x00E9, not 0xFFE9. A null text gives an empty string.
	std::u16string locWide(const char* aText)
	{
		std::u16string wide;
		for (const char* c = aText; c && *c; ++c)
			wide.push_back(char16_t(static_cast<unsigned char>(*c)));
		return wide;
	}

	// The format must take exactly one int. snprintf cuts the result to 31 characters, and "%04d"
	// with 75 gives "0075". The label must not be null.
	void locSetText(QG_TextLabel* aLabel, const char* aFormat, s32 aValue)
	{
		char text[32];
		std::snprintf(text, sizeof(text), aFormat, aValue);
		aLabel->SetText(locWide(text).c_str());
	}

	// Null is accepted because some widgets, such as the domination plates, may be missing from
	// the GUI.
	void locShow(QG_Widget* aWidget, bool aShowFlag)
	{
		if (aWidget)
			aWidget->SetState(aShowFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
	}

	// The bar takes a value only inside its range.
	void locSetProgress(QG_ProgressBar* aBar, s32 aValue)
	{
		// A value outside the range is dropped rather than clamped, so the bar keeps what it
		// showed before.
		if (aBar && aValue >= aBar->myMinValue && aValue <= aBar->myMaxValue)
			aBar->myValue = aValue;
	}

	// Gives edges, not a size: a widget at 10, 20 that is 100 wide and 30 high yields 10, 20, 110,
	// 50.
	void locRect(const QG_Widget& aWidget, f32 (&aRect)[4])
	{
		aRect[0] = aWidget.myX;
		aRect[1] = aWidget.myY;
		aRect[2] = aWidget.myX + aWidget.myWidth;
		aRect[3] = aWidget.myY + aWidget.myHeight;
	}
}

// ---------------------------------------------------------------------------
// Life

PLP_CombatGuiHandler* PLP_CombatGuiHandler::Create(const Setup& aSetup)
{
	// A handler whose Init fails is deleted, and both the result and ourInstance become null, so
	// an earlier instance is no longer registered either. On success the caller gets the same
	// pointer that ourInstance holds.
	PLP_CombatGuiHandler* handler = new PLP_CombatGuiHandler(aSetup);
	if (!handler->Init())
	{
		delete handler;
		handler = nullptr;
	}
	ourInstance = handler;
	return handler;
}

PLP_CombatGuiHandler::PLP_CombatGuiHandler(const Setup& aSetup)
	: QG_Handler(aSetup.myGuiManager, "Combat")
	, mySetup(aSetup)
	, myUnitSelection(aSetup.mySelection)
{
	// No members of its own: the screen only takes part in persistence.
	(void)LoadMembers();
}

PLP_CombatGuiHandler::~PLP_CombatGuiHandler()
{
	// Clears the pointer only if it is still this handler's, so destroying an old handler after a
	// new one was created leaves the new one registered.
	if (ourInstance == this)
		ourInstance = nullptr;
	// Covers a handler destroyed without Deactivate; otherwise the selection would keep a pointer
	// to a dead observer.
	if (myObservingFlag && myUnitSelection)
		myUnitSelection->RemoveObserver(this);
}

bool PLP_CombatGuiHandler::Init()
{
	myUnitTypes.Init(30, 30);
	return true;
}

// The domination bar has no stored state: SetCoreSystemState passes its change straight to the
// widget, so asking for it here gives SYSTEM_AVAILABLE, as does an unknown system.
s32 PLP_CombatGuiHandler::GetCoreSystemState(u8 aSystem) const
{
	switch (aSystem)
	{
	case SYSTEM_REINFORCEMENTS:
		return myReinforcementsState;
	case SYSTEM_TACTICAL_AIDS:
		return myTacticalAidsState;
	case SYSTEM_MINIMAP:
		return myMiniMapState;
	default:
		return SYSTEM_AVAILABLE;
	}
}

// ---------------------------------------------------------------------------
// Screens beside this one

bool PLP_CombatGuiHandler::PrivIsScreenShown(const char* aName) const
{
	return myManager && myManager->FindActiveGui(s32(QC_HashString(aName)));
}

void PLP_CombatGuiHandler::PrivActivateScreen(const char* aName)
{
	// A GUI that is not loaded is simply not shown.
	const s32 id = s32(QC_HashString(aName));
	// A screen that is already active is left alone, so callers may ask for it repeatedly without
	// activating it twice.
	if (myManager && myManager->GetGuiById(id) && !myManager->FindActiveGui(id))
		(void)myManager->ActivateGui(id, 0);
}

void PLP_CombatGuiHandler::PrivDeactivateScreen(const char* aName)
{
	const s32 id = s32(QC_HashString(aName));
	QG_Gui* gui = myManager && myManager->FindActiveGui(id) ? myManager->GetGuiById(id) : nullptr;
	if (!gui)
		return;
	// Focus has to leave the screen's widgets before the screen closes; otherwise the manager
	// would keep its focus on a widget that is no longer shown.
	for (s32 i = 0; i < gui->GetWidgetCount(); ++i)
		if (myManager->IsFocusWidget(gui->GetWidgetAt(i)))
			myManager->DropFocus(gui->GetWidgetAt(i));
	(void)myManager->DeactivateGui(id);
}

void PLP_CombatGuiHandler::PrivSetState(const char* aWidget, s32 aState)
{
	// The lookup is silent and a missing widget is ignored, because this runs for whole name lists
	// on every update.
	if (QG_Widget* widget = myGui ? myGui->GetBaseWidget(aWidget, true) : nullptr)
		widget->SetState(aState);
}

bool PLP_CombatGuiHandler::PrivIsTutorial() const
{
	return mySetup.myGame && mySetup.myGame->IsSinglePlayer();
}

// Returns 0 without a view or a game mode. That equals neither mode constant, so callers then take
// their domination branch.
s32 PLP_CombatGuiHandler::PrivGameModeKind() const
{
	const PLP_Player* view = PLP_Player::GetCurrent();
	const TVNP_GameMode* mode = view ? view->GetClientGameMode() : nullptr;
	return mode ? mode->GetKind() : 0;
}

// Id 0 stands for a sound that was not loaded, so the counters can play their sounds without
// checking.
void PLP_CombatGuiHandler::PrivPlaySound(u32 aSound) const
{
	if (aSound != 0 && QS2_Engine::ourEngine)
		(void)QS2_Utility::Play(s32(aSound));
}

// ---------------------------------------------------------------------------
// Activation

bool PLP_CombatGuiHandler::PrivLoadSounds()
{
	// The order must match locSoundKeys entry for entry, since both are walked with one index, and
	// the new-support sound must stay at index 4, which is treated specially below.
	u32* const sounds[] = { &myCreditsDownSound, &myCreditsUpSound, &myBhUpSound, &myBhDownSound, &myNewSupportAvailableSound };
	for (size_t i = 0; i < std::size(locSoundKeys); ++i)
	{
		*sounds[i] = 0;
		// Without a sound engine or a file name the id stays 0 and loading goes on; only a named
		// file that fails to load can make activation fail.
		const char* file = Ice::GetMemberValue(mySetup.myData, locSoundKeys[i], Ice::FAIL_SILENT);
		if (!QS2_Engine::ourEngine || !file || !file[0])
			continue;
		const u32 id = QC_HashString(file);
		const bool loadedFlag = QS2_Utility::AddFileSound(s32(id), file);
		// The new-support sound is optional: a failure leaves its id at 0 and does not stop
		// activation. The flag remembers whether there is something for PrivDestroySounds to
		// release.
		if (i == 4)
		{
			myNewSupportLoadedFlag = loadedFlag;
			*sounds[i] = loadedFlag ? id : 0;
			continue;
		}
		if (!loadedFlag)
		{
			QC_ERROR("PLP_CombatGuiHandler::Activate(): the sound '%s' does not load", file);
			return false;
		}
		*sounds[i] = id;
	}
	return true;
}

void PLP_CombatGuiHandler::PrivDestroySounds()
{
	if (!QS2_Engine::ourEngine)
		return;
	// The ids are not cleared here; PrivLoadSounds sets each to 0 before it loads again.
	for (u32 sound : { myCreditsDownSound, myCreditsUpSound, myBhDownSound, myBhUpSound })
		if (sound != 0)
			QS2_Utility::DestroySound(s32(sound));
	if (myNewSupportLoadedFlag)
		QS2_Utility::DestroySound(s32(myNewSupportAvailableSound));
	myNewSupportLoadedFlag = false;
}

// Passes the current rectangles to the UI handler and the unit bar. A missing UI handler or unit
// bar is skipped, while a missing area widget makes the result false. The other area is still read
// in that case.
bool PLP_CombatGuiHandler::PrivReadAreas(bool aLogFlag)
{
	bool foundFlag = true;
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	if (QG_Widget* bar = myGui->GetBaseWidget("DominationBar", !aLogFlag))
	{
		f32 rect[4];
		locRect(*bar, rect);
		if (ui)
			ui->SetDominationRect(rect);
	}
	else
		foundFlag = false;
	// The unit bar takes this rectangle and the HUD scale; the icons over
	// the units their scale (the player's interface settings hold neither
	// scale yet: 1).
	if (QG_Widget* area = myGui->GetBaseWidget("myPlate_UnitBarArea", !aLogFlag))
	{
		locRect(*area, myUnitBarArea);
		if (PLP_UnitBar* bar = ui ? ui->GetUnitBar() : nullptr)
			bar->SetArea(myUnitBarArea[0], myUnitBarArea[1], myUnitBarArea[2], myUnitBarArea[3], 1.0f);
	}
	else
		foundFlag = false;
	if (PLP_UnitWorldIcons* icons = ui ? ui->GetUnitWorldIcons() : nullptr)
		icons->SetScale(1.0f);
	return foundFlag;
}

// Looks up the widgets the screen cannot do without and returns false if one of them is missing.
// The search does not stop at the first gap, so a single activation reports all missing names.
bool PLP_CombatGuiHandler::PrivBindWidgets()
{
	QG_Gui* gui = myGui;
	bool foundFlag = true;
	// The widget type is deduced from the member passed in, so changing a member's type in the
	// class also changes the type the GUI lookup asks for.
	auto find = [gui, &foundFlag]<typename T>(T*& aWidget, const char* aName) {
		aWidget = gui->GetWidget<T>(aName, false);
		foundFlag = foundFlag && aWidget;
	};
	// 3. The AP and TA widgets.
	find(myCurrentAPLabel, "myText_CurrentAP");
	find(myMaxAPLabel, "myText_MaxAP");
	find(myMaxAPLabel2, "myText_MaxAP");
	find(myPenaltyPlate, "myPlate_PenaltyBG");
	find(myPenaltyLabel, "myTextLabel_Penalty");
	find(myTacticalAidsButton, "myButton_TacticalAids");
	find(myTacticalAidsLabel, "myText_TacticalAids");
	find(myTacticalAidsProgress, "myProgress_TacticalAidProgress");
	// 4. The domination plates (logged when missing, not required).
	for (s32 i = 0; i < ourDominationPlates; ++i)
	{
		char name[32];
		std::snprintf(name, sizeof(name), "DominationLeft%d", i);
		// These bypass the find helper, so a missing plate stays null without failing the
		// activation; locShow copes with the null later.
		myDominationLeft[size_t(i)] = gui->GetBaseWidget(name, false);
		std::snprintf(name, sizeof(name), "DominationRight%d", i);
		myDominationRight[size_t(i)] = gui->GetBaseWidget(name, false);
	}
	// 5. to 8.
	find(myFlagDivider, "myPlate_FlagDivider");
	find(myDropShipLabel, "myText_DropShipTime");
	find(myDropShipPlate, "myPlate_DropShip");
	find(myDropShipProgress, "myProgress_DropShipProgress");
	QG_Widget* arrowArea = nullptr;
	find(arrowArea, "myPlate_ObjectiveArrowArea");
	if (arrowArea)
	{
		// This area is stored as position and size, unlike the unit bar area, which locRect stores
		// as left, top, right and bottom.
		myObjectiveArrowArea[0] = arrowArea->myX;
		myObjectiveArrowArea[1] = arrowArea->myY;
		myObjectiveArrowArea[2] = arrowArea->myWidth;
		myObjectiveArrowArea[3] = arrowArea->myHeight;
	}
	// Looked up only to make the widget a requirement; PrivReadAreas fetches it again for its
	// rectangle. The same goes for DominationBar below.
	QG_Widget* unitBarArea = nullptr;
	find(unitBarArea, "myPlate_UnitBarArea");
	find(myReinforcementsButton, "myButton_Reinforcements");
	find(mySpectatorChangeTeamButton, "myButton_SpectatorChangeTeam");
	find(myMegaMapFilterPlate, "myPlate_MegaMapFilterBG");
	find(myMegaMapFilterBorder, "myPlate_MegaMapFilterBorder");
	find(myMegaMapFilterButton, "myButton_MegaMapFilterEnable");
	find(myMegaMapButtonPlate, "myPlate_MegaMapButtonBG");
	find(myMegaMapButton, "myButton_MegaMap");
	// 10. and 11.
	QG_Widget* dominationBar = nullptr;
	find(dominationBar, "DominationBar");
	find(myMapTimeLabel, "MapTime");
	find(myEEPic, "myEEPic");
	if (!foundFlag)
		return false;
	// This needs the check above: from here on the bound pointers are used without null tests.
	myDropShipLabel->SetText(u"");
	myDropShipLabel->SetState(QG_Widget::STATE_HIDDEN);
	return PrivReadAreas(true);
}

bool PLP_CombatGuiHandler::Activate()
{
	if (!myGui)
		return false;
	// 1. The squad buttons, as many as there are.
	myNumSquadButtons = 0;
	mySquadButtons.fill(nullptr);
	// The names run Squad01, Squad02 and so on without gaps, since the search stops at the first
	// one missing. Squad01 lands at index 0, so a button's index is always one below its group
	// number.
	for (s32 n = 1; n <= ourMaxSquadButtons; ++n)
	{
		char name[16];
		std::snprintf(name, sizeof(name), "Squad%02d", n);
		QG_Button* button = myGui->GetWidget<QG_Button>(name, true);
		if (!button)
		{
			QC_LOG("PLP_CombatGuiHandler::Activate(): less squad buttons found than max!");
			break;
		}
		// Buttons start hidden; PrivUpdateSquadButtons shows those whose group holds units.
		button->SetState(QG_Widget::STATE_HIDDEN);
		mySquadButtons[size_t(myNumSquadButtons++)] = button;
	}
	// 2. The sounds; 3. to 8., 10. and 11. the widgets.
	if (!PrivLoadSounds() || !PrivBindWidgets())
		return false;
	// The message indicator is the online session's: a GUI without it
	// plays without it.
	myMessageIndicator.Bind(myGui->GetWidget<QG_Button>("myButton_Messages", true));
	// Sounds and widgets must be ready before this point, because the counters take copies of the
	// ids and pointers. The hold time limits how long a counter may keep counting before it jumps
	// to the real value.
	const f32 holdTime = QI_Time::ourCurrentTime + ourCounterHoldSeconds;
	myCreditsCounter.myCurrentLabel = myCurrentAPLabel;
	myCreditsCounter.myMaxLabel = myMaxAPLabel;
	myCreditsCounter.myPenaltyPlate = myPenaltyPlate;
	myCreditsCounter.myPenaltyLabel = myPenaltyLabel;
	myCreditsCounter.myUpSound = myCreditsUpSound;
	myCreditsCounter.myDownSound = myCreditsDownSound;
	myCreditsCounter.myCurrentHoldTime = holdTime;
	myCreditsCounter.myMaxHoldTime = holdTime;
	myTacticalAidCounter.myEnabledFlag = true;
	myTacticalAidCounter.myButton = myTacticalAidsButton;
	myTacticalAidCounter.myLabel = myTacticalAidsLabel;
	myTacticalAidCounter.myProgress = myTacticalAidsProgress;
	myTacticalAidCounter.myUpSound = myBhUpSound;
	myTacticalAidCounter.myDownSound = myBhDownSound;
	// Points at the member rather than copying it, so later calls of SetCoreSystemState are
	// visible to the counter.
	myTacticalAidCounter.myState = &myTacticalAidsState;
	myTacticalAidCounter.myHoldTime = holdTime;
	// 9. The match's unit types; the selection's observer.
	(void)myUnitTypes.RemoveFirst(myUnitTypes.Count());
	// The list was emptied just before, so activating the screen again does not add the same types
	// twice.
	if (mySetup.myUnitTypes)
	{
		QC_GrowingArray<PLCO_UnitType*> types;
		mySetup.myUnitTypes->CollectUnitTypes(types);
		for (PLCO_UnitType* type : types)
			myUnitTypes.Add(type);
	}
	// The flag keeps this handler registered at most once, and tells Deactivate and the destructor
	// whether there is a registration to undo.
	if (myUnitSelection && !myObservingFlag)
	{
		myUnitSelection->AddObserver(this);
		myObservingFlag = true;
	}
	// 12. The screens beside this one.
	for (const char* screen : locSideScreens)
		PrivActivateScreen(screen);
	if (!PLP_HudIsStrategicMapOpen())
		PrivActivateScreen("OrderPalette");
	if (PrivIsTutorial())
		PrivActivateScreen("TutorialHelper");
	else if (PrivGameModeKind() == locModeAssault)
	{
		PrivActivateScreen("AssaultBar");
		if (PLP_Player* view = PLP_Player::GetCurrent())
			(void)view->PlayerSetWidgetStatus("DominationBar", QG_Widget::STATE_HIDDEN);
	}
	else
		PrivActivateScreen("DominationBar");
	// An assault round that began before the drop zone was set.
	if (PLP_Player* view = PLP_Player::GetCurrent())
		view->ShowPendingAssaultState();
	QC_LOG("Combat screen shown");
	return true;
}

// Assigning fresh counters drops the widget pointers and sound ids copied in Activate, so the next
// activation starts with no leftovers.
void PLP_CombatGuiHandler::PrivResetCounters()
{
	const f32 holdTime = QI_Time::ourCurrentTime + ourCounterHoldSeconds;
	myCreditsCounter = CreditsCounter();
	myCreditsCounter.myCurrentHoldTime = holdTime;
	myCreditsCounter.myMaxHoldTime = holdTime;
	myTacticalAidCounter = TacticalAidCounter();
	myTacticalAidCounter.myHoldTime = holdTime;
	myTacticalAidCounter.myEnabledFlag = true;
}

bool PLP_CombatGuiHandler::Deactivate()
{
	PrivResetCounters();
	myMessageIndicator.Bind(nullptr);
	if (myUnitSelection && myObservingFlag)
		myUnitSelection->RemoveObserver(this);
	myObservingFlag = false;
	PrivDestroySounds();
	// The closings mirror the openings in Activate, so a screen added there needs its counterpart
	// here. A screen that is not active, such as the palette when the strategic map was open, is
	// simply passed over.
	PrivDeactivateScreen("OrderPalette");
	for (const char* screen : locSideScreens)
		PrivDeactivateScreen(screen);
	if (PrivIsTutorial())
		PrivDeactivateScreen("TutorialHelper");
	else if (PrivGameModeKind() == locModeAssault)
		PrivDeactivateScreen("AssaultBar");
	else
		PrivDeactivateScreen("DominationBar");
	return true;
}

// Rectangles may differ after a reload, so they are read and passed on again. The result is
// ignored: an area that is missing keeps its last rectangle.
void PLP_CombatGuiHandler::OnGuisReloaded()
{
	if (myGui)
		(void)PrivReadAreas(true);
}

// ---------------------------------------------------------------------------
// Input

bool PLP_CombatGuiHandler::HandleEvent(QG_Event& anEvent)
{
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	// 1. A drag in the world is being finished.
	if (!ui || ui->IsPointerBusy())
		return true;
	// 2.
	PLP_HudTakeMouse();
	// The right button's flags sit one bit above the left button's, hence the shifts. Held and
	// down are separate flags: leaving an order mode tests held, clicks test down.
	const u32 rightHeld = QG_Event::FLAG_BUTTON_HELD << 1;
	const u32 leftDown = QG_Event::FLAG_BUTTON_DOWN;
	const u32 rightDown = QG_Event::FLAG_BUTTON_DOWN << 1;
	const bool clickFlag = (anEvent.myFlags & leftDown) != 0;
	const bool actionFlag = (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) != 0;
	// 3. and 4. A right press leaves an order mode.
	if ((anEvent.myFlags & rightHeld) && ui->AreGuisInputBlocked())
	{
		PLP_HudCancelOrderMode(myUnitSelection);
		return true;
	}
	// During a replay the mode is not forced back, but the selection's observers are still
	// notified and the event still ends here.
	if ((anEvent.myFlags & rightHeld) && ui->GetOrderMode() != PLP_UIHandler::ORDER_NONE)
	{
		if (!PLP_HudIsReplaying())
			ui->ForceOrderMode(PLP_UIHandler::ORDER_NONE);
		if (myUnitSelection)
			(void)myUnitSelection->UpdateObservers();
		return true;
	}
	const s32 widget = anEvent.myWidgetId;
	// Compares ids, not pointers, and a null widget matches nothing.
	auto is = [widget](const QG_Widget* aWidget) { return aWidget && aWidget->GetId() == widget; };
	if (clickFlag && myMessageIndicator.HandleClick(widget))
		return true;
	// 5. to 8.
	if (is(myReinforcementsButton) && clickFlag)
	{
		// The button works as a toggle. Closing also clears the modes, so that no order begun from
		// the menu stays active.
		if (PrivIsScreenShown("Reinforcements_Menu"))
		{
			ui->ClearModesAndCloseMenus(true);
			ui->RequestLayout(PLP_UIHandler::LAYOUT_CLOSE_REINFORCEMENTS);
		}
		else
			ui->RequestLayout(PLP_UIHandler::LAYOUT_OPEN_REINFORCEMENTS);
		return true;
	}
	if (is(mySpectatorChangeTeamButton) && actionFlag)
		ui->RequestLayout(PLP_UIHandler::LAYOUT_TEAM);
	if (is(myMegaMapFilterButton) && clickFlag)
	{
		if (PrivIsScreenShown("MegaMap"))
			PrivDeactivateScreen("MegaMap");
		else
			PrivActivateScreen("MegaMap");
	}
	// (The strategic map's own button has nothing to open yet.)
	// 9. The squad buttons.
	for (s32 i = 0; i < myNumSquadButtons; ++i)
	{
		if (!is(mySquadButtons[size_t(i)]))
			continue;
		// Groups count from 1 while the buttons and the unit bar's highlight count from 0. The
		// first button is therefore group 1, with key-binding action 14 + 1 = 15.
		const s32 n = i + 1;
		const char* shortcut = nullptr;
		// Declared outside the lookup because shortcut points into it and must stay valid until
		// the information box call. Without a binding, shortcut remains null.
		std::string binding;
		if (mySetup.myInput)
			if (const PLCO_ControllerOptions::Action* action = mySetup.myInput->FindActionById(locSquadBindingBase + n))
			{
				binding = action->myName ? action->myName : "";
				shortcut = binding.c_str();
			}
		PLP_HudInformationBox(mySetup.myCursor, mySetup.myData, "myInformationBoxes.mySelectSquad", n, shortcut);
		if (PLP_UnitBar* bar = ui->GetUnitBar())
			bar->myHighlightedSelection = i;
		// Being over the button is enough for the information box and highlight above. A left
		// press goes on to select or store the group, while a right press moves the camera to it.
		if (clickFlag)
			PrivSquadClick(i, anEvent);
		if (anEvent.myFlags & rightDown)
			ui->FocusCameraOnGroup(n);
		return true;
	}
	// 10. The tactical aids.
	if (is(myTacticalAidsButton) && clickFlag && ui->GetOrderMode() != PLP_UIHandler::ORDER_LANDING_ZONE
		&& ui->GetOrderMode() != PLP_UIHandler::ORDER_DROP_ZONE)
	{
		// Only one of the two menus is kept open: the reinforcements menu closes before the
		// tactical aids open. While a landing or drop zone is being placed the button does
		// nothing.
		if (PrivIsScreenShown("TacticalAids"))
			PrivDeactivateScreen("TacticalAids");
		else
		{
			PrivDeactivateScreen("Reinforcements_Menu");
			OpenTacticalAids();
		}
		return true;
	}
	// 11. The penalty's explanation.
	if (mySetup.myPlayer && mySetup.myPlayer->GetAPPenalty() != 0 && (anEvent.myFlags & QG_Event::FLAG_POINTER_OVER)
		&& (is(myCurrentAPLabel) || is(myMaxAPLabel)))
		PLP_HudInformationBox(mySetup.myCursor, mySetup.myData, "myInformationBoxes.myReinforcementPointsPenalty");
	return true;
}

// A first click selects or stores the group, and a second click on the same button within
// ourDoubleClickSeconds moves the camera there. The UI handler is used unchecked, as HandleEvent
// has already returned if there is none.
void PLP_CombatGuiHandler::PrivSquadClick(s32 aSquad, const QG_Event& /*anEvent*/)
{
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	const s32 n = aSquad + 1;
	const f32 now = QI_Time::ourCurrentTime;
	if (myLastClickedSquad == aSquad && now < myDoubleClickEndTime)
	{
		ui->FocusCameraOnGroup(n);
		// Forgetting the click makes a quick third one count as a new first click instead of
		// another double click.
		myLastClickedSquad = -1;
		myDoubleClickEndTime = 0.0f;
		return;
	}
	// Groups can be stored or added to only when the selection holds no foreign units. With
	// foreign units selected, both modifiers are ignored and the click selects the group plainly.
	const bool ownFlag = myUnitSelection && !myUnitSelection->HasForeignUnits();
	const PLCO_ControllerOptions* input = mySetup.myInput;
	const bool storeFlag = input && input->IsHeld(PLCO_GameActions::CREATE_SQUAD_MODIFIER);
	const bool addFlag = input && input->IsHeld(PLCO_GameActions::STACK_MODIFIER);
	if (storeFlag && ownFlag)
	{
		ui->StoreGroup(n);
		ui->ReportPlayerAction(PLP_UIHandler::ACTION_COMPANY_CREATED);
	}
	else
		ui->SelectGroup(n, addFlag && ownFlag);
	myLastClickedSquad = aSquad;
	myDoubleClickEndTime = now + ourDoubleClickSeconds;
}

// ---------------------------------------------------------------------------
// The operations others call

void PLP_CombatGuiHandler::OpenTacticalAids()
{
	// Leaving early keeps the action below from being reported again while the screen is already
	// open.
	if (PrivIsScreenShown("TacticalAids"))
		return;
	PrivActivateScreen("TacticalAids");
	if (PLP_UIHandler* ui = PLP_UIHandler::GetInstance())
		ui->ReportPlayerAction(PLP_UIHandler::ACTION_TACTICAL_AID_SCREEN_PRESSED);
}

void PLP_CombatGuiHandler::BlinkReinforcementsButton()
{
	if (PLP_Player* view = PLP_Player::GetCurrent(); view && myReinforcementsButton)
		(void)view->FlashWidget(myReinforcementsButton, locBlinkSeconds, locBlinkColor, locBlinkPeriod);
}

void PLP_CombatGuiHandler::BlinkTacticalAidsButton()
{
	if (PLP_Player* view = PLP_Player::GetCurrent(); view && myTacticalAidsButton)
		(void)view->FlashWidget(myTacticalAidsButton, locBlinkSeconds, locBlinkColor, locBlinkPeriod);
}

void PLP_CombatGuiHandler::ShowEEPic(bool aShowFlag)
{
	if (!myEEPic)
		return;
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* root = directory ? directory->GetDataRoot() : nullptr;
	if (!aShowFlag || !root)
	{
		myEEPicEndTime = 0.0f;
		myEEPic->ClearImage();
		myEEPic->SetState(QG_Widget::STATE_HIDDEN);
		return;
	}
	const char* file = Ice::GetMemberValue(root, "myEEPicFile", Ice::FAIL_SILENT);
	if (!file || !file[0])
		return;
	myEEPicEndTime = QI_Time::ourCurrentTime + locPictureSeconds;
	(void)myEEPic->SetImage(file);
	// The top byte is the alpha, so the picture starts fully transparent and PrivUpdatePicture
	// fades it in; starting opaque would flash it for a moment.
	myEEPic->myColor = 0x00FFFFFF;
	myEEPic->SetState(QG_Widget::STATE_NORMAL);
}

void PLP_CombatGuiHandler::StartDropShipCountdown(f32 aTotal, f32 anElapsed)
{
	// A countdown already over is ignored and a running one stays as it is. Written as a negation,
	// the test also rejects NaN.
	if (!(anElapsed < aTotal))
		return;
	// With a total of 40 and 10 elapsed at time 100, the end is 130 and the half is 20:
	// PrivUpdateDropShip shows the arrival until 20 seconds remain, then the return.
	myDropShipEndTime = QI_Time::ourCurrentTime + aTotal - anElapsed;
	myDropShipHalfTime = aTotal / 2.0f;
	myDropShipActiveFlag = true;
	// A match start still pending will then only blink the reinforcements button instead of also
	// opening the menu.
	myOpenReinforcementsFlag = false;
}

void PLP_CombatGuiHandler::StopDropShipCountdown()
{
	// Only the label is hidden at once; the plate and progress bar follow on the next update,
	// which finds the countdown inactive.
	locShow(myDropShipLabel, false);
	myDropShipEndTime = 0.0f;
	myDropShipHalfTime = 0.0f;
	myDropShipActiveFlag = false;
}

// Gives the units of a container only when the selection is one squad with a single member, and
// that member has a container and is selectable; otherwise null. The list is returned by address
// and is not the caller's to delete.
const std::vector<PLP_Unit*>* PLP_CombatGuiHandler::GetSelectedContainerUnits()
{
	if (!myUnitSelection || myUnitSelection->GetCurrentSelection().Count() != 1)
		return nullptr;
	PLP_SquadContainer* squads = myUnitSelection->GetContext().mySquads;
	const PLP_PredefinedSquad* squad = squads ? squads->GetSquad(myUnitSelection->GetCurrentSelection().mySquads[0]) : nullptr;
	const PLP_Unit* unit = squad && squad->GetMemberCount() == 1 ? squad->GetMemberUnit(0) : nullptr;
	if (!unit || !unit->GetContainer() || !unit->myUnitType || !unit->myUnitType->IsSelectable())
		return nullptr;
	return &unit->GetContainer()->CollectUnits();
}

bool PLP_CombatGuiHandler::OnSelectionChanged()
{
	(void)GetSelectedContainerUnits();
	// The game events screen's voice-chat target follows the selection until
	// the match is over.
	PLP_Player* view = PLP_Player::GetCurrent();
	TVNP_GameEventsHandler* events = view ? view->GetGameEvents() : nullptr;
	if (!events)
		return true;
	TVNP_GameMode* mode = view->GetClientGameMode();
	if ((!mode || mode->GetGameState() <= TVNO_GameMode::STATE_RUNNING) && myUnitSelection)
		events->UpdateVoiceTarget(myUnitSelection->GetSelectedOwners(), view->GetPlayerInfo());
	else
		events->ClearVoiceTarget();
	return true;
}

void PLP_CombatGuiHandler::PrivResetOrderModeFor(s32 anOldState)
{
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	// Only a system that was available until now can have an order mode to leave, so callers must
	// pass the old state before overwriting it.
	if (anOldState != SYSTEM_AVAILABLE || !ui)
		return;
	if (!PLP_HudIsReplaying())
		ui->ForceOrderMode(PLP_UIHandler::ORDER_NONE);
	ui->ClearOrderMode();
	if (myUnitSelection)
		(void)myUnitSelection->UpdateObservers();
}

void PLP_CombatGuiHandler::HoldForDropZone()
{
	SetCoreSystemState(SYSTEM_REINFORCEMENTS, SYSTEM_DISABLED);
	SetCoreSystemState(SYSTEM_TACTICAL_AIDS, SYSTEM_DISABLED);
	// Set last, because each SetCoreSystemState call above clears it.
	myDropZoneHoldFlag = true;
}

void PLP_CombatGuiHandler::ReleaseDropZoneHold()
{
	// If someone else has set either system's state since the hold began, the flag is already
	// cleared and this does nothing, so a newer state is not overwritten. The calls below clear
	// the flag themselves.
	if (!myDropZoneHoldFlag)
		return;
	SetCoreSystemState(SYSTEM_REINFORCEMENTS, SYSTEM_AVAILABLE);
	SetCoreSystemState(SYSTEM_TACTICAL_AIDS, SYSTEM_AVAILABLE);
}

void PLP_CombatGuiHandler::SetCoreSystemState(u8 aSystem, s32 aState)
{
	if (aSystem == SYSTEM_REINFORCEMENTS || aSystem == SYSTEM_TACTICAL_AIDS)
		myDropZoneHoldFlag = false;
	// Menus open only while the combat screen is up and no team or role choice covers it. The
	// state is stored in any case, and closing does not depend on this.
	const bool playFlag = PrivIsScreenShown("Combat") && !PrivIsScreenShown("SelectTeam") && !PrivIsScreenShown("SelectRole");
	switch (aSystem)
	{
	case SYSTEM_DOMINATION_BAR:
		if (PLP_Player* view = PLP_Player::GetCurrent())
			(void)view->PlayerSetWidgetStatus("DominationBar", aState == SYSTEM_AVAILABLE ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
		break;
	case SYSTEM_REINFORCEMENTS:
		if (aState == SYSTEM_AVAILABLE)
		{
			if (playFlag)
				PrivActivateScreen("Reinforcements_Menu");
			myReinforcementsHiddenFlag = false;
		}
		else
		{
			PrivResetOrderModeFor(myReinforcementsState);
			PrivDeactivateScreen("Reinforcements_Menu");
			// Disabled and hidden both close the menu, but only hidden sets this flag, which also
			// hides the drop ship widgets and silences the count-up sound.
			myReinforcementsHiddenFlag = aState == SYSTEM_HIDDEN;
		}
		if (PLP_UIHandler* ui = PLP_UIHandler::GetInstance())
			ui->SetReinforcementsHidden(myReinforcementsHiddenFlag);
		myReinforcementsState = aState;
		break;
	case SYSTEM_TACTICAL_AIDS:
		// Unlike the reinforcements menu, this screen is not opened when its system becomes
		// available; that is left to the player's click or OpenTacticalAids.
		if (aState != SYSTEM_AVAILABLE)
		{
			PrivResetOrderModeFor(myTacticalAidsState);
			PrivDeactivateScreen("TacticalAids");
		}
		myTacticalAidsState = aState;
		break;
	case SYSTEM_MINIMAP:
		if (aState != SYSTEM_AVAILABLE)
			PrivDeactivateScreen("MiniMap");
		else if (playFlag)
			PrivActivateScreen("MiniMap");
		myMiniMapState = aState;
		break;
	default:
		break;
	}
}

// ---------------------------------------------------------------------------
// Update

bool PLP_CombatGuiHandler::Update()
{
	if (!myGui || !myCurrentAPLabel)
		return true;
	PrivPruneSelection();
	PrivUpdateCredits();
	PrivUpdateTacticalAids();
	PrivUpdateDomination();
	PrivUpdateReinforcementWidgets();
	PrivUpdateMatchStart();
	// System states are passed on as widget states here, so the SYSTEM values and the QG_Widget
	// state values have to stay in step.
	for (const char* widget : locTacticalAidWidgets)
		PrivSetState(widget, myTacticalAidsState);
	PrivUpdateSquadButtons();
	PrivUpdateClock();
	// Has to run after PrivUpdateReinforcementWidgets, which gives the three drop ship widgets the
	// reinforcement state; this step then hides them when no ship is under way.
	PrivUpdateDropShip();
	PrivUpdatePicture();
	// 13. The domination bar has a screen of its own.
	PrivSetState("DominationBar", QG_Widget::STATE_HIDDEN);
	// 14. The strategic-map widgets.
	const bool mapFlag = PLP_HudIsStrategicMapOpen();
	for (QG_Widget* widget : { myMegaMapFilterPlate, myMegaMapFilterBorder, static_cast<QG_Widget*>(myMegaMapFilterButton),
			 myMegaMapButtonPlate, static_cast<QG_Widget*>(myMegaMapButton) })
		locShow(widget, mapFlag);
	myMessageIndicator.Update();
	return true;
}

void PLP_CombatGuiHandler::PrivPruneSelection()
{
	PLP_SquadContainer* squads = myUnitSelection ? myUnitSelection->GetContext().mySquads : nullptr;
	const PLCO_PlayerInfo* local = squads ? myUnitSelection->GetContext().myLocalPlayer : nullptr;
	if (!squads || !local)
		return;
	// Squads are collected first and removed afterwards, so the selection's list is not altered
	// while it is being walked.
	std::vector<PLP_PredefinedSquad*> removed;
	for (s32 id : myUnitSelection->GetCurrentSelection().mySquads)
	{
		PLP_PredefinedSquad* squad = squads->GetSquad(id);
		const PLP_Unit* unit = squad ? squad->GetFirstAliveUnit() : nullptr;
		// Drops squads of another team whose type cannot be selected, judged by the first living
		// unit. A squad without one is left alone here.
		if (unit && unit->GetTeam() != local->myTeam && unit->myUnitType && !unit->myUnitType->IsSelectable())
			removed.push_back(squad);
	}
	for (PLP_PredefinedSquad* squad : removed)
		myUnitSelection->RemoveSquad(squad);
	if (!removed.empty())
		(void)myUnitSelection->UpdateObservers();
}

void PLP_CombatGuiHandler::PrivUpdateCredits()
{
	CreditsCounter& counter = myCreditsCounter;
	// (The points the UI handler holds back for an order being placed are
	// not kept yet.)
	const s32 current = mySetup.myPlayer ? mySetup.myPlayer->GetAP() : 0;
	// Despite its name, GetCurrentAP supplies the maximum; the current value comes from GetAP.
	const s32 maximum = mySetup.myPlayer ? mySetup.myPlayer->GetCurrentAP() : 0;
	const s32 penalty = mySetup.myPlayer ? mySetup.myPlayer->GetAPPenalty() : 0;
	const f32 now = QI_Time::ourCurrentTime;
	const f32 frame = QI_Time::ourElapsedTime;
	// The current value counts down; a rise jumps.
	if (current == counter.myShownCurrent)
	{
		// Renewed as long as both values agree, so a change has ourCounterHoldSeconds to count
		// down before the branch below jumps to the target.
		counter.myCurrentHoldTime = now + ourCounterHoldSeconds;
		counter.myCurrentStep = 0.0f;
	}
	else if (current > counter.myShownCurrent || now > counter.myCurrentHoldTime)
		counter.myShownCurrent = current;
	else
	{
		// The step accumulates, so the count speeds up. From 1000 to 600 with 0.05-second frames,
		// the first frame adds 20 and shows 980; the second adds 19 and takes off 39, showing 941.
		// A difference of 10 adds 0.5, truncated to 0, and waits for the jump.
		counter.myCurrentStep += std::trunc(f32(counter.myShownCurrent - current) * frame);
		const s32 shown = counter.myShownCurrent - s32(counter.myCurrentStep);
		if (counter.myCurrentStep >= 1.0f)
		{
			counter.myShownCurrent = shown < current ? current : shown;
			PrivPlaySound(counter.myDownSound);
		}
	}
	// The maximum counts up; a fall jumps.
	if (maximum == counter.myShownMax)
	{
		counter.myMaxHoldTime = now + ourCounterHoldSeconds;
		counter.myMaxStep = 0.0f;
		counter.myCountingUpFlag = false;
	}
	else if (maximum < counter.myShownMax || now > counter.myMaxHoldTime)
		counter.myShownMax = maximum;
	else
	{
		counter.myMaxStep += std::trunc(f32(maximum - counter.myShownMax) * frame);
		const s32 shown = counter.myShownMax + s32(counter.myMaxStep);
		if (counter.myMaxStep >= 1.0f)
		{
			counter.myShownMax = shown > maximum ? maximum : (shown < 0 ? 0 : shown);
			counter.myCountingUpFlag = true;
			if (!myReinforcementsHiddenFlag)
				PrivPlaySound(counter.myUpSound);
		}
	}
	locSetText(myCurrentAPLabel, "%04d", counter.myShownCurrent);
	// The label shows 0 for a negative stored value, while the counter itself keeps it.
	locSetText(myMaxAPLabel, "%04d", counter.myShownMax < 0 ? 0 : counter.myShownMax);
	locSetText(myPenaltyLabel, "-%d", penalty);
	locShow(myPenaltyLabel, penalty != 0);
	locShow(myPenaltyPlate, penalty != 0);
}

void PLP_CombatGuiHandler::PrivUpdateTacticalAids()
{
	TacticalAidCounter& counter = myTacticalAidCounter;
	const f32 honours = mySetup.myPlayer ? mySetup.myPlayer->GetHonors() : 0.0f;
	const s32 points = s32(honours);
	// The fraction fills the bar and the whole part is the number: 7.25 gives 7 points and a
	// progress of 25.
	locSetProgress(myTacticalAidsProgress, s32((honours - f32(points)) * 100.0f));
	const f32 now = QI_Time::ourCurrentTime;
	if (points == counter.myShownValue)
	{
		counter.myHoldTime = now + ourCounterHoldSeconds;
		counter.myStep = 0.0f;
	}
	else if (now > counter.myHoldTime)
		counter.myShownValue = points;
	else
	{
		// The rate is per update, not per second: four updates reach 1.2, which moves the number
		// by one and carries 0.2 over. Unlike the credits, this counter runs in both directions.
		counter.myStep += 0.3f;
		const s32 step = s32(counter.myStep);
		if (step >= 1)
		{
			const bool upFlag = points > counter.myShownValue;
			const s32 shown = counter.myShownValue + (upFlag ? step : -step);
			// Clamped to the target on either side, so a larger step cannot overshoot it.
			counter.myShownValue = upFlag ? (shown > points ? points : shown) : (shown < points ? points : shown);
			counter.myStep -= f32(step);
			PrivPlaySound(upFlag ? counter.myUpSound : counter.myDownSound);
		}
	}
	locSetText(myTacticalAidsLabel, "%d", counter.myShownValue < 0 ? 0 : counter.myShownValue);
	// (Direct fire, which also hides the button, is not built yet.)
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	if (myTacticalAidsState == SYSTEM_HIDDEN)
		myTacticalAidsButton->SetState(QG_Widget::STATE_HIDDEN);
	else if (counter.myState && *counter.myState == SYSTEM_AVAILABLE && ui && ui->IsPlayLayout())
		myTacticalAidsButton->SetState(QG_Widget::STATE_NORMAL);
	else
		myTacticalAidsButton->SetState(QG_Widget::STATE_DISABLED);
}

void PLP_CombatGuiHandler::PrivUpdateDomination()
{
	const s32 kind = PrivGameModeKind();
	const PLP_Player* view = PLP_Player::GetCurrent();
	const TVNP_CommandPointContainer* points = view ? view->GetClientCommandPoints() : nullptr;
	s32 left = 0;
	s32 right = 0;
	if (points && kind != locModeAssault && kind != locModeTugOfWar)
	{
		const PLCO_PlayerInfo* local = myUnitSelection ? myUnitSelection->GetContext().myLocalPlayer : nullptr;
		// Team 0 means there is no side to favour: the second team's points then count on the left
		// and the first team's on the right. Otherwise the left is the player's own team and the
		// right everyone else's.
		const s32 team = local ? local->myTeam : 0;
		const PLCO_TeamPair& teams = mySetup.myPlayer ? mySetup.myPlayer->GetPlayingTeams() : PLCO_TeamPair();
		for (s32 i = 0; i < points->Count(); ++i)
		{
			const TVNP_CommandPoint* point = points->Get(i);
			if (!point || !point->IsActive() || point->GetOwner() == 0)
				continue;
			// Every active point weighs one.
			if (team != 0)
				(point->GetOwner() == team ? left : right) += 1;
			else if (point->GetOwner() == teams.mySecondTeam)
				++left;
			else if (point->GetOwner() == teams.myFirstTeam)
				++right;
		}
		// Only the lead is shown: 3 points against 1 light two plates on the left and none on the
		// right, and a tie lights none.
		const s32 smaller = left < right ? left : right;
		left -= smaller;
		right -= smaller;
	}
	for (s32 i = 0; i < ourDominationPlates; ++i)
	{
		locShow(myDominationLeft[size_t(i)], i < left);
		locShow(myDominationRight[size_t(i)], i < right);
	}
}

void PLP_CombatGuiHandler::PrivUpdateReinforcementWidgets()
{
	const s32 state = myReinforcementsState;
	const PLCO_PlayerInfo* record = mySetup.myPlayer ? mySetup.myPlayer->GetPlayerInfo() : nullptr;
	locShow(mySpectatorChangeTeamButton, state == SYSTEM_HIDDEN && mySetup.mySpectatorFlag && record && record->myInGameFlag);
	for (const char* widget : locReinforcementWidgets)
		PrivSetState(widget, state);
}

void PLP_CombatGuiHandler::PrivUpdateMatchStart()
{
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	// The flag stays pending until the play layout is up and reinforcements are available, so a
	// match start during team selection is handled later rather than lost.
	if (!ui || !myPendingMatchStartFlag || !ui->IsPlayLayout() || myReinforcementsState != SYSTEM_AVAILABLE)
		return;
	BlinkReinforcementsButton();
	if (myOpenReinforcementsFlag && !PrivIsScreenShown("Reinforcements_Menu"))
		ui->RequestLayout(PLP_UIHandler::LAYOUT_OPEN_REINFORCEMENTS);
	myPendingMatchStartFlag = false;
}

void PLP_CombatGuiHandler::PrivUpdateSquadButtons()
{
	PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	bool hiddenFlag = PLP_HudIsStrategicMapOpen();
	for (const char* gui : locMatchEndGuis)
		hiddenFlag = hiddenFlag || PrivIsScreenShown(gui);
	const f32 now = QI_Time::ourCurrentTime;
	for (s32 i = 0; i < myNumSquadButtons; ++i)
	{
		QG_Button* button = mySquadButtons[size_t(i)];
		// Stored selections count from 0 like the buttons, while GetCurrentGroup below counts from
		// 1. An alert's colour takes precedence over the current group's.
		const bool emptyFlag = !myUnitSelection || myUnitSelection->GetStoredSelection(i).mySelection.IsEmpty();
		locShow(button, !emptyFlag && !hiddenFlag);
		if (now <= mySquadAlertEndTime[size_t(i)])
			button->myColor = ourAlertColor;
		else if (ui && ui->GetCurrentGroup() == i + 1)
			button->myColor = ourCurrentGroupColor;
		else
			button->myColor = ourSquadColor;
	}
}

void PLP_CombatGuiHandler::PrivUpdateClock()
{
	const PLP_Player* view = PLP_Player::GetCurrent();
	const TVNP_GameMode* mode = view ? view->GetClientGameMode() : nullptr;
	if (!mode || !mode->IsRoundRunning())
	{
		myMapTimeLabel->SetText(u"");
		return;
	}
	const s32 left = s32(mode->myTimeLeft);
	if (left < 1)
	{
		myMapTimeLabel->SetText(PrivIsTutorial() ? u"" : u"0:00");
		return;
	}
	const std::u16string limit = PLP_LocText(mySetup.myTexts, "myMultiplayerFrontend.myTimeLimit");
	char clock[32];
	// The fraction is already cut off: 125.8 seconds left become 125 and print as " 2:05", the
	// leading space separating them from the localized text.
	std::snprintf(clock, sizeof(clock), " %d:%02d", left / 60, left % 60);
	myMapTimeLabel->SetText((limit + locWide(clock)).c_str());
}

void PLP_CombatGuiHandler::PrivUpdateDropShip()
{
	QG_Widget* const widgets[] = { myDropShipLabel, myDropShipPlate, myDropShipProgress };
	if (!myDropShipActiveFlag || myReinforcementsHiddenFlag)
	{
		for (QG_Widget* widget : widgets)
			locShow(widget, false);
		return;
	}
	const f32 now = QI_Time::ourCurrentTime;
	PLP_Player* view = PLP_Player::GetCurrent();
	if (now >= myDropShipEndTime)
	{
		myDropShipLabel->SetText(u"");
		for (QG_Widget* widget : widgets)
			locShow(widget, false);
		myDropShipActiveFlag = false;
		if (view)
			view->SetDropShipAwayFlag(false);
		return;
	}
	// Rounding up keeps a started second on display. With a total of 40 and 29.3 left, r is 30 and
	// h is 20, so the label shows 10 and the bar 50.
	const f32 r = std::ceil(myDropShipEndTime - now);
	const f32 h = myDropShipHalfTime;
	const bool arrivingFlag = r > h;
	if (arrivingFlag)
	{
		locSetText(myDropShipLabel, "%02d", s32(r - h) % 60);
		locSetProgress(myDropShipProgress, h > 0.0f ? s32((1.0f - (r - h) / h) * 100.0f) : 0);
	}
	else
	{
		// In the second half the label counts to the very end and the bar empties: with r at 15
		// and h at 20 they show 15 and 75.
		locSetText(myDropShipLabel, "%02d", s32(r) % 60);
		locSetProgress(myDropShipProgress, h > 0.0f ? s32(r / h * 100.0f) : 0);
		if (view)
			view->SetDropShipAwayFlag(false);
	}
	myDropShipPlate->SetPrefab(arrivingFlag ? "InGame_DropShip_Arrive" : "InGame_DropShip_Return");
	for (QG_Widget* widget : widgets)
	{
		widget->SetToolTipRef(arrivingFlag ? "myReinforcementProgressIn" : "myReinforcementProgressOut");
		locShow(widget, true);
	}
}

void PLP_CombatGuiHandler::PrivUpdatePicture()
{
	if (myEEPic->GetState() == QG_Widget::STATE_HIDDEN)
		return;
	const f32 now = QI_Time::ourCurrentTime;
	if (now > myEEPicEndTime)
	{
		ShowEEPic(false);
		return;
	}
	f32 alpha = 1.0f;
	// With the end at 15, the picture fades in from 10 to 11 and out from 14 to 15: at 10.25 alpha
	// is 1 - 0.75 = 0.25, at 14.5 it is 0.5.
	if (now < myEEPicEndTime - (locPictureSeconds - 1.0f))
		alpha = 1.0f - (myEEPicEndTime - (locPictureSeconds - 1.0f) - now);
	else if (now > myEEPicEndTime - 1.0f)
		alpha = myEEPicEndTime - now;
	// Clamped before the conversion, because a value outside 0 to 1 would not fit the single alpha
	// byte.
	const u32 byte = u32((alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha)) * 255.0f);
	myEEPic->myColor = (byte << 24) | 0x00FFFFFF;
}

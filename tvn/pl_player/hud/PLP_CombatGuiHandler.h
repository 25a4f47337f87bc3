// PLP_CombatGuiHandler: the screen of the GUI "Combat", the heads-up display
// of a match: the requisition (AP) counters with their penalty, the
// tactical-aid (TA) points and their progress, ten squad buttons for the
// stored selections, the domination plates, the drop-ship countdown, the
// match clock, the strategic-map buttons and the message indicator of the
// online session (PLP_MessageIndicator). It opens and closes the
// screens beside it (order palette, chat, game events, information box,
// help box, first-time tips, tutorial helper or assault bar, reinforcements
// menu, tactical aids, minimap) by their GUI names, and carries out the
// game's requests to enable, disable or hide the HUD's core systems.
//
// Made once per match by the player view with the other in-game screens
// (Create); GetInstance names it until its destruction. Every activation
// binds the widgets and sounds again: a missing required widget is logged
// "Failed to find widget '%s'" and the activation answers false, so the GUI
// does not open. While active it observes the selection. It is a persistent
// object without members of its own. Screens it does not own are reached
// through the GUI manager by the hash of their GUI's name; one that is not
// loaded is simply not shown. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLP_MessageIndicator.h"
#include "PLP_UnitSelection.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QG_Handler.h"

#include <array>
#include <vector>

class Ice;
class PLCO_ControllerOptions;
class PLCO_IGame;
class PLCO_IPlayer;
class PLCO_UnitType;
class PLCO_UnitTypeSet;
class PLP_Unit;
class QG_Button;
class QG_Device;
class QG_ProgressBar;
class QG_TextLabel;
class QG_Widget;

class PLP_CombatGuiHandler : public QG_Handler, public PLP_UnitSelection::Observer, public PLCO_Persistent<PLP_CombatGuiHandler>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_CombatGuiHandler";
	static constexpr s32 ourMaxSquadButtons = 10;
	static constexpr s32 ourDominationPlates = 20;
	// How long a changed counter is counted towards before it jumps.
	static constexpr f32 ourCounterHoldSeconds = 2.5f;
	static constexpr f32 ourDoubleClickSeconds = 0.5f;
	// The core systems (SetCoreSystemState) and their states.
	enum : u8
	{
		SYSTEM_DOMINATION_BAR = 0,
		SYSTEM_REINFORCEMENTS = 1,
		SYSTEM_TACTICAL_AIDS = 2,
		SYSTEM_MINIMAP = 3,
	};
	enum : s32
	{
		SYSTEM_AVAILABLE = 0,
		SYSTEM_DISABLED = 1,
		SYSTEM_HIDDEN = 2,
	};
	// Squad button colours: under attack, the current group, the others.
	static constexpr u32 ourAlertColor = 0xFFFF0000;
	static constexpr u32 ourCurrentGroupColor = 0xFF69FFA9;
	static constexpr u32 ourSquadColor = 0xFFFFFFFF;

	// The rolling AP counters: current (counts down), maximum (counts up)
	// and the penalty.
	struct CreditsCounter
	{
		QG_TextLabel* myCurrentLabel = nullptr;
		QG_TextLabel* myMaxLabel = nullptr;
		QG_Widget* myPenaltyPlate = nullptr;
		QG_TextLabel* myPenaltyLabel = nullptr;
		f32 myCurrentHoldTime = 0.0f;
		f32 myMaxHoldTime = 0.0f;
		f32 myCurrentStep = 0.0f;
		f32 myMaxStep = 0.0f;
		bool myCountingUpFlag = false;
		u32 myUpSound = 0;
		u32 myDownSound = 0;
		s32 myShownMax = 0;
		s32 myShownCurrent = 0;
	};
	// The rolling TA counter.
	struct TacticalAidCounter
	{
		bool myEnabledFlag = false;
		QG_Button* myButton = nullptr;
		QG_TextLabel* myLabel = nullptr;
		QG_ProgressBar* myProgress = nullptr;
		f32 myHoldTime = 0.0f;
		f32 myStep = 0.0f;
		u32 myUpSound = 0;
		u32 myDownSound = 0;
		const s32* myState = nullptr;
		s32 myShownValue = 0;
	};

	// What the screen works with; none of it owned, each may be null.
	struct Setup
	{
		QG_Manager* myGuiManager = nullptr;
		PLP_UnitSelection* mySelection = nullptr;
		// The pointer whose information box the screen fills.
		QG_Device* myCursor = nullptr;
		// The key bindings whose two modifiers (store, add) squad clicks read.
		const PLCO_ControllerOptions* myInput = nullptr;
		// The HUD's data node ("myInformationBoxes", "myGuiSounds") and the
		// localised texts ("myMultiplayerFrontend.myTimeLimit").
		const Ice* myData = nullptr;
		const Ice* myTexts = nullptr;
		const PLCO_UnitTypeSet* myUnitTypes = nullptr;
		// The local player (action points, honours) and the game.
		PLCO_IPlayer* myPlayer = nullptr;
		PLCO_IGame* myGame = nullptr;
		// The player view's spectator flag.
		bool mySpectatorFlag = false;
	};

	// Constructs the screen and runs Init; null when Init fails. The result
	// is also the process's combat screen (GetInstance).
	static PLP_CombatGuiHandler* Create(const Setup& aSetup);
	static PLP_CombatGuiHandler* GetInstance() { return ourInstance; }
	// Clears the process's pointer; unregisters from the selection and the
	// GUI manager.
	~PLP_CombatGuiHandler() override;

	// The unit-type list's capacity and grow step; true.
	bool Init();

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	void OnGuisReloaded() override;
	bool OnSelectionChanged() override;

	// The game sets a core system's state (SYSTEM_..., SYSTEM_AVAILABLE to
	// SYSTEM_HIDDEN).
	void SetCoreSystemState(u8 aSystem, s32 aState);
	s32 GetCoreSystemState(u8 aSystem) const;
	bool AreReinforcementsHidden() const { return myReinforcementsHiddenFlag; }
	// A role chosen before the drop zone holds the reinforcements and the
	// tactical aids disabled until the drop zone is placed, which releases
	// them (available); a state the game sets for either meanwhile ends
	// the hold, and the release then changes nothing.
	void HoldForDropZone();
	void ReleaseDropZoneHold();
	bool IsHeldForDropZone() const { return myDropZoneHoldFlag; }

	// Opens "TacticalAids" when it is not open and reports player action 9.
	void OpenTacticalAids();
	// The reinforcements or tactical-aid button blinks red for 5 s.
	void BlinkReinforcementsButton();
	void BlinkTacticalAidsButton();
	// The data root's "myEEPicFile" over the screen for 5 s (show), or
	// gone.
	void ShowEEPic(bool aShowFlag);
	// The drop ship's countdown: aTotal seconds of which anElapsed passed.
	void StartDropShipCountdown(f32 aTotal, f32 anElapsed);
	void StopDropShipCountdown();
	bool IsDropShipCountdownActive() const { return myDropShipActiveFlag; }
	// The units of a single selected container unit, or null.
	const std::vector<PLP_Unit*>* GetSelectedContainerUnits();

	// The player view's match flags.
	void SetPendingMatchStart() { myPendingMatchStartFlag = true; }
	void ClearPendingMatchStart() { myPendingMatchStartFlag = false; }
	void SetOpenReinforcements(bool aFlag) { myOpenReinforcementsFlag = aFlag; }
	bool WillOpenReinforcements() const { return myOpenReinforcementsFlag; }

	// Read access for the view and the tests.
	s32 GetSquadButtonCount() const { return myNumSquadButtons; }
	QG_Button* GetSquadButton(s32 anIndex) const { return mySquadButtons[size_t(anIndex)]; }
	const CreditsCounter& GetCreditsCounter() const { return myCreditsCounter; }
	const TacticalAidCounter& GetTacticalAidCounter() const { return myTacticalAidCounter; }
	// Left, top, right, bottom (screen fractions) of "myPlate_UnitBarArea"
	// as last bound, for the unit bar; and the match's unit types.
	const f32 (&GetUnitBarArea() const)[4] { return myUnitBarArea; }
	const f32 (&GetObjectiveArrowArea() const)[4] { return myObjectiveArrowArea; }
	const QC_GrowingArray<const PLCO_UnitType*>& GetUnitTypes() const { return myUnitTypes; }
	PLP_MessageIndicator& GetMessageIndicator() { return myMessageIndicator; }

	// The two team flags the view keeps for the local side (0 none, 1 a
	// team's, 2 a spectator's). A reset after a team change: both 1 while a
	// replay plays, else each flag that is not 2 becomes 0.
	void ResetTeamFlags(bool aReplayFlag)
	{
		for (s32& flag : myTeamFlags)
			flag = aReplayFlag ? 1 : (flag == 2 ? 2 : 0);
	}
	void SetTeamFlags(s32 aValue) { myTeamFlags[0] = myTeamFlags[1] = aValue; }
	void SetTeamFlag(u32 anIndex, s32 aValue)
	{
		if (anIndex < 2)
			myTeamFlags[anIndex] = aValue;
	}
	s32 GetTeamFlag(u32 anIndex) const { return anIndex < 2 ? myTeamFlags[anIndex] : 0; }

private:
	explicit PLP_CombatGuiHandler(const Setup& aSetup);
	s32 myTeamFlags[2] = { 0, 0 };

	bool PrivBindWidgets();
	bool PrivLoadSounds();
	void PrivDestroySounds();
	void PrivResetCounters();
	// The widgets named in a rectangle (left, top, right, bottom).
	bool PrivReadAreas(bool aLogFlag);
	void PrivActivateScreen(const char* aName);
	void PrivDeactivateScreen(const char* aName);
	bool PrivIsScreenShown(const char* aName) const;
	void PrivSetState(const char* aWidget, s32 aState);
	bool PrivIsTutorial() const;
	s32 PrivGameModeKind() const;
	// The order mode back to none when the system was available.
	void PrivResetOrderModeFor(s32 anOldState);
	void PrivPlaySound(u32 aSound) const;

	void PrivSquadClick(s32 aSquad, const QG_Event& anEvent);
	void PrivPruneSelection();
	void PrivUpdateCredits();
	void PrivUpdateTacticalAids();
	void PrivUpdateDomination();
	void PrivUpdateReinforcementWidgets();
	void PrivUpdateMatchStart();
	void PrivUpdateSquadButtons();
	void PrivUpdateClock();
	void PrivUpdateDropShip();
	void PrivUpdatePicture();

	static std::array<f32, ourMaxSquadButtons> PrivNoAlerts()
	{
		std::array<f32, ourMaxSquadButtons> ends;
		ends.fill(-1.0f);
		return ends;
	}

	static PLP_CombatGuiHandler* ourInstance;

	Setup mySetup;
	PLP_UnitSelection* myUnitSelection;
	bool myObservingFlag = false;

	s32 myReinforcementsState = SYSTEM_AVAILABLE;
	s32 myTacticalAidsState = SYSTEM_AVAILABLE;
	s32 myMiniMapState = SYSTEM_AVAILABLE;
	bool myReinforcementsHiddenFlag = false;
	bool myDropZoneHoldFlag = false;
	bool myPendingMatchStartFlag = false;
	bool myOpenReinforcementsFlag = true;

	QG_TextLabel* myCurrentAPLabel = nullptr;
	QG_TextLabel* myMaxAPLabel = nullptr;
	QG_TextLabel* myMaxAPLabel2 = nullptr;
	QG_Widget* myPenaltyPlate = nullptr;
	QG_TextLabel* myPenaltyLabel = nullptr;
	CreditsCounter myCreditsCounter;
	QG_TextLabel* myTacticalAidsLabel = nullptr;
	QG_ProgressBar* myTacticalAidsProgress = nullptr;
	QG_Button* myTacticalAidsButton = nullptr;
	TacticalAidCounter myTacticalAidCounter;

	std::array<QG_Widget*, ourDominationPlates> myDominationLeft{};
	std::array<QG_Widget*, ourDominationPlates> myDominationRight{};
	f32 myObjectiveArrowArea[4] = {};
	f32 myUnitBarArea[4] = {};
	QG_Button* myReinforcementsButton = nullptr;
	QG_Button* mySpectatorChangeTeamButton = nullptr;
	std::array<QG_Button*, ourMaxSquadButtons> mySquadButtons{};
	s32 myNumSquadButtons = 0;
	s32 myLastClickedSquad = -1;
	f32 myDoubleClickEndTime = 0.0f;
	// Until when each squad button is red (none yet: before any time).
	std::array<f32, ourMaxSquadButtons> mySquadAlertEndTime = PrivNoAlerts();
	QC_GrowingArray<const PLCO_UnitType*> myUnitTypes;
	QG_TextLabel* myMapTimeLabel = nullptr;
	QG_Widget* myFlagDivider = nullptr;
	QG_TextLabel* myDropShipLabel = nullptr;
	QG_Widget* myDropShipPlate = nullptr;
	QG_ProgressBar* myDropShipProgress = nullptr;
	QG_Widget* myEEPic = nullptr;
	f32 myEEPicEndTime = 0.0f;
	QG_Widget* myMegaMapFilterPlate = nullptr;
	QG_Widget* myMegaMapFilterBorder = nullptr;
	QG_Button* myMegaMapFilterButton = nullptr;
	QG_Widget* myMegaMapButtonPlate = nullptr;
	QG_Button* myMegaMapButton = nullptr;
	PLP_MessageIndicator myMessageIndicator;
	f32 myDropShipEndTime = 0.0f;
	f32 myDropShipHalfTime = 0.0f;
	bool myDropShipActiveFlag = false;

	u32 myCreditsUpSound = 0;
	u32 myCreditsDownSound = 0;
	u32 myBhUpSound = 0;
	u32 myBhDownSound = 0;
	u32 myNewSupportAvailableSound = 0;
	bool myNewSupportLoadedFlag = false;
};

// TVNP_GameMode: the client's copy of the match's game-mode settings and
// state, fed by the game events SetGameModeData_Int / _Float, and its
// presentation: the extended game text (with an optional looping sound), the
// domination warning track and alerts while one side dominates, and the
// phases of an assault round.
//
// Int data items: 0 kind, 2 state, 5 maximum team imbalance, 6 halted,
// 8 dominating team (domination), 10 assault phase (assault), 11 show the
// extended text (domination). Float items: 1 time value, 3 kill honour
// factor, 4 game length.
//
// What the HUD and the in-game screens show of it (the domination alert, the
// extended text widget "myExtendedGameText") is kept here as state they read:
// GetAlert, GetExtendedTextStatus. The player view owns one, reads the
// context it is given for as long as it lives. Main thread only.
#pragma once

#include "TVNO_GameMode.h"

#include <string>

class Ice;
class PLCO_MissionInfo;
class QS2_SoundInstance;
struct TVNP_ModeContext;

class TVNP_GameMode : public TVNO_GameMode
{
public:
	enum AssaultPhase : s32
	{
		PHASE_WAITING = 0,
		PHASE_ROUND1 = 1,
		PHASE_PAUSE = 2,
		PHASE_ROUND2 = 3,
		PHASE_ENDED = 4,
	};
	enum : u8
	{
		DATA_MAX_TEAM_IMBALANCE = 5,
		DATA_DOMINATING_TEAM = 8,
		DATA_ASSAULT_PHASE = 10,
		DATA_EXTENDED_TEXT = 11,
	};
	enum DominationState : s32
	{
		DOMINATION_NONE = 0,
		DOMINATION_LOCAL = 1,
		DOMINATION_OTHER = 2,
	};
	// Widget statuses of the extended text.
	enum : s32
	{
		STATUS_SHOWN = 0,
		STATUS_HIDDEN = 2,
	};
	// A request of the HUD's domination alert.
	struct Alert
	{
		s32 myPriority = 0;
		u32 myColor = 0;
		f32 mySeconds = 0.0f;
		f32 myStartTime = -1.0f; // game time it was taken; -1 none
	};

	// Game length 1200 s, honour factor 1, kind 5, imbalance 8, phase 0.
	explicit TVNP_GameMode(const TVNP_ModeContext& aContext);
	~TVNP_GameMode() override;

	// Loads the base settings of the mode aName from aModeList (the game
	// data's "GameModes") for the mission; false when the base cannot.
	// Then reads the presentation members of the mode's node, and the
	// domination texts of aGameModeTexts (the global "myGameMode" data).
	[[nodiscard]] bool Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* aName, bool aMultiplayerFlag,
		const Ice* aGameModeTexts);

	// Start: state 1, round running, the renderer's start overlay fades out
	// over 2 s. IsRoundRunning: running and not halted.
	bool StartGameLogic() override;
	virtual bool IsRoundRunning() const { return myRoundRunningFlag && !myHoldFlag; }

	bool SetDataInt(u8 aType, s32 aValue);
	bool SetDataFloat(u8 aType, f32 aValue);
	// Once per frame with the frame time (seconds); true.
	bool Update(f32 aFrameTime);

	s32 GetKind() const { return myModeType; }
	const std::u16string& GetName() const { return myName; }
	const std::u16string& GetDescription() const { return myDescription; }
	s32 GetAssaultPhase() const { return myAssaultPhase; }
	s32 GetDominationState() const { return myDominationState; }
	bool IsRoundBegun() const { return myRoundBegunFlag; }
	bool IsExtendedTextShown() const { return myExtendedTextShownFlag; }
	s32 GetExtendedTextStatus() const { return myExtendedTextStatus; }
	const std::u16string& GetExtendedText() const { return myExtendedText; }
	const Alert& GetAlert() const { return myAlert; }
	// The file of the playing domination track; empty when none plays.
	const std::string& GetTrackFile() const { return myTrackFile; }
	s32 GetTrackStarts() const { return myTrackStarts; }

	f32 myTimeValue = 0.0f; // float item 1

private:
	void PrivDomination(s32 aValue);
	void PrivSwitchTrack(const char* aFile);
	void PrivStopTrack(f32 aFadeSeconds);
	void PrivShowExtendedText();
	void PrivAssault(s32 aPhase);
	void PrivRaiseAlert(s32 aPriority, u32 aColor);

	const TVNP_ModeContext& myContext;
	bool myRoundRunningFlag = false;
	s32 myAssaultPhase = PHASE_WAITING;
	bool myRoundBegunFlag = false;
	std::u16string myExtendedText;
	f32 myExtendedTextTimeLeft = 0.0f;
	f32 myExtendedTextDisplayTime = 0.0f;
	QS2_SoundInstance* myExtendedSound = nullptr; // owned
	s32 myExtendedSoundLoopCount = 0;
	bool myExtendedTextShownFlag = false;
	bool myExtendedTextUsedFlag = false; // shown at most once per mode object
	s32 myExtendedTextStatus = STATUS_HIDDEN;
	std::u16string myName;
	std::u16string myDescription;
	s32 myDominationState = DOMINATION_NONE;
	std::u16string myDominatingWinText;
	std::u16string myDominatingLoseText;
	QS2_SoundInstance* myTrack = nullptr; // owned
	std::string myTrackFile;
	s32 myTrackStarts = 0;
	Alert myAlert;
};

/*
 * Applies incoming game-mode data to the client's state and turns it into messages, sounds, alerts
 * and round flags. SetDataInt chooses a handler by mode type and data type, and Update then runs
 * the extended-text countdown, renews the domination alert and ends the warning track once the
 * game is no longer running. The context is held by reference, so each call reads its present
 * values and hooks. Init should come before the data items, since the handlers use the texts and
 * the sound it loads.
 */
#include "TVNP_GameMode.h"

#include "Ice.h"
#include "PL3D_Render.h"
#include "PLCO_MissionInfo.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QS2_Engine.h"
#include "TVNP_ModeContext.h"

#include <cstring>

namespace
{
	constexpr u32 locTrackCategory = 5;
	constexpr f32 locTrackFade = 3.0f;
	constexpr f32 locMessageSeconds = 10.0f;
	constexpr f32 locAlertSeconds = 5.0f;

	// A null node or a missing text gives an empty string, so the members filled from it can be
	// passed on with c_str() without a null check.
	std::u16string locModeText(const Ice* aNode, const char* aName)
	{
		const char16_t* text = aNode ? Ice::GetMemberValueLocString(aNode, aName, Ice::FAIL_SILENT) : nullptr;
		return text ? std::u16string(text) : std::u16string();
	}

	// Takes the pointer by reference and clears it, so a second release of the same member does
	// nothing.
	void locRelease(QS2_SoundInstance*& aSound)
	{
		if (aSound)
			aSound->Destroy();
		aSound = nullptr;
	}
}

TVNP_GameMode::TVNP_GameMode(const TVNP_ModeContext& aContext)
	: TVNO_GameMode(5)
	, myContext(aContext)
{
	myMaxGameLength = 1200.0f;
	myKillBattleHonorFactor = 1.0f;
	myMaxTeamImbalanceCount = 8;
}

TVNP_GameMode::~TVNP_GameMode()
{
	locRelease(myExtendedSound);
	// A track still held here is stopped at once and destroyed. One that was handed to a fade is
	// no longer in myTrack, so it is not destroyed twice.
	if (myTrack)
		myTrack->Stop();
	locRelease(myTrack);
}

bool TVNP_GameMode::Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* aName, bool aMultiplayerFlag,
	const Ice* aGameModeTexts)
{
	if (!LoadFromMission(aMission, aModeList, aName, aMultiplayerFlag))
		return false;
	myDominatingWinText = locModeText(aGameModeTexts, "myDominatingWin");
	myDominatingLoseText = locModeText(aGameModeTexts, "myDominatingLose");
	const Ice* mode = Ice::GetMember(aModeList, aName, Ice::FAIL_SILENT);
	myExtendedText = locModeText(mode, "myGameExtendedText");
	myExtendedTextDisplayTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myGameExtendedTextDisplayTime", mode);
	myExtendedTextTimeLeft = myExtendedTextDisplayTime;
	myExtendedSoundLoopCount = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myGameExtendedSoundLoopCount", mode);
	myDescription = locModeText(mode, "myDescription");
	myName = locModeText(mode, "myName");
	if (myModeType == MODE_DOMINATION)
	{
		// A mode without an extended sound, or a run without sound, has
		// nothing to miss.
		const char* file = Ice::GetMemberValue(mode, "myGameExtendedSoundFile", Ice::FAIL_SILENT);
		if (file && file[0] && QS2_Engine::ourEngine)
		{
			myExtendedSound = QS2_Engine::CreateSoundFromFile(file, 0, nullptr, 0);
			// A sound that fails to load is only logged and Init still succeeds; the pointer stays
			// null, which PrivShowExtendedText checks.
			if (!myExtendedSound)
				QC_LOG("Failed to find sound file for extended game information");
		}
	}
	return true;
}

bool TVNP_GameMode::StartGameLogic()
{
	myGameState = STATE_RUNNING;
	myRoundRunningFlag = true;
	// The full-screen overlay of the start fades away.
	if (PL3D_Render* render = PL3D_Render::GetInstance())
		render->OverlayFadeOut(0x1007, 2.0f);
	return true;
}

bool TVNP_GameMode::SetDataInt(u8 aType, s32 aValue)
{
	// The hold flag and the team imbalance are kept here and do not reach SetGameModeDataInt.
	// Other types are passed on, after the handler for the mode has run.
	if (aType == DATA_HOLD)
		myHoldFlag = aValue != 0;
	else if (aType == DATA_MAX_TEAM_IMBALANCE)
		myMaxTeamImbalanceCount = aValue;
	else
	{
		if (myModeType == MODE_DOMINATION)
		{
			if (aType == DATA_DOMINATING_TEAM)
				PrivDomination(aValue);
			else if (aType == DATA_EXTENDED_TEXT)
				PrivShowExtendedText();
		}
		else if (myModeType == MODE_ASSAULT && aType == DATA_ASSAULT_PHASE)
			PrivAssault(aValue);
		SetGameModeDataInt(aType, aValue);
	}
	return true;
}

bool TVNP_GameMode::SetDataFloat(u8 aType, f32 aValue)
{
	if (aType == DATA_TIME_LEFT)
		myTimeValue = aValue;
	SetGameModeDataFloat(aType, aValue);
	return true;
}

void TVNP_GameMode::PrivDomination(s32 aValue)
{
	// A value below 1 means that no side dominates: the track fades out over a second and no
	// message is shown.
	if (aValue < 1)
	{
		PrivStopTrack(1.0f);
		myDominationState = DOMINATION_NONE;
		return;
	}
	// With local team 2, the value 2 gives DOMINATION_LOCAL and the win text, while 1 gives
	// DOMINATION_OTHER and the lose text. A local team of 0 matches no value that gets this far.
	const bool localFlag = aValue == myContext.myLocalTeam;
	myDominationState = localFlag ? DOMINATION_LOCAL : DOMINATION_OTHER;
	if (!myContext.myGameFirstFlag && myContext.myShowMessage)
		myContext.myShowMessage(localFlag ? myDominatingWinText.c_str() : myDominatingLoseText.c_str(), locMessageSeconds);
	// Comparing the names keeps a running track from starting over when the dominating side
	// changes or the item is repeated. PrivStopTrack clears the name, so a later domination starts
	// the track again.
	if (myWarningSoundFile && myWarningSoundFile[0] && myTrackFile != myWarningSoundFile)
		PrivSwitchTrack(myWarningSoundFile);
}

void TVNP_GameMode::PrivSwitchTrack(const char* aFile)
{
	// The track follows the file even without a sound engine (the HUD and
	// the tests read it); a sound is made only with one.
	const bool fadingFlag = myTrack && myTrack->IsPlaying();
	QS2_SoundInstance* sound = nullptr;
	// Leaves before the file name is stored, so with music off GetTrackFile stays empty.
	if (myContext.myNoMusicFlag)
		return;
	if (QS2_Engine::ourEngine)
	{
		// The new sound is made before the old one is touched. If that fails, the old track fades
		// out and its name is cleared, so the next domination item tries again.
		sound = QS2_Engine::CreateSoundFromFile(aFile, locTrackCategory, nullptr, 0);
		if (!sound)
		{
			PrivStopTrack(locTrackFade);
			QC_LOG("SOUNDTEAM: Failed to load track '%s', reverting to silence!", aFile);
			return;
		}
	}
	if (myTrack)
	{
		// A playing track fades out over 3 s while the new one fades in over the same time. If
		// nothing was playing, the old instance is destroyed directly and the new one starts
		// without a fade.
		if (fadingFlag)
			myTrack->FadeOut(locTrackFade, true);
		else
			myTrack->Destroy();
	}
	myTrack = sound;
	myTrackFile = aFile;
	++myTrackStarts;
	QC_LOG("Starting track '%s'", aFile);
	if (myTrack)
		myTrack->Play(true, fadingFlag ? locTrackFade : 0.0f, 0);
}

void TVNP_GameMode::PrivStopTrack(f32 aFadeSeconds)
{
	if (myTrack)
	{
		myTrack->FadeOut(aFadeSeconds, true);
		myTrack = nullptr; // the engine destroys it at the fade's end
	}
	myTrackFile.clear();
}

void TVNP_GameMode::PrivShowExtendedText()
{
	// The used flag is not reset when the text is hidden again, so a repeated item has no effect.
	if (myExtendedTextUsedFlag)
		return;
	myExtendedTextUsedFlag = true;
	// A loop count of 1 plays the sound without looping; other counts, 0 included, ask for a loop
	// and are passed along.
	if (myExtendedSound)
		myExtendedSound->Play(myExtendedSoundLoopCount != 1, 0.0f, u32(myExtendedSoundLoopCount));
	myExtendedTextTimeLeft = myExtendedTextDisplayTime;
	myExtendedTextStatus = STATUS_SHOWN;
	myExtendedTextShownFlag = true;
}

void TVNP_GameMode::PrivAssault(s32 aPhase)
{
	static const char* const locPhaseNames[] = {"waiting %2.2f", "round1 %2.2f", "pause %2.2f", "round2 %2.2f", "ended %2.2f"};
	// Stored before the hooks run, because the starting-area set-up reads GetAssaultPhase to
	// decide which side gets which slot. A value outside 0 to 4 is stored too, but the check below
	// keeps it from indexing the name table.
	myAssaultPhase = aPhase;
	if (aPhase < PHASE_WAITING || aPhase > PHASE_ENDED)
		return;
	QC_LOG(locPhaseNames[aPhase], f64(QI_Time::ourCurrentTime.load()));
	// A client that sees phases 1, 2 and 3 sets the areas up at 1 and 2, and this flag stops a
	// third set-up in round 2. A client whose first phase is 3 finds it false and sets them up
	// then.
	const bool begunBefore = myRoundBegunFlag;
	switch (aPhase)
	{
	case PHASE_ROUND1:
	case PHASE_PAUSE:
		myRoundRunningFlag = aPhase == PHASE_ROUND1;
		myRoundBegunFlag = true;
		break;
	case PHASE_ROUND2:
		myRoundRunningFlag = true;
		break;
	case PHASE_ENDED:
		myRoundRunningFlag = false;
		break;
	// The waiting phase changes no round flag and calls neither hook.
	default:
		return;
	}
	if (myContext.myOnAssaultPhase)
		myContext.myOnAssaultPhase(aPhase);
	// A player who joined during the pause sets the areas up in round 2.
	const bool setupFlag = aPhase == PHASE_ROUND1 || aPhase == PHASE_PAUSE || (aPhase == PHASE_ROUND2 && !begunBefore);
	if (setupFlag && myContext.mySetupStartingAreas)
		myContext.mySetupStartingAreas();
}

void TVNP_GameMode::PrivRaiseAlert(s32 aPriority, u32 aColor)
{
	const f32 now = QI_Time::ourCurrentTime;
	// A running alert refuses requests of equal or lower priority, and a higher one replaces it at
	// once. With priority 7 taken at 100 s for 5 s, a request of 6 is refused until 105 s. The
	// negative start time of a fresh alert counts as expired.
	const bool expiredFlag = myAlert.myStartTime < 0.0f || now >= myAlert.myStartTime + myAlert.mySeconds;
	if (myAlert.myPriority >= aPriority && !expiredFlag)
		return;
	myAlert.myPriority = aPriority;
	myAlert.myColor = aColor;
	myAlert.mySeconds = locAlertSeconds;
	myAlert.myStartTime = now;
}

bool TVNP_GameMode::Update(f32 aFrameTime)
{
	if (myExtendedTextShownFlag)
	{
		myExtendedTextTimeLeft -= aFrameTime;
		if (myExtendedTextTimeLeft <= 0.0f)
		{
			myExtendedTextShownFlag = false;
			myExtendedTextStatus = STATUS_HIDDEN;
		}
	}
	// Asked every frame, but refused while the same alert still runs, so the alert is renewed
	// about every 5 s as long as the domination lasts.
	if (myDominationState == DOMINATION_LOCAL)
		PrivRaiseAlert(7, 0xFF00FF00u);
	else if (myDominationState == DOMINATION_OTHER)
		PrivRaiseAlert(6, 0xFFFF0000u);
	// Stopping the track empties the file name, so this branch does not repeat on the following
	// frames.
	if (myGameState != STATE_RUNNING && !myTrackFile.empty())
	{
		PrivStopTrack(1.0f);
		myDominationState = DOMINATION_NONE;
	}
	return true;
}

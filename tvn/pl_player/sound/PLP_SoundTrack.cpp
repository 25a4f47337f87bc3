/*
 * Plays music tracks with cross-fades and chooses them by the state of the match. A finite track
 * can pause the current one on a stack, and the track's Update resumes it when the stored revert
 * time comes. The manager keeps a trigger value per track and moves up an entry when the value
 * computed from time and balance reaches the next trigger. It does not own the music track but
 * stops it on destruction, so that track must outlive it.
 */
#include "PLP_SoundTrack.h"

#include "Ice.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QS2_Engine.h"

#include <cmath>
#include <cstring>

namespace
{
	f32 locNow()
	{
		return QI_Time::ourCurrentTime.load();
	}

	f32 locAtLeastZero(f32 aValue)
	{
		return aValue > 0.0f ? aValue : 0.0f;
	}

	const char* locText(const Ice* aNode, const char* aName)
	{
		return Ice::GetMember(aNode, aName, Ice::FAIL_SILENT) ? Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT) : nullptr;
	}

	bool locIs(const char* aText, const char* anExpected)
	{
		return aText && std::strcmp(aText, anExpected) == 0;
	}
}

// PLP_SoundTrackDef ----------------------------------------------------------

void PLP_SoundTrackDef::Read(const Ice* aNode)
{
	*this = PLP_SoundTrackDef();
	const char* file = locText(aNode, "myMusicFile");
	myFile = file ? file : "";
	myPlayFlag = locIs(locText(aNode, "myAction"), "MUSIC_PLAY");
	if (Ice::GetMember(aNode, "myFadeTime", Ice::FAIL_SILENT))
		myFadeTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFadeTime", aNode);
	if (Ice::GetMember(aNode, "myNumLoops", Ice::FAIL_SILENT))
	{
		const s32 loops = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myNumLoops", aNode);
		// Zero loops means endless playing (see PrivStart), so a negative count gives an endless
		// track as well.
		myLoops = loops > 0 ? u32(loops) : 0;
	}
	myRevertToSilenceFlag = locIs(locText(aNode, "myRevertState"), "REVERT_TO_SILENCE");
	const char* channel = locText(aNode, "mySoundChannel");
	myChannel = locIs(channel, "CHANNEL_MUSIC") ? CHANNEL_MUSIC : locIs(channel, "CHANNEL_AMBIENCE") ? CHANNEL_AMBIENT : CHANNEL_VOICE;
}

// PLP_SoundTrack -------------------------------------------------------------

PLP_SoundTrack::PLP_SoundTrack()
{
	(void)myStack.Init(2, 2);
}

PLP_SoundTrack::~PLP_SoundTrack()
{
	StopSound();
	PrivRelease(myInstance);
	myInstance = nullptr;
}

bool PLP_SoundTrack::PrivSilencedFlag()
{
	return !QS2_Engine::ourEngine || QC_CommandLine::IsPresent("nomusic");
}

void PLP_SoundTrack::PrivRelease(QS2_SoundInstance* anInstance)
{
	if (anInstance && QS2_Engine::ourEngine)
		anInstance->Destroy();
}

bool PLP_SoundTrack::PrivStart(QS2_SoundInstance* anInstance, f32 aFadeIn, u32 aLoops)
{
	return anInstance->Play(aLoops == 0, aFadeIn, aLoops);
}

QS2_SoundInstance* PLP_SoundTrack::PrivCreate(const char* aFile, u32 aCategory, f32 aFadeTime, PLP_SoundTrack& aTrack)
{
	QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(aFile, aCategory, nullptr, 0);
	if (!instance)
	{
		(void)aTrack.FadeOut(aFadeTime);
		QC_ERROR("SOUNDTEAM: Failed to load track '%s', reverting to silence!", aFile && aFile[0] ? aFile : "<empty>");
	}
	return instance;
}

bool PLP_SoundTrack::SetTrack(const PLP_SoundTrackDef& aDefinition)
{
	if (PrivSilencedFlag())
		return true;
	if (!aDefinition.myPlayFlag)
	{
		(void)FadeOut(aDefinition.myFadeTime);
		StopSound();
		return true;
	}
	// The same file keeps playing untouched, even when the loops or the fade time differ. Once
	// Update has released a finished instance, the same file can start again.
	if (myInstance && aDefinition.myFile == myDefinition.myFile)
		return true;
	QS2_SoundInstance* instance = PrivCreate(aDefinition.myFile.c_str(), aDefinition.myChannel, aDefinition.myFadeTime, *this);
	if (!instance)
		return false;
	bool crossFadeFlag = false;
	if (myInstance)
	{
		crossFadeFlag = myInstance->IsPlaying();
		if (aDefinition.myLoops != 0 && !aDefinition.myRevertToSilenceFlag)
		{
			// The current track pauses under the finite one: silent but kept,
			// to be resumed from the stack when the finite one ends.
			if (myInstance->IsPlaying())
				myInstance->FadeOut(locAtLeastZero(aDefinition.myFadeTime), false);
			(void)myStack.Add({ myInstance, new PLP_SoundTrackDef(myDefinition) });
			myInstance = nullptr;
			const f32 now = locNow();
			// The revert begins one fade time before the end, so that both tracks overlap: two
			// loops of 30 seconds with a 3 second fade, started at 100, revert at 157. The clamp
			// to now keeps a very short track from giving a negative time, which Update reads as
			// no revert pending.
			const f32 revert = now + f32(aDefinition.myLoops) * instance->GetDuration() - aDefinition.myFadeTime;
			myRevertTime = revert > now ? revert : now;
		}
		else
		{
			(void)FadeOut(aDefinition.myFadeTime);
			StopSound();
		}
	}
	myInstance = instance;
	myDefinition = aDefinition;
	QC_LOG("Starting track '%s'", myDefinition.myFile.c_str());
	return PrivStart(myInstance, crossFadeFlag ? aDefinition.myFadeTime : 0.0f, aDefinition.myLoops);
}

bool PLP_SoundTrack::SetTrack(const char* aFile, u32 aCategory, u32 aLoops, bool aForceRestartFlag, f32 aFadeTime)
{
	if (PrivSilencedFlag())
		return true;
	const std::string file = aFile ? aFile : "";
	if (!aForceRestartFlag && myInstance && file == myDefinition.myFile)
		return true;
	QS2_SoundInstance* instance = PrivCreate(file.c_str(), aCategory, aFadeTime, *this);
	if (!instance)
		return false;
	const bool crossFadeFlag = myInstance && myInstance->IsPlaying();
	if (crossFadeFlag)
		myInstance->FadeOut(locAtLeastZero(aFadeTime), true);
	else
		PrivRelease(myInstance);
	myInstance = instance;
	const u32 channel = myDefinition.myChannel;
	myDefinition = PLP_SoundTrackDef();
	myDefinition.myFile = file;
	myDefinition.myPlayFlag = true;
	myDefinition.myFadeTime = aFadeTime;
	myDefinition.myRevertToSilenceFlag = true;
	myDefinition.myChannel = channel;
	StopSound();
	QC_LOG("Starting track '%s'", file.c_str());
	return PrivStart(myInstance, crossFadeFlag ? aFadeTime : 0.0f, aLoops);
}

// Leaves myInstance null in every case; true means that a playing sound is now fading. Pausing in
// SetTrack passes false to the instance's FadeOut instead, because the stack still needs it.
bool PLP_SoundTrack::FadeOut(f32 aTime)
{
	if (!myInstance)
		return false;
	QS2_SoundInstance* instance = myInstance;
	myInstance = nullptr;
	if (!instance->IsPlaying())
	{
		PrivRelease(instance);
		return false;
	}
	instance->FadeOut(locAtLeastZero(aTime), true);
	return true;
}

void PLP_SoundTrack::Stop(f32 aFadeTime)
{
	(void)FadeOut(aFadeTime);
	myDefinition = PLP_SoundTrackDef();
	StopSound();
}

// Leaves myInstance alone: it frees the paused tracks and cancels the pending revert. Callers that
// want silence must call FadeOut as well.
void PLP_SoundTrack::StopSound()
{
	for (Paused& paused : myStack)
	{
		PrivRelease(paused.myInstance);
		delete paused.myDefinition;
	}
	(void)myStack.SetSize(0);
	myRevertTime = -1.0f;
}

// Finite tracks can nest: with an endless A paused under B, and B under C, the end of C resumes B
// with a new revert time, and the end of B resumes A with none.
bool PLP_SoundTrack::RevertLastTrackFromStack(f32 aFadeTime)
{
	if (myStack.Count() == 0)
	{
		// A resumed finite track came to its end over an empty stack: it
		// plays out, and its end leaves silence.
		myRevertTime = -1.0f;
		return false;
	}
	const Paused paused = myStack[myStack.Count() - 1];
	(void)myStack.SetSize(myStack.Count() - 1);
	const PLP_SoundTrackDef definition = *paused.myDefinition;
	delete paused.myDefinition;
	QC_LOG("Reverting to track '%s'", definition.myFile.c_str());
	QS2_SoundInstance* instance = paused.myInstance;
	if (!instance)
		return false;
	instance->Stop();
	const f32 now = locNow();
	u32 loops = 0;
	if (definition.myLoops != 0)
	{
		const s32 completed = instance->GetCompletedPlays();
		// Plays the loops that are left, but at least one: 3 loops with 1 completed give 2, with 3
		// completed give 1. A negative count is taken as none completed.
		loops = s32(definition.myLoops) > completed ? definition.myLoops - u32(completed > 0 ? completed : 0) : 1;
		const f32 revert = now + f32(loops) * instance->GetDuration() - aFadeTime;
		myRevertTime = definition.myRevertToSilenceFlag ? -1.0f : (revert > now ? revert : now);
	}
	else
	{
		myRevertTime = -1.0f;
	}
	// The resumed track starts while myInstance still refers to the old one, so the FadeOut below
	// acts on the old one. Storing the new instance first would fade out the track just resumed.
	const bool startedFlag = PrivStart(instance, aFadeTime, loops);
	(void)FadeOut(aFadeTime);
	myInstance = instance;
	myDefinition = definition;
	return startedFlag;
}

void PLP_SoundTrack::Update()
{
	if (PrivSilencedFlag())
		return;
	// A negative time means no revert is pending, so a track that has ended is merely released and
	// silence follows.
	if (myRevertTime < 0.0f)
	{
		if (myInstance && !myInstance->IsPlaying())
		{
			PrivRelease(myInstance);
			myInstance = nullptr;
		}
		return;
	}
	if (myRevertTime <= locNow())
		(void)RevertLastTrackFromStack(myDefinition.myFadeTime);
}

// PLP_SoundTrackManager ------------------------------------------------------

PLP_SoundTrackManager::PLP_SoundTrackManager(PLP_SoundTrack* aMusicTrack, bool aMultiplayerFlag)
	: myMusicTrack(aMusicTrack)
	, myLastSwapTime(locNow())
	, myMultiplayerFlag(aMultiplayerFlag)
{
	(void)myEntries.Init(6, 1);
	(void)AddMemoryMember("mySoundTrackIndex", &mySoundTrackIndex);
	(void)LoadMembers();
}

PLP_SoundTrackManager::~PLP_SoundTrackManager()
{
	if (myMusicTrack)
		myMusicTrack->Stop(0.0f);
	for (Entry& entry : myEntries)
		delete entry.myDefinition;
}

bool PLP_SoundTrackManager::AddTracks(const Ice* aMissionTracks, PLP_SoundTrackManager* aManager)
{
	if (!aManager || !aManager->myMultiplayerFlag || !aMissionTracks)
		return false;
	const Ice* tracks = Ice::GetMember(aMissionTracks, "myTracks", Ice::FAIL_SILENT);
	if (!tracks)
	{
		QC_ERROR("MAPTEAM: Could not find multiplayer music events!");
		return false;
	}
	if (Ice::GetMember(aMissionTracks, "myTimeBeforeSoundTrackSwap", Ice::FAIL_SILENT))
		aManager->myTimeBeforeSwap = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTimeBeforeSoundTrackSwap", aMissionTracks);
	if (Ice::GetMember(aMissionTracks, "myTimeTimeLeftOfMatchForCrescendo", Ice::FAIL_SILENT))
		aManager->myCrescendoTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTimeTimeLeftOfMatchForCrescendo", aMissionTracks);
	const u32 count = Ice::GetNumMembers(tracks, true);
	// Entries are appended in the order of the data and not sorted, yet selection and bounds rely
	// on triggers that rise from entry to entry. A missing trigger counts as 0.
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* track = Ice::GetMemberAtIndex(tracks, i);
		if (!Ice::IsType(track, "SoundTrack"))
			continue;
		PLP_SoundTrackDef* definition = new PLP_SoundTrackDef;
		definition->Read(Ice::GetMember(track, "myMusicEvent", Ice::FAIL_SILENT));
		const f32 trigger = Ice::GetMember(track, "myPercentageTrigger", Ice::FAIL_SILENT)
			? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPercentageTrigger", track)
			: 0.0f;
		(void)aManager->myEntries.Add({ definition, trigger });
	}
	return true;
}

// With triggers 0, 0.4 and 0.8, entry 1 gets the bounds 0.4 and 0.8, and entry 2 gets 0.8 and 1.1,
// which a value of at most 1 cannot reach. A negative index keeps the old bounds.
void PLP_SoundTrackManager::PrivSetBounds(s32 anIndex)
{
	if (anIndex < 0)
		return;
	myLowerBound = myEntries[anIndex].myTrigger;
	myUpperBound = anIndex + 1 < myEntries.Count() ? myEntries[anIndex + 1].myTrigger : 1.1f;
}

// Takes the first entry whose trigger is at least aValue: with triggers 0, 0.4 and 0.8, 0.3 gives
// entry 1, while 0.9 gives -1 and leaves the music as it is. Finding the current entry again
// changes nothing, not even the swap time.
s32 PLP_SoundTrackManager::SelectTrack(f32 aValue)
{
	if (!myMultiplayerFlag || myEntries.Count() == 0)
		return -1;
	s32 index = -1;
	for (s32 i = 0; i < myEntries.Count() && index < 0; ++i)
	{
		if (aValue <= myEntries[i].myTrigger)
			index = i;
	}
	if (index < 0 || index == mySoundTrackIndex)
		return index;
	mySoundTrackIndex = index;
	if (myMusicTrack)
		(void)myMusicTrack->SetTrack(*myEntries[index].myDefinition);
	myLastSwapTime = locNow();
	PrivSetBounds(index);
	return index;
}

void PLP_SoundTrackManager::Start()
{
	// The bounds are set here as well because SelectTrack returns early, without setting them,
	// when the entry is already the current one.
	PrivSetBounds(SelectTrack(0.0f));
}

void PLP_SoundTrackManager::Update(s32 aRemainingTime, f32 aBalance, s32 aModeKind, s32 aSideSetting, bool aFirstTeamFlag)
{
	if (!myMultiplayerFlag || aRemainingTime == 0 || locNow() - myLastSwapTime < myTimeBeforeSwap)
		return;
	f32 value = 0.5f;
	if (myCrescendoTime > f32(aRemainingTime))
	{
		value = 0.0f;
		for (const Entry& entry : myEntries)
			value = entry.myTrigger > value ? entry.myTrigger : value;
	}
	else if (aModeKind == 0)
	{
		value = std::fabs(aBalance - 0.5f) * 2.0f;
	}
	else if (aModeKind == 1 && aSideSetting == 1)
	{
		// The two side settings mirror each other: at balance 0.7, setting 1 gives the first team
		// 0.3 and the other 0.7, and setting 3 the reverse. Other settings keep 0.5.
		value = aFirstTeamFlag ? 1.0f - aBalance : aBalance;
	}
	else if (aModeKind == 1 && aSideSetting == 3)
	{
		value = aFirstTeamFlag ? aBalance : 1.0f - aBalance;
	}
	// The bound is passed and not the value, so the music climbs one entry per swap: from entry 0
	// with triggers 0, 0.4 and 0.8, a value of 0.9 selects entry 1 first, and entry 2 only after
	// myTimeBeforeSwap has passed again.
	if (value >= myUpperBound)
		(void)SelectTrack(myUpperBound);
	else if (value < myLowerBound)
		(void)SelectTrack(myLowerBound);
}

void PLP_SoundTrackManager::OnTeamWins()
{
	(void)SelectTrack(-1.0f);
	// Must follow SelectTrack, which may set the bounds itself. With triggers of 0 or more, -1
	// selects the first entry, and 1.1 then keeps a value of at most 1 from climbing again.
	myUpperBound = 1.1f;
}

void PLP_SoundTrackManager::StopMusic()
{
	if (myMusicTrack)
		myMusicTrack->Stop(1.0f);
}

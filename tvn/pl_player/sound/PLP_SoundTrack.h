// Music, ambience and scripted sound tracks.
//
// PLP_SoundTrackDef: one track definition as data gives it (file, action,
// fade time, loops, revert mode, sound category).
// PLP_SoundTrack: plays one track at a time, cross-fades between tracks,
// pauses the current track under a finite one (pushed on its stack) and
// resumes it when the finite one ends. It owns its current instance and the
// paused ones; its owner calls Update once per frame.
// PLP_SoundTrackManager: in a multiplayer match, drives the application's
// music track from the mission's list of tracks, stepping up one entry at a
// time as the match grows lopsided or nears its end.
//
// Times are seconds of the frame clock (QI_Time). Without a sound engine, or
// with the option "nomusic", nothing starts, stops or reverts. Main thread
// only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <string>

class Ice;
class QS2_SoundInstance;

struct PLP_SoundTrackDef
{
	// Sound category indices a track may play in.
	enum Channel : u32
	{
		CHANNEL_AMBIENT = 1,
		CHANNEL_MUSIC = 2,
		CHANNEL_VOICE = 3,
		CHANNEL_GAMEMODE_WARNING = 5,
	};

	// Reads the six members of aNode; missing ones take their defaults.
	void Read(const Ice* aNode);

	// Empty: none.
	std::string myFile;
	bool myPlayFlag = false;
	f32 myFadeTime = 0.0f;
	// 0: loops forever.
	u32 myLoops = 0;
	bool myRevertToSilenceFlag = false;
	u32 myChannel = CHANNEL_VOICE;
};

class PLP_SoundTrack
{
public:
	PLP_SoundTrack();
	~PLP_SoundTrack();
	PLP_SoundTrack(const PLP_SoundTrack&) = delete;
	PLP_SoundTrack& operator=(const PLP_SoundTrack&) = delete;

	// Plays or stops as the definition says; false when the track could not
	// be loaded (the track is then silent).
	bool SetTrack(const PLP_SoundTrackDef& aDefinition);
	// A one-off track: looping aLoops times (0 forever) in aCategory,
	// replacing the current one over aFadeTime seconds and emptying the stack.
	bool SetTrack(const char* aFile, u32 aCategory, u32 aLoops, bool aForceRestartFlag, f32 aFadeTime);
	// Fades the current instance out over aTime seconds (at least 0.01) and
	// lets the engine release it; false when there was nothing playing.
	bool FadeOut(f32 aTime);
	// FadeOut, then clears the definition and the stack.
	void Stop(f32 aFadeTime);
	// Releases every paused track at once and forgets the revert time.
	void StopSound();
	bool RevertLastTrackFromStack(f32 aFadeTime);
	void Update();

	const PLP_SoundTrackDef& GetDefinition() const { return myDefinition; }
	QS2_SoundInstance* GetInstance() const { return myInstance; }
	s32 GetStackDepth() const { return myStack.Count(); }
	f32 GetRevertTime() const { return myRevertTime; }

private:
	struct Paused
	{
		QS2_SoundInstance* myInstance;
		PLP_SoundTrackDef* myDefinition;
	};

	static bool PrivSilencedFlag();
	static QS2_SoundInstance* PrivCreate(const char* aFile, u32 aCategory, f32 aFadeTime, PLP_SoundTrack& aTrack);
	static void PrivRelease(QS2_SoundInstance* anInstance);
	static bool PrivStart(QS2_SoundInstance* anInstance, f32 aFadeIn, u32 aLoops);

	QS2_SoundInstance* myInstance = nullptr;
	PLP_SoundTrackDef myDefinition;
	f32 myRevertTime = -1.0f;
	QC_GrowingArray<Paused> myStack;
};

class PLP_SoundTrackManager : public PLCO_Persistent<PLP_SoundTrackManager>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_PlayerSoundTrackManager";

	// aMusicTrack: the track it drives (not owned); aMultiplayerFlag: only a
	// multiplayer match has managed music.
	PLP_SoundTrackManager(PLP_SoundTrack* aMusicTrack, bool aMultiplayerFlag);
	~PLP_SoundTrackManager() override;

	// Reads the times and the entries of aMissionTracks
	// ("myMissionStats.mySoundTrack"); false without entries.
	static bool AddTracks(const Ice* aMissionTracks, PLP_SoundTrackManager* aManager);
	// The first entry whose trigger is not below aValue starts; its index,
	// or -1.
	s32 SelectTrack(f32 aValue);
	void Start();
	// aRemainingTime: the match's remaining whole seconds; aBalance: 0 to 1,
	// 0.5 even; aModeKind 0 domination, 1 assault, with its side setting;
	// aFirstTeamFlag: the local player is on the match's first team.
	void Update(s32 aRemainingTime, f32 aBalance, s32 aModeKind, s32 aSideSetting, bool aFirstTeamFlag);
	// The match is won: back to the first entry, and no more stepping.
	void OnTeamWins();

	// The match's kind, known once the view loads.
	void SetMultiplayer(bool aMultiplayerFlag) { myMultiplayerFlag = aMultiplayerFlag; }
	PLP_SoundTrack* GetMusicTrack() const { return myMusicTrack; }
	void StopMusic();
	s32 GetSoundTrackIndex() const { return mySoundTrackIndex; }
	s32 GetEntryCount() const { return myEntries.Count(); }

private:
	struct Entry
	{
		PLP_SoundTrackDef* myDefinition;
		f32 myTrigger;
	};

	void PrivSetBounds(s32 anIndex);

	PLP_SoundTrack* myMusicTrack;
	s32 mySoundTrackIndex = -1;
	QC_GrowingArray<Entry> myEntries;
	f32 myLastSwapTime;
	f32 myTimeBeforeSwap = 0.0f;
	f32 myCrescendoTime = 0.0f;
	f32 myUpperBound = 0.0f;
	f32 myLowerBound = 0.0f;
	bool myMultiplayerFlag;
};

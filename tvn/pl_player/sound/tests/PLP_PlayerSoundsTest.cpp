// The view's sound on the harbor with a real sound engine mixed block by
// block: the tracks' state machine, the multiplayer music heard through the
// post-mix tap against a numpy mix of the demo tracks at the fades the
// tracks' rules give, and the ambient sources following the destruction.
#include "PLP_PlayerViewTestSupport.h"

#include "PLP_SoundSources.h"
#include "PLP_SoundTrack.h"
#include "PLP_SoundMixTestSupport.h"
#include "TVNP_Prop.h"
#include "TVNP_PropContainer.h"
#include "TVNP_PropSourcesTestSupport.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QS2_Utility.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace
{
	constexpr f32 locSoundsStep = 0.25f;

	class PLP_PlayerSoundsTest : public PLP_PlayerViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			QS2_MilesEngine::ourRenderOnDemandFlag = true;
			ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr)) << myLog.Joined();
			myEngine = static_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine);
			myTap.Start();
		}
		void TearDown() override
		{
			myTap.Stop();
			myView.reset();
			QS2_Utility::DestroyAll();
			QS2_Engine::Shutdown();
			QS2_MilesEngine::ourRenderOnDemandFlag = false;
			PLP_PlayerViewTest::TearDown();
		}
		// One frame: the clock moves, the view and the engine update.
		void Step(PLP_Player* aView)
		{
			QI_Time::ourElapsedTime = locSoundsStep;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + locSoundsStep;
			if (aView)
			{
				EXPECT_EQ(aView->Update(false), PLP_Player::PLAYER_OK) << myLog.Joined();
			}
			myEngine->Update();
		}

		QS2_MilesEngine* myEngine = nullptr;
		PLP_SoundTap myTap;
		PLP_SoundMix myMix{ myTap };
	};

	PLP_SoundTrackDef Track(const char* aFile, u32 aLoops, bool aRevertToSilenceFlag, f32 aFade = 1.0f, bool aPlayFlag = true)
	{
		PLP_SoundTrackDef definition;
		definition.myFile = aFile;
		definition.myPlayFlag = aPlayFlag;
		definition.myFadeTime = aFade;
		definition.myLoops = aLoops;
		definition.myRevertToSilenceFlag = aRevertToSilenceFlag;
		definition.myChannel = PLP_SoundTrackDef::CHANNEL_MUSIC;
		return definition;
	}
}

// The hosted harbor: the calm track and the ambience start at the first
// frame; the match's closing stretch cross-fades to the final theme over the
// track's 1.5 s, the match's end cross-fades back to the calm one. The tap
// hears each at the level the fades give, every frame.
TEST_F(PLP_PlayerSoundsTest, TheMusicStartsAtTheFirstFrameAndCrossFadesAsTheMatchNearsItsEndAndEnds)
{
	myMix.MeasurePanLaw(*myEngine);
	PLP_Player& view = LoadView(true);
	EXPECT_TRUE(view.SetGameModeData_Float(1, 900.0f));
	// The first frame: the calm track and the ambience, at full level at once.
	myMix.Source("calm", "music_calm");
	myMix.Source("ambience", "ambience_harbor");
	Step(&view);
	ASSERT_NE(view.GetMusicTrack()->GetInstance(), nullptr) << myLog.Joined();
	EXPECT_EQ(view.GetMusicTrack()->GetDefinition().myFile, "sounds\\match\\music_calm.wav");
	EXPECT_EQ(view.GetMusic().GetDefinition().myChannel, u32(PLP_SoundTrackDef::CHANNEL_AMBIENT));
	EXPECT_EQ(view.GetSoundTrackManager().GetSoundTrackIndex(), 0);
	myMix.Gain("calm", 1.0f);
	myMix.Gain("ambience", 1.0f);
	myEngine->RenderBlock(PLP_FRAMES_PER_STEP);
	// Frames until the match's closing stretch; the music holds its track.
	f32 crossFadeStart = -1.0f;
	f32 backStart = -1.0f;
	for (u32 frame = 1; frame < 34; ++frame)
	{
		if (frame == 20)
		{
			EXPECT_TRUE(view.SetGameModeData_Float(1, 779.0f));
			myMix.Source("final", "music_final");
		}
		if (frame == 28)
		{
			// The event comes between frames: the fade runs from its time.
			myMix.Source("calm2", "music_calm");
			EXPECT_TRUE(view.TeamWins(1, 0));
			backStart = QI_Time::ourCurrentTime;
		}
		Step(&view);
		const f32 now = QI_Time::ourCurrentTime;
		if (frame == 20)
		{
			crossFadeStart = now;
			EXPECT_EQ(view.GetSoundTrackManager().GetSoundTrackIndex(), 1);
		}
		if (frame == 28)
		{
			EXPECT_EQ(view.GetSoundTrackManager().GetSoundTrackIndex(), 0);
		}
		const f32 toFinal = crossFadeStart < 0.0f ? 0.0f : PLP_FadeShare(now - crossFadeStart, 1.5f);
		const f32 toCalm = backStart < 0.0f ? 0.0f : PLP_FadeShare(now - backStart, 1.5f);
		myMix.Gain("calm", 1.0f - toFinal);
		if (crossFadeStart >= 0.0f)
			myMix.Gain("final", toFinal * (1.0f - toCalm));
		if (backStart >= 0.0f)
			myMix.Gain("calm2", toCalm);
		myEngine->RenderBlock(PLP_FRAMES_PER_STEP);
	}
	myMix.Expect("music");
}

// The tracks' state machine on the engine's instances.
TEST_F(PLP_PlayerSoundsTest, AFiniteTrackPausesTheEndlessOneAndResumesItFadeTimeBeforeItsEnd)
{
	PLP_SoundTrack track;
	ASSERT_TRUE(track.SetTrack(Track("sounds/match/music_calm.wav", 0, false))) << myLog.Joined();
	QS2_SoundInstance* endless = track.GetInstance();
	ASSERT_NE(endless, nullptr);
	// The same track again: no restart.
	ASSERT_TRUE(track.SetTrack(Track("sounds/match/music_calm.wav", 0, false)));
	EXPECT_EQ(track.GetInstance(), endless);
	Step(nullptr);
	// One loop of the 0.6 s voice line over it: the endless track is kept,
	// silent, and comes back 0.2 s (the fade) before the line ends.
	const f32 start = QI_Time::ourCurrentTime;
	ASSERT_TRUE(track.SetTrack(Track("sounds/match/voice_kill_1.wav", 1, false, 0.2f)));
	EXPECT_EQ(track.GetStackDepth(), 1);
	EXPECT_TRUE(endless->IsPlaying());
	EXPECT_LT(endless->myFadeTime, 0.0f);
	EXPECT_NEAR(track.GetRevertTime(), start + 0.6f - 0.2f, 1e-3f);
	QI_Time::ourCurrentTime = start + 0.3f;
	track.Update();
	EXPECT_EQ(track.GetStackDepth(), 1);
	QI_Time::ourCurrentTime = start + 0.45f;
	track.Update();
	EXPECT_EQ(track.GetStackDepth(), 0);
	EXPECT_EQ(track.GetInstance(), endless);
	EXPECT_TRUE(endless->IsPlaying());
	EXPECT_GT(endless->myFadeTime, 0.0f);
	EXPECT_EQ(track.GetRevertTime(), -1.0f);
	EXPECT_TRUE(myLog.Contains("Reverting to track 'sounds/match/music_calm.wav'"));
}

TEST_F(PLP_PlayerSoundsTest, RevertToSilenceAndStopDropThePausedTracks)
{
	struct Case
	{
		const char* myName;
		PLP_SoundTrackDef mySecond;
		bool myPlayingAfterFlag;
	};
	const Case cases[] = {
		{ "a finite track that reverts to silence", Track("sounds/match/voice_kill_1.wav", 1, true), true },
		{ "an action other than play", Track("", 0, false, 1.0f, false), false },
	};
	for (const Case& c : cases)
	{
		PLP_SoundTrack track;
		ASSERT_TRUE(track.SetTrack(Track("sounds/match/music_calm.wav", 0, false)));
		ASSERT_TRUE(track.SetTrack(Track("sounds/match/music_final.wav", 1, false)));
		ASSERT_EQ(track.GetStackDepth(), 1) << c.myName;
		EXPECT_TRUE(track.SetTrack(c.mySecond)) << c.myName;
		EXPECT_EQ(track.GetStackDepth(), 0) << c.myName;
		EXPECT_EQ(track.GetRevertTime(), -1.0f) << c.myName;
		EXPECT_EQ(track.GetInstance() != nullptr, c.myPlayingAfterFlag) << c.myName;
	}
}

TEST_F(PLP_PlayerSoundsTest, ATrackThatCannotLoadLeavesSilenceAndNoMusicStartsNothing)
{
	PLP_SoundTrack track;
	ASSERT_TRUE(track.SetTrack(Track("sounds/match/music_calm.wav", 0, false)));
	EXPECT_FALSE(track.SetTrack(Track("sounds/match/no_such_track.wav", 0, false)));
	EXPECT_EQ(track.GetInstance(), nullptr);
	EXPECT_TRUE(myLog.Contains("SOUNDTEAM: Failed to load track 'sounds/match/no_such_track.wav', reverting to silence!"));
	ASSERT_TRUE(QC_CommandLine::Parse("tests -nomusic"));
	PLP_SoundTrack silenced;
	EXPECT_TRUE(silenced.SetTrack(Track("sounds/match/music_calm.wav", 0, false)));
	EXPECT_EQ(silenced.GetInstance(), nullptr);
	QC_CommandLine::Destroy();
}

// The manager steps up one entry at a time, no sooner than the swap time
// after the last step, and never down during the match.
TEST_F(PLP_PlayerSoundsTest, TheManagedMusicStepsUpThroughItsEntriesAndNeverDown)
{
	std::ofstream("steps.zadiv") << "INCLUDE types/missiondata.zadiv\n"
									"MissionSoundTrack music\n{\n\tmyTimeBeforeSoundTrackSwap 4.0\n\tmyTracks\n\t{\n"
									"\t\tSoundTrack low\n\t\t{\n\t\t\tmyMusicEvent\n\t\t\t{\n\t\t\t\tmyMusicFile sounds/match/music_calm.wav\n\t\t\t\tmyAction MUSIC_PLAY\n\t\t\t}\n\t\t\tmyPercentageTrigger 0.2\n\t\t}\n"
									"\t\tSoundTrack mid\n\t\t{\n\t\t\tmyMusicEvent\n\t\t\t{\n\t\t\t\tmyMusicFile sounds/match/music_final.wav\n\t\t\t\tmyAction MUSIC_PLAY\n\t\t\t}\n\t\t\tmyPercentageTrigger 0.5\n\t\t}\n"
									"\t\tSoundTrack high\n\t\t{\n\t\t\tmyMusicEvent\n\t\t\t{\n\t\t\t\tmyMusicFile sounds/match/ambience_harbor.wav\n\t\t\t\tmyAction MUSIC_PLAY\n\t\t\t}\n\t\t\tmyPercentageTrigger 0.8\n\t\t}\n"
									"\t}\n}\n";
	Ice* root = Ice::Create("steps.ice");
	ASSERT_NE(root, nullptr) << myLog.Joined();
	PLP_SoundTrack music;
	PLP_SoundTrackManager manager(&music, true);
	ASSERT_TRUE(PLP_SoundTrackManager::AddTracks(Ice::GetMember(root, "music", Ice::FAIL_LOG), &manager));
	ASSERT_EQ(manager.GetEntryCount(), 3);
	manager.Start();
	EXPECT_EQ(manager.GetSoundTrackIndex(), 0);
	// Domination: the value is how lopsided the match is (0 to 1); rising
	// from even to one-sided, then even again.
	const struct
	{
		f32 myAdvance;
		f32 myBalance;
		s32 myIndex;
	} steps[] = {
		{ 1.0f, 1.0f, 0 }, // too soon after the start
		{ 3.0f, 1.0f, 1 }, // one step, not two
		{ 2.0f, 1.0f, 1 }, // too soon after that step
		{ 2.0f, 1.0f, 2 },
		{ 5.0f, 0.5f, 2 }, // back to even: no step down
	};
	for (const auto& step : steps)
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + step.myAdvance;
		manager.Update(300, step.myBalance, 0, 0, true);
		EXPECT_EQ(manager.GetSoundTrackIndex(), step.myIndex) << QI_Time::ourCurrentTime;
	}
	EXPECT_EQ(music.GetDefinition().myFile, "sounds\\match\\ambience_harbor.wav");
	manager.OnTeamWins();
	EXPECT_EQ(manager.GetSoundTrackIndex(), 0);
	// Without "myTracks" the mission has no managed music.
	EXPECT_FALSE(PLP_SoundTrackManager::AddTracks(Ice::GetMember(root, "music.myTracks.low", Ice::FAIL_LOG), &manager));
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Could not find multiplayer music events!"));
	Ice::Delete(root);
	QC_CommandLine::Destroy();
}

// The harbor's ambient instances: the sea's loop, the town quarter's bands
// of destruction heard by a listener beside it, and one naming nothing in
// the database.
TEST_F(PLP_PlayerSoundsTest, TheQuartersAmbienceMovesFromBirdsToFireToDebrisAsTheDestructionRises)
{
	PLP_Player& view = LoadView(true);
	PLP_SoundSourceContainer* sources = view.GetSoundSources();
	ASSERT_NE(sources, nullptr);
	ASSERT_EQ(sources->GetSourceCount(), 1);
	ASSERT_EQ(sources->GetMultiSourceCount(), 1);
	EXPECT_NE(sources->GetSource(0)->GetInstance(), nullptr);
	EXPECT_TRUE(sources->GetSource(0)->GetInstance()->IsPlaying());
	PLP_MultiSoundSource* quarter = sources->GetMultiSource(0);
	ASSERT_EQ(quarter->GetStepCount(), 3);
	// Added where nothing is destroyed: the birds at once.
	EXPECT_EQ(quarter->GetCurrentThreshold(), 0.3f);
	QS2_SoundInstance* birds = quarter->GetPlayingInstance();
	ASSERT_NE(birds, nullptr);
	// The quarter's cell of the game's grid (700, 760 in the 4 x 4 cells
	// from -270 to 1806): column 1, row 1.
	const s32 cell = 1 * 4 + 1;
	// The game's cells hold destruction; the level is its share of the
	// cell's maximum (the data's 800).
	const struct
	{
		f32 myDestruction;
		f32 myThreshold;
		bool mySwitchFlag;
		// What a listener at the quarter hears once the fades are over.
		bool myBirdsFlag;
		bool myDebrisFlag;
	} steps[] = {
		{ 240.0f, 0.3f, false, true, false },  // a level equal to the threshold stays
		{ 360.0f, 0.7f, true, false, false },  // the fire
		{ 160.0f, 0.7f, false, false, false }, // falling back changes nothing
		{ 640.0f, 0.95f, true, false, true },  // the debris
		{ 800.0f, 0.95f, true, false, false }, // past the last band: silence
	};
	QS2_SoundInstance* playing = birds;
	for (const auto& step : steps)
	{
		EXPECT_TRUE(view.SetDestructionCell(cell, step.myDestruction));
		Step(&view);
		EXPECT_EQ(quarter->GetCurrentThreshold(), step.myThreshold) << step.myDestruction;
		EXPECT_EQ(quarter->GetPlayingInstance() != playing, step.mySwitchFlag) << step.myDestruction;
		playing = quarter->GetPlayingInstance();
		// 3 s on, beside the quarter (the sea's loop is out of reach).
		for (u32 i = 0; i < 12; ++i)
		{
			Step(nullptr);
			myEngine->SetListener(700.0f, 0.0f, 760.0f, 0.0f);
			myEngine->Update();
			myEngine->RenderBlock(PLP_FRAMES_PER_STEP);
		}
		EXPECT_EQ(PLP_ToneMagnitude(myTap, PLP_FRAMES_PER_STEP, 2400.0) > 500.0, step.myBirdsFlag) << step.myDestruction;
		EXPECT_EQ(PLP_ToneMagnitude(myTap, PLP_FRAMES_PER_STEP, 90.0) > 500.0, step.myDebrisFlag) << step.myDestruction;
	}
	EXPECT_EQ(playing, nullptr);
}

// The map's managed sounds (the nine of its agent sounds file that no list
// of this view without units or effects preloads: the gulls and the
// fighting's shots, flights and hits; the power poles' hum loads with the
// props) wait for their first use unless the option "nosoundloadopt" loads
// every one at once.
TEST_F(PLP_PlayerSoundsTest, TheMapsManagedSoundsLoadOnFirstUseUnlessNoSoundLoadOptIsGiven)
{
	for (const char* options : { "tests", "tests -nosoundloadopt" })
	{
		ASSERT_TRUE(QC_CommandLine::Parse(options));
		LoadView(true);
		EXPECT_EQ(QS2_Utility::GetPendingCount(), std::string(options).find("nosoundloadopt") == std::string::npos ? 9u : 0u) << options;
		EXPECT_FALSE(QS2_Utility::ourDelayedLoadFlag);
		EXPECT_EQ(QS2_Utility::ourPreloadIds.Count(), 0);
		myView.reset();
		QS2_Utility::DestroyAll();
		QC_CommandLine::Destroy();
	}
}

// The local player's score falling by more than 3 sounds the data's
// friendly-fire warning in a multiplayer match, once in any 5 s; a
// single-player match stays silent.
TEST_F(PLP_PlayerSoundsTest, TheFriendlyFireWarningSoundsInAMultiplayerMatch)
{
	PLP_Player& single = MakeView(false);
	ASSERT_TRUE(single.SetScore(0, 10));
	ASSERT_TRUE(single.SetScore(0, 0));
	EXPECT_EQ(single.GetInterfaceSoundSlot().mySound, nullptr);

	PLP_Player& view = MakeView(true);
	ASSERT_TRUE(view.SetScore(0, 10));
	ASSERT_TRUE(view.SetScore(0, 8));
	EXPECT_EQ(view.GetInterfaceSoundSlot().mySound, nullptr);
	ASSERT_TRUE(view.SetScore(0, 5));
	const QS2_SoundInstance* warning = view.GetInterfaceSoundSlot().mySound;
	ASSERT_NE(warning, nullptr) << myLog.Joined();
	EXPECT_TRUE(warning->IsPlaying());
	// The demo's warning: four tones of 0.2 s.
	EXPECT_NEAR(warning->GetDuration(), 0.8f, 0.01f);
	// Another loss 4 s later is not warned of.
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 4.0f;
	ASSERT_TRUE(view.SetScore(0, 0));
	EXPECT_EQ(view.GetInterfaceSoundSlot().mySound, warning);
}

// The northern quay's three power poles hum where they stand: each holds its
// own instance of the map's hum, playing in a loop, heard beside the middle
// pole and not across the harbor at the town's quarter.
TEST_F(PLP_PlayerSoundsTest, TheHarborsPowerPolesHumWhereTheyStand)
{
	PLP_Player& view = LoadView(true);
	ASSERT_NE(view.GetPropContainer(), nullptr);
	const QS2_SoundInstance* hum = QS2_Utility::GetFirstInstance(s32(QC_HashString("harbor_power_hum")));
	ASSERT_NE(hum, nullptr) << myLog.Joined();
	for (const char* name : { "powerPole1", "powerPole2", "powerPole3" })
	{
		const TVNP_Prop* pole = TVNP_FindTestProp(*view.GetPropContainer(), name);
		ASSERT_NE(pole, nullptr) << name;
		ASSERT_NE(pole->GetConstantSound(), nullptr) << name << myLog.Joined();
		const QS2_SoundInstance* sound = pole->GetConstantSound()->GetInstance();
		ASSERT_NE(sound, nullptr) << name;
		EXPECT_EQ(sound->mySound, hum->mySound) << name;
		EXPECT_TRUE(sound->IsPlaying()) << name;
		EXPECT_EQ(sound->myX, pole->GetPosition()->x) << name;
		EXPECT_EQ(sound->myZ, pole->GetPosition()->z) << name;
	}
	const auto heard = [this, &view](f32 anX, f32 aZ) {
		for (u32 i = 0; i < 4; ++i)
		{
			Step(&view);
			myEngine->SetListener(anX, 20.0f, aZ, 0.0f);
			myEngine->Update();
			myEngine->RenderBlock(PLP_FRAMES_PER_STEP);
		}
		return PLP_ToneMagnitude(myTap, PLP_FRAMES_PER_STEP, 100.0) > 500.0;
	};
	EXPECT_TRUE(heard(1390.0f, 365.0f));
	EXPECT_FALSE(heard(700.0f, 760.0f));
}

// The fixture of the game mode tests: a game of the harbor mission whose
// mode is a TMode made from the demo data's entry aModeName, with the
// first team's player in slot 0 (recording its events as lines).
#pragma once

#include "PLG_GameTestSupport.h"
#include "QC_Hash.h"
#include "TVNG_CommandPointContainer.h"

#include <algorithm>
#include <initializer_list>
#include <string>

template <typename TMode>
class TVNG_ModeTest : public PLG_GameTest
{
protected:
	void SetUp() override
	{
		PLG_GameTest::SetUp();
		PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
	}
	// A new match of the mode; the players of an earlier one stay recorded.
	void MakeMatch(const char* aModeName)
	{
		QI_Time::ourCurrentTime = 10.0f;
		myGame.reset();
		PLG_Game::Setup setup;
		setup.myMission = &myMission;
		setup.myGameModeMaker = [this, aModeName](const Ice* aModeList) {
			myMode = new TMode(Ice::GetMember(aModeList, aModeName, Ice::FAIL_SILENT));
			return myMode;
		};
		myGame.reset(PLG_Game::Create(setup));
		ASSERT_NE(myGame, nullptr);
		ASSERT_TRUE(myGame->CreateGameMode()) << myLog.Joined();
		myFirst = &JoinWithLines(0);
		ASSERT_TRUE(myGame->PlayerJoinTeam(myFirst, 1, false, false));
	}
	// Runs the mode's update for aSeconds of 0.25 s frames, or until the
	// match is over.
	void Play(f32 aSeconds)
	{
		for (f32 t = 0.0f; t < aSeconds && !myMode->IsGameOver(); t += 0.25f)
		{
			QI_Time::ourElapsedTime = 0.25f;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.25f;
			myMode->Update();
		}
	}
	// Command points of the harbor's area instances named, in order, at the
	// origin and without owner; each takes the capture orders its
	// definition gives.
	void AddPoints(std::initializer_list<const char*> someNames)
	{
		TVNG_CommandPointContainer* points = myGame->GetCommandPoints();
		for (const char* name : someNames)
			ASSERT_TRUE(points->AddCommandPoint(Id(name), name, QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 0, "")) << myLog.Joined();
	}
	static s32 Id(const char* aName) { return static_cast<s32>(QC_HashString(aName)); }
	// How often aPlayer recorded aLine.
	static s32 Count(const PLG_RecordingPlayer& aPlayer, const std::string& aLine)
	{
		return static_cast<s32>(std::count(aPlayer.myLines.begin(), aPlayer.myLines.end(), aLine));
	}

	PLG_RecordingPlayer* myFirst = nullptr;
	TMode* myMode = nullptr;
};

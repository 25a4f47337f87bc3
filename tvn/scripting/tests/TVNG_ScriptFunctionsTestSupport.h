// A game of the harbor mission with three recording players (slots 0 and 2
// on team 1, slot 1 on team 2) and the interpreter started with tvn.game,
// for the tests of the module's functions. The game scripts' own modules
// "player", "unit" and "instance" with their exception classes are made in
// the interpreter.
#pragma once

#include "TVNG_PythonC.h"

#include "PLG_GameTestSupport.h"
#include "ScriptTestInterpreter.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

// An expression and the text of its value or of its error.
struct TVNG_ScriptCase
{
	const char* myExpression;
	const char* myExpected;
};

// The recording player with the base's own operations that the module's
// functions call recorded too, each as "[slot N] Name(arguments)".
class TVNG_ScriptTestPlayer : public PLG_RecordingPlayer
{
public:
	using PLG_RecordingPlayer::PLG_RecordingPlayer;

	bool AddApRegrowth(s32 anAmount) override
	{
		Line("AddApRegrowth(" + std::to_string(anAmount) + ")");
		return PLCO_IPlayer::AddApRegrowth(anAmount);
	}
	bool SetAP(s32 anAmount, s32 aRegrowth, f32 aHonors) override
	{
		Line("SetAP(" + std::to_string(anAmount) + ", " + std::to_string(aRegrowth) + ")");
		return PLCO_IPlayer::SetAP(anAmount, aRegrowth, aHonors);
	}
	bool PlayerFlashWidget(const char* aWidgetName, f32 aTime, u32 aColour) override
	{
		Line("PlayerFlashWidget(\"" + std::string(aWidgetName) + "\", " + std::to_string(static_cast<s32>(aTime)) + ", " + std::to_string(aColour) + ")");
		return true;
	}
	bool PlayerSetWidgetStatus(const char* aWidgetName, s32 aStatus) override
	{
		Line("PlayerSetWidgetStatus(\"" + std::string(aWidgetName) + "\", " + std::to_string(aStatus) + ")");
		return true;
	}
	void SetCoreSystemState(u8 aSystem, s32 aState) override
	{
		Line("SetCoreSystemState(" + std::to_string(aSystem) + ", " + std::to_string(aState) + ")");
	}
	bool AddScriptEvent(s32 anEvent, s32 anInstance) override
	{
		Line("AddScriptEvent(" + std::to_string(anEvent) + ", " + std::to_string(anInstance) + ")");
		return true;
	}
	void ForceNewDeploymentPosition() override { Line("ForceNewDeploymentPosition()"); }
	void EnableDisbandUnit(bool aFlag) override { Line(std::string("EnableDisbandUnit(") + (aFlag ? "true" : "false") + ")"); }
	void EnableHoldFire(bool aFlag) override { Line(std::string("EnableHoldFire(") + (aFlag ? "true" : "false") + ")"); }
	void SetSPEndBlackBackground(bool aFlag) override { Line(std::string("SetSPEndBlackBackground(") + (aFlag ? "true" : "false") + ")"); }
	bool DisableSpecialAbilities(u16 aUnitId, bool aDisableFlag) override
	{
		Line("DisableSpecialAbilities(" + std::to_string(aUnitId) + ", " + (aDisableFlag ? "true" : "false") + ")");
		return true;
	}

	bool SetCameraFromScript(f32 aX, f32 aY, f32 aZ, f32 aLookAtX, f32 aLookAtY, f32 aLookAtZ) override
	{
		Line("SetCameraFromScript(" + Numbers({aX, aY, aZ, aLookAtX, aLookAtY, aLookAtZ}) + ")");
		return true;
	}
	bool SetCameraSplineFromFileFromScript(const char* aFileName, s32 aSplineType, f32 aValue0, f32 aValue1, f32 aX, f32 aY, f32 aZ, f32, f32, f32) override
	{
		Line("SetCameraSplineFromFileFromScript(\"" + std::string(aFileName) + "\", " + std::to_string(aSplineType) + ", " + Numbers({aValue0, aValue1, aX, aY, aZ}) + ")");
		return true;
	}
	bool CreateGenericModelFromScript(const char* aModelFile, f32, f32, f32, f32, f32, f32, f32, const char*, const char*, s32 anId) override
	{
		Line("CreateGenericModelFromScript(\"" + std::string(aModelFile) + "\", " + std::to_string(anId) + ")");
		return std::string(aModelFile) != "refused.qrb";
	}
	bool BindGenericModelSoundToBone(s32 anId, const char* aSoundName, const char* aBoneName) override
	{
		Line("BindGenericModelSoundToBone(" + std::to_string(anId) + ", \"" + aSoundName + "\", \"" + aBoneName + "\")");
		return anId == 0;
	}
	bool DeleteGenericModel(s32 anId) override
	{
		Line("DeleteGenericModel(" + std::to_string(anId) + ")");
		return true;
	}
	void StartGameFadeIn(f32 aFadeTime) override { Line("StartGameFadeIn(" + Numbers({aFadeTime}) + ")"); }

	// How many of the lines start with "[slot N] " and aPrefix.
	s32 Count(const std::string& aPrefix) const
	{
		const std::string start = "[slot " + std::to_string(GetPlayerIndex()) + "] " + aPrefix;
		s32 count = 0;
		for (const std::string& line : myLines)
			count += line.compare(0, start.size(), start) == 0 ? 1 : 0;
		return count;
	}

private:
	void Line(const std::string& aText) { myLines.push_back("[slot " + std::to_string(GetPlayerIndex()) + "] " + aText); }
	// Numbers rounded to three decimals, separated by ", ".
	static std::string Numbers(std::initializer_list<f32> someValues)
	{
		std::string text;
		for (f32 value : someValues)
		{
			char number[32];
			std::snprintf(number, sizeof(number), "%.3f", static_cast<double>(value) + 0.0);
			text += (text.empty() ? "" : ", ") + std::string(std::strcmp(number, "-0.000") == 0 ? "0.000" : number);
		}
		return text;
	}
};

class TVNG_ScriptFunctionsTest : public PLG_GameTest
{
protected:
	void SetUp() override
	{
		PLG_GameTest::SetUp();
		LoadUnitTypes();
		ASSERT_TRUE(TVNG_PythonC::RegisterModules());
		ScriptTest::Start();
		myNamespace = ScriptTest::NewNamespace();
		ASSERT_EQ(Run(locScriptModules), "");
	}
	void TearDown() override
	{
		Py_CLEAR(myNamespace);
		TVNO_PythonC::Shutdown();
		myGame.reset();
		myScriptPlayers.clear();
		PLG_GameTest::TearDown();
	}

	// The game with its three players; false on failure.
	bool StartGame(bool aSinglePlayerFlag = false)
	{
		if (!MakeGame(aSinglePlayerFlag))
			return false;
		// The last game's players go after their game.
		myScriptPlayers.clear();
		const s32 teams[3] = {1, 2, 1};
		for (u8 slot = 0; slot < 3; ++slot)
		{
			myScriptPlayers.push_back(std::make_unique<TVNG_ScriptTestPlayer>(myMission.GetPlayerTable(), slot, myTeams, -1.0f));
			TVNG_ScriptTestPlayer& player = *myScriptPlayers.back();
			if (!myGame->AddPlayer(&player) || !myGame->PlayerHaveFinishedLoading(&player) || !myGame->PlayerJoinTeam(&player, teams[slot], false, false))
				return false;
		}
		ClearLines();
		return true;
	}

	TVNG_ScriptTestPlayer& Player(u32 aSlot) { return *myScriptPlayers[aSlot]; }
	void ClearLines()
	{
		for (std::unique_ptr<TVNG_ScriptTestPlayer>& player : myScriptPlayers)
			player->myLines.clear();
	}

	std::string Run(const std::string& aCode) { return ScriptTest::Run(myNamespace, aCode); }
	std::string Text(const std::string& anExpression) { return ScriptTest::Text(myNamespace, anExpression); }
	template <size_t N>
	void ExpectCases(const TVNG_ScriptCase (&someCases)[N])
	{
		for (const TVNG_ScriptCase& testCase : someCases)
			EXPECT_EQ(Text(testCase.myExpression), testCase.myExpected) << testCase.myExpression;
	}
	// Each call, where P stands for an object that is no position (a text,
	// a tuple, None) and V for a good position, raises the TypeError that
	// names P's type.
	template <size_t N>
	void ExpectPositionsRefused(const char* const (&someCalls)[N])
	{
		const struct
		{
			const char* myObject;
			const char* myTypeName;
		} refused[] = {{"'pier'", "str"}, {"(1, 2, 3)", "tuple"}, {"None", "NoneType"}};
		ASSERT_EQ(Run("V = Vector3(640, 0, 720)"), "");
		for (const auto& object : refused)
		{
			ASSERT_EQ(Run(std::string("P = ") + object.myObject), "");
			const std::string expected = std::string("TypeError: a position (Vector3 or Position) is required, not ") + object.myTypeName;
			for (const char* call : someCalls)
				EXPECT_EQ(Text(call), expected) << call;
		}
	}

	PyObject* myNamespace = nullptr;
	std::vector<std::unique_ptr<TVNG_ScriptTestPlayer>> myScriptPlayers;

	static constexpr const char* locScriptModules = R"(import sys, types
import tvn.game
from tvn.game import *
for moduleName, classNames in (('player', ('UnknownPlayerException', 'PlayerException', 'PlayerExcption')),
                               ('unit', ('UnknownUnitException', 'UnknownUnitTypeException')),
                               ('instance', ('UnknownInstanceException',))):
    module = types.ModuleType(moduleName)
    for className in classNames:
        setattr(module, className, type(className, (Exception,), {}))
    sys.modules[moduleName] = module
)";
};

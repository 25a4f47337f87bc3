// The game events screen on the demo's "GameEvents" GUI with a stepped
// clock and settings written for the test: the message outputs, script
// events rolling in, staying and fading, the fifth event and events of one
// frame, objective entries docking, clicks, and both lists through a save
// game and through saved records that are not to be trusted.
#include "TVNP_GameEventsHandler.h"

#include "Ice.h"
#include "PLCO_PlayerInfo.h"
#include "LogCapture.h"
#include "PLCO_PersistentStateDump.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"
#include "TVNP_MessagesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
	const char* const locSettingTypes =
		"CLASS Color\n{\n\tNUMBER myA\n\tNUMBER myR\n\tNUMBER myG\n\tNUMBER myB\n}\n"
		"CLASS Info\n{\n\tDECIMAL myScriptEventRollInStopTime\n\tDECIMAL myScriptEventTimeToLive\n\tDECIMAL myScriptEventFadeOutTime\n"
		"\tLOCTEXT myCounterStringFormatting\n}\n"
		"CLASS Colors\n{\n\tColor mySystemMessage\n\tColor myChatAll\n\tColor myRequestMessageColor\n}\n"
		"CLASS Event\n{\n\tLOCTEXT myString\n\tNUMBER myShowAsSysMessageFlag\n\tTEXT myOnClickPythonServerFunction\n"
		"\tTEXT myOnClickPythonClientFunction\n\tTEXT myGuiElementToFlash\n\tTEXT mySound\n\tTEXT myIcon\n}\n"
		"CLASS Events\n{\n\tEvent Plain\n\tEvent Objective\n\tEvent System\n}\n";
	const char* const locSettings =
		"INCLUDE game_events_types.zadiv\n"
		"Info myObjectiveGuiInfo\n{\n\tmyScriptEventRollInStopTime 1.0\n\tmyScriptEventTimeToLive 5.0\n\tmyScriptEventFadeOutTime 0.5\n"
		"\tmyCounterStringFormatting \"%s (%d/%d)\"\n}\n"
		"Colors myScreenMessageColors\n{\n\tmySystemMessage\n\t{\n\t\tmyA 255\n\t\tmyR 1\n\t\tmyG 2\n\t\tmyB 3\n\t}\n"
		"\tmyChatAll\n\t{\n\t\tmyA 255\n\t\tmyR 4\n\t}\n\tmyRequestMessageColor\n\t{\n\t\tmyA 255\n\t\tmyG 7\n\t}\n}\n"
		"Events myEvents\n{\n\tPlain\n\t{\n\t\tmyString \"A plain event\"\n\t\tmyOnClickPythonClientFunction \"OnPlainClick\"\n"
		"\t\tmyOnClickPythonServerFunction \"OnPlainServer\"\n\t\tmyGuiElementToFlash \"Combat.myPlate_Objectives\"\n"
		"\t\tmySound \"sounds/ping.wav\"\n\t}\n"
		"\tObjective\n\t{\n\t\tmyString \"New objective\"\n\t\tmyOnClickPythonClientFunction \"OnObjectiveClick\"\n\t}\n"
		"\tSystem\n\t{\n\t\tmyString \"A system line\"\n\t\tmyShowAsSysMessageFlag 1\n\t\tmySound \"sounds/ping.wav\"\n\t}\n}\n";

	class TVNP_GameEventsHandlerTest : public TVNP_MessagesDemoTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myGuis.IsLoaded()) << myLog.Joined();
			TVNP_MessagesDataFolder::Write("game_events_types.zadiv", locSettingTypes);
			mySettings = TVNP_MessagesDataFolder::Read("game_events_settings", locSettings);
			ASSERT_NE(mySettings.get(), nullptr) << myLog.Joined();
			QI_Time::ourCurrentTime = 20.0f;
			Make();
		}
		void TearDown() override
		{
			myEvents.reset();
			QI_Time::ourCurrentTime = 0.0f;
		}
		void Make(bool anActivateFlag = true)
		{
			myEvents.reset();
			TVNP_GameEventsHandler::Links links;
			links.mySinglePlayer = [this]() { return mySinglePlayerFlag; };
			links.myCommonScriptEvents = [this]() { return Ice::GetMember(mySettings.get(), "myEvents", Ice::FAIL_SILENT); };
			links.myFlashWidget = [this](const char* aGui, const char* aWidget, f32, u32 aColor) {
				myFlashes.push_back(std::string(aGui) + "." + aWidget);
				EXPECT_EQ(aColor, 0xFFFF0000u);
				return true;
			};
			links.myPlaySound = [this](const char* aFile) {
				mySounds.push_back(aFile);
				return true;
			};
			links.myEventStringDone = [this](u32 anInstance) { myDone.push_back(anInstance); };
			links.myObjective = [this](u32 aKey) {
				auto found = myObjectives.find(aKey);
				return found == myObjectives.end() ? TVNP_GameEventsHandler::ObjectiveInfo() : found->second;
			};
			links.myCallClientFunction = [this](const char* aFunction, bool aKeyFlag, u32 aKey) {
				myCalls.push_back(std::string("client ") + aFunction + (aKeyFlag ? " " + std::to_string(aKey) : ""));
				return true;
			};
			links.myCallServerFunction = [this](const char* aFunction, bool, u32) {
				myCalls.push_back(std::string("server ") + aFunction);
				return true;
			};
			links.myRequestClicked = [this](u32 anId) { myCalls.push_back("request " + std::to_string(anId)); };
			links.mySetTalkTo = [this](s32 aKey, bool aFlag) { myCalls.push_back("talk " + std::to_string(aKey) + (aFlag ? " on" : " off")); };
			myEvents = std::make_unique<TVNP_GameEventsHandler>(myGuis.GetManager(), mySettings.get(), std::move(links));
			if (anActivateFlag)
			{
				ASSERT_TRUE(myGuis.Activate("GameEvents")) << myLog.Joined();
			}
		}
		void Step(f32 aSeconds)
		{
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aSeconds;
			ASSERT_TRUE(myEvents->Update());
		}
		QG_Widget* Widget(const char* aName) { return myGuis.Widget("GameEvents", aName); }
		std::u16string Line(const char* aLabel, s32 aLine)
		{
			QG_TextLabel* label = static_cast<QG_TextLabel*>(Widget(aLabel));
			const char16_t* text = label->myLines[size_t(aLine)].myText.GetText();
			return text ? text : u"";
		}
		bool Click(const char* aButton)
		{
			QG_Event event(myGuis.GetManager(), nullptr);
			event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
			event.myWidgetId = Widget(aButton)->GetId();
			return myEvents->HandleEvent(event);
		}
		void Plain(u32 anInstance, const char16_t* aText = nullptr, u32 aKind = TVNP_GameEventsHandler::KIND_PLAIN, u32 aKey = 0)
		{
			ASSERT_TRUE(myEvents->AddScriptEvent(QC_HashString("Plain"), anInstance, aText, aKind, aKey, nullptr)) << myLog.Joined();
		}

		LogCapture myLog;
		TVNP_MessagesGuis myGuis;
		std::unique_ptr<Ice, void (*)(Ice*)> mySettings{ nullptr, &Ice::Delete };
		std::unique_ptr<TVNP_GameEventsHandler> myEvents;
		bool mySinglePlayerFlag = false;
		std::vector<std::string> myFlashes;
		std::vector<std::string> mySounds;
		std::vector<u32> myDone;
		std::vector<std::string> myCalls;
		std::map<u32, TVNP_GameEventsHandler::ObjectiveInfo> myObjectives;
	};
}

// The outputs show their newest lines, oldest at the top, each in its
// type's colour, and empty when their time runs out; in single player no
// line is added, but a system-message event still plays its sound.
TEST_F(TVNP_GameEventsHandlerTest, TheOutputsShowTheirNewestLinesUntilTheirTimeRunsOut)
{
	myEvents->AddMessage(0, u"one", 3.0f);
	myEvents->AddMessage(1, u"two", 3.0f);
	myEvents->AddMessage(0, u"three", 3.0f);
	EXPECT_EQ(Line("myText_MessageOutputSystem", 0), u"two");
	EXPECT_EQ(Line("myText_MessageOutputSystem", 1), u"three");
	EXPECT_EQ(static_cast<QG_TextLabel*>(Widget("myText_MessageOutputSystem"))->myLines[1].myColor, 0xFF010203u);
	myEvents->AddMessage(2, u"chat", 1.0f);
	EXPECT_EQ(Line("myText_MessageOutputChat", 0), u"chat");
	EXPECT_EQ(Line("myText_MessageOutputChat", 1), u"");
	Step(1.5f);
	EXPECT_TRUE(myEvents->GetMessages(TVNP_GameEventsHandler::OUTPUT_CHAT).empty());
	EXPECT_EQ(Line("myText_MessageOutputChat", 0), u"");
	EXPECT_EQ(myEvents->GetMessages(TVNP_GameEventsHandler::OUTPUT_SYSTEM).size(), 3u);
	Step(2.0f);
	EXPECT_EQ(Line("myText_MessageOutputSystem", 1), u"");

	mySinglePlayerFlag = true;
	myEvents->AddMessage(0, u"single", 3.0f);
	EXPECT_TRUE(myEvents->GetMessages(TVNP_GameEventsHandler::OUTPUT_SYSTEM).empty());
	ASSERT_TRUE(myEvents->AddScriptEvent(QC_HashString("System"), 5, nullptr, 0, 0, nullptr));
	EXPECT_EQ(mySounds, std::vector<std::string>{ "sounds/ping.wav" });
	EXPECT_EQ(myEvents->GetScriptEventCount(), 0u);
	EXPECT_FALSE(myEvents->AddScriptEvent(QC_HashString("Nowhere"), 5, nullptr, 0, 0, nullptr));
	EXPECT_TRUE(myLog.Contains("Invalid script event " + std::to_string(QC_HashString("Nowhere")))) << myLog.Joined();
}

// A script event waits for its start, flashes its widget and plays its
// sound, rolls in, stays, fades and reports its end; two of one frame start
// 0.8 s apart; a fifth drops the oldest at once, the others keeping their
// slots.
TEST_F(TVNP_GameEventsHandlerTest, ScriptEventsRollInStayFadeAndAFifthDropsTheOldest)
{
	Plain(1);
	Plain(2);
	ASSERT_EQ(myEvents->GetScriptEventCount(), 2u);
	EXPECT_NEAR(myEvents->GetScriptEvent(1).myStartTime - myEvents->GetScriptEvent(0).myStartTime, 0.8f, 1e-4f);
	Step(0.0f);
	EXPECT_EQ(myEvents->GetScriptEvent(0).myState, u32(TVNP_GameEventsHandler::STATE_ROLLING_IN));
	EXPECT_EQ(myEvents->GetScriptEvent(1).myState, u32(TVNP_GameEventsHandler::STATE_WAITING));
	EXPECT_EQ(myFlashes, std::vector<std::string>{ "Combat.myPlate_Objectives" });
	EXPECT_EQ(mySounds.size(), 1u);
	Step(0.5f);
	EXPECT_EQ(Widget("myButton_ScriptEvent0")->GetState(), QG_Widget::STATE_NORMAL);
	const f32 finalX = Widget("myButton_ScriptEvent1")->myX;
	Plain(3);
	Plain(4);
	EXPECT_NEAR(myEvents->GetScriptEvent(3).myStartTime, 20.0f + 2.4f, 1e-4f);
	Plain(5, u"fifth");
	ASSERT_EQ(myEvents->GetScriptEventCount(), 4u);
	EXPECT_EQ(myEvents->GetScriptEvent(0).myInstanceName, 2u);
	EXPECT_EQ(myEvents->GetScriptEvent(3).myInstanceName, 5u);
	EXPECT_EQ(std::u16string(myEvents->GetScriptEvent(3).myText), u"fifth");
	// The new one waits at its start; the first slot shows the second
	// event now, where the first one stood.
	EXPECT_EQ(Widget("myButton_ScriptEvent3")->GetState(), QG_Widget::STATE_HIDDEN);
	EXPECT_FLOAT_EQ(Widget("myButton_ScriptEvent1")->myX, finalX);
	for (s32 i = 0; i < 40; ++i)
		Step(0.25f);
	EXPECT_EQ(myDone, (std::vector<u32>{ 2, 3, 4, 5 }));
	EXPECT_EQ(myEvents->GetScriptEventCount(), 0u);
	EXPECT_EQ(Widget("myButton_ScriptEvent0")->GetState(), QG_Widget::STATE_HIDDEN);
}

// Texts beyond the button's room are cut to 125 characters and "...".
TEST_F(TVNP_GameEventsHandlerTest, ALongButtonTextIsCutAndAShortOneKept)
{
	const std::u16string long200(200, u'x');
	const std::u16string whole128(128, u'y');
	ASSERT_TRUE(myEvents->AddScriptEvent(long200.c_str(), "", 1, "", "", "", "", false, 0, 0, nullptr));
	ASSERT_TRUE(myEvents->AddScriptEvent(whole128.c_str(), "", 2, "", "", "", "", false, 0, 0, nullptr));
	EXPECT_EQ(std::u16string(myEvents->GetScriptEvent(0).myButtonText), std::u16string(125, u'x') + u"...");
	EXPECT_EQ(std::u16string(myEvents->GetScriptEvent(1).myButtonText), whole128);
	EXPECT_EQ(std::u16string(myEvents->GetScriptEvent(0).myText).size(), 200u);
}

// An objective event of a running objective docks as entry 0 when it
// expires and shows its counter; the entry goes when the objective ends.
// A click runs the callbacks; a removed event fading runs none.
TEST_F(TVNP_GameEventsHandlerTest, AnObjectiveEventDocksAndClicksRunTheirCallbacks)
{
	TVNP_GameEventsHandler::ObjectiveInfo objective;
	objective.myExistsFlag = true;
	objective.myState = 3;
	objective.myCounter = 1;
	objective.myTotalCount = 3;
	objective.myText = u"Hold the pier";
	myObjectives[77] = objective;
	ASSERT_TRUE(myEvents->AddScriptEvent(QC_HashString("Objective"), 77, nullptr, TVNP_GameEventsHandler::KIND_OBJECTIVE, 77, nullptr));
	Step(0.0f);
	ASSERT_TRUE(Click("myButton_ScriptEvent0"));
	EXPECT_EQ(myCalls, std::vector<std::string>{ "client OnObjectiveClick 77" });
	for (s32 i = 0; i < 30; ++i)
		Step(0.25f);
	ASSERT_EQ(myEvents->GetPOLCount(), 1u);
	EXPECT_EQ(myEvents->GetPOL(0).myKey, 77u);
	EXPECT_EQ(Line("myText_POL2", 0), u"Hold the pier (1/3)");
	EXPECT_EQ(Widget("myButton_POL2")->GetState(), QG_Widget::STATE_NORMAL);
	myObjectives[77].myState = 1;
	for (s32 i = 0; i < 4; ++i)
		Step(0.25f);
	EXPECT_EQ(myEvents->GetPOLCount(), 0u);

	myCalls.clear();
	Plain(8);
	Step(0.0f);
	EXPECT_TRUE(myEvents->RemoveScriptEvent(8));
	ASSERT_TRUE(Click("myButton_ScriptEvent0"));
	EXPECT_TRUE(myCalls.empty()) << testing::PrintToString(myCalls);
	Plain(9, nullptr, TVNP_GameEventsHandler::KIND_REQUEST, 41);
	Step(0.0f);
	ASSERT_TRUE(Click("myButton_ScriptEvent1"));
	EXPECT_EQ(myCalls, (std::vector<std::string>{ "request 41", "client OnPlainClick", "server OnPlainServer" }));
}

// Script events and objective entries come back from a save (the state
// dump is equal) and are rebuilt on the first activation: a saved event
// runs again for its whole span.
TEST_F(TVNP_GameEventsHandlerTest, ScriptEventsAndObjectiveEntriesSurviveASaveGame)
{
	TVNP_GameEventsHandler::ObjectiveInfo objective;
	objective.myExistsFlag = true;
	objective.myState = 4;
	objective.myText = u"Take the bridge";
	myObjectives[5] = objective;
	ASSERT_TRUE(myEvents->AddScriptEvent(QC_HashString("Objective"), 5, nullptr, TVNP_GameEventsHandler::KIND_OBJECTIVE, 5, nullptr));
	for (s32 i = 0; i < 30; ++i)
		Step(0.25f);
	ASSERT_EQ(myEvents->GetPOLCount(), 1u);
	Plain(1, u"first");
	Plain(2, u"second");
	Step(1.0f);
	const std::vector<std::string> before = TVNP_DumpLinesOf("TVNP_GameEventsHandler");
	ASSERT_EQ(before.size(), 4u) << testing::PrintToString(before);
	const TVNP_GameEventsHandler::ScriptEvent second = myEvents->GetScriptEvent(1);

	const std::string path = (std::filesystem::temp_directory_path() / "game_events_save.bin").string();
	ASSERT_NO_FATAL_FAILURE(TVNP_MessagesGuis::SaveAndStartLoad(path, [this]() { myEvents.reset(); }));
	myGuis.GetManager()->DeactivateAllGuis();
	Make(false);
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	std::remove(path.c_str());
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(before, TVNP_DumpLinesOf("TVNP_GameEventsHandler")), std::vector<std::string>{});

	QI_Time::ourCurrentTime = 500.0f;
	ASSERT_TRUE(myGuis.Activate("GameEvents")) << myLog.Joined();
	ASSERT_EQ(myEvents->GetScriptEventCount(), 2u);
	ASSERT_EQ(myEvents->GetPOLCount(), 1u);
	EXPECT_EQ(myEvents->GetPOL(0).myKey, 5u);
	EXPECT_EQ(std::u16string(myEvents->GetScriptEvent(1).myText), u"second");
	EXPECT_EQ(myEvents->GetScriptEvent(1).myState, second.myState);
	EXPECT_FLOAT_EQ(myEvents->GetScriptEvent(1).myStartTime, 500.0f);
	EXPECT_FLOAT_EQ(myEvents->GetScriptEvent(1).myEndTime, 500.0f + second.myEndTime - second.myStartTime);
	EXPECT_EQ(Widget("myButton_POL2")->GetState(), QG_Widget::STATE_NORMAL);
}

// A saved record is outside input: the counts are clamped, every text ends
// inside its field, function names that no script event names are dropped.
TEST_F(TVNP_GameEventsHandlerTest, SavedRecordsAreMadeSafeBeforeTheyAreUsed)
{
	Plain(1);
	// The records as a damaged or hostile save would leave them.
	TVNP_GameEventsHandler::ScriptEvent& record = const_cast<TVNP_GameEventsHandler::ScriptEvent&>(myEvents->GetScriptEvent(0));
	std::memset(record.myText, 'A', sizeof(record.myText));
	std::memset(record.myIcon, 'B', sizeof(record.myIcon));
	std::memset(record.myButtonText, 'C', sizeof(record.myButtonText));
	std::snprintf(record.myClientFunction, sizeof(record.myClientFunction), "%s", "os.system");
	std::snprintf(record.myServerFunction, sizeof(record.myServerFunction), "%s", "OnPlainServer");
	record.myState = 99;
	myEvents->SanitizeLoadedRecords();
	EXPECT_EQ(record.myText[TVNP_GameEventsHandler::NAME_LENGTH - 1], 0);
	EXPECT_EQ(record.myIcon[TVNP_GameEventsHandler::NAME_LENGTH - 1], 0);
	EXPECT_EQ(record.myButtonText[TVNP_GameEventsHandler::BUTTON_TEXT_LENGTH - 1], 0);
	EXPECT_STREQ(record.myClientFunction, "");
	EXPECT_STREQ(record.myServerFunction, "OnPlainServer");
	EXPECT_EQ(record.myState, u32(TVNP_GameEventsHandler::STATE_FADING));
	EXPECT_TRUE(myLog.Contains("saved client function 'os.system' is no script event's, dropped")) << myLog.Joined();
}

// The talk target follows the selection: only a selection wholly of one
// human team mate with a voice id speaks to him; a change of target clears
// the old one's flag first, and anything else clears the target.
TEST_F(TVNP_GameEventsHandlerTest, TheVoiceTargetIsTheOneHumanTeamMateWhoseUnitsAreSelected)
{
	PLCO_PlayerInfo local;
	PLCO_PlayerInfo mate;
	PLCO_PlayerInfo other;
	PLCO_PlayerInfo bot;
	PLCO_PlayerInfo enemy;
	PLCO_PlayerInfo silent;
	local.Set(1, 1, u"Me", nullptr, 0, 0, 5, false);
	mate.Set(1, 1, u"Mate", nullptr, 0, 0, 7, false);
	other.Set(1, 1, u"Other", nullptr, 0, 0, 8, false);
	bot.Set(1, 1, u"Bot", nullptr, 1, 0, 9, false);
	enemy.Set(1, 2, u"Enemy", nullptr, 0, 0, 10, false);
	silent.Set(1, 1, u"Silent", nullptr, 0, 0, -1, false);
	const struct
	{
		std::vector<const PLCO_PlayerInfo*> myOwners;
		s32 myTarget;
		std::vector<std::string> myCalls;
	} steps[] = {
		{ { &mate, &mate }, 7, { "talk 7 on" } },
		{ { &mate }, 7, { "talk 7 on" } },
		{ { &other }, 8, { "talk 7 off", "talk 8 on" } },
		{ { &mate, &other }, 0, { "talk 8 off" } },
		{ { &mate }, 7, { "talk 7 on" } },
		{ { &local }, 0, { "talk 7 off" } },
		{ { &bot }, 0, {} },
		{ { &enemy }, 0, {} },
		{ { &silent }, 0, {} },
		{ { &mate, nullptr }, 0, {} },
		{ {}, 0, {} },
	};
	for (const auto& step : steps)
	{
		myCalls.clear();
		myEvents->UpdateVoiceTarget(step.myOwners, &local);
		EXPECT_EQ(myEvents->GetVoiceTarget(), step.myTarget) << step.myOwners.size();
		EXPECT_EQ(myCalls, step.myCalls) << step.myTarget;
	}
	myEvents->UpdateVoiceTarget({ &mate }, &local);
	myCalls.clear();
	myEvents->ClearVoiceTarget();
	EXPECT_EQ(myEvents->GetVoiceTarget(), 0);
	EXPECT_EQ(myCalls, std::vector<std::string>{ "talk 7 off" });
}

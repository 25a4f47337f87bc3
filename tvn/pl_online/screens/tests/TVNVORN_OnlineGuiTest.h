// The online screens' GUI tests' fixture over the logging drawer
// (QG_GuiTestBase): a manager driven by name (myGuis), the fixture folder
// the GUI files and the texts are compiled in, the scripted online clock,
// the messaging service's and the server tracker's outgoing messages and
// the local player's profile. SetUpOnline makes "PLP_Button" a QG_Button,
// gives the drawer the two fonts and aPrefabs (in that order: the drawn
// prefab numbers follow it), installs the clock and reads the demo's online
// texts; LoadOnlineGui compiles a GUI file of data/gui and loads it. Both
// go in ASSERT_NO_FATAL_FAILURE. TearDownOnline deletes the texts and takes
// the clock away, after the test's handlers and services are gone. Sent
// takes what a message holds (the payloads) and empties it.
#pragma once

#include "TVNVORN_GuiDriver.h"
#include "TVNVORN_OnlineGuiSource.h"

#include "Ice.h"
#include "QG_Button.h"
#include "QG_Manager.h"
#include "QG_TestSupport.h"
#include "QN_WriteMessage.h"
#include "QVH_Clock.h"
#include "QVH_Profile.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

class TVNVORN_OnlineGuiTest : public QG_GuiTestBase
{
protected:
	void SetUpOnline(std::initializer_list<const char*> aPrefabs)
	{
		myFactory.RegisterKind<QG_Button>("PLP_Button");
		myDrawer.myFonts = {"Small", "Big"};
		myDrawer.myPrefabs.assign(aPrefabs.begin(), aPrefabs.end());
		QVH_Clock::Set(&myClock);
		myTextFile = TVNVORN_CompileOnlineTexts(myFixture);
		myTexts = Ice::GetMember(myTextFile, "myVornholdText", Ice::FAIL_LOG);
		ASSERT_NE(myTexts, nullptr);
	}
	// aName is the file's name without ".zadiv" ("online_clan").
	void LoadOnlineGui(const char* aName)
	{
		const std::string source = TVNVORN_OnlineGuiSource((std::string(aName) + ".zadiv").c_str());
		ASSERT_FALSE(source.empty()) << aName;
		ASSERT_TRUE(myFixture.CompileSource(aName, source)) << aName;
		ASSERT_TRUE(myManager.LoadScript((std::string(aName) + ".ice").c_str(), false)) << aName;
	}
	void TearDownOnline()
	{
		Ice::DeleteOwned(&myTextFile);
		QVH_Clock::Set(nullptr);
	}
	static std::vector<u8> Sent(QN_WriteMessage& aMessage)
	{
		std::vector<u8> bytes = QVH_Test::PayloadsOf(QVH_Test::BytesOf(aMessage));
		aMessage.Clear();
		return bytes;
	}

	QVH_TestClock myClock;
	QVH_Test::BareValues myBare;
	QG_FixtureFolder myFixture;
	QG_Manager myManager{myFactory};
	TVNVORN_GuiDriver myGuis{myManager};
	Ice* myTextFile = nullptr;
	const Ice* myTexts = nullptr;
	QN_WriteMessage myOutgoing{QVH_Test::CAPACITY};
	QN_WriteMessage myTrackerOut{QVH_Test::CAPACITY};
	QVH_Profile myOwn;
};

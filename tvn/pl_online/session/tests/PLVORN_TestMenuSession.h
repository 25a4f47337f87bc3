// What the session's tests on the online menu share: the menu's GUI files
// (data/gui's, without their skin) and the demo's online texts compiled into
// the test's folder and loaded, and the login as "Tester" (7001) against the
// test service (tools/onlinesvc) until the menu shows. Each fails the test
// with ASSERT; callers wrap them in ASSERT_NO_FATAL_FAILURE.
#pragma once

#include "Ice.h"
#include "LogCapture.h"
#include "PLVORN_Client.h"
#include "QG_Button.h"
#include "QG_Manager.h"
#include "QG_TestSupport.h"
#include "QVH_TestService.h"
#include "TVNVORN_OnlineGuiSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

namespace PLVORN_TestMenuSession
{
	// The program's button kind in aFactory and the fonts and prefabs the
	// menu's GUI files draw with in aDrawer.
	inline void UseMenuDrawing(QG_Factory& aFactory, QG_LoggingDrawer& aDrawer)
	{
		aFactory.RegisterKind<QG_Button>("PLP_Button");
		aDrawer.myFonts = {"Small", "Big"};
		aDrawer.myPrefabs = {"DialogBack", "TitlePlate", "ButtonUp", "ButtonInside", "ButtonDown", "TVN_logo"};
	}

	// The GUI files aGuis ("online_menu", ...) loaded into aManager, the
	// online types and texts compiled beside them; aRootOut the root the
	// session is made with.
	inline void Prepare(QG_FixtureFolder& aFixture, QG_Manager& aManager, std::initializer_list<const char*> aGuis, Ice*& aRootOut)
	{
		for (const char* types : {"launcher.zadiv", "onlinetext.zadiv", "onlinecontacts.zadiv"})
			std::filesystem::copy_file(
				std::string(TVN_SOURCE_DIR "/data/types/") + types, aFixture.myFolder.Path() + "/types/" + types);
		for (const char* gui : aGuis)
		{
			ASSERT_TRUE(aFixture.CompileSource(gui, TVNVORN_OnlineGuiSource((std::string(gui) + ".zadiv").c_str())));
			ASSERT_TRUE(aManager.LoadScript((std::string(gui) + ".ice").c_str(), false));
		}
		std::ifstream file(TVN_SOURCE_DIR "/data/launcher/vornholdtext.zadiv", std::ios::binary);
		std::stringstream texts;
		texts << file.rdbuf();
		ASSERT_TRUE(aFixture.CompileSource("vornholdtext", texts.str()));
		ASSERT_TRUE(aFixture.CompileSource("root",
			"INCLUDE types/launcher.zadiv\nVornholdInfo myVornholdInfo\n{\n\tmyVornholdTextFile vornholdtext.ice\n"
			"\tmyLanguageCode \"EN\"\n}\n"));
		aRootOut = Ice::Create("root.ice");
		ASSERT_NE(aRootOut, nullptr);
	}

	// aSession logged in as Tester, the service's first client, known to
	// its social and clan modules, the menu shown; aPump runs the updates
	// until its condition holds.
	inline void LogInAsTester(PLVORN_Client& aSession, QVH_TestService& aService, const LogCapture& aLog,
		const std::function<bool(const std::function<bool()>&)>& aPump)
	{
		aSession.Login("player@example.org", u"hunter2-secret", 7001);
		ASSERT_TRUE(aPump([&] { return aSession.IsLoggedIn(); }));
		ASSERT_EQ(QVH_TestService::Field(aService.Must(R"({"op": "wait_client"})"), "client"), "1");
		ASSERT_TRUE(aPump([&] { return aService.Request(R"({"op": "journal"})").find("sent 106") != std::string::npos; }));
		(void)aService.Must(R"({"op": "social_login", "client": 1, "id": 7001, "name": "Tester"})");
		(void)aService.Must(R"({"op": "clans_login", "client": 1, "id": 7001, "name": "Tester"})");
		(void)aService.Must(R"({"op": "messaging_send", "client": 1, "messages": [{"number": 106}]})");
		ASSERT_TRUE(aPump([&] { return aLog.Contains("Showing vornhold GUI's"); }));
	}
} // namespace PLVORN_TestMenuSession

// The base of the tests of the screens on the server list's GUI file
// data/gui/online_servers.zadiv: the file compiled without its skin and
// loaded over the GUI tests' logging drawer, with the fonts and pictures it
// names. A test's own SetUp calls this one first.
#pragma once

#include "TVNVORN_OnlineGuiSource.h"

#include "QG_Button.h"
#include "QG_Manager.h"
#include "QG_TestSupport.h"

#include <gtest/gtest.h>

class TVNVORN_ServerGuiTest : public QG_GuiTestBase
{
protected:
	void SetUp() override
	{
		myFactory.RegisterKind<QG_Button>("PLP_Button");
		myDrawer.myFonts = {"Small", "Big"};
		myDrawer.myPrefabs = {"DialogBack", "TitlePlate", "ButtonUp", "ButtonInside", "ButtonDown", "ContextSelected"};
		ASSERT_TRUE(myFixture.CompileSource("online_servers", TVNVORN_OnlineGuiSource("online_servers.zadiv")));
		ASSERT_TRUE(myManager.LoadScript("online_servers.ice", false));
	}

	QG_FixtureFolder myFixture;
	QG_Manager myManager{myFactory};
};

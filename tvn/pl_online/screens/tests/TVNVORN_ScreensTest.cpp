// The connecting and logos screens on the online GUI file of data/gui
// (compiled without its skin, over the GUI tests' logging drawer), and on a
// copy without the widgets they look up.
#include "TVNVORN_Connecting.h"
#include "TVNVORN_LogosScreenHandler.h"

#include "Ice.h"
#include "QG_Gui.h"
#include "QG_TestSupport.h"
#include "QG_TextLabel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
	// Each test gets a fresh source text and info file from SetUp, then loads the text, whole or
	// altered, and makes its handlers over myManager. The handlers are locals of the test body, so
	// they are gone before TearDown deletes the myInfo that the logos handler was given.
	class TVNVORN_ScreensTest : public QG_GuiTestBase
	{
	protected:
		void SetUp() override
		{
			myDrawer.myFonts = {"Small"};
			myDrawer.myTextures = {"gui/vornhold_logo.tga"};
			std::ifstream file(TVN_SOURCE_DIR "/data/gui/online.zadiv");
			std::stringstream text;
			text << file.rdbuf();
			mySource = text.str();
			// The skin is the demo's, not needed here.
			const size_t skin = mySource.find("\tmySkinFile");
			ASSERT_NE(skin, std::string::npos);
			// The count runs from the tab through the newline: with the tab at 10 and the newline
			// at 30 it is 21, so no blank line stays behind.
			mySource.erase(skin, mySource.find('\n', skin) + 1 - skin);
			// The logo path must match the entry in myDrawer.myTextures, or the logo would be
			// refused in the good case too.
			ASSERT_TRUE(myFixture.CompileSource("info", "NUMBER myCount 1\nTEXT myVornholdLogoFile gui/vornhold_logo.tga\n"));
			myInfo = Ice::Create("info.ice");
			ASSERT_NE(myInfo, nullptr);
		}
		void TearDown() override { Ice::DeleteOwned(&myInfo); }

		bool Load(const std::string& aSource)
		{
			return myFixture.CompileSource("online", aSource) && myManager.LoadScript("online.ice", false);
		}
		bool Activate(const char* aName)
		{
			// True only when the manager accepts the request and the GUI is then found active, so
			// a handler's refusal shows up as false.
			return myManager.ActivateGui(s32(QC_HashString(aName)), QG_Event::NoGuiId())
				&& myManager.FindActiveGui(s32(QC_HashString(aName)));
		}

		QG_FixtureFolder myFixture;
		QG_Manager myManager{myFactory};
		std::string mySource;
		Ice* myInfo = nullptr;
	};
} // namespace

TEST_F(TVNVORN_ScreensTest, TheConnectingLineAndTheLogoOnTheOnlineGuis)
{
	ASSERT_TRUE(Load(mySource));
	TVNVORN_Connecting connecting(&myManager);
	TVNVORN_LogosScreenHandler logos(&myManager, myInfo);
	EXPECT_EQ(TVNVORN_Connecting::GetInstance(), &connecting);
	EXPECT_EQ(TVNVORN_LogosScreenHandler::GetInstance(), &logos);

	ASSERT_TRUE(Activate("New_LoggingIn"));
	EXPECT_TRUE(connecting.IsReady());
	QG_TextLabel* label = myManager.GetGuiById(s32(QC_HashString("New_LoggingIn")))
							  ->GetWidget<QG_TextLabel>("myText_LogIn", true);
	ASSERT_NE(label, nullptr);
	// Two lines of different colours show that SetText leaves a single line and keeps the first
	// one's colour, green here and not red.
	label->SetNumLines(3);
	label->SetLine(0, u"a", 0xFF00FF00u);
	label->SetLine(1, u"b", 0xFFFF0000u);
	connecting.SetText(u"Logging in");
	ASSERT_EQ(label->myLines.size(), 1u);
	EXPECT_EQ(std::u16string(label->GetText()), u"Logging in");
	EXPECT_EQ(label->myLines[0].myColor, 0xFF00FF00u);

	// A picture that does not load refuses the logos; one that does is
	// loaded once per showing.
	myDrawer.myTextures.clear();
	EXPECT_FALSE(Activate("TvN_Logos"));
	myDrawer.myTextures = {"gui/vornhold_logo.tga"};
	ASSERT_TRUE(Activate("TvN_Logos"));
	QG_Widget* plate = myManager.GetGuiById(s32(QC_HashString("TvN_Logos")))->GetBaseWidget("myVornholdLogoPlate", true);
	ASSERT_NE(plate, nullptr);
	EXPECT_EQ(plate->myImage, 0);
	EXPECT_TRUE(myManager.DeactivateGui(s32(QC_HashString("TvN_Logos"))));
	// Deactivating resets the image to -1, so the 0 after the next showing proves a new load and
	// not a leftover.
	EXPECT_EQ(plate->myImage, -1);
	ASSERT_TRUE(Activate("TvN_Logos"));
	EXPECT_EQ(plate->myImage, 0);
}

TEST_F(TVNVORN_ScreensTest, AMissingWidgetRefusesTheLogosAndLeavesTheLineUnchanged)
{
	std::string source = mySource;
	// Only the first occurrence is renamed, as in "myText_LogInGone", so a lookup by the old name
	// fails.
	for (const char* name : {"myVornholdLogoPlate", "myText_LogIn"})
		source.replace(source.find(name), std::string(name).size(), std::string(name) + "Gone");
	ASSERT_TRUE(Load(source));
	LogCapture log;
	TVNVORN_Connecting connecting(&myManager);
	TVNVORN_LogosScreenHandler logos(&myManager, myInfo);
	// Unlike the logos, a missing label does not refuse the GUI; only IsReady tells.
	EXPECT_TRUE(Activate("New_LoggingIn"));
	EXPECT_FALSE(connecting.IsReady());
	EXPECT_TRUE(log.Contains("could not load gui"));
	connecting.SetText(u"nothing");
	// The texture is still listed from SetUp, so the refusal comes from the missing plate,
	// although the log line names the bitmap.
	EXPECT_FALSE(Activate("TvN_Logos"));
	EXPECT_TRUE(log.Contains(
		"PLVORN_LogosScreenHandler::Activate(): Failed to set Vornhold logo bitmap (gui/vornhold_logo.tga)"));
}

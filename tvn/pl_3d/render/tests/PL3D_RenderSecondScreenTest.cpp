// The second screen: opened when a frame was drawn and the player view asks
// for it, closed when nobody asks; a failed creation reports once and
// switches the extra viewport off; a failed selection releases the screen.
#include "PL3D_RenderTestSupport.h"

#include "QR_RenderDummy.h"

#include <memory>
#include <set>
#include <string>

namespace
{
	// The renderer without a device with extra screens the test controls.
	class ScreenRender : public QR_RenderDummy
	{
	public:
		s32 CreateExtraScreen(s32 /*aMonitor*/) override
		{
			if (!myCreateFlag)
				return -1;
			myOpen.insert(myNextId);
			return myNextId++;
		}
		void ReleaseScreen(s32 aScreen) override { myOpen.erase(aScreen); }
		bool SelectScreen(s32 aScreen) override { return aScreen == 0 || (mySelectFlag && myOpen.count(aScreen) != 0); }

		bool myCreateFlag = true;
		bool mySelectFlag = true;
		s32 myNextId = 1;
		std::set<s32> myOpen;
	};

	std::string ourBoxText;
}

class PL3D_RenderSecondScreenTest : public PL3D_RenderTestBase
{
protected:
	void SetUp() override
	{
		PL3D_RenderTestBase::SetUp();
		myScreens = new ScreenRender();
		QR_Render::ourRenderer = myScreens;
		myRender = std::make_unique<PL3D_Render>();
		myRender->ExtraViewPort = true;
		ourBoxText.clear();
		PL3D_Render::ourErrorBoxHook = [](const char*, const char* aText) { ourBoxText = aText; };
	}
	void TearDown() override
	{
		myRender.reset();
		PL3D_Render::ourErrorBoxHook = nullptr;
		PL3D_Render::ourNoMonitorFlag = false;
		PL3D_RenderTestBase::TearDown();
	}
	// One frame's second-screen decision, asked for by the view or not.
	bool Frame(bool aRequestFlag)
	{
		myRender->UpdateCamera(aRequestFlag);
		const bool selectedFlag = myRender->UpdateSecondScreen(true);
		if (selectedFlag)
		{
			myScreens->EndScene();
			(void)myScreens->SelectScreen(0);
		}
		return selectedFlag;
	}

	ScreenRender* myScreens = nullptr; // owned by the renderer pointer
	std::unique_ptr<PL3D_Render> myRender;
};

TEST_F(PL3D_RenderSecondScreenTest, TheScreenIsOpenWhileTheViewAsksForIt)
{
	EXPECT_TRUE(Frame(true));
	EXPECT_EQ(1u, myScreens->myOpen.size());
	EXPECT_TRUE(Frame(true));
	EXPECT_EQ(1u, myScreens->myOpen.size());
	// Nobody asks (a menu, a single-player mission): the screen closes.
	EXPECT_FALSE(Frame(false));
	EXPECT_TRUE(myScreens->myOpen.empty());
	EXPECT_LT(myRender->GetSecondScreenId(), 0);
}

TEST_F(PL3D_RenderSecondScreenTest, AFailedCreationReportsAndSwitchesTheViewportOff)
{
	myScreens->myCreateFlag = false;
	EXPECT_FALSE(Frame(true));
	EXPECT_FALSE(myRender->ExtraViewPort);
	EXPECT_NE(std::string::npos, ourBoxText.find("The second screen could not be created."));
	ourBoxText.clear();
	myScreens->myCreateFlag = true;
	EXPECT_FALSE(Frame(true));
	EXPECT_TRUE(ourBoxText.empty());

	// "nodualscreennag": no box, the viewport still goes off.
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -nodualscreennag"));
	myRender->ExtraViewPort = true;
	myScreens->myCreateFlag = false;
	EXPECT_FALSE(Frame(true));
	EXPECT_FALSE(myRender->ExtraViewPort);
	EXPECT_TRUE(ourBoxText.empty());
}

// A screen that cannot be selected is released before the next one is made:
// never two open at once.
TEST_F(PL3D_RenderSecondScreenTest, AFailedSelectionReleasesItsScreen)
{
	EXPECT_TRUE(Frame(true));
	myScreens->mySelectFlag = false;
	EXPECT_FALSE(Frame(true));
	EXPECT_TRUE(myScreens->myOpen.empty());
	myScreens->mySelectFlag = true;
	EXPECT_TRUE(Frame(true));
	EXPECT_EQ(1u, myScreens->myOpen.size());
}

// A headless run has no monitor: the view's request opens nothing and shows
// no box, and the viewport stays on for a run with a display.
TEST_F(PL3D_RenderSecondScreenTest, WithoutAMonitorNoScreenIsWantedAndNoBoxShows)
{
	PL3D_Render::ourNoMonitorFlag = true;
	myScreens->myCreateFlag = false;
	EXPECT_FALSE(Frame(true));
	EXPECT_TRUE(ourBoxText.empty());
	EXPECT_TRUE(myRender->ExtraViewPort);
	myScreens->myCreateFlag = true;
	EXPECT_FALSE(Frame(true));
	EXPECT_TRUE(myScreens->myOpen.empty());
}

// The producer's camera manager: the tactical aids' pictures from their
// spawn until 5 s after their end (one per aid, none for the artillery
// marker), the stored positions' pictures as they come and go, and the
// clicks that move the main camera or start and stop its orbit.
#include "TVNP_ProducerCameraManager.h"

#include "PLP_CameraTestSupport.h"
#include "QC_Hash.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QI_Time.h"
#include "TVNP_ProducerCameraState.h"
#include "TVNP_ProducerDivizizarCameraWidget.h"
#include "TVNP_ProducerMegaMapCameraWidget.h"
#include "TVNP_ProducerStoredCameraWidget.h"
#include "TVNP_ProducerSupportCameraWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace
{
	TVNP_ProducerSupportEvent MakeAid(const char* aType, const char16_t* aName, f32 anEndTime, f32 anX = 300.0f)
	{
		TVNP_ProducerSupportEvent event;
		event.myTypeHash = QC_HashString(aType);
		event.myDisplayName = aName;
		event.myTeam = 1;
		event.myTarget = QC_Vector3f(anX, 20.0f, 400.0f);
		event.myStrikeDirection = QC_Vector3f(1.0f, 0.0f, 0.0f);
		event.myEndTime = anEndTime;
		event.myOwnerName = u"Ida";
		return event;
	}

	bool InGui(QG_Gui& aGui, const QG_Widget* aWidget)
	{
		return std::find(aGui.myChildren.begin(), aGui.myChildren.end(), aWidget) != aGui.myChildren.end();
	}

	class TVNP_ProducerCameraManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QI_Time::ourCurrentTime = 100.0f;
			myGui = std::make_unique<QG_Gui>("Producer");
			myManager = new TVNP_ProducerCameraManager(1, 0.0f, 0.0f, 1024.0f, 768.0f, myGui.get(), TVNP_ProducerCameraLinks());
			(void)myGui->AddWidget(myManager);
			myManager->SetMinCells(16);
			myManager->Arrange();
		}
		void TearDown() override
		{
			myGui.reset();
			QI_Time::ourCurrentTime = 0.0f;
		}

		std::unique_ptr<QG_Gui> myGui;
		TVNP_ProducerCameraManager* myManager = nullptr; // the GUI's
	};
}

TEST_F(TVNP_ProducerCameraManagerTest, AnAidsPictureLastsFromItsSpawnUntilFiveSecondsAfterItsEnd)
{
	EXPECT_EQ(TVNP_ProducerCameraManager::GetInstance(), myManager);
	ASSERT_NE(TVNP_ProducerDivizizarCameraWidget::GetInstance(), nullptr);
	EXPECT_EQ(myManager->GetWidgetCount(), 2); // the strategic map and the broadcast picture

	// The frame of the spawn: the picture is there, flashing yellow.
	myManager->AddPendingSupportEvent(MakeAid("AirStrike_NATO", u"Air strike", 110.0f));
	myManager->Draw();
	ASSERT_EQ(myManager->GetSupportWidgets().size(), 1u);
	TVNP_ProducerSupportCameraWidget* widget = myManager->GetSupportWidgets()[0];
	EXPECT_TRUE(InGui(*myGui, widget));
	EXPECT_EQ(myManager->GetPendingSupportEventCount(), 0u);
	f32 flash[4];
	widget->GetFlashColour(flash);
	EXPECT_FLOAT_EQ(flash[3], 1.0f);

	// The same aid handed in again (its end 0.3 s later), an artillery
	// marker and an aid without a name make no picture.
	myManager->AddPendingSupportEvent(MakeAid("AirStrike_NATO", u"Air strike", 110.3f));
	myManager->AddPendingSupportEvent(MakeAid("SPECIAL_ArtilleryMarker", u"Artillery", 108.0f, 500.0f));
	myManager->AddPendingSupportEvent(MakeAid("Unnamed", u"", 108.0f, 600.0f));
	myManager->Draw();
	EXPECT_EQ(myManager->GetSupportWidgets().size(), 1u);
	EXPECT_EQ(myManager->GetWidgetCount(), 3);

	// Another aid ending earlier goes first in the list.
	myManager->AddPendingSupportEvent(MakeAid("Napalm_USSR", u"Napalm", 104.0f, 700.0f));
	myManager->Draw();
	ASSERT_EQ(myManager->GetSupportWidgets().size(), 2u);
	EXPECT_FLOAT_EQ(myManager->GetSupportWidgets()[0]->GetEndTime(), 104.0f);

	// The labels count down and the picture darkens after the end.
	QC_Str<char16_t> text;
	u32 colour = 0;
	QI_Time::ourCurrentTime = 110.5f;
	ASSERT_TRUE(widget->GetLowerLabel(text, colour));
	EXPECT_EQ(std::u16string(text.GetText()), u"0.0");
	f32 tint[4];
	widget->GetTint(tint);
	EXPECT_NEAR(tint[0], 0.9f, 1e-5f);
	QI_Time::ourCurrentTime = 111.5f;
	EXPECT_FALSE(widget->GetLowerLabel(text, colour));

	// Gone 5 s after the end, not before.
	QI_Time::ourCurrentTime = 114.9f;
	myManager->Draw();
	EXPECT_EQ(myManager->GetSupportWidgets().size(), 1u);
	QI_Time::ourCurrentTime = 115.1f;
	myManager->Draw();
	EXPECT_TRUE(myManager->GetSupportWidgets().empty());
	EXPECT_FALSE(InGui(*myGui, widget));
	EXPECT_EQ(myManager->GetWidgetCount(), 2);
}

// The stored positions and the clicks need the main camera on the harbor.
class TVNP_ProducerCameraClickTest : public PLP_CameraTest
{
protected:
	void SetUp() override
	{
		PLP_CameraTest::SetUp();
		// One file per test: ctest runs the tests side by side.
		myPositions = ::testing::TempDir() + "producer_camera_positions_" +
			::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
		std::ofstream(myPositions) << "camera 0: 600.0 40.0 500.0 0.6 1.2 60.0\r\ncamera 3: 768.0 1200.0 768.0 1.5 0.0 50.0\r\n";
		MakeManager(myPositions);
		myGui = std::make_unique<QG_Gui>("Producer");
		TVNP_ProducerCameraLinks links;
		links.myCameraManager = [this] { return myManager.get(); };
		links.myCursor = [this](f32& anX, f32& aY) {
			anX = myCursorPosition[0];
			aY = myCursorPosition[1];
			return true;
		};
		links.myFocusButtonSize = [](f32& aWidth, f32& aHeight) {
			aWidth = 0.03f;
			aHeight = 0.04f;
			return true;
		};
		links.myClearCanvas = [this] { ++myCanvasClears; };
		myArray = new TVNP_ProducerCameraManager(1, 0.0f, 0.0f, 1024.0f, 768.0f, myGui.get(), links);
		(void)myGui->AddWidget(myArray);
		myArray->SetMinCells(16);
		myArray->Arrange();
	}
	void TearDown() override
	{
		myGui.reset();
		std::remove(myPositions.c_str());
		PLP_CameraTest::TearDown();
	}

	// A released left click with the pointer at (x, y) on the widget.
	bool Click(const TVNP_ProducerCameraWidget& aWidget, f32 anX, f32 aY)
	{
		myCursorPosition[0] = anX;
		myCursorPosition[1] = aY;
		QG_Event event(nullptr, nullptr);
		event.myWidgetId = aWidget.GetId();
		event.myFlags = QG_Event::FLAG_BUTTON_UP;
		return myArray->HandleEvent(event);
	}

	std::string myPositions;
	std::unique_ptr<QG_Gui> myGui;
	TVNP_ProducerCameraManager* myArray = nullptr; // the GUI's
	f32 myCursorPosition[2] = {0.0f, 0.0f};
	s32 myCanvasClears = 0;
};

TEST_F(TVNP_ProducerCameraClickTest, StoredPositionsComeAndGoAndAClickMovesTheMainCamera)
{
	// F5 and F8 from the file, the strategic-map view for the high one.
	ASSERT_NE(myArray->GetStoredCameraWidget(0), nullptr);
	ASSERT_NE(myArray->GetStoredCameraWidget(3), nullptr);
	EXPECT_EQ(myArray->GetStoredCameraWidget(1), nullptr);
	TVNP_ProducerCameraWidget& stored = *myArray->GetStoredCameraWidget(0);
	QC_Str<char16_t> label;
	u32 colour = 0;
	ASSERT_TRUE(stored.GetUpperLabel(label, colour));
	EXPECT_EQ(std::u16string(label.GetText()), u"F5");
	TVNP_ProducerCameraState state;
	ASSERT_TRUE(myArray->GetStoredCameraWidget(3)->GetCamera(state));
	EXPECT_EQ(state.myMegamapFlag, 1);
	EXPECT_EQ(stored.GetNumber(), 1); // stored positions come first

	// A click on the picture puts the main camera there and clears the
	// producer's canvas.
	EXPECT_TRUE(Click(stored, stored.myX + stored.myWidth * 0.5f, stored.myY + stored.myHeight * 0.5f));
	EXPECT_EQ(myCanvasClears, 1);
	EXPECT_NEAR(Main().GetTargetPosition().x, 600.0f, 0.01f);
	EXPECT_NEAR(Main().GetTargetPosition().z, 500.0f, 0.01f);
	EXPECT_NEAR(Main().GetHeading(), 1.2f, 1e-4f);

	// Cleared positions lose their pictures at the next update.
	ASSERT_TRUE(myManager->ClearCameraPositions());
	myArray->Draw();
	EXPECT_EQ(myArray->GetStoredCameraWidget(0), nullptr);
	EXPECT_EQ(myArray->GetStoredCameraWidget(3), nullptr);
	EXPECT_EQ(myArray->GetWidgetCount(), 2);
	// The same positions stored again bring their pictures back.
	std::ofstream(myPositions) << "camera 0: 600.0 40.0 500.0 0.6 1.2 60.0\r\n";
	myManager->LoadCameraPositions();
	myArray->Draw();
	EXPECT_NE(myArray->GetStoredCameraWidget(0), nullptr);

	// A click that hits no picture of the array passes on.
	QG_Event event(nullptr, nullptr);
	event.myWidgetId = 12345;
	event.myFlags = QG_Event::FLAG_BUTTON_UP;
	EXPECT_FALSE(myArray->HandleEvent(event));
}

// The corner button of an aid's picture starts an orbit of the main camera
// around the target owned by the picture; a second click stops it.
TEST_F(TVNP_ProducerCameraClickTest, TheCornerButtonStartsAndStopsTheOrbit)
{
	TVNP_ProducerSupportEvent event;
	event.myTypeHash = QC_HashString("AirStrike_NATO");
	event.myDisplayName = u"Air strike";
	event.myTarget = QC_Vector3f(700.0f, Ground(Main(), 700.0f, 650.0f), 650.0f);
	event.myStrikeDirection = QC_Vector3f(0.0f, 0.0f, 1.0f);
	event.myEndTime = QI_Time::ourCurrentTime + 20.0f;
	myArray->AddPendingSupportEvent(event);
	myArray->Draw();
	ASSERT_EQ(myArray->GetSupportWidgets().size(), 1u);
	TVNP_ProducerSupportCameraWidget& widget = *myArray->GetSupportWidgets()[0];

	// Its camera stands beyond the target along the strike (75 to 150 units
	// off) and above the camera floor, looking down at it against the strike.
	TVNP_ProducerCameraState state;
	ASSERT_TRUE(widget.GetCamera(state));
	EXPECT_GT(state.myPosition.z - event.myTarget.z, 50.0f);
	EXPECT_NEAR(std::cos(state.myHeading), -1.0f, 0.2f);
	EXPECT_GT(state.myPitch, 0.0f);
	EXPECT_GE(state.myPosition.y, Ground(Main(), state.myPosition.x, state.myPosition.z) - 0.01f);

	f32 button[4];
	widget.GetFocusButtonRect(button);
	const f32 x = (button[0] + button[2]) * 0.5f;
	const f32 y = (button[1] + button[3]) * 0.5f;
	EXPECT_TRUE(Click(widget, x, y));
	EXPECT_TRUE(Main().IsOrbiting());
	EXPECT_EQ(Main().GetOrbitOwner(), widget.GetId());
	EXPECT_TRUE(widget.IsMainCameraOrbitingHere());
	EXPECT_EQ(myCanvasClears, 0);

	EXPECT_TRUE(Click(widget, x, y));
	EXPECT_FALSE(Main().IsOrbiting());
	EXPECT_FALSE(widget.IsMainCameraOrbitingHere());
}

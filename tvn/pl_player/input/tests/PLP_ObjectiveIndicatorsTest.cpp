// The objective indicators over the harbor's objectives with the demo's
// settings and skin: a marker for each open objective at its point (none
// for a completed one or one without a point), the arrow at the edge for a
// target off the screen, and under the pointer the mouse-over marker with
// its rising alpha and the target text typed out letter by letter, started
// again for another text; the label placement the indicators use.
#include "PLP_PlayerViewTestSupport.h"

#include "PLP_ObjectiveIndicators.h"
#include "PLP_UIHandler.h"

#include "PLCO_DataDirectory.h"
#include "PLP_Objectives.h"
#include "PLP_ViewWidgets.h"
#include "QC_Hash.h"
#include "QG_Factory.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	using Objectives = PLP_Objectives;

	class PLP_ObjectiveIndicatorsTest : public PLP_PlayerViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			myFactory.RegisterDefaultKinds();
			PLP_RegisterViewWidgets(myFactory);
			// The GUI file's skin makes the drawer with the demo's prefabs.
			myManager = std::make_unique<QG_Manager>(myFactory);
			ASSERT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
			ASSERT_NE(QG_GuiDrawer::GetInstance(), nullptr);
			const f32 resolution[2] = { 1024.0f, 768.0f };
			myIndicators.Init(PLCO_DataDirectory::GetInstance()->GetDataRoot(), QG_GuiDrawer::GetInstance(), resolution);
			// A point's screen place is its x and z over 1000; beyond 1 it is
			// off the screen, a negative y is behind the camera.
			myFrame.myDrawer = QG_GuiDrawer::GetInstance();
			myFrame.myProject = [](const QC_Vector3f& aPoint, f32 (&aScreen)[2], bool& anOnScreenFlag) {
				aScreen[0] = aPoint.x / 1000.0f;
				aScreen[1] = aPoint.z / 1000.0f;
				anOnScreenFlag = aScreen[0] >= 0.0f && aScreen[0] <= 1.0f && aScreen[1] >= 0.0f && aScreen[1] <= 1.0f;
				return aPoint.y >= 0.0f;
			};
		}
		void TearDown() override
		{
			myView.reset();
			myManager.reset();
			PLP_PlayerViewTest::TearDown();
		}
		bool Set(PLP_Player& aView, u32 aHash, s32 aType, f32 anX, f32 aY, f32 aZ, bool aNoPositionFlag = false)
		{
			return aView.SetObjective(aHash, 0, aNoPositionFlag, -1, anX, aY, aZ, Objectives::OBJECTIVE_STATE_NEW, aType);
		}
		size_t Queued(u32 aKind) const
		{
			size_t count = 0;
			for (const QG_DrawCommand& command : QG_GuiDrawer::GetInstance()->GetQueuedCommands(false))
				count += command.myKind == aKind ? 1 : 0;
			return count;
		}

		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		PLP_ObjectiveIndicators myIndicators;
		PLP_ObjectiveIndicators::Frame myFrame;
	};
}

// Which objectives get a marker, and which of them sit at the edge with the
// arrow.
TEST_F(PLP_ObjectiveIndicatorsTest, OpenObjectivesAreMarkedAtTheirPointOrAtTheEdge)
{
	PLP_Player& view = LoadView(false);
	ASSERT_GE(myIndicators.GetKindPrefab(Objectives::OBJECTIVE_TYPE_PRIMARY, false), 0) << "the demo's marker prefab";
	struct Case
	{
		const char* myName;
		s32 myType;
		QC_Vector3f myPoint;
		bool myNoPositionFlag;
		s32 myMarkers;
		s32 myArrows;
	};
	const Case cases[] = {
		{ "holdThePier", Objectives::OBJECTIVE_TYPE_PRIMARY, QC_Vector3f(500.0f, 0.0f, 500.0f), false, 1, 0 },
		{ "saveTheLighthouse", Objectives::OBJECTIVE_TYPE_SECONDARY, QC_Vector3f(1500.0f, 0.0f, 500.0f), false, 2, 1 },
		{ "attackThePier", Objectives::OBJECTIVE_TYPE_ATTACK_CP, QC_Vector3f(500.0f, -1.0f, 500.0f), false, 2, 1 },
		{ "clearTheQuay", Objectives::OBJECTIVE_TYPE_PRIMARY, QC_Vector3f(300.0f, 0.0f, 300.0f), true, 2, 1 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		ASSERT_TRUE(Set(view, QC_HashString(c.myName), c.myType, c.myPoint.x, c.myPoint.y, c.myPoint.z, c.myNoPositionFlag));
		const size_t textures = Queued(QG_DrawCommand::KIND_TEXTURE);
		myIndicators.BeginFrame();
		myIndicators.Draw(view.GetObjectives(), myFrame);
		EXPECT_EQ(myIndicators.GetMarkerCount(), c.myMarkers);
		EXPECT_EQ(myIndicators.GetArrowCount(), c.myArrows);
		EXPECT_EQ(Queued(QG_DrawCommand::KIND_TEXTURE), textures + size_t(c.myArrows)) << "the arrow is a texture";
	}
	// A completed objective is no longer marked.
	ASSERT_TRUE(view.SetObjective(QC_HashString("holdThePier"), 0, false, -1, 0.0f, 0.0f, 0.0f,
		Objectives::OBJECTIVE_STATE_COMPLETED, Objectives::OBJECTIVE_TYPE_PRIMARY));
	myIndicators.BeginFrame();
	myIndicators.Draw(view.GetObjectives(), myFrame);
	EXPECT_EQ(myIndicators.GetMarkerCount(), 1);
}

// The pointer on a marker: the text types out one letter each 0.05 s and the
// alpha rises from 0.5 to 1 over 0.5 s; on another marker it starts again.
TEST_F(PLP_ObjectiveIndicatorsTest, ThePointerOnAMarkerTypesItsTextAndRaisesItsAlpha)
{
	PLP_Player& view = LoadView(false);
	ASSERT_TRUE(Set(view, QC_HashString("holdThePier"), Objectives::OBJECTIVE_TYPE_PRIMARY, 200.0f, 0.0f, 200.0f));
	ASSERT_TRUE(Set(view, QC_HashString("saveTheLighthouse"), Objectives::OBJECTIVE_TYPE_SECONDARY, 700.0f, 0.0f, 700.0f));
	const std::u16string pier = view.GetObjectives().GetAt(0)->myVisualisationText.empty()
		? u"Objective"
		: view.GetObjectives().GetAt(0)->myVisualisationText;
	myFrame.myPointer[0] = 0.2f;
	myFrame.myPointer[1] = 0.2f;
	struct Step
	{
		f32 myTime;
		size_t myLetters;
		f32 myAlpha;
	};
	const Step steps[] = { { 10.0f, 1, 0.5f }, { 10.12f, 3, 0.62f }, { 10.25f, 6, 0.75f }, { 11.0f, 21, 1.0f } };
	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.myTime);
		myFrame.myNow = step.myTime;
		myIndicators.BeginFrame();
		myIndicators.Draw(view.GetObjectives(), myFrame);
		EXPECT_EQ(myIndicators.GetShownText(), pier.substr(0, step.myLetters));
		EXPECT_NEAR(myIndicators.GetShownAlpha(), step.myAlpha, 1e-3f);
	}
	// Another marker starts at its first letter.
	myFrame.myPointer[0] = 0.7f;
	myFrame.myPointer[1] = 0.7f;
	myFrame.myNow = 12.0f;
	myIndicators.BeginFrame();
	myIndicators.Draw(view.GetObjectives(), myFrame);
	EXPECT_EQ(myIndicators.GetShownText().size(), 1u);
	EXPECT_NEAR(myIndicators.GetShownAlpha(), 0.5f, 1e-3f);
}

// A label's rectangle: right of, left of, below, above and inside the area;
// a text of three lines is three line heights high.
TEST_F(PLP_ObjectiveIndicatorsTest, LabelsArePlacedAtTheirAnchor)
{
	const f32 area[4] = { 0.4f, 0.4f, 0.5f, 0.6f };
	struct Case
	{
		s32 myAnchor;
		f32 myRect[4];
	};
	const Case cases[] = {
		{ 0, { 0.51f, 0.45f, 0.61f, 0.55f } },
		{ 1, { 0.29f, 0.45f, 0.39f, 0.55f } },
		{ 2, { 0.40f, 0.61f, 0.50f, 0.71f } },
		{ 3, { 0.40f, 0.29f, 0.50f, 0.39f } },
		{ 4, { 0.41f, 0.46f, 0.51f, 0.56f } },
	};
	for (const Case& c : cases)
	{
		f32 rect[4] = {};
		PLP_UIHandler::PlaceLabelRect(c.myAnchor, 0.1f, 0.1f, 0.01f, area, rect);
		for (s32 i = 0; i < 4; ++i)
			EXPECT_NEAR(rect[i], c.myRect[i], 1e-5f) << "anchor " << c.myAnchor << " side " << i;
	}
	const QG_GuiDrawer& drawer = *QG_GuiDrawer::GetInstance();
	// (The font's first measure of new letters fills its glyph cache.)
	(void)drawer.GetTextWidth(0, u"Pier\nQuay\nLighthouse", -1);
	const f32 width = drawer.GetTextWidth(0, u"Pier\nQuay\nLighthouse", -1);
	f32 one[4] = {};
	f32 three[4] = {};
	PLP_UIHandler::CreateTextLabel(drawer, 0, u"Pier", 0, 0.0f, area, one);
	PLP_UIHandler::CreateTextLabel(drawer, 0, u"Pier\nQuay\nLighthouse", 0, 0.0f, area, three);
	EXPECT_GT(one[3] - one[1], 0.0f);
	EXPECT_NEAR(three[3] - three[1], 3.0f * drawer.GetFontLineHeight(0), 1e-5f);
	EXPECT_GT(width, 0.0f);
	EXPECT_NEAR(three[2] - three[0], width, 1e-5f) << "the widest line";
}

// The tactical-aid markers' labels over an aid of the demo data's types: the
// icon (a prefab of a drawer that records what it is given), the seconds
// and the name, placed by a projection of the test's own (x and z over
// 1000, y left out) and coloured by the label's highlight.
#include "TVNP_SupportMarkerContainer.h"

#include "PL3D_Rep.h"
#include "PLCO_DemoSources.h"
#include "PLCO_SupportThing.h"
#include "PLP_RecordingUnitEffects.h"

#include "Ice.h"
#include "LogCapture.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr u32 locDiscrete = 0x80000000u;
	constexpr u32 locHighlight = 0xFFFFFFFFu;

	std::string locAid(const char* aName, const char* aPrefab)
	{
		return std::string("SupportWeapon ") + aName + R"(
{
	myProjectileType BALLISTIC
	myCategory CATEGORY_1
	myGuiName "Rockets"
	myMarkerTimeToLive 30.0
	myTargetAreaLength 40.0
	myProjectile
	{
		myHitEffect rocket_hit
	}
	myMarker
	{
		myGroundMarker models/marker.qrb
		myAirMarker )" + aPrefab + R"(
		myAirMarkerSize 2.0
		myAirMarkerHeightOffset 10.0
		myAirMarkerDiscreteColor
		{
			myA 128
			myR 0
			myG 0
			myB 0
		}
		myAirMarkerHighlightColor
		{
			myA 255
			myR 255
			myG 255
			myB 255
		}
		myVisualCounterDiscreteAlpha 0.5
		myVisualCounterColor
		{
			myA 255
			myR 255
			myG 0
			myB 0
		}
		myVisibleDistance 500.0
	}
}
)";
	}

	class RecordingDrawer : public QG_GuiDrawer
	{
	public:
		struct Icon
		{
			f32 myRect[4];
			u32 myColor;
		};
		void DrawPrefab(const f32 aRect[4], s32, u32 aColor) override { myIcons.push_back({{aRect[0], aRect[1], aRect[2], aRect[3]}, aColor}); }
		std::vector<Icon> myIcons;
	};

	struct Text
	{
		std::u16string myText;
		u32 myColor;
		bool operator==(const Text&) const = default;
	};
	void PrintTo(const Text& aText, std::ostream* anOut)
	{
		*anOut << std::string(aText.myText.begin(), aText.myText.end()) << " " << std::hex << aText.myColor;
	}

	class TVNP_SupportMarkerLabelsTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			myPreviousFolder = std::filesystem::current_path();
			PLCO_CopyDemoSources(myFolder.Path() + "/data");
			std::filesystem::current_path(myFolder.Path() + "/data");
			ZadivToIce::Install();
			std::ofstream("labels.zadiv", std::ios::binary) << "INCLUDE types/agents.zadiv\n" << locAid("rockets", "TA_Label")
															<< locAid("unknown", "NoSuchPrefab");
			std::ofstream("prefabs.zadiv", std::ios::binary) << R"(INCLUDE types/gui.zadiv
SkinPrefabs myPrefabs
{
	PLP_Prefab TA_Label
	{
		myEnd
		{
			x 64
			z 32
		}
	}
}
)";
			for (const char* name : {"labels.ice", "prefabs.ice"})
			{
				myFiles.push_back(Ice::Create(name));
				ASSERT_NE(myFiles.back(), nullptr) << myLog.Joined();
			}
			ASSERT_TRUE(myDrawer.InitPrefabs(Ice::GetMember(myFiles[1], "myPrefabs", Ice::FAIL_LOG)));
			for (const char* name : {"rockets", "unknown"})
			{
				myThings.emplace_back(PLCO_SupportThing::Create(Ice::GetMember(myFiles[0], name, Ice::FAIL_LOG)));
				ASSERT_NE(myThings.back(), nullptr) << myLog.Joined();
			}
			mySavedTime = QI_Time::ourCurrentTime;
			QI_Time::ourCurrentTime = 100.0f;
			TVNP_SupportMarkerContainer::Links links;
			links.myModels = &myModels;
			links.myLocalPlayer = []() { return 0u; };
			links.myPlayerName = [](u32 aPlayer) { return aPlayer == 0 ? u"Ada" : u"Bo"; };
			myMarkers = std::make_unique<TVNP_SupportMarkerContainer>(links, nullptr);

			myFrame.myDrawer = &myDrawer;
			myFrame.myProject = [this](const QC_Vector3f& aPoint, f32 (&aScreen)[2]) {
				myProjected.push_back(aPoint);
				aScreen[0] = aPoint.x / 1000.0f;
				aScreen[1] = aPoint.z / 1000.0f;
				return aPoint.x >= 0.0f;
			};
			myFrame.myCamera = QC_Vector3f(300.0f, 100.0f, 300.0f);
			myFrame.myPrintText = [this](const f32 (&)[4], const std::u16string& aText, u32 aColor) { myTexts.push_back({aText, aColor}); };
		}
		void TearDown() override
		{
			myMarkers.reset();
			QI_Time::ourCurrentTime = mySavedTime;
			for (Ice* file : myFiles)
				Ice::Delete(file);
			ZadivToIce::Uninstall();
			std::error_code ignored;
			std::filesystem::current_path(myPreviousFolder, ignored);
		}
		// One frame's labels (the recordings of the frame before dropped).
		void Draw()
		{
			myDrawer.myIcons.clear();
			myTexts.clear();
			myProjected.clear();
			myMarkers->DrawTexts(myFrame);
		}
		void PointAt(f32 anX, f32 aY)
		{
			myFrame.myPointer[0] = anX;
			myFrame.myPointer[1] = aY;
		}
		const PLCO_SupportThing& Rockets() const { return *myThings[0]; }
		PL3D_Rep* Rep(s32 anIndex) { return myModels.GetGenericModelRep(myMarkers->GetAt(anIndex).myModel); }

		TestTempFolder myFolder;
		std::filesystem::path myPreviousFolder;
		LogCapture myLog;
		std::vector<Ice*> myFiles;
		std::vector<std::unique_ptr<PLCO_SupportThing>> myThings;
		PLP_RecordingUnitEffects myModels;
		RecordingDrawer myDrawer;
		std::unique_ptr<TVNP_SupportMarkerContainer> myMarkers;
		TVNP_SupportMarkerContainer::TextFrame myFrame;
		std::vector<QC_Vector3f> myProjected;
		std::vector<Text> myTexts;
		f32 mySavedTime = 0.0f;
	};
}

// An own aid's label: over the middle of the target area, raised by the
// aid's height offset; the icon is the prefab's size times the marker size;
// the seconds left count down modulo a minute; pointing at the icon fades
// the highlight in over 0.25 s and types the name out at 100 characters a
// second; leaving it fades back and hides the name.
TEST_F(TVNP_SupportMarkerLabelsTest, AnOwnLabelCountsDownAndTypesItsNameWhilePointedAt)
{
	ASSERT_TRUE(myMarkers->AddNewMarker(Rockets(), 0, QC_Vector3f(300.0f, 0.0f, 300.0f), QC_Vector3f(0.0f, 0.0f, 2.0f), 75.0f, -1.0f));
	PointAt(-1000.0f, -1000.0f);
	Draw();
	ASSERT_EQ(myProjected.size(), 1u);
	EXPECT_FLOAT_EQ(myProjected[0].x, 300.0f);
	EXPECT_FLOAT_EQ(myProjected[0].y, 10.0f);
	EXPECT_FLOAT_EQ(myProjected[0].z, 320.0f);
	ASSERT_EQ(myDrawer.myIcons.size(), 1u);
	const RecordingDrawer::Icon icon = myDrawer.myIcons[0];
	const f32 width = 64.0f / f32(myDrawer.GetScreenWidth()) * 2.0f;
	const f32 height = 32.0f / f32(myDrawer.GetScreenHeight()) * 2.0f;
	EXPECT_FLOAT_EQ(icon.myRect[0], 0.3f - width / 2.0f);
	EXPECT_FLOAT_EQ(icon.myRect[1], 0.32f - height / 2.0f);
	EXPECT_FLOAT_EQ(icon.myRect[2], width);
	EXPECT_FLOAT_EQ(icon.myRect[3], height);
	EXPECT_EQ(icon.myColor, locDiscrete);
	EXPECT_EQ(myTexts, (std::vector<Text>{{u"15", 0x80FF0000u}})) << "75 s: 15 past the minute, half the counter's alpha";

	// Just outside the icon's right edge, then on it.
	PointAt(icon.myRect[0] + width * 1.01f, 0.32f);
	Draw();
	EXPECT_EQ(myMarkers->GetAt(0).myFadeInStart, -1.0f);
	PointAt(icon.myRect[0] + width * 0.99f, 0.32f);
	Draw();
	EXPECT_EQ(myMarkers->GetAt(0).myFadeInStart, 100.0f);
	QI_Time::ourCurrentTime = 100.05f;
	Draw();
	ASSERT_EQ(myTexts.size(), 2u);
	EXPECT_EQ(myTexts[0].myText, u"14");
	EXPECT_EQ(myTexts[1].myText, u"Ada -") << "five characters in 0.05 s";
	QI_Time::ourCurrentTime = 100.5f;
	Draw();
	EXPECT_EQ(myDrawer.myIcons[0].myColor, locHighlight);
	EXPECT_EQ(myTexts, (std::vector<Text>{{u"14", 0xFFFF0000u}, {u"Ada - Rockets", 0xFFFF0000u}}));

	// Away: the fade falls back over 0.25 s, the name goes at once.
	PointAt(-1000.0f, -1000.0f);
	Draw();
	QI_Time::ourCurrentTime = 100.625f;
	Draw();
	EXPECT_EQ(myDrawer.myIcons[0].myColor, 0xC0808080u) << "half way back";
	EXPECT_EQ(myTexts.size(), 1u);
	EXPECT_TRUE(Rep(0)->IsVisibleFlag()) << "the own marker stays";
	EXPECT_EQ(Rep(0)->myFadeSpeed, 0.0f);

	// The tactical-aid screen's current marker shows its whole marker time.
	myMarkers->ReplaceCurrentMarker(Rockets(), 0, QC_Vector3f(300.0f, 0.0f, 300.0f), QC_Vector3f(0.0f, 0.0f, 1.0f));
	QI_Time::ourCurrentTime = 110.0f;
	Draw();
	ASSERT_EQ(myTexts.size(), 2u);
	EXPECT_EQ(myTexts[1].myText, u"30");
}

// Another player's marker stays out of the world until its label is
// highlighted, shows while it is and fades out over 0.25 s after; pointing
// again shows it whole.
TEST_F(TVNP_SupportMarkerLabelsTest, AnotherPlayersMarkerShowsOnlyWhileItsLabelIsHighlighted)
{
	ASSERT_TRUE(myMarkers->AddNewMarker(Rockets(), 3, QC_Vector3f(300.0f, 0.0f, 300.0f), QC_Vector3f(0.0f, 0.0f, 1.0f), 75.0f, -1.0f));
	PL3D_Rep* rep = Rep(0);
	ASSERT_NE(rep, nullptr);
	PointAt(-1000.0f, -1000.0f);
	Draw();
	EXPECT_FALSE(rep->IsVisibleFlag());
	PointAt(0.3f, 0.32f);
	Draw();
	EXPECT_TRUE(rep->IsVisibleFlag());
	QI_Time::ourCurrentTime = 101.0f;
	Draw();
	EXPECT_EQ(myTexts.back().myText, u"Bo - Rockets");
	PointAt(-1000.0f, -1000.0f);
	Draw();
	EXPECT_FLOAT_EQ(rep->myFadeSpeed, -1.0f / TVNP_SupportMarkerContainer::ourMarkerFade);
	EXPECT_FALSE(rep->myDeleteWhenFadedFlag) << "the marker stays for the next highlight";
	PointAt(0.3f, 0.32f);
	Draw();
	EXPECT_TRUE(rep->IsVisibleFlag());
	EXPECT_EQ(rep->myFadeSpeed, 0.0f) << "the fade-out stops";
}

// Which labels a frame draws: none while the container is hidden, behind
// the camera, for an icon the drawer does not know, or in the world farther
// than the aid's visible distance (the strategic map shows those); the
// strategic map without its aids shows only the preview; with its aid texts
// the names show whole without a highlight. The preview shows icon and
// counter (its whole marker time), never a name.
TEST_F(TVNP_SupportMarkerLabelsTest, EachFrameDrawsTheLabelsItsViewAllows)
{
	struct Case
	{
		const char* myName;
		QC_Vector3f myPlace;
		s32 myThing;
		bool myHiddenFlag;
		bool myMapFlag;
		bool myMapAidsFlag;
		bool myMapInfoFlag;
		bool myPreviewFlag;
		std::vector<std::u16string> myTexts;
	};
	const Case cases[] = {
		{"in view", {300.0f, 0.0f, 300.0f}, 0, false, false, true, false, false, {u"15"}},
		{"hidden", {300.0f, 0.0f, 300.0f}, 0, true, false, true, false, true, {}},
		{"behind the camera", {-300.0f, 0.0f, 300.0f}, 0, false, false, true, false, false, {}},
		{"unknown icon", {300.0f, 0.0f, 300.0f}, 1, false, false, true, false, false, {}},
		{"far in the world", {900.0f, 0.0f, 300.0f}, 0, false, false, true, false, false, {}},
		{"far on the map", {900.0f, 0.0f, 300.0f}, 0, false, true, true, false, false, {u"15"}},
		{"map with aid texts", {900.0f, 0.0f, 300.0f}, 0, false, true, true, true, false, {u"15", u"Ada - Rockets"}},
		{"map without aids", {300.0f, 0.0f, 300.0f}, 0, false, true, false, true, true, {u"30"}},
		{"preview and marker", {300.0f, 0.0f, 300.0f}, 0, false, false, true, false, true, {u"30", u"15"}},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		myMarkers = std::make_unique<TVNP_SupportMarkerContainer>(TVNP_SupportMarkerContainer::Links{&myModels, {}, {}, []() { return 0u; },
																	  [](u32) { return u"Ada"; }},
			nullptr);
		ASSERT_TRUE(myMarkers->AddNewMarker(*myThings[size_t(test.myThing)], 0, test.myPlace, QC_Vector3f(0.0f, 0.0f, 1.0f), 75.0f, -1.0f));
		if (test.myPreviewFlag)
		{
			QC_Vector3f direction;
			ASSERT_TRUE(myMarkers->PreviewMarker(Rockets(), true, false, test.myPlace, test.myPlace, 0.05f, direction));
		}
		if (test.myHiddenFlag)
			myMarkers->Hide();
		myFrame.myStrategicMapFlag = test.myMapFlag;
		myFrame.myShowAidsFlag = test.myMapAidsFlag;
		myFrame.myShowAidInfoFlag = test.myMapInfoFlag;
		PointAt(-1000.0f, -1000.0f);
		Draw();
		std::vector<std::u16string> texts;
		for (const Text& text : myTexts)
			texts.push_back(text.myText);
		EXPECT_EQ(texts, test.myTexts);
		EXPECT_EQ(myDrawer.myIcons.size(), test.myTexts.empty() ? 0u : test.myPreviewFlag && test.myMapAidsFlag ? 2u : 1u);
	}
	// The unknown icon's name is looked up once, not every frame.
	TVNP_SupportMarkerContainer::Links modelsOnly;
	modelsOnly.myModels = &myModels;
	myMarkers = std::make_unique<TVNP_SupportMarkerContainer>(modelsOnly, nullptr);
	ASSERT_TRUE(myMarkers->AddNewMarker(*myThings[1], 0, QC_Vector3f(300.0f, 0.0f, 300.0f), QC_Vector3f(0.0f, 0.0f, 1.0f), 75.0f, -1.0f));
	myFrame.myStrategicMapFlag = false;
	myLog.Clear();
	for (s32 frame = 0; frame < 3; ++frame)
		Draw();
	EXPECT_EQ(myLog.CountContaining("MISSING PREFAB"), 1) << myLog.Joined();
}

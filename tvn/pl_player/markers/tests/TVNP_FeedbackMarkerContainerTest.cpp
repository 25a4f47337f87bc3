// The order feedback markers over small data: the fifteen types read from
// their members (defaults for what is missing), the instances each show
// takes, hiding, the showing time, the strategic map's own instances and
// the blink handed to another model. The effects' world makes models
// without meshes, so instances are told apart by their visibility.
#include "PLP_EffectTestSupport.h"

#include "PL3D_Rep.h"
#include "PLP_GenericModel.h"
#include "TVNP_FeedbackMarkerContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	using FeedbackMarkers = TVNP_FeedbackMarkerContainer;

	// Make writes this under the name that the INCLUDE line of each marker text refers to. The
	// member names must match those the container looks up, or its defaults would hide the
	// difference.
	const char* const locMarkerSchema = R"(
CLASS MarkerColor
{
	NUMBER myA
	NUMBER myR
	NUMBER myG
	NUMBER myB
}
CLASS FeedbackMarker
{
	FILE myMarkerMRB
	FILE myMarkerMRBMegaMap
	MarkerColor myColor
	MarkerColor myCoverColor
	DECIMAL myFadeOutTime
	DECIMAL myRadiusOffset
	DECIMAL myHeightOffset
	DECIMAL myBlinkTime
	DECIMAL myBlinkFrequency
	DECIMAL myBlinkAlpha
}
SCRIPTCLASS Components
{
	FeedbackMarker
}
)";

	// The fifteen members, each with a model and a fade of two seconds,
	// except where aReplace names a member (its whole text then).
	std::string locFeedbackComponents(const std::string& aSkipped = "", const std::string& aReplaced = "", const std::string& aText = "")
	{
		std::string text = "INCLUDE markertypes.zadiv\nComponents markers\n{\n";
		// Walks the container's own name list, so the text keeps in step with the types when one
		// is added.
		for (const char* name : FeedbackMarkers::ourMemberNames)
		{
			if (aSkipped == name)
				continue;
			// The given text is the whole body, so the usual model and fade are gone unless it
			// repeats them. The disabled type's test relies on this by giving a fade alone.
			if (aReplaced == name)
			{
				text += "\tFeedbackMarker " + aReplaced + "\n\t{\n" + aText + "\t}\n";
				continue;
			}
			text += std::string("\tFeedbackMarker ") + name + "\n\t{\n\t\tmyMarkerMRB order_marker.qrb\n\t\tmyFadeOutTime 2.0\n\t}\n";
		}
		return text + "}\n";
	}

	// Accepts a null instance or one without a rep and takes both as hidden, so the callers need
	// no tests of their own.
	bool locFeedbackVisible(const PLP_GenericModel* anInstance) { return anInstance && anInstance->GetRep() && anInstance->GetRep()->IsVisibleFlag(); }

	u32 locFeedbackVisibleCount(const std::vector<PLP_GenericModel*>& someInstances)
	{
		u32 count = 0;
		for (const PLP_GenericModel* instance : someInstances)
			count += locFeedbackVisible(instance) ? 1u : 0u;
		return count;
	}
}

class TVNP_FeedbackMarkerContainerTest : public PLP_EffectTest
{
protected:
	// Each text goes to a file of its own (a file written again within the
	// same second would not be converted again).
	std::unique_ptr<FeedbackMarkers> Make(const std::string& aText)
	{
		// The schema has to be written before the load, because the marker text includes it.
		Write("markertypes.zadiv", locMarkerSchema);
		const Ice* root = Load(("markers" + std::to_string(myFiles.size())).c_str(), aText);
		// The member name is the one given to the Components block in the text. Create hands over
		// ownership and returns null on failure, so each test has to check the pointer before use.
		return std::unique_ptr<FeedbackMarkers>(FeedbackMarkers::Create(Ice::GetMember(root, "markers", Ice::FAIL_SILENT), myContainer->GetContext()));
	}
};

TEST_F(TVNP_FeedbackMarkerContainerTest, EachTypeReadsItsMembersWithDefaultsForTheMissingOnes)
{
	const std::unique_ptr<FeedbackMarkers> markers = Make(locFeedbackComponents("", "myAttackMarker",
		"\t\tmyMarkerMRB attack.qrb\n\t\tmyMarkerMRBMegaMap attack_map.qrb\n"
		"\t\tmyColor\n\t\t{\n\t\t\tmyA 255\n\t\t\tmyR 200\n\t\t\tmyG 16\n\t\t\tmyB 8\n\t\t}\n"
		"\t\tmyCoverColor\n\t\t{\n\t\t\tmyA 128\n\t\t\tmyG 255\n\t\t}\n"
		"\t\tmyFadeOutTime 1.5\n\t\tmyRadiusOffset 0.5\n\t\tmyHeightOffset 0.25\n"
		"\t\tmyBlinkTime 3.0\n\t\tmyBlinkFrequency 2.0\n\t\tmyBlinkAlpha 0.6\n"));
	ASSERT_NE(markers, nullptr) << myLog.Joined();
	const FeedbackMarkers::MarkerType& attack = markers->GetType(FeedbackMarkers::ATTACK);
	EXPECT_EQ(attack.myModelFile, "attack.qrb");
	EXPECT_EQ(attack.myMegaMapModelFile, "attack_map.qrb");
	// The four members are packed as alpha, red, green, blue: 255, 200, 16 and 8 give FF, C8, 10
	// and 08.
	EXPECT_EQ(attack.myColor, 0xFFC81008u);
	// Red and blue are left out of the data and count as 0, so an alpha of 128 and a green of 255
	// give 80, 00, FF, 00.
	EXPECT_EQ(attack.myCoverColor, 0x8000FF00u);
	EXPECT_FLOAT_EQ(attack.myFadeOutTime, 1.5f);
	EXPECT_FLOAT_EQ(attack.myRadiusOffset, 0.5f);
	EXPECT_FLOAT_EQ(attack.myHeightOffset, 0.25f);
	EXPECT_FLOAT_EQ(attack.myBlinkTime, 3.0f);
	EXPECT_FLOAT_EQ(attack.myBlinkFrequency, 2.0f);
	EXPECT_FLOAT_EQ(attack.myBlinkAlpha, 0.6f);
	// Without colours: transparent black; without a strategic map model:
	// the world's.
	const FeedbackMarkers::MarkerType& move = markers->GetType(FeedbackMarkers::MOVE);
	EXPECT_EQ(move.myColor, 0u);
	EXPECT_EQ(move.myCoverColor, 0u);
	EXPECT_EQ(move.myMegaMapModelFile, "order_marker.qrb");
	EXPECT_FLOAT_EQ(move.myBlinkTime, 0.0f);
	// Every type starts with one hidden pair of instances, the strategic
	// map's drawn in its view.
	for (u32 type = 0; type < FeedbackMarkers::NUM_TYPES; ++type)
	{
		SCOPED_TRACE(FeedbackMarkers::ourMemberNames[type]);
		const FeedbackMarkers::MarkerType& read = markers->GetType(type);
		EXPECT_TRUE(read.myEnabledFlag);
		// Nothing has been shown yet, so this pair comes from Create itself. The first show of a
		// type therefore needs no new instance.
		ASSERT_EQ(read.myWorldInstances.size(), 1u);
		ASSERT_EQ(read.myMegaMapInstances.size(), 1u);
		EXPECT_FALSE(locFeedbackVisible(read.myWorldInstances[0]));
		EXPECT_FALSE(locFeedbackVisible(read.myMegaMapInstances[0]));
		EXPECT_NE(read.myMegaMapInstances[0]->GetRep()->myFlags & PL3D_Rep::FLAG_MEGAMAP, 0u);
		EXPECT_EQ(read.myWorldInstances[0]->GetRep()->myFlags & PL3D_Rep::FLAG_MEGAMAP, 0u);
		EXPECT_FALSE(markers->IsShowing(type));
	}
}

// A single missing member is enough to refuse the whole container, and the log has to name it.
// This differs from a member that is present but has no model, which disables its own type only.
TEST_F(TVNP_FeedbackMarkerContainerTest, NoDataOrAMissingMemberMakesNoContainer)
{
	EXPECT_EQ(FeedbackMarkers::Create(nullptr, myContainer->GetContext()), nullptr);
	EXPECT_TRUE(myLog.Contains("Cannot initialize feedback markers.")) << myLog.Joined();
	for (const char* missing : {"myMoveMarker", "myLaybridgeMarker", "myVisualCoverPositionPreviewMarker"})
	{
		SCOPED_TRACE(missing);
		// Cleared for each name, so that only the message of the current attempt can satisfy the
		// check.
		myLog.Clear();
		EXPECT_EQ(Make(locFeedbackComponents(missing)), nullptr);
		EXPECT_TRUE(myLog.Contains(missing)) << myLog.Joined();
	}
}

// The replaced member holds a fade time but no model. Not even the first pair of instances is
// made, and both ways of showing must return before they try to make one, which the empty log
// confirms.
TEST_F(TVNP_FeedbackMarkerContainerTest, ATypeWithoutAModelIsDisabledAndShowsNothing)
{
	const std::unique_ptr<FeedbackMarkers> markers = Make(locFeedbackComponents("", "myRepairMarker", "\t\tmyFadeOutTime 2.0\n"));
	ASSERT_NE(markers, nullptr) << myLog.Joined();
	EXPECT_FALSE(markers->IsEnabled(FeedbackMarkers::REPAIR));
	markers->ShowMarker(FeedbackMarkers::REPAIR, true, QC_Vector3f(10.0f, 0.0f, 10.0f), 2.0f, 0.0f, false);
	markers->ShowMarkers(FeedbackMarkers::REPAIR, false, {FeedbackMarkers::Entry(), FeedbackMarkers::Entry()});
	EXPECT_TRUE(markers->GetType(FeedbackMarkers::REPAIR).myWorldInstances.empty());
	EXPECT_FALSE(markers->IsShowing(FeedbackMarkers::REPAIR));
	EXPECT_EQ(myLog.CountContaining("generic model"), 0) << myLog.Joined();
}

TEST_F(TVNP_FeedbackMarkerContainerTest, ShowsTakeInstancesInOrderAndHidingFreesThem)
{
	const std::unique_ptr<FeedbackMarkers> markers = Make(locFeedbackComponents());
	ASSERT_NE(markers, nullptr) << myLog.Joined();
	const FeedbackMarkers::MarkerType& move = markers->GetType(FeedbackMarkers::MOVE);
	std::vector<FeedbackMarkers::Entry> three(3);
	three[1].myRadius = 4.0f;
	three[2].myRadius = -1.0f;
	// Without restart each entry takes the next free one, growing in pairs.
	markers->ShowMarkers(FeedbackMarkers::MOVE, false, three);
	// The pair from Create serves the first entry and two more are made for the others: 1 + 2 = 3.
	// The strategic map's list grows alongside, though its instances stay hidden while the map is
	// closed.
	ASSERT_EQ(move.myWorldInstances.size(), 3u);
	EXPECT_EQ(move.myMegaMapInstances.size(), 3u);
	EXPECT_EQ(locFeedbackVisibleCount(move.myWorldInstances), 3u);
	EXPECT_EQ(locFeedbackVisibleCount(move.myMegaMapInstances), 0u);
	// With all three in use the answer is the list's size, which is the index the next new
	// instance will get.
	EXPECT_EQ(markers->FirstFreeInstance(FeedbackMarkers::MOVE), 3u);
	// The radius scales the model when above 0 (with the type's offset 0).
	EXPECT_FLOAT_EQ(move.myWorldInstances[1]->GetRep()->myScale[0], 4.0f);
	// A radius of -1 is not applied, so the scale stays at 1.
	EXPECT_FLOAT_EQ(move.myWorldInstances[2]->GetRep()->myScale[0], 1.0f);
	// Each show starts the fade-out over the type's time.
	EXPECT_LT(move.myWorldInstances[0]->GetRep()->myFadeSpeed, 0.0f);
	// One shown without restart takes a fourth.
	markers->ShowMarker(FeedbackMarkers::MOVE, false, QC_Vector3f(1.0f, 0.0f, 1.0f), 1.0f, 0.0f, false);
	EXPECT_EQ(locFeedbackVisibleCount(move.myWorldInstances), 4u);
	// With restart: the others hidden, 0, 1 and 2 used again even though 0
	// still fades.
	markers->ShowMarkers(FeedbackMarkers::MOVE, true, three);
	// The restart finds enough instances in the list and makes none. Three entries leave the
	// fourth instance without one, so it must end up hidden.
	EXPECT_EQ(move.myWorldInstances.size(), 4u);
	for (u32 i = 0; i < 4; ++i)
		EXPECT_EQ(locFeedbackVisible(move.myWorldInstances[i]), i < 3) << i;
	markers->ShowMarker(FeedbackMarkers::MOVE, true, QC_Vector3f(), 1.0f, 0.0f, false);
	EXPECT_EQ(locFeedbackVisibleCount(move.myWorldInstances), 1u);
	EXPECT_TRUE(locFeedbackVisible(move.myWorldInstances[0]));
	// Hiding frees every instance.
	markers->HideAll(FeedbackMarkers::MOVE);
	EXPECT_EQ(locFeedbackVisibleCount(move.myWorldInstances), 0u);
	// Hidden instances count as free at once, although their fade-out time has not passed.
	EXPECT_EQ(markers->FirstFreeInstance(FeedbackMarkers::MOVE), 0u);
	EXPECT_FALSE(markers->IsShowing(FeedbackMarkers::MOVE));
}

TEST_F(TVNP_FeedbackMarkerContainerTest, ATypeShowsUntilItsFadeOutTimeHasPassed)
{
	const std::unique_ptr<FeedbackMarkers> markers = Make(locFeedbackComponents());
	ASSERT_NE(markers, nullptr) << myLog.Joined();
	markers->ShowMarker(FeedbackMarkers::DENIED, true, QC_Vector3f(), 3.0f, 0.0f, false);
	EXPECT_TRUE(markers->IsShowing(FeedbackMarkers::DENIED));
	// The test clock starts at 100 and the type fades in 2 seconds, so it expires at 102.
	EXPECT_FLOAT_EQ(markers->GetType(FeedbackMarkers::DENIED).myExpiryTime, 102.0f);
	SetTime(102.0f, 0.1f);
	// The expiry moment itself still counts as showing; 0.05 later it does not. The last check
	// shows that each type keeps its own expiry, as MOVE was not shown at all.
	EXPECT_TRUE(markers->IsShowing(FeedbackMarkers::DENIED));
	SetTime(102.05f, 0.05f);
	EXPECT_FALSE(markers->IsShowing(FeedbackMarkers::DENIED));
	EXPECT_FALSE(markers->IsShowing(FeedbackMarkers::MOVE));
}

TEST_F(TVNP_FeedbackMarkerContainerTest, WhileTheStrategicMapIsOpenItsOwnInstancesShow)
{
	const std::unique_ptr<FeedbackMarkers> markers = Make(locFeedbackComponents());
	ASSERT_NE(markers, nullptr) << myLog.Joined();
	const FeedbackMarkers::MarkerType& attack = markers->GetType(FeedbackMarkers::ATTACK);
	// The flag chooses which of the two lists a show takes its instances from, so it has to be set
	// before the call.
	markers->SetStrategicMapOpen(true);
	markers->ShowMarkers(FeedbackMarkers::ATTACK, false, std::vector<FeedbackMarkers::Entry>(2));
	EXPECT_EQ(locFeedbackVisibleCount(attack.myMegaMapInstances), 2u);
	EXPECT_EQ(locFeedbackVisibleCount(attack.myWorldInstances), 0u);
	// The world's instances are free while the map is shown.
	markers->SetStrategicMapOpen(false);
	EXPECT_EQ(markers->FirstFreeInstance(FeedbackMarkers::ATTACK), 0u);
	// The map is closed again here, yet its two instances must go too: hiding works on both lists
	// whatever the flag says.
	markers->HideAll(FeedbackMarkers::ATTACK);
	EXPECT_EQ(locFeedbackVisibleCount(attack.myMegaMapInstances), 0u);
}

TEST_F(TVNP_FeedbackMarkerContainerTest, ABlinkOfTheTypeStartsOnAnotherModelOnlyWithABlinkTime)
{
	const std::unique_ptr<FeedbackMarkers> markers =
		Make(locFeedbackComponents("", "myEnterUnitMarker", "\t\tmyMarkerMRB enter.qrb\n\t\tmyBlinkTime 3.0\n\t\tmyBlinkFrequency 2.0\n\t\tmyBlinkAlpha 0.6\n"));
	ASSERT_NE(markers, nullptr) << myLog.Joined();
	PL3D_Rep target;
	// MOVE has no blink time in its data, so the call must leave the pulse off.
	markers->BlinkModel(FeedbackMarkers::MOVE, &target);
	EXPECT_FALSE(target.myPulse.myOnFlag);
	markers->BlinkModel(FeedbackMarkers::ENTER_UNIT, &target);
	EXPECT_TRUE(target.myPulse.myOnFlag);
	EXPECT_FLOAT_EQ(target.myPulse.myAttenuation, 0.6f);
	// The frequency is in turns per second and the pulse in radians: 2 * 2 pi is about 12.57. The
	// end below is the clock's 100 plus the blink time of 3.
	EXPECT_FLOAT_EQ(target.myPulse.myAngularSpeed, 2.0f * 6.2831855f);
	EXPECT_FLOAT_EQ(target.myPulse.myEndTime, 103.0f);
	// A null model must be accepted even for a type that does blink.
	markers->BlinkModel(FeedbackMarkers::ENTER_UNIT, nullptr);
}

TEST_F(TVNP_FeedbackMarkerContainerTest, WithoutAVisualWorldTheTypesAreReadAndNothingShows)
{
	// The world has to be removed before Make, because Create is handed this context and would
	// otherwise make its first instances.
	myContainer->GetContext().myWorld = nullptr;
	const std::unique_ptr<FeedbackMarkers> markers = Make(locFeedbackComponents());
	ASSERT_NE(markers, nullptr) << myLog.Joined();
	// Enabled depends on the model named in the data and not on instances, so the type counts as
	// enabled although it can show nothing.
	EXPECT_TRUE(markers->IsEnabled(FeedbackMarkers::MOVE));
	markers->ShowMarkers(FeedbackMarkers::MOVE, true, std::vector<FeedbackMarkers::Entry>(2));
	markers->ShowMarker(FeedbackMarkers::MOVE, false, QC_Vector3f(), 1.0f, 0.0f, false);
	EXPECT_TRUE(markers->GetType(FeedbackMarkers::MOVE).myWorldInstances.empty());
	EXPECT_EQ(myLog.CountContaining("generic model"), 0) << myLog.Joined();
}

// The world's single-player save member on the harbor with its forests: the
// records it writes of the changed trees and the ground-darkening list, and
// what it makes of saved records, the bad ones among them.
#include "PL3D_WorldTestSupport.h"

#include "TV3D_SinglePlayerLoadAndSaver.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_WarFilter.h"

#include "PLCO_Map.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
	using Parameters = std::vector<std::pair<std::string, std::string>>;

	Parameters locParameters(const PLCO_PersistentDynamicMember& aRecord)
	{
		Parameters parameters;
		for (s32 i = 0; i < aRecord.GetParameterCount(); ++i)
			parameters.emplace_back(aRecord.GetParameterAt(i).myName.GetText(), aRecord.GetParameterAt(i).myValue.GetText());
		return parameters;
	}

	PL3D_Crater locCrater(f32 anX, f32 aZ, f32 aRadius, f32 anOuterRadius, s32 aHitEffect, s32 aBrush)
	{
		PL3D_Crater crater;
		crater.myPosition[0] = anX;
		crater.myPosition[1] = 20.0f;
		crater.myPosition[2] = aZ;
		crater.myRadius = aRadius;
		crater.myOuterRadius = anOuterRadius;
		crater.myEffectKind = aHitEffect;
		crater.myType = aBrush;
		return crater;
	}

	class TV3D_SinglePlayerLoadAndSaverTest : public PL3D_WorldTest
	{
	protected:
		PL3D_World& LoadWorldWithTrees()
		{
			PL3D_World& world = LoadWorld();
			EXPECT_TRUE(world.InitAndLoadSpeedTrees("maps/harbor/speedtree.ice"));
			TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance;
			EXPECT_NE(trees, nullptr);
			if (trees)
			{
				EXPECT_EQ(trees->GetForestCount(), 2);
				EXPECT_NE(trees->GetForest(0)->GetTree(4), nullptr);
				EXPECT_NE(trees->GetForest(1)->GetTree(2), nullptr);
			}
			EXPECT_GE(myMap->GetExplosionBrushCount(), 2);
			EXPECT_GE(myMap->GetNukeHitEffect(), 1);
			return world;
		}
		TV3D_SpeedTreeObject& Tree(s32 aForest, s32 aTree) const { return *TV3D_SpeedTree::ourInstance->GetForest(aForest)->GetTree(aTree); }
	};
}

// Two damaged trees of the harbor's forests, forest by forest, and the two
// marks the three craters made (the third lay on the first), in the order
// they were made; the untouched trees and the refused crater are not saved.
TEST_F(TV3D_SinglePlayerLoadAndSaverTest, TheSaveHoldsTheChangedTreesThenTheGroundMarksInOrder)
{
	PL3D_World& world = LoadWorldWithTrees();
	ASSERT_FALSE(HasFailure());
	TV3D_SpeedTree& trees = *TV3D_SpeedTree::ourInstance;
	ASSERT_TRUE(TV3D_SpeedTree::ApplyTreeState(1, trees, TV3D_SpeedTreeObject::FLAG_PUSHED_OVER, 2, -90));
	ASSERT_TRUE(TV3D_SpeedTree::ApplyTreeState(0, trees, TV3D_SpeedTreeObject::FLAG_DESTROYED, 4, 0));
	const s32 nuke = myMap->GetNukeHitEffect();
	world.AddCrater(locCrater(600.0f, 600.0f, 12.0f, 18.0f, 0, 0));
	world.AddCrater(locCrater(900.0f, 900.0f, 30.0f, 45.5f, nuke, 1));
	world.AddCrater(locCrater(601.0f, 600.0f, 12.0f, 18.0f, 0, 0));
	ASSERT_EQ(world.GetMapRenderer()->myGroundDarkenings.size(), 2u);

	PLCO_PersistenceDatabaseWriteLump lump(1);
	ASSERT_TRUE(world.GetLoadAndSaver().PersistDynamicMembers(lump));
	ASSERT_EQ(lump.GetDynamicMemberCount(), 4);
	const struct
	{
		const char* myType;
		u32 myKey;
		Parameters myParameters;
	} expected[] = {
		// Forest 0, tree 4: faded away whole (the second fraction 255).
		{"TreeLS", 4u * 65536u + 1u, {{"id", "262144"}, {"fl", std::to_string(s32(Tree(0, 4).myFlags))}, {"p1", "255"}}},
		// Forest 1, tree 2, fallen towards -90 degrees: 0xFFA6 in the upper half.
		{"TreeLS", 2u * 65536u + 2u, {{"id", "131073"}, {"fl", std::to_string(s32(Tree(1, 2).myFlags))}, {"p1", "-5898240"}}},
		{"TV3D_GroundDarkeningSave", 1,
			{{"pos_x", "600.000000"}, {"pos_y", "20.000000"}, {"pos_z", "600.000000"}, {"inner_rad", "12.000000"},
				{"outer_rad", "18.000000"}, {"hit_effect_index", "0"}, {"crater_brush", "0"}}},
		{"TV3D_GroundDarkeningSave", 2,
			{{"pos_x", "900.000000"}, {"pos_y", "20.000000"}, {"pos_z", "900.000000"}, {"inner_rad", "30.000000"},
				{"outer_rad", "45.500000"}, {"hit_effect_index", std::to_string(nuke)}, {"crater_brush", "1"}}},
	};
	for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
	{
		const PLCO_PersistentDynamicMember& record = lump.GetDynamicMember(i);
		EXPECT_STREQ(record.GetTypeName(), expected[i].myType) << i;
		EXPECT_EQ(record.GetKey(), expected[i].myKey) << i;
		EXPECT_EQ(locParameters(record), expected[i].myParameters) << i;
	}
	EXPECT_NE(Tree(0, 4).myFlags & TV3D_SpeedTreeObject::FLAG_DESTROYED, 0u);
	EXPECT_NE(Tree(1, 2).myFlags & TV3D_SpeedTreeObject::FLAG_PUSHED_OVER, 0u);
}

// Saved records back on a new world: the fallen tree falls again the same
// way; a mark without radii gets 4 and 4; a mark of the nuclear hit effect
// puts the "nuke" war-filter area back, one without a hit effect none.
// Records of trees the map does not have, records cut short and numbers
// that are no numbers are left out with a line, radii are clamped, indices
// the map does not have become -1; a record of another type is refused.
TEST_F(TV3D_SinglePlayerLoadAndSaverTest, SavedRecordsComeBackCheckedAgainstTheTreesAndTheMap)
{
	PL3D_World& world = LoadWorldWithTrees();
	ASSERT_FALSE(HasFailure());
	TV3D_WarFilter filter;
	const char presets[] = "[nuke]\ngrade 1\n";
	filter.ReadPresets(presets, u32(std::strlen(presets)));
	const std::string nuke = std::to_string(myMap->GetNukeHitEffect());
	const std::string pushedOver = std::to_string(s32(TV3D_SpeedTreeObject::FLAG_PUSHED_OVER));
	const struct
	{
		const char* myType;
		Parameters myParameters;
		bool myResult;
		const char* myLine; // a line the record logs, or null
		s32 myMarks; // the ground-darkening list's length after it
		s32 myAreas; // the war filter's areas after it
	} cases[] = {
		{"TreeLS", {{"id", "131073"}, {"fl", pushedOver}, {"p1", "-5898240"}}, true, nullptr, 0, 0},
		{"TreeLS", {{"id", "327683"}, {"fl", pushedOver}, {"p1", "0"}}, true, "names tree 5 of forest 3, which the map does not have", 0, 0},
		{"TreeLS", {{"id", "458753"}, {"fl", pushedOver}, {"p1", "0"}}, true, "names tree 7 of forest 1, which the map does not have", 0, 0},
		{"TreeLS", {{"id", "2"}, {"p1", "0"}}, true, "saved tree 4 is not whole", 0, 0},
		{"TV3D_GroundDarkeningSave", {{"pos_x", "600.0"}, {"pos_y", "20.0"}, {"pos_z", "600.0"}, {"crater_brush", "0"}}, true, nullptr, 1, 0},
		{"TV3D_GroundDarkeningSave",
			{{"pos_x", "900.0"}, {"pos_y", "20.0"}, {"pos_z", "900.0"}, {"inner_rad", "30"}, {"outer_rad", "5000"},
				{"hit_effect_index", nuke}, {"crater_brush", "1"}},
			true, nullptr, 2, 1},
		{"TV3D_GroundDarkeningSave", {{"pos_x", "300.0"}, {"pos_z", "300.0"}, {"inner_rad", "inf"}, {"crater_brush", "0"}}, true,
			"has inner_rad \"inf\", which is no finite number", 2, 1},
		{"TV3D_GroundDarkeningSave", {{"pos_x", "nan"}, {"pos_z", "300.0"}, {"crater_brush", "0"}}, true,
			"has pos_x \"nan\", which is no finite number", 2, 1},
		{"TV3D_GroundDarkeningSave", {{"pos_x", "300.0"}, {"pos_z", "300.0"}, {"crater_brush", "0x1"}}, true,
			"has crater_brush \"0x1\", which is no integer", 2, 1},
		{"TV3D_GroundDarkeningSave", {{"pos_x", "300.0"}, {"pos_z", "300.0"}, {"inner_rad", "9"}, {"hit_effect_index", "99"}, {"crater_brush", "0"}},
			true, "names hit effect 99, which the map does not have; taken as none", 3, 1},
		{"TV3D_GroundDarkeningSave", {{"pos_x", "1200.0"}, {"pos_z", "300.0"}, {"inner_rad", "9"}, {"crater_brush", "7"}}, true,
			"names brush 7, which the map does not have; taken as none", 3, 1},
		{"TV3D_SomethingElse", {{"pos_x", "300.0"}}, false, nullptr, 3, 1},
	};
	u32 key = 0;
	for (const auto& c : cases)
	{
		PLCO_PersistentDynamicMember record(c.myType, ++key);
		for (const auto& [name, value] : c.myParameters)
			record.AddStringParameter(name.c_str(), value.c_str());
		myLog.Clear();
		EXPECT_EQ(world.GetLoadAndSaver().CreateDynamicMember(record), c.myResult) << key;
		if (c.myLine)
			EXPECT_EQ(myLog.CountContaining(c.myLine), 1) << key << myLog.Joined();
		else
			EXPECT_EQ(myLog.CountContaining("TV3D_SinglePlayerLoadAndSaver"), 0) << key << myLog.Joined();
		EXPECT_EQ(s32(world.GetMapRenderer()->myGroundDarkenings.size()), c.myMarks) << key;
		EXPECT_EQ(filter.myAreas.Count(), c.myAreas) << key;
	}
	const TV3D_SpeedTreeObject& fallen = Tree(1, 2);
	EXPECT_NE(fallen.myFlags & TV3D_SpeedTreeObject::FLAG_PUSHED_OVER, 0u);
	EXPECT_EQ(fallen.myFallHeading, -90);
	const std::vector<MapGroundDarkening>& marks = world.GetMapRenderer()->myGroundDarkenings;
	ASSERT_EQ(marks.size(), 3u);
	EXPECT_EQ(marks[0].myHitEffectIndex, -1);
	EXPECT_EQ(marks[0].myInnerRadius, 4.0f);
	EXPECT_EQ(marks[0].myOuterRadius, 4.0f);
	EXPECT_EQ(marks[1].myInnerRadius, 30.0f);
	EXPECT_EQ(marks[1].myOuterRadius, TV3D_SinglePlayerLoadAndSaver::ourMaxRadius);
	EXPECT_EQ(marks[2].myHitEffectIndex, -1);
	EXPECT_EQ(marks[2].myPosition[1], 0.0f);
}

// Trees saved part way through their damage come back as far along: a tree
// saved while it burnt keeps its leaves' burn and its billboard's tint, one
// saved while it faded away keeps its fade (each to the byte the record
// holds), where the damage state alone would bring them back at its end.
TEST_F(TV3D_SinglePlayerLoadAndSaverTest, ATreeSavedWhileItBurntOrFadedComesBackAsFarAlong)
{
	PL3D_World& world = LoadWorldWithTrees();
	ASSERT_FALSE(HasFailure());
	TV3D_SpeedTree& trees = *TV3D_SpeedTree::ourInstance;
	const struct
	{
		s32 myForest;
		s32 myTree;
		u32 myState;
		f32 myFade;
		f32 myBurn;
	} cases[] = {
		{0, 1, TV3D_SpeedTreeObject::FLAG_BURNT, 1.0f, 0.4f},
		{0, 2, TV3D_SpeedTreeObject::FLAG_BURNT, 1.0f, 1.0f},
		{1, 0, TV3D_SpeedTreeObject::FLAG_PUSHED_OVER, 0.3f, 0.0f},
		{1, 1, TV3D_SpeedTreeObject::FLAG_PUSHED_OVER | TV3D_SpeedTreeObject::FLAG_BURNT, 0.75f, 0.2f},
	};
	struct Seen
	{
		f32 myLeafAmount;
		u32 myBillboardColor;
	};
	std::vector<Seen> seen;
	for (const auto& c : cases)
	{
		ASSERT_TRUE(TV3D_SpeedTree::ApplyTreeState(u16(c.myForest), trees, c.myState, u16(c.myTree), 45));
		TV3D_SpeedTreeObject& tree = Tree(c.myForest, c.myTree);
		tree.myFade = c.myFade;
		tree.SetBurnState(c.myBurn);
		seen.push_back({tree.myLeafAmount, tree.myBillboardColor});
	}
	PLCO_PersistenceDatabaseWriteLump lump(1);
	ASSERT_TRUE(world.GetLoadAndSaver().PersistDynamicMembers(lump));
	ASSERT_EQ(lump.GetDynamicMemberCount(), s32(std::size(cases)));
	for (const auto& c : cases)
		Tree(c.myForest, c.myTree).Reset();
	for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
		EXPECT_TRUE(world.GetLoadAndSaver().CreateDynamicMember(lump.GetDynamicMember(i))) << i;
	s32 i = 0;
	for (const auto& c : cases)
	{
		const TV3D_SpeedTreeObject& tree = Tree(c.myForest, c.myTree);
		EXPECT_NE(tree.myFlags & c.myState, 0u) << i;
		EXPECT_NEAR(tree.myFade, c.myFade, 1.0f / 255.0f) << i;
		EXPECT_NEAR(tree.myLeafAmount, seen[size_t(i)].myLeafAmount, 1.0f / 255.0f) << i;
		for (s32 shift = 0; shift < 32; shift += 8)
			EXPECT_NEAR(s32((tree.myBillboardColor >> shift) & 255u), s32((seen[size_t(i)].myBillboardColor >> shift) & 255u), 1)
				<< i << " byte " << shift / 8;
		++i;
	}
}

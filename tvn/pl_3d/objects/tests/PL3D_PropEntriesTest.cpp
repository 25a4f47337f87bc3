/*
 * Checks the parsing of named prop entries, the rotation helpers that go with their angles, and
 * the mapping of state names to damage states. An entry's name selects its role by prefix, and its
 * text is a list of fields separated by semicolons whose layout depends on that role and, for some
 * roles, on a leading type number. The rotation tests fix the sign and order conventions that
 * offsets and combined rotations must share.
 */
#include "PL3D_PropEntries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
	bool locParseEntry(const char* aName, const std::string& aText, PL3D_PartEntry& anEntry)
	{
		// The size excludes the string's terminator, so the parser has to stop by count.
		return PL3D_PartEntry::Parse(aName, reinterpret_cast<const u8*>(aText.data()), u32(aText.size()), anEntry);
	}
}

TEST(PL3D_PropEntries, EntriesAreReadByTheStartOfTheirName)
{
	struct Case
	{
		const char* myName;
		std::string myText;
		bool myResult;
		PL3D_PartEntry::Role myRole;
		s32 myType;
		const char* myGroup;
		const char* myMember;
		const char* myBone;
		f32 myNumbers[9];
	};
	// WreckFxV2 names also start with WreckFx, so the longer prefix has to win. Type 1 of that
	// role carries a bone name before the numbers, type 0 does not. Type 4, like slot type 1,
	// succeeds with nothing read after the type. A missing scale stays 1, as the six-number
	// position shows.
	const Case cases[] = {
		{"WreckFx01", "l;walls;roof;1;2;3;0.5;0.25;0;2;2;2", true, PL3D_PartEntry::ROLE_WRECK, 0, "walls", "roof", "",
			{1, 2, 3, 0.5f, 0.25f, 0, 2, 2, 2}},
		{"WreckFxV2_a", "0;l;walls;door;1;0;0;0;0;0", true, PL3D_PartEntry::ROLE_WRECK_V2, 0, "walls", "door", "",
			{1, 0, 0, 0, 0, 0, 1, 1, 1}},
		{"WreckFxV2_b", "1;l;walls;mast;top;0;1;0;3.14;0;0;1;1;1", true, PL3D_PartEntry::ROLE_WRECK_V2, 1, "walls",
			"mast", "top", {0, 1, 0, 3.14f, 0, 0, 1, 1, 1}},
		{"WreckFxV2_c", "4;whatever", true, PL3D_PartEntry::ROLE_WRECK_V2, 4, "", "", "", {0, 0, 0, 0, 0, 0, 1, 1, 1}},
		{"Positions_roof", "0;5;0;1.5;0;0", true, PL3D_PartEntry::ROLE_POSITION, 0, "", "", "", {0, 5, 0, 1.5f, 0, 0, 1, 1, 1}},
		{"Slots1", "0;l;doors;gate;0;0;4;0;0;0;1;1;1", true, PL3D_PartEntry::ROLE_SLOT, 0, "doors", "gate", "",
			{0, 0, 4, 0, 0, 0, 1, 1, 1}},
		{"Slots2", "1;l;doors;gate;0;0;4;0;0;0", true, PL3D_PartEntry::ROLE_SLOT, 1, "", "", "", {0, 0, 0, 0, 0, 0, 1, 1, 1}},
		// Case-sensitive prefixes; missing fields fail.
		{"wreckfx01", "l;walls;roof;1;2;3;0;0;0", false, PL3D_PartEntry::ROLE_NONE, 0, "", "", "", {0, 0, 0, 0, 0, 0, 1, 1, 1}},
		{"WreckFx02", "l;walls;roof;1;2", false, PL3D_PartEntry::ROLE_WRECK, 0, "walls", "roof", "", {0, 0, 0, 0, 0, 0, 1, 1, 1}},
		{"WreckFx03", "", false, PL3D_PartEntry::ROLE_WRECK, 0, "", "", "", {0, 0, 0, 0, 0, 0, 1, 1, 1}},
		{"Positions_x", "1;2", false, PL3D_PartEntry::ROLE_POSITION, 0, "", "", "", {0, 0, 0, 0, 0, 0, 1, 1, 1}},
		{"Slots3", "", false, PL3D_PartEntry::ROLE_SLOT, -1, "", "", "", {0, 0, 0, 0, 0, 0, 1, 1, 1}},
	};
	for (const Case& c : cases)
	{
		PL3D_PartEntry entry;
		EXPECT_EQ(locParseEntry(c.myName, c.myText, entry), c.myResult) << c.myName;
		EXPECT_EQ(entry.myRole, c.myRole) << c.myName;
		// A failed parse promises only its result and role: a known prefix sets the role even when
		// the fields are missing. The other columns of those rows are not compared.
		if (!c.myResult)
			continue;
		EXPECT_EQ(entry.myType, c.myType) << c.myName;
		EXPECT_EQ(entry.myGroup, c.myGroup) << c.myName;
		EXPECT_EQ(entry.myMember, c.myMember) << c.myName;
		EXPECT_EQ(entry.myBone, c.myBone) << c.myName;
		const f32 read[9] = {entry.myOffset[0], entry.myOffset[1], entry.myOffset[2], entry.myAngles[0], entry.myAngles[1],
			entry.myAngles[2], entry.myScale[0], entry.myScale[1], entry.myScale[2]};
		for (s32 i = 0; i < 9; ++i)
			EXPECT_FLOAT_EQ(read[i], c.myNumbers[i]) << c.myName << " number " << i;
	}
}

TEST(PL3D_PropEntries, TextsAreReadWithinTheirSizeAndFieldWidths)
{
	// No terminator after the entry's bytes, and a field longer than 255
	// characters.
	const char bytes[] = {'1', ';', '2', ';', '3', ';', '4', ';', '5', ';', '6', '7', '7', '7'};
	PL3D_PartEntry entry;
	// Size 11 ends right after the 6, so the last angle must be 6 and not 6777.
	ASSERT_TRUE(PL3D_PartEntry::Parse("Positions", reinterpret_cast<const u8*>(bytes), 11, entry));
	EXPECT_FLOAT_EQ(entry.myAngles[2], 6.0f);
	const std::string longField(300, 'g');
	EXPECT_FALSE(locParseEntry("WreckFx", "l;" + longField + ";m;1;2;3;4;5;6", entry));
}

TEST(PL3D_PropEntries, RotationsFollowHeadingPitchAndBank)
{
	f32 rows[3][3];
	// Heading a quarter turn: forward (row 2) along +x.
	PL3D_HPBRotation(1.5707964f, 0.0f, 0.0f, rows);
	EXPECT_NEAR(rows[2][0], 1.0f, 1e-6f);
	EXPECT_NEAR(rows[2][2], 0.0f, 1e-6f);
	EXPECT_NEAR(rows[0][2], -1.0f, 1e-6f);
	// Positive pitch looks down.
	PL3D_HPBRotation(0.0f, 0.5f, 0.0f, rows);
	EXPECT_NEAR(rows[2][1], -std::sin(0.5f), 1e-6f);
	// An offset (1, 0, 0) under the quarter heading goes to (0, 0, -1); A
	// then B is A x B.
	f32 heading[3][3], pitch[3][3], both[3][3], moved[3];
	PL3D_HPBRotation(1.5707964f, 0.0f, 0.0f, heading);
	const f32 offset[3] = {1.0f, 0.0f, 0.0f};
	// Offsets multiply as row vectors, so (1, 0, 0) picks out row 0 of the heading matrix.
	PL3D_RotateOffset(offset, heading, moved);
	EXPECT_NEAR(moved[0], 0.0f, 1e-6f);
	EXPECT_NEAR(moved[2], -1.0f, 1e-6f);
	PL3D_HPBRotation(0.0f, 0.5f, 0.0f, pitch);
	// With row vectors the left matrix acts first: pitch, then heading, must equal one call given
	// both angles. Swapping the arguments would give another rotation.
	PL3D_CombineRotations(pitch, heading, both);
	f32 direct[3][3];
	PL3D_HPBRotation(1.5707964f, 0.5f, 0.0f, direct);
	for (s32 i = 0; i < 3; ++i)
		for (s32 j = 0; j < 3; ++j)
			EXPECT_NEAR(both[i][j], direct[i][j], 1e-6f) << i << j;
}

TEST(PL3D_PropEntries, DamageStatesComeFromTheFirstFourCharacters)
{
	const struct
	{
		const char* myName;
		// State 5 is also the fallback for lower case, names that are too short and null;
		// characters after the fourth are ignored, so HUR1x is still 2.
		s32 myState;
	} cases[] = {{"STND", 0}, {"HUR0", 1}, {"HUR1x", 2}, {"HUR2", 3}, {"HUR3", 4}, {"CLOS", 5}, {"hur1", 5}, {"HU", 5},
		{nullptr, 5}};
	for (const auto& c : cases)
		EXPECT_EQ(PL3D_DamageStateOf(c.myName), c.myState) << (c.myName ? c.myName : "null");
}

/*
 * Writes short LightWave scene texts to a temporary folder, loads them through PLCO_SlotFile::Load
 * or PLCO_Slot::Create and compares the result with the numbers put in. The helpers build a scene
 * from a header and nulls, so a test can state it in one expression. The first three tests look at
 * the lists of slots and doors, the last two at the sides, bounds and marker that PLCO_Slot makes
 * of named nulls and turns into four orientations. Refused scenes are checked by the null result
 * and by the logged text, a missing file by the null result alone.
 */
#include "PLCO_Slot.h"
#include "PLCO_SlotFile.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
	std::string WriteFile(const std::string& aName, const std::string& aText)
	{
		const char* root = std::getenv("TVN_TEST_TMP");
		std::filesystem::path folder = std::filesystem::path(root ? root : "/tmp") / "PLCO_Slot";
		std::filesystem::create_directories(folder);
		const std::string path = (folder / aName).string();
		// Binary mode keeps the "\r\n" of the scene texts as they are on any platform. The stream
		// is a temporary that closes at the end of this statement, so the file is complete before
		// its path is returned. A second call with the same name replaces the earlier text.
		std::ofstream(path, std::ios::binary) << aText;
		return path;
	}

	// One null of a scene as LightWave writes it: nine channels, each value
	// the first number after "Key".
	std::string Null(const std::string& aName, float aX, float aY, float aZ, float aH = 0, float aP = 0, float aB = 0)
	{
		const float values[9] = {aX, aY, aZ, aH, aP, aB, 1, 1, 1};
		std::string text = "AddNullObject " + aName + "\r\nShowObject 6 7\r\nObjectMotion\r\nNumChannels 9\r\n";
		for (int channel = 0; channel < 9; ++channel)
		{
			// std::to_string writes a float with six decimals, so 0.125 becomes "Key 0.125000".
			// The zeros behind it are further numbers on the line that must not be taken for the
			// value.
			text += "Channel " + std::to_string(channel) + "\r\n{ Envelope\r\n  1\r\n  Key " + std::to_string(values[channel]) +
				" 0 0 0 0 0 0 0 0\r\n  Behaviors 1 1\r\n}\r\n";
		}
		return text;
	}

	// A null with only its six position and rotation keys, so that a
	// "SlotRepIndex" line can follow the last of them.
	std::string KeysOnly(const std::string& aName, float aX, float aY, float aZ)
	{
		const float values[6] = {aX, aY, aZ, 0, 0, 0};
		std::string text = "AddNullObject " + aName + "\r\n";
		for (float value : values)
			text += "  Key " + std::to_string(value) + " 0 0 0 0 0 0 0 0\r\n";
		return text;
	}

	const std::string ourHeader = "LWSC\r\n3\r\n\r\nFirstFrame 1\r\nLastFrame 60\r\n";

	struct SlotFileDeleter
	{
		void operator()(PLCO_SlotFile* aFile) const { delete aFile; }
	};
	struct SingleSlotDeleter
	{
		void operator()(PLCO_Slot* aSlot) const { delete aSlot; }
	};
}

TEST(PLCO_SlotFile, ReadsSlotsWithTheirIndexAndTextsAndDoorsInAnyCase)
{
	// Four nulls in mixed order: the two seats become slots, the two doors go to a list of their
	// own. The first word of each text line is dropped and the rest kept with its spaces, so "Anim
	// crouch low" gives "crouch low".
	const std::string path = WriteFile("unit.lws",
		ourHeader + KeysOnly("Seat", 1, 2, 3) + "SlotRepIndex 7\r\nGunner first\r\nAnim crouch low\r\n" +
			Null("door", 4, 5, 6, 1, 2, 3) + Null("Seat", -1, -2, -3, 0.5f, 0.25f, 0.125f) + Null("DOOR", 7, 8, 9));
	std::unique_ptr<PLCO_SlotFile, SlotFileDeleter> file(PLCO_SlotFile::Load(path.c_str()));
	ASSERT_TRUE(file);
	ASSERT_EQ(file->GetSlots().Count(), 2);
	ASSERT_EQ(file->GetDoors().Count(), 2);

	const PLCO_SlotFile::Slot& first = file->GetSlots()[0];
	EXPECT_EQ(first.myPosition, QC_Vector3f(1, 2, 3));
	EXPECT_EQ(first.myRepIndex, 7);
	EXPECT_STREQ(first.myText1.GetText(), "first");
	EXPECT_STREQ(first.myText2.GetText(), "crouch low");

	const PLCO_SlotFile::Slot& second = file->GetSlots()[1];
	EXPECT_EQ(second.myPosition, QC_Vector3f(-1, -2, -3));
	EXPECT_EQ(second.myRotation, QC_Vector3f(0.5f, 0.25f, 0.125f));
	// Index 7 and its texts belong to the first seat alone. A null without a "SlotRepIndex" line
	// reads -1 and empty texts, whatever an earlier null had.
	EXPECT_EQ(second.myRepIndex, -1);
	EXPECT_TRUE(second.myText1.IsEmpty());
	EXPECT_TRUE(second.myText2.IsEmpty());

	EXPECT_EQ(file->GetDoors()[0].myPosition, QC_Vector3f(4, 5, 6));
	EXPECT_EQ(file->GetDoors()[0].myRotation, QC_Vector3f(1, 2, 3));
	EXPECT_EQ(file->GetDoors()[0].myRepIndex, -1);
	EXPECT_EQ(file->GetDoors()[1].myPosition, QC_Vector3f(7, 8, 9));
}

TEST(PLCO_SlotFile, HoldsMoreSlotsThanItsFirstRoom)
{
	std::string text = ourHeader;
	// The x of a seat is its number, so slot 10 reading 10.0 shows that order and values survive
	// the growth of the list.
	for (int index = 0; index < 11; ++index)
		text += Null("Seat", float(index), 0, 0);
	std::unique_ptr<PLCO_SlotFile, SlotFileDeleter> file(PLCO_SlotFile::Load(WriteFile("many.lws", text).c_str()));
	ASSERT_TRUE(file);
	ASSERT_EQ(file->GetSlots().Count(), 11);
	EXPECT_EQ(file->GetSlots()[10].myPosition.x, 10.0f);
}

TEST(PLCO_SlotFile, RefusesMissingAndMalformedFiles)
{
	struct Case
	{
		const char* myName;
		std::string myText;
	};
	const std::string fewKeys = "AddNullObject Seat\r\nKey 1 0\r\nKey 2 0\r\nKey 3 0\r\nKey 4 0\r\nKey 5 0\r\n";
	// A seat needs six readable keys before the next null or the end of the file. In the second
	// case a full null follows, which must not lend a key to the short one before it. 99999999999
	// is beyond a signed 32-bit number, which ends at 2147483647, and -2 lies just below -1, the
	// value of a slot without an index.
	const Case cases[] = {
		{"five keys at the end", fewKeys},
		{"five keys before the next null", fewKeys + Null("Seat", 1, 2, 3)},
		{"a key that is no number", "AddNullObject Seat\r\nKey 1\r\nKey 2\r\nKey x\r\nKey 4\r\nKey 5\r\nKey 6\r\n"},
		{"an empty key", "AddNullObject Seat\r\nKey 1\r\nKey 2\r\nKey\r\nKey 4\r\nKey 5\r\nKey 6\r\n"},
		{"an index that is no number", KeysOnly("Seat", 1, 2, 3) + "SlotRepIndex seven\r\na b\r\nc d\r\n"},
		{"an index too large", KeysOnly("Seat", 1, 2, 3) + "SlotRepIndex 99999999999\r\na b\r\nc d\r\n"},
		{"an index below -1", KeysOnly("Seat", 1, 2, 3) + "SlotRepIndex -2\r\na b\r\nc d\r\n"},
		{"an index without its texts", KeysOnly("Seat", 1, 2, 3) + "SlotRepIndex 3\r\na b\r\n"},
	};
	for (const Case& c : cases)
	{
		// A capture for each case, so that a line logged for an earlier case cannot satisfy the
		// check of this one.
		LogCapture capture;
		const std::string path = WriteFile("bad.lws", ourHeader + c.myText);
		EXPECT_EQ(PLCO_SlotFile::Load(path.c_str()), nullptr) << c.myName;
		EXPECT_TRUE(capture.Contains("PLCO_SlotFile::Load()")) << c.myName;
	}
	LogCapture capture;
	EXPECT_EQ(PLCO_SlotFile::Load("/nonexistent/slot.lws"), nullptr);
}

TEST(PLCO_Slot, ReadsSidesBoundsAndMarkerAndTurnsThemByQuarterTurns)
{
	// The nulls stand in mixed case and out of side order, with the bounds apart from each other,
	// so the result must come from the names. "Lamp" matches none of them and must not add a slot.
	const std::string path = WriteFile("house.lws",
		ourHeader + Null("MIN", 0, 0, 0) + Null("Z+", 1, 0, 2) + Null("x-", 3, 1, 4) + Null("Z-", 5, 0, 6) + Null("X+", 7, 0, 8) +
			Null("Lamp", 9, 9, 9) + Null("MAX", 4, 2, 6) + Null("Marker", 0, 1.5f, 0));
	std::unique_ptr<PLCO_Slot, SingleSlotDeleter> slot(PLCO_Slot::Create(path.c_str()));
	ASSERT_TRUE(slot);
	EXPECT_STREQ(slot->GetFileName(), path.c_str());
	// -1 and 4 are the nearest values outside the four orientations; both give null.
	EXPECT_EQ(slot->GetRep(-1), nullptr);
	EXPECT_EQ(slot->GetRep(4), nullptr);

	// Sizes and the place of the first slot of each side, per orientation.
	struct Expected
	{
		float mySize[3];
		QC_Vector3f mySides[4];
	};
	// The sides run Z+, X-, Z-, X+. One turn takes (x, z) to (-z, x) and moves a slot to the next
	// side: the X+ slot (7, 0, 8) becomes (-8, 0, 7) on side 0 of orientation 1. So side s of
	// orientation o holds side (s - o) mod 4 of the file. Sizes in x and z change places on odd
	// orientations, 4 by 6 becoming 6 by 4.
	const Expected expected[4] = {
		{{4, 2, 6}, {{1, 0, 2}, {3, 1, 4}, {5, 0, 6}, {7, 0, 8}}},
		{{6, 2, 4}, {{-8, 0, 7}, {-2, 0, 1}, {-4, 1, 3}, {-6, 0, 5}}},
		{{4, 2, 6}, {{-5, 0, -6}, {-7, 0, -8}, {-1, 0, -2}, {-3, 1, -4}}},
		{{6, 2, 4}, {{4, 1, -3}, {6, 0, -5}, {8, 0, -7}, {2, 0, -1}}},
	};
	for (s32 orientation = 0; orientation < 4; ++orientation)
	{
		const PLCO_Slot::RotatedRep* rep = slot->GetRep(orientation);
		ASSERT_NE(rep, nullptr);
		EXPECT_EQ(rep->mySlotsPerSide, 1) << orientation;
		EXPECT_EQ(rep->mySizeX, expected[orientation].mySize[0]) << orientation;
		EXPECT_EQ(rep->mySizeY, expected[orientation].mySize[1]) << orientation;
		EXPECT_EQ(rep->mySizeZ, expected[orientation].mySize[2]) << orientation;
		EXPECT_EQ(rep->myMarkerHeight, 1.5f) << orientation;
		for (s32 side = 0; side < PLCO_Slot::NUM_SIDES; ++side)
		{
			ASSERT_EQ(rep->mySides[side].Count(), 1) << orientation << " " << side;
			const QC_Vector3f& p = rep->mySides[side][0];
			const QC_Vector3f& want = expected[orientation].mySides[side];
			// A turn about y may leave rounding errors in x and z, so these get a tolerance; y is
			// not touched by it and is compared exactly.
			EXPECT_NEAR(p.x, want.x, 1e-5f) << orientation << " " << side;
			EXPECT_EQ(p.y, want.y) << orientation << " " << side;
			EXPECT_NEAR(p.z, want.z, 1e-5f) << orientation << " " << side;
		}
	}
}

TEST(PLCO_Slot, RefusesInconsistentSlotFilesWithTheirMessage)
{
	struct Case
	{
		const char* myName;
		std::string myText;
		const char* myMessage;
	};
	const std::string bounds = Null("MIN", 0, 0, 0) + Null("MAX", 4, 2, 6);
	// The messages stop at the opening quote because the path behind it depends on the temporary
	// folder. Without bounds the log gives 0.0 for both ends of x, the value they hold when no
	// null sets them. A side may have no slots at all, but sides that have some must agree in
	// number, hence the refusal of two against one.
	const Case cases[] = {
		{"two Z+ and one X-", bounds + Null("Z+", 1, 0, 1) + Null("Z+", 2, 0, 1) + Null("X-", 0, 0, 1),
			"PLCO_Slot::RotatedRep::Init(): mismatched slot count in slot file '"},
		{"no slots", bounds + Null("Lamp", 1, 1, 1), "PLCO_Slot::RotatedRep::Init(): no slots in slot file '"},
		{"flat in x", Null("MIN", 1, 0, 0) + Null("MAX", 1, 2, 6) + Null("Z+", 1, 0, 1),
			"PLCO_Slot::RotatedRep::Init(): max.x (1.0) <= min.x (1.0) in slot file '"},
		{"upside down in y", Null("MIN", 0, 3, 0) + Null("MAX", 4, 2, 6) + Null("Z+", 1, 0, 1),
			"PLCO_Slot::RotatedRep::Init(): max.y (2.0) <= min.y (3.0) in slot file '"},
		{"no bounds", Null("Z+", 1, 0, 1), "PLCO_Slot::RotatedRep::Init(): max.x (0.0) <= min.x (0.0) in slot file '"},
		{"flat in z", Null("MIN", 0, 0, 6) + Null("MAX", 4, 2, 6) + Null("Z+", 1, 0, 1),
			"PLCO_Slot::RotatedRep::Init(): max.z (6.0) <= min.z (6.0) in slot file '"},
		{"a null without its position", bounds + "AddNullObject Z+\r\nKey 1\r\nKey 2\r\n", "PLCO_Slot::RotatedRep::Init()"},
	};
	for (const Case& c : cases)
	{
		LogCapture capture;
		const std::string path = WriteFile("badhouse.lws", ourHeader + c.myText);
		EXPECT_EQ(PLCO_Slot::Create(path.c_str()), nullptr) << c.myName;
		EXPECT_TRUE(capture.Contains(c.myMessage)) << c.myName;
	}
	LogCapture capture;
	EXPECT_EQ(PLCO_Slot::Create("/nonexistent/house.lws"), nullptr);
}

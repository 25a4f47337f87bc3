// Ground wrecks of the demo map made from the deck ground model, and the
// depth of deformed ground under a collision object. Expected values are
// worked out here from the rules: a cell under the deck rises by the deck's
// height above the ground there, a texel of 127 + 127 x min(rise / 8, 1)
// becomes the change texel - 128, and the margin is the sum of the four
// tuning counts + 1.
#include "PLCO_Map.h"

#include "PLCO_DemoMapFixture.h"

#include "PLCO_ConsoleDefaults.h"
#include "PLCO_Directory.h"
#include "PLCO_MapOverlay.h"
#include "PLCO_UserFolderFixture.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Matrix33.h"
#include "TVNO_CollisionInstance.h"
#include "TVNO_CollisionObject_Sphere.h"
#include "TVNO_GetYObject.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
	// The deck model: a flat quad from -10 to 10 on x and -4 to 4 on z, 2
	// above its origin.
	constexpr float locDeckHalfX = 10.0f;
	constexpr float locDeckHalfZ = 4.0f;
	constexpr float locDeckTop = 2.0f;

	const char* const locModelExpands = "Ground.ObjectWreckGetYModelExpands";
	const char* const locModelBlurs = "Ground.ObjectWreckGetYModelBlurs";
	const char* const locTextureExpands = "Ground.ObjectWreckTextureExpands";
	const char* const locTextureBlurs = "Ground.ObjectWreckTextureBlurs";
	const char* const locDebugWrite = "Ground.ObjectWreckDebugWriteMapsToDisk";

	std::string DeckPath()
	{
		return std::string(TVN_GROUND_FIXTURES) + "/deck.lwo";
	}

	// The deck placed unturned at aPosition; deleted with the holder.
	struct Deck
	{
		explicit Deck(const QC_Vector3f& aPosition)
			: myPosition(aPosition)
			, myObject(TVNO_GetYObject::CreateInstanceFromAngles(0.0f, 0.0f, 0.0f, DeckPath().c_str(), aPosition))
		{
		}
		~Deck() { TVNO_GetYObject::DeleteInstance(myObject); }

		QC_Vector3f myPosition;
		TVNO_GetYObject* myObject;
	};

	// Puts the tuning values back to their defaults however a test ends.
	struct TuningGuard
	{
		TuningGuard() { PLCO_ConsoleDefaults::Reset(); }
		~TuningGuard() { PLCO_ConsoleDefaults::Reset(); }
	};

	std::string WreckName(const char* aModel, s32 aColumn, s32 aRow)
	{
		return std::string(aModel) + "_pos(" + std::to_string(aColumn) + "," + std::to_string(aRow) + ")";
	}

	// The cell a world coordinate falls into, for the coordinates off the
	// cell lines used here.
	s32 CellOf(float aCoordinate)
	{
		return s32(std::floor(aCoordinate / 3.0f));
	}
}

// The texel the rule gives cell (aX, aZ) for the deck at aDeck: 127 unless
// the deck covers the cell's point and lies more than 0.1 above the ground.
static s32 ExpectedTexel(const PLCO_Map& aMap, const QC_Vector3f& aDeck, s32 aX, s32 aZ)
{
	const float x = 3.0f * float(aX);
	const float z = 3.0f * float(aZ);
	if (std::fabs(x - aDeck.x) >= locDeckHalfX || std::fabs(z - aDeck.z) >= locDeckHalfZ)
		return 127;
	const float rise = aDeck.y + locDeckTop - std::max(aMap.GetGroundY(x, z, false, false), 0.0f);
	if (!(rise > 0.1f))
		return 127;
	return 127 + s32(127.0f * std::min(rise / 8.0f, 1.0f));
}

static std::set<s32> SetTiles(const PLCO_MapOverlay& anOverlay)
{
	std::set<s32> tiles;
	for (s32 k = 0; k < 64; ++k)
	{
		if (anOverlay.myChangedTiles[k] != 0)
			tiles.insert(k);
	}
	return tiles;
}

TEST_F(DemoMap, AGroundObjectRaisesTheCellsUnderItsSurfaceTowardsIt)
{
	TuningGuard tuning;
	// On the hill's flank the ground falls by 1 per cell along x: 62.5 at
	// column 358 down to 57.5 at column 363. The deck covers columns 358 to
	// 363 and rows 200 and 201.
	struct Case
	{
		const char* myLabel;
		float myDeckHeight;
		s32 myTextureExpands;
		s32 myTextureBlurs;
		// Blocks of 64 x 64 cells the rectangle with its margins touches.
		std::set<s32> myTiles;
	};
	const Case cases[] = {
		// Top at 62: column 358 stays (0.5 below), the others rise 0.5 to 4.5.
		// Margin 4: columns 349 to 370 (block 5), rows 191 to 208 (blocks 2, 3).
		{"low deck, default filters", 60.0f, 1, 2, {5 + 8 * 2, 5 + 8 * 3}},
		// Top at 70: rises of 7.5 to 12.5, from column 359 on at full strength.
		// Margin 1: rows 197 to 202 (block 3 only).
		{"high deck, no texture filters", 68.0f, 0, 0, {5 + 8 * 3}},
		{"negative counts read as none", 68.0f, -3, -7, {5 + 8 * 3}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myLabel);
		ASSERT_TRUE(PLCO_ConsoleDefaults::SetInt(locTextureExpands, c.myTextureExpands));
		ASSERT_TRUE(PLCO_ConsoleDefaults::SetInt(locTextureBlurs, c.myTextureBlurs));
		const bool filteredFlag = c.myTextureExpands > 0 || c.myTextureBlurs > 0;
		const s32 margin = std::max(c.myTextureExpands, 0) + std::max(c.myTextureBlurs, 0) + 1;
		Deck deck(QC_Vector3f(1081.5f, c.myDeckHeight, 601.5f));
		ASSERT_NE(deck.myObject, nullptr);
		PLCO_MapOverlay* wreck = myMap->GetGroundWreck(deck.myPosition, *deck.myObject, "deck.lwo");
		ASSERT_NE(wreck, nullptr);
		EXPECT_EQ(wreck->myKind, PLCO_MapOverlay::KIND_GROUND_WRECK);
		EXPECT_EQ(wreck->myName, WreckName("deck.lwo", 360, 200));
		EXPECT_EQ(wreck->myLargestChange, 96);
		EXPECT_EQ(SetTiles(*wreck), c.myTiles);

		// The rectangle runs from the deck's low cell - margin to its high
		// cell + margin, exclusive; the crop keeps the rising cells' bounds
		// widened by the margin inside it.
		const s32 rectLow[2] = {CellOf(1071.5f) - margin, CellOf(597.5f) - margin};
		const s32 rectHigh[2] = {CellOf(1091.5f) + margin - 1, CellOf(605.5f) + margin - 1};
		s32 risingLow[2] = {1 << 20, 1 << 20};
		s32 risingHigh[2] = {-1, -1};
		for (s32 z = rectLow[1]; z <= rectHigh[1]; ++z)
			for (s32 x = rectLow[0]; x <= rectHigh[0]; ++x)
				if (ExpectedTexel(*myMap, deck.myPosition, x, z) > 127)
				{
					risingLow[0] = std::min(risingLow[0], x);
					risingLow[1] = std::min(risingLow[1], z);
					risingHigh[0] = std::max(risingHigh[0], x);
					risingHigh[1] = std::max(risingHigh[1], z);
				}
		ASSERT_GE(risingHigh[0], 0);
		const s32 first[2] = {std::max(risingLow[0] - margin, rectLow[0]), std::max(risingLow[1] - margin, rectLow[1])};
		const s32 last[2] = {std::min(risingHigh[0] + margin, rectHigh[0]), std::min(risingHigh[1] + margin, rectHigh[1])};
		ASSERT_EQ(wreck->myFirstColumn, first[0]);
		ASSERT_EQ(wreck->myFirstRow, first[1]);
		ASSERT_EQ(wreck->myWidth, last[0] - first[0] + 1);
		ASSERT_EQ(wreck->myHeight, last[1] - first[1] + 1);
		ASSERT_NE(wreck->myTextureMask, nullptr);

		for (s32 row = 0; row < wreck->myHeight; ++row)
			for (s32 column = 0; column < wreck->myWidth; ++column)
			{
				const s32 x = wreck->myFirstColumn + column;
				const s32 z = wreck->myFirstRow + row;
				SCOPED_TRACE(testing::Message() << "cell " << x << ", " << z);
				const s32 k = column + row * wreck->myWidth;
				const s32 texel = ExpectedTexel(*myMap, deck.myPosition, x, z);
				EXPECT_EQ(wreck->myChanges[k], texel - 128);
				const s32 mask = wreck->myTextureMask[k];
				if (!filteredFlag)
				{
					EXPECT_EQ(mask, texel > 127 ? 255 : 0);
				}
				else
				{
					// One expansion (to the four neighbours) and two 3 x 3
					// blurs reach no further than 3 cells from a rising one,
					// and keep every rising cell above 0.
					s32 nearest = 1 << 20;
					for (s32 dz = -4; dz <= 4; ++dz)
						for (s32 dx = -4; dx <= 4; ++dx)
							if (ExpectedTexel(*myMap, deck.myPosition, x + dx, z + dz) > 127)
								nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dz)));
					if (texel > 127)
					{
						EXPECT_GT(mask, 0);
					}
					if (nearest > 3)
					{
						EXPECT_EQ(mask, 0);
					}
				}
			}
		wreck->Release();
		EXPECT_EQ(PLCO_MapOverlay::FindCached(WreckName("deck.lwo", 360, 200).c_str()), nullptr);
	}
	// Every rising cell but column 358 of the low deck, and the high deck's
	// full-strength cells, were checked above; make sure both kinds occur.
	Deck high(QC_Vector3f(1081.5f, 68.0f, 601.5f));
	EXPECT_EQ(ExpectedTexel(*myMap, high.myPosition, 363, 200), 254);
	EXPECT_LT(ExpectedTexel(*myMap, high.myPosition, 358, 200), 254);
	EXPECT_EQ(ExpectedTexel(*myMap, QC_Vector3f(1081.5f, 60.0f, 601.5f), 358, 200), 127);
}

TEST_F(DemoMap, ARegisteredWreckRaisesTheGroundByAtMostItsLargestChange)
{
	TuningGuard tuning;
	Deck deck(QC_Vector3f(1081.5f, 68.0f, 601.5f));
	ASSERT_NE(deck.myObject, nullptr);
	PLCO_MapOverlay* wreck = myMap->GetGroundWreck(deck.myPosition, *deck.myObject, "deck.lwo");
	ASSERT_NE(wreck, nullptr);
	const float before = myMap->GetGroundY(3.0f * 363.0f, 600.0f, false, false);
	myMap->AddOverlay(wreck);
	for (s32 step = 0; step < 8; ++step)
		Step();
	EXPECT_TRUE(wreck->myFinishedFlag);
	// Column 363 asks for +126 (a 12.5 rise), the limit of 96 gives 6 units.
	EXPECT_EQ(myMap->GetOffset(363, 200), 96);
	EXPECT_FLOAT_EQ(myMap->GetGroundY(3.0f * 363.0f, 600.0f, false, false), before + 6.0f);
	// A cell the deck does not cover holds -1: one sixteenth lower.
	EXPECT_EQ(myMap->GetOffset(wreck->myFirstColumn, wreck->myFirstRow), -1);
	wreck->Release();
}

TEST_F(DemoMap, TheSameModelAtTheSameCellSharesOneWreck)
{
	TuningGuard tuning;
	Deck deck(QC_Vector3f(1081.5f, 68.0f, 601.5f));
	// Another place in cell (360, 200).
	Deck moved(QC_Vector3f(1082.4f, 68.0f, 602.4f));
	ASSERT_NE(deck.myObject, nullptr);
	ASSERT_NE(moved.myObject, nullptr);
	PLCO_MapOverlay* first = myMap->GetGroundWreck(deck.myPosition, *deck.myObject, "deck.lwo");
	PLCO_MapOverlay* again = myMap->GetGroundWreck(moved.myPosition, *moved.myObject, "deck.lwo");
	PLCO_MapOverlay* other = myMap->GetGroundWreck(deck.myPosition, *deck.myObject, "other.lwo");
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(again, first);
	EXPECT_EQ(first->myReferenceCount, 2);
	ASSERT_NE(other, nullptr);
	EXPECT_NE(other, first);
	EXPECT_EQ(other->myName, WreckName("other.lwo", 360, 200));
	again->Release();
	first->Release();
	other->Release();
	EXPECT_EQ(PLCO_MapOverlay::FindCached(WreckName("deck.lwo", 360, 200).c_str()), nullptr);
}

TEST_F(DemoMap, AnObjectThatRaisesNoCellOrBadInputGivesNoWreck)
{
	TuningGuard tuning;
	const float notANumber = std::numeric_limits<float>::quiet_NaN();
	struct Case
	{
		const char* myLabel;
		QC_Vector3f myDeck;
		QC_Vector3f myPlace;
		const char* myModel;
		const char* myError;
	};
	const Case cases[] = {
		// The deck's top at 2 lies deep below the flank at 57 to 63.
		{"below the ground", {1081.5f, 0.0f, 601.5f}, {1081.5f, 0.0f, 601.5f}, "deck.lwo", nullptr},
		{"beside the grid", {-200.0f, 300.0f, -200.0f}, {-200.0f, 300.0f, -200.0f}, "deck.lwo", nullptr},
		{"no model name", {1081.5f, 68.0f, 601.5f}, {1081.5f, 68.0f, 601.5f}, nullptr, "no model name"},
		{"place not a number", {1081.5f, 68.0f, 601.5f}, {notANumber, 0.0f, 600.0f}, "deck.lwo", "is not a number"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myLabel);
		myLog.Clear();
		Deck deck(c.myDeck);
		ASSERT_NE(deck.myObject, nullptr);
		EXPECT_EQ(myMap->GetGroundWreck(c.myPlace, *deck.myObject, c.myModel), nullptr);
		if (c.myError)
		{
			EXPECT_EQ(myLog.CountContaining(c.myError), 1) << myLog.Joined();
		}
		else
		{
			EXPECT_TRUE(myLog.Lines().empty()) << myLog.Joined();
		}
	}
	EXPECT_EQ(PLCO_MapOverlay::FindCached(WreckName("deck.lwo", 360, 200).c_str()), nullptr);
	EXPECT_EQ(PLCO_MapOverlay::FindCached(WreckName("deck.lwo", 0, 0).c_str()), nullptr);
}

TEST_F(DemoMap, AWreckAtTheGridsEdgeMarksOnlyItsOwnTiles)
{
	TuningGuard tuning;
	// Far above every ground; the deck reaches past the last column (512),
	// and the margin of 4 past the grid.
	struct Case
	{
		const char* myLabel;
		QC_Vector3f myDeck;
		std::set<s32> myTiles;
	};
	const Case cases[] = {
		// Columns and rows 503 to 512: the last block both ways.
		{"corner", {1533.0f, 200.0f, 1533.0f}, {63}},
		// Columns 503 to 512 of rows 191 to 208: block column 7 of rows 2, 3.
		{"right side", {1533.0f, 200.0f, 601.5f}, {7 + 8 * 2, 7 + 8 * 3}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myLabel);
		Deck deck(c.myDeck);
		ASSERT_NE(deck.myObject, nullptr);
		PLCO_MapOverlay* wreck = myMap->GetGroundWreck(deck.myPosition, *deck.myObject, "deck.lwo");
		ASSERT_NE(wreck, nullptr);
		EXPECT_EQ(SetTiles(*wreck), c.myTiles);
		// The fields behind the flags are untouched.
		EXPECT_FALSE(wreck->myNegligibleFlag);
		EXPECT_EQ(wreck->myDeepestOffset, 0);
		EXPECT_EQ(wreck->myFirstColumn + wreck->myWidth, 513);
		EXPECT_LE(wreck->myFirstRow + wreck->myHeight, 513);
		// Column 512 lies under the deck and rises fully.
		EXPECT_EQ(wreck->myChanges[(512 - wreck->myFirstColumn) + (CellOf(c.myDeck.z) - wreck->myFirstRow) * wreck->myWidth], 126);
		wreck->Release();
	}
}

TEST_F(DemoMap, TheDebugImagesOfAWreckStayInTheUserTempFolder)
{
	TuningGuard tuning;
	const char* root = std::getenv("TVN_TEST_TMP");
	std::string pattern = std::string(root && root[0] ? root : "/tmp") + "/wreckXXXXXX";
	std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
	ASSERT_NE(mkdtemp(pattern.data()), nullptr);
	const std::filesystem::path base = pattern;
	const std::filesystem::path documents = base / "documents";
	std::filesystem::create_directories(documents);
	ScopedVariable documentsVariable("XDG_DOCUMENTS_DIR", documents.c_str());
	PLCO_Directory::SetProductNames();
	ASSERT_TRUE(PLCO_ConsoleDefaults::SetFlag(locDebugWrite, true));

	Deck deck(QC_Vector3f(1081.5f, 68.0f, 601.5f));
	ASSERT_NE(deck.myObject, nullptr);
	PLCO_MapOverlay* wreck = myMap->GetGroundWreck(deck.myPosition, *deck.myObject, "../../escape/deck.lwo");
	ASSERT_NE(wreck, nullptr);
	// The cache keeps the name as given.
	EXPECT_EQ(wreck->myName, WreckName("../../escape/deck.lwo", 360, 200));
	wreck->Release();

	// Every byte but letters, digits, '.', '_' and '-' became '_', and the
	// second of two dots too.
	const std::filesystem::path temp = documents / "Torvane" / "temp";
	const std::string stem = ".__.__escape_deck.lwo_pos(360,200)";
	std::set<std::string> written;
	for (const auto& entry : std::filesystem::recursive_directory_iterator(base))
		if (entry.is_regular_file())
			written.insert(entry.path().string());
	EXPECT_EQ(written, (std::set<std::string>{(temp / (stem + ".tga")).string(), (temp / (stem + "_tex.tga")).string()}));

	// The value image covers the whole rectangle: columns 353 to 366, rows
	// 195 to 204; the deck lifts column 363 of row 200 fully.
	QC_Image* values = QC_ImageFactory::LoadImage((temp / (stem + ".tga")).c_str(), 8, -1, -1);
	ASSERT_NE(values, nullptr);
	EXPECT_EQ(values->myWidth, 14);
	EXPECT_EQ(values->myHeight, 10);
	EXPECT_EQ(values->myData[(363 - 353) + (200 - 195) * 14], 254);
	EXPECT_EQ(values->myData[0], 127);
	QC_Image::Delete(values);
	EXPECT_FALSE(std::filesystem::exists(documents / "escape"));
	std::error_code ignored;
	std::filesystem::remove_all(base, ignored);
}

TEST(PLCO_ConsoleDefaults, KnowsTheWreckTuningAndRefusesOtherNames)
{
	LogCapture log(LogCapture::BOTH_TABLES, LogCapture::FRAMED_ERRORS);
	PLCO_ConsoleDefaults::Reset();
	EXPECT_EQ(PLCO_ConsoleDefaults::GetInt(locModelExpands), 0);
	EXPECT_EQ(PLCO_ConsoleDefaults::GetInt(locModelBlurs), 0);
	EXPECT_EQ(PLCO_ConsoleDefaults::GetInt(locTextureExpands), 1);
	EXPECT_EQ(PLCO_ConsoleDefaults::GetInt(locTextureBlurs), 2);
	EXPECT_FALSE(PLCO_ConsoleDefaults::GetFlag(locDebugWrite));
	EXPECT_FALSE(log.Contains("PLCO_ConsoleDefaults"));

	EXPECT_TRUE(PLCO_ConsoleDefaults::SetInt(locTextureBlurs, 5));
	EXPECT_EQ(PLCO_ConsoleDefaults::GetInt(locTextureBlurs), 5);
	EXPECT_FALSE(PLCO_ConsoleDefaults::SetInt("Ground.NoSuchValue", 1));
	EXPECT_TRUE(log.Contains("no variable 'Ground.NoSuchValue'"));
	EXPECT_FALSE(PLCO_ConsoleDefaults::SetFlag(locTextureBlurs, true));
	EXPECT_EQ(PLCO_ConsoleDefaults::GetInt(locDebugWrite), 0);
	EXPECT_TRUE(log.Contains("is of another type"));
	EXPECT_EQ(PLCO_ConsoleDefaults::GetInt(nullptr), 0);
	PLCO_ConsoleDefaults::Reset();
	EXPECT_EQ(PLCO_ConsoleDefaults::GetInt(locTextureBlurs), 2);
}

TEST_F(DemoMap, TheDeformationDepthCountsOnlyCellsTheObjectCovers)
{
	const QC_Vector3f centre(900.0f, 0.0f, 600.0f);
	ASSERT_NO_FATAL_FAILURE(DigCrater(centre));

	// Radius 30 reaches 10 cells around cell (300, 200).
	const s32 everywhere[4] = {0, 0, 512, 512};
	// The deepest offset among the cells whose point lies within aReach of
	// (aX, aZ) on the ground plane; 0 when none does.
	auto expectedDepth = [&](float aX, float aZ, float aReach) {
		bool anyFlag = false;
		s32 smallest = 0;
		for (s32 z = 190; z <= 210; ++z)
			for (s32 x = 290; x <= 310; ++x)
			{
				if (std::hypot(3.0f * float(x) - aX, 3.0f * float(z) - aZ) > aReach)
					continue;
				smallest = anyFlag ? std::min(smallest, s32(myMap->GetOffset(x, z))) : s32(myMap->GetOffset(x, z));
				anyFlag = true;
			}
		return float(-smallest) / 16.0f;
	};
	const float deepest = myMap->GetDeformationDepth(centre, 30.0f, everywhere);
	EXPECT_FLOAT_EQ(deepest, expectedDepth(900.0f, 600.0f, 1000.0f));

	// A sphere of radius 3 counts the cells within 3 + 7.5 of its centre,
	// when the centre lies level with the instance's origin.
	const QC_Matrix33 quarterTurn(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);
	struct Case
	{
		const char* myLabel;
		QC_Vector3f mySphere;
		QC_Vector3f myOrigin;
		bool myTurnedFlag;
		bool myCountsFlag;
		// The sphere's centre in the world.
		float myX;
		float myZ;
	};
	const Case cases[] = {
		{"on the crater's rim", {0.0f, 0.0f, 0.0f}, {912.0f, 40.0f, 624.0f}, false, true, 912.0f, 624.0f},
		// Turned a quarter: the model's x runs along the world's z.
		{"turned, off its origin", {24.0f, 0.0f, 0.0f}, {912.0f, 40.0f, 600.0f}, true, true, 912.0f, 624.0f},
		{"below the origin's height", {0.0f, -20.0f, 0.0f}, {912.0f, 40.0f, 624.0f}, false, false, 0.0f, 0.0f},
		{"far away", {0.0f, 0.0f, 0.0f}, {300.0f, 40.0f, 300.0f}, false, false, 0.0f, 0.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myLabel);
		TVNO_CollisionInstance instance(new TVNO_CollisionObject_Sphere(c.mySphere, 3.0f, 0));
		instance.SetPosition(c.myOrigin);
		if (c.myTurnedFlag)
			instance.SetTransform(quarterTurn);
		const float depth = myMap->GetDeformationDepth(centre, 30.0f, everywhere, &instance);
		if (c.myCountsFlag)
		{
			EXPECT_FLOAT_EQ(depth, expectedDepth(c.myX, c.myZ, 10.5f));
			EXPECT_LT(depth, deepest);
		}
		else
		{
			EXPECT_FLOAT_EQ(depth, 0.0f);
		}
	}
}

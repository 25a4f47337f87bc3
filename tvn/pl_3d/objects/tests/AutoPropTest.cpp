/*
 * Checks where ground props are placed, when they are left out, how their weight maps change and
 * how they are batched and coloured for drawing. The fixture supplies a small flat ground, one
 * shared triangle mesh and helpers that add weight maps and prop types. A typical case sets the
 * ground, adds a weight map and a type that refers to it by index, calls Collect for a camera and
 * then reads the instance lists or calls Draw. Drawing goes to a recording renderer, whose call
 * list and vertex bytes are inspected afterwards. Cases that need a clean start replace the
 * AutoProp and must set its ground again.
 */
#include "AutoProp.h"

#include "LogCapture.h"
#include "QC_Image.h"
#include "QR_Console.h"
#include "QR_MeshTestSupport.h"
#include "QR_TemplateObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace
{
	// A 16 x 16 ground, flat at height 10 (samples of 5120), all of it
	// playable, water at 0.
	class AutoPropTest : public QR_MeshFixture
	{
	protected:
		enum : s32
		{
			SIZE = 16,
		};

		void SetUp() override
		{
			QR_MeshFixture::SetUp();
			// A sample of 5120 stands for height 10, so 512 steps make one unit.
			myHeights.assign(SIZE * SIZE, 5120);
			myProps = std::make_unique<AutoProp>();
			SetGround(0.0f);
			// The first vertex is at the origin, which lets the colour test read a prop's position
			// straight from its first vertex.
			myMesh = MakeMesh("autoproptest_rock", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
		}
		void TearDown() override
		{
			// The props go before the fixture's own mesh reference and before the base fixture is
			// torn down.
			myProps.reset();
			QR_Mesh::Release(myMesh);
			QR_MeshFixture::TearDown();
		}

		void SetGround(f32 aWaterLevel)
		{
			// The corners are indices, so the far one is SIZE - 1 = 15.
			const s32 playable[4] = {0, 0, SIZE - 1, SIZE - 1};
			myProps->SetGround(myHeights.data(), SIZE, SIZE, aWaterLevel, playable);
		}
		// An 8-bit weight map of the ground's size, every texel aWeight.
		s32 AddWeights(u8 aWeight, s32 aSize = SIZE)
		{
			// Eight bits per texel make the image aSize x aSize bytes, which is the size filled
			// below.
			QC_Image* image = QC_Image::Create(8, aSize, aSize);
			std::memset(image->myData, aWeight, size_t(aSize) * size_t(aSize));
			// The size test looks for "other" in the log and asks for "weights" again by name.
			return myProps->AddWeightmap(image, aSize == SIZE ? "weights" : "other");
		}
		AutoPropType* AddType(s32 aDistribution, s32 aPerTile, s32 aWeightMap, f32 aFadeDistance = 100.0f,
			bool anAlphaTestFlag = false)
		{
			// Handed to AutoProp by AddType, yet still reached through the returned pointer: the
			// batch and colour tests change its mesh or tint after it was added.
			AutoPropType* type = new AutoPropType();
			type->myDistribution = aDistribution;
			type->SetPropsPerTile(aPerTile);
			type->myWeightMapIndex = aWeightMap;
			type->myAlphaTestFlag = anAlphaTestFlag;
			type->SetFadeDistances(aFadeDistance, 0.0f, 0.0f);
			// The type's mesh list gets a reference of its own, leaving the fixture's for
			// TearDown.
			QR_Mesh::AddRef(myMesh);
			type->myMeshes.push_back(myMesh);
			myProps->AddType(type);
			return type;
		}
		// The props collected whose position lies in the block of cells
		// (aColumn, aRow) .. (+2, +2), widened by the spread.
		std::vector<std::array<f32, 2>> PropsNear(s32 aList, f32 aMinX, f32 aMinZ, f32 aMaxX, f32 aMaxZ) const
		{
			std::vector<std::array<f32, 2>> props;
			for (s32 i = 0; i < myProps->GetInstanceCount(aList); ++i)
			{
				const AutoPropInstance& instance = myProps->GetInstance(aList, i);
				// The lower edges are included and the upper ones are not, so a prop on a shared
				// edge belongs to one block.
				if (instance.myPosition[0] >= aMinX && instance.myPosition[0] < aMaxX && instance.myPosition[2] >= aMinZ
					&& instance.myPosition[2] < aMaxZ)
					props.push_back({instance.myPosition[0], instance.myPosition[2]});
			}
			return props;
		}

		std::vector<u16> myHeights;
		std::unique_ptr<AutoProp> myProps;
		QR_Mesh* myMesh = nullptr;
	};

	// Above the middle of the ground: cells are 3 units wide, so 24 is cell 8 of 16, and height 30
	// is 20 above the surface.
	const f32 locAutoPropCamera[3] = {24.0f, 30.0f, 24.0f};
}

TEST_F(AutoPropTest, PropsStandWhereTheCellSeedPutsThem)
{
	// Expected positions worked out by hand from the placement rule (seed
	// ((row x 16 + column) x 13 x 7921 + 1) & 0xFFFF, 17 x i per prop): full
	// weight and 8 props per tile give trunc(0.275 x 4 x 8 + 0.25) = 9 props,
	// 3 in the first quadrant and 2 in each other.
	struct Case
	{
		s32 myDistribution;
		s32 myPerTile;
		f32 myBlock[2]; // lowest x and z of the block
		std::vector<std::array<f32, 2>> myPositions;
	};
	const Case cases[] = {
		{AutoPropType::SPREAD, 8, {3.0f, 3.0f},
			{{3.3680f, 4.0811f}, {3.4156f, 4.6702f}, {3.9737f, 4.3342f}, {6.8398f, 4.9082f}, {7.8867f, 5.3024f},
				{4.8620f, 6.9019f}, {4.5883f, 6.3669f}, {8.5634f, 6.4326f}, {8.1598f, 6.3092f}}},
		{AutoPropType::EVEN, 8, {9.0f, 15.0f},
			{{10.2851f, 17.3351f}, {10.5680f, 15.5180f}, {11.3816f, 16.3316f}, {13.7754f, 17.8254f},
				{13.2675f, 15.2175f}, {10.3448f, 20.3948f}, {10.3130f, 18.2630f}, {13.2465f, 20.2965f},
				{13.3885f, 18.3385f}}},
		// SNAP keeps at most 4 per tile: one at each quadrant's corner.
		{AutoPropType::SNAP, 10, {9.0f, 9.0f}, {{9.0f, 9.0f}, {12.0f, 9.0f}, {9.0f, 12.0f}, {12.0f, 12.0f}}},
	};
	for (const Case& c : cases)
	{
		// A new AutoProp keeps the previous case's type out of the lists. The ground comes before
		// the weight map, whose size is checked against it.
		myProps = std::make_unique<AutoProp>();
		SetGround(0.0f);
		AddType(c.myDistribution, c.myPerTile, AddWeights(255));
		myProps->Collect(locAutoPropCamera, nullptr);
		// A block is two cells, 6 units, on a side. The window starts 0.3 lower to catch props
		// spread over the edge: a block at 3 is searched from 2.7 up to 9.
		const std::vector<std::array<f32, 2>> props = PropsNear(AutoProp::LIST_BLENDED, c.myBlock[0] - 0.3f,
			c.myBlock[1] - 0.3f, c.myBlock[0] + 6.0f, c.myBlock[1] + 6.0f);
		// The loop below indexes both lists together, so unequal sizes must stop the test. The
		// order counts too: quadrant by quadrant, as listed.
		ASSERT_EQ(props.size(), c.myPositions.size()) << c.myDistribution;
		for (size_t i = 0; i < props.size(); ++i)
		{
			// The tolerance matches expected values written with four decimals.
			EXPECT_NEAR(props[i][0], c.myPositions[i][0], 1e-3f) << c.myDistribution << " prop " << i;
			EXPECT_NEAR(props[i][1], c.myPositions[i][1], 1e-3f) << c.myDistribution << " prop " << i;
		}
	}
}

TEST_F(AutoPropTest, FlyingAwayAndBackShowsTheSameProps)
{
	AddType(AutoPropType::SPREAD, 8, AddWeights(200));
	myProps->Collect(locAutoPropCamera, nullptr);
	const auto before = PropsNear(AutoProp::LIST_BLENDED, 0.0f, 0.0f, 100.0f, 100.0f);
	// The ground ends at 48 units, so this camera is hundreds of units away, well beyond the fade
	// distance of 100.
	const f32 away[3] = {500.0f, 30.0f, 500.0f};
	EXPECT_EQ(myProps->Collect(away, nullptr), 0);
	myProps->Collect(locAutoPropCamera, nullptr);
	// The positions are compared exactly: a cell must produce the same numbers each time it is
	// collected, not merely close ones.
	EXPECT_EQ(PropsNear(AutoProp::LIST_BLENDED, 0.0f, 0.0f, 100.0f, 100.0f), before);
	// Two empty lists would also be equal, so the first collection must have found something.
	EXPECT_FALSE(before.empty());
}

TEST_F(AutoPropTest, NoPropStandsInWaterBeyondItsFadeOrWhereTheWeightIsZero)
{
	struct Case
	{
		const char* myName;
		f32 myWaterLevel;
		u8 myWeight;
		f32 myFadeDistance;
		bool myPropsFlag;
	};
	// Each later case changes one thing from the dry ground: water at 12 covers the surface at 10,
	// the weight drops to 0, or the fade distance shrinks to 10.
	const Case cases[] = {
		{"dry ground", 0.0f, 255, 100.0f, true},
		{"ground under water", 12.0f, 255, 100.0f, false},
		{"no weight", 0.0f, 0, 100.0f, false},
		{"camera beyond the fade", 0.0f, 255, 10.0f, false},
	};
	for (const Case& c : cases)
	{
		myProps = std::make_unique<AutoProp>();
		SetGround(c.myWaterLevel);
		AddType(AutoPropType::SPREAD, 8, AddWeights(c.myWeight), c.myFadeDistance);
		// The camera is 30 units above the surface, inside a fade distance of 100 and outside one
		// of 10.
		const f32 high[3] = {24.0f, 40.0f, 24.0f};
		EXPECT_EQ(myProps->Collect(high, nullptr) > 0, c.myPropsFlag) << c.myName;
	}
}

TEST_F(AutoPropTest, AFullListEndsTheFramesCollection)
{
	// 32 props per tile on a 16 x 16 ground is far more than 1024.
	AddType(AutoPropType::SPREAD, 32, AddWeights(255), 200.0f, true);
	// The two types differ in their alpha test flag and so feed different lists. By the placement
	// rule above, 32 per tile at full weight give trunc(35.2 + 0.25) = 35 props a block, so 30
	// blocks are enough to pass 1024.
	AddType(AutoPropType::SPREAD, 32, AddWeights(255), 100.0f, false);
	myProps->Collect(locAutoPropCamera, nullptr);
	const s32 tested = myProps->GetInstanceCount(AutoProp::LIST_ALPHA_TESTED);
	const s32 blended = myProps->GetInstanceCount(AutoProp::LIST_BLENDED);
	// Either list may be the one that fills up; the test does not depend on which type is
	// collected first.
	EXPECT_TRUE(tested == AutoProp::MAX_INSTANCES || blended == AutoProp::MAX_INSTANCES) << tested << " " << blended;
	EXPECT_LE(tested, s32(AutoProp::MAX_INSTANCES));
	EXPECT_LE(blended, s32(AutoProp::MAX_INSTANCES));
}

TEST_F(AutoPropTest, WeightMapsOfAnotherSizeThanTheGroundAreRefused)
{
	LogCapture log;
	// The refused map must not use up an index: the next one accepted still gets 0.
	EXPECT_EQ(AddWeights(255, SIZE * 2), -1);
	EXPECT_TRUE(log.Contains("Prop appearance map other is 32 x 32")) << log.Joined();
	EXPECT_EQ(AddWeights(255), 0);
	EXPECT_EQ(myProps->AddUniqueWeightmap("weights"), 0); // already loaded
	EXPECT_EQ(myProps->AddUniqueWeightmap("maps/none/missing_weights.tga"), -1);
	EXPECT_TRUE(log.Contains("AutoProp::Init(): Prop appearance map maps/none/missing_weights.tga not found."));
}

TEST_F(AutoPropTest, ACraterClearsTheWeightsInsideAndThinsThemToItsRim)
{
	const s32 map = AddWeights(255);
	// Crater at (24, 10, 24) (cell 8, 8 on the ground), inner radius 5,
	// outer 10.
	const f32 crater[5] = {24.0f, 10.0f, 24.0f, 5.0f, 10.0f};
	myProps->RemoveAroundCrater(crater);
	const QC_Image* image = myProps->GetWeightMap(map);
	// Rows follow one another in the image. The lambda reads through the same image pointer
	// throughout, so it also sees the changes made by the second crater.
	auto weight = [&](s32 aColumn, s32 aRow) { return image->myData[aRow * SIZE + aColumn]; };
	const struct
	{
		s32 myColumn, myRow;
		u8 myWeight;
	} cases[] = {
		{8, 8, 0}, // centre
		{9, 8, 0}, // 3 units: inside the inner radius
		{10, 8, 51}, // 6 units: 255 x 0.2
		{5, 8, 204}, // 9 units: 255 x 0.8
		{8, 5, 204},
		{11, 8, 255}, // the columns end before trunc(34 / 3 + 0.5)
		{3, 8, 255}, // 15 units: outside
		{2, 2, 255},
	};
	for (const auto& c : cases)
		EXPECT_EQ(weight(c.myColumn, c.myRow), c.myWeight) << c.myColumn << ", " << c.myRow;
	// Weights that fall below 32 become 0: 255 x (5.2 - 5) / 5 would be 10.
	std::memset(myProps->GetWeightMap(map)->myData, 255, SIZE * SIZE);
	// Moves the centre along z only, leaving cell (8, 8) just outside the inner radius.
	const f32 offset[5] = {24.0f, 10.0f, 18.8f - 0.0f, 5.0f, 10.0f};
	myProps->RemoveAroundCrater(offset);
	EXPECT_EQ(weight(8, 8), 0); // 5.2 units from the centre
}

TEST_F(AutoPropTest, DarkGroundClearsTheWeightsOfChangedBlocksOnly)
{
	const s32 map = AddWeights(255);
	std::vector<u8> darkness(512 * 512, 0);
	// Darkness and weights are matched by column and row, although their row lengths are 512 and
	// 16: this texel belongs to the weight at (3, 3).
	darkness[3 * 512 + 3] = 200;
	darkness[3 * 512 + 4] = 32; // not above 32
	u8 changed[64] = {};
	// With no block marked as changed, even a dark texel must leave its weight alone.
	myProps->ClearUnderDarkening(darkness.data(), 512, changed);
	EXPECT_EQ(myProps->GetWeightMap(map)->myData[3 * SIZE + 3], 255);
	changed[0] = 1;
	myProps->ClearUnderDarkening(darkness.data(), 512, changed);
	EXPECT_EQ(myProps->GetWeightMap(map)->myData[3 * SIZE + 3], 0);
	EXPECT_EQ(myProps->GetWeightMap(map)->myData[3 * SIZE + 4], 255);
}

TEST_F(AutoPropTest, AMeshLargerThanOneBatchIsRefused)
{
	LogCapture log;
	// One vertex over the limit of 2048, while three indices are far below theirs, so the vertex
	// count alone causes the refusal.
	std::vector<QR_MeshTestPosition> positions(2049, QR_MeshTestPosition{0, 0, 0});
	QR_Mesh* big = MakeMesh("autoproptest_bigrock", positions, {0, 1, 2});
	QR_TemplateObject* model = QR_TemplateObject::CreateEmpty("models/autoproptest/bigrock.qrb");
	ASSERT_NE(model, nullptr);
	model->myBones = new QR_TemplateBone[1];
	model->myBoneCount = 1;
	model->myBones[0].myMesh = big; // the template takes the reference
	AutoPropType type;
	EXPECT_FALSE(myProps->AddVariation(type, "models/autoproptest/bigrock.qrb"));
	// A refused mesh must not be left in the type's list.
	EXPECT_TRUE(type.myMeshes.empty());
	EXPECT_TRUE(log.Contains("mesh of 2049 vertices and 3 indices exceeds the batch of 2048 and 8192")) << log.Joined();
	// A model that cannot be loaded is refused as well, with a message of its own.
	EXPECT_FALSE(myProps->AddVariation(type, "models/autoproptest/missing.qrb"));
	EXPECT_TRUE(log.Contains("MAPTEAM: Autoprop: Failed to get model: models/autoproptest/missing.qrb."));
	// The big mesh needs no release here because its reference went to the template.
	QR_TemplateObject::Release(model);
}

TEST_F(AutoPropTest, DrawingStartsANewBatchWhenAPropWouldOverflowIt)
{
	ASSERT_TRUE(myRender.ReserveDynamicVertexBuffer(AutoProp::BATCH_VERTICES * AutoProp::VERTEX_SIZE));
	ASSERT_TRUE(myRender.ReserveDynamicIndexBuffer(AutoProp::BATCH_INDICES));
	// Two such meshes make 2000 vertices and fit a batch of 2048; a third would make 3000, hence
	// two props per draw.
	std::vector<QR_MeshTestPosition> positions(1000, QR_MeshTestPosition{0, 0, 0});
	QR_Mesh* large = MakeMesh("autoproptest_largerock", positions, {0, 1, 2});
	const struct
	{
		QR_Mesh* myMesh;
		s32 myPropsPerDraw; // props of one batch of 2048 vertices
	} cases[] = {{myMesh, 1000}, {large, 2}};
	for (const auto& c : cases)
	{
		myProps = std::make_unique<AutoProp>();
		SetGround(0.0f);
		AutoPropType* type = AddType(AutoPropType::SPREAD, 8, AddWeights(255));
		// The type holds one reference per listed mesh, so the swap adds one for the new mesh and
		// gives back the old one's.
		QR_Mesh::AddRef(c.myMesh);
		QR_Mesh::Release(type->myMeshes[0]);
		type->myMeshes[0] = c.myMesh;
		const s32 collected = myProps->Collect(locAutoPropCamera, nullptr);
		ASSERT_GT(collected, 0);
		// Leaves only the calls made by Draw to be counted.
		myRender.Calls().clear();
		const f32 down[3] = {0.0f, -1.0f, 0.0f};
		EXPECT_EQ(myProps->Draw(locAutoPropCamera, down), collected);
		s32 draws = 0;
		// rfind from position 0 succeeds only on a prefix, and the comparison adds 1 or 0 to the
		// count.
		for (const std::string& call : myRender.Calls())
			draws += call.rfind("DrawIndexedVertexBuffer", 0) == 0;
		// Rounds up, since a last, partly filled batch is drawn too: 9 props at 2 per draw take (9
		// + 1) / 2 = 5 draws.
		EXPECT_EQ(draws, (collected + c.myPropsPerDraw - 1) / c.myPropsPerDraw) << c.myPropsPerDraw;
	}
	// Drops the type's reference to the large mesh before the test's own is released.
	myProps.reset();
	QR_Mesh::Release(large);
}

TEST_F(AutoPropTest, TheStatisticsCommandReportsDrawnPropsAndMemory)
{
	// The statistics are static and shared with other tests, so they are put back at the end.
	const AutoProp::Statistics saved = AutoProp::ourStatistics;
	// The byte counts are chosen to print as round figures: 2 x 1048576 is 2.0mb and a quarter of
	// 1048576 is 0.25mb.
	AutoProp::ourStatistics = {12, 36, 2 * 1048576, 1048576 / 4};
	char buffer[QR_Console::TEXT_SIZE] = "";
	EXPECT_TRUE(AutoProp::StatisticsCommand(buffer));
	EXPECT_STREQ(buffer, "AutoProps: rendered props: 12 (verts: 36) MeshMem(2.0mb) TexMem(0.25mb)");
	AutoProp::ourStatistics = saved;
}

namespace
{
	// A ground whose colour changes along x: red grows, green and blue fixed.
	u32 locStripedGround(f32 anX, f32 /*aZ*/)
	{
		// Red reaches 255 only at x = 63.75, past the ground's end at 48, so it keeps changing
		// over the whole ground. At x = 24 it is 96, giving 0xFF604020.
		const u32 red = u32(std::clamp(anX * 4.0f, 0.0f, 255.0f));
		return 0xFF000000u | (red << 16) | (0x40u << 8) | 0x20u;
	}
}

TEST_F(AutoPropTest, PropsTakeTheGroundsColourWhenTheirTypeAsksForIt)
{
	ASSERT_TRUE(myRender.ReserveDynamicVertexBuffer(AutoProp::BATCH_VERTICES * AutoProp::VERTEX_SIZE));
	ASSERT_TRUE(myRender.ReserveDynamicIndexBuffer(AutoProp::BATCH_INDICES));
	const AutoProp::GroundColourLookup saved = AutoProp::ourGroundColour;
	// The ground tints a prop only when a lookup is set and the type asks for it; the other two
	// cases lack one of these and expect white.
	const struct
	{
		AutoProp::GroundColourLookup myLookup;
		bool myUseGroundFlag;
		bool myGroundTintsFlag;
	} cases[] = {{&locStripedGround, true, true}, {&locStripedGround, false, false}, {nullptr, true, false}};
	for (const auto& c : cases)
	{
		AutoProp::ourGroundColour = c.myLookup;
		myProps = std::make_unique<AutoProp>();
		SetGround(0.0f);
		// Two per tile give trunc(2.2 + 0.25) = 2 props a block, few enough for one batch, so prop
		// i starts at vertex 3 x i in the buffer.
		AutoPropType* type = AddType(AutoPropType::SPREAD, 2, AddWeights(255));
		type->myUseGroundColorFlag = c.myUseGroundFlag;
		const s32 tint[3] = {100, 150, 200};
		std::memcpy(type->myTint, tint, sizeof(tint));
		const s32 collected = myProps->Collect(locAutoPropCamera, nullptr);
		ASSERT_GT(collected, 1);
		const f32 down[3] = {0.0f, -1.0f, 0.0f};
		ASSERT_EQ(myProps->Draw(locAutoPropCamera, down), collected);
		const auto* buffer = static_cast<const QR_RecordingVertexBuffer*>(myRender.myDynamicVertexBuffer);
		std::set<u32> reds;
		for (s32 i = 0; i < collected; ++i)
		{
			// Each prop's first vertex is the mesh's origin: the prop's position.
			const u8* vertex = buffer->myData.data() + size_t(i) * 3 * AutoProp::VERTEX_SIZE;
			f32 position[3];
			u32 colour;
			std::memcpy(position, vertex, sizeof(position));
			// The colour follows the three position floats, 12 bytes in. Copying avoids reading
			// the byte buffer through a pointer of another type.
			std::memcpy(&colour, vertex + 12, sizeof(colour));
			const u32 ground = c.myGroundTintsFlag ? locStripedGround(position[0], position[2]) : 0xFFFFFFFFu;
			// Brightness of the ground, scaled so that white gives 3. At x = 24 the stripes give
			// 70.08 x 3 / 255 = 0.824, which turns the tint 100 into 82; on white 100 becomes 300
			// and is clamped to 255.
			const f32 b = (0.3f * f32((ground >> 16) & 0xFF) + 0.59f * f32((ground >> 8) & 0xFF) + 0.11f * f32(ground & 0xFF))
				* 3.0f / 255.0f;
			for (s32 channel = 0; channel < 3; ++channel)
			{
				const u32 expected = u32(std::clamp(s32(f32(tint[channel]) * b), 0, 255));
				// Channel 0 is red at bit 16, then green at 8 and blue at 0.
				EXPECT_EQ((colour >> (16 - 8 * channel)) & 0xFF, expected) << "prop " << i << " channel " << channel;
			}
			// The alpha byte is masked off, so that only a difference in colour adds an entry.
			reds.insert(colour & 0xFFFFFFu);
		}
		// Tinted by the ground, the props differ along x; on white, all alike.
		EXPECT_EQ(reds.size() > 1, c.myGroundTintsFlag);
	}
	AutoProp::ourGroundColour = saved;
}

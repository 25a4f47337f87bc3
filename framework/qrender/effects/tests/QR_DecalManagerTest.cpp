// The decal manager on a flat landscape patch: the clipped square and its
// atlas coordinates, the fade by age and by camera distance, the forced
// fade-out near a point, the memory estimate, decals that go with their
// model, and a frame that skips a decal too large for a batch and still
// draws the others (recording renderer).
#include "QR_DecalManager.h"
#include "QR_MainObject.h"
#include "QR_RecordingRender.h"

#include "LogCapture.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
	// A 10 x 10 patch on the ground (y up) of two triangles facing up.
	const f32 DECAL_PATCH[] = {-5, 0, -5, -5, 0, 5, 5, 0, -5, 5, 0, 5};
	const u16 DECAL_PATCH_INDICES[] = {0, 1, 2, 3, 2, 1};
	const f32 DECAL_FULL_ATLAS[2][2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};

	class QR_DecalManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			mySavedTime = QI_Time::ourCurrentTime.load();
			QI_Time::ourCurrentTime = 100.0f;
			ASSERT_TRUE(QR_DecalManager::Create());
			myManager = QR_DecalManager::ourManager;
			mySet = myManager->AddDecalSetWithInstance(nullptr, nullptr);
		}
		void TearDown() override
		{
			QR_DecalManager::Destroy();
			QI_Time::ourCurrentTime = mySavedTime;
		}
		bool AddAt(f32 anX, f32 aZ, f32 aSize, f32 aLifetime, s32 aKey = 7,
			const f32 (&anAtlas)[2][2] = DECAL_FULL_ATLAS)
		{
			const f32 start[3] = {anX, 10.0f, aZ};
			const f32 end[3] = {anX, -10.0f, aZ};
			return myManager->AddGroundDecal(mySet, start, end, DECAL_PATCH, DECAL_PATCH_INDICES, 6, aKey, aSize,
				anAtlas[0], anAtlas[1], aLifetime);
		}
		QR_Decal& Only()
		{
			QR_DecalSet* set = myManager->FindSet(mySet);
			return *set->myGroups.at(0)->myDecals.at(0);
		}
		f32 mySavedTime = 0.0f;
		QR_DecalManager* myManager = nullptr;
		s32 mySet = -1;
	};
}

TEST_F(QR_DecalManagerTest, AFlatGroundDecalIsASquareOfItsSizeWithUAndVFromZeroToOne)
{
	struct SquareCase
	{
		f32 myX, myZ, mySize;
		f32 myAtlas[2][2];
	};
	// Off the patch's diagonal and across it; a part of an atlas.
	const SquareCase cases[] = {
		{-2.0f, -2.5f, 1.0f, {{0.0f, 0.0f}, {1.0f, 1.0f}}},
		{0.3f, 0.2f, 2.0f, {{0.0f, 0.0f}, {1.0f, 1.0f}}},
		{1.0f, -1.0f, 3.0f, {{0.5f, 0.25f}, {0.75f, 0.5f}}},
	};
	for (const SquareCase& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.myX << "," << c.myZ << " size " << c.mySize);
		myManager->RemoveKeyFromAllSets(7);
		ASSERT_TRUE(AddAt(c.myX, c.myZ, c.mySize, -1.0f, 7, c.myAtlas));
		const QR_Decal& decal = Only();
		ASSERT_FALSE(decal.myIndices.empty());
		ASSERT_EQ(decal.myIndices.size() % 3, 0u);
		f32 area = 0.0f;
		for (size_t t = 0; t < decal.myIndices.size(); t += 3)
		{
			const QR_DecalVertex& a = decal.myVertices[decal.myIndices[t]];
			const QR_DecalVertex& b = decal.myVertices[decal.myIndices[t + 1]];
			const QR_DecalVertex& d = decal.myVertices[decal.myIndices[t + 2]];
			area += std::fabs((b.myX - a.myX) * (d.myZ - a.myZ) - (d.myX - a.myX) * (b.myZ - a.myZ)) * 0.5f;
		}
		EXPECT_NEAR(area, c.mySize * c.mySize, 1e-3f);
		f32 low[2] = {1e9f, 1e9f}, high[2] = {-1e9f, -1e9f};
		for (const QR_DecalVertex& v : decal.myVertices)
		{
			EXPECT_EQ(v.myY, 0.0f);
			EXPECT_EQ(v.myColor, 0xFFFFFFFFu);
			EXPECT_LE(std::hypot(v.myX - c.myX, v.myZ - c.myZ), c.mySize * 0.7072f);
			low[0] = std::min(low[0], v.myU);
			low[1] = std::min(low[1], v.myV);
			high[0] = std::max(high[0], v.myU);
			high[1] = std::max(high[1], v.myV);
		}
		EXPECT_NEAR(low[0], c.myAtlas[0][0], 1e-4f);
		EXPECT_NEAR(low[1], c.myAtlas[0][1], 1e-4f);
		EXPECT_NEAR(high[0], c.myAtlas[1][0], 1e-4f);
		EXPECT_NEAR(high[1], c.myAtlas[1][1], 1e-4f);
		EXPECT_EQ(decal.myPosition[0], c.myX);
		EXPECT_EQ(decal.myPosition[2], c.myZ);
	}
}

TEST_F(QR_DecalManagerTest, AMissedRayOrAnUnknownSetAddsNoDecal)
{
	EXPECT_FALSE(AddAt(20.0f, 0.0f, 1.0f, -1.0f)); // beside the patch
	const f32 up[3] = {0.0f, -10.0f, 0.0f}, down[3] = {0.0f, 10.0f, 0.0f};
	EXPECT_FALSE(myManager->AddGroundDecal(mySet, up, down, DECAL_PATCH, DECAL_PATCH_INDICES, 6, 7, 1.0f,
		DECAL_FULL_ATLAS[0], DECAL_FULL_ATLAS[1], -1.0f)); // from below
	EXPECT_FALSE(myManager->AddGroundDecal(mySet + 1, down, up, DECAL_PATCH, DECAL_PATCH_INDICES, 6, 7, 1.0f,
		DECAL_FULL_ATLAS[0], DECAL_FULL_ATLAS[1], -1.0f));
	EXPECT_EQ(myManager->FindSet(mySet)->myDecalCount, 0);
}

TEST_F(QR_DecalManagerTest, DecalsFadeOverTheLastFadeLengthOfTheirLifetime)
{
	struct FadeCase
	{
		f32 myLifetime, myAge, myFade;
	};
	const FadeCase cases[] = {
		{10.0f, 0.0f, 1.0f}, {10.0f, 7.5f, 1.0f}, {10.0f, 8.75f, 0.5f}, {10.0f, 10.0f, 0.0f},
		{2.0f, 0.3f, 1.0f}, {2.0f, 1.15f, 0.5f}, {2.0f, 2.0f, 0.0f}, {-1.0f, 1000.0f, 1.0f},
	};
	QR_Decal decal;
	for (const FadeCase& c : cases)
	{
		decal.myLifetime = c.myLifetime;
		decal.myStartTime = 100.0f - c.myAge;
		EXPECT_NEAR(QR_DecalManager::GetFade(decal), c.myFade, 1e-4f) << c.myLifetime << " at " << c.myAge;
	}
}

TEST_F(QR_DecalManagerTest, FadeOutNearStartsTheFadeOutOfTheDecalsInReach)
{
	ASSERT_TRUE(AddAt(-2.0f, -2.0f, 2.0f, 10.0f, 1)); // in reach
	ASSERT_TRUE(AddAt(2.0f, 2.0f, 2.0f, -1.0f, 2)); // in reach, lives for ever
	ASSERT_TRUE(AddAt(2.0f, -2.0f, 2.0f, 10.0f, 3)); // exactly at radius + half size
	QR_DecalSet* set = myManager->FindSet(mySet);
	QR_Decal& fading = *set->myGroups[0]->myDecals[0];
	QR_Decal& forever = *set->myGroups[1]->myDecals[0];
	QR_Decal& edge = *set->myGroups[2]->myDecals[0];
	// Already well into its fade-out: moved back to its start.
	fading.myStartTime = 100.0f - 9.0f;
	const f32 point[3] = {-1.0f, 0.0f, -2.0f};
	myManager->FadeOutNear(point, 2.0f);
	EXPECT_NEAR(QR_DecalManager::GetFade(fading), 1.0f - 0.001f / 2.5f, 1e-4f);
	QI_Time::ourCurrentTime = 101.25f;
	EXPECT_NEAR(QR_DecalManager::GetFade(fading), 0.5f, 1e-3f);
	EXPECT_EQ(QR_DecalManager::GetFade(forever), 1.0f);
	EXPECT_EQ(QR_DecalManager::GetFade(edge), 1.0f);

	// The memory estimate: 28 bytes a vertex, 2 an index, 80 a decal.
	s64 expected = 0;
	for (const QR_Decal* decal : {&fading, &forever, &edge})
		expected += s64(decal->myVertices.size()) * 28 + s64(decal->myIndices.size()) * 2 + 80;
	EXPECT_EQ(myManager->GetMemoryUsage(), expected);
}

TEST_F(QR_DecalManagerTest, ADecalFadesWithCameraDistanceFrom90To148UnitsForSizeOne)
{
	struct DistanceCase
	{
		f32 myDistance;
		bool myHiddenFlag;
		u32 myAlpha;
	};
	const DistanceCase cases[] = {
		{10.0f, false, 255}, {89.9f, false, 255}, {119.0f, false, 127}, {148.0f, false, 0}, {148.5f, true, 0},
		{60.0f, false, 255}, // comes back from hidden: the colour is written again
	};
	ASSERT_TRUE(AddAt(0.5f, 0.5f, 1.0f, -1.0f));
	QR_Decal& decal = Only();
	for (const DistanceCase& c : cases)
	{
		SCOPED_TRACE(c.myDistance);
		++QR_MainObject::ourRenderFrame;
		const f32 camera[3] = {0.5f, c.myDistance, 0.5f};
		myManager->UpdateFades(camera);
		EXPECT_EQ(decal.myHiddenFlag, c.myHiddenFlag);
		if (!c.myHiddenFlag)
		{
			EXPECT_EQ(decal.myVertices[0].myColor, (c.myAlpha << 24) | 0xFFFFFFu);
		}
	}
	// An expired decal is destroyed by the next update.
	decal.myLifetime = 1.0f;
	decal.myStartTime = 98.0f;
	++QR_MainObject::ourRenderFrame;
	const f32 camera[3] = {0.0f, 0.0f, 0.0f};
	myManager->UpdateFades(camera);
	EXPECT_TRUE(myManager->FindSet(mySet)->myGroups[0]->myDecals.empty());
	EXPECT_EQ(myManager->FindSet(mySet)->myDecalCount, 0);
}

TEST_F(QR_DecalManagerTest, DecalsOnADestroyedModelGoWithIt)
{
	ASSERT_TRUE(AddAt(0.0f, 1.0f, 1.0f, -1.0f, 5));
	QR_MainObject* model = new QR_MainObject();
	QR_DecalSet* set = myManager->FindSet(mySet);
	// A mesh decal as the add operation leaves it: its own group, the model
	// on the group and on the decal.
	QR_DecalGroup* group = new QR_DecalGroup();
	group->myKey = 9;
	group->myModel = model;
	QR_Decal* onModel = new QR_Decal(Only());
	onModel->myModel = model;
	onModel->myFirstBone = 0;
	group->myDecals.push_back(onModel);
	set->myGroups.push_back(group);
	++set->myDecalCount;

	delete model;
	ASSERT_EQ(set->myGroups.size(), 1u);
	EXPECT_EQ(set->myGroups[0]->myKey, 5);
	EXPECT_EQ(set->myDecalCount, 1);
}

TEST_F(QR_DecalManagerTest, ADecalTooLargeForABatchIsSkippedAndTheOthersStillDraw)
{
	QR_RecordingRender render;
	QR_Render::ourRenderer = &render;
	QR_RenderSettings settings;
	ASSERT_TRUE(render.Init(settings));
	ASSERT_TRUE(AddAt(-2.0f, -2.0f, 1.0f, -1.0f, 1));
	ASSERT_TRUE(AddAt(2.0f, 2.0f, 1.0f, -1.0f, 3));
	QR_DecalSet* set = myManager->FindSet(mySet);
	const size_t smallVertices = set->myGroups[0]->myDecals[0]->myVertices.size() +
		set->myGroups[1]->myDecals[0]->myVertices.size();
	const size_t smallIndices = set->myGroups[0]->myDecals[0]->myIndices.size() +
		set->myGroups[1]->myDecals[0]->myIndices.size();
	// Between the two, in key order: one of 16,385 vertices.
	QR_DecalGroup* huge = new QR_DecalGroup();
	huge->myKey = 2;
	QR_Decal* big = new QR_Decal(*set->myGroups[0]->myDecals[0]);
	big->myVertices.resize(QR_DecalManager::MAX_BATCH_VERTICES + 1, big->myVertices[0]);
	huge->myDecals.push_back(big);
	set->myGroups.insert(set->myGroups.begin() + 1, huge);
	++set->myDecalCount;

	render.Calls().clear();
	LogCapture log;
	myManager->Render(nullptr);
	std::vector<std::string> draws;
	for (const std::string& call : render.Calls())
	{
		if (call.rfind("DrawIndexedVertexBuffer", 0) == 0)
			draws.push_back(call.substr(call.find("vertices=")));
	}
	const std::vector<std::string> expected = {
		"vertices=" + std::to_string(smallVertices) + " primitives=" + std::to_string(smallIndices / 3)};
	EXPECT_EQ(draws, expected);
	bool loggedFlag = false;
	for (const std::string& line : log.Lines())
		loggedFlag = loggedFlag || line.find("16385 vertices") != std::string::npos;
	EXPECT_TRUE(loggedFlag);
	EXPECT_EQ(QR_DecalManager::ourVertexCount, s32(smallVertices));
	QR_Render::ourRenderer = nullptr;
}

TEST_F(QR_DecalManagerTest, ASetOverItsMaximumStartsTheFadeOutOfItsOldestDecal)
{
	QR_DecalSet* set = myManager->FindSet(mySet);
	set->myMaxDecalCount = 1;
	ASSERT_TRUE(AddAt(-2.0f, -2.0f, 1.0f, 10.0f, 1));
	QI_Time::ourCurrentTime = 101.0f;
	ASSERT_TRUE(AddAt(2.0f, 2.0f, 1.0f, 10.0f, 2));
	QR_Decal& oldest = *set->myGroups[0]->myDecals[0];
	QR_Decal& younger = *set->myGroups[1]->myDecals[0];
	EXPECT_EQ(QR_DecalManager::GetFade(oldest), 1.0f); // the count is not over the maximum yet
	QI_Time::ourCurrentTime = 102.0f;
	ASSERT_TRUE(AddAt(2.0f, -2.0f, 1.0f, -1.0f, 3));
	EXPECT_LT(QR_DecalManager::GetFade(oldest), 1.0f);
	EXPECT_GT(QR_DecalManager::GetFade(oldest), 0.99f);
	EXPECT_EQ(QR_DecalManager::GetFade(younger), 1.0f);
	EXPECT_EQ(set->myDecalCount, 3);

	// Only decals that live for ever: the first of the first group is given
	// 10 s and starts fading.
	myManager->RemoveKey(set, 1);
	myManager->RemoveKey(set, 2);
	ASSERT_TRUE(AddAt(-2.0f, -2.0f, 1.0f, -1.0f, 4));
	ASSERT_TRUE(AddAt(-2.0f, 2.0f, 1.0f, -1.0f, 5));
	QR_Decal& first = *set->myGroups[0]->myDecals[0];
	EXPECT_EQ(first.myLifetime, 10.0f);
	EXPECT_LT(QR_DecalManager::GetFade(first), 1.0f);
}

namespace
{
	// Keeps the key of the entries asked for.
	class QR_DecalKeyShader : public QR_RecordingVertexShader
	{
	public:
		using QR_RecordingVertexShader::QR_RecordingVertexShader;
		QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& aKey) override
		{
			myKeys.push_back(aKey);
			return QR_RecordingVertexShader::GetCompiledShader(aKey);
		}
		std::vector<QR_VertexShaderKey> myKeys;
	};
}

// A set asks its vertex shader for the entry of decal vertices (position,
// colour, one texture set, fog), draws through it and gives it back with the
// set.
TEST_F(QR_DecalManagerTest, ASetDrawsThroughItsShadersDecalEntryAndGivesItBack)
{
	QR_RecordingRender render;
	QR_Render::ourRenderer = &render;
	QR_RenderSettings settings;
	ASSERT_TRUE(render.Init(settings));
	QR_DecalKeyShader shader(&render.myLog, "DECAL_TEST_SHADER");
	shader.AddRef(); // the set's
	const s32 setId = myManager->AddDecalSetWithInstance(nullptr, &shader);
	ASSERT_EQ(shader.myKeys.size(), 1u);
	const QR_VertexShaderKey& key = shader.myKeys[0];
	EXPECT_EQ(key.myStreamCount, 1u);
	EXPECT_EQ(key.myStreamFormats[0], 0x51u);
	EXPECT_EQ(key.myTexSourceCount, 1u);
	EXPECT_EQ(key.myTexSources[0], 0u);
	EXPECT_EQ(key.myFogFlag, 1);
	EXPECT_EQ(shader.myEntryReferences, 1);

	const f32 start[3] = {0.0f, 10.0f, 0.0f};
	const f32 end[3] = {0.0f, -10.0f, 0.0f};
	ASSERT_TRUE(myManager->AddGroundDecal(setId, start, end, DECAL_PATCH, DECAL_PATCH_INDICES, 6, 3, 1.0f,
		DECAL_FULL_ATLAS[0], DECAL_FULL_ATLAS[1], -1.0f));
	render.Calls().clear();
	myManager->Render(nullptr);
	std::vector<std::string> order;
	for (const std::string& call : render.Calls())
	{
		if (call.rfind("Activate", 0) == 0 || call.rfind("SetConstants", 0) == 0)
			order.push_back(call);
		else if (call.rfind("DrawIndexedVertexBuffer", 0) == 0)
			order.push_back("DrawIndexedVertexBuffer");
	}
	const std::vector<std::string> expected = {
		"Activate DECAL_TEST_SHADER entry", "SetConstants DECAL_TEST_SHADER null", "DrawIndexedVertexBuffer"};
	EXPECT_EQ(order, expected);

	QR_DecalManager::Destroy();
	EXPECT_EQ(shader.myEntryReferences, 0);
	EXPECT_EQ(shader.GetRefCount(), 1);
	QR_DecalManager::Create();
	QR_Render::ourRenderer = nullptr;
}

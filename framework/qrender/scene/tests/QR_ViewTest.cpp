// Render views: light registration and choice, the LOD scale, the rim light,
// and the order and passes in which the queues are drawn.
#include "QR_RecordingRender.h"
#include "QR_Surface.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// Stands for the meshes and surfaces behind the items: records what the
	// view asks to draw, by the item's colour.
	class ViewTestDrawer : public QR_ViewItemDrawer
	{
	public:
		// A snapshot of one draw. The view changes its fog colour, near plane and the static light
		// selectors around draws and puts them back, so they have to be copied while the draw
		// runs.
		struct Draw
		{
			u32 myColor;
			QR_ViewPass myPass;
			s32 myLightIndex;
			u32 myFogColor;
			u32 myAmbientColor;
			float myNearPlane;
			s32 myLightType;
			s32 myNamedPassSelector;
		};

		// True when bits 16 to 23 of the colour are all set: 0x80ff0002 merges, 0x80000001 does
		// not. Tests pick an item's pass behaviour through its colour.
		bool HasMergedFirstLightPass(const QR_ViewItem& aItem) override { return (aItem.myColor & 0x00ff0000u) == 0x00ff0000u; }
		QR_ViewItemObject PrepareItem(QR_View& aView, const QR_ViewItem& aItem) override
		{
			(void)aView;
			(void)aItem;
			return QR_ViewItemObject();
		}
		void DrawItem(QR_View& aView, const QR_ViewItem& aItem, QR_ViewPass aPass, s32 aLightIndex) override
		{
			myDraws.push_back({aItem.myColor, aPass, aLightIndex, aView.myFogColor, aView.myAmbientColor, aView.myCamera.myNearPlane,
				QR_View::ourShaderLightType, QR_SurfaceInstance::ourNamedPassSelector});
		}
		void DrawParticleBatch(s32 aFirst, s32 aCount) override
		{
			// The range indexes the view's sorted list, which is read during the call because the
			// queues are emptied once rendering ends.
			for (s32 index = aFirst; index < aFirst + aCount; ++index)
				myBatches.push_back(QR_View::GetSortedItems()[static_cast<size_t>(index)]->myColor);
			// A 0 closes each batch, so tests that check batch contents give their items colours
			// other than 0.
			myBatches.push_back(0);
		}
		const void* GetFlareSurface(const QR_Light& aLight) override
		{
			(void)aLight;
			// No light has a flare surface here, which keeps flares out of these tests.
			return nullptr;
		}
		void BeginFlares() override {}
		void PrepareFlareSurface(const QR_Light&) override {}

		std::vector<Draw> myDraws;
		std::vector<u32> myBatches;
	};

	// A view looking along +z from the origin with the test drawer installed.
	class QR_ViewFixture : public ::testing::Test
	{
	protected:
		// Only the drawer is installed. A test that needs renderer settings sets up a renderer
		// itself and removes it again.
		void SetUp() override { QR_View::ourItemDrawer = &myDrawer; }
		void TearDown() override { QR_View::ourItemDrawer = nullptr; }

		// Fills in a light owned by the caller and returns its address. The colour is a medium
		// grey; tests that need another one set it afterwards.
		static QR_Light* MakeLight(QR_Light& aLight, s32 aType, float aX, float aY, float aZ, float aRange)
		{
			aLight.myType = aType;
			aLight.myPosition[0] = aX;
			aLight.myPosition[1] = aY;
			aLight.myPosition[2] = aZ;
			aLight.myRange = aRange;
			aLight.myColor[0] = aLight.myColor[1] = aLight.myColor[2] = 0.5f;
			return &aLight;
		}

		static QR_ViewItem MakeItem(s32 aKey, u32 aColor, u16 aFlags = 0, const QR_LightSet* aSet = nullptr)
		{
			QR_ViewItem item;
			item.myOrderKey = aKey;
			item.myColor = aColor;
			item.myFlags = aFlags;
			item.myLightSet = aSet;
			return item;
		}

		ViewTestDrawer myDrawer;
		// Holds plain pointers to lights that live in the test bodies, so the lights must outlive
		// the view's frame.
		QR_Scene myScene;
	};
}

TEST_F(QR_ViewFixture, RegistersLightsThatAreBrightWideAndInView)
{
	// Each rejected light breaks one rule: dark has colour 0.001, tiny has range 0.05, behind
	// reaches only to z -180, far sits at z 1500, and flareOnly has a type that gives no light.
	QR_Light dark, tiny, sun, near, behind, far, flareOnly;
	MakeLight(dark, QR_LIGHT_POINT, 0, 0, 50, 20);
	dark.myColor[0] = dark.myColor[1] = dark.myColor[2] = 0.001f;
	MakeLight(tiny, QR_LIGHT_POINT, 0, 0, 50, 0.05f);
	// A directional light has neither position nor range to test, so range 0 must not reject it.
	MakeLight(sun, QR_LIGHT_DIRECTIONAL, 0, 0, 0, 0);
	MakeLight(near, QR_LIGHT_POINT, 5, 0, 50, 20);
	MakeLight(behind, QR_LIGHT_POINT, 0, 0, -200, 20);
	MakeLight(far, QR_LIGHT_PROJECTOR, 0, 0, 1500, 20);
	MakeLight(flareOnly, QR_LIGHT_FLARE_ONLY, 0, 0, 50, 20);
	myScene.myLights = {&dark, &tiny, &sun, &near, &behind, &far, &flareOnly};
	QR_View view(&myScene);
	view.BeginFrame(false, 0);
	// The scene counts as in use from BeginFrame until EndFrame, which also empties the view's
	// list of lights.
	EXPECT_EQ(myScene.myUseCount, 1);
	EXPECT_EQ(view.myLights, (std::vector<const QR_Light*>{&sun, &near}));
	view.EndFrame(false);
	EXPECT_EQ(myScene.myUseCount, 0);
	EXPECT_TRUE(view.myLights.empty());
}

TEST_F(QR_ViewFixture, NearestLightsChooseTheVariant)
{
	// Three point lights near an object at z 30: the two with the smallest
	// squared distance minus squared range stay; the third replaces the first.
	QR_Light weak, close, mid, sun;
	MakeLight(weak, QR_LIGHT_POINT, 0, 0, 33, 4);   // 9 - 16 = -7
	MakeLight(close, QR_LIGHT_POINT, 0, 0, 35, 10); // 25 - 100 = -75
	MakeLight(mid, QR_LIGHT_POINT, 0, 0, 38, 10);   // 64 - 100 = -36
	MakeLight(sun, QR_LIGHT_DIRECTIONAL, 0, 0, 0, 0);
	const float object[3] = {0, 0, 30};

	struct
	{
		std::vector<QR_Light*> myLights;
		s32 myCount;
		s32 myVariant;
		// In slot order, not by nearness. In the first case weak and close fill slots 0 and 1,
		// then mid (-36) pushes out the worst one, weak (-7), and takes over its slot 0, which
		// gives mid, close.
		std::vector<const QR_Light*> myChosen;
	} cases[] = {
		{{&weak, &close, &mid}, 2, 5, {&mid, &close}},
		{{&sun, &close}, 2, 4, {&sun, &close}},
		{{&close}, 1, 2, {&close}},
		{{&sun}, 1, 1, {&sun}},
		{{}, 0, 0, {}},
	};
	for (const auto& entry : cases)
	{
		myScene.myLights = entry.myLights;
		QR_View view(&myScene);
		view.BeginFrame(false, 0);
		// The set is read before EndFrame. A scene without lights still yields a set, with count 0
		// and variant 0.
		const QR_LightSet* set = view.GetLightSetNearest(1.0f, object, -1, false);
		ASSERT_NE(set, nullptr);
		EXPECT_EQ(set->myLightCount, entry.myCount);
		EXPECT_EQ(set->myVariant, entry.myVariant);
		std::vector<const QR_Light*> chosen(set->myLights, set->myLights + set->myLightCount);
		EXPECT_EQ(chosen, entry.myChosen) << "variant " << entry.myVariant;
		view.EndFrame(false);
	}
}

TEST_F(QR_ViewFixture, NearestLightsSkipMasksProjectorsAndLightsOutOfReach)
{
	QR_Light masked, projector, outOfReach, kept;
	MakeLight(masked, QR_LIGHT_POINT, 0, 0, 31, 10);
	// The calls below pass mask 1, and 2 & 1 is 0, so this light is skipped although it is only 1
	// away from the object.
	masked.myLightMask = 2;
	MakeLight(projector, QR_LIGHT_PROJECTOR, 0, 0, 31, 10);
	// 30 away with a range of 10: 900 - 100 is above zero, so it can't reach the object.
	MakeLight(outOfReach, QR_LIGHT_POINT, 0, 0, 60, 10);
	MakeLight(kept, QR_LIGHT_POINT, 0, 0, 35, 10);
	myScene.myLights = {&masked, &projector, &outOfReach, &kept};
	QR_View view(&myScene);
	view.myAmbientColor = 0x102030;
	// Offsets are added per channel and clamped to a byte: red 0x10 + 250 = 266 becomes 255, green
	// stays 0x20, and blue 0x30 - 100 = -52 becomes 0. That is the 0xff2000 expected below.
	view.myAmbientOffsets[0] = 250;
	view.myAmbientOffsets[2] = -100;
	view.BeginFrame(false, 0);
	const float object[3] = {0, 0, 30};

	const QR_LightSet* plain = view.GetLightSetNearest(1.0f, object, 1, false);
	ASSERT_EQ(plain->myLightCount, 1);
	EXPECT_EQ(plain->myLights[0], &kept);
	EXPECT_EQ(plain->myAmbientColor, 0xff2000u);

	const QR_LightSet* withProjectors = view.GetLightSetNearest(1.0f, object, 1, true);
	ASSERT_EQ(withProjectors->myLightCount, 2);
	EXPECT_EQ(withProjectors->myLights[0], &projector);

	// The limit applies to sets made after the change, even within the same frame.
	view.myMaxLightsPerObject = 1;
	EXPECT_EQ(view.GetLightSetNearest(1.0f, object, 1, true)->myVariant, 2);
	// Light sets made earlier in the frame stay where they were.
	EXPECT_EQ(plain->myLights[0], &kept);
}

TEST_F(QR_ViewFixture, SimpleLightSetFoldsLightsIntoTheAmbientColour)
{
	QR_Light sun, point;
	MakeLight(sun, QR_LIGHT_DIRECTIONAL, 0, 0, 0, 0);
	sun.myColor[0] = 0.5f;
	sun.myColor[1] = 0.25f;
	sun.myColor[2] = 0.0f;
	MakeLight(point, QR_LIGHT_POINT, 0, 0, 40, 20);
	point.myColor[0] = point.myColor[1] = point.myColor[2] = 1.0f;
	myScene.myLights = {&sun, &point};
	QR_View view(&myScene);
	view.myAmbientColor = 0x000010;
	view.BeginFrame(false, 0);
	const float object[3] = {0, 0, 30}; // half the point light's range away: 102
	// 0xcc9976 is 204, 153, 118. The point light adds 102 to each channel, the sun adds 102, 51
	// and 0 for its colour of 0.5, 0.25 and 0, and blue starts at 16.
	EXPECT_EQ(view.GetLightSet(object, 1.0f, -1)->myAmbientColor, 0xcc9976u);
	// Mask 2 matches neither light, so the plain ambient colour comes back.
	EXPECT_EQ(view.GetLightSet(object, 1.0f, 2)->myAmbientColor, 0x000010u);
}

TEST_F(QR_ViewFixture, LodScaleFollowsTheFieldOfViewAndDivisor)
{
	struct
	{
		float myFieldOfView;
		float myDivisor;
		float myFudge;
		float myBias;
		// A positive divisor wins over the global fudge value: 1 / 2 = 0.5 in the third row. With
		// divisor 0 the fudge value divides instead, 1 / 4 = 0.25. A bias of 1 lifts the 0.5 of
		// the narrow field of view back to 1.
		float myScale;
	} cases[] = {
		{1.5707964f, -1.0f, 1.0f, 0.0f, 1.0f},
		{0.5235988f, -1.0f, 1.0f, 0.0f, 0.5f},
		{1.5707964f, 2.0f, 4.0f, 0.0f, 0.5f},
		{1.5707964f, 0.0f, 4.0f, 0.0f, 0.25f},
		{0.5235988f, -1.0f, 1.0f, 1.0f, 1.0f},
	};
	// Needed for its settings, from which the view reads the fudge value.
	QR_RecordingRender render;
	QR_Render::ourRenderer = &render;
	for (const auto& c : cases)
	{
		render.mySettings.myGlobalLodFudgeValue = c.myFudge;
		QR_View::ourLodBias = c.myBias;
		QR_View view(nullptr);
		view.myCamera.SetFieldOfView(c.myFieldOfView);
		view.myLodDivisor = c.myDivisor;
		view.BeginFrame(false, 0);
		EXPECT_NEAR(view.myLodScale, c.myScale, 1e-6f) << c.myFieldOfView << " " << c.myDivisor;
		EXPECT_NEAR(view.myLodScaleSquared, c.myScale * c.myScale, 1e-6f);
	}
	// The renderer is a local and the bias is static, so both are reset here. Otherwise later
	// tests would see a dangling pointer and the last row's bias of 1.
	QR_Render::ourRenderer = nullptr;
	QR_View::ourLodBias = 0.0f;
}

TEST_F(QR_ViewFixture, RimLightTurnsTheLeftVectorByHalfTheFieldOfView)
{
	QR_View view(nullptr);
	view.BeginFrame(false, 0);
	// With the rim light off, the third row still gets fixed values: 0 in its first place and 1 in
	// its last.
	EXPECT_FLOAT_EQ(view.myRimLightData[2][3], 1.0f);
	EXPECT_FLOAT_EQ(view.myRimLightData[2][0], 0.0f);

	view.myUseRimLight = true;
	view.myCamera.myWorldMatrix.m[0][1] = 0.5f; // a right vector with height passes it through
	view.BeginFrame(false, 0);
	// Half of the 90 degree field of view, 45 degrees. The left vector (-1, -0.5, 0) is turned
	// about the y axis by this angle, once each way, so the two rows differ only in the sign of z
	// and the height of -0.5 is kept.
	const float h = 1.5707964f / 2.0f;
	EXPECT_NEAR(view.myRimLightData[0][0], -std::cos(h), 1e-6f);
	EXPECT_NEAR(view.myRimLightData[0][2], -std::sin(h), 1e-6f);
	EXPECT_NEAR(view.myRimLightData[1][0], -std::cos(h), 1e-6f);
	EXPECT_NEAR(view.myRimLightData[1][2], std::sin(h), 1e-6f);
	EXPECT_FLOAT_EQ(view.myRimLightData[0][1], -0.5f);
	EXPECT_FLOAT_EQ(view.myRimLightData[2][0], 2.0f);
	EXPECT_FLOAT_EQ(view.myRimLightData[2][3], 6.0f);
}

TEST_F(QR_ViewFixture, OpaqueItemsDrawInKeyOrderAndSortedItemsFarthestFirst)
{
	QR_View view(nullptr);
	view.BeginFrame(false, 0);
	view.AddObject(MakeItem(5, 0xff000005));
	view.AddObject(MakeItem(3, 0xff000003));
	view.AddObject(MakeItem(-1, 0xff00000f));
	// Any non-null mesh pointer sends a sorted item to DrawItem instead of the particle batcher.
	// It is not a real mesh, so the drawer must not read through it.
	QR_MeshInstance* mesh = reinterpret_cast<QR_MeshInstance*>(&view);
	// The two equal keys of 4 check that ties keep the order of adding: index 0 is drawn before
	// index 2.
	const float keys[] = {4.0f, 9.0f, 4.0f, 1.0f};
	for (s32 index = 0; index < 4; ++index)
	{
		QR_ViewItem item;
		item.myMesh = mesh;
		item.myDistanceKey = keys[index];
		item.myColor = 0xee000000u + static_cast<u32>(index);
		view.AddDepthSorted(item);
	}
	s32 objects = 0;
	s32 sorted = 0;
	view.GetQueueSizes(objects, sorted);
	EXPECT_EQ(objects, 3);
	EXPECT_EQ(sorted, 4);

	view.RenderObjects();
	std::vector<u32> order;
	for (const auto& draw : myDrawer.myDraws)
		order.push_back(draw.myColor);
	// The three opaque items come first, by rising key from -1 to 5, then the sorted ones by
	// falling distance key: 9, 4, 4, 1.
	EXPECT_EQ(order, (std::vector<u32>{0xff00000f, 0xff000003, 0xff000005, 0xee000001, 0xee000000, 0xee000002, 0xee000003}));
	// Rendering empties both queues, so a second RenderObjects would not repeat these items.
	view.GetQueueSizes(objects, sorted);
	EXPECT_EQ(objects + sorted, 0);
}

TEST_F(QR_ViewFixture, ParticleRunsGoToTheBatcherBetweenMeshItems)
{
	QR_View view(nullptr);
	view.BeginFrame(false, 0);
	QR_MeshInstance* mesh = reinterpret_cast<QR_MeshInstance*>(&view);
	const struct
	{
		float myKey;
		bool myMeshFlag;
	} items[] = {{9, false}, {8, false}, {7, true}, {6, false}};
	for (u32 index = 0; index < 4; ++index)
	{
		QR_ViewItem item;
		item.myDistanceKey = items[index].myKey;
		item.myMesh = items[index].myMeshFlag ? mesh : nullptr;
		// Colours start at 1 because the drawer writes 0 as the end of a batch.
		item.myColor = index + 1;
		view.AddDepthSorted(item);
	}
	view.RenderObjects();
	// The mesh item at key 7 splits the particles into two batches, items 1 and 2 before it and
	// item 4 after it. Joining them would break the order from far to near.
	EXPECT_EQ(myDrawer.myBatches, (std::vector<u32>{1, 2, 0, 4, 0}));
	ASSERT_EQ(myDrawer.myDraws.size(), 1u);
	EXPECT_EQ(myDrawer.myDraws[0].myColor, 3u);
}

TEST_F(QR_ViewFixture, LitItemsDrawAmbienceThenOnePassPerLight)
{
	QR_Light a, b;
	MakeLight(a, QR_LIGHT_POINT, 0, 0, 40, 10);
	MakeLight(b, QR_LIGHT_DIRECTIONAL, 0, 0, 0, 0);
	myScene.myLights = {&a, &b};
	QR_View view(&myScene);
	view.myFogColor = 0xff112233;
	view.BeginFrame(false, 0);
	const float object[3] = {0, 0, 38};
	const QR_LightSet* set = view.GetLightSetNearest(1.0f, object, -1, false);
	ASSERT_EQ(set->myLightCount, 2);
	// 0x..ff.... marks an item whose surface merges ambience and light 0.
	view.AddObject(MakeItem(1, 0x80000001, QR_VIEWITEM_LIT_PER_LIGHT, set));
	view.AddObject(MakeItem(2, 0x80ff0002, QR_VIEWITEM_LIT_PER_LIGHT, set));
	view.AddObject(MakeItem(3, 0x80000003));
	view.RenderPass(-1, true);

	struct
	{
		u32 myColor;
		QR_ViewPass myPass;
		s32 myLightIndex;
		u32 myFogColor;
		// The merged item is absent from the first round and gets its ambience with light 0.
		// Passes that carry ambience see the view's fog colour, while pure light passes see 0. The
		// unlit item is drawn once and takes no part in the rounds per light.
		s32 myLightType;
	} expected[] = {
		{0x80000001, QR_VIEW_PASS_AMBIENCE, -1, 0xff112233, -1},
		{0x80000003, QR_VIEW_PASS_SURFACE, -1, 0xff112233, -1},
		// Per light, in the order of the view's lights: the point light (slot
		// 0 of the light set), then the directional one (slot 1).
		{0x80000001, QR_VIEW_PASS_LIGHT, 0, 0, 1},
		{0x80ff0002, QR_VIEW_PASS_AMBIENCE_FIRST_LIGHT, 0, 0xff112233, 1},
		{0x80000001, QR_VIEW_PASS_LIGHT, 1, 0, 0},
		{0x80ff0002, QR_VIEW_PASS_LIGHT, 1, 0, 0},
	};
	// Stops the test on a wrong count, since the loop indexes both lists by the expected size.
	ASSERT_EQ(myDrawer.myDraws.size(), std::size(expected));
	for (size_t index = 0; index < std::size(expected); ++index)
	{
		const auto& draw = myDrawer.myDraws[index];
		EXPECT_EQ(draw.myColor, expected[index].myColor) << index;
		EXPECT_EQ(draw.myPass, expected[index].myPass) << index;
		EXPECT_EQ(draw.myLightIndex, expected[index].myLightIndex) << index;
		EXPECT_EQ(draw.myFogColor, expected[index].myFogColor) << index;
		EXPECT_EQ(draw.myLightType, expected[index].myLightType) << index;
		// The surface's pass for the light's type (point 1, directional 0).
		EXPECT_EQ(draw.myNamedPassSelector, expected[index].myLightType) << index;
		EXPECT_EQ(draw.myAmbientColor, set->myAmbientColor) << index;
	}
	// The selectors are static and shared by all views, so the pass has to leave them at -1, and
	// the view's fog colour must be back as well.
	EXPECT_EQ(QR_View::ourShaderLightType, -1);
	EXPECT_EQ(QR_SurfaceInstance::ourNamedPassSelector, -1);
	EXPECT_EQ(view.myFogColor, 0xff112233u);
	EXPECT_EQ(view.myAmbientColor, 0xffffffu);
}

TEST_F(QR_ViewFixture, DepthBiasMovesThePlanesWhileItsItemsDraw)
{
	QR_View view(nullptr);
	view.myCamera.SetNearFar(2.0f, 500.0f);
	view.BeginFrame(false, 0);
	// The biased item sits between two plain ones by key, so the draws show both the move of the
	// planes and their return.
	QR_ViewItem biased = MakeItem(2, 2);
	biased.myDepthBias = 0.5f;
	view.AddObject(MakeItem(1, 1));
	view.AddObject(biased);
	view.AddObject(MakeItem(3, 3));
	view.RenderPass(-1, true);
	ASSERT_EQ(myDrawer.myDraws.size(), 3u);
	EXPECT_FLOAT_EQ(myDrawer.myDraws[0].myNearPlane, 2.0f);
	// A bias of 0.5 moves the near plane from 2 to 3 for this draw only.
	EXPECT_FLOAT_EQ(myDrawer.myDraws[1].myNearPlane, 3.0f);
	EXPECT_FLOAT_EQ(myDrawer.myDraws[2].myNearPlane, 2.0f);
	EXPECT_FLOAT_EQ(view.myCamera.myNearPlane, 2.0f);
	EXPECT_FLOAT_EQ(view.myCamera.myFarPlane, 500.0f);
	// The squared far plane is a stored value of its own, 500 * 500, and has to be restored
	// together with the plane.
	EXPECT_FLOAT_EQ(view.myCamera.myFarPlaneSquared, 250000.0f);
}

TEST_F(QR_ViewFixture, WorkerThreadsQueueSortedItemsAndEmittersTogether)
{
	QR_View view(nullptr);
	view.BeginFrame(false, 0);
	constexpr s32 threadCount = 4;
	constexpr s32 perThread = 300;
	std::vector<std::thread> workers;
	// All workers push into the same view at once. A push lost to a race would leave a count below
	// 4 * 300 = 1200.
	for (s32 worker = 0; worker < threadCount; ++worker)
		workers.emplace_back([&view, worker] {
			for (s32 index = 0; index < perThread; ++index)
			{
				QR_ViewItem item;
				// Gives each item a key of its own, from 0 to 1199.
				item.myDistanceKey = static_cast<float>(worker * perThread + index);
				view.AddDepthSorted(item);
				view.AddUpdateEmitter(nullptr);
			}
		});
	// All threads must have finished before the queues are counted and rendered.
	for (std::thread& worker : workers)
		worker.join();
	s32 objects = 0;
	s32 sorted = 0;
	view.GetQueueSizes(objects, sorted);
	EXPECT_EQ(sorted, threadCount * perThread);
	EXPECT_EQ(view.myUpdateEmitters.size(), static_cast<size_t>(threadCount * perThread));
	view.RenderObjects();
	// No item has a mesh, so all 1200 form one batch, and the closing 0 makes 1201.
	EXPECT_EQ(myDrawer.myBatches.size(), static_cast<size_t>(threadCount * perThread + 1));
	// The items keep their default colour, which is 0xffffffff.
	EXPECT_EQ(myDrawer.myBatches.front(), 0xffffffffu);
}

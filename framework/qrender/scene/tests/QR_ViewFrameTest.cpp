// A view's frame as the renderer sees it, through the recording renderer:
// the clear of its viewport, the device viewport clamped to the target, and
// one object-constants call per item in key order.
#include "QR_RecordingRender.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
	// The recording renderer with the device viewport in its log too.
	class ViewFrameRender : public QR_RecordingRender
	{
	public:
		void SetViewport(s32 aX, s32 aY, s32 aWidth, s32 aHeight, f32 aMinDepth, f32 aMaxDepth) override
		{
			// %g prints whole depths without decimals, so a range from 0.0 to 1.0 ends the logged
			// line with "0 1".
			myLog.Add("SetViewport %d %d %d %d %g %g", aX, aY, aWidth, aHeight, double(aMinDepth), double(aMaxDepth));
		}
	};

	class ViewFrameDrawer : public QR_ViewItemDrawer
	{
	public:
		bool HasMergedFirstLightPass(const QR_ViewItem&) override { return false; }
		QR_ViewItemObject PrepareItem(QR_View&, const QR_ViewItem&) override
		{
			QR_ViewItemObject object;
			// This age is the 1.5 in the SetObjectConstants lines of queued items; the flare lines
			// show -1 in that place.
			object.myAge = 1.5f;
			return object;
		}
		void DrawItem(QR_View&, const QR_ViewItem&, QR_ViewPass, s32) override {}
		void DrawParticleBatch(s32, s32) override {}
		// A light's flare surface is numbered by its myParameters[2] (0 none).
		const void* GetFlareSurface(const QR_Light& aLight) override
		{
			// The number is truncated and only 1 to 3 give a surface. The view gets an address
			// inside mySurfaces, which is enough to tell surfaces apart, since the elements'
			// values carry no meaning.
			s32 number = static_cast<s32>(aLight.myParameters[2]);
			return number > 0 && number < 4 ? &mySurfaces[number] : nullptr;
		}
		void BeginFlares() override { ++myFlarePasses; }
		// Logs the surface number of the light passed in, so a test can see how often and in which
		// order surfaces are prepared.
		void PrepareFlareSurface(const QR_Light& aLight) override { myPreparedSurfaces.push_back(aLight.myParameters[2]); }

		s32 mySurfaces[4] = {};
		s32 myFlarePasses = 0;
		std::vector<float> myPreparedSurfaces;
	};

	class QR_ViewFrameTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QR_RenderSettings settings;
			settings.myWidth = 1280;
			settings.myHeight = 720;
			ASSERT_TRUE(myRender.Init(settings));
			// Drops what Init logged, so that each test compares only the calls it causes itself.
			myRender.Calls().clear();
			// The view reaches the renderer and the drawer through these static pointers, so both
			// must be set before a test builds its view.
			QR_Render::ourRenderer = &myRender;
			QR_View::ourItemDrawer = &myDrawer;
		}
		void TearDown() override
		{
			// The pointers refer to members of this fixture, which is destroyed after each test,
			// so they are cleared while the members still exist.
			QR_View::ourItemDrawer = nullptr;
			QR_Render::ourRenderer = nullptr;
		}

		ViewFrameRender myRender;
		ViewFrameDrawer myDrawer;
	};
}

TEST_F(QR_ViewFrameTest, ThreePointLightsPickVariantFiveAndItemsDrawInKeyOrder)
{
	QR_Light lights[3];
	const float depths[3] = {36.0f, 34.0f, 50.0f};
	QR_Scene scene;
	for (s32 index = 0; index < 3; ++index)
	{
		lights[index].myType = QR_LIGHT_POINT;
		lights[index].myPosition[2] = depths[index];
		lights[index].myRange = 12.0f;
		lights[index].myColor[0] = 1.0f;
		scene.myLights.push_back(&lights[index]);
	}
	QR_View view(&scene);
	EXPECT_EQ(view.myCamera.myViewportWidth, 1280);
	view.myCamera.SetViewport(1000, 600, 400, 300, 0.0f);
	view.BeginFrame(true, 0x00405060);
	view.Activate();
	EXPECT_EQ(QR_View::ourCurrentView, &view);
	EXPECT_EQ(QR_View::ourCurrentProjection, &view.myCamera.myRenderProjection);
	EXPECT_FLOAT_EQ(view.myFogEnd, 1000.0f);

	// Lights 0 and 1 are each 1 away from this point, well within their range of 12. Light 2 is 15
	// away, so it is left out and two lights remain.
	const float object[3] = {0.0f, 0.0f, 35.0f};
	const QR_LightSet* set = view.GetLightSetNearest(1.0f, object, -1, false);
	ASSERT_EQ(set->myLightCount, 2);
	EXPECT_EQ(set->myVariant, 5);
	EXPECT_EQ(set->myLights[0], &lights[0]);
	EXPECT_EQ(set->myLights[1], &lights[1]);

	// Added as 7, 2, 4 and expected back as 2, 4, 7, so the order of the calls can't come from the
	// order of adding.
	const s32 keys[3] = {7, 2, 4};
	for (s32 index = 0; index < 3; ++index)
	{
		QR_ViewItem item;
		item.myOrderKey = keys[index];
		// The key goes into the low byte of the colour, which makes each logged call name its
		// item: key 2 appears as 0xff000002.
		item.myColor = 0xff000000u | static_cast<u32>(keys[index]);
		item.myLightSet = set;
		view.AddObject(item);
	}
	// Removes the clear and the viewport call of BeginFrame and Activate; the expected list covers
	// EndFrame alone.
	myRender.Calls().clear();
	view.EndFrame(true);

	const std::vector<std::string> expected = {
		"SetRenderStates -1 depth=3",
		"SetObjectConstants null 0xff000002 1.5 -1",
		"SetObjectConstants null 0xff000004 1.5 -1",
		"SetObjectConstants null 0xff000007 1.5 -1",
	};
	EXPECT_EQ(myRender.Calls(), expected);
}

TEST_F(QR_ViewFrameTest, BeginFrameClearsTheViewportAndActivateClampsItToTheTarget)
{
	QR_View view(nullptr);
	view.myCamera.SetViewport(1000, 600, 400, 300, 0.0f);
	view.BeginFrame(true, 0x00405060);
	view.Activate();
	// With clearing off, a second BeginFrame must add nothing to the log.
	view.BeginFrame(false, 0);
	// Clear takes the edges of the unclamped viewport, 1000 + 400 = 1400 and 600 + 300 = 900. The
	// device viewport is cut to what is left of the 1280 x 720 target: 1280 - 1000 = 280 wide and
	// 720 - 600 = 120 high.
	const std::vector<std::string> expected = {
		"Clear 1000 600 1400 900 7 0x00405060 1 127",
		"SetViewport 1000 600 280 120 0 1",
	};
	EXPECT_EQ(myRender.Calls(), expected);
}

// The device viewport is clamped to the bound target: a render-target
// texture's own size, else the render size (1280 x 720 here).
TEST_F(QR_ViewFrameTest, ActivateClampsTheViewportToTheBoundTargetsSize)
{
	struct
	{
		s32 myTargetWidth; // 0: no render-target texture
		s32 myTargetHeight;
		// The camera asks for 1500 x 1200 in each case. Only the 2048 target is larger than that,
		// so there the camera's size stands; in the others the target's size does.
		const char* myViewport;
	} cases[] = {
		{0, 0, "SetViewport 0 0 1280 720 0 1"},
		{1024, 1024, "SetViewport 0 0 1024 1024 0 1"},
		{2048, 2048, "SetViewport 0 0 1500 1200 0 1"},
		{256, 128, "SetViewport 0 0 256 128 0 1"},
	};
	for (const auto& c : cases)
	{
		QR_Texture* target = nullptr;
		if (c.myTargetWidth > 0)
		{
			QR_TexturePicture picture;
			picture.myWidth = c.myTargetWidth;
			picture.myHeight = c.myTargetHeight;
			// The width in the name gives each case a texture name of its own.
			const std::string name = "view_target_" + std::to_string(c.myTargetWidth);
			target = QR_Texture::GetTexture(name.c_str(), nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET, &picture, -1);
			ASSERT_NE(target, nullptr);
			// The recording renderer makes every texture 256 wide: the size
			// a back end gives it.
			target->myWidth = c.myTargetWidth;
			target->myHeight = c.myTargetHeight;
			// Creating the texture may log calls of its own, which the comparison below must not
			// see.
			myRender.Calls().clear();
		}
		myRender.myRenderTarget = target;
		QR_View view(nullptr);
		view.myCamera.SetViewport(0, 0, 1500, 1200, 0.0f);
		view.Activate();
		// The renderer holds a plain pointer here, so it is reset before the texture is released.
		myRender.myRenderTarget = nullptr;
		EXPECT_EQ(myRender.Calls(), std::vector<std::string>{c.myViewport}) << c.myTargetWidth;
		if (target)
			target->Release();
		// Calls logged by this case, its release included, must not reach the next one.
		myRender.Calls().clear();
	}
}

TEST_F(QR_ViewFrameTest, CallerStateModeLeavesStatesAndConstantsToTheCaller)
{
	QR_View view(nullptr);
	view.BeginFrame(false, 0);
	// In mode -2 the view still accepts and renders the item but makes no renderer call for it.
	// DrawItem of the drawer is empty, so any logged line would come from the view itself.
	view.SetStateMode(-2);
	view.AddObject(QR_ViewItem());
	view.RenderObjects();
	EXPECT_TRUE(myRender.Calls().empty());
}

TEST_F(QR_ViewFrameTest, FlaresFacingTheCameraDrawAsQuadsBatchedPerSurface)
{
	// Lights ahead of a camera at the origin looking along +z; a flare shows
	// when -(forward . direction) reaches its start cosine.
	struct
	{
		float myZ;
		float myDirectionZ;
		float myStartCosine;
		float mySurface;
	} flares[] = {
		{100.0f, -1.0f, 0.5f, 1.0f}, // facing the camera
		{120.0f, 1.0f, 0.5f, 1.0f},  // seen from behind: not drawn
		{140.0f, 1.0f, -1.0f, 2.0f}, // start cosine -1: always drawn
		{160.0f, -1.0f, 0.5f, 1.0f}, // same surface as the first: grouped with it
	};
	QR_Light lights[4];
	QR_Scene scene;
	// Only the address matters: it is a non-null flare instance, logged as "instance". It doesn't
	// point to a real surface instance, so nothing may read through it.
	QR_SurfaceInstance* flareInstance = reinterpret_cast<QR_SurfaceInstance*>(&scene);
	for (s32 index = 0; index < 4; ++index)
	{
		QR_Light& light = lights[index];
		light.myType = QR_LIGHT_POINT;
		light.myPosition[2] = flares[index].myZ;
		light.myDirection[2] = flares[index].myDirectionZ;
		light.myFlareStartCosine = flares[index].myStartCosine;
		// Start and full cosine are equal, so there is no range between them over which a flare
		// could be partly faded in.
		light.myFlareFullCosine = flares[index].myStartCosine;
		light.myParameters[2] = flares[index].mySurface;
		light.myFlare = flareInstance;
		light.myRange = 16.0f;
		light.myColor[0] = 1.0f;
		light.myColor[2] = 0.5f;
		scene.myLights.push_back(&light);
	}
	QR_View view(&scene);
	view.BeginFrame(false, 0);
	// Ordered by surface first, then farthest first: z 160, 120 and 100 on surface 1, then z 140
	// on surface 2. Light 1 is still listed although it faces away; it drops out when the quads
	// are built.
	ASSERT_EQ(view.myFlareLights, (std::vector<const QR_Light*>{&lights[3], &lights[1], &lights[0], &lights[2]}));
	myRender.Calls().clear();
	view.EndFrame(true);

	EXPECT_EQ(myDrawer.myFlarePasses, 1);
	// Surface 1 is prepared once for its two visible lights, not once per light.
	EXPECT_EQ(myDrawer.myPreparedSurfaces, (std::vector<float>{1.0f, 2.0f}));
	// The first batch holds lights 3 and 0: two quads with 4 vertices and 6 indices each give 8,
	// 12 and 4 triangles. The second holds light 2 alone.
	const std::vector<std::string> expected = {
		"SetRenderStates -1 depth=3",
		"SetObjectConstants instance 0xff000000 -1 -1",
		"LockDynamicBuffers dynvb dynib 8 12 stride=24",
		"DrawIndexedVertexBuffer dynvb dynib type=0 vertices=8 primitives=4",
		"SetObjectConstants instance 0xff000000 -1 -1",
		"LockDynamicBuffers dynvb dynib 4 6 stride=24",
		"DrawIndexedVertexBuffer dynvb dynib type=0 vertices=4 primitives=2",
	};
	EXPECT_EQ(myRender.Calls(), expected);

	// The last quad: the light at z 140 pulled 0.1 towards the camera, half
	// size 1, opaque, red and half blue.
	struct
	{
		// Mirrors the logged stride of 24 bytes: 12 for the position, 4 for the colour and 8 for
		// the texture coordinates. The copy below relies on this layout.
		float myPosition[3];
		u32 myColor;
		float myUv[2];
	} quad[4];
	auto* vertices = static_cast<QR_RecordingVertexBuffer*>(myRender.myDynamicVertexBuffer);
	std::memcpy(quad, vertices->myData.data(), sizeof(quad));
	EXPECT_FLOAT_EQ(quad[0].myPosition[0], -1.0f);
	EXPECT_FLOAT_EQ(quad[0].myPosition[1], 1.0f);
	EXPECT_NEAR(quad[0].myPosition[2], 139.9f, 1e-4f);
	EXPECT_FLOAT_EQ(quad[2].myPosition[0], 1.0f);
	EXPECT_FLOAT_EQ(quad[2].myUv[1], 1.0f);
	// Alpha, red, green, blue from the high byte down. Blue is 0.5 * 255 = 127.5, cut to 127,
	// which is 0x7f.
	EXPECT_EQ(quad[0].myColor, 0xffff007fu);
	auto* indices = static_cast<QR_RecordingIndexBuffer*>(myRender.myDynamicIndexBuffer);
	// Two triangles that share the edge between corners 1 and 3.
	EXPECT_EQ(std::vector<u16>(indices->myData.begin(), indices->myData.begin() + 6), (std::vector<u16>{0, 1, 3, 1, 2, 3}));
}

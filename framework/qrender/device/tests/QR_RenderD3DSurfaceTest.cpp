#include "QR_RenderD3D.h"
#include "QR_View.h"
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_SurfaceTestRender.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Logs every constant upload with its registers, and the pass applied.
	class D3DSurfaceRender : public QR_SurfaceTestRender
	{
	public:
		void SetPixelShaderConstants(s32 aFirstRegister, const f32* aValues, s32 aRegisterCount) override
		{
			std::string line = "SetPixelShaderConstants " + std::to_string(aFirstRegister) + " " + std::to_string(aRegisterCount);
			for (s32 i = 0; i < aRegisterCount * 4; ++i)
			{
				char value[32];
				std::snprintf(value, sizeof(value), "%s%g", i % 4 == 0 ? " | " : " ", double(aValues[i]));
				line += value;
			}
			myLog.myLines.push_back(line);
		}

		// The layer's selection on this renderer, then the back end's apply.
		void Select(QR_SurfaceInstance* anInstance, u32 aColor, f32 aTime, s32 aStage)
		{
			QR_SurfaceInstance* instance = anInstance;
			QR_SurfacePass* pass = QR_RenderD3D::SelectSurfacePass(*this, nullptr, instance, aColor, aTime, aStage);
			if (pass)
				myLog.Add("ApplySurfacePass %s 0x%08x", pass->myName.c_str(), aColor);
		}
	};

	struct D3DSurfaceFixture
	{
		explicit D3DSurfaceFixture(const char* aPasses)
		{
			std::memset(QR_RenderD3D::ourStagingRegisters, 0, sizeof(QR_RenderD3D::ourStagingRegisters));
			QR_View::ourCurrentView = nullptr;
			QR_SurfaceInstance::ourNamedPassSelector = -1;
			std::vector<std::string> lines = QR_SurfaceTestLines(
				(std::string("DEFAULTTEXTURES\n{\nTEXTURE a.tga\nTEXTURE $LIGHTTEXTURE\n}\nCONFIG\n{\n") + aPasses + "}\n").c_str());
			EXPECT_TRUE(QR_Surface::LoadLines(&mySurface, lines));
			myInstance.reset(QR_Surface::GetInstance(&mySurface, 0, nullptr, nullptr));
			myRender.Calls().clear();
		}
		~D3DSurfaceFixture() { QR_View::ourCurrentView = nullptr; }

		D3DSurfaceRender myRender;
		QR_Surface mySurface;
		std::unique_ptr<QR_SurfaceInstance> myInstance;
	};
}

TEST(QR_RenderD3DSurface, PassConstantsUploadFromC0ToTheHighestRegisterThenTheBackEndApplies)
{
	struct
	{
		const char* myPasses;
		u32 myColor;
		std::vector<std::string> myCalls;
	} cases[] = {
		// COLOR * 0.5 in c3: c0 is the object colour, c1 and c2 as last written (zero).
		{"NORMALPASS\n{\nSETCONSTANT[3] = COLOR * 0.5\n}\n", 0xFF336699,
			{"SetPixelShaderConstants 0 4 | 0.2 0.4 0.6 1 | 0 0 0 0 | 0 0 0 0 | 0.1 0.2 0.3 0.5",
				"ApplySurfacePass NORMALPASS 0xff336699"}},
		// Rim light in c4 to c6 unscaled; no view gives zeros with w 1.
		{"NORMALPASS\n{\nSETCONSTANT[4] = RIMLIGHT_DATA4X3 * 2\n}\n", 0xFF000000,
			{"SetPixelShaderConstants 0 7 | 0 0 0 1 | 0 0 0 0 | 0 0 0 0 | 0 0 0 0 | 0 0 0 1 | 0 0 0 1 | 0 0 0 0",
				"ApplySurfacePass NORMALPASS 0xff000000"}},
		// Without a view; a slot the surface does not have; an explicit value
		// replaced by the pixel offset of slot 0 (64 x 32).
		{"NORMALPASS\n{\nSETCONSTANT[1] = VIEWPORT\nSETCONSTANT[2] = PIXELOFFSETTEXTURE1\n"
		 "SETCONSTANT[3] = (1,2,3,4) * 0.5\nSETCONSTANT[3] = PIXELOFFSETTEXTURE0\n}\n",
			0xFFFFFFFF,
			{"SetPixelShaderConstants 0 4 | 1 1 1 1 | 0 0 0.000976562 0.00130208 | 0 0 0 0 | 0.015625 0 0 0.03125",
				"ApplySurfacePass NORMALPASS 0xffffffff"}},
		// Alpha 254 selects the fade pass.
		{"NORMALPASS\n{\nSETCONSTANT[1] = INVCOLOR\n}\nFADEPASS\n{\nSETCONSTANT[1] = COLORBX2\n}\n", 0xFE0000FF,
			{"SetPixelShaderConstants 0 2 | 0 0 1 0.996078 | -1 -1 1 0.992157", "ApplySurfacePass FADEPASS 0xfe0000ff"}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myPasses);
		D3DSurfaceFixture fixture(c.myPasses);
		fixture.myRender.Select(fixture.myInstance.get(), c.myColor, 1.0f, -1);
		EXPECT_EQ(fixture.myRender.Calls(), c.myCalls);
	}
}

TEST(QR_RenderD3DSurface, ViewValuesNamedPassesSubPassesAndTheNullInstance)
{
	D3DSurfaceFixture fixture("LIGHTCONFIGS\n{\nON\n}\nNORMALPASS\n{\nSETCONSTANT[0] = AMBIENCE\nSETCONSTANT[1] = TO_SUN_VECTOR_CAMERA_SPACE\n"
							  "SETCONSTANT[2] = VIEWPORT\nSETCONSTANT[3] = AMB_PLUS_HALF_SUN_COLOR\nSETCONSTANT[4] = CUSTOM2\n"
							  "$IF(PNT) SETCONSTANT[5] = TO_SUN_VECTOR_XZ\nPASSSUB\n{\nSETCONSTANT[1] = SUN_COLOR\n}\n}\n");
	// The current view: the pass constants read its values.
	QR_View view(nullptr);
	view.myAmbientColor = 0xFF0000;
	view.mySunDirection[0] = 1.0f;
	view.mySunDirection[1] = -2.0f;
	view.mySunDirection[2] = 0.0f;
	view.mySunColor[0] = 0.5f;
	view.mySunColor[1] = 0.0f;
	view.mySunColor[2] = 0.0f;
	view.mySunColor[3] = 1.0f;
	// World to camera swaps x and z.
	for (s32 row = 0; row < 4; ++row)
		for (s32 column = 0; column < 4; ++column)
			view.myViewMatrix.m[row][column] = 0.0f;
	view.myViewMatrix.m[0][2] = 1.0f;
	view.myViewMatrix.m[1][1] = 1.0f;
	view.myViewMatrix.m[2][0] = 1.0f;
	view.myCamera.myViewportX = 10;
	view.myCamera.myViewportY = 20;
	view.myCamera.myViewportWidth = 0;
	view.myCamera.myViewportHeight = 4;
	QR_View::ourCurrentView = &view;
	fixture.myRender.myCustomConstants[2][1] = 7.0f;

	fixture.myRender.Select(fixture.myInstance.get(), 0x80FFFFFF, -1.0f, -1);
	fixture.myRender.Select(fixture.myInstance.get(), 0xFFFFFFFF, 0.0f, 0); // a sub-pass of the current pass set
	EXPECT_EQ(fixture.myRender.Calls(),
		(std::vector<std::string>{"SetPixelShaderConstants 0 5 | 1 0 0 0.501961 | -0 2 -1 0 | 10 20 1 0.25 | 1.25 0 0 1.5 | 0 7 0 0",
			"ApplySurfacePass NORMALPASS 0x80ffffff", "SetPixelShaderConstants 0 2 | 1 1 1 1 | 0.5 0 0 1",
			"ApplySurfacePass PASSSUB 0xffffffff"}));

	// The light type's variant: the point-light constant joins.
	fixture.myRender.Calls().clear();
	QR_SurfaceInstance::ourNamedPassSelector = QR_LIGHT_PNT;
	fixture.myRender.Select(fixture.myInstance.get(), 0xFFFFFFFF, 0.0f, -1);
	QR_SurfaceInstance::ourNamedPassSelector = -1;
	ASSERT_EQ(fixture.myRender.Calls().size(), 2u);
	EXPECT_NE(fixture.myRender.Calls()[0].find("SetPixelShaderConstants 0 6 "), std::string::npos);
	EXPECT_EQ(fixture.myRender.Calls()[0].substr(fixture.myRender.Calls()[0].rfind('|')), "| -1 0 -0 0");

	// No instance and no null surface instance: c0 = colour at once, nothing applied.
	fixture.myRender.Calls().clear();
	fixture.myRender.Select(nullptr, 0xFF0000FF, 0.0f, -1);
	EXPECT_EQ(fixture.myRender.Calls(), (std::vector<std::string>{"SetPixelShaderConstants 0 1 | 0 0 1 1"}));
	EXPECT_EQ(QR_SurfaceInstance::ourCurrentInstance, nullptr);
}

TEST(QR_RenderD3DSurface, ReleaseSurfaceReleasesEveryPassSetOnce)
{
	class ReleaseRender : public D3DSurfaceRender
	{
	public:
		void ReleaseSurfacePass(QR_SurfacePass* aPass) override { myLog.Add("ReleaseSurfacePass %s", aPass->myName.c_str()); }
	};
	D3DSurfaceFixture fixture("NORMALPASS\n{\n}\nFADEPASS\n{\n}\nAPASS\n{\n}\nBPASS\n{\n}\n");
	ReleaseRender render;
	QR_RenderD3D::ReleaseSurfacePasses(render, &fixture.mySurface);
	EXPECT_EQ(render.Calls(), (std::vector<std::string>{"ReleaseSurfacePass NORMALPASS", "ReleaseSurfacePass FADEPASS",
								  "ReleaseSurfacePass APASS", "ReleaseSurfacePass BPASS"}));
}

namespace
{
	// Answers the pass each selection of the layer chooses: its name, and the
	// light type of a light variant.
	class ViewPassRender : public D3DSurfaceRender
	{
	public:
		void SetObjectConstants(QR_SurfaceInstance* anInstance, u32 aColor, f32 aTime, s32 aStage) override
		{
			QR_SurfaceInstance* instance = anInstance;
			const QR_SurfacePass* pass = QR_RenderD3D::SelectSurfacePass(*this, nullptr, instance, aColor, aTime, aStage);
			std::string name = pass ? pass->myName : "none";
			const QR_Surface* surface = instance ? instance->mySurface : nullptr;
			std::vector<const QR_SurfacePass*> sets;
			if (surface)
			{
				sets.push_back(surface->myNormalPass);
				sets.insert(sets.end(), surface->myPasses.begin(), surface->myPasses.end());
			}
			for (const QR_SurfacePass* set : sets)
				for (s32 type = 0; set && type < QR_LIGHT_TYPES; ++type)
					if (set->myLightVariants[type] && set->myLightVariants[type] == pass)
						name += type == QR_LIGHT_DIR ? " DIR" : type == QR_LIGHT_PNT ? " PNT" : " PRJ";
			myPasses.push_back(name);
		}

		std::vector<std::string> myPasses;
	};

	// The meshes behind a view's items: each item's surface instance is the
	// one its colour's low byte numbers.
	class ViewPassDrawer : public QR_ViewItemDrawer
	{
	public:
		bool HasMergedFirstLightPass(const QR_ViewItem& anItem) override
		{
			const QR_SurfaceInstance* instance = myInstances[anItem.myColor & 0xff];
			return instance->mySurface->myAmbienceAndFirstLightPassIndex >= 0;
		}
		QR_ViewItemObject PrepareItem(QR_View&, const QR_ViewItem& anItem) override
		{
			QR_ViewItemObject object;
			object.myTextureObject = myInstances[anItem.myColor & 0xff];
			return object;
		}
		void DrawItem(QR_View&, const QR_ViewItem&, QR_ViewPass, s32) override {}
		void DrawParticleBatch(s32, s32) override {}
		const void* GetFlareSurface(const QR_Light&) override { return nullptr; }
		void BeginFlares() override {}
		void PrepareFlareSurface(const QR_Light&) override {}

		std::vector<QR_SurfaceInstance*> myInstances;
	};
}

// A view's lit items are drawn through the layer's pass choice with their
// surface's "AmbiencePass", or its "AmbienceAndFirstLightPass" merged with the
// first light, and in the passes of one light with the variant of the pass
// set for that light's type; unlit items, and everything after the lists,
// with the automatic pass.
TEST(QR_RenderD3DSurface, LitItemsOfAViewDrawTheirSurfacesAmbienceAndLightPasses)
{
	const char* lightPasses = "LIGHTCONFIGS\n{\nON\n}\n"
							  "NORMALPASS\n{\n$IF(PNT) SETCONSTANT[1] = (1,0,0,0)\n$IF(DIR) SETCONSTANT[1] = (2,0,0,0)\n}\n";
	D3DSurfaceFixture ambience((std::string(lightPasses) + "AMBIENCEPASS\n{\n}\n").c_str());
	D3DSurfaceFixture merged(
		(std::string(lightPasses) + "AMBIENCEANDFIRSTLIGHTPASS\n{\n$IF(PNT) SETCONSTANT[1] = (3,0,0,0)\n}\n").c_str());
	QR_Surface::FindAmbiencePasses(&ambience.mySurface);
	QR_Surface::FindAmbiencePasses(&merged.mySurface);
	ASSERT_EQ(ambience.mySurface.myAmbiencePassIndex, 0);
	ASSERT_EQ(merged.mySurface.myAmbienceAndFirstLightPassIndex, 0);
	ViewPassRender render;
	ViewPassDrawer drawer;
	drawer.myInstances = {ambience.myInstance.get(), merged.myInstance.get()};
	QR_View::ourItemDrawer = &drawer;

	// A point light ahead and the sun: the object's light set holds the
	// point light first.
	QR_Light lamp;
	lamp.myType = QR_LIGHT_POINT;
	lamp.myPosition[2] = 40.0f;
	lamp.myRange = 10.0f;
	QR_Light sun;
	sun.myType = QR_LIGHT_DIRECTIONAL;
	for (QR_Light* light : {&lamp, &sun})
		light->myColor[0] = light->myColor[1] = light->myColor[2] = 0.5f;
	QR_Scene scene;
	scene.myLights = {&lamp, &sun};
	QR_View view(&scene);
	view.BeginFrame(false, 0);
	const float position[3] = {0.0f, 0.0f, 38.0f};
	const QR_LightSet* set = view.GetLightSetNearest(1.0f, position, -1, false);
	ASSERT_EQ(set->myLightCount, 2);
	ASSERT_EQ(set->myLights[0], &lamp);

	QR_MeshInstance* mesh = reinterpret_cast<QR_MeshInstance*>(&view);
	auto item = [&](s32 aKey, u32 aSurface, u16 aFlags, float aDistance) {
		QR_ViewItem made;
		made.myOrderKey = aKey;
		made.myColor = 0xff000000u | aSurface;
		made.myFlags = aFlags;
		made.myLightSet = aFlags != 0 ? set : nullptr;
		made.myMesh = mesh;
		made.myDistanceKey = aDistance;
		return made;
	};
	view.AddObject(item(1, 0, QR_VIEWITEM_LIT_PER_LIGHT, 0.0f));
	view.AddObject(item(2, 1, QR_VIEWITEM_LIT_PER_LIGHT, 0.0f));
	view.AddObject(item(3, 0, 0, 0.0f));
	view.AddDepthSorted(item(0, 0, QR_VIEWITEM_LIT_PER_LIGHT, 2.0f));
	view.AddDepthSorted(item(0, 1, QR_VIEWITEM_LIT_PER_LIGHT, 1.0f));
	view.RenderObjects();
	// A list whose lights all stay out (mask 0): the instance's pass of the
	// ambience draw is not left behind.
	view.AddObject(item(1, 0, QR_VIEWITEM_LIT_PER_LIGHT, 0.0f));
	view.RenderPass(0, true);
	QR_View::ourItemDrawer = nullptr;

	EXPECT_EQ(render.myPasses, (std::vector<std::string>{
								   // The list: ambience, (merged item skipped), unlit.
								   "AMBIENCEPASS", "NORMALPASS",
								   // The lamp's passes, then the sun's.
								   "NORMALPASS PNT", "AMBIENCEANDFIRSTLIGHTPASS PNT", "NORMALPASS DIR", "NORMALPASS DIR",
								   // The distance-sorted items, farthest first.
								   "AMBIENCEPASS", "NORMALPASS PNT", "NORMALPASS DIR",
								   "AMBIENCEANDFIRSTLIGHTPASS PNT", "NORMALPASS DIR",
								   // The list without lights.
								   "AMBIENCEPASS"}));
	EXPECT_EQ(QR_SurfaceInstance::ourNamedPassSelector, -1);
	EXPECT_EQ(ambience.myInstance->myPassIndex, -1);
	EXPECT_EQ(merged.myInstance->myPassIndex, -1);
}

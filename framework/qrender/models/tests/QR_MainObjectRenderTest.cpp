// Model instances queued in a view: distance limits, fading, passes, levels
// of detail and skin groups drawn once with their palettes, and the lights
// handed to the mesh shader.
#include "QI_Time.h"
#include "QR_Light.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_ModelItemDrawer.h"
#include "QR_ModelTestSupport.h"
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	class QR_MainObjectRenderTest : public QR_ModelFixture
	{
	protected:
		void SetUp() override
		{
			QR_ModelFixture::SetUp();
			mySavedTime = QI_Time::ourCurrentTime.load();
			QI_Time::ourCurrentTime = 50.0f;
			myView.myCamera.myWorldMatrix.m[3][2] = -10.0f;
			myView.myLodScaleSquared = 1.0f;
			QR_View::ourCurrentView = &myView;
		}
		void TearDown() override
		{
			QR_View::ourCurrentView = nullptr;
			QI_Time::ourCurrentTime = mySavedTime;
			QR_ModelFixture::TearDown();
		}
		void ClearQueues()
		{
			myView.myObjectQueue.clear();
			myView.myDepthSortedQueue.clear();
		}

		QR_View myView{nullptr};
		f32 mySavedTime = 0.0f;
	};

	// How many of someLines begin with aStart.
	s32 locMainObjectCountStarting(const std::vector<std::string>& someLines, const std::string& aStart)
	{
		s32 found = 0;
		for (const std::string& line : someLines)
			found += line.rfind(aStart, 0) == 0 ? 1 : 0;
		return found;
	}
}

TEST_F(QR_MainObjectRenderTest, CrateIsQueuedByDistanceFadeAndPass)
{
	struct Case
	{
		const char* myWhat;
		f32 myLimitFactor; // the bone's squared limit over its squared distance (100)
		u32 myMask;
		u32 myObjectAlpha;
		u32 myMeshFlags;
		bool myNoCullFlag;
		size_t myOpaque;
		size_t mySorted;
		u32 mySortedAlpha;
	} cases[] = {
		{"near, lit and unlit pass", 10.0f, 0x9, 255, 0, false, 1, 0, 0},
		{"unlit mesh without 0x8", 10.0f, 0x1, 255, 0, false, 0, 0, 0},
		{"at 40 % of the limit: opaque", 2.5f, 0x9, 255, 0, false, 1, 0, 0},
		{"at 50 % of the limit: fading", 2.0f, 0xB, 255, 0, false, 0, 1, 212},
		{"fading without the transparent pass", 2.0f, 0x9, 255, 0, false, 0, 0, 0},
		{"fading mesh that hides while faded", 2.0f, 0xB, 255, 0x20, false, 0, 0, 0},
		{"beyond the limit", 0.5f, 0xB, 255, 0, false, 0, 0, 0},
		{"beyond the limit, no distance cull", 0.5f, 0xB, 255, 0, true, 1, 0, 0},
		{"half transparent object", 10.0f, 0xB, 128, 0, false, 0, 1, 128},
		{"invisible object", 10.0f, 0xB, 0, 0, false, 0, 0, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myWhat);
		QR_MainObject* crate = QR_MainObject::Create(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
		ASSERT_NE(crate, nullptr);
		QR_TemplateBone& bone = crate->myTemplate->myBones[0];
		bone.myDrawDistanceLimit = 100.0f * c.myLimitFactor;
		const u32 savedFlags = bone.myMesh->myFlags;
		bone.myMesh->myFlags |= c.myMeshFlags;
		crate->SetAlpha(c.myObjectAlpha, -1);
		crate->myNoDistanceCull = c.myNoCullFlag;
		crate->Update(crate->myMatrix, false);
		ClearQueues();
		crate->Render(c.myMask);
		EXPECT_EQ(myView.myObjectQueue.size(), c.myOpaque);
		EXPECT_EQ(myView.myDepthSortedQueue.size(), c.mySorted);
		if (!myView.myDepthSortedQueue.empty())
		{
			EXPECT_EQ(myView.myDepthSortedQueue[0].myColor >> 24, c.mySortedAlpha);
		}
		if (!myView.myObjectQueue.empty())
		{
			const QR_ViewItem& item = myView.myObjectQueue[0];
			EXPECT_EQ(item.myColor >> 24, 255u);
			EXPECT_EQ(item.myLod, 0);
			ASSERT_NE(item.myMesh, nullptr);
			EXPECT_EQ(item.myMesh->myBone, &crate->myBones[0]);
			EXPECT_EQ(item.myMesh->myPaletteLength, 0);
			EXPECT_NE(item.myMesh->myFlags & QR_MESHITEM_UNLIT, 0);
		}
		bone.myMesh->myFlags = savedFlags;
		delete crate;
	}
}

TEST_F(QR_MainObjectRenderTest, SkinGroupsAreQueuedOnceWithThePaletteOfTheirBones)
{
	QR_MainObject* figure = QR_MainObject::Create(FixturePath("figure30.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(figure, nullptr);
	ASSERT_TRUE(figure->PlayAnimation(QR_MakeAnimationId("WALK"), -1, false, true));
	QI_Time::ourCurrentTime = 50.5f;
	figure->Update(figure->myMatrix, false);
	ClearQueues();
	figure->Render(0x9);
	const QR_TemplateObject* shape = figure->myTemplate;
	s32 pieces = 0;
	s32 pieceBones = 0;
	for (u32 b = 31; b < shape->myBoneCount; ++b)
	{
		pieceBones += 1;
		if (b == 31 || shape->myBones[b - 1].myBoneGroup != shape->myBones[b].myBoneGroup)
			++pieces;
	}
	// The pieces, and the box that hangs from bone 5 as an active child.
	ASSERT_EQ(myView.myObjectQueue.size(), size_t(pieces) + 1);
	s32 palette = 0;
	for (const QR_ViewItem& item : myView.myObjectQueue)
	{
		const QR_MeshInstance& record = *item.myMesh;
		if (record.myObject != figure)
		{
			EXPECT_EQ(record.myObject, (*figure->myChildren)[0]->myObject);
			continue;
		}
		EXPECT_LE(record.myPaletteLength, 24);
		EXPECT_EQ(record.myMesh, shape->myBones[record.myFirstBone].myMesh);
		EXPECT_EQ(item.myBoneCount, record.myPaletteLength);
		palette += record.myPaletteLength;
	}
	EXPECT_EQ(palette, pieceBones);
	// Alpha 0 queues nothing, also of the children.
	figure->SetAlpha(0, -1);
	ClearQueues();
	figure->Render(0xB);
	EXPECT_TRUE(myView.myObjectQueue.empty());
	EXPECT_TRUE(myView.myDepthSortedQueue.empty());
	delete figure;
}

// An object marked for immediate drawing draws its mesh at once through its
// vertex shader and the renderer (default render states first, unless it
// keeps them) and queues nothing.
TEST_F(QR_MainObjectRenderTest, ImmediateObjectsDrawAtOnceInsteadOfQueueing)
{
	struct Case
	{
		const char* myWhat;
		bool myImmediateFlag;
		bool myKeepStatesFlag;
		size_t myQueued;
		s32 myStateResets;
		s32 myDraws;
	} cases[] = {
		{"queued", false, false, 1, 0, 0},
		{"at once", true, false, 0, 1, 1},
		{"at once, keeping the render states", true, true, 0, 0, 1},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myWhat);
		QR_MainObject* crate = QR_MainObject::Create(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
		ASSERT_NE(crate, nullptr);
		crate->myDrawImmediately = c.myImmediateFlag;
		crate->myKeepRenderStates = c.myKeepStatesFlag;
		crate->SetColor(0x00FF00, -1);
		crate->Update(crate->myMatrix, false);
		ClearQueues();
		myRender.Calls().clear();
		myLog.myLines.clear();
		crate->Render(0x9);
		EXPECT_EQ(myView.myObjectQueue.size() + myView.myDepthSortedQueue.size(), c.myQueued);
		EXPECT_EQ(locMainObjectCountStarting(myRender.Calls(), "SetRenderStates -21 "), c.myStateResets);
		EXPECT_EQ(locMainObjectCountStarting(myLog.myLines, "Activate NORMAL_MESH entry"), c.myDraws);
		EXPECT_EQ(locMainObjectCountStarting(myLog.myLines, "SetConstants NORMAL_MESH"), c.myDraws);
		EXPECT_EQ(locMainObjectCountStarting(myLog.myLines, "DrawMesh NORMAL_MESH"), c.myDraws);
		// The bone's surface (the crate has none) with the object's colour,
		// opaque.
		EXPECT_EQ(locMainObjectCountStarting(myRender.Calls(), "SetObjectConstants null 0xff00ff00 "), c.myDraws);
		delete crate;
	}
}

// A lit object hands the two point lights its view gathered for it to its
// mesh shader's object constants, whether drawn at once (through the mesh's
// per-object block) or queued (through the item drawer, once per item: the
// single-light passes draw nothing more, except for a normal-mapped mesh,
// which is drawn in the ambience pass and once for each of its two lights);
// an unlit object hands none.
// A queued lit normal-mapped mesh whose bone's surface has an
// "AmbienceAndFirstLightPass" draws its ambience together with its first
// light: no ambience draw of its own, then one draw for each of its two
// lights. Other surfaces (or none) keep the ambience draw.
TEST_F(QR_MainObjectRenderTest, MergedFirstLightPassOfTheBonesSurfaceTakesTheAmbienceDraw)
{
	QR_Light lights[2];
	for (s32 l = 0; l < 2; ++l)
	{
		lights[l].myType = QR_LIGHT_POINT;
		lights[l].myRange = 10.0f;
		lights[l].myColor[0] = 1.0f;
		lights[l].myPosition[0] = f32(l);
		myView.myLights.push_back(&lights[l]);
	}
	QR_ModelItemDrawer drawer;
	QR_ViewItemDrawer* savedDrawer = QR_View::ourItemDrawer;
	QR_View::ourItemDrawer = &drawer;
	struct Case
	{
		const char* myPassName; // null: the bone has no surface instance
		bool myMergedFlag;
		s32 myDraws;
	} cases[] = {
		{nullptr, false, 3},
		{"AMBIENCEPASS", false, 3},
		{"AMBIENCEANDFIRSTLIGHTPASS", true, 2},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myPassName ? c.myPassName : "no surface");
		QR_MainObject* crate = QR_MainObject::Create(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
		ASSERT_NE(crate, nullptr);
		QR_Mesh* mesh = crate->myBones[0].myMesh;
		crate->myTemplate->myLitFlag = true;
		mesh->myKey.myDiffuseMode = 1;
		mesh->myNormalMapFlag = true;
		if (c.myPassName)
		{
			// The instance holds the surface's one reference.
			QR_Surface* surface = new QR_Surface();
			QR_SurfacePass* pass = new QR_SurfacePass();
			pass->myName = c.myPassName;
			surface->myPasses.push_back(pass);
			QR_Surface::FindAmbiencePasses(surface);
			QR_SurfaceInstance* instance = new QR_SurfaceInstance();
			instance->mySurface = surface;
			crate->myBones[0].mySurfaceInstance = instance;
		}
		crate->Update(crate->myMatrix, false);
		ClearQueues();
		myLog.myLines.clear();
		crate->Render(0x9);
		ASSERT_EQ(myView.myObjectQueue.size(), 1u);
		ASSERT_NE(myView.myObjectQueue[0].myLightSet, nullptr);
		ASSERT_EQ(myView.myObjectQueue[0].myLightSet->myLightCount, 2);
		EXPECT_EQ(drawer.HasMergedFirstLightPass(myView.myObjectQueue[0]), c.myMergedFlag);
		myView.RenderObjects();
		EXPECT_EQ(locMainObjectCountStarting(myLog.myLines, "DrawMesh NORMAL_MESH"), c.myDraws);
		delete crate;
	}
	QR_View::ourItemDrawer = savedDrawer;
	myView.myLights.clear();
}

TEST_F(QR_MainObjectRenderTest, LitObjectsHandTheirViewsLightsToTheMeshShader)
{
	QR_Light lights[2];
	const f32 positions[2][3] = {{1.0f, 2.0f, 3.0f}, {-2.0f, 0.0f, 1.0f}};
	const f32 ranges[2] = {10.0f, 20.0f};
	const f32 colors[2][3] = {{1.0f, 0.5f, 0.25f}, {0.2f, 0.4f, 0.6f}};
	for (s32 l = 0; l < 2; ++l)
	{
		lights[l].myType = QR_LIGHT_POINT;
		lights[l].myRange = ranges[l];
		lights[l].myLightMask = 1;
		for (s32 c = 0; c < 3; ++c)
		{
			lights[l].myPosition[c] = positions[l][c];
			lights[l].myColor[c] = colors[l][c];
		}
		myView.myLights.push_back(&lights[l]);
	}
	QR_ModelItemDrawer drawer;
	QR_ViewItemDrawer* savedDrawer = QR_View::ourItemDrawer;
	QR_View::ourItemDrawer = &drawer;
	struct Case
	{
		const char* myWhat;
		bool myLitFlag;
		bool myImmediateFlag;
		bool myNormalMapFlag = false;
		s32 myDraws = 1;
	} cases[] = {
		{"lit, queued", true, false},
		{"lit, at once", true, true},
		{"unlit, queued", false, false},
		{"unlit, at once", false, true},
		{"lit and normal-mapped, queued", true, false, true, 3},
		{"unlit and normal-mapped, queued", false, false, true, 1},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myWhat);
		QR_MainObject* crate = QR_MainObject::Create(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
		ASSERT_NE(crate, nullptr);
		QR_Mesh* mesh = crate->myBones[0].myMesh;
		ASSERT_NE(mesh, nullptr);
		// The crate's mesh is unlit: light it for the lit cases.
		crate->myTemplate->myLitFlag = c.myLitFlag;
		mesh->myKey.myDiffuseMode = c.myLitFlag ? 1 : 0;
		crate->myDrawImmediately = c.myImmediateFlag;
		mesh->myNormalMapFlag = c.myNormalMapFlag;
		crate->Update(crate->myMatrix, false);
		ClearQueues();
		myShader.myObjectLights.clear();
		myLog.myLines.clear();
		crate->Render(0x9);
		if (!c.myImmediateFlag)
		{
			ASSERT_EQ(myView.myObjectQueue.size(), 1u);
			EXPECT_EQ(myView.myObjectQueue[0].myLightSet != nullptr, c.myLitFlag);
			myView.RenderObjects();
		}
		EXPECT_EQ(locMainObjectCountStarting(myLog.myLines, "DrawMesh NORMAL_MESH"), c.myDraws);
		// The view prepares a lit item once for each of its passes.
		EXPECT_FALSE(myShader.myObjectLights.empty());
		for (const QR_ModelTestShader::ObjectLights& handed : myShader.myObjectLights)
		{
			EXPECT_EQ(handed.myLitFlag, c.myLitFlag);
			EXPECT_EQ(handed.myLights.size(), c.myLitFlag ? 2u : 0u);
			for (const QR_NormalMeshLight& light : handed.myLights)
			{
				// Nearer first is not asked: find the light by its range.
				const s32 l = light.myRange == ranges[0] ? 0 : 1;
				SCOPED_TRACE(l);
				EXPECT_EQ(light.myType, QR_NormalMeshLight::POINT);
				EXPECT_EQ(light.myRange, ranges[l]);
				for (s32 k = 0; k < 3; ++k)
				{
					EXPECT_EQ(light.myPosition[k], positions[l][k]);
					EXPECT_EQ(light.myColor[k], colors[l][k]);
				}
			}
		}
		if (c.myImmediateFlag)
		{
			// The mesh's two slots hold what was drawn.
			EXPECT_EQ(mesh->myObjectRecord.myLightSet != nullptr, c.myLitFlag);
			EXPECT_FLOAT_EQ(mesh->myObjectRecord.myAnimationTime,
				QI_Time::ourCurrentTime.load() - crate->myBones[0].myStartTime);
		}
		delete crate;
	}
	QR_View::ourItemDrawer = savedDrawer;
}

// The mesh's texture animation reaches its shader's object constants through
// the object record, at the drawn bone's animation time, whether the object
// is drawn at once or queued: layer 0 scrolls and turns, layer 1 runs its
// scale wave (first scale 2, second 4, period 4 s; a ramp at a quarter of its
// period: 1/2 + 0.25 x (1/4 - 1/2)).
TEST_F(QR_MainObjectRenderTest, MeshTextureAnimationReachesTheShaderAtTheAnimationTime)
{
	QR_ModelItemDrawer drawer;
	QR_ViewItemDrawer* savedDrawer = QR_View::ourItemDrawer;
	QR_View::ourItemDrawer = &drawer;
	for (const bool immediateFlag : {false, true})
	{
		SCOPED_TRACE(immediateFlag ? "at once" : "queued");
		QR_MainObject* crate = QR_MainObject::Create(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
		ASSERT_NE(crate, nullptr);
		QR_Mesh* mesh = crate->myBones[0].myMesh;
		ASSERT_NE(mesh, nullptr);
		QR_MeshLayerAnimation& first = mesh->myLayerData.myLayers[0];
		first.myScale = 1.0f;
		first.myScrollU = 0.5f;
		first.myScrollV = -0.25f;
		first.myRotationSpeed = 90.0f; // degrees a second
		QR_MeshLayerAnimation& second = mesh->myLayerData.myLayers[1];
		second.myScale = 1.0f;
		second.myValues[0] = 2.0f;
		second.myValues[1] = 4.0f;
		second.myValues[2] = 4.0f;
		second.myWord = 3; // ramp
		crate->myDrawImmediately = immediateFlag;
		crate->Update(crate->myMatrix, false);
		crate->myBones[0].myStartTime = QI_Time::ourCurrentTime.load() - 1.0f; // one second in
		ClearQueues();
		myShader.myObjectLights.clear();
		crate->Render(0x9);
		if (!immediateFlag)
			myView.RenderObjects();
		ASSERT_FALSE(myShader.myObjectLights.empty());
		const QR_DrawTextureAnimation* sets = myShader.myObjectLights.back().myTextureAnimations;
		EXPECT_NEAR(sets[0].myScroll[0], 0.5f, 1e-5f);
		EXPECT_NEAR(sets[0].myScroll[1], -0.25f, 1e-5f);
		EXPECT_NEAR(sets[0].myAngle, 1.5707963f, 1e-5f);
		EXPECT_NEAR(sets[0].myScale[0], 1.0f, 1e-5f);
		EXPECT_NEAR(sets[1].myScroll[0], 0.0f, 1e-5f);
		EXPECT_NEAR(sets[1].myScale[0], 0.4375f, 1e-5f);
		EXPECT_NEAR(sets[1].myScale[1], 0.4375f, 1e-5f);
		EXPECT_NEAR(sets[1].myAngle, 0.0f, 1e-5f);
		delete crate;
	}
	QR_View::ourItemDrawer = savedDrawer;
}

// The material's flag word reaches the draw: a mesh whose model file asks
// for the extra light (0x20000) keeps the flag in its shader key, one that
// does not has none; drawn at once or queued, the object constants get the
// place of the drawn bone, which the wind block's point is taken relative to.
TEST_F(QR_MainObjectRenderTest, AMeshWhoseMaterialAsksForTheExtraLightGetsItsBonesPlace)
{
	QR_ModelItemDrawer drawer;
	QR_ViewItemDrawer* savedDrawer = QR_View::ourItemDrawer;
	QR_View::ourItemDrawer = &drawer;
	const struct
	{
		const char* myFile;
		bool myImmediateFlag;
		bool myWindFlag;
	} cases[] = {
		{"crate_wind.qrb", false, true},
		{"crate_wind.qrb", true, true},
		{"crate.qrb", true, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.myFile) + (c.myImmediateFlag ? " at once" : " queued"));
		QR_MainObject* crate = QR_MainObject::Create(FixturePath(c.myFile).c_str(), QR_LOADFLAG_ALL);
		ASSERT_NE(crate, nullptr);
		QR_Mesh* mesh = crate->myBones[0].myMesh;
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ((mesh->myKey.myFlags & QR_VSKEY_WIND) != 0, c.myWindFlag);
		crate->myDrawImmediately = c.myImmediateFlag;
		QC_Matrix44 placed = crate->myMatrix;
		placed.m[3][0] = 3.0f;
		placed.m[3][1] = -2.0f;
		placed.m[3][2] = 4.0f;
		crate->Update(placed, false);
		ClearQueues();
		myShader.myObjectLights.clear();
		crate->Render(0x9);
		if (!c.myImmediateFlag)
			myView.RenderObjects();
		ASSERT_FALSE(myShader.myObjectLights.empty());
		const f32* translation = myShader.myObjectLights.back().myTranslation;
		for (s32 k = 0; k < 3; ++k)
			EXPECT_NEAR(translation[k], crate->myBones[0].myMatrix.m[3][k], 1e-5f) << k;
		EXPECT_NEAR(translation[0], 3.0f, 1e-4f);
		EXPECT_NEAR(translation[2], 4.0f, 1e-4f);
		delete crate;
	}
	QR_View::ourItemDrawer = savedDrawer;
}

// The harbor's unit types drawn on GL (headless, llvmpipe): every type's model
// made through the world's CreateUnit as the client units make theirs (the
// type's rep names it), stood in rows on the harbor's ground and seen from a
// strategy camera, lit by the harbor's environment; then the same rows casting
// their stencil shadows (the box hulls of their ".sdw" files), hard and then
// soft through the post effects' blur, and close to an infantry unit lying on
// its blob shadow; then the shadows' debug views switched on by their console
// variables. With TVN_GOLDEN_FOLDER set the frames go there for
// check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_ModelDesc.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PL3D_WorldConsole.h"
#include "TV3D_PostFX.h"
#include "TV3D_ShadowInstance.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowStencilRenderer.h"
#include "TV3D_ShadowStencilTemplate.h"

#include "Ice.h"
#include "QR_Console.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_TemplateObject.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

TEST_F(PL3D_RenderFrameTest, EveryHarborUnitTypesModelStandsOnTheGround)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	Ice* types = Ice::Create("maps/harbor/agenttypes.ice");
	ASSERT_NE(types, nullptr) << myLog.Joined();
	const Ice* list = Ice::GetMember(types, "UnitTypes", Ice::FAIL_SILENT);
	const u32 count = Ice::GetNumMembers(list, true);
	ASSERT_EQ(count, 24u);

	// Six to a row, 16 apart, the rows 18 apart, north of the warehouse's
	// command point; each faces a quarter turn further than the one before.
	std::vector<PL3D_Rep*> units;
	for (u32 k = 0; k < count; ++k)
	{
		const Ice* type = Ice::GetMemberAtIndex(list, k);
		PL3D_ModelDesc desc;
		PL3D_World::ReadUnitModelDesc(type, desc);
		const char* model = Ice::GetMemberValue(type, "myRep.myModel", Ice::FAIL_SILENT);
		ASSERT_NE(model, nullptr) << k;
		std::snprintf(desc.myModelFile, sizeof(desc.myModelFile), "%s", model);
		f32 at[3] = {260.0f + 16.0f * f32(k % 6), 0.0f, 330.0f + 18.0f * f32(k / 6)};
		at[1] = myMap->GetY(myMap->GetHeightMap(), at[0], at[2], true, false);
		PL3D_Rep* unit = world->CreateUnit(desc, at, 1.5707963f * f32(k % 4), 0.0f, 0.0f);
		ASSERT_NE(unit, nullptr) << model << "\n" << myLog.Joined();
		units.push_back(unit);
	}
	Ice::Delete(types);

	// A strategy camera south of the rows, 70 up, looking north and down.
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {300.0f, 75.0f, 290.0f}, 0.0f, 0.75f);
	myRender->UpdateCamera(false);
	// First without shadows ("Shadows.Enable" off).
	world->myShadowsEnableFlag = false;
	myRender->Render(true, false);
	EXPECT_TRUE(SaveFrameForGolden("harbor_units")) << myLog.Joined();

	// Stencil shadows on: every unit's model has its shadow file.
	const s32 savedMode = TV3D_ShadowManager::ourShadowMode;
	const s32 savedQuality = myOptions.myShadowQuality.myValue;
	PL3D_RenderTuning& tuning = PL3D_RenderTuning::ourTuning;
	const bool savedSoftFlag = tuning.myShadowsSoftEnabledFlag;
	TV3D_ShadowManager::ourShadowMode = 1;
	myOptions.myShadowQuality.myValue = 1;
	world->myShadowsEnableFlag = true;
	for (PL3D_Rep* unit : units)
	{
		if (!unit->myShadowInstance)
			world->AttachShadow(unit, 0);
		EXPECT_NE(unit->myShadowInstance, nullptr) << myLog.Joined();
	}
	tuning.myShadowsSoftEnabledFlag = false;
	myRender->Render(true, false);
	EXPECT_TRUE(SaveFrameForGolden("harbor_units_hard")) << myLog.Joined();
	std::vector<u32> hard(640 * 480);
	ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(hard.data(), false));
	EXPECT_GT(TV3D_ShadowManager::GetInstance()->myRenderedEntries, 0);
	// The infantry beyond its stencil shadow's reach lies on its blob.
	EXPECT_GT(TV3D_ShadowManager::GetInstance()->myBlobDraws, 0) << myLog.Joined();
	// Soft: the shadow term goes through the blur targets, which the
	// renderer's set-up made with the post effects of this card's options.
	TV3D_PostFX* postFX = TV3D_PostFX::ourInstance;
	ASSERT_NE(postFX, nullptr);
	ASSERT_TRUE(myOptions.myPostFXFlag.myValue);
	ASSERT_TRUE(postFX->IsCreated()) << myLog.Joined();
	tuning.myShadowsSoftEnabledFlag = true;
	world->myPostFXFlag = true;
	myRender->Render(true, false);
	EXPECT_TRUE(SaveFrameForGolden("harbor_units_soft")) << myLog.Joined();
	EXPECT_EQ(postFX->GetLastKernelPasses(), 3);
	// The soft switch on without the post effects to blur with: the hard
	// shadows of the frame before, in their colour (the bare shadow colour
	// would draw the shadows and the casters' shadowed sides black).
	postFX->Release();
	myRender->Render(true, false);
	std::vector<u32> fallback(640 * 480);
	ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(fallback.data(), false));
	s32 off = 0;
	for (size_t i = 0; i < hard.size(); ++i)
		for (s32 shift : {0, 8, 16})
			if (std::abs(s32((hard[i] >> shift) & 0xFF) - s32((fallback[i] >> shift) & 0xFF)) > 2)
			{
				++off;
				break;
			}
	EXPECT_EQ(off, 0);
	ASSERT_TRUE(postFX->Create()) << myLog.Joined();
	tuning.myShadowsSoftEnabledFlag = savedSoftFlag;

	// Close to the first infantry unit, its blob instead of its stencil
	// shadow (the switch distance drawn in): the soft spot under the figure.
	PL3D_Rep* infantry = nullptr;
	for (PL3D_Rep* unit : units)
		if (!infantry && std::strstr(unit->myModel->myTemplate->myName, "rifles"))
			infantry = unit;
	ASSERT_NE(infantry, nullptr);
	auto* stencil = static_cast<TV3D_ShadowStencilTemplate*>(infantry->myShadowInstance->GetTemplate());
	ASSERT_NE(stencil->GetCompanion(), nullptr);
	const f32 savedSwitch = stencil->mySwitchDistance;
	stencil->mySwitchDistance = 1.0f;
	const f32* at = infantry->myModel->myMatrix.m[3];
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {at[0], at[1] + 3.0f, at[2] - 3.5f}, 0.0f, 0.65f);
	myRender->UpdateCamera(false);
	myRender->Render(true, false);
	EXPECT_TRUE(SaveFrameForGolden("harbor_units_blob")) << myLog.Joined();
	EXPECT_GT(TV3D_ShadowManager::GetInstance()->myBlobDraws, 0);
	stencil->mySwitchDistance = savedSwitch;

	// The debug views by their console variables: the swept cylinders and
	// the casters' triangles as debug lines, the overdraw view over the
	// frame and the scissor bands' counts in the log.
	QR_Console* console = QR_Console::ourConsole;
	ASSERT_NE(console, nullptr);
	const char* const views[4] = {"Shadows.ScissorStats", "DebugShadowOverdraw", "DebugShadowBounds", "DebugShadowGeometry"};
	for (const char* view : views)
		console->ExecCommand((std::string(view) + " 1").c_str(), false);
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {300.0f, 75.0f, 290.0f}, 0.0f, 0.75f);
	myRender->UpdateCamera(false);
	myLog.Clear();
	QR_Render::ourRenderer->myLineVertices.clear();
	myRender->Render(true, false);
	EXPECT_GT(myLog.CountContaining("SciBckts: ("), 0) << myLog.Joined();
	EXPECT_GT(QR_Render::ourRenderer->myLineVertices.size(), 0u);
	EXPECT_FALSE(TV3D_ShadowManager::GetInstance()->GetRenderer()->myOverdrawDebugFlag);
	EXPECT_TRUE(TV3D_ShadowManager::GetInstance()->GetQueue().empty());
	for (const char* view : views)
		console->ExecCommand((std::string(view) + " 0").c_str(), false);
	myOptions.myShadowQuality.myValue = savedQuality;
	TV3D_ShadowManager::ourShadowMode = savedMode;

	for (PL3D_Rep* unit : units)
		delete unit;
}

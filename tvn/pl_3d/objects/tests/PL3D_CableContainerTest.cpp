#include "PL3D_CableContainer.h"

#include "PL3D_RenderInstance.h"
#include "PL3D_WorldTestSupport.h"
#include "QC_Hash.h"
#include "QR_MainObject.h"
#include "QR_MeshTestSupport.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"
#include "TV3D_VerletAttachment.h"
#include "TV3D_VerletIntegrator.h"
#include "TV3D_VerletWire.h"
#include "TV3D_VerletWireDesc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
	// The harbor's cables on a loaded world, hung on the props' own models
	// (the lighthouse's and the gatehouses': one bone each, named after the
	// prop), which name the normal-mesh vertex shader.
	class PL3D_CableContainerTest : public PL3D_WorldTest
	{
	protected:
		void TearDown() override
		{
			myWorld.reset();
			for (QR_MainObject* model : myModels)
				delete model;
			PL3D_WorldTest::TearDown();
		}
		QR_MainObject* Lighthouse(f32 anX, f32 aY, f32 aZ) { return Model("props/lighthouse.qrb", anX, aY, aZ); }
		QR_MainObject* Gatehouse(f32 anX, f32 aY, f32 aZ) { return Model("props/gatehouse.qrb", anX, aY, aZ); }
		// The model with its first bone moved to the point.
		QR_MainObject* Model(const char* aFile, f32 anX, f32 aY, f32 aZ)
		{
			QR_MainObject* model = QR_MainObject::Create(aFile, QR_LOADFLAG_ALL);
			EXPECT_NE(model, nullptr) << myLog.Joined();
			if (model)
			{
				model->myBones[0].myMatrix.m[3][0] = anX;
				model->myBones[0].myMatrix.m[3][1] = aY;
				model->myBones[0].myMatrix.m[3][2] = aZ;
				myModels.push_back(model);
			}
			return model;
		}
		// The wires the integrator holds, in table order.
		static std::vector<TV3D_VerletWire*> Wires(const TV3D_VerletIntegrator& anIntegrator)
		{
			std::vector<TV3D_VerletWire*> wires;
			for (s32 i = 0; i < anIntegrator.GetWireSlotCount(); ++i)
				if (TV3D_VerletWire* wire = anIntegrator.GetWire(i))
					wires.push_back(wire);
			return wires;
		}
		static const QR_MainObject* EndModel(const TV3D_VerletWire& aWire, bool aLastFlag)
		{
			const TV3D_VerletPoint& point = aLastFlag ? aWire.myPoints.back() : aWire.myPoints.front();
			return point.myAttachment ? point.myAttachment->myModel : nullptr;
		}

		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
		std::vector<QR_MainObject*> myModels;
	};
}

TEST_F(PL3D_CableContainerTest, TheHarborsCablesWaitForTheirPropsAndHangOnTheirBones)
{
	PL3D_World& world = LoadWorld();
	PL3D_CableContainer* cables = world.GetCableContainer();
	TV3D_VerletIntegrator* integrator = world.GetVerletIntegrator();
	ASSERT_NE(cables, nullptr);
	ASSERT_EQ(cables->GetPendingCount(), 2);
	EXPECT_EQ(cables->GetMaterialCount(), 1);
	EXPECT_FLOAT_EQ(cables->GetViewDistance(), 350.0f); // the wire distance of the level of detail
	EXPECT_EQ(cables->GetPending(0).GetPointCount(), 2);
	// The lighthouse takes no cable; the east gatehouse (by its name's hash)
	// alone completes nothing; the old gatehouse completes their line.
	cables->UpdateAttachments(0, "harborLighthouse", Lighthouse(855.0f, 30.0f, 60.0f));
	cables->UpdateAttachments(QC_HashString("eastGatehouse"), "", Gatehouse(900.0f, 32.0f, 100.0f));
	EXPECT_EQ(cables->GetPendingCount(), 2);
	EXPECT_TRUE(Wires(*integrator).empty());
	cables->UpdateAttachments(0, "oldGatehouse", Gatehouse(950.0f, 30.0f, 110.0f));
	ASSERT_EQ(cables->GetPendingCount(), 1) << "the power line waits for its poles";
	ASSERT_EQ(Wires(*integrator).size(), 1u);
	const TV3D_VerletWire& wire = *Wires(*integrator)[0];
	EXPECT_EQ(wire.myUserWord, QC_HashString("gatehouseLine"));
	// Its ends at the bones, points laid between them (at the world's wires
	// quality: resolution 8 scaled by it).
	const QC_Vector3f from(900.0f, 32.0f, 100.0f), to(950.0f, 30.0f, 110.0f);
	ASSERT_GT(wire.myPoints.size(), 2u);
	EXPECT_EQ(wire.myPoints.front().myPosition, from);
	EXPECT_EQ(wire.myPoints.back().myPosition, to);
	EXPECT_EQ(wire.myRenderer, cables);
	// The data name each model's own bone: nothing is missing.
	EXPECT_EQ(wire.myPoints.front().myAttachment->myBoneIndex, 0);
	EXPECT_EQ(wire.myPoints.back().myAttachment->myBoneIndex, 0);
	EXPECT_FALSE(myLog.Contains("Couldnt find wire connection")) << myLog.Joined();
	// Its model going away lets the points hang free.
	cables->DetachModel(myModels[1]);
	EXPECT_EQ(EndModel(wire, false), nullptr);
	EXPECT_EQ(EndModel(wire, true), myModels[2]);
	EXPECT_FLOAT_EQ(wire.myPoints.front().myMass, 5.0f);
	cables->RemoveOwnerWires(cables);
	for (const TV3D_VerletWire* cleared : Wires(*integrator))
		EXPECT_TRUE(cleared->myConstraints.empty() && cleared->myPoints.empty());
}

TEST_F(PL3D_CableContainerTest, AMissingBoneIsLoggedAndBoneZeroUsed)
{
	TV3D_VerletIntegrator integrator;
	PL3D_CableContainer cables;
	ASSERT_TRUE(cables.Init(&integrator, Ice::GetMember(ourMission->GetMapData(), "myCableData", Ice::FAIL_SILENT)));
	ASSERT_EQ(cables.GetPendingCount(), 2);
	// Rename the bone the gatehouse line hangs on at its west end.
	for (s32 c = 0; c < cables.GetPendingCount(); ++c)
		cables.GetPending(c).myAttachments[1]->myBoneName = "mast";
	cables.UpdateAttachments(0, "eastGatehouse", Gatehouse(1.0f, 2.0f, 3.0f));
	cables.UpdateAttachments(0, "oldGatehouse", Gatehouse(4.0f, 5.0f, 6.0f));
	EXPECT_TRUE(myLog.Contains("Couldnt find wire connection WireID")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("Child/Bone Name  : mast")) << myLog.Joined();
	ASSERT_EQ(Wires(integrator).size(), 1u);
	EXPECT_EQ(Wires(integrator)[0]->myPoints.back().myAttachment->myBoneIndex, 0);
}

TEST_F(PL3D_CableContainerTest, WireQualityScalesMassResolutionStiffnessAndElasticLimit)
{
	// The gatehouses' line: 2 points 80 units apart, mass 0.5, stiffness
	// 1.3, resolution 8, elastic limit 4; seen in the wire's interior
	// masses, its point count and its first constraint (no taper).
	struct Case
	{
		u32 myQuality;
		f32 myMass, myResolution, myStiffness;
	};
	const f32 perResolution3 = 80.0f / 2.0f; // length / the scaled resolution
	const f32 perResolution0 = 80.0f / 16.0f;
	const Case cases[] = {
		{1, 0.5f, 8.0f, 1.3f},
		{3, 0.125f, 2.0f, 1.3f * (1.0f + perResolution3 * 1.3f * 0.0005f)},
		{0, 1.0f, 16.0f, 1.3f * (1.0f - perResolution0 * 1.3f * 0.000125f)},
	};
	for (const Case& c : cases)
	{
		TV3D_VerletIntegrator integrator;
		PL3D_CableContainer cables;
		cables.SetWiresQuality(c.myQuality);
		ASSERT_TRUE(cables.Init(&integrator, Ice::GetMember(ourMission->GetMapData(), "myCableData", Ice::FAIL_SILENT)));
		cables.UpdateAttachments(0, "eastGatehouse", Gatehouse(0.0f, 0.0f, 0.0f));
		cables.UpdateAttachments(0, "oldGatehouse", Gatehouse(48.0f, 64.0f, 0.0f));
		ASSERT_EQ(Wires(integrator).size(), 1u) << c.myQuality;
		const TV3D_VerletWire& wire = *Wires(integrator)[0];
		const s32 segments = s32(std::nearbyint(80.0f / c.myResolution));
		ASSERT_EQ(wire.myPoints.size(), size_t(segments + 1)) << c.myQuality;
		EXPECT_FLOAT_EQ(wire.myPoints[1].myMass, c.myMass) << c.myQuality;
		EXPECT_NEAR(wire.myConstraints[0].myRestLength, 80.0f / f32(segments) / c.myStiffness, 1e-4f) << c.myQuality;
		const f32 l = c.myStiffness / 1.3f;
		EXPECT_NEAR(wire.myConstraints[0].myElasticLimit, 4.0f * l * l, 1e-4f) << c.myQuality;
	}
}

TEST_F(PL3D_CableContainerTest, ACableOfResolutionZeroIsRefusedAtAnyQuality)
{
	for (u32 quality : {0u, 1u, 3u})
	{
		TV3D_VerletIntegrator integrator;
		PL3D_CableContainer cables;
		cables.SetWiresQuality(quality);
		ASSERT_TRUE(cables.Init(&integrator, Ice::GetMember(ourMission->GetMapData(), "myCableData", Ice::FAIL_SILENT)));
		for (s32 c = 0; c < cables.GetPendingCount(); ++c)
			cables.GetPending(c).mySegmentLength = 0.0f;
		myLog.Clear();
		cables.UpdateAttachments(0, "eastGatehouse", Gatehouse(0.0f, 0.0f, 0.0f));
		cables.UpdateAttachments(0, "oldGatehouse", Gatehouse(6.0f, 8.0f, 0.0f));
		EXPECT_EQ(cables.GetPendingCount(), 1) << quality;
		EXPECT_TRUE(Wires(integrator).empty()) << quality;
		EXPECT_TRUE(myLog.Contains("refused a wire with segment length 0.000000")) << myLog.Joined();
	}
}

TEST_F(PL3D_CableContainerTest, WiresFadeOutOverTheLastFifthOfTheViewDistance)
{
	PL3D_CableContainer cables;
	const f32 camera[3] = {0.0f, 0.0f, 0.0f};
	const struct
	{
		f32 myDistance;
		u8 myAlpha;
		s8 myLevel;
	} cases[] = {{100.0f, 255, 0}, {200.0f, 255, 1}, {300.0f, 182, 2}, {349.0f, 3, -1}, {400.0f, 0, -1}};
	for (const auto& c : cases)
	{
		TV3D_VerletWire wire(nullptr, nullptr);
		wire.myCentre.z = c.myDistance;
		EXPECT_EQ(cables.GetVisibilityAt(wire, camera), c.myLevel) << c.myDistance;
		EXPECT_EQ(wire.myAlpha, c.myAlpha) << c.myDistance;
	}
	// A view distance at the fade start cannot divide by zero.
	cables.SetViewDistance(0.0f);
	TV3D_VerletWire wire(nullptr, nullptr);
	wire.myCentre.z = 0.05f;
	EXPECT_EQ(cables.GetVisibilityAt(wire, camera), 0);
	EXPECT_EQ(wire.myAlpha, 127);
}

TEST_F(PL3D_CableContainerTest, AWireIsDrawnAsARibbonOfEveryLevelPlusOnePointForEachUnbrokenRun)
{
	ASSERT_TRUE(myRender.ReserveDynamicVertexBuffer(1 << 14));
	PL3D_CableContainer cables;
	QR_View view(nullptr);
	view.myCamera.myWorldMatrix.m[3][1] = 10.0f; // above the wire
	auto draw = [this, &cables, &view](TV3D_VerletWire& aWire) {
		QR_View::ourCurrentView = &view;
		myRender.Calls().clear();
		(void)cables.DrawWire(aWire);
		QR_View::ourCurrentView = nullptr;
		s32 draws = 0;
		for (const std::string& call : myRender.Calls())
			draws += call.rfind("DrawVertexBuffer", 0) == 0;
		return draws;
	};
	TV3D_VerletWire wire(nullptr, &cables);
	for (s32 p = 0; p < 5; ++p)
		wire.AddPoint(QC_Vector3f(f32(p), 0.0f, 0.0f), 1.0f);
	for (s32 p = 0; p < 4; ++p)
		wire.AddConstraint(p, p + 1, 1.0f, 4.0f);
	wire.myCentre.x = 2.0f;
	wire.myAlpha = 200;
	wire.myVisibility = 1;
	ASSERT_EQ(draw(wire), 1) << testing::PrintToString(myRender.Calls());
	// Points 0, 2 and 4: six vertices, 0.05 to either side across the wire.
	const auto* buffer = static_cast<const QR_RecordingVertexBuffer*>(myRender.myDynamicVertexBuffer);
	const struct
	{
		f32 myX, myZ, myU, myV;
	} expected[] = {{0, -0.05f, 0.05f, 0}, {0, 0.05f, 0.95f, 0}, {2, -0.05f, 0.05f, 0.55f}, {2, 0.05f, 0.95f, 0.55f},
		{4, -0.05f, 0.05f, 1.1f}, {4, 0.05f, 0.95f, 1.1f}};
	for (s32 v = 0; v < 6; ++v)
	{
		f32 vertex[9];
		std::memcpy(vertex, buffer->myData.data() + size_t(v) * 36, sizeof(vertex));
		u32 color;
		std::memcpy(&color, &vertex[6], sizeof(color));
		EXPECT_NEAR(vertex[0], expected[v].myX, 1e-5f) << v;
		EXPECT_NEAR(std::fabs(vertex[2]), std::fabs(expected[v].myZ), 1e-5f) << v;
		EXPECT_FLOAT_EQ(vertex[7], expected[v].myU) << v;
		EXPECT_FLOAT_EQ(vertex[8], expected[v].myV) << v;
		EXPECT_EQ(color, 0xC8FFFFFFu) << v;
	}
	// Hidden or nearly transparent wires are not drawn.
	for (const auto& change : {+[](TV3D_VerletWire& w) { w.myVisibility = -1; }, +[](TV3D_VerletWire& w) { w.myAlpha = 9; }})
	{
		const s8 visibility = wire.myVisibility;
		const u8 alpha = wire.myAlpha;
		change(wire);
		EXPECT_EQ(draw(wire), 0);
		EXPECT_TRUE(myRender.Calls().empty());
		wire.myVisibility = visibility;
		wire.myAlpha = alpha;
	}
	// A broken constraint divides the wire into two strips.
	wire.myConstraints.erase(wire.myConstraints.begin() + 1);
	EXPECT_EQ(draw(wire), 2) << testing::PrintToString(myRender.Calls());
}

TEST_F(PL3D_CableContainerTest, TheTestCablesOptionInsertsTheFixedWires)
{
	ParseOptions("-testcables");
	TV3D_VerletIntegrator integrator;
	PL3D_CableContainer cables;
	ASSERT_TRUE(cables.Init(&integrator, nullptr));
	const std::vector<TV3D_VerletWire*> wires = Wires(integrator);
	ASSERT_EQ(wires.size(), 41u);
	EXPECT_EQ(wires[0]->myPoints.front().myPosition, QC_Vector3f(776.2f, 40.0f, 776.6f));
	EXPECT_EQ(wires[0]->myPoints.back().myPosition, QC_Vector3f(744.7f, 45.0f, 761.6f));
	EXPECT_FLOAT_EQ(wires[40]->myPoints.back().myPosition.y, 63.5f);
	EXPECT_EQ(wires[40]->myMaterial, 1);
	// The first fan's outer ends hang free (mass 2), the second's are pinned.
	EXPECT_FLOAT_EQ(wires[1]->myPoints.back().myMass, 2.0f);
	EXPECT_FLOAT_EQ(wires[40]->myPoints.back().myInverseMass, 0.0f);
	// Without cable data the two default materials are made.
	EXPECT_EQ(cables.GetMaterialCount(), 2);
}

TEST_F(PL3D_CableContainerTest, ASnappingWireSetsItsSparkEnergyOnceAndItsGroundContactsWearItDown)
{
	PL3D_CableContainer cables;
	TV3D_VerletWire wire(nullptr, &cables);
	wire.myRendererFlag = true; // a description's flag false
	cables.OnConstraintBroken(wire, 0);
	EXPECT_FALSE(wire.myRendererFlag);
	EXPECT_FLOAT_EQ(wire.myContactEnergy, 1.0f);
	wire.myContactEnergy = 0.5f;
	cables.OnConstraintBroken(wire, 0);
	EXPECT_FLOAT_EQ(wire.myContactEnergy, 0.5f) << "only the first break throws sparks";
	// Each contact takes 0 to 0.1 with a chance of a tenth of the energy.
	f32 energy = wire.myContactEnergy;
	for (s32 contact = 0; contact < 400; ++contact)
	{
		cables.OnGroundContact(wire, 1);
		EXPECT_LE(wire.myContactEnergy, energy);
		EXPECT_GE(wire.myContactEnergy, energy - 0.1f);
		energy = wire.myContactEnergy;
	}
	EXPECT_LT(energy, 0.5f);
}

// With a spark effect a snapping wire throws one spark where it broke and
// each wearing ground contact one more, queued as physics parts at the
// point; without one (or with an effect that has no model) none.
TEST_F(PL3D_CableContainerTest, ASnappedWireThrowsItsSparksAtThePointWhileItHasASparkEffect)
{
	static std::vector<PL3D_RenderInstance> queued;
	static std::vector<std::string> models;
	queued.clear();
	models.clear();
	auto* const savedQueue = PL3D_PhysPartQueue::ourQueue;
	PL3D_PhysPartQueue::ourQueue = [](const PL3D_RenderInstance& aRecord) {
		queued.push_back(aRecord);
		models.push_back(aRecord.myPart ? aRecord.myPart->myModelFile : std::string());
	};
	PL3D_PhysPartDefinition spark;
	spark.myModelFile = "effects/spark.qrb";
	const PL3D_PhysPartDefinition* model = nullptr;
	PL3D_CableContainer cables;
	TV3D_VerletWire wire(nullptr, &cables);
	wire.myPoints.resize(2);
	wire.myPoints[1].myPosition = QC_Vector3f(10.0f, 2.0f, -3.0f);
	// No spark effect, then one without models.
	wire.myRendererFlag = true;
	cables.OnConstraintBroken(wire, 1);
	cables.SetSparkEffect([&model]() { return model; });
	wire.myRendererFlag = true;
	cables.OnConstraintBroken(wire, 1);
	EXPECT_TRUE(queued.empty());
	// A spark where the wire broke, only at the first break.
	model = &spark;
	wire.myRendererFlag = true;
	cables.OnConstraintBroken(wire, 1);
	cables.OnConstraintBroken(wire, 1);
	ASSERT_EQ(queued.size(), 1u);
	EXPECT_EQ(queued[0].myDeathKind, PL3D_RENDER_INSTANCE_PHYS_PART);
	EXPECT_FLOAT_EQ(queued[0].myTransform[3][0], 10.0f);
	EXPECT_FLOAT_EQ(queued[0].myTransform[3][1], 2.0f);
	EXPECT_FLOAT_EQ(queued[0].myTransform[3][2], -3.0f);
	EXPECT_FLOAT_EQ(queued[0].myTransform[0][0], 1.0f) << "unturned";
	// One spark with each drop of the energy on the ground.
	s32 drops = 0;
	for (s32 contact = 0; contact < 400; ++contact)
	{
		const f32 energy = wire.myContactEnergy;
		cables.OnGroundContact(wire, 1);
		drops += wire.myContactEnergy < energy ? 1 : 0;
	}
	EXPECT_GT(drops, 0);
	EXPECT_EQ(s32(queued.size()), 1 + drops);
	EXPECT_EQ(models.back(), "effects/spark.qrb");
	PL3D_PhysPartQueue::ourQueue = savedQueue;
}

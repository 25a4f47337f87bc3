// The verlet integrator on small wires of its own: the insertion's layout,
// the frame's steps, pushes, breaking, sleeping, the wake counter, the
// refused wires and the bone anchors, and what its renderers hear (a logging
// renderer, the debug lines on the recording renderer).
#include "TV3D_VerletIntegrator.h"

#include "PL3D_WorldTestSupport.h"
#include "PL3D_WindHooks.h"
#include "QR_MainObject.h"
#include "QR_MeshTestSupport.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"
#include "TV3D_VerletAttachment.h"
#include "TV3D_VerletWire.h"
#include "TV3D_VerletWireDesc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// A renderer that writes down what it hears.
	class locLogRenderer : public TV3D_VerletRenderer
	{
	public:
		locLogRenderer(std::vector<std::string>& aLog, const char* aName, s8 aVisibility = 0)
			: myLog(aLog), myName(aName), myVisibility(aVisibility) {}
		~locLogRenderer() override { myLog.push_back(myName + " destroyed"); }
		void BeginBatch() override { myLog.push_back(myName + " BeginBatch"); }
		void EndBatch() override { myLog.push_back(myName + " EndBatch"); }
		s32 DrawWire(TV3D_VerletWire& aWire) override
		{
			myLog.push_back(myName + " DrawWire " + std::to_string(aWire.myUserWord));
			return 0;
		}
		void OnConstraintBroken(TV3D_VerletWire& aWire, s32 aPoint) override
		{
			myLog.push_back(myName + " OnConstraintBroken " + std::to_string(aWire.myUserWord) + " " + std::to_string(aPoint));
		}
		void OnGroundContact(TV3D_VerletWire& aWire, s32 aPoint) override
		{
			myLog.push_back(myName + " OnGroundContact " + std::to_string(aWire.myUserWord) + " " + std::to_string(aPoint));
		}
		s8 GetVisibility(TV3D_VerletWire& aWire) override
		{
			myLog.push_back(myName + " GetVisibility " + std::to_string(aWire.myUserWord));
			aWire.myVisibility = myVisibility;
			return myVisibility;
		}

		std::vector<std::string>& myLog;
		std::string myName;
		s8 myVisibility;
	};

	f32 locFlatGround(f32, f32) { return 0.0f; }
	f32 locHighGround(f32, f32) { return 100.0f; }

	class TV3D_VerletIntegratorTest : public PL3D_WorldTest
	{
	protected:
		void TearDown() override
		{
			TV3D_VerletIntegrator::ourWakeCounter = 0;
			for (QR_MainObject* model : myModels)
				delete model;
			PL3D_WorldTest::TearDown();
		}
		// A description from a to b (masses of the ends), 1 unit segments.
		static void Describe(TV3D_VerletWireDesc& aDescription, const QC_Vector3f& a, const QC_Vector3f& b, f32 aMassA = 0.0f,
			f32 aMassB = 0.0f)
		{
			aDescription.AddPoint(a, aMassA, nullptr);
			aDescription.AddPoint(b, aMassB, nullptr);
			aDescription.mySegmentLength = 1.0f;
			aDescription.myInteriorMass = 0.5f;
			aDescription.myElasticLimit = 4.0f;
		}
		TV3D_VerletWire& Insert(TV3D_VerletIntegrator& anIntegrator, TV3D_VerletWireDesc& aDescription)
		{
			const s32 index = anIntegrator.InsertWire(aDescription);
			EXPECT_GE(index, 0) << myLog.Joined();
			return *anIntegrator.GetWire(index);
		}
		QR_MainObject* Gatehouse(const QC_Vector3f& aBone)
		{
			QR_MainObject* model = QR_MainObject::Create("props/gatehouse.qrb", QR_LOADFLAG_ALL);
			EXPECT_NE(model, nullptr) << myLog.Joined();
			if (model)
			{
				model->myBones[0].myMatrix.m[3][0] = aBone.x;
				model->myBones[0].myMatrix.m[3][1] = aBone.y;
				model->myBones[0].myMatrix.m[3][2] = aBone.z;
				myModels.push_back(model);
			}
			return model;
		}

		// The first vertices of the debug lines drawn last (the dynamic
		// vertex buffer's start).
		std::vector<QR_LineVertex> DrawnLines(s32 aCount) const
		{
			const auto* buffer = static_cast<const QR_RecordingVertexBuffer*>(myRender.myDynamicVertexBuffer);
			std::vector<QR_LineVertex> lines(static_cast<size_t>(aCount), QR_LineVertex{});
			std::memcpy(lines.data(), buffer->myData.data(), lines.size() * sizeof(QR_LineVertex));
			return lines;
		}
		// The gatehouse's meshes name the normal-mesh vertex shader.
		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
		std::vector<QR_MainObject*> myModels;
	};
}

TEST_F(TV3D_VerletIntegratorTest, InsertionLaysPointsWithTheFirstSagAndTaperedConstraints)
{
	TV3D_VerletIntegrator integrator;
	// Ten units at 1-unit segments, stiffness 1: nine interior points, the
	// middle one 0.5 x 0.025 x sqrt(11 x 0.5) x 10 below the line.
	TV3D_VerletWireDesc description;
	Describe(description, QC_Vector3f(0.0f, 5.0f, 0.0f), QC_Vector3f(10.0f, 5.0f, 0.0f));
	description.myUserWord = 77;
	description.myMaterial = 3;
	description.myOwnerProp = &description;
	TV3D_VerletWire& wire = Insert(integrator, description);
	ASSERT_EQ(wire.myPoints.size(), 11u);
	ASSERT_EQ(wire.myConstraints.size(), 10u);
	EXPECT_NEAR(wire.myPoints[5].myPosition.y, 5.0f - 0.5f * 0.025f * std::sqrt(5.5f) * 10.0f, 1e-5f);
	EXPECT_FLOAT_EQ(wire.myPoints[5].myPosition.x, 5.0f);
	EXPECT_FLOAT_EQ(wire.myPoints[0].myPosition.y, 5.0f);
	EXPECT_FLOAT_EQ(wire.myPoints[10].myPosition.y, 5.0f);
	EXPECT_EQ(wire.myPoints[5].myPosition, wire.myPoints[5].myPreviousPosition);
	// Rest lengths of the straight layout over the stiffness; the taper
	// (h = 5): 1 - 0.2 q / 5 below h, 1 - 0.2 (11 - q) / 5 from it.
	const f32 tapers[] = {1.0f, 0.96f, 0.92f, 0.88f, 0.84f, 0.76f, 0.8f, 0.84f, 0.88f, 0.92f};
	for (s32 q = 0; q < 10; ++q)
	{
		EXPECT_EQ(wire.myConstraints[size_t(q)].myPointA, q);
		EXPECT_FLOAT_EQ(wire.myConstraints[size_t(q)].myRestLength, 1.0f) << q;
		EXPECT_NEAR(wire.myConstraints[size_t(q)].myElasticLimit, 4.0f * tapers[q], 1e-5f) << q;
	}
	EXPECT_EQ(wire.myUserWord, 77u);
	EXPECT_EQ(wire.myMaterial, 3);
	EXPECT_EQ(wire.myOwnerProp, &description);
	EXPECT_EQ(wire.myCentre, QC_Vector3f(5.0f, 5.0f, 0.0f));
	EXPECT_FLOAT_EQ(wire.myRadius, 8.0f);
	EXPECT_FALSE(wire.myGroundTestFlag) << "both ends pinned";
	EXPECT_TRUE(wire.myRendererFlag);
	EXPECT_TRUE(wire.myEnabledFlag);

	// Closer than a segment: two points and one constraint; stiffness 1.5
	// lays no sag and shortens the rest lengths; a free end sets the ground
	// test.
	struct Case
	{
		f32 myLength, myStiffness, myEndMass;
		size_t myPoints;
		bool mySagFlag, myGroundTestFlag;
	} cases[] = {{0.7f, 1.0f, 0.0f, 2, false, false}, {4.0f, 1.5f, 0.0f, 5, false, false}, {4.0f, 1.0f, 2.0f, 5, true, true}};
	for (const Case& c : cases)
	{
		TV3D_VerletWireDesc other;
		Describe(other, QC_Vector3f(), QC_Vector3f(c.myLength, 0.0f, 0.0f), 0.0f, c.myEndMass);
		other.myStiffness = c.myStiffness;
		TV3D_VerletWire& laid = Insert(integrator, other);
		ASSERT_EQ(laid.myPoints.size(), c.myPoints) << c.myLength;
		EXPECT_EQ(laid.myConstraints.size(), c.myPoints - 1) << c.myLength;
		EXPECT_EQ(laid.myPoints[c.myPoints / 2].myPosition.y < -1e-6f, c.mySagFlag) << c.myLength;
		EXPECT_FLOAT_EQ(laid.myConstraints[0].myRestLength, c.myLength / f32(c.myPoints - 1) / c.myStiffness);
		EXPECT_EQ(laid.myGroundTestFlag, c.myGroundTestFlag) << c.myLength;
	}
}

TEST_F(TV3D_VerletIntegratorTest, RefusedWiresAndBoneAnchorsHoldTheirSafeForms)
{
	// Wires no integrator can lay: each refused with its line, nothing
	// inserted.
	struct Refused
	{
		const char* myName;
		s32 myPointCount;
		f32 myLength, mySegment, myStiffness;
		const char* myLine;
	} refused[] = {
		{"one point", 1, 10.0f, 1.0f, 1.0f, "refused a wire of 1 points"},
		{"no divisions", 2, 10.0f, INFINITY, 1.0f, "refused a wire with segment length inf"},
		{"coincident ends", 2, 0.0f, 0.0f, 1.0f, "refused a wire with segment length 0.000000"},
		{"negative segment", 2, 10.0f, -1.0f, 1.0f, "refused a wire with segment length -1.000000"},
		{"stiffness 0", 2, 10.0f, 1.0f, 0.0f, "stiffness 0.000000"},
		{"huge division count", 2, 10.0f, 1e-6f, 1.0f, "refused a wire of 10000001 points (at most 2048)"},
		{"one point too many", 2, 2048.0f, 1.0f, 1.0f, "refused a wire of 2049 points"},
	};
	TV3D_VerletIntegrator integrator;
	for (const Refused& r : refused)
	{
		myLog.Clear();
		TV3D_VerletWireDesc description;
		for (s32 p = 0; p < r.myPointCount; ++p)
			description.AddPoint(QC_Vector3f(r.myLength * f32(p), 0.0f, 0.0f), 0.0f, new TV3D_VerletAttachment());
		description.mySegmentLength = r.mySegment;
		description.myStiffness = r.myStiffness;
		EXPECT_EQ(integrator.InsertWire(description), -1) << r.myName;
		EXPECT_TRUE(myLog.Contains(r.myLine)) << r.myName << ": " << myLog.Joined();
		EXPECT_NE(description.myAttachments[0], nullptr) << r.myName << ": the description keeps its anchors";
	}
	EXPECT_EQ(integrator.GetWireCount(), 0);
	// 2048 points exactly are laid.
	TV3D_VerletWireDesc longest;
	Describe(longest, QC_Vector3f(), QC_Vector3f(2047.0f, 0.0f, 0.0f));
	EXPECT_EQ(Insert(integrator, longest).myPoints.size(), 2048u);

	// Anchors: a bone the model has follows it; bone -1, a bone past the
	// model's bones and no model hold the last applied position.
	struct Anchor
	{
		const char* myName;
		s32 myBone;
		bool myModelFlag, myFollowsFlag;
	} anchors[] = {{"bone 0", 0, true, true}, {"bone -1", -1, true, false}, {"bone 99", 99, true, false}, {"no model", 0, false, false}};
	for (const Anchor& a : anchors)
	{
		QR_MainObject* model = Gatehouse(QC_Vector3f(0.0f, 10.0f, 0.0f));
		ASSERT_NE(model, nullptr);
		TV3D_VerletWireDesc description;
		TV3D_VerletAttachment* attachment = new TV3D_VerletAttachment();
		attachment->myModel = a.myModelFlag ? model : nullptr;
		attachment->myBoneIndex = a.myBone;
		description.AddPoint(QC_Vector3f(0.0f, 10.0f, 0.0f), 0.0f, attachment);
		description.AddPoint(QC_Vector3f(5.0f, 10.0f, 0.0f), 0.0f, nullptr);
		description.mySegmentLength = 1.0f;
		description.myInteriorMass = 0.5f;
		description.myElasticLimit = 4.0f;
		TV3D_VerletWire& wire = Insert(integrator, description);
		EXPECT_EQ(description.myAttachments[0], nullptr) << a.myName << ": taken by the wire";
		model->myBones[0].myMatrix.m[3][1] = 10.5f; // the bone rises half a unit
		for (s32 frame = 0; frame < 5; ++frame)
			integrator.UpdateBy(0.02f);
		const f32 expected = a.myFollowsFlag ? 10.5f : 10.0f;
		EXPECT_FLOAT_EQ(wire.myPoints[0].myPosition.y, expected) << a.myName;
		EXPECT_FLOAT_EQ(wire.myPoints[0].myAttachment->myLastAppliedPosition.y, expected) << a.myName;
		EXPECT_FLOAT_EQ(wire.myPoints[0].myPosition.x, 0.0f) << a.myName;
	}
}

TEST_F(TV3D_VerletIntegratorTest, AFrameRunsAtMostThreeStepsAndATinyFrameChangesNothing)
{
	TV3D_VerletIntegrator integrator;
	EXPECT_FLOAT_EQ(integrator.GetStep(), 0.005f);
	// 0.1 s counts as 0.05: 2.5 steps, then 3 with the carried half.
	integrator.UpdateBy(0.1f);
	EXPECT_FLOAT_EQ(integrator.GetAccumulator(), 0.5f);
	EXPECT_FLOAT_EQ(integrator.GetStep(), 0.02f);
	integrator.UpdateBy(0.1f);
	EXPECT_NEAR(integrator.GetAccumulator(), 0.0f, 1e-6f);
	// Below 0.00001 s the pushes, the view and the wake counter wait.
	QR_View view(nullptr);
	integrator.SetView(&view);
	integrator.AddPush(TV3D_VerletPush());
	TV3D_VerletIntegrator::ourWakeCounter = 6;
	integrator.UpdateBy(0.000005f);
	EXPECT_EQ(integrator.GetPushCount(), 1);
	EXPECT_EQ(integrator.GetView(), &view);
	EXPECT_EQ(TV3D_VerletIntegrator::ourWakeCounter, 6);
	integrator.UpdateBy(0.02f);
	EXPECT_EQ(integrator.GetPushCount(), 0);
	EXPECT_EQ(integrator.GetView(), nullptr);
	EXPECT_EQ(TV3D_VerletIntegrator::ourWakeCounter, 5);
}

TEST_F(TV3D_VerletIntegratorTest, OnlyTheLastThreePushesAndTheWindAct)
{
	TV3D_VerletIntegrator integrator;
	TV3D_VerletWireDesc description;
	Describe(description, QC_Vector3f(), QC_Vector3f(0.5f, 0.0f, 0.0f), 0.0f, 1.0f);
	TV3D_VerletWire& wire = Insert(integrator, description);
	ASSERT_EQ(wire.myPoints.size(), 2u);
	// Four pushes from below the free end, 1 unit away in a radius of 2:
	// each gives strength x (1 - 1/2) upwards. The first one (strength 100)
	// is too old.
	for (f32 strength : {100.0f, 2.0f, 4.0f, 6.0f})
	{
		TV3D_VerletPush push;
		push.myCentre = QC_Vector3f(0.5f, -1.0f, 0.0f);
		push.myRadius = 2.0f;
		push.myFalloff = 0.5f;
		push.myStrength = strength;
		integrator.AddPush(push);
	}
	EXPECT_TRUE(integrator.ApplyForces(wire));
	EXPECT_NEAR(wire.myPoints[1].myForce.y, -9.82f + 1.0f + 2.0f + 3.0f, 1e-4f);
	// The wind of the world's hooks joins every point's force; a force
	// beyond 200 is cut to 200 whole.
	PL3D_WindHooks::ourHasWind = [](f32, f32, f32) { return true; };
	PL3D_WindHooks::ourWind = [] { return QC_Vector3f(300.0f, 0.0f, 0.0f); };
	EXPECT_TRUE(integrator.ApplyForces(wire));
	PL3D_WindHooks::ourHasWind = nullptr;
	PL3D_WindHooks::ourWind = nullptr;
	EXPECT_NEAR(wire.myPoints[0].myForce.Length(), 200.0f, 1e-3f);
	EXPECT_GT(wire.myPoints[1].myForce.x, 190.0f);
	// Gravity alone is no outside force.
	integrator.UpdateBy(0.02f);
	EXPECT_FALSE(integrator.ApplyForces(wire));
}

TEST_F(TV3D_VerletIntegratorTest, OverstretchedConstraintsBreakAndFreeTheirPinnedEnds)
{
	std::vector<std::string> log;
	locLogRenderer* renderer = new locLogRenderer(log, "r");
	TV3D_VerletIntegrator integrator;
	// Pinned ends held apart past twice the rest length: broken at once,
	// both ends released with mass 5, the renderer told of point A.
	{
		TV3D_VerletWireDesc description;
		Describe(description, QC_Vector3f(), QC_Vector3f(0.5f, 0.0f, 0.0f));
		description.myUserWord = 1;
		description.myRenderer = renderer;
		TV3D_VerletWire& wire = Insert(integrator, description);
		wire.myPoints[1].myPosition.x = 1.3f;
		wire.myPoints[1].myPreviousPosition.x = 1.3f;
		integrator.Relax(wire);
		EXPECT_TRUE(wire.myConstraints.empty());
		EXPECT_FLOAT_EQ(wire.myPoints[0].myMass, 5.0f);
		EXPECT_FLOAT_EQ(wire.myPoints[0].myInverseMass, 0.2f);
		EXPECT_TRUE(wire.myChangedFlag);
		EXPECT_TRUE(wire.myGroundTestFlag);
		EXPECT_EQ(log, std::vector<std::string>{"r OnConstraintBroken 1 0"});
	}
	// Beyond its elastic limit but under twice its length: broken on the
	// fifth finding on the wire (the estimated length (L^2 + D^2) / 2L is
	// 1.9 L for D = 1.6733 L; 0.5 x 1.9^2 = 1.805 > 1.5).
	{
		TV3D_VerletWireDesc description;
		Describe(description, QC_Vector3f(), QC_Vector3f(0.5f, 0.0f, 0.0f));
		description.myElasticLimit = 1.5f;
		TV3D_VerletWire& wire = Insert(integrator, description);
		for (s32 finding = 1; finding <= 5; ++finding)
		{
			wire.myPoints[1].myPosition.x = wire.myPoints[1].myPreviousPosition.x = 0.5f * 1.6733f;
			// Pinned ends stay where they are: the relaxation holds them.
			integrator.Relax(wire);
			EXPECT_EQ(wire.myOverstretchCount, finding);
			EXPECT_EQ(wire.myConstraints.empty(), finding == 5) << finding;
		}
	}
	// A constraint over 200 units long kills the wire silently; the next
	// update deletes it and frees its slot for the next wire.
	{
		TV3D_VerletWireDesc description;
		Describe(description, QC_Vector3f(), QC_Vector3f(0.5f, 0.0f, 0.0f));
		const s32 index = integrator.InsertWire(description);
		TV3D_VerletWire& wire = *integrator.GetWire(index);
		wire.myPoints[1].myPosition.x = wire.myPoints[1].myPreviousPosition.x = 250.0f;
		integrator.Relax(wire);
		EXPECT_TRUE(wire.myConstraints.empty());
		const s32 before = integrator.GetWireCount();
		integrator.UpdateBy(0.02f);
		EXPECT_EQ(integrator.GetWireCount(), before - 3) << "the three dead wires go";
		TV3D_VerletWireDesc next;
		Describe(next, QC_Vector3f(), QC_Vector3f(0.5f, 0.0f, 0.0f));
		EXPECT_EQ(integrator.InsertWire(next), 0) << "the first free slot";
	}
	delete renderer;
}

TEST_F(TV3D_VerletIntegratorTest, ABrokenWireFallsAndLiesOnTheGround)
{
	std::vector<std::string> log;
	locLogRenderer renderer(log, "r");
	TV3D_VerletIntegrator integrator;
	integrator.SetCollisionHeightHook(&locFlatGround);
	integrator.SetGroundHeightHook(&locFlatGround);
	TV3D_VerletWireDesc description;
	Describe(description, QC_Vector3f(0.0f, 3.0f, 0.0f), QC_Vector3f(6.0f, 3.0f, 0.0f));
	description.myRenderer = &renderer;
	TV3D_VerletWire& wire = Insert(integrator, description);
	wire.myContactEnergy = 1.0f;
	integrator.BreakConstraint(wire, 0);
	for (s32 frame = 0; frame < 300; ++frame)
		integrator.UpdateBy(0.02f);
	ASSERT_EQ(wire.myConstraints.size(), 5u);
	// The new free end lies on the ground (0.01 over the hook's height),
	// the rest hangs from the pinned end; the released end alone (point 0,
	// in no constraint) is neither drawn nor held.
	EXPECT_NEAR(wire.myPoints[1].myPosition.y, 0.01f, 0.02f);
	EXPECT_FLOAT_EQ(wire.myPoints[6].myPosition.y, 3.0f);
	for (size_t p = 1; p < wire.myPoints.size(); ++p)
		EXPECT_GE(wire.myPoints[p].myPosition.y, -0.01f) << p;
	EXPECT_NE(std::find(log.begin(), log.end(), "r OnGroundContact 0 1"), log.end());
}

TEST_F(TV3D_VerletIntegratorTest, AWireLaidThroughTheGroundIsLoggedDisabledAndStillDrawn)
{
	ASSERT_TRUE(myRender.ReserveDynamicVertexBuffer(1 << 14));
	TV3D_VerletIntegrator integrator;
	integrator.SetCollisionHeightHook(&locHighGround);
	integrator.SetGroundHeightHook(&locHighGround);
	TV3D_VerletWireDesc description;
	Describe(description, QC_Vector3f(0.0f, 3.0f, 0.0f), QC_Vector3f(2.0f, 3.0f, 0.0f));
	TV3D_VerletAttachment* attachment = new TV3D_VerletAttachment();
	attachment->myPropName = "pole";
	description.myAttachments[0] = attachment;
	TV3D_VerletWire& wire = Insert(integrator, description);
	EXPECT_FALSE(wire.myEnabledFlag);
	EXPECT_TRUE(myLog.Contains("Wire dipping into ground detected! End point positions (0.000000, 3.000000, 0.000000) and "
							   "(2.000000, 3.000000, 0.000000), end point props pole and ?"))
		<< myLog.Joined();
	const QC_Vector3f before = wire.myPoints[1].myPosition;
	integrator.UpdateBy(0.05f);
	EXPECT_EQ(wire.myPoints[1].myPosition, before) << "never simulated";
	// Drawn by the debug lines in azure and orange (the anchored end's
	// constraint magenta).
	myRender.Calls().clear();
	integrator.Render();
	const std::vector<QR_LineVertex> lines = DrawnLines(4);
	EXPECT_EQ(lines[0].myColor, 0xFFFF00FFu);
	EXPECT_EQ(lines[2].myColor, 0xFF007FFFu);
}

TEST_F(TV3D_VerletIntegratorTest, ARestingWireSleepsAndTheWakeCounterRunsItInOddUpdates)
{
	ASSERT_TRUE(myRender.ReserveDynamicVertexBuffer(1 << 14));
	TV3D_VerletIntegrator integrator;
	// Three pinned points in a line at their rest lengths: nothing moves.
	TV3D_VerletWireDesc description;
	Describe(description, QC_Vector3f(), QC_Vector3f(2.0f, 0.0f, 0.0f));
	description.AddPoint(QC_Vector3f(4.0f, 0.0f, 0.0f), 0.0f, nullptr);
	description.myInteriorMass = 0.0f;
	TV3D_VerletWire& wire = Insert(integrator, description);
	for (s32 step = 0; step < 4; ++step)
	{
		EXPECT_TRUE(wire.myAwakeFlag) << step;
		integrator.UpdateBy(0.02f); // one step
	}
	EXPECT_FALSE(wire.myAwakeFlag);
	EXPECT_EQ(wire.mySettleCount, 0);
	// Asleep, it is drawn in blue shades (even constraints 0xFF0000DF).
	integrator.Render();
	const std::vector<QR_LineVertex> lines = DrawnLines(4);
	EXPECT_EQ(lines[0].myColor, 0xFF0000DFu);
	EXPECT_EQ(lines[2].myColor, 0xFF0000FFu);
	EXPECT_EQ(lines[1].myX, 1.0f);
	// A prop placed again: the next six updates see 6 to 1; the odd ones
	// wake the wire, which then runs until four still steps put it to sleep
	// again (the settle count).
	TV3D_VerletIntegrator::ourWakeCounter = 6;
	const u16 settles[] = {0, 1, 2, 3, 0, 1};
	const bool awake[] = {false, true, true, true, false, true};
	for (s32 update = 0; update < 6; ++update)
	{
		integrator.UpdateBy(0.02f);
		EXPECT_EQ(wire.mySettleCount, settles[update]) << update;
		EXPECT_EQ(wire.myAwakeFlag, awake[update]) << update;
		EXPECT_EQ(TV3D_VerletIntegrator::ourWakeCounter, 5 - update);
	}
	for (s32 update = 0; update < 3; ++update)
		integrator.UpdateBy(0.02f);
	EXPECT_FALSE(wire.myAwakeFlag);
}

TEST_F(TV3D_VerletIntegratorTest, AModelThatGoesReleasesItsPointsAndLeavesOtherWiresSwinging)
{
	TV3D_VerletIntegrator integrator;
	QR_MainObject* pole = Gatehouse(QC_Vector3f(0.0f, 5.0f, 0.0f));
	ASSERT_NE(pole, nullptr);
	TV3D_VerletWireDesc hung;
	Describe(hung, QC_Vector3f(0.0f, 5.0f, 0.0f), QC_Vector3f(4.0f, 5.0f, 0.0f));
	TV3D_VerletAttachment* attachment = new TV3D_VerletAttachment();
	attachment->myModel = pole;
	attachment->myBoneIndex = 0;
	hung.myAttachments[0] = attachment;
	TV3D_VerletWire& onPole = Insert(integrator, hung);
	TV3D_VerletWireDesc other;
	Describe(other, QC_Vector3f(0.0f, 9.0f, 0.0f), QC_Vector3f(4.0f, 9.0f, 0.0f));
	TV3D_VerletWire& swinging = Insert(integrator, other);
	onPole.myAwakeFlag = false;
	for (TV3D_VerletWire* wire : {&onPole, &swinging})
		wire->DetachModel(pole);
	EXPECT_EQ(onPole.myPoints[0].myAttachment, nullptr);
	EXPECT_FLOAT_EQ(onPole.myPoints[0].myMass, 5.0f);
	EXPECT_TRUE(onPole.myChangedFlag);
	EXPECT_TRUE(onPole.myAwakeFlag);
	EXPECT_TRUE(onPole.myGroundTestFlag) << "the released end falls onto the ground";
	EXPECT_TRUE(swinging.myAwakeFlag) << "a wire with no point on the model keeps swinging";
	EXPECT_FALSE(swinging.myChangedFlag);
	// Cleared, a wire has nothing left; Reserve below 1 clears as well.
	onPole.Clear();
	EXPECT_TRUE(onPole.myPoints.empty() && onPole.myConstraints.empty());
	swinging.myOverstretchCount = 3;
	swinging.Reserve(0);
	EXPECT_TRUE(swinging.myPoints.empty());
	EXPECT_EQ(swinging.myOverstretchCount, 0);
}

TEST_F(TV3D_VerletIntegratorTest, RenderersHearTheirOperationsInBatchesOfTheirRuns)
{
	ASSERT_TRUE(myRender.ReserveDynamicVertexBuffer(1 << 14));
	std::vector<std::string> log;
	auto* first = new locLogRenderer(log, "a");
	auto* hidden = new locLogRenderer(log, "b", -1);
	auto* second = new locLogRenderer(log, "c");
	TV3D_VerletIntegrator integrator;
	TV3D_VerletRenderer* renderers[] = {first, first, nullptr, hidden, second, second};
	for (u32 w = 0; w < 6; ++w)
	{
		TV3D_VerletWireDesc description;
		Describe(description, QC_Vector3f(), QC_Vector3f(2.0f, 0.0f, 0.0f));
		description.myUserWord = w;
		description.myRenderer = renderers[w];
		(void)Insert(integrator, description);
	}
	myRender.Calls().clear();
	integrator.Render();
	const std::vector<std::string> expected = {"a GetVisibility 0", "a BeginBatch", "a DrawWire 0", "a GetVisibility 1",
		"a DrawWire 1", "a EndBatch", "b GetVisibility 3", "c GetVisibility 4", "c BeginBatch", "c DrawWire 4",
		"c GetVisibility 5", "c DrawWire 5", "c EndBatch"};
	EXPECT_EQ(log, expected);
	// The wire without a renderer went to the debug lines: one line list of
	// its two constraints, red and green.
	s32 lineDraws = 0;
	for (const std::string& call : myRender.Calls())
		lineDraws += call.rfind("DrawVertexBuffer", 0) == 0 ? 1 : 0;
	EXPECT_EQ(lineDraws, 1) << testing::PrintToString(myRender.Calls());
	const std::vector<QR_LineVertex> lines = DrawnLines(4);
	EXPECT_EQ(lines[0].myColor, 0xFF00FF00u);
	EXPECT_EQ(lines[2].myColor, 0xFFFF0000u);
	// The hidden wire is not simulated either.
	TV3D_VerletWire& skipped = *integrator.GetWire(3);
	const QC_Vector3f before = skipped.myPoints[1].myPosition;
	integrator.UpdateBy(0.02f);
	EXPECT_EQ(skipped.myPoints[1].myPosition, before);
	EXPECT_NE(integrator.GetWire(4)->myPoints[1].myPosition, integrator.GetWire(4)->myPoints[1].myPreviousPosition);
	// A renderer goes through its interface.
	log.clear();
	for (TV3D_VerletRenderer* renderer : {static_cast<TV3D_VerletRenderer*>(first), static_cast<TV3D_VerletRenderer*>(hidden),
			 static_cast<TV3D_VerletRenderer*>(second)})
		delete renderer;
	EXPECT_EQ(log, (std::vector<std::string>{"a destroyed", "b destroyed", "c destroyed"}));
	// Without a renderer the debug lines draw nothing.
	QR_Render::ourRenderer = nullptr;
	TV3D_VerletWire& plain = *integrator.GetWire(2);
	EXPECT_EQ(integrator.GetDefaultRenderer()->DrawWire(plain), 0);
	QR_Render::ourRenderer = &myRender;
}

TEST_F(TV3D_VerletIntegratorTest, FarWiresWithoutARendererWaitAndUnownedWiresGoInBulk)
{
	TV3D_VerletIntegrator integrator;
	TV3D_VerletWireDesc far;
	Describe(far, QC_Vector3f(1000.0f, 0.0f, 0.0f), QC_Vector3f(1002.0f, 0.0f, 0.0f));
	TV3D_VerletWire& wire = Insert(integrator, far);
	TV3D_VerletWireDesc owned;
	Describe(owned, QC_Vector3f(), QC_Vector3f(2.0f, 0.0f, 0.0f));
	owned.myOwnerProp = &owned;
	(void)Insert(integrator, owned);
	// Over sqrt(radius^2 + 300^2) from the camera at the origin: skipped,
	// marked changed for when it is near again.
	QR_View view(nullptr);
	integrator.SetView(&view);
	const QC_Vector3f before = wire.myPoints[1].myPosition;
	integrator.UpdateBy(0.02f);
	EXPECT_EQ(wire.myPoints[1].myPosition, before);
	EXPECT_TRUE(wire.myChangedFlag);
	integrator.RemoveUnownedWires();
	EXPECT_EQ(integrator.GetWireCount(), 1);
	EXPECT_EQ(integrator.GetWire(0), nullptr);
	EXPECT_NE(integrator.GetWire(1), nullptr);
}

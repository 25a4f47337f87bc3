// Physical representations over the demo wreck, crate and soldier models:
// the cache of physics files, parts whose bone is missing, joints to the
// world, the ragdoll cap, timed explosions, placing the main part, states
// and the world membership of the main body, and the parts' shapes drawn
// for the debug overlays.
#include "PLP_PhysicsTestSupport.h"

#include "PL3D_Primitives.h"
#include "PL3D_Rep.h"
#include "QR_Camera.h"
#include "QP_Constraint.h"
#include "QP_Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
	// Shared by the whole run, as the hook is a plain function that can carry no state of its own;
	// a test that counts has to set it to 0 first.
	s32 locExplosionsFired = 0;
	void CountExplosion(const QC_Vector3f&, f32, f32, f32, f32) { ++locExplosionsFired; }

	// Writes only the translation, which sits in the fourth row (m[3][0] to m[3][2]); the rest
	// stays as the default constructor leaves it.
	QC_Matrix44 At(f32 aX, f32 aY, f32 aZ)
	{
		QC_Matrix44 pose;
		pose.m[3][0] = aX;
		pose.m[3][1] = aY;
		pose.m[3][2] = aZ;
		return pose;
	}
}

// Keeps the owners and representations that a test builds, so that they are destroyed in the right
// order even when an ASSERT leaves the test early.
class PLP_PhysRepTest : public PLP_PhysicsTest
{
protected:
	// The explosion hook is static and would carry over into the next test, so it is reset here.
	// The representations go before the props they were created for, and both go before the base
	// class tears down its own part.
	void TearDown() override
	{
		PLP_PhysRep::ourSpawnExplosion = nullptr;
		myReps.clear();
		myOwners.clear();
		PLP_PhysicsTest::TearDown();
	}
	// A prop of aModel standing at (500, 30, 500).
	PL3D_Rep& Owner(const char* aModel)
	{
		myOwners.push_back(std::make_unique<PL3D_Rep>(PL3D_Rep::KIND_PROP));
		myOwners.back()->SetModel(Model(aModel, QC_Vector3f(500.0f, 30.0f, 500.0f)).release());
		// An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
		// function that returns a reference.
		EXPECT_NE(myOwners.back()->myModel, nullptr) << aModel;
		return *myOwners.back();
	}
	// Takes ownership and hands the same pointer back, so a creation can be wrapped in place. A
	// null is stored as an empty entry; the caller still has to check the result.
	PLP_PhysRep* Keep(PLP_PhysRep* aRep)
	{
		myReps.emplace_back(aRep);
		return aRep;
	}

	// The order of these two members matters: C++ destroys members in reverse order of
	// declaration, so the representations go first here as well.
	std::vector<std::unique_ptr<PL3D_Rep>> myOwners;
	std::vector<std::unique_ptr<PLP_PhysRep>> myReps; // destroyed before their owners
};

TEST_F(PLP_PhysRepTest, AFileIsReadOnceAndAFileThatYieldsNothingGivesUpSilently)
{
	PLP_PhysRep* first = Keep(PLP_PhysRep::Create(Fixture("states.ice").c_str(), &Owner("models/wreck.qrb")));
	// The name differs only in case and must find the entry made for the first one: one cache
	// entry, but two live representations.
	PLP_PhysRep* second = Keep(PLP_PhysRep::Create(Fixture("STATES.ICE").c_str(), &Owner("models/wreck.qrb")));
	ASSERT_NE(first, nullptr) << myLog.Joined();
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(first->GetCacheEntry(), second->GetCacheEntry());
	EXPECT_EQ(PLP_PhysRep::GetCacheCount(), 1);
	EXPECT_EQ(PLP_PhysRep::GetLiveCount(), 2);
	// Only non-physical elements: no part, no line, not marked empty.
	s32 status = -1;
	const s32 lines = myLog.CountContaining("");
	// The status starts at -1, so reading STATUS_NOTHING afterwards proves that the call wrote it.
	EXPECT_EQ(PLP_PhysRep::CreateUnit(Fixture("no_physics.ice").c_str(), &Owner("models/wreck.qrb"), &status), nullptr);
	EXPECT_EQ(status, PLP_PhysRep::STATUS_NOTHING);
	EXPECT_EQ(myLog.CountContaining(""), lines);
	EXPECT_FALSE(PLP_PhysRep::FindOrCreateCacheEntry(Fixture("no_physics.ice").c_str(), nullptr)->myEmptyFlag);
	// The crate has none of the wreck's bones: every part fails, loudly, and
	// the file is marked empty; the next creation gives up without a line.
	EXPECT_EQ(PLP_PhysRep::Create(Fixture("states.ice").c_str(), &Owner("models/crate.qrb")), nullptr);
	// One line for each of the file's two parts, hull and mast.
	EXPECT_EQ(myLog.CountContaining("ARTTEAM: Physics: No bone named"), 2);
	// The mark lands on the entry that the two living representations share; they stay alive
	// regardless.
	EXPECT_TRUE(first->GetCacheEntry()->myEmptyFlag);
	const s32 before = myLog.CountContaining("");
	// The wreck does have the bones and worked above, but the mark belongs to the file and not to
	// the pairing with a model, so this creation fails too.
	EXPECT_EQ(PLP_PhysRep::CreateUnit(Fixture("states.ice").c_str(), &Owner("models/wreck.qrb"), &status), nullptr);
	EXPECT_EQ(status, PLP_PhysRep::STATUS_NOTHING);
	EXPECT_EQ(myLog.CountContaining(""), before);
	EXPECT_EQ(PLP_PhysRep::GetLiveCount(), 2) << "failed creations leave the count as it was";
	// The representations refer to the cache entry, so they have to go before the purge. Of the
	// two entries, states.ice is marked empty and goes; no_physics.ice was never marked and stays.
	myReps.clear();
	PLP_PhysRep::PurgeEmptyCacheEntries();
	EXPECT_EQ(PLP_PhysRep::GetCacheCount(), 1) << "only the empty entry goes";
}

TEST_F(PLP_PhysRepTest, AModelWithItsOwnPhysicsImageIsBuiltFromItAndItsShapeBuffersGo)
{
	// The wreck's template carries the IFF image of its hull and mast as its
	// data block "physics": the file name only keys the cache.
	PL3D_Rep& owner = Owner("models/wreck.qrb");
	ASSERT_NE(owner.myModel, nullptr);
	std::ifstream file(std::string(TVN_PHYSICS_IFF_FIXTURES) + "/full.iff", std::ios::binary);
	const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	ASSERT_FALSE(image.empty());
	QR_TemplateObject* model = owner.myModel->myTemplate;
	// The template must not carry such a block yet, or the image added below might not be the one
	// that is found.
	ASSERT_EQ(model->FindPhysicsBlob(), nullptr);
	auto* blob = new QR_TemplateBlob();
	// Seven letters and the closing zero make 8.
	blob->myName = new char[8];
	std::snprintf(blob->myName, 8, "physics");
	blob->mySize = u32(image.size());
	blob->myData = new u8[image.size()];
	std::memcpy(blob->myData, image.data(), image.size());
	(void)model->myBlobs.Add(blob);

	// A request for the name without a model (one that did not load) builds
	// nothing and leaves nothing in the cache for the model that asks next.
	PL3D_Rep bare(PL3D_Rep::KIND_PROP);
	EXPECT_EQ(PLP_PhysRep::Create("no_such_file.ice", &bare), nullptr);
	EXPECT_EQ(PLP_PhysRep::GetCacheCount(), 0);

	// The block is taken out and freed before the result is asserted: a failing ASSERT returns at
	// once and would leave the test's block in the template.
	PLP_PhysRep* rep = Keep(PLP_PhysRep::Create("no_such_file.ice", &owner));
	(void)model->myBlobs.RemoveAtIndex(model->myBlobs.Count() - 1);
	delete[] blob->myName;
	delete[] blob->myData;
	delete blob;
	ASSERT_NE(rep, nullptr) << myLog.Joined();
	ASSERT_EQ(rep->GetParts().Count(), 1) << "the mast has no element";
	EXPECT_EQ(rep->GetParts()[0]->GetName(), "hull");
	// Read after the image's memory has been freed, so these checks cover what the cache entry
	// itself holds.
	const TV3D_PhysicsData& data = rep->GetCacheEntry()->myData;
	EXPECT_EQ(data.myRepresentation, 4u);
	// Both bodies of the image are kept in the data, although only the hull became a part.
	ASSERT_EQ(data.myRigidBodies.size(), 2u);
	EXPECT_EQ(data.myRigidBodies[0].myHull, nullptr) << "released once the shapes are built";
	EXPECT_EQ(data.myRigidBodies[0].myMoppCode, nullptr);
	// Only the shape buffers are released; the elements of the body remain readable.
	EXPECT_EQ(data.myRigidBodies[0].myElements.size(), 2u);
}

TEST_F(PLP_PhysRepTest, APartWhoseBoneTheModelLacksFailsAlone)
{
	PLP_PhysRep* rep = Keep(PLP_PhysRep::Create(Fixture("missing_bone.ice").c_str(), &Owner("models/wreck.qrb")));
	ASSERT_NE(rep, nullptr) << myLog.Joined();
	ASSERT_EQ(rep->GetParts().Count(), 1);
	EXPECT_EQ(rep->GetParts()[0]->GetName(), "hull");
	EXPECT_TRUE(rep->GetParts()[0]->IsMain()) << "the first part carries the model when none asks to";
	EXPECT_TRUE(myLog.Contains("ARTTEAM: Physics: No bone named 'keel' in QRB models/wreck.qrb!")) << myLog.Joined();
}

TEST_F(PLP_PhysRepTest, AJointToANameNoPartHasHoldsOnToTheWorld)
{
	PLP_PhysRep* rep = Keep(PLP_PhysRep::Create(Fixture("hinge_to_world.ice").c_str(), &Owner("models/wreck.qrb")));
	ASSERT_NE(rep, nullptr) << myLog.Joined();
	// The file's other joint is of a type that is not built: it costs a log line but does not fail
	// the representation, which leaves the hinge as the only joint.
	EXPECT_TRUE(myLog.Contains("skipped creation of joint of type 7.")) << myLog.Joined();
	ASSERT_EQ(rep->GetJoints().Count(), 1);
	const QP_Constraint& hinge = *rep->GetJoints()[0];
	EXPECT_EQ(hinge.GetJointKind(), QP_Constraint::JOINT_HINGE);
	EXPECT_TRUE(hinge.IsAttachedTo(rep->GetParts()[1]->GetBody()));
	// The world's fixed body takes the place of the part that was not found, so the hinge joins
	// the mast to the world and leaves the hull free.
	EXPECT_TRUE(hinge.IsAttachedTo(myPhysics->GetWorld()->GetFixedBody()));
	EXPECT_FALSE(hinge.IsAttachedTo(rep->GetParts()[0]->GetBody()));
}

TEST_F(PLP_PhysRepTest, AtMostNineRagdollsLiveAndNoneWithTheSwitch)
{
	const std::string file = "maps/harbor/infantry_ragdoll.ice";
	std::vector<std::unique_ptr<QR_MainObject>> models;
	PLP_DeathInfo info;
	info.myRagdollPhysFile = file;
	for (s32 i = 0; i < 10; ++i)
	{
		models.push_back(Model("models/infantry.qrb", QC_Vector3f(500.0f + f32(i) * 3.0f, 30.0f, 500.0f)));
		// The creation takes the address of a model pointer. It gets this local copy, so the
		// owning pointer in the list cannot be changed by the call.
		QR_MainObject* model = models.back().get();
		PLP_PhysRep* rep = PLP_PhysRep::CreateDeathEffect(PLP_PhysRep::DEATH_RAGDOLL, &model, info);
		// Indices 0 to 8 make nine ragdolls; the tenth, at index 9, is refused.
		EXPECT_EQ(rep != nullptr, i < 9) << "ragdoll " << i;
		if (rep)
			Keep(rep);
	}
	EXPECT_EQ(PLP_PhysRep::GetRagdollCount(), 9);
	EXPECT_FALSE(PLP_PhysRep::FindOrCreateCacheEntry(file.c_str(), nullptr)->myEmptyFlag) << "a refused ragdoll marks nothing";
	// The ragdolls go while their models still exist, and the count drops to 0. The refusal
	// further down can then come only from the switch, not from the cap.
	myReps.clear();
	EXPECT_EQ(PLP_PhysRep::GetRagdollCount(), 0);
	ASSERT_TRUE(QC_CommandLine::Parse("-no_ragdolls"));
	QR_MainObject* model = models[0].get();
	EXPECT_EQ(PLP_PhysRep::CreateDeathEffect(PLP_PhysRep::DEATH_RAGDOLL, &model, info), nullptr);
	EXPECT_FALSE(PLP_PhysRep::FindOrCreateCacheEntry(file.c_str(), nullptr)->myEmptyFlag);
	EXPECT_EQ(PLP_PhysRep::GetDeathEffectCount(), 0);
	models.clear();
}

TEST_F(PLP_PhysRepTest, TimedExplosionsFireByTheirTimesAndChances)
{
	PLP_PhysRep::ourSpawnExplosion = CountExplosion;
	locExplosionsFired = 0;
	// Enough repetitions to test a chance: at one half, 200 draws average 100 with a standard
	// deviation of about 7, so the accepted range of 71 to 129 is some four deviations wide on
	// each side.
	constexpr s32 reps = 200;
	for (s32 i = 0; i < reps; ++i)
		ASSERT_NE(Keep(PLP_PhysRep::Create(Fixture("timed.ice").c_str(), &Owner("models/wreck.qrb"))), nullptr) << myLog.Joined();
	// Counts representations that still wait, not single explosions: each has several records but
	// adds 1.
	EXPECT_EQ(PLP_PhysRep::GetPendingCount(), reps);
	EXPECT_EQ(myReps[0]->GetTimedExplosions()[0].myTime, 0.3f) << "latest first";
	Run(0.05f);
	EXPECT_EQ(locExplosionsFired, 0);
	// Brings the total to 0.15 s, past the records at 0.1 s but short of the one at 0.3 s.
	Run(0.1f);
	// Both records due at 0.1 s fired in the same frame, whatever their
	// chances (below 0.01 always fires; 1 always passes).
	EXPECT_EQ(locExplosionsFired, 2 * reps);
	EXPECT_EQ(PLP_PhysPart::ourSoundRequests, u32(2 * reps));
	Run(0.3f);
	// At 0.45 s nothing waits any more, including the representations whose last record failed its
	// chance: a failed draw uses the record up.
	EXPECT_EQ(PLP_PhysRep::GetPendingCount(), 0);
	// Subtracting the 400 certain explosions leaves those of the record at 0.3 s.
	const s32 halfChance = locExplosionsFired - 2 * reps;
	EXPECT_GT(halfChance, reps / 2 - 30);
	EXPECT_LT(halfChance, reps / 2 + 30);
}

TEST_F(PLP_PhysRepTest, TheMainPartIsKeyframedUpToTenUnitsAndTeleportedFarther)
{
	PLP_PhysRep* rep = Keep(PLP_PhysRep::CreateUnit(Fixture("driven.ice").c_str(), &Owner("models/wreck.qrb")));
	ASSERT_NE(rep, nullptr) << myLog.Joined();
	ASSERT_EQ(rep->GetMainPart()->GetKind(), PLP_PhysPart::KIND_DRIVEN);
	EXPECT_FALSE(rep->GetMainBody()->IsDynamic());
	EXPECT_EQ(PLP_PhysRep::GetLiveCount(), 0) << "a unit's representation is not counted";
	// Set by hand because no frame is run here, and driving a body to a place within a frame
	// depends on the frame's length: 10 units in 0.05 s is a speed of 200 units per second.
	QI_Time::ourElapsedTime = 0.05f;
	const QC_Vector3f start = rep->GetMainBody()->GetPosition();
	rep->MoveMainPart(At(start.x + 10.0f, start.y, start.z));
	EXPECT_EQ(rep->GetTeleportCount(), 0u) << "exactly 10 units: driven there over the frame";
	// The transform already gives the target, although the world has not been stepped.
	EXPECT_FLOAT_EQ(rep->GetTransform().m[3][0], start.x + 10.0f);
	// This is 10.5 units from the last target and 20.5 from the start, so it is beyond the limit
	// from either.
	rep->MoveMainPart(At(start.x + 20.5f, start.y, start.z));
	EXPECT_EQ(rep->GetTeleportCount(), 1u) << "farther: put there at once";
	EXPECT_NEAR(rep->GetMainBody()->GetPosition().x, start.x + 20.5f, 1e-3f);
	// The owner follows the main part (body plus the pivot offset).
	EXPECT_NEAR(myOwners[0]->myModel->myMatrix.m[3][0], start.x + 20.5f + rep->GetPivotOffset().x, 1e-3f);
}

TEST_F(PLP_PhysRepTest, AMainPartThrownBeyondTheMapComesBackInside)
{
	PLP_PhysRep* rep = Keep(PLP_PhysRep::CreateUnit(Fixture("driven.ice").c_str(), &Owner("models/wreck.qrb")));
	ASSERT_NE(rep, nullptr) << myLog.Joined();
	// Two coordinates are outside and are corrected differently: x goes from -50 to 0.1, just
	// inside the edge, and y from -5 to exactly 0. z is in range and keeps its 100.
	rep->TeleportMainPart(At(-50.0f, -5.0f, 100.0f));
	EXPECT_TRUE(myLog.Contains("Out of range, moving (-50.0, -5.0, 100.0) to (0.1, 0.0, 100.0)")) << myLog.Joined();
	EXPECT_NEAR(rep->GetMainBody()->GetPosition().x, 0.1f, 1e-4f);
	EXPECT_NEAR(rep->GetMainBody()->GetPosition().y, 0.0f, 1e-4f);
	EXPECT_NEAR(rep->GetMainBody()->GetPosition().z, 100.0f, 1e-4f);
}

TEST_F(PLP_PhysRepTest, ADeathEffectFadesOutOverTheSecondAfterItsLifetime)
{
	// Released from its smart pointer because the creation takes the address of a plain pointer;
	// the test deletes the model itself at the end.
	QR_MainObject* model = Model("models/wreck.qrb", QC_Vector3f(500.0f, 30.0f, 500.0f)).release();
	PLP_DeathInfo info;
	info.myPhysFile = Fixture("lifetime.ice");
	PLP_PhysRep* rep = Keep(PLP_PhysRep::CreateDeathEffect(PLP_PhysRep::DEATH_PHYSICS, &model, info));
	ASSERT_NE(rep, nullptr) << myLog.Joined();
	// Alpha is the top byte of the packed colour; the lambda reads it afresh on each call.
	const auto alpha = [&] { return model->myColor >> 24; };
	// The clock starts with the part's first move.
	Run(0.05f);
	EXPECT_EQ(PLP_PhysPart::GetLifetimeListCount(), 1);
	Run(1.9f);
	EXPECT_EQ(alpha(), 255u);
	// The total is now 2.45 s. Still opaque at 1.95 s and gone at 3.05 s, a fade lasting one
	// second is about half done here, hence the wide range around the middle.
	Run(0.5f);
	EXPECT_GT(alpha(), 100u);
	EXPECT_LT(alpha(), 200u);
	Run(0.6f);
	EXPECT_EQ(alpha(), 0u);
	// The representation goes before the model it fades; its part also has to leave the static
	// lifetime list, or the list would keep a pointer to a destroyed part.
	myReps.clear();
	EXPECT_EQ(PLP_PhysPart::GetLifetimeListCount(), 0);
	delete model;
}

TEST_F(PLP_PhysRepTest, ARepresentationThatOutlivesItsWorldLeavesItAlone)
{
	PLP_PhysRep* rep = Keep(PLP_PhysRep::Create(Fixture("hinge_to_world.ice").c_str(), &Owner("models/wreck.qrb")));
	ASSERT_NE(rep, nullptr) << myLog.Joined();
	EXPECT_NE(rep->GetWorld(), nullptr);
	// The world ends first here, against the usual order. The representation has to drop its world
	// pointer, since the removal and the destruction below would otherwise reach into a world that
	// is gone.
	myPhysics->Shutdown();
	EXPECT_EQ(rep->GetWorld(), nullptr);
	rep->RemoveFromWorld();
	myReps.clear();
	EXPECT_EQ(PLP_PhysRep::GetLiveCount(), 0);
}

TEST_F(PLP_PhysRepTest, AStateEnablesTheCollisionsOfThePartsThatListItOnce)
{
	PLP_PhysRep* rep = Keep(PLP_PhysRep::Create(Fixture("states.ice").c_str(), &Owner("models/wreck.qrb")));
	ASSERT_NE(rep, nullptr) << myLog.Joined();
	PLP_PhysPart& hull = *rep->GetParts()[0];
	PLP_PhysPart& mast = *rep->GetParts()[1];
	rep->SetState(PLP_FourCharacterId("HUR1"));
	EXPECT_EQ(hull.GetBody()->GetCollisionLayer(), 1);
	EXPECT_EQ(mast.GetBody()->GetCollisionLayer(), 0);
	// A marker value: if the repeated state were applied again, it would put the layer back to 1.
	hull.GetBody()->SetCollisionLayer(5);
	rep->SetState(PLP_FourCharacterId("HUR1"));
	EXPECT_EQ(hull.GetBody()->GetCollisionLayer(), 5) << "the same state again changes nothing";
	rep->SetState(PLP_FourCharacterId("HUR2"));
	// A real change of state does overwrite the marker, and the hull, enabled under HUR1, drops
	// back to layer 0.
	EXPECT_EQ(hull.GetBody()->GetCollisionLayer(), 0);
}

TEST_F(PLP_PhysRepTest, PartsAreNotifiedOnlyWhileTheMainBodyIsInTheWorld)
{
	PLP_PhysRep* rep = Keep(PLP_PhysRep::Create(Fixture("states.ice").c_str(), &Owner("models/wreck.qrb")));
	ASSERT_NE(rep, nullptr) << myLog.Joined();
	QR_MainObject& model = *rep->GetModel();
	const s32 mast = rep->GetParts()[1]->GetBone();
	Run(0.05f);
	ASSERT_TRUE(rep->GetMainBody()->IsInWorld());
	rep->RemoveFromWorld();
	EXPECT_FALSE(rep->IsInWorld());
	EXPECT_FALSE(rep->GetMainBody()->IsInWorld());
	PLP_PhysRep::AdvanceFrame();
	rep->NotifyParts();
	// The bone's override serves as the sign of a notification: it stays null while the main body
	// is out of the world and is set once the body is back.
	EXPECT_EQ(model.myBones[mast].myPositionOverride, nullptr);
	rep->AddToWorld();
	EXPECT_TRUE(rep->IsInWorld());
	rep->NotifyParts();
	EXPECT_NE(model.myBones[mast].myPositionOverride, nullptr);
	// A part listed twice leaves at its first place only.
	PLP_PhysPart* hull = rep->GetParts()[0];
	EXPECT_TRUE(rep->RemovePart(hull));
	EXPECT_FALSE(rep->RemovePart(hull));
	EXPECT_EQ(rep->GetParts().Count(), 1);
	// Removal only takes the part off the list, so the caller has to delete it. This comes last
	// because the second removal above still uses the pointer.
	delete hull;
	// The hand-over record's flag comes with a value above 0 and stays.
	rep->SetEventRecord(1, 2, 0.5f);
	// The second call replaces the first value, 1 by 3, but its 0.0 does not clear the flag that
	// 0.5 set.
	rep->SetEventRecord(3, 4, 0.0f);
	EXPECT_EQ(rep->GetEventRecord().myFirst, 3);
	EXPECT_TRUE(rep->GetEventRecord().mySetFlag);
}

TEST_F(PLP_PhysRepTest, TheDebugOverlayDrawsEveryPartsBoxWhereItsBodyStands)
{
	// The wreck's hull and mast, two box bodies over the prop at (500, 30,
	// 500).
	PLP_PhysRep* rep = Keep(PLP_PhysRep::Create(Fixture("states.ice").c_str(), &Owner("models/wreck.qrb")));
	ASSERT_NE(rep, nullptr) << myLog.Joined();
	ASSERT_EQ(rep->GetParts().Count(), 2);
	QR_Camera camera;
	PL3D_Primitives one(camera);
	// One box is drawn on its own to learn how many vertices a box takes, so the check below does
	// not depend on how boxes are built.
	one.DrawBox(PLP_PhysRep::ourPartColor, QC_Vector3f(1.0f, 1.0f, 1.0f), QC_Matrix44(), false);
	ASSERT_FALSE(one.myBatches.empty());
	const u32 boxVertices = one.myBatches.front()->myVertexCount;

	PL3D_Primitives primitives(camera);
	rep->DrawParts(primitives);
	u32 drawn = 0;
	f32 farthest = 0.0f;
	for (const PL3D_PrimitiveBatch* batch : primitives.myBatches)
		for (u32 v = 0; v < batch->myVertexCount; ++v)
		{
			const PL3D_PrimitiveVertex& vertex = batch->myVertices[v];
			EXPECT_EQ(vertex.myColor, PLP_PhysRep::ourPartColor);
			// The larger of the x and z distances from the prop, over all vertices. A box drawn at
			// the origin instead of at its body would give about 500 and fail the limit of 10.
			farthest = std::max(farthest, std::max(std::fabs(vertex.myX - 500.0f), std::fabs(vertex.myZ - 500.0f)));
			++drawn;
		}
	EXPECT_EQ(drawn, 2 * boxVertices);
	EXPECT_LT(farthest, 10.0f) << "the boxes stand at the bodies, around the prop";
}

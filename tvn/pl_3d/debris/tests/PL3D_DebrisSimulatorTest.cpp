// The debris simulation against an independent numpy integration of the same
// rules (tools/fixtures/debris_reference.py), the debris data, the explosion
// fronts, the pool's limit and the sprite vertices.
#include "PL3D_DebrisSimulator.h"
#include "TV3D_ShadowStencilPart.h"

#include "Ice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// One "p" line of the reference file. The values stand in the same order as the array "got"
	// that the integration test builds from a live particle.
	struct ReferenceParticle
	{
		s32 myTemplate;
		f32 myValues[8]; // position, velocity, life, energy
	};

	// One checkpoint: the state expected after myFrame frames. The comparison indexes myParticles
	// up to myLive, so the file needs at least that many "p" lines under the frame.
	struct ReferenceFrame
	{
		s32 myFrame = 0;
		s32 myLive = 0;
		std::vector<ReferenceParticle> myParticles;
	};

	// The scene and the checkpoints written by the numpy integration.
	struct Reference
	{
		u32 mySeed = 0;
		f32 myDt = 0.0f;
		s32 myFrames = 0;
		s32 myChangedFrame = 0;
		// In the argument order of AddExplosion: centre x, y, z, then radius, spread speed, force
		// and hold time.
		f32 myExplosion[7] = {};
		// Position x, y, z, then the radius, the radius with lights and the split height, as SetUp
		// unpacks them.
		f32 myHouse[6] = {};
		QC_Matrix44 myMatrix;
		TV3D_ShadowStencilPart myMesh;
		std::vector<ReferenceFrame> myCheckpoints;

		// Reads one record per line, chosen by its first word; a line with an unknown key is
		// skipped. A file that cannot be opened yields no lines, so myFrames stays 0 and the
		// result is false.
		bool Read(const std::string& aPath)
		{
			std::ifstream in(aPath);
			std::string line;
			while (std::getline(in, line))
			{
				std::istringstream words(line);
				std::string key;
				words >> key;
				if (key == "seed")
					words >> mySeed;
				else if (key == "dt")
					words >> myDt;
				else if (key == "frames")
					words >> myFrames;
				else if (key == "changed")
					words >> myChangedFrame;
				else if (key == "explosion")
					for (f32& value : myExplosion)
						words >> value;
				else if (key == "house")
					for (f32& value : myHouse)
						words >> value;
				else if (key == "matrix")
				{
					// The file gives three numbers for each of the four rows; the fourth column
					// keeps what the matrix was constructed with.
					for (s32 row = 0; row < 4; ++row)
						for (s32 k = 0; k < 3; ++k)
							words >> myMatrix.m[row][k];
				}
				else if (key == "vertex" || key == "facenormal")
				{
					// Both kinds of line append three floats to a flat array, so vertex n starts
					// at element 3n, and the order of the lines decides the indices that triangles
					// and edges refer to.
					std::vector<f32>& out = key == "vertex" ? myMesh.myPositions : myMesh.myFaceNormals;
					for (s32 k = 0; k < 3; ++k)
					{
						f32 value = 0.0f;
						words >> value;
						out.push_back(value);
					}
				}
				else if (key == "triangle")
					for (s32 k = 0; k < 3; ++k)
					{
						s32 index = 0;
						words >> index;
						myMesh.myFaces.push_back(u16(index));
					}
				else if (key == "edge")
				{
					s32 f0, f1, v0, v1;
					words >> f0 >> f1 >> v0 >> v1;
					TV3D_ShadowStencilEdge edge;
					edge.myFaces[0] = u16(f0);
					edge.myFaces[1] = u16(f1);
					edge.myVertices[0] = u16(v0);
					edge.myVertices[1] = u16(v1);
					myMesh.myEdges.push_back(edge);
				}
				else if (key == "frame")
				{
					ReferenceFrame frame;
					std::string live;
					// The middle word is a label that is read and thrown away: the line has the
					// form "frame 12 live 340".
					words >> frame.myFrame >> live >> frame.myLive;
					// The "p" lines that follow attach to this newest checkpoint, so they must
					// come after their frame line; one before the first frame is ignored.
					myCheckpoints.push_back(frame);
				}
				else if (key == "p" && !myCheckpoints.empty())
				{
					ReferenceParticle p;
					words >> p.myTemplate;
					for (f32& value : p.myValues)
						words >> value;
					myCheckpoints.back().myParticles.push_back(p);
				}
			}
			return myFrames > 0 && !myCheckpoints.empty();
		}
	};

	std::string SceneFixture(const char* aName)
	{
		return std::string(TVN_DEBRIS_FIXTURES) + "/" + aName;
	}

	// Loads the reference and the scene's templates into a new simulator for each test, and
	// prepares a house from the same file. The house is not registered here; a test that wants it
	// adds it itself.
	class DebrisSceneTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myReference.Read(SceneFixture("debris_reference.txt")));
			Ice* data = Ice::Create(SceneFixture("explosiondebris_scene.ice").c_str());
			ASSERT_NE(data, nullptr);
			mySimulator.reset(new PL3D_DebrisSimulator());
			EXPECT_TRUE(mySimulator->LoadDataFrom(data));
			// The tests go on using the simulator after this, so what LoadDataFrom reads must not
			// depend on the file object staying alive.
			Ice::Delete(data);
			myHouse.myRep = nullptr;
			for (s32 k = 0; k < 3; ++k)
				myHouse.myPosition[k] = myReference.myHouse[k];
			myHouse.myRadius = myReference.myHouse[3];
			myHouse.myRadiusWithLights = myReference.myHouse[4];
			myHouse.mySplitHeight = myReference.myHouse[5];
			myHouse.myStencilFlag = true;
			myMeshes.push_back(myReference.myMesh);
			// The house points to the fixture's own vector and does not own the meshes; copies of
			// myHouse share the pointer, so the fixture has to outlive their use.
			myHouse.myMeshes = &myMeshes;
			myHouse.myMeshMatrices.push_back(myReference.myMatrix);
		}

		// One frame as the manager and the thread run it, on this thread
		// alone (the random draws then come in one order).
		void RunFrame(s32 aFrame)
		{
			// The order of the steps is part of what is compared, since every emission draws
			// random numbers: moving one emitter before another would give different pieces from
			// the same seed. An explosion is added before ageing, as in the manager's hand-over,
			// so it is one step old in its first frame.
			PL3D_DebrisSimulator& s = *mySimulator;
			const f32* e = myReference.myExplosion;
			if (aFrame == 1)
				s.AddExplosion(e[0], e[1], e[2], e[3], e[4], e[5], e[6]);
			if (aFrame == myReference.myChangedFrame)
				s.GetChangedHouses().push_back(myHouse);
			s.SetFrameTime(myReference.myDt);
			s.AgeExplosions(myReference.myDt);
			s.UpdateExplosions();
			PL3D_DebrisSimulator::EmitCollapseDebris(&s, 0, s32(s.GetChangedHouses().size()));
			// The list is cleared only after the collapse debris was emitted from it, so a changed
			// house collapses once and not again in the next frame.
			s.GetChangedHouses().clear();
			s.EmitFrontSmoke();
			PL3D_DebrisSimulator::EmitEdgeDebris(&s, 0, s32(s.GetHouses().size()));
			// The live count is read here, after all three emitters, so pieces made in this frame
			// already move in it.
			PL3D_DebrisSimulator::SimulateParticles(&s, 0, s.GetLiveCount());
			s.RemoveDeadParticles();
			// Grouping comes after the dead pieces are gone, so the template runs cover live
			// pieces only and the last run ends at the live count.
			s.GroupByTemplate();
		}

		Reference myReference;
		std::unique_ptr<PL3D_DebrisSimulator> mySimulator;
		std::vector<TV3D_ShadowStencilPart> myMeshes;
		PL3D_DebrisHouse myHouse;
	};
}

TEST_F(DebrisSceneTest, PiecesFollowTheIndependentIntegration)
{
	// Seeding comes before the first frame, and RunFrame stays on this thread, so the random draws
	// repeat those of the reference.
	PL3D_DebrisSimulator::SeedThread(myReference.mySeed);
	mySimulator->GetHouses().push_back(myHouse);
	size_t checkpoint = 0;
	for (s32 frame = 1; frame <= myReference.myFrames && checkpoint < myReference.myCheckpoints.size(); ++frame)
	{
		RunFrame(frame);
		const ReferenceFrame& expected = myReference.myCheckpoints[checkpoint];
		// Frames between checkpoints are simulated but not compared; an error made in them still
		// shows at the next checkpoint, because the state carries over.
		if (expected.myFrame != frame)
			continue;
		++checkpoint;
		// The count is checked first because the loop below indexes both lists with it. Pieces are
		// compared slot by slot, so a different order fails as well as a different value.
		ASSERT_EQ(mySimulator->GetLiveCount(), expected.myLive) << "frame " << frame;
		for (s32 i = 0; i < expected.myLive; ++i)
		{
			const PL3D_DebrisParticle& p = mySimulator->GetParticles()[i];
			const ReferenceParticle& r = expected.myParticles[size_t(i)];
			const f32 got[8] = {p.myPosition[0], p.myPosition[1], p.myPosition[2], p.myVelocity[0], p.myVelocity[1],
				p.myVelocity[2], p.myLife, p.myEnergy};
			ASSERT_EQ(p.myTemplate, r.myTemplate) << "frame " << frame << " piece " << i;
			// The tolerance has a fixed and a relative part: a coordinate of 100 may differ by
			// 0.002 + 0.01 = 0.012, a life of 0.5 by about 0.002.
			for (s32 k = 0; k < 8; ++k)
				ASSERT_NEAR(got[k], r.myValues[k], 2e-3f + 1e-4f * std::fabs(r.myValues[k]))
					<< "frame " << frame << " piece " << i << " value " << k;
		}
	}
	// Catches a checkpoint the loop never matched, such as one beyond the last frame or out of
	// ascending order, which would otherwise go uncompared without a failure.
	EXPECT_EQ(checkpoint, myReference.myCheckpoints.size());
	// The run reached every rule: pieces of each template, some grouped runs.
	const auto& templates = mySimulator->GetTemplates();
	ASSERT_EQ(templates.size(), 3u);
	EXPECT_EQ(templates.back().myEndParticle, mySimulator->GetLiveCount());
}

TEST_F(DebrisSceneTest, DataNamesTheSetsAndTheTemplatesKinds)
{
	const auto& templates = mySimulator->GetTemplates();
	ASSERT_EQ(templates.size(), 3u);
	EXPECT_EQ(templates[0].myMoveType, PL3D_DebrisTemplate::MOVE_FREE_FLYING);
	EXPECT_EQ(templates[1].myMoveType, PL3D_DebrisTemplate::MOVE_GROUND_HUGGING);
	// "Other" is no move type of its own.
	EXPECT_EQ(templates[2].myMoveType, PL3D_DebrisTemplate::MOVE_FREE_FLYING);
	EXPECT_EQ(templates[1].mySmokeFlag, true);
	EXPECT_EQ(templates[0].mySmokeFlag, false);
	EXPECT_EQ(templates[0].GetFrameCount(), 4);
	EXPECT_EQ(templates[1].GetFrameCount(), 4);
	// A name that matches no template is left out of its set and its total.
	const PL3D_DebrisTemplateSet& front = mySimulator->GetFrontSmokeSet();
	// Indices into the template list, in the set's own order and not sorted.
	EXPECT_EQ(front.myTemplates, (std::vector<s32>{1, 0}));
	EXPECT_FLOAT_EQ(front.myTotalProbability, 3.0f);
	ASSERT_EQ(mySimulator->GetHouseTypes().size(), 2u);
	EXPECT_EQ(mySimulator->GetHouseTypes()[1].myLower.myTemplates, (std::vector<s32>{0}));
	EXPECT_FLOAT_EQ(mySimulator->GetHouseTypes()[1].myLower.myTotalProbability, 1.0f);
}

TEST(PL3D_DebrisData, AMissingPartStopsTheLoadAndKeepsWhatWasRead)
{
	// A null file is refused first; the same simulator then takes the incomplete one, so a failed
	// load does not prevent another.
	PL3D_DebrisSimulator simulator;
	EXPECT_FALSE(simulator.LoadDataFrom(nullptr));
	// The data file of the scene without its house table: the templates stay.
	Ice* data = Ice::Create(SceneFixture("explosiondebris_no_houses.ice").c_str());
	ASSERT_NE(data, nullptr);
	EXPECT_FALSE(simulator.LoadDataFrom(data));
	Ice::Delete(data);
	// The templates are read before the missing table stops the load, while the house types and
	// the front-smoke set remain empty.
	EXPECT_EQ(simulator.GetTemplates().size(), 3u);
	EXPECT_TRUE(simulator.GetHouseTypes().empty());
	EXPECT_TRUE(simulator.GetFrontSmokeSet().myTemplates.empty());
}

TEST(PL3D_DebrisData, AnimationFramesCoverTheTextureRowByRow)
{
	// A zero or negative count of columns or rows gives no corners at all.
	EXPECT_TRUE(PL3D_DebrisTemplate::MakeCorners(0, 3).empty());
	EXPECT_TRUE(PL3D_DebrisTemplate::MakeCorners(2, -1).empty());
	const std::vector<u16> corners = PL3D_DebrisTemplate::MakeCorners(3, 2);
	// Each frame takes eight values, a u and v pair for each of its four corners, and 3 x 2 frames
	// make 48. Frame 4 therefore starts at element 32. Its edges are 4096 / 3 and 8192 / 3 cut to
	// whole numbers, and its corners run left top, right top, right bottom, left bottom.
	ASSERT_EQ(corners.size(), 6u * 8u);
	// Frame 4 is column 1 of row 1: left 1365, right 2730, top 2048, bottom 4096.
	const std::vector<u16> frame4(corners.begin() + 32, corners.begin() + 40);
	EXPECT_EQ(frame4, (std::vector<u16>{1365, 2048, 2730, 2048, 2730, 4096, 1365, 4096}));
}

TEST(PL3D_DebrisExplosions, AFrontReachesItsRadiusThenHoldsAndGoes)
{
	PL3D_DebrisSimulator simulator;
	// R 30, v 10: full radius after 3 s, removed after 3 + 2 s.
	simulator.AddExplosion(0.0f, 0.0f, 0.0f, 30.0f, 10.0f, 5.0f, 2.0f);
	struct Case
	{
		f32 myTime;
		f32 myOuter;
		f32 myInner;
		f32 myForce;
		bool myPresentFlag;
	};
	// The outer edge is speed x time, capped at the radius. The inner edge trails by the hold
	// time: 10 x (1 - 2) = -10 at 1 s, so the centre is still covered, and 10 x (4.5 - 2) = 25 at
	// 4.5 s. The force fades in a straight line to 0 at 3 s.
	const Case cases[] = {
		{1.0f, 10.0f, -10.0f, 5.0f * (1.0f - 1.0f / 3.0f), true},
		{3.0f, 30.0f, 10.0f, 0.0f, true},
		{4.5f, 30.0f, 25.0f, 0.0f, true},
		{5.25f, 0.0f, 0.0f, 0.0f, false},
	};
	f32 now = 0.0f;
	for (const Case& c : cases)
	{
		// AgeExplosions takes a step and not a moment, so the cases, which must be in rising time,
		// advance by 1, 2, 1.5 and 0.75 s.
		simulator.AgeExplosions(c.myTime - now);
		now = c.myTime;
		simulator.UpdateExplosions();
		ASSERT_EQ(!simulator.GetExplosions().empty(), c.myPresentFlag) << c.myTime;
		// A removed explosion leaves the list empty, so there is no element 0 to look at.
		if (!c.myPresentFlag)
			continue;
		const PL3D_DebrisExplosion& e = simulator.GetExplosions()[0];
		EXPECT_NEAR(e.myOuterRadius, c.myOuter, 1e-4f) << c.myTime;
		EXPECT_NEAR(e.myInnerRadius, c.myInner, 1e-4f) << c.myTime;
		EXPECT_NEAR(e.myCurrentForce, c.myForce, 1e-4f) << c.myTime;
	}
}

TEST(PL3D_DebrisExplosions, TheFrontPushesOnlyWhereItIs)
{
	std::vector<PL3D_DebrisExplosion> explosions(1);
	PL3D_DebrisExplosion& e = explosions[0];
	// The explosion is filled in by hand, without UpdateExplosions, so the current force has to be
	// set here too. The edges follow from the time: 10 x 1.5 = 15 in front and 10 x (1.5 - 1) = 5
	// behind.
	e.myRadius = 20.0f;
	e.mySpreadSpeed = 10.0f;
	e.myForce = e.myCurrentForce = 4.0f;
	e.myHoldTime = 1.0f;
	e.myElapsedTime = 1.5f; // the front's leading edge at 15, its back at 5
	const f32 still[3] = {0.0f, 0.0f, 0.0f};
	struct Case
	{
		f32 myX;
		f32 myExpectedX; // the change along x at coupling 1, frame 0.1 s
	};
	// At 10: g = 0.5, k = 2; want 2 / 4 x 10 = 5, change min(5, 2 x 0.1) = 0.2
	// along the direction (10, 0.4, 0) normalised.
	const f32 along = 10.0f / std::sqrt(100.0f + 0.16f);
	// The points lie inside the front, just ahead of it at 16, just behind it at 4, and beyond the
	// full radius of 20 at 25.
	const Case cases[] = {{10.0f, 0.2f * along}, {16.0f, 0.0f}, {4.0f, 0.0f}, {25.0f, 0.0f}};
	for (const Case& c : cases)
	{
		const f32 at[3] = {c.myX, 0.0f, 0.0f};
		f32 change[3];
		PL3D_DebrisSimulator::ComputePush(explosions, 0.1f, at, still, 1.0f, change);
		// The tolerance is tight enough to see the upward tilt of the push: with it the change
		// along x is about 0.19984, without it 0.2.
		EXPECT_NEAR(change[0], c.myExpectedX, 1e-5f) << c.myX;
	}
}

TEST(PL3D_DebrisPool, NoPieceIsTakenBeyondTheLastSlot)
{
	PL3D_DebrisSimulator simulator;
	s32 last = -1;
	// Slots are handed out in rising order from 0, so 49999 calls end at slot 49998. The pool
	// counts as full with one slot unused, and a refused call returns -1 and leaves the live count
	// alone.
	for (s32 i = 0; i < PL3D_DebrisSimulator::POOL_SIZE - 1; ++i)
		last = simulator.AllocParticle();
	EXPECT_EQ(last, PL3D_DebrisSimulator::POOL_SIZE - 2);
	EXPECT_EQ(simulator.GetLiveCount(), 49999);
	EXPECT_EQ(simulator.AllocParticle(), -1);
	EXPECT_EQ(simulator.GetLiveCount(), 49999);
}

TEST_F(DebrisSceneTest, AnEmptyFrontSmokeSetTakesNoSlot)
{
	// The scene's data without a front-smoke set: the front emits nothing and
	// no slot is left taken and unfilled.
	PL3D_DebrisSimulator simulator;
	Ice* data = Ice::Create(SceneFixture("explosiondebris_no_front_smoke.ice").c_str());
	ASSERT_NE(data, nullptr);
	EXPECT_TRUE(simulator.LoadDataFrom(data));
	Ice::Delete(data);
	ASSERT_TRUE(simulator.GetFrontSmokeSet().myTemplates.empty());
	const f32* e = myReference.myExplosion;
	// The reference explosion is used so that a front really spreads during the ten steps; with no
	// explosion the test would pass without reaching the emitter.
	simulator.AddExplosion(e[0], e[1], e[2], e[3], e[4], e[5], e[6]);
	simulator.SetFrameTime(0.1f);
	for (s32 frame = 0; frame < 10; ++frame)
	{
		simulator.AgeExplosions(0.1f);
		simulator.UpdateExplosions();
		simulator.EmitFrontSmoke();
	}
	// AllocParticle raises the live count by itself, so 0 shows that no slot was taken at all, not
	// merely that none was filled.
	EXPECT_EQ(simulator.GetLiveCount(), 0);
}

TEST_F(DebrisSceneTest, SpritesFaceTheCameraWithTheirFrameAndFade)
{
	PL3D_DebrisSimulator& s = *mySimulator;
	QR_Camera camera; // right (1, 0, 0), up (0, 1, 0)
	s.SetCamera(camera);
	// What a piece is given, followed by what its sprite should show: the height of its centre,
	// its alpha and its animation frame.
	struct Case
	{
		s32 myTemplate;
		f32 myLife, myFadeIn, myPhase, myRotation;
		f32 myCentreY; // after the sink of pieces that are not ground-hugging
		u32 myAlpha;
		s32 myFrame;
	};
	// The phase is a fraction of the animation: 0.6 x 4 = 2.4 picks frame 2 and 0.99 x 4 = 3.96
	// picks frame 3. The first rubble piece sinks by 2 x 0.5 x 0.5 = 0.5 to 9.5, the last not at
	// all since its life is 1. The dust keeps its height and gets alpha 180 x 1 x 0.5 = 90.
	const Case cases[] = {
		// rubble (2 x 2 frames): sinks by 2 x size x (1 - life); alpha stays.
		{0, 0.5f, 0.0f, 0.6f, 0.0f, 10.0f - 2.0f * 0.5f * 0.5f, 255u, 2},
		// dust (smoke, 4 frames, full alpha 180): alpha 180 x fade-in x life.
		{1, 0.5f, 1.0f, 0.99f, 0.5f, 10.0f, u32(s32(180.0f * 0.5f)), 3},
		// a negative phase still picks a frame within the table.
		{0, 1.0f, 0.0f, -0.3f, 1.0f, 10.0f, 255u, 3},
	};
	for (const Case& c : cases)
	{
		const s32 slot = s.AllocParticle();
		PL3D_DebrisParticle& p = s.GetParticles()[slot];
		// Puts the fields that the cases do not set at their defaults, whatever the slot held
		// before.
		p = PL3D_DebrisParticle();
		p.myTemplate = c.myTemplate;
		p.myPosition[0] = 1.0f;
		p.myPosition[1] = 10.0f;
		p.myPosition[2] = 2.0f;
		p.mySize = 0.5f;
		p.myLife = c.myLife;
		p.myFadeIn = c.myFadeIn;
		p.myAnimPhase = c.myPhase;
		p.myRotation = c.myRotation;
		p.myColor = 0xFF102030u;
	}
	PL3D_DebrisSimulator::BuildVertices(&s, 0, s.GetLiveCount());
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		const Case& c = cases[i];
		// The simulator started empty, so case i sits in slot i and its sprite in the four
		// vertices from 4i.
		const PL3D_DebrisVertex* v = s.GetVertices() + i * 4;
		// For the first case sine is 0 and cosine 1, which puts corner 0 at x 0.5, y 10.0, corner
		// 1 at x 1.5 and corner 2 at y 9.0: a square with sides of 1 around (1, 9.5).
		const f32 sine = std::sin(c.myRotation), cosine = std::cos(c.myRotation), h = 0.5f;
		// Corner 0 = centre + R (s - c) h + U (s + c) h; corner 2 opposite.
		EXPECT_NEAR(v[0].myPosition[0], 1.0f + (sine - cosine) * h, 1e-5f) << i;
		EXPECT_NEAR(v[0].myPosition[1], c.myCentreY + (sine + cosine) * h, 1e-5f) << i;
		EXPECT_NEAR(v[2].myPosition[1], c.myCentreY - (sine + cosine) * h, 1e-5f) << i;
		EXPECT_NEAR(v[1].myPosition[0], 1.0f + (sine + cosine) * h, 1e-5f) << i;
		// The top byte carries the computed alpha, while the low 24 bits must come through from
		// the piece's colour unchanged.
		EXPECT_EQ(v[0].myColor >> 24, c.myAlpha) << i;
		EXPECT_EQ(v[0].myColor & 0xFFFFFFu, 0x102030u) << i;
		const std::vector<u16>& corners = s.GetTemplates()[size_t(c.myTemplate)].myCorners;
		for (s32 k = 0; k < 4; ++k)
		{
			// For frame 2 and corner 1 this reads u from element 2 x 8 + 1 x 2 = 18 and v from
			// element 19.
			EXPECT_EQ(v[k].myU, corners[size_t(c.myFrame) * 8 + size_t(k) * 2]) << i << " corner " << k;
			EXPECT_EQ(v[k].myV, corners[size_t(c.myFrame) * 8 + size_t(k) * 2 + 1]) << i << " corner " << k;
			// Sine and cosine are stored as 16-bit integers, with 32767 for 1 and the fraction cut
			// off.
			EXPECT_EQ(v[k].mySin, s16(32767.0f * sine));
			EXPECT_EQ(v[k].myCos, s16(32767.0f * cosine));
		}
	}
}

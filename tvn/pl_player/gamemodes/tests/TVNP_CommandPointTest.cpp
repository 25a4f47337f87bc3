/*
 * The tests drive command points and their perimeter rings through one container and judge them by
 * what comes out: recorded sounds and texts, markers, colours and frontline segments. A test sets
 * the mode, game state and phase as data items on myMode, and the local team, deployment direction
 * or map bounds as fields of myContext, then changes owners or flags and reads the result. Where
 * time matters, Run advances the shared clock and the update by the same step. The container works
 * over the fixture's context, so it is created after the base set-up and destroyed before the base
 * tear-down.
 */
#include "TVNP_CommandPoint.h"

#include "TVNP_ModeTestSupport.h"
#include "TVNP_PerimeterPoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	class TVNP_CommandPointTest : public TVNP_ModeTest::Fixture
	{
	protected:
		void SetUp() override
		{
			Fixture::SetUp();
			// Fixture::SetUp has by now filled the context with the model factory, the sound and
			// text recorders and the game mode.
			myPoints = std::make_unique<TVNP_CommandPointContainer>(myContext);
		}
		void TearDown() override
		{
			// The points go first, because Fixture::TearDown destroys the mode that the context
			// points to.
			myPoints.reset();
			Fixture::TearDown();
		}
		// A sound's file name spells its place in the table, so a recorded name shows which entry
		// was chosen: set 2 with sound 1 is "r2t1_captured.wav".
		static TVNP_CommandPoint::Data PointData(s32 anOwner)
		{
			TVNP_CommandPoint::Data data;
			data.myPosition = QC_Vector3f(300.0f, 0.0f, 300.0f);
			const char* const sets[4] = {"t1", "t2", "r2t1", "r2t2"};
			const char* const kinds[3] = {"lost", "captured", "enemy"};
			for (s32 set = 0; set < 4; ++set)
			{
				for (s32 sound = 0; sound < 3; ++sound)
					data.mySounds[set][sound] = std::string(sets[set]) + "_" + kinds[sound] + ".wav";
			}
			data.myWeCapturedText = u"we captured";
			data.myEnemyCapturedText = u"enemy captured";
			data.myWeLostText = u"we lost";
			data.myOwner = anOwner;
			data.myType = "flagpole";
			data.myDeploymentAreaMask = "cp_mask";
			data.myCapturableFlag = true;
			return data;
		}
		// Points made here all stand at x 300, z 300, which is why the tests place their rings
		// around that spot.
		TVNP_CommandPoint& AddPoint(s32 anId, s32 anOwner = 0)
		{
			TVNP_CommandPoint* point = myPoints->Add(PointData(anOwner), anId);
			EXPECT_NE(point, nullptr);
			return *point;
		}
		// The returned reference names the ring itself, so it stays right when a later ring is
		// sorted in before it and shifts its index.
		TVNP_PerimeterPoint& AddRing(TVNP_CommandPoint& aPoint, s32 anId, f32 anX, f32 aZ, s32 anOwner = 0, f32 aRadius = 10.0f)
		{
			TVNP_PerimeterPoint* ring = new TVNP_PerimeterPoint(
				myContext, QC_Vector3f(anX, 0.0f, aZ), aRadius, anId, "ring", "", anOwner, aPoint);
			aPoint.AddPerimeterPoint(ring);
			return *ring;
		}
		// Drops the alpha byte, so a colour can be compared whatever its fade: 0xFF20C020 becomes
		// 0x0020C020.
		static u32 Rgb(u32 anArgb) { return anArgb & 0x00FFFFFFu; }

		std::unique_ptr<TVNP_CommandPointContainer> myPoints;
	};
}

TEST_F(TVNP_CommandPointTest, AddingAnExistingIdKeepsThePointAndAFailedModelAddsNone)
{
	TVNP_CommandPoint& point = AddPoint(7, 1);
	EXPECT_EQ(point.GetDeploymentAreaMask(), "cp_mask");
	EXPECT_EQ(myPropTypes, std::vector<std::string>{"flagpole"});

	TVNP_CommandPoint::Data other = PointData(2);
	other.myDeploymentAreaMask = "other";
	// The second Add brings owner 2 and another mask, yet hands back the existing point, and the
	// checks below find its first data unchanged.
	EXPECT_EQ(myPoints->Add(other, 7), &point);
	EXPECT_EQ(point.GetOwner(), 1);
	EXPECT_EQ(point.GetDeploymentAreaMask(), "cp_mask");
	EXPECT_EQ(myPoints->Count(), 1);

	myRefuseProps = true;
	EXPECT_EQ(myPoints->Add(PointData(0), 8), nullptr);
	other.myType.clear();
	// The factory works again before the next Add, so that failure comes from the empty type
	// alone.
	myRefuseProps = false;
	EXPECT_EQ(myPoints->Add(other, 9), nullptr);
	EXPECT_EQ(myPoints->Count(), 1);
	EXPECT_EQ(myPoints->Find(8), nullptr);
}

TEST_F(TVNP_CommandPointTest, AnOwnerChangePlaysTheLocalSidesSoundAndPostsTheModesTexts)
{
	// Each row is one owner change, from myOld to myNew, as the local team perceives it. The
	// expected sound is picked by side and outcome, the expected text also by mode: 1 to 2 posts
	// "enemy captured" in domination but nothing in assault.
	const struct
	{
		const char* myCase;
		s32 myKind;
		s32 myLocalTeam;
		bool myReplayFlag;
		s32 myOld;
		s32 myNew;
		const char* mySound; // "" none
		const char16_t* myText; // u"" none
	} cases[] = {
		{"domination: enemy takes a neutral point", 0, 1, false, 0, 2, "t1_enemy.wav", u""},
		{"domination: enemy takes our point", 0, 1, false, 1, 2, "t1_lost.wav", u"enemy captured"},
		{"domination: our point turns neutral", 0, 1, false, 1, 0, "t1_lost.wav", u"we lost"},
		{"domination: we capture", 0, 1, false, 0, 1, "t1_captured.wav", u"we captured"},
		{"domination: team 2 captures for itself", 0, 2, false, 1, 2, "t2_captured.wav", u"we captured"},
		{"domination: enemy point turns neutral", 0, 1, false, 2, 0, "", u""},
		{"domination: we keep our point", 0, 1, false, 1, 1, "", u""},
		{"spectator hears team 1's side", 0, 0, false, 2, 1, "t1_captured.wav", u"we captured"},
		{"replay is silent", 0, 1, true, 0, 1, "", u""},
		{"assault: enemy captures posts its text", 1, 1, false, 0, 2, "t1_enemy.wav", u"enemy captured"},
		{"assault: losing posts nothing", 1, 1, false, 1, 2, "t1_lost.wav", u""},
		{"tug of war: no texts", 2, 2, false, 2, 1, "t2_lost.wav", u""},
	};
	for (const auto& c : cases)
	{
		// The cases reuse id 1. Without this, Add would return the previous case's point together
		// with its last owner.
		myPoints->Clear();
		mySounds.clear();
		myTexts.clear();
		// The mode object lives through the whole loop, so the kind is set anew for each case.
		myMode->SetDataInt(TVNO_GameMode::DATA_MODE_TYPE, c.myKind);
		myMode->SetDataInt(TVNO_GameMode::DATA_GAME_STATE, 1);
		myMode->StartGameLogic();
		myContext.myLocalTeam = c.myLocalTeam;
		myContext.myReplayFlag = c.myReplayFlag;
		TVNP_CommandPoint& point = AddPoint(1, c.myOld);
		point.SetOwner(c.myNew, true);
		EXPECT_EQ(point.GetOwner(), c.myNew) << c.myCase;
		// Whole lists are compared, so a sound played twice fails too. The recordings were cleared
		// before AddPoint, so one played on creating an owned point would also show.
		EXPECT_EQ(mySounds, c.mySound[0] ? std::vector<std::string>{c.mySound} : std::vector<std::string>{}) << c.myCase;
		EXPECT_EQ(myTexts, c.myText[0] ? std::vector<std::u16string>{c.myText} : std::vector<std::u16string>{}) << c.myCase;
	}
}

TEST_F(TVNP_CommandPointTest, AssaultRoundsChooseTheirSoundsAndAStoppedRoundCapturesSilently)
{
	myMode->SetDataInt(TVNO_GameMode::DATA_MODE_TYPE, TVNO_GameMode::MODE_ASSAULT);
	myMode->SetDataInt(TVNO_GameMode::DATA_GAME_STATE, 1);
	myContext.myLocalTeam = 2;
	TVNP_CommandPoint& point = AddPoint(1, 0);

	myMode->SetDataInt(TVNP_GameMode::DATA_ASSAULT_PHASE, TVNP_GameMode::PHASE_ROUND2);
	// Team 1 takes a neutral point in round 2 while the local team is 2, which gives the first
	// expected sound, "r2t2_enemy.wav".
	point.SetOwner(1, true);
	myMode->SetDataInt(TVNP_GameMode::DATA_ASSAULT_PHASE, TVNP_GameMode::PHASE_PAUSE);
	point.SetOwner(2, true); // the pause has no sounds
	myMode->SetDataInt(TVNP_GameMode::DATA_ASSAULT_PHASE, TVNP_GameMode::PHASE_ROUND1);
	myMode->SetDataInt(TVNO_GameMode::DATA_HOLD, 1); // halted: the round does not run
	// The owner goes from 2 to 1, so the local team loses the point. This is still heard in the
	// halted round, as "t2_lost.wav".
	point.SetOwner(1, true);
	// The local team takes the point back, but a capture stays silent while the round is halted.
	point.SetOwner(2, true);
	myMode->SetDataInt(TVNO_GameMode::DATA_GAME_STATE, 2); // over: silent
	// The same loss as before, 2 to 1, now adds nothing because the game state is 2.
	point.SetOwner(1, true);
	EXPECT_EQ(mySounds, (std::vector<std::string>{"r2t2_enemy.wav", "t2_lost.wav"}));
}

TEST_F(TVNP_CommandPointTest, PerimeterPointsKeepFrontlineOrderAndTheirEndsLieOnTheRings)
{
	TVNP_CommandPoint& point = AddPoint(1);
	AddRing(point, 11, 400.0f, 300.0f);
	AddRing(point, 12, 200.0f, 300.0f);
	AddRing(point, 13, 300.0f, 400.0f, 0, 20.0f);
	ASSERT_EQ(point.GetPerimeterPointCount(), 3);
	// The rings were added as 11, 12, 13 but are kept by rising x: 200, 300, 400, hence 12, 13,
	// 11.
	EXPECT_EQ(point.GetPerimeterPoint(0)->GetId(), 12);
	EXPECT_EQ(point.GetPerimeterPoint(1)->GetId(), 13);
	EXPECT_EQ(point.GetPerimeterPoint(2)->GetId(), 11);

	// End 0 faces the previous ring and end 1 the next; the outermost ends point straight out
	// along the sorting axis. Each end holds x and z. For the ring at x 200 with radius 10 the
	// outer end is at 190.
	const TVNP_PerimeterPoint& first = *point.GetPerimeterPoint(0);
	EXPECT_FLOAT_EQ(first.myFrontlineEnds[0][0], 190.0f); // outer end: back along x
	EXPECT_FLOAT_EQ(first.myFrontlineEnds[0][1], 300.0f);
	// The next ring lies 100 further along both x and z, so the radius of 10 splits evenly: about
	// 7.07 on each axis, which puts the end near (207.07, 307.07).
	const f32 diagonal = 10.0f / std::sqrt(2.0f);
	EXPECT_NEAR(first.myFrontlineEnds[1][0], 200.0f + diagonal, 1e-3f);
	EXPECT_NEAR(first.myFrontlineEnds[1][1], 300.0f + diagonal, 1e-3f);
	const TVNP_PerimeterPoint& middle = *point.GetPerimeterPoint(1);
	// The middle ring has radius 20, so its offset is about 14.14: x 285.86 towards the first
	// ring, and z 385.86 towards the last.
	EXPECT_NEAR(middle.myFrontlineEnds[0][0], 300.0f - 20.0f / std::sqrt(2.0f), 1e-3f);
	EXPECT_NEAR(middle.myFrontlineEnds[1][1], 400.0f - 20.0f / std::sqrt(2.0f), 1e-3f);
	EXPECT_FLOAT_EQ(point.GetPerimeterPoint(2)->myFrontlineEnds[1][0], 410.0f);
	EXPECT_EQ(point.FindPerimeterPoint(13), &middle);
	// The container's search reaches a ring by id without being told its point.
	EXPECT_EQ(myPoints->FindPerimeterPoint(11), point.GetPerimeterPoint(2));
	EXPECT_EQ(point.FindPerimeterPoint(99), nullptr);

	// Team 1 deploying from the east orders along z.
	myContext.myTeam1DeploymentDirection = 1;
	// The direction is changed before this point gets its rings. Their x values, 100 and 900, run
	// against their z values, 500 and 200, so sorting by x would put 21 first.
	TVNP_CommandPoint& east = AddPoint(2);
	AddRing(east, 21, 100.0f, 500.0f);
	AddRing(east, 22, 900.0f, 200.0f);
	EXPECT_EQ(east.GetPerimeterPoint(0)->GetId(), 22);
	EXPECT_FLOAT_EQ(east.GetPerimeterPoint(0)->myFrontlineEnds[0][1], 190.0f);
}

TEST_F(TVNP_CommandPointTest, DominationTintsTheRingsByTheirOwnersAndTheModelsShowIt)
{
	myMode->SetDataInt(TVNO_GameMode::DATA_MODE_TYPE, TVNO_GameMode::MODE_DOMINATION);
	myContext.myLocalTeam = 2;
	TVNP_CommandPoint& point = AddPoint(1);
	TVNP_PerimeterPoint& ours = AddRing(point, 11, 280.0f, 300.0f, 1);
	TVNP_PerimeterPoint& theirs = AddRing(point, 12, 320.0f, 300.0f, 2);
	TVNP_PerimeterPoint& free = AddRing(point, 13, 300.0f, 330.0f, 0);
	point.myHighlightedFlag = true;
	// Sixty frames give the colours and alpha time to settle at their targets before they are
	// read.
	Run(3.0f, 0.05f, [&](f32 aFrameTime) { myPoints->UpdateAll(aFrameTime); });

	// The colour team (index 0: team 1) is friendly whatever the local team.
	const struct
	{
		const TVNP_PerimeterPoint* myRing;
		u32 myColor;
	} rings[] = {{&ours, TVNP_ModeTest::ourFriendlyHighlight}, {&theirs, TVNP_ModeTest::ourEnemyHighlight}, {&free, TVNP_ModeTest::ourNeutral}};
	for (const auto& r : rings)
	{
		EXPECT_EQ(Rgb(r.myRing->GetPackedColor()), Rgb(r.myColor)) << r.myRing->GetId();
		ASSERT_NE(r.myRing->GetModel(), nullptr);
		EXPECT_EQ(Rgb(r.myRing->GetModel()->myModel->myColor), Rgb(r.myColor)) << r.myRing->GetId();
		EXPECT_EQ(r.myRing->GetModel()->GetAlpha(), 255u);
		EXPECT_TRUE(r.myRing->GetModel()->IsVisibleFlag());
		EXPECT_FLOAT_EQ(r.myRing->GetModel()->myScale[1], 200.0f);
		// The marker's colour is compared with its alpha, unlike those of the ring and the model.
		EXPECT_EQ(r.myRing->GetCurrentMarker()->myColor, r.myColor);
	}

	// Not highlighted: the rings fade to alpha 0, but the models never drop
	// below 127.
	point.myHighlightedFlag = false;
	// Assigning the point's flag leaves its rings' own highlights as they were, so they are
	// cleared one by one.
	for (s32 i = 0; i < point.GetPerimeterPointCount(); ++i)
		point.GetPerimeterPoint(i)->SetHighlighted(false);
	myContext.myShowWorldMarkersFlag = false;
	Run(3.0f, 0.05f, [&](f32 aFrameTime) { myPoints->UpdateAll(aFrameTime); });
	EXPECT_EQ(ours.GetPackedColor() >> 24, 0u);
	EXPECT_EQ(ours.GetModel()->GetAlpha(), 127u);
}

TEST_F(TVNP_CommandPointTest, MarkersFollowTheOwnerNotTheLocalTeam)
{
	myMode->SetDataInt(TVNO_GameMode::DATA_MODE_TYPE, TVNO_GameMode::MODE_DOMINATION);
	myContext.myLocalTeam = 2;
	TVNP_CommandPoint& point = AddPoint(1);
	TVNP_PerimeterPoint& ring = AddRing(point, 11, 280.0f, 300.0f);
	TVNP_PerimeterPoint& other = AddRing(point, 12, 320.0f, 300.0f);

	ring.SetOwner(1);
	// Addresses are compared, so this checks which of the ring's markers is current, not merely
	// that two markers look alike.
	EXPECT_EQ(ring.GetCurrentMarker(), &ring.GetMarker(TVNP_PerimeterPoint::MARKER_FRIENDLY));
	EXPECT_TRUE(ring.GetCurrentMarker()->myShownFlag);
	EXPECT_EQ(ring.GetCurrentMarker()->myName, "pp_11_ours");
	// A neutral point with a ring held by the other side is contested.
	EXPECT_TRUE(point.IsContested());
	// This ring has no owner itself; it takes the contested marker because its point is contested.
	EXPECT_EQ(other.GetCurrentMarker(), &other.GetMarker(TVNP_PerimeterPoint::MARKER_CONTESTED));

	ring.SetOwner(2);
	// Team 2 is the local team and its ring still gets the enemy marker. The friendly marker is
	// hidden in the same step, so the two don't show together.
	EXPECT_EQ(ring.GetCurrentMarker(), &ring.GetMarker(TVNP_PerimeterPoint::MARKER_ENEMY));
	EXPECT_FALSE(ring.GetMarker(TVNP_PerimeterPoint::MARKER_FRIENDLY).myShownFlag);
	EXPECT_FALSE(point.IsContested());
	EXPECT_EQ(ring.GetOwnerState(), TVNP_PerimeterPoint::OWNER_STATE_OWNED);

	// In assault a capturable point shows the next-target marker; an
	// inactive point shows none.
	myMode->SetDataInt(TVNO_GameMode::DATA_MODE_TYPE, TVNO_GameMode::MODE_ASSAULT);
	// Called after the mode change, so that the marker is chosen again under the assault rules.
	point.SetCapturable(true);
	EXPECT_EQ(ring.GetCurrentMarker(), &ring.GetMarker(TVNP_PerimeterPoint::MARKER_ASSAULT_NEXT));
	myContext.myLocalTeam = 0;
	myPoints->SetBigFlags(true);
	EXPECT_TRUE(ring.myBigFlagsFlag);
	// Going inactive hides both the ring's marker and the point's model; going active again brings
	// both back without another owner change.
	point.SetActive(false);
	EXPECT_FALSE(ring.GetCurrentMarker()->myShownFlag);
	EXPECT_FALSE(point.GetModel()->IsVisibleFlag());
	point.SetActive(true);
	EXPECT_TRUE(ring.GetCurrentMarker()->myShownFlag);
	EXPECT_TRUE(point.GetModel()->IsVisibleFlag());
}

TEST_F(TVNP_CommandPointTest, ACapturablePointFlashesThenPulsesForFourSecondsAfterItStops)
{
	myMode->SetDataInt(TVNO_GameMode::DATA_MODE_TYPE, TVNO_GameMode::MODE_ASSAULT);
	myMode->SetDataInt(TVNP_GameMode::DATA_ASSAULT_PHASE, TVNP_GameMode::PHASE_ROUND1);
	myContext.myLocalTeam = 1;
	TVNP_CommandPoint& point = AddPoint(1);
	TVNP_PerimeterPoint& ring = AddRing(point, 11, 280.0f, 300.0f, 2);
	point.SetCapturable(true);
	point.myHighlightedFlag = true;

	// Within the first 5 s some frames flash white.
	bool whiteFlag = false;
	// The flash comes and goes, so each frame is sampled; looking only at the last one could fall
	// between two flashes.
	Run(2.0f, 0.05f, [&](f32 aFrameTime) {
		point.Update(aFrameTime);
		whiteFlag = whiteFlag || ring.GetPackedTargetColor() == 0xFFFFFFFFu;
	});
	EXPECT_TRUE(whiteFlag);
	// Later the ring takes its owner's assault colour.
	Run(4.0f, 0.05f, [&](f32 aFrameTime) { point.Update(aFrameTime); });
	// 2 s and 4 s have been played, so 6 s have passed and the 5 s of flashing are over.
	EXPECT_EQ(Rgb(ring.GetPackedTargetColor()), Rgb(TVNP_ModeTest::ourAssaultEnemy));

	point.SetCapturable(false);
	// The fourth component is full at once, before the next update.
	EXPECT_FLOAT_EQ(ring.myColor[3], 255.0f);
	// 39 frames of 0.1 s end just short of the four seconds, and the marker must be shown in each.
	// The 0.2 s played afterwards reach 4.1 s and hide it.
	Run(3.9f, 0.1f, [&](f32 aFrameTime) {
		point.Update(aFrameTime);
		EXPECT_TRUE(ring.GetCurrentMarker()->myShownFlag);
	});
	EXPECT_EQ(Rgb(ring.GetPackedTargetColor()), 0xFF0000u); // red: the local team attacks in round 1
	Run(0.2f, 0.1f, [&](f32 aFrameTime) { point.Update(aFrameTime); });
	EXPECT_FALSE(ring.GetCurrentMarker()->myShownFlag);
}

TEST_F(TVNP_CommandPointTest, TugOfWarDrawsTheFrontlineFromEdgeToEdge)
{
	myMode->SetDataInt(TVNO_GameMode::DATA_MODE_TYPE, TVNO_GameMode::MODE_TUG_OF_WAR);
	// Elements 0 and 2 bound the map along x, here 0 to 1000. The line runs 200 past either edge,
	// to -200 and 1200, and leaves out the ring: at x 300 with radius 10 it starts at 290 and 310.
	myContext.myMapBounds[0] = 0.0f;
	myContext.myMapBounds[2] = 1000.0f;
	TVNP_CommandPoint& point = AddPoint(1);
	TVNP_PerimeterPoint& ring = AddRing(point, 11, 300.0f, 300.0f, 1, 10.0f);
	const u32 drawnColor = ring.GetPackedTargetColor(); // the line is drawn before the colours move
	point.Update(0.05f);
	ASSERT_EQ(point.GetFrontline().size(), 2u);
	const TVNP_CommandPoint::Line& left = point.GetFrontline()[0];
	const TVNP_CommandPoint::Line& right = point.GetFrontline()[1];
	EXPECT_FLOAT_EQ(left.myFrom[0], 290.0f);
	EXPECT_FLOAT_EQ(left.myTo[0], -200.0f);
	EXPECT_FLOAT_EQ(left.myTo[1], 300.0f);
	EXPECT_FLOAT_EQ(right.myFrom[0], 310.0f);
	EXPECT_FLOAT_EQ(right.myTo[0], 1200.0f);
	EXPECT_EQ(left.myColor, drawnColor);

	// Two rings of different owners split the line between them.
	AddRing(point, 12, 400.0f, 300.0f, 2, 10.0f);
	point.Update(0.05f);
	// The gap between the rings runs from 310 to 390 and is cut at its middle, 350, so each half
	// can take its own ring's colour. With the two outward pieces that makes four.
	ASSERT_EQ(point.GetFrontline().size(), 4u);
	EXPECT_FLOAT_EQ(point.GetFrontline()[1].myFrom[0], 310.0f);
	EXPECT_FLOAT_EQ(point.GetFrontline()[1].myTo[0], 350.0f);
	EXPECT_FLOAT_EQ(point.GetFrontline()[2].myTo[0], 390.0f);

	// A rotated line is turned about the vertical axis and lengthened.
	myContext.myToWLineAngle = 0.5f;
	point.Update(0.05f);
	// Taken anew, because the updates since the first reading have changed the list and may have
	// moved its elements.
	const TVNP_CommandPoint::Line& turned = point.GetFrontline()[0];
	// The unturned segment reaches from 290 to -200, which is -490. It turns about its start by
	// 0.5 and grows by about 2.157, so its far end lands near x -637.5, z 806.7.
	const f32 x = -490.0f;
	const f32 scale = 1.0f / std::atan(0.5f);
	EXPECT_NEAR(turned.myTo[0], 290.0f + x * std::cos(0.5f) * scale, 1e-2f);
	EXPECT_NEAR(turned.myTo[1], 300.0f - x * std::sin(0.5f) * scale, 1e-2f);
}

TEST_F(TVNP_CommandPointTest, ThePositionTestHighlightsTheFirstRingHit)
{
	TVNP_CommandPoint& point = AddPoint(1);
	TVNP_PerimeterPoint& left = AddRing(point, 11, 270.0f, 300.0f, 0, 15.0f);
	TVNP_PerimeterPoint& right = AddRing(point, 12, 280.0f, 300.0f, 0, 15.0f);
	// 305 is 5 from the point's centre and beyond both rings, which end at 285 and 295, so the
	// point itself is hit and no ring lights up.
	EXPECT_EQ(myPoints->FindAt(QC_Vector3f(305.0f, 0.0f, 300.0f)), &point);
	EXPECT_TRUE(point.IsInside());
	EXPECT_FALSE(left.IsHighlighted());

	// 276 lies in both rings, 6 from the first centre and 4 from the second. The earlier ring wins
	// although the other is nearer.
	EXPECT_EQ(myPoints->FindAt(QC_Vector3f(276.0f, 0.0f, 300.0f)), &point);
	EXPECT_FALSE(point.IsInside());
	EXPECT_TRUE(left.IsHighlighted());
	EXPECT_FALSE(right.IsHighlighted());

	// A miss also clears the highlight that the previous hit left.
	EXPECT_EQ(myPoints->FindAt(QC_Vector3f(500.0f, 0.0f, 300.0f)), nullptr);
	EXPECT_FALSE(left.IsHighlighted());
	// An inactive point is passed over even at its exact centre.
	point.SetActive(false);
	EXPECT_EQ(myPoints->FindAt(QC_Vector3f(300.0f, 0.0f, 300.0f)), nullptr);
}

TEST_F(TVNP_CommandPointTest, TheContainersQueriesAndWholeListChangesWalkThePointsInOrder)
{
	// Along z = 300: the first point (team 1, two rings), the second (team
	// 2, one ring), an inactive one of team 2 (three rings) and a neutral
	// one (one ring).
	const auto place = [this](s32 anId, f32 anX, s32 anOwner) -> TVNP_CommandPoint& {
		TVNP_CommandPoint::Data data = PointData(anOwner);
		data.myPosition = QC_Vector3f(anX, 40.0f, 300.0f);
		TVNP_CommandPoint* point = myPoints->Add(data, anId);
		EXPECT_NE(point, nullptr);
		return *point;
	};
	TVNP_CommandPoint& first = place(1, 300.0f, 1);
	AddRing(first, 11, 280.0f, 300.0f);
	AddRing(first, 12, 320.0f, 300.0f);
	TVNP_CommandPoint& second = place(2, 500.0f, 2);
	AddRing(second, 21, 520.0f, 300.0f);
	TVNP_CommandPoint& inactive = place(3, 700.0f, 2);
	for (s32 i = 0; i < 3; ++i)
		AddRing(inactive, 31 + i, 690.0f + 10.0f * f32(i), 320.0f);
	inactive.SetActive(false);
	TVNP_CommandPoint& neutral = place(4, 900.0f, 0);
	AddRing(neutral, 41, 920.0f, 300.0f);

	// The ring counts skip the inactive point; team 0 owns nothing.
	const struct
	{
		s32 myTeam;
		s32 myOwn;
		s32 myOthers;
	} counts[] = {{1, 2, 1}, {2, 1, 2}, {0, 0, 3}, {3, 0, 3}};
	for (const auto& c : counts)
	{
		// The counts go by the owner of the point, as the rings are created with owner 0. For team
		// 1 that is 2 of its own and 1 of the second point. The neutral point's ring counts for no
		// side, so team 3 sees 2 + 1 = 3 others.
		EXPECT_EQ(myPoints->CountTeamPerimeterPoints(c.myTeam), c.myOwn) << c.myTeam;
		EXPECT_EQ(myPoints->CountOtherTeamsPerimeterPoints(c.myTeam), c.myOthers) << c.myTeam;
	}

	// Near: on the ground (the points stand 40 up), radii inclusive.
	const struct
	{
		// Both distances are tried for a point. In the second row the point is 25 away with a
		// radius of 10, but its ring is 5 away with a radius of 6. At x 400, the first point's
		// second ring is exactly 80 away, so 80 finds it and 79 does not. The last row finds an
		// inactive point, which FindAt would skip.
		f32 myX;
		f32 myZ;
		f32 myPointRadius;
		f32 myRingRadius;
		const TVNP_CommandPoint* myPoint;
	} near[] = {
		{305.0f, 300.0f, 10.0f, 0.0f, &first},
		{525.0f, 300.0f, 10.0f, 6.0f, &second}, // only its ring is near
		{400.0f, 300.0f, 100.0f, 0.0f, &first}, // both on the radius: the earlier
		{400.0f, 300.0f, 0.0f, 80.0f, &first}, // by its second ring
		{400.0f, 300.0f, 99.0f, 79.0f, nullptr},
		{700.0f, 320.0f, 0.0f, 0.0f, &inactive},
	};
	for (const auto& n : near)
		EXPECT_EQ(myPoints->FindNear(n.myX, n.myZ, n.myPointRadius, n.myRingRadius), n.myPoint) << n.myX << " " << n.myPointRadius;

	// One highlighted point at a time, with the time it became so.
	QI_Time::ourCurrentTime = 5.0f;
	myPoints->SetHighlighted(&first);
	QI_Time::ourCurrentTime = 7.0f;
	// Highlighting the second point must also release the first; the caller does not clear it.
	myPoints->SetHighlighted(&second);
	EXPECT_FALSE(first.IsHighlighted());
	EXPECT_TRUE(second.IsHighlighted());
	EXPECT_FLOAT_EQ(second.myHighlightTime, 7.0f);
	myPoints->SetHighlighted(nullptr);
	for (s32 i = 0; i < myPoints->Count(); ++i)
		EXPECT_FALSE(myPoints->Get(i)->IsHighlighted()) << i;

	// The rings' markers go on and off together; the points keep their own
	// active flags.
	for (const bool flag : {false, true})
	{
		// The inactive point's rings are switched as well, although the point itself stays
		// inactive.
		myPoints->SetPerimeterPointsActive(flag);
		for (s32 i = 0; i < myPoints->Count(); ++i)
		{
			for (s32 r = 0; r < myPoints->Get(i)->GetPerimeterPointCount(); ++r)
				EXPECT_EQ(myPoints->Get(i)->GetPerimeterPoint(r)->myActiveFlag, flag) << i << " " << r;
		}
		EXPECT_TRUE(first.IsActive());
		EXPECT_FALSE(inactive.IsActive());
	}
	EXPECT_TRUE(myPoints->RefreshAll());
}

// The unit frames of the game step: after every step each unit that is not
// frozen tells every player where it stands (position, heading in 256ths of
// a turn, speed, firing flag, target, look heading, look pitch and roll), in
// id order, whether it moved or not, with the aim of each of its shooters.
#include "PLG_GameTestSupport.h"
#include "PLG_MultipleShooter.h"
#include "PLG_RecordingPlayer.h"
#include "PLG_Shooter.h"
#include "PLG_ShooterKinds.h"
#include "PLCO_AimRecord.h"

#include <map>
#include <numbers>
#include <vector>

namespace
{
	struct SeenFrame
	{
		u16 myUnit;
		f32 myX;
		f32 myZ;
		u8 myHeading;
		u8 mySpeed;
		u8 myFlags;
		u16 myTarget;
		f32 myLookAngles[3];
		std::vector<PLCO_AimRecord> myAims;
	};

	// A player that keeps the unit frames it gets as values.
	class FramePlayer : public PLG_RecordingPlayer
	{
	public:
		using PLG_RecordingPlayer::PLG_RecordingPlayer;

		bool UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 aTargetUnit,
			f32 aLookHeading, f32 aLookPitch, f32 aRoll, u8 aShooterCount, const PLCO_AimRecord* someAimRecords) override
		{
			myFrames.push_back(SeenFrame{aUnit, aX, aZ, aPackedHeading, aPackedSpeed, aStateFlags, aTargetUnit, {aLookHeading, aLookPitch, aRoll},
				std::vector<PLCO_AimRecord>(someAimRecords, someAimRecords + (someAimRecords ? aShooterCount : 0))});
			return PLG_RecordingPlayer::UnitFrame(aUnit, aX, aY, aZ, aPackedHeading, aPackedSpeed, aStateFlags, aTargetUnit, aLookHeading,
				aLookPitch, aRoll, aShooterCount, someAimRecords);
		}

		bool UnitCreate(u32 aPersistenceKey, u8 aPlayer, s32 aTeam, u16 aUnit, s32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading,
			s32 aCurrentHealth, s32 aCurrentFireBehaviour, f32 aCurrentExperience, u8 aNumShooters, s32 aSquadId, s32 aFortificationId,
			u8 aDirectFirePlayerSlot, bool anIsReplacementUnitFlag, s32 aSpawnSource) override
		{
			myCreatedShooters[aUnit] = aNumShooters;
			return PLG_RecordingPlayer::UnitCreate(aPersistenceKey, aPlayer, aTeam, aUnit, aType, aX, aY, aZ, aHeading, aCurrentHealth,
				aCurrentFireBehaviour, aCurrentExperience, aNumShooters, aSquadId, aFortificationId, aDirectFirePlayerSlot,
				anIsReplacementUnitFlag, aSpawnSource);
		}

		std::vector<SeenFrame> myFrames;
		std::map<u16, u8> myCreatedShooters;
	};

	class PLG_UnitFramesTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			for (u8 slot : { u8(0), u8(2) })
			{
				myFramePlayers.push_back(std::make_unique<FramePlayer>(myMission.GetPlayerTable(), slot, myTeams, -1.0f));
				ASSERT_TRUE(myGame->AddPlayer(myFramePlayers.back().get()));
				ASSERT_TRUE(myGame->PlayerHaveFinishedLoading(myFramePlayers.back().get()));
				ASSERT_TRUE(myGame->PlayerJoinTeam(myFramePlayers.back().get(), slot == 0 ? 1 : 2, false, false));
			}
			// The game's first step does nothing but start it.
			(void)Step();
		}
		void TearDown() override
		{
			myGame.reset();
			myFramePlayers.clear();
			PLG_GameTest::TearDown();
		}

		// One step of aStep seconds; the frames every player got in it.
		std::vector<SeenFrame> StepFrames(f32 aStep = 0.25f)
		{
			for (const std::unique_ptr<FramePlayer>& player : myFramePlayers)
			{
				player->myFrames.clear();
				player->myLines.clear();
			}
			(void)Step(aStep);
			// Both players hear the same frames.
			EXPECT_EQ(myFramePlayers[0]->myFrames.size(), myFramePlayers[1]->myFrames.size());
			return myFramePlayers[0]->myFrames;
		}

		// The lines of aPlayer that name anEvent.
		static s32 Lines(const PLG_RecordingPlayer& aPlayer, const char* anEvent)
		{
			s32 count = 0;
			for (const std::string& line : aPlayer.myLines)
				count += line.find(anEvent) != std::string::npos ? 1 : 0;
			return count;
		}

		std::vector<std::unique_ptr<FramePlayer>> myFramePlayers;
	};
}

TEST_F(PLG_UnitFramesTest, EveryUnitThatIsNotFrozenSendsItsFrameEveryStepStandingOrMoving)
{
	PLG_Unit* rifles = MakeUnitAt("pierRifles", 0, 300.0f);
	PLG_Unit* enemy = MakeUnitAt("duneRifles", 2, 340.0f);
	ASSERT_TRUE(rifles && enemy);
	// Every step: every unit, in id order, where it stands.
	for (s32 step = 0; step < 3; ++step)
	{
		const std::vector<SeenFrame> frames = StepFrames();
		ASSERT_EQ(frames.size(), 2u) << "step " << step;
		EXPECT_EQ(frames[0].myUnit, rifles->GetUnitId());
		EXPECT_EQ(frames[1].myUnit, enemy->GetUnitId());
		EXPECT_EQ(frames[0].myX, rifles->GetPosition()->x);
		EXPECT_EQ(frames[0].myZ, rifles->GetPosition()->z);
		EXPECT_EQ(frames[0].myTarget, PLG_Unit::NO_UNIT);
		EXPECT_EQ(frames[0].mySpeed, 0) << "standing";
	}
	EXPECT_EQ(Lines(*myFramePlayers[0], "StartUnitFrames"), 1) << "every step opens the frames";

	// A unit that stood still and is then set 2 m further on tells its new
	// place in that step, its frame of the step before being where it
	// stood: a listener that measures a speed between a unit's last two
	// frames measures it over one step, not over the time it stood.
	QC_Vector3f place = *rifles->GetPosition();
	place.x += 2.0f;
	rifles->SetPositionAndAngles(place, rifles->GetBodyHeading(), 0.0f, 0.0f, 0.0f);
	std::vector<SeenFrame> frames = StepFrames();
	ASSERT_EQ(frames.size(), 2u);
	EXPECT_EQ(frames[0].myUnit, rifles->GetUnitId());
	EXPECT_EQ(frames[0].myX, rifles->GetPosition()->x);
	frames = StepFrames();
	ASSERT_EQ(frames.size(), 2u);
	EXPECT_EQ(frames[0].myX, place.x) << "standing again, still told";

	// A frozen unit sends nothing, however it changed.
	enemy->Freeze();
	place = *enemy->GetPosition();
	place.z += 5.0f;
	enemy->SetPositionAndAngles(place, 1.0f, 0.0f, 0.0f, 0.0f);
	frames = StepFrames();
	ASSERT_EQ(frames.size(), 1u);
	EXPECT_EQ(frames[0].myUnit, rifles->GetUnitId());
	// Unfrozen, it sends again, from where it stands now.
	enemy->Unfreeze();
	frames = StepFrames();
	ASSERT_EQ(frames.size(), 2u);
	EXPECT_EQ(frames[1].myUnit, enemy->GetUnitId());
	EXPECT_EQ(frames[1].myZ, place.z);
}

TEST_F(PLG_UnitFramesTest, TheHeadingIsTheNearestOf256StepsOfATurnAndTheSpeedStopsAt255)
{
	PLG_Unit* rifles = MakeUnitAt("pierRifles", 0, 300.0f);
	ASSERT_NE(rifles, nullptr);
	const f32 turn = 2.0f * std::numbers::pi_v<f32>;
	struct Case
	{
		f32 myHeading;
		u8 myPacked;
	};
	const Case cases[] = {
		{ 0.0f, 0 },
		{ turn / 4.0f, 64 },
		{ turn / 2.0f, 128 },
		{ turn * 0.49f / 256.0f, 0 },
		{ turn * 0.51f / 256.0f, 1 },
		// Just short of a whole turn is the nearest step: a whole turn, 0.
		{ turn - 0.001f, 0 },
	};
	for (const Case& c : cases)
	{
		rifles->SetBodyHeading(c.myHeading);
		EXPECT_EQ(rifles->MakeFrame(0.25f).myPackedHeading, c.myPacked) << c.myHeading;
	}
	// The distance of the last step over its length: 2 m in 0.25 s is
	// 8 m/s; 1000 m within a step is faster than a byte holds; a step of 0
	// gives 0.
	rifles->myLastPosition = *rifles->GetPosition() - QC_Vector3f(2.0f, 0.0f, 0.0f);
	EXPECT_EQ(rifles->MakeFrame(0.25f).myPackedSpeed, 8);
	rifles->myLastPosition = *rifles->GetPosition() - QC_Vector3f(1000.0f, 0.0f, 0.0f);
	EXPECT_EQ(rifles->MakeFrame(0.25f).myPackedSpeed, 255);
	EXPECT_EQ(rifles->MakeFrame(0.0f).myPackedSpeed, 0);
}

TEST_F(PLG_UnitFramesTest, EachFrameCarriesTheLookHeadingLookPitchAndRollAsTheUnitKeepsThem)
{
	PLG_Unit* rifles = MakeUnitAt("pierRifles", 0, 300.0f);
	ASSERT_NE(rifles, nullptr);
	const f32 turn = 2.0f * std::numbers::pi_v<f32>;
	// A nose-down pitch and a bank to the left are framed as the unit keeps
	// them, brought into [0, 2 pi).
	rifles->SetPositionAndAngles(*rifles->GetPosition(), 1.0f, 1.5f, -0.25f, 0.125f);
	const PLG_Unit::Frame frame = rifles->MakeFrame(0.25f);
	EXPECT_FLOAT_EQ(frame.myLookHeading, 1.5f);
	EXPECT_FLOAT_EQ(frame.myLookPitch, turn - 0.25f);
	EXPECT_FLOAT_EQ(frame.myRoll, 0.125f);
	// Every player hears the angles the unit has after the step.
	const std::vector<SeenFrame> frames = StepFrames();
	ASSERT_EQ(frames.size(), 1u);
	EXPECT_EQ(frames[0].myLookAngles[0], rifles->myLookHeading);
	EXPECT_EQ(frames[0].myLookAngles[1], rifles->myLookPitch);
	EXPECT_EQ(frames[0].myLookAngles[2], rifles->myRoll);
}

TEST_F(PLG_UnitFramesTest, EachFrameCarriesTheAimOfEveryShooterAndTheCreationCountsThem)
{
	// The game's weapon kinds, for the units made here.
	struct Kinds
	{
		Kinds() { PLG_RegisterShooterKinds(); }
		~Kinds()
		{
			for (const char* kind : { "StraightShooter", "BallisticShooter", "HomingShooter", "RandomShooter" })
				PLG_Shooter::RegisterKind(kind, nullptr);
		}
	} kinds;
	PLG_Unit* rifles = MakeUnitAt("pierRifles", 0, 300.0f);
	PLG_Unit* enemy = MakeUnitAt("duneRifles", 2, 310.0f);
	ASSERT_TRUE(rifles && enemy);
	PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(*rifles);
	ASSERT_NE(weapons, nullptr);
	const s32 count = weapons->GetShooterCount();
	ASSERT_GT(count, 0);
	EXPECT_EQ(myFramePlayers[0]->myCreatedShooters[rifles->GetUnitId()], count);

	// Idle, each shooter's record is its bones' aim, no target.
	for (s32 i = 0; i < count; ++i)
	{
		PLG_Shooter* shooter = weapons->GetShooter(i);
		if (PLG_AimBoneRecord* heading = shooter->GetHeadingBone())
			heading->myHeading = 0.25f * f32(i + 1);
		if (PLG_AimBoneRecord* pitch = shooter->GetPitchBone())
			pitch->myPitch = -0.125f * f32(i + 1);
	}
	const auto frameOf = [&](const std::vector<SeenFrame>& someFrames) -> const SeenFrame* {
		for (const SeenFrame& frame : someFrames)
			if (frame.myUnit == rifles->GetUnitId())
				return &frame;
		return nullptr;
	};
	// The step turns the aim on: compare the frame with the bones after it.
	const std::vector<SeenFrame> frames = StepFrames();
	const SeenFrame* frame = frameOf(frames);
	ASSERT_NE(frame, nullptr);
	ASSERT_EQ(frame->myAims.size(), size_t(count));
	for (s32 i = 0; i < count; ++i)
	{
		const PLG_Shooter* shooter = weapons->GetShooter(i);
		const PLCO_AimRecord& aim = frame->myAims[size_t(i)];
		EXPECT_EQ(aim.myHeading, shooter->GetHeadingBone() ? shooter->GetHeadingBone()->myHeading : 0.0f) << i;
		EXPECT_EQ(aim.myPitch, shooter->GetPitchBone() ? shooter->GetPitchBone()->myPitch : 0.0f) << i;
		EXPECT_EQ(aim.myPadding[0] | aim.myPadding[1], 0) << i;
	}

	// With a target, the current shooter's record has it and names the
	// target's owner.
	UpdateSight();
	ASSERT_TRUE(weapons->SetTarget(enemy, false, true, true, true)) << myLog.Joined();
	frame = nullptr;
	std::vector<SeenFrame> targeted;
	for (s32 step = 0; step < 8 && !frame; ++step)
	{
		targeted = StepFrames();
		const SeenFrame* seen = frameOf(targeted);
		if (seen && !seen->myAims.empty() && seen->myAims[size_t(weapons->GetCurrentIndex())].myHasTargetFlag)
			frame = seen;
	}
	ASSERT_NE(frame, nullptr) << myLog.Joined();
	EXPECT_EQ(frame->myAims[size_t(weapons->GetCurrentIndex())].myTargetPlayerIndex, 2);

	// A unit without shooters sends frames without aim and is created
	// with none.
	PLG_Unit* layer = MakeUnitAt("tideLayer", 0, 280.0f);
	ASSERT_NE(layer, nullptr);
	ASSERT_EQ(PLG_MultipleShooter::Of(*layer), nullptr);
	EXPECT_EQ(myFramePlayers[0]->myCreatedShooters[layer->GetUnitId()], 0);
	bool seenFlag = false;
	for (const SeenFrame& seen : StepFrames())
	{
		if (seen.myUnit != layer->GetUnitId())
			continue;
		seenFlag = true;
		EXPECT_TRUE(seen.myAims.empty());
	}
	EXPECT_TRUE(seenFlag);
}

// The movers of client units between unit frames: the infantry mover's
// turning, animations (its animation table's columns and stance changes, and
// the harbor's soldier on his model) and halting, the spring vehicle's
// steps, resets and jolts, and the helicopter's easing into the reported
// pitch and bank, by tables of frame sequences sampled frame by frame; in a
// view with models, spring vehicles on their physical bodies.
#include "PLP_UnitHarborTestSupport.h"

#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLCO_MissionInfo.h"
#include "PLP_CopterMover.h"
#include "PLP_InfantryMover.h"
#include "PLP_Pose.h"
#include "PLP_PhysPart.h"
#include "PLP_PhysRep.h"
#include "PLP_Physics.h"
#include "QP_RigidBody.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "QR_MeshTestSupport.h"
#include "QR_RecordingRender.h"
#include "PLP_SpringManager.h"
#include "PLP_VisualRep.h"
#include "QC_Hash.h"
#include "TVNO_State.h"
#include "TVNO_StateManager.h"
#include "TVNP_SpringMover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr f32 locPi = 3.14159265f;

	// One step of a sequence: the unit frame the game sends (when
	// myFrameFlag), then a view frame of myStep seconds, then what the model
	// shows.
	struct MoverFrameStep
	{
		bool myFrameFlag;
		QC_Vector3f myPosition;
		f32 myHeading;
		f32 myStep;
		// Expected after the view frame.
		f32 myModelHeading;
		s32 myState;
		const char* myAnimation;
	};
	struct MoverFrameSequence
	{
		const char* myName;
		f32 myStartHeading;
		std::vector<MoverFrameStep> mySteps;
	};
}

TEST_F(PLP_UnitHarborTest, TheInfantryMoverTurnsAtALimitedRateAndChoosesItsAnimationsFromTheFrames)
{
	const QC_Vector3f origin(100.0f, 0.0f, 100.0f);
	const std::vector<MoverFrameSequence> sequences = {
		// A turn by pi in one frame of 0.1 s turns the model by 0.942 only
		// (the difference pi wraps to -pi: the model turns down). The demo's
		// table has no turning entry: the soldier keeps standing.
		{ "half turn", 0.0f,
			{ { true, origin, locPi, 0.1f, 2.0f * locPi - 0.9424778f, PLP_InfantryMover::STATE_STANDING, "STND" },
				{ false, origin, locPi, 0.1f, 2.0f * locPi - 2.0f * 0.9424778f, PLP_InfantryMover::STATE_TURNING, "STND" } } },
		// 3.5 radians ahead is -2.78 the short way: one second turns it all.
		{ "short way", 0.0f, { { true, origin, 3.5f, 1.0f, 3.5f, PLP_InfantryMover::STATE_STANDING, "STND" } } },
		// Walking at 10 m/s, then standing again.
		{ "walk and stand", 0.5f,
			{ { true, origin + QC_Vector3f(0.0f, 0.0f, 1.0f), 0.5f, 0.1f, 0.5f, PLP_InfantryMover::STATE_WALKING, "WALK" },
				{ true, origin + QC_Vector3f(0.0f, 0.0f, 2.0f), 0.5f, 0.1f, 0.5f, PLP_InfantryMover::STATE_WALKING, "WALK" },
				{ true, origin + QC_Vector3f(0.0f, 0.0f, 2.0f), 0.5f, 0.1f, 0.5f, PLP_InfantryMover::STATE_STANDING, "STND" } } },
		// Too slow to count as moving (below 0.1 m/s).
		{ "creeping", 0.0f,
			{ { true, origin + QC_Vector3f(0.005f, 0.0f, 0.0f), 0.0f, 0.1f, 0.0f, PLP_InfantryMover::STATE_STANDING, "STND" } } },
	};
	for (const MoverFrameSequence& sequence : sequences)
	{
		SCOPED_TRACE(sequence.myName);
		PLP_Unit* rifles = Make(1, "pierRifles", origin, sequence.myStartHeading);
		ASSERT_NE(rifles, nullptr) << myLog.Joined();
		auto* mover = dynamic_cast<PLP_InfantryMover*>(rifles->GetMover());
		ASSERT_NE(mover, nullptr);
		EXPECT_TRUE(rifles->myHasInfantryMoverFlag);
		EXPECT_EQ(rifles->myPathType, 0);
		EXPECT_EQ(mover->GetModelHeading(), sequence.myStartHeading);
		u32 index = 0;
		for (const MoverFrameStep& step : sequence.mySteps)
		{
			SCOPED_TRACE(index++);
			QI_Time::ourElapsedTime = step.myStep;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + step.myStep;
			if (step.myFrameFlag)
				rifles->ApplyFrame(step.myPosition, step.myHeading, step.myHeading, 0.0f, 0.0f);
			myTable->Update();
			EXPECT_NEAR(mover->GetModelHeading(), step.myModelHeading, 1e-4f);
			EXPECT_EQ(mover->GetState(), step.myState);
			EXPECT_EQ(rifles->GetVisualRep()->GetAnimation(), step.myAnimation);
			// The model stands at the unit's position, turned by the model heading.
			const PLP_Pose& pose = rifles->GetModelPose();
			EXPECT_EQ(pose.myPosition[0], rifles->myPosition.x);
			EXPECT_EQ(pose.myPosition[2], rifles->myPosition.z);
			EXPECT_NEAR(pose.myHeading, step.myModelHeading, 1e-4f);
			EXPECT_EQ(pose.myPitch, 0.0f);
		}
		ASSERT_TRUE(myTable->RemoveUnit(1));
	}
}

TEST_F(PLP_UnitHarborTest, AHaltReportInANetworkedGameKeepsWalkingForAThirdOfASecond)
{
	struct Case
	{
		bool myRemoteFlag;
		// The state after each of four 0.1 s frames after the halt.
		s32 myStates[4];
	};
	const Case cases[] = {
		{ false, { 2, 2, 2, 2 } },
		{ true, { 1, 1, 2, 2 } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myRemoteFlag);
		PLP_Mover::ourRemoteGameFlag = c.myRemoteFlag;
		QC_Vector3f position(200.0f, 0.0f, 200.0f);
		PLP_Unit* rifles = Make(2, "pierRifles", position);
		ASSERT_NE(rifles, nullptr);
		auto* mover = dynamic_cast<PLP_InfantryMover*>(rifles->GetMover());
		ASSERT_NE(mover, nullptr);
		for (s32 i = 0; i < 2; ++i)
		{
			position.z += 1.0f;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.125f;
			rifles->ApplyFrame(position, 0.0f, 0.0f, 0.0f, 0.0f);
			Frame(0.0f);
		}
		ASSERT_EQ(mover->GetState(), PLP_InfantryMover::STATE_WALKING);
		mover->OnHalted();
		for (s32 i = 0; i < 4; ++i)
		{
			// Still moving at the same speed.
			position.z += 1.0f;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.125f;
			rifles->ApplyFrame(position, 0.0f, 0.0f, 0.0f, 0.0f);
			Frame(0.0f);
			EXPECT_EQ(mover->GetState(), c.myStates[i]) << i;
		}
		// Halting, the soldier stands (the demo table's decelerating entry).
		EXPECT_EQ(rifles->GetVisualRep()->GetAnimation(), "STND");
		// A new target ends the halt.
		mover->OnNewTarget();
		EXPECT_EQ(mover->GetState(), PLP_InfantryMover::STATE_WALKING);
		EXPECT_TRUE(mover->IsMoving());
		ASSERT_TRUE(myTable->RemoveUnit(2));
	}
}

namespace
{
	// A table that names an animation of its own for every column the
	// infantry asks for here (standing, crouched and prone), written in the
	// data's animation table class.
	const char* const locColumnsTable = "INCLUDE types/animations.zadiv\n"
		"AnimationTable AnimationTable\n{\n"
		"\tmyAnimations_STAND\n\t{\n"
		"\t\tAnimationEntry e1\n\t\t{\n\t\t\tmyAction NO_ACTION\n\t\t\tmyMovingAnimation WALK\n\t\t\tmyNotMovingAnimation STND\n\t\t}\n"
		"\t\tAnimationEntry e2\n\t\t{\n\t\t\tmyAction FIRE\n\t\t\tmyMovingAnimation FRWK\n\t\t\tmyNotMovingAnimation FRST\n\t\t}\n"
		"\t\tAnimationEntry e3\n\t\t{\n\t\t\tmyAction TURN_RIGHT\n\t\t\tmyNotMovingAnimation TRNR\n\t\t}\n"
		"\t\tAnimationEntry e4\n\t\t{\n\t\t\tmyAction TURN_LEFT\n\t\t\tmyNotMovingAnimation TRNL\n\t\t}\n"
		"\t\tAnimationEntry e5\n\t\t{\n\t\t\tmyAction DECELERATE\n\t\t\tmyMovingAnimation HALT\n\t\t\tmyNotMovingAnimation HLST\n\t\t}\n"
		"\t\tAnimationEntry e6\n\t\t{\n\t\t\tmyMovingAnimation MVON\n\t\t\tmyNotMovingAnimation STND\n\t\t}\n"
		"\t}\n"
		"\tmyAnimations_CROUCH\n\t{\n"
		"\t\tAnimationEntry e7\n\t\t{\n\t\t\tmyAction NO_ACTION\n\t\t\tmyNotMovingAnimation CRCH\n\t\t}\n"
		"\t\tAnimationEntry e8\n\t\t{\n\t\t\tmyAction FIRE\n\t\t\tmyNotMovingAnimation CRFR\n\t\t}\n"
		"\t}\n"
		"\tmyAnimations_PRONE\n\t{\n"
		"\t\tAnimationEntry e9\n\t\t{\n\t\t\tmyAction NO_ACTION\n\t\t\tmyNotMovingAnimation PRON\n\t\t}\n"
		"\t}\n"
		"}\n";
}

// The infantry mover plays its table's column for what the unit does: turning
// left or right in place, walking, halting and moving on after the halt, a
// pending one-shot of its stance (cleared once played), and nothing for an
// entry the table does not have. A change of stance plays its posture
// transition for the state's transition time; the table's choice follows it.
TEST_F(PLP_UnitHarborTest, TheInfantryPlaysItsTablesColumnsAndItsStanceChanges)
{
	std::ofstream("columns.zadiv") << locColumnsTable;
	UseAnimationTable("columns.ice");
	if (HasFatalFailure())
		return;
	const QC_Vector3f origin(100.0f, 0.0f, 100.0f);
	PLP_Unit* rifles = Make(1, "pierRifles", origin);
	ASSERT_NE(rifles, nullptr) << myLog.Joined();
	ASSERT_TRUE(rifles->HasAnimationTable());
	auto* mover = dynamic_cast<PLP_InfantryMover*>(rifles->GetMover());
	ASSERT_NE(mover, nullptr);
	const PLP_VisualRep& rep = *rifles->GetVisualRep();
	QC_Vector3f position = origin;
	f32 heading = 0.0f;
	// One view frame of 0.1 s after the unit's frame (when one comes).
	const auto frame = [&](bool aFrameFlag) {
		if (aFrameFlag)
			rifles->ApplyFrame(position, heading, heading, 0.0f, 0.0f);
		Frame(0.1f);
	};
	// Turning down and up in place.
	heading = 6.0f;
	frame(true);
	frame(false);
	EXPECT_EQ(rep.GetAnimation(), "TRNL");
	frame(false);
	frame(false);
	heading = 1.0f;
	frame(true);
	frame(false);
	EXPECT_EQ(rep.GetAnimation(), "TRNR");
	for (s32 i = 0; i < 10; ++i)
		frame(false);
	EXPECT_EQ(rep.GetAnimation(), "STND");
	// Walking, halting, moving on.
	for (s32 i = 0; i < 2; ++i)
	{
		position.z += 1.0f;
		frame(true);
	}
	EXPECT_EQ(rep.GetAnimation(), "WALK");
	mover->OnHalted();
	position.z += 1.0f;
	frame(true);
	EXPECT_EQ(rep.GetAnimation(), "HALT");
	mover->OnNewTarget();
	position.z += 1.0f;
	frame(true);
	EXPECT_EQ(rep.GetAnimation(), "MVON");
	// A shot while walking: its moving one-shot, once.
	rifles->myPendingAnimation = 1;
	position.z += 1.0f;
	frame(true);
	EXPECT_EQ(rep.GetAnimation(), "FRWK");
	EXPECT_EQ(rifles->myPendingAnimation, 0);
	EXPECT_EQ(mover->GetLastOneShotAnimation(), "FRWK");
	frame(true);
	frame(true);
	EXPECT_EQ(rep.GetAnimation(), "STND");
	// A column the table does not have (cowering) plays nothing new.
	rifles->myPendingAnimation = 2;
	frame(false);
	EXPECT_EQ(rep.GetAnimation(), "STND");
	EXPECT_EQ(rifles->myPendingAnimation, 0);

	// Crouching over half a second: the posture transition, then the
	// crouched entries; lying down from there.
	const TVNO_StateManager& states = *TVNO_StateManager::GetInstance();
	TVNO_State* alert = states.FindState(QC_HashString("InfantryAlert"));
	TVNO_State* prone = states.FindState(QC_HashString("InfantryProne"));
	TVNO_State* normal = states.FindState(QC_HashString("InfantryNormal"));
	ASSERT_NE(alert, nullptr);
	ASSERT_NE(prone, nullptr);
	ASSERT_NE(normal, nullptr);
	rifles->SetState(alert, 0.5f);
	EXPECT_EQ(rep.GetAnimation(), "STTC");
	for (s32 i = 0; i < 4; ++i)
		frame(false);
	EXPECT_EQ(rep.GetAnimation(), "STTC");
	frame(false);
	frame(false);
	EXPECT_EQ(rep.GetAnimation(), "CRCH");
	rifles->myPendingAnimation = 1;
	frame(false);
	EXPECT_EQ(rep.GetAnimation(), "CRFR");
	rifles->SetState(prone, 0.5f);
	EXPECT_EQ(rep.GetAnimation(), "CRTP");
	for (s32 i = 0; i < 6; ++i)
		frame(false);
	EXPECT_EQ(rep.GetAnimation(), "PRON");
	// Crouching again at once: no transition time, the crouched entry at
	// the next frame. A state that leaves the stance as it is (the normal
	// one names none) plays no transition.
	rifles->SetState(alert, 0.0f);
	EXPECT_EQ(rep.GetAnimation(), "PRTC");
	frame(false);
	EXPECT_EQ(rep.GetAnimation(), "CRCH");
	rifles->SetState(normal, 0.5f);
	EXPECT_FALSE(rifles->IsChangingPosture());
	EXPECT_EQ(rep.GetAnimation(), "CRCH");
	ASSERT_TRUE(myTable->RemoveUnit(1));
}

TEST_F(PLP_UnitHarborTest, TheSpringVehicleFollowsTheUnitAndRestsAgainAfterAJump)
{
	// The unit frames before each view frame, with whether the move is a
	// jump (more than 8 units): the springs are placed at rest at the new
	// place, the body teleported.
	struct SpringSample
	{
		QC_Vector3f myPosition;
		bool myJumpFlag;
	};
	const QC_Vector3f start(300.0f, 0.0f, 300.0f);
	const std::vector<SpringSample> samples = {
		{ start, false },
		{ start + QC_Vector3f(3.0f, 0.0f, 4.0f), false }, // off at (6, 0, 8) m/s
		{ start + QC_Vector3f(6.0f, 0.0f, 8.0f), false },
		{ start + QC_Vector3f(7.5f, 0.0f, 10.0f), false }, // braking
		{ start + QC_Vector3f(17.5f, 0.0f, 10.0f), true },
	};
	const f32 step = 0.5f;

	PLP_Unit* tank = Make(3, "breakwaterTank", start);
	ASSERT_NE(tank, nullptr) << myLog.Joined();
	EXPECT_EQ(tank->myPathType, 1);
	EXPECT_EQ(tank->myMoverClass, 1);
	ASSERT_NE(tank->GetMover(), nullptr);
	const s32 index = tank->GetMover()->GetSpringVehicle();
	ASSERT_GE(index, 0);
	PLP_SpringManager& springs = *PLP_SpringManager::GetInstance();
	const PLP_SpringVehicle* vehicle = springs.GetVehicle(index);
	ASSERT_NE(vehicle, nullptr);
	EXPECT_GT(vehicle->myAxles, 0);
	u32 sampleIndex = 0;
	bool movedFlag = false;
	for (const SpringSample& s : samples)
	{
		SCOPED_TRACE(sampleIndex++);
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + step;
		tank->ApplyFrame(s.myPosition, 0.0f, 0.0f, 0.0f, 0.0f);
		QI_Time::ourElapsedTime = step;
		myTable->Update();
		// The body stands where the unit is, pitched and banked as the
		// spring frame leans.
		const PLP_Pose& pose = tank->GetModelPose();
		EXPECT_EQ(pose.myPosition[0], s.myPosition.x);
		EXPECT_EQ(pose.myPosition[1], tank->myPosition.y);
		EXPECT_EQ(pose.myPosition[2], s.myPosition.z);
		EXPECT_NEAR(std::sin(-pose.myPitch), vehicle->myFrame.myRows[2][1], 1e-5f);
		EXPECT_NEAR(std::sin(pose.myBank), vehicle->myFrame.myRows[0][1], 1e-5f);
		for (s32 point = vehicle->myFirstPoint; point < vehicle->myFirstPoint + 2 * vehicle->myAxles; ++point)
		{
			const PLP_SpringPoint& spring = springs.GetPoint(point);
			if (s.myJumpFlag)
			{
				// At rest on the ground with the bump pattern.
				EXPECT_EQ(spring.myVelocity, 0.0f);
				EXPECT_EQ(spring.myImpulse, 0.0f);
				EXPECT_FLOAT_EQ(spring.myOutput, spring.myTarget + springs.GetType(spring.myType).myRestLength);
			}
			movedFlag = movedFlag || spring.myVelocity != 0.0f;
		}
		// The view steps the springs once a frame.
		springs.Update(step);
	}
	EXPECT_TRUE(movedFlag) << "the springs never moved";
	EXPECT_EQ(tank->GetMover()->GetSpringResets(), 1u);
	// The vehicle goes with the unit: its slot is free again.
	ASSERT_TRUE(myTable->RemoveUnit(3));
	EXPECT_LT(springs.GetVehicle(index) ? springs.GetVehicle(index)->myAxles : -1, 0);
}

TEST_F(PLP_UnitHarborTest, ASpringVehicleSwitchesBetweenDrivingAndStandingOnlyWhenItsSpeedCrossesHalfAUnitASecond)
{
	struct SpeedStep
	{
		f32 mySpeed; // along x over the frame of 0.5 s
		const char* myAnimation;
		bool mySwitchFlag;
	};
	const SpeedStep steps[] = {
		{ 0.2f, "STND", false },
		{ 0.6f, "WALK", true },
		{ 0.9f, "WALK", false },
		{ 0.5f, "STND", true }, // 0.5 is standing
		{ 0.4f, "STND", false },
		{ 0.52f, "WALK", true },
		{ 0.48f, "STND", true },
	};
	QC_Vector3f position(300.0f, 0.0f, 300.0f);
	PLP_Unit* tank = Make(3, "breakwaterTank", position);
	ASSERT_NE(tank, nullptr) << myLog.Joined();
	auto* mover = dynamic_cast<TVNP_SpringMover*>(tank->GetMover());
	ASSERT_NE(mover, nullptr);
	PLP_VisualRep* rep = tank->GetVisualRep();
	u32 index = 0;
	for (const SpeedStep& step : steps)
	{
		SCOPED_TRACE(index++);
		const u32 startsBefore = rep->GetAnimationStarts();
		position.x += step.mySpeed * 0.5f;
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.5f;
		tank->ApplyFrame(position, 0.0f, 0.0f, 0.0f, 0.0f);
		QI_Time::ourElapsedTime = 0.5f;
		myTable->Update();
		EXPECT_NEAR(mover->GetLastSpeed(), step.mySpeed, 1e-3f);
		EXPECT_EQ(rep->GetAnimation(), step.myAnimation);
		EXPECT_EQ(rep->GetAnimationStarts() - startsBefore, step.mySwitchFlag ? 1u : 0u);
		if (step.mySwitchFlag && std::string(step.myAnimation) == "STND")
		{
			// Standing again starts the wait for the next idle animation.
			EXPECT_GE(rep->GetNextIdleTime(), QI_Time::ourCurrentTime + 20.0f);
			EXPECT_LT(rep->GetNextIdleTime(), QI_Time::ourCurrentTime + 30.0f);
		}
	}
}

namespace
{
	// A view frame of a helicopter: the pitch and bank the unit keeps
	// (radians in [0, 2 pi)) and the frame time, then the model's pitch and
	// bank.
	struct CopterStep
	{
		f32 myTargetPitch;
		f32 myTargetBank;
		f32 myStep;
		f32 myPitch;
		f32 myBank;
	};
	struct CopterSequence
	{
		const char* myName;
		std::vector<CopterStep> mySteps;
	};
}

TEST_F(PLP_UnitHarborTest, TheCopterEasesItsModelIntoTheReportedPitchAndBankTheShortWayRound)
{
	constexpr f32 twoPi = 2.0f * locPi;
	// At 0.05 s a frame the largest step is pi / 20; within pi / 10 of the
	// target the step is the difference times 10 / pi times that: a half.
	const std::vector<CopterSequence> sequences = {
		{ "close targets halve the difference",
			{ { 0.2f, 0.1f, 0.05f, 0.1f, 0.05f }, { 0.2f, 0.1f, 0.05f, 0.15f, 0.075f }, { 0.2f, 0.1f, 0.05f, 0.175f, 0.0875f } } },
		{ "far targets take the largest step",
			{ { 1.0f, twoPi - 1.0f, 0.05f, locPi / 20.0f, twoPi - locPi / 20.0f },
				{ 1.0f, twoPi - 1.0f, 0.05f, locPi / 10.0f, twoPi - locPi / 10.0f } } },
		// Just below 2 pi is just below 0: the pitch goes down across the seam.
		{ "across the seam", { { twoPi - 0.1f, 0.1f, 0.05f, twoPi - 0.05f, 0.05f }, { 0.15f, 0.1f, 0.05f, 0.05f, 0.075f } } },
		// A long frame never carries the model past the target, up or down.
		{ "a long frame", { { 0.2f, twoPi - 0.2f, 0.5f, 0.2f, twoPi - 0.2f } } },
		// Downwards from further than pi / 10 with a step larger than the
		// difference: half the difference.
		{ "a far target within a long frame", { { 0.0f, twoPi - 1.0f, 0.5f, 0.0f, twoPi - 0.5f } } },
		{ "no frame time holds still", { { 1.0f, 1.0f, 0.0f, 0.0f, 0.0f } } },
	};
	for (const CopterSequence& sequence : sequences)
	{
		SCOPED_TRACE(sequence.myName);
		QC_Vector3f position(400.0f, 25.0f, 300.0f);
		PLP_Unit* copter = Make(4, "gullCopter", position, 1.0f);
		ASSERT_NE(copter, nullptr) << myLog.Joined();
		EXPECT_EQ(copter->myPathType, 3);
		EXPECT_EQ(copter->myMoverClass, -1);
		auto* mover = dynamic_cast<PLP_CopterMover*>(copter->GetMover());
		ASSERT_NE(mover, nullptr);
		u32 index = 0;
		for (const CopterStep& step : sequence.mySteps)
		{
			SCOPED_TRACE(index++);
			position += QC_Vector3f(1.0f, 0.5f, -2.0f);
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + step.myStep;
			// The frame's look pitch and roll are the body's pitch and bank.
			copter->ApplyFrame(position, 1.25f, 1.25f, step.myTargetPitch, step.myTargetBank);
			QI_Time::ourElapsedTime = step.myStep;
			myTable->Update();
			EXPECT_NEAR(mover->GetPitch(), step.myPitch, 1e-5f);
			EXPECT_NEAR(mover->GetBank(), step.myBank, 1e-5f);
			// The model stands where the unit flies, at its height, turned
			// by its heading.
			const PLP_Pose& pose = copter->GetModelPose();
			EXPECT_EQ(pose.myPosition[0], position.x);
			EXPECT_EQ(pose.myPosition[1], position.y);
			EXPECT_EQ(pose.myPosition[2], position.z);
			EXPECT_EQ(pose.myHeading, 1.25f);
			EXPECT_EQ(pose.myPitch, mover->GetPitch());
			EXPECT_EQ(pose.myBank, mover->GetBank());
			if (step.myStep > 0.0f)
			{
				EXPECT_NEAR(mover->GetSpeed(), std::sqrt(5.25f) / step.myStep, 1e-3f);
			}
		}
		ASSERT_TRUE(myTable->RemoveUnit(4));
	}
}

TEST_F(PLP_UnitHarborTest, TheCopterTakesItsShapeFromItsTypeAndDimensionsDefaultToOne)
{
	struct ShapeCase
	{
		const char* myType;
		QC_Vector3f myDimensions;
	};
	const ShapeCase cases[] = {
		{ "gullCopter", QC_Vector3f(4.0f, 3.5f, 13.0f) },
		{ "kiteCopter", QC_Vector3f(1.0f, 1.0f, 1.0f) }, // its data give none
	};
	for (const ShapeCase& c : cases)
	{
		SCOPED_TRACE(c.myType);
		PLP_Unit* copter = Make(5, c.myType, QC_Vector3f(100.0f, 20.0f, 100.0f));
		ASSERT_NE(copter, nullptr) << myLog.Joined();
		auto* mover = dynamic_cast<PLP_CopterMover*>(copter->GetMover());
		ASSERT_NE(mover, nullptr);
		EXPECT_EQ(mover->GetDimensions(), c.myDimensions);
		// Both have the radius 5: the points lie at 5 / 1.41 times the
		// fractions.
		const f32 scale = 5.0f / 1.41f;
		EXPECT_NEAR(mover->GetProbePoint(0)[0], -0.45f * scale, 1e-5f);
		EXPECT_NEAR(mover->GetProbePoint(1)[0], 0.45f * scale, 1e-5f);
		EXPECT_NEAR(mover->GetProbePoint(1)[1], 0.85f * scale, 1e-5f);
		EXPECT_NEAR(mover->GetProbePoint(2)[1], -0.85f * scale, 1e-5f);
		ASSERT_TRUE(myTable->RemoveUnit(5));
	}
}

namespace
{
	// The harbor's units in a view with models (its world on the recording
	// renderer) and the player side's physics world.
	class PLP_UnitBodyTest : public PLP_UnitHarborTest
	{
	protected:
		void SetUp() override
		{
			PLP_UnitHarborTest::SetUp();
			if (HasFatalFailure())
				return;
			PLCO_MissionInfo::SetCurrent(&myBuilder->GetMission());
			QR_Render::ourRenderer = &myRender;
			myWorld = std::make_unique<PL3D_World>();
			ASSERT_TRUE(myWorld->Init(PLCO_Map::GetInstance(), nullptr, nullptr)) << myLog.Joined();
			myPhysics = std::make_unique<PLP_Physics>();
			ASSERT_TRUE(myPhysics->Init(PLCO_Map::GetInstance())) << myLog.Joined();
		}
		void TearDown() override
		{
			// The units' bodies and models go before the worlds.
			myTable.reset();
			myPhysics.reset();
			myWorld.reset();
			QR_Render::ourRenderer = nullptr;
			PLCO_MissionInfo::SetCurrent(nullptr);
			PLP_UnitHarborTest::TearDown();
		}
		// The unit's frame at aPosition, then a view frame of 0.5 s.
		void Drive(PLP_Unit& aUnit, const QC_Vector3f& aPosition)
		{
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.5f;
			aUnit.ApplyFrame(aPosition, 0.0f, 0.0f, 0.0f, 0.0f);
			QI_Time::ourElapsedTime = 0.5f;
			myTable->Update();
			PLP_SpringManager::GetInstance()->Update(0.5f);
		}

		QR_RecordingRender myRender;
		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
		std::unique_ptr<PL3D_World> myWorld;
		std::unique_ptr<PLP_Physics> myPhysics;
	};
}

TEST_F(PLP_UnitBodyTest, ATankDrivesOnItsBodyAndAVehicleWithoutAPhysicsDescriptionKeepsItsMover)
{
	const QC_Vector3f start(300.0f, 0.0f, 300.0f);
	// The tank's type names its hull's physics description: its model's
	// bone "hull" becomes the main body, driven by the unit.
	PLP_Unit* tank = Make(3, "quayTank", start);
	ASSERT_NE(tank, nullptr) << myLog.Joined();
	PLP_PhysRep* physics = tank->GetPhysRep();
	ASSERT_NE(physics, nullptr) << myLog.Joined();
	EXPECT_TRUE(physics->IsUnit());
	ASSERT_NE(physics->GetMainBody(), nullptr);
	EXPECT_EQ(physics->GetMainPart()->GetName(), "hull");
	EXPECT_EQ(physics->GetMainPart()->GetKind(), PLP_PhysPart::KIND_DRIVEN);
	ASSERT_NE(tank->GetMover(), nullptr);
	EXPECT_GE(tank->GetMover()->GetSpringVehicle(), 0);
	// The crawler's type names none: it keeps its mover and springs and its
	// model is placed as it is.
	PLP_Unit* crawler = Make(4, "sandCrawler", start + QC_Vector3f(20.0f, 0.0f, 0.0f));
	ASSERT_NE(crawler, nullptr) << myLog.Joined();
	EXPECT_EQ(crawler->GetPhysRep(), nullptr);
	ASSERT_NE(crawler->GetMover(), nullptr);
	EXPECT_GE(crawler->GetMover()->GetSpringVehicle(), 0);

	struct Step
	{
		QC_Vector3f myOffset;
		u32 myTeleports; // of the tank's main part so far
	};
	const std::vector<Step> steps = {
		{ QC_Vector3f(3.0f, 0.0f, 4.0f), 0 },
		{ QC_Vector3f(6.0f, 0.0f, 8.0f), 0 },
		{ QC_Vector3f(16.0f, 0.0f, 8.0f), 1 }, // a jump of 10 m: put in place at once
		{ QC_Vector3f(18.0f, 0.0f, 9.0f), 1 },
	};
	// The first frame puts the body in its place at once.
	Drive(*tank, start);
	EXPECT_EQ(physics->GetTeleportCount(), 1u);
	const u32 teleportsBefore = physics->GetTeleportCount();
	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.myOffset.x);
		Drive(*tank, start + step.myOffset);
		Drive(*crawler, start + QC_Vector3f(20.0f, 0.0f, 0.0f) + step.myOffset);
		myPhysics->Update();
		EXPECT_EQ(physics->GetTeleportCount() - teleportsBefore, step.myTeleports);
		for (const PLP_Unit* unit : { tank, crawler })
		{
			// Each model stands where its unit is.
			const QC_Matrix44& model = unit->GetVisualRep()->GetModel()->myModel->myMatrix;
			EXPECT_NEAR(model.m[3][0], unit->myPosition.x, 1e-3f);
			EXPECT_NEAR(model.m[3][2], unit->myPosition.z, 1e-3f);
			EXPECT_NEAR(model.m[3][1], unit->myPosition.y, 1e-3f);
		}
		// The tank's body is its hull bone's height (1 above the model's
		// origin) up the model's own up axis.
		const QC_Matrix44& model = tank->GetVisualRep()->GetModel()->myModel->myMatrix;
		const QC_Vector3f body = physics->GetMainBody()->GetPosition();
		EXPECT_NEAR(body.x, model.m[3][0] + model.m[1][0], 1e-3f);
		EXPECT_NEAR(body.y, model.m[3][1] + model.m[1][1], 1e-3f);
		EXPECT_NEAR(body.z, model.m[3][2] + model.m[1][2], 1e-3f);
	}
	// The tank's springs span its hull's box (4 wide, 7 long); those of the
	// bodyless crawler its type's radius.
	const PLP_SpringManager& manager = *PLP_SpringManager::GetInstance();
	const PLP_SpringVehicle* hull = manager.GetVehicle(tank->GetMover()->GetSpringVehicle());
	const PLP_SpringVehicle* plain = manager.GetVehicle(crawler->GetMover()->GetSpringVehicle());
	ASSERT_TRUE(hull && plain);
	EXPECT_NEAR(hull->myHalfWidth, 2.0f, 0.05f);
	EXPECT_NEAR(hull->myHalfLength, 3.5f, 0.05f);
	EXPECT_EQ(plain->myHalfWidth, crawler->myUnitType->GetRadius());
	EXPECT_EQ(plain->myHalfLength, crawler->myUnitType->GetRadius());
}

namespace
{
	// The values of every member named aName under aNode, at any depth
	// (empty ones name no bone); a reference (another type) is not followed.
	void locCollectValues(const Ice* aNode, const char* aName, std::vector<std::string>& aValuesOut)
	{
		const u32 count = Ice::GetNumMembers(aNode, false);
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* member = Ice::GetMemberAtIndex(aNode, i);
			const char* value = Ice::GetValue(member);
			if (value && value[0] && Ice::HasName(member, aName))
				aValuesOut.push_back(value);
			else if (!value && !Ice::IsReference(member))
				locCollectValues(member, aName, aValuesOut);
		}
	}
}

TEST_F(PLP_UnitBodyTest, TheBonesAHarborUnitAimsAndTheInfantrysPosturesAreInItsModel)
{
	// Every aiming child a shooter of the type names is a bone of its model
	// (a name the model lacks turns nothing: the turret would stand still).
	const char* const types[] = { "quayTank", "duneTank", "breakwaterTank", "duneHowitzer", "pierRifles", "pierMarksmen" };
	u16 id = 3;
	for (const char* name : types)
	{
		SCOPED_TRACE(name);
		PLP_Unit* unit = Make(id, name, QC_Vector3f(300.0f + 20.0f * f32(id), 0.0f, 300.0f));
		++id;
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		ASSERT_NE(unit->GetVisualRep()->GetMainObject(), nullptr) << myLog.Joined();
		std::vector<std::string> children;
		locCollectValues(unit->myUnitType->GetNode(), "myHeadingAimingChild", children);
		locCollectValues(unit->myUnitType->GetNode(), "myPitchAimingChild", children);
		EXPECT_FALSE(children.empty());
		for (const std::string& child : children)
			EXPECT_GE(unit->GetVisualRep()->GetBoneIndex(child.c_str()), 0) << "bone " << child;
	}
	// The soldier has each animation the infantry table names; kneeling his
	// head is lower than standing, and lying lower still.
	PLP_Unit* soldier = Make(id, "pierRifles", QC_Vector3f(300.0f, 0.0f, 340.0f));
	ASSERT_NE(soldier, nullptr) << myLog.Joined();
	QR_MainObject& model = *soldier->GetVisualRep()->GetMainObject();
	const s32 head = model.GetBoneIndex("b30");
	ASSERT_GE(head, 0);
	f32 heights[3] = {};
	const char* const postures[3] = { "STND", "CRCH", "PRON" };
	for (s32 k = 0; k < 3; ++k)
	{
		EXPECT_TRUE(model.PlayAnimation(QR_MakeAnimationId(postures[k]), -1, false, false)) << postures[k];
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 1.0f;
		++QR_MainObject::ourRenderFrame;
		model.Update(model.myMatrix, false);
		QC_Matrix44 bone;
		ASSERT_TRUE(model.GetBoneMatrix(head, bone));
		heights[k] = bone.m[3][1] - model.myMatrix.m[3][1];
	}
	EXPECT_TRUE(model.PlayAnimation(QR_MakeAnimationId("WALK"), -1, false, false));
	EXPECT_GT(heights[0], 1.5f);
	EXPECT_LT(heights[1], heights[0] - 0.3f);
	EXPECT_LT(heights[2], heights[1] - 0.3f);
}

// The demo's animation table names only animations the harbor's infantry
// model has, so that a soldier of a match walks and stands on his model: in
// a world with models, walking plays the model's "WALK" on every animated
// bone and standing its "STND".
TEST_F(PLP_UnitHarborTest, TheHarborsInfantryWalksAndStandsOnItsModelByTheDemoTable)
{
	QR_RecordingRender render;
	QR_RecordingLog shaderLog;
	QR_MeshTestShader normalMesh{&shaderLog, "NORMAL_MESH"};
	QR_Render::ourRenderer = &render;
	PLCO_MissionInfo::SetCurrent(&myBuilder->GetMission());
	auto world = std::make_unique<PL3D_World>();
	ASSERT_TRUE(world->Init(PLCO_Map::GetInstance(), nullptr, nullptr)) << myLog.Joined();
	QC_Vector3f position(300.0f, 0.0f, 300.0f);
	PLP_Unit* rifles = Make(1, "pierRifles", position);
	ASSERT_NE(rifles, nullptr) << myLog.Joined();
	const QR_MainObject* model = rifles->GetVisualRep()->GetMainObject();
	ASSERT_NE(model, nullptr) << myLog.Joined();
	ASSERT_NE(model->myTemplate, nullptr);
	const QR_TemplateObject& figure = *model->myTemplate;
	const auto hasMotion = [&figure](const std::string& aName) {
		for (u32 b = 0; b < figure.myBoneCount; ++b)
			for (u32 m = 0; m < figure.myBones[b].myMotionCount; ++m)
				if (figure.myBones[b].myMotions[m].myAnimationId == QR_MakeAnimationId(aName.c_str()))
					return true;
		return false;
	};
	const TVNP_AnimationSet* set = myAnimations.GetSet();
	ASSERT_NE(set, nullptr);
	for (s32 posture = 0; posture < TVNP_AnimationSet::NUM_POSTURES; ++posture)
		for (const TVNP_AnimationEntry& entry : set->myEntries[size_t(posture)])
		{
			EXPECT_TRUE(hasMotion(entry.myMovingAnimation)) << posture << " " << entry.myMovingAnimation;
			EXPECT_TRUE(hasMotion(entry.myNotMovingAnimation)) << posture << " " << entry.myNotMovingAnimation;
		}
	// Every bone with motions plays the one of that name.
	const auto playing = [model, &figure](const char* aName) {
		u32 bones = 0;
		for (u32 b = 0; b < model->myBoneCountAtBind; ++b)
		{
			if (!figure.myBones[b].myMotionCount)
				continue;
			if (figure.myBones[b].myMotions[model->myBones[b].myAnimation].myAnimationId != QR_MakeAnimationId(aName))
				return false;
			++bones;
		}
		return bones > 0;
	};
	for (s32 i = 0; i < 3; ++i)
	{
		position.z += 1.0f;
		rifles->ApplyFrame(position, 0.0f, 0.0f, 0.0f, 0.0f);
		Frame(0.1f);
	}
	EXPECT_EQ(rifles->GetVisualRep()->GetAnimation(), "WALK");
	EXPECT_TRUE(playing("WALK"));
	for (s32 i = 0; i < 3; ++i)
	{
		rifles->ApplyFrame(position, 0.0f, 0.0f, 0.0f, 0.0f);
		Frame(0.1f);
	}
	EXPECT_EQ(rifles->GetVisualRep()->GetAnimation(), "STND");
	EXPECT_TRUE(playing("STND"));
	ASSERT_TRUE(myTable->RemoveUnit(1));
	world.reset();
	QR_Render::ourRenderer = nullptr;
	PLCO_MissionInfo::SetCurrent(nullptr);
}

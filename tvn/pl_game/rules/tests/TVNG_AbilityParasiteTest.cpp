// The special abilities on harbor units: the dock engineers' mine (a support
// ability that walks to its point and deploys), field dressing (healing)
// and dig-in (a mode), the crawler's decoy (deployed where it was asked),
// the flare team's flare shot (a special shooter). Each goes Ready,
// Pending or Processing and Recharging with the events to its owner only;
// the part's use operations, the game's commands with hostile senders, and
// a save taken in the middle that goes on as the match that never stopped.
#include "TVNG_AbilityParasite.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistentStateDump.h"
#include "PLCO_UnitType.h"
#include "PLCO_CloudType.h"
#include "PLG_Cloud.h"
#include "PLG_CloudContainer.h"
#include "PLG_DeployableContainer.h"
#include "PLG_MultipleShooter.h"
#include "PLG_Player.h"
#include "PLG_Shooter.h"
#include "PLG_Support.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitOrderParts.h"
#include "QC_Hash.h"
#include "TVNG_AbstractAbility.h"
#include "TVNG_CloadAbility.h"
#include "TVNG_Deployable.h"
#include "TVNG_GameObject_Destroyable.h"
#include "TVNG_GameObject_DestroyableContainer.h"
#include "TVNG_HealingAbility.h"
#include "TVNG_AbilityShooter.h"
#include "TVNG_SupportAbility.h"
#include "PLCO_DataDirectory.h"
#include "TVNO_DeployableType.h"
#include "TVNO_PropTypeSet.h"
#include "TVNO_SupportManager.h"
#include "TVNO_State.h"
#include "TVNO_TypeLists.h"

#include "PLG_RecordingWeaponKinds.h"
#include "PLG_ShooterTestSupport.h"
#include "TVNG_RecordingScriptHost.h"

#include <bit>
#include <filesystem>
#include <memory>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
	// Most cases place their units relative to this point, so a case's distances read off directly
	// as offsets: x + 20 is 20 m from the unit.
	const QC_Vector3f locHere(300.0f, 0.0f, 300.0f);
	const QC_Vector3f locForward(0.0f, 0.0f, 1.0f);

	// The abilities are addressed by the hash of their name. The script events print this value
	// unsigned, the players' lines print it signed, so the two kinds of text have to be searched
	// for differently.
	const u32 locMine = QC_HashString("harborMine");
	const u32 locSmoke = QC_HashString("smokeScreen");
	const u32 locDressing = QC_HashString("fieldDressing");
	const u32 locDigIn = QC_HashString("digIn");
	const u32 locDecoy = QC_HashString("sandDecoy");
	const u32 locFlare = QC_HashString("flareShot");

	// The fixture builds a match whose unit types carry working special abilities. A case gets a
	// unit from Spawn (abilities still recharging) or ReadyUnit (all ready, event list empty),
	// acts through Part or Ability, and then compares Events(), which drains what the recording
	// players heard. Time is the global match clock, which a case moves with Step or RunUntil, or
	// sets directly when no other part of the match should run.
	class TVNG_SpecialAbilityTest : public PLG_ShooterTest
	{
	protected:
		// The base set-up comes first because the types and the data directory used below come
		// from it. The support manager must exist before the cloud types, which are created from
		// it, and both type lists must be filled and hooked up before MakeMatch builds the match
		// that uses them. A failing ASSERT ends the set-up at that point.
		void SetUp() override
		{
			PLG_ShooterTest::SetUp();
			PLG_Shooter::RegisterKind("StraightShooter", &PLG_RecordingWeapon::Make);
			// The recorded shots are kept in one static list, so shots of an earlier case would
			// otherwise count in this one.
			PLG_RecordingWeapon::Shots().clear();
			// The support weapons the abilities fire, and the match again, now
			// with the support abilities' deployables.
			ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
			myDeployableList.Init(4, 4);
			ASSERT_TRUE(TVNO_CreateDeployableTypes(myDeployableList, *myTypes)) << myLog.Joined();
			myDeployableTypes = &myDeployableList;
			ASSERT_TRUE(TVNO_CreateCloudTypes(myCloudList, *myTypes, TVNO_SupportManager::GetInstance())) << myLog.Joined();
			myCloudTypes = &myCloudList;
			ASSERT_TRUE(MakeMatch(false)) << myLog.Joined();
		}
		// The script host goes first: a case may have set the pointer to a host on its own stack,
		// which is gone by now. The match is destroyed before the support manager and the type
		// lists, since its units, deployables and clouds refer to them. The lists are emptied
		// last, after the base has torn down the rest.
		void TearDown() override
		{
			TVNG_Python::ourInstance = nullptr;
			myGame.reset();
			TVNO_SupportManager::Destroy();
			PLG_ShooterTest::TearDown();
			myDeployableList.DeleteAll();
			myCloudList.DeleteAll();
		}
		// The script events about abilities.
		static std::vector<std::string> AbilityEvents(const RecordingScriptHost& aHost)
		{
			std::vector<std::string> events;
			for (const std::string& event : aHost.myEvents)
			{
				// rfind with position 0 can match at the start of the text alone, so this is a
				// prefix test.
				if (event.rfind("OnSpecialAbilityFired", 0) == 0)
					events.push_back(event);
			}
			return events;
		}

		// Dereferences the part without a check. Of() gives null for a unit type that has no
		// abilities, such as pierRifles, so call this for units that have the part.
		TVNG_SpecialAbility& Part(const PLG_Unit& aUnit) const { return *TVNG_SpecialAbility::Of(aUnit); }
		TVNG_AbstractAbility& Ability(const PLG_Unit& aUnit, u32 anId) const { return *Part(aUnit).GetAbility(anId); }

		// The ability events every player heard since the last call, as
		// "[slot S] Event(unit, ability, ...)" with the ability's name.
		std::vector<std::string> Events()
		{
			// The result is grouped by player in the order of myLinePlayers, and by time within
			// one player. A comparison with a full list therefore also proves that no other player
			// heard an ability event.
			std::vector<std::string> events;
			for (const std::unique_ptr<PLG_RecordingPlayer>& player : myLinePlayers)
			{
				// The line is copied because the id in it is replaced by the name below.
				for (std::string line : player->myLines)
				{
					if (line.find("SpecialAbilit") == std::string::npos)
						continue;
					for (const char* name : {"harborMine", "smokeScreen", "fieldDressing", "digIn", "sandDecoy", "flareShot"})
					{
						// The players' lines carry the id as a signed number: a hash above
						// 0x7fffffff appears there as a negative one, and the unsigned text would
						// not be found.
						const std::string id = std::to_string(s32(QC_HashString(name)));
						const size_t at = line.find(id);
						if (at != std::string::npos)
							line.replace(at, id.size(), name);
					}
					events.push_back(line);
				}
				// All lines are dropped, not just the ability events, so the next call reports
				// what came after this one. Cases use a bare call to discard events they don't
				// care about.
				player->myLines.clear();
			}
			return events;
		}
		// Steps of 0.1 s until the match clock passes aTime.
		void RunUntil(f32 aTime)
		{
			// The loop also steps when the clock stands exactly at aTime, because an ability is
			// not ready yet at its ready time. With aTime 105 it stops at the first step beyond
			// 105, where a recharge has ended. The ASSERT leaves this helper alone; the calling
			// case goes on.
			while (QI_Time::ourCurrentTime <= aTime)
				ASSERT_EQ(Step(0.1f), 0) << myLog.Joined();
		}
		// A unit of slot aSlot whose abilities are all Ready.
		PLG_Unit* ReadyUnit(const char* aType, u32 aSlot, const QC_Vector3f& aPosition)
		{
			// Null when the spawn fails or the type has no abilities, so callers check the result
			// before using it. The match clock has moved on by the longest initial recharge when
			// this returns, and the "ready" events of the way there are discarded.
			PLG_Unit* unit = Spawn(aType, aSlot, aPosition);
			if (!unit || !TVNG_SpecialAbility::Of(*unit))
				return nullptr;
			for (TVNG_AbstractAbility* ability : Part(*unit).GetAbilities())
			{
				// At most 1000 steps, 100 s of match time, for each ability in turn. All recharges
				// run on the same clock, so a later ability is often ready before its turn comes.
				// EXPECT is used since ASSERT can't be used in a function that returns a value.
				for (s32 i = 0; i < 1000 && ability->GetState() != TVNG_AbstractAbility::READY; ++i)
					EXPECT_EQ(Step(0.1f), 0) << myLog.Joined();
			}
			(void)Events();
			return unit;
		}

		// The fixture owns the types in these lists while the match refers to them, so they have
		// to outlive the match.
		QC_GrowingArray<TVNO_DeployableType*> myDeployableList;
		QC_GrowingArray<PLCO_CloudType*> myCloudList;
	};
}

// ---------------------------------------------------------------------------
// Making the abilities and the recharge

TEST_F(TVNG_SpecialAbilityTest, EveryKindIsMadeFromTheTypesDataAndTellsOnlyItsOwnerWhenItIsReady)
{
	// Spawned without ReadyUnit, so that the initial recharge can still be observed.
	PLG_Unit* engineers = Spawn("dockEngineers", 1, locHere);
	ASSERT_NE(engineers, nullptr) << myLog.Joined();
	ASSERT_NE(TVNG_SpecialAbility::Of(*engineers), nullptr);
	const QC_GrowingArray<TVNG_AbstractAbility*>& abilities = Part(*engineers).GetAbilities();
	// The order of the abilities is fixed: the loop below compares ids by index, and the saved
	// records use the same order with keys from 1, so the mine at index 0 has key 1.
	ASSERT_EQ(abilities.Count(), 4);
	const u32 ids[] = {locMine, locSmoke, locDressing, locDigIn};
	for (s32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(abilities[i]->GetAbilityId(), ids[i]) << i;
		EXPECT_EQ(abilities[i]->GetState(), TVNG_AbstractAbility::RECHARGING) << i;
	}
	EXPECT_FALSE(abilities[0]->IsDefensive());
	EXPECT_TRUE(abilities[2]->IsDefensive());
	// The mine's first recharge is its initial one; nothing is sent before
	// it is ready, and exactly at the ready time it is not ready yet.
	EXPECT_FLOAT_EQ(abilities[0]->GetReadyTime(), 105.0f);
	// The ability is updated directly and the clock is set by hand instead of stepping the match.
	// The other three abilities therefore stay as they are and add no events of their own.
	abilities[0]->Update();
	EXPECT_EQ(Events(), std::vector<std::string>());
	QI_Time::ourCurrentTime = 105.0f;
	abilities[0]->Update();
	EXPECT_EQ(abilities[0]->GetState(), TVNG_AbstractAbility::RECHARGING);
	// The recharge ends when the clock is above the ready time, not when it reaches it: 105.0 left
	// it recharging, 105.1 makes it ready.
	QI_Time::ourCurrentTime = 105.1f;
	abilities[0]->Update();
	EXPECT_EQ(abilities[0]->GetState(), TVNG_AbstractAbility::READY);
	// Events() collects from every recording player, so this single line for slot 1 shows that
	// nobody else was told.
	EXPECT_EQ(Events(), std::vector<std::string>{"[slot 1] EnableSpecialAbility(" + std::to_string(engineers->GetUnitId()) + ", harborMine)"});
	// A type without the part has none.
	PLG_Unit* rifles = Spawn("pierRifles", 1, locHere);
	ASSERT_NE(rifles, nullptr);
	EXPECT_EQ(TVNG_SpecialAbility::Of(*rifles), nullptr);
}

// The units come straight from Spawn and their abilities are still recharging. The target tests
// answer regardless of that: they look at the target, not at whether the ability could be used
// now.
TEST_F(TVNG_SpecialAbilityTest, TargetTestsFollowTheFlagsAndTheRangeIsStrict)
{
	PLG_Unit* engineers = Spawn("dockEngineers", 1, locHere);
	PLG_Unit* flares = Spawn("pierFlareTeam", 1, locHere);
	PLG_Unit* rifles = Spawn("duneRifles", 2, locHere);
	PLG_Unit* crawler = Spawn("sandCrawler", 2, locHere);
	PLG_Unit* copter = Spawn("kiteCopter", 2, locHere);
	PLG_Unit* tank = Spawn("breakwaterTank", 1, locHere);
	ASSERT_TRUE(engineers && flares && rifles && crawler && copter && tank) << myLog.Joined();
	// The mine reaches 60 m (strictly inside); the smoke screen has no range
	// but may not target an area.
	const TVNG_AbstractAbility& mine = Ability(*engineers, locMine);
	const TVNG_AbstractAbility& smoke = Ability(*engineers, locSmoke);
	struct AreaCase
	{
		f32 myDistance;
		bool myMineFlag;
	};
	for (const AreaCase& c : {AreaCase{0.0f, true}, AreaCase{59.9f, true}, AreaCase{60.0f, false}, AreaCase{200.0f, false}})
	{
		// The distance is measured from where the unit really stands and runs along x alone, so
		// the wanted value is the whole distance. 59.9 is accepted and 60.0 is not.
		const QC_Vector3f at(engineers->myPosition.x + c.myDistance, engineers->myPosition.y, engineers->myPosition.z);
		EXPECT_EQ(mine.IsAreaTargetAllowed(at), c.myMineFlag) << c.myDistance;
		EXPECT_TRUE(smoke.IsInRange(at)) << c.myDistance;
		// The smoke screen counts as in range at each distance and still refuses the point, so the
		// refusal comes from its target flags and not from the distance.
		EXPECT_FALSE(smoke.IsAreaTargetAllowed(at)) << c.myDistance;
	}
	// The flare shot may take infantry and ground vehicles, not copters or
	// heavy armour; the mine takes no unit at all.
	const TVNG_AbstractAbility& flare = Ability(*flares, locFlare);
	struct UnitCase
	{
		const PLG_Unit* myTarget;
		bool myFlareFlag;
	};
	for (const UnitCase& c : {UnitCase{rifles, true}, UnitCase{crawler, true}, UnitCase{copter, false}, UnitCase{tank, false}})
	{
		EXPECT_EQ(flare.IsUnitTargetAllowed(*c.myTarget), c.myFlareFlag) << c.myTarget->GetUnitId();
		EXPECT_FALSE(mine.IsUnitTargetAllowed(*c.myTarget));
	}
}

// ---------------------------------------------------------------------------
// The kinds

TEST_F(TVNG_SpecialAbilityTest, TheMineWalksToItsPointDeploysWithinFourMetresAndFiresWhenItsProcessingEnds)
{
	PLG_Unit* engineers = ReadyUnit("dockEngineers", 1, locHere);
	ASSERT_NE(engineers, nullptr) << myLog.Joined();
	const std::string unit = std::to_string(engineers->GetUnitId());
	// The cast is valid because the mine is a support ability; the target position and the
	// deployable's id belong to that kind.
	TVNG_SupportAbility& mine = static_cast<TVNG_SupportAbility&>(Ability(*engineers, locMine));
	const QC_Vector3f point(locHere.x + 20.0f, locHere.y, locHere.z);
	ASSERT_TRUE(Part(*engineers).UseAbilityOnPosition(locMine, point, locForward));
	// The point is 20 m away, within the 60 m the mine may be ordered to but beyond the 4 m at
	// which it deploys. The use therefore leaves it Pending while the unit walks.
	EXPECT_EQ(mine.GetState(), TVNG_AbstractAbility::PENDING);
	EXPECT_EQ(Events(), std::vector<std::string>{"[slot 1] SpecialAbilityPending(" + unit + ", harborMine)"});
	PLG_OrderMover* mover = engineers->GetOrderMover();
	ASSERT_NE(mover, nullptr);
	EXPECT_TRUE(mover->IsMoving());

	// Standing still exactly 4 m from the point it waits; 3.99 m deploys.
	mover->StopMovement();
	// The unit is halted through its mover because an order given to the unit itself would cancel
	// the pending mine. It may take some steps to come to rest, at most 5 s here.
	for (s32 i = 0; i < 50 && mover->IsMoving(); ++i)
		ASSERT_EQ(Step(0.1f), 0) << myLog.Joined();
	ASSERT_FALSE(mover->IsMoving());
	ASSERT_EQ(mine.GetState(), TVNG_AbstractAbility::PENDING);
	for (const f32 distance : {4.0f, 3.99f})
	{
		// The unit is moved by hand and the mine updated directly, so no movement of the match can
		// change the distance in between. Measuring from the ability's own target keeps the
		// distance to the value named.
		engineers->myPosition.Set(mine.GetTargetPosition().x - distance, mine.GetTargetPosition().y, mine.GetTargetPosition().z);
		mine.Update();
	}
	EXPECT_EQ(mine.GetState(), TVNG_AbstractAbility::PROCESSING);
	EXPECT_EQ(Events(), std::vector<std::string>{"[slot 1] SpecialAbilityStartProcessing(" + unit + ", harborMine, 0)"});
	PLG_DeployableContainer& deployables = myGame->GetDeployables();
	ASSERT_EQ(deployables.Count(), 1);
	EXPECT_EQ(s32(deployables.Get(0)->GetObjectId()), mine.GetDeployableId());
	// The ability observes its deployable. That link is how it learns that the deployable was
	// destroyed, which the decoy case below relies on.
	EXPECT_EQ(deployables.Get(0)->GetObserver(), &mine);

	// The player ends it: the deployable goes, the barrage fires at the
	// point, the owner hears the end and the recharge.
	PLG_Support& support = engineers->GetOwner()->GetSupport();
	// Counted before the end of the processing, since one support may add more than one barrage;
	// the check below asks for an increase, not for a number.
	const s32 barrages = support.GetBarrages().Count();
	ASSERT_TRUE(Part(*engineers).EndProcessing(locMine));
	// No step lies between the call and this check: EndProcessing removes the deployable, fires
	// and starts the recharge before it returns.
	EXPECT_EQ(deployables.Count(), 0);
	EXPECT_GT(support.GetBarrages().Count(), barrages) << myLog.Joined();
	EXPECT_EQ(mine.GetState(), TVNG_AbstractAbility::RECHARGING);
	// The owner gets two resets in this order: -1 for the end of the processing, then the 45 s of
	// the recharge. Swapped, the owner's last word would be -1 instead of the recharge time.
	EXPECT_EQ(Events(), (std::vector<std::string>{"[slot 1] ResetSpecialAbility(" + unit + ", harborMine, -1)",
							"[slot 1] ResetSpecialAbility(" + unit + ", harborMine, 45)"}));
	EXPECT_FALSE(Part(*engineers).EndProcessing(QC_HashString("noSuchAbility")));
}

TEST_F(TVNG_SpecialAbilityTest, TheDecoyDeploysWhereItWasAskedAndItsDestructionEndsTheProcessing)
{
	PLG_Unit* crawler = ReadyUnit("sandCrawler", 2, locHere);
	ASSERT_NE(crawler, nullptr) << myLog.Joined();
	// The decoy is a support ability like the mine, but it skips the walk: its point is 30 m away
	// and one step later it is Processing.
	TVNG_SupportAbility& decoy = static_cast<TVNG_SupportAbility&>(Ability(*crawler, locDecoy));
	const QC_Vector3f point(locHere.x, locHere.y, locHere.z + 30.0f);
	ASSERT_TRUE(Part(*crawler).UseAbilityOnPosition(locDecoy, point, locForward));
	ASSERT_EQ(Step(0.1f), 0) << myLog.Joined();
	EXPECT_EQ(decoy.GetState(), TVNG_AbstractAbility::PROCESSING);
	PLG_DeployableContainer& deployables = myGame->GetDeployables();
	ASSERT_EQ(deployables.Count(), 1);
	EXPECT_FLOAT_EQ(deployables.Get(0)->GetPosition()->z, point.z);
	// Shot down: the container tells the decoy, which fires and recharges.
	deployables.Get(0)->TakeDirectDamage(1000, PLG_Unit::NO_UNIT, -1, point, nullptr, false);
	// The destroyed deployable is taken out during the step, and the decoy is told then; the
	// damage call alone does not have to change the ability.
	ASSERT_EQ(Step(0.1f), 0) << myLog.Joined();
	EXPECT_EQ(deployables.Count(), 0);
	EXPECT_EQ(decoy.GetState(), TVNG_AbstractAbility::RECHARGING);
	// -1 means no deployable. The id has to be cleared when the deployable goes, or the ability
	// would keep naming an object that no longer exists.
	EXPECT_EQ(decoy.GetDeployableId(), -1);
	const std::vector<std::string> events = Events();
	ASSERT_FALSE(events.empty());
	EXPECT_EQ(events.back(), "[slot 2] ResetSpecialAbility(" + std::to_string(crawler->GetUnitId()) + ", sandDecoy, 40)");
	// Out of range or another state: refused, or nothing happens.
	EXPECT_FALSE(Part(*crawler).UseAbilityOnPosition(locDecoy, QC_Vector3f(locHere.x + 50.0f, locHere.y, locHere.z), locForward));
	// The result tells whether the target is acceptable, not whether the ability was used: this
	// point is within reach, so the answer is true although the decoy is recharging and nothing
	// starts. UseAbility on dig-in, by contrast, returns false when it isn't ready.
	EXPECT_TRUE(Part(*crawler).UseAbilityOnPosition(locDecoy, point, locForward));
	EXPECT_EQ(decoy.GetState(), TVNG_AbstractAbility::RECHARGING);
}

TEST_F(TVNG_SpecialAbilityTest, DigInHoldsItsStateUntilTheStateChangesAndThenRecharges)
{
	PLG_Unit* engineers = ReadyUnit("dockEngineers", 1, locHere);
	ASSERT_NE(engineers, nullptr) << myLog.Joined();
	const std::string unit = std::to_string(engineers->GetUnitId());
	TVNG_AbstractAbility& digIn = Ability(*engineers, locDigIn);
	ASSERT_TRUE(Part(*engineers).UseAbility(locDigIn));
	EXPECT_EQ(digIn.GetState(), TVNG_AbstractAbility::PROCESSING);
	// The mode works through the unit's state: the ability sets it and listens for the next
	// change, which ends the processing.
	EXPECT_EQ(engineers->GetState()->GetName(), QC_HashString("InfantryTakingCover"));
	EXPECT_EQ(Events(), std::vector<std::string>{"[slot 1] SpecialAbilityStartProcessing(" + unit + ", digIn, 6)"});
	// Not Ready: refused.
	EXPECT_FALSE(Part(*engineers).UseAbility(locDigIn));
	// Another state ends it: back to the default state, recharging.
	ASSERT_TRUE(engineers->SetStateByName(QC_HashString("InfantryAlert")));
	EXPECT_EQ(digIn.GetState(), TVNG_AbstractAbility::RECHARGING);
	// The unit ends in the default state and not in the InfantryAlert just asked for, because the
	// ability reacts to the change inside SetStateByName and resets the state itself.
	EXPECT_EQ(engineers->GetState()->GetName(), QC_HashString("InfantryNormal"));
	// The ability must stop listening when it ends. A listener left behind would hear the unit's
	// next state change although nothing is being held any more.
	EXPECT_EQ(engineers->GetNumStateChangeListeners(), 0);
	// A mode sends one reset with the recharge time; the separate -1 that the mine sends when its
	// processing ends does not occur here.
	EXPECT_EQ(Events(), std::vector<std::string>{"[slot 1] ResetSpecialAbility(" + unit + ", digIn, 15)"});
	// Ended by the player the same way.
	RunUntil(digIn.GetReadyTime());
	(void)Events();
	ASSERT_TRUE(Part(*engineers).UseAbility(locDigIn));
	ASSERT_TRUE(Part(*engineers).EndProcessing(locDigIn));
	EXPECT_EQ(digIn.GetState(), TVNG_AbstractAbility::RECHARGING);
	EXPECT_EQ(engineers->GetState()->GetName(), QC_HashString("InfantryNormal"));
}

TEST_F(TVNG_SpecialAbilityTest, FieldDressingFollowsATargetOutOfReachAndHealsItOnceWithin)
{
	PLG_Unit* engineers = ReadyUnit("dockEngineers", 1, locHere);
	// 6.9 m is more than the type's healing range of 3 and is still within reach, since the reach
	// is raised to both radii plus 4.
	PLG_Unit* near = Spawn("pierRifles", 1, QC_Vector3f(locHere.x + 6.9f, locHere.y, locHere.z));
	PLG_Unit* far = Spawn("pierRifles", 1, QC_Vector3f(locHere.x + 40.0f, locHere.y, locHere.z));
	ASSERT_TRUE(engineers && near && far) << myLog.Joined();
	TVNG_HealingAbility& dressing = static_cast<TVNG_HealingAbility&>(Ability(*engineers, locDressing));
	// "myHealingRange" 3 is raised to the two radii plus 4.
	EXPECT_FLOAT_EQ(dressing.GetReach(*near), near->GetRadius() + engineers->GetRadius() + 4.0f);
	const s32 full = near->GetType()->GetHealth();
	near->myHealth = full - 10;
	ASSERT_TRUE(Part(*engineers).UseAbilityOnUnit(locDressing, *near));
	// The healing happens inside the use itself; no step or update lies between the call and this
	// check.
	EXPECT_EQ(near->GetHealth(), full);
	EXPECT_EQ(dressing.GetState(), TVNG_AbstractAbility::RECHARGING);
	RunUntil(dressing.GetReadyTime());
	(void)Events();

	// Too far: the healer follows; the target dying returns it to Ready.
	far->myHealth = full - 30;
	// Both rifles are of one type, so the full health read from the near one also holds for this
	// one. At 40 m it is out of reach, and the use waits instead of healing.
	ASSERT_TRUE(Part(*engineers).UseAbilityOnUnit(locDressing, *far));
	EXPECT_EQ(dressing.GetState(), TVNG_AbstractAbility::PENDING);
	EXPECT_EQ(dressing.GetTargetId(), far->GetUnitId());
	far->KillUnattributed();
	// The ability keeps the target's id and looks at the target in its update, so the death takes
	// effect here. Nothing was healed, so it returns to Ready and the owner hears an enable, not a
	// recharge.
	dressing.Update();
	EXPECT_EQ(dressing.GetState(), TVNG_AbstractAbility::READY);
	const std::string unit = std::to_string(engineers->GetUnitId());
	EXPECT_EQ(Events(), (std::vector<std::string>{"[slot 1] SpecialAbilityPending(" + unit + ", fieldDressing)",
							"[slot 1] EnableSpecialAbility(" + unit + ", fieldDressing)"}));
	// An enemy's tank is no target of it.
	PLG_Unit* tank = Spawn("breakwaterTank", 2, locHere);
	ASSERT_NE(tank, nullptr);
	// The dressing is Ready at this point, so the refusal comes from the target and not from the
	// state.
	EXPECT_FALSE(Part(*engineers).UseAbilityOnUnit(locDressing, *tank));
}

TEST_F(TVNG_SpecialAbilityTest, TheSmokeScreenReleasesItsCloudsInFrontOfTheUnitWhileItRecharges)
{
	PLG_Unit* engineers = ReadyUnit("dockEngineers", 1, locHere);
	ASSERT_NE(engineers, nullptr) << myLog.Joined();
	// A quarter turn, where the direction ahead is (sin, cos) = (1, 0) in x and z. The 5 m offset
	// has to show up in x alone, which would not be so if the heading were ignored.
	engineers->SetBodyHeading(1.5707964f);
	TVNG_AbstractAbility& smoke = Ability(*engineers, locSmoke);
	PLG_CloudContainer* clouds = myGame->GetClouds();
	ASSERT_NE(clouds, nullptr);
	const s32 before = clouds->GetCount();
	for (const std::unique_ptr<PLG_RecordingPlayer>& player : myLinePlayers)
		player->myLines.clear();
	ASSERT_TRUE(Part(*engineers).UseAbility(locSmoke));
	EXPECT_EQ(smoke.GetState(), TVNG_AbstractAbility::RECHARGING);
	// This has to be an ASSERT: the cloud at index "before" is read next and exists only if the
	// count has grown.
	ASSERT_EQ(clouds->GetCount(), before + 1) << myLog.Joined();
	// "myCloudOffset" 5 m ahead: east for a heading of a quarter turn.
	const QC_Vector3f& at = *clouds->GetCloud(before)->GetPosition();
	// The heading is a rounded pi / 2, so sine and cosine are not exactly 1 and 0; hence the
	// tolerance.
	EXPECT_NEAR(at.x, engineers->myPosition.x + 5.0f, 0.001f);
	EXPECT_NEAR(at.z, engineers->myPosition.z, 0.001f);
	// Every player sees the canister; only the owner hears the recharge,
	// which no experience scales.
	for (const std::unique_ptr<PLG_RecordingPlayer>& player : myLinePlayers)
	{
		s32 models = 0;
		for (const std::string& line : player->myLines)
			models += line.find("CreateGenericModelFromScript(\"clouds/smoke_canister.qrb\"") != std::string::npos ? 1 : 0;
		// Exactly one for each player: none missed the canister and none was sent it twice.
		EXPECT_EQ(models, 1) << ::testing::PrintToString(player->myLines);
	}
	EXPECT_EQ(Events(), std::vector<std::string>{"[slot 1] ResetSpecialAbility(" + std::to_string(engineers->GetUnitId()) + ", smokeScreen, 60)"});
	// Two more, 4 s apart, then no more (the first lives 20 s).
	RunUntil(QI_Time::ourCurrentTime + 12.0f);
	// One cloud at the use and two more about 4 and 8 s later. The 12 s also cover the moment a
	// fourth would be due, and they stay below the 20 s a cloud lives, so none of the three has
	// gone.
	EXPECT_EQ(clouds->GetCount(), before + 3);
	// -1 stands for no further cloud to release.
	EXPECT_EQ(static_cast<TVNG_CloadAbility&>(smoke).GetNextSpawnTime(), -1.0f);
}

TEST_F(TVNG_SpecialAbilityTest, TheFlareShotRechargesOnceItsMagazineIsEmptyAndACancelBeforeAShotLeavesItReady)
{
	PLG_Unit* flares = ReadyUnit("pierFlareTeam", 1, locHere);
	PLG_Unit* target = Spawn("duneRifles", 2, QC_Vector3f(locHere.x + 30.0f, locHere.y, locHere.z));
	ASSERT_TRUE(flares && target) << myLog.Joined();
	UpdateSight();
	TVNG_SpecialShooter& flare = static_cast<TVNG_SpecialShooter&>(Ability(*flares, locFlare));
	PLG_Shooter* gun = PLG_MultipleShooter::Of(*flares)->FindShooter(QC_HashString("flareGun"));
	ASSERT_NE(gun, nullptr);

	// Cancelled by a new order before a shot: Ready, no recharge.
	ASSERT_TRUE(Part(*flares).UseAbilityOnUnit(locFlare, *target));
	// The ability does not shoot itself. It orders the named shooter to attack by force and stays
	// Pending until that shooter reports its shots.
	EXPECT_EQ(flare.GetState(), TVNG_AbstractAbility::PENDING);
	EXPECT_TRUE(gun->IsForcedAttack());
	ASSERT_TRUE(flares->Stop());
	EXPECT_EQ(flare.GetState(), TVNG_AbstractAbility::READY);
	// The forced attack has to go together with the pending use, or the gun would go on firing at
	// the target after the cancel.
	EXPECT_FALSE(gun->IsForcedAttack());
	(void)Events();

	// Fired: the second shot empties the magazine and the recharge starts.
	ASSERT_TRUE(Part(*flares).UseAbilityOnUnit(locFlare, *target));
	// The part is told about shots directly, so the order and the rounds left are exact. The
	// second argument is what remains in the magazine: 0 from another gun must not end this
	// ability.
	Part(*flares).OnShooterFired(QC_HashString("otherGun"), 0);
	EXPECT_EQ(flare.GetState(), TVNG_AbstractAbility::PENDING);
	Part(*flares).OnShooterFired(QC_HashString("flareGun"), 1);
	// One round left: the ability has fired but is not finished, so it stays Pending until the
	// magazine is empty.
	EXPECT_TRUE(flare.HasFired());
	EXPECT_EQ(flare.GetState(), TVNG_AbstractAbility::PENDING);
	Part(*flares).OnShooterFired(QC_HashString("flareGun"), 0);
	EXPECT_EQ(flare.GetState(), TVNG_AbstractAbility::RECHARGING);
	const std::string unit = std::to_string(flares->GetUnitId());
	EXPECT_EQ(Events(), (std::vector<std::string>{"[slot 1] SpecialAbilityPending(" + unit + ", flareShot)",
							"[slot 1] ResetSpecialAbility(" + unit + ", flareShot, 30)"}));
	RunUntil(flare.GetReadyTime());
	EXPECT_EQ(flare.GetState(), TVNG_AbstractAbility::READY);
	// The mark has to be cleared by the time the ability is Ready again, so that the next use
	// starts as one that hasn't fired.
	EXPECT_FALSE(flare.HasFired());
}

TEST_F(TVNG_SpecialAbilityTest, TheFlareShotFiresTheNamedShooterInTheMatch)
{
	PLG_Unit* flares = ReadyUnit("pierFlareTeam", 1, locHere);
	PLG_Unit* target = Spawn("duneRifles", 2, QC_Vector3f(locHere.x + 30.0f, locHere.y, locHere.z));
	ASSERT_TRUE(flares && target) << myLog.Joined();
	TVNG_AbstractAbility& flare = Ability(*flares, locFlare);
	ASSERT_TRUE(Part(*flares).UseAbilityOnPosition(locFlare, *target->GetPosition(), locForward));
	// The flare gun is the last of the unit's shooters, and the recorded shots name a shooter by
	// its index.
	const s32 special = PLG_MultipleShooter::Of(*flares)->GetShooterCount() - 1;
	// Waits at most 10 s for the gun to empty its magazine; the state check below fails if it has
	// not.
	for (s32 i = 0; i < 100 && flare.GetState() == TVNG_AbstractAbility::PENDING; ++i)
		ASSERT_EQ(Step(0.1f), 0) << myLog.Joined();
	EXPECT_EQ(flare.GetState(), TVNG_AbstractAbility::RECHARGING);
	s32 shots = 0;
	for (const std::string& shot : PLG_RecordingWeapon::Shots())
		shots += shot.find("shooter " + std::to_string(special)) != std::string::npos ? 1 : 0;
	// Two shots, the whole magazine, from the flare gun; shots of the unit's other shooters are
	// not counted.
	EXPECT_EQ(shots, 2) << ::testing::PrintToString(PLG_RecordingWeapon::Shots());
}

// ---------------------------------------------------------------------------
// The part

TEST_F(TVNG_SpecialAbilityTest, AUseCancelsThePendingAbilitiesAndAnAcceptedOneRaisesTheScriptEvent)
{
	// The host lives on the stack of this case. TearDown resets the pointer to it before the match
	// is destroyed.
	RecordingScriptHost host;
	TVNG_Python::ourInstance = &host;
	PLG_Unit* engineers = ReadyUnit("dockEngineers", 1, locHere);
	ASSERT_NE(engineers, nullptr) << myLog.Joined();
	TVNG_SpecialAbility& part = Part(*engineers);
	const QC_Vector3f point(locHere.x + 20.0f, locHere.y, locHere.z);
	ASSERT_TRUE(part.UseAbilityOnPosition(locMine, point, locForward));
	const std::string fired = "OnSpecialAbilityFired " + std::to_string(locMine) + " " + std::to_string(engineers->GetUnitId());
	EXPECT_EQ(AbilityEvents(host), std::vector<std::string>{fired});
	// An id of no ability: refused, nothing cancelled, no event.
	EXPECT_FALSE(part.UseAbility(QC_HashString("noSuchAbility")));
	// The id is looked up before anything is cancelled, so an unknown one leaves the pending mine
	// alone.
	EXPECT_EQ(Ability(*engineers, locMine).GetState(), TVNG_AbstractAbility::PENDING);
	// A refused activation (the smoke screen takes no area) still cancels.
	EXPECT_FALSE(part.UseAbilityOnPosition(locSmoke, point, locForward));
	// The pending abilities are cancelled before the new one is tried. A refused use therefore
	// still costs the player the pending mine, but it raises no event.
	EXPECT_EQ(Ability(*engineers, locMine).GetState(), TVNG_AbstractAbility::READY);
	EXPECT_EQ(AbilityEvents(host).size(), 1u);
	// The base behaviour of an untargeted use counts as fired.
	ASSERT_TRUE(part.UseAbility(locMine));
	// An untargeted use of the mine, which needs a point to deploy at, is accepted all the same,
	// and each accepted use raises one event.
	EXPECT_EQ(AbilityEvents(host).size(), 2u);
	// A new order cancels the pending mine.
	ASSERT_TRUE(part.UseAbilityOnPosition(locMine, point, locForward));
	ASSERT_TRUE(engineers->MoveToPosition(locHere, 0.0f, 0.0f, false, PLG_Unit::NO_PATH_TYPE, true, locHere));
	EXPECT_EQ(Ability(*engineers, locMine).GetState(), TVNG_AbstractAbility::READY);
}

TEST_F(TVNG_SpecialAbilityTest, ANewOwnerHearsWhereEveryAbilityStands)
{
	PLG_Unit* engineers = ReadyUnit("dockEngineers", 1, locHere);
	ASSERT_NE(engineers, nullptr) << myLog.Joined();
	// Started and ended at once, to have one ability recharging while the other three are Ready.
	ASSERT_TRUE(Part(*engineers).UseAbility(locDigIn));
	ASSERT_TRUE(Part(*engineers).EndProcessing(locDigIn));
	// The clock moves without a step, so no ability is updated. Of the 15 s of dig-in's recharge
	// 10 s remain, which is the value the new owner must get.
	QI_Time::ourCurrentTime += 5.0f;
	(void)Events();
	// Changing the owner sends the state of each ability in their order: an enable for a ready
	// one, a reset with the remaining time for a recharging one. The former owner hears nothing.
	engineers->SetOwner(myGame->GetPlayers().GetSlot(2));
	const std::string unit = std::to_string(engineers->GetUnitId());
	EXPECT_EQ(Events(), (std::vector<std::string>{"[slot 2] EnableSpecialAbility(" + unit + ", harborMine)",
							"[slot 2] EnableSpecialAbility(" + unit + ", smokeScreen)", "[slot 2] EnableSpecialAbility(" + unit + ", fieldDressing)",
							"[slot 2] ResetSpecialAbility(" + unit + ", digIn, 10)"}));
}

// ---------------------------------------------------------------------------
// The commands

TEST_F(TVNG_SpecialAbilityTest, TheCommandsActForTheUnitsOwnerOnly)
{
	PLG_Unit* engineers = ReadyUnit("dockEngineers", 1, locHere);
	PLG_Unit* rifles = Spawn("pierRifles", 1, QC_Vector3f(locHere.x + 5.0f, locHere.y, locHere.z));
	ASSERT_TRUE(engineers && rifles) << myLog.Joined();
	const u16 unit = engineers->GetUnitId();
	const f32 nan = std::numeric_limits<f32>::quiet_NaN();
	// Slot 2 names slot 1's unit: removed, nothing used.
	EXPECT_FALSE(myGame->UseSpecialAbility(myPlayer2, unit, locDigIn));
	// The command returned false, which removes the sender. The requests further down that are
	// merely unusable return true and keep him in the match.
	EXPECT_NE(myLog.Joined().find("PLG_Game::UseSpecialAbility(): Not units owner"), std::string::npos);
	EXPECT_EQ(Ability(*engineers, locDigIn).GetState(), TVNG_AbstractAbility::READY);
	// A unit that does not exist: logged and ignored.
	EXPECT_TRUE(myGame->UseSpecialAbilityOnUnit(myPlayer1, 480, locDressing, unit));
	EXPECT_NE(myLog.Joined().find("ERROR! - Units does not exist"), std::string::npos);
	EXPECT_TRUE(myGame->UseSpecialAbilityOnProp(myPlayer1, unit, locMine, 9999));
	EXPECT_NE(myLog.Joined().find("ERROR! - Prop does not exist"), std::string::npos);
	EXPECT_EQ(Ability(*engineers, locMine).GetState(), TVNG_AbstractAbility::READY);
	// The owner's orders act; a positioned use empties the order queue.
	ASSERT_TRUE(myGame->UseSpecialAbility(myPlayer1, unit, locDigIn));
	EXPECT_EQ(Ability(*engineers, locDigIn).GetState(), TVNG_AbstractAbility::PROCESSING);
	ASSERT_TRUE(myGame->EndProcessingSpecialAbility(myPlayer1, unit, locDigIn));
	EXPECT_EQ(Ability(*engineers, locDigIn).GetState(), TVNG_AbstractAbility::RECHARGING);
	// Fills the order queue first; otherwise the check that the positioned use empties it would
	// hold without the use doing anything.
	ASSERT_TRUE(engineers->QueueMove(locHere, 0.0f, 0.0f, false, PLG_Unit::NO_PATH_TYPE));
	// The direction is (0, 0, 1), and its last component travels as the raw bits of the float:
	// 1.0f is 0x3f800000. Passing the number 1 would give a tiny value instead.
	ASSERT_TRUE(myGame->UseSpecialAbility(myPlayer1, unit, locMine, locHere.x + 20.0f, locHere.y, locHere.z, 0.0f, 0.0f,
		std::bit_cast<u32>(1.0f)));
	EXPECT_EQ(Ability(*engineers, locMine).GetState(), TVNG_AbstractAbility::PENDING);
	EXPECT_EQ(engineers->GetOrderQueue().Count(), 0);
	// A position that is no number is refused, nothing is used, and the
	// sender stays.
	EXPECT_TRUE(myGame->UseSpecialAbility(myPlayer1, unit, locMine, nan, 0.0f, 0.0f, 0.0f, 0.0f, 0u));
	EXPECT_NE(myLog.Joined().find("PLG_Game::UseSpecialAbility(): illegal client request (a value that is not a finite number)"), std::string::npos);
	// Still Pending from the accepted order above: a refused command must not even cancel what is
	// under way.
	EXPECT_EQ(Ability(*engineers, locMine).GetState(), TVNG_AbstractAbility::PENDING);
	EXPECT_FALSE(myGame->GetPlayers().IsLeavePending(myPlayer1->GetPlayerIndex()));
}

TEST_F(TVNG_SpecialAbilityTest, APropActivationFromAClientActsOnlyWhenTheAbilityIsReady)
{
	// The match again with the harbor's props.
	for (const char* name : {"gatehouse.ice", "fence.ice"})
		std::filesystem::copy_file(std::string(TVN_DEMO_MAP_FOLDER) + "/" + name, myFolder.Path() + "/data/maps/harbor/" + name,
			std::filesystem::copy_options::overwrite_existing);
	// The set has its own delete function, so the pointer carries it; this also frees the set when
	// an ASSERT leaves the case early.
	std::unique_ptr<TVNO_PropTypeSet, void (*)(TVNO_PropTypeSet*)> props(
		TVNO_PropTypeSet::Create(&myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot()), [](TVNO_PropTypeSet* aSet) { TVNO_PropTypeSet::Delete(aSet); });
	ASSERT_NE(props, nullptr) << myLog.Joined();
	myPropTypes = props.get();
	// The props are part of a match from its creation, so the match of SetUp is replaced after the
	// prop types are set.
	ASSERT_TRUE(MakeMatch(false)) << myLog.Joined();
	TVNG_GameObject_DestroyableContainer* world = myGame->GetDestroyables();
	ASSERT_TRUE(world && world->Count() > 0) << myLog.Joined();
	TVNG_GameObject_Destroyable& prop = *world->GetObject(0);
	const QC_Vector3f near(prop.GetPosition()->x + 20.0f, prop.GetPosition()->y, prop.GetPosition()->z);
	PLG_Unit* engineers = Spawn("dockEngineers", 1, near);
	ASSERT_NE(engineers, nullptr) << myLog.Joined();
	TVNG_SupportAbility& mine = static_cast<TVNG_SupportAbility&>(Ability(*engineers, locMine));
	// Still recharging: nothing changes.
	EXPECT_TRUE(myGame->UseSpecialAbilityOnProp(myPlayer1, engineers->GetUnitId(), locMine, prop.GetObjectId()));
	// The command returns true because the sender did nothing forbidden. The ability itself
	// ignores the prop, and the target below must stay at -1, or a later use could start from a
	// target that was not accepted.
	EXPECT_EQ(mine.GetState(), TVNG_AbstractAbility::RECHARGING);
	EXPECT_EQ(mine.GetPropTarget(), -1);
	// Ready: the engineers walk to the prop.
	RunUntil(mine.GetReadyTime());
	EXPECT_TRUE(myGame->UseSpecialAbilityOnProp(myPlayer1, engineers->GetUnitId(), locMine, prop.GetObjectId()));
	EXPECT_EQ(mine.GetState(), TVNG_AbstractAbility::PENDING);
	EXPECT_EQ(mine.GetPropTarget(), s32(prop.GetObjectId()));
	// The match has to go before the prop types, which are freed at the end of this case; the
	// fixture's pointer is cleared so that the tear-down finds no freed set.
	myGame.reset();
	myPropTypes = nullptr;
}

// ---------------------------------------------------------------------------
// Saving

TEST_F(TVNG_SpecialAbilityTest, AbilitiesSavedInTheMiddleGoOnAsTheMatchThatNeverStopped)
{
	PLG_Unit* engineers = ReadyUnit("dockEngineers", 1, locHere);
	ASSERT_NE(engineers, nullptr) << myLog.Joined();
	// Kept as an id because the loaded match holds a different unit object; the pointer above is
	// invalid once the match is reset.
	const u16 engineersId = engineers->GetUnitId();
	// Dig-in holds (Processing) until the walk changes the unit's state, the
	// mine walks to its point (Pending), the dressing recharges.
	ASSERT_TRUE(Part(*engineers).UseAbility(locDigIn));
	engineers->myHealth -= 20;
	ASSERT_TRUE(Part(*engineers).UseAbility(locDressing));
	// The mine comes last since each use cancels the pending abilities: a dressing used after it
	// would put it back to Ready, and no walk would be saved.
	ASSERT_TRUE(Part(*engineers).UseAbilityOnPosition(locMine, QC_Vector3f(locHere.x + 30.0f, locHere.y, locHere.z), locForward));
	ASSERT_EQ(Step(0.1f), 0);
	(void)Events();

	// The clock is global and not reset with the match, so the second run has to be put back to
	// this time by hand.
	const f32 savedTime = QI_Time::ourCurrentTime;
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	// Taken before the first run changes anything; it is compared with the state right after the
	// load.
	const std::vector<std::string> saved = PLCO_PersistentStateDump::Lines();
	// The mine deploys on its way and is fired by the player later on.
	auto run = [this](u16 anEngineers) {
		// The stream records each event with the step it came in, so a second run that sends the
		// same events one step later already differs.
		std::vector<std::string> stream;
		for (s32 i = 0; i < 150; ++i)
		{
			PLG_Unit* unit = myGame->GetUnits().GetUnit(anEngineers);
			// 12 s into the run the engineers have covered the 30 m and the mine is Processing,
			// which EndProcessing needs to fire it.
			if (i == 120)
			{
				EXPECT_TRUE(unit && Part(*unit).EndProcessing(locMine));
			}
			EXPECT_EQ(Step(0.1f), 0) << myLog.Joined();
			for (const std::string& line : Events())
				stream.push_back(std::to_string(i) + ": " + line);
		}
		// The final states and ready times are added too, to catch a difference that no event has
		// shown yet.
		for (TVNG_AbstractAbility* ability : Part(*myGame->GetUnits().GetUnit(anEngineers)).GetAbilities())
			stream.push_back("state " + std::to_string(ability->GetState()) + " " + std::to_string(ability->GetReadyTime()));
		return stream;
	};
	const std::vector<std::string> uninterrupted = run(engineersId);
	// Makes sure that the mine did deploy in the reference run. Without it, two runs in which
	// nothing happened would also compare equal.
	ASSERT_NE(::testing::PrintToString(uninterrupted).find("SpecialAbilityStartProcessing(" + std::to_string(engineersId) + ", harborMine"),
		std::string::npos) << ::testing::PrintToString(uninterrupted);

	QI_Time::ourCurrentTime = savedTime;
	myGame.reset();
	// The order matters: the load is started, the match is created while it runs so that its
	// objects can take their saved records, and FinishLoad then closes it.
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_TRUE(MakeMatch(true)) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, PLCO_PersistentStateDump::Lines()), std::vector<std::string>());
	// Lines sent while the match was being loaded would otherwise be counted as events of step 0
	// and make the streams differ.
	for (const std::unique_ptr<PLG_RecordingPlayer>& player : myLinePlayers)
		player->myLines.clear();
	EXPECT_EQ(run(engineersId), uninterrupted);
}

TEST_F(TVNG_SpecialAbilityTest, ASavedAbilityRecordOutOfRangeIsRefusedWithoutChangingTheAbility)
{
	PLG_Unit* engineers = Spawn("dockEngineers", 1, locHere);
	ASSERT_NE(engineers, nullptr) << myLog.Joined();
	TVNG_SpecialAbility& part = Part(*engineers);
	TVNG_AbstractAbility& mine = Ability(*engineers, locMine);
	// The unit is fresh and no step is made, so the mine stays Recharging with this ready time
	// unless a refused record changes it.
	const f32 readyTime = mine.GetReadyTime();
	// One damaged record per row: the record type and key it is filed under, the parameter to
	// damage and the text put in its place. A null value leaves the parameter out of the record.
	struct Case
	{
		const char* myName;
		const char* myType;
		u32 myKey;
		const char* myParameter;
		const char* myValue;
	};
	// Keys count from 1, so with four abilities 0 and 5 lie just outside. A key also has to fit
	// the id saved with it: key 1 is the mine's. "nan" and "inf" read as floats but are not
	// finite, and 1e99 exceeds the largest f32, about 3.4e38.
	const Case cases[] = {
		{"another record type", "TVNG_SpecialAbility::Other", 1, "", ""},
		{"key 0", TVNG_SpecialAbility::ourAbilityRecordName, 0, "", ""},
		{"key beyond the abilities", TVNG_SpecialAbility::ourAbilityRecordName, 5, "", ""},
		{"another ability's id", TVNG_SpecialAbility::ourAbilityRecordName, 1, "id", "12345"},
		{"state out of range", TVNG_SpecialAbility::ourAbilityRecordName, 1, "state", "7"},
		{"negative state", TVNG_SpecialAbility::ourAbilityRecordName, 1, "state", "-1"},
		{"ready time no number", TVNG_SpecialAbility::ourAbilityRecordName, 1, "readyTime", "soon"},
		{"ready time not finite", TVNG_SpecialAbility::ourAbilityRecordName, 1, "readyTime", "nan"},
		{"recharge time infinite", TVNG_SpecialAbility::ourAbilityRecordName, 1, "rechargeTime", "inf"},
		{"deployable id below none", TVNG_SpecialAbility::ourAbilityRecordName, 1, "deployable", "-2"},
		{"target beyond a float", TVNG_SpecialAbility::ourAbilityRecordName, 1, "targetX", "1e99"},
		{"missing value", TVNG_SpecialAbility::ourAbilityRecordName, 1, "state", nullptr},
	};
	for (const Case& c : cases)
	{
		// A good record of the mine, with one parameter replaced.
		PLCO_PersistentDynamicMember good("scratch", 1);
		// The type and key of this first record don't matter, because only its parameters are
		// copied. Starting from what the ability writes itself keeps every other parameter valid.
		mine.WriteSaved(good);
		PLCO_PersistentDynamicMember record(c.myType, c.myKey);
		for (s32 i = 0; i < good.GetParameterCount(); ++i)
		{
			const PLCO_PersistentDynamicMember::Parameter& parameter = good.GetParameterAt(i);
			const bool replacedFlag = parameter.myName == c.myParameter;
			if (!replacedFlag)
				record.AddStringParameter(parameter.myName, parameter.myValue);
			else if (c.myValue)
				record.AddStringParameter(parameter.myName, c.myValue);
		}
		// The record is refused as a whole. State and ready time are checked after each row, so a
		// value taken over before the faulty one was found would show up here.
		EXPECT_FALSE(part.CreateDynamicMember(record)) << c.myName;
		EXPECT_FLOAT_EQ(mine.GetReadyTime(), readyTime) << c.myName;
		EXPECT_EQ(mine.GetState(), TVNG_AbstractAbility::RECHARGING) << c.myName;
	}
	EXPECT_NE(myLog.Joined().find("TVNG_SpecialAbility::CreateDynamicMember(): unit"), std::string::npos);
	// The good record is taken.
	PLCO_PersistentDynamicMember good(TVNG_SpecialAbility::ourAbilityRecordName, 1);
	// The same record without damage, under the right type and key. That it is accepted shows that
	// the refusals above came from the one thing changed in each row.
	mine.WriteSaved(good);
	EXPECT_TRUE(part.CreateDynamicMember(good));
}

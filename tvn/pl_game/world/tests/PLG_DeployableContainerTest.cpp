// The match's deployables and the object-blast queue, on the harbor's
// deployable types.
#include "PLG_DeployableContainer.h"
#include "PLG_GameTestSupport.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_ObjectBlastQueue.h"
#include "TVNG_Deployable.h"
#include "TVNG_IDeployableObservable.h"
#include "TVNO_DeployableType.h"
#include "TVNO_TypeLists.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace
{
	// Notes the destruction into the player's lines, so that its order
	// against the events shows.
	class NotingObserver : public TVNG_IDeployableObservable
	{
	public:
		// Only a reference is kept, so the player whose lines these are must outlive the observer.
		explicit NotingObserver(std::vector<std::string>& someLines)
			: myLines(someLines)
		{
		}
		void DeployableDestroyed(u32 aDeployableId) override { myLines.push_back("observer " + std::to_string(aDeployableId)); }

	private:
		std::vector<std::string>& myLines;
	};

	class PLG_DeployableContainerTest : public PLG_GameTest
	{
	protected:
		// The order matters: the deployable types are made from the unit types, and the game is
		// made once myDeployableTypes is set.
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			myTypeList.Init(4, 4);
			ASSERT_TRUE(TVNO_CreateDeployableTypes(myTypeList, *myTypes)) << myLog.Joined();
			ASSERT_GT(myTypeList.Count(), 0);
			myDeployableTypes = &myTypeList;
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myLines = &JoinWithLines(1);
			myDeployables = &myGame->GetDeployables();
		}
		// The game and its deployables go before the types they were made from; the container
		// belongs to the game, so its pointer is dropped first.
		void TearDown() override
		{
			myDeployables = nullptr;
			myGame.reset();
			myTypeList.DeleteAll();
			PLG_GameTest::TearDown();
		}
		// Places a deployable of the first type at height 0, owned by the player in slot 1. The
		// result may be null and is checked by the caller.
		TVNG_Deployable* Place(f32 aX, f32 aZ)
		{
			return myDeployables->Create(myTypeList[0]->GetData(), QC_Vector3f(aX, 0.0f, aZ), myLines);
		}
		// The deployable events since the last call.
		std::vector<std::string> Take()
		{
			std::vector<std::string> lines;
			for (const std::string& line : myLines->myLines)
			{
				// The observer's notes are known by their beginning, the players' events by the
				// word anywhere in the line. Lines of other kinds are dropped when the list is
				// cleared.
				if (line.find("Deployable") != std::string::npos || line.rfind("observer", 0) == 0)
					lines.push_back(line);
			}
			myLines->myLines.clear();
			return lines;
		}

		QC_GrowingArray<TVNO_DeployableType*> myTypeList;
		PLG_DeployableContainer* myDeployables = nullptr;
		PLG_RecordingPlayer* myLines = nullptr;
	};
}

TEST_F(PLG_DeployableContainerTest, IdsCountOnOverTheMatchAndADestroyedDeployableTellsItsObserverBeforeThePlayers)
{
	const s32 health = s32(myTypeList[0]->GetHealth());
	const std::string type = std::to_string(myTypeList[0]->GetName());
	ASSERT_NE(Place(100.0f, 100.0f), nullptr);
	ASSERT_NE(Place(200.0f, 100.0f), nullptr);
	myDeployables->Remove(1);
	TVNG_Deployable* third = Place(300.0f, 100.0f);
	ASSERT_NE(third, nullptr);
	// Id 1 is free again after the removal but is not given out a second time.
	EXPECT_EQ(third->GetObjectId(), 2u);
	// No type made from the node: nothing made, no id used.
	EXPECT_EQ(myDeployables->Create(nullptr, QC_Vector3f(0.0f, 0.0f, 0.0f), nullptr), nullptr);
	EXPECT_EQ(myDeployables->GetNextId(), 3u);
	// Removal is told to the players as damage that leaves health 0. The refused creation left no
	// line.
	EXPECT_EQ(Take(), (std::vector<std::string>{
		"[slot 1] DeployableCreate(0, 1, " + type + ", 100, 0, 100, 0, " + std::to_string(health) + ")",
		"[slot 1] DeployableCreate(1, 1, " + type + ", 200, 0, 100, 0, " + std::to_string(health) + ")",
		"[slot 1] DeployableDamaged(1, 0)",
		"[slot 1] DeployableCreate(2, 1, " + type + ", 300, 0, 100, 0, " + std::to_string(health) + ")",
	}));

	NotingObserver observer(myLines->myLines);
	third->SetObserver(&observer);
	// The damage equals the full health, just enough to destroy it.
	third->TakeDirectDamage(health, 512, -1, QC_Vector3f(0.0f, 0.0f, 0.0f), nullptr, false);
	EXPECT_TRUE(myDeployables->Update());
	EXPECT_EQ(Take(), (std::vector<std::string>{ "observer 2", "[slot 1] DeployableDamaged(2, 0)" }));
	// Of ids 0, 1 and 2 only 0 is left: 1 was removed and 2 destroyed.
	EXPECT_EQ(myDeployables->Count(), 1);
}

TEST_F(PLG_DeployableContainerTest, BlastsQueuedInOneStepGoOneAStepFirstThenTheLatest)
{
	TVNG_Deployable* targets[3] = { Place(100.0f, 100.0f), Place(200.0f, 100.0f), Place(300.0f, 100.0f) };
	ASSERT_TRUE(targets[0] && targets[1] && targets[2]);
	// All three are of one type and share this health. It must exceed 10, so that a hit leaves its
	// target alive and can be read off.
	const s32 health = targets[0]->GetHealth();
	ASSERT_GT(health, 10);
	// This queue is the test's own, working on the game's object grid; it moves on only when
	// Update is called here.
	PLG_ObjectBlastQueue blasts(&myGame->GetObjectGrid());
	// A, B and C each reach one deployable.
	blasts.Add(QC_Vector3f(100.0f, 0.0f, 102.0f), 10, 5.0f, nullptr);
	blasts.Add(QC_Vector3f(200.0f, 0.0f, 102.0f), 10, 5.0f, nullptr);
	blasts.Add(QC_Vector3f(300.0f, 0.0f, 102.0f), 10, 5.0f, nullptr);
	// One row for each step: A goes first, then C as the latest, then B. Each blast lies 2 from
	// its target with radius 5, and the targets are 100 apart, so no blast reaches two.
	const s32 expected[3][3] = {
		{ health - 10, health, health },
		{ health - 10, health, health - 10 },
		{ health - 10, health - 10, health - 10 },
	};
	for (const auto& step : expected)
	{
		blasts.Update();
		for (s32 k = 0; k < 3; ++k)
			EXPECT_EQ(targets[k]->GetHealth(), step[k]) << k;
	}
	EXPECT_EQ(blasts.GetQueue().Count(), 0);
	// A blast that reaches nothing damages nothing.
	blasts.Add(QC_Vector3f(700.0f, 0.0f, 700.0f), 10, 5.0f, nullptr);
	blasts.Update();
	// The first target still has only blast A's damage.
	EXPECT_EQ(targets[0]->GetHealth(), health - 10);
}

TEST_F(PLG_DeployableContainerTest, ASaveKeepsTheDeployablesTheirHealthAndIdsAndGivesTheOwnerBackWhenThePlayerReturns)
{
	TVNG_Deployable* first = Place(100.0f, 100.0f);
	ASSERT_NE(first, nullptr);
	ASSERT_NE(Place(200.0f, 100.0f), nullptr);
	ASSERT_NE(myDeployables->Create(myTypeList[0]->GetData(), QC_Vector3f(300.5f, 2.25f, 100.0f), nullptr), nullptr);
	// Leaves ids 0 and 2, so the save has a gap in its numbering that loading must keep.
	myDeployables->Remove(1);
	// Brings the health below the type's full value; otherwise a load that merely made a new
	// deployable would pass.
	first->TakeDirectDamage(7, 512, -1, QC_Vector3f(0.0f, 0.0f, 0.0f), nullptr, false);
	const s32 health = first->GetHealth();
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty());

	// From here on the pointers to the old game's deployables are dead; only the copied health is
	// used.
	myDeployables = nullptr;
	myGame.reset();
	ASSERT_TRUE(StartLoadFromFile(path));
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	myDeployables = &myGame->GetDeployables();
	// The deployables are back as soon as the game is made, before the player has joined and the
	// load is finished.
	ASSERT_EQ(myDeployables->Count(), 2) << myLog.Joined();
	EXPECT_EQ(myDeployables->GetNextId(), 3u);
	PLG_RecordingPlayer& back = JoinWithLines(1);
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad());
	const TVNG_Deployable* loaded[2] = {myDeployables->Get(0), myDeployables->Get(1)};
	EXPECT_EQ(loaded[0]->GetObjectId(), 0u);
	EXPECT_EQ(loaded[0]->GetHealth(), health);
	EXPECT_EQ(loaded[1]->GetObjectId(), 2u);
	EXPECT_EQ(*loaded[1]->GetPosition(), QC_Vector3f(300.5f, 2.25f, 100.0f));
	// The owner's player object is taken up in the next update; the
	// ownerless one stays without.
	EXPECT_EQ(myDeployables->GetOwnerSlot(*loaded[0]), 1);
	EXPECT_TRUE(myDeployables->Update());
	EXPECT_EQ(loaded[0]->GetPlayer(), &back);
	EXPECT_EQ(loaded[1]->GetPlayer(), nullptr);
	// Shots and blasts meet them again; the next one goes on counting.
	const s32 before = loaded[1]->GetHealth();
	PLG_ObjectBlastQueue blasts(&myGame->GetObjectGrid());
	blasts.Add(QC_Vector3f(300.5f, 2.25f, 102.0f), 10, 5.0f, nullptr);
	// The blast finds its target through the object grid, so a loaded deployable missing there
	// would keep its health.
	blasts.Update();
	EXPECT_EQ(loaded[1]->GetHealth(), before - 10);
	TVNG_Deployable* next = myDeployables->Create(myTypeList[0]->GetData(), QC_Vector3f(400.0f, 0.0f, 100.0f), nullptr);
	ASSERT_NE(next, nullptr);
	EXPECT_EQ(next->GetObjectId(), 3u);
}

TEST_F(PLG_DeployableContainerTest, ASavedDeployableOutOfRangeIsRefused)
{
	ASSERT_NE(Place(100.0f, 100.0f), nullptr);
	ASSERT_NE(Place(200.0f, 100.0f), nullptr);
	const f32 nan = std::nanf("");
	u32 nanBits = 0;
	// The record holds coordinates as the bits of a float. Copying the bytes keeps the pattern,
	// which a conversion to an integer would not.
	std::memcpy(&nanBits, &nan, sizeof(nanBits));
	// The bit pattern of 1.0f.
	const u32 oneBits = 0x3F800000u;
	struct Case
	{
		const char* myName;
		const char* myMember;
		u32 myKey;
		s32 myType;
		s32 myOwner;
		u32 myX;
		bool myAcceptedFlag;
	};
	// Ids 0 and 1 have been given and 2 is next. A saved id is taken only if it lies below the
	// next one and is not held, which leaves just 1 once that deployable is removed.
	const Case cases[] = {
		{"a free id below the next", "PLG_Deployable", 1, 0, 1, oneBits, true},
		{"another member", "PLG_Cloud", 1, 0, 1, oneBits, false},
		{"an id held", "PLG_Deployable", 0, 0, 1, oneBits, false},
		{"an id not yet given", "PLG_Deployable", 2, 0, 1, oneBits, false},
		{"no such type", "PLG_Deployable", 1, 99, 1, oneBits, false},
		{"a negative type", "PLG_Deployable", 1, -1, 1, oneBits, false},
		{"an owner beyond the slots", "PLG_Deployable", 1, 0, 16, oneBits, false},
		{"the script player as owner", "PLG_Deployable", 1, 0, 255, oneBits, false},
		{"a position that is no number", "PLG_Deployable", 1, 0, 1, nanBits, false},
	};
	myDeployables->Remove(1);
	for (const Case& c : cases)
	{
		PLCO_PersistentDynamicMember member(c.myMember, c.myKey);
		member.AddIntParameter("type", c.myType);
		member.AddIntParameter("owner", c.myOwner);
		member.AddUIntParameter("x", c.myX);
		member.AddUIntParameter("y", oneBits);
		member.AddUIntParameter("z", oneBits);
		EXPECT_EQ(myDeployables->CreateDynamicMember(member), c.myAcceptedFlag) << c.myName;
		// One deployable, id 0, is there throughout; an accepted record makes it two.
		EXPECT_EQ(myDeployables->Count(), c.myAcceptedFlag ? 2 : 1) << c.myName;
		// Frees id 1 after the accepted case. Otherwise the later records with that key would be
		// refused for the held id and not for their own fault.
		myDeployables->Remove(1);
	}
}

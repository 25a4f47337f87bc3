// The match's deployables and the object-blast queue, on the harbor's
// deployable types.
#include "PLG_DeployableContainer.h"
#include "PLG_GameTestSupport.h"
#include "PLG_ObjectBlastQueue.h"
#include "TVNG_Deployable.h"
#include "TVNG_IDeployableObservable.h"
#include "TVNO_DeployableType.h"
#include "TVNO_TypeLists.h"

#include <memory>

namespace
{
	// Notes the destruction into the player's lines, so that its order
	// against the events shows.
	class NotingObserver : public TVNG_IDeployableObservable
	{
	public:
		explicit NotingObserver(std::vector<std::string>& someLines)
			: myLines(someLines)
		{
		}
		void DeployableDestroyed(u32 aDeployableId) override { myLines.push_back("observer " + std::to_string(aDeployableId)); }

	private:
		// Refers to the recording player's own vector, so one list holds the observer's call and
		// the player events in the order they happened. That vector has to outlive the observer.
		std::vector<std::string>& myLines;
	};

	class PLG_DeployableContainerTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			// The order matters: the deployable types are made from the loaded unit types, and the
			// container takes pointers to the game's object grid and players, so the game must
			// exist before it.
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			myTypeList.Init(4, 4);
			ASSERT_TRUE(TVNO_CreateDeployableTypes(myTypeList, *myTypes)) << myLog.Joined();
			ASSERT_GT(myTypeList.Count(), 0);
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myLines = &JoinWithLines(1);
			myDeployables = std::make_unique<PLG_DeployableContainer>(&myTypeList, &myGame->GetObjectGrid(), &myGame->GetPlayers());
		}
		void TearDown() override
		{
			// Undone in reverse: the container goes while the game whose grid and players it
			// points to still lives, and the types go once no container refers to the list. The
			// base class comes last, as it shuts down the shared data.
			myDeployables.reset();
			myGame.reset();
			myTypeList.DeleteAll();
			PLG_GameTest::TearDown();
		}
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
				// Other events reach the same list, such as those of joining, and are left out.
				// The rfind from position 0 matches only lines that begin with "observer".
				if (line.find("Deployable") != std::string::npos || line.rfind("observer", 0) == 0)
					lines.push_back(line);
			}
			// Clears the whole list, including the lines filtered out above, so the next call
			// starts from nothing.
			myLines->myLines.clear();
			return lines;
		}

		QC_GrowingArray<TVNO_DeployableType*> myTypeList;
		std::unique_ptr<PLG_DeployableContainer> myDeployables;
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
	// Ids 0 and 1 were given out and 1 has been removed, yet the third deployable gets 2: a freed
	// id is not used again.
	EXPECT_EQ(third->GetObjectId(), 2u);
	// No type made from the node: nothing made, no id used.
	EXPECT_EQ(myDeployables->Create(nullptr, QC_Vector3f(0.0f, 0.0f, 0.0f), nullptr), nullptr);
	// Still 3 after ids 0, 1 and 2, so the failed Create above took none.
	EXPECT_EQ(myDeployables->GetNextId(), 3u);
	EXPECT_EQ(Take(), (std::vector<std::string>{
		"[slot 1] DeployableCreate(0, 1, " + type + ", 100, 0, 100, 0, " + std::to_string(health) + ")",
		"[slot 1] DeployableCreate(1, 1, " + type + ", 200, 0, 100, 0, " + std::to_string(health) + ")",
		"[slot 1] DeployableDamaged(1, 0)",
		"[slot 1] DeployableCreate(2, 1, " + type + ", 300, 0, 100, 0, " + std::to_string(health) + ")",
	}));

	NotingObserver observer(myLines->myLines);
	third->SetObserver(&observer);
	// Damage equal to the full health brings the deployable to zero in one hit.
	third->TakeDirectDamage(health, 512, -1, QC_Vector3f(0.0f, 0.0f, 0.0f), nullptr, false);
	EXPECT_TRUE(myDeployables->Update());
	EXPECT_EQ(Take(), (std::vector<std::string>{ "observer 2", "[slot 1] DeployableDamaged(2, 0)" }));
	// Of the three made, id 1 was removed and id 2 destroyed, which leaves id 0.
	EXPECT_EQ(myDeployables->Count(), 1);
}

TEST_F(PLG_DeployableContainerTest, BlastsQueuedInOneStepGoOneAStepFirstThenTheLatest)
{
	TVNG_Deployable* targets[3] = { Place(100.0f, 100.0f), Place(200.0f, 100.0f), Place(300.0f, 100.0f) };
	ASSERT_TRUE(targets[0] && targets[1] && targets[2]);
	const s32 health = targets[0]->GetHealth();
	// Each target takes one blast of 10, so with more than 10 health it survives and its health
	// can still be read afterwards.
	ASSERT_GT(health, 10);
	PLG_ObjectBlastQueue blasts(&myGame->GetObjectGrid());
	// A, B and C each reach one deployable.
	blasts.Add(QC_Vector3f(100.0f, 0.0f, 102.0f), 10, 5.0f, nullptr);
	blasts.Add(QC_Vector3f(200.0f, 0.0f, 102.0f), 10, 5.0f, nullptr);
	blasts.Add(QC_Vector3f(300.0f, 0.0f, 102.0f), 10, 5.0f, nullptr);
	// One row for each step, one column for each target. The first update sets off A, the second
	// C, the latest added, and the third B, so the middle target is hit last.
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
	// The queue was empty, so this update handles the far blast alone; the first target keeps the
	// health it had after its single hit.
	blasts.Update();
	EXPECT_EQ(targets[0]->GetHealth(), health - 10);
}

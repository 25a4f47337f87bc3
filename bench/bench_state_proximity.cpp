// The state manager's once-a-second proximity pass over 512 units of two
// teams spread over the demo map's square, half of them infantry whose states
// react to ENEMY_NEAR and NO_ENEMY_IN_RANGE, with the demo content's states
// file. Items processed are units entered into the grids.
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNO_StateManager.h"

#include "PLCO_DemoHarborMission.h"
#include "TVNO_TestGameObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
	constexpr s32 locUnitCount = 512;
	constexpr float locMapSide = 600.0f;

	void BM_StateProximityPass(benchmark::State& aState)
	{
		PLCO_DemoHarborMission harbor;
		const char* statesFile = harbor.Load() ? harbor.myMission.GetUnitStatesFile() : nullptr;
		if (!statesFile || !TVNO_StateManager::Create(statesFile))
		{
			aState.SkipWithError("the demo mission or its states file did not load");
			return;
		}
		TVNO_StateManager* manager = TVNO_StateManager::GetInstance();
		manager->SetTeamIds(1, 2);
		TVNO_State* infantry = manager->FindState(QC_HashString("InfantryNormal"));
		TVNO_State* vehicles = manager->FindState(QC_HashString("UnitNormal"));

		std::mt19937 random(512);
		std::uniform_real_distribution<float> place(0.0f, locMapSide);
		std::vector<std::unique_ptr<TVNO_TestGameObject>> units;
		for (s32 i = 0; i < locUnitCount; ++i)
		{
			units.push_back(std::make_unique<TVNO_TestGameObject>(1 + i % 2, QC_Vector3f(place(random), 0.0f, place(random))));
			units.back()->SetState(i % 4 < 2 ? infantry : vehicles, 0.0f);
		}
		float now = 0.0f;
		for (auto _ : aState)
		{
			// A second later: no unit is still in transition.
			now += 1.0f;
			QI_Time::ourCurrentTime.store(now);
			manager->GetWorkList().SetSize(0);
			for (const std::unique_ptr<TVNO_TestGameObject>& unit : units)
				manager->GetWorkList().Add(unit.get());
			manager->UpdateProximity();
		}
		aState.SetItemsProcessed(aState.iterations() * locUnitCount);
		units.clear();
		TVNO_StateManager::Destroy();
		QI_Time::ourCurrentTime.store(0.0f);
	}
}

BENCHMARK(BM_StateProximityPass)->Unit(benchmark::kMicrosecond);

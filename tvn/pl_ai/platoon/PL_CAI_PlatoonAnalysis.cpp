// How a platoon judges the enemy and its own forces: the enemy analysis,
// the refresh of its mission, the enemies near and in fire range, the
// comparison of forces, the assessment of the enemy groups with their
// danger points, and the fire-power sums.
#include "PL_CAI_Platoon.h"

#include "PLCO_IGame.h"
#include "PLCO_UnitType.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_CombatRatings.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_Distance2D.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_ForbiddenCircles.h"
#include "PL_CAI_GameObjectContainer.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_PostLists.h"
#include "PL_CAI_ScoutMap.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_UnitStatistics.h"
#include "PL_CAI_Zone.h"
#include "QC_Debug.h"

#include <algorithm>
#include <array>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdio>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	// Infantry counts a sixth of its fire power when forces are compared.
	constexpr f32 locInfantryShare = 0.16666667f;
	// Allies and enemies within this of a target take part in its fight.
	constexpr f32 locTargetRadius = 150.0f;

	f32 locDistance3D(const QC_Vector3f& a, const QC_Vector3f& b)
	{
		const f32 dx = a.x - b.x;
		const f32 dy = a.y - b.y;
		const f32 dz = a.z - b.z;
		return std::sqrt(dx * dx + dy * dy + dz * dz);
	}

	bool locCanHit(const PL_CAI_GameUnit& aUnit, s32 aClass)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type && aClass >= 0 && aClass < PL_CAI_Type::NUM_TARGET_CLASSES && type->myCanHitClassFlags[aClass];
	}

	s32 locTargetClass(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type ? type->myTargetClass : PL_CAI_Type::TARGET_GROUND;
	}

	f32 locViewRange(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type ? type->myViewRange : 0.0f;
	}

	f32 locShooterRange(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		const PL_CAI_ShooterEntry* shooter = type ? type->GetBestShooter() : nullptr;
		return shooter ? shooter->myMaxRange : 0.0f;
	}

	// The fire-power figure and the strength figure of a unit's AI type.
	f32 locTypeFirePower(const PL_CAI_CommanderAI_Data& aData, const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_UnitStatistics::TypeEntry* entry = aData.myUnitStatistics ? aData.myUnitStatistics->GetType(Unit::TypeId(aUnit)) : nullptr;
		return entry ? entry->myWeightedFirePower : 0.0f;
	}

	f32 locTypeStrength(const PL_CAI_CommanderAI_Data& aData, const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_UnitStatistics::TypeEntry* entry = aData.myUnitStatistics ? aData.myUnitStatistics->GetType(Unit::TypeId(aUnit)) : nullptr;
		return entry ? entry->myToughness : 0.0f;
	}

	// What the loops over pairs of units read of one unit, read once before
	// them: as the ratings see it, its kind in the pass's exchange table,
	// its fire power (and as the force comparison weighs it: infantry's
	// counts a sixth), its target class and the classes it can hit (bit c
	// for class c).
	struct PairUnit
	{
		PL_CAI_RatedUnit myRating;
		s32 myKind = 0;
		f32 myFirePower = 0.0f;
		f32 myComparedFirePower = 0.0f;
		s32 myTargetClass = PL_CAI_Type::TARGET_GROUND;
		u32 myHitClasses = 0;
	};

	template <typename Units>
	void locDescribePairUnits(const Units& someUnits, PL_CAI_ExchangeTable& someExchanges, std::vector<PairUnit>& somePairUnits)
	{
		somePairUnits.clear();
		somePairUnits.reserve(someUnits.size());
		for (const PL_CAI_GameUnit* unit : someUnits)
		{
			PairUnit& pairUnit = somePairUnits.emplace_back();
			pairUnit.myRating = PL_CAI_CombatRatings::Describe(*unit);
			pairUnit.myKind = someExchanges.GetKind(pairUnit.myRating);
			pairUnit.myFirePower = Unit::FirePower(*unit);
			const PL_CAI_Type* type = pairUnit.myRating.myType;
			pairUnit.myComparedFirePower =
				type && type->myMovementClass == PL_CAI_Type::MOVEMENT_INFANTRY ? pairUnit.myFirePower * locInfantryShare : pairUnit.myFirePower;
			pairUnit.myTargetClass = locTargetClass(*unit);
			for (s32 c = 0; c < PL_CAI_Type::NUM_TARGET_CLASSES; ++c)
			{
				if (locCanHit(*unit, c))
					pairUnit.myHitClasses |= 1u << c;
			}
		}
	}

	bool locCanHit(const PairUnit& aUnit, s32 aClass)
	{
		return aClass >= 0 && aClass < PL_CAI_Type::NUM_TARGET_CLASSES && (aUnit.myHitClasses & (1u << aClass)) != 0;
	}

	// The kinds a list of terms holds: bit k for kind k, every bit when a
	// kind is past 63.
	constexpr u64 locAllKinds = ~u64(0);

	// The damage aDefender deals to a unit of each kind of someKinds (by
	// kind) while that unit kills it.
	void locExchangesAgainst(PL_CAI_ExchangeTable& someExchanges, const PairUnit& aDefender, u64 someKinds, std::vector<f32>& someValues)
	{
		if (someKinds == locAllKinds)
			someExchanges.GetExchangeValuesAgainst(aDefender.myKind, aDefender.myRating.myHealth, someValues);
		else
			someExchanges.GetExchangeValuesAgainst(aDefender.myKind, aDefender.myRating.myHealth, someKinds, someValues);
	}

	// A unit of the other side as an exchange sum reads it: its kind, its
	// fire power as the sum weighs it, and the bit of its target class (none
	// for a class out of range, which no unit can hit).
	struct SumTerm
	{
		s32 myKind;
		f32 myFirePower;
		u32 myClassBit;
	};
	using SumTerms = std::array<std::vector<SumTerm>, PL_CAI_Type::NUM_TARGET_CLASSES>;
	// The kinds each class's terms hold (see locAllKinds): the only exchange
	// values a sum over those terms reads.
	using TermKinds = std::array<u64, PL_CAI_Type::NUM_TARGET_CLASSES>;

	// The units of a side that can hit each class (someTerms[c] for class c),
	// in the side's order, and their kinds (someKinds[c]); aComparedFlag:
	// their fire power as the force comparison weighs it.
	void locListSumTerms(const std::vector<PairUnit>& someUnits, bool aComparedFlag, SumTerms& someTerms, TermKinds& someKinds)
	{
		for (s32 c = 0; c < PL_CAI_Type::NUM_TARGET_CLASSES; ++c)
		{
			std::vector<SumTerm>& terms = someTerms[size_t(c)];
			u64 kinds = 0;
			terms.clear();
			terms.reserve(someUnits.size());
			for (const PairUnit& unit : someUnits)
			{
				if (!locCanHit(unit, c))
					continue;
				const s32 targetClass = unit.myTargetClass;
				const u32 classBit = targetClass >= 0 && targetClass < PL_CAI_Type::NUM_TARGET_CLASSES ? 1u << targetClass : 0u;
				terms.push_back({ unit.myKind, aComparedFlag ? unit.myComparedFirePower : unit.myFirePower, classBit });
				kinds |= unit.myKind < 64 ? u64(1) << unit.myKind : locAllKinds;
			}
			someKinds[size_t(c)] = kinds;
		}
	}

	// The exchanges of up to four units of one side with the listed units of
	// the other side each can hit (someHitClasses[l]), each term weighed by
	// its share anAgainst of that side's fire power; someByKind[l]: unit l's
	// exchange value with each kind. Lane l sums its own terms in the list's
	// order with the operations a single sum would use ((value x power) /
	// share, then added), so each figure is the one a unit summed alone gets,
	// to the bit. The four sums go side by side: the terms' additions wait on
	// each other, four sums at once wait no longer than one.
	[[gnu::noinline]] void locSumExchanges(const std::vector<SumTerm>& someTerms, const f32* const someByKind[4], const u32 someHitClasses[4], f32 anAgainst,
		f32 someSums[4])
	{
#if defined(__SSE2__)
		const __m128 against = _mm_set1_ps(anAgainst);
		const __m128i hitClasses = _mm_loadu_si128(reinterpret_cast<const __m128i*>(someHitClasses));
		__m128 sums = _mm_setzero_ps();
		for (const SumTerm& term : someTerms)
		{
			const size_t kind = size_t(term.myKind);
			const __m128 values = _mm_set_ps(someByKind[3][kind], someByKind[2][kind], someByKind[1][kind], someByKind[0][kind]);
			const __m128 terms = _mm_div_ps(_mm_mul_ps(values, _mm_set1_ps(term.myFirePower)), against);
			// A lane whose unit cannot hit the term's class keeps its sum.
			const __m128 keep = _mm_castsi128_ps(
				_mm_cmpeq_epi32(_mm_and_si128(hitClasses, _mm_set1_epi32(s32(term.myClassBit))), _mm_setzero_si128()));
			sums = _mm_or_ps(_mm_and_ps(keep, sums), _mm_andnot_ps(keep, _mm_add_ps(sums, terms)));
		}
		_mm_storeu_ps(someSums, sums);
#else
		for (s32 l = 0; l < 4; ++l)
		{
			f32 sum = 0.0f;
			for (const SumTerm& term : someTerms)
			{
				if ((term.myClassBit & someHitClasses[l]) != 0)
					sum += someByKind[l][size_t(term.myKind)] * term.myFirePower / anAgainst;
			}
			someSums[l] = sum;
		}
#endif
	}

	// The exchange sums of a side's units (GetFigure(j) for someUnits[j]):
	// each over the other side's terms of the unit's class, weighed by that
	// class's share of the other side's fire power. Units alike (kind and
	// health) take the figure the first of them got. Worked out four units
	// of a class at a time.
	class ExchangeSums
	{
	public:
		// aClassOf(j): the class whose terms unit j is summed over, -1 for a
		// unit that takes no figure.
		template <typename ClassOf>
		void Fill(const std::vector<PairUnit>& someUnits, ClassOf&& aClassOf, const SumTerms& someTerms, const TermKinds& someKinds,
			const f32 someAgainst[PL_CAI_Type::NUM_TARGET_CLASSES], PL_CAI_ExchangeTable& someExchanges)
		{
			myFigures.assign(someUnits.size(), 0.0f);
			myCopies.clear();
			for (std::vector<std::pair<s32, u32>>& firsts : myFirsts)
				firsts.clear();
			for (std::vector<u32>& pending : myPending)
				pending.clear();
			for (size_t j = 0; j < someUnits.size(); ++j)
			{
				const s32 c = aClassOf(j);
				if (c < 0 || c >= PL_CAI_Type::NUM_TARGET_CLASSES)
					continue;
				const u32 first = PrivFirstAlike(someUnits[j], u32(j));
				if (first == u32(j))
					myPending[size_t(c)].push_back(first);
				else
					myCopies.emplace_back(u32(j), first);
			}
			for (s32 c = 0; c < PL_CAI_Type::NUM_TARGET_CLASSES; ++c)
			{
				const std::vector<u32>& pending = myPending[size_t(c)];
				for (size_t start = 0; start < pending.size(); start += 4)
				{
					const size_t lanes = std::min<size_t>(4, pending.size() - start);
					const f32* byKind[4];
					u32 hitClasses[4] = {};
					for (size_t l = 0; l < lanes; ++l)
					{
						const PairUnit& unit = someUnits[pending[start + l]];
						locExchangesAgainst(someExchanges, unit, someKinds[size_t(c)], myByKind[l]);
						byKind[l] = myByKind[l].data();
						hitClasses[l] = unit.myHitClasses;
					}
					// The lanes left over sum nothing (no class to hit).
					for (size_t l = lanes; l < 4; ++l)
						byKind[l] = byKind[0];
					f32 sums[4];
					locSumExchanges(someTerms[size_t(c)], byKind, hitClasses, someAgainst[c], sums);
					for (size_t l = 0; l < lanes; ++l)
						myFigures[pending[start + l]] = sums[l];
				}
			}
			for (const std::pair<u32, u32>& copy : myCopies)
				myFigures[copy.first] = myFigures[copy.second];
		}
		f32 GetFigure(size_t anIndex) const { return myFigures[anIndex]; }

	private:
		// The index of the first unit listed with aUnit's kind and health
		// (anIndex, listed now, when it is the first).
		u32 PrivFirstAlike(const PairUnit& aUnit, u32 anIndex)
		{
			const size_t kind = size_t(aUnit.myKind);
			if (kind >= myFirsts.size())
				myFirsts.resize(kind + 1);
			std::vector<std::pair<s32, u32>>& firsts = myFirsts[kind];
			const s32 health = aUnit.myRating.myHealth;
			for (const std::pair<s32, u32>& known : firsts)
			{
				if (known.first == health)
					return known.second;
			}
			firsts.emplace_back(health, anIndex);
			return anIndex;
		}

		std::vector<f32> myFigures;
		std::vector<std::vector<std::pair<s32, u32>>> myFirsts;
		std::array<std::vector<u32>, PL_CAI_Type::NUM_TARGET_CLASSES> myPending;
		std::vector<std::pair<u32, u32>> myCopies;
		std::array<std::vector<f32>, 4> myByKind;
	};

	// Which units a list holds, by unit id: a unit is listed once however
	// often it is added. A unit whose id is outside the slots, or whose slot
	// holds another unit of the same id, is looked for in the list itself.
	class UnitSet
	{
	public:
		// True when aUnit was not in someListed (it is marked now).
		bool Add(const PL_CAI_GameUnit* aUnit, const std::vector<const PL_CAI_GameUnit*>& someListed)
		{
			const size_t id = size_t(Unit::Id(*aUnit));
			if (id < mySlots.size() && (!mySlots[id] || mySlots[id] == aUnit))
			{
				const bool newFlag = !mySlots[id];
				mySlots[id] = aUnit;
				return newFlag;
			}
			return std::find(someListed.begin(), someListed.end(), aUnit) == someListed.end();
		}
		void Remove(const PL_CAI_GameUnit* aUnit)
		{
			const size_t id = size_t(Unit::Id(*aUnit));
			if (id < mySlots.size() && mySlots[id] == aUnit)
				mySlots[id] = nullptr;
		}

	private:
		std::array<const PL_CAI_GameUnit*, PL_CAI_GameObjectContainer::ourNumUnitSlots> mySlots = {};
	};

	// A unit in cover (infantry or a unit of movement class 3 on a cover
	// cell) counts 1.5; the commander data keeps no cover layer yet.
	f32 locCover(const PL_CAI_GameUnit& aUnit)
	{
		(void)aUnit;
		return 1.0f;
	}

	// How little the enemy knows of the bot near a position: the scout
	// map's mean within 100 against its full value.
	f32 locAwareness(const PL_CAI_CommanderAI_Data& aData, const QC_Vector3f& aPosition)
	{
		const PL_CAI_ScoutMap* map = aData.myScoutMap.get();
		if (!map)
			return PL_CAI_Platoon::AwarenessFactor(0.0f, 0.0f);
		return PL_CAI_Platoon::AwarenessFactor(map->GetFullValue(), map->GetAverage(aPosition.x, aPosition.z, 100.0f));
	}

	// Whether (x, z) lies within one of the circles (on the rim counts).
	bool locInsideCircle(const std::vector<PL_CAI_ForbiddenCircles::Centre>& someCentres, const std::vector<f32>& someRadii, f32 anX, f32 aZ)
	{
		for (size_t i = 0; i < someCentres.size() && i < someRadii.size(); ++i)
		{
			const f32 dx = someCentres[i].myX - anX;
			const f32 dz = someCentres[i].myZ - aZ;
			if (std::sqrt(dx * dx + dz * dz) <= someRadii[i])
				return true;
		}
		return false;
	}
}

f32 PL_CAI_Platoon::AwarenessFactor(f32 aFullValue, f32 anAverage)
{
	// Without a full value the scout map tells nothing: full awareness.
	if (!(aFullValue > 0.0f))
		return 1.0f;
	return (aFullValue - anAverage) / aFullValue;
}

void PL_CAI_Platoon::AnalyzeEnemies(TroopRequest& anAnalysis) const
{
	for (s32 c = 0; c < 4; ++c)
	{
		anAnalysis.myNeededDamageVsTargetingType[c] = 0.0f;
		anAnalysis.myOpponentDamageVsTargetingType[c] = 0.0f;
	}
	if (myMissionId == NO_MISSION)
		return;
	// Each unit once, in the order first met.
	std::vector<const PL_CAI_GameUnit*> enemies;
	enemies.reserve(myCommanderData->myRememberedEnemies.size() + myCommanderData->myVisibleEnemies.size());
	UnitSet listed;
	for (const std::vector<PL_CAI_GameUnit*>* list : { &myCommanderData->myRememberedEnemies, &myCommanderData->myVisibleEnemies })
	{
		for (const PL_CAI_GameUnit* unit : *list)
		{
			if (listed.Add(unit, enemies))
				enemies.push_back(unit);
		}
	}
	f32 total = 0.0f;
	for (const PL_CAI_GameUnit* enemy : enemies)
	{
		const f32 v = locTypeFirePower(*myCommanderData, *enemy);
		if (v < -0.1f || v > 500.0f)
		{
			// Unit types are known by their name hashes.
			const PL_CAI_Type* type = Unit::Type(*enemy);
			char name[16];
			std::snprintf(name, sizeof(name), "%08x", type && type->myUnitType ? type->myUnitType->GetNameHash() : 0u);
			QC_LOG("GetFire power returns bad value for: %s, firepower: %f", name, double(v));
		}
		total += v;
		for (s32 c = 0; c < NUM_TARGET_CLASSES; ++c)
		{
			if (locCanHit(*enemy, c))
				anAnalysis.myOpponentDamageVsTargetingType[c] += v;
		}
	}
	for (const PL_CAI_GameUnit* enemy : enemies)
	{
		const s32 c = locTargetClass(*enemy);
		if (c >= 0 && c < NUM_TARGET_CLASSES)
			anAnalysis.myNeededDamageVsTargetingType[c] += std::max(f32(Unit::Health(*enemy)), 0.1f) * locTypeStrength(*myCommanderData, *enemy);
	}
	// Entry 3 is the enemy's total fire power.
	anAnalysis.myOpponentDamageVsTargetingType[3] = total;
}

void PL_CAI_Platoon::AssesSituation()
{
	if (myMissionPosts)
	{
		if (const PL_CAI_PostList* assigned = myMissionPosts->FindList(MissionPost::KEY_ASSIGNED_MISSION))
		{
			for (const MissionPost& post : assigned->myPosts)
			{
				if (post.myMission.myMissionId == myMission.myMissionId)
				{
					myMission = post.myMission;
					break;
				}
			}
		}
	}
	if (myMission.myTargetType == TARGET_ENEMY_GROUP)
	{
		std::vector<u16> ids;
		const s32 count = std::clamp(myMission.myTargetUnitCount, 0, s32(PL_CAI_Mission::MAX_TARGET_UNITS));
		for (s32 i = 0; i < count; ++i)
		{
			if (myMission.myTargetUnitIds[i] >= 0 && myMission.myTargetUnitIds[i] < MAX_UNIT_ID)
				ids.push_back(u16(myMission.myTargetUnitIds[i]));
		}
		const PL_CAI_EnemyGroup* group = ids.empty() ? nullptr : myCommanderData->FindEnemyGroupTouchingUnits(ids);
		if (!group)
		{
			QC_LOG("**** Mission type: %i", myMission.myMissionType);
			QC_LOG("**** AI Role Id: %i, TVNO role id: %i", myCommanderData->GetAIRoleType(), s32(myCommanderData->GetSetup().myRole));
		}
		else
		{
			// The mission holds at most 180 ids: a larger group is cut.
			const std::vector<const PL_CAI_GameUnit*>& units = group->GetUnits();
			if (units.size() > size_t(PL_CAI_Mission::MAX_TARGET_UNITS))
				QC_ERROR("PL_CAI_Platoon::AssesSituation(): enemy group of %d units, the mission keeps the first %d", s32(units.size()),
					s32(PL_CAI_Mission::MAX_TARGET_UNITS));
			const s32 kept = std::min(s32(units.size()), s32(PL_CAI_Mission::MAX_TARGET_UNITS));
			for (s32 i = 0; i < kept; ++i)
				myMission.myTargetUnitIds[i] = s16(Unit::Id(*units[size_t(i)]));
			myMission.myTargetUnitCount = kept;
		}
	}
	myEvaluation = EvaluateMission(myMission);
}

void PL_CAI_Platoon::FindEnemiesInRange()
{
	// What the tests read of each member, read once for every enemy: its
	// position, its reach (1.5 x view range, 1.5 x and 1 x its best
	// shooter's range) and the classes it can hit (bit c for class c).
	struct Member
	{
		QC_Vector3f myPosition;
		f32 myNearView;
		f32 myNearShooter;
		f32 myShooterRange;
		u32 myHitClasses;
	};
	std::vector<Member> members;
	members.reserve(myUnits.size());
	for (const PL_CAI_GameUnit* own : myUnits)
	{
		u32 hitClasses = 0;
		for (s32 c = 0; c < PL_CAI_Type::NUM_TARGET_CLASSES; ++c)
		{
			if (locCanHit(*own, c))
				hitClasses |= 1u << c;
		}
		const f32 shooterRange = locShooterRange(*own);
		members.push_back({ Unit::Position(*own), 1.5f * locViewRange(*own), 1.5f * shooterRange, shooterRange, hitClasses });
	}
	const auto canHit = [](const Member& aMember, s32 aClass) {
		return aClass >= 0 && aClass < PL_CAI_Type::NUM_TARGET_CLASSES && (aMember.myHitClasses & (1u << aClass)) != 0;
	};
	myEnemiesNearPreviousCount = s32(myEnemiesNear.size());
	myEnemiesNear.clear();
	// An enemy is near when it lies within a member's near view (or, for a
	// visible enemy, its shooter's reach) or the member within the enemy's.
	const auto noteIfNear = [&](PL_CAI_GameUnit* anEnemy, bool aVisibleFlag) {
		const QC_Vector3f e = Unit::Position(*anEnemy);
		const f32 enemyView = 1.5f * locViewRange(*anEnemy);
		const f32 enemyShooter = 1.1f * locShooterRange(*anEnemy);
		const s32 enemyClass = locTargetClass(*anEnemy);
		for (const Member& own : members)
		{
			const f32 d = locDistance3D(e, own.myPosition);
			if (d < own.myNearView || (aVisibleFlag && d < own.myNearShooter) || d < enemyView || d < enemyShooter)
			{
				if (canHit(own, enemyClass))
					myEnemiesNear.push_back(anEnemy);
				break;
			}
		}
	};
	// A visible enemy inside a carrier or a building is skipped by both
	// passes over the visible enemies.
	std::vector<u8> containedVisible(myCommanderData->myVisibleEnemies.size());
	for (size_t i = 0; i < myCommanderData->myVisibleEnemies.size(); ++i)
	{
		PL_CAI_GameUnit* enemy = myCommanderData->myVisibleEnemies[i];
		containedVisible[i] = Unit::IsContained(*enemy) ? 1 : 0;
		if (!containedVisible[i])
			noteIfNear(enemy, true);
	}
	for (PL_CAI_GameUnit* enemy : myCommanderData->myRememberedEnemies)
	{
		if (!Unit::IsContained(*enemy))
			noteIfNear(enemy, false);
	}
	// In fire range: in reach and in sight (the game's sight test for the
	// AI, from the enemy raised by 0.475 of its unit type's radius to the
	// own unit raised by 1; without a game, reach alone decides).
	myEnemiesInFireRange.clear();
	PLCO_IGame* game = myGameWrapper ? myGameWrapper->GetGame() : nullptr;
	for (size_t i = 0; i < myCommanderData->myVisibleEnemies.size(); ++i)
	{
		PL_CAI_GameUnit* enemy = myCommanderData->myVisibleEnemies[i];
		if (containedVisible[i])
			continue;
		const QC_Vector3f e = Unit::Position(*enemy);
		const PL_CAI_Type* enemyType = Unit::Type(*enemy);
		const f32 raise = 0.475f * (enemyType && enemyType->myUnitType ? enemyType->myUnitType->GetRadius() : 0.0f);
		const s32 enemyClass = locTargetClass(*enemy);
		for (const Member& own : members)
		{
			const QC_Vector3f& u = own.myPosition;
			if (!canHit(own, enemyClass) || !(locDistance3D(e, u) < own.myShooterRange))
				continue;
			if (game && !game->LosTestForAI(e.x, e.y + raise, e.z, u.x, u.y + 1.0f, u.z, -1, -1))
				continue;
			myEnemiesInFireRange.push_back(enemy);
			break;
		}
	}
}

bool PL_CAI_Platoon::CompareForces(const std::vector<PL_CAI_GameUnit*>& someOwn, const std::vector<PL_CAI_GameUnit*>& someEnemies, f32 anOwnResult[3],
	f32 anEnemyResult[3]) const
{
	const auto firePower = [](const PairUnit& aUnit) { return aUnit.myComparedFirePower; };
	PL_CAI_ExchangeTable exchanges(myCommanderData->myUnitStatistics);
	std::vector<PairUnit> own;
	std::vector<PairUnit> enemies;
	locDescribePairUnits(someOwn, exchanges, own);
	locDescribePairUnits(someEnemies, exchanges, enemies);
	ExchangeSums sums;
	f32 enemyAgainst[3] = {};
	f32 ownAgainst[3] = {};
	for (s32 c = 0; c < NUM_TARGET_CLASSES; ++c)
	{
		for (const PairUnit& e : enemies)
		{
			if (locCanHit(e, c))
				enemyAgainst[c] += firePower(e);
		}
		for (const PairUnit& u : own)
		{
			if (locCanHit(u, c))
				ownAgainst[c] += firePower(u);
		}
		anOwnResult[c] = 0.0f;
		anEnemyResult[c] = 0.0f;
	}
	// A unit's exchange with the other side's units that can hit its class,
	// each weighed by its share of the side's fire power against the class.
	SumTerms ownTerms;
	SumTerms enemyTerms;
	TermKinds ownKinds;
	TermKinds enemyKinds;
	locListSumTerms(own, true, ownTerms, ownKinds);
	locListSumTerms(enemies, true, enemyTerms, enemyKinds);
	// The class a unit is summed in, -1 for none (its class is out of range,
	// or nothing of the other side can hit it: its fire power stands).
	const auto summedClass = [](const PairUnit& aUnit, const f32 someOtherAgainst[3]) {
		const s32 c = aUnit.myTargetClass;
		return c >= 0 && c < NUM_TARGET_CLASSES && someOtherAgainst[c] > 0.0f ? c : -1;
	};
	s32 ownCount[3] = {};
	s32 enemyCount[3] = {};
	sums.Fill(own, [&](size_t j) { return summedClass(own[j], enemyAgainst); }, enemyTerms, enemyKinds, enemyAgainst, exchanges);
	for (size_t j = 0; j < own.size(); ++j)
	{
		const PairUnit& u = own[j];
		const s32 c = u.myTargetClass;
		if (c < 0 || c >= NUM_TARGET_CLASSES)
			continue;
		f32 d = enemyAgainst[c] > 0.0f ? sums.GetFigure(j) : firePower(u);
		d *= locCover(*someOwn[j]);
		anOwnResult[c] += d;
		if (d > 0.0f)
			++ownCount[c];
	}
	sums.Fill(enemies, [&](size_t i) { return summedClass(enemies[i], ownAgainst); }, ownTerms, ownKinds, ownAgainst, exchanges);
	for (size_t i = 0; i < enemies.size(); ++i)
	{
		const PairUnit& e = enemies[i];
		const s32 c = e.myTargetClass;
		if (c < 0 || c >= NUM_TARGET_CLASSES)
			continue;
		const f32 a = locAwareness(*myCommanderData, Unit::Position(*someEnemies[i]));
		f32 d = ownAgainst[c] > 0.0f ? sums.GetFigure(i) : firePower(e);
		if (a > 0.0f)
			d *= a;
		d *= locCover(*someEnemies[i]);
		anEnemyResult[c] += d;
		if (d > 0.0f)
			++enemyCount[c];
	}
	for (s32 c = 0; c < NUM_TARGET_CLASSES; ++c)
		anOwnResult[c] = f32(ownCount[c] + 1) / f32(enemyCount[c] + 1) * anOwnResult[c];
	return true;
}

f32 PL_CAI_Platoon::TargetForces(const PL_CAI_Mission& aMission, f32& anEnemyStrength) const
{
	std::vector<PL_CAI_GameUnit*> own = myUnits;
	std::vector<PL_CAI_GameUnit*> enemies;
	bool centreFlag = false;
	QC_Vector3f centre(0.0f, 0.0f, 0.0f);
	if (aMission.myTargetType == TARGET_ZONE)
	{
		if (const PL_CAI_Zone* zone = Unit::FindZone(*myCommanderData, aMission.myTargetId); zone && !zone->myPerimeterPoints.empty())
		{
			for (const PL_CAI_PerimeterPoint& area : zone->myPerimeterPoints)
			{
				centre.x += area.myPosition.x;
				centre.z += area.myPosition.z;
			}
			centre.x /= f32(zone->myPerimeterPoints.size());
			centre.z /= f32(zone->myPerimeterPoints.size());
			centreFlag = true;
		}
	}
	else if (aMission.myTargetType == TARGET_POSITION)
	{
		centre = QC_Vector3f(aMission.myTargetPosition[0], 0.0f, aMission.myTargetPosition[1]);
		centreFlag = true;
	}
	else if (aMission.myTargetType == TARGET_REQUEST_AREAS)
	{
		std::vector<QC_Vector3f> positions;
		f32 radius = 0.0f;
		GetTargetPositions(aMission, positions, radius);
		if (!positions.empty())
		{
			centre = positions.front();
			centreFlag = true;
		}
	}
	if (centreFlag)
	{
		for (PL_CAI_GameUnit* ally : myCommanderData->myTeammateUnits)
		{
			if (PL_CAI_Distance2D(Unit::Position(*ally), centre) < locTargetRadius)
				own.push_back(ally);
		}
		for (const std::vector<PL_CAI_GameUnit*>* list : { &myCommanderData->myVisibleEnemies, &myCommanderData->myRememberedEnemies })
		{
			for (PL_CAI_GameUnit* enemy : *list)
			{
				if (PL_CAI_Distance2D(Unit::Position(*enemy), centre) < locTargetRadius)
					enemies.push_back(enemy);
			}
		}
	}
	else if (aMission.myTargetType == TARGET_ENEMY_GROUP && (aMission.myMissionType == MISSION_ATTACK || aMission.myMissionType == MISSION_BACKUP))
	{
		const s32 count = std::clamp(aMission.myTargetUnitCount, 0, s32(PL_CAI_Mission::MAX_TARGET_UNITS));
		for (s32 i = 0; i < count; ++i)
		{
			if (PL_CAI_GameUnit* enemy = Unit::FindAnyUnit(*myCommanderData, aMission.myTargetUnitIds[i]))
				enemies.push_back(enemy);
		}
	}
	f32 ownResult[3];
	f32 enemyResult[3];
	(void)CompareForces(own, enemies, ownResult, enemyResult);
	anEnemyStrength = enemyResult[0] + enemyResult[1] + enemyResult[2];
	return ownResult[0] + ownResult[1] + ownResult[2];
}

void PL_CAI_Platoon::AssessEnemyGroups(const std::vector<s32>& someRequestedUnitIds, std::vector<PL_CAI_DangerRecord>& someDangerRecords)
{
	std::vector<DangerPoint> points;
	const f32 margin = 0.0f;
	// The same few unit kinds meet in every group: their fire power against
	// each other is worked out once for the whole assessment.
	PL_CAI_ExchangeTable exchanges(myCommanderData->myUnitStatistics);
	std::vector<PairUnit> memberUnits;
	std::vector<PairUnit> friendUnits;
	SumTerms memberTerms;
	SumTerms friendTerms;
	TermKinds memberKinds;
	TermKinds friendKinds;
	ExchangeSums friendSums;
	ExchangeSums memberSums;
	std::vector<const PL_CAI_GameUnit*> friends;
	UnitSet friendSet;
	// The requested units, sorted for the look-ups.
	std::vector<s32> requested(someRequestedUnitIds);
	std::sort(requested.begin(), requested.end());
	// What the nearness test reads of the teammates' units and the other
	// platoons' units, in the order they are tested, read once for every
	// group: the position, and the reach (the type's radius plus the best
	// shooter's range) the test adds the group's radius to.
	struct NearUnit
	{
		const PL_CAI_GameUnit* myUnit;
		QC_Vector3f myPosition;
		f32 myReach;
	};
	const auto describeNear = [](const PL_CAI_GameUnit* aUnit) {
		const PL_CAI_Type* type = Unit::Type(*aUnit);
		const f32 radius = type && type->myUnitType ? type->myUnitType->GetRadius() : 0.0f;
		return NearUnit{ aUnit, Unit::Position(*aUnit), radius + locShooterRange(*aUnit) };
	};
	std::vector<NearUnit> nearUnits;
	for (const PL_CAI_GameUnit* ally : myCommanderData->myTeammateUnits)
		nearUnits.push_back(describeNear(ally));
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : myCommanderData->myPlatoons)
	{
		if (platoon.get() == this)
			continue;
		for (const PL_CAI_GameUnit* unit : platoon->myUnits)
			nearUnits.push_back(describeNear(unit));
	}
	for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : myCommanderData->myEnemyGroups)
	{
		const std::vector<const PL_CAI_GameUnit*>& members = group->GetUnits();
		const PL_CAI_EnemyGroup::Circle circle = group->GroupCircle();
		const QC_Vector3f centre(circle.myX, 0.0f, circle.myZ);
		const f32 view = group->GroupViewRange();

		for (const PL_CAI_GameUnit* listed : friends)
			friendSet.Remove(listed);
		friends.clear();
		const auto addFriend = [&friends, &friendSet](const PL_CAI_GameUnit* aUnit) {
			if (friendSet.Add(aUnit, friends))
				friends.push_back(aUnit);
		};
		for (const NearUnit& near : nearUnits)
		{
			const f32 d = PL_CAI_Distance2D(near.myPosition, centre);
			if (d < near.myReach + circle.myRadius || d < 2.0f * margin + view + circle.myRadius + 50.0f)
				addFriend(near.myUnit);
		}
		for (const PL_CAI_GameUnit* ally : myCommanderData->myTeammateUnits)
		{
			if (std::binary_search(requested.begin(), requested.end(), Unit::Id(*ally)))
				addFriend(ally);
		}
		for (const PL_CAI_GameUnit* unit : myUnits)
			addFriend(unit);

		f32 ratios[3] = {};
		u8 unengaged = 0;
		const f32 awareness = locAwareness(*myCommanderData, centre);
		locDescribePairUnits(members, exchanges, memberUnits);
		locDescribePairUnits(friends, exchanges, friendUnits);
		locListSumTerms(memberUnits, false, memberTerms, memberKinds);
		locListSumTerms(friendUnits, false, friendTerms, friendKinds);
		for (s32 c = 0; c < NUM_TARGET_CLASSES; ++c)
		{
			f32 memberPower = 0.0f;
			f32 friendPower = 0.0f;
			for (const PairUnit& e : memberUnits)
			{
				if (locCanHit(e, c))
					memberPower += e.myFirePower;
			}
			for (const PairUnit& u : friendUnits)
			{
				if (locCanHit(u, c))
					friendPower += u.myFirePower;
			}
			// Each side's units that can hit the class, summed over the
			// other side's units of the class when that side has fire power
			// against it.
			f32 memberAgainst[3] = {};
			f32 friendAgainst[3] = {};
			memberAgainst[c] = memberPower;
			friendAgainst[c] = friendPower;
			friendSums.Fill(friendUnits, [&](size_t j) { return memberPower > 0.0f && locCanHit(friendUnits[j], c) ? c : -1; }, memberTerms,
				memberKinds, memberAgainst, exchanges);
			memberSums.Fill(memberUnits, [&](size_t i) { return friendPower > 0.0f && locCanHit(memberUnits[i], c) ? c : -1; }, friendTerms,
				friendKinds, friendAgainst, exchanges);
			f32 score = 0.0f;
			s32 friendCount = 0;
			for (size_t j = 0; j < friendUnits.size(); ++j)
			{
				const PairUnit& u = friendUnits[j];
				if (!locCanHit(u, c))
					continue;
				f32 d = memberPower > 0.0f ? friendSums.GetFigure(j) : u.myFirePower;
				d *= locCover(*friends[j]);
				score += d;
				if (d > 0.0f)
					++friendCount;
			}
			f32 enemyScore = 0.0f;
			s32 memberCount = 0;
			for (size_t i = 0; i < memberUnits.size(); ++i)
			{
				const PairUnit& e = memberUnits[i];
				if (!locCanHit(e, c))
					continue;
				++memberCount;
				const f32 d = friendPower > 0.0f ? memberSums.GetFigure(i) : e.myFirePower;
				enemyScore += locCover(*members[i]) * awareness * d;
			}
			const f32 ratio = f32(friendCount + 1) / f32(memberCount + 1) * score / (2.0f * enemyScore + 1.0f);
			myClassStrengthRatios[c] = KeepRatio(myClassStrengthRatios[c], ratio);
			ratios[c] = myClassStrengthRatios[c];
			if (myClassStrengthRatios[c] < myMission.myOrderPriority * myPlatoonEngageSucessProbability * myMission.myDesperationFactor)
				unengaged = u8(unengaged | (1 << c));
		}
		PL_CAI_EnemyGroup::Assessment assessment;
		for (s32 c = 0; c < NUM_TARGET_CLASSES; ++c)
			assessment.myRatios[c] = ratios[c];
		assessment.myPlatoonId = myId;
		group->myAssessments.push_back(assessment);

		if (unengaged == 0)
			continue;
		for (const PL_CAI_GameUnit* e : members)
		{
			const f32 range = locShooterRange(*e);
			const f32 eview = locViewRange(*e);
			const QC_Vector3f p = Unit::Position(*e);
			points.push_back({ p.x, p.z, eview < range ? eview : range, unengaged, true });
		}
		const PL_CAI_EnemyGroup::Heading heading = group->GroupHeading();
		for (s32 c = 0; c < NUM_TARGET_CLASSES; ++c)
		{
			if (unengaged & (1 << c))
				someDangerRecords.push_back({ centre.x, 0.0f, centre.z, view + circle.myRadius, c, group->GroupMeanSpeed(), heading.mySin, heading.myCos });
		}
	}
	MergeDangerPoints(points);
	for (const DangerPoint& point : points)
	{
		if (!point.myAliveFlag)
			continue;
		// The danger layers the path costs read come with the commander's
		// position map; the first set of forbidden circles is filled here.
		for (s32 c = 0; c < NUM_TARGET_CLASSES; ++c)
		{
			if (point.myClasses & (1 << c))
				AddFrameCircle(*myInfluenceMap, c, QC_Vector3f(point.myX, 0.0f, point.myZ), 2.0f * margin + point.myRadius);
		}
	}
}

bool PL_CAI_Platoon::IsForbidden(s32 aTargetClass, f32 anX, f32 aZ) const
{
	if (aTargetClass < 0 || aTargetClass >= NUM_TARGET_CLASSES)
		return false;
	const PL_CAI_ForbiddenCircles& circles = myCommanderData->myForbiddenCircles;
	return IsForbiddenInFirstSet(aTargetClass, anX, aZ) ||
		locInsideCircle(circles.myLastingCentres[aTargetClass], circles.myLastingRadii[aTargetClass], anX, aZ);
}

bool PL_CAI_Platoon::IsForbiddenInFirstSet(s32 aTargetClass, f32 anX, f32 aZ) const
{
	if (aTargetClass < 0 || aTargetClass >= NUM_TARGET_CLASSES)
		return false;
	const PL_CAI_ForbiddenCircles& circles = myCommanderData->myForbiddenCircles;
	return locInsideCircle(circles.myFrameCentres[aTargetClass], circles.myFrameRadii[aTargetClass], anX, aZ);
}

f32 PL_CAI_Platoon::GetFirePowerSum() const
{
	f32 sum = 0.0f;
	for (const PL_CAI_GameUnit* unit : myUnits)
		sum += Unit::FirePower(*unit);
	return sum;
}

f32 PL_CAI_Platoon::GetMeanSquaredFirePower() const
{
	if (myUnits.empty())
		return 0.0f;
	f32 sum = 0.0f;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		const f32 f = Unit::FirePower(*unit);
		sum += f * f;
	}
	return sum / f32(myUnits.size());
}

f32 PL_CAI_Platoon::GetBallisticFirePower(f32 aRange) const
{
	f32 sum = 0.0f;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		const PL_CAI_Type* type = Unit::Type(*unit);
		if (type && type->myHasBallisticShooterFlag && locShooterRange(*unit) >= aRange)
			sum += Unit::FirePower(*unit);
	}
	return sum;
}

f32 PL_CAI_Platoon::GetMissionFirePower(const PL_CAI_Mission& aMission) const
{
	f32 sum = 0.0f;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		if (!Unit::IsReserved(*unit))
			sum += Unit::FirePower(*unit);
	}
	if (aMission.myIsObjective)
	{
		for (const PL_CAI_GameUnit* unit : myCommanderData->myOwnUnits)
		{
			if (Unit::IsReserved(*unit) && Unit::ReservedObjective(*unit) == aMission.myObjectiveName)
				sum += Unit::FirePower(*unit);
		}
	}
	return sum;
}

f32 PL_CAI_Platoon::GetAlliedFirePowerNearTarget(const PL_CAI_Mission& aMission) const
{
	QC_Vector3f target(0.0f, 0.0f, 0.0f);
	if (aMission.myTargetType == TARGET_ZONE)
	{
		if (const PL_CAI_Zone* zone = Unit::FindZone(*myCommanderData, aMission.myTargetId))
			target = zone->myPosition;
	}
	else if (aMission.myTargetType == TARGET_POSITION)
		target = QC_Vector3f(aMission.myTargetPosition[0], 0.0f, aMission.myTargetPosition[1]);
	f32 sum = 0.0f;
	for (const PL_CAI_GameUnit* ally : myCommanderData->myTeammateUnits)
	{
		if (PL_CAI_Distance2D(Unit::Position(*ally), target) < locTargetRadius)
			sum += Unit::FirePower(*ally);
	}
	return sum;
}

QC_Vector3f PL_CAI_Platoon::GetFirePowerCentre(f32& aTotal) const
{
	QC_Vector3f centre(0.0f, 0.0f, 0.0f);
	aTotal = 0.0f;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		const f32 f = Unit::FirePower(*unit);
		const QC_Vector3f p = Unit::Position(*unit);
		centre.x += f * p.x;
		centre.y += f * p.y;
		centre.z += f * p.z;
		aTotal += f;
	}
	if (aTotal > 0.0f)
	{
		centre.x /= aTotal;
		centre.y /= aTotal;
		centre.z /= aTotal;
	}
	return centre;
}

bool PL_CAI_Platoon::GetFirePowerCentreAndRadius(QC_Vector3f& aCentre, f32& aRadius) const
{
	aCentre = QC_Vector3f(0.0f, 0.0f, 0.0f);
	aRadius = 0.0f;
	if (myUnits.empty())
		return false;
	f32 total = 0.0f;
	f32 minX = 1.0e30f, minZ = 1.0e30f, maxX = -1.0e30f, maxZ = -1.0e30f;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		const f32 f = std::max(Unit::FirePower(*unit), 1.0f);
		const QC_Vector3f p = Unit::Position(*unit);
		aCentre.x += f * p.x;
		aCentre.z += f * p.z;
		total += f;
		minX = std::min(minX, p.x);
		maxX = std::max(maxX, p.x);
		minZ = std::min(minZ, p.z);
		maxZ = std::max(maxZ, p.z);
	}
	aCentre.x /= total;
	aCentre.z /= total;
	const f32 halfX = (maxX - minX) * 0.5f;
	const f32 halfZ = (maxZ - minZ) * 0.5f;
	aRadius = std::sqrt(halfZ * halfZ + halfX * halfX);
	return true;
}

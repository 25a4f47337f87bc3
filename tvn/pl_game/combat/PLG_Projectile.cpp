/*
 * Flies one shot and carries out its effects where it ends. After Init, each Update moves the shot
 * a step, searches that step for a hit and, on a hit or at the end of the flight, runs the block's
 * entries through ExecuteDeathParasites. Blast entries go on to Explode, which damages units,
 * objects and trees and then tells the players; direct hits and blasts meet in ApplyDamage. Team,
 * origin and blast speed are kept in the projectile for all its effects. The searches fill shared
 * scratch lists, so one user must be done with a list before the next asks for it.
 */
#include "PLG_Projectile.h"

#include "Ice.h"
#include "PLCO_DamageModel.h"
#include "PLCO_IPlayer.h"
#include "PLCO_Map.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_ProjectileMover.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_CloudContainer.h"
#include "PLG_IBlastListener.h"
#include "PLG_MatchContext.h"
#include "PLG_ObjectGrid.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Matrix33.h"
#include "QI_Time.h"
#include "TVNG_AgentContainer.h"
#include "TVNG_GameObject_Forest.h"
#include "TVNG_NavMeshManager.h"
#include "TVNG_NukeGroundEffectManager.h"
#include "TVNG_PropContainer.h"
#include "TVNG_Python.h"
#include "TVNG_SpeedTreeContainer.h"
#include "TVNO_StateManager.h"

#include <algorithm>
#include <cmath>

namespace
{
	// -1: not read yet; else 0 or 1.
	s32 locBlastTest = -1;

	// Units within this of a blast are always looked at; those within
	// ourStateInputRange get the state input, and the break flag reaches
	// objects within ourBreakRange.
	constexpr f32 locMinUnitSearch = 20.0f;
	constexpr f32 locStateInputRange = 10.0f;
	constexpr s32 locBlastStateInput = 5;
	constexpr f32 locBreakRange = 40.0f;
	// Heights above the blast from which its way to an object is tested.
	constexpr f32 locGroundTestHeight = 15.0f;
	constexpr f32 locObjectTestHeight = 40.0f;
	// The speed taken off the blast speed for the news of a breaking blast.
	constexpr f32 locRecheckSpeedLoss = 5.0f;

	// A missing member reads as 0, not as an error: a blast entry without "myBlastRadius" damages
	// nothing, and one without "myBreakCPFlag" does not break.
	f32 locMember(const Ice* anEntry, const char* aName)
	{
		const Ice* member = Ice::GetMember(anEntry, aName, Ice::FAIL_SILENT);
		return member ? Ice::GetValueFloat(member) : 0.0f;
	}

	bool locIsEntry(const Ice* anEntry, const char* aType)
	{
		return Ice::IsType(anEntry, aType);
	}

	// The lists the grid queries fill, one user at a time (main thread).
	template <typename T>
	QC_GrowingArray<T>& locScratch()
	{
		// There is one list per type T. A second call with the same T empties the list the first
		// caller may still be reading, while PrivBlastObjects can hold two at once because their
		// types differ.
		static QC_GrowingArray<T> ourScratch;
		static const bool ourReadyFlag = ourScratch.Init(100, 100);
		(void)ourReadyFlag;
		(void)ourScratch.SetSize(0);
		return ourScratch;
	}
}

// What one Explode works with.
struct PLG_Projectile::Blast
{
	QC_Vector3f myPosition;
	f32 myRadius;
	s32 myDamage;
	f32 myArmorPiercing;
	f32 myForce;
	bool myBreakFlag;
};

// Until Init gives it a mover the projectile is inert: the first Update answers true because of
// the first-frame flag, the next one false.
PLG_Projectile::PLG_Projectile(u32 anId)
	: myId(anId)
	, myHitPoint(0.0f, 0.0f, 0.0f)
	, myOwnerTeam(0)
	, myMover(nullptr)
	, myOwnerSlot(PLG_ProjectileValues::GAME_SLOT)
	, myTacticalAidId(-1)
	, myShootingUnitId(PLG_ProjectileValues::NO_UNIT)
	, myShooterIndex(-1)
	, myOrigin(0.0f, 0.0f, 0.0f)
	, myDeathParasites(nullptr)
	, myFirstFrameFlag(true)
	, myBlastSpeed(ourDefaultBlastSpeed)
	, myFriendlyFireFlag(false)
	, myIgnoreForestDamageReductionFlag(false)
	, myHeading(0.0f)
	, myScriptValue(0)
	, myHitEffect(-1)
	, mySupportId(0)
	, myUnitTypeKey(0)
	, myDestroyedFlag(false)
{
}

PLG_Projectile::~PLG_Projectile()
{
	Destroy();
}

// Takes over aMover, which Destroy deletes. The death parasites are kept as a bare pointer, so
// their block has to outlive the projectile's last effect.
void PLG_Projectile::Init(PLCO_ProjectileMover* aMover, const PLG_ProjectileServices& someServices, const PLG_ProjectileValues& someValues)
{
	myMover = aMover;
	myServices = someServices;
	myOwnerSlot = someValues.myOwnerSlot;
	myTacticalAidId = someValues.myTacticalAidId;
	myShootingUnitId = someValues.myShootingUnitId;
	myShooterIndex = someValues.myShooterIndex;
	// The origin is where the mover stands now, before the first step. ApplyDamage later gives it
	// to the target as the place the shot came from.
	myOrigin = aMover ? aMover->GetPosition() : QC_Vector3f(0.0f, 0.0f, 0.0f);
	myDeathParasites = someValues.myDeathParasites;
	myFriendlyFireFlag = someValues.myFriendlyFireFlag;
	myIgnoreForestDamageReductionFlag = someValues.myIgnoreForestDamageReductionFlag;
	myHeading = someValues.myHeading;
	myScriptName = someValues.myScriptName ? someValues.myScriptName : "";
	myScriptValue = someValues.myScriptValue;
	myHitEffect = someValues.myHitEffect;
	mySupportId = someValues.mySupportId;
	myUnitTypeKey = someValues.myUnitTypeKey;

	// The shooting unit's team, else the owner player's; a shot of neither
	// keeps team 0, which no target has, so the team test never spares one.
	myOwnerTeam = 0;
	// The team is settled here once, so it still holds at the impact if the shooting unit has died
	// or its player has left during the flight.
	const PLG_Unit* shooter = myServices.myGame && myShootingUnitId < PLG_UnitContainer::MAX_UNITS
		? myServices.myGame->GetUnits().GetUnit(myShootingUnitId)
		: nullptr;
	if (shooter)
		myOwnerTeam = shooter->GetTeam();
	else if (myServices.myPlayers && myServices.myPlayers->IsActive(myOwnerSlot))
		if (const PLCO_PlayerInfo* record = myServices.myPlayers->GetRecord(myOwnerSlot))
			myOwnerTeam = record->myTeam;
}

void PLG_Projectile::Destroy()
{
	if (myDestroyedFlag)
		return;
	// Set before anything else, so a Destroy reached again from the script event, or the later one
	// from the destructor, returns at once. The mover is deleted once and the script hears of the
	// end once.
	myDestroyedFlag = true;
	delete myMover;
	myMover = nullptr;
	TVNG_Python* script = TVNG_Python::ourInstance;
	if (script && !myScriptName.IsEmpty())
		(void)script->CallScriptedEventArgs("OnTAProjectileDestroyed", "si", myScriptName.GetText(), myScriptValue);
	myScriptName = "";
}

bool PLG_Projectile::PrivAllUnitsDisabled() const
{
	return myServices.myGame && myServices.myGame->AreAllUnitsDisabled();
}

// Answers whether the projectile goes on. False comes without a mover, when the mover reports GONE
// (no effects run then), and after the effects of a hit or of the flight's end have run. A failing
// effect is logged and does not keep the projectile alive.
bool PLG_Projectile::Update()
{
	// The first call only clears the flag, so the projectile still stands at its start point after
	// it and cannot hit anything yet.
	if (myFirstFrameFlag)
	{
		myFirstFrameFlag = false;
		return true;
	}
	if (!myMover)
		return false;
	QC_Vector3f groundHit;
	const s32 result = myMover->Update(groundHit);
	if (result == PLCO_ProjectileMover::GONE)
		return false;

	PLG_UnitContainer* units = myServices.myGame ? &myServices.myGame->GetUnits() : nullptr;
	PLG_Unit* shooter = units ? units->GetUnit(myShootingUnitId) : nullptr;
	if (shooter)
	{
		// The path begins at the shooting unit, so the unit is taken out of the line and host
		// tests for this step; otherwise the shot could end in the unit that fired it.
		shooter->SetIgnoreLineTests(true);
		shooter->SetCollisionIgnoredWithHost(true);
	}
	bool flyingFlag = result == PLCO_ProjectileMover::FLYING;
	TVNG_GameObject* object = nullptr;
	QC_Vector3f hit;
	QC_Vector3f normal;
	// An object hit on this step's path wins over an end the mover reports for the same step, and
	// the effects then run at the object. While all units are disabled no hit is searched, so only
	// the mover can end the flight.
	if (!PrivAllUnitsDisabled() && PrivFindHit(object, hit, normal))
	{
		flyingFlag = false;
		if (!ExecuteDeathParasites(object, hit, &normal))
			QC_ERROR("PLG_Projectile::Update(): ExecuteDeathParasites() failed");
	}
	else if (!flyingFlag)
	{
		myHitPoint = groundHit;
		if (!ExecuteDeathParasites(nullptr, groundHit, nullptr))
			QC_ERROR("PLG_Projectile::Update(): ExecuteDeathParasites() failed");
	}
	// The effects may have removed the shooting unit: only the unit still
	// under its id is given back to the collision tests.
	if (shooter && units->GetUnit(myShootingUnitId) == shooter)
	{
		shooter->SetCollisionIgnoredWithHost(false);
		shooter->SetIgnoreLineTests(false);
	}
	return flyingFlag;
}

bool PLG_Projectile::PrivFindHit(TVNG_GameObject*& anObject, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	// Units and buildings are in the agents' grid, the other world objects
	// in the object grid: the nearer hit of both counts.
	const QC_Vector3f& from = myMover->GetPreviousPosition();
	const QC_Vector3f& to = myMover->GetPosition();
	const TVNO_GameObject* asker = myServices.myGame->GetUnits().GetUnit(myShootingUnitId);
	// Carries the nearest hit of the agents' search into the object grid's search, so a wall
	// behind the unit that was hit does not replace it.
	f32 best = PLG_ObjectGrid::ourFarDistance2;
	QC_GrowingArray<TVNG_Agent*>& agents = locScratch<TVNG_Agent*>();
	myServices.myGame->GetAgents().GetGrid().CollectAlongSegment(from, to, agents);
	// Of hits at one distance the first tested wins: the lower id, never the
	// cells' order, which a load does not keep.
	std::sort(agents.GetData(), agents.GetData() + agents.Count(),
		[](const TVNG_Agent* aFirst, const TVNG_Agent* aSecond) { return aFirst->GetAgentId() < aSecond->GetAgentId(); });
	bool foundFlag = PLG_FindFirstHitAmong(agents, from, to, aHit, aNormal, anObject, asker, best);
	if (myServices.myGame->GetObjectGrid().FindFirstHitFrom(from, to, aHit, aNormal, anObject, asker, best))
		foundFlag = true;
	return foundFlag;
}

// Runs the entries in the order of the block. The first one that fails ends the run: later entries
// are left out, but what earlier ones did stays done.
bool PLG_Projectile::ExecuteDeathParasites(TVNG_GameObject* aHitObject, const QC_Vector3f& anImpact, const QC_Vector3f* aNormal)
{
	// Direct hits spare the own team unless the shot was made with friendly fire or its unit, if
	// it still exists, is in direct fire mode at the moment of impact.
	bool friendlyFireFlag = myFriendlyFireFlag;
	if (!friendlyFireFlag && myServices.myGame)
		if (const PLG_Unit* shooter = myServices.myGame->GetUnits().GetUnit(myShootingUnitId))
			friendlyFireFlag = shooter->myDirectFireMode;

	const u32 count = Ice::GetNumMembers(myDeathParasites, true);
	// Found in a pass of its own because a blast entry needs it even when the forest entry comes
	// later: with the blast first and a forest radius of 15 second, the blast still gets 15. Of
	// several forest entries the last one counts.
	f32 destructionRadius = 0.0f;
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(myDeathParasites, i);
		if (locIsEntry(entry, "PP_ForestDestroyer"))
			destructionRadius = locMember(entry, "myDestructionRadius");
	}
	for (u32 i = 0; i < count; ++i)
		if (!PrivExecuteEntry(Ice::GetMemberAtIndex(myDeathParasites, i), aHitObject, anImpact, aNormal, friendlyFireFlag, destructionRadius))
			return false;
	return true;
}

// Only the unit and cloud entries can fail. An entry of a type not handled here counts as done, so
// it does not stop the ones after it.
bool PLG_Projectile::PrivExecuteEntry(const Ice* anEntry, TVNG_GameObject* aHitObject, const QC_Vector3f& anImpact, const QC_Vector3f* aNormal,
	bool aFriendlyFireFlag, f32 aDestructionRadius)
{
	if (locIsEntry(anEntry, "PP_DirectDamage"))
	{
		// A shot that ended without hitting an object has nobody to damage directly, which is no
		// failure. A hit without a normal counts as one on the front.
		if (aHitObject)
			ApplyDamage(*aHitObject, aNormal ? PrivHitZone(*aHitObject, *aNormal) : HIT_ZONE_FRONT, s32(locMember(anEntry, "myDamage")), 0.0f,
				locMember(anEntry, "myArmorPiercing"), aFriendlyFireFlag, 0.0f, false);
		return true;
	}
	if (locIsEntry(anEntry, "PP_BlastDamage"))
	{
		// The speed is stored in the projectile, so a later blast entry without a speed of its own
		// uses this one rather than the default.
		if (Ice::GetMember(anEntry, "myBlastSpeed", Ice::FAIL_SILENT))
			myBlastSpeed = GetBlastSpeedOf(locMember(anEntry, "myBlastSpeed"));
		Explode(anImpact, locMember(anEntry, "myBlastRadius"), s32(locMember(anEntry, "myDamage")), locMember(anEntry, "myArmorPiercing"),
			locMember(anEntry, "myExplosionForce"), aDestructionRadius, locMember(anEntry, "myBreakCPFlag") != 0.0f);
		return true;
	}
	if (locIsEntry(anEntry, "PP_UnitSpawner"))
		return PrivSpawnUnit(anEntry, anImpact);
	if (locIsEntry(anEntry, "PP_Cloud"))
		return PrivSpawnCloud(anEntry, anImpact);
	if (locIsEntry(anEntry, "PP_ForestDestroyer"))
	{
		// Only the navigation mesh is burnt here. The trees get the same radius through Explode,
		// and so only when the block also has a blast entry.
		if (myServices.myGame)
			myServices.myGame->GetNavMeshManager().BurnForestCircle(anImpact, locMember(anEntry, "myDestructionRadius"));
		return true;
	}
	return true;
}

// Units and clouds need an owner, so those of a shot fired by the game itself go to the script
// slot's record. Callers have to expect null.
PLG_Player* PLG_Projectile::PrivOwnerRecord() const
{
	if (!myServices.myPlayers)
		return nullptr;
	if (myOwnerSlot == PLG_ProjectileValues::GAME_SLOT)
		return myServices.myPlayers->GetPlayerRecord(PLG_PlayerContainer::SCRIPT_SLOT);
	return myServices.myPlayers->GetSlot(myOwnerSlot);
}

bool PLG_Projectile::PrivSpawnUnit(const Ice* anEntry, const QC_Vector3f& anImpact)
{
	const char* typeName = Ice::GetMemberValue(anEntry, "myUnitType", Ice::FAIL_SILENT);
	if (!typeName)
		typeName = "";
	PLCO_UnitType* type = myServices.myUnitTypes ? myServices.myUnitTypes->GetUnitTypeByName(typeName) : nullptr;
	if (!type)
	{
		QC_ERROR("PLG_Projectile::ExecuteDeathParasites(PP_UNITSPAWNER): invalid unit type '%s'", typeName);
		return false;
	}
	PLG_Player* owner = PrivOwnerRecord();
	if (!owner || !myServices.myGame)
		return false;
	PLG_UnitContainer& units = myServices.myGame->GetUnits();
	// Asked before the creation, so that running out of unit ids is logged as such and not as a
	// general failure.
	if (!units.HasFreeUnitIds())
	{
		QC_ERROR("PLG_Projectile::ExecuteDeathParasites(PP_UNITSPAWNER): failed to create unit type '%s' because there are not enough free slots",
			typeName);
		return false;
	}
	PLG_Unit::CreateArgs args;
	args.myOwner = owner;
	args.myType = type;
	args.myPosition = anImpact;
	// The unit faces the heading given to Init, not the direction the projectile was flying in at
	// the impact.
	args.myHeading = myHeading;
	args.mySpawnSource = 1;
	if (!units.CreateUnit(args))
	{
		QC_ERROR("PLG_Projectile::ExecuteDeathParasites(PP_UNITSPAWNER): failed to create unit type '%s'", typeName);
		return false;
	}
	return true;
}

bool PLG_Projectile::PrivSpawnCloud(const Ice* anEntry, const QC_Vector3f& anImpact)
{
	PLG_Player* owner = PrivOwnerRecord();
	// The cloud container given with the services goes before the match's own. Without a container
	// or an owner the entry fails, and with it the rest of the block.
	PLG_CloudContainer* clouds = myServices.myClouds ? myServices.myClouds : myServices.myGame ? myServices.myGame->GetClouds() : nullptr;
	return owner && clouds && clouds->CreateCloud(anEntry, anImpact, owner, myTacticalAidId);
}

void PLG_Projectile::Explode(const QC_Vector3f& aPosition, f32 aRadius, s32 aDamage, f32 anArmorPiercing, f32 anExplosionForce,
	f32 aDestructionRadius, bool aBreakFlag)
{
	// With all units disabled the blast does nothing at all: no damage, no felled trees and no
	// news to the players.
	if (PrivAllUnitsDisabled())
		return;
	const Blast blast{aPosition, aRadius, aDamage, anArmorPiercing, anExplosionForce, aBreakFlag};
	if (myServices.myGame)
	{
		PrivBlastUnits(blast);
		PrivBlastObjects(blast);
		myServices.myGame->GetSpeedTrees().ApplyExplosion(aPosition, aDestructionRadius);
	}
	PrivSendExplosion(aPosition, aRadius, aDamage, anExplosionForce, aDestructionRadius);
	if (aBreakFlag)
		PrivBreakPerimeterPoints(aPosition, aRadius);
}

// True when ground or map objects lie between aFrom and the spot under the object. Without a map
// nothing blocks.
bool PLG_Projectile::PrivGroundBlocks(const QC_Vector3f& aFrom, const TVNG_GameObject& anObject)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
		return false;
	QC_Vector3f reference = *anObject.GetPosition();
	// The line ends 1 m above the ground at the object's place, whatever the object's own height.
	// An aircraft is therefore shielded by a hill in front of the ground below it, and the 1 m
	// keeps the line from ending in the ground itself.
	reference.y = map->GetGroundY(reference.x, reference.z, false, true) + 1.0f;
	QC_Vector3f hit;
	return map->IntersectSegment(aFrom, reference, PLCO_IMapGround::INTERSECT_GROUND | PLCO_IMapGround::INTERSECT_OBJECTS, hit);
}

// Damages one object that the caller has found in reach and unshielded, and returns the distance
// to its centre. The distance is measured to the centre, so a large building whose edge is inside
// the radius but whose centre is outside takes nothing.
f32 PLG_Projectile::PrivBlastHit(TVNG_GameObject& anObject, const Blast& aBlast, bool aBreakFlag)
{
	// The callers hide the object from line tests while they check the way to it. It has to be
	// visible here for its own segment test to find the face that was hit, and it is hidden again
	// afterwards to leave the state as the caller set it.
	anObject.SetIgnoreLineTests(false);
	const QC_Vector3f centre = anObject.GetWorldCentre();
	const QC_Vector3f toCentre(centre.x - aBlast.myPosition.x, centre.y - aBlast.myPosition.y, centre.z - aBlast.myPosition.z);
	const f32 distance = toCentre.Length();
	QC_Vector3f hit;
	// Without a hit the object is taken as facing the blast.
	QC_Vector3f normal(-toCentre.x, -toCentre.y, -toCentre.z);
	// A blast exactly at the centre gives no direction to take the hit side from, so straight up
	// is used instead of a zero vector.
	if (normal.Length2() == 0.0f)
		normal.Set(0.0f, 1.0f, 0.0f);
	(void)anObject.IntersectSegment(aBlast.myPosition, centre, hit, normal, PLG_ObjectHitFlags, nullptr);
	anObject.SetIgnoreLineTests(true);
	// Damage falls in a straight line: 200 damage with radius 20 gives 150 at 5 m and nothing from
	// 20 m on. With a blast speed of 25 those 150 arrive after 0.2 s. The team test is switched
	// off, so a blast hurts the owner's side too, whatever the shot's friendly fire flag says.
	if (distance < aBlast.myRadius)
		ApplyDamage(anObject, PrivHitZone(anObject, normal), s32(GetBlastFalloff(distance, aBlast.myRadius, IsBlastTest()) * f32(aBlast.myDamage)),
			aBlast.myForce, aBlast.myArmorPiercing, true, GetBlastDelay(distance, myBlastSpeed), aBreakFlag && distance < locBreakRange);
	return distance;
}

void PLG_Projectile::PrivBlastUnits(const Blast& aBlast)
{
	const QC_Vector3f& p = aBlast.myPosition;
	const QC_Vector3f groundFrom(p.x, p.y + locGroundTestHeight, p.z);
	QC_GrowingArray<TVNG_Agent*>& agents = locScratch<TVNG_Agent*>();
	// Searches at least 20 m even for a small blast, because the state input goes by its own
	// range: a blast of radius 3 does no damage to a unit 8 m away but still sends it the input.
	myServices.myGame->GetAgents().QueryRing(agents, p, 0.0f, std::max(aBlast.myRadius, locMinUnitSearch));
	for (TVNG_Agent* agent : agents)
	{
		// Agent ids from MAX_UNITS up are not units. PrivBlastObjects takes them, and handling
		// them here as well would damage them twice.
		if (agent->GetAgentId() >= PLG_UnitContainer::MAX_UNITS)
			continue;
		// The unit must not shield itself while the way to it is tested. The flag has to be
		// cleared again on every path out of this step, or later line tests would miss the unit.
		agent->SetIgnoreLineTests(true);
		if (!PrivGroundBlocks(groundFrom, *agent))
		{
			const f32 distance = PrivBlastHit(*agent, aBlast, aBlast.myBreakFlag);
			if (distance < locStateInputRange)
				if (TVNO_StateManager* states = TVNO_StateManager::GetInstance())
					(void)states->DoInput(agent, locBlastStateInput);
		}
		agent->SetIgnoreLineTests(false);
	}
}

void PLG_Projectile::PrivBlastObjects(const Blast& aBlast)
{
	const QC_Vector3f& p = aBlast.myPosition;
	const QC_Vector3f groundFrom(p.x, p.y + locGroundTestHeight, p.z);
	const QC_Vector3f objectFrom(p.x, p.y + locObjectTestHeight, p.z);
	PLG_ObjectGrid& grid = myServices.myGame->GetObjectGrid();
	// The world objects, and the agents that are no units (buildings).
	QC_GrowingArray<TVNG_GameObject*>& objects = locScratch<TVNG_GameObject*>();
	grid.GetGrid().FindInRadius(objects, p, aBlast.myRadius);
	QC_GrowingArray<TVNG_Agent*>& agents = locScratch<TVNG_Agent*>();
	myServices.myGame->GetAgents().QueryRing(agents, p, 0.0f, aBlast.myRadius);
	// Buildings join the object list so that they pass the same shielding tests as the other world
	// objects.
	for (TVNG_Agent* agent : agents)
		if (agent->GetAgentId() >= PLG_UnitContainer::MAX_UNITS)
			(void)objects.Add(agent);
	for (TVNG_GameObject* object : objects)
	{
		// The forest is one object for the whole grid and is no target here; Explode deals with
		// the trees through their own container and radius.
		if (object == grid.GetForest())
			continue;
		object->SetIgnoreLineTests(true);
		// Both ways have to be clear: from 40 m above the blast to the object's centre past other
		// objects, and from 15 m above it past the ground. The break flag is not passed on, so
		// only units receive it.
		if (!grid.IsSegmentBlocked(objectFrom, object->GetWorldCentre(), false, nullptr) && !PrivGroundBlocks(groundFrom, *object))
			(void)PrivBlastHit(*object, aBlast, false);
		object->SetIgnoreLineTests(false);
	}

	// The blastable props sit in the prop container's own grid, and only
	// the objects of that grid shield them (a blastable prop may stand
	// inside its own destroyable twin of the match's grid).
	TVNG_PropContainer* props = myServices.myGame->GetProps();
	if (!props)
		return;
	PLG_PropObjectGrid& propGrid = props->GetBlastableGrid();
	(void)objects.SetSize(0);
	// The first loop is finished with the shared list, so it is emptied and filled again from the
	// props' grid.
	propGrid.GetGrid().FindInRadius(objects, p, aBlast.myRadius);
	for (TVNG_GameObject* object : objects)
	{
		if (object == propGrid.GetForest())
			continue;
		object->SetIgnoreLineTests(true);
		const QC_Vector3f centre = object->GetWorldCentre();
		if (!propGrid.IsSegmentBlocked(objectFrom, centre, false, nullptr) && !PrivGroundBlocks(groundFrom, *object))
			(void)PrivBlastHit(*object, aBlast, false);
		object->SetIgnoreLineTests(false);
	}
}

// Sends the players one of two messages: the explosion with its crater, or the plain explosion
// when there is no map, game or hit effect for this place, or when the crater is refused.
void PLG_Projectile::PrivSendExplosion(const QC_Vector3f& aPosition, f32 aRadius, s32 aDamage, f32 aForce, f32 aDestructionRadius)
{
	if (!myServices.myPlayers)
		return;
	// A crater goes to the players only when the ground effects take it as
	// a new one.
	const PLCO_Map* map = PLCO_Map::GetInstance();
	PLCO_Map::HitEffectResult crater;
	if (map && myServices.myGame && map->GetHitEffect(myHitEffect, aPosition, crater))
	{
		TVNG_NukeGroundEffectManager::Effect effect;
		effect.myPosition = crater.myPosition;
		effect.myHitEffectIndex = crater.myHitEffectIndex;
		effect.myBrushIndex = crater.myBrushIndex;
		effect.myRadius = crater.myRadius;
		effect.myOuterRadius = crater.myOuterRadius;
		// This call both enters the crater and answers whether it was new. A refused one falls
		// through to the plain message, so the players still learn of the blast.
		if (myServices.myGame->GetNukeGroundEffects().NukeExplosionOccurred(effect))
		{
			myServices.myPlayers->SpawnExplosionWithCrater(aPosition.x, aPosition.y, aPosition.z, aRadius, f32(aDamage), aForce, aDestructionRadius,
				u16(myHitEffect));
			return;
		}
	}
	myServices.myPlayers->SpawnExplosion(aPosition.x, aPosition.y, aPosition.z, aRadius, f32(aDamage), aForce, aDestructionRadius);
}

void PLG_Projectile::PrivBreakPerimeterPoints(const QC_Vector3f& aPosition, f32 aRadius)
{
	// The speed passed on is lower than the blast's own, so anything timed by it comes after the
	// damage: over 100 m, 30 gives 3.3 s and 25 gives 4 s. It is held at 1 or more, so a blast
	// speed of 4 becomes 1 and not a negative speed.
	if (PLG_IBlastListener* listener = myServices.myGame ? myServices.myGame->GetBlastListener() : nullptr)
		listener->BreakingBlast(aPosition, aRadius, myOwnerTeam, std::max(1.0f, myBlastSpeed - locRecheckSpeedLoss));
}

void PLG_Projectile::ApplyDamage(TVNG_GameObject& aTarget, s32 aHitZone, s32 anAmount, f32 aForce, f32 anArmorPiercing, bool anIgnoreTeamFlag,
	f32 aDelay, bool aBreakFlag)
{
	// Compares with the team settled in Init, not with the owner's present one. Blasts switch this
	// test off; direct hits do so only under friendly fire.
	if (!anIgnoreTeamFlag && aTarget.GetTeam() == myOwnerTeam)
		return;
	// Stays null for an owner slot outside the player slots or a player about to leave. The damage
	// is done all the same, with the shooting unit's id still attached.
	PLCO_IPlayer* attacker = nullptr;
	if (myServices.myPlayers && myOwnerSlot < PLG_PlayerContainer::NUM_SLOTS && !myServices.myPlayers->IsLeavePending(myOwnerSlot))
		attacker = myServices.myPlayers->GetConnectedPlayer(myOwnerSlot);
	const QC_Vector3f position = GetPosition();
	const QC_Vector3f& target = *aTarget.GetPosition();
	const QC_Vector3f toTarget(target.x - position.x, target.y - position.y, target.z - position.z);
	(void)aTarget.TakeDamage(myShootingUnitId, myShooterIndex, attacker, anAmount, aForce, anArmorPiercing, aHitZone, toTarget, myOrigin, 0,
		myTacticalAidId, myIgnoreForestDamageReductionFlag, aDelay, aBreakFlag);
}

// False also stands for "not known": a slot out of range, an inactive player or a missing record
// on either side. It compares the players' present teams and does not use the team stored in Init.
bool PLG_Projectile::IsSameTeam(u32 aSlot) const
{
	const PLG_PlayerContainer* players = myServices.myPlayers;
	if (!players || aSlot >= PLG_PlayerContainer::NUM_SLOTS || myOwnerSlot >= PLG_PlayerContainer::NUM_SLOTS || !players->IsActive(aSlot) ||
		!players->IsActive(myOwnerSlot))
		return false;
	const PLCO_PlayerInfo* mine = players->GetRecord(myOwnerSlot);
	const PLCO_PlayerInfo* theirs = players->GetRecord(aSlot);
	return mine && theirs && mine->myTeam == theirs->myTeam;
}

// Without a mover, as after Destroy, this is the world's origin, so the result has a meaning only
// while the projectile lives.
QC_Vector3f PLG_Projectile::GetPosition() const
{
	return myMover ? myMover->GetPosition() : QC_Vector3f(0.0f, 0.0f, 0.0f);
}

QC_Vector3f PLG_Projectile::GetVelocity() const
{
	return myMover ? myMover->GetVelocity() : QC_Vector3f(0.0f, 0.0f, 0.0f);
}

f32 PLG_Projectile::GetTimeToDie() const
{
	return myMover ? myMover->GetExpiryTime() : 0.0f;
}

// An object without an orientation has no sides to tell apart, so every hit on it counts as one on
// the front.
s32 PLG_Projectile::PrivHitZone(const TVNG_GameObject& anObject, const QC_Vector3f& aNormal) const
{
	const QC_Matrix33* orientation = anObject.GetOrientation();
	return orientation ? GetHitZone(*orientation, aNormal) : HIT_ZONE_FRONT;
}

s32 PLG_Projectile::GetHitZone(const QC_Matrix33& anOrientation, const QC_Vector3f& aNormal)
{
	// The hit zones are the damage model's armour sides.
	return PLCO_DamageModel::GetArmorSide(anOrientation, aNormal);
}

f32 PLG_Projectile::GetBlastFalloff(f32 aDistance, f32 aRadius, bool aBlastTestFlag)
{
	if (aBlastTestFlag)
		return aDistance > 1.0f ? 1.0f / aDistance : 1.0f;
	// Guards the division below. Written as a negation, it also catches a radius that is not a
	// number.
	if (!(aRadius > 0.0f))
		return 0.0f;
	const f32 falloff = 1.0f - aDistance / aRadius;
	return falloff > 0.0f ? falloff : 0.0f;
}

f32 PLG_Projectile::GetBlastDelay(f32 aDistance, f32 aBlastSpeed)
{
	// A speed of 0 or less would divide by nothing: such a wave is there at once.
	return aBlastSpeed > 0.0f ? aDistance / aBlastSpeed : 0.0f;
}

// The command line is read at the first question only, and the answer is kept for all projectiles.
bool PLG_Projectile::IsBlastTest()
{
	if (locBlastTest < 0)
		locBlastTest = QC_CommandLine::IsPresent("blasttest") ? 1 : 0;
	return locBlastTest != 0;
}

// Replaces the answer for all projectiles. Called before the first question, it also keeps the
// command line from being read.
void PLG_Projectile::SetBlastTest(bool aFlag)
{
	locBlastTest = aFlag ? 1 : 0;
}

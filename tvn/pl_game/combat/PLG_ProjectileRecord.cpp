// The saved record of a shot in flight: PLG_Projectile::Persist and Restore.
#include "PLG_Projectile.h"

#include "Ice.h"
#include "PLCO_Map.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_SupportThing.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_HomingProjectileMover.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"
#include "QC_StringUtil.h"
#include "TVNO_SupportManager.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace
{
	// Lists as the container numbers them.
	constexpr s32 locListStraight = 0;
	constexpr s32 locListBallistic = 1;
	constexpr s32 locListHoming = 2;
	// Deepest path from a unit type's parasites to an ammunition's.
	constexpr s32 locMaxPathDepth = 8;
	// An index of u32 has at most 10 digits, so eight of them with seven dots take 87 characters
	// and a terminator. That fits; a greater locMaxPathDepth needs this size checked again.
	constexpr u32 locPathSize = 128;
	constexpr u8 locMaxSlot = 15;

	// The parameter names given here are the ones Restore asks its Reader for, so a renamed or new
	// parameter must change on both sides.
	struct Writer
	{
		PLCO_PersistentDynamicMember& myMember;

		void Float(const char* aName, f32 aValue) { myMember.AddFloatParameter(aName, aValue); }
		void Int(const char* aName, s32 aValue) { myMember.AddIntParameter(aName, aValue); }
		void Vector(const char* aName, const QC_Vector3f& aValue)
		{
			char name[64];
			static constexpr const char* ourAxes[3] = {"x", "y", "z"};
			const f32 values[3] = {aValue.x, aValue.y, aValue.z};
			for (s32 i = 0; i < 3; ++i)
			{
				QC_Format(name, sizeof(name), "%s.%s", aName, ourAxes[i]);
				Float(name, values[i]);
			}
		}
	};

	// Reads parameters; the first missing or bad one clears myGoodFlag and
	// is logged once.
	struct Reader
	{
		const PLCO_PersistentDynamicMember& myMember;
		bool myGoodFlag = true;

		void Fail(const char* aName)
		{
			if (myGoodFlag)
				QC_ERROR("PLG_Projectile::Restore(): shot record %u has no valid %s", myMember.GetKey(), aName);
			myGoodFlag = false;
		}
		f32 Float(const char* aName)
		{
			// The whole text must be a finite number.
			const char* text = myMember.GetParameter(aName);
			const char* end = nullptr;
			// Missing or empty text becomes NAN and takes the same failure path as a bad number.
			// Text left over behind the number, as in "1.5x", fails through the test on end.
			const f32 value = text && text[0] ? QC_ParseFloat(text, &end) : NAN;
			if (!std::isfinite(value) || !end || *end != '\0')
			{
				Fail(aName);
				return 0.0f;
			}
			return value;
		}
		// A failed read answers aMin, so Restore can read on with a value in range and refuse the
		// record in one place later. The answer alone does not tell a failure; myGoodFlag does.
		s32 Int(const char* aName, s32 aMin, s32 aMax)
		{
			s32 value = 0;
			if (!myMember.FindIntParameter(aName, value) || value < aMin || value > aMax)
			{
				Fail(aName);
				return aMin;
			}
			return value;
		}
		// Persist writes these u32 values cast to s32, so the full signed range is valid:
		// 0xFFFFFFFF is saved as -1 and comes back as 0xFFFFFFFF.
		u32 Hash(const char* aName) { return u32(Int(aName, INT32_MIN, INT32_MAX)); }
		bool Flag(const char* aName) { return Int(aName, 0, 1) != 0; }
		QC_Vector3f Vector(const char* aName)
		{
			char name[64];
			static constexpr const char* ourAxes[3] = {"x", "y", "z"};
			f32 values[3];
			for (s32 i = 0; i < 3; ++i)
			{
				QC_Format(name, sizeof(name), "%s.%s", aName, ourAxes[i]);
				values[i] = Float(name);
			}
			return QC_Vector3f(values[0], values[1], values[2]);
		}
	};

	// The member indices from aNode down to aWanted, as "i.j.k", into aPath.
	bool locFindPath(const Ice* aNode, const Ice* aWanted, s32 aDepth, char* aPath, u32 aSize)
	{
		// Depths 0 to 7 are searched, which gives at most eight indices, as many as locWalkPath
		// follows.
		if (aDepth >= locMaxPathDepth)
			return false;
		// Counted with the same arguments as in locWalkPath; the saved indices only lead back to
		// the same node while both sides count alike.
		const u32 count = Ice::GetNumMembers(aNode, true);
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* member = Ice::GetMemberAtIndex(aNode, i);
			// Each candidate writes its index over the one tried before, along with whatever a
			// fruitless branch left behind it. For the second member of the third member the
			// buffer ends as "2" and then ".1", so "2.1".
			const s32 used = QC_Format(aPath, aSize, aDepth == 0 ? "%u" : ".%u", i);
			if (used < 0 || u32(used) >= aSize)
				return false;
			if (member == aWanted || (member && locFindPath(member, aWanted, aDepth + 1, aPath + used, aSize - u32(used))))
				return true;
		}
		return false;
	}

	// The node a path names below aNode; null when an index is bad.
	const Ice* locWalkPath(const Ice* aNode, const char* aPath)
	{
		const char* text = aPath;
		for (s32 depth = 0; aNode && depth < locMaxPathDepth; ++depth)
		{
			// strtoul would accept leading blanks and signs. This test refuses them, and also an
			// empty path and a path such as "2..1" or one ending in a dot.
			if (*text < '0' || *text > '9')
				return nullptr;
			char* end = nullptr;
			const unsigned long index = std::strtoul(text, &end, 10);
			// A number too large for strtoul comes back as its greatest value, which is no valid
			// index either, so overflow ends here as well.
			if (index >= Ice::GetNumMembers(aNode, true))
				return nullptr;
			aNode = Ice::GetMemberAtIndex(aNode, u32(index));
			if (*end == '\0')
				return aNode;
			if (*end != '.')
				return nullptr;
			text = end + 1;
		}
		// Reached when eight indices were used and a dot still follows, or when a member on the
		// way was null.
		return nullptr;
	}

	const PLCO_UnitType* locUnitType(const PLG_ProjectileServices& someServices, u32 aKey)
	{
		// Key 0 means that the shot has no unit type; it is answered without a lookup.
		return someServices.myUnitTypes && aKey != 0 ? someServices.myUnitTypes->GetUnitTypeById(aKey) : nullptr;
	}

	const PLCO_SupportThing* locSupport(u32 anId)
	{
		const TVNO_SupportManager* supports = TVNO_SupportManager::GetInstance();
		return supports && anId != 0 ? supports->FindSupportThingById(anId) : nullptr;
	}
}

// Writes what every kind of shot has, then the source of its parasites, its flight, and for homing
// shots the target and the steering. False means that Restore could not rebuild the shot from this
// record; parameters may have been added by then.
bool PLG_Projectile::Persist(PLCO_PersistentDynamicMember& aMember, s32 aList) const
{
	if (!myMover)
		return false;
	Writer out{aMember};
	out.Int("list", aList);
	out.Int("owner", myOwnerSlot);
	out.Int("team", myOwnerTeam);
	out.Int("aid", myTacticalAidId);
	out.Int("unit", myShootingUnitId);
	out.Int("shooter", myShooterIndex);
	out.Int("friendlyFire", myFriendlyFireFlag ? 1 : 0);
	out.Int("ignoreForest", myIgnoreForestDamageReductionFlag ? 1 : 0);
	out.Int("firstFrame", myFirstFrameFlag ? 1 : 0);
	out.Float("heading", myHeading);
	// An unnamed shot gets no "script" parameter. Restore reads it without the Reader, so its
	// absence is no failure.
	if (!myScriptName.IsEmpty())
		aMember.AddStringParameter("script", myScriptName.GetText());
	out.Int("scriptValue", myScriptValue);
	out.Int("hitEffect", myHitEffect);
	out.Float("blastSpeed", myBlastSpeed);
	out.Vector("origin", myOrigin);

	// The death parasites by where they come from.
	out.Int("supportId", s32(mySupportId));
	out.Int("unitType", s32(myUnitTypeKey));
	// The parasites are a pointer into the game data, so a place is saved instead. A support shot
	// finds them again by its support id; any other shot needs the path from its unit type. A shot
	// without parasites writes no path, which Restore accepts.
	if (myDeathParasites && mySupportId == 0)
	{
		const PLCO_UnitType* type = locUnitType(myServices, myUnitTypeKey);
		char path[locPathSize] = "";
		if (!type || !locFindPath(type->GetParasites(), myDeathParasites, 0, path, sizeof(path)))
		{
			QC_ERROR("PLG_Projectile::Persist(): shot %u: its ammunition is not found in unit type %u", myId, myUnitTypeKey);
			return false;
		}
		aMember.AddStringParameter("parasites", path);
	}

	const PLCO_ProjectileMover::Flight flight = myMover->GetFlight();
	out.Vector("position", flight.myPosition);
	out.Vector("previous", flight.myPreviousPosition);
	out.Vector("velocity", flight.myVelocity);
	out.Float("expiry", flight.myExpiryTime);
	if (aList != locListHoming)
		return true;

	const auto* homing = dynamic_cast<const PLCO_HomingProjectileMover*>(myMover);
	const PLCO_HomingProjectileMover::Target* target = homing ? homing->GetTarget() : nullptr;
	// dynamic_cast gives null for a null pointer, so a mover of the wrong type or a missing target
	// falls through to the error below. Past this chain homing is therefore not null.
	if (const auto* unitTarget = dynamic_cast<const PLG_HomingProjectileMover::UnitTarget*>(target))
		out.Int("target", unitTarget->GetTargetId());
	else if (const auto* pointTarget = dynamic_cast<const PLCO_HomingProjectileMover::PositionTarget*>(target))
		out.Vector("point", pointTarget->GetPoint());
	else
	{
		QC_ERROR("PLG_Projectile::Persist(): homing shot %u has no target", myId);
		return false;
	}
	const PLCO_HomingProjectileMover::Steering steering = homing->GetSteering();
	out.Float("speed", steering.mySpeed);
	out.Float("turnRate", steering.myTurnRate);
	out.Float("straightTime", steering.myStraightTime);
	out.Float("fallSpeed", steering.myFallSpeed);
	out.Float("driftTime", steering.myDriftTime);
	out.Float("wobblePhase", steering.myWobblePhase);
	out.Float("a", steering.myA);
	out.Float("b", steering.myB);
	out.Float("c", steering.myC);
	out.Vector("angularSpeed", steering.myAngularSpeed);
	out.Float("initialA", steering.myInitialA);
	out.Float("initialB", steering.myInitialB);
	out.Vector("initialVelocity", steering.myInitialVelocity);
	out.Int("homing", steering.myHomingFlag ? 1 : 0);
	return true;
}

// Reads and checks the entire record before it makes anything, then builds mover and projectile.
// Null means failure, and aListOut is then left untouched; otherwise the caller receives a new
// projectile.
PLG_Projectile* PLG_Projectile::Restore(const PLCO_PersistentDynamicMember& aMember, const PLG_ProjectileServices& someServices,
	s32& aListOut)
{
	// The record's key is the shot's id + 1.
	if (aMember.GetKey() == 0)
	{
		QC_ERROR("PLG_Projectile::Restore(): shot record without an id");
		return nullptr;
	}
	Reader in{aMember};
	const s32 list = in.Int("list", locListStraight, locListHoming);
	PLG_ProjectileValues values;
	const s32 slot = in.Int("owner", 0, PLG_ProjectileValues::GAME_SLOT);
	if (slot > locMaxSlot && slot != PLG_ProjectileValues::GAME_SLOT)
		in.Fail("owner");
	values.myOwnerSlot = u8(slot);
	const s32 team = in.Int("team", INT32_MIN, INT32_MAX);
	values.myTacticalAidId = in.Int("aid", INT32_MIN, INT32_MAX);
	values.myShootingUnitId = u16(in.Int("unit", 0, 0xFFFF));
	values.myShooterIndex = in.Int("shooter", -1, INT32_MAX);
	values.myFriendlyFireFlag = in.Flag("friendlyFire");
	values.myIgnoreForestDamageReductionFlag = in.Flag("ignoreForest");
	const bool firstFrameFlag = in.Flag("firstFrame");
	values.myHeading = in.Float("heading");
	values.myScriptName = aMember.GetParameter("script");
	values.myScriptValue = in.Int("scriptValue", INT32_MIN, INT32_MAX);
	values.myHitEffect = in.Int("hitEffect", -1, INT32_MAX);
	const f32 blastSpeed = in.Float("blastSpeed");
	// A failed read returned 0 and lands here too, but Fail logs only the first fault of a record.
	if (blastSpeed <= 0.0f)
		in.Fail("blastSpeed");
	const QC_Vector3f origin = in.Vector("origin");

	values.mySupportId = in.Hash("supportId");
	values.myUnitTypeKey = in.Hash("unitType");
	const char* path = aMember.GetParameter("parasites");
	// Lookups wait until the values so far are good, so no fallback value is searched for. A
	// support id goes before a path, matching the order in Persist.
	if (in.myGoodFlag && values.mySupportId != 0)
	{
		const PLCO_SupportThing* support = locSupport(values.mySupportId);
		if (!support)
			in.Fail("support weapon");
		values.myDeathParasites = support ? support->GetParasites() : nullptr;
	}
	else if (in.myGoodFlag && path)
	{
		const PLCO_UnitType* type = locUnitType(someServices, values.myUnitTypeKey);
		values.myDeathParasites = type ? locWalkPath(type->GetParasites(), path) : nullptr;
		// A path that is present must lead to a node. No path at all is valid and leaves the shot
		// without parasites from here.
		if (!values.myDeathParasites)
			in.Fail("ammunition");
	}

	PLCO_ProjectileMover::Flight flight;
	flight.myPosition = in.Vector("position");
	flight.myPreviousPosition = in.Vector("previous");
	flight.myVelocity = in.Vector("velocity");
	flight.myExpiryTime = in.Float("expiry");

	bool unitTargetFlag = false;
	u16 targetId = 0;
	QC_Vector3f point;
	PLCO_HomingProjectileMover::Steering steering;
	if (list == locListHoming)
	{
		// The presence of "target" decides the kind. A homing record with neither target nor point
		// is refused because "point.x" is missing.
		unitTargetFlag = aMember.GetParameter("target") != nullptr;
		if (unitTargetFlag)
			targetId = u16(in.Int("target", 0, 0xFFFF));
		else
			point = in.Vector("point");
		steering.mySpeed = in.Float("speed");
		steering.myTurnRate = in.Float("turnRate");
		steering.myStraightTime = in.Float("straightTime");
		steering.myFallSpeed = in.Float("fallSpeed");
		steering.myDriftTime = in.Float("driftTime");
		steering.myWobblePhase = in.Float("wobblePhase");
		steering.myA = in.Float("a");
		steering.myB = in.Float("b");
		steering.myC = in.Float("c");
		steering.myAngularSpeed = in.Vector("angularSpeed");
		steering.myInitialA = in.Float("initialA");
		steering.myInitialB = in.Float("initialB");
		steering.myInitialVelocity = in.Vector("initialVelocity");
		steering.myHomingFlag = in.Flag("homing");
	}
	// The one gate for the faults collected above; nothing has been allocated yet, so nothing
	// needs freeing.
	if (!in.myGoodFlag)
		return nullptr;

	const PLCO_IMapGround* ground = PLCO_Map::GetInstance();
	if (!ground)
	{
		QC_ERROR("PLG_Projectile::Restore(): shot record %u: no map", aMember.GetKey());
		return nullptr;
	}
	PLCO_ProjectileMover* mover = nullptr;
	if (list == locListStraight)
		mover = new (std::nothrow) PLCO_StraightProjectileMover(flight.myPosition, flight.myVelocity, *ground);
	else if (list == locListBallistic)
		mover = new (std::nothrow) PLCO_BallisticProjectileMover(flight.myPosition, flight.myVelocity, *ground);
	else
	{
		PLG_HomingProjectileMover* homing = unitTargetFlag
			? PLG_HomingProjectileMover::CreateAtUnit(flight.myPosition, flight.myVelocity, steering.myTurnRate, targetId, *ground)
			: PLG_HomingProjectileMover::CreateAtPosition(point, flight.myPosition, flight.myVelocity, steering.myTurnRate, *ground);
		if (homing)
			homing->SetSteering(steering);
		mover = homing;
	}
	PLG_Projectile* projectile = mover ? new (std::nothrow) PLG_Projectile(aMember.GetKey() - 1) : nullptr;
	// Covers a failed mover and a failed projectile alike. Deleting a null mover does nothing.
	if (!projectile)
	{
		delete mover;
		QC_ERROR("PLG_Projectile::Restore(): shot record %u: out of memory", aMember.GetKey());
		return nullptr;
	}
	// The straight and ballistic movers were built from position and velocity alone. The previous
	// position and the expiry time come in here.
	mover->SetFlight(flight);
	// The saved team stands; the game may still be loading its units.
	projectile->Init(mover, PLG_ProjectileServices(), values);
	// Set after Init, so that the saved values have the last word over whatever Init derives.
	projectile->myServices = someServices;
	projectile->myOwnerTeam = team;
	projectile->myOrigin = origin;
	projectile->myFirstFrameFlag = firstFrameFlag;
	projectile->myBlastSpeed = blastSpeed;
	aListOut = list;
	return projectile;
}

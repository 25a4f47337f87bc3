#include "TVNG_LOSAreaList.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_GameStatics.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Seer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitOrderParts.h"
#include "PLG_UnitRelations.h"
#include "QC_Debug.h"
#include "QI_Time.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
	const char* const locAreaMember = "TVNG_LOSAreaList::myAreas";
	const char* const locTeamSetMember = "TVNG_LOSAreaList::myTeamSets";
	const char locHexDigits[] = "0123456789abcdef";

	s32 locHexValue(char aDigit)
	{
		const char* found = aDigit ? std::strchr(locHexDigits, aDigit) : nullptr;
		return found ? s32(found - locHexDigits) : -1;
	}
	constexpr u32 locListId = 1;
	// The bounds of a saved area; far beyond any map, size or script's
	// angle, so only a broken save meets them.
	constexpr f32 locMaxCoordinate = 1.0e6f;
	constexpr f32 locMaxSize = 1.0e5f;
	constexpr f32 locMaxAngle = 1.0e4f;
	constexpr f32 locMaxTimeLeft = 1.0e7f;
	constexpr s32 locMaxTeam = 0xFFFF;

	// The half-second step a game time lies in: the step of time t is the
	// number of whole intervals strictly before t, so a frame exactly on a
	// multiple still belongs to the step before it.
	s64 locStepOf(f64 aTime)
	{
		return static_cast<s64>(std::ceil(aTime / static_cast<f64>(TVNG_LOSAreaList::ourInterval))) - 1;
	}
	// The game clock is a 32-bit float: a frame's start worked back from its
	// end (the end less the frame's length) lies within about one unit of
	// the clock's last place of the true start, on either side. Four such
	// units, as a share of the time.
	constexpr f64 locClockSlack = 1.0 / 2097152.0;
}

bool TVNG_LOSAreaList::Area::Contains(f32 aX, f32 aZ) const
{
	const f32 dx = aX - myX;
	const f32 dz = aZ - myZ;
	if (myKind == KIND_CIRCLE)
		return dx * dx + dz * dz <= myRadius * myRadius;
	// The offset turned by minus the angle: u across, v along the length.
	const f32 a = -myAngle;
	const f32 c = std::cos(a);
	const f32 s = std::sin(a);
	const f32 u = dx * c + dz * s;
	const f32 v = dz * c - dx * s;
	const f32 halfWidth = myWidth * 0.5f;
	return u >= -halfWidth && u <= halfWidth && v >= 0.0f && v <= myLength;
}

f32 TVNG_LOSAreaList::Area::GetReach() const
{
	if (myKind == KIND_CIRCLE)
		return myRadius;
	return std::sqrt(myWidth * myWidth + myLength * myLength);
}

TVNG_LOSAreaList::TVNG_LOSAreaList(PLG_PlayerContainer& aPlayers)
	: PLCO_Persistent<TVNG_LOSAreaList>(locListId)
	, myPlayers(aPlayers)
	, myNextId(0)
	, myRebuildCount(0)
{
	myAreas.Init(10, 5);
	myScratch.Init(20, 10);
	(void)AddMemoryMember("myNextId", &myNextId);
}

TVNG_LOSAreaList::~TVNG_LOSAreaList() = default;

s32 TVNG_LOSAreaList::PrivAppend(const Area& anArea)
{
	Area area = anArea;
	area.myId = myNextId;
	if (!myAreas.Add(area))
	{
		QC_ERROR("TVNG_LOSAreaList: no room for line-of-sight area %d", area.myId);
		return -1;
	}
	++myNextId;
	myPlayers.AddLOSArea(area);
	return area.myId;
}

s32 TVNG_LOSAreaList::AddLOSCircle(const QC_Vector3f& aPosition, f32 aRadius, s32 aTeam)
{
	// The negated test also refuses a radius that is not a number.
	if (!(aRadius > 0.0f))
		return -1;
	Area area;
	area.myKind = KIND_CIRCLE;
	area.myX = aPosition.x;
	area.myZ = aPosition.z;
	area.myRadius = aRadius;
	area.myTeam = aTeam;
	return PrivAppend(area);
}

s32 TVNG_LOSAreaList::AddLOSRectangle(const QC_Vector3f& aPosition, f32 aWidth, f32 aLength, f32 anAngle, s32 aTeam)
{
	Area area;
	area.myKind = KIND_RECTANGLE;
	area.myX = aPosition.x;
	area.myZ = aPosition.z;
	area.myWidth = aWidth;
	area.myLength = aLength;
	area.myAngle = anAngle;
	area.myTeam = aTeam;
	return PrivAppend(area);
}

bool TVNG_LOSAreaList::SetLOSAreaTimeToDie(s32 anId, f32 aTimeToDie)
{
	for (Area& area : myAreas)
	{
		if (area.myId != anId)
			continue;
		area.myTimeToDie = aTimeToDie;
		myPlayers.SetLOSAreaTimeToDie(area.myId, aTimeToDie - QI_Time::ourCurrentTime, area.myTeam);
		return true;
	}
	return false;
}

bool TVNG_LOSAreaList::RemoveLOSArea(s32 anId)
{
	// At match clock 0 the clock itself would read as "never ends": the
	// smallest time after it ends the area at the next rebuild all the same.
	const f32 now = QI_Time::ourCurrentTime;
	return SetLOSAreaTimeToDie(anId, now > 0.0f ? now : FLT_MIN);
}

void TVNG_LOSAreaList::RemoveExpired(f32 aNow)
{
	for (s32 i = myAreas.Count() - 1; i >= 0; --i)
	{
		const f32 end = myAreas[i].myTimeToDie;
		if (end != 0.0f && end <= aNow)
			myAreas.RemoveAtIndex(i);
	}
}

bool TVNG_LOSAreaList::PrivIsDue(f32 aNow, f32 aFrameStep)
{
	// Both ends of the frame are taken a little earlier than the clock
	// reads, so that a multiple the frame starts on belongs to it however
	// the clock rounded: taken as read, a start that rounded past the
	// multiple lost the rebuild (at a step of 0.1 s, every one from 32 s to
	// 64 s of a match and from 512 s to 1024 s).
	const f64 end = static_cast<f64>(aNow);
	const f64 slack = std::fabs(end) * locClockSlack;
	return locStepOf(end - slack) > locStepOf(end - static_cast<f64>(aFrameStep) - slack);
}

void TVNG_LOSAreaList::UpdateTeamVisibility(PLG_UnitContainer& aUnits, f32 aNow, f32 aFrameStep)
{
	if (PrivIsDue(aNow, aFrameStep))
		RebuildTeamVisibility(aUnits, aNow);
}

void TVNG_LOSAreaList::RebuildTeamVisibility(PLG_UnitContainer& aUnits, f32 aNow)
{
	PrivClear();
	PrivMarkAlwaysVisible(aUnits);
	PrivMarkAreas(aUnits, aNow);
	PrivMarkSeers(aUnits);
	++myRebuildCount;
	myPlayers.UpdateLOS(myTeamSets);
}

void TVNG_LOSAreaList::PrivClear()
{
	for (PLCO_BitArray& set : myTeamSets)
		set.ClearAll();
}

bool TVNG_LOSAreaList::IsInsideContainer(const PLG_Unit& aUnit)
{
	const PLG_UnitRelation* relations = aUnit.myServices.myUnitContainer ? aUnit.myServices.myUnitContainer->GetUnitRelations() : nullptr;
	if (!relations)
		return false;
	s32 index = 0;
	return relations->FindRelation(PLG_UnitRelation::Contained, &aUnit, nullptr, index);
}

bool TVNG_LOSAreaList::IsAlwaysVisible(const PLG_Unit& aUnit)
{
	if (aUnit.IsNeutral())
		return true;
	const PLG_OrderContainer* container = aUnit.GetOrderContainer();
	if (container && container->IsHeldInPlace())
		return true;
	const PLG_OrderBridgeLayer* layer = aUnit.GetOrderBridgeLayer();
	return layer && layer->GetState() == PLG_OrderBridgeLayer::BRIDGE;
}

void TVNG_LOSAreaList::PrivMarkAlwaysVisible(PLG_UnitContainer& aUnits)
{
	for (PLG_Unit* unit : aUnits.GetUnitSlots())
	{
		if (!unit || !unit->IsAlive())
			continue;
		if (!IsAlwaysVisible(*unit) || IsInsideContainer(*unit))
			continue;
		for (PLCO_BitArray& set : myTeamSets)
			set.SetBit(unit->GetUnitId());
	}
}

void TVNG_LOSAreaList::PrivMarkAreas(PLG_UnitContainer& aUnits, f32 aNow)
{
	RemoveExpired(aNow);
	for (s32 side = 0; side < NUM_TEAM_SETS; ++side)
	{
		PLCO_BitArray& set = myTeamSets[side];
		for (const Area& area : myAreas)
		{
			if (area.myTeam != 0 && PLG_GameStatics::SideOfTeam(area.myTeam) != side)
				continue;
			// The query's buffer is shared: keep what it found.
			myScratch.Clear();
			const QC_GrowingArray<PLG_Unit*>& found = aUnits.GetUnitsInRadius(QC_Vector3f(area.myX, 0.0f, area.myZ), area.GetReach());
			for (PLG_Unit* unit : found)
				(void)myScratch.Add(unit);
			for (PLG_Unit* unit : myScratch)
			{
				if (!unit->IsAlive() || set.IsBitSet(unit->GetUnitId()) || IsInsideContainer(*unit))
					continue;
				const QC_Vector3f& position = *unit->GetPosition();
				if (area.Contains(position.x, position.z))
					set.SetBit(unit->GetUnitId());
			}
		}
	}
}

void TVNG_LOSAreaList::PrivMarkSeers(PLG_UnitContainer& aUnits)
{
	for (PLG_Unit* unit : aUnits.GetUnitSlots())
	{
		if (!unit || !unit->IsAlive() || !unit->mySeer)
			continue;
		const PLCO_IPlayer* owner = unit->GetOwnerPlayer();
		if (!owner || !myPlayers.IsSeeingSlot(owner->GetPlayerIndex()))
			continue;
		PLCO_BitArray* set = GetTeamSetOfTeam(unit->GetTeam());
		if (!set)
			continue;
		PLG_Seer& seer = static_cast<PLG_Seer&>(*unit->mySeer);
		if (IsInsideContainer(*unit))
			seer.SeeFromInside(*set);
		else
			seer.See(*set);
	}
}

PLCO_BitArray* TVNG_LOSAreaList::GetTeamSet(s32 aTeamIndex)
{
	return aTeamIndex >= 0 && aTeamIndex < NUM_TEAM_SETS ? &myTeamSets[aTeamIndex] : nullptr;
}

const PLCO_BitArray* TVNG_LOSAreaList::GetTeamSet(s32 aTeamIndex) const
{
	return aTeamIndex >= 0 && aTeamIndex < NUM_TEAM_SETS ? &myTeamSets[aTeamIndex] : nullptr;
}

PLCO_BitArray* TVNG_LOSAreaList::GetTeamSetOfTeam(s32 aTeam)
{
	return GetTeamSet(PLG_GameStatics::SideOfTeam(aTeam));
}

bool TVNG_LOSAreaList::IsSeenByTeam(s32 aTeam, u16 aUnitId) const
{
	const PLCO_BitArray* set = GetTeamSet(PLG_GameStatics::SideOfTeam(aTeam));
	return set && aUnitId < PLG_UnitContainer::MAX_UNITS && set->IsBitSet(aUnitId);
}

bool TVNG_LOSAreaList::PrivHasId(s32 anId) const
{
	for (const Area& area : myAreas)
	{
		if (area.myId == anId)
			return true;
	}
	return false;
}

bool TVNG_LOSAreaList::Load()
{
	const bool loadedFlag = LoadMembers();
	s32 highest = -1;
	for (const Area& area : myAreas)
		highest = area.myId > highest ? area.myId : highest;
	if (myNextId < 0 || myNextId <= highest)
	{
		QC_ERROR("TVNG_LOSAreaList: saved next area id %d is taken or negative; %d is used", myNextId, highest + 1);
		myNextId = highest + 1;
	}
	return loadedFlag;
}

bool TVNG_LOSAreaList::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	const f32 now = QI_Time::ourCurrentTime;
	u32 key = 0;
	for (const Area& area : myAreas)
	{
		// An ended area only waits for the next rebuild to go, which the
		// loaded match's first rebuild would do: it is not saved.
		if (area.myTimeToDie != 0.0f && area.myTimeToDie <= now)
			continue;
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locAreaMember, ++key);
		if (!member)
			return false;
		member->AddIntParameter("id", area.myId);
		member->AddIntParameter("kind", area.myKind);
		member->AddIntParameter("team", area.myTeam);
		member->AddFloatParameter("x", area.myX);
		member->AddFloatParameter("z", area.myZ);
		member->AddFloatParameter("radius", area.myRadius);
		member->AddFloatParameter("width", area.myWidth);
		member->AddFloatParameter("length", area.myLength);
		member->AddFloatParameter("angle", area.myAngle);
		member->AddFloatParameter("timeLeft", area.myTimeToDie != 0.0f ? area.myTimeToDie - now : 0.0f);
	}
	// What the teams saw at the last rebuild holds until the next one.
	for (s32 team = 0; team < NUM_TEAM_SETS; ++team)
	{
		const PLCO_BitArray& set = myTeamSets[team];
		std::string bits;
		for (u32 i = 0; i < set.GetLength(); ++i)
		{
			bits += locHexDigits[set.GetData()[i] >> 4];
			bits += locHexDigits[set.GetData()[i] & 0xF];
		}
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locTeamSetMember, u32(team + 1));
		if (!member)
			return false;
		member->AddStringParameter("bits", bits.c_str());
	}
	return true;
}

bool TVNG_LOSAreaList::PrivLoadTeamSet(const PLCO_PersistentDynamicMember& aMember)
{
	const u32 key = aMember.GetKey();
	const char* bits = aMember.GetParameter("bits");
	const std::size_t digits = bits ? std::strlen(bits) : 0;
	if (key < 1 || key > u32(NUM_TEAM_SETS) || digits != 2 * PLCO_BitArray::ourInitialBits / 8)
	{
		QC_ERROR("TVNG_LOSAreaList: saved team visibility set %u is not whole", key);
		return false;
	}
	for (std::size_t i = 0; i < digits; ++i)
	{
		if (locHexValue(bits[i]) < 0)
		{
			QC_ERROR("TVNG_LOSAreaList: saved team visibility set %u holds a character that is no hex digit", key);
			return false;
		}
	}
	PLCO_BitArray& set = myTeamSets[key - 1];
	set.ClearAll();
	// Bit n: byte n / 8, whose high digit comes first.
	for (u32 bit = 0; bit < PLCO_BitArray::ourInitialBits; ++bit)
	{
		if (locHexValue(bits[(bit / 4) ^ 1u]) & (1 << (bit % 4)))
			set.SetBit(u16(bit));
	}
	return true;
}

bool TVNG_LOSAreaList::PrivIsValidSaved(const Area& anArea, f32 aTimeLeft)
{
	const bool placeFlag = anArea.myId >= 0 && anArea.myId < INT32_MAX && anArea.myTeam >= 0 && anArea.myTeam <= locMaxTeam &&
		std::fabs(anArea.myX) <= locMaxCoordinate && std::fabs(anArea.myZ) <= locMaxCoordinate && aTimeLeft >= 0.0f &&
		aTimeLeft <= locMaxTimeLeft;
	if (anArea.myKind == KIND_CIRCLE)
		return placeFlag && anArea.myRadius > 0.0f && anArea.myRadius <= locMaxSize;
	return placeFlag && anArea.myKind == KIND_RECTANGLE && anArea.myWidth >= 0.0f && anArea.myWidth <= locMaxSize &&
		anArea.myLength >= 0.0f && anArea.myLength <= locMaxSize && std::fabs(anArea.myAngle) <= locMaxAngle;
}

bool TVNG_LOSAreaList::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locTeamSetMember) == 0)
		return PrivLoadTeamSet(aMember);
	if (std::strcmp(aMember.GetTypeName(), locAreaMember) != 0)
		return PLCO_Persistent<TVNG_LOSAreaList>::CreateDynamicMember(aMember);
	Area area;
	f32 timeLeft = 0.0f;
	const bool readFlag = aMember.FindIntParameter("id", area.myId) && aMember.FindIntParameter("kind", area.myKind) &&
		aMember.FindIntParameter("team", area.myTeam) && aMember.FindFloatParameter("x", area.myX) &&
		aMember.FindFloatParameter("z", area.myZ) && aMember.FindFloatParameter("radius", area.myRadius) &&
		aMember.FindFloatParameter("width", area.myWidth) && aMember.FindFloatParameter("length", area.myLength) &&
		aMember.FindFloatParameter("angle", area.myAngle) && aMember.FindFloatParameter("timeLeft", timeLeft);
	if (!readFlag || !PrivIsValidSaved(area, timeLeft))
	{
		QC_ERROR("TVNG_LOSAreaList: saved line-of-sight area %u is not whole; it is dropped", aMember.GetKey());
		return true;
	}
	if (PrivHasId(area.myId))
	{
		QC_ERROR("TVNG_LOSAreaList: saved line-of-sight area %u has the id %d of another; it is dropped", aMember.GetKey(), area.myId);
		return true;
	}
	if (timeLeft != 0.0f)
	{
		// The end stays after the clock, as it was when saved.
		const f32 now = QI_Time::ourCurrentTime;
		const f32 end = now + timeLeft;
		area.myTimeToDie = end > now ? end : std::nextafter(now, FLT_MAX);
	}
	if (!myAreas.Add(area))
		QC_ERROR("TVNG_LOSAreaList: no room for saved line-of-sight area %u", aMember.GetKey());
	return true;
}

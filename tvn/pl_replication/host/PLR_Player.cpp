/*
 * Turns the game's calls on one remote player into messages written to that player's PLR_Client.
 * Methods build their message in one shared scratch message (PrivMessage) and hand it to PrivSend,
 * so one message must be finished before the next is begun. The unit records remember what the
 * client was told: a unit's create message waits until the unit is visible or an event needs it,
 * and frames go out as differences from the stored frame. Score changes are held back for an
 * interval. A message that cannot be written is logged and still counts as handled.
 */
#include "PLR_Player.h"

#include "PLCO_AimRecord.h"
#include "PLCO_BitArray.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_ScriptArguments.h"
#include "PLG_Game.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLR_Client.h"
#include "QC_Debug.h"
#include "QC_Vector2f.h"
#include "QI_Time.h"
#include "TVNO_Hull.h"
#include "TVNO_PresetTeamInfo.h"
#include "TVNO_PropTypeSet.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// UnitFrame tests the game's state flags with this class's own constant. If the two drifted apart,
// the first shooter's firing flag would be taken from some other bit.
static_assert(PLR_Player::ourFiringStateFlag == PLG_Unit::FRAME_FIRING, "the game's firing bit of a unit frame");

namespace
{
	// Bit 13 of a unit frame header. The unit id takes bits 0 to 8 and, in a full frame, the
	// shooter count starts at bit 9, so this flag lies above both as long as the count stays below
	// 16.
	constexpr u16 ourOutsideMapBit = 0x2000;
	// Factor from the number of building types to the number of representations; BuildingCreate
	// uses the product as its upper limit.
	constexpr u32 ourRepresentationsPerType = 4;

	// Angles travel as AN (-8 to +8); a heading outside is brought into
	// [-pi, pi) first.
	f32 PrivAngle(f32 aRadians)
	{
		// The lower end is included and the upper is not: -8 passes unchanged, 8 is wrapped. NaN
		// fails both comparisons and so falls through to the wrap.
		if (aRadians >= -8.0f && aRadians < 8.0f)
			return aRadians;
		// fmod keeps the sign of its argument, so the result lies between minus and plus one turn
		// (about 6.28), well inside the range tested above. 10 becomes about 3.717 and -10 about
		// -3.717. For an infinite or NaN angle fmod gives NaN, which is replaced by 0.
		constexpr f32 turn = 6.28318530718f;
		f32 wrapped = std::fmod(aRadians, turn);
		return std::isfinite(wrapped) ? wrapped : 0.0f;
	}
}

// The client and the building types are kept as plain pointers, not owned, and must stay valid
// while the player uses them. aBuildingTypes may be null; BuildingCreate then has no upper limit
// for representations. The unit records are one heap array indexed by unit id, owned by this
// object and freed in its destructor.
PLR_Player::PLR_Player(PLCO_PlayerInfoTable& aPlayerTable, u8 aSlot, PLR_Client& aClient, const TVNO_BuildingTypeSet* aBuildingTypes,
	const PLCO_TeamPair& aPlayingTeams)
	: PLCO_IPlayer(aPlayerTable, aSlot, aPlayingTeams, -1.0f), myClient(&aClient), myBuildingTypes(aBuildingTypes),
	  myUnits(new UnitRecord[ourMaxUnits])
{
	myScratch.myValues.reserve(32);
}

PLR_Player::~PLR_Player()
{
	delete[] myUnits;
}

f32 PLR_Player::PrivNow()
{
	return QI_Time::ourCurrentTime.load();
}

// All messages of this player are built in the same object, so the reference returned is good only
// until the next PrivMessage call. EnsureUnitSent, PrivFitList and WriteFullUnitFrame make such
// calls themselves: units must be ensured before a message that names them is begun, or the fields
// written so far are lost.
PLR_WireMessage& PLR_Player::PrivMessage(u16 anId)
{
	myScratch.Reset(anId);
	return myScratch;
}

// The result is true on every path, and most methods return it as their own. A message that Write
// refuses therefore costs the client that one message but does not make the game's call on this
// player fail. The log gets just the messages that were really written.
bool PLR_Player::PrivSend(const PLR_WireMessage& aMessage)
{
	if (!myClient)
		return true;
	if (!aMessage.Write(myClient->GetMessage(), false))
		QC_ERROR("PLR_Player: message %d for slot %d dropped", s32(aMessage.myId), s32(myPlayerIndex));
	else if (ourMessageLog)
		std::fprintf(ourMessageLog, "%u %s\n", u32(myPlayerIndex), aMessage.Describe(false).c_str());
	return true;
}

// Finds how many of aCount list entries fit into one message and leaves that message, fully built,
// in myScratch for the caller to send. The caller must set the message id with PrivMessage
// beforehand, as each try reads the id back from the scratch message. aBuild runs several times
// with different counts, so it must write all fields, the list count included, and change nothing
// outside the message.
u32 PLR_Player::PrivFitList(u32 aCount, const std::function<void(PLR_WireMessage&, u32)>& aBuild)
{
	// Without a client there is no size limit, but a message still has to be encodable to count as
	// fitting.
	const u32 room = myClient ? PLR_WireMessage::GetMaxCommandSize(myClient->GetMessage().GetCapacity()) : ~0u;
	const bool taggedFlag = myClient && myClient->GetMessage().IsTypeChecked();
	// One try: the message is built from the start with aEntries entries and measured. The encoded
	// size depends on whether the outgoing message is type checked, so that flag is taken from the
	// message it will be written to.
	auto fits = [&](u32 aEntries) {
		PLR_WireMessage& message = PrivMessage(myScratch.myId);
		aBuild(message, aEntries);
		u32 size = 0;
		return message.GetEncodedSize(taggedFlag, false, size) && size <= room;
	};
	u32 low = 0;
	u32 high = aCount;
	if (!fits(high))
	{
		// The largest count that fits, by halves.
		while (low + 1 < high)
		{
			// low is a count that fits (or 0) and high one that does not; they close in until they
			// are neighbours. With 10 entries of which 6 fit, 5 fits, 7 does not, 6 does, and the
			// loop ends with low 6 and high 7. A count of 0 is not tried in this loop.
			const u32 middle = low + (high - low) / 2;
			(fits(middle) ? low : high) = middle;
		}
		// The last message tried may have been one that was too large. The extra call of fits
		// below therefore rebuilds the scratch message with the final count before the caller
		// sends it.
		high = low;
		QC_LOG("PLR_Player: message %d carries %u of %u entries (one packet)", s32(myScratch.myId), high, aCount);
	}
	(void)fits(high);
	return high;
}

// Ensures the units in the order given and stops at the first one without a record; units before
// it may already have been created on the client by then. An id outside the table passes, as in
// EnsureUnitSent.
bool PLR_Player::PrivEnsure(std::initializer_list<u16> someUnits)
{
	for (u16 unit : someUnits)
		if (!EnsureUnitSent(unit))
			return false;
	return true;
}

bool PLR_Player::PrivIsVisible(u16 aUnit) const
{
	// One bit per unit, lowest bit first: unit 19 is bit 3 of byte 2. The range test stands first
	// because it guards the array index.
	return aUnit < ourMaxUnits && (myMask[aUnit / 8] >> (aUnit % 8)) & 1u;
}

// --- Units (lazy creation, visibility, frames) ---

bool PLR_Player::EnsureUnitSent(u16 aUnit)
{
	// An id outside the table has no record and nothing to create. It counts as sent, so an event
	// that carries such an id can still go out.
	if (aUnit >= ourMaxUnits)
		return true;
	UnitRecord& record = myUnits[aUnit];
	// False tells the caller that the unit was not created or is already gone. Most callers then
	// drop their event, because the client would have no unit to apply it to.
	if (!record.myExistsFlag)
		return false;
	if (record.mySentFlag)
		return true;
	record.mySentFlag = true;
	// The record can be as old as UnitCreate, so position, heading and health are taken from the
	// live unit if the game still has it; otherwise the recorded values go out. The other fields,
	// the fire behaviour among them, come from the record in either case.
	if (PLG_Game* game = myClient ? myClient->GetGame() : nullptr)
	{
		if (const PLG_Unit* unit = game->GetUnits().GetUnit(aUnit))
		{
			const QC_Vector3f* position = unit->GetPosition();
			record.myPosition[0] = position->x;
			record.myPosition[1] = position->y;
			record.myPosition[2] = position->z;
			record.myHeading = unit->GetFacing();
			record.myHealth = unit->GetHealth();
		}
	}
	return PrivSend(PrivMessage(PLR_MSG_UNIT_CREATE)
			.Int(record.myPersistenceKey)
			.Int(record.myOwner)
			.Int(record.myTeam)
			.Int(aUnit)
			.Int(record.myType)
			.Vector3(record.myPosition[0], record.myPosition[1], record.myPosition[2])
			.Float(record.myHeading)
			.Int(record.myHealth)
			.Int(record.myFireBehaviour)
			.Float(record.myExperience)
			.Int(record.myShooterCount)
			.Int(record.mySquadId)
			.Int(record.myFortificationId)
			.Int(record.myDirectFireSlot)
			.Int(record.myReplacementFlag ? 1 : 0)
			.Int(record.mySpawnSource));
}

bool PLR_Player::UnitCreate(u32 aPersistenceKey, u8 aPlayer, s32 aTeam, u16 aUnit, s32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading,
	s32 aCurrentHealth, s32 aCurrentFireBehaviour, f32 aCurrentExperience, u8 aNumShooters, s32 aSquadId, s32 aFortificationId,
	u8 aDirectFirePlayerSlot, bool anIsReplacementUnitFlag, s32 aSpawnSource)
{
	if (aUnit >= ourMaxUnits)
		return true;
	UnitRecord& record = myUnits[aUnit];
	// An id can be used again after its unit is gone. Starting from a fresh record clears the sent
	// flag, the shooter states and the stored frame of the former unit, so the new one gets its
	// own create message.
	record = UnitRecord();
	record.myPersistenceKey = aPersistenceKey;
	record.myOwner = PrivOwnerIndex(aPlayer);
	record.myTeam = aTeam;
	record.myType = aType;
	// The frame values start at the place of creation too. A full frame can be asked for before
	// the first UnitFrame, by SetState_Unit for example, and would otherwise put the unit at the
	// record's default position.
	record.myPosition[0] = record.myFramePosition[0] = aX;
	record.myPosition[1] = record.myFramePosition[1] = aY;
	record.myPosition[2] = record.myFramePosition[2] = aZ;
	record.myHeading = record.myFrameHeading = aHeading;
	record.myHealth = aCurrentHealth;
	record.myFireBehaviour = u8(aCurrentFireBehaviour);
	record.myExperience = aCurrentExperience;
	// The client keeps room for 8 shooters per unit; no unit has more.
	record.myShooterCount = aNumShooters < ourMaxShooters ? aNumShooters : u8(ourMaxShooters);
	record.mySquadId = aSquadId;
	record.myFortificationId = aFortificationId;
	record.myDirectFireSlot = aDirectFirePlayerSlot;
	record.myReplacementFlag = anIsReplacementUnitFlag;
	record.mySpawnSource = aSpawnSource;
	record.myExistsFlag = true;
	record.myNeedsFullFrameFlag = true;
	// A hidden unit is just recorded. UpdateLOS, or an event that ensures the unit, sends the
	// create message later from this record.
	if (PrivIsVisible(aUnit))
		(void)EnsureUnitSent(aUnit);
	return true;
}

bool PLR_Player::UnitDestroy(u16 aUnit, u16 aKiller, u32 aKillerExperience, f32 aHitDirectionX, f32 aHitDirectionY, f32 aHitDirectionZ,
	f32 anExplosionForce)
{
	// If the client has not heard of the unit, it gets the create message first, so that the
	// destruction has a unit to act on. The killer's result is ignored: the message goes out even
	// if the killer is already gone.
	if (!EnsureUnitSent(aUnit))
		return true;
	(void)EnsureUnitSent(aKiller);
	PrivSend(PrivMessage(PLR_MSG_UNIT_DESTROY).Int(aUnit).Int(aKiller).Int(aKillerExperience).Vector3(aHitDirectionX, aHitDirectionY, aHitDirectionZ).Float(anExplosionForce));
	// With both flags cleared, events that ensure this id are dropped until the next UnitCreate.
	// This has to come after the message, since EnsureUnitSent above needs the record to exist.
	if (aUnit < ourMaxUnits)
		myUnits[aUnit].myExistsFlag = myUnits[aUnit].mySentFlag = false;
	return true;
}

bool PLR_Player::UnitRemove(u16 aUnit, bool anIsToBeReplacedBySpecialistFlag)
{
	if (aUnit >= ourMaxUnits)
		return true;
	// Unlike a destruction, a removal does not cause a create message: a unit the client does not
	// know is simply forgotten.
	if (PrivIsKnown(aUnit))
		PrivSend(PrivMessage(PLR_MSG_UNIT_REMOVE).Int(aUnit).Int(anIsToBeReplacedBySpecialistFlag ? 1 : 0));
	myUnits[aUnit].myExistsFlag = myUnits[aUnit].mySentFlag = false;
	return true;
}

bool PLR_Player::UnitHealth(u16 aUnit, s32 aHealth, u8 aDirection)
{
	// For a unit the client does not know, the new health is not recorded either. EnsureUnitSent
	// reads the current health from the game when it creates the unit.
	if (!PrivIsKnown(aUnit))
		return true;
	myUnits[aUnit].myHealth = aHealth;
	return PrivSend(PrivMessage(53).Int(aUnit).Int(aHealth).Int(aDirection));
}

bool PLR_Player::UpdateLOS(const PLCO_BitArray& aLOSSet)
{
	// The mask is replaced as a whole: a shorter set leaves the remaining units hidden, a longer
	// one is cut at the size of the mask. This happens before the interval test, so UnitCreate and
	// UnitFrame go by the newest visibility even when no message is sent.
	std::memset(myMask, 0, sizeof(myMask));
	const u32 length = aLOSSet.GetLength() < sizeof(myMask) ? aLOSSet.GetLength() : u32(sizeof(myMask));
	if (length)
		std::memcpy(myMask, aLOSSet.GetData(), length);
	const f32 now = PrivNow();
	if (myNextVisibilitySendTime > now)
		return true;
	// From here the client is told, at most once per interval. Create messages for visible units
	// go out before the mask, so the client knows those units by the time it reads that they are
	// visible. A visible bit without a unit record creates nothing but stays in the mask.
	myNextVisibilitySendTime = now + ourVisibilityInterval;
	for (u16 unit = 0; unit < ourMaxUnits; ++unit)
		if (PrivIsVisible(unit))
			(void)EnsureUnitSent(unit);
	return PrivSend(PrivMessage(PLR_MSG_UPDATE_LOS).Bits(myMask, sizeof(myMask)));
}

bool PLR_Player::StartUnitFrames()
{
	// The start marker obeys the same gate as the frames of visible units, so with the gate closed
	// the client gets neither. The result is true in both cases.
	if ((myClient && myClient->IsFrameGateOpen()))
		PrivSend(PrivMessage(PLR_MSG_START_UNIT_FRAMES));
	return true;
}

// Compares the new frame with the one stored in the record and sends the shortest message that
// covers the difference. A hidden unit sends nothing but is still stored, so that its last place
// is at hand for PrivWriteRecordFrame. The packed speed and the target unit are not sent.
bool PLR_Player::UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 /*aPackedSpeed*/, u8 aStateFlags, u16 /*aTargetUnit*/,
	f32 aLookHeading, f32 aLookPitch, f32 aRoll, u8 aShooterCount, const PLCO_AimRecord* someAimRecords)
{
	if (aUnit >= ourMaxUnits)
		return true;
	UnitRecord& record = myUnits[aUnit];
	// While the gate is closed, the record of a visible unit must keep the last frame the client
	// got. If the skipped frame were stored, the next comparison would start from it and the
	// movement in between would never be sent.
	const bool visibleFlag = PrivIsVisible(aUnit);
	// A visible unit's frame waits for the gate (and is not stored).
	if (visibleFlag && !(myClient && myClient->IsFrameGateOpen()))
		return true;
	// 256 steps make one full turn: a packed heading of 64 becomes about 1.571, a quarter turn.
	constexpr f32 headingStep = 6.28318530718f / 256.0f;
	const f32 position[3] = {aX, aY, aZ};
	const f32 heading = f32(aPackedHeading) * headingStep;
	// Angles 1 to 3: the look heading, the look pitch and the roll.
	const f32 angles[3] = {aLookHeading, aLookPitch, aRoll};
	// The shooters the unit was created with, each with its aim: angle 1
	// the heading, angle 2 the pitch, the flag whether it has a target and
	// the value its target's owner slot. A frame without aim records keeps
	// the firing bit in the first shooter's flag.
	ShooterState shooters[ourMaxShooters];
	const u8 count = record.myShooterCount;
	if (someAimRecords && aShooterCount > 0)
	{
		// Bounded by both counts: if there are fewer aim records than shooters, the remaining
		// shooters keep the default state, and surplus aim records are ignored.
		for (u8 i = 0; i < count && i < aShooterCount; ++i)
		{
			shooters[i].myAngle1 = someAimRecords[i].myHeading;
			shooters[i].myAngle2 = someAimRecords[i].myPitch;
			shooters[i].myFlag = someAimRecords[i].myHasTargetFlag ? 1 : 0;
			shooters[i].myValue = someAimRecords[i].myTargetPlayerIndex;
		}
	}
	else if (count > 0)
		shooters[0].myFlag = (aStateFlags & ourFiringStateFlag) ? 1 : 0;
	if (visibleFlag)
	{
		if (!(myClient && myClient->IsFrameGateOpen()) || !EnsureUnitSent(aUnit))
			return true;
		// A unit that was hidden at its last frame may have moved without the client hearing of
		// it. A difference would then be applied to an outdated state, so a full frame is forced.
		if (!record.myVisibleAtLastFrameFlag)
			record.myNeedsFullFrameFlag = true;
		record.myVisibleAtLastFrameFlag = true;
		// memcmp compares the bits, so 0.0 and -0.0 count as different. That can cause a message
		// without a visible change, but it cannot miss a real one.
		const bool positionFlag = std::memcmp(position, record.myFramePosition, sizeof(position)) != 0;
		const bool headingFlag = heading != record.myFrameHeading;
		const bool anglesFlag = std::memcmp(angles, record.myFrameAngles, sizeof(angles)) != 0;
		u8 changed[ourMaxShooters];
		u8 numChanged = 0;
		for (u8 i = 0; i < count; ++i)
			if (!(shooters[i] == record.myShooters[i]))
				changed[numChanged++] = i;
		// Group A is what the position and heading messages carry, group B what the shooter
		// message carries. Only the full frame carries both. A turn alone thus sends the heading
		// message, a new look pitch alone the shooter message, and the two together a full frame.
		const bool groupA = positionFlag || headingFlag;
		const bool groupB = anglesFlag || numChanged > 0;
		if (record.myNeedsFullFrameFlag || (groupA && groupB))
			WriteFullUnitFrame(aUnit, position, heading, angles[0], angles[1], angles[2], count, shooters);
		else if (!groupA && !groupB)
			PrivSend(PrivMessage(PLR_MSG_UNIT_FRAME_NO_CHANGE).Int(aUnit));
		else if (groupA)
		{
			// The flag for a position outside the map is added to the unit id only where a
			// position travels; the heading message below uses the bare id.
			const bool insideFlag = PLR_WireMessage::IsInsideMap(position);
			const s64 header = aUnit | (insideFlag ? 0 : ourOutsideMapBit);
			if (positionFlag && headingFlag)
				PrivSend(PrivMessage(PLR_MSG_UNIT_FRAME_HEADING_POSITION).Int(header).Vector3(aX, aY, aZ).Float(PrivAngle(heading)));
			else if (positionFlag)
				PrivSend(PrivMessage(PLR_MSG_UNIT_FRAME_POSITION).Int(header).Vector3(aX, aY, aZ));
			else
				PrivSend(PrivMessage(PLR_MSG_UNIT_FRAME_HEADING).Int(aUnit).Float(PrivAngle(heading)));
		}
		else
		{
			// The three angles are written even if only a shooter changed. The changed shooters
			// are sent with their index, because unchanged ones are left out: if shooters 0 and 3
			// changed, the count is 2 and the entries are named 0 and 3.
			PLR_WireMessage& message = PrivMessage(PLR_MSG_UNIT_FRAME_SHOOTER);
			message.Int(aUnit).Float(PrivAngle(angles[0])).Float(PrivAngle(angles[1])).Float(PrivAngle(angles[2])).Int(numChanged);
			for (u8 i = 0; i < numChanged; ++i)
			{
				const ShooterState& shooter = shooters[changed[i]];
				message.Int(changed[i]).Float(PrivAngle(shooter.myAngle1)).Float(PrivAngle(shooter.myAngle2)).Int(shooter.myFlag ? 1 : 0).Int(shooter.myValue);
			}
			PrivSend(message);
		}
	}
	// For a visible unit the record now equals what was sent to the client. For a hidden one it is
	// just the newest frame, and the cleared visibility flag forces a full frame when the unit is
	// seen again.
	record.myVisibleAtLastFrameFlag = visibleFlag;
	std::memcpy(record.myFramePosition, position, sizeof(position));
	record.myFrameHeading = heading;
	std::memcpy(record.myFrameAngles, angles, sizeof(angles));
	for (u8 i = 0; i < count; ++i)
		record.myShooters[i] = shooters[i];
	return true;
}

void PLR_Player::WriteFullUnitFrame(u16 aUnit, const f32* aPosition, f32 aHeading, f32 anAngle1, f32 anAngle2, f32 anAngle3, u8 aShooterCount,
	const ShooterState* someShooters)
{
	if (aUnit >= ourMaxUnits)
		return;
	const u8 count = aShooterCount < ourMaxShooters ? aShooterCount : u8(ourMaxShooters);
	const bool insideFlag = PLR_WireMessage::IsInsideMap(aPosition);
	PLR_WireMessage& message = PrivMessage(PLR_MSG_UNIT_FRAME_FULL);
	// The header packs three things: the unit id in the low nine bits, the shooter count from bit
	// 9 and the outside flag in bit 13. Unit 5 with 3 shooters inside the map gives 5 + 1536 =
	// 1541; outside the map 8192 is added, which gives 9733.
	message.Int(aUnit | (count << 9) | (insideFlag ? 0 : ourOutsideMapBit))
		.Vector3(aPosition[0], aPosition[1], aPosition[2])
		.Float(PrivAngle(aHeading))
		.Float(PrivAngle(anAngle1))
		.Float(PrivAngle(anAngle2))
		.Float(PrivAngle(anAngle3));
	u8 large[ourMaxShooters];
	u8 numLarge = 0;
	for (u8 i = 0; i < count; ++i)
	{
		const ShooterState& shooter = someShooters[i];
		// The byte holds value + 1 in 7 bits; a larger value is sent whole
		// in a shooter change that follows.
		const u32 packed = shooter.myValue < 127 ? u32(shooter.myValue) + 1 : 127u;
		// Value 3 with a target travels as 4 + 128 = 132. Value 126 still fits, as 127. From 127
		// on the byte holds 127 as well, so the shooter's index is kept here and its true value
		// follows in the second message.
		if (shooter.myValue >= 127)
			large[numLarge++] = i;
		message.Float(PrivAngle(shooter.myAngle1)).Float(PrivAngle(shooter.myAngle2)).Int(packed | (shooter.myFlag ? 0x80u : 0u));
	}
	PrivSend(message);
	if (numLarge > 0)
	{
		// message and change refer to the same scratch object, so the full frame must have been
		// sent before this line. The angles are repeated because they are part of the shooter
		// message.
		PLR_WireMessage& change = PrivMessage(PLR_MSG_UNIT_FRAME_SHOOTER);
		change.Int(aUnit).Float(PrivAngle(anAngle1)).Float(PrivAngle(anAngle2)).Float(PrivAngle(anAngle3)).Int(numLarge);
		for (u8 i = 0; i < numLarge; ++i)
		{
			const ShooterState& shooter = someShooters[large[i]];
			change.Int(large[i]).Float(PrivAngle(shooter.myAngle1)).Float(PrivAngle(shooter.myAngle2)).Int(shooter.myFlag ? 1 : 0).Int(shooter.myValue);
		}
		PrivSend(change);
	}
	// Cleared here and not in UnitFrame, so that a full frame written for any other reason also
	// counts. Differences may follow from now on.
	myUnits[aUnit].myNeedsFullFrameFlag = false;
}

// Sends the last stored frame again as a full one, for events that need a hidden unit in its right
// place. aUnit must be below ourMaxUnits: the record is taken before WriteFullUnitFrame makes its
// own range test, and both callers check it.
void PLR_Player::PrivWriteRecordFrame(u16 aUnit)
{
	const UnitRecord& record = myUnits[aUnit];
	WriteFullUnitFrame(aUnit, record.myFramePosition, record.myFrameHeading, record.myFrameAngles[0], record.myFrameAngles[1],
		record.myFrameAngles[2], record.myShooterCount, record.myShooters);
}

bool PLR_Player::SetState_Unit(u16 aUnit, s32 aStateName, f32 aTransitionTime)
{
	if (!EnsureUnitSent(aUnit))
		return true;
	// A unit that was hidden at its last frame is brought up to date first, or the client would
	// show the new state at an old place. The visibility flag is left alone, so the next visible
	// frame is still sent in full.
	if (aUnit < ourMaxUnits && !myUnits[aUnit].myVisibleAtLastFrameFlag)
		PrivWriteRecordFrame(aUnit);
	return PrivSend(PrivMessage(55).Int(aUnit).Int(aStateName).Float(aTransitionTime));
}

bool PLR_Player::BridgeLayerWillLayBridge(u16 aUnit, f32 aHeading, f32 aX, f32 aY, f32 aZ)
{
	// Unlike SetState_Unit, this message goes out even if the unit has no record; the result here
	// decides just about the extra frame before it.
	const bool knownFlag = EnsureUnitSent(aUnit);
	if (knownFlag && aUnit < ourMaxUnits && !myUnits[aUnit].myVisibleAtLastFrameFlag)
		PrivWriteRecordFrame(aUnit);
	return PrivSend(PrivMessage(92).Int(aUnit).Float(aHeading).Vector3(aX, aY, aZ));
}

bool PLR_Player::BridgeLayerWillRemoveBridge(u16 aUnit)
{
	(void)EnsureUnitSent(aUnit);
	return PrivSend(PrivMessage(95).Int(aUnit));
}

bool PLR_Player::BridgeLayerIsBridge(u16 aUnit)
{
	(void)EnsureUnitSent(aUnit);
	return PrivSend(PrivMessage(97).Int(aUnit));
}

bool PLR_Player::UnitSetFireBehaviour(u16 aUnit, s32 aFireBehaviour)
{
	// The record is updated even if the client does not know the unit yet, because its later
	// create message takes the fire behaviour from the record and not from the game. The value is
	// cut to one byte in both places.
	if (aUnit < ourMaxUnits && myUnits[aUnit].myExistsFlag)
		myUnits[aUnit].myFireBehaviour = u8(aFireBehaviour);
	if (!PrivIsKnown(aUnit))
		return true;
	return PrivSend(PrivMessage(98).Int(aUnit).Int(u8(aFireBehaviour)));
}

bool PLR_Player::UnitSetMaxSpeedModifier(u16 aUnit, f32 aModifier)
{
	if (!PrivIsKnown(aUnit))
		return true;
	return PrivSend(PrivMessage(118).Int(aUnit).Float(aModifier));
}

// --- Events with their own rules ---

bool PLR_Player::ChangeAP(s32 anAmount)
{
	// The base class applies the change first and may refuse it; the client is then told nothing
	// and the refusal is the result. ChangeHonors, AddApRegrowth and SetAP work the same way,
	// while ChangeRegrowth, SetMaxAP and SetCurrentAP send their message whatever the base class
	// answers.
	if (!PLCO_IPlayer::ChangeAP(anAmount))
		return false;
	return PrivSend(PrivMessage(11).Int(anAmount));
}

bool PLR_Player::ChangeHonors(f32 aDelta)
{
	if (!PLCO_IPlayer::ChangeHonors(aDelta))
		return false;
	return PrivSend(PrivMessage(16).Float(aDelta));
}

bool PLR_Player::ChangeRegrowth(s32 anAmount)
{
	(void)PLCO_IPlayer::ChangeRegrowth(anAmount);
	return PrivSend(PrivMessage(17).Int(anAmount));
}

bool PLR_Player::AddApRegrowth(s32 anAmount)
{
	if (!PLCO_IPlayer::AddApRegrowth(anAmount))
		return false;
	return PrivSend(PrivMessage(18).Int(anAmount));
}

bool PLR_Player::SetAP(s32 anAmount, s32 aRegrowth, f32 aHonors)
{
	if (!PLCO_IPlayer::SetAP(anAmount, aRegrowth, aHonors))
		return false;
	return PrivSend(PrivMessage(12).Int(anAmount).Int(aRegrowth).Float(aHonors));
}

bool PLR_Player::SetMaxAP(s32 aMaxAP)
{
	(void)PLCO_IPlayer::SetMaxAP(aMaxAP);
	return PrivSend(PrivMessage(15).Int(aMaxAP));
}

bool PLR_Player::SetCurrentAP(s32 anAmount)
{
	(void)PLCO_IPlayer::SetCurrentAP(anAmount);
	return PrivSend(PrivMessage(13).Int(anAmount));
}

bool PLR_Player::SetAPPenalty(s32 aPenalty, bool anApplyFlag)
{
	(void)PLCO_IPlayer::SetAPPenalty(aPenalty, anApplyFlag);
	// The base class gets the penalty either way; the client hears of it only when it is applied.
	if (anApplyFlag)
		PrivSend(PrivMessage(14).Int(aPenalty));
	return true;
}

bool PLR_Player::EnableSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId)
{
	if (!EnsureUnitSent(aUnitId))
		return false;
	// The special ability messages carry the unit id as a signed 16-bit number: ids of the unit
	// table are unchanged, while 65535 would go out as -1.
	return PrivSend(PrivMessage(214).Int(s16(aUnitId)).Int(aSpecialAbilityId));
}

bool PLR_Player::PlayerEntersGame(u8 aSlot, const PLCO_PlayerInfo& aRecord)
{
	// A player who enters starts with equal current and sent scores and nothing pending, so
	// neither the score nor the waiting time of the slot's former player carries over. A slot from
	// 16 on has no score entry, which is why the range is tested before the arrays are written;
	// the message goes out all the same.
	if (aSlot < 16)
	{
		myScores[aSlot] = mySentScores[aSlot] = 0;
		myNextScoreTimes[aSlot] = 0.0f;
		myScorePendingFlags[aSlot] = false;
	}
	return PrivSend(PrivMessage(PLR_MSG_PLAYER_ENTERS_GAME)
			.Int(aSlot)
			.Int(aRecord.myTeam)
			.Wide(aRecord.myName)
			.Int(aRecord.myReadyFlag ? 1 : 0)
			.Int(u8(aRecord.myPlayerType))
			.Int(0)
			.Int(aRecord.myInGameFlag ? 1 : 0)
			.Int(aRecord.mySpectatorFlag ? 1 : 0)
			.Int(u32(aRecord.myProfileId))
			.Int(u32(aRecord.myRankIndex))
			.Int(u32(aRecord.myVoiceKey))
			.Int(u8(aRecord.mySpectatorMode))
			.Int(aRecord.myAdminFlag ? 1 : 0));
}

bool PLR_Player::AddPerimeterPoint(s32 aName, s32 aParent, f32 aX, f32 aY, f32 aZ, f32 aRadius, s32 aTeam)
{
	// The owner is remembered so that SetPerimeterPointOwner can tell a real change from a
	// repeated one.
	myPerimeterOwners[aName] = aTeam;
	return PrivSend(PrivMessage(33).Int(aName).Int(aParent).Vector3(aX, aY, aZ).Float(aRadius).Int(aTeam));
}

bool PLR_Player::SetPerimeterPointOwner(s32 aName, s32 aTeam)
{
	// A repeated owner is not sent. A point that is not in the map yet has no known owner, so its
	// first owner is sent and remembered.
	auto found = myPerimeterOwners.find(aName);
	if (found != myPerimeterOwners.end() && found->second == aTeam)
		return true;
	myPerimeterOwners[aName] = aTeam;
	return PrivSend(PrivMessage(36).Int(aName).Int(aTeam));
}

bool PLR_Player::BuildingCreate(s32 aName, s32 aTypeName, f32 aMinX, f32 aMinY, f32 aMinZ, f32 aMaxX, f32 aMaxY, f32 aMaxZ, s32 aRep,
	s32 aState, s32 aHealth, u32 aMaterial)
{
	// The client refuses (and drops the connection for) a representation it
	// cannot find: an unknown one is not sent at all.
	const bool knownFlag = aRep >= 0 && (!myBuildingTypes || u32(aRep) < u32(myBuildingTypes->GetCount()) * ourRepresentationsPerType);
	// With 10 building types the representations 0 to 39 pass and 40 is refused; without a type
	// set any number from 0 up passes. The result stays true, so a building that is left out does
	// not count as a failure of the player.
	if (!knownFlag)
	{
		QC_LOG("PLR_Player::BuildingCreate(): building %d has no representation the client knows; not sent", aName);
		return true;
	}
	return PrivSend(PrivMessage(50)
			.Int(aName)
			.Vector3(aMinX, aMinY, aMinZ)
			.Vector3(aMaxX, aMaxY, aMaxZ)
			.Int(aRep)
			.Int(u8(aState))
			.Int(aMaterial)
			.Int(aTypeName)
			.Int(aHealth));
}

bool PLR_Player::SetWeatherEffect(const char* aWeatherType)
{
	if (!aWeatherType)
		return true;
	return PrivSend(PrivMessage(114).Text(aWeatherType));
}

bool PLR_Player::ClientPythonCommand(const char* aFunctionName, const char* anArguments)
{
	// The game hands the argument tuple as the text the host's script wrote
	// (repr()); each item travels as its own value after its type letter,
	// and the client rebuilds the tuple from them. A refusal here is a false
	// result: the player container removes the player.
	std::vector<PLCO_ScriptArgument> arguments;
	// A null or empty argument text means a call without arguments: the reader is skipped, and the
	// message carries an empty letter string and no values.
	const u32 length = anArguments ? u32(std::strlen(anArguments)) : 0;
	if (length > 0 && !PLCO_ReadScriptArguments(anArguments, length, arguments))
	{
		QC_ERROR("Unsupported argumenttype in call to ZOD_Player::ClientPythonCommand");
		return false;
	}
	if (arguments.size() > ourMaxScriptArguments)
	{
		QC_ERROR("Too many arguments in call to ZOD_Player::ClientPythonCommand");
		return false;
	}
	std::string letters;
	for (const PLCO_ScriptArgument& argument : arguments)
	{
		// Whole numbers must fit 32 bits: 2147483647 passes, 2147483648 makes the whole call fail.
		// All checks come before PrivMessage, so a refused call has written nothing.
		const bool wholeFlag = argument.myType == PLCO_ScriptArgument::ARGUMENT_INT || argument.myType == PLCO_ScriptArgument::ARGUMENT_BOOL;
		if (wholeFlag && (argument.myInt < INT32_MIN || argument.myInt > INT32_MAX))
		{
			QC_ERROR("Unsupported argumenttype in call to ZOD_Player::ClientPythonCommand");
			return false;
		}
		// A truth value is an integer to the script language.
		letters += wholeFlag ? 'i' : char(argument.myType);
	}
	PLR_WireMessage& message = PrivMessage(180);
	// The letters go ahead of the values, one for each and in the same order, because they tell
	// the reader what kind of value comes next. A call with 3 and True sends the letters ii and
	// then two whole numbers.
	message.Text(aFunctionName).Text(letters.c_str());
	for (const PLCO_ScriptArgument& argument : arguments)
	{
		if (argument.myType == PLCO_ScriptArgument::ARGUMENT_TEXT)
			message.Text(argument.myText.c_str());
		else if (argument.myType == PLCO_ScriptArgument::ARGUMENT_FLOAT)
			message.Float(f32(argument.myFloat));
		else
			message.Int(argument.myInt);
	}
	return PrivSend(message);
}

// The deadline is kept per slot, but a write sends the scores of all sixteen slots. The other
// slots send mySentScores and not their newest score, so their own changes stay pending until
// their own deadline. If this slot's score is back at the value last sent, nothing is written and
// the deadline does not move.
void PLR_Player::PrivWriteScore(u8 anIndex)
{
	myScorePendingFlags[anIndex] = false;
	if (myScores[anIndex] == mySentScores[anIndex])
		return;
	myNextScoreTimes[anIndex] = PrivNow() + ourScoreInterval;
	mySentScores[anIndex] = myScores[anIndex];
	for (u8 i = 0; i < 16; ++i)
		PrivSend(PrivMessage(PLR_MSG_SET_SCORE).Int(i).Int(mySentScores[i]));
}

bool PLR_Player::SetScore(u8 aPos, s32 aPlayerScore)
{
	if (aPos >= 16)
		return true;
	myScores[aPos] = aPlayerScore;
	// Within the interval the score is just remembered. If 10 was sent, a 12 sets the pending
	// flag, and a 10 after it clears the flag again, since the client already has that value.
	if (PrivNow() > myNextScoreTimes[aPos])
		PrivWriteScore(aPos);
	else
		myScorePendingFlags[aPos] = aPlayerScore != mySentScores[aPos];
	return true;
}

// Without this call the last change of a slot would stay unsent if no further SetScore came for
// it. aForceFlag skips the deadline but not the pending flag, so slots without a waiting change
// write nothing.
void PLR_Player::FlushPendingScores(bool aForceFlag)
{
	const f32 now = PrivNow();
	for (u8 i = 0; i < 16; ++i)
		if (myScorePendingFlags[i] && (aForceFlag || now > myNextScoreTimes[i]))
			PrivWriteScore(i);
}

bool PLR_Player::SetGameModeData_Float(u8 aDataType, f32 aValue)
{
	if (aDataType == 1)
	{
		// Data type 1 is compared by its whole part, while the exact value is what travels: after
		// 12.3 was sent, 12.9 is dropped and 13.0 is sent. The finite and size tests keep the
		// conversion to s32 defined; a value that fails them is compared as 0.
		const s32 whole = std::isfinite(aValue) && std::fabs(aValue) < 2.0e9f ? s32(aValue) : 0;
		// The flag lets the first value through even if its whole part happens to equal the
		// starting content of myLastGameModeItem1.
		if (myGameModeItem1SentFlag && whole == myLastGameModeItem1)
			return true;
		myGameModeItem1SentFlag = true;
		myLastGameModeItem1 = whole;
	}
	return PrivSend(PrivMessage(125).Int(aDataType).Float(aValue));
}

bool PLR_Player::ResumeDispand(u16 aUnit)
{
	if (!EnsureUnitSent(aUnit))
		return true;
	return PrivSend(PrivMessage(PLR_MSG_RESUME_DISPAND).Int(s16(aUnit)));
}

bool PLR_Player::TeamWins(s32 aTeam, u8 aType)
{
	// Waiting scores go out first, deadline or not, so the client has the last ones before it
	// reads who won.
	FlushPendingScores(true);
	return PrivSend(PrivMessage(PLR_MSG_TEAM_WINS).Int(aTeam).Int(aType));
}

bool PLR_Player::SetScoreAtGameEnd(u8 aPos, s32 aRoleId, s32 aTotalScore, u32 aCapturingScore, u32 aFortificationScore, u32 aTransportationScore,
	u32 aRepairScore, u32 aBridgeLayingScore, u32 aUnitDamageScore, u32 aTacticalAidScore, u32 aScoreRole0, u32 aScoreRole1, u32 aScoreRole2,
	u32 aScoreRole3)
{
	// The waiting scores must precede the final tally here too. If this is called for one slot
	// after another, the first call empties the pending scores and the later ones add no score
	// messages unless SetScore came in between.
	FlushPendingScores(true);
	return PrivSend(PrivMessage(116)
			.Int(aPos)
			.Int(aRoleId)
			.Int(aTotalScore)
			.Int(aCapturingScore)
			.Int(aFortificationScore)
			.Int(aTransportationScore)
			.Int(aRepairScore)
			.Int(aBridgeLayingScore)
			.Int(aUnitDamageScore)
			.Int(aTacticalAidScore)
			.Int(aScoreRole0)
			.Int(aScoreRole1)
			.Int(aScoreRole2)
			.Int(aScoreRole3));
}

// --- Events written as they come ---

bool PLR_Player::PlayerJoinedTeam(u8 aSlot, s32 aTeam, s32 aNumRemainingChanges) { return PrivSend(PrivMessage(155).Int(aSlot).Int(aTeam).Int(aNumRemainingChanges)); }
bool PLR_Player::SpectatorJoinedTeam(u8 aSlot, s32 aTeam, u8 aSpectatorLos) { return PrivSend(PrivMessage(154).Int(aSlot).Int(aTeam).Int(aSpectatorLos)); }
bool PLR_Player::SendMatchReadyCheck() { return PrivSend(PrivMessage(156)); }
bool PLR_Player::MatchStarting(f32 anElapsedTime) { return PrivSend(PrivMessage(157).Float(anElapsedTime)); }
bool PLR_Player::SetPlayerReady(u8 aSlot) { return PrivSend(PrivMessage(158).Int(aSlot)); }

bool PLR_Player::MakeVote(u8 aSlot, s32 aVote, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aValueString)
{
	return PrivSend(PrivMessage(159).Int(aSlot).Int(aVote).Int(aValueUInt).Int(aValueInt).Float(aValueFloat).Text(aValueString));
}

bool PLR_Player::VoteEnded(s32 aVote, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* /*aValueString*/, bool aResultFlag)
{
	// Unlike the message of MakeVote, this one has no text field, so the string of the vote is not
	// used.
	return PrivSend(PrivMessage(160).Int(aVote).Int(aValueUInt).Int(aValueInt).Float(aValueFloat).Int(aResultFlag ? 1 : 0));
}

bool PLR_Player::Vote(u8 aSlot, bool aVoteYesFlag) { return PrivSend(PrivMessage(161).Int(aSlot).Int(aVoteYesFlag ? 1 : 0)); }
bool PLR_Player::ResetSpecialAbility(u16 aUnitId, s32 anAbility, f32 aCooldownLeft) { return PrivSend(PrivMessage(216).Int(s16(aUnitId)).Int(anAbility).Float(aCooldownLeft)); }
bool PLR_Player::SpecialAbilityStartProcessing(u16 aUnitId, s32 anAbility, f32 aMaxTime) { return PrivSend(PrivMessage(215).Int(s16(aUnitId)).Int(anAbility).Float(aMaxTime)); }
bool PLR_Player::SpecialAbilityPending(u16 aUnitId, s32 anAbility) { return PrivSend(PrivMessage(217).Int(s16(aUnitId)).Int(anAbility)); }
bool PLR_Player::PlayerError(const char* aMessage) { return PrivSend(PrivMessage(PLR_MSG_DISCONNECT_ERROR).Text(aMessage)); }
bool PLR_Player::PlayerLeavesGame(u8 aSlot, f32 anElapsedMissionTime) { return PrivSend(PrivMessage(19).Int(aSlot).Float(anElapsedMissionTime)); }

bool PLR_Player::PlayerReceiveChat(const PLCO_PlayerInfo* aSender, const char16_t* aMessage, bool aTeamChatFlag)
{
	// The sender travels as its index in the player table. If the index does not fit a byte, 16 is
	// sent in its place, the first index that names no player record.
	const u32 index = myPlayerTable.GetIndex(aSender);
	return PrivSend(PrivMessage(20).Int(index <= 255 ? index : 16).Wide(aMessage).Int(aTeamChatFlag ? 1 : 0));
}

bool PLR_Player::PlayerReceiveChatPrivate(const PLCO_PlayerInfo* aSender, const char16_t* aMessage)
{
	const u32 index = myPlayerTable.GetIndex(aSender);
	return PrivSend(PrivMessage(21).Int(index <= 255 ? index : 16).Wide(aMessage));
}

bool PLR_Player::RequestStartingUnits() { return PrivSend(PrivMessage(144)); }

bool PLR_Player::ProjectileStraightSupportCreate(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u32 anUpgradeLevel)
{
	return PrivSend(PrivMessage(26).Int(anId).Int(aSupportThing).Vector3(aX, aY, aZ).Vector3(aVectorX, aVectorY, aVectorZ).Int(anUpgradeLevel));
}

bool PLR_Player::ProjectileBallisticSupportCreate(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u32 anUpgradeLevel)
{
	return PrivSend(PrivMessage(27).Int(anId).Int(aSupportThing).Vector3(aX, aY, aZ).Vector3(aVectorX, aVectorY, aVectorZ).Int(anUpgradeLevel));
}

bool PLR_Player::ProjectileHomingSupportCreate_Position(u32 aProjectile, s32 aSupportThing, f32 aSourceX, f32 aSourceY, f32 aSourceZ, f32 aVectorX,
	f32 aVectorY, f32 aVectorZ, f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u32 anUpgradeLevel)
{
	return PrivSend(PrivMessage(29).Int(aProjectile).Int(aSupportThing).Vector3(aSourceX, aSourceY, aSourceZ).Vector3(aVectorX, aVectorY, aVectorZ)
			.Float(aTrackFactor).Vector3(aTargetX, aTargetY, aTargetZ).Int(anUpgradeLevel));
}

bool PLR_Player::DestroyAllProjectiles() { return PrivSend(PrivMessage(30)); }

bool PLR_Player::CreateGenericModelFromScript(const char* aModelFile, f32 aX, f32 aY, f32 aZ, f32 aTimeToLive, f32 aDirectionX, f32 aDirectionY,
	f32 aDirectionZ, const char* aSoundSource, const char* aSplineFile, s32 anId)
{
	return PrivSend(PrivMessage(194).Text(aModelFile).Vector3(aX, aY, aZ).Float(aTimeToLive).Vector3(aDirectionX, aDirectionY, aDirectionZ)
			.Text(aSoundSource).Text(aSplineFile).Int(anId));
}

bool PLR_Player::DeleteGenericModel(s32 anId) { return PrivSend(PrivMessage(195).Int(anId)); }
bool PLR_Player::AntiProjectile(u32 aProjectile) { return PrivSend(PrivMessage(31).Int(aProjectile)); }

bool PLR_Player::AddCommandPoint(s32 aName, const char* aDefinition, f32 aX, f32 aY, f32 aZ, s32 aTeam, bool anIsCapturableFlag)
{
	return PrivSend(PrivMessage(32).Int(aName).Text(aDefinition).Vector3(aX, aY, aZ).Int(aTeam).Int(anIsCapturableFlag ? 1 : 0));
}

bool PLR_Player::SetCommandPointCapturable(s32 aName, bool aCapturableFlag) { return PrivSend(PrivMessage(34).Int(aName).Int(aCapturableFlag ? 1 : 0)); }
bool PLR_Player::SetCommandPointOwner(s32 aName, s32 aTeam) { return PrivSend(PrivMessage(35).Int(aName).Int(aTeam)); }
bool PLR_Player::SetCommandPointActive(s32 aName, bool anActiveFlag) { return PrivSend(PrivMessage(37).Int(aName).Int(anActiveFlag ? 1 : 0)); }

// Both lists share one packet. The second is measured first, with an empty first list, and so gets
// its room before the other; the first list is then cut to what is left. The message of the first
// measurement is thrown away, and the one left in myScratch by the second call holds both lists.
bool PLR_Player::SetRoundInfo(u32 aRound1Count, const f32* someRound1Times, u32 aRound2Count, const f32* someRound2Times)
{
	(void)PrivMessage(38);
	const u32 second = PrivFitList(aRound2Count, [&](PLR_WireMessage& aMessage, u32 aCount) {
		aMessage.Int(0).Int(s32(aCount));
		for (u32 i = 0; i < aCount; ++i)
			aMessage.Float(someRound2Times[i]);
	});
	(void)PrivFitList(aRound1Count, [&](PLR_WireMessage& aMessage, u32 aCount) {
		aMessage.Int(s32(aCount));
		for (u32 i = 0; i < aCount; ++i)
			aMessage.Float(someRound1Times[i]);
		aMessage.Int(s32(second));
		for (u32 i = 0; i < second; ++i)
			aMessage.Float(someRound2Times[i]);
	});
	return PrivSend(myScratch);
}

bool PLR_Player::AddCNMH_Zone(s32 aCommandPointName, s32 aZoneId, s32 aLevel) { return PrivSend(PrivMessage(39).Int(aCommandPointName).Int(aZoneId).Int(aLevel)); }
bool PLR_Player::StartCNMH_Timer(s32 aZoneIndex, s32 aDropIndex) { return PrivSend(PrivMessage(40).Int(aZoneIndex).Int(aDropIndex)); }
bool PLR_Player::StartCNMH_Arrival(s32 aZoneIndex, s32 aDropIndex) { return PrivSend(PrivMessage(41).Int(aZoneIndex).Int(aDropIndex)); }
bool PLR_Player::StartCNMH_Delivery(s32 aZoneIndex, s32 aDropIndex) { return PrivSend(PrivMessage(42).Int(aZoneIndex).Int(aDropIndex)); }
bool PLR_Player::AbortCNMH(s32 aZoneIndex, s32 aDropIndex) { return PrivSend(PrivMessage(43).Int(aZoneIndex).Int(aDropIndex)); }

bool PLR_Player::UpdateCNMH_BuildPercentage(s32 aZoneIndex, s8 aPercentage, bool aContributingFlag)
{
	return PrivSend(PrivMessage(44).Int(aZoneIndex).Int(aPercentage).Int(aContributingFlag ? 1 : 0));
}

bool PLR_Player::AddOffensiveFortificationPoint(f32 aX, f32 aY, f32 aZ, s32 anId, s32 anOffensiveId)
{
	return PrivSend(PrivMessage(45).Vector3(aX, aY, aZ).Int(anId).Int(anOffensiveId));
}

bool PLR_Player::OffensiveFortificationSetOwner(s32 aZoneIndex, u8 aPlayer) { return PrivSend(PrivMessage(46).Int(aZoneIndex).Int(aPlayer)); }
bool PLR_Player::PlayerChooseRole(f32 aTime) { return PrivSend(PrivMessage(47).Float(aTime)); }
bool PLR_Player::PlayerSetRole(u8 aSlot, s32 aRoleId) { return PrivSend(PrivMessage(48).Int(aSlot).Int(aRoleId)); }
bool PLR_Player::PlayerSetESLFreeRole(u8 aSlot, bool aFreeRoleFlag) { return PrivSend(PrivMessage(49).Int(aSlot).Int(aFreeRoleFlag ? 1 : 0)); }

bool PLR_Player::BuildingDamaged(s32 aName, s32 aHealth, s32 aState, bool aFlag) { return PrivSend(PrivMessage(138).Int(aName).Int(aHealth).Int(aState).Int(aFlag ? 1 : 0)); }

bool PLR_Player::BuildingSetSlotState(s32 aBuildingName, s32 aRealSlotId, bool aWillOccupySlotFlag, u16 aUnit)
{
	return PrivSend(PrivMessage(139).Int(aBuildingName).Int(aRealSlotId).Int(aWillOccupySlotFlag ? 1 : 0).Int(aUnit));
}

bool PLR_Player::PropDamaged(s32 aName, s32 aState, bool aCreateDeathEffectFlag) { return PrivSend(PrivMessage(140).Int(aName).Int(aState).Int(aCreateDeathEffectFlag ? 1 : 0)); }

bool PLR_Player::RepairablePropDamaged(s32 aName, s32 aState, s32 aHealth, s32 aFaction, bool aCreateDeathEffectFlag)
{
	return PrivSend(PrivMessage(141).Int(aName).Int(aState).Int(aHealth).Int(aFaction).Int(aCreateDeathEffectFlag ? 1 : 0));
}

bool PLR_Player::DeployableCreate(s32 aName, u8 aPlayer, s32 aTypeName, f32 aX, f32 aY, f32 aZ, f32 aHeading, s32 aHealth)
{
	return PrivSend(PrivMessage(219).Int(aName).Int(aPlayer).Int(aTypeName).Vector3(aX, aY, aZ).Float(aHeading).Int(aHealth));
}

bool PLR_Player::DeployableDamaged(s32 aName, s32 aHealth) { return PrivSend(PrivMessage(220).Int(aName).Int(aHealth)); }

bool PLR_Player::SpawnExplosion(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 anExplosionForce, f32 aForestDestroyRadius)
{
	return PrivSend(PrivMessage(145).Vector3(aX, aY, aZ).Float(aRadius).Float(aStrength).Float(anExplosionForce).Float(aForestDestroyRadius));
}

bool PLR_Player::SpawnExplosionWithCrater(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 anExplosionForce, f32 aForestDestroyRadius,
	u16 aCraterHitEffectIndex)
{
	return PrivSend(PrivMessage(146).Vector3(aX, aY, aZ).Float(aRadius).Float(aStrength).Float(anExplosionForce).Float(aForestDestroyRadius)
			.Int(s16(aCraterHitEffectIndex)));
}

bool PLR_Player::SendTATaunt(u8 aPlayerFrom, u8 aPlayerTaunted, u32 aTAId, u32 aSupportUpgradeLevel)
{
	return PrivSend(PrivMessage(67).Int(aPlayerFrom).Int(aPlayerTaunted).Int(aTAId).Int(aSupportUpgradeLevel));
}

bool PLR_Player::AddLOSArea(s32 anAreaId, s32 aTeam, f32 aX, f32 aZ, f32 aRadius, f32 aTargetX, f32 aTargetZ, f32 aTargetRadius, s32 aKind, f32 aTimeToDie)
{
	return PrivSend(PrivMessage(167).Int(anAreaId).Int(aTeam).Vector2(aX, aZ).Float(aRadius).Vector2(aTargetX, aTargetZ).Float(aTargetRadius).Int(aKind)
			.Float(aTimeToDie));
}

bool PLR_Player::SetLOSAreaTimeToDie(s32 anAreaId, f32 aTimeToDie) { return PrivSend(PrivMessage(168).Int(anAreaId).Float(aTimeToDie)); }
bool PLR_Player::SupportThingUsed(u32 anId, f32 aX, f32 aY, f32 aZ, bool aFlag) { return PrivSend(PrivMessage(99).Int(anId).Vector3(aX, aY, aZ).Int(aFlag ? 1 : 0)); }
bool PLR_Player::SupportThingReady(u32 anId) { return PrivSend(PrivMessage(101).Int(anId)); }
bool PLR_Player::SupportThingNotUsed(u32 anId) { return PrivSend(PrivMessage(100).Int(anId)); }

bool PLR_Player::SupportThingSpawned(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY,
	f32 aDirectionZ, bool aNoFeedbackFlag)
{
	return PrivSend(PrivMessage(102).Int(anId).Vector3(aX, aY, aZ).Int(anUpgradeLevel).Int(aTeam).Vector3(aDirectionX, aDirectionY, aDirectionZ)
			.Int(aNoFeedbackFlag ? 1 : 0));
}

bool PLR_Player::SupportThingSpawnedDelayed(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY,
	f32 aDirectionZ, f32 aTimeSinceCreation)
{
	return PrivSend(PrivMessage(103).Int(anId).Vector3(aX, aY, aZ).Int(anUpgradeLevel).Int(aTeam).Vector3(aDirectionX, aDirectionY, aDirectionZ)
			.Float(aTimeSinceCreation));
}

bool PLR_Player::SupportThingFeedback(u32 anId, s32 aTeam) { return PrivSend(PrivMessage(104).Int(anId).Int(aTeam)); }

bool PLR_Player::SupportThingMarker(u32 anEventId, u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY,
	f32 aDirectionZ, f32 aTime)
{
	return PrivSend(PrivMessage(105).Int(anEventId).Int(anId).Vector3(aX, aY, aZ).Int(anUpgradeLevel).Int(aTeam)
			.Vector3(aDirectionX, aDirectionY, aDirectionZ).Float(aTime));
}

bool PLR_Player::SupportThingMarkerStopped(u32 anEventId) { return PrivSend(PrivMessage(106).Int(anEventId)); }
bool PLR_Player::SupportMarkerSuccess(u32 anEventId, u32 anId) { return PrivSend(PrivMessage(107).Int(anEventId).Int(anId)); }
bool PLR_Player::ResupplyBegin(u8 aPlayerId, u16 aSquadId, f32 aX, f32 aY, f32 aZ) { return PrivSend(PrivMessage(108).Int(aPlayerId).Int(aSquadId).Vector3(aX, aY, aZ)); }
bool PLR_Player::ResupplyReady(u16 aSquadId) { return PrivSend(PrivMessage(109).Int(aSquadId)); }
bool PLR_Player::ResupplyCanceled(u8 aPlayerId, u16 aSquadId) { return PrivSend(PrivMessage(110).Int(aPlayerId).Int(aSquadId)); }
bool PLR_Player::ResupplyFinished(u16 aSquadId) { return PrivSend(PrivMessage(111).Int(aSquadId)); }
bool PLR_Player::MapSignal(u8 aPlayer, f32 aX, f32 aY, f32 aZ) { return PrivSend(PrivMessage(112).Int(aPlayer).Vector3(aX, aY, aZ)); }

bool PLR_Player::ShowSystemMessage(u8 aMessageCode, s32 anArgument, bool anIsPopupFlag, const char16_t* aTextArgument)
{
	return PrivSend(PrivMessage(169).Int(aMessageCode).Int(anArgument).Int(anIsPopupFlag ? 1 : 0).Wide(aTextArgument));
}

bool PLR_Player::ShowMessageBox(s32 aHashedMessageBoxId, s32 aMsgId, s32 aUnitId, f32 aWorldX, f32 aWorldY, f32 aWorldZ, bool aBlinkFlag)
{
	return PrivSend(PrivMessage(170).Int(aHashedMessageBoxId).Int(aMsgId).Int(aUnitId).Vector3(aWorldX, aWorldY, aWorldZ).Int(aBlinkFlag ? 1 : 0));
}

bool PLR_Player::HideMessageBox(f32 aFadeTime) { return PrivSend(PrivMessage(171).Float(aFadeTime)); }
bool PLR_Player::PurgeMessageBoxQueue() { return PrivSend(PrivMessage(172)); }
bool PLR_Player::ShowPlayerGiveTANotification(u8 aFromSlot, u8 aToSlot, u16 aNumTA) { return PrivSend(PrivMessage(173).Int(aFromSlot).Int(aToSlot).Int(aNumTA)); }
bool PLR_Player::PlayerShowTimedMessageBox2(const char* aTextName, f32 aTime, s32 aValue) { return PrivSend(PrivMessage(174).Text(aTextName).Float(aTime).Int(aValue)); }
bool PLR_Player::PlayerShowAutomaticMessageBox2(const char* aTextName, s32 aValue) { return PrivSend(PrivMessage(175).Text(aTextName).Int(aValue)); }
bool PLR_Player::PlayerShowButtonMessageBox2(const char* aTextName, s32 aValue) { return PrivSend(PrivMessage(176).Text(aTextName).Int(aValue)); }
bool PLR_Player::PlayerPurgeMessageQueue2() { return PrivSend(PrivMessage(177)); }
bool PLR_Player::PlayerFlashWidget(const char* aWidgetName, f32 aTime, u32 aColour) { return PrivSend(PrivMessage(178).Text(aWidgetName).Float(aTime).Int(aColour)); }
bool PLR_Player::PlayerSetWidgetStatus(const char* aWidgetName, s32 aStatus) { return PrivSend(PrivMessage(179).Text(aWidgetName).Int(aStatus)); }
bool PLR_Player::UpdateBalanceFactor(f32 aFactor) { return PrivSend(PrivMessage(143).Float(aFactor)); }
bool PLR_Player::UpdateTickSpeed(s32 aTickSpeed) { return PrivSend(PrivMessage(153).Int(aTickSpeed)); }
// A computer player's objective has no message: a remote player cannot take
// one.
bool PLR_Player::AddAIUnitObjective(u16, s32) { return false; }

bool PLR_Player::CreateCloud(u32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aTimeToLive, s32 aTeam)
{
	return PrivSend(PrivMessage(113).Int(aType).Vector3(aX, aY, aZ).Float(aHeading).Float(aTimeToLive).Int(aTeam));
}

bool PLR_Player::StatsReported() { return PrivSend(PrivMessage(129)); }
bool PLR_Player::SetExperienceLevel(u16 aUnit, u8 aLevel) { return PrivSend(PrivMessage(117).Int(aUnit).Int(aLevel)); }
bool PLR_Player::SpawnerAvailable(bool aNextDropAvailableFlag) { return PrivSend(PrivMessage(147).Int(aNextDropAvailableFlag ? 1 : 0)); }

bool PLR_Player::SpawnerDeployed(u8 aPlayerId, s32 aTeam, f32 aX, f32 aY, f32 aZ, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ,
	u32 aPayloadCount, const u32* somePayloadTypes, f32 aTimeToDeployment, u32 /*aValue*/)
{
	// A UC count: no more than 255 payload entries travel, and no more than
	// one packet holds.
	(void)PrivMessage(148);
	(void)PrivFitList(aPayloadCount < 255 ? aPayloadCount : 255, [&](PLR_WireMessage& aMessage, u32 aCount) {
		// The deployment time stands after the list but is written inside the builder, so that its
		// bytes are part of the measurement. The count written is the one being tried and not
		// aPayloadCount.
		aMessage.Vector3(aX, aY, aZ).Vector3(aDirectionX, aDirectionY, aDirectionZ).Int(aPlayerId).Int(u32(aTeam)).Int(aCount);
		for (u32 i = 0; i < aCount; ++i)
			aMessage.Int(somePayloadTypes[i]);
		aMessage.Float(aTimeToDeployment);
	});
	return PrivSend(myScratch);
}

bool PLR_Player::SpawnerSetPosition(f32 aX, f32 aY, f32 aZ, u8 aPlayerId) { return PrivSend(PrivMessage(149).Vector3(aX, aY, aZ).Int(aPlayerId)); }
bool PLR_Player::RemoveAllSpawners() { return PrivSend(PrivMessage(152)); }
bool PLR_Player::SpawnerSpawning() { return PrivSend(PrivMessage(150)); }

bool PLR_Player::SpawnerSpawningDone(u32 aCount, const u16* someUnitIds)
{
	// A long list goes in as many messages as it needs, each a packet at
	// most.
	u32 sent = 0;
	// The loop runs at least once, so an empty list still sends one message with a count of 0 and
	// the client hears that the spawning is done. With 500 ids and room for 200, the messages
	// carry 200, 200 and 100.
	do
	{
		(void)PrivMessage(151);
		// The builder reads sent by reference and starts at that entry. sent may move on only
		// after the message has been built and written, or ids would be skipped.
		const u32 count = PrivFitList(aCount - sent, [&](PLR_WireMessage& aMessage, u32 anEntries) {
			aMessage.Int(s32(anEntries));
			for (u32 i = 0; i < anEntries; ++i)
				aMessage.Int(someUnitIds[sent + i]);
		});
		PrivSend(myScratch);
		sent += count;
		// A round that placed no entry has made no progress, and the next would not either, so the
		// loop must end here instead of repeating for ever.
		if (count == 0)
			break;
	} while (sent < aCount);
	return true;
}

bool PLR_Player::SetGameModeData_Int(u8 aDataType, s32 aValue) { return PrivSend(PrivMessage(126).Int(aDataType).Int(aValue)); }
bool PLR_Player::SetUnitPrisoner(u32 aUnit, bool aPrisonerFlag)
{
	// The id arrives with 32 bits. The range is tested before it is narrowed, because 65541 would
	// otherwise become unit 5.
	if (aUnit < ourMaxUnits && !EnsureUnitSent(u16(aUnit)))
		return true;
	return PrivSend(PrivMessage(127).Int(aUnit).Int(aPrisonerFlag ? 1 : 0));
}
bool PLR_Player::StartGameLogic() { return PrivSend(PrivMessage(119)); }
bool PLR_Player::StartGameTime() { return PrivSend(PrivMessage(120)); }
bool PLR_Player::AddDeployementZone(const char* aZoneName) { return PrivSend(PrivMessage(121).Text(aZoneName)); }
bool PLR_Player::RemoveDeployementZone(const char* aZoneName) { return PrivSend(PrivMessage(122).Text(aZoneName)); }
bool PLR_Player::AddDeployementZoneToTeam(const char* aZoneName, s32 aTeam) { return PrivSend(PrivMessage(123).Text(aZoneName).Int(aTeam)); }
bool PLR_Player::RemoveDeploymentZoneFromTeam(const char* aZoneName, s32 aTeam) { return PrivSend(PrivMessage(124).Text(aZoneName).Int(aTeam)); }
bool PLR_Player::SetPauseState(bool aPausedFlag) { return PrivSend(PrivMessage(130).Int(aPausedFlag ? 1 : 0)); }
// Nothing is sent or tested here: a broken connection shows when PLR_Client reads from it or sends
// on it, not through this call.
bool PLR_Player::StatusCheck() { return true; }
bool PLR_Player::Error() { return PrivSend(PrivMessage(137)); }
void PLR_Player::ShutdownImminentWarning(u32 aNumSeconds) { PrivSend(PrivMessage(209).Int(aNumSeconds)); }

bool PLR_Player::SpeedTreeStateChange(u8 aForestIndex, u16 aTreeIndexInForest, s16 aHeading, u8 aChangeFlags, u8 anExtraInfo)
{
	return PrivSend(PrivMessage(184).Int(aForestIndex).Int(aTreeIndexInForest).Int(aHeading).Int(aChangeFlags).Int(anExtraInfo));
}

bool PLR_Player::NukeGroundEffectBeforeJoin(f32 aX, f32 aY, f32 aZ, f32 anInnerRadius, f32 anOuterRadius, s32 aHitEffectIndex, s32 aCraterBrushIndex)
{
	return PrivSend(PrivMessage(185).Vector3(aX, aY, aZ).Float(anInnerRadius).Float(anOuterRadius).Int(aHitEffectIndex).Int(aCraterBrushIndex));
}

bool PLR_Player::SetQrbState(const char* aModelName, const char* aStateName) { return PrivSend(PrivMessage(186).Text(aModelName).Text(aStateName)); }

bool PLR_Player::ShowMinimapIcon(const char* anIconName, f32 aX, f32 aY, f32 aZ, f32 aValue0, f32 aValue1, f32 aValue2)
{
	// The icon call carries three values; the message has room for five.
	return PrivSend(PrivMessage(187).Text(anIconName).Vector3(aX, aY, aZ).Float(aValue0).Float(aValue1).Float(aValue2).Float(0.0f).Float(0.0f));
}

bool PLR_Player::SetCameraFromScript(f32 aX, f32 aY, f32 aZ, f32 aLookAtX, f32 aLookAtY, f32 aLookAtZ)
{
	return PrivSend(PrivMessage(188).Vector3(aX, aY, aZ).Vector3(aLookAtX, aLookAtY, aLookAtZ));
}

bool PLR_Player::SetCameraSplineFromFileFromScript(const char* aFileName, s32 aSplineType, f32 aValue0, f32 aValue1, f32 aX, f32 aY, f32 aZ,
	f32 aSecondX, f32 aSecondY, f32 aSecondZ)
{
	return PrivSend(PrivMessage(189).Text(aFileName).Int(aSplineType).Float(aValue0).Float(aValue1).Vector3(aX, aY, aZ).Vector3(aSecondX, aSecondY, aSecondZ));
}

bool PLR_Player::SetObjective(u32 aName, u32 aTotalObjectiveCount, bool aHasNoPosFlag, s32 aUnitId, f32 aX, f32 aY, f32 aZ, s32 aState, s32 aType)
{
	return PrivSend(PrivMessage(190).Int(aName).Int(aTotalObjectiveCount).Int(aHasNoPosFlag ? 1 : 0).Int(aUnitId).Float(aX).Float(aY).Float(aZ)
			.Int(aState).Int(aType));
}

bool PLR_Player::UpdateObjective(u32 aName, u32 aNewName, u32 aCounter, bool aHasNoPosFlag, s32 aUnitId, f32 aX, f32 aY, f32 aZ, s32 aType)
{
	return PrivSend(PrivMessage(191).Int(aName).Int(aNewName).Int(aCounter).Int(aHasNoPosFlag ? 1 : 0).Int(aUnitId).Float(aX).Float(aY).Float(aZ)
			.Int(aType));
}

bool PLR_Player::AddSubObjectiveMarker(u32 aName, s32 aUnitId, f32 aX, f32 aY, f32 aZ) { return PrivSend(PrivMessage(192).Int(aName).Int(aUnitId).Float(aX).Float(aY).Float(aZ)); }
bool PLR_Player::RemoveSubObjectiveMarker(u32 aName, s32 aSubObjectiveId, bool anIsUnitPosFlag) { return PrivSend(PrivMessage(193).Int(aName).Int(aSubObjectiveId).Int(anIsUnitPosFlag ? 1 : 0)); }
bool PLR_Player::ShowTimer(u8 aTimer, const char* aLocTextIdentifier, f32 aTime) { return PrivSend(PrivMessage(196).Int(aTimer).Text(aLocTextIdentifier).Float(aTime)); }
bool PLR_Player::AddSupportWeapons(u32 aSupportWeaponId) { return PrivSend(PrivMessage(197).Int(aSupportWeaponId)); }
bool PLR_Player::RemoveSupportWeapons(u32 aSupportWeaponId) { return PrivSend(PrivMessage(198).Int(aSupportWeaponId)); }
bool PLR_Player::ClearSupportWeapons() { return PrivSend(PrivMessage(199)); }

bool PLR_Player::CutPathingHull(const TVNO_Hull& aHull, s32 aPathType)
{
	// The number of points goes ahead of the points so that the reader knows where the list ends.
	// AddPathingHull writes the same layout; the message id alone tells cutting from adding, so a
	// change to one layout does not carry over to the other.
	PLR_WireMessage& message = PrivMessage(200);
	message.Int(s8(aPathType)).Int(aHull.GetPointCount());
	for (s32 i = 0; i < aHull.GetPointCount(); ++i)
		message.Vector2(aHull.GetPoint(i).x, aHull.GetPoint(i).y);
	return PrivSend(message);
}

bool PLR_Player::AddPathingHull(const TVNO_Hull& aHull, s32 aPathType)
{
	PLR_WireMessage& message = PrivMessage(201);
	message.Int(s8(aPathType)).Int(aHull.GetPointCount());
	for (s32 i = 0; i < aHull.GetPointCount(); ++i)
		message.Vector2(aHull.GetPoint(i).x, aHull.GetPoint(i).y);
	return PrivSend(message);
}

// The message holds a circle on the ground, so the height is not sent.
bool PLR_Player::BurnForest(f32 aX, f32 /*aY*/, f32 aZ, f32 aRadius) { return PrivSend(PrivMessage(202).Vector2(aX, aZ).Float(aRadius)); }
bool PLR_Player::SetDestructionCell(s32 aCellIndex, f32 aDestruction) { return PrivSend(PrivMessage(205).Int(aCellIndex).Float(aDestruction)); }
bool PLR_Player::ClearMapCycle() { return PrivSend(PrivMessage(206)); }
// Joins the two halves into one 64-bit id: low 2 and high 1 give 4294967298. The high half must be
// widened before the shift, because shifting a 32-bit value by 32 is undefined.
bool PLR_Player::AddToMapCycle(u32 aMapIdLow, u32 aMapIdHigh) { return PrivSend(PrivMessage(207).Int(s64((u64(aMapIdHigh) << 32) | aMapIdLow))); }
bool PLR_Player::RemoveAllWarfilters() { return PrivSend(PrivMessage(208)); }
void PLR_Player::SetCoreSystemState(u8 aSystem, s32 aState) { PrivSend(PrivMessage(210).Int(aSystem).Int(aState)); }
bool PLR_Player::AddScriptEvent(s32 anEventName, s32 anInstanceName) { return PrivSend(PrivMessage(211).Int(anEventName).Int(anInstanceName)); }

bool PLR_Player::RequestSent(u32 aRequestType, u32 anId, u8 aCreator, f32 aTimeToLive, s32 anOptionalUnitId, f32 anOptionalX, f32 anOptionalZ,
	u32 anOptionalTacAidName, const char16_t* anOptionalString)
{
	return PrivSend(PrivMessage(212).Int(aRequestType).Int(anId).Int(aCreator).Float(aTimeToLive).Int(anOptionalUnitId).Vector2(anOptionalX, anOptionalZ)
			.Int(anOptionalTacAidName).Wide(anOptionalString));
}

bool PLR_Player::RequestAccepted(u32 anId, u8 aPlayer) { return PrivSend(PrivMessage(213).Int(anId).Int(aPlayer)); }
bool PLR_Player::SetPlayerLANName(u8 aSlot, const char16_t* aName) { return PrivSend(PrivMessage(218).Int(aSlot).Wide(aName)); }
bool PLR_Player::SetShooterNumRounds(u16 aUnitId, u16 aShooterIndex, u16 aNumRounds) { return PrivSend(PrivMessage(221).Int(aUnitId).Int(aShooterIndex).Int(aNumRounds)); }
bool PLR_Player::SetShooterAmmoType(u16 aUnitId, u16 aShooterIndex, u32 anAmmoName) { return PrivSend(PrivMessage(222).Int(aUnitId).Int(aShooterIndex).Int(anAmmoName)); }

bool PLR_Player::PropagatePCC(u32 anId, u32 aSequence, u8 aType, const char* aLocation)
{
	// The client takes addresses of up to 255 characters.
	std::string location = aLocation ? aLocation : "";
	// The text is cut at its end without a log entry. A null location has become an empty string
	// above, since a std::string cannot be built from null.
	if (location.size() > 255)
		location.resize(255);
	return PrivSend(PrivMessage(223).Int(anId).Int(aSequence).Int(aType).Text(location.c_str()));
}

bool PLR_Player::SaveClientStateForUnit(u16 aUnitId) { return PrivSend(PrivMessage(224).Int(aUnitId)); }
bool PLR_Player::RestoreClientStateForUnit(u16 anOldUnitId, u16 aNewUnitId) { return PrivSend(PrivMessage(225).Int(anOldUnitId).Int(aNewUnitId)); }
bool PLR_Player::BotModeChanged(u32 aNewMode) { return PrivSend(PrivMessage(226).Int(aNewMode)); }
bool PLR_Player::SetServerAdmin(u8 aSlot, bool anAdminFlag) { return PrivSend(PrivMessage(227).Int(aSlot).Int(anAdminFlag ? 1 : 0)); }

void PLR_Player::SetPresetTeams(const TVNO_PresetTeamInfo& aPresetTeams)
{
	// The count stands before the entries, so the entries with a team are counted in a first pass;
	// both passes must use the same test or the count would not match what follows. The slot is
	// sent with each team because gaps are skipped: teams 1, -1, 2 give the count 2 and the pairs
	// 0/1 and 2/2.
	PLR_WireMessage& message = PrivMessage(228);
	u32 count = 0;
	for (const TVNO_PresetTeamInfo::Entry& entry : aPresetTeams.myEntries)
		count += entry.myTeam != -1 ? 1 : 0;
	message.Int(s32(count));
	for (u32 slot = 0; slot < TVNO_PresetTeamInfo::ourNumEntries; ++slot)
		if (aPresetTeams.myEntries[slot].myTeam != -1)
			message.Int(slot).Int(aPresetTeams.myEntries[slot].myTeam);
	PrivSend(message);
}

void PLR_Player::UpdateRankBalanceValues(u32 aCount, const f32* someRankValues)
{
	(void)PrivMessage(229);
	(void)PrivFitList(aCount, [&](PLR_WireMessage& aMessage, u32 anEntries) {
		// Values that do not fit one packet are left out from the end of the list. The count
		// written is the number that really travels, so the reader stays in step.
		aMessage.Int(s32(anEntries));
		for (u32 i = 0; i < anEntries; ++i)
			aMessage.Float(someRankValues[i]);
	});
	PrivSend(myScratch);
}

void PLR_Player::UpdateRankBalanceInfo(f32 aMinPenaltyFraction, f32 aMaxPenaltyFraction, s32 aPenaltyStep, f32 aRankDiffMinThreshold, f32 aRankDiffMaxThreshold)
{
	PrivSend(PrivMessage(230).Float(aMinPenaltyFraction).Float(aMaxPenaltyFraction).Int(aPenaltyStep).Float(aRankDiffMinThreshold).Float(aRankDiffMaxThreshold));
}

// Relays and reserved slots have no message: no player type acts on them.
void PLR_Player::TeamRelay00(u32) {}
void PLR_Player::TeamRelay01(u32) {}
void PLR_Player::TeamRelay02(u32) {}
void PLR_Player::TeamRelay03(u32) {}
void PLR_Player::TeamRelay04(u32) {}
void PLR_Player::TeamRelay05(u32) {}
void PLR_Player::TeamRelay06(u32) {}
void PLR_Player::TeamRelay07(u32) {}
void PLR_Player::TeamRelay08(u32, u32, u32) {}
void PLR_Player::TeamRelay09(u32, u32, u32) {}
void PLR_Player::TeamRelay10(u32, u32, u32) {}
void PLR_Player::TeamRelay11(u32) {}
void PLR_Player::TeamRelay12(u32) {}
void PLR_Player::TeamRelay13(u32) {}
void PLR_Player::TeamRelay14(u32) {}
void PLR_Player::TeamRelay15(u32) {}
void PLR_Player::TeamRelay16(u32) {}
void PLR_Player::Reserved217() {}
void PLR_Player::Reserved249(u32, u32, u32) {}
void PLR_Player::Reserved250(u32, u32) {}
void PLR_Player::Reserved251(u32) {}
// True, so that the call is not taken for a failure of this player.
bool PLR_Player::Reserved92(u16) { return true; }

// --- Unit events: the client hears of every named unit first ---

bool PLR_Player::BlinkUnit(u16 aUnit, bool anOnFlag, f32 aBlinkTime, f32 aBlinkFreq)
{
	// The unit events from here on share this shape. If a unit that must be known has no record,
	// the event is dropped and the result is still true, since a unit that is already gone is no
	// failure of the player. PrivEnsure has to run before PrivMessage, because a create message it
	// sends uses the same scratch message.
	if (!PrivEnsure({aUnit}))
		return true;
	return PrivSend(PrivMessage(203).Int(aUnit).Int(anOnFlag ? 1 : 0).Float(aBlinkTime).Float(aBlinkFreq));
}

bool PLR_Player::ProjectileStraightCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit)
{
	// Only aUnit is ensured; aShooter goes out as it was given. The other projectile calls treat
	// aShooter the same way.
	if (!PrivEnsure({aUnit}))
		return true;
	return PrivSend(PrivMessage(22).Int(anId).Vector3(aX, aY, aZ).Vector3(aVectorX, aVectorY, aVectorZ).Int(aShooter).Int(aUnit));
}

bool PLR_Player::ProjectileBallisticCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit)
{
	if (!PrivEnsure({aUnit}))
		return true;
	return PrivSend(PrivMessage(23).Int(anId).Vector3(aX, aY, aZ).Vector3(aVectorX, aVectorY, aVectorZ).Int(aShooter).Int(aUnit));
}

bool PLR_Player::ProjectileHomingUnitCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor,
	u16 aTarget, u16 aUnit)
{
	// The target is named by unit id here, so it has to be known to the client as well. If either
	// unit has no record, the projectile is not sent at all. ProjectileHomingTargetCreate carries
	// a position instead and so ensures aUnit alone.
	if (!PrivEnsure({aTarget, aUnit}))
		return true;
	return PrivSend(PrivMessage(24).Int(anId).Vector3(aX, aY, aZ).Vector3(aVectorX, aVectorY, aVectorZ).Int(aShooter).Float(aTrackFactor).Int(aTarget)
			.Int(aUnit));
}

bool PLR_Player::ProjectileHomingTargetCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter,
	f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u16 aUnit)
{
	if (!PrivEnsure({aUnit}))
		return true;
	return PrivSend(PrivMessage(25).Int(anId).Vector3(aX, aY, aZ).Vector3(aVectorX, aVectorY, aVectorZ).Int(aShooter).Float(aTrackFactor)
			.Vector3(aTargetX, aTargetY, aTargetZ).Int(aUnit));
}

bool PLR_Player::ProjectileHomingSupportCreate_Unit(u32 aProjectile, s32 aSupportThing, f32 aSourceX, f32 aSourceY, f32 aSourceZ, f32 aVectorX,
	f32 aVectorY, f32 aVectorZ, f32 aTrackFactor, u16 aUnit, u32 anUpgradeLevel)
{
	if (!PrivEnsure({aUnit}))
		return true;
	return PrivSend(PrivMessage(28).Int(aProjectile).Int(aSupportThing).Vector3(aSourceX, aSourceY, aSourceZ).Vector3(aVectorX, aVectorY, aVectorZ)
			.Float(aTrackFactor).Int(aUnit).Int(anUpgradeLevel));
}

// Defines a whole method for an event whose message holds nothing but one unit id: ensure the
// unit, then send. The event is dropped, with a true result, if the unit has no record.
#define PLR_UNIT_EVENT_1(aName, anId)                                 \
	bool PLR_Player::aName(u16 aUnit)                                 \
	{                                                                 \
		if (!PrivEnsure({aUnit}))                                     \
			return true;                                              \
		return PrivSend(PrivMessage(anId).Int(aUnit));                \
	}
// The same for two units. Both are ensured before the message is begun, and one of them without a
// record is enough to drop the event.
#define PLR_UNIT_EVENT_2(aName, anId)                                 \
	bool PLR_Player::aName(u16 aUnit, u16 aSecond)                    \
	{                                                                 \
		if (!PrivEnsure({aUnit, aSecond}))                            \
			return true;                                              \
		return PrivSend(PrivMessage(anId).Int(aUnit).Int(aSecond));   \
	}

// The name in each line must be a method declared in the class, and the number a message whose
// fields are just the one or two unit ids. The compiler checks the name and the parameters but
// cannot check the number.
PLR_UNIT_EVENT_1(ClearOrderQueue, 57)
PLR_UNIT_EVENT_1(MoverHalted, 63)
PLR_UNIT_EVENT_1(UnitStopped, 64)
PLR_UNIT_EVENT_1(UnitCantStop, 65)
PLR_UNIT_EVENT_1(SpawnerSetPayload, 77)
PLR_UNIT_EVENT_1(SpawnerCantSetPayload, 78)
PLR_UNIT_EVENT_1(ContainerCantUnloadAll, 82)
PLR_UNIT_EVENT_1(ContainerWillUnloadAllQueued, 83)
PLR_UNIT_EVENT_1(BlowerBlew, 88)
PLR_UNIT_EVENT_1(BridgeLayerCantLayBridge, 93)
PLR_UNIT_EVENT_1(BridgeLayerQueued, 94)
PLR_UNIT_EVENT_1(BridgeLayerCantRemoveBridge, 96)
PLR_UNIT_EVENT_1(DestroyUnitRelations_Unit, 133)
PLR_UNIT_EVENT_1(DestroyBuildingRelations_Unit, 136)
PLR_UNIT_EVENT_1(DirectControlReset, 163)
PLR_UNIT_EVENT_2(MoverIsFollowing, 61)
PLR_UNIT_EVENT_2(MoverCantFollow, 62)
PLR_UNIT_EVENT_2(ShooterIsAttacking_Unit, 68)
PLR_UNIT_EVENT_2(ShooterCantAttack_Unit, 70)
PLR_UNIT_EVENT_2(ShooterAcquiredTarget, 74)
PLR_UNIT_EVENT_2(ContainerCantLoad, 80)
PLR_UNIT_EVENT_2(ContainerCantUnload, 81)
PLR_UNIT_EVENT_2(UnitWillLoadQueued, 84)
PLR_UNIT_EVENT_2(RepairerWillRepair, 89)
PLR_UNIT_EVENT_2(RepairerWillRepairQueued, 90)
PLR_UNIT_EVENT_2(RepairerCantRepair, 91)

#undef PLR_UNIT_EVENT_1
#undef PLR_UNIT_EVENT_2

bool PLR_Player::UnitSetOwner(u16 aUnit, u8 aPlayer)
{
	// The record's owner is not changed. After PrivEnsure the create message with the former owner
	// has gone out, and this message corrects it on the client; EnsureUnitSent does not send the
	// recorded owner again for this unit. UnitSetTeam relies on the same order.
	if (!PrivEnsure({aUnit}))
		return true;
	return PrivSend(PrivMessage(54).Int(aUnit).Int(aPlayer));
}

bool PLR_Player::UnitSetTeam(u16 aUnit, s32 aTeam)
{
	if (!PrivEnsure({aUnit}))
		return true;
	return PrivSend(PrivMessage(166).Int(aUnit).Int(aTeam));
}

bool PLR_Player::UnitSetImmovable(u16 aUnit, bool anImmovableFlag)
{
	if (!PrivEnsure({aUnit}))
		return true;
	return PrivSend(PrivMessage(56).Int(aUnit).Int(anImmovableFlag ? 1 : 0));
}

bool PLR_Player::DivizizarLongMove(u16 aMover, f32 aX, f32 aZ)
{
	if (!PrivEnsure({aMover}))
		return true;
	// The move is given on the ground plane, so two coordinates travel and no height.
	return PrivSend(PrivMessage(66).Int(aMover).Vector2(aX, aZ));
}

bool PLR_Player::SetDirectControlMode(u8 aSlot, u16 aUnit, bool anOnFlag)
{
	if (!PrivEnsure({aUnit}))
		return true;
	return PrivSend(PrivMessage(162).Int(aSlot).Int(aUnit).Int(anOnFlag ? 1 : 0));
}

bool PLR_Player::DirectControlSwitched(u8 aSlot, u16 aUnit)
{
	if (!PrivEnsure({aUnit}))
		return true;
	return PrivSend(PrivMessage(164).Int(aSlot).Int(aUnit));
}

bool PLR_Player::MoverIsMoving(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, bool anAdvanceVisibleQueueFlag)
{
	if (!PrivEnsure({aMover}))
		return true;
	return PrivSend(PrivMessage(58).Int(aMover).Vector3(aX, aY, aZ).Float(aHeading).Int(anAdvanceVisibleQueueFlag ? 1 : 0));
}

bool PLR_Player::MoverCantMove(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading)
{
	if (!PrivEnsure({aMover}))
		return true;
	return PrivSend(PrivMessage(60).Int(aMover).Vector3(aX, aY, aZ).Float(aHeading));
}

bool PLR_Player::MoverQueued(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed)
{
	if (!PrivEnsure({aMover}))
		return true;
	return PrivSend(PrivMessage(59).Int(aMover).Vector3(aX, aY, aZ).Float(aHeading).Float(aSpeed));
}

bool PLR_Player::ShooterIsAttacking_UnitList(u16 aShooter, u8 aCount, const u16* someTargets)
{
	// The shooter and all targets must be ensured before message 69 is begun, since their create
	// messages use the same scratch message. One target without a record drops the whole event and
	// not just that target; create messages for the units before it may have gone out by then.
	if (!PrivEnsure({aShooter}))
		return true;
	for (u8 i = 0; i < aCount; ++i)
		if (!EnsureUnitSent(someTargets[i]))
			return true;
	PLR_WireMessage& message = PrivMessage(69);
	message.Int(aShooter).Int(aCount);
	for (u8 i = 0; i < aCount; ++i)
		message.Int(someTargets[i]);
	return PrivSend(message);
}

bool PLR_Player::ShooterCantAttack_UnitList(u16 aShooter, u8 aCount, const u16* someTargets)
{
	if (!PrivEnsure({aShooter}))
		return true;
	// Follows the same order as ShooterIsAttacking_UnitList: ensure first, build after, and drop
	// the event whole if a target has no record. With no targets a count of 0 is sent.
	for (u8 i = 0; i < aCount; ++i)
		if (!EnsureUnitSent(someTargets[i]))
			return true;
	PLR_WireMessage& message = PrivMessage(71);
	message.Int(aShooter).Int(aCount);
	for (u8 i = 0; i < aCount; ++i)
		message.Int(someTargets[i]);
	return PrivSend(message);
}

bool PLR_Player::ShooterIsAttacking_Pos(u16 aShooter, f32 aX, f32 aY, f32 aZ)
{
	if (!PrivEnsure({aShooter}))
		return true;
	return PrivSend(PrivMessage(72).Int(aShooter).Vector3(aX, aY, aZ));
}

bool PLR_Player::ShooterCantAttack_Pos(u16 aShooter, f32 aX, f32 aY, f32 aZ)
{
	if (!PrivEnsure({aShooter}))
		return true;
	return PrivSend(PrivMessage(73).Int(aShooter).Vector3(aX, aY, aZ));
}

bool PLR_Player::ShooterQueuedAttack(u16 aShooter, f32 aX, f32 aY, f32 aZ)
{
	if (!PrivEnsure({aShooter}))
		return true;
	return PrivSend(PrivMessage(75).Int(aShooter).Vector3(aX, aY, aZ));
}

bool PLR_Player::SwitchShooter(u16 aUnit, u8 aShooterNumber)
{
	if (!PrivEnsure({aUnit}))
		return true;
	return PrivSend(PrivMessage(76).Int(aUnit).Int(aShooterNumber));
}

bool PLR_Player::ContainerWillLoad(u16 aContainer, u16 aSquadId, f32 aX, f32 aY, f32 aZ)
{
	// Only the container is a unit id that can be ensured; the squad id is a number of another
	// kind and goes out as given.
	if (!PrivEnsure({aContainer}))
		return true;
	return PrivSend(PrivMessage(79).Int(aContainer).Int(aSquadId).Vector3(aX, aY, aZ));
}

bool PLR_Player::ResidentWillEnterBuilding(u16 aResident, s32 aBuilding, f32 anEnterX, f32 anEnterY, f32 anEnterZ)
{
	// Buildings have no record in this class, so just the resident is ensured and the building's
	// number is sent unchecked. The other building events below do the same.
	if (!PrivEnsure({aResident}))
		return true;
	return PrivSend(PrivMessage(85).Int(aResident).Int(aBuilding).Vector3(anEnterX, anEnterY, anEnterZ));
}

bool PLR_Player::ResidentCantEnterBuilding(u16 aResident, s32 aBuilding)
{
	if (!PrivEnsure({aResident}))
		return true;
	return PrivSend(PrivMessage(86).Int(aResident).Int(aBuilding));
}

bool PLR_Player::ResidentWillEnterBuildingQueued(u16 aResident, s32 aBuilding)
{
	if (!PrivEnsure({aResident}))
		return true;
	return PrivSend(PrivMessage(87).Int(aResident).Int(aBuilding));
}

bool PLR_Player::CreateUnitRelation(u8 aType, u16 aFirstUnit, u16 aSecondUnit)
{
	// A relation has two ends and the client needs both units, so either one without a record
	// drops the event. This holds for ending a relation too.
	if (!PrivEnsure({aFirstUnit, aSecondUnit}))
		return true;
	return PrivSend(PrivMessage(131).Int(aType).Int(aFirstUnit).Int(aSecondUnit));
}

bool PLR_Player::DestroyUnitRelations(u8 aType, u16 aFirstUnit, u16 aSecondUnit)
{
	if (!PrivEnsure({aFirstUnit, aSecondUnit}))
		return true;
	return PrivSend(PrivMessage(132).Int(aType).Int(aFirstUnit).Int(aSecondUnit));
}

bool PLR_Player::CreateBuildingRelation(u8 aType, u16 aUnit, s32 aBuilding)
{
	if (!PrivEnsure({aUnit}))
		return true;
	return PrivSend(PrivMessage(134).Int(aType).Int(aUnit).Int(aBuilding));
}

bool PLR_Player::DestroyBuildingRelations(u8 aType, u16 aUnit, s32 aBuilding)
{
	// The unit is ensured even though a relation is being removed. A unit the client has not heard
	// of is thus created first, and the message then refers to a unit it knows.
	if (!PrivEnsure({aUnit}))
		return true;
	return PrivSend(PrivMessage(135).Int(aType).Int(aUnit).Int(aBuilding));
}

/*
 * Turns the event streams of a replay file into calls on a player view. LoadStreams collects the
 * streams, Replay takes out the events that are due, and Dispatch looks each one up by hash and
 * hands it to PrivCallSpecial first and then to PrivCallPlain. Unit frames take a detour: they go
 * into myUnitFrames, which Smooth plays to the view, and the create, remove, destroy and
 * line-of-sight events keep that buffer in step. A handler that returns false ends the replay. The
 * last part answers the view's own commands with fixed results, since no game runs behind it.
 */
#include "PL_DemoReplayer.h"

#include "PLCO_BinTagFile.h"
#include "PLCO_AimRecord.h"
#include "PLCO_BitArray.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLP_DemoStream.h"
#include "PLP_Player.h"
#include "PLP_ReplayEventTable.h"
#include "PLR_LerpContainer.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Str.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// LoadStreams stops at this many; further stream chunks in the file are not read.
	constexpr u32 locMaxStreams = 16;
	// The most values a list field gives; the receiving lists of the
	// shooters' target events hold fewer.
	constexpr u32 locMaxArrayValues = 16;
	// Lower than locMaxArrayValues, so a target list can be read in full and still has to be cut
	// before it is passed on.
	constexpr u32 locMaxTargets = 10;

	// An integer field read as its kind stores it (PLP_ReplayEventTable).
	s64 locReadInt(PLP_DemoStream& aStream, char aKind, const char* aName)
	{
		// The s64 result holds both the signed and the unsigned 32-bit kinds without loss:
		// 4294967295 read as 'u' stays positive and does not turn into -1. A letter not listed is
		// read as a signed 32-bit value.
		switch (aKind)
		{
		case 'c': return aStream.ReadInt8(aName);
		case 'u': case 'F': return aStream.ReadUInt32(aName);
		case 'b': return aStream.ReadUInt8(aName);
		case 'w': return aStream.ReadUInt16(aName);
		case 'B': return aStream.ReadBool(aName) ? 1 : 0;
		default: return aStream.ReadInt32(aName);
		}
	}

	bool locIsUnitId(u32 aUnit, const char* anEvent)
	{
		// Valid ids run from 0 to ourMaxUnits - 1. Handlers return false on a refused id, which
		// ends the replay.
		if (aUnit < PLR_LerpContainer::ourMaxUnits)
			return true;
		QC_ERROR("PL_DemoReplayer: %s names unit %u, outside the unit table; the replay is damaged", anEvent, aUnit);
		return false;
	}

	// A unit id or 512, the game's "no unit", which the relation removal
	// takes as any unit.
	bool locIsUnitIdOrAny(u32 aUnit, const char* anEvent)
	{
		// The extra value is tested first, because locIsUnitId would log it as damage.
		return aUnit == PLR_LerpContainer::ourMaxUnits || locIsUnitId(aUnit, anEvent);
	}

	// Up to locMaxArrayValues 32-bit values of a raw field.
	u32 locReadArray32(PLP_DemoStream& aStream, const char* aName, u32 (&someValues)[locMaxArrayValues])
	{
		u8 bytes[locMaxArrayValues * 4];
		// The buffer size caps the read at 64 bytes, that is 16 values.
		const u32 size = aStream.ReadRaw(aName, bytes, sizeof(bytes));
		// A trailing part of a value is dropped: 10 bytes give 2 values.
		const u32 count = size / 4;
		// The values are stored low byte first, so the bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
		// Entries from count upwards are not written, so a caller that uses the whole array must
		// clear it beforehand.
		for (u32 index = 0; index < count; ++index)
			someValues[index] = u32(bytes[4 * index]) | u32(bytes[4 * index + 1]) << 8 | u32(bytes[4 * index + 2]) << 16
				| u32(bytes[4 * index + 3]) << 24;
		return count;
	}
}

// The view and the player table are held by reference and must outlive the replayer. The
// "lagmargin" switch is read once, here, and handed to the frame buffer.
PL_DemoReplayer::PL_DemoReplayer(PLCO_IPlayer& aPlayer, PLCO_PlayerInfoTable& aPlayerTable)
	: PLCO_IGame(true), myPlayer(aPlayer), myPlayerTable(aPlayerTable), myUnitFrames(std::make_unique<PLR_LerpContainer>(QC_CommandLine::IsPresent("lagmargin")))
{
}

// Defined in this file because deleting through unique_ptr needs the complete types of the streams
// and the frame buffer.
PL_DemoReplayer::~PL_DemoReplayer() = default;

bool PL_DemoReplayer::LoadStreams(PLCO_BinTagFile& aFile)
{
	PLCO_BinTagFile group;
	// The search starts at the front of the file, wherever earlier reads left the cursor.
	aFile.SetCursor(0);
	// The count is tested before the file is asked, so no chunk is taken out once the list is
	// full.
	while (myStreams.size() < locMaxStreams && aFile.GetChunkForTag("StreamType", group))
	{
		// A group whose root is not an integer gets key 0 instead of being refused.
		const s32 key = group.GetRootType() == PLCO_BinTagFile::TYPE_INT ? group.GetRootInt() : 0;
		auto stream = std::make_unique<PLP_DemoStream>(key);
		if (!stream->InitForReading(group))
			QC_LOG("PL_DemoReplayer: stream %d opens with a damaged first event", key);
		// The recording player's camera is never played back.
		if (key == PLP_ReplayEventTable::STREAM_CAMERA)
			stream->SetActive(false);
		// A stream with a damaged first event is kept as well; only its opening is logged.
		myStreams.push_back(std::move(stream));
	}
	// False means the file held no stream chunk. The caller may go on with an empty list, in which
	// case Replay does nothing and answers 0.
	return !myStreams.empty();
}

PLP_DemoStream* PL_DemoReplayer::GetMatchStream() const
{
	// The first stream with the match key wins; null when the file has none.
	for (const auto& stream : myStreams)
	{
		if (stream->GetKey() == PLP_ReplayEventTable::STREAM_MATCH)
			return stream.get();
	}
	return nullptr;
}

bool PL_DemoReplayer::IsPlaying() const
{
	// False for an empty list. The camera stream is switched off on loading, so it does not keep a
	// replay playing.
	return std::any_of(myStreams.begin(), myStreams.end(), [](const auto& aStream) { return aStream->IsActive(); });
}

// Plays everything due up to aNow. The answer is 0 to go on, or 1 as soon as one event fails, in
// which case the remaining events and streams are left alone.
s32 PL_DemoReplayer::Replay(f32 aNow)
{
	// The streams are drained one after the other in file order. Within a frame, all due events of
	// one stream therefore reach the view before those of the next, even if the next stream's are
	// older.
	for (const auto& stream : myStreams)
	{
		// NextEvent takes each event out of the stream once released, and
		// an exhausted stream answers false: the loop ends.
		while (stream->IsActive() && stream->NextEvent(aNow))
		{
			// The result is kept so that the event is released on failure too.
			const bool okFlag = Dispatch(*stream);
			stream->ReleaseEvent();
			if (!okFlag)
				return 1;
		}
	}
	return 0;
}

// Feeds the buffered unit frames to the view; meant to run after Replay has put this frame's
// records in.
void PL_DemoReplayer::Smooth()
{
	// Also in the frame whose poll found the stream's end: the frames of
	// its last events still wait in the buffer.
	if (GetMatchStream())
		myUnitFrames->Update(&myPlayer);
}

// Turns a recorded slot into a player record. The observer index bypasses the map, both as the
// slot itself and as a mapped value; null means there is no such player.
const PLCO_PlayerInfo* PL_DemoReplayer::PrivResolveSlot(u8 aSlot) const
{
	if (aSlot == PLCO_PlayerInfoTable::ourObserverIndex)
		return myPlayerTable.GetPlayer(PLCO_PlayerInfoTable::ourObserverIndex);
	// Must come before the lookup, since mySlotMap is only indexed with 0 to 15 here.
	if (aSlot >= 16)
		return nullptr;
	// PlayerEntersGame fills the map, so it has to be played before events that name the slot.
	const u8 mapped = mySlotMap[aSlot];
	if (mapped == PLCO_PlayerInfoTable::ourObserverIndex)
		return myPlayerTable.GetPlayer(PLCO_PlayerInfoTable::ourObserverIndex);
	return mapped < 16 ? myPlayerTable.GetPlayer(mapped) : nullptr;
}

bool PL_DemoReplayer::Dispatch(PLP_DemoStream& aStream)
{
	const PLP_ReplayEventTable::Event* event = PLP_ReplayEventTable::FindByHash(aStream.GetCurrentHash());
	// An unknown hash is skipped with an error and counts as success, so one foreign chunk does
	// not end the replay.
	if (!event)
	{
		QC_ERROR("Invalid demo chunk %u ignored - replay is wrong version or corrupted", aStream.GetCurrentHash());
		return true;
	}
	bool handledFlag = false;
	// The special handlers come first, because they cover events that need more than passing the
	// fields on. If one takes the event, its result is final.
	const bool resultFlag = PrivCallSpecial(event->mySlot, aStream, handledFlag);
	if (handledFlag)
		return resultFlag;
	// An event without a slot has no view call to make and counts as success.
	if (event->mySlot == PLP_ReplayEventTable::NO_SLOT || event->myPlaybackOnlyFlag)
		return true;
	const bool plainFlag = PrivCallPlain(event->mySlot, aStream, handledFlag);
	// A slot that neither function knows is passed over in the same way.
	return handledFlag ? plainFlag : true;
}

bool PL_DemoReplayer::PrivCallPlain(u32 aSlot, PLP_DemoStream& aStream, bool& aHandledFlag)
{
	// Assumed handled; only the default branch takes it back. The included lines supply the other
	// cases of this switch, so they must not reuse a slot number among themselves.
	aHandledFlag = true;
	switch (aSlot)
	{
#include "PL_DemoDispatchCalls.inc"
	default:
		aHandledFlag = false;
		return true;
	}
}

bool PL_DemoReplayer::PrivCallSpecial(u32 aSlot, PLP_DemoStream& aStream, bool& aHandledFlag)
{
	// Set up front, so every return on the way down consumes the event. Only the very end clears
	// it and leaves the event to PrivCallPlain.
	aHandledFlag = true;
	const PLP_ReplayEventTable::Event* event = PLP_ReplayEventTable::FindByHash(aStream.GetCurrentHash());
	// An empty name stands in for a missing event, so the strcmp calls below need no null test.
	const char* name = event ? event->myName : "";
	if (event && event->myStreamType == PLP_ReplayEventTable::STREAM_OVERLAY)
	{
		// The overlay sounds play into the view's slots; they always
		// succeed.
		std::vector<u8> audio;
		// The player is only known as PLCO_IPlayer. If it is not a PLP_Player the sound is dropped
		// and the event still succeeds.
		PLP_Player* view = dynamic_cast<PLP_Player*>(&myPlayer);
		if (view && aStream.ReadAudio(audio))
		{
			// Two names are recognised; every other overlay event plays as music.
			const u32 kind = std::strcmp(name, "PlayCommentaryOverlay") == 0 ? PLP_2DAudio::KIND_COMMENTARY
				: std::strcmp(name, "PlayVOIPOverlay") == 0 ? PLP_2DAudio::KIND_VOIP : PLP_2DAudio::KIND_MUSIC;
			(void)view->PlayOverlay(kind, audio.data(), u32(audio.size()));
		}
		return true;
	}
	// Consumed without effect, so a camera event changes nothing even if its stream were active.
	if (event && event->myStreamType == PLP_ReplayEventTable::STREAM_CAMERA)
		return true;
	if (std::strcmp(name, "AllowJoinTeamScreenWithStayOnTeam") == 0)
		return true;
	if (std::strcmp(name, "PlayerReceiveSystemMessage") == 0)
	{
		QC_Str<char16_t> message;
		aStream.ReadWideString("aMessage", message);
		const bool clientFlag = aStream.ReadBool("anAppendClientFlag");
		PLP_Player* view = dynamic_cast<PLP_Player*>(&myPlayer);
		// Without a PLP_Player the message is dropped as a success. A null text is passed on as an
		// empty string.
		return !view || view->PlayerReceiveSystemMessage(message.GetText() ? message.GetText() : u"", clientFlag);
	}

	switch (aSlot)
	{
	case 79: // UnitFrame
	{
		PLP_UnitFrame frame;
		PLP_UnitFrameShooter shooters[PLP_UnitFrame::MAX_SHOOTERS];
		// A frame that cannot be read or names a unit outside the table is dropped and the replay
		// goes on. This is milder than the other unit events, where a bad id ends it.
		if (aStream.ReadUnitFrame(frame, shooters, PLP_UnitFrame::MAX_SHOOTERS) && frame.myUnit < PLR_LerpContainer::ourMaxUnits)
		{
			// The recorded frame as the buffer keeps one: the heading (the
			// packed heading's angle), the look heading, look pitch and roll,
			// and the shooters' aim (a replay recorded before frames carried
			// it has none).
			PLR_UnitFrameRecord record;
			for (u32 axis = 0; axis < 3; ++axis)
				record.myPosition[axis] = frame.myPosition[axis];
			record.myHeading = frame.myHeading;
			for (u32 index = 0; index < 3; ++index)
				record.myAngles[index] = frame.myLookAngles[index];
			// Cut to what the record can hold. The same count then bounds the conversion and the
			// copy below, so the three must stay in step.
			record.myShooterCount = u8(std::min<u32>(frame.myShooterCount, PLR_UnitFrameRecord::ourMaxShooters));
			PLCO_AimRecord aims[PLR_UnitFrameRecord::ourMaxShooters];
			PLP_UnitFrame::AimsFromShooters(shooters, record.myShooterCount, aims);
			for (u32 index = 0; index < record.myShooterCount; ++index)
			{
				record.myShooters[index].myAngle1 = aims[index].myHeading;
				record.myShooters[index].myAngle2 = aims[index].myPitch;
				record.myShooters[index].myFlag = aims[index].myHasTargetFlag;
				record.myShooters[index].myValue = aims[index].myTargetPlayerIndex;
			}
			// The view does not see the frame yet; it waits in the buffer until Smooth.
			myUnitFrames->ApplyFrame(frame.myUnit, record, false);
		}
		return true;
	}
	case 28: // PlayerEntersGame
	{
		const u8 slot = aStream.ReadUInt8("aSlot");
		// Recorded slots map to themselves, so PrivResolveSlot finds this player under the same
		// number. Larger slots are not entered in the map.
		if (slot < 16)
			mySlotMap[slot] = slot;
		QC_Str<char16_t> playerName;
		aStream.ReadWideString("name", playerName);
		PLCO_PlayerInfo record;
		record.Set(aStream.ReadUInt8("readyFlag"), aStream.ReadInt32("team"), playerName.GetText(), "", aStream.ReadUInt8("myType"),
			u32(aStream.ReadInt32("role")), -1, aStream.ReadUInt32("isAdmin") != 0);
		// The units made before their owner entered: the client unit table
		// gives them the owner when it exists; they wait no longer.
		myPendingOwners.erase(std::remove_if(myPendingOwners.begin(), myPendingOwners.end(),
			[slot](const PendingOwner& anOwner) { return anOwner.mySlot == slot; }), myPendingOwners.end());
		// The result is kept so that the record is released whether or not the view accepts the
		// player.
		const bool okFlag = myPlayer.PlayerEntersGame(slot, record);
		record.Release();
		return okFlag;
	}
	case 30: // PlayerReceiveChat
	case 31: // PlayerReceiveChatPrivate
	{
		// A sender that cannot be resolved fails the event and so ends the replay, before the
		// message is read.
		const PLCO_PlayerInfo* sender = PrivResolveSlot(aStream.ReadUInt8("aPlayer"));
		if (!sender)
			return false;
		QC_Str<char16_t> message;
		aStream.ReadWideString("aMessage", message);
		// Only the open chat has the "aTeamChat" field, so it is read in that branch alone.
		return aSlot == 30 ? myPlayer.PlayerReceiveChat(sender, message.GetText(), aStream.ReadBool("aTeamChat"))
			: myPlayer.PlayerReceiveChatPrivate(sender, message.GetText());
	}
	case 75: // UnitCreate
	{
		const u8 player = aStream.ReadUInt8("aPlayer");
		const u16 unit = aStream.ReadUInt16("aUnit");
		// Checked before the id reaches the owner list or the frame buffer.
		if (!locIsUnitId(unit, name))
			return false;
		// The slot has no player in the table yet, so the unit is noted until PlayerEntersGame for
		// that slot clears the note. The observer index is not noted, being above 15.
		if (player < 16 && !myPlayerTable.GetPlayer(player))
			myPendingOwners.push_back({ player, unit });
		// Units may belong to slots 0 to 15 or to the observer index; slot 20, for example, ends
		// the replay.
		if (player >= 16 && player != PLCO_PlayerInfoTable::ourObserverIndex)
		{
			QC_ERROR("PL_DemoReplayer: UnitCreate names player slot %u; the replay is damaged", u32(player));
			return false;
		}
		f32 position[3] = {};
		aStream.ReadVector3("aPosition", position[0], position[1], position[2]);
		const f32 heading = aStream.ReadFloat("aHeading");
		const u8 shooters = aStream.ReadUInt8("aNumShooters");
		// The buffer is reset before the view creates the unit, so it starts from the creation
		// position and heading when an id is used again.
		myUnitFrames->ResetUnit(unit, position, heading, shooters);
		// C++ leaves the order of these argument reads open; each one names the field it wants.
		return myPlayer.UnitCreate(aStream.ReadUInt32("aPersistenceKey"), player, aStream.ReadInt32("aTeam"), unit,
			aStream.ReadInt32("aType"), position[0], position[1], position[2], heading, aStream.ReadInt32("aCurrentHealth"),
			aStream.ReadInt32("aCurrentFireBehaviour"), aStream.ReadFloat("aCurrentExperience"), shooters,
			aStream.ReadInt32("aSquadId"), aStream.ReadInt32("aFortificationId"), aStream.ReadUInt8("aDirectFirePlayerSlot"),
			aStream.ReadBool("anIsReplacementUnitFlag"), aStream.ReadInt32("aSpawnSource"));
	}
	case 76: // UnitRemove
	case 77: // UnitDestroy
	{
		const u16 unit = aStream.ReadUInt16("aUnit");
		if (!locIsUnitId(unit, name))
			return false;
		// The buffer lets go of the unit before the view does, for both events.
		myUnitFrames->Deactivate(unit);
		// From here the two events differ: a removal has one flag, a destruction has the hit and
		// killer data.
		if (aSlot == 76)
			return myPlayer.UnitRemove(unit, aStream.ReadBool("aIsToBeReplacedBySpecialistFlag"));
		f32 x = 0, y = 0, z = 0;
		aStream.ReadVector3("aHitDirection", x, y, z);
		return myPlayer.UnitDestroy(unit, aStream.ReadUInt16("aKiller"), aStream.ReadUInt32("aKillerExperience"), x, y, z,
			aStream.ReadFloat("anExplosionForce"));
	}
	case 27: // UpdateLOS
	{
		PLCO_BitArray set;
		if (!aStream.ReadLOSSet(set))
		{
			// A set that cannot be read ends the replay, since the view would go on with an
			// outdated one.
			QC_ERROR("ERROR - Failed to read LOS");
			return false;
		}
		// One bit per unit, low bit first: unit 13 is bit 5 of byte 1.
		u8 mask[PLR_LerpContainer::ourMaxUnits / 8] = {};
		for (u16 unit = 0; unit < PLR_LerpContainer::ourMaxUnits; ++unit)
		{
			if (set.IsBitSet(unit))
				mask[unit / 8] |= u8(1u << (unit % 8));
		}
		// The buffer and the view get the same set, the buffer as the packed mask and the view as
		// the bit array.
		myUnitFrames->SetVisibility(mask, sizeof(mask));
		return myPlayer.UpdateLOS(set);
	}
	case 175: // SpawnerDeployed
	{
		f32 x = 0, y = 0, z = 0;
		aStream.ReadVector3("aPosition", x, y, z);
		// The direction is not recorded but derived: it points from the position to (768, 0, 768).
		// From (768, 0, 468) the difference is (0, 0, 300), which becomes (0, 0, 1) after the
		// division below.
		f32 direction[3] = { 768.0f - x, 0.0f - y, 768.0f - z };
		const f32 length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
		// At exactly that point the length is 0. The division is skipped and the direction stays
		// all zero instead of becoming NaN.
		if (length > 0.0f)
		{
			for (f32& component : direction)
				component /= length;
		}
		u32 payload[locMaxArrayValues] = {};
		const u32 count = locReadArray32(aStream, "aPayload", payload);
		// The skip flag travels with the call as 1 or 0, so the event itself is still delivered
		// while effects are skipped.
		return myPlayer.SpawnerDeployed(aStream.ReadUInt8("aPlayerID"), s32(aStream.ReadUInt32("aTeam")), x, y, z, direction[0],
			direction[1], direction[2], count, payload, aStream.ReadFloat("aTimeToDeployment"), mySkipEffectsFlag ? 1u : 0u);
	}
	case 53: // SetRoundInfo
	{
		// Cleared because the copies below take all 16 entries, not just the ones that were read.
		u32 first[locMaxArrayValues] = {};
		u32 second[locMaxArrayValues] = {};
		const u32 firstCount = locReadArray32(aStream, "myRound1Times", first);
		const u32 secondCount = locReadArray32(aStream, "myRound2Times", second);
		f32 firstTimes[locMaxArrayValues];
		f32 secondTimes[locMaxArrayValues];
		// The values are floats stored as raw 32-bit patterns, so the bits are copied and not
		// converted: 0x3F800000 becomes 1.0 and not 1065353216.0.
		std::memcpy(firstTimes, first, sizeof(firstTimes));
		std::memcpy(secondTimes, second, sizeof(secondTimes));
		return myPlayer.SetRoundInfo(firstCount, firstTimes, secondCount, secondTimes);
	}
	case 104: // ShooterIsAttacking_UnitList
	case 107: // ShooterCantAttack_UnitList
	{
		const u16 shooter = aStream.ReadUInt16("aShooter");
		if (!locIsUnitId(shooter, name))
			return false;
		u8 bytes[locMaxArrayValues * 2];
		// The ids take two bytes each and the buffer holds 16 of them; an odd last byte is dropped
		// by the division.
		u32 count = aStream.ReadRaw("aTargetList", bytes, sizeof(bytes)) / 2;
		// A longer list is shortened, not refused: of 12 ids the first 10 are passed on. Without
		// the cut the loop below would write past targets.
		if (count > locMaxTargets)
		{
			QC_ERROR("Stream capped due too small array size.");
			count = locMaxTargets;
		}
		u16 targets[locMaxTargets];
		for (u32 index = 0; index < count; ++index)
			targets[index] = u16(bytes[2 * index] | (bytes[2 * index + 1] << 8));
		// The count is at most 10 here, so it fits the u8.
		return aSlot == 104 ? myPlayer.ShooterIsAttacking_UnitList(shooter, u8(count), targets)
			: myPlayer.ShooterCantAttack_UnitList(shooter, u8(count), targets);
	}
	case 179: // SpawnerSpawningDone
	{
		u32 values[locMaxArrayValues] = {};
		const u32 count = locReadArray32(aStream, "someUnitIDs", values);
		u16 units[locMaxArrayValues];
		// The recording keeps these ids as 32-bit values while the view takes 16-bit ones, so each
		// is narrowed.
		for (u32 index = 0; index < count; ++index)
			units[index] = u16(values[index]);
		return myPlayer.SpawnerSpawningDone(count, units);
	}
	case 66: // BuildingDamaged: the building of the key takes the health and state
		return myPlayer.BuildingDamaged(aStream.ReadInt32("aName"), aStream.ReadInt32("aHealth"), aStream.ReadInt32("aState"),
			aStream.ReadInt32("aFlag") != 0);
	case 56: // StartCNMH_Arrival and StartCNMH_Delivery show only while
	case 57: // effects are skipped
		// In normal playback both events are consumed here without a call and count as success.
		if (!mySkipEffectsFlag)
			return true;
		return aSlot == 56 ? myPlayer.StartCNMH_Arrival(aStream.ReadInt32("aZoneIndex"), aStream.ReadInt32("aDropIndex"))
			: myPlayer.StartCNMH_Delivery(aStream.ReadInt32("aZoneIndex"), aStream.ReadInt32("aDropIndex"));
	default:
		break;
	}

	// The names only the playback knows.
	if (event && event->myPlaybackOnlyFlag)
	{
		f32 x = 0, y = 0, z = 0;
		// An event marked as playback-only is settled in this switch, whatever its slot number,
		// and does not reach PrivCallPlain.
		switch (aSlot)
		{
		case 139:
		{
			f32 dx = 0, dy = 0, dz = 0;
			aStream.ReadVector3("aPosition", x, y, z);
			aStream.ReadVector3("aDirection", dx, dy, dz);
			return myPlayer.SupportThingSpawned(aStream.ReadUInt32("anId"), x, y, z, aStream.ReadUInt32("aSupportUppgradeLevel"),
				aStream.ReadInt32("aTeam"), dx, dy, dz, aStream.ReadBool("aWasSpawningPlayerFlag"));
		}
		case 128:
		{
			const u16 layer = aStream.ReadUInt16("aBridgeLayer");
			// Tested before the remaining fields are read; a bad id ends the replay.
			if (!locIsUnitId(layer, name))
				return false;
			aStream.ReadVector3("aPosition", x, y, z);
			return myPlayer.BridgeLayerWillLayBridge(layer, aStream.ReadFloat("aHeading"), x, y, z);
		}
		case 131:
		{
			const u16 layer = aStream.ReadUInt16("aBridgeLayer");
			// The && keeps a bad id from the view and turns it into a failed event.
			return locIsUnitId(layer, name) && myPlayer.BridgeLayerWillRemoveBridge(layer);
		}
		case 163:
		{
			QC_Str<char> widget;
			aStream.ReadString("aWidgetName", widget);
			return myPlayer.PlayerSetWidgetStatus(widget.GetText(), aStream.ReadInt32("aWidgetStatus"));
		}
		case 62:
			return myPlayer.PlayerChooseRole(aStream.ReadFloat("aTimeToGameStart"));
		case 258:
			return myPlayer.SetServerAdmin(aStream.ReadUInt8("anId"), aStream.ReadBool("aYesNoFlag"));
		// Other playback-only slots are consumed without a call and count as success.
		default:
			return true;
		}
	}
	// Reached only when no case above took the event. The true beside it is not used as a result,
	// because Dispatch reads the flag first.
	aHandledFlag = false;
	return true;
}

// ---------------------------------------------------------------------------
// The replay's command interface: what the user interface sends during a
// replay. Nothing is simulated, so the commands it can send are accepted
// and change nothing; the others are refused, as a game without players in
// it refuses them. Leaving is the one command that acts.

// The local player's leave request: the view leaves from its own slot.
bool PL_DemoReplayer::ExitGame(PLCO_IPlayer* aPlayer)
{
	// Only the replayed view itself can leave; a request from another player changes nothing. The
	// view's answer is dropped and the command reports success in both cases.
	if (aPlayer == &myPlayer)
		(void)myPlayer.PlayerLeavesGame(myPlayer.GetPlayerIndex(), 0.0f);
	return true;
}

// Accepted without effect.
bool PL_DemoReplayer::SpectatorJoinTeam(PLCO_IPlayer*, s32) { return true; }
bool PL_DemoReplayer::MakeVote(PLCO_IPlayer*, s32, u32, s32, f32, const char*) { return true; }
bool PL_DemoReplayer::Vote(PLCO_IPlayer*, bool) { return true; }
bool PL_DemoReplayer::MovePlayerToTeam(u8, s32) { return true; }
bool PL_DemoReplayer::DeployStartingUnits(PLCO_IPlayer*, u32, const u32*) { return true; }
// Open chat is accepted and goes nowhere, while SendChatPrivate below is refused.
bool PL_DemoReplayer::SendChat(PLCO_IPlayer*, const char16_t*, bool) { return true; }
bool PL_DemoReplayer::Stop(PLCO_IPlayer*, u16) { return true; }
// Following is accepted, whereas the move orders to a position are refused, so a caller can get
// different answers for similar orders.
bool PL_DemoReplayer::MoverFollow(PLCO_IPlayer*, u16, u16, f32) { return true; }
bool PL_DemoReplayer::SetPatrolRoute(PLCO_IPlayer*, u16, u32, const f32*, f32, f32, u32) { return true; }
bool PL_DemoReplayer::DirectAttackShoot(PLCO_IPlayer*, u16, bool) { return true; }
bool PL_DemoReplayer::DirectAttackAim(PLCO_IPlayer*, u16, f32, f32, f32) { return true; }
bool PL_DemoReplayer::DirectAttackAimUnit(PLCO_IPlayer*, u16, u16) { return true; }
bool PL_DemoReplayer::AttackPosition(PLCO_IPlayer*, u16, bool, f32, f32, f32) { return true; }
bool PL_DemoReplayer::AttackUnit(PLCO_IPlayer*, u16, bool, u16) { return true; }
bool PL_DemoReplayer::AttackUnits(PLCO_IPlayer*, u16, u32, const u16*, bool, bool) { return true; }
bool PL_DemoReplayer::AttackBuildings(PLCO_IPlayer*, u16, u32, const u32*, bool, bool) { return true; }
bool PL_DemoReplayer::StopAttacking(PLCO_IPlayer*, u16) { return true; }
bool PL_DemoReplayer::SetDirectFireMode(PLCO_IPlayer*, u16, u8) { return true; }
bool PL_DemoReplayer::BuildingAttackUnits(PLCO_IPlayer*, u32, u32, const u16*) { return true; }
bool PL_DemoReplayer::BuildingAttackBuilding(PLCO_IPlayer*, u32, u32) { return true; }
bool PL_DemoReplayer::ResidentEnterBuilding(PLCO_IPlayer*, u16, u32, bool, bool) { return true; }
bool PL_DemoReplayer::SpawnerSetPayload(PLCO_IPlayer*, u8, const u32*) { return true; }
bool PL_DemoReplayer::SpawnerSetSpawnPosition(PLCO_IPlayer*, f32, f32, f32) { return true; }
bool PL_DemoReplayer::SpawnerSetRallyPoint(PLCO_IPlayer*, f32, f32, f32) { return true; }
bool PL_DemoReplayer::SpawnerStartSpawn(PLCO_IPlayer*, bool) { return true; }
bool PL_DemoReplayer::BlowerBlow(PLCO_IPlayer*, u16) { return true; }
bool PL_DemoReplayer::RepairerRepair(PLCO_IPlayer*, u16, u16, bool) { return true; }
bool PL_DemoReplayer::SetUnitFireBehaviour(PLCO_IPlayer*, u16, u8) { return true; }
bool PL_DemoReplayer::SetUnitOwner(PLCO_IPlayer*, u16, u8) { return true; }
bool PL_DemoReplayer::MapSignal(PLCO_IPlayer*, f32, f32, f32) { return true; }
bool PL_DemoReplayer::MessageBoxClosed(PLCO_IPlayer*, u32) { return true; }
bool PL_DemoReplayer::EventStringDone(PLCO_IPlayer*, u32) { return true; }
// Nothing waits for this report; PL_DemoReplayMode handles the end of loading itself.
bool PL_DemoReplayer::PlayerHaveFinishedLoading(PLCO_IPlayer*) { return true; }
bool PL_DemoReplayer::PlayerAction(PLCO_IPlayer*, u32) { return true; }
// The pause is not kept here. PL_DemoReplayMode reads it from the QI_Time clock when it decides
// whether to smooth.
bool PL_DemoReplayer::SetPauseState(PLCO_IPlayer*, bool) { return true; }

// Refused: no player is in the replay's game.
bool PL_DemoReplayer::PlayerJoinTeam(PLCO_IPlayer*, s32, bool, bool) { return false; }
// Both overloads, with and without a position, refuse, as do the variants aimed at a unit,
// building or prop.
bool PL_DemoReplayer::UseSpecialAbility(PLCO_IPlayer*, u16, u32) { return false; }
bool PL_DemoReplayer::UseSpecialAbility(PLCO_IPlayer*, u16, u32, f32, f32, f32, f32, f32, u32) { return false; }
bool PL_DemoReplayer::UseSpecialAbilityOnUnit(PLCO_IPlayer*, u16, u32, u16) { return false; }
bool PL_DemoReplayer::UseSpecialAbilityOnBuilding(PLCO_IPlayer*, u16, u32, u32) { return false; }
bool PL_DemoReplayer::UseSpecialAbilityOnProp(PLCO_IPlayer*, u16, u32, u32) { return false; }
bool PL_DemoReplayer::EndProcessingSpecialAbility(PLCO_IPlayer*, u16, u32) { return false; }
bool PL_DemoReplayer::GiveAllyTA(PLCO_IPlayer*, u8, u8) { return false; }
bool PL_DemoReplayer::PlayerSetMatchReady(PLCO_IPlayer*) { return false; }
bool PL_DemoReplayer::SendChatPrivate(PLCO_IPlayer*, const char16_t*, u8) { return false; }
bool PL_DemoReplayer::StopSquad(PLCO_IPlayer*, u16) { return false; }
bool PL_DemoReplayer::MoveFormationToPosition(PLCO_IPlayer*, u32, const u16*, const f32*, const f32*, f32, u32) { return false; }
bool PL_DemoReplayer::MoveSquadToPosition(PLCO_IPlayer*, u32, f32, f32, f32, f32, f32, u16) { return false; }
bool PL_DemoReplayer::MoveToPosition(PLCO_IPlayer*, u16, f32, f32, f32, f32, f32, bool, u32) { return false; }
bool PL_DemoReplayer::DivizizarLongMove(PLCO_IPlayer*, u16, f32, f32) { return false; }
bool PL_DemoReplayer::AttackUnitWithSquad(PLCO_IPlayer*, u16, u16) { return false; }
bool PL_DemoReplayer::AttackUnitsAsSubGroup(PLCO_IPlayer*, u32, const u16*, u32, const u16*) { return false; }
bool PL_DemoReplayer::AttackBuildingAsSubGroup(PLCO_IPlayer*, u32, const u16*, u32, bool) { return false; }
bool PL_DemoReplayer::SwitchDirectFireUnit(PLCO_IPlayer*, u16) { return false; }
bool PL_DemoReplayer::UnitClearOrderQueue(PLCO_IPlayer*, u16) { return false; }
bool PL_DemoReplayer::ResupplySquad(PLCO_IPlayer*, u16) { return false; }
bool PL_DemoReplayer::CancelResupplySquad(PLCO_IPlayer*, u16) { return false; }
bool PL_DemoReplayer::SquadLoadContainer(PLCO_IPlayer*, u16, u16, bool) { return false; }
bool PL_DemoReplayer::ContainerLoad(PLCO_IPlayer*, u16, u16, bool) { return false; }
bool PL_DemoReplayer::ContainerUnload(PLCO_IPlayer*, u16, u16, bool) { return false; }
bool PL_DemoReplayer::ContainerUnloadAll(PLCO_IPlayer*, u16, bool) { return false; }
bool PL_DemoReplayer::EnterDirectControlModeForUnit(PLCO_IPlayer*, u16) { return false; }
bool PL_DemoReplayer::LayBridge(PLCO_IPlayer*, u16, f32, f32, f32, f32, bool) { return false; }
bool PL_DemoReplayer::UseSupportThing(PLCO_IPlayer*, u32, f32, f32, f32, f32, f32, f32) { return false; }
bool PL_DemoReplayer::StartSupportThingCooldown(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::PlayerEvent(PLCO_IPlayer*, const char*, const char*) { return false; }
bool PL_DemoReplayer::PlayerSetRole(PLCO_IPlayer*, u32, s32) { return false; }
bool PL_DemoReplayer::PlayerSetESLFreeRole(PLCO_IPlayer*, bool) { return false; }
// The whole relay series refuses, whatever number of values a relay takes.
bool PL_DemoReplayer::TeamRelay00(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::TeamRelay01(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::TeamRelay02(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::TeamRelay03(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::TeamRelay04(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::TeamRelay05(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::TeamRelay06(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::TeamRelay07(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::TeamRelay08(PLCO_IPlayer*, u32, u32, u32) { return false; }
bool PL_DemoReplayer::TeamRelay09(PLCO_IPlayer*, u32, u32, u32) { return false; }
bool PL_DemoReplayer::TeamRelay10(PLCO_IPlayer*, u32, u32, u32) { return false; }
bool PL_DemoReplayer::TeamRelay11(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::TeamRelay12(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::TeamRelay13(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::TeamRelay14(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::TeamRelay15(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::TeamRelay16(PLCO_IPlayer*, u32) { return false; }
// Has no result to give, so it neither accepts nor refuses; it just does nothing.
void PL_DemoReplayer::Reserved94() {}
bool PL_DemoReplayer::RemoveAllWarfilters() { return false; }
bool PL_DemoReplayer::SendRequest(PLCO_IPlayer*, s32, s32, f32, f32, u32, const char16_t*) { return false; }
bool PL_DemoReplayer::AcceptRequest(PLCO_IPlayer*, u32) { return false; }
bool PL_DemoReplayer::SetPlayerLANName(PLCO_IPlayer*, const char16_t*) { return false; }
// The entry setters store nothing, so a refused value leaves the player table as the replay's
// events made it.
bool PL_DemoReplayer::SetPlayerEntryValues(PLCO_IPlayer*, f32, f32, f32) { return false; }
bool PL_DemoReplayer::SetPlayerEntryFloat(PLCO_IPlayer*, f32, f32) { return false; }
bool PL_DemoReplayer::SetPlayerEntryInt(PLCO_IPlayer*, f32) { return false; }
bool PL_DemoReplayer::SendCameraStatistics(PLCO_IPlayer*, f32, f32, f32, s32, f32, f32, f32, s32, f32, s32, f32, s32, f32, s32) { return false; }
bool PL_DemoReplayer::DisbandUnit(PLCO_IPlayer*, u16) { return false; }
bool PL_DemoReplayer::AdminPassword(PLCO_IPlayer*, const char16_t*) { return false; }

/*
 * Reads the host's messages, turns them into calls on the player view, and sends the client's own
 * outgoing message. Receive drains the connection into Parse, which reads one message completely
 * into a list of values and passes it to PrivParseMessage. That method does the checks and the
 * work that need no player, then hands the rest to the unit events or the match events; both take
 * their values through a Fields reader. Unit frames take another way: they update the stored
 * records in myFrames, go to myLerp, and reach the player in UpdateUnitFrames. A game start
 * replaces myGame and interrupts parsing, and the rest of that incoming message is taken up at the
 * next Receive.
 */
#include "PLR_Server.h"

#include "PLCO_BitArray.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitTypeSet.h"
#include "PLR_Game.h"
#include "PLR_MessageTable.h"
#include "PLR_WireMessage.h"
#include "QC_Debug.h"
#include "QC_Vector2f.h"
#include "QI_Time.h"
#include "QN_Connection.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "TVNO_GameSetup.h"
#include "TVNO_Hull.h"
#include "TVNO_PresetTeamInfo.h"
#include "TVNO_PropTypeSet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace
{
	constexpr u32 locMaxShooters = PLR_UnitFrameRecord::ourMaxShooters;
	// The low nine bits of a frame header, enough for ids 0 to 511. A masked id can therefore
	// index myFrames without a range test.
	constexpr u16 locHeaderUnitBits = 0x1ff;
	constexpr u32 locRepresentationsPerType = 4;
	constexpr u32 locMaxAddressChars = 255;
	// One past the last unit id, so it passes UnitOrNone but not Unit.
	constexpr u16 locNoUnit = 512;

	// The line a failed message logs: "Parse" + its name + "() failed",
	// with the prefixes some parsers carry.
	std::string PrivFailureLine(u16 anId)
	{
		// An id without a row still gets a line, under the name "Unknown".
		const PLR_MessageDesc* row = PLR_MessageTable::FindHostMessage(anId);
		const std::string name = row ? row->myName : "Unknown";
		if (anId == 38)
			return "ParseSetRoundInfo() failed";
		// The id groups tested here do not overlap, so their order is free; an id in none of them
		// gets the plain form at the end.
		if (anId == 65 || (anId >= 92 && anId <= 97) || (anId >= 119 && anId <= 124) || anId == 127)
			return "PLR_Server::Parse(): Parse" + name + "() failed";
		if (anId >= 101 && anId <= 107)
			return "PLR_Server::Parse() : Parse" + name + "() failed";
		if (anId == 55 || anId == 153)
			return "bool Parse" + name + "() failed";
		if (anId >= 108 && anId <= 111)
			return name + "() failed";
		return "Parse" + name + "() failed";
	}

	// A player index: 0 to 15 a record, 255 the observer record, 16 the
	// host's "no record".
	bool PrivIsSlot(s64 anIndex) { return (anIndex >= 0 && anIndex <= 16) || anIndex == 255; }
	// Action points as a host may send them: the view's sums of pool,
	// regrowth and penalty stay far inside 32 bits.
	constexpr s64 locMaxAP = 100000000;
	// Takes 64 bits so that callers can add or subtract first and test the result before it is
	// narrowed to 32. It logs the refusal itself; callers only have to answer false.
	bool PrivIsAP(s64 anAmount)
	{
		if (anAmount >= -locMaxAP && anAmount <= locMaxAP)
			return true;
		QC_ERROR("PLR_Server: %lld action points refused", static_cast<long long>(anAmount));
		return false;
	}

	// A player index as a record or none (16).
	u8 PrivRecordIndex(s64 anIndex) { return (anIndex >= 0 && anIndex <= 15) || anIndex == 255 ? u8(anIndex) : 16; }

	void PrivCopyText(char16_t* aTarget, u32 aCapacity, const std::u16string& aText)
	{
		// aCapacity counts the closing zero: with 4, "abcdef" is kept as "abc". It must be at
		// least 1, because aCapacity - 1 wraps around at 0.
		const u32 count = std::min<u32>(u32(aText.size()), aCapacity - 1);
		std::copy(aText.begin(), aText.begin() + count, aTarget);
		aTarget[count] = 0;
	}

	void PrivCopyText(char* aTarget, u32 aCapacity, const std::string& aText)
	{
		// The same cut as above, counted in bytes.
		const u32 count = std::min<u32>(u32(aText.size()), aCapacity - 1);
		std::memcpy(aTarget, aText.data(), count);
		aTarget[count] = 0;
	}

	// A script value as Python reads it back.
	std::string PrivQuote(const std::string& aText)
	{
		// The text it's becomes 'it\'s' and a line break becomes \x0a. Without the escapes a quote
		// in the text would end the literal early and the tuple would no longer read as one value.
		// Bytes from 0x80 up pass unchanged.
		std::string quoted = "'";
		for (char c : aText)
		{
			if (c == '\\' || c == '\'')
				quoted += '\\';
			if (u8(c) < 0x20)
			{
				char escaped[8];
				std::snprintf(escaped, sizeof(escaped), "\\x%02x", u32(u8(c)));
				quoted += escaped;
				continue;
			}
			quoted += c;
		}
		return quoted + "'";
	}
}

// The values of one message in wire order, read one after the other; past
// the end every read answers its empty value.
class PLR_Server::Fields
{
public:
	// Keeps a reference, and Vector, Text, Wide and Bytes answer pointers or references into the
	// message. The message must outlive the reader and whatever is taken from it without a copy.
	explicit Fields(const PLR_WireMessage& aMessage) : myMessage(aMessage) {}

	// PrivNext has already moved on when the value is fetched, hence myIndex - 1 in each of these.
	s64 Int() { return PrivNext() ? myMessage.myValues[myIndex - 1].myInt : 0; }
	f32 Float() { return PrivNext() ? myMessage.myValues[myIndex - 1].myFloat[0] : 0.0f; }
	const f32* Vector() { return PrivNext() ? myMessage.myValues[myIndex - 1].myFloat : ourZero; }
	const std::string& Text() { return PrivNext() ? myMessage.myValues[myIndex - 1].myText : ourEmpty; }
	const std::u16string& Wide() { return PrivNext() ? myMessage.myValues[myIndex - 1].myWide : ourEmptyWide; }
	const std::vector<u8>& Bytes() { return PrivNext() ? myMessage.myValues[myIndex - 1].myBytes : ourNoBytes; }
	bool Flag() { return Int() != 0; }

	// A unit the message must name: 0 to 511.
	u16 Unit()
	{
		const s64 unit = Int();
		// A refusal does not stop the read: the value is still returned, cut to 16 bits, so 600
		// comes back as 600. Whoever uses it as an index or must keep it from the view has to ask
		// IsRefused first.
		if (unit < 0 || unit >= s64(ourMaxUnits))
			Refuse("unit %lld is out of range", unit);
		return u16(unit);
	}
	// A unit or none (512).
	u16 UnitOrNone()
	{
		const s64 unit = Int();
		// Unlike Unit this lets 512 through, so the result may lie one past the end of a per-unit
		// array.
		if (unit < 0 || unit > locNoUnit)
			Refuse("unit %lld is out of range", unit);
		return u16(unit);
	}
	// A player slot: 0 to 15, 255, or the host's 16 for none.
	u8 Slot()
	{
		const s64 slot = Int();
		// 16 passes as "none"; a caller that needs a real record must test for that itself.
		if (!PrivIsSlot(slot))
			Refuse("player index %lld names no player", slot);
		return u8(slot);
	}

	// aFormat must hold exactly one %lld. Only the first refusal is kept, and a line longer than
	// the buffer is cut.
	void Refuse(const char* aFormat, long long aValue)
	{
		char line[128];
		std::snprintf(line, sizeof(line), aFormat, aValue);
		if (myRefusal.empty())
			myRefusal = line;
	}
	bool IsRefused() const { return !myRefusal.empty(); }
	const std::string& GetRefusal() const { return myRefusal; }

private:
	bool PrivNext()
	{
		// The index stays at the end, so further reads keep answering empty values instead of
		// running out of the list.
		if (myIndex >= myMessage.myValues.size())
			return false;
		++myIndex;
		return true;
	}

	const PLR_WireMessage& myMessage;
	size_t myIndex = 0;
	std::string myRefusal;
	// The empty answers are static because they are handed out by pointer or reference and must
	// last beyond the call.
	static inline const f32 ourZero[3] = {};
	static inline const std::string ourEmpty;
	static inline const std::u16string ourEmptyWide;
	static inline const std::vector<u8> ourNoBytes;
};

// The pointers are stored as given. A frame rate that is zero, negative or not a number falls back
// to the container's rate of 3.33, an interval of 0.3 s. The interval is computed from
// myUnitFrameRate, so the class has to declare the rate before the interval: members are
// initialised in declaration order.
PLR_Server::PLR_Server(IClient* aClient, const TVNO_BuildingTypeSet* aBuildings, QN_Connection** aConnectionSlot, QN_WriteMessage* anOutgoing,
	u8 aClientId, const TVNO_PropTypeSet* aProps, f32 aUnitFrameRate)
	: myClient(aClient), myBuildings(aBuildings), myConnectionSlot(aConnectionSlot), myOutgoing(anOutgoing), myClientId(aClientId), myProps(aProps),
	  myMaskBuffer(new u8[ourMaskBufferBytes]()), myFrames(new PLR_UnitFrameRecord[ourMaxUnits]), myTargets(new u16[ourMaxTargets]()),
	  myUnitFrameRate(aUnitFrameRate > 0.0f ? aUnitFrameRate : PLR_LerpContainer::ourFrameRate), myUnitFrameInterval(1.0f / myUnitFrameRate),
	  myGameSetup(std::make_unique<TVNO_GameSetup>())
{
}

PLR_Server::~PLR_Server()
{
	myGame.reset();
	myGameSetup->Clear();
}

// --- Receiving ---

bool PLR_Server::Update(QN_ReadMessage& aMessage, const PLCO_UnitTypeSet* aUnitTypes, PLCO_IPlayer* aPlayer)
{
	switch (Receive(aUnitTypes, aPlayer, aMessage))
	{
	// A state change is a success for the caller. Only PARSE_ERROR answers false.
	case PARSE_STATE_CHANGE: QC_LOG("PLR_Server::Update(): state change..."); return true;
	case PARSE_ERROR: QC_ERROR("PLR_Server::Update(): failed to receive reliably"); return false;
	default: return true;
	}
}

s32 PLR_RemoteServer::Receive(const PLCO_UnitTypeSet* aUnitTypes, PLCO_IPlayer* aPlayer, QN_ReadMessage& aMessage)
{
	bool parsedFlag = false;
	// A game start leaves the messages behind it unread in aMessage. They are parsed here before
	// anything new is received, which keeps the host's order.
	if (!aMessage.AtEnd())
	{
		QC_LOG("PLR_RemoteServer::Receive(): incoming message not empty, parsing...");
		const s32 result = Parse(aUnitTypes, aPlayer, aMessage);
		if (result != PARSE_DONE)
			return result;
		parsedFlag = true;
	}
	QN_Connection* connection = PrivConnection();
	if (!connection)
		return PARSE_ERROR;
	// Takes in messages until the connection has no more for this update. A status that is neither
	// OK nor broken ends the loop without an error.
	for (;;)
	{
		const QN_ConnectionStatus status = aMessage.ReceiveFromConnection(*connection);
		if (status == QN_CONN_BROKEN)
		{
			QC_ERROR("PLR_RemoteServer::Receive(): QN_CONN_BROKEN");
			return PARSE_ERROR;
		}
		if (status != QN_CONN_OK)
			break;
		// Counts what came from the connection; the leftover parsed above was counted when it
		// arrived.
		myReceivedBytes += u64(aMessage.GetSize());
		const s32 result = Parse(aUnitTypes, aPlayer, aMessage);
		if (result != PARSE_DONE)
			return result;
		parsedFlag = true;
	}
	// At most one acknowledgement per call, however many messages were read, and none if nothing
	// was. An error or a state change returns earlier, so the call that starts a game sends none.
	if (parsedFlag && GetGame())
		(void)GetGame()->Acknowledge();
	return PARSE_DONE;
}

s32 PLR_Server::Parse(const PLCO_UnitTypeSet* aUnitTypes, PLCO_IPlayer* aPlayer, QN_ReadMessage& aMessage)
{
	PLR_WireMessage message;
	while (!aMessage.AtEnd())
	{
		u16 id = 0;
		if (!aMessage.ReadDelimiter(id))
		{
			PrivFail("Read incomplete delimiter!");
			return PARSE_ERROR;
		}
		// Any delimiter that could be read counts as a sign of life, even if its id turns out to
		// be unknown.
		if (aPlayer && myView)
			myView->HeardFromHost(QI_Time::ourCurrentTime.load());
		// Without a known id the length of the message is unknown too, so the rest of the stream
		// cannot be read and parsing has to end.
		if (id > PLR_MessageTable::ourLastHostMessage)
		{
			char line[64];
			std::snprintf(line, sizeof(line), "unknown command %d", s32(id));
			PrivFail(line);
			return PARSE_ERROR;
		}
		// Every field is read before anything is done with them; a message
		// that is not all there fails.
		message.myValues.clear();
		bool stateChangeFlag = false;
		if (!message.Read(aMessage, id, false) || !PrivParseMessage(id, message, aUnitTypes, aPlayer, stateChangeFlag))
		{
			PrivFail(PrivFailureLine(id));
			return PARSE_ERROR;
		}
		// Written after the handler succeeded, so a message that failed does not appear in this
		// log.
		if (myMessageLog)
			std::fprintf(myMessageLog, "%s\n", message.Describe(false).c_str());
		// Stops in the middle of the incoming message on purpose: the messages behind a game start
		// are left for the next Receive.
		if (stateChangeFlag)
			return PARSE_STATE_CHANGE;
	}
	return PARSE_DONE;
}

void PLR_Server::PrivFail(const std::string& aLine)
{
	// Holds the latest line only. Details that a handler logs with QC_ERROR go to the log and not
	// in here.
	myLastError = aLine;
	QC_ERROR("%s", aLine.c_str());
}

bool PLR_Server::Send()
{
	QN_Connection* connection = PrivConnection();
	// Nothing to send is a success even without a connection; a missing connection matters only
	// when there is something to write.
	if (!myOutgoing || myOutgoing->IsEmpty())
		return true;
	if (!connection)
		return false;
	QC_Debug::AddTiming("PLR_CONN_Send_Rel", myOutgoing->GetSize());
	// On a broken connection the method leaves before Clear, so the message keeps its content.
	if (myOutgoing->SendMe(*connection, false) == QN_CONN_BROKEN)
	{
		QC_ERROR("PLR_Server::Update(): failed to send reliably");
		return false;
	}
	myOutgoing->Clear();
	return true;
}

void PLR_Server::UpdateUnitFrames(PLCO_IPlayer* aPlayer)
{
	myLerp.Update(aPlayer);
}

// --- Units ---

bool PLR_Server::PrivExists(u16 aUnit) const
{
	// The range test lets callers pass ids straight from the wire: anything from 512 up simply
	// does not exist.
	if (aUnit >= ourMaxUnits)
		return false;
	// With a view its answer decides; the flags set by create and cleared by remove and destroy
	// stand in when there is none.
	return myView ? myView->UnitExists(aUnit) : myCreated[aUnit];
}

bool PLR_Server::PrivHasMover(u16 aUnit) const
{
	// Without a view nothing tells movers apart, so an existing unit counts as one.
	return PrivExists(aUnit) && (!myView || myView->UnitHasMover(aUnit));
}

bool PLR_Server::PrivHasShooter(u16 aUnit) const
{
	// Without a view the shooter count from the unit's creation decides.
	return PrivExists(aUnit) && (myView ? myView->UnitHasShooter(aUnit) : myCreatedShooters[aUnit] > 0);
}

void PLR_Server::PrivUnitFrame(u16 aUnit, PLCO_IPlayer* aPlayer)
{
	// The caller has already updated the stored record, so a frame that comes without a player
	// still counts as the base for later partial frames.
	if (!aPlayer)
		return;
	if (!PrivExists(aUnit))
	{
		QC_LOG("ignoring errant UnitFrame...");
		return;
	}
	// A yes from the view becomes a reset in ApplyFrame: the unit jumps to this frame instead of
	// gliding there.
	const bool snapFlag = myView && myView->TakeSnapRequest(aUnit);
	myLerp.ApplyFrame(aUnit, myFrames[aUnit], snapFlag);
}

// The stored record in myFrames is what makes partial frames work: each kind overwrites only the
// fields it carries, and the smoothing then gets the complete record. PrivParseMessage returns
// this method's answer as it is, without asking for refusals, so a case that reads a checked value
// has to ask for itself.
bool PLR_Server::PrivUnitsAndFrames(u16 anId, Fields& aFields, const PLCO_UnitTypeSet* aUnitTypes, PLCO_IPlayer* aPlayer)
{
	switch (anId)
	{
	case PLR_MSG_UNIT_CREATE:
	{
		const u32 key = u32(aFields.Int());
		const u8 owner = PrivRecordIndex(aFields.Int());
		const s32 team = s32(aFields.Int());
		const s64 unit = aFields.Int();
		const s32 type = s32(aFields.Int());
		const f32* position = aFields.Vector();
		const f32 heading = aFields.Float();
		const s32 health = s32(aFields.Int());
		const s32 fireBehaviour = s32(aFields.Int());
		const f32 experience = aFields.Float();
		// More than eight shooters are counted as eight, the size of the record's array.
		const u8 shooters = u8(std::min<s64>(aFields.Int(), locMaxShooters));
		const s32 squad = s32(aFields.Int());
		const s32 fortification = s32(aFields.Int());
		const u8 directFireSlot = u8(aFields.Int());
		const bool replacementFlag = aFields.Flag();
		const s32 spawnSource = s32(aFields.Int());
		// Without the unit types nothing can be created; the message is skipped and still counts
		// as handled.
		if (!aUnitTypes)
			return true;
		if (!aUnitTypes->GetUnitTypeByIndex(type))
		{
			QC_ERROR("PLR_Server::ParseUnitCreate(): invalid unit type %d", type);
			return false;
		}
		// An id outside the range is passed over in silence, while an unknown type above fails the
		// message.
		if (unit < 0 || unit >= s64(ourMaxUnits))
			return true;
		// Smoothing and stored record start anew before the test for an existing unit, so a
		// repeated create also moves the smoothing back to the position given here.
		myLerp.ResetUnit(u16(unit), position, heading, shooters);
		PLR_UnitFrameRecord& record = myFrames[unit];
		record = PLR_UnitFrameRecord();
		std::copy(position, position + 3, record.myPosition);
		record.myHeading = heading;
		record.myShooterCount = shooters;
		for (PLR_UnitFrameRecord::Shooter& shooter : record.myShooters)
			shooter.myValue = 16;
		if (!aPlayer)
			return true;
		// Has to come before UnitCreate, which would make the answer yes. A repeated create is
		// logged and ignored; it does not end the match.
		if (PrivExists(u16(unit)))
		{
			QC_ERROR("Wanted to create unit that already existed ('%d')", s32(unit));
			return true;
		}
		if (!aPlayer->UnitCreate(key, owner, team, u16(unit), type, position[0], position[1], position[2], heading, health, fireBehaviour, experience,
				shooters, squad, fortification, directFireSlot, replacementFlag, spawnSource))
			return false;
		// Set only once the view has accepted the unit.
		myCreated[unit] = true;
		myCreatedShooters[unit] = shooters;
		return true;
	}
	case PLR_MSG_UPDATE_LOS:
	{
		const std::vector<u8>& bits = aFields.Bytes();
		// The buffer holds 512 bytes whatever the count says.
		const u32 count = std::min<u32>(u32(bits.size()), ourMaskBufferBytes);
		// Clearing the whole buffer first means that units beyond a short mask are hidden rather
		// than left as the previous mask had them.
		std::memset(myMaskBuffer.get(), 0, ourMaskBufferBytes);
		std::memcpy(myMaskBuffer.get(), bits.data(), count);
		// 512 units need 64 bytes; the rest of the buffer is not looked at.
		myLerp.SetVisibility(myMaskBuffer.get(), ourMaxUnits / 8);
		if (aPlayer)
		{
			PLCO_BitArray mask;
			for (u16 unit = 0; unit < ourMaxUnits; ++unit)
				if ((myMaskBuffer[unit / 8] >> (unit % 8)) & 1u)
					mask.SetBit(unit);
			(void)aPlayer->UpdateLOS(mask);
		}
		return true;
	}
	case PLR_MSG_START_UNIT_FRAMES:
		// PrivUnitFrame feeds the smoothing only with a player, and the start of a batch follows
		// the same rule.
		if (aPlayer)
		{
			myLerp.StartUnitFrames(myUnitFrameInterval);
			(void)aPlayer->StartUnitFrames();
		}
		return true;
	case PLR_MSG_UNIT_FRAME_FULL:
	{
		const u16 header = u16(aFields.Int());
		const u16 unit = header & locHeaderUnitBits;
		// The four bits above the unit id hold the shooter count. Header 0x0605 is unit 5 with 3
		// shooters.
		const u32 count = (header >> 9) & 0xfu;
		PLR_UnitFrameRecord& record = myFrames[unit];
		const f32* position = aFields.Vector();
		std::copy(position, position + 3, record.myPosition);
		record.myHeading = aFields.Float();
		for (f32& angle : record.myAngles)
			angle = aFields.Float();
		record.myShooterCount = u8(std::min(count, locMaxShooters));
		// Runs over the full count, up to 15, so that all values are taken from the reader;
		// entries past the eighth are read and dropped.
		for (u32 i = 0; i < count; ++i)
		{
			const f32 angle1 = aFields.Float();
			const f32 angle2 = aFields.Float();
			const u8 packed = u8(aFields.Int());
			if (i >= locMaxShooters)
				continue;
			// The top bit is the flag and the low seven bits hold the value plus one: 0x83 gives
			// flag 1 and value 2. A packed 0 gives flag 0 and value 255, since 0 - 1 wraps in a
			// u8.
			record.myShooters[i] = {angle1, angle2, u8(packed >> 7), u8((packed & 0x7f) - 1)};
		}
		PrivUnitFrame(unit, aPlayer);
		return true;
	}
	case PLR_MSG_UNIT_FRAME_NO_CHANGE:
	case PLR_MSG_UNIT_FRAME_HEADING:
	{
		const s64 unit = aFields.Int();
		const f32 heading = aFields.Float();
		if (unit < 0 || unit >= s64(ourMaxUnits))
			return true;
		// For the no-change kind the stored record stays as it is. Applying it again still
		// matters: it gives the smoothing a fresh frame time with the same target.
		if (anId == PLR_MSG_UNIT_FRAME_HEADING)
			myFrames[unit].myHeading = heading;
		PrivUnitFrame(u16(unit), aPlayer);
		return true;
	}
	case PLR_MSG_UNIT_FRAME_HEADING_POSITION:
	case PLR_MSG_UNIT_FRAME_POSITION:
	{
		const u16 unit = u16(aFields.Int()) & locHeaderUnitBits;
		const f32* position = aFields.Vector();
		PLR_UnitFrameRecord& record = myFrames[unit];
		std::copy(position, position + 3, record.myPosition);
		// Only the heading kind carries this field; the position kind keeps the stored heading.
		if (anId == PLR_MSG_UNIT_FRAME_HEADING_POSITION)
			record.myHeading = aFields.Float();
		PrivUnitFrame(unit, aPlayer);
		return true;
	}
	case PLR_MSG_UNIT_FRAME_SHOOTER:
	{
		const s64 unit = aFields.Int();
		f32 angles[3];
		for (f32& angle : angles)
			angle = aFields.Float();
		const bool validFlag = unit >= 0 && unit < s64(ourMaxUnits);
		// For an id out of range the pointer stays null: the values are still read, but nothing is
		// stored.
		PLR_UnitFrameRecord* record = validFlag ? &myFrames[unit] : nullptr;
		if (record)
			std::copy(angles, angles + 3, record->myAngles);
		// Only the listed slots change; the others keep their last aim. Flag and value come as
		// separate fields here, not packed as in the full frame.
		for (s64 i = 0, count = aFields.Int(); i < count; ++i)
		{
			const s64 slot = aFields.Int();
			const f32 angle1 = aFields.Float();
			const f32 angle2 = aFields.Float();
			const u8 flag = aFields.Flag() ? 1 : 0;
			const u8 value = u8(aFields.Int());
			// Slots address the record's eight entries only.
			if (record && slot >= 0 && slot < s64(locMaxShooters))
				record->myShooters[slot] = {angle1, angle2, flag, value};
		}
		if (validFlag)
			PrivUnitFrame(u16(unit), aPlayer);
		return true;
	}
	case PLR_MSG_UNIT_REMOVE:
	{
		const s64 unit = aFields.Int();
		const bool specialistFlag = aFields.Int() == 1;
		if (unit < 0 || unit >= s64(ourMaxUnits))
			return true;
		// Done before the tests below, so the smoothing stops even if the view does not have the
		// unit.
		myLerp.Deactivate(u16(unit));
		if (!aPlayer || !PrivExists(u16(unit)))
			return true;
		// Cleared before the view is told, and whatever the view answers.
		myCreated[unit] = false;
		return aPlayer->UnitRemove(u16(unit), specialistFlag);
	}
	case PLR_MSG_UNIT_DESTROY:
	{
		const s64 unit = aFields.Int();
		const u16 killer = aFields.UnitOrNone();
		const u32 experience = u32(aFields.Int());
		const f32* direction = aFields.Vector();
		const f32 force = aFields.Float();
		if (unit < 0 || unit >= s64(ourMaxUnits))
			return true;
		myLerp.Deactivate(u16(unit));
		if (!aPlayer || !PrivExists(u16(unit)))
			return true;
		// A killer out of range fails the message, but only for a unit the client has; for any
		// other unit the method has already returned true.
		if (aFields.IsRefused())
			return false;
		myCreated[unit] = false;
		return aPlayer->UnitDestroy(u16(unit), killer, experience, direction[0], direction[1], direction[2], force);
	}
	default: return true;
	}
}

// The unit events with an existence test (ids 22 to 25, 53 to 98 and a few
// later ones): a unit the client does not have makes the message a no-op.
bool PLR_Server::PrivUnitEvent(u16 anId, Fields& aFields, PLCO_IPlayer& aPlayer)
{
	// Most cases below read unit ids without a range check. That works because an id of 512 or
	// more does not exist either and ends in the same no-op.
	auto exists = [&](u16 aUnit) { return PrivExists(aUnit); };
	switch (anId)
	{
	case 22:
	case 23:
	case 24:
	case 25:
	{
		const u32 projectile = u32(aFields.Int());
		const f32* position = aFields.Vector();
		const f32* vector = aFields.Vector();
		const u16 shooter = u16(aFields.Int());
		// The four kinds share their first fields. Kind 24 adds a track value and a target unit,
		// kind 25 a track value and a target position, and the unit that fired comes last in all
		// of them. That is why it is read only after the extra fields.
		f32 track = 0.0f;
		u16 target = 0;
		const f32* targetPosition = nullptr;
		if (anId == 24)
		{
			track = aFields.Float();
			target = aFields.UnitOrNone();
		}
		else if (anId == 25)
		{
			track = aFields.Float();
			targetPosition = aFields.Vector();
		}
		const s64 unit = aFields.Int();
		// Comes before the test of the firing unit, so a homing target out of range fails the
		// message even when the unit is unknown.
		if (aFields.IsRefused())
			return false;
		if (unit < 0 || unit >= s64(ourMaxUnits) || !PrivHasShooter(u16(unit)))
		{
			QC_LOG("PLR_Server::Parse%s(): ignoring errant %s...", PLR_MessageTable::FindHostMessage(anId)->myName,
				anId == 22 ? "ProjectileStraightCreate" : anId == 23 ? "ProjectileBallisticCreate" : "ProjectileHomingCreate");
			return true;
		}
		// targetPosition is null except for kind 25, the one kind that reaches the default branch.
		switch (anId)
		{
		case 22: return aPlayer.ProjectileStraightCreate(projectile, position[0], position[1], position[2], vector[0], vector[1], vector[2], shooter, u16(unit));
		case 23: return aPlayer.ProjectileBallisticCreate(projectile, position[0], position[1], position[2], vector[0], vector[1], vector[2], shooter, u16(unit));
		case 24:
			return aPlayer.ProjectileHomingUnitCreate(projectile, position[0], position[1], position[2], vector[0], vector[1], vector[2], shooter, track, target,
				u16(unit));
		default:
			return aPlayer.ProjectileHomingTargetCreate(projectile, position[0], position[1], position[2], vector[0], vector[1], vector[2], shooter, track,
				targetPosition[0], targetPosition[1], targetPosition[2], u16(unit));
		}
	}
	case 53:
	{
		const u16 unit = u16(aFields.Int());
		const s32 health = s32(aFields.Int());
		const u8 direction = u8(aFields.Int());
		if (!exists(unit))
		{
			QC_LOG("PLR_Server::ParseUnitHealth(): ignoring errant UnitHealth...");
			return true;
		}
		return aPlayer.UnitHealth(unit, health, direction);
	}
	case 54:
	{
		const u16 unit = u16(aFields.Int());
		// An owner index that names no record becomes 16 instead of failing the message.
		const u8 owner = PrivRecordIndex(aFields.Int());
		if (!exists(unit))
		{
			QC_LOG("PLR_Server::ParseUnitSetOwner() - errant message (unit '%d')", s32(unit));
			return true;
		}
		return aPlayer.UnitSetOwner(unit, owner);
	}
	case 56:
	{
		const u16 unit = u16(aFields.Int());
		const bool value = aFields.Flag();
		if (!exists(unit))
		{
			QC_LOG("PLR_Server::ParseUnitSetImmovable() - errant message (unit '%d')", s32(unit));
			return true;
		}
		return aPlayer.UnitSetImmovable(unit, value);
	}
	case 58:
	case 59:
	case 60:
	{
		const u16 unit = u16(aFields.Int());
		const f32* position = aFields.Vector();
		const f32 heading = aFields.Float();
		// The last field depends on the kind: 58 sends a yes or no as a number, 59 a value that is
		// passed on, 60 has none.
		const f32 last = anId == 60 ? 0.0f : aFields.Float();
		// Only 58 asks for a mover; for the other two an existing unit is enough.
		const bool knownFlag = anId == 58 ? PrivHasMover(unit) : exists(unit);
		if (!knownFlag)
		{
			QC_LOG("PLR_Server::Parse%s() - errant message (unit '%d')", PLR_MessageTable::FindHostMessage(anId)->myName, s32(unit));
			return true;
		}
		if (anId == 58)
			return aPlayer.MoverIsMoving(unit, position[0], position[1], position[2], heading, last != 0.0f);
		if (anId == 59)
			return aPlayer.MoverQueued(unit, position[0], position[1], position[2], heading, last);
		return aPlayer.MoverCantMove(unit, position[0], position[1], position[2], heading);
	}
	case 61:
	case 62:
	case 68:
	case 70:
	case 74:
	case 80:
	case 81:
	case 84:
	case 89:
	case 90:
	case 91:
	{
		const u16 unit = u16(aFields.Int());
		const u16 second = u16(aFields.Int());
		// Both units have to exist. For 74 the first one must also have a shooter.
		const bool firstFlag = anId == 74 ? PrivHasShooter(unit) : exists(unit);
		if (!firstFlag || !exists(second))
		{
			QC_LOG("PLR_Server::Parse%s() - errant message (unit '%d'/'%d')", PLR_MessageTable::FindHostMessage(anId)->myName, s32(unit), s32(second));
			return true;
		}
		switch (anId)
		{
		case 61: return aPlayer.MoverIsFollowing(unit, second);
		case 62: return aPlayer.MoverCantFollow(unit, second);
		case 68: return aPlayer.ShooterIsAttacking_Unit(unit, second);
		case 70: return aPlayer.ShooterCantAttack_Unit(unit, second);
		case 74: return aPlayer.ShooterAcquiredTarget(unit, second);
		case 80: return aPlayer.ContainerCantLoad(unit, second);
		case 81: return aPlayer.ContainerCantUnload(unit, second);
		case 84: return aPlayer.UnitWillLoadQueued(unit, second);
		case 89: return aPlayer.RepairerWillRepair(unit, second);
		case 90: return aPlayer.RepairerWillRepairQueued(unit, second);
		default: return aPlayer.RepairerCantRepair(unit, second);
		}
	}
	case 63:
	case 64:
	case 65:
	case 77:
	case 78:
	case 82:
	case 83:
	case 88:
	case 93:
	case 94:
	case 95:
	case 96:
	case 97:
	case 133:
	case 136:
	{
		const u16 unit = u16(aFields.Int());
		// These events carry nothing but the unit, so one test serves them all.
		if (!exists(unit))
		{
			QC_LOG("PLR_Server::Parse%s() - errant message (unit '%d')", PLR_MessageTable::FindHostMessage(anId)->myName, s32(unit));
			return true;
		}
		switch (anId)
		{
		case 63: return aPlayer.MoverHalted(unit);
		case 64: return aPlayer.UnitStopped(unit);
		case 65: return aPlayer.UnitCantStop(unit);
		case 77: return aPlayer.SpawnerSetPayload(unit);
		case 78: return aPlayer.SpawnerCantSetPayload(unit);
		case 82: return aPlayer.ContainerCantUnloadAll(unit);
		case 83: return aPlayer.ContainerWillUnloadAllQueued(unit);
		case 88: return aPlayer.BlowerBlew(unit);
		case 93: return aPlayer.BridgeLayerCantLayBridge(unit);
		case 94: return aPlayer.BridgeLayerQueued(unit);
		case 95: return aPlayer.BridgeLayerWillRemoveBridge(unit);
		case 96: return aPlayer.BridgeLayerCantRemoveBridge(unit);
		case 97: return aPlayer.BridgeLayerIsBridge(unit);
		case 133: return aPlayer.DestroyUnitRelations_Unit(unit);
		default: return aPlayer.DestroyBuildingRelations_Unit(unit);
		}
	}
	case 66:
	{
		const u16 unit = u16(aFields.Int());
		// Only the first two components of the vector are used.
		const f32* target = aFields.Vector();
		if (!exists(unit))
		{
			QC_LOG("PLR_Server::ParseUnitSetLongMoveTarget() - errant message (unit '%d')", s32(unit));
			return true;
		}
		return aPlayer.DivizizarLongMove(unit, target[0], target[1]);
	}
	case 69:
	case 71:
	{
		const u16 shooter = u16(aFields.Int());
		// myTargets is one buffer shared by these lists and is filled anew for each message.
		myTargetCount = 0;
		for (s64 i = 0, count = aFields.Int(); i < count; ++i)
		{
			const u16 target = aFields.Unit();
			// Targets beyond the buffer are still read and range-checked, but not kept.
			if (myTargetCount < ourMaxTargets)
				myTargets[myTargetCount++] = target;
		}
		// One target out of range fails the whole list, and it does so before the shooter is
		// looked up.
		if (aFields.IsRefused())
			return false;
		if (!exists(shooter))
		{
			if (anId == 69)
				QC_LOG("PLR_Server::ParseShooterIsAttackingTargetList() - errant message (unit '%d')", s32(shooter));
			return true;
		}
		// The view takes the count in one byte. A list of 300 is shortened to 255; a plain cast
		// would have made it 44.
		const u8 count = u8(std::min<u32>(myTargetCount, 255));
		return anId == 69 ? aPlayer.ShooterIsAttacking_UnitList(shooter, count, myTargets.get())
						  : aPlayer.ShooterCantAttack_UnitList(shooter, count, myTargets.get());
	}
	case 72:
	case 73:
	case 75:
	{
		const u16 unit = u16(aFields.Int());
		const f32* position = aFields.Vector();
		if (!exists(unit))
		{
			QC_LOG("PLR_Server::Parse%s() - errant message (unit '%d')", PLR_MessageTable::FindHostMessage(anId)->myName, s32(unit));
			return true;
		}
		if (anId == 72)
			return aPlayer.ShooterIsAttacking_Pos(unit, position[0], position[1], position[2]);
		if (anId == 73)
			return aPlayer.ShooterCantAttack_Pos(unit, position[0], position[1], position[2]);
		return aPlayer.ShooterQueuedAttack(unit, position[0], position[1], position[2]);
	}
	case 76:
	{
		const u16 unit = u16(aFields.Int());
		const u8 number = u8(aFields.Int());
		// For a unit without a shooter the message does nothing, and nothing is logged.
		return PrivHasShooter(unit) ? aPlayer.SwitchShooter(unit, number) : true;
	}
	case 79:
	{
		const u16 unit = u16(aFields.Int());
		const u16 squad = u16(aFields.Int());
		const f32* position = aFields.Vector();
		// Only the container is tested for existence; the squad id goes to the view as it came.
		return exists(unit) ? aPlayer.ContainerWillLoad(unit, squad, position[0], position[1], position[2]) : true;
	}
	case 85:
	case 86:
	case 87:
	{
		const u16 unit = u16(aFields.Int());
		const s32 building = s32(aFields.Int());
		// Only 85 carries a position, and only its call uses the pointer; for 86 and 87 it stays
		// null.
		const f32* position = anId == 85 ? aFields.Vector() : nullptr;
		if (!exists(unit))
			return true;
		if (anId == 85)
			return aPlayer.ResidentWillEnterBuilding(unit, building, position[0], position[1], position[2]);
		return anId == 86 ? aPlayer.ResidentCantEnterBuilding(unit, building) : aPlayer.ResidentWillEnterBuildingQueued(unit, building);
	}
	case 92:
	{
		const u16 unit = u16(aFields.Int());
		const f32 value = aFields.Float();
		const f32* position = aFields.Vector();
		return exists(unit) ? aPlayer.BridgeLayerWillLayBridge(unit, value, position[0], position[1], position[2]) : true;
	}
	case 98:
	{
		const u16 unit = u16(aFields.Int());
		const s32 behaviour = s32(aFields.Int());
		return exists(unit) ? aPlayer.UnitSetFireBehaviour(unit, behaviour) : true;
	}
	case 118:
	{
		const u16 unit = u16(aFields.Int());
		const f32 modifier = aFields.Float();
		return exists(unit) ? aPlayer.UnitSetMaxSpeedModifier(unit, modifier) : true;
	}
	case 131:
	{
		const u8 type = u8(aFields.Int());
		const u16 first = u16(aFields.Int());
		const u16 second = u16(aFields.Int());
		// A relation needs both of its units here. In the building relations below only the unit
		// is tested, and the building id is passed on as read.
		return exists(first) && exists(second) ? aPlayer.CreateUnitRelation(type, first, second) : true;
	}
	case 134:
	case 135:
	{
		const u8 type = u8(aFields.Int());
		const u16 unit = u16(aFields.Int());
		const s32 building = s32(aFields.Int());
		if (!exists(unit))
			return true;
		return anId == 134 ? aPlayer.CreateBuildingRelation(type, unit, building) : aPlayer.DestroyBuildingRelations(type, unit, building);
	}
	default: return true;
	}
}

// Reads the fields in wire order, so neither the assignments nor the locals between them can
// change places. The setup is filled while reading: if the map name is then rejected, the flags
// and numbers already hold the new values, while the names, the map and the running game are still
// the old ones.
bool PLR_Server::PrivGameStart(Fields& aFields)
{
	const std::u16string missionName = aFields.Wide();
	const std::string mapName = aFields.Text();
	const std::u16string gameName = aFields.Wide();
	TVNO_GameSetup& setup = *myGameSetup;
	setup.myMatchModeFlag = aFields.Flag();
	setup.myIsTournamentMatchFlag = aFields.Flag();
	setup.myIsClanMatchFlag = aFields.Flag();
	setup.myMapFlag = u8(aFields.Int());
	setup.myFPMModeFlag = aFields.Flag();
	setup.myModId = s32(aFields.Int());
	setup.myAllowSpectatingFlag = aFields.Flag();
	setup.myAllowFreeSpectatingFlag = aFields.Flag();
	setup.mySpectatorVoteFlag = aFields.Flag();
	setup.myTeamsAreLockedFlag = aFields.Flag();
	setup.myMinPlayersPerTeam = s32(aFields.Int());
	setup.myMaxPlayers = s32(aFields.Int());
	setup.myBotMode = s32(aFields.Int());
	setup.myRoleSelectionValue = s32(aFields.Int());
	setup.myRankedFlag = aFields.Flag();
	setup.myHandicapFlag = aFields.Flag();
	setup.myESLFreeRoleFlag = aFields.Flag();
	setup.myTeamBalanceFlag = aFields.Flag();
	const std::string banner = aFields.Text();
	setup.myKeepTeamsFlag = aFields.Flag();
	// The map is looked up in the map folder: a name that leaves it fails
	// the game start.
	if (!IsConfinedFileName(mapName.c_str()))
	{
		QC_ERROR("PLR_Server::ParseGameControllerStartGame(): the map name '%.64s' leaves the map folder", mapName.c_str());
		return false;
	}
	// Free texts are kept within their fields.
	PrivCopyText(setup.myGameName, sizeof(setup.myGameName) / sizeof(setup.myGameName[0]), gameName);
	PrivCopyText(setup.myLongText, sizeof(setup.myLongText), banner);
	setup.myMapName = mapName;
	// Points into the setup's own array and not at the local string, which is gone after this
	// call.
	myBannerAddress = setup.myLongText;
	// The old game has to go before the new one is built. Assigning alone would construct the new
	// PLR_Game first, and for a moment there would be two of a class meant to exist once.
	myGame.reset();
	myMessageOfTheDay.clear();
	// Without an outgoing message the new game would have nowhere to write its commands. The old
	// game is already gone at this point.
	if (!myOutgoing)
		return false;
	myGame = std::make_unique<PLR_Game>(*myOutgoing);
	// The client gets a plain pointer; the game stays owned by myGame. If the client declines, the
	// start fails although myGame is set.
	if (myClient && !myClient->ReceiveGame(myGame.get(), myClientId, mapName.c_str(), missionName.c_str(), setup))
		return false;
	// The notice belongs to the match before, so a successful start takes it back.
	ourMapCycleFlag = false;
	return true;
}

bool PLR_Server::IsConfinedFileName(const char* aName)
{
	// No name at all is accepted, as is an empty one: these fields may be left blank.
	if (!aName)
		return true;
	const std::string_view name(aName);
	if (name.empty())
		return true;
	// Rejects paths that start at a root and names with a drive or stream colon.
	if (name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos)
		return false;
	for (char c : name)
		if (u8(c) < 0x20 || c == 0x7f)
			return false;
	// No part of the path may be "..".
	size_t start = 0;
	// The comparison includes the end, so the piece behind the last separator is tested too.
	// "a/../b" and "a/.." are rejected; "a..b" and "..." are accepted, because only a piece of
	// exactly two dots counts. Both kinds of slash separate pieces.
	while (start <= name.size())
	{
		size_t end = name.find_first_of("/\\", start);
		if (end == std::string_view::npos)
			end = name.size();
		if (name.substr(start, end - start) == "..")
			return false;
		start = end + 1;
	}
	return true;
}

bool PLR_Server::IsWebAddress(const char* anAddress)
{
	if (!anAddress)
		return false;
	const std::string_view address(anAddress);
	auto startsWith = [&](std::string_view aPrefix) {
		// The address must be longer than the prefix, so a bare scheme with nothing behind it
		// fails.
		if (address.size() <= aPrefix.size())
			return false;
		// Only the address is lowered, so aPrefix must be given in lower case. A scheme in
		// capitals is accepted.
		for (size_t i = 0; i < aPrefix.size(); ++i)
			if (std::tolower(u8(address[i])) != aPrefix[i])
				return false;
		return true;
	};
	if (!startsWith("http://") && !startsWith("https://"))
		return false;
	// Blanks, control characters and 0x7f are rejected anywhere in the address; bytes from 0x80 up
	// are accepted.
	for (char c : address)
		if (u8(c) <= 0x20 || c == 0x7f)
			return false;
	return true;
}

// First come the checks and messages that work without a player, then the dispatch to the two
// event methods. Checks that look into a message use a second Fields on the same message, which
// leaves the main reader at the first value for the event.
bool PLR_Server::PrivParseMessage(u16 anId, const PLR_WireMessage& aMessage, const PLCO_UnitTypeSet* aUnitTypes, PLCO_IPlayer* aPlayer,
	bool& aStateChangeOut)
{
	Fields fields(aMessage);
	switch (anId)
	{
	case 2:
	case 3:
	case 4:
	case 5:
	case 6:
	case 7:
	case 8:
	case 9:
	case 10:
	case 51:
	case 52: return PrivUnitsAndFrames(anId, fields, aUnitTypes, aPlayer);
	case 26:
	case 27:
	case 28:
	case 29:
	{
		// The support type is checked with or without a player.
		Fields peek(aMessage);
		(void)peek.Int();
		const s32 type = s32(peek.Int());
		// Without a lookup function any type is accepted here.
		if (mySupportTypeKnown && !mySupportTypeKnown(type))
			return false;
		break;
	}
	case 50:
	{
		Fields peek(aMessage);
		(void)peek.Int();
		(void)peek.Vector();
		(void)peek.Vector();
		// The fourth value of the message. With 10 building types the ids 0 to 39 are valid, four
		// for each type; without the building types the test is left out.
		const s64 representation = peek.Int();
		if (myBuildings && (representation < 0 || representation >= s64(myBuildings->GetCount()) * locRepresentationsPerType))
		{
			QC_ERROR("PLR_Server::ParseBuildingCreate(): invalid rep id %d", s32(representation));
			return false;
		}
		break;
	}
	// CreateCloud (113) is not checked against the map's prop types: a
	// cloud's type is its place in the cloud type list (PLCO_CloudType), no
	// prop type's key, so that check refused every cloud and the client
	// lost the match at the first one. The view makes nothing for a cloud
	// type it does not have.
	case PLR_MSG_GAME_START:
		// The state change is reported only for a start that worked; a failed one ends as a parse
		// error.
		if (!PrivGameStart(fields))
			return false;
		aStateChangeOut = true;
		return true;
	case PLR_MSG_MAP_CYCLE_NOTICE:
		// Remembered without a player too; the next game start clears it.
		ourMapCycleFlag = true;
		if (aPlayer && myView)
			myView->ShowMapCycleNotice();
		return true;
	case PLR_MSG_MOTD_SEGMENT:
		// The text comes in pieces. Each one is appended and the client gets everything so far, so
		// a long text reaches it several times, growing each time. The next game start empties it.
		myMessageOfTheDay += fields.Wide();
		return !myClient || myClient->ReceiveMotd(myMessageOfTheDay.c_str());
	// The host sends the map cycle as one clear followed by one message per entry, so the order of
	// arrival is the order of the list.
	case 206: ourMapCycle.clear(); return true;
	case 207: ourMapCycle.push_back(fields.Int()); return true;
	case 223:
	{
		// Checked on a reader of its own: the event below reads the fields
		// from their start.
		Fields check(aMessage);
		(void)check.Int();
		(void)check.Int();
		(void)check.Int();
		// An address of 256 characters still passes and is shortened to 255 by the event; from 257
		// on the message fails. Without a player neither the length nor the address is tested.
		const std::string& address = check.Text();
		// Content comes from the web only; the address is cut to 255.
		if (aPlayer && (address.size() > locMaxAddressChars + 1 || !IsWebAddress(address.c_str())))
			return false;
		break;
	}
	default: break;
	}
	// Everything below needs a player. Without one the message counts as handled once the checks
	// above are passed.
	if (!aPlayer)
		return true;
	// 55, 57 and 67 lie inside the range but are match events: 55 and 57 check the unit's range
	// rather than its existence.
	if ((anId >= 22 && anId <= 25) || (anId >= 53 && anId <= 98 && anId != 55 && anId != 57 && anId != 67) || anId == 118 || anId == 131
		|| (anId >= 133 && anId <= 136))
	{
		const bool result = PrivUnitEvent(anId, fields, *aPlayer);
		// A refusal fails the message even if the handler answered true. The test comes after the
		// handler has run, so a handler that must keep a bad value from the view has to ask
		// IsRefused before its call.
		return result && !fields.IsRefused();
	}
	const bool result = PrivMatchEvent(anId, fields, *aPlayer);
	return result && !fields.IsRefused();
}

// Reads each event's values in wire order and passes them in the order the view wants. A call
// holds at most one read among its arguments, because C++ does not fix the order in which
// arguments are evaluated; the values before it go into locals. Cases that discard the view's
// answer and return true keep a "no" from the view from ending the match.
bool PLR_Server::PrivMatchEvent(u16 anId, Fields& aFields, PLCO_IPlayer& aPlayer)
{
	PLCO_PlayerInfoTable& table = aPlayer.GetPlayerTable();
	switch (anId)
	{
	case 0: return aPlayer.PlayerError(aFields.Text().c_str());
	case 1:
	{
		const u8 slot = aFields.Slot();
		PLCO_PlayerInfo record;
		record.myTeam = s32(aFields.Int());
		const std::u16string name = aFields.Wide();
		// The name is shortened to the record's limit before it is set.
		record.SetName(name.substr(0, PLCO_PlayerInfo::ourMaxNameLength).c_str());
		record.myReadyFlag = aFields.Flag();
		// Goes through a u8, so -1 on the wire becomes 255.
		record.myPlayerType = s32(u8(aFields.Int()));
		record.myRoleId = u32(aFields.Int());
		record.myInGameFlag = aFields.Flag();
		record.mySpectatorFlag = aFields.Flag();
		record.myProfileId = s32(aFields.Int());
		record.myRankIndex = s32(aFields.Int());
		record.myVoiceKey = s32(aFields.Int());
		record.mySpectatorMode = s32(aFields.Int());
		record.myAdminFlag = aFields.Flag();
		// The whole record has been read by now, and a bad slot keeps it from the view.
		if (aFields.IsRefused())
			return false;
		return aPlayer.PlayerEntersGame(slot, record);
	}
	// Action points: what the view keeps after the call stays inside the
	// bound, so that its sums never overflow.
	case 11:
	{
		const s64 amount = aFields.Int();
		// The amount is tested first, then the resulting pool in 64 bits: 99999990 plus 20 is
		// refused, although each number alone is within the bound.
		return PrivIsAP(amount) && PrivIsAP(s64(aPlayer.GetAP()) + amount) && aPlayer.ChangeAP(s32(amount));
	}
	case 12:
	{
		const s64 amount = aFields.Int();
		const s64 regrowth = aFields.Int();
		// The last value is read only after both amounts have passed; it is the final field, so no
		// later read depends on it.
		return PrivIsAP(amount) && PrivIsAP(regrowth) && aPlayer.SetAP(s32(amount), s32(regrowth), aFields.Float());
	}
	case 13:
	{
		const s64 amount = aFields.Int();
		return PrivIsAP(amount) && PrivIsAP(s64(aPlayer.GetCurrentAP()) - amount) && aPlayer.SetCurrentAP(s32(amount));
	}
	case 14:
	{
		const s64 penalty = aFields.Int();
		// Tests the regrowth plus the size of the change: with a regrowth of 50, a penalty going
		// from 10 to 30 is tested as 70. The absolute value covers a change in either direction.
		return PrivIsAP(penalty) && PrivIsAP(s64(aPlayer.GetRegrowthAP()) + std::abs(penalty - aPlayer.GetAPPenalty()))
			&& aPlayer.SetAPPenalty(s32(penalty), true);
	}
	case 15:
	{
		const s64 maximum = aFields.Int();
		// The distance between the new maximum and the present pool has to stay within the bound
		// as well.
		return PrivIsAP(maximum) && PrivIsAP(maximum - aPlayer.GetAP()) && aPlayer.SetMaxAP(s32(maximum));
	}
	case 16: return aPlayer.ChangeHonors(aFields.Float());
	case 17:
	case 18:
	{
		const s64 amount = aFields.Int();
		// Both kinds add to the regrowth, so the same sum is tested for both.
		if (!PrivIsAP(amount) || !PrivIsAP(s64(aPlayer.GetRegrowthAP()) + amount))
			return false;
		return anId == 17 ? aPlayer.ChangeRegrowth(s32(amount)) : aPlayer.AddApRegrowth(s32(amount));
	}
	case 19:
	{
		const u8 slot = aFields.Slot();
		return aPlayer.PlayerLeavesGame(slot, aFields.Float());
	}
	case 20:
	case 21:
	{
		const s64 sender = aFields.Int();
		const std::u16string& text = aFields.Wide();
		// The short circuit matters: a private chat has no such field, and none is read for it.
		const bool teamFlag = anId == 20 && aFields.Flag();
		// 16, the index for "no record", is not looked up. A sender without a record fails the
		// message, since the view needs the record itself.
		const PLCO_PlayerInfo* record = (sender >= 0 && sender <= 15) || sender == 255 ? table.GetPlayer(u32(sender)) : nullptr;
		if (!record)
		{
			QC_ERROR("PLR_Server::Parse%s(): couldn't resolve player", PLR_MessageTable::FindHostMessage(anId)->myName);
			return false;
		}
		return anId == 20 ? aPlayer.PlayerReceiveChat(record, text.c_str(), teamFlag) : aPlayer.PlayerReceiveChatPrivate(record, text.c_str());
	}
	case 26:
	case 27:
	{
		const u32 projectile = u32(aFields.Int());
		// Already checked in PrivParseMessage, for all four support projectiles.
		const s32 type = s32(aFields.Int());
		const f32* p = aFields.Vector();
		const f32* v = aFields.Vector();
		const u32 level = u32(aFields.Int());
		return anId == 26 ? aPlayer.ProjectileStraightSupportCreate(projectile, type, p[0], p[1], p[2], v[0], v[1], v[2], level)
						  : aPlayer.ProjectileBallisticSupportCreate(projectile, type, p[0], p[1], p[2], v[0], v[1], v[2], level);
	}
	case 28:
	{
		const u32 projectile = u32(aFields.Int());
		const s32 type = s32(aFields.Int());
		const f32* p = aFields.Vector();
		const f32* v = aFields.Vector();
		const f32 track = aFields.Float();
		const u16 target = aFields.UnitOrNone();
		const u32 level = u32(aFields.Int());
		return aPlayer.ProjectileHomingSupportCreate_Unit(projectile, type, p[0], p[1], p[2], v[0], v[1], v[2], track, target, level);
	}
	case 29:
	{
		const u32 projectile = u32(aFields.Int());
		const s32 type = s32(aFields.Int());
		const f32* p = aFields.Vector();
		const f32* v = aFields.Vector();
		const f32 track = aFields.Float();
		const f32* t = aFields.Vector();
		const u32 level = u32(aFields.Int());
		return aPlayer.ProjectileHomingSupportCreate_Position(projectile, type, p[0], p[1], p[2], v[0], v[1], v[2], track, t[0], t[1], t[2], level);
	}
	case 30: return aPlayer.DestroyAllProjectiles();
	case 31: return aPlayer.AntiProjectile(u32(aFields.Int()));
	case 32:
	{
		const s32 name = s32(aFields.Int());
		const std::string definition = aFields.Text();
		const f32* p = aFields.Vector();
		const s32 team = s32(aFields.Int());
		return aPlayer.AddCommandPoint(name, definition.c_str(), p[0], p[1], p[2], team, aFields.Flag());
	}
	case 33:
	{
		const s32 name = s32(aFields.Int());
		const s32 parent = s32(aFields.Int());
		const f32* p = aFields.Vector();
		const f32 radius = aFields.Float();
		return aPlayer.AddPerimeterPoint(name, parent, p[0], p[1], p[2], radius, s32(aFields.Int()));
	}
	case 34:
	{
		const s32 name = s32(aFields.Int());
		return aPlayer.SetCommandPointCapturable(name, aFields.Flag());
	}
	case 35:
	case 36:
	case 37:
	{
		const s32 name = s32(aFields.Int());
		const s64 value = aFields.Int();
		if (anId == 35)
			return aPlayer.SetCommandPointOwner(name, s32(value));
		if (anId == 36)
			return aPlayer.SetPerimeterPointOwner(name, s32(value));
		// Only the value 1 means active; any other number turns the point off.
		return aPlayer.SetCommandPointActive(name, value == 1);
	}
	case 38:
	{
		// Two lists follow each other, each behind its own count, so the first must be read to its
		// end before the second count can be found.
		std::vector<f32> first;
		for (s64 i = 0, count = aFields.Int(); i < count; ++i)
			first.push_back(aFields.Float());
		std::vector<f32> second;
		for (s64 i = 0, count = aFields.Int(); i < count; ++i)
			second.push_back(aFields.Float());
		return aPlayer.SetRoundInfo(u32(first.size()), first.data(), u32(second.size()), second.data());
	}
	case 39:
	{
		const s32 point = s32(aFields.Int());
		const s32 zone = s32(aFields.Int());
		return aPlayer.AddCNMH_Zone(point, zone, s32(aFields.Int()));
	}
	case 40:
	case 41:
	case 42:
	case 43:
	{
		const s32 zone = s32(aFields.Int());
		const s32 drop = s32(aFields.Int());
		switch (anId)
		{
		case 40: return aPlayer.StartCNMH_Timer(zone, drop);
		case 41: return aPlayer.StartCNMH_Arrival(zone, drop);
		case 42: return aPlayer.StartCNMH_Delivery(zone, drop);
		default: return aPlayer.AbortCNMH(zone, drop);
		}
	}
	case 44:
	{
		const s32 zone = s32(aFields.Int());
		const s8 percentage = s8(aFields.Int());
		// As with the active flag above, only 1 counts as yes.
		return aPlayer.UpdateCNMH_BuildPercentage(zone, percentage, aFields.Int() == 1);
	}
	case 45:
	{
		const f32* p = aFields.Vector();
		const s32 id = s32(aFields.Int());
		return aPlayer.AddOffensiveFortificationPoint(p[0], p[1], p[2], id, s32(aFields.Int()));
	}
	case 46:
	{
		const s32 zone = s32(aFields.Int());
		// An owner that names no record is passed as 16.
		return aPlayer.OffensiveFortificationSetOwner(zone, PrivRecordIndex(aFields.Int()));
	}
	case 47: return aPlayer.PlayerChooseRole(aFields.Float());
	case 48:
	{
		const u8 slot = aFields.Slot();
		return aPlayer.PlayerSetRole(slot, s32(aFields.Int()));
	}
	case 49:
	{
		const u8 slot = aFields.Slot();
		return aPlayer.PlayerSetESLFreeRole(slot, aFields.Flag());
	}
	case 50:
	{
		const s32 building = s32(aFields.Int());
		const f32* low = aFields.Vector();
		const f32* high = aFields.Vector();
		// Its range was checked in PrivParseMessage, where the building types are known.
		const s32 representation = s32(aFields.Int());
		const s32 state = s32(aFields.Int());
		const u32 material = u32(aFields.Int());
		const s32 type = s32(aFields.Int());
		const s32 health = s32(aFields.Int());
		return aPlayer.BuildingCreate(building, type, low[0], low[1], low[2], high[0], high[1], high[2], representation, state, health, material);
	}
	case 55:
	{
		const u16 unit = aFields.Unit();
		const s32 state = s32(aFields.Int());
		const f32 time = aFields.Float();
		// The unit is checked for its range only; whether it exists is left to the view.
		return !aFields.IsRefused() && aPlayer.SetState_Unit(unit, state, time);
	}
	case 57:
	{
		const u16 unit = aFields.Unit();
		return !aFields.IsRefused() && aPlayer.ClearOrderQueue(unit);
	}
	case 67:
	{
		const u8 from = aFields.Slot();
		const u8 to = aFields.Slot();
		const u32 aid = u32(aFields.Int());
		const u32 level = u32(aFields.Int());
		return !aFields.IsRefused() && aPlayer.SendTATaunt(from, to, aid, level);
	}
	case 99:
	{
		const u32 id = u32(aFields.Int());
		const f32* p = aFields.Vector();
		return aPlayer.SupportThingUsed(id, p[0], p[1], p[2], aFields.Flag());
	}
	case 100: return aPlayer.SupportThingNotUsed(u32(aFields.Int()));
	case 101: return aPlayer.SupportThingReady(u32(aFields.Int()));
	case 102:
	case 103:
	{
		const u32 id = u32(aFields.Int());
		const f32* p = aFields.Vector();
		const u32 level = u32(aFields.Int());
		const s32 team = s32(aFields.Int());
		const f32* d = aFields.Vector();
		// The two messages differ in their last field: a flag here, a float in the delayed form
		// below.
		if (anId == 102)
			return aPlayer.SupportThingSpawned(id, p[0], p[1], p[2], level, team, d[0], d[1], d[2], aFields.Flag());
		return aPlayer.SupportThingSpawnedDelayed(id, p[0], p[1], p[2], level, team, d[0], d[1], d[2], aFields.Float());
	}
	case 104:
	{
		const u32 id = u32(aFields.Int());
		return aPlayer.SupportThingFeedback(id, s32(aFields.Int()));
	}
	case 105:
	{
		const u32 event = u32(aFields.Int());
		const u32 id = u32(aFields.Int());
		const f32* p = aFields.Vector();
		const u32 level = u32(aFields.Int());
		const s32 team = s32(aFields.Int());
		const f32* d = aFields.Vector();
		return aPlayer.SupportThingMarker(event, id, p[0], p[1], p[2], level, team, d[0], d[1], d[2], aFields.Float());
	}
	case 106: return aPlayer.SupportThingMarkerStopped(u32(aFields.Int()));
	case 107:
	{
		const u32 event = u32(aFields.Int());
		return aPlayer.SupportMarkerSuccess(event, u32(aFields.Int()));
	}
	case 108:
	{
		const u8 player = aFields.Slot();
		const u16 squad = u16(aFields.Int());
		const f32* p = aFields.Vector();
		return !aFields.IsRefused() && aPlayer.ResupplyBegin(player, squad, p[0], p[1], p[2]);
	}
	case 109: return aPlayer.ResupplyReady(u16(aFields.Int()));
	case 110:
	{
		const u8 player = aFields.Slot();
		return !aFields.IsRefused() && aPlayer.ResupplyCanceled(player, u16(aFields.Int()));
	}
	case 111: return aPlayer.ResupplyFinished(u16(aFields.Int()));
	case 112:
	{
		const u8 player = aFields.Slot();
		const f32* p = aFields.Vector();
		return !aFields.IsRefused() && aPlayer.MapSignal(player, p[0], p[1], p[2]);
	}
	case 113:
	{
		const u32 type = u32(aFields.Int());
		const f32* p = aFields.Vector();
		const f32 heading = aFields.Float();
		const f32 life = aFields.Float();
		return aPlayer.CreateCloud(type, p[0], p[1], p[2], heading, life, s32(aFields.Int()));
	}
	case 114: return aPlayer.SetWeatherEffect(aFields.Text().c_str());
	case 115:
	{
		const u8 player = aFields.Slot();
		return !aFields.IsRefused() && aPlayer.SetScore(player, s32(aFields.Int()));
	}
	case 116:
	{
		const u8 player = aFields.Slot();
		const s32 role = s32(aFields.Int());
		const s32 total = s32(aFields.Int());
		u32 scores[11];
		// All eleven are read before the slot's refusal is tested.
		for (u32& score : scores)
			score = u32(aFields.Int());
		return !aFields.IsRefused()
			&& aPlayer.SetScoreAtGameEnd(player, role, total, scores[0], scores[1], scores[2], scores[3], scores[4], scores[5], scores[6], scores[7],
				scores[8], scores[9], scores[10]);
	}
	case 117:
	{
		const u16 unit = aFields.Unit();
		const u8 level = u8(aFields.Int());
		return !aFields.IsRefused() && aPlayer.SetExperienceLevel(unit, level);
	}
	case 119: return aPlayer.StartGameLogic();
	case 120: return aPlayer.StartGameTime();
	// Changes to deployment zones do not fail the message, whatever the view answers; the same
	// holds for the three kinds below.
	case 121: (void)aPlayer.AddDeployementZone(aFields.Text().c_str()); return true;
	case 122: (void)aPlayer.RemoveDeployementZone(aFields.Text().c_str()); return true;
	case 123:
	case 124:
	{
		const std::string zone = aFields.Text();
		const s32 team = s32(aFields.Int());
		(void)(anId == 123 ? aPlayer.AddDeployementZoneToTeam(zone.c_str(), team) : aPlayer.RemoveDeploymentZoneFromTeam(zone.c_str(), team));
		return true;
	}
	case 125:
	{
		const u8 type = u8(aFields.Int());
		return aPlayer.SetGameModeData_Float(type, aFields.Float());
	}
	case 126:
	{
		const u8 type = u8(aFields.Int());
		return aPlayer.SetGameModeData_Int(type, s32(aFields.Int()));
	}
	case 127:
	{
		const u16 unit = aFields.Unit();
		return !aFields.IsRefused() && aPlayer.SetUnitPrisoner(unit, aFields.Flag());
	}
	case 128:
	{
		const s32 team = s32(aFields.Int());
		return aPlayer.TeamWins(team, u8(aFields.Int()));
	}
	case 129: (void)aPlayer.StatsReported(); return true;
	case 130: return aPlayer.SetPauseState(aFields.Flag());
	case 132:
	{
		// Either side may be no unit (512), the game's "any unit".
		const u8 type = u8(aFields.Int());
		// 512 is let through here, so this message can name a whole group of relations and not
		// just one pair. A larger id refuses it.
		const u16 first = aFields.UnitOrNone();
		const u16 second = aFields.UnitOrNone();
		return !aFields.IsRefused() && aPlayer.DestroyUnitRelations(type, first, second);
	}
	case 137: (void)aPlayer.Error(); return true;
	case 138:
	{
		const s32 building = s32(aFields.Int());
		const s32 health = s32(aFields.Int());
		const s32 state = s32(aFields.Int());
		(void)aPlayer.BuildingDamaged(building, health, state, aFields.Flag());
		return true;
	}
	case 139:
	{
		const s32 building = s32(aFields.Int());
		const s32 slot = s32(aFields.Int());
		const bool occupyFlag = aFields.Flag();
		const u16 unit = aFields.UnitOrNone();
		return !aFields.IsRefused() && aPlayer.BuildingSetSlotState(building, slot, occupyFlag, unit);
	}
	case 140:
	{
		const s32 prop = s32(aFields.Int());
		const s32 state = s32(aFields.Int());
		(void)aPlayer.PropDamaged(prop, state, aFields.Flag());
		return true;
	}
	case 141:
	{
		const s32 prop = s32(aFields.Int());
		const s32 state = s32(aFields.Int());
		const s32 health = s32(aFields.Int());
		const s32 faction = s32(aFields.Int());
		(void)aPlayer.RepairablePropDamaged(prop, state, health, faction, aFields.Flag());
		return true;
	}
	case 142:
		// The end of the loading wait: the view has no such event.
		QC_LOG("PLR_Server::ParseEndLoadingWait(): ignored");
		return true;
	case 143: return aPlayer.UpdateBalanceFactor(aFields.Float());
	case 144: return aPlayer.RequestStartingUnits();
	case 145:
	case 146:
	{
		const f32* p = aFields.Vector();
		const f32 radius = aFields.Float();
		const f32 strength = aFields.Float();
		const f32 force = aFields.Float();
		const f32 forest = aFields.Float();
		if (anId == 145)
			return aPlayer.SpawnExplosion(p[0], p[1], p[2], radius, strength, force, forest);
		// Only the crater form has this last field. The casts keep its 16 bits as they are, so -1
		// goes to the view as 65535.
		return aPlayer.SpawnExplosionWithCrater(p[0], p[1], p[2], radius, strength, force, forest, u16(s16(aFields.Int())));
	}
	case 147: return aPlayer.SpawnerAvailable(aFields.Flag());
	case 148:
	{
		const f32* p = aFields.Vector();
		const f32* d = aFields.Vector();
		const u8 player = aFields.Slot();
		const s32 team = s32(aFields.Int());
		// The list stands before the time on the wire, so it is collected completely before the
		// last field is read.
		std::vector<u32> payload;
		for (s64 i = 0, count = aFields.Int(); i < count; ++i)
			payload.push_back(u32(aFields.Int()));
		const f32 time = aFields.Float();
		return !aFields.IsRefused()
			&& aPlayer.SpawnerDeployed(player, team, p[0], p[1], p[2], d[0], d[1], d[2], u32(payload.size()), payload.data(), time, 0);
	}
	case 149:
	{
		const f32* p = aFields.Vector();
		const u8 player = aFields.Slot();
		return !aFields.IsRefused() && aPlayer.SpawnerSetPosition(p[0], p[1], p[2], player);
	}
	case 150: return aPlayer.SpawnerSpawning();
	case 151:
	{
		std::vector<u16> units;
		// One unit out of range refuses the whole list, and the view is not called.
		for (s64 i = 0, count = aFields.Int(); i < count; ++i)
			units.push_back(aFields.Unit());
		return !aFields.IsRefused() && aPlayer.SpawnerSpawningDone(u32(units.size()), units.data());
	}
	case 152: return aPlayer.RemoveAllSpawners();
	case 153: return aPlayer.UpdateTickSpeed(s32(aFields.Int()));
	case 154:
	{
		const u8 slot = aFields.Slot();
		const s32 team = s32(aFields.Int());
		const u8 los = u8(aFields.Int());
		// A bad slot keeps the call from the view. The true below does not hide it:
		// PrivParseMessage sees the refusal and fails the message. The other cases built this way
		// work alike.
		if (!aFields.IsRefused())
			(void)aPlayer.SpectatorJoinedTeam(slot, team, los);
		return true;
	}
	case 155:
	{
		const u8 slot = aFields.Slot();
		const s32 team = s32(aFields.Int());
		const s32 changes = s32(aFields.Int());
		if (!aFields.IsRefused())
			(void)aPlayer.PlayerJoinedTeam(slot, team, changes);
		return true;
	}
	case 156: (void)aPlayer.SendMatchReadyCheck(); return true;
	case 157: (void)aPlayer.MatchStarting(aFields.Float()); return true;
	case 158:
	{
		const u8 slot = aFields.Slot();
		if (!aFields.IsRefused())
			(void)aPlayer.SetPlayerReady(slot);
		return true;
	}
	case 159:
	{
		const u8 slot = aFields.Slot();
		const s32 vote = s32(aFields.Int());
		const u32 unsignedValue = u32(aFields.Int());
		const s32 intValue = s32(aFields.Int());
		const f32 floatValue = aFields.Float();
		const std::string text = aFields.Text();
		if (!aFields.IsRefused())
			(void)aPlayer.MakeVote(slot, vote, unsignedValue, intValue, floatValue, text.c_str());
		return true;
	}
	case 160:
	{
		// This message has no text, so the view gets an empty one. Only a last value of 1 counts
		// as passed.
		const s32 vote = s32(aFields.Int());
		const u32 unsignedValue = u32(aFields.Int());
		const s32 intValue = s32(aFields.Int());
		const f32 floatValue = aFields.Float();
		(void)aPlayer.VoteEnded(vote, unsignedValue, intValue, floatValue, "", aFields.Int() == 1);
		return true;
	}
	case 161:
	{
		const u8 slot = aFields.Slot();
		const bool yesFlag = aFields.Int() == 1;
		if (!aFields.IsRefused())
			(void)aPlayer.Vote(slot, yesFlag);
		return true;
	}
	case 162:
	{
		const u8 slot = aFields.Slot();
		const u16 unit = aFields.Unit();
		const bool onFlag = aFields.Flag();
		if (!aFields.IsRefused())
			(void)aPlayer.SetDirectControlMode(slot, unit, onFlag);
		return true;
	}
	case 163:
	case 165:
	{
		// Both ids lead to the same call.
		const u16 unit = aFields.Unit();
		if (!aFields.IsRefused())
			(void)aPlayer.DirectControlReset(unit);
		return true;
	}
	case 164:
	{
		const u8 slot = aFields.Slot();
		const u16 unit = aFields.Unit();
		if (!aFields.IsRefused())
			(void)aPlayer.DirectControlSwitched(slot, unit);
		return true;
	}
	case 166:
	{
		const u16 unit = aFields.Unit();
		const s32 team = s32(aFields.Int());
		return !aFields.IsRefused() && aPlayer.UnitSetTeam(unit, team);
	}
	case 167:
	{
		const s32 area = s32(aFields.Int());
		const s32 team = s32(aFields.Int());
		// The areas are flat circles: two coordinates and a radius each.
		const f32* p1 = aFields.Vector();
		const f32 r1 = aFields.Float();
		const f32* p2 = aFields.Vector();
		const f32 r2 = aFields.Float();
		const s32 kind = s32(aFields.Int());
		return aPlayer.AddLOSArea(area, team, p1[0], p1[1], r1, p2[0], p2[1], r2, kind, aFields.Float());
	}
	case 168:
	{
		const s32 area = s32(aFields.Int());
		return aPlayer.SetLOSAreaTimeToDie(area, aFields.Float());
	}
	case 169:
	{
		const u8 code = u8(aFields.Int());
		const s32 argument = s32(aFields.Int());
		const bool popupFlag = aFields.Flag();
		return aPlayer.ShowSystemMessage(code, argument, popupFlag, aFields.Wide().c_str());
	}
	case 170:
	{
		const s32 box = s32(aFields.Int());
		const s32 message = s32(aFields.Int());
		const s32 unit = s32(aFields.Int());
		const f32* p = aFields.Vector();
		return aPlayer.ShowMessageBox(box, message, unit, p[0], p[1], p[2], aFields.Flag());
	}
	case 171: return aPlayer.HideMessageBox(aFields.Float());
	case 172: return aPlayer.PurgeMessageBoxQueue();
	case 173:
	{
		const u8 from = aFields.Slot();
		const u8 to = aFields.Slot();
		const u16 amount = u16(aFields.Int());
		return !aFields.IsRefused() && aPlayer.ShowPlayerGiveTANotification(from, to, amount);
	}
	case 174:
	{
		const std::string key = aFields.Text();
		const f32 time = aFields.Float();
		return aPlayer.PlayerShowTimedMessageBox2(key.c_str(), time, s32(aFields.Int()));
	}
	case 175:
	case 176:
	{
		const std::string key = aFields.Text();
		const s32 value = s32(aFields.Int());
		return anId == 175 ? aPlayer.PlayerShowAutomaticMessageBox2(key.c_str(), value) : aPlayer.PlayerShowButtonMessageBox2(key.c_str(), value);
	}
	case 177: return aPlayer.PlayerPurgeMessageQueue2();
	case 178:
	{
		const std::string widget = aFields.Text();
		const f32 time = aFields.Float();
		(void)aPlayer.PlayerFlashWidget(widget.c_str(), time, u32(aFields.Int()));
		return true;
	}
	case 179:
	{
		const std::string widget = aFields.Text();
		(void)aPlayer.PlayerSetWidgetStatus(widget.c_str(), s32(aFields.Int()));
		return true;
	}
	case 180:
	{
		// The arguments become a tuple of plain values; the view calls only
		// what the client script offers the host.
		const std::string function = aFields.Text();
		const std::string kinds = aFields.Text();
		// A comma follows each value, which keeps a single value a tuple: kinds "if" with 3 and 2
		// give "(3,2.0,)". Without arguments it stays "()".
		std::string tuple = "(";
		for (char kind : kinds)
		{
			// The letters say how to read the values that follow. An unknown letter takes no value
			// from the reader and adds nothing to the tuple.
			if (kind == 's')
				tuple += PrivQuote(aFields.Text());
			else if (kind == 'i')
				tuple += std::to_string(aFields.Int());
			else if (kind == 'f')
			{
				char number[48];
				// Nine significant digits are enough to get the same 32-bit float back. Numbers
				// with a point or an exponent, and inf and nan with their "n", already differ from
				// an integer and get no ".0".
				std::snprintf(number, sizeof(number), "%.9g", double(aFields.Float()));
				tuple += number;
				// A whole float stays a float ("2.0", not the integer "2").
				if (!std::strpbrk(number, ".eEn"))
					tuple += ".0";
			}
			else
				continue;
			tuple += ",";
		}
		tuple += ")";
		return aPlayer.ClientPythonCommand(function.c_str(), tuple.c_str());
	}
	case 184:
	{
		const u8 forest = u8(aFields.Int());
		const u16 tree = u16(aFields.Int());
		const s16 heading = s16(aFields.Int());
		const u8 flags = u8(aFields.Int());
		(void)aPlayer.SpeedTreeStateChange(forest, tree, heading, flags, u8(aFields.Int()));
		return true;
	}
	case 185:
	{
		const f32* p = aFields.Vector();
		const f32 inner = aFields.Float();
		const f32 outer = aFields.Float();
		const s32 effect = s32(aFields.Int());
		(void)aPlayer.NukeGroundEffectBeforeJoin(p[0], p[1], p[2], inner, outer, effect, s32(aFields.Int()));
		return true;
	}
	case 186:
	{
		const std::string model = aFields.Text();
		(void)aPlayer.SetQrbState(model.c_str(), aFields.Text().c_str());
		return true;
	}
	case 187:
	{
		const std::string icon = aFields.Text();
		const f32* p = aFields.Vector();
		// All five values are read, and the first three go to the view.
		f32 values[5];
		for (f32& value : values)
			value = aFields.Float();
		(void)aPlayer.ShowMinimapIcon(icon.c_str(), p[0], p[1], p[2], values[0], values[1], values[2]);
		return true;
	}
	case 188:
	{
		const f32* p = aFields.Vector();
		const f32* t = aFields.Vector();
		return aPlayer.SetCameraFromScript(p[0], p[1], p[2], t[0], t[1], t[2]);
	}
	case 189:
	{
		const std::string file = aFields.Text();
		const s32 type = s32(aFields.Int());
		const f32 value0 = aFields.Float();
		const f32 value1 = aFields.Float();
		const f32* a = aFields.Vector();
		const f32* b = aFields.Vector();
		// Tested before the view sees the name; a name that leaves the folder fails the message.
		if (!IsConfinedFileName(file.c_str()))
		{
			QC_ERROR("PLR_Server::ParseSetCameraSplineFromFileFromScript(): '%.64s' leaves the map folder", file.c_str());
			return false;
		}
		return aPlayer.SetCameraSplineFromFileFromScript(file.c_str(), type, value0, value1, a[0], a[1], a[2], b[0], b[1], b[2]);
	}
	case 190:
	{
		const u32 name = u32(aFields.Int());
		const u32 total = u32(aFields.Int());
		const bool noPositionFlag = aFields.Flag();
		const s32 unit = s32(aFields.Int());
		const f32 x = aFields.Float();
		const f32 y = aFields.Float();
		const f32 z = aFields.Float();
		const s32 state = s32(aFields.Int());
		return aPlayer.SetObjective(name, total, noPositionFlag, unit, x, y, z, state, s32(aFields.Int()));
	}
	case 191:
	{
		const u32 name = u32(aFields.Int());
		const u32 newName = u32(aFields.Int());
		const u32 counter = u32(aFields.Int());
		const bool noPositionFlag = aFields.Flag();
		const s32 unit = s32(aFields.Int());
		const f32 x = aFields.Float();
		const f32 y = aFields.Float();
		const f32 z = aFields.Float();
		return aPlayer.UpdateObjective(name, newName, counter, noPositionFlag, unit, x, y, z, s32(aFields.Int()));
	}
	case 192:
	{
		const u32 name = u32(aFields.Int());
		const s32 unit = s32(aFields.Int());
		const f32 x = aFields.Float();
		const f32 y = aFields.Float();
		(void)aPlayer.AddSubObjectiveMarker(name, unit, x, y, aFields.Float());
		return true;
	}
	case 193:
	{
		const u32 name = u32(aFields.Int());
		const s32 sub = s32(aFields.Int());
		return aPlayer.RemoveSubObjectiveMarker(name, sub, aFields.Flag());
	}
	case 194:
	{
		const std::string model = aFields.Text();
		const f32* p = aFields.Vector();
		const f32 life = aFields.Float();
		const f32* d = aFields.Vector();
		const std::string sound = aFields.Text();
		const std::string spline = aFields.Text();
		const s32 id = s32(aFields.Int());
		// An empty sound or spline passes this test, so a model may come without them.
		if (!IsConfinedFileName(model.c_str()) || !IsConfinedFileName(sound.c_str()) || !IsConfinedFileName(spline.c_str()))
		{
			QC_ERROR("PLR_Server::ParseCreateGenericModelFromScript(): a file name leaves the map folder");
			return false;
		}
		return aPlayer.CreateGenericModelFromScript(model.c_str(), p[0], p[1], p[2], life, d[0], d[1], d[2], sound.c_str(), spline.c_str(), id);
	}
	case 195: return aPlayer.DeleteGenericModel(s32(aFields.Int()));
	case 196:
	{
		const u8 timer = u8(aFields.Int());
		const std::string text = aFields.Text();
		return aPlayer.ShowTimer(timer, text.c_str(), aFields.Float());
	}
	case 197: return aPlayer.AddSupportWeapons(u32(aFields.Int()));
	case 198: return aPlayer.RemoveSupportWeapons(u32(aFields.Int()));
	case 199: return aPlayer.ClearSupportWeapons();
	case 200:
	case 201:
	{
		const s32 pathType = s32(aFields.Int());
		TVNO_Hull hull;
		// The points are flat, two coordinates each, and are added in the order sent. A count of
		// zero hands the view an empty hull.
		for (s64 i = 0, count = aFields.Int(); i < count; ++i)
		{
			const f32* point = aFields.Vector();
			hull.AddPoint(QC_Vector2f(point[0], point[1]));
		}
		(void)(anId == 200 ? aPlayer.CutPathingHull(hull, pathType) : aPlayer.AddPathingHull(hull, pathType));
		return true;
	}
	case 202:
	{
		// The vector holds two ground coordinates. The second goes to the third place, and the
		// height is given as 0.
		const f32* p = aFields.Vector();
		(void)aPlayer.BurnForest(p[0], 0.0f, p[1], aFields.Float());
		return true;
	}
	case 203:
	{
		const u16 unit = aFields.Unit();
		const bool onFlag = aFields.Flag();
		const f32 time = aFields.Float();
		const f32 frequency = aFields.Float();
		if (!aFields.IsRefused())
			(void)aPlayer.BlinkUnit(unit, onFlag, time, frequency);
		return true;
	}
	case PLR_MSG_RESUME_DISPAND:
	{
		const u16 unit = aFields.Unit();
		return !aFields.IsRefused() && aPlayer.ResumeDispand(unit);
	}
	case 205:
	{
		const s32 cell = s32(aFields.Int());
		(void)aPlayer.SetDestructionCell(cell, aFields.Float());
		return true;
	}
	case 208: return aPlayer.RemoveAllWarfilters();
	case 209: aPlayer.ShutdownImminentWarning(u32(aFields.Int())); return true;
	case 210:
	{
		const s32 system = s32(aFields.Int());
		// The system number is cut to one byte for the view, the state is not.
		aPlayer.SetCoreSystemState(u8(system), s32(aFields.Int()));
		return true;
	}
	case 211:
	{
		const s32 event = s32(aFields.Int());
		(void)aPlayer.AddScriptEvent(event, s32(aFields.Int()));
		return true;
	}
	case 212:
	{
		const u32 type = u32(aFields.Int());
		const u32 id = u32(aFields.Int());
		const u8 creator = aFields.Slot();
		const f32 life = aFields.Float();
		const s32 unit = s32(aFields.Int());
		const f32* p = aFields.Vector();
		const u32 aid = u32(aFields.Int());
		// A copy, as are the other texts kept in locals; the view gets a pointer that is valid for
		// this call.
		const std::u16string text = aFields.Wide();
		if (!aFields.IsRefused())
			(void)aPlayer.RequestSent(type, id, creator, life, unit, p[0], p[1], aid, text.c_str());
		return true;
	}
	case 213:
	{
		const u32 id = u32(aFields.Int());
		const u8 player = aFields.Slot();
		if (!aFields.IsRefused())
			(void)aPlayer.RequestAccepted(id, player);
		return true;
	}
	case 214:
	case 215:
	case 216:
	case 217:
	{
		const u16 unit = aFields.Unit();
		const s32 ability = s32(aFields.Int());
		// Only 215 and 216 carry a time. For the other two nothing is read and the zero is not
		// used.
		const f32 time = anId == 215 || anId == 216 ? aFields.Float() : 0.0f;
		// Asked once for all four kinds, so none of the calls below sees a unit out of range.
		if (aFields.IsRefused())
			return false;
		switch (anId)
		{
		case 214: return aPlayer.EnableSpecialAbility(unit, ability);
		case 215: return aPlayer.SpecialAbilityStartProcessing(unit, ability, time);
		case 216: return aPlayer.ResetSpecialAbility(unit, ability, time);
		default: return aPlayer.SpecialAbilityPending(unit, ability);
		}
	}
	case 218:
	{
		const u8 slot = aFields.Slot();
		const std::u16string name = aFields.Wide();
		if (!aFields.IsRefused())
			(void)aPlayer.SetPlayerLANName(slot, name.c_str());
		return true;
	}
	case 219:
	{
		const s32 id = s32(aFields.Int());
		// An index without a record gives the object to 16, nobody, instead of failing the
		// message.
		const u8 owner = PrivRecordIndex(aFields.Int());
		const s32 type = s32(aFields.Int());
		const f32* p = aFields.Vector();
		const f32 heading = aFields.Float();
		return aPlayer.DeployableCreate(id, owner, type, p[0], p[1], p[2], heading, s32(aFields.Int()));
	}
	case 220:
	{
		const s32 id = s32(aFields.Int());
		return aPlayer.DeployableDamaged(id, s32(aFields.Int()));
	}
	case 221:
	case 222:
	{
		const u16 unit = aFields.Unit();
		const u16 shooter = u16(aFields.Int());
		const s64 value = aFields.Int();
		if (aFields.IsRefused())
			return false;
		// The same field is narrowed by kind: 16 bits for the rounds, 32 for the ammunition type.
		return anId == 221 ? aPlayer.SetShooterNumRounds(unit, shooter, u16(value)) : aPlayer.SetShooterAmmoType(unit, shooter, u32(value));
	}
	case 223:
	{
		const u32 id = u32(aFields.Int());
		const u32 sequence = u32(aFields.Int());
		const u8 type = u8(aFields.Int());
		// Taken as a copy because it may be shortened below, while the message itself is
		// read-only.
		std::string address = aFields.Text();
		if (address.size() > locMaxAddressChars)
			address.resize(locMaxAddressChars);
		(void)aPlayer.PropagatePCC(id, sequence, type, address.c_str());
		return true;
	}
	case 224:
	{
		const u16 unit = aFields.Unit();
		return !aFields.IsRefused() && aPlayer.SaveClientStateForUnit(unit);
	}
	case 225:
	{
		const u16 oldUnit = aFields.Unit();
		const u16 newUnit = aFields.Unit();
		// Both ids must be in range; if either is refused, the view does not get the call.
		return !aFields.IsRefused() && aPlayer.RestoreClientStateForUnit(oldUnit, newUnit);
	}
	case 226: return aPlayer.BotModeChanged(u32(aFields.Int()));
	case 227:
	{
		const u8 slot = aFields.Slot();
		const bool adminFlag = aFields.Flag();
		return !aFields.IsRefused() && aPlayer.SetServerAdmin(slot, adminFlag);
	}
	case 228:
	{
		TVNO_PresetTeamInfo teams;
		// -1 marks a slot the host did not list. A message that names only slot 2 leaves all
		// others at -1.
		for (TVNO_PresetTeamInfo::Entry& entry : teams.myEntries)
			entry.myTeam = -1;
		for (s64 i = 0, count = aFields.Int(); i < count; ++i)
		{
			const s64 slot = aFields.Int();
			const s32 team = s32(aFields.Int());
			// An entry for a slot outside the table is skipped. Its team was already read, so the
			// next pair still starts at the right value.
			if (slot >= 0 && slot < s64(TVNO_PresetTeamInfo::ourNumEntries))
				teams.myEntries[slot].myTeam = team;
		}
		aPlayer.SetPresetTeams(teams);
		return true;
	}
	case 229:
	{
		// Collected first, because the view takes the values as one block with its length.
		std::vector<f32> values;
		for (s64 i = 0, count = aFields.Int(); i < count; ++i)
			values.push_back(aFields.Float());
		aPlayer.UpdateRankBalanceValues(u32(values.size()), values.data());
		return true;
	}
	case 230:
	{
		const f32 minimum = aFields.Float();
		const f32 maximum = aFields.Float();
		const s32 step = s32(aFields.Int());
		const f32 low = aFields.Float();
		aPlayer.UpdateRankBalanceInfo(minimum, maximum, step, low, aFields.Float());
		return true;
	}
	// An id without a case here does nothing and counts as handled, so it does not end the match.
	default: return true;
	}
}

// Requests a player sends to team mates ("need artillery", "defend here"
// ...): the 14 request types with the four flags of each, read once from the
// data root's "myRequests", and the request record that the game creates
// and distributes.
//
// The flag tables are process-wide, filled by Init on the main thread and
// read by the game afterwards. A record is a plain value owned by whoever
// holds it (the game's request list, a message).
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

class Ice;

class TVNO_Request
{
public:
	enum : s32
	{
		REQ_SORRY = 0,
		REQ_THANKYOU = 1,
		REQ_ATTENTION = 2,
		REQ_IMGOINGHERE = 3,
		REQ_ADVANCEHERE = 4,
		REQ_DEFENDHERE = 5,
		REQ_CEASEFIRE = 6,
		REQ_NEEDARTILLERY = 7,
		REQ_NEEDANTIAIR = 8,
		REQ_NEEDGROUNDSUPPORT = 9,
		REQ_NEEDAIRSUPPORT = 10,
		REQ_NEEDREPAIRS = 11,
		REQ_TACAID = 12,
		REQ_WRITETOPOS = 13,
		NUM_TYPES = 14,
	};

	// For each type, "myRequests.<name>" of aDataRoot gives four flags:
	// "myIsPersistingFlag", "myCanBePlacedOnAlliesFlag",
	// "myCanBePlacedOnEnemiesFlag", "mySoloIfPlacedOnAllyFlag" (integers,
	// non-zero true, missing false). A missing type logs "Missing request
	// type %u" and keeps its flags as they were.
	static void Init(const Ice* aDataRoot);
	// The name of a type in the data file; null outside 0 to 13.
	static const char* GetTypeName(s32 aType);
	// The flags of a type; false outside 0 to 13.
	static bool IsPersisting(s32 aType);
	static bool CanBePlacedOnAllies(s32 aType);
	static bool CanBePlacedOnEnemies(s32 aType);
	static bool IsSoloIfPlacedOnAlly(s32 aType);
	// The next request id of the process (1, 2, ...).
	static s32 NextRequestId();
	// The last id handed out; a new match starts from 0, a loaded one from
	// its saved value.
	static s32 GetLastRequestId() { return ourLastRequestId; }
	static void SetLastRequestId(s32 anId) { ourLastRequestId = anId; }

	// A record expiring at aCurrentTime (game seconds) plus
	// "myRequestTimeToLive" of aDataRoot (0 when missing). aText may be null.
	TVNO_Request(s32 aType, s32 aRequestId, u8 aSenderSlot, s32 aTargetUnitId, f32 aPositionX, f32 aPositionZ,
		s32 anExtraValue, const char16_t* aText, f32 aCurrentTime, const Ice* aDataRoot);

	s32 myType;
	s32 myRequestId;
	u8 mySenderSlot;
	f32 myExpiryTime;
	s32 myTargetUnitId; // -1 for none
	f32 myPositionX;
	f32 myPositionZ;
	s32 myExtraValue;
	QC_Str<char16_t> myText;

private:
	static bool ourPersistingFlags[NUM_TYPES];
	static bool ourPlaceOnAlliesFlags[NUM_TYPES];
	static bool ourPlaceOnEnemiesFlags[NUM_TYPES];
	static bool ourSoloIfOnAllyFlags[NUM_TYPES];
	// The calling thread's (a match's while it runs).
	static inline thread_local s32 ourLastRequestId = 0;
};

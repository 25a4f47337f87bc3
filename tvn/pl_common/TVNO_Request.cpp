/*
 * Holds four flag tables indexed by request type, fills them from the data file and answers
 * range-checked lookups on them. It also hands out request ids and builds the request record with
 * its expiry time. Init has to run before the flag queries mean anything.
 */
#include "TVNO_Request.h"

#include "Ice.h"
#include "QC_Debug.h"

// Until Init has run, all four tables are zero and every flag query answers false.
bool TVNO_Request::ourPersistingFlags[NUM_TYPES] = {};
bool TVNO_Request::ourPlaceOnAlliesFlags[NUM_TYPES] = {};
bool TVNO_Request::ourPlaceOnEnemiesFlags[NUM_TYPES] = {};
bool TVNO_Request::ourSoloIfOnAllyFlags[NUM_TYPES] = {};

namespace
{
	// The position of a name is its type number, so the order must follow the enum in the header.
	// Init would otherwise file a type's flags under another type.
	const char* const locTypeNames[TVNO_Request::NUM_TYPES] = {
		"REQ_SORRY",
		"REQ_THANKYOU",
		"REQ_ATTENTION",
		"REQ_IMGOINGHERE",
		"REQ_ADVANCEHERE",
		"REQ_DEFENDHERE",
		"REQ_CEASEFIRE",
		"REQ_NEEDARTILLERY",
		"REQ_NEEDANTIAIR",
		"REQ_NEEDGROUNDSUPPORT",
		"REQ_NEEDAIRSUPPORT",
		"REQ_NEEDREPAIRS",
		"REQ_TACAID",
		"REQ_WRITETOPOS",
	};

	bool locFlag(const Ice* aType, const char* aName)
	{
		return Ice::GetMemberValueInt(Ice::FAIL_SILENT, aName, aType) != 0;
	}

	// The queries call this before indexing, and && keeps an out-of-range type from reaching the
	// tables.
	bool locIsType(s32 aType)
	{
		return aType >= 0 && aType < TVNO_Request::NUM_TYPES;
	}
}

void TVNO_Request::Init(const Ice* aDataRoot)
{
	const Ice* requests = Ice::GetMember(aDataRoot, "myRequests", Ice::FAIL_SILENT);
	// The loop goes by the known names, so any other entry under "myRequests" is ignored.
	for (s32 type = 0; type < NUM_TYPES; ++type)
	{
		const Ice* node = Ice::GetMember(requests, locTypeNames[type], Ice::FAIL_SILENT);
		if (!node)
		{
			QC_ERROR("Missing request type %u", u32(type));
			continue;
		}
		ourPersistingFlags[type] = locFlag(node, "myIsPersistingFlag");
		ourPlaceOnAlliesFlags[type] = locFlag(node, "myCanBePlacedOnAlliesFlag");
		ourPlaceOnEnemiesFlags[type] = locFlag(node, "myCanBePlacedOnEnemiesFlag");
		ourSoloIfOnAllyFlags[type] = locFlag(node, "mySoloIfPlacedOnAllyFlag");
	}
}

const char* TVNO_Request::GetTypeName(s32 aType)
{
	return locIsType(aType) ? locTypeNames[aType] : nullptr;
}

bool TVNO_Request::IsPersisting(s32 aType)
{
	return locIsType(aType) && ourPersistingFlags[aType];
}

bool TVNO_Request::CanBePlacedOnAllies(s32 aType)
{
	return locIsType(aType) && ourPlaceOnAlliesFlags[aType];
}

bool TVNO_Request::CanBePlacedOnEnemies(s32 aType)
{
	return locIsType(aType) && ourPlaceOnEnemiesFlags[aType];
}

bool TVNO_Request::IsSoloIfPlacedOnAlly(s32 aType)
{
	return locIsType(aType) && ourSoloIfOnAllyFlags[aType];
}

s32 TVNO_Request::NextRequestId()
{
	// The counter moves before it is returned: after SetLastRequestId(40) the next id is 41. It is
	// thread-local, so each thread counts its own sequence.
	return ++ourLastRequestId;
}

// The time to live is read anew for each record: created at 100 with a value of 30, it expires at
// 130. A missing value is logged. aType is stored as given, without a range check.
TVNO_Request::TVNO_Request(s32 aType, s32 aRequestId, u8 aSenderSlot, s32 aTargetUnitId, f32 aPositionX,
	f32 aPositionZ, s32 anExtraValue, const char16_t* aText, f32 aCurrentTime, const Ice* aDataRoot)
	: myType(aType)
	, myRequestId(aRequestId)
	, mySenderSlot(aSenderSlot)
	, myExpiryTime(aCurrentTime + Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myRequestTimeToLive", aDataRoot))
	, myTargetUnitId(aTargetUnitId)
	, myPositionX(aPositionX)
	, myPositionZ(aPositionZ)
	, myExtraValue(anExtraValue)
	, myText(aText)
{
}

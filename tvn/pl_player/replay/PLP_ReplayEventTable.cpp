/*
 * Joins two sources into one list of events, built on the first call and unchanged afterwards. The
 * recorded rows of PLP_EventTable come first, each paired by slot with its kind letters, then the
 * events declared here. A last pass splits the field names, one per kind letter. Look-ups by
 * index, hash and name go straight to that list, while the look-up by slot goes through a table of
 * pointers into it, so the list must never grow or move once built.
 */
#include "PLP_ReplayEventTable.h"

#include "PLP_EventTable.h"
#include "QC_Hash.h"

#include <cstring>
#include <vector>

namespace
{
	// The field kinds of every operation a replay keeps, by the operation's
	// slot; the field names are the event table's.
	struct SlotKinds
	{
		u32 mySlot;
		const char* myKinds;
	};

	// The letters must stand in the order of the row's field names, because the two are paired by
	// position. A "3" counts as one field: "u3iu3f" of slot 140 describes six fields. An entry
	// whose slot PLP_EventTable does not mark as recorded has no effect, since locEvents never
	// asks for it.
	const SlotKinds locSlotKinds[] = {
		{ 1, "bii" }, { 2, "bib" }, { 7, "" }, { 8, "f" }, { 10, "bifius" }, { 11, "ifiusB" }, { 12, "bB" },
		{ 14, "f" }, { 18, "u" }, { 21, "wi" }, { 23, "wif" }, { 24, "wif" }, { 25, "wi" }, { 26, "s" },
		{ 27, "L" }, { 28, "biWbbiF" }, { 29, "bf" }, { 30, "bWB" }, { 31, "bW" }, { 32, "" }, { 33, "wBff" },
		{ 34, "w" }, { 35, "u33ww" }, { 36, "u33ww" }, { 37, "u33wfww" }, { 38, "u33wf3w" }, { 39, "ui33u" },
		{ 40, "ui33u" }, { 41, "ui33f3u" }, { 42, "ui33fwu" }, { 43, "" }, { 44, "s3f3ssi" }, { 45, "i" },
		{ 46, "u" }, { 47, "is3iB" }, { 48, "ii3fi" }, { 49, "iB" }, { 50, "ii" }, { 51, "ii" }, { 52, "iB" },
		{ 53, "rr" }, { 54, "iii" }, { 55, "ii" }, { 56, "ii" }, { 57, "ii" }, { 58, "ii" }, { 59, "icB" },
		{ 60, "3ii" }, { 61, "ib" }, { 63, "bi" }, { 65, "ii33iiiu" }, { 66, "iiiI" }, { 67, "iiFw" },
		{ 68, "iiF" }, { 69, "iiiiF" }, { 71, "ibi3fi" }, { 72, "ii" }, { 73, "3ffff" }, { 74, "3ffffw" },
		{ 75, "ubiwi3fiifbiibBi" }, { 76, "wB" }, { 77, "wwu3f" }, { 79, "U" }, { 80, "wii" }, { 81, "wb" },
		{ 82, "wi" }, { 84, "wif" }, { 87, "w2" }, { 88, "bbuu" }, { 95, "w" }, { 96, "w3fB" }, { 97, "w3f" },
		{ 98, "ww" }, { 99, "ww" }, { 100, "w" }, { 101, "w" }, { 102, "w" }, { 103, "w3ff" }, { 104, "wt" },
		{ 105, "ww" }, { 106, "w3" }, { 107, "wt" }, { 108, "ww" }, { 109, "w3" }, { 110, "ww" }, { 111, "wb" },
		{ 112, "w3" }, { 113, "w" }, { 114, "w" }, { 115, "ww3" }, { 116, "ww" }, { 117, "ww" }, { 118, "w" },
		{ 119, "ww" }, { 120, "w" }, { 121, "wi3" }, { 122, "wi" }, { 123, "wi" }, { 124, "w" }, { 125, "ww" },
		{ 126, "ww" }, { 127, "ww" }, { 134, "wi" }, { 136, "u3" }, { 137, "u" }, { 138, "u" },
		{ 140, "u3iu3f" }, { 142, "ui" }, { 143, "uu3iu3f" }, { 144, "u" }, { 147, "bw3" }, { 149, "bw" },
		{ 150, "w" }, { 151, "b3" }, { 152, "s" }, { 153, "iiBW" }, { 154, "iii3B" }, { 155, "f" }, { 156, "" },
		{ 157, "bbw" }, { 165, "f" }, { 166, "i" }, { 167, "wi" }, { 168, "u3ffi" }, { 169, "ii" }, { 171, "bi" },
		{ 172, "biiuuuuuuuuuuu" }, { 173, "wb" }, { 174, "B" }, { 175, "bu3rf" }, { 176, "b3" }, { 177, "" },
		{ 178, "" }, { 179, "r" }, { 180, "ii" }, { 181, "if" }, { 182, "iB" }, { 183, "" }, { 184, "" },
		{ 189, "B" }, { 191, "iww" }, { 192, "w" }, { 193, "iww" }, { 194, "iwi" }, { 195, "w" }, { 196, "iwi" },
		{ 198, "" }, { 199, "u" }, { 218, "bwhbb" }, { 219, "3ffii" }, { 224, "uuBi3ii" }, { 225, "uuuBi3i" },
		{ 226, "ui3" }, { 227, "uiB" }, { 228, "usf" }, { 239, "" }, { 240, "bi" }, { 243, "ii" },
		{ 244, "uubfi2uW" }, { 245, "ub" }, { 248, "bW" }, { 252, "www" }, { 253, "wwu" }, { 255, "w" },
		{ 256, "ww" }, { 257, "u" },
	};

	// Events that are not a kept row of the event table.
	struct OwnEvent
	{
		const char* myName;
		// A real slot here does not make the event reachable through FindBySlot when
		// myPlaybackOnlyFlag is set.
		u32 mySlot;
		PLP_ReplayEventTable::StreamType myStreamType;
		const char* myKinds;
		const char* myFields;
		bool myPlaybackOnlyFlag;
	};

	// Each row needs as many names in its field text as it has kind letters: "w3f" goes with
	// "aBridgeLayer aPosition aHeading". These rows are built with the multiplayer-only flag off.
	const OwnEvent locOwnEvents[] = {
		{ "CameraPosition", PLP_ReplayEventTable::NO_SLOT, PLP_ReplayEventTable::STREAM_CAMERA, "3", "aPosition", false },
		{ "CameraOrientation", PLP_ReplayEventTable::NO_SLOT, PLP_ReplayEventTable::STREAM_CAMERA, "2", "anOrientation", false },
		{ "PlayMusicOverlay", PLP_ReplayEventTable::NO_SLOT, PLP_ReplayEventTable::STREAM_OVERLAY, "A", "aAudioData", false },
		{ "PlayCommentaryOverlay", PLP_ReplayEventTable::NO_SLOT, PLP_ReplayEventTable::STREAM_OVERLAY, "A", "aAudioData", false },
		{ "PlayVOIPOverlay", PLP_ReplayEventTable::NO_SLOT, PLP_ReplayEventTable::STREAM_OVERLAY, "A", "aAudioData", true },
		{ "SupportThingSpawned", 139, PLP_ReplayEventTable::STREAM_MATCH, "u3iu3B", "anId aPosition aTeam aSupportUppgradeLevel aDirection aWasSpawningPlayerFlag", true },
		{ "BridgeLayerWillLayBridge", 128, PLP_ReplayEventTable::STREAM_MATCH, "w3f", "aBridgeLayer aPosition aHeading", true },
		{ "BridgeLayerWillRemoveBridge", 131, PLP_ReplayEventTable::STREAM_MATCH, "w", "aBridgeLayer", true },
		{ "SetWidgetStatus", 163, PLP_ReplayEventTable::STREAM_MATCH, "si", "aWidgetName aWidgetStatus", true },
		{ "PlayerChooseRole", 62, PLP_ReplayEventTable::STREAM_MATCH, "f", "aTimeToGameStart", true },
		{ "AllowJoinTeamScreenWithStayOnTeam", PLP_ReplayEventTable::NO_SLOT, PLP_ReplayEventTable::STREAM_MATCH, "B", "aForceShowTeamScreenFlag", true },
		{ "SetServerAdmin", 258, PLP_ReplayEventTable::STREAM_MATCH, "bB", "anId aYesNoFlag", true },
		{ "PlayerReceiveSystemMessage", PLP_ReplayEventTable::NO_SLOT, PLP_ReplayEventTable::STREAM_MATCH, "WB",
			"aMessage anAppendClientFlag", false },
	};

	bool locIsMultiplayerOnly(const char* anEventName)
	{
		// Compared by exact text, so a renamed row in PLP_EventTable silently loses its
		// multiplayer-only flag unless its name is changed here too.
		static const char* const names[] = { "UnitFrame", "ProjectileStraightCreate", "ProjectileBallisticCreate",
			"ProjectileHomingUnitCreate", "ProjectileHomingTargetCreate", "ProjectileStraightSupportCreate",
			"ProjectileBallisticSupportCreate", "ProjectileHomingSupportCreate_Unit", "ProjectileHomingSupportCreate_Position" };
		for (const char* name : names)
		{
			if (std::strcmp(name, anEventName) == 0)
				return true;
		}
		return false;
	}

	const char* locKindsOf(u32 aSlot)
	{
		for (const SlotKinds& entry : locSlotKinds)
		{
			if (entry.mySlot == aSlot)
				return entry.myKinds;
		}
		// Null means no entry, as opposed to "", an entry without fields; locEvents turns both
		// into an event without fields.
		return nullptr;
	}

	const std::vector<PLP_ReplayEventTable::Event>& locEvents()
	{
		// The list is filled inside the initializer, so a caller only ever gets the finished one,
		// and pointers to its events hold for the rest of the run.
		static const std::vector<PLP_ReplayEventTable::Event> events = [] {
			std::vector<PLP_ReplayEventTable::Event> built;
			for (u32 slot = 0; slot < PLP_EventTable::NUM_OPERATIONS; ++slot)
			{
				if (!PLP_EventTable::IsRecorded(slot))
					continue;
				const PLP_EventTable::Row& row = PLP_EventTable::GetRow(slot);
				const char* kinds = locKindsOf(slot);
				// The empty braces leave myFieldNames to the pass below, which serves both sources
				// alike.
				built.push_back({ row.myEventName, QC_HashString(row.myEventName), slot, PLP_ReplayEventTable::STREAM_MATCH,
					kinds ? kinds : "", row.myFields, false, locIsMultiplayerOnly(row.myEventName), {} });
			}
			for (const OwnEvent& own : locOwnEvents)
			{
				built.push_back({ own.myName, QC_HashString(own.myName), own.mySlot, own.myStreamType, own.myKinds, own.myFields,
					own.myPlaybackOnlyFlag, false, {} });
			}
			for (PLP_ReplayEventTable::Event& event : built)
			{
				char name[64];
				// One buffer serves all names because push_back makes a std::string copy of each.
				// A vector field keeps its bare name, "aPosition", without the ".x", ".y" and ".z"
				// of its chunks.
				for (u32 index = 0; index < std::strlen(event.myKinds); ++index)
					event.myFieldNames.push_back(PLP_EventTable::GetFieldNameOf(event.myFields, index, name, sizeof(name)));
			}
			return built;
		}();
		return events;
	}
}

u32 PLP_ReplayEventTable::GetCount()
{
	return u32(locEvents().size());
}

const PLP_ReplayEventTable::Event* PLP_ReplayEventTable::GetEvent(u32 anIndex)
{
	const std::vector<Event>& events = locEvents();
	return anIndex < events.size() ? &events[anIndex] : nullptr;
}

const PLP_ReplayEventTable::Event* PLP_ReplayEventTable::FindBySlot(u32 aSlot)
{
	// Asked for every event a view receives: one look-up table by slot.
	static const std::vector<const Event*> bySlot = [] {
		std::vector<const Event*> table(PLP_EventTable::NUM_OPERATIONS, nullptr);
		for (const Event& event : locEvents())
		{
			// NO_SLOT is far above the bound, so camera and overlay events stay out. Playback-only
			// events are passed over as well: "SupportThingSpawned" does not claim slot 139. If
			// two events share a slot the first in the list wins, which puts a row of
			// PLP_EventTable before an event declared here.
			if (event.mySlot < PLP_EventTable::NUM_OPERATIONS && !event.myPlaybackOnlyFlag && !table[event.mySlot])
				table[event.mySlot] = &event;
		}
		return table;
	}();
	return aSlot < bySlot.size() ? bySlot[aSlot] : nullptr;
}

const PLP_ReplayEventTable::Event* PLP_ReplayEventTable::FindByHash(u32 aHash)
{
	// Unlike FindBySlot, this also finds the playback-only events and those without a slot. It is
	// a linear scan that compares hashes alone, so it relies on no two names sharing one.
	for (const Event& event : locEvents())
	{
		if (event.myHash == aHash)
			return &event;
	}
	return nullptr;
}

const PLP_ReplayEventTable::Event* PLP_ReplayEventTable::FindByName(const char* aName)
{
	return aName ? FindByHash(QC_HashString(aName)) : nullptr;
}

const char* PLP_ReplayEventTable::GetFieldName(const Event& anEvent, u32 anIndex, char* aBuffer, u32 aSize)
{
	// Splits the name out of myFields on every call; myFieldNames already holds the same names for
	// code that has no buffer at hand.
	return PLP_EventTable::GetFieldNameOf(anEvent.myFields, anIndex, aBuffer, aSize);
}

u32 PLP_ReplayEventTable::CountKinds(const Event& anEvent)
{
	// Counts fields, not chunks: "u3iu3f" gives 6, although each "3" is written as three floats.
	return u32(std::strlen(anEvent.myKinds));
}

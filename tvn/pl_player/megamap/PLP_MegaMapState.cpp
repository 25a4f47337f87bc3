/*
 * Holds what the strategic map remembers between frames: its filters and their options file, the
 * icon rectangles for hit tests, the blink clock, the last click, the typed text, and whether the
 * map is open or a drop zone is being chosen. Create builds a state from the data and gives none
 * without the map's settings. LoadOptions then lays the saved filters over the defaults. Opening
 * and closing go through PLP_ToggleMegaMap, which works on the rest of the game through the links.
 * The drop-zone choice wraps it, so its flags must change in a fixed order around each toggle.
 */
#include "PLP_MegaMapState.h"

#include "Ice.h"
#include "PLCO_DefaultSettings.h"
#include "PLCO_Directory.h"
#include "QC_Debug.h"
#include "QC_Str.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
	// A filter's name, as written in the options file and the default settings, and its built-in
	// value.
	struct FilterRow
	{
		const char* myName;
		s32 myDefault;
	};
	// Indexed by filter number, so the rows have to keep the order of the FILTER_ constants. The
	// names are compared exactly when options are read; a renamed row would no longer match lines
	// saved earlier. FILTER_NUM_GRID_ELEMENTS holds a count, the others are switches.
	constexpr FilterRow locFilters[PLP_MegaMapState::NUM_FILTERS] = {
		{"FILTER_SHOW_DEST_ARROWS", 1},
		{"FILTER_SHOW_GRID", 1},
		{"FILTER_NUM_GRID_ELEMENTS", 4},
		{"FILTER_SHOW_ENEMIES", 1},
		{"FILTER_SHOW_ALLIES", 1},
		{"FILTER_SHOW_PLAYER_NAMES", 0},
		{"FILTER_SHOW_DZ", 1},
		{"FILTER_SHOW_ALLY_DZ", 1},
		{"FILTER_SHOW_DZ_INFO", 1},
		{"FILTER_SHOW_TAS", 1},
		{"FILTER_SHOW_TA_INFO", 0},
		{"FILTER_SHOW_CPS", 1},
		{"FILTER_SHOW_CP_NAMES", 1},
		{"FILTER_SHOW_REQUESTS", 1},
		{"FILTER_SHOW_REQUEST_NAMES", 0},
	};
	// The members of "myUnitCategoryIcons", by category.
	constexpr const char* locCategoryIconNames[PLP_MegaMapState::NUM_UNIT_CATEGORIES] = {"myInfantry", "myVehicles",
		"myTanks", "myCopters", "myMisc", "myDeepWater", "myNonTargetable", "myOther", "myTransport"};
	// The longest line the options file is read in (as the game's line
	// reader: longer lines are cut).
	constexpr size_t locMaxLine = 511;

	// aMissing is used only when the member is absent; a member that is there gives its own value,
	// zero included.
	f32 locFloat(const Ice* aNode, const char* aName, f32 aMissing)
	{
		const Ice* member = Ice::GetMember(aNode, aName, Ice::FAIL_SILENT);
		return member ? Ice::GetValueFloat(member) : aMissing;
	}

	std::u16string locLocText(const Ice* aNode, const char* aName)
	{
		const char16_t* text = Ice::GetMemberValueLocString(aNode, aName, Ice::FAIL_SILENT);
		return text ? std::u16string(text) : std::u16string();
	}

	// Unlike std::isspace this does not depend on the locale and accepts negative char values. It
	// includes '\r', so lines ending in "\r\n" parse like those ending in "\n".
	bool locBlank(char aChar) { return aChar == ' ' || aChar == '\t' || aChar == '\r' || aChar == '\n' || aChar == '\v' || aChar == '\f'; }
}

// Returns null when memory runs out or Init fails, and deletes the half-built state in the second
// case. A returned state belongs to the caller.
PLP_MegaMapState* PLP_MegaMapState::Create(const Ice* aDirectoryData, const Ice* aTextData, const Links& aLinks)
{
	PLP_MegaMapState* state = new (std::nothrow) PLP_MegaMapState(aDirectoryData, aTextData, aLinks);
	if (!state)
	{
		QC_ERROR("PLP_MegaMapState: out of memory");
		return nullptr;
	}
	if (!state->Init())
	{
		delete state;
		return nullptr;
	}
	return state;
}

PLP_MegaMapState::PLP_MegaMapState(const Ice* aDirectoryData, const Ice* aTextData, const Links& aLinks)
	: myDirectoryData(aDirectoryData)
	, myTextData(aTextData)
	, myLinks(aLinks)
{
	// The filters are usable from the start, even if LoadOptions is not called.
	for (s32 i = 0; i < NUM_FILTERS; ++i)
		myFilters[i] = locFilters[i].myDefault;
}

// Only a missing strategic map node is a failure. Other absent values get fallbacks: 0 for
// numbers, empty names and texts, and opaque white for colours.
bool PLP_MegaMapState::Init()
{
	const Ice* settings = Ice::GetMember(myDirectoryData, "myPlayState.myStrategicMap", Ice::FAIL_SILENT);
	if (!settings)
	{
		QC_ERROR("PLP_MegaMapState: the data has no 'myPlayState.myStrategicMap'; there is no strategic map");
		return false;
	}
	// An absent scale leaves 0, which gives the images it applies to no size.
	myUnitIconScale = locFloat(settings, "myUnitIconScale", 0.0f);
	myDropZoneIconScale = locFloat(settings, "myDZIconScale", 0.0f);
	myArrowIconScale = locFloat(settings, "myArrowIconScale", 0.0f);
	const char* arrow = Ice::GetMemberValue(settings, "myIconUnitDestinationArrow", Ice::FAIL_SILENT);
	const char* head = Ice::GetMemberValue(settings, "myIconUnitDestinationArrowHead", Ice::FAIL_SILENT);
	myArrowImage = arrow ? arrow : "";
	myArrowHeadImage = head ? head : "";
	const Ice* dzColor = Ice::GetMember(settings, "myDZTextColor", Ice::FAIL_SILENT);
	const Ice* requestColor = Ice::GetMember(settings, "myRequestTextColor", Ice::FAIL_SILENT);
	myDropZoneTextColor = dzColor ? PLP_ReadIceColor(dzColor) : 0xFFFFFFFFu;
	myRequestTextColor = requestColor ? PLP_ReadIceColor(requestColor) : 0xFFFFFFFFu;
	myDropZoneText = locLocText(myTextData, "myTUIText.myPlayerDropZoneText");
	myDropTimeText = locLocText(myTextData, "myTUIText.myPlayerDropTimeText");
	// Stored with its sign turned, so 100 in the data is handed to myJumpCamera as -100.
	myCameraOffset = -locFloat(myDirectoryData, "myPlayState.myPlayer.myCameraManager.myCameraMiniMapOffsetDistance", 0.0f);
	// With a delay of 0 TypeText shows the whole text at once.
	myLetterDelay = locFloat(myDirectoryData, "myObjectiveGuiInfo.myTargetIndicatorLetterDelayTime", 0.0f);
	const Ice* icons = Ice::GetMember(settings, "myUnitCategoryIcons", Ice::FAIL_SILENT);
	for (s32 i = 0; i < NUM_UNIT_CATEGORIES; ++i)
	{
		const char* icon = Ice::GetMemberValue(icons, locCategoryIconNames[i], Ice::FAIL_SILENT);
		myCategoryIcons[i] = icon ? icon : "";
	}
	// Room for 16 groups a list up front; clear keeps a vector's capacity, so refilling the lists
	// each frame seldom allocates.
	for (std::vector<PLP_MegaMapIconGroup>& list : myIconGroups)
		list.reserve(16);
	return true;
}

// An unknown category gives a static empty name, so the returned reference stays valid and the
// overlay finds no image for it.
const std::string& PLP_MegaMapState::GetCategoryIcon(s32 aCategory) const
{
	static const std::string none;
	return aCategory >= 0 && aCategory < NUM_UNIT_CATEGORIES ? myCategoryIcons[aCategory] : none;
}

// ---------------------------------------------------------------------------
// Icon groups and the blink clock

void PLP_MegaMapState::ClearIconGroups()
{
	for (std::vector<PLP_MegaMapIconGroup>& list : myIconGroups)
		list.clear();
}

void PLP_MegaMapState::AddIconGroup(s32 aList, const PLP_MegaMapIconGroup& aGroup)
{
	if (aList >= 0 && aList < NUM_ICON_LISTS)
		myIconGroups[size_t(aList)].push_back(aGroup);
}

// Refers to the live list, whose contents change with the next ClearIconGroups or AddIconGroup. A
// number without a list gives a static empty one.
const std::vector<PLP_MegaMapIconGroup>& PLP_MegaMapState::GetIconGroups(s32 aList) const
{
	static const std::vector<PLP_MegaMapIconGroup> none;
	return aList >= 0 && aList < NUM_ICON_LISTS ? myIconGroups[size_t(aList)] : none;
}

// Returns the first unit of the first group under the point, edges included, or -1. Groups without
// units are passed over, since they have no first unit to give.
s32 PLP_MegaMapState::FindIconUnit(s32 aList, f32 anX, f32 aY) const
{
	for (const PLP_MegaMapIconGroup& group : GetIconGroups(aList))
	{
		if (group.myUnitCount > 0 && anX >= group.myRect[0] && anX <= group.myRect[2] && aY >= group.myRect[1] &&
			aY <= group.myRect[3])
			return group.myUnits[0];
	}
	return -1;
}

// Divides each second, counted from the first request's arrival, into a shown half and a dark
// half. BLINK_LOWER is returned once, on the first call in the dark half after a shown one, so
// counts drop by one step a blink whatever the frame rate.
PLP_MegaMapState::BlinkStep PLP_MegaMapState::StepBlink(bool aRequestsFlag)
{
	const f32 now = PrivNow();
	// Forgets the start time, so the next request begins with its shown half.
	if (!aRequestsFlag)
	{
		myBlinkRunningFlag = false;
		myBlinkOnFlag = false;
		myBlinkStart = 0.0f;
		return BLINK_NONE;
	}
	if (!myBlinkRunningFlag)
	{
		myBlinkRunningFlag = true;
		myBlinkOnFlag = false;
		myBlinkStart = now;
	}
	// The phase from the fractional parts of both times.
	f32 phase = (now - std::floor(now)) - (myBlinkStart - std::floor(myBlinkStart));
	// The difference of two fractions can be negative. Started at 10.8, a call at 11.1 gives 0.1 -
	// 0.8 = -0.7, which wraps to 0.3 and shows; at 11.4 it is 0.6 and dark.
	if (phase < 0.0f)
		phase += 1.0f;
	if (phase <= 0.5f)
	{
		myBlinkOnFlag = true;
		return BLINK_SHOW;
	}
	// The step for this blink was already given.
	if (!myBlinkOnFlag)
		return BLINK_NONE;
	myBlinkOnFlag = false;
	return BLINK_LOWER;
}

// ---------------------------------------------------------------------------
// Filters

const char* PLP_MegaMapState::GetFilterName(s32 aFilter)
{
	return aFilter >= 0 && aFilter < NUM_FILTERS ? locFilters[aFilter].myName : nullptr;
}

s32 PLP_MegaMapState::GetBuiltInDefault(s32 aFilter)
{
	return aFilter >= 0 && aFilter < NUM_FILTERS ? locFilters[aFilter].myDefault : 0;
}

s32 PLP_MegaMapState::GetFilter(s32 aFilter) const
{
	return aFilter >= 0 && aFilter < NUM_FILTERS ? myFilters[aFilter] : 0;
}

// An unknown filter is ignored. Only the grid size is brought into range; other values are stored
// as they come.
void PLP_MegaMapState::SetFilter(s32 aFilter, s32 aValue)
{
	if (aFilter < 0 || aFilter >= NUM_FILTERS)
		return;
	myFilters[aFilter] = aFilter == FILTER_NUM_GRID_ELEMENTS ? ClampGridSize(aValue) : aValue;
}

// Zero means the default size, not the smallest. Other values are limited to 1 up to
// MAX_GRID_ELEMENTS, so -3 gives 1.
s32 PLP_MegaMapState::ClampGridSize(long aValue)
{
	if (aValue == 0)
		return DEFAULT_GRID_ELEMENTS;
	return s32(std::clamp<long>(aValue, 1, MAX_GRID_ELEMENTS));
}

// Clamped on reading as well, since the constructor fills myFilters without going through
// SetFilter.
s32 PLP_MegaMapState::GetGridSize() const
{
	return ClampGridSize(myFilters[FILTER_NUM_GRID_ELEMENTS]);
}

// Takes each value from the default settings, or from the built-in table where they lack it. The
// stored copy is left alone, so HaveOptionsChanged can report a reset as a change.
void PLP_MegaMapState::ResetFilters()
{
	const Ice* defaults = Ice::GetMember(PLCO_DefaultSettings::Get(), "myMegaMapFilterDefaults", Ice::FAIL_SILENT);
	for (s32 i = 0; i < NUM_FILTERS; ++i)
	{
		const Ice* member = Ice::GetMember(defaults, locFilters[i].myName, Ice::FAIL_SILENT);
		SetFilter(i, member ? Ice::GetValueInt(member) : locFilters[i].myDefault);
	}
}

// Case matters. A null or unknown name gives -1.
s32 PLP_MegaMapState::FindFilter(const char* aName)
{
	for (s32 i = 0; aName && i < NUM_FILTERS; ++i)
		if (std::strcmp(aName, locFilters[i].myName) == 0)
			return i;
	return -1;
}

// ---------------------------------------------------------------------------
// The options file

std::string PLP_MegaMapState::GetOptionsPath()
{
	// Without a path the result is empty, which LoadOptions treats as no file and SaveOptions as
	// an error.
	QC_Str<char> path;
	PLCO_Directory::GetDocumentsFilePath(path, OPTIONS_FILE_NAME);
	return path.GetText() ? std::string(path.GetText()) : std::string();
}

// Splits a line such as "FILTER_SHOW_GRID 0 // off" into its name and number. On false the name is
// empty and aValueOut is untouched, so a line with a name but no number changes nothing.
bool PLP_MegaMapState::ParseOptionLine(const char* aLine, char (&aNameOut)[MAX_OPTION_NAME + 1], long& aValueOut)
{
	aNameOut[0] = '\0';
	if (!aLine)
		return false;
	// A "//" comment ends the line.
	const char* end = std::strstr(aLine, "//");
	if (!end)
		end = aLine + std::strlen(aLine);
	const char* cursor = aLine;
	while (cursor < end && locBlank(*cursor))
		++cursor;
	const char* nameStart = cursor;
	while (cursor < end && !locBlank(*cursor))
		++cursor;
	const size_t nameLength = size_t(cursor - nameStart);
	// A longer name is refused, not cut, because a cut name could match another filter.
	if (nameLength == 0 || nameLength > MAX_OPTION_NAME)
		return false;
	// The number: blanks, then strtol over a bounded copy (the line is not
	// cut at the comment).
	while (cursor < end && locBlank(*cursor))
		++cursor;
	char number[32];
	// At most 31 characters are copied, which leaves a place for the terminator. The copy stops at
	// the comment, so "5//6" reads as 5.
	const size_t numberLength = std::min<size_t>(size_t(end - cursor), sizeof(number) - 1);
	std::memcpy(number, cursor, numberLength);
	number[numberLength] = '\0';
	char* numberEnd = nullptr;
	// strtol sets errno on overflow but does not clear it, so an older ERANGE would pass for one
	// from this number.
	errno = 0;
	long value = std::strtol(number, &numberEnd, 10);
	// No digits were found. Text after the digits is no error: "4x" reads as 4.
	if (numberEnd == number)
		return false;
	// Where long is wider than int the comparisons catch the excess, elsewhere ERANGE does. Either
	// way the value becomes the nearest int: 3000000000 gives 2147483647.
	if (errno == ERANGE || value > INT_MAX || value < INT_MIN)
		value = value < 0 ? INT_MIN : INT_MAX;
	std::memcpy(aNameOut, nameStart, nameLength);
	aNameOut[nameLength] = '\0';
	aValueOut = value;
	return true;
}

// Defaults come first, so filters the file does not name keep their default values and not those
// set before the call.
void PLP_MegaMapState::LoadOptions(const char* aPath)
{
	ResetFilters();
	// Taken before the file is opened: without a file the defaults count as stored, and nothing
	// appears changed.
	std::copy(std::begin(myFilters), std::end(myFilters), std::begin(myStoredFilters));
	FILE* file = aPath && *aPath ? std::fopen(aPath, "rb") : nullptr;
	if (!file)
		return;
	std::string text;
	char buffer[4096];
	size_t count = 0;
	while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
		text.append(buffer, count);
	std::fclose(file);
	ReadOptionsText(text);
	// Taken again with the file's values, which are now what HaveOptionsChanged compares against.
	std::copy(std::begin(myFilters), std::end(myFilters), std::begin(myStoredFilters));
}

bool PLP_MegaMapState::HaveOptionsChanged() const
{
	return !std::equal(std::begin(myFilters), std::end(myFilters), std::begin(myStoredFilters));
}

// Applies the text line by line. Lines that do not parse and unknown names are skipped, and a
// later line for the same filter wins.
void PLP_MegaMapState::ReadOptionsText(const std::string& aText)
{
	size_t start = 0;
	while (start < aText.size())
	{
		size_t end = aText.find('\n', start);
		if (end == std::string::npos)
			end = aText.size();
		// Cut like the game's line reader; a NUL ends the line's text.
		std::string line = aText.substr(start, std::min(end - start, locMaxLine));
		line.resize(std::strlen(line.c_str()));
		// Moves past the whole line, including what the cut dropped, so the tail of a long line is
		// not read as a line of its own.
		start = end + 1;
		char name[MAX_OPTION_NAME + 1];
		long value = 0;
		if (!ParseOptionLine(line.c_str(), name, value))
			continue;
		const s32 filter = FindFilter(name);
		// ParseOptionLine has already limited the value to int, so the cast loses nothing.
		if (filter >= 0)
			SetFilter(filter, s32(value));
	}
}

bool PLP_MegaMapState::SaveOptions(const char* aPath) const
{
	if (!aPath || !*aPath)
	{
		QC_ERROR("PLP_MegaMapState: no path for the strategic map's options");
		return false;
	}
	// Written beside the file and renamed over it: a failed write keeps the
	// options there were.
	const std::string temporary = std::string(aPath) + ".tmp";
	FILE* file = std::fopen(temporary.c_str(), "wb");
	if (!file)
	{
		QC_ERROR("Could not write the strategic map's options '%s'", aPath);
		return false;
	}
	bool writtenFlag = true;
	// The flag stands last in each of these conditions, so the call before it still runs after an
	// earlier failure, and one failure is enough to reject the file.
	for (s32 i = 0; i < NUM_FILTERS; ++i)
		writtenFlag = std::fprintf(file, "%s %d\r\n", locFilters[i].myName, myFilters[i]) > 0 && writtenFlag;
	writtenFlag = std::fputs("\r\n", file) >= 0 && writtenFlag;
	// Closing writes out what is still buffered, so a full disk may show only here.
	writtenFlag = std::fclose(file) == 0 && writtenFlag;
	// The rename is tried only after a complete write. If either fails, the temporary file is
	// removed and the old options stay.
	if (!writtenFlag || std::rename(temporary.c_str(), aPath) != 0)
	{
		std::remove(temporary.c_str());
		QC_ERROR("Could not write the strategic map's options '%s'", aPath);
		return false;
	}
	// Updated only on success, so after a failed save the options still count as changed.
	std::copy(std::begin(myFilters), std::end(myFilters), std::begin(myStoredFilters));
	return true;
}

// ---------------------------------------------------------------------------
// Clicks and the typewriter

bool PLP_MegaMapState::HandleClick(f32 aTime, f32 anX, f32 aY, bool aRequestHoverFlag)
{
	// Such a click is not recorded, so it cannot serve as the first half of a double click.
	if (myChoosingDropZoneFlag || aRequestHoverFlag)
		return false;
	const f32 dx = anX - myLastClickPosition[0];
	const f32 dy = aY - myLastClickPosition[1];
	bool jumpedFlag = false;
	// A double click needs both a short time and a short distance from the last recorded click.
	if (aTime - myLastClickTime < DOUBLE_CLICK_TIME && dx * dx + dy * dy <= DOUBLE_CLICK_DISTANCE_SQUARED)
	{
		f32 point[3] = {0.0f, 0.0f, 0.0f};
		// Without a world point under the cursor the map stays open and the click is just
		// recorded.
		if (myLinks.myScreenToWorld && myLinks.myScreenToWorld(anX, aY, point))
		{
			if (myLinks.myJumpCamera)
				myLinks.myJumpCamera(point, myCameraOffset);
			// Not forced, so the toggle still honours a camera transition in progress.
			PLP_ToggleMegaMap(this, false, 0.5f, false);
			jumpedFlag = true;
		}
	}
	myLastClickTime = aTime;
	myLastClickPosition[0] = anX;
	myLastClickPosition[1] = aY;
	return jumpedFlag;
}

std::u16string PLP_MegaMapState::TypeText(const std::u16string& aText)
{
	// Tells EndTypingFrame that a text was typed in this frame.
	myUntypedFrameFlag = false;
	const f32 now = PrivNow();
	// One text is typed at a time; a different one starts from no letters.
	if (aText != myTypedText)
	{
		myTypedLength = 0;
		myTypingTime = now;
		myTypingRemainder = 0.0f;
		myTypedText = aText;
	}
	const s32 length = s32(std::min<size_t>(aText.size(), size_t(INT_MAX)));
	if (myTypedLength < length)
	{
		if (myLetterDelay > 0.0f)
		{
			// Counted as a float and clamped before it becomes a length: a tiny
			// delay gives a quotient beyond any int.
			const f32 elapsed = std::max(0.0f, now - myTypingTime) + myTypingRemainder;
			const f32 letters = std::floor(elapsed / myLetterDelay);
			// Keeps the time that did not make a whole letter. With a delay of 0.05 and 0.12
			// elapsed, two letters appear and 0.02 carries over, so the speed does not depend on
			// the frame rate. An infinite quotient leaves no usable remainder, hence 0.
			myTypingRemainder = std::isfinite(letters) ? elapsed - letters * myLetterDelay : 0.0f;
			const f32 total = std::min(f32(myTypedLength) + letters, f32(length));
			myTypedLength = s32(total);
		}
		else
			myTypedLength = length;
		myTypedLength = std::clamp(myTypedLength, 0, length);
	}
	// Set on every call, so the next one counts only the time since this one.
	myTypingTime = now;
	return aText.substr(0, size_t(myTypedLength));
}

void PLP_MegaMapState::EndTypingFrame()
{
	if (!myUntypedFrameFlag)
		return;
	// The typed text itself is kept, so TypeText would see no change when the same text is hovered
	// again; setting the length to 0 is what makes it start over. The time moves on too, so the
	// pause does not count as typing time.
	myTypedLength = 0;
	myTypingTime = PrivNow();
}

// ---------------------------------------------------------------------------
// Opening, closing and the drop-zone choice

void PLP_ToggleMegaMap(PLP_MegaMapState* aState, bool anOpenFlag, f32 aBlendTime, bool aForceFlag)
{
	if (!aState)
		return;
	const PLP_MegaMapState::Links& links = aState->myLinks;
	// Forcing does not get past these tests. As a running choice blocks any toggle, ChooseDropZone
	// sets its flag after toggling and LeaveDropZoneChoice clears it before.
	if ((links.myIsSummaryActive && links.myIsSummaryActive()) || anOpenFlag == aState->myOpenFlag || aState->myChoosingDropZoneFlag)
		return;
	// The only test that aForceFlag skips.
	if (!aForceFlag && links.myIsCameraInTransition && links.myIsCameraInTransition())
		return;
	aState->myOpenFlag = anOpenFlag;
	// Remembers how the map stood outside a choice; ChooseDropZone puts the old value back after
	// its own toggle.
	aState->myOpenBeforeChoiceFlag = anOpenFlag;
	if (anOpenFlag)
	{
		if (links.myEnterMapOrderMode)
			links.myEnterMapOrderMode();
		if (links.mySetWorldOverview)
			links.mySetWorldOverview(true);
		if (links.mySetCameraOverview)
			links.mySetCameraOverview(true, aBlendTime);
	}
	else
	{
		if (links.mySetWorldOverview)
			links.mySetWorldOverview(false);
		if (links.myClearForeignSelection)
			links.myClearForeignSelection();
		if (links.mySetCameraOverview)
			links.mySetCameraOverview(false, aBlendTime);
	}
	if (links.myShowScreen)
		links.myShowScreen(anOpenFlag);
	if (links.myMarkInterfaceChanged)
		links.myMarkInterfaceChanged();
	if (links.myPlayerAction)
		links.myPlayerAction(anOpenFlag ? 6u : 7u);
}

void PLP_MegaMapChooseDropZone(PLP_MegaMapState* aState, bool aDeployFlag)
{
	if (aState)
		aState->ChooseDropZone(aDeployFlag);
}

void PLP_MegaMapState::ChooseDropZone(bool aDeployFlag)
{
	if (myLinks.myIsSpectator && myLinks.myIsSpectator())
		return;
	// Comes before the test for a running choice, so a call without the deploy flag withdraws the
	// deployment asked for earlier even while the choice goes on.
	if (!aDeployFlag)
		myDeployOnLeaveFlag = false;
	if (myChoosingDropZoneFlag)
		return;
	if (myLinks.myIsChoiceRefused && myLinks.myIsChoiceRefused())
		return;
	if (myLinks.myIsSummaryActive && myLinks.myIsSummaryActive())
		return;
	if (myLinks.myEnterChoice)
		myLinks.myEnterChoice();
	// The toggle overwrites this with true when it opens the map. Put back to false, it tells
	// LeaveDropZoneChoice to close a map that only the choice had opened.
	const bool openBeforeFlag = myOpenBeforeChoiceFlag;
	PLP_ToggleMegaMap(this, true, 0.5f, true);
	myOpenBeforeChoiceFlag = openBeforeFlag;
	// Set only after the toggle, which refuses to run while a choice is on.
	myChoosingDropZoneFlag = true;
	myDeployOnLeaveFlag = aDeployFlag;
	if (myLinks.myPlayerAction)
		myLinks.myPlayerAction(myLinks.myHasDeployed && myLinks.myHasDeployed() ? 44u : 43u);
}

void PLP_MegaMapState::LeaveDropZoneChoice(bool aDeployedFlag, bool aCancelledFlag)
{
	if (!myChoosingDropZoneFlag)
		return;
	// Cleared first, as the toggle below would otherwise be refused.
	myChoosingDropZoneFlag = false;
	// A cancelled choice drops the deployment that was to follow it.
	const bool deployFlag = myDeployOnLeaveFlag && !aCancelledFlag;
	myDeployOnLeaveFlag = false;
	// Read before myLeaveChoice runs, so that whatever it changes cannot affect which camera time
	// is chosen below.
	const bool setBeforeFlag = myLinks.myHasDeployed && myLinks.myHasDeployed();
	if (myLinks.myLeaveChoice)
		myLinks.myLeaveChoice(aDeployedFlag, deployFlag, aCancelledFlag);
	// A map the player had opened stays open, and no action is sent.
	if (myOpenBeforeChoiceFlag)
		return;
	// Forced, so a camera still in transition does not keep the map open.
	PLP_ToggleMegaMap(this, false, aDeployedFlag ? 0.0f : 0.5f, true);
	// Placed, the map closes at once and the camera goes to the drop zone:
	// a longer way the first time.
	if (aDeployedFlag && myLinks.myCameraToDropZone)
		myLinks.myCameraToDropZone(setBeforeFlag ? 1.5f : 4.5f);
	if (myLinks.myPlayerAction)
		myLinks.myPlayerAction(aCancelledFlag ? 45u : 46u);
}

// ---------------------------------------------------------------------------
// Grid references and colours

PLP_MegaMapGridCell PLP_MegaMapGridCellOf(s32 aGridSize, f32 anX, f32 aZ)
{
	// Brings the size to at least 1, so the highest index n - 1 is never negative.
	const s32 n = PLP_MegaMapState::ClampGridSize(aGridSize);
	// With n = 4, a position three eighths along the side gives floor(1.5) = 1. A position exactly
	// on the far edge gives 4, which the clamp turns into 3.
	const auto cell = [n](f32 aValue) {
		const f32 index = std::floor(aValue * f32(n) / PLP_MegaMapState::GRID_SIDE);
		// Clamped as a float: a position far off the map stays in range.
		return s32(std::clamp(index, 0.0f, f32(n - 1)));
	};
	return {cell(anX), cell(aZ)};
}

std::string PLP_MegaMapGridReference(const PLP_MegaMapState& aState, f32 anX, f32 aZ, const char* aPointName)
{
	const s32 n = aState.GetGridSize();
	const PLP_MegaMapGridCell cell = PLP_MegaMapGridCellOf(n, anX, aZ);
	// Rows and columns count up from zero while the labels count down: with n = 4, row 0 and
	// column 0 are "D4", row 3 and column 3 are "A1".
	const char letter = char('A' + (n - cell.myRow) - 1);
	// snprintf cuts a long point name to fit and still terminates the text.
	char text[160];
	if (aPointName && *aPointName)
		std::snprintf(text, sizeof(text), "%c%u - %s", letter, unsigned(n - cell.myColumn), aPointName);
	else
		std::snprintf(text, sizeof(text), "%c%u", letter, unsigned(n - cell.myColumn));
	return text;
}

u32 PLP_ReadIceColor(const Ice* aNode)
{
	// Only the low byte of each value is kept, so 256 becomes 0 and cannot spill into the next
	// channel.
	const auto byte = [aNode](const char* aName) { return u32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, aName, aNode)) & 0xFFu; };
	// Packed with alpha in the top byte: A 255, R 255, G 128, B 0 give 0xFFFF8000.
	return byte("myA") << 24 | byte("myR") << 16 | byte("myG") << 8 | byte("myB");
}

/*
 * Keeps the local player's settings in memory and moves them to and from the profile text file.
 * Save and Load handle the game and controller options first, each in its own file, then the
 * profile lines. Load cleans and splits each line and hands it to PrivApplyLine, which changes
 * only the member that line names, so members without a line keep their earlier values. The
 * current campaign is held both as a pointer into the campaign list and as a name; the name lets
 * LoadCampaigns find the campaign again after the list is replaced. A saved campaign choice is
 * taken up only if the campaigns were loaded before the profile.
 */
#include "PLCO_Profile.h"

#include "PLCO_Directory.h"
#include "QC_Ascii.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_StrConvert.h"
#include "PLCO_SettingsFile.h"
#include "QF_File.h"
#include "TVNO_SaveGameManager.h"

#include <cstdio>
#include <cstring>

// "Player Profile.txt": the bytes EF BB BF, then lines "key value" CR LF in
// this order (text lines only when the value is not empty):
//
//   key                         | value
//   ----------------------------+-------------------------------------------
//   myCurrentCampaignName       | UTF-8 name of the current campaign entry
//   myLastGameName              | UTF-8 text
//   myCampaignName              | UTF-8 text (files new saves)
//   myPlayerName                | UTF-8 text
//   myLANPlayerName             | UTF-8 text
//   myLastSelectedDifficulty    | signed decimal
//   myDebugViewFlags            | 57 tokens "1 " / "0 "
//   myHaveDisplayedVoipWarning  | 0 / 1
//   myHasDetectedSA             | 0 / 1
//   KestruneSaveSettings, ...   | the account settings (PLCO_AccountSettings)
//
// Reading takes whole lines (a value may hold "//"), trims blanks at both
// ends, splits at the first space and ignores keys it does not know.

namespace
{
	const char ourFileName[] = "Player Profile.txt";
	const u8 ourByteOrderMark[3] = { 0xEF, 0xBB, 0xBF };

	bool locWriteText(PLCO_SettingsFile& aFile, const char* aText)
	{
		return aFile.WriteBytes(aText, u32(std::strlen(aText)));
	}

	// Reads a decimal with an optional sign and limits it to the s32 range; text without digits
	// gives 0. The loop stops once the value reaches 0x80000000, so a long run of digits cannot
	// overflow the s64. For "99999999999" it stops after ten digits at 9999999999 and returns
	// 2147483647; with a minus sign the result is -2147483648.
	s32 locReadInteger(const char* aText)
	{
		while (QC_IsSpaceOrTab(*aText))
			++aText;
		bool negativeFlag = *aText == '-';
		if (*aText == '-' || *aText == '+')
			++aText;
		s64 value = 0;
		while (*aText >= '0' && *aText <= '9' && value < 0x80000000LL)
			value = value * 10 + (*aText++ - '0');
		if (value > 0x7FFFFFFFLL)
			value = negativeFlag ? 0x80000000LL : 0x7FFFFFFFLL;
		return s32(negativeFlag ? -value : value);
	}
}

PLCO_Profile::PLCO_Profile(TVNO_SaveGameManager* aSaveGameManager)
	: myStartingUnits(PLCO_StartingUnitSet::ourFileName)
	, myLastSelectedDifficulty(1)
	, myHaveDisplayedVoipWarningFlag(false)
	, myHasDetectedSAFlag(false)
	, mySpare(0)
	, myCurrentCampaign(nullptr)
	, mySaveGameManager(aSaveGameManager)
	, myDebugViewFlags{}
	, myDebugViewFlagsLoadedFlag(false)
{
}

PLCO_Profile::~PLCO_Profile()
{
	// The pointer myCurrentCampaign refers into this list and is not freed separately.
	PLCO_Campaign::DestroyList(myCampaigns);
}

const char* PLCO_Profile::GetProfilePath(QC_Str<char>& aOut)
{
	return PLCO_Directory::GetDocumentsFilePath(aOut, ourFileName);
}

// An empty value counts as success, so the && chain in Save goes on to the next line and the key
// is simply absent from the file.
bool PLCO_Profile::WriteTextLine(PLCO_SettingsFile& aFile, const char* aKey, const char16_t* aValue)
{
	if (!aValue || !aValue[0])
		return true;
	QC_Str<char> text;
	QC_WideToUtf8(text, aValue);
	if (text.GetLength() == 0)
		return true;
	// A line break inside a value would start a line of its own.
	char* at = text.GetBuffer();
	for (u32 i = 0; i < text.GetLength(); ++i)
	{
		// The cast to u8 matters: bytes of a multi-byte UTF-8 character are 128 or more and must
		// not compare as negative, or they would be blanked too. "A", line feed, "B" becomes "A
		// B".
		if (u8(at[i]) < 32)
			at[i] = ' ';
	}
	return locWriteText(aFile, aKey) && locWriteText(aFile, " ") && locWriteText(aFile, text) && locWriteText(aFile, "\r\n");
}

bool PLCO_Profile::Save()
{
	// The two option files are written independently of the profile file: a failure here is logged
	// and does not change the result of Save.
	if (!myGameOptions.Save())
		QC_LOG("Failed to write graphics options.");
	if (!myControllerOptions.Save())
		QC_LOG("Failed to write controller options.");
	QC_Str<char> path;
	if (!GetProfilePath(path)[0])
		return false;
	PLCO_SettingsFile file;
	if (!file.OpenForWriting(path))
		return false;

	// The campaign in use supplies the name. Without one, the remembered name is written back, so
	// a choice that matched no loaded campaign is not lost from the file.
	const char16_t* currentName = myCurrentCampaign ? myCurrentCampaign->GetName() : myCurrentCampaignName.GetText();
	// The chain stops at the first failed write, and okFlag then holds back the later lines.
	bool okFlag = file.WriteBytes(ourByteOrderMark, 3)
		&& WriteTextLine(file, "myCurrentCampaignName", currentName)
		&& WriteTextLine(file, "myLastGameName", myLastGameName)
		&& WriteTextLine(file, "myCampaignName", myCampaignName)
		&& WriteTextLine(file, "myPlayerName", myPlayerName)
		&& WriteTextLine(file, "myLANPlayerName", myLANPlayerName);
	char line[256];
	std::snprintf(line, sizeof(line), "myLastSelectedDifficulty %d\r\n", myLastSelectedDifficulty);
	okFlag = okFlag && locWriteText(file, line) && locWriteText(file, "myDebugViewFlags ");
	for (u32 i = 0; okFlag && i < DEBUG_VIEW_FLAG_COUNT; ++i)
		okFlag = locWriteText(file, myDebugViewFlags[i] ? "1 " : "0 ");
	okFlag = okFlag && locWriteText(file, "\r\n");
	std::snprintf(line, sizeof(line), "myHaveDisplayedVoipWarning %d\r\n", myHaveDisplayedVoipWarningFlag ? 1 : 0);
	okFlag = okFlag && locWriteText(file, line);
	std::snprintf(line, sizeof(line), "myHasDetectedSA %d\r\n", myHasDetectedSAFlag ? 1 : 0);
	okFlag = okFlag && locWriteText(file, line);
	if (okFlag && !myAccountSettings.Write(file))
		QC_LOG("Failed to write kestrune settings to profile.");
	// A failed write leaves the old file in place.
	if (!file.Close() || !okFlag)
	{
		// Reached when a write or the closing failed. Close stands first in the condition so that
		// it runs even after a failed write.
		QC_ERROR("could not write '%s'", path.GetText());
		return false;
	}
	return true;
}

bool PLCO_Profile::Load()
{
	if (!myGameOptions.Load())
		QC_LOG("Failed to read graphics options.");
	// Controls must be usable even without their file, so a failed load falls back to the default
	// settings and action mappings.
	if (!myControllerOptions.Load())
	{
		QC_LOG("Failed loading controller options");
		myControllerOptions.ResetToDefaults();
		myControllerOptions.SetDefaultActionMappings(nullptr, -1, true, true);
	}
	// Clears only the mark, not the flags themselves. It has to happen before the file is read,
	// because a myDebugViewFlags line sets the mark again.
	if (QC_CommandLine::IsPresent("dev"))
		myDebugViewFlagsLoadedFlag = false;

	QC_Str<char> path;
	if (!GetProfilePath(path)[0])
		return false;
	QF_File file;
	if (!file.Open(path, QF_File::MODE_READ))
		return false;
	u8 mark[3] = {};
	// The mark is checked before any line is applied, so a refused file changes no profile value.
	// The options read above stay as loaded.
	if (!file.Read(mark, 3) || std::memcmp(mark, ourByteOrderMark, 3) != 0)
	{
		file.Close();
		return false;
	}
	char line[LINE_CAPACITY];
	// One unit longer than the limit given to the conversion, which leaves room for the terminator
	// at index LINE_CAPACITY.
	char16_t wide[LINE_CAPACITY + 1];
	while (file.GetPosition() < file.GetSize())
	{
		if (!file.ReadLineRaw(line, LINE_CAPACITY))
			break;
		// A line longer than the buffer is dropped whole.
		bool tooLongFlag = false;
		// Reads on to the end of an overlong line. Otherwise its remainder would be taken for a
		// new line with a key of its own.
		while (file.GetLineContinuesFlag())
		{
			tooLongFlag = true;
			char rest[LINE_CAPACITY];
			if (!file.ReadLineRaw(rest, LINE_CAPACITY))
				break;
		}
		if (tooLongFlag)
			continue;
		// Trimming the end first means that a key followed only by blanks has no space left and is
		// skipped below, leaving its member unchanged.
		u32 length = u32(std::strlen(line));
		while (length > 0 && QC_IsBlank(line[length - 1]))
			line[--length] = 0;
		char* key = line;
		while (QC_IsBlank(*key))
			++key;
		// Only the first space separates, so values may contain spaces. "myPlayerName  Old Bob"
		// gives the key "myPlayerName" and the raw value " Old Bob", whose leading blank is cut
		// after the conversion.
		char* space = std::strchr(key, ' ');
		if (!space)
			continue;
		*space = 0;
		const char* rawValue = space + 1;
		u32 units = QC_Utf8ToWide(wide, LINE_CAPACITY, rawValue);
		// The returned count is limited before it serves as an index, so the terminator stays
		// inside the array.
		wide[units < LINE_CAPACITY ? units : LINE_CAPACITY] = 0;
		char16_t* value = wide;
		while (QC_IsBlank(*value))
			++value;
		u32 valueLength = 0;
		while (value[valueLength])
			++valueLength;
		while (valueLength > 0 && QC_IsBlank(value[valueLength - 1]))
			value[--valueLength] = 0;
		PrivApplyLine(key, value, rawValue);
	}
	file.Close();
	return true;
}

// Takes the value in two forms: the trimmed wide text for names, and the raw bytes for numbers and
// flags, whose readers skip leading blanks themselves. Keys not matched here go to the account
// settings, which take the value before the key.
void PLCO_Profile::PrivApplyLine(const char* aKey, const char16_t* aValue, const char* aRawValue)
{
	if (std::strcmp(aKey, "myCurrentCampaignName") == 0)
	{
		// With no campaigns loaded the line is ignored. Otherwise the name is kept even if no
		// campaign matches, and the pointer is then null.
		if (myCampaigns.myCount > 0)
		{
			myCurrentCampaignName = aValue;
			myCurrentCampaign = FindCampaign(aValue);
		}
	}
	else if (std::strcmp(aKey, "myLastGameName") == 0)
		myLastGameName = aValue;
	else if (std::strcmp(aKey, "myPlayerName") == 0)
		myPlayerName = aValue;
	else if (std::strcmp(aKey, "myLANPlayerName") == 0)
		myLANPlayerName = aValue;
	else if (std::strcmp(aKey, "myCampaignName") == 0)
		SetCampaignName(aValue);
	else if (std::strcmp(aKey, "myLastSelectedDifficulty") == 0)
		myLastSelectedDifficulty = locReadInteger(aRawValue);
	else if (std::strcmp(aKey, "myHaveDisplayedVoipWarning") == 0)
		myHaveDisplayedVoipWarningFlag = locReadInteger(aRawValue) != 0;
	else if (std::strcmp(aKey, "myHasDetectedSA") == 0)
		myHasDetectedSAFlag = locReadInteger(aRawValue) != 0;
	else if (std::strcmp(aKey, "myDebugViewFlags") == 0)
	{
		// Each token counts as set if it starts with '1'. Tokens beyond the 57th are ignored, and
		// missing ones leave their flags alone: "1 0 1" sets the first three flags and keeps the
		// other 54.
		u32 index = 0;
		const char* at = aRawValue;
		while (*at && index < DEBUG_VIEW_FLAG_COUNT)
		{
			while (QC_IsWhiteSpace(*at))
				++at;
			if (!*at)
				break;
			myDebugViewFlags[index++] = *at == '1' ? 1 : 0;
			while (*at && !QC_IsWhiteSpace(*at))
				++at;
		}
		myDebugViewFlagsLoadedFlag = true;
	}
	else
		myAccountSettings.ReadLine(aValue, aKey);
}

// The name and the first campaign are set before Load so that lines in the file can replace them.
// If Load fails, they remain in effect.
bool PLCO_Profile::LoadNamed(const char16_t* aPlayerName)
{
	SetPlayerName(aPlayerName);
	SetCurrentCampaign(0);
	if (!Load())
	{
		QC_LOG("Profile load failed");
		return false;
	}
	return true;
}

// Leaves the one-time notices, the debug view flags and both option objects as they are.
bool PLCO_Profile::Reset(const char16_t* aDefaultPlayerName, const char16_t* aDefaultGameName)
{
	myCampaignName = u"";
	SetPlayerName(aDefaultPlayerName);
	SetLANPlayerName(aDefaultPlayerName);
	SetLastGameName(aDefaultGameName);
	myAccountSettings.Clear();
	myLastSelectedDifficulty = 1;
	SetCurrentCampaign(0);
	return true;
}

bool PLCO_Profile::LoadCampaigns(const char* aCampaignListFile)
{
	// The list is replaced: no pointer into the old one survives.
	myCurrentCampaign = nullptr;
	bool loadedFlag = PLCO_Campaign::LoadList(aCampaignListFile, myCampaigns);
	if (!myCurrentCampaign)
	{
		// A remembered name without a match leaves no current campaign; the first campaign is the
		// choice only when no name is remembered.
		if (myCurrentCampaignName.GetLength() > 0)
			myCurrentCampaign = FindCampaign(myCurrentCampaignName);
		else
			myCurrentCampaign = myCampaigns.GetCampaign(0);
	}
	return loadedFlag;
}

// Sets pointer and name together so that they agree. A negative index selects no campaign, empties
// the name and returns false.
bool PLCO_Profile::SetCurrentCampaign(s32 anIndex)
{
	myCurrentCampaign = anIndex >= 0 ? myCampaigns.GetCampaign(u32(anIndex)) : nullptr;
	myCurrentCampaignName = myCurrentCampaign ? myCurrentCampaign->GetName() : u"";
	return myCurrentCampaign != nullptr;
}

s32 PLCO_Profile::GetCurrentCampaignIndex() const
{
	for (u32 i = 0; myCurrentCampaign && i < myCampaigns.myCount; ++i)
	{
		// Identity is decided by address, so two campaigns with the same name still have different
		// indices.
		if (&myCampaigns.myCampaigns[i] == myCurrentCampaign)
			return s32(i);
	}
	return -1;
}

// The first match wins if names repeat; a null name finds nothing.
PLCO_Campaign* PLCO_Profile::FindCampaign(const char16_t* aName) const
{
	for (u32 i = 0; aName && i < myCampaigns.myCount; ++i)
	{
		const char16_t* name = myCampaigns.myCampaigns[i].GetName();
		if (name && QC_Str<char16_t>(name) == aName)
			return &myCampaigns.myCampaigns[i];
	}
	return nullptr;
}

// Also passes the name to the save-game manager, if there is one, so that both use the same text.
// Load comes through here as well.
const char16_t* PLCO_Profile::SetCampaignName(const char16_t* aName)
{
	myCampaignName = aName ? aName : u"";
	if (mySaveGameManager)
		mySaveGameManager->SetCampaignName(myCampaignName);
	return myCampaignName;
}

// On false the current campaign is unchanged.
bool PLCO_Profile::SelectCampaignForSaveGame(const char16_t* aSaveName)
{
	const TVNO_SaveGameManager::SaveGame* save = mySaveGameManager ? mySaveGameManager->FindSaveGame(aSaveName) : nullptr;
	if (!save || myCampaigns.myCount == 0)
		return false;
	SetCurrentCampaign(save->myCampaignIndex);
	return true;
}

const PLCO_Campaign::Item* PLCO_Profile::GetNextItemForSaveGame(const char16_t* aSaveName) const
{
	const TVNO_SaveGameManager::SaveGame* save = mySaveGameManager ? mySaveGameManager->FindSaveGame(aSaveName) : nullptr;
	// The sign is tested before the conversion to u32, where -1 would become 4294967295.
	if (!save || save->myCampaignIndex < 0)
		return nullptr;
	const PLCO_Campaign* campaign = myCampaigns.GetCampaign(u32(save->myCampaignIndex));
	if (!campaign)
		return nullptr;
	// A mission the save is in the middle of comes first. If none is recorded or the campaign does
	// not contain it, the item is derived from the last finished mission.
	const PLCO_Campaign::Item* item = save->myCurrentMissionFile.GetLength() > 0 ? campaign->FindSaveItem(save->myCurrentMissionFile) : nullptr;
	return item ? item : campaign->GetNextItemForSave(save->myLastFinishedMissionFile);
}

// Non-zero values are stored as 1, the form Load produces. A null pointer changes nothing, and the
// loaded mark is not touched.
void PLCO_Profile::SetDebugViewFlags(const u32* aFlags)
{
	for (u32 i = 0; aFlags && i < DEBUG_VIEW_FLAG_COUNT; ++i)
		myDebugViewFlags[i] = aFlags[i] ? 1 : 0;
}

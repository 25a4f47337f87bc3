// The IPv4 addresses and address ranges a host refuses. The host connection
// factory owns one, tests every new connection's peer against it during the
// handshake (IsAllowed) and adds entries when a player is kicked with a ban
// time. Permanent bans are appended to the ban file and read back when the
// list is created.
//
// Ban file: text lines, each holding one entry text
//
//   entry text   "a.b.c.d" or "a.b.c.d - e.f.g.h" (spaces around the dash
//                optional); a.b.0.0 stands for a.b.*.* and so on
//   "//"         starts a comment that runs to the end of the line
//   "/*" .. "*/" a block comment, on one line or over several
//
// Written lines read "%s // %s" (entry text, local time as
// "20240101_09h05m"), then " | name" and " | reason" when known, then CR LF.
// Names and reasons come from players: line breaks, control characters and
// "/*" are written defused, so that they can neither add a ban line nor hide
// the lines after them.
//
// Time is the network's millisecond clock (QN_WinsockNet::GetMilliseconds),
// which never goes back when a match starts. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"

class TVNR_BanList
{
public:
	// One address or range. A number holds the first octet in its highest
	// byte (a.b.c.d is a*2^24 + b*2^16 + c*2^8 + d).
	class IPRange
	{
	public:
		// The address as 4 dotted decimal numbers (each keeps its low 8
		// bits); anything else gives 255.255.255.255.
		static u32 ParseAddress(const char* aText);
		// Strict form of ParseAddress: false unless aText is four numbers
		// 0..255 separated by dots (spaces around it allowed).
		static bool ParseAddressStrict(const char* aText, u32& anAddressOut);
		// "a.b.c.d" into a buffer of 16 characters.
		static void FormatAddress(u32 anAddress, char* aBufferOut);

		// An entry text: one address, or two separated by the first "-". A
		// range whose end is not a whole address is refused (false), rather
		// than read as one that runs up to 255.255.255.255.
		bool SetFromText(const char* aText);
		// The address test (see Match in the source); logs
		// "%s tested against %s".
		bool Match(u32 anAddress) const;

		u32 myFirst = 0;
		u32 myLast = 0; // 0 for a single address or a wildcard
		char myFirstText[16] = {};
		char myLastText[16] = {};
		char myDisplayText[34] = {}; // "a.b.c.d" or "a.b.c.d - e.f.g.h"
		u32 myStartTime = 0;         // network milliseconds
		u32 myDuration = 0;          // milliseconds; 0 = never expires
	};

	// Reads aFileName (a missing file is logged and leaves the list empty).
	explicit TVNR_BanList(const char* aFileName);
	~TVNR_BanList();
	TVNR_BanList(const TVNR_BanList&) = delete;
	TVNR_BanList& operator=(const TVNR_BanList&) = delete;

	// Adds a permanent entry for every entry text of the file.
	void ReadFromFile();
	// Adds a permanent entry for every entry text of aText (the file's
	// contents); returns the number added.
	u32 ReadFromText(const char* aText, u32 aLength);
	// False when an entry matches the dotted address aAddressText; expired
	// entries are removed on the way.
	bool IsAllowed(const char* anAddressText);
	// Memory only; 0 minutes takes the default minutes. Negative minutes are
	// refused (the caller makes those permanent). False for a refused entry
	// text.
	bool AddTimedBan(const char* anAddressText, s32 aMinutes);
	// Memory and file. aPlayerName and aReason may be null.
	bool AddPermanentBan(const char* anAddressText, const char16_t* aPlayerName, const char* aReason);
	// Appends the entry's line to the ban file; false (logged) when the file
	// does not open.
	bool AddToFile(const IPRange& anEntry, const char16_t* aPlayerName, const char* aReason);

	// The line AddToFile writes, without the time stamp's dependence on the
	// clock: aTimeText is the stamp.
	static void MakeFileLine(QC_Str<char>& aLineOut, const IPRange& anEntry, const char* aTimeText,
		const char16_t* aPlayerName, const char* aReason);
	// A duration of aMinutes minutes in milliseconds, computed in 64 bits and
	// held to the longest the 32-bit clock can measure.
	static u32 MinutesToMilliseconds(u32 aMinutes);

	u32 GetNumEntries() const { return myEntries.Count(); }
	const IPRange& GetEntry(u32 anIndex) const { return *myEntries[anIndex]; }
	const char* GetFileName() const { return myFileName.GetText(); }

	u32 myDefaultMinutes;

private:
	bool PrivAdd(const char* anAddressText, u32 aDuration, IPRange** anEntryOut);

	QC_GrowingArray<IPRange*> myEntries;
	QC_Str<char> myFileName;
};

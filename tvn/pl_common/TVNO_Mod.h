// TVNO_Mod: one entry of the mod list. A plain TVNO_Mod stands for the base
// game: name and display name "TVN", id 0, no archive; its Activate and
// Deactivate do nothing and succeed. User mods derive from it
// (TVNO_UserMod) and mount their archive while active.
//
// A mod is identified by its id, the name hash (QC_HashString) of its name.
// The mod list owns its mods and deletes them through the virtual
// destructor. Main thread only.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

class TVNO_Mod
{
public:
	TVNO_Mod();
	virtual ~TVNO_Mod();
	TVNO_Mod(const TVNO_Mod&) = delete;
	TVNO_Mod& operator=(const TVNO_Mod&) = delete;

	// Makes the mod's content available; false when that failed.
	virtual bool Activate();
	// Takes the mod's content away again; false refuses the switch.
	virtual bool Deactivate();

	const char16_t* GetLocName() const { return myLocName; }
	const char* GetName() const { return myName; }
	u32 GetId() const { return myId; }
	const char* GetArchivePath() const { return myArchivePath; }
	bool IsUserMod() const { return myUserModFlag; }

protected:
	QC_Str<char16_t> myLocName;
	QC_Str<char> myName;
	u32 myId;
	QC_Str<char> myArchivePath;
	bool myUserModFlag;
};

// Named string values grouped under key paths, kept for the program between
// runs: the settings file "registry.txt" in $XDG_CONFIG_HOME/Torvane
// ($HOME/.config/Torvane when the variable is not set). Key paths are
// written as "SOFTWARE\Quarrow\Torvane" and hang under a root key
// (HKEY_LOCAL_MACHINE); key paths and value names compare ignoring case.
//
// Every call reads the file afresh; every change rewrites it through a
// temporary file and a rename, so a failed write leaves the old file whole.
// Any thread may use its own QC_Registry object; writes are serialised.
#pragma once

#include "QC_Types.h"

class QC_Registry
{
public:
	enum ValueType : s32
	{
		TYPE_NONE = 0,
		TYPE_STRING = 1,
		TYPE_EXPANDABLE_STRING = 2,
	};

	// Room of a value read back (254 characters and the terminator).
	static constexpr u32 VALUE_SIZE = 255;

	QC_Registry();
	virtual ~QC_Registry();

	// Back to the root key and an empty key path.
	bool Reset();
	// Makes aKeyPath the current key. A null or empty path selects the root.
	// With aCreateFlag the key is created when missing; without it a missing
	// key gives false. On false the current key stays as it was.
	[[nodiscard]] bool SetKey(const char* aKeyPath, bool aCreateFlag);
	// TYPE_STRING for a value of the current key, TYPE_NONE when the key or
	// the value does not exist.
	s32 GetValueType(const char* aValueName) const;
	// The value of the current key, or aDefault when it is missing or longer
	// than 254 characters. The text lives in this object until its next
	// GetString.
	const char* GetString(const char* aValueName, const char* aDefault);
	// Stores a value under the current key, which must exist. False for a
	// text longer than 254 characters, a name or text the file cannot hold
	// (line breaks; '=' or a leading '[' in the name), a missing key or a
	// failed write.
	[[nodiscard]] bool SetString(const char* aValueName, const char* aText);

private:
	const char* myRootKey;
	char myKeyPath[1024];
	char myValue[VALUE_SIZE];
};

// PLCO_AccountSettings: the online-service log-in that the player asked the
// program to remember (e-mail address, password, and whether to keep them at
// all), a member of the player profile. The log-in screen reads and fills it.
//
// In the profile file it is the lines "KestruneSaveSettings 0|1" and, while
// that flag is set, "myEmail <address>". The password is never written to
// the profile: it is kept in the desktop's secret store (QC_ISecretStore,
// installed by start-up with SetSecretStore) under the e-mail address, and
// looked up there when the "myEmail" line is read. Without a store only the
// e-mail address is remembered. A "myPassword" line of an older profile (the
// enciphered, printable form below) is still read, and moves into the store
// with the next write.
//
// The enciphered form: a double quote, the printable 6-bit encoding of the
// block, a double quote. The block:
//   bytes 0-1    L, u16 little-endian: 2 x (characters + 1)
//   bytes 2..    the password's UTF-16 units and a zero unit, L bytes,
//                enciphered in place: the first 8 x floor(L / 8) bytes as
//                little-endian u32 words with XXTEA (when 2 words or more),
//                then the last L mod 8 bytes with the byte form of XXTEA
//                (when 2 bytes or more)
// The 128-bit key is derived each time from the user name, a fixed text (a
// setting, SetKeyText) and the computer name, so the form deciphers only for
// the same user on the same computer; it is an obfuscation, not a protection.
//
// Main thread only. The password is wiped from memory when it is replaced or
// the object goes; nothing here logs it.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

class PLCO_SettingsFile;
class QC_ISecretStore;

class PLCO_AccountSettings
{
public:
	enum : u32
	{
		// Characters of an enciphered text, quotes included, that decode.
		MAX_ENCODED_LENGTH = 1024,
		KEY_SIZE = 16,
	};

	// Empty e-mail and password, save flag set.
	PLCO_AccountSettings();
	~PLCO_AccountSettings();
	PLCO_AccountSettings(const PLCO_AccountSettings&) = delete;
	PLCO_AccountSettings& operator=(const PLCO_AccountSettings&) = delete;

	// Empties both texts and sets the save flag.
	void Clear();

	// Writes the profile lines (see above) and, with a secret store, keeps
	// the password there (or forgets it when the flag is clear or the
	// password empty). True: a store that fails only means the password is
	// not remembered.
	bool Write(PLCO_SettingsFile& aFile);
	// Handles one profile line the profile did not claim; the key is compared
	// exactly. Other keys are ignored.
	void ReadLine(const char16_t* aValue, const char* aKey);

	const char16_t* GetEmail() const { return myEmail; }
	const char16_t* GetPassword() const { return myPassword; }
	bool GetSaveSettingsFlag() const { return mySaveSettingsFlag; }
	void SetEmail(const char16_t* anEmail) { myEmail = anEmail ? anEmail : u""; }
	void SetPassword(const char16_t* aPassword);
	void SetSaveSettingsFlag(bool aSaveFlag) { mySaveSettingsFlag = aSaveFlag; }

	// The quoted, enciphered, printable text of a password; empty for an
	// empty password and for one too long to decode again (over 380
	// characters).
	static void EncodePassword(const char16_t* aPassword, QC_Str<char16_t>& aOut);
	// The password of such a text; empty when the text is malformed or does
	// not decipher with this user's and computer's key.
	static void DecodePassword(const char16_t* aText, QC_Str<char16_t>& aOut);
	// Each 3 bytes become 4 characters from ' ' to '_' (6 bits each, plus
	// 32); a last group of 1 or 2 bytes is padded with zero bytes.
	static void Encode6Bit(const u8* aBytes, u32 aCount, QC_Str<char>& aOut);
	// The inverse, group by group, from the low byte of each character minus
	// 32: aGroupCount groups of aText into aOut (3 bytes each; aCapacity must
	// hold them).
	static void Decode6Bit(const char16_t* aText, u32 aGroupCount, u8* aOut, u32 aCapacity);
	// aGroup[0..2] in, the group's four characters out, in place.
	static void EncodeGroup(u8 (&aGroup)[4]);

	// The secret store (not owned); null: none, only the e-mail is kept.
	static void SetSecretStore(QC_ISecretStore* aStore);
	// The fixed text between the user name and the computer name in the key
	// text; null restores the program's own.
	static void SetKeyText(const char* aText);
	// The key of this user on this computer, as 16 bytes (four little-endian
	// words).
	static void MakeKey(u8 (&aKey)[KEY_SIZE]);

private:
	// Whole 8-byte groups go through the word cipher, a tail of 2..7 bytes
	// through the byte cipher; a single tail byte stays as it is.
	static void PrivCipher(u8* aBytes, u32 aCount, const u8 (&aKey)[KEY_SIZE], bool aDecipherFlag);
	void PrivLookUpPassword();

	QC_Str<char16_t> myEmail;
	QC_Str<char16_t> myPassword;
	bool mySaveSettingsFlag;
};

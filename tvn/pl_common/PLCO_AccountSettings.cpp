#include "PLCO_AccountSettings.h"

#include "PLCO_SettingsFile.h"
#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_ISecretStore.h"
#include "QC_StrConvert.h"
#include "QC_StringUtil.h"
#include "QC_System.h"
#include "QVH_BlockTEA.h"

#include <cstring>

namespace
{
	const char* const DEFAULT_KEY_TEXT = "KestruneLogin";
	// Start values of the first pass of the key derivation.
	const u32 KEY_START_LANE_0 = 0x2F6B1D37u;
	const u32 KEY_START_LANE_1 = 0x71C3A5E9u;
	// Bytes of the largest block that still decodes: (1024 - 2) / 4 groups.
	const u32 MAX_BLOCK_SIZE = 3 * ((PLCO_AccountSettings::MAX_ENCODED_LENGTH - 2) / 4);

	QC_ISecretStore* ourSecretStore = nullptr;
	const char* ourKeyText = DEFAULT_KEY_TEXT;

	// Volatile stores, so the compiler keeps a wipe of a buffer that dies.
	void WipeBytes(void* aBytes, u32 aCount)
	{
		volatile u8* bytes = static_cast<volatile u8*>(aBytes);
		for (u32 i = 0; i < aCount; ++i)
			bytes[i] = 0;
	}

}

PLCO_AccountSettings::PLCO_AccountSettings()
	: mySaveSettingsFlag(true)
{
}

PLCO_AccountSettings::~PLCO_AccountSettings()
{
	myPassword.Wipe();
}

void PLCO_AccountSettings::Clear()
{
	myEmail = u"";
	SetPassword(u"");
	mySaveSettingsFlag = true;
}

void PLCO_AccountSettings::SetPassword(const char16_t* aPassword)
{
	if (aPassword == myPassword.GetText())
		return;
	myPassword.Wipe();
	myPassword = aPassword ? aPassword : u"";
}

bool PLCO_AccountSettings::Write(PLCO_SettingsFile& aFile)
{
	aFile.WriteLine("KestruneSaveSettings %d", mySaveSettingsFlag ? 1 : 0);
	QC_Str<char> email;
	QC_WideToUtf8(email, myEmail);
	if (mySaveSettingsFlag && !email.IsEmpty())
		aFile.WriteLine("myEmail %s", email.GetText());
	if (ourSecretStore && !email.IsEmpty())
	{
		if (mySaveSettingsFlag && !myPassword.IsEmpty())
		{
			if (!ourSecretStore->Store(email, myPassword))
				QC_LOG("The online-account password could not be kept in the desktop's secret store; it is not remembered");
		}
		else
		{
			ourSecretStore->Remove(email);
		}
	}
	return true;
}

void PLCO_AccountSettings::ReadLine(const char16_t* aValue, const char* aKey)
{
	if (!aKey)
		return;
	if (std::strcmp(aKey, "KestruneSaveSettings") == 0)
	{
		QC_Str<char> value;
		QC_WideToUtf8(value, aValue);
		mySaveSettingsFlag = PLCO_SettingsFile::ParseInt(value) != 0;
	}
	else if (std::strcmp(aKey, "myEmail") == 0)
	{
		if (!mySaveSettingsFlag)
			return;
		SetEmail(aValue);
		PrivLookUpPassword();
	}
	else if (std::strcmp(aKey, "myPassword") == 0)
	{
		if (!mySaveSettingsFlag)
			return;
		// An older profile's enciphered password. It never replaces a
		// password the secret store gave with nothing.
		QC_Str<char16_t> password;
		DecodePassword(aValue, password);
		if (!password.IsEmpty() || myPassword.IsEmpty())
			SetPassword(password);
		password.Wipe();
	}
}

void PLCO_AccountSettings::PrivLookUpPassword()
{
	if (!ourSecretStore || myEmail.IsEmpty())
		return;
	QC_Str<char> email;
	QC_WideToUtf8(email, myEmail);
	QC_Str<char16_t> password;
	if (ourSecretStore->Lookup(email, password))
		SetPassword(password);
	password.Wipe();
}

void PLCO_AccountSettings::EncodePassword(const char16_t* aPassword, QC_Str<char16_t>& aOut)
{
	aOut = u"";
	u32 characters = QC_WideStrLen(aPassword);
	if (characters == 0)
		return;
	u32 length = 2 * (characters + 1);
	if (length + 2 > MAX_BLOCK_SIZE)
	{
		QC_ERROR("A password of %u characters is too long to remember", characters);
		return;
	}
	u8 block[MAX_BLOCK_SIZE];
	QC_StoreU16LE(block, length);
	for (u32 i = 0; i <= characters; ++i)
		QC_StoreU16LE(block + 2 + 2 * i, i < characters ? aPassword[i] : 0);
	u8 key[KEY_SIZE];
	MakeKey(key);
	PrivCipher(block + 2, length, key, false);
	QC_Str<char> text;
	Encode6Bit(block, length + 2, text);
	WipeBytes(block, sizeof(block));
	WipeBytes(key, sizeof(key));
	aOut = u"\"";
	QC_Str<char16_t> wide;
	wide.AssignNarrow(text);
	aOut += wide;
	aOut += u"\"";
}

void PLCO_AccountSettings::DecodePassword(const char16_t* aText, QC_Str<char16_t>& aOut)
{
	aOut = u"";
	u32 length = QC_WideStrLen(aText);
	if (length < 4 || length > MAX_ENCODED_LENGTH || (length - 2) % 4 != 0)
		return;
	u32 groups = (length - 2) / 4;
	u8 buffer[MAX_ENCODED_LENGTH] = {};
	Decode6Bit(aText + 1, groups, buffer, sizeof(buffer));
	u32 blockLength = QC_LoadU16LE(buffer);
	if (blockLength < 1 || blockLength > 3 * groups - 2)
	{
		WipeBytes(buffer, sizeof(buffer));
		return;
	}
	u8 key[KEY_SIZE];
	MakeKey(key);
	PrivCipher(buffer + 2, blockLength, key, true);
	WipeBytes(key, sizeof(key));
	u32 units = blockLength / 2;
	const u8* text = buffer + 2;
	if (units > 0 && text[2 * (units - 1)] == 0 && text[2 * (units - 1) + 1] == 0)
	{
		char16_t password[MAX_ENCODED_LENGTH / 2];
		for (u32 i = 0; i < units; ++i)
			password[i] = char16_t(QC_LoadU16LE(text + 2 * i));
		aOut = password;
		WipeBytes(password, sizeof(password));
	}
	WipeBytes(buffer, sizeof(buffer));
}

void PLCO_AccountSettings::Encode6Bit(const u8* aBytes, u32 aCount, QC_Str<char>& aOut)
{
	aOut = "";
	aOut.Reserve((aCount + 2) / 3 * 4);
	for (u32 start = 0; start < aCount; start += 3)
	{
		u8 group[4] = {aBytes[start], 0, 0, 0};
		if (start + 1 < aCount)
			group[1] = aBytes[start + 1];
		if (start + 2 < aCount)
			group[2] = aBytes[start + 2];
		EncodeGroup(group);
		for (u8 character : group)
			aOut.AppendChar(char(character));
	}
}

void PLCO_AccountSettings::Decode6Bit(const char16_t* aText, u32 aGroupCount, u8* aOut, u32 aCapacity)
{
	for (u32 group = 0; group < aGroupCount && 3 * group + 3 <= aCapacity; ++group)
	{
		u8 values[4];
		for (u32 i = 0; i < 4; ++i)
			values[i] = u8(u8(aText[4 * group + i]) - 32);
		aOut[3 * group] = u8((values[0] << 2) | (values[1] >> 4));
		aOut[3 * group + 1] = u8((values[1] << 4) | (values[2] >> 2));
		aOut[3 * group + 2] = u8((values[2] << 6) | values[3]);
	}
}

void PLCO_AccountSettings::EncodeGroup(u8 (&aGroup)[4])
{
	u8 b0 = aGroup[0];
	u8 b1 = aGroup[1];
	u8 b2 = aGroup[2];
	aGroup[0] = u8((b0 >> 2) + 32);
	aGroup[1] = u8((((b0 & 3) << 4) | (b1 >> 4)) + 32);
	aGroup[2] = u8((((b1 & 15) << 2) | (b2 >> 6)) + 32);
	aGroup[3] = u8((b2 & 63) + 32);
}

void PLCO_AccountSettings::SetSecretStore(QC_ISecretStore* aStore)
{
	ourSecretStore = aStore;
}

void PLCO_AccountSettings::SetKeyText(const char* aText)
{
	ourKeyText = aText ? aText : DEFAULT_KEY_TEXT;
}

void PLCO_AccountSettings::MakeKey(u8 (&aKey)[KEY_SIZE])
{
	QC_Str<char> keyText = QC_GetUserName();
	keyText += ourKeyText;
	keyText += QC_GetComputerName();
	u32 lane0 = KEY_START_LANE_0;
	u32 lane1 = KEY_START_LANE_1;
	s32 length = s32(keyText.GetLength());
	QC_HashBytesLCG2(keyText.GetText(), length, lane0, lane1);
	QC_StoreU32LE(aKey, lane0);
	QC_StoreU32LE(aKey + 4, lane1);
	QC_HashBytesLCG2(keyText.GetText(), length, lane0, lane1);
	QC_StoreU32LE(aKey + 8, lane0);
	QC_StoreU32LE(aKey + 12, lane1);
}

void PLCO_AccountSettings::PrivCipher(u8* aBytes, u32 aCount, const u8 (&aKey)[KEY_SIZE], bool aDecipherFlag)
{
	if (aDecipherFlag)
		QVH_BlockTEA::Decipher(aBytes, aCount, aKey);
	else
		QVH_BlockTEA::Encipher(aBytes, aCount, aKey);
}

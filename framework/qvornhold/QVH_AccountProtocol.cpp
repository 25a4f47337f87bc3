#include "QVH_AccountProtocol.h"

#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_Clock.h"
#include "QVH_ICipher.h"
#include "QVH_IKeyManager.h"
#include "QVH_OnlineSettings.h"

#include <cstring>

namespace
{
	typedef QVH_AccountProtocol AP;

	// Collects the packets of the inner message, up to the block's size.
	class LoopbackStream : public QN_IWriteableDataStream
	{
	public:
		QN_ConnectionStatus Send(const void* aData, u32 aLength) override
		{
			if (aLength > AP::MAX_BLOCK_SIZE - myLength)
				return QN_CONN_BROKEN;
			std::memcpy(myBytes + myLength, aData, aLength);
			myLength += aLength;
			return QN_CONN_OK;
		}
		u32 GetRecommendedBufferSize() override { return AP::INNER_CAPACITY; }
		~LoopbackStream() override
		{
			volatile u8* bytes = myBytes;
			for (u32 i = 0; i < sizeof(myBytes); ++i)
				bytes[i] = 0;
		}

		u8 myBytes[AP::MAX_BLOCK_SIZE] = {};
		u32 myLength = 0;
	};

	// 0 to 32767, so equal contents encipher differently.
	u32 NextRandom()
	{
		static u32 ourState = 0;
		if (ourState == 0)
			ourState = QVH_Clock::Get().GetMilliseconds() * 2654435761u + 1;
		ourState = ourState * 1103515245u + 12345u;
		return (ourState >> 16) & 0x7FFF;
	}

	void WriteWide(QN_WriteMessage& aMessage, const char16_t* aText)
	{
		u16 length = 0;
		while (aText[length])
			++length;
		aMessage.WriteLocStringChars(aText, length);
	}
}

AP::Record::Record(u16 aType, u32 aKeyId, QVH_ICipher* aCipher, QVH_IKeyManager* aKeyManager)
	: myType(aType)
	, myStatus(STATUS_READ)
	, myVersion(QVH_OnlineSettings::Get().myProtocolVersion)
	, myKeyId(aKeyId)
	, myCipher(aCipher)
	, myKeyManager(aKeyManager)
{
}

void AP::Record::PrivWriteEnciphered(QN_WriteMessage& aMessage, QN_WriteMessage& aInner) const
{
	aMessage.WriteDelimiter(myType);
	aMessage.WriteUShort(myVersion);
	aMessage.WriteUChar(u8(myCipher->GetIdentifier()));
	aMessage.WriteUInt(myKeyId);
	LoopbackStream block;
	if (aInner.SendMe(block, false) != QN_CONN_OK)
		QC_ERROR("account message too long, cut to %u bytes", block.myLength);
	myCipher->Encrypt(block.myBytes, block.myLength);
	aMessage.WriteUShort(u16(block.myLength));
	aMessage.WriteRawData(block.myBytes, u16(block.myLength));
}

bool AP::Record::PrivReadEnciphered(QN_ReadMessage& aMessage, QN_ReadMessage& aInner, bool aQueryFlag)
{
	u16 version = 0;
	if (!aMessage.ReadUShort(version))
		return false;
	myVersion = version;
	if (version != QVH_OnlineSettings::Get().myProtocolVersion)
	{
		myStatus = STATUS_WRONG_VERSION;
		if (aQueryFlag)
		{
			QC_LOG("Wrong vornhold protocol version (or data format error). Client needs to upgrade.");
			return false;
		}
		QC_LOG("Wrong protocol version. Client needs upgrading.");
	}
	u8 cipher = 0;
	if (!aMessage.ReadUChar(cipher) || cipher != myCipher->GetIdentifier())
	{
		myStatus = STATUS_WRONG_VERSION;
		return false;
	}
	u32 keyId = 0;
	if (!aMessage.ReadUInt(keyId))
		return false;
	char keyText[QVH_IKeyManager::KEY_TEXT_SIZE];
	if (!myKeyManager->GetKey(keyId, keyText))
	{
		myStatus = STATUS_SERVICE_ERROR;
		return false;
	}
	if (!keyText[0])
	{
		myStatus = STATUS_UNDECIPHERABLE;
		return false;
	}
	myCipher->SetKey(keyText);
	std::memset(keyText, 0, sizeof(keyText));
	u16 length = 0;
	u16 rawLength = 0;
	u8 block[MAX_BLOCK_SIZE];
	if (!aMessage.ReadUShort(length) || length > MAX_BLOCK_SIZE
		|| !aMessage.ReadRawData(block, MAX_BLOCK_SIZE, &rawLength) || rawLength != length)
		return false;
	myCipher->Decrypt(block, length);
	u32 random = 0;
	bool goodFlag = aInner.BuildMe(block, length) == length && aInner.ReadUInt(random);
	std::memset(block, 0, sizeof(block));
	if (!goodFlag)
	{
		myStatus = STATUS_UNDECIPHERABLE;
		if (aQueryFlag)
			QC_LOG("Could not decrypt clientmessage. Hacked key?");
		return false;
	}
	return true;
}

AP::Query::Query(u32 aKeyId, QVH_ICipher* aCipher, QVH_IKeyManager* aKeyManager)
	: Record(1, aKeyId, aCipher, aKeyManager)
	, myValues()
	, myProfileId(0)
	, myHasTokenFlag(false)
	, myOperationCode(0)
	, myOptionFlags()
{
}

AP::Query::~Query()
{
	volatile char16_t* password = myPassword.GetBuffer();
	for (u32 i = 0; i < PASSWORD_SIZE; ++i)
		password[i] = 0;
}

void AP::Query::ToStream(QN_WriteMessage& aMessage) const
{
	QN_WriteMessage inner(INNER_CAPACITY);
	inner.WriteUInt(NextRandom());
	inner.WriteUInt(myValues[0]);
	inner.WriteUInt(myValues[1]);
	switch (myType)
	{
		case QUERY_LOGIN:
			inner.WriteString(myEmail.GetText());
			WriteWide(inner, myPassword.GetText());
			inner.WriteUInt(myProfileId);
			inner.WriteUChar(myHasTokenFlag ? 1 : 0);
			if (myHasTokenFlag)
				myToken.ToStream(inner);
			break;
		case QUERY_RETRIEVE_PROFILES:
			inner.WriteString(myEmail.GetText());
			WriteWide(inner, myPassword.GetText());
			break;
		case QUERY_EDIT_PROFILE:
			inner.WriteUInt(myOperationCode);
			inner.WriteUInt(myProfileId);
			WriteWide(inner, myProfileName.GetText());
			inner.WriteString(myEmail.GetText());
			WriteWide(inner, myPassword.GetText());
			break;
		case QUERY_LOGOUT:
		case QUERY_REFRESH_CREDENTIALS:
			myToken.ToStream(inner);
			break;
		case QUERY_CREATE_ACCOUNT:
			inner.WriteString(myEmail.GetText());
			WriteWide(inner, myPassword.GetText());
			inner.WriteString(myCountryCode.GetText());
			inner.WriteUInt(myOptionFlags[0] ? 1 : 0);
			inner.WriteUInt(myOptionFlags[1] ? 1 : 0);
			break;
		default:
			break;
	}
	PrivWriteEnciphered(aMessage, inner);
}

bool AP::Query::FromStream(QN_ReadMessage& aMessage)
{
	myType = aMessage.GetLastDelimiter();
	QN_ReadMessage inner(QUERY_READER_CAPACITY);
	if (!PrivReadEnciphered(aMessage, inner, true) || !inner.ReadUInt(myValues[0]) || !inner.ReadUInt(myValues[1]))
	{
		if (myStatus == STATUS_READ)
			myStatus = STATUS_UNDECIPHERABLE;
		return false;
	}
	u8 flag = 0;
	u32 first = 0;
	u32 second = 0;
	switch (myType)
	{
		case QUERY_LOGIN:
			if (!inner.ReadStringChars(myEmail.GetBuffer(), EMAIL_SIZE)
				|| !inner.ReadLocStringChars(myPassword.GetBuffer(), PASSWORD_SIZE) || !inner.ReadUInt(myProfileId)
				|| !inner.ReadUChar(flag))
				return false;
			myHasTokenFlag = flag != 0;
			return !myHasTokenFlag || myToken.FromStream(inner);
		case QUERY_RETRIEVE_PROFILES:
			return inner.ReadStringChars(myEmail.GetBuffer(), EMAIL_SIZE)
				&& inner.ReadLocStringChars(myPassword.GetBuffer(), PASSWORD_SIZE);
		case QUERY_EDIT_PROFILE:
			return inner.ReadUInt(myOperationCode) && inner.ReadUInt(myProfileId)
				&& inner.ReadLocStringChars(myProfileName.GetBuffer(), QVH_Profile::NAME_CAPACITY)
				&& inner.ReadStringChars(myEmail.GetBuffer(), EMAIL_SIZE)
				&& inner.ReadLocStringChars(myPassword.GetBuffer(), PASSWORD_SIZE);
		case QUERY_LOGOUT:
		case QUERY_REFRESH_CREDENTIALS:
			return myToken.FromStream(inner);
		case QUERY_CREATE_ACCOUNT:
			if (!inner.ReadStringChars(myEmail.GetBuffer(), EMAIL_SIZE)
				|| !inner.ReadLocStringChars(myPassword.GetBuffer(), PASSWORD_SIZE)
				|| !inner.ReadStringChars(myCountryCode.GetBuffer(), COUNTRY_SIZE) || !inner.ReadUInt(first)
				|| !inner.ReadUInt(second))
				return false;
			myOptionFlags[0] = first != 0;
			myOptionFlags[1] = second != 0;
			return true;
		case QUERY_PREPARE_CREATE_ACCOUNT:
			return true;
		default:
			QC_LOG(" received unknown protocol. Dropping it.");
			return false;
	}
}

AP::Response::Response(u16 aType, u32 aKeyId, QVH_ICipher* aCipher, QVH_IKeyManager* aKeyManager)
	: Record(aType, aKeyId, aCipher, aKeyManager)
	, mySuccess(0)
	, myUnused(0)
	, myRefreshInterval(0)
	, myReserved(0)
	, myHostValue(0)
	, myProfileCount(0)
	, myLastUsedProfileId(0)
	, myVersionValues()
{
}

void AP::Response::ToStream(QN_WriteMessage& aMessage) const
{
	QN_WriteMessage inner(INNER_CAPACITY);
	inner.WriteUInt(NextRandom());
	inner.WriteUChar(myStatus);
	switch (myType)
	{
		case ANSWER_LOGIN:
			inner.WriteUChar(mySuccess);
			inner.WriteUShort(myUnused);
			myProfile.ToStream(inner);
			if (mySuccess)
			{
				myToken.ToStream(inner);
				inner.WriteUInt(myRefreshInterval);
			}
			inner.WriteUInt(myReserved);
			inner.WriteUInt(myHostValue);
			break;
		case ANSWER_CREATE_ACCOUNT:
		case ANSWER_LOGOUT:
			inner.WriteUChar(mySuccess);
			break;
		case ANSWER_PREPARE_CREATE_ACCOUNT:
			inner.WriteUChar(mySuccess);
			inner.WriteString(myCountryCode.GetText());
			break;
		case ANSWER_REFRESH_CREDENTIALS:
			myToken.ToStream(inner);
			inner.WriteUInt(myRefreshInterval);
			break;
		case ANSWER_PROFILES:
			inner.WriteUChar(mySuccess);
			inner.WriteUInt(GetKeptProfileCount());
			inner.WriteUInt(myLastUsedProfileId);
			for (u32 i = 0; i < GetKeptProfileCount(); ++i)
				myProfiles[i].ToStream(inner);
			break;
		case ANSWER_VERSION:
			inner.WriteUInt(myVersionValues[0]);
			inner.WriteUInt(myVersionValues[1]);
			inner.WriteString(myVersionTexts[0].GetText());
			inner.WriteString(myVersionTexts[1].GetText());
			break;
		default:
			QC_LOG("Unknown protocol %u", u32(myType));
			break;
	}
	PrivWriteEnciphered(aMessage, inner);
}

bool AP::Response::FromStream(QN_ReadMessage& aMessage)
{
	QN_ReadMessage inner(INNER_CAPACITY);
	if (!PrivReadEnciphered(aMessage, inner, false))
		return false;
	if (!inner.ReadUChar(myStatus))
	{
		myStatus = STATUS_UNDECIPHERABLE;
		return false;
	}
	if (myStatus == STATUS_MAINTENANCE)
		return false;
	switch (myType)
	{
		case ANSWER_LOGIN:
			if (!inner.ReadUChar(mySuccess) || !inner.ReadUShort(myUnused) || !myProfile.FromStream(inner))
				return false;
			if (mySuccess && (!myToken.FromStream(inner) || !inner.ReadUInt(myRefreshInterval)))
				return false;
			return inner.ReadUInt(myReserved) && inner.ReadUInt(myHostValue);
		case ANSWER_CREATE_ACCOUNT:
		case ANSWER_LOGOUT:
			return inner.ReadUChar(mySuccess);
		case ANSWER_PREPARE_CREATE_ACCOUNT:
			return inner.ReadUChar(mySuccess) && inner.ReadStringChars(myCountryCode.GetBuffer(), COUNTRY_SIZE);
		case ANSWER_REFRESH_CREDENTIALS:
			return myToken.FromStream(inner) && inner.ReadUInt(myRefreshInterval);
		case ANSWER_PROFILES:
		{
			if (!inner.ReadUChar(mySuccess) || !inner.ReadUInt(myProfileCount) || !inner.ReadUInt(myLastUsedProfileId))
				return false;
			// Past the first five, the records are read and dropped.
			for (u32 i = 0; i < myProfileCount; ++i)
			{
				QVH_Profile dropped;
				if (!(i < MAX_PROFILES ? myProfiles[i] : dropped).FromStream(inner))
					return false;
			}
			return true;
		}
		case ANSWER_VERSION:
			inner.ReadUInt(myVersionValues[0]) && inner.ReadUInt(myVersionValues[1])
				&& inner.ReadStringChars(myVersionTexts[0].GetBuffer(), myVersionTexts[0].GetCapacity())
				&& inner.ReadStringChars(myVersionTexts[1].GetBuffer(), myVersionTexts[1].GetCapacity());
			return false;
		default:
			QC_LOG(" received unknown protocol. Dropping it.");
			return false;
	}
}

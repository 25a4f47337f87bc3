// The account protocol between the account proxy and the account service
// (message numbers 1-20 of the master connection). A query or an answer is
// one message; its content travels enciphered behind a clear header:
//
//   field              type
//   message number     u16 (the record's type)
//   protocol version   u16
//   cipher identifier  u8 (1 Block TEA, 2 null cipher)
//   key id             u32
//   block length       u16 n (at most 1024)
//   block              raw data (u16 n, n bytes): the packets of the inner
//                      message (QN_WriteMessage, packet capacity 1000),
//                      enciphered in place with the cipher keyed with the
//                      key id's text
//
// The inner message: u32 random number (0-32767), then for a query two u32
// values (1, 1), for an answer the status byte, then the fields:
//
//   query 2 login          e-mail (narrow, 64), password (wide, 16), u32
//                          profile id, u8 has-token, [token]
//   query 4 create         e-mail, password, country (narrow, 5), u32 flag,
//                          u32 flag
//   query 6 prepare        -
//   query 12 refresh       token
//   query 14 logout        token
//   query 16 profiles      e-mail, password
//   query 18 add/delete    u32 operation ('add' 0x00616464, 'del'
//                          0x0064656C), u32 profile id, name (wide, 25),
//                          e-mail, password
//   answer 3 login         u8 success, u16 unused, profile, [token, u32
//                          refresh interval (s)] when successful, u32
//                          reserved, u32 host value
//   answer 5 create        u8 success
//   answer 7 prepare       u8 success, country (narrow, 5)
//   answer 13 refresh      token, u32 refresh interval (s)
//   answer 15 logout       u8 success
//   answer 17 profiles     u8 success, u32 count, u32 last used profile id,
//                          count profiles (five kept, the rest dropped)
//   answer 20 version      u32, u32, narrow string, narrow string (only with
//                          status 101; reading it always fails)
//
// Text sizes are buffer sizes, terminator included. Strings and tokens as
// QN_WriteMessage writes them, the token in its stream form (QVH_AuthToken).
// The reader's status explains a failed read: 101 version or cipher, 121 the
// block could not be deciphered, 129 no key for the key id, 135 maintenance;
// otherwise a field was missing. Passwords are wiped when a record goes.
#pragma once

#include "QC_StaticString.h"
#include "QVH_AuthToken.h"
#include "QVH_IStreamable.h"
#include "QVH_Profile.h"

class QVH_ICipher;
class QVH_IKeyManager;

class QVH_AccountProtocol
{
public:
	enum : u16
	{
		QUERY_LOGIN = 2,
		ANSWER_LOGIN = 3,
		QUERY_CREATE_ACCOUNT = 4,
		ANSWER_CREATE_ACCOUNT = 5,
		QUERY_PREPARE_CREATE_ACCOUNT = 6,
		ANSWER_PREPARE_CREATE_ACCOUNT = 7,
		QUERY_REFRESH_CREDENTIALS = 12,
		ANSWER_REFRESH_CREDENTIALS = 13,
		QUERY_LOGOUT = 14,
		ANSWER_LOGOUT = 15,
		QUERY_RETRIEVE_PROFILES = 16,
		ANSWER_PROFILES = 17,
		QUERY_EDIT_PROFILE = 18,
		ANSWER_VERSION = 20,
	};

	enum : u8
	{
		STATUS_READ = 100,
		STATUS_WRONG_VERSION = 101,
		STATUS_LOGIN_SUCCEEDED = 103,
		STATUS_LOGIN_FAILED = 104,
		STATUS_NO_SUCH_ACCOUNT = 105,
		STATUS_BAD_CREDENTIALS = 106,
		STATUS_ACCOUNT_BANNED = 107,
		STATUS_ACCOUNT_CREATED = 116,
		STATUS_CREATE_FAILED = 117,
		STATUS_EMAIL_EXISTS = 118,
		STATUS_USERNAME_EXISTS = 119,
		STATUS_UNDECIPHERABLE = 121,
		STATUS_ACCOUNT_IN_USE = 123,
		STATUS_PROFILE_IN_USE = 124,
		STATUS_DELETE_CLANNED = 128,
		STATUS_SERVICE_ERROR = 129,
		STATUS_PASSWORD_REMINDER = 130,
		STATUS_CHOOSE_PROFILE = 133,
		STATUS_PROFILE_NAME_EXISTS = 134,
		STATUS_MAINTENANCE = 135,
	};

	static constexpr u32 OPERATION_ADD = 0x00616464;
	static constexpr u32 OPERATION_DELETE = 0x0064656C;
	static constexpr u32 MAX_BLOCK_SIZE = 1024;
	static constexpr u32 INNER_CAPACITY = 1000;
	static constexpr u32 QUERY_READER_CAPACITY = 1364;
	static constexpr u32 EMAIL_SIZE = 64;
	static constexpr u32 PASSWORD_SIZE = 16;
	static constexpr u32 COUNTRY_SIZE = 5;
	static constexpr u32 MAX_PROFILES = 5;

	// The fields both directions share: the cipher, the key id written and
	// the key manager the reader looks keys up in (none owned).
	class Record : public QVH_IStreamable
	{
	public:
		Record(u16 aType, u32 aKeyId, QVH_ICipher* aCipher, QVH_IKeyManager* aKeyManager);

		u16 myType;
		u8 myStatus;
		u16 myVersion;

	protected:
		// The clear header and the enciphered inner message (aInner's
		// packets) into aMessage.
		void PrivWriteEnciphered(QN_WriteMessage& aMessage, QN_WriteMessage& aInner) const;
		// Header to deciphered inner message; false with the status set as
		// above (aQueryFlag: the query reader's texts and sizes).
		bool PrivReadEnciphered(QN_ReadMessage& aMessage, QN_ReadMessage& aInner, bool aQueryFlag);

		u32 myKeyId;
		QVH_ICipher* myCipher;
		QVH_IKeyManager* myKeyManager;
	};

	class Query : public Record
	{
	public:
		Query(u32 aKeyId, QVH_ICipher* aCipher, QVH_IKeyManager* aKeyManager);
		~Query() override;

		void ToStream(QN_WriteMessage& aMessage) const override;
		// The message number has been read (it gives myType).
		bool FromStream(QN_ReadMessage& aMessage) override;

		u32 myValues[2];
		QC_StaticString<EMAIL_SIZE> myEmail;
		QC_StaticLocString<PASSWORD_SIZE> myPassword;
		u32 myProfileId;
		bool myHasTokenFlag;
		QVH_AuthToken myToken;
		u32 myOperationCode;
		QC_StaticLocString<QVH_Profile::NAME_CAPACITY> myProfileName;
		QC_StaticString<COUNTRY_SIZE> myCountryCode;
		bool myOptionFlags[2];
	};

	class Response : public Record
	{
	public:
		Response(u16 aType, u32 aKeyId, QVH_ICipher* aCipher, QVH_IKeyManager* aKeyManager);

		void ToStream(QN_WriteMessage& aMessage) const override;
		// The message number has been read (myType is the caller's).
		bool FromStream(QN_ReadMessage& aMessage) override;

		u8 mySuccess;
		u16 myUnused;
		QVH_Profile myProfile;
		QVH_AuthToken myToken;
		u32 myRefreshInterval;
		u32 myReserved;
		u32 myHostValue;
		QC_StaticString<COUNTRY_SIZE> myCountryCode;
		// As announced; myProfiles holds the first MAX_PROFILES.
		u32 myProfileCount;
		u32 myLastUsedProfileId;
		QVH_Profile myProfiles[MAX_PROFILES];
		u32 myVersionValues[2];
		QC_StaticString<256> myVersionTexts[2];

		u32 GetKeptProfileCount() const { return myProfileCount < MAX_PROFILES ? myProfileCount : MAX_PROFILES; }
	};
};

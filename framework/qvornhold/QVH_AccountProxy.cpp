#include "QVH_AccountProxy.h"

#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QC_System.h"
#include "QF_File.h"
#include "QF_UserFolders.h"
#include "QC_Str.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_AccountProtocol.h"
#include "QVH_BlockTEA.h"
#include "QVH_Clock.h"
#include "QVH_IAccountProxyCallbacks.h"
#include "QVH_MasterConnection.h"
#include "QVH_OnlineSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	typedef QVH_AccountProtocol AP;

	const char* const LEASE_NAME = "vornholdlease.dat";
	const u8 LEASE_MAGIC[4] = {'b', 't', 'o', 'r'};
	const u32 LEASE_IMAGE_OFFSET = 12;
	const u32 MAX_COMPUTER_NAME = 62;
	const u32 ACCOUNT_LOGGED_IN = 3;
	const u32 PENDING_LOGIN = 3;
	const u32 PENDING_CREATE = 4;

	QC_StaticString<64> ourComputerName;
	bool ourComputerNameSetFlag = false;

	void Wipe(void* aBytes, u32 aCount)
	{
		volatile u8* bytes = static_cast<volatile u8*>(aBytes);
		for (u32 i = 0; i < aCount; ++i)
			bytes[i] = 0;
	}

	// The lease's cipher: keyed with the computer's name, else the setting.
	void KeyLeaseCipher(QVH_BlockTEA& aCipher)
	{
		QC_StaticString<MAX_COMPUTER_NAME + 1> name;
		name.Assign(ourComputerNameSetFlag ? ourComputerName.GetText() : QC_GetComputerName());
		aCipher.SetKey(name.IsEmpty() ? QVH_OnlineSettings::Get().myLeasePassPhrase.GetText() : name.GetText());
	}

	bool WriteAll(int aFile, const u8* aBytes, u32 aCount)
	{
		while (aCount > 0)
		{
			ssize_t written = ::write(aFile, aBytes, aCount);
			if (written < 0 && errno == EINTR)
				continue;
			if (written <= 0)
				return false;
			aBytes += written;
			aCount -= u32(written);
		}
		return true;
	}

	// Reads the file whole (at most aCapacity bytes); -1 when it cannot be
	// opened as a regular file without following a link.
	s32 ReadLease(const char* aPath, u8* aBytes, u32 aCapacity)
	{
		int file = ::open(aPath, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
		if (file < 0)
			return -1;
		struct stat info;
		if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode))
		{
			::close(file);
			return -1;
		}
		u32 total = 0;
		while (total < aCapacity)
		{
			ssize_t got = ::read(file, aBytes + total, aCapacity - total);
			if (got < 0 && errno == EINTR)
				continue;
			if (got <= 0)
				break;
			total += u32(got);
		}
		::close(file);
		return s32(total);
	}
}

QVH_AccountProxy::QVH_AccountProxy(QVH_MasterConnection& aConnection)
	: myInstallationKeyId(QVH_OnlineSettings::Get().myInstallationKeyId)
	, myLoggedInFlag(false)
	, myAnsweredFlag(false)
	, myValidCredentialsFlag(false)
	, myCipher(new QVH_BlockTEA())
	, myRefreshTime(0xFFFFFFFFu)
	, myRefreshDueFlag(false)
	, myAccountState(0)
	, myPendingOperation(0)
	, myConnection(aConnection)
{
	myCallbacks.Init(4, 4);
	const QVH_OnlineSettings& settings = QVH_OnlineSettings::Get();
	myInstallationKeyText.Assign(settings.myInstallationKeyText.GetText());
	myKeyManager.AddKey(0, settings.myFixedKeyText.GetText());
	myKeyManager.AddKey(myInstallationKeyId, myInstallationKeyText.GetText());
	myCipher->SetKey(myInstallationKeyText.GetText());
	myConnection.SetService(QVH_SERVICE_ACCOUNT_PROXY, this);
}

QVH_AccountProxy::~QVH_AccountProxy()
{
	if (myConnection.GetService(QVH_SERVICE_ACCOUNT_PROXY) == this)
		myConnection.SetService(QVH_SERVICE_ACCOUNT_PROXY, nullptr);
	delete myCipher;
	Wipe(myInstallationKeyText.GetBuffer(), myInstallationKeyText.GetCapacity());
}

void QVH_AccountProxy::AddCallbacks(QVH_IAccountProxyCallbacks* aCallbacks)
{
	if (aCallbacks)
		(void)myCallbacks.AddUnique(aCallbacks);
}

void QVH_AccountProxy::RemoveCallbacks(QVH_IAccountProxyCallbacks* aCallbacks)
{
	for (s32 i = 0; i < myCallbacks.Count(); ++i)
	{
		if (myCallbacks[i] == aCallbacks)
		{
			myCallbacks.RemoveAtIndex(i);
			return;
		}
	}
}

bool QVH_AccountProxy::GetRefreshTime(u32& aTimeOut) const
{
	aTimeOut = myRefreshTime;
	return myRefreshDueFlag;
}

#define QVH_NEW_QUERY(aName, aType)                                                                                      \
	AP::Query aName(myInstallationKeyId, myCipher, &myKeyManager);                                                       \
	aName.myType = aType;                                                                                                \
	aName.myValues[0] = 1;                                                                                               \
	aName.myValues[1] = 1

void QVH_AccountProxy::Login(const char* anEmail, const char16_t* aPassword, u32 aProfileId)
{
	myConnection.GetOutgoingMessage().Clear();
	QVH_NEW_QUERY(query, AP::QUERY_LOGIN);
	query.myEmail.Assign(anEmail);
	query.myPassword.Assign(aPassword);
	query.myProfileId = aProfileId;
	bool foundFlag = false;
	PrivGetOldCredentials(foundFlag, query.myToken);
	query.myHasTokenFlag = foundFlag;
	query.ToStream(myConnection.GetOutgoingMessage());
	myPendingOperation = PENDING_LOGIN;
}

void QVH_AccountProxy::PrepareCreateAccount()
{
	QVH_NEW_QUERY(query, AP::QUERY_PREPARE_CREATE_ACCOUNT);
	query.ToStream(myConnection.GetOutgoingMessage());
	myPendingOperation = PENDING_CREATE;
}

void QVH_AccountProxy::CreateAccount(const char* anEmail, const char16_t* aPassword, const char* aCountryCode,
	bool aFirstFlag, bool aSecondFlag)
{
	QVH_NEW_QUERY(query, AP::QUERY_CREATE_ACCOUNT);
	query.myEmail.Assign(anEmail);
	query.myPassword.Assign(aPassword);
	query.myCountryCode.Assign(aCountryCode);
	query.myOptionFlags[0] = aFirstFlag;
	query.myOptionFlags[1] = aSecondFlag;
	query.ToStream(myConnection.GetOutgoingMessage());
	myPendingOperation = PENDING_CREATE;
}

void QVH_AccountProxy::RetrieveProfiles(const char* anEmail, const char16_t* aPassword)
{
	QVH_NEW_QUERY(query, AP::QUERY_RETRIEVE_PROFILES);
	query.myEmail.Assign(anEmail);
	query.myPassword.Assign(aPassword);
	query.ToStream(myConnection.GetOutgoingMessage());
}

void QVH_AccountProxy::AddProfile(const char* anEmail, const char16_t* aPassword, const char16_t* aProfileName)
{
	QVH_NEW_QUERY(query, AP::QUERY_EDIT_PROFILE);
	query.myOperationCode = AP::OPERATION_ADD;
	query.myProfileName.Assign(aProfileName);
	query.myEmail.Assign(anEmail);
	query.myPassword.Assign(aPassword);
	query.ToStream(myConnection.GetOutgoingMessage());
}

void QVH_AccountProxy::DeleteProfile(const char* anEmail, const char16_t* aPassword, u32 aProfileId)
{
	QVH_NEW_QUERY(query, AP::QUERY_EDIT_PROFILE);
	query.myOperationCode = AP::OPERATION_DELETE;
	query.myProfileId = aProfileId;
	query.myEmail.Assign(anEmail);
	query.myPassword.Assign(aPassword);
	query.ToStream(myConnection.GetOutgoingMessage());
}

bool QVH_AccountProxy::RefreshCredentials()
{
	if (!myValidCredentialsFlag)
		return false;
	QVH_NEW_QUERY(query, AP::QUERY_REFRESH_CREDENTIALS);
	query.myToken = myToken;
	query.ToStream(myConnection.GetOutgoingMessage());
	return true;
}

void QVH_AccountProxy::Logout()
{
	QVH_NEW_QUERY(query, AP::QUERY_LOGOUT);
	query.myToken = myToken;
	query.ToStream(myConnection.GetOutgoingMessage());
}

#undef QVH_NEW_QUERY

void QVH_AccountProxy::UpdateService()
{
	if (myValidCredentialsFlag && myRefreshDueFlag
		&& QVH_Clock::IsEarlier(myRefreshTime, QVH_Clock::Get().GetMilliseconds()))
	{
		myRefreshDueFlag = false;
		myRefreshTime = 0xFFFFFFFFu;
		RefreshCredentials();
	}
}

void QVH_AccountProxy::PrivTakeToken(const QVH_AuthToken& aToken, u32 anInterval)
{
	myToken = aToken;
	u32 interval = anInterval < MIN_REFRESH_INTERVAL ? MIN_REFRESH_INTERVAL
		: anInterval > MAX_REFRESH_INTERVAL           ? MAX_REFRESH_INTERVAL
													  : anInterval;
	myRefreshTime = QVH_Clock::Get().GetMilliseconds() + interval * 1000;
	myRefreshDueFlag = true;
	PrivSaveCredentials(myToken);
}

bool QVH_AccountProxy::HandleMessage(QN_ReadMessage& aMessage, u16 aMessageNumber)
{
	AP::Response answer(aMessageNumber, myInstallationKeyId, myCipher, &myKeyManager);
	if (!answer.FromStream(aMessage))
	{
		switch (answer.myStatus)
		{
			case AP::STATUS_MAINTENANCE:
				for (QVH_IAccountProxyCallbacks* callbacks : QC_GrowingArray<QVH_IAccountProxyCallbacks*>(myCallbacks))
					callbacks->OnVornholdMaintenance();
				return true;
			case AP::STATUS_WRONG_VERSION:
				for (QVH_IAccountProxyCallbacks* callbacks : QC_GrowingArray<QVH_IAccountProxyCallbacks*>(myCallbacks))
					callbacks->OnIncorrectProtocolVersion(answer.myVersionValues[0], answer.myVersionValues[1],
						answer.myVersionTexts[0].GetText(), answer.myVersionTexts[1].GetText());
				return false;
			case AP::STATUS_UNDECIPHERABLE:
				return true;
			default:
				QC_ERROR("Could not read response. ");
				return false;
		}
	}
	if (answer.myStatus == AP::STATUS_UNDECIPHERABLE)
	{
		myLoggedInFlag = false;
		myAnsweredFlag = true;
		return true;
	}
	// A copy: a callback may remove itself.
	QC_GrowingArray<QVH_IAccountProxyCallbacks*> callbacks(myCallbacks);
	switch (aMessageNumber)
	{
		case AP::ANSWER_LOGIN:
			if (answer.mySuccess)
			{
				myLoggedInFlag = true;
				myAnsweredFlag = true;
				myValidCredentialsFlag = true;
				PrivTakeToken(answer.myToken, answer.myRefreshInterval);
				answer.myProfile.myOnlineStatus = 1;
				myAccountState = ACCOUNT_LOGGED_IN;
			}
			for (QVH_IAccountProxyCallbacks* each : callbacks)
				each->OnLoginResponse(answer);
			break;
		case AP::ANSWER_CREATE_ACCOUNT:
			for (QVH_IAccountProxyCallbacks* each : callbacks)
				each->OnCreateAccountResponse(answer);
			break;
		case AP::ANSWER_PREPARE_CREATE_ACCOUNT:
			for (QVH_IAccountProxyCallbacks* each : callbacks)
				each->OnPrepareCreateAccountResponse(answer);
			break;
		case AP::ANSWER_REFRESH_CREDENTIALS:
			if (answer.myStatus == AP::STATUS_SERVICE_ERROR)
			{
				myValidCredentialsFlag = false;
				myRefreshDueFlag = false;
				for (QVH_IAccountProxyCallbacks* each : callbacks)
					each->OnFatalVornholdError();
				break;
			}
			PrivTakeToken(answer.myToken, answer.myRefreshInterval);
			for (QVH_IAccountProxyCallbacks* each : callbacks)
				each->OnCredentialsResponse(answer);
			break;
		case AP::ANSWER_LOGOUT:
			myValidCredentialsFlag = false;
			myRefreshDueFlag = false;
			DeleteCredentials();
			myConnection.CloseConnection();
			myPendingOperation = 0;
			myAccountState = 0;
			if (callbacks.Count() > 0)
				callbacks[0]->OnLogoutAccountResponse(answer);
			return true;
		case AP::ANSWER_PROFILES:
			for (QVH_IAccountProxyCallbacks* each : callbacks)
				each->OnRetrieveProfiles(answer);
			break;
		default:
			QC_LOG("Got not supported reponse: %u", u32(aMessageNumber));
			break;
	}
	return true;
}

void QVH_AccountProxy::SetComputerName(const char* aName)
{
	ourComputerNameSetFlag = aName != nullptr;
	ourComputerName.Assign(aName);
}

bool QVH_AccountProxy::GetLeasePath(QC_StaticString<1024>& aPathOut)
{
	const char* runtime = QF_UserFolders::GetAbsoluteVariable("XDG_RUNTIME_DIR");
	QC_Str<char> folder;
	if (runtime)
		folder = runtime;
	else if (QF_UserFolders::GetCacheFolder("online", folder))
	{
		QC_Str<char> probe = folder;
		probe += "/x";
		QF_File::CreateFolderOf(probe.GetText());
	}
	else
		return false;
	aPathOut.Format("%s/%s", folder.GetText(), LEASE_NAME);
	return true;
}

void QVH_AccountProxy::DeleteCredentials()
{
	QC_StaticString<1024> path;
	if (GetLeasePath(path))
		::unlink(path.GetText());
}

void QVH_AccountProxy::PrivSaveCredentials(const QVH_AuthToken& aToken)
{
	QC_StaticString<1024> path;
	if (!GetLeasePath(path))
		return;
	QC_StaticString<1024> temporary;
	temporary.Format("%s.XXXXXX", path.GetText());
	// mkstemp makes the file anew (never through a link), mode 0600.
	int file = ::mkstemp(temporary.GetBuffer());
	if (file < 0)
	{
		QC_ERROR("COULD NOT OPEN LEASEFILE FOR WRITING");
		return;
	}
	u8 lease[LEASE_FILE_SIZE];
	std::memcpy(lease, LEASE_MAGIC, sizeof(LEASE_MAGIC));
	u64 now = u64(QVH_Clock::Get().GetSeconds());
	QC_StoreU32LE(lease + 4, u32(now));
	QC_StoreU32LE(lease + 8, u32(now >> 32));
	u8 (&image)[QVH_AuthToken::IMAGE_SIZE] = *reinterpret_cast<u8(*)[QVH_AuthToken::IMAGE_SIZE]>(lease + LEASE_IMAGE_OFFSET);
	aToken.ToImage(image);
	QVH_BlockTEA cipher;
	KeyLeaseCipher(cipher);
	cipher.Encrypt(image, QVH_AuthToken::IMAGE_SIZE);
	bool goodFlag = ::fchmod(file, 0600) == 0 && WriteAll(file, lease, sizeof(lease));
	goodFlag = ::close(file) == 0 && goodFlag;
	Wipe(lease, sizeof(lease));
	if (!goodFlag || ::rename(temporary.GetText(), path.GetText()) != 0)
	{
		QC_ERROR("COULD NOT OPEN LEASEFILE FOR WRITING");
		::unlink(temporary.GetText());
	}
}

void QVH_AccountProxy::PrivGetOldCredentials(bool& aFoundOut, QVH_AuthToken& aTokenOut)
{
	aFoundOut = false;
	QC_LOG("Searching for old credentials");
	QC_StaticString<1024> path;
	if (!GetLeasePath(path))
	{
		QC_LOG("Could not find credentials dir");
		return;
	}
	u8 lease[LEASE_FILE_SIZE + 1];
	s32 size = ReadLease(path.GetText(), lease, sizeof(lease));
	if (size < 0)
	{
		QC_LOG("old credentials not found");
		return;
	}
	if (size >= 12 && std::memcmp(lease, LEASE_MAGIC, sizeof(LEASE_MAGIC)) == 0)
	{
		QC_LOG("reading file");
		s64 written = s64(u64(QC_LoadU32LE(lease + 4)) | u64(QC_LoadU32LE(lease + 8)) << 32);
		s64 now = QVH_Clock::Get().GetSeconds();
		if (written >= now || now - written >= LEASE_LIFETIME)
			QC_LOG("credentials are too old");
		else if (size == s32(LEASE_FILE_SIZE))
		{
			QC_LOG("deciphering");
			u8 (&image)[QVH_AuthToken::IMAGE_SIZE] =
				*reinterpret_cast<u8(*)[QVH_AuthToken::IMAGE_SIZE]>(lease + LEASE_IMAGE_OFFSET);
			QVH_BlockTEA cipher;
			KeyLeaseCipher(cipher);
			cipher.Decrypt(image, QVH_AuthToken::IMAGE_SIZE);
			QVH_AuthToken token;
			if (token.FromImage(image) && token.myHash.myAlgorithm == cipher.GetIdentifier())
			{
				QC_LOG("got ok credentials");
				aTokenOut = token;
				aFoundOut = true;
			}
			else
				QC_LOG("Could not decipher credentials");
		}
	}
	Wipe(lease, sizeof(lease));
	if (!aFoundOut)
	{
		QC_LOG("deleting credentials");
		::unlink(path.GetText());
	}
}

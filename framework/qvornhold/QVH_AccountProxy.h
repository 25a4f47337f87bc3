// The client side of the account service: builds the account queries
// (QVH_AccountProtocol) into the master connection's outgoing message, reads
// the answers 1-20, keeps the authentication token of the logged-in account
// and refreshes it before it expires, and hands every answer to its
// callbacks (QVH_IAccountProxyCallbacks, not owned, in the order added).
//
// The token is also kept for ten minutes in the lease file "vornholdlease.dat"
// in $XDG_RUNTIME_DIR (else the user's cache folder), so that a login soon
// after the last presents it again. The file is the user's alone (mode 0600),
// written to a temporary name and renamed, never opened through a link:
//
//   offset  size  field
//   0       4     "btor"
//   4       8     time of writing, s64 seconds since 1970, little-endian
//   12      208   the token's image (QVH_AuthToken.h), enciphered with Block
//                 TEA keyed with the computer's name (up to 62 characters;
//                 the pass phrase setting when there is none)
//
// A lease older than 600 s, from the future, or not decipherable is deleted.
// Registers itself on the master connection for the numbers 1-20 while it
// lives. Main thread only; passwords and tokens are never logged.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_StaticString.h"
#include "QVH_AuthToken.h"
#include "QVH_IMasterService.h"
#include "QVH_SingleKeyManager.h"

class QVH_BlockTEA;
class QVH_IAccountProxyCallbacks;
class QVH_MasterConnection;

class QVH_AccountProxy : public QVH_IMasterService
{
public:
	static constexpr u32 LEASE_FILE_SIZE = 220;
	static constexpr s64 LEASE_LIFETIME = 600;
	// Refresh intervals from the service are held to this range (seconds).
	static constexpr u32 MIN_REFRESH_INTERVAL = 60;
	static constexpr u32 MAX_REFRESH_INTERVAL = 86400;

	// The installation key (text up to 13 characters, id) from the settings.
	explicit QVH_AccountProxy(QVH_MasterConnection& aConnection);
	~QVH_AccountProxy() override;
	QVH_AccountProxy(const QVH_AccountProxy&) = delete;
	QVH_AccountProxy& operator=(const QVH_AccountProxy&) = delete;

	void Login(const char* anEmail, const char16_t* aPassword, u32 aProfileId);
	void PrepareCreateAccount();
	void CreateAccount(const char* anEmail, const char16_t* aPassword, const char* aCountryCode, bool aFirstFlag,
		bool aSecondFlag);
	void RetrieveProfiles(const char* anEmail, const char16_t* aPassword);
	void AddProfile(const char* anEmail, const char16_t* aPassword, const char16_t* aProfileName);
	void DeleteProfile(const char* anEmail, const char16_t* aPassword, u32 aProfileId);
	// Sends the token; false (nothing sent) without valid credentials.
	bool RefreshCredentials();
	// Logs the account out with its token.
	void Logout();

	bool HandleMessage(QN_ReadMessage& aMessage, u16 aMessageNumber) override;
	// Sends the credentials refresh once its time has come.
	void UpdateService() override;

	void AddCallbacks(QVH_IAccountProxyCallbacks* aCallbacks);
	void RemoveCallbacks(QVH_IAccountProxyCallbacks* aCallbacks);

	bool IsLoggedIn() const { return myLoggedInFlag; }
	bool HasValidCredentials() const { return myValidCredentialsFlag; }
	const QVH_AuthToken& GetToken() const { return myToken; }
	// Milliseconds (QVH_Clock) of the next refresh; false when none is due.
	bool GetRefreshTime(u32& aTimeOut) const;

	// The lease file's path; false when there is no folder for it.
	static bool GetLeasePath(QC_StaticString<1024>& aPathOut);
	static void DeleteCredentials();
	// The computer name the lease is keyed with; null: the system's.
	static void SetComputerName(const char* aName);

private:
	void PrivTakeToken(const QVH_AuthToken& aToken, u32 anInterval);
	void PrivSaveCredentials(const QVH_AuthToken& aToken);
	void PrivGetOldCredentials(bool& aFoundOut, QVH_AuthToken& aTokenOut);

	QC_StaticString<16> myInstallationKeyText;
	u32 myInstallationKeyId;
	bool myLoggedInFlag;
	bool myAnsweredFlag;
	bool myValidCredentialsFlag;
	QVH_SingleKeyManager myKeyManager;
	QVH_BlockTEA* myCipher;
	QVH_AuthToken myToken;
	u32 myRefreshTime;
	bool myRefreshDueFlag;
	u32 myAccountState;
	u32 myPendingOperation;
	QC_GrowingArray<QVH_IAccountProxyCallbacks*> myCallbacks;
	QVH_MasterConnection& myConnection;
};

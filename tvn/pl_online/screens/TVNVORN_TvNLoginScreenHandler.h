// TVNVORN_TvNLoginScreenHandler: the first screen of the online session, GUI
// "New_TvN_Login_WIP". The player types an e-mail address and a password,
// may keep them in the user profile for the next start, logs in, lists the
// account's profiles, opens the account creation or asks for a password
// reminder. Above the inputs the information list shows the service's
// status text, fetched over HTTP from a primary address and, when that
// fails, once per program run from a secondary one. It asks once per user
// whether to play the tutorial, offers the patch of an outdated client and
// runs the benchmark the session asks for after a logout.
//
// The tutorial's question, asked when the screen shows, is withdrawn when
// the screen goes unanswered.
//
// Made once by the session (GetInstance while it lives). Login errors are
// the session's to show; it calls EnableInputs when the screen's inputs may
// be used again.
//
// Outside input: the status text is at most 65,536 bytes of the server's,
// decoded over the bytes held only (UTF-16 little-endian after FF FE, an odd
// last byte dropped; otherwise 8-bit), cut at the first NUL, its markup and
// control characters removed (TVNVORN_WebText) and its line breaks made
// blanks before it is shown. The e-mail address goes
// into the reminder page's address percent-encoded (all but A-Z a-z 0-9
// - . _ ~). The password is never logged.
//
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QN_NetRequester.h"
#include "TVNVORN_GenericQuestion.h"

#include <string>
#include <vector>

class PLVORN_Client;
class QG_Button;
class QG_CheckBox;
class QG_TextInput;
class QG_TextList;
class QG_Widget;
struct TVNVORN_LoginLinks;

class TVNVORN_TvNLoginScreenHandler : public QG_Handler,
									  public TVNVORN_GenericQuestion::GenericQuestionListener,
									  public QN_INetHandler
{
public:
	enum : u32
	{
		STATUS_BUFFER_SIZE = 65536,
		EMAIL_LENGTH = 62,
		// The e-mail the service takes (8-bit, at most 63 characters) and the
		// password (at most 15).
		EMAIL_SEND_LENGTH = 63,
		PASSWORD_LENGTH = 15,
	};
	enum Question : s32
	{
		QUESTION_NONE = 0,
		QUESTION_PASSWORD_REMINDER = 1,
		QUESTION_TUTORIAL = 2,
		QUESTION_PATCH = 3,
	};

	// aLinks may be null (no profile, no requester, ...); it must outlive
	// the screen.
	TVNVORN_TvNLoginScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const TVNVORN_LoginLinks* aLinks);
	// Withdraws its waiting questions; its status request goes with it.
	~TVNVORN_TvNLoginScreenHandler() override;

	static TVNVORN_TvNLoginScreenHandler* GetInstance() { return ourInstance; }

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	void OnLoginButton();
	void StartStatusTextRequest();
	void QueryDownloadPatch(u32 aFirst, u32 aSecond, const char* aPatchList, const char* aSponsorText);
	void StoreCredentials();
	void EnableInputs();
	// The inputs' texts (empty before the widgets are found).
	const char16_t* GetEmail() const;
	const char16_t* GetPassword() const;
	// The e-mail address as the service takes it: the low byte of each of
	// at most 63 characters.
	std::string GetNarrowEmail() const;
	// The password cut to 15 characters.
	std::u16string GetShortPassword() const;

	// The session's requests: a login with aProfileId at the next update
	// (a profile chosen or an account made), the benchmark after a logout.
	void RequestLogin(u32 aProfileId);
	// A start without a window: the next update logs in with anEmail and
	// aPassword (copied; the password wiped once used), or with the inputs'
	// texts (the profile's saved log-in) when anEmail is empty; with no
	// e-mail address or no password it logs that and logs in nowhere.
	void RequestLoginWith(const char16_t* anEmail, const char16_t* aPassword);
	void RequestBenchmark() { myBenchmarkPendingFlag = true; }
	void SetEmailAndPassword(const char16_t* anEmail, const char16_t* aPassword);

	// QN_INetHandler
	bool ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength) override;
	void RequestFailed(s32 aCode) override;
	void RequestComplete() override;
	// GenericQuestionListener
	void OnQuestionResponse(s32 aKind) override;

	const std::u16string& GetStatusText() const { return myStatusText; }
	Question GetPendingQuestion() const { return myPendingQuestion; }
	bool IsLoginInProgress() const { return myLoginInProgressFlag; }
	u32 GetReceivedCount() const { return myReceivedCount; }

	// The shown form of a status response of aCount bytes (see above).
	static std::u16string DecodeStatusText(const u8* aBytes, u32 aCount);
	// aText with every character but A-Z a-z 0-9 - . _ ~ as %XX of its UTF-8
	// bytes.
	static std::string PercentEncode(const char16_t* aText);
	// An address without "://" gets "http://" in front.
	static std::string WithScheme(const std::string& anAddress);
	// The fallback to the secondary address is taken once per program run.
	static void ResetFallbackForTests() { ourFallbackUsedFlag = false; }

private:
	bool PrivInit();
	void PrivRequestStatus(const char* aKey);
	void PrivShowStatusText();
	void PrivSetInputStates(s32 aState);
	void PrivOpenBanner();
	void PrivLoginWithPending();
	void PrivAsk(Question aQuestion, const char16_t* aHeadline, const char16_t* aMessage);
	const char16_t* PrivText(const char* aKey) const;
	bool PrivPressed(const QG_Event& anEvent, const QG_Widget* aWidget) const;

	PLVORN_Client* mySession;
	const TVNVORN_LoginLinks* myLinks;
	QG_TextInput* myEmailInput = nullptr;
	QG_TextInput* myPasswordInput = nullptr;
	QG_Button* myLoginButton = nullptr;
	QG_Button* myCreateAccountButton = nullptr;
	QG_Button* myPasswordReminderButton = nullptr;
	QG_Button* myProfileButton = nullptr;
	QG_CheckBox* mySaveCheckBox = nullptr;
	QG_TextList* myInformationList = nullptr;
	QG_Widget* myBannerPlate = nullptr;
	bool myWidgetsReadyFlag = false;
	bool myLoginInProgressFlag = false;
	bool myLoginRequestedFlag = false;
	bool myBenchmarkPendingFlag = false;
	bool myLoginWithPendingFlag = false;
	u32 myChosenProfileId = 0;
	std::u16string myLoginWithEmail;
	std::u16string myLoginWithPassword;
	std::u16string myStatusText;
	std::vector<u8> myReceiveBuffer;
	u32 myReceivedCount = 0;
	Question myPendingQuestion = QUESTION_NONE;
	// The patch offer, kept until the answer.
	u32 myPatchValues[2] = {};
	std::string myPatchList;
	std::string mySponsorText;

	static TVNVORN_TvNLoginScreenHandler* ourInstance;
	static bool ourFallbackUsedFlag;
};

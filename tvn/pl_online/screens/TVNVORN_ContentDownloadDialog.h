// TVNVORN_ContentDownloadDialog: the patch download of a client the account
// service found too old (GUI "VornholdPatchDownloadScreen_WIP", opened by the
// login screen's patch question). It downloads the patch list from the
// service's web host, picks the patch that starts at the running protocol
// version for the user's language, shows the sponsor text and picture,
// downloads the patch into "<content download folder>patches/" (resuming an
// earlier part 16,384 bytes before its end), shows progress, speed and time
// left, and at the end offers to install it.
//
// Patch list: lines split at line feeds, "#" starts a comment; each other
// line "<language> <from version> <to version> <address> [<digest>]" (at most
// 15, -, -, 256 characters); lines with fewer than four fields are passed
// over. Of the lines of the language (exact) that start at the version, the
// largest step wins, ties drawn at random. The optional fifth field is the
// patch's Tiger digest, 48 hexadecimal digits.
//
// Downloaded code is never run unchecked: the patch is written mode 0600,
// never executable, and Install hands it to the session
// (PLVORN_Client::ForcePatchInstallation) with its listed digest; the
// program starts it after it quits only when the list gave a digest and the
// file matches it (PLVORN_Client::IsPendingPatchProven), otherwise the
// patch is kept and reported. File names are the address's text after its
// last '/' as TVNVORN_SafeDownloadName accepts them; a leftover temporary
// file of the patch list or the sponsor picture is deleted, not resumed; a
// transfer that fails (a server that ignores the range included) deletes
// its temporary file, so the retry starts at 0.
//
// States: 0 request the list, 1 list requested, 2 request the sponsor text,
// 3 sponsor text requested, 4 request the sponsor picture, 5 picture
// requested, 6 request the patch, 7 patch running, complete or handed over,
// 9 failed. One instance, made by the session with its screens; main
// thread only (the transfers run on the shared requester, which the dialog
// updates while its GUI is active).
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QN_NetRequester.h"

#include <cstdio>
#include <string>
#include <vector>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_ProgressBar;
class QG_TextLabel;
class QG_TextList;
class QG_Widget;

// The file name of a download address: its text after the last '/', when
// it holds only [A-Za-z0-9._-], does not start with '.' and has 1 to 200
// bytes; empty otherwise.
std::string TVNVORN_SafeDownloadName(const char* anAddress);

class TVNVORN_ContentDownloadDialog : public QG_Handler, public QN_INetHandler
{
public:
	static constexpr s64 RESUME_OVERLAP = 16384;
	static constexpr u32 STATUS_INTERVAL_MS = 2500;
	static constexpr u32 SPONSOR_TEXT_CAPACITY = 262144;
	static constexpr s32 MAX_RETRIES = 3;
	enum : u32
	{
		STATE_START = 0,
		STATE_LIST_REQUESTED = 1,
		STATE_PATCH_CHOSEN = 2,
		STATE_TEXT_REQUESTED = 3,
		STATE_PICTURE = 4,
		STATE_PICTURE_REQUESTED = 5,
		STATE_PATCH = 6,
		STATE_PATCH_RUNNING = 7,
		STATE_FAILED = 9,
	};

	struct Candidate
	{
		std::string myAddress;
		// Upper-case hex, empty when the line gave none.
		std::string myDigest;
	};

	TVNVORN_ContentDownloadDialog(QG_Manager* aManager, const Ice* aTexts, PLVORN_Client* aSession);
	~TVNVORN_ContentDownloadDialog() override;

	static TVNVORN_ContentDownloadDialog* GetInstance() { return ourInstance; }

	// The lines of aList with the largest step from aVersion for aLanguage.
	static std::vector<Candidate> FindPatches(const std::string& aList, const char* aLanguage, u32 aVersion);
	// "<content download folder><aFolder><file name>.tmp" and the map file
	// "<content download folder>maps/<file name>"; empty without a safe name.
	static std::string GetContentDownloadTempPath(const char* anAddress, const char* aFolder);
	static std::string GetContentDownloadMapPath(const char* anAddress);
	// The upper-case hex Tiger digest of a file; empty when it cannot be
	// read.
	static std::string DigestOfFile(const char* aPath);

	// The login screen's set-up: the list and sponsor addresses, then the
	// GUI.
	void Start(const char* aPatchList, const char* aSponsorText);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	bool ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength) override;
	void RequestFailed(s32 aCode) override;
	void RequestComplete() override;

	u32 GetState() const { return myState; }
	bool IsFinished() const { return myFinishedFlag; }
	const Candidate& GetChosen() const { return myChosen; }
	s64 GetPosition() const { return myPosition; }
	s32 GetRetryCount() const { return myRetryCount; }

private:
	const char16_t* PrivText(const char* aKey) const;
	void PrivGet(const std::string& anAddress, s64 anOffset);
	void PrivCloseFile();
	void PrivProgress(s32 aByteCount);
	void PrivShowSponsorText(const std::vector<u8>& aBytes);
	void PrivInstall(const std::string& aPatchPath);
	std::string PrivPatchPath() const;

	const Ice* myTexts;
	PLVORN_Client* mySession;
	std::string myPatchList;
	std::string mySponsorText;
	QG_TextLabel* myStatus = nullptr;
	QG_Button* myButton = nullptr;
	QG_ProgressBar* myProgress = nullptr;
	QG_TextList* mySponsorList = nullptr;
	QG_Widget* myBannerPlate = nullptr;
	u32 myState = STATE_START;
	s64 myExpected = 0;
	s64 myPosition = 0;
	s64 myReceived = 0;
	FILE* myFile = nullptr;
	std::vector<char> myWriteBuffer;
	bool myInitialisedFlag = false;
	QN_NetRequester* myRequester = nullptr;
	u32 myTransferStartMs = 0;
	std::u16string myStatusTemplate;
	std::string myTemporaryPath;
	std::string myCurrentAddress;
	Candidate myChosen;
	bool myFinishedFlag = false;
	s32 myRetryCount = 0;

	static TVNVORN_ContentDownloadDialog* ourInstance;
	// Shared by every download of the process.
	static u32 ourLastProgressMs;
	static u32 ourBytesSinceProgress;
	static f32 ourSmoothedSpeed;
	static u32 ourSecondsLeft;
	static std::u16string ourCancelCaption;
};

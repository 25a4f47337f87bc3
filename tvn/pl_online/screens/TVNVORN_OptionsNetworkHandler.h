// TVNVORN_OptionsScreenHandler::NetworkOptionsHandler: the network tab of
// the online options (GUI "Vornhold_Options_NETWORK_WIP"): the connection
// and download settings, and the downloads of the maps the service offers
// (messages 114 to 117). Every offered map that is not installed becomes an
// ItemToDownload; once the user agreed and accepted the content terms, the
// items are fetched one at a time over HTTP into
// "<content download folder>maps/", resumed 16,384 bytes before the end of
// an earlier part, then mounted, proven and listed.
//
// Downloaded names and archives come from outside:
//   - the file name is the address's text after its last '/', only
//     [A-Za-z0-9._-], no leading '.', at most 200 bytes and longer than its
//     four-character extension; anything else fails the item;
//   - the archive is mounted only when the map it holds has the offered map
//     hash (TVNO_ContentArchives::MountDownloadedMap); otherwise the file is
//     deleted and the item fails;
//   - a transfer that fails (a server that ignores the range included)
//     deletes its temporary file, so the next try starts at 0.
//
// Item states: 0 new, 1 not on disk (waits for consent), 2 skipped, 3
// waiting, 4 downloading, 5 paused, 6 completed, 7 failed, 8 waiting for a
// further address. Main thread only; the transfers run on the session's
// shared requester, which the session updates.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QN_NetRequester.h"
#include "QVH_IOptionalContentsListener.h"
#include "TVNVORN_GenericQuestion.h"
#include "TVNVORN_ILicenceListener.h"
#include "TVNVORN_OptionsScreenHandler.h"
#include "TVNVORN_QuestionYesNo.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class QG_Button;
class QG_ComboBox;
class QG_MultiColumnTextList;
class QVH_OptionalContent;

class TVNVORN_OptionsScreenHandler::NetworkOptionsHandler : public QG_Handler,
															 public QVH_IOptionalContentsListener,
															 public QG_IHideableScreen,
															 public TVNVORN_GenericQuestion::GenericQuestionListener,
															 public TVNVORN_QuestionYesNo::QuestionListener,
															 public TVNVORN_ILicenceListener
{
public:
	static constexpr s64 RESUME_OVERLAP = 16384;
	static constexpr u32 MAX_FILE_NAME = 200;
	static constexpr u32 LOG_INTERVAL_MS = 1000;

	enum State : u32
	{
		STATE_NEW = 0,
		STATE_NOT_ON_DISK = 1,
		STATE_SKIPPED = 2,
		STATE_WAITING = 3,
		STATE_DOWNLOADING = 4,
		STATE_PAUSED = 5,
		STATE_COMPLETED = 6,
		STATE_FAILED = 7,
		STATE_WAITING_FOR_ADDRESS = 8,
	};

	class ItemToDownload : public QN_INetHandler
	{
	public:
		ItemToDownload(NetworkOptionsHandler& aTab, const QVH_OptionalContent& aContent);
		~ItemToDownload() override;

		// Final file: 6 (not empty) or 2 (empty); else temporary file: 3;
		// else aNeitherState.
		void Classify(u32 aNeitherState);
		bool StartDownload();
		void Pause();
		// The final and temporary paths; false when the address gives no
		// acceptable file name.
		bool GetPaths(std::string& aFinalOut, std::string& aTemporaryOut) const;

		bool ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength) override;
		void RequestFailed(s32 aCode) override;
		void RequestComplete() override;

		u64 myMapHash = 0;
		QC_StaticString<256> myName;
		QC_StaticString<256> myAddress;
		std::string myTemporaryPath;
		u32 myMirrorId = 0;
		u32 myState = STATE_NEW;
		bool myRetriedFlag = false;
		std::vector<u32> myTriedMirrors;
		FILE* myFile = nullptr;
		s64 myReceived = 0;
		s64 myTotal = 0;
		// The offset the running transfer started at.
		s64 myResumeOffset = 0;

	private:
		void PrivClose();
		bool PrivMountMap(const std::string& aFinalPath);

		NetworkOptionsHandler& myTab;
	};

	NetworkOptionsHandler(QG_Manager* aManager, TVNVORN_OptionsScreenHandler& aFrame);
	~NetworkOptionsHandler() override;

	// The file name of a download address (TVNVORN_SafeDownloadName) when it
	// is longer than its extension, else empty.
	static std::string FileNameOfAddress(const char* anAddress);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	void Hide(bool aHideFlag) override;

	// The download setting as the record has it now; the paused flag cleared.
	void TakeDownloadSetting();
	// Loading a match (aLoadingFlag, download setting 1 or less) or a lost
	// connection: every running transfer stops, its item paused.
	void Pause(bool aLoadingFlag);

	// QVH_IOptionalContentsListener
	void ReceiveOptionalContents(const QC_HybridArray<QVH_OptionalContent, 4>& aContents) override;
	void ReceiveOptionalContentsRetry(const QVH_OptionalContent& aContent) override;
	// The reset question (GenericQuestionListener)
	void OnQuestionResponse(s32 aKind) override;
	// The consent question (QuestionYesNo)
	void OnQuestionResponse(s32 anAnswer, uintptr_t aUserValue) override;
	// The content terms
	void LicenceResult(u32 aResult) override;

	const std::vector<std::unique_ptr<ItemToDownload>>& GetItems() const { return myItems; }
	bool IsPaused() const { return myPausedFlag; }
	QN_NetRequester* GetRequester() const { return myRequester; }
	// The session's language code, "EN" without a session.
	static const char* GetLanguageCode();

private:
	bool PrivInit();
	void PrivQueueStep();
	void PrivRefreshLog(bool aNowFlag);
	void PrivSkipAll();
	void PrivShowInformation(const char16_t* aText);

	TVNVORN_OptionsScreenHandler& myFrame;
	QG_ComboBox* myDownloads = nullptr;
	QG_ComboBox* myConnection = nullptr;
	QG_MultiColumnTextList* myLog = nullptr;
	QG_Widget* myHiddenWidgets[4] = {};
	QG_Button* myDefaultButton = nullptr;
	bool myInitialisedFlag = false;
	bool myPausedFlag = false;
	u32 myDownloadSetting = 1;
	bool myAskedFlag = false;
	bool myAcceptedFlag = false;
	bool myDoneFlag = false;
	std::vector<std::unique_ptr<ItemToDownload>> myItems;
	u32 myLastLogMs = 0;
	bool myLogShownFlag = false;
	QN_NetRequester* myRequester = nullptr;
};

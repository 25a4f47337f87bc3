// TVNVORN_LicenceScreenHandler: the terms screen (GUI "Licence_WIP"). A pass
// (Start) downloads its texts (terms of service, privacy text) one after the
// other over HTTP, then shows them one at a time in the list
// "myTextList_Licence"; the user accepts ("myButton_Accept", enabled once the
// list is scrolled to its last line) or declines ("myButton_Decline") each.
// The pass's listener hears the result once: accepted, declined, timed out,
// or a text that failed to download. A failed download ends the pass.
//
// A text keeps at most DOCUMENT_CAPACITY bytes (the rest of a longer one is
// dropped) and is shown as TVNVORN_DecodeDownloadedText reads it. One pass
// at a time: a new Start drops the texts and the download of the one before.
//
// Made once by the session (GetInstance while it lives). Downloads run on
// the shared HTTP requester (QN_NetRequester), which its owner updates; the
// time limit reads the online clock (QVH_Clock). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QN_NetRequester.h"

#include <memory>
#include <string>
#include <vector>

class QG_Button;
class QG_TextList;
class TVNVORN_ILicenceListener;

class TVNVORN_LicenceScreenHandler : public QG_Handler, public QN_INetHandler, public QG_IHideableScreen
{
public:
	static constexpr u32 DOCUMENT_CAPACITY = 65536;
	// The pass gives up after this many seconds of calendar time.
	static constexpr s64 TIME_LIMIT_SECONDS = 60000;
	enum : u32
	{
		PHASE_DOWNLOADING = 1,
		PHASE_SHOWING = 2,
	};

	explicit TVNVORN_LicenceScreenHandler(QG_Manager* aManager);
	~TVNVORN_LicenceScreenHandler() override;

	static TVNVORN_LicenceScreenHandler* GetInstance() { return ourInstance; }

	// Begins a pass over the texts at anAddresses, in order, for aListener;
	// the connecting screen shows aConnectingText meanwhile unless it is
	// null.
	void Start(TVNVORN_ILicenceListener* aListener, const std::vector<std::u16string>& anAddresses,
		const char16_t* aConnectingText);

	bool IsRunning() const { return myRunningFlag; }
	u32 GetPhase() const { return myPhase; }
	u32 GetShownIndex() const { return myShownIndex; }
	u32 GetDocumentCount() const { return u32(myDocuments.size()); }
	// The bytes held of document anIndex (tests).
	u32 GetReceivedCount(u32 anIndex) const;

	// QG_Handler
	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	// QG_IHideableScreen: every widget hidden, or shown.
	void Hide(bool aHideFlag) override;
	// QN_INetHandler
	bool ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength) override;
	void RequestFailed(s32 aCode) override;
	void RequestComplete() override;

private:
	struct Document
	{
		u8 myBytes[DOCUMENT_CAPACITY] = {};
		u32 myReceivedCount = 0;
		bool myRequestedFlag = false;
		bool myShownFlag = false;
		std::u16string myAddress;
	};

	bool PrivFindWidgets();
	void PrivForgetWidgets();
	void PrivShowDocument(Document& aDocument);
	// Ends the pass and tells the listener.
	void PrivFinish(u32 aResult);
	void PrivDeactivateConnecting();

	QG_TextList* myTextList = nullptr;
	QG_Button* myAcceptButton = nullptr;
	QG_Button* myDeclineButton = nullptr;
	std::vector<std::unique_ptr<Document>> myDocuments;
	u32 myFetchIndex = 0;
	u32 myShownIndex = 0;
	u32 myPhase = PHASE_DOWNLOADING;
	bool myRunningFlag = false;
	s64 myStartSeconds = 0;
	TVNVORN_ILicenceListener* myListener = nullptr;
	QN_NetRequester* myRequester;

	static TVNVORN_LicenceScreenHandler* ourInstance;
};

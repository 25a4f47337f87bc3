/*
 * Runs the network options tab and downloads the optional maps the service offers. PrivInit
 * requests the list, and ReceiveOptionalContents makes an ItemToDownload for a map that is neither
 * local nor listed yet. Update asks the user, OnQuestionResponse opens the terms, and
 * LicenceResult sets the items waiting. PrivQueueStep then runs one download at a time, while the
 * requester's callbacks write the file and finish or fail the item. The item's myState carries the
 * progress between these steps, and failed items go back to the service for another mirror.
 */
#include "TVNVORN_OptionsNetworkHandler.h"

#include "Ice.h"
#include "PLCO_Directory.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QVH_Clock.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_OptionalContent.h"
#include "TVNO_ContentArchives.h"
#include "TVNO_MapList.h"
#include "TVNVORN_ContentDownloadDialog.h"
#include "TVNVORN_LicenceScreenHandler.h"
#include "TVNVORN_Template.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace
{
	const char* const locNetworkGui = "Vornhold_Options_NETWORK_WIP";

	bool locFileSize(const std::string& aPath, s64& aSizeOut)
	{
		// A folder or other non-regular file counts as missing, and aSizeOut then keeps its old
		// value.
		struct stat status;
		if (stat(aPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
			return false;
		aSizeOut = s64(status.st_size);
		return true;
	}

	const char16_t* locText(const char* aKey)
	{
		// Without a session or a text the result is an empty string rather than null, so callers
		// can append it directly.
		PLVORN_Client* session = PLVORN_Client::GetInstance();
		const char16_t* text = session ? session->GetText(aKey) : nullptr;
		return text ? text : u"";
	}

	std::u16string locWiden(const char* aText)
	{
		std::u16string wide;
		// The cast through u8 stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9 where
		// char is signed.
		for (const char* at = aText; at && *at; ++at)
			wide.push_back(char16_t(u8(*at)));
		return wide;
	}
} // namespace

// --- one map to download -------------------------------------------------------

TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::ItemToDownload::ItemToDownload(
	NetworkOptionsHandler& aTab, const QVH_OptionalContent& aContent)
	: myMapHash(aContent.myMapHash)
	, myMirrorId(aContent.myMirrorId)
	, myTab(aTab)
{
	myName.Assign(aContent.myName.GetText());
	myAddress.Assign(aContent.myAddress.GetText());
}

TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::ItemToDownload::~ItemToDownload()
{
	PrivClose();
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::ItemToDownload::PrivClose()
{
	// The pointer is nulled after closing, so a repeated call does nothing and ReceiveData can
	// tell that no file is open.
	if (myFile)
		std::fclose(myFile);
	myFile = nullptr;
}

bool TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::ItemToDownload::GetPaths(
	std::string& aFinalOut, std::string& aTemporaryOut) const
{
	// On false the outputs are not usable paths, so callers must test the result first. The
	// temporary file lies beside the final one, which lets RequestComplete finish with a plain
	// rename.
	if (FileNameOfAddress(myAddress.GetText()).empty())
		return false;
	aFinalOut = TVNVORN_ContentDownloadDialog::GetContentDownloadMapPath(myAddress.GetText());
	aTemporaryOut = aFinalOut + ".tmp";
	return !aFinalOut.empty();
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::ItemToDownload::Classify(u32 aNeitherState)
{
	// The disk holds the item's history: a final file with content means completed, an empty final
	// file means skipped, and a temporary file of any size means waiting, since LicenceResult
	// creates one on acceptance. With none of these, or no usable path, the caller's aNeitherState
	// applies.
	std::string finalPath, temporaryPath;
	s64 size = 0;
	if (!GetPaths(finalPath, temporaryPath))
		myState = aNeitherState;
	else if (locFileSize(finalPath, size))
		myState = size > 0 ? STATE_COMPLETED : STATE_SKIPPED;
	else if (locFileSize(temporaryPath, size))
		myState = STATE_WAITING;
	else
		myState = aNeitherState;
}

bool TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::ItemToDownload::StartDownload()
{
	std::string finalPath;
	if (!GetPaths(finalPath, myTemporaryPath))
	{
		QC_LOG("The map download address %s names no acceptable file", myAddress.GetText());
		myState = STATE_FAILED;
		return false;
	}
	// The same item may start again after a pause or with another mirror's address, so the
	// counters of the earlier try are reset.
	myState = STATE_DOWNLOADING;
	myReceived = 0;
	myTotal = 0;
	myResumeOffset = 0;
	s64 size = 0;
	PrivClose();
	// The last RESUME_OVERLAP bytes are fetched again and overwritten. If the overlap were 1000, a
	// part of 5000 bytes would resume at 4000; a part no larger than the overlap starts from zero.
	if (locFileSize(myTemporaryPath, size) && size > RESUME_OVERLAP)
	{
		QC_LOG("resuming download of: %s", myTemporaryPath.c_str());
		// This mode keeps the existing bytes and allows writing in the middle; "wb" would empty
		// the file, and append mode would ignore the seek.
		myFile = std::fopen(myTemporaryPath.c_str(), "rb+");
		myResumeOffset = size - RESUME_OVERLAP;
		if (myFile && std::fseek(myFile, long(myResumeOffset), SEEK_SET) != 0)
			PrivClose();
	}
	else
	{
		QC_LOG("starting download of: %s", myTemporaryPath.c_str());
		(void)QF_File::CreateFolderOf(myTemporaryPath.c_str());
		myFile = std::fopen(myTemporaryPath.c_str(), "wb");
	}
	// A failed open and a failed seek both arrive here with a null file.
	if (!myFile)
	{
		myState = STATE_FAILED;
		return false;
	}
	// Bytes kept from the earlier try count as received, so the percentage refers to the whole
	// file.
	myReceived = myResumeOffset;
	if (!QN_NetRequester::Get(myAddress.GetText(), myTab.GetRequester(), this, myResumeOffset))
	{
		PrivClose();
		myState = STATE_FAILED;
		return false;
	}
	return true;
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::ItemToDownload::Pause()
{
	// Other states stay as they are; otherwise a completed or skipped item would become paused and
	// PrivQueueStep would start it.
	if (myState != STATE_DOWNLOADING)
		return;
	// The handler is removed before the file closes, so that no more data is delivered for it. The
	// temporary file stays, and StartDownload continues from it.
	QN_NetRequester::RemoveHandler(myTab.GetRequester(), this);
	PrivClose();
	myState = STATE_PAUSED;
}

bool TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::ItemToDownload::ReceiveData(
	const void* aData, s32 aByteCount, s64 aTotalLength)
{
	if (!myFile || aByteCount < 0)
		return false;
	// The reported length covers the requested remainder. With an offset of 4000 and 6000 bytes to
	// come, myTotal is 10000. A negative length is taken as unknown and leaves myTotal at 0.
	if (myTotal == 0 && aTotalLength >= 0)
		myTotal = aTotalLength + myResumeOffset;
	// A short write, as on a full disk, is reported as failure before the bytes are counted.
	if (aByteCount > 0 && std::fwrite(aData, 1, size_t(aByteCount), myFile) != size_t(aByteCount))
		return false;
	myReceived += aByteCount;
	return true;
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::ItemToDownload::RequestFailed(s32 aCode)
{
	QC_LOG("Failed to fetch file: %s, %s, error: %d", myTemporaryPath.c_str(), myAddress.GetText(), int(aCode));
	PrivClose();
	// The next try starts at 0: a server that ignored the range wrote
	// nothing that lines up.
	(void)QF_File::Delete(myTemporaryPath.c_str());
	// PrivQueueStep picks this state up and asks for another mirror, unless myRetriedFlag marks
	// the failure as final.
	myState = STATE_FAILED;
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::ItemToDownload::RequestComplete()
{
	QC_LOG("Download completed %s, %s", myTemporaryPath.c_str(), myAddress.GetText());
	// fclose writes out buffered bytes, so a write error may first show here; its result decides
	// whether the file counts as complete.
	const bool closedFlag = myFile && std::fclose(myFile) == 0;
	myFile = nullptr;
	myState = STATE_COMPLETED;
	// Drops the four characters of ".tmp" that GetPaths appended: "town.abc.tmp" becomes
	// "town.abc".
	const std::string finalPath = myTemporaryPath.substr(0, myTemporaryPath.size() - 4);
	if (!closedFlag)
	{
		(void)QF_File::Delete(myTemporaryPath.c_str());
		myState = STATE_FAILED;
		return;
	}
	(void)QF_File::Delete(finalPath.c_str());
	// The order matters: the map is mounted from its final path, so a failed rename must skip
	// PrivMountMap.
	if (std::rename(myTemporaryPath.c_str(), finalPath.c_str()) != 0 || !PrivMountMap(finalPath))
		myState = STATE_FAILED;
}

bool TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::ItemToDownload::PrivMountMap(const std::string& aFinalPath)
{
	// The name was checked: at least one character before its extension.
	const std::string fileName = aFinalPath.substr(aFinalPath.find_last_of('/') + 1);
	// For ".../town.abc" the file name is "town.abc" and the map "town", which gives
	// "maps/town/town.ice" below.
	const std::string map = fileName.substr(0, fileName.size() - 4);
	// The file is checked against the offered hash. A mismatch deletes it, because Classify would
	// otherwise count the non-empty final file as completed.
	if (!TVNO_ContentArchives::MountDownloadedMap(aFinalPath.c_str(), myMapHash))
	{
		QC_LOG("The downloaded map %s is not the map offered; it is deleted", aFinalPath.c_str());
		(void)QF_File::Delete(aFinalPath.c_str());
		return false;
	}
	const std::string mapPath = "maps/" + map + "/" + map + ".ice";
	PLVORN_Client* session = PLVORN_Client::GetInstance();
	const TVNVORN_LoginLinks* links = session ? &session->GetLinks() : nullptr;
	// Without a session, its links or the callback the map cannot be registered. The archive stays
	// on disk, but the false result marks the item failed.
	if (!links || !links->myAddMap || !links->myAddMap(mapPath.c_str()))
	{
		QC_LOG("Could not add downloaded misson: %s (%s)", mapPath.c_str(), aFinalPath.c_str());
		return false;
	}
	std::u16string name = locWiden(myName.GetText());
	myTab.PrivShowInformation(
		TVNVORN_FillTemplate(locText("myContentStrings.myMapFinished"), {{u"__REPLACE__", name.c_str()}}).c_str());
	return true;
}

// --- the tab -----------------------------------------------------------------------

TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::NetworkOptionsHandler(
	QG_Manager* aManager, TVNVORN_OptionsScreenHandler& aFrame)
	: QG_Handler(aManager, locNetworkGui)
	, myFrame(aFrame)
{
	myRequester = QN_NetRequester::Create();
}

TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::~NetworkOptionsHandler()
{
	myItems.clear();
	// Ends the listening before this object goes, so that a late reply is not delivered to a
	// destroyed tab.
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->RemoveOptionalContentsListener(this);
	QN_NetRequester::Destroy();
}


const char* TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::GetLanguageCode()
{
	PLVORN_Client* session = PLVORN_Client::GetInstance();
	const char* code = session ? session->GetLanguageCode() : nullptr;
	// A missing session, a null code and an empty code all fall back to English.
	return code && code[0] ? code : "EN";
}

std::string TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::FileNameOfAddress(const char* anAddress)
{
	// The map's name is the file name without its four-character extension:
	// at least one character must be left.
	const std::string name = TVNVORN_SafeDownloadName(anAddress);
	// "town.abc" has eight characters and passes; ".abc" has four, would leave an empty map name
	// and is refused.
	return name.size() > 4 ? name : std::string();
}

bool TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::PrivInit()
{
	// The setup succeeds once; running it again would add the combo box rows twice and repeat the
	// request.
	if (myInitialisedFlag)
		return true;
	if (!myGui)
		return false;
	myDownloads = myGui->GetWidget<QG_ComboBox>("myDropDown_Menu_Downloads", false);
	myConnection = myGui->GetWidget<QG_ComboBox>("myDropDown_Menu_Connection", false);
	myLog = myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumn_Log", false);
	myDefaultButton = myGui->GetWidget<QG_Button>("myButton_Default", false);
	const char* const hidden[4] = {"myButton_Cancel", "myPlate_ButtonBG", "myCheckBox_NatNeg", "myText_NatNeg"};
	for (u32 index = 0; index < 4; ++index)
		myHiddenWidgets[index] = myGui->GetBaseWidget(hidden[index], false);
	// Tested before rows are added or the list is requested, so a failed setup can simply be
	// repeated by the next Activate.
	if (!myDownloads || !myConnection || !myLog || !myDefaultButton || !myHiddenWidgets[0] || !myHiddenWidgets[1]
		|| !myHiddenWidgets[2] || !myHiddenWidgets[3])
	{
		QC_LOG("Could not find all widgets");
		return false;
	}
	// The row order is part of the saved setting, which is the row index plus one: three
	// connection rows mean settings 1 to 3.
	for (const char* key : {"Options.internet1", "Options.internet2", "Options.internet3"})
		myConnection->AddItem(locText(key), 0);
	for (const char* key : {"Options.download2", "Options.download3"})
		myDownloads->AddItem(locText(key), 0);
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->RequestOptionalContents(this, GetLanguageCode());
	for (QG_Widget* widget : myHiddenWidgets)
		widget->SetState(QG_Widget::STATE_HIDDEN);
	myInitialisedFlag = true;
	return true;
}

bool TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::Activate()
{
	if (!PrivInit())
		return false;
	myPausedFlag = false;
	// Settings count from 1 and rows from 0, so a stored 2 selects row 1.
	if (const QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance())
	{
		(void)myDownloads->SetSelectedIndex(s32(options->myDownloadSetting) - 1);
		(void)myConnection->SetSelectedIndex(s32(options->myConnectionSetting) - 1);
	}
	Hide(true);
	return true;
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::Hide(bool aHideFlag)
{
	if (!myGui)
		return;
	// Setting the normal state reaches the permanently hidden widgets too, so they are hidden
	// again afterwards. Their pointers are usable once PrivInit has succeeded.
	myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	if (!aHideFlag && myInitialisedFlag)
		for (QG_Widget* widget : myHiddenWidgets)
			widget->SetState(QG_Widget::STATE_HIDDEN);
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::TakeDownloadSetting()
{
	// Keeps a copy for Pause, which decides by it whether loading interrupts the downloads.
	// Without options the previous copy stays.
	if (const QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance())
		myDownloadSetting = options->myDownloadSetting;
	myPausedFlag = false;
}

bool TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::HandleEvent(QG_Event& anEvent)
{
	QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance();
	if (!myInitialisedFlag || !options)
		return true;
	const bool changedFlag = (anEvent.myFlags & (QG_Event::FLAG_SELECTION_CHANGED | QG_Event::FLAG_PRESS_TAKEN)) != 0;
	if (!changedFlag)
		return true;
	if (anEvent.myWidgetId == myDownloads->GetId() || anEvent.myWidgetId == myConnection->GetId())
	{
		// Both settings are stored whichever box changed. No selection (-1) is raised to 0, so the
		// smallest stored value is 1, and row 1 stores 2.
		options->myDownloadSetting = u32(std::max(0, myDownloads->GetSelectedIndex()) + 1);
		options->myConnectionSetting = u32(std::max(0, myConnection->GetSelectedIndex()) + 1);
		TakeDownloadSetting();
		(void)myFrame.SaveOptions();
	}
	else if (anEvent.myWidgetId == myDefaultButton->GetId() && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
	{
		if (TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance())
		{
			const Ice* text = myFrame.GetGameText();
			questions->Ask(Ice::GetMemberValueLocString(text, "myPopupBoxes.myResetDefaults.myHeadline", Ice::FAIL_SILENT),
				Ice::GetMemberValueLocString(text, "myPopupBoxes.myResetDefaults.myDescription", Ice::FAIL_SILENT),
				Ice::GetMemberValue(text, "myPopupBoxes.myResetDefaults.myIcon", Ice::FAIL_SILENT),
				TVNVORN_GenericQuestion::KIND_YES, TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_NO, this,
				0, true);
		}
	}
	return true;
}

// Answers the question about resetting the defaults; the overload with two parameters answers the
// one about downloading maps.
void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::OnQuestionResponse(s32 aKind)
{
	QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance();
	if (aKind == TVNVORN_GenericQuestion::KIND_YES && options)
		options->ResetNetworkDefaults();
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::Pause(bool aLoadingFlag)
{
	// Loading pauses the downloads at setting 1, while a setting of 2 or more lets them run on. A
	// call without aLoadingFlag pauses them at either setting.
	if (aLoadingFlag && myDownloadSetting > 1)
		return;
	myPausedFlag = true;
	for (const std::unique_ptr<ItemToDownload>& item : myItems)
		item->Pause();
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::ReceiveOptionalContents(
	const QC_HybridArray<QVH_OptionalContent, 4>& aContents)
{
	PLVORN_Client* session = PLVORN_Client::GetInstance();
	const TVNO_MapList* local = session ? session->GetLinks().myLocalMaps : nullptr;
	for (s32 index = 0; index < aContents.Count(); ++index)
	{
		const QVH_OptionalContent& content = aContents[index];
		// The 64-bit hash is passed as its low half, then its high half: 0x1122334455667788 gives
		// 0x55667788 and 0x11223344.
		if (local && local->FindMapByHash(u32(content.myMapHash), u32(content.myMapHash >> 32)))
			continue;
		// A map listed again keeps its existing item, and with it the progress and the mirrors
		// already tried.
		const bool knownFlag = std::any_of(myItems.begin(), myItems.end(),
			[&content](const std::unique_ptr<ItemToDownload>& anItem) { return anItem->myMapHash == content.myMapHash; });
		if (!knownFlag)
			myItems.push_back(std::make_unique<ItemToDownload>(*this, content));
	}
	bool missingFlag = false;
	for (const std::unique_ptr<ItemToDownload>& item : myItems)
	{
		// Items that are waiting, running, paused, completed or failed keep their state. Skipped
		// ones are looked at again, so a map declined earlier can lead to a new question.
		if (item->myState != STATE_NEW && item->myState != STATE_SKIPPED && item->myState != STATE_NOT_ON_DISK)
			continue;
		item->Classify(STATE_NEW);
		missingFlag = missingFlag || item->myState == STATE_NEW;
	}
	// With nothing missing the question counts as asked and settled; a single new item clears the
	// three flags, and Update asks.
	myAskedFlag = myAcceptedFlag = myDoneFlag = !missingFlag;
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::ReceiveOptionalContentsRetry(const QVH_OptionalContent& aContent)
{
	for (const std::unique_ptr<ItemToDownload>& item : myItems)
	{
		// The reply goes to the first item in list order that waits for an address, and the return
		// below ends the search, so one reply serves one item.
		if (item->myState != STATE_WAITING_FOR_ADDRESS)
			continue;
		// A hash of 0 means there is no further mirror; myRetriedFlag then keeps PrivQueueStep
		// from asking again.
		if (aContent.myMapHash != 0)
		{
			item->myMirrorId = aContent.myMirrorId;
			item->myAddress.Assign(aContent.myAddress.GetText());
			item->myName.Assign(aContent.myName.GetText());
			item->myState = STATE_WAITING;
		}
		else
		{
			item->myRetriedFlag = true;
			item->myState = STATE_FAILED;
		}
		return;
	}
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::PrivSkipAll()
{
	for (const std::unique_ptr<ItemToDownload>& item : myItems)
	{
		std::string finalPath, temporaryPath;
		s64 size = 0;
		// A map already on disk with content stays completed. Anything else becomes skipped, a
		// state PrivQueueStep does not start, even if a partial file exists.
		item->myState = item->GetPaths(finalPath, temporaryPath) && locFileSize(finalPath, size) && size > 0
			? STATE_COMPLETED
			: STATE_SKIPPED;
	}
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::OnQuestionResponse(s32 anAnswer, uintptr_t)
{
	if (anAnswer != 1)
	{
		PrivSkipAll();
		return;
	}
	myAcceptedFlag = true;
	TVNVORN_LicenceScreenHandler* terms = TVNVORN_LicenceScreenHandler::GetInstance();
	// The terms cannot be accepted without their screen, so this counts as declining the
	// downloads.
	if (!terms)
	{
		PrivSkipAll();
		return;
	}
	terms->Start(this, {locText("myConnect.myEulaUrl")}, nullptr);
	// The terms' GUI file loads before the options': drawn above the page.
	if (myManager)
		(void)myManager->RaiseGui(terms->GetGuiId());
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::LicenceResult(u32 aResult)
{
	// The terms are hidden whatever the answer was, before the result is acted on.
	if (TVNVORN_LicenceScreenHandler* terms = TVNVORN_LicenceScreenHandler::GetInstance())
		terms->Hide(true);
	if (aResult != RESULT_ACCEPTED)
	{
		PrivSkipAll();
		return;
	}
	PrivShowInformation(locText("myContentStrings.myMapDownloading"));
	myFrame.ShowOptionsAtNetwork();
	for (const std::unique_ptr<ItemToDownload>& item : myItems)
	{
		std::string finalPath, temporaryPath;
		s64 size = 0;
		if (!item->GetPaths(finalPath, temporaryPath))
			item->myState = STATE_FAILED;
		else if (locFileSize(finalPath, size))
			item->myState = size > 0 ? STATE_COMPLETED : STATE_SKIPPED;
		else
		{
			item->myState = STATE_WAITING;
			// An empty temporary file records the consent: Classify later finds it and reports
			// STATE_WAITING instead of a new map. An existing partial file is left alone so that
			// it can be resumed.
			if (!locFileSize(temporaryPath, size))
			{
				(void)QF_File::CreateFolderOf(temporaryPath.c_str());
				if (FILE* file = std::fopen(temporaryPath.c_str(), "wb"))
					std::fclose(file);
			}
		}
	}
	myDoneFlag = true;
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::PrivShowInformation(const char16_t* aText)
{
	if (PLVORN_Client* session = PLVORN_Client::GetInstance())
		session->ShowMessageText(aText, PLVORN_Client::MESSAGE_INFORMATION);
}

bool TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::Update()
{
	if (myItems.empty())
		return true;
	if (!myAskedFlag)
	{
		// Set before asking, because Update keeps running while the question is open and would
		// otherwise ask again.
		myAskedFlag = true;
		if (TVNVORN_QuestionYesNo* questions = TVNVORN_QuestionYesNo::GetInstance())
			questions->Ask(locText("myContentStrings.myMapAvailable"), this, 0, true);
	}
	PrivQueueStep();
	PrivRefreshLog(false);
	return true;
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::PrivQueueStep()
{
	if (myPausedFlag)
		return;
	bool waitingFlag = false;
	for (const std::unique_ptr<ItemToDownload>& item : myItems)
	{
		// The list of tried mirrors grows with each failure: after mirrors 3 and 7 failed, the
		// request names both. The changed state keeps the next step from sending the same request
		// again.
		if (item->myState == STATE_FAILED && !item->myRetriedFlag)
		{
			item->myTriedMirrors.push_back(item->myMirrorId);
			item->myState = STATE_WAITING_FOR_ADDRESS;
			if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
			{
				messaging->RequestOptionalContentsRetry(this, GetLanguageCode(), item->myMapHash, item->myTriedMirrors.data(),
					u32(item->myTriedMirrors.size()));
			}
			else
			{
				// No one to ask: it stays failed.
				item->myRetriedFlag = true;
				item->myState = STATE_FAILED;
			}
		}
		waitingFlag = waitingFlag || item->myState == STATE_WAITING_FOR_ADDRESS;
	}
	// No download starts while a reply about an address is outstanding.
	if (waitingFlag)
		return;
	for (const std::unique_ptr<ItemToDownload>& item : myItems)
	{
		if (item->myState == STATE_NEW)
			item->Classify(STATE_NOT_ON_DISK);
		// One map with neither file on disk holds back the whole queue until the user's answer
		// moves it on, through LicenceResult or PrivSkipAll.
		if (item->myState == STATE_NOT_ON_DISK)
			return;
	}
	for (const std::unique_ptr<ItemToDownload>& item : myItems)
	{
		if (item->myState == STATE_WAITING || item->myState == STATE_PAUSED)
			(void)item->StartDownload();
		// A running download ends the step, which keeps it to one at a time. If the start failed,
		// the loop tries the next item at once, and the failed one is handled by a later step.
		if (item->myState == STATE_DOWNLOADING)
			return;
	}
}

void TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::PrivRefreshLog(bool aNowFlag)
{
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	// The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 it is 32
	// ms. myLogShownFlag lets the first refresh through whatever the clock reads.
	if (!myLog || (!aNowFlag && myLogShownFlag && now - myLastLogMs < LOG_INTERVAL_MS))
		return;
	myLastLogMs = now;
	myLogShownFlag = true;
	// The list is rebuilt from nothing, so the selection is remembered here and restored at the
	// end.
	const s32 selected = myLog->GetSelectedIndex();
	myLog->Clear();
	for (const std::unique_ptr<ItemToDownload>& item : myItems)
	{
		std::u16string row = locWiden(item->myName.GetText());
		// The backslash separates the name from the status text that follows.
		row += u"\\";
		switch (item->myState)
		{
		case STATE_NEW: row += locText("myContentStrings.myMapDLPending"); break;
		case STATE_SKIPPED: row += locText("myContentStrings.myMapDLSkipped"); break;
		case STATE_WAITING:
		case STATE_WAITING_FOR_ADDRESS: row += locText("myContentStrings.myMapDLWaiting"); break;
		case STATE_DOWNLOADING:
			// A total of 0 means the length is not known yet, so the row shows the waiting text
			// instead of dividing by zero. 7500 of 10000 bytes show as 75.00%.
			if (item->myTotal > 0)
			{
				char percent[32];
				std::snprintf(percent, sizeof(percent), "%.2f%%", double(item->myReceived) * 100.0 / double(item->myTotal));
				row += locWiden(percent);
			}
			else
				row += locText("myContentStrings.myMapDLWaiting");
			break;
		case STATE_PAUSED: row += locText("myContentStrings.myMapDLPaused"); break;
		case STATE_COMPLETED: row += locText("myContentStrings.myMapDLCompleted"); break;
		case STATE_FAILED: row += locText("myContentStrings.myMapDLFailed"); break;
		default: break;
		}
		(void)myLog->AddItem(0xFFFFFFFF, 0, row.c_str());
	}
	// The remembered row is limited to the last one in case the list became shorter; -1, no
	// selection, passes through unchanged.
	if (myLog->GetItemCount() > 0)
		(void)myLog->SetSelectedIndex(std::min(selected, myLog->GetItemCount() - 1));
}

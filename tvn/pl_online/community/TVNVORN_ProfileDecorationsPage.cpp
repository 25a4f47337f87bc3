/*
 * Runs a page of decorations, from finding its widgets to opening the pop-up for a pressed plate.
 * The first Activate sets everything up and leaves the page hidden; Hide(false) draws the records
 * and shows the widgets. A derived page fills the records from an answer that PrivIsAwaited
 * accepts, then calls PrivReceived to redraw if the page is visible. Events are acted on after
 * set-up and while the page is shown.
 */
#include "TVNVORN_ProfileDecorationsPage.h"

#include "QC_Debug.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_Widget.h"
#include "QVH_Messaging.h"
#include "TVNVORN_DecorationPopUpScreenHandler.h"
#include "TVNVORN_ProfilePopUpScreenHandler.h"

// aKind is kept by reference, so it has to outlive the page. Its count fixes the number of records
// here, and set-up sizes the plates from that.
TVNVORN_ProfileDecorationsPage::TVNVORN_ProfileDecorationsPage(
	QG_Manager* aManager, const Ice* aData, const Ice* aStrings, const Kind& aKind)
	: QG_Handler(aManager, aKind.myGuiName)
	, myData(aData)
	, myStrings(aStrings)
	, myKind(aKind)
	, myRecords(size_t(aKind.myCount))
{
}

TVNVORN_ProfileDecorationsPage::~TVNVORN_ProfileDecorationsPage() = default;

bool TVNVORN_ProfileDecorationsPage::PrivSetUp()
{
	if (mySetUpFlag)
		return true;
	if (!myGui)
		return false;
	// Assigning afresh lets a set-up that failed midway start again; mySetUpFlag is set at the
	// very end, once no pointer in the plate vectors is null.
	myPlates.assign(myRecords.size(), nullptr);
	for (s32 n = 1; n <= myKind.myCount; ++n)
	{
		const std::string name = myKind.myPlatePrefix + std::to_string(n);
		myPlates[size_t(n - 1)] = myGui->GetBaseWidget(name.c_str(), false);
		if (!myPlates[size_t(n - 1)]
			|| !myRecords[size_t(n - 1)].Read(myData, myStrings, myKind.myGroup, myKind.myEntry, n))
			return false;
	}
	myStarPlates.assign(myRecords.size() * TVNVORN_MedalRecord::MAX_STARS, nullptr);
	for (size_t k = 0; k < myStarPlates.size(); ++k)
	{
		// Star names run on across the decorations: decoration 2 has indexes 3 to 5, named
		// myPlate_Star_4 to myPlate_Star_6. PrivDraw relies on this order.
		const std::string name = "myPlate_Star_" + std::to_string(k + 1);
		if (!(myStarPlates[k] = myGui->GetBaseWidget(name.c_str(), false)))
			return false;
	}
	if (!myTabs.Find(myGui, {myKind.myTabs[0], myKind.myTabs[1], myKind.myTabs[2]}))
		return false;
	if (!(myMessaging = QVH_Messaging::GetInstance()))
	{
		QC_LOG("%s: no messaging service", myKind.myGuiName);
		return false;
	}
	mySetUpFlag = true;
	return true;
}

bool TVNVORN_ProfileDecorationsPage::Activate()
{
	if (mySetUpFlag)
		return true;
	if (!PrivSetUp())
		return false;
	// The pop-up's GUI is activated along with the page unless it is active already, so that a
	// press later needs just Show.
	TVNVORN_DecorationPopUpScreenHandler* popUp = PrivPopUp();
	if (!popUp
		|| (!myManager->FindActiveGui(popUp->GetGuiId())
			&& !myManager->ActivateGui(popUp->GetGuiId(), QG_Event::NoGuiId())))
		return false;
	Hide(true);
	return true;
}

void TVNVORN_ProfileDecorationsPage::Reset()
{
	// With no id awaited, an answer still on its way for the previous player is refused and cannot
	// fill the cleared records.
	myAwaitedProfileId = 0;
	for (TVNVORN_MedalRecord& record : myRecords)
		record.Clear();
	myRequestedFlag = false;
}

void TVNVORN_ProfileDecorationsPage::PrivDraw()
{
	TVNVORN_ProfilePopUpScreenHandler* profile = TVNVORN_ProfilePopUpScreenHandler::GetInstance();
	static const std::string noStars[TVNVORN_MedalRecord::MAX_STARS];
	const std::string(&stars)[TVNVORN_MedalRecord::MAX_STARS] = profile ? profile->GetStarImages() : noStars;
	for (size_t i = 0; i < myRecords.size() && i < myPlates.size(); ++i)
	{
		QG_Widget* const starPlates[TVNVORN_MedalRecord::MAX_STARS] = {
			myStarPlates[i * 3], myStarPlates[i * 3 + 1], myStarPlates[i * 3 + 2]};
		myRecords[i].Draw(myPlates[i], starPlates, stars, myKind.myGuiName);
	}
}

void TVNVORN_ProfileDecorationsPage::Hide(bool aHideFlag)
{
	// Images are set before the widgets become visible. Before set-up there are no plates to draw
	// on.
	if (mySetUpFlag && !aHideFlag)
		PrivDraw();
	if (myGui)
		myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	myHiddenFlag = aHideFlag;
}

bool TVNVORN_ProfileDecorationsPage::PrivIsAwaited(
	const DecorationList& aList, s32 aCount, u32 anAwaited, const char* aCountError)
{
	if (aList.myEntries.size() != size_t(aCount))
	{
		QC_LOG("%s", aCountError);
		return false;
	}
	// The test for 0 is needed as well, since an answer with id 0 would otherwise match a page
	// that awaits nothing.
	if (aList.myId != anAwaited || anAwaited == 0)
	{
		QC_LOG("got data for wrong profile back");
		return false;
	}
	return true;
}

void TVNVORN_ProfileDecorationsPage::PrivReceived()
{
	// A hidden page keeps the new levels in its records, and the next Hide(false) draws them.
	if (myHiddenFlag)
		return;
	if (TVNVORN_ProfilePopUpScreenHandler* profile = TVNVORN_ProfilePopUpScreenHandler::GetInstance())
		profile->HideSubscreens();
	// Comes after HideSubscreens, so this page is the one left showing, drawn with the new levels.
	Hide(false);
}

bool TVNVORN_ProfileDecorationsPage::HandleEvent(QG_Event& anEvent)
{
	if (!mySetUpFlag || myHiddenFlag)
		return true;
	if (myTabs.HandleEvent(anEvent))
		return true;
	if (!(anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN))
		return true;
	// myPlates and myRecords share their index, so the plate that was pressed picks its record
	// directly. Set-up has ruled out null plates.
	for (size_t i = 0; i < myPlates.size(); ++i)
		if (anEvent.myWidgetId == myPlates[i]->GetId())
		{
			TVNVORN_ProfilePopUpScreenHandler* profile = TVNVORN_ProfilePopUpScreenHandler::GetInstance();
			if (TVNVORN_DecorationPopUpScreenHandler* popUp = PrivPopUp(); popUp && profile)
				popUp->Show(myRecords[i], profile->GetStarImages());
			break;
		}
	return true;
}
